/*
 * Lets the user edit the program's own settings, kept as named texts in the main form's storage
 * FSAyar. DoShow first copies the stored values, then AyarlariYukle fills the controls from them.
 * Choices in the controls reach the storage when BtnKaydetClick calls AyarlariYaz, while colours
 * and defaults are put there at once, still unsaved. Saving writes the storage out; closing
 * without saving brings back the copied values and then the file's. Without a main form there is
 * no storage, and the methods that need it do nothing.
 */
#include "misafira/shell/K_OzelAyarlarU.h"

#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/GenelU.h"

#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/general/DkStorageU.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/BalloonHint.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"
#include "platform/vcl/Application.h"
#include "platform/win/Shell.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>

TK_OzelAyarlarF *K_OzelAyarlarF = nullptr;

namespace {

// SW_SHOWNORMAL: a program the shell starts is shown normally.
constexpr int CShowNormal = 1;

// The Booleans of the form and their check boxes' default when the stored text is none.
const QString CTrue = QStringLiteral("True");
// AyarlariYaz and BtnVarsayilanClick store these same words, and AyarlariYukle reads them back
// through StrToBoolDef.
const QString CFalse = QStringLiteral("False");

// The information message of the core component with the given kind at the control
// (the translation turns "^M" into a line break).
void Bilgi(const QString &AMesaj, int AMesajTipi, QWidget *AControl) {
  // With the core component the text is translated and shown in the given message kind. Without it
  // a plain message box appears, and LangStrDecode takes the part of treating the coded line
  // breaks.
  if (gDkZenvaraGenel) {
    gDkZenvaraGenel->MesajBilgi(gDkZenvaraGenel->_(AMesaj), static_cast<std::uint16_t>(AMesajTipi), AControl);
    return;
  }
  MessageBox(TDkGenelCmp::LangStrDecode(AMesaj), Application ? Application->Title() : QString(),
             MB_OK | MB_ICONINFORMATION);
}

// AOwner decides who frees the control and AParent where it appears, so a control deep inside a
// group box still belongs to the form. T needs a constructor taking the owner, plus SetName and
// SetParent.
template <class T> T *Make(TComponent *AOwner, QWidget *AParent, const QString &AName) {
  auto *C = new T(AOwner);
  C->SetName(AName);
  C->SetParent(AParent);
  return C;
}

// Places the button by x, y, width and height relative to AParent, not to the form.
TButton *MakeButton(TComponent *AOwner, QWidget *AParent, const QString &AName, const QString &ACaption,
                    const QRect &ABounds) {
  auto *B = Make<TButton>(AOwner, AParent, AName);
  B->SetCaption(ACaption);
  B->SetBounds(ABounds.x(), ABounds.y(), ABounds.width(), ABounds.height());
  return B;
}

// The height is fixed at 22; W has to be wide enough for the caption.
TCheckBox *MakeCheck(TComponent *AOwner, QWidget *AParent, const QString &AName, const QString &ACaption,
                     int X, int Y, int W) {
  auto *C = Make<TCheckBox>(AOwner, AParent, AName);
  C->SetCaption(ACaption);
  C->SetBounds(X, Y, W, 22);
  return C;
}

// Only the position is set, so the label's size is left to the control; LabelUyari, which needs a
// fixed area, is made without this helper.
TLabel *MakeLabel(TComponent *AOwner, QWidget *AParent, const QString &AName, const QString &ACaption, int X,
                  int Y) {
  auto *L = Make<TLabel>(AOwner, AParent, AName);
  L->SetCaption(ACaption);
  L->SetLeft(X);
  L->SetTop(Y);
  return L;
}

// A folder edit: its button picks a folder, starting at the folder it shows.
TsComboEdit *MakeFolderEdit(TForm *AForm, QWidget *AParent, const QString &AName, const QRect &ABounds) {
  auto *E = Make<TsComboEdit>(AForm, AParent, AName);
  E->SetBounds(ABounds.x(), ABounds.y(), ABounds.width(), ABounds.height());
  E->setMaxLength(1024);
  // The handler belongs to the edit it captures, so both pointers stay valid as long as it can be
  // called. An empty result means no folder was picked, and the old path stays.
  E->OnButtonClick = [AForm, E](TObject *) {
    const QString D = ExistingFolder(AForm, QString(), E->Text());
    if (!D.isEmpty())
      E->SetText(D);
  };
  return E;
}

// The order of AItems matters: the item's index is what the settings are stored from, so
// reordering the items would change the meaning of saved values.
TRadioGroup *MakeRadio(TComponent *AOwner, QWidget *AParent, const QString &AName, const QString &ACaption,
                       const QStringList &AItems, const QRect &ABounds) {
  auto *R = Make<TRadioGroup>(AOwner, AParent, AName);
  R->SetCaption(ACaption);
  R->SetItemsList(AItems);
  R->SetBounds(ABounds.x(), ABounds.y(), ABounds.width(), ABounds.height());
  return R;
}

} // namespace

