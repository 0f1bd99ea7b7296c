// The general component's database server services: connections built from another
// connection's parameters (also for background threads), the lost-connection check, the
// audit session value, the server clock, engine versions, the local Firebird server
// (client version, base folder, UDF library, start-up wait, index statistics) and the
// discovery of MS SQL Server instances.
#include "dklib/core/general/DkGenelU.h"

#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/data/ThreadStringListU.h"
#include "platform/db/ADConnection.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/drivers/FbCommon.h"
#include "platform/db/drivers/FbDatabaseTools.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/rtl/SyncObjs.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Timer.h"
#include "platform/win/Shell.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QUdpSocket>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace DkGenel;

// Serves the general component's dealings with database servers: it opens connections from the
// settings of others, runs single statements, keeps a running copy of the server clock, and talks
// to the local Firebird services and to SQL Server's instance browser. The hooks returned here are
// one shared set for the process; a hook that is set takes the place of a message, question, shell
// call or server attachment, or adds wait notices. Statements for the audit value on Firebird and
// for the cipher function go through RunStatement, which also commits. The methods on the local
// server share WithLocalServices, which attaches, runs a callback and cleans up. Many lookups
// answer failure with 0, false or an empty text instead of an exception.
TDkGenelServerHooks &DkGenelServerHooks() {
  static TDkGenelServerHooks Hooks;
  return Hooks;
}

