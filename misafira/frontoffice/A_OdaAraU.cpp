/*
 * Shows the rooms and beds of a hotel for a date range as a grid, a guest list and a day graphic,
 * and runs commands on the current room. AraligiOku checks the range and hands it to the engine
 * FOdaDurum, which fills RxMemData; summary, room tree, colours and graphic are then read from
 * those two. FYukleniyor mutes the scroll handlers while a load walks the rows. The page in front
 * decides which list supplies the current room. A chosen bed goes through HucreSecildi and
 * YatakSecildi to its stay, the popup or a new stay.
 */
#include "misafira/frontoffice/A_OdaAraU.h"

#include "dklib/controls/DkEditU.h"
#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/controls/DkPopupU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/navigation/DkProjeKisayolFormU.h"
#include "misafira/frontoffice/K_OdaU.h"
#include "misafira/frontoffice/K_RezKU.h"
#include "misafira/frontoffice/K_RezervasyonU.h"
#include "misafira/frontoffice/KartKontrolleriU.h"
#include "misafira/frontoffice/OdaDurumClassU.h"
#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/D_GenelU.h"
#include "misafira/shell/GenelU.h"
#include "platform/db/DataSource.h"
#include "platform/db/Fields.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/JvFormStorage.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"
#include "platform/vcl/Application.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QColorDialog>
#include <QCursor>
#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

using namespace KartKontrolleri;
using namespace OdaDurumClass;
using OdaAra::RgbRenk;

TA_OdaAraF *A_OdaAraF = nullptr;

namespace {

TDkZenvaraGenelCmp *OaG() { return gDkZenvaraGenel; }
// Without the general component the text comes back as it is, so a caller can use the result
// without a test.
QString OaCevir(const QString &AText) { return OaG() ? OaG()->_(AText) : AText; }

// Opens the settings data set on first need, but just while the database is connected. The result
// is null when there is no data module, no settings data set or the set stays closed, so callers
// have to test it.
TField *OaAyarAlani(const char *AName) {
  TDataSet *Ayar = D_Genel ? D_Genel->Ayar_Ds : nullptr;
  if (!Ayar)
    return nullptr;
  if (!Ayar->Active() && D_Genel->Ana_DB->Connected())
    Ayar->Open();
  return Ayar->Active() ? Ayar->FindField(QString::fromLatin1(AName)) : nullptr;
}

// The time of day of a settings field when it is above 0, else ADefault.
double OaAyarSaati(const char *AName, double ADefault) {
  TField *F = OaAyarAlani(AName);
  if (!F || F->IsNull())
    return ADefault;
  const double T = TimeOf(F->AsDateTime());
  // Rebuilding the time from hour and minute cuts the seconds: 14:30:45 gives 14:30:00. Midnight
  // is 0 and therefore counts as no setting, which brings ADefault.
  return T > 0 ? EncodeTime(HourOf(T), MinuteOf(T), 0, 0) : ADefault;
}

// A time edit's time of day; 0 while its text is not a whole, valid time.
double OaSaat(const TDkTimeEdit *AEdit) {
  // The text is tested before Time() is asked, so a half-typed time does not reach the conversion.
  // 0 stands for "no time" to AraligiOku, so a typed 00:00 is treated there like an empty edit.
  if (AEdit->Text().contains(QLatin1Char(' ')) || AEdit->IsEmpty())
    return 0;
  try {
    return AEdit->Time();
  } catch (const EConvertError &) {
    return 0;
  }
}

// The wait notice of the general component on a form, ended in every case.
class TOaBekleme {
public:
  // Starts the notice for as long as the object lives. The list methods create it as a local after
  // their checks, so a refused range shows its message without the notice.
  TOaBekleme(QWidget *AForm, const QString &AMesaj) : FForm(AForm) {
    if (OaG())
      OaG()->FFormFiltreBasla(FForm, nullptr, AMesaj);
  }
  // Runs on a normal return as well as when a failed load throws through the caller, so the form
  // is not left with a standing notice.
  ~TOaBekleme() {
    if (OaG())
      OaG()->FFormFiltreBitir(FForm, nullptr);
  }
  // A copy would end the same notice a second time from its own destructor, so copying is ruled
  // out.
  TOaBekleme(const TOaBekleme &) = delete;
  TOaBekleme &operator=(const TOaBekleme &) = delete;

private:
  QWidget *FForm;
};

const QString COaKayitYok = QStringLiteral("Zaman aralığında listelenmiş kayıt yok");

} // namespace

// ---------------------------------------------------------------------------------------
// The calendar graphic: rooms of ten beds against the days of the range. Only what is in
// sight is painted, so that a large hotel over a long range still sees its graphic; the
// room column stays at the left and the day header at the top while the rest scrolls.

class TOdaAraGrafik : public QAbstractScrollArea {
public:
  static constexpr int CSolGenislik = 250; // the room-name column
  static constexpr int CBaslik = 50;       // the day header
  // Both sizes come from the engine. Beds are placed by CYatak and rooms by OdaYuksekligi, so
  // OdaYuksekligi has to be ten times CYatak for the names to stand beside their beds.
  static constexpr int CGun = TOdalarDurum::GunGenisligi;
  static constexpr int CYatak = TOdalarDurum::YatakYuksekligi;

  explicit TOdaAraGrafik(QWidget *AParent) : QAbstractScrollArea(AParent) {
    setObjectName(QStringLiteral("Grafik"));
    // paintEvent fills the exposed rectangle itself, so a background fill by Qt before it would be
    // wasted work.
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(CYatak);
    horizontalScrollBar()->setSingleStep(CGun);
  }

