/*
 * Draws rooms and beds against days, one bar for each guest line whose stay touches the chosen
 * range, and opens the stay card from it. FiltreleExecute is the centre: it reads the rooms first,
 * makes a row for each bed in use, then reads the stays and places their bars in those rows by
 * room and bed. A bar's data waits in FCubukVerileri until the bar comes near the visible area;
 * then CubukYapildi fills its widget. Colours and sizes go through AyarlariUygula, which changes
 * the loaded chart without a query. AGAntt is null until a load succeeds, so the methods that
 * react to scrolling or settings test it first.
 */
#include "misafira/frontoffice/F_RezervasyonCizgelesiU.h"

#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/controls/DkPopupU.h"
#include "dklib/controls/MasaCizelgeU.h"
#include "dklib/controls/filter/DkFiltreComboBoxU.h"
#include "dklib/controls/filter/DkFiltreEditU.h"
#include "dklib/controls/filter/DkFiltreLangEditU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/navigation/DkProjeGenelFormU.h"
#include "dklib/navigation/K_PGFMesajU.h"
#include "misafira/frontoffice/K_OdaU.h"
#include "misafira/frontoffice/K_RezKU.h"
#include "misafira/frontoffice/K_RezervasyonU.h"
#include "misafira/frontoffice/KartKontrolleriU.h"
#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/D_GenelU.h"
#include "misafira/shell/GenelU.h"
#include "platform/db/Fields.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/JvFormStorage.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"

#include <QApplication>
#include <QColorDialog>
#include <QCursor>
#include <QDialog>
#include <QHash>
#include <QStringBuilder>
#include <QKeyEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>

using namespace KartKontrolleri;

TF_RezervasyonCizgelesiF *F_RezervasyonCizgelesiF = nullptr;

namespace RezCizelge {
// The first row also gives the colour shapes their start values in Secenek1Sayfasi. The combo box
// there has a blank first item, so item n stands for row n - 1. The row count 6 is repeated as a
// plain number in the range test of RenkSemasiUygula and has to change with this array.
const TRenkSemasi RenkSemalari[6] = {
    {"Klasik", 0xF7E2CD, 0xF3A080, 0xF7E2CD, 0xF3A080, 0xF7E2CD, 0xF3A080, 0xFF0000, 0x000000},
    {"Yumuşak", 0xFFFFFF, 0xD2F2FF, 0xFFFFFF, 0xBBECFF, 0xFFFFFF, 0xF0FBFF, 0x808080, 0x800000},
    {"Karşıt", 0x808080, 0xD2F2FF, 0x808080, 0xBBECFF, 0x808080, 0x808080, 0xFFFFFF, 0x000000},
    {"Gümüş", 0x808080, 0xFFFFFF, 0xC0C0C0, 0xFFFFFF, 0x808080, 0x808080, 0xFFFFFF, 0x000000},
    {"Yeşil", 0x003500, 0x008000, 0x004600, 0x008000, 0x008000, 0x008000, 0xC0C0C0, 0xFFFFFF},
    {"Klasik Mavi", 0xF7E2CD, 0xFF8000, 0xF0CAA6, 0xFF8000, 0xFF8000, 0xFF8000, 0x000000, 0x000000},
};
} // namespace RezCizelge

namespace {

TDkZenvaraGenelCmp *RcG() { return gDkZenvaraGenel; }
// The server's clock decides when it is known. A missing general component or a ServerDate of zero
// or less falls back to this workstation's clock.
double RcSunucuZamani() { return RcG() && RcG()->ServerDate > 0 ? RcG()->ServerDate : Now(); }

// The value of a data line "name=value" of a bar.
QString RcDeger(const QStringList &ASatirlar, const QString &AAd) {
  // The equals sign is part of the compared prefix, so one name cannot match a longer name that
  // begins with it. The first match wins and the rest of the line is kept, further equals signs
  // included: "ODANO=101 - Yatak2 - Tek " gives "101 - Yatak2 - Tek". A missing name gives the
  // empty string, which is also how a blank value appears, since CubukYapildi leaves such lines
  // out.
  for (const QString &S : ASatirlar)
    if (S.startsWith(AAd + QLatin1Char('=')))
      return S.mid(AAd.size() + 1).trimmed();
  return QString();
}

// The text of a query, set only when it changes: the statement then stays prepared from
// load to load.
void RcSorguMetni(TDkAdQuery *AQuery, QString ASql) {
  // (The query's lines come back joined with its own line break.)
  const auto Duz = [](QString A) {
    // Both texts pass through the same clean-up before they are compared. Without it a carriage
    // return or a final line break added by the query's line list would make equal statements look
    // different, and the statement would be set again on each load.
    A.remove(QLatin1Char('\r'));
    while (A.endsWith(QLatin1Char('\n')))
      A.chop(1);
    return A;
  };
  ASql = Duz(ASql);
  if (Duz(AQuery->SqlText()) != ASql)
    AQuery->SQL()->SetText(ASql);
}

// The stay and room keys of a bar's row key ("<room>Y<bed>").
std::int64_t RcOdaKodu(const QString &AKodu) { return AKodu.section(QLatin1Char('Y'), 0, 0).toLongLong(); }

} // namespace

TF_RezervasyonCizgelesiF::TF_RezervasyonCizgelesiF(TComponent *AOwner) : TDkFormBaseF(AOwner) {
  SetName(QStringLiteral("F_RezervasyonCizgelesiF"));
  SetCaption(QStringLiteral("Rezervasyon Çizelgesi"));
  QFont F(QStringLiteral("Tahoma"));
  F.setPixelSize(11);
  setFont(F);
  SetClientWidth(1180);
  SetClientHeight(660);
  // The controls are built before the event handlers are attached, because FormCreate and FormShow
  // use the page controls, date fields and queries without testing them for null.
  Olustur();
  BeginLoading();
  EndLoading();
  OnCreate = [this](TObject *Sender) { FormCreate(Sender); };
  OnShow = [this](TObject *Sender) { FormShow(Sender); };
  OnClose = [this](TObject *Sender, TCloseAction &Action) { FormClose(Sender, Action); };
}

// The popup goes first because it shows PanelBilgi, which belongs to this form. The chart is
// deleted here, while PanelUst, PanelSol and the scroll box it works with still exist; the form's
// own children go later, in the base destructors. The global pointer is cleared only if it still
// points to this form, so that a newer form is not lost.
TF_RezervasyonCizgelesiF::~TF_RezervasyonCizgelesiF() {
  if (DkPopup1 && DkPopup1->PopupShowing())
    DkPopup1->ClosePopup();
  delete AGAntt;
  AGAntt = nullptr;
  if (F_RezervasyonCizgelesiF == this)
    F_RezervasyonCizgelesiF = nullptr;
}

