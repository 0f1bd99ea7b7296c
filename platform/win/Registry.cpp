/*
 * Maps the tree of registry keys onto the flat sections of one INI file. Resolve turns a key into
 * a clean path, Section puts the root's name before it, and the result names the section that the
 * reading and writing methods use. Each TRegistry loads its own TMemIniFile on first need and
 * keeps it until it is destroyed. Changing or deleting a value saves at once, while a key newly
 * made by OpenKey waits, marked by FChanged, for the next save or for CloseKey.
 */
#include "platform/win/Registry.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IniFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>

namespace {
// Guards gRegistryFile alone, not the contents of the INI file.
QMutex gRegistryLock;
QString gRegistryFile;
} // namespace

QString RegistryFileName() {
  QMutexLocker L(&gRegistryLock);
  if (!gRegistryFile.isEmpty())
    return gRegistryFile;
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/Misafira/Registry.ini");
}

void SetRegistryFileName(const QString &AFileName) {
  QMutexLocker L(&gRegistryLock);
  gRegistryFile = AFileName;
}

QString RootKeyName(HKEY ARoot) {
  switch (ARoot) {
  case HKEY_CLASSES_ROOT:
    return QStringLiteral("HKEY_CLASSES_ROOT");
  case HKEY_CURRENT_USER:
    return QStringLiteral("HKEY_CURRENT_USER");
  case HKEY_LOCAL_MACHINE:
    return QStringLiteral("HKEY_LOCAL_MACHINE");
  case HKEY_USERS:
    return QStringLiteral("HKEY_USERS");
  case HKEY_CURRENT_CONFIG:
    return QStringLiteral("HKEY_CURRENT_CONFIG");
  }
  return QString();
}

TRegistry::TRegistry() = default;
// Closing here writes a key that was created but never given a value.
TRegistry::~TRegistry() { CloseKey(); }

void TRegistry::Load() {
  // The file name is taken once per object: a later SetRegistryFileName does not move an object
  // that has already loaded.
  if (!FIni)
    FIni = std::make_unique<TMemIniFile>(RegistryFileName());
}

namespace {
QString CleanPath(const QString &APath) {
  // Both slashes separate and empty parts are dropped, so "\SOFTWARE//Foo\" becomes "SOFTWARE\Foo"
  // and one key has one spelling.
  QStringList Parts = QString(APath).replace(QLatin1Char('/'), QLatin1Char('\\'))
                          .split(QLatin1Char('\\'), Qt::SkipEmptyParts);
  return Parts.join(QLatin1Char('\\'));
}
} // namespace

QString TRegistry::Resolve(const QString &AKey) const {
  // With "A\B" as the current path, "C" gives "A\B\C" and "\C" gives "C".
  if (AKey.startsWith(QLatin1Char('\\')) || FCurrentPath.isEmpty())
    return CleanPath(AKey);
  return CleanPath(FCurrentPath + QLatin1Char('\\') + AKey);
}

QString TRegistry::Section(const QString &APath) const {
  // RootKey is read at each call, so it must be set before a key is opened and stay unchanged
  // while it is open. An empty path stands for the root itself.
  return APath.isEmpty() ? RootKeyName(RootKey) : RootKeyName(RootKey) + QLatin1Char('\\') + APath;
}

void TRegistry::Save() {
  // The folder may not exist before the first save. FIni must be loaded by now; the callers see to
  // that through Load or an open key.
  QDir().mkpath(QFileInfo(FIni->FileName()).absolutePath());
  FIni->UpdateFile();
  FChanged = false;
}

bool TRegistry::KeyExists(const QString &AKey) {
  Load();
  const QString S = Section(Resolve(AKey));
  if (FIni->SectionExists(S))
    return true;
  TStringList Sections;
  FIni->ReadSections(&Sections);
  // The closing backslash keeps "SOFTWARE\Foobar" from counting as a key below "SOFTWARE\Foo".
  const QString Prefix = S + QLatin1Char('\\');
  for (const QString &Name : Sections)
    if (Name.startsWith(Prefix, Qt::CaseInsensitive))
      return true;
  return false;
}

