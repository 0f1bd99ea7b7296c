// The bed picker in the running program: the bed rule and its messages, choosing a bed with
// the mouse, the keys and the save button, the range and its edges, the columns of unused
// beds, the cell colours, the stored colours and check boxes, going to a room, the room's
// tree, the chart page and closing.
#include "misafira/frontoffice/K_RezervasyonU.h"
#include "misafira/frontoffice/OdaDurumClassU.h"
#include "misafira/frontoffice/YatakSecU.h"
#include "misafira/frontoffice/tests/K_OdaKartFixture.h"

#include "dklib/controls/DkEditU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"
#include "platform/vcl/Application.h"
#include "testing/EventLoop.h"
#include "testing/ModalWindow.h"
#include "testing/Screenshot.h"

#include <QImage>
#include <QPointer>
#include <QScrollBar>
#include <QTest>

namespace {

using OnBuroTest::TOnBuroKartTesti;

// The closing sentence shared by three of the refusals below. It has to be defined before them,
// because objects at namespace scope in one source file are initialised in the order of their
// definitions.
const QString CLutfen = QStringLiteral("Lütfen tanımlı ve boş olan başka bir yatak seçin!");
const QString CDolu = QStringLiteral("Seçtiğiniz yatak girdiğiniz tarih aralığında dolu görünüyor !\r\n") + CLutfen;
const QString CYok = QStringLiteral("Seçtiğiniz yatak tanımlı değil !\r\n") + CLutfen;
const QString CRezerve =
    QStringLiteral("Seçtiğiniz yatak girdiğiniz tarih aralığında zaten rezerve edilmiş !\r\n") + CLutfen;
// This refusal stands without the shared closing sentence, and its line break falls in the middle
// of the sentence, so it is compared exactly as written.
const QString CBloke = QStringLiteral("Bloke edilmiş odayı ve yatakları aynı tarih aralığında ancak ilgili \r\n"
                                      "rezervasyon kaydı için tahsis edebilirsiniz !");
// This question arrives in the fixture's Sorular and is answered by Cevap, unlike the closing
// question, which goes through the message box hook below.
const QString CKirliSoru =
    QStringLiteral("Bu rezervasyon için vermiş olduğunuz oda kirli olarak görünüyor. Devam etmek istiyor musunuz?");

// The message boxes of the picker: recorded with their title, answered with KutuCevabi.
QStringList KutuMesajlari;
// The hook is a plain function pointer and can't carry state, so the answer and the recorded texts
// live at namespace scope. SetUp resets both for each test.
int KutuCevabi = IDYES;
// Stores "title | text" in one string, so a single comparison checks both. The flags are ignored,
// and the caller gets the prepared answer without a box appearing.
int KutuKaydet(const QString &AText, const QString &ACaption, int) {
  KutuMesajlari << ACaption + QStringLiteral(" | ") + AText;
  return KutuCevabi;
}

// Builds rooms, stays and guest lines in the database, then opens the picker on a fixed range. The
// helpers find a cell by room number and bed number, since column 0 holds the room number and
// column N holds bed N.
class YatakSecTesti : public TOnBuroKartTesti {
protected:
  void SetUp() override {
    TOnBuroKartTesti::SetUp();
    // The previous hook is kept so that TearDown can put it back; otherwise this recorder would
    // stay installed for whatever test runs next.
    FOncekiKutu = ApplicationMessageBox();
    SetApplicationMessageBox(&KutuKaydet);
    KutuMesajlari.clear();
    KutuCevabi = IDYES;
    // The range of the tests: day 10 from today at 14:00 to day 13 at 11:00.
    Gun0 = QDate::currentDate().addDays(10);
  }
  void TearDown() override {
    // A test whose picker frees itself after a modal run has to set YatakSecF to null first, or
    // this would delete the same object a second time.
    delete YatakSecF;
    YatakSecF = nullptr;
    // A picker that freed itself goes while the data module is still there.
    Testing::Settle();
    // The chosen bed number is global and outlives the picker, so it is cleared to keep one test's
    // choice out of the next.
    YatakSecimNo = 0;
    SetApplicationMessageBox(FOncekiKutu);
    TOnBuroKartTesti::TearDown();
  }

