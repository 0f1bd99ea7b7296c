/*
 * Lists the bank movements of kind 8 with their bank and account, under filters the user sets, and
 * keeps a one-row totals grid below the list. The constructor builds the filter pages, actions and
 * both grids; its filter fields carry the aliases BH, B and HS that TabanSatirlari gives the three
 * tables, so the two must change together. Three calculated fields on Arama_Q repeat the stored
 * amounts for display. AltToplamHesapla sums in the database over the list's conditions and writes
 * the result to AltTop_T, which FiltreOncesi empties.
 */
#include "misafira/accounting/F_BankaProvizyonU.h"

#include "misafira/accounting/BankaHesabiSecU.h"
#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/D_GenelU.h"
#include "misafira/shell/GenelU.h"

#include "dklib/controls/filter/DkFiltreCalcEditU.h"
#include "dklib/controls/filter/DkFiltreComboBoxU.h"
#include "dklib/controls/filter/DkFiltreDateEditU.h"
#include "dklib/controls/filter/DkFiltreEditU.h"
#include "dklib/controls/filter/DkFiltreRadioGroupU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "dklib/core/general/DkGenelU.h"
#include "platform/db/DataSource.h"
#include "platform/db/Fields.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

// The constructor does not set this pointer; the destructor resets it when it holds the instance
// being destroyed.
TF_BankaProvizyonF *F_BankaProvizyonF = nullptr;

namespace {

// The count tables repeat the FROM list of TabanSatirlari, aliases included. The key needs its BH
// prefix because all three tables have a BLKODU column.
TListeAyari BankaProvizyonAyari() {
  TListeAyari A;
  A.FormAdi = QStringLiteral("F_BankaProvizyonF");
  A.Baslik = QStringLiteral("Pos ve Provizyon Raporu");
  A.SorguAdi = QStringLiteral("BankaHr_Q");
  A.KaynakAdi = QStringLiteral("BankaHr_S");
  A.AyarTablosu = QStringLiteral("BANKAHR");
  A.SayimTablosu = QStringLiteral("BANKAHR BH, BANKA_ADI B, BANKA_HESAP HS");
  A.SayimAnahtari = QStringLiteral("BH.BLKODU");
  A.AltToplam = true;
  A.KartiniAc = false;
  A.BaslikSiralar = true;
  return A;
}

// Calculated field first, stored column second. The same pairs drive the creation of the fields,
// their values, the right alignment in the grid and TutarAlanlari, so a new pair reaches all four;
// its grid column still needs an entry in Kolonlar.
const char *const PvzTutarlar[][2] = {
    {"TUTARI_C", "TUTAR_BORC"}, {"PROVIZYON_TUTARI_C", "PROVIZYON_TUTARI"}, {"ISLEM_TUTARI_C", "ISLEM_TUTARI"}};

} // namespace

