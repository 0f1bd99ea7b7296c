// The news settings file and the opening of the news link, and the usage statistics
// written into the CUSTOMER_LOG table of a real hotel database.
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/dkmailer/DkAnalyzerClient2U.h"
#include "dklib/dkmailer/DkAnalyzerGenelU.h"
#include "dklib/dkmailer/DkHaberU.h"

#include "platform/db/Fields.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/win/Shell.h"
#include "testing/DkTestConnection.h"
#include "testing/HotelDatabase.h"
#include "testing/TestHome.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <memory>

using namespace DkAnalyzerGenelU;

namespace {

QStringList FileLines(const QString &APath) {
  QFile F(APath);
  if (!F.open(QIODevice::ReadOnly))
    return {};
  QStringList L = QString::fromLatin1(F.readAll()).split(QStringLiteral("\r\n"));
  if (!L.isEmpty() && L.last().isEmpty())
    L.removeLast();
  return L;
}

// Every start the shell is asked for, nothing started.
class ShellStarts {
public:
  ShellStarts() {
    SetShellLauncher([this](const TShellStart &S) {
      Starts.append(S);
      return 0;
    });
  }
  ~ShellStarts() { SetShellLauncher({}); }
  QList<TShellStart> Starts;
};

} // namespace

// --- The news.

TEST(News, WithoutASettingsFileTheDefaultsHoldAndNothingIsAsked) {
  TDkHaber H;
  EXPECT_EQ(H.AyarDosyasi, ProgramFolder() + QStringLiteral("haberayar.ini"));
  EXPECT_TRUE(H.WebServisLink.isEmpty());
  EXPECT_FALSE(H.HaberDurum());
  TStringList *A = H.MStrAyar();
  EXPECT_EQ(A->Strings(0), QStringLiteral("DOLMATEKHABERAYAR"));
  EXPECT_EQ(A->Values(QStringLiteral("KONTROLARALIK")), QStringLiteral("3"));
  EXPECT_EQ(A->Values(QStringLiteral("KONTROLYIL")), QStringLiteral("-1"));
  EXPECT_EQ(A->Values(QStringLiteral("HABERGENISLIK")), QStringLiteral("650"));
  EXPECT_EQ(A->Values(QStringLiteral("HABERYUKSEKLIK")), QStringLiteral("400"));
  ShellStarts Shell;
  H.HaberGoster();
  EXPECT_TRUE(Shell.Starts.isEmpty());
  // Execute asks nothing and writes nothing.
  H.Execute(QStringLiteral("MSF"), QStringLiteral("s1.04"), QStringLiteral("TR"));
  EXPECT_TRUE(H.ExecuteOK);
  EXPECT_FALSE(QFile::exists(H.AyarDosyasi));
}

TEST(News, TheSettingsFileIsCheckedByItsDigestAndTheLinkOpensInTheBrowser) {
  {
    TDkHaber H;
    H.VarsayilanAyar();
    H.MStrAyar()->SetValues(QStringLiteral("HABERLINK"), QStringLiteral("https://haber.example/duyuru?id=5"));
    H.MStrAyar()->SetValues(QStringLiteral("HABERSURUM"), QStringLiteral("7"));
    H.HaberAyarKaydet();
  }
  TDkHaber H0;
  const QStringList Lines = FileLines(H0.AyarDosyasi);
  ASSERT_EQ(Lines.size(), 2);
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{32}$")).match(Lines.at(0)).hasMatch());
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Za-z0-9+/=]+$")).match(Lines.at(1)).hasMatch());

  // Read back: once per component, whatever comes later.
  TDkHaber H;
  H.Execute(QStringLiteral("MSF"), QStringLiteral("s1.04"));
  H.Execute(QStringLiteral("BASKA"), QStringLiteral("s9"));
  EXPECT_EQ(H.ProgramKodu(), QStringLiteral("MSF"));
  EXPECT_EQ(H.ProgramSurumu(), QStringLiteral("s1.04"));
  EXPECT_TRUE(H.HaberDurum());
  EXPECT_EQ(H.MStrAyar()->Values(QStringLiteral("HABERSURUM")), QStringLiteral("7"));
  {
    ShellStarts Shell;
    H.HaberGoster();
    ASSERT_EQ(Shell.Starts.size(), 1);
    EXPECT_TRUE(Shell.Starts.first().Program.isEmpty());
    EXPECT_EQ(Shell.Starts.first().Document, QUrl(QStringLiteral("https://haber.example/duyuru?id=5")));
  }

  // A link that is no web address is not handed to the desktop.
  for (const char *Link : {"file:///etc/passwd", "/usr/bin/xterm", "javascript:alert(1)", "https://"}) {
    H.MStrAyar()->SetValues(QStringLiteral("HABERLINK"), QString::fromLatin1(Link));
    ShellStarts Shell;
    H.HaberGoster();
    EXPECT_TRUE(Shell.Starts.isEmpty()) << Link;
  }

  // A file changed by hand counts as none.
  QFile F(H0.AyarDosyasi);
  ASSERT_TRUE(F.open(QIODevice::WriteOnly));
  QString Changed = Lines.at(1);
  Changed[5] = Changed.at(5) == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
  F.write((Lines.at(0) + QStringLiteral("\r\n") + Changed + QStringLiteral("\r\n")).toLatin1());
  F.close();
  TDkHaber H2;
  H2.HaberAyarYukle();
  EXPECT_FALSE(H2.HaberDurum());
  EXPECT_EQ(H2.MStrAyar()->Values(QStringLiteral("HABERGENISLIK")), QStringLiteral("650"));
}

