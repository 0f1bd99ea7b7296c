#include "dklib/core/general/DkGenelU.h"

bool gDkDBIsUnicode = false;
bool gDkMSSQLSequence = false;
