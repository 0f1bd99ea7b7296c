/*
 * Shows the hotel's stays as a filterable, coloured list, with the payments of the current stay
 * below it and a panel that changes many selected stays at once. The constructor builds the
 * controls; TabanSatirlari, SabitSartlar and SorguyuDuzenle then shape the list query, and
 * ParametreAta gives it its values. ParametreAta also stores the server time in FSimdi, against
 * which the grid's colour handler judges overdue departures. A move to another row goes through
 * Arama_S to AltSorguAc, which reloads the payments. The bulk change runs from
 * BilgiGuncelleExecute through SecilenleriGuncelle and SeciliKonaklamalar to GuncellemeYap, which
 * works in a single transaction.
 */
#include "misafira/frontoffice/F_RezervasyonU.h"

#include "misafira/frontoffice/A_OdaAraU.h"
#include "misafira/frontoffice/F_RezCakismaListesiU.h"
#include "misafira/frontoffice/K_RezKU.h"
#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/D_GenelU.h"
#include "misafira/shell/GenelU.h"
#include "misafira/shell/MuhasebeKodlariU.h"

#include "dklib/controls/DkButtonsU.h"
#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/controls/filter/DkFiltreCheckBoxU.h"
#include "dklib/controls/filter/DkFiltreComboBoxU.h"
#include "dklib/controls/filter/DkFiltreDateEditU.h"
#include "dklib/controls/filter/DkFiltreEditU.h"
#include "dklib/controls/filter/DkFiltreMultiEditU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "platform/db/DataSource.h"
#include "platform/db/Fields.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/BalloonHint.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"

#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>

#include <cmath>

TF_RezervasyonF *F_RezervasyonF = nullptr;

namespace {

// Pixel layout of the filter pages: labels start at 8 and are mostly 88 wide, so they end at 96,
// just short of the boxes at 100. A row step of 26 leaves 4 pixels between boxes 22 high.
constexpr int RezListeEtiket = 8, RezListeKutu = 100, RezListeSatir = 26;

// Callers use the result without a null check, so the name must be a column of the query or one of
// the fields made in HesapliAlanlariEkle. For a field that may be absent use FindField, as
// TutarAlanlari does.
TField *RezAlan(TDataSet *D, const char *A) { return D->FieldByName(QString::fromLatin1(A)); }

// A free function because its result is passed to the base constructor, before any member of this
// form has been initialised.
TListeAyari RezervasyonListesiAyari() {
  TListeAyari A;
  A.FormAdi = QStringLiteral("F_RezervasyonF");
  A.Baslik = QStringLiteral("Rezervasyon Listesi");
  A.AyarTablosu = QStringLiteral("REZERVASYON");
  A.SayimTablosu = QStringLiteral("REZERVASYON");
  A.SayimAnahtari = QStringLiteral("BLRZKODU");
  A.GenelAramaAnahtari = QStringLiteral("REZERVASYON_GENEL_ARAMA");
  return A;
}

// The in-house condition: checked in and arrived by the server's now.
const QString &IcerdeSarti() {
  // The text refers to the alias R, so it fits only a query that names REZERVASYON that way. Date
  // plus time gives a timestamp, and RDB$DATABASE has a single row, so the subselect yields one
  // value. The outer brackets let SabitSartlar join it with OR.
  static const QString S = QStringLiteral(
      "(R.REZERVE = 0 AND CAST(R.GELIS_TARIHI AS DATE) + CAST(R.GELIS_SAAT AS TIME) <= "
      "(SELECT CURRENT_DATE + CURRENT_TIME FROM RDB$DATABASE))");
  return S;
}

// Returns the very reference it was given. A temporary passed in lives only until the end of the
// calling expression, so the result must not be kept beyond it.
const QString &Cevir(const QString &A) { return A; }

TDkZenvaraGenelCmp *G() { return gDkZenvaraGenel; }

// Enter (either key) pressed in one of the watched widgets or their inner edits runs the
// handler with the widget; the key goes no further.
class TRezEnterSuzgeci : public QObject {
public:
  // The parent owns the filter and deletes it with itself, so a handler that captures the form is
  // not left behind after the form is gone.
  TRezEnterSuzgeci(QObject *AParent, std::function<void(QWidget *)> AIsle) : QObject(AParent), FIsle(std::move(AIsle)) {}
  // Maps the widget and all its present descendants to the widget itself, because the key press
  // arrives at the inner edit that has the focus. Children created after this call are not
  // watched, so call it once the control is complete.
  void Izle(QWidget *W) {
    W->installEventFilter(this);
    FSahip.insert(W, W);
    for (QWidget *C : W->findChildren<QWidget *>()) {
      C->installEventFilter(this);
      FSahip.insert(C, W);
    }
  }

protected:
  bool eventFilter(QObject *O, QEvent *E) override {
    if (E->type() != QEvent::KeyPress)
      return false;
    auto *K = static_cast<QKeyEvent *>(E);
    // The keypad's Enter carries KeypadModifier, which is therefore masked out. Enter together
    // with Shift, Ctrl or Alt is left to the widget.
    if ((K->key() != Qt::Key_Return && K->key() != Qt::Key_Enter) || K->modifiers() & ~Qt::KeypadModifier)
      return false;
    // The handler gets the registered outer widget, not the inner edit that received the key. The
    // Enter order of the update panel depends on this, since it looks the widget up in its own
    // list.
    QWidget *W = FSahip.value(O);
    if (!W)
      return false;
    FIsle(W);
    return true;
  }

private:
  std::function<void(QWidget *)> FIsle;
  QHash<QObject *, QWidget *> FSahip;
};

} // namespace

