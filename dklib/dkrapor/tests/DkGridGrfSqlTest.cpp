// The database road of the grid chart reports: the grouping statements of both database
// kinds, the names it refuses, and the counts of a Firebird query beside the in-memory road.
#include "dklib/controls/grid/tests/GridDialogTestUtil.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/dkrapor/DkGrafikU.h"
#include "dklib/dkrapor/DkGridGrfRaporU.h"
#include "platform/db/Fields.h"
#include "testing/DkTestConnection.h"
#include "testing/HotelDatabase.h"
#include "testing/TestHome.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace DkGridGrfRapor;
using TVeri = TDkGridGrfRaporBase::TVeri;
using namespace GridDialogTest;

// Checks the text of the grouping statements first, without a connection, then runs grouping on
// Firebird queries whose rows are literals inside the SQL. GrfSqlMetni turns a grid's SQL into a
// GROUP BY statement, GrfGruplaSql gets the groups of an open query from the database, and
// GrfGrupla forms them from the same query's rows in memory. The two roads count null amounts
// differently, and that difference later tells which road a preview took. The last test enters
// through Onizleme, with chart definitions read from an ini file.
TEST(GrfRaporSql, StatementsOfEveryPeriodForBothDatabases) {
  // The number after the name picks the aggregate: 1 gives SUM and 2 gives COUNT, as Agg below
  // spells out.
  const QList<TVeri> Veriler{{QStringLiteral("R.TUTAR"), 1, 255}, {QStringLiteral("R.KISI"), 2, 255}};
  // The ORDER BY has to vanish from the result, because it names a column that need not be
  // grouped; the line breaks inside the kept part stay as they are, as Src shows.
  const QString Grid = QStringLiteral("SELECT R.TARIH, R.TUTAR, R.KISI\r\nFROM REZERVASYON R\r\nWHERE R.PASIF=0\r\nORDER BY R.TARIH");
  const QString Src = QStringLiteral("REZERVASYON R\r\nWHERE R.PASIF=0");
  const QString Agg = QStringLiteral("SUM(R.TUTAR) TUTAR, COUNT(R.KISI) KISI");
  struct TCase {
    bool MsSql;
    int Kind;
    QString Sql;
  };
  // Kind -1 groups by the bare column. The other kinds wrap it and give it back under its name
  // without the table prefix, so R.TARIH becomes TARIH. Firebird's kind 2 also carries GRFSIRA, a
  // MIN over the sort key, since a column outside GROUP BY has to be an aggregate; kinds 6 and 7
  // differ in EXTRACT against DATEPART.
  const std::vector<TCase> Cases = {
      {false, -1, "SELECT R.TARIH, " + Agg + " FROM " + Src + " GROUP BY R.TARIH"},
      {true, -1, "SELECT R.TARIH, " + Agg + " FROM " + Src + " GROUP BY R.TARIH"},
      {false, 2,
       "SELECT ANALIZGUNBUL(2,R.TARIH) AS TARIH, " + Agg + ", MIN(ANALIZGUNBULSIRA(2,R.TARIH)) AS GRFSIRA FROM " + Src +
           " GROUP BY ANALIZGUNBUL(2,R.TARIH)"},
      {true, 0,
       "SELECT ANALIZGUNBUL(0,COALESCE(R.TARIH,0)) As TARIH, " + Agg + " FROM " + Src +
           " GROUP BY ANALIZGUNBUL(0,COALESCE(R.TARIH,0))"},
      {false, 6, "SELECT EXTRACT(HOUR FROM R.TARIH) AS TARIH, " + Agg + " FROM " + Src + " GROUP BY EXTRACT(HOUR FROM R.TARIH)"},
      {true, 6, "SELECT DATEPART(HOUR, R.TARIH) AS TARIH, " + Agg + " FROM " + Src + " GROUP BY DATEPART(HOUR, R.TARIH)"},
      {false, 7,
       "SELECT EXTRACT(WEEKDAY FROM R.TARIH) AS TARIH, " + Agg + " FROM " + Src + " GROUP BY EXTRACT(WEEKDAY FROM R.TARIH)"},
      {true, 7, "SELECT DATEPART(WEEKDAY, R.TARIH) AS TARIH, " + Agg + " FROM " + Src + " GROUP BY DATEPART(WEEKDAY, R.TARIH)"},
  };
  for (const TCase &C : Cases) {
    SCOPED_TRACE(std::to_string(C.MsSql) + " " + std::to_string(C.Kind));
    // The comparison is exact, so spacing and even the "As" of the SQL Server period case count.
    EXPECT_EQ(GrfSqlMetni(C.MsSql, C.Kind, QStringLiteral("R.TARIH"), Veriler, Grid), C.Sql);
  }
  // Names from the user's file that are not plain names, and a SQL without FROM: none.
  for (const QString &Bad : {QStringLiteral("R.TARIH) FROM X; --"), QStringLiteral("A.B.C"), QStringLiteral("1A"),
                             QStringLiteral("TARİH"), QString()}) {
    SCOPED_TRACE(Bad.toStdString());
    // Each bad name is tried in both places where it would enter the statement: here as the group
    // column, then as a value column beside a good group column. One bad name empties the whole
    // statement.
    EXPECT_TRUE(GrfSqlMetni(false, -1, Bad, Veriler, Grid).isEmpty());
    EXPECT_TRUE(GrfSqlMetni(false, -1, QStringLiteral("R.TARIH"), {{Bad, 1, 255}}, Grid).isEmpty());
  }
  EXPECT_TRUE(GrfSqlMetni(false, -1, QStringLiteral("TARIH"), Veriler, QStringLiteral("SELECT 1")).isEmpty());
}

