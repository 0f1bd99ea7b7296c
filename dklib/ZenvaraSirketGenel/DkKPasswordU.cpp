#include "dklib/ZenvaraSirketGenel/DkKPasswordU.h"

#include "dklib/ZenvaraSirketGenel/ALK_PasswordU.h"
#include "dklib/ZenvaraSirketGenel/DkSunucuKimligiU.h"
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
#include "platform/win/VersionInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QDateTime>
#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <list>

#include <unistd.h>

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

TDkKPassword::TDkKPassword(TComponent *AOwner)
    : TComponent(AOwner), FYenidenBaglan(std::make_unique<QTimer>()) {
  FYenidenBaglan->setSingleShot(false);
  QObject::connect(FYenidenBaglan.get(), &QTimer::timeout, FYenidenBaglan.get(), [this] { YenidenBaglanTick(); });
}

QSslSocket *TDkKPassword::ClientSocket() {
  if (FClientSocket)
    return FClientSocket.get();
  FClientSocket = std::make_unique<QSslSocket>();
  QSslSocket *S = FClientSocket.get();
  QSslConfiguration C = S->sslConfiguration();
  C.setProtocol(QSsl::TlsV1_2OrLater);
  // The server's certificate is self-signed: the pinned fingerprint decides (ClientSifrelendi).
  C.setPeerVerifyMode(QSslSocket::VerifyNone);
  S->setSslConfiguration(C);
  // A connection that fails or drops ends the dialog's wait.
  QObject::connect(S, &QAbstractSocket::errorOccurred, S, [this](QAbstractSocket::SocketError) { DataOK = true; });
  QObject::connect(S, &QAbstractSocket::disconnected, S, [this] { ClientKoptu(); });
  QObject::connect(S, &QSslSocket::encrypted, S, [this] { ClientSifrelendi(); });
  QObject::connect(S, &QIODevice::readyRead, S, [this] { ClientSatirlariOku(); });
  return S;
}

