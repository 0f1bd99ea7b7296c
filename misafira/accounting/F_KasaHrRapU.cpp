/*
 * Lists the cash movements of table KASAHR behind a page of filters, with a carry-over grid above
 * the list and a single totals row below it. The constructor builds the controls and two in-memory
 * tables, MDevir and MAlt, which feed the extra grids. The query text starts from TabanSatirlari
 * and takes the lines of SabitSartlar, whose parameters ParametreAta fills. AltToplamAl needs the
 * filtered list: it has DevirTopla derive the carry-over from the list's SQL text when asked for,
 * then merges it with the listed sums into MAlt. DevirTopla recognises conditions by their text,
 * so wording and line layout matter.
 */
#include "misafira/accounting/F_KasaHrRapU.h"

#include "misafira/accounting/K_KasaHrU.h"
#include "misafira/accounting/KayitKartiU.h"
#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/D_GenelU.h"
#include "misafira/shell/GenelU.h"

#include "dklib/controls/DkEditU.h"
#include "dklib/controls/filter/DkFiltreComboBoxU.h"
#include "dklib/controls/filter/DkFiltreEditU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "dklib/core/general/DkGenelU.h"
#include "platform/db/DataSource.h"
#include "platform/db/Fields.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"

#include <cmath>

// Set back to nullptr by the destructor, so a caller can test it before use.
TF_KasaHrRapF *F_KasaHrRapF = nullptr;

namespace {

TListeAyari KasaHrRapAyari() {
  TListeAyari A;
  A.FormAdi = QStringLiteral("F_KasaHrRapF");
  A.Baslik = QStringLiteral("Kasa Hareket Raporu");
  A.AyarTablosu = QStringLiteral("KASAHR");
  A.SayimTablosu = QStringLiteral("KASAHR");
  A.SayimAnahtari = QStringLiteral("BLKODU");
  A.AltToplam = true;
  return A;
}

// DevirTopla finds these lines again by comparing text, so SabitSartlar and DevirTopla must both
// use these constants. The leading " AND" continues the "WHERE 1=1" of the base query.
const QString KasaGelirSarti = QStringLiteral(" AND GLTUT  > 0"), KasaGiderSarti = QStringLiteral(" AND GDTUT  > 0");
// Date and time joined into one moment. A movement without a time counts as 00:00; without the
// COALESCE the sum would be NULL and the row would fail every period comparison.
const QString KasaAni = QStringLiteral("CAST(TARIHI + COALESCE(SAATI, CAST('00:00' AS TIME)) AS TIMESTAMP)");

// The colour of both grids by the cash balance.
unsigned KasaBakiyeRengi(double ABakiye) {
  // The values are laid out as 0x00BBGGRR: below zero gives pale blue, exactly zero pale yellow,
  // above zero pale green.
  if (ABakiye < 0)
    return 0x00FEDEDA;
  if (ABakiye == 0)
    return 0x00CEF3FF;
  return 0x00E8FFCE;
}

} // namespace

