// Where the databases are and how the connections are set up: server-mode workstations
// (the embedded engine or a Firebird server), clients of a program server, MS SQL; and a
// server-mode login against the private Firebird test server, where the server checks
// the password.
#include "dklib/ZenvaraSirketGenel/tests/KPasswordTestUtil.h"

#include "dklib/core/dbadmin/tests/BackupTestServer.h"
#include "platform/vcl/Application.h"

#ifdef MISAFIRA_HOTEL_DB_FIXTURE
#include "testing/HotelDatabase.h"
#endif

using namespace DkGenel;
using namespace KPasswordTestUtil;

namespace {

// Adds to the login fixture a way to see what SetDBParameters writes without opening a database:
// Params fills a throwaway connection and hands back its lines.
class KPasswordConnectionTest : public TLoginFixture {
protected:
  // Runs SetDBParameters on a local connection that is never opened and returns its lines in their
  // order, so a caller can compare the complete list. The driver name is copied to Driver because
  // the connection is gone on return. With the defaults, the lines begin "Database=db",
  // "Server=srv".
  QStringList Params(const QString &AUser, const QString &APassword, bool AServerCalisma,
                     const QString &AServer = QStringLiteral("srv"), const QString &ADataBase = QStringLiteral("db")) {
    TADConnection C;
    K->SetDBParameters(&C, Giris(AUser, APassword, AServerCalisma), AServer, ADataBase);
    Driver = C.DriverName();
    return C.Params()->ToStringList();
  }
  // Driver name left by the last Params call; read it only after one.
  QString Driver;
};

} // namespace

TEST_F(KPasswordConnectionTest, AServerModeWorkstationOpensItsOwnDataFolder) {
  struct TCase {
    const char *DBServer;
    const char *Server; // of the main connection
  };
  const TCase Cases[] = {{"", ""}, {"  ", ""}, {"127.0.0.1/3051", "127.0.0.1/3051"}, {"otel-db", "otel-db"}};
  for (const TCase &C : Cases) {
    // DBYolAyariYap appends to this list and Values reads the first line of a name. Without the
    // clear, the third case would still read the empty Server of the first.
    K->ConnectClientMesaj.Clear();
    TKPasswordData D = Giris(QStringLiteral("SYSDBA"), QStringLiteral("x"));
    D.DBServer = QString::fromLatin1(C.DBServer);
    // The old contents prove that both results are overwritten, the server even when the new value
    // is empty.
    QString Server = QStringLiteral("old"), DataBase = QStringLiteral("old");
    K->DBYolAyariYap(D, Server, DataBase, QStringLiteral("MISAFIRA.FDB"), QStringLiteral("/veri/Database_FB/"));
    EXPECT_EQ(Server, QString::fromLatin1(C.Server)) << C.DBServer;
    EXPECT_EQ(DataBase, QStringLiteral("/veri/Database_FB/MISAFIRA.FDB"));
    EXPECT_EQ(Genel->DBPath, QStringLiteral("/veri/Database_FB/"));
    // What the program server tells its clients.
    EXPECT_EQ(K->ConnectClientMesaj.Values(QStringLiteral("DatabaseType")), QStringLiteral("0"));
    EXPECT_EQ(K->ConnectClientMesaj.Values(QStringLiteral("Server")), QString::fromLatin1(C.Server));
    EXPECT_EQ(K->ConnectClientMesaj.Values(QStringLiteral("DataBase")), QStringLiteral("/veri/Database_FB/MISAFIRA.FDB"));
  }
  // Lines are appended at every call; the first of a name counts.
  TKPasswordData D = Giris(QStringLiteral("SYSDBA"), QStringLiteral("x"));
  QString Server, DataBase;
  K->DBYolAyariYap(D, Server, DataBase, QStringLiteral("DOSYA.FDB"), QStringLiteral("/baska/"));
  // The loop cleared the list before its last case, so it holds the lines of that case and of the
  // call above: two calls of four lines.
  EXPECT_EQ(K->ConnectClientMesaj.Count(), 8);
  // The second call named DOSYA.FDB in /baska/, yet clients still read the main database. The main
  // database therefore has to be set up first after a clear.
  EXPECT_EQ(K->ConnectClientMesaj.Values(QStringLiteral("DataBase")), QStringLiteral("/veri/Database_FB/MISAFIRA.FDB"));

  // MS SQL: the instance of the general component and the alias.
  K->ConnectClientMesaj.Clear();
  // The kind has to be set before the call, which picks the source of the server name by it. The
  // DBServer of the login record plays no part in the result here.
  Genel->DatabaseType = dbtSQLServer;
  Genel->DBInstance = QStringLiteral("OTEL\\SQLEXPRESS");
  K->DBYolAyariYap(D, Server, DataBase, QStringLiteral("MISAFIRA"), QStringLiteral("/veri/"));
  EXPECT_EQ(Server, QStringLiteral("OTEL\\SQLEXPRESS"));
  // An alias is not a file, so the folder passed in is not put before it.
  EXPECT_EQ(DataBase, QStringLiteral("MISAFIRA"));
  EXPECT_EQ(K->ConnectClientMesaj.Values(QStringLiteral("DatabaseType")), QStringLiteral("1"));
}

