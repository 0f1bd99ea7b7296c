// The main form's registered-user list thread inside the running program, against the
// loopback DTP service and with the thread's clock set by the test: when a refresh is due,
// the forcing marker, the day-by-day fetch and what it writes (removed users gone, current
// accounts of new users marked, the log), a failing integrator, and the first fill from
// the list database that comes with the program; İzibiz's one request a run; and what the
// program refuses while a run holds its connection.
#include "misafira/frontoffice/K_EFaturaAyarU.h"
#include "misafira/frontoffice/tests/K_OdaKartFixture.h"

#include "dklib/edoc/efatura/DkAuth_IZIBIZU.h"
#include "dklib/edoc/efatura/DkEFatura_DTPU.h"
#include "dklib/edoc/efatura/DkEFatura_IZIBIZU.h"
#include "dklib/edoc/efatura/tests/OtelEFaturaFixture.h"
#include "dklib/edoc/efatura/tests/ZipOfOneFile.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "testing/EventLoop.h"
#include "testing/ModalWindow.h"

#include <QDir>
#include <QSemaphore>
#include <QTest>

namespace {

using OnBuroTest::TOnBuroKartTesti;

class TGIBListeTesti : public TOnBuroKartTesti {
protected:
  void SetUp() override {
    TOnBuroKartTesti::SetUp();
    ASSERT_TRUE(Testing::TestCertificates().Error.isEmpty());
    Net::SetAdditionalTrustedCertificates(Testing::TestCertificates().CaPem);
    OtelEFaturaTest::Replies(Server);
    Liste("<InsertedList><EInvoiceCustomerResult><TaxIdOrPersonalId>1111111111</TaxIdOrPersonalId>"
          "<Alias>urn:mail:yeni@x</Alias><Name>Yeni? Turizm</Name></EInvoiceCustomerResult>"
          "<EInvoiceCustomerResult><TaxIdOrPersonalId>12345678901</TaxIdOrPersonalId>"
          "<Alias>urn:mail:kisi@x</Alias><Name>Ayşe Kaya</Name></EInvoiceCustomerResult></InsertedList>"
          "<DeletedList><EInvoiceCustomerResult><TaxIdOrPersonalId>2222222222</TaxIdOrPersonalId>"
          "<Alias>urn:mail:eski@x</Alias></EInvoiceCustomerResult></DeletedList>");
    Dosya(QStringLiteral("efatura_server.txt"), ("dtp=" + Server.Url()).toUtf8());
    Dosya(QStringLiteral("NotEStateCustomerQuery.txt"), QByteArray());
    Calistir(QStringLiteral("UPDATE AYAR SET EFATURA_KULLAN=1, EARSIV_KULLAN=1, VERGINO='1234567890' WHERE BLKODU=1"));
    Calistir(QStringLiteral("INSERT INTO EFATURA_AYAR (BLKODU, ENTEGRATOR, FIRMA_KODU, WS_USER, WS_PWD) "
                            "VALUES (1, 1, 'FIRMA1', 'otel', ENDECRYPT('Gizli-42', 8))"));
    // The thread reads its clock first: while Tut is set it waits there until the test
    // lets it go (at most a minute, so that a failing test cannot hold it for ever).
    AnaF->GIBSaat = [this] {
      if (Tut) {
        Tutuldu = true;
        Birak.tryAcquire(1, 60000);
      }
      return Saat.load();
    };
  }
  void TearDown() override {
    Tut = false;
    Birak.release();
    Bitir();
    AnaF->GIBSaat = nullptr;
    TOnBuroKartTesti::TearDown();
  }
  void Liste(const QByteArray &AIcerik) {
    Server.Reply("GetEInvoiceReceiverListUpdates",
                 OtelEFaturaTest::Result("GetEInvoiceReceiverListUpdates",
                                         "<ServiceResult>Successful</ServiceResult>" + AIcerik));
  }
  void Dosya(const QString &AName, const QByteArray &AIcerik) {
    QFile F(Testing::Home() + AName);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(AIcerik);
  }
  // The running thread ended.
  void Bitir() {
    ASSERT_TRUE(Testing::WaitFor([] { return !AnaF->JvThreadGIB; }, 30000));
    Testing::Settle();
  }
  int Istek() { return int(Server.Operations().count(QStringLiteral("GetEInvoiceReceiverListUpdates"))); }
  QString Metin(const QString &ASql) {
    auto C = Testing::OpenConnection(Yol);
    TADQuery Q;
    Q.SetConnection(C.get());
    Q.SQL()->SetText(ASql);
    Q.Open();
    QStringList R;
    for (; !Q.Eof(); Q.Next()) {
      QStringList S;
      for (TField *F : Q.Fields())
        S << F->AsString();
      R << S.join(QLatin1Char('|'));
    }
    return R.join(QLatin1Char(';'));
  }

