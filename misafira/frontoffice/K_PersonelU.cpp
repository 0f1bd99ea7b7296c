/*
 * Builds the staff card in code and runs its rules: one PERSONEL row at a time is opened by its
 * key, edited through bound controls and checked before it is saved. The key arrives as
 * AcilacakKayitKodu with a window message or as SecilenBlKodu from the search dialog, and both end
 * in the same parameter query. The password box is the one input not bound to the dataset, so the
 * dataset's events refill it and its own change handler puts the record into edit. A save passes
 * through BeforePost (checks, digest, new key) and then AfterPost, which commits.
 */
#include "misafira/frontoffice/K_PersonelU.h"

#include "dklib/controls/DkDBEditU.h"
#include "dklib/controls/DkDBNavigatorU.h"
#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/general/DkMessagesU.h"
#include "dklib/core/util/UtilsU.h"
#include "misafira/frontoffice/A_PersonelAramaU.h"
#include "misafira/frontoffice/K_PersonelGrupU.h"
#include "misafira/frontoffice/K_PersonelYetkiU.h"
#include "misafira/frontoffice/KartKontrolleriU.h"
#include "misafira/shell/D_GenelU.h"
#include "misafira/shell/GenelU.h"
#include "platform/db/DataSource.h"
#include "platform/db/Fields.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"

#include <memory>

using namespace KartKontrolleri;

TK_PersonelF *K_PersonelF = nullptr;

namespace {

TDkZenvaraGenelCmp *G() { return gDkZenvaraGenel; }

// A letter of the password box in lower case ("İ" as "i", which the plain mapping leaves).
QChar ParolaHarfi(QChar AHarf) { return AHarf == QChar(0x0130) ? QChar(QLatin1Char('i')) : AHarf.toLower(); }

// AAlan is read as Latin-1, so column names passed here must be plain ASCII. The required-field
// checks in BeforePost rely on an unfilled column reading as an empty text.
QString Metin(TDataSet *D, const char *AAlan) { return D->FieldByName(QString::fromLatin1(AAlan))->AsString(); }

} // namespace

TK_PersonelF::TK_PersonelF(TComponent *AOwner) : TDkFormBaseKytF(AOwner) {
  SetName(QStringLiteral("K_PersonelF"));
  SetCaption(QStringLiteral("Personel Kayıt"));
  QFont F(QStringLiteral("Tahoma"));
  F.setPixelSize(11);
  setFont(F);
  SetClientWidth(640);
  SetClientHeight(580);
  // The dataset and controls must exist before the handlers below are set, as these use
  // Personel_Ds, DBComboDEPARTMAN and PageControl1 without testing them.
  Olustur();
  BeginLoading();
  EndLoading();
  // 1. The record a list asked for (0 from the menu: an empty card).
  SetMessageHandler(WM_DEFAULTAYARYUKLE, [this](TMessage &) {
    // The code is taken and cleared before the dataset opens, so one request is served once and a
    // later message does not open the same record again.
    const qlonglong Kod = static_cast<qlonglong>(AcilacakKayitKodu);
    AcilacakKayitKodu = 0;
    // Must come before the opening: OnCalcFields writes to YETKI_CAPTION, a field that exists only
    // after this call.
    AlanlariHazirla();
    if (G())
      G()->DataSetAcInt(Personel_Ds, {QVariant(Kod)});
    DepartmanlariDoldur();
  });
  // 2. The card already open: another record asked for replaces the shown one, unless it
  // is being edited.
  SetMessageHandler(WM_DATASETLOCATE, [this](TMessage &) {
    if (AcilacakKayitKodu <= 0)
      return;
    // The request is cleared before the state is tested. One that arrives while the card is in
    // edit or insert is therefore dropped, not kept for later.
    const qlonglong Kod = static_cast<qlonglong>(AcilacakKayitKodu);
    AcilacakKayitKodu = 0;
    if (G() && Personel_Ds->State() != dsEdit && Personel_Ds->State() != dsInsert)
      G()->DataSetAcInt(Personel_Ds, {QVariant(Kod)});
  });
  SetMessageHandler(WM_BIRIMLERIYENILE, [this](TMessage &) { DepartmanlariDoldur(); });
  OnShow = [this](TObject *Sender) { FormShow(Sender); };
  OnCloseQuery = [this](TObject *Sender, bool &CanClose) { FormCloseQuery(Sender, CanClose); };
  OnClose = [this](TObject *Sender, TCloseAction &Action) { FormClose(Sender, Action); };
}

