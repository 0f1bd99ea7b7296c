// The registered e-invoice user check: the switch file of the online query, the local list
// of registered users, the current accounts as the fall-back and the notice of a
// registered number; the texts of document kinds and the default mailbox.
#include "misafira/shell/GenelU.h"
#include "misafira/shell/tests/ShellTestDb.h"

#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/dkmailer/DkNotify.h"
#include "dklib/edoc/common/DkEStateCustomerQueryOtelU.h"
#include "misafira/shell/AnaFormU.h"
#include "platform/net/HttpClient.h"
#include "platform/rtl/ProgramFolder.h"
#include "testing/LoopbackHttpServer.h"
#include "testing/TestCertificates.h"

#include <QFile>

namespace {

// Sets up numbers that tell which table gave the answer: 1111111111 is in EFATURA_FIRMA alone,
// while 2222222222 and 3333333333 are in CARI alone, one account with e-invoices switched on and
// one without.
class GenelEFatura : public ShellTest::TVeriModuluTesti {
protected:
  void SetUp() override {
    TVeriModuluTesti::SetUp();
    DM->Ana_DB->Open();
    Calistir(QStringLiteral("INSERT INTO EFATURA_FIRMA (BLKODU, VERGI_NO, TICARI_UNVANI, POSTA_KUTUSU) "
                            "VALUES (1, '1111111111', 'Deniz A.Ş.', 'urn:mail:defaultpk@deniz.com.tr')"));
    Calistir(QStringLiteral("INSERT INTO CARI (BLKODU, ADI, VERGI_NO, EFATURA_KULLAN) VALUES (1, 'A', '2222222222', 1)"));
    Calistir(QStringLiteral("INSERT INTO CARI (BLKODU, ADI, VERGI_NO, EFATURA_KULLAN) VALUES (2, 'B', '3333333333', 0)"));
    EFaturaKullan(1);
  }
  void TearDown() override {
    // The marker lies in the program folder and would outlive the test, turning off the online
    // query for later ones. TearDown also runs after a failed assertion, and removing a file that
    // is not there does no harm.
    QFile::remove(Isaret());
    delete AnaF;
    AnaF = nullptr;
    TVeriModuluTesti::TearDown();
  }
  static QString Isaret() { return ProgramFolder() + QStringLiteral("NotEStateCustomerQuery.txt"); }
  // An empty file is enough, as its presence alone is the switch. A failed ASSERT leaves this
  // helper but not the calling test.
  void IsaretKoy() {
    QFile F(Isaret());
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
  }
  void EFaturaKullan(int ADeger) {
    Calistir(QStringLiteral("UPDATE AYAR SET EFATURA_KULLAN=:E WHERE BLKODU=1"), {ADeger});
    // The row is changed by SQL behind the dataset's back; closing it keeps an already loaded old
    // value from being used.
    DM->Ayar_Ds->Close();
  }
};

// One case for both table-driven tests below. YedekKontrol asks for the current accounts to be
// searched as a fall-back.
struct TDurum {
  const char *Ne;
  bool EArsiv;
  const char *VergiNo;
  bool YedekKontrol;
  bool Sonuc;
};

} // namespace

TEST_F(GenelEFatura, WithTheMarkerFileTheLocalListDecides) {
  EXPECT_TRUE(Genel::EDevletSorguAktif());
  IsaretKoy();
  EXPECT_FALSE(Genel::EDevletSorguAktif());
  // The third row asks for the fall-back with a number whose account uses e-invoices and still
  // expects false: with the marker the current accounts are not consulted. The last number starts
  // with the ten digits of the registered one, so cutting it to length would give a false hit.
  const TDurum Durumlar[] = {
      {"e-invoice, number in the list", false, "1111111111", false, true},
      {"e-invoice, surrounding blanks", false, "  1111111111 ", false, true},
      {"e-invoice, number not in the list", false, "2222222222", true, false},
      {"e-archive is never registered", true, "1111111111", true, false},
      {"an empty number", false, "   ", true, false},
      {"an apostrophe stays a value", false, "1' OR '1'='1", true, false},
      {"a number longer than the column", false, "111111111112", true, false},
  };
  for (const TDurum &D : Durumlar) {
    SCOPED_TRACE(D.Ne);
    EXPECT_EQ(Genel::EFaturaMukellefKontrol(D.EArsiv, QString::fromUtf8(D.VergiNo), D.YedekKontrol, false), D.Sonuc);
  }
  // The hotel does not use e-invoices: every e-invoice check is false.
  EFaturaKullan(0);
  // The same number was found above, so the setting alone makes the difference.
  EXPECT_FALSE(Genel::EFaturaMukellefKontrol(false, QStringLiteral("1111111111"), true, false));
}

