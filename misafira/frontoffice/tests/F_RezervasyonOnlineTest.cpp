// The online channel's two commands of the front office inside the running program, against
// a stand-in service on loopback HTTPS: "Rzv. Kontrol Et" (F6) of the reservation list and
// "Oda Tiplerini Kontrol Et Aktar" of the room type card.
#include "misafira/frontoffice/F_RezervasyonU.h"
#include "misafira/frontoffice/K_OdaTipiU.h"
#include "misafira/frontoffice/tests/K_OdaKartFixture.h"
#include "misafira/shell/tests/OnlineServis.h"

#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "platform/db/Fields.h"
#include "platform/rtl/Classes.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "testing/EventLoop.h"
#include "testing/Screenshot.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QTest>

namespace {

using ShellTest::TOnlineServis;

// Runs the online commands of two forms against a local service that plays back prepared answers.
// Each test sets the answer with Servis->Cevap, signs in through Giris, opens its form and
// triggers the command by key or mouse click. It then compares what the command left behind:
// database rows, the form's dataset, the requests the service received and the recorded messages.
// The answer has to be set before the command runs, and Mesajlar is cleared before a check that
// compares the whole list.
class F_RezervasyonOnlineTesti : public OnBuroTest::TOnBuroKartTesti {
protected:
  void SetUp() override {
    TOnBuroKartTesti::SetUp();
    // A fatal failure here leaves SetUp before the service is created, and GoogleTest then skips
    // the test body. TearDown still runs, where resetting the empty Servis does nothing.
    ASSERT_TRUE(TOnlineServis::SertifikaHatasi().isEmpty()) << TOnlineServis::SertifikaHatasi().toStdString();
    Servis = std::make_unique<TOnlineServis>();
    Calistir(QStringLiteral("UPDATE AYAR SET OTELONLINE_TOKENID='tok-1', GELISSAATI='14:00:00', CIKISSAATI='12:00:00'"));
    // The one type known beforehand. Its code STD is the roomtype_code of the online reservation,
    // and in the card test it is the type that must not be added a second time.
    Calistir(QStringLiteral("INSERT INTO ODA_TIP (BLOTKODU, TANIMI, ONLINE_ODAKODU) VALUES (GEN_ID(ODATIP_GEN, 1), 'Standart', 'STD')"));
  }
  void TearDown() override {
    // The forms go before the service they talk to. A test opens only one of the two; deleting a
    // null pointer has no effect.
    delete F_RezervasyonF;
    delete K_OdaTipiF;
    Servis.reset();
    TOnBuroKartTesti::TearDown();
  }
  // A widget gets keyboard focus only in the active window, so the window is activated first when
  // another one is in front.
  static void Tus(QWidget *AOdak, Qt::Key AKey) {
    if (QApplication::activeWindow() != AOdak->window()) {
      QApplication::setActiveWindow(AOdak->window());
      Testing::Settle();
    }
    AOdak->setFocus();
    QTest::keyClick(AOdak, AKey);
    Testing::Settle();
  }
  // A missing log gives an empty text, so a check on its content fails normally instead of
  // stopping at the load.
  QString Log() const {
    const QString F = Testing::Home() + QStringLiteral("OnlineOtelRezervasyon/Log.txt");
    if (!QFile::exists(F))
      return QString();
    TStringList L;
    L.LoadFromFile(F);
    return L.Text();
  }
  // Gives one entry per row, in the dataset's order and with repeats kept, so the size is also the
  // row count. The cursor is left at the end; call First() before reading fields.
  static QList<qint64> Kodlar(TDataSet *D) {
    QList<qint64> L;
    for (D->First(); !D->Eof(); D->Next())
      L << D->FieldByName(QStringLiteral("BLRZKODU"))->AsLargeInt();
    return L;
  }
  // After the sign-in: the information boxes are recorded, not shown.
  bool Giris() {
    if (!GirisYap())
      return false;
    BilgiMesajlariniAl();
    return true;
  }
  // Created anew for each test, so the request counts start at zero.
  std::unique_ptr<TOnlineServis> Servis;
};

TEST_F(F_RezervasyonOnlineTesti, F6ImportsTheOnlineReservationsAndListsThem) {
  // Dates count from today so that the stay lies ahead whenever the test runs. Days 5 to 7 are two
  // nights, matching the two price entries in the answer.
  const QString Gelis = QDate::currentDate().addDays(5).toString(QStringLiteral("yyyy-MM-dd"));
  const QString Gidis = QDate::currentDate().addDays(7).toString(QStringLiteral("yyyy-MM-dd"));
  Servis->Cevap(TOnlineServis::Rezervasyonlar,
                QStringLiteral(R"({"data":[{"rese_code":"W-77","rese_state":"Reserved","rese_startdate":"%1",)"
                               R"("rese_enddate":"%2","customer_fullname":"Ayşe Yılmaz","customer_phone":"0532",)"
                               R"("rese_note":"","rooms":[{"roomtype_code":"STD","special_code":"W-77-1",)"
                               R"("prices":[{"amount":850},{"amount":850}]}]}]})")
                    .arg(Gelis, Gidis)
                    .toUtf8());
  ASSERT_TRUE(Giris());
  AnaF->MenuItem(QStringLiteral("YRezervasyonListesi1"))->Click();
  Testing::Settle();
  TF_RezervasyonF *F = F_RezervasyonF;
  ASSERT_NE(F, nullptr);
  // The keys below need a form that has finished opening, which a single Settle does not
  // guarantee.
  ASSERT_TRUE(Testing::WaitFor([F] { return F->FormHazir; }));
  EXPECT_TRUE(F->OnlineOtelRezervasyonlariKontrolEt->Visible());
  EXPECT_TRUE(F->ToolButtonRzvKontrol->isVisible());
  EXPECT_EQ(F->OnlineOtelRezervasyonlariKontrolEt->Caption(), QStringLiteral("Rzv. Kontrol Et"));
  // The empty list before the import shows that the row found later came from F6.
  Tus(F->DKRXDBGrid1, Qt::Key_F2);
  EXPECT_TRUE(F->Arama_Q->IsEmpty());

  Tus(F->DKRXDBGrid1, Qt::Key_F6);
  EXPECT_FALSE(gOnlineIslemMesgul);
  EXPECT_TRUE(F->isEnabled());
  ASSERT_EQ(Servis->Istekler(TOnlineServis::Rezervasyonlar).size(), 1);
  EXPECT_EQ(Servis->Istekler(TOnlineServis::RezervasyonDurumu).size(), 1);
  // Filtered again: the new reservation is listed as reserved, with its price and booker.
  const QList<qint64> L = Kodlar(F->Arama_Q);
  ASSERT_EQ(L.size(), 1);
  F->Arama_Q->First();
  EXPECT_EQ(F->Arama_Q->FieldByName(QStringLiteral("OZELKOD1"))->AsString(), QStringLiteral("W-77"));
  EXPECT_EQ(F->Arama_Q->FieldByName(QStringLiteral("REZERVE_STR"))->AsString(), QStringLiteral("Rezerve"));
  // The price is the sum of the nightly amounts: 850 + 850 = 1700.
  EXPECT_EQ(F->Arama_Q->FieldByName(QStringLiteral("UCRET"))->AsFloat(), 1700);
  EXPECT_EQ(F->Arama_Q->FieldByName(QStringLiteral("REZERVASYONYAPTIRAN"))->AsString(), QStringLiteral("Ayşe Yılmaz"));
  F->MDIWindow()->resize(1100, 600);
  Testing::Settle();
  EXPECT_FALSE(Testing::SaveScreenshot(F->MDIWindow()->grab(), QStringLiteral("F_Rezervasyon_online.png")).isEmpty());

  // Without a token the user is told where to enter it, and nothing is asked of the service.
  Calistir(QStringLiteral("UPDATE AYAR SET OTELONLINE_TOKENID=NULL"));
  Mesajlar.clear();
  Tus(F->DKRXDBGrid1, Qt::Key_F6);
  EXPECT_EQ(Mesajlar, QStringList{QStringLiteral("\"Online Otel Token ID\" giriniz!\r\n\"Genel Ayarlar - Online Rez. "
                                                 "Ayarları - Online Otel Token ID\" belirtiniz.")});
  // The count runs over the whole test: the 1 is the request of the first F6, and the second added
  // none.
  EXPECT_EQ(Servis->Istekler(TOnlineServis::Rezervasyonlar).size(), 1);
  EXPECT_FALSE(gOnlineIslemMesgul);
}

TEST_F(F_RezervasyonOnlineTesti, TheRoomTypeCardAddsTheServicesMissingTypesWithTheirCodes) {
  // STD is already recorded, DLX and FAM are not, so the table grows from 1 row to 3.
  Servis->Cevap(TOnlineServis::OdaTipleri,
                R"({"data":[{"code":"STD","name":"Standart"},{"code":"DLX","name":"Deluxe"},{"code":"FAM","name":"Aile"}]})");
  ASSERT_TRUE(Giris());
  Genel::FormAc(K_OdaTipiF);
  Testing::Settle();
  TK_OdaTipiF *F = K_OdaTipiF;
  ASSERT_NE(F, nullptr);
  ASSERT_TRUE(F->btnOnlineAktar->isVisible());
  QTest::mouseClick(F->btnOnlineAktar, Qt::LeftButton);
  Testing::Settle();
  EXPECT_FALSE(gOnlineIslemMesgul);
  EXPECT_TRUE(F->isEnabled());
  // On failure the log, the messages and the number of requests received are printed, which shows
  // how far the command got.
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM ODA_TIP")).toInt(), 3)
      << Log().toStdString() << Mesajlar.join(QLatin1Char('|')).toStdString() << Servis->Sunucu.Received().size();
  EXPECT_EQ(Oku(QStringLiteral("SELECT ONLINE_ODAKODU FROM ODA_TIP WHERE TANIMI='Deluxe'")).toString(), QStringLiteral("DLX"));
  EXPECT_EQ(Oku(QStringLiteral("SELECT ONLINE_ODAKODU FROM ODA_TIP WHERE TANIMI='Aile'")).toString(), QStringLiteral("FAM"));
  // The card's own dataset must show the new rows too, without the form being reopened.
  EXPECT_EQ(F->OdaTip_Ds->RecordCount(), 3);
  EXPECT_TRUE(F->GruplarDegisti());
  const QString L = Log();
  EXPECT_TRUE(L.contains(QStringLiteral("TK_OdaTipiF.OdaTipleriniKontrolEtExecute(\"Standart\" oda tipi Otel programında mevcuttur.)")));
  EXPECT_TRUE(L.contains(QStringLiteral("\"Deluxe\" oda tipi Otel programına kayıt edilmek üzere listeye alındı.")));
  // Again: everything is there already.
  QTest::mouseClick(F->btnOnlineAktar, Qt::LeftButton);
  Testing::Settle();
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM ODA_TIP")).toInt(), 3);
  // The service has none.
  Servis->Cevap(TOnlineServis::OdaTipleri, R"({"data":[]})");
  Mesajlar.clear();
  QTest::mouseClick(F->btnOnlineAktar, Qt::LeftButton);
  Testing::Settle();
  EXPECT_EQ(Mesajlar, QStringList{QStringLiteral("Online Otel Rezervasyon tarafında oda tip kayıtları bulunmamaktadır. "
                                                 "Lütfen Online Otel tarafından oda tip kayıtları yapınız.")});
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM ODA_TIP")).toInt(), 3);
  EXPECT_FALSE(gOnlineIslemMesgul);
}

} // namespace