// The order of the steps matters. The actions exist before the pages because the filter page's
// buttons are linked to them, the scroll box exists before KaydirmaIzle connects to its bars, and
// TabBilgi exists before PopupPaneli puts its panel there. The stored properties at the end are
// addressed by component name, so renaming a colour shape, cbOzelRenk or EditDurumu loses the
// user's saved value.
void TF_RezervasyonCizgelesiF::Olustur() {
  FormStorage1 = new TJvFormStorage(this);
  FormStorage1->SetName(QStringLiteral("FormStorage1"));
  Oda_Q = KartSorgusu(this, "Oda_Q", QString());
  Rez_Q = KartSorgusu(this, "Rez_Q", QString());

  ActionList1 = new TActionList(this);
  ActionList1->SetName(QStringLiteral("ActionList1"));
  Filtrele = Aksiyon(ActionList1, "Filtrele", QStringLiteral("Filtrele"), QStringLiteral("F2"),
                     [this] { FiltreleExecute(); });
  Temizle = Aksiyon(ActionList1, "Temizle", QStringLiteral("Temizle"), QStringLiteral("F3"),
                    [this] { TemizleExecute(); });
  Kapat = Aksiyon(ActionList1, "Kapat", QStringLiteral("Kapat"), QStringLiteral("Esc"), [this] { Close(); });
  TamEkran = Aksiyon(ActionList1, "TamEkran", QStringLiteral("Çizelge Tam Ekran"), QStringLiteral("Ctrl+F12"),
                     [this] { TamEkranExecute(); });
  Yardim = Aksiyon(ActionList1, "Yardim", QStringLiteral("Çizelge Yardım"), QString(), [this] { YardimExecute(); });

  DkFormHeader1 = Baslik(this, QStringLiteral("Rezervasyon Çizelgesi"));

  TPanel *Sol = Panel(this, this, "PanelSolAna", alLeft, 100);
  Sol->SetWidth(270);
  PageControlSol = new TPageControl(this);
  PageControlSol->SetName(QStringLiteral("PageControlSol"));
  PageControlSol->SetParent(Sol);
  PageControlSol->SetAlign(alClient);
  auto Sayfa = [this](TPageControl *APc, const char *AName, const QString &ACaption) {
    auto *S = new TTabSheet(this);
    S->SetName(QString::fromLatin1(AName));
    S->SetCaption(ACaption);
    S->SetPageControl(APc);
    return S;
  };
  TabFiltre = Sayfa(PageControlSol, "TabFiltre", QStringLiteral("Filtre"));
  TabSecenek1 = Sayfa(PageControlSol, "TabSecenek1", QStringLiteral("Çizelge Seçenekleri 1"));
  TabSecenek2 = Sayfa(PageControlSol, "TabSecenek2", QStringLiteral("Çizelge Seçenekleri 2"));
  FiltreSayfasi();
  Secenek1Sayfasi();
  Secenek2Sayfasi();

  PageControlSag = new TPageControl(this);
  PageControlSag->SetName(QStringLiteral("PageControlSag"));
  PageControlSag->SetParent(this);
  PageControlSag->SetAlign(alClient);
  TabCizelge = Sayfa(PageControlSag, "TabCizelge", QStringLiteral("Çizelge"));
  TabBilgi = Sayfa(PageControlSag, "TabBilgi", QStringLiteral("Bilgi"));
  // With both tabs hidden the user cannot switch pages: TabCizelge stays in front, and TabBilgi is
  // just the place where the popup's panel lives until DkPopup1 shows it.
  TabCizelge->SetTabVisible(false);
  TabBilgi->SetTabVisible(false);
  PanelCizelge = Panel(this, TabCizelge, "PanelCizelge", alClient, 100);
  PanelUst = Panel(this, PanelCizelge, "PanelUst", alTop, 45);
  PanelSol = Panel(this, PanelCizelge, "PanelSol", alLeft, 100);
  PanelSol->SetWidth(125);
  ScrollBox1 = new TScrollBox(this);
  ScrollBox1->SetName(QStringLiteral("ScrollBox1"));
  ScrollBox1->SetParent(PanelCizelge);
  ScrollBox1->SetAlign(alClient);
  // eventFilter needs the viewport's wheel events, for its own scroll step, and its resize events,
  // to bring the newly uncovered bars into being.
  ScrollBox1->viewport()->installEventFilter(this);
  KaydirmaIzle();
  PopupPaneli();

  // The user's colours and the custom-colour box; the track bars start at their design
  // values every time.
  for (const char *Ad : {"RenkCizgi", "RenkYazi", "RenkOdalarBas", "RenkOdalarBit", "RenkArkaBas", "RenkArkaBit",
                         "RenkGunlerBas", "RenkGunlerBit", "ShapeRezerve1", "ShapeRezerve2", "ShapeCheckIn1",
                         "ShapeCheckIn2", "ShapeCheckOut1", "ShapeCheckOut2"})
    FormStorage1->StoredProps().Add(QString::fromLatin1(Ad) + QStringLiteral(".BrushColor"));
  FormStorage1->StoredProps().Add(QStringLiteral("cbOzelRenk.Checked"));
  FormStorage1->StoredProps().Add(QStringLiteral("EditDurumu.DK_FilterDefaultVal"));
}

// The filter fields belong to two groups. Room type and floor are in CIZELGE and restrict the
// rooms query; the states are in CIZELGEDURUM and restrict the stays query. The dates and the
// month have no group: FiltreleExecute reads the dates directly, and the month only fills in the
// dates.
void TF_RezervasyonCizgelesiF::FiltreSayfasi() {
  QWidget *P = TabFiltre;
  Etiket(this, P, QStringLiteral("Durumu"), 8, 12, 80);
  EditDurumu = new TDkFiltreLangEdit(this, false);
  EditDurumu->SetName(QStringLiteral("EditDurumu"));
  EditDurumu->SetParent(P);
  EditDurumu->SetBounds(92, 12, 160, 22);
  TStringList Adlar, Degerler;
  Adlar.Assign(QStringList{QStringLiteral("Rezerve Edildi"), QStringLiteral("Giriş Yapıldı"),
                           QStringLiteral("Çıkış Yapıldı"), QStringLiteral("İptal Edildi")});
  // Names and values are paired by position, so both lists must keep the same order: "Rezerve
  // Edildi" is 2, "Giriş Yapıldı" 0, "Çıkış Yapıldı" 1 and "İptal Edildi" 3. CubukSagTik
  // translates the same numbers back into words.
  Degerler.Assign(QStringList{QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("3")});
  EditDurumu->SetDK_Items(Adlar);
  EditDurumu->SetDK_Values(Degerler);
  EditDurumu->SetDK_FieldType(DkEdit::ftInteger);
  EditDurumu->SetDK_FieldName(QStringLiteral("RM.DURUM"));
  // Its own group: the chart asks it for the guest lines, not with the rooms' filter.
  EditDurumu->SetDK_FilterGroup(QStringLiteral("CIZELGEDURUM"));
  EditDurumu->SetDK_FilterDefaultVal(QStringLiteral("2,0,1"));
  // Every change of the checks is the new default.
  EditDurumu->OnDK_ValuesChange = [this](TObject *) {
    // FormShow raises FYukleniyor while it sets the checks from the stored default, so that this
    // change made by the program is not written back as if the user had chosen it.
    if (!FYukleniyor)
      EditDurumu->SetDK_FilterDefaultVal(EditDurumu->DK_GetCheckedValue());
  };

  Etiket(this, P, QStringLiteral("Başlangıç"), 8, 42, 80);
  DateBaslangic = new TDateEdit(this);
  DateBaslangic->SetName(QStringLiteral("DateBaslangic"));
  DateBaslangic->SetParent(P);
  DateBaslangic->SetBounds(92, 42, 120, 22);
  Etiket(this, P, QStringLiteral("Bitiş"), 8, 72, 80);
  DateBitis = new TDateEdit(this);
  DateBitis->SetName(QStringLiteral("DateBitis"));
  DateBitis->SetParent(P);
  DateBitis->SetBounds(92, 72, 120, 22);
  Etiket(this, P, QStringLiteral("Ay"), 8, 102, 80);
  ComboAy = new TComboBox(this);
  ComboAy->SetName(QStringLiteral("ComboAy"));
  ComboAy->SetParent(P);
  ComboAy->SetBounds(92, 102, 120, 22);
  ComboAy->SetStyle(csDropDownList);
  // The blank first item makes the combo box index equal to the month number, January being 1; the
  // handler below ignores index 0.
  ComboAy->Items().Add(QString());
  for (const QString &A : Genel::AyAdlari)
    ComboAy->Items().Add(A);
  connect(ComboAy, &QComboBox::activated, this, [this](int AIndex) {
    if (AIndex > 0)
      AySecildi(AIndex);
  });
  Etiket(this, P, QStringLiteral("Oda Tipi"), 8, 132, 80);
  ComboOdaTipi = new TDkFiltreComboBox(this);
  ComboOdaTipi->SetName(QStringLiteral("ComboOdaTipi"));
  ComboOdaTipi->SetParent(P);
  ComboOdaTipi->SetBounds(92, 132, 160, 22);
  ComboOdaTipi->SetF_FieldName(QStringLiteral("ODA_TIP"));
  ComboOdaTipi->SetF_FiltreGrubu(QStringLiteral("CIZELGE"));
  ComboOdaTipi->SetF_FilterType(DkFiltre::ftEsit);
  // The room type is missing from the list of fields further down that get the Enter key, so it
  // takes the event filter here.
  ComboOdaTipi->installEventFilter(this);
  Etiket(this, P, QStringLiteral("Kat"), 8, 162, 80);
  EditKat = new TDkFiltreEdit(this);
  EditKat->SetName(QStringLiteral("EditKat"));
  EditKat->SetParent(P);
  EditKat->SetBounds(92, 162, 60, 22);
  EditKat->SetF_FieldName(QStringLiteral("KAT"));
  EditKat->SetF_FieldType(DkEdit::ftInteger);
  EditKat->SetF_FilterType(DkFiltre::ftEsit);
  EditKat->SetF_FiltreGrubu(QStringLiteral("CIZELGE"));
  // Enter in any filter field loads the chart.
  for (QWidget *W : std::initializer_list<QWidget *>{EditDurumu, DateBaslangic, DateBitis, ComboAy, EditKat})
    W->installEventFilter(this);

  btnFiltrele = Buton(this, P, "btnFiltrele", QString(), 8, 200, 120);
  btnFiltrele->SetAction(Filtrele);
  btnTemizle = Buton(this, P, "btnTemizle", QString(), 134, 200, 120);
  btnTemizle->SetAction(Temizle);
  btnTamEkran = Buton(this, P, "btnTamEkran", QString(), 8, 232, 246);
  btnTamEkran->SetAction(TamEkran);
  btnYardim = Buton(this, P, "btnYardim", QString(), 8, 264, 120);
  btnYardim->SetAction(Yardim);
  btnKapat = Buton(this, P, "btnKapat", QString(), 134, 264, 120);
  btnKapat->SetAction(Kapat);
}

