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
#include <QSocketNotifier>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <list>
#include <type_traits>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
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
// A connection that sends no login request in this time after its TLS handshake is closed.
constexpr qint64 CIstekSuresi = 10000;
// A connection whose TLS handshake has not ended in this time is closed.
constexpr qint64 CElSikismaSuresi = 3000;
// Connections of one address that have not signed in (in their handshake or before their
// login request): at most this many. A further one takes the place of the oldest of them,
// so that idle connections of an address cannot keep a desk of that address out.
constexpr int CBekleyenSiniri = 8;
// All line connections of one address (its signed-in desks too); a further one is
// refused at once.
constexpr int CAdresSiniri = 64;
// Connections of one address to the update server; a further one is refused at once.
constexpr int CHttpAdresSiniri = 4;
// All connections of both servers together: at most this many, and always this many
// descriptors fewer than the process may open (the databases, files and the window
// system need theirs).
constexpr int CToplamUstSinir = 1024;
constexpr int CToplamAltSinir = 16;
constexpr int CTanimlayiciPayi = 256;
// Connections the system keeps until the server takes them.
constexpr int CBaglantiKuyrugu = 1024;
// How often the time limits of the connections and the refused logins are looked at.
constexpr int CTaramaAraligi = 250;
// Refused logins of one address: each one moves the time from which the address's next
// login is checked again one more second ahead of the refusal, but never more than 30 s;
// a login that comes before it is told at once that the server is busy, its password
// unchecked. Once that time has come the count falls by one for every 10 s the address
// stays quiet, and an address whose count has fallen to nothing is forgotten. At most this
// many addresses are kept.
constexpr qint64 CRetAdimi = 1000;
constexpr qint64 CEnCokBekleme = 30000;
constexpr qint64 CDususSuresi = 10000;
constexpr int CRetTablosuSiniri = 4096;
// A closed connection whose last reply the peer does not take is dropped after this.
constexpr int CKapanisSuresi = 1000;
// A listener that runs out of descriptors waits before it takes connections again
// (doubling up to the longest wait, or at once when one of its connections closes).
constexpr int CIlkBekleme = 50;
constexpr int CEnUzunBekleme = 1000;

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

// The descriptors the process may open: raised to the hard limit, so that the connections
// the server takes fit beside the rest of the program's.
rlim_t TanimlayiciSiniri() {
  rlimit R{};
  if (getrlimit(RLIMIT_NOFILE, &R) != 0)
    return 1024;
  if (R.rlim_cur != RLIM_INFINITY && (R.rlim_max == RLIM_INFINITY || R.rlim_cur < R.rlim_max)) {
    rlimit Yeni = R;
    Yeni.rlim_cur = R.rlim_max;
    if (setrlimit(RLIMIT_NOFILE, &Yeni) == 0)
      R = Yeni;
  }
  return R.rlim_cur;
}

// Closes a connection. AYazilsin: what is still to be written goes out first (a refusal
// reaches its peer), but the peer gets no more than a moment for it; otherwise at once.
void SoketBirak(QAbstractSocket *S, bool AYazilsin) {
  if (!S)
    return;
  S->disconnect();
  if (!AYazilsin)
    S->abort();
  if (S->state() == QAbstractSocket::UnconnectedState) {
    S->deleteLater();
    return;
  }
  QObject::connect(S, &QAbstractSocket::disconnected, S, &QObject::deleteLater);
  QTimer::singleShot(CKapanisSuresi, S, [S] {
    S->abort();
    S->deleteLater();
  });
  S->disconnectFromHost();
}

// A listening TCP socket that takes every connection as it comes, with the address it
// comes from; one whose descriptor the process cannot open waits in the system's queue
// while the listener pauses, instead of being asked for again at once.
class TSunucuDinleyici {
public:
  TSunucuDinleyici() {
    FBekleme.setSingleShot(true);
    QObject::connect(&FBekleme, &QTimer::timeout, &FBekleme, [this] {
      if (FBildirim)
        Bildir(FBildirim.get(), true);
    });
  }
  ~TSunucuDinleyici() { Kapat(); }

  // The taken connection's descriptor (nonblocking) and the peer's address.
  std::function<void(int, const QHostAddress &)> Gelen;

