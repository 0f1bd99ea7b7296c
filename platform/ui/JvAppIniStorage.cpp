/*
 * Turns each path into a section and a key and passes the work to an in-memory INI object. Writes
 * stay in memory until Flush; naming a file or reloading replaces the object and drops them.
 */
#include "platform/ui/JvAppIniStorage.h"

#include "platform/rtl/IniFiles.h"

#include <QDir>
#include <QFileInfo>

namespace {

// A path with backslashes only and no leading or trailing ones.
QString Normalised(const QString &APath) {
  QString P = APath;
  P.replace(QLatin1Char('/'), QLatin1Char('\\'));
  while (P.startsWith(QLatin1Char('\\')))
    P.remove(0, 1);
  while (P.endsWith(QLatin1Char('\\')))
    P.chop(1);
  return P;
}

// Section and key of a path (backslashes or slashes separate).
void SplitPath(const QString &APath, QString &ASection, QString &AKey) {
  // "Main/Grid\Width" gives section "Main\Grid" and key "Width"; a path without a separator is a
  // key in the empty section.
  const QString P = Normalised(APath);
  const qsizetype I = P.lastIndexOf(QLatin1Char('\\'));
  ASection = I < 0 ? QString() : P.left(I);
  AKey = I < 0 ? P : P.mid(I + 1);
}

} // namespace

// Starting with a nameless store keeps FIni non-null, so values can be read and written before a
// file is named.
TJvAppIniFileStorage::TJvAppIniFileStorage(TComponent *AOwner)
    : TComponent(AOwner), FIni(std::make_unique<TMemIniFile>(QString())) {}

// Defined here because the header only declares TMemIniFile, and unique_ptr needs the full type to
// delete it.
TJvAppIniFileStorage::~TJvAppIniFileStorage() = default;

void TJvAppIniFileStorage::SetFileName(const QString &AValue) {
  FFileName = AValue;
  Reload();
}

void TJvAppIniFileStorage::Reload() { FIni = std::make_unique<TMemIniFile>(FFileName); }

void TJvAppIniFileStorage::Flush() {
  // Without a file name the values just stay in memory.
  if (FFileName.isEmpty())
    return;
  QDir().mkpath(QFileInfo(FFileName).absolutePath());
  FIni->UpdateFile();
}

bool TJvAppIniFileStorage::ValueStored(const QString &APath) const {
  QString S, K;
  SplitPath(APath, S, K);
  return FIni->ValueExists(S, K);
}

QString TJvAppIniFileStorage::ReadString(const QString &APath, const QString &ADefault) const {
  QString S, K;
  SplitPath(APath, S, K);
  return FIni->ReadString(S, K, ADefault);
}

void TJvAppIniFileStorage::WriteString(const QString &APath, const QString &AValue) {
  QString S, K;
  SplitPath(APath, S, K);
  FIni->WriteString(S, K, AValue);
}

void TJvAppIniFileStorage::ReadValues(const QString &APath, TStrings *AList) const {
  FIni->ReadSectionValues(Normalised(APath), AList);
}

void TJvAppIniFileStorage::DeleteSubTree(const QString &APath) {
  const QString Section = Normalised(APath);
  TStringList Sections;
  // The names are copied first, so erasing sections does not disturb the loop.
  FIni->ReadSections(&Sections);
  for (int I = 0; I < Sections.Count(); ++I) {
    const QString N = Sections.Get(I);
    // The added backslash limits the match to real subsections: deleting "Main\Grid" takes
    // "Main\Grid\Columns" but leaves "Main\Grid2".
    if (N.compare(Section, Qt::CaseInsensitive) == 0 ||
        N.startsWith(Section + QLatin1Char('\\'), Qt::CaseInsensitive))
      FIni->EraseSection(N);
  }
}