  // A room; beds one letter each from bed 1: 'T' single, 'C' double, '-' none.
  qint64 OdaEkle(const QString &ANo, const QString &AYataklar, int ATDurum = 0, int AArizali = 0) {
    QVariantMap M{{QStringLiteral("KAT"), 1}, {QStringLiteral("TDURUM"), ATDurum},
                  {QStringLiteral("ARIZALI"), AArizali}};
    for (int N = 1; N <= AYataklar.size(); ++N) {
      const QChar C = AYataklar.at(N - 1);
      if (C == QLatin1Char('-'))
        continue;
      M[QStringLiteral("YTIP%1").arg(N)] = QStringLiteral("1");
      M[QStringLiteral("YCESIT%1").arg(N)] = C == QLatin1Char('C') ? 1 : 0;
    }
    return Oda(ANo, M);
  }
  // A stay from day AGelis (of the tests' range) at AGelisSaat to day AGidis at AGidisSaat.
  qint64 Konaklama(int AGelis, QTime AGelisSaat, int AGidis, QTime AGidisSaat) {
    const qint64 Kod = ++FSonRez;
    Calistir(QStringLiteral("INSERT INTO REZERVASYON (BLRZKODU, GELIS_TARIHI, GELIS_SAAT, GIDIS_TARIHI, GIDIS_SAAT, "
                            "REZERVE) VALUES (?, ?, ?, ?, ?, 0)"),
             {Kod, Gun0.addDays(AGelis), AGelisSaat, Gun0.addDays(AGidis), AGidisSaat});
    return Kod;
  }
  // A stay over the whole range.
  qint64 Konaklama() { return Konaklama(-1, QTime(12, 0), 5, QTime(12, 0)); }
  // Puts one new guest into a bed. Two calls for the same double bed fill it, as each call makes a
  // guest of its own. ADurum 2 makes the line a reservation, and ABloke 1 blocks the whole room
  // for stay ARez.
  qint64 Satir(qint64 ARez, qint64 AOda, int AYatak, int ADurum = 0, int ABloke = 0) {
    const qint64 Musteri = ++FSonMusteri;
    Calistir(QStringLiteral("INSERT INTO MUSTERI (BLKODU, ADI, SOYADI) VALUES (?, ?, ?)"),
             {Musteri, QStringLiteral("Misafir"), QString::number(Musteri)});
    const qint64 Kod = ++FSonSatir;
    Calistir(QStringLiteral("INSERT INTO REZERVASYON_MUSTERI (BLKODU, BLREZERVASYONKODU, BLMUSTERIKODU, BLODAKODU, "
                            "YATAKTIP, ODASAHIBI, BLOKE, DURUM) VALUES (?, ?, ?, ?, ?, 0, ?, ?)"),
             {Kod, ARez, Musteri, AOda, AYatak, ABloke, ADurum});
    return Kod;
  }

  // The picker made as the callers make it, on the tests' range, for stay ARez.
  TYatakSecF *Hazirla(qint64 ARez = 0) {
    Genel::FormAcModal(YatakSecF, false);
    // The ASSERT macros return without a value and can't be used in a function that returns a
    // pointer, so the failure is recorded here and the null is passed on for the caller to assert.
    EXPECT_TRUE(YatakSecF);
    if (!YatakSecF)
      return nullptr;
    // The range and the stay are set before the window is shown, so that the first listing is
    // already made for them.
    YatakSecF->FGelisTarihi = QDateToDateTime(Gun0);
    YatakSecF->FGelisSaat = EncodeTime(14, 0, 0, 0);
    YatakSecF->FGidisTarihi = QDateToDateTime(Gun0.addDays(3));
    YatakSecF->FGidisSaat = EncodeTime(11, 0, 0, 0);
    // The stay for which a bed is sought. The bed rule depends on it: a double bed half taken by
    // this stay may be shared, and a room blocked for this stay stays open to it.
    YatakSecF->FRezerveID = ARez;
    YatakSecF->sLabelFX2->SetCaption(QStringLiteral("Misafir : Ali Kaya"));
    return YatakSecF;
  }
  // The same, shown without a modal loop.
  TYatakSecF *Ac(qint64 ARez = 0) {
    // Shown this way the test keeps control and can work with the picker line by line. Tests that
    // need the modal result use Hazirla and ShowModal instead.
    TYatakSecF *F = Hazirla(ARez);
    if (!F)
      return nullptr;
    F->Show();
    Testing::Settle();
    return F;
  }

  // Returns -1 when the room isn't in the list, which a test also uses to show that a room has
  // been filtered out.
  static int Satiri(TYatakSecF *F, const QString &AOdaNo) {
    const QAbstractItemModel *M = F->DKRXDBGrid1->model();
    for (int R = 0; R < M->rowCount(); ++R)
      if (M->index(R, 0).data().toString() == AOdaNo)
        return R;
    return -1;
  }
  // A click of the mouse on the cell of a room and a column.
  static void Tikla(TYatakSecF *F, const QString &AOdaNo, int AKolon) {
    const QModelIndex I = F->DKRXDBGrid1->model()->index(Satiri(F, AOdaNo), AKolon);
    // A cell scrolled out of view has its rectangle outside the viewport, and a click there would
    // miss it, so the cell is brought into view before its rectangle is asked for.
    static_cast<QAbstractItemView *>(F->DKRXDBGrid1)->scrollTo(I);
    QTest::mouseClick(F->DKRXDBGrid1->viewport(), Qt::LeftButton, {}, F->DKRXDBGrid1->visualRect(I).center());
    Testing::Settle();
  }
  // Read from the dataset's current record, so it tells whether a click or a search has really
  // moved the cursor.
  static QString OdaNo(TYatakSecF *F) {
    return F->RxMemoryData1->FieldByName(QStringLiteral("ODANOSTR"))->AsString();
  }
  static QString Hucre(TYatakSecF *F, const QString &AOdaNo, int AKolon) {
    return F->DKRXDBGrid1->model()->index(Satiri(F, AOdaNo), AKolon).data().toString();
  }

