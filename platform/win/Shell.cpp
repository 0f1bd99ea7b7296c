#include "platform/win/Shell.h"

#include "platform/rtl/ProgramEnd.h"
#include "platform/vcl/Application.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextStream>

namespace {

TShellLauncher &Launcher() {
  static TShellLauncher L;
  return L;
}

// The folders of the desktop's settings and application entries, most important first.
QStringList ConfigFolders() {
  QStringList Result;
  const QString Home = qEnvironmentVariable("XDG_CONFIG_HOME", QDir::homePath() + QStringLiteral("/.config"));
  Result << Home;
  for (const QString &D : qEnvironmentVariable("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg"))
                              .split(QLatin1Char(':'), Qt::SkipEmptyParts))
    Result << D;
  return Result;
}

QStringList DataFolders() {
  QStringList Result;
  Result << qEnvironmentVariable("XDG_DATA_HOME", QDir::homePath() + QStringLiteral("/.local/share"));
  for (const QString &D : qEnvironmentVariable("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"))
                              .split(QLatin1Char(':'), Qt::SkipEmptyParts))
    Result << D;
  return Result;
}

// The entries of the group [AGroup] of a desktop file: key -> value.
QMap<QString, QString> ReadGroup(const QString &AFile, const QString &AGroup) {
  QMap<QString, QString> Result;
  QFile F(AFile);
  if (!F.open(QIODevice::ReadOnly | QIODevice::Text))
    return Result;
  QTextStream In(&F);
  bool Inside = false;
  while (!In.atEnd()) {
    const QString Line = In.readLine().trimmed();
    if (Line.startsWith(QLatin1Char('['))) {
      Inside = Line == QLatin1Char('[') + AGroup + QLatin1Char(']');
      continue;
    }
    const qsizetype Eq = Line.indexOf(QLatin1Char('='));
    if (Inside && Eq > 0 && !Line.startsWith(QLatin1Char('#')) && !Result.contains(Line.left(Eq).trimmed()))
      Result.insert(Line.left(Eq).trimmed(), Line.mid(Eq + 1).trimmed());
  }
  return Result;
}

// The desktop entry file of an id ("org.example.App.desktop"; "a-b.desktop" may also
// stand in the sub-folder "a/b.desktop").
QString FindDesktopEntry(const QString &AId) {
  for (const QString &D : DataFolders()) {
    const QString Base = D + QStringLiteral("/applications/");
    if (QFileInfo::exists(Base + AId))
      return Base + AId;
    const QString Nested = QString(AId).replace(QLatin1Char('-'), QLatin1Char('/'));
    if (QFileInfo::exists(Base + Nested))
      return Base + Nested;
  }
  return QString();
}

// The Exec line of a desktop entry split into words, its field codes filled with the file.
QStringList ExecCommand(const QString &AExec, const QString &AFile) {
  QStringList Result;
  bool FileGiven = false;
  for (QString Word : QProcess::splitCommand(AExec)) {
    if (Word == QLatin1String("%f") || Word == QLatin1String("%F") || Word == QLatin1String("%u") ||
        Word == QLatin1String("%U")) {
      Result << AFile;
      FileGiven = true;
      continue;
    }
    // Other field codes (%i, %c, %k ...) are left out; "%%" is a percent sign.
    static const QRegularExpression Code(QStringLiteral("%[a-zA-Z]"));
    Word.remove(Code);
    Word.replace(QLatin1String("%%"), QLatin1String("%"));
    if (!Word.isEmpty())
      Result << Word;
  }
  if (!Result.isEmpty() && !FileGiven)
    Result << AFile;
  return Result;
}

bool IsAddress(const QString &AFile) {
  static const QRegularExpression Scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
  return Scheme.match(AFile).hasMatch();
}

// The started program inherits the end signals open (ProgramEnd.h); they are open on the
// window's thread only while it is started, never while the wait below runs the
// application's events (a signal handled there had left the database engine turning).
int RealLaunch(const TShellStart &AStart) {
  if (!AStart.Wait) {
    const TEndSignalsOpen Signals;
    if (!AStart.Program.isEmpty())
      return QProcess::startDetached(AStart.Program, AStart.Arguments) ? 0 : -1;
    return QDesktopServices::openUrl(AStart.Document) ? 0 : -1;
  }
  QProcess P;
  P.setProcessChannelMode(QProcess::ForwardedChannels);
  {
    const TEndSignalsOpen Signals;
    P.start(AStart.Program, AStart.Arguments);
  }
  if (!P.waitForStarted())
    return -1;
  while (!P.waitForFinished(10)) {
    if (P.state() == QProcess::NotRunning)
      break;
    if (Application)
      Application->ProcessMessages();
    else if (QCoreApplication::instance())
      QCoreApplication::processEvents();
  }
  if (P.exitStatus() != QProcess::NormalExit)
    return -1;
  return P.exitCode();
}

int Launch(const TShellStart &AStart) {
  if (Launcher())
    return Launcher()(AStart);
  return RealLaunch(AStart);
}

} // namespace

void SetShellLauncher(TShellLauncher ALauncher) { Launcher() = std::move(ALauncher); }

QString ExpandEnvironmentStrings(const QString &AText) {
  static const QRegularExpression Re(
      QStringLiteral(R"(%([A-Za-z_][A-Za-z0-9_]*)%|\$\{([A-Za-z_][A-Za-z0-9_]*)\}|\$([A-Za-z_][A-Za-z0-9_]*))"));
  QString Result;
  qsizetype Last = 0;
  auto It = Re.globalMatch(AText);
  while (It.hasNext()) {
    const auto M = It.next();
    QString Name = M.captured(1);
    if (Name.isEmpty())
      Name = M.captured(2);
    if (Name.isEmpty())
      Name = M.captured(3);
    Result += AText.mid(Last, M.capturedStart() - Last);
    if (qEnvironmentVariableIsSet(Name.toLocal8Bit().constData()))
      Result += qEnvironmentVariable(Name.toLocal8Bit().constData());
    else
      Result += M.captured(0);
    Last = M.capturedEnd();
  }
  Result += AText.mid(Last);
  return Result;
}

