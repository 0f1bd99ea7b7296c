// The queue of SQL checks on a copy of the hotel database: statements of one dataset run
// in the order added, in the connection's transaction, others stay queued; errors reach
// the caller with the entries already out of the queue.
#include "misafira/shell/GenelU.h"

#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "dklib/core/general/DkGenelU.h"
#include "platform/db/ADConnection.h"
#include "platform/rtl/Exceptions.h"
#include "testing/DkTestConnection.h"
#include "testing/HotelDatabase.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class SqlKontrolTest : public ::testing::Test {
protected:
  void SetUp() override {
    Path = Testing::HotelDatabase();
    {
      auto Setup = Testing::OpenConnection(Path);
      for (const char *Sql : {"INSERT INTO GENEL_GRUP (BLGRKODU, GRUP_ADI) VALUES (1, 'ODA')",
                              "INSERT INTO GENEL_GRUP (BLGRKODU, GRUP_ADI) VALUES (2, 'CARİ')"})
        Setup->ExecSQL(QString::fromUtf8(Sql));
      Setup->Commit();
    }
    Con = Testing::OpenConnection(Path);
    Trs = std::make_unique<TADTransaction>();
    Con->SetTransaction(Trs.get());
    gDkZenvaraGenel = new TDkZenvaraGenelCmp;
    Kuyruk = std::make_unique<TSqlKontrolExecute>();
  }
  void TearDown() override {
    Kuyruk.reset();
    delete gDkZenvaraGenel;
    gDkZenvaraGenel = nullptr;
    Con.reset();
    Trs.reset();
  }

  // The group name as this connection sees it, and as another connection sees it.
  QString Ad(int AKod) {
    return Con->ExecSQLScalar(QStringLiteral("SELECT GRUP_ADI FROM GENEL_GRUP WHERE BLGRKODU = %1").arg(AKod))
        .toString();
  }
  QString Gorulen(int AKod) {
    auto Other = Testing::OpenConnection(Path);
    return Other->ExecSQLScalar(QStringLiteral("SELECT GRUP_ADI FROM GENEL_GRUP WHERE BLGRKODU = %1").arg(AKod))
        .toString();
  }
  static QString Ekle(int AKod, const char *AEk) {
    return QStringLiteral("UPDATE GENEL_GRUP SET GRUP_ADI = GRUP_ADI || '%1' WHERE BLGRKODU = %2")
        .arg(QString::fromUtf8(AEk))
        .arg(AKod);
  }
  // The queue's entries as "<dataset>:<sequence>:<statement>".
  QStringList Girdiler() const {
    QStringList R;
    for (const TDataSqlKontrolExecute &G : Kuyruk->FKontrolList()) {
      const char *Ad = G.DataSet == &A ? "A" : G.DataSet == &B ? "B" : "?";
      R << QStringLiteral("%1:%2:%3").arg(QLatin1String(Ad)).arg(G.SIRA).arg(G.SqlStr);
    }
    return R;
  }

  QString Path;
  std::unique_ptr<TDkAdConnection> Con;
  std::unique_ptr<TADTransaction> Trs;
  std::unique_ptr<TSqlKontrolExecute> Kuyruk;
  TDkMemoryData A, B;
};

} // namespace

TEST_F(SqlKontrolTest, ADatasetsStatementsRunInTheOrderAddedAndOthersStayQueued) {
  Kuyruk->Add(&A, QStringLiteral("UPDATE GENEL_GRUP SET GRUP_ADI = 'YENİ' WHERE BLGRKODU = 1"));
  Kuyruk->Add(&B, Ekle(2, "-B"));
  Kuyruk->Add(&A, Ekle(1, "-2"));
  EXPECT_EQ(Kuyruk->SIRA, 3);
  EXPECT_EQ(Girdiler(), QStringList({"A:1:UPDATE GENEL_GRUP SET GRUP_ADI = 'YENİ' WHERE BLGRKODU = 1",
                                     "B:2:" + Ekle(2, "-B"), "A:3:" + Ekle(1, "-2")}));

  // Without Commit the work waits in the record's transaction.
  Kuyruk->Execute(Con.get(), &A, false);
  EXPECT_EQ(Ad(1), QStringLiteral("YENİ-2"));
  EXPECT_TRUE(Trs->Active());
  EXPECT_EQ(Gorulen(1), QStringLiteral("ODA"));
  EXPECT_EQ(Ad(2), QStringLiteral("CARİ"));
  EXPECT_EQ(Kuyruk->SIRA, 0);
  EXPECT_EQ(Girdiler(), QStringList({"B:2:" + Ekle(2, "-B")}));
  Trs->Commit();

  // With Commit another connection sees it; the queue starts numbering again.
  Kuyruk->Add(&B, Ekle(2, "-C"));
  EXPECT_EQ(Kuyruk->SIRA, 1);
  Kuyruk->Execute(Con.get(), &B, true);
  EXPECT_EQ(Gorulen(2), QStringLiteral("CARİ-B-C"));
  EXPECT_EQ(Gorulen(1), QStringLiteral("YENİ-2"));
  EXPECT_TRUE(Kuyruk->FKontrolList().empty());
}

