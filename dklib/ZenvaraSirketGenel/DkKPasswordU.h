#pragma once
// TDkKPassword: the login component of the hotel program. It shows the login dialog
// (TALK_PasswordF) and reports its result through its events, keeps the workstation's
// login settings in an INI file (passwords sealed with the user's data protection),
// works out the database location and connection parameters of server and client
// workstations, checks the user against the staff table and hands the signed-in user to
// the general component (DkGenel). It also brings the databases up to the program's
// schema level (ExecuteUpdate) on the administrator's road.
//
// Program server: a server-mode workstation on a Firebird server listens for the client
// workstations on ServerPort. The line protocol runs inside TLS only (1.2 or later) under
// the server's own key and self-signed certificate (Settings/Server/), which a client
// pins at its first connection. A client sends a login request line and gets one reply
// line; accepted connections then exchange "#MSG|" text lines, which the server relays.
// A refused login is answered at once and its connection closed. Each refused login of an
// address moves the time from which its next login is checked one more second ahead (at
// most 30 s); a login before it is answered at once that the server is busy with this
// address, its password unchecked. The count falls while the address is quiet, and quiet
// addresses are forgotten. Every connection is taken at once; those that have not signed
// in (TLS handshake within 3 s, login request within 10 s) are at most 8 per address, a
// further one taking the place of the oldest; connections per address and in all are
// capped below the descriptors the process may open (raised to the hard limit when the
// server starts), one beyond the cap closed before any TLS work.
// Staff on clients get the application database account (MISAFIRA_APP), never the
// administrator's password. The server also serves the offered client setup and its
// signature over HTTP on GuncellemePortu.
#include "platform/rtl/Classes.h"
#include "platform/ui/Forms.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/Events.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QSslSocket;
class QTimer;
struct TDkKPasswordSunucu;
class TADConnection;
class TALK_PasswordF;
class TControl;
class TDkGenelCmp;
class TJvMultiStringHolder;

// One set of login data: what the workstation keeps and what a sign-in gives.
struct TKPasswordData {
  // HTTP port of the program server's update server.
  QString GuncellemePortu;
  // User name and password as typed.
  QString KullaniciAdi;
  QString KullaniciSifresi;
  // Server mode: the workstation opens the database itself and serves other desks
  // ("Program Server Olarak Çalışacak"); off: client of a program server.
  bool ServerCalisma = true;
  // Host of the program server (client mode); what follows a "/" is not part of the
  // host the connection goes to.
  QString ServerIp;
  QString ServerPort;
  bool SifremiHatirla = false;
  // "Bağlantı kurulunca otomatik gizlen": kept and offered only.
  bool OtoGizlen = false;
  // The staff key (PERSONEL.BLPERKODU) of the user; "0" when none.
  QString BlPerKodu = QStringLiteral("0");
  // Client mode: the database folder the program server sent.
  QString DBPath;
  // The user name and password of the last accepted dialog.
  QString LoginKullaniciAdi;
  QString LoginKullaniciSifresi;
  // Program-server hosts used before (the dialog's host list).
  QStringList ServerIpList;
  // Server mode: the database server the workstation opens the databases on: empty for
  // the embedded engine on the data folder, else a Firebird server ("host" or
  // "host/port").
  QString DBServer;
};

// The setup file the program server offers its clients.
struct TProgramAyar {
  QString SetupName = QStringLiteral("Setup.exe");
};

// The staff table of the user check. DurumuAlani names the active flag (1 active): only
// active staff sign in; empty: the table has no such flag.
struct TPersonelTabloInfoRec {
  QString TabloAdi;
  QString KullaniciAdiAlani;
  QString PasswordAlani;
  QString AdiAlani;
  QString SoyadiAlani;
  QString PrimarkeyAlani;
  QString DurumuAlani = QStringLiteral("DURUMU");

  // The hotel database's staff table PERSONEL, as both programs sign in against it.
  static TPersonelTabloInfoRec Personel() {
    TPersonelTabloInfoRec R;
    R.TabloAdi = QStringLiteral("PERSONEL");
    R.KullaniciAdiAlani = QStringLiteral("USERNAME");
    R.PasswordAlani = QStringLiteral("USERPWD");
    R.AdiAlani = QStringLiteral("ADI");
    R.SoyadiAlani = QStringLiteral("SOYADI");
    R.PrimarkeyAlani = QStringLiteral("BLPERKODU");
    return R;
  }
};

