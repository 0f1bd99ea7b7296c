// The room rack in the running program: the colours and lines of the tiles, the stored
// legend colours and tile sizes, opening a room's stay or its popup, the popup's tree and
// buttons, the clean and dirty commands, the checks before a room transfer, the list page
// and the menu item with its right.
#include "misafira/frontoffice/F_RezCakismaListesiU.h"
#include "misafira/frontoffice/K_RezKU.h"
#include "misafira/frontoffice/K_RezervasyonU.h"
#include "misafira/frontoffice/YatakSecU.h"
#include "misafira/frontoffice/tests/K_OdaKartFixture.h"
#include "misafira/frontoffice/tests/RafTestAraclari.h"

#include "dklib/controls/DkPopupU.h"
#include "dklib/controls/DkDBNavigatorU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EasyListview.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/vcl/Application.h"
#include "testing/EventLoop.h"
#include "testing/Keys.h"
#include "testing/ModalWindow.h"
#include "testing/PaintCounter.h"
#include "testing/Screenshot.h"

#include <QDate>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <deque>

namespace {

using OnBuroTest::TOnBuroKartTesti;
using namespace RafTest;

// The message boxes of the rack: recorded with their title, answered with KutuCevabi.
QStringList KutuMesajlari;
int KutuCevabi = IDYES;
int KutuKaydet(const QString &AText, const QString &ACaption, int) {
  KutuMesajlari << ACaption + QStringLiteral(" | ") + AText;
  return KutuCevabi;
}

QColor Renk(TColor A) { return ColorToQColor(A); }

class K_RezervasyonTesti : public TOnBuroKartTesti {
protected:
  void SetUp() override {
    TOnBuroKartTesti::SetUp();
    FOncekiKutu = ApplicationMessageBox();
    KutuMesajlari.clear();
    KutuCevabi = IDYES;
  }

  void TearDown() override {
    SetApplicationMessageBox(FOncekiKutu);
    delete K_RezervasyonF;
    delete K_RezKF;
    AcilacakRezKodu = 0;
    SecilenOdaKodu = 0;
    TOnBuroKartTesti::TearDown();
  }

  // A room with single beds 1..ABeds.
  qint64 OdaEkle(const QString &ANo, int ABeds = 2, int ATDurum = 0, int AArizali = 0) {
    QVariantMap M{{QStringLiteral("KAT"), 1}, {QStringLiteral("TDURUM"), ATDurum},
                  {QStringLiteral("ARIZALI"), AArizali}};
    for (int N = 1; N <= ABeds; ++N) {
      M[QStringLiteral("YTIP%1").arg(N)] = QStringLiteral("1");
      M[QStringLiteral("YCESIT%1").arg(N)] = 0;
    }
    return Oda(ANo, M);
  }
  // A stay from AGelis to AGidis (days from today).
  qint64 Konaklama(int AGelis, int AGidis, const QString &AAcenta = QString()) {
    const qint64 Kod = ++FSonRez;
    const QDate Bugun = QDate::currentDate();
    Calistir(QStringLiteral("INSERT INTO REZERVASYON (BLRZKODU, GELIS_TARIHI, GELIS_SAAT, GIDIS_TARIHI, GIDIS_SAAT, "
                            "REZERVE, ACENTAKODU) VALUES (?, ?, ?, ?, ?, 0, ?)"),
             {Kod, Bugun.addDays(AGelis), QTime(14, 0), Bugun.addDays(AGidis), QTime(11, 0),
              AAcenta.isEmpty() ? QVariant() : QVariant(AAcenta)});
    return Kod;
  }
  // A checked-in guest line of a new guest in a bed of the room.
  qint64 Satir(qint64 ARez, qint64 AOda, int AYatak, const QString &AAdi, const QString &ASoyadi, int AOdaSahibi = 0,
               int ADurum = 0) {
    const qint64 Musteri = ++FSonMusteri;
    Calistir(QStringLiteral("INSERT INTO MUSTERI (BLKODU, ADI, SOYADI) VALUES (?, ?, ?)"), {Musteri, AAdi, ASoyadi});
    const qint64 Kod = ++FSonSatir;
    Calistir(QStringLiteral("INSERT INTO REZERVASYON_MUSTERI (BLKODU, BLREZERVASYONKODU, BLMUSTERIKODU, BLODAKODU, "
                            "YATAKTIP, ODASAHIBI, BLOKE, DURUM) VALUES (?, ?, ?, ?, ?, ?, 0, ?)"),
             {Kod, ARez, Musteri, AOda, AYatak, AOdaSahibi, ADurum});
    return Kod;
  }

  TK_RezervasyonF *RafAc() {
    SetApplicationMessageBox(&KutuKaydet);
    Genel::FormAc(K_RezervasyonF);
    Testing::Settle();
    return K_RezervasyonF;
  }

  static void KutuSec(TK_RezervasyonF *F, const QString &AOdaNo) {
    F->rzGrafikEasyListView->setCurrentIndex(Kutu(F, AOdaNo));
  }
  static void KutuCiftTikla(TK_RezervasyonF *F, const QString &AOdaNo) {
    const QModelIndex I = Kutu(F, AOdaNo);
    F->rzGrafikEasyListView->scrollTo(I);
    const QPoint P = F->rzGrafikEasyListView->visualRect(I).center();
    QTest::mouseClick(F->rzGrafikEasyListView->viewport(), Qt::LeftButton, {}, P);
    QTest::mouseDClick(F->rzGrafikEasyListView->viewport(), Qt::LeftButton, {}, P);
    Testing::Settle();
  }
  static QStringList Kokler(TK_RezervasyonF *F) {
    QStringList L;
    TTreeNodes *N = F->TreeViewRezBilgileri->Items();
    for (int I = 0; I < N->Count(); ++I)
      if (!N->Item(I)->Parent())
        L << N->Item(I)->Text();
    return L;
  }
  static TTreeNode *Dugum(TK_RezervasyonF *F, const QString &AText) {
    TTreeNodes *N = F->TreeViewRezBilgileri->Items();
    for (int I = 0; I < N->Count(); ++I)
      if (N->Item(I)->Text() == AText)
        return N->Item(I);
    return nullptr;
  }
  static QStringList Cocuklar(TTreeNode *ANode) {
    QStringList L;
    for (int I = 0; ANode && I < ANode->Count(); ++I)
      L << ANode->Item(I)->Text();
    return L;
  }
  QString Satirlar() {
    auto C = Testing::OpenConnection(Yol);
    TADQuery Q;
    Q.SetConnection(C.get());
    Q.SQL()->SetText(QStringLiteral("SELECT BLKODU, BLODAKODU, YATAKTIP FROM REZERVASYON_MUSTERI ORDER BY BLKODU"));
    Q.Open();
    QStringList L;
    for (; !Q.Eof(); Q.Next())
      L << Q.FieldByName(QStringLiteral("BLKODU"))->AsString() + QLatin1Char('/') +
               Q.FieldByName(QStringLiteral("BLODAKODU"))->AsString() + QLatin1Char('/') +
               Q.FieldByName(QStringLiteral("YATAKTIP"))->AsString();
    return L.join(QLatin1Char(' '));
  }

  qint64 FSonRez = 9000, FSonMusteri = 8000, FSonSatir = 7000;
  TApplicationMessageBoxProc FOncekiKutu = nullptr;
};

TEST_F(K_RezervasyonTesti, TilesTakeTheColourOfTheirRoomsState) {
  ASSERT_TRUE(GirisYap());
  const qint64 Temiz = OdaEkle(QStringLiteral("101"));
  const qint64 Cikacak = OdaEkle(QStringLiteral("102"));
  const qint64 ArizaliDolu = OdaEkle(QStringLiteral("103"), 2, 0, 1);
  OdaEkle(QStringLiteral("104"), 2, 1, 1); // faulty, dirty and empty
  const qint64 Kirli = OdaEkle(QStringLiteral("105"), 2, 1);
  OdaEkle(QStringLiteral("106"));            // clean and empty
  OdaEkle(QStringLiteral("107"), 2, 1);      // dirty and empty
  const qint64 ArizaliCikacak = OdaEkle(QStringLiteral("108"), 2, 0, 1);
  Satir(Konaklama(-1, 3), Temiz, 1, QStringLiteral("Ali"), QStringLiteral("Kaya"), 1);
  Satir(Konaklama(-2, 0), Cikacak, 1, QStringLiteral("Ece"), QStringLiteral("Tan"), 1);
  Satir(Konaklama(-1, 2), ArizaliDolu, 1, QStringLiteral("Can"), QStringLiteral("Er"), 1);
  Satir(Konaklama(-1, 2), Kirli, 1, QStringLiteral("Oya"), QStringLiteral("Ak"), 1);
  Satir(Konaklama(-3, 0), ArizaliCikacak, 1, QStringLiteral("Nur"), QStringLiteral("Gül"), 1);
  TK_RezervasyonF *F = RafAc();
  ASSERT_TRUE(F);
  F->TemizleExecute();
  Testing::Settle();
  const struct {
    const char *Oda;
    TColor Beklenen;
  } Durumlar[] = {
      {"101", 0xFCE5B3}, // occupied and clean
      {"102", 0xB18FF4}, // leaves today
      {"103", 0xB7AC97}, // faulty, occupied
      {"104", 0xB7AC97}, // faulty, empty
      {"105", 0xB3EFFF}, // occupied and dirty
      {"106", 0xA7D6A5}, // empty and clean
      {"107", 0xC3F4F0}, // empty and dirty
      {"108", 0xB7AC97}, // faulty over leaving today
  };
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Oda);
    ASSERT_TRUE(Kutu(F, QString::fromLatin1(D.Oda)).isValid());
    EXPECT_EQ(KutuRengi(F, QString::fromLatin1(D.Oda)), Renk(D.Beklenen));
  }
  const QString Yol = Testing::SaveScreenshot(F->MDIWindow()->grab(), QStringLiteral("K_Rezervasyon_grafik.png"));
  EXPECT_FALSE(Yol.isEmpty());
}

