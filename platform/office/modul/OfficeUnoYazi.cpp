// The office module's connection and text documents over the LibreOffice SDK (UNO, remote
// bridge over a pipe).
#include "platform/office/modul/OfficeUno_p.h"

#include <cppuhelper/bootstrap.hxx>
#include <rtl/bootstrap.hxx>

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/bridge/UnoUrlResolver.hpp>
#include <com/sun/star/bridge/XUnoUrlResolver.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/datatransfer/XTransferable.hpp>
#include <com/sun/star/datatransfer/XTransferableSupplier.hpp>
#include <com/sun/star/document/XDocumentInsertable.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/lang/XServiceInfo.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/table/XTableRows.hpp>
#include <com/sun/star/table/XTableColumns.hpp>
#include <com/sun/star/table/XAutoFormattable.hpp>
#include <com/sun/star/text/ControlCharacter.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextContent.hpp>
#include <com/sun/star/text/XTextCursor.hpp>
#include <com/sun/star/text/XTextDocument.hpp>
#include <com/sun/star/text/XTextRange.hpp>
#include <com/sun/star/text/XTextTable.hpp>
#include <com/sun/star/text/XTextTablesSupplier.hpp>
#include <com/sun/star/text/XTextViewCursor.hpp>
#include <com/sun/star/text/XTextViewCursorSupplier.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/util/XReplaceable.hpp>
#include <com/sun/star/util/XSearchable.hpp>
#include <com/sun/star/view/XPrintable.hpp>
#include <com/sun/star/view/XSelectionSupplier.hpp>
#include <com/sun/star/view/XViewCursor.hpp>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <QUuid>

#include <csignal>
#include <mutex>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

// Starts a LibreOffice process, reaches it over a named pipe, and works on text documents and
// their tables in it. OfficeConnect creates a connection whose Start forks the office and polls
// the pipe until a remote context answers; its Stop ends the process. Open documents and table
// handles hold a shared reference to the connection, so the office runs on until the last holder
// lets go. Text methods edit the model through text cursors, while selection methods use the view
// cursor and need a controller. The process list and the copied selection are shared by the whole
// program.
extern char **environ;

using namespace com::sun::star;
using com::sun::star::uno::Any;
using com::sun::star::uno::Reference;
using com::sun::star::uno::Sequence;
using com::sun::star::uno::UNO_QUERY;
using com::sun::star::uno::UNO_QUERY_THROW;
using rtl::OUString;

namespace OfficeUno {
namespace {

// The component context of this program's side of the bridge; made once, kept until the
// program ends (it is never disposed: the remote references may outlive every other
// static object).
Reference<uno::XComponentContext> OfficeLocalContext() {
  static Reference<uno::XComponentContext> *Ctx = [] {
    // Has to come before the bootstrap call, which reads this variable to find the office's UNO
    // configuration.
    rtl::Bootstrap::set(OUString::createFromAscii("URE_BOOTSTRAP"),
                        OfficeOu(QStringLiteral("vnd.sun.star.pathname:" MISAFIRA_OFFICE_PROGRAM "/fundamentalrc")));
    return new Reference<uno::XComponentContext>(cppu::defaultBootstrap_InitialComponentContext());
  }();
  return *Ctx;
}

// Guards OfficePids: Spawn and OfficeStartedProcessIds hold it while they touch the list, since
// connections may be started from several threads.
std::mutex &OfficeLock() {
  static std::mutex M;
  return M;
}
// Only grows: a process that has ended keeps its entry, and an office started twice by Start
// leaves two.
QList<qint64> &OfficePids() {
  static QList<qint64> L;
  return L;
}
// The bridge's clipboard (see the header).
Reference<datatransfer::XTransferable> &OfficeClipboard() {
  // One slot for the whole program, so a selection copied in one document can be pasted into
  // another. Like the local context it is never destroyed, so no remote reference is released
  // while static objects are being torn down.
  static Reference<datatransfer::XTransferable> *C = new Reference<datatransfer::XTransferable>();
  return *C;
}

} // namespace

QString OfficeFileUrl(const QString &APath) {
  return QUrl::fromLocalFile(QFileInfo(APath).absoluteFilePath()).toString(QUrl::FullyEncoded);
}

// ---------------------------------------------------------------------------------------
// The connection.

struct TOfficeConnection::TImpl {
  // Runs in a new office process before it becomes the office.
  void (*YeniSurecte)() = nullptr;
  // 0 means that there is no process to wait for or to kill. It must be reset as soon as the
  // process is reaped, because the system may give the number to another process.
  pid_t Pid = 0;
  // A profile folder for each connection keeps this office apart from one the user is running:
  // LibreOffice passes a second start on the same profile to the first process. The folder is
  // removed with this object, after the destructor of the connection has stopped the office.
  QTemporaryDir Profile{QDir::tempPath() + QStringLiteral("/misafira-office-XXXXXX")};
  QString PipeName;
  Reference<uno::XComponentContext> Context;
  Reference<frame::XDesktop2> Desktop;

