/*
 * Holds the control-panel link of the company login, with rules for versions, database names and
 * fiscal dates. KontrolPaneliGiris opens the socket and waits in a local event loop; Connected
 * sends the login request, SatirOku deciphers incoming lines, and SatirIsle hands event lines to
 * OnSocketMessage and other text to CevapUygula, which fills DkGenel. TCPDataOk ends the wait, on
 * a reply or a failure, and FCevapGeldi tells the two apart. After a login, the timer reopens a
 * lost connection with the saved request. SetComponent should come first, since the request and
 * the checks read what it stores.
 */
#include "dklib/ZenvaraSirketGenel/ZenvaraSirketGenelBaseU.h"

#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/util/UtilsU.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/VersionInfo.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHash>
#include <QTcpSocket>
#include <QTimer>

namespace {

// Two plain characters, a caret and an M, not a carriage return. It joins the pairs of the request
// and splits those of the reply.
const QString CZsgAyrac = QStringLiteral("^M");
constexpr int CZsgYenidenBaglanma = 2000;
constexpr quint16 CZsgVarsayilanPort = 3055;

// Empty when the file or the entry cannot be read; KontrolPaneliGiris then fails before it
// connects, and Gonder sends nothing.
QString ZsgProtokolAnahtariOku() {
  try {
    TMemIniFile Ini(ProgramFolder() + QStringLiteral("Settings/Kurulum.ini"));
    return Ini.ReadString(QStringLiteral("KontrolPaneli"), QStringLiteral("ProtokolAnahtari"), QString()).trimmed();
  } catch (const Exception &) {
    return QString();
  }
}

} // namespace

TZenvaraSirketGenelBase::TZenvaraSirketGenelBase(TComponent *AOwner)
    : TComponent(AOwner), ProtokolAnahtari(ZsgProtokolAnahtariOku()), FSocket(std::make_unique<QTcpSocket>()),
      FConnectionTimer(std::make_unique<QTimer>()) {
  FConnectionTimer->setInterval(CZsgYenidenBaglanma);
  FConnectionTimer->setSingleShot(false);
  QObject::connect(FConnectionTimer.get(), &QTimer::timeout, FSocket.get(), [this] { TimerTick(); });
  QObject::connect(FSocket.get(), &QTcpSocket::connected, FSocket.get(), [this] { Connected(); });
  QObject::connect(FSocket.get(), &QTcpSocket::readyRead, FSocket.get(), [this] { SatirOku(); });
  // A failed connection also sets TCPDataOk, so KontrolPaneliGiris stops waiting at once instead
  // of running to CevapBeklemeSuresi.
  QObject::connect(FSocket.get(), &QAbstractSocket::errorOccurred, FSocket.get(), [this](QAbstractSocket::SocketError) {
    TCPDataOk = true;
    ConnectionError = true;
  });
  QObject::connect(FSocket.get(), &QAbstractSocket::stateChanged, FSocket.get(),
                   [this](QAbstractSocket::SocketState S) {
                     if (S == QAbstractSocket::UnconnectedState)
                       Kapandi();
                   });
}

TZenvaraSirketGenelBase::~TZenvaraSirketGenelBase() {
  FKapaniyor = true;
  FConnectionTimer->stop();
  // Signals are cut before the abort, so the state change it causes cannot run Kapandi on an
  // object being destroyed.
  FSocket->disconnect();
  FSocket->abort();
}

void TZenvaraSirketGenelBase::SetComponent(TDkZenvaraGenelCmp *ADkGenel, const QString &AProgramKodu,
                                           const QString &AExeDirName, bool ASubeSecimiYap,
                                           const QString &AKPYetkiAdi, const QString &ASetupFileName,
                                           const QString &AYetkiAdi_KaydDegs, bool ARequiredVersionCont,
                                           const QString &AYetkiAdi_VT_Islem) {
  DkGenel = ADkGenel;
  ProgramKodu = AProgramKodu;
  ExeDirName = AExeDirName;
  SubeSecimiYap = ASubeSecimiYap;
  KPYetkiAdi = AKPYetkiAdi;
  SetupFileName = ASetupFileName;
  ZYetkiAdi_KaydDegs = AYetkiAdi_KaydDegs;
  RequiredVersionCont = ARequiredVersionCont;
  ZYetkiAdi_VT_Islem = AYetkiAdi_VT_Islem;
  // IniDizini must end with a separator: a folder of x/ and a machine named PC1 give
  // x/SettingSR_PC1.ini.
  if (DkGenel)
    IniFile = std::make_unique<TMemIniFile>(
        Format(QStringLiteral("%sSettingSR_%s.ini"), DkGenel->IniDizini(), DkGenel->GetMachine()), TEncoding::UTF8);
  // Lowest control-panel version that SurumUyusmazligi accepts. It compares seven characters as
  // text, so the later parts are padded to two digits.
  switch (DkGenel ? DkGenel->ZenvaraVersion : DkGenel::ZenVrs7) {
  case DkGenel::ZenVrs7:
    ExeVZKP = QStringLiteral("7.03.66");
    break;
  case DkGenel::ZenVrs8:
    ExeVZKP = QStringLiteral("8.04.03");
    break;
  case DkGenel::ZenVrs9:
    ExeVZKP = QStringLiteral("9.02.13");
    break;
  }
}