// The controls are created from top to bottom, Y being the top of the next row. The memory tables
// must be open before the data sources, the grid colouring and TutarAlanlari can use their fields.
TF_KasaHrRapF::TF_KasaHrRapF(TComponent *AOwner) : TListeFormu(AOwner, KasaHrRapAyari()) {
  TabKASA = FiltreSayfasi("TabKASA", QStringLiteral("Kasa Hareket"));
  QWidget *P = TabKASA;
  // Makes one text filter bound to a column and a comparison. Two boxes on the same column, one
  // with ftBuyukEsit and one with ftKucukEsit, form a range with both ends included.
  auto Kutu = [this, P](const char *AName, const char *AField, DkFiltre::TFilterType AType, int ALeft, int ATop,
                        int AWidth) {
    auto *E = new TDkFiltreEdit(this);
    E->SetName(QString::fromLatin1(AName));
    E->SetParent(P);
    E->SetBounds(ALeft, ATop, AWidth, 22);
    E->SetF_FieldName(QString::fromLatin1(AField));
    E->SetF_FilterType(AType);
    return E;
  };
  int Y = 8;
  Etiket(P, QStringLiteral("Evrak No"), 8, Y, 80);
  EditEVRAK_NO1 = Kutu("EditEVRAK_NO1", "EVRAK_NO", DkFiltre::ftBuyukEsit, 96, Y, 96);
  EditEVRAK_NO2 = Kutu("EditEVRAK_NO2", "EVRAK_NO", DkFiltre::ftKucukEsit, 214, Y, 92);
  Y += 26;
  Etiket(P, QStringLiteral("Açıklama"), 8, Y, 80);
  EditACIKLAMA = Kutu("EditACIKLAMA", "ACIKLAMA", DkFiltre::ftLike2, 96, Y, 210);
  Y += 26;
  auto Grup = [this, P](const char *AName, const char *AField, int ATop) {
    auto *C = new TDkFiltreComboBox(this);
    C->SetName(QString::fromLatin1(AName));
    C->SetParent(P);
    C->SetBounds(96, ATop, 210, 22);
    C->SetF_FieldName(QString::fromLatin1(AField));
    C->SetF_FilterType(DkFiltre::ftEsit);
    return C;
  };
  Etiket(P, QStringLiteral("Grubu"), 8, Y, 80);
  DkFiltreComboBox1 = Grup("DkFiltreComboBox1", "GRUBU", Y);
  // The choices are read on each entry into the box and not once at start, so groups added
  // meanwhile appear.
  DkFiltreComboBox1->OnEnter = [this](TObject *) { GrupDoldur(DkFiltreComboBox1, false); };
  Y += 26;
  Etiket(P, QStringLiteral("Alt Grubu"), 8, Y, 80);
  DkFiltreComboBox3 = Grup("DkFiltreComboBox3", "ALT_GRUBU", Y);
  // The sub-groups depend on the text of DkFiltreComboBox1 at this moment, so they have to be read
  // again on each entry.
  DkFiltreComboBox3->OnEnter = [this](TObject *) { GrupDoldur(DkFiltreComboBox3, true); };
  Y += 26;
  Etiket(P, QStringLiteral("Bilg.Kodu"), 8, Y, 80);
  EditBLKODU1 = Kutu("EditBLKODU1", "BLKODU", DkFiltre::ftBuyukEsit, 96, Y, 96);
  // BLKODU is a numeric key, so both of its bounds are marked as integers, unlike the document
  // number above.
  EditBLKODU1->SetF_FieldType(DkEdit::ftInteger);
  EditBLKODU2 = Kutu("EditBLKODU2", "BLKODU", DkFiltre::ftKucukEsit, 214, Y, 92);
  EditBLKODU2->SetF_FieldType(DkEdit::ftInteger);
  Y += 26;
  Etiket(P, QStringLiteral("Özel Kodu"), 8, Y, 80);
  EditOZEL_KODU = new TDkFiltreBtnEdit(this);
  EditOZEL_KODU->SetName(QStringLiteral("EditOZEL_KODU"));
  EditOZEL_KODU->SetParent(P);
  EditOZEL_KODU->SetBounds(96, Y, 210, 22);
  EditOZEL_KODU->SetF_FieldName(QStringLiteral("OZEL_KODU"));
  EditOZEL_KODU->SetF_FilterType(DkFiltre::ftLike2);
  EditOZEL_KODU->OnButtonClick = [this](TObject *) {
    Genel::OzelKodSec(this, nullptr, QStringLiteral("KASAHR"), EditOZEL_KODU, QStringLiteral("OZEL_KODU"), QString());
  };
  Y += 26;
  auto *GroupTARIH = new TGroupBox(this);
  GroupTARIH->SetName(QStringLiteral("GroupTARIH"));
  GroupTARIH->SetParent(P);
  GroupTARIH->SetCaption(QStringLiteral("İşlem Tarihi"));
  GroupTARIH->SetBounds(8, Y, 300, 74);
  // Builds one date and time pair. The date box is the return value and the time box comes back
  // through ASaat. Both are plain controls without a filter field, which is why DonemSartlari
  // writes their conditions and TemizleEk empties them.
  auto Zamani = [this, GroupTARIH](const char *ADate, const char *ATime, int ATop, const QString &ACap,
                                   TDkTimeEdit *&ASaat) {
    Etiket(GroupTARIH, ACap, 10, ATop, 70);
    auto *D = new TDateEdit(this);
    D->SetName(QString::fromLatin1(ADate));
    D->SetParent(GroupTARIH);
    D->SetBounds(88, ATop, 100, 22);
    Etiket(GroupTARIH, QStringLiteral("Saat"), 194, ATop, 30);
    ASaat = new TDkTimeEdit(this);
    ASaat->SetName(QString::fromLatin1(ATime));
    ASaat->SetParent(GroupTARIH);
    ASaat->SetBounds(228, ATop, 60, 22);
    return D;
  };
  DateTARIH1 = Zamani("DateTARIH1", "TimeTARIH1", 20, QStringLiteral("Tarihinden"), TimeTARIH1);
  DateTARIH2 = Zamani("DateTARIH2", "TimeTARIH2", 46, QStringLiteral("Tarihine"), TimeTARIH2);
  Y += 80;
  RadioHESAP = new TRadioGroup(this);
  RadioHESAP->SetName(QStringLiteral("RadioHESAP"));
  RadioHESAP->SetParent(P);
  RadioHESAP->SetCaption(QStringLiteral("Hesap"));
  RadioHESAP->SetBounds(8, Y, 300, 56);
  RadioHESAP->SetColumns(3);
  RadioHESAP->SetItemsList({QStringLiteral("Gelirler"), QStringLiteral("Giderler"), QStringLiteral("Hepsi")});
  // Index 2, "Hepsi", adds no condition on the side; TemizleEk returns to the same value.
  RadioHESAP->SetItemIndex(2);
  Y += 62;
  CheckDEVIR = new TCheckBox(this);
  CheckDEVIR->SetName(QStringLiteral("CheckDEVIR"));
  CheckDEVIR->SetParent(P);
  CheckDEVIR->SetCaption(QStringLiteral("Devirleri Alt Toplama Ekle"));
  CheckDEVIR->SetBounds(8, Y, 300, 20);
  Y += 26;
  LabelTARIH = new TLabel(this);
  LabelTARIH->SetName(QStringLiteral("LabelTARIH"));
  LabelTARIH->SetParent(P);
  LabelTARIH->SetBounds(8, Y, 300, 18);
  LabelTARIH->SetCaption(QString());

  Kolon(DKRXDBGrid1, "EVRAK_NO", QStringLiteral("Evrak No"), 70);
  Kolon(DKRXDBGrid1, "TARIHI", QStringLiteral("İşlem Tarihi"), 80);
  Kolon(DKRXDBGrid1, "SAATI", QStringLiteral("Saati"), 60);
  Kolon(DKRXDBGrid1, "GLTUT", QStringLiteral("Gelir"), 90);
  Kolon(DKRXDBGrid1, "GDTUT", QStringLiteral("Gider"), 90);
  Kolon(DKRXDBGrid1, "OZEL_KODU", QStringLiteral("Özel Kodu"), 80);
  Kolon(DKRXDBGrid1, "GRUBU", QStringLiteral("Grubu"), 80);
  Kolon(DKRXDBGrid1, "ALT_GRUBU", QStringLiteral("Alt Grubu"), 80);
  Kolon(DKRXDBGrid1, "ACIKLAMA", QStringLiteral("Açıklama"), 160);
  Kolon(DKRXDBGrid1, "ENTEGRASYON_STR", QStringLiteral("Entegrasyon"), 200);
  Kolon(DKRXDBGrid1, "BLKODU", QStringLiteral("Bilg.Kodu"), 60);
  Kolon(DKRXDBGrid1, "KAYDEDEN", QStringLiteral("Kaydeden"), 80);
  Kolon(DKRXDBGrid1, "DEGISTIREN", QStringLiteral("Değiştiren"), 80);
  Kolon(DKRXDBGrid1, "DEGISTIRME_TARIHI", QStringLiteral("Değişt.Tarihi"), 80);
  // Tints the rows that hold an expense. A highlighted cell is left alone so that the selection
  // stays visible.
  DKRXDBGrid1->OnGetCellParams = [](TObject *, TField *Field, TFont &, TColor &Background, bool Highlight) {
    if (!Highlight && Field && Field->DataSet() && Field->DataSet()->FieldByName(QStringLiteral("GDTUT"))->AsFloat() > 0)
      Background = static_cast<TColor>(0x00F9F2DD);
  };

  // Creates an open in-memory table owned by the form. The number beside each name decides the
  // type: 0 makes a float field, any other value a string field of that length.
  auto Bellek = [this](const char *AName, const QList<QPair<const char *, int>> &AAlanlar) {
    auto *M = new TDkMemoryData(this);
    M->SetName(QString::fromLatin1(AName));
    for (const auto &[Ad, Boy] : AAlanlar)
      M->FieldDefs().Add(QString::fromLatin1(Ad), Boy ? ftString : ftFloat, Boy);
    M->Open();
    return M;
  };
  MDevir = Bellek("MDevir", {{"GELIR", 0}, {"GIDER", 0}, {"BAKIYE", 0}, {"GELIR_STR", 25}, {"GIDER_STR", 25}});
  // BTR has room for 6 characters, just enough for "Alacak", the longest of the side words
  // AltToplamAl passes on. A longer word needs a wider field.
  MAlt = Bellek("MAlt", {{"DEVIR", 0}, {"GELIR", 0}, {"GIDER", 0}, {"BAKIYE", 0}, {"BTR", 6}});
  Devir_S = new TDataSource(this);
  Devir_S->SetName(QStringLiteral("Devir_S"));
  Devir_S->SetDataSet(MDevir);
  Alt_S = new TDataSource(this);
  Alt_S->SetName(QStringLiteral("Alt_S"));
  Alt_S->SetDataSet(MAlt);
  // The carry-over above the list.
  DKRXDBGridUst = new TDKRXDBGrid(this);
  DKRXDBGridUst->SetName(QStringLiteral("DKRXDBGridUst"));
  // Shares the parent of the main grid, so that alTop places it directly in the list area.
  DKRXDBGridUst->SetParent(DKRXDBGrid1->parentWidget());
  DKRXDBGridUst->SetAlign(alTop);
  DKRXDBGridUst->SetHeight(48);
  DKRXDBGridUst->SetReadOnly(true);
  DKRXDBGridUst->SetOptions((DKRXDBGridUst->Options() & ~dgEditing) | dgRowSelect);
  // Stays hidden until AltToplamAl finds a carry-over row to show.
  DKRXDBGridUst->SetVisible(false);
  Kolon(DKRXDBGridUst, "GELIR", QStringLiteral("Toplam Gelir"), 120);
  Kolon(DKRXDBGridUst, "GIDER", QStringLiteral("Toplam Gider"), 120);
  Kolon(DKRXDBGridUst, "BAKIYE", QStringLiteral("Devir Toplamı"), 120);
  DKRXDBGridUst->SetDataSource(Devir_S);
  Kolon(DKRXDBGrid2, "DEVIR", QStringLiteral("Devir Toplamı"), 120);
  Kolon(DKRXDBGrid2, "GELIR", QStringLiteral("Gelir Toplamı"), 120);
  Kolon(DKRXDBGrid2, "GIDER", QStringLiteral("Gider Toplamı"), 120);
  Kolon(DKRXDBGrid2, "BAKIYE", QStringLiteral("Bugünkü Kasa Toplamı"), 140);
  Kolon(DKRXDBGrid2, "BTR", QStringLiteral("B / S / A"), 60);
  DKRXDBGrid2->SetDataSource(Alt_S);
  // Both grids take their colour from the balance in MAlt, so the carry-over grid shows the state
  // of the totals row and not that of its own row. The emptiness test is needed because MAlt has
  // no row when there is neither a carry-over nor a listed amount.
  auto Renk = [this](TObject *, TField *, TFont &, TColor &Background, bool Highlight) {
    if (!Highlight && MAlt->Active() && !MAlt->IsEmpty())
      Background = static_cast<TColor>(KasaBakiyeRengi(MAlt->FieldByName(QStringLiteral("BAKIYE"))->AsFloat()));
  };
  DKRXDBGrid2->OnGetCellParams = Renk;
  DKRXDBGridUst->OnGetCellParams = Renk;
}