// Builds both pages and connects the handlers. No stored value is read here; that waits for
// DoShow, so each showing starts from the current settings.
TK_OzelAyarlarF::TK_OzelAyarlarF(TComponent *AOwner) : TForm(AOwner) {
  SetName(QStringLiteral("K_OzelAyarlarF"));
  SetCaption(QStringLiteral("Özel Tanımlar"));
  SetBorderStyle(bsSingle);
  SetBorderIcons(biSystemMenu);
  SetPosition(poScreenCenter);
  SetClientWidth(540);
  SetClientHeight(640);
  OnClose = [this](TObject *Sender, TCloseAction &Action) { FormClose(Sender, Action); };

  DkFormHeader1 = Make<TDKFormHeader>(this, this, QStringLiteral("DkFormHeader1"));
  DkFormHeader1->SetAlign(alTop);
  DkFormHeader1->SetTitle(QStringLiteral("Özel Tanımlar"));

  PanelAlt = Make<TPanel>(this, this, QStringLiteral("PanelAlt"));
  PanelAlt->SetAlign(alBottom);
  PanelAlt->SetHeight(44);
  PanelAlt->SetBevelOuter(bvNone);
  BtnKaydet = MakeButton(this, PanelAlt, QStringLiteral("BtnKaydet"), QStringLiteral("Değişiklikleri Kaydet"),
                         QRect(176, 8, 176, 28));
  BtnKaydet->OnClick = [this](TObject *S) { BtnKaydetClick(S); };
  BtnKapat = MakeButton(this, PanelAlt, QStringLiteral("BtnKapat"), QStringLiteral("Kaydetmeden Kapat"),
                        QRect(356, 8, 176, 28));
  // Esc also goes through BtnKapatClick, so leaving by the keyboard takes back unsaved changes as
  // the button does.
  BtnKapat->SetCancel(true);
  BtnKapat->OnClick = [this](TObject *S) { BtnKapatClick(S); };

  PageControl1 = Make<TPageControl>(this, this, QStringLiteral("PageControl1"));
  PageControl1->SetAlign(alClient);
  TabGenel = new TTabSheet(this);
  TabGenel->SetName(QStringLiteral("TabGenel"));
  TabGenel->SetCaption(QStringLiteral("Genel"));
  TabGenel->SetPageControl(PageControl1);
  TabTanitor = new TTabSheet(this);
  TabTanitor->SetName(QStringLiteral("TabTanitor"));
  TabTanitor->SetCaption(QStringLiteral("Tanitor"));
  TabTanitor->SetPageControl(PageControl1);

  // 1. Page "Genel".
  GroupGenel = Make<TGroupBox>(this, TabGenel, QStringLiteral("GroupGenel"));
  GroupGenel->SetCaption(QStringLiteral("Genel Ayarlar"));
  GroupGenel->SetBounds(8, 8, 516, 524);

  // The two items have the indexes 0 and 1, while MESAJ_TIPI is stored as 1 and 2.
  RadioMesajTipi = MakeRadio(this, GroupGenel, QStringLiteral("RadioMesajTipi"), QStringLiteral("Mesaj Tipi"),
                             {QStringLiteral("Sistem Mesajı"), QStringLiteral("Özel Mesaj")}, QRect(12, 24, 236, 72));
  BtnOrnekMesaj = MakeButton(this, GroupGenel, QStringLiteral("BtnOrnekMesaj"), QStringLiteral("?"),
                             QRect(254, 48, 26, 24));
  BtnOrnekMesaj->SetHint(QStringLiteral("Ornek mesaj goster"));
  BtnOrnekMesaj->SetShowHint(true);
  BtnOrnekMesaj->OnClick = [this](TObject *S) { BtnOrnekMesajClick(S); };

  GroupFormBaslik = Make<TGroupBox>(this, GroupGenel, QStringLiteral("GroupFormBaslik"));
  GroupFormBaslik->SetCaption(QStringLiteral("Form Başlığı"));
  GroupFormBaslik->SetBounds(292, 24, 212, 116);
  BtnBaslangicRengi = MakeButton(this, GroupFormBaslik, QStringLiteral("BtnBaslangicRengi"),
                                 QStringLiteral("Başlangıç Rengi"), QRect(12, 22, 188, 26));
  // The key names the stored colour, and the button's caption becomes the dialog's title. RenkSec
  // compares the key by its text, so the three spellings have to match there.
  BtnBaslangicRengi->OnClick = [this](TObject *) {
    RenkSec(QStringLiteral("FORMHEADER_STARTCOLOR"), BtnBaslangicRengi->Caption());
  };
  BtnBitisRengi = MakeButton(this, GroupFormBaslik, QStringLiteral("BtnBitisRengi"), QStringLiteral("Bitiş Rengi"),
                             QRect(12, 52, 188, 26));
  BtnBitisRengi->OnClick = [this](TObject *) {
    RenkSec(QStringLiteral("FORMHEADER_ENDCOLOR"), BtnBitisRengi->Caption());
  };
  BtnFontRengi = MakeButton(this, GroupFormBaslik, QStringLiteral("BtnFontRengi"), QStringLiteral("Font Rengi"),
                            QRect(12, 82, 188, 26));
  BtnFontRengi->OnClick = [this](TObject *) {
    RenkSec(QStringLiteral("FORMHEADER_FONTCOLOR"), BtnFontRengi->Caption());
  };

  // The index 0 to 2 is stored as it is under BASLANGIC, without the shift that the message type
  // has.
  RadioBaslangic = MakeRadio(this, GroupGenel, QStringLiteral("RadioBaslangic"),
                             QStringLiteral("Program İlk Açıldığında"),
                             {QStringLiteral("Hiçbir İşlem Yapma"), QStringLiteral("Sadece Gizle"),
                              QStringLiteral("Rezervasyon Kontrol Ekranını Göster")},
                             QRect(12, 104, 268, 96));
  BtnWindowsBaslangic = MakeButton(this, GroupGenel, QStringLiteral("BtnWindowsBaslangic"), QStringLiteral("..."),
                                   QRect(292, 168, 26, 24));
  BtnWindowsBaslangic->SetHint(QStringLiteral("Windows Açıldığında Programı başlat..."));
  BtnWindowsBaslangic->SetShowHint(true);
  BtnWindowsBaslangic->OnClick = [this](TObject *S) { BtnWindowsBaslangicClick(S); };

  CheckFORMHEADER_GIZLE =
      MakeCheck(this, GroupGenel, QStringLiteral("CheckFORMHEADER_GIZLE"),
                QStringLiteral("Kayıt formlarında üst başlık ve erişim butonlarını gizle"), 12, 212, 490);
  CheckNAVIGATOR_GIZLE = MakeCheck(this, GroupGenel, QStringLiteral("CheckNAVIGATOR_GIZLE"),
                                   QStringLiteral("Kayıt formlarında kayıt butonlarını gizle"), 12, 236, 490);
  CheckPERF_KAYIT_SAYISI = MakeCheck(this, GroupGenel, QStringLiteral("CheckPERF_KAYIT_SAYISI"),
                                     QStringLiteral("Listelenen kayıt sayısını otomatik göster"), 12, 260, 490);
  CheckREZ_KAT = MakeCheck(this, GroupGenel, QStringLiteral("CheckREZ_KAT"),
                           QStringLiteral("Rezervasyon kontrol ekranında katlara göre grupla"), 12, 284, 490);
  CheckUSTMENU = MakeCheck(this, GroupGenel, QStringLiteral("CheckUSTMENU"),
                           QStringLiteral("Program genelinde üst erişim menüsünü göster"), 12, 308, 490);

  CheckKIMLIKKULLAN = MakeCheck(this, GroupGenel, QStringLiteral("CheckKIMLIKKULLAN"),
                                QStringLiteral("Kimlik Tarama Sistemi Kullan"), 12, 344, 490);
  // Keeps the path edit in step with the box while the user clicks; AyarlariYukle does the same
  // for loaded values.
  CheckKIMLIKKULLAN->OnClick = [this](TObject *S) { CheckKIMLIKKULLANClick(S); };
  LabelKIMLIKYOL = MakeLabel(this, GroupGenel, QStringLiteral("LabelKIMLIKYOL"),
                             QStringLiteral("Kimlik Tarama exe yolu"), 14, 372);
  // The path can be typed or picked with the edit's button; it is stored when the user saves.
  DirKIMLIKYOL = MakeFolderEdit(this, GroupGenel, QStringLiteral("DirKIMLIKYOL"), QRect(12, 390, 458, 24));
  BtnKimlikYardim = MakeButton(this, GroupGenel, QStringLiteral("BtnKimlikYardim"), QStringLiteral("?"),
                               QRect(476, 390, 26, 24));
  BtnKimlikYardim->OnClick = [this](TObject *S) { BtnKimlikYardimClick(S); };

  LabelXMLYOL = MakeLabel(this, GroupGenel, QStringLiteral("LabelXMLYOL"),
                          QStringLiteral("Otelde Kalanlar XML Rapor Yolu"), 14, 424);
  DirXMLYOL = MakeFolderEdit(this, GroupGenel, QStringLiteral("DirXMLYOL"), QRect(12, 442, 458, 24));

  BtnVarsayilan = MakeButton(this, GroupGenel, QStringLiteral("BtnVarsayilan"),
                             QStringLiteral("Varsayılan ayarlari yükle"), QRect(12, 482, 220, 28));
  BtnVarsayilan->OnClick = [this](TObject *S) { BtnVarsayilanClick(S); };

  // 2. Page "Tanitor".
  CheckAKBS_KULLAN = MakeCheck(this, TabTanitor, QStringLiteral("CheckAKBS_KULLAN"),
                               QStringLiteral("E.G.M./Jandarma Tanitor Sistemini Kullan"), 16, 16, 500);
  BtnAKBSCalistir = MakeButton(this, TabTanitor, QStringLiteral("BtnAKBSCalistir"),
                               QStringLiteral("AKBS Uygulamasını Çalıştır"), QRect(16, 50, 260, 30));
  BtnAKBSCalistir->OnClick = [this](TObject *S) { BtnAKBSCalistirClick(S); };
  LabelNot = MakeLabel(this, TabTanitor, QStringLiteral("LabelNot"),
                       QStringLiteral("Not : Lütfen AKBS uygulamasını açıp uygulama ayarlarını yapınız."), 16, 96);
  LabelUyari = Make<TLabel>(this, TabTanitor, QStringLiteral("LabelUyari"));
  // Automatic sizing is off so that the long text wraps inside the 500 by 180 area set below
  // instead of growing with its content.
  LabelUyari->SetAutoSize(false);
  LabelUyari->SetWordWrap(true);
  LabelUyari->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  LabelUyari->SetCaption(QStringLiteral(
      "1774 Sayılı Kimlik Bildirme Kanunu çerçevesinde, Emniyet Genel Müdürlüğü'nün AKBS bildirim sistemine "
      "ait resmi entegrasyon API'si veya servisi bulunmaması nedeniyle, teknik olarak entegrasyon sağlamak "
      "amacıyla bildirimlerinizi kolaylaştırmak için program içerisinde gömülü bir tarayıcı kullanılmaktadır. "
      "Bildirim işlemlerinizi Emniyet Genel Müdürlüğü'nün sistemi üzerinden kontrol ediniz. AKBS entegrasyonu "
      "tek taraflı gönderim olmasından dolayı, aktarım kontrollerinin yapılması ve bilginin gönderilme "
      "sorumluluğu işletmelere aittir."));
  LabelUyari->SetBounds(16, 128, 500, 180);
  // The red text is set through a changed copy of the label's palette.
  QPalette P = LabelUyari->palette();
  P.setColor(QPalette::WindowText, Qt::red);
  LabelUyari->setPalette(P);

  PageControl1->SetActivePageIndex(0);
}

