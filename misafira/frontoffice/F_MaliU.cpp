/*
 * Lists the stays of one report day and sums them, from a query built around a single date
 * parameter, D. FiltreOncesi settles the day in FGun, TabanSatirlari writes the SQL with full
 * table names, SorguyuDuzenle turns those names into the aliases, and ParametreAta binds FGun.
 * FiltreOncesi therefore has to run before the binding and before the calculated fields, which
 * also read what it stored. Once the rows are open, HesapliAlanlar derives the signed balance
 * texts row by row, and AltToplamAl walks the list to fill the one-row Toplam_T behind the lower
 * grid.
 */
#include "misafira/frontoffice/F_MaliU.h"

#include "misafira/frontoffice/K_RezKU.h"
#include "misafira/shell/D_GenelU.h"
#include "misafira/shell/GenelU.h"

#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "dklib/core/general/DkGenelU.h"
#include "platform/db/DataSource.h"
#include "platform/db/Fields.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"

#include <cmath>

TF_MaliF *F_MaliF = nullptr;

namespace {

TListeAyari MaliAyari() {
  TListeAyari A;
  A.FormAdi = QStringLiteral("F_MaliF");
  A.Baslik = QStringLiteral("Mali Günlük Müşteri Listesi");
  A.AyarTablosu = QStringLiteral("REZERVASYON");
  // "?" counts the stays of the derived table: "SELECT COUNT(*) FROM (" takes the first line.
  A.SayimTablosu = QStringLiteral("(");
  // The inner GROUP BY leaves one row for a stay, so counting rows needs no key column.
  A.SayimAnahtari = QStringLiteral("*");
  return A;
}

// The list's amount columns and their totals.
const char *const MaliToplamAlanlari[] = {"GUNLUKUCRET", "ODAUCRETI", "TELEFON", "BUFE",  "DIGER",
                                          "EVRAK",       "NAKIT",     "DEKONT",  "POS",   "TAHSILAT"};

// The day's sum of the debits of one charge kind.
QString MaliBorc(const QString &AKosul) {
  // The date test sits inside the CASE and not in WHERE, so the joined rows of earlier days stay
  // available to ESKI_BAKIYE and a stay without movements keeps its row. COALESCE turns the NULL
  // sum of such a stay into 0. The condition is pasted in as raw SQL after an AND, so one that
  // contains OR must bring its own brackets.
  return QStringLiteral("COALESCE(SUM(CASE WHEN CARIHR.KAYIT_TARIHI = :D AND %1 THEN CARIHR.BORC END), 0)").arg(AKosul);
}

// The day's credits of a movement kind with a special code (a second instance of CARIHR
// of its own alias C, correlated with the stay).
QString MaliOdeme(int ATur) {
  // Credits without a special code are left out here but still count in TAHSILAT, so the kinds can
  // add up to less than it: a coded credit of 100 and an uncoded one of 40, both of kind 1, give
  // NAKIT 100 and TAHSILAT 140.
  return QStringLiteral("COALESCE((SELECT SUM(C.ALACAK) FROM CARIHR C WHERE C.BLRZNO = REZERVASYON.BLRZKODU AND "
                        "C.ISLEM_TURU = %1 AND COALESCE(C.OZEL_KODU, '') <> '' AND C.KAYIT_TARIHI = :D), 0)")
      .arg(ATur);
}

} // namespace

