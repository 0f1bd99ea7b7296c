#include "platform/rtl/StackTrace.h"

#include "platform/rtl/Exceptions.h"

#include <QFileInfo>

#include <backtrace.h>
#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <cstdlib>
#include <memory>

namespace {

// The reader of the symbol and debug information, made once for the process (it reads
// the files lazily and is safe to use from several threads).
backtrace_state *State() {
  static backtrace_state *S = backtrace_create_state(nullptr, 1, [](void *, const char *, int) {}, nullptr);
  return S;
}

QString Demangled(const char *AName) {
  if (!AName)
    return QString();
  int Status = 0;
  std::unique_ptr<char, void (*)(void *)> D(abi::__cxa_demangle(AName, nullptr, nullptr, &Status), std::free);
  return QString::fromUtf8(Status == 0 && D ? D.get() : AName);
}

struct TSymbol {
  const char *Name = nullptr;
  uintptr_t Start = 0;
};

struct TLine {
  const char *File = nullptr;
  int Line = 0;
};

TSymbol SymbolAt(uintptr_t APc) {
  TSymbol R;
  backtrace_syminfo(
      State(), APc,
      [](void *AData, uintptr_t, const char *AName, uintptr_t AValue, uintptr_t) {
        auto *S = static_cast<TSymbol *>(AData);
        S->Name = AName;
        S->Start = AValue;
      },
      [](void *, const char *, int) {}, &R);
  return R;
}

// The source line of an address; for code inlined into a procedure, the line of the
// procedure the symbol names (the outermost one).
TLine LineAt(uintptr_t APc) {
  TLine R;
  backtrace_pcinfo(
      State(), APc,
      [](void *AData, uintptr_t, const char *AFile, int ALine, const char *) {
        if (AFile && ALine > 0)
          *static_cast<TLine *>(AData) = TLine{AFile, ALine};
        return 0;
      },
      [](void *, const char *, int) {}, &R);
  return R;
}

QString Hex(quintptr AValue, int ADigits) {
  return QStringLiteral("%1").arg(static_cast<qulonglong>(AValue), ADigits, 16, QLatin1Char('0')).toUpper();
}

bool IsExceptionClassName(const QString &AName) {
  return AName == QLatin1String("Exception") ||
         (AName.size() > 1 && AName.at(0) == QLatin1Char('E') && AName.at(1).isUpper());
}

// A frame of a constructor of an exception class: "EAbort::EAbort(QString const&)", or
// "EAbort::Exception(QString const&)" for a constructor the class inherits. The classes
// of the exception family are named "Exception" or "E" and a capital letter.
bool IsExceptionConstructor(const QString &AProc) {
  const QString Proc = QString(AProc).replace(QLatin1String("(anonymous namespace)"), QLatin1String("{anonymous}"));
  const qsizetype Paren = Proc.indexOf(QLatin1Char('('));
  const QString Qualified = Paren < 0 ? Proc : Proc.left(Paren);
  const qsizetype Last = Qualified.lastIndexOf(QLatin1String("::"));
  if (Last <= 0)
    return false;
  const QString Owner = Qualified.left(Last);
  const qsizetype OwnerSep = Owner.lastIndexOf(QLatin1String("::"));
  return IsExceptionClassName(Qualified.mid(Last + 2)) &&
         IsExceptionClassName(OwnerSep < 0 ? Owner : Owner.mid(OwnerSep + 2));
}

} // namespace

__attribute__((noinline)) std::vector<void *> CaptureStackAddresses(int ASkip, int AMaxFrames) {
  if (AMaxFrames <= 0)
    return {};
  std::vector<void *> Frames(static_cast<size_t>(AMaxFrames + ASkip + 1));
  const int N = ::backtrace(Frames.data(), static_cast<int>(Frames.size()));
  // Our own frame is the one before the return address into our caller; a run-time that
  // wraps backtrace() (AddressSanitizer's does) may put frames of its own in front.
  void *const Caller = __builtin_return_address(0);
  int Own = 0;
  while (Own < N && Frames[static_cast<size_t>(Own)] != Caller)
    ++Own;
  const int Skip = std::min(N, Own < N ? Own + ASkip : ASkip + 1);
  Frames.erase(Frames.begin() + N, Frames.end());
  Frames.erase(Frames.begin(), Frames.begin() + Skip);
  if (Frames.size() > static_cast<size_t>(AMaxFrames))
    Frames.resize(static_cast<size_t>(AMaxFrames));
  return Frames;
}

TStackLocation StackLocationOf(const void *AAddress) {
  TStackLocation L;
  L.Address = reinterpret_cast<quintptr>(AAddress);
  if (!L.Address)
    return L;
  // A return address points behind its call: the call itself is one byte before.
  const uintptr_t Pc = L.Address - 1;
  const TSymbol S = SymbolAt(Pc);
  if (S.Name) {
    L.ProcedureName = Demangled(S.Name);
    L.OffsetFromProc = L.Address - S.Start;
  }
  const TLine Line = LineAt(Pc);
  if (Line.File) {
    L.SourcePath = QString::fromUtf8(Line.File);
    const QFileInfo Info(L.SourcePath);
    L.SourceName = Info.fileName();
    L.UnitName = Info.completeBaseName();
    L.LineNumber = Line.Line;
    if (S.Name) {
      const TLine First = LineAt(S.Start);
      if (First.File && qstrcmp(First.File, Line.File) == 0 && First.Line <= Line.Line)
        L.LineOffset = Line.Line - First.Line;
    }
  }
  Dl_info Info{};
  if (dladdr(reinterpret_cast<void *>(Pc), &Info) && Info.dli_fname)
    L.BinaryFileName = QString::fromLocal8Bit(Info.dli_fname);
  return L;
}

QString StackLocationText(const TStackLocation &ALocation) {
  QString S = QLatin1Char('[') + Hex(ALocation.Address, 16) + QLatin1Char(']');
  if (ALocation.ProcedureName.isEmpty())
    return S;
  S += QLatin1Char(' ') + ALocation.ProcedureName;
  if (ALocation.LineNumber > 0)
    S += QStringLiteral(" (Line %1, \"%2\" + %3)").arg(ALocation.LineNumber).arg(ALocation.SourceName).arg(ALocation.LineOffset);
  S += QStringLiteral(" + $") + Hex(ALocation.OffsetFromProc, 1);
  return S;
}

QList<TStackLocation> RaiseLocations(const Exception &E) {
  QList<TStackLocation> R;
  bool Outside = false;
  for (void *A : E.StackAddresses()) {
    TStackLocation L = StackLocationOf(A);
    if (!Outside && IsExceptionConstructor(L.ProcedureName))
      continue;
    Outside = true;
    R << std::move(L);
  }
  return R;
}
