// The shared routines of the integrator clients: service-address overrides, time-outs,
// status codes, the receiver's mailbox alias and the invoice's GUID on a hotel database,
// zip archives that try to leave their folder, and the file, text and date helpers.
#include "dklib/edoc/common/DkEGenelU.h"

#include "dklib/core/general/DkGenelU.h"
#include "platform/net/SoapClient.h"
#include "platform/rtl/DateTime.h"
#include "testing/DkTestConnection.h"
#include "testing/HookedDbConnection.h"
#include "testing/HotelDatabase.h"
#include "testing/TestHome.h"

#include <QBuffer>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QRegularExpression>
#include <QTimeZone>

#include <gtest/gtest.h>
#include <zip.h>

using namespace DkEGenelU;

namespace {

void WriteFile(const QString &AName, const QByteArray &AText) {
  QFile F(AName);
  ASSERT_TRUE(F.open(QIODevice::WriteOnly)) << AName.toStdString();
  F.write(AText);
}

// A zip of the named entries, each holding its own name.
// A zip of entries holding their own names; those of ALinks marked as symbolic links, as a
// Unix zip marks them.
void MakeZip(const QString &AFile, const QList<QByteArray> &ANames, const QList<QByteArray> &ALinks = {}) {
  int Error = 0;
  zip_t *Z = zip_open(QFile::encodeName(AFile).constData(), ZIP_CREATE | ZIP_TRUNCATE, &Error);
  ASSERT_NE(Z, nullptr);
  for (const QByteArray &N : ANames) {
    zip_source_t *S = zip_source_buffer(Z, N.constData(), zip_uint64_t(N.size()), 0);
    const zip_int64_t I = zip_file_add(Z, N.constData(), S, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    ASSERT_GE(I, 0) << N.constData();
    if (ALinks.contains(N)) {
      ASSERT_EQ(zip_file_set_external_attributes(Z, zip_uint64_t(I), 0, ZIP_OPSYS_UNIX, zip_uint32_t(0120777) << 16), 0);
    }
  }
  ASSERT_EQ(zip_close(Z), 0);
}

} // namespace

TEST(DkEGenelUServices, TheOverrideFileNamesTheAddressOfAnIntegrator) {
  EXPECT_EQ(ServerAddress(IT_IZIBIZ, skEFatura), QString()); // no file
  WriteFile(Testing::Home() + QStringLiteral("efatura_server.txt"),
            "DTP=https://127.0.0.1:4431/d\r\nizibiz=https://127.0.0.1:4432/x\r\n");
  EXPECT_EQ(ServerAddress(IT_IZIBIZ, skEFatura), QStringLiteral("https://127.0.0.1:4432/x"));
  EXPECT_EQ(ServerAddress(IT_DTP, skEFatura), QStringLiteral("https://127.0.0.1:4431/d"));
  EXPECT_EQ(ServerAddress(IT_EDM, skEFatura), QString()); // no line
  EXPECT_EQ(ServerAddress(IT_IZIBIZ, skEArsiv), QString()); // another kind's file
  EXPECT_EQ(ServerAddress(IT_None, skEFatura), QString());
  WriteFile(Testing::Home() + QStringLiteral("earsiv_server.txt"), "IzIbIz=https://127.0.0.1:4433/a\n");
  EXPECT_EQ(ServerAddress(IT_IZIBIZ, skEArsiv), QStringLiteral("https://127.0.0.1:4433/a"));

  EXPECT_EQ(IntegratorCode(IT_SUPER), QStringLiteral("SUPER"));
  EXPECT_EQ(IntegratorCode(6), QString());
}

TEST(DkEGenelUServices, TimeOutsAreTheSameDuringAndAfterTheLogin) {
  for (bool Login : {true, false}) {
    Net::THTTPRIO Dtp, Edm;
    SetServiceTimeouts(Login, Dtp, IT_DTP);
    SetServiceTimeouts(Login, Edm, IT_EDM);
    EXPECT_EQ(Dtp.SendTimeout, 60000);
    EXPECT_EQ(Dtp.ReceiveTimeout, 60000);
    EXPECT_EQ(Edm.SendTimeout, 300000);
    EXPECT_EQ(Edm.ReceiveTimeout, 300000);
    EXPECT_EQ(Dtp.ConnectTimeout, 30000);
  }
  EXPECT_TRUE(IsLoginExpiredText(QString(), QStringLiteral("Aktif SESSION bulunamadi")));
  EXPECT_FALSE(IsLoginExpiredText(QStringLiteral("aktif session"), QStringLiteral("bulunamadi")));
}

TEST(DkEGenelUServices, StatusCodesOfTheIntegratorsStates) {
  const struct {
    int (*Map)(const QString &);
    const char *Text;
    int Code;
  } Cases[] = {
      {StatusFromStateText, "LOAD - SUCCEED", -100},
      {StatusFromStateText, "SEND - WAIT_GIB_RESPONSE", 25},
      {StatusFromStateText, "CANCELLED - SUCCEED", 33},
      {StatusFromStateText, "RECEIVE - SUCCEED", 9987},
      {StatusFromStateText, "SEND - FAILED", 9988},
      {StatusFromStateText, "SEND_FAILED", 0},
      {StatusFromStateText, "send - failed", 0},
      {StatusFromStateName, "REJECT - SUCCEED", 9988},
      {StatusFromStateName, "SUCCEED", 9987},
      {StatusFromStateName, "SEND-SUCCEED", 33},
      {StatusFromStateName, "WAIT_APPLICATION_RESPONSE", 25},
      {StatusFromStateName, "LOAD - SUCCEED", -100},
      {StatusFromStateName, "", 0},
      {StatusFromArchiveNumber, "115", 25},
      {StatusFromArchiveNumber, "140", 9987},
      {StatusFromArchiveNumber, "150", 0},
      {StatusFromGIBCode, "1000", -100},
      {StatusFromGIBCode, "1100", 25},
      {StatusFromGIBCode, "1150", 9988},
      {StatusFromGIBCode, "1200", 9987},
      {StatusFromGIBCode, "1300", 9987},
      {StatusFromGIBCode, "1215", 9988},
      {StatusFromGIBCode, "1211", 0},
      {StatusFromGIBCode, "11000", 0}, // a number, not a text between "1100" and "1200"
      {StatusFromGIBCode, "", 0},
      {StatusFromGIBCode2, "1200", 33},
      {StatusFromGIBCode2, "1235", 9988},
      {StatusFromGIBCode2, "1236", 0},
      {StatusFromGIBCode2, "1201", 9988},
      {StatusFromGIBCode2, "1150", 9988},
      {StatusFromGIBCode2, "1300", 9987},
      {StatusFromGIBCode2, "12000", 0},
      {StatusFromGIBCode2, " pending answer ", 25},
      {StatusFromGIBCode2, "Received", 25},
      {StatusFromGIBCode2, "0", 0},
  };
  for (const auto &C : Cases)
    EXPECT_EQ(C.Map(QString::fromUtf8(C.Text)), C.Code) << C.Text;
  EXPECT_EQ(StatusFromArchiveState(5), 9987);
  EXPECT_EQ(StatusFromArchiveState(3), 25);
  EXPECT_EQ(StatusFromArchiveState(1), 0);
}

TEST(DkEGenelUServices, TheMailboxAliasPrefersADefaultReceivingAlias) {
  auto Con = Testing::OpenConnection(Testing::HotelDatabase());
  TDkGenelCmp Genel;
  const struct {
    const char *Ne;
    QStringList Aliases; // in BLKODU order
    const char *Alias;
  } Cases[] = {
      {"receiving, then default receiving",
       {QStringLiteral("urn:mail:faturapk@firma.com"), QStringLiteral("urn:mail:defaultpk@firma.com")},
       "urn:mail:defaultpk@firma.com"},
      {"default sender, then receiving",
       {QStringLiteral("urn:mail:defaultgb@firma.com"), QStringLiteral("urn:mail:pk@firma.com")},
       "urn:mail:pk@firma.com"},
      {"two receiving", {QStringLiteral("urn:mail:1pk@a"), QStringLiteral("urn:mail:2pk@a")}, "urn:mail:1pk@a"},
      {"sender aliases only", {QStringLiteral("urn:mail:defaultgb@a"), QStringLiteral("urn:mail:gb@a")}, ""},
      {"none", {}, ""},
  };
  int Kod = 0;
  for (const auto &C : Cases) {
    SCOPED_TRACE(C.Ne);
    Con->ExecSQL(QStringLiteral("DELETE FROM EFATURA_FIRMA"));
    for (const QString &A : C.Aliases)
      Con->ExecSQL(QStringLiteral("INSERT INTO EFATURA_FIRMA (BLKODU, VERGI_NO, POSTA_KUTUSU) VALUES (%1, "
                                  "'1234567890', '%2')")
                       .arg(++Kod)
                       .arg(A));
    Con->ExecSQL(QStringLiteral("INSERT INTO EFATURA_FIRMA (BLKODU, VERGI_NO, POSTA_KUTUSU) VALUES (%1, "
                                "'9999999999', 'urn:mail:defaultpk@baska')")
                     .arg(++Kod));
    Con->Commit();
    EXPECT_EQ(MailboxAlias(0, &Genel, Con.get(), QStringLiteral("1234567890")), QString::fromUtf8(C.Alias));
  }
  // The number is a value, never a piece of the statement.
  EXPECT_EQ(MailboxAlias(0, &Genel, Con.get(), QStringLiteral("' OR ''='")), QString());
}

TEST(DkEGenelUServices, AnInvoiceKeepsItsGUIDAcrossCalls) {
  const QString Db = Testing::HotelDatabase();
  auto Con = Testing::OpenConnection(Db);
  TDkGenelCmp Genel;
  Con->ExecSQL(QStringLiteral("INSERT INTO RZFATURA (BLKODU) VALUES (41)"));
  Con->ExecSQL(QStringLiteral("INSERT INTO RZFATURA (BLKODU, EFATURA_GUID) VALUES (42, 'ABC')"));
  Con->Commit();
  const QString G = RecordGUID(&Genel, Con.get(), QStringLiteral("RZFATURA"), 41, QStringLiteral("EFATURA_GUID"));
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"))
                  .match(G)
                  .hasMatch())
      << G.toStdString();
  EXPECT_EQ(RecordGUID(&Genel, Con.get(), QStringLiteral("RZFATURA"), 41, QStringLiteral("EFATURA_GUID")), G);
  EXPECT_EQ(RecordGUID(&Genel, Con.get(), QStringLiteral("RZFATURA"), 42, QStringLiteral("EFATURA_GUID")),
            QStringLiteral("ABC"));
  // Stored and committed: another connection reads it.
  auto Other = Testing::OpenConnection(Db);
  EXPECT_EQ(Genel.SQLCalistir1(Other.get(), QStringLiteral("SELECT EFATURA_GUID FROM RZFATURA WHERE BLKODU=41"),
                               QString(), true)
                .toString(),
            G);
}

