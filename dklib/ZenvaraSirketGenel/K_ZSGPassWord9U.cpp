#include "dklib/ZenvaraSirketGenel/K_ZSGPassWord9U.h"

TK_ZSGPassWord9F::TK_ZSGPassWord9F(TComponent *AOwner) : TK_ZSGPasswordBaseF(AOwner, 2) {}
