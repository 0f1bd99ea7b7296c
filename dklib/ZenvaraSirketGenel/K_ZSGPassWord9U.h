#pragma once
// TK_ZSGPassWord9F: the third generation's login form: as the second's, with the box of the last five
// users and the field hints.
#include "dklib/ZenvaraSirketGenel/K_ZSGPasswordBaseU.h"

class TK_ZSGPassWord9F : public TK_ZSGPasswordBaseF {
  Q_OBJECT
public:
  explicit TK_ZSGPassWord9F(TComponent *AOwner = nullptr);
  QString ClassName() const override { return QStringLiteral("TK_ZSGPassWord9F"); }
};
