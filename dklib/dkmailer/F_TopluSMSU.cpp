/*
 * Builds a bulk SMS form in code and runs it: filter controls on the left, a recipient grid in the
 * middle, the message with a live preview on the right. Filtrele copies rows from the CARI table,
 * or from MusteriSMS_DS when that is set, into the in-memory table SMS_T. The user ticks rows
 * there, and Gonder writes the message and the ticked rows to a text file and starts a separate
 * program with the file's name. What the form needs from its host comes through the callbacks of
 * TopluSMSKabuk, and shared services come from gDkZenvaraGenel; both are tested before use because
 * either may be absent. SMS_T has to be filled before ticking or sending has any rows to work on,
 * and showing the form empties it again.
 */
#include "dklib/dkmailer/F_TopluSMSU.h"

#include "dklib/controls/DKProgressU.h"
#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/controls/filter/DkFiltreCheckBoxU.h"
#include "dklib/controls/filter/DkFiltreComboBoxU.h"
#include "dklib/controls/filter/DkFiltreDateEditU.h"
#include "dklib/controls/filter/DkFiltreEditU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/general/DkMessagesU.h"

#include "platform/db/DataSource.h"
#include "platform/db/Fields.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/ProgramEnd.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/BalloonHint.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QThread>

// The destructor sets this back to nullptr when it points to the form being destroyed, so a closed
// form leaves no dangling pointer here.
TF_TopluSMSF *F_TopluSMSF = nullptr;

// One set of host callbacks for the whole program, made on the first call and returned by
// reference so that a host can fill it in. A callback may stay empty: each use in this form tests
// it first, and the feature behind it then does nothing.
TDkTopluSMSKabuk &TopluSMSKabuk() {
  static TDkTopluSMSKabuk K;
  return K;
}

namespace {

// Left edge of the labels, left edge of the boxes, and the row step of the filter page. Labels are
// 82 wide, so they end at 90, just before the boxes at 92.
constexpr int SmsEtiket = 8, SmsKutu = 92, SmsSatir = 25;
// Stands in DUZGUN_CEPTEL for a number that cannot be used. The grid compares with the whole
// string to choose its colour, while Gonder skips any number that contains a question mark, so a
// changed marker must still contain one.
const QString SmsHatali = QStringLiteral("????????????");

// Makes an action owned by AList and wraps ARun so that the handlers need not take a sender. An
// empty AKey leaves the action without a shortcut.
TAction *SmsAksiyon(TActionList *AList, const char *AName, const QString &ACaption, const QString &AKey,
                    std::function<void()> ARun) {
  auto *A = new TAction(AList);
  A->SetName(QString::fromLatin1(AName));
  A->SetCaption(ACaption);
  if (!AKey.isEmpty())
    A->SetShortCut(TextToShortCut(AKey));
  A->SetActionList(AList);
  A->OnExecute = [ARun](TObject *) { ARun(); };
  return A;
}

} // namespace

TF_TopluSMSF::TF_TopluSMSF(TComponent *AOwner) : TDkFormBaseF(AOwner) { Olustur(); }

TF_TopluSMSF::~TF_TopluSMSF() {
  if (F_TopluSMSF == this)
    F_TopluSMSF = nullptr;
}