// The colour shapes and track bars are built from tables whose last column is the address of the
// member to fill. A new setting therefore needs a table row and a member, and also a line in
// AyarlariUygula to take effect, and in Olustur if it is to be stored.
void TF_RezervasyonCizgelesiF::Secenek1Sayfasi() {
  QWidget *P = TabSecenek1;
  Etiket(this, P, QStringLiteral("Renk Sçnk."), 8, 10, 80);
  ComboRenkSemasi = new TComboBox(this);
  ComboRenkSemasi->SetName(QStringLiteral("ComboRenkSemasi"));
  ComboRenkSemasi->SetParent(P);
  ComboRenkSemasi->SetBounds(92, 10, 160, 22);
  ComboRenkSemasi->SetStyle(csDropDownList);
  ComboRenkSemasi->Items().Add(QString());
  for (const auto &S : RezCizelge::RenkSemalari)
    ComboRenkSemasi->Items().Add(QString::fromUtf8(S.Ad));
  connect(ComboRenkSemasi, &QComboBox::activated, this, [this](int AIndex) {
    if (AIndex > 0)
      RenkSemasiUygula(AIndex - 1);
  });
  const RezCizelge::TRenkSemasi &K = RezCizelge::RenkSemalari[0];
  const struct {
    const char *Ad;
    QString Metin;
    TColor Renk;
    TRenkSekli **Sekil;
  } Butonlar[] = {{"RenkCizgi", QStringLiteral("Çizgi Rengi"), K.Cizgi, &RenkCizgi},
                  {"RenkYazi", QStringLiteral("Yazı Rengi"), K.Yazi, &RenkYazi},
                  {"RenkOdalarBas", QStringLiteral("Odalar Baş."), K.SolFrom, &RenkOdalarBas},
                  {"RenkOdalarBit", QStringLiteral("Odalar Bit."), K.SolTo, &RenkOdalarBit},
                  {"RenkArkaBas", QStringLiteral("Arkaplan Baş."), K.ArkaFrom, &RenkArkaBas},
                  {"RenkArkaBit", QStringLiteral("Arkaplan Bit."), K.ArkaTo, &RenkArkaBit},
                  {"RenkGunlerBas", QStringLiteral("Günler Baş."), K.UstFrom, &RenkGunlerBas},
                  {"RenkGunlerBit", QStringLiteral("Günler Bit."), K.UstTo, &RenkGunlerBit}};
  // The vertical position runs on through both tables. Eight colour rows of 24 pixels take it from
  // 44 to 236, the gap below makes that 244, and the three track bars then start at 244, 292 and
  // 340, with the slider 20 pixels under its label.
  int Ust = 44;
  for (const auto &B : Butonlar) {
    Etiket(this, P, B.Metin, 8, Ust - 3, 100);
    *B.Sekil = TRenkSekli::Yap(this, P, B.Ad, B.Renk, 112, Ust, 40, [this](TRenkSekli *S) {
      // A cancelled colour dialog leaves the chart alone. These colours belong to the chart as a
      // whole, so AyarlariUygula is enough and nothing is read from the database.
      if (S->RenkSec(this, ColorDialog1))
        AyarlariUygula();
    });
    Ust += 24;
  }
  const struct {
    const char *Ad;
    QString Metin;
    int Min, Max, Deger;
    TBoyutIzleyici **Iz;
  } Izler[] = {{"TrackOdaGenislik", QStringLiteral("Odalar Panel Genişliği"), 100, 500, 125, &TrackOdaGenislik},
               {"TrackCizelgeGenislik", QStringLiteral("Çizelge Genişliği"), 20, 500, 50, &TrackCizelgeGenislik},
               {"TrackCizelgeYukseklik", QStringLiteral("Çizelge Yükseklik"), 10, 500, 20, &TrackCizelgeYukseklik}};
  Ust += 8;
  for (const auto &I : Izler) {
    Etiket(this, P, I.Metin, 8, Ust, 200);
    auto *T = new TBoyutIzleyici(this);
    T->SetName(QString::fromLatin1(I.Ad));
    T->SetParent(P);
    T->SetBounds(8, Ust + 20, 240, 22);
    T->setRange(I.Min, I.Max);
    T->setValue(I.Deger);
    // The handler is attached after the range and the start value are set, so the start value
    // cannot reach AyarlariUygula, which reads all three track bars while the later ones do not
    // exist yet.
    T->OnChangedValue = [this](TObject *) { AyarlariUygula(); };
    *I.Iz = T;
    Ust += 48;
  }
}

// The three caption boxes have no handler of their own. Bar captions are put together in
// FiltreleExecute, so a change of these boxes shows with the next load.
void TF_RezervasyonCizgelesiF::Secenek2Sayfasi() {
  QWidget *P = TabSecenek2;
  Etiket(this, P, QStringLiteral("Gözükecek Bilgiler"), 8, 8, 200);
  const auto Kutu = [this, P](const char *AName, const QString &ACaption, bool AChecked, int ATop) {
    auto *C = new TCheckBox(this);
    C->SetName(QString::fromLatin1(AName));
    C->SetParent(P);
    C->SetCaption(ACaption);
    C->SetBounds(16, ATop, 220, 22);
    C->SetChecked(AChecked);
    return C;
  };
  cbAdiSoyadi = Kutu("cbAdiSoyadi", QStringLiteral("Adı Soyadı"), true, 30);
  cbOdaNumarasi = Kutu("cbOdaNumarasi", QStringLiteral("Oda Numarası"), false, 54);
  cbHitap = Kutu("cbHitap", QStringLiteral("Hitap"), true, 78);
  Etiket(this, P, QStringLiteral("Rezervasyon Çizelge Bilgiler"), 8, 112, 220);
  cbOzelRenk = Kutu("cbOzelRenk", QStringLiteral("Özel Çizelge Rengi Kullan"), true, 134);
  // The shapes come in pairs: the first holds the border colour of a bar and the second its
  // middle, which starts white. FiltreleExecute picks the pair by the stay's REZERVE value when
  // custom colours are on.
  const struct {
    const char *Ad1, *Ad2;
    QString Metin;
    TColor Kenar;
    TRenkSekli **S1, **S2;
  } Sekiller[] = {{"ShapeRezerve1", "ShapeRezerve2", QStringLiteral("Rezerve"), 0x8888FF, &ShapeRezerve1,
                   &ShapeRezerve2},
                  {"ShapeCheckIn1", "ShapeCheckIn2", QStringLiteral("Check In"), 0x4CAF05, &ShapeCheckIn1,
                   &ShapeCheckIn2},
                  {"ShapeCheckOut1", "ShapeCheckOut2", QStringLiteral("Check Out"), 0x9E9E9E, &ShapeCheckOut1,
                   &ShapeCheckOut2}};
  int Ust = 164;
  const auto Tikla = [this](TRenkSekli *S) {
    // The chart is loaded again also when the dialog is cancelled.
    S->RenkSec(this, ColorDialog1);
    // A bar receives its colours when it is added to the chart, so new state colours need a full
    // load; AyarlariUygula does not touch them.
    FiltreleExecute();
  };
  for (const auto &S : Sekiller) {
    Etiket(this, P, S.Metin, 16, Ust - 3, 90);
    *S.S1 = TRenkSekli::Yap(this, P, S.Ad1, S.Kenar, 110, Ust, 40, Tikla);
    *S.S2 = TRenkSekli::Yap(this, P, S.Ad2, clWhite, 156, Ust, 40, Tikla);
    Ust += 26;
  }
  // FiltreleExecute calls this handler directly at its start, so that the shapes match a check
  // mark restored from storage as well as one set by a click. It must therefore stay assigned.
  cbOzelRenk->OnClick = [this](TObject *) {
    for (TRenkSekli *S : {ShapeRezerve1, ShapeRezerve2, ShapeCheckIn1, ShapeCheckIn2, ShapeCheckOut1, ShapeCheckOut2})
      S->setEnabled(cbOzelRenk->Checked());
  };
}

