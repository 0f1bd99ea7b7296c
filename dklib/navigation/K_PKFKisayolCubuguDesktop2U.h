#pragma once
// TK_PKFKisayolCubuguDesktop2F: the MDI child that holds the desktop menu and binds it to the
// program's main menu, images, background picture and per-user files.
#include "platform/ui/Forms.h"

#include <QImage>

class TDKAnaMenuDesktop2;
class TDKFormHeader;
class TDkProjeKisayolForm;
class TImageList;
class TMainMenu;

class TK_PKFKisayolCubuguDesktop2F : public TForm {
  Q_OBJECT
public:
  explicit TK_PKFKisayolCubuguDesktop2F(TComponent *AOwner = nullptr);
  ~TK_PKFKisayolCubuguDesktop2F() override;
  QString ClassName() const override { return QStringLiteral("TK_PKFKisayolCubuguDesktop2F"); }

  TDKFormHeader *DKFormHeader1 = nullptr;
  TDKAnaMenuDesktop2 *DKAnaMenuDesktop1 = nullptr;
  // The main form's shortcut service ("DkPKF"), when there is one.
  TDkProjeKisayolForm *DkPKF1 = nullptr;

  // Scale mode, core component, images, background, main menu and the file base
  // "<IniDizini>MainMenuDesktop," + suffix (which loads the desktop); the first icon is focused.
  void SetComponent(TImageList *AImageList, const QImage &ABackImage, TMainMenu *AMainMenu,
                    const QString &AFileNameSuffix, bool AStretch);
};