// FormClose may have cleared the pointer already; the comparison also spares a pointer to another
// form.
TK_OzelAyarlarF::~TK_OzelAyarlarF() {
  if (K_OzelAyarlarF == this)
    K_OzelAyarlarF = nullptr;
}

// Fetched anew at each use, so the form holds no pointer of its own to the storage. The result is
// null without a main form, and callers have to check it.
TDkStorage *TK_OzelAyarlarF::Ayar() const { return AnaF ? AnaF->FSAyar : nullptr; }

// Colours this form's header from the main form's current settings, which makes an unsaved colour
// visible here as a preview.
void TK_OzelAyarlarF::BaslikRenkle() {
  if (AnaF)
    AnaF->AssignFormHeader(DkFormHeader1);
}

// The copy of the stored values is made before the user can change a colour or load defaults,
// since BtnKapatClick relies on it. The inherited DoShow comes last, when the controls already
// show the settings.
void TK_OzelAyarlarF::DoShow() {
  PageControl1->SetActivePageIndex(0);
  // A form shown again would otherwise still carry the copies of its earlier showing.
  FAcilisDegerleri.clear();
  if (TDkStorage *S = Ayar())
    for (int I = 0; I < S->StoredValues()->Count(); ++I) {
      // Name and value are copied into a pair, so later changes in the storage do not reach the
      // copy.
      const TStoredValue *V = S->StoredValues()->Items(I);
      FAcilisDegerleri.append({V->Name, V->Value});
    }
  BaslikRenkle();
  AyarlariYukle();
  TForm::DoShow();
}