void TZenvaraSirketGenelBase::PClearDefaultCompany() {
  if (!IniFile)
    return;
  // The keys stay, with empty values. UpdateFile is needed because TMemIniFile holds writes in
  // memory until then.
  for (const char *K : {"VARSAYILAN_SIRKET_BLKODU", "VARSAYILAN_SIRKET_ADI", "VARSAYILAN_CALISMA_YILI",
                        "VARSAYILAN_SUBE_KODU"})
    IniFile->WriteString(QString(), QLatin1String(K), QString());
  IniFile->UpdateFile();
}

// ---------------------------------------------------------------------------------------
// The control-panel connection.

QString TZenvaraSirketGenelBase::LoginIstegi(const QString &AUser, const QString &APassword) const {
  const QString Exe = QCoreApplication::applicationFilePath();
  const QString User =
      AUser.compare(QStringLiteral("SYSDBA"), Qt::CaseInsensitive) == 0 ? QStringLiteral("SYSDBA") : AUser;
  const QStringList Ciftler{QStringLiteral("PROGRAM=") + ProgramKodu,
                            QStringLiteral("USERNAME=") + User,
                            QStringLiteral("PASSWORD=") + TUtils::MD5(APassword),
                            QStringLiteral("EXENAME=") + ExtractFileName(Exe),
                            QStringLiteral("EXEDIRNAME=") + ExeDirName,
                            QStringLiteral("SETUPFILENAME=") + SetupFileName,
                            QStringLiteral("EXEVERSIYON=") + FileVersionValue(Exe, QStringLiteral("ProductVersion")),
                            QStringLiteral("PATH=") + Exe};
  return Ciftler.join(CZsgAyrac);
}

bool TZenvaraSirketGenelBase::Bagli() const { return FSocket->state() == QAbstractSocket::ConnectedState; }

void TZenvaraSirketGenelBase::Baglan(const QString &AHost, const QString &APort) {
  FConnectionTimer->stop();
  if (FSocket->state() != QAbstractSocket::UnconnectedState) {
    // The old session ends without the reconnection and without ending this wait.
    FKapaniyor = true;
    FSocket->abort();
    FKapaniyor = false;
  }
  // Must follow the abort: Kapandi runs inside it and sets TCPDataOk, which would end the new wait
  // before it began.
  TCPDataOk = false;
  ConnectionError = false;
  QString Host = AHost.trimmed();
  // Keeps the part before a slash: SERVER/abc becomes SERVER. An empty rest means this computer.
  const qsizetype Bolu = Host.indexOf(QLatin1Char('/'));
  if (Bolu >= 0)
    Host = Host.left(Bolu);
  if (Host.isEmpty())
    Host = QStringLiteral("127.0.0.1");
  bool Ok = false;
  const uint Port = APort.trimmed().toUInt(&Ok);
  FHostYedek = Host;
  // An empty or non-numeric port, 0 or a number above 65535 falls back to CZsgVarsayilanPort;
  // 70000, for example, gives 3055.
  FPortYedek = QString::number(Ok && Port > 0 && Port <= 65535 ? Port : CZsgVarsayilanPort);
  FSocket->connectToHost(FHostYedek, static_cast<quint16>(FPortYedek.toUInt()));
}

