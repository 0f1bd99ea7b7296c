/*
 * Lists the guests of MUSTERI and opens a guest card or the bulk SMS form from them. The SQL here
 * is a bare SELECT with an always-true WHERE; the filter controls built in the constructor carry
 * the field names and comparisons that narrow it. HesapliAlanlariEkle adds text fields to Arama_Q
 * and HesapliAlanlar fills them for a row, so the first has to come before the second. The
 * constructor gives the special-code labels default captions, which Gosteriliyor replaces with the
 * stored names when the form is shown.
 */
#include "misafira/frontoffice/F_MusteriU.h"

#include "misafira/frontoffice/K_MusteriU.h"
#include "misafira/frontoffice/TopluSMSKaydetU.h"
#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/GenelU.h"

#include "dklib/controls/filter/DkFiltreComboBoxU.h"
#include "dklib/controls/filter/DkFiltreDateEditU.h"
#include "dklib/controls/filter/DkFiltreEditU.h"
#include "dklib/controls/filter/DkFiltreMultiEditU.h"
#include "dklib/controls/filter/DkFiltreRadioGroupU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/general/DkStorageU.h"
#include "platform/db/Fields.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/StdCtrls.h"

TF_MusteriF *F_MusteriF = nullptr;

namespace {

// Left edge of the labels, left edge of the boxes and row step, in pixels. A label 84 wide ends at
// 92, 4 before its box, and boxes 22 high in steps of 26 leave a gap of 4.
constexpr int MusEtiket = 8, MusKutu = 96, MusSatir = 26;

TListeAyari MusteriListesiAyari() {
  TListeAyari A;
  A.FormAdi = QStringLiteral("F_MusteriF");
  A.Baslik = QStringLiteral("Misafir Listesi");
  A.AyarTablosu = QStringLiteral("MUSTERI");
  // Counting uses the same table as TabanSatirlari, by its key BLKODU.
  A.SayimTablosu = QStringLiteral("MUSTERI");
  A.SayimAnahtari = QStringLiteral("BLKODU");
  A.GenelAramaAnahtari = QStringLiteral("MISAFIR_GENEL_ARAMA");
  return A;
}

} // namespace