bool TRegistry::OpenKey(const QString &AKey, bool ACanCreate) {
  CloseKey();
  Load();
  const QString Path = Resolve(AKey);
  // Path is already complete; the leading backslash makes KeyExists take it from the root.
  if (!KeyExists(QLatin1Char('\\') + Path)) {
    if (!ACanCreate)
      return false;
    // An empty section stands for the new key; it is written with the next change.
    FIni->WriteString(Section(Path), QStringLiteral("@"), QString());
    FIni->DeleteKey(Section(Path), QStringLiteral("@"));
    // Nothing is saved here, so CloseKey needs this mark to write the new key.
    FChanged = true;
  }
  FCurrentPath = Path;
  FOpen = true;
  FReadOnly = false;
  return true;
}

bool TRegistry::OpenKeyReadOnly(const QString &AKey) {
  if (!OpenKey(AKey, false))
    return false;
  // Must follow OpenKey, which resets the flag.
  FReadOnly = true;
  return true;
}

void TRegistry::CloseKey() {
  if (FIni && FChanged)
    Save();
  FOpen = false;
  FReadOnly = false;
  FCurrentPath.clear();
}

bool TRegistry::ValueExists(const QString &AName) {
  // An open key also means that FIni is loaded, since OpenKey calls Load before it sets FOpen; the
  // other value methods rely on this too.
  if (!FOpen)
    return false;
  return FIni->ValueExists(Section(FCurrentPath), AName);
}

QString TRegistry::ReadString(const QString &AName) {
  if (!FOpen)
    return QString();
  return FIni->ReadString(Section(FCurrentPath), AName, QString());
}

void TRegistry::WriteString(const QString &AName, const QString &AValue) {
  if (!FOpen || FReadOnly)
    throw ERegistryException(QStringLiteral("Failed to set data for '%1'").arg(AName));
  FIni->WriteString(Section(FCurrentPath), AName, AValue);
  Save();
}

bool TRegistry::DeleteValue(const QString &AName) {
  if (!FOpen || FReadOnly || !ValueExists(AName))
    return false;
  FIni->DeleteKey(Section(FCurrentPath), AName);
  Save();
  return true;
}

bool TRegistry::DeleteKey(const QString &AKey) {
  Load();
  // An empty AKey means the current key, or the whole root when no key is open.
  const QString S = Section(Resolve(AKey));
  TStringList Sections;
  // The names are collected first, so erasing sections does not disturb the loop.
  FIni->ReadSections(&Sections);
  bool Found = false;
  for (const QString &Name : Sections)
    if (Name.compare(S, Qt::CaseInsensitive) == 0 ||
        Name.startsWith(S + QLatin1Char('\\'), Qt::CaseInsensitive)) {
      FIni->EraseSection(Name);
      Found = true;
    }
  if (Found)
    Save();
  return Found;
}

void TRegistry::GetValueNames(QStringList &ANames) {
  ANames.clear();
  if (!FOpen)
    return;
  TStringList L;
  FIni->ReadSection(Section(FCurrentPath), &L);
  for (const QString &N : L)
    ANames << N;
}

void TRegistry::GetKeyNames(QStringList &ANames) {
  ANames.clear();
  if (!FOpen)
    return;
  TStringList Sections;
  FIni->ReadSections(&Sections);
  const QString Prefix = Section(FCurrentPath) + QLatin1Char('\\');
  for (const QString &Name : Sections)
    if (Name.startsWith(Prefix, Qt::CaseInsensitive)) {
      // Below "A", the section of "A\B\C" yields "B", even when "A\B" has no section of its own.
      const QString Child = Name.mid(Prefix.size()).section(QLatin1Char('\\'), 0, 0);
      // "A\B" and "A\B\C" both yield "B"; it is listed once, in the spelling met first.
      if (!Child.isEmpty() && !ANames.contains(Child, Qt::CaseInsensitive))
        ANames << Child;
    }
}