// The panel has a fixed size and no alignment because it is shown on its own at the mouse
// position. CubukSagTik fills it and sets FOdaBLKodu and FRezBLKodu, which the six buttons then
// work on.
void TF_RezervasyonCizgelesiF::PopupPaneli() {
  DkPopup1 = new TDkPopup(this);
  DkPopup1->SetName(QStringLiteral("DkPopup1"));
  PanelBilgi = Panel(this, TabBilgi, "PanelBilgi", alNone, 260);
  PanelBilgi->SetBounds(0, 0, 380, 260);
  LabelBaslik = Etiket(this, PanelBilgi, QStringLiteral("Rezervasyon Bilgileri"), 8, 4, 360);
  QFont Kalin = LabelBaslik->font();
  Kalin.setBold(true);
  LabelBaslik->setFont(Kalin);
  LabelOdaNo = Etiket(this, PanelBilgi, QString(), 8, 24, 360);
  LabelOdaNo->SetName(QStringLiteral("LabelOdaNo"));
  LabelOdaDurum = Etiket(this, PanelBilgi, QString(), 8, 42, 360);
  LabelOdaDurum->SetName(QStringLiteral("LabelOdaDurum"));
  ListBilgi = new TListView(this);
  ListBilgi->SetName(QStringLiteral("ListBilgi"));
  ListBilgi->SetParent(PanelBilgi);
  ListBilgi->SetBounds(8, 64, 364, 110);
  ListBilgi->AddColumn(QString(), 100);
  ListBilgi->AddColumn(QString(), 14);
  ListBilgi->AddColumn(QString(), 230);
  ListBilgi->SetShowColumnHeaders(false);
  const struct {
    const char *Ad;
    QString Metin;
    TButton **Buton;
    int Sol, Ust;
  } Butonlar[] = {{"BtnOdaKirli", QStringLiteral("Oda Kirli"), &BtnOdaKirli, 8, 182},
                  {"BtnOdaTemiz", QStringLiteral("Oda Temiz"), &BtnOdaTemiz, 130, 182},
                  {"BtnArizali", QStringLiteral("Arızalı"), &BtnArizali, 252, 182},
                  {"BtnFaal", QStringLiteral("Faal"), &BtnFaal, 8, 214},
                  {"BtnOdaKarti", QStringLiteral("Oda Kartını Aç"), &BtnOdaKarti, 130, 214},
                  {"BtnRezKaydi", QStringLiteral("Rez. Kaydını Aç"), &BtnRezKaydi, 252, 214}};
  for (const auto &B : Butonlar)
    *B.Buton = Buton(this, PanelBilgi, B.Ad, B.Metin, B.Sol, B.Ust, 118, 28);
  // The written values are the ones CubukSagTik reads: TDURUM 1 is dirty and 0 clean, ARIZALI 1 is
  // faulty and 0 in working order.
  BtnOdaKirli->OnClick = [this](TObject *) { OdaGuncelle(QStringLiteral("TDURUM"), 1); };
  BtnOdaTemiz->OnClick = [this](TObject *) { OdaGuncelle(QStringLiteral("TDURUM"), 0); };
  BtnArizali->OnClick = [this](TObject *) { OdaGuncelle(QStringLiteral("ARIZALI"), 1); };
  BtnFaal->OnClick = [this](TObject *) { OdaGuncelle(QStringLiteral("ARIZALI"), 0); };
  BtnOdaKarti->OnClick = [this](TObject *) {
    if (FOdaBLKodu <= 0)
      return;
    // FormAc is given the form variable but no key, so the room's key is put into SecilenBlKodu
    // before the card is opened.
    SecilenBlKodu = FOdaBLKodu;
    DkPopup1->ClosePopup();
    Genel::FormAc(K_OdaF);
  };
  BtnRezKaydi->OnClick = [this](TObject *) {
    if (FOdaBLKodu <= 0)
      return;
    // The stay's key is copied before the popup closes and the card opens, so RezAc gets the stay
    // that was clicked even if the member changes meanwhile.
    const std::int64_t Kod = FRezBLKodu;
    if (Kod > 0) {
      DkPopup1->ClosePopup();
      Genel::FormAc(K_RezKF);
      KartiIzle();
      if (K_RezKF)
        K_RezKF->RezAc(double(Kod));
    }
    // The key is used up by one click. A second click opens no card until a bar has been
    // right-clicked again and CubukSagTik has set the key anew.
    FRezBLKodu = 0;
  };
}

// The header and the row labels lie outside the scroll box, so they are moved by hand against the
// scroll value: at 120 pixels across, the header stands at x = -120. Each move also asks for the
// bars of the new area. Before the first load there is no chart, hence the null tests.
void TF_RezervasyonCizgelesiF::KaydirmaIzle() {
  // The strips follow the scrolled chart: the header across, the row labels down.
  connect(ScrollBox1->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int AValue) {
    if (AGAntt && AGAntt->UstPanel)
      AGAntt->UstPanel->move(-AValue, 0);
    GorunenCubuklar();
  });
  connect(ScrollBox1->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int AValue) {
    if (AGAntt && AGAntt->SolPanel)
      AGAntt->SolPanel->move(0, -AValue);
    GorunenCubuklar();
  });
}

// Asks the chart for the bars in the visible area plus one view on all four sides, so that a short
// scroll finds them ready. With a view of 800 by 500 at (1000, 600) the area starts at (200, 100)
// and measures 2400 by 1500. A view without size counts as one pixel, which keeps the rectangle
// from being empty. It has to run after whatever moves, resizes or refills the chart.
void TF_RezervasyonCizgelesiF::GorunenCubuklar() {
  if (!AGAntt)
    return;
  const QSize V = ScrollBox1->viewport()->size();
  const QRect Alan(ScrollBox1->horizontalScrollBar()->value(), ScrollBox1->verticalScrollBar()->value(),
                   std::max(1, V.width()), std::max(1, V.height()));
  AGAntt->CubuklariGoster(Alan.adjusted(-Alan.width(), -Alan.height(), Alan.width(), Alan.height()));
}

// ---------------------------------------------------------------------------------------
// Life cycle

void TF_RezervasyonCizgelesiF::FormCreate(TObject *) {
  PageControlSol->SetActivePage(TabFiltre);
  PageControlSag->SetActivePage(TabCizelge);
}

void TF_RezervasyonCizgelesiF::FormShow(TObject *) {
  const double Bugun = DateOf(Date());
  DateBaslangic->SetDate(Bugun);
  // Each showing sets the range anew, from today to the same day two months later. Where that day
  // does not exist the month's last day is taken: 31 December leads to 28 or 29 February.
  DateBitis->SetDate(QDateToDateTime(DateTimeToQDate(Bugun).addMonths(2)));
  FYukleniyor = true;
  EditDurumu->DK_SetCheckedValue(EditDurumu->DK_FilterDefaultVal().isEmpty() ? QStringLiteral("2,0,1")
                                                                              : EditDurumu->DK_FilterDefaultVal());
  FYukleniyor = false;
  // The room types, on first entry.
  if (RcG() && D_Genel && D_Genel->Ana_DB->Connected() && ComboOdaTipi->Items().Count() == 0) {
    TStringList Tipler, Bos;
    RcG()->StringsVeriAktar(D_Genel->Ana_DB, QStringLiteral("SELECT TANIMI, TANIMI AS T2 FROM ODA_TIP ORDER BY TANIMI"),
                            {&ComboOdaTipi->Items(), &Bos}, false);
  }
  // The chart of the range comes with the form.
  FiltreleExecute();
}

void TF_RezervasyonCizgelesiF::FormClose(TObject *, TCloseAction &Action) {
  if (DkPopup1->PopupShowing())
    DkPopup1->ClosePopup();
  KartKapandi(this, F_RezervasyonCizgelesiF, Action);
}

