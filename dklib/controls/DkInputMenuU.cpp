/*
 * Gives edits and memos a shared context menu with the usual edit commands, and a look of their
 * own that is kept in InputStyle.ini. AddComponentContextMenu attaches the menu to the edits a
 * component owns and applies their stored looks. On popup, MenuPopup records the edit concerned,
 * and the commands and the appearance dialog then act on that one. ApplyLook writes the look under
 * the edit's section, where LoadCompStyle finds it the next time. Menu form and settings exist
 * once for all forms, and gDkGenelCmp must be set before they are loaded, because it names the
 * folder.
 */
#include "dklib/controls/DkInputMenuU.h"

#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/core/general/DkGenelU.h"
#include "platform/rtl/CrossCast.h"
#include "platform/rtl/IniFiles.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

#include <QColorDialog>
#include <QFontDialog>

#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// Section of the on/off switch; the other sections read here are named by SectionOf.
const QString StyleState = QStringLiteral("STYLE_STATE");

struct TMenuState {
  std::unique_ptr<TF_CCMenuF> MenuForm;
  std::unique_ptr<TMemIniFile> Settings;
  QString IniFolder;
  bool Enabled = true;
  TDkGenelCmp *Creator = nullptr; // the general component whose set-up made the form
};

TMenuState &State() {
  static TMenuState S;
  return S;
}

// Callers check gDkGenelCmp first, as it is used here directly. Enabled goes back to true before
// reading, so that a switch-off found in an earlier folder does not carry over; only an ENABLED of
// 0 turns the menu off.
void LoadSettings() {
  TMenuState &S = State();
  S.Enabled = true;
  S.IniFolder = gDkGenelCmp->IniDizini();
  S.Settings = std::make_unique<TMemIniFile>(S.IniFolder + QStringLiteral("InputStyle.ini"), TEncoding::Default);
  if (S.Settings->SectionExists(StyleState) && S.Settings->ReadInteger(StyleState, QStringLiteral("ENABLED"), 1) == 0)
    S.Enabled = false;
}

// Colours are stored as the Windows colour value: red in the low byte, then green, blue.
int ColorToInt(const QColor &AColor) { return static_cast<int>(QColorToColor(AColor)); }
// A negative value is a system colour, which has no fixed value here: the current one stays.
QColor IntToColor(int AValue, const QColor &ACurrent) {
  if (AValue < 0)
    return ACurrent;
  // 33023 is 255 + 128 * 256 and gives red 255, green 128, blue 0.
  return ColorToQColor(static_cast<std::uint32_t>(AValue));
}

// These bits are what FONT_STYLE holds in the file, so SetFontStyleBits must use the same ones.
// Bold and underlined gives 1 + 4 = 5; reading 5 back sets bits 1 and 4 and leaves italic and
// strike-out off.
int FontStyleBits(const QFont &AFont) {
  return (AFont.bold() ? 1 : 0) | (AFont.italic() ? 2 : 0) | (AFont.underline() ? 4 : 0) | (AFont.strikeOut() ? 8 : 0);
}

void SetFontStyleBits(QFont &AFont, int ABits) {
  AFont.setBold(ABits & 1);
  AFont.setItalic(ABits & 2);
  AFont.setUnderline(ABits & 4);
  AFont.setStrikeOut(ABits & 8);
}

QColor BackColor(QWidget *W) { return W->palette().color(QPalette::Base); }
QColor TextColor(QWidget *W) { return W->palette().color(QPalette::Text); }

void ApplyLookTo(TControl *AEdit, const QColor &AColor, const QColor &AFontColor, const QFont &AFont) {
  QWidget *W = AEdit->Widget();
  QPalette P = W->palette();
  P.setColor(QPalette::Base, AColor);
  P.setColor(QPalette::Text, AFontColor);
  W->setPalette(P);
  AEdit->SetFont(AFont);
}

// The standard edit commands on a one-line edit or a memo.
template <class FLine, class FMemo> void OnEdit(QWidget *W, FLine ALine, FMemo AMemo) {
  // A null widget or one of another kind matches neither cast, and nothing happens.
  if (auto *L = qobject_cast<QLineEdit *>(W))
    ALine(L);
  else if (auto *M = qobject_cast<QPlainTextEdit *>(W))
    AMemo(M);
}

