// One full repaint of the room rack's tile view with 100, 1,000 and 5,000 rooms, every tile in
// sight (each tile with its gradient, its guest lines and the leaving-today test, which reads
// the database once per paint), against a plain QListView in icon mode painting as many icons
// with captions of the same cell size, in the same run. The counter vs_listview is the rack's
// time over the plain view's. For each size the baseline is registered (and so runs) first.
// Beside it, a change of the cell height by a pixel and the paints the event loop makes of it
// (every tile drawn afresh, as after a change of the tile size), on both sides in turns, change
// by change: the counter resize_vs_listview; paints_per_resize and items_in_sight (listview_...
// for the plain view) show that both sides paint as often and as many cells.
//
// The test hotel: bench/BenchOtel.h.
#include "bench/BenchOtel.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/general/DkGenelU.h"
#include "misafira/frontoffice/K_RezervasyonU.h"
#include "misafira/shell/D_GenelU.h"
#include "platform/db/ADConnection.h"
#include "platform/ui/EasyListview.h"
#include "platform/ui/ExtCtrls.h"

#include <QImage>
#include <QListView>
#include <QPainter>
#include <QStandardItemModel>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
#include <memory>
#include <utility>

namespace {

constexpr int Hucre = 80;
// The changes of the cell height timed, a pixel each.
constexpr int BoyutTurlari = 6;
// Room to show every tile at once, up to the last height timed: floors of fifty rooms. Both
// views get this size.
QSize Alan(int AOdalar) {
  return QSize(52 * (Hucre + 8), (AOdalar + 49) / 50 * (24 + Hucre + BoyutTurlari + 8) + 40);
}

// Rooms on floors of fifty; every room holds one stay of two checked-in guests from yesterday,
// a third of them leaving on the day the database was made.
void VeriYaz(TADConnection &C, int Odalar) {
  C.ExecSQL(QStringLiteral(
      "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
      "INSERT INTO ODA_KAYIT (ODABLKODU, ODANO, KAT, TELEFON, TDURUM, ARIZALI, ODA_TIP, BLOKEAKTIF, YTIP1, YTIP2, "
      "YCESIT1, YCESIT2) VALUES (:I, (1 + (:I - 1) / 50) || LPAD(MOD(:I - 1, 50) + 1, 2, '0'), 1 + (:I - 1) / 50, "
      "'T' || :I, MOD(:I, 2), IIF(MOD(:I, 37) = 0, 1, 0), 'STANDART', 0, '1', '1', 0, 1); "
      "INSERT INTO REZERVASYON (BLRZKODU, GELIS_TARIHI, GELIS_SAAT, GIDIS_TARIHI, GIDIS_SAAT, REZERVE, ODAKODU) "
      "VALUES (:I, CURRENT_DATE - 1, TIME '14:00:00', CURRENT_DATE + MOD(:I, 3), TIME '11:00:00', 0, :I); "
      "INSERT INTO MUSTERI (BLKODU, ADI, SOYADI) VALUES (2 * :I, 'Misafir' || :I, 'Şahinoğlu'); "
      "INSERT INTO MUSTERI (BLKODU, ADI, SOYADI) VALUES (2 * :I + 1, 'Konuk' || :I, 'Karamanlıoğulları'); "
      "INSERT INTO REZERVASYON_MUSTERI (BLKODU, BLREZERVASYONKODU, BLMUSTERIKODU, BLODAKODU, YATAKTIP, ODASAHIBI, "
      "BLOKE, DURUM) VALUES (2 * :I, :I, 2 * :I, :I, 1, 1, 0, 0); "
      "INSERT INTO REZERVASYON_MUSTERI (BLKODU, BLREZERVASYONKODU, BLMUSTERIKODU, BLODAKODU, YATAKTIP, ODASAHIBI, "
      "BLOKE, DURUM) VALUES (2 * :I + 1, :I, 2 * :I + 1, :I, 2, 0, 0, 0); "
      "I = I + 1; END END")
                .arg(Odalar));
  C.Commit();
}

// The hotel of AOdalar rooms, made on first use; the program's globals point to it.
BenchOtel::TOtel &Otel(int AOdalar) {
  static std::map<int, std::unique_ptr<BenchOtel::TOtel>> Oteller;
  auto &O = Oteller[AOdalar];
  if (!O)
    O = std::make_unique<BenchOtel::TOtel>(QStringLiteral("rack-v2-%1.fdb").arg(AOdalar),
                                           [AOdalar](TADConnection &C) { VeriYaz(C, AOdalar); });
  gDkZenvaraGenel = O->Genel;
  D_Genel = O->DM;
  return *O;
}

// The plain view's paint time for each number of rooms; the view itself, kept from its run for
// the rack's, where the changes of the cell height are timed in turns with the rack's.
std::map<int, double> gDuzListe;
struct TDuzGorunum {
  QStandardItemModel Model;
  QListView View;
};
std::map<int, std::unique_ptr<TDuzGorunum>> gDuzGorunumler;

// Counts the paints of a widget.
class TBoyaSayaci : public QObject {
public:
  explicit TBoyaSayaci(QWidget *AWidget) : FWidget(AWidget) { AWidget->installEventFilter(this); }
  ~TBoyaSayaci() override { FWidget->removeEventFilter(this); }
  int Sayi = 0;

protected:
  bool eventFilter(QObject *, QEvent *AEvent) override {
    if (AEvent->type() == QEvent::Paint)
      ++Sayi;
    return false;
  }

private:
  QWidget *FWidget;
};

// The time of a change of the cell height (ABoyut makes it) with the paints it causes as the
// program's event loop runs them: three passes of the loop, for the view's layout (on a
// timer), the paint that asks for and any paint asked for while it was painted.
template <typename F> double BoyutDegisimi(F ABoyut) {
  const auto T0 = std::chrono::steady_clock::now();
  ABoyut();
  for (int Tur = 0; Tur < 3; ++Tur)
    QCoreApplication::processEvents();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - T0).count();
}