TEST_F(GenelEFatura, WithoutAnIntegratorTheCurrentAccountsAreTheFallBack) {
  // The public list is down (a loopback one) and no integrator is set: the online query is
  // not successful and says so.
  ASSERT_TRUE(Testing::TestCertificates().Error.isEmpty());
  // The loopback server's certificate must be accepted; otherwise the query would fail on the
  // connection and never reach the 503 answer.
  Net::SetAdditionalTrustedCertificates(Testing::TestCertificates().CaPem);
  Testing::TLoopbackHttpServer Liste(Testing::TestCertificates().ServerCertPem, Testing::TestCertificates().ServerKeyPem);
  Liste.SetHandler([](const Testing::TLoopbackHttpServer::TRequest &, Testing::TLoopbackHttpServer::TRoute &R) {
    R.Status = 503;
    R.Body = "bakımda";
    return true;
  });
  auto &Servisler = DkEStateCustomerQueryOtelU::CustomerQueryServices();
  // Servisler refers to settings shared beyond this test, so a copy is kept and put back at the
  // end.
  const auto Eski = Servisler;
  Servisler.PublicListUrl = Liste.Url(QString());
  // Two ways of having no integrator, with the same results expected: no settings row, then a row
  // with ENTEGRATOR 0. The order matters, because the inserted row stays.
  for (const char *Ayar : {"", "INSERT INTO EFATURA_AYAR (BLKODU, ENTEGRATOR) VALUES (1, 0)"}) {
    SCOPED_TRACE(Ayar);
    if (*Ayar)
      Calistir(QString::fromUtf8(Ayar));
    // After a failed online query the registered list is not used, so 1111111111 is false here,
    // unlike with the marker file. 3333333333 shows the two rules for accounts: false for an
    // e-invoice, because its EFATURA_KULLAN is 0, and true for e-archive, where a matching number
    // is enough.
    const TDurum Durumlar[] = {
        {"registered list alone does not count", false, "1111111111", true, false},
        {"an account using e-invoices", false, "2222222222", true, true},
        {"an account not using e-invoices", false, "3333333333", true, false},
        {"e-archive counts every account with the number", true, "3333333333", true, true},
        {"no fall-back asked", false, "2222222222", false, false},
        {"no account", true, "4444444444", true, false},
        {"a number longer than the column", true, "333333333333333333333", true, false},
    };
    for (const TDurum &D : Durumlar) {
      SCOPED_TRACE(D.Ne);
      EXPECT_EQ(Genel::EFaturaMukellefKontrol(D.EArsiv, QString::fromUtf8(D.VergiNo), D.YedekKontrol, false),
                D.Sonuc);
    }
  }
  // Two rounds of seven cases make 14 requests. Each check asks once, even without a fall-back or
  // with a number that is too long, and a failure is not remembered for the next check. The
  // messages follow the same count.
  EXPECT_EQ(Liste.Requests(), 14);
  ASSERT_EQ(Mesajlar.size(), 14);
  EXPECT_TRUE(Mesajlar[0].startsWith(QStringLiteral("Mükellef sorgulama işleminde bazı hatalar meydana geldi.\r\n")));
  Servisler = Eski;
}

