// Totals of a list query (SQLSUM): the list's statement and parameters with the totals'
// select list in place of its first line.
#include "dklib/core/general/tests/SQLExecTestDb.h"

#include "platform/db/Fields.h"

using namespace DkGenelTest;

namespace {

class SQLSumTest : public CompanyDbTest {
protected:
  std::unique_ptr<TDkAdQuery> Query(const QString &ASql = QString()) {
    auto Q = std::make_unique<TDkAdQuery>();
    Q->SetConnection(Con.get());
    Q->SetTransaction(Trs.get());
    if (!ASql.isEmpty())
      Q->SQL()->SetText(ASql);
    return Q;
  }
};

TEST_F(SQLSumTest, TotalsTakeTheListsConditionAndParameters) {
  auto List = Query(QStringLiteral("SELECT C.BLKODU, C.BAKIYE FROM CARI C\r\nWHERE C.GRUP = :GRUP\r\n"
                                   "ORDER BY C.ADI"));
  List->Params().ParamByName(QStringLiteral("GRUP"))->SetAsInteger(1);
  List->Open();
  auto Sum = Query();
  Genel->SQLSUM(Sum.get(), List.get(),
                QStringLiteral("SELECT SUM(C.BAKIYE) AS TOPLAM, COUNT(*) AS ADET FROM CARI C"), QString());
  ASSERT_TRUE(Sum->Active());
  EXPECT_DOUBLE_EQ(Sum->FieldByName(QStringLiteral("TOPLAM"))->AsFloat(), 10.0);
  EXPECT_EQ(Sum->FieldByName(QStringLiteral("ADET"))->AsInteger(), 2);
  // The list's ORDER BY is gone and its own SQL is untouched.
  EXPECT_FALSE(Sum->SQL()->Text().contains(QStringLiteral("ORDER BY")));
  EXPECT_TRUE(List->SQL()->Text().contains(QStringLiteral("ORDER BY")));

  // The extra line narrows the totals further.
  Genel->SQLSUM(Sum.get(), List.get(), QStringLiteral("SELECT COUNT(*) AS ADET FROM CARI C"),
                QStringLiteral("AND C.BAKIYE IS NOT NULL"));
  EXPECT_EQ(Sum->FieldByName(QStringLiteral("ADET"))->AsInteger(), 1);
  EXPECT_EQ(Sum->SQL()->Strings(Sum->SQL()->Count() - 1), QStringLiteral("AND C.BAKIYE IS NOT NULL"));
}

TEST_F(SQLSumTest, RowLimitedListIsTotalledOverItsRows) {
  auto List = Query(QStringLiteral("SELECT FIRST 2 C.BLKODU, C.BAKIYE FROM CARI C\r\nORDER BY C.BLKODU DESC"));
  List->Open();
  auto Sum = Query();
  // The wrapped statement's first line is "SELECT * FROM ": the totals replace it.
  Genel->SQLSUM(Sum.get(), List.get(), QStringLiteral("SELECT SUM(BAKIYE) AS TOPLAM FROM "), QString());
  EXPECT_DOUBLE_EQ(Sum->FieldByName(QStringLiteral("TOPLAM"))->AsFloat(), 30.0);
  EXPECT_EQ(Sum->SQL()->Strings(Sum->SQL()->Count() - 1), QStringLiteral(") MTH"));
}

} // namespace