// Two workstations that both find the invoice without a GUID: the one that stores first
// keeps its GUID, the other stores none over it and reads that one back.
TEST(DkEGenelUServices, TwoWorkstationsAskingAtOnceGetTheOneGUIDStoredFirst) {
  const QString Db = Testing::HotelDatabase();
  TDkGenelCmp Genel;
  auto A = Testing::OpenConnection(Db);
  A->ExecSQL(QStringLiteral("INSERT INTO RZFATURA (BLKODU) VALUES (41)"));
  A->Commit();
  // The second one's driver: once it has read the empty field, just before its update,
  // the first one stores its GUID.
  Testing::THookedDbConnection *Hook = nullptr;
  TADConnection::DriverFactory = [&Hook](const QString &ADriver) -> std::unique_ptr<DbDriver::IDbConnection> {
    auto H = std::make_unique<Testing::THookedDbConnection>(DbDriver::CreateDbConnection(ADriver));
    Hook = H.get();
    return H;
  };
  auto B = Testing::OpenConnection(Db);
  TADConnection::DriverFactory = nullptr;
  ASSERT_NE(Hook, nullptr);
  QString First;
  bool FirstCreated = false;
  Hook->OnPrepare = [&](QString &ASql) {
    if (First.isEmpty() && ASql.startsWith(QLatin1String("UPDATE RZFATURA")))
      First = RecordGUID(&Genel, A.get(), QStringLiteral("RZFATURA"), 41, QStringLiteral("EFATURA_GUID"), &FirstCreated);
  };
  bool SecondCreated = true;
  const QString Second =
      RecordGUID(&Genel, B.get(), QStringLiteral("RZFATURA"), 41, QStringLiteral("EFATURA_GUID"), &SecondCreated);
  ASSERT_FALSE(First.isEmpty());
  EXPECT_TRUE(FirstCreated);
  EXPECT_FALSE(SecondCreated);
  EXPECT_EQ(Second, First);
  EXPECT_EQ(Genel.SQLCalistir1(Testing::OpenConnection(Db).get(),
                               QStringLiteral("SELECT EFATURA_GUID FROM RZFATURA WHERE BLKODU=41"), QString(), true)
                .toString(),
            First);
  // Asked again, neither stores anything.
  bool Again = true;
  EXPECT_EQ(RecordGUID(&Genel, B.get(), QStringLiteral("RZFATURA"), 41, QStringLiteral("EFATURA_GUID"), &Again), First);
  EXPECT_FALSE(Again);
}

