// The template field picker as the user meets it: opened by the report component's
// design of a template, its catalogue in the grids, keys copied with the mouse and the
// buttons, a new template from a "~1~" name made and opened.
#include "dklib/dkrapor/template/ExDkRaporDesignUnit.h"

#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/dkrapor/DkRaporU.h"
#include "platform/db/MemData.h"
#include "platform/office/OfficeU.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/win/Shell.h"
#include "testing/EventLoop.h"
#include "testing/ModalWindow.h"
#include "testing/Screenshot.h"
#include "testing/TestHome.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class ExDkRaporDesignTest : public testing::Test {
protected:
  void SetUp() override {
    Testing::NewHome();
    QDir().mkpath(ProgramFolder() + QStringLiteral("Temp"));
    SetShellLauncher([this](const TShellStart &S) {
      Opened.append(S.Document.toLocalFile());
      return 0;
    });
    TStringList L;
    L.Add(QStringLiteral("// başlık satırı"));
    L.Add(QString());
    L.Add(QStringLiteral("REZ|Rezervasyon|MUS|Misafir|ADI|Adı|"));
    L.Add(QStringLiteral("REZ|Rezervasyon|MUS|Misafir|SOYADI|Soyadı|"));
    L.Add(QStringLiteral("REZ|Rezervasyon|MUS|Misafir|UYRUK|Uyruk|"));
    // A blank field caption: the group and data set, no field row.
    L.Add(QStringLiteral("REZ|Rezervasyon|MUS|Misafir|GIZLI| |"));
    // Two groups and two data sets, paired by position.
    L.Add(QStringLiteral("A,B|Grup A,Grup B|X,Y|Tablo X,Tablo Y|KOD|Kod|"));
    R.SetFieldList(&L);
  }
  void TearDown() override {
    delete ExDkRaporDesign_F;
    SetShellLauncher(nullptr);
    for (qint64 P : Office::OfficeStartedProcessIds())
      EXPECT_FALSE(Office::OfficeProcessRunning(P)) << P;
  }
  TExDkRaporDesign_F *Open(const QString &AFile) {
    R.Dizayn(AFile);
    EXPECT_NE(ExDkRaporDesign_F, nullptr);
    if (ExDkRaporDesign_F) {
      EXPECT_TRUE(QTest::qWaitForWindowExposed(ExDkRaporDesign_F));
    }
    return ExDkRaporDesign_F;
  }
  // The rows of a table as "a/b" texts of two fields, all of them (filter off).
  static QStringList Rows(TADMemTable *T, const char *A, const char *B) {
    QStringList L;
    const QVariant Keep = T->FieldByName(QString::fromLatin1(A))->AsString();
    const bool F = T->Filtered();
    T->SetFiltered(false);
    for (int I = 0; I < T->StoredRecordCount(); ++I)
      T->ReadRow(I, [&] {
        L << T->FieldByName(QString::fromLatin1(A))->AsString() + QLatin1Char('/') +
                 T->FieldByName(QString::fromLatin1(B))->AsString();
      });
    T->SetFiltered(F);
    (void)Keep;
    L.sort();
    return L;
  }
  void ClickRow(TDBGrid *G, int ARow, Qt::KeyboardModifiers AMods = Qt::NoModifier) {
    const QRect Cell = G->visualRect(G->model()->index(ARow, G->model()->columnCount() - 1));
    QTest::mouseClick(G->viewport(), Qt::LeftButton, AMods, Cell.center());
  }
  TDkRapor R;
  QStringList Opened;
};

} // namespace