TEST_F(K_RezervasyonTesti, OnePaintOfAllTilesAsksTheDatabaseOnceAndSeesADepartureMadeSinceThen) {
  ASSERT_TRUE(GirisYap());
  QList<qint64> Rezler;
  for (int N = 1; N <= 6; ++N) {
    const qint64 O = OdaEkle(QStringLiteral("20%1").arg(N));
    const qint64 R = Konaklama(-1, 2);
    Rezler << R;
    Satir(R, O, 1, QStringLiteral("Misafir%1").arg(N), QStringLiteral("Deniz"), 1);
  }
  TK_RezervasyonF *F = RafAc();
  ASSERT_TRUE(F);
  F->rzGrafikEasyListView->viewport()->repaint();
  int Once = F->BugunCikacakSorguSayisi();
  F->rzGrafikEasyListView->viewport()->repaint();
  EXPECT_EQ(F->BugunCikacakSorguSayisi(), Once + 1);
  EXPECT_EQ(KutuRengi(F, QStringLiteral("203")), Renk(0xFCE5B3));
  // The stay of 203 now leaves today: the next paint shows it without a reload.
  Calistir(QStringLiteral("UPDATE REZERVASYON SET GIDIS_TARIHI = ? WHERE BLRZKODU = ?"),
           {QDate::currentDate(), Rezler.at(2)});
  EXPECT_EQ(KutuRengi(F, QStringLiteral("203")), Renk(0xB18FF4));
  EXPECT_EQ(KutuRengi(F, QStringLiteral("204")), Renk(0xFCE5B3));
}

// A tile size changed while the list page is in front is painted when the tiles come back,
// perhaps long after: that paint reads the day's departures again, and shows one that another
// desk made meanwhile.
TEST_F(K_RezervasyonTesti, ATileSizeChangedBehindTheListPageShowsTheDeparturesOfWhenTheTilesComeBack) {
  ASSERT_TRUE(GirisYap());
  const qint64 O = OdaEkle(QStringLiteral("401"));
  const qint64 R = Konaklama(-1, 2);
  Satir(R, O, 1, QStringLiteral("Ali"), QStringLiteral("Kaya"), 1);
  TK_RezervasyonF *F = RafAc();
  ASSERT_TRUE(F);
  EXPECT_EQ(KutuRengi(F, QStringLiteral("401")), Renk(0xFCE5B3));
  auto *Sekmeler = F->PageControl1->findChild<QTabBar *>();
  ASSERT_NE(Sekmeler, nullptr);
  const auto Sekme = [&](TTabSheet *ASayfa) {
    QTest::mouseClick(Sekmeler, Qt::LeftButton, {}, Sekmeler->tabRect(ASayfa->PageIndex()).center());
    Testing::Settle();
    ASSERT_EQ(F->PageControl1->ActivePage(), ASayfa);
  };
  Sekme(F->TabListe);
  F->JvTracker2->setFocus();
  QTest::keyClick(F->JvTracker2, Qt::Key_Right);
  Testing::Settle();
  Calistir(QStringLiteral("UPDATE REZERVASYON SET GIDIS_TARIHI = ? WHERE BLRZKODU = ?"), {QDate::currentDate(), R});
  // The first paint of the tiles back on the screen, as the event loop makes it: the
  // departures asked for by then.
  struct TIlkBoyama : QObject {
    TK_RezervasyonF *Form = nullptr;
    int Sorgular = -1;
    bool eventFilter(QObject *, QEvent *AEvent) override {
      if (AEvent->type() == QEvent::Paint && Sorgular < 0)
        QTimer::singleShot(0, this, [this] {
          if (Sorgular < 0)
            Sorgular = Form->BugunCikacakSorguSayisi();
        });
      return false;
    }
  } Izleyici;
  Izleyici.Form = F;
  const int Once = F->BugunCikacakSorguSayisi();
  F->rzGrafikEasyListView->viewport()->installEventFilter(&Izleyici);
  Sekme(F->TabGrafik);
  ASSERT_TRUE(Testing::WaitFor([&] { return Izleyici.Sorgular >= 0; }));
  F->rzGrafikEasyListView->viewport()->removeEventFilter(&Izleyici);
  EXPECT_EQ(Izleyici.Sorgular, Once + 1);
  EXPECT_EQ(KutuRengi(F, QStringLiteral("401")), Renk(0xB18FF4));
}

TEST_F(K_RezervasyonTesti, AfterEachChangeOfTheTileHeightEveryTileIsDrawnWholeAtItsNewSize) {
  ASSERT_TRUE(GirisYap());
  const qint64 O = OdaEkle(QStringLiteral("101"));
  Satir(Konaklama(-1, 3), O, 1, QStringLiteral("Abdurrahmangazi"), QStringLiteral("Karamanlıoğulları"), 1);
  Satir(Konaklama(-1, 3), O, 2, QStringLiteral("Ece"), QStringLiteral("Tan"), 1);
  TK_RezervasyonF *F = RafAc();
  ASSERT_TRUE(F);
  F->JvTracker2->setFocus();
  // Up and down the slider by keys, across several sizes (a pixel, ten pixels at a time).
  for (const Qt::Key Tus : {Qt::Key_Home, Qt::Key_Right, Qt::Key_PageUp, Qt::Key_PageUp, Qt::Key_PageUp,
                            Qt::Key_Right, Qt::Key_PageDown, Qt::Key_PageDown}) {
    QTest::keyClick(F->JvTracker2, Tus);
    Testing::Settle();
    SCOPED_TRACE(F->JvTracker2->value());
    ASSERT_EQ(F->rzGrafikEasyListView->CellSize().height(), F->JvTracker2->value());
    // Drawn the first time at this size, then again: the same picture, the tile's colour
    // down to its foot.
    const QImage Ilk = KutuResmi(F, QStringLiteral("101")), Sonraki = KutuResmi(F, QStringLiteral("101"));
    ASSERT_EQ(Ilk.height(), F->JvTracker2->value());
    EXPECT_EQ(Ilk, Sonraki);
    EXPECT_EQ(Sonraki.pixelColor(Sonraki.width() - 6, Sonraki.height() - 16 - 4), Renk(0xFCE5B3));
  }
  // And the same as a rack drawn afresh at that size.
  const QImage Once = KutuResmi(F, QStringLiteral("101"));
  QTest::keyClick(F, Qt::Key_F2);
  Testing::Settle();
  EXPECT_EQ(KutuResmi(F, QStringLiteral("101")), Once);
}

