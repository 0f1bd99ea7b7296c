/*
 * Shows the lost-and-found records of KAYIP_ESYA as a filterable list on top of the shared list
 * form. The constructor builds the filter pages and the grid columns, while the overrides supply
 * the base query, two text fields worked out per row and the opening of a record's card. BLKODU
 * ties list and card together: the key of the current row goes to an open card directly, and to
 * the form-opening call through SecilenBlKodu.
 */
#include "misafira/frontoffice/F_KayipU.h"

#include "misafira/frontoffice/K_KayipU.h"
#include "misafira/shell/GenelU.h"

#include "dklib/controls/filter/DkFiltreDateEditU.h"
#include "dklib/controls/filter/DkFiltreEditU.h"
#include "dklib/controls/filter/DkFiltreRadioGroupU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "platform/ui/ActnList.h"
#include "platform/db/Fields.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/StdCtrls.h"

TF_KayipF *F_KayipF = nullptr;

namespace {

// Label left edge, box left edge and row step. From a start of 8, the five text boxes sit at 8,
// 34, 60, 86 and 112, so the first radio group begins at 138.
constexpr int KayEtiket = 8, KayKutu = 96, KaySatir = 26;

TListeAyari KayipListesiAyari() {
  TListeAyari A;
  A.FormAdi = QStringLiteral("F_KayipF");
  A.Baslik = QStringLiteral("Kayıp Eşya Raporu");
  A.AyarTablosu = QStringLiteral("KAYIP_ESYA");
  A.SayimTablosu = QStringLiteral("KAYIP_ESYA");
  A.SayimAnahtari = QStringLiteral("BLKODU");
  return A;
}

} // namespace

TF_KayipF::TF_KayipF(TComponent *AOwner) : TListeFormu(AOwner, KayipListesiAyari()) {
  // This list has no report button (nor F4).
  ToolButtonYazdir->SetVisible(false);
  // Hiding the button does not stop the action itself, so the action is disabled too.
  Yazdir->SetEnabled(false);
  TabFILTRE = FiltreSayfasi("TabFILTRE", QStringLiteral("Filtreleme"));
  TabARALIK = FiltreSayfasi("TabARALIK", QStringLiteral("Aralıklar"));
  QWidget *P = TabFILTRE;
  int Y = 8;
  // Y is captured by reference and moves down with each call, so the order of the calls below is
  // the order on the page.
  auto Kutu = [&](const QString &ACap, const char *AName, const char *AField) {
    Etiket(P, ACap, KayEtiket, Y, 84);
    auto *E = new TDkFiltreEdit(this);
    E->SetName(QString::fromLatin1(AName));
    E->SetParent(P);
    E->SetBounds(KayKutu, Y, 200, 22);
    E->SetF_FieldName(QString::fromLatin1(AField));
    E->SetF_FilterType(DkFiltre::ftLike2);
    Y += KaySatir;
    return E;
  };
  EditBILDIREN = Kutu(QStringLiteral("Bildiren"), "EditBILDIREN", "BILDIREN");
  EditESYA = Kutu(QStringLiteral("Eşya"), "EditESYA", "ESYA");
  EditACIKLAMA = Kutu(QStringLiteral("Açıklama"), "EditACIKLAMA", "ACIKLAMA");
  EditTESLIMALAN = Kutu(QStringLiteral("Teslim Alan"), "EditTESLIMALAN", "TESLIMALAN");
  EditMEKAN = Kutu(QStringLiteral("Mekan"), "EditMEKAN", "MEKAN");
  // The two radio groups: a ready condition per item, "Hepsi" none (and the default).
  auto Radyo = [&](const char *AName, const QString &ACap, const QStringList &AItems, const QStringList &ASartlar) {
    auto *R = new TDkFiltreRadioGroup(this);
    R->SetName(QString::fromLatin1(AName));
    R->SetParent(P);
    R->SetCaption(ACap);
    R->SetBounds(KayEtiket, Y, 288, 84);
    R->Items().Assign(AItems);
    // Conditions pair with captions by position, so both lists must keep the same order and
    // length. Moving "Hepsi" away from index 2 also means changing the default here and the reset
    // in TemizleEk.
    R->F_SQLValues().Assign(ASartlar);
    R->SetF_DefaultIndex(2);
    R->SetItemIndex(2);
    Y += 90;
    return R;
  };
  RadioKAYIT = Radyo("RadioKAYIT", QStringLiteral("Kayıt Tipi"),
                     {QStringLiteral("Kayıp Bildirimi"), QStringLiteral("Bulundu"), QStringLiteral("Hepsi")},
                     {QStringLiteral("KAYIP_BULUNAN=0"), QStringLiteral("KAYIP_BULUNAN=1"), QString()});
  RadioTESLIM = Radyo("RadioTESLIM", QStringLiteral("Teslim"),
                      {QStringLiteral("Teslim Edildi"), QStringLiteral("Teslim Edilmedi"), QStringLiteral("Hepsi")},
                      {QStringLiteral("TESLIMEDILDI=1"), QStringLiteral("TESLIMEDILDI=0"), QString()});

  // "Aralıklar": the hand-back and the record dates.
  TarihAraligi(TabARALIK, "GroupTESLIM", QStringLiteral("Teslim Tarihi"), 8, QStringLiteral("TESLIMTARIHI"),
               "DateTESLIM1", "DateTESLIM2", DateTESLIM1, DateTESLIM2);
  TarihAraligi(TabARALIK, "GroupKAYIT", QStringLiteral("Kayıt Tarihi"), 90, QStringLiteral("TARIHI"), "DateKAYIT1",
               "DateKAYIT2", DateKAYIT1, DateKAYIT2);

  // KAYIP_STR and TESLIM_STR are not table columns; their names must match the calculated fields
  // made in HesapliAlanlariEkle.
  Kolon(DKRXDBGrid1, "KAYIP_STR", QStringLiteral("Kayıp/Bulundu"), 100);
  Kolon(DKRXDBGrid1, "TARIHI", QStringLiteral("Tarihi"), 75);
  Kolon(DKRXDBGrid1, "BILDIREN", QStringLiteral("Bildiren"), 100);
  Kolon(DKRXDBGrid1, "ESYA", QStringLiteral("Eşya"), 120);
  Kolon(DKRXDBGrid1, "ACIKLAMA", QStringLiteral("Açıklama"), 160);
  Kolon(DKRXDBGrid1, "MEKAN", QStringLiteral("Mekan"), 120);
  Kolon(DKRXDBGrid1, "TESLIM_STR", QStringLiteral("Teslim Edildi"), 80);
  Kolon(DKRXDBGrid1, "TESLIMALAN", QStringLiteral("Teslim Alan"), 100);
  Kolon(DKRXDBGrid1, "TESLIMTARIHI", QStringLiteral("Teslim Tarihi"), 75);
  Kolon(DKRXDBGrid1, "BLKODU", QStringLiteral("Bilg.Kodu"), 60);
}