// True means that a reply arrived in time, not that the login was accepted; the reply's own error
// text lands in Server_Error of DkGenel.
bool TZenvaraSirketGenelBase::KontrolPaneliGiris(const QString &AHost, const QString &APort, const QString &AUser,
                                                 const QString &APassword, QString &AHata) {
  const QString Metin = AHost.trimmed().isEmpty()
                            ? QStringLiteral("Kullandığınız bilgisayarda Kontrol Paneli programı çalışmıyor veya "
                                             "gerekli ayarları yapılmamış")
                            : QStringLiteral("Server bilgisayarda Kontrol Paneli programı çalışmıyor veya gerekli "
                                             "ayarları yapılmamış");
  AHata.clear();
  if (ProtokolAnahtari.isEmpty()) {
    AHata = DkGenel ? DkGenel->_(Metin) : Metin;
    return false;
  }
  FGirisKullanici = AUser;
  FGirisSifre = APassword;
  FCevapGeldi = false;
  // Set before Baglan, because in this state Connected builds a new login request and Kapandi
  // leaves the reconnect timer alone.
  GirisBekleniyor = true;
  Baglan(AHost, APort);
  QElapsedTimer Sure;
  Sure.start();
  {
    // The socket signals need a running event loop. TCPDataOk is a plain flag, so a 10 ms timer
    // looks at it and at the elapsed time; a result that is already there skips the loop.
    QEventLoop Dongu;
    QTimer Yokla;
    Yokla.setInterval(10);
    QObject::connect(&Yokla, &QTimer::timeout, &Dongu, [&] {
      if (TCPDataOk || Sure.elapsed() >= CevapBeklemeSuresi)
        Dongu.quit();
    });
    Yokla.start();
    if (!TCPDataOk)
      Dongu.exec();
  }
  GirisBekleniyor = false;
  // The password is no longer needed here: a reconnect sends FClientStrYedek, the finished
  // request.
  FGirisSifre.clear();
  if (!FCevapGeldi) {
    // Cleared before the abort: GirisBekleniyor is already false, so a saved request would make
    // Kapandi start the reconnect timer.
    FClientStrYedek.clear();
    FSocket->abort();
    AHata = DkGenel ? DkGenel->_(Metin) : Metin;
    return false;
  }
  return true;
}

void TZenvaraSirketGenelBase::BaglantiyiKapat() {
  // The flag keeps Kapandi from starting the timer during the abort, and the emptied request keeps
  // it from doing so later.
  FKapaniyor = true;
  FConnectionTimer->stop();
  FSocket->abort();
  FKapaniyor = false;
  FClientStrYedek.clear();
}

void TZenvaraSirketGenelBase::Gonder(const QString &AMetin) {
  if (ProtokolAnahtari.isEmpty())
    return;
  const QByteArray Satir = TUtils::MadSifrele(AMetin, ProtokolAnahtari).toLatin1() + "\r\n";
  // A refused write ends a login wait at once, since no reply can follow.
  if (FSocket->write(Satir) < 0)
    TCPDataOk = true;
}

void TZenvaraSirketGenelBase::SendMessage(const QString &AMesaj) {
  if (Bagli())
    Gonder(AMesaj);
}

void TZenvaraSirketGenelBase::Connected() {
  ConnectionError = false;
  if (GirisBekleniyor) {
    // Stored once the connection stands; together with the host and port below it is what a
    // reconnect needs to sign in again.
    FClientStrYedek = LoginIstegi(FGirisKullanici, FGirisSifre);
    FHostYedek = FSocket->peerName().isEmpty() ? FHostYedek : FSocket->peerName();
    FPortYedek = QString::number(FSocket->peerPort());
    Gonder(FClientStrYedek);
  } else if (!FClientStrYedek.isEmpty()) {
    Gonder(FClientStrYedek);
  }
}

void TZenvaraSirketGenelBase::SatirOku() {
  // One signal may bring several lines; an unfinished one stays in the socket until the next
  // readyRead.
  while (FSocket->canReadLine()) {
    QByteArray Satir = FSocket->readLine();
    while (!Satir.isEmpty() && (Satir.endsWith('\n') || Satir.endsWith('\r')))
      Satir.chop(1);
    SatirIsle(TUtils::MadSifreCoz(QString::fromLatin1(Satir), ProtokolAnahtari));
  }
}