  Testing::TLoopbackSoapServer Server{TDkEFatura_DTP::ServiceNamespace()};
  std::atomic<double> Saat{0};
  std::atomic<bool> Tut{false}, Tutuldu{false};
  QSemaphore Birak;
};

} // namespace

TEST_F(TGIBListeTesti, TheRefreshIsDueAfterAWholeDayAndTheMarkerForcesTheRun) {
  const double Bugun = double(Date());
  Calistir(QStringLiteral("UPDATE EFATURA_AYAR SET GUNCELLEME_TARIHI = ?"),
           {DateTimeToQDateTime(Bugun - 1 + 10.0 / 24)});
  Calistir(QStringLiteral("INSERT INTO EFATURA_FIRMA (BLKODU, VERGI_NO, POSTA_KUTUSU, SILINDI) VALUES (1, '3', 'a', 1)"));
  // Today 09:00, last update yesterday 10:00: the sign-in's run asks nothing, but the
  // removed rows still go.
  Saat = Bugun + 9.0 / 24;
  ASSERT_TRUE(GirisYap());
  Bitir();
  EXPECT_EQ(Istek(), 0);
  EXPECT_EQ(Metin(QStringLiteral("SELECT COUNT(*) FROM EFATURA_FIRMA")), QStringLiteral("0"));
  // Five minutes later nothing runs at all.
  Saat = Bugun + 9.0 / 24 + 5.0 / 1440;
  ASSERT_TRUE(AnaF->JvThreadGIB_Execute(false, false));
  Bitir();
  // Tomorrow: one request a day from yesterday 10:00.
  Saat = Bugun + 1 + 9.0 / 24;
  ASSERT_TRUE(AnaF->JvThreadGIB_Execute(false, false));
  Bitir();
  EXPECT_EQ(Istek(), 2);
  // The marker: the 15 minutes are skipped, nothing is due, the marker goes.
  Dosya(QStringLiteral("gibforceupdate.txt"), QByteArray());
  Saat = Bugun + 1 + 9.0 / 24 + 1.0 / 1440;
  ASSERT_TRUE(AnaF->JvThreadGIB_Execute(false, false));
  Bitir();
  EXPECT_EQ(Istek(), 2);
  EXPECT_FALSE(QFile::exists(Testing::Home() + QStringLiteral("gibforceupdate.txt")));
}