TK_PersonelF::~TK_PersonelF() {
  // Clears the global only when it still points at this card, so destroying one card cannot wipe
  // the pointer to another.
  if (K_PersonelF == this)
    K_PersonelF = nullptr;
}

// Creates everything the card shows, in dependency order: the dataset and its source first, since
// the bound controls take Personel_S, then each panel or page before the controls placed on it.
// The tab order and EnterIleIlerle come last because they need the finished controls.
void TK_PersonelF::Olustur() {
  // 1. The staff member.
  Personel_Ds = KartSorgusu(this, "Personel_Ds", QStringLiteral("SELECT * FROM PERSONEL WHERE BLPERKODU=:P1"));
  Personel_Ds->AfterInsert = [this](TDataSet *D) { Personel_DsAfterInsert(D); };
  Personel_Ds->BeforePost = [this](TDataSet *D) { Personel_DsBeforePost(D); };
  Personel_Ds->AfterPost = [this](TDataSet *D) { Personel_DsAfterPost(D); };
  Personel_Ds->AfterCancel = [this](TDataSet *D) { Personel_DsAfterCancel(D); };
  Personel_Ds->BeforeDelete = [this](TDataSet *D) { Personel_DsBeforeDelete(D); };
  Personel_Ds->AfterDelete = [this](TDataSet *D) { Personel_DsAfterDelete(D); };
  // The password box has no data binding, so each event that can change the current row refills it
  // by hand. Without these three it would go on showing the digest of the row before.
  Personel_Ds->AfterOpen = [this](TDataSet *) { ParolaGoster(); };
  Personel_Ds->AfterScroll = [this](TDataSet *) { ParolaGoster(); };
  Personel_Ds->AfterClose = [this](TDataSet *) { ParolaGoster(); };
  Personel_Ds->OnCalcFields = [](TDataSet *D) {
    D->FieldByName(QStringLiteral("YETKI_CAPTION"))->SetAsString(YetkiBasligi(D));
  };
  Personel_S = new TDataSource(this);
  Personel_S->SetName(QStringLiteral("Personel_S"));
  Personel_S->SetDataSet(Personel_Ds);

  // 2. The actions.
  ActionList1 = new TActionList(this);
  ActionList1->SetName(QStringLiteral("ActionList1"));
  KullaniciBul = Aksiyon(ActionList1, "KullaniciBul", QStringLiteral("Kullanıcı Bul"), QStringLiteral("F5"),
                         [this] { KullaniciBulExecute(); });
  Yetkilendirme = Aksiyon(ActionList1, "Yetkilendirme", QStringLiteral("Yetkilendirme"), QString(),
                          [this] { YetkilendirmeExecute(); });
  Kapat = Aksiyon(ActionList1, "Kapat", QStringLiteral("Kapat"), QStringLiteral("Esc"), [this] { Close(); });
  // All seven targets have the same type, so the compiler would not notice a swap: their order
  // here must match the order in which KayitAksiyonlari returns the actions.
  std::tie(DsPrior, DsNext, DsInsert, DsDelete, DsPost, DsCancel, DsRefresh) =
      KayitAksiyonlari(ActionList1, DBNavigator1, true);

  // 3. Header, tool buttons, the record's name and the navigator.
  DkFormHeader1 = Baslik(this, QStringLiteral("Personel Kayıt"));
  PanelButon = Panel(this, this, "PanelButon", alTop, 36);
  btnKullaniciBul = Buton(this, PanelButon, "btnKullaniciBul", QString(), 8, 5, 110);
  btnKullaniciBul->SetAction(KullaniciBul);
  btnYetkilendirme = Buton(this, PanelButon, "btnYetkilendirme", QString(), 124, 5, 110);
  btnYetkilendirme->SetAction(Yetkilendirme);
  btnKapat = Buton(this, PanelButon, "btnKapat", QString(), 532, 5, 100);
  btnKapat->SetAction(Kapat);

  PanelBaslik = Panel(this, this, "PanelBaslik", alTop, 26);
  Etiket(this, PanelBaslik, QStringLiteral("Adı : "), 8, 2, 40);
  DBTextADI = new TDBText(this);
  DBTextADI->SetName(QStringLiteral("DBTextADI"));
  DBTextADI->SetParent(PanelBaslik);
  DBTextADI->SetBounds(50, 5, 200, 16);
  DBTextADI->SetDataSource(Personel_S);
  DBTextADI->SetDataField(QStringLiteral("ADI"));
  Etiket(this, PanelBaslik, QStringLiteral("Soyadı : "), 260, 2, 56);
  DBTextSOYADI = new TDBText(this);
  DBTextSOYADI->SetName(QStringLiteral("DBTextSOYADI"));
  DBTextSOYADI->SetParent(PanelBaslik);
  DBTextSOYADI->SetBounds(318, 5, 200, 16);
  DBTextSOYADI->SetDataSource(Personel_S);
  DBTextSOYADI->SetDataField(QStringLiteral("SOYADI"));

  PanelNav = Panel(this, this, "PanelNav", alBottom, 32);
  DBNavigator1 = Gezgin(this, PanelNav, Personel_S, QStringLiteral("PERSONEL"), QStringLiteral("BLPERKODU"),
                        NavBtn(nbPrior) | NavBtn(nbNext) | NavBtn(nbInsert) | NavBtn(nbDelete) | NavBtn(nbPost) |
                            NavBtn(nbCancel));

  // 4. The system group under the pages.
  auto *PanelSistem = Panel(this, this, "PanelSistem", alBottom, 82);
  GroupSistem = Grup(this, PanelSistem, "GroupSistem", QStringLiteral("Sistem Bilgileri"), 8, 2, 624, 76);
  Etiket(this, GroupSistem, QStringLiteral("Kullanıcı Adı"), 12, 24, 90);
  DBEditUSERNAME = DBEdit(this, GroupSistem, "DBEditUSERNAME", Personel_S, "USERNAME", 104, 24, 180);
  // 8. ASCII capitals; an apostrophe is dropped.
  DBEditUSERNAME->OnKeyPress = [](TObject *, QChar &Key) {
    // Codes below 32 are control keys, such as Backspace (8), and pass unchanged; only printable
    // characters are converted.
    if (Key.unicode() >= 32)
      Key = TDkGenelCmp::CharFUpEng(Key);
  };
  Etiket(this, GroupSistem, QStringLiteral("Parola"), 320, 24, 60);
  EditPAROLA = new TEdit(this);
  EditPAROLA->SetName(QStringLiteral("EditPAROLA"));
  EditPAROLA->SetParent(GroupSistem);
  EditPAROLA->SetBounds(384, 24, 220, 22);
  EditPAROLA->SetPasswordChar(QLatin1Char('*'));
  // Lowers each key before it enters the box. Text that arrives without key presses is caught by
  // OnChange below.
  EditPAROLA->OnKeyPress = [](TObject *, QChar &Key) { Key = ParolaHarfi(Key); };
  // What the user should know at the sign-in: the password is kept as he sees it here.
  LabelParolaNotu = Etiket(this, GroupSistem, QStringLiteral("Parola küçük harflerle saklanır."), 384, 50, 220);
  // 7. Typing a password edits the record.
  EditPAROLA->OnChange = [this](TObject *) {
    // ParolaGoster is filling the box. Going on would lower the shown digest and put a record into
    // edit that the user has only looked at.
    if (FParolaGosteriliyor)
      return;
    // A pasted text is lowered as a typed one is, letter by letter.
    const QString Metin = EditPAROLA->Text();
    QString Kucuk = Metin;
    for (QChar &C : Kucuk)
      C = ParolaHarfi(C);
    // Setting the lowered text raises OnChange again. That second pass finds nothing left to lower
    // and goes on to the Edit() below, which is why this one can return. Pasting "AbC" gives "abc"
    // in the first pass and starts the edit in the second.
    if (Kucuk != Metin) {
      const int Yer = EditPAROLA->cursorPosition();
      EditPAROLA->SetText(Kucuk);
      // Replacing the text moves the cursor. Letters are mapped one for one, so the length is
      // unchanged and the old position is still the right one.
      EditPAROLA->setCursorPosition(Yer);
      return;
    }
    if (!Personel_Ds->Active() || Personel_Ds->IsEmpty())
      return;
    // Edit() is called only from browse state; in edit or insert the record already accepts
    // changes. The typed text itself reaches USERPWD only in BeforePost.
    if (Personel_Ds->State() != dsEdit && Personel_Ds->State() != dsInsert)
      Personel_Ds->Edit();
  };

  // 5. The pages.
  PageControl1 = new TPageControl(this);
  PageControl1->SetName(QStringLiteral("PageControl1"));
  PageControl1->SetParent(this);
  // The pages take what the aligned panels leave: of the 580 pixels of height, 36 + 26 + 32 + 82
  // go to the panels, so 404 remain, less the header.
  PageControl1->SetAlign(alClient);
  TabGenel = new TTabSheet(this);
  TabGenel->SetName(QStringLiteral("TabGenel"));
  TabGenel->SetCaption(QStringLiteral("Genel Bilgiler"));
  TabGenel->SetPageControl(PageControl1);
  TabOzel = new TTabSheet(this);
  TabOzel->SetName(QStringLiteral("TabOzel"));
  TabOzel->SetCaption(QStringLiteral("Özel Bilgiler"));
  TabOzel->SetPageControl(PageControl1);

  // L1 and L2 are the label columns, E1 and E2 the edit columns, D the row step. The right column
  // ends at 598: a combo is 418 + 180, a 150 wide edit with its button 418 + 154 + 26, and the
  // address rows reach the same edge with 104 + 494.
  const int L1 = 12, E1 = 104, L2 = 326, E2 = 418, D = 28;
  int Y = 10;
  // Y is captured by reference, so a label lands on the current row. The helper does not advance
  // Y, because two columns share a row; the code adds D once both are placed.
  auto Satir = [&](const QString &ACaption, int ALeft) { Etiket(this, TabGenel, ACaption, ALeft, Y, 90); };
  Satir(QStringLiteral("Personel Kodu"), L1);
  DBEditBLPERKODU = DBEdit(this, TabGenel, "DBEditBLPERKODU", Personel_S, "BLPERKODU", E1, Y, 100);
  DBEditBLPERKODU->SetReadOnly(true);
  // The key is never typed: BeforePost gives it to a new record. Without focus the field is also
  // skipped when moving through the card.
  DBEditBLPERKODU->setFocusPolicy(Qt::NoFocus);
  Satir(QStringLiteral("Durumu"), L2);
  DBComboDURUMU = DBComboBox(this, TabGenel, "DBComboDURUMU", Personel_S, "DURUMU",
                             {QStringLiteral("Aktif"), QStringLiteral("Pasif")},
                             {QStringLiteral("1"), QStringLiteral("0")}, E2, Y, 180);
  Y += D;
  Satir(QStringLiteral("Adı"), L1);
  DBEditADI = DBEdit(this, TabGenel, "DBEditADI", Personel_S, "ADI", E1, Y, 200);
  Satir(QStringLiteral("Departman"), L2);
  DBComboDEPARTMAN = new TDBComboBox(this);
  DBComboDEPARTMAN->SetName(QStringLiteral("DBComboDEPARTMAN"));
  DBComboDEPARTMAN->SetParent(TabGenel);
  DBComboDEPARTMAN->SetBounds(E2, Y, 150, 22);
  // The drop-down style leaves the text editable, so a department that is not in the list can be
  // entered.
  DBComboDEPARTMAN->SetStyle(csDropDown);
  DBComboDEPARTMAN->SetDataSource(Personel_S);
  DBComboDEPARTMAN->SetDataField(QStringLiteral("DEPARTMAN"));
  // Reloading on entry picks up departments added since the card was opened.
  DBComboDEPARTMAN->OnEnter = [this](TObject *) { DepartmanlariDoldur(); };
  btnGrupKaydi = Buton(this, TabGenel, "btnGrupKaydi", QStringLiteral("..."), E2 + 154, Y, 26, 22);
  btnGrupKaydi->SetHint(QStringLiteral("Grup Kaydı"));
  btnGrupKaydi->SetShowHint(true);
  btnGrupKaydi->OnClick = [](TObject *) { Genel::FormAc(K_PersonelGrupF); };
  Y += D;
  Satir(QStringLiteral("Soyadı"), L1);
  DBEditSOYADI = DBEdit(this, TabGenel, "DBEditSOYADI", Personel_S, "SOYADI", E1, Y, 200);
  Satir(QStringLiteral("Cinsiyet"), L2);
  DBComboCINSIYET = DBComboBox(this, TabGenel, "DBComboCINSIYET", Personel_S, "CINSIYET",
                               {QStringLiteral("Bay"), QStringLiteral("Bayan")},
                               {QStringLiteral("0"), QStringLiteral("1")}, E2, Y, 180);
  Y += D;
  Satir(QStringLiteral("Baba Adı"), L1);
  DBEditBABA_ADI = DBEdit(this, TabGenel, "DBEditBABA_ADI", Personel_S, "BABA_ADI", E1, Y, 200);
  Satir(QStringLiteral("Özel Kodu"), L2);
  DBEditOZELKODU = DBEdit(this, TabGenel, "DBEditOZELKODU", Personel_S, "OZELKODU", E2, Y, 150);
  btnOzelKod = Buton(this, TabGenel, "btnOzelKod", QStringLiteral("..."), E2 + 154, Y, 26, 22);
  btnOzelKod->OnClick = [this](TObject *) {
    Genel::OzelKodSec(this, Personel_Ds, QStringLiteral("PERSONEL"), DBEditOZELKODU, QStringLiteral("OZELKODU"),
                      QString());
  };
  Y += D;
  Satir(QStringLiteral("Sicil No"), L1);
  DBEditSICIL_NO = DBEdit(this, TabGenel, "DBEditSICIL_NO", Personel_S, "SICIL_NO", E1, Y, 200);
  DBCheckARAC_KULLANMA = DBCheckBox(this, TabGenel, "DBCheckARAC_KULLANMA", Personel_S, "ARAC_KULLANMA",
                                    QStringLiteral("Araç Kullanabilir"), E2, Y, 180);
  Y += D;
  Satir(QStringLiteral("Telefon"), L1);
  DBEditTELEFONU = DBEdit(this, TabGenel, "DBEditTELEFONU", Personel_S, "TELEFONU", E1, Y, 200);
  Y += D;
  Satir(QStringLiteral("Doğum Tarihi"), L1);
  DBEditDOG_TARIHI = new TDBDateEdit(this);
  DBEditDOG_TARIHI->SetName(QStringLiteral("DBEditDOG_TARIHI"));
  DBEditDOG_TARIHI->SetParent(TabGenel);
  DBEditDOG_TARIHI->SetBounds(E1, Y, 100, 22);
  DBEditDOG_TARIHI->SetButtonWidth(0);
  DBEditDOG_TARIHI->SetEditMask(QStringLiteral("!99/99/9999;1; "));
  DBEditDOG_TARIHI->SetDataSource(Personel_S);
  DBEditDOG_TARIHI->SetDataField(QStringLiteral("DOG_TARIHI"));
  Y += D;
  Satir(QStringLiteral("Doğum Yeri"), L1);
  DBEditDOG_YERI = DBEdit(this, TabGenel, "DBEditDOG_YERI", Personel_S, "DOG_YERI", E1, Y, 200);
  Y += D;
  Satir(QStringLiteral("Adres"), L1);
  DBEditADRES1 = DBEdit(this, TabGenel, "DBEditADRES1", Personel_S, "ADRES1", E1, Y, 494);
  Y += D;
  DBEditADRES2 = DBEdit(this, TabGenel, "DBEditADRES2", Personel_S, "ADRES2", E1, Y, 494);
  Y += D;
  Satir(QStringLiteral("Dahili No"), L1);
  DBEditDAHILINO = DBEdit(this, TabGenel, "DBEditDAHILINO", Personel_S, "DAHILINO", E1, Y, 100);

  Y = 10;
  // Unlike Satir, this advances Y itself, as the page has a single column. After it returns, Y
  // already points at the next row.
  auto OzelSatir = [&](const QString &ACaption, const char *AName, const char *AField, int AWidth) {
    Etiket(this, TabOzel, ACaption, L1, Y, 90);
    TDBEdit *E = DBEdit(this, TabOzel, AName, Personel_S, AField, E1, Y, AWidth);
    Y += D;
    return E;
  };
  DBEditCEP_TEL = OzelSatir(QStringLiteral("Cep Telefonu"), "DBEditCEP_TEL", "CEP_TEL", 200);
  DBEditE_MAIL = OzelSatir(QStringLiteral("E-Mail"), "DBEditE_MAIL", "E_MAIL", 300);
  // 14. The address's button writes to it.
  btnMail = Buton(this, TabOzel, "btnMail", QStringLiteral("..."), E1 + 304, Y - D, 26, 22);
  btnMail->OnClick = [this](TObject *) {
    // The record's value is used when there is one, and the text of the box only when the card is
    // empty. Blanks alone count as no address.
    const QString Adres = Personel_Ds->Active() && !Personel_Ds->IsEmpty() ? Metin(Personel_Ds, "E_MAIL").trimmed()
                                                                          : DBEditE_MAIL->Text().trimmed();
    if (Adres.isEmpty())
      G()->MesajBilgi(G()->_(QStringLiteral("Mail adresi boş olduğu için E-mail atılamaz.")),
                      static_cast<std::uint16_t>(GenelMesajTipi), DBEditE_MAIL);
    else
      TDkGenelCmp::MailTo(Adres);
  };
  DBEditBANKA_ADI = OzelSatir(QStringLiteral("Banka Adı"), "DBEditBANKA_ADI", "BANKA_ADI", 300);
  DBEditBANKA_NO = OzelSatir(QStringLiteral("Hesap No"), "DBEditBANKA_NO", "BANKA_NO", 200);
  DBEditACIKLAMA1 = OzelSatir(QStringLiteral("Açıklama 1"), "DBEditACIKLAMA1", "ACIKLAMA1", 400);
  DBEditACIKLAMA2 = OzelSatir(QStringLiteral("Açıklama 2"), "DBEditACIKLAMA2", "ACIKLAMA2", 400);
  DBEditACIKLAMA3 = OzelSatir(QStringLiteral("Açıklama 3"), "DBEditACIKLAMA3", "ACIKLAMA3", 400);

  // The general page is walked down its left column, then its right one (the rows were
  // made side by side).
  int Sira = 0;
  // The position in this list is the tab position: DBEditADI gets 0, DBComboDURUMU 10 and
  // DBCheckARAC_KULLANMA 16. A control added to the page has to be entered here at its place.
  // DBEditBLPERKODU is left out because it takes no focus.
  for (TControl *C : std::initializer_list<TControl *>{
           DBEditADI, DBEditSOYADI, DBEditBABA_ADI, DBEditSICIL_NO, DBEditTELEFONU, DBEditDOG_TARIHI, DBEditDOG_YERI,
           DBEditADRES1, DBEditADRES2, DBEditDAHILINO, DBComboDURUMU, DBComboDEPARTMAN, btnGrupKaydi,
           DBComboCINSIYET, DBEditOZELKODU, btnOzelKod, DBCheckARAC_KULLANMA})
    C->SetTabOrder(Sira++);

  // 8. Enter moves on.
  EnterIleIlerle(this);
}

