/*
 * Lists the account movements of CARIHR, leaving out two kinds, and shows their income and expense
 * per kind below the list. ALACAK is presented as income and BORC as expense. The base class
 * supplies the list, its conditions and parameters; AltToplamAl reuses them in Alt_Q to sum by
 * kind, then writes one row per kind and a grand total into MAlt, which feeds the lower grid. A
 * row of MAlt without ISLEM_TURU is the grand total, and the grid colouring relies on that.
 */
#include "misafira/accounting/F_KasaHrU.h"

#include "misafira/shell/D_GenelU.h"
#include "misafira/shell/MuhasebeKodlariU.h"

#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "dklib/core/general/DkGenelU.h"
#include "platform/db/DataSource.h"
#include "platform/db/Fields.h"

#include <cmath>

TF_KasaHrF *F_KasaHrF = nullptr;

namespace {

TListeAyari KasaHrAyari() {
  TListeAyari A;
  A.FormAdi = QStringLiteral("F_KasaHrF");
  A.Baslik = QStringLiteral("Cari İşlem Raporu");
  A.AyarTablosu = QStringLiteral("CARIHR");
  A.SayimTablosu = QStringLiteral("CARIHR");
  A.SayimAnahtari = QStringLiteral("CARIHR.BLKODU");
  A.AltToplam = true;
  A.CariAc = true;
  A.GenelAramaAnahtari = QStringLiteral("CARI_GENEL_ARAMA");
  return A;
}

// The side of income and expense: more expense "Gider", equal "Sıfır", else "Gelir".
QString Taraf(double ABorc, double AAlacak) {
  // The equality test is exact, so callers pass amounts already rounded; otherwise a tiny
  // floating-point remainder would turn "Sıfır" into one of the sides.
  if (ABorc > AAlacak)
    return QStringLiteral("Gider");
  if (ABorc == AAlacak)
    return QStringLiteral("Sıfır");
  return QStringLiteral("Gelir");
}

} // namespace

TF_KasaHrF::TF_KasaHrF(TComponent *AOwner) : TCariHrListesi(AOwner, KasaHrAyari(), true) {
  HareketKolonlari(true);
  GroupALT->SetHeight(150);
  Alt_Q = new TDkAdQuery(this);
  Alt_Q->SetName(QStringLiteral("Alt_Q"));
  // Without the data module the query simply stays unconnected, and the form can still be
  // constructed.
  if (D_Genel) {
    Alt_Q->SetConnection(D_Genel->Ana_DB);
    Alt_Q->SetTransaction(D_Genel->Ana_DB->Transaction());
  }
  MAlt = new TDkMemoryData(this);
  MAlt->SetName(QStringLiteral("MAlt"));
  // Left null in the grand total row, so it must not be given a default value.
  MAlt->FieldDefs().Add(QStringLiteral("ISLEM_TURU"), ftInteger, 0);
  MAlt->FieldDefs().Add(QStringLiteral("ISLEM_TURU_STR"), ftString, 20);
  MAlt->FieldDefs().Add(QStringLiteral("ISLEM_TURU_C"), ftString, 20);
  MAlt->FieldDefs().Add(QStringLiteral("BORC"), ftFloat, 0);
  MAlt->FieldDefs().Add(QStringLiteral("ALACAK"), ftFloat, 0);
  MAlt->FieldDefs().Add(QStringLiteral("BAKIYE"), ftFloat, 0);
  MAlt->FieldDefs().Add(QStringLiteral("BTR"), ftString, 10);
  MAlt->Open();
  Alt_S = new TDataSource(this);
  Alt_S->SetName(QStringLiteral("Alt_S"));
  Alt_S->SetDataSet(MAlt);
  Kolon(DKRXDBGrid2, "ISLEM_TURU_C", QStringLiteral("İşlem Türü"), 120);
  Kolon(DKRXDBGrid2, "ALACAK", QStringLiteral("Gelir"), 120);
  Kolon(DKRXDBGrid2, "BORC", QStringLiteral("Gider"), 120);
  Kolon(DKRXDBGrid2, "BAKIYE", QStringLiteral("Bakiye"), 120);
  Kolon(DKRXDBGrid2, "BTR", QStringLiteral("B / S / A"), 60);
  DKRXDBGrid2->SetDataSource(Alt_S);
  // Debit rows, the kind cell by kind, and the grand total red with white text.
  DKRXDBGrid2->OnGetCellParams = [](TObject *, TField *Field, TFont &Font, TColor &Background, bool Highlight) {
    if (Highlight || !Field || !Field->DataSet())
      return;
    TDataSet *D = Field->DataSet();
    TField *T = D->FieldByName(QStringLiteral("ISLEM_TURU"));
    // No kind means the grand total. The return keeps the expense tint below from replacing its
    // red.
    if (T->IsNull()) {
      Background = static_cast<TColor>(0x000000FF);
      Font.Color = static_cast<TColor>(0x00FFFFFF);
      return;
    }
    // Applied to the whole row first; the kind cell is painted over it afterwards, so the order
    // matters.
    if (D->FieldByName(QStringLiteral("BORC"))->AsFloat() > 0)
      Background = static_cast<TColor>(0x00F9F2DD);
    // Indexed directly by the kind, values being 0x00BBGGRR. Entries 0 and 6 keep the positions
    // right although SabitSartlar excludes those kinds. A kind above 8 has no entry and keeps the
    // row's colour.
    static const unsigned Renkler[] = {0x000000FF, 0x00FF0000, 0x00FF00FF, 0x00800000, 0x00008000,
                                       0x00800080, 0x00808080, 0x00000080, 0x000080FF};
    const int Tur = T->AsInteger();
    if (Field->FieldName() == QStringLiteral("ISLEM_TURU_C") && Tur >= 0 && Tur <= 8) {
      Background = static_cast<TColor>(Renkler[Tur]);
      Font.Color = static_cast<TColor>(0x00FFFFFF);
    }
  };
}

