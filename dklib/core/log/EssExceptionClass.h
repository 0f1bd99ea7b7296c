#pragma once
// The exception log: every exception that reaches the application's exception handler is
// written, with the call stack it was raised on, to a text file before the program's own
// handler runs. The main form installs its handler on the application first and then
// makes the log, which puts itself in front of that handler and calls it after logging;
// the application-events components' handlers run after both, as the application
// dispatches them. The main form frees the log at shutdown.
//
// An entry (UTF-8, CR LF line breaks, appended to ErrFileName):
//   <date time> - Version <ProgAdVers> :
//   <message>
//   .
//   <one line per stack frame, from the place that raised the exception outward>
//   [with Detayli: the separator, the message, class, addresses, line number and the
//    location of the raise, the separator again]
//   ><-<->-<->-<->-<->-<->-<->-<->-<->-<->-<->-<->-<->-<->-<->-<->-<->-<-><
// The date and time take the short date and long time format of the format settings.
// Beyond 20000000 bytes the file is copied to its name + "_old.err" and started anew.
//
// Logging never raises into the application: a failure while building or writing an
// entry is swallowed and the previous handler still runs.
#include "platform/rtl/Classes.h"
#include "platform/vcl/Events.h"

#include <QString>
#include <QVariantList>
#include <cstdint>
#include <functional>
#include <memory>

class Exception;

struct TErrRec {
  // The log file; when blank after trimming, "err.txt" in the program folder.
  QString ErrFileName;
  // The folder of the screenshot "resim.jpg".
  QString PictureDir;
  // Write each entry to the file at once (otherwise it waits in the pending list).
  bool AutoSave = false;
  // Handed over by the caller (the main form passes 20000); the log does not consult it.
  std::int64_t MaxLine = 0;
  // Take a screenshot for each exception.
  bool ScreenSave = false;
  // Program name and version, written in each entry.
  QString ProgAdVers;
  // Add the detailed location block.
  bool Detayli = false;
  // Pass DebugMsg texts to the debugger output.
  bool TrackDebug = false;
};

class EssExceptionClass {
public:
  // Keeps the application's current exception handler, copies the record and installs
  // itself as the handler (Active).
  explicit EssExceptionClass(const TErrRec &AErrRec);
  // Writes the pending lines (errors ignored) and takes itself out of the application.
  ~EssExceptionClass();
  EssExceptionClass(const EssExceptionClass &) = delete;
  EssExceptionClass &operator=(const EssExceptionClass &) = delete;

  bool Active() const { return FActive; }
  // Stores the flag, writes the pending lines to the log file when there are any (errors
  // ignored), then installs itself (true) or gives the handler back (false).
  void SetActive(bool AValue);

  // Appends the pending lines to AFileName and empties the list; a file beyond 20000000
  // bytes is copied to AFileName + "_old.err" and deleted first. A write failure empties
  // the list too and raises EInOutError.
  void SaveLog(const QString &AFileName);
  // Writes the pending lines as the whole file "<program file name>_err.txt" in the
  // program folder (replacing it); the list keeps them.
  void SaveLog();
  void ClearLog();

  // With TrackDebug, the text to the debugger output; with AShowPIDAndTID preceded by
  // "PID = <pid> ($<hex>), TID = <tid> ($<hex>): ".
  void DebugMsg(const QString &AMsg, bool AShowPIDAndTID = false);
  void DebugMsg(const QString &AFmt, const QVariantList &AArgs, bool AShowPIDAndTID = false);

  // The lines of an exception's entry (the date and time given).
  QStringList EntryLines(const Exception &E, const QString &ADateTime) const;
  // The line number in a stack frame's text: what follows "(Line " up to the next comma.
  static QString LineNumberOf(const QString &AFrameText);

  const TErrRec &ErrRec() const { return FErrRec; }
  // The lines not yet written.
  TStringList *PendingLines() const { return FPending.get(); }
  // Called with the pending list before an entry is added to it (in and out).
  std::function<void(TStringList *APending)> OnErrorWrite;

private:
  // The handler the log installs: logs when Active (the previous handler runs after it).
  void ApplicationException(TObject *ASender, const Exception &E);
  void Install();
  void SaveScreen();

  TErrRec FErrRec;
  std::unique_ptr<TStringList> FPending;
  bool FActive = false;
  // The installed handler reaches the log through this; it is gone with the log.
  std::shared_ptr<EssExceptionClass *> FSelf;
  TEventHook<void(TObject *, const Exception &)> FHook;
};
