#pragma once
// TDkSkinSettingF: the skin settings dialog of the skin manager (SkinManager). Every control
// acts at once on the live manager: the skin list (the skin name, then the active state
// from "Tema Kullan"), "Tema Kullan", the skin folder (refills the list), the window
// animations (form and dialog show and hide together), the window shadows, and the hue and
// saturation bars when the mouse is released on them. "Tamam" stores the settings in the
// manager's settings file and closes; with no skin selected in the list it raises the
// list's index error before anything is written, and the dialog stays open. "Kapat" loads
// the file again, which undoes the live changes, and closes.
#include "platform/ui/Forms.h"

#include <QPointer>

class QSlider;
class TBitBtn;
class TCheckBox;
class TComboBox;
class TLabel;
class TsComboEdit;
class TsSkinManagerDK;

class TDkSkinSettingF : public TForm {
  Q_OBJECT
public:
  explicit TDkSkinSettingF(TComponent *AOwner = nullptr);
  ~TDkSkinSettingF() override;
  QString ClassName() const override { return QStringLiteral("TDkSkinSettingF"); }

  QPointer<TsSkinManagerDK> SkinManager;

  TLabel *LabelTitle = nullptr;
  TComboBox *ComboTEMA = nullptr;
  QSlider *sTrackBar1 = nullptr; // hue, 0 to 360
  QSlider *sTrackBar2 = nullptr; // saturation, -100 to 100
  TLabel *sLabel1 = nullptr;
  TLabel *sLabel2 = nullptr;
  TCheckBox *CheckTema = nullptr;
  TCheckBox *CheckAnimation = nullptr;
  TCheckBox *CheckBoxExtendedBorder = nullptr;
  TsComboEdit *DirEditTEMA = nullptr;
  TBitBtn *sBitBtn1 = nullptr; // "Tamam"
  TBitBtn *sBitBtn2 = nullptr; // "Kapat"

  // A folder chosen in the folder dialog: the manager's skin folder, the list refilled.
  void FolderChosen(const QString &AFolder);
  // Writes the settings file (raises the list's index error with no skin selected).
  void Save();

protected:
  void DoShow() override;
  bool eventFilter(QObject *AObject, QEvent *AEvent) override;

private:
  void FillSkinList();
  void TrackBarReleased(QSlider *ABar);
  bool FLoading = false;
};