TEST_F(KPasswordConnectionTest, AClientOpensTheDatabaseItsProgramServerNamed) {
  struct TCase {
    const char *ServerIp;
    const char *Type;     // DatabaseType of the reply
    const char *Received; // Server of the reply
    const char *Server;   // of the main connection
    TDatabaseType Kind;
  };
  const TCase Cases[] = {
      {"otel-sunucu", "0", "127.0.0.1", "otel-sunucu", dbtFirebird},
      // The host the link to the program server went to, with its database server's port.
      {"otel-sunucu/3051", "0", "", "otel-sunucu", dbtFirebird},
      {"otel-sunucu", "0", "127.0.0.1/3056", "otel-sunucu/3056", dbtFirebird},
      {"", "0", "127.0.0.1", "127.0.0.1", dbtFirebird},
      {"", "", "127.0.0.1", "127.0.0.1", dbtFirebird},
      {"10.0.0.5", "1", "MAKINE\\SQLEXPRESS", "10.0.0.5\\SQLEXPRESS", dbtSQLServer},
      {"10.0.0.5", "1", "MAKINE", "10.0.0.5\\MAKINE", dbtSQLServer},
      {"10.0.0.5", "1", "A\\B\\C", "10.0.0.5\\B\\C", dbtSQLServer},
      {"", "1", "MAKINE\\SQLEXPRESS", "", dbtSQLServer},
  };
  for (const TCase &C : Cases) {
    K->ServerGelenMesaj.Clear();
    // An empty type leaves the line out of the reply altogether; Firebird is then expected.
    if (*C.Type)
      K->ServerGelenMesaj.Add(QStringLiteral("DatabaseType=") + QString::fromLatin1(C.Type));
    K->ServerGelenMesaj.Add(QStringLiteral("Server=") + QString::fromLatin1(C.Received));
    // The path is one on the program server's machine. It must come through untouched, and neither
    // the local folder nor the local file name given to the call may show up in it.
    K->ServerGelenMesaj.Add(QStringLiteral("DataBase=C:\\Otel\\Database_FB\\MISAFIRA.FDB"));
    TKPasswordData D = Giris(QStringLiteral("AHMET"), QStringLiteral("x"), false);
    D.ServerIp = QString::fromLatin1(C.ServerIp);
    QString Server, DataBase;
    K->DBYolAyariYap(D, Server, DataBase, QStringLiteral("MISAFIRA.FDB"), QStringLiteral("/yerel/"));
    EXPECT_EQ(Server, QString::fromLatin1(C.Server)) << C.ServerIp << " " << C.Received;
    EXPECT_EQ(DataBase, QStringLiteral("C:\\Otel\\Database_FB\\MISAFIRA.FDB"));
    // The test never sets the kind itself: the call takes it over from the reply.
    EXPECT_EQ(Genel->DatabaseType, C.Kind);
  }
}

