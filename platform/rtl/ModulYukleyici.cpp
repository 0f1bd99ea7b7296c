/*
 * Tries a plug-in file in the program's folder, then in the build folder, and returns its root
 * object or the reasons for failure.
 */
#include "platform/rtl/ModulYukleyici.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QObject>
#include <QPluginLoader>
#include <QStringList>

TModulYuklemesi ModulYukle(const QString &ADosya, const QString &AYapiKlasoru, const char *AIid) {
  QStringList Adaylar;
  // The program's folder is known only once an application object exists.
  if (QCoreApplication::instance())
    Adaylar << QCoreApplication::applicationDirPath() + QLatin1Char('/') + ADosya;
  if (!AYapiKlasoru.isEmpty())
    Adaylar << AYapiKlasoru + QLatin1Char('/') + ADosya;
  TModulYuklemesi Y;
  QStringList Hatalar;
  for (const QString &Dosya : std::as_const(Adaylar)) {
    if (!QFileInfo::exists(Dosya))
      continue;
    // The loader keeps the module loaded for the rest of the program.
    QPluginLoader Yukleyici(Dosya);
    // A module that loads but lacks the interface does not end the search.
    if (QObject *N = Yukleyici.instance(); N && N->qt_metacast(AIid)) {
      Y.Nesne = N;
      return Y;
    }
    Hatalar << Yukleyici.errorString();
  }
  // Absent files add no error, so an empty list means no candidate existed.
  Y.Hata = Hatalar.isEmpty() ? QStringLiteral("%1 bulunamadı").arg(ADosya) : Hatalar.join(QStringLiteral("; "));
  return Y;
}