// 12. The department names: when the field is entered, when the card opens, on
// WM_BIRIMLERIYENILE and after the departments form closes. The typed text stays.
void TK_PersonelF::DepartmanlariDoldur() {
  // Without a connection the list stays as it is; the next entry into the field tries again.
  if (!G() || !D_Genel || !D_Genel->Ana_DB->Connected())
    return;
  const QString Metni = DBComboDEPARTMAN->currentText();
  // Blocks the box's signals until the method ends, covering both the refill and the restored
  // text, so that reloading the list is not announced as a change by the user.
  const QSignalBlocker B(DBComboDEPARTMAN);
  G()->ComboVeriAktar(D_Genel->Ana_DB, QStringLiteral("SELECT DEPARTMAN FROM PERSONEL_DEPARTMAN ORDER BY DEPARTMAN"),
                      {DBComboDEPARTMAN}, false, nullptr);
  // Puts back the text read before the refill, even when it is not among the department names.
  DBComboDEPARTMAN->setEditText(Metni);
}

// Works on any dataset that has ADI and SOYADI and uses nothing of the card. ADI "A" and SOYADI
// "B" give "<A B> adlı kullanıcının"; with both empty, "< > adlı kullanıcının" remains.
QString TK_PersonelF::YetkiBasligi(TDataSet *ADataSet) {
  return QStringLiteral("<") + ADataSet->FieldByName(QStringLiteral("ADI"))->AsString() + QLatin1Char(' ') +
         ADataSet->FieldByName(QStringLiteral("SOYADI"))->AsString() + QStringLiteral("> adlı kullanıcının");
}

