#pragma once
// The file finder: lists the files or the sub-folders of a folder, optionally
// recursively, filtered by attributes, size, date and content.
//
// Attributes as the finder sees them on this system: read-only (no write permission
// for the owner), hidden (the name begins with "."), archive (every regular file),
// directory. System and volume entries do not exist here.
#include "platform/rtl/Classes.h"
#include "platform/rtl/DateTime.h"
#include "platform/vcl/Component.h"

#include <set>

class QRegularExpression;

namespace DkFindFile {
enum TFileOp { foReadOnly, foHidden, foSysFile, foVolumeID, foArchive, foDirectory, foAnyFile };
} // namespace DkFindFile
using TFileOps = std::set<DkFindFile::TFileOp>;
namespace DkFindFile {
enum TFileSt { fsMax, fsMin, fsEqual };
} // namespace DkFindFile

class TDkFindFile : public TComponent {
public:
  explicit TDkFindFile(TComponent *AOwner = nullptr);
  ~TDkFindFile() override;
  QString ClassName() const override { return QStringLiteral("TDkFindFile"); }

  QString CurDirectory = QStringLiteral("C:");
  QString FileName = QStringLiteral("*.*");
  TFileOps FileOptions{DkFindFile::foAnyFile};
  int FileSize = 0;              // KB; 0: no size filter
  QString FileContents;          // empty: no content filter
  DkFindFile::TFileSt FileState = DkFindFile::fsMax;
  TDateTime FileDate = 0;        // 0 or less: no date filter
  bool SubFiles = false;
  QString About() const { return QStringLiteral("s1.04"); }
  void SetAbout(const QString &) {}
  TStringList *Files() { return &FFiles; }

  // Fills Files with the matching files (names only, or full paths), sorted on request
  // (without regard to case). Nothing when CurDirectory does not exist.
  void ScanFiles(bool FileNameOnly, bool Sorted);
  // Fills Files with the sub-folders of CurDirectory (recursively with SubFiles); names
  // beginning with "." are skipped.
  void ScanDirectories(bool DirectoryOnly, bool Sorted);

  // The attribute mask of a set of options (read-only 1, hidden 2, system 4, volume 8,
  // directory 16, archive 32; foAnyFile adds 511).
  static int AttributeMask(const TFileOps &AOptions);

private:
  void ScanFolder(const QString &AFolder, const QRegularExpression &APattern, int AMask, bool AFileNameOnly);
  void ScanFolderDirs(const QString &AFolder, bool ADirectoryOnly);
  bool ContentMatches(const QString &APath) const;
  TStringList FFiles;
};
