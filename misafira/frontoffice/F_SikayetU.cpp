/*
 * Builds the complaint list on top of TListeFormu: filter boxes on two tabs, the grid columns, and
 * two calculated text columns beside the rows of SIKAYET. The constructor ties each filter control
 * to a field name; the base query and the calculated fields come through the overrides. State and
 * priority are stored as numbers, and the same two static text functions serve both the filter
 * combos and the grid, so both show the same wording. Opening a row's card hands the key over in
 * the shared SecilenBlKodu, or directly when the card is already open.
 */
#include "misafira/frontoffice/F_SikayetU.h"

#include "misafira/frontoffice/K_SikayetU.h"
#include "misafira/shell/GenelU.h"

#include "dklib/controls/filter/DkFiltreComboBoxU.h"
#include "dklib/controls/filter/DkFiltreDateEditU.h"
#include "dklib/controls/filter/DkFiltreEditU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "platform/ui/ActnList.h"
#include "platform/db/Fields.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/StdCtrls.h"

TF_SikayetF *F_SikayetF = nullptr;

namespace {

// Label left, box left and row step in pixels. A label of 88 from 8 ends at 96, four short of the
// box at 100; boxes of 22 in rows of 26 also leave four between them.
constexpr int SikEtiket = 8, SikKutu = 100, SikSatir = 26;

// A free function, because its result goes to the TListeFormu constructor, which runs before this
// class's own members are initialised.
TListeAyari SikayetListesiAyari() {
  TListeAyari A;
  A.FormAdi = QStringLiteral("F_SikayetF");
  A.Baslik = QStringLiteral("Şikayet Listesi");
  A.AyarTablosu = QStringLiteral("SIKAYET");
  A.SayimTablosu = QStringLiteral("SIKAYET");
  A.SayimAnahtari = QStringLiteral("BLKODU");
  // A filter run does not count here, whatever the workstation says; "?" does.
  A.FiltreSayimi = false;
  return A;
}

} // namespace