TEST_F(TGIBListeTesti, NewUsersAreWrittenRemovedOnesGoAndTheirAccountsAreMarked) {
  const double Bugun = double(Date());
  Calistir(QStringLiteral("UPDATE EFATURA_AYAR SET GUNCELLEME_TARIHI = ?"), {DateTimeToQDateTime(Bugun - 1)});
  Calistir(QStringLiteral("INSERT INTO EFATURA_FIRMA (BLKODU, VERGI_NO, TICARI_UNVANI, POSTA_KUTUSU) "
                          "VALUES (1, '2222222222', 'Eski', 'urn:mail:eski@x')"));
  Calistir(QStringLiteral("INSERT INTO EFATURA_FIRMA (BLKODU, VERGI_NO, TICARI_UNVANI, POSTA_KUTUSU) "
                          "VALUES (2, '2222222222', 'Eski', 'urn:mail:baska@x')"));
  Calistir(QStringLiteral("SET GENERATOR EFATURA_FIRMA_GEN TO 10"));
  // Three accounts: by tax number (scenario empty), by identity number (scenario 2), and one
  // of no registered user.
  Calistir(QStringLiteral("INSERT INTO CARI (BLKODU, CARIKODU, UNVANI, VERGI_NO) VALUES (7, 'C7', 'A', '1111111111')"));
  Calistir(QStringLiteral("INSERT INTO CARI (BLKODU, CARIKODU, UNVANI, N_TCNO, EFATURA_SENARYO) "
                          "VALUES (8, 'C8', 'B', '12345678901', 2)"));
  Calistir(QStringLiteral("INSERT INTO CARI (BLKODU, CARIKODU, UNVANI, VERGI_NO) VALUES (9, 'C9', 'C', '5555555555')"));
  Saat = Bugun + 9.0 / 24;
  ASSERT_TRUE(GirisYap());
  Bitir();
  EXPECT_EQ(Istek(), 1);
  EXPECT_EQ(Metin(QStringLiteral("SELECT VERGI_NO, TICARI_UNVANI, POSTA_KUTUSU, COALESCE(SILINDI, -1), "
                                 "SURUM FROM EFATURA_FIRMA ORDER BY VERGI_NO, POSTA_KUTUSU")),
            QStringLiteral("1111111111|Yeni Turizm|urn:mail:yeni@x|-1|1;12345678901|Ayşe Kaya|urn:mail:kisi@x|-1|1;"
                           "2222222222|Eski|urn:mail:baska@x|-1|"));
  EXPECT_EQ(Metin(QStringLiteral("SELECT BLKODU, COALESCE(EFATURA_KULLAN, 0), COALESCE(EFATURA_SENARYO, 0) FROM CARI "
                                 "WHERE BLKODU IN (7, 8, 9) ORDER BY BLKODU")),
            QStringLiteral("7|1|1;8|1|2;9|0|0"));
  EXPECT_EQ(Metin(QStringLiteral("SELECT LOG_TIPI, MESAJ, MODUL FROM EFATURA_LOG")),
            QStringLiteral("1|e-Fatura müşterileri güncellendi.|4"));
  EXPECT_EQ(Metin(QStringLiteral("SELECT CAST(GUNCELLEME_TARIHI AS DATE) FROM EFATURA_AYAR")),
            Metin(QStringLiteral("SELECT CURRENT_DATE FROM RDB$DATABASE")));
}

TEST_F(TGIBListeTesti, AFailingIntegratorIsLoggedAndLeavesTheDate) {
  const double Bugun = double(Date());
  const QDateTime Son = DateTimeToQDateTime(Bugun - 3);
  Calistir(QStringLiteral("UPDATE EFATURA_AYAR SET GUNCELLEME_TARIHI = ?"), {Son});
  Server.Fail(QStringLiteral("GetEInvoiceReceiverListUpdates"), Testing::TLoopbackSoapServer::fFault,
              QStringLiteral("Liste verilemedi"));
  Saat = Bugun + 9.0 / 24;
  ASSERT_TRUE(GirisYap());
  Bitir();
  EXPECT_EQ(Istek(), 1);
  EXPECT_EQ(Metin(QStringLiteral("SELECT LOG_TIPI, MESAJ FROM EFATURA_LOG")), QStringLiteral("3|Liste verilemedi"));
  EXPECT_EQ(Metin(QStringLiteral("SELECT CAST(GUNCELLEME_TARIHI AS DATE) FROM EFATURA_AYAR")),
            DateTimeToQDate(Bugun - 3).toString(QStringLiteral("dd.MM.yyyy")));
}

TEST_F(TGIBListeTesti, TheFirstFillCopiesTheListDatabaseAndFetchesFromItsDate) {
  QDir().mkpath(Testing::Home() + QStringLiteral("Settings/Ini/EDevlet"));
  const QString ListeDb = Testing::HotelDatabase(Testing::THotelDbLevel::Current,
                                               QStringLiteral("Settings/Ini/EDevlet/EFatura.FDB"));
  {
    auto C = Testing::OpenConnection(ListeDb);
    for (int I = 1; I <= 3; ++I)
      C->ExecSQL(QStringLiteral("INSERT INTO EFATURA_FIRMA (BLKODU, VERGI_NO, TICARI_UNVANI, POSTA_KUTUSU) "
                                "VALUES (?, ?, ?, 'urn:mail:defaultpk@x')"),
                 {I, QStringLiteral("900000000%1").arg(I), QStringLiteral("Liste %1").arg(I)});
    C->Commit();
  }
  Dosya(QStringLiteral("Settings/Ini/EDevlet/Ayarlar.ini"), "[]\r\nEFATURA_GUNCELLEME_TARIHI=01|03|2024\r\n");
  Liste(QByteArray());
  Saat = double(EncodeDate(2024, 3, 4)) + 9.0 / 24;
  ASSERT_TRUE(GirisYap());
  Bitir();
  EXPECT_EQ(Metin(QStringLiteral("SELECT VERGI_NO, TICARI_UNVANI FROM EFATURA_FIRMA ORDER BY VERGI_NO")),
            QStringLiteral("9000000001|Liste 1;9000000002|Liste 2;9000000003|Liste 3"));
  // One request a day from 1 March (the client asks from the day before, within its limit).
  EXPECT_EQ(Istek(), 3);
}

