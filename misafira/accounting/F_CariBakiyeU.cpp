#include "misafira/accounting/F_CariBakiyeU.h"

#include "misafira/shell/D_GenelU.h"

#include "dklib/controls/filter/DkFiltreCalcEditU.h"
#include "dklib/controls/filter/DkFiltreComboBoxU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "dklib/core/general/DkGenelU.h"
#include "platform/db/DataSource.h"
#include "platform/db/Fields.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/StdCtrls.h"

#include <cmath>

TF_CariBakiyeF *F_CariBakiyeF = nullptr;

namespace {

TListeAyari CariBakiyeAyari() {
  TListeAyari A;
  A.FormAdi = QStringLiteral("F_CariBakiyeF");
  A.Baslik = QStringLiteral("Cari Bakiye Listesi");
  A.AyarTablosu = QStringLiteral("CARI");
  A.SayimTablosu = QStringLiteral("CARI");
  A.SayimAnahtari = QStringLiteral("BLKODU");
  A.AltToplam = true;
  A.GenelAramaAnahtari = QStringLiteral("CARI_GENEL_ARAMA");
  return A;
}

} // namespace

TF_CariBakiyeF::TF_CariBakiyeF(TComponent *AOwner) : TCariListesi(AOwner, CariBakiyeAyari(), true) {
  // "Bakiye Türü" and "Bakiye Tutarı" below the account boxes of "Filtreleme".
  int Y = FSatir;
  Etiket(TabFILTRE, QStringLiteral("Bakiye Türü"), 8, Y, 80);
  ComboBTR = new TDkFiltreComboBox(this);
  ComboBTR->SetName(QStringLiteral("ComboBTR"));
  ComboBTR->SetParent(TabFILTRE);
  ComboBTR->SetBounds(96, Y, 210, 22);
  ComboBTR->SetStyle(csDropDownList);
  ComboBTR->SetF_FieldName(QStringLiteral("CARIBK.BTR"));
  ComboBTR->SetF_SQLCode(true);
  ComboBTR->Items().Assign(QStringList{QStringLiteral("Hepsi"), QStringLiteral("Borç"), QStringLiteral("Alacak"),
                                       QStringLiteral("Sıfır")});
  ComboBTR->Values().Assign(QStringList{QString(), QStringLiteral("CARIBK.BTR='Borç'"),
                                        QStringLiteral("CARIBK.BTR='Alacak'"), QStringLiteral("CARIBK.BTR='Sıfır'")});
  Y += 26;
  auto *GroupBAKIYE = new TGroupBox(this);
  GroupBAKIYE->SetName(QStringLiteral("GroupBAKIYE"));
  GroupBAKIYE->SetParent(TabFILTRE);
  GroupBAKIYE->SetCaption(QStringLiteral("Bakiye Tutarı"));
  GroupBAKIYE->SetBounds(8, Y, 300, 74);
  auto Tutar = [this, GroupBAKIYE](const char *AName, DkFiltre::TDateFilterType AType, int ATop, const QString &ACap) {
    Etiket(GroupBAKIYE, ACap, 10, ATop, 70);
    auto *C = new TDkFiltreCalcEdit(this);
    C->SetName(QString::fromLatin1(AName));
    C->SetParent(GroupBAKIYE);
    C->SetBounds(88, ATop, 140, 22);
    C->SetF_FieldName(QStringLiteral("CARIBK.BAKIYE"));
    C->SetF_FilterType(AType);
    return C;
  };
  CalcBAKIYE1 = Tutar("CalcBAKIYE1", DkFiltre::dftBuyukEsit, 20, QStringLiteral("Tutarından"));
  CalcBAKIYE2 = Tutar("CalcBAKIYE2", DkFiltre::dftKucukEsit, 46, QStringLiteral("Tutarına"));

  // The columns: identity, the balance, then the account data.
  CariKolonlari(true, false);
  Kolon(DKRXDBGrid1, "BORC", QStringLiteral("Borç"), 90);
  Kolon(DKRXDBGrid1, "ALACAK", QStringLiteral("Alacak"), 90);
  Kolon(DKRXDBGrid1, "BAKIYE", QStringLiteral("Bakiye"), 90);
  Kolon(DKRXDBGrid1, "BTR", QStringLiteral("B / A / S"), 50);
  CariKolonlari(false, true);

  // The totals row.
  Alt_Q = new TDkAdQuery(this);
  Alt_Q->SetName(QStringLiteral("Alt_Q"));
  if (D_Genel) {
    Alt_Q->SetConnection(D_Genel->Ana_DB);
    Alt_Q->SetTransaction(D_Genel->Ana_DB->Transaction());
  }
  Alt_T = new TDkMemoryData(this);
  Alt_T->SetName(QStringLiteral("Alt_T"));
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
  Kolon(DKRXDBGrid2, "BTR", QStringLiteral("B / A / S"), 60);
  DKRXDBGrid2->SetDataSource(Alt_S);
}

TF_CariBakiyeF::~TF_CariBakiyeF() {
  if (F_CariBakiyeF == this)
    F_CariBakiyeF = nullptr;
}

