// The company login's control-panel road: a control panel of the test on this machine
// answers the login request; the reply fills the core component; server events, the
// reconnection after a drop, the failure messages, the version checks and the naming of
// the company databases.
#include "dklib/ZenvaraSirketGenel/ZenvaraSirketGenelBaseU.h"
#include "dklib/ZenvaraSirketGenel/tests/KontrolPaneliTestUtil.h"

#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/util/UtilsU.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/SysUtils.h"
#include "testing/EventLoop.h"
#include "testing/TestHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <gtest/gtest.h>

namespace ZsgBaseTest {

using ZsgTest::CAnahtar;
using ZsgTest::TKontrolPaneli;

class ZsgBase : public testing::Test {
protected:
  void SetUp() override {
    Genel = std::make_unique<TDkZenvaraGenelCmp>();
    Genel->ZenvaraVersion = DkGenel::ZenVrs9;
    Z = std::make_unique<TZenvaraSirketGenelBase>();
    Z->SetComponent(Genel.get(), QStringLiteral("ZENVARA9"), QStringLiteral("Tanitor"), true, QStringLiteral("ZE_OTEL"),
                    QStringLiteral("TanitorSetup"), QStringLiteral("ZE_KAYDDEGS"), false, QStringLiteral("ZE_VT"));
    Z->ProtokolAnahtari = CAnahtar;
  }
  bool Giris(const QString &AUser = QStringLiteral("ahmet"), const QString &APass = QStringLiteral("Şifre1")) {
    Hata.clear();
    return Z->KontrolPaneliGiris(QStringLiteral("127.0.0.1"), QString::number(P.Port()), AUser, APass, Hata);
  }