TF_MaliF::TF_MaliF(TComponent *AOwner) : TListeFormu(AOwner, MaliAyari()) {
  // No filter pages of the frame's kind and no sort page.
  if (TabSIRA)
    TabSIRA->SetTabVisible(false);
  TabYETKILI->SetTabVisible(false);
  TabFILTRE = FiltreSayfasi("TabFILTRE", QStringLiteral("Filtreleme"));
  Etiket(TabFILTRE, QStringLiteral("Rapor Tarihi"), 8, 10, 90);
  // A plain date edit without a field name: its value reaches the query only through FGun and the
  // parameter D.
  DateRAPOR = new TDateEdit(this);
  DateRAPOR->SetName(QStringLiteral("DateRAPOR"));
  DateRAPOR->SetParent(TabFILTRE);
  DateRAPOR->SetBounds(104, 10, 120, 22);
  auto Kutu = [this](const char *AName, const QString &ACap, int ATop) {
    auto *C = new TCheckBox(this);
    C->SetName(QString::fromLatin1(AName));
    C->SetParent(TabFILTRE);
    C->SetCaption(ACap);
    C->SetBounds(8, ATop, 240, 20);
    return C;
  };
  // Plain check boxes too: TabanSatirlari reads them when it writes the list of excluded states.
  CheckCIKIS = Kutu("CheckCIKIS", QStringLiteral("Çıkış yapanlarıda göster"), 40);
  CheckREZERVASYON = Kutu("CheckREZERVASYON", QStringLiteral("Rezervasyonlarıda göster"), 62);

  struct TKolon {
    const char *Alan, *Baslik;
    int Genislik;
  };
  // The first element names TKolon so that the compiler can deduce the list's type; the others may
  // then be bare braces. TOPLAM_BAKIYE and BAS come from HesapliAlanlariEkle, the other columns
  // from the SELECT.
  for (const TKolon &K :
       {TKolon{"BLRZKODU", "Rez.No", 60}, {"GELIS_TARIHI", "Geliş Tarihi", 80}, {"GIDIS_TARIHI", "Gidiş Tarihi", 80},
        {"FATURANO", "Fatura No", 100}, {"ODALAR", "Odalar", 100}, {"MISAFIRLER", "Misafirler", 160},
        {"GUNLUKUCRET", "Günlük Ücret", 80}, {"ODAUCRETI", "Oda Ücreti", 80}, {"TELEFON", "Telefon", 70},
        {"BUFE", "Büfe", 70}, {"DIGER", "Diğer", 70}, {"NAKIT", "Nakit", 70}, {"DEKONT", "Dekont", 70},
        {"EVRAK", "Evrak", 70}, {"POS", "Pos", 70}, {"TAHSILAT", "Tahsilat", 80}, {"BAKIYE", "Bakiye", 80},
        {"ESKI_BAKIYE", "Eski Bakiye", 80}, {"TOPLAM_BAKIYE", "Toplam Bakiye", 90}, {"BAS", "B/A/S", 50}})
    Kolon(DKRXDBGrid1, K.Alan, QString::fromUtf8(K.Baslik), K.Genislik);

  // "Genel Toplamlar": one row of the sums over the listed stays.
  Toplam_T = new TDkMemoryData(this);
  Toplam_T->SetName(QStringLiteral("Toplam_T"));
  auto &D = Toplam_T->FieldDefs();
  D.Add(QStringLiteral("ISLEM_TURU"), ftString, 20);
  // The definitions follow MaliToplamAlanlari, as do AltToplamAl and TutarAlanlari. A name added
  // to that array must also be a column of the list query, and it needs its own entry in the
  // totals grid below, which is written out by hand.
  for (const char *A : MaliToplamAlanlari)
    D.Add(QStringLiteral("TOPLAM_") + QString::fromLatin1(A), ftFloat);
  // release() gives up the smart pointer's ownership, so the field survives the statement and
  // stays attached to Toplam_T.
  for (int I = 0; I < D.Count(); ++I)
    D.Items(I).CreateFieldObject().release()->SetDataSet(Toplam_T);
  Toplam_S = new TDataSource(this);
  Toplam_S->SetName(QStringLiteral("Toplam_S"));
  Toplam_S->SetDataSet(Toplam_T);
  GroupGENEL = new TGroupBox(this);
  GroupGENEL->SetName(QStringLiteral("GroupGENEL"));
  GroupGENEL->SetParent(this);
  GroupGENEL->SetAlign(alBottom);
  GroupGENEL->SetHeight(72);
  GroupGENEL->SetCaption(QStringLiteral("Genel Toplamlar"));
  DKRXDBGridGENEL = new TDKRXDBGrid(this);
  DKRXDBGridGENEL->SetName(QStringLiteral("DKRXDBGridGENEL"));
  DKRXDBGridGENEL->SetParent(GroupGENEL);
  DKRXDBGridGENEL->SetAlign(alClient);
  DKRXDBGridGENEL->SetReadOnly(true);
  DKRXDBGridGENEL->SetOptions((DKRXDBGridGENEL->Options() & ~dgEditing) | dgRowSelect);
  DKRXDBGridGENEL->SetDataSource(Toplam_S);
  Kolon(DKRXDBGridGENEL, "ISLEM_TURU", QStringLiteral("İşlem Türü"), 100);
  for (const TKolon &K : {TKolon{"TOPLAM_GUNLUKUCRET", "Toplam Günlük Ücret", 110},
                          {"TOPLAM_ODAUCRETI", "Toplam Oda Ücreti", 100}, {"TOPLAM_TELEFON", "Toplam Telefon", 90},
                          {"TOPLAM_BUFE", "Toplam Büfe", 90}, {"TOPLAM_DIGER", "Toplam Diğer", 90},
                          {"TOPLAM_EVRAK", "Toplam Evrak", 90}, {"TOPLAM_NAKIT", "Toplam Nakit", 90},
                          {"TOPLAM_DEKONT", "Toplam Dekont", 90}, {"TOPLAM_POS", "Toplam Pos", 90},
                          {"TOPLAM_TAHSILAT", "Toplam Tahsilat", 100}})
    Kolon(DKRXDBGridGENEL, K.Alan, QString::fromUtf8(K.Baslik), K.Genislik);
  DKRXDBGridGENEL->OnGetCellParams = [](TObject *, TField *, TFont &AFont, TColor &Background, bool Highlight) {
    // A highlighted cell keeps the grid's own selection colours.
    if (Highlight)
      return;
    AFont.Color = clWhite;
    // TColor holds blue in the high byte and red in the low one, so the bytes 1C, 1C, B7 stand in
    // the reverse of the RGB order.
    Background = static_cast<TColor>(0x1C1CB7); // RGB B71C1C
  };

  // "?": the listed stays.
  BtnKAYIT_SAYI->OnClick = [this](TObject *) {
    // The number is taken from the open dataset, without a counting query; a closed list shows 0.
    StatusBar1->Panels(1)->SetText(QString::number(Arama_Q->Active() ? Arama_Q->RecordCount() : 0));
  };
}

