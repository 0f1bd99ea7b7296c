#pragma once
// The programs' file dialogs. Every open, save, export and folder dialog goes through these,
// so that all follow one rule: Qt's own dialog (in the program's language, see
// TApplication::LoadQtTranslations; never the desktop's), opening in the folder the caller
// names, else in the folder the user chose last in one of them, else in the user's documents
// folder (the home folder when there is none); never in the folder the program was started
// in. A file name offered without a folder (or with a relative one) is offered in that start
// folder. The folder of every accepted choice is remembered for the next dialog.
#include <QString>
#include <QStringList>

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