// Before the e-document settings name an integrator, with the build's placeholder list
// address, nothing is asked online and nothing is said: the local list answers as without
// the online query. A list of its own, or a complete integrator, is asked again.
TEST_F(GenelEFatura, WithoutAServiceToAskTheLocalListAnswersInSilence) {
  auto &Servisler = DkEStateCustomerQueryOtelU::CustomerQueryServices();
  const auto Eski = Servisler;
  // An empty address and hosts ending in .example, .invalid or .test, names reserved for such
  // uses, count as not set. The last row has "example" in the middle of the host name, which does
  // not matter. The integrator passed below is an empty one, so the address alone decides.
  const struct {
    const char *Adres;
    bool Sorulur;
  } Adresler[] = {{"https://efatura-userlist.edm.example", false}, {"https://liste.invalid", false},
                  {"", false},                                      {"https://userlist.test", false},
                  {"https://efatura.example.com.tr", true}};
  for (const auto &A : Adresler) {
    Servisler.PublicListUrl = QString::fromLatin1(A.Adres);
    EXPECT_EQ(DkEStateCustomerQueryOtelU::QueryServiceSet(TIntegrator()), A.Sorulur) << A.Adres;
  }
  TIntegrator Tam;
  Tam.IntegratorType = DkEGenelU::IT_DTP;
  Tam.UserName = QStringLiteral("otel");
  Tam.UserPass = QStringLiteral("gizli");
  // The address is one that counts as not set, so the true result must come from the integrator.
  Servisler.PublicListUrl = QStringLiteral("https://efatura-userlist.edm.example");
  EXPECT_TRUE(DkEStateCustomerQueryOtelU::QueryServiceSet(Tam));
  // One missing part, here the password, makes the integrator incomplete.
  Tam.UserPass.clear();
  EXPECT_FALSE(DkEStateCustomerQueryOtelU::QueryServiceSet(Tam));

  // Cleared so that the check for silence covers the two calls below and nothing earlier.
  Mesajlar.clear();
  EXPECT_TRUE(Genel::EFaturaMukellefKontrol(false, QStringLiteral("1111111111"), true, false));
  // This account uses e-invoices and the fall-back is asked for, yet the answer is false: when
  // there is no service to ask, the local list decides alone, in contrast to a query that was
  // tried and failed.
  EXPECT_FALSE(Genel::EFaturaMukellefKontrol(false, QStringLiteral("2222222222"), true, false));
  EXPECT_TRUE(Mesajlar.isEmpty()) << Mesajlar.join('|').toStdString();
  Servisler = Eski;
}

TEST_F(GenelEFatura, ARegisteredNumberIsAnnouncedForTenSeconds) {
  // The notice is sent through the form's DkNotify1, so the form has to exist. TearDown deletes
  // it.
  AnaF = new TAnaF(nullptr);
  QStringList Bildirimler;
  AnaF->DkNotify1->OnNotify = [&](const QString &ATitle, const QString &AMesaj, const QString &, int ADelay, TColor,
                                  TColor, bool, const QString &) {
    Bildirimler << ATitle + QLatin1Char('|') + AMesaj + QLatin1Char('|') + QString::number(ADelay);
  };
  // The marker makes the local list answer, so the test needs no server.
  IsaretKoy();
  // Of the three calls just this one may announce: the next number is not registered, and the
  // third call finds its number but passes false for the notice.
  EXPECT_TRUE(Genel::EFaturaMukellefKontrol(false, QStringLiteral("1111111111"), false, true));
  EXPECT_FALSE(Genel::EFaturaMukellefKontrol(false, QStringLiteral("2222222222"), false, true));
  EXPECT_TRUE(Genel::EFaturaMukellefKontrol(false, QStringLiteral("1111111111"), false, false));
  // Comparing the whole list checks the number of notices along with the text. The delay is in
  // milliseconds, 10000 for ten seconds.
  EXPECT_EQ(Bildirimler, QStringList{QStringLiteral(
                             "e-Devlet Uyarı|\"1111111111\" vergi numaralı cari e-Fatura gönderilebilir durumdadır!|10000")});
}

TEST(GenelEFaturaMetinleri, DocumentKindsAndTheDefaultMailbox) {
  // An unknown kind leaves the caller's text unchanged instead of clearing it, so 0, 3 and -1 keep
  // "eski".
  const struct {
    int Tur;
    const char *Sonuc;
  } Turler[] = {{1, "e-Fatura"}, {2, "e-Arşiv"}, {0, "eski"}, {3, "eski"}, {-1, "eski"}};
  for (const auto &T : Turler) {
    QString Metin = QStringLiteral("eski");
    Genel::EBelgeTuruMetni(T.Tur, Metin);
    EXPECT_EQ(Metin, QString::fromUtf8(T.Sonuc)) << T.Tur;
  }
  EXPECT_EQ(Genel::VarsayilanPostaKutusu(), QStringLiteral("urn:mail:defaultpk@gib.gov.tr"));
  // The comparison ignores case but not blanks: the address in capitals is the default one, and
  // the same address with a leading blank is not. Another domain after the same mailbox name does
  // not match either.
  const struct {
    const char *Etiket;
    bool Varsayilan;
  } Etiketler[] = {{"urn:mail:defaultpk@gib.gov.tr", true},
                   {"URN:MAIL:DEFAULTPK@GIB.GOV.TR", true},
                   {"urn:mail:defaultpk@deniz.com.tr", false},
                   {" urn:mail:defaultpk@gib.gov.tr", false},
                   {"", false}};
  for (const auto &E : Etiketler)
    EXPECT_EQ(Genel::VarsayilanPostaKutusuMu(QString::fromUtf8(E.Etiket)), E.Varsayilan) << E.Etiket;
}