// Changes the controls only, not the storage, so it can be repeated, as BtnVarsayilanClick does
// after putting in the defaults. Each setting has a fallback for a missing or unreadable text.
void TK_OzelAyarlarF::AyarlariYukle() {
  TDkStorage *S = Ayar();
  if (!S)
    return;
  auto Text = [S](const char *AKey) { return S->GetStoredValue(QString::fromLatin1(AKey)).toString(); };
  auto Bool = [&Text](const char *AKey, bool ADefault) { return StrToBoolDef(Text(AKey), ADefault); };
  // A value outside the choices selects the default one.
  auto Secim = [&Text](const char *AKey, int AFark, int ACount, int ADefault) {
    // AFark is the difference between stored number and index. For MESAJ_TIPI "2" gives 2 - 1 = 1,
    // the second item. An unreadable text stands for 1 + 1 and also ends at 1, and "5" gives 4,
    // which is outside the two items and so becomes the default 1.
    const int I = StrToIntDef(Text(AKey).trimmed(), ADefault + AFark) - AFark;
    return I >= 0 && I < ACount ? I : ADefault;
  };
  RadioMesajTipi->SetItemIndex(Secim("MESAJ_TIPI", 1, 2, 1));
  RadioBaslangic->SetItemIndex(Secim("BASLANGIC", 0, 3, 0));
  CheckFORMHEADER_GIZLE->SetChecked(Bool("FORMHEADER_GIZLE", false));
  CheckNAVIGATOR_GIZLE->SetChecked(Bool("NAVIGATOR_GIZLE", false));
  CheckPERF_KAYIT_SAYISI->SetChecked(Bool("PERF_KAYIT_SAYISI", false));
  // The one check box here that is ticked when nothing usable is stored.
  CheckREZ_KAT->SetChecked(Bool("REZ_KAT", true));
  CheckUSTMENU->SetChecked(Bool("USTMENU", false));
  CheckAKBS_KULLAN->SetChecked(Bool("AKBS_KULLAN", false));
  if (!Text("KIMLIKYOL").isEmpty())
    DirKIMLIKYOL->SetText(Text("KIMLIKYOL"));
  if (!Text("XMLYOL").isEmpty())
    DirXMLYOL->SetText(Text("XMLYOL"));
  // This setting is kept as "1" or "0", unlike the "True" and "False" of the other boxes, and
  // anything but exactly "1" counts as off.
  const bool Kimlik = Text("KIMLIKKULLAN") == QLatin1String("1");
  CheckKIMLIKKULLAN->SetChecked(Kimlik);
  // Set directly so the edit is right whether or not SetChecked raises the box's OnClick.
  DirKIMLIKYOL->SetEnabled(Kimlik);
}

