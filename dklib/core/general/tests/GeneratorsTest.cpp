// Record codes from the generators of a real embedded Firebird database (through the
// procedure SP_GEN_ID), and the derived codes.
#include "SQLExecTestDb.h"

#include "platform/db/IBDatabase.h"
#include "platform/rtl/Exceptions.h"

#include <QRegularExpression>

using namespace DkGenel;
using namespace DkGenelTest;

namespace {

// Checks how record codes are set, read and drawn from database generators, how failures are
// reported, and how codes are formatted or made at random. The fixture adds nothing to its base,
// which supplies the connection, the transaction, the component and the Seen query. Each
// successful draw moves the generator on, so expected numbers follow from the order of calls, and
// tests that set no value count on CARI_GEN starting at 0.
class GeneratorTest : public CompanyDbTest {};

} // namespace

TEST_F(GeneratorTest, SetValueThenNextCodes) {
  Genel->GeneratorSetValue(Con.get(), QStringLiteral("CARI_GEN"), QStringLiteral("100"));
  // Reading must not advance the generator, or the next code would be 102 instead of 101.
  EXPECT_EQ(Genel->GeneratorGetValue(Con.get(), QStringLiteral("CARI_GEN")), 100);
  EXPECT_EQ(Genel->NewKodu(Con.get(), QStringLiteral("CARI_GEN"), 1), 101);
  // Step 0: the current value, not advanced.
  EXPECT_EQ(Genel->NewKodu(Con.get(), QStringLiteral("CARI_GEN"), 0), 101);
  EXPECT_EQ(Genel->NewKodu(Con.get(), QStringLiteral("CARI_GEN"), 5), 106);
  // Reads the generator by SQL, past the component: 100 plus the steps 1, 0 and 5 makes 106.
  EXPECT_EQ(Seen(QStringLiteral("SELECT GEN_ID(CARI_GEN, 0) FROM RDB$DATABASE")).toLongLong(), 106);
}

TEST_F(GeneratorTest, CodesBeyond32Bits) {
  // The largest signed 32-bit value, so the very next code already needs 64 bits.
  Genel->GeneratorSetValue(Con.get(), QStringLiteral("CARI_GEN"), QStringLiteral("2147483647"));
  EXPECT_EQ(Genel->NewKodu(Con.get(), QStringLiteral("CARI_GEN"), 1), 2147483648LL);
  EXPECT_EQ(Genel->GeneratorGetValue(Con.get(), QStringLiteral("CARI_GEN")), 2147483648LL);
  // Blanks around the number are accepted.
  Genel->GeneratorSetValue(Con.get(), QStringLiteral("CARI_GEN"), QStringLiteral(" 5000000000 "));
  EXPECT_EQ(Genel->NewKoduFB(Con.get(), 1, QStringLiteral("CARI_GEN")), 5000000001LL);
}

TEST_F(GeneratorTest, FailuresAnswerMinusOneOrRaise) {
  // The two calls differ for an unknown generator: drawing a code swallows the error and answers
  // -1, reading the value raises.
  EXPECT_EQ(Genel->NewKodu(Con.get(), QStringLiteral("YOK_GEN"), 1), -1);
  EXPECT_THROW(Genel->GeneratorGetValue(Con.get(), QStringLiteral("YOK_GEN")), Exception);
  // The value is written into the statement: only an integer is taken.
  EXPECT_THROW(Genel->GeneratorSetValue(Con.get(), QStringLiteral("CARI_GEN"), QStringLiteral("1; DROP TABLE CARI")),
               EConvertError);
  EXPECT_THROW(Genel->GeneratorSetValue(Con.get(), QStringLiteral("CARI_GEN"), QString()), EConvertError);
  // Still 0, so neither the refused values nor the failed draw has moved the generator.
  EXPECT_EQ(Genel->GeneratorGetValue(Con.get(), QStringLiteral("CARI_GEN")), 0);
}

TEST_F(GeneratorTest, NewKoduCommitsThePendingWork) {
  Trs->StartTransaction();
  Con->ExecSQL(QStringLiteral("DELETE FROM CARI WHERE BLKODU = 3"));
  // Seen does not share the pending transaction: the deleted row still counts until the commit.
  EXPECT_EQ(Seen(QStringLiteral("SELECT COUNT(*) FROM CARI")).toInt(), 3);
  // Drawing a code commits the open transaction as a side effect. The deletion is then visible to
  // others, and the caller can no longer roll it back.
  EXPECT_EQ(Genel->NewKodu(Con.get(), QStringLiteral("CARI_GEN"), 1), 1);
  EXPECT_EQ(Seen(QStringLiteral("SELECT COUNT(*) FROM CARI")).toInt(), 2);
}