TEST_F(SqlKontrolTest, AStatementAddedAfterTheNumberingStartedAgainStillRunsLast) {
  // B's first statement keeps number 2 while A's run sets SIRA back to 0; B's second
  // statement then gets number 1, yet runs after the first.
  Kuyruk->Add(&A, Ekle(1, "-A"));
  Kuyruk->Add(&B, QStringLiteral("UPDATE GENEL_GRUP SET GRUP_ADI = 'İLK' WHERE BLGRKODU = 2"));
  Kuyruk->Execute(Con.get(), &A, false);
  Kuyruk->Add(&B, Ekle(2, "+SONRA"));
  EXPECT_EQ(Girdiler(), QStringList({"B:2:UPDATE GENEL_GRUP SET GRUP_ADI = 'İLK' WHERE BLGRKODU = 2",
                                     "B:1:" + Ekle(2, "+SONRA")}));
  Kuyruk->Execute(Con.get(), &B, true);
  EXPECT_EQ(Gorulen(2), QStringLiteral("İLK+SONRA"));
}

TEST_F(SqlKontrolTest, NothingToRunStartsNoTransactionAndStillResetsTheNumbering) {
  Kuyruk->Add(&B, Ekle(2, "-B"));
  Kuyruk->Add(&A, QStringLiteral("   "));
  Kuyruk->Add(&A, QString());
  EXPECT_EQ(Kuyruk->SIRA, 3);
  for (TDataSet *Ds : {static_cast<TDataSet *>(&A), static_cast<TDataSet *>(nullptr)}) {
    Kuyruk->Execute(Con.get(), Ds, true);
    EXPECT_EQ(Kuyruk->SIRA, 0);
    EXPECT_FALSE(Trs->Active());
    Kuyruk->SIRA = 5;
  }
  EXPECT_EQ(Girdiler(), QStringList({"B:1:" + Ekle(2, "-B")}));
  EXPECT_EQ(Gorulen(2), QStringLiteral("CARİ"));
}

TEST_F(SqlKontrolTest, AFailingStatementRaisesItsErrorWithTheEntriesOutOfTheQueue) {
  Kuyruk->Add(&A, Ekle(1, "-1"));
  Kuyruk->Add(&A, QStringLiteral("UPDATE YOK_TABLO SET X = 1"));
  Kuyruk->Add(&B, Ekle(2, "-B"));
  Kuyruk->Add(&A, Ekle(1, "-3"));
  try {
    Kuyruk->Execute(Con.get(), &A, true);
    FAIL() << "no error";
  } catch (const Exception &E) {
    EXPECT_TRUE(E.Message.contains(QLatin1String("YOK_TABLO"))) << E.Message.toStdString();
  }
  EXPECT_EQ(Girdiler(), QStringList({"B:3:" + Ekle(2, "-B")}));
  EXPECT_EQ(Kuyruk->SIRA, 0);
  // The statement before the error ran in the transaction, the one after did not, and
  // nothing was committed: the caller rolls back.
  EXPECT_EQ(Ad(1), QStringLiteral("ODA-1"));
  EXPECT_EQ(Gorulen(1), QStringLiteral("ODA"));
  Trs->Rollback();
  EXPECT_EQ(Ad(1), QStringLiteral("ODA"));

  // A second run of the dataset has nothing left to run.
  Kuyruk->Execute(Con.get(), &A, true);
  EXPECT_EQ(Gorulen(1), QStringLiteral("ODA"));
}

TEST_F(SqlKontrolTest, QueuedChecksThatCannotRunAreAnErrorNotASilentSuccess) {
  // A closed connection.
  TDkAdConnection Kapali;
  Kapali.SetDriverName(QStringLiteral("IB"));
  Kuyruk->Add(&A, Ekle(1, "-1"));
  Kuyruk->Add(&B, Ekle(2, "-B"));
  EXPECT_THROW(Kuyruk->Execute(&Kapali, &A, true), Exception);
  EXPECT_THROW(Kuyruk->Execute(nullptr, &B, true), Exception);
  EXPECT_TRUE(Kuyruk->FKontrolList().empty());

  // No general component.
  delete gDkZenvaraGenel;
  gDkZenvaraGenel = nullptr;
  Kuyruk->Add(&A, Ekle(1, "-1"));
  EXPECT_THROW(Kuyruk->Execute(Con.get(), &A, true), Exception);
  EXPECT_EQ(Gorulen(1), QStringLiteral("ODA"));
  // Without statements nothing is needed.
  Kuyruk->Execute(nullptr, &A, true);
}

TEST_F(SqlKontrolTest, DeleteRemovesADatasetsEntriesOrOneOfThem) {
  Kuyruk->Add(&A, QStringLiteral("A1"));
  Kuyruk->Add(&B, QStringLiteral("B1"));
  Kuyruk->Add(&A, QStringLiteral("A2"));
  Kuyruk->Add(&B, QStringLiteral("B2"));
  Kuyruk->Add(&A, QStringLiteral("A3"));

  // An index that is not the dataset's, or beyond the queue: nothing.
  Kuyruk->Delete(&B, 0);
  Kuyruk->Delete(&A, 5);
  EXPECT_EQ(Girdiler().size(), 5);
  // The dataset's entry at the index.
  Kuyruk->Delete(&A, 2);
  EXPECT_EQ(Girdiler(), QStringList({"A:1:A1", "B:2:B1", "B:4:B2", "A:5:A3"}));
  // Every entry of the dataset.
  Kuyruk->Delete(&A, -1);
  EXPECT_EQ(Girdiler(), QStringList({"B:2:B1", "B:4:B2"}));
  EXPECT_EQ(Kuyruk->SIRA, 5);
  Kuyruk->Delete(&A, -1);
  EXPECT_EQ(Girdiler().size(), 2);
}

TEST_F(SqlKontrolTest, TheProgramWideQueueLetsGoOfItsPointerWhenFreed) {
  auto *Q = new TSqlKontrolExecute;
  gSqlKontrolExecute = Q;
  Q->Add(&A, QStringLiteral("A1"));
  delete Q;
  EXPECT_EQ(gSqlKontrolExecute, nullptr);
}