// The pointer is cleared only by the instance it refers to, so destroying another instance leaves
// it intact.
TF_KasaHrRapF::~TF_KasaHrRapF() {
  if (F_KasaHrRapF == this)
    F_KasaHrRapF = nullptr;
}

// DevirTopla skips exactly these two lines at the head of the query text. Adding or joining lines
// here means changing its start index as well.
QStringList TF_KasaHrRapF::TabanSatirlari() const {
  return {QStringLiteral("SELECT * FROM KASAHR"), QStringLiteral("WHERE 1=1")};
}

// A blank date box gives no bound, even when its time box is filled. The end bound is "<=" for a
// bare date but "<" for a moment, because ParametreAta moves that moment one minute on. Each line
// must contain TARIHI, or DevirTopla would carry the period over into its own query.
QStringList TF_KasaHrRapF::DonemSartlari() const {
  QStringList L;
  if (!DateTARIH1->IsBlank())
    L << (TimeTARIH1->IsEmpty() ? QStringLiteral(" AND TARIHI >= :DONEM1")
                                : QStringLiteral(" AND ") + KasaAni + QStringLiteral(" >= :DONEM1"));
  if (!DateTARIH2->IsBlank())
    L << (TimeTARIH2->IsEmpty() ? QStringLiteral(" AND TARIHI <= :DONEM2")
                                : QStringLiteral(" AND ") + KasaAni + QStringLiteral(" < :DONEM2"));
  return L;
}