// A GUID asked for while another workstation holds the row (without a wait, or past a
// bounded one): the lock conflict is raised (no GUID that is not stored is handed out)
// and the step leaves no transaction behind: a connection that had none has none (the
// engine's own count of the attachment's transactions says so), a caller's transaction
// goes on with its work. Once the row is free the GUID is stored and committed, and no
// transaction stays open either.
TEST(DkEGenelUServices, ALockConflictLeavesNoTransactionOfTheStepOpen) {
  const QString Db = Testing::HotelDatabase();
  TDkGenelCmp Genel;
  auto A = Testing::OpenConnection(Db);
  A->ExecSQL(QStringLiteral("INSERT INTO RZFATURA (BLKODU) VALUES (41)"));
  A->Commit();
  A->StartTransaction();
  A->ExecSQL(QStringLiteral("UPDATE RZFATURA SET EFATURA_DURUM=EFATURA_DURUM WHERE BLKODU=41"));
  auto B = Testing::OpenConnection(Db);
  B->Close();
  B->Params()->Add(QStringLiteral("LockTimeout=0"));
  B->Open();
  const qint64 BId = B->ExecSQLScalar(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE")).toLongLong();
  auto Gozcu = Testing::OpenConnection(Db);
  const auto Acik = [&] {
    return Gozcu->ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM MON$TRANSACTIONS WHERE MON$ATTACHMENT_ID=:A"), {BId})
        .toInt();
  };
  ASSERT_FALSE(B->InTransaction());
  EXPECT_EQ(Acik(), 0);
  try {
    RecordGUID(&Genel, B.get(), QStringLiteral("RZFATURA"), 41, QStringLiteral("EFATURA_GUID"));
    ADD_FAILURE() << "a GUID was handed out while the row was held";
  } catch (const DbDriver::EDbEngineError &E) {
    EXPECT_TRUE(E.IsLockConflict()) << E.Message.toStdString();
  }
  EXPECT_FALSE(B->InTransaction());
  EXPECT_EQ(Acik(), 0);
  // Inside a caller's transaction: its work and its transaction stay.
  B->StartTransaction();
  B->ExecSQL(QStringLiteral("INSERT INTO RZFATURA (BLKODU) VALUES (43)"));
  EXPECT_THROW(RecordGUID(&Genel, B.get(), QStringLiteral("RZFATURA"), 41, QStringLiteral("EFATURA_GUID")),
               DbDriver::EDbEngineError);
  EXPECT_TRUE(B->InTransaction());
  EXPECT_EQ(Acik(), 1);
  EXPECT_EQ(B->ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM RZFATURA WHERE BLKODU=43")).toInt(), 1);
  B->Rollback();
  // The row free: stored, committed, nothing left open.
  A->Rollback();
  bool Yeni = false;
  const QString G = RecordGUID(&Genel, B.get(), QStringLiteral("RZFATURA"), 41, QStringLiteral("EFATURA_GUID"), &Yeni);
  EXPECT_TRUE(Yeni);
  EXPECT_FALSE(B->InTransaction());
  EXPECT_EQ(Acik(), 0);
  EXPECT_EQ(Gozcu->ExecSQLScalar(QStringLiteral("SELECT EFATURA_GUID FROM RZFATURA WHERE BLKODU=41")).toString(), G);
}

// An entry that would land outside the folder, or a symbolic link among the entries (the
// link's file had been left behind), writes nothing of the zip and raises.
TEST(DkEGenelUServices, AZipEntryThatLeavesTheFolderWritesNothingAndRaises) {
  const QString Home = Testing::Home();
  for (const QByteArray &Bad : {QByteArray("../x"), QByteArray("a/../../y"), QByteArray("/tmp/z"),
                                QByteArray("..\\w"), QByteArray("baglanti")}) {
    SCOPED_TRACE(Bad.constData());
    QDir(Home).removeRecursively();
    QDir().mkpath(Home + QStringLiteral("zip"));
    const QString Zip = Home + QStringLiteral("zip/a.zip");
    MakeZip(Zip, {"iyi.txt", Bad}, {"baglanti"});
    const QString Folder = Home + QStringLiteral("zip/cikan");
    try {
      UnzipToFolder(Zip, Folder);
      ADD_FAILURE() << "no error";
    } catch (const Exception &E) {
      EXPECT_TRUE(E.Message.contains(QString::fromUtf8(Bad))) << E.Message.toStdString();
    }
    EXPECT_FALSE(QFile::exists(Folder + QStringLiteral("/iyi.txt")));
    EXPECT_FALSE(QFile::exists(Folder + QStringLiteral("/baglanti")));
    EXPECT_FALSE(QFile::exists(Home + QStringLiteral("zip/x")));
    EXPECT_FALSE(QFile::exists(Home + QStringLiteral("x")));
    EXPECT_FALSE(QFile::exists(Home + QStringLiteral("y")));
    EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/z")));
  }
  // A sound archive lands whole, and the list names its entries beside the zip.
  const QString Zip = Home + QStringLiteral("zip/b.zip");
  MakeZip(Zip, {"a.xml", "alt/b.xml"});
  QStringList List;
  UnzipToFolder(Zip, Home + QStringLiteral("zip/yeni/klasor"), &List);
  EXPECT_TRUE(QFile::exists(Home + QStringLiteral("zip/yeni/klasor/alt/b.xml")));
  EXPECT_EQ(List, QStringList({Home + QStringLiteral("zip/a.xml"), Home + QStringLiteral("zip/alt/b.xml")}));
  EXPECT_THROW(UnzipToFolder(Home + QStringLiteral("yok.zip"), Home + QStringLiteral("z")), Exception);
}

TEST(DkEGenelUServices, FileAndTextHelpers) {
  const QString Home = Testing::Home();
  EXPECT_EQ(TempFolder(), Home + QStringLiteral("Temp/"));
  EXPECT_TRUE(QDir(Home + QStringLiteral("Temp")).exists());

  // Base64 into a file; the placeholder text and a text that is no Base64 leave none.
  const QString F = Home + QStringLiteral("b.pdf");
  Base64ToFile(QStringLiteral("JVBERi0xLjQ="), F);
  QFile In(F);
  ASSERT_TRUE(In.open(QIODevice::ReadOnly));
  EXPECT_EQ(In.readAll(), QByteArray("%PDF-1.4"));
  In.close();
  Base64ToFile(QStringLiteral(" base64 "), F);
  EXPECT_FALSE(QFile::exists(F));
  EXPECT_THROW(Base64ToFile(QStringLiteral("@@@"), F), Exception);
  EXPECT_FALSE(QFile::exists(F));
  EXPECT_THROW(BytesToFile("x", Home + QStringLiteral("yok/klasor/f")), Exception);

  EXPECT_EQ(FirstFileInFolder(Home + QStringLiteral("bos")), QString());
  QDir().mkpath(Home + QStringLiteral("k/alt"));
  BytesToFile("1", Home + QStringLiteral("k/z.txt"));
  EXPECT_EQ(FirstFileInFolder(Home + QStringLiteral("k")), QStringLiteral("z.txt"));
  EXPECT_TRUE(DeleteFolderTree(Home + QStringLiteral("k")));
  EXPECT_FALSE(QDir(Home + QStringLiteral("k")).exists());

  QBuffer B;
  B.setData(QByteArray("\xEF\xBB\xBF<a>ş</a>\n<b>x</b>"));
  B.open(QIODevice::ReadWrite);
  ReplaceInUTF8Stream(B, {QStringLiteral("ş"), QStringLiteral("x")}, {QStringLiteral("Ş&"), QStringLiteral("y")});
  EXPECT_EQ(B.data(), QByteArray("<a>Ş&</a>\r\n<b>y</b>\r\n"));

  EXPECT_EQ(MD5Hex(QStringLiteral("ş")), QStringLiteral("F77D0141628DBEE6C01939F685637C85")); // the UTF-8 bytes C5 9F
  EXPECT_EQ(MD5Hex(QString()), QStringLiteral("D41D8CD98F00B204E9800998ECF8427E"));
  // CP1254 bytes (one for "ş"), broken after 76 characters.
  const QString Lines = EncodeBase64Lines(QString(60, QChar(u'ş')));
  EXPECT_EQ(Lines.split(QStringLiteral("\r\n")).size(), 2);
  EXPECT_EQ(Lines.split(QStringLiteral("\r\n"))[0].size(), 76);
  EXPECT_EQ(QByteArray::fromBase64(Lines.toLatin1()), QByteArray(60, '\xFE'));
  EXPECT_EQ(VariantToText(QVariant()), QString());
  EXPECT_EQ(VariantToText(QVariant(12)), QStringLiteral("12"));
}

TEST(DkEGenelUServices, DateForms) {
  EXPECT_EQ(DateTimeStamp(true, EncodeDateTime(2024, 3, 1, 9, 5, 7, 12)), QStringLiteral("20240301090507012"));
  EXPECT_EQ(DateTimeStamp(false, EncodeDateTime(2024, 3, 1, 9, 5, 7, 12)), QStringLiteral("20240301"));
  EXPECT_DOUBLE_EQ(CompactToDateTime(QStringLiteral("20240305140709")), EncodeDateTime(2024, 3, 5, 14, 7, 9, 0));
  EXPECT_EQ(CompactToDateTime(QStringLiteral("20241305140709")), 0);
  EXPECT_EQ(CompactToDateTime(QStringLiteral("2024030514")), 0);
  EXPECT_DOUBLE_EQ(XSDateToDate(QStringLiteral("2024-03-05")), EncodeDate(2024, 3, 5));
  EXPECT_DOUBLE_EQ(XSTimeToTime(QStringLiteral("14:07:09.250")), EncodeTime(14, 7, 9, 250));
  EXPECT_DOUBLE_EQ(XSDateTimeToDateTime(QStringLiteral("2024-03-05T14:07:09")), EncodeDateTime(2024, 3, 5, 14, 7, 9, 0));
  // A moment with its zone is the same moment in the local time.
  const TDateTime Z = XSDateTimeToDateTime(QStringLiteral("2024-03-05T14:07:09Z"));
  EXPECT_EQ(DateTimeToQDateTime(Z).toUTC(), QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9), Qt::UTC));
  const TDateTime P = XSDateTimeToDateTime(QStringLiteral("2024-03-05T14:07:09+03:00"));
  EXPECT_EQ(DateTimeToQDateTime(P).toUTC(), QDateTime(QDate(2024, 3, 5), QTime(11, 7, 9), Qt::UTC));
  EXPECT_EQ(XSDateTimeToDateTime(QStringLiteral("2024-03-05")), 0);
  EXPECT_EQ(XSDateToDate(QStringLiteral("05.03.2024")), 0);
}

TEST(DkEGenelUServices, ExactElementReaders) {
  QDomDocument D;
  ASSERT_TRUE(D.setContent(QStringLiteral("<r><a:Tutar> 12.50 </a:Tutar><a:Ad> Ali </a:Ad><b><c><d>x</d></c></b></r>")));
  const QDomNodeList L = D.documentElement().childNodes();
  EXPECT_EQ(GetNodeValueExact(L, QStringLiteral("A:TUTAR"), QVariant()).toDouble(), 12.5);
  EXPECT_EQ(GetNodeValueExact(L, QStringLiteral("a:Ad"), QVariant()).toString(), QStringLiteral(" Ali "));
  EXPECT_FALSE(GetNodeValueExact(L, QStringLiteral("Ad"), QVariant()).isValid());
  EXPECT_EQ(FindChildNodesExact(L, QStringLiteral("b")).count(), 1);
  EXPECT_EQ(FindNodePath(D.documentElement(), {QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}).toElement().text(),
            QStringLiteral("x"));
  EXPECT_TRUE(FindNodePath(D.documentElement(), {QStringLiteral("b"), QStringLiteral("x"), QStringLiteral("d")}).isNull());
}
