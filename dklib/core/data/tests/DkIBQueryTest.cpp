// TDkIBQuery on an embedded Firebird database: the marker segments it strips, its own
// log format, and the handlers it keeps.
#include "DkDataTestDb.h"
#include "dklib/core/data/DkIBQueryU.h"
#include "testing/SqlLogClock.h"

#include <gtest/gtest.h>

using namespace DkDataTest;

namespace {

class TChainIBQuery : public TDkIBQuery {
public:
  using TDkIBQuery::InstallHandlers;
  using TDkIBQuery::TDkIBQuery;
};

class DkIBQueryTest : public testing::Test {
protected:
  void SetUp() override {
    Path = CreateDatabase(QStringLiteral("ibx"));
    {
      TADConnection C;
      SetUpConnection(C, Path);
      C.ExecSQL(QStringLiteral("CREATE TABLE CARI (ID BIGINT NOT NULL PRIMARY KEY, ADI VARCHAR(40))"));
      C.ExecSQL(QStringLiteral("INSERT INTO CARI (ID, ADI) VALUES (12, 'Cari 12')"));
      C.ExecSQL(QStringLiteral("CREATE TABLE KULLANICI (ID INTEGER NOT NULL PRIMARY KEY, USERPWD VARCHAR(40))"));
    }
    Db = std::make_unique<TIBDatabase>();
    Db->DatabaseName = Path;
    Db->LoginPrompt = false;
    Db->Params()->Add(QStringLiteral("user_name=") + CUser);
    Db->Params()->Add(QStringLiteral("password=") + CPassword);
  }
  void TearDown() override { Db.reset(); }

  QString LogPath() const { return Testing::Home() + QStringLiteral("sqlquery.txt"); }

  Testing::TSqlLogTestClock LogClock;
  QString Path;
  std::unique_ptr<TIBDatabase> Db;
};

} // namespace

TEST(DkIBQuery, MarkerSegmentsAreRemovedMarkerByMarker) {
  struct {
    const char *In;
    const char *Out;
  } Cases[] = {
      {"SELECT A #001, B#001 FROM T", "SELECT A  FROM T"},
      {"#001a#001 x #001b#001 y", " x  y"},
      {"#002a#002#003b#003#004c#004 z", " z"},
      {"SELECT A #001, B FROM T", "SELECT A #001, B FROM T"}, // no closing marker: left as it is
      {"#001a#001 x #001b", " x #001b"},                      // the rest after an unpaired one stays
      {"#001a #002b#001 c#002", " c#002"},                    // "#001" first, then "#002"
      {"#005a#005 !GEN_ID(", "#005a#005 !GEN_ID("},           // other markers stay
      {"", ""},
  };
  for (const auto &C : Cases)
    EXPECT_EQ(TDkIBQuery::RemoveMarkerSegments(QString::fromUtf8(C.In)), QString::fromUtf8(C.Out)) << C.In;
}

TEST_F(DkIBQueryTest, OpensWithTheSegmentsRemoved) {
  TDkIBQuery Q;
  Q.SetDatabase(Db.get());
  Q.SQL()->SetText(QStringLiteral("SELECT ID #001, ADI#001\r\nFROM CARI"));
  Q.Open();
  EXPECT_EQ(Q.FieldCount(), 1);
  EXPECT_EQ(Q.FieldByName(QStringLiteral("ID"))->AsLargeInt(), 12);

  // an opening marker without its closing one: the text stays and still runs
  TDkIBQuery U;
  U.SetDatabase(Db.get());
  U.SQL()->SetText(QStringLiteral("SELECT ID, '#001' AS M FROM CARI"));
  U.Open();
  EXPECT_EQ(U.SqlText(), QStringLiteral("SELECT ID, '#001' AS M FROM CARI"));
  EXPECT_EQ(U.FieldByName(QStringLiteral("M"))->AsString(), QStringLiteral("#001"));
}

TEST_F(DkIBQueryTest, LogHoldsTheStatementAndTheParameterValues) {
  TDkIBQuery Q;
  Q.SetDatabase(Db.get());
  Q.SQL()->SetText(QStringLiteral("SELECT ID, ADI\r\nFROM CARI\r\nWHERE ID = :ID AND ADI <> :PAROLA"));
  Q.ParamByName(QStringLiteral("ID"))->SetAsInteger(12);
  Q.ParamByName(QStringLiteral("PAROLA"))->SetAsString(QStringLiteral("Gizli-1"));
  WriteText(LogPath(), "old\r\n");
  Q.Open(); // no switch file: nothing written
  EXPECT_EQ(ReadText(LogPath()), QStringLiteral("old\r\n"));

  WriteText(Testing::Home() + QStringLiteral("sqldebug.txt"), "ALLSQL=1\r\n");
  LogClock.Pass();
  Q.Close();
  Q.Open();
  EXPECT_EQ(Q.RecordCount(), 1);
  EXPECT_EQ(ReadText(LogPath()), QStringLiteral("SELECT ID, ADI\r\nFROM CARI\r\nWHERE ID = :ID AND ADI <> :PAROLA\r\n"
                                                "//Parameters\r\n12\r\n*****\r\n"));
  // written anew each time, without a parameter section when there are none
  TDkIBQuery N;
  N.SetDatabase(Db.get());
  N.SQL()->SetText(QStringLiteral("SELECT ID FROM KULLANICI WHERE USERPWD = 'Çok.Gizli'"));
  N.Open();
  EXPECT_EQ(ReadText(LogPath()), QStringLiteral("SELECT ID FROM KULLANICI WHERE USERPWD = '*****'\r\n"));
}

TEST_F(DkIBQueryTest, PreviousHandlersRunAfterItsOwn) {
  TChainIBQuery Q;
  Q.SetDatabase(Db.get());
  QStringList Calls;
  Q.BeforeOpen = [&](TDataSet *) { Calls << QStringLiteral("before:") + Q.SqlText(); };
  Q.AfterOpen = [&](TDataSet *) { Calls << QStringLiteral("after:%1").arg(Q.RecordCount()); };
  Q.InstallHandlers();
  Q.SQL()->SetText(QStringLiteral("SELECT ID#002, ADI#002 FROM CARI"));
  Q.Open();
  EXPECT_EQ(Calls, (QStringList{QStringLiteral("before:SELECT ID FROM CARI"), QStringLiteral("after:1")}));

  // a before-open handler assigned later takes the place of the marker removal
  TDkIBQuery F;
  F.SetDatabase(Db.get());
  int FormCalls = 0;
  F.BeforeOpen = [&](TDataSet *) { ++FormCalls; };
  F.SQL()->SetText(QStringLiteral("SELECT ID#002, ADI#002 FROM CARI"));
  EXPECT_THROW(F.Open(), EDatabaseError); // the markers reach the engine
  EXPECT_EQ(FormCalls, 1);
}