// The side comes first and the period after it; an index other than 0 or 1 leaves both sides in
// the list.
QStringList TF_KasaHrRapF::SabitSartlar() const {
  QStringList L;
  if (RadioHESAP->ItemIndex() == 0)
    L << KasaGelirSarti;
  else if (RadioHESAP->ItemIndex() == 1)
    L << KasaGiderSarti;
  return L + DonemSartlari();
}

void TF_KasaHrRapF::ParametreAta(TDkAdQuery *AQuery) {
  // The end bound of a time takes its whole minute.
  if (TParam *P = AQuery->FindParam(QStringLiteral("DONEM1"))) {
    // A date value counts days in its whole part and the time of day in its fraction. The floor
    // drops any time the date box holds before the time box's share is added.
    const double G = std::floor(DateTARIH1->Date());
    P->SetAsDateTime(TimeTARIH1->IsEmpty() ? G : G + TimeTARIH1->Time());
  }
  if (TParam *P = AQuery->FindParam(QStringLiteral("DONEM2"))) {
    const double G = std::floor(DateTARIH2->Date());
    // 1.0 / 1440.0 is one minute of a day. An end time of 14:30 is bound as 14:31, and with the
    // "<" of DonemSartlari a movement at 14:30:59 is still listed while one at 14:31:00 is not.
    P->SetAsDateTime(TimeTARIH2->IsEmpty() ? G : G + TimeTARIH2->Time() + 1.0 / 1440.0);
  }
  // Present only in the query of DevirTopla, whereas the DONEM parameters are only in the list's
  // conditions. FindParam with a null test lets this one method serve both queries.
  if (TParam *P = AQuery->FindParam(QStringLiteral("DEVIR_TARIHI")))
    P->SetAsDateTime(std::floor(DateTARIH1->Date()));
}