TEST_F(GeneratorTest, KeyFieldsAreFilledOnlyWhenEmpty) {
  auto Q = CachedQuery(QStringLiteral("SELECT * FROM CARI ORDER BY BLKODU"));
  Q->Append();
  TField *Key = Q->FieldByName(QStringLiteral("BLKODU"));
  Genel->NewKoduField(Con.get(), Key, QStringLiteral("CARI_GEN"));
  EXPECT_EQ(Key->AsLargeInt(), 1);
  Key->SetAsInteger(15);
  // A filled key is left alone and no code is used up, which is why the next successful draw below
  // gives 2.
  Genel->NewKoduField(Con.get(), Key, QStringLiteral("CARI_GEN"));
  EXPECT_EQ(Key->AsLargeInt(), 15);
  Key->Clear();
  // For an unknown generator the failure answer -1 is written into the field itself, so callers
  // have to look for it.
  Genel->NewKoduField(Con.get(), Key, QStringLiteral("YOK_GEN"));
  EXPECT_EQ(Key->AsLargeInt(), -1);
  Q->Cancel();

  TIBDatabase Db;
  Db.DatabaseName = Path;
  Db.Params()->Add(QStringLiteral("user_name=") + CUser);
  Db.Params()->Add(QStringLiteral("password=") + CPassword);
  Db.LoginPrompt = false;
  TIBTransaction IbTrs;
  // NewKoduFieldIB below is handed only the transaction, so the database must be reachable through
  // it.
  IbTrs.SetDefaultDatabase(&Db);
  // Not translated: the generator is called directly.
  EXPECT_EQ(Genel->NewKoduFBIB(&Db, &IbTrs, 1, QStringLiteral("CARI_GEN")), 2);
  // The transaction was idle before the call and must be idle again after it.
  EXPECT_FALSE(IbTrs.Active());
  EXPECT_EQ(Genel->NewKoduFBIB(&Db, &IbTrs, 1, QStringLiteral("YOK_GEN")), -1);
  Q->Append();
  Key = Q->FieldByName(QStringLiteral("BLKODU"));
  Genel->NewKoduFieldIB(&IbTrs, Key, QStringLiteral("CARI_GEN"));
  // Continues from 2: the failed draw from YOK_GEN in between took nothing from CARI_GEN.
  EXPECT_EQ(Key->AsLargeInt(), 3);
  Q->Cancel();
}

TEST_F(GeneratorTest, AligningStatementOnlyForGenIdtTable) {
  // Firebird needs no aligning statement here, so the answer is empty.
  EXPECT_EQ(Genel->GeneratorSetValueStr(Con.get(), QStringLiteral("CARI"), QStringLiteral("BLKODU"),
                                        QStringLiteral("CARI_GEN")),
            QString());
  Genel->DatabaseType = dbtSQLServer;
  TDkAdConnection MsSql; // not connected: no engine version, taken as before 2012
  MsSql.SetDriverName(QStringLiteral("MSSQL"));
  // The statement is only returned as text, which is why an unconnected connection will do.
  EXPECT_EQ(Genel->GeneratorSetValueStr(&MsSql, QStringLiteral("CARI"), QStringLiteral("BLKODU"),
                                        QStringLiteral("CARI_GEN")),
            QStringLiteral("UPDATE GEN_IDT SET GEN_VALUE=(SELECT MAX(COALESCE(BLKODU,0)) FROM CARI) "
                           "WHERE GEN_NAME='CARI_GEN'"));
  // No server to reach: the failure answer.
  EXPECT_EQ(Genel->NewKodu(&MsSql, QStringLiteral("CARI_GEN"), 1), -1);
  TDkZenvaraGenelCmp Zenvara;
  Zenvara.DatabaseType = dbtSQLServer;
  EXPECT_EQ(Zenvara.NewKodu(&MsSql, QStringLiteral("CARI_GEN"), 1), -1);
}

TEST_F(GeneratorTest, DerivedCodes) {
  struct TCase {
    double Number;
    int Width;
    const char *Text;
  };
  // Zeros are added on the left up to the width, and a longer number is never cut: 42 at width 5
  // gives 00042, 123456 at width 3 stays whole. The last case has ten digits beyond the 32-bit
  // range and gets two zeros.
  for (const TCase &C : {TCase{42, 5, "00042"}, TCase{123456, 3, "123456"}, TCase{7, 0, "7"}, TCase{0, 2, "00"},
                         TCase{2147483648.0, 12, "002147483648"}})
    EXPECT_EQ(TDkGenelCmp::NumaraUret(C.Number, C.Width), QString::fromLatin1(C.Text)) << C.Text;

  static const QRegularExpression Hex(QStringLiteral("^[0-9A-F]{32}$"));
  // Inside this test the name hides the fixture's Seen query.
  QSet<QString> Seen;
  for (int I = 0; I < 20; ++I) {
    const QString S = TDkGenelCmp::GenerateRandomString();
    EXPECT_TRUE(Hex.match(S).hasMatch()) << S.toStdString();
    Seen.insert(S);
  }
  // A generator stuck on one value would leave a single entry in the set; repeats among the twenty
  // are otherwise tolerated.
  EXPECT_GT(Seen.size(), 1);
}