// The items of a view whose cells the viewport shows, whole or in part.
int Gorunenler(QAbstractItemView *AView) {
  int N = 0;
  const QRect Alan = AView->viewport()->rect();
  for (int R = 0; R < AView->model()->rowCount(); ++R) {
    const QModelIndex I = AView->model()->index(R, 0);
    if (!I.data(TEasyListview::IsGroupRole).toBool() && AView->visualRect(I).intersects(Alan))
      ++N;
  }
  return N;
}

// (a) A plain icon view: an item for each room with an icon of the cell's size and a caption.
void BM_DuzListeGorunumu(benchmark::State &State) {
  const int Odalar = int(State.range(0));
  auto &D = gDuzGorunumler[Odalar];
  D = std::make_unique<TDuzGorunum>();
  QStandardItemModel &Model = D->Model;
  QPixmap Simge(Hucre, Hucre - 16);
  Simge.fill(QColor(0xB3, 0xE5, 0xFC));
  for (int I = 0; I < Odalar; ++I)
    Model.appendRow(new QStandardItem(QIcon(Simge), QString::number(101 + I)));
  QListView &View = D->View;
  View.setViewMode(QListView::IconMode);
  View.setResizeMode(QListView::Adjust);
  View.setMovement(QListView::Static);
  View.setSpacing(4);
  View.setIconSize(Simge.size());
  View.setGridSize(QSize(Hucre + 8, Hucre + 8));
  View.setModel(&Model);
  View.resize(Alan(Odalar));
  View.show();
  QCoreApplication::processEvents();
  gDuzListe[Odalar] = BenchOtel::Olc(State, [&] { View.viewport()->repaint(); });
  State.counters["items"] = Model.rowCount();
}

// With MISAFIRA_BENCH_RACK_SHOTS set to a folder, the rack's tiles are also written there as
// pictures after several changes of the tile size (not timed): at each size the paint that
// sees the size first, the one after it and a third one, so that two builds' tiles can be
// compared pixel for pixel (sums.txt: a checksum of each whole picture; the PNG files: the
// top left part of each, the whole one for a small hotel).
void Resimler(TK_RezervasyonF *F, int AOdalar) {
  BenchOtel::TResimKaydi Kayit("MISAFIRA_BENCH_RACK_SHOTS");
  if (!Kayit.IsOpen())
    return;
  QWidget *Vp = F->rzGrafikEasyListView->viewport();
  // Width and height: a pixel, some pixels, back to a size seen before, both at once.
  const std::pair<int, int> Boyutlar[] = {{Hucre, Hucre + 1}, {Hucre, Hucre + 2}, {Hucre, Hucre + 17},
                                          {Hucre + 1, Hucre + 17}, {Hucre + 40, Hucre + 60},
                                          {Hucre, Hucre + 2}, {140, 140}, {Hucre, Hucre}};
  for (const auto &[G, Y] : Boyutlar) {
    F->JvTracker1->setValue(G);
    F->JvTracker2->setValue(Y);
    QCoreApplication::processEvents();
    for (int Kez = 1; Kez <= 3; ++Kez) {
      // At the screen's resolution, so that the lines are laid out as on the screen.
      QImage Resim(Vp->size(), QImage::Format_RGB32);
      Resim.setDotsPerMeterX(qRound(Vp->logicalDpiX() / 0.0254));
      Resim.setDotsPerMeterY(qRound(Vp->logicalDpiY() / 0.0254));
      Vp->render(&Resim);
      const QString Ad = QStringLiteral("rack-%1-%2x%3-%4").arg(AOdalar).arg(G).arg(Y).arg(Kez);
      Kayit.Yaz(Ad, Resim, AOdalar <= 100 ? Resim : Resim.copy(0, 0, 1400, 1000));
    }
  }
}

