#pragma once
// TK_PKFKisayolCubuguDesktopF: the MDI child of the first-generation desktop menu.
#include "platform/ui/Forms.h"

class QImage;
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

  // Scale mode, images, background, main menu and the file "<IniDizini>MainMenuDesktop" +
  // suffix + ".Ini" (loads the desktop); focuses the desktop and its first icon.
  void SetComponent(TImageList *AImageList, const QImage &ABackImage, TMainMenu *AMainMenu,
                    const QString &AFileNameSuffix, bool AStretch);
};