  TKontrolPaneli P;
  std::unique_ptr<TDkZenvaraGenelCmp> Genel;
  std::unique_ptr<TZenvaraSirketGenelBase> Z;
  QString Hata;
};

const QString CTamCevap = QStringLiteral(
    "SERVER_DBTYPE=0^MSERVER_USERNAME=SYSDBA^MSERVER_PASSWORD=gizli^MSERVER_COLLATE=PXW_TURK_CI_AI^M"
    "SERVER_DBPATH=/db/^MSERVER_CHARSET=WIN1254^MSERVER_ISUNICODE=1^MALIAS_SIRKET=SIRKET.FDB^MALIAS_OM=%sDATA.FDB^M"
    "ALIAS_DS2=%sDS2.FDB^MSERVER_KULLANICIADI=Ahmet^MSERVER_PERSONELBLKODU=7^MSERVER_USERS=a|b|c^M"
    "SERVER_TERMINALS=t1|t2^MSERVER_ONMUHASEBEYUKLU=True^MDB_OSAUTHENT=Yes^MONMHDBVER=42^MKP_VERSION=9.02.130^M"
    "ISSETUPEXISTS=1^MSERVER_SURUM=1.02.13^MDB_INSTANCE=SRV1\\SQLEXPRESS^MSERVER_SETTINGS=x=1|y=2");

TEST_F(ZsgBase, TheLoginRequestGoesInItsOrderAndTheReplyFillsTheCoreComponent) {
  int Olaylar = 0;
  QStringList OlayMetni;
  Z->OnSocketMessage = [&](TZenvaraSirketGenelBase *S, const QString &M) {
    EXPECT_EQ(S, Z.get());
    ++Olaylar;
    OlayMetni << M;
  };
  // Server events and a blank line come before the reply: the login keeps waiting.
  P.Onceki = {QStringLiteral("event USERLIST"), QStringLiteral("Event x^My"), QStringLiteral("   ")};
  P.Cevap = CTamCevap;
  ASSERT_TRUE(Giris(QStringLiteral("SysDBA"), QStringLiteral("Şifre1"))) << Hata.toStdString();
  ASSERT_EQ(P.Gelen.size(), 1);
  const QStringList Ciftler = P.Gelen.first().split(QStringLiteral("^M"));
  ASSERT_EQ(Ciftler.size(), 8);
  const QString Exe = QCoreApplication::applicationFilePath();
  const QStringList Beklenen{QStringLiteral("PROGRAM=ZENVARA9"),
                             QStringLiteral("USERNAME=SYSDBA"),
                             QStringLiteral("PASSWORD=") + TUtils::MD5(QStringLiteral("Şifre1")),
                             QStringLiteral("EXENAME=") + ExtractFileName(Exe),
                             QStringLiteral("EXEDIRNAME=Tanitor"),
                             QStringLiteral("SETUPFILENAME=TanitorSetup"),
                             Ciftler.at(6),
                             QStringLiteral("PATH=") + Exe};
  EXPECT_EQ(Ciftler, Beklenen);
  EXPECT_TRUE(Ciftler.at(6).startsWith(QLatin1String("EXEVERSIYON=")));
  const QString Ozet = Ciftler.at(2).mid(9);
  EXPECT_EQ(Ozet.size(), 32);
  EXPECT_EQ(Ozet, Ozet.toUpper());
  EXPECT_EQ(Olaylar, 2);
  EXPECT_EQ(OlayMetni, (QStringList{QStringLiteral("event USERLIST"), QStringLiteral("Event x^My")}));

  EXPECT_EQ(Genel->DBUserName, QStringLiteral("SYSDBA"));
  EXPECT_EQ(Genel->DBPassword, QStringLiteral("gizli"));
  EXPECT_EQ(Genel->DBPath, QStringLiteral("/db/"));
  EXPECT_TRUE(Genel->DBIsUnicode());
  EXPECT_EQ(Genel->AliasOM, QStringLiteral("%sDATA.FDB"));
  EXPECT_EQ(Genel->AliasDosya2, QStringLiteral("%sDS2.FDB"));
  EXPECT_EQ(Genel->PersonelBlKodu, QStringLiteral("7"));
  EXPECT_EQ(Genel->Server_UserList->Count(), 3);
  EXPECT_EQ(Genel->Server_TerminalList->Count(), 2);
  EXPECT_EQ(Genel->ServerSettings->Count(), 2);
  EXPECT_TRUE(Genel->Server_OMYuklu);
  EXPECT_TRUE(Genel->DBOSAuthent);
  EXPECT_EQ(Genel->DBVersiyonOM, 42);
  EXPECT_TRUE(Genel->IsSetupFileExists);
  EXPECT_EQ(Genel->DBInstance, QStringLiteral("SRV1\\SQLEXPRESS"));

  // "sysdba2" is no administrator name and goes as typed; a later line to the server.
  ASSERT_TRUE(Giris(QStringLiteral("sysdba2")));
  EXPECT_TRUE(P.Gelen.last().contains(QLatin1String("^MUSERNAME=sysdba2^M")));
  Z->SendMessage(QStringLiteral("SENDLOGINSMS"));
  ASSERT_TRUE(Testing::WaitFor([&] { return P.Gelen.last() == QLatin1String("SENDLOGINSMS"); }));

  // A reply with only the error empties every other value.
  P.Onceki.clear();
  P.Cevap = QStringLiteral("SERVER_ERROR=Lisans|bitti");
  ASSERT_TRUE(Giris());
  EXPECT_EQ(Genel->Server_Error, QStringLiteral("Lisans\nbitti"));
  EXPECT_TRUE(Genel->AliasDosya2.isEmpty());
  EXPECT_TRUE(Genel->DBPassword.isEmpty());
  EXPECT_TRUE(Genel->DBPath.isEmpty());
  EXPECT_EQ(Genel->Server_UserList->Count(), 0);
  EXPECT_EQ(Genel->ServerSettings->Count(), 0);
  EXPECT_FALSE(Genel->Server_OMYuklu);
  EXPECT_FALSE(Genel->IsSetupFileExists);
  EXPECT_EQ(Genel->DBVersiyonOM, 0);
}

TEST_F(ZsgBase, OnlyTheExactTextsCountAsTrue) {
  struct TCase {
    QString Metin;
    bool OM;
    bool OS;
    bool Unicode;
  };
  const TCase Cases[] = {
      {QStringLiteral("True"), true, false, false},
      {QStringLiteral("true"), false, false, false},
      {QStringLiteral("1"), false, false, true},
      {QStringLiteral("Yes"), false, true, false},
      {QStringLiteral("yes"), false, false, false},
  };
  for (const TCase &C : Cases) {
    P.Cevap = QStringLiteral("SERVER_ONMUHASEBEYUKLU=%1^MDB_OSAUTHENT=%1^MSERVER_ISUNICODE=%1").arg(C.Metin);
    ASSERT_TRUE(Giris()) << C.Metin.toStdString();
    EXPECT_EQ(Genel->Server_OMYuklu, C.OM) << C.Metin.toStdString();
    EXPECT_EQ(Genel->DBOSAuthent, C.OS) << C.Metin.toStdString();
    EXPECT_EQ(Genel->DBIsUnicode(), C.Unicode) << C.Metin.toStdString();
  }
}

TEST_F(ZsgBase, TheHostFieldUpToItsSlashAndTheDefaultPort) {
  P.Cevap = QStringLiteral("SERVER_DBPATH=/db/");
  Hata.clear();
  ASSERT_TRUE(Z->KontrolPaneliGiris(QStringLiteral("127.0.0.1/x"), QString::number(P.Port()), QStringLiteral("a"),
                                    QStringLiteral("b"), Hata));
  EXPECT_EQ(Genel->DBPath, QStringLiteral("/db/"));
  Z->BaglantiyiKapat();
  // A blank port is 3055; nothing waits for the attempt.
  Z->Baglan(QStringLiteral("sunucu/x"), QStringLiteral("  "));
  EXPECT_EQ(Z->FHostYedek, QStringLiteral("sunucu"));
  EXPECT_EQ(Z->FPortYedek, QStringLiteral("3055"));
  Z->Baglan(QString(), QStringLiteral("4000"));
  EXPECT_EQ(Z->FHostYedek, QStringLiteral("127.0.0.1"));
  EXPECT_EQ(Z->FPortYedek, QStringLiteral("4000"));
  Z->BaglantiyiKapat();
}

TEST_F(ZsgBase, WithoutAnAnsweringControlPanelTheLoginEndsWithTheNotRunningMessage) {
  const QString CServer =
      QStringLiteral("Server bilgisayarda Kontrol Paneli programı çalışmıyor veya gerekli ayarları yapılmamış");
  const QString CYerel =
      QStringLiteral("Kullandığınız bilgisayarda Kontrol Paneli programı çalışmıyor veya gerekli ayarları yapılmamış");
  // The server that answers nothing: the wait has its end.
  P.Sessiz = true;
  Z->CevapBeklemeSuresi = 300;
  EXPECT_FALSE(Giris());
  EXPECT_EQ(Hata, CServer);
  EXPECT_EQ(P.Gelen.size(), 1);
  Z->CevapBeklemeSuresi = 30000;

  // Nothing listening on the port.
  const quint16 Port = P.Port();
  P.Kapat();
  EXPECT_FALSE(Z->KontrolPaneliGiris(QStringLiteral("127.0.0.1"), QString::number(Port), QStringLiteral("a"),
                                     QStringLiteral("b"), Hata));
  EXPECT_EQ(Hata, CServer);
  EXPECT_FALSE(Z->KontrolPaneliGiris(QString(), QString::number(Port), QStringLiteral("a"), QStringLiteral("b"), Hata));
  EXPECT_EQ(Hata, CYerel);
}

TEST_F(ZsgBase, WithoutAProtocolKeyNothingIsSent) {
  // The installation's settings name the key; none there: no request leaves.
  QDir().mkpath(Testing::Home() + QStringLiteral("Settings"));
  {
    TMemIniFile Ini(Testing::Home() + QStringLiteral("Settings/Kurulum.ini"));
    Ini.WriteString(QStringLiteral("KontrolPaneli"), QStringLiteral("ProtokolAnahtari"), CAnahtar);
    Ini.UpdateFile();
  }
  EXPECT_EQ(TZenvaraSirketGenelBase().ProtokolAnahtari, CAnahtar);
  QFile::remove(Testing::Home() + QStringLiteral("Settings/Kurulum.ini"));
  TZenvaraSirketGenelBase Bos;
  EXPECT_TRUE(Bos.ProtokolAnahtari.isEmpty());
  Bos.SetComponent(Genel.get(), QStringLiteral("ZENVARA9"), QString(), false, QString(), QString(), QString(), false,
                   QString());
  P.Cevap = QStringLiteral("SERVER_DBPATH=/db/");
  EXPECT_FALSE(Bos.KontrolPaneliGiris(QStringLiteral("127.0.0.1"), QString::number(P.Port()), QStringLiteral("a"),
                                      QStringLiteral("b"), Hata));
  EXPECT_TRUE(Hata.startsWith(QLatin1String("Server bilgisayarda Kontrol Paneli")));
  Testing::Settle();
  EXPECT_EQ(P.Baglanti, 0);
  EXPECT_TRUE(P.Gelen.isEmpty());
}

TEST_F(ZsgBase, AfterADropTheStoredRequestIsSentAgainAndItsReplyApplied) {
  P.Cevap = QStringLiteral("SERVER_USERS=a|b");
  ASSERT_TRUE(Giris());
  EXPECT_EQ(Genel->Server_UserList->Count(), 2);
  const QString Istek = P.Gelen.first();
  P.Cevap = QStringLiteral("SERVER_USERS=a|b|c|d");
  int Cevaplar = 0;
  Z->OnCevap = [&] { ++Cevaplar; };
  P.Son->disconnectFromHost();
  ASSERT_TRUE(Testing::WaitFor([&] { return Z->ConnectionTimer()->isActive(); }));
  EXPECT_EQ(Z->ConnectionTimer()->interval(), 2000);
  ASSERT_TRUE(Testing::WaitFor([&] { return Cevaplar == 1; }, 6000));
  EXPECT_EQ(P.Gelen, (QStringList{Istek, Istek}));
  EXPECT_EQ(Genel->Server_UserList->Count(), 4);
  EXPECT_EQ(P.Baglanti, 2);
  EXPECT_FALSE(Z->ConnectionTimer()->isActive());
}

TEST_F(ZsgBase, VersionChecks) {
  // The control panel's version against the required 9.02.13 (first seven characters).
  struct TKp {
    QString Surum;
    bool Dur;
  };
  for (const TKp &C : {TKp{QStringLiteral("9.02.130"), false}, TKp{QStringLiteral("9.02.13"), false},
                       TKp{QStringLiteral("9.02.12"), true}, TKp{QStringLiteral("9.03.01"), false}}) {
    Genel->Server_ExeVZKP = C.Surum;
    QString M;
    EXPECT_EQ(Z->SurumUyusmazligi(M), C.Dur) << C.Surum.toStdString();
    if (C.Dur) {
      EXPECT_TRUE(M.contains(QStringLiteral("Kontrol paneli sürüm uyuşmazlığı;\r\n"))) << M.toStdString();
    }
  }
  Genel->Server_ExeVZKP = QStringLiteral("9.02.13");
  // A newer program on the server with its setup: the update is offered.
  Genel->Server_ExeSurum = QStringLiteral("1.02.13");
  Genel->ProgramSurum = QStringLiteral("s1.02.12");
  Genel->IsSetupFileExists = true;
  EXPECT_TRUE(Z->GuncellemeVar());
  Genel->IsSetupFileExists = false;
  EXPECT_FALSE(Z->GuncellemeVar());
  // The reverse offers nothing; with RequiredVersionCont it stops.
  Genel->IsSetupFileExists = true;
  Genel->Server_ExeSurum = QStringLiteral("1.02.12");
  Genel->ProgramSurum = QStringLiteral("s1.02.13");
  EXPECT_FALSE(Z->GuncellemeVar());
  QString M;
  EXPECT_FALSE(Z->SurumUyusmazligi(M));
  Z->RequiredVersionCont = true;
  ASSERT_TRUE(Z->SurumUyusmazligi(M));
  EXPECT_EQ(M, QStringLiteral("Problem : \r\nServer-Client sürüm uyuşmazlığı;\r\nServer Bilgisayarda kullanılan sürüm : "
                              "1.02.12\r\nClient Bilgisayarda kullanılan sürüm : s1.02.13\r\nÇözüm : \r\n"
                              "Bilgisayarınıza serverda kurulu olan program sürümünü yükleyiniz..."));
}

TEST_F(ZsgBase, TheCompanysDatabasesAreNamedByTheirPatterns) {
  Genel->DBPath = QStringLiteral("/db/");
  Z->AktifSirket.SirketKodu = QStringLiteral("ABC");
  Z->AktifSirket.CalismaYili = QStringLiteral("2024");
  Z->AktifCalismaYili = QStringLiteral("2024");
  EXPECT_EQ(Z->GetDatabaseAlias(QStringLiteral("%sDATA.FDB"), QStringLiteral("S")), QStringLiteral("/db/ABC/2024/DATA.FDB"));
  EXPECT_EQ(Z->GetDatabaseAlias(QStringLiteral("SIRKET.FDB"), QString()), QStringLiteral("/db/SIRKET.FDB"));
  EXPECT_EQ(Z->GetDatabaseAlias(QStringLiteral("%sSIRKET.FDB"), QString()), QStringLiteral("/db/SIRKET.FDB"));
  EXPECT_EQ(Z->GetPreviousDBName(QStringLiteral("/db/ABC/2024/X.FDB"), -1), QStringLiteral("/db/ABC/2023/X.FDB"));
  EXPECT_EQ(Z->GetPreviousDBName(QStringLiteral("/db/ABC/2022/X.FDB"), -1), QStringLiteral("/db/ABC/2022/X.FDB"));
  // Another data path of the company.
  TZSGSirketBilgi Diger = Z->AktifSirket;
  Diger.VeriyoluKul = 1;
  Diger.Veriyolu = QStringLiteral("/veri");
  EXPECT_EQ(Z->GetDatabaseAlias(QStringLiteral("%sDATA.FDB"), QStringLiteral("S"), &Diger),
            QStringLiteral("/veri/ABC/2024/DATA.FDB"));
  EXPECT_EQ(Z->GetDatabaseAlias(QStringLiteral("SIRKET.FDB"), QString(), &Diger), QStringLiteral("/db/SIRKET.FDB"));

  Genel->DatabaseType = DkGenel::dbtSQLServer;
  EXPECT_EQ(Z->GetDatabaseAlias(QStringLiteral("DB_%s"), QStringLiteral("S")), QStringLiteral("DB_ABC_2024"));
  EXPECT_EQ(Z->GetPreviousDBName(QStringLiteral("DB_ABC_2024"), -1), QStringLiteral("DB_ABC_2024"));
  EXPECT_EQ(Z->GetPreviousDBName(QStringLiteral("DB_ABC_2024_X"), -2), QStringLiteral("DB_ABC_2022_X"));
  Genel->DBInstance = QStringLiteral("SRV1\\SQLEXPRESS");
  EXPECT_EQ(Z->GetMSSQLInstance(QStringLiteral("10.0.0.5")), QStringLiteral("10.0.0.5\\SQLEXPRESS"));
  EXPECT_EQ(Z->GetMSSQLInstance(QStringLiteral("  ")), QStringLiteral("SRV1\\SQLEXPRESS"));
  Genel->DBInstance = QStringLiteral("SRV1");
  EXPECT_EQ(Z->GetMSSQLInstance(QStringLiteral("10.0.0.5")), QStringLiteral("SRV1"));

  EXPECT_EQ(Z->GetAccountantType(2), QStringLiteral("SMMM"));
  EXPECT_EQ(Z->GetAccountantType(4), QStringLiteral("Diğer"));
  EXPECT_EQ(Z->GetAccountantType(5), QString());
  EXPECT_EQ(Z->GetAccountantType(0), QString());
}

TEST_F(ZsgBase, TheFiscalYearFollowsTheCompanysDates) {
  EXPECT_EQ(Z->GetFiscalStartDate(2024), EncodeDate(2024, 1, 1));
  EXPECT_EQ(Z->GetFiscalEndDate(2024), EncodeDate(2024, 12, 31));
  Z->AktifSirket.OzelMaliyilKullan = 1;
  Z->AktifSirket.MaliyilBslTarihi = EncodeDate(2024, 4, 1);
  Z->AktifSirket.MaliyilBtsTarihi = EncodeDate(2025, 3, 31);
  Z->AktifSirket.KurulusTarihi = EncodeDate(2024, 6, 1);
  EXPECT_EQ(Z->GetFiscalStartDate(2024), EncodeDate(2024, 6, 1));
  EXPECT_EQ(Z->GetFiscalEndDate(2024), EncodeDate(2025, 3, 31));
  Z->AktifSirket.TasfiyeBslTarihi = EncodeDate(2024, 9, 1);
  EXPECT_EQ(Z->GetFiscalStartDate(2024), EncodeDate(2024, 9, 1));
  Genel->ZenvaraVersion = DkGenel::ZenVrs7;
  EXPECT_EQ(Z->GetFiscalStartDate(2024), 0);
  EXPECT_EQ(Z->GetFiscalEndDate(2024), 0);
}

TEST_F(ZsgBase, TheLoginSettingsFileOfThisMachine) {
  ASSERT_TRUE(Z->IniFile);
  const QString Ad = Genel->IniDizini() + QStringLiteral("SettingSR_") + Genel->GetMachine() + QStringLiteral(".ini");
  EXPECT_EQ(Z->IniFile->FileName(), Ad);
  Z->IniFile->WriteString(QString(), QStringLiteral("VARSAYILAN_SIRKET_ADI"), QStringLiteral("Çınar Otel"));
  Z->IniFile->WriteString(QString(), QStringLiteral("VARSAYILAN_CALISMA_YILI"), QStringLiteral("2024"));
  Z->IniFile->WriteString(QString(), QStringLiteral("USERNAME"), QStringLiteral("AHMET"));
  Z->IniFile->UpdateFile();
  QFile F(Ad);
  ASSERT_TRUE(F.open(QIODevice::ReadOnly));
  const QString T = QString::fromUtf8(F.readAll());
  F.close();
  EXPECT_TRUE(T.contains(QStringLiteral("[]"))) << T.toStdString();
  EXPECT_TRUE(T.contains(QStringLiteral("VARSAYILAN_SIRKET_ADI=Çınar Otel"))) << T.toStdString();
  // A new component reads it back; clearing the default company keeps the rest.
  TZenvaraSirketGenelBase Yeni;
  Yeni.SetComponent(Genel.get(), QStringLiteral("ZENVARA9"), QString(), false, QString(), QString(), QString(), false,
                    QString());
  EXPECT_EQ(Yeni.IniFile->ReadString(QString(), QStringLiteral("VARSAYILAN_SIRKET_ADI"), QString()),
            QStringLiteral("Çınar Otel"));
  Yeni.PClearDefaultCompany();
  TMemIniFile Son(Ad, TEncoding::UTF8);
  EXPECT_EQ(Son.ReadString(QString(), QStringLiteral("VARSAYILAN_SIRKET_ADI"), QStringLiteral("x")), QString());
  EXPECT_EQ(Son.ReadString(QString(), QStringLiteral("VARSAYILAN_CALISMA_YILI"), QStringLiteral("x")), QString());
  EXPECT_EQ(Son.ReadString(QString(), QStringLiteral("USERNAME"), QString()), QStringLiteral("AHMET"));
}

} // namespace ZsgBaseTest
