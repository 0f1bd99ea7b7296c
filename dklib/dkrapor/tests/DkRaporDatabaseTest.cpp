// The report component on a real hotel database: the dynamic sub-detail data sets and the
// script's Query.
#include "dklib/controls/attach/DkDBDosya.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/dkrapor/DkRaporU.h"
#include "dklib/dkrapor/files/DkrpModelU.h"
#include "platform/db/Fields.h"
#include "platform/vcl/Application.h"
#include "testing/DkTestConnection.h"
#include "testing/HotelDatabase.h"
#include "testing/QtPrinters.h"
#include "testing/ZlibBytes.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class DkRaporDatabase : public ::testing::Test {
protected:
  void SetUp() override {
    Con = Testing::OpenConnection(Testing::HotelDatabase());
    R.DkGenel = &Genel;
    R.SetAllDbConn({Con.get()}, {QStringLiteral("Otel")});
    R.OnGetDataSet = [this](TObject *, const QString &Key, TDataSet *&D) {
      if (Key == QStringLiteral("REZ"))
        D = Master.get();
    };
  }
  void OpenMaster(const QString &ASql) {
    Master.reset(Genel.QueryCreate(Con.get(), ASql, false, &Genel));
  }
  QString X(TDkAdQuery *Q) { return Q->FieldByName(QStringLiteral("X"))->AsString(); }

  std::unique_ptr<TDkAdConnection> Con;
  TDkGenelCmp Genel;
  TDkRapor R;
  std::unique_ptr<TDkAdQuery> Master;
};

} // namespace

TEST_F(DkRaporDatabase, DynamicDataSetsSpliceTheMasterValues) {
  OpenMaster(QStringLiteral("select cast('O''Brien' as varchar(20)) as ADI from RDB$DATABASE"));
  const QString Sql = QStringLiteral("select cast('GETVALUE(REZ.ADI)' as varchar(40)) as X from RDB$DATABASE");
  // Connection numbers out of range create nothing.
  for (const char *Db : {"0", "x", "2", ""})
    EXPECT_EQ(R.DynamicDatasetAdd(QString::fromLatin1(Db), QStringLiteral("d"), Sql, QString()), nullptr) << Db;
  EXPECT_TRUE(R.DynamicDatasetList.isEmpty());

  // GETVALUE with a quote: doubled in the SQL, so the value comes back whole.
  TDkAdQuery *Q = R.DynamicDatasetAdd(QStringLiteral("1"), QStringLiteral("Detay"), Sql, QStringLiteral("REZ"));
  ASSERT_NE(Q, nullptr);
  ASSERT_TRUE(Q->Active());
  EXPECT_EQ(X(Q), QStringLiteral("O'Brien"));
  EXPECT_EQ(Q->Name(), QStringLiteral("DETAY"));
  // Found by its folded name; the data set question falls back to the dynamic ones.
  EXPECT_EQ(R.DynamicDatasetFind(QStringLiteral("detay")), Q);
  TDataSet *D = nullptr;
  R.DoGetDataSet(QStringLiteral("Detay"), D);
  EXPECT_EQ(D, Q);

  // A placeholder of an unregistered data set, and "%sb" without a company component, stay.
  TDkAdQuery *Q2 = R.DynamicDatasetAdd(
      QStringLiteral("1"), QStringLiteral("Iki"),
      QStringLiteral("select cast('GETVALUE(YOK.ADI)-%sb' as varchar(40)) as X from RDB$DATABASE"), QString());
  ASSERT_NE(Q2, nullptr);
  EXPECT_EQ(X(Q2), QStringLiteral("GETVALUE(YOK.ADI)-%sb"));

  // An empty master: the query is made but not opened.
  OpenMaster(QStringLiteral("select cast('a' as varchar(20)) as ADI from RDB$DATABASE where 1=0"));
  TDkAdQuery *Q3 = R.DynamicDatasetAdd(QStringLiteral("1"), QStringLiteral("Uc"), Sql, QStringLiteral("REZ"));
  ASSERT_NE(Q3, nullptr);
  EXPECT_FALSE(Q3->Active());
  EXPECT_EQ(R.DynamicDatasetList.size(), 3);
  R.DynamicDatasetListClear();
  EXPECT_TRUE(R.DynamicDatasetList.isEmpty());
}

