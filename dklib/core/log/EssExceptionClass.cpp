/*
 * Turns an exception that reaches the application into lines of text, holds them in a pending list
 * and appends them to a log file. A hook in front of the application's current handler starts the
 * work: an optional screenshot, a callback that may change the list, the new lines and, with
 * AutoSave, the write. Without AutoSave the lines wait for a later save, a switch of the active
 * flag or destruction. Appending empties the list even when it fails; the save without a file name
 * leaves the list alone.
 */
#include "dklib/core/log/EssExceptionClass.h"

#include "dklib/core/log/DkDebugTrace.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/rtl/StackTrace.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Application.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <cstdio>
#include <unistd.h>

namespace {

const QString CLineBreak = QStringLiteral("\r\n");
const QString CSeparator = QStringLiteral(".-").repeated(38);
const QString CEndLine = QStringLiteral("><-<->-<->-<->-<->-<->-<->-<->-<->-<->-<->-<->-<->-<->-<->-<->-<->-<-><");
// A log beyond this size is set aside and started anew.
constexpr qint64 CMaxLogSize = 20000000;

// Eight is the least number of digits, not a limit: an address that needs twelve digits comes out
// whole.
QString Hex8(quintptr AValue) { return IntToHex(static_cast<quint64>(AValue), 8); }

// Trimming serves only the blank test; a name with text in it is returned with its outer spaces.
QString DefaultFileName(const QString &AFileName) {
  return AFileName.trimmed().isEmpty() ? ProgramFolder() + QStringLiteral("err.txt") : AFileName;
}

// Copies AFrom to ATo whole (through a temporary name, replacing ATo); false on failure.
bool CopyWhole(const QString &AFrom, const QString &ATo) {
  // ATo keeps its old content until the copy is complete, since only the rename replaces it. A
  // leftover temporary file goes first because QFile::copy refuses to overwrite.
  const QString Temp = ATo + QStringLiteral(".tmp");
  QFile::remove(Temp);
  if (!QFile::copy(AFrom, Temp))
    return false;
  // std::rename replaces an existing target on Linux, where QFile::rename would refuse.
  if (std::rename(QFile::encodeName(Temp).constData(), QFile::encodeName(ATo).constData()) != 0) {
    QFile::remove(Temp);
    return false;
  }
  return true;
}

} // namespace

EssExceptionClass::EssExceptionClass(const TErrRec &AErrRec)
    : FErrRec(AErrRec), FPending(std::make_unique<TStringList>()), FSelf(std::make_shared<EssExceptionClass *>(this)) {
  // Resolved before the hook goes in, so that the handler, SetActive and the destructor can use
  // the name as it is.
  FErrRec.ErrFileName = DefaultFileName(FErrRec.ErrFileName);
  FActive = true;
  Install();
}

EssExceptionClass::~EssExceptionClass() {
  // The handler may live on inside a handler chained in front of it later: it goes dead.
  FSelf.reset();
  FHook.Release();
  if (FPending->Count() > 0) {
    // SaveLog reports a failed write by throwing, which must not leave a destructor.
    try {
      SaveLog(FErrRec.ErrFileName);
    } catch (...) {
    }
  }
}

void EssExceptionClass::Install() {
  // With no application there is nothing to hook; a later SetActive(true) tries again.
  if (!Application)
    return;
  // The handler holds a weak reference and not this, so a copy of it that outlives the log finds
  // lock() empty and does nothing.
  std::weak_ptr<EssExceptionClass *> Self = FSelf;
  FHook.Hook(
      Application, Application->OnException,
      [Self](TObject *ASender, const Exception &E) {
        if (auto P = Self.lock())
          (*P)->ApplicationException(ASender, E);
      },
      THookOrder::PreviousLast, THookRestore::IfStillHooked);
}

void EssExceptionClass::SetActive(bool AValue) {
  FActive = AValue;
  if (FPending->Count() > 0) {
    // A failed write is swallowed here so that the hook is still installed or released below.
    try {
      SaveLog(FErrRec.ErrFileName);
    } catch (...) {
    }
  }
  if (AValue)
    Install();
  else
    FHook.Release();
}

void EssExceptionClass::ApplicationException(TObject *, const Exception &E) {
  // A handler chained in front can go on calling this one after the hook was released, so the flag
  // is tested as well.
  if (!FActive)
    return;
  // The steps share one try: when one throws, the later ones are skipped. A callback that throws
  // therefore leaves the exception unlogged.
  try {
    if (FErrRec.ScreenSave)
      SaveScreen();
    if (OnErrorWrite)
      OnErrorWrite(FPending.get());
    const QString When = FormatDateTime(FormatSettings.ShortDateFormat + QLatin1Char(' ') + FormatSettings.LongTimeFormat, Now());
    for (const QString &L : EntryLines(E, When))
      FPending->Add(L);
    if (FErrRec.AutoSave)
      SaveLog(FErrRec.ErrFileName);
  } catch (...) {
    // Logging never stands in the way of the program's own handler.
  }
}