TF_KasaHrF::~TF_KasaHrF() {
  if (F_KasaHrF == this)
    F_KasaHrF = nullptr;
}

// In SQL a NULL compared with NOT IN is not true, so movements without a kind drop out as well.
QStringList TF_KasaHrF::SabitSartlar() const { return {QStringLiteral(" AND CARIHR.ISLEM_TURU NOT IN (0,6)")}; }

void TF_KasaHrF::AltToplamAl() {
  // The sums per kind over the list's own conditions.
  Alt_Q->Close();
  // GROUP BY has to come after the conditions, so it is appended to the finished text. The
  // parameters are bound only after that, since they belong to this text.
  Alt_Q->SQL()->SetText(TopToplamSQL(QStringLiteral("SELECT CARIHR.ISLEM_TURU, COALESCE(SUM(CARIHR.BORC), 0) AS BORC, "
                                                    "COALESCE(SUM(CARIHR.ALACAK), 0) AS ALACAK FROM CARIHR")) +
                        QStringLiteral("\nGROUP BY CARIHR.ISLEM_TURU"));
  ParametreAta(Alt_Q);
  Alt_Q->Open();
  MAlt->EmptyDataSet();
  double TopBorc = 0, TopAlacak = 0;
  // Writes one row. An invalid ATur leaves ISLEM_TURU null. The balance is stored without a sign
  // and BTR names the side: an expense of 1200 against an income of 1000 gives 200 and "Gider".
  auto Satir = [this](const QVariant &ATur, const QString &AAdi, double ABorc, double AAlacak) {
    MAlt->Append();
    if (ATur.isValid())
      MAlt->FieldByName(QStringLiteral("ISLEM_TURU"))->SetAsInteger(ATur.toInt());
    MAlt->FieldByName(QStringLiteral("ISLEM_TURU_STR"))->SetAsString(AAdi);
    MAlt->FieldByName(QStringLiteral("ISLEM_TURU_C"))->SetAsString(AAdi);
    MAlt->FieldByName(QStringLiteral("BORC"))->SetAsFloat(ABorc);
    MAlt->FieldByName(QStringLiteral("ALACAK"))->SetAsFloat(AAlacak);
    MAlt->FieldByName(QStringLiteral("BAKIYE"))
        ->SetAsFloat(TDkGenelCmp::SayiYuvarla(std::fabs(ABorc - AAlacak), TutarHassasiyeti));
    MAlt->FieldByName(QStringLiteral("BTR"))->SetAsString(Taraf(ABorc, AAlacak));
    MAlt->Post();
  };
  for (Alt_Q->First(); !Alt_Q->Eof(); Alt_Q->Next()) {
    // The side words compare the sums rounded to the amount precision.
    const double Borc = TDkGenelCmp::SayiYuvarla(Alt_Q->FieldByName(QStringLiteral("BORC"))->AsFloat(), TutarHassasiyeti);
    const double Alacak =
        TDkGenelCmp::SayiYuvarla(Alt_Q->FieldByName(QStringLiteral("ALACAK"))->AsFloat(), TutarHassasiyeti);
    const QVariant Tur = Alt_Q->FieldByName(QStringLiteral("ISLEM_TURU"))->Value();
    Satir(Tur.isNull() ? QVariant() : Tur, MuhasebeKodlari::CariHrIslemTuruAdi(Tur), Borc, Alacak);
    // The rounded sums are added up, so the grand total agrees with the rows shown above it.
    TopBorc += Borc;
    TopAlacak += Alacak;
  }
  Alt_Q->Close();
  // Adding can bring back small binary remainders, so the totals are rounded again before Taraf
  // compares them.
  TopBorc = TDkGenelCmp::SayiYuvarla(TopBorc, TutarHassasiyeti);
  TopAlacak = TDkGenelCmp::SayiYuvarla(TopAlacak, TutarHassasiyeti);
  // Written last and in every case: with no movements it is the only row, with zeros and "Sıfır".
  Satir(QVariant(), QStringLiteral("Genel Toplam"), TopBorc, TopAlacak);
}

// Collects the amount fields of the list and of the totals; a field that does not exist at the
// time is skipped.
QList<TField *> TF_KasaHrF::TutarAlanlari() const {
  QList<TField *> L;
  for (const char *A : {"BORC", "ALACAK"})
    if (TField *F = Arama_Q->FindField(QString::fromLatin1(A)))
      L << F;
  for (const char *A : {"BORC", "ALACAK", "BAKIYE"})
    if (TField *F = MAlt->FindField(QString::fromLatin1(A)))
      L << F;
  return L;
}