  // Listens on APort of every IPv4 address; false when it cannot (AKullanimda: the port
  // is taken).
  bool Dinle(quint16 APort, bool &AKullanimda) {
    Kapat();
    AKullanimda = false;
    const int Fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (Fd < 0)
      return false;
    const int Bir = 1;
    ::setsockopt(Fd, SOL_SOCKET, SO_REUSEADDR, &Bir, sizeof Bir);
    sockaddr_in Adres{};
    Adres.sin_family = AF_INET;
    Adres.sin_port = htons(APort);
    Adres.sin_addr.s_addr = htonl(INADDR_ANY);
    if (::bind(Fd, reinterpret_cast<sockaddr *>(&Adres), sizeof Adres) != 0 || ::listen(Fd, CBaglantiKuyrugu) != 0) {
      AKullanimda = errno == EADDRINUSE;
      ::close(Fd);
      return false;
    }
    FFd = Fd;
    FBildirim = std::make_unique<QSocketNotifier>(qintptr(Fd), QSocketNotifier::Read);
    QObject::connect(FBildirim.get(), &QSocketNotifier::activated, FBildirim.get(), [this] { Al(); });
    return true;
  }
  void Kapat() {
    FBekleme.stop();
    FBildirim.reset();
    if (FFd >= 0)
      ::close(FFd);
    FFd = -1;
  }
  bool Dinliyor() const { return FFd >= 0; }
  // A descriptor became free: a listener that waits for one takes connections again.
  void Surdur() {
    if (FBekleme.isActive()) {
      FBekleme.stop();
      if (FBildirim)
        Bildir(FBildirim.get(), true);
    }
  }

private:
  // Switches the notifier, without the sanitizer's check of its dynamic type: that check
  // opens a pipe of its own to read the object, and the listener switches it just when
  // the process has no descriptor left, so the check would take it for a broken object.
  __attribute__((no_sanitize("vptr"))) static void Bildir(QSocketNotifier *ABildirim, bool AAcik) {
    ABildirim->setEnabled(AAcik);
  }
  void Al() {
    // A burst is taken in slices, so that the desks' own traffic goes on between them.
    for (int N = 0; N < 64 && FFd >= 0; ++N) {
      sockaddr_in Adres{};
      socklen_t Boy = sizeof Adres;
      const int Fd = ::accept4(FFd, reinterpret_cast<sockaddr *>(&Adres), &Boy, SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (Fd >= 0) {
        FBeklemeMs = 0;
        if (Gelen)
          Gelen(Fd, QHostAddress(ntohl(Adres.sin_addr.s_addr)));
        else
          ::close(Fd);
        continue;
      }
      switch (errno) {
      case EINTR:
      case ECONNABORTED:
      case EPROTO:
      case EPERM:
        continue;
      case EMFILE:
      case ENFILE:
      case ENOBUFS:
      case ENOMEM:
        // No descriptor for it: the connection waits in the queue while the listener
        // pauses.
        FBeklemeMs = FBeklemeMs == 0 ? CIlkBekleme : qMin(FBeklemeMs * 2, CEnUzunBekleme);
        Bildir(FBildirim.get(), false);
        FBekleme.start(FBeklemeMs);
        return;
      default:
        // EAGAIN: nothing more waiting.
        return;
      }
    }
  }

  int FFd = -1;
  std::unique_ptr<QSocketNotifier> FBildirim;
  QTimer FBekleme;
  int FBeklemeMs = 0;
};

// Refused logins of one address (times of the server's clock).
struct TAdresRetleri {
  int Ret = 0;
  // From this time the address's next login is checked again.
  qint64 Serbest = 0;
  // From this time on the count falls (moved on by the steps it has fallen since).
  qint64 Dusus = 0;
  // The last refusal.
  qint64 SonRet = 0;
};

} // namespace

// One connected client workstation of the program server, from the moment it is taken.
struct TTcpSrvClient {
  QPointer<QSslSocket> Socket;
  QString Adres;
  // When it was taken and when its TLS handshake ended (-1: not yet), by the server's clock.
  qint64 Gelis = 0;
  qint64 Sifrelendi = -1;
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
};

// One connection to the update server.
struct THttpIstemci {
  QPointer<QTcpSocket> Socket;
  QString Adres;
  // When it was taken, and when the peer last took a part of the answer.
  qint64 Gelis = 0;
  qint64 SonIlerleme = 0;
  QByteArray Tampon;
  // Its request was answered (a download may still be going out).
  bool Yanitlandi = false;
};