void TK_PersonelF::AlanlariHazirla() {
  // The flag is set only at the end, so a call made without a connection changes nothing and a
  // later one can still do the work. Once it is set, a second call cannot add the same fields
  // twice.
  if (FAlanlarHazir || !D_Genel || !D_Genel->Ana_DB->Connected())
    return;
  TDkAdQuery Q(nullptr);
  Q.SetConnection(D_Genel->Ana_DB);
  // The condition is never true, so no row is read, yet the result still describes each column of
  // the table. New columns thus become fields without a change here.
  Q.SQL()->SetText(QStringLiteral("SELECT * FROM PERSONEL WHERE 1=0"));
  Q.Open();
  // release() gives up the smart pointer's ownership, because the field has to outlive this loop
  // as part of Personel_Ds.
  for (int I = 0; I < Q.FieldDefs().Count(); ++I)
    Q.FieldDefs().Items(I).CreateFieldObject().release()->SetDataSet(Personel_Ds);
  Q.Close();
  auto *F = new TStringField(ftString, this);
  F->SetFieldName(QStringLiteral("YETKI_CAPTION"));
  // A calculated field has no column in PERSONEL; its value comes from the OnCalcFields handler
  // set in Olustur.
  F->FieldKind = fkCalculated;
  F->Size = 200;
  F->SetDataSet(Personel_Ds);
  FAlanlarHazir = true;
}