TF_MaliF::~TF_MaliF() {
  // The global is cleared only while it still points at this form, so destroying one instance does
  // not lose a newer one.
  if (F_MaliF == this)
    F_MaliF = nullptr;
}

QWidget *TF_MaliF::IlkKontrol() const { return DateRAPOR; }

// Hides the page again after the constructor did, so it stays hidden whatever loading the settings
// did to it.
void TF_MaliF::AyarlarYuklendi() { TabYETKILI->SetTabVisible(false); }

// Clearing puts the workstation's current day back and not an empty date; the server's day comes
// into play when the user empties the box.
void TF_MaliF::TemizleEk() { DateRAPOR->SetDate(QDateToDateTime(QDate::currentDate())); }

void TF_MaliF::Gosteriliyor() { DateRAPOR->SetDate(QDateToDateTime(QDate::currentDate())); }

// BAKIYE is computed in the outer SELECT because the inner one cannot refer to its own column
// aliases. With TAHSILAT 500 and charges of 300, 20, 30 and 0 it is 150; GUNLUKUCRET takes no
// part. The closing WHERE 1=1 is true for each row and lets further conditions on MALI follow with
// AND.
QStringList TF_MaliF::TabanSatirlari() const {
  // 2. The excluded states: 3 always, 1 and 2 unless their boxes are ticked.
  QStringList Haric{QStringLiteral("3")};
  // With no box ticked the states become 3, 1, 2; with CheckCIKIS alone 3, 2; with both just 3.
  // The list is never empty, so NOT IN always has a valid operand. The query reads a null REZERVE
  // as 0, since a null would fail NOT IN and drop the stay.
  if (!CheckCIKIS->Checked())
    Haric << QStringLiteral("1");
  if (!CheckREZERVASYON->Checked())
    Haric << QStringLiteral("2");
  // The IS NULL test is needed because NULL NOT IN (...) is not true in SQL. With it each debit of
  // the day lands in exactly one of the four charge columns, so BAKIYE misses none.
  const QString Digerleri =
      QStringLiteral("(CARIHR.OZEL_KODU IS NULL OR CARIHR.OZEL_KODU NOT IN ('Oda Ücreti', 'Telefon', 'Büfe'))");
  // 3. Per stay present on D: the day's charges by kind and credits, the balance before D,
  // the invoices, the rooms and the guests; the payment kinds as correlated sums. The
  // columns name their table or procedure; SorguyuDuzenle maps them to the aliases.
  return {
      QStringLiteral("SELECT MALI.*, MALI.TAHSILAT - (MALI.ODAUCRETI + MALI.TELEFON + MALI.BUFE + MALI.DIGER) AS BAKIYE "
                     "FROM ("),
      QStringLiteral("SELECT REZERVASYON.BLRZKODU, REZERVASYON.GELIS_TARIHI, REZERVASYON.GIDIS_TARIHI, "
                     "COALESCE(REZERVASYON.GUNLUKUCRET, 0) AS GUNLUKUCRET,"),
      QStringLiteral("CAST(SUBSTRING(COALESCE((SELECT LIST(RZFATURA.FATURANO, ',') FROM RZFATURA F WHERE "
                     "RZFATURA.BLRZKODU = REZERVASYON.BLRZKODU), '') FROM 1 FOR 1000) AS VARCHAR(1000)) AS FATURANO,"),
      QStringLiteral("(SELECT FIRST 1 ODALIST.SONUC FROM ODALIST(REZERVASYON.BLRZKODU) O) AS ODALAR,"),
      QStringLiteral("(SELECT FIRST 1 MISAFIRLIST.SONUC FROM MISAFIRLIST(REZERVASYON.BLRZKODU) M) AS MISAFIRLER,"),
      MaliBorc(QStringLiteral("CARIHR.OZEL_KODU = 'Oda Ücreti'")) + QStringLiteral(" AS ODAUCRETI,"),
      MaliBorc(QStringLiteral("CARIHR.OZEL_KODU = 'Telefon'")) + QStringLiteral(" AS TELEFON,"),
      MaliBorc(QStringLiteral("CARIHR.OZEL_KODU = 'Büfe'")) + QStringLiteral(" AS BUFE,"),
      MaliBorc(Digerleri) + QStringLiteral(" AS DIGER,"),
      MaliOdeme(1) + QStringLiteral(" AS NAKIT,"),
      MaliOdeme(2) + QStringLiteral(" AS DEKONT,"),
      MaliOdeme(7) + QStringLiteral(" AS EVRAK,"),
      MaliOdeme(8) + QStringLiteral(" AS POS,"),
      QStringLiteral("COALESCE(SUM(CASE WHEN CARIHR.KAYIT_TARIHI = :D THEN CARIHR.ALACAK END), 0) AS TAHSILAT,"),
      QStringLiteral("COALESCE(SUM(CASE WHEN CARIHR.KAYIT_TARIHI < :D THEN COALESCE(CARIHR.ALACAK, 0) - "
                     "COALESCE(CARIHR.BORC, 0) END), 0) AS ESKI_BAKIYE"),
      QStringLiteral("FROM REZERVASYON R LEFT JOIN CARIHR H ON CARIHR.BLRZNO = REZERVASYON.BLRZKODU"),
      QStringLiteral("WHERE COALESCE(REZERVASYON.REZERVE, 0) NOT IN (%1) AND REZERVASYON.GELIS_TARIHI <= :D AND "
                     "(REZERVASYON.GIDIS_TARIHI >= :D OR REZERVASYON.GIDIS_TARIHI IS NULL)")
          .arg(Haric.join(QStringLiteral(", "))),
      QStringLiteral("GROUP BY REZERVASYON.BLRZKODU, REZERVASYON.GELIS_TARIHI, REZERVASYON.GIDIS_TARIHI, "
                     "REZERVASYON.GUNLUKUCRET) MALI"),
      QStringLiteral("WHERE 1=1")};
}

