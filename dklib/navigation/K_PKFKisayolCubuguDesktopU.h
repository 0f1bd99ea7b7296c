#pragma once
// TK_PKFKisayolCubuguDesktopF: the MDI child of the first-generation desktop menu.
#include "platform/ui/Forms.h"

class TDKAnaMenuDesktop;
class TDKFormHeader;
class TDkProjeKisayolForm;
class TImageList;
class TMainMenu;

class TK_PKFKisayolCubuguDesktopF : public TForm {
  Q_OBJECT
public:
  explicit TK_PKFKisayolCubuguDesktopF(TComponent *AOwner = nullptr);
  ~TK_PKFKisayolCubuguDesktopF() override;
  QString ClassName() const override { return QStringLiteral("TK_PKFKisayolCubuguDesktopF"); }

  TDKFormHeader *DKFormHeader1 = nullptr;
  TDKAnaMenuDesktop *DKAnaMenuDesktop1 = nullptr;
  TDkProjeKisayolForm *DkPKF1 = nullptr;

  // Images, main menu and the file "<IniDizini>MainMenuDesktop" + suffix + ".Ini".
  void SetComponent(TImageList *AImageList, TMainMenu *AMainMenu, const QString &AFileNameSuffix);
};