// The listening side: the TLS line server, its clients and the HTTP update server.
struct TDkKPasswordSunucu {
  explicit TDkKPasswordSunucu(TDkKPassword *AK);
  ~TDkKPasswordSunucu();
  TDkKPassword *K;
  QSslConfiguration TlsAyari;
  TSunucuDinleyici Dinleyici;
  TSunucuDinleyici Http;
  // The parent of every connection's socket.
  QObject Soketler;
  std::list<std::unique_ptr<TTcpSrvClient>> Istemciler;
  std::list<std::unique_ptr<THttpIstemci>> HttpIstemciler;
  // Refused logins per address.
  QHash<QString, TAdresRetleri> Retler;
  // All connections together may be at most this many.
  int ToplamSiniri = CToplamAltSinir;
  QTimer Tarama;
  QElapsedTimer GercekSaat;

  qint64 Simdi() const { return K->SunucuSaati ? K->SunucuSaati() : GercekSaat.elapsed(); }
  // Whether a new connection of AAdres may be taken (making room where an older one has to
  // give way), and its record and socket made from the descriptor (nullptr: refused and
  // closed).
  bool Yer(const QString &AAdres, bool AHttp);
  template <class TKayit, class TSoket>
  TKayit *Yeni(int ADescriptor, const QHostAddress &AAdres, std::list<std::unique_ptr<TKayit>> &AListe);
  void Gelen(int ADescriptor, const QHostAddress &AAdres);
  void HttpGelen(int ADescriptor, const QHostAddress &AAdres);
  void Sifrelendi(TTcpSrvClient *C);
  void Oku(TTcpSrvClient *C);
  bool Satir(TTcpSrvClient *C, const QByteArray &ASatir);
  QString Yanit(const QString &AIstek, const QString &AMesgul, bool &AKabul, QString &AKullanici, QString &AProgram);
  QString Mesgul(const QString &AAdres, qint64 ASimdi);
  void RetSay(const QString &AAdres, bool AKabul, qint64 ASimdi);
  template <class TKayit> void Cikar(std::list<std::unique_ptr<TKayit>> &AListe, TKayit *C, bool AYazilsin);
  void Kapat(TTcpSrvClient *C, bool AYazilsin = false);
  void HttpKapat(THttpIstemci *C);
  void Tara();
  void Yay(TTcpSrvClient *AGonderen, const QString &AMetin);
  void HttpIstegi(THttpIstemci *C);
};

TDkKPasswordSunucu::TDkKPasswordSunucu(TDkKPassword *AK) : K(AK) {
  GercekSaat.start();
  Dinleyici.Gelen = [this](int D, const QHostAddress &A) { Gelen(D, A); };
  Http.Gelen = [this](int D, const QHostAddress &A) { HttpGelen(D, A); };
  QObject::connect(&Tarama, &QTimer::timeout, &Tarama, [this] { Tara(); });
  Tarama.start(CTaramaAraligi);
}

TDkKPasswordSunucu::~TDkKPasswordSunucu() {
  // No socket's event reaches the server while it goes.
  Tarama.stop();
  Dinleyici.Kapat();
  Http.Kapat();
  for (QObject *O : Soketler.children())
    if (auto *S = qobject_cast<QAbstractSocket *>(O)) {
      S->disconnect();
      S->abort();
    }
}

namespace {

// The refused logins of an address after the time it stayed quiet once it was free again.
void RetDusur(TAdresRetleri &R, qint64 ASimdi) {
  const qint64 Adim = (ASimdi - R.Dusus) / CDususSuresi;
  if (Adim <= 0)
    return;
  R.Ret = int(qMax<qint64>(0, R.Ret - Adim));
  R.Dusus += Adim * CDususSuresi;
}

bool Unutulur(const TAdresRetleri &R, qint64 ASimdi) { return R.Ret == 0 && ASimdi >= R.Serbest; }

} // namespace