// Creates every control, data set and handler of the form. The local lambdas that capture by
// reference are used only while this method runs; handlers that stay behind on controls capture
// this or copies, since the locals are gone by the time they fire.
void TF_TopluSMSF::Olustur() {
  SetName(QStringLiteral("F_TopluSMSF"));
  SetCaption(QStringLiteral("Toplu SMS Gönder"));
  SetClientWidth(1000);
  SetClientHeight(600);
  DKFormHeader1 = new TDKFormHeader(this);
  DKFormHeader1->SetName(QStringLiteral("DKFormHeader1"));
  DKFormHeader1->SetParent(this);
  DKFormHeader1->SetAlign(alTop);
  DKFormHeader1->SetHeight(30);
  DKFormHeader1->SetTitle(QStringLiteral("Toplu SMS Gönder"));

  // The recipients.
  SMS_T = new TDkMemoryData(this);
  SMS_T->SetName(QStringLiteral("SMS_T"));
  // The layout is the same for both sources of recipients. Size 0 goes with the types that have no
  // text length. The definitions must all be added before CreateDataSet, which builds the fields
  // from them.
  const QList<std::tuple<const char *, TFieldType, int>> Alanlar = {
      {"BLKODU", ftFloat, 0},        {"CARIKODU", ftWideString, 30},  {"KAYIT_TARIHI", ftDate, 0},
      {"ADI", ftWideString, 30},     {"SOYADI", ftWideString, 30},    {"UNVANI", ftWideString, 150},
      {"CEPTEL1", ftWideString, 20}, {"CEPTEL2", ftWideString, 20},   {"IL", ftWideString, 20},
      {"ILCE", ftWideString, 20},    {"OZEL_KOD1", ftWideString, 30}, {"OZEL_KOD2", ftWideString, 30},
      {"OZEL_KOD3", ftWideString, 30}, {"N_DOGTAR", ftDate, 0},       {"DUZGUN_CEPTEL", ftWideString, 20},
      {"SMS_GONDER", ftBoolean, 0},  {"GRUBU", ftWideString, 40},     {"ALTGRUBU", ftWideString, 40},
      {"VERGI_DR", ftWideString, 30}, {"VERGI_NO", ftWideString, 20}, {"TEL1", ftWideString, 20},
      {"TEL2", ftWideString, 20},    {"EVTEL", ftWideString, 20},     {"FAX", ftWideString, 20},
      {"EMAIL", ftWideString, 50},   {"NOT1", ftWideString, 100},     {"KEFIL_ADISOYADI", ftWideString, 80},
      {"KEFIL_TEL1", ftWideString, 15}, {"KEFIL_TEL2", ftWideString, 15}, {"RISK_NOTU", ftWideString, 100},
      {"N_TCNO", ftWideString, 12},  {"N_BABAADI", ftWideString, 40}, {"CINSIYET", ftSmallint, 0},
      {"SSK_NO", ftWideString, 15},  {"BORSA_SICIL_NO", ftWideString, 20}, {"BELGE_NO", ftWideString, 20},
      {"N_DOGUMYERI", ftWideString, 40}, {"N_MEDENIHAL", ftSmallint, 0}, {"N_KANGRUBU", ftWideString, 10}};
  for (const auto &[Ad, Tip, Boy] : Alanlar)
    SMS_T->FieldDefs().Add(QString::fromLatin1(Ad), Tip, Boy);
  SMS_T->CreateDataSet();
  // The text before the semicolon is shown for true and the text after it for false, so a ticked
  // row shows X and an unticked one stays blank.
  if (auto *B = dynamic_cast<TBooleanField *>(SMS_T->FieldByName(QStringLiteral("SMS_GONDER"))))
    B->DisplayValues = QStringLiteral("X;");
  // The sample message is filled in from the current row, so moving to another row has to rebuild
  // it. This is wired before the memos exist, which is why SayaclariGuncelle checks for them.
  SMS_T->AfterScroll = [this](TDataSet *) { SayaclariGuncelle(); };
  SMS_S = new TDataSource(this);
  SMS_S->SetName(QStringLiteral("SMS_S"));
  SMS_S->SetDataSet(SMS_T);
  Cari_Q = new TDkAdQuery(this);
  Cari_Q->SetName(QStringLiteral("Cari_Q"));

  // The actions.
  ActionList1 = new TActionList(this);
  ActionList1->SetName(QStringLiteral("ActionList1"));
  SMSSablonlari = SmsAksiyon(ActionList1, "SMSSablonlari", QStringLiteral("Şablonlar"), QStringLiteral("F8"), [] {
    if (TopluSMSKabuk().SablonFormuAc)
      TopluSMSKabuk().SablonFormuAc();
  });
  SMSSablonlari->SetHint(QStringLiteral("SMS Şablonları"));
  HepsiniIsaretle = SmsAksiyon(ActionList1, "HepsiniIsaretle", QStringLiteral("Hepsini İşaretle"), QString(),
                               [this] { Isaretle(true); });
  HepsiniKaldir = SmsAksiyon(ActionList1, "HepsiniKaldir", QStringLiteral("Hepsini Kaldır"), QString(),
                             [this] { Isaretle(false); });
  Kisayollar = SmsAksiyon(ActionList1, "Kisayollar", QStringLiteral("Kısayollar"), QString(), [this] {
    if (TopluSMSKabuk().Kisayollar)
      TopluSMSKabuk().Kisayollar(ActionList1);
  });
  Kapat = SmsAksiyon(ActionList1, "Kapat", QStringLiteral("Kapat"), QStringLiteral("Esc"), [this] { Close(); });
  FiltreleA = SmsAksiyon(ActionList1, "FiltreleA", QStringLiteral("Filtrele"), QStringLiteral("F2"), [this] { Filtrele(); });
  TemizleA = SmsAksiyon(ActionList1, "TemizleA", QStringLiteral("Temizle"), QStringLiteral("F3"),
                        [this] { TDkGenelCmp::FFormTemizle(this, QString()); });
  // Has no caption and no button, so it is reached by F7. The focused control is read when the key
  // is pressed and tells the host which filter to customise; the cast gives nullptr when nothing
  // suitable has the focus.
  FiltreCustomize = SmsAksiyon(ActionList1, "FiltreCustomize", QString(), QStringLiteral("F7"), [this] {
    if (TopluSMSKabuk().FiltreOzellestir)
      TopluSMSKabuk().FiltreOzellestir(dynamic_cast<TComponent *>(focusWidget()));
  });
  FiltreCustomize->SetHint(QStringLiteral("Filtreleme Özelleştir"));

  auto *Ust = new TPanel(this);
  Ust->SetName(QStringLiteral("PanelUst"));
  Ust->SetParent(this);
  Ust->SetAlign(alTop);
  Ust->SetHeight(32);
  Ust->SetBevelOuter(bvNone);
  // Buttons are 120 wide and step by 124, leaving a gap of 4: they start at 4, 128, 252, 376 and
  // 500.
  int X = 4;
  for (TAction *A : {SMSSablonlari, HepsiniIsaretle, HepsiniKaldir, Kisayollar, Kapat}) {
    auto *B = new TButton(this);
    B->SetName(QStringLiteral("Btn") + A->Name());
    B->SetParent(Ust);
    B->SetAction(A);
    B->SetBounds(X, 3, 120, 26);
    X += 124;
  }

  // The filter panel.
  PanelFILTRELE = new TPanel(this);
  PanelFILTRELE->SetName(QStringLiteral("PanelFILTRELE"));
  PanelFILTRELE->SetParent(this);
  PanelFILTRELE->SetAlign(alLeft);
  PanelFILTRELE->SetWidth(330);
  PanelFILTRELE->SetBevelOuter(bvNone);
  auto *FiltreAlt = new TPanel(this);
  FiltreAlt->SetParent(PanelFILTRELE);
  FiltreAlt->SetAlign(alBottom);
  FiltreAlt->SetHeight(32);
  FiltreAlt->SetBevelOuter(bvNone);
  BtnFiltrele = new TButton(this);
  BtnFiltrele->SetName(QStringLiteral("BtnFiltrele"));
  BtnFiltrele->SetParent(FiltreAlt);
  BtnFiltrele->SetAction(FiltreleA);
  BtnFiltrele->SetBounds(4, 3, 150, 26);
  BtnTemizle = new TButton(this);
  BtnTemizle->SetName(QStringLiteral("BtnTemizle"));
  BtnTemizle->SetParent(FiltreAlt);
  BtnTemizle->SetAction(TemizleA);
  BtnTemizle->SetBounds(160, 3, 150, 26);
  PageControl1 = new TPageControl(this);
  PageControl1->SetName(QStringLiteral("PageControl1"));
  PageControl1->SetParent(PanelFILTRELE);
  PageControl1->SetAlign(alClient);
  auto Sayfa = [this](const char *AName, const QString &ACaption) {
    auto *S = new TTabSheet(this);
    S->SetName(QString::fromLatin1(AName));
    S->SetCaption(ACaption);
    S->SetPageControl(PageControl1);
    return S;
  };
  TabFILTRE = Sayfa("TabFILTRE", QStringLiteral("Filtreleme"));
  TabFILTRE2 = Sayfa("TabFILTRE2", QStringLiteral("Filtreleme 2"));
  // Enter in the sort page's controls runs the listing. Setting Key to 0 marks the key as used, so
  // the control does not handle it as well.
  auto Tus = [this](TObject *, QChar &Key) {
    if (Key == QChar(13)) {
      Key = QChar(0);
      Filtrele();
    }
  };
  if (gDkZenvaraGenel)
    TabSIRA = gDkZenvaraGenel->CreateFilterSortPage(PageControl1, -1, Tus);
  // Y is the running top of the next row and P the page that new controls go to. Kutu, Aralik,
  // Satir and Secim share both by reference, so the order of the calls below is the order of the
  // rows on the page: 8, 33, 58 and so on.
  int Y = 8;
  QWidget *P = TabFILTRE;
  auto Etiket = [this, &P](const QString &ACap, int AX, int AY, int AW) {
    auto *L = new TLabel(this);
    L->SetParent(P);
    L->SetCaption(ACap);
    L->SetBounds(AX, AY + 3, AW, 16);
    return L;
  };
  auto Kutu = [&](const char *AName, const char *AField, DkFiltre::TFilterType AType, int AX, int AW) {
    auto *E = new TDkFiltreEdit(this);
    E->SetName(QString::fromLatin1(AName));
    E->SetParent(P);
    E->SetBounds(AX, Y, AW, 22);
    E->SetF_FieldName(QString::fromLatin1(AField));
    E->SetF_FilterType(AType);
    return E;
  };
  // One row with a lower and an upper bound on the same field, both inclusive. The boxes cover 92
  // to 192 and 216 to 316, so the right edge matches the single boxes of 224 that start at 92.
  auto Aralik = [&](const QString &ACap, const char *A1, const char *A2, const char *AField, TDkFiltreEdit *&E1,
                    TDkFiltreEdit *&E2) {
    Etiket(ACap, SmsEtiket, Y, 82);
    E1 = Kutu(A1, AField, DkFiltre::ftBuyukEsit, SmsKutu, 100);
    Etiket(QStringLiteral("ile"), 196, Y, 18);
    E2 = Kutu(A2, AField, DkFiltre::ftKucukEsit, 216, 100);
    Y += SmsSatir;
  };
  auto Satir = [&](const QString &ACap, const char *AName, const char *AField, DkFiltre::TFilterType AType) {
    Etiket(ACap, SmsEtiket, Y, 82);
    TDkFiltreEdit *E = Kutu(AName, AField, AType, SmsKutu, 224);
    Y += SmsSatir;
    return E;
  };
  Aralik(QStringLiteral("Bilg.Kodu"), "EditBLKODU1", "EditBLKODU2", "BLKODU", EditBLKODU1, EditBLKODU2);
  // BLKODU is a number, so its two boxes are switched to integer input; the other range, CARIKODU,
  // stays text.
  EditBLKODU1->SetF_FieldType(DkEdit::ftInteger);
  EditBLKODU2->SetF_FieldType(DkEdit::ftInteger);
  Aralik(QStringLiteral("Cari Kodu"), "EditCARIKODU1", "EditCARIKODU2", "CARIKODU", EditCARIKODU1, EditCARIKODU2);
  EditUNVANI = Satir(QStringLiteral("Ünvanı"), "EditUNVANI", "UNVANI", DkFiltre::ftLike2);
  EditADI = Satir(QStringLiteral("Adı"), "EditADI", "ADI", DkFiltre::ftLike2);
  EditSOYADI = Satir(QStringLiteral("Soyadı"), "EditSOYADI", "SOYADI", DkFiltre::ftLike2);
  EditVERGI_DR = Satir(QStringLiteral("Vergi Dairesi"), "EditVERGI_DR", "VERGI_DR", DkFiltre::ftLike2);
  EditKEFIL = Satir(QStringLiteral("Kefil"), "EditKEFIL", "KEFIL_ADISOYADI", DkFiltre::ftLike2);
  EditVERGI_NO = Satir(QStringLiteral("Vergi Nosu"), "EditVERGI_NO", "VERGI_NO", DkFiltre::ftEsit);
  EditN_TCNO = Satir(QStringLiteral("TC Kimlik No"), "EditN_TCNO", "N_TCNO", DkFiltre::ftEsit);
  auto Secim = [&](const QString &ACap, const char *AName, const char *AField) {
    Etiket(ACap, SmsEtiket, Y, 82);
    auto *C = new TDkFiltreComboBox(this);
    C->SetName(QString::fromLatin1(AName));
    C->SetParent(P);
    C->SetBounds(SmsKutu, Y, 224, 22);
    C->SetF_FieldName(QString::fromLatin1(AField));
    C->SetF_FilterType(DkFiltre::ftEsit);
    Y += SmsSatir;
    return C;
  };
  ComboGRUBU = Secim(QStringLiteral("Grubu"), "ComboGRUBU", "GRUBU");
  ComboALTGRUBU = Secim(QStringLiteral("Alt Grubu"), "ComboALTGRUBU", "ALTGRUBU");
  ComboIL = Secim(QStringLiteral("İli"), "ComboIL", "IL");
  ComboILCE = Secim(QStringLiteral("İlçesi"), "ComboILCE", "ILCE");
  // The groups are read again each time the box is entered, so groups added while the form is open
  // appear. Without a connection callback the list is left as it is.
  ComboGRUBU->OnEnter = [this](TObject *) {
    if (gDkZenvaraGenel && TopluSMSKabuk().Baglanti)
      gDkZenvaraGenel->ComboVeriAktar(TopluSMSKabuk().Baglanti(),
                                      QStringLiteral("SELECT GRUP_ADI FROM GENEL_GRUP WHERE ENTEGRASYON = 'CARI' "
                                                     "ORDER BY GRUP_ADI"),
                                      {ComboGRUBU}, true, nullptr);
  };
  // The sub-groups of the chosen group (both values bound).
  ComboALTGRUBU->OnEnter = [this](TObject *) {
    // Cleared before the checks, so that with no group chosen the list is empty instead of still
    // offering the sub-groups of an earlier choice.
    ComboALTGRUBU->Items().Clear();
    if (ComboGRUBU->Text().isEmpty() || !TopluSMSKabuk().Baglanti)
      return;
    TDkAdQuery Q;
    Q.SetConnection(TopluSMSKabuk().Baglanti());
    Q.SQL()->SetText(QStringLiteral("SELECT ALT_GRUP_ADI FROM GENEL_ALTGRUP WHERE ENTEGRASYON = :E AND GRUP_ADI = :G "
                                    "ORDER BY ALT_GRUP_ADI"));
    Q.ParamByName(QStringLiteral("E"))->SetAsString(QStringLiteral("CARI"));
    Q.ParamByName(QStringLiteral("G"))->SetAsString(ComboGRUBU->Text());
    Q.Open();
    // The blank first entry lets the user go back to no sub-group.
    ComboALTGRUBU->Items().Add(QString());
    for (; !Q.Eof(); Q.Next())
      ComboALTGRUBU->Items().Add(Q.Fields()[0]->AsString());
  };
  // Filled on entry because the districts depend on the province chosen in ComboIL at that moment.
  ComboILCE->OnEnter = [this](TObject *) {
    if (TopluSMSKabuk().IlceComboDoldur)
      TopluSMSKabuk().IlceComboDoldur(ComboIL, ComboILCE);
  };
  // Holds the addresses of the three members so that the loop can fill them. With I = 1 it makes
  // EditOZELKOD2, filters on OZEL_KOD2 and stores the control in the second member.
  TDkFiltreBtnEdit **Kodlar[] = {&EditOZELKOD1, &EditOZELKOD2, &EditOZELKOD3};
  for (int I = 0; I < 3; ++I) {
    Etiket(QStringLiteral("Özel Kod-%1").arg(I + 1), SmsEtiket, Y, 82);
    auto *E = new TDkFiltreBtnEdit(this);
    E->SetName(QStringLiteral("EditOZELKOD%1").arg(I + 1));
    E->SetParent(P);
    E->SetBounds(SmsKutu, Y, 224, 22);
    const QString Alan = QStringLiteral("OZEL_KOD%1").arg(I + 1);
    E->SetF_FieldName(Alan);
    E->SetF_FilterType(DkFiltre::ftLike2);
    // E and Alan are captured by value, since the handler runs long after this turn of the loop
    // has ended and each button must keep its own box and field.
    E->OnButtonClick = [this, E, Alan](TObject *) {
      if (TopluSMSKabuk().OzelKodSec)
        TopluSMSKabuk().OzelKodSec(this, QStringLiteral("CARI"), E, Alan);
    };
    *Kodlar[I] = E;
    Y += SmsSatir;
  }
  // "Filtreleme 2".
  P = TabFILTRE2;
  // A check box that carries a ready-made SQL condition in place of a field and a comparison. The
  // text goes into the query on CARI, so it must be a complete condition that can stand next to
  // others.
  auto Sart = [this](const char *AName, const QString &ACap, const QString &ASql, int AY) {
    auto *C = new TDkFiltreCheckBox(this);
    C->SetName(QString::fromLatin1(AName));
    C->SetParent(TabFILTRE2);
    C->SetCaption(ACap);
    C->SetBounds(SmsEtiket, AY, 300, 20);
    C->SetF_CheckedSQL(ASql);
    return C;
  };
  CheckCEPTEL = Sart("CheckCEPTEL", QStringLiteral("Sadece Cep Telefonu Olanlar"), QStringLiteral("CEPTEL1 IS NOT NULL"), 8);
  // Day and month are compared and the year is left out: a birth date of 14 May 1980 matches on 14
  // May of any year. The database supplies today's date, not this computer. Rows without a birth
  // date do not match, and one of 29 February matches in leap years only.
  CheckDOGUM = Sart("CheckDOGUM", QStringLiteral("Doğum Tarihi Bugün Olanlar"),
                    QStringLiteral("EXTRACT(DAY FROM N_DOGTAR) = EXTRACT(DAY FROM CAST('NOW' AS DATE)) AND "
                                   "EXTRACT(MONTH FROM N_DOGTAR) = EXTRACT(MONTH FROM CAST('NOW' AS DATE))"),
                    32);
  auto *GroupKAYIT = new TGroupBox(this);
  GroupKAYIT->SetName(QStringLiteral("GroupKAYIT"));
  GroupKAYIT->SetParent(TabFILTRE2);
  GroupKAYIT->SetCaption(QStringLiteral("Kayıt Tarihi"));
  GroupKAYIT->SetBounds(SmsEtiket, 60, 300, 74);
  // Both date boxes filter KAYIT_TARIHI, one as the first day and the other as the last day, and
  // both days are included.
  auto Tarih = [this, GroupKAYIT](const char *AName, DkFiltre::TDateFilterType AType, int AY, const QString &ACap) {
    auto *L = new TLabel(this);
    L->SetParent(GroupKAYIT);
    L->SetCaption(ACap);
    L->SetBounds(10, AY + 3, 70, 16);
    auto *D = new TDkFiltreDateEdit(this);
    D->SetName(QString::fromLatin1(AName));
    D->SetParent(GroupKAYIT);
    D->SetBounds(88, AY, 120, 22);
    D->SetF_FieldName(QStringLiteral("KAYIT_TARIHI"));
    D->SetF_FilterType(AType);
    return D;
  };
  DateKAYIT1 = Tarih("DateKAYIT1", DkFiltre::dftBuyukEsit, 20, QStringLiteral("Tarihinden"));
  DateKAYIT2 = Tarih("DateKAYIT2", DkFiltre::dftKucukEsit, 46, QStringLiteral("Tarihine"));

  // The message side.
  auto *Sag = new TPanel(this);
  Sag->SetName(QStringLiteral("PanelMesaj"));
  Sag->SetParent(this);
  Sag->SetAlign(alRight);
  Sag->SetWidth(250);
  Sag->SetBevelOuter(bvNone);
  auto SagEtiket = [this, Sag](const QString &ACap, int AY) {
    auto *L = new TLabel(this);
    L->SetParent(Sag);
    L->SetCaption(ACap);
    L->SetBounds(6, AY, 200, 16);
    return L;
  };
  SagEtiket(QStringLiteral("Mesaj Metni"), 4);
  MemoMesaj = new TMemo(this);
  MemoMesaj->SetName(QStringLiteral("MemoMesaj"));
  MemoMesaj->SetParent(Sag);
  MemoMesaj->SetBounds(6, 22, 238, 150);
  // Limits the text as typed, with its placeholders still in it. The filled-in text can be longer:
  // 20 characters that include #1 become 168 with a UNVANI of 150, which is why OzelMesajOlustur
  // cuts its result separately.
  MemoMesaj->SetMaxLength(160);
  MemoMesaj->OnChange = [this](TObject *) { SayaclariGuncelle(); };
  LabelSayac = SagEtiket(QStringLiteral("0/160"), 174);
  LabelSayac->setObjectName(QStringLiteral("LabelSayac"));
  SagEtiket(QStringLiteral("Örnek Mesaj"), 196);
  MemoOrnek = new TMemo(this);
  MemoOrnek->SetName(QStringLiteral("MemoOrnek"));
  MemoOrnek->SetParent(Sag);
  MemoOrnek->SetBounds(6, 214, 238, 150);
  MemoOrnek->SetReadOnly(true);
  LabelOrnekSayac = SagEtiket(QStringLiteral("0/160"), 366);
  LabelOrnekSayac->setObjectName(QStringLiteral("LabelOrnekSayac"));
  BtnGonder = new TButton(this);
  BtnGonder->SetName(QStringLiteral("BtnGonder"));
  BtnGonder->SetParent(Sag);
  BtnGonder->SetCaption(QStringLiteral("Gönder"));
  BtnGonder->SetBounds(6, 392, 238, 30);
  BtnGonder->OnClick = [this](TObject *) { Gonder(); };

  // The status bar and the grid.
  StatusBar1 = new TStatusBar(this);
  StatusBar1->SetName(QStringLiteral("StatusBar1"));
  StatusBar1->SetParent(this);
  StatusBar1->SetAlign(alBottom);
  StatusBar1->AddPanel()->SetText(QStringLiteral(" Listelenen Kayıt Sayısı"));
  StatusBar1->Panels(0)->SetWidth(150);
  StatusBar1->AddPanel()->SetWidth(80);
  // Counts on request, since Filtrele may leave the count blank. It is put into the status bar as
  // a child widget at 236, just past the two panels, which take 150 + 80 = 230.
  BtnKAYIT_SAYI = new TButton(this);
  BtnKAYIT_SAYI->SetName(QStringLiteral("BtnKAYIT_SAYI"));
  BtnKAYIT_SAYI->SetCaption(QStringLiteral("?"));
  BtnKAYIT_SAYI->setParent(StatusBar1);
  BtnKAYIT_SAYI->SetBounds(236, 1, 20, 18);
  BtnKAYIT_SAYI->OnClick = [this](TObject *) {
    if (!gDkZenvaraGenel)
      return;
    // A given data set is counted directly. For CARI the count is asked for through the query,
    // which must already be open, so before the first listing the button changes nothing.
    if (MusteriSMS_DS) {
      StatusBar1->Panels(1)->SetText(QString::number(MusteriSMS_DS->RecordCount()));
      return;
    }
    if (Cari_Q->Active())
      StatusBar1->Panels(1)->SetText(
          QString::number(gDkZenvaraGenel->KayitSayisiAl1(Cari_Q, QStringLiteral("CARI"), QStringLiteral("BLKODU"))));
  };
  DKRXDBGrid1 = new TDBGrid(this);
  DKRXDBGrid1->SetName(QStringLiteral("DKRXDBGrid1"));
  DKRXDBGrid1->SetParent(this);
  DKRXDBGrid1->SetAlign(alClient);
  DKRXDBGrid1->SetReadOnly(true);
  // Cells are not edited in place; ticking goes through the double click below, Isaretle and
  // SatirIsaretiDegistir.
  DKRXDBGrid1->SetOptions(DKRXDBGrid1->Options() & ~dgEditing);
  DKRXDBGrid1->SetDataSource(SMS_S);
  DKRXDBGrid1->Columns().BeginUpdate();
  DKRXDBGrid1->Columns().Clear();
  // The marks #1, #2 and #3 in the titles show the user which placeholder stands for which column.
  // They must agree with the replacements in OzelMesajOlustur. SMS_GONDER has to stay first,
  // because the double click handler knows it by index 0.
  const QList<std::tuple<const char *, QString, int>> Kolonlar = {
      {"SMS_GONDER", QStringLiteral("X"), 24},
      {"UNVANI", QStringLiteral("Ticari Ünvanı (#1)"), 130},
      {"ADI", QStringLiteral("Adı (#2)"), 80},
      {"SOYADI", QStringLiteral("Soyadı (#3)"), 80},
      {"CEPTEL1", QStringLiteral("GSM No"), 90},
      {"DUZGUN_CEPTEL", QStringLiteral("Düzeltilmiş GSM No"), 110},
      {"IL", QStringLiteral("Şehir (İş)"), 70},
      {"GRUBU", QStringLiteral("Grup Adı"), 70},
      {"KAYIT_TARIHI", QStringLiteral("Kayıt Tarihi"), 70},
      {"N_DOGTAR", QStringLiteral("Doğum Tarihi"), 70},
      {"OZEL_KOD1", QStringLiteral("Özel Kodu 1"), 60},
      {"OZEL_KOD2", QStringLiteral("Özel Kodu 2"), 60},
      {"OZEL_KOD3", QStringLiteral("Özel Kodu 3"), 60}};
  for (const auto &[Alan, Baslik, Genislik] : Kolonlar) {
    TColumn *C = DKRXDBGrid1->Columns().Add();
    C->SetFieldName(QString::fromLatin1(Alan));
    C->Title().SetCaption(Baslik);
    C->SetWidth(Genislik);
  }
  DKRXDBGrid1->Columns().EndUpdate();
  DKRXDBGrid1->OnDblClick = [this](TObject *) {
    if (DKRXDBGrid1->SelectedIndex() == 0)
      SatirIsaretiDegistir();
  };
  // Unusable numbers light red, the others light green.
  DKRXDBGrid1->OnGetCellParams = [this](TObject *, TField *, TFont &, TColor &Background, bool Highlight) {
    if (Highlight || SMS_T->IsEmpty())
      return;
    Background = SMS_T->FieldByName(QStringLiteral("DUZGUN_CEPTEL"))->AsString() == SmsHatali ? TColor(13290239)
                                                                                             : TColor(14155694);
  };

  // Enter in a filter control lists.
  SetKeyPreview(true);
  // The form sees the key before the focused control does. Buttons are left out so that Enter on a
  // focused button is not turned into a listing; Enter in the message memo lies outside the filter
  // panel and still makes a new line.
  OnKeyPress = [this](TObject *, QChar &Key) {
    QWidget *Odak = focusWidget();
    if (Key == QChar(13) && Odak && PanelFILTRELE->isAncestorOf(Odak) && !qobject_cast<QAbstractButton *>(Odak)) {
      Key = QChar(0);
      Filtrele();
    }
  };
  OnShow = [this](TObject *) { Gosterildi(); };
  // The filter settings are saved while the controls still exist; caFree then lets the form be
  // destroyed after closing. The balloon hint belongs to the shared object and would otherwise
  // stay on screen after the form has gone.
  OnClose = [this](TObject *, TCloseAction &Action) {
    if (gDkZenvaraGenel)
      gDkZenvaraGenel->FFormAyarKaydet(this, QString());
    Action = caFree;
    if (auto *B = gDkZenvaraGenel ? dynamic_cast<TBalloonHint *>(gDkZenvaraGenel->BalloonHint) : nullptr)
      B->HideHint();
  };
}