  QDate Gun0;
  // The three counters start a thousand apart, so a stay, a guest and a line don't share a number
  // within these tests and a mix-up of keys shows.
  qint64 FSonRez = 9000, FSonMusteri = 8000, FSonSatir = 7000;
  TApplicationMessageBoxProc FOncekiKutu = nullptr;
};

TEST_F(YatakSecTesti, TheBedRuleRefusesTakenReservedMissingAndForeignBlockedBeds) {
  ASSERT_TRUE(GirisYap());
  // Both stays cover the whole range. Biz is the one the picker is opened for, so the same kind of
  // line can be tried once as our own and once as another's.
  const qint64 Biz = Konaklama(), Baska = Konaklama();
  const qint64 O101 = OdaEkle(QStringLiteral("101"), QStringLiteral("TT")),
               O102 = OdaEkle(QStringLiteral("102"), QStringLiteral("C")),
               O103 = OdaEkle(QStringLiteral("103"), QStringLiteral("C")),
               O105 = OdaEkle(QStringLiteral("105"), QStringLiteral("T")),
               O106 = OdaEkle(QStringLiteral("106"), QStringLiteral("TT")),
               O107 = OdaEkle(QStringLiteral("107"), QStringLiteral("TT")),
               O109 = OdaEkle(QStringLiteral("109"), QStringLiteral("CC"));
  OdaEkle(QStringLiteral("104"), QStringLiteral("T"));
  OdaEkle(QStringLiteral("108"), QStringLiteral("TC"));
  Satir(Baska, O101, 1);       // a single bed of another stay
  Satir(Biz, O101, 2);         // a single bed of this stay
  Satir(Biz, O102, 1);         // a double bed with one guest of this stay
  Satir(Baska, O103, 1);       // a double bed with one guest of another stay
  Satir(Baska, O105, 1, 2);    // reserved
  Satir(Baska, O106, 1, 0, 1); // a line of another stay blocks room 106
  Satir(Biz, O107, 1, 0, 1);   // this stay blocks room 107
  Satir(Biz, O109, 1);         // a double bed full with this stay and another
  Satir(Baska, O109, 1);
  TYatakSecF *F = Ac(Biz);
  ASSERT_TRUE(F);
  // An empty Mesaj means the bed may be chosen. Rooms 102 and 103 show the same text, "1 Dolu
  // Çift", and differ just in whose guest lies there. In 109 one of the two guests is ours, yet
  // the bed is full and refused. Bed 1 of 106 is both taken and blocked, and the block's message
  // wins.
  const struct {
    const char *Oda;
    int Yatak;
    QString Metin, Mesaj;
  } Durumlar[] = {
      {"101", 1, QStringLiteral(" Dolu Tek"), CDolu},
      {"101", 2, QStringLiteral(" Dolu Tek"), CDolu}, // a single bed is never shared
      {"102", 1, QStringLiteral("1 Dolu Çift"), QString()},
      {"103", 1, QStringLiteral("1 Dolu Çift"), CDolu},
      {"104", 2, QStringLiteral("Yok"), CYok},
      {"105", 1, QStringLiteral("Rezerve Tek"), CRezerve},
      {"106", 2, QStringLiteral("Boş Tek"), CBloke}, // empty, but blocked for another stay
      {"106", 1, QStringLiteral(" Dolu Tek"), CBloke},
      {"107", 2, QStringLiteral("Boş Tek"), QString()}, // blocked for this stay
      {"108", 1, QStringLiteral("Boş Tek"), QString()},
      {"108", 2, QStringLiteral("Boş Çift"), QString()},
      {"109", 1, QStringLiteral("Dolu Çift"), CDolu},
  };
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(std::string(D.Oda) + " bed " + std::to_string(D.Yatak));
    const QString No = QString::fromLatin1(D.Oda);
    Tikla(F, No, D.Yatak);
    ASSERT_EQ(OdaNo(F), No);
    EXPECT_EQ(Hucre(F, No, D.Yatak), D.Metin);
    // The rule is given the text of the cell and answers with the message to show, or with an
    // empty string when the bed is accepted.
    EXPECT_EQ(F->YatakKontrol(D.Metin), D.Mesaj);
    if (D.Mesaj.isEmpty()) {
      // The bed number is set by the click itself, before anything is saved.
      EXPECT_EQ(YatakSecimNo, D.Yatak);
      EXPECT_EQ(F->btnSecimikaydet->Caption(),
                QStringLiteral("[ %1 : Y-%2 ] Kaydet").arg(No).arg(D.Yatak));
      EXPECT_TRUE(F->btnSecimikaydet->Enabled());
    } else {
      // A refused bed resets the choice to 0, so a number left from the previous round of the loop
      // can't be saved.
      EXPECT_EQ(YatakSecimNo, 0);
      EXPECT_EQ(F->btnSecimikaydet->Caption(), QStringLiteral("Seçileni Kaydet"));
      EXPECT_FALSE(F->btnSecimikaydet->Enabled());
      // Enter saves: the message stands on the grid and the picker stays.
      Mesajlar.clear();
      // The disabled button doesn't stop the Enter key, so the save has to test the bed again and
      // report the same message.
      QTest::keyClick(F->DKRXDBGrid1, Qt::Key_Return);
      Testing::Settle();
      EXPECT_EQ(Mesajlar, QStringList{D.Mesaj});
      EXPECT_EQ(BalonKontrol(), F->DKRXDBGrid1);
      ASSERT_TRUE(YatakSecF);
      EXPECT_TRUE(F->isVisible());
    }
  }
}