QString Tr(const QString &AText) { return gDkGenelCmp ? gDkGenelCmp->_(AText) : AText; }

struct TDesign {
  // A pointer to member lets one static table serve whichever form object MenuPopup runs on.
  TMenuItem *TF_CCMenuF::*Item;
  const char *Caption;
};

} // namespace

TF_CCMenuF::TF_CCMenuF(TComponent *AOwner) : TForm(AOwner) {
  SetName(QStringLiteral("F_CCMenuF"));
  CustomPopupMenu = new TPopupMenu(this);
  CustomPopupMenu->SetName(QStringLiteral("CustomPopupMenu"));
  TMenuItem *Root = CustomPopupMenu->Items();
  auto Add = [&](const QString &AName, const QString &ACaption) {
    auto *M = new TMenuItem(this);
    if (!AName.isEmpty())
      M->SetName(AName);
    M->SetCaption(ACaption);
    Root->Add(M);
    return M;
  };
  MenuGeriAl = Add(QStringLiteral("MenuGeriAl"), QStringLiteral("Geri Al"));
  Add(QString(), QStringLiteral("-"));
  MenuKes = Add(QStringLiteral("MenuKes"), QStringLiteral("Kes"));
  MenuKopyala = Add(QStringLiteral("MenuKopyala"), QStringLiteral("Kopyala"));
  MenuYapistir = Add(QStringLiteral("MenuYapistir"), QStringLiteral("Yapıştır"));
  MenuSil = Add(QStringLiteral("MenuSil"), QStringLiteral("Sil"));
  Add(QString(), QStringLiteral("-"));
  MenuTumunuSec = Add(QStringLiteral("MenuTumunuSec"), QStringLiteral("Tümünü Seç"));
  Add(QString(), QStringLiteral("-"));
  MenuGorunumAyari = Add(QStringLiteral("MenuGorunumAyari"), QStringLiteral("Görünüm Ayarı"));

  // Makes a click handler from one command for line edits and one for memos. The edit is looked up
  // at the click, not when the handler is made, so the same menu serves every edit.
  auto Cmd = [this](auto ALine, auto AMemo) {
    return [this, ALine, AMemo](TObject *) {
      if (FEditWidget)
        OnEdit(FEditWidget.data(), ALine, AMemo);
    };
  };
  MenuGeriAl->OnClick = Cmd([](QLineEdit *L) { L->undo(); }, [](QPlainTextEdit *M) { M->undo(); });
  // Cutting and pasting go through the edit's own commands (a data-aware edit starts editing).
  MenuKes->OnClick = Cmd(
      [](QLineEdit *L) {
        if (auto *E = dynamic_cast<TEdit *>(L))
          E->CutToClipboard();
        else
          L->cut();
      },
      [](QPlainTextEdit *M) {
        if (auto *E = dynamic_cast<TMemo *>(M))
          E->CutToClipboard();
        else
          M->cut();
      });
  MenuKopyala->OnClick = Cmd([](QLineEdit *L) { L->copy(); }, [](QPlainTextEdit *M) { M->copy(); });
  MenuYapistir->OnClick = Cmd(
      [](QLineEdit *L) {
        if (auto *E = dynamic_cast<TEdit *>(L))
          E->PasteFromClipboard();
        else
          L->paste();
      },
      [](QPlainTextEdit *M) {
        if (auto *E = dynamic_cast<TMemo *>(M))
          E->PasteFromClipboard();
        else
          M->paste();
      });
  // Without a selection the line edit deletes the character right of the cursor, the memo nothing.
  // textCursor() returns a copy, but removing text through it does change the memo's document.
  MenuSil->OnClick = Cmd([](QLineEdit *L) { L->del(); },
                         [](QPlainTextEdit *M) { M->textCursor().removeSelectedText(); });
  MenuTumunuSec->OnClick = Cmd([](QLineEdit *L) { L->selectAll(); }, [](QPlainTextEdit *M) { M->selectAll(); });
  MenuGorunumAyari->OnClick = [this](TObject *) {
    if (!Edit())
      return;
    if (OnAppearance)
      OnAppearance(this);
    else
      ShowAppearance();
  };

  PanelFontStyle = new TPanel(this);
  PanelFontStyle->SetName(QStringLiteral("PanelFontStyle"));
  PanelFontStyle->SetParent(this);
  PanelFontStyle->SetBounds(0, 0, 260, 150);
  PanelFontStyle->SetVisible(false);
  // The top comes before the left in the arguments: BtnIptal with 112, 134 starts at left 134,
  // beside BtnTamam, which ends at 8 + 118 = 126. A result of 0 leaves the dialog open, 1 accepts
  // and 2 cancels.
  auto Button = [&](const QString &AName, const QString &ACaption, int ATop, int ALeft, int AWidth, int AResult) {
    auto *B = new TButton(this);
    B->SetName(AName);
    B->SetCaption(ACaption);
    B->SetParent(PanelFontStyle);
    B->SetBounds(ALeft, ATop, AWidth, 25);
    B->SetModalResult(AResult);
    return B;
  };
  BtnRenk = Button(QStringLiteral("BtnRenk"), QStringLiteral("Arka Plan Rengi"), 8, 8, 244, 0);
  BtnFont = Button(QStringLiteral("BtnFont"), QStringLiteral("Yazı Görünümü"), 40, 8, 244, 0);
  BtnVarsayilan = Button(QStringLiteral("BtnVarsayilan"), QStringLiteral("Varsayılan Görünümü Yükle"), 72, 8, 244, 0);
  BtnTamam = Button(QStringLiteral("BtnTamam"), QStringLiteral("Tamam"), 112, 8, 118, 1);
  BtnIptal = Button(QStringLiteral("BtnIptal"), QStringLiteral("İptal"), 112, 134, 118, 2);
  BtnRenk->OnClick = [this](TObject *) {
    const QColor C = QColorDialog::getColor(PickedColor, PanelFontStyle, Tr(QStringLiteral("Arka Plan Rengi")));
    if (C.isValid())
      PickedColor = C;
  };
  BtnFont->OnClick = [this](TObject *) {
    bool Ok = false;
    const QFont F = QFontDialog::getFont(&Ok, PickedFont, PanelFontStyle);
    if (Ok)
      PickedFont = F;
  };
  BtnVarsayilan->OnClick = [this](TObject *) {
    LoadDefaultLook();
    // Closing with 2 keeps ShowAppearance from applying the picked look, which could write the
    // section just erased back into the file.
    if (FPanelHost)
      FPanelHost->SetModalResult(2);
  };
  CustomPopupMenu->OnPopup = [this](TObject *) {
    MenuPopup(dynamic_cast<TControl *>(CustomPopupMenu->PopupComponent()));
  };
}