  // Starts one office process and gives its id. The arguments are built before the fork, because
  // in the child of a program with threads only async-signal-safe calls are allowed until execve,
  // and allocating memory is not one of them.
  pid_t Spawn() {
    const QByteArray Program = QByteArrayLiteral(MISAFIRA_OFFICE_PROGRAM "/soffice.bin");
    const QByteArray Profile = "-env:UserInstallation=" + OfficeFileUrl(this->Profile.path()).toUtf8();
    const QByteArray Accept = "--accept=pipe,name=" + PipeName.toUtf8() + ";urp;StarOffice.ComponentContext";
    QList<QByteArray> Args{Program, "--headless", "--invisible", "--nologo", "--norestore", "--nodefault",
                           "--nolockcheck", "--nofirststartwizard", Profile, Accept};
    // Holds pointers into the byte arrays of Args, so Args must stay alive and unchanged until
    // execve. The closing null pointer ends the list.
    std::vector<char *> Argv;
    for (QByteArray &A : Args)
      Argv.push_back(A.data());
    Argv.push_back(nullptr);
    // The office's output goes nowhere (it must not hold the caller's pipes open), and it
    // ends with the thread that started it, also when this process is killed.
    const pid_t Parent = getpid();
    const pid_t P = fork();
    if (P == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      // Runs in the forked child, so the function is bound by the same limits on what may be
      // called there.
      if (YeniSurecte)
        YeniSurecte();
      // The parent may have died between fork and prctl, and then its death signal never comes. A
      // changed parent id shows this, and the child ends by itself.
      if (getppid() != Parent)
        _exit(127);
      const int Null = open("/dev/null", O_RDWR);
      if (Null >= 0) {
        dup2(Null, 0);
        dup2(Null, 1);
        dup2(Null, 2);
      }
      execve(Program.constData(), Argv.data(), environ);
      // Reached only when execve failed. _exit skips the exit handlers and buffers copied from the
      // parent, and Start sees the process end with a code other than 81.
      _exit(127);
    }
    if (P < 0)
      throw EOfficeError(QStringLiteral("The office could not be started: %1").arg(QString::fromUtf8(Program)));
    {
      // Runs in the parent only; the child has left through execve or _exit by now.
      std::lock_guard<std::mutex> G(OfficeLock());
      OfficePids().append(P);
    }
    return P;
  }

  // Brings the office up and leaves Context and Desktop set, or throws. Some failures are
  // EOfficeError and some UNO exceptions; OfficeConnect deals with both.
  void Start() {
    if (!Profile.isValid())
      throw EOfficeError(QStringLiteral("No folder for the office's profile"));
    // The process id and a fresh UUID keep the pipe names of connections apart. The name must be
    // set before Spawn, which puts it in the arguments, and a second Spawn reuses it, so Url below
    // stays valid.
    PipeName = QStringLiteral("misafira_office_%1_%2")
                   .arg(QCoreApplication_pid())
                   .arg(QUuid::createUuid().toString(QUuid::Id128));
    Pid = Spawn();
    Reference<bridge::XUnoUrlResolver> Resolver = bridge::UnoUrlResolver::create(OfficeLocalContext());
    const OUString Url = OfficeOu(QStringLiteral("uno:pipe,name=%1;urp;StarOffice.ComponentContext").arg(PipeName));
    // The office makes its profile on the first start and then asks to be started again
    // (exit code 81); any other end is a failure.
    for (int I = 0; I < 1200 && !Context.is(); ++I) {
      // Each failed attempt sleeps 50 ms, so 1200 rounds wait about a minute. The process is
      // looked at first in each round, so an office that ended is noticed at once and not after
      // the whole wait.
      int Status = 0;
      if (waitpid(Pid, &Status, WNOHANG) == Pid) {
        if (WIFEXITED(Status) && WEXITSTATUS(Status) == 81) {
          Pid = Spawn();
        } else {
          // waitpid has already reaped the process, so Stop must neither wait for this id nor
          // signal it.
          Pid = 0;
          throw EOfficeError(QStringLiteral("The office ended while starting"));
        }
      }
      try {
        // resolve throws as long as the office is not listening on the pipe yet; that is the
        // normal case during the first rounds.
        Context.set(Resolver->resolve(Url), UNO_QUERY);
      } catch (const uno::Exception &) {
        QThread::msleep(50);
      }
    }
    if (!Context.is()) {
      Stop();
      throw EOfficeError(QStringLiteral("The office could not be reached"));
    }
    // A UNO exception from here leaves a running office behind, which OfficeConnect stops.
    Desktop = frame::Desktop::create(Context);
  }

  static qint64 QCoreApplication_pid() { return qint64(getpid()); }