// Loads the stored filter settings when WM_DEFAULTAYARYUKLE arrives, and does not pass that
// message on to the base class. Every other message goes there unchanged.
void TF_TopluSMSF::WndProc(TMessage &Message) {
  if (Message.Msg == WM_DEFAULTAYARYUKLE) {
    // Cleared first, so that the settings loaded below are laid over empty controls and not over
    // earlier input.
    TDkGenelCmp::FFormTemizle(this, QString());
    if (gDkZenvaraGenel) {
      // Cari_Q is handed to the loading call, so it gets its connection before that; one it
      // already has is kept.
      if (TopluSMSKabuk().Baglanti && !Cari_Q->Connection())
        Cari_Q->SetConnection(TopluSMSKabuk().Baglanti());
      gDkZenvaraGenel->FFormAyarYukle(
          this, {QStringLiteral("CARI")}, {QString()}, Cari_Q,
          [this](TObject *, QChar &Key) {
            if (Key == QChar(13)) {
              Key = QChar(0);
              Filtrele();
            }
          },
          QString());
    }
    return;
  }
  TDkFormBaseF::WndProc(Message);
}

// Runs each time the form is shown and starts it with an empty recipient list. The provinces are
// loaded once, while their list is empty; the districts come after them because they are filled
// from ComboIL.
void TF_TopluSMSF::Gosterildi() {
  if (gDkZenvaraGenel)
    gDkZenvaraGenel->FormBoyutlandirA(this);
  if (TopluSMSKabuk().IlListesiDoldur && ComboIL->Items().Count() == 0)
    TopluSMSKabuk().IlListesiDoldur(ComboIL);
  if (TopluSMSKabuk().IlceComboDoldur)
    TopluSMSKabuk().IlceComboDoldur(ComboIL, ComboILCE);
  // The page comes to the front first, so that the box on it is visible when it is given the
  // focus.
  PageControl1->SetActivePage(TabFILTRE);
  EditCARIKODU1->setFocus();
  SMS_T->EmptyDataSet();
  SayaclariGuncelle();
}