// --- The usage statistics.

namespace {

class Analyzer : public testing::Test {
protected:
  void SetUp() override {
    Con = Testing::OpenConnection(Testing::HotelDatabase());
    A.SetComponent(QStringLiteral("MSF"), &Genel, Con.get());
    A.SetUserName(QStringLiteral("ADMIN"));
  }
  qint64 Scalar(const QString &ASql) {
    const qint64 V = Con->ExecSQLScalar(ASql).toLongLong();
    Con->Commit();
    return V;
  }
  qint64 Rows(const QString &AWhere = QStringLiteral("1 = 1")) {
    return Scalar(QStringLiteral("SELECT COUNT(*) FROM CUSTOMER_LOG WHERE ") + AWhere);
  }
  QStringList Values(const QString &AName) {
    QStringList L;
    auto Q = std::unique_ptr<TDkAdQuery>(Genel.QueryCreate(
        Con.get(),
        QStringLiteral("SELECT PROPERTY_VALUE, LOG_TYPE, PRGKODU, USERNAME, COALESCE(UNIQUE_CNT, -1) FROM CUSTOMER_LOG "
                       "WHERE PROPERTY_NAME = '%1' ORDER BY BLKODU")
            .arg(AName),
        false, &Genel));
    for (; !Q->Eof(); Q->Next()) {
      QStringList Row;
      for (int I = 0; I < 5; ++I)
        Row << Q->Fields()[I]->AsString();
      L << Row.join(QLatin1Char('|'));
    }
    Q->Close();
    Con->Commit();
    return L;
  }
  std::unique_ptr<TDkAdConnection> Con;
  TDkGenelCmp Genel;
  TDkAnalyzerClient2 A;
};

} // namespace

TEST_F(Analyzer, NothingIsCollectedWhileTheSwitchesAreOff) {
  A.CreateAndOpenTable();
  A.AddLogCounter(QStringLiteral("ACILIS"), 1);
  A.AddLogUnique(UT_yazarKasa, QStringLiteral("HUGIN"));
  A.AddLogUniqueB(QStringLiteral("YAZICI"), QStringLiteral("EPSON"), 3);
  EXPECT_EQ(A.CollectedCount(), 0);
  A.ExportToTable();
  EXPECT_EQ(Rows(), 0);
}

TEST_F(Analyzer, ACounterIsAddedUpAndEveryExportWritesItsOwnRow) {
  A.SetCounter(true);
  A.CreateAndOpenTable();
  for (int I = 0; I < 3; ++I)
    A.AddLogCounter(QStringLiteral("PROGRAM_ACILIS"), 1);
  EXPECT_EQ(A.CollectedCount(), 1);
  A.ExportToTable();
  EXPECT_EQ(A.CollectedCount(), 0);
  EXPECT_EQ(Values(QStringLiteral("PROGRAM_ACILIS")), (QStringList{"3|2|MSF|ADMIN|-1"}));
  A.AddLogCounter(QStringLiteral("PROGRAM_ACILIS"), 2);
  A.ExportToTable();
  EXPECT_EQ(Values(QStringLiteral("PROGRAM_ACILIS")), (QStringList{"3|2|MSF|ADMIN|-1", "2|2|MSF|ADMIN|-1"}));
  // The rows take their codes from the table's generator.
  EXPECT_GT(Scalar(QStringLiteral("SELECT MIN(BLKODU) FROM CUSTOMER_LOG")), 0);
}