TEST_F(KPasswordConnectionTest, TheConnectionsLoginDependsOnTheWorkstationAndTheUser) {
  // The reply stays filled for all rows, so the server-mode rows also prove that it is ignored
  // there.
  K->ServerGelenMesaj.Add(QStringLiteral("SERVER_USERNAME=RESEPSIYON"));
  K->ServerGelenMesaj.Add(QStringLiteral("SERVER_PASSWORD=sunucu.sifresi"));
  struct TCase {
    const char *User;
    bool ServerCalisma;
    const char *Remembered; // DBADMINPSW
    const char *UserName, *Password;
  };
  // On a server-mode workstation the account is SYSDBA whoever signs in. The administrator, in
  // either letter case, uses the typed password even when another is remembered; staff use the
  // remembered one and fall back to the typed one when it is empty. On a client both values come
  // from the program server's reply.
  const TCase Cases[] = {
      {"SYSDBA", true, "", "SYSDBA", "yazilan"},
      {"sysdba", true, "hatirlanan", "SYSDBA", "yazilan"},
      {"AHMET", true, "", "SYSDBA", "yazilan"},
      {"AHMET", true, "hatirlanan", "SYSDBA", "hatirlanan"},
      {"AHMET", false, "hatirlanan", "RESEPSIYON", "sunucu.sifresi"},
      {"SYSDBA", false, "", "RESEPSIYON", "sunucu.sifresi"},
  };
  for (const TCase &C : Cases) {
    // Saved for every row, also when empty, because the value outlives the login: the third row
    // would otherwise connect with "hatirlanan" from the second.
    K->SaveDBAdminPasswordToIni(QString::fromLatin1(C.Remembered));
    const QStringList P = Params(QString::fromLatin1(C.User), QStringLiteral("yazilan"), C.ServerCalisma);
    // The whole list is compared, so a wrong order or a surplus line, such as a role for
    // RESEPSIYON, fails too.
    EXPECT_EQ(P, (QStringList{"Database=db", "Server=srv", "Protocol=TCPIP", "CharacterSet=WIN1254",
                              QStringLiteral("User_Name=") + QString::fromLatin1(C.UserName),
                              QStringLiteral("Password=") + QString::fromLatin1(C.Password)}))
        << C.User << " " << C.ServerCalisma << " " << C.Remembered;
    EXPECT_EQ(Driver, QStringLiteral("IB"));
  }
  // The administrator on a client connects with the password he typed (the program
  // server sends none); staff get the application account with its role.
  K->ServerGelenMesaj.SetValues(QStringLiteral("SERVER_USERNAME"), QStringLiteral("SYSDBA"));
  K->ServerGelenMesaj.SetValues(QStringLiteral("SERVER_PASSWORD"), QString());
  EXPECT_EQ(Params(QStringLiteral("SYSDBA"), QStringLiteral("yazilan"), false),
            (QStringList{"Database=db", "Server=srv", "Protocol=TCPIP", "CharacterSet=WIN1254", "User_Name=SYSDBA",
                         "Password=yazilan"}));
  K->ServerGelenMesaj.SetValues(QStringLiteral("SERVER_USERNAME"), QStringLiteral("MISAFIRA_APP"));
  K->ServerGelenMesaj.SetValues(QStringLiteral("SERVER_PASSWORD"), QStringLiteral("uygulama"));
  // The role line depends on the account name: RESEPSIYON got none above, MISAFIRA_APP gets one as
  // the last line.
  EXPECT_EQ(Params(QStringLiteral("AHMET"), QStringLiteral("yazilan"), false),
            (QStringList{"Database=db", "Server=srv", "Protocol=TCPIP", "CharacterSet=WIN1254",
                         "User_Name=MISAFIRA_APP", "Password=uygulama", "RoleName=MISAFIRA_APP_ROL"}));
  // MS SQL: the administrator is sa, the program names itself.
  Genel->DatabaseType = dbtSQLServer;
  K->SaveDBAdminPasswordToIni(QString());
  // The Firebird lines for protocol and character set must be absent here. OSAuthent=No asks for a
  // login by user name and password instead of the Windows account.
  EXPECT_EQ(Params(QStringLiteral("sa"), QStringLiteral("yazilan"), true),
            (QStringList{"Database=db", "Server=srv", "OSAuthent=No", QStringLiteral("App=") + Application->ExeName(),
                         "User_Name=sa", "Password=yazilan"}));
  EXPECT_EQ(Driver, QStringLiteral("MSSQL"));
}