bool TDkKPasswordSunucu::Yer(const QString &AAdres, bool AHttp) {
  int AdresSatir = 0, AdresHttp = 0;
  TTcpSrvClient *AdresinEskisi = nullptr;
  int AdresBekleyen = 0;
  for (const auto &C : Istemciler) {
    if (C->Adres != AAdres)
      continue;
    ++AdresSatir;
    if (!C->Girdi) {
      ++AdresBekleyen;
      if (!AdresinEskisi)
        AdresinEskisi = C.get();
    }
  }
  for (const auto &H : HttpIstemciler)
    if (H->Adres == AAdres)
      ++AdresHttp;
  if (AHttp) {
    if (AdresHttp >= CHttpAdresSiniri)
      return false;
  } else {
    // The newest connection of an address takes the place of its oldest one that has not
    // signed in: idle ones and unfinished handshakes never hold the door shut.
    if (AdresBekleyen >= CBekleyenSiniri && AdresinEskisi) {
      Kapat(AdresinEskisi);
      --AdresSatir;
    }
    if (AdresSatir >= CAdresSiniri)
      return false;
  }
  if (int(Istemciler.size() + HttpIstemciler.size()) < ToplamSiniri)
    return true;
  // All places taken: the oldest waiting connection of the address with the most of them
  // (an update request not yet answered counts as waiting) makes room, else the new one
  // is refused.
  QHash<QString, int> Bekleyenler;
  for (const auto &C : Istemciler)
    if (!C->Girdi)
      ++Bekleyenler[C->Adres];
  for (const auto &H : HttpIstemciler)
    if (!H->Yanitlandi)
      ++Bekleyenler[H->Adres];
  QString EnCok;
  int EnCokSayi = 0;
  for (auto It = Bekleyenler.cbegin(); It != Bekleyenler.cend(); ++It)
    if (It.value() > EnCokSayi) {
      EnCok = It.key();
      EnCokSayi = It.value();
    }
  if (EnCokSayi == 0)
    return false;
  // The lists keep the order in which the connections came.
  TTcpSrvClient *Satir = nullptr;
  for (const auto &C : Istemciler)
    if (!C->Girdi && C->Adres == EnCok) {
      Satir = C.get();
      break;
    }
  THttpIstemci *Istek = nullptr;
  for (const auto &H : HttpIstemciler)
    if (!H->Yanitlandi && H->Adres == EnCok) {
      Istek = H.get();
      break;
    }
  if (Satir && (!Istek || Satir->Gelis <= Istek->Gelis))
    Kapat(Satir);
  else
    HttpKapat(Istek);
  return true;
}

template <class TKayit, class TSoket>
TKayit *TDkKPasswordSunucu::Yeni(int ADescriptor, const QHostAddress &AAdres,
                                 std::list<std::unique_ptr<TKayit>> &AListe) {
  const QString Adres = AAdres.toString();
  // Beyond the limits a connection is closed before any TLS work is done for it.
  if (!Yer(Adres, std::is_same_v<TKayit, THttpIstemci>)) {
    ::close(ADescriptor);
    return nullptr;
  }
  auto *S = new TSoket(&Soketler);
  if (!S->setSocketDescriptor(ADescriptor)) {
    delete S;
    ::close(ADescriptor);
    return nullptr;
  }
  auto R = std::make_unique<TKayit>();
  R->Socket = S;
  R->Adres = Adres;
  R->Gelis = Simdi();
  AListe.push_back(std::move(R));
  return AListe.back().get();
}

void TDkKPasswordSunucu::Gelen(int ADescriptor, const QHostAddress &AAdres) {
  TTcpSrvClient *P = Yeni<TTcpSrvClient, QSslSocket>(ADescriptor, AAdres, Istemciler);
  if (!P)
    return;
  QSslSocket *S = P->Socket;
  P->ConnectTime = QDateTime::currentDateTime();
  S->setSslConfiguration(TlsAyari);
  QObject::connect(S, &QSslSocket::encrypted, S, [this, P] { Sifrelendi(P); });
  QObject::connect(S, &QIODevice::readyRead, S, [this, P] {
    if (P->Sifrelendi >= 0)
      Oku(P);
  });
  // A background error or a drop closes that client only.
  QObject::connect(S, &QAbstractSocket::errorOccurred, S, [this, P](QAbstractSocket::SocketError) { Kapat(P); });
  QObject::connect(S, &QAbstractSocket::disconnected, S, [this, P] { Kapat(P); });
  S->startServerEncryption();
}

void TDkKPasswordSunucu::Sifrelendi(TTcpSrvClient *C) {
  C->Sifrelendi = Simdi();
  if (C->Socket && C->Socket->bytesAvailable() > 0)
    Oku(C);
}

