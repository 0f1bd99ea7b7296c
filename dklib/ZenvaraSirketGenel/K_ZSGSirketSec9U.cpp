/*
 * Picks the frameless layout of the shared company form and renames it.
 */
#include "dklib/ZenvaraSirketGenel/K_ZSGSirketSec9U.h"

TK_ZSGSirketSec9F::TK_ZSGSirketSec9F(TComponent *AOwner) : TK_ZSGSirketSecF(AOwner, true) {
  SetName(QStringLiteral("K_ZSGSirketSec9F"));
}