// Runs after opening, scrolling, closing, inserting, posting, cancelling and deleting, so the box
// follows the record. The flag must enclose SetText, since OnChange fires during that call and
// would otherwise treat the digest as typed text.
void TK_PersonelF::ParolaGoster() {
  // 6. The stored digest stands in the box (nothing when there is no record).
  FParolaGosteriliyor = true;
  EditPAROLA->SetText(Personel_Ds->Active() && !Personel_Ds->IsEmpty() ? Metin(Personel_Ds, "USERPWD") : QString());
  FParolaGosteriliyor = false;
}

void TK_PersonelF::FormShow(TObject *) {
  // 3.
  PageControl1->SetActivePage(TabGenel);
  SetActiveControl(DBEditADI);
}

void TK_PersonelF::KullaniciBulExecute() {
  // 4. The staff search dialog; a chosen member is shown.
  SecilenBlKodu = 0;
  Genel::FormAcModal(A_PersonelAramaF, true);
  const qlonglong Kod = static_cast<qlonglong>(SecilenBlKodu);
  SecilenBlKodu = 0;
  if (Kod != 0 && G())
    G()->DataSetAcInt(Personel_Ds, {QVariant(Kod)});
}

void TK_PersonelF::YetkilendirmeExecute() {
  // 15. The rights of a saved staff member.
  const qlonglong Kod = Personel_Ds->Active() && !Personel_Ds->IsEmpty()
                            ? Personel_Ds->FieldByName(QStringLiteral("BLPERKODU"))->AsLargeInt()
                            : 0;
  // A closed or empty dataset gives 0, and so does a new record whose key is not yet assigned,
  // since the key is only set while posting. Rights need a stored key to belong to.
  if (Kod <= 0) {
    G()->MesajBilgi(G()->_(QStringLiteral("Öncelikle kayıt girişi yapınız.")),
                    static_cast<std::uint16_t>(GenelMesajTipi), DBNavigator1);
    return;
  }
  // Set before the rights form is created and before its BulExecute runs, so the code is in place
  // for both.
  SecilenBlKodu = Kod;
  Genel::FormAcModal(K_PersonelYetkiF, false);
  if (!K_PersonelYetkiF)
    return;
  // Takes over the form, which is destroyed when this method ends. The global is cleared before
  // that, so it does not point at a deleted form.
  std::unique_ptr<TK_PersonelYetkiF> F(K_PersonelYetkiF);
  // Called before ShowModal, which returns only after the form has been closed.
  F->BulExecute();
  F->ShowModal();
  K_PersonelYetkiF = nullptr;
}