void TZenvaraSirketGenelBase::SatirIsle(const QString &ASatir) {
  // An event line that comes during a login wait does not count as the reply, so the wait goes on.
  if (ASatir.left(5).toUpper() == QLatin1String("EVENT")) {
    if (OnSocketMessage)
      OnSocketMessage(this, ASatir);
    return;
  }
  if (ASatir.trimmed().isEmpty())
    return;
  // DkGenel is filled before OnCevap is called, so its handler reads the new values.
  CevapUygula(ASatir);
  FCevapGeldi = true;
  TCPDataOk = true;
  if (OnCevap)
    OnCevap();
}

// A key missing from the reply resets its field to empty, 0 or false; old values are not kept.
void TZenvaraSirketGenelBase::CevapUygula(const QString &AMetin) {
  if (!DkGenel)
    return;
  QHash<QString, QString> D;
  for (const QString &Cift : AMetin.split(CZsgAyrac)) {
    // Splits at the first equals sign, so A=b=c gives key A and value b=c. Pairs without a key are
    // skipped, and a repeated key keeps its last value.
    const qsizetype Esit = Cift.indexOf(QLatin1Char('='));
    if (Esit > 0)
      D.insert(Cift.left(Esit), Cift.mid(Esit + 1));
  }
  const auto V = [&](const char *K) { return D.value(QLatin1String(K)); };
  const auto Tam = [&](const char *K) { return V(K).toInt(); };
  // The reply has two spellings of true, 1 and True, and DB_OSAUTHENT a third, Yes. The comparison
  // is case-sensitive, and other text counts as false.
  const auto Bir = [&](const char *K) { return V(K) == QLatin1String("1"); };
  const auto Dogru = [&](const char *K) { return V(K) == QLatin1String("True"); };
  // SetText splits on line breaks, while the reply separates list items with a bar: a|b becomes
  // two entries.
  const auto Liste = [&](const char *K, TStringList *L) {
    if (L)
      L->SetText(V(K).replace(QLatin1Char('|'), QLatin1Char('\n')));
  };
  // 1 selects SQL Server; other values, a missing key included, select Firebird.
  DkGenel->DatabaseType = Tam("SERVER_DBTYPE") == 1 ? DkGenel::dbtSQLServer : DkGenel::dbtFirebird;
  DkGenel->DBUserName = V("SERVER_USERNAME");
  DkGenel->DBPassword = V("SERVER_PASSWORD");
  DkGenel->DBCollate = V("SERVER_COLLATE");
  DkGenel->DBPath = V("SERVER_DBPATH");
  DkGenel->DBCharSet = V("SERVER_CHARSET");
  DkGenel->SetDBIsUnicode(Bir("SERVER_ISUNICODE"));
  DkGenel->AliasSirket = V("ALIAS_SIRKET");
  DkGenel->AliasOM = V("ALIAS_OM");
  DkGenel->AliasIK = V("ALIAS_IK");
  DkGenel->AliasGM = V("ALIAS_GM");
  DkGenel->AliasIM = V("ALIAS_IM");
  DkGenel->AliasDosya = V("ALIAS_DS");
  DkGenel->AliasDosya2 = V("ALIAS_DS2");
  DkGenel->PersonelAdi = V("SERVER_KULLANICIADI");
  DkGenel->PersonelSoyadi = V("SERVER_KULLANICISOYADI");
  DkGenel->PersonelDahili = V("SERVER_KULLANICIDAHILI");
  DkGenel->PersonelBlKodu = V("SERVER_PERSONELBLKODU");
  Liste("SERVER_USERS", DkGenel->Server_UserList.get());
  Liste("SERVER_ACTIVEUSERS", DkGenel->Server_ActiveUserList.get());
  Liste("SERVER_TERMINALS", DkGenel->Server_TerminalList.get());
  DkGenel->Server_Error = V("SERVER_ERROR").replace(QLatin1Char('|'), QLatin1Char('\n'));
  DkGenel->Server_OMYuklu = Dogru("SERVER_ONMUHASEBEYUKLU");
  DkGenel->Server_GMYuklu = Dogru("SERVER_GENELMUHASEBEYUKLU");
  DkGenel->Server_BeyannameYuklu = Dogru("SERVER_BEYANNAMEYUKLU");
  DkGenel->Server_IMYuklu = Dogru("SERVER_ISLETMEYUKLU");
  DkGenel->Server_DemirbasYuklu = Dogru("SERVER_DEMIRBASYUKLU");
  DkGenel->Server_IKYuklu = Dogru("SERVER_IKYUKLU");
  DkGenel->DBVersiyonOM = Tam("ONMHDBVER");
  DkGenel->DBVersiyonGM = Tam("GMDBVER");
  DkGenel->DBVersiyonIM = Tam("IDDBVER");
  DkGenel->DBVersiyonIK = Tam("IKDBVER");
  DkGenel->Server_ExeSurum = V("SERVER_SURUM");
  DkGenel->DBInstance = V("DB_INSTANCE");
  DkGenel->DBOSAuthent = V("DB_OSAUTHENT") == QLatin1String("Yes");
  DkGenel->Server_ExeVZKP = V("KP_VERSION");
  DkGenel->IsSetupFileExists = Bir("ISSETUPEXISTS");
  DkGenel->Server_UpdatePort = V("UPDATEPORT");
  DkGenel->OffLineMode = Bir("OFFLINEMODE");
  DkGenel->Analyzer_Unique = Bir("ANALYZER_UNIQUE");
  DkGenel->Analyzer_Counter = Bir("ANALYZER_COUNTER");
  DkGenel->Use_GOBD = Bir("USE_GOBD");
  Liste("SERVER_SETTINGS", DkGenel->ServerSettings.get());
}