class TDkKPassword : public TComponent {
public:
  explicit TDkKPassword(TComponent *AOwner = nullptr);
  ~TDkKPassword() override;
  QString ClassName() const override { return QStringLiteral("TDkKPassword"); }

  // The default login data (the host sets them; IniYukle overwrites them from the
  // settings file) and those of the current sign-in (the dialog's record after OK).
  TKPasswordData VarsayilanAyarlar;
  TKPasswordData GelenAyarlarData;
  TProgramAyar ProgramAyarlari;

  // --- Events.
  // At the start of Execute.
  TNotifyEvent BeforeExecute;
  // After the dialog closed, with its result, unless the general component's
  // ProgramiKapat is set.
  std::function<void(TObject *Sender, int AModalResult)> AfterExecute;
  // The dialog's OK with the entered data: the host connects the databases here; an
  // EAbort keeps the dialog open and saves nothing.
  std::function<void(TKPasswordData &KPasswordData)> OnOk;
  // The dialog's cancel button (Sender: the dialog); while assigned, the dialog does not
  // close itself on cancel.
  TNotifyEvent OnCancel;
  // The dialog is shown / closes.
  TNotifyEvent OnShow;
  TCloseEvent OnClose;
  // Program server: the state of the link to it (client: 8 dropped, 3 back again), a
  // staff login of a client to validate (server), and the text of a message line (both).
  std::function<void(int State)> OnClientState;
  std::function<void(const QString &UserName, const QString &UserPass, QString &BLPERKODU, QString &YETKILER)>
      OnClientUserControlEvent;
  std::function<void(const QString &FMessage)> OnTCPMessage;

  // --- Fields other parts read or set.
  // Extra lines the program server appends to every login reply (DBYolAyariYap adds to
  // it in server mode).
  TStringList ConnectClientMesaj;
  // Client mode: the lines of the program server's last login reply (NAME=VALUE).
  TStringList ServerGelenMesaj;
  // Server mode: the lines of the last login request.
  TStringList GelenMesajStr;
  // Set when the program server's reply or a connection error arrived.
  bool DataOK = false;
  // Set by Close: the dialog then does not sign in by itself.
  bool IlkGiris = false;
  // Set by Close: the cancel button then closes the dialog instead of firing OnCancel.
  bool K_PasswordClose = false;
  // The settings folder when not blank.
  QString IniFilePath;
  // A program started when a client signs in against its own machine (the local
  // program server).
  QString StartServerFileName;
  // Whether the dialog offers the check box "Bağlantı kurulunca otomatik gizlen".
  bool OtoGizlenCheckBox = false;
  // New generator system: the schema version is the generator VERSION_ID_GEN rather
  // than a GEN_IDT row.
  bool YeniGenSistemi = false;
  // An extra line appended to every login reply.
  QString EKParams;
  // The program's code sent in the login request (PRGKODU).
  QString ProgramKodu = QStringLiteral("MISAFIRA");
  // The application database account's user name (its role adds "_ROL").
  QString UygulamaHesabi = QStringLiteral("MISAFIRA_APP");
  // The version text of this program (SERVER_SURUM, and what a client compares it
  // with); empty: the product version of the running program file.
  QString ProgramSurumu;
  QString SurumMetni() const;
  // The client setup the program server offers: program folder + "Setup/" + SetupName.
  QString SetupDosyasi() const;
  // Client: the reconnect timer's interval after the link to the program server dropped.
  int YenidenBaglanmaSuresi = 10000;

  // The general component the login works with.
  TDkGenelCmp *DkGenel() const { return FDkGenel; }
  void SetDkGenel(TDkGenelCmp *AValue);

  // Runs the sign-in and answers the dialog's result: 1 OK, 2 cancelled. IsLogout: the
  // user logs off and on again (no automatic sign-in). Raises "DkGenel Library Not Found
  // or Not Linked" without a general component.
  int Execute(bool IsLogout);
  // The login dialog while it is open, else nullptr.
  TALK_PasswordF *K_Password() const;
  // Closes an open dialog from outside; the next dialog does not sign in by itself.
  void Close();

  // The settings file: AyarDizini + "Ini/" + Name + ".ini".
  QString IniFileName() const;
  // Reads the settings into KPasswordData (each key defaults to the field's value);
  // without a remembered password flag the password is emptied, empty ports become
  // "3055" and "3056".
  void IniYukle(TKPasswordData &KPasswordData);
  // Writes the settings (passwords sealed; the typed password only when it is to be
  // remembered). The file is written whole.
  void IniKaydet(const TKPasswordData &KPasswordData);
  // Remembers / reads the database administrator's password (key DBADMINPSW).
  void SaveDBAdminPasswordToIni(const QString &APsw);
  QString ReadDBAdminPasswordFromIni();