void TF_KasaHrRapF::DevirTopla() {
  // Emptied first, so the table holds one row at most and nothing from an earlier filtering. A
  // start date must be set, since ParametreAta reads it for the upper bound.
  MDevir->EmptyDataSet();
  // The list's filter lines without the period (every line naming TARIHI) and the side.
  QStringList Satirlar = Arama_QSQL_Text.split(QLatin1Char('\n'));
  QStringList Sartlar;
  // Starts after the two lines of TabanSatirlari; what follows are conditions, handled one line at
  // a time.
  for (int I = 2; I < Satirlar.size(); ++I) {
    const QString &S = Satirlar[I];
    // The period has to go because the carry-over lies before it. The side goes too, so that a
    // list of "Gelirler" alone still carries over income and expense together. Lines are trimmed
    // to compare equal whatever blanks surround them.
    if (S.contains(QStringLiteral("TARIHI")) || S.trimmed() == KasaGelirSarti.trimmed() ||
        S.trimmed() == KasaGiderSarti.trimmed())
      continue;
    // The table is aliased as KH in the query below, so column names qualified with KASAHR must
    // follow the alias.
    Sartlar << QString(S).replace(QStringLiteral("KASAHR."), QStringLiteral("KH."));
  }
  TDkAdQuery Q(nullptr);
  // Runs in the list's own connection and transaction, so both read under the same transaction.
  Q.SetConnection(Arama_Q->Connection());
  Q.SetTransaction(Arama_Q->Transaction());
  // The end is exclusive: with a start date of the 10th, movements up to and including the 9th are
  // summed and the 10th belongs to the list.
  Q.SQL()->SetText(QStringLiteral("SELECT SUM(COALESCE(KH.GLTUT,0)), SUM(COALESCE(KH.GDTUT,0)) FROM KASAHR KH\n"
                                  "WHERE 1=1\n") +
                   Sartlar.join(QLatin1Char('\n')) + QStringLiteral("\n AND KH.TARIHI < :DEVIR_TARIHI"));
  ParametreAta(&Q);
  Q.Open();
  const double Gelir = Q.Fields()[0]->AsFloat(), Gider = Q.Fields()[1]->AsFloat();
  Q.Close();
  // Without an amount no row is written, and the empty MDevir is what AltToplamAl takes as "no
  // carry-over".
  if (Gelir > 0 || Gider > 0) {
    MDevir->Append();
    MDevir->FieldByName(QStringLiteral("GELIR"))->SetAsFloat(Gelir);
    MDevir->FieldByName(QStringLiteral("GIDER"))->SetAsFloat(Gider);
    // The sign is kept here: an income of 1000 and an expense of 1200 give -200.
    MDevir->FieldByName(QStringLiteral("BAKIYE"))->SetAsFloat(TDkGenelCmp::SayiYuvarla(Gelir - Gider, TutarHassasiyeti));
    MDevir->Post();
  }
}