TF_MusteriF::TF_MusteriF(TComponent *AOwner) : TListeFormu(AOwner, MusteriListesiAyari()) {
  TabFILTRE = FiltreSayfasi("TabFILTRE", QStringLiteral("Filtreleme"));
  TabFILTRE2 = FiltreSayfasi("TabFILTRE2", QStringLiteral("Filtreleme 2"));
  QWidget *P = TabFILTRE;
  // The running top edge, shared by reference with the helpers below, so the order of the calls is
  // the order on the page.
  int Y = 8;
  // Places a box at the current Y without moving on, which lets two boxes share a row.
  auto Kutu = [&](const char *AName, const char *AField, DkFiltre::TFilterType AType, int ALeft, int AWidth) {
    auto *E = new TDkFiltreEdit(this);
    E->SetName(QString::fromLatin1(AName));
    E->SetParent(P);
    E->SetBounds(ALeft, Y, AWidth, 22);
    E->SetF_FieldName(QString::fromLatin1(AField));
    E->SetF_FilterType(AType);
    return E;
  };
  // Label and box on one row, then one step down; the next control starts on a fresh row.
  auto Satir = [&](const QString &ACap, const char *AName, const char *AField, DkFiltre::TFilterType AType) {
    Etiket(P, ACap, MusEtiket, Y, 84);
    TDkFiltreEdit *E = Kutu(AName, AField, AType, MusKutu, 210);
    Y += MusSatir;
    return E;
  };

  // "Genel Arama": one text in the ticked fields.
  Etiket(P, QStringLiteral("Genel Arama"), MusEtiket, Y, 84);
  EditGNLARM = new TDkFiltreMultiEdit(this);
  EditGNLARM->SetName(QStringLiteral("EditGNLARM"));
  EditGNLARM->SetParent(P);
  EditGNLARM->SetBounds(MusKutu, Y, 210, 22);
  EditGNLARM->SetDK_FilterType(DkFiltre::ftLike2);
  EditGNLARM->SetDK_ValueSep(QLatin1Char('!'));
  // Captions and field names pair by position, 13 of each: the seventh, "Telefon 1", searches
  // MUSTERI.TEL1. An insertion or removal has to be made at the same place in both lists.
  EditGNLARM->DK_FieldsText().Assign(QStringList{
      QStringLiteral("Adı"), QStringLiteral("Soyadı"), QStringLiteral("Ticari Ünvanı"), QStringLiteral("Özel Kodu 1"),
      QStringLiteral("Özel Kodu 2"), QStringLiteral("Özel Kodu 3"), QStringLiteral("Telefon 1"),
      QStringLiteral("Telefon 2"), QStringLiteral("Cep Telefon 1"), QStringLiteral("Cep Telefon 2"),
      QStringLiteral("E-Mail"), QStringLiteral("Vergi No"), QStringLiteral("T.C. Kimlik No")});
  EditGNLARM->DK_FieldsName().Assign(QStringList{
      QStringLiteral("MUSTERI.ADI"), QStringLiteral("MUSTERI.SOYADI"), QStringLiteral("MUSTERI.TICARI_UNVAN"),
      QStringLiteral("MUSTERI.OZEL_KOD1"), QStringLiteral("MUSTERI.OZEL_KOD2"), QStringLiteral("MUSTERI.OZEL_KOD3"),
      QStringLiteral("MUSTERI.TEL1"), QStringLiteral("MUSTERI.TEL2"), QStringLiteral("MUSTERI.CEPTEL1"),
      QStringLiteral("MUSTERI.CEPTEL2"), QStringLiteral("MUSTERI.EMAIL"), QStringLiteral("MUSTERI.VERGI_NO"),
      QStringLiteral("MUSTERI.N_TCKIMLIKNO")});
  Y += MusSatir;
  Etiket(P, QStringLiteral("Bilg.Kodu"), MusEtiket, Y, 84);
  // Two boxes on one field make an inclusive range: 100 and 200 keep the codes from 100 to 200.
  // The second box ends at 214 + 92 = 306, level with the full-width boxes at 96 + 210.
  EditBLKODU1 = Kutu("EditBLKODU1", "MUSTERI.BLKODU", DkFiltre::ftBuyukEsit, MusKutu, 96);
  EditBLKODU1->SetF_FieldType(DkEdit::ftInteger);
  Etiket(P, QStringLiteral("ile"), 196, Y, 16);
  EditBLKODU2 = Kutu("EditBLKODU2", "MUSTERI.BLKODU", DkFiltre::ftKucukEsit, 214, 92);
  EditBLKODU2->SetF_FieldType(DkEdit::ftInteger);
  Y += MusSatir;
  EditTICARI_UNVAN = Satir(QStringLiteral("Ticari Ünvanı"), "EditTICARI_UNVAN", "MUSTERI.TICARI_UNVAN", DkFiltre::ftLike2);
  EditADI = Satir(QStringLiteral("Adı"), "EditADI", "MUSTERI.ADI", DkFiltre::ftLike2);
  EditSOYADI = Satir(QStringLiteral("Soyadı"), "EditSOYADI", "MUSTERI.SOYADI", DkFiltre::ftLike2);
  EditHITAP = Satir(QStringLiteral("Hitap"), "EditHITAP", "MUSTERI.HITAP", DkFiltre::ftLike2);
  EditVERGI_DR = Satir(QStringLiteral("Vergi Dairesi"), "EditVERGI_DR", "MUSTERI.VERGI_DR", DkFiltre::ftLike2);
  // The tax and identity numbers are compared for equality, while the name boxes use ftLike2, so
  // part of a number finds nothing here. The general search also covers both fields, with ftLike2.
  EditVERGI_NO = Satir(QStringLiteral("Vergi Nosu"), "EditVERGI_NO", "MUSTERI.VERGI_NO", DkFiltre::ftEsit);
  EditN_TCKIMLIKNO = Satir(QStringLiteral("TC Kimlik No"), "EditN_TCKIMLIKNO", "MUSTERI.N_TCKIMLIKNO", DkFiltre::ftEsit);
  // The combo counterpart of Satir, with an equality filter; it moves Y on as well.
  auto Secim = [&](const QString &ACap, const char *AName, const char *AField) {
    Etiket(P, ACap, MusEtiket, Y, 84);
    auto *C = new TDkFiltreComboBox(this);
    C->SetName(QString::fromLatin1(AName));
    C->SetParent(P);
    C->SetBounds(MusKutu, Y, 210, 22);
    C->SetF_FieldName(QString::fromLatin1(AField));
    C->SetF_FilterType(DkFiltre::ftEsit);
    Y += MusSatir;
    return C;
  };
  ComboIL = Secim(QStringLiteral("İli"), "ComboIL", "MUSTERI.N_IL");
  Genel::IlListesiDoldur(&ComboIL->Items(), &ComboIL->Values());
  // The blank entry goes to the front of both lists to keep them aligned. In Items alone, the
  // first province would move to index 1 and be paired with the second province's value.
  ComboIL->Items().Insert(0, QString());
  ComboIL->Values().Insert(0, QString());
  ComboILCE = Secim(QStringLiteral("İlçesi"), "ComboILCE", "MUSTERI.N_ILCE");
  // The districts are filled on entering the box, so they follow the province chosen at that
  // moment.
  ComboILCE->OnEnter = [this](TObject *) { Genel::IlceComboDoldur(ComboIL, ComboILCE); };
  // The special codes: the workstation's names, the values used in MUSTERI.
  TDkFiltreBtnEdit **Kodlar[] = {&DkFiltreBtnEdit1, &DkFiltreBtnEdit2, &DkFiltreBtnEdit3};
  // Addresses of the members, so that the loop can create each control and store it in its own
  // member.
  TLabel **Etiketler[] = {&LabelOZELKOD1, &LabelOZELKOD2, &LabelOZELKOD3};
  for (int I = 0; I < 3; ++I) {
    auto *L = new TLabel(this);
    // The names are built from the index: the first pass makes LabelOZELKOD1 and DkFiltreBtnEdit1
    // for OZEL_KOD1. The labels are created here and not through Etiket because Gosteriliyor needs
    // their pointers later.
    L->SetName(QStringLiteral("LabelOZELKOD%1").arg(I + 1));
    L->SetParent(P);
    L->SetBounds(MusEtiket, Y + 4, 84, 14);
    L->SetCaption(QStringLiteral("Özel Kod-%1").arg(I + 1));
    *Etiketler[I] = L;
    auto *E = new TDkFiltreBtnEdit(this);
    E->SetName(QStringLiteral("DkFiltreBtnEdit%1").arg(I + 1));
    E->SetParent(P);
    E->SetBounds(MusKutu, Y, 210, 22);
    // Kept without the table name because OzelKodSec takes table and field separately, while the
    // filter needs the qualified MUSTERI.OZEL_KOD1.
    const QString Alan = QStringLiteral("OZEL_KOD%1").arg(I + 1);
    E->SetF_FieldName(QStringLiteral("MUSTERI.") + Alan);
    E->SetF_FilterType(DkFiltre::ftLike2);
    // E and Alan are captured by value: the click comes long after these loop variables are gone,
    // and a reference would dangle.
    E->OnButtonClick = [this, E, Alan](TObject *) {
      Genel::OzelKodSec(this, nullptr, QStringLiteral("MUSTERI"), E, Alan, QString());
    };
    *Kodlar[I] = E;
    Y += MusSatir;
  }

  // "Filtreleme 2": the record date and the black list.
  auto *GroupKAYIT = new TGroupBox(this);
  GroupKAYIT->SetName(QStringLiteral("GroupKAYIT"));
  GroupKAYIT->SetParent(TabFILTRE2);
  GroupKAYIT->SetCaption(QStringLiteral("Kayıt Tarihi"));
  GroupKAYIT->SetBounds(MusEtiket, 8, 300, 74);
  // The positions are relative to the group box, so these rows do not use Y.
  auto Tarih = [this, GroupKAYIT](const char *AName, DkFiltre::TDateFilterType AType, int ATop, const QString &ACap) {
    Etiket(GroupKAYIT, ACap, 10, ATop, 70);
    auto *D = new TDkFiltreDateEdit(this);
    D->SetName(QString::fromLatin1(AName));
    D->SetParent(GroupKAYIT);
    D->SetBounds(88, ATop, 120, 22);
    D->SetF_FieldName(QStringLiteral("MUSTERI.KAYIT_TARIHI"));
    D->SetF_FilterType(AType);
    return D;
  };
  // Both dates filter the same field, one as the lower and one as the upper bound, each inclusive.
  DateKAYIT1 = Tarih("DateKAYIT1", DkFiltre::dftBuyukEsit, 20, QStringLiteral("Tarihinden"));
  DateKAYIT2 = Tarih("DateKAYIT2", DkFiltre::dftKucukEsit, 46, QStringLiteral("Tarihine"));
  RadioKARALISTE = new TDkFiltreRadioGroup(this);
  RadioKARALISTE->SetName(QStringLiteral("RadioKARALISTE"));
  RadioKARALISTE->SetParent(TabFILTRE2);
  RadioKARALISTE->SetCaption(QStringLiteral("Kara Listeye Alındı"));
  RadioKARALISTE->SetBounds(MusEtiket, 90, 300, 84);
  // Captions and conditions pair by position, and "Hepsi" has no condition of its own. A null
  // KARALISTE satisfies neither =1 nor =0, so such a guest is listed under "Hepsi" alone.
  RadioKARALISTE->Items().Assign(QStringList{QStringLiteral("Evet"), QStringLiteral("Hayır"), QStringLiteral("Hepsi")});
  RadioKARALISTE->F_SQLValues().Assign(
      QStringList{QStringLiteral("MUSTERI.KARALISTE=1"), QStringLiteral("MUSTERI.KARALISTE=0"), QString()});
  // Index 2 is "Hepsi", both as default and as starting choice. TemizleEk uses the same number, so
  // a new item order has to be followed there too.
  RadioKARALISTE->SetF_DefaultIndex(2);
  RadioKARALISTE->SetItemIndex(2);

  // The columns show fields of MUSTERI itself; the calculated texts from HesapliAlanlariEkle have
  // no column here.
  Kolon(DKRXDBGrid1, "HITAP", QStringLiteral("Hitap"), 60);
  Kolon(DKRXDBGrid1, "ADI", QStringLiteral("Adı"), 90);
  Kolon(DKRXDBGrid1, "SOYADI", QStringLiteral("Soyadı"), 90);
  Kolon(DKRXDBGrid1, "TICARI_UNVAN", QStringLiteral("Ünvanı"), 140);
  Kolon(DKRXDBGrid1, "N_IL", QStringLiteral("İli"), 80);
  Kolon(DKRXDBGrid1, "N_ILCE", QStringLiteral("İlçesi"), 80);
  Kolon(DKRXDBGrid1, "OZEL_KOD1", QStringLiteral("Özel Kod-1"), 80);
  Kolon(DKRXDBGrid1, "OZEL_KOD2", QStringLiteral("Özel Kod-2"), 80);
  Kolon(DKRXDBGrid1, "OZEL_KOD3", QStringLiteral("Özel Kod-3"), 80);
  Kolon(DKRXDBGrid1, "VERGI_DR", QStringLiteral("Vergi Dairesi"), 90);
  Kolon(DKRXDBGrid1, "VERGI_NO", QStringLiteral("Vergi Nosu"), 90);
  Kolon(DKRXDBGrid1, "N_TCKIMLIKNO", QStringLiteral("T.C. Kimlik No"), 90);
  Kolon(DKRXDBGrid1, "BLKODU", QStringLiteral("Bilg.Kodu"), 60);
  Kolon(DKRXDBGrid1, "KAYDEDEN", QStringLiteral("Kaydeden"), 80);
  Kolon(DKRXDBGrid1, "DEGISTIREN", QStringLiteral("Değiştiren"), 80);
  Kolon(DKRXDBGrid1, "DEGISTIRME_TARIHI", QStringLiteral("Değişt.Tarihi"), 80);

  // "SMS Gönder": the bulk SMS form on the listed guests.
  SMSGonder = new TAction(ActionList1);
  SMSGonder->SetName(QStringLiteral("SMSGonder"));
  SMSGonder->SetCaption(QStringLiteral("SMS Gönder"));
  SMSGonder->SetActionList(ActionList1);
  SMSGonder->OnExecute = [this](TObject *) {
    // A list that was never run and one that found nobody end the same way, with a message and
    // without opening the SMS form.
    if (!Arama_Q->Active() || Arama_Q->IsEmpty()) {
      if (gDkZenvaraGenel)
        gDkZenvaraGenel->MesajBilgi(gDkZenvaraGenel->_(QStringLiteral("Listelenmiş Kayıt Bulunamadı.")),
                                    gDkZenvaraGenel->MesajTipi, DKRXDBGrid1);
      return;
    }
    // The form gets the list query itself, so it works on the guests found by the current filter
    // and not on the whole table.
    TopluSMSKaydetU::MisafirlerIcinAc(Arama_Q);
  };
  auto *B = new TToolButton(this);
  B->SetName(QStringLiteral("ToolButtonSMSGonder"));
  B->SetParent(ToolBar1);
  B->SetCaption(SMSGonder->Caption());
  B->setToolTip(SMSGonder->Caption());
  // The button goes through the action, so the empty-list check holds for it as well.
  B->OnClick = [this](TObject *) { SMSGonder->Execute(); };
}