// ActionList1, the audit filters and both grids are used here without being created here, so the
// base constructor must have made them by the time this body runs.
TF_BankaProvizyonF::TF_BankaProvizyonF(TComponent *AOwner) : TListeFormu(AOwner, BankaProvizyonAyari()) {
  TabBANKA = FiltreSayfasi("TabBANKA", QStringLiteral("Banka"));
  TabHAREKET = FiltreSayfasi("TabHAREKET", QStringLiteral("Hareket"));
  TabARALIK = FiltreSayfasi("TabARALIK", QStringLiteral("Aralıklar"));
  TabOZEL = FiltreSayfasi("TabOZEL", QStringLiteral("Özel"));
  constexpr int EtX = 8, KuX = 96, Sat = 26;
  // The page that receives the next controls. Kutu, Aralik and Cift hold P by reference, so
  // assigning another page to it redirects all their later calls.
  QWidget *P = TabBANKA;
  // Makes one filter box on the current page and ties it to a column and a comparison. The result
  // has the plain type TDkFiltreEdit; casting it to TDkFiltreBtnEdit is valid only for calls that
  // pass true for AButon.
  auto Kutu = [this, &P](const char *AName, const char *AField, DkFiltre::TFilterType AType, int ALeft, int ATop,
                         int AWidth, bool AButon = false) {
    TDkFiltreEdit *E = AButon ? new TDkFiltreBtnEdit(this) : new TDkFiltreEdit(this);
    E->SetName(QString::fromLatin1(AName));
    E->SetParent(P);
    E->SetBounds(ALeft, ATop, AWidth, 22);
    E->SetF_FieldName(QString::fromLatin1(AField));
    E->SetF_FilterType(AType);
    return E;
  };
  // Makes a from-to pair of integer boxes on one column, the first with greater-or-equal and the
  // second with less-or-equal. With 10 and 20 entered, the codes 10 to 20 match, both ends
  // included.
  auto Aralik = [&](TDkFiltreEdit *&A1, TDkFiltreEdit *&A2, const char *N1, const char *N2, const char *AField,
                    int ATop) {
    Etiket(P, QStringLiteral("Bilg.Kodu"), EtX, ATop, 80);
    A1 = Kutu(N1, AField, DkFiltre::ftBuyukEsit, KuX, ATop, 96);
    A1->SetF_FieldType(DkEdit::ftInteger);
    Etiket(P, QStringLiteral("ile"), 196, ATop, 16);
    A2 = Kutu(N2, AField, DkFiltre::ftKucukEsit, 214, ATop, 92);
    A2->SetF_FieldType(DkEdit::ftInteger);
  };

  // "Banka".
  int Y = 8;
  Aralik(EditBLKODU1, EditBLKODU2, "EditBLKODU1", "EditBLKODU2", "B.BLKODU", Y);
  // The label call moves Y to the next row and the box call after it reuses that value, so the
  // label must come first. From 8 the rows fall at 34, 60 and 86, the radio group at 116 and the
  // button at 182.
  Etiket(P, QStringLiteral("Banka Adı"), EtX, Y += Sat, 80);
  EditBANKA_ADI = static_cast<TDkFiltreBtnEdit *>(Kutu("EditBANKA_ADI", "B.BANKA_ADI", DkFiltre::ftEsit, KuX, Y, 210, true));
  EditBANKA_ADI->OnButtonClick = [this](TObject *) { BankaBulExecute(); };
  Etiket(P, QStringLiteral("Şubesi"), EtX, Y += Sat, 80);
  EditSUBESI = Kutu("EditSUBESI", "B.SUBESI", DkFiltre::ftLike1, KuX, Y, 210);
  Etiket(P, QStringLiteral("Hesap No"), EtX, Y += Sat, 80);
  EditHESAP_NO = Kutu("EditHESAP_NO", "HS.HESAP_NO", DkFiltre::ftLike1, KuX, Y, 210);
  RadioPROVIZYON = new TDkFiltreRadioGroup(this);
  RadioPROVIZYON->SetName(QStringLiteral("RadioPROVIZYON"));
  RadioPROVIZYON->SetParent(P);
  RadioPROVIZYON->SetCaption(QStringLiteral("Provizyon Kesintisi"));
  RadioPROVIZYON->SetBounds(EtX, Y += Sat + 4, 298, 56);
  RadioPROVIZYON->SetColumns(3);
  RadioPROVIZYON->Items().Assign(QStringList{QStringLiteral("Evet"), QStringLiteral("Hayır"), QStringLiteral("Hepsi")});
  // Matched to the captions by position, so both lists must keep the same order. A NULL commission
  // fails the test "> 0"; COALESCE turns it into 0 and so puts the row under "Hayır".
  RadioPROVIZYON->F_SQLValues().Assign(QStringList{QStringLiteral("BH.PROVIZYON_TUTARI > 0"),
                                                   QStringLiteral("COALESCE(BH.PROVIZYON_TUTARI,0) = 0"), QString()});
  // Index 2 is "Hepsi". TemizleEk sets the same index, so a reordering of the choices has to
  // change it there as well.
  RadioPROVIZYON->SetF_DefaultIndex(2);
  RadioPROVIZYON->SetItemIndex(2);
  BtnHesapla = new TButton(this);
  BtnHesapla->SetName(QStringLiteral("BtnHesapla"));
  BtnHesapla->SetParent(P);
  BtnHesapla->SetCaption(QStringLiteral("Hesapla"));
  BtnHesapla->SetBounds(KuX, Y += 66, 100, 25);
  BtnHesapla->OnClick = [this](TObject *) { AltToplamHesapla(); };

  // "Hareket".
  P = TabHAREKET;
  Y = 8;
  Aralik(EditHBLKODU1, EditHBLKODU2, "EditHBLKODU1", "EditHBLKODU2", "BH.BLKODU", Y);
  Etiket(P, QStringLiteral("Özel Kodu"), EtX, Y += Sat, 80);
  EditOZEL_KODU = static_cast<TDkFiltreBtnEdit *>(Kutu("EditOZEL_KODU", "BH.OZEL_KODU", DkFiltre::ftLike2, KuX, Y, 210, true));
  EditOZEL_KODU->OnButtonClick = [this](TObject *) {
    Genel::OzelKodSec(this, nullptr, QStringLiteral("BANKAHR"), EditOZEL_KODU, QStringLiteral("OZEL_KODU"), QString());
  };
  Etiket(P, QStringLiteral("Evrak No"), EtX, Y += Sat, 80);
  EditEVRAK_NO = Kutu("EditEVRAK_NO", "BH.EVRAK_NO", DkFiltre::ftLike1, KuX, Y, 210);
  Etiket(P, QStringLiteral("Pos Tanımı"), EtX, Y += Sat, 80);
  EditPOS_TANIMI = Kutu("EditPOS_TANIMI", "BH.POS_TANIMI", DkFiltre::ftLike1, KuX, Y, 210);
  Etiket(P, QStringLiteral("Açıklama"), EtX, Y += Sat, 80);
  EditACIKLAMA = Kutu("EditACIKLAMA", "BH.ACIKLAMA", DkFiltre::ftLike1, KuX, Y, 210);

  // "Aralıklar".
  P = TabARALIK;
  Y = 8;
  // Makes a captioned group with the two ends of a range. The control class T is taken from the
  // type of the member passed in, so one lambda serves amount and date boxes, but both members of
  // a pair must have the same type. Each group is 70 high and moves Y by 76, which puts the three
  // at 8, 84 and 160.
  auto Cift = [&](auto *&A1, auto *&A2, const char *N1, const char *N2, const char *AField, const QString &ACaption,
                  const QString &AIlk, const QString &AIkinci) {
    using T = std::remove_reference_t<decltype(*A1)>;
    auto *G = new TGroupBox(this);
    G->SetParent(P);
    G->SetCaption(ACaption);
    G->SetBounds(EtX, Y, 298, 70);
    Etiket(G, AIlk, 10, 18, 80);
    Etiket(G, AIkinci, 10, 42, 80);
    int Ust = 18;
    // The tuples hold the addresses of the form's member pointers, so the assignment through Hedef
    // stores the new control in the member itself. The boxes stand at 18 and 42, level with their
    // labels.
    for (auto [Hedef, Ad, Tip] : {std::tuple{&A1, N1, DkFiltre::dftBuyukEsit}, std::tuple{&A2, N2, DkFiltre::dftKucukEsit}}) {
      auto *C = new T(this);
      C->SetName(QString::fromLatin1(Ad));
      C->SetParent(G);
      C->SetBounds(100, Ust, 120, 22);
      C->SetF_FieldName(QString::fromLatin1(AField));
      C->SetF_FilterType(Tip);
      *Hedef = C;
      Ust += 24;
    }
    Y += 76;
  };
  // The filter names the stored column, as the TUTARI_C shown in the grid is calculated in the
  // program and unknown to the database.
  Cift(CalcTUTAR1, CalcTUTAR2, "CalcTUTAR1", "CalcTUTAR2", "BH.TUTAR_BORC", QStringLiteral("İşlem Tutarı"),
       QStringLiteral("Minimum"), QStringLiteral("Maksimum"));
  Cift(DateVADE1, DateVADE2, "DateVADE1", "DateVADE2", "BH.VADESI", QStringLiteral("Vade Tarihi"),
       QStringLiteral("Tarihinden"), QStringLiteral("Tarihine"));
  Cift(DateTARIH1, DateTARIH2, "DateTARIH1", "DateTARIH2", "BH.TARIHI", QStringLiteral("İşlem Tarihi"),
       QStringLiteral("Tarihinden"), QStringLiteral("Tarihine"));

  // "Özel": the user's own criteria on the list query.
  auto *OzelAlt = new TPanel(this);
  OzelAlt->SetName(QStringLiteral("PanelOZEL"));
  OzelAlt->SetParent(TabOZEL);
  OzelAlt->SetCaption(QString());
  OzelAlt->SetBevelOuter(bvNone);
  OzelAlt->SetHeight(34);
  OzelAlt->SetAlign(alBottom);
  SCRL_OZEL = new TScrollBox(this);
  SCRL_OZEL->SetName(QStringLiteral("SCRL_OZEL"));
  SCRL_OZEL->SetParent(TabOZEL);
  SCRL_OZEL->SetAlign(alClient);
  BtnOzelEkle = new TButton(this);
  BtnOzelEkle->SetName(QStringLiteral("BtnOzelEkle"));
  BtnOzelEkle->SetParent(OzelAlt);
  BtnOzelEkle->SetBounds(8, 5, 90, 24);
  BtnOzelEkle->SetCaption(QStringLiteral("Ekle"));
  BtnOzelEkle->OnClick = [this](TObject *) { Genel::FiltreOzelKriterEkle(Arama_Q, SCRL_OZEL, nullptr, {}, {}, {}, {}); };
  BtnOzelSil = new TButton(this);
  BtnOzelSil->SetName(QStringLiteral("BtnOzelSil"));
  BtnOzelSil->SetParent(OzelAlt);
  BtnOzelSil->SetBounds(104, 5, 90, 24);
  BtnOzelSil->SetCaption(QStringLiteral("Sil"));
  BtnOzelSil->OnClick = [this](TObject *) { Genel::FiltreOzelKriterSil(SCRL_OZEL); };

  // The audit filters name the movement's columns.
  ComboKAYD->SetF_FieldName(QStringLiteral("BH.KAYDEDEN"));
  ComboDEGS->SetF_FieldName(QStringLiteral("BH.DEGISTIREN"));
  DateDEGS1->SetF_FieldName(QStringLiteral("BH.DEGISTIRME_TARIHI"));
  DateDEGS2->SetF_FieldName(QStringLiteral("BH.DEGISTIRME_TARIHI"));

  // Creates an action with its shortcut in ActionList1. The callback is copied into the handler,
  // so it outlives the temporary lambda passed in by the caller.
  auto Aksiyon = [this](const char *AName, const QString &ACaption, const QString &AKey, std::function<void()> AExec) {
    auto *A = new TAction(this);
    A->SetName(QString::fromLatin1(AName));
    A->SetCaption(ACaption);
    A->SetHint(ACaption);
    A->SetShortCut(TextToShortCut(AKey));
    A->SetActionList(ActionList1);
    A->OnExecute = [AExec](TObject *) { AExec(); };
    return A;
  };
  // F5 and the button of the bank name box run the same method, as Ctrl+F2 and "Hesapla" do for
  // the totals.
  BankaBul = Aksiyon("BankaBul", QStringLiteral("Banka bul"), QStringLiteral("F5"), [this] { BankaBulExecute(); });
  AltToplam = Aksiyon("AltToplam", QStringLiteral("Alt Toplam Al"), QStringLiteral("Ctrl+F2"), [this] { AltToplamHesapla(); });

  // The list: every cell on RGB #AEFFD7.
  const struct {
    const char *Alan, *Baslik;
    int Genislik;
  } Kolonlar[] = {{"BANKA_ADI", "Banka Adı", 100},       {"TANIMI", "Hesap Tanımı", 100},
                  {"TARIHI", "İşlem Tarihi", 75},        {"SAATI", "İşlem Saati", 60},
                  {"VADESI", "Vadesi", 75},              {"POS_TANIMI", "Pos Tanımı", 80},
                  {"TUTARI_C", "Tutarı", 90},            {"PROVIZYON_TUTARI_C", "Provizyon", 80},
                  {"ISLEM_TUTARI_C", "Toplam Tutarı", 90}, {"SUBESI", "Şubesi", 80},
                  {"HESAP_NO", "Hesap No", 80},          {"OZEL_KODU", "Özel Kodu", 70},
                  {"EVRAK_NO", "Evrak No", 70},          {"ACIKLAMA", "Açıklama", 140},
                  {"SUBE_KODU", "Sube Kodu", 60},        {"BLKODU", "Bilg.Kodu", 60},
                  {"KAYDEDEN", "Kaydeden", 70},          {"DEGISTIREN", "Değiştiren", 70},
                  {"DEGISTIRME_TARIHI", "Değiştirme Tarihi", 80}};
  // The titles contain Turkish letters outside Latin-1, so they are decoded as UTF-8, unlike the
  // plain field names.
  for (const auto &K : Kolonlar)
    Kolon(DKRXDBGrid1, K.Alan, QString::fromUtf8(K.Baslik), K.Genislik);
  // Runs after the columns exist and picks the amount columns by field name, so their order in
  // Kolonlar can change freely.
  for (int I = 0; I < DKRXDBGrid1->Columns().Count(); ++I) {
    TColumn *C = DKRXDBGrid1->Columns().Items(I);
    for (const auto &T : PvzTutarlar)
      if (C->FieldName() == QLatin1String(T[0]))
        C->SetAlignment(taRightJustify);
  }
  DKRXDBGrid1->OnGetCellParams = [](TObject *, TField *, TFont &, TColor &Background, bool Highlight) {
    // Highlighted cells keep the colour they came with, so the selection stays visible. TColor
    // holds blue, green, red from the high byte down, hence #AEFFD7 is written D7FFAE.
    if (!Highlight)
      Background = static_cast<TColor>(0x00D7FFAE);
  };

  // The totals: one row in memory, no colours of its own.
  AltTop_T = new TDkMemoryData(this);
  AltTop_T->SetName(QStringLiteral("AltTop_T"));
  // The fields are defined before Open, which builds the table from them. AltToplamHesapla,
  // TutarAlanlari and the columns of the second grid look them up by these names.
  for (const char *A : {"TUTARI_T", "PROVIZYON_T", "ISLEM_TUTARI_T"})
    AltTop_T->FieldDefs().Add(QString::fromLatin1(A), ftFloat, 0);
  AltTop_T->Open();
  AltTop_S = new TDataSource(this);
  AltTop_S->SetName(QStringLiteral("AltTop_S"));
  AltTop_S->SetDataSet(AltTop_T);
  Kolon(DKRXDBGrid2, "TUTARI_T", QStringLiteral("Tutarı"), 120);
  Kolon(DKRXDBGrid2, "PROVIZYON_T", QStringLiteral("Provizyon Kesintisi"), 120);
  Kolon(DKRXDBGrid2, "ISLEM_TUTARI_T", QStringLiteral("Toplam Tutarı"), 120);
  DKRXDBGrid2->SetDataSource(AltTop_S);
  DKRXDBGrid2->OnGetCellParams = [](TObject *, TField *, TFont &, TColor &, bool) {};
}