  // The login's settings folder: IniFilePath when it is not blank after trimming, else
  // the general component's data folder. Ends with "/".
  QString AyarDizini() const;

  // Program server: stops the server side (clients, listening socket, HTTP server); in
  // server mode on a Firebird server it then listens on ServerPort (TLS) and serves the
  // setup on GuncellemePortu. A port in use is reported ("Port çakışması tespit
  // edildi.") and raises EAbort; then no HTTP server starts.
  void ServerPasCloseKontrol();
  // Whether the program server listens, the connections it holds (both servers), and
  // the addresses whose refused logins it keeps.
  bool ServerDinliyor() const;
  int SunucuBaglantiSayisi() const;
  int SunucuRetAdresSayisi() const;
  // The program server's clock (milliseconds, never going back) by which it times the
  // handshakes, the login requests and the refused logins' delays; empty: the system's.
  std::function<qint64()> SunucuSaati;
  // Client mode: opens the TLS connection to the program server (ServerIp up to a "/",
  // 127.0.0.1 when empty; ServerPort). DataOK is cleared and set again when the reply,
  // a connection error or an unknown server identity arrives.
  void ClientConnect();
  // Sends the text message "#MSG|" + FMessage: the server to every signed-in client, a
  // client to its server (dropped when the link is not up).
  void SendMessage(const QString &FMessage);
  // Closes the program server's listening socket and its clients once their pending data
  // are sent.
  void CloseDelayed();
  // The connection to the program server (made when it is first needed: the TLS library
  // and the system's certificates are not loaded while no program server is used).
  QSslSocket *ClientSocket();

  // The server's identity: the SHA-256 fingerprint of this workstation's server
  // certificate ("" while it has none) and its folder (AyarDizini + "Server/").
  QString SunucuParmakIzi() const;
  QString SunucuDizini() const;
  // Client: the identity of the program server after a connection. Bilinmiyor: a server
  // not seen before (its fingerprint in BekleyenParmakIzi, the connection waits for
  // SunucuyaGuven); Degisti: another identity than the pinned one (connection closed,
  // no login sent).
  enum TSunucuKimlikDurumu { skdYok, skdTamam, skdBilinmiyor, skdDegisti };
  TSunucuKimlikDurumu SunucuKimlikDurumu() const { return FKimlikDurumu; }
  QString BekleyenParmakIzi() const { return FBekleyenParmakIzi; }
  // Pins the waiting fingerprint (login settings key FServerParmakIzi) and sends the
  // login request on the open connection.
  void SunucuyaGuven();
  // The pinned fingerprint.
  QString KayitliParmakIzi();

  // The application database account staff work with (a Firebird user of its own with
  // a random password, kept sealed in the login settings).
  QString UygulamaKullanicisi() const;
  QString UygulamaRolu() const;
  QString UygulamaSifresi();
  // On a Firebird server, signed in as the administrator: creates the account (or sets
  // its password again) and grants its role every table, view, procedure, function,
  // package, generator and exception of the database of aConnection. False when the
  // server refused.
  bool UygulamaHesabiHazirla(TADConnection *aConnection);

  // Client: the setup offered by the program server was downloaded into AFile
  // (TempDizini + setup name): its size and Ed25519 signature ("<AFile>.sig", fetched
  // beside it) are checked against the publisher key. False (file deleted) otherwise.
  bool SetupIndir(const QString &AHost, const QString &APort, const QString &AFile, qint64 ABoyut,
                  const std::function<void(qint64, qint64)> &AIlerleme = {});
  // The text the client sends with "ID=..." announcements: the reply's lines without the
  // database account and the rights.
  QString DuyuruMetni(const QString &AId) const;