// Puts the controls' state into the storage in memory; writing it out is left to BtnKaydetClick.
// The formats have to match what AyarlariYukle reads. The colours are missing here because RenkSec
// has stored them already.
void TK_OzelAyarlarF::AyarlariYaz() {
  TDkStorage *S = Ayar();
  if (!S)
    return;
  auto Set = [S](const char *AKey, const QString &AValue) { S->SetStoredValue(QString::fromLatin1(AKey), AValue); };
  auto SetBool = [&Set](const char *AKey, const TCheckBox *ACheck) { Set(AKey, ACheck->Checked() ? CTrue : CFalse); };
  // Turns the index back into the stored number, 0 into 1 and 1 into 2. AyarlariYukle leaves one
  // of the two items selected, so the result stays within that range.
  const int MesajTipi = RadioMesajTipi->ItemIndex() + 1;
  Set("MESAJ_TIPI", IntToStr(MesajTipi));
  // The shared message type is changed along with the setting, so messages that use it follow the
  // new choice without a restart.
  GenelMesajTipi = static_cast<std::int16_t>(MesajTipi);
  Set("BASLANGIC", IntToStr(RadioBaslangic->ItemIndex()));
  SetBool("FORMHEADER_GIZLE", CheckFORMHEADER_GIZLE);
  SetBool("NAVIGATOR_GIZLE", CheckNAVIGATOR_GIZLE);
  SetBool("PERF_KAYIT_SAYISI", CheckPERF_KAYIT_SAYISI);
  SetBool("REZ_KAT", CheckREZ_KAT);
  SetBool("USTMENU", CheckUSTMENU);
  Set("KIMLIKYOL", DirKIMLIKYOL->Text());
  Set("XMLYOL", DirXMLYOL->Text());
  SetBool("AKBS_KULLAN", CheckAKBS_KULLAN);
  // Written as "1" or "0" because AyarlariYukle compares this key with "1".
  Set("KIMLIKKULLAN", CheckKIMLIKKULLAN->Checked() ? QStringLiteral("1") : QStringLiteral("0"));
}