  // Asks the office to end, waits for its process and kills it when it does not end.
  void Stop() {
    // The copied content lives in an office process, so the reference is let go while the bridge
    // still works.
    OfficeClipboard().clear();
    if (Desktop.is()) {
      try {
        // The office may drop the bridge before the answer arrives, so an exception here is no
        // sign that it stays alive; the wait below settles that.
        Desktop->terminate();
      } catch (const uno::Exception &) {
      } catch (...) {
      }
    }
    Desktop.clear();
    Context.clear();
    if (Pid <= 0)
      return;
    // 400 rounds of 25 ms give the office about ten seconds to end by itself.
    for (int I = 0; I < 400; ++I) {
      int Status = 0;
      const pid_t R = waitpid(Pid, &Status, WNOHANG);
      // A negative result means that there is no such child left to wait for, which counts as
      // ended.
      if (R == Pid || R < 0) {
        Pid = 0;
        return;
      }
      QThread::msleep(25);
    }
    // The blocking waitpid after SIGKILL reaps the process, which would otherwise remain as a
    // zombie.
    kill(Pid, SIGKILL);
    int Status = 0;
    waitpid(Pid, &Status, 0);
    Pid = 0;
  }
};

// Only stores the function; no process exists until OfficeConnect calls Start.
TOfficeConnection::TOfficeConnection(void (*AYeniSurecte)()) : FImpl(std::make_unique<TImpl>()) {
  FImpl->YeniSurecte = AYeniSurecte;
}

TOfficeConnection::~TOfficeConnection() {
  if (FImpl)
    FImpl->Stop();
}

// Gives 0 before the start and after the office has been stopped.
qint64 TOfficeConnection::ProcessId() const { return FImpl->Pid; }

// A UNO exception from Start is turned into EOfficeError here. An EOfficeError passes through, and
// the destructor of C then calls Stop, so a failed start leaves no office running on either path.
// Calling Stop twice does no harm, because the first call resets Pid.
TOfficeConnectionRef OfficeConnect(void (*AYeniSurecte)()) {
  TOfficeConnectionRef C = std::make_shared<TOfficeConnection>(AYeniSurecte);
  try {
    C->Impl()->Start();
  } catch (const uno::Exception &E) {
    C->Impl()->Stop();
    throw EOfficeError(OfficeExceptionText(E));
  }
  return C;
}

// Gives a copy made under the lock, so the caller can go through it while other threads start
// offices. Ids of ended processes are in it too.
QList<qint64> OfficeStartedProcessIds() {
  std::lock_guard<std::mutex> G(OfficeLock());
  return OfficePids();
}

// ---------------------------------------------------------------------------------------
// Tables.

struct TOfficeTable::TImpl {
  // Keeps the office running while a table handle exists, even after its document object is gone.
  // Declared first, it is destroyed after Table, whose release needs the bridge.
  TOfficeConnectionRef Connection;
  Reference<text::XTextTable> Table;
};

TOfficeTable::TOfficeTable() = default;
TOfficeTable::~TOfficeTable() = default;
// A copy shares the implementation and refers to the same table in the document; it does not
// duplicate the table.
TOfficeTable::TOfficeTable(const TOfficeTable &) = default;
TOfficeTable &TOfficeTable::operator=(const TOfficeTable &) = default;

// True for a handle that was never given a table and for one whose table RemoveRows has deleted.
// The methods below check this first and then do nothing or give an empty result.
bool TOfficeTable::IsNull() const { return !FImpl || !FImpl->Table.is(); }

QString TOfficeTable::Name() const {
  if (IsNull())
    return QString();
  Reference<container::XNamed> N(FImpl->Table, UNO_QUERY);
  return N.is() ? OfficeQs(N->getName()) : QString();
}

int TOfficeTable::RowCount() const { return IsNull() ? 0 : int(FImpl->Table->getRows()->getCount()); }
int TOfficeTable::ColCount() const { return IsNull() ? 0 : int(FImpl->Table->getColumns()->getCount()); }

// Column comes before row, and both count from 0. A position outside the table raises a UNO
// exception, which becomes false. The text is inserted through a new cursor and the cell's present
// text is kept.
bool TOfficeTable::InsertIntoCell(int ACol, int ARow, const QString &AText) {
  if (IsNull())
    return false;
  try {
    Reference<table::XCellRange> R(FImpl->Table, UNO_QUERY_THROW);
    Reference<text::XText> T(R->getCellByPosition(ACol, ARow), UNO_QUERY_THROW);
    T->insertString(T->createTextCursor().get(), OfficeOu(AText), false);
    return true;
  } catch (const uno::Exception &) {
    return false;
  }
}

// Takes the office's own cell names, so "B2" is the cell at column 1, row 1 of the other overload.
// For an unknown name the query on the null cell throws, and the result is false.
bool TOfficeTable::InsertIntoCell(const QString &ACellName, const QString &AText) {
  if (IsNull())
    return false;
  try {
    Reference<text::XText> T(FImpl->Table->getCellByName(OfficeOu(ACellName)), UNO_QUERY_THROW);
    T->insertString(T->createTextCursor().get(), OfficeOu(AText), false);
    return true;
  } catch (const uno::Exception &) {
    return false;
  }
}

// An empty string can mean an empty cell, a position outside the table or a null handle; the
// caller cannot tell them apart from the result.
QString TOfficeTable::CellText(int ACol, int ARow) const {
  if (IsNull())
    return QString();
  try {
    Reference<table::XCellRange> R(FImpl->Table, UNO_QUERY_THROW);
    Reference<text::XText> T(R->getCellByPosition(ACol, ARow), UNO_QUERY_THROW);
    return OfficeQs(T->getString());
  } catch (const uno::Exception &) {
    return QString();
  }
}

// New rows go in before row AIndex, so the row count appends at the end. Unlike the cell methods,
// a refusal by the office is thrown and not returned.
void TOfficeTable::InsertRows(int AIndex, int ACount) {
  if (IsNull())
    return;
  try {
    FImpl->Table->getRows()->insertByIndex(AIndex, ACount);
  } catch (const uno::Exception &E) {
    throw EOfficeError(OfficeExceptionText(E));
  }
}

void TOfficeTable::RemoveRows(int AIndex, int ACount) {
  if (IsNull() || ACount <= 0)
    return;
  try {
    // Taking out all rows deletes the table itself: in a table of three rows, RemoveRows(0, 5)
    // disposes it. Copies of this handle share the cleared reference and become null as well.
    if (AIndex == 0 && ACount >= RowCount()) {
      Reference<lang::XComponent>(FImpl->Table, UNO_QUERY_THROW)->dispose();
      FImpl->Table.clear();
      return;
    }
    FImpl->Table->getRows()->removeByIndex(AIndex, ACount);
  } catch (const uno::Exception &E) {
    throw EOfficeError(OfficeExceptionText(E));
  }
}

// ---------------------------------------------------------------------------------------
// Documents.

struct TOfficeDocument::TImpl {
  TOfficeConnectionRef Connection;
  Reference<lang::XComponent> Component;
  Reference<text::XTextDocument> Doc;
  // The range of the last Search, empty after a miss. SelectFromFoundTo starts from it, and
  // ReplaceSelectionByTable uses it up.
  Reference<text::XTextRange> LastFound;