TEST_F(TGIBListeTesti, TheListCommandsOfTheSettingsStartARefresh) {
  Calistir(QStringLiteral("UPDATE EFATURA_AYAR SET GUNCELLEME_TARIHI = CURRENT_TIMESTAMP"));
  Calistir(QStringLiteral("INSERT INTO EFATURA_FIRMA (BLKODU, VERGI_NO, POSTA_KUTUSU) VALUES (1, '3', 'a')"));
  Calistir(QStringLiteral("SET GENERATOR EFATURA_FIRMA_GEN TO 10"));
  Saat = double(Date()) + 9.0 / 24;
  ASSERT_TRUE(GirisYap());
  Bitir();
  EXPECT_EQ(Istek(), 0);
  AnaF->MenuItem(QStringLiteral("YEFaturaAyarlari1"))->Click();
  Testing::Settle();
  ASSERT_NE(K_EFaturaAyarF, nullptr);
  // "Güncelle": due from yesterday, without the 15-minute wait.
  Mesajlar.clear();
  K_EFaturaAyarF->eFaturaMkellefListesiniGncelle1->Click();
  Bitir();
  EXPECT_EQ(Mesajlar, QStringList{QStringLiteral("İşlem tamamlandı.\r\nGüncelleme işlemine başlandı.")});
  EXPECT_EQ(Istek(), 1);
  // "Temizle ve Güncelle": the list emptied and filled anew from 1 January 2010, day by
  // day (the clock says 4 January 2010; the loopback answers every day with the same users).
  Saat = double(EncodeDate(2010, 1, 4)) + 9.0 / 24;
  const int Onceki = Istek();
  Mesajlar.clear();
  K_EFaturaAyarF->eFaturaMkellefListesiniTemizleveGncelle1Click();
  Bitir();
  EXPECT_EQ(Mesajlar.value(0),
            QStringLiteral("Veritabanının kararlı çalışması için bu işlemi gereksiz durumlarda kullanmayınız."));
  EXPECT_EQ(Mesajlar.value(1), QStringLiteral("Güncelleme işlemine başlandı."));
  EXPECT_EQ(Metin(QStringLiteral("SELECT VERGI_NO FROM EFATURA_FIRMA ORDER BY VERGI_NO")),
            QStringLiteral("1111111111;12345678901"));
  EXPECT_EQ(Istek() - Onceki, 3);
  delete K_EFaturaAyarF;
}