// Rebuilds SMS_T from the chosen source, checks each phone number on the way and leaves every row
// unticked, so earlier ticks are lost with each new listing.
void TF_TopluSMSF::Filtrele() {
  TDkZenvaraGenelCmp *G = gDkZenvaraGenel;
  if (G)
    G->FFormFiltreBasla(this, ActionList1, QString());
  // Its destructor closes what FFormFiltreBasla opened, on every way out of the method, including
  // an exception from the query.
  struct TBitir {
    TF_TopluSMSF *F;
    ~TBitir() {
      if (gDkZenvaraGenel)
        gDkZenvaraGenel->FFormFiltreBitir(F, F->ActionList1);
    }
  } Bitir{this};
  TDataSet *Kaynak = nullptr;
  if (MusteriSMS_DS) {
    // 1. Guest mode.
    PanelFILTRELE->hide();
    Kaynak = MusteriSMS_DS;
  } else {
    // 2. Account mode.
    PanelFILTRELE->show();
    if (!Cari_Q->Connection() && TopluSMSKabuk().Baglanti)
      Cari_Q->SetConnection(TopluSMSKabuk().Baglanti());
    Cari_Q->Close();
    Cari_Q->SQL()->Clear();
    Cari_Q->SQL()->Add(QStringLiteral("SELECT * FROM CARI"));
    // A condition that is always true, so that filter conditions can be joined to it with AND and
    // the statement is also valid when no filter is set; it then lists the whole table. The
    // conditions go in before the sorting, as SQL needs WHERE ahead of ORDER BY.
    Cari_Q->SQL()->Add(QStringLiteral("WHERE 1=1"));
    TDkGenelCmp::FFormSQLKodAktar(Cari_Q, this, QString());
    TDkGenelCmp::FFormSiralamaSQLAktar(this, Cari_Q, QString());
    Cari_Q->Open();
    Kaynak = Cari_Q;
  }
  // 3. The copy.
  SMS_T->DisableControls();
  SMS_T->EmptyDataSet();
  // Blocks input during the copy. The two actions are disabled as well, so that Esc cannot close
  // the form and F2 cannot start a second listing while the rows are being moved.
  setEnabled(false);
  Kapat->SetEnabled(false);
  FiltreleA->SetEnabled(false);
  auto *Ilerleme = new TDKProgress(this);
  // The expected total is whatever count the status bar still shows from before; a blank panel
  // converts to 0.
  Ilerleme->SetMax(StatusBar1->Panels(1)->Text().toInt());
  TDkGenelCmp::SBarProgressOlst(Ilerleme, StatusBar1, 300, QStringLiteral("SMS Listesine Aktarılıyor"));
  Kaynak->DisableControls();
  const QString Hatali = SmsHatali;
  for (Kaynak->First(); !Kaynak->Eof(); Kaynak->Next()) {
    SMS_T->Append();
    if (MusteriSMS_DS) {
      // Target field on the left, source field on the right. Most names agree, but UNVANI is taken
      // from TICARI_UNVAN, IL from N_IL and ILCE from N_ILCE. A source field that does not exist
      // is skipped and its target stays empty.
      const QList<std::pair<const char *, const char *>> Eslesme = {
          {"BLKODU", "BLKODU"},       {"CARIKODU", "CARIKODU"},   {"KAYIT_TARIHI", "KAYIT_TARIHI"},
          {"ADI", "ADI"},             {"SOYADI", "SOYADI"},       {"UNVANI", "TICARI_UNVAN"},
          {"CEPTEL1", "CEPTEL1"},     {"CEPTEL2", "CEPTEL2"},     {"IL", "N_IL"},
          {"ILCE", "N_ILCE"},         {"OZEL_KOD1", "OZEL_KOD1"}, {"OZEL_KOD2", "OZEL_KOD2"},
          {"OZEL_KOD3", "OZEL_KOD3"}, {"N_DOGTAR", "N_DOGTAR"}};
      for (const auto &[Hedef, Kaynakta] : Eslesme)
        if (TField *F = Kaynak->FindField(QString::fromLatin1(Kaynakta)))
          SMS_T->FieldByName(QString::fromLatin1(Hedef))->SetValue(F->Value());
    } else {
      TDkGenelCmp::AssignDsRecord(Kaynak, SMS_T, {});
    }
    // The number is taken from CEPTEL1 and the checked form is stored beside it, so the grid can
    // show both. Without the shared object no number can be checked, and each row gets the marker
    // for unusable ones.
    const QString Tel = SMS_T->FieldByName(QStringLiteral("CEPTEL1"))->AsString();
    SMS_T->FieldByName(QStringLiteral("DUZGUN_CEPTEL"))
        ->SetAsString(gDkZenvaraGenel ? gDkZenvaraGenel->CepTelKontrol(Tel) : Hatali);
    SMS_T->FieldByName(QStringLiteral("SMS_GONDER"))->SetAsBoolean(false);
    SMS_T->Post();
    Ilerleme->SetPosition(Ilerleme->Position() + 1);
  }
  Kaynak->First();
  Kaynak->EnableControls();
  delete Ilerleme;
  // Back to the first row before the controls are switched on again, so the grid is drawn once,
  // from the top.
  SMS_T->First();
  SMS_T->EnableControls();
  setEnabled(true);
  Kapat->SetEnabled(true);
  FiltreleA->SetEnabled(true);
  SayaclariGuncelle();
  // 4.
  if (TopluSMSKabuk().KayitSayisiOtomatik && TopluSMSKabuk().KayitSayisiOtomatik())
    StatusBar1->Panels(1)->SetText(QString::number(Kaynak->RecordCount()));
  else
    StatusBar1->Panels(1)->SetText(QString());
  // Has to follow setEnabled(true), since a disabled widget cannot take the focus.
  DKRXDBGrid1->setFocus();
}

