#include "dklib/ZenvaraSirketGenel/DkKPasswordU.h"

#include "dklib/ZenvaraSirketGenel/ALK_PasswordU.h"
#include "dklib/core/dbadmin/DkDBUpdateU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/util/UtilsU.h"
#include "platform/db/ADConnection.h"
#include "platform/db/ADQuery.h"
#include "platform/db/Fields.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variants.h"
#include "platform/ui/StdCtrls.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/TypInfo.h"
#include "platform/win/DataProtection.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTcpSocket>
#include <QTimer>

#ifndef MISAFIRA_DB_DEFAULT_PASSWORD
#error "MISAFIRA_DB_DEFAULT_PASSWORD is a setting of the build"
#endif

using namespace DkGenel;

namespace {

const QString CSection = QStringLiteral("FVasrasyilanAyar");
// The mark of a value sealed with the user's data protection; a value without it is of
// the older enciphered form.
const QString CKorumaliOnEk = QStringLiteral("DP1:");

// The value of a NAME=VALUE connection parameter (name compared case-blind).
QString ParamValue(const TADConnection *AConnection, const QString &AName) {
  const TStringList *P = AConnection->Params();
  for (int I = 0; I < P->Count(); ++I) {
    const QString L = P->Get(I);
    const int Eq = int(L.indexOf(QLatin1Char('=')));
    if (Eq > 0 && L.left(Eq).trimmed().compare(AName, Qt::CaseInsensitive) == 0)
      return L.mid(Eq + 1);
  }
  return QString();
}

// The database administrator's user name (SYSDBA, or sa on MS SQL).
bool YoneticiKullanicisi(const QString &AKullaniciAdi) {
  const QString U = TDkGenelCmp::DkUpperCase(AKullaniciAdi);
  return U == QLatin1String("SYSDBA") || U == QLatin1String("SA");
}

// The program's name as its title shows it.
QString ProgramAdi() { return Application ? Application->Title() : QString(); }

} // namespace

TDkKPassword::TDkKPassword(TComponent *AOwner) : TComponent(AOwner), FClientSocket(std::make_unique<QTcpSocket>()) {
  // A connection that fails or drops ends the dialog's wait.
  QObject::connect(FClientSocket.get(), &QAbstractSocket::errorOccurred, FClientSocket.get(),
                   [this](QAbstractSocket::SocketError) { DataOK = true; });
  QObject::connect(FClientSocket.get(), &QAbstractSocket::disconnected, FClientSocket.get(),
                   [this] { DataOK = true; });
}

TDkKPassword::~TDkKPassword() {
  Destroying();
  delete FDialog.data();
  SendMessage(QStringLiteral("ID=EXIT\r\n") + ServerGelenMesaj.Text());
  ServerPasCloseKontrol();
  ClientClose();
}

void TDkKPassword::SetDkGenel(TDkGenelCmp *AValue) { FDkGenel = AValue; }

TALK_PasswordF *TDkKPassword::K_Password() const { return FDialog.data(); }

namespace {

TDkGenelCmp &GenelOf(TDkGenelCmp *AGenel) {
  if (!AGenel)
    throw Exception(QStringLiteral("DkGenel Library Not Found or Not Linked"));
  return *AGenel;
}

} // namespace

// ---------------------------------------------------------------------------------------
// The sign-in.