// Serves the filter fields and the chart's viewport together. Events it deals with completely
// return true and stop there; key releases, other keys and resizes go on to the base form.
bool TF_RezervasyonCizgelesiF::eventFilter(QObject *AObject, QEvent *AEvent) {
  if (AEvent->type() == QEvent::KeyPress || AEvent->type() == QEvent::KeyRelease) {
    auto *K = static_cast<QKeyEvent *>(AEvent);
    // The comparison is exact, so GlbShift is set for Shift alone; Shift together with Ctrl clears
    // it. Releases are watched as well, so the flag falls back when the key is let go.
    GlbShift = K->modifiers() == Qt::ShiftModifier;
    if (AEvent->type() == QEvent::KeyPress && (K->key() == Qt::Key_Return || K->key() == Qt::Key_Enter) &&
        AObject != ScrollBox1->viewport()) {
      FiltreleExecute();
      return true;
    }
  } else if (AEvent->type() == QEvent::Resize && AObject == ScrollBox1->viewport()) {
    GorunenCubuklar();
  } else if (AEvent->type() == QEvent::Wheel && AObject == ScrollBox1->viewport()) {
    // 30 pixels a notch, down or right for a turn towards the user; across with Shift alone.
    auto *W = static_cast<QWheelEvent *>(AEvent);
    // The sideways value is used when the vertical one is zero, which covers a wheel or touchpad
    // that reports horizontal movement only.
    const int D = W->angleDelta().y() != 0 ? W->angleDelta().y() : W->angleDelta().x();
    // Only the sign counts, not the size of the turn: 120 gives -30 and -240 gives +30. The scroll
    // bar itself keeps the resulting value within its range.
    const int Adim = D < 0 ? 30 : D > 0 ? -30 : 0;
    QScrollBar *B = W->modifiers() == Qt::ShiftModifier ? ScrollBox1->horizontalScrollBar()
                                                         : ScrollBox1->verticalScrollBar();
    B->setValue(B->value() + Adim);
    // The event ends here; passed on, the scroll area would add its own scrolling to this step.
    return true;
  }
  return TDkFormBaseF::eventFilter(AObject, AEvent);
}

// ---------------------------------------------------------------------------------------
// Filter and loading

void TF_RezervasyonCizgelesiF::TemizleExecute() {
  // The rooms' filter and the states (which go back to their default).
  TDkGenelCmp::FFormTemizle(this, QStringLiteral("CIZELGE"));
  // The dates belong to neither group and keep their values. This method does not load the chart
  // itself.
  TDkGenelCmp::FFormTemizle(this, QStringLiteral("CIZELGEDURUM"));
}

// The month is taken in the server's current year and the range covers it from first to last day.
// For February 2024, which has 29 days, 28 days are added to the 1st and the range ends on the
// 29th. Only the date fields change; the chart waits for the next load.
void TF_RezervasyonCizgelesiF::AySecildi(int AAy) {
  const QDate Sunucu = DateTimeToQDate(RcSunucuZamani());
  const QDate Ilk(Sunucu.year(), AAy, 1);
  DateBaslangic->SetDate(QDateToDateTime(Ilk));
  DateBitis->SetDate(QDateToDateTime(Ilk.addDays(Ilk.daysInMonth() - 1)));
}

void TF_RezervasyonCizgelesiF::RenkSemasiUygula(int AIndex) {
  if (AIndex < 0 || AIndex >= 6)
    return;
  const RezCizelge::TRenkSemasi &S = RezCizelge::RenkSemalari[AIndex];
  RenkGunlerBas->SetBrushColor(S.UstFrom);
  RenkGunlerBit->SetBrushColor(S.UstTo);
  RenkOdalarBas->SetBrushColor(S.SolFrom);
  RenkOdalarBit->SetBrushColor(S.SolTo);
  RenkArkaBas->SetBrushColor(S.ArkaFrom);
  RenkArkaBit->SetBrushColor(S.ArkaTo);
  RenkCizgi->SetBrushColor(S.Cizgi);
  RenkYazi->SetBrushColor(S.Yazi);
  // A scheme is a one-time copy into the eight colour shapes, which the user may then change one
  // by one. The combo box returns to its blank item because no scheme counts as the current one
  // afterwards.
  ComboRenkSemasi->SetItemIndex(0);
  AyarlariUygula();
}

// Carries the option page over to the loaded chart without reading any data. FiltreleExecute calls
// it too, after SetValue, so a fresh chart gets the same colours and sizes and its first visible
// area.
void TF_RezervasyonCizgelesiF::AyarlariUygula() {
  if (!AGAntt)
    return;
  AGAntt->UstPanelColorFrom = RenkGunlerBas->BrushColor();
  AGAntt->UstPanelColorTo = RenkGunlerBit->BrushColor();
  AGAntt->SolPanelColorFrom = RenkOdalarBas->BrushColor();
  AGAntt->SolPanelColorTo = RenkOdalarBit->BrushColor();
  AGAntt->PanelColorFrom = RenkArkaBas->BrushColor();
  AGAntt->PanelColorTo = RenkArkaBit->BrushColor();
  AGAntt->LineColor = RenkCizgi->BrushColor();
  AGAntt->TextColor = RenkYazi->BrushColor();
  // The chart's left margin and the width of the label panel come from the same track bar and must
  // stay equal, or the row labels and the chart no longer fit together.
  AGAntt->SetLeftmargin(TrackOdaGenislik->value());
  PanelSol->SetWidth(TrackOdaGenislik->value());
  // The column width without new columns.
  AGAntt->Geometri.LevelWidth = TrackCizelgeGenislik->value();
  AGAntt->SetItemHeight(TrackCizelgeYukseklik->value());
  // The colours above are plain fields, so the chart and its two strips are told to repaint. The
  // scroll range follows the new row height, and last comes the visible area, since smaller rows
  // or columns bring more bars into view.
  AGAntt->update();
  AGAntt->SolPanel->update();
  AGAntt->UstPanel->update();
  ScrollBox1->UpdateScrollRange();
  GorunenCubuklar();
}