// However a tile is made (drawn the first time at a size, then from its kept picture), it is
// its gradient with its lines drawn over it and clipped to the tile less 2 pixels: for a flat
// and a two-coloured gradient, black and coloured text, lines that run over the tile's foot,
// at sizes up and down the slider. The gradient comes from an empty room of the same colours.
TEST_F(K_RezervasyonTesti, ATileIsItsGradientWithItsLinesDrawnOverItAtEverySizeAndInEveryColour) {
  ASSERT_TRUE(GirisYap());
  const qint64 O = OdaEkle(QStringLiteral("101"), 8);
  OdaEkle(QStringLiteral("102"));
  const qint64 R = Konaklama(-1, 3);
  const QString Adlar[][2] = {{QStringLiteral("Abdurrahmangazi"), QStringLiteral("Karamanlıoğulları")},
                              {QStringLiteral("Ece"), QStringLiteral("Tan")},
                              {QStringLiteral("İĞDIR ÇÖLÜŞ"), QStringLiteral("Ğüçşöı Jjgqpy")},
                              {QStringLiteral("Wolfgang"), QStringLiteral("Wüstenhöfer")},
                              {QStringLiteral("Ayşe"), QStringLiteral("Öztürk")},
                              {QStringLiteral("Ffi"), QStringLiteral("Yy")},
                              {QStringLiteral("Çağla"), QStringLiteral("Şıpka")}};
  int Yatak = 0;
  for (const auto &A : Adlar) {
    ++Yatak;
    Satir(R, O, Yatak, A[0], A[1], Yatak == 1);
  }
  TK_RezervasyonF *F = RafAc();
  ASSERT_TRUE(F);
  QTest::keyClick(F->rzGrafikEasyListView, Qt::Key_F3);
  Testing::Settle();
  ASSERT_TRUE(Kutu(F, QStringLiteral("102")).isValid());
  const QStringList Satirlar = TK_RezervasyonF::KutuSatirlari(F->FOdaDurum->GetOdaBilgi(O));
  ASSERT_EQ(Satirlar.size(), 7);
  const struct {
    TColor Ust, Alt, Yazi;
  } Renkler[] = {{0xFCE5B3, 0xFCE5B3, 0x000000}, {0xFCE5B3, 0x2040A0, 0x000000},
                 {0xA7D6A5, 0xA7D6A5, 0x0000FF}, {0x103050, 0xF0F0F0, 0xFFFFFF}};
  for (const auto &C : Renkler) {
    for (TRenkSekli *S : {F->ShapeDTemizOda, F->ShapeBTemizOda})
      S->SetBrushColor(C.Ust);
    for (TRenkSekli *S : {F->ShapeDTemizOdaB, F->ShapeBTemizOdaB})
      S->SetBrushColor(C.Alt);
    F->ShapeYAZI->SetBrushColor(C.Yazi);
    F->JvTracker2->setFocus();
    for (const Qt::Key Tus : {Qt::Key_Home, Qt::Key_Right, Qt::Key_Right, Qt::Key_PageUp, Qt::Key_PageUp,
                              Qt::Key_Left, Qt::Key_PageDown}) {
      QTest::keyClick(F->JvTracker2, Tus);
      Testing::Settle();
      SCOPED_TRACE(QStringLiteral("%1/%2/%3 at %4")
                       .arg(C.Ust, 6, 16)
                       .arg(C.Alt, 6, 16)
                       .arg(C.Yazi, 6, 16)
                       .arg(F->JvTracker2->value())
                       .toStdString());
      // The tile within its cell, above the room number's band.
      const QImage Bos = KutuResmi(F, QStringLiteral("102"));
      const QRect Alan = QRect(QPoint(0, 0), Bos.size()).adjusted(1, 1, -1, -1).adjusted(0, 0, 0, -16);
      QImage Beklenen = Bos.convertToFormat(QImage::Format_RGB32);
      {
        QPainter P(&Beklenen);
        const QFont Yazi = TK_RezervasyonF::KutuYaziTipi();
        const QFontMetrics FM(Yazi);
        P.setFont(Yazi);
        P.setPen(ColorToQColor(C.Yazi));
        P.setClipRect(Alan.adjusted(2, 2, -2, -2));
        for (int K = 0; K < Satirlar.size(); ++K)
          P.drawText(QPoint(Alan.left() + 2, Alan.top() + 2 + 13 * K + FM.ascent()),
                     TK_RezervasyonF::SatirKisalt(Satirlar.at(K), FM, Alan.width() - 4));
      }
      Beklenen = Beklenen.copy(Alan);
      const QImage Ilk = KutuResmi(F, QStringLiteral("101")), Sonraki = KutuResmi(F, QStringLiteral("101"));
      EXPECT_EQ(Ilk.convertToFormat(QImage::Format_RGB32).copy(Alan), Beklenen);
      EXPECT_EQ(Sonraki.convertToFormat(QImage::Format_RGB32).copy(Alan), Beklenen);
    }
  }
}

// The room number under a tile is written as QPainter::drawText writes it centred in the
// band under the tile, in the view's type made bold: numbers of every width at tile widths
// that centre them on a whole pixel and between two, a number wider than its tile (cut at the
// band's edges), the focused tile's number over the highlight, each painted the first time
// and again, on the screen and into a picture of twice its pixels.
TEST_F(K_RezervasyonTesti, TheRoomNumberIsWrittenCentredUnderItsTile) {
  ASSERT_TRUE(GirisYap());
  const QString Numaralar[] = {QStringLiteral("1"),    QStringLiteral("12"),        QStringLiteral("101"),
                               QStringLiteral("1204"), QStringLiteral("A-12 b"),    QStringLiteral("ŞİĞ-7ü"),
                               QStringLiteral("Jjgq"), QStringLiteral("WWWWWWWWWW")};
  for (const QString &N : Numaralar)
    OdaEkle(N);
  TK_RezervasyonF *F = RafAc();
  ASSERT_TRUE(F);
  QTest::keyClick(F->rzGrafikEasyListView, Qt::Key_F3);
  Testing::Settle();
  TEasyListview *V = F->rzGrafikEasyListView;
  // The band of a tile's cell, and what drawText writes there over the band's background.
  const auto Bant = [](const QRect &AHucre) {
    const QRect H = AHucre.adjusted(1, 1, -1, -1);
    return QRect(H.left(), H.top() + std::max(1, H.height() - 16), H.width(), 16);
  };
  const auto Beklenen = [&](const QImage &AResim, const QRect &ABant, const QString &ANo, const QColor &AZemin,
                            const QColor &AYazi) {
    QImage B = AResim.copy();
    QPainter P(&B);
    QFont Yazi = V->font();
    Yazi.setBold(true);
    P.setFont(Yazi);
    P.fillRect(ABant, AZemin);
    P.setPen(AYazi);
    P.drawText(ABant, Qt::AlignCenter, ANo);
    P.end();
    const qreal O = AResim.devicePixelRatio();
    return B.copy(QRect(ABant.topLeft() * O, ABant.size() * O));
  };
  const QColor Zemin = V->viewport()->palette().color(QPalette::Base), Yazi = V->palette().color(QPalette::Text);
  F->JvTracker1->setFocus();
  for (const Qt::Key Tus : {Qt::Key_Home, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_PageUp}) {
    QTest::keyClick(F->JvTracker1, Tus);
    Testing::Settle();
    for (const qreal Oran : {1.0, 2.0}) {
      QImage Resim(V->viewport()->size() * Oran, QImage::Format_RGB32);
      Resim.setDevicePixelRatio(Oran);
      for (int Kez = 1; Kez <= 2; ++Kez) {
        V->viewport()->render(&Resim);
        for (const QString &N : Numaralar) {
          SCOPED_TRACE(QStringLiteral("%1 at width %2, ratio %3, paint %4")
                           .arg(N)
                           .arg(F->JvTracker1->value())
                           .arg(Oran)
                           .arg(Kez)
                           .toStdString());
          const QRect B = Bant(V->visualRect(Kutu(F, N)));
          ASSERT_TRUE(V->viewport()->rect().contains(B));
          EXPECT_EQ(Resim.copy(QRect(B.topLeft() * Oran, B.size() * Oran)), Beklenen(Resim, B, N, Zemin, Yazi));
        }
      }
    }
  }
  // The focused tile, clicked: its number in the highlighted text's colour over the highlight.
  const QModelIndex I = Kutu(F, QStringLiteral("12"));
  QTest::mouseClick(V->viewport(), Qt::LeftButton, {}, V->visualRect(I).center());
  Testing::Settle();
  ASSERT_EQ(V->currentIndex(), I);
  const QImage Secili = V->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QRect B = Bant(V->visualRect(I));
  const QColor Vurgu = Secili.pixelColor(B.topLeft());
  EXPECT_NE(Vurgu, Zemin);
  EXPECT_EQ(Secili.copy(B), Beklenen(Secili, B, QStringLiteral("12"), Vurgu, V->palette().color(QPalette::HighlightedText)));
  EXPECT_FALSE(Testing::SaveScreenshot(F->MDIWindow()->grab(), QStringLiteral("K_Rezervasyon_oda_numaralari.png")).isEmpty());
}

// A change of a tile size by its slider lays the tiles out again and paints them once.
TEST_F(K_RezervasyonTesti, AChangeOfATileSizePaintsTheTilesOnce) {
  ASSERT_TRUE(GirisYap());
  for (const char *N : {"101", "102", "103"})
    OdaEkle(QString::fromLatin1(N));
  TK_RezervasyonF *F = RafAc();
  ASSERT_TRUE(F);
  QTest::keyClick(F->rzGrafikEasyListView, Qt::Key_F3);
  Testing::Settle();
  Testing::TPaintCounter Sayac(F->rzGrafikEasyListView->viewport());
  for (TBoyutIzleyici *T : {F->JvTracker1, F->JvTracker2}) {
    T->setFocus();
    for (const Qt::Key Tus : {Qt::Key_Right, Qt::Key_PageUp, Qt::Key_Left}) {
      SCOPED_TRACE(T->Name().toStdString() + " " + std::to_string(int(Tus)));
      const QSize Once = F->rzGrafikEasyListView->visualRect(Kutu(F, QStringLiteral("102"))).size();
      Sayac.Count = 0;
      QTest::keyClick(T, Tus);
      Testing::Settle();
      EXPECT_NE(F->rzGrafikEasyListView->visualRect(Kutu(F, QStringLiteral("102"))).size(), Once);
      EXPECT_EQ(Sayac.Count, 1);
    }
  }
}