// Sets the tick of every listed row, those with unusable numbers included; Gonder leaves those out
// later. The cursor ends on the first row, not where it was.
void TF_TopluSMSF::Isaretle(bool AIsaret) {
  if (SMS_T->IsEmpty())
    return;
  SMS_T->DisableControls();
  for (SMS_T->First(); !SMS_T->Eof(); SMS_T->Next()) {
    SMS_T->Edit();
    SMS_T->FieldByName(QStringLiteral("SMS_GONDER"))->SetAsBoolean(AIsaret);
    SMS_T->Post();
  }
  SMS_T->First();
  SMS_T->EnableControls();
}

// Flips the tick of the current row; Edit has to come before the change and Post stores it.
void TF_TopluSMSF::SatirIsaretiDegistir() {
  if (SMS_T->IsEmpty())
    return;
  TField *F = SMS_T->FieldByName(QStringLiteral("SMS_GONDER"));
  SMS_T->Edit();
  F->SetAsBoolean(!F->AsBoolean());
  SMS_T->Post();
}

// Replaces Turkish letters by their nearest plain ones, and tabs, quotes and angle brackets by
// spaces. Each character gives exactly one, so the length does not change: "Çağrı <Şık>" becomes
// "Cagri  Sik ". Characters not listed, line breaks among them, pass through.
QString TF_TopluSMSF::HarfDuzelt(const QString &AStr) {
  QString R = AStr;
  for (QChar &C : R) {
    switch (C.unicode()) {
    case '\t': case '"': case '\'': case '<': case '>': C = QLatin1Char(' '); break;
    case 0x00C7: C = QLatin1Char('C'); break;
    case 0x00D6: C = QLatin1Char('O'); break;
    case 0x00DC: C = QLatin1Char('U'); break;
    case 0x00E7: C = QLatin1Char('c'); break;
    case 0x00F6: C = QLatin1Char('o'); break;
    case 0x00FC: C = QLatin1Char('u'); break;
    case 0x011E: C = QLatin1Char('G'); break;
    case 0x011F: C = QLatin1Char('g'); break;
    case 0x0130: C = QLatin1Char('I'); break;
    case 0x0131: C = QLatin1Char('i'); break;
    case 0x015E: C = QLatin1Char('S'); break;
    case 0x015F: C = QLatin1Char('s'); break;
    default: break;
    }
  }
  return R;
}

