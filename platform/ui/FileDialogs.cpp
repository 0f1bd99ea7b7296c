#include "platform/ui/FileDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// The folder of the user's last accepted choice (for this run of the program).
QString &LastFolder() {
  static QString Folder;
  return Folder;
}

QString DocumentsFolder() {
  const QString D = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (!D.isEmpty() && QFileInfo(D).isDir())
    return QDir::cleanPath(D);
  return QDir::homePath();
}

} // namespace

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
  if (!LastFolder().isEmpty() && QFileInfo(LastFolder()).isDir())
    return LastFolder();
  return DocumentsFolder();
}

int ExecFileDialog(QFileDialog &ADialog, const QString &AOffered) {
  ADialog.setOption(QFileDialog::DontUseNativeDialog);
  const QString Folder = FileDialogStartFolder(AOffered);
  ADialog.setDirectory(Folder);
  const QFileInfo Offered(AOffered.trimmed());
  if (!AOffered.trimmed().isEmpty() && ADialog.fileMode() != QFileDialog::Directory &&
      !(Offered.isAbsolute() && Offered.isDir()))
    ADialog.selectFile(QDir(Folder).filePath(Offered.fileName()));
  const int Result = ADialog.exec();
  if (Result == QDialog::Accepted && !ADialog.selectedFiles().isEmpty()) {
    const QFileInfo Chosen(ADialog.selectedFiles().first());
    LastFolder() = QDir::cleanPath(ADialog.fileMode() == QFileDialog::Directory ? Chosen.absoluteFilePath()
                                                                                 : Chosen.absolutePath());
  }
  return Result;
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
  if (ExecFileDialog(D, AOffered) != QDialog::Accepted || D.selectedFiles().isEmpty())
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

void ForgetFileDialogFolder() { LastFolder().clear(); }