TEST_F(KPasswordConnectionTest, TheFileDatabaseFollowsTheMainConnection) {
  TADConnection Ana, Dosya;
  K->SetDBParameters(&Ana, Giris(QStringLiteral("SYSDBA"), QStringLiteral("s")), QStringLiteral("db-sunucu"),
                     QStringLiteral("/veri/MISAFIRA.FDB"));
  // A leftover line that must be gone afterwards: AssignConnection replaces the parameters of the
  // target and does not merge into them.
  Dosya.Params()->Add(QStringLiteral("Eski=1"));
  // AssignConnection is given no login record, so the workstation's mode is set in
  // GelenAyarlarData beforehand.
  K->GelenAyarlarData.ServerCalisma = true;
  K->AssignConnection(&Ana, &Dosya, QStringLiteral("DOSYA.FDB"), QStringLiteral("/veri/"));
  EXPECT_EQ(Dosya.DriverName(), QStringLiteral("IB"));
  EXPECT_EQ(Dosya.Params()->Values(QStringLiteral("Database")), QStringLiteral("/veri/DOSYA.FDB"));
  EXPECT_EQ(Dosya.Params()->Values(QStringLiteral("Server")), QStringLiteral("db-sunucu"));
  EXPECT_EQ(Dosya.Params()->Values(QStringLiteral("Password")), QStringLiteral("s"));
  EXPECT_EQ(Dosya.Params()->IndexOfName(QStringLiteral("Eski")), -1);
  // A client: the program server's database folder.
  K->GelenAyarlarData.ServerCalisma = false;
  K->GelenAyarlarData.DBPath = QStringLiteral("D:\\Otel\\");
  // The file name is appended directly to DBPath, which already ends in a backslash; the local
  // folder is ignored.
  EXPECT_EQ(K->GetDatabaseFull(QStringLiteral("/veri/"), QStringLiteral("DOSYA.FDB")), QStringLiteral("D:\\Otel\\DOSYA.FDB"));
  Genel->DatabaseType = dbtSQLServer;
  // DBPath is still set and the mode is still that of a client, but on MS SQL the bare name is
  // returned.
  EXPECT_EQ(K->GetDatabaseFull(QStringLiteral("/veri/"), QStringLiteral("DOSYA")), QStringLiteral("DOSYA"));

  // An extension already present is replaced, not added to: "MISAFIRA.FDB" becomes "MISAFIRA.MDF".
  // The same holds for ESKI.GDB below.
  const std::pair<const char *, const char *> Names[] = {{"MISAFIRA", "MISAFIRA.MDF"}, {"MISAFIRA.FDB", "MISAFIRA.MDF"}};
  for (const auto &N : Names)
    EXPECT_EQ(K->GetVeriTabaniAdi(QString::fromLatin1(N.first)), QString::fromLatin1(N.second));
  Genel->DatabaseType = dbtFirebird;
  EXPECT_EQ(K->GetVeriTabaniAdi(QStringLiteral("MISAFIRA")), QStringLiteral("MISAFIRA.FDB"));
  EXPECT_EQ(K->GetVeriTabaniAdi(QStringLiteral("ESKI.GDB")), QStringLiteral("ESKI.FDB"));
}

TEST_F(KPasswordConnectionTest, WithoutTheGeneralComponentNothingIsSetUp) {
  K->SetDkGenel(nullptr);
  QString Server, DataBase;
  TADConnection C;
  try {
    // A try block is used because the message text is checked as well; the two calls further down
    // are checked for the exception type alone.
    K->DBYolAyariYap(Giris("SYSDBA", "x"), Server, DataBase, QStringLiteral("M.FDB"), QStringLiteral("/"));
    FAIL() << "no exception";
  } catch (const Exception &E) {
    EXPECT_EQ(E.Message, QStringLiteral("DkGenel Library Not Found or Not Linked"));
  }
  EXPECT_THROW(K->SetDBParameters(&C, Giris("SYSDBA", "x"), Server, DataBase), Exception);
  EXPECT_THROW(K->SetDkGenelSkt(&C, Giris("SYSDBA", "x"), QStringLiteral("0")), Exception);
}

