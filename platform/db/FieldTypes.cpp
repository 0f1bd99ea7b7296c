#include "platform/db/FieldTypes.h"
