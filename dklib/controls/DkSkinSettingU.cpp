/*
 * Lays out the settings dialog in code and connects its controls to the skin manager it is given
 * after construction. Showing it copies the manager's state into the controls, with FLoading
 * raised so that their handlers do not write that state straight back. From then on user input
 * goes to the manager directly, while the file is touched only by Save, which reads the controls
 * and not the manager.
 */
#include "dklib/controls/DkSkinSettingU.h"

#include "dklib/controls/DkSkinManagerU.h"

#include "platform/rtl/IniFiles.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/SkinManager.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"

#include <QFileDialog>
#include <QMouseEvent>
#include <QSlider>
#include <QStandardPaths>

namespace {

// The form is both owner and parent, so a caller may drop the returned pointer, as the constructor
// does for the plain row captions.
TLabel *MakeLabel(TForm *AForm, const QString &AName, const QString &ACaption, int X, int Y) {
  auto *L = new TLabel(AForm);
  L->SetName(AName);
  L->SetParent(AForm);
  L->SetCaption(ACaption);
  L->SetLeft(X);
  L->SetTop(Y);
  return L;
}

TCheckBox *MakeCheck(TForm *AForm, const QString &AName, const QString &ACaption, int Y) {
  auto *C = new TCheckBox(AForm);
  C->SetName(AName);
  C->SetParent(AForm);
  C->SetCaption(ACaption);
  C->SetBounds(120, Y, 270, 20);
  return C;
}

// The slider is a Qt child of the form, which deletes it. The left edge of 120 is shared with
// MakeCheck, which keeps the inputs in one column.
QSlider *MakeBar(TForm *AForm, const QString &AName, int AMin, int AMax, int Y) {
  auto *B = new QSlider(Qt::Horizontal, AForm);
  B->setObjectName(AName);
  B->setRange(AMin, AMax);
  B->setGeometry(120, Y, 220, 24);
  return B;
}

} // namespace