#ifdef MISAFIRA_HOTEL_DB_FIXTURE
TEST_F(KPasswordConnectionTest, OnAFirebirdServerTheServerChecksThePassword) {
  BackupTest::TServer S;
  BACKUP_TEST_NEEDS_SERVER(S);
  // The database must be in place before the first login, which writes to its staff table. The
  // returned path is not needed.
  Testing::HotelDatabase(Testing::THotelDbLevel::Current);
  // A staff member of the hotel database.
  {
    TKPasswordData A = Giris(S.User, S.Password);
    // Naming the server sends the login to it and not to the embedded engine, which would accept
    // any password.
    A.DBServer = S.Name();
    TADConnection *C = HostBaglan(A);
    // USERPWD holds the MD5 of the password, and DURUMU 1 marks the row as active. Key 5 is
    // expected back in BlPerKodu below.
    C->ExecSQL(QStringLiteral("INSERT INTO PERSONEL (BLPERKODU, USERNAME, USERPWD, ADI, SOYADI, DURUMU) "
                              "VALUES (5, 'AYSE', ?, 'Ayşe', 'Demir', 1)"),
               {TUtils::MD5(QStringLiteral("ayse1"))});
    C->Close();
  }
  // Builds a login record aimed at the test server, so that each attempt below differs only in
  // user and password.
  auto Giren = [&](const QString &AUser, const QString &APassword) {
    TKPasswordData D = Giris(AUser, APassword);
    D.DBServer = S.Name();
    return D;
  };

  // The administrator with the server's password, whatever the settings row holds.
  TKPasswordData D = Giren(S.User, S.Password);
  TADConnection *C = HostBaglan(D);
  EXPECT_EQ(C->Params()->Values(QStringLiteral("Server")), S.Name());
  // Must come before the staff check: it decides Yetkili, by which the administrator is accepted
  // under the name "Yetkili" and not through a staff row.
  K->SetDkGenelSkt(C, D, QStringLiteral("0"));
  EXPECT_TRUE(Genel->Yetkili);
  EXPECT_TRUE(K->SetKullaniciBilgileri(C, D, PersonelTablosu()));
  EXPECT_EQ(Genel->PersonelAdi, QStringLiteral("Yetkili"));

  // A wrong password never reaches the database.
  EXPECT_THROW(HostBaglan(Giren(S.User, S.Password + QStringLiteral("x"))), Exception);
  // The installation's default password, which makes the administrator on the embedded engine, is
  // worth nothing to the server.
  EXPECT_THROW(HostBaglan(Giren(S.User, CVarsayilanSifre)), Exception);

  // A staff member signs in once the administrator left the password here.
  EXPECT_THROW(HostBaglan(Giren(QStringLiteral("AYSE"), QStringLiteral("ayse1"))), Exception);
  // Staff connect as SYSDBA. With nothing remembered, the typed "ayse1" was sent as the password
  // of SYSDBA and refused; from here on the saved one opens the connection, and "ayse1" only has
  // to match the staff row.
  K->SaveDBAdminPasswordToIni(S.Password);
  TKPasswordData P = Giren(QStringLiteral("AYSE"), QStringLiteral("ayse1"));
  C = HostBaglan(P);
  K->SetDkGenelSkt(C, P, QStringLiteral("0"));
  // The connection runs under the administrator's account, but Yetkili follows the user who signed
  // in.
  EXPECT_FALSE(Genel->Yetkili);
  EXPECT_TRUE(K->SetKullaniciBilgileri(C, P, PersonelTablosu()));
  EXPECT_EQ(Genel->PersonelAdi + QLatin1Char(' ') + Genel->PersonelSoyadi, QStringLiteral("Ayşe Demir"));
  // The staff check writes the key it found into the login record passed to it.
  EXPECT_EQ(P.BlPerKodu, QStringLiteral("5"));
  TKPasswordData Yanlis = Giren(QStringLiteral("AYSE"), QStringLiteral("ayse2"));
  // The connection is already open, so this refusal comes from the staff table and not from the
  // server.
  EXPECT_FALSE(K->SetKullaniciBilgileri(C, Yanlis, PersonelTablosu()));
  // Exactly one message: the accepted logins before it left none.
  EXPECT_EQ(Messages, QStringList{CKontrolEdin});
}
#endif