// Shows a sample in the type selected in the radio group, passing 1 or 2 itself. GenelMesajTipi
// would still hold the old type, as the choice is not saved yet.
void TK_OzelAyarlarF::BtnOrnekMesajClick(TObject *) {
  if (RadioMesajTipi->ItemIndex() == 0)
    Bilgi(QStringLiteral("Mesaj tipi sistem mesajı seçildiğinde^Mprogramın akışını durdurur ve mesaji gösterir."), 1,
          BtnOrnekMesaj);
  else
    Bilgi(QStringLiteral("Mesaj tipi özel mesaj seçildiğinde^Mprogramın akışını durdurmadan mesajı gösterir."), 2,
          BtnOrnekMesaj);
}

// Lets the user pick the header colour kept under AKey. Cancelling the dialog leaves the storage
// and the header as they were.
void TK_OzelAyarlarF::RenkSec(const QString &AKey, const QString &ACaption) {
  TDkStorage *S = Ayar();
  if (!S)
    return;
  // 1. The stored colour, else the main form header's colour of the key.
  QColor Renk;
  int Deger = 0;
  // An empty or non-numeric text fails the conversion and leads to the colour the main header
  // shows now. Any key other than the start and end colours is taken as the font colour.
  if (TryStrToInt(S->GetStoredValue(AKey).toString().trimmed(), Deger))
    Renk = ColorToQColor(static_cast<TColor>(Deger));
  else if (AnaF && AnaF->DKFormHeader1) {
    const TDKFormHeader *H = AnaF->DKFormHeader1;
    if (AKey == QLatin1String("FORMHEADER_STARTCOLOR"))
      Renk = H->StartColor();
    else if (AKey == QLatin1String("FORMHEADER_ENDCOLOR"))
      Renk = H->EndColor();
    else
      Renk = H->TitleFontColor();
  }
  // 2. The dialog; OK stores the colour (unsaved) and shows it on the header.
  if (!ColorDialog1) {
    // Made at the first use and kept, so later calls reuse the dialog; the form is its parent and
    // frees it.
    ColorDialog1 = new QColorDialog(this);
    ColorDialog1->setObjectName(QStringLiteral("ColorDialog1"));
    ColorDialog1->setOption(QColorDialog::DontUseNativeDialog);
  }
  ColorDialog1->setWindowTitle(ACaption);
  // With neither a stored colour nor a main header, Renk is invalid and the dialog keeps the
  // colour it has.
  if (Renk.isValid())
    ColorDialog1->setCurrentColor(Renk);
  if (ColorDialog1->exec() != QDialog::Accepted)
    return;
  // Stored as the decimal text of the TColor number, the same form the conversion at the top of
  // this method reads. The value is in memory now, so both saving and taking back work on it.
  S->SetStoredValue(AKey, IntToStr(static_cast<int>(QColorToColor(ColorDialog1->selectedColor()))));
  BaslikRenkle();
}