TEST_F(K_RezervasyonTesti, ADepartureTodayOfAnotherGuestOrAnotherRoomDoesNotMarkTheTile) {
  ASSERT_TRUE(GirisYap());
  const qint64 O1 = OdaEkle(QStringLiteral("301"));
  const qint64 O2 = OdaEkle(QStringLiteral("302"));
  Satir(Konaklama(-1, 3), O1, 1, QStringLiteral("Ali"), QStringLiteral("Kaya"), 1);
  // Another guest's stay in 301 leaving today, and a stay of 302 leaving today: neither is
  // 301's guest in 301.
  const qint64 Baska = Konaklama(-2, 0);
  Satir(Baska, O1, 2, QStringLiteral("Veli"), QStringLiteral("Er"), 1, 1);
  Satir(Konaklama(-2, 0), O2, 1, QStringLiteral("Oya"), QStringLiteral("Ak"), 1);
  TK_RezervasyonF *F = RafAc();
  ASSERT_TRUE(F);
  EXPECT_EQ(KutuRengi(F, QStringLiteral("301")), Renk(0xFCE5B3));
  EXPECT_EQ(KutuRengi(F, QStringLiteral("302")), Renk(0xB18FF4));
}

TEST_F(K_RezervasyonTesti, GuestLinesAreDrawnAsBedAndNameCutToTheTile) {
  const QFont Yazi = TK_RezervasyonF::KutuYaziTipi();
  const QFontMetrics FM(Yazi);
  const struct {
    QString Metin;
    int Genislik;
    bool Kesilir;
  } Durumlar[] = {
      {QStringLiteral("1 Ali Kaya"), 200, false},
      {QStringLiteral("2 Abdurrahmangazi Şahinoğlu Karamanlıoğulları"), 120, true},
      {QStringLiteral("3 Ece"), FM.horizontalAdvance(QStringLiteral("3 Ece")), false},
      {QStringLiteral("4 Mehmet"), 10, true},
  };
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Metin.toStdString());
    const QString S = TK_RezervasyonF::SatirKisalt(D.Metin, FM, D.Genislik);
    if (!D.Kesilir) {
      EXPECT_EQ(S, D.Metin);
      continue;
    }
    EXPECT_TRUE(S.endsWith(QStringLiteral("..."))) << S.toStdString();
    EXPECT_TRUE(D.Metin.startsWith(S.chopped(3)));
    EXPECT_LT(S.size() - 3, D.Metin.size());
    if (S.size() > 3) {
      EXPECT_LE(FM.horizontalAdvance(S), D.Genislik);
    }
  }

  // On a tile: one line per named guest, 13 pixels apart, nothing under the last one.
  ASSERT_TRUE(GirisYap());
  const qint64 O = OdaEkle(QStringLiteral("401"), 3);
  const qint64 R = Konaklama(-1, 2);
  Satir(R, O, 1, QStringLiteral("Abdurrahmangazi"), QStringLiteral("Şahinoğlu Karamanlıoğulları"), 1);
  Satir(R, O, 2, QStringLiteral("Ece"), QStringLiteral("Tan"));
  TK_RezervasyonF *F = RafAc();
  ASSERT_TRUE(F);
  POdalar Oda = F->FOdaDurum->GetOdaBilgi(O);
  ASSERT_TRUE(Oda);
  ASSERT_EQ(Oda->Musteri.size(), 2u);
  EXPECT_EQ(Oda->Musteri[0].MusteriAdSoyad, QStringLiteral("Abdurrahmangazi Şahinoğlu Karamanlıoğulları"));
  QImage Img(140, 100, QImage::Format_RGB32);
  Img.fill(Qt::white);
  {
    QPainter P(&Img);
    F->KutuCiz(&P, Img.rect(), Oda, false);
  }
  const QColor Zemin = Renk(0xFCE5B3);
  auto Yazili = [&](int Y1, int Y2, int X1 = 0, int X2 = 140) {
    int N = 0;
    for (int Y = Y1; Y < Y2; ++Y)
      for (int X = X1; X < X2; ++X)
        if (Img.pixelColor(X, Y) != Zemin)
          ++N;
    return N;
  };
  EXPECT_GT(Yazili(2, 15), 0);
  EXPECT_GT(Yazili(15, 28), 0);
  EXPECT_EQ(Yazili(30, 100), 0);
  // The cut line keeps inside the tile less two pixels; nothing left of x = 2.
  EXPECT_EQ(Yazili(0, 100, 138, 140), 0);
  EXPECT_EQ(Yazili(0, 100, 0, 2), 0);
}

// The cut is the one made by taking one character off at a time until the line fits with
// "..." (the text the tiles drew before the cut was found from Qt's elision, whose ellipsis is
// a character of its own and narrower): the same text for names of every kind and every width.
TEST_F(K_RezervasyonTesti, ALineIsCutAsByTakingOffOneCharacterAtATime) {
  const QFontMetrics FM(TK_RezervasyonF::KutuYaziTipi());
  const auto Tek = [&](const QString &AText, int AWidth) {
    if (FM.horizontalAdvance(AText) <= AWidth)
      return AText;
    QString S = AText;
    while (!S.isEmpty() && FM.horizontalAdvance(S + QStringLiteral("...")) > AWidth)
      S.chop(1);
    return S + QStringLiteral("...");
  };
  const QString Metinler[] = {
      QStringLiteral("1 Ali Kaya"),
      QStringLiteral("2 Abdurrahmangazi Şahinoğlu Karamanlıoğulları"),
      QStringLiteral("1 İĞDIR ÇÖLÜŞÜĞÜ IIIIIIIIii WWWWWWWW"),
      QStringLiteral("3 Misafir4999 Karamanlıoğulları"),
      QStringLiteral("2 Jean-Pierre O'Neill-Łukasiewicz"),
      QStringLiteral("1 ffi fl AV To Wa Yo .... ,,,,"),
      QStringLiteral("4 Mehmet"),
      QStringLiteral("5"),
  };
  int Kesilen = 0;
  for (const QString &M : Metinler)
    for (int W = 0; W <= FM.horizontalAdvance(M) + 4; ++W) {
      SCOPED_TRACE((M + QStringLiteral(" @ %1").arg(W)).toStdString());
      const QString Beklenen = Tek(M, W);
      EXPECT_EQ(TK_RezervasyonF::SatirKisalt(M, FM, W), Beklenen);
      Kesilen += Beklenen != M;
    }
  EXPECT_GT(Kesilen, 100);
}

TEST_F(K_RezervasyonTesti, ColoursAndTileSizesComeBackWhenTheRackOpensAgain) {
  ASSERT_TRUE(GirisYap());
  OdaEkle(QStringLiteral("101"));
  TK_RezervasyonF *F = RafAc();
  ASSERT_TRUE(F);
  F->ShapeDTemizOda->SetBrushColor(0x123456);
  F->ShapeArizaliOdaB->SetBrushColor(0x654321);
  F->ShapeYAZI->SetBrushColor(0x0000FF);
  F->rezervezeminrenk->SetBrushColor(0x111111);
  F->JvTracker1->setValue(200);
  F->JvTracker2->setValue(90);
  EXPECT_EQ(F->rzGrafikEasyListView->CellSize(), QSize(200, 90));
  F->Close();
  Testing::Settle();
  ASSERT_FALSE(K_RezervasyonF);
  F = RafAc();
  ASSERT_TRUE(F);
  EXPECT_EQ(F->ShapeDTemizOda->BrushColor(), 0x123456u);
  EXPECT_EQ(F->ShapeArizaliOdaB->BrushColor(), 0x654321u);
  EXPECT_EQ(F->ShapeYAZI->BrushColor(), 0x0000FFu);
  EXPECT_EQ(F->rezervezeminrenk->BrushColor(), 0x111111u);
  EXPECT_EQ(F->JvTracker1->value(), 200);
  EXPECT_EQ(F->JvTracker2->value(), 90);
  EXPECT_EQ(F->rzGrafikEasyListView->CellSize(), QSize(200, 90));
  // "Varsayılan Renkler" asks, then puts the tile colours back (the list's stay).
  KutuCevabi = IDYES;
  F->btnVarsayilanRenkler->click();
  EXPECT_EQ(KutuMesajlari, QStringList{QStringLiteral("Varsayılan Renkleri Yükle | Varsayılan Renkler Yüklensin mi?")});
  EXPECT_EQ(F->ShapeDTemizOda->BrushColor(), 0xFCE5B3u);
  EXPECT_EQ(F->ShapeArizaliOdaB->BrushColor(), 0xB7AC97u);
  EXPECT_EQ(F->ShapeYAZI->BrushColor(), 0x000000u);
  EXPECT_EQ(F->rezervezeminrenk->BrushColor(), 0x111111u);
}

TEST_F(K_RezervasyonTesti, DoubleClickOpensTheOnlyStayOrThePopupOfARoomWithTwo) {
  ASSERT_TRUE(GirisYap());
  const qint64 Tek = OdaEkle(QStringLiteral("101"));
  const qint64 Iki = OdaEkle(QStringLiteral("102"));
  const qint64 R1 = Konaklama(-1, 2);
  Satir(R1, Tek, 1, QStringLiteral("Ali"), QStringLiteral("Kaya"), 1);
  Satir(R1, Tek, 2, QStringLiteral("Ayşe"), QStringLiteral("Kaya"));
  Satir(Konaklama(-1, 2), Iki, 1, QStringLiteral("Can"), QStringLiteral("Er"), 1);
  Satir(Konaklama(-1, 4), Iki, 2, QStringLiteral("Oya"), QStringLiteral("Ak"), 1);
  TK_RezervasyonF *F = RafAc();
  ASSERT_TRUE(F);

  KutuCiftTikla(F, QStringLiteral("102"));
  EXPECT_TRUE(F->DkPopup1->PopupShowing());
  EXPECT_FALSE(K_RezKF);
  EXPECT_EQ(F->LabelOdaNo->Caption(), QStringLiteral("102"));
  F->DkPopup1->ClosePopup();
  Testing::Settle();

  KutuCiftTikla(F, QStringLiteral("101"));
  EXPECT_FALSE(F->DkPopup1->PopupShowing());
  ASSERT_TRUE(K_RezKF);
  ASSERT_TRUE(K_RezKF->Rez_Ds->Active());
  EXPECT_EQ(K_RezKF->Rez_Ds->FieldByName(QStringLiteral("BLRZKODU"))->AsLargeInt(), R1);
}