void TZenvaraSirketGenelBase::Kapandi() {
  TCPDataOk = true;
  // Reconnects after an unplanned loss of the connection, but not after a deliberate close, during
  // a login wait or without a saved request.
  if (!FKapaniyor && !GirisBekleniyor && !FClientStrYedek.isEmpty())
    FConnectionTimer->start();
}

void TZenvaraSirketGenelBase::TimerTick() {
  // The timer repeats, so stopping it first gives one attempt per start.
  FConnectionTimer->stop();
  if (FSocket->state() == QAbstractSocket::UnconnectedState) {
    TCPDataOk = false;
    FSocket->connectToHost(FHostYedek, static_cast<quint16>(FPortYedek.toUInt()));
  }
  // A failed attempt comes back through the unconnected state, which starts the timer again.
}

// ---------------------------------------------------------------------------------------
// Version checks.

bool TZenvaraSirketGenelBase::GuncellemeVar() const {
  // The leading s brings Server_ExeSurum into the form of ProgramSurum. The two are compared as
  // text, and equal versions give no update.
  return DkGenel && DkGenel->IsSetupFileExists &&
         (QStringLiteral("s") + DkGenel->Server_ExeSurum).compare(DkGenel->ProgramSurum) > 0;
}

bool TZenvaraSirketGenelBase::SurumUyusmazligi(QString &AMesaj) const {
  AMesaj.clear();
  if (!DkGenel)
    return false;
  // Skipped when RequiredVersionCont is false, which leaves the control-panel check below in
  // force. When both checks fail, this message alone is given.
  if (RequiredVersionCont && QStringLiteral("s") + DkGenel->Server_ExeSurum != DkGenel->ProgramSurum) {
    AMesaj = Format(DkGenel->_(QStringLiteral("Problem : ^MServer-Client sürüm uyuşmazlığı;^MServer Bilgisayarda "
                                              "kullanılan sürüm : %s^MClient Bilgisayarda kullanılan sürüm : %s")),
                    DkGenel->Server_ExeSurum, DkGenel->ProgramSurum) +
             QStringLiteral("\r\n") +
             DkGenel->_(QStringLiteral("Çözüm : ^MBilgisayarınıza serverda kurulu olan program sürümünü yükleyiniz..."));
    return true;
  }
  if (DkGenel->Server_ExeVZKP.left(7).compare(ExeVZKP) < 0) {
    AMesaj = Format(DkGenel->_(QStringLiteral("Problem : ^MKontrol paneli sürüm uyuşmazlığı;^MServer Bilgisayarda "
                                              "kullanılan sürüm : %s^MGerekli olan sürüm : %s")),
                    DkGenel->Server_ExeVZKP, ExeVZKP) +
             QStringLiteral("\r\n") +
             DkGenel->_(QStringLiteral("Çözüm : ^MServer bilgisayara kontrol panelinin gerekli olan sürümünü yükleyiniz..."));
    return true;
  }
  return false;
}

// ---------------------------------------------------------------------------------------
// Naming and the fiscal year.