TEST_F(TGIBListeTesti, IzibizIsAskedOnceARunForEverythingSinceTheDayBeforeTheLastUpdate) {
  // The İzibiz e-invoice and authentication services, as the program finds them.
  using Testing::TLoopbackSoapServer;
  TLoopbackSoapServer Fatura{TDkEFatura_IZIBIZ::ServiceNamespace(), Net::soap11};
  TLoopbackSoapServer Auth{TDkAuth_IZIBIZ::ServiceNamespace(), Net::soap11};
  QByteArray Adresler;
  for (auto [S, Wsdl, Servis, Port, Dosyasi] :
       {std::make_tuple(&Fatura, "/EFaturaOIB?wsdl", "EFaturaOIB", "EFaturaOIBPort", "efatura_server.txt"),
        std::make_tuple(&Auth, "/AuthenticationWS?wsdl", "AuthenticationWS", "AuthenticationPort", "eauth_server.txt")}) {
    const QByteArray W(Wsdl);
    S->Wsdl(W, TLoopbackSoapServer::WsdlText(QLatin1String(Servis), QLatin1String(Port),
                                             S->Url(QString::fromLatin1(W.left(W.indexOf('?'))))));
    Dosya(QString::fromLatin1(Dosyasi), "izibiz=" + S->Url(QString::fromLatin1(W)).toUtf8());
  }
  Auth.Reply("LoginRequest", "<SESSION_ID>IZ-OTURUM-1</SESSION_ID>");
  const QByteArray Kullanicilar =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><USERS>"
      "<USER><IDENTIFIER>1111111111</IDENTIFIER><ALIAS>urn:mail:yeni@x</ALIAS><TITLE>Yeni? Turizm</TITLE></USER>"
      "<USER><IDENTIFIER>2222222222</IDENTIFIER><ALIAS>urn:mail:eski@x</ALIAS><DELETED>Y</DELETED></USER>"
      "</USERS>";
  Auth.Reply("GetGibUserListRequest",
             "<CONTENT>" + EFaturaTest::ZipOfOneFile("users", Kullanicilar).toBase64() + "</CONTENT>");
  const double Bugun = double(Date());
  Calistir(QStringLiteral("UPDATE EFATURA_AYAR SET ENTEGRATOR=3, GUNCELLEME_TARIHI=?"), {DateTimeToQDateTime(Bugun - 3)});
  Calistir(QStringLiteral("INSERT INTO EFATURA_FIRMA (BLKODU, VERGI_NO, TICARI_UNVANI, POSTA_KUTUSU) "
                          "VALUES (1, '2222222222', 'Eski', 'urn:mail:eski@x')"));
  Calistir(QStringLiteral("SET GENERATOR EFATURA_FIRMA_GEN TO 10"));
  auto Sorulanlar = [&] {
    QStringList R;
    for (const auto &C : Auth.Calls())
      if (C.Operation == QLatin1String("GetGibUserListRequest")) {
        // The element is kept: the child points into it.
        const auto Govde = TLoopbackSoapServer::Element(C, Net::soap11);
        const Net::TSoapNode *N = Govde.Child(QStringLiteral("REGISTER_TIME_START"));
        R << (N ? N->Text.left(10) : QStringLiteral("<yok>"));
      }
    return R;
  };
  auto Gun = [](double AGun) { return DateTimeToQDate(AGun).toString(QStringLiteral("yyyy-MM-dd")); };
  // Three days behind: one request for everything since the day before the last update
  // (a day-by-day integrator would ask three times), written out as for the others.
  Saat = Bugun + 9.0 / 24;
  ASSERT_TRUE(GirisYap());
  Bitir();
  EXPECT_EQ(Sorulanlar(), QStringList{Gun(Bugun - 4)});
  EXPECT_EQ(Istek(), 0);
  EXPECT_EQ(Metin(QStringLiteral("SELECT VERGI_NO, TICARI_UNVANI, POSTA_KUTUSU FROM EFATURA_FIRMA")),
            QStringLiteral("1111111111|Yeni Turizm|urn:mail:yeni@x"));
  EXPECT_EQ(Metin(QStringLiteral("SELECT LOG_TIPI, MESAJ FROM EFATURA_LOG")),
            QStringLiteral("1|e-Fatura müşterileri güncellendi."));
  // The run of the day after tomorrow (the first due one): again one request, from the day
  // before the update's.
  Saat = Bugun + 2 + 9.0 / 24;
  ASSERT_TRUE(AnaF->JvThreadGIB_Execute(false, false));
  Bitir();
  EXPECT_EQ(Sorulanlar(), (QStringList{Gun(Bugun - 4), Gun(Bugun - 1)}));
}

