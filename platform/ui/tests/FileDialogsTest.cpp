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
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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

#include <memory>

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

  // 4. The list tells kinds and dates in Turkish; a save dialog offered no name proposes
  // the form's caption and today's date with the type's ending.
  ASSERT_TRUE(QDir().mkpath(Documents + QStringLiteral("/Eski")));
  {
    QFile Kitap(Documents + QStringLiteral("/Fatura.xlsx"));
    ASSERT_TRUE(Kitap.open(QIODevice::WriteOnly));
  }
  std::unique_ptr<TForm> Liste(CreateForm<TForm>(nullptr));
  Liste->SetCaption(QStringLiteral("Cari Listesi: Aralık"));
  QStringList Turler;
  QString Tarih;
  Testing::WhenModal<QFileDialog>([&](QFileDialog *D) {
    Offered = D->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->text();
    auto *Detay = D->findChild<QToolButton *>(QStringLiteral("detailModeButton"));
    if (Detay)
      QTest::mouseClick(Detay, Qt::LeftButton);
    auto *List = D->findChild<QListView *>(QStringLiteral("listView"));
    ASSERT_NE(List, nullptr);
    QAbstractItemModel *M = List->model();
    ASSERT_TRUE(Testing::WaitFor([&] {
      Turler.clear();
      for (int R = 0; R < M->rowCount(List->rootIndex()); ++R) {
        const QModelIndex I = M->index(R, 0, List->rootIndex());
        Turler << I.data().toString() + QLatin1Char('=') + M->index(R, 2, List->rootIndex()).data().toString() +
                      QLatin1Char('/') + M->index(R, 1, List->rootIndex()).data().toString();
        if (I.data().toString() == QLatin1String("Fatura.xlsx"))
          Tarih = M->index(R, 3, List->rootIndex()).data().toString();
      }
      return Turler.size() >= 2 && !Tarih.isEmpty();
    })) << Turler.join('|').toStdString();
    EXPECT_FALSE(Testing::SaveScreenshot(D->grab(), QStringLiteral("file_dialog_types_dates.png")).isEmpty());
    D->reject();
  });
  ForgetFileDialogFolder();
  SaveFileName(Liste.get(), QString(), QString(), QStringLiteral("Excel Dosyaları (*.xlsx)"));
  EXPECT_EQ(Offered, QStringLiteral("Cari Listesi Aralık ") + QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")) +
                         QStringLiteral(".xlsx"));
  EXPECT_TRUE(Turler.contains(QStringLiteral("Eski=Klasör/"))) << Turler.join('|').toStdString();
  EXPECT_TRUE(Turler.contains(QStringLiteral("Fatura.xlsx=XLSX dosyası/0 bayt"))) << Turler.join('|').toStdString();
  EXPECT_EQ(Tarih, QFileInfo(Documents + QStringLiteral("/Fatura.xlsx")).lastModified().toString(QStringLiteral("dd.MM.yyyy HH:mm")));

  // 5. Kept in a store, the folder chosen last is there at the next start.
  QString Kayitli;
  SetFileDialogFolderStore([] { return QString(); }, [&](const QString &AKlasor) { Kayitli = AKlasor; });
  Testing::WhenModal<QFileDialog>([&](QFileDialog *D) {
    D->setDirectory(Arsiv);
    TypeAndAccept(D, QStringLiteral("son"));
  });
  SaveFileName(nullptr, QString(), QStringLiteral("son.pdf"), QString(), QStringLiteral("pdf"));
  EXPECT_EQ(Kayitli, Arsiv);
  ForgetFileDialogFolder();
  SetFileDialogFolderStore([&] { return Kayitli; }, {});
  EXPECT_EQ(FileDialogStartFolder(), Arsiv);
  SetFileDialogFolderStore({}, {});
  ForgetFileDialogFolder();

  // 6. The colour dialog is Qt's own and Turkish too.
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