// (b) The rack's tiles.
void BM_RafKutulari(benchmark::State &State) {
  const int Odalar = int(State.range(0));
  Otel(Odalar);
  auto *F = new TK_RezervasyonF(nullptr);
  F->AfterConstruction();
  F->JvTracker1->setValue(Hucre);
  F->JvTracker2->setValue(Hucre);
  F->RadioODA_DURUM->SetItemIndex(TK_RezervasyonF::odHepsi);
  F->resize(Alan(Odalar).width() + 20, Alan(Odalar).height() + 200);
  F->show();
  F->FiltreleExecute(nullptr);
  QCoreApplication::processEvents();
  TEasyListview *V = F->rzGrafikEasyListView;
  // The tile view of the plain view's size: the form grows or shrinks by the difference.
  F->resize(F->size() + Alan(Odalar) - V->size());
  QCoreApplication::processEvents();
  if (V->size() != Alan(Odalar))
    State.SkipWithError("the tile view is not of the plain view's size");
  const int Once = F->BugunCikacakSorguSayisi();
  const double Sure = BenchOtel::Olc(State, [&] { V->viewport()->repaint(); });
  State.counters["items"] = V->Items()->Count();
  State.counters["queries_per_paint"] =
      double(F->BugunCikacakSorguSayisi() - Once) / double(std::max<std::int64_t>(1, State.iterations()));
  // BoyutTurlari changes of the cell height, a pixel more each time (so that no tile of that
  // size was drawn before), the plain view's and the rack's in turns: their mean times.
  std::unique_ptr<TDuzGorunum> Duz = std::move(gDuzGorunumler[Odalar]);
  gDuzGorunumler.erase(Odalar);
  double Boyut = 0, DuzBoyut = 0;
  {
    TBoyaSayaci Raf(V->viewport());
    std::optional<TBoyaSayaci> Duzde;
    if (Duz)
      Duzde.emplace(Duz->View.viewport());
    for (int I = 0; I < BoyutTurlari; ++I) {
      const int H = Hucre + 1 + I;
      if (Duz)
        DuzBoyut += BoyutDegisimi([&] { Duz->View.setGridSize(QSize(Hucre + 8, H + 8)); }) / BoyutTurlari;
      Boyut += BoyutDegisimi([&] { F->JvTracker2->setValue(H); }) / BoyutTurlari;
    }
    State.counters["paints_per_resize"] = double(Raf.Sayi) / BoyutTurlari;
    State.counters["items_in_sight"] = Gorunenler(V);
    if (Duz) {
      State.counters["listview_paints_per_resize"] = double(Duzde->Sayi) / BoyutTurlari;
      State.counters["listview_items_in_sight"] = Gorunenler(&Duz->View);
    }
  }
  Duz.reset();
  const double DuzSure = gDuzListe[Odalar];
  State.counters["resize_paint_ms"] = Boyut * 1e3;
  State.counters["listview_resize_paint_ms"] = DuzBoyut * 1e3;
  // A ratio only where its baseline was measured in this run.
  if (DuzBoyut > 0)
    State.counters["resize_vs_listview"] = Boyut / DuzBoyut;
  if (DuzSure > 0)
    State.counters["vs_listview"] = Sure / DuzSure;
  if (V->Items()->Count() != Odalar)
    State.SkipWithError("rooms missing");
  std::printf("rack paint, %d rooms: %.1f ms, QListView icon mode: %.1f ms, ratio %.2f\n", Odalar, Sure * 1e3,
              DuzSure * 1e3, DuzSure > 0 ? Sure / DuzSure : 0);
  std::printf("rack cell height changed and painted, %d rooms: %.1f ms, QListView icon mode: %.1f ms, ratio %.2f\n",
              Odalar, Boyut * 1e3, DuzBoyut * 1e3, DuzBoyut > 0 ? Boyut / DuzBoyut : 0);
  Resimler(F, Odalar);
  delete F;
}

} // namespace

// The sides in turns: for each size the plain view, then the rack.
int gKayit = [] {
  // About the same time for each size: a paint of 100 rooms takes a few milliseconds.
  for (const auto &[N, Turlar] : {std::pair{100, 200}, std::pair{1000, 40}, std::pair{5000, 10}}) {
    benchmark::RegisterBenchmark("BM_DuzListeGorunumu", BM_DuzListeGorunumu)
        ->Arg(N)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(Turlar);
    benchmark::RegisterBenchmark("BM_RafKutulari", BM_RafKutulari)
        ->Arg(N)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(Turlar);
  }
  return 0;
}();
