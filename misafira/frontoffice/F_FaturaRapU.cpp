/*
 * Builds the invoice report as a list form on the RZFATURA table. The base class TListeFormu
 * receives the form's settings from the constructor, which then lays out two pages of filters, the
 * grid columns and the footer sums. Filter controls carry a field name or SQL condition, and the
 * overrides supply the base query, a calculated VAT text, the amount fields and the reset of the
 * radio group. Two side paths leave the list: a click in the name edit runs the guest search, and
 * the card action opens the stay that belongs to the selected invoice.
 */
#include "misafira/frontoffice/F_FaturaRapU.h"

#include "misafira/frontoffice/A_MusteriAraU.h"
#include "misafira/frontoffice/K_RezKU.h"
#include "misafira/shell/GenelU.h"

#include "dklib/controls/filter/DkFiltreDateEditU.h"
#include "dklib/controls/filter/DkFiltreEditU.h"
#include "dklib/controls/filter/DkFiltreRadioGroupU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "platform/db/Fields.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

#include <QMouseEvent>
#include <QRegularExpressionValidator>

TF_FaturaRapF *F_FaturaRapF = nullptr;

namespace {

// Label left, box left and row pitch in pixels. A label is 84 wide, so it ends at 92, 4 before the
// box; a box is 22 high, so 26 leaves a gap of 4 between rows.
constexpr int FtrEtiket = 8, FtrKutu = 96, FtrSatir = 26;

TListeAyari FaturaRaporuAyari() {
  TListeAyari A;
  A.FormAdi = QStringLiteral("F_FaturaRapF");
  A.Baslik = QStringLiteral("Fatura Raporu");
  A.AyarTablosu = QStringLiteral("RZFATURA");
  A.SayimTablosu = QStringLiteral("RZFATURA");
  A.SayimAnahtari = QStringLiteral("BLKODU");
  return A;
}

} // namespace

