// One full repaint of the room rack's tile view with 500 rooms in sight (each tile with its
// gradient, its guest lines and the leaving-today test, which reads the database once per
// paint), against a plain QListView in icon mode painting 500 icons with captions of the
// same cell size, in the same run. The counter vs_listview is the rack's time over the
// plain view's. The baseline is registered (and so runs) first.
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

#include <QListView>
#include <QPainter>
#include <QStandardItemModel>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int Odalar = 500;
constexpr int Hucre = 80;
// Room to show every tile at once: ten floors of fifty rooms.
const QSize Alan(52 * (Hucre + 8), 10 * (24 + Hucre + 8) + 40);

// Rooms on ten floors; every room holds one stay of two checked-in guests from yesterday,
// a third of them leaving on the day the database was made.
void VeriYaz(TADConnection &C) {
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

BenchOtel::TOtel &Otel() {
  static BenchOtel::TOtel O(QStringLiteral("rack-v1.fdb"), VeriYaz);
  return O;
}

double gDuzListe = 0;

// (a) A plain icon view: 500 items with an icon of the cell's size and a caption.
void BM_DuzListeGorunumu(benchmark::State &State) {
  QStandardItemModel Model;
  QPixmap Simge(Hucre, Hucre - 16);
  Simge.fill(QColor(0xB3, 0xE5, 0xFC));
  for (int I = 0; I < Odalar; ++I)
    Model.appendRow(new QStandardItem(QIcon(Simge), QString::number(101 + I)));
  QListView View;
  View.setViewMode(QListView::IconMode);
  View.setResizeMode(QListView::Adjust);
  View.setMovement(QListView::Static);
  View.setSpacing(4);
  View.setIconSize(Simge.size());
  View.setGridSize(QSize(Hucre + 8, Hucre + 8));
  View.setModel(&Model);
  View.resize(Alan);
  View.show();
  QCoreApplication::processEvents();
  gDuzListe = BenchOtel::Olc(State, [&] { View.viewport()->repaint(); });
  State.counters["items"] = Model.rowCount();
}

// (b) The rack's tiles.
void BM_RafKutulari(benchmark::State &State) {
  Otel();
  auto *F = new TK_RezervasyonF(nullptr);
  F->AfterConstruction();
  F->JvTracker1->setValue(Hucre);
  F->JvTracker2->setValue(Hucre);
  F->RadioODA_DURUM->SetItemIndex(TK_RezervasyonF::odHepsi);
  F->resize(Alan.width() + 20, Alan.height() + 200);
  F->show();
  F->FiltreleExecute(nullptr);
  QCoreApplication::processEvents();
  TEasyListview *V = F->rzGrafikEasyListView;
  const int Once = F->BugunCikacakSorguSayisi();
  const double Sure = BenchOtel::Olc(State, [&] { V->viewport()->repaint(); });
  State.counters["items"] = V->Items()->Count();
  State.counters["queries_per_paint"] =
      double(F->BugunCikacakSorguSayisi() - Once) / double(std::max<std::int64_t>(1, State.iterations()));
  State.counters["vs_listview"] = gDuzListe > 0 ? Sure / gDuzListe : 0;
  delete F;
}

} // namespace

BENCHMARK(BM_DuzListeGorunumu)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_RafKutulari)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