int TDkKPassword::Execute(bool IsLogout) {
  // 1. Nothing without the general component.
  TDkGenelCmp &G = GenelOf(FDkGenel);
  // 2.
  if (BeforeExecute)
    BeforeExecute(this);
  // 3.
  IniYukle(VarsayilanAyarlar);
  // 4. The dialog.
  std::unique_ptr<TALK_PasswordF> Dialog(CreateForm<TALK_PasswordF>(Application, this));
  FDialog = Dialog.get();
  K_PasswordClose = false;
  // 5. The administrator's name by default.
  if (VarsayilanAyarlar.KullaniciAdi.trimmed().isEmpty())
    VarsayilanAyarlar.KullaniciAdi = G.DatabaseType == dbtSQLServer ? QStringLiteral("sa") : QStringLiteral("SYSDBA");
  // 6. The dialog's record (the hosts used before with it) and the log-off flag.
  Dialog->KPasswordData = VarsayilanAyarlar;
  Dialog->ComboHost->Items().Assign(VarsayilanAyarlar.ServerIpList);
  Dialog->SetIsLogout(IsLogout);
  // 7. The dialog shows the settings.
  Dialog->EditUser->SetText(VarsayilanAyarlar.KullaniciAdi);
  Dialog->EditPass->SetText(VarsayilanAyarlar.KullaniciSifresi);
  Dialog->CheckBoxSHatirla->SetChecked(VarsayilanAyarlar.SifremiHatirla);
  Dialog->ComboHost->SetText(VarsayilanAyarlar.ServerIp);
  Dialog->EditPort->SetText(VarsayilanAyarlar.ServerPort);
  Dialog->EditGncPort->SetText(VarsayilanAyarlar.GuncellemePortu);
  Dialog->CheckBoxServer->SetChecked(VarsayilanAyarlar.ServerCalisma);
  Dialog->CheckBoxOtoGizlen->SetChecked(VarsayilanAyarlar.OtoGizlen);
  Dialog->MetinleriYukle();
  // 8. The previous sign-in ends.
  SendMessage(QStringLiteral("ID=LOGOUT\r\n") + ServerGelenMesaj.Text());
  // 9. The program server stops and the connection to one closes; each gets a moment
  // for its last events.
  ServerPasCloseKontrol();
  if (FClientSocket->state() != QAbstractSocket::UnconnectedState) {
    ClientClose();
    MesajIsleyerekBekle([] { return false; }, 100);
  }
  // 10.
  G.ControlDilYukle(Dialog.get());
  const int Result = Dialog->ShowModal();
  // 11. An accepted administrator's password is remembered for the staff logins of this
  // workstation.
  if (Result == mrOk && YoneticiKullanicisi(Dialog->EditUser->Text()))
    SaveDBAdminPasswordToIni(Dialog->EditPass->Text());
  // 12.
  Dialog.reset();
  // 13.
  if (AfterExecute && !G.ProgramiKapat)
    AfterExecute(this, Result);
  return Result;
}

void TDkKPassword::Close() {
  ServerPasCloseKontrol();
  K_PasswordClose = true;
  if (FDialog)
    FDialog->Close();
  IlkGiris = true;
}

