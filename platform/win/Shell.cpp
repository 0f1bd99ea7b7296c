#include "platform/win/Shell.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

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

bool ShellExecuteEx(const QString &AFileName, const QString &AParameters, int ACmdShow,
                    const QString &AVerb) {
  Q_UNUSED(ACmdShow);
  Q_UNUSED(AVerb);
  const QString File = ExpandEnvironmentStrings(AFileName);
  if (File.isEmpty())
    return false;
  const QStringList Args = QProcess::splitCommand(ExpandEnvironmentStrings(AParameters));
  const QFileInfo Info(File);
  QString Program;
  if (Info.isFile() && Info.isExecutable())
    Program = Info.absoluteFilePath();
  else if (!Info.exists() && !File.contains(QLatin1Char('/')) && !File.contains(QLatin1Char(':')))
    Program = QStandardPaths::findExecutable(File);
  if (!Program.isEmpty())
    return QProcess::startDetached(Program, Args);
  // A document, a folder or an address: the desktop's opener.
  const QString Opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
  if (Opener.isEmpty() || (!Info.exists() && !File.contains(QLatin1Char(':'))))
    return false;
  return QProcess::startDetached(Opener, {Info.exists() ? Info.absoluteFilePath() : File});
}