void TF_MaliF::SorguyuDuzenle(TDkAdQuery *AQuery) {
  // The two lists pair by position, REZERVASYON with R and so on. A table added to the SQL under
  // an alias needs an entry in both, because its columns are written with the full table name.
  TDkGenelCmp::AliasReplace(AQuery,
                            {QStringLiteral("REZERVASYON"), QStringLiteral("CARIHR"), QStringLiteral("RZFATURA"),
                             QStringLiteral("ODALIST"), QStringLiteral("MISAFIRLIST")},
                            {QStringLiteral("R"), QStringLiteral("H"), QStringLiteral("F"), QStringLiteral("O"),
                             QStringLiteral("M")});
}

void TF_MaliF::FiltreOncesi() {
  // The report day: the date edit's, else the server's.
  FGun = std::floor(DateRAPOR->Date());
  // Recorded before the fallback below, so it tells a day given in the box from one fetched from
  // the server.
  FTarihVerildi = FGun > 0;
  if (FGun <= 0 && gDkZenvaraGenel && D_Genel)
    FGun = std::floor(gDkZenvaraGenel->GetServerDate(D_Genel->Ana_DB));
}

void TF_MaliF::ParametreAta(TDkAdQuery *AQuery) {
  // FindParam yields null for a query without D, which is then left untouched.
  if (TParam *P = AQuery->Params().FindParam(QStringLiteral("D")))
    P->SetAsDate(FGun);
}

