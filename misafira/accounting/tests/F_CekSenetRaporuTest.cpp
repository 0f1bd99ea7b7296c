// The cheque and note report in both modes inside the running program: the totals row of
// customer and own documents, the state without text, the selected documents' summary,
// the bulk move with its postings as one transaction (all or none), the endorsement
// cancelled in the account dialog, the other mode refused while open, and the reminder's
// road to the due documents.
#include "misafira/accounting/F_CekSenetRaporuU.h"
#include "misafira/accounting/K_CekSenetU.h"
#include "misafira/accounting/MuhasebeU.h"
#include "misafira/frontoffice/A_CariAraU.h"
#include "misafira/frontoffice/tests/K_OdaKartFixture.h"

#include "dklib/navigation/K_PGFFiltreOzelKriterU.h"

#include "dklib/controls/filter/DkFiltreCheckBoxU.h"
#include "dklib/controls/filter/DkFiltreComboBoxU.h"
#include "dklib/controls/filter/DkFiltreEditU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "dklib/dkrapor/DkRaporU.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"
#include "testing/EventLoop.h"
#include "testing/Keys.h"
#include "testing/ModalWindow.h"
#include "testing/Screenshot.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

namespace {

class F_CekSenetRaporuTesti : public OnBuroTest::TOnBuroKartTesti {
protected:
  void SetUp() override {
    Muhasebe::MuhasebeKaydet();
    TOnBuroKartTesti::SetUp();
  }
  void TearDown() override {
    delete F_CekSenetRaporuF;
    TOnBuroKartTesti::TearDown();
    MuhasebeKurallariKaydet(nullptr);
  }
  bool Gir() {
    if (!GirisYap())
      return false;
    // Information boxes are recorded and taken as well (no modal box).
    BilgiMesajlariniAl();
    Calistir(QStringLiteral("INSERT INTO CARI (BLKODU, CARIKODU, UNVANI) VALUES (7, 'X01', 'Xkent')"));
    Bugun = DateTimeToQDate(gDkZenvaraGenel->ServerDate);
    return true;
  }
  void Evrak(qint64 AKod, int ATur, int ADurum, double ATutar, int AVadeGunu) {
    Calistir(QStringLiteral("INSERT INTO CEK_SENET (BLKODU, EVRAK_TURU, EVRAK_DURUMU, TARIHI, VADESI, EVRAK_NO, TUTARI, "
                            "BLCRKODU, PROTESTO_OLDU) VALUES (?, ?, ?, ?, ?, ?, ?, 7, '0')"),
             {AKod, ATur, ADurum, Bugun, Bugun.addDays(AVadeGunu), QStringLiteral("CS%1").arg(AKod), ATutar});
  }
  TF_CekSenetRaporuF *Ac(const char *AItem) {
    AnaF->MenuItem(QString::fromLatin1(AItem))->Click();
    Testing::Settle();
    if (F_CekSenetRaporuF) {
      QApplication::setActiveWindow(F_CekSenetRaporuF->window());
      Testing::Settle();
    }
    return F_CekSenetRaporuF;
  }
  // The list opened for the operations on the documents ("Çek Senet İşlemleri"), its window
  // active.
  TF_CekSenetRaporuF *IslemleriAc() {
    CekSenetIslemModu = true;
    AnaF->YCekSenetIslemleri1Click(nullptr);
    Testing::Settle();
    if (F_CekSenetRaporuF) {
      QApplication::setActiveWindow(F_CekSenetRaporuF->window());
      Testing::Settle();
    }
    return F_CekSenetRaporuF;
  }
  static void Tus(QWidget *AOdak, int AKey) {
    if (QApplication::activeWindow() != AOdak->window())
      QApplication::setActiveWindow(AOdak->window());
    AOdak->setFocus();
    QTest::keyClick(AOdak, static_cast<Qt::Key>(AKey));
    Testing::Settle();
  }
  // Ctrl+click on the grid rows of the documents with these keys.
  static void Sec(TF_CekSenetRaporuF *F, const QList<qint64> &AKodlar) {
    TDataSet *Q = F->Arama_Q;
    int Satir = 0;
    for (Q->First(); !Q->Eof(); Q->Next(), ++Satir)
      if (AKodlar.contains(Q->FieldByName(QStringLiteral("BLKODU"))->AsLargeInt())) {
        const QRect R = F->DKRXDBGrid1->visualRect(F->DKRXDBGrid1->model()->index(Satir, 1));
        QTest::mouseClick(F->DKRXDBGrid1->viewport(), Qt::LeftButton, Qt::ControlModifier, R.center());
        Testing::Settle();
      }
  }
  // Chooses a line of a combo by key.
  static void Sec(QComboBox *C, const QString &AMetin) {
    C->setFocus();
    const int Hedef = C->findText(AMetin);
    ASSERT_GE(Hedef, 0) << AMetin.toStdString();
    QTest::keyClick(C, Qt::Key_Home);
    for (int I = 0; I < Hedef; ++I)
      QTest::keyClick(C, Qt::Key_Down);
    Testing::Settle();
  }
  static QString Metin(TDataSet *D, const char *A) { return D->FieldByName(QString::fromLatin1(A))->AsString(); }
  static double Sayi(TDataSet *D, const char *A) { return D->FieldByName(QString::fromLatin1(A))->AsFloat(); }
  QString Son() const { return Mesajlar.isEmpty() ? QString() : Mesajlar.last(); }
  int Say(const QString &ASql) { return Oku(ASql).toInt(); }
  QDate Bugun;
};

TEST_F(F_CekSenetRaporuTesti, TheTotalsRowWeighsCustomerAgainstOwnDocumentsAndAStateWithoutTextIsOpen) {
  ASSERT_TRUE(Gir());
  Evrak(1, 1, 11, 100, 5);
  Evrak(2, 3, 31, 40, 5);
  Evrak(3, 1, 16, 0.5, -2); // bank credit, past due
  Evrak(4, 1, 13, 0.5, -2); // collected: closed
  TF_CekSenetRaporuF *F = Ac("YCekSenetListesi1");
  ASSERT_NE(F, nullptr);
  EXPECT_FALSE(F->IslemModu());
  EXPECT_FALSE(F->TabISLEM->TabVisible());
  EXPECT_TRUE(F->Arama_Q->IsEmpty() || !F->Arama_Q->Active());
  Tus(F->EditEVRAK_NO, Qt::Key_F2);
  ASSERT_EQ(F->Arama_Q->RecordCount(), 4);
  ASSERT_TRUE(F->Arama_Q->Locate(QStringLiteral("BLKODU"), Variant(qint64(3))));
  EXPECT_TRUE(Metin(F->Arama_Q, "EVRAK_DURUMU_C").isEmpty());
  EXPECT_EQ(F->Arama_Q->FieldByName(QStringLiteral("VADE_GUNU2"))->AsInteger(), -2);
  ASSERT_TRUE(F->Arama_Q->Locate(QStringLiteral("BLKODU"), Variant(qint64(4))));
  EXPECT_EQ(F->Arama_Q->FieldByName(QStringLiteral("VADE_GUNU2"))->AsInteger(), 0);
  EXPECT_EQ(Metin(F->Arama_Q, "GCARIKODU"), QStringLiteral("X01"));
  // A click on the title "Tutarı" sorts by it; the totals are computed all the same.
  {
    QHeaderView *H = F->DKRXDBGrid1->horizontalHeader();
    int Sutun = -1;
    for (int I = 0; I < F->DKRXDBGrid1->model()->columnCount(); ++I)
      if (F->DKRXDBGrid1->model()->headerData(I, Qt::Horizontal).toString() == QStringLiteral("Tutarı"))
        Sutun = I;
    ASSERT_GE(Sutun, 0);
    QTest::mouseClick(H->viewport(), Qt::LeftButton, {}, QPoint(H->sectionViewportPosition(Sutun) + 5, H->height() / 2));
    Testing::Settle();
    EXPECT_TRUE(F->Arama_Q->SQL()->Text().contains(QRegularExpression(QStringLiteral("ORDER BY +C\\.TUTARI")))) << F->Arama_Q->SQL()->Text().toStdString();
    F->Arama_Q->First();
    EXPECT_DOUBLE_EQ(Sayi(F->Arama_Q, "TUTARI"), 0.5);
    ASSERT_EQ(F->AltTop_T->RecordCount(), 1);
    EXPECT_DOUBLE_EQ(Sayi(F->AltTop_T, "BORC"), 101);
  }
  // Only the documents under 1 apart: 100 and 40 (the halves of 3 and 4 are filtered away).
  Tus(F->EditEVRAK_NO, Qt::Key_F3);
  F->PageControl1->SetActivePage(F->TabARALIK);
  Testing::Settle();
  QTest::mouseClick(F->EditBLKODU2, Qt::LeftButton);
  QTest::keyClicks(F->EditBLKODU2, QStringLiteral("2"));
  Tus(F->EditBLKODU2, Qt::Key_Return);
  ASSERT_EQ(F->AltTop_T->RecordCount(), 1);
  EXPECT_DOUBLE_EQ(Sayi(F->AltTop_T, "BORC"), 100);
  EXPECT_DOUBLE_EQ(Sayi(F->AltTop_T, "ALACAK"), 40);
  EXPECT_DOUBLE_EQ(Sayi(F->AltTop_T, "BAKIYE"), 60);
  EXPECT_EQ(Metin(F->AltTop_T, "BTR"), QStringLiteral("Borç"));
  EXPECT_EQ(TListeFormu::BakiyeRengi(Metin(F->AltTop_T, "BTR")), 0x00FEDEDAu);
  // The due filter: the open documents due by now, 16 among them.
  Tus(F->EditBLKODU2, Qt::Key_F3);
  F->PageControl1->SetActivePage(F->TabEVRAK);
  Testing::Settle();
  QTest::mouseClick(F->DkFiltreCheckVADE, Qt::LeftButton);
  Tus(F->EditEVRAK_NO, Qt::Key_F2);
  ASSERT_EQ(F->Arama_Q->RecordCount(), 1);
  EXPECT_EQ(F->Arama_Q->FieldByName(QStringLiteral("BLKODU"))->AsLargeInt(), 3);
  // The report data while the form is open.
  TDataSet *D = nullptr;
  AnaF->DkRapor->OnGetDataSet(nullptr, QStringLiteral("CEKSENETRAPORU"), D);
  EXPECT_EQ(D, F->Arama_Q);
  F->MDIWindow()->resize(F->width(), F->height());
  Testing::Settle();
  EXPECT_FALSE(Testing::SaveScreenshot(F->MDIWindow()->grab(), QStringLiteral("F_CekSenetRaporu_liste.png")).isEmpty());
}

TEST_F(F_CekSenetRaporuTesti, TheOtherModeIsRefusedWhileOpenAndTheReminderListsTheDueDocuments) {
  ASSERT_TRUE(Gir());
  Evrak(1, 1, 11, 100, -1);
  Evrak(2, 1, 11, 100, 20);
  TF_CekSenetRaporuF *F = Ac("YCekSenetListesi1");
  ASSERT_NE(F, nullptr);
  QTest::mouseClick(F->EditEVRAK_NO, Qt::LeftButton);
  QTest::keyClicks(F->EditEVRAK_NO, QStringLiteral("CS"));
  CekSenetIslemModu = false;
  AnaF->YCekSenetIslemleri1Click(nullptr);
  Testing::Settle();
  EXPECT_EQ(F_CekSenetRaporuF, F);
  EXPECT_FALSE(F->IslemModu());
  EXPECT_EQ(Son(), QStringLiteral("\"Çek / Senet Listesi\" penceresi şu anda açık\nBu pencereyi kapattıktan sonra "
                                  "yeniden deneyin."));
  // The reminder's click: the due filter alone.
  AnaF->CekSenetHatirlatmaAc();
  Testing::Settle();
  ASSERT_EQ(F_CekSenetRaporuF, F);
  EXPECT_TRUE(F->DkFiltreCheckVADE->Checked());
  EXPECT_TRUE(F->EditEVRAK_NO->Text().isEmpty());
  ASSERT_EQ(F->Arama_Q->RecordCount(), 1);
  EXPECT_EQ(F->Arama_Q->FieldByName(QStringLiteral("BLKODU"))->AsLargeInt(), 1);
  // F8 opens the row's document on the cheque card.
  Tus(F->DKRXDBGrid1, Qt::Key_F8);
  ASSERT_NE(K_CekSenetF, nullptr);
  EXPECT_EQ(K_CekSenetF->CekSenet_Ds->FieldByName(QStringLiteral("BLKODU"))->AsLargeInt(), 1);
  EXPECT_EQ(K_CekSenetF->CekSenet_Ds->State(), dsBrowse);
  delete K_CekSenetF;
}

TEST_F(F_CekSenetRaporuTesti, OperationsSumTheSelectionAndMoveItToTheBankWithItsPostings) {
  ASSERT_TRUE(Gir());
  Evrak(1, 1, 11, 100, 10);
  Evrak(2, 1, 11, 300, 30);
  Evrak(3, 2, 21, 50, 30); // a note: not listed for cheques
  Calistir(QStringLiteral("INSERT INTO BANKA_ADI (BLKODU, BANKA_ADI, BANKA_SUBEKODU) VALUES (1, 'ZIRAAT', '001')"));
  TF_CekSenetRaporuF *F = IslemleriAc();
  ASSERT_NE(F, nullptr);
  ASSERT_TRUE(F->IslemModu());
  // Opened on customer cheques in the portfolio; "Temizle" keeps the page's kind.
  ASSERT_EQ(F->Arama_Q->RecordCount(), 2);
  Tus(F->DKRXDBGrid1, Qt::Key_F3);
  Tus(F->DKRXDBGrid1, Qt::Key_F2);
  ASSERT_EQ(F->Arama_Q->RecordCount(), 2);
  // No selection: refused.
  QTest::mouseClick(F->DkWinButton1, Qt::LeftButton);
  EXPECT_EQ(Son(), QStringLiteral("Bu işlemi uygulamak için en az bir kayıt seçmelisiniz."));
  Sec(F, {1, 2});
  ASSERT_EQ(F->Evrak_T->RecordCount(), 1);
  EXPECT_EQ(F->Evrak_T->FieldByName(QStringLiteral("ADEDI"))->AsInteger(), 2);
  EXPECT_DOUBLE_EQ(Sayi(F->Evrak_T, "TOPLAM"), 400);
  EXPECT_DOUBLE_EQ(Sayi(F->Evrak_T, "VALOR_TOP"), 25);
  // "Takasta" with the bank, on the page "İşlemler".
  F->PageControl1->SetActivePage(F->TabISLEM);
  Testing::Settle();
  EXPECT_EQ(F->ComboYDRM->Text(), QStringLiteral("Takasta"));
  ASSERT_TRUE(F->EditYBADI->isVisibleTo(F));
  F->EditYBADI->setFocus();
  Testing::Settle();
  QTest::keyClicks(F->EditYBADI, QStringLiteral("ZIRAAT"));
  F->MDIWindow()->resize(F->width(), F->height());
  Testing::Settle();
  EXPECT_FALSE(Testing::SaveScreenshot(F->MDIWindow()->grab(), QStringLiteral("F_CekSenetIslemleri.png")).isEmpty());
  QTest::mouseClick(F->DkWinButton1, Qt::LeftButton);
  Testing::Settle();
  for (qint64 K : {1, 2}) {
    EXPECT_EQ(Oku(QStringLiteral("SELECT EVRAK_DURUMU FROM CEK_SENET WHERE BLKODU=?"), {K}).toInt(), 12) << K;
    EXPECT_EQ(Oku(QStringLiteral("SELECT BANKA_ADI FROM CEK_SENET WHERE BLKODU=?"), {K}).toString(),
              QStringLiteral("ZIRAAT"));
    EXPECT_EQ(Oku(QStringLiteral("SELECT ISLEM_TIPI FROM CEK_SENET_DT WHERE BLCSKODU=?"), {K}).toString(),
              QStringLiteral("Portföyden -> Takasa"));
  }
  EXPECT_TRUE(F->Arama_Q->IsEmpty());
}

// The list grid opens the main form's short grid menu, whose "Tümünü Seç" selects every
// listed document for the operation (the selection's sum follows); the selection's own grid
// opens the full grid menu.
TEST_F(F_CekSenetRaporuTesti, TheListsGridMenuSelectsEveryDocumentForTheOperation) {
  ASSERT_TRUE(Gir());
  Evrak(1, 1, 11, 100, 10);
  Evrak(2, 1, 11, 300, 30);
  TF_CekSenetRaporuF *F = IslemleriAc();
  ASSERT_NE(F, nullptr);
  ASSERT_EQ(F->Arama_Q->RecordCount(), 2);
  EXPECT_EQ(F->DKRXDBGridEVRAK->PopupMenu(), AnaF->PopupGrid);
  ASSERT_EQ(F->DKRXDBGrid1->PopupMenu(), AnaF->PopupGrid2);
  QWidget *Alan = F->DKRXDBGrid1->viewport();
  QContextMenuEvent E(QContextMenuEvent::Mouse, QPoint(40, 10), Alan->mapToGlobal(QPoint(40, 10)));
  QApplication::sendEvent(Alan, &E);
  Testing::Settle();
  QMenu *M = AnaF->PopupGrid2->QtMenu();
  ASSERT_TRUE(M && M->isVisible());
  QAction *Tumu = nullptr;
  for (QAction *A : M->actions())
    if (A->text() == QStringLiteral("Tümünü Seç    (Ctrl+A)"))
      Tumu = A;
  ASSERT_TRUE(Tumu && Tumu->isVisible());
  QTest::mouseClick(M, Qt::LeftButton, {}, M->actionGeometry(Tumu).center());
  Testing::Settle();
  EXPECT_FALSE(M->isVisible());
  ASSERT_EQ(F->Evrak_T->RecordCount(), 1);
  EXPECT_EQ(F->Evrak_T->FieldByName(QStringLiteral("ADEDI"))->AsInteger(), 2);
  EXPECT_DOUBLE_EQ(Sayi(F->Evrak_T, "TOPLAM"), 400);
}

TEST_F(F_CekSenetRaporuTesti, ABulkMoveIsAllOrNoneAndACancelledEndorsementChangesNothing) {
  ASSERT_TRUE(Gir());
  Evrak(1, 1, 11, 100, 10);
  Evrak(2, 1, 11, 300, 30);
  TF_CekSenetRaporuF *F = IslemleriAc();
  ASSERT_NE(F, nullptr);
  // "Ciro Edildi" with the account dialog closed.
  Sec(F, {1, 2});
  F->PageControl1->SetActivePage(F->TabISLEM);
  Testing::Settle();
  Sec(F->ComboYDRM, QStringLiteral("Ciro Edildi"));
  // The account dialog closed without a choice.
  Testing::WhenModal<TA_CariAraF>([](TA_CariAraF *D) { D->Close(); });
  QTest::mouseClick(F->DkWinButton1, Qt::LeftButton);
  Testing::Settle();
  EXPECT_EQ(Son(), QStringLiteral("Cirolama işlemi kullanıcı tarafından iptal edildi."));
  EXPECT_EQ(Say(QStringLiteral("SELECT COUNT(*) FROM CEK_SENET WHERE EVRAK_DURUMU=11")), 2);
  // Collected, with the second document refused by a trigger: neither moves.
  Calistir(QStringLiteral("CREATE EXCEPTION E_CSR_TEST 'ikinci evrak reddedildi'"));
  Calistir(QStringLiteral("CREATE TRIGGER T_CSR_TEST FOR CEK_SENET BEFORE UPDATE AS BEGIN "
                          "IF (NEW.BLKODU = 2 AND NEW.EVRAK_DURUMU = 13) THEN EXCEPTION E_CSR_TEST; END"));
  Sec(F->ComboYDRM, QStringLiteral("Tahsil Edildi"));
  Mesajlar.clear();
  QTest::mouseClick(F->DkWinButton1, Qt::LeftButton);
  Testing::Settle();
  EXPECT_TRUE(Son().startsWith(QStringLiteral("Entegrasyonda hata ile karşılaşıldı.\r\n"))) << Son().toStdString();
  EXPECT_TRUE(Son().contains(QStringLiteral("ikinci evrak reddedildi"))) << Son().toStdString();
  EXPECT_EQ(Say(QStringLiteral("SELECT COUNT(*) FROM CEK_SENET WHERE EVRAK_DURUMU=11")), 2);
  EXPECT_EQ(Say(QStringLiteral("SELECT COUNT(*) FROM CEK_SENET_DT")), 0);
  EXPECT_EQ(Say(QStringLiteral("SELECT COUNT(*) FROM KASAHR")), 0);
}

TEST_F(F_CekSenetRaporuTesti, AnOwnCriterionOnTheSpecialPageFiltersTheListAndTheTotalsFitTheirRows) {
  ASSERT_TRUE(Gir());
  Evrak(1, 1, 11, 100, 5);
  Evrak(2, 1, 11, 250, 5);
  TF_CekSenetRaporuF *F = Ac("YCekSenetListesi1");
  ASSERT_NE(F, nullptr);
  Tus(F->EditEVRAK_NO, Qt::Key_F2);
  ASSERT_EQ(F->Arama_Q->RecordCount(), 2);
  // The totals grid's box grows to its one row and the title.
  const int Beklenen = (F->DKRXDBGrid2->RowsHeight() + 1) * 2 + 15 + F->DKRXDBGrid2->Top();
  EXPECT_EQ(F->GroupALT->Height(), Beklenen);
  // "Özel" > "Ekle": the list offers the query's fields; the amount gets a box of its own.
  F->PageControl1->SetActivePage(F->TabOZEL);
  Testing::Settle();
  EXPECT_EQ(F->BtnOzelEkle->Hint(), QStringLiteral("Yeni filtrele kriteri ekle"));
  QStringList Sunulan;
  Testing::WhenModal<TK_PGFFiltreOzelKriterF>([&](TK_PGFFiltreOzelKriterF *K) {
    Sunulan = K->Alanlar();
    Testing::TypeText(K->DKRXDBGrid1, QStringLiteral("EVRAK_NO"));
    QTest::mouseClick(K->DkWinButton1, Qt::LeftButton);
  });
  QTest::mouseClick(F->BtnOzelEkle, Qt::LeftButton);
  Testing::Settle();
  EXPECT_TRUE(Sunulan.contains(QStringLiteral("CEK_SENET.EVRAK_NO"))) << Sunulan.join(QLatin1Char(',')).toStdString();
  TDkFiltreEdit *Kutu = nullptr;
  for (TDkFiltreEdit *E : F->SCRL_OZEL->findChildren<TDkFiltreEdit *>())
    Kutu = E;
  ASSERT_NE(Kutu, nullptr);
  // The value typed in the new box narrows the list (the table's name becomes the alias).
  QTest::mouseClick(Kutu, Qt::LeftButton);
  QTest::keyClicks(Kutu, QStringLiteral("CS2"));
  Tus(Kutu, Qt::Key_Return);
  ASSERT_EQ(F->Arama_Q->RecordCount(), 1);
  EXPECT_EQ(F->Arama_Q->FieldByName(QStringLiteral("BLKODU"))->AsLargeInt(), 2);
  EXPECT_DOUBLE_EQ(Sayi(F->AltTop_T, "BORC"), 250);
  EXPECT_FALSE(Testing::SaveScreenshot(F->MDIWindow()->grab(), QStringLiteral("F_CekSenetRaporu_ozel.png")).isEmpty());
  // "Sil" takes the box away; the list is whole again.
  Testing::WhenModal<TK_PGFFiltreOzelKriterF>([](TK_PGFFiltreOzelKriterF *K) { QTest::mouseClick(K->DkWinButton1, Qt::LeftButton); });
  QTest::mouseClick(F->BtnOzelSil, Qt::LeftButton);
  Testing::Settle();
  EXPECT_TRUE(F->SCRL_OZEL->findChildren<TDkFiltreEdit *>().isEmpty());
  Tus(F->EditEVRAK_NO, Qt::Key_F2);
  EXPECT_EQ(F->Arama_Q->RecordCount(), 2);
}

} // namespace