TEST_F(K_RezervasyonTesti, AnEmptyRoomsPopupOffersANewStayAndOnlyTheRoomsButtons) {
  ASSERT_TRUE(GirisYap());
  OdaEkle(QStringLiteral("101"));
  TK_RezervasyonF *F = RafAc();
  ASSERT_TRUE(F);
  F->TemizleExecute();
  Testing::Settle();
  KutuCiftTikla(F, QStringLiteral("101"));
  ASSERT_TRUE(F->DkPopup1->PopupShowing());
  EXPECT_FALSE(F->PanelYeniRezervasyon->isHidden());
  EXPECT_TRUE(F->PanelRezBilgileri->isHidden());
  EXPECT_EQ(F->btnYeniRezervasyon->Caption(), QStringLiteral("Oda Boş ! Yeni Rezervasyon Kaydı Oluşturun"));
  EXPECT_EQ(F->slabelOdaDurumu->Caption(), QStringLiteral("Oda Temiz - Arıza Yok"));
  QStringList Gorunen;
  for (TButton *B : {F->BtnRezKaydiniAc, F->BtnHarcamaEkle, F->BtnOdaKartiniAc, F->BtnOdaTemiz, F->BtnOdaKirli,
                     F->BtnOdayiAktar})
    if (!B->isHidden())
      Gorunen << B->Caption();
  EXPECT_EQ(Gorunen, (QStringList{QStringLiteral("Oda Kartını Aç"), QStringLiteral("Oda Temiz"),
                                  QStringLiteral("Oda Kirli")}));
  const QString Yol =
      Testing::SaveScreenshot(F->DkPopup1->PopupWindow()->grab(), QStringLiteral("K_Rezervasyon_bos_oda.png"));
  EXPECT_FALSE(Yol.isEmpty());

  // The new-stay button opens the stay card on a new stay in this room's bed 1.
  F->btnYeniRezervasyon->click();
  Testing::Settle();
  ASSERT_TRUE(K_RezKF);
  EXPECT_FALSE(F->DkPopup1->PopupShowing());
  EXPECT_EQ(K_RezKF->Rez_Ds->State(), dsInsert);
  EXPECT_EQ(K_RezKF->RezMus_Ds->FieldByName(QStringLiteral("BLODAKODU"))->AsLargeInt(),
            F->FOdaDurum->GetOdaBilgi(QStringLiteral("101"))->BLKODU);
  EXPECT_EQ(K_RezKF->RezMus_Ds->FieldByName(QStringLiteral("YATAKTIP"))->AsInteger(), 1);
}

TEST_F(K_RezervasyonTesti, ThePopupTreeListsRoomHoldersFirstAndGuestsUnderTheirStaysRoot) {
  ASSERT_TRUE(GirisYap());
  const qint64 O = OdaEkle(QStringLiteral("101"), 6);
  const qint64 A = Konaklama(-1, 2, QStringLiteral("ACME"));
  const qint64 B = Konaklama(-1, 3);
  Satir(A, O, 1, QStringLiteral("Ali"), QStringLiteral("Kaya"), 1);
  Satir(A, O, 2, QStringLiteral("Veli"), QStringLiteral("Kaya"));
  Satir(B, O, 3, QStringLiteral("Can"), QStringLiteral("Er"));
  Satir(B, O, 4, QStringLiteral("Ece"), QStringLiteral("Tan"));
  Satir(B, O, 5, QStringLiteral("Deniz"), QStringLiteral("Su"), 1);
  TK_RezervasyonF *F = RafAc();
  ASSERT_TRUE(F);
  KutuSec(F, QStringLiteral("101"));
  F->OdaPopupGoster(F->FCurrOda);
  Testing::Settle();
  ASSERT_TRUE(F->DkPopup1->PopupShowing());
  // Holders Ali (A) and Deniz (B) first; Veli of A follows the root of B, so he is a root;
  // Can of B follows Veli's root (A), a root too; Ece of B follows Can's root: under it.
  EXPECT_EQ(Kokler(F), (QStringList{QStringLiteral("Yatak - 1 - Ali Kaya"), QStringLiteral("Yatak - 5 - Deniz Su"),
                                    QStringLiteral("Yatak - 2 - Veli Kaya"), QStringLiteral("Yatak - 3 - Can Er")}));
  TTreeNode *Ali = Dugum(F, QStringLiteral("Yatak - 1 - Ali Kaya"));
  ASSERT_TRUE(Ali);
  EXPECT_EQ(TK_RezervasyonF::DugumRezKodu(Ali), A);
  EXPECT_EQ(Cocuklar(Ali),
            (QStringList{QStringLiteral("Turizm Şir.   :   ACME"), QStringLiteral("Durumu        :   Giriş Yaptı"),
                         QStringLiteral("Geliş Tarihi   :   ") + DateToStr(Date() - 1) + QStringLiteral(" - 14:00:00"),
                         QStringLiteral("Gidiş Tarihi   :   ") + DateToStr(Date() + 2) + QStringLiteral(" - 11:00:00"),
                         QStringLiteral("Oda Sahibi    :   Evet"), QStringLiteral("Bloke             :   Hayır"),
                         QStringLiteral("BLKodu          :   ") + QString::number(A)}));
  EXPECT_EQ(Cocuklar(Dugum(F, QStringLiteral("Yatak - 5 - Deniz Su"))).value(0),
            QStringLiteral("Turizm Şir.   :   "));
  TTreeNode *Can = Dugum(F, QStringLiteral("Yatak - 3 - Can Er"));
  ASSERT_TRUE(Can);
  EXPECT_EQ(TK_RezervasyonF::DugumRezKodu(Can), B);
  TTreeNode *Ece = Dugum(F, QStringLiteral("Yatak-4 - Ece Tan"));
  ASSERT_TRUE(Ece);
  EXPECT_EQ(Ece->Parent(), Can);
  EXPECT_EQ(TK_RezervasyonF::DugumRezKodu(Ece), 0);
  // A guest's node has no agency line of its own.
  EXPECT_EQ(Cocuklar(Ece).value(0), QStringLiteral("Durumu        :   Giriş Yaptı"));
  EXPECT_EQ(Cocuklar(Ece).value(3), QStringLiteral("Oda Sahibi    :   Hayır"));
  // With guests every button is there.
  for (TButton *B2 : {F->BtnRezKaydiniAc, F->BtnHarcamaEkle, F->BtnOdaKartiniAc, F->BtnOdaTemiz, F->BtnOdaKirli,
                      F->BtnOdayiAktar})
    EXPECT_FALSE(B2->isHidden()) << B2->Caption().toStdString();
  EXPECT_EQ(F->BtnOdayiAktar->Left(), 400);
  const QString Yol =
      Testing::SaveScreenshot(F->DkPopup1->PopupWindow()->grab(), QStringLiteral("K_Rezervasyon_popup.png"));
  EXPECT_FALSE(Yol.isEmpty());

  // "Rez. Kaydını Aç" opens the selected root's stay.
  F->TreeViewRezBilgileri->SetSelected(Can);
  F->BtnRezKaydiniAc->click();
  Testing::Settle();
  ASSERT_TRUE(K_RezKF);
  EXPECT_EQ(K_RezKF->Rez_Ds->FieldByName(QStringLiteral("BLRZKODU"))->AsLargeInt(), B);
}