void TF_KasaHrRapF::AltToplamAl() {
  // The carry-over, when asked for and the period has a start.
  const bool Devir = CheckDEVIR->Checked() && !DateTARIH1->IsBlank();
  if (Devir)
    DevirTopla();
  else
    MDevir->EmptyDataSet();
  // Must follow the refill of MDevir above, since visibility depends on whether a row was written.
  DKRXDBGridUst->SetVisible(Devir && !MDevir->IsEmpty());
  MAlt->EmptyDataSet();
  // A new row starts with empty fields. Zeros make all four amounts show and give the additions
  // below a defined start.
  auto Sifir = [this] {
    for (const char *A : {"DEVIR", "GELIR", "GIDER", "BAKIYE"})
      MAlt->FieldByName(QString::fromLatin1(A))->SetAsFloat(0);
  };
  // Runs once or not at all. The carry-over alone already makes a totals row, with its own amount
  // as the balance and BTR left unset.
  for (MDevir->First(); !MDevir->Eof(); MDevir->Next()) {
    MAlt->Append();
    Sifir();
    const double D = MDevir->FieldByName(QStringLiteral("BAKIYE"))->AsFloat();
    MAlt->FieldByName(QStringLiteral("DEVIR"))->SetAsFloat(D);
    MAlt->FieldByName(QStringLiteral("BAKIYE"))->SetAsFloat(D);
    MAlt->Post();
  }
  // The income and expense of the listed rows, read from the rows the list holds.
  const QList<double> T =
      ListeToplamlari({Arama_Q->FieldByName(QStringLiteral("GLTUT")), Arama_Q->FieldByName(QStringLiteral("GDTUT"))});
  // The sums come back in the order in which the two fields were passed, income first.
  const double Gelir = T[0], Gider = T[1];
  if (Gelir > 0 || Gider > 0) {
    // The listed sums go into the carry-over row if there is one, so that MAlt never holds more
    // than one row.
    if (MAlt->IsEmpty()) {
      MAlt->Append();
      Sifir();
    } else {
      MAlt->First();
      MAlt->Edit();
    }
    // GELIR and GIDER are still zero at this point, so G and C are the sums of the list; only D
    // brings in the carry-over.
    const double G = MAlt->FieldByName(QStringLiteral("GELIR"))->AsFloat() + Gelir;
    const double C = MAlt->FieldByName(QStringLiteral("GIDER"))->AsFloat() + Gider;
    const double D = MAlt->FieldByName(QStringLiteral("DEVIR"))->AsFloat();
    MAlt->FieldByName(QStringLiteral("GELIR"))->SetAsFloat(G);
    MAlt->FieldByName(QStringLiteral("GIDER"))->SetAsFloat(C);
    MAlt->FieldByName(QStringLiteral("BAKIYE"))->SetAsFloat(TDkGenelCmp::SayiYuvarla(std::fabs(G + D - C), TutarHassasiyeti));
    // Only the period's income and expense are compared; D is not passed on.
    MAlt->FieldByName(QStringLiteral("BTR"))
        ->SetAsString(gDkZenvaraGenel->BorcAlacakHesapla(G, C, TutarHassasiyeti, QStringLiteral("Borç"),
                                                         QStringLiteral("Alacak"), QStringLiteral("Sıfır")));
    MAlt->Post();
  }
  // The caption shows the period only when both ends are set; a period open on one side leaves it
  // empty.
  LabelTARIH->SetCaption(!DateTARIH1->IsBlank() && !DateTARIH2->IsBlank()
                             ? DateToStr(DateTARIH1->Date()) + QStringLiteral(" - ") + DateToStr(DateTARIH2->Date())
                             : QString());
}