// FEdit is handed out only while its widget is there, so callers test the result instead of using
// FEdit directly.
TControl *TF_CCMenuF::Edit() const { return FEditWidget ? FEdit : nullptr; }

void TF_CCMenuF::MenuPopup(TControl *AEdit) {
  static const TDesign Design[] = {
      {&TF_CCMenuF::MenuGeriAl, "Geri Al"},         {&TF_CCMenuF::MenuKes, "Kes"},
      {&TF_CCMenuF::MenuKopyala, "Kopyala"},        {&TF_CCMenuF::MenuYapistir, "Yapıştır"},
      {&TF_CCMenuF::MenuSil, "Sil"},                {&TF_CCMenuF::MenuTumunuSec, "Tümünü Seç"},
      {&TF_CCMenuF::MenuGorunumAyari, "Görünüm Ayarı"},
  };
  // Translated at every popup and from the design texts, so a change of language takes effect and
  // a translated caption is never translated again.
  for (const TDesign &D : Design)
    (this->*D.Item)->SetCaption(Tr(QString::fromUtf8(D.Caption)));
  const std::pair<TButton *, const char *> Buttons[] = {
      {BtnRenk, "Arka Plan Rengi"},  {BtnFont, "Yazı Görünümü"}, {BtnVarsayilan, "Varsayılan Görünümü Yükle"},
      {BtnTamam, "Tamam"},           {BtnIptal, "İptal"},
  };
  for (const auto &[B, Caption] : Buttons)
    B->SetCaption(Tr(QString::fromUtf8(Caption)));
  FEdit = AEdit;
  FEditWidget = AEdit ? AEdit->Widget() : nullptr;
  FSectionName = AEdit ? TCustomContextMenu::SectionOf(AEdit) : QString();
  if (AEdit) {
    // The dialogs start from the look the edit has now, and accepting them without a choice
    // changes nothing.
    PickedColor = BackColor(AEdit->Widget());
    PickedFont = AEdit->Font();
  }
}