// The comparison keeps the pointer intact when it refers to another instance than the one being
// destroyed.
TF_BankaProvizyonF::~TF_BankaProvizyonF() {
  if (F_BankaProvizyonF == this)
    F_BankaProvizyonF = nullptr;
}

// Movement leads to account by BLHSKODU and account to bank by BLBNKODU. These are inner joins, so
// a movement without a matching account, or whose account has no matching bank, is not listed.
QStringList TF_BankaProvizyonF::TabanSatirlari() const {
  // The movement's columns first, then the bank's, then the account's.
  return {QStringLiteral("SELECT * FROM BANKAHR BH,BANKA_ADI B,BANKA_HESAP HS"),
          QStringLiteral("WHERE BH.BLHSKODU=HS.BLKODU AND HS.BLBNKODU=B.BLKODU AND BH.ISLEM_TURU=8")};
}

// Drops the totals of the former conditions, which would otherwise stand under a list they do not
// belong to. AltToplamHesapla fills them again.
void TF_BankaProvizyonF::FiltreOncesi() { AltTop_T->EmptyDataSet(); }

// Table names and aliases are paired by position. AltToplamHesapla passes its own query through
// here too, so that list and totals use the same aliases.
void TF_BankaProvizyonF::SorguyuDuzenle(TDkAdQuery *AQuery) {
  TDkGenelCmp::AliasReplace(AQuery, {QStringLiteral("BANKAHR"), QStringLiteral("BANKA_ADI"), QStringLiteral("BANKA_HESAP")},
                            {QStringLiteral("BH"), QStringLiteral("B"), QStringLiteral("HS")});
}