TEST_F(K_RezervasyonTesti, CleanAndDirtyAskFirstAndNeedARoom) {
  ASSERT_TRUE(GirisYap());
  const qint64 O = OdaEkle(QStringLiteral("101"));
  Satir(Konaklama(-1, 2), O, 1, QStringLiteral("Ali"), QStringLiteral("Kaya"), 1);
  TK_RezervasyonF *F = RafAc();
  ASSERT_TRUE(F);

  // No tile focused.
  F->OdaKirliAct->Execute();
  EXPECT_EQ(KutuMesajlari, QStringList{QStringLiteral("Oda Seçilmemiş | Önce Geçerli Bir Oda Seçin.")});
  EXPECT_EQ(Oku(QStringLiteral("SELECT TDURUM FROM ODA_KAYIT WHERE ODABLKODU = ?"), {O}).toInt(), 0);

  const struct {
    const char *Ad;
    std::function<void()> Komut;
    int Cevap;
    QString Soru;
    int Sonra;
  } Durumlar[] = {
      {"dirty, no", [F] { F->OdaKirliAct->Execute(); }, IDNO,
       QStringLiteral("101 Nolu Odanın Temizlik Durumu » Kirli « Olarak Değiştirilsin mi?"), 0},
      {"dirty, yes", [F] { F->BtnOdaKirli->click(); }, IDYES,
       QStringLiteral("101 Nolu Odanın Temizlik Durumu » Kirli « Olarak Değiştirilsin mi?"), 1},
      {"clean, yes", [F] { F->OdaTemizAct->Execute(); }, IDYES,
       QStringLiteral("101 Nolu Odanın Temizlik Durumu » Temiz « Olarak Değiştirilsin mi?"), 0},
  };
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Ad);
    KutuSec(F, QStringLiteral("101"));
    ASSERT_TRUE(F->FCurrOda);
    KutuMesajlari.clear();
    KutuCevabi = D.Cevap;
    D.Komut();
    Testing::Settle();
    EXPECT_EQ(KutuMesajlari, QStringList{QStringLiteral("Odayı İşaretle | ") + D.Soru});
    EXPECT_EQ(Oku(QStringLiteral("SELECT TDURUM FROM ODA_KAYIT WHERE ODABLKODU = ?"), {O}).toInt(), D.Sonra);
    // Reloaded on Yes: the tile shows the new state.
    POdalar Oda = F->FOdaDurum->GetOdaBilgi(O);
    ASSERT_TRUE(Oda);
    EXPECT_EQ(Oda->Temiz, D.Sonra == 0);
    EXPECT_EQ(KutuRengi(F, QStringLiteral("101")), Renk(D.Sonra == 0 ? 0xFCE5B3 : 0xB3EFFF));
  }
}

TEST_F(K_RezervasyonTesti, ATransferNeedsAllRoomsInSightAndARoomWithGuests) {
  ASSERT_TRUE(GirisYap());
  const qint64 O = OdaEkle(QStringLiteral("101"));
  OdaEkle(QStringLiteral("102"));
  const qint64 R = Konaklama(-1, 2);
  Satir(R, O, 1, QStringLiteral("Ali"), QStringLiteral("Kaya"), 1);
  const QString Once = Satirlar();
  TK_RezervasyonF *F = RafAc();
  ASSERT_TRUE(F);
  ASSERT_EQ(F->RadioODA_DURUM->ItemIndex(), int(TK_RezervasyonF::odDoluOdalar));

  // "Dolu Odalar": refused, "Oda Durumu" pointed at.
  KutuSec(F, QStringLiteral("101"));
  F->OdaPopupGoster(F->FCurrOda);
  Testing::Settle();
  F->TreeViewRezBilgileri->SetSelected(Dugum(F, QStringLiteral("Yatak - 1 - Ali Kaya")));
  Mesajlar.clear();
  EXPECT_THROW(F->OdaKomutu(TK_RezervasyonF::okAktar), EAbort);
  EXPECT_EQ(Mesajlar, QStringList{QStringLiteral("Oda aktarımı yapılabilmesi için \"Oda Durumu - Hepsi\" seçili "
                                                 "olması gerekmektedir.")});
  EXPECT_EQ(BalonKontrol(), F->RadioODA_DURUM);
  EXPECT_FALSE(F->DkPopup1->PopupShowing());

  // Without a selected node nothing happens.
  F->OdaPopupGoster(F->FCurrOda);
  Testing::Settle();
  F->TreeViewRezBilgileri->SetSelected(nullptr);
  Mesajlar.clear();
  F->OdaKomutu(TK_RezervasyonF::okAktar);
  EXPECT_TRUE(Mesajlar.isEmpty());
  F->DkPopup1->ClosePopup();

  // "Temizle" selects "Hepsi" and shows every room; an empty room cannot be moved.
  F->TemizleExecute();
  Testing::Settle();
  EXPECT_EQ(F->RadioODA_DURUM->ItemIndex(), int(TK_RezervasyonF::odHepsi));
  EXPECT_TRUE(Kutu(F, QStringLiteral("102")).isValid());
  Mesajlar.clear();
  EXPECT_THROW(F->OdaAktar(F->FOdaDurum->GetOdaBilgi(QStringLiteral("102")), 0), EAbort);
  EXPECT_EQ(Mesajlar, QStringList{QStringLiteral("Boş odanın aktarımı yapılamaz!")});
  EXPECT_EQ(Satirlar(), Once);
}

TEST_F(K_RezervasyonTesti, TheListShowsAnEmptyRoomInTheFreeBedColoursAndOpensANewStayOnIt) {
  ASSERT_TRUE(GirisYap());
  OdaEkle(QStringLiteral("101"));
  const qint64 Dolu = OdaEkle(QStringLiteral("102"));
  Satir(Konaklama(-1, 2), Dolu, 1, QStringLiteral("Ali"), QStringLiteral("Kaya"), 1);
  TK_RezervasyonF *F = RafAc();
  ASSERT_TRUE(F);
  F->TemizleExecute();
  Testing::Settle();
  F->PageControl1->SetActivePage(F->TabListe);
  Testing::Settle();
  TDkMemoryData *M = F->RezerveListeMemoryData;
  ASSERT_TRUE(M->Locate(QStringLiteral("ODANOSTR"), QStringLiteral("101")));
  EXPECT_EQ(M->FieldByName(QStringLiteral("YATAKNO"))->AsString(), QStringLiteral(" » Boş « "));
  int Satir101 = -1;
  int N = 0;
  for (M->First(); !M->Eof(); M->Next(), ++N)
    if (M->FieldByName(QStringLiteral("ODANOSTR"))->AsString() == QStringLiteral("101"))
      Satir101 = N;
  ASSERT_GE(Satir101, 0);
  // The empty room's row is not the current one: its cells show the free-bed colours.
  ASSERT_TRUE(M->Locate(QStringLiteral("ODANO"), qlonglong(Dolu)));
  Testing::Settle();
  const QRect Hucre = F->DKRXDBGrid2->visualRect(F->DKRXDBGrid2->model()->index(Satir101, 1));
  const QImage Img = F->DKRXDBGrid2->viewport()->grab().toImage();
  EXPECT_EQ(Img.pixelColor(Hucre.right() - 3, Hucre.center().y()), Renk(0x6AB966));
  const QString Yol = Testing::SaveScreenshot(F->MDIWindow()->grab(), QStringLiteral("K_Rezervasyon_liste.png"));
  EXPECT_FALSE(Yol.isEmpty());

  // A double-click on it opens the stay card on a new stay.
  ASSERT_TRUE(M->Locate(QStringLiteral("ODANOSTR"), QStringLiteral("101")));
  F->DKRXDBGrid2->OnDblClick(F->DKRXDBGrid2);
  Testing::Settle();
  ASSERT_TRUE(K_RezKF);
  EXPECT_EQ(K_RezKF->Rez_Ds->State(), dsInsert);
}

TEST_F(K_RezervasyonTesti, AStaffMemberWithoutTheRightDoesNotSeeTheMenuItem) {
  Personel(5, QStringLiteral("AHMET"), QStringLiteral("ahmet1"), {QStringLiteral("REZERVASYON")});
  ASSERT_TRUE(GirisYap(QStringLiteral("AHMET"), QStringLiteral("ahmet1")));
  EXPECT_FALSE(AnaF->YRezervasyonKontrolRaporu1->Visible());
}

TEST_F(K_RezervasyonTesti, TheAdministratorOpensTheRackFromTheMenu) {
  ASSERT_TRUE(GirisYap());
  OdaEkle(QStringLiteral("101"));
  ASSERT_TRUE(AnaF->YRezervasyonKontrolRaporu1->Visible());
  SetApplicationMessageBox(&KutuKaydet);
  AnaF->YRezervasyonKontrolRaporu1->Click();
  Testing::Settle();
  ASSERT_TRUE(K_RezervasyonF);
  EXPECT_TRUE(K_RezervasyonF->isVisible() || K_RezervasyonF->MDIWindow()->isVisible());
  EXPECT_EQ(K_RezervasyonF->RadioODA_DURUM->ItemIndex(), int(TK_RezervasyonF::odDoluOdalar));
  EXPECT_FALSE(Kutu(K_RezervasyonF, QStringLiteral("101")).isValid());
  // The start-up's refresh reloads the open rack.
  K_RezervasyonF->RadioODA_DURUM->SetItemIndex(TK_RezervasyonF::odHepsi);
  KayitliKomutuCalistir(QStringLiteral("RezervasyonKontrolYenile"));
  EXPECT_TRUE(Kutu(K_RezervasyonF, QStringLiteral("101")).isValid());
}

} // namespace

namespace {

TEST_F(K_RezervasyonTesti, OpenRoomCardBringsUpTheFocusedTilesRoom) {
  ASSERT_TRUE(GirisYap());
  OdaEkle(QStringLiteral("101"));
  const qint64 O = OdaEkle(QStringLiteral("102"));
  TK_RezervasyonF *F = RafAc();
  ASSERT_TRUE(F);
  F->TemizleExecute();
  Testing::Settle();
  KutuSec(F, QStringLiteral("102"));
  F->OdayiAc->Execute();
  Testing::Settle();
  ASSERT_TRUE(K_OdaF);
  EXPECT_EQ(K_OdaF->txtOdaNo->Text(), QStringLiteral("102"));
  ASSERT_TRUE(K_OdaF->Oda_Ds->Active());
  EXPECT_EQ(K_OdaF->Oda_Ds->FieldByName(QStringLiteral("ODABLKODU"))->AsLargeInt(), O);
}

} // namespace

