// The first day of a new hotel, killed after every commit. The day is walked as a newcomer
// walks it (misafira/frontoffice/tests/IlkGunYolu.h, with the accounting side linked as in
// Misafira): the sign-in with the company data and the counters, the room type and the
// rooms, a reservation from the rack with a new guest, its check-in with the room charge
// posted as the card offers it, the check-in notification, the payment in cash, the invoice
// and the check-out. The test program runs the day as a child process, which the commit hook
// of the database driver ends (_exit) right after its N-th commit that wrote; the parent
// then looks at the database as the kill left it and has a second child start on it (the
// sign-in). After every single commit, the database holds each user action whole or not at
// all, and the next start signs in. Once on the embedded engine and once on the private
// Firebird server, each cut into slices of the commits that run side by side.
#include "misafira/accounting/MuhasebeU.h"
#include "misafira/frontoffice/tests/IlkGunYolu.h"

#include "dklib/controls/grid/DKRXDBGridU.h"
#include "platform/db/drivers/DbDriver.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Application.h"
#include "testing/EventLoop.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>

#include <cstdio>
#include <unistd.h>

namespace {

using IlkGunTest::TIlkGunYolu;

// The exit code of a child that the commit hook ended.
constexpr int CKesildi = 75;

// The user action the day is in, for the commit lines of the child.
const char *gAdim = "start";
int gYazanCommit = 0;
int gKesilecek = 0;

void CommitGeldi(const DbDriver::TCommitEvent &E) {
  if (!E.Wrote)
    return;
  ++gYazanCommit;
  std::printf("COMMIT %d %s\n", gYazanCommit, gAdim);
  std::fflush(stdout);
  if (gYazanCommit == gKesilecek)
    ::_exit(CKesildi);
}

// What the next start would find half written: each kind of row that breaks the rule of its
// user action, with the number of such rows (empty when every action is whole or absent).
std::string YarimKalanlar(TADConnection *C) {
  struct TKural {
    const char *Ad;
    const char *Sorgu; // counts the rows that break the rule
  };
  static const TKural Kurallar[] = {
      {"company data partly written",
       "SELECT COUNT(*) FROM AYAR WHERE (KISAADI IS NULL) <> (TELEFON IS NULL) OR (KISAADI IS NULL) <> (ILCESI IS NULL)"},
      {"one of the counters CR and FT without the other",
       "SELECT COUNT(*) FROM RDB$DATABASE WHERE (SELECT COUNT(*) FROM SAYAC_TANIM WHERE MODUL IN ('CR', 'FT')) = 1"},
      {"a room without its type or price", "SELECT COUNT(*) FROM ODA_KAYIT WHERE ODA_TIP IS NULL OR FIYAT IS NULL"},
      {"a stay without its guest lines",
       "SELECT COUNT(*) FROM REZERVASYON R WHERE NOT EXISTS "
       "(SELECT 1 FROM REZERVASYON_MUSTERI L WHERE L.BLREZERVASYONKODU = R.BLRZKODU AND L.ODASAHIBI = 1)"},
      {"a guest line whose state is not its stay's",
       "SELECT COUNT(*) FROM REZERVASYON_MUSTERI L JOIN REZERVASYON R ON R.BLRZKODU = L.BLREZERVASYONKODU "
       "WHERE L.DURUM IS DISTINCT FROM R.REZERVE"},
      {"a guest line of no stay",
       "SELECT COUNT(*) FROM REZERVASYON_MUSTERI L WHERE NOT EXISTS "
       "(SELECT 1 FROM REZERVASYON R WHERE R.BLRZKODU = L.BLREZERVASYONKODU)"},
      {"a folio movement on no account",
       "SELECT COUNT(*) FROM CARIHR H WHERE NOT EXISTS (SELECT 1 FROM CARI C WHERE C.BLKODU = H.BLCRKODU)"},
      {"a cash payment without its cash row",
       "SELECT COUNT(*) FROM CARIHR H WHERE H.ISLEM_TURU = 1 AND NOT EXISTS "
       "(SELECT 1 FROM KASAHR K WHERE K.BLCHKODU = H.BLKODU AND K.GLTUT = H.ALACAK)"},
      {"a cash row without its movement",
       "SELECT COUNT(*) FROM KASAHR K WHERE K.BLCHKODU IS NOT NULL AND NOT EXISTS "
       "(SELECT 1 FROM CARIHR H WHERE H.BLKODU = K.BLCHKODU)"},
      {"a checked-out stay whose room is not marked dirty",
       "SELECT COUNT(*) FROM REZERVASYON R JOIN ODA_KAYIT O ON O.ODABLKODU = R.ODAKODU "
       "WHERE R.REZERVE = 1 AND O.TDURUM IS DISTINCT FROM 1"},
      {"a checked-out stay whose folio is not linked to its invoice",
       "SELECT COUNT(*) FROM CARIHR H JOIN REZERVASYON R ON R.BLRZKODU = H.BLRZNO WHERE R.REZERVE = 1 AND "
       "EXISTS (SELECT 1 FROM RZFATURA F WHERE F.BLRZKODU = R.BLRZKODU) AND H.BLFTKODU IS NULL"},
      {"the key/value store without its index",
       "SELECT COUNT(*) FROM RDB$RELATIONS R WHERE R.RDB$RELATION_NAME = 'KEYDATA' AND NOT EXISTS "
       "(SELECT 1 FROM RDB$INDICES I WHERE I.RDB$INDEX_NAME = 'KEYDATA_IDX1')"},
      {"a part of the country list",
       "SELECT COUNT(*) FROM RDB$DATABASE WHERE (SELECT COUNT(*) FROM OTEL_GENEL WHERE TIP = 'UYRUK') NOT IN (0, 245)"},
      {"an invoice without its number", "SELECT COUNT(*) FROM RZFATURA WHERE COALESCE(FATURANO, '') = ''"},
      {"an identity notification of no stay",
       "SELECT COUNT(*) FROM OTEL_AKBS A WHERE NOT EXISTS "
       "(SELECT 1 FROM REZERVASYON R WHERE R.BLRZKODU = A.BLREZERVASYONKODU)"},
  };
  QStringList L;
  for (const TKural &K : Kurallar) {
    const int N = VarToStr(C->ExecSQLScalar(QString::fromUtf8(K.Sorgu))).toInt();
    if (N != 0)
      L << QStringLiteral("%1 (%2)").arg(QString::fromUtf8(K.Ad)).arg(N);
  }
  return L.join(QStringLiteral("; ")).toStdString();
}

// The whole first day, with the accounting rules of the program.
class IlkGunTamami : public TIlkGunYolu {
protected:
  void SetUp() override {
    Muhasebe::MuhasebeKaydet();
    TIlkGunYolu::SetUp();
    std::printf("EV %s\n", qPrintable(Testing::Home()));
    std::fflush(stdout);
    const QString Sunucu = qEnvironmentVariable("MISAFIRA_KESINTI_SUNUCU");
    if (!Sunucu.isEmpty())
      SunucuyaBaglan(Sunucu, qEnvironmentVariable("MISAFIRA_TEST_FB_PASSWORD"));
    AnaF->DkKPassword1->UygulamaHesabi = qEnvironmentVariable("MISAFIRA_KESINTI_HESAP", QStringLiteral("MISAFIRA_APP"));
    Resimler = qEnvironmentVariableIsSet("MISAFIRA_ARTIFACTS");
  }
  void TearDown() override {
    TIlkGunYolu::TearDown();
    MuhasebeKurallariKaydet(nullptr);
    OdemeKartiAcici = nullptr;
    HareketBankaSecici = nullptr;
  }