TF_MusteriF::~TF_MusteriF() {
  // Another instance may already have taken over the global, which then must keep its value.
  if (F_MusteriF == this)
    F_MusteriF = nullptr;
}

QStringList TF_MusteriF::TabanSatirlari() const {
  // HesapliAlanlar reads ADI, SOYADI, CINSIYET and N_MEDENIHAL from each row, so a narrower column
  // list must still contain these four. 1=1 gives later conditions a WHERE to follow with AND.
  return {QStringLiteral("SELECT * FROM MUSTERI"), QStringLiteral("WHERE 1=1")};
}

void TF_MusteriF::HesapliAlanlariEkle() {
  const struct {
    const char *Ad;
    int Boy;
  } Alanlar[] = {{"ADI_SOYADI_STR", 100}, {"CINSIYET_STR", 10}, {"MEDENI_HAL", 10}};
  // Size is the text length a field can hold, and 10 covers the longest word written to the two
  // short ones. fkCalculated marks them as filled by the program and not by the SELECT.
  for (const auto &A : Alanlar) {
    auto *F = new TStringField(ftString, this);
    F->SetFieldName(QString::fromLatin1(A.Ad));
    F->Size = A.Boy;
    F->FieldKind = fkCalculated;
    F->SetDataSet(Arama_Q);
  }
}

