#include "dklib/core/util/DkFindFileU.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

using namespace DkFindFile;

namespace {

constexpr int faReadOnly = 1, faHidden = 2, faSysFile = 4, faVolumeID = 8, faDirectory = 16, faArchive = 32;

int Attributes(const QFileInfo &AInfo) {
  int A = 0;
  if (AInfo.isDir())
    A |= faDirectory;
  else
    A |= faArchive;
  if (!(AInfo.permissions() & QFileDevice::WriteOwner))
    A |= faReadOnly;
  if (AInfo.fileName().startsWith(QLatin1Char('.')))
    A |= faHidden;
  return A;
}

// The mask in the form the file system search takes it: "*.*" matches every name,
// letters compare without regard to case.
QRegularExpression MaskPattern(const QString &AMask) {
  QString M = AMask.trimmed();
  if (M.isEmpty() || M == QLatin1String("*.*"))
    M = QStringLiteral("*");
  return QRegularExpression(QRegularExpression::wildcardToRegularExpression(M),
                            QRegularExpression::CaseInsensitiveOption);
}

template <class T> bool Compare(TFileSt AState, T AValue, T ALimit) {
  switch (AState) {
  case fsMax:
    return AValue >= ALimit;
  case fsMin:
    return AValue <= ALimit;
  case fsEqual:
    return AValue == ALimit;
  }
  return false;
}

void KeepUiAlive() {
  if (QCoreApplication::instance())
    QCoreApplication::processEvents();
}

QString Joined(const QString &AFolder, const QString &AName) {
  return AFolder.endsWith(QLatin1Char('/')) ? AFolder + AName : AFolder + QLatin1Char('/') + AName;
}

} // namespace

TDkFindFile::TDkFindFile(TComponent *AOwner) : TComponent(AOwner) {}

TDkFindFile::~TDkFindFile() = default;

int TDkFindFile::AttributeMask(const TFileOps &AOptions) {
  int M = 0;
  if (AOptions.count(foReadOnly))
    M |= faReadOnly;
  if (AOptions.count(foHidden))
    M |= faHidden;
  if (AOptions.count(foSysFile))
    M |= faSysFile;
  if (AOptions.count(foVolumeID))
    M |= faVolumeID;
  if (AOptions.count(foArchive))
    M |= faArchive;
  if (AOptions.count(foDirectory))
    M |= faDirectory;
  if (AOptions.count(foAnyFile))
    M += 511;
  return M;
}

bool TDkFindFile::ContentMatches(const QString &APath) const {
  TStringList Lines;
  try {
    Lines.LoadFromFile(APath);
  } catch (const Exception &) {
    return false;
  }
  for (int I = 0; I < Lines.Count(); ++I)
    if (Lines[I].contains(FileContents, Qt::CaseInsensitive))
      return true;
  return false;
}

void TDkFindFile::ScanFolder(const QString &AFolder, const QRegularExpression &APattern, int AMask,
                             bool AFileNameOnly) {
  KeepUiAlive();
  const QFileInfoList Entries = QDir(AFolder).entryInfoList(
      QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  for (const QFileInfo &E : Entries) {
    if (E.isDir() || !APattern.match(E.fileName()).hasMatch())
      continue;
    const int A = Attributes(E);
    // Hidden entries are found only when the mask asks for them.
    if ((A & faHidden) && !(AMask & faHidden))
      continue;
    if (!(A & AMask))
      continue;
    if (FileSize != 0 && !Compare<qint64>(FileState, E.size() / 1024, FileSize))
      continue;
    if (FileDate > 0 && !Compare<double>(FileState, QDateTimeToDateTime(E.lastModified()), FileDate))
      continue;
    if (!FileContents.isEmpty() && !ContentMatches(E.absoluteFilePath()))
      continue;
    FFiles.Add(AFileNameOnly ? E.fileName() : Joined(AFolder, E.fileName()));
  }
  if (!SubFiles)
    return;
  // The sub-folders come from the same listing, in the same name order.
  for (const QFileInfo &E : Entries)
    if (E.isDir() && !E.fileName().startsWith(QLatin1Char('.')))
      ScanFolder(Joined(AFolder, E.fileName()), APattern, AMask, AFileNameOnly);
}

void TDkFindFile::ScanFiles(bool FileNameOnly, bool Sorted) {
  FFiles.Clear();
  if (!QFileInfo(CurDirectory).isDir())
    return;
  ScanFolder(CurDirectory, MaskPattern(FileName), AttributeMask(FileOptions), FileNameOnly);
  if (Sorted)
    FFiles.Sort();
}

void TDkFindFile::ScanFolderDirs(const QString &AFolder, bool ADirectoryOnly) {
  KeepUiAlive();
  for (const QFileInfo &E : QDir(AFolder).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)) {
    if (E.fileName().startsWith(QLatin1Char('.')))
      continue;
    const QString Full = Joined(AFolder, E.fileName());
    FFiles.Add(ADirectoryOnly ? E.fileName() : Full);
    if (SubFiles)
      ScanFolderDirs(Full, ADirectoryOnly);
  }
}

void TDkFindFile::ScanDirectories(bool DirectoryOnly, bool Sorted) {
  FFiles.Clear();
  if (!QFileInfo(CurDirectory).isDir())
    return;
  ScanFolderDirs(CurDirectory, DirectoryOnly);
  if (Sorted)
    FFiles.Sort();
}