  // The rooms of the engine's last load from ABas to ABit (both days included).
  void Yukle(TOdalarDurum *AOdaDurum, double ABas, double ABit, TColor ABos, TColor ADolu, TColor AYok) {
    // The pointer is borrowed: the form owns the engine, and paintEvent reads the room list from
    // it at every paint. The occupancy is kept here and stays as it was at this load until Yukle
    // runs again.
    FOdaDurum = AOdaDurum;
    FBas = DateTimeToQDate(ABas);
    FDoluluk = AOdaDurum->YatakDoluluklari(ABas, ABit);
    FBos = ColorToQColor(ABos);
    FDolu = ColorToQColor(ADolu);
    FYok = ColorToQColor(AYok);
    // As wide as 50 pixels a whole day of the range, the room column and 100 more.
    FGenislik = CGun * std::max(0, int(std::floor(ABit) - std::floor(ABas))) + CSolGenislik + 100;
    // With CGun at 50, the 1st to the 9th of a month gives 50 * 8 + 250 + 100 = 750 pixels. The
    // nine day columns end at 250 + 450 = 700, so the 100 extra hold the last day and a margin.
    // The height needs no such addition, as OdaSayisi counts the rooms whole.
    FYukseklik = CBaslik + TOdalarDurum::OdaYuksekligi * FDoluluk.OdaSayisi;
    // The ranges have to follow the new sizes first; then both bars go back to the first day and
    // the first room.
    Kaydir();
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    // A bar that already stands at 0 reports no change on setValue(0), so the repaint is asked for
    // directly.
    viewport()->update();
  }
  bool Yuklu() const { return FOdaDurum != nullptr; }
  int IcerikGenisligi() const { return FGenislik; }
  int IcerikYuksekligi() const { return FYukseklik; }

protected:
  void resizeEvent(QResizeEvent *AEvent) override {
    QAbstractScrollArea::resizeEvent(AEvent);
    // The ranges depend on the size of the viewport, so they are worked out again whenever it
    // changes.
    Kaydir();
  }
  // Repaints the whole viewport instead of shifting its pixels: the room column and the day header
  // stay in place, and a shift would drag them along.
  void scrollContentsBy(int, int) override { viewport()->update(); }
  void wheelEvent(QWheelEvent *AEvent) override {
    // Two lines a notch; other deltas are ignored.
    const int D = AEvent->angleDelta().y();
    QAbstractSlider::SliderAction A = QAbstractSlider::SliderNoAction;
    // Qt reports one notch of a usual wheel as 120. An event of 240 takes the same branch, so it
    // also moves two bed rows and not four.
    if (D == 120 || D == 240)
      A = QAbstractSlider::SliderSingleStepSub;
    else if (D == -120 || D == -240)
      A = QAbstractSlider::SliderSingleStepAdd;
    if (A != QAbstractSlider::SliderNoAction) {
      verticalScrollBar()->triggerAction(A);
      verticalScrollBar()->triggerAction(A);
    }
    // Accepted even when the delta was ignored, so that the event does not travel on to a parent
    // widget.
    AEvent->accept();
  }
  // Paints in layers, and their order matters: bed cells, room names, day header, then the corner.
  // A cell or name that is partly scrolled out reaches under the fixed strips and is covered by
  // the layer painted after it.
  void paintEvent(QPaintEvent *AEvent) override {
    QPainter P(viewport());
    const QRect Alan = AEvent->rect();
    P.fillRect(Alan, Qt::white);
    if (!FOdaDurum)
      return;
    const int X0 = horizontalScrollBar()->value(), Y0 = verticalScrollBar()->value();
    const QList<POdalar> &Odalar = FOdaDurum->Odalar();
    // The occupancy dates from Yukle while the room list is the engine's present one. The smaller
    // count keeps the room index valid in both when the engine has been reloaded in between.
    const int Gunler = FDoluluk.GunSayisi, OdaSayisi = std::min<int>(FDoluluk.OdaSayisi, int(Odalar.size()));
    // 1. Bed cells in sight (content coordinates: x from the room column, y from the header).
    const int IcX0 = X0 + Alan.left() - CSolGenislik, IcX1 = X0 + Alan.right() - CSolGenislik;
    const int IcY0 = Y0 + Alan.top() - CBaslik, IcY1 = Y0 + Alan.bottom() - CBaslik;
    // Turns the exposed strip into day columns. Scrolled by 130 with pixels 0 to 799 exposed, the
    // content runs from -120 to 679, which gives G0 = 0 and, for nine days, G1 = min(8, 13) = 8.
    // The max calls keep pixels under the room column from giving negative days; with no days G1
    // is -1 and the loop does not run.
    const int G0 = std::max(0, IcX0 / CGun), G1 = std::min(Gunler - 1, std::max(0, IcX1) / CGun);
    // S counts beds through all rooms, ten to a room, so it runs to OdaSayisi * 10 - 1. Without
    // rooms that is -1 and Odalar is not touched.
    const int S0 = std::max(0, IcY0 / CYatak), S1 = std::min(OdaSayisi * 10 - 1, std::max(0, IcY1) / CYatak);
    for (int S = S0; S <= S1; ++S) {
      // Bed row 37 belongs to room index 3 and is its bed 8: rooms count from 0, beds from 1, as
      // YatakTanimli and Dolu expect them.
      const int Oda = S / 10, Yatak = S % 10 + 1;
      const bool Tanimli = Odalar[Oda]->Yatak.YatakTanimli[Yatak];
      for (int G = G0; G <= G1; ++G) {
        const QRect R(CSolGenislik + G * CGun - X0, CBaslik + S * CYatak - Y0, CGun, CYatak);
        // A bed the room does not define takes FYok before the occupancy is asked.
        const QColor &C = !Tanimli ? FYok : FDoluluk.Dolu(Oda, Yatak, G) ? FDolu : FBos;
        // The black cell with a fill one pixel smaller on each side leaves a frame, so no separate
        // grid lines are drawn.
        P.fillRect(R, Qt::black);
        P.fillRect(R.adjusted(1, 1, -1, -1), C);
      }
    }
    // 2. Room names at the left edge.
    QFont OdaYazi(QStringLiteral("Tahoma"), 9);
    OdaYazi.setBold(true);
    const QFont YatakYazi(QStringLiteral("Tahoma"), 8);
    const int O0 = std::max(0, (Y0 + Alan.top() - CBaslik) / TOdalarDurum::OdaYuksekligi);
    const int O1 = std::min(OdaSayisi - 1, std::max(0, Y0 + Alan.bottom() - CBaslik) / TOdalarDurum::OdaYuksekligi);
    for (int I = O0; I <= O1 && OdaSayisi > 0; ++I) {
      const int Ust = CBaslik + I * TOdalarDurum::OdaYuksekligi - Y0;
      // Even and odd rooms swap the same two colours between ground and text, so that neighbouring
      // blocks of ten beds can be told apart.
      const QColor Zemin = ColorToQColor(I % 2 == 0 ? 0x6C453E : 0xE8D9D7);
      const QColor Yazi = ColorToQColor(I % 2 == 0 ? 0xE8D9D7 : 0x6C453E);
      P.fillRect(QRect(0, Ust, CSolGenislik, TOdalarDurum::OdaYuksekligi), Zemin);
      P.setPen(Yazi);
      P.setFont(OdaYazi);
      P.drawText(QRect(8, Ust, CSolGenislik - 60, TOdalarDurum::OdaYuksekligi), Qt::AlignLeft | Qt::AlignVCenter,
                 Odalar[I]->OdaNo);
      P.setFont(YatakYazi);
      // A bed that is not defined leaves its line empty instead of closing the gap, so that each
      // label stays level with its own row of cells.
      for (int N = 1; N <= 10; ++N)
        if (Odalar[I]->Yatak.YatakTanimli[N])
          P.drawText(QRect(0, Ust + (N - 1) * CYatak, CSolGenislik - 6, CYatak), Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("%1.Yatak").arg(N));
    }
    // 3. The day header at the top.
    P.fillRect(QRect(0, 0, viewport()->width(), CBaslik), ColorToQColor(0x575757));
    QFont Gun(QStringLiteral("Tahoma"), 9);
    Gun.setBold(true);
    P.setFont(Gun);
    const QDate Bugun = QDate::currentDate();
    // The first day in sight, found like G0; the loop below stops at the first column beyond the
    // exposed rectangle, so a long range costs no more than what is shown.
    const int H0 = std::max(0, (X0 + Alan.left() - CSolGenislik) / CGun);
    for (int G = H0; G < Gunler; ++G) {
      const int X = CSolGenislik + G * CGun - X0;
      if (X > Alan.right())
        break;
      const QDate D = FBas.addDays(G);
      const QRect R(X, 0, CGun, CBaslik);
      // A TColor holds red in its lowest byte, so 0x0000FF is red: the current day stands out in
      // the header, with a border two pixels wide left around it.
      if (D == Bugun)
        P.fillRect(R.adjusted(2, 2, -2, -2), ColorToQColor(0x0000FF));
      P.setPen(Qt::white);
      // The program's own day names, not the system's.
      const TDateTime Gun = QDateToDateTime(D);
      P.drawText(R, Qt::AlignCenter,
                 FormatDateTime(QStringLiteral("dd.mm"), Gun) + QLatin1Char('\n') +
                     FormatDateTime(QStringLiteral("ddd"), Gun));
    }
    // Comes last, because day headers that scroll left run into the corner above the room names.
    P.fillRect(QRect(0, 0, CSolGenislik, CBaslik), ColorToQColor(0x3E3E3E));
  }

private:
  // The range is what does not fit: content of 750 pixels in a viewport of 600 scrolls from 0 to
  // 150. Content that fits gives 0, so there is nothing to scroll. The page step is one full view.
  void Kaydir() {
    horizontalScrollBar()->setRange(0, std::max(0, FGenislik - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setRange(0, std::max(0, FYukseklik - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
  }

  // Null until the first Yukle; up to then paintEvent leaves a white area.
  TOdalarDurum *FOdaDurum = nullptr;
  TOdalarDurum::TDoluluk FDoluluk;
  QDate FBas;
  QColor FBos, FDolu, FYok;
  int FGenislik = 0, FYukseklik = 0;
};

// ---------------------------------------------------------------------------------------
// Building

TA_OdaAraF::TA_OdaAraF(TComponent *AOwner) : TDkFormBaseF(AOwner) {
  SetName(QStringLiteral("A_OdaAraF"));
  SetCaption(QStringLiteral("Otel Raporu"));
  QFont F(QStringLiteral("Tahoma"));
  F.setPixelSize(11);
  setFont(F);
  SetClientWidth(1180);
  SetClientHeight(660);
  Olustur();
  BeginLoading();
  EndLoading();
  // The handlers are attached after Olustur has built the controls, as FormCreate and FormShow use
  // the page controls and the edits without testing them.
  OnCreate = [this](TObject *Sender) { FormCreate(Sender); };
  OnShow = [this](TObject *Sender) { FormShow(Sender); };
  OnClose = [this](TObject *Sender, TCloseAction &Action) { FormClose(Sender, Action); };
}

TA_OdaAraF::~TA_OdaAraF() {
  if (DkPopup1 && DkPopup1->PopupShowing())
    DkPopup1->ClosePopup();
  // The engine is created without an owner, unlike the controls that get the form, so it has to be
  // deleted here. The calculation of DURUM tests this pointer, hence the null.
  delete FOdaDurum;
  FOdaDurum = nullptr;
  if (A_OdaAraF == this)
    A_OdaAraF = nullptr;
}

// Builds data, engine and actions before the visible parts, because AraclarPaneli already hands
// Filtrele, Kisayollar and Kapat to its buttons. The actions may name page controls that do not
// exist yet: they capture the form and read those members when they run.
void TA_OdaAraF::Olustur() {
  // The rooms with their ten beds, as the engine writes bed columns; DURUM from the room.
  RxMemData = new TDkMemoryData(this);
  RxMemData->SetName(QStringLiteral("RxMemData"));
  auto &D = RxMemData->FieldDefs();
  // ODANO holds the key of the room, the value GetOdaBilgi and the updates work with. The number
  // the user sees is the text in ODANOSTR.
  D.Add(QStringLiteral("ODANO"), ftFloat);
  D.Add(QStringLiteral("ODANOSTR"), ftString, 10);
  for (int N = 1; N <= 10; ++N)
    D.Add(QStringLiteral("Y%1").arg(N), ftString, 15);
  D.Add(QStringLiteral("Blokeli"), ftBoolean);
  D.Add(QStringLiteral("OdaBlokeAktif"), ftSmallint);
  // release() takes the field out of its smart pointer, which would otherwise destroy it at the
  // end of the statement; SetDataSet attaches it to the table.
  for (int I = 0; I < D.Count(); ++I)
    D.Items(I).CreateFieldObject().release()->SetDataSet(RxMemData);
  auto *Durum = new TStringField(ftString, nullptr);
  Durum->SetFieldName(QStringLiteral("DURUM"));
  Durum->FieldKind = fkCalculated;
  Durum->Size = 100;
  Durum->SetDataSet(RxMemData);
  RxMemData->OnCalcFields = [this](TDataSet *Ds) {
    // The key is stored as a float, so it is rounded and not cut: 41.9999999 has to find room 42,
    // not 41.
    TOdalar *Oda = FOdaDurum ? FOdaDurum->GetOdaBilgi(static_cast<std::int64_t>(
                                   std::llround(Ds->FieldByName(QStringLiteral("ODANO"))->AsFloat())))
                             : nullptr;
    if (!Oda)
      return;
    // A fault outranks the cleaning state: a room that is clean and faulty reads "Arızalı".
    Ds->FieldByName(QStringLiteral("DURUM"))
        ->SetAsString(Oda->Arizali ? QStringLiteral("Arızalı")
                                   : Oda->Temiz ? QStringLiteral("Temiz") : QStringLiteral("Kirli"));
  };
  // Loading and counting step through the rows, and each step would rebuild the room tree. The
  // flag holds that back, and the list methods call SatirDegisti once at their end.
  RxMemData->AfterScroll = [this](TDataSet *) {
    if (!FYukleniyor)
      SatirDegisti();
  };
  DataSource1 = new TDataSource(this);
  DataSource1->SetName(QStringLiteral("DataSource1"));
  DataSource1->SetDataSet(RxMemData);

  Ozet_T = new TDkMemoryData(this);
  Ozet_T->SetName(QStringLiteral("Ozet_T"));
  auto &OD = Ozet_T->FieldDefs();
  OD.Add(QStringLiteral("SN"), ftString, 10);
  OD.Add(QStringLiteral("ACIKLAMA"), ftString, 255);
  // The amount is text because the heading rows of the summary put "#" and "===" where other rows
  // have a number.
  OD.Add(QStringLiteral("MIKTAR"), ftString, 50);
  for (int I = 0; I < OD.Count(); ++I)
    OD.Items(I).CreateFieldObject().release()->SetDataSet(Ozet_T);

  FOdaDurum = new TOdalarDurum();
  // The engine writes its rooms into this table, so it has to be attached before the first
  // GetOdaDurumBilgi.
  FOdaDurum->SetMemoryDataTable(RxMemData);
  DataSourceMisafir = new TDataSource(this);
  DataSourceMisafir->SetName(QStringLiteral("DataSourceMisafir"));
  DataSourceMisafir->SetDataSet(FOdaDurum->QMisafirListesi);
  if (FOdaDurum->QMisafirListesi)
    FOdaDurum->QMisafirListesi->AfterScroll = [this](TDataSet *) {
      if (!FYukleniyor)
        SatirDegisti();
    };

  FormStorage1 = new TJvFormStorage(this);
  FormStorage1->SetName(QStringLiteral("FormStorage1"));

  ActionList1 = new TActionList(this);
  ActionList1->SetName(QStringLiteral("ActionList1"));
  // The pages are set before the listing: OdalariListele ends in SatirDegisti, which would take
  // the room from the guest list if that page were still in front.
  Odalar = Aksiyon(ActionList1, "Odalar", QStringLiteral("Odalar"), QStringLiteral("Ctrl+1"), [this] {
    PageControlSag->SetActivePage(TabOdalar);
    PageControlSol->SetActivePage(TabOdaBilgisi);
    OdalariListele();
  });
  Misafirler = Aksiyon(ActionList1, "Misafirler", QStringLiteral("Misafirler"), QStringLiteral("Ctrl+2"),
                       [this] { MisafirleriListele(); });
  GrafikA = Aksiyon(ActionList1, "GrafikA", QStringLiteral("Grafik"), QStringLiteral("Ctrl+3"),
                    [this] { GrafikGoster(); });
  Filtrele = Aksiyon(ActionList1, "Filtrele", QStringLiteral("Yenile"), QStringLiteral("F2"),
                     [this] { FiltreleExecute(); });
  // The finder's shortcuts in the shortcut service's editor.
  Kisayollar = Aksiyon(ActionList1, "Kisayollar", QStringLiteral("Kısayollar"), QString(), [this] {
    if (DkPKF)
      DkPKF->ExecuteKisayolFom(ActionList1);
  });
  Kapat = Aksiyon(ActionList1, "Kapat", QStringLiteral("Kapat"), QStringLiteral("Esc"), [this] { Close(); });

  DkFormHeader1 = Baslik(this, QStringLiteral("Otel Raporu"));
  AraclarPaneli();
  SolSayfalar();

  PageControlSag = new TPageControl(this);
  PageControlSag->SetName(QStringLiteral("PageControlSag"));
  PageControlSag->SetParent(this);
  PageControlSag->SetAlign(alClient);
  auto Sayfa = [this](const char *AName, const QString &ACaption) {
    auto *S = new TTabSheet(this);
    S->SetName(QString::fromLatin1(AName));
    S->SetCaption(ACaption);
    S->SetPageControl(PageControlSag);
    // The tabs are hidden, so a page comes to the front through the actions and the list methods,
    // which load its data as well.
    S->SetTabVisible(false);
    return S;
  };
  TabOdalar = Sayfa("TabOdalar", QStringLiteral("Odalar"));
  TabMisafirler = Sayfa("TabMisafirler", QStringLiteral("Misafirler"));
  TabGrafik = Sayfa("TabGrafik", QStringLiteral("Grafik"));
  OdaSayfasi();
  MisafirSayfasi();
  Grafik = new TOdaAraGrafik(TabGrafik);
  // Grafik is a plain Qt widget and not one of the aligned controls, so a layout without margins
  // makes it fill the page.
  auto *GrafikYerlesim = new QVBoxLayout(TabGrafik);
  GrafikYerlesim->setContentsMargins(0, 0, 0, 0);
  GrafikYerlesim->addWidget(Grafik);
  PopupPaneli();

  // The legend colours and the three options of the user.
  for (const char *Ad :
       {"tekdoluzeminrenk", "tekdoluyazirenk", "tekboszeminrenk", "tekbosyazirenk", "ciftdoluzeminrenk",
        "ciftdoluyazirenk", "ciftboszeminrenk", "ciftbosyazirenk", "cift1doluzemin", "cift1doluyazi",
        "rezervezeminrenk", "rezerveyazirenk", "blokezeminrenk", "blokeyazirenk", "yatakyokrenk", "ArizaliZemin",
        "ArizaliYazi", "KirliZemin", "KirliYazi", "TemizZemin", "TemizYazi", "GrafikBos", "GrafikDolu",
        "GrafikYatakYok"})
    FormStorage1->StoredProps().Add(QString::fromLatin1(Ad) + QStringLiteral(".BrushColor"));
  // The stored names are built from control names, so they have to match the names SolSayfalar
  // gives. A control renamed there needs the same change here.
  for (const char *Ad : {"cbKirliGizle", "cbArizaliGizle", "cbYataklariGizle"})
    FormStorage1->StoredProps().Add(QString::fromLatin1(Ad) + QStringLiteral(".Checked"));
}

// Lays the tools out in one row at fixed pixel positions. The last button ends at 1094 + 80 =
// 1174, just inside the client width of 1180 set in the constructor, so a wider tool has to take
// its room from the others.
void TA_OdaAraF::AraclarPaneli() {
  TPanel *P = Panel(this, this, "PanelAraclar", alTop, 40);
  Etiket(this, P, QStringLiteral("Giriş Zamanı"), 8, 9, 74);
  sDateEdit1 = new TDateEdit(this);
  sDateEdit1->SetName(QStringLiteral("sDateEdit1"));
  sDateEdit1->SetParent(P);
  sDateEdit1->SetBounds(84, 9, 104, 22);
  dp1 = new TDkTimeEdit(this);
  dp1->SetName(QStringLiteral("dp1"));
  dp1->SetParent(P);
  dp1->SetBounds(192, 9, 50, 22);
  Etiket(this, P, QStringLiteral("Çıkış Zamanı"), 254, 9, 74);
  sDateEdit2 = new TDateEdit(this);
  sDateEdit2->SetName(QStringLiteral("sDateEdit2"));
  sDateEdit2->SetParent(P);
  sDateEdit2->SetBounds(330, 9, 104, 22);
  dp2 = new TDkTimeEdit(this);
  dp2->SetName(QStringLiteral("dp2"));
  dp2->SetParent(P);
  dp2->SetBounds(438, 9, 50, 22);

  btnYenile = Buton(this, P, "btnYenile", QStringLiteral("Yenile"), 500, 7, 80, 26);
  // The button shares the action with F2, so both refresh the page that is in front.
  btnYenile->SetAction(Filtrele);
  PopupYenile = new TPopupMenu(this);
  PopupYenile->SetName(QStringLiteral("PopupYenile"));
  const auto MenuOgesi = [this](TPopupMenu *AMenu, const char *AName, const QString &ACaption, int ATag,
                                std::function<void()> AClick) {
    auto *M = new TMenuItem(this);
    M->SetName(QString::fromLatin1(AName));
    M->SetCaption(ACaption);
    M->SetTag(ATag);
    // AClick is captured by value, because the handler runs long after this call and its parameter
    // are gone.
    M->OnClick = [AClick](TObject *) { AClick(); };
    AMenu->Items()->Add(M);
    return M;
  };
  // The entries run the actions instead of the list methods, so menu and shortcut take the same
  // path, including the change of page.
  MenuOgesi(PopupYenile, "MenuYenileOdalar", QStringLiteral("Odalar"), 0, [this] { Odalar->Execute(); });
  MenuOgesi(PopupYenile, "MenuYenileMisafirler", QStringLiteral("Misafirler"), 0, [this] { Misafirler->Execute(); });
  MenuOgesi(PopupYenile, "MenuYenileGrafik", QStringLiteral("Grafik"), 0, [this] { GrafikA->Execute(); });
  auto *YenileOk = Buton(this, P, "btnYenileMenu", QStringLiteral("▾"), 580, 7, 18, 26);
  YenileOk->OnClick = [this, YenileOk](TObject *) {
    // The menu opens at the lower left corner of the arrow button. Popup is given screen
    // coordinates, hence mapToGlobal.
    const QPoint Yer = YenileOk->mapToGlobal(QPoint(0, YenileOk->height()));
    PopupYenile->Popup(Yer.x(), Yer.y());
  };

  // The room commands. Each item runs its own command (the tags of the menu are not the
  // kinds of the command routine).
  btnDurum = Buton(this, P, "btnDurum", QStringLiteral("Durum"), 608, 7, 130, 26);
  PopupDurum = new TPopupMenu(this);
  PopupDurum->SetName(QStringLiteral("PopupDurum"));
  // The handler reads the caption through the member when it is clicked; at that time the
  // assignment on this line is done. OdaIslemi builds its question from that caption.
  MenuOdaKarti = MenuOgesi(PopupDurum, "MenuOdaKarti", QStringLiteral("Oda Kartını Aç"), 4,
                           [this] { OdaIslemi(0, true, MenuOdaKarti->Caption()); });
  MenuKirli = MenuOgesi(PopupDurum, "MenuKirli", QStringLiteral("Kirli"), 0,
                        [this] { OdaIslemi(1, true, MenuKirli->Caption()); });
  MenuTemiz = MenuOgesi(PopupDurum, "MenuTemiz", QStringLiteral("Temiz"), 1,
                        [this] { OdaIslemi(2, true, MenuTemiz->Caption()); });
  MenuArizali = MenuOgesi(PopupDurum, "MenuArizali", QStringLiteral("Arızalı"), 2,
                          [this] { OdaIslemi(3, true, MenuArizali->Caption()); });
  MenuFaal = MenuOgesi(PopupDurum, "MenuFaal", QStringLiteral("Faal"), 3,
                       [this] { OdaIslemi(4, true, MenuFaal->Caption()); });
  btnDurum->OnClick = [this](TObject *) {
    const QPoint Yer = btnDurum->mapToGlobal(QPoint(0, btnDurum->height()));
    PopupDurum->Popup(Yer.x(), Yer.y());
  };

  Etiket(this, P, QStringLiteral("Nolu Odaya Git"), 750, 9, 86);
  EditOdaNo = new TEdit(this);
  EditOdaNo->SetName(QStringLiteral("EditOdaNo"));
  EditOdaNo->SetParent(P);
  EditOdaNo->SetBounds(838, 9, 80, 22);
  EditOdaNo->installEventFilter(this);

  // The print buttons open the main form's report menu: the rooms and beds here, the
  // hotel summary under its list.
  btnYazdir = Buton(this, P, "btnYazdir", QStringLiteral("Yazdır"), 926, 7, 80, 26);
  btnYazdir->OnClick = [this](TObject *) {
    if (AnaF)
      AnaF->RaporMenusuAc(btnYazdir, QStringLiteral("ToolButton3"));
  };
  auto *Kisa = Buton(this, P, "btnKisayollar", QString(), 1010, 7, 80, 26);
  // The button was created without a caption of its own; text and click are left to the action,
  // and likewise for btnKapat.
  Kisa->SetAction(Kisayollar);
  btnKapat = Buton(this, P, "btnKapat", QString(), 1094, 7, 80, 26);
  btnKapat->SetAction(Kapat);
}

// Builds the left pages: room tree, summary, legend colours and options. The colour shapes and
// check boxes made here are also the settings themselves: the cell painters and OdalariListele
// read them directly, with no copy in between.
void TA_OdaAraF::SolSayfalar() {
  TPanel *Sol = Panel(this, this, "PanelSol", alLeft, 100);
  Sol->SetWidth(280);
  PageControlSol = new TPageControl(this);
  PageControlSol->SetName(QStringLiteral("PageControlSol"));
  PageControlSol->SetParent(Sol);
  PageControlSol->SetAlign(alClient);
  auto Sayfa = [this](const char *AName, const QString &ACaption) {
    auto *S = new TTabSheet(this);
    S->SetName(QString::fromLatin1(AName));
    S->SetCaption(ACaption);
    S->SetPageControl(PageControlSol);
    return S;
  };
  TabOdaBilgisi = Sayfa("TabOdaBilgisi", QStringLiteral("Oda Bilgisi"));
  TabOzet = Sayfa("TabOzet", QStringLiteral("Otel Özeti"));
  TabSecenekler = Sayfa("TabSecenekler", QStringLiteral("Seçenekler "));
  TabSecenekler2 = Sayfa("TabSecenekler2", QStringLiteral("Seçenekler 2"));

  // Room information.
  LabelOdaBilgi = new TLabel(this);
  LabelOdaBilgi->SetName(QStringLiteral("LabelOdaBilgi"));
  LabelOdaBilgi->SetParent(TabOdaBilgisi);
  LabelOdaBilgi->SetAlign(alTop);
  LabelOdaBilgi->SetAutoSize(false);
  LabelOdaBilgi->SetHeight(22);
  QFont Kalin = LabelOdaBilgi->font();
  Kalin.setBold(true);
  LabelOdaBilgi->setFont(Kalin);
  JvTreeView1 = new TTreeView(this);
  JvTreeView1->SetName(QStringLiteral("JvTreeView1"));
  JvTreeView1->SetParent(TabOdaBilgisi);
  JvTreeView1->SetAlign(alClient);
  // Stays hidden until SatirDegisti has filled it for a room.
  JvTreeView1->SetVisible(false);

  // Summary.
  ListOzet = new TListView(this);
  ListOzet->SetName(QStringLiteral("ListOzet"));
  ListOzet->SetParent(TabOzet);
  ListOzet->SetAlign(alClient);
  ListOzet->AddColumn(QStringLiteral("S/N"), 30);
  ListOzet->AddColumn(QStringLiteral("Açıklama"), 196);
  ListOzet->AddColumn(QStringLiteral("#"), 36);
  // The first row of the summary serves as the heading: it shows "S/N", the date range and "#".
  ListOzet->SetShowColumnHeaders(false);
  TPanel *OzetAlt = Panel(this, TabOzet, "PanelOzetAlt", alBottom, 34);
  btnOzetYazdir = Buton(this, OzetAlt, "btnOzetYazdir", QStringLiteral("Otel Özetini Yazdır"), 8, 4, 160, 26);
  btnOzetYazdir->OnClick = [this](TObject *) {
    if (AnaF)
      AnaF->RaporMenusuAc(btnOzetYazdir, QStringLiteral("ToolButton2"));
  };

  // Legend.
  Etiket(this, TabSecenekler, QStringLiteral("Zemin Rengi"), 166, 4, 50)->setWordWrap(true);
  Etiket(this, TabSecenekler, QStringLiteral("Yazı Rengi"), 218, 4, 50)->setWordWrap(true);
  // Every legend shape is made here, so a click on any of them ends in SekilTiklandi.
  const auto Sekil = [this](const char *AName, TColor ARenk, int ALeft, int ATop) {
    return TRenkSekli::Yap(this, TabSecenekler, AName, ARenk, ALeft, ATop, 30,
                           [this](TRenkSekli *S) { SekilTiklandi(S); });
  };
  // Each row carries the addresses of the form members that receive its shapes, so one loop can
  // create and assign them all. "Yatak Yok" has no text shape: its second address is null, and
  // HucreRengi writes white on it.
  const struct {
    const char *Zemin, *Yazi;
    QString Metin;
    std::uint32_t Renk, YaziRengi;
    TRenkSekli **Sekil1, **Sekil2;
  } Satirlar[] = {
      {"tekdoluzeminrenk", "tekdoluyazirenk", QStringLiteral("Tek Kişilik Dolu Yatak"), 0xC62828, 0xFFFFFF,
       &tekdoluzeminrenk, &tekdoluyazirenk},
      {"tekboszeminrenk", "tekbosyazirenk", QStringLiteral("Tek Kişilik Boş Yatak"), 0x43A047, 0xFFFFFF,
       &tekboszeminrenk, &tekbosyazirenk},
      {"ciftdoluzeminrenk", "ciftdoluyazirenk", QStringLiteral("Çift Kişilik Dolu Yatak"), 0xAD1457, 0xFFFFFF,
       &ciftdoluzeminrenk, &ciftdoluyazirenk},
      {"ciftboszeminrenk", "ciftbosyazirenk", QStringLiteral("Çift Kişilik Boş Yatak"), 0x8BC34A, 0xFFFFFF,
       &ciftboszeminrenk, &ciftbosyazirenk},
      {"cift1doluzemin", "cift1doluyazi", QStringLiteral("Çift Kişilik 1 Dolu Yatak"), 0xE91E63, 0xFFFFFF,
       &cift1doluzemin, &cift1doluyazi},
      {"rezervezeminrenk", "rezerveyazirenk", QStringLiteral("Rezerveli"), 0xF57C00, 0xFFFFFF, &rezervezeminrenk,
       &rezerveyazirenk},
      {"blokezeminrenk", "blokeyazirenk", QStringLiteral("Blokeli"), 0x6A1B9A, 0xFFFFFF, &blokezeminrenk,
       &blokeyazirenk},
      {"yatakyokrenk", nullptr, QStringLiteral("Yatak Yok"), 0x9E9E9E, 0xFFFFFF, &yatakyokrenk, nullptr},
      {"ArizaliZemin", "ArizaliYazi", QStringLiteral("Arızalı"), 0x546E7A, 0xFFFFFF, &ArizaliZemin, &ArizaliYazi},
      {"KirliZemin", "KirliYazi", QStringLiteral("Kirli"), 0xCDDC39, 0x000000, &KirliZemin, &KirliYazi},
      {"TemizZemin", "TemizYazi", QStringLiteral("Temiz"), 0x40C4FF, 0x000000, &TemizZemin, &TemizYazi},
  };
  // Ust is the running top edge. Eleven rows of 26 take it from 38 to 324; with 10 more the
  // "Grafik" heading stands at 331, and the first graphic colour follows at 358.
  int Ust = 38;
  for (const auto &S : Satirlar) {
    Etiket(this, TabSecenekler, S.Metin, 8, Ust - 3, 156);
    *S.Sekil1 = Sekil(S.Zemin, RgbRenk(S.Renk), 176, Ust);
    if (S.Sekil2)
      *S.Sekil2 = Sekil(S.Yazi, RgbRenk(S.YaziRengi), 228, Ust);
    Ust += 26;
  }
  Ust += 10;
  Etiket(this, TabSecenekler, QStringLiteral("Grafik"), 8, Ust - 3, 156);
  Ust += 24;
  // The graphic has three colours of its own, so a change in the bed legend above leaves it as it
  // is.
  const struct {
    const char *Ad;
    QString Metin;
    std::uint32_t Renk;
    TRenkSekli **Sekil;
  } Grafikler[] = {{"GrafikBos", QStringLiteral("Boş"), 0xFFFFFF, &GrafikBos},
                   {"GrafikDolu", QStringLiteral("Dolu / Rezerveli"), 0xC62828, &GrafikDolu},
                   {"GrafikYatakYok", QStringLiteral("Yatak Yok"), 0xD4E157, &GrafikYatakYok}};
  for (const auto &S : Grafikler) {
    Etiket(this, TabSecenekler, S.Metin, 8, Ust - 3, 156);
    *S.Sekil = Sekil(S.Ad, RgbRenk(S.Renk), 176, Ust);
    Ust += 26;
  }

  // Options 2.
  const struct {
    const char *Ad;
    QString Metin;
    TCheckBox **Kutu;
  } Kutular[] = {{"cbKirliGizle", QStringLiteral("Kirli Odaları Gösterme"), &cbKirliGizle},
                 {"cbArizaliGizle", QStringLiteral("Arızalı Odaları Gösterme"), &cbArizaliGizle},
                 {"cbYataklariGizle", QStringLiteral("Kullanılmayan Yatakları Gösterme"), &cbYataklariGizle}};
  Ust = 12;
  // The boxes get no click handler, so a tick takes effect with the next listing of the rooms.
  for (const auto &K : Kutular) {
    auto *C = new TCheckBox(this);
    C->SetName(QString::fromLatin1(K.Ad));
    C->SetParent(TabSecenekler2);
    C->SetCaption(K.Metin);
    C->SetBounds(10, Ust, 250, 22);
    *K.Kutu = C;
    Ust += 26;
  }
}

void TA_OdaAraF::OdaSayfasi() {
  DKRXDBGrid1 = new TDKRXDBGrid(this);
  DKRXDBGrid1->SetName(QStringLiteral("DKRXDBGrid1"));
  DKRXDBGrid1->SetParent(TabOdalar);
  DKRXDBGrid1->SetAlign(alClient);
  // Editing is switched off and the selection stays marked without focus, so the row the status
  // button refers to can still be seen while a menu or an edit is in use.
  DKRXDBGrid1->SetOptions((DKRXDBGrid1->Options() & ~dgEditing) | dgAlwaysShowSelection);
  DKRXDBGrid1->SetReadOnly(true);
  DKRXDBGrid1->SetDataSource(DataSource1);
  // The room number is column 0, bed n column n and the state column 11.
  DKRXDBGrid1->Columns().Clear();
  TColumn *C = DKRXDBGrid1->Columns().Add();
  C->SetFieldName(QStringLiteral("ODANOSTR"));
  C->Title().SetCaption(QStringLiteral("Oda No"));
  C->SetWidth(56);
  TFont Kucuk;
  Kucuk.Name = QStringLiteral("Tahoma");
  Kucuk.Size = 7;
  // OdalariListele shows and hides these columns by index, with bed n as item n. A column placed
  // before or between them would make it hide the wrong one.
  for (int N = 1; N <= 10; ++N) {
    C = DKRXDBGrid1->Columns().Add();
    C->SetFieldName(QStringLiteral("Y%1").arg(N));
    C->Title().SetCaption(QStringLiteral("%1.Yatak").arg(N));
    C->SetWidth(60);
    C->SetFont(Kucuk);
  }
  C = DKRXDBGrid1->Columns().Add();
  C->SetFieldName(QStringLiteral("DURUM"));
  C->Title().SetCaption(QStringLiteral("Durum"));
  C->SetWidth(60);
  DKRXDBGrid1->OnGetCellParams = [this](TObject *, TField *Field, TFont &AFont, TColor &Background,
                                        bool Highlight) { HucreRengi(Field, AFont, Background, Highlight); };
  DKRXDBGrid1->OnDblClick = [this](TObject *) {
    MouseRightDurumu = false;
    HucreSecildi(false);
  };
  // Mouse presses of a scroll area arrive at its viewport, so the filter has to sit there and not
  // on the grid.
  DKRXDBGrid1->viewport()->installEventFilter(this);
}

void TA_OdaAraF::MisafirSayfasi() {
  TPanel *Alt = Panel(this, TabMisafirler, "PanelMisafirAlt", alBottom, 26);
  LabelKisiSayisi = Etiket(this, Alt, QStringLiteral("Toplam Kişi Sayısı"), 8, 2, 220);
  LabelKisiSayisi->SetName(QStringLiteral("LabelKisiSayisi"));
  LabelGunToplami = Etiket(this, Alt, QStringLiteral("Geçen Gün Toplamı"), 240, 2, 220);
  LabelGunToplami->SetName(QStringLiteral("LabelGunToplami"));
  DKRXDBGrid2 = new TDKRXDBGrid(this);
  DKRXDBGrid2->SetName(QStringLiteral("DKRXDBGrid2"));
  DKRXDBGrid2->SetParent(TabMisafirler);
  DKRXDBGrid2->SetAlign(alClient);
  DKRXDBGrid2->SetOptions((DKRXDBGrid2->Options() & ~dgEditing) | dgAlwaysShowSelection);
  DKRXDBGrid2->SetReadOnly(true);
  DKRXDBGrid2->SetDataSource(DataSourceMisafir);
  DKRXDBGrid2->Columns().Clear();
  const struct {
    const char *Alan;
    QString Baslik;
    int Genislik;
  } Kolonlar[] = {{"ODANO", QStringLiteral("Oda No"), 56},
                  {"YATAKNO", QStringLiteral("Yatak"), 40},
                  {"ADISOYADI", QStringLiteral("Adı Soyadı"), 180},
                  {"GELIS_TARIHI", QStringLiteral("Geliş Tarihi"), 80},
                  {"GELIS_SAAT", QStringLiteral("Geliş Saati"), 60},
                  {"GIDIS_TARIHI", QStringLiteral("Gidiş Tarihi"), 80},
                  {"GIDIS_SAAT", QStringLiteral("Gidiş Saati"), 60},
                  {"GUN_SAYISI", QStringLiteral("Gün"), 40}};
  for (const auto &K : Kolonlar) {
    TColumn *C = DKRXDBGrid2->Columns().Add();
    C->SetFieldName(QString::fromLatin1(K.Alan));
    C->Title().SetCaption(K.Baslik);
    C->SetWidth(K.Genislik);
  }
  DKRXDBGrid2->OnGetCellParams = [this](TObject *, TField *Field, TFont &AFont, TColor &Background,
                                        bool Highlight) { MisafirHucreRengi(Field, AFont, Background, Highlight); };
  DKRXDBGrid2->OnDblClick = [this](TObject *) {
    // The guest list belongs to the engine and may be missing, closed or empty, so it is tested
    // before a field is read.
    TDataSet *Q = FOdaDurum->QMisafirListesi;
    if (!Q || !Q->Active() || Q->IsEmpty())
      return;
    // The key is read before the form opens, so RezAc gets the stay of the row that was
    // double-clicked.
    const double Kod = Q->FieldByName(QStringLiteral("BLRZKODU"))->AsFloat();
    Genel::FormAc(K_RezKF);
    if (K_RezKF)
      K_RezKF->RezAc(Kod);
  };
}

// Prepares one hidden panel with two faces: guest information with its command buttons, or a
// single large button for a new stay. OdaBilgiPenceresi fills it and chooses the face each time
// before DkPopup1 shows it.
void TA_OdaAraF::PopupPaneli() {
  DkPopup1 = new TDkPopup(this);
  DkPopup1->SetName(QStringLiteral("DkPopup1"));
  PanelOdaPopup = Panel(this, this, "PanelOdaPopup", alNone, 300);
  PanelOdaPopup->SetBounds(0, 0, 540, 300);
  PanelOdaPopup->SetVisible(false);
  PanelPopupBilgi = Panel(this, PanelOdaPopup, "PanelPopupBilgi", alClient, 100);
  TPanel *Ust = Panel(this, PanelPopupBilgi, "PanelPopupUst", alTop, 40);
  LabelPopupOda = Etiket(this, Ust, QString(), 8, 0, 470);
  LabelPopupOda->SetName(QStringLiteral("LabelPopupOda"));
  QFont Kalin = LabelPopupOda->font();
  Kalin.setBold(true);
  LabelPopupOda->setFont(Kalin);
  LabelPopupDurum = Etiket(this, Ust, QString(), 8, 18, 470);
  LabelPopupDurum->SetName(QStringLiteral("LabelPopupDurum"));
  TPanel *Butonlar = Panel(this, PanelPopupBilgi, "PanelPopupButonlar", alBottom, 40);
  // Tur is the kind OdaIslemi works with: 0 opens the room card, 1 dirty, 2 clean, 3 faulty, 4
  // fault cleared. -1 marks the button that is no room command and gets its own handler further
  // down.
  const struct {
    const char *Ad;
    QString Metin;
    TButton **Buton;
    int Tur;
  } Tanimlar[] = {{"BtnRezKaydiniAc", QStringLiteral("Rez. Kaydını Aç"), &BtnRezKaydiniAc, -1},
                  {"BtnOdaKartiniAc", QStringLiteral("Oda Kartını Aç"), &BtnOdaKartiniAc, 0},
                  {"BtnOdaTemiz", QStringLiteral("Oda Temiz"), &BtnOdaTemiz, 2},
                  {"BtnOdaKirli", QStringLiteral("Oda Kirli"), &BtnOdaKirli, 1},
                  {"BtnArizali", QStringLiteral("Arızalı"), &BtnArizali, 3},
                  {"BtnFaal", QStringLiteral("Faal"), &BtnFaal, 4}};
  // Six buttons: a smaller type keeps the longest captions whole.
  QFont Kucuk = font();
  Kucuk.setPixelSize(10);
  int Sol = 2;
  for (const auto &T : Tanimlar) {
    *T.Buton = Buton(this, Butonlar, T.Ad, T.Metin, Sol, 4, 88, 32);
    (*T.Buton)->setFont(Kucuk);
    // Six buttons of 88 pixels in steps of 89 start at 2 and end at 535, inside the panel's 540.
    Sol += 89;
    // The handler captures this number by value, as the table is a local that is gone when the
    // button is clicked.
    const int Tur = T.Tur;
    if (Tur >= 0)
      (*T.Buton)->OnClick = [this, Tur](TObject *) {
        // The popup closes first, so that messages and the reload do not run underneath it. These
        // buttons pass ASor as false, so the change is made without a question.
        DkPopup1->ClosePopup();
        OdaIslemi(Tur, false);
      };
  }
  TreeViewRez = new TTreeView(this);
  TreeViewRez->SetName(QStringLiteral("TreeViewRez"));
  TreeViewRez->SetParent(PanelPopupBilgi);
  TreeViewRez->SetAlign(alClient);
  BtnRezKaydiniAc->OnClick = [this](TObject *) {
    TTreeNode *N = TreeViewRez->Selected();
    // Looks the stay up by the address of the selected node. OdaBilgiPenceresi enters just the
    // guest nodes, so a detail line such as the arrival date yields 0 and the click does nothing.
    const qint64 Kod = N ? TreeViewRez->property("RezKodlari").toMap().value(QString::number(quintptr(N))).toLongLong()
                         : 0;
    if (Kod <= 0)
      return;
    DkPopup1->ClosePopup();
    Genel::FormAc(K_RezKF);
    if (K_RezKF)
      K_RezKF->RezAc(double(Kod));
  };
  // Fills the same area as PanelPopupBilgi, so the two must not be visible together.
  PanelPopupYeni = Panel(this, PanelOdaPopup, "PanelPopupYeni", alClient, 100);
  BtnYeniRezervasyon = Buton(this, PanelPopupYeni, "BtnYeniRezervasyon",
                             QStringLiteral("Oda Boş ! Yeni Rezervasyon Kaydı Oluşturun"), 85, 100, 370, 60);
  BtnYeniRezervasyon->OnClick = [this](TObject *) { YeniRezervasyon(); };
}

// ---------------------------------------------------------------------------------------
// Life cycle

void TA_OdaAraF::FormCreate(TObject *) {
  // The range of the first showing: from yesterday to a week ahead, the times of the
  // settings.
  FGelisTarihi = Date() - 1;
  FGidisTarihi = Date() + 7;
  // The defaults apply when the settings hold no time above midnight. The departure ends at 23:59
  // and not at 0, because AraligiOku refuses a time of 0.
  FGelisSaat = OaAyarSaati("GELISSAATI", EncodeTime(8, 0, 0, 0));
  FGidisSaat = OaAyarSaati("CIKISSAATI", EncodeTime(23, 59, 0, 0));
  PageControlSol->SetActivePage(TabOdaBilgisi);
  PageControlSag->SetActivePage(TabOdalar);
}

void TA_OdaAraF::FormShow(TObject *) {
  // AraligiOku takes the range from the edits and not from the fields, so the edits have to be
  // filled before the rooms are listed.
  sDateEdit1->SetDate(FGelisTarihi);
  dp1->SetTime(FGelisSaat);
  sDateEdit2->SetDate(FGidisTarihi);
  dp2->SetTime(FGidisSaat);
  OdalariListele();
}

void TA_OdaAraF::FormClose(TObject *, TCloseAction &Action) {
  if (DkPopup1->PopupShowing())
    DkPopup1->ClosePopup();
  // The table is closed before KartKapandi gets the global pointer and Action; nothing of the form
  // is touched after that call.
  RxMemData->Close();
  KartKapandi(this, A_OdaAraF, Action);
}

bool TA_OdaAraF::eventFilter(QObject *AObject, QEvent *AEvent) {
  // On the release of a key the edit already holds the typed character; on the press the text
  // would still be one character behind. The event goes on to the base class, so the edit works as
  // usual.
  if (AObject == EditOdaNo && AEvent->type() == QEvent::KeyRelease) {
    OdayaGit(EditOdaNo->Text());
  } else if (DKRXDBGrid1 && AObject == DKRXDBGrid1->viewport() && AEvent->type() == QEvent::MouseButtonPress) {
    auto *E = static_cast<QMouseEvent *>(AEvent);
    // Both tests together mean the right button alone: a right press while another button is held
    // does not count.
    MouseRightDurumu = E->button() == Qt::RightButton && E->buttons() == Qt::RightButton;
    if (MouseRightDurumu) {
      // The cell under the mouse becomes the current one, then the bed is chosen.
      const QModelIndex I = DKRXDBGrid1->indexAt(E->position().toPoint());
      // A press beside the cells keeps the current cell, and HucreSecildi then works with that
      // one.
      if (I.isValid())
        DKRXDBGrid1->setCurrentIndex(I);
      HucreSecildi(true);
      // The press is used up here, so the grid does not handle it again once the popup is open.
      return true;
    }
  }
  return TDkFormBaseF::eventFilter(AObject, AEvent);
}

// ---------------------------------------------------------------------------------------
// Range, rooms and summary

bool TA_OdaAraF::AraligiOku() {
  TDkZenvaraGenelCmp *Dk = OaG();
  const double GelisSaat = OaSaat(dp1), GidisSaat = OaSaat(dp2);
  // Returns false, so that every failed check can show its message and leave in one statement.
  // Without the general component the range is refused silently.
  const auto Dur = [Dk](const QString &AMesaj, QWidget *AKontrol) {
    if (Dk)
      Dk->MesajBilgi(OaCevir(AMesaj), static_cast<std::uint16_t>(GenelMesajTipi), AKontrol);
    return false;
  };
  // 1. Both moments given, the arrival not after the departure (one date passes).
  if (sDateEdit1->Date() <= 0 || GelisSaat <= 0)
    return Dur(QStringLiteral("Giriş zamanı giriniz."), sDateEdit1);
  if (sDateEdit2->Date() <= 0 || GidisSaat <= 0)
    return Dur(QStringLiteral("Çıkış zamanı giriniz."), sDateEdit2);
  if (DateOf(sDateEdit1->Date()) > DateOf(sDateEdit2->Date()))
    return Dur(QStringLiteral("Giriş tarihi çıkış tarihinden sonra olamaz."), sDateEdit2);
  // 2. The range fields and the engine.
  FGelisTarihi = DateOf(sDateEdit1->Date());
  // The fields are written after all checks have passed, so a refused range leaves the last
  // accepted one in place, both here and in the engine.
  FGelisSaat = GelisSaat;
  FGidisTarihi = DateOf(sDateEdit2->Date());
  FGidisSaat = GidisSaat;
  FOdaDurum->SetGelisTarihi(FGelisTarihi);
  FOdaDurum->SetGelisSaat(FGelisSaat);
  FOdaDurum->SetGidisTarihi(FGidisTarihi);
  FOdaDurum->SetGidisSaat(FGidisSaat);
  return true;
}

void TA_OdaAraF::OdalariListele() {
  // AraligiOku stands last in the condition, so it does not complain about the range while there
  // is no connection.
  if (!D_Genel || !D_Genel->Ana_DB->Connected() || !AraligiOku())
    return;
  const TOaBekleme Bekle(this, QStringLiteral("Zaman Aralığı Yükleniyor..."));
  // 3. The rooms of the range, dirty or faulty ones left out as asked.
  FYukleniyor = true;
  // Keeps the grid from following while the engine writes the rows and the summary walks through
  // them.
  RxMemData->DisableControls();
  try {
    FOdaDurum->GetOdaDurumBilgi(false, cbKirliGizle->Checked(), cbArizaliGizle->Checked(), lstTarihAraligiYatay);
  } catch (...) {
    // A failed load must give the grid and the scroll handlers back before the exception goes on;
    // otherwise the form would stop reacting to rows.
    RxMemData->EnableControls();
    FYukleniyor = false;
    throw;
  }
  // 4.
  OtelOzetiHazirla();
  // 5. A bed number no room defines has its column only while unused beds are shown.
  TDkAdQuery *Q = D_Genel->Genel_Q2;
  Q->Close();
  // COUNT of a field skips null values and, without grouping, returns a single row. With YTIP3 set
  // in 12 rooms and YTIP9 in none, Y3 is 12 and Y9 is 0.
  QStringList Sayimlar;
  for (int N = 1; N <= 10; ++N)
    Sayimlar << QStringLiteral("COUNT(YTIP%1) Y%1").arg(N);
  Q->SQL()->SetText(QStringLiteral("SELECT ") + Sayimlar.join(QStringLiteral(", ")) +
                    QStringLiteral(" FROM ODA_KAYIT"));
  Q->Open();
  for (int N = 1; N <= 10; ++N) {
    // The count covers the whole of ODA_KAYIT and not just the rooms listed, so the columns do not
    // change when dirty or faulty rooms are left out.
    const bool Kullanilan = Q->FieldByName(QStringLiteral("Y%1").arg(N))->AsInteger() > 0;
    DKRXDBGrid1->Columns().Items(N)->SetVisible(Kullanilan || !cbYataklariGizle->Checked());
  }
  Q->Close();
  // 6. By room number, from the first.
  if (RxMemData->Active()) {
    RxMemData->SetIndexFieldNames(QStringLiteral("ODANOSTR"));
    RxMemData->First();
  }
  // The controls return while the flag is still up, so a scroll event caused by that is ignored;
  // the call below then updates tree and captions once.
  RxMemData->EnableControls();
  FYukleniyor = false;
  SatirDegisti();
}

// Counts beds and rooms by the texts the engine wrote into RxMemData, then puts the result into
// the list on the left and the table Ozet_T. It moves the current row, so OdalariListele calls it
// with controls disabled and FYukleniyor set.
void TA_OdaAraF::OtelOzetiHazirla() {
  OdaAra::TOzet O;
  if (RxMemData->Active()) {
    // Slot 0 stays unused so that the index is the bed number; the fields are looked up once and
    // not again for every room.
    TField *Y[11] = {};
    for (int N = 1; N <= 10; ++N)
      Y[N] = RxMemData->FieldByName(QStringLiteral("Y%1").arg(N));
    TField *Blokeli = RxMemData->FieldByName(QStringLiteral("Blokeli"));
    RxMemData->First();
    while (!RxMemData->Eof()) {
      ++O.Oda;
      if (Blokeli->AsBoolean())
        ++O.BlokeliOda;
      bool Dolu = false;
      for (int N = 1; N <= 10; ++N) {
        const QString T = Y[N]->AsString().trimmed();
        // These two texts mean there is no bed, so they count neither as a bed nor towards the
        // capacity.
        if (T == QStringLiteral("Yok") || T == QStringLiteral("Dolu Yok"))
          continue;
        // Any other text counts as a bed, also one that fits none of the branches below; the total
        // can therefore exceed the sum of the groups.
        ++O.Yatak;
        if (T == QStringLiteral("Dolu Tek")) {
          ++O.TekDolu;
          Dolu = true;
        } else if (T == QStringLiteral("Dolu Çift") || T == QStringLiteral("1 Dolu Çift")) {
          // A double bed with one place taken counts as a full one, as the summary has no line for
          // half-used beds.
          ++O.CiftDolu;
          Dolu = true;
        } else if (T == QStringLiteral("Boş Tek")) {
          ++O.TekBos;
        } else if (T == QStringLiteral("Boş Çift")) {
          ++O.CiftBos;
        } else if (T == QStringLiteral("Rezerve Tek")) {
          // A reservation does not set Dolu, so a room whose beds are merely reserved counts among
          // the empty rooms.
          ++O.TekRezerve;
        } else if (T == QStringLiteral("Rezerve Çift")) {
          ++O.CiftRezerve;
        }
      }
      // A room with "Dolu Tek", "Boş Çift" and eight times "Yok" adds two beds, one to TekDolu,
      // one to CiftBos and one to DoluOda.
      ++(Dolu ? O.DoluOda : O.BosOda);
      RxMemData->Next();
    }
    RxMemData->First();
  }
  Ozet = O;
  const QString Baslik = FormatDateTime(FormatSettings.ShortDateFormat, FGelisTarihi) + QStringLiteral(" - ") +
                         FormatDateTime(FormatSettings.ShortDateFormat, FGidisTarihi);
  const auto S = [](int A) { return QString::number(A); };
  // The capacity lines are sums: 5 empty, 3 full and 2 reserved single beds give 10. The rows
  // marked "===" are headings between the groups.
  const QStringList Satirlar[] = {
      {QStringLiteral("S/N"), Baslik, QStringLiteral("#")},
      {QStringLiteral("==="), QStringLiteral("BOŞ YATAK VE ODA"), QStringLiteral("===")},
      {QStringLiteral("1"), QStringLiteral("Tek Kişilik Boş Yatak"), S(O.TekBos)},
      {QStringLiteral("2"), QStringLiteral("Çift Kişilik Boş Yatak"), S(O.CiftBos)},
      {QStringLiteral("3"), QStringLiteral("Boş Oda Sayısı"), S(O.BosOda)},
      {QStringLiteral("4"), QStringLiteral("Dolu Oda"), S(O.DoluOda)},
      {QStringLiteral("==="), QStringLiteral("REZERVASYON"), QStringLiteral("===")},
      {QStringLiteral("1"), QStringLiteral("Tek Kişilik Yatak Rezervasyonu"), S(O.TekRezerve)},
      {QStringLiteral("2"), QStringLiteral("Çift Kişilik Yatak Rezervasyonu"), S(O.CiftRezerve)},
      {QStringLiteral("==="), QStringLiteral("BLOKE"), QStringLiteral("===")},
      {QStringLiteral("1"), QStringLiteral("Blokeli Oda"), S(O.BlokeliOda)},
      {QStringLiteral("==="), QStringLiteral("DOLULUK"), QStringLiteral("===")},
      {QStringLiteral("1"), QStringLiteral("Tek Kişilik Dolu Yatak"), S(O.TekDolu)},
      {QStringLiteral("2"), QStringLiteral("Çift Kişilik Dolu Yatak"), S(O.CiftDolu)},
      {QStringLiteral("==="), QStringLiteral("KAPASITE"), QStringLiteral("===")},
      {QStringLiteral("1"), QStringLiteral("Tek Kişilik Yatak Sayısı"), S(O.TekBos + O.TekDolu + O.TekRezerve)},
      {QStringLiteral("2"), QStringLiteral("Çift Kişilik Yatak Sayısı"), S(O.CiftBos + O.CiftDolu + O.CiftRezerve)},
      {QStringLiteral("3"), QStringLiteral("Toplam Yatak"), S(O.Yatak)},
      {QStringLiteral("4"), QStringLiteral("Toplam Oda"), S(O.Oda)},
  };
  // Rows 0, 1, 6, 9, 11 and 14 bold in red, green, black, navy, maroon and blue.
  const QHash<int, TColor> Vurgular{{0, clRed}, {1, clGreen}, {6, clBlack}, {9, clNavy}, {11, clMaroon}, {14, clBlue}};
  ListOzet->ClearItems();
  Ozet_T->Close();
  Ozet_T->Open();
  int Sira = 0;
  for (const QStringList &Satir : Satirlar) {
    ListOzet->AddItem(Satir[0], {Satir[1], Satir[2]});
    // The keys of Vurgular are positions in Satirlar. A row inserted there shifts the headings
    // behind it, so the keys have to be moved along with them.
    if (Vurgular.contains(Sira)) {
      QTreeWidgetItem *I = ListOzet->topLevelItem(Sira);
      QFont F = ListOzet->font();
      F.setBold(true);
      for (int K = 0; K < 3; ++K) {
        I->setFont(K, F);
        I->setForeground(K, ColorToQColor(Vurgular.value(Sira)));
        I->setBackground(K, Qt::white);
      }
    }
    Ozet_T->Append();
    Ozet_T->FieldByName(QStringLiteral("SN"))->SetAsString(Satir[0]);
    Ozet_T->FieldByName(QStringLiteral("ACIKLAMA"))->SetAsString(Satir[1]);
    Ozet_T->FieldByName(QStringLiteral("MIKTAR"))->SetAsString(Satir[2]);
    Ozet_T->Post();
    ++Sira;
  }
  // The first column holds its bold "===" whole: as wide as its texts need, never narrower
  // than it was laid out.
  const int Genislik = ListOzet->columnWidth(0);
  ListOzet->resizeColumnToContents(0);
  if (ListOzet->columnWidth(0) < Genislik)
    ListOzet->setColumnWidth(0, Genislik);
}

// Lists the guests of the range, adds up persons and days, and brings the guest page to the front.
// It also serves as the refresh of that page, and OdaIslemi calls it again after a change.
void TA_OdaAraF::MisafirleriListele() {
  if (!D_Genel || !D_Genel->Ana_DB->Connected() || !AraligiOku())
    return;
  const TOaBekleme Bekle(this, QStringLiteral("Misafir Listesi Yükleniyor..."));
  double Kucuk = 0, Buyuk = 0;
  TD_Genel::SetTarihveSaattenTarihliSaat(FGelisTarihi, FGelisSaat, FGidisTarihi, FGidisSaat, Kucuk, Buyuk);
  FYukleniyor = true;
  TDataSet *Q = FOdaDurum->QMisafirListesi;
  try {
    FOdaDurum->GetMisafirler(Kucuk, Buyuk);
  } catch (...) {
    // The flag has to fall before the exception goes on, or later scrolling would no longer update
    // the room information.
    FYukleniyor = false;
    throw;
  }
  int Kisi = 0;
  double Gun = 0;
  if (Q && Q->Active()) {
    // The loop runs through all guests for the two sums; without the block the grid would scroll
    // along with it.
    Q->DisableControls();
    Q->First();
    while (!Q->Eof()) {
      ++Kisi;
      Gun += Q->FieldByName(QStringLiteral("GUN_SAYISI"))->AsFloat();
      Q->Next();
    }
    Q->First();
    Q->EnableControls();
  }
  FYukleniyor = false;
  LabelKisiSayisi->SetCaption(QStringLiteral("Toplam Kişi Sayısı : ") + QString::number(Kisi));
  LabelGunToplami->SetCaption(QStringLiteral("Geçen Gün Toplamı : ") + QString::number(Gun, 'f', 0));
  // The page comes before SatirDegisti, because SatirOdasi takes the room from whichever list is
  // in front.
  PageControlSag->SetActivePage(TabMisafirler);
  SatirDegisti();
}

void TA_OdaAraF::GrafikGoster() {
  // The graphic needs a room listing that is already loaded; without one the current page stays in
  // front.
  if (!RxMemData->Active() || RxMemData->IsEmpty()) {
    if (OaG())
      OaG()->MesajBilgi(OaCevir(QStringLiteral("Gösterilecek Kayıt Yok")), static_cast<std::uint16_t>(GenelMesajTipi),
                        DKRXDBGrid1);
    return;
  }
  JvTreeView1->SetVisible(false);
  // The page is set before the reload so that SatirDegisti, called at its end, keeps the room tree
  // hidden. If the reload is refused because of the range, the graphic is drawn for the last
  // accepted one.
  PageControlSag->SetActivePage(TabGrafik);
  OdalariListele();
  FOdaDurum->SetBosCizelgeRenk(GrafikBos->BrushColor());
  FOdaDurum->SetDoluCizelgeRenk(GrafikDolu->BrushColor());
  FOdaDurum->SetYatakYokCizelgeRenk(GrafikYatakYok->BrushColor());
  Grafik->Yukle(FOdaDurum, FGelisTarihi, FGidisTarihi, GrafikBos->BrushColor(), GrafikDolu->BrushColor(),
                GrafikYatakYok->BrushColor());
}

// Repeats the listing of the page in front, so a refresh does not throw the user onto another
// page.
void TA_OdaAraF::FiltreleExecute() {
  if (PageControlSag->ActivePage() == TabMisafirler)
    MisafirleriListele();
  else if (PageControlSag->ActivePage() == TabGrafik)
    GrafikGoster();
  else
    OdalariListele();
}

// ---------------------------------------------------------------------------------------
// Rows and room information

bool TA_OdaAraF::MisafirlerOnde() const { return PageControlSag->ActivePage() == TabMisafirler; }

// Gives the engine's room for the current row, or null when the list in front is closed or empty
// or the engine finds no room. While the graphic is in front the row comes from the room table.
// Callers test the result.
TOdalar *TA_OdaAraF::SatirOdasi() const {
  if (MisafirlerOnde()) {
    TDataSet *Q = FOdaDurum->QMisafirListesi;
    if (!Q || !Q->Active() || Q->IsEmpty())
      return nullptr;
    return FOdaDurum->GetOdaBilgi(static_cast<std::int64_t>(Q->FieldByName(QStringLiteral("BLODAKODU"))->AsLargeInt()));
  }
  if (!RxMemData->Active() || RxMemData->IsEmpty())
    return nullptr;
  return FOdaDurum->GetOdaBilgi(
      static_cast<std::int64_t>(std::llround(RxMemData->FieldByName(QStringLiteral("ODANO"))->AsFloat())));
}

void TA_OdaAraF::SatirDegisti() {
  TOdalar *Oda = SatirOdasi();
  FOdaDurum->ShowTreeViewItem(JvTreeView1, Oda);
  JvTreeView1->FullExpand();
  // The tree hides when the room has nothing to show, and while the graphic is in front.
  JvTreeView1->SetVisible(JvTreeView1->Items()->Count() > 0 && PageControlSag->ActivePage() != TabGrafik);
  LabelOdaBilgi->SetCaption((Oda ? Oda->OdaNo : QString()) + QStringLiteral(" Nolu Oda Bilgileri "));
  DurumBasligi();
}

void TA_OdaAraF::DurumBasligi() {
  TOdalar *Oda = SatirOdasi();
  // The caption names the room the menu commands will act on, for example "101 - Durumu" for room
  // 101.
  btnDurum->SetCaption(Oda ? Oda->OdaNo + QStringLiteral(" - Durumu") : QStringLiteral("Durum"));
}

void TA_OdaAraF::OdayaGit(const QString &AOdaNo) {
  // The cast gives both branches the common type TDataSet *, which ?: cannot find by itself for
  // two different derived classes.
  TDataSet *Ds = MisafirlerOnde() ? static_cast<TDataSet *>(FOdaDurum->QMisafirListesi) : RxMemData;
  if (!Ds || !Ds->Active())
    return;
  // In the guest list ODANO is the visible room number, in RxMemData it is the key, hence the two
  // field names. With loPartialKey the beginning is enough, so typing "10" can already reach room
  // "101".
  Ds->Locate(MisafirlerOnde() ? QStringLiteral("ODANO") : QStringLiteral("ODANOSTR"), AOdaNo, loPartialKey);
}

// ---------------------------------------------------------------------------------------
// Room commands

void TA_OdaAraF::OdaIslemi(int ATur, bool ASor, const QString &ACaption) {
  // ATur is 0 for the room card, 1 dirty, 2 clean, 3 faulty and 4 fault cleared. ASor is true for
  // the menu, which asks before a change, and false for the popup buttons. The command works on
  // the current row of the list in front.
  TDkZenvaraGenelCmp *Dk = OaG();
  if (!Dk || !D_Genel)
    return;
  // 1. Something must be listed: the menu asks for rooms first, then the list in front.
  if (ASor && (!RxMemData->Active() || RxMemData->IsEmpty())) {
    Dk->MesajBilgi(OaCevir(QStringLiteral("Listelenmiş Kayıt Bulunamadı")), static_cast<std::uint16_t>(GenelMesajTipi),
                   DKRXDBGrid1);
    return;
  }
  TDataSet *Ds = MisafirlerOnde() ? static_cast<TDataSet *>(FOdaDurum->QMisafirListesi) : RxMemData;
  if (!Ds || !Ds->Active() || Ds->IsEmpty()) {
    Dk->MesajBilgi(OaCevir(COaKayitYok), static_cast<std::uint16_t>(GenelMesajTipi),
                   MisafirlerOnde() ? DKRXDBGrid2 : DKRXDBGrid1);
    return;
  }
  // 3. The room of the current row.
  std::int64_t Kod = 0;
  QString OdaNo;
  // The row is read before the question, because the question names the room. Key and visible
  // number have different field names in the two lists.
  if (MisafirlerOnde()) {
    Kod = Ds->FieldByName(QStringLiteral("BLODAKODU"))->AsLargeInt();
    OdaNo = Ds->FieldByName(QStringLiteral("ODANO"))->AsString();
  } else {
    Kod = std::llround(Ds->FieldByName(QStringLiteral("ODANO"))->AsFloat());
    OdaNo = Ds->FieldByName(QStringLiteral("ODANOSTR"))->AsString();
  }
  // 2. The menu's commands that change the room ask first.
  if (ASor && ATur != 0) {
    QString Baslik = ACaption;
    // A caption can carry "&" as a shortcut mark, which must not show up in the sentence.
    Baslik.remove(QLatin1Char('&'));
    // The default lies on the second button, and an answer other than IDYES leaves the room as it
    // is.
    if (Dk->MesajYESNO(OaCevir(OdaNo + QStringLiteral(" Nolu Odanın Durumunu ") + Baslik +
                               QStringLiteral(" Olarak Değiştirmek İstiyor musunuz?")),
                       MB_DEFBUTTON2, MB_ICONQUESTION) != IDYES)
      return;
  }
  // 4.
  if (ATur == 0) {
    SecilenBlKodu = Kod;
    if (SecilenBlKodu <= 0)
      return;
    Genel::FormAc(K_OdaF);
    if (K_OdaF && K_OdaF->txtOdaNo) {
      // The card is found by the visible room number: the text goes into its edit first, then the
      // search runs on it.
      K_OdaF->txtOdaNo->SetText(OdaNo);
      K_OdaF->HizliOdaBul();
    }
    return;
  }
  // Indexed by ATur. Entry 0 is null because the room card has already returned above.
  static const char *const Guncellemeler[] = {
      nullptr, "UPDATE ODA_KAYIT SET TDURUM = 1 WHERE ODABLKODU = %1", "UPDATE ODA_KAYIT SET TDURUM = 0 WHERE ODABLKODU = %1",
      "UPDATE ODA_KAYIT SET ARIZALI = 1 WHERE ODABLKODU = %1", "UPDATE ODA_KAYIT SET ARIZALI = 0 WHERE ODABLKODU = %1"};
  // Protects the index into the table against a kind outside 1 to 4.
  if (ATur < 1 || ATur > 4)
    return;
  // The key is the engine's number (never user text).
  Dk->SQLCalistir1(D_Genel->Ana_DB, QString::fromLatin1(Guncellemeler[ATur]).arg(Kod), Variant(), true, true);
  // 5. Reload and return to the room that was current (a room that went is passed over).
  const QString Onceki = RxMemData->Active() && !RxMemData->IsEmpty()
                             ? RxMemData->FieldByName(QStringLiteral("ODANOSTR"))->AsString()
                             : QString();
  // The rooms are reloaded first, because room colours and tree of the guest page come from the
  // engine's rooms. The row is restored by its position, and just when the new list is still that
  // long.
  if (MisafirlerOnde()) {
    const int Satir = Ds->RecNo();
    OdalariListele();
    MisafirleriListele();
    if (Ds->Active() && Satir > 0 && Satir <= Ds->RecordCount())
      Ds->SetRecNo(Satir);
  } else {
    OdalariListele();
    // No options here, unlike in OdayaGit: the whole number has to match, so "10" does not land on
    // "101". With dirty rooms hidden, a room just set to dirty is gone and is not found.
    if (!Onceki.isEmpty() && RxMemData->Active())
      RxMemData->Locate(QStringLiteral("ODANOSTR"), Onceki, {});
  }
}

// ---------------------------------------------------------------------------------------
// Beds, the popup and a new stay

void TA_OdaAraF::HucreSecildi(bool ASag) {
  if (!RxMemData->Active() || RxMemData->IsEmpty())
    return;
  TField *F = DKRXDBGrid1->SelectedField();
  // The ten bed fields Y1 to Y10 are the ones in this grid that begin with "Y". Room number and
  // state column skip the test and go on to YatakSecildi.
  if (F && F->FieldName().startsWith(QLatin1Char('Y')) && F->AsString().trimmed() == QStringLiteral("Yok")) {
    if (OaG())
      OaG()->MesajBilgi(OaCevir(QStringLiteral("Seçilen bölümde yatak bulunmamaktadır.")),
                        static_cast<std::uint16_t>(GenelMesajTipi), DKRXDBGrid1);
    return;
  }
  YatakSecildi(ASag);
}

// Decides what a chosen bed leads to. A right click or two stays open the popup, one stay opens
// directly, and an empty bed leads to a new stay.
void TA_OdaAraF::YatakSecildi(bool ASag) {
  // 1.
  TOdalar *Oda = SatirOdasi();
  if (!Oda)
    return;
  // 2.
  FPopupOdaKodu = Oda->BLKODU;
  FPopupOdaNo = Oda->OdaNo;
  TField *F = DKRXDBGrid1->SelectedField();
  // Bed 1 stands in when the click fell on the room number or the state. Otherwise the digits
  // after the "Y" count, so "Y10" gives 10.
  FSecilenYatak = 1;
  if (F && F->FieldName().startsWith(QLatin1Char('Y'))) {
    bool Ok = false;
    const int N = F->FieldName().mid(1).toInt(&Ok);
    if (Ok && N >= 1 && N <= 10)
      FSecilenYatak = N;
  }
  // 3. Distinct stays in the bed, up to two.
  int Sayi = 0;
  std::int64_t Son = 0;
  for (const TMusteri &M : Oda->Musteri) {
    // Comparing with the last stay is enough, as the loop ends at the second one. Guests of the
    // bed with stays 51, 51 and 60 count 1, are passed over, then count 2. Son starts at 0, so a
    // guest line without a stay key is passed over at the beginning.
    if (M.YatakNo != FSecilenYatak || M.BLREZERVASYONKODU == Son)
      continue;
    Son = M.BLREZERVASYONKODU;
    if (++Sayi >= 2)
      break;
  }
  // 4.
  if (ASag || Sayi >= 2) {
    OdaBilgiPenceresi();
  } else if (Sayi == 1) {
    // With exactly one stay counted, Son still holds its key.
    Genel::FormAc(K_RezKF);
    if (K_RezKF)
      K_RezKF->RezAc(double(Son));
  } else {
    YeniRezervasyon();
  }
}

void TA_OdaAraF::OdaBilgiPenceresi() {
  TOdalar *Oda = FOdaDurum->GetOdaBilgi(FPopupOdaKodu);
  if (!Oda)
    return;
  LabelPopupOda->SetCaption(Oda->OdaNo);
  LabelPopupDurum->SetCaption((Oda->Temiz ? QStringLiteral("Oda Temiz") : QStringLiteral("Oda Kirli")) +
                              QStringLiteral(" - ") +
                              (Oda->Arizali ? QStringLiteral("Arıza Var") : QStringLiteral("Arıza Yok")));
  // 1. Owners first, then the others; a later non-owner under the last top node.
  TTreeNodes *Nodes = TreeViewRez->Items();
  Nodes->BeginUpdate();
  Nodes->Clear();
  // Maps the address of each guest node to its stay. It is rebuilt together with the tree, because
  // the old addresses mean nothing once the nodes are cleared.
  QVariantMap Kodlar;
  TTreeNode *SonKok = nullptr;
  const auto EvetHayir = [](bool A) { return A ? QStringLiteral("Evet") : QStringLiteral("Hayır"); };
  const auto Ekle = [&](const TMusteri &M, bool ASahip) {
    // Lines without a bed or a name get no node, so the tree can stay empty although the room has
    // guest lines.
    if (M.YatakNo == 0 || M.MusteriAdSoyad.isEmpty())
      return;
    TTreeNode *N = nullptr;
    // An owner opens a new top node. Others hang under the last one: with owners A and D, a
    // further guest B goes under D. In a room without an owner the first guest becomes the top
    // node himself.
    if (ASahip || !SonKok) {
      N = Nodes->Add(nullptr, QStringLiteral("Yatak - ") + QString::number(M.YatakNo) + QStringLiteral(" - ") +
                                  M.MusteriAdSoyad);
      SonKok = N;
    } else {
      N = Nodes->AddChild(SonKok, QStringLiteral("Yatak-") + QString::number(M.YatakNo) + QStringLiteral(" - ") +
                                      M.MusteriAdSoyad);
    }
    N->SetBold(true);
    Kodlar.insert(QString::number(quintptr(N)), qlonglong(M.BLREZERVASYONKODU));
    QString Durum;
    // An unknown state leaves the text empty instead of showing a wrong one.
    switch (M.Durum) {
    case 0: Durum = QStringLiteral("Giriş Yaptı"); break;
    case 1: Durum = QStringLiteral("Çıkış Yaptı"); break;
    case 2: Durum = QStringLiteral("Rezerve Edildi"); break;
    case 3: Durum = QStringLiteral("İptal"); break;
    default: break;
    }
    Nodes->AddChild(N, QStringLiteral("Durumu        :   ") + Durum);
    Nodes->AddChild(N, QStringLiteral("Geliş Tarihi   :   ") + M.GelisTarihi + QStringLiteral(" - ") + M.GelisSaati);
    Nodes->AddChild(N, QStringLiteral("Gidiş Tarihi   :   ") + M.GidisTarihi + QStringLiteral(" - ") + M.GidisSaati);
    Nodes->AddChild(N, QStringLiteral("Oda Sahibi    :   ") + EvetHayir(M.OdaSahibi == 1));
    Nodes->AddChild(N, QStringLiteral("Bloke             :   ") + EvetHayir(M.Bloke == 1));
    Nodes->AddChild(N, QStringLiteral("BLKodu          :   ") + QString::number(M.BLREZERVASYONKODU));
  };
  // Two passes put the owners first whatever the order in Musteri, as a non-owner needs a top node
  // to hang under.
  for (const TMusteri &M : Oda->Musteri)
    if (M.OdaSahibi == 1)
      Ekle(M, true);
  for (const TMusteri &M : Oda->Musteri)
    if (M.OdaSahibi != 1)
      Ekle(M, false);
  Nodes->EndUpdate();
  TreeViewRez->setProperty("RezKodlari", Kodlar);
  TreeViewRez->FullExpand();
  // With the first guest selected, the button for the reservation has a stay to open without a
  // further click.
  if (Nodes->Count() > 0)
    Nodes->Item(0)->SetSelected(true);
  // 2. The information with its buttons, or only the new-stay part.
  const bool Bilgi = Nodes->Count() > 0 || !Oda->Musteri.empty();
  // An empty tree does not mean a free room: guest lines without a name still bring the
  // information face. The new-stay face is for a room without guest lines.
  PanelPopupBilgi->SetVisible(Bilgi);
  PanelPopupYeni->SetVisible(!Bilgi);
  DkPopup1->ShowPopup(PanelOdaPopup, QCursor::pos());
}

void TA_OdaAraF::YeniRezervasyon() {
  // Room and bed are copied before the popup closes and the form opens, so that nothing happening
  // meanwhile can change which bed is meant.
  const std::int64_t Oda = FPopupOdaKodu;
  const int Yatak = FSecilenYatak;
  if (DkPopup1->PopupShowing())
    DkPopup1->ClosePopup();
  // 1.
  AcilacakRezKodu = -2;
  // AcilacakRezKodu is set before this call, so the value is in place while the form opens. If the
  // form or its guest data set is not available afterwards, nothing is filled in.
  Genel::FormAc(K_RezKF);
  if (!K_RezKF || !K_RezKF->RezMus_Ds || !K_RezKF->RezMus_Ds->Active())
    return;
  // 2.-3. The guest line gets the room, its block and the bed.
  TDataSet *Ds = K_RezKF->RezMus_Ds;
  // Fields can be written just in edit or insert state. A data set already in one of them is left
  // as it is, so a line begun by the form is used and not a second one.
  if (Ds->State() == dsBrowse) {
    if (Ds->IsEmpty())
      Ds->Append();
    else
      Ds->Edit();
  }
  SecilenOdaKodu = Oda;
  Ds->FieldByName(QStringLiteral("BLODAKODU"))->SetAsLargeInt(Oda);
  Ds->FieldByName(QStringLiteral("BLOKE"))->SetAsInteger(Genel::OdaBlokeAktifMi(QString::number(Oda)));
  // YATAKTIP receives the bed number from 1 to 10. The line is not posted here and stays open for
  // the user to complete.
  Ds->FieldByName(QStringLiteral("YATAKTIP"))->SetAsInteger(Yatak);
}

// ---------------------------------------------------------------------------------------
// Colours

void TA_OdaAraF::HucreRengi(TField *Field, TFont &AFont, TColor &Background, bool Highlight) {
  // Highlighted cells keep the grid's own selection colours.
  if (Highlight || !Field || !RxMemData->Active())
    return;
  TRenkSekli *Zemin = nullptr, *Yazi = nullptr;
  const QString Ad = Field->FieldName();
  // 1. Room number and state: clean or dirty, faulty over that, blocked over everything
  // (every room is clean or dirty, so a block under them would never show).
  if (Ad == QStringLiteral("ODANOSTR") || Ad == QStringLiteral("DURUM")) {
    if (TOdalar *Oda = FOdaDurum->GetOdaBilgi(static_cast<std::int64_t>(
            std::llround(RxMemData->FieldByName(QStringLiteral("ODANO"))->AsFloat())))) {
      Zemin = Oda->Temiz ? TemizZemin : KirliZemin;
      Yazi = Oda->Temiz ? TemizYazi : KirliYazi;
      if (Oda->Arizali) {
        Zemin = ArizaliZemin;
        Yazi = ArizaliYazi;
      }
    }
    if (RxMemData->FieldByName(QStringLiteral("Blokeli"))->AsBoolean()) {
      Zemin = blokezeminrenk;
      Yazi = blokeyazirenk;
    }
  }
  // 2. By the cell's text.
  const QString T = Field->AsString().trimmed();
  if (T == QStringLiteral("Yok")) {
    Background = yatakyokrenk->BrushColor();
    // This legend entry has no text colour, so white is fixed and the method leaves before Yazi is
    // needed.
    AFont.Color = clWhite;
    return;
  }
  if (T == QStringLiteral("Dolu Tek") || T == QStringLiteral("Dolu")) {
    Zemin = tekdoluzeminrenk;
    Yazi = tekdoluyazirenk;
  } else if (T == QStringLiteral("Dolu Çift")) {
    Zemin = ciftdoluzeminrenk;
    Yazi = ciftdoluyazirenk;
  } else if (T == QStringLiteral("1 Dolu Çift")) {
    Zemin = cift1doluzemin;
    Yazi = cift1doluyazi;
  } else if (T == QStringLiteral("Boş Tek")) {
    Zemin = tekboszeminrenk;
    Yazi = tekbosyazirenk;
  } else if (T == QStringLiteral("Boş Çift")) {
    Zemin = ciftboszeminrenk;
    Yazi = ciftbosyazirenk;
  } else if (T == QStringLiteral("Rezerve Tek") || T == QStringLiteral("Rezerve Çift") ||
             T == QStringLiteral("Rezerve")) {
    Zemin = rezervezeminrenk;
    Yazi = rezerveyazirenk;
  }
  // A text without a legend entry keeps the grid's colours. Testing Zemin is enough, as every
  // branch that sets it sets Yazi too.
  if (!Zemin)
    return;
  Background = Zemin->BrushColor();
  AFont.Color = Yazi->BrushColor();
}

// Colours a guest row in two steps, where the later one wins. The room state colours the ODANO
// cell, then the state of the stay may recolour every cell of the row.
void TA_OdaAraF::MisafirHucreRengi(TField *Field, TFont &AFont, TColor &Background, bool Highlight) {
  TDataSet *Q = FOdaDurum->QMisafirListesi;
  if (Highlight || !Field || !Q || !Q->Active() || Q->IsEmpty())
    return;
  TRenkSekli *Zemin = nullptr, *Yazi = nullptr;
  if (Field->FieldName() == QStringLiteral("ODANO")) {
    if (TOdalar *Oda =
            FOdaDurum->GetOdaBilgi(static_cast<std::int64_t>(Q->FieldByName(QStringLiteral("BLODAKODU"))->AsLargeInt()))) {
      Zemin = Oda->Temiz ? TemizZemin : KirliZemin;
      Yazi = Oda->Temiz ? TemizYazi : KirliYazi;
      if (Oda->Arizali) {
        Zemin = ArizaliZemin;
        Yazi = ArizaliYazi;
      }
    }
  }
  const int Durum = Q->FieldByName(QStringLiteral("DURUM"))->AsInteger();
  // A stay with state 0 paints over the room colour as well. With state 1 or 3 no branch applies:
  // ODANO keeps the clean, dirty or faulty colour and the other cells stay as the grid has them.
  if (Durum == 0) {
    Zemin = tekdoluzeminrenk;
    Yazi = tekdoluyazirenk;
  } else if (Durum == 2) {
    Zemin = rezervezeminrenk;
    Yazi = rezerveyazirenk;
  }
  if (!Zemin)
    return;
  Background = Zemin->BrushColor();
  AFont.Color = Yazi->BrushColor();
}

void TA_OdaAraF::SekilTiklandi(TRenkSekli *ASekil) {
  // Without a new colour nothing is saved or repainted.
  if (!ASekil->RenkSec(this, ColorDialog1))
    return;
  // Kept at once, not only when the form closes.
  FormStorage1->SaveFormPlacement();
  // The cell handlers read the shapes at each paint, so a repaint is enough for both grids. The
  // graphic keeps its own copies and takes a new colour with its next load.
  DKRXDBGrid1->viewport()->update();
  DKRXDBGrid2->viewport()->update();
}