// Loads the chart from the beginning: hide the old one, empty or create the panel, read the rooms
// into rows, read the stays into bars, show the result. The rooms must come before the stays
// because a stay finds its row, label and room state in what the rooms pass has gathered. It runs
// for F2, for Enter in a filter field, when the form is shown, after a state colour click and
// after a save on the stay card.
void TF_RezervasyonCizgelesiF::FiltreleExecute() {
  TDkZenvaraGenelCmp *Dk = RcG();
  // 1.
  cbOzelRenk->OnClick(cbOzelRenk);
  if (DkPopup1->PopupShowing())
    DkPopup1->ClosePopup();
  // Out of sight first: thousands of bars then go without repainting what they leave, and
  // the wait indication is drawn without the old chart's strips (drawn with the new one).
  if (AGAntt)
    for (QWidget *W : {static_cast<QWidget *>(AGAntt), static_cast<QWidget *>(AGAntt->UstPanel),
                       static_cast<QWidget *>(AGAntt->SolPanel)})
      if (W)
        W->hide();
  // Without a start date or a connection there is nothing to draw. The chart is deleted, not just
  // hidden, and its pointer set to null, so the scroll and option handlers do nothing until a
  // later load creates it again.
  if (DateBaslangic->Date() <= 0 || !Dk || !D_Genel || !D_Genel->Ana_DB->Connected()) {
    delete AGAntt;
    AGAntt = nullptr;
    FCubukVerileri.clear();
    return;
  }
  // Whole days are compared in the stays query, so a time of day in the fields is cut off here.
  const double Bas = DateOf(DateBaslangic->Date()), Bit = DateOf(DateBitis->Date());
  // 2.
  const bool Aktif = isActiveWindow();
  // The wait indication is started only for the active window. The answer is kept in Aktif,
  // because the window may gain or lose the focus during the load and the end must match the
  // beginning.
  if (Aktif)
    Dk->FFormFiltreBasla(this, ActionList1, QStringLiteral("Çizelge Yükleniyor..."));
  // The destructor ends the wait indication on leaving the method, also when a query raises an
  // error half way; a plain call at the bottom would be skipped then.
  struct TBitir {
    TDkZenvaraGenelCmp *Dk;
    TF_RezervasyonCizgelesiF *F;
    bool Aktif;
    ~TBitir() {
      if (Aktif)
        Dk->FFormFiltreBitir(F, F->ActionList1);
    }
  } Bitir{Dk, this, Aktif};

  // The chart of the last load starts again empty: its bars' widgets serve the new bars.
  FCubukVerileri.clear();
  if (AGAntt)
    AGAntt->Bosalt();
  else {
    // The panel is created once and emptied on later loads, so its header and label strips and its
    // bar callback are set up only here. The callback lets the chart ask for a bar's data when it
    // makes the widget.
    AGAntt = new TGanttPanel(ScrollBox1->ContainerWidget());
    AGAntt->UstSolPanel(PanelUst, PanelSol);
    AGAntt->OnCubukYapildi = [this](TGanttProgress *ABar, qsizetype ANo) { CubukYapildi(ABar, ANo); };
  }
  AGAntt->SetLeftmargin(TrackOdaGenislik->value());
  AGAntt->Geometri.ItemHeight = TrackCizelgeYukseklik->value();
  AGAntt->ServerDateTime = [] { return RcSunucuZamani(); };
  // The day comes from the server's clock and the time of day from this workstation's.
  AGAntt->GanttDate = DateOf(RcSunucuZamani()) + TimeOf(Now());
  AGAntt->OnDblClick = [this](TObject *) { BosYereCiftTik(); };
  AGAntt->SetValue(Bas, Bit, TrackCizelgeGenislik->value(), 1, 3, EncodeTime(0, 1, 0, 0), EncodeTime(23, 59, 0, 0));
  AGAntt->GanttProgressClear();
  // Also the area in sight: the bars made out of it wait hidden until the chart is scrolled
  // to them.
  AyarlariUygula();

  // 3. Rooms of the filter, one row a bed.
  QString OdaKosul = TDkGenelCmp::FFormSQLKodAktar(nullptr, this, QStringLiteral("CIZELGE"));
  // Builds one column for each of the ten possible beds. For bed 3: YTIP3 '1' with YCESIT3 0 gives
  // '1-0', YTIP3 '1' with another or null YCESIT3 gives '1-1', and the rest gives '0-0'. The first
  // character thus tells whether the bed exists, the last which kind it is.
  QStringList Yataklar;
  for (int N = 1; N <= 10; ++N)
    Yataklar << QStringLiteral("CASE WHEN YTIP%1 = '1' AND YCESIT%1 = 0 THEN '1-0' WHEN YTIP%1 = '1' THEN '1-1' "
                               "ELSE '0-0' END AS Y%1")
                    .arg(N);
  Oda_Q->Close();
  RcSorguMetni(Oda_Q, QStringLiteral("SELECT ODABLKODU, ODANO, ") + Yataklar.join(QStringLiteral(", ")) +
                          QStringLiteral(", TDURUM, ARIZALI FROM ODA_KAYIT WHERE 1=1\n") +
                          OdaKosul + QStringLiteral("\nORDER BY ODANO"));
  Oda_Q->Open();
  // The texts of the small numbers (states, flags): the field's own text of each value, made
  // once.
  QHash<qint64, QString> SayiMetni;
  // One cache serves several fields by number alone, so it suits only fields that show the same
  // number as the same text. Null is answered before the lookup and is not stored, otherwise an
  // unknown state could pass for 0.
  const auto Sayi = [&SayiMetni](TField *F) {
    if (F->IsNull())
      return QString();
    const qint64 V = F->AsLargeInt();
    auto It = SayiMetni.constFind(V);
    if (It == SayiMetni.cend())
      It = SayiMetni.insert(V, F->AsString());
    return *It;
  };
  // The rows by room and bed, with their labels and keys and their room's clean state and
  // fault flag (the stays find theirs here: a bar stands only in a row of these rooms).
  struct TSatir {
    QString Etiket, Anahtar;
    int TDurum, Arizali;
    QString TDurumMetni, ArizaliMetni;
  };
  QList<TSatir> Satirlar;
  // Maps room and bed number to a position in Satirlar. A position stays valid while the list
  // grows; a pointer to an element would not.
  QHash<QPair<qint64, int>, qsizetype> SatirYeri;
  {
    TField *const fKod = Oda_Q->FieldByName(QStringLiteral("ODABLKODU")),
                  *const fNo = Oda_Q->FieldByName(QStringLiteral("ODANO")),
                  *const fTDurum = Oda_Q->FieldByName(QStringLiteral("TDURUM")),
                  *const fArizali = Oda_Q->FieldByName(QStringLiteral("ARIZALI"));
    TField *fYatak[10];
    for (int N = 1; N <= 10; ++N)
      fYatak[N - 1] = Oda_Q->FieldByName(QStringLiteral("Y%1").arg(N));
    const QString Tek = QStringLiteral(" - Tek "), Cift = QStringLiteral(" - Çift ");
    for (; !Oda_Q->Eof(); Oda_Q->Next()) {
      const qint64 Oda = fKod->AsLargeInt();
      const QString Kod = fKod->AsString(), No = fNo->AsString();
      const int TDurum = fTDurum->AsInteger(), Arizali = fArizali->AsInteger();
      const QString TDurumMetni = Sayi(fTDurum), ArizaliMetni = Sayi(fArizali);
      for (int N = 1; N <= 10; ++N) {
        const QString Y = fYatak[N - 1]->AsString();
        // A bed that is not in use gets no row, so a room without beds does not appear in the
        // chart at all.
        if (!Y.startsWith(QLatin1Char('1')))
          continue;
        const QString Yatak = QString::number(N);
        // The label is for the user and the key for the program. Room 101 with key 15 and a '1-0'
        // second bed gives "101 - Yatak2 - Tek " and "15Y2"; a '1-1' bed would read "Çift".
        // RcOdaKodu and BosYereCiftTik take the key apart at the Y.
        TSatir S{No % QStringLiteral(" - Yatak") % Yatak % (Y == QStringLiteral("1-0") ? Tek : Cift),
                 Kod % QLatin1Char('Y') % Yatak,
                 TDurum,
                 Arizali,
                 TDurumMetni,
                 ArizaliMetni};
        AGAntt->Geometri.TezgahList << S.Etiket % QLatin1Char('=') % S.Anahtar;
        // The position is taken before the row is appended, so the size of the list is the index
        // the row is about to get. The append comes last because it moves S away.
        SatirYeri.insert(qMakePair(Oda, N), Satirlar.size());
        Satirlar << std::move(S);
      }
    }
  }
  Oda_Q->Close();
  AGAntt->TezgahListChange();

  // 4. Stays of the range in the checked states. The room's state comes from the rooms' pass
  // (its key is the room table's own): the room is joined only for the stay filter's own
  // conditions, which may name it.
  const QString Durum = EditDurumu->GetFilterCode(QString(), QStringLiteral("CIZELGEDURUM"));
  const QString RezKosul = TDkGenelCmp::FFormSQLKodAktar(nullptr, this, QStringLiteral("CIZELGERZV"));
  Rez_Q->Close();
  // The four conditions are: the range's start lies in the stay, its end lies in the stay, the
  // stay covers the whole range, the stay lies inside the range. For 10 to 20 May they find 8-12,
  // 18-25, 8-25 and 12-15 May in turn. Both ends count, so a stay leaving on the 10th is included.
  // The join yields a row for each guest line, so a stay with three guests in the chart's beds
  // gives three bars.
  RcSorguMetni(
      Rez_Q,
      QStringLiteral(
          "SELECT R.BLRZKODU, R.GELIS_TARIHI, R.GIDIS_TARIHI, R.REZERVE, R.ACENTAKODU, RM.BLODAKODU AS RM_ODA, RM.YATAKTIP AS RM_YATAK, RM.DURUM AS RM_DURUM, M.ADI, M.SOYADI, "
          "M.HITAP\n"
          "FROM REZERVASYON R\n"
          "LEFT JOIN REZERVASYON_MUSTERI RM ON RM.BLREZERVASYONKODU = R.BLRZKODU\n"
          "LEFT JOIN MUSTERI M ON M.BLKODU = RM.BLMUSTERIKODU\n") +
      (QStringView(RezKosul).trimmed().isEmpty() ? QString()
                                                 : QStringLiteral("LEFT JOIN ODA_KAYIT O ON O.ODABLKODU = RM.BLODAKODU\n")) +
      QStringLiteral(
          "WHERE ((CAST(R.GELIS_TARIHI AS DATE) <= :S1 AND :S2 <= CAST(R.GIDIS_TARIHI AS DATE)) "
          "OR (CAST(R.GELIS_TARIHI AS DATE) <= :E1 AND :E2 <= CAST(R.GIDIS_TARIHI AS DATE)) "
          "OR (CAST(R.GELIS_TARIHI AS DATE) <= :S3 AND :E3 <= CAST(R.GIDIS_TARIHI AS DATE)) "
          "OR (:S4 <= CAST(R.GELIS_TARIHI AS DATE) AND CAST(R.GIDIS_TARIHI AS DATE) <= :E4))\n") +
      Durum + QLatin1Char('\n') + RezKosul);
  // Eight parameters carry two dates: S1 to S4 are the start of the range and E1 to E4 its end.
  // Each use in the statement has its own name, so a changed condition needs its parameter covered
  // by this loop.
  for (int I = 1; I <= 4; ++I) {
    Rez_Q->ParamByName(QStringLiteral("S%1").arg(I))->SetAsDate(Bas);
    Rez_Q->ParamByName(QStringLiteral("E%1").arg(I))->SetAsDate(Bit);
  }
  Rez_Q->Open();
  const bool Ozel = cbOzelRenk->Checked();
  // The fields looked up once for all rows.
  const auto A = [this](const char *AName) { return Rez_Q->FieldByName(QString::fromLatin1(AName)); };
  TField *const fRezerve = A("REZERVE"), *const fOda = A("RM_ODA"),
               *const fYatak = A("RM_YATAK"), *const fAdi = A("ADI"), *const fSoyadi = A("SOYADI"),
               *const fHitap = A("HITAP"), *const fAcenta = A("ACENTAKODU"), *const fKod = A("BLRZKODU"),
               *const fGelis = A("GELIS_TARIHI"), *const fGidis = A("GIDIS_TARIHI"), *const fDurum = A("RM_DURUM");
  // The texts of the dates, each made once: the stays of a range share their days (V: the
  // field's value, read once for the bar and its text).
  QHash<double, QString> GelisMetni, GidisMetni;
  // Arrival and departure have separate caches, so the text of one field is not reused for the
  // other. A null date is handed back before the lookup, because its numeric value could coincide
  // with that of a real date.
  const auto Tarih = [](TField *F, double V, QHash<double, QString> &AMetinler) {
    if (F->IsNull())
      return F->AsString();
    auto It = AMetinler.constFind(V);
    if (It == AMetinler.cend())
      It = AMetinler.insert(V, F->AsString());
    return *It;
  };
  const auto Bos = [](const QString &A) { return QStringView(A).trimmed().isEmpty(); };
  const bool OdaNo = cbOdaNumarasi->Checked(), AdSoyad = cbAdiSoyadi->Checked(), Hitap = cbHitap->Checked();
  // Each stay row's colours come from its state (and the room's fault flag): read once.
  const TColor OzelKenar[3] = {ShapeCheckIn1->BrushColor(), ShapeCheckOut1->BrushColor(), ShapeRezerve1->BrushColor()},
               OzelOrta[3] = {ShapeCheckIn2->BrushColor(), ShapeCheckOut2->BrushColor(), ShapeRezerve2->BrushColor()};
  for (; !Rez_Q->Eof(); Rez_Q->Next()) {
    // 5. The row key first (a stay row outside the chart's rows is skipped), then the colours
    // and the caption.
    if (fOda->IsNull() || fYatak->IsNull())
      continue;
    // RM_YATAK is compared with the bed number N of the rooms pass. Stays in rooms removed by the
    // filter, or in a bed no longer in use, find no row and are left out.
    const auto Yer = SatirYeri.constFind(qMakePair(fOda->AsLargeInt(), int(fYatak->AsLargeInt())));
    if (Yer == SatirYeri.cend())
      continue;
    // Satirlar is complete by now; appending to it inside this loop could leave this reference
    // pointing at freed memory.
    const TSatir &Satir = Satirlar.at(*Yer);
    const QString &Anahtar = Satir.Anahtar, &Etiket = Satir.Etiket;
    const int Rezerve = fRezerve->AsInteger();
    const bool Arizali = Satir.Arizali == 1;
    TColor Kenar = 0x2828C6, Orta = clWhite;
    // A reservation in a faulty room keeps its own border colour even when custom colours are on,
    // so this test has to come first.
    if (Rezerve == 2 && Arizali) {
      Kenar = 0x7A6E54;
    } else if (Ozel && (Rezerve == 2 || Rezerve == 0 || Rezerve == 1)) {
      // REZERVE is used directly as the index: 0 checked in, 1 checked out, 2 reserved, the order
      // in which the two arrays were filled. The condition above keeps other values, such as 3,
      // away from the arrays; they stay with the default colours.
      Kenar = OzelKenar[Rezerve];
      Orta = OzelOrta[Rezerve];
    }
    const QString Adi = fAdi->AsString(), Soyadi = fSoyadi->AsString();
    const QString AdiSoyadi = Adi % QLatin1Char(' ') % Soyadi;
    QString Baslik;
    if (Arizali)
      Baslik = QStringLiteral("ARIZALI");
    else {
      // The caption grows to the right with room and name, then gets the title and last the "(M)"
      // mark in front. Name "A B", title "Bay", no agency and no room number give " A B", then
      // "Bay  A B", then "(M) Bay  A B". A faulty room replaces all of this with one word.
      if (OdaNo)
        Baslik = QStringLiteral(" \"") % Etiket % QLatin1Char('"');
      if (AdSoyad)
        Baslik += QLatin1Char(' ') % AdiSoyadi;
      if (Hitap) {
        const QString H = fHitap->AsString();
        if (!Bos(H))
          Baslik = H % QLatin1Char(' ') % Baslik;
      }
      if (fAcenta->AsString().isEmpty())
        Baslik = QStringLiteral("(M) ") % Baslik;
    }
    const QString RezKodu = fKod->AsString();
    const double Gelis = fGelis->AsDateTime(), Gidis = fGidis->AsDateTime();
    // The bar's widget and data lines are made when it comes into sight (CubukYapildi).
    FCubukVerileri.append(TCubukVerisi{Satir.TDurum,
                                       {RezKodu, Tarih(fGelis, Gelis, GelisMetni), Tarih(fGidis, Gidis, GidisMetni),
                                        Sayi(fDurum), AdiSoyadi, Etiket, Satir.TDurumMetni, Satir.ArizaliMetni,
                                        Anahtar}});
    // Each added bar must go with exactly one entry appended to FCubukVerileri, in the same order,
    // because CubukYapildi receives the bar's number and uses it as the index into that list. A
    // row to be skipped has to be skipped before both calls.
    AGAntt->CubukEkle(Anahtar, Baslik, RezKodu, Gelis, Gidis, Kenar, Orta);
  }
  Rez_Q->Close();
  // Shown once every bar is added, with the bars in sight (made now).
  GorunenCubuklar();
  AGAntt->show();
  AGAntt->UstPanel->show();
  AGAntt->SolPanel->show();
  ScrollBox1->UpdateScrollRange();
}