TEST_F(YatakSecTesti, ChoosingABedGivesItsRoomAndNumberAndTheRangeAsLastEdited) {
  ASSERT_TRUE(GirisYap());
  const qint64 Temiz = OdaEkle(QStringLiteral("101"), QStringLiteral("TT"));
  OdaEkle(QStringLiteral("102"), QStringLiteral("TT"), 1);
  const qint64 Rez = Konaklama();
  TYatakSecF *F = Hazirla(Rez);
  ASSERT_TRUE(F);
  // A QPointer turns null when its object is destroyed, which lets the test see the moment the
  // picker frees itself.
  QPointer<TYatakSecF> Izle(F);
  // Both results are cleared first, so the values checked at the end can come from this choice
  // alone.
  SecilenBlKodu = 0;
  YatakSecimNo = 0;
  QStringList Adimlar;
  // Registered before ShowModal, which doesn't return until the picker closes. The steps run
  // inside the modal loop, and their outcomes are collected in Adimlar and compared afterwards.
  Testing::WhenModal<TYatakSecF>([&](TYatakSecF *M) {
    // Bed 1 of room 101.
    Tikla(M, QStringLiteral("101"), 1);
    Adimlar << M->btnSecimikaydet->Caption();
    // The room number's cell chooses no bed: the save does nothing.
    Tikla(M, QStringLiteral("101"), 0);
    Adimlar << M->btnSecimikaydet->Caption() + (M->btnSecimikaydet->Enabled() ? " on" : " off");
    // Called directly, because the button is disabled at this point and a click on it would do
    // nothing.
    M->SecimiKaydet();
    Testing::Settle();
    Adimlar << (M->isVisible() ? QStringLiteral("open") : QStringLiteral("closed"));
    // A dirty room asks; No stops.
    Tikla(M, QStringLiteral("102"), 2);
    // The prepared answer has to be in place before the click, as the question is asked and
    // answered during it.
    Cevap = IDNO;
    M->btnSecimikaydet->click();
    Testing::Settle();
    Adimlar << (M->isVisible() ? QStringLiteral("open") : QStringLiteral("closed"));
    // The departure moved a day on, then bed 2 of room 101 saved with the button.
    M->sDateEdit2->SetDate(QDateToDateTime(Gun0.addDays(4)));
    Testing::Settle();
    Tikla(M, QStringLiteral("101"), 2);
    Adimlar << M->btnSecimikaydet->Caption();
    M->btnSecimikaydet->click();
  });
  const int Sonuc = F->ShowModal();
  EXPECT_EQ(Sonuc, mrOk);
  EXPECT_EQ(Adimlar, (QStringList{QStringLiteral("[ 101 : Y-1 ] Kaydet"), QStringLiteral("[ 101 : Y-0 ] Kaydet off"),
                                  QStringLiteral("open"), QStringLiteral("open"),
                                  QStringLiteral("[ 101 : Y-2 ] Kaydet")}));
  // One question for three attempts to save: neither the cell without a bed nor the clean room 101
  // asks about a dirty room.
  EXPECT_EQ(Sorular, QStringList{CKirliSoru});
  EXPECT_EQ(static_cast<qint64>(SecilenBlKodu), Temiz);
  EXPECT_EQ(YatakSecimNo, 2);
  // The caller reads the range right after ShowModal; the picker goes afterwards.
  ASSERT_TRUE(Izle);
  // The departure is the edited day 4, while the arrival and the time of 11:00 are still the
  // values handed in.
  EXPECT_EQ(YatakSecF->FGidisTarihi, QDateToDateTime(Gun0.addDays(4)));
  EXPECT_EQ(YatakSecF->FGelisTarihi, QDateToDateTime(Gun0));
  EXPECT_EQ(YatakSecF->FGidisSaat, EncodeTime(11, 0, 0, 0));
  // The global is emptied before the event loop runs, since the picker is destroyed in the next
  // step and TearDown would otherwise delete it again.
  YatakSecF = nullptr;
  Testing::Settle();
  EXPECT_TRUE(Izle.isNull());
}

TEST_F(YatakSecTesti, ADirtyRoomSavedAfterYesAndDoubleClickSaves) {
  ASSERT_TRUE(GirisYap());
  const qint64 Kirli = OdaEkle(QStringLiteral("102"), QStringLiteral("TT"), 1);
  TYatakSecF *F = Hazirla(Konaklama());
  ASSERT_TRUE(F);
  Cevap = IDYES;
  Testing::WhenModal<TYatakSecF>([&](TYatakSecF *M) {
    // The position is worked out once, and both the click and the double click use it. The click
    // makes bed 1 the current cell, and the double click saves it.
    const QModelIndex I = M->DKRXDBGrid1->model()->index(Satiri(M, QStringLiteral("102")), 1);
    const QPoint P = M->DKRXDBGrid1->visualRect(I).center();
    QTest::mouseClick(M->DKRXDBGrid1->viewport(), Qt::LeftButton, {}, P);
    QTest::mouseDClick(M->DKRXDBGrid1->viewport(), Qt::LeftButton, {}, P);
  });
  EXPECT_EQ(F->ShowModal(), mrOk);
  // value(0) gives an empty string when nothing was asked, so a missing question fails the
  // comparison instead of reading past the end of the list.
  EXPECT_EQ(Sorular.value(0), CKirliSoru);
  EXPECT_EQ(static_cast<qint64>(SecilenBlKodu), Kirli);
  EXPECT_EQ(YatakSecimNo, 1);
  YatakSecF = nullptr;
}