TEST_F(Analyzer, ADistinctValueIsWrittenOnceAndItsCountIsAddedUp) {
  A.SetUnique(true);
  A.CreateAndOpenTable();
  A.AddLogUnique(UT_yazarKasa, QStringLiteral("HUGIN"));
  A.AddLogUnique(UT_yazarKasa, QStringLiteral("HUGIN"));
  A.AddLogUniqueB(QStringLiteral("YAZICI"), QStringLiteral("EPSON"), 2);
  EXPECT_EQ(A.CollectedCount(), 2);
  A.ExportToTable();
  EXPECT_EQ(Values(QStringLiteral("YAZARKASA")), (QStringList{"HUGIN|1|MSF|ADMIN|0"}));
  EXPECT_EQ(Values(QStringLiteral("YAZICI")), (QStringList{"EPSON|1|MSF|ADMIN|2"}));
  // Again in this session and in a later one: no new row, the count grows.
  A.AddLogUniqueB(QStringLiteral("YAZICI"), QStringLiteral("EPSON"), 3);
  A.ExportToTable();
  TDkAnalyzerClient2 Later;
  Later.SetComponent(QStringLiteral("MSF"), &Genel, Con.get());
  Later.SetUserName(QStringLiteral("ADMIN"));
  Later.SetUnique(true);
  Later.CreateAndOpenTable();
  Later.AddLogUniqueB(QStringLiteral("YAZICI"), QStringLiteral("EPSON"), 4);
  Later.AddLogUnique(UT_yazarKasa, QStringLiteral("HUGIN"));
  Later.ExportToTable();
  EXPECT_EQ(Values(QStringLiteral("YAZICI")), (QStringList{"EPSON|1|MSF|ADMIN|9"}));
  EXPECT_EQ(Values(QStringLiteral("YAZARKASA")), (QStringList{"HUGIN|1|MSF|ADMIN|0"}));
  // Another user's value is a row of its own.
  TDkAnalyzerClient2 Other;
  Other.SetComponent(QStringLiteral("MSF"), &Genel, Con.get());
  Other.SetUserName(QStringLiteral("AYSE"));
  Other.SetUnique(true);
  Other.CreateAndOpenTable();
  Other.AddLogUnique(UT_yazarKasa, QStringLiteral("HUGIN"));
  Other.ExportToTable();
  EXPECT_EQ(Values(QStringLiteral("YAZARKASA")), (QStringList{"HUGIN|1|MSF|ADMIN|0", "HUGIN|1|MSF|AYSE|0"}));
}

TEST_F(Analyzer, TheTwentyFirstRecordExportsByItselfAndNothingIsLostBeforeTheTableIsOpen) {
  A.SetUnique(true);
  // Not yet opened: the records wait.
  for (int I = 1; I <= 3; ++I)
    A.AddLogUniqueB(QStringLiteral("MODUL"), QStringLiteral("M%1").arg(I));
  A.ExportToTable();
  EXPECT_EQ(A.CollectedCount(), 3);
  A.CreateAndOpenTable();
  for (int I = 4; I <= 20; ++I)
    A.AddLogUniqueB(QStringLiteral("MODUL"), QStringLiteral("M%1").arg(I));
  EXPECT_EQ(A.CollectedCount(), 20);
  EXPECT_EQ(Rows(), 0);
  A.AddLogUniqueB(QStringLiteral("MODUL"), QStringLiteral("M21"));
  EXPECT_EQ(A.CollectedCount(), 0);
  EXPECT_EQ(Rows(QStringLiteral("PROPERTY_NAME = 'MODUL'")), 21);
}

TEST_F(Analyzer, TheTableIsCreatedWhereItIsMissing) {
  Con->ExecSQL(QStringLiteral("DROP TABLE CUSTOMER_LOG"));
  Con->Commit();
  const QString Exists = QStringLiteral(
      "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'CUSTOMER_LOG'");
  ASSERT_EQ(Scalar(Exists), 0);
  TDkAnalyzerClient2::CreateTable(&Genel, Con.get());
  EXPECT_EQ(Scalar(Exists), 1);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT GEN_ID(ANALYZER_UPDATE_GEN, 0) FROM RDB$DATABASE")), 1);
  // There: left alone.
  Con->ExecSQL(QStringLiteral("SET GENERATOR ANALYZER_UPDATE_GEN TO 5"));
  Con->Commit();
  TDkAnalyzerClient2::CreateTable(&Genel, Con.get());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT GEN_ID(ANALYZER_UPDATE_GEN, 0) FROM RDB$DATABASE")), 5);
  // And written into.
  A.SetCounter(true);
  A.CreateAndOpenTable();
  A.AddLogCounter(QStringLiteral("ACILIS"), 1);
  A.ExportToTable();
  EXPECT_EQ(Values(QStringLiteral("ACILIS")), (QStringList{"1|2|MSF|ADMIN|-1"}));
}