TF_SikayetF::TF_SikayetF(TComponent *AOwner) : TListeFormu(AOwner, SikayetListesiAyari()) {
  // This list has no report button (nor F4).
  ToolButtonYazdir->SetVisible(false);
  // Hiding the button alone would leave the action and its shortcut working, so the action is
  // disabled as well.
  Yazdir->SetEnabled(false);
  TabFILTRE = FiltreSayfasi("TabFILTRE", QStringLiteral("Filtreleme"));
  TabARALIK = FiltreSayfasi("TabARALIK", QStringLiteral("Aralıklar"));
  QWidget *P = TabFILTRE;
  int Y = 8;
  // Makes one labelled text filter at the current Y and moves Y on by a row, so the order of the
  // calls is the order on the tab: the six boxes stand at 8, 34, 60, 86, 112 and 138, and the
  // combos carry on at 164.
  auto Kutu = [&](const QString &ACap, const char *AName, const char *AField) {
    Etiket(P, ACap, SikEtiket, Y, 88);
    auto *E = new TDkFiltreEdit(this);
    E->SetName(QString::fromLatin1(AName));
    E->SetParent(P);
    E->SetBounds(SikKutu, Y, 200, 22);
    E->SetF_FieldName(QString::fromLatin1(AField));
    E->SetF_FilterType(DkFiltre::ftLike2);
    Y += SikSatir;
    return E;
  };
  EditACIKLAMA = Kutu(QStringLiteral("Açıklama"), "EditACIKLAMA", "ACIKLAMA");
  EditODAADI = Kutu(QStringLiteral("Oda Departman"), "EditODAADI", "ODAADI");
  EditKONU = Kutu(QStringLiteral("Konu"), "EditKONU", "KONU");
  EditONAYLAYAN = Kutu(QStringLiteral("Onaylayan"), "EditONAYLAYAN", "ONAYLAYAN");
  EditCOZUMLEYEN = Kutu(QStringLiteral("Çözümleyen"), "EditCOZUMLEYEN", "COZUMLEYEN");
  EditBILDIREN = Kutu(QStringLiteral("Bildiren"), "EditBILDIREN", "BILDIREN");
  // "Durumu" and "Öncelik": a ready condition per item, the blank one for all.
  auto Secim = [&](const QString &ACap, const char *AName, const char *AField, int AAdet, QString (*AMetin)(int)) {
    Etiket(P, ACap, SikEtiket, Y, 88);
    auto *C = new TDkFiltreComboBox(this);
    C->SetName(QString::fromLatin1(AName));
    C->SetParent(P);
    C->SetBounds(SikKutu, Y, 200, 22);
    // Only listed items can be picked; free text would have no condition in Values.
    C->SetStyle(csDropDownList);
    C->SetF_FieldName(QString::fromLatin1(AField));
    C->SetF_SQLCode(true);
    QStringList Adlar{QString()}, Sartlar, Hepsi;
    for (int N = 0; N < AAdet; ++N) {
      Adlar << AMetin(N);
      Sartlar << QStringLiteral("%1=%2").arg(QString::fromLatin1(AField)).arg(N);
      Hepsi << QString::number(N);
    }
    // Goes in front to pair with the blank text at index 0. For ONCELIK with five values it reads
    // "ONCELIK IN (0,1,2,3,4)", while index 1 holds "ONCELIK=0" under the text "1.Öncelik".
    Sartlar.prepend(QStringLiteral("%1 IN (%2)").arg(QString::fromLatin1(AField), Hepsi.join(QLatin1Char(','))));
    C->Items().Assign(Adlar);
    C->Values().Assign(Sartlar);
    C->SetItemIndex(0);
    Y += SikSatir;
    return C;
  };
  // The 7 has to keep step with TK_SikayetF::Durumlar(): a state added there gets its text in the
  // grid, but neither an item here nor a place in the IN list until this count grows.
  ComboDURUMU = Secim(QStringLiteral("Durumu"), "ComboDURUMU", "DURUMU", 7, &TF_SikayetF::DurumMetni);
  ComboONCELIK = Secim(QStringLiteral("Öncelik"), "ComboONCELIK", "ONCELIK", 5, &TF_SikayetF::OncelikMetni);
  // Addresses of the members, so that the loop can store each new box in its own field.
  TDkFiltreBtnEdit **Kodlar[] = {&DkFiltreBtnEdit1, &DkFiltreBtnEdit2, &DkFiltreBtnEdit3};
  for (int I = 0; I < 3; ++I) {
    Etiket(P, QStringLiteral("Özel Kodu %1").arg(I + 1), SikEtiket, Y, 88);
    auto *E = new TDkFiltreBtnEdit(this);
    E->SetName(QStringLiteral("DkFiltreBtnEdit%1").arg(I + 1));
    E->SetParent(P);
    E->SetBounds(SikKutu, Y, 200, 22);
    const QString Alan = QStringLiteral("OZELKODU%1").arg(I + 1);
    E->SetF_FieldName(Alan);
    E->SetF_FilterType(DkFiltre::ftLike2);
    // E and Alan are captured by value because both are locals of the loop, and the click comes
    // long after the constructor has returned.
    E->OnButtonClick = [this, E, Alan](TObject *) {
      Genel::OzelKodSec(this, nullptr, QStringLiteral("SIKAYET"), E, Alan, QString());
    };
    *Kodlar[I] = E;
    Y += SikSatir;
  }

  // "Aralıklar": the solution and the record dates.
  auto Tarihler = [this](const char *AGrup, const QString &ACap, int ATop, const char *AField, const char *A1,
                         const char *A2, TDkFiltreDateEdit *&D1, TDkFiltreDateEdit *&D2) {
    auto *G = new TGroupBox(this);
    G->SetName(QString::fromLatin1(AGrup));
    G->SetParent(TabARALIK);
    G->SetCaption(ACap);
    G->SetBounds(SikEtiket, ATop, 300, 74);
    auto Tarih = [&](const char *AName, DkFiltre::TDateFilterType AType, int ATop2, const QString &AC) {
      Etiket(G, AC, 10, ATop2, 70);
      auto *D = new TDkFiltreDateEdit(this);
      D->SetName(QString::fromLatin1(AName));
      D->SetParent(G);
      D->SetBounds(88, ATop2, 120, 22);
      D->SetF_FieldName(QString::fromLatin1(AField));
      D->SetF_FilterType(AType);
      return D;
    };
    D1 = Tarih(A1, DkFiltre::dftBuyukEsit, 20, QStringLiteral("Tarihinden"));
    D2 = Tarih(A2, DkFiltre::dftKucukEsit, 46, QStringLiteral("Tarihine"));
  };
  Tarihler("GroupCOZUM", QStringLiteral("Çözüm Tarihi"), 8, "COZUMTARIHI", "DateCOZUM1", "DateCOZUM2", DateCOZUM1,
           DateCOZUM2);
  // The first group covers 8 to 82 on the tab, so this one starts at 90.
  Tarihler("GroupKAYIT", QStringLiteral("Kayıt Tarihi"), 90, "TARIH", "DateKAYIT1", "DateKAYIT2", DateKAYIT1,
           DateKAYIT2);

  // The two _STR columns show the calculated fields made in HesapliAlanlariEkle; the names must
  // agree in both places.
  Kolon(DKRXDBGrid1, "DURUMU_STR", QStringLiteral("Durumu"), 150);
  Kolon(DKRXDBGrid1, "ONCELIK_STR", QStringLiteral("Öncelik"), 70);
  Kolon(DKRXDBGrid1, "ODAADI", QStringLiteral("Oda / Departman"), 100);
  Kolon(DKRXDBGrid1, "KONU", QStringLiteral("Konu"), 120);
  Kolon(DKRXDBGrid1, "ACIKLAMA", QStringLiteral("Açıklama"), 160);
  Kolon(DKRXDBGrid1, "BILDIREN", QStringLiteral("Bildiren"), 90);
  Kolon(DKRXDBGrid1, "TARIH", QStringLiteral("Tarih"), 75);
  Kolon(DKRXDBGrid1, "SAAT", QStringLiteral("Saat"), 60);
  Kolon(DKRXDBGrid1, "COZUMTARIHI", QStringLiteral("Çözüm Tarihi"), 75);
  Kolon(DKRXDBGrid1, "COZUMSAATI", QStringLiteral("Çözüm Saati"), 60);
  Kolon(DKRXDBGrid1, "COZUMLEYEN", QStringLiteral("Çözümleyen"), 90);
  Kolon(DKRXDBGrid1, "ONAYLAYAN", QStringLiteral("Onaylayan"), 90);
  Kolon(DKRXDBGrid1, "OZELKODU1", QStringLiteral("Özel Kodu1"), 80);
  Kolon(DKRXDBGrid1, "OZELKODU2", QStringLiteral("Özel Kodu2"), 80);
  Kolon(DKRXDBGrid1, "OZELKODU3", QStringLiteral("Özel Kodu3"), 80);
  Kolon(DKRXDBGrid1, "BLKODU", QStringLiteral("Bilg.Kodu"), 60);
}

