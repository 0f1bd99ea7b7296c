// The reservation list inside the running program: the menu's presets and the in-house
// pseudo-state, the stay date, the row colours as drawn, and "Bilgi Guncelle" (nothing
// selected, two stays checked out with their guest lines, a departure moved into another
// stay's bed refused as a whole).
#include "misafira/frontoffice/F_RezervasyonU.h"
#include "misafira/frontoffice/tests/K_OdaKartFixture.h"
#include "misafira/shell/RaporVeriKaydiU.h"

#include "dklib/controls/DkButtonsU.h"
#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/controls/filter/DkFiltreCheckBoxU.h"
#include "dklib/controls/filter/DkFiltreComboBoxU.h"
#include "dklib/controls/filter/DkFiltreDateEditU.h"
#include "dklib/controls/filter/DkFiltreEditU.h"
#include "dklib/controls/filter/DkFiltreMultiEditU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/dkmailer/DkNotify.h"
#include "platform/db/Fields.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/BalloonHint.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Timer.h"
#include "testing/EventLoop.h"
#include "testing/ModalWindow.h"
#include "testing/Screenshot.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QTest>

namespace {

class F_RezervasyonTesti : public OnBuroTest::TOnBuroKartTesti {
protected:
  void TearDown() override {
    delete F_RezervasyonF;
    TOnBuroKartTesti::TearDown();
  }
  // A stay of one guest in its own room, bed 1; days relative to today.
  void Konaklama(qint64 AKod, int ARezerve, int AGelisGun, const QTime &AGelisSaat, int AGidisGun,
                 const QTime &AGidisSaat, qint64 AOda, const QString &AAdi) {
    const QDate Bugun = QDate::currentDate();
    Calistir(QStringLiteral("INSERT INTO REZERVASYON (BLRZKODU, GELIS_TARIHI, GELIS_SAAT, GIDIS_TARIHI, GIDIS_SAAT, "
                            "REZERVE, UCRET) VALUES (?, ?, ?, ?, ?, ?, 100)"),
             {AKod, Bugun.addDays(AGelisGun), AGelisSaat, Bugun.addDays(AGidisGun), AGidisSaat, ARezerve});
    Calistir(QStringLiteral("INSERT INTO MUSTERI (BLKODU, ADI, SOYADI) VALUES (?, ?, 'Kaya')"), {AKod, AAdi});
    Calistir(QStringLiteral("INSERT INTO REZERVASYON_MUSTERI (BLKODU, BLREZERVASYONKODU, BLMUSTERIKODU, BLODAKODU, "
                            "YATAKTIP, ODASAHIBI, BLOKE, DURUM) VALUES (?, ?, ?, ?, 1, 1, 0, ?)"),
             {AKod, AKod, AKod, AOda, ARezerve});
  }
  void Hazirla() {
    const QTime Oglen(12, 0), Ogleden(14, 0);
    const qint64 O1 = Oda(QStringLiteral("101")), O2 = Oda(QStringLiteral("102")), O3 = Oda(QStringLiteral("103"));
    // 1 overdue in house, 2 in house, 3 checked in with a future arrival, 4 out, 5 reserved,
    // 6 cancelled, 7 reserved later in 2's bed.
    Konaklama(1, 0, -3, Ogleden, -1, Oglen, O1, QStringLiteral("Ali"));
    Konaklama(2, 0, -1, Ogleden, 2, Oglen, O2, QStringLiteral("Berk"));
    Konaklama(3, 0, 1, Ogleden, 3, Oglen, O3, QStringLiteral("Cem"));
    Konaklama(4, 1, -6, Ogleden, -4, Oglen, O3, QStringLiteral("Deniz"));
    Konaklama(5, 2, 10, Ogleden, 12, Oglen, O1, QStringLiteral("Ece"));
    Konaklama(6, 3, 20, Ogleden, 22, Oglen, O1, QStringLiteral("Fatih"));
    Konaklama(7, 2, 4, Ogleden, 6, Oglen, O2, QStringLiteral("Gül"));
  }
  TF_RezervasyonF *Ac(const char *AItem) {
    AnaF->MenuItem(QString::fromLatin1(AItem))->Click();
    Testing::Settle();
    return F_RezervasyonF;
  }
  static void Etkin(QWidget *AKontrol) {
    if (QApplication::activeWindow() != AKontrol->window()) {
      QApplication::setActiveWindow(AKontrol->window());
      Testing::Settle();
    }
  }
  static void Tus(QWidget *AOdak, int AKey) {
    Etkin(AOdak);
    AOdak->setFocus();
    QTest::keyClick(AOdak, static_cast<Qt::Key>(AKey));
    Testing::Settle();
  }
  // Types a date (today plus AGun) into the edit as its text shows dates.
  static void TarihYaz(TDateEdit *AEdit, int AGun) {
    TDateEdit Ornek;
    Ornek.SetDate(QDateToDateTime(QDate::currentDate().addDays(AGun)));
    Etkin(AEdit);
    AEdit->setFocus();
    AEdit->SetText(QString());
    QTest::keyClicks(AEdit, Ornek.Text());
  }
  static QList<qint64> Kodlar(TDataSet *D) {
    QList<qint64> L;
    for (D->First(); !D->Eof(); D->Next())
      L << D->FieldByName(QStringLiteral("BLRZKODU"))->AsLargeInt();
    std::sort(L.begin(), L.end());
    return L;
  }
  static int Satiri(TF_RezervasyonF *F, qint64 AKod) {
    int I = 0;
    for (F->Arama_Q->First(); !F->Arama_Q->Eof(); F->Arama_Q->Next(), ++I)
      if (F->Arama_Q->FieldByName(QStringLiteral("BLRZKODU"))->AsLargeInt() == AKod)
        return I;
    return -1;
  }
  // Ctrl and a click on the row of the stay, as the user selects several rows.
  static void Sec(TF_RezervasyonF *F, qint64 AKod) {
    const QRect Rc = F->DKRXDBGrid1->visualRect(F->DKRXDBGrid1->model()->index(Satiri(F, AKod), 1));
    QTest::mouseClick(F->DKRXDBGrid1->viewport(), Qt::LeftButton, Qt::ControlModifier, Rc.center());
    Testing::Settle();
  }
  // Fills the update panel in its dialog through AFill and presses "Seçilen Kayıtları Güncelle".
  void Guncelle(TF_RezervasyonF *F, const std::function<void()> &AFill) {
    Testing::TModalDriver Surucu([&](QWidget *W) {
      if (!F->BtnGUNCELLE->isVisible())
        return false;
      AFill();
      // A refusal's message box is read and closed.
      Testing::TModalDriver Kutu([W](QWidget *AKutu) {
        if (AKutu == W)
          return false;
        Testing::CloseModalWindow(AKutu);
        return true;
      });
      QTest::mouseClick(F->BtnGUNCELLE, Qt::LeftButton);
      Testing::Settle();
      W->close();
      return true;
    });
    Etkin(F->DKRXDBGrid1);
    F->BilgiGuncelle->Execute();
    Testing::Settle();
    EXPECT_TRUE(Surucu.Acted);
  }
};

TEST_F(F_RezervasyonTesti, InHouseAloneListsArrivedStaysAndTheStayDateHoldsOnlyNights) {
  Hazirla();
  ASSERT_TRUE(GirisYap());
  TF_RezervasyonF *F = Ac("YMevcutKonaklayanlar1");
  ASSERT_NE(F, nullptr);
  EXPECT_TRUE(F->FormHazir);
  EXPECT_EQ(F->EditDURUMU->DK_GetCheckedValue(), QStringLiteral("99"));
  Tus(F->EditGNLARM, Qt::Key_F2);
  EXPECT_EQ(Kodlar(F->Arama_Q), (QList<qint64>{1, 2}));
  // In house with reserved: reserved stays join the in-house ones.
  F->EditDURUMU->DK_SetCheckedValue(QStringLiteral("99,2"));
  Tus(F->EditGNLARM, Qt::Key_F2);
  EXPECT_EQ(Kodlar(F->Arama_Q), (QList<qint64>{1, 2, 5, 7}));
  // Nothing checked: every state. "Geliş Tarihi" starts on 1 December of last year.
  Tus(F->EditGNLARM, Qt::Key_F3);
  Tus(F->EditGNLARM, Qt::Key_F2);
  EXPECT_EQ(Kodlar(F->Arama_Q), (QList<qint64>{1, 2, 3, 4, 5, 6, 7}));
  // The stay date: 2 arrived yesterday and stays; 1 leaves yesterday and is not listed.
  TarihYaz(F->DateKONAKLAMA, -1);
  Tus(F->DateKONAKLAMA, Qt::Key_F2);
  EXPECT_EQ(Kodlar(F->Arama_Q), (QList<qint64>{2}));
  TarihYaz(F->DateKONAKLAMA, -3);
  Tus(F->DateKONAKLAMA, Qt::Key_F2);
  EXPECT_EQ(Kodlar(F->Arama_Q), (QList<qint64>{1}));
}

TEST_F(F_RezervasyonTesti, RowsAreDrawnInTheColourOfTheirStaysState) {
  Hazirla();
  ASSERT_TRUE(GirisYap());
  TF_RezervasyonF *F = Ac("YRezervasyonListesi1");
  ASSERT_NE(F, nullptr);
  F->resize(1100, 650);
  Tus(F->EditGNLARM, Qt::Key_F2);
  ASSERT_EQ(F->Arama_Q->RecordCount(), 7);
  // The report data names reach the list and the movements while the list is active.
  EXPECT_EQ(RaporVeriKumesi(QStringLiteral("REZERVASYON")), F->Arama_Q);
  EXPECT_EQ(RaporVeriKumesi(QStringLiteral("CARIODEME")), F->Alt_Q);
  // The cursor on a row whose colour is not looked at (the selected cell is highlighted).
  F->DKRXDBGrid1->setCurrentIndex(F->DKRXDBGrid1->model()->index(Satiri(F, 3), 0));
  Testing::Settle();
  const QImage Img = F->DKRXDBGrid1->viewport()->grab().toImage();
  const struct {
    qint64 Kod;
    QRgb Rgb;
  } Renkler[] = {{1, 0xBBDEFB}, {2, 0xCDFF95}, {4, 0xFFE082}, {5, 0xF48FB1}, {6, 0xBDBDBD}};
  for (const auto &R : Renkler) {
    const QRect Rc = F->DKRXDBGrid1->visualRect(F->DKRXDBGrid1->model()->index(Satiri(F, R.Kod), 2));
    EXPECT_EQ(Img.pixelColor(Rc.left() + 2, Rc.top() + 2).rgb() & 0xFFFFFF, R.Rgb) << "stay " << R.Kod;
  }
  Testing::SaveScreenshot(F->MDIWindow() ? F->MDIWindow()->grab() : F->grab(),
                          QStringLiteral("F_Rezervasyon_liste.png"));
}

TEST_F(F_RezervasyonTesti, BulkUpdateNeedsASelectionChecksOutStaysAndRefusesADoubleBookedBed) {
  Hazirla();
  ASSERT_TRUE(GirisYap());
  TF_RezervasyonF *F = Ac("YRezervasyonListesi1");
  ASSERT_NE(F, nullptr);
  Tus(F->EditGNLARM, Qt::Key_F2);
  // Nothing selected: the balloon on the select-all button.
  BalonTemizle();
  F->BilgiGuncelle->Execute();
  EXPECT_TRUE(Balon().startsWith(QStringLiteral("Öncelikle güncellenecek kayıtları seçiniz\r\nTümünü Seç")));
  EXPECT_EQ(BalonKontrol(), F->BtnTumunuSec);

  // 2's departure moved into 7's bed: refused, nothing written.
  Sec(F, 2);
  Guncelle(F, [&] {
    TarihYaz(F->DateGGIDIS, 5);
    QTest::keyClicks(F->EditGNOT1, QStringLiteral("uzatma"));
  });
  EXPECT_TRUE(Mesajlar.join(QLatin1Char('\n')).contains(
      QStringLiteral("2 nolu rezervasyon başka bir konaklamayla çakışıyor; güncelleme yapılmadı.")));
  EXPECT_EQ(Oku(QStringLiteral("SELECT GIDIS_TARIHI FROM REZERVASYON WHERE BLRZKODU = 2")).toDate(),
            QDate::currentDate().addDays(2));
  EXPECT_TRUE(Oku(QStringLiteral("SELECT NOT1 FROM REZERVASYON WHERE BLRZKODU = 2")).toString().isEmpty());

  // 1 and 2 checked out: the stays and all their guest lines, with who changed them.
  Sec(F, 1);
  BalonTemizle();
  Guncelle(F, [&] {
    F->DateGGIDIS->SetText(QString());
    F->EditGNOT1->SetText(QString());
    F->ComboGDURUM->setFocus();
    F->ComboGDURUM->SetItemIndex(2); // "Çıkış Yaptı"
  });
  for (int Kod : {1, 2}) {
    EXPECT_EQ(Oku(QStringLiteral("SELECT REZERVE FROM REZERVASYON WHERE BLRZKODU = ?"), {Kod}).toInt(), 1);
    EXPECT_EQ(Oku(QStringLiteral("SELECT DURUM FROM REZERVASYON_MUSTERI WHERE BLREZERVASYONKODU = ?"), {Kod}).toInt(), 1);
    EXPECT_EQ(Oku(QStringLiteral("SELECT DEGISTIREN FROM REZERVASYON WHERE BLRZKODU = ?"), {Kod}).toString(),
              QStringLiteral("SYSDBA"));
  }
  EXPECT_EQ(Balon(), QStringLiteral("Bilgi güncelleme işlemi tamamlandı."));
  EXPECT_EQ(Oku(QStringLiteral("SELECT REZERVE FROM REZERVASYON WHERE BLRZKODU = 7")).toInt(), 2);
}

} // namespace

