#pragma once
// TK_ZSGPassWord8F: the second generation's login form: it covers the host's main form; "Giriş", the
// close image and the settings as texts.
#include "dklib/ZenvaraSirketGenel/K_ZSGPasswordBaseU.h"

class TK_ZSGPassWord8F : public TK_ZSGPasswordBaseF {
  Q_OBJECT
public:
  explicit TK_ZSGPassWord8F(TComponent *AOwner = nullptr);
  QString ClassName() const override { return QStringLiteral("TK_ZSGPassWord8F"); }
};