TDkKPassword::~TDkKPassword() {
  Destroying();
  delete FDialog.data();
  SendMessage(DuyuruMetni(QStringLiteral("EXIT")));
  if (FClientSocket)
    FClientSocket->disconnect();
  FYenidenBaglan->stop();
  SunucuDurdur();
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
  SendMessage(DuyuruMetni(QStringLiteral("LOGOUT")));
  // 9. The program server stops and the connection to one closes; each gets a moment
  // for its last events.
  SunucuDurdur();
  FYenidenBaglan->stop();
  FYenidenBaglaniyor = false;
  if (FClientSocket && FClientSocket->state() != QAbstractSocket::UnconnectedState) {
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
  SunucuDurdur();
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
// Program server and the connection to one.

namespace {

// Longest line either end takes; a longer one closes the connection.
constexpr int CSatirSiniri = 65536;
// A connection that sends no login request in this time is closed.
constexpr int CIstekSuresi = 10000;
// Each refused login of an address delays its next reply by one more second, up to this:
// the desk that waits for its reply for 10 s still gets it.
constexpr qint64 CEnCokGecikme = 9000;
// A connection whose TLS handshake has not ended in this time is closed; an address has
// at most this many connections in their handshake at once (a further one is closed at
// once), so that idle connections of one address keep no other desk out.
constexpr int CElSikismaSuresi = 3000;
constexpr int CElSikismaSiniri = 8;
// Connections the system keeps until the server takes them.
constexpr int CBaglantiKuyrugu = 1024;

const QString CMesajOnEki = QStringLiteral("#MSG|");

QString Sifrele(const QString &AText) { return TUtils::MadSifrele(AText, TUtils::SocketPassword()); }
QString SifreCoz(const QString &AText) { return TUtils::MadSifreCoz(AText, TUtils::SocketPassword()); }

// The lines of a NAME=VALUE text without the database account and the rights (what the
// announcements and the relay carry).
QString HesapsizMetin(const QString &AText) {
  static const QStringList CGizli = {QStringLiteral("SERVER_USERNAME"), QStringLiteral("SERVER_PASSWORD"),
                                     QStringLiteral("YETKILER")};
  QStringList Kalan;
  for (const QString &L : AText.split(QStringLiteral("\r\n"))) {
    const QString Ad = L.section(QLatin1Char('='), 0, 0).trimmed();
    if (L.contains(QLatin1Char('=')) && CGizli.contains(Ad, Qt::CaseInsensitive))
      continue;
    Kalan << L;
  }
  return Kalan.join(QStringLiteral("\r\n"));
}

// The product version of a program or setup file: its version section, else the text
// file beside it (the running program answers its own version).
QString UrunSurumu(const QString &AFile) {
  const QString V = ElfVersionValue(AFile, QStringLiteral("ProductVersion")).trimmed();
  return V.isEmpty() ? FileVersionValue(AFile, QStringLiteral("ProductVersion")).trimmed() : V;
}

// Constant-time comparison of two secrets.
bool AyniSifre(const QString &A, const QString &B) {
  const QByteArray X = A.toUtf8(), Y = B.toUtf8();
  if (X.size() != Y.size())
    return false;
  unsigned char Fark = 0;
  for (int I = 0; I < X.size(); ++I)
    Fark |= static_cast<unsigned char>(X[I] ^ Y[I]);
  return Fark == 0;
}

} // namespace

// One connected client workstation of the program server.
struct TTcpSrvClient {
  QPointer<QSslSocket> Socket;
  QByteArray Tampon;
  // The last line received, the connect time, and after a login request the user name
  // and the program.
  QString RcvdLine;
  QDateTime ConnectTime;
  QString UserName;
  QString ClientProg;
  // The login was accepted: only then the client sends and receives text messages.
  bool Girdi = false;
  bool IstekGeldi = false;
  // The login was refused: the connection takes no further line and is closed once the
  // refusal is written.
  bool Reddedildi = false;
};

namespace {

// The listening socket: every connection is taken at once and handed on (no queue of
// pending connections that idle ones could fill up).
class TSunucuDinleyici : public QTcpServer {
public:
  std::function<void(qintptr)> Gelen;

protected:
  void incomingConnection(qintptr ADescriptor) override { Gelen(ADescriptor); }
};

} // namespace

// The listening side: the TLS line server, its clients and the HTTP update server.
struct TDkKPasswordSunucu {
  explicit TDkKPasswordSunucu(TDkKPassword *AK) : K(AK) { Saat.start(); }
  ~TDkKPasswordSunucu();
  TDkKPassword *K;
  QSslConfiguration TlsAyari;
  TSunucuDinleyici Dinleyici;
  QTcpServer Http;
  std::list<std::unique_ptr<TTcpSrvClient>> Istemciler;
  // The connections in their TLS handshake with their address, and their count per
  // address.
  QHash<QSslSocket *, QString> ElSikisanlar;
  QHash<QString, int> ElSikismaSayisi;
  // Refused logins per address, and when the last reply queued for an address goes out
  // (milliseconds of Saat).
  QHash<QString, int> Retler;
  QHash<QString, qint64> SonYanitZamani;
  QElapsedTimer Saat;
  // What each HTTP connection sent so far.
  QHash<QTcpSocket *, QByteArray> HttpTamponlari;

  void Gelen(qintptr ADescriptor);
  bool ElSikismaBitti(QSslSocket *S);
  void Baglandi(QSslSocket *S);
  void Oku(TTcpSrvClient *C);
  void Satir(TTcpSrvClient *C, const QByteArray &ASatir);
  QString Yanit(TTcpSrvClient *C, const QString &AIstek, bool &AKabul);
  void Cikar(TTcpSrvClient *C);
  void Yay(TTcpSrvClient *AGonderen, const QString &AMetin);
  void HttpIstegi(QTcpSocket *S);
};

TDkKPasswordSunucu::~TDkKPasswordSunucu() {
  // No socket's event reaches the server while it goes.
  Dinleyici.close();
  Http.close();
  for (QTcpServer *Sunucu : {static_cast<QTcpServer *>(&Dinleyici), &Http})
    for (QObject *O : Sunucu->children())
      if (auto *S = qobject_cast<QAbstractSocket *>(O)) {
        S->disconnect();
        S->abort();
      }
}

void TDkKPasswordSunucu::Gelen(qintptr ADescriptor) {
  auto *S = new QSslSocket(&Dinleyici);
  if (!S->setSocketDescriptor(ADescriptor)) {
    delete S;
    ::close(int(ADescriptor));
    return;
  }
  const QString Adres = S->peerAddress().toString();
  if (ElSikismaSayisi.value(Adres) >= CElSikismaSiniri) {
    S->abort();
    S->deleteLater();
    return;
  }
  ++ElSikismaSayisi[Adres];
  ElSikisanlar.insert(S, Adres);
  S->setSslConfiguration(TlsAyari);
  auto Birak = [this, S] {
    if (ElSikismaBitti(S)) {
      S->abort();
      S->deleteLater();
    }
  };
  QObject::connect(S, &QSslSocket::encrypted, S, [this, S] {
    if (ElSikismaBitti(S))
      Baglandi(S);
  });
  QObject::connect(S, &QAbstractSocket::errorOccurred, S, [Birak](QAbstractSocket::SocketError) { Birak(); });
  QObject::connect(S, &QAbstractSocket::disconnected, S, Birak);
  QTimer::singleShot(CElSikismaSuresi, S, Birak);
  S->startServerEncryption();
}

bool TDkKPasswordSunucu::ElSikismaBitti(QSslSocket *S) {
  const auto It = ElSikisanlar.constFind(S);
  if (It == ElSikisanlar.cend())
    return false;
  const QString Adres = It.value();
  ElSikisanlar.erase(It);
  if (--ElSikismaSayisi[Adres] <= 0)
    ElSikismaSayisi.remove(Adres);
  return true;
}

void TDkKPasswordSunucu::Baglandi(QSslSocket *S) {
  auto C = std::make_unique<TTcpSrvClient>();
  C->Socket = S;
  C->ConnectTime = QDateTime::currentDateTime();
  TTcpSrvClient *P = C.get();
  Istemciler.push_back(std::move(C));
  QObject::connect(S, &QIODevice::readyRead, S, [this, P] { Oku(P); });
  // A background error or a drop closes that client only.
  QObject::connect(S, &QAbstractSocket::errorOccurred, S, [S](QAbstractSocket::SocketError) { S->abort(); });
  QObject::connect(S, &QAbstractSocket::disconnected, S, [this, P] { Cikar(P); });
  QTimer::singleShot(CIstekSuresi, S, [this, P, S] {
    const bool Bekliyor = std::any_of(Istemciler.begin(), Istemciler.end(),
                                      [P](const auto &I) { return I.get() == P && !P->IstekGeldi; });
    if (Bekliyor)
      S->abort();
  });
  if (S->bytesAvailable() > 0)
    Oku(P);
}

void TDkKPasswordSunucu::Cikar(TTcpSrvClient *C) {
  for (auto It = Istemciler.begin(); It != Istemciler.end(); ++It)
    if (It->get() == C) {
      if (C->Socket)
        C->Socket->deleteLater();
      Istemciler.erase(It);
      return;
    }
}

void TDkKPasswordSunucu::Oku(TTcpSrvClient *C) {
  QPointer<QSslSocket> S = C->Socket;
  if (!S)
    return;
  C->Tampon += S->readAll();
  for (;;) {
    const int Son = int(C->Tampon.indexOf('\n'));
    if (Son < 0)
      break;
    const QByteArray L = C->Tampon.left(Son);
    C->Tampon.remove(0, Son + 1);
    Satir(C, L);
    // The line may have closed this client (its record is then gone).
    if (!S || S->state() != QAbstractSocket::ConnectedState)
      return;
  }
  if (C->Tampon.size() > CSatirSiniri)
    S->abort();
}

void TDkKPasswordSunucu::Yay(TTcpSrvClient *AGonderen, const QString &AMetin) {
  const QString Satir = Sifrele(CMesajOnEki + AMetin);
  for (const auto &C : Istemciler)
    if (C.get() != AGonderen && C->Girdi && C->Socket)
      K->SatirGonder(C->Socket, Satir);
}

void TDkKPasswordSunucu::Satir(TTcpSrvClient *C, const QByteArray &ASatir) {
  // 1. The line, without its end, deciphered.
  QByteArray Ham = ASatir;
  while (!Ham.isEmpty() && (Ham.endsWith('\r') || Ham.endsWith('\n')))
    Ham.chop(1);
  C->RcvdLine = QString::fromLatin1(Ham);
  const QString Metin = SifreCoz(C->RcvdLine);
  // 2. A text message of a signed-in client goes to the others and to the host; a
  // client's announcement is relayed without the account. Only this workstation sends
  // the restore notice.
  if (Metin.startsWith(CMesajOnEki)) {
    if (!C->Girdi)
      return;
    QString Ileti = Metin.mid(CMesajOnEki.size());
    if (Ileti.startsWith(QLatin1String("ID=")))
      Ileti = HesapsizMetin(Ileti);
    if (Ileti.trimmed() != QLatin1String("#02"))
      Yay(C, Ileti);
    if (K->OnTCPMessage)
      K->OnTCPMessage(Ileti);
    return;
  }
  // 3. A text that is no login request gets no reply; a refused connection takes none.
  if (!Metin.contains(QLatin1String("USERNAME")) || C->Reddedildi)
    return;
  C->IstekGeldi = true;
  bool Kabul = false;
  const QString Cevap = Sifrele(Yanit(C, Metin, Kabul));
  const QString Adres = C->Socket ? C->Socket->peerAddress().toString() : QString();
  // Each refused login of an address delays the next reply to it by one more second. The
  // replies to one address go out one after another, each its delay after the one before,
  // so that logins sent at once over many connections are answered no faster; other
  // addresses wait for none of them.
  const qint64 Gecikme = qMin<qint64>(qint64(Retler.value(Adres)) * 1000, CEnCokGecikme);
  if (Kabul) {
    Retler.remove(Adres);
  } else {
    Retler[Adres] = Retler.value(Adres) + 1;
    C->Reddedildi = true;
  }
  const qint64 Simdi = Saat.elapsed();
  const qint64 Zaman = qMax(Simdi, SonYanitZamani.value(Adres)) + Gecikme;
  SonYanitZamani[Adres] = Zaman;
  QPointer<QSslSocket> S = C->Socket;
  TDkKPassword *Komp = K;
  auto Gonder = [S, Komp, Cevap, C, Kabul, this] {
    if (!S)
      return;
    for (const auto &I : Istemciler)
      if (I.get() == C) {
        C->Girdi = Kabul;
        Komp->SatirGonder(S, Cevap);
        // A refused connection closes once its reply is written.
        if (!Kabul)
          S->disconnectFromHost();
        return;
      }
  };
  if (Zaman > Simdi)
    QTimer::singleShot(int(Zaman - Simdi), Qt::PreciseTimer, S, Gonder);
  else
    Gonder();
}

QString TDkKPasswordSunucu::Yanit(TTcpSrvClient *C, const QString &AIstek, bool &AKabul) {
  TDkGenelCmp &G = *K->FDkGenel;
  TStringList Istek;
  Istek.SetText(QString(AIstek).replace(QStringLiteral("^M"), QStringLiteral("\r\n")));
  // 1.
  K->GelenMesajStr.Assign(&Istek);
  const QString Kullanici = Istek.Values(QStringLiteral("USERNAME"));
  const QString Sifre = Istek.Values(QStringLiteral("PASSWORD"));
  const QString Hatali = G._(QStringLiteral("Hatalı Kullanıcı Adı veya Parolası!."));
  QString BlPerKodu, Yetkiler, Hata, HesapAdi, HesapSifresi;
  // 2. The user check: the database administrator against the password this
  // workstation signed in with, staff through the host.
  const bool Yonetici = Kullanici == G.DBUserName || YoneticiKullanicisi(Kullanici);
  if (Yonetici) {
    if (G.DBPassword.isEmpty() || !YoneticiKullanicisi(G.DBUserName) || !AyniSifre(Sifre, G.DBPassword))
      Hata = Hatali;
    else
      HesapAdi = G.DBUserName;
  } else {
    if (K->OnClientUserControlEvent)
      K->OnClientUserControlEvent(Kullanici, Sifre, BlPerKodu, Yetkiler);
    const QString B = BlPerKodu.trimmed();
    if (B.isEmpty() || B == QLatin1String("0")) {
      Hata = Hatali;
    } else {
      // 3. Staff work with the application account, never the administrator's.
      HesapSifresi = K->UygulamaSifresi();
      if (HesapSifresi.isEmpty())
        Hata = G._(QStringLiteral("Program sunucusu yönetici hesabıyla oturum açmamış."));
      else
        HesapAdi = K->UygulamaKullanicisi();
    }
  }
  AKabul = Hata.isEmpty();
  if (!AKabul) {
    HesapAdi.clear();
    HesapSifresi.clear();
    BlPerKodu.clear();
    Yetkiler.clear();
  }
  // 4. The setup offer.
  const QString Surum = K->SurumMetni();
  QString SetupVar = QStringLiteral("0"), SetupBoyutu = QStringLiteral("0");
  const QString Aday = K->SetupDosyasi();
  if (QFileInfo(Aday).isFile()) {
    const QString SetupSurumu = UrunSurumu(Aday);
    const QString ProgramSurumu = UrunSurumu(Application ? Application->ExeName() : QString());
    if (SetupSurumu == ProgramSurumu) {
      SetupVar = QStringLiteral("1");
    } else if (SetupSurumu == Surum) {
      SetupVar = QStringLiteral("1");
      SetupBoyutu = QString::number(QFileInfo(Aday).size());
    }
  }
  // 5. The reply.
  QStringList Ciftler;
  Ciftler << QStringLiteral("USERNAME=") + Kullanici << QStringLiteral("SERVER_USERNAME=") + HesapAdi
          << QStringLiteral("SERVER_PASSWORD=") + HesapSifresi << QStringLiteral("SERVER_DBPATH=") + G.DBPath
          << QStringLiteral("SERVER_PERSONELBLKODU=") + (Yonetici ? QString() : BlPerKodu)
          << QStringLiteral("SERVER_ERROR=") + Hata << QStringLiteral("SERVER_SURUM=") + Surum
          << QStringLiteral("ISSETUPEXISTS=") + SetupVar << QStringLiteral("SETUPSIZE=") + SetupBoyutu
          << QStringLiteral("YETKILER=") + Yetkiler << K->EKParams;
  QString Metin = Ciftler.join(QStringLiteral("^M")) + QStringLiteral("\r\n");
  for (int I = 0; I < K->ConnectClientMesaj.Count(); ++I)
    Metin += K->ConnectClientMesaj.Get(I) + QStringLiteral("\r\n");
  if (AKabul) {
    C->UserName = Kullanici;
    C->ClientProg = Istek.Values(QStringLiteral("PROGRAM"));
  }
  return Metin;
}

void TDkKPasswordSunucu::HttpIstegi(QTcpSocket *S) {
  QByteArray &Tampon = HttpTamponlari[S];
  Tampon += S->readAll();
  const int Son = int(Tampon.indexOf("\r\n\r\n"));
  if (Son < 0) {
    if (Tampon.size() > 8192)
      S->abort();
    return;
  }
  const QList<QByteArray> IlkSatir = Tampon.left(int(Tampon.indexOf("\r\n"))).split(' ');
  QByteArray Govde;
  QByteArray Durum = "404 Not Found";
  // Only the offered setup and its signature are served.
  const QString Ad = K->ProgramAyarlari.SetupName;
  if (IlkSatir.size() >= 2 && IlkSatir[0] == "GET" && !Ad.isEmpty()) {
    const QByteArray Yol = IlkSatir[1];
    const QByteArray Setup = "/Setup/" + QUrl::toPercentEncoding(Ad);
    QString Dosya;
    if (Yol == Setup)
      Dosya = K->SetupDosyasi();
    else if (Yol == Setup + ".sig")
      Dosya = K->SetupDosyasi() + QStringLiteral(".sig");
    QFile F(Dosya);
    if (!Dosya.isEmpty() && F.open(QIODevice::ReadOnly)) {
      Govde = F.readAll();
      Durum = "200 OK";
    }
  }
  QByteArray Cevap = "HTTP/1.0 " + Durum + "\r\nContent-Type: " +
                     (Durum.startsWith("200") ? QByteArray("application/octet-stream") : QByteArray("text/plain")) +
                     "\r\nContent-Length: " + QByteArray::number(Govde.size()) + "\r\nConnection: close\r\n\r\n" + Govde;
  S->write(Cevap);
  S->disconnectFromHost();
}

QString TDkKPassword::SurumMetni() const {
  if (!ProgramSurumu.trimmed().isEmpty())
    return ProgramSurumu.trimmed();
  return UrunSurumu(Application ? Application->ExeName() : QCoreApplication::applicationFilePath());
}

QString TDkKPassword::SetupDosyasi() const { return ProgramFolder() + QStringLiteral("Setup/") + ProgramAyarlari.SetupName; }

QString TDkKPassword::SunucuDizini() const { return AyarDizini() + QStringLiteral("Server/"); }

QString TDkKPassword::SunucuParmakIzi() const {
  QFile F(SunucuDizini() + QStringLiteral("sunucu.crt"));
  const QByteArray Pem = F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
  // Without a certificate the TLS library is not loaded (the sign-in dialog asks at every start).
  if (Pem.trimmed().isEmpty())
    return QString();
  return DkSunucuKimligi::ParmakIzi(QSslCertificate(Pem, QSsl::Pem));
}

bool TDkKPassword::ServerDinliyor() const { return FSunucu && FSunucu->Dinleyici.isListening(); }

void TDkKPassword::SunucuDurdur() {
  if (!FSunucu)
    return;
  // All clients disconnected, the listening socket closed, the HTTP server stopped.
  std::unique_ptr<TDkKPasswordSunucu> S = std::move(FSunucu);
  S->Dinleyici.close();
  S->Http.close();
  for (const auto &C : S->Istemciler)
    if (C->Socket) {
      C->Socket->disconnect();
      C->Socket->abort();
    }
  S->Istemciler.clear();
  S.reset();
  MesajIsleyerekBekle([] { return false; }, 100);
}

void TDkKPassword::ServerPasCloseKontrol() {
  SunucuDurdur();
  // A program server needs a database server the clients reach.
  if (!GelenAyarlarData.ServerCalisma || GelenAyarlarData.DBServer.trimmed().isEmpty() || !FDkGenel)
    return;
  TDkGenelCmp &G = *FDkGenel;
  bool Ok = false;
  const uint Port = GelenAyarlarData.ServerPort.trimmed().toUInt(&Ok);
  if (!Ok || Port == 0 || Port > 65535)
    return;
  QSslCertificate Sertifika;
  QSslKey Anahtar;
  if (!DkSunucuKimligi::KimlikHazirla(SunucuDizini(), Sertifika, Anahtar))
    return;
  auto S = std::make_unique<TDkKPasswordSunucu>(this);
  QSslConfiguration C = QSslConfiguration::defaultConfiguration();
  C.setProtocol(QSsl::TlsV1_2OrLater);
  C.setLocalCertificate(Sertifika);
  C.setPrivateKey(Anahtar);
  C.setPeerVerifyMode(QSslSocket::VerifyNone);
  S->TlsAyari = C;
  TDkKPasswordSunucu *P = S.get();
  S->Dinleyici.Gelen = [P](qintptr D) { P->Gelen(D); };
  // A burst of connections waits in the system's queue until it is taken, not refused.
  S->Dinleyici.setListenBacklogSize(CBaglantiKuyrugu);
  if (!S->Dinleyici.listen(QHostAddress::AnyIPv4, quint16(Port))) {
    if (S->Dinleyici.serverError() == QAbstractSocket::AddressInUseError) {
      G.MesajBilgi(G._(QStringLiteral("Port çakışması tespit edildi.^MLütfen port ayarlarınızı kontrol ediniz."))
                       .replace(QStringLiteral("^M"), QStringLiteral("\r\n")),
                   G.MesajTipi);
      Abort();
    }
    return;
  }
  // The HTTP update server.
  const uint HttpPort = GelenAyarlarData.GuncellemePortu.trimmed().toUInt(&Ok);
  if (Ok && HttpPort > 0 && HttpPort <= 65535 && S->Http.listen(QHostAddress::AnyIPv4, quint16(HttpPort))) {
    QObject::connect(&S->Http, &QTcpServer::newConnection, &S->Http, [P] {
      while (QTcpSocket *H = P->Http.nextPendingConnection()) {
        QObject::connect(H, &QObject::destroyed, &P->Http, [P, H] { P->HttpTamponlari.remove(H); });
        QObject::connect(H, &QIODevice::readyRead, H, [P, H] { P->HttpIstegi(H); });
        QObject::connect(H, &QAbstractSocket::disconnected, H, &QObject::deleteLater);
        QTimer::singleShot(CIstekSuresi, H, [H] { H->abort(); });
      }
    });
  }
  FSunucu = std::move(S);
}

void TDkKPassword::SatirGonder(QSslSocket *ASocket, const QString &AText) {
  if (ASocket && ASocket->isEncrypted())
    ASocket->write(AText.toLatin1() + "\r\n");
}

void TDkKPassword::SendMessage(const QString &FMessage) {
  const QString Satir = Sifrele(CMesajOnEki + FMessage);
  if (FSunucu) {
    for (const auto &C : FSunucu->Istemciler)
      if (C->Girdi && C->Socket)
        SatirGonder(C->Socket, Satir);
    return;
  }
  // A client sends on an open, signed-in link only; otherwise the text is dropped.
  if (GelenAyarlarData.ServerCalisma || FKimlikDurumu != skdTamam)
    return;
  if (FClientSocket && FClientSocket->isEncrypted())
    SatirGonder(FClientSocket.get(), Satir);
}

void TDkKPassword::CloseDelayed() {
  if (!FSunucu)
    return;
  FSunucu->Dinleyici.close();
  FSunucu->Http.close();
  for (const auto &C : FSunucu->Istemciler)
    if (C->Socket) {
      C->Socket->flush();
      C->Socket->disconnectFromHost();
    }
}

QString TDkKPassword::DuyuruMetni(const QString &AId) const {
  return QStringLiteral("ID=") + AId + QStringLiteral("\r\n") + HesapsizMetin(ServerGelenMesaj.Text());
}

void TDkKPassword::AyarYaz(const QString &AKey, const QString &AValue) {
  const QString Dosya = IniFileName();
  QDir().mkpath(QFileInfo(Dosya).absolutePath());
  TMemIniFile Ini(Dosya);
  Ini.WriteString(CSection, AKey, AValue);
  Ini.UpdateFile();
}

QString TDkKPassword::AyarOku(const QString &AKey) {
  try {
    TMemIniFile Ini(IniFileName());
    return Ini.ReadString(CSection, AKey, QString());
  } catch (const Exception &) {
    return QString();
  }
}

QString TDkKPassword::KayitliParmakIzi() { return AyarOku(QStringLiteral("FServerParmakIzi")).trimmed(); }

void TDkKPassword::ClientClose() {
  FKimlikDurumu = skdYok;
  FClientTampon.clear();
  // A close of our own is no drop of the link.
  const bool Onceki = FKendisiKapatiyor;
  FKendisiKapatiyor = true;
  if (FClientSocket && FClientSocket->state() != QAbstractSocket::UnconnectedState)
    FClientSocket->abort();
  FKendisiKapatiyor = Onceki;
}

void TDkKPassword::ClientConnect() {
  ClientClose();
  DataOK = false;
  FYenidenKabul = false;
  if (!FYenidenBaglaniyor)
    FGirisKabul = false;
  FBekleyenParmakIzi.clear();
  QString Host = GelenAyarlarData.ServerIp.section(QLatin1Char('/'), 0, 0).trimmed();
  if (Host.isEmpty())
    Host = QStringLiteral("127.0.0.1");
  bool Ok = false;
  const uint Port = GelenAyarlarData.ServerPort.trimmed().toUInt(&Ok);
  if (!Ok || Port == 0 || Port > 65535) {
    DataOK = true;
    return;
  }
  ClientSocket()->connectToHostEncrypted(Host, quint16(Port));
}

void TDkKPassword::ClientSifrelendi() {
  // The server's identity against the pinned one.
  const QString Izi = DkSunucuKimligi::ParmakIzi(FClientSocket->peerCertificate());
  const QString Kayitli = KayitliParmakIzi();
  if (Kayitli.isEmpty()) {
    // A reconnect never trusts a new server by itself.
    if (FYenidenBaglaniyor) {
      ClientClose();
      return;
    }
    FKimlikDurumu = skdBilinmiyor;
    FBekleyenParmakIzi = Izi;
    DataOK = true;
    return;
  }
  if (Izi.isEmpty() || Izi.compare(Kayitli, Qt::CaseInsensitive) != 0) {
    ClientClose();
    FKimlikDurumu = skdDegisti;
    DataOK = true;
    return;
  }
  FKimlikDurumu = skdTamam;
  GirisIstegiGonder();
}

void TDkKPassword::SunucuyaGuven() {
  if (FKimlikDurumu != skdBilinmiyor || FBekleyenParmakIzi.isEmpty())
    return;
  AyarYaz(QStringLiteral("FServerParmakIzi"), FBekleyenParmakIzi);
  FKimlikDurumu = skdTamam;
  DataOK = false;
  GirisIstegiGonder();
}

void TDkKPassword::GirisIstegiGonder() {
  // The reconnect timer's connection signs in again with the last request.
  if (!FYenidenBaglaniyor || FSonIstek.isEmpty()) {
    FSonIstek = QStringList{QStringLiteral("PROGRAM=") + ProgramAdi(), QStringLiteral("PRGKODU=") + ProgramKodu,
                            QStringLiteral("USERNAME=") + GelenAyarlarData.KullaniciAdi,
                            QStringLiteral("PASSWORD=") + GelenAyarlarData.KullaniciSifresi}
                    .join(QStringLiteral("^M"));
  }
  if (ClientSocket()->write(Sifrele(FSonIstek).toLatin1() + "\r\n") < 0)
    DataOK = true;
}

void TDkKPassword::ClientSatirlariOku() {
  FClientTampon += FClientSocket->readAll();
  for (;;) {
    const int Son = int(FClientTampon.indexOf('\n'));
    if (Son < 0)
      break;
    QByteArray L = FClientTampon.left(Son);
    FClientTampon.remove(0, Son + 1);
    while (!L.isEmpty() && (L.endsWith('\r') || L.endsWith('\n')))
      L.chop(1);
    const QString Metin = SifreCoz(QString::fromLatin1(L));
    if (Metin.startsWith(CMesajOnEki)) {
      if (OnTCPMessage)
        OnTCPMessage(Metin.mid(CMesajOnEki.size()));
      continue;
    }
    // The reply of a reconnect's sign-in changes nothing; a refusal (the login is no longer
    // good, the server closes the link) ends the reconnecting.
    if (FYenidenBaglaniyor) {
      TStringList Cevap;
      Cevap.SetText(QString(Metin).replace(QStringLiteral("^M"), QStringLiteral("\r\n")));
      if (!Cevap.Values(QStringLiteral("SERVER_ERROR")).trimmed().isEmpty()) {
        FYenidenBaglan->stop();
        FYenidenBaglaniyor = false;
        FGirisKabul = false;
      } else {
        FYenidenKabul = true;
      }
      continue;
    }
    ServerGelenMesaj.Clear();
    ServerGelenMesaj.SetText(QString(Metin).replace(QStringLiteral("^M"), QStringLiteral("\r\n")));
    FGirisKabul = ServerGelenMesaj.Values(QStringLiteral("SERVER_ERROR")).trimmed().isEmpty();
    DataOK = true;
  }
  if (FClientTampon.size() > CSatirSiniri)
    FClientSocket->abort();
}

void TDkKPassword::ClientKoptu() {
  DataOK = true;
  if (FKendisiKapatiyor)
    return;
  // A signed-in client whose link drops while no dialog is open reconnects (the program
  // server closes a refused login's connection: that is no drop).
  if (GelenAyarlarData.ServerCalisma || FDialog || FKimlikDurumu == skdDegisti || !FDkGenel || !FGirisKabul)
    return;
  if (FYenidenBaglan->isActive())
    return;
  FYenidenBaglan->start(YenidenBaglanmaSuresi);
  if (OnClientState)
    OnClientState(8);
}

void TDkKPassword::YenidenBaglanTick() {
  // The link is back once the server accepted the login again.
  const bool Acik = FClientSocket && FClientSocket->isEncrypted() && FKimlikDurumu == skdTamam;
  if ((Acik && FYenidenKabul) || FDialog) {
    FYenidenBaglan->stop();
    FYenidenBaglaniyor = false;
    if (OnClientState)
      OnClientState(3);
    return;
  }
  // The login of this reconnect waits for its reply.
  if (Acik)
    return;
  FYenidenBaglaniyor = true;
  ClientConnect();
  QCoreApplication::processEvents();
}
// ---------------------------------------------------------------------------------------
// The application database account and the client's update.

QString TDkKPassword::UygulamaKullanicisi() const { return UygulamaHesabi.trimmed().toUpper(); }

QString TDkKPassword::UygulamaRolu() const { return UygulamaKullanicisi() + QStringLiteral("_ROL"); }

QString TDkKPassword::UygulamaSifresi() { return KorumaliOku(AyarOku(QStringLiteral("UYGULAMAHESABI"))); }

bool TDkKPassword::UygulamaHesabiHazirla(TADConnection *aConnection) {
  if (!FDkGenel || !FDkGenel->Yetkili || !aConnection || !aConnection->Connected() ||
      aConnection->RDBMSKind() == mkMSSQL || ParamValue(aConnection, QStringLiteral("Server")).trimmed().isEmpty())
    return false;
  const QString Kullanici = UygulamaKullanicisi(), Rol = UygulamaRolu();
  // Letters, digits and "_" only: the names go into the statements as they stand.
  static const QRegularExpression CAd(QStringLiteral("^[A-Z][A-Z0-9_]{0,30}$"));
  if (!CAd.match(Kullanici).hasMatch())
    return false;
  QString Sifre = UygulamaSifresi();
  if (Sifre.isEmpty())
    Sifre = DkSunucuKimligi::RastgeleSifre(32);
  if (Sifre.size() != 32)
    return false;
  const TADRDBMSKind Tur = aConnection->RDBMSKind();
  try {
    // The account, its role and every grant in one transaction: a sign-in cut short leaves
    // all of it or none (an account with some of its grants would let staff in with part
    // of the rights).
    if (!aConnection->InTransaction())
      aConnection->StartTransaction();
    // 1. The account (its password set again each time) and its role.
    aConnection->ExecSQL(QStringLiteral("CREATE OR ALTER USER %1 PASSWORD '%2'").arg(Kullanici, Sifre));
    const bool RolVar =
        VarToStr(aConnection->ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM RDB$ROLES WHERE RDB$ROLE_NAME = '%1'")
                                                .arg(Rol)))
            .toInt() > 0;
    if (!RolVar)
      aConnection->ExecSQL(QStringLiteral("CREATE ROLE %1").arg(Rol));
    // 2. Every object of the database to the role.
    struct TNesne {
      const char *Sorgu;
      const char *Hak;
    };
    const TNesne Nesneler[] = {
        {"SELECT RDB$RELATION_NAME FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0", "ALL ON %1"},
        {"SELECT RDB$PROCEDURE_NAME FROM RDB$PROCEDURES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND "
         "RDB$PACKAGE_NAME IS NULL",
         "EXECUTE ON PROCEDURE %1"},
        {"SELECT RDB$FUNCTION_NAME FROM RDB$FUNCTIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND "
         "RDB$PACKAGE_NAME IS NULL AND COALESCE(RDB$LEGACY_FLAG, 0) = 0",
         "EXECUTE ON FUNCTION %1"},
        {"SELECT RDB$PACKAGE_NAME FROM RDB$PACKAGES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0", "EXECUTE ON PACKAGE %1"},
        {"SELECT RDB$GENERATOR_NAME FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0",
         "USAGE ON SEQUENCE %1"},
        {"SELECT RDB$EXCEPTION_NAME FROM RDB$EXCEPTIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0",
         "USAGE ON EXCEPTION %1"},
    };
    for (const TNesne &N : Nesneler) {
      QStringList Adlar;
      {
        TADQuery Q;
        Q.SetConnection(aConnection);
        Q.SQL()->SetText(QString::fromLatin1(N.Sorgu));
        Q.Open();
        for (Q.First(); !Q.Eof(); Q.Next())
          Adlar << Q.Fields().Fields(0)->AsString().trimmed();
        Q.Close();
      }
      for (const QString &Ad : Adlar)
        aConnection->ExecSQL(QStringLiteral("GRANT ") + QString::fromLatin1(N.Hak).arg(QuoteSqlName(Ad, Tur)) +
                             QStringLiteral(" TO ") + Rol);
    }
    aConnection->ExecSQL(QStringLiteral("GRANT %1 TO %2").arg(Rol, Kullanici));
    aConnection->Commit();
  } catch (const Exception &) {
    try {
      aConnection->Rollback();
    } catch (const Exception &) {
    }
    return false;
  }
  // 3. The password, sealed.
  const QString Muhur = KorumaliYaz(Sifre);
  if (Muhur.isEmpty())
    return false;
  AyarYaz(QStringLiteral("UYGULAMAHESABI"), Muhur);
  return true;
}

bool TDkKPassword::SetupIndir(const QString &AHost, const QString &APort, const QString &AFile, qint64 ABoyut,
                              const std::function<void(qint64, qint64)> &AIlerleme) {
  if (ABoyut <= 0)
    return false;
  const QString Host = AHost.section(QLatin1Char('/'), 0, 0).trimmed();
  const QString Adres = QStringLiteral("http://") + (Host.isEmpty() ? QStringLiteral("127.0.0.1") : Host) +
                        QLatin1Char(':') + APort.trimmed() + QStringLiteral("/Setup/") +
                        QString::fromLatin1(QUrl::toPercentEncoding(ProgramAyarlari.SetupName));
  QNetworkAccessManager Nam;
  // Fetches an address into ADosya (or into ABellek when ADosya is null); false on any failure.
  auto Getir = [&](const QString &AUrl, QFile *ADosya, QByteArray *ABellek, qint64 AEnCok) {
    QNetworkRequest Istek{QUrl(AUrl)};
    Istek.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    std::unique_ptr<QNetworkReply> R(Nam.get(Istek));
    bool Bitti = false, Hata = false;
    qint64 Alinan = 0;
    QObject::connect(R.get(), &QIODevice::readyRead, R.get(), [&] {
      const QByteArray Parca = R->readAll();
      Alinan += Parca.size();
      if (Alinan > AEnCok) {
        Hata = true;
        R->abort();
        return;
      }
      if (ADosya ? ADosya->write(Parca) != Parca.size() : (ABellek->append(Parca), false))
        Hata = true;
    });
    QObject::connect(R.get(), &QNetworkReply::downloadProgress, R.get(), [&](qint64 AGelen, qint64 AToplam) {
      if (AIlerleme && ADosya)
        AIlerleme(AGelen, AToplam);
    });
    QObject::connect(R.get(), &QNetworkReply::finished, R.get(), [&] { Bitti = true; });
    MesajIsleyerekBekle([&] { return Bitti; }, 600000);
    if (!Bitti)
      R->abort();
    const QByteArray Kalan = R->readAll();
    if (!Kalan.isEmpty() && !Hata) {
      Alinan += Kalan.size();
      if (ADosya)
        Hata = ADosya->write(Kalan) != Kalan.size();
      else
        ABellek->append(Kalan);
    }
    return Bitti && !Hata && R->error() == QNetworkReply::NoError &&
           R->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200 && Alinan <= AEnCok;
  };
  QFile::remove(AFile);
  QDir().mkpath(QFileInfo(AFile).absolutePath());
  bool Tamam = false;
  {
    QFile F(AFile);
    if (F.open(QIODevice::WriteOnly | QIODevice::Truncate))
      Tamam = Getir(Adres, &F, nullptr, ABoyut) && F.flush();
    F.close();
  }
  QByteArray Imza;
  Tamam = Tamam && QFileInfo(AFile).size() == ABoyut && Getir(Adres + QStringLiteral(".sig"), nullptr, &Imza, 1024);
  if (Tamam) {
    QFile F(AFile);
    Tamam = F.open(QIODevice::ReadOnly) &&
            DkSunucuKimligi::ImzaDogru(F.readAll(), Imza, DkSunucuKimligi::YayinciAnahtari());
  }
  if (!Tamam) {
    QFile::remove(AFile);
    return false;
  }
  QFile::setPermissions(AFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  return true;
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
  } else if (G.DatabaseType == dbtSQLServer) {
    aServer = AKPasswordData.ServerIp;
  } else {
    // The program server's machine (as the connection to it went) with the port of its
    // database server.
    QString Host = AKPasswordData.ServerIp.section(QLatin1Char('/'), 0, 0).trimmed();
    if (Host.isEmpty())
      Host = QStringLiteral("127.0.0.1");
    const QString Port = aServer.contains(QLatin1Char('/')) ? aServer.section(QLatin1Char('/'), 1).trimmed() : QString();
    aServer = Port.isEmpty() ? Host : Host + QLatin1Char('/') + Port;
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
    const bool Yonetici = YoneticiKullanicisi(AKPasswordData.KullaniciAdi);
    // Staff on a database server work with the application account.
    const QString Uygulama = Yonetici || MsSql || aServer.trimmed().isEmpty() ? QString() : UygulamaSifresi();
    if (!Uygulama.isEmpty()) {
      P->Add(QStringLiteral("User_Name=") + UygulamaKullanicisi());
      P->Add(QStringLiteral("Password=") + Uygulama);
      P->Add(QStringLiteral("RoleName=") + UygulamaRolu());
      return;
    }
    P->Add(QStringLiteral("User_Name=") + (MsSql ? QStringLiteral("sa") : QStringLiteral("SYSDBA")));
    QString Sifre = AKPasswordData.LoginKullaniciSifresi;
    // A staff member on the embedded engine signs in with the database password the
    // administrator left here.
    if (!Yonetici) {
      const QString Hatirlanan = ReadDBAdminPasswordFromIni();
      if (!Hatirlanan.isEmpty())
        Sifre = Hatirlanan;
    }
    P->Add(QStringLiteral("Password=") + Sifre);
  } else {
    // The account the program server handed out; the administrator's password is never
    // sent: he connects with the one he typed, which the server checked.
    const QString Kullanici = ServerGelenMesaj.Values(QStringLiteral("SERVER_USERNAME"));
    QString Sifre = ServerGelenMesaj.Values(QStringLiteral("SERVER_PASSWORD"));
    if (Sifre.isEmpty() && YoneticiKullanicisi(Kullanici))
      Sifre = AKPasswordData.KullaniciSifresi;
    P->Add(QStringLiteral("User_Name=") + Kullanici);
    P->Add(QStringLiteral("Password=") + Sifre);
    if (!MsSql && Kullanici.compare(UygulamaKullanicisi(), Qt::CaseInsensitive) == 0)
      P->Add(QStringLiteral("RoleName=") + UygulamaRolu());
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
