#pragma once
// The programs' file dialogs. Every open, save, export and folder dialog goes through these,
// so that all follow one rule: Qt's own dialog (in the program's language, see
// TApplication::LoadQtTranslations; never the desktop's), opening in the folder the caller
// names, else in the folder the user chose last in one of them, else in the user's documents
// folder (the home folder when there is none); never in the folder the program was started
// in. A file name offered without a folder (or with a relative one) is offered in that start
// folder. The folder of every accepted choice is remembered for the next dialog. The list
// shows the size, the kind and the date of each entry in Turkish ("0 bayt", "Klasör",
// "PDF dosyası", "25.12.2026 14:30"), whatever the system's locale is.
#include <QString>
#include <QStringList>

#include <functional>

class QFileDialog;
class QWidget;

// The folder a dialog opens in for an offered file or folder ("" for none).
QString FileDialogStartFolder(const QString &AOffered = QString());
// Runs a dialog the caller has set up (its mode, filters, name): it opens by the rule on
// AOffered (an existing folder opens as itself, a file is offered by its name); an accepted
// choice is remembered. The dialog's result (QDialog::Accepted or Rejected).
int ExecFileDialog(QFileDialog &ADialog, const QString &AOffered = QString());
// The chosen file of a save dialog ("" when cancelled); ADefaultSuffix is added to a name
// typed without one. AFilter: filters separated by ";;" ("PDF Dosyaları (*.pdf)").
QString SaveFileName(QWidget *AParent, const QString &ACaption, const QString &AOffered, const QString &AFilter,
                     const QString &ADefaultSuffix = QString());
// The chosen existing file of an open dialog ("" when cancelled).
QString OpenFileName(QWidget *AParent, const QString &ACaption, const QString &AOffered, const QString &AFilter);
// The chosen existing folder ("" when cancelled).
QString ExistingFolder(QWidget *AParent, const QString &ACaption, const QString &AOffered);
// Forgets the folder chosen last (the next dialog opens in the documents folder).
void ForgetFileDialogFolder();
// Where the folder chosen last is kept between runs of the program (the hotel program keeps
// it in the workstation's settings): ALoad gives it once, before the first dialog needs it,
// ASave takes every new choice. Empty functions: kept for the run only.
void SetFileDialogFolderStore(std::function<QString()> ALoad, std::function<void(const QString &)> ASave);
// The name a save dialog proposes when its caller offers none: the caption of the form it
// is opened from (the report's or the list's) and today's date, with the file type's
// ending ("Cari Listesi 25.12.2026.pdf"); characters a file name cannot hold are left out.
QString ProposedFileName(QWidget *AParent, const QString &ASuffix);