QString ShellQuote(const QString &AText) {
  if (!AText.isEmpty() && !AText.contains(QLatin1Char(' ')) && !AText.contains(QLatin1Char('"')) &&
      !AText.contains(QLatin1Char('\t')))
    return AText;
  // A literal double quote inside a quoted word is written three times (QProcess's rule).
  return QLatin1Char('"') + QString(AText).replace(QLatin1String("\""), QLatin1String("\"\"\"")) +
         QLatin1Char('"');
}

QStringList DesktopDefaultCommand(const QString &AMimeType, const QString &AFile) {
  if (AMimeType.isEmpty())
    return {};
  // The defaults first, then the programs added for the type, then every program whose entry
  // names the type (the desktop's cache of them), as the desktop's opener looks for one.
  QList<std::pair<QString, QString>> Lists;
  const QString Default = QStringLiteral("Default Applications"), Added = QStringLiteral("Added Associations");
  for (const QString &D : ConfigFolders())
    Lists.append({D + QStringLiteral("/mimeapps.list"), Default});
  for (const QString &D : DataFolders())
    Lists << std::pair{D + QStringLiteral("/applications/mimeapps.list"), Default}
          << std::pair{D + QStringLiteral("/applications/defaults.list"), Default};
  for (const QString &D : ConfigFolders())
    Lists.append({D + QStringLiteral("/mimeapps.list"), Added});
  for (const QString &D : DataFolders())
    Lists.append({D + QStringLiteral("/applications/mimeapps.list"), Added});
  for (const QString &D : DataFolders())
    Lists.append({D + QStringLiteral("/applications/mimeinfo.cache"), QStringLiteral("MIME Cache")});
  for (const auto &[List, GroupName] : Lists) {
    const auto Group = ReadGroup(List, GroupName);
    const auto It = Group.constFind(AMimeType);
    if (It == Group.constEnd())
      continue;
    for (const QString &Id : It.value().split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
      const QString Entry = FindDesktopEntry(Id.trimmed());
      if (Entry.isEmpty())
        continue;
      const QString Exec = ReadGroup(Entry, QStringLiteral("Desktop Entry")).value(QStringLiteral("Exec"));
      const QStringList Command = ExecCommand(Exec, AFile);
      if (!Command.isEmpty())
        return Command;
    }
  }
  return {};
}

bool ShellResolve(const QString &AFileName, const QString &AParameters, const QString &AVerb, bool AWait,
                  TShellStart &AStart) {
  AStart = TShellStart();
  AStart.Verb = AVerb.isEmpty() ? QStringLiteral("open") : AVerb;
  AStart.Wait = AWait;
  const QString File = ExpandEnvironmentStrings(AFileName);
  if (File.isEmpty())
    return false;
  // The parameters are often built from user text (file names, printer names): they are
  // split into the program's arguments as they stand, never expanded nor given to a shell.
  const QStringList Args = QProcess::splitCommand(AParameters);
  const QFileInfo Info(File);
  QString Program;
  if (Info.isFile() && Info.isExecutable())
    Program = Info.absoluteFilePath();
  else if (!Info.exists() && !File.contains(QLatin1Char('/')) && !File.contains(QLatin1Char(':')))
    Program = QStandardPaths::findExecutable(File);
  if (!Program.isEmpty()) {
    AStart.Program = Program;
    AStart.Arguments = Args;
    return true;
  }
  // A document, a folder or an address.
  if (Info.exists())
    AStart.Document = QUrl::fromLocalFile(Info.absoluteFilePath());
  else if (IsAddress(File))
    AStart.Document = QUrl(File);
  else
    return false;
  if (!AWait)
    return true;
  // Waiting needs the process of the program that opens it: the desktop's default
  // program for the type, else the desktop's opener.
  const QString Target = AStart.Document.isLocalFile() ? AStart.Document.toLocalFile() : File;
  QStringList Command;
  if (AStart.Document.isLocalFile())
    Command = DesktopDefaultCommand(QMimeDatabase().mimeTypeForFile(Info).name(), Target);
  else
    Command = DesktopDefaultCommand(QStringLiteral("x-scheme-handler/") + AStart.Document.scheme(), Target);
  QString CommandProgram = Command.isEmpty() ? QString() : QStandardPaths::findExecutable(Command.first());
  if (!Command.isEmpty() && CommandProgram.isEmpty() && QFileInfo(Command.first()).isExecutable())
    CommandProgram = Command.first();
  if (!CommandProgram.isEmpty()) {
    AStart.Program = CommandProgram;
    AStart.Arguments = Command.mid(1);
    return true;
  }
  const QString Opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
  if (Opener.isEmpty())
    return false;
  AStart.Program = Opener;
  AStart.Arguments = {Target};
  return true;
}

bool ShellExecuteEx(const QString &AFileName, const QString &AParameters, int ACmdShow, const QString &AVerb) {
  Q_UNUSED(ACmdShow);
  TShellStart Start;
  if (!ShellResolve(AFileName, AParameters, AVerb, false, Start))
    return false;
  return Launch(Start) == 0;
}

int ShellExecuteAndWait(const QString &AFileName, const QString &AParameters, const QString &AVerb) {
  TShellStart Start;
  if (!ShellResolve(AFileName, AParameters, AVerb, true, Start))
    return -1;
  return Launch(Start);
}