TEST_F(DkRaporDatabase, QueryRunsOneSelectOnANamedConnectionOfADataModule) {
  // A data module: a component of the application that is no form, owning the connection.
  auto *Module = new TComponent(Application);
  std::unique_ptr<TComponent> ModuleGuard(Module);
  std::unique_ptr<TDkAdConnection> Own = Testing::OpenConnection(Testing::HotelDatabase(Testing::THotelDbLevel::Current,
                                                                                         QStringLiteral("B.FDB")));
  Own->SetName(QStringLiteral("ADConnection1"));
  Module->InsertComponent(Own.release());

  std::unique_ptr<TDataSet> Q(R.InternalQuery(QStringLiteral("select 1 as N from RDB$DATABASE"), QStringLiteral("ADConnection1")));
  ASSERT_NE(Q, nullptr);
  EXPECT_TRUE(Q->Active());
  EXPECT_EQ(Q->FieldByName(QStringLiteral("N"))->AsString(), QStringLiteral("1"));
  const char *Refused[] = {
      "select * from RDB$DATABASE where RDB$DESCRIPTION='insert'",
      "update RDB$DATABASE set RDB$DESCRIPTION=null",
      "select 1 from RDB$DATABASE; select 2 from RDB$DATABASE",
      "execute block as begin end",
  };
  for (const char *S : Refused)
    EXPECT_EQ(R.InternalQuery(QString::fromLatin1(S), QStringLiteral("ADConnection1")), nullptr) << S;
  EXPECT_EQ(R.InternalQuery(QStringLiteral("select 1 from RDB$DATABASE"), QStringLiteral("Yok")), nullptr);
  EXPECT_EQ(R.InternalQuery(QStringLiteral("select 1 from RDB$DATABASE"), QString()), nullptr);
}

TEST(DkRaporStoredReports, ADatabaseNameIsCopiedOutOfTheFileDatabase) {
  const QString Path = Testing::FileDatabase();
  // A text report stored (compressed) under the program's key.
  TComponent Form;
  auto *Z = new TZReport(&Form);
  Z->SetName(QStringLiteral("Report1"));
  const QByteArray Report = WriteDkrpFile({DkrpToNode(Z)});
  {
    auto C = Testing::OpenConnection(Path);
    C->ExecSQL("INSERT INTO DOSYA (BLKODU, BAGKODU, DOSYAADI, FILEDATA) VALUES (1, 'MSF_1', 'Fis.dkrp', ?)",
               {Zlib(Report)});
  }
  auto Source = Testing::OpenConnection(Path);
  TDkGenelCmp Genel;
  TDkDBResDosya Dosya;
  Dosya.Open(Source.get(), &Genel, Path, true);
  TDkRapor R;
  R.DkGenel = &Genel;
  R.DkDBDosya = &Dosya;
  R.DkDbDosyaProgramTanimi = QStringLiteral("MSF");
  const QString Copy = R.ResolveFile(QStringLiteral("database:Fis.dkrp"));
  EXPECT_EQ(Copy, Genel.TempDizini() + QStringLiteral("Fis.dkrp"));
  EXPECT_TRUE(R.IsFileZReport(QStringLiteral("database:Fis.dkrp")));
  // A name the file database does not hold is the bare name, which is not there.
  EXPECT_EQ(R.ResolveFile(QStringLiteral("database:Yok.dkrp")), QStringLiteral("Yok.dkrp"));
  EXPECT_FALSE(R.IsFileZReport(QStringLiteral("database:Yok.dkrp")));
}
