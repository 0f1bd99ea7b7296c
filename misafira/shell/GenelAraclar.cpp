// Unit Genel: the small routines the cards, lists and the main form share: names of months
// and days, durations, countries, folders, dialogs, grid selection, memory datasets built
// at run time and the lists of filter controls.
#include "misafira/shell/GenelU.h"
#include "misafira/shell/GenelYardimci.h"

#include "dklib/controls/DkButtonsU.h"
#include "dklib/controls/DkDBEditU.h"
#include "dklib/controls/DkEditU.h"
#include "dklib/controls/filter/DkFiltreComboBoxU.h"
#include "dklib/controls/filter/DkFiltreLangComboU.h"
#include "dklib/controls/filter/DkFiltreMultiEditU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/general/DkStorageU.h"
#include "misafira/shell/AnaFormListeler.h"
#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/D_GenelU.h"
#include "dklib/core/dbadmin/DkDBUpdateU.h"
#include "platform/db/Fields.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/StdCtrls.h"
#include "platform/vcl/TypInfo.h"

#include <QDir>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QScreen>

#include <memory>

using namespace DkGenel;

namespace Genel {

// Index 0 is Ocak, so a month number from 1 to 12 is looked up with one subtracted.
const QStringList AyAdlari = {QStringLiteral("Ocak"),    QStringLiteral("Şubat"),   QStringLiteral("Mart"),
                              QStringLiteral("Nisan"),   QStringLiteral("Mayıs"),   QStringLiteral("Haziran"),
                              QStringLiteral("Temmuz"),  QStringLiteral("Ağustos"), QStringLiteral("Eylül"),
                              QStringLiteral("Ekim"),    QStringLiteral("Kasım"),   QStringLiteral("Aralık")};
// The week starts on Monday: index 0 is Pazartesi and index 6 is Pazar.
const QStringList GunAdlari = {QStringLiteral("Pazartesi"), QStringLiteral("Salı"),  QStringLiteral("Çarşamba"),
                               QStringLiteral("Perşembe"),  QStringLiteral("Cuma"),  QStringLiteral("Cumartesi"),
                               QStringLiteral("Pazar")};

// ---------------------------------------------------------------------------------------
// Texts

void SureMetni(qint64 Dakika, QString &Metin) {
  // Cleared before the check, so zero or a negative duration gives an empty text and not the
  // caller's old one.
  Metin.clear();
  if (Dakika <= 0)
    return;
  // The units must stay in descending order: each takes its whole count and passes the remainder
  // on, and the unit of 1 takes what is left. For 11585 minutes: 1 week leaves 1505, 1 day leaves
  // 65, 1 hour leaves 5, giving "1 Hafta 1 Gün 1 Saat 5 Dakika". Units with a count of 0 are left
  // out, so 60 gives "1 Saat " with its trailing blank.
  const struct {
    qint64 Boy;
    const char *Ad;
  } Parcalar[] = {{7 * 24 * 60, " Hafta "}, {24 * 60, " Gün "}, {60, " Saat "}, {1, " Dakika"}};
  qint64 Kalan = Dakika;
  for (const auto &P : Parcalar) {
    const qint64 Sayi = Kalan / P.Boy;
    Kalan %= P.Boy;
    if (Sayi > 0)
      Metin += QString::number(Sayi) + QString::fromUtf8(P.Ad);
  }
}

// N counts from 1: for "a = b = c" and N 2 the result is "b". A text without an equals sign is a
// single part, and an N outside the parts gives an empty text.
void EsittirParcasi(const QString &Metin, int N, QString &Parca) {
  const QStringList Parcalar = Metin.split(QLatin1Char('='));
  Parca = N >= 1 && N <= Parcalar.size() ? Parcalar.at(N - 1).trimmed() : QString();
}

namespace {

// The country lines: the main form's list when there is one, else the built-in lines.
QStringList UlkeSatirlariAl() {
  // Both a missing holder and a missing "Ulkeler" item fall through to the built-in lines.
  if (AnaF && AnaF->StrHolder1)
    if (TJvMultiStringHolderCollectionItem *Item = AnaF->StrHolder1->ItemByName(QStringLiteral("Ulkeler")))
      return Item->Strings()->ToStringList();
  return UlkeSatirlari();
}

// A country line as its code (up to the first blank) and its name (the rest), trimmed.
void UlkeSatiri(const QString &Satir, QString &Kod, QString &Ad) {
  // Only the first blank separates, so a name may hold blanks itself: "XX Uzun Ad" gives "XX" and
  // "Uzun Ad". A line without a blank is all code and has an empty name.
  const int Bosluk = Satir.indexOf(QLatin1Char(' '));
  Kod = (Bosluk < 0 ? Satir : Satir.left(Bosluk)).trimmed();
  Ad = Bosluk < 0 ? QString() : Satir.mid(Bosluk + 1).trimmed();
}

} // namespace

// The first line with exactly this code wins, upper and lower case being different. Without a
// match Ad is not touched, so the caller's earlier value stands; clear it beforehand if that
// matters.
void UlkeAdiBul(const QString &Kod, QString &Ad) {
  const QString Aranan = Kod.trimmed();
  for (const QString &Satir : UlkeSatirlariAl()) {
    QString K, A;
    UlkeSatiri(Satir, K, A);
    if (K == Aranan) {
      Ad = A;
      return;
    }
  }
}

// The reverse of UlkeAdiBul under the same rules: an exact match on the trimmed name, and Kod left
// as it was when no line fits.
void UlkeKoduBul(const QString &Ad, QString &Kod) {
  const QString Aranan = Ad.trimmed();
  for (const QString &Satir : UlkeSatirlariAl()) {
    QString K, A;
    UlkeSatiri(Satir, K, A);
    if (A == Aranan) {
      Kod = K;
      return;
    }
  }
}

// ---------------------------------------------------------------------------------------
// Database look-ups

int OdaBlokeAktifMi(const QString &OdaKodu) {
  bool Sayi = false;
  const qint64 Kod = OdaKodu.trimmed().toLongLong(&Sayi);
  // A key that is no number names no room.
  if (!Sayi)
    return 0;
  // Genel_Q is the data module's shared query: it is closed before use because another routine may
  // have left it open, and again after the value has been read.
  TDkAdQuery *Q = Ic::VeriModulu()->Genel_Q;
  Q->Close();
  Q->SQL()->SetText(QStringLiteral("SELECT BLOKEAKTIF FROM ODA_KAYIT WHERE ODABLKODU=:KOD"));
  Q->ParamByName(QStringLiteral("KOD"))->SetAsLargeInt(Kod);
  Q->Open();
  // A room that is not in ODA_KAYIT gives 0, the same answer as for a key that is no number.
  const int Sonuc = Q->IsEmpty() ? 0 : Q->Fields()[0]->AsInteger();
  Q->Close();
  return Sonuc;
}

// Without Yetkili the combos keep whatever they held. Otherwise each list is rebuilt as a blank
// entry, the database administrator's name and then the users of PERSONEL; null entries in
// Combolar are skipped.
void KullaniciFiltreDoldur(const QList<TComboBox *> &Combolar) {
  TDkZenvaraGenelCmp *G = Ic::GenelBilesen();
  if (!G->Yetkili)
    return;
  TDkAdQuery *Q = Ic::VeriModulu()->Genel_Q;
  // The administrator is added by hand, under the name the database server in use gives it.
  const QString Yonetici = G->DatabaseType == dbtSQLServer ? QStringLiteral("sa") : QStringLiteral("SYSDBA");
  for (TComboBox *Combo : Combolar) {
    if (!Combo)
      continue;
    Combo->Items().Clear();
    Combo->Items().Add(QStringLiteral(" "));
    Combo->Items().Add(Yonetici);
    Q->Close();
    Q->SQL()->SetText(QStringLiteral("SELECT USERNAME FROM PERSONEL"));
    Q->Open();
    for (Q->First(); !Q->Eof(); Q->Next())
      Combo->Items().Add(Q->Fields()[0]->AsString());
    Q->Close();
  }
}

// ---------------------------------------------------------------------------------------
// Folders

void AyarIniDizini(QString &Dizin) {
  // The path ends with a slash, so a file name can be appended directly. mkpath also creates
  // missing parent folders and accepts a folder that already exists.
  Dizin = ProgramFolder() + QStringLiteral("Settings/Ini/");
  QDir().mkpath(Dizin);
}

void EFaturaPDFDizini(QString &Dizin) {
  Dizin = Ic::GenelBilesen()->TempDizini() + QStringLiteral("EFatura_PDF/");
  QDir().mkpath(Dizin);
}

// ---------------------------------------------------------------------------------------
// Dialogs and grids

void OrtalamaKarakterBoyu(const QFont &Font, QSize &Boyut) {
  QString Harfler;
  for (char16_t C = u'A'; C <= u'Z'; ++C)
    Harfler += QChar(C);
  for (char16_t C = u'a'; C <= u'z'; ++C)
    Harfler += QChar(C);
  const QFontMetrics M(Font);
  // 52 is the number of letters measured, 26 capitals and 26 small ones. The integer division
  // rounds the average width down.
  Boyut = QSize(M.horizontalAdvance(Harfler) / 52, M.height());
}

// Deger is both the text offered and the result: it is written only when the dialog is closed with
// Tamam, and cancelling leaves it unchanged and returns false.
bool MetinSor(const QString &Baslik, const QString &Soru, QString &Deger) {
  std::unique_ptr<TForm> F(CreateForm<TForm>(nullptr));
  F->SetName(QStringLiteral("MetinSorF"));
  F->SetCaption(Baslik);
  F->SetBorderStyle(bsDialog);
  F->SetPosition(poScreenCenter);
  QSize B;
  OrtalamaKarakterBoyu(F->font(), B);
  const int W = B.width(), H = B.height();
  QWidget *Ic = F->ContainerWidget();

  auto *Etiket = new TLabel(F.get());
  Etiket->SetName(QStringLiteral("LabelSoru"));
  Etiket->SetParent(Ic);
  Etiket->SetWordWrap(true);
  Etiket->SetCaption(Soru);
  // Positions are in dialog units, a quarter of the average letter width across and an eighth of
  // the letter height down, so the layout follows the font. Multiplying before dividing keeps the
  // precision: with W 7, 8 * 7 / 4 is 14, while 7 / 4 alone would already be cut to 1.
  Etiket->SetLeft(8 * W / 4);
  Etiket->SetTop(8 * H / 8);
  Etiket->SetWidth(164 * W / 4);
  // The height depends on the word wrap and the caption, so both are set before it. If the label
  // reports no height for the width, one line of text is used.
  Etiket->SetHeight(Etiket->heightForWidth(164 * W / 4) > 0 ? Etiket->heightForWidth(164 * W / 4) : H);

  auto *Edit = new TEdit(F.get());
  Edit->SetName(QStringLiteral("EditDeger"));
  Edit->SetParent(Ic);
  Edit->SetMaxLength(255);
  Edit->SetText(Deger);
  // Edit and buttons are stacked from the measured label height, so a longer question pushes them
  // down instead of being covered.
  Edit->SetBounds(Etiket->Left(), Etiket->Top() + Etiket->Height() + 5, 164 * W / 4, Edit->sizeHint().height());
  Edit->SelectAll();

  const int ButonTop = Edit->Top() + Edit->Height() + 15;
  auto *Tamam = new TButton(F.get());
  Tamam->SetName(QStringLiteral("BtnTamam"));
  Tamam->SetParent(Ic);
  Tamam->SetCaption(QStringLiteral("Tamam"));
  Tamam->SetModalResult(mrOk);
  Tamam->SetDefault(true);
  // Across, the units add up to the client width of 180: 38 free, a button of 50, a gap of 4, a
  // button of 50 and 38 free. Changing one of them moves the pair off centre.
  Tamam->SetBounds(38 * W / 4, ButonTop, 50 * W / 4, 14 * H / 8);
  auto *Vazgec = new TButton(F.get());
  Vazgec->SetName(QStringLiteral("BtnVazgec"));
  Vazgec->SetParent(Ic);
  Vazgec->SetCaption(QStringLiteral("Vazgeç"));
  Vazgec->SetModalResult(mrCancel);
  Vazgec->SetCancel(true);
  Vazgec->SetBounds(92 * W / 4, ButonTop, 50 * W / 4, 14 * H / 8);

  F->SetClientWidth(180 * W / 4);
  F->SetClientHeight(Tamam->Top() + Tamam->Height() + 13);
  F->BeginLoading();
  F->EndLoading();
  Edit->SetFocus();
  if (F->ShowModal() != mrOk)
    return false;
  // Read before returning, because F destroys the form when the function ends.
  Deger = Edit->Text();
  return true;
}

// Switches between everything and nothing selected and shows the state by the button's image. The
// button is optional; without a grid nothing happens.
void GridTumunuSec(TDkSpeedButton *Buton, TDBGrid *Grid, TImageList *Resimler, int SecimYokResmi,
                   int SecimVarResmi) {
  if (!Grid)
    return;
  if (Buton)
    Buton->SetImageList(Resimler);
  const int Satir = Grid->Model()->rowCount();
  // A partial selection counts as not selected, so the next call completes it: 3 of 10 rows
  // becomes 10, and only the call after that clears. The row check keeps an empty grid, 0 of 0,
  // from passing as fully selected.
  const bool HepsiSecili = Satir > 0 && int(Grid->SelectedRows().size()) == Satir;
  if (HepsiSecili) {
    Grid->clearSelection();
    if (Buton)
      Buton->SetImageIndex(SecimYokResmi);
  } else {
    Grid->selectAll();
    if (Buton)
      Buton->SetImageIndex(SecimVarResmi);
  }
}

// ---------------------------------------------------------------------------------------
// Memory datasets

namespace {

// One row of Hedef from the current record of Query: every field of Query that Hedef has
// too, as text.
void SatirAktar(TDataSet *Query, TDkMemoryData *Hedef) {
  // The new record is not posted here; that is left to the caller.
  Hedef->Append();
  for (int I = 0; I < Query->FieldCount(); ++I) {
    TField *Kaynak = Query->Fields()[I];
    if (TField *Alan = Hedef->FindField(Kaynak->FieldName()))
      Alan->SetAsString(Kaynak->AsString());
  }
}

} // namespace

// With TumKayitlar every record of Query is copied and posted, and Query ends up past its last
// record. Without it only the current record is copied, and the new row stays unposted in Hedef,
// so the caller can still fill in further fields before its own Post.
void MemoryDataVeriAktar(TDataSet *Query, TDkMemoryData *Hedef, bool Bosalt, bool TumKayitlar) {
  if (!Query || !Hedef)
    return;
  // Rows can be appended only to an open dataset, so this comes before the emptying and copying.
  if (!Hedef->Active())
    Hedef->Open();
  if (Bosalt)
    Hedef->EmptyDataSet();
  if (!TumKayitlar) {
    SatirAktar(Query, Hedef);
    return;
  }
  for (Query->First(); !Query->Eof(); Query->Next()) {
    SatirAktar(Query, Hedef);
    Hedef->Post();
  }
}

// Each table ends up open and empty, whatever its state was before; null entries are skipped.
void MemoryDataSifirla(const QList<TDkMemoryData *> &Tablolar) {
  for (TDkMemoryData *T : Tablolar) {
    if (!T)
      continue;
    T->Close();
    T->Open();
    T->EmptyDataSet();
  }
}

// Mod 0 stores the checked values under Anahtar, Mod 1 puts the stored ones back into the control,
// and another Mod does nothing.
void FiltreDegeriSakla(TDkFiltreMultiEdit *Edit, int Mod, const QString &Anahtar) {
  if (!Edit || !AnaF || !AnaF->FSAyar)
    return;
  TDkStorage *Ayar = AnaF->FSAyar;
  if (Mod == 0) {
    Ayar->SetStoredValue(Anahtar, Edit->DK_GetCheckedValue());
    // Follows SetStoredValue so that the new value is among those saved.
    Ayar->SaveValues();
  } else if (Mod == 1) {
    Edit->DK_SetCheckedValue(Ayar->GetStoredValue(Anahtar).toString());
  }
}

// ---------------------------------------------------------------------------------------
// Fields and columns built at run time

TDataSetField::TDataSetField() = default;
// Colums points into the model held by Sablon. A move hands over the model itself without
// relocating it, so the pointer stays valid in the entry moved to.
TDataSetField::TDataSetField(TDataSetField &&) noexcept = default;
TDataSetField &TDataSetField::operator=(TDataSetField &&) noexcept = default;
TDataSetField::~TDataSetField() = default;

// Describes one field together with a template column; dataset and grid are not touched until
// DinamikAlanlariOlustur gets the list. The result refers to the entry inside Alanlar, so a caller
// can still adjust it, for example its Tag. Sayi is only raised by one here, and its starting
// value is the caller's.
TDataSetField &DinamikAlanEkle(TCreateDataSetField &Alanlar, int &Sayi, TFieldType AlanSinifi,
                               const QString &AlanAdi, int Boyut, const QString &Baslik, int Genislik,
                               TColor Renk, TAlignment BaslikHizasi, TAlignment Hizasi, bool Gorunur) {
  TDataSetField Yeni;
  Yeni.AFieldClass = AlanSinifi;
  Yeni.FieldName = AlanAdi;
  Yeni.Size = Boyut;
  Yeni.Tag = 0;
  Yeni.Sablon = std::make_unique<TDataSetModel>();
  TColumn *C = Yeni.Sablon->Columns().Add();
  C->Title().SetCaption(Baslik);
  C->SetFieldName(AlanAdi);
  C->SetColor(Renk);
  // A width of 0 means the default of 64.
  C->SetWidth(Genislik == 0 ? 64 : Genislik);
  C->SetAlignment(Hizasi);
  C->Title().SetAlignment(BaslikHizasi);
  // A blank caption hides the column even when Gorunur is true, which suits fields that are needed
  // only as data.
  C->SetVisible(Gorunur && !Baslik.trimmed().isEmpty());
  Yeni.Colums = C;
  // Yeni is emptied by the move, so the result has to be taken from the list.
  Alanlar.push_back(std::move(Yeni));
  ++Sayi;
  return Alanlar.back();
}

namespace {

void DinamikAlanlariTemizle(TDBGrid *Grid) {
  if (Grid)
    Grid->Columns().Clear();
}

// Closes the dataset and frees its fields and field definitions.
void MemoryDataAlanlariSil(TDkMemoryData *Tablo) {
  Tablo->Close();
  // Deleting a field also takes it off the dataset, so the count falls and the next one moves to
  // index 0.
  while (Tablo->FieldCount() > 0)
    delete Tablo->Fields()[0];
  Tablo->FieldDefs().Clear();
}

// One field per entry on the closed dataset (the dataset frees them).
void DinamikAlanlariYarat(TDkMemoryData *Tablo, const TCreateDataSetField &Alanlar) {
  Tablo->Close();
  for (const TDataSetField &A : Alanlar) {
    TField *F = CreateFieldOfType(A.AFieldClass).release();
    F->SetFieldName(A.FieldName);
    // Without a positive size the field keeps the default of its type.
    if (A.Size > 0)
      F->Size = A.Size;
    F->SetTag(A.Tag);
    // The field joins the dataset last, when its name and size are already set. From here on the
    // dataset owns it, which is why the smart pointer was released above.
    F->SetDataSet(Tablo);
  }
}

void DinamikKolonlariYarat(TDBGrid *Grid, const TCreateDataSetField &Alanlar) {
  if (!Grid)
    return;
  // Assign copies the template into a column of the grid's own. An entry without a template still
  // has its field in the dataset but does not show in the grid.
  for (const TDataSetField &A : Alanlar)
    if (A.Colums)
      Grid->Columns().Add()->Assign(*A.Colums);
}

} // namespace

// Builds the fields of Tablo and the columns of Grid from one list. With Temizle the existing ones
// go first, otherwise the new ones are added to them. Tablo is closed on the way and not opened
// again, so the caller opens it. Grid may be null.
void DinamikAlanlariOlustur(TDkMemoryData *Tablo, TDBGrid *Grid, const TCreateDataSetField &Alanlar,
                            bool Temizle) {
  if (!Tablo)
    return;
  if (Grid)
    Grid->Columns().BeginUpdate();
  try {
    if (Temizle) {
      // The columns go before the fields, so none is left showing a field that has been deleted.
      DinamikAlanlariTemizle(Grid);
      MemoryDataAlanlariSil(Tablo);
    }
    DinamikAlanlariYarat(Tablo, Alanlar);
    DinamikKolonlariYarat(Grid, Alanlar);
  } catch (...) {
    // BeginUpdate must be matched on the error path too, or the grid would stay locked; the error
    // then goes on to the caller.
    if (Grid)
      Grid->Columns().EndUpdate();
    throw;
  }
  if (Grid)
    Grid->Columns().EndUpdate();
}

// ---------------------------------------------------------------------------------------
// Lists of filter controls

TStrings *ListeOzelligi(TComponent *Combo) {
  if (auto *C = dynamic_cast<TComboBox *>(Combo))
    return &C->Items();
  return nullptr;
}

QString DegerListesiAdi(TComponent *Combo) {
  if (!Combo)
    return QString();
  // The order is the preference: a control that publishes both names is served through "Values".
  for (const QString &Ad : {QStringLiteral("Values"), QStringLiteral("FieldList")})
    if (IsPublishedProp(Combo, Ad))
      return Ad;
  return QString();
}

// Finds where a control keeps its shown texts and their values: as pointers to its own lists, or
// as an object with property names where only published properties are available. Nothing is
// copied, so the result must not outlive the control. Without a control it comes back empty.
TFiltreListeleri FiltreListeleriniBul(TComponent *Kontrol) {
  TFiltreListeleri L;
  if (!Kontrol)
    return L;
  if (auto *C = dynamic_cast<TDkFiltreComboBox *>(Kontrol)) {
    L.Items = &C->Items();
    L.Values = &C->Values();
  } else if (auto *C = dynamic_cast<TDkFiltreLangCombo *>(Kontrol)) {
    L.Items = &C->Items();
    L.Values = &C->Values();
  } else if (auto *E = dynamic_cast<TDkLangEditBase *>(Kontrol)) {
    L.Items = &E->DK_Items();
    L.Values = &E->DK_Values();
  } else if (auto *C = dynamic_cast<TDkDBComboBox *>(Kontrol)) {
    L.Items = &C->Items();
    L.Values = &C->Values();
  } else if (auto *C = dynamic_cast<TDkLangComboBox *>(Kontrol)) {
    L.Items = &C->Items();
    L.Values = &C->FieldList();
  } else if (Kontrol->ClassName() == QLatin1String("TDkIWFiltreEdit")) {
    // The web filter edit keeps both lists as published properties.
    L.Nesne = PropObject(Kontrol);
    // Both properties must be there; with only one, neither name is set, so texts and values
    // cannot get out of step.
    if (L.Nesne && IsPublishedProp(L.Nesne, QStringLiteral("ComboItems")) &&
        IsPublishedProp(L.Nesne, QStringLiteral("ComboValues"))) {
      L.ItemsAdi = QStringLiteral("ComboItems");
      L.ValuesAdi = QStringLiteral("ComboValues");
    }
  } else {
    // For other controls the two sides are found separately: the texts by pointer when it is a
    // combo box, the values by property name.
    L.Items = ListeOzelligi(Kontrol);
    L.ValuesAdi = DegerListesiAdi(Kontrol);
    if (!L.ValuesAdi.isEmpty())
      L.Nesne = PropObject(Kontrol);
  }
  return L;
}

// Text and value are added together, so that equal indexes belong together. A direct list takes
// precedence; a list behind a property is read, extended and written back whole. A side that was
// not found is skipped.
void TFiltreListeleri::Ekle(const QString &Item, const QString &Value) {
  if (Items)
    Items->Add(Item);
  else if (Nesne && !ItemsAdi.isEmpty())
    SetPropValue(Nesne, ItemsAdi, GetPropValue(Nesne, ItemsAdi).toStringList() << Item);
  if (Values)
    Values->Add(Value);
  else if (Nesne && !ValuesAdi.isEmpty())
    SetPropValue(Nesne, ValuesAdi, GetPropValue(Nesne, ValuesAdi).toStringList() << Value);
}

void FiltreListeleriniTemizle(TFiltreListeleri &Listeler, bool BosEkle) {
  if (Listeler.Items)
    Listeler.Items->Clear();
  else if (Listeler.Nesne && !Listeler.ItemsAdi.isEmpty())
    SetPropValue(Listeler.Nesne, Listeler.ItemsAdi, QStringList());
  if (Listeler.Values)
    Listeler.Values->Clear();
  else if (Listeler.Nesne && !Listeler.ValuesAdi.isEmpty())
    SetPropValue(Listeler.Nesne, Listeler.ValuesAdi, QStringList());
  // The blank pair goes through Ekle, so it takes index 0 in both lists.
  if (BosEkle)
    Listeler.Ekle(QString(), QString());
}

// The values are what the filter works with: empty for "Tümü", 0 for "Hayır", 1 for "e-Fatura" and
// 2 for "e-Arşiv". When Doldur is false or the control has no lists, nothing is changed.
void EBelgeFiltreDoldur(bool Doldur, bool EArsivEkle, TComponent *Combo, bool HayirEkle, bool IlkBos) {
  if (!Doldur)
    return;
  TFiltreListeleri L = FiltreListeleriniBul(Combo);
  if (!L.Bulundu())
    return;
  FiltreListeleriniTemizle(L, IlkBos);
  L.Ekle(QStringLiteral("Tümü"), QString());
  // "Hayır" is left out only when e-Arşiv is offered and HayirEkle is false. With IlkBos as well,
  // the values are then "", "", "1" and "2".
  if (HayirEkle || !EArsivEkle)
    L.Ekle(QStringLiteral("Hayır"), QStringLiteral("0"));
  L.Ekle(QStringLiteral("e-Fatura"), QStringLiteral("1"));
  if (EArsivEkle)
    L.Ekle(QStringLiteral("e-Arşiv"), QStringLiteral("2"));
}

} // namespace Genel
