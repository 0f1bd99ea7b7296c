/*
 * Shows Qt's own save, open and folder dialogs and remembers the folder last used. The three
 * functions that ask for a path each set up a QFileDialog and hand it to ExecFileDialog, which
 * finds the start folder, runs the dialog and notes the folder of an accepted choice. That folder
 * is one static string shared by all dialogs; a store given by SetFileDialogFolderStore fills it
 * once and is handed each later choice. A cancelled dialog yields a null string.
 */
#include "platform/ui/FileDialogs.h"

#include "platform/ui/Forms.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

// Either function may be empty and is tested before it is called. Loaded says that Load has had
// its turn.
struct TFolderStore {
  std::function<QString()> Load;
  std::function<void(const QString &)> Save;
  bool Loaded = false;
};

TFolderStore &FolderStore() {
  static TFolderStore S;
  return S;
}

// The folder of the user's last accepted choice (from the store, once, when there is one).
QString &LastFolder() {
  static QString Folder;
  TFolderStore &S = FolderStore();
  if (!S.Loaded && S.Load) {
    // Set before the call, so a Load that throws or opens a dialog itself is not run a second
    // time. Without a Load the flag stays false.
    S.Loaded = true;
    Folder = S.Load().trimmed();
  }
  return Folder;
}

// The list's size, kind and date columns in Turkish: the file system model gives the
// system locale's sizes and dates and the desktop's (English) type names.
class TTurkishFileModel : public QIdentityProxyModel {
public:
  using QIdentityProxyModel::QIdentityProxyModel;
  QVariant data(const QModelIndex &AIndex, int ARole) const override {
    auto *Files = qobject_cast<QFileSystemModel *>(sourceModel());
    // Columns 1 to 3 are size, kind and date; the name and the other roles, icons among them, pass
    // through unchanged.
    if (ARole != Qt::DisplayRole || !Files || AIndex.column() < 1 || AIndex.column() > 3)
      return QIdentityProxyModel::data(AIndex, ARole);
    const QModelIndex Source = mapToSource(AIndex);
    if (AIndex.column() == 1)
      return Files->isDir(Source) ? QString() : QLocale(QLocale::Turkish, QLocale::Turkey).formattedDataSize(Files->size(Source));
    if (AIndex.column() == 3) {
      const QDateTime When = Files->lastModified(Source);
      return When.isValid() ? When.toString(QStringLiteral("dd.MM.yyyy HH:mm")) : QString();
    }
    const QFileInfo Info = Files->fileInfo(Source);
    if (Info.isDir())
      return QStringLiteral("Klasör");
    // Only the part after the last dot counts: "a.tar.gz" is shown as "GZ dosyası", and a name
    // without a dot as "Dosya".
    const QString Suffix = Info.suffix().toUpper();
    return Suffix.isEmpty() ? QStringLiteral("Dosya") : Suffix + QStringLiteral(" dosyası");
  }
};

QString DocumentsFolder() {
  const QString D = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (!D.isEmpty() && QFileInfo(D).isDir())
    return QDir::cleanPath(D);
  return QDir::homePath();
}

} // namespace

// Tries in turn the offered folder, the existing folder of an offered file, the last folder used
// and the documents folder. An absolute path whose folder does not exist falls through like an
// empty one.
QString FileDialogStartFolder(const QString &AOffered) {
  // Only a folder the caller names as a whole counts: a relative one would be the working
  // folder's.
  const QFileInfo Offered(AOffered.trimmed());
  if (!AOffered.trimmed().isEmpty() && Offered.isAbsolute()) {
    if (Offered.isDir())
      return QDir::cleanPath(Offered.absoluteFilePath());
    if (Offered.absoluteDir().exists())
      return QDir::cleanPath(Offered.absolutePath());
  }
  // Looked up on disk each time, as the remembered folder may have been removed since.
  if (!LastFolder().isEmpty() && QFileInfo(LastFolder()).isDir())
    return LastFolder();
  return DocumentsFolder();
}

int ExecFileDialog(QFileDialog &ADialog, const QString &AOffered) {
  // A native dialog would ignore the proxy model set below, and with it the Turkish columns.
  ADialog.setOption(QFileDialog::DontUseNativeDialog);
  // A proxy the caller has set stays; the one made here belongs to the dialog and goes with it.
  if (!ADialog.proxyModel())
    ADialog.setProxyModel(new TTurkishFileModel(&ADialog));
  const QString Folder = FileDialogStartFolder(AOffered);
  ADialog.setDirectory(Folder);
  const QFileInfo Offered(AOffered.trimmed());
  // Only the last part of the offer is used as the name, joined to the folder chosen above:
  // "x/liste.txt" preselects "liste.txt" in the start folder. A folder offered as such has no name
  // to fill in.
  if (!AOffered.trimmed().isEmpty() && ADialog.fileMode() != QFileDialog::Directory &&
      !(Offered.isAbsolute() && Offered.isDir()))
    ADialog.selectFile(QDir(Folder).filePath(Offered.fileName()));
  const int Result = ADialog.exec();
  if (Result == QDialog::Accepted && !ADialog.selectedFiles().isEmpty()) {
    const QFileInfo Chosen(ADialog.selectedFiles().first());
    // A chosen folder is remembered itself, a chosen file by the folder it lies in.
    LastFolder() = QDir::cleanPath(ADialog.fileMode() == QFileDialog::Directory ? Chosen.absoluteFilePath()
                                                                                 : Chosen.absolutePath());
    if (FolderStore().Save)
      FolderStore().Save(LastFolder());
  }
  return Result;
}