  void GunuYasa() {
    gAdim = "sign-in and company data";
    ASSERT_NO_FATAL_FAILURE(IlkGiris());
    EXPECT_EQ(Metin(QStringLiteral("SELECT LIST(MODUL, ',') FROM (SELECT MODUL FROM SAYAC_TANIM ORDER BY MODUL)")),
              QStringLiteral("CR,FT"));
    gAdim = "room type";
    ASSERT_NO_FATAL_FAILURE(OdaTipi());
    gAdim = "rooms";
    ASSERT_NO_FATAL_FAILURE(Odalar());
    ASSERT_NO_FATAL_FAILURE(KimlikBildirimiAc());

    // The reservation: a new stay from the rack, a new guest, "Rezerve", saved; the room
    // charge is not posted yet.
    gAdim = "guest card";
    TK_RezKF *K = RaftanYeniKonaklama();
    ASSERT_TRUE(K);
    ASSERT_NO_FATAL_FAILURE(YeniMisafir(K));
    gAdim = "reservation";
    ASSERT_NO_FATAL_FAILURE(DurumSec(K, QStringLiteral("Rezerve")));
    Cevap = mrNo;
    KartiKaydet(K);
    EXPECT_EQ(Metin(QStringLiteral("SELECT R.REZERVE, L.DURUM, R.UCRET FROM REZERVASYON R "
                                   "JOIN REZERVASYON_MUSTERI L ON L.BLREZERVASYONKODU = R.BLRZKODU")),
              QStringLiteral("2|2|1500"))
        << Mesajlari();

    // The check-in: "Giriş Yaptı", saved; the card offers to post the room charge and the
    // quick panel takes it as it stands.
    gAdim = "check-in";
    ASSERT_NO_FATAL_FAILURE(DurumSec(K, QStringLiteral("Giriş Yaptı")));
    Cevap = mrYes;
    double Harcama = 0;
    {
      auto Panel = HizliPanel(K, [&] { Harcama = K->CalcHarcama->Value(); });
      gAdim = "check-in and its room charge";
      KartiKaydet(K);
      EXPECT_TRUE(Panel->Acted);
    }
    EXPECT_DOUBLE_EQ(Harcama, 1500);
    EXPECT_EQ(Metin(QStringLiteral("SELECT R.REZERVE, L.DURUM FROM REZERVASYON R "
                                   "JOIN REZERVASYON_MUSTERI L ON L.BLREZERVASYONKODU = R.BLRZKODU")),
              QStringLiteral("0|0"));
    EXPECT_EQ(Metin(QStringLiteral("SELECT OZEL_KODU, BORC, ALACAK, ISLEM_TURU FROM CARIHR")),
              QStringLiteral("Oda Ücreti|1500|0|7"))
        << Mesajlari();
    gAdim = "check-in notification";
    ASSERT_NO_FATAL_FAILURE(GirisBildirimi(K));

    // The payment: "Ödeme" on the folio page, the balance in cash.
    gAdim = "payment";
    double Odenecek = 0;
    EXPECT_TRUE(OdemeAl(K, [&] {
      Odenecek = K->CalcOdeme->Value();
      Resim(K->PanelHizliOdeme->window(), QStringLiteral("IlkGun_11_odeme.png"));
    }));
    EXPECT_DOUBLE_EQ(Odenecek, 1500);
    EXPECT_EQ(Metin(QStringLiteral("SELECT H.ALACAK, H.ISLEM_TURU, K.GLTUT FROM CARIHR H "
                                   "JOIN KASAHR K ON K.BLCHKODU = H.BLKODU WHERE H.ALACAK > 0")),
              QStringLiteral("1500|1|1500"))
        << Mesajlari();
    Resim(K, QStringLiteral("IlkGun_12_folyo.png"));

    // The invoice: a new row on the page "Fatura Basımı", the guest as its buyer, the
    // panel "Fatura Bilgileri" confirmed.
    gAdim = "invoice";
    EXPECT_TRUE(FaturaKes(K, [this](QWidget *W) { Resim(W, QStringLiteral("IlkGun_13_fatura.png")); }));
    EXPECT_EQ(Metin(QStringLiteral("SELECT ADI, SOYADI, TOPLAMTUTAR, FATURANO FROM RZFATURA")),
              QStringLiteral("Ayşe|Öztürk|1500|FT0000001"))
        << Mesajlari();

    // The check-out: "Çıkış Yaptı", saved, the room marked dirty.
    gAdim = "check-out";
    ASSERT_NO_FATAL_FAILURE(DurumSec(K, QStringLiteral("Çıkış Yaptı")));
    Resim(K, QStringLiteral("IlkGun_14_cikis.png"));
    Cevap = mrYes;
    KartiKaydet(K);
    EXPECT_EQ(Metin(QStringLiteral("SELECT R.REZERVE, L.DURUM, O.TDURUM, (SELECT COUNT(*) FROM CARIHR H "
                                   "WHERE H.BLFTKODU = (SELECT BLKODU FROM RZFATURA)) FROM REZERVASYON R "
                                   "JOIN REZERVASYON_MUSTERI L ON L.BLREZERVASYONKODU = R.BLRZKODU "
                                   "JOIN ODA_KAYIT O ON O.ODABLKODU = R.ODAKODU")),
              QStringLiteral("1|1|1|2"))
        << Mesajlari();
    gAdim = "end of the day";
    auto C = Baglanti();
    EXPECT_EQ(YarimKalanlar(C.get()), "");
  }
};

// The child: the day, ended after the commit MISAFIRA_KESINTI (0: the whole day) that wrote.
TEST_F(IlkGunTamami, DISABLED_GunKesintiyle) {
  gKesilecek = qEnvironmentVariableIntValue("MISAFIRA_KESINTI");
  DbDriver::SetCommitHook(CommitGeldi);
  GunuYasa();
  DbDriver::SetCommitHook(nullptr);
}

// The start after a kill, as the child the parent runs after each one: a program folder
// that is a copy of the killed one (MISAFIRA_KESINTI_EV), where the administrator signs in
// (typing the company data when the settings form asks for it, as the first time); what the
// sign-in makes is there and nothing is half written.
class IlkGunBaslangic : public IlkGunTamami {
protected:
  void SetUp() override {
    Muhasebe::MuhasebeKaydet();
    OnBuro::OnBuroKaydet();
    const QString Kaynak = qEnvironmentVariable("MISAFIRA_KESINTI_EV");
    ASSERT_FALSE(Kaynak.isEmpty());
    QDirIterator It(Kaynak, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (It.hasNext()) {
      const QString Dosya = It.next();
      const QString Hedef = Testing::Home() + QDir(Kaynak).relativeFilePath(Dosya);
      QDir().mkpath(QFileInfo(Hedef).absolutePath());
      ASSERT_TRUE(QFile::copy(Dosya, Hedef)) << Dosya.toStdString();
    }
    Yol = Testing::Home() + QStringLiteral("Database_FB/MISAFIRA.FDB");
    ShellTest::TAnaFormTesti::SetUp();
    const QString Sunucu = qEnvironmentVariable("MISAFIRA_KESINTI_SUNUCU");
    if (!Sunucu.isEmpty())
      SunucuyaBaglan(Sunucu, qEnvironmentVariable("MISAFIRA_TEST_FB_PASSWORD"));
    AnaF->DkKPassword1->UygulamaHesabi = qEnvironmentVariable("MISAFIRA_KESINTI_HESAP", QStringLiteral("MISAFIRA_APP"));
    Resimler = false;
  }
};

TEST_F(IlkGunBaslangic, DISABLED_KesintidenSonra) {
  Cevap = mrNo;
  auto Ayarlar = std::make_unique<Testing::TModalDriver>([](QWidget *W) {
    auto *F = dynamic_cast<TK_PrgAyarF *>(W);
    if (!F)
      return false;
    FirmaBilgileri(F);
    Tikla(F->btnAyarKaydet);
    Tikla(F->btnKapat);
    return true;
  });
  bool Girdi = false;
  Giris.Eylem = [&](TALK_PasswordF *F) {
    Giris.Eylem = nullptr;
    Girdi = GirisDene(F);
  };
  AnaF->Show();
  ASSERT_TRUE(Testing::WaitFor(
      [&] { return Giris.Sayisi > 0 && !Giris.Eylem && !ShellTest::TGirisSurucusu::Acik(); }, 60000));
  Testing::Settle();
  ASSERT_TRUE(Girdi) << Mesajlari();
  EXPECT_EQ(Metin(QStringLiteral("SELECT (SELECT LIST(MODUL, ',') FROM (SELECT MODUL FROM SAYAC_TANIM ORDER BY MODUL)), "
                                 "(SELECT COUNT(*) FROM OTEL_GENEL WHERE TIP = 'UYRUK'), KISAADI FROM AYAR"))
                .toStdString(),
            "CR,FT|245|Deniz Otel");
  auto C = Baglanti();
  EXPECT_EQ(YarimKalanlar(C.get()), "");
}

// ---------------------------------------------------------------- the parent side

struct TCocuk {
  int Kod = -1;
  QString Cikti, Hata;
  bool Gecti() const { return Kod == 0 && Cikti.contains(QStringLiteral("[  PASSED  ] 1 test")); }
  // The commits the child told, as "n what".
  QStringList Commitler() const {
    QStringList L;
    static const QRegularExpression Satir(QStringLiteral("^COMMIT (\\d+ .*)$"), QRegularExpression::MultilineOption);
    for (auto M = Satir.globalMatch(Cikti); M.hasNext();)
      L << M.next().captured(1);
    return L;
  }
  QString Ev() const {
    static const QRegularExpression Satir(QStringLiteral("^EV (.*)$"), QRegularExpression::MultilineOption);
    return Satir.match(Cikti).captured(1).trimmed();
  }
};

TCocuk CocukCalistir(const char *ATest, const QProcessEnvironment &AEnv) {
  QProcess P;
  P.setProcessEnvironment(AEnv);
  P.start(QCoreApplication::applicationFilePath(),
          {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=") + QLatin1String(ATest)});
  if (!P.waitForFinished(180000)) {
    P.kill();
    P.waitForFinished();
    ADD_FAILURE() << ATest << " did not end within three minutes";
  }
  return {P.exitStatus() == QProcess::NormalExit ? P.exitCode() : -1, QString::fromUtf8(P.readAllStandardOutput()),
          QString::fromUtf8(P.readAllStandardError())};
}

// The kills of an engine are cut into slices, each with its own whole day: slice K of N
// takes the commits K+1, K+1+N, ... of the day, so that the later, longer kills are shared
// out evenly. A kill and its next start on the server cost about twice the embedded
// engine's.
constexpr int CGomuluDilimleri = 2;
constexpr int CSunucuDilimleri = 3;

// The day on the embedded engine (AServer empty) or on the database server AServer: once
// whole, counting its commits, then killed after each commit of the slice ADilim of
// ADilimler in turn.
void HerCommittenSonraKes(const QString &AServer, const QString &APassword, int ADilim, int ADilimler) {
  QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
  const QString Cocuklar = Testing::Home() + QStringLiteral("cocuklar");
  QDir().mkpath(Cocuklar);
  Env.insert(QStringLiteral("TMPDIR"), Cocuklar);
  const QString Hesap = QStringLiteral("KESINTI_%1").arg(QCoreApplication::applicationPid());
  Env.insert(QStringLiteral("MISAFIRA_KESINTI_HESAP"), Hesap);
  if (!AServer.isEmpty())
    Env.insert(QStringLiteral("MISAFIRA_KESINTI_SUNUCU"), AServer);
  // 1. The whole day, its commits counted (its screenshots kept by the first slice).
  if (ADilim != 0)
    Env.remove(QStringLiteral("MISAFIRA_ARTIFACTS"));
  Env.insert(QStringLiteral("MISAFIRA_KESINTI"), QStringLiteral("0"));
  const TCocuk Tam = CocukCalistir("IlkGunTamami.DISABLED_GunKesintiyle", Env);
  ASSERT_TRUE(Tam.Gecti()) << Tam.Cikti.toStdString() << Tam.Hata.toStdString();
  const QStringList Commitler = Tam.Commitler();
  ASSERT_GE(Commitler.size(), 15) << Tam.Cikti.toStdString();
  QDir(Tam.Ev()).removeRecursively();
  Env.remove(QStringLiteral("MISAFIRA_ARTIFACTS"));
  // 2. Killed after each commit of the slice; the database as the kill left it, then the
  // next start.
  for (int N = ADilim + 1; N <= Commitler.size(); N += ADilimler) {
    SCOPED_TRACE(("killed after commit " + Commitler[N - 1]).toStdString());
    Env.insert(QStringLiteral("MISAFIRA_KESINTI"), QString::number(N));
    const TCocuk Kesik = CocukCalistir("IlkGunTamami.DISABLED_GunKesintiyle", Env);
    const QString Ev = Kesik.Ev();
    ASSERT_EQ(Kesik.Kod, CKesildi) << Kesik.Cikti.toStdString() << Kesik.Hata.toStdString();
    // The same commits up to the kill as in the whole day.
    ASSERT_EQ(Kesik.Commitler(), Commitler.mid(0, N));
    ASSERT_FALSE(Ev.isEmpty());
    {
      auto C = Testing::OpenConnection(Ev + QStringLiteral("Database_FB/MISAFIRA.FDB"), AServer, Testing::CUser, APassword);
      EXPECT_EQ(YarimKalanlar(C.get()), "");
    }
    QProcessEnvironment Baslangic = Env;
    Baslangic.insert(QStringLiteral("MISAFIRA_KESINTI_EV"), Ev);
    Baslangic.remove(QStringLiteral("MISAFIRA_KESINTI"));
    const TCocuk Sonra = CocukCalistir("IlkGunBaslangic.DISABLED_KesintidenSonra", Baslangic);
    EXPECT_TRUE(Sonra.Gecti()) << Sonra.Cikti.toStdString() << Sonra.Hata.toStdString();
    QDir(Ev).removeRecursively();
  }
}

// The slices of the commits, one case each (CTest runs each case of these suites as an
// entry of its own).
class IlkGunKesintiGomulu : public testing::TestWithParam<int> {};
class IlkGunKesintiSunucu : public testing::TestWithParam<int> {};

std::string DilimAdi(const testing::TestParamInfo<int> &AInfo) { return "Dilim" + std::to_string(AInfo.param + 1); }

TEST_P(IlkGunKesintiGomulu, EveryCommitOfTheFirstDayLeavesEachActionWholeOrNoneAndTheNextStartSignsIn) {
  HerCommittenSonraKes(QString(), QString(), GetParam(), CGomuluDilimleri);
}

TEST_P(IlkGunKesintiSunucu, EveryCommitOfTheFirstDayLeavesEachActionWholeOrNoneAndTheNextStartSignsIn) {
  const QString Host = qEnvironmentVariable("MISAFIRA_TEST_FB_SERVER");
  const QString Port = qEnvironmentVariable("MISAFIRA_TEST_FB_PORT");
  const QString Parola = qEnvironmentVariable("MISAFIRA_TEST_FB_PASSWORD");
  if (Host.isEmpty() || Port.isEmpty() || Parola.isEmpty())
    GTEST_SKIP() << "No Firebird test server: start one with scripts/firebird-test-server.sh and export "
                    "MISAFIRA_TEST_FB_SERVER, _PORT and _PASSWORD (./test.sh does).";
  const QString Sunucu = Host + QLatin1Char('/') + Port;
  HerCommittenSonraKes(Sunucu, Parola, GetParam(), CSunucuDilimleri);
  // The application account the sign-ins of this slice made on the server goes.
  try {
    auto C = Testing::OpenConnection(Testing::HotelDatabase(), Sunucu, Testing::CUser, Parola);
    C->ExecSQL(QStringLiteral("DROP USER KESINTI_%1").arg(QCoreApplication::applicationPid()));
    C->Commit();
  } catch (const std::exception &) {
    // never made
  }
}

INSTANTIATE_TEST_SUITE_P(Commitler, IlkGunKesintiGomulu, testing::Range(0, CGomuluDilimleri), DilimAdi);
INSTANTIATE_TEST_SUITE_P(Commitler, IlkGunKesintiSunucu, testing::Range(0, CSunucuDilimleri), DilimAdi);

} // namespace