void TK_PersonelF::FormCloseQuery(TObject *, bool &CanClose) {
  // 16.
  try {
    // The check may try to save, and a refusal in BeforePost ends in Abort(). That exception is
    // caught below and means the card stays open with its input.
    if (G())
      CanClose = G()->FormClose_DsKontrol(Personel_Ds);
  } catch (const EAbort &) {
    CanClose = false;
  }
}

void TK_PersonelF::FormClose(TObject *, TCloseAction &Action) { KartKapandi(this, K_PersonelF, Action); }

// ---------------------------------------------------------------------------------------
// Rules of Personel_Ds

void TK_PersonelF::Personel_DsAfterInsert(TDataSet *DataSet) {
  // 5.
  PageControl1->SetActivePage(TabGenel);
  DBEditADI->setFocus();
  // A new member starts as "Aktif" (1) and without the vehicle mark (0), so neither column is left
  // unset when the user does not touch it.
  DataSet->FieldByName(QStringLiteral("DURUMU"))->SetAsInteger(1);
  DataSet->FieldByName(QStringLiteral("ARAC_KULLANMA"))->SetAsInteger(0);
  // Empties the box for the new record. BeforePost then insists on a password, as there is no
  // digest to keep.
  ParolaGoster();
}

// The checks run in order and the first failure ends the post, so one message is shown at a time.
// Only when all have passed are the digest and the key written.
void TK_PersonelF::Personel_DsBeforePost(TDataSet *DataSet) {
  const auto Tip = static_cast<std::uint16_t>(GenelMesajTipi);
  // 9. Each refusal on its field of the first page.
  auto Ret = [&](bool ASart, const QString &AMesaj, QWidget *AKontrol) {
    if (!ASart)
      return;
    PageControl1->SetActivePage(TabGenel);
    G()->MesajBilgiExit(true, G()->_(AMesaj), Tip, AKontrol);
    Abort();
  };
  Ret(Metin(DataSet, "ADI").trimmed().isEmpty(), QStringLiteral("Personel adını giriniz."), DBEditADI);
  Ret(Metin(DataSet, "SOYADI").trimmed().isEmpty(), QStringLiteral("Personel soyadını girmelisiniz."), DBEditSOYADI);
  const QString Kullanici = Metin(DataSet, "USERNAME").trimmed();
  Ret(Kullanici.isEmpty(), QStringLiteral("Personel kullanıcı adını girmelisiniz."), DBEditUSERNAME);
  // The sign-in takes the first staff row of a user name, and the database administrator's
  // name before any: a name is one staff member's only (compared as the column's collation
  // does, without regard to case and accents) and never the administrator's.
  Ret(TDkGenelCmp::FUPEng(Kullanici) == QStringLiteral("SYSDBA"),
      QStringLiteral("SYSDBA kullanıcı adı personele verilemez."), DBEditUSERNAME);
  TField *Key = DataSet->FieldByName(QStringLiteral("BLPERKODU"));
  // A record without a key uses -1. With NULL the SQL comparison BLPERKODU <> NULL would be true
  // for no row, and the count would be 0 even for a name already taken. For a saved record the
  // condition leaves out its own row, so its unchanged name is accepted.
  const qlonglong Kendi = Key->IsNull() ? -1 : Key->AsLargeInt();
  const qlonglong Baskasi =
      D_Genel->Ana_DB
          ->ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM PERSONEL WHERE USERNAME = ? AND BLPERKODU <> ?"),
                          {Kullanici, Kendi})
          .toLongLong();
  Ret(Baskasi > 0, QStringLiteral("Bu kullanıcı adı başka bir personel kaydında kullanılıyor."), DBEditUSERNAME);
  // A saved member passes with the box untouched, because it shows the stored digest; this stops a
  // new record without a password or a box that was cleared.
  Ret(EditPAROLA->Text().isEmpty(), QStringLiteral("Personel kullanıcı parolasını girmelisiniz."), EditPAROLA);
  // 9.5. A typed password replaces the digest; the digest itself (the box untouched) does not.
  TField *Parola = DataSet->FieldByName(QStringLiteral("USERPWD"));
  // OldValue is the digest from before this edit; for a new record it is empty, so the entered
  // password is always hashed.
  const QString Eski = VarToStr(Parola->OldValue());
  // The capitals serve only the comparison; the hash is taken from the text as it stands. Typing
  // "abc" compares "ABC" with the old digest, finds a difference and stores the MD5 of "abc". If a
  // change to the shown digest is undone, the box holds it in small letters and toUpper() makes it
  // match again. This needs digests stored in capitals: one with small letters would differ and be
  // hashed anew.
  if (EditPAROLA->Text().toUpper() != Eski)
    Parola->SetAsString(TUtils::MD5(EditPAROLA->Text()));
  // 9.6.
  if (Key->IsNull())
    G()->NewKoduField(D_Genel->Ana_DB, Key, QStringLiteral("PERSONEL_GEN"));
}