TEST_F(YatakSecTesti, EscAsksBeforeCancellingAndVazgecCancelsAtOnce) {
  ASSERT_TRUE(GirisYap());
  OdaEkle(QStringLiteral("101"), QStringLiteral("T"));
  const struct {
    const char *Ad;
    bool Esc;
  } Durumlar[] = {{"Esc", true}, {"Vazgeç", false}};
  // Each round opens a new picker, because the one before it closes and frees itself.
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Ad);
    TYatakSecF *F = Hazirla(Konaklama());
    ASSERT_TRUE(F);
    KutuMesajlari.clear();
    QStringList Durum;
    Testing::WhenModal<TYatakSecF>([&](TYatakSecF *M) {
      Tikla(M, QStringLiteral("101"), 1);
      if (D.Esc) {
        // The first Esc is answered No from the grid and the picker must stay. The second is
        // answered Yes from the room number box, which also shows that Esc works from either
        // control.
        KutuCevabi = IDNO;
        QTest::keyClick(M->DKRXDBGrid1, Qt::Key_Escape);
        Testing::Settle();
        Durum << (M->isVisible() ? QStringLiteral("open") : QStringLiteral("closed"));
        KutuCevabi = IDYES;
        QTest::keyClick(M->Edit1, Qt::Key_Escape);
      } else {
        M->btnKapat->click();
      }
    });
    EXPECT_EQ(F->ShowModal(), mrCancel);
    YatakSecF = nullptr;
    if (D.Esc) {
      EXPECT_EQ(Durum, QStringList{QStringLiteral("open")});
      const QString Soru = QStringLiteral("Vazgeç | Oda ve yatak seçimini iptal edip bu pencereyi kapatmak istiyor "
                                          "musunuz?");
      // Both presses of Esc ask the same question, so the text is expected twice. The cancel
      // button asks nothing.
      EXPECT_EQ(KutuMesajlari, (QStringList{Soru, Soru}));
    } else {
      EXPECT_TRUE(KutuMesajlari.isEmpty());
    }
    // Lets the closed picker free itself before the next round makes another.
    Testing::Settle();
  }
}

TEST_F(YatakSecTesti, TheRangeIsHalfOpenAtItsStartAndClosedAtItsEnd) {
  ASSERT_TRUE(GirisYap());
  // The range runs from day 0 at 14:00 to day 3 at 11:00. Each room has a single bed and one stay
  // that touches or crosses an edge of it.
  const qint64 Bitti = OdaEkle(QStringLiteral("101"), QStringLiteral("T"));
  const qint64 Basliyor = OdaEkle(QStringLiteral("102"), QStringLiteral("T"));
  const qint64 Once = OdaEkle(QStringLiteral("103"), QStringLiteral("T"));
  // Ends exactly when the range starts; begins exactly when it ends; ends a minute later.
  Satir(Konaklama(-2, QTime(12, 0), 0, QTime(14, 0)), Bitti, 1);
  Satir(Konaklama(3, QTime(11, 0), 6, QTime(12, 0)), Basliyor, 1);
  Satir(Konaklama(-2, QTime(12, 0), 0, QTime(14, 1)), Once, 1);
  TYatakSecF *F = Ac(Konaklama());
  ASSERT_TRUE(F);
  // A stay that ends at 14:00 leaves the bed free from 14:00 on, but one minute more takes it. At
  // the other end a stay that begins at exactly 11:00 already counts as an overlap, so room 102 is
  // taken.
  EXPECT_EQ(Hucre(F, QStringLiteral("101"), 1), QStringLiteral("Boş Tek"));
  EXPECT_EQ(Hucre(F, QStringLiteral("102"), 1), QStringLiteral(" Dolu Tek"));
  EXPECT_EQ(Hucre(F, QStringLiteral("103"), 1), QStringLiteral(" Dolu Tek"));
  Tikla(F, QStringLiteral("101"), 1);
  EXPECT_EQ(YatakSecimNo, 1);
  Tikla(F, QStringLiteral("102"), 1);
  EXPECT_EQ(YatakSecimNo, 0);
  // Three days less three hours.
  EXPECT_EQ(F->Label4->Caption(), QStringLiteral("2 Gün 21 Saat "));
}

TEST_F(YatakSecTesti, ADepartureBeforeTheArrivalWarnsAndKeepsTheList) {
  ASSERT_TRUE(GirisYap());
  OdaEkle(QStringLiteral("101"), QStringLiteral("T"));
  TYatakSecF *F = Ac(Konaklama());
  ASSERT_TRUE(F);
  ASSERT_EQ(F->RxMemoryData1->RecordCount(), 1);
  // Added after the list was loaded, so the record count tells whether a change of date has
  // reloaded it: 1 means the old list, 2 a new one.
  OdaEkle(QStringLiteral("102"), QStringLiteral("T"));
  Mesajlar.clear();
  F->sDateEdit2->SetDate(QDateToDateTime(Gun0.addDays(-1)));
  Testing::Settle();
  EXPECT_EQ(Mesajlar, QStringList{QStringLiteral("Geliş tarihi gidiş tarihinden sonra olamaz!")});
  EXPECT_EQ(BalonKontrol(), F->sDateEdit2);
  EXPECT_EQ(F->RxMemoryData1->RecordCount(), 1);
  // The field follows the edited date even though the list was not reloaded for it.
  EXPECT_EQ(F->FGidisTarihi, QDateToDateTime(Gun0.addDays(-1)));
  // The same day is a valid range and reloads.
  Mesajlar.clear();
  // The dates decide here: both fall on day 0, so no message comes although the times are still
  // 14:00 and 11:00.
  F->sDateEdit2->SetDate(QDateToDateTime(Gun0));
  Testing::Settle();
  EXPECT_TRUE(Mesajlar.isEmpty());
  EXPECT_EQ(F->RxMemoryData1->RecordCount(), 2);
  // An empty date does nothing; the reset puts the dates handed in back.
  F->sDateEdit1->SetText(QString());
  Testing::Settle();
  EXPECT_EQ(F->FGelisTarihi, QDateToDateTime(Gun0));
  F->SpeedButton1->click();
  Testing::Settle();
  EXPECT_EQ(DateTimeToQDate(F->sDateEdit1->Date()), Gun0);
  // Day 3 is the departure set in Hazirla. The reset goes back to that value and not to the last
  // valid edit, which was day 0.
  EXPECT_EQ(DateTimeToQDate(F->sDateEdit2->Date()), Gun0.addDays(3));
  EXPECT_EQ(F->FGidisTarihi, QDateToDateTime(Gun0.addDays(3)));
  // A half-typed time is not read.
  F->dp2->SetText(QStringLiteral("1 :  "));
  Testing::Settle();
  // The incomplete text leaves the last good time of 11:00 in place, and the complete "09:30" is
  // then taken over.
  EXPECT_EQ(F->FGidisSaat, EncodeTime(11, 0, 0, 0));
  F->dp2->SetText(QStringLiteral("09:30"));
  Testing::Settle();
  EXPECT_EQ(F->FGidisSaat, EncodeTime(9, 30, 0, 0));
}