// The test framework builds a new fixture for each test, so a connection is not shared between
// them. Con outlives the queries, which the tests hold in local pointers.
class GrfRaporSqlDb : public ::testing::Test {
protected:
  void SetUp() override { Con = Testing::OpenConnection(Testing::HotelDatabase()); }
  std::unique_ptr<TDkAdConnection> Con;
  TDkGenelCmp Genel;
};

TEST_F(GrfRaporSqlDb, CountsNonNullValuesInTheDatabaseAndEveryRowInMemory) {
  // Five rows on one Monday (two of them without an amount) and one on a Sunday.
  const QString Sql = QStringLiteral(
      "SELECT R.TARIH, R.TUTAR FROM (SELECT CAST('2024-03-04 08:30:00' AS TIMESTAMP) AS TARIH, CAST(10 AS DOUBLE PRECISION) AS TUTAR FROM RDB$DATABASE "
      "UNION ALL SELECT CAST('2024-03-04 09:00:00' AS TIMESTAMP), CAST(NULL AS DOUBLE PRECISION) FROM RDB$DATABASE "
      "UNION ALL SELECT CAST('2024-03-04 10:00:00' AS TIMESTAMP), 20 FROM RDB$DATABASE "
      "UNION ALL SELECT CAST('2024-03-04 11:00:00' AS TIMESTAMP), NULL FROM RDB$DATABASE "
      "UNION ALL SELECT CAST('2024-03-04 12:00:00' AS TIMESTAMP), 5 FROM RDB$DATABASE "
      "UNION ALL SELECT CAST('2024-03-10 12:00:00' AS TIMESTAMP), 7 FROM RDB$DATABASE) R ORDER BY R.TARIH");
  std::unique_ptr<TDkAdQuery> Q(Genel.QueryCreate(Con.get(), Sql, false, &Genel));
  ASSERT_TRUE(Q->Active());
  // The same column twice, once counted and once summed. A null row changes the count between the
  // two roads but not the sum.
  const QList<TVeri> Sayi{{QStringLiteral("R.TUTAR"), 2, 255}};
  // Sums serve for comparing the roads hour by hour: the hours 9 and 11 hold nothing but a null,
  // so a null SUM from the database must read like the total formed in memory.
  const QList<TVeri> Toplam{{QStringLiteral("R.TUTAR"), 1, 255}};
  // Flattens the groups to "label:value;value|label:value", so one string comparison covers
  // labels, values and order.
  auto Text = [](const QList<TGrfGrup> &AGruplar) {
    QStringList L;
    for (const TGrfGrup &G : AGruplar) {
      QStringList V;
      for (double D : G.Degerler)
        V << QString::number(D);
      L << G.Etiket + QLatin1Char(':') + V.join(QLatin1Char(';'));
    }
    return L.join(QLatin1Char('|'));
  };
  // The day of the week: Firebird's Sunday 0 comes last, as in memory.
  EXPECT_EQ(Text(GrfGruplaSql(Q.get(), QStringLiteral("R.TARIH"), Sayi, atHaftaninGunu, Genel)),
            QStringLiteral("Pazartesi:3|Pazar:1"));
  // Memory counts 5 for Monday, the two null rows included; the database's COUNT above gives 3,
  // for 10, 20 and 5.
  EXPECT_EQ(Text(GrfGrupla(Q.get(), QStringLiteral("R.TARIH"), Sayi, atHaftaninGunu, Genel)),
            QStringLiteral("Pazartesi:5|Pazar:1"));
  // 10 + 20 + 5 = 35 for Monday, and 7 for the single Sunday row.
  EXPECT_EQ(Text(GrfGruplaSql(Q.get(), QStringLiteral("R.TARIH"), Toplam, atHaftaninGunu, Genel)),
            QStringLiteral("Pazartesi:35|Pazar:7"));
  // The hour as in memory; the periods by the label of the database's period key.
  EXPECT_EQ(Text(GrfGruplaSql(Q.get(), QStringLiteral("R.TARIH"), Toplam, atSaatlik, Genel)),
            Text(GrfGrupla(Q.get(), QStringLiteral("R.TARIH"), Toplam, atSaatlik, Genel)));
  // Both days lie in March, so 35 + 7 = 42 falls into one group.
  EXPECT_EQ(Text(GrfGruplaSql(Q.get(), QStringLiteral("R.TARIH"), Toplam, atAylik, Genel)),
            QStringLiteral("2024-Mart:42"));
  // 4 March is a Monday and 10 March the Sunday that ends the same week; a week starting on Sunday
  // would split the 42 into two groups.
  EXPECT_EQ(Text(GrfGruplaSql(Q.get(), QStringLiteral("R.TARIH"), Toplam, atHaftalik, Genel)),
            QStringLiteral("2024-Mart-10.Hafta:42"));
  // One separator means two groups, one per calendar day; the labels themselves are not checked
  // here.
  EXPECT_EQ(Text(GrfGruplaSql(Q.get(), QStringLiteral("R.TARIH"), Sayi, atGunluk, Genel)).count(QLatin1Char('|')), 1);
  // A column the database does not know raises (the preview then groups in memory).
  EXPECT_THROW(GrfGruplaSql(Q.get(), QStringLiteral("R.YOK"), Toplam, -1, Genel), Exception);
}