namespace {

TEST_F(F_RezervasyonTesti, GuestsNotCheckedOutListInHouseStaysDueByTodayWithTheExtensionHint) {
  Hazirla();
  ASSERT_TRUE(GirisYap());
  BalonTemizle();
  TF_RezervasyonF *F = Ac("YCikisYapmayanMusteriler1");
  ASSERT_NE(F, nullptr);
  EXPECT_EQ(F->DKFormHeader1->MenuItem(), AnaF->MenuItem(QStringLiteral("YCikisYapmayanMusteriler1")));
  EXPECT_EQ(Kodlar(F->Arama_Q), (QList<qint64>{1}));
  EXPECT_EQ(Balon(), QStringLiteral("Rezervasyon Sürelerini Uzatmak İçin \r\nListeden Kayıtları Seçip\r\nBilgi "
                                    "Güncelle Butonuna Tıklayınız"));
  EXPECT_EQ(BalonKontrol(), F->DKRXDBGrid1);
}

} // namespace

namespace {

TEST_F(F_RezervasyonTesti, AStayGivesARowPerGuestAndCompanionsCanBeLeftOut) {
  Hazirla();
  Calistir(QStringLiteral("INSERT INTO MUSTERI (BLKODU, ADI, SOYADI) VALUES (20, 'Hale', 'Kaya')"));
  Calistir(QStringLiteral("INSERT INTO REZERVASYON_MUSTERI (BLKODU, BLREZERVASYONKODU, BLMUSTERIKODU, BLODAKODU, "
                          "YATAKTIP, ODASAHIBI, BLOKE, DURUM) SELECT 20, 2, 20, BLODAKODU, 2, 0, 0, 0 "
                          "FROM REZERVASYON_MUSTERI WHERE BLKODU = 2"));
  ASSERT_TRUE(GirisYap());
  TF_RezervasyonF *F = Ac("YMevcutKonaklayanlar1");
  ASSERT_NE(F, nullptr);
  Tus(F->EditGNLARM, Qt::Key_F2);
  EXPECT_EQ(Kodlar(F->Arama_Q), (QList<qint64>{1, 2, 2}));
  F->PageControl1->SetActivePage(F->TabDIGER);
  Testing::Settle();
  Etkin(F->CheckODASAHIBI);
  QTest::mouseClick(F->CheckODASAHIBI, Qt::LeftButton, {}, QPoint(6, F->CheckODASAHIBI->height() / 2));
  Testing::Settle();
  Tus(F->EditODANO, Qt::Key_F2);
  EXPECT_EQ(Kodlar(F->Arama_Q), (QList<qint64>{1, 2}));
}

} // namespace

