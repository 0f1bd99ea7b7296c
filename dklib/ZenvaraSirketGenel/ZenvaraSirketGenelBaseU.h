#pragma once
// TZenvaraSirketGenelBase: the control-panel side of the company login. It keeps the
// values the host program gives (program code, setup name, right names), talks to the
// control-panel server over one TCP line connection, writes the session values of the
// server's reply into the core component and names the company's databases.
//
// Wire format: one line per message, ended by CR LF; the payload is NAME=VALUE pairs
// joined by the two characters "^M", enciphered with the core's line cipher under the
// protocol key (a setting shared with the server: ProgramFolder()/Settings/Kurulum.ini,
// [KontrolPaneli] ProtokolAnahtari). The control panel is an outside program and takes no
// TLS: the password goes as its MD5 digest under that cipher and the reply hands out the
// database password, so the road is only for a trusted network. Without a key no request
// is sent and the sign-in ends as if no server answered.
#include "platform/vcl/Component.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QTcpSocket;
class QTimer;
class TMemIniFile;
class TDkZenvaraGenelCmp;

// The company and working-year values the naming and the fiscal dates read (the company
// register's SIRKET and working-year rows of the active choice).
struct TZSGSirketBilgi {
  QString SirketKodu;
  QString CalismaYili;
  int VeriyoluKul = 0;
  QString Veriyolu;
  int OzelMaliyilKullan = 0;
  double MaliyilBslTarihi = 0;
  double MaliyilBtsTarihi = 0;
  double KurulusTarihi = 0;
  double TasfiyeBslTarihi = 0;
};

class TZenvaraSirketGenelBase : public TComponent {
public:
  explicit TZenvaraSirketGenelBase(TComponent *AOwner = nullptr);
  ~TZenvaraSirketGenelBase() override;
  QString ClassName() const override { return QStringLiteral("TZenvaraSirketGenelBase"); }

  // Stores the host's values, sets ExeVZKP by the core's product generation and opens the
  // login settings file IniFile: "SettingSR_<machine>.ini" in the core's INI folder, UTF-8,
  // every key in the section with the empty name.
  void SetComponent(TDkZenvaraGenelCmp *ADkGenel, const QString &AProgramKodu, const QString &AExeDirName,
                    bool ASubeSecimiYap, const QString &AKPYetkiAdi, const QString &ASetupFileName,
                    const QString &AYetkiAdi_KaydDegs, bool ARequiredVersionCont,
                    const QString &AYetkiAdi_VT_Islem);

  // --- Host values.
  TDkZenvaraGenelCmp *DkGenel = nullptr;
  QString ExeDirName, ProgramKodu, KPYetkiAdi, SetupFileName, ZYetkiAdi_KaydDegs, ZYetkiAdi_VT_Islem;
  bool SubeSecimiYap = false;
  bool RequiredVersionCont = false;
  QString ExeVZKP;
  std::unique_ptr<TMemIniFile> IniFile;
  // Empties the default company, year and branch of the settings file and saves it.
  void PClearDefaultCompany();
  // Protocol key (38 characters, with braces); read from the installation settings by
  // the constructor.
  QString ProtokolAnahtari;

  // --- Active choice.
  QString AktifCalismaYili, AktifSubeKodu, AktifSirketKodu;
  qint64 AktifSirketBlKodu = 0;
  bool IsLastYear = false;
  double CalismaYiliDevirTarihi = 0;
  TZSGSirketBilgi AktifSirket;
  QStringList SubeList, SubeListAll;

  // --- Control-panel connection.
  // The login request of user and password (the password as typed).
  QString LoginIstegi(const QString &AUser, const QString &APassword) const;
  // Connects as the login form does before each login: the host up to its first "/"
  // (127.0.0.1 when empty), the port as typed or 3055. While GirisBekleniyor is set the
  // connected handler sends the request of AUser and APassword.
  void Baglan(const QString &AHost, const QString &APort);
  // Connects, sends the login request and waits for the reply (at most
  // CevapBeklemeSuresi ms). True when a reply came; otherwise AHata holds the
  // not-running message of the host field.
  bool KontrolPaneliGiris(const QString &AHost, const QString &APort, const QString &AUser,
                          const QString &APassword, QString &AHata);
  // Sends one enciphered line when connected; nothing otherwise.
  void SendMessage(const QString &AMesaj);
  bool Bagli() const;
  // Ends the connection for good (no reconnection).
  void BaglantiyiKapat();

  bool TCPDataOk = false;
  bool ConnectionError = false;
  // Set while a login form waits for the control panel's reply.
  bool GirisBekleniyor = false;
  int CevapBeklemeSuresi = 30000;
  QString FClientStrYedek, FHostYedek, FPortYedek;
  // Every server event line ("EVENT…" in any letter case), whole.
  std::function<void(TZenvaraSirketGenelBase *ASender, const QString &AMessageStr)> OnSocketMessage;
  // After each login reply has been applied (the login and every resend).
  std::function<void()> OnCevap;
  QTimer *ConnectionTimer() const { return FConnectionTimer.get(); }

  // Version checks after the reply. The server holds a newer client and its setup (the
  // login form then offers the update):
  bool GuncellemeVar() const;
  // The server's program differs from this one (with RequiredVersionCont) or the control
  // panel is older than ExeVZKP: true, and AMesaj holds the message to show.
  bool SurumUyusmazligi(QString &AMesaj) const;

  // --- Naming.
  // The database of module letter AOnTaki ("S": a company's; "": the register) by the
  // pattern AAlias; ASirket null: the active company.
  QString GetDatabaseAlias(const QString &AAlias, const QString &AOnTaki, const TZSGSirketBilgi *ASirket = nullptr) const;
  QString GetPreviousDBName(const QString &ADBName, int AYearStep) const;
  QString GetMSSQLInstance(const QString &AHost) const;
  QString GetAccountantType(int AType) const;
  double GetFiscalStartDate(int AYear) const;
  double GetFiscalEndDate(int AYear) const;

private:
  void Connected();
  void SatirOku();
  void SatirIsle(const QString &ASatir);
  void CevapUygula(const QString &AMetin);
  void Kapandi();
  void TimerTick();
  void Gonder(const QString &AMetin);

  std::unique_ptr<QTcpSocket> FSocket;
  std::unique_ptr<QTimer> FConnectionTimer;
  QString FGirisKullanici, FGirisSifre;
  bool FKapaniyor = false;
  bool FCevapGeldi = false;
};