namespace {

// Answers the bed pickers of a transfer one after another: each step acts on the next picker
// that comes up (the one before may still be closing).
class TYatakSecimleri {
public:
  using TAdim = std::function<void(TYatakSecF *)>;
  explicit TYatakSecimleri(std::deque<TAdim> AAdimlar) : FAdimlar(std::move(AAdimlar)) {
    QObject::connect(&FTimer, &QTimer::timeout, [this] {
      auto *F = dynamic_cast<TYatakSecF *>(QApplication::activeModalWidget());
      if (!F || !F->isVisible() || F == FSon.data() || FAdimlar.empty())
        return;
      FSon = F;
      TAdim A = std::move(FAdimlar.front());
      FAdimlar.pop_front();
      ++Gorulen;
      A(F);
    });
    FTimer.start(5);
  }
  int Gorulen = 0;

private:
  std::deque<TAdim> FAdimlar;
  QTimer FTimer;
  QPointer<TYatakSecF> FSon;
};

class K_RezervasyonAktarimTesti : public K_RezervasyonTesti {
protected:
  void TearDown() override {
    delete YatakSecF;
    YatakSecF = nullptr;
    Testing::Settle();
    YatakSecimNo = 0;
    K_RezervasyonTesti::TearDown();
  }
  // Every room shown, the popup of 101 open and Ali's node selected.
  void AliSecili(TK_RezervasyonF *F) {
    F->TemizleExecute();
    Testing::Settle();
    KutuSec(F, QStringLiteral("101"));
    F->OdaPopupGoster(F->FCurrOda);
    Testing::Settle();
    F->TreeViewRezBilgileri->SetSelected(Dugum(F, QStringLiteral("Yatak - 1 - Ali Kaya")));
  }
  // Room 101 holds Ali and Ayşe of one stay (beds 1 and 2) and Can of another (bed 3); room
  // 102 is empty. The rack shows every room and the popup of 101 with Ali's node selected.
  TK_RezervasyonF *Hazirla() {
    O101 = OdaEkle(QStringLiteral("101"), 3);
    O102 = OdaEkle(QStringLiteral("102"), 2);
    Rez = Konaklama(-1, 2);
    Ali = Satir(Rez, O101, 1, QStringLiteral("Ali"), QStringLiteral("Kaya"), 1);
    Ayse = Satir(Rez, O101, 2, QStringLiteral("Ayşe"), QStringLiteral("Kaya"));
    Can = Satir(Konaklama(-1, 3), O101, 3, QStringLiteral("Can"), QStringLiteral("Er"), 1);
    TK_RezervasyonF *F = RafAc();
    if (!F)
      return nullptr;
    AliSecili(F);
    // A room made since the rack loaded shows only after a reload.
    OdaEkle(QStringLiteral("103"));
    return F;
  }
  // A picker step: the bed of a room chosen in the grid and saved, the question answered.
  TYatakSecimleri::TAdim Sec(const QString &AOdaNo, int AYatak, int ACevap) {
    return [this, AOdaNo, AYatak, ACevap](TYatakSecF *M) {
      Gorulenler << M->sLabelFX2->Caption() + QStringLiteral(" | ") + QString::number(M->FRezerveID) +
                        QStringLiteral(" | ") + DateToStr(M->FGelisTarihi) + QLatin1Char(' ') +
                        DateTimeToQTime(M->FGelisSaat).toString(QStringLiteral("HH:mm")) + QStringLiteral(" - ") +
                        DateToStr(M->FGidisTarihi) + QLatin1Char(' ') +
                        DateTimeToQTime(M->FGidisSaat).toString(QStringLiteral("HH:mm"));
      M->OdayaGit(AOdaNo);
      M->DKRXDBGrid1->SetSelectedIndex(AYatak);
      Cevap = ACevap;
      M->SecimiKaydet();
    };
  }
  QString Soru(const QString &AAd, const QString &AOda, int AYatak) {
    return QStringLiteral("%1 isimli müşteri \"%2\" numaralı odanın \"%3\" numaralı yatağına aktarımı "
                          "yapılacaktır.\r\nDevam etmek istiyor musunuz?")
        .arg(AAd, AOda)
        .arg(AYatak);
  }
  QString SatirYeri(qint64 ASatir, qint64 AOda, int AYatak) {
    return QStringLiteral("%1/%2/%3").arg(ASatir).arg(AOda).arg(AYatak);
  }
  qint64 RezOdasi() { return Oku(QStringLiteral("SELECT ODAKODU FROM REZERVASYON WHERE BLRZKODU = ?"), {Rez}).toLongLong(); }
  // The rack and the data module after a transfer: the picker forgotten, the query closed.
  void Temiz(TK_RezervasyonF *F) {
    EXPECT_FALSE(YatakSecF);
    EXPECT_FALSE(D_Genel->Genel_Q->Active());
    EXPECT_FALSE(F->DkPopup1->PopupShowing());
  }

  qint64 O101 = 0, O102 = 0, Rez = 0, Ali = 0, Ayse = 0, Can = 0;
  QStringList Gorulenler;
};

TEST_F(K_RezervasyonAktarimTesti, TheGuestsOfAStayGoToTheBedsChosenOneByOneThenTheRackReloads) {
  ASSERT_TRUE(GirisYap());
  TK_RezervasyonF *F = Hazirla();
  ASSERT_TRUE(F);
  ASSERT_TRUE(Dugum(F, QStringLiteral("Yatak - 1 - Ali Kaya")));
  TYatakSecimleri Secimler({Sec(QStringLiteral("102"), 2, IDYES), Sec(QStringLiteral("102"), 1, IDYES)});
  F->BtnOdayiAktar->click();
  Testing::Settle();
  EXPECT_EQ(Secimler.Gorulen, 2);
  const QString Tarihler = DateToStr(Date() - 1) + QStringLiteral(" 14:00 - ") + DateToStr(Date() + 2) +
                           QStringLiteral(" 11:00");
  EXPECT_EQ(Gorulenler, (QStringList{QStringLiteral("Misafir : Ali Kaya | %1 | ").arg(Rez) + Tarihler,
                                     QStringLiteral("Misafir : Ayşe Kaya | %1 | ").arg(Rez) + Tarihler}));
  EXPECT_EQ(Sorular, (QStringList{Soru(QStringLiteral("Ali Kaya"), QStringLiteral("102"), 2),
                                  Soru(QStringLiteral("Ayşe Kaya"), QStringLiteral("102"), 1)}));
  EXPECT_EQ(Satirlar(), QStringList({SatirYeri(Ali, O102, 2), SatirYeri(Ayse, O102, 1), SatirYeri(Can, O101, 3)})
                            .join(QLatin1Char(' ')));
  EXPECT_EQ(RezOdasi(), O102);
  // One reload at the end: the rooms as they are now.
  EXPECT_TRUE(F->FOdaDurum->GetOdaBilgi(QStringLiteral("103")));
  ASSERT_TRUE(F->FOdaDurum->GetOdaBilgi(QStringLiteral("102")));
  EXPECT_EQ(F->FOdaDurum->GetOdaBilgi(QStringLiteral("102"))->OdadaKalanSayisi, 2);
  Temiz(F);
}

TEST_F(K_RezervasyonAktarimTesti, NoToTheQuestionOrACancelledPickerEndsTheTransferWithoutAReload) {
  ASSERT_TRUE(GirisYap());
  TK_RezervasyonF *F = Hazirla();
  ASSERT_TRUE(F);
  const QString Once = Satirlar();
  const qint64 OnceOda = RezOdasi();

  // "Hayır" for the second guest: the first stays moved, the second in place.
  {
    TYatakSecimleri Secimler({Sec(QStringLiteral("102"), 1, IDYES), Sec(QStringLiteral("102"), 2, IDNO)});
    F->BtnOdayiAktar->click();
    Testing::Settle();
    EXPECT_EQ(Secimler.Gorulen, 2);
  }
  EXPECT_EQ(Sorular.size(), 2);
  EXPECT_EQ(Satirlar(), QStringList({SatirYeri(Ali, O102, 1), SatirYeri(Ayse, O101, 2), SatirYeri(Can, O101, 3)})
                            .join(QLatin1Char(' ')));
  EXPECT_EQ(RezOdasi(), O102);
  EXPECT_FALSE(F->FOdaDurum->GetOdaBilgi(QStringLiteral("103")));
  Temiz(F);

  // A cancelled picker: nothing asked, nothing moved, no reload.
  Calistir(QStringLiteral("UPDATE REZERVASYON_MUSTERI SET BLODAKODU = ?, YATAKTIP = 1 WHERE BLKODU = ?"),
           {O101, Ali});
  Calistir(QStringLiteral("UPDATE REZERVASYON SET ODAKODU = ? WHERE BLRZKODU = ?"), {OnceOda, Rez});
  ASSERT_EQ(Satirlar(), Once);
  KutuSec(F, QStringLiteral("101"));
  F->OdaPopupGoster(F->FCurrOda);
  Testing::Settle();
  F->TreeViewRezBilgileri->SetSelected(Dugum(F, QStringLiteral("Yatak - 1 - Ali Kaya")));
  Sorular.clear();
  {
    TYatakSecimleri Secimler({[](TYatakSecF *M) { M->btnKapat->click(); }});
    F->BtnOdayiAktar->click();
    Testing::Settle();
    EXPECT_EQ(Secimler.Gorulen, 1);
  }
  EXPECT_TRUE(Sorular.isEmpty());
  EXPECT_EQ(Satirlar(), Once);
  EXPECT_EQ(RezOdasi(), OnceOda);
  EXPECT_FALSE(F->FOdaDurum->GetOdaBilgi(QStringLiteral("103")));
  Temiz(F);
}

} // namespace

