#pragma once
// TK_ZSGPassWord9F: the third generation's login form: as the second's, with the box of the last five
// users and the field hints; on a form wider than 1024 pixels the program's large logo stands beside
// the card.
#include "dklib/ZenvaraSirketGenel/K_ZSGPasswordBaseU.h"

class TK_ZSGPassWord9F : public TK_ZSGPasswordBaseF {
  Q_OBJECT
public:
  explicit TK_ZSGPassWord9F(TComponent *AOwner = nullptr);
  QString ClassName() const override { return QStringLiteral("TK_ZSGPassWord9F"); }

  // The large logo: the program's title in large letters (shown only above 1024 pixels).
  TLabel *ImageLogo = nullptr;

protected:
  void DoShow() override;
  void resizeEvent(QResizeEvent *AEvent) override;
};