void TF_BankaProvizyonF::TemizleEk() { RadioPROVIZYON->SetItemIndex(2); }

// Adds the calculated fields to Arama_Q. They are owned by the form and get their values from
// HesapliAlanlar, not from the SELECT.
void TF_BankaProvizyonF::HesapliAlanlariEkle() {
  for (const auto &T : PvzTutarlar) {
    auto *F = new TFloatField(this);
    F->SetFieldName(QString::fromLatin1(T[0]));
    F->FieldKind = fkCalculated;
    F->SetDataSet(Arama_Q);
  }
}

// Copies the stored amounts of the current row unchanged: 97.5, 2.5 and 100 in TUTAR_BORC,
// PROVIZYON_TUTARI and ISLEM_TUTARI appear as the same three numbers in the calculated fields.
void TF_BankaProvizyonF::HesapliAlanlar(TDataSet *D) {
  for (const auto &T : PvzTutarlar)
    D->FieldByName(QString::fromLatin1(T[0]))->SetAsFloat(D->FieldByName(QString::fromLatin1(T[1]))->AsFloat());
}

// Empties the old row before testing the list, so a closed or empty list ends with no totals
// rather than stale ones.
void TF_BankaProvizyonF::AltToplamHesapla() {
  AltTop_T->EmptyDataSet();
  if (!Arama_Q->Active() || Arama_Q->IsEmpty())
    return;
  // One row per account type over the list's own conditions, added into one row.
  QString Metin = TopToplamSQL(QStringLiteral("SELECT HESAP_TURU, SUM(COALESCE(TUTAR_BORC,0)),"
                                              "SUM(COALESCE(PROVIZYON_TUTARI,0)),SUM(COALESCE(ISLEM_TUTARI,0)) "
                                              "FROM BANKAHR BH,BANKA_ADI B,BANKA_HESAP HS"));
  // Position 1 is HESAP_TURU, the one selected column that is not a sum. The line break keeps the
  // clause apart from the text before it.
  Metin += QStringLiteral("\nGROUP BY 1");
  // A temporary query on the list's own connection and transaction. The order matters: the text is
  // set, its aliases are adjusted, the parameters of the finished text get their values, and then
  // it is opened.
  TDkAdQuery Q(nullptr);
  Q.SetConnection(Arama_Q->Connection());
  Q.SetTransaction(Arama_Q->Transaction());
  Q.SQL()->SetText(Metin);
  SorguyuDuzenle(&Q);
  ParametreAta(&Q);
  Q.Open();
  double Tutar = 0, Provizyon = 0, Islem = 0;
  // Column 0 is the account type and is skipped. Groups of 97.5, 2.5, 100 and 195, 5, 200 add up
  // to 292.5, 7.5 and 300.
  for (; !Q.Eof(); Q.Next()) {
    Tutar += Q.Fields()[1]->AsFloat();
    Provizyon += Q.Fields()[2]->AsFloat();
    Islem += Q.Fields()[3]->AsFloat();
  }
  AltTop_T->Append();
  AltTop_T->FieldByName(QStringLiteral("TUTARI_T"))->SetAsFloat(Tutar);
  AltTop_T->FieldByName(QStringLiteral("PROVIZYON_T"))->SetAsFloat(Provizyon);
  AltTop_T->FieldByName(QStringLiteral("ISLEM_TUTARI_T"))->SetAsFloat(Islem);
  AltTop_T->Post();
}