// Resets the plain controls. An empty text is what makes IsBlank and IsEmpty true, and so removes
// the period's conditions from the next query.
void TF_KasaHrRapF::TemizleEk() {
  for (TDateEdit *D : {DateTARIH1, DateTARIH2})
    D->SetText(QString());
  for (TDkTimeEdit *T : {TimeTARIH1, TimeTARIH2})
    T->SetText(QString());
  RadioHESAP->SetItemIndex(2);
}

// Adds the text column that the grid already names in the constructor. It is not part of the
// table: HesapliAlanlar computes it, and Size must cover the longest text given there.
void TF_KasaHrRapF::HesapliAlanlariEkle() {
  auto *F = new TStringField(ftString, this);
  F->SetFieldName(QStringLiteral("ENTEGRASYON_STR"));
  F->Size = 100;
  F->FieldKind = fkCalculated;
  F->SetDataSet(Arama_Q);
}

// Turns the integration code of a record into readable text. The list is static, so it is built
// once and not for each record.
void TF_KasaHrRapF::HesapliAlanlar(TDataSet *ADataSet) {
  static const QList<QPair<QString, QString>> Adlar{
      {QStringLiteral("STGIRIS"), QStringLiteral("< Stok Giriş Entegrasyonu >")},
      {QStringLiteral("STCIKIS"), QStringLiteral("< Müşteri Faturası Entegrasyonu >")},
      {QStringLiteral("MSHFATURA"), QStringLiteral("< Müstahsil Faturası Entegrasyonu >")},
      {QStringLiteral("REHIN"), QStringLiteral("< Rehin Hareket Entegrasyonu >")},
      {QStringLiteral("CEKSEN"), QStringLiteral("< Çek / Senet Hareket Entegrasyonu >")},
      {QStringLiteral("CARIHR"), QStringLiteral("< Cari Hareket Entegrasyonu >")},
      {QStringLiteral("BANKAHR"), QStringLiteral("< Banka Hareket Entegrasyonu >")}};
  const QString E = ADataSet->FieldByName(QStringLiteral("ENTEGRASYON"))->AsString();
  QString Metin;
  // A code that is not in the list, or an empty one, leaves the text empty.
  for (const auto &[Kod, Ad] : Adlar)
    if (E == Kod)
      Metin = Ad;
  ADataSet->FieldByName(QStringLiteral("ENTEGRASYON_STR"))->SetAsString(Metin);
}