TF_SikayetF::~TF_SikayetF() {
  // Cleared only if it still points to this form, so that destroying one instance does not lose
  // another that has taken its place.
  if (F_SikayetF == this)
    F_SikayetF = nullptr;
}

// The range check lets an unknown number from the table read as empty text instead of indexing
// past the list.
QString TF_SikayetF::DurumMetni(int ADurumu) {
  const QStringList D = TK_SikayetF::Durumlar();
  return ADurumu >= 0 && ADurumu < D.size() ? D.at(ADurumu) : QString();
}

// Stored from 0 but shown from 1: 0 reads "1.Öncelik" and 4 reads "5.Öncelik"; -1 or 5 reads
// empty.
QString TF_SikayetF::OncelikMetni(int AOncelik) {
  return AOncelik >= 0 && AOncelik <= 4 ? QStringLiteral("%1.Öncelik").arg(AOncelik + 1) : QString();
}

QStringList TF_SikayetF::TabanSatirlari() const {
  // WHERE 1=1 holds for every row, so further conditions can simply follow with AND.
  return {QStringLiteral("SELECT * FROM SIKAYET"), QStringLiteral("WHERE 1=1")};
}

void TF_SikayetF::HesapliAlanlariEkle() {
  for (const char *Ad : {"DURUMU_STR", "ONCELIK_STR"}) {
    auto *F = new TStringField(ftString, this);
    F->SetFieldName(QString::fromLatin1(Ad));
    F->Size = 30;
    F->FieldKind = fkCalculated;
    // The field joins the query last, once its name, size and kind are set. It is fkCalculated, so
    // it has no column in SIKAYET and gets its value in HesapliAlanlar.
    F->SetDataSet(Arama_Q);
  }
}

// Fills both texts for the current row. NULL is tested before the number is read, so a row without
// a priority stays blank and cannot pass for 0, which has a text of its own.
void TF_SikayetF::HesapliAlanlar(TDataSet *D) {
  TField *Durum = D->FieldByName(QStringLiteral("DURUMU"));
  TField *Oncelik = D->FieldByName(QStringLiteral("ONCELIK"));
  D->FieldByName(QStringLiteral("DURUMU_STR"))->SetAsString(Durum->IsNull() ? QString() : DurumMetni(Durum->AsInteger()));
  D->FieldByName(QStringLiteral("ONCELIK_STR"))
      ->SetAsString(Oncelik->IsNull() ? QString() : OncelikMetni(Oncelik->AsInteger()));
}

void TF_SikayetF::KartiniAcExecute() {
  // The row's key for the card; an open card settles its changes and shows the row.
  const qint64 Kod = Arama_Q->FieldByName(QStringLiteral("BLKODU"))->AsLargeInt();
  // With the card already open, its pending change is settled first; if that is refused, the
  // method leaves before the card moves to another record or comes to the front.
  if (K_SikayetF) {
    if (gDkZenvaraGenel && !gDkZenvaraGenel->FormClose_DsKontrol(K_SikayetF->Sikayet_Ds))
      return;
    K_SikayetF->KayitAc(Kod);
  }
  // The key is set only around the opening and then put back to 0, so that a card opened later
  // from elsewhere does not pick up this row.
  SecilenBlKodu = Kod;
  Genel::FormAc(K_SikayetF);
  SecilenBlKodu = 0;
}

// The room or department box, although the description box stands above it.
QWidget *TF_SikayetF::IlkKontrol() const { return EditODAADI; }