template <class TKayit>
void TDkKPasswordSunucu::Cikar(std::list<std::unique_ptr<TKayit>> &AListe, TKayit *C, bool AYazilsin) {
  for (auto It = AListe.begin(); It != AListe.end(); ++It)
    if (It->get() == C) {
      // Out of the tables at once; the socket goes at once or once its last reply is written.
      QPointer<QAbstractSocket> S = C->Socket.data();
      AListe.erase(It);
      SoketBirak(S, AYazilsin);
      // A descriptor is free again.
      Dinleyici.Surdur();
      Http.Surdur();
      return;
    }
}

void TDkKPasswordSunucu::Kapat(TTcpSrvClient *C, bool AYazilsin) { Cikar(Istemciler, C, AYazilsin); }

void TDkKPasswordSunucu::HttpKapat(THttpIstemci *C) { Cikar(HttpIstemciler, C, false); }

void TDkKPasswordSunucu::Tara() {
  const qint64 T = Simdi();
  // Handshakes and login requests that take too long.
  std::vector<TTcpSrvClient *> Gecikenler;
  for (const auto &C : Istemciler)
    if (C->Sifrelendi < 0 ? T - C->Gelis >= CElSikismaSuresi
                          : !C->IstekGeldi && !C->Girdi && T - C->Sifrelendi >= CIstekSuresi)
      Gecikenler.push_back(C.get());
  for (TTcpSrvClient *C : Gecikenler)
    Kapat(C);
  // A request must come within the time; a download goes on while the peer takes it.
  std::vector<THttpIstemci *> HttpGecikenler;
  for (const auto &H : HttpIstemciler)
    if (T - (H->Yanitlandi ? H->SonIlerleme : H->Gelis) >= CIstekSuresi)
      HttpGecikenler.push_back(H.get());
  for (THttpIstemci *H : HttpGecikenler)
    HttpKapat(H);
  // Addresses quiet long enough are forgotten.
  for (auto It = Retler.begin(); It != Retler.end();) {
    RetDusur(It.value(), T);
    if (Unutulur(It.value(), T))
      It = Retler.erase(It);
    else
      ++It;
  }
}

QString TDkKPasswordSunucu::Mesgul(const QString &AAdres, qint64 ASimdi) {
  const auto It = Retler.find(AAdres);
  if (It == Retler.end())
    return QString();
  RetDusur(It.value(), ASimdi);
  if (ASimdi >= It->Serbest)
    return QString();
  TDkGenelCmp &G = *K->FDkGenel;
  const qint64 Saniye = (It->Serbest - ASimdi + 999) / 1000;
  return G._(QStringLiteral("Program sunucusu bu adresten gelen hatalı girişleri geri çevirmekle meşgul. Lütfen %1 "
                            "saniye sonra tekrar deneyiniz."))
      .arg(Saniye);
}

void TDkKPasswordSunucu::RetSay(const QString &AAdres, bool AKabul, qint64 ASimdi) {
  if (AKabul) {
    Retler.remove(AAdres);
    return;
  }
  if (!Retler.contains(AAdres) && Retler.size() >= CRetTablosuSiniri) {
    // A full table: the quiet addresses go, and if none is, the one refused longest ago.
    Tara();
    if (Retler.size() >= CRetTablosuSiniri) {
      auto Eski = Retler.begin();
      for (auto It = Retler.begin(); It != Retler.end(); ++It)
        if (It->SonRet < Eski->SonRet)
          Eski = It;
      Retler.erase(Eski);
    }
  }
  TAdresRetleri &R = Retler[AAdres];
  RetDusur(R, ASimdi);
  ++R.Ret;
  R.SonRet = ASimdi;
  R.Serbest = ASimdi + qMin(qint64(R.Ret) * CRetAdimi, CEnCokBekleme);
  R.Dusus = R.Serbest;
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
    // The line may have closed this client (its record is then gone).
    if (!Satir(C, L))
      return;
  }
  if (C->Tampon.size() > CSatirSiniri)
    Kapat(C);
}

void TDkKPasswordSunucu::Yay(TTcpSrvClient *AGonderen, const QString &AMetin) {
  const QString Satir = Sifrele(CMesajOnEki + AMetin);
  for (const auto &C : Istemciler)
    if (C.get() != AGonderen && C->Girdi && C->Socket)
      K->SatirGonder(C->Socket, Satir);
}

