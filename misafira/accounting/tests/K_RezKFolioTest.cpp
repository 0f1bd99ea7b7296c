// The stay card's charge as its folio and its invoice take it, inside the running program
// with the accounts: a stay of two guests in two rooms of their own prices, walked by the
// keys and the clicks of the clerk (the guests found with "Kişi Bul", the rooms given with
// "Oda Ver"), priced room by room and night, its room-charge offer and its invoice proposal
// taking that price; a payment taken while the stay is being edited (a check-out refused for
// its balance is paid and saved again; a new stay is saved first when the clerk says so).
#include "misafira/accounting/MuhasebeU.h"
#include "misafira/frontoffice/A_MusteriAraU.h"
#include "misafira/frontoffice/YatakSecU.h"
#include "misafira/frontoffice/tests/K_RezKFixture.h"

#include "dklib/controls/DkDBNavigatorU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"
#include "testing/EventLoop.h"
#include "testing/Keys.h"
#include "testing/ModalWindow.h"
#include "testing/Screenshot.h"

#include <QAbstractItemView>
#include <QTabBar>
#include <QTest>

#include <memory>

namespace {

using namespace K_RezKFixture;

class K_RezKFolioTesti : public K_RezKartTesti {
protected:
  void SetUp() override {
    Muhasebe::MuhasebeKaydet();
    K_RezKartTesti::SetUp();
  }
  void TearDown() override {
    delete YatakSecF;
    YatakSecimNo = 0;
    K_RezKartTesti::TearDown();
    MuhasebeKurallariKaydet(nullptr);
  }
  bool Gir() {
    if (!GirisYap())
      return false;
    BilgiMesajlariniAl();
    return true;
  }
  // The card's window active, the key pressed on the card.
  static void Tus(TK_RezKF *F, Qt::Key AKey) {
    Testing::ActivateWindow(F->window());
    QTest::keyClick(F, AKey);
    Testing::Settle();
  }
  // "Oda Ver (F8)": the bed's cell of the room clicked in the picker, Enter saves the choice.
  // The rooms the picker listed come back in AOdalar.
  void OdaVer(TK_RezKF *F, const QString &AOdaNo, int AYatak, QStringList *AOdalar = nullptr) {
    bool Secildi = false;
    Testing::WhenModal<TYatakSecF>([&](TYatakSecF *S) {
      Testing::ActivateWindow(S);
      Testing::Settle();
      const QAbstractItemModel *M = S->DKRXDBGrid1->model();
      int Satir = -1;
      for (int R = 0; R < M->rowCount(); ++R) {
        if (AOdalar)
          *AOdalar << M->index(R, 0).data().toString();
        if (M->index(R, 0).data().toString() == AOdaNo)
          Satir = R;
      }
      if (Satir < 0) {
        ADD_FAILURE() << "the picker lists no room " << AOdaNo.toStdString();
        S->SetModalResult(mrCancel);
        return;
      }
      const QModelIndex I = M->index(Satir, AYatak);
      static_cast<QAbstractItemView *>(S->DKRXDBGrid1)->scrollTo(I);
      QTest::mouseClick(S->DKRXDBGrid1->viewport(), Qt::LeftButton, {}, S->DKRXDBGrid1->visualRect(I).center());
      Testing::Settle();
      QTest::keyClick(S->DKRXDBGrid1, Qt::Key_Return);
      Secildi = true;
    });
    Tus(F, Qt::Key_F8);
    EXPECT_TRUE(Secildi) << AOdaNo.toStdString();
  }
  static void Sayfa(TK_RezKF *F, TTabSheet *APage) {
    QTabBar *Sekmeler = F->PageControl1->tabBar();
    QTest::mouseClick(Sekmeler, Qt::LeftButton, {}, Sekmeler->tabRect(F->PageControl1->indexOf(APage)).center());
    Testing::Settle();
  }
  // The quick panel of a folio button: AIcinde runs in it, then its "Tamam" (or "Vazgeç").
  void Hizli(TK_RezKF *F, TButton *AButon, const std::function<void()> &AIcinde, bool ATamam = true) {
    auto Surucu = std::make_unique<Testing::TModalDriver>([&](QWidget *W) {
      if (!W->isAncestorOf(F->PanelHizliOdeme) || !F->PanelHizliOdeme->isVisible())
        return false;
      AIcinde();
      QTest::mouseClick(ATamam ? F->btnOde : F->DkWinButton16, Qt::LeftButton);
      return true;
    });
    QTest::mouseClick(AButon, Qt::LeftButton);
    Testing::Settle();
    EXPECT_TRUE(Surucu->Acted);
  }
  QList<QPair<double, double>> Folyo(qint64 ARez) {
    auto C = Testing::OpenConnection(Yol);
    TADQuery Q;
    Q.SetConnection(C.get());
    Q.SQL()->SetText(QStringLiteral("SELECT BORC, ALACAK FROM CARIHR WHERE BLRZNO=%1 ORDER BY BLKODU").arg(ARez));
    Q.Open();
    QList<QPair<double, double>> L;
    for (; !Q.Eof(); Q.Next())
      L << qMakePair(Q.Fields()[0]->AsFloat(), Q.Fields()[1]->AsFloat());
    return L;
  }
};

// With the room cards' prices, Ayşe Yılmaz in 202 (2.500, "Standart") and Mehmet Demir in
// 301 (4.000, "Suit") for three nights make 19.500,00: each room at its own price a night.
// The picker offers the Suit for the second guest although the stay took the Standart's type
// with its first room; the stay's room is its first line's, its room type both rooms' types.
// The room-charge offer after the save proposes 19.500,00 and so does a new invoice row.
TEST_F(K_RezKFolioTesti, AStayAcrossTwoRoomsIsPricedRoomByRoomAndItsOffersTakeThatPrice) {
  ASSERT_TRUE(Gir());
  AyarYaz(QStringLiteral("REZUCHESAPLA=1, UCRET_TURU=0, UCRETKONTROL=0, BAKIYEKONTROL=1, FATURAKONTROL=0, "
                         "REZ_DURUMU=2, GELISSAATI='14:00:00', CIKISSAATI='12:00:00'"));
  for (const char *T : {"Standart", "Suit"})
    Calistir(QStringLiteral("INSERT INTO ODA_TIP (BLOTKODU, TANIMI) VALUES (GEN_ID(ODATIP_GEN, 1), ?)"),
             {QString::fromLatin1(T)});
  const QVariantMap Yatak{{QStringLiteral("YTIP1"), QStringLiteral("1")}, {QStringLiteral("YCESIT1"), 0}};
  QVariantMap Oda202 = Yatak, Oda301 = Yatak;
  Oda202.insert({{QStringLiteral("FIYAT"), 2500}, {QStringLiteral("ODA_TIP"), QStringLiteral("Standart")}});
  Oda301.insert({{QStringLiteral("FIYAT"), 4000}, {QStringLiteral("ODA_TIP"), QStringLiteral("Suit")}});
  const qint64 O202 = Oda(QStringLiteral("202"), Oda202);
  Oda(QStringLiteral("301"), Oda301);
  Misafir(QStringLiteral("Ayşe"), QStringLiteral("Yılmaz"));
  Misafir(QStringLiteral("Mehmet"), QStringLiteral("Demir"));

  // "Rezervasyon" > "Yeni Rezervasyon Kaydı", the dates typed, the guests found and given
  // their rooms.
  AnaF->MenuItem(QStringLiteral("YRezervasyonKayit1"))->Click();
  Testing::Settle();
  TK_RezKF *F = K_RezKF;
  ASSERT_TRUE(F);
  F->resize(980, 700);
  TarihYaz(F->DBDateGELIS_TARIHI, QDate(2026, 3, 10));
  TarihYaz(F->DBDateGIDIS_TARIHI, QDate(2026, 3, 13));
  KisiBul(F, QStringLiteral("Ayşe"));
  OdaVer(F, QStringLiteral("202"), 1);
  KisiBul(F, QStringLiteral("Mehmet"));
  ASSERT_EQ(F->RezMus_Ds->RecordCount(), 2) << Mesajlar.join('|').toStdString();
  QStringList Listelenen;
  OdaVer(F, QStringLiteral("301"), 1, &Listelenen);
  EXPECT_TRUE(Listelenen.contains(QStringLiteral("202")) && Listelenen.contains(QStringLiteral("301")))
      << Listelenen.join(',').toStdString();
  EXPECT_EQ(F->DBCalcUCRET->Text().toStdString(), "19.500,00");
  EXPECT_EQ(R("ODAKODU")->AsLargeInt(), O202);
  EXPECT_EQ(R("ODATIPI")->AsString().toStdString(), "Standart|Suit");
  EXPECT_EQ(F->DBComboODATIPI->ShownValue().toStdString(), "Standart|Suit");
  EXPECT_EQ(F->DBComboODATIPI->ShownColor(), F->DBComboODATIPI->palette().color(QPalette::Text));
  EXPECT_FALSE(Testing::SaveScreenshot(F->MDIWindow()->grab(), QStringLiteral("K_RezK_IkiOda.png")).isEmpty());

  // Saved with the navigator; the room-charge offer answered yes opens "Oda Ücreti" with the
  // stay's charge.
  double Onerilen = -1;
  CevapSec = [](const QString &ASoru) {
    return ASoru.startsWith(QStringLiteral("Oda ücretini harekete")) ? int(mrYes) : int(mrNo);
  };
  auto Teklif = std::make_unique<Testing::TModalDriver>([&](QWidget *W) {
    if (!W->isAncestorOf(F->PanelHizliOdeme) || !F->PanelHizliOdeme->isVisible())
      return false;
    Onerilen = F->CalcHarcama->Value();
    QTest::mouseClick(F->DkWinButton16, Qt::LeftButton);
    return true;
  });
  Testing::ActivateWindow(F->window());
  QTest::mouseClick(F->DBNavigator1->Buttons(nbPost), Qt::LeftButton);
  Testing::Settle();
  ASSERT_EQ(F->Rez_Ds->State(), dsBrowse) << Mesajlar.join('|').toStdString();
  const qint64 Rez = R("BLRZKODU")->AsLargeInt();
  EXPECT_EQ(Oku(QStringLiteral("SELECT UCRET FROM REZERVASYON WHERE BLRZKODU=?"), {Rez}).toDouble(), 19500);
  EXPECT_EQ(Oku(QStringLiteral("SELECT GUNLUKUCRET FROM REZERVASYON WHERE BLRZKODU=?"), {Rez}).toDouble(), 6500);
  EXPECT_EQ(Oku(QStringLiteral("SELECT ODAKODU FROM REZERVASYON WHERE BLRZKODU=?"), {Rez}).toLongLong(), O202);
  EXPECT_TRUE(Teklif->Acted);
  EXPECT_DOUBLE_EQ(Onerilen, 19500);
  EXPECT_TRUE(Folyo(Rez).isEmpty());

  // The invoice page's new row proposes the same price.
  Sayfa(F, F->TabFatura);
  Testing::ActivateWindow(F->window());
  QTest::mouseClick(F->DBNavigatorFatura->Buttons(nbInsert), Qt::LeftButton);
  Testing::Settle();
  ASSERT_EQ(F->RzFatura_Ds->State(), dsInsert);
  EXPECT_DOUBLE_EQ(F->RzFatura_Ds->FieldByName(QStringLiteral("FIYAT"))->AsFloat(), 19500);
  F->RzFatura_Ds->Cancel();
  F->Rez_Ds->Cancel();
}

// A check-out refused for its balance shows "Ödeme Bilgileri" with the stay still being
// edited: "Ödeme" takes the balance there and then, and the check-out saves. A stay not saved
// yet is saved first when the clerk says so; "Hayır" leaves it as it is, and the payment card
// ("Yeni Hareket") still waits for the save.
TEST_F(K_RezKFolioTesti, APaymentTakenWhileTheStayIsBeingEditedLetsTheCheckOutSave) {
  ASSERT_TRUE(Gir());
  AyarYaz(QStringLiteral("REZUCHESAPLA=0, UCRETKONTROL=1, BAKIYEKONTROL=0, FATURAKONTROL=0, REZ_DURUMU=2"));
  const qint64 O101 = Oda(QStringLiteral("101"));
  const qint64 Ali = Misafir(QStringLiteral("Ali"), QStringLiteral("Veli"));
  const qint64 Rez = Kayit(0, An(2026, 3, 10, 14), An(2026, 3, 13, 12), {{Ali, O101, 1, 1}}, 900);
  Hareket(Rez, CariHesap(Ali), 900, 0, QStringLiteral("Oda Ücreti"));
  TK_RezKF *F = KartAc(Rez);
  ASSERT_TRUE(F);
  F->Show();
  Cevap = mrNo;
  // "Çıkış Yaptı" chosen and saved: refused, the folio shown.
  DurumSec(F, 1);
  QTest::mouseClick(F->DBNavigator1->Buttons(nbPost), Qt::LeftButton);
  Testing::Settle();
  ASSERT_EQ(F->Rez_Ds->State(), dsEdit);
  EXPECT_TRUE(Mesajlar.contains(QStringLiteral("Çıkış yapmak istediğiniz müşterinin bakiyesi mevcuttur!")));
  EXPECT_EQ(F->PageControl1->ActivePage(), F->TabOdeme);
  // The payment card waits for the save; "Ödeme" takes the balance.
  Mesajlar.clear();
  QTest::mouseClick(F->btnYeniHareket, Qt::LeftButton);
  Testing::Settle();
  EXPECT_EQ(Mesajlar, QStringList{QStringLiteral("Öncelikle kaydı tamamlayınız.")});
  double Acilan = -1;
  Hizli(F, F->btnOdeme, [&] { Acilan = F->CalcOdeme->Value(); });
  EXPECT_DOUBLE_EQ(Acilan, 900);
  EXPECT_EQ(Folyo(Rez), (QList<QPair<double, double>>{{900, 0}, {0, 900}}));
  EXPECT_EQ(F->Rez_Ds->State(), dsEdit);
  EXPECT_EQ(R("REZERVE")->AsInteger(), 1);
  // The check-out saves now.
  Mesajlar.clear();
  QTest::mouseClick(F->DBNavigator1->Buttons(nbPost), Qt::LeftButton);
  Testing::Settle();
  EXPECT_EQ(F->Rez_Ds->State(), dsBrowse) << Mesajlar.join('|').toStdString();
  EXPECT_EQ(Oku(QStringLiteral("SELECT REZERVE FROM REZERVASYON WHERE BLRZKODU=?"), {Rez}).toInt(), 1);
  delete K_RezKF;
  Testing::Settle();

  // A new stay: "Ödeme" asks to save it first.
  AnaF->MenuItem(QStringLiteral("YRezervasyonKayit1"))->Click();
  Testing::Settle();
  F = K_RezKF;
  ASSERT_TRUE(F);
  F->MusteriAktar(double(Ali), -1);
  ASSERT_EQ(F->Rez_Ds->State(), dsInsert);
  const qint64 Yeni = R("BLRZKODU")->AsLargeInt();
  F->PageControl1->SetActivePage(F->TabOdeme);
  Testing::Settle();
  Sorular.clear();
  CevapSec = [](const QString &) { return int(mrNo); };
  QTest::mouseClick(F->btnOdeme, Qt::LeftButton);
  Testing::Settle();
  ASSERT_EQ(Sorular.size(), 1);
  EXPECT_TRUE(Sorular[0].startsWith(QStringLiteral("Hareket girebilmek için önce rezervasyon kaydedilmelidir.")))
      << Sorular[0].toStdString();
  EXPECT_EQ(F->Rez_Ds->State(), dsInsert);
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM REZERVASYON WHERE BLRZKODU=?"), {Yeni}).toInt(), 0);
  CevapSec = [](const QString &ASoru) {
    return ASoru.startsWith(QStringLiteral("Hareket girebilmek")) ? int(mrYes) : int(mrNo);
  };
  bool Panel = false;
  Hizli(F, F->btnOdeme, [&] { Panel = true; }, false);
  EXPECT_TRUE(Panel);
  EXPECT_EQ(F->Rez_Ds->State(), dsBrowse) << Mesajlar.join('|').toStdString();
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM REZERVASYON WHERE BLRZKODU=?"), {Yeni}).toInt(), 1);
}

} // namespace