TF_FaturaRapF::TF_FaturaRapF(TComponent *AOwner) : TListeFormu(AOwner, FaturaRaporuAyari()) {
  // "Rezervasyonu Aç" (F5) in the place of "Kartını Aç".
  KartiniAc->SetCaption(QStringLiteral("Rezervasyonu Aç"));
  KartiniAc->SetHint(QStringLiteral("Seçili rezervasyon kartını aç"));
  KartiniAc->SetShortCut(TextToShortCut(QStringLiteral("F5")));

  TabFILTRE = FiltreSayfasi("TabFILTRE", QStringLiteral("Filtreleme"));
  TabFILTRE2 = FiltreSayfasi("TabFILTRE2", QStringLiteral("Filtreleme 2"));
  QWidget *P = TabFILTRE;
  int Y = 8;
  // Places a filter edit at the current Y but does not advance Y; the caller adds FtrSatir. That
  // lets the two BLKODU boxes share one row.
  auto Kutu = [&](const QString &ACap, const char *AName, const QString &AField, DkFiltre::TFilterType AType,
                  int ALeft = FtrKutu, int AWidth = 200) {
    // The second BLKODU box passes an empty caption because "ile" already stands in front of it.
    if (!ACap.isEmpty())
      Etiket(P, ACap, FtrEtiket, Y, 84);
    auto *E = new TDkFiltreEdit(this);
    E->SetName(QString::fromLatin1(AName));
    E->SetParent(P);
    E->SetBounds(ALeft, Y, AWidth, 22);
    E->SetF_FieldName(AField);
    E->SetF_FilterType(AType);
    return E;
  };
  // The field is an SQL expression, not the alias ADISOYADI, since standard SQL does not let a
  // WHERE clause name a select-list alias.
  EditADISOYADI = Kutu(QStringLiteral("Adı Soyadı"), "EditADISOYADI", QStringLiteral("ADI || ' ' || SOYADI"),
                       DkFiltre::ftLike2);
  EditADISOYADI->installEventFilter(this);
  Y += FtrSatir;
  EditFATURANO = Kutu(QStringLiteral("Fatura No"), "EditFATURANO", QStringLiteral("FATURANO"), DkFiltre::ftLike2);
  Y += FtrSatir;
  EditODANO = Kutu(QStringLiteral("Oda No"), "EditODANO", QStringLiteral("ODANO"), DkFiltre::ftLike2);
  Y += FtrSatir;
  EditACIKLAMA = Kutu(QStringLiteral("Açıklama"), "EditACIKLAMA", QStringLiteral("ACIKLAMA"), DkFiltre::ftLike2);
  Y += FtrSatir;
  // "Bilg.Kodu" ... "ile": whole numbers only.
  EditBLKODU1 = Kutu(QStringLiteral("Bilg.Kodu"), "EditBLKODU1", QStringLiteral("BLKODU"), DkFiltre::ftBuyukEsit,
                     FtrKutu, 80);
  Etiket(P, QStringLiteral("ile"), FtrKutu + 86, Y, 24);
  // The range ends flush with the boxes above: 96 + 116 = 212, plus 84 gives 296, the same as 96 +
  // 200.
  EditBLKODU2 = Kutu(QString(), "EditBLKODU2", QStringLiteral("BLKODU"), DkFiltre::ftKucukEsit, FtrKutu + 116, 84);
  // An empty box stays valid, so either bound can be left out. Eighteen digits at most keep the
  // number inside a signed 64-bit integer, whose limit has nineteen.
  for (TDkFiltreEdit *E : {EditBLKODU1, EditBLKODU2})
    E->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,18}")), E));
  Y += FtrSatir;
  // The special codes: the button picks a value the invoice rows hold.
  auto OzelKod = [&](const QString &ACap, const char *AName, const char *AField) {
    Etiket(P, ACap, FtrEtiket, Y, 84);
    auto *E = new TDkFiltreBtnEdit(this);
    E->SetName(QString::fromLatin1(AName));
    E->SetParent(P);
    E->SetBounds(FtrKutu, Y, 200, 22);
    const QString Alan = QString::fromLatin1(AField);
    E->SetF_FieldName(Alan);
    E->SetF_FilterType(DkFiltre::ftLike2);
    // E and Alan are captured by value because the click comes long after these locals are gone.
    E->OnButtonClick = [this, E, Alan](TObject *) {
      Genel::OzelKodSec(this, nullptr, QStringLiteral("RZFATURA"), E, Alan, QString());
    };
    // Unlike Kutu, this helper advances Y itself, so the next control needs no step. With Y
    // starting at 8 and seven rows of 26 used, the radio group lands at 190.
    Y += FtrSatir;
    return E;
  };
  EditOZELKOD1 = OzelKod(QStringLiteral("Özel Kod-1"), "EditOZELKOD1", "OZEL_KOD1");
  EditOZELKOD2 = OzelKod(QStringLiteral("Özel Kod-2"), "EditOZELKOD2", "OZEL_KOD2");
  RadioKDV = new TDkFiltreRadioGroup(this);
  RadioKDV->SetName(QStringLiteral("RadioKDV"));
  RadioKDV->SetParent(P);
  RadioKDV->SetCaption(QStringLiteral("KDV Durumu"));
  RadioKDV->SetBounds(FtrEtiket, Y, 288, 84);
  RadioKDV->Items().Assign(QStringList{QStringLiteral("Dahil"), QStringLiteral("Hariç"), QStringLiteral("Hepsi")});
  // Conditions pair with the captions by position: index 0 is "Dahil" with KDVDAHIL=1, index 1
  // "Hariç" with KDVDAHIL=0. Reorder both lists together, and index 2 here and in TemizleEk with
  // them.
  RadioKDV->F_SQLValues().Assign(QStringList{QStringLiteral("KDVDAHIL=1"), QStringLiteral("KDVDAHIL=0"), QString()});
  RadioKDV->SetF_DefaultIndex(2);
  RadioKDV->SetItemIndex(2);

  // "Filtreleme 2": the invoice and the due dates.
  TarihAraligi(TabFILTRE2, "GroupFATURA", QStringLiteral("Fatura Tarihi"), 8, QStringLiteral("FATURATARIHI"),
               "DateFATURA1", "DateFATURA2", DateFATURA1, DateFATURA2);
  TarihAraligi(TabFILTRE2, "GroupVADE", QStringLiteral("Vade Tarihi"), 90, QStringLiteral("VADESI"), "DateVADE1",
               "DateVADE2", DateVADE1, DateVADE2);

  struct TKolon {
    const char *Alan;
    const char *Baslik;
    int Genislik;
  };
  // The first entry names TKolon so that the loop can deduce the list's element type; the bare
  // braces after it rely on that. ADISOYADI comes from the query's alias and KDVDAHIL_STR from the
  // calculated field, so those names must stay in step.
  for (const TKolon &K : {TKolon{"FATURANO", "Fatura No", 90}, {"FATURATARIHI", "Fatura Tarihi", 80},
                          {"FATURASAATI", "Fatura Saati", 70}, {"VADESI", "Vadesi", 80}, {"ODANO", "Oda No", 80},
                          {"ADISOYADI", "Adı Soyadı", 150}, {"FATURA_KALEMI", "Fatura Kalemi", 160},
                          {"KDVDAHIL_STR", "KDV Durumu", 70}, {"MIKTAR", "Miktar", 50}, {"FIYAT", "Fiyat", 80},
                          {"ARATOPLAM", "Ara Toplam", 90}, {"KDV_ORAN", "KDV Oranı", 60},
                          {"KDV_TUTARI", "KDV Tutarı", 80}, {"TOPLAMTUTAR", "Toplam Tutar", 90},
                          {"OZEL_KOD1", "Özel Kod-1", 80}, {"OZEL_KOD2", "Özel Kod-2", 80},
                          {"ACIKLAMA", "Açıklama", 150}, {"N_TCKIMLIKNO", "TC Kimlik No", 90},
                          {"TICARIUNVAN", "Ticari Ünvanı", 150}, {"VERGIDAIRE", "Vergi Dairesi", 100},
                          {"VERGINO", "Vergi No", 90}, {"ADRES", "Adres", 150}, {"BLKODU", "BLKodu", 60},
                          {"KAYDEDEN", "Kaydeden", 80}, {"DEGISTIREN", "Değiştiren", 80},
                          {"DEGISTIRME_TARIHI", "Değiştirme Tarihi", 90}, {"KV_TUTARI", "Konaklama Verg.", 90}})
    Kolon(DKRXDBGrid1, K.Alan, QString::fromUtf8(K.Baslik), K.Genislik);
  // The summary footer: the sums of the quantity and the amounts, switched off at first.
  for (const char *A : {"MIKTAR", "FIYAT", "ARATOPLAM", "KDV_TUTARI", "TOPLAMTUTAR"}) {
    TDk_SummaryFooterCollectionItem *I = DKRXDBGrid1->Dk_SummaryFooterMT().Add();
    I->SetFieldName(QString::fromLatin1(A));
    I->MathType = DKRXDBGrid::mttoplami;
  }
  DKRXDBGrid1->SetDk_SummaryFooter(false);
}

