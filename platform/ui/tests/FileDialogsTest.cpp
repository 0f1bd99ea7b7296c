// The programs' file dialogs: Qt's own, in Turkish whatever the system's locale says, opening
// in the user's documents folder or in the folder chosen last, never in the folder the program
// was started in. The dialogs are tried in this test program started again with LANG=C, a
// home of its own and a working folder of its own (the DISABLED_ case below).
#include "UiTestUtil.h"

#include "platform/ui/FileDialogs.h"
#include "platform/vcl/Application.h"
#include "testing/ModalWindow.h"
#include "testing/QtPrinters.h"
#include "testing/Screenshot.h"
#include "testing/TestHome.h"

#include <QAbstractItemView>
#include <QColorDialog>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The texts a user reads on a dialog: its title, its labels and its buttons.
QStringList Texts(QWidget *ADialog) {
  QStringList T{ADialog->windowTitle()};
  for (QLabel *L : ADialog->findChildren<QLabel *>())
    if (L->isVisibleTo(ADialog) && !L->text().isEmpty())
      T << L->text();
  for (QPushButton *B : ADialog->findChildren<QPushButton *>())
    if (B->isVisibleTo(ADialog) && !B->text().isEmpty())
      T << B->text();
  return T;
}

// Types a name into a file dialog's name box and presses its accept button, as the user does.
void TypeAndAccept(QFileDialog *D, const QString &AName) {
  auto *Name = D->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
  ASSERT_NE(Name, nullptr);
  Name->setFocus();
  Name->selectAll();
  QTest::keyClicks(Name, AName);
  // The completion list a typed folder opens would take the click.
  if (QCompleter *C = Name->completer(); C && C->popup())
    C->popup()->hide();
  auto *Box = D->findChild<QDialogButtonBox *>();
  ASSERT_NE(Box, nullptr);
  QPushButton *Accept = nullptr;
  for (QAbstractButton *B : Box->buttons())
    if (Box->buttonRole(B) == QDialogButtonBox::AcceptRole)
      Accept = qobject_cast<QPushButton *>(B);
  ASSERT_NE(Accept, nullptr);
  QTest::mouseClick(Accept, Qt::LeftButton);
}

TEST(FileDialogs, SpeakTurkishWithLangCAndOpenInTheDocumentsOrTheLastFolder) {
  const QString Root = Testing::Home();
  for (const char *Sub : {"ev/Documents", "ev/Arsiv", "kaynak"})
    ASSERT_TRUE(QDir().mkpath(Root + QString::fromLatin1(Sub)));
  QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
  for (const char *Name : {"LANGUAGE", "LC_MESSAGES", "LC_CTYPE"})
    Env.remove(QString::fromLatin1(Name));
  Env.insert(QStringLiteral("LANG"), QStringLiteral("C"));
  Env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
  Env.insert(QStringLiteral("HOME"), Root + QStringLiteral("ev"));
  Env.insert(QStringLiteral("XDG_CONFIG_HOME"), Root + QStringLiteral("ev/.config"));
  QProcess Child;
  Child.setProcessEnvironment(Env);
  Child.setWorkingDirectory(Root + QStringLiteral("kaynak"));
  Child.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_also_run_disabled_tests"),
               QStringLiteral("--gtest_filter=FileDialogsChild.DISABLED_InAProgramWithLangC")});
  ASSERT_TRUE(Child.waitForStarted());
  if (!Child.waitForFinished(120000)) {
    Child.kill();
    Child.waitForFinished();
    FAIL() << "the child did not end within two minutes";
  }
  const QString Out = QString::fromUtf8(Child.readAllStandardOutput());
  EXPECT_EQ(Child.exitCode(), 0) << Out.toStdString() << Child.readAllStandardError().toStdString();
  EXPECT_TRUE(Out.contains(QStringLiteral("[  PASSED  ] 1 test"))) << Out.toStdString();
}