  // Cursor movement, selection, copy and paste belong to a view, so a document without a
  // controller cannot offer them and this throws.
  Reference<frame::XController> Controller() const {
    Reference<frame::XModel> M(Doc, UNO_QUERY_THROW);
    Reference<frame::XController> C = M->getCurrentController();
    if (!C.is())
      throw EOfficeError(QStringLiteral("The document has no view"));
    return C;
  }
  Reference<text::XTextViewCursor> ViewCursor() const {
    Reference<text::XTextViewCursorSupplier> S(Controller(), UNO_QUERY_THROW);
    return S->getViewCursor();
  }
  void Select(const Any &A) const {
    Reference<view::XSelectionSupplier> S(Controller(), UNO_QUERY_THROW);
    S->select(A);
  }
  // Gives the table handle its own reference to the connection. A null T gives a null handle, so
  // callers can pass the result of a failed query straight in.
  TOfficeTable Wrap(const Reference<text::XTextTable> &T) const {
    TOfficeTable R;
    if (T.is()) {
      R.FImpl = std::make_shared<TOfficeTable::TImpl>();
      R.FImpl->Connection = Connection;
      R.FImpl->Table = T;
    }
    return R;
  }
  // The office's table collection is reached by name; the index interface is queried from the same
  // object for counting and positions.
  Reference<container::XIndexAccess> Tables() const {
    Reference<text::XTextTablesSupplier> S(Doc, UNO_QUERY_THROW);
    return Reference<container::XIndexAccess>(S->getTextTables(), UNO_QUERY_THROW);
  }
  // Called at the start of most methods, so use after Close gives a clear EOfficeError and not a
  // call on an empty reference.
  void Check() const {
    if (!Doc.is())
      throw EOfficeError(QStringLiteral("No document"));
  }
};

TOfficeDocument::TOfficeDocument() : FImpl(std::make_unique<TImpl>()) {}

TOfficeDocument::~TOfficeDocument() { Close(); }

// AInto takes over the component only when it is a text document. Otherwise the component is
// disposed here, since nobody else would close it, and AInto is destroyed empty.
static std::unique_ptr<TOfficeDocument> OfficeLoadUrl(const TOfficeConnectionRef &AConnection, const QString &AUrl,
                                                      bool AHidden, std::unique_ptr<TOfficeDocument> AInto) {
  return OfficeCall([&] {
    Reference<lang::XComponent> C = OfficeLoadComponent(AConnection, AUrl, AHidden);
    Reference<text::XTextDocument> D(C, UNO_QUERY);
    if (!D.is()) {
      if (C.is())
        C->dispose();
      throw EOfficeError(QStringLiteral("Not a text document: %1").arg(AUrl));
    }
    AInto->Impl()->Connection = AConnection;
    AInto->Impl()->Component = C;
    AInto->Impl()->Doc = D;
    return std::move(AInto);
  });
}

std::unique_ptr<TOfficeDocument> TOfficeDocument::Load(const TOfficeConnectionRef &AConnection,
                                                       const QString &AFileName, bool AHidden) {
  // Tested here so that a wrong path is reported by its name before the office is asked.
  if (!QFileInfo::exists(AFileName))
    throw EOfficeError(QStringLiteral("%1 not found").arg(AFileName));
  return OfficeLoadUrl(AConnection, OfficeFileUrl(AFileName), AHidden,
                       std::unique_ptr<TOfficeDocument>(new TOfficeDocument()));
}

std::unique_ptr<TOfficeDocument> TOfficeDocument::NewText(const TOfficeConnectionRef &AConnection, bool AHidden) {
  return OfficeLoadUrl(AConnection, QStringLiteral("private:factory/swriter"), AHidden,
                       std::unique_ptr<TOfficeDocument>(new TOfficeDocument()));
}

// Reports failure through the result, a closed document included, where the spreadsheet's StoreAs
// throws. The filter is not derived from the extension here: with an empty AFilter only Overwrite
// is sent.
bool TOfficeDocument::StoreAs(const QString &AFileName, const QString &AFilter) {
  if (!FImpl->Doc.is())
    return false;
  try {
    Reference<frame::XStorable> S(FImpl->Doc, UNO_QUERY_THROW);
    Sequence<beans::PropertyValue> Args;
    if (!AFilter.isEmpty())
      Args = OfficeProps({OfficeProp("FilterName", Any(OfficeOu(AFilter))), OfficeProp("Overwrite", Any(true))});
    else
      Args = OfficeProps({OfficeProp("Overwrite", Any(true))});
    S->storeAsURL(OfficeOu(OfficeFileUrl(AFileName)), Args);
    return true;
  } catch (const uno::Exception &) {
    return false;
  }
}

void TOfficeDocument::Close() {
  // Makes a second Close, such as the one from the destructor, do nothing.
  if (!FImpl || !FImpl->Component.is())
    return;
  try {
    Reference<util::XCloseable> C(FImpl->Component, UNO_QUERY);
    // close(true) leaves the closing to whoever vetoes it. The fallback to dispose swallows its
    // own UNO exception, because the destructor comes through here and must not throw.
    if (C.is())
      C->close(true);
    else
      FImpl->Component->dispose();
  } catch (const uno::Exception &) {
    try {
      FImpl->Component->dispose();
    } catch (const uno::Exception &) {
    }
  }
  FImpl->Component.clear();
  FImpl->Doc.clear();
  FImpl->Connection.reset();
}

bool TOfficeDocument::IsClosed() const { return !FImpl->Doc.is(); }

QString TOfficeDocument::Text() const {
  FImpl->Check();
  return OfficeCall([&] {
    // The body's paragraphs, one a line, with the tables' cell texts in place (each cell
    // followed by a character of code 7, as a word processor marks a cell's end).
    QString R;
    Reference<container::XEnumerationAccess> EA(FImpl->Doc->getText(), UNO_QUERY_THROW);
    Reference<container::XEnumeration> E = EA->createEnumeration();
    bool First = true;
    while (E->hasMoreElements()) {
      Any A = E->nextElement();
      // The separator goes before each element but the first, so the text does not gain a line
      // break at its end. A paragraph "a", a table with cells x and y and a paragraph "b" give
      // "a", a break, x and y each with its mark, a break, and "b".
      if (!First)
        R += QLatin1Char('\n');
      First = false;
      Reference<text::XTextTable> T(A, UNO_QUERY);
      if (T.is()) {
        // The cells are taken by name because a table with merged or split cells has no regular
        // grid to walk by position.
        const Sequence<OUString> Names = T->getCellNames();
        for (const OUString &N : Names) {
          Reference<text::XText> C(T->getCellByName(N), UNO_QUERY);
          if (C.is())
            R += OfficeQs(C->getString());
          R += QChar(7);
        }
        continue;
      }
      Reference<text::XTextRange> P(A, UNO_QUERY);
      if (P.is())
        R += OfficeQs(P->getString());
    }
    return R;
  });
}

// Writes into the last paragraph and then breaks it, which leaves an empty paragraph for the next
// call. In a new document, appending "a" and then "b" gives the paragraphs "a", "b" and an empty
// one, so ParagraphCount says 3.
void TOfficeDocument::AppendParagraph(const QString &AText) {
  FImpl->Check();
  OfficeCall([&] {
    Reference<text::XText> T = FImpl->Doc->getText();
    Reference<text::XTextCursor> C = T->createTextCursor();
    C->gotoEnd(false);
    T->insertString(C.get(), OfficeOu(AText), false);
    T->insertControlCharacter(C.get(), text::ControlCharacter::PARAGRAPH_BREAK, false);
  });
}

// Works like AppendParagraph but leaves the new cursor where it was created, at the beginning. The
// break follows the text through the same cursor, so the old first paragraph moves down whole.
void TOfficeDocument::InsertAtStart(const QString &AText) {
  FImpl->Check();
  OfficeCall([&] {
    Reference<text::XText> T = FImpl->Doc->getText();
    Reference<text::XTextCursor> C = T->createTextCursor();
    T->insertString(C.get(), OfficeOu(AText), false);
    T->insertControlCharacter(C.get(), text::ControlCharacter::PARAGRAPH_BREAK, false);
  });
}

// Finds the first match from the start of the document, ignoring case, and selects it in the view.
// Repeating the call finds the same place again and does not move on.
bool TOfficeDocument::Search(const QString &AText, bool AWholeWords) {
  FImpl->Check();
  return OfficeCall([&] {
    Reference<util::XSearchable> S(FImpl->Doc, UNO_QUERY_THROW);
    Reference<util::XSearchDescriptor> D = S->createSearchDescriptor();
    Reference<beans::XPropertySet> P(D, UNO_QUERY_THROW);
    P->setPropertyValue(OUString::createFromAscii("SearchWords"), Any(AWholeWords));
    P->setPropertyValue(OUString::createFromAscii("SearchCaseSensitive"), Any(false));
    // Keeps characters such as "." and "*" in AText literal.
    P->setPropertyValue(OUString::createFromAscii("SearchRegularExpression"), Any(false));
    D->setSearchString(OfficeOu(AText));
    Reference<uno::XInterface> F = S->findFirst(D);
    // Set before the test, so a miss also clears the result of an earlier search and
    // SelectFromFoundTo cannot go on from an old place.
    FImpl->LastFound.set(F, UNO_QUERY);
    if (!F.is())
      return false;
    FImpl->Select(Any(F));
    return true;
  });
}

// Needs a Search that found something. Looks for AEnd behind that match and selects from the start
// of the first to the end of the second: with "from" found in "from here to there", AEnd "to"
// selects "from here to". LastFound itself stays the first match.
bool TOfficeDocument::SelectFromFoundTo(const QString &AEnd) {
  FImpl->Check();
  if (!FImpl->LastFound.is())
    return false;
  return OfficeCall([&] {
    Reference<util::XSearchable> S(FImpl->Doc, UNO_QUERY_THROW);
    Reference<util::XSearchDescriptor> D = S->createSearchDescriptor();
    D->setSearchString(OfficeOu(AEnd));
    Reference<text::XTextRange> F(S->findNext(FImpl->LastFound->getEnd(), D), UNO_QUERY);
    if (!F.is())
      return false;
    try {
      // A cursor cannot span two different texts, such as the body and a table cell. The office
      // then raises a RuntimeException, and the result is false with the selection as it was.
      Reference<text::XTextCursor> C = FImpl->LastFound->getText()->createTextCursorByRange(FImpl->LastFound->getStart());
      C->gotoRange(F->getEnd(), true);
      FImpl->Select(Any(C));
      return true;
    } catch (const uno::RuntimeException &) {
      return false;
    }
  });
}

int TOfficeDocument::ReplaceAll(const QString &AText, const QString &AWith) {
  FImpl->Check();
  // An empty search text has nothing to replace, so the office is not asked.
  if (AText.isEmpty())
    return 0;
  return OfficeCall([&] {
    Reference<util::XReplaceable> R(FImpl->Doc, UNO_QUERY_THROW);
    Reference<util::XReplaceDescriptor> D = R->createReplaceDescriptor();
    Reference<beans::XPropertySet> P(D, UNO_QUERY_THROW);
    P->setPropertyValue(OUString::createFromAscii("SearchRegularExpression"), Any(false));
    D->setSearchString(OfficeOu(AText));
    D->setReplaceString(OfficeOu(AWith));
    // The descriptor for replacing is passed on as its base interface, which is what replaceAll
    // takes. The result is the number of places changed.
    return int(R->replaceAll(Reference<util::XSearchDescriptor>(D.get())));
  });
}

// Replaces the first match from the start of the document, ignoring case, and selects the new
// text. LastFound is not touched, so this does not prepare a SelectFromFoundTo.
bool TOfficeDocument::ReplaceFirst(const QString &AText, const QString &AWith) {
  FImpl->Check();
  return OfficeCall([&] {
    Reference<util::XSearchable> S(FImpl->Doc, UNO_QUERY_THROW);
    Reference<util::XSearchDescriptor> D = S->createSearchDescriptor();
    Reference<beans::XPropertySet> P(D, UNO_QUERY_THROW);
    P->setPropertyValue(OUString::createFromAscii("SearchCaseSensitive"), Any(false));
    P->setPropertyValue(OUString::createFromAscii("SearchRegularExpression"), Any(false));
    D->setSearchString(OfficeOu(AText));
    Reference<text::XTextRange> F(S->findFirst(D), UNO_QUERY);
    if (!F.is())
      return false;
    F->setString(OfficeOu(AWith));
    FImpl->Select(Any(F));
    return true;
  });
}

QString TOfficeDocument::SelectionText() const {
  FImpl->Check();
  return OfficeCall([&] { return OfficeQs(FImpl->ViewCursor()->getString()); });
}

// With AExtend the cursor's fixed end stays and the selection grows to the start of the body text;
// without it the selection collapses there.
void TOfficeDocument::ViewGotoStart(bool AExtend) {
  FImpl->Check();
  OfficeCall([&] { FImpl->ViewCursor()->gotoRange(FImpl->Doc->getText()->getStart(), AExtend); });
}

void TOfficeDocument::ViewGotoEnd(bool AExtend) {
  FImpl->Check();
  OfficeCall([&] { FImpl->ViewCursor()->gotoRange(FImpl->Doc->getText()->getEnd(), AExtend); });
}

// Uses the view cursor's own idea of the end, where ViewGotoEnd goes to the end of the document's
// body text.
void TOfficeDocument::ViewGotoEndOfText(bool AExtend) {
  FImpl->Check();
  OfficeCall([&] { FImpl->ViewCursor()->gotoEnd(AExtend); });
}

// ALines is passed on as a 16-bit number, so it must not exceed 32767. The result is what the
// office reports about the movement; ViewGoUp follows the same rules.
bool TOfficeDocument::ViewGoDown(int ALines, bool AExtend) {
  FImpl->Check();
  return OfficeCall([&] { return bool(Reference<view::XViewCursor>(FImpl->ViewCursor(), UNO_QUERY_THROW)->goDown(sal_Int16(ALines), AExtend)); });
}

bool TOfficeDocument::ViewGoUp(int ALines, bool AExtend) {
  FImpl->Check();
  return OfficeCall([&] { return bool(Reference<view::XViewCursor>(FImpl->ViewCursor(), UNO_QUERY_THROW)->goUp(sal_Int16(ALines), AExtend)); });
}

// Writing an empty string over the view cursor's range removes the selected text.
void TOfficeDocument::DeleteSelection() {
  FImpl->Check();
  OfficeCall([&] { FImpl->ViewCursor()->setString(OUString()); });
}

// The break goes in at the end of the selection and replaces nothing.
void TOfficeDocument::InsertParagraphBreak() {
  FImpl->Check();
  OfficeCall([&] {
    Reference<text::XTextViewCursor> V = FImpl->ViewCursor();
    V->getText()->insertControlCharacter(V->getEnd(), text::ControlCharacter::PARAGRAPH_BREAK, false);
  });
}

// Fetches the selection as a transferable object and keeps it in the bridge's own slot, so the
// desktop's clipboard is not involved. Without a transferable object the earlier content stays.
bool TOfficeDocument::CopySelection() {
  FImpl->Check();
  return OfficeCall([&] {
    Reference<datatransfer::XTransferableSupplier> S(FImpl->Controller(), UNO_QUERY_THROW);
    Reference<datatransfer::XTransferable> T = S->getTransferable();
    if (!T.is())
      return false;
    OfficeClipboard() = T;
    return true;
  });
}

// Deletes only after the copy has succeeded, so text is not lost when nothing could be copied.
bool TOfficeDocument::CutSelection() {
  if (!CopySelection())
    return false;
  DeleteSelection();
  return true;
}

// Inserts at the view's selection. The slot keeps its content, so pasting can be repeated; it
// becomes empty when a connection stops.
bool TOfficeDocument::Paste() {
  FImpl->Check();
  if (!OfficeClipboard().is())
    return false;
  return OfficeCall([&] {
    Reference<datatransfer::XTransferableSupplier> S(FImpl->Controller(), UNO_QUERY_THROW);
    S->insertTransferable(OfficeClipboard());
    return true;
  });
}

bool TOfficeDocument::InsertFile(const QString &AFileName) {
  FImpl->Check();
  if (!QFileInfo::exists(AFileName))
    return false;
  return OfficeCall([&] {
    Reference<text::XTextViewCursor> V = FImpl->ViewCursor();
    // The document is inserted through a text cursor placed at the start of the selection, so the
    // view cursor only supplies the position.
    Reference<text::XTextCursor> C = V->getText()->createTextCursorByRange(V->getStart());
    Reference<document::XDocumentInsertable> I(C, UNO_QUERY_THROW);
    I->insertDocumentFromURL(OfficeOu(OfficeFileUrl(AFileName)), Sequence<beans::PropertyValue>());
    return true;
  });
}

int TOfficeDocument::TableCount() const {
  FImpl->Check();
  return OfficeCall([&] { return int(FImpl->Tables()->getCount()); });
}

// An index out of range makes getByIndex raise an exception, where TableByName answers an unknown
// name with a null handle.
TOfficeTable TOfficeDocument::Table(int AIndex) const {
  FImpl->Check();
  return OfficeCall([&] {
    Reference<text::XTextTable> T(FImpl->Tables()->getByIndex(AIndex), UNO_QUERY);
    return FImpl->Wrap(T);
  });
}

TOfficeTable TOfficeDocument::TableByName(const QString &AName) const {
  FImpl->Check();
  return OfficeCall([&] {
    Reference<text::XTextTablesSupplier> S(FImpl->Doc, UNO_QUERY_THROW);
    Reference<container::XNameAccess> N = S->getTextTables();
    if (!N->hasByName(OfficeOu(AName)))
      return TOfficeTable();
    return FImpl->Wrap(Reference<text::XTextTable>(N->getByName(OfficeOu(AName)), UNO_QUERY));
  });
}

// The table is created by the document's own factory, as a text table can only go into the
// document that made it. initialize must run before insertion, and sizes below 1 are raised to 1,
// so 0 rows and 3 columns give a table of 1 by 3.
static Reference<text::XTextTable> OfficeNewTable(const Reference<text::XTextDocument> &ADoc, int ARows, int ACols) {
  Reference<lang::XMultiServiceFactory> F(ADoc, UNO_QUERY_THROW);
  Reference<text::XTextTable> T(F->createInstance(OUString::createFromAscii("com.sun.star.text.TextTable")), UNO_QUERY_THROW);
  T->initialize(std::max(1, ARows), std::max(1, ACols));
  return T;
}

// Name, margin and auto-format are extras: the office may refuse any of them and the table is
// still inserted and returned. A caller who relies on AName should therefore read the name back
// from the handle.
TOfficeTable TOfficeDocument::InsertTable(int ARows, int ACols, const QString &AName, int ALeftMargin,
                                          const QString &AAutoFormat) {
  FImpl->Check();
  return OfficeCall([&] {
    Reference<text::XTextTable> T = OfficeNewTable(FImpl->Doc, ARows, ACols);
    if (!AName.isEmpty()) {
      // A name the document already has is the office's to refuse: the table keeps its own.
      try {
        Reference<container::XNamed>(T, UNO_QUERY_THROW)->setName(OfficeOu(AName));
      } catch (const uno::Exception &) {
      }
    }
    Reference<text::XTextViewCursor> V = FImpl->ViewCursor();
    // At the end of the selection, which stays.
    Reference<text::XTextRange> At = V->getEnd();
    V->getText()->insertTextContent(At, T.get(), false);
    // Margin and auto-format come after the insertion, so they act on a table that is part of the
    // document.
    try {
      Reference<beans::XPropertySet>(T, UNO_QUERY_THROW)->setPropertyValue(OUString::createFromAscii("LeftMargin"), Any(sal_Int32(ALeftMargin)));
    } catch (const uno::Exception &) {
    }
    if (!AAutoFormat.isEmpty()) {
      try {
        Reference<table::XAutoFormattable>(T, UNO_QUERY_THROW)->autoFormat(OfficeOu(AAutoFormat));
      } catch (const uno::Exception &) {
        // An auto-format the office does not know leaves the table as it is.
      }
    }
    return FImpl->Wrap(T);
  });
}

// A range left by Search takes precedence over the view's selection.
TOfficeTable TOfficeDocument::ReplaceSelectionByTable(int ARows, int ACols) {
  FImpl->Check();
  return OfficeCall([&] {
    Reference<text::XTextTable> T = OfficeNewTable(FImpl->Doc, ARows, ACols);
    if (FImpl->LastFound.is()) {
      Reference<text::XTextRange> R = FImpl->LastFound;
      // Cleared before the insertion because the range is about to be absorbed (the last argument
      // is true); a later call must not use it again.
      FImpl->LastFound.clear();
      R->getText()->insertTextContent(R, T.get(), true);
    } else {
      Reference<text::XTextViewCursor> V = FImpl->ViewCursor();
      V->getText()->insertTextContent(V->getEnd(), T.get(), false);
    }
    return FImpl->Wrap(T);
  });
}

// Gives the table the view cursor stands in, or a null handle outside a table. Both out parameters
// are optional and start at -1, so that value also means that the table or cell was not found.
TOfficeTable TOfficeDocument::SelectionTable(int *AIndex, int *ARow) const {
  FImpl->Check();
  return OfficeCall([&] {
    if (AIndex)
      *AIndex = -1;
    if (ARow)
      *ARow = -1;
    Reference<beans::XPropertySet> P(FImpl->ViewCursor(), UNO_QUERY_THROW);
    Reference<text::XTextTable> T(P->getPropertyValue(OUString::createFromAscii("TextTable")), UNO_QUERY);
    if (!T.is())
      return TOfficeTable();
    const QString Name = OfficeQs(Reference<container::XNamed>(T, UNO_QUERY_THROW)->getName());
    if (AIndex) {
      Reference<container::XIndexAccess> All = FImpl->Tables();
      for (sal_Int32 I = 0; I < All->getCount(); ++I) {
        Reference<container::XNamed> N(All->getByIndex(I), UNO_QUERY);
        // The position is found by comparing names, which are unique among a document's tables.
        if (N.is() && OfficeQs(N->getName()) == Name) {
          *AIndex = int(I);
          break;
        }
      }
    }
    if (ARow) {
      Reference<beans::XPropertySet> Cell(P->getPropertyValue(OUString::createFromAscii("Cell")), UNO_QUERY);
      if (Cell.is()) {
        OUString CellName;
        Cell->getPropertyValue(OUString::createFromAscii("CellName")) >>= CellName;
        const QString S = OfficeQs(CellName);
        int K = 0;
        // Skips the column letters and takes the number up to the first dot: "B3" gives 3 and so
        // row 2, and the split cell "A2.1.1" gives 2 and so row 1. A name without a number gives 0
        // and so -1.
        while (K < S.size() && S.at(K).isLetter())
          ++K;
        *ARow = S.mid(K).section(QLatin1Char('.'), 0, 0).toInt() - 1;
      }
    }
    return FImpl->Wrap(T);
  });
}

// Rows count from 0 and ARowTo is included. In a table of three columns, rows 1 to 2 select
// columns 0 to 2 of both.
void TOfficeDocument::SelectTableRows(const TOfficeTable &ATable, int ARowFrom, int ARowTo) {
  FImpl->Check();
  if (ATable.IsNull())
    throw EOfficeError(QStringLiteral("No table"));
  OfficeCall([&] {
    Reference<table::XCellRange> R(ATable.FImpl->Table, UNO_QUERY_THROW);
    const int Cols = ATable.ColCount();
    Reference<table::XCellRange> Rows = R->getCellRangeByPosition(0, ARowFrom, std::max(0, Cols - 1), ARowTo);
    FImpl->Select(Any(Rows));
  });
}

// Counts what the body's enumeration yields, so a table counts as one whatever its size, just as
// Text gives it one line. The count walks the whole document over the bridge.
int TOfficeDocument::ParagraphCount() const {
  FImpl->Check();
  return OfficeCall([&] {
    int N = 0;
    Reference<container::XEnumerationAccess> EA(FImpl->Doc->getText(), UNO_QUERY_THROW);
    Reference<container::XEnumeration> E = EA->createEnumeration();
    while (E->hasMoreElements()) {
      E->nextElement();
      ++N;
    }
    return N;
  });
}

void TOfficeDocument::Print() {
  FImpl->Check();
  // An empty argument list leaves the print settings to the office.
  OfficeCall([&] { Reference<view::XPrintable>(FImpl->Doc, UNO_QUERY_THROW)->print(Sequence<beans::PropertyValue>()); });
}

// The desktop of a connection, for the bridge's spreadsheet unit (OfficeUnoHesap.cpp).
Reference<frame::XDesktop2> OfficeDesktopOf(const TOfficeConnectionRef &AConnection) {
  return AConnection->Impl()->Desktop;
}

// Shared by text documents and spreadsheets, which check the kind of the result themselves. The
// frame name "_blank" opens each document in a new frame, so loading never replaces one that is
// open already.
Reference<lang::XComponent> OfficeLoadComponent(const TOfficeConnectionRef &AConnection, const QString &AUrl,
                                                bool AHidden) {
  return OfficeCall([&] {
    Reference<frame::XComponentLoader> L(OfficeDesktopOf(AConnection), UNO_QUERY_THROW);
    Sequence<beans::PropertyValue> Args = OfficeProps({OfficeProp("Hidden", Any(AHidden))});
    return L->loadComponentFromURL(OfficeOu(AUrl), OUString::createFromAscii("_blank"), 0, Args);
  });
}

} // namespace OfficeUno