// The base class must already have made the grid, the status bar, the tool bar, the action list
// and the list query, as they are used here without being created. The order below matters: the
// tool buttons are looked up by name after they are made, and the update panel's fields must exist
// before Enter is wired to them.
TF_RezervasyonF::TF_RezervasyonF(TComponent *AOwner) : TListeFormu(AOwner, RezervasyonListesiAyari()) {
  // The first instance takes the global pointer; a further one leaves it alone. The destructor
  // clears it only for the instance that holds it.
  if (!F_RezervasyonF)
    F_RezervasyonF = this;
  // Makes a filter edit for one column. The column is given with its full table name, although the
  // query uses aliases; SorguyuDuzenle brings the two together.
  auto Kutu = [this](QWidget *AParent, const char *AName, const char *AField, DkFiltre::TFilterType AType, int ALeft,
                     int ATop, int AWidth) {
    auto *E = new TDkFiltreEdit(this);
    E->SetName(QString::fromLatin1(AName));
    E->SetParent(AParent);
    E->SetBounds(ALeft, ATop, AWidth, 22);
    E->SetF_FieldName(QString::fromLatin1(AField));
    E->SetF_FilterType(AType);
    return E;
  };
  // The combo counterpart of the helper above, with fixed position, width and ftLike2 filter. Its
  // list stays empty until the control is entered.
  auto Secim = [this](QWidget *AParent, const char *AName, const char *AField, int ATop) {
    auto *C = new TDkFiltreComboBox(this);
    C->SetName(QString::fromLatin1(AName));
    C->SetParent(AParent);
    C->SetBounds(RezListeKutu, ATop, 200, 22);
    C->SetF_FieldName(QString::fromLatin1(AField));
    C->SetF_FilterType(DkFiltre::ftLike2);
    return C;
  };
  // Refills a combo from the first column of a query. It runs at every entry into the control, so
  // newly added records appear without reopening the form. The text is saved before the lists are
  // cleared and put back at the end, so an existing choice survives, even one no longer in the
  // table.
  auto Doldur = [](TDkFiltreComboBox *C, const QString &ASQL) {
    const QString Eski = C->Text();
    C->Items().Clear();
    C->Values().Clear();
    TDkAdQuery Q(nullptr);
    Q.SetConnection(D_Genel->Ana_DB);
    Q.SQL()->SetText(ASQL);
    Q.Open();
    // The blank first entry lets the user choose no condition. Items and Values must grow
    // together, since entry n of one belongs to entry n of the other.
    C->Items().Add(QString());
    C->Values().Add(QString());
    for (; !Q.Eof(); Q.Next()) {
      C->Items().Add(Q.Fields()[0]->AsString());
      C->Values().Add(Q.Fields()[0]->AsString());
    }
    Q.Close();
    C->SetText(Eski);
  };

  TabFILTRE = FiltreSayfasi("TabFILTRE", QStringLiteral("Filtreleme"));
  TabDIGER = FiltreSayfasi("TabDIGER", QStringLiteral("Diğer"));
  TabFILTRE2 = FiltreSayfasi("TabFILTRE2", QStringLiteral("Filtreleme 2"));
  // P and Y act as a layout cursor: P is the page being filled and Y the top of the next row. Both
  // are set anew for each page.
  QWidget *P = TabFILTRE;
  int Y = 8;
  Etiket(P, QStringLiteral("Genel Arama"), RezListeEtiket, Y, 88);
  EditGNLARM = new TDkFiltreMultiEdit(this);
  EditGNLARM->SetName(QStringLiteral("EditGNLARM"));
  EditGNLARM->SetParent(P);
  EditGNLARM->SetBounds(RezListeKutu, Y, 200, 22);
  EditGNLARM->SetDK_FilterType(DkFiltre::ftLike2);
  EditGNLARM->SetDK_ValueSep(QLatin1Char('!'));
  // This list and the column list below are paired by position, nine entries each: the first
  // caption, "Oda No", belongs to ODA_KAYIT.ODANO. Insert or remove in both at the same place.
  EditGNLARM->DK_FieldsText().Assign(QStringList{
      QStringLiteral("Oda No"), QStringLiteral("Acenta Kodu"), QStringLiteral("Özel Kodu 1"), QStringLiteral("Özel Kodu 2"),
      QStringLiteral("Özel Kodu 3"), QStringLiteral("Rezervasyon Yaptıran"), QStringLiteral("Mali Sorumlusu"),
      QStringLiteral("Musteri Adı"), QStringLiteral("Musteri Soyadı")});
  EditGNLARM->DK_FieldsName().Assign(QStringList{
      QStringLiteral("ODA_KAYIT.ODANO"), QStringLiteral("REZERVASYON.ACENTAKODU"), QStringLiteral("REZERVASYON.OZELKOD1"),
      QStringLiteral("REZERVASYON.OZELKOD2"), QStringLiteral("REZERVASYON.OZELKOD3"),
      QStringLiteral("REZERVASYON.REZERVASYONYAPTIRAN"), QStringLiteral("REZERVASYON.MALISORUMLU"),
      QStringLiteral("MUSTERI.ADI"), QStringLiteral("MUSTERI.SOYADI")});
  Y += RezListeSatir;
  // "Durumu": the checked states; the form builds its condition itself (99: in house now).
  Etiket(P, QStringLiteral("Durumu"), RezListeEtiket, Y, 88);
  EditDURUMU = new TDkFiltreMultiEdit(this);
  EditDURUMU->SetName(QStringLiteral("EditDURUMU"));
  EditDURUMU->SetParent(P);
  EditDURUMU->SetBounds(RezListeKutu, Y, 200, 22);
  // SabitSartlar splits the checked values at this comma and puts them into an IN list, so the
  // separator cannot be changed here alone.
  EditDURUMU->SetDK_ValueSep(QLatin1Char(','));
  EditDURUMU->DK_FieldsText().Assign(QStringList{QStringLiteral("Mevcut Konaklayanlar"), QStringLiteral("Giriş Yapıldı"),
                                                 QStringLiteral("Çıkış Yapıldı"), QStringLiteral("Rezerve Edildi"),
                                                 QStringLiteral("İptal")});
  // These are state codes rather than column names. 0 to 3 are the values of REZERVE, the same
  // ones that SatirRengi and HesapliAlanlar use; 99 is not stored anywhere but stands for a
  // condition that SabitSartlar writes out.
  EditDURUMU->DK_FieldsName().Assign(
      QStringList{QStringLiteral("99"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
  Y += RezListeSatir;
  Etiket(P, QStringLiteral("Oda Tipi"), RezListeEtiket, Y, 88);
  ComboODATIP = Secim(P, "ComboODATIP", "REZERVASYON.ODA_TIP", Y);
  // Doldur is captured by value because the local ends with the constructor, while the handler
  // runs much later.
  ComboODATIP->OnEnter = [this, Doldur](TObject *) {
    Doldur(ComboODATIP, QStringLiteral("SELECT TANIMI FROM ODA_TIP ORDER BY TANIMI"));
  };
  Y += RezListeSatir;
  Etiket(P, QStringLiteral("Turizm Şirketi"), RezListeEtiket, Y, 88);
  ComboACENTA = Secim(P, "ComboACENTA", "REZERVASYON.ACENTAKODU", Y);
  ComboACENTA->OnEnter = [this, Doldur](TObject *) {
    Doldur(ComboACENTA, QStringLiteral("SELECT KISA_ADI FROM ACENTA WHERE ACENTAAKTIF=1 ORDER BY KISA_ADI"));
  };
  Y += RezListeSatir;
  // Holding the addresses of the three members lets one loop fill them. Index 0 gives
  // DkFiltreBtnEdit1 with OZELKOD1, and so on up to 3.
  TDkFiltreBtnEdit **Kodlar[] = {&DkFiltreBtnEdit1, &DkFiltreBtnEdit2, &DkFiltreBtnEdit3};
  for (int I = 0; I < 3; ++I) {
    Etiket(P, QStringLiteral("Özel Kodu %1").arg(I + 1), RezListeEtiket, Y, 88);
    auto *E = new TDkFiltreBtnEdit(this);
    E->SetName(QStringLiteral("DkFiltreBtnEdit%1").arg(I + 1));
    E->SetParent(P);
    E->SetBounds(RezListeKutu, Y, 200, 22);
    const QString Alan = QStringLiteral("OZELKOD%1").arg(I + 1);
    E->SetF_FieldName(QStringLiteral("REZERVASYON.") + Alan);
    E->SetF_FilterType(DkFiltre::ftLike2);
    // E and Alan are copied into the handler, so each button keeps its own edit and column after
    // the loop has gone on.
    E->OnButtonClick = [this, E, Alan](TObject *) {
      Genel::OzelKodSec(this, nullptr, QStringLiteral("REZERVASYON"), E, Alan, QString());
    };
    *Kodlar[I] = E;
    Y += RezListeSatir;
  }
  Etiket(P, QStringLiteral("RY. Adı Soyadı"), RezListeEtiket, Y, 88);
  EditRYADI = Kutu(P, "EditRYADI", "REZERVASYON.REZERVASYONYAPTIRAN", DkFiltre::ftLike2, RezListeKutu, Y, 200);
  Y += RezListeSatir;
  Etiket(P, QStringLiteral("Mali Sorumlu"), RezListeEtiket, Y, 88);
  EditMALI = Kutu(P, "EditMALI", "REZERVASYON.MALISORUMLU", DkFiltre::ftLike2, RezListeKutu, Y, 200);

  P = TabDIGER;
  Y = 8;
  Etiket(P, QStringLiteral("Oda No"), RezListeEtiket, Y, 88);
  EditODANO = Kutu(P, "EditODANO", "ODA_KAYIT.ODANO", DkFiltre::ftLike2, RezListeKutu, Y, 200);
  Y += RezListeSatir;
  Etiket(P, QStringLiteral("Adı ve Soyadı"), RezListeEtiket, Y, 88);
  // A plain edit, because the name is compared with two joined columns. SabitSartlar therefore
  // writes its condition, ParametreAta supplies the value and TemizleEk empties it; a change here
  // usually touches all three.
  EditADISOYADI = new TEdit(this);
  EditADISOYADI->SetName(QStringLiteral("EditADISOYADI"));
  EditADISOYADI->SetParent(P);
  EditADISOYADI->SetBounds(RezListeKutu, Y, 200, 22);
  Y += RezListeSatir;
  CheckODASAHIBI = new TDkFiltreCheckBox(this);
  CheckODASAHIBI->SetName(QStringLiteral("CheckODASAHIBI"));
  CheckODASAHIBI->SetParent(P);
  CheckODASAHIBI->SetCaption(QStringLiteral("Beraberinde gelenleri gösterme"));
  CheckODASAHIBI->SetBounds(RezListeEtiket, Y, 250, 22);
  // Written directly with the query's alias RM, since REZERVASYON_MUSTERI is not among the names
  // that SorguyuDuzenle replaces.
  CheckODASAHIBI->SetF_CheckedSQL(QStringLiteral("RM.ODASAHIBI=1"));

  P = TabFILTRE2;
  Y = 8;
  auto Tarih = [this](QWidget *AParent, const char *AName, const QString &AField, DkFiltre::TDateFilterType AType,
                      int ALeft, int ATop) {
    auto *D = new TDkFiltreDateEdit(this);
    D->SetName(QString::fromLatin1(AName));
    D->SetParent(AParent);
    D->SetBounds(ALeft, ATop, 100, 22);
    D->SetF_FieldName(AField);
    D->SetF_FilterType(AType);
    return D;
  };
  // The field of these filters is an expression, not a column: date and time are added so that the
  // comparison is made on the exact moment. The "Geliş Tarihi" pair further down compares the date
  // column alone.
  const QString Cikis = QStringLiteral("CAST(REZERVASYON.GIDIS_TARIHI AS DATE) + CAST(REZERVASYON.GIDIS_SAAT AS TIME)");
  const QString Giris = QStringLiteral("CAST(REZERVASYON.GELIS_TARIHI AS DATE) + CAST(REZERVASYON.GELIS_SAAT AS TIME)");
  Etiket(P, QStringLiteral("Çıkış Zamanı"), RezListeEtiket, Y, 88);
  DateCIKIS1 = Tarih(P, "DateCIKIS1", Cikis, DkFiltre::dftBuyukEsit, RezListeKutu, Y);
  DateCIKIS2 = Tarih(P, "DateCIKIS2", Cikis, DkFiltre::dftKucukEsit, RezListeKutu + 106, Y);
  Y += RezListeSatir;
  Etiket(P, QStringLiteral("Giriş Zamanı"), RezListeEtiket, Y, 88);
  DateGIRIS1 = Tarih(P, "DateGIRIS1", Giris, DkFiltre::dftBuyukEsit, RezListeKutu, Y);
  DateGIRIS2 = Tarih(P, "DateGIRIS2", Giris, DkFiltre::dftKucukEsit, RezListeKutu + 106, Y);
  Y += RezListeSatir;
  Etiket(P, QStringLiteral("Geliş Tarihi"), RezListeEtiket, Y, 88);
  DateGELIS1 = Tarih(P, "DateGELIS1", QStringLiteral("REZERVASYON.GELIS_TARIHI"), DkFiltre::dftBuyukEsit, RezListeKutu, Y);
  DateGELIS2 =
      Tarih(P, "DateGELIS2", QStringLiteral("REZERVASYON.GELIS_TARIHI"), DkFiltre::dftKucukEsit, RezListeKutu + 106, Y);
  Y += RezListeSatir;
  Etiket(P, QStringLiteral("Bilg.Kodu"), RezListeEtiket, Y, 88);
  EditBLKODU1 = Kutu(P, "EditBLKODU1", "REZERVASYON.BLRZKODU", DkFiltre::ftBuyukEsit, RezListeKutu, Y, 90);
  EditBLKODU1->SetF_FieldType(DkEdit::ftInteger);
  Etiket(P, QStringLiteral("ile"), RezListeKutu + 92, Y, 14);
  EditBLKODU2 = Kutu(P, "EditBLKODU2", "REZERVASYON.BLRZKODU", DkFiltre::ftKucukEsit, RezListeKutu + 106, Y, 94);
  EditBLKODU2->SetF_FieldType(DkEdit::ftInteger);
  Y += RezListeSatir;
  Etiket(P, QStringLiteral("Konaklama Tarihi"), RezListeEtiket, Y, 88);
  // Also a plain control: the night asked for is tested against both the arrival and the
  // departure, which SabitSartlar does with the KONAKLAMA parameter.
  DateKONAKLAMA = new TDateEdit(this);
  DateKONAKLAMA->SetName(QStringLiteral("DateKONAKLAMA"));
  DateKONAKLAMA->SetParent(P);
  DateKONAKLAMA->SetBounds(RezListeKutu, Y, 100, 22);
  // Enter in the two plain edits filters, as in the filter controls.
  auto *FiltreEnter = new TRezEnterSuzgeci(this, [this](QWidget *) { Filtrele(); });
  FiltreEnter->Izle(EditADISOYADI);
  FiltreEnter->Izle(DateKONAKLAMA);

  // The legend of the row colours in the status bar, in the order they are tested; the list
  // is made wide enough for it beside the frame's filter button.
  SetClientWidth(1100);
  // The colours are RRGGBB here, while SatirRengi returns the same ones as BBGGRR: 0xCDFF95 here
  // is 0x0095FFCD there. Change both places together or the legend no longer matches the rows.
  const struct {
    unsigned Rgb;
    const char *Metin;
  } Lejant[] = {{0xBBDEFB, "Rezervasyon süresi dolan çıkış yapmayanlar"},
                {0xCDFF95, "Giriş yapanlar"},
                {0xFFE082, "Çıkış yapanlar"},
                {0xF48FB1, "Rezerve Olanlar"},
                {0xBDBDBD, "İptal Olanlar"}};
  for (const auto &L : Lejant) {
    // Inside this loop the local hides the form's Etiket method. The status bar is the parent and
    // so owns the label.
    auto *Etiket = new QLabel(QString::fromUtf8(L.Metin), StatusBar1);
    // The list still lacks this label when its size is read, so the names run from LabelRenk1 to
    // LabelRenk5.
    Etiket->setObjectName(QStringLiteral("LabelRenk%1").arg(RenkAciklamalari.size() + 1));
    // Without this a QLabel does not paint its own background, and the Window colour set below
    // would not show.
    Etiket->setAutoFillBackground(true);
    QPalette Renk = Etiket->palette();
    Renk.setColor(QPalette::Window, QColor(QRgb(L.Rgb)));
    Renk.setColor(QPalette::WindowText, Qt::black);
    Etiket->setPalette(Renk);
    Etiket->setContentsMargins(3, 0, 3, 0);
    // Small, so that the five fit beside the count and the frame's filter button.
    QFont Yazi = Etiket->font();
    Yazi.setPixelSize(10);
    Etiket->setFont(Yazi);
    StatusBar1->addWidget(Etiket);
    RenkAciklamalari << Etiket;
  }

  // The grid: several rows selectable, coloured by the stay's state.
  DKRXDBGrid1->SetOptions(DKRXDBGrid1->Options() | dgMultiSelect);
  // Not every column comes straight from a table. REZERVE_STR, TOPLAM_SURE and SORUMLULUK_STR are
  // calculated in HesapliAlanlar, and MISAFIRLER and ODALAR are aliases set in TabanSatirlari;
  // renaming one there means renaming it here.
  Kolon(DKRXDBGrid1, "REZERVE_STR", QStringLiteral("Durumu"), 80);
  Kolon(DKRXDBGrid1, "ACENTAKODU", QStringLiteral("Turizm Şirketi"), 100);
  Kolon(DKRXDBGrid1, "GELIS_TARIHI", QStringLiteral("Geliş Tarihi"), 80);
  Kolon(DKRXDBGrid1, "GELIS_SAAT", QStringLiteral("Geliş Saati"), 60);
  Kolon(DKRXDBGrid1, "GIDIS_TARIHI", QStringLiteral("Gidiş Tarihi"), 80);
  Kolon(DKRXDBGrid1, "GIDIS_SAAT", QStringLiteral("Gidiş Saati"), 60);
  Kolon(DKRXDBGrid1, "TOPLAM_SURE", QStringLiteral("Geçen Süre"), 70);
  Kolon(DKRXDBGrid1, "UCRET", QStringLiteral("Gecelik Ücret"), 80);
  Kolon(DKRXDBGrid1, "MISAFIRLER", QStringLiteral("Misafir Adı Soyadı"), 140);
  Kolon(DKRXDBGrid1, "ODALAR", QStringLiteral("Oda No"), 60);
  Kolon(DKRXDBGrid1, "REZERVASYONYAPTIRAN", QStringLiteral("Rezervasyon Yaptıran"), 120);
  Kolon(DKRXDBGrid1, "N_BABAADI", QStringLiteral("Baba Adı"), 80);
  Kolon(DKRXDBGrid1, "N_ANAADI", QStringLiteral("Anne Adı"), 80);
  Kolon(DKRXDBGrid1, "N_TCKIMLIKNO", QStringLiteral("TC. Kimlik No"), 90);
  Kolon(DKRXDBGrid1, "TEL1", QStringLiteral("Telefon 1"), 80);
  Kolon(DKRXDBGrid1, "TEL2", QStringLiteral("Telefon 2"), 80);
  Kolon(DKRXDBGrid1, "CEPTEL1", QStringLiteral("Cep Telefonu 1"), 80);
  Kolon(DKRXDBGrid1, "CEPTEL2", QStringLiteral("Cep Telefonu 2"), 80);
  Kolon(DKRXDBGrid1, "REZERVASYONTEL", QStringLiteral("İrtibat Tel"), 80);
  Kolon(DKRXDBGrid1, "MALISORUMLU", QStringLiteral("Mali Sorumlu"), 100);
  Kolon(DKRXDBGrid1, "SORUMLULUK_STR", QStringLiteral("Sorumluluk"), 110);
  Kolon(DKRXDBGrid1, "NOT1", QStringLiteral("Not 1"), 100);
  Kolon(DKRXDBGrid1, "NOT2", QStringLiteral("Not 2"), 100);
  Kolon(DKRXDBGrid1, "OZELKOD1", QStringLiteral("Özel Kod 1"), 70);
  Kolon(DKRXDBGrid1, "OZELKOD2", QStringLiteral("Özel Kod 2"), 70);
  Kolon(DKRXDBGrid1, "OZELKOD3", QStringLiteral("Özel Kod 3"), 70);
  Kolon(DKRXDBGrid1, "BLRZKODU", QStringLiteral("Rez.No"), 60);
  Kolon(DKRXDBGrid1, "KAYDEDEN", QStringLiteral("Kaydeden"), 80);
  Kolon(DKRXDBGrid1, "DEGISTIREN", QStringLiteral("Değiştiren"), 80);
  Kolon(DKRXDBGrid1, "DEGISTIRME_TARIHI", QStringLiteral("Değişt.Tarihi"), 80);
  DKRXDBGrid1->OnGetCellParams = [this](TObject *, TField *, TFont &, TColor &Background, bool Highlight) {
    // A highlighted cell keeps its selection colour, and without a current record there is no
    // state to read.
    if (Highlight || !Arama_Q->Active() || Arama_Q->IsEmpty())
      return;
    // Joins the departure date with its time of day. The remainder by 1 drops any day part of the
    // time value, so a date of 45000 and a time of 0.5 give 45000.5, noon of that day. FSimdi
    // dates from the last ParametreAta, so a row does not change colour merely because time
    // passes.
    const double Gidis = RezAlan(Arama_Q, "GIDIS_TARIHI")->AsDateTime() +
                         std::fmod(RezAlan(Arama_Q, "GIDIS_SAAT")->AsDateTime(), 1.0);
    Background = static_cast<TColor>(SatirRengi(RezAlan(Arama_Q, "REZERVE")->AsInteger(), Gidis, FSimdi));
  };

  // The selection button at the grid's lower right.
  BtnTumunuSec = new TDkSpeedButton(this);
  BtnTumunuSec->SetName(QStringLiteral("BtnTumunuSec"));
  BtnTumunuSec->SetParent(StatusBar1);
  BtnTumunuSec->SetBounds(StatusBar1->Width() - 24, 1, 22, 20);
  BtnTumunuSec->SetCaption(QStringLiteral("✓"));
  BtnTumunuSec->SetHint(QStringLiteral("Tümünü Seç\r\nTek tek seçim yapmak için\r\n\"Ctrl\" tuşu ile mouse' unu sol "
                                       "tuşunu kullanınız."));
  BtnTumunuSec->OnClick = [this](TObject *) { Genel::GridTumunuSec(BtnTumunuSec, DKRXDBGrid1, nullptr, -1, -1); };

  // The movements of the selected stay.
  Alt_Q = new TDkAdQuery(this);
  Alt_Q->SetName(QStringLiteral("Alt_Q"));
  // The query stays closed here: its BLRZNO parameter gets a value only in AltSorguAc.
  Alt_Q->SetConnection(D_Genel->Ana_DB);
  // "İşlem Türü": "Fatura" for kind 0, else the kind's name of the movement-kind list.
  QString Turler = QStringLiteral("CAST(CASE COALESCE(ISLEM_TURU, 0) WHEN 0 THEN 'Fatura'");
  // Adds one WHEN branch per kind. A quote inside a name is doubled so that it does not end the
  // SQL literal: X'Y becomes X''Y. The branch for 0 already stands first, so it wins even if the
  // list has a 0 of its own.
  for (const auto &[Kod, Ad] : MuhasebeKodlari::CariHrIslemTurleri())
    Turler += QStringLiteral(" WHEN %1 THEN '%2'").arg(Kod).arg(QString(Ad).replace(QLatin1Char('\''), QStringLiteral("''")));
  // There is no ELSE, so a kind outside the list gives null. The cast fixes the column at 30
  // characters, which is the limit for the names taken from the list.
  Turler += QStringLiteral(" END AS VARCHAR(30)) AS ISLEM_TURU_STR");
  Alt_Q->SQL()->SetText(QStringLiteral("SELECT KAYIT_TARIHI, VADE_TARIHI, OZEL_KODU, EVRAK_NO, ISLEM_TURU, ") + Turler +
                        QStringLiteral(", BORC, ALACAK, ACIKLAMA1, ACIKLAMA2 FROM CARIHR WHERE BLRZNO = :BLRZNO"));
  Alt_S = new TDataSource(this);
  Alt_S->SetName(QStringLiteral("Alt_S"));
  Alt_S->SetDataSet(Alt_Q);
  auto *PanelALT = new TPanel(this);
  PanelALT->SetName(QStringLiteral("PanelALT"));
  PanelALT->SetParent(this);
  PanelALT->SetAlign(alBottom);
  PanelALT->SetHeight(150);
  PanelALT->SetCaption(QString());
  auto *Baslik = new TLabel(this);
  Baslik->SetParent(PanelALT);
  Baslik->SetAutoSize(false);
  Baslik->SetHeight(18);
  Baslik->SetAlign(alTop);
  Baslik->SetCaption(QStringLiteral("Müşteri Ödeme Bilgileri"));
  DKRXDBGridALT = new TDKRXDBGrid(this);
  DKRXDBGridALT->SetName(QStringLiteral("DKRXDBGridALT"));
  DKRXDBGridALT->SetParent(PanelALT);
  DKRXDBGridALT->SetAlign(alClient);
  DKRXDBGridALT->SetReadOnly(true);
  DKRXDBGridALT->SetDataSource(Alt_S);
  Kolon(DKRXDBGridALT, "KAYIT_TARIHI", QStringLiteral("İşlem Tarihi"), 80);
  Kolon(DKRXDBGridALT, "VADE_TARIHI", QStringLiteral("Vade Tarihi"), 80);
  Kolon(DKRXDBGridALT, "OZEL_KODU", QStringLiteral("Özel Kodu"), 70);
  Kolon(DKRXDBGridALT, "EVRAK_NO", QStringLiteral("Evrak No"), 70);
  Kolon(DKRXDBGridALT, "ISLEM_TURU_STR", QStringLiteral("İşlem Türü"), 80);
  Kolon(DKRXDBGridALT, "BORC", QStringLiteral("Borç Tutarı"), 80);
  Kolon(DKRXDBGridALT, "ALACAK", QStringLiteral("Alacak tutarı"), 80);
  Kolon(DKRXDBGridALT, "ACIKLAMA1", QStringLiteral("Açıklama-1"), 120);
  Kolon(DKRXDBGridALT, "ACIKLAMA2", QStringLiteral("Açıklama-2"), 120);
  // A null field means that the record or the whole data set changed, so the payments must follow.
  // When a field is passed, just that value changed and the stay is still the same.
  Arama_S->OnDataChange = [this](TObject *, TField *AField) {
    if (!AField)
      AltSorguAc();
  };

  // Actions: the stay card, the room finder, the bulk update.
  auto *BosOda = new TAction(this);
  BosOda->SetName(QStringLiteral("BosOda"));
  BosOda->SetCaption(QStringLiteral("Otel Raporu"));
  BosOda->SetShortCut(TextToShortCut(QStringLiteral("Ctrl+O")));
  BosOda->SetActionList(ActionList1);
  BosOda->OnExecute = [](TObject *) { Genel::FormAc(A_OdaAraF); };
  BilgiGuncelle = new TAction(this);
  BilgiGuncelle->SetName(QStringLiteral("BilgiGuncelle"));
  BilgiGuncelle->SetCaption(QStringLiteral("Bilgi Guncelle"));
  BilgiGuncelle->SetActionList(ActionList1);
  BilgiGuncelle->OnExecute = [this](TObject *) { BilgiGuncelleExecute(); };
  // The online reservations, offered only where the channel is set up.
  OnlineOtelRezervasyonlariKontrolEt = new TAction(this);
  OnlineOtelRezervasyonlariKontrolEt->SetName(QStringLiteral("OnlineOtelRezervasyonlariKontrolEt"));
  OnlineOtelRezervasyonlariKontrolEt->SetCaption(QStringLiteral("Rzv. Kontrol Et"));
  OnlineOtelRezervasyonlariKontrolEt->SetShortCut(TextToShortCut(QStringLiteral("F6")));
  OnlineOtelRezervasyonlariKontrolEt->SetActionList(ActionList1);
  OnlineOtelRezervasyonlariKontrolEt->OnExecute = [this](TObject *Sender) { OnlineRezervasyonKontrolEt(Sender); };
  // Hidden and disabled from the start; AyarlarYuklendi sets both, and the button too, once it has
  // asked whether the channel is available.
  OnlineOtelRezervasyonlariKontrolEt->SetVisible(false);
  OnlineOtelRezervasyonlariKontrolEt->SetEnabled(false);
  // The order of this list is the order of the buttons. Each button is named "ToolButton" plus the
  // action's name, and the reordering further down finds them by exactly these names.
  for (TAction *A : {OnlineOtelRezervasyonlariKontrolEt, BosOda, BilgiGuncelle}) {
    auto *B = new TToolButton(this);
    B->SetName(QStringLiteral("ToolButton") + A->Name());
    B->SetParent(ToolBar1);
    B->SetCaption(A->Caption());
    B->setToolTip(A->Caption());
    B->OnClick = [A](TObject *) { A->Execute(); };
    // This button is kept in a member because AyarlarYuklendi switches its visibility separately
    // from the action's.
    if (A == OnlineOtelRezervasyonlariKontrolEt) {
      ToolButtonRzvKontrol = B;
      B->SetVisible(false);
    }
  }
  // "Yetkili": the stay's recorder, changer and change time (the guest has columns of the
  // same names).
  ComboKAYD->SetF_FieldName(QStringLiteral("REZERVASYON.KAYDEDEN"));
  ComboDEGS->SetF_FieldName(QStringLiteral("REZERVASYON.DEGISTIREN"));
  DateDEGS1->SetF_FieldName(QStringLiteral("REZERVASYON.DEGISTIRME_TARIHI"));
  DateDEGS2->SetF_FieldName(QStringLiteral("REZERVASYON.DEGISTIRME_TARIHI"));

  // "Yazdır" drops down the main form's report menu (the frame attaches it); "Özel Yazdır"
  // the same menu on the list's second report.
  Yazdir1 = new TAction(this);
  Yazdir1->SetName(QStringLiteral("Yazdir1"));
  Yazdir1->SetCaption(QStringLiteral("Özel Yazdır"));
  Yazdir1->SetShortCut(TextToShortCut(QStringLiteral("F5")));
  Yazdir1->SetActionList(ActionList1);
  Yazdir1->OnExecute = [this](TObject *) {
    if (ToolButtonYazdir1->DropdownMenu())
      TDkGenelCmp::SendDropdownMsg(ToolButtonYazdir1);
  };
  ToolButtonYazdir1 = new TToolButton(this);
  ToolButtonYazdir1->SetName(QStringLiteral("ToolButtonYazdir1"));
  ToolButtonYazdir1->SetParent(ToolBar1);
  ToolButtonYazdir1->SetCaption(Yazdir1->Caption());
  ToolButtonYazdir1->setToolTip(Yazdir1->Caption());
  ToolButtonYazdir1->SetStyle(tbsDropDown);
  // Both print buttons share one menu object. Yazdir1 tests for it first and does nothing while
  // the button has none.
  ToolButtonYazdir1->SetDropdownMenu(ToolButtonYazdir->DropdownMenu());
  ToolButtonYazdir1->OnClick = [this](TObject *) { Yazdir1->Execute(); };
  // Beside "Yazdır": the buttons after it follow in their order.
  for (const char *A : {"ToolButtonKisayollar", "ToolButtonKapat", "ToolButtonOnlineOtelRezervasyonlariKontrolEt",
                        "ToolButtonBosOda", "ToolButtonBilgiGuncelle"})
    if (auto *B = dynamic_cast<TToolButton *>(FindComponent(QString::fromLatin1(A)))) {
      // Taking the button out and putting it back moves it to the end of the bar. Doing so in list
      // order leaves these buttons behind "Özel Yazdır" in that order; a name that is not found is
      // skipped.
      B->SetParent(nullptr);
      B->SetParent(ToolBar1);
    }

  // The bulk-update panel, shown as a dialog.
  PanelGUNCELLE = new TPanel(this);
  PanelGUNCELLE->SetName(QStringLiteral("PanelGUNCELLE"));
  PanelGUNCELLE->SetParent(this);
  PanelGUNCELLE->SetVisible(false);
  PanelGUNCELLE->SetBounds(0, 0, 330, 350);
  PanelGUNCELLE->SetCaption(QString());
  Y = 8;
  // Adds a captioned edit and moves Y to the next row. Y is captured by reference, so this helper
  // must not be stored in a handler that outlives the constructor.
  auto GEdit = [this, &Y](const char *AName, const QString &ACap) {
    Etiket(PanelGUNCELLE, ACap, 8, Y, 110);
    auto *E = new TEdit(this);
    E->SetName(QString::fromLatin1(AName));
    E->SetParent(PanelGUNCELLE);
    E->SetBounds(120, Y, 200, 22);
    Y += RezListeSatir;
    return E;
  };
  Etiket(PanelGUNCELLE, QStringLiteral("Turizm Şirketi"), 8, Y, 110);
  ComboGACENTA = new TComboBox(this);
  ComboGACENTA->SetName(QStringLiteral("ComboGACENTA"));
  ComboGACENTA->SetParent(PanelGUNCELLE);
  ComboGACENTA->SetBounds(120, Y, 200, 22);
  // Refilled at each entry like the filter combos, but without a blank entry: an empty text here
  // already means that the agency stays as it is.
  ComboGACENTA->OnEnter = [this](TObject *) {
    const QString Eski = ComboGACENTA->Text();
    ComboGACENTA->Items().Clear();
    TDkAdQuery Q(nullptr);
    Q.SetConnection(D_Genel->Ana_DB);
    Q.SQL()->SetText(QStringLiteral("SELECT KISA_ADI FROM ACENTA WHERE ACENTAAKTIF = 1 ORDER BY KISA_ADI"));
    Q.Open();
    for (; !Q.Eof(); Q.Next())
      ComboGACENTA->Items().Add(Q.Fields()[0]->AsString());
    ComboGACENTA->SetText(Eski);
  };
  Y += RezListeSatir;
  EditGRYADI = GEdit("EditGRYADI", QStringLiteral("Rezervasyon Yaptıran"));
  EditGRYTEL = GEdit("EditGRYTEL", QStringLiteral("Rez. Yapt. Tel."));
  Etiket(PanelGUNCELLE, QStringLiteral("Gidiş Tarihi"), 8, Y, 110);
  DateGGIDIS = new TDateEdit(this);
  DateGGIDIS->SetName(QStringLiteral("DateGGIDIS"));
  DateGGIDIS->SetParent(PanelGUNCELLE);
  DateGGIDIS->SetBounds(120, Y, 110, 22);
  Y += RezListeSatir;
  Etiket(PanelGUNCELLE, QStringLiteral("Rez. Durumu"), 8, Y, 110);
  ComboGDURUM = new TComboBox(this);
  ComboGDURUM->SetName(QStringLiteral("ComboGDURUM"));
  ComboGDURUM->SetParent(PanelGUNCELLE);
  ComboGDURUM->SetBounds(120, Y, 200, 22);
  ComboGDURUM->SetStyle(csDropDownList);
  // The order carries meaning: GuncellemeYap takes the position minus one as the REZERVE code. A
  // new state has to go where its code puts it.
  ComboGDURUM->Items().Assign(QStringList{QString(), QStringLiteral("Giriş Yaptı"), QStringLiteral("Çıkış Yaptı"),
                                          QStringLiteral("Rezerve"), QStringLiteral("İptal")});
  Y += RezListeSatir;
  EditGOZEL1 = GEdit("EditGOZEL1", QStringLiteral("Özel Kodu 1"));
  EditGOZEL2 = GEdit("EditGOZEL2", QStringLiteral("Özel Kodu 2"));
  EditGOZEL3 = GEdit("EditGOZEL3", QStringLiteral("Özel Kodu 3"));
  EditGNOT1 = GEdit("EditGNOT1", QStringLiteral("Not 1"));
  EditGNOT2 = GEdit("EditGNOT2", QStringLiteral("Not 2"));
  BtnGUNCELLE = new TButton(this);
  BtnGUNCELLE->SetName(QStringLiteral("BtnGUNCELLE"));
  BtnGUNCELLE->SetParent(PanelGUNCELLE);
  BtnGUNCELLE->SetBounds(120, Y, 200, 26);
  BtnGUNCELLE->SetCaption(QStringLiteral("Seçilen Kayıtları Güncelle"));
  BtnGUNCELLE->OnClick = [this](TObject *) { SecilenleriGuncelle(); };
  // Enter moves from field to field, the last one to the button.
  const QList<QWidget *> Alanlar{ComboGACENTA, EditGRYADI, EditGRYTEL, DateGGIDIS, ComboGDURUM, EditGOZEL1,
                                 EditGOZEL2,   EditGOZEL3, EditGNOT1,  EditGNOT2,  BtnGUNCELLE};
  // The list is copied into the handler, as the local is gone by the time a key is pressed. The
  // position found is that of the outer control, and the focus goes to the next one.
  auto *AlanEnter = new TRezEnterSuzgeci(this, [Alanlar](QWidget *W) {
    const int I = static_cast<int>(Alanlar.indexOf(W));
    if (I >= 0 && I + 1 < Alanlar.size())
      Alanlar[I + 1]->setFocus(Qt::TabFocusReason);
  });
  // Stops before the last entry, so the button is not watched and keeps its own handling of Enter.
  for (int I = 0; I + 1 < Alanlar.size(); ++I)
    AlanEnter->Izle(Alanlar[I]);
  Y += 30;
  // Hidden until a bulk change runs. SecilenleriGuncelle sets its range and GuncellemeYap advances
  // it; %v and %m show the current and the largest value.
  ProgressGUNCELLE = new QProgressBar(PanelGUNCELLE);
  ProgressGUNCELLE->setObjectName(QStringLiteral("ProgressGUNCELLE"));
  ProgressGUNCELLE->setGeometry(8, Y, 312, 16);
  ProgressGUNCELLE->setFormat(QStringLiteral("Lütfen Bekleyiniz... %v / %m"));
  ProgressGUNCELLE->setVisible(false);
}

TF_RezervasyonF::~TF_RezervasyonF() {
  // A second instance must not clear the pointer to the first one.
  if (F_RezervasyonF == this)
    F_RezervasyonF = nullptr;
}

// Gives the row colour as 0x00BBGGRR for a REZERVE code. Only code 0 looks at the times: with a
// departure of 45000.5, a current time of 45000.6 gives the overdue colour and 45000.4 the
// in-house one, while equal times still count as in house. An unknown code gives white.
unsigned TF_RezervasyonF::SatirRengi(int ARezerve, double AGidis, double ASimdi) {
  switch (ARezerve) {
  case 0:
    return AGidis < ASimdi ? 0x00FBDEBBu : 0x0095FFCDu;
  case 1:
    return 0x0082E0FFu;
  case 2:
    return 0x00B18FF4u;
  case 3:
    return 0x00BDBDBDu;
  default:
    return 0x00FFFFFFu;
  }
}

// The left joins keep stays that have no guest or room yet. DISTINCT covers the whole row, not
// just the bracketed column, so a stay with two different guests appears twice, and code that
// works on selected rows must expect the same BLRZKODU again. MISAFIRLER is null when either name
// part is null. WHERE 1=1 lets each added condition begin with AND.
QStringList TF_RezervasyonF::TabanSatirlari() const {
  return {QStringLiteral("SELECT  DISTINCT(R.BLRZKODU) BLREZKODU,R.*,M.ADI || ' ' || M.SOYADI MISAFIRLER, "
                         "M.N_BABAADI,M.N_ANAADI,M.N_TCKIMLIKNO,M.N_MEDENIHAL,M.TEL1,M.TEL2,M.CEPTEL1,M.CEPTEL2,"
                         "O.ODANO ODALAR, RM.YATAKTIP FROM REZERVASYON R"),
          QStringLiteral("LEFT JOIN REZERVASYON_MUSTERI RM ON RM.BLREZERVASYONKODU = R.BLRZKODU"),
          QStringLiteral("LEFT JOIN MUSTERI M ON M.BLKODU = RM.BLMUSTERIKODU"),
          QStringLiteral("LEFT JOIN ODA_KAYIT O ON O.ODABLKODU = RM.BLODAKODU"), QStringLiteral("WHERE 1=1")};
}

// Returns the conditions that the filter controls do not write themselves; an empty control adds
// none. The night filter counts the arrival day but not the departure day: a stay from 10 to 12
// May matches the 10th and 11th, not the 12th. Its second half applies the same test to a stay
// whose two dates are in reverse order.
QStringList TF_RezervasyonF::SabitSartlar() const {
  QStringList S;
  // The guest's name begins with the typed text.
  if (!EditADISOYADI->Text().trimmed().isEmpty())
    S << QStringLiteral(" AND UPPER(M.ADI || ' ' || M.SOYADI) LIKE :ADISOYADI");
  // The states: 99 alone, 99 among others, or the plain states.
  QStringList V = EditDURUMU->DK_GetCheckedValue().split(QLatin1Char(','), Qt::SkipEmptyParts);
  // 99 needs its own case because removing it from the list would leave IN (), which is not valid
  // SQL.
  if (V == QStringList{QStringLiteral("99")})
    S << QStringLiteral(" AND ") + IcerdeSarti();
  else if (V.contains(QStringLiteral("99"))) {
    // 99 is no stored state, so it leaves the list and its condition is joined by OR. With 99 and
    // 1 checked the result is (R.REZERVE IN (1) OR the in-house condition). The brackets keep the
    // OR from swallowing the neighbouring conditions.
    V.removeAll(QStringLiteral("99"));
    S << QStringLiteral(" AND (R.REZERVE IN (%1) OR %2)").arg(V.join(QLatin1Char(',')), IcerdeSarti());
  } else if (!V.isEmpty())
    S << QStringLiteral(" AND R.REZERVE IN (%1)").arg(V.join(QLatin1Char(',')));
  // The stays that hold the night of the stay date.
  if (!DateKONAKLAMA->IsBlank())
    S << QStringLiteral(" AND ((:KONAKLAMA >= CAST(R.GELIS_TARIHI AS DATE) AND :KONAKLAMA < CAST(R.GIDIS_TARIHI AS DATE))"
                        " OR (:KONAKLAMA <= CAST(R.GELIS_TARIHI AS DATE) AND :KONAKLAMA > CAST(R.GIDIS_TARIHI AS DATE)))");
  return S;
}

// The tests must match those in SabitSartlar exactly, since a parameter exists only when its
// condition was written. The name is upper-cased to meet UPPER in the SQL, and the closing % makes
// it a match on the beginning.
void TF_RezervasyonF::ParametreAta(TDkAdQuery *AQuery) {
  if (!EditADISOYADI->Text().trimmed().isEmpty())
    AQuery->ParamByName(QStringLiteral("ADISOYADI"))
        ->SetAsString(TDkGenelCmp::DkUpperCase(EditADISOYADI->Text().trimmed()) + QLatin1Char('%'));
  if (!DateKONAKLAMA->IsBlank())
    AQuery->ParamByName(QStringLiteral("KONAKLAMA"))->SetAsDate(std::floor(DateKONAKLAMA->Date()));
  // The server's clock is used, so the overdue colour does not depend on the workstation's time.
  // It is read again each time parameters are set.
  FSimdi = G()->GetServerDate(D_Genel->Ana_DB);
}

// Once a table has an alias, its full name can no longer qualify a column in the query. The filter
// controls write full names such as REZERVASYON.OZELKOD1, which have to become R.OZELKOD1. The two
// lists are paired by position.
void TF_RezervasyonF::SorguyuDuzenle(TDkAdQuery *AQuery) {
  TDkGenelCmp::AliasReplace(AQuery,
                            {QStringLiteral("REZERVASYON"), QStringLiteral("MUSTERI"), QStringLiteral("ODA_KAYIT")},
                            {QStringLiteral("R"), QStringLiteral("M"), QStringLiteral("O")});
}

// Makes the fields that HesapliAlanlar fills; a name written there must be created here. The sizes
// have to hold the longest text: MEDENIHAL_STR has 5 characters, just enough for "Bekar".
void TF_RezervasyonF::HesapliAlanlariEkle() {
  auto Metin = [this](const char *AName, int ASize) {
    auto *F = new TStringField(ftString, this);
    F->SetFieldName(QString::fromLatin1(AName));
    F->Size = ASize;
    F->FieldKind = fkCalculated;
    F->SetDataSet(Arama_Q);
  };
  Metin("REZERVE_STR", 20);
  Metin("SORUMLULUK_STR", 50);
  Metin("TOPLAM_SURE", 150);
  Metin("MEDENIHAL_STR", 5);
}

// Fills the calculated fields of one record. The state list starts at code 0 and the
// responsibility list at code 1, hence the Sor - 1: state 2 gives "Rezerve", responsibility 2
// gives "Sadece Extralar". Codes outside the lists give an empty text instead of an index out of
// range.
void TF_RezervasyonF::HesapliAlanlar(TDataSet *D) {
  static const QStringList Durumlar{QStringLiteral("Giriş Yaptı"), QStringLiteral("Çıkış Yaptı"),
                                    QStringLiteral("Rezerve"), QStringLiteral("İptal")};
  static const QStringList Sorumluluklar{QStringLiteral("Sadece Oda Ücretleri"), QStringLiteral("Sadece Extralar"),
                                         QStringLiteral("Tüm Harcamalar")};
  const int Durum = RezAlan(D, "REZERVE")->AsInteger();
  RezAlan(D, "REZERVE_STR")->SetAsString(Durum >= 0 && Durum < 4 ? Durumlar.at(Durum) : QString());
  const int Sor = RezAlan(D, "SORUMLULUK")->AsInteger();
  RezAlan(D, "SORUMLULUK_STR")->SetAsString(Sor >= 1 && Sor <= 3 ? Sorumluluklar.at(Sor - 1) : QString());
  // Both dates are cut to whole days first, so the hours do not count: 10 May 14:00 to 12 May
  // 11:00 gives "2 Gün", although less than 48 hours lie between.
  const double Gun = std::floor(RezAlan(D, "GIDIS_TARIHI")->AsDateTime()) - std::floor(RezAlan(D, "GELIS_TARIHI")->AsDateTime());
  RezAlan(D, "TOPLAM_SURE")->SetAsString(QString::number(static_cast<qint64>(Gun)) + QStringLiteral(" Gün"));
  const int Hal = RezAlan(D, "N_MEDENIHAL")->AsInteger();
  RezAlan(D, "MEDENIHAL_STR")
      ->SetAsString(Hal == 1 ? QStringLiteral("Evli") : Hal == 2 ? QStringLiteral("Bekar") : QStringLiteral("-"));
}

// Resets the controls whose conditions SabitSartlar writes itself. A further control of that sort
// needs a line here, or its condition stays in force after the filter is cleared.
void TF_RezervasyonF::TemizleEk() {
  EditDURUMU->DK_SetCheckedValue(QString());
  EditADISOYADI->SetText(QString());
  DateKONAKLAMA->SetText(QString());
  if (AnaF)
    DKFormHeader1->SetMenuItem(AnaF->MenuItem(QStringLiteral("YRezervasyonListesi1")));
}

void TF_RezervasyonF::KartiniAcExecute() {
  if (ListeBos())
    return;
  // The key is taken from the list before the card is opened. It travels as a double, which holds
  // whole numbers exactly up to 2^53.
  const double Kod = RezAlan(Arama_Q, "BLRZKODU")->AsFloat();
  Genel::FormAc(K_RezKF);
  if (K_RezKF)
    K_RezKF->RezAc(Kod, QString(), Arama_Q);
}

QList<TField *> TF_RezervasyonF::TutarAlanlari() const {
  QList<TField *> L;
  // FindField is used so that a query without UCRET leaves the list empty.
  if (TField *F = Arama_Q->FindField(QStringLiteral("UCRET")))
    L << F;
  return L;
}

QWidget *TF_RezervasyonF::IlkKontrol() const { return EditGNLARM; }

void TF_RezervasyonF::AyarlarYuklendi() {
  // "Geliş Tarihi" from 1 December of the previous year.
  const QDate Bugun = QDate::currentDate();
  // Replaces whatever the control held: on any day of 2024 the list starts at 1 December 2023. The
  // year comes from the workstation's date, not from the server.
  DateGELIS1->SetDate(QDateToDateTime(QDate(Bugun.year() - 1, 12, 1)));
  // The online check only where the channel is set up.
  const bool Kanal = D_Genel && D_Genel->GetOnlineRzvDurumu();
  OnlineOtelRezervasyonlariKontrolEt->SetVisible(Kanal);
  OnlineOtelRezervasyonlariKontrolEt->SetEnabled(Kanal);
  ToolButtonRzvKontrol->SetVisible(Kanal);
  // Set last, when the start date and the online controls are in place.
  FormHazir = true;
}

// Imports the online reservations and filters the list again. The check runs before the busy state
// is set, so an error raised there leaves nothing to undo.
void TF_RezervasyonF::OnlineRezervasyonKontrolEt(TObject *Sender) {
  TDkZenvaraGenelCmp *Dk = G();
  // 1. The gate stops with its own message.
  D_Genel->OnlineGenelBilgileriKontrolEt(Sender);
  // 2.-4. The import with the busy flag set, the wait shown meanwhile; the list filtered
  // again however it ends.
  Dk->FFormFiltreBasla(this, ActionList1,
                       Dk->_(QStringLiteral("Rezervasyonlar Kontrol Ediliyor.")) + QStringLiteral("\r\n") +
                           Dk->_(QStringLiteral("Lütfen Bekleyiniz...")));
  try {
    D_Genel->OnlineRezervasyonlariAl();
  } catch (...) {
    // The busy state ends before the list is filtered, on this path as on the successful one.
    Dk->FFormFiltreBitir(this, ActionList1);
    try {
      Filtrele();
    } catch (const std::exception &) {
      // The import's own error is the one that counts.
    }
    // Rethrows the import's error: the inner handler has finished by now, so the outer exception
    // is the current one again.
    throw;
  }
  Dk->FFormFiltreBitir(this, ActionList1);
  Filtrele();
}

void TF_RezervasyonF::Gosteriliyor() {}

// Loads the payments of the current stay. The query is closed first in any case, so with no
// current record, or a key that is not positive, the lower grid becomes empty instead of keeping
// the previous stay's rows.
void TF_RezervasyonF::AltSorguAc() {
  const qint64 Kod = Arama_Q->Active() && !Arama_Q->IsEmpty() ? RezAlan(Arama_Q, "BLRZKODU")->AsLargeInt() : 0;
  Alt_Q->Close();
  if (Kod <= 0)
    return;
  Alt_Q->ParamByName(QStringLiteral("BLRZNO"))->SetAsLargeInt(Kod);
  Alt_Q->Open();
}

// Returns the keys of the selected rows, visiting each record in turn. A stay selected through two
// of its guests comes back twice; GuncellemeYap removes the repeats.
QList<qint64> TF_RezervasyonF::SeciliKonaklamalar() const {
  QList<qint64> L;
  const std::vector<int> Satirlar = DKRXDBGrid1->SelectedRows();
  if (Satirlar.empty())
    return L;
  // The walk moves the list's own cursor, so the place is remembered, and the controls are
  // disabled to keep the grid from following each step.
  const TBookmark Yer = Arama_Q->Bookmark();
  Arama_Q->DisableControls();
  for (int S : Satirlar) {
    // Grid rows count from 0 and records from 1: row 0 is record 1.
    Arama_Q->SetRecNo(S + 1);
    L << RezAlan(Arama_Q, "BLRZKODU")->AsLargeInt();
  }
  // The cursor goes back before the controls are enabled, so they wake up on the record the user
  // left.
  Arama_Q->SetBookmark(Yer);
  Arama_Q->EnableControls();
  return L;
}

// Only checks the selection and shows the panel. The change itself starts from the panel's button,
// which calls SecilenleriGuncelle and reads the selection afresh.
void TF_RezervasyonF::BilgiGuncelleExecute() {
  // 1. Nothing selected: the balloon on the select-all button.
  if (DKRXDBGrid1->SelectedRows().empty()) {
    if (AnaF && AnaF->JvBalloonHint1)
      AnaF->JvBalloonHint1->ActivateHint(BtnTumunuSec, AnaF->JvBalloonHint1->Title(),
                                         QStringLiteral("Öncelikle güncellenecek kayıtları seçiniz\r\n") +
                                             BtnTumunuSec->Hint(),
                                         biInfo, 5000);
    return;
  }
  // 2. The panel as a dialog.
  G()->PanelFormGoster(PanelGUNCELLE, QStringLiteral("Güncellenecek Alanları doldurunuz"), false, true, false);
}

// Asks twice, each time with the second button as the default, so that pressing Enter does not
// start the change. Anything but yes leaves before something has been touched.
void TF_RezervasyonF::SecilenleriGuncelle() {
  TDkZenvaraGenelCmp *Dk = G();
  if (Dk->MesajYESNO(Cevir(QStringLiteral("Bu işlemi yapmadan önce diğer kullanıcıların bağlı olmadıklarından emin "
                                          "olun!..\r\nAksi taktirde problemle karşılaşabilirsiniz.")),
                     MB_DEFBUTTON2, MB_ICONQUESTION) != mrYes)
    return;
  if (Dk->MesajYESNO(QStringLiteral("Dikkat : Bilgi güncelleme işlemi arka planda seçilmiş olan rezervasyonlara "
                                    "uygulanacaktır.\r\nDevam etmek istiyor musunuz?"),
                     MB_DEFBUTTON2, MB_ICONQUESTION) != mrYes)
    return;
  // Collected before the controls are disabled below, because SeciliKonaklamalar disables and
  // enables them itself.
  const QList<qint64> Kodlar = SeciliKonaklamalar();
  ProgressGUNCELLE->setMaximum(static_cast<int>(Kodlar.size()));
  ProgressGUNCELLE->setValue(0);
  ProgressGUNCELLE->setVisible(true);
  Arama_Q->DisableControls();
  Dk->FFormFiltreBasla(this, ActionList1, Dk->_(QStringLiteral("Güncelleme Yapılıyor.")));
  try {
    GuncellemeYap(Kodlar);
  } catch (const std::exception &E) {
    // The busy state, the controls and the progress bar are restored before the message appears.
    // The same three steps follow the try block for success, so a new preparation step needs its
    // counterpart in both places.
    Dk->FFormFiltreBitir(this, ActionList1);
    Arama_Q->EnableControls();
    ProgressGUNCELLE->setVisible(false);
    Dk->MesajHata(QStringLiteral("Entegrasyon işleminde hata ile karşılaşıldı.\r\n") + QString::fromUtf8(E.what()));
    return;
  }
  Dk->FFormFiltreBitir(this, ActionList1);
  Arama_Q->EnableControls();
  ProgressGUNCELLE->setVisible(false);
  if (AnaF && AnaF->JvBalloonHint1)
    AnaF->JvBalloonHint1->ActivateHint(BtnGUNCELLE, AnaF->JvBalloonHint1->Title(),
                                       QStringLiteral("Bilgi güncelleme işlemi tamamlandı."), biInfo, 5000);
}

// Writes the filled fields of the panel to each given stay, all or none. The list of assignments
// is built once, then every stay is read, checked if needed and updated inside one transaction.
// Errors are passed on to SecilenleriGuncelle, which shows them.
void TF_RezervasyonF::GuncellemeYap(const QList<qint64> &AKodlar) {
  TDkZenvaraGenelCmp *Dk = G();
  // The fields written: each one the user filled.
  QStringList Atamalar;
  // Pairs of column and value. The column name also serves as the parameter name, so NOT1 gives
  // the assignment "NOT1 = :NOT1", and the value itself never enters the SQL text.
  QList<QPair<QString, QString>> Metinler;
  auto Metin = [&](const char *AKolon, const QString &ADeger) {
    // Blank means "leave as it is", so this panel cannot empty a column. A filled value is stored
    // as typed, including spaces at its ends.
    if (ADeger.trimmed().isEmpty())
      return;
    Atamalar << QStringLiteral("%1 = :%1").arg(QString::fromLatin1(AKolon));
    Metinler << qMakePair(QString::fromLatin1(AKolon), ADeger);
  };
  Metin("ACENTAKODU", ComboGACENTA->Text());
  Metin("REZERVASYONYAPTIRAN", EditGRYADI->Text());
  Metin("REZERVASYONTEL", EditGRYTEL->Text());
  Metin("OZELKOD1", EditGOZEL1->Text());
  Metin("OZELKOD2", EditGOZEL2->Text());
  Metin("OZELKOD3", EditGOZEL3->Text());
  Metin("NOT1", EditGNOT1->Text());
  Metin("NOT2", EditGNOT2->Text());
  const bool GidisVar = !DateGGIDIS->IsBlank();
  if (GidisVar)
    Atamalar << QStringLiteral("GIDIS_TARIHI = :GIDIS_TARIHI");
  // "Rezerve" is item 3 and gives code 2; the blank item 0 gives -1. With no item chosen the index
  // is -1 and the result -2, which is likewise no state.
  const int Durum = ComboGDURUM->ItemIndex() - 1; // the blank item: no state
  if (Durum >= 0)
    Atamalar << QStringLiteral("REZERVE = :REZERVE");
  // Tested before the change marks are added, so that a panel left empty does not stamp the stays
  // as changed. It also comes before the transaction is started.
  if (Atamalar.isEmpty())
    return;
  Atamalar << QStringLiteral("DEGISTIREN = :DEGISTIREN") << QStringLiteral("DEGISTIRME_TARIHI = CURRENT_TIMESTAMP");
  // One stay may have been selected on several guest rows; each is handled once, in the order of
  // selection.
  QList<qint64> Kodlar;
  for (qint64 K : AKodlar)
    if (!Kodlar.contains(K))
      Kodlar << K;

  TDkAdQuery Q(nullptr);
  Q.SetConnection(D_Genel->Ana_DB);
  // The reads, the room locks, the conflict check and the updates share this transaction. The
  // check for a later stay therefore sees the new dates already written for an earlier one in the
  // same run.
  Q.SetTransaction(D_Genel->Ana_TR);
  Dk->TrsStart(D_Genel->Ana_DB);
  try {
    int Sira = 0;
    for (qint64 Kod : Kodlar) {
      // The stay's new period and its beds: a departure or a state that keeps the stay
      // in its rooms is checked against the other stays, with the rooms' rows locked.
      Q.SQL()->SetText(QStringLiteral("SELECT R.GELIS_TARIHI, R.GELIS_SAAT, R.GIDIS_TARIHI, R.GIDIS_SAAT, R.REZERVE, "
                                      "RM.BLODAKODU, RM.YATAKTIP FROM REZERVASYON R "
                                      "LEFT JOIN REZERVASYON_MUSTERI RM ON RM.BLREZERVASYONKODU = R.BLRZKODU "
                                      "WHERE R.BLRZKODU = :KOD"));
      Q.ParamByName(QStringLiteral("KOD"))->SetAsLargeInt(Kod);
      Q.Open();
      // Yataklar keeps room and bed type for each guest for the comparison, while Odalar keeps
      // each room once for the SQL list. Two guests in room 7 give two pairs but a single 7.
      QList<QPair<qint64, int>> Yataklar;
      QStringList Odalar;
      double Gelis = 0, Gidis = 0;
      int Eski = -1;
      for (; !Q.Eof(); Q.Next()) {
        // The period and state belong to the stay and repeat on each guest row, so overwriting
        // them in the loop is harmless.
        Gelis = std::floor(Q.Fields()[0]->AsDateTime()) + std::fmod(Q.Fields()[1]->AsDateTime(), 1.0);
        Gidis = std::floor(Q.Fields()[2]->AsDateTime()) + std::fmod(Q.Fields()[3]->AsDateTime(), 1.0);
        Eski = Q.Fields()[4]->AsInteger();
        // The left join returns a row even for a stay without guests, with a null room. Such a row
        // still supplies the period and state but adds no bed.
        if (!Q.Fields()[5]->IsNull()) {
          Yataklar << qMakePair(Q.Fields()[5]->AsLargeInt(), Q.Fields()[6]->AsInteger());
          if (!Odalar.contains(Q.Fields()[5]->AsString()))
            Odalar << Q.Fields()[5]->AsString();
        }
      }
      Q.Close();
      // The panel holds just a date, so the old time of day is kept: a departure on 12 May at
      // 11:00 moved to the 14th becomes the 14th at 11:00.
      const double YeniGidis =
          GidisVar ? std::floor(DateGGIDIS->Date()) + std::fmod(Gidis, 1.0) : Gidis;
      const int YeniDurum = Durum >= 0 ? Durum : Eski;
      // Entering the date or state that the stay already has is no change and needs no check.
      const bool Degisti = (GidisVar && YeniGidis != Gidis) || (Durum >= 0 && Durum != Eski);
      // States 0 and 2, checked in and reserved, hold the beds; 1 and 3, checked out and
      // cancelled, free them. Turning a cancelled stay back into a reservation is thus checked
      // even when its dates stay the same, while cancelling one is not.
      if (Degisti && (YeniDurum == 0 || YeniDurum == 2) && !Yataklar.isEmpty()) {
        const QString OdaListesi = Odalar.join(QLatin1Char(','));
        // The lock must come before the conflict query. In the reverse order another user could
        // take the room between the check and the update.
        RezOdalariKilitle(D_Genel->Ana_DB, D_Genel->Ana_TR, OdaListesi);
        TDkAdQuery C(nullptr);
        C.SetConnection(D_Genel->Ana_DB);
        C.SetTransaction(D_Genel->Ana_TR);
        RezCakismaSorgusu(&C, Kod, Gelis, YeniGidis, OdaListesi);
        const bool Cakisma = RezCakismaBul(&C, Yataklar);
        C.Close();
        // A single conflict ends the whole run: the exception leads to the rollback below, which
        // also undoes the stays already updated.
        if (Cakisma)
          throw Exception(QStringLiteral("%1 nolu rezervasyon başka bir konaklamayla çakışıyor; güncelleme yapılmadı.")
                              .arg(Kod));
      }
      // The statement is the same for every stay apart from the key. The parameters set below must
      // follow the same conditions as the assignments above, GidisVar and Durum >= 0 included.
      Q.SQL()->SetText(QStringLiteral("UPDATE REZERVASYON SET ") + Atamalar.join(QStringLiteral(", ")) +
                       QStringLiteral(" WHERE BLRZKODU = :KOD"));
      for (const auto &M : Metinler)
        Q.ParamByName(M.first)->SetAsString(M.second);
      if (GidisVar)
        Q.ParamByName(QStringLiteral("GIDIS_TARIHI"))->SetAsDate(std::floor(DateGGIDIS->Date()));
      if (Durum >= 0)
        Q.ParamByName(QStringLiteral("REZERVE"))->SetAsInteger(Durum);
      Q.ParamByName(QStringLiteral("DEGISTIREN"))->SetAsString(Dk->LoginUserName);
      Q.ParamByName(QStringLiteral("KOD"))->SetAsLargeInt(Kod);
      Q.ExecSQL();
      // The guest rows carry the state as well, in DURUM, and are changed with the stay so that
      // the two do not differ.
      if (Durum >= 0) {
        Q.SQL()->SetText(QStringLiteral("UPDATE REZERVASYON_MUSTERI SET DURUM = :DURUM WHERE BLREZERVASYONKODU = :KOD"));
        Q.ParamByName(QStringLiteral("DURUM"))->SetAsInteger(Durum);
        Q.ParamByName(QStringLiteral("KOD"))->SetAsLargeInt(Kod);
        Q.ExecSQL();
      }
      ProgressGUNCELLE->setValue(++Sira);
    }
    // Nothing is kept until the last stay has succeeded.
    Dk->TrsCommit(D_Genel->Ana_DB);
  } catch (...) {
    // A failing rollback is swallowed so that the error that caused it is the one passed on to the
    // caller.
    try {
      Dk->TrsRollBack(D_Genel->Ana_DB);
    } catch (const std::exception &) {
    }
    throw;
  }
}