bool TDkKPassword::MesajIsleyerekBekle(const std::function<bool()> &ADone, int AMs) {
  QElapsedTimer Gecen;
  Gecen.start();
  QTimer Uyandir; // wakes the wait at least every 10 ms
  Uyandir.start(10);
  while (!ADone()) {
    if (Gecen.elapsed() >= AMs)
      return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  return true;
}

// ---------------------------------------------------------------------------------------
// Settings file.

QString TDkKPassword::AyarDizini() const {
  QString R = IniFilePath.trimmed().isEmpty() ? (FDkGenel ? FDkGenel->DataDizini() : QString()) : IniFilePath;
  if (!R.isEmpty() && !R.endsWith(QLatin1Char('/')) && !R.endsWith(QLatin1Char('\\')))
    R += QLatin1Char('/');
  return R;
}

QString TDkKPassword::IniFileName() const {
  return AyarDizini() + QStringLiteral("Ini/") + (Name().isEmpty() ? ClassName() : Name()) + QStringLiteral(".ini");
}

QString TDkKPassword::KorumaliYaz(const QString &APlain) const {
  if (APlain.isEmpty())
    return QString();
  QByteArray Sealed;
  // A secret that cannot be sealed is not kept at all.
  if (!CryptProtectData(APlain.toUtf8(), Sealed))
    return QString();
  return CKorumaliOnEk + QString::fromLatin1(Sealed.toBase64());
}

QString TDkKPassword::KorumaliOku(const QString &AStored) const {
  const QString V = AStored.trimmed();
  if (V.isEmpty())
    return QString();
  if (V.startsWith(CKorumaliOnEk)) {
    const auto Decoded =
        QByteArray::fromBase64Encoding(V.mid(CKorumaliOnEk.size()).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    QByteArray Plain;
    if (!Decoded || !CryptUnprotectData(Decoded.decoded, Plain))
      return QString();
    return QString::fromUtf8(Plain);
  }
  // The older form: the line cipher under the program's line key ("" when it does not
  // decipher).
  return TDkGenelCmp::MadSifreCoz(V, TUtils::SocketPassword());
}

void TDkKPassword::IniYukle(TKPasswordData &KPasswordData) {
  TKPasswordData &D = KPasswordData;
  try {
    TMemIniFile Ini(IniFileName());
    auto Sifre = [&](const QString &AKey, const QString &ADefault) {
      return Ini.ValueExists(CSection, AKey) ? KorumaliOku(Ini.ReadString(CSection, AKey, QString())) : ADefault;
    };
    D.SifremiHatirla = Ini.ReadBool(CSection, QStringLiteral("FSifremiHatirla"), D.SifremiHatirla);
    D.ServerIp = Ini.ReadString(CSection, QStringLiteral("FServerIp"), D.ServerIp);
    D.ServerPort = Ini.ReadString(CSection, QStringLiteral("FServerPort"), D.ServerPort);
    D.ServerCalisma = Ini.ReadBool(CSection, QStringLiteral("FServerCalisma"), D.ServerCalisma);
    D.OtoGizlen = Ini.ReadBool(CSection, QStringLiteral("FOtoGizlen"), D.OtoGizlen);
    D.KullaniciAdi = Ini.ReadString(CSection, QStringLiteral("FKullaniciAdi"), D.KullaniciAdi);
    D.KullaniciSifresi = Sifre(QStringLiteral("FKullaniciSifresi"), D.KullaniciSifresi);
    D.LoginKullaniciAdi = Ini.ReadString(CSection, QStringLiteral("LoginKullaniciAdi"), D.LoginKullaniciAdi);
    D.LoginKullaniciSifresi = Sifre(QStringLiteral("LoginKullaniciSifresi"), D.LoginKullaniciSifresi);
    D.GuncellemePortu = Ini.ReadString(CSection, QStringLiteral("FGncPort"), D.GuncellemePortu);
    const QString Liste =
        Ini.ReadString(CSection, QStringLiteral("ServerIpList"), D.ServerIpList.join(QLatin1Char('|')));
    D.ServerIpList = Liste.isEmpty() ? QStringList() : Liste.split(QLatin1Char('|'));
    D.DBServer = Ini.ReadString(CSection, QStringLiteral("FDBServer"), D.DBServer);
  } catch (const Exception &) {
    // An unreadable file: the fields keep their values.
  }
  if (!D.SifremiHatirla)
    D.KullaniciSifresi.clear();
  if (D.ServerPort.trimmed().isEmpty())
    D.ServerPort = QStringLiteral("3055");
  if (D.GuncellemePortu.trimmed().isEmpty())
    D.GuncellemePortu = QStringLiteral("3056");
}

void TDkKPassword::IniKaydet(const TKPasswordData &KPasswordData) {
  const TKPasswordData &D = KPasswordData;
  const QString Dosya = IniFileName();
  QDir().mkpath(QFileInfo(Dosya).absolutePath());
  TMemIniFile Ini(Dosya);
  Ini.WriteString(CSection, QStringLiteral("FKullaniciAdi"), D.KullaniciAdi);
  Ini.WriteString(CSection, QStringLiteral("FKullaniciSifresi"),
                  D.SifremiHatirla ? KorumaliYaz(D.KullaniciSifresi) : QString());
  Ini.WriteString(CSection, QStringLiteral("LoginKullaniciAdi"), D.LoginKullaniciAdi);
  Ini.WriteString(CSection, QStringLiteral("LoginKullaniciSifresi"), KorumaliYaz(D.LoginKullaniciSifresi));
  Ini.WriteBool(CSection, QStringLiteral("FSifremiHatirla"), D.SifremiHatirla);
  Ini.WriteString(CSection, QStringLiteral("FServerIp"), D.ServerIp);
  Ini.WriteString(CSection, QStringLiteral("FServerPort"), D.ServerPort);
  Ini.WriteBool(CSection, QStringLiteral("FServerCalisma"), D.ServerCalisma);
  Ini.WriteBool(CSection, QStringLiteral("FOtoGizlen"), D.OtoGizlen);
  Ini.WriteString(CSection, QStringLiteral("FGncPort"), D.GuncellemePortu);
  Ini.WriteString(CSection, QStringLiteral("ServerIpList"), D.ServerIpList.join(QLatin1Char('|')));
  Ini.WriteString(CSection, QStringLiteral("FDBServer"), D.DBServer);
  Ini.UpdateFile();
}

void TDkKPassword::SaveDBAdminPasswordToIni(const QString &APsw) {
  const QString Dosya = IniFileName();
  QDir().mkpath(QFileInfo(Dosya).absolutePath());
  TMemIniFile Ini(Dosya);
  Ini.WriteString(CSection, QStringLiteral("DBADMINPSW"), KorumaliYaz(APsw));
  Ini.UpdateFile();
}

QString TDkKPassword::ReadDBAdminPasswordFromIni() {
  try {
    TMemIniFile Ini(IniFileName());
    return KorumaliOku(Ini.ReadString(CSection, QStringLiteral("DBADMINPSW"), QString()));
  } catch (const Exception &) {
    return QString();
  }
}

QString TDkKPassword::KurulumVarsayilanSifre() {
  try {
    TMemIniFile Ini(ProgramFolder() + QStringLiteral("Settings/Kurulum.ini"));
    const QString V = Ini.ReadString(QStringLiteral("Kurulum"), QStringLiteral("VarsayilanSifre"), QString());
    if (!V.isEmpty())
      return V;
  } catch (const Exception &) {
    // an unreadable file: the build's value
  }
  return QStringLiteral(MISAFIRA_DB_DEFAULT_PASSWORD);
}

// ---------------------------------------------------------------------------------------
// Program server (nothing to serve yet) and the connection to one.

void TDkKPassword::ServerPasCloseKontrol() {}

void TDkKPassword::SendMessage(const QString &) {}

void TDkKPassword::CloseDelayed() {}

void TDkKPassword::ClientClose() {
  if (FClientSocket->state() != QAbstractSocket::UnconnectedState)
    FClientSocket->abort();
}

void TDkKPassword::ClientConnect() {
  ClientClose();
  DataOK = false;
  QString Host = GelenAyarlarData.ServerIp.section(QLatin1Char('/'), 0, 0).trimmed();
  if (Host.isEmpty())
    Host = QStringLiteral("127.0.0.1");
  bool Ok = false;
  const uint Port = GelenAyarlarData.ServerPort.trimmed().toUInt(&Ok);
  if (!Ok || Port == 0 || Port > 65535) {
    DataOK = true;
    return;
  }
  FClientSocket->connectToHost(Host, quint16(Port));
}

// ---------------------------------------------------------------------------------------
// Database location and connection parameters.

void TDkKPassword::DBYolAyariYap(const TKPasswordData &AKPasswordData, QString &aServer, QString &aDataBase,
                                 const QString &aDBAliasName, const QString &aDataDizini) {
  TDkGenelCmp &G = GenelOf(FDkGenel);
  aServer.clear();
  aDataBase.clear();
  if (AKPasswordData.ServerCalisma) {
    G.DBPath = aDataDizini;
    if (G.DatabaseType == dbtSQLServer) {
      aDataBase = aDBAliasName;
      aServer = G.DBInstance;
      ConnectClientMesaj.Add(QStringLiteral("DatabaseType=1"));
    } else {
      aDataBase = G.DBPath + aDBAliasName;
      aServer = AKPasswordData.DBServer.trimmed();
      ConnectClientMesaj.Add(QStringLiteral("DatabaseType=0"));
    }
    const TForm *Ana = ApplicationMainForm();
    ConnectClientMesaj.Add(QStringLiteral("Server=") + aServer);
    ConnectClientMesaj.Add(QStringLiteral("DataBase=") + aDataBase);
    ConnectClientMesaj.Add(QStringLiteral("CAPTION=") + (Ana ? Ana->Caption() : ProgramAdi()));
    return;
  }
  G.DatabaseType = StrToIntDef(ServerGelenMesaj.Values(QStringLiteral("DatabaseType")), 0) == 1 ? dbtSQLServer
                                                                                              : dbtFirebird;
  aDataBase = ServerGelenMesaj.Values(QStringLiteral("DataBase"));
  aServer = ServerGelenMesaj.Values(QStringLiteral("Server"));
  if (!AKPasswordData.ServerIp.isEmpty() && G.DatabaseType == dbtSQLServer) {
    const int Ters = int(aServer.indexOf(QLatin1Char('\\')));
    aServer = AKPasswordData.ServerIp + QLatin1Char('\\') + (Ters >= 0 ? aServer.mid(Ters + 1) : aServer);
  } else {
    aServer = AKPasswordData.ServerIp;
  }
}

void TDkKPassword::SetDBParameters(TADConnection *aConnection, const TKPasswordData &AKPasswordData,
                                   const QString &aServer, const QString &aDataBase) {
  TDkGenelCmp &G = GenelOf(FDkGenel);
  if (!aConnection)
    throw Exception(QStringLiteral("TDkKPassword: no connection"));
  TStringList *P = aConnection->Params();
  P->Clear();
  const bool MsSql = G.DatabaseType == dbtSQLServer;
  P->Add(QStringLiteral("Database=") + aDataBase);
  P->Add(QStringLiteral("Server=") + aServer);
  if (MsSql) {
    P->Add(QStringLiteral("OSAuthent=No"));
    P->Add(QStringLiteral("App=") + (Application ? Application->ExeName() : QString()));
    aConnection->SetDriverName(QStringLiteral("MSSQL"));
  } else {
    P->Add(QStringLiteral("Protocol=TCPIP"));
    P->Add(QStringLiteral("CharacterSet=") + G.DBCharSet);
    aConnection->SetDriverName(QStringLiteral("IB"));
  }
  if (AKPasswordData.ServerCalisma) {
    P->Add(QStringLiteral("User_Name=") + (MsSql ? QStringLiteral("sa") : QStringLiteral("SYSDBA")));
    QString Sifre = AKPasswordData.LoginKullaniciSifresi;
    // A staff member signs in with the database password the administrator left here.
    if (!YoneticiKullanicisi(AKPasswordData.KullaniciAdi)) {
      const QString Hatirlanan = ReadDBAdminPasswordFromIni();
      if (!Hatirlanan.isEmpty())
        Sifre = Hatirlanan;
    }
    P->Add(QStringLiteral("Password=") + Sifre);
  } else {
    P->Add(QStringLiteral("User_Name=") + ServerGelenMesaj.Values(QStringLiteral("SERVER_USERNAME")));
    P->Add(QStringLiteral("Password=") + ServerGelenMesaj.Values(QStringLiteral("SERVER_PASSWORD")));
  }
}

void TDkKPassword::AssignConnection(TADConnection *aSource, TADConnection *aTarget, const QString &aDbName,
                                    const QString &AdbDizini) {
  if (!aSource || !aTarget)
    throw Exception(QStringLiteral("TDkKPassword: no connection"));
  aTarget->Close();
  aTarget->SetDriverName(aSource->DriverName());
  aTarget->Params()->Assign(aSource->Params());
  aTarget->Params()->SetValues(QStringLiteral("Database"), GetDatabaseFull(AdbDizini, aDbName));
}

QString TDkKPassword::GetDatabaseFull(const QString &ADataDizini, const QString &Alias) const {
  if (FDkGenel && FDkGenel->DatabaseType == dbtSQLServer)
    return Alias;
  return (GelenAyarlarData.ServerCalisma ? ADataDizini : GelenAyarlarData.DBPath) + Alias;
}

QString TDkKPassword::GetVeriTabaniAdi(const QString &ADBAliasName) const {
  const TDatabaseType Tur = FDkGenel ? FDkGenel->DatabaseType : dbtFirebird;
  switch (Tur) {
  case dbtFirebird:
    return ChangeFileExt(ADBAliasName, QStringLiteral(".FDB"));
  case dbtSQLServer:
    return ChangeFileExt(ADBAliasName, QStringLiteral(".MDF"));
  }
  return QString();
}

// ---------------------------------------------------------------------------------------
// The signed-in user.

bool TDkKPassword::YoneticiSifresiDogru(TADConnection *aConnection, const QString &ASifre) const {
  QString Kayitli;
  try {
    Kayitli = VarToStr(aConnection->ExecSQLScalar(
                           QStringLiteral("SELECT FIRST 1 ADMINPASSWORD FROM AYAR ORDER BY BLKODU")))
                  .trimmed();
  } catch (const Exception &) {
    // No settings table or row: the installation's default password holds.
  }
  const QString Beklenen = Kayitli.isEmpty() ? TUtils::MD5(KurulumVarsayilanSifre()) : Kayitli;
  return TUtils::MD5(ASifre).compare(Beklenen, Qt::CaseInsensitive) == 0;
}

void TDkKPassword::SetDkGenelSkt(TADConnection *aConnection, const TKPasswordData &AKPasswordData,
                                 const QString &ADefaultPersonelKodu) {
  TDkGenelCmp &G = GenelOf(FDkGenel);
  if (!aConnection)
    throw Exception(QStringLiteral("TDkKPassword: no connection"));
  // 1. - 3.
  G.DBUserName = ParamValue(aConnection, QStringLiteral("User_Name"));
  G.DBPassword = ParamValue(aConnection, QStringLiteral("Password"));
  G.LoginUserName = AKPasswordData.KullaniciAdi;
  G.LoginUserPass = AKPasswordData.KullaniciSifresi;
  if (G.PersonelBlKodu.trimmed().isEmpty())
    G.PersonelBlKodu = ADefaultPersonelKodu;
  // 4. Nobody is the administrator over a connection that is not open.
  G.Yetkili = false;
  if (!aConnection->Connected())
    return;
  G.ServerDate = G.GetServerDate(aConnection);
  G.ServerTarihCreate();
  bool Yetkili = G.DBUserName == AKPasswordData.KullaniciAdi && G.DBPassword == AKPasswordData.KullaniciSifresi;
  // The embedded engine lets any password in: the database's own administrator password
  // decides there.
  if (Yetkili && ParamValue(aConnection, QStringLiteral("Server")).trimmed().isEmpty() &&
      aConnection->RDBMSKind() != mkMSSQL)
    Yetkili = YoneticiSifresiDogru(aConnection, AKPasswordData.KullaniciSifresi);
  G.Yetkili = Yetkili;
}

bool TDkKPassword::SetKullaniciBilgileri(TADConnection *aConnection, TKPasswordData &AKPasswordData,
                                         const TPersonelTabloInfoRec &APersRec, TControl *JvCaptionBtn) {
  TDkGenelCmp &G = GenelOf(FDkGenel);
  auto Baslik = [&](const QString &AKullanici) {
    if (JvCaptionBtn && JvCaptionBtn->Widget() && IsPublishedProp(JvCaptionBtn->Widget(), QStringLiteral("Caption")))
      SetPropValue(JvCaptionBtn->Widget(), QStringLiteral("Caption"),
                   G._(QStringLiteral("Kullanıcı Adı")) + QLatin1Char(' ') + AKullanici);
  };
  try {
    // 1. The database administrator.
    if (G.Yetkili) {
      G.PersonelAdi = G._(QStringLiteral("Yetkili"));
      G.PersonelSoyadi.clear();
      G.PersonelBlKodu.clear();
      Baslik(G._(QStringLiteral("Yetkili")));
      return true;
    }
    if (!aConnection)
      return false;
    const TADRDBMSKind Tur = aConnection->RDBMSKind();
    auto Ad = [Tur](const QString &AName) { return QuoteSqlName(AName.trimmed(), Tur); };
    // Only active staff sign in.
    const QString Aktif = APersRec.DurumuAlani.trimmed().isEmpty()
                              ? QString()
                              : QStringLiteral(" AND ") + Ad(APersRec.DurumuAlani) + QStringLiteral(" = 1");
    // 2. Server mode: the staff row of the user name and the password's digest.
    if (AKPasswordData.ServerCalisma) {
      TADQuery Q;
      Q.SetConnection(aConnection);
      Q.SQL()->SetText(QStringLiteral("SELECT ") + Ad(APersRec.PrimarkeyAlani) + QStringLiteral(" FROM ") +
                       Ad(APersRec.TabloAdi) + QStringLiteral(" WHERE ") + Ad(APersRec.KullaniciAdiAlani) +
                       QStringLiteral(" = :KULLANICI AND ") + Ad(APersRec.PasswordAlani) +
                       QStringLiteral(" = :SIFRE") + Aktif);
      Q.ParamByName(QStringLiteral("KULLANICI"))->SetAsString(AKPasswordData.KullaniciAdi);
      Q.ParamByName(QStringLiteral("SIFRE"))->SetAsString(TUtils::MD5(AKPasswordData.KullaniciSifresi));
      Q.Open();
      AKPasswordData.BlPerKodu = Q.IsEmpty() ? QStringLiteral("0") : Q.Fields().Fields(0)->AsString();
      Q.Close();
    }
    // 3. The staff row of the key.
    bool Bulundu = false;
    bool SayiMi = false;
    const qint64 Anahtar = AKPasswordData.BlPerKodu.trimmed().toLongLong(&SayiMi);
    if (SayiMi) {
      TADQuery Q;
      Q.SetConnection(aConnection);
      Q.SQL()->SetText(QStringLiteral("SELECT ") + Ad(APersRec.KullaniciAdiAlani) + QStringLiteral(", ") +
                       Ad(APersRec.AdiAlani) + QStringLiteral(", ") + Ad(APersRec.SoyadiAlani) +
                       QStringLiteral(" FROM ") + Ad(APersRec.TabloAdi) + QStringLiteral(" WHERE ") +
                       Ad(APersRec.PrimarkeyAlani) + QStringLiteral(" = :ANAHTAR") + Aktif);
      Q.ParamByName(QStringLiteral("ANAHTAR"))->SetAsLargeInt(Anahtar);
      Q.Open();
      if (!Q.IsEmpty()) {
        Bulundu = true;
        G.PersonelAdi = Q.Fields().Fields(1)->AsString();
        G.PersonelSoyadi = Q.Fields().Fields(2)->AsString();
        G.PersonelBlKodu = QString::number(Anahtar);
        Baslik(Q.Fields().Fields(0)->AsString());
      }
      Q.Close();
    }
    if (!Bulundu) {
      G.MesajBilgi(G._(QStringLiteral("Kullanıcı adınızı ve şifrenizi kontrol edin.")), G.MesajTipi);
      return false;
    }
    return true;
  } catch (const Exception &) {
    // 4. A database error refuses the user without a further message.
    return false;
  }
}

// ---------------------------------------------------------------------------------------
// Schema update.

void TDkKPassword::ExecuteUpdate(TADConnection *Database, const TJvMultiStringHolder *StrHolder,
                                 const QString &BlockName) {
  if (!FDkGenel)
    throw Exception(QStringLiteral("TDkKPassword: no general component"));
  DkDBUpdate::TDkDBUpdateSettings S;
  S.DkGenel = FDkGenel;
  S.YeniGenSistemi = YeniGenSistemi;
  S.AyarDizini = AyarDizini();
  TJvMultiStringHolder Empty;
  DkDBUpdate::ExecuteUpdate(Database, StrHolder ? *StrHolder : Empty, BlockName, S);
}

bool TDkKPassword::ExecuteUpdateYetkili(TADConnection *Database, const TJvMultiStringHolder *StrHolder,
                                        const QString &BlockName) {
  if (!FDkGenel || !FDkGenel->Yetkili)
    return false;
  ExecuteUpdate(Database, StrHolder, BlockName);
  return true;
}