void TF_MusteriF::HesapliAlanlar(TDataSet *D) {
  // The space is added even when one part is empty, so a guest without ADI gets a text that begins
  // with a space.
  D->FieldByName(QStringLiteral("ADI_SOYADI_STR"))
      ->SetAsString(D->FieldByName(QStringLiteral("ADI"))->AsString() + QLatin1Char(' ') +
                    D->FieldByName(QStringLiteral("SOYADI"))->AsString());
  // An empty sex reads as 0.
  const int Cinsiyet = D->FieldByName(QStringLiteral("CINSIYET"))->AsInteger();
  // 0 gives "Bay", 1 gives "Bayan" and any other number an empty text; a guest whose sex was not
  // entered therefore reads "Bay".
  D->FieldByName(QStringLiteral("CINSIYET_STR"))
      ->SetAsString(Cinsiyet == 0 ? QStringLiteral("Bay") : Cinsiyet == 1 ? QStringLiteral("Bayan") : QString());
  TField *M = D->FieldByName(QStringLiteral("N_MEDENIHAL"));
  // Here null becomes 0 as well, but 0 has no word, so an unset marital status stays blank.
  const int Hal = M->IsNull() ? 0 : M->AsInteger();
  D->FieldByName(QStringLiteral("MEDENI_HAL"))
      ->SetAsString(Hal == 1 ? QStringLiteral("Evli") : Hal == 2 ? QStringLiteral("Bekar") : QString());
}

