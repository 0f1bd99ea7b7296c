#include "dklib/core/log/DkDebugTrace.h"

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

bool IsBlank(const QString &S) {
  for (const QChar C : S)
    if (C.unicode() > ' ')
      return false;
  return true;
}

} // namespace

void DkOutputDebugString(const QString &AText) {
  TDkDebugOutputProc Proc;
  {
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
  const QString Text = IsBlank(AContext) ? AMsg : AContext + QLatin1Char(':') + AMsg;
  if (Text.isEmpty())
    return;
  if (Text.size() <= CPieceLength) {
    DkOutputDebugString(Text);
    return;
  }
  const QString Id = QUuid::createUuid().toString(QUuid::Id128).toUpper();
  const qsizetype Count = (Text.size() + CPieceLength - 1) / CPieceLength;
  for (qsizetype I = 0; I < Count; ++I) {
    const char *Tag = I == 0 ? "DKPARSESTR" : I == Count - 1 ? "DKPARSEEND" : "DKPARSECON";
    DkOutputDebugString(QStringLiteral("%1|*_*|%2|*_*|%3|*_*|%4")
                            .arg(QLatin1String(Tag))
                            .arg(I + 1)
                            .arg(Id, Text.mid(I * CPieceLength, CPieceLength)));
  }
}