bool TDkKPasswordSunucu::Satir(TTcpSrvClient *C, const QByteArray &ASatir) {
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
      return true;
    QString Ileti = Metin.mid(CMesajOnEki.size());
    if (Ileti.startsWith(QLatin1String("ID=")))
      Ileti = HesapsizMetin(Ileti);
    if (Ileti.trimmed() != QLatin1String("#02"))
      Yay(C, Ileti);
    if (K->OnTCPMessage)
      K->OnTCPMessage(Ileti);
    return true;
  }
  // 3. A text that is no login request gets no reply.
  if (!Metin.contains(QLatin1String("USERNAME")))
    return true;
  C->IstekGeldi = true;
  // While the address's refused logins hold it back its login is not checked: it is told
  // at once that the server is busy with this address, so that logins sent faster, or
  // over many connections, learn nothing more.
  const qint64 T = Simdi();
  const QString MesgulMetni = Mesgul(C->Adres, T);
  bool Kabul = false;
  const QString Adres = C->Adres;
  QString Kullanici, Program;
  const QString Cevap = Sifrele(Yanit(Metin, MesgulMetni, Kabul, Kullanici, Program));
  if (MesgulMetni.isEmpty())
    RetSay(Adres, Kabul, T);
  // The host's check may have let events run, among them this connection's close.
  if (std::none_of(Istemciler.begin(), Istemciler.end(), [C](const auto &I) { return I.get() == C; }))
    return false;
  C->Girdi = Kabul;
  if (Kabul) {
    C->UserName = Kullanici;
    C->ClientProg = Program;
  }
  K->SatirGonder(C->Socket, Cevap);
  // A refused connection closes once its reply is written.
  if (Kabul)
    return true;
  Kapat(C, true);
  return false;
}