// Fills the placeholders from the current row of SMS_T, then simplifies the letters and cuts at
// 160. With ADI "Çınar", "Sayın #2" gives "Sayin Cinar". With an empty list the placeholders stay
// visible. The result feeds the sample memo; Gonder writes the text as typed.
QString TF_TopluSMSF::OzelMesajOlustur(const QString &Mesaj) const {
  QString R = Mesaj;
  if (SMS_T->Active() && !SMS_T->IsEmpty()) {
    R.replace(QLatin1String("#1"), SMS_T->FieldByName(QStringLiteral("UNVANI"))->AsString());
    R.replace(QLatin1String("#2"), SMS_T->FieldByName(QStringLiteral("ADI"))->AsString());
    R.replace(QLatin1String("#3"), SMS_T->FieldByName(QStringLiteral("SOYADI"))->AsString());
  }
  return HarfDuzelt(R).left(160);
}

// Refreshes the sample and both counters, after typing, after a move to another row and after a
// listing. The counters show the characters left, not those used: 42 typed characters give
// "118/160".
void TF_TopluSMSF::SayaclariGuncelle() {
  if (!MemoMesaj || !MemoOrnek)
    return;
  const QString Mesaj = MemoMesaj->Text();
  LabelSayac->SetCaption(QStringLiteral("%1/160").arg(160 - Mesaj.size()));
  const QString Ornek = OzelMesajOlustur(Mesaj);
  MemoOrnek->SetText(Ornek);
  LabelOrnekSayac->SetCaption(QStringLiteral("%1/160").arg(160 - MemoOrnek->Text().size()));
}

