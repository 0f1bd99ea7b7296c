/*
 * Picks generation 1 of the login form that TK_ZSGPasswordBaseF builds.
 */
#include "dklib/ZenvaraSirketGenel/K_ZSGPassWord8U.h"

TK_ZSGPassWord8F::TK_ZSGPassWord8F(TComponent *AOwner) : TK_ZSGPasswordBaseF(AOwner, 1) {}