void TF_MusteriF::KartiniAcExecute() {
  // An open guest card is closed first; the new one loads the row's guest.
  const qint64 Kod = Arama_Q->FieldByName(QStringLiteral("BLKODU"))->AsLargeInt();
  // The pointer is tested again after Close because a card that really closed is expected to have
  // cleared it. If it is still set, the open card stays as it is and the new guest is not loaded.
  if (K_MusteriF) {
    K_MusteriF->Close();
    if (K_MusteriF)
      return; // it kept its unsaved changes
  }
  Genel::FormAc(K_MusteriF);
  if (K_MusteriF) {
    // The guest is loaded before Show, so the card appears already filled.
    K_MusteriF->MisafirKartAc(Kod);
    K_MusteriF->Show();
  }
}

// Puts the black-list choice back to "Hepsi", which lifts that condition.
void TF_MusteriF::TemizleEk() { RadioKARALISTE->SetItemIndex(2); }

QWidget *TF_MusteriF::IlkKontrol() const { return EditGNLARM; }

void TF_MusteriF::Gosteriliyor() {
  // The special codes under the workstation's names for them.
  TDkStorage *S = AnaF ? AnaF->FSAyar : nullptr;
  // Same order as the stored keys, MisafirOZELKOD1 to MisafirOZELKOD3, so index 0 belongs to the
  // first label.
  TLabel *Etiketler[] = {LabelOZELKOD1, LabelOZELKOD2, LabelOZELKOD3};
  for (int I = 0; I < 3; ++I) {
    // Without the main form there is no storage and the name is empty. An empty name leaves the
    // caption as it stands, at first the "Özel Kod-1" style text from the constructor.
    const QString Ad = S ? S->GetStoredValue(QStringLiteral("MisafirOZELKOD%1").arg(I + 1)).toString() : QString();
    if (!Ad.isEmpty())
      Etiketler[I]->SetCaption(Ad);
  }
}