namespace {

// SAYIYUVARLA(AValue, AHassasiyet) of the procedure pack, whose call costs the engine more
// than the sum it rounds, written so that the engine calls it only where the answer is not
// plain. A sum of amounts of the precision scales to a whole number K but for the floating
// point's residue: with the scaled value Y within 1e-6 of K (|Y| below 1e9, where the
// residue of the product is below 1e-7), the exact scaled value is within 0.001 of K, and
// the function's every road gives K / 10^H (as a division of K, the value itself where it
// is exact: the same double). |Y| below 0.5 (K = 0, which the function gives as +0) and
// the precisions other than 0 to 4 go to the function.
QString Yuvarla(const QString &AValue, int AHassasiyet) {
  if (AHassasiyet < 0 || AHassasiyet > 4)
    return QStringLiteral("SAYIYUVARLA(%1, %2)").arg(AValue).arg(AHassasiyet);
  const QString Y = QStringLiteral("%1 * %2").arg(AValue).arg(qRound(std::pow(10, AHassasiyet)));
  return QStringLiteral("CASE WHEN ABS(%1) >= 0.5 AND ABS(%1) < 1e9 AND ABS(%1 - ROUND(%1)) < 1e-6 "
                        "THEN ROUND(%1) / %2 ELSE SAYIYUVARLA(%3, %4) END")
      .arg(Y)
      .arg(qRound(std::pow(10, AHassasiyet)))
      .arg(AValue)
      .arg(AHassasiyet);
}

} // namespace

QStringList TF_CariBakiyeF::BakiyeSatirlari(int AHassasiyet) {
  // The sums of each account rounded to the amount precision; the side and the balance from
  // the rounded sums (equal sums give exactly 0).
  return {QStringLiteral("SELECT CARIBK.*, CARI.* FROM CARI"),
          QStringLiteral(", (SELECT S.BLCRKODU, S.BORC, S.ALACAK, "
                         "ABS(S.BORC - S.ALACAK) AS BAKIYE, "
                         "CAST(TRIM(CASE WHEN S.BORC > S.ALACAK THEN 'Borç' WHEN S.BORC < S.ALACAK THEN 'Alacak' "
                         "ELSE 'Sıfır' END) AS VARCHAR(10)) AS BTR "
                         "FROM (SELECT BLCRKODU, %1 AS BORC, %2 AS ALACAK FROM CARIHR GROUP BY BLCRKODU) S) CARIBK")
              .arg(Yuvarla(QStringLiteral("SUM(COALESCE(BORC, 0))"), AHassasiyet),
                   Yuvarla(QStringLiteral("SUM(COALESCE(ALACAK, 0))"), AHassasiyet)),
          QStringLiteral("WHERE CARI.BLKODU=CARIBK.BLCRKODU"), QStringLiteral("AND CARI.BLKODU > 0")};
}

QStringList TF_CariBakiyeF::TabanSatirlari() const { return BakiyeSatirlari(TutarHassasiyeti); }

void TF_CariBakiyeF::AltToplamAl() {
  // The sums of the listed accounts' rows.
  const QList<double> T = ListeToplamlari({Arama_Q->FieldByName(QStringLiteral("BORC")),
                                           Arama_Q->FieldByName(QStringLiteral("ALACAK"))});
  const double Borc = T[0], Alacak = T[1];
  Alt_T->EmptyDataSet();
  Alt_T->Append();
  Alt_T->FieldByName(QStringLiteral("BORC"))->SetAsFloat(Borc);
  Alt_T->FieldByName(QStringLiteral("ALACAK"))->SetAsFloat(Alacak);
  Alt_T->FieldByName(QStringLiteral("BAKIYE"))
      ->SetAsFloat(TDkGenelCmp::SayiYuvarla(std::fabs(Borc - Alacak), TutarHassasiyeti));
  Alt_T->FieldByName(QStringLiteral("BTR"))
      ->SetAsString(gDkZenvaraGenel->BorcAlacakHesapla(Borc, Alacak, TutarHassasiyeti, QStringLiteral("Borç"),
                                                       QStringLiteral("Alacak"), QStringLiteral("Sıfır")));
  Alt_T->Post();
}

void TF_CariBakiyeF::TemizleEk() { ComboBTR->SetItemIndex(0); }

QList<TField *> TF_CariBakiyeF::TutarAlanlari() const {
  QList<TField *> L;
  for (const char *A : {"BORC", "ALACAK", "BAKIYE"}) {
    if (TField *F = Arama_Q->FindField(QString::fromLatin1(A)))
      L << F;
    if (TField *F = Alt_T->FindField(QString::fromLatin1(A)))
      L << F;
  }
  return L;
}

void TF_CariBakiyeF::Gosteriliyor() {
  for (TDkFiltreCalcEdit *C : {CalcBAKIYE1, CalcBAKIYE2}) {
    C->SetDisplayFormat(TutarFormati);
    C->SetDecimalPlaces(TutarHassasiyeti);
  }
}