TEST_F(YatakSecTesti, UnusedBedColumnsHideWhileTheBoxIsTickedAndTheBoxesAndColoursAreKept) {
  ASSERT_TRUE(GirisYap());
  OdaEkle(QStringLiteral("101"), QStringLiteral("TT"));
  OdaEkle(QStringLiteral("102"), QStringLiteral("T-C"));
  OdaEkle(QStringLiteral("103"), QStringLiteral("TT"), 1); // dirty
  TYatakSecF *F = Ac(Konaklama());
  ASSERT_TRUE(F);
  // F is captured by reference, so the same lambda looks at the second picker after F has been
  // given its address further down.
  const auto Gorunen = [&F] {
    QList<int> L;
    for (int N = 1; N <= 10; ++N)
      if (F->DKRXDBGrid1->Columns().Items(N)->Visible())
        L << N;
    return L;
  };
  EXPECT_EQ(Gorunen(), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  F->cbYataklariGizle->click();
  Testing::Settle();
  // One room with a given bed is enough to keep that column: bed 3 exists in 102 alone and stays
  // visible, while beds 4 to 10 exist in no room and go.
  EXPECT_EQ(Gorunen(), (QList<int>{1, 2, 3}));
  EXPECT_EQ(F->RxMemoryData1->RecordCount(), 3);
  F->cbKirliGizle->click();
  Testing::Settle();
  // Room 103 is the dirty one, so ticking the box takes it out of the list and leaves 101 and 102.
  EXPECT_EQ(F->RxMemoryData1->RecordCount(), 2);
  EXPECT_EQ(Satiri(F, QStringLiteral("103")), -1);
  F->tekdoluzeminrenk->SetBrushColor(0x123456);
  F->CizelgeYatakYok->SetBrushColor(0x654321);
  F->TemizZemin->SetBrushColor(0x111111);
  // Closing stores the boxes and colours and frees the picker, so the pointer has to be null
  // before a new one is opened.
  F->Close();
  Testing::Settle();
  ASSERT_FALSE(YatakSecF);

  // Opened again: the boxes and the kept colours come back (the clean colour does not).
  F = Ac(Konaklama());
  ASSERT_TRUE(F);
  EXPECT_TRUE(F->cbYataklariGizle->Checked());
  EXPECT_TRUE(F->cbKirliGizle->Checked());
  EXPECT_FALSE(F->cbArizaliGizle->Checked());
  EXPECT_EQ(F->tekdoluzeminrenk->BrushColor(), 0x123456u);
  EXPECT_EQ(F->CizelgeYatakYok->BrushColor(), 0x654321u);
  // The clean-room colour was changed to 0x111111 before closing and comes back as 0xFFC440, the
  // value also found on a clean room in the colour test.
  EXPECT_EQ(F->TemizZemin->BrushColor(), 0xFFC440u);
  EXPECT_EQ(Gorunen(), (QList<int>{1, 2, 3}));
  EXPECT_EQ(F->RxMemoryData1->RecordCount(), 2);
}

TEST_F(YatakSecTesti, CellsTakeTheColoursOfTheirBedsAndRooms) {
  ASSERT_TRUE(GirisYap());
  const qint64 Rez = Konaklama(), Baska = Konaklama();
  // Room 100 sorts first and holds the current cell when the picture is taken, so the highlight
  // falls on a cell that isn't measured.
  OdaEkle(QStringLiteral("100"), QStringLiteral("T"));
  // Five beds for five states: bed 1 single and taken, bed 2 double with one guest, bed 3 double
  // with two, bed 4 reserved, bed 5 double and empty. Column 6 has no bed at all.
  const qint64 Dolu = OdaEkle(QStringLiteral("101"), QStringLiteral("TCCTC"));
  OdaEkle(QStringLiteral("102"), QStringLiteral("T"), 1);
  // Both dirty and faulty. The faulty colour is expected for it below, so that state takes
  // precedence.
  OdaEkle(QStringLiteral("103"), QStringLiteral("T"), 1, 1);
  const qint64 Bloke = OdaEkle(QStringLiteral("104"), QStringLiteral("TT"));
  Satir(Rez, Dolu, 1);
  Satir(Rez, Dolu, 2);
  Satir(Baska, Dolu, 3);
  Satir(Baska, Dolu, 3);
  Satir(Baska, Dolu, 4, 2);
  Satir(Baska, Bloke, 1, 2, 1);
  TYatakSecF *F = Ac(Rez);
  ASSERT_TRUE(F);
  // The window is made large enough for the measured cells to lie inside the viewport, as the
  // picture holds just what is visible.
  F->resize(1180, 640);
  Testing::Settle();
  // The current cell is room 100's number.
  ASSERT_EQ(OdaNo(F), QStringLiteral("100"));
  const QImage Img = F->DKRXDBGrid1->viewport()->grab().toImage();
  // Samples one pixel in from the cell's top left corner, which is background and keeps clear of
  // the text.
  const auto Renk = [&](const char *AOda, int AKolon) {
    const QRect R = F->DKRXDBGrid1->visualRect(
        F->DKRXDBGrid1->model()->index(Satiri(F, QString::fromLatin1(AOda)), AKolon));
    return Img.pixelColor(R.left() + 1, R.top() + 1);
  };
  const struct {
    const char *Ad, *Oda;
    int Kolon;
    // The expected values are TColor, which keeps red in the low byte: 0x2828C6 is a red with C6
    // as its red part. They go through ColorToQColor before being compared with a pixel.
    TColor Beklenen;
  } Durumlar[] = {
      {"single bed taken", "101", 1, 0x2828C6},
      {"double bed with one", "101", 2, 0x631EE9},
      {"double bed full", "101", 3, 0x5714AD},
      {"reserved", "101", 4, 0x007CF5},
      {"empty double bed", "101", 5, 0x4AC38B},
      {"no bed", "101", 6, 0x9E9E9E},
      {"empty single bed", "102", 1, 0x47A043},
      {"clean room", "101", 0, 0xFFC440},
      {"dirty room", "102", 0, 0x39DCCD},
      {"faulty room", "103", 0, 0x7A6E54},
      {"blocked room", "104", 0, 0x9A1B6A},
  };
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Ad);
    EXPECT_EQ(Renk(D.Oda, D.Kolon), ColorToQColor(D.Beklenen));
  }
  // A chosen colour paints the cells at once.
  F->tekboszeminrenk->SetBrushColor(0x00FF00);
  F->DKRXDBGrid1->viewport()->repaint();
  const QImage Img2 = F->DKRXDBGrid1->viewport()->grab().toImage();
  const QRect R = F->DKRXDBGrid1->visualRect(F->DKRXDBGrid1->model()->index(Satiri(F, QStringLiteral("102")), 1));
  EXPECT_EQ(Img2.pixelColor(R.left() + 1, R.top() + 1), ColorToQColor(0x00FF00));
  // Back to the value measured above, since the picker keeps its colours from one opening to the
  // next.
  F->tekboszeminrenk->SetBrushColor(0x47A043);
  // The room's guests beside the list.
  Tikla(F, QStringLiteral("101"), 1);
  EXPECT_FALSE(F->PanelAgac->isHidden());
  EXPECT_EQ(F->sLabelFX1->Caption(), QStringLiteral("101 Nolu Oda Bilgileri "));
  EXPECT_EQ(F->JvTreeView1->Items()->Item(0)->Text(), QStringLiteral("101"));
  // One entry for each guest line, not for each stay: beds 1 and 2 give this stay twice, and the
  // two guests of bed 3 and the one of bed 4 give the other stay three times.
  EXPECT_EQ(F->FBLRezervasyonKoduList,
            (QStringList{QString::number(Rez), QString::number(Rez), QString::number(Baska), QString::number(Baska),
                         QString::number(Baska)}));
  Testing::SaveScreenshot(F->grab(), QStringLiteral("YatakSec_liste.png"));
  F->PageControl1->SetActivePage(F->TabRenkler);
  Testing::Settle();
  Testing::SaveScreenshot(F->PageControl1->grab(), QStringLiteral("YatakSec_renkler.png"));
  F->PageControl1->SetActivePage(F->TabSecenekler);
  // A room without guests still has its state in the tree.
  Tikla(F, QStringLiteral("102"), 1);
  EXPECT_FALSE(F->PanelAgac->isHidden());
  EXPECT_EQ(F->sLabelFX1->Caption(), QStringLiteral("102 Nolu Oda Bilgileri "));
  EXPECT_TRUE(F->FBLRezervasyonKoduList.isEmpty());
  // Room 102 was added as dirty and room 100 as clean, so the flag has to follow the room last
  // clicked.
  EXPECT_FALSE(F->FOdaTemiz);
  Tikla(F, QStringLiteral("100"), 1);
  EXPECT_TRUE(F->FOdaTemiz);
}

