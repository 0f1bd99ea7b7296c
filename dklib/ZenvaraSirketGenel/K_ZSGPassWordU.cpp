/*
 * Picks generation 0 of the login form, the plain dialog.
 */
#include "dklib/ZenvaraSirketGenel/K_ZSGPassWordU.h"

TK_ZSGPasswordF::TK_ZSGPasswordF(TComponent *AOwner) : TK_ZSGPasswordBaseF(AOwner, 0) {}