TEST(FileDialogsChild, DISABLED_InAProgramWithLangC) {
  ASSERT_NE(QLocale::system().language(), QLocale::Turkish) << "started with LANG=C";
  // The programs' own call, with no language given.
  ASSERT_TRUE(Application->LoadQtTranslations()) << "no Qt translation for Turkish (qt6-translations-l10n)";
  const QString Documents = QDir::homePath() + QStringLiteral("/Documents");
  const QString Arsiv = QDir::homePath() + QStringLiteral("/Arsiv");
  ASSERT_TRUE(QDir::currentPath().endsWith(QStringLiteral("/kaynak")));

  // 1. A save dialog offering a bare name: Turkish, in the documents folder; a name typed
  // without its ending gets it.
  QString Folder, Offered;
  QStringList Shown;
  Testing::WhenModal<QFileDialog>([&](QFileDialog *D) {
    Folder = QDir::cleanPath(D->directory().absolutePath());
    Offered = D->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->text();
    Shown = Texts(D);
    EXPECT_FALSE(Testing::SaveScreenshot(D->grab(), QStringLiteral("file_dialog_turkish.png")).isEmpty());
    TypeAndAccept(D, QStringLiteral("rapor"));
  });
  const QString Chosen = SaveFileName(nullptr, QString(), QStringLiteral("Fatura.pdf"),
                                      QStringLiteral("PDF Dosyaları (*.pdf)"), QStringLiteral("pdf"));
  EXPECT_EQ(Folder, Documents);
  EXPECT_EQ(Offered, QStringLiteral("Fatura.pdf"));
  for (const char *T : {"Farklı Kaydet", "Arama konumu:", "Dosya a&dı:", "Dosyaların türü:", "&Kaydet", "İptal"})
    EXPECT_TRUE(Shown.contains(QString::fromUtf8(T))) << T << " among " << Shown.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(Chosen, Documents + QStringLiteral("/rapor.pdf"));

  // 2. The next one opens where the last choice was; the user goes up and into another folder
  // and saves there.
  Testing::WhenModal<QFileDialog>([&](QFileDialog *D) {
    Folder = QDir::cleanPath(D->directory().absolutePath());
    auto *Up = D->findChild<QToolButton *>(QStringLiteral("toParentButton"));
    ASSERT_NE(Up, nullptr);
    QTest::mouseClick(Up, Qt::LeftButton);
    ASSERT_TRUE(Testing::WaitFor([&] { return QDir::cleanPath(D->directory().absolutePath()) == QDir::homePath(); }));
    auto *List = D->findChild<QListView *>(QStringLiteral("listView"));
    ASSERT_NE(List, nullptr);
    QModelIndex Item;
    ASSERT_TRUE(Testing::WaitFor([&] {
      for (int R = 0; R < List->model()->rowCount(List->rootIndex()) && !Item.isValid(); ++R)
        if (const QModelIndex I = List->model()->index(R, 0, List->rootIndex()); I.data().toString() == QLatin1String("Arsiv"))
          Item = I;
      return Item.isValid() && List->visualRect(Item).isValid();
    }));
    QTest::mouseClick(List->viewport(), Qt::LeftButton, {}, List->visualRect(Item).center());
    QTest::keyClick(List, Qt::Key_Return);
    ASSERT_TRUE(Testing::WaitFor([&] { return QDir::cleanPath(D->directory().absolutePath()) == Arsiv; }));
    TypeAndAccept(D, QStringLiteral("liste"));
  });
  EXPECT_EQ(SaveFileName(nullptr, QString(), QStringLiteral("liste.pdf"), QString(), QStringLiteral("pdf")),
            Arsiv + QStringLiteral("/liste.pdf"));
  EXPECT_EQ(Folder, Documents);

  // 3. Then every dialog opens there, unless its caller names a folder of its own.
  EXPECT_EQ(FileDialogStartFolder(), Arsiv);
  EXPECT_EQ(FileDialogStartFolder(QStringLiteral("alt/liste.pdf")), Arsiv);
  EXPECT_EQ(FileDialogStartFolder(Documents + QStringLiteral("/yok.pdf")), Documents);
  EXPECT_EQ(FileDialogStartFolder(Documents), Documents);
  Testing::WhenModal<QFileDialog>([&](QFileDialog *D) {
    Folder = QDir::cleanPath(D->directory().absolutePath());
    Shown = Texts(D);
    D->reject();
  });
  EXPECT_EQ(OpenFileName(nullptr, QString(), QString(), QString()), QString());
  EXPECT_EQ(Folder, Arsiv);
  EXPECT_TRUE(Shown.contains(QStringLiteral("&Aç"))) << Shown.join(QLatin1Char('|')).toStdString();
  ForgetFileDialogFolder();
  EXPECT_EQ(FileDialogStartFolder(), Documents);

  // 4. The colour dialog is Qt's own and Turkish too.
  Testing::WhenModal<QColorDialog>([&](QColorDialog *D) {
    Shown = Texts(D);
    EXPECT_FALSE(Testing::SaveScreenshot(D->grab(), QStringLiteral("colour_dialog_turkish.png")).isEmpty());
    D->reject();
  });
  QColorDialog::getColor(Qt::red);
  for (const char *T : {"Renk Seç", "&Temel renkler", "İptal"})
    EXPECT_TRUE(Shown.contains(QString::fromUtf8(T))) << T << " among " << Shown.join(QLatin1Char('|')).toStdString();
}

} // namespace