// A result without a positive account number counts as no choice and leaves the filters as they
// were. Otherwise bank, branch and account number are replaced together; the list is not queried
// again here.
void TF_BankaProvizyonF::BankaBulExecute() {
  const BankaHesabiSec::THesap H = BankaHesabiSec::Sec();
  if (H.Hesap <= 0)
    return;
  EditBANKA_ADI->SetText(H.BankaAdi);
  EditSUBESI->SetText(H.Subesi);
  EditHESAP_NO->SetText(H.HesapNo);
}

// Returns up to six fields, three from the list and three from the totals. A list field that is
// not found is left out, while the totals fields exist from the constructor on and are fetched
// without a test.
QList<TField *> TF_BankaProvizyonF::TutarAlanlari() const {
  QList<TField *> L;
  for (const auto &T : PvzTutarlar)
    if (TField *F = Arama_Q->FindField(QString::fromLatin1(T[0])))
      L << F;
  for (const char *A : {"TUTARI_T", "PROVIZYON_T", "ISLEM_TUTARI_T"})
    L << AltTop_T->FieldByName(QString::fromLatin1(A));
  return L;
}

QWidget *TF_BankaProvizyonF::IlkKontrol() const { return EditBLKODU1; }

// Takes the format and the number of decimals as they stand at the time of this call, not those at
// construction.
void TF_BankaProvizyonF::Gosteriliyor() {
  // The amount ranges in the program's amount format.
  for (TDkFiltreCalcEdit *C : {CalcTUTAR1, CalcTUTAR2}) {
    C->SetDisplayFormat(TutarFormati);
    C->SetDecimalPlaces(TutarHassasiyeti);
  }
}
