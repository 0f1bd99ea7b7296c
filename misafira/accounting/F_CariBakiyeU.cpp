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

QStringList TF_CariBakiyeF::BakiyeSatirlari(int AHassasiyet) {
  // The sums of each account rounded to the amount precision; the side and the balance from
  // the rounded sums (equal sums give exactly 0).
  const QString H = QString::number(AHassasiyet);
  return {QStringLiteral("SELECT CARIBK.*, CARI.* FROM CARI"),
          QStringLiteral(", (SELECT S.BLCRKODU, S.BORC, S.ALACAK, "
                         "ABS(S.BORC - S.ALACAK) AS BAKIYE, "
                         "CAST(TRIM(CASE WHEN S.BORC > S.ALACAK THEN 'Borç' WHEN S.BORC < S.ALACAK THEN 'Alacak' "
                         "ELSE 'Sıfır' END) AS VARCHAR(10)) AS BTR "
                         "FROM (SELECT BLCRKODU, SAYIYUVARLA(SUM(COALESCE(BORC, 0)), %1) AS BORC, "
                         "SAYIYUVARLA(SUM(COALESCE(ALACAK, 0)), %1) AS ALACAK FROM CARIHR GROUP BY BLCRKODU) S) CARIBK")
              .arg(H),
          QStringLiteral("WHERE CARI.BLKODU=CARIBK.BLCRKODU"), QStringLiteral("AND CARI.BLKODU > 0")};
}

QStringList TF_CariBakiyeF::TabanSatirlari() const { return BakiyeSatirlari(TutarHassasiyeti); }

void TF_CariBakiyeF::AltToplamAl() {
  // The sums over the listed accounts' rows, without the sort clause.
  Alt_Q->Close();
  Alt_Q->SQL()->SetText(TopToplamSQL(QStringLiteral("SELECT SUM(CARIBK.BORC) AS BORC, SUM(CARIBK.ALACAK) AS ALACAK FROM CARI")));
  Alt_Q->Open();
  const double Borc = Alt_Q->Fields()[0]->AsFloat(), Alacak = Alt_Q->Fields()[1]->AsFloat();
  Alt_Q->Close();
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
