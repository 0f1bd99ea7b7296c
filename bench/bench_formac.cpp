// Opening a record card with the open-form routine Genel::FormAc inside the main form
// (the form made, WM_DEFAULTAYARYUKLE sent, shown as an MDI child with its tab, then
// prepared by FormHazirla) against the same widgets in a plain QMdiSubWindow of a plain
// QMdiArea, both sides in one run. The card: a header, a tool bar of six buttons, a
// record navigator and 24 captioned edits on two panels. A round opens the form, lets it
// be painted and frees it again; the counters give the milliseconds of a round and the
// routine's time as a ratio of the plain one. The main form is shown as after the start
// (no sign-in dialog: the start-up step is over), so that the program ends by itself; a
// round in which the form is not made, or a window that never shows, fails the run.
#include "dklib/controls/DkDBNavigatorU.h"
#include "dklib/controls/DkFormHeaderU.h"
#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/D_GenelU.h"
#include "misafira/shell/GenelU.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/vcl/Application.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>
#include <benchmark/benchmark.h>

namespace {

constexpr int Alanlar = 24;

// A record card as the modules build theirs: its controls made in the constructor; the
// open-form routine makes it an MDI child afterwards.
class TK_BenchKartF : public TForm {
  Q_OBJECT
public:
  explicit TK_BenchKartF(TComponent *AOwner) : TForm(AOwner) {
    SetName(QStringLiteral("K_BenchKartF"));
    resize(640, 520);
    auto *H = new TDKFormHeader(this);
    H->SetName(QStringLiteral("DkFormHeader1"));
    H->SetParent(this);
    H->SetAlign(alTop);
    H->SetHeight(40);
    H->SetTitle(QStringLiteral("Misafir Kartı"));
    auto *Bar = new TToolBar(this);
    Bar->SetName(QStringLiteral("ToolBar1"));
    Bar->SetParent(this);
    for (int I = 0; I < 6; ++I) {
      auto *B = new TToolButton(this);
      B->SetName(QStringLiteral("ToolButton%1").arg(I + 1));
      B->SetParent(Bar);
      B->SetCaption(QStringLiteral("İşlem %1").arg(I + 1));
    }
    auto *Alt = new TPanel(this);
    Alt->SetName(QStringLiteral("PanelAlt"));
    Alt->SetParent(this);
    Alt->SetAlign(alBottom);
    Alt->SetHeight(30);
    auto *Nav = new TDkDBNavigator(this);
    Nav->SetName(QStringLiteral("DkDBNavigator1"));
    Nav->SetParent(Alt);
    Nav->SetAlign(alClient);
    for (int P = 0; P < 2; ++P) {
      auto *Panel = new TPanel(this);
      Panel->SetName(QStringLiteral("Panel%1").arg(P + 1));
      Panel->SetParent(this);
      Panel->SetAlign(P == 0 ? alLeft : alClient);
      Panel->SetWidth(320);
      for (int I = 0; I < Alanlar / 2; ++I) {
        auto *L = new TLabel(this);
        L->SetName(QStringLiteral("Label%1_%2").arg(P).arg(I));
        L->SetParent(Panel);
        L->SetCaption(QStringLiteral("Alan %1").arg(P * 12 + I + 1));
        L->SetBounds(8, 8 + I * 28, 90, 20);
        auto *E = new TEdit(this);
        E->SetName(QStringLiteral("Edit%1_%2").arg(P).arg(I));
        E->SetParent(Panel);
        E->SetBounds(100, 6 + I * 28, 200, 24);
      }
    }
  }
  QString ClassName() const override { return QStringLiteral("TK_BenchKartF"); }
};

// The same widgets, plain.
QWidget *PlainCard() {
  auto *W = new QWidget;
  W->resize(640, 520);
  auto *Lay = new QVBoxLayout(W);
  auto *H = new QLabel(QStringLiteral("Misafir Kartı"));
  H->setFixedHeight(40);
  Lay->addWidget(H);
  auto *Bar = new QToolBar;
  for (int I = 0; I < 6; ++I) {
    auto *B = new QToolButton;
    B->setText(QStringLiteral("İşlem %1").arg(I + 1));
    Bar->addWidget(B);
  }
  Lay->addWidget(Bar);
  auto *Row = new QWidget;
  Lay->addWidget(Row, 1);
  for (int P = 0; P < 2; ++P) {
    auto *Panel = new QFrame(Row);
    Panel->setGeometry(P * 320, 0, 320, 360);
    for (int I = 0; I < Alanlar / 2; ++I) {
      auto *L = new QLabel(QStringLiteral("Alan %1").arg(P * 12 + I + 1), Panel);
      L->setGeometry(8, 8 + I * 28, 90, 20);
      auto *E = new QLineEdit(Panel);
      E->setGeometry(100, 6 + I * 28, 200, 24);
    }
  }
  auto *Nav = new QFrame;
  Nav->setFixedHeight(30);
  auto *NavLay = new QHBoxLayout(Nav);
  for (int I = 0; I < 11; ++I)
    NavLay->addWidget(new QToolButton);
  Lay->addWidget(Nav);
  return W;
}

void Settle() {
  for (int I = 0; I < 3; ++I) {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

struct TOrtam {
  QMdiArea Plain;
  bool Hazir = false;
  TOrtam() {
    D_Genel = new TD_Genel(Application);
    CreateForm<TAnaF>(Application);
    Application->SetMainForm(AnaF);
    // Showing the main form asks for no sign-in: the program's start-up step is done.
    ProgramYukleniyor = false;
    AnaF->Show();
    Plain.resize(1024, 768);
    Plain.show();
    QElapsedTimer W;
    W.start();
    while (!(Plain.windowHandle() && Plain.windowHandle()->isExposed()) && W.elapsed() < 5000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    Hazir = Plain.windowHandle() && Plain.windowHandle()->isExposed() && AnaF->isVisible();
    Settle();
  }
  // Freed as the program frees them, the main form before the data module.
  ~TOrtam() {
    Application->SetMainForm(nullptr);
    delete AnaF;
    delete D_Genel;
    D_Genel = nullptr;
    Settle();
  }
};

TOrtam *OrtamNesnesi = nullptr;
TOrtam &Ortam() { return *OrtamNesnesi; }

TK_BenchKartF *K_BenchKartF = nullptr;

// One round of the open-form routine: open, paint, free; -1 when no form was made.
[[gnu::noinline]] double FormAcTuru() {
  QElapsedTimer T;
  T.start();
  Genel::FormAc(K_BenchKartF);
  if (!K_BenchKartF)
    return -1;
  K_BenchKartF->repaint();
  const double Ms = double(T.nsecsElapsed()) / 1e6;
  delete K_BenchKartF;
  K_BenchKartF = nullptr;
  Settle();
  return Ms;
}

// One round of the plain side.
[[gnu::noinline]] double PlainTuru() {
  QElapsedTimer T;
  T.start();
  QMdiSubWindow *S = Ortam().Plain.addSubWindow(PlainCard());
  // The frame at the card's size with its border, as the open-form routine sizes it: the
  // area would otherwise give it the card's size hint and clip most edits away unpainted.
  S->resize(640 + S->width() - S->contentsRect().width(), 520 + S->height() - S->contentsRect().height());
  S->show();
  S->repaint();
  const double Ms = double(T.nsecsElapsed()) / 1e6;
  delete S;
  Settle();
  return Ms;
}

void BM_FormAcKart(benchmark::State &AState) {
  TOrtam O;
  OrtamNesnesi = &O;
  const auto Birak = qScopeGuard([] { OrtamNesnesi = nullptr; });
  if (!O.Hazir) {
    AState.SkipWithError("the windows were not shown within five seconds");
    return;
  }
  // One round of each side first: fonts, styles and caches are made on first use.
  if (FormAcTuru() < 0) {
    AState.SkipWithError("Genel::FormAc made no form");
    return;
  }
  PlainTuru();
  double FormAc = 1e300, Plain = 1e300;
  for (auto _ : AState)
    // The best of ten rounds of each side, taken in turns (the machine is shared).
    for (int Round = 0; Round < 10; ++Round) {
      const double Ms = FormAcTuru();
      if (Ms < 0) {
        AState.SkipWithError("Genel::FormAc made no form");
        return;
      }
      FormAc = std::min(FormAc, Ms);
      Plain = std::min(Plain, PlainTuru());
    }
  AState.counters["formac_ms"] = FormAc;
  AState.counters["plain_ms"] = Plain;
  AState.counters["ratio"] = FormAc / Plain;
}
BENCHMARK(BM_FormAcKart)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

#include "bench_formac.moc"