void TF_KasaHrRapF::KartiniAcExecute() {
  const qint64 Kod = Arama_Q->FieldByName(QStringLiteral("BLKODU"))->AsLargeInt();
  gKartBlKodu = Kod;
  // Set together with gKartBlKodu before FormAc, so both values are in place while the card opens.
  // A movement that came from the bank side is marked as a transfer between cash and bank.
  KasaBankaTransferi = Arama_Q->FieldByName(QStringLiteral("ENTEGRASYON"))->AsString() == QStringLiteral("BANKAHR");
  Genel::FormAc(K_KasaHrF);
  // The card may not exist even after FormAc, hence the test. It receives the list's query along
  // with the key of the current row.
  if (K_KasaHrF)
    K_KasaHrF->HareketKartAc(QString(), Arama_Q, Kod);
}

// The list's fields are looked up with FindField because they may not exist yet, and are then left
// out. The memory tables are open from the constructor on, so FieldByName can be used for them.
QList<TField *> TF_KasaHrRapF::TutarAlanlari() const {
  QList<TField *> L;
  for (const char *A : {"GLTUT", "GDTUT"})
    if (TField *F = Arama_Q->FindField(QString::fromLatin1(A)))
      L << F;
  for (const char *A : {"GELIR", "GIDER", "BAKIYE"})
    L << MDevir->FieldByName(QString::fromLatin1(A));
  for (const char *A : {"DEVIR", "GELIR", "GIDER", "BAKIYE"})
    L << MAlt->FieldByName(QString::fromLatin1(A));
  return L;
}

QWidget *TF_KasaHrRapF::IlkKontrol() const { return EditEVRAK_NO1; }

// Takes the day from the database server, so the clock of the workstation does not matter. Other
// filters stay as they are and narrow the daily report too.
void TF_KasaHrRapF::GunlukRapor() {
  const double Bugun = std::floor(gDkZenvaraGenel->GetServerDate(D_Genel->Ana_DB));
  DateTARIH1->SetDate(Bugun);
  DateTARIH2->SetDate(Bugun);
  // Filled time boxes switch both bounds to comparing moments. With 23:59 the end is bound as
  // 00:00 of the next day, exclusive, so the whole day is covered.
  TimeTARIH1->SetText(QStringLiteral("00:00"));
  TimeTARIH2->SetText(QStringLiteral("23:59"));
  Filtrele();
}

void TF_KasaHrRapF::GrupDoldur(TDkFiltreComboBox *ACombo, bool AAlt) {
  // Remembered before the list is cleared and put back at the end, so refilling does not lose the
  // user's filter text.
  const QString Secili = ACombo->Text();
  ACombo->Items().Clear();
  // The old choices are already gone here, so the box offers nothing when there is no connection,
  // or when sub-groups are asked for without a group.
  if (!D_Genel || !D_Genel->Ana_DB->Connected() || (AAlt && DkFiltreComboBox1->Text().trimmed().isEmpty()))
    return;
  TDkAdQuery Q(nullptr);
  Q.SetConnection(D_Genel->Ana_DB);
  Q.SetTransaction(D_Genel->Ana_TR);
  Q.SQL()->SetText(AAlt ? QStringLiteral("SELECT ALT_GRUP_ADI FROM GENEL_ALTGRUP WHERE ENTEGRASYON=:P1 AND GRUP_ADI=:P2 "
                                         "ORDER BY ALT_GRUP_ADI")
                        : QStringLiteral("SELECT GRUP_ADI FROM GENEL_GRUP WHERE ENTEGRASYON=:P1 ORDER BY GRUP_ADI"));
  Q.ParamByName(QStringLiteral("P1"))->SetAsString(QStringLiteral("KASAHR"));
  // P2 exists only in the sub-group query, so it may be bound only in that case.
  if (AAlt)
    Q.ParamByName(QStringLiteral("P2"))->SetAsString(DkFiltreComboBox1->Text());
  Q.Open();
  TDkGenelCmp::ComboVeriAktarBase(&Q, {ACombo}, true, nullptr);
  ACombo->SetText(Secili);
}