QString TZenvaraSirketGenelBase::GetDatabaseAlias(const QString &AAlias, const QString &AOnTaki,
                                                  const TZSGSirketBilgi *ASirket) const {
  const TZSGSirketBilgi &S = ASirket ? *ASirket : AktifSirket;
  const bool MSSQL = DkGenel && DkGenel->DatabaseType == DkGenel::dbtSQLServer;
  QString Parca;
  // Firebird gets a folder, SQL Server a name part: code 001 and year 2024 give 001/2024/ or
  // 001_2024. With another AOnTaki the part stays empty.
  if (AOnTaki == QLatin1String("S"))
    Parca = MSSQL ? S.SirketKodu + QLatin1Char('_') + S.CalismaYili
                  : S.SirketKodu + QLatin1Char('/') + S.CalismaYili + QLatin1Char('/');
  const QString Ad = Format(AAlias, Parca);
  if (MSSQL)
    return Ad;
  // A company with a folder of its own uses it instead of DBPath, but just for AOnTaki S. DBPath
  // is joined as it stands, so it must already end with a separator.
  if (S.VeriyoluKul != 0 && AOnTaki == QLatin1String("S"))
    return IncludeTrailingPathDelimiter(S.Veriyolu) + Ad;
  return (DkGenel ? DkGenel->DBPath : QString()) + Ad;
}

// Moves the year in a database name by AYearStep: with 2024 active and a step of -1,
// /db/12024/2024/DATA.FDB becomes /db/12024/2023/DATA.FDB. The separators on both sides keep 12024
// from matching. A name without the year part comes back unchanged.
QString TZenvaraSirketGenelBase::GetPreviousDBName(const QString &ADBName, int AYearStep) const {
  const int Y = AYearStep + AktifCalismaYili.toInt();
  const QChar Ayrac = DkGenel && DkGenel->DatabaseType == DkGenel::dbtSQLServer ? QLatin1Char('_') : QLatin1Char('/');
  const QString Eski = Ayrac + AktifCalismaYili + Ayrac;
  const qsizetype P = ADBName.indexOf(Eski);
  if (P < 0)
    return ADBName;
  QString R = ADBName;
  return R.replace(P, Eski.size(), Ayrac + QString::number(Y) + Ayrac);
}

QString TZenvaraSirketGenelBase::GetMSSQLInstance(const QString &AHost) const {
  QString R = DkGenel ? DkGenel->DBInstance : QString();
  const qsizetype P = R.indexOf(QLatin1Char('\\'));
  // Replaces the computer name and keeps the instance: PC1\ZEN with host SERVER2 gives
  // SERVER2\ZEN. With an empty host or no backslash the stored value is returned as it is.
  if (!AHost.trimmed().isEmpty() && P >= 0)
    R = AHost + R.mid(P);
  return R;
}

// Types outside 1 to 4 give an empty text; the others are translated when DkGenel is set.
QString TZenvaraSirketGenelBase::GetAccountantType(int AType) const {
  QString T;
  switch (AType) {
  case 1:
    T = QStringLiteral("SM");
    break;
  case 2:
    T = QStringLiteral("SMMM");
    break;
  case 3:
    T = QStringLiteral("YMM");
    break;
  case 4:
    T = QStringLiteral("Diğer");
    break;
  default:
    return QString();
  }
  return DkGenel ? DkGenel->_(T) : T;
}

// 0 means that no date applies, for ZenVrs7 or without DkGenel. When OzelMaliyilKullan is 1, AYear
// is ignored in favour of the company's own date.
double TZenvaraSirketGenelBase::GetFiscalEndDate(int AYear) const {
  if (!DkGenel || DkGenel->ZenvaraVersion == DkGenel::ZenVrs7)
    return 0;
  return AktifSirket.OzelMaliyilKullan == 1 ? AktifSirket.MaliyilBtsTarihi : EncodeDate(AYear, 12, 31);
}

double TZenvaraSirketGenelBase::GetFiscalStartDate(int AYear) const {
  if (!DkGenel || DkGenel->ZenvaraVersion == DkGenel::ZenVrs7)
    return 0;
  // The latest of three dates wins: for 2024 a KurulusTarihi of 15 March 2024 moves the start from
  // 1 January to 15 March, and a later TasfiyeBslTarihi moves it on. Dates left at 0 change
  // nothing.
  double D = AktifSirket.OzelMaliyilKullan == 1 ? AktifSirket.MaliyilBslTarihi : EncodeDate(AYear, 1, 1);
  if (AktifSirket.KurulusTarihi > D)
    D = AktifSirket.KurulusTarihi;
  return AktifSirket.TasfiyeBslTarihi > D ? AktifSirket.TasfiyeBslTarihi : D;
}