void TF_RezervasyonCizgelesiF::CubukYapildi(TGanttProgress *ABar, qsizetype ANo) {
  // A number outside the list leaves the bar without data and handlers instead of reading past the
  // end.
  if (ANo < 0 || ANo >= FCubukVerileri.size())
    return;
  // The names are matched by position with the values FiltreleExecute appends; the assertion below
  // checks the count, not the order. Two contents differ from what one might expect: ODANO holds
  // the whole row label and BLODAKODU the row key, such as "15Y2".
  static const QLatin1String Adlar[] = {QLatin1String("BLREZERVASYONKODU"), QLatin1String("GIRISTARIHI"),
                                        QLatin1String("CIKISTARIHI"),       QLatin1String("DURUMU"),
                                        QLatin1String("ODASAHIBIADISOYADI"), QLatin1String("ODANO"),
                                        QLatin1String("ODADURUMU"),         QLatin1String("ARIZALI"),
                                        QLatin1String("BLODAKODU")};
  static_assert(std::size(Adlar) == std::tuple_size_v<decltype(TCubukVerisi::Degerler)>);
  const TCubukVerisi &V = FCubukVerileri.at(ANo);
  TGanttProgress *B = ABar;
  // This field takes the room's clean state, whereas the data line named DURUMU carries the state
  // of the stay.
  B->DURUMU = V.TDurum;
  // (A bar made again from a cleared one may have it already.)
  if (!B->testAttribute(Qt::WA_SetCursor) || B->cursor().shape() != Qt::PointingHandCursor)
    B->setCursor(Qt::PointingHandCursor);
  // A line for each value that is not blank.
  B->SList.reserve(qsizetype(std::size(Adlar)));
  for (size_t I = 0; I < std::size(Adlar); ++I)
    if (!QStringView(V.Degerler[I]).trimmed().isEmpty())
      B->SList << Adlar[I] % QLatin1Char('=') % V.Degerler[I];
  // Assigning replaces the handlers of a reused widget, so a click is answered once and for the
  // bar it now shows.
  B->OnDblClick = [this, B](TObject *) { CubugaCiftTik(B); };
  B->OnMouseDown = [this, B](TObject *, TMouseButton AButton, TShiftState, int, int) {
    if (AButton == mbRight)
      CubukSagTik(B);
  };
}

// ---------------------------------------------------------------------------------------
// The mouse on the chart