void TK_OzelAyarlarF::BtnWindowsBaslangicClick(TObject *) {
  // The product title is the maker's name and the program's name ("Dolmatek Misafira").
  Genel::WindowsBaslangicKaydet(ProgramBaslik(), Application->ExeName(), false);
  Bilgi(QStringLiteral("Program Windows Başlangıcına eklendi !"), GenelMesajTipi, BtnWindowsBaslangic);
}

// Only the edit is switched; the path in it stays and is still stored, so ticking the box again
// finds it unchanged.
void TK_OzelAyarlarF::CheckKIMLIKKULLANClick(TObject *) { DirKIMLIKYOL->SetEnabled(CheckKIMLIKKULLAN->Checked()); }

void TK_OzelAyarlarF::BtnKimlikYardimClick(TObject *) {
  // The name is matched without regard to case, which matters on systems where file names are
  // case-sensitive.
  const QString Dosya = FindFileIgnoringCase(ProgramFolder(), QStringLiteral("kimliktarama.txt"));
  // isFile also turns away a folder of that name. The path is added to the message so the user can
  // see where the file was expected.
  if (!QFileInfo(Dosya).isFile()) {
    Bilgi(QStringLiteral("Kimlik tarama bilgi dosyası bulunamadı.^M") + Dosya, GenelMesajTipi, BtnKimlikYardim);
    return;
  }
  // The file is handed to the shell, which opens it with the program registered for its type; a
  // false result is reported at the help button.
  if (!ShellExecuteEx(Dosya, QString(), CShowNormal, QStringLiteral("open")))
    Bilgi(QStringLiteral("Kimlik tarama bilgi dosyası açılamadı.^M") + Dosya, GenelMesajTipi, BtnKimlikYardim);
}