TF_KayipF::~TF_KayipF() {
  // Clears the global only when it still points at this instance, so destroying another one leaves
  // it intact.
  if (F_KayipF == this)
    F_KayipF = nullptr;
}

QStringList TF_KayipF::TabanSatirlari() const {
  // The condition that is true for every row lets further ones be appended with a plain AND.
  return {QStringLiteral("SELECT * FROM KAYIP_ESYA"), QStringLiteral("WHERE 1=1")};
}

void TF_KayipF::HesapliAlanlariEkle() {
  for (const char *Ad : {"KAYIP_STR", "TESLIM_STR"}) {
    auto *F = new TStringField(ftString, this);
    F->SetFieldName(QString::fromLatin1(Ad));
    // Must hold the longest text HesapliAlanlar writes, "Kayıp Bildirimi" with 15 characters.
    F->Size = 20;
    F->FieldKind = fkCalculated;
    F->SetDataSet(Arama_Q);
  }
}

// Turns the two flags into words: KAYIP_BULUNAN 1 with TESLIMEDILDI 0 gives "Bulundu" and "Hayır".
// Null is tested first so that a missing value is not taken for 0; null or any other number leaves
// the text empty.
void TF_KayipF::HesapliAlanlar(TDataSet *D) {
  TField *Kayip = D->FieldByName(QStringLiteral("KAYIP_BULUNAN"));
  TField *Teslim = D->FieldByName(QStringLiteral("TESLIMEDILDI"));
  QString K, T;
  if (!Kayip->IsNull() && Kayip->AsInteger() == 0)
    K = QStringLiteral("Kayıp Bildirimi");
  else if (!Kayip->IsNull() && Kayip->AsInteger() == 1)
    K = QStringLiteral("Bulundu");
  if (!Teslim->IsNull() && Teslim->AsInteger() == 1)
    T = QStringLiteral("Evet");
  else if (!Teslim->IsNull() && Teslim->AsInteger() == 0)
    T = QStringLiteral("Hayır");
  D->FieldByName(QStringLiteral("KAYIP_STR"))->SetAsString(K);
  D->FieldByName(QStringLiteral("TESLIM_STR"))->SetAsString(T);
}

void TF_KayipF::KartiniAcExecute() {
  // The row's key for the card; an open card settles its changes and shows the row.
  const qint64 Kod = Arama_Q->FieldByName(QStringLiteral("BLKODU"))->AsLargeInt();
  if (K_KayipF) {
    // A false answer ends the method here, so the card stays on its present record.
    if (gDkZenvaraGenel && !gDkZenvaraGenel->FormClose_DsKontrol(K_KayipF->Kayip_Ds))
      return;
    K_KayipF->KayitAc(Kod);
  }
  // The key is set only around the opening call and put back to 0 afterwards, so a later opening
  // does not pick up this row.
  SecilenBlKodu = Kod;
  Genel::FormAc(K_KayipF);
  SecilenBlKodu = 0;
}

// Returns both groups to "Hepsi", the same index the constructor sets.
void TF_KayipF::TemizleEk() {
  RadioKAYIT->SetItemIndex(2);
  RadioTESLIM->SetItemIndex(2);
}

// Picks the item box, the second on the page, rather than the topmost one.
QWidget *TF_KayipF::IlkKontrol() const { return EditESYA; }