int TF_CCMenuF::ShowAppearance() {
  if (!Edit())
    return 0;
  TForm Host(nullptr);
  Host.SetName(QStringLiteral("F_CCStyleF"));
  Host.SetCaption(Tr(QStringLiteral("Görünüm Ayarı")));
  Host.SetClientWidth(PanelFontStyle->Width());
  Host.SetClientHeight(PanelFontStyle->Height());
  PanelFontStyle->SetParent(&Host);
  PanelFontStyle->SetVisible(true);
  FPanelHost = &Host;
  const int Result = Host.ShowModal();
  FPanelHost = nullptr;
  PanelFontStyle->SetVisible(false);
  // The panel has to return to this form before Host goes out of scope, because a Qt parent
  // deletes its children with it.
  PanelFontStyle->SetParent(this);
  if (Result == 1)
    ApplyLook(PickedColor, PickedFont);
  return Result;
}

bool TF_CCMenuF::ApplyLook(const QColor &AColor, const QFont &AFont) {
  TControl *E = Edit();
  TMemIniFile *Ini = TCustomContextMenu::Settings();
  if (!E || !Ini)
    return false;
  QWidget *W = E->Widget();
  const QFont Cur = E->Font();
  const QColor FontColor = TextColor(W);
  // An unchanged look is not written, so no section comes into being for it. The colours are
  // compared without their alpha part.
  if (AColor.rgb() == BackColor(W).rgb() && Cur.pointSize() == AFont.pointSize() &&
      Cur.family() == AFont.family() && FontStyleBits(Cur) == FontStyleBits(AFont))
    return false;
  Ini->WriteInteger(FSectionName, QStringLiteral("COLOR"), ColorToInt(AColor));
  // The dialog offers no text colour; the present one is stored along with the rest.
  Ini->WriteInteger(FSectionName, QStringLiteral("FONT_COLOR"), ColorToInt(FontColor));
  Ini->WriteInteger(FSectionName, QStringLiteral("FONT_SIZE"), AFont.pointSize());
  Ini->WriteString(FSectionName, QStringLiteral("FONT_NAME"), AFont.family());
  Ini->WriteInteger(FSectionName, QStringLiteral("FONT_STYLE"), FontStyleBits(AFont));
  Ini->UpdateFile();
  ApplyLookTo(E, AColor, FontColor, AFont);
  return true;
}

void TF_CCMenuF::LoadDefaultLook() {
  TMemIniFile *Ini = TCustomContextMenu::Settings();
  if (!Ini || FSectionName.isEmpty())
    return;
  // Only the stored look goes; the open edit keeps its colours and font, hence the message to
  // reopen the form.
  Ini->EraseSection(FSectionName);
  Ini->UpdateFile();
  if (gDkGenelCmp)
    gDkGenelCmp->MesajBilgi(gDkGenelCmp->_(QStringLiteral("Ayarların aktif olabilmesi için formu yeniden açınız.")), 1);
}

bool TCustomContextMenu::Initalize() {
  if (!gDkGenelCmp)
    return false;
  TMenuState &S = State();
  // True is returned only to the call that made the form. A later call just reads the settings
  // again, and its caller does not become the Creator.
  if (S.MenuForm) {
    LoadSettings();
    return false;
  }
  S.MenuForm = std::make_unique<TF_CCMenuF>(nullptr);
  LoadSettings();
  return true;
}

void TCustomContextMenu::Finalize() {
  TMenuState &S = State();
  S.MenuForm.reset();
  S.Settings.reset();
  S.IniFolder.clear();
  S.Enabled = true;
  S.Creator = nullptr;
}