  // The database server and database of the main connection, from the login data
  // (server mode: DBServer and the data folder; client mode: the program server's
  // reply).
  void DBYolAyariYap(const TKPasswordData &AKPasswordData, QString &aServer, QString &aDataBase,
                     const QString &aDBAliasName, const QString &aDataDizini);
  // Fills a connection's parameters for the login data, server and database.
  void SetDBParameters(TADConnection *aConnection, const TKPasswordData &AKPasswordData, const QString &aServer,
                       const QString &aDataBase);
  // Copies aSource's parameters to aTarget (closed first) with the database aDbName in
  // AdbDizini (GetDatabaseFull).
  void AssignConnection(TADConnection *aSource, TADConnection *aTarget, const QString &aDbName,
                        const QString &AdbDizini);
  // MS SQL: the alias; Firebird: the data folder (server mode) or the program server's
  // database folder (client) followed by the alias.
  QString GetDatabaseFull(const QString &ADataDizini, const QString &Alias) const;
  // The alias with the extension ".FDB" (Firebird) or ".MDF" (MS SQL).
  QString GetVeriTabaniAdi(const QString &ADBAliasName) const;

  // After the connection: hands the database and login users to the general component,
  // the default staff key when it has none, and, on an open connection, the server date
  // and Yetkili: the typed user and password are the connection's, exactly. On the
  // embedded engine, which checks no password, the typed password must also be the
  // database's administrator password (AYAR.ADMINPASSWORD as an MD5 digest; while it is
  // empty, the installation's default password).
  void SetDkGenelSkt(TADConnection *aConnection, const TKPasswordData &AKPasswordData,
                     const QString &ADefaultPersonelKodu);
  // The user check: the administrator, or an active staff member whose user name and
  // password digest match (server mode; a client has the key from its program server).
  // Fills the general component's staff fields and the caption of JvCaptionBtn; false
  // with "Kullanıcı adınızı ve şifrenizi kontrol edin." when the user is refused, false
  // without a message on a database error.
  bool SetKullaniciBilgileri(TADConnection *aConnection, TKPasswordData &AKPasswordData,
                             const TPersonelTabloInfoRec &APersRec, TControl *JvCaptionBtn = nullptr);

  // The installation's default database password, which the dialog's hint shows: the
  // value VarsayilanSifre of section "Kurulum" in Settings/Kurulum.ini of the program
  // folder, else the value the program was built with.
  static QString KurulumVarsayilanSifre();

  // Processes the window messages until ADone answers true or AMs milliseconds passed;
  // false on the time-out.
  static bool MesajIsleyerekBekle(const std::function<bool()> &ADone, int AMs);

  // Brings the database up to the blocks of the holder and reloads the procedure section
  // BlockName of the pack when a block ran; the log goes to AyarDizini + "DBUpdate/".
  void ExecuteUpdate(TADConnection *Database, const TJvMultiStringHolder *StrHolder, const QString &BlockName);
  // The administrator's road of the login: ExecuteUpdate only when the general
  // component's Yetkili flag is set. True when it ran. A staff login never runs the
  // update blocks.
  bool ExecuteUpdateYetkili(TADConnection *Database, const TJvMultiStringHolder *StrHolder,
                            const QString &BlockName);

  // A secret sealed with the user's data protection for a settings file, and opened again
  // (a value that does not open reads as empty).
  QString KorumaliYaz(const QString &APlain) const;
  QString KorumaliOku(const QString &AStored) const;

private:
  friend class TALK_PasswordF;
  friend struct TDkKPasswordSunucu;
  bool YoneticiSifresiDogru(TADConnection *aConnection, const QString &ASifre) const;
  void ClientClose();
  void SunucuDurdur();
  void ClientSatirlariOku();
  void ClientSifrelendi();
  void ClientKoptu();
  void YenidenBaglanTick();
  void GirisIstegiGonder();
  void SatirGonder(QSslSocket *ASocket, const QString &AText);
  void AyarYaz(const QString &AKey, const QString &AValue);
  QString AyarOku(const QString &AKey);

  TComponentRef<TDkGenelCmp> FDkGenel{this};
  std::unique_ptr<QSslSocket> FClientSocket;
  QByteArray FClientTampon;
  std::unique_ptr<TDkKPasswordSunucu> FSunucu;
  std::unique_ptr<QTimer> FYenidenBaglan;
  QPointer<TALK_PasswordF> FDialog;
  TSunucuKimlikDurumu FKimlikDurumu = skdYok;
  QString FBekleyenParmakIzi;
  // The last login request (a reconnect signs in again with it; its reply is not read).
  QString FSonIstek;
  bool FYenidenBaglaniyor = false;
  bool FKendisiKapatiyor = false;
  // The last login reply accepted the login (only such a link is reconnected), and the
  // server accepted a reconnect's login again.
  bool FGirisKabul = false;
  bool FYenidenKabul = false;
};