namespace {

// The main form's reminder notices of departures and arrivals open the list on their stays.
TEST_F(F_RezervasyonTesti, TheReminderNoticesOpenTheListOnTheirStays) {
  Hazirla();
  // 8 reserved, arriving today.
  Konaklama(8, 2, 0, QTime(14, 0), 2, QTime(12, 0), Oda(QStringLiteral("104")), QStringLiteral("Hakan"));
  ASSERT_TRUE(GirisYap());
  Calistir(QStringLiteral("UPDATE AYAR SET CEK_HATIRLAT=0, REZHATIRLAT=1, REZHATIRLATDK=5, REZGRSHATIRLAT=1, "
                          "REZGRSHATIRLATDK=5"));
  CekHatirlatSayac = RezCikisHatirlatSayac = RezGirisHatirlatSayac = -1;
  AnaF->DkNotify1->WorkArea = [] { return QRect(0, 0, 1400, 400); };
  AnaF->TimerGENEL->OnTimer()(AnaF->TimerGENEL);
  auto Tikla = [](const QString &AID) {
    TNotifyFormBase *N = nullptr;
    for (TNotifyFormBase *X : AnaF->DkNotify1->Notices())
      if (X->FId == AID)
        N = X;
    if (!N || !Testing::WaitFor([N] { return N->LabelNotify->isVisible(); }))
      return false;
    QTest::mouseClick(N->LabelNotify, Qt::LeftButton);
    Testing::Settle();
    return true;
  };
  BalonTemizle();
  ASSERT_TRUE(Tikla(QStringLiteral("REZHAT")));
  ASSERT_NE(F_RezervasyonF, nullptr);
  EXPECT_EQ(F_RezervasyonF->DKFormHeader1->MenuItem(), AnaF->MenuItem(QStringLiteral("YCikisYapmayanMusteriler1")));
  EXPECT_EQ(Kodlar(F_RezervasyonF->Arama_Q), (QList<qint64>{1}));
  EXPECT_EQ(BalonKontrol(), F_RezervasyonF->DKRXDBGrid1);
  ASSERT_TRUE(Tikla(QStringLiteral("REZGRSHAT")));
  EXPECT_EQ(Kodlar(F_RezervasyonF->Arama_Q), (QList<qint64>{8}));
  AnaF->DkNotify1->NotifyListClear();
}

} // namespace