QStringList EssExceptionClass::EntryLines(const Exception &E, const QString &ADateTime) const {
  const QList<TStackLocation> Locations = RaiseLocations(E);
  QStringList Frames;
  for (const TStackLocation &L : Locations)
    Frames << StackLocationText(L);

  QStringList Lines;
  // The last argument is empty, so the line ends in a colon and a space.
  Lines << Format(QStringLiteral("%s - Version %s : %s"), ADateTime, FErrRec.ProgAdVers, QString());
  // CR LF becomes LF first, so both kinds split alike: "iki\r\nsatır" gives two lines. An empty
  // message still gives one empty line.
  Lines << QString(E.Message).replace(CLineBreak, QStringLiteral("\n")).split(QLatin1Char('\n'));
  Lines << QStringLiteral(".");
  Lines << Frames;
  if (FErrRec.Detayli) {
    // An exception without a stack gets a default location, so the block keeps its labels with
    // empty values.
    const TStackLocation Where = Locations.isEmpty() ? TStackLocation() : Locations.first();
    Lines << CSeparator;
    Lines << QStringLiteral("Hata Mesajı.............: ") + E.Message;
    Lines << QStringLiteral("Hata Sınıfı.............: ") + E.ClassName();
    Lines << QStringLiteral("Except Addr.............: ") + Hex8(Where.Address);
    Lines << QStringLiteral("Line Number.............: ") + (Frames.isEmpty() ? QString() : LineNumberOf(Frames.first()));
    Lines << QStringLiteral("Adres...................: ") + Hex8(Where.Address);
    Lines << QStringLiteral("Unit Name...............: ") + Where.UnitName;
    Lines << QStringLiteral("Procedure Name..........: ") + Where.ProcedureName;
    Lines << QStringLiteral("Offset From Proc Name...: ") + QString::number(static_cast<qulonglong>(Where.OffsetFromProc));
    Lines << QStringLiteral("Source Name.............: ") + Where.SourceName;
    Lines << QStringLiteral("Binary File Name........: ") + Where.BinaryFileName;
    Lines << CSeparator;
  }
  Lines << CEndLine;
  return Lines;
}

QString EssExceptionClass::LineNumberOf(const QString &AFrameText) {
  const QString Key = QStringLiteral("(Line ");
  const qsizetype P = AFrameText.indexOf(Key);
  if (P < 0)
    return QString();
  const qsizetype Start = P + Key.size();
  const qsizetype Comma = AFrameText.indexOf(QLatin1Char(','), Start);
  return Comma < 0 ? AFrameText.mid(Start) : AFrameText.mid(Start, Comma - Start);
}

void EssExceptionClass::SaveLog(const QString &AFileName) {
  // 1. A full log is set aside: copied to "<name>_old.err" and deleted (kept when the
  //    copy failed, so that nothing is lost).
  const QFileInfo Info(AFileName);
  // The comparison is strict: 20000000 bytes are still appended to, 20000001 are set aside. The
  // size is taken before the write, so one write can carry the file past the limit.
  if (Info.exists() && Info.size() > CMaxLogSize && CopyWhole(AFileName, AFileName + QStringLiteral("_old.err")))
    QFile::remove(AFileName);
  // 2. The pending lines are appended.
  QFile File(AFileName);
  QString Error;
  if (File.open(QIODevice::WriteOnly | QIODevice::Append)) {
    QByteArray Bytes;
    for (int I = 0; I < FPending->Count(); ++I)
      Bytes += (FPending->Get(I) + CLineBreak).toUtf8();
    if (File.write(Bytes) != Bytes.size())
      Error = File.errorString();
    File.close();
  } else {
    Error = File.errorString();
  }
  // Emptied before the throw below, so a file that cannot be written does not make the list grow
  // with each exception.
  FPending->Clear();
  if (!Error.isNull())
    throw EInOutError(QStringLiteral("Cannot write \"%1\": %2").arg(AFileName, Error));
}

void EssExceptionClass::SaveLog() {
  FPending->SaveToFile(ProgramFolder() + QFileInfo(QCoreApplication::applicationFilePath()).fileName() +
                           QStringLiteral("_err.txt"),
                       TEncoding::UTF8NoBOM);
}

void EssExceptionClass::ClearLog() { FPending->Clear(); }

void EssExceptionClass::DebugMsg(const QString &AMsg, bool AShowPIDAndTID) {
  if (!FErrRec.TrackDebug)
    return;
  if (!AShowPIDAndTID) {
    DkOutputDebugString(AMsg);
    return;
  }
  // An index such as %0:x also moves the position: after it the next %d takes argument 1, and
  // after %1:x the %s takes argument 2.
  DkOutputDebugString(Format(QStringLiteral("PID = %d ($%0:x), TID = %d ($%1:x): %s"), static_cast<qint64>(getpid()),
                             static_cast<qint64>(gettid()), AMsg));
}

void EssExceptionClass::DebugMsg(const QString &AFmt, const QVariantList &AArgs, bool AShowPIDAndTID) {
  // Tested here too, so that the text is not formatted when nothing would be written.
  if (FErrRec.TrackDebug)
    DebugMsg(Format(AFmt, AArgs), AShowPIDAndTID);
}

void EssExceptionClass::SaveScreen() {
  QScreen *Screen = QGuiApplication::primaryScreen();
  if (!Screen)
    return;
  QDir().mkpath(FErrRec.PictureDir);
  Screen->grabWindow(0).save(QDir(FErrRec.PictureDir).filePath(QStringLiteral("resim.jpg")), "JPG");
}