QString ProposedFileName(QWidget *AParent, const QString &ASuffix) {
  // The form the dialog is opened from: the nearest form among the parents (an MDI child's
  // own caption, not the main window's).
  QString Caption;
  for (QWidget *W = AParent; W && Caption.isEmpty(); W = W->parentWidget())
    if (auto *F = dynamic_cast<TForm *>(W))
      Caption = F->Caption();
  if (Caption.isEmpty() && AParent)
    Caption = AParent->window()->windowTitle();
  static const QRegularExpression NotInName(QStringLiteral(R"([/\\:*?"<>|\r\n\t])"));
  // Characters that file names may not hold are removed and the gaps closed up: "Rapor: 1 / 2"
  // becomes "Rapor 1 2". If nothing is left, the name is the date alone.
  Caption = Caption.remove(NotInName).simplified();
  QString Name = (Caption.isEmpty() ? QString() : Caption + QLatin1Char(' ')) +
                 QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
  if (!ASuffix.isEmpty())
    Name += QLatin1Char('.') + ASuffix;
  return Name;
}

void SetFileDialogFolderStore(std::function<QString()> ALoad, std::function<void(const QString &)> ASave) {
  // Loaded starts false again, so the next use asks the new store and its answer replaces the
  // folder held so far.
  FolderStore() = TFolderStore{std::move(ALoad), std::move(ASave), false};
}

QString SaveFileName(QWidget *AParent, const QString &ACaption, const QString &AOffered, const QString &AFilter,
                     const QString &ADefaultSuffix) {
  QFileDialog D(AParent, ACaption);
  D.setObjectName(QStringLiteral("SaveFileDialog"));
  D.setAcceptMode(QFileDialog::AcceptSave);
  D.setFileMode(QFileDialog::AnyFile);
  if (!AFilter.isEmpty())
    D.setNameFilters(AFilter.split(QStringLiteral(";;")));
  if (!ADefaultSuffix.isEmpty())
    D.setDefaultSuffix(ADefaultSuffix);
  // Offered no name, the dialog proposes one (the folder offered, if any, stays).
  QString Offered = AOffered;
  // True for an empty offer, one that ends in a slash and one that is an existing folder.
  if (QFileInfo(AOffered.trimmed()).fileName().isEmpty() || QFileInfo(AOffered.trimmed()).isDir()) {
    QString Suffix = ADefaultSuffix;
    if (Suffix.isEmpty()) {
      // Takes the first plain suffix in the filter: "PDF (*.pdf);;Metin (*.txt)" gives "pdf". A
      // filter with only *.* gives none, and the name then ends with the date.
      static const QRegularExpression Pattern(QStringLiteral(R"(\*\.([A-Za-z0-9]+))"));
      Suffix = Pattern.match(AFilter).captured(1);
    }
    const QString Name = ProposedFileName(AParent, Suffix);
    // A bare name lets ExecFileDialog fall back on the last folder, while a joined path keeps the
    // one offered.
    Offered = AOffered.trimmed().isEmpty() ? Name : QDir(AOffered.trimmed()).filePath(Name);
  }
  if (ExecFileDialog(D, Offered) != QDialog::Accepted || D.selectedFiles().isEmpty())
    return QString();
  return D.selectedFiles().first();
}

QString OpenFileName(QWidget *AParent, const QString &ACaption, const QString &AOffered, const QString &AFilter) {
  QFileDialog D(AParent, ACaption);
  D.setObjectName(QStringLiteral("OpenFileDialog"));
  D.setAcceptMode(QFileDialog::AcceptOpen);
  D.setFileMode(QFileDialog::ExistingFile);
  if (!AFilter.isEmpty())
    D.setNameFilters(AFilter.split(QStringLiteral(";;")));
  if (ExecFileDialog(D, AOffered) != QDialog::Accepted || D.selectedFiles().isEmpty())
    return QString();
  return D.selectedFiles().first();
}

QString ExistingFolder(QWidget *AParent, const QString &ACaption, const QString &AOffered) {
  QFileDialog D(AParent, ACaption);
  D.setObjectName(QStringLiteral("FolderDialog"));
  D.setAcceptMode(QFileDialog::AcceptOpen);
  D.setFileMode(QFileDialog::Directory);
  D.setOption(QFileDialog::ShowDirsOnly);
  if (ExecFileDialog(D, AOffered) != QDialog::Accepted || D.selectedFiles().isEmpty())
    return QString();
  return D.selectedFiles().first();
}

// LastFolder() first carries out a Load still due, so the store cannot bring the folder back
// afterwards. Save is not called, and the stored value stays until the next accepted choice.
void ForgetFileDialogFolder() { LastFolder().clear(); }