namespace {

const QString CrLf = QStringLiteral("\r\n");

// The local server's services interface: TCP to the loopback address.
QByteArray LocalServiceManager() {
  // Port 0 means the default port. A set port is written after a slash, as in "/3051:service_mgr".
  const quint16 Port = DkGenelServerHooks().LocalServerPort;
  return Port ? QByteArray("127.0.0.1/") + QByteArray::number(Port) + ":service_mgr" : QByteArray("127.0.0.1:service_mgr");
}

void ServerMesajBilgi(TDkGenelCmp *ADkGenel, const QString &ATitle, const QString &AText) {
  // The title reaches only the hook; the component's own message box is given the text alone.
  if (DkGenelServerHooks().MesajBilgi) {
    DkGenelServerHooks().MesajBilgi(ADkGenel, ATitle, AText);
    return;
  }
  ADkGenel->UtilMesajBilgi(AText, ADkGenel->MesajTipi);
}

bool ServerMesajYesNo(TDkGenelCmp *ADkGenel, const QString &AText) {
  if (DkGenelServerHooks().MesajYesNo)
    return DkGenelServerHooks().MesajYesNo(ADkGenel, AText);
  // OnMessageHook counts only when it sets Accept; otherwise its Result is ignored.
  if (ADkGenel->OnMessageHook) {
    bool Accept = false;
    int Result = 0;
    ADkGenel->OnMessageHook(Accept, mhtMesajYesNo, AText, Result);
    if (Accept)
      return Result == 6; // mrYes
  }
  // With nobody to ask, the question goes to the log and the answer is no, so nothing is done
  // without consent.
  qInfo("%s", qUtf8Printable(AText));
  return false;
}

void ServerShellOpen(const QString &APath) {
  if (DkGenelServerHooks().ShellOpen) {
    DkGenelServerHooks().ShellOpen(APath);
    return;
  }
  ShellExecuteEx(APath, QString(), 1, QStringLiteral("open"));
}

// The transaction commit of the program: commit retaining on Firebird, a plain commit
// on MS SQL Server.
void CommitConnection(const TDkGenelCmp *ADkGenel, TADConnection *AConnection) {
  // No open transaction means nothing to commit, which lets callers come here after a failed
  // connect as well.
  if (!AConnection->Connected() || !AConnection->InTransaction())
    return;
  if (ADkGenel->DatabaseType == dbtFirebird)
    AConnection->CommitRetaining();
  else
    AConnection->Commit();
}

// One statement on a connection, its first value returned: the statement runs in the
// connection's transaction, which is committed afterwards (an error with
// ShowException is raised after the commit, otherwise ignored). AParams fill the
// statement's parameters in their order.
Variant RunStatement(const TDkGenelCmp *ADkGenel, TADConnection *AConnection, const QString &ASql,
                     const QVariantList &AParams, const Variant &ADefault, bool AShowException) {
  // The default is returned for a NULL, for a statement without a result set and for an error that
  // is not shown.
  Variant Result = ADefault;
  auto Query = std::make_unique<TDkAdQuery>(nullptr);
  Query->SetConnection(AConnection);
  // The query joins the connection's own transaction, so that the commit below covers what it did.
  if (AConnection->Transaction())
    Query->SetTransaction(AConnection->Transaction());
  try {
    if (!AConnection->Connected())
      AConnection->SetConnected(true);
    if (!AConnection->InTransaction())
      AConnection->StartTransaction();
    Query->SQL()->SetText(ASql);
    // The shorter of the two lists sets the limit; surplus values are ignored.
    for (int I = 0; I < AParams.size() && I < Query->ParamCount(); ++I)
      Query->Params().Items(I)->SetValue(AParams.at(I));
    const QString T = ASql.toLower();
    // The statement is executed, not opened, when it starts as a data change, even if it contains
    // a select, as in "insert into ... select". The test looks at the very start of the text, so
    // no blank or comment may precede the keyword.
    if (T.startsWith(QLatin1String("insert into")) || T.startsWith(QLatin1String("delete from")) ||
        T.startsWith(QLatin1String("update ")) || !T.contains(QLatin1String("select")))
      Query->ExecSQL();
    else
      Query->Open();
  } catch (const std::exception &E) {
    if (AShowException) {
      // The text is taken first, and the exception is raised only after the commit so that no
      // transaction is left open behind it.
      const QString Message = ExceptionMessage(E);
      CommitConnection(ADkGenel, AConnection);
      throw Exception(Message);
    }
  }
  // Also reached after an error that is not shown, so the transaction is closed in that case too.
  try {
    CommitConnection(ADkGenel, AConnection);
  } catch (const std::exception &E) {
    if (AShowException)
      throw Exception(ExceptionMessage(E));
  }
  // The value is read after the commit, so the query has to be still open then; if it is not, the
  // default is returned.
  if (Query->Active() && Query->FieldCount() > 0 && !Query->Fields()[0]->IsNull())
    Result = Query->Fields()[0]->AsVariant();
  return Result;
}

TDateTime VariantToDateTime(const Variant &AValue) {
  // 0 stands for "no date" throughout, here for an empty value and at the end for one that cannot
  // be read as a number.
  if (VarIsClear(AValue))
    return 0;
  if (AValue.metaType().id() == QMetaType::QDateTime)
    return QDateTimeToDateTime(AValue.toDateTime());
  if (AValue.metaType().id() == QMetaType::QDate)
    return QDateToDateTime(AValue.toDate());
  bool Ok = false;
  // A plain number is taken as a day count with the time in its fraction.
  const double D = AValue.toDouble(&Ok);
  return Ok ? D : 0;
}

// Attaches the local server's services interface, lets AUse query it, and detaches.
// Raises Exception with the server's message when the attachment fails.
void WithLocalServices(const QString &AUser, const QString &APassword,
                       const std::function<void(Firebird::IService *, Firebird::ThrowStatusWrapper *)> &AUse) {
  using namespace Firebird;
  // St must outlive the calls below, as they report through it. AUse should fail with FbException
  // only, since the clean-up hangs on that type.
  DbDriver::FbStatus St;
  IXpbBuilder *Spb = nullptr;
  IProvider *Provider = nullptr;
  IService *Service = nullptr;
  try {
    Spb = DbDriver::Master()->getUtilInterface()->getXpbBuilder(St.W(), IXpbBuilder::SPB_ATTACH, nullptr, 0);
    Spb->insertString(St.W(), isc_spb_user_name, AUser.toUtf8().constData());
    Spb->insertString(St.W(), isc_spb_password, APassword.toUtf8().constData());
    Provider = DbDriver::Master()->getDispatcher();
    // The parameter buffer belongs to Spb, so Spb can be disposed of only after the attachment.
    Service = Provider->attachServiceManager(St.W(), LocalServiceManager().constData(), Spb->getBufferLength(St.W()),
                                             Spb->getBuffer(St.W()));
    if (AUse)
      AUse(Service, St.W());
    Service->detach(St.W());
    // Cleared after the detach, so that the handler cannot detach the same service twice.
    Service = nullptr;
  } catch (const FbException &E) {
    // The text is read before the clean-up and raised as Exception, so callers need not know
    // Firebird's types.
    const QString Message = DbDriver::FbStatusText(E.getStatus());
    if (Service) {
      // A second status keeps a failing detach from throwing inside the handler. Only if the
      // detach failed is the service released here.
      DbDriver::FbQuietStatus Q;
      Service->detach(Q.W());
      if (Q.Failed())
        Service->release();
    }
    if (Provider)
      Provider->release();
    if (Spb)
      Spb->dispose();
    throw Exception(Message);
  }
  Provider->release();
  Spb->dispose();
}

void AttachLocalServer(const QString &AUser, const QString &APassword) {
  if (DkGenelServerHooks().AttachLocalServer) {
    DkGenelServerHooks().AttachLocalServer(AUser, APassword);
    return;
  }
  // Without a callback this only attaches and detaches, which is enough to learn whether the
  // server answers.
  WithLocalServices(AUser, APassword, nullptr);
}

// What stands for a library's product version on this system (a shared library has no
// version resource): the digest of its contents; "" when the file is missing.
QString FileVersionText(const QString &APath) {
  // The result is good only for a test of equality; unlike version numbers, digests have no order.
  QFile F(APath);
  if (!F.open(QIODevice::ReadOnly))
    return QString();
  QCryptographicHash Hash(QCryptographicHash::Sha256);
  if (!Hash.addData(&F))
    return QString();
  return QString::fromLatin1(Hash.result().toHex());
}

// Copies a file over an installed one by writing beside it and renaming, so that a
// server that has the old copy loaded keeps using it until it loads the new one.
bool ReplaceFile(const QString &ASource, const QString &ATarget) {
  // The temporary name lies in the target's folder, so the rename stays on one file system and
  // replaces the old file in one step.
  const QString Temp = ATarget + QStringLiteral(".new");
  // QFile::copy does not overwrite, so a leftover from an earlier attempt would block the copy.
  QFile::remove(Temp);
  if (!QFile::copy(ASource, Temp))
    return false;
  // The system's rename replaces an existing target, which QFile::rename refuses to do.
  if (::rename(QFile::encodeName(Temp).constData(), QFile::encodeName(ATarget).constData()) != 0) {
    QFile::remove(Temp);
    return false;
  }
  return true;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Connections

void TDkGenelCmp::ConnectDatabase(TADConnection *SourceDB, TADConnection *DestDB, const QString &DatabaseName,
                                  bool Connected) {
  // Closed first, because the parameters below describe a different connection.
  DestDB->Close();
  DestDB->Params()->SetText(SourceDB->Params()->Text());
  // Must follow the copy, which brings the source's database name with it.
  DestDB->Params()->SetValues(QStringLiteral("Database"), DatabaseName);
  DestDB->SetDriverName(SourceDB->DriverName());
  try {
    // With Connected false the connection is only set up and stays closed, so the transaction step
    // below is skipped.
    DestDB->SetConnected(Connected);
  } catch (const std::exception &E) {
    throw Exception(_(QStringLiteral("Veritabanı")) + QStringLiteral(" : ") + DatabaseName + QStringLiteral(" ") +
                    _(QStringLiteral("Bağlantısı Başarısız!")) + CrLf + ExceptionMessage(E));
  }
  // A connection handed over open also has its transaction running, unless it has none assigned.
  if (DestDB->Connected() && DestDB->Transaction() && !DestDB->Transaction()->Active())
    DestDB->Transaction()->StartTransaction();
}

void TDkGenelCmp::ConnectDatabaseT(TThreadStringList *SourceDBParams, TThreadStringList *StrParams,
                                   TADConnection *DestDB, const QString &DatabaseName, bool Connected) {
  // The guard is held to the end, connecting included, so threads connect one after another.
  // ThreadCriticalSec must exist by then. Settings come from string lists, so no other thread's
  // connection is touched.
  TCriticalSectionGuard Guard(*ThreadCriticalSec);
  DestDB->Close();
  DestDB->Params()->SetText(SourceDBParams->Text());
  DestDB->Params()->SetValues(QStringLiteral("Database"), DatabaseName);
  DestDB->SetDriverName(StrParams->GetValue(QStringLiteral("DriverName")));
  // Unlike ConnectDatabase, an error goes to the caller as it was raised, with no text added.
  DestDB->SetConnected(Connected);
  if (DestDB->Connected() && DestDB->Transaction() && !DestDB->Transaction()->Active())
    DestDB->Transaction()->StartTransaction();
}

bool TDkGenelCmp::IsConnectionLostMessage(const QString &ErrorMsg, bool AConnected) {
  // The message is lowered first, so the patterns below must be written in lower case.
  const QString M = ErrorMsg.toLower();
  if (M.contains(QLatin1String("connection lost")) || M.contains(QStringLiteral("zorla kapatıldı")) ||
      M.contains(QLatin1String("session provider: physical connection is not usable")))
    return true;
  // This text also comes when a server cannot be reached in the first place, so it counts as a
  // loss only if there was a connection.
  return M.contains(QLatin1String("unable to complete network")) && AConnected;
}

bool TDkGenelCmp::ConnectionLost(TADConnection *Connection, const QString &ErrorMsg) {
  // A null connection counts as not connected; the other patterns still apply to it.
  if (!IsConnectionLostMessage(ErrorMsg, Connection && Connection->Connected()))
    return false;
  ServerMesajBilgi(this, _(QStringLiteral("Bilgi")),
                   _(QStringLiteral("Dikkat : Veritabanı bağlantısı koptu!.^MŞimdi program kapatılacaktır.")));
  // There is no recovery from a lost connection: the process ends here.
  if (DkGenelServerHooks().EndProcess)
    DkGenelServerHooks().EndProcess();
  else
    std::_Exit(1);
  return true;
}

// ---------------------------------------------------------------------------------------
// Audit session value and the database's cipher function

QString TDkGenelCmp::AuditConstsSQL(TDatabaseType ADatabaseType) {
  // The value lives in a global temporary table named after the session, such as ##SESSION_INFO_57
  // for session 57. A table left under that name is dropped first. The name is variable, hence the
  // dynamic SQL; a local # table would vanish when the inner EXEC ends. The user name is passed as
  // a parameter and cut to 32 characters.
  if (ADatabaseType == dbtSQLServer)
    return QStringLiteral(
        "DECLARE @TNAME NVARCHAR(128), @SQL1 NVARCHAR(MAX), @USER NVARCHAR(32);\r\n"
        "SET @TNAME = '##SESSION_INFO_' + CAST(@@SPID AS NVARCHAR(10));\r\n"
        "IF OBJECT_ID('tempdb..' + @TNAME) IS NOT NULL\r\n"
        "BEGIN\r\n"
        "  SET @SQL1 = 'DROP TABLE ' + @TNAME;\r\n"
        "  EXEC (@SQL1);\r\n"
        "END;\r\n"
        "SET @SQL1 = 'CREATE TABLE ' + @TNAME + ' (USER_NAME NVARCHAR(32))';\r\n"
        "EXEC (@SQL1);\r\n"
        "SET @USER = :USER_NAME;\r\n"
        "SET @SQL1 = 'INSERT INTO ' + @TNAME + ' (USER_NAME) VALUES (@USER)';\r\n"
        "EXEC sp_executesql @SQL1, N'@USER NVARCHAR(32)', @USER;");
  // USER_SESSION variables last as long as the connection, so each new connection needs the call
  // again. RDB$DATABASE has one row, so the function runs once.
  return QStringLiteral("SELECT RDB$SET_CONTEXT('USER_SESSION', 'USER_NAME', CAST(:USER_NAME AS VARCHAR(255))) "
                        "FROM RDB$DATABASE");
}

void TDkGenelCmp::CreateAuditConstsOnDB(TDkAdConnection *aConnection) {
  if (DatabaseType == dbtSQLServer) {
    // One batch on the connection as it stands (the dialect rewrite is for Firebird text).
    aConnection->ExecSQL(AuditConstsSQL(dbtSQLServer), QVariantList{LoginUserName});
    return;
  }
  // Errors are shown here, as the audit would otherwise miss the user name unnoticed.
  RunStatement(this, aConnection, AuditConstsSQL(dbtFirebird), QVariantList{LoginUserName}, Variant(), true);
}

QString TDkGenelCmp::EnDeCryptDB(TADConnection *Connection, const QString &Value, int Index) {
  // The value is bound as a parameter; only the integer index is written into the text.
  const QString Sql = QStringLiteral("SELECT ENDECRYPT(:AVALUE,%1) FROM RDB$DATABASE").arg(Index);
  // Value is also the default, so on an error or a NULL result the caller gets back what it passed
  // in.
  return VarToStr(RunStatement(this, Connection, Sql, QVariantList{Value}, Variant(Value), false));
}

// ---------------------------------------------------------------------------------------
// Server clock

TDateTime TDkGenelCmp::GetServerDate(TComponent *Connection) {
  if (auto *Db = dynamic_cast<TIBDatabase *>(Connection)) {
    // Firebird through IBX: the database's default transaction, errors ignored.
    try {
      // Asking for the time opens a closed database and leaves it open.
      if (!Db->Connected())
        Db->SetConnected(true);
      TADConnection *Con = Db->Connection();
      const Variant V = Con->ExecSQLScalar(QStringLiteral("SELECT CURRENT_TIMESTAMP FROM RDB$DATABASE"));
      return VariantToDateTime(V);
    } catch (const std::exception &) {
      return 0;
    }
  }
  auto *Con = dynamic_cast<TADConnection *>(Connection);
  // A null or any other kind of component gives 0 as well.
  if (!Con)
    return 0;
  QString Sql = QStringLiteral("SELECT CURRENT_TIMESTAMP");
  // Firebird's select needs a table, and RDB$DATABASE supplies exactly one row; SQL Server takes
  // the select without one.
  if (DatabaseType == dbtFirebird)
    Sql += QStringLiteral(" FROM RDB$DATABASE");
  return VariantToDateTime(SQLCalistir1(Con, Sql, Variant(0.0), false));
}

void TDkGenelCmp::ServerTarihCreate() {
  auto *Timer = dynamic_cast<TTimer *>(ServerTimer);
  // A second call reuses the timer, so restarting does not leave two timers advancing the same
  // clock.
  if (!Timer) {
    Timer = new TTimer(this); // owned by the component
    ServerTimer = Timer;
    Timer->FreeNotification(this);
    Timer->SetOnTimer([this](TObject *Sender) { ServerTimerTimer(Sender); });
  }
  Timer->SetInterval(1000);
  Timer->SetEnabled(true);
  // The first update after a (re)start reads the server.
  BaslangicSure = 0;
  // Called directly so that ServerDate is set at once and not only after the first interval.
  ServerTimerTimer(Timer);
}

void TDkGenelCmp::ServerTimerTimer(TObject * /*Sender*/) {
  if (!Master_DB)
    return;
  const std::int64_t Now = std::int64_t(GetTickCount());
  // Between readings the clock moves on by the elapsed ticks: 86400000 ms are one day, so 1000 ms
  // add about 0.0000116. If the counter has not moved forward, as after a wrap, the server is read
  // again.
  if (BaslangicSure > 0 && Now > BaslangicSure)
    ServerDate = ServerDate + double(Now - BaslangicSure) / 86400000.0;
  else
    ServerDate = GetServerDate(Master_DB);
  // Stored after each update, so the next step adds only the time since this one.
  BaslangicSure = Now;
}

// The whole part of a date value counts days and the fraction is the time: 45365.75 gives 45365
// here and 0.75, which is 18:00, in GetTime.
TDateTime TDkGenelCmp::GetDate(TDateTime Tarih) { return std::trunc(Tarih); }

TDateTime TDkGenelCmp::GetTime(TDateTime Tarih) { return Tarih - std::trunc(Tarih); }

TDateTime TDkGenelCmp::GetLastTime() { return EncodeTime(23, 59, 59, 59); }

// ---------------------------------------------------------------------------------------
// Engine versions

QString TDkGenelCmp::GetDBEngineVersion(TComponent *Connection) {
  if (auto *Con = dynamic_cast<TDkAdConnection *>(Connection))
    return Con->DBEngineVersion();
  if (auto *Db = dynamic_cast<TIBDatabase *>(Connection)) {
    try {
      // Reading the version opens a closed database too; a failure to do so ends as an empty text.
      if (!Db->Connected())
        Db->SetConnected(true);
      return VarToStr(Db->Connection()->ExecSQLScalar(
                          QStringLiteral("SELECT RDB$GET_CONTEXT('SYSTEM', 'ENGINE_VERSION') FROM RDB$DATABASE")))
          .trimmed();
    } catch (const std::exception &) {
      return QString();
    }
  }
  return QString();
}

int TDkGenelCmp::MSSQLEngineVersionIntOf(const QString &AVersion) {
  const int Dot = AVersion.indexOf(QLatin1Char('.'));
  // Only the number before the first dot counts: "13.0.5026.4" gives 13. A text without a dot
  // gives 0, as does an empty one.
  if (Dot < 0)
    return 0;
  bool Ok = false;
  const int V = AVersion.left(Dot).trimmed().toInt(&Ok);
  return Ok ? V : 0;
}

TMSSQLDBEnginge TDkGenelCmp::MSSQLEngineVersionOf(const QString &AVersion) {
  const int V = MSSQLEngineVersionIntOf(AVersion);
  switch (V) {
  case 9:
    return msDBEngVrs2005;
  case 10:
    return msDBEngVrs2008;
  case 11:
    return msDBEngVrs2012;
  case 12:
    return msDBEngVrs2014;
  case 13:
    return msDBEngVrs2016;
  case 14:
    return msDBEngVrs2017;
  default:
    // 15 to 20 count as newer than 2017. Everything else, including the 0 of an unreadable
    // version, falls under msDBEngVrsOther.
    return V >= 15 && V <= 20 ? msDBEngVrs2017Over : msDBEngVrsOther;
  }
}

int TDkGenelCmp::GetMSSQLEngineVersionInt(TComponent *aConnection) {
  return MSSQLEngineVersionIntOf(GetDBEngineVersion(aConnection));
}

TMSSQLDBEnginge TDkGenelCmp::GetMSSQLEngineVersion(TComponent *aConnection) {
  return MSSQLEngineVersionOf(GetDBEngineVersion(aConnection));
}

QString TDkGenelCmp::KPServer() const {
  // Cuts off the instance name: "HOST\INST" gives "HOST", and a name without a backslash is
  // returned whole.
  const int Slash = DBServer.indexOf(QLatin1Char('\\'));
  return Slash < 0 ? DBServer : DBServer.left(Slash);
}

// ---------------------------------------------------------------------------------------
// MS SQL Server instances on the network (SQL Server Browser)

QStringList TDkGenelCmp::ParseSQLBrowserReply(const QByteArray &AReply) {
  QStringList Result;
  // The first three characters are the reply's binary header. Upper case makes the key tests
  // independent of spelling, but the returned names are in upper case too.
  const QString Text = QString::fromLatin1(AReply).toUpper().mid(3);
  const QStringList Tokens = Text.split(QLatin1Char(';'));
  QString Server, Instance;
  bool HaveServer = false, HaveInstance = false;
  for (int I = 0; I < Tokens.size(); ++I) {
    const QString Key = Tokens.at(I);
    // ";;" closes one instance's pairs: an empty key is no key.
    if (Key.isEmpty())
      continue;
    // A key at the very end without a value closes the parsing.
    if (I + 1 >= Tokens.size())
      break;
    // Stepping over the value here keeps keys and values apart, so a value that reads like a key
    // is not taken for one.
    const QString Value = Tokens.at(++I);
    if (Key == QLatin1String("SERVERNAME")) {
      Server = Value;
      HaveServer = true;
    } else if (Key == QLatin1String("INSTANCENAME")) {
      Instance = Value;
      HaveInstance = true;
    }
    // An entry is complete once both names are known, in whichever order they came:
    // SERVERNAME;PC1;INSTANCENAME;SQLEXPRESS gives "PC1\SQLEXPRESS".
    if (HaveServer && HaveInstance) {
      Result.append(Instance == QLatin1String("MSSQLSERVER") ? QStringLiteral("(local)")
                                                              : Server + QLatin1Char('\\') + Instance);
      // Reset so that the next instance in the same reply cannot inherit a name from this one.
      HaveServer = HaveInstance = false;
      Server.clear();
      Instance.clear();
    }
  }
  return Result;
}

void TDkGenelCmp::FindSQLServers(TStrings *aList, bool OnlyLocalMachine, quint16 APort) {
  // Cleared before anything can fail, so a failure leaves an empty list and not an old one.
  aList->Clear();
  QUdpSocket Socket;
  // Port 0 lets the system pick a free port, to which the replies come back.
  if (!Socket.bind(QHostAddress(QHostAddress::AnyIPv4), 0))
    return;
  const QHostAddress Target = OnlyLocalMachine ? QHostAddress(QHostAddress::LocalHost)
                                               : QHostAddress(QStringLiteral("255.255.255.255"));
  const char Request = 0x02;
  if (Socket.writeDatagram(&Request, 1, Target, APort) != 1)
    return;
  constexpr int ReceiveTimeOut = 5000;
  // The wait starts anew after each reply, so a broadcast search ends after five seconds of
  // silence and blocks the caller until then.
  while (Socket.hasPendingDatagrams() || Socket.waitForReadyRead(ReceiveTimeOut)) {
    if (!Socket.hasPendingDatagrams())
      continue; // a socket error (no listener): waitForReadyRead answers false next
    QByteArray Reply;
    // The buffer must hold the whole datagram, since what does not fit is lost.
    Reply.resize(int(Socket.pendingDatagramSize()));
    const qint64 Read = Socket.readDatagram(Reply.data(), Reply.size());
    if (Read < 0)
      break;
    Reply.resize(int(Read));
    aList->AddStrings(ParseSQLBrowserReply(Reply));
    // The local machine sends a single reply, so there is no need to sit out the timeout.
    if (OnlyLocalMachine)
      break;
  }
}

// ---------------------------------------------------------------------------------------
// The local Firebird server

bool TDkGenelCmp::FirebirdSurumKabul(const QString &AVersion) {
  // The dot in the second test keeps "30.1" out while "3.0.7" passes.
  return AVersion == QLatin1String("3") || AVersion.startsWith(QLatin1String("3."));
}

bool TDkGenelCmp::FirebirdSurumKontrol() {
  const QString Version =
      DkGenelServerHooks().ClientVersion ? DkGenelServerHooks().ClientVersion() : DbDriver::ClientVersion();
  if (FirebirdSurumKabul(Version))
    return true;
  ServerMesajBilgi(this, QStringLiteral("Bilgi"),
                   QStringLiteral("Uyumsuz firebird sürümü : ") + CrLf + QStringLiteral("Kullanılan Sürüm : ") +
                       Version + CrLf + QStringLiteral("Gerekli Sürüm : 3.0.xxxx"));
  // The user is shown the message and the text file, but the program goes on; it is up to the
  // caller to act on false.
  ServerShellOpen(FindFileIgnoringCase(ProgramFolder(), QStringLiteral("FIREBIRD2KURULUM.TXT")));
  return false;
}

QString TDkGenelCmp::GetFirebirdPath(const QString &FBPassword) {
  using namespace Firebird;
  QString Root;
  WithLocalServices(QStringLiteral("sysdba"), FBPassword, [&Root](IService *AService, ThrowStatusWrapper *AStatus) {
    const unsigned char Items[] = {isc_info_svc_get_env};
    unsigned char Buffer[1024] = {};
    // The reply is a series of items, each an item byte, a two-byte length and the data, closed by
    // isc_info_end.
    AService->query(AStatus, 0, nullptr, sizeof(Items), Items, sizeof(Buffer), Buffer);
    const unsigned char *P = Buffer;
    const unsigned char *End = Buffer + sizeof(Buffer);
    while (P < End && *P != isc_info_end) {
      const unsigned char Item = *P++;
      // Both bounds checks keep a cut-off reply from being read past the buffer.
      if (P + 2 > End)
        break;
      // The low byte comes first: 0x2C 0x01 is 44 + 256 = 300.
      const int Length = P[0] | (P[1] << 8);
      P += 2;
      if (P + Length > End)
        break;
      if (Item == isc_info_svc_get_env)
        Root = QString::fromUtf8(reinterpret_cast<const char *>(P), Length);
      P += Length;
    }
  });
  // An empty root stays empty, so that it can be told from a real folder; otherwise callers may
  // append names directly.
  return Root.isEmpty() ? Root : IncludeTrailingPathDelimiter(Root);
}

void TDkGenelCmp::FirebirdUDFKopyala(const QStringList &Files, const QString &FBPassword) {
  if (Files.isEmpty())
    return;
  const QString ServerFolder = GetFirebirdPath(FBPassword);
  const QString Folder = ServerFolder + QStringLiteral("UDF/");
  // The first file stands for the whole set: it alone is compared, and if it matches, none of the
  // others is copied.
  const QString First = Files.first();
  const QString Installed = Folder + QFileInfo(First).fileName();
  const QString Wanted = FileVersionText(First);
  // A missing installed file has an empty digest, so it differs from an existing source and leads
  // to the copy.
  if (FileVersionText(Installed) != Wanted) {
    // The question is asked only when a library is being replaced; a first installation goes ahead
    // without it.
    if (QFileInfo::exists(Installed)) {
      const QString Question =
          _(QStringLiteral("Dikkat : Programı kullanmaya devam edebilmeniz için^MFirebird veritabanının kapatılıp "
                           "yeniden açılması gerekiyor.^MFirebird veritabanına bağlı tüm işlemler kapatılacaktır.")) +
          CrLf + _(QStringLiteral("Devam etmek istiyor musunuz?"));
      if (!ServerMesajYesNo(this, Question))
        Abort();
    }
    // The single results are not looked at; the check below reads the first file back instead.
    for (const QString &F : Files)
      ReplaceFile(F, Folder + QFileInfo(F).fileName());
  }
  // The existence test is needed beside the digests: if source and target were both missing, two
  // empty texts would be equal.
  if (QFileInfo::exists(Installed) && FileVersionText(Installed) == Wanted)
    return;
  const QString Message =
      _(QStringLiteral("Dikkat : Programın çalışması için gerekli olan \"%s\" dosyası kopyalanamadı (güvenlik "
                       "seviyesi yazılımlarından kaynaklanabilir).^M") +
        _(QStringLiteral("Programın çalışmaya devam edebilmesi için aşağıdaki dosyayı belirtilen hedefe "
                         "kopyalayınız.")))
          .replace(QStringLiteral("%s"), QFileInfo(First).fileName()) +
      CrLf + _(QStringLiteral("Kaynak Dosya")) + QStringLiteral(" : ") + First + CrLf +
      _(QStringLiteral("Hedef Klasör")) + QStringLiteral(" : ") + ServerFolder + QStringLiteral("UDF");
  ServerMesajBilgi(this, QStringLiteral("Bilgi"), Message);
  ServerShellOpen(Folder);
  ServerShellOpen(ExtractFilePath(First));
  // Leaves by exception, so the caller's start-up does not continue without the library.
  Abort();
}

bool TDkGenelCmp::WaitForFirebird(const QString &FBPassword, int MaxTryNumber, int TryDelayMSec, bool ShowError) {
  if (DkGenelServerHooks().WaitStart)
    DkGenelServerHooks().WaitStart(this);
  // The destructor announces the end of the wait on every way out of the method, the exception
  // included.
  struct TWaitEnd {
    TDkGenelCmp *Cmp;
    ~TWaitEnd() {
      if (DkGenelServerHooks().WaitEnd)
        DkGenelServerHooks().WaitEnd(Cmp);
    }
  } WaitEnd{this};
  // Three tries mean at most two delays, as the last failure returns at once. With MaxTryNumber
  // below 1 nothing is tried and the result is false, even with ShowError.
  for (int Try = 1; Try <= MaxTryNumber; ++Try) {
    try {
      AttachLocalServer(QStringLiteral("sysdba"), FBPassword);
      return true;
    } catch (const std::exception &E) {
      const QString Message = ExceptionMessage(E);
      // Only "cannot attach" suggests a server that is still starting; another error, such as a
      // refused password, would not go away by waiting.
      if (!Message.toLower().contains(QLatin1String("cannot attach")) || Try == MaxTryNumber) {
        if (ShowError)
          throw Exception(Message);
        return false;
      }
    }
    // A negative delay is raised to 0, since as an unsigned number it would become a very long
    // wait.
    DkDelay(unsigned(std::max(TryDelayMSec, 0)));
  }
  return false;
}

bool TDkGenelCmp::ReBuildIndexInFB(TADConnection *Connection) {
  if (DatabaseType == dbtSQLServer)
    return false;
  try {
    // Only recalculates the selectivity statistics the optimizer uses; the indexes themselves are
    // not rebuilt. SET STATISTICS is not allowed directly inside a block, hence EXECUTE STATEMENT.
    // TRIM removes the padding of the system column, and quotes within a name are doubled so that
    // the quoted name stays whole.
    Connection->ExecSQL(QStringLiteral("EXECUTE BLOCK AS\r\n"
                                       "DECLARE VARIABLE INDEX_NAME VARCHAR(63);\r\n"
                                       "BEGIN\r\n"
                                       "  FOR SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES INTO INDEX_NAME DO\r\n"
                                       "    EXECUTE STATEMENT 'set STATISTICS index \"' || "
                                       "REPLACE(INDEX_NAME, '\"', '\"\"') || '\"';\r\n"
                                       "END"));
    return true;
  } catch (const std::exception &) {
    return false;
  }
}