// Clears the global only when it points to this instance, so destroying one form does not lose the
// pointer to another.
TF_FaturaRapF::~TF_FaturaRapF() {
  if (F_FaturaRapF == this)
    F_FaturaRapF = nullptr;
}

// The search is queued so that its modal loop starts after this mouse event has been handled, not
// inside it. The event still goes on to the base class.
bool TF_FaturaRapF::eventFilter(QObject *AObject, QEvent *AEvent) {
  if (AObject == EditADISOYADI && AEvent->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent *>(AEvent)->button() == Qt::LeftButton) {
    QMetaObject::invokeMethod(this, [this] { MusteriAra(); }, Qt::QueuedConnection);
  }
  return TListeFormu::eventFilter(AObject, AEvent);
}

// The outcome is read back from SecilenBlKodu and SecilenAdSoyad. Both are reset first, so a
// search that sets no key leaves the edit's text as it was.
void TF_FaturaRapF::MusteriAra() {
  // The guest search, modally; only a chosen guest changes the edit.
  SecilenBlKodu = 0;
  SecilenAdSoyad.clear();
  Genel::FormAcModal(A_MusteriAraF, true);
  if (SecilenBlKodu > 0)
    EditADISOYADI->SetText(SecilenAdSoyad);
  SecilenBlKodu = 0;
  delete A_MusteriAraF;
}

// COALESCE keeps a row's name visible when one half is NULL, since NULL joined with || gives NULL:
// "Ayşe" without a surname becomes "Ayşe " with a trailing blank.
QStringList TF_FaturaRapF::TabanSatirlari() const {
  return {QStringLiteral("SELECT RZFATURA.*, COALESCE(ADI, '') || ' ' || COALESCE(SOYADI, '') AS ADISOYADI "
                         "FROM RZFATURA"),
          QStringLiteral("WHERE 1=1")};
}

// This field has no column in RZFATURA; HesapliAlanlar fills it for the grid.
void TF_FaturaRapF::HesapliAlanlariEkle() {
  auto *F = new TStringField(ftString, this);
  F->SetFieldName(QStringLiteral("KDVDAHIL_STR"));
  F->Size = 10;
  F->FieldKind = fkCalculated;
  F->SetDataSet(Arama_Q);
}

// A value of 1 reads "Dahil"; every other value reads "Hariç".
void TF_FaturaRapF::HesapliAlanlar(TDataSet *D) {
  D->FieldByName(QStringLiteral("KDVDAHIL_STR"))
      ->SetAsString(D->FieldByName(QStringLiteral("KDVDAHIL"))->AsInteger() == 1 ? QStringLiteral("Dahil")
                                                                                 : QStringLiteral("Hariç"));
}

// An empty list ends the action before any field is read. The key is taken before the card opens,
// and a double holds whole numbers exactly up to 9007199254740992.
void TF_FaturaRapF::KartiniAcExecute() {
  if (ListeBos())
    return;
  // The stay's whole 64-bit key; the stay card takes it as a double, exact far beyond any key.
  const qint64 Kod = Arama_Q->FieldByName(QStringLiteral("BLRZKODU"))->AsLargeInt();
  Genel::FormAc(K_RezKF);
  if (K_RezKF)
    K_RezKF->RezAc(double(Kod), QString(), Arama_Q);
}

void TF_FaturaRapF::TemizleEk() { RadioKDV->SetItemIndex(2); }

// FindField yields null for an absent field, which is then skipped. MIKTAR is left out because it
// is a quantity, although the footer sums it.
QList<TField *> TF_FaturaRapF::TutarAlanlari() const {
  QList<TField *> L;
  for (const char *A : {"FIYAT", "ARATOPLAM", "KDV_TUTARI", "TOPLAMTUTAR", "KV_TUTARI"})
    if (TField *F = Arama_Q->FindField(QString::fromLatin1(A)))
      L << F;
  return L;
}

// Moving the focus here does not start the guest search, which waits for a left mouse release.
QWidget *TF_FaturaRapF::IlkKontrol() const { return EditADISOYADI; }