QString TDkKPasswordSunucu::Yanit(const QString &AIstek, const QString &AMesgul, bool &AKabul, QString &AKullanici,
                                 QString &AProgram) {
  TDkGenelCmp &G = *K->FDkGenel;
  TStringList Istek;
  Istek.SetText(QString(AIstek).replace(QStringLiteral("^M"), QStringLiteral("\r\n")));
  // 1.
  K->GelenMesajStr.Assign(&Istek);
  const QString Kullanici = Istek.Values(QStringLiteral("USERNAME"));
  const QString Sifre = Istek.Values(QStringLiteral("PASSWORD"));
  const QString Hatali = G._(QStringLiteral("Hatalı Kullanıcı Adı veya Parolası!."));
  QString BlPerKodu, Yetkiler, Hata = AMesgul, HesapAdi, HesapSifresi;
  // 2. The user check: the database administrator against the password this
  // workstation signed in with, staff through the host.
  const bool Yonetici = Kullanici == G.DBUserName || YoneticiKullanicisi(Kullanici);
  if (!Hata.isEmpty()) {
    // busy: nothing is checked
  } else if (Yonetici) {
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
  // 5. The reply. A busy reply says so (SERVER_BEKLE, the seconds to wait), so that a
  // reconnecting desk tries again rather than taking it for a refused login.
  QStringList Ciftler;
  Ciftler << QStringLiteral("USERNAME=") + Kullanici << QStringLiteral("SERVER_USERNAME=") + HesapAdi
          << QStringLiteral("SERVER_PASSWORD=") + HesapSifresi << QStringLiteral("SERVER_DBPATH=") + G.DBPath
          << QStringLiteral("SERVER_PERSONELBLKODU=") + (Yonetici ? QString() : BlPerKodu)
          << QStringLiteral("SERVER_ERROR=") + Hata << QStringLiteral("SERVER_SURUM=") + Surum
          << QStringLiteral("ISSETUPEXISTS=") + SetupVar << QStringLiteral("SETUPSIZE=") + SetupBoyutu
          << QStringLiteral("YETKILER=") + Yetkiler;
  if (!AMesgul.isEmpty())
    Ciftler << QStringLiteral("SERVER_BEKLE=1");
  Ciftler << K->EKParams;
  QString Metin = Ciftler.join(QStringLiteral("^M")) + QStringLiteral("\r\n");
  for (int I = 0; I < K->ConnectClientMesaj.Count(); ++I)
    Metin += K->ConnectClientMesaj.Get(I) + QStringLiteral("\r\n");
  AKullanici = Kullanici;
  AProgram = Istek.Values(QStringLiteral("PROGRAM"));
  return Metin;
}

void TDkKPasswordSunucu::HttpGelen(int ADescriptor, const QHostAddress &AAdres) {
  THttpIstemci *P = Yeni<THttpIstemci, QTcpSocket>(ADescriptor, AAdres, HttpIstemciler);
  if (!P)
    return;
  QTcpSocket *S = P->Socket;
  QObject::connect(S, &QIODevice::readyRead, S, [this, P] { HttpIstegi(P); });
  QObject::connect(S, &QIODevice::bytesWritten, S, [this, P](qint64) { P->SonIlerleme = Simdi(); });
  QObject::connect(S, &QAbstractSocket::errorOccurred, S, [this, P](QAbstractSocket::SocketError) { HttpKapat(P); });
  QObject::connect(S, &QAbstractSocket::disconnected, S, [this, P] { HttpKapat(P); });
}

void TDkKPasswordSunucu::HttpIstegi(THttpIstemci *C) {
  QTcpSocket *S = C->Socket;
  if (!S || C->Yanitlandi)
    return;
  QByteArray &Tampon = C->Tampon;
  Tampon += S->readAll();
  const int Son = int(Tampon.indexOf("\r\n\r\n"));
  if (Son < 0) {
    if (Tampon.size() > 8192)
      HttpKapat(C);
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
  C->Yanitlandi = true;
  C->SonIlerleme = Simdi();
  Tampon.clear();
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

bool TDkKPassword::ServerDinliyor() const { return FSunucu && FSunucu->Dinleyici.Dinliyor(); }

int TDkKPassword::SunucuBaglantiSayisi() const {
  return FSunucu ? int(FSunucu->Istemciler.size() + FSunucu->HttpIstemciler.size()) : 0;
}

int TDkKPassword::SunucuRetAdresSayisi() const { return FSunucu ? int(FSunucu->Retler.size()) : 0; }

void TDkKPassword::SunucuDurdur() {
  if (!FSunucu)
    return;
  // All clients disconnected, the listening sockets closed, the HTTP server stopped (the
  // server's own end), with FSunucu already empty meanwhile.
  std::unique_ptr<TDkKPasswordSunucu> S = std::move(FSunucu);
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
  // The clients have no certificates: no authority's is needed (nor loaded into every
  // connection's context).
  C.setPeerVerifyMode(QSslSocket::VerifyNone);
  C.setCaCertificates({});
  S->TlsAyari = C;
  // The connections fit below the descriptors the process may open.
  const rlim_t Sinir = TanimlayiciSiniri();
  S->ToplamSiniri = Sinir == RLIM_INFINITY ? CToplamUstSinir
                                           : int(qBound<rlim_t>(CToplamAltSinir, Sinir > CTanimlayiciPayi
                                                                                     ? Sinir - CTanimlayiciPayi
                                                                                     : CToplamAltSinir,
                                                                CToplamUstSinir));
  bool Kullanimda = false;
  if (!S->Dinleyici.Dinle(quint16(Port), Kullanimda)) {
    if (Kullanimda) {
      G.MesajBilgi(G._(QStringLiteral("Port çakışması tespit edildi.^MLütfen port ayarlarınızı kontrol ediniz."))
                       .replace(QStringLiteral("^M"), QStringLiteral("\r\n")),
                   G.MesajTipi);
      Abort();
    }
    return;
  }
  // The HTTP update server.
  const uint HttpPort = GelenAyarlarData.GuncellemePortu.trimmed().toUInt(&Ok);
  if (Ok && HttpPort > 0 && HttpPort <= 65535)
    S->Http.Dinle(quint16(HttpPort), Kullanimda);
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
  FSunucu->Dinleyici.Kapat();
  FSunucu->Http.Kapat();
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
  // The server does not wait for the login while the user reads the fingerprint (it
  // closes a connection without a login request): the login goes over a new connection,
  // whose server must have the identity just trusted.
  ClientConnect();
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
      // A server busy with refused logins of this address checked nothing: the timer
      // tries again.
      if (!Cevap.Values(QStringLiteral("SERVER_ERROR")).trimmed().isEmpty() &&
          Cevap.Values(QStringLiteral("SERVER_BEKLE")).trimmed().isEmpty()) {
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