TEST_F(YatakSecTesti, TheRoomNumberGoesToTheFirstRoomBeginningWithIt) {
  ASSERT_TRUE(GirisYap());
  // The letters come in both cases, so that the search can be shown to tell "A" from "a".
  for (const char *No : {"A10", "a20", "B30", "B31", "C40"})
    OdaEkle(QString::fromLatin1(No), QStringLiteral("T"));
  TYatakSecF *F = Hazirla(Konaklama());
  ASSERT_TRUE(F);
  // A room number handed in before showing works like typed text: it stands in the box and moves
  // the list to B30, the first of the two rooms that begin with B3.
  F->SeciliOdaNo = QStringLiteral("B3");
  F->Show();
  Testing::Settle();
  EXPECT_EQ(OdaNo(F), QStringLiteral("B30"));
  EXPECT_EQ(F->Edit1->Text(), QStringLiteral("B3"));
  EXPECT_EQ(F->focusWidget(), F->Edit1);
  // The order of the rows matters. "X" matches no room, so the cursor has to stay on B31, where
  // the row before it left it.
  const struct {
    const char *Yazi, *Oda;
  } Durumlar[] = {{"a", "a20"}, {"A", "A10"}, {"C", "C40"}, {"B31", "B31"}, {"X", "B31"}};
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Yazi);
    // Emptied first, so that each text is searched by itself and not added to the previous one.
    F->Edit1->clear();
    QTest::keyClicks(F->Edit1, QString::fromLatin1(D.Yazi));
    Testing::Settle();
    EXPECT_EQ(OdaNo(F), QString::fromLatin1(D.Oda));
  }
}