// Puts the defaults into the storage and refreshes headers and controls. Nothing is written out
// yet: "Değişiklikleri Kaydet" keeps them, and "Kaydetmeden Kapat" takes them back.
void TK_OzelAyarlarF::BtnVarsayilanClick(TObject *) {
  TDkStorage *S = Ayar();
  if (!S)
    return;
  // The texts use the stored formats, so the message type "2" selects the second item, index 1.
  // Keys that are not listed, such as XMLYOL and AKBS_KULLAN, keep their values. The colours and
  // DIL have no control that AyarlariYukle fills.
  const QList<QPair<const char *, QString>> Varsayilanlar = {
      {"MESAJ_TIPI", QStringLiteral("2")},
      {"FORMHEADER_FONTCOLOR", QStringLiteral("3620957")},
      {"FORMHEADER_STARTCOLOR", QStringLiteral("14146024")},
      {"FORMHEADER_ENDCOLOR", QStringLiteral("4081004")},
      {"BASLANGIC", QStringLiteral("0")},
      {"DIL", QStringLiteral("turkish")},
      {"KIMLIKYOL", QString()},
      {"KIMLIKKULLAN", QStringLiteral("0")},
      {"PERF_KAYIT_SAYISI", CFalse},
      {"FORMHEADER_GIZLE", CFalse},
      {"NAVIGATOR_GIZLE", CFalse},
      {"REZ_KAT", CTrue},
      {"USTMENU", CFalse},
  };
  for (const auto &V : Varsayilanlar)
    S->SetStoredValue(QString::fromLatin1(V.first), V.second);
  // The main form's header is coloured as well, since the three colours have just changed in the
  // storage; a single pick in RenkSec recolours this form's header only.
  if (AnaF && AnaF->DKFormHeader1)
    AnaF->AssignFormHeader(AnaF->DKFormHeader1);
  BaslikRenkle();
  // Comes after the loop because it reads the storage that the loop has filled.
  AyarlariYukle();
}

void TK_OzelAyarlarF::BtnAKBSCalistirClick(TObject *) {
  // Checked before the start so that a missing program and one that fails to start get different
  // messages.
  if (!QFileInfo(Genel::TanitorDosyasi()).isFile()) {
    Bilgi(QStringLiteral("Tanitor Programı Bulunamadı."), GenelMesajTipi, BtnAKBSCalistir);
    return;
  }
  // A file that is no program is not started (it would be opened as a document).
  if (!Genel::TanitorCalistir())
    Bilgi(QStringLiteral("Tanitor Programı Çalıştırılamadı."), GenelMesajTipi, BtnAKBSCalistir);
}

// The order matters: the controls go into the storage first, then the storage is written out, and
// the form closes last. Without a storage both steps are skipped and the form still closes with
// mrOk.
void TK_OzelAyarlarF::BtnKaydetClick(TObject *) {
  TDkStorage *S = Ayar();
  AyarlariYaz();
  if (S)
    S->SaveValues();
  Kapat(mrOk);
}

// Takes back colours and defaults that went into the storage without being saved. What was merely
// changed in the controls needs no undoing, as AyarlariYaz has not run.
void TK_OzelAyarlarF::BtnKapatClick(TObject *) {
  if (TDkStorage *S = Ayar()) {
    // The values the file does not hold go back to what they were when the form opened;
    // the file's values replace the rest.
    for (const auto &V : FAcilisDegerleri) {
      // Looked up by name because positions may have shifted since the form opened; a value that
      // no longer exists is skipped. A colour that the file lacks, "100" at opening and "200"
      // after a pick, becomes "100" again.
      const int I = S->StoredValues()->IndexOf(V.first);
      if (I >= 0)
        S->StoredValues()->Items(I)->Value = V.second;
    }
    // Has to follow the loop, so that a value held by the file wins over the copy made at opening.
    S->RestoreValues();
    // The defaults button may have recoloured the main header, so it is coloured again from the
    // restored values, as is this form's own.
    if (AnaF && AnaF->DKFormHeader1)
      AnaF->AssignFormHeader(AnaF->DKFormHeader1);
    BaslikRenkle();
  }
  Kapat(mrCancel);
}

// In a modal showing the result ends the loop and reaches the caller. Otherwise there is no caller
// waiting for a result, and Close is enough.
void TK_OzelAyarlarF::Kapat(TModalResult AResult) {
  if (Modal())
    SetModalResult(AResult);
  else
    Close();
}

// Runs however the form is closed, so a balloon pointing at one of its buttons goes with it. The
// global pointer is cleared here already, without waiting for the destructor.
void TK_OzelAyarlarF::FormClose(TObject *, TCloseAction &) {
  if (AnaF && AnaF->JvBalloonHint1)
    AnaF->JvBalloonHint1->HideHint();
  if (K_OzelAyarlarF == this)
    K_OzelAyarlarF = nullptr;
}