// SkinManager is still null while this runs, and as a QPointer it becomes null again if the
// manager is destroyed, so the handlers below test it on each call.
TDkSkinSettingF::TDkSkinSettingF(TComponent *AOwner) : TForm(AOwner) {
  SetName(QStringLiteral("DkSkinSettingF"));
  SetBorderStyle(bsSingle);
  SetBorderIcons(biSystemMenu);
  SetPosition(poScreenCenter);
  SetClientWidth(398);
  SetClientHeight(300);
  new TsSkinProvider(this);

  LabelTitle = MakeLabel(this, QStringLiteral("LabelTitle"), QStringLiteral("Tema Ayarları"), 12, 8);
  QFont TF = LabelTitle->font();
  // Relative to the form's font, so a 9 point font gives a 15 point title.
  TF.setPointSize(TF.pointSize() + 6);
  TF.setBold(true);
  LabelTitle->setFont(TF);
  MakeLabel(this, QStringLiteral("LabelTema"), QStringLiteral("Tema"), 12, 52);
  MakeLabel(this, QStringLiteral("LabelRenk"), QStringLiteral("Renk"), 12, 88);
  MakeLabel(this, QStringLiteral("LabelDoygunluk"), QStringLiteral("Renk Doygunluğu"), 12, 122);
  MakeLabel(this, QStringLiteral("LabelDizin"), QStringLiteral("Tema Dizini"), 12, 156);

  ComboTEMA = new TComboBox(this);
  ComboTEMA->SetName(QStringLiteral("ComboTEMA"));
  ComboTEMA->SetParent(this);
  ComboTEMA->SetStyle(csDropDownList);
  ComboTEMA->SetBounds(120, 48, 266, 22);
  ComboTEMA->OnChange = [this](TObject *) {
    // Filling the list is no user choice, and index -1 (nothing selected) has no entry to read.
    if (FLoading || !SkinManager || ComboTEMA->ItemIndex() < 0)
      return;
    SkinManager->SetSkinName(ComboTEMA->Items().Strings(ComboTEMA->ItemIndex()));
    SkinManager->SetActive(CheckTema->Checked());
  };

  sTrackBar1 = MakeBar(this, QStringLiteral("sTrackBar1"), 0, 360, 84);
  sTrackBar1->setTickPosition(QSlider::TicksBelow);
  // Ten equal steps over the range 0 to 360.
  sTrackBar1->setTickInterval(36);
  sTrackBar2 = MakeBar(this, QStringLiteral("sTrackBar2"), -100, 100, 118);
  // The bars act through their mouse release, which eventFilter picks up; no value signal is
  // connected.
  sTrackBar1->installEventFilter(this);
  sTrackBar2->installEventFilter(this);
  sLabel1 = MakeLabel(this, QStringLiteral("sLabel1"), QStringLiteral("0"), 350, 88);
  sLabel2 = MakeLabel(this, QStringLiteral("sLabel2"), QStringLiteral("0"), 350, 122);

  DirEditTEMA = new TsComboEdit(this);
  DirEditTEMA->SetName(QStringLiteral("DirEditTEMA"));
  DirEditTEMA->SetParent(this);
  DirEditTEMA->SetBounds(120, 152, 266, 22);
  // The text is not typed, so it changes only through the code that also tells the manager about
  // the folder.
  DirEditTEMA->SetDirectInput(false);
  DirEditTEMA->setMaxLength(255);
  DirEditTEMA->OnButtonClick = [this](TObject *) {
    const QString Desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    const QString D = ExistingFolder(this, QString(), Desktop);
    // An empty result means that no folder was chosen, and everything stays as it was.
    if (!D.isEmpty())
      FolderChosen(D);
  };

  CheckTema = MakeCheck(this, QStringLiteral("CheckTema"), QStringLiteral("Tema Kullan"), 186);
  CheckTema->OnClick = [this](TObject *) {
    if (!FLoading && SkinManager)
      SkinManager->SetActive(CheckTema->Checked());
  };
  CheckAnimation =
      MakeCheck(this, QStringLiteral("CheckAnimation"), QStringLiteral("Pencere Animasyonlarını Kullan"), 210);
  CheckAnimation->OnClick = [this](TObject *) {
    if (FLoading || !SkinManager)
      return;
    // A reference to the manager's own switches, so the assignment below takes effect without a
    // setter.
    TacAnimEffects &A = SkinManager->AnimEffects();
    A.FormShow = A.FormHide = A.DialogShow = A.DialogHide = CheckAnimation->Checked();
  };
  CheckBoxExtendedBorder = MakeCheck(this, QStringLiteral("CheckBoxExtendedBorder"),
                                     QStringLiteral("Pencere Kenarlıklarında Gölge Göster"), 234);
  CheckBoxExtendedBorder->OnClick = [this](TObject *) {
    if (!FLoading && SkinManager)
      SkinManager->SetExtendedBorders(CheckBoxExtendedBorder->Checked());
  };

  sBitBtn1 = new TBitBtn(this);
  sBitBtn1->SetName(QStringLiteral("sBitBtn1"));
  sBitBtn1->SetParent(this);
  sBitBtn1->SetCaption(QStringLiteral("Tamam"));
  sBitBtn1->SetDefault(true);
  sBitBtn1->SetCancel(true);
  sBitBtn1->SetBounds(212, 266, 84, 26);
  sBitBtn1->OnClick = [this](TObject *) {
    // Saving comes first: if it raises, the modal result is never set and the dialog does not
    // close.
    Save();
    SetModalResult(mrOk);
  };
  sBitBtn2 = new TBitBtn(this);
  sBitBtn2->SetName(QStringLiteral("sBitBtn2"));
  sBitBtn2->SetParent(this);
  sBitBtn2->SetCaption(QStringLiteral("Kapat"));
  sBitBtn2->SetBounds(302, 266, 84, 26);
  sBitBtn2->OnClick = [this](TObject *) {
    if (SkinManager)
      SkinManager->AyarYukle();
    // Both buttons end with mrOk, so the modal result does not tell which of them closed the
    // dialog.
    SetModalResult(mrOk);
  };
}

TDkSkinSettingF::~TDkSkinSettingF() = default;

void TDkSkinSettingF::DoShow() {
  if (SkinManager) {
    // Stays raised until all controls are filled. Without it, setting the first check box could
    // run its handler and change the manager halfway through the copy.
    FLoading = true;
    if (TForm *Main = ApplicationMainForm())
      SetCaption(Main->Caption());
    DirEditTEMA->setText(SkinManager->SkinDirectory());
    CheckTema->SetChecked(SkinManager->Active());
    FillSkinList();
    // Setting a bar from code does not update its number, so each caption is written separately.
    sTrackBar1->setValue(SkinManager->HueOffset());
    sLabel1->SetCaption(QString::number(SkinManager->HueOffset()));
    sTrackBar2->setValue(SkinManager->Saturation());
    sLabel2->SetCaption(QString::number(SkinManager->Saturation()));
    // FormShow stands for all four animation switches, which this dialog and the settings file set
    // together.
    CheckAnimation->SetChecked(SkinManager->AnimEffects().FormShow);
    CheckBoxExtendedBorder->SetChecked(SkinManager->ExtendedBorders());
    FLoading = false;
  }
  TForm::DoShow();
}