TEST_F(ExDkRaporDesignTest, TheCatalogueIsPairedAndFiltered) {
  TExDkRaporDesign_F *F = Open(ProgramFolder() + QStringLiteral("Sablon.odt"));
  ASSERT_TRUE(F);
  EXPECT_EQ(Rows(F->RxGrup, "GRUPADIORG", "GRUPADITEXT"),
            QStringList({QStringLiteral("A/Grup A"), QStringLiteral("B/Grup B"), QStringLiteral("REZ/Rezervasyon")}));
  EXPECT_EQ(Rows(F->RxTable, "GRUPADIORG", "TABLEADIORG"),
            QStringList({QStringLiteral("A/X"), QStringLiteral("B/Y"), QStringLiteral("REZ/MUS")}));
  // No row for the blank caption; the paired line's field in both pairs.
  EXPECT_EQ(Rows(F->RxT, "TABLEADIORG", "FIELDADIORG"),
            QStringList({QStringLiteral("MUS/ADI"), QStringLiteral("MUS/SOYADI"), QStringLiteral("MUS/UYRUK"),
                         QStringLiteral("X/KOD"), QStringLiteral("Y/KOD")}));
  // Groups sorted by caption: "Grup A" first; its data set X and field KOD show.
  EXPECT_EQ(F->RxGrup->FieldByName(QStringLiteral("GRUPADIORG"))->AsString(), QStringLiteral("A"));
  EXPECT_EQ(F->RxTable->RecordCount(), 1);
  EXPECT_EQ(F->RxT->RecordCount(), 1);
  // The user picks the group "Rezervasyon" (third row): its fields, sorted by caption.
  ClickRow(F->DBGrid1, 2);
  ASSERT_TRUE(Testing::WaitFor([&] { return F->RxGrup->FieldByName(QStringLiteral("GRUPADIORG"))->AsString() == QLatin1String("REZ"); }));
  EXPECT_EQ(F->RxT->RecordCount(), 3);
  F->RxT->First();
  EXPECT_EQ(F->RxT->FieldByName(QStringLiteral("FIELDADITEXT"))->AsString(), QStringLiteral("Adı"));
  EXPECT_EQ(F->FileName(), ProgramFolder() + QStringLiteral("Sablon.odt"));
  // The file does not exist: nothing opens.
  EXPECT_TRUE(Opened.isEmpty());
  Testing::SaveScreenshot(F->grab(), QStringLiteral("template_field_picker.png"));
}

TEST_F(ExDkRaporDesignTest, KeysAreCopiedInTheOrderTheRowsWereSelected) {
  TExDkRaporDesign_F *F = Open(ProgramFolder() + QStringLiteral("Sablon.odt"));
  ASSERT_TRUE(F);
  ClickRow(F->DBGrid1, 2);
  ASSERT_TRUE(Testing::WaitFor([&] { return F->RxT->RecordCount() == 3; }));
  // Rows by caption: Adı, Soyadı, Uyruk. Selected: Uyruk, Adı, Soyadı.
  TDBGrid *G = F->DKRXDBGrid1;
  ClickRow(G, 2);
  ClickRow(G, 0, Qt::ControlModifier);
  ClickRow(G, 1, Qt::ControlModifier);
  QTest::mouseClick(F->btnSecilenleriGonder, Qt::LeftButton);
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("[MUS.UYRUK]\n[MUS.ADI]\n[MUS.SOYADI]"));
  // A double click copies the key of the row.
  const QRect Cell = G->visualRect(G->model()->index(1, 1));
  QTest::mouseDClick(G->viewport(), Qt::LeftButton, Qt::NoModifier, Cell.center());
  ASSERT_TRUE(Testing::WaitFor([&] { return QApplication::clipboard()->text() == QLatin1String("[MUS.SOYADI]"); }))
      << QApplication::clipboard()->text().toStdString();
  // Nothing selected: the message, and the clipboard stays.
  QTest::mouseClick(F->btnSecimiKaldir, Qt::LeftButton);
  QString Shown;
  Testing::WhenModal<QWidget>([&](QWidget *W) {
    for (QLabel *L : W->findChildren<QLabel *>())
      Shown += L->text();
    Testing::CloseModalWindow(W);
  });
  QTest::mouseClick(F->btnSecilenleriGonder, Qt::LeftButton);
  EXPECT_TRUE(Shown.contains(QStringLiteral("Seçili Alan Yok"))) << Shown.toStdString();
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("[MUS.SOYADI]"));
  // The view commands.
  QTest::mouseClick(F->btnKisaGorunum, Qt::LeftButton);
  EXPECT_TRUE(F->btnNormalGorunum->isVisible());
  EXPECT_FALSE(F->btnKisaGorunum->isVisible());
  QTest::mouseClick(F->btnNormalGorunum, Qt::LeftButton);
  EXPECT_TRUE(F->btnKisaGorunum->isVisible());
  // "Kapat" frees the window and clears the program-wide reference.
  QTest::mouseClick(F->sButton1, Qt::LeftButton);
  ASSERT_TRUE(Testing::WaitFor([] { return ExDkRaporDesign_F == nullptr; }));
}