void TF_MaliF::HesapliAlanlariEkle() {
  // The calculated fields belong to the form and must be attached to Arama_Q before HesapliAlanlar
  // looks them up by name. RAPOR_TARIHI has no grid column.
  auto *T = new TFloatField(ftFloat, this);
  T->SetFieldName(QStringLiteral("TOPLAM_BAKIYE"));
  T->FieldKind = fkCalculated;
  T->SetDataSet(Arama_Q);
  auto *B = new TStringField(ftString, this);
  B->SetFieldName(QStringLiteral("BAS"));
  B->Size = 10;
  B->FieldKind = fkCalculated;
  B->SetDataSet(Arama_Q);
  auto *R = new TDateField(this);
  R->SetFieldName(QStringLiteral("RAPOR_TARIHI"));
  R->FieldKind = fkCalculated;
  R->SetDataSet(Arama_Q);
}

void TF_MaliF::HesapliAlanlar(TDataSet *D) {
  const double Toplam = D->FieldByName(QStringLiteral("BAKIYE"))->AsFloat() +
                        D->FieldByName(QStringLiteral("ESKI_BAKIYE"))->AsFloat();
  // The sign is dropped here and told by BAS instead: BAKIYE 150 with ESKI_BAKIYE -400 gives -250,
  // shown as 250 and "Borç".
  D->FieldByName(QStringLiteral("TOPLAM_BAKIYE"))->SetAsFloat(std::fabs(Toplam));
  D->FieldByName(QStringLiteral("BAS"))
      ->SetAsString(Toplam > 0 ? QStringLiteral("Alacak") : Toplam < 0 ? QStringLiteral("Borç") : QStringLiteral("Sıfr"));
  // Filled only from a day given in the box; with the server's day the field stays unset.
  if (FTarihVerildi)
    D->FieldByName(QStringLiteral("RAPOR_TARIHI"))->SetAsDateTime(FGun);
}

void TF_MaliF::AltToplamAl() {
  double Toplamlar[std::size(MaliToplamAlanlari)] = {};
  // The grid is detached during the walk so that it does not follow the cursor through each row.
  Arama_Q->DisableControls();
  for (Arama_Q->First(); !Arama_Q->Eof(); Arama_Q->Next())
    for (size_t I = 0; I < std::size(MaliToplamAlanlari); ++I)
      Toplamlar[I] += Arama_Q->FieldByName(QString::fromLatin1(MaliToplamAlanlari[I]))->AsFloat();
  // The loop leaves the cursor past the last row, so it goes back to the first before the grid is
  // attached again.
  Arama_Q->First();
  Arama_Q->EnableControls();
  // Reopening before the append keeps the table at one totals row from run to run. An empty list
  // still gets its row, filled with zeros.
  Toplam_T->Close();
  Toplam_T->Open();
  Toplam_T->Append();
  Toplam_T->FieldByName(QStringLiteral("ISLEM_TURU"))->SetAsString(QStringLiteral("Genel Toplam"));
  for (size_t I = 0; I < std::size(MaliToplamAlanlari); ++I)
    Toplam_T->FieldByName(QStringLiteral("TOPLAM_") + QString::fromLatin1(MaliToplamAlanlari[I]))
        ->SetAsFloat(Toplamlar[I]);
  Toplam_T->Post();
}

void TF_MaliF::KartiniAcExecute() {
  const qint64 Kod = Arama_Q->FieldByName(QStringLiteral("BLRZKODU"))->AsLargeInt();
  Genel::FormAc(K_RezKF);
  // The pointer is tested after FormAc because the card may not have been created. It receives the
  // stay's key and the list query itself.
  if (K_RezKF)
    K_RezKF->RezAc(double(Kod), QString(), Arama_Q);
}

// Collects the amount fields of both datasets. FindField skips a field that does not exist yet, so
// the result may be shorter, or empty, before the list is opened.
QList<TField *> TF_MaliF::TutarAlanlari() const {
  QList<TField *> L;
  for (const char *A : MaliToplamAlanlari) {
    if (TField *F = Arama_Q->FindField(QString::fromLatin1(A)))
      L << F;
    if (TField *F = Toplam_T->FindField(QStringLiteral("TOPLAM_") + QString::fromLatin1(A)))
      L << F;
  }
  // The balances have no counterpart in Toplam_T, so they are looked up in the list alone.
  for (const char *A : {"BAKIYE", "ESKI_BAKIYE", "TOPLAM_BAKIYE"})
    if (TField *F = Arama_Q->FindField(QString::fromLatin1(A)))
      L << F;
  return L;
}
