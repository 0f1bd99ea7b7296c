/*
 * Lists account movements with the columns and filters of TCariHrListesi and shows their debit,
 * credit and balance in a one-row grid below. The constructor opens the in-memory table Alt_T and
 * binds it to that grid through Alt_S. AltToplamAl then replaces its row with sums taken from the
 * rows of Arama_Q, so it needs the list's BORC and ALACAK fields to be present.
 */
#include "misafira/accounting/F_CariHrU.h"

#include "misafira/shell/D_GenelU.h"

#include "dklib/controls/DkEditU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "dklib/core/general/DkGenelU.h"
#include "platform/db/DataSource.h"
#include "platform/db/Fields.h"

#include <cmath>

TF_CariHrF *F_CariHrF = nullptr;

namespace {

TListeAyari CariHrAyari() {
  TListeAyari A;
  A.FormAdi = QStringLiteral("F_CariHrF");
  A.Baslik = QStringLiteral("Cari Hareket Listesi");
  A.AyarTablosu = QStringLiteral("CARIHR");
  A.SayimTablosu = QStringLiteral("CARIHR");
  A.SayimAnahtari = QStringLiteral("CARIHR.BLKODU");
  A.AltToplam = true;
  A.CariAc = true;
  A.GenelAramaAnahtari = QStringLiteral("CARI_GENEL_ARAMA");
  return A;
}

} // namespace

TF_CariHrF::TF_CariHrF(TComponent *AOwner) : TCariHrListesi(AOwner, CariHrAyari(), false) {
  HareketKolonlari(false);
  Alt_T = new TDkMemoryData(this);
  Alt_T->SetName(QStringLiteral("Alt_T"));
  // AltToplamAl, TutarAlanlari and the grid columns find these fields by name.
  Alt_T->FieldDefs().Add(QStringLiteral("BORC"), ftFloat, 0);
  Alt_T->FieldDefs().Add(QStringLiteral("ALACAK"), ftFloat, 0);
  Alt_T->FieldDefs().Add(QStringLiteral("BAKIYE"), ftFloat, 0);
  Alt_T->FieldDefs().Add(QStringLiteral("BTR"), ftString, 10);
  Alt_T->Open();
  Alt_S = new TDataSource(this);
  Alt_S->SetName(QStringLiteral("Alt_S"));
  Alt_S->SetDataSet(Alt_T);
  Kolon(DKRXDBGrid2, "BORC", QStringLiteral("Borç"), 120);
  Kolon(DKRXDBGrid2, "ALACAK", QStringLiteral("Alacak"), 120);
  Kolon(DKRXDBGrid2, "BAKIYE", QStringLiteral("Bakiye"), 120);
  Kolon(DKRXDBGrid2, "BTR", QStringLiteral("B / S / A"), 60);
  DKRXDBGrid2->SetDataSource(Alt_S);
}

TF_CariHrF::~TF_CariHrF() {
  if (F_CariHrF == this)
    F_CariHrF = nullptr;
}

void TF_CariHrF::AltToplamAl() {
  // The sums of the listed movements, read from the rows the list holds (a second query
  // would go over every movement of the list's conditions again).
  const QList<double> T = ListeToplamlari({Arama_Q->FieldByName(QStringLiteral("BORC")),
                                           Arama_Q->FieldByName(QStringLiteral("ALACAK"))});
  // Rounds before comparing, so floating-point residue cannot pass for a balance. At two decimals,
  // 0.1 + 0.2 and 0.3 both become 0.30 and differ by exactly 0.
  const double Borc = TDkGenelCmp::SayiYuvarla(T[0], TutarHassasiyeti),
               Alacak = TDkGenelCmp::SayiYuvarla(T[1], TutarHassasiyeti);
  Alt_T->EmptyDataSet();
  Alt_T->Append();
  Alt_T->FieldByName(QStringLiteral("BORC"))->SetAsFloat(Borc);
  Alt_T->FieldByName(QStringLiteral("ALACAK"))->SetAsFloat(Alacak);
  // The balance carries no sign; BTR tells the side. The difference is rounded again because
  // subtraction can bring a new residue, as 0.3 - 0.1 gives 0.19999999999999998.
  Alt_T->FieldByName(QStringLiteral("BAKIYE"))
      ->SetAsFloat(TDkGenelCmp::SayiYuvarla(std::fabs(Borc - Alacak), TutarHassasiyeti));
  Alt_T->FieldByName(QStringLiteral("BTR"))
      ->SetAsString(gDkZenvaraGenel->BorcAlacakHesapla(Borc, Alacak, TutarHassasiyeti, QStringLiteral("Borç"),
                                                       QStringLiteral("Alacak"), QStringLiteral("Sıfır")));
  Alt_T->Post();
}

void TF_CariHrF::TemizleEk() {
  TimeISLEM1->SetText(QString());
  TimeISLEM2->SetText(QString());
}

// BAKIYE is looked up in the totals only, so at most five fields are returned; those not found are
// left out.
QList<TField *> TF_CariHrF::TutarAlanlari() const {
  QList<TField *> L;
  for (const char *A : {"BORC", "ALACAK"})
    if (TField *F = Arama_Q->FindField(QString::fromLatin1(A)))
      L << F;
  for (const char *A : {"BORC", "ALACAK", "BAKIYE"})
    if (TField *F = Alt_T->FindField(QString::fromLatin1(A)))
      L << F;
  return L;
}