void TF_RezervasyonCizgelesiF::CubugaCiftTik(TGanttProgress *ABar) {
  if (!D_Genel || !RcG())
    return;
  // The bar carries the stay's key as text. Text that is not a number turns into 0 and goes on to
  // the record test like any other key.
  const qint64 Kod = ABar->Aciklama().toLongLong();
  TDkAdQuery *Q = D_Genel->Genel_Q;
  Q->Close();
  Q->SQL()->SetText(QStringLiteral("SELECT * FROM REZERVASYON WHERE BLRZKODU=") + QString::number(Kod));
  Q->Open();
  // The stay may have been deleted on another workstation since the chart was loaded, so the card
  // opens only if exactly one record is found. The count is read before Genel_Q, which belongs to
  // the data module, is closed again.
  const bool Tek = Q->RecordCount() == 1;
  Q->Close();
  if (!Tek)
    return;
  Genel::FormAc(K_RezKF);
  KartiIzle();
  if (K_RezKF)
    K_RezKF->RezAc(double(Kod));
}

void TF_RezervasyonCizgelesiF::KartiIzle() {
  // A stay saved or deleted on the card opened from here is drawn at once (once the save's
  // own work has run).
  if (!K_RezKF || FIzlenenKart == K_RezKF)
    return;
  // Remembering the card keeps it from being connected twice; otherwise each further opening would
  // add one more reload to every save. A different card object is connected anew.
  FIzlenenKart = K_RezKF;
  connect(
      K_RezKF, &TK_RezKF::Kaydedildi, this,
      [this] {
        // The call is queued and runs later, when the connection may already have been closed.
        if (D_Genel && D_Genel->Ana_DB->Connected())
          FiltreleExecute();
      },
      Qt::QueuedConnection);
}

void TF_RezervasyonCizgelesiF::BosYereCiftTik() {
  // An empty key means that the press did not hit a bed's row, so there is no room to offer to a
  // new stay.
  if (!AGAntt || AGAntt->SelectedKodu.isEmpty())
    return;
  // The day of the pressed place, also on a widened column step.
  CizelgeRezIstegi.GelisTarihi = AGAntt->SelectedDateTime;
  // The request proposes one night. It is filled completely before FormAc, which takes no
  // arguments for it: row key "15Y2" becomes room 15 and bed 2.
  CizelgeRezIstegi.GidisTarihi = AGAntt->SelectedDateTime + 1;
  CizelgeRezIstegi.OdaKodu = double(RcOdaKodu(AGAntt->SelectedKodu));
  CizelgeRezIstegi.YatakNo = AGAntt->SelectedKodu.section(QLatin1Char('Y'), 1, 1).toInt();
  Genel::FormAc(K_RezKF);
  KartiIzle();
}

void TF_RezervasyonCizgelesiF::CubukSagTik(TGanttProgress *ABar) {
  // The panel is filled from the bar's own data lines, so it shows the state at the time of the
  // load and needs no query. A missing room state or fault line counts as not "1" and reads
  // "Temiz" or "Arıza Yok".
  const QStringList &L = ABar->SList;
  LabelOdaNo->SetCaption(QStringLiteral("Oda Numarası : ") + RcDeger(L, QStringLiteral("ODANO")));
  LabelOdaDurum->SetCaption(
      (RcDeger(L, QStringLiteral("ODADURUMU")) == QStringLiteral("1") ? QStringLiteral("Kirli")
                                                                      : QStringLiteral("Temiz")) +
      QStringLiteral(" - ") +
      (RcDeger(L, QStringLiteral("ARIZALI")) == QStringLiteral("1") ? QStringLiteral("Arıza Var")
                                                                    : QStringLiteral("Arıza Yok")));
  ListBilgi->ClearItems();
  const qint64 Rez = RcDeger(L, QStringLiteral("BLREZERVASYONKODU")).toLongLong();
  if (Rez > 0) {
    FRezBLKodu = Rez;
    // The data line holds the row key, so "15Y2" is cut to room 15, the key the room buttons write
    // to.
    FOdaBLKodu = RcOdaKodu(RcDeger(L, QStringLiteral("BLODAKODU")));
    QString Durum;
    switch (RcDeger(L, QStringLiteral("DURUMU")).toInt()) {
    case 0: Durum = QStringLiteral("Giriş Yapıldı"); break;
    case 1: Durum = QStringLiteral("Çıkış Yapıldı"); break;
    case 2: Durum = QStringLiteral("Rezervasyon Yapıldı"); break;
    case 3: Durum = QStringLiteral("İptal"); break;
    default: break;
    }
    // A missing state converts to 0, which the switch has just turned into "Giriş Yapıldı"; the
    // text is cleared again, and the loop below then drops the row.
    if (RcDeger(L, QStringLiteral("DURUMU")).isEmpty())
      Durum.clear();
    const QStringList Satirlar[] = {
        {QStringLiteral("Adı Soyadı"), RcDeger(L, QStringLiteral("ODASAHIBIADISOYADI"))},
        {QStringLiteral("Giriş Tarihi"), RcDeger(L, QStringLiteral("GIRISTARIHI"))},
        {QStringLiteral("Çıkış Tarihi"), RcDeger(L, QStringLiteral("CIKISTARIHI"))},
        {QStringLiteral("Rez. Durumu"), Durum}};
    for (const QStringList &S : Satirlar)
      if (!S[1].trimmed().isEmpty())
        ListBilgi->AddItem(S[0], {QStringLiteral(":"), S[1]});
  }
  DkPopup1->ShowPopup(PanelBilgi, QCursor::pos());
}

void TF_RezervasyonCizgelesiF::OdaGuncelle(const QString &AAlan, int ADeger) {
  // No room has been chosen yet when the key is zero. The column name goes into the statement as
  // text, so callers must pass a fixed column name, as the four buttons do. Room 15 marked dirty
  // gives "UPDATE ODA_KAYIT SET TDURUM = 1 WHERE ODABLKODU = 15", which applies to the room with
  // all its beds.
  if (FOdaBLKodu <= 0 || !RcG() || !D_Genel)
    return;
  // The key is a number of the chart's own rows.
  RcG()->SQLCalistir1(D_Genel->Ana_DB,
                      QStringLiteral("UPDATE ODA_KAYIT SET %1 = %2 WHERE ODABLKODU = %3")
                          .arg(AAlan)
                          .arg(ADeger)
                          .arg(FOdaBLKodu),
                      Variant(), true, true);
}

// ---------------------------------------------------------------------------------------
// Full screen and help

void TF_RezervasyonCizgelesiF::TamEkranExecute() {
  // The chart area alone in a borderless maximized window, Esc closes it, then back.
  QDialog Pencere(this, Qt::FramelessWindowHint);
  Pencere.setObjectName(QStringLiteral("CizelgeTamEkran"));
  Pencere.resize(size());
  // The chart is not drawn a second time: its panel is moved into the dialog, so scroll position,
  // bars and handlers stay as they are. The old parent is noted here for the way back.
  QWidget *EskiUst = PanelCizelge->parentWidget();
  PanelCizelge->SetParent(&Pencere);
  PanelCizelge->SetAlign(alClient);
  // Qt hides a widget when its parent changes, so the panel has to be shown again after each move.
  PanelCizelge->show();
  Pencere.setWindowState(Qt::WindowMaximized);
  Pencere.exec();
  // The panel must leave the dialog before the method ends. The dialog is a local object and
  // deletes its children, which would take the chart, both strips and the scroll box with it.
  PanelCizelge->SetParent(EskiUst);
  PanelCizelge->SetAlign(alClient);
  PanelCizelge->show();
}

void TF_RezervasyonCizgelesiF::YardimExecute() {
  if (!gDkProjeGenel || !gDkProjeGenel->K_MesajF)
    return;
  TK_PGFMesajF *M = gDkProjeGenel->K_MesajF;
  M->MesajAyarla(QStringLiteral("* Çizelgeyi yatayda hareket ettirmek için (Shift + MouseWheel)\r\n\r\n"
                                "* Çizelgeyi tam ekran açmak için (Ctrl + F12) Not : Çıkmak için ESC yi "
                                "kullanınız.\r\n\r\n"));
  // The shared form keeps its own header colours for the next message.
  const QColor Bas = M->DKFormHeader1->StartColor(), Bit = M->DKFormHeader1->EndColor();
  M->DKFormHeader1->SetTitle(QStringLiteral("Çizelge Yardım"));
  M->DKFormHeader1->SetStartColor(ColorToQColor(0xD7D9E8));
  M->DKFormHeader1->SetEndColor(ColorToQColor(0x3E456C));
  // The call returns when the user closes the message, so the saved colours are put back only
  // after the form has been seen in the help colours.
  M->ShowModal();
  M->DKFormHeader1->SetStartColor(Bas);
  M->DKFormHeader1->SetEndColor(Bit);
}