TEST_F(GrfRaporSqlDb, ThePreviewOfAQueryGroupsInTheDatabaseAndOfAnotherDataSetInMemory) {
  // Three rows of one Monday, one of them null: the database counts 2 where memory would count 3.
  const QString Sql = QStringLiteral(
      "SELECT R.TARIH, R.TUTAR FROM (SELECT CAST('2024-03-04 08:30:00' AS TIMESTAMP) AS TARIH, CAST(10 AS DOUBLE PRECISION) AS TUTAR FROM RDB$DATABASE "
      "UNION ALL SELECT CAST('2024-03-04 09:00:00' AS TIMESTAMP), NULL FROM RDB$DATABASE "
      "UNION ALL SELECT CAST('2024-03-04 10:00:00' AS TIMESTAMP), 20 FROM RDB$DATABASE) R");
  std::unique_ptr<TDkAdQuery> Q(Genel.QueryCreate(Con.get(), Sql, false, &Genel));
  const QString Ini = Testing::Home() + QStringLiteral("grafik.ini");
  {
    // The inner block closes the file, and so flushes it, before a preview reads it.
    QFile F(Ini);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    // Both definitions count (2) by day of the week (7); they differ in the value column, which
    // the query lacks for Kotu.
    F.write("[]\r\nGelir=Gelir=R.TARIH,R.TUTAR=2=255,,[ANALIZGUN]=7\r\nKotu=Kotu=R.TARIH,R.YOK=2=255,,[ANALIZGUN]=7\r\n");
  }
  // A new report object per call keeps the failed preview apart from the good one. Chart and
  // message box write into the same string, so the exact comparison also shows that the other
  // window did not appear.
  auto Preview = [&](const QString &AName) {
    TDkGridGrfRapor R;
    R.SetComponent(&Genel, Q.get(), Ini, nullptr);
    R.IniFileYukle(AName);
    QString Shown;
    // The steps must be set before Onizleme, which does not return until its window is answered.
    TModalSteps Steps{On<TDkGrafikF>([&](TDkGrafikF *F) {
      for (const TGrfGrup &G : F->Chart->Gruplar())
        Shown += G.Etiket + QLatin1Char(':') + QString::number(G.Degerler.value(0)) + QLatin1Char('|');
      F->SetModalResult(mrOk);
    })};
    TModalSteps Error{OnMessageBox([&](TForm *W, const QString &AText) {
      Shown += AText;
      W->SetModalResult(mrOk);
    })};
    R.Onizleme(nullptr);
    return Shown;
  };
  // Through the database: the null amount is not counted.
  EXPECT_EQ(Preview(QStringLiteral("Gelir")), QStringLiteral("Pazartesi:2|"));
  // A column the query lacks fails in the database and then in memory: the message, with
  // its cause under it, and no chart.
  EXPECT_EQ(Preview(QStringLiteral("Kotu")),
            QStringLiteral("Programda bir hatayla karşılaşıldı!..\nAlan bulunamadı : R.YOK"));
}

} // namespace