void TDkSkinSettingF::FillSkinList() {
  // Keeps the caller's state: called from DoShow the flag must remain true afterwards, called from
  // FolderChosen it returns to false. SkinManager is not tested here; both callers have done so.
  const bool Was = FLoading;
  FLoading = true;
  ComboTEMA->Items().Clear();
  for (const QString &N : SkinManager->SkinNames())
    ComboTEMA->Items().Add(N);
  // IndexOf gives -1 when the current skin is not in the list, which leaves nothing selected.
  ComboTEMA->SetItemIndex(ComboTEMA->Items().IndexOf(SkinManager->SkinName()));
  FLoading = Was;
}

void TDkSkinSettingF::FolderChosen(const QString &AFolder) {
  DirEditTEMA->setText(AFolder);
  if (!SkinManager)
    return;
  // The folder goes to the manager before the list is refilled, because the names are asked from
  // the manager. The active skin's name is not changed by this.
  SkinManager->SetSkinDirectory(AFolder);
  FillSkinList();
}

void TDkSkinSettingF::TrackBarReleased(QSlider *ABar) {
  // A release that arrives while a skin change is still running is ignored.
  if (!SkinManager || SkinManager->SkinChanging())
    return;
  const bool Hue = ABar == sTrackBar1;
  const int Old = Hue ? SkinManager->HueOffset() : SkinManager->Saturation();
  // A click that leaves the bar where it was causes no skin change. When the hue bar goes from 0
  // to 120, Old is 0, the label becomes "120" and the manager gets a hue offset of 120.
  if (ABar->value() == Old)
    return;
  (Hue ? sLabel1 : sLabel2)->SetCaption(QString::number(ABar->value()));
  // No skin-change animation for a colour change.
  TacAnimEffects &A = SkinManager->AnimEffects();
  // Remembered because the user's own setting has to come back after the change.
  const bool Anim = A.SkinChanging;
  A.SkinChanging = false;
  if (Hue)
    SkinManager->SetHueOffset(ABar->value());
  else
    SkinManager->SetSaturation(ABar->value());
  A.SkinChanging = Anim;
}

bool TDkSkinSettingF::eventFilter(QObject *AObject, QEvent *AEvent) {
  if (AEvent->type() == QEvent::MouseButtonRelease && (AObject == sTrackBar1 || AObject == sTrackBar2)) {
    // The condition above admits only the two bars, so the cast holds.
    auto *Bar = static_cast<QSlider *>(AObject);
    // After the bar has taken the release.
    QMetaObject::invokeMethod(this, [this, Bar] { TrackBarReleased(Bar); }, Qt::QueuedConnection);
  }
  // The release is not consumed; the bar still needs it to end its drag.
  return TForm::eventFilter(AObject, AEvent);
}

void TDkSkinSettingF::Save() {
  if (!SkinManager)
    return;
  // The list's entry first: with none selected this raises before the file is touched.
  const QString Name = ComboTEMA->Items().Strings(ComboTEMA->ItemIndex());
  // The same path that AyarYukle reads, and the section and key names below have to match the ones
  // used there.
  TMemIniFile Ini(SkinManager->GetFileName());
  const QString S = QStringLiteral("SKIN");
  Ini.WriteBool(S, QStringLiteral("ACTIVE"), CheckTema->Checked());
  Ini.WriteString(S, QStringLiteral("NAME"), Name);
  Ini.WriteInteger(S, QStringLiteral("HUE"), sTrackBar1->value());
  Ini.WriteInteger(S, QStringLiteral("SATURATION"), sTrackBar2->value());
  Ini.WriteString(S, QStringLiteral("SKINDIR"), DirEditTEMA->text());
  Ini.WriteBool(S, QStringLiteral("WINDOWANIMATION"), CheckAnimation->Checked());
  Ini.WriteBool(S, QStringLiteral("EXTENDEDBORDERS"), CheckBoxExtendedBorder->Checked());
  // The writes above change only the copy in memory; this call puts them on disk.
  Ini.UpdateFile();
}
