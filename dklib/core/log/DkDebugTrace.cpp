/*
 * Sends debug text to a replaceable output, standard error by default, as long as a shared flag is
 * on. An application events component, created once the event loop runs, passes each message to
 * DebugTraceMessage, where two message numbers turn the flag on and off. DebugTrace checks the
 * flag, puts the context in front and cuts long text into numbered pieces. DkOutputDebugString
 * does not look at the flag, so direct calls always write.
 */
#include "dklib/core/log/DkDebugTrace.h"

#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Application.h"

#include <QCoreApplication>
#include <QPointer>
#include <QUuid>
#include <atomic>
#include <cstdio>
#include <mutex>

namespace {

constexpr int CPieceLength = 500;

// Written on the main thread; other threads may see a change late.
std::atomic<bool> GTraceActive{false};

std::mutex &OutputLock() {
  static std::mutex M;
  return M;
}

TDkDebugOutputProc &OutputProc() {
  static TDkDebugOutputProc P;
  return P;
}

void DefaultOutput(const QString &AText) {
  const QByteArray Line = AText.toUtf8() + '\n';
  std::fwrite(Line.constData(), 1, static_cast<size_t>(Line.size()), stderr);
  std::fflush(stderr);
}

// Switches the trace on the viewer's messages; they go on to their destination.
class TDkApplicationEvents : public TApplicationEvents {
public:
  explicit TDkApplicationEvents(TComponent *AOwner) : TApplicationEvents(AOwner) {
    OnMessage = [](TMessage &Msg, bool &) { DebugTraceMessage(Msg.Msg); };
  }
  QString ClassName() const override { return QStringLiteral("TDkApplicationEvents"); }
};

QPointer<TDkApplicationEvents> GApplicationEvents;

// Frees the component at the end of the run unless its owner, the application, has.
struct TApplicationEventsRelease {
  ~TApplicationEventsRelease() {
    if (GApplicationEvents && !GApplicationEvents->ComponentState().Contains(csDestroying))
      delete GApplicationEvents.data();
  }
} GApplicationEventsRelease;

// Runs while the application object is being built: the component is made as the first
// thing its event loop does, ahead of every message posted later.
void ScheduleInstall() {
  if (QCoreApplication *App = QCoreApplication::instance())
    QMetaObject::invokeMethod(App, [] { DebugTraceInstall(); }, Qt::QueuedConnection);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(ScheduleInstall)

TApplicationEvents *DebugTraceInstall() {
  // Calling this again returns the existing component. Before the Application exists it creates
  // nothing and returns null.
  if (!GApplicationEvents && Application)
    GApplicationEvents = new TDkApplicationEvents(Application);
  return GApplicationEvents.data();
}

TApplicationEvents *DebugTraceApplicationEvents() { return GApplicationEvents.data(); }

void DkOutputDebugString(const QString &AText) {
  TDkDebugOutputProc Proc;
  {
    // The procedure is copied under the lock but called after its release, so it may itself write
    // or replace the output without a deadlock. A procedure just replaced can therefore still be
    // running.
    std::lock_guard<std::mutex> Guard(OutputLock());
    Proc = OutputProc();
  }
  if (Proc)
    Proc(AText);
  else
    DefaultOutput(AText);
}

TDkDebugOutputProc SetDebugOutputProc(TDkDebugOutputProc AProc) {
  std::lock_guard<std::mutex> Guard(OutputLock());
  TDkDebugOutputProc Previous = std::move(OutputProc());
  OutputProc() = std::move(AProc);
  return Previous;
}

bool DebugTraceActive() { return GTraceActive.load(std::memory_order_relaxed); }

void DebugTraceSetActive(bool AValue) { GTraceActive.store(AValue, std::memory_order_relaxed); }

void DebugTraceMessage(unsigned AMsg) {
  if (AMsg == WM_DEBUGTRACEAC)
    DebugTraceSetActive(true);
  else if (AMsg == WM_DEBUGTRACEKAPAT)
    DebugTraceSetActive(false);
}

void DebugTrace(const QString &AMsg, const QString &AContext) {
  if (!DebugTraceActive())
    return;
  const QString Text = Trim(AContext).isEmpty() ? AMsg : AContext + QLatin1Char(':') + AMsg;
  if (Text.isEmpty())
    return;
  if (Text.size() <= CPieceLength) {
    DkOutputDebugString(Text);
    return;
  }
  const QString Id = QUuid::createUuid().toString(QUuid::Id128).toUpper();
  // Rounds up: 1200 characters give (1200 + 499) / 500 = 3 pieces of 500, 500 and 200.
  const qsizetype Count = (Text.size() + CPieceLength - 1) / CPieceLength;
  for (qsizetype I = 0; I < Count; ++I) {
    // At least two pieces exist here, so first and last never coincide; 501 characters give a
    // start and an end with no middle.
    const char *Tag = I == 0 ? "DKPARSESTR" : I == Count - 1 ? "DKPARSEEND" : "DKPARSECON";
    // The id and the piece are filled in by one arg call, so a "%1" within the traced text is not
    // taken for a placeholder.
    DkOutputDebugString(QStringLiteral("%1|*_*|%2|*_*|%3|*_*|%4")
                            .arg(QLatin1String(Tag))
                            .arg(I + 1)
                            .arg(Id, Text.mid(I * CPieceLength, CPieceLength)));
  }
}