bool TCustomContextMenu::IsEditBox(TComponent *AComponent) {
  return CrossCast<TEdit>(AComponent) || CrossCast<TMemo>(AComponent);
}

QString TCustomContextMenu::SectionOf(TControl *AEdit) {
  // The class name of the owner is used, so all instances of a form class share one look per edit:
  // Edit1 on a TForm1 gives "TForm1_Edit1". Renaming either one loses touch with the stored
  // section.
  const QString Owner = AEdit->Owner() ? AEdit->Owner()->ClassName() : QString();
  return Owner + QLatin1Char('_') + AEdit->Name();
}

void TCustomContextMenu::AddComponentContextMenu(TComponent *AComponent) {
  if (!gDkGenelCmp || !AComponent)
    return;
  TMenuState &S = State();
  if (!S.MenuForm) {
    S.MenuForm = std::make_unique<TF_CCMenuF>(nullptr);
    LoadSettings();
  }
  // The folder can change while the program runs; the settings then have to come from the new one.
  if (!S.Settings || gDkGenelCmp->IniDizini() != S.IniFolder)
    LoadSettings();
  if (!S.Enabled)
    return;
  for (int I = 0; I < AComponent->ComponentCount(); ++I) {
    TComponent *C = AComponent->Components(I);
    if (!IsEditBox(C))
      continue;
    auto *E = CrossCast<TControl>(C);
    // An edit that has a menu already is left alone, stored look included. This also makes a
    // second call for the same component harmless to edits already served.
    if (E->PopupMenu())
      continue;
    E->SetPopupMenu(S.MenuForm->CustomPopupMenu);
    LoadCompStyle(E);
  }
}

void TCustomContextMenu::LoadCompStyle(TControl *ACustomEdit) {
  TMenuState &S = State();
  if (!ACustomEdit || !S.Enabled || !S.Settings)
    return;
  const QString Sec = SectionOf(ACustomEdit);
  if (!S.Settings->SectionExists(Sec))
    return;
  QWidget *W = ACustomEdit->Widget();
  const QColor Back = BackColor(W), Fore = TextColor(W);
  QFont F = ACustomEdit->Font();
  // The present look is the default for each key, so a section holding only some of them changes
  // only those.
  const QColor NewBack = IntToColor(S.Settings->ReadInteger(Sec, QStringLiteral("COLOR"), ColorToInt(Back)), Back);
  const QColor NewFore = IntToColor(S.Settings->ReadInteger(Sec, QStringLiteral("FONT_COLOR"), ColorToInt(Fore)), Fore);
  const int Size = S.Settings->ReadInteger(Sec, QStringLiteral("FONT_SIZE"), F.pointSize());
  // Qt accepts only point sizes above 0, and pointSize() is -1 for a font set in pixels.
  if (Size > 0)
    F.setPointSize(Size);
  const QString Name = S.Settings->ReadString(Sec, QStringLiteral("FONT_NAME"), F.family());
  if (!Name.isEmpty())
    F.setFamily(Name);
  SetFontStyleBits(F, S.Settings->ReadInteger(Sec, QStringLiteral("FONT_STYLE"), FontStyleBits(F)));
  ApplyLookTo(ACustomEdit, NewBack, NewFore, F);
}

TF_CCMenuF *TCustomContextMenu::MenuForm() { return State().MenuForm.get(); }
// LoadSettings replaces this object, so the pointer is fetched anew for each use and not kept. It
// is null until the first load.
TMemIniFile *TCustomContextMenu::Settings() { return State().Settings.get(); }
bool TCustomContextMenu::Enabled() { return State().Enabled; }

void RegisterInputContextMenuHooks() {
  DkGenelFormHooks().InputContextMenuInit = [](TDkGenelCmp *ADkGenel) {
    // If A made the form and B came later, B's end leaves it in place and A's end frees it.
    if (TCustomContextMenu::Initalize())
      State().Creator = ADkGenel;
  };
  DkGenelFormHooks().InputContextMenuFinal = [](TDkGenelCmp *ADkGenel) {
    // Only the component whose set-up made the shared form frees it.
    if (State().Creator == ADkGenel)
      TCustomContextMenu::Finalize();
  };
}
