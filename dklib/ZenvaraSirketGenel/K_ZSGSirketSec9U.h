#pragma once
// TK_ZSGSirketSec9F: the third generation's company choice: no system frame (the title
// panel drags the window, the close image closes it) and the default company in a block
// of its own instead of the status bar.
#include "dklib/ZenvaraSirketGenel/K_ZSGSirketSecU.h"

class TK_ZSGSirketSec9F : public TK_ZSGSirketSecF {
  Q_OBJECT
public:
  explicit TK_ZSGSirketSec9F(TComponent *AOwner = nullptr);
  QString ClassName() const override { return QStringLiteral("TK_ZSGSirketSec9F"); }
};
