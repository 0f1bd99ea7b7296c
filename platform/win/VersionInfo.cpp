#include "platform/win/VersionInfo.h"

#include "platform/rtl/CodePage.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>

QString FileVersionValue(const QString &AFileName, const QString &AName) {
  const QFileInfo Info(AFileName);
  if (!Info.isFile())
    return QString();
  const QString Side = Info.absoluteFilePath() + QStringLiteral(".version");
  if (QFileInfo::exists(Side)) {
    QString Text;
    try {
      Text = ReadTextFile(Side);
    } catch (...) {
      return QString();
    }
    for (const QString &Line : Text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
      const int Eq = Line.indexOf(QLatin1Char('='));
      if (Eq > 0 && Line.left(Eq).trimmed().compare(AName, Qt::CaseInsensitive) == 0)
        return Line.mid(Eq + 1).trimmed();
    }
    return QString();
  }
  if (QCoreApplication::instance() &&
      Info.canonicalFilePath() == QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath() &&
      (AName.compare(QLatin1String("FileVersion"), Qt::CaseInsensitive) == 0 ||
       AName.compare(QLatin1String("ProductVersion"), Qt::CaseInsensitive) == 0))
    return QCoreApplication::applicationVersion().trimmed();
  return QString();
}