// Writes a request file with the message on its first line and one line per chosen recipient, then
// starts the program that takes it. With no row chosen the file still holds the message line.
void TF_TopluSMSF::Gonder() {
  // 1.
  QString Mesaj = MemoMesaj->Text();
  // The request is read by lines, so a line break inside the message would push part of it into
  // the recipients. Each break becomes one space.
  Mesaj.replace(QLatin1String("\r\n"), QLatin1String(" "));
  QStringList Satirlar{Mesaj};
  // 2.
  setEnabled(false);
  SMS_T->DisableControls();
  for (SMS_T->First(); !SMS_T->Eof(); SMS_T->Next()) {
    const QString Tel = SMS_T->FieldByName(QStringLiteral("DUZGUN_CEPTEL"))->AsString();
    // Takes ticked rows whose number has no question mark in it, so ticking an unusable number has
    // no effect.
    if (!SMS_T->FieldByName(QStringLiteral("SMS_GONDER"))->AsBoolean() || Tel.contains(QLatin1Char('?')))
      continue;
    const QString Adi = SMS_T->FieldByName(QStringLiteral("ADI"))->AsString();
    const QString Soyadi = SMS_T->FieldByName(QStringLiteral("SOYADI"))->AsString();
    const QString Unvani = SMS_T->FieldByName(QStringLiteral("UNVANI"))->AsString();
    // Number, full description, then the values for #1, #2 and #3 in that order. For number N, ADI
    // "A", SOYADI "B" and UNVANI "C Ltd" the line is "N|A B C Ltd|C Ltd|A|B". The placeholders in
    // the message are not filled in here; the values travel beside it.
    Satirlar << Tel + QLatin1Char('|') + Adi + QLatin1Char(' ') + Soyadi + QLatin1Char(' ') + Unvani +
                    QLatin1Char('|') + Unvani + QLatin1Char('|') + Adi + QLatin1Char('|') + Soyadi;
  }
  SMS_T->First();
  SMS_T->EnableControls();
  setEnabled(true);
  // 3. The request, written whole; a second sending within the same second waits for the
  // next one, as the name holds no more than seconds.
  const QString Klasor = ProgramFolder() + QStringLiteral("SMS/");
  QDir().mkpath(Klasor);
  QString Dosya;
  for (;;) {
    const QDateTime Simdi = QDateTime::currentDateTime();
    Dosya = Simdi.toString(QStringLiteral("yyyyMMddhhmmss")) + QStringLiteral(".txt");
    if (!QFileInfo::exists(Klasor + Dosya))
      break;
    // Sleeps for what is left of the current second: at 250 ms it waits 750 ms, after which the
    // name differs. The form does not respond during this wait of at most one second.
    QThread::msleep(quint64(1000 - Simdi.time().msec()));
  }
  // The lines are encoded in Windows code page 1254, the Turkish one, and each of them, the last
  // included, ends with CR LF.
  QByteArray Veri;
  for (const QString &S : Satirlar)
    Veri += StringToCp1254(S) + "\r\n";
  // QSaveFile writes to a temporary file and gives it the final name in commit, so a half-written
  // request never appears under that name. The tests run in order and stop at the first failure;
  // the user then sees the error and the program is not started.
  QSaveFile F(Klasor + Dosya);
  if (!F.open(QIODevice::WriteOnly) || F.write(Veri) != Veri.size() || !F.commit()) {
    if (gDkZenvaraGenel)
      gDkZenvaraGenel->MesajBilgi(F.errorString(), gDkZenvaraGenel->MesajTipi, BtnGonder);
    return;
  }
  // 4.
  const QString Program = ProgramFolder() + QStringLiteral("Sirvani");
  const QFileInfo Bilgi(Program);
  if (!Bilgi.isFile() || !Bilgi.isExecutable()) {
    const QString M = TDkGenelCmp::LangStrDecode(
        gDkZenvaraGenel ? gDkZenvaraGenel->_(QStringLiteral("Sirvani.exe programı bulunamadı.^MBu programı Cd nizdeki "
                                                            "DK_ARAC klasöründen veya internet sitemizden edinebilirsiniz."))
                        : QStringLiteral("Sirvani.exe programı bulunamadı.^MBu programı Cd nizdeki DK_ARAC klasöründen "
                                         "veya internet sitemizden edinebilirsiniz."));
    if (gDkZenvaraGenel)
      gDkZenvaraGenel->MesajBilgi(M, gDkZenvaraGenel->MesajTipi, BtnGonder);
    return;
  }
  const TEndSignalsOpen Signals;
  // Started detached, so this form does not wait for it and it can go on after this program ends.
  // It gets the file's name without the folder, together with the program folder as its working
  // directory, so it has to find the SMS folder itself.
  QProcess::startDetached(Program, {QStringLiteral("TOPLUSMS"), Dosya}, ProgramFolder());
}