TEST_F(YatakSecTesti, TheChartShowsTheRangeAndTheWheelScrollsItTwoLinesAStep) {
  ASSERT_TRUE(GirisYap());
  const qint64 O = OdaEkle(QStringLiteral("101"), QStringLiteral("TT-C"));
  for (int I = 2; I <= 6; ++I)
    OdaEkle(QStringLiteral("10%1").arg(I), QStringLiteral("TT"));
  Satir(Konaklama(0, QTime(14, 0), 2, QTime(10, 0)), O, 1);
  TYatakSecF *F = Ac(Konaklama());
  ASSERT_TRUE(F);
  F->resize(1180, 640);
  // The chart is the second page, and moving there draws it for the current range.
  F->PageControl2->SelectNextPage(true);
  Testing::Settle();
  ASSERT_EQ(F->PageControl2->ActivePage(), F->TabCizelge);
  // Four days, six rooms.
  EXPECT_EQ(F->ImageYatak2->Width(), 4 * 50);
  // Day 0 to day 3 counted with both ends makes four columns of 50 pixels, so the calendar is 200
  // wide.
  EXPECT_EQ(F->ImageTakvim->Width(), 4 * 50);
  // A header of 50 pixels and 250 for each room, which is ten beds at 25 pixels. The room's height
  // is the same however many beds it has.
  EXPECT_EQ(F->ImageOdalar2->Height(), 50 + 6 * 250);
  // The samples are taken at the middle of a cell. x = 25 is the first day and x = 175 the fourth,
  // after the stay has ended on day 2. y = 12 is bed 1, and y = 62 is bed 3, which room 101
  // doesn't have.
  const QImage Y = F->ImageYatak2->Picture().toImage();
  EXPECT_EQ(Y.pixelColor(25, 12), ColorToQColor(0x2828C6)); // bed 1, first day
  EXPECT_EQ(Y.pixelColor(25 + 150, 12), ColorToQColor(0xFFFFFF)); // bed 1, after the stay
  EXPECT_EQ(Y.pixelColor(25, 2 * 25 + 12), ColorToQColor(0x57E1D4)); // no bed 3
  Testing::SaveScreenshot(F->grab(), QStringLiteral("YatakSec_cizelge.png"));

  // A month: the chart is redrawn with the range while its page is showing.
  F->sDateEdit2->SetDate(QDateToDateTime(Gun0.addDays(30)));
  Testing::Settle();
  // Day 0 to day 30 counted with both ends gives 31 columns.
  EXPECT_EQ(F->ImageYatak2->Width(), 31 * 50);
  QScrollBar *Dikey = F->JvScrollBox1->verticalScrollBar();
  // Enough height to start at step 5 and move two steps either way without being stopped at an
  // end, which would hide a wrong distance.
  ASSERT_GT(Dikey->maximum(), 10 * Dikey->singleStep());
  // A delta of 120 or 240 moves two steps, so the larger one doesn't move further. Neither 60 nor
  // 360 moves the chart at all. A negative delta scrolls down, which raises the bar's value.
  const struct {
    int Adim, Satir;
  } Durumlar[] = {{-120, 2}, {-240, 2}, {120, -2}, {240, -2}, {60, 0}, {-360, 0}};
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Adim);
    Dikey->setValue(5 * Dikey->singleStep());
    F->CizelgeTekerlek(D.Adim);
    EXPECT_EQ(Dikey->value(), (5 + D.Satir) * Dikey->singleStep());
  }
  // A wheel step over the list scrolls the chart as well; the header stays on top, the
  // room column at the left.
  Dikey->setValue(0);
  QWheelEvent Tekerlek(QPointF(10, 10), F->DKRXDBGrid1->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120),
                       Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  Tekerlek.setTimestamp(4711);
  // The event is handed to the room number box and not to the chart, and sendEvent returns after
  // it has been handled, so the bar can be read at once.
  QApplication::sendEvent(F->Edit1, &Tekerlek);
  EXPECT_EQ(Dikey->value(), 2 * Dikey->singleStep());
  // The header is moved down by as much as the content scrolls up, which keeps it at the top of
  // the view. The room column does the same sideways.
  EXPECT_EQ(F->ImageTakvim->y(), Dikey->value());
  QScrollBar *Yatay = F->JvScrollBox1->horizontalScrollBar();
  ASSERT_GT(Yatay->maximum(), 0);
  Yatay->setValue(Yatay->maximum());
  EXPECT_EQ(F->ImageOdalar2->x(), Yatay->value());
  // The calendar keeps its place just right of the 50-pixel room column, so it scrolls sideways
  // together with the days.
  EXPECT_EQ(F->ImageTakvim->x(), 50);
}

} // namespace
