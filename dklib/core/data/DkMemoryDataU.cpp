#include "dklib/core/data/DkMemoryDataU.h"