TEST_F(ExDkRaporDesignTest, ANewTemplateNameIsMadeAndOpened) {
  for (const char *Ext : {".odt", ".doc"}) {
    const QString Name = ProgramFolder() + QStringLiteral("Yeni~1~") + QString::fromLatin1(Ext);
    const QString Made = ProgramFolder() + QStringLiteral("Yeni") + QString::fromLatin1(Ext);
    Opened.clear();
    TExDkRaporDesign_F *F = Open(Name);
    ASSERT_TRUE(F);
    EXPECT_TRUE(QFileInfo::exists(Made)) << Ext;
    EXPECT_FALSE(QFileInfo::exists(Name)) << Ext;
    EXPECT_EQ(F->FileName(), Made);
    EXPECT_EQ(F->WordTip(), QString::fromLatin1(Ext) == QLatin1String(".odt") ? wtOOWord : wtMSWord);
    EXPECT_EQ(Opened, QStringList({Made}));
    EXPECT_EQ(F->Caption(), QStringLiteral("Yeni") + QString::fromLatin1(Ext) + QStringLiteral(" - Tasarımı"));
    // One program-wide instance.
    R.Dizayn(Name);
    EXPECT_EQ(ExDkRaporDesign_F, F);
    delete F;
  }
}

// By keyboard: the arrow keys move in the field grid, Space on "Kopyala" copies the key
// of the current row; the "Düzen" menu's marks.
TEST_F(ExDkRaporDesignTest, KeysByKeyboardAndTheMarksOfTheMenu) {
  TExDkRaporDesign_F *F = Open(ProgramFolder() + QStringLiteral("Sablon.odt"));
  ASSERT_TRUE(F);
  F->DBGrid1->setFocus();
  QTest::keyClick(F->DBGrid1, Qt::Key_Down);
  QTest::keyClick(F->DBGrid1, Qt::Key_Down);
  ASSERT_TRUE(Testing::WaitFor([&] { return F->RxT->RecordCount() == 3; }));
  F->DKRXDBGrid1->setFocus();
  QTest::keyClick(F->DKRXDBGrid1, Qt::Key_Down);
  ASSERT_EQ(F->RxT->FieldByName(QStringLiteral("FIELDADIORG"))->AsString(), QStringLiteral("SOYADI"));
  F->btnCopy->setFocus();
  QTest::keyClick(F->btnCopy, Qt::Key_Space);
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("[MUS.SOYADI]"));
  const QStringList Marks{QStringLiteral("[MUS.SOYADI]"), QStringLiteral("[@MUS.SOYADI]"), QStringLiteral("[#MUS.SOYADI]"),
                          QStringLiteral("[$MUS.SOYADI]")};
  const QList<QAction *> Actions = F->PopupMenu1->actions();
  for (int I = 0; I < 4; ++I) {
    Actions[I]->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), Marks[I]) << I;
  }
  // "Tümünü Seç" and "Seçilenleri Kopyala": every field of the data set, one a line.
  for (QAction *A : Actions)
    if (A->text() == QStringLiteral("Tümünü Seç"))
      A->trigger();
  for (QAction *A : Actions)
    if (A->text() == QStringLiteral("Seçilenleri Kopyala"))
      A->trigger();
  EXPECT_EQ(QApplication::clipboard()->text().split(QLatin1Char('\n')).size(), 3);
  // The help text holds the marks.
  EXPECT_TRUE(F->MemoHelp->toPlainText().contains(QStringLiteral("@ Satır tekrarı işareti.")));
}

// Freeing the report component frees an open picker and clears the program-wide reference.
TEST_F(ExDkRaporDesignTest, FreeingTheReportComponentFreesThePicker) {
  auto *Own = new TDkRapor();
  Own->Dizayn(ProgramFolder() + QStringLiteral("Sablon.odt"));
  ASSERT_NE(ExDkRaporDesign_F, nullptr);
  EXPECT_EQ(ExDkRaporDesign_F->DkRaporCmp(), Own);
  delete Own;
  EXPECT_EQ(ExDkRaporDesign_F, nullptr);
}