void TK_PersonelF::Personel_DsAfterPost(TDataSet *DataSet) {
  // The dataset works with cached updates, so this commit directly after the post is what makes
  // the change lasting.
  G()->TrsCommitA(D_Genel->Ana_DB, {DataSet}, {});
  // Replaces the typed password in the box with the digest just stored, so the next save finds it
  // unchanged.
  ParolaGoster();
}

void TK_PersonelF::Personel_DsAfterCancel(TDataSet *DataSet) {
  // Discards the cached change. The box is refilled afterwards because the dataset does not
  // restore a password typed into it.
  G()->TrsRollbackA({DataSet});
  ParolaGoster();
}

void TK_PersonelF::Personel_DsBeforeDelete(TDataSet *) {
  // Any answer other than yes stops the deletion while the row is still there. The second button
  // is the default, so pressing Enter at once does not choose the first.
  if (G()->MesajGosterONAY(DkGenel::mtKayitSil, MB_DEFBUTTON2) != mrYes)
    Abort();
}

void TK_PersonelF::Personel_DsAfterDelete(TDataSet *DataSet) {
  G()->TrsCommitA(D_Genel->Ana_DB, {DataSet}, {});
  // The deleted row's digest must not stay in the box; with no row left it becomes empty.
  ParolaGoster();
}