TEST_F(TGIBListeTesti, WhileARunHoldsItsConnectionCloseLogOffAndTheListCommandsAreRefused) {
  const QString CDevam = QStringLiteral("e-Fatura Güncelleme işlemi devam etmektedir.");
  Calistir(QStringLiteral("UPDATE EFATURA_AYAR SET GUNCELLEME_TARIHI = CURRENT_TIMESTAMP - 2"));
  Calistir(QStringLiteral("INSERT INTO EFATURA_FIRMA (BLKODU, VERGI_NO, POSTA_KUTUSU) VALUES (1, '3', 'a')"));
  Calistir(QStringLiteral("SET GENERATOR EFATURA_FIRMA_GEN TO 10"));
  const QString Tarih = Metin(QStringLiteral("SELECT GUNCELLEME_TARIHI FROM EFATURA_AYAR"));
  // The sign-in's run waits in its clock.
  Tut = true;
  Saat = double(Date()) + 9.0 / 24;
  ASSERT_TRUE(GirisYap());
  ASSERT_TRUE(Testing::WaitFor([this] { return Tutuldu.load(); }));
  ASSERT_TRUE(AnaF->JvThreadGIB && AnaF->JvThreadGIB->isRunning());
  const int Girisler = Giris.Sayisi;
  AnaF->MenuItem(QStringLiteral("YEFaturaAyarlari1"))->Click();
  Testing::Settle();
  ASSERT_NE(K_EFaturaAyarF, nullptr);
  // The refusal is a box whatever the workstation's message kind (the recording hook lets
  // it through): its text, then OK.
  QStringList Kutular;
  auto KutuSurucusu = [&Kutular] {
    return std::make_unique<Testing::TModalDriver>([&Kutular](QWidget *W) {
      auto *Kutu = dynamic_cast<TForm *>(W);
      auto *Metni = Kutu ? dynamic_cast<TLabel *>(Kutu->FindComponent(QStringLiteral("Message"))) : nullptr;
      if (!Metni || !Kutu->isVisible())
        return false;
      Kutular << Metni->Caption();
      Kutu->SetModalResult(mrOk);
      return true;
    });
  };
  struct TDurum {
    const char *Ad;
    std::function<void()> Eylem;
    QStringList Mesajlar;
  };
  const TDurum Durumlar[] = {
      {"closing the program", [] { AnaF->close(); }, {}},
      {"Oturumu Kapat", [] { AnaF->MenuItem(QStringLiteral("YOturumuKapat1"))->QtAction()->trigger(); }, {}},
      {"Güncelle", [] { K_EFaturaAyarF->eFaturaMkellefListesiniGncelle1->QtAction()->trigger(); }, {}},
      {"Temizle ve Güncelle",
       [] { K_EFaturaAyarF->eFaturaMkellefListesiniTemizleveGncelle1->QtAction()->trigger(); },
       {QStringLiteral("Veritabanının kararlı çalışması için bu işlemi gereksiz durumlarda kullanmayınız.")}},
  };
  for (const TDurum &D : Durumlar) {
    SCOPED_TRACE(D.Ad);
    Kutular.clear();
    Mesajlar.clear();
    auto Surucu = KutuSurucusu();
    D.Eylem();
    ASSERT_TRUE(Testing::WaitFor([&] { return !Kutular.isEmpty() && !QApplication::activeModalWidget(); }));
    Testing::Settle();
    EXPECT_EQ(Kutular, QStringList{CDevam});
    EXPECT_EQ(Mesajlar, D.Mesajlar + QStringList{CDevam});
    // Still signed in, the main form and the settings up, the list as it was.
    EXPECT_TRUE(AnaF->isVisible());
    EXPECT_TRUE(D_Genel->Ana_DB->Connected());
    EXPECT_EQ(Giris.Sayisi, Girisler);
    EXPECT_TRUE(K_EFaturaAyarF && K_EFaturaAyarF->isVisible());
    EXPECT_EQ(Metin(QStringLiteral("SELECT GUNCELLEME_TARIHI FROM EFATURA_AYAR")), Tarih);
    EXPECT_EQ(Metin(QStringLiteral("SELECT VERGI_NO FROM EFATURA_FIRMA")), QStringLiteral("3"));
  }
  EXPECT_TRUE(AnaF->JvThreadGIB && AnaF->JvThreadGIB->isRunning());
  // Let go, the run ends (two days behind: one request a day); then "Güncelle" works again.
  Tut = false;
  Birak.release();
  Bitir();
  EXPECT_EQ(Istek(), 2);
  ASSERT_NE(K_EFaturaAyarF, nullptr);
  Kutular.clear();
  Mesajlar.clear();
  auto Surucu = KutuSurucusu();
  K_EFaturaAyarF->eFaturaMkellefListesiniGncelle1->QtAction()->trigger();
  Bitir();
  EXPECT_TRUE(Kutular.isEmpty());
  EXPECT_EQ(Mesajlar, QStringList{QStringLiteral("İşlem tamamlandı.\r\nGüncelleme işlemine başlandı.")});
  EXPECT_EQ(Istek(), 3);
  delete K_EFaturaAyarF;
}