namespace {

TEST_F(K_RezervasyonAktarimTesti, ABedTakenByAnotherDeskSinceThePickerOpenedShowsTheOverlapListAndStaysHis) {
  ASSERT_TRUE(GirisYap());
  TK_RezervasyonF *F = Hazirla();
  ASSERT_TRUE(F);
  const QString Once = Satirlar();
  const struct {
    const char *Ad;
    bool Onemseme; // the list's answer
    int Tutan;     // holders of 102 bed 2 afterwards
  } Durumlar[] = {{"the overlap not ignored: Ali stays where he was", false, 1},
                  {"the overlap ignored: Ali moves in beside him", true, 2}};
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Ad);
    qint64 Oya = 0;
    bool Gosterildi = false, Serbest = false;
    // 102 bed 2 is free when it is chosen; while the user reads the transfer's question
    // another desk takes it for the same days.
    // (Ayşe's picker, when the transfer goes on to her, is closed.)
    TYatakSecimleri Secimler({Sec(QStringLiteral("102"), 2, IDYES), [](TYatakSecF *M) { M->btnKapat->click(); }});
    CevapSec = [&](const QString &ASoru) {
      if (ASoru.contains(QStringLiteral("aktarımı yapılacaktır")) && !Oya)
        Oya = Satir(Konaklama(-1, 2), O102, 2, QStringLiteral("Oya"), QStringLiteral("Ak"), 1);
      return Cevap;
    };
    Testing::TModalDriver Liste([&](QWidget *W) {
      auto *L = dynamic_cast<TF_RezCakismaListesiF *>(W);
      if (!L)
        return false;
      Gosterildi = true;
      // No room is locked while the list waits for the user.
      auto C = Testing::OpenConnection(Yol);
      C->Close();
      C->Params()->Add(QStringLiteral("LockTimeout=0"));
      C->Open();
      try {
        C->StartTransaction();
        C->ExecSQLScalar(QStringLiteral("SELECT ODABLKODU FROM ODA_KAYIT WHERE ODABLKODU=%1 WITH LOCK").arg(O102));
        C->Rollback();
        Serbest = true;
      } catch (const std::exception &) {
      }
      if (D.Onemseme)
        L->SetModalResult(mrOk);
      else
        QTest::mouseClick(L->BtnEngelle, Qt::LeftButton);
      return true;
    });
    AliSecili(F);
    Sorular.clear();
    QTest::mouseClick(F->BtnOdayiAktar, Qt::LeftButton);
    Testing::Settle();
    EXPECT_TRUE(Gosterildi);
    EXPECT_TRUE(Serbest);
    EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM REZERVASYON_MUSTERI WHERE BLODAKODU=? AND YATAKTIP=2"), {O102})
                  .toInt(),
              D.Tutan);
    if (!D.Onemseme) {
      EXPECT_EQ(Satirlar().split(QLatin1Char(' ')).first(), Once.split(QLatin1Char(' ')).first());
    } else {
      EXPECT_TRUE(Satirlar().contains(SatirYeri(Ali, O102, 2)));
    }
    Temiz(F);
    CevapSec = nullptr;
    // The next case starts as this one did.
    Calistir(QStringLiteral("DELETE FROM REZERVASYON_MUSTERI WHERE BLKODU=?"), {Oya});
    Calistir(QStringLiteral("UPDATE REZERVASYON_MUSTERI SET BLODAKODU = ?, YATAKTIP = 1 WHERE BLKODU = ?"),
             {O101, Ali});
    Calistir(QStringLiteral("UPDATE REZERVASYON SET ODAKODU = ? WHERE BLRZKODU = ?"), {O101, Rez});
    Testing::WaitFor([] { return !QApplication::activeModalWidget(); }, 6000);
  }
}

} // namespace

namespace {

TEST_F(K_RezervasyonTesti, ANewStayFromAnEmptyRoomTakesTheRoomsTypeAndPriceAndTheRackShowsItOnceTheCardCloses) {
  ASSERT_TRUE(GirisYap());
  Calistir(QStringLiteral("INSERT INTO ODA_TIP (BLOTKODU, TANIMI) VALUES (1, 'Standart')"));
  const qint64 O = OdaEkle(QStringLiteral("101"));
  Calistir(QStringLiteral("UPDATE ODA_KAYIT SET ODA_TIP='Standart', FIYAT=300 WHERE ODABLKODU=?"), {O});
  const struct {
    const char *Ad;
    int OdadanFiyat; // REZUCHESAPLA
  } Durumlar[] = {{"the night price typed (the room's to start from)", 0}, {"the night price from the room card", 1}};
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Ad);
    Calistir(QStringLiteral("DELETE FROM REZERVASYON_MUSTERI"));
    Calistir(QStringLiteral("DELETE FROM REZERVASYON"));
    Calistir(QStringLiteral("UPDATE AYAR SET REZUCHESAPLA=?, UCRETKONTROL=0, REZ_DURUMU=2 WHERE BLKODU=1"),
             {D.OdadanFiyat});
    D_Genel->Ayar_Ds->Close();
    TK_RezervasyonF *F = RafAc();
    ASSERT_TRUE(F);
    // The rack opens on the tiles with "Dolu Odalar": the empty room shows under "Hepsi"
    // ("Temizle", F3).
    EXPECT_EQ(F->PageControl1->ActivePage(), F->TabGrafik);
    F->window()->activateWindow();
    ASSERT_TRUE(Testing::WaitFor([F] { return QApplication::activeWindow() == F->window(); }));
    QTest::keyClick(F->rzGrafikEasyListView, Qt::Key_F3);
    ASSERT_TRUE(Testing::WaitFor([F] { return F->FOdaDurum->GetOdaBilgi(QStringLiteral("101")); }));
    Testing::Settle();
    KutuCiftTikla(F, QStringLiteral("101"));
    ASSERT_TRUE(F->DkPopup1->PopupShowing());
    QTest::mouseClick(F->btnYeniRezervasyon, Qt::LeftButton);
    Testing::Settle();
    TK_RezKF *K = K_RezKF;
    ASSERT_TRUE(K);
    EXPECT_EQ(K->DBComboODATIPI->Text(), QStringLiteral("Standart"));
    const double Geceler = std::max(1.0, std::floor(K->DBDateGIDIS_TARIHI->Date()) -
                                             std::floor(K->DBDateGELIS_TARIHI->Date()));
    if (!D.OdadanFiyat) {
      EXPECT_DOUBLE_EQ(K->DBCalcGUNLUKUCRET->Value(), 300);
    }
    EXPECT_DOUBLE_EQ(K->DBCalcUCRET->Value(), 300 * Geceler);
    Testing::SaveScreenshot(K->grab(), QStringLiteral("K_Rezervasyon_yeni_konaklama_%1.png").arg(D.OdadanFiyat));
    // The booker typed, the stay saved with the navigator and the card closed.
    K->window()->activateWindow();
    ASSERT_TRUE(Testing::WaitFor([K] { return QApplication::activeWindow() == K->window(); }));
    K->DBEditREZERVASYONYAPTIRAN->setFocus();
    ASSERT_TRUE(Testing::WaitFor([K] { return K->DBEditREZERVASYONYAPTIRAN->hasFocus(); }));
    Testing::TypeText(K->DBEditREZERVASYONYAPTIRAN, QStringLiteral("Ayşe Öztürk"));
    Cevap = IDNO;
    QTest::mouseClick(K->DBNavigator1->Buttons(nbPost), Qt::LeftButton);
    Testing::Settle();
    EXPECT_EQ(K->Rez_Ds->State(), dsBrowse) << Mesajlar.join('|').toStdString();
    EXPECT_DOUBLE_EQ(Oku(QStringLiteral("SELECT UCRET FROM REZERVASYON")).toDouble(), 300 * Geceler);
    EXPECT_EQ(Oku(QStringLiteral("SELECT ODATIPI FROM REZERVASYON")).toString(), QStringLiteral("Standart"));
    EXPECT_EQ(F->FOdaDurum->GetOdaBilgi(QStringLiteral("101"))->Musteri.size(), 0u);
    K->Close();
    ASSERT_TRUE(Testing::WaitFor([] { return !K_RezKF; }));
    // The rack has reloaded: 101 holds the new stay's line.
    ASSERT_TRUE(Testing::WaitFor([F] {
      POdalar Oda = F->FOdaDurum->GetOdaBilgi(QStringLiteral("101"));
      return Oda && !Oda->Musteri.empty();
    }));
    delete K_RezervasyonF;
    Testing::Settle();
  }
}

} // namespace