namespace {

TEST_F(F_RezervasyonTesti, TheStatusBarShowsTheColourLegendAndMovementsNameTheirKind) {
  Hazirla();
  // Stay 2's folio: an invoice (kind 0), cash and a card payment.
  const struct {
    int Kod, Tur;
  } Hareketler[] = {{901, 0}, {902, 1}, {903, 5}};
  for (const auto &H : Hareketler)
    Calistir(QStringLiteral("INSERT INTO CARIHR (BLKODU, BLRZNO, KAYIT_TARIHI, ISLEM_TURU, BORC, ALACAK) "
                            "VALUES (?, 2, CURRENT_DATE, ?, 10, 0)"),
             {H.Kod, H.Tur});
  ASSERT_TRUE(GirisYap());
  TF_RezervasyonF *F = Ac("YRezervasyonListesi1");
  ASSERT_NE(F, nullptr);
  Tus(F->EditGNLARM, Qt::Key_F2);
  // The legend: the texts in the order the colours are tested, each on its colour.
  const struct {
    const char *Metin;
    QRgb Rgb;
  } Lejant[] = {{"Rezervasyon süresi dolan çıkış yapmayanlar", 0xBBDEFB},
                {"Giriş yapanlar", 0xCDFF95},
                {"Çıkış yapanlar", 0xFFE082},
                {"Rezerve Olanlar", 0xF48FB1},
                {"İptal Olanlar", 0xBDBDBD}};
  ASSERT_EQ(F->RenkAciklamalari.size(), 5);
  for (int I = 0; I < 5; ++I) {
    QLabel *L = F->RenkAciklamalari[I];
    SCOPED_TRACE(Lejant[I].Metin);
    EXPECT_EQ(L->text(), QString::fromUtf8(Lejant[I].Metin));
    EXPECT_TRUE(L->isVisible());
    EXPECT_EQ(L->parentWidget(), F->StatusBar1);
    // Nothing of the bar covers it (the frame's filter button stands on the bar).
    for (QWidget *W : F->StatusBar1->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
      if (W != L && W->isVisible() && qobject_cast<QAbstractButton *>(W)) {
        EXPECT_FALSE(W->geometry().intersects(L->geometry())) << W->objectName().toStdString();
      }
    }
    const QImage Img = L->grab().toImage();
    EXPECT_EQ(Img.pixelColor(2, 2).rgb() & 0xFFFFFF, Lejant[I].Rgb);
  }
  // The movements of stay 2 with the kind's name.
  F->DKRXDBGrid1->setCurrentIndex(F->DKRXDBGrid1->model()->index(Satiri(F, 2), 0));
  Testing::Settle();
  QStringList Turler;
  for (F->Alt_Q->First(); !F->Alt_Q->Eof(); F->Alt_Q->Next())
    Turler << F->Alt_Q->FieldByName(QStringLiteral("ISLEM_TURU_STR"))->AsString();
  Turler.sort();
  EXPECT_EQ(Turler, (QStringList{QStringLiteral("Fatura"), QStringLiteral("Kredi Kartı"), QStringLiteral("Nakit")}));
  // The movements pane shows its grid under its caption.
  EXPECT_GT(F->DKRXDBGridALT->height(), 60);
  Testing::SaveScreenshot(F->MDIWindow()->grab(), QStringLiteral("F_Rezervasyon_lejant.png"));
}

TEST_F(F_RezervasyonTesti, EnterFiltersInTheNameAndStayDateAndMovesThroughTheUpdatePanel) {
  Hazirla();
  ASSERT_TRUE(GirisYap());
  TF_RezervasyonF *F = Ac("YRezervasyonListesi1");
  ASSERT_NE(F, nullptr);
  Tus(F->EditGNLARM, Qt::Key_F2);
  ASSERT_EQ(F->Arama_Q->RecordCount(), 7);
  // The guest's name, then Enter.
  F->PageControl1->SetActivePage(F->TabDIGER);
  Testing::Settle();
  Etkin(F->EditADISOYADI);
  F->EditADISOYADI->setFocus();
  QTest::keyClicks(F->EditADISOYADI, QStringLiteral("ber"));
  Tus(F->EditADISOYADI, Qt::Key_Return);
  EXPECT_EQ(Kodlar(F->Arama_Q), (QList<qint64>{2}));
  F->EditADISOYADI->SetText(QString());
  // The stay date, then Enter (of the keypad too).
  F->PageControl1->SetActivePage(F->TabFILTRE2);
  Testing::Settle();
  TarihYaz(F->DateKONAKLAMA, -3);
  Tus(F->DateKONAKLAMA, Qt::Key_Enter);
  EXPECT_EQ(Kodlar(F->Arama_Q), (QList<qint64>{1}));
  F->DateKONAKLAMA->SetText(QString());
  Tus(F->DateKONAKLAMA, Qt::Key_Return);
  ASSERT_EQ(F->Arama_Q->RecordCount(), 7);

  // The update panel: Enter from the first field to the button, through every field.
  Sec(F, 5);
  QStringList Yol;
  Guncelle(F, [&] {
    QWidget *Pencere = F->PanelGUNCELLE->window();
    Etkin(F->ComboGACENTA);
    F->ComboGACENTA->setFocus();
    for (int I = 0; I < 10; ++I) {
      QWidget *Odak = Pencere->focusWidget();
      ASSERT_NE(Odak, nullptr);
      QTest::keyClick(Odak, Qt::Key_Return);
      // A focus inside a composite field stands for the field.
      QWidget *W = Pencere->focusWidget();
      while (W && W->parentWidget() != F->PanelGUNCELLE)
        W = W->parentWidget();
      Yol << (W ? W->objectName() : QString());
    }
  });
  EXPECT_EQ(Yol, (QStringList{"EditGRYADI", "EditGRYTEL", "DateGGIDIS", "ComboGDURUM", "EditGOZEL1", "EditGOZEL2",
                              "EditGOZEL3", "EditGNOT1", "EditGNOT2", "BtnGUNCELLE"}));
  // Every field blank: nothing changed.
  EXPECT_EQ(Oku(QStringLiteral("SELECT REZERVE FROM REZERVASYON WHERE BLRZKODU = 5")).toInt(), 2);
  EXPECT_TRUE(Oku(QStringLiteral("SELECT DEGISTIREN FROM REZERVASYON WHERE BLRZKODU = 5")).toString().isEmpty());
}

// "Yetkili": the recorder is the stay's (every guest here was recorded by AYSE); the list
// filtered by it and by a change date lists without an error.
TEST_F(F_RezervasyonTesti, TheRecorderFilterIsTheStays) {
  Hazirla();
  ASSERT_TRUE(GirisYap());
  Calistir(QStringLiteral("UPDATE REZERVASYON SET KAYDEDEN=IIF(BLRZKODU IN (1, 2), 'AYSE', 'MEHMET'), "
                          "DEGISTIRME_TARIHI=IIF(BLRZKODU = 1, TIMESTAMP '2026-03-10 09:00:00', "
                          "TIMESTAMP '2026-03-12 09:00:00')"));
  Calistir(QStringLiteral("UPDATE MUSTERI SET KAYDEDEN='AYSE'"));
  TF_RezervasyonF *F = Ac("YRezervasyonListesi1");
  ASSERT_NE(F, nullptr);
  QStringList Hatalar;
  auto OncekiHata = Application->OnException;
  Application->OnException = [&Hatalar](TObject *, const Exception &E) { Hatalar << E.Message; };
  Tus(F->EditGNLARM, Qt::Key_F3);
  F->PageControl1->SetActivePage(F->TabYETKILI);
  Testing::Settle();
  Etkin(F->ComboKAYD);
  F->ComboKAYD->setFocus();
  QTest::keyClicks(F->ComboKAYD, QStringLiteral("AY"));
  Tus(F->ComboKAYD, Qt::Key_F2);
  EXPECT_EQ(Kodlar(F->Arama_Q), (QList<qint64>{1, 2})) << Hatalar.join('|').toStdString();
  F->DateDEGS1->SetDate(EncodeDate(2026, 3, 11));
  Tus(F->ComboKAYD, Qt::Key_F2);
  EXPECT_EQ(Kodlar(F->Arama_Q), (QList<qint64>{2})) << Hatalar.join('|').toStdString();
  Application->OnException = OncekiHata;
  EXPECT_TRUE(Hatalar.isEmpty()) << Hatalar.join('|').toStdString();
}

} // namespace
