// The scanner on SANE's "test" backend. Debian's dll.conf does not enable that backend, so
// the tests point SANE_CONFIG_DIR at a folder of their own whose dll.conf names it.
#include "AttachTestUtil.h"

#include "dklib/controls/attach/DkScannerU.h"
#include "testing/EventLoop.h"
#include "testing/ModalWindow.h"

#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace AttachTest;

namespace {

class ScannerTest : public testing::Test {
protected:
  static void SetUpTestSuite() {
    UseSaneTestBackend();
  }
  void SetUp() override {
    Home = Testing::Home();
    Target = Home + QStringLiteral("Scanner.jpg");
  }
  // Answers the selection dialog: picks the row (-1: cancels); the listed rows are kept. The
  // test fails, and does not hang, when the dialog does not come or does not close.
  void AnswerSelection(int ARow) {
    Testing::WhenModal<QDialog>([this, ARow](QDialog *D) {
      Title = D->windowTitle();
      auto *List = D->findChild<QListWidget *>(QStringLiteral("Kaynaklar"));
      ASSERT_NE(List, nullptr);
      for (int I = 0; I < List->count(); ++I)
        Listed << List->item(I)->text();
      if (ARow < 0) {
        D->findChild<QPushButton *>(QStringLiteral("Vazgec"))->click();
        return;
      }
      List->setCurrentRow(ARow);
      D->findChild<QPushButton *>(QStringLiteral("Tamam"))->click();
    });
  }
  QString Home, Target, Title;
  QStringList Listed;
};

} // namespace

TEST_F(ScannerTest, APageIsWrittenToTheTargetAndTimeStampedIntoTheTemporaryFolder) {
  TDkScanner S;
  S.SourceName = QStringLiteral("test:0");
  const QString Temp = Home + QStringLiteral("taramalar");
  QDir().mkpath(Temp);
  S.TempDir = Temp;
  QList<int> Indexes;
  QByteArray Given;
  S.OnAfterScanner = [&](TObject *, int AIndex, bool &ACancel, const QByteArray &AJpeg) {
    Indexes << AIndex;
    Given = AJpeg;
    EXPECT_TRUE(ACancel); // one page per scan
  };
  ASSERT_TRUE(S.Execute(Target));
  EXPECT_EQ(S.HataKodu, 0);
  const QByteArray Page = ReadBytes(Target);
  ASSERT_TRUE(Page.startsWith("\xFF\xD8"));
  EXPECT_FALSE(QImage::fromData(Page).isNull());
  EXPECT_EQ(Indexes, QList<int>{0});
  EXPECT_EQ(Given, Page);
  QStringList Stamped = QDir(Temp).entryList(QDir::Files);
  ASSERT_EQ(Stamped.size(), 1);
  static const QRegularExpression Name(QStringLiteral("^\\d{1,2}\\.\\d{1,2}\\.\\d{1,2}_\\d{1,2}\\.\\d{1,2}\\.\\d{4}\\.jpg$"));
  EXPECT_TRUE(Name.match(Stamped[0]).hasMatch()) << Stamped[0].toStdString();
  EXPECT_EQ(ReadBytes(Temp + QLatin1Char('/') + Stamped[0]), Page);

  // A second scan: the target that exists stays as it is; the stamped copy gets a free name.
  WriteBytes(Target, "vorher");
  ASSERT_TRUE(S.Execute(Target));
  EXPECT_EQ(ReadBytes(Target), QByteArray("vorher"));
  Stamped = QDir(Temp).entryList(QDir::Files);
  EXPECT_EQ(Stamped.size(), 2);
  for (const QString &F : Stamped)
    EXPECT_EQ(ReadBytes(Temp + QLatin1Char('/') + F), Page);
}

TEST_F(ScannerTest, WithoutASourceTheSelectionDialogAsksAndKeepsTheChoice) {
  TDkScanner S;
  AnswerSelection(-1);
  EXPECT_FALSE(S.Execute(Target));
  EXPECT_EQ(S.HataKodu, 1);
  EXPECT_EQ(Title, QStringLiteral("Tarayıcı Seçimi"));
  ASSERT_FALSE(Listed.isEmpty());
  EXPECT_TRUE(Listed[0].contains(QLatin1String("test:0"))) << Listed[0].toStdString();
  EXPECT_FALSE(QFileInfo::exists(Target));

  AnswerSelection(0);
  EXPECT_TRUE(S.Execute(Target));
  EXPECT_EQ(S.HataKodu, 0);
  EXPECT_EQ(S.SourceName, QStringLiteral("test:0"));
  EXPECT_TRUE(QFileInfo::exists(Target));
}

TEST_F(ScannerTest, ALibraryThatCannotBeLoadedOrAnUnknownSourceIsReported) {
  struct TCase {
    const char *Library, *Source;
    int Code;
  };
  const TCase Cases[] = {{"libsane-yok.so.1", "test:0", 2}, {"libsane.so.1", "yok:9", 1}};
  for (const TCase &C : Cases) {
    SCOPED_TRACE(C.Library);
    TDkScanner S;
    S.LibraryName = QString::fromUtf8(C.Library);
    S.SourceName = QString::fromUtf8(C.Source);
    EXPECT_FALSE(S.Execute(Target));
    EXPECT_EQ(S.HataKodu, C.Code);
    EXPECT_FALSE(QFileInfo::exists(Target));
  }
}
