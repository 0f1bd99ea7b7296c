// The bank movement report inside the running program: its two modes through the main
// form's menu, the movements of open accounts with their kinds and colours, the liquidity
// flow's defaults, the totals of a sorted list, the movement opened on the bank movement
// card, and the openings from the bank card and the bank balances list.
#include "misafira/accounting/F_BankaBakiyeU.h"
#include "misafira/accounting/F_BankaHrkRaporuU.h"
#include "misafira/accounting/K_BankaHrkU.h"
#include "misafira/accounting/K_BankaU.h"
#include "misafira/accounting/KayitKartiU.h"
#include "misafira/accounting/tests/BankaKartFixture.h"
#include "misafira/frontoffice/A_CariAraU.h"
#include "misafira/shell/RaporVeriKaydiU.h"

#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/controls/filter/DkFiltreComboBoxU.h"
#include "dklib/controls/filter/DkFiltreDateEditU.h"
#include "dklib/controls/filter/DkFiltreEditU.h"
#include "dklib/controls/filter/DkFiltreRadioGroupU.h"
#include "dklib/controls/filter/FR_FiltreSiralamaU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"
#include "testing/EventLoop.h"
#include "testing/Screenshot.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

#include <cmath>

namespace {

class F_BankaHrkRaporuTesti : public BankaKartTest::TBankaKartTesti {
protected:
  void TearDown() override {
    delete K_BankaHrkF;
    delete K_BankaF;
    delete F_BankaBakiyeF;
    delete F_BankaHrkRaporuF;
    BankaHrkRaporModu.clear();
    BankaKartTest::TBankaKartTesti::TearDown();
  }
  // A bank movement written by the bank movement card (KARTTIPI 3), AGun days from today.
  void Hr(qint64 AKod, qint64 AHesap, int ATur, double ABorc, double AAlacak, int AVadeGunu = 0) {
    Calistir(QStringLiteral("INSERT INTO BANKAHR (BLKODU, BLHSKODU, TARIHI, VADESI, ISLEM_TURU, TUTAR_BORC, "
                            "TUTAR_ALACAK, KARTTIPI, BLCRKODU) VALUES (?, ?, CURRENT_DATE, ?, ?, ?, ?, 3, -1)"),
             {AKod, AHesap, QDate::currentDate().addDays(AVadeGunu), ATur, ABorc, AAlacak});
  }
  // The menu item clicked; the report it left open.
  static TF_BankaHrkRaporuF *Ac(const char *AItem) {
    AnaF->MenuItem(QString::fromLatin1(AItem))->Click();
    Testing::Settle();
    return F_BankaHrkRaporuF;
  }
  static void Tus(QWidget *AOdak, int AKey, Qt::KeyboardModifiers AMod = Qt::NoModifier) {
    if (QApplication::activeWindow() != AOdak->window()) {
      QApplication::setActiveWindow(AOdak->window());
      Testing::Settle();
    }
    AOdak->setFocus();
    QTest::keyClick(AOdak, static_cast<Qt::Key>(AKey), AMod);
    Testing::Settle();
  }
  static QStringList Kodlar(TDataSet *D) {
    QStringList L;
    for (D->First(); !D->Eof(); D->Next())
      L << D->FieldByName(QStringLiteral("BLKODU"))->AsString();
    D->First();
    return L;
  }
  // The colours the grid gives a cell of the row with that key.
  static std::pair<TColor, TColor> Renk(TF_BankaHrkRaporuF *F, qint64 AKod, const char *AAlan) {
    EXPECT_TRUE(F->Arama_Q->Locate(QStringLiteral("BLKODU"), AKod, {}));
    TFont Yazi;
    Yazi.Color = clBlack;
    TColor Zemin = clWindow;
    F->DKRXDBGrid1->OnGetCellParams(F->DKRXDBGrid1, F->Arama_Q->FieldByName(QString::fromLatin1(AAlan)), Yazi, Zemin,
                                    false);
    return {Yazi.Color, Zemin};
  }
  static QString Metin(TDataSet *D, const char *A) { return D->FieldByName(QString::fromLatin1(A))->AsString(); }
  static double Sayi(TDataSet *D, const char *A) { return D->FieldByName(QString::fromLatin1(A))->AsFloat(); }
  // Two banks: 11 demand and 12 time deposit at GARANTI, 21 demand (closed) and 22 demand at ZIRAAT.
  void Hesaplar() {
    Banka(1, QStringLiteral("GARANTI"), 11, QStringLiteral("Vadesiz TL"));
    Banka(1, QStringLiteral("GARANTI"), 12, QStringLiteral("Vadeli TL"));
    Banka(2, QStringLiteral("ZIRAAT"), 21, QStringLiteral("Kapanan"));
    Banka(2, QStringLiteral("ZIRAAT"), 22, QStringLiteral("Ana Hesap"));
    Calistir(QStringLiteral("UPDATE BANKA_HESAP SET VADELI='1' WHERE BLKODU=12"));
    Calistir(QStringLiteral("UPDATE BANKA_HESAP SET KAPANIS_TARIHI=CURRENT_DATE WHERE BLKODU=21"));
    Calistir(QStringLiteral("UPDATE BANKA_HESAP SET HESAP_NO='TR22' WHERE BLKODU=22"));
  }
};

TEST_F(F_BankaHrkRaporuTesti, TheTwoModesOpenOnTheirDefaultsAndListTheMovementsOfOpenAccounts) {
  ASSERT_TRUE(Gir());
  Hesaplar();
  Hr(1, 11, 1, 100, 0);       // bank-cash transfer: "Nakit" white on purple
  Hr(2, 11, 12, 0, 40);       // an unknown kind: "Nakit" in the row colour
  Hr(3, 11, 4, 50, 0, 1);     // due tomorrow
  Hr(4, 12, 9, 70, 0, -1);    // time deposit
  Hr(5, 21, 4, 80, 0, -1);    // closed account: never listed
  Hr(6, 99, 8, 30, 0, -1);    // its account row is missing
  Hr(7, 22, 4, 0, 20, -2);

  // "Banka Hareket Raporu": every open account, "Hesap Tipi" "Tümü".
  TF_BankaHrkRaporuF *F = Ac("YBankaHareketRaporu1");
  ASSERT_NE(F, nullptr);
  EXPECT_FALSE(F->LikitAkisi());
  EXPECT_EQ(F->ComboVADELI->Text(), QStringLiteral("Tümü"));
  EXPECT_EQ(F->DateVADE2->Date(), 0);
  Tus(F->EditBBLKODU1, Qt::Key_F2);
  EXPECT_EQ(Kodlar(F->Arama_Q), (QStringList{"1", "2", "3", "4", "6", "7"}));
  ASSERT_TRUE(F->Arama_Q->Locate(QStringLiteral("BLKODU"), 6, {}));
  EXPECT_EQ(Metin(F->Arama_Q, "BANKA_ADI"), QString());
  EXPECT_EQ(Metin(F->Arama_Q, "TANIMI"), QString());
  EXPECT_EQ(Metin(F->Arama_Q, "ISLEM_TURU_C"), QStringLiteral("Pos"));
  ASSERT_TRUE(F->Arama_Q->Locate(QStringLiteral("BLKODU"), 7, {}));
  EXPECT_EQ(Metin(F->Arama_Q, "BANKA_ADI"), QStringLiteral("ZIRAAT"));
  EXPECT_EQ(Metin(F->Arama_Q, "TANIMI"), QStringLiteral("Ana Hesap"));
  EXPECT_EQ(Metin(F->Arama_Q, "HESAP_NO"), QStringLiteral("TR22")); // the account's number
  // Kinds and colours: #F2F5B4 money in, #AEFFD7 money out (TColor is BGR).
  const struct {
    qint64 Kod;
    const char *Tur;
    TColor Yazi, Zemin, Satir;
  } Renkler[] = {{1, "Nakit", clWhite, clPurple, TColor(0x00B4F5F2)},
                 {2, "Nakit", clBlack, TColor(0x00D7FFAE), TColor(0x00D7FFAE)},
                 {3, "Dekont", clWhite, clRed, TColor(0x00B4F5F2)},
                 {4, "Devir", clWhite, clNavy, TColor(0x00B4F5F2)},
                 {6, "Pos", clBlack, TColor(0x00C0DCC0), TColor(0x00B4F5F2)}};
  for (const auto &R : Renkler) {
    const auto [Yazi, Zemin] = Renk(F, R.Kod, "ISLEM_TURU_C");
    EXPECT_EQ(Metin(F->Arama_Q, "ISLEM_TURU_C"), QString::fromUtf8(R.Tur)) << R.Kod;
    EXPECT_EQ(Yazi, R.Yazi) << R.Kod;
    EXPECT_EQ(Zemin, R.Zemin) << R.Kod;
    EXPECT_EQ(Renk(F, R.Kod, "TUTAR_BORC").second, R.Satir) << R.Kod;
  }
  F->MDIWindow()->resize(1200, 640);
  Testing::Settle();
  EXPECT_FALSE(Testing::SaveScreenshot(F->MDIWindow()->grab(), QStringLiteral("F_BankaHrkRaporu_liste.png")).isEmpty());
  EXPECT_EQ(RaporVeriKumesi(QStringLiteral("BANKAHAREKET")), F->Arama_Q);

  // "Banka Likit Akışı" while the report is open: it is closed and opens in the other mode.
  QPointer<TF_BankaHrkRaporuF> Rapor(F);
  F = Ac("YBankaLikitAkisi1");
  EXPECT_TRUE(Rapor.isNull());
  ASSERT_NE(F, nullptr);
  EXPECT_TRUE(F->LikitAkisi());
  EXPECT_EQ(F->DKFormHeader1->Title(), QStringLiteral("Banka Likit Akışı"));
  const auto Varsayilanlar = [&] {
    EXPECT_EQ(F->ComboVADELI->Text(), QStringLiteral("Vadesiz"));
    EXPECT_EQ(F->DateVADE2->Date(), std::floor(double(gDkZenvaraGenel->ServerDate)));
    EXPECT_EQ(F->RadioTUTAR->ItemIndex(), 2);
    EXPECT_EQ(F->RadioODEME->ItemIndex(), 2);
  };
  Varsayilanlar();
  Tus(F->EditBBLKODU1, Qt::Key_F2);
  // Demand accounts due by today: not tomorrow's, not the time deposit, not the missing account.
  EXPECT_EQ(Kodlar(F->Arama_Q), (QStringList{"1", "2", "7"}));
  F->MDIWindow()->resize(1200, 640);
  Testing::Settle();
  EXPECT_FALSE(Testing::SaveScreenshot(F->MDIWindow()->grab(), QStringLiteral("F_BankaHrkRaporu_likit.png")).isEmpty());
  // Clearing keeps both defaults.
  F->ComboVADELI->SetItemIndex(0);
  F->RadioTUTAR->SetItemIndex(0);
  Tus(F->EditBBLKODU1, Qt::Key_F3);
  Varsayilanlar();
  // Clicked again in its own mode: the same window.
  Rapor = F;
  EXPECT_EQ(Ac("YBankaLikitAkisi1"), Rapor.data());
  // Back to the movement report: "Tümü" and no maturity bound.
  F = Ac("YBankaHareketRaporu1");
  EXPECT_TRUE(Rapor.isNull());
  ASSERT_NE(F, nullptr);
  EXPECT_FALSE(F->LikitAkisi());
  EXPECT_EQ(F->ComboVADELI->Text(), QStringLiteral("Tümü"));
  EXPECT_EQ(F->DateVADE2->Date(), 0);
}

TEST_F(F_BankaHrkRaporuTesti, FiltersTotalsOfASortedListAndTheMovementOnItsCard) {
  ASSERT_TRUE(Gir());
  Hesaplar();
  Hr(1, 11, 4, 100, 0);
  Hr(2, 11, 4, 0, 40);
  Hr(3, 22, 9, 25, 0);
  Hr(4, 22, 4, 0, 300);
  Calistir(QStringLiteral("UPDATE BANKAHR SET KARTTIPI=0, POS_TANIMI='P3', BLCRKODU=7 WHERE BLKODU=3"));
  Calistir(QStringLiteral("INSERT INTO CARI (BLKODU, CARIKODU, ADI, SOYADI) VALUES (7, 'C7', 'Ali', 'Can')"));
  TF_BankaHrkRaporuF *F = Ac("YBankaHareketRaporu1");
  ASSERT_NE(F, nullptr);
  // The list sorted by three columns; the totals still run (no sort clause in them).
  auto *Sira = dynamic_cast<TFR_FiltreSiralama *>(F->FindComponent(QStringLiteral("FR_FilterSort1")));
  ASSERT_NE(Sira, nullptr);
  int K = 0;
  for (const char *A : {"BANKA_ADI", "TUTAR_BORC", "BLKODU"}) {
    TDkLangComboBox *C = Sira->ComboSIRA(K++);
    int Yer = -1;
    for (int I = 0; I < C->FieldList().Count() && Yer < 0; ++I)
      if (C->FieldList().Strings(I).endsWith(QLatin1Char('.') + QString::fromLatin1(A)))
        Yer = I;
    ASSERT_GE(Yer, 0) << A << " " << C->FieldList().Text().toStdString();
    C->SetItemIndex(Yer);
  }
  Tus(F->EditBBLKODU1, Qt::Key_F2);
  EXPECT_TRUE(F->Arama_Q->SQL()->Text().contains(QStringLiteral("ORDER BY")));
  EXPECT_EQ(Kodlar(F->Arama_Q), (QStringList{"2", "1", "4", "3"}));
  EXPECT_TRUE(F->AltTop_T->IsEmpty());
  Tus(F->DKRXDBGrid1, Qt::Key_F2, Qt::ControlModifier);
  ASSERT_EQ(F->AltTop_T->RecordCount(), 1);
  EXPECT_DOUBLE_EQ(Sayi(F->AltTop_T, "TOPBORC"), 125);
  EXPECT_DOUBLE_EQ(Sayi(F->AltTop_T, "TOPALACAK"), 340);
  EXPECT_DOUBLE_EQ(Sayi(F->AltTop_T, "BAKIYE"), 215);
  EXPECT_EQ(Metin(F->AltTop_T, "BKYTR"), QStringLiteral("Alacak"));
  EXPECT_EQ(RaporVeriKumesi(QStringLiteral("BANKAALTTOPLAM")), F->AltTop_T);
  // The filters of the pages, each alone (cleared in between).
  QTest::keyClicks(F->EditHESAP_NO, QStringLiteral("TR22"));
  Tus(F->EditHESAP_NO, Qt::Key_Return);
  EXPECT_EQ(Kodlar(F->Arama_Q), (QStringList{"4", "3"}));
  EXPECT_TRUE(F->AltTop_T->IsEmpty()); // a new filter drops the totals
  Tus(F->EditHESAP_NO, Qt::Key_F3);
  F->RadioTUTAR->SetItemIndex(1); // "Bankaya Giren"
  Tus(F->EditBBLKODU1, Qt::Key_F2);
  EXPECT_EQ(Kodlar(F->Arama_Q), (QStringList{"1", "3"}));
  F->RadioODEME->SetItemIndex(0); // "Cari Kartlar": written from a current-account movement
  Tus(F->EditBBLKODU1, Qt::Key_F2);
  EXPECT_EQ(Kodlar(F->Arama_Q), (QStringList{"3"}));
  Tus(F->EditBBLKODU1, Qt::Key_F3);
  F->PageControl1->SetActivePage(F->TabHAREKET);
  QTest::keyClicks(F->EditPOS_TANIMI, QStringLiteral("P"));
  Tus(F->EditPOS_TANIMI, Qt::Key_Return);
  EXPECT_EQ(Kodlar(F->Arama_Q), (QStringList{"3"}));
  Tus(F->DKRXDBGrid1, Qt::Key_F2, Qt::ControlModifier);
  F->MDIWindow()->resize(1200, 640);
  Testing::Settle();
  EXPECT_FALSE(Testing::SaveScreenshot(F->MDIWindow()->grab(), QStringLiteral("F_BankaHrkRaporu_hareket.png")).isEmpty());
  // The account search beside the current-account keys: that account's movements at once.
  Tus(F->EditPOS_TANIMI, Qt::Key_F3);
  F->PageControl1->SetActivePage(F->TabCARI);
  Testing::Settle();
  {
    Testing::TModalDriver Surucu([](QWidget *W) {
      auto *A = dynamic_cast<TA_CariAraF *>(W);
      if (!A || !A->isVisible())
        return false;
      SecilenBlKodu = 7;
      A->SetModalResult(mrOk);
      return true;
    });
    QTest::mouseClick(F->BtnCariAra, Qt::LeftButton);
    Testing::Settle();
  }
  EXPECT_EQ(F->RadioODEME->ItemIndex(), 0);
  EXPECT_EQ(F->EditCBLKODU1->Text(), QStringLiteral("7"));
  EXPECT_EQ(F->EditCBLKODU2->Text(), QStringLiteral("7"));
  EXPECT_EQ(Kodlar(F->Arama_Q), (QStringList{"3"}));
  EXPECT_EQ(Metin(F->Arama_Q, "ADI"), QStringLiteral("Ali"));
  // The count "?" of the list's own conditions.
  QTest::mouseClick(F->BtnKAYIT_SAYI, Qt::LeftButton);
  EXPECT_EQ(F->StatusBar1->Panels(1)->Text(), QStringLiteral("1"));
  // "Hareketi Aç": the movement on the bank movement card.
  Tus(F->DKRXDBGrid1, Qt::Key_F8);
  ASSERT_NE(K_BankaHrkF, nullptr);
  EXPECT_EQ(K_BankaHrkF->HesapKodu(), 22);
  EXPECT_EQ(K_BankaHrkF->BankaHr_Ds->FieldByName(QStringLiteral("BLKODU"))->AsLargeInt(), 3);
  delete K_BankaHrkF;
  // An empty list opens nothing.
  QTest::keyClicks(F->EditPOS_TANIMI, QStringLiteral("X"));
  Tus(F->EditPOS_TANIMI, Qt::Key_Return);
  EXPECT_TRUE(F->Arama_Q->IsEmpty());
  Mesajlar.clear();
  Tus(F->DKRXDBGrid1, Qt::Key_F8);
  EXPECT_EQ(K_BankaHrkF, nullptr);
  EXPECT_EQ(Mesajlar, QStringList{QStringLiteral("Listelenmiş kayıt bulunamdı.")});
  Tus(F->DKRXDBGrid1, Qt::Key_F2, Qt::ControlModifier);
  EXPECT_TRUE(F->AltTop_T->IsEmpty());
}

TEST_F(F_BankaHrkRaporuTesti, TheBankCardsF7AndF8OpenTheReportFilteredOnItsAccount) {
  ASSERT_TRUE(Gir());
  Hesaplar();
  Hr(1, 11, 4, 100, 0);
  Hr(2, 22, 4, 50, 0, -1);
  Hr(3, 22, 4, 60, 0, 5);
  gKartBlKodu = 2;
  Genel::FormAc(K_BankaF);
  gKartBlKodu = -1;
  ASSERT_NE(K_BankaF, nullptr);
  ASSERT_EQ(K_BankaF->Banka_Ds->FieldByName(QStringLiteral("BLKODU"))->AsLargeInt(), 2);
  ASSERT_TRUE(K_BankaF->Hesap_Ds->Locate(QStringLiteral("BLKODU"), 22, {}));
  ASSERT_TRUE(K_BankaF->HareketRaporu->Enabled());
  Tus(K_BankaF->GridHesap, Qt::Key_F7);
  TF_BankaHrkRaporuF *F = F_BankaHrkRaporuF;
  ASSERT_NE(F, nullptr);
  EXPECT_FALSE(F->LikitAkisi());
  EXPECT_EQ(F->EditBANKA_ADI->Text(), QStringLiteral("ZIRAAT"));
  EXPECT_EQ(F->EditSUBESI->Text(), QStringLiteral("Merkez"));
  EXPECT_EQ(F->EditHESAP_NO->Text(), QStringLiteral("TR22"));
  EXPECT_EQ(Kodlar(F->Arama_Q), (QStringList{"2", "3"}));
  Tus(K_BankaF->GridHesap, Qt::Key_F8);
  F = F_BankaHrkRaporuF;
  ASSERT_NE(F, nullptr);
  EXPECT_TRUE(F->LikitAkisi());
  EXPECT_EQ(F->EditHESAP_NO->Text(), QStringLiteral("TR22"));
  EXPECT_EQ(Kodlar(F->Arama_Q), (QStringList{"2"}));
}

TEST_F(F_BankaHrkRaporuTesti, TheBalancesListOpensTheReportsWithTheirRightsOnlyAndTheRowsBankFilters) {
  Personel(31, QStringLiteral("AYSE"), QStringLiteral("ayse1"),
           {QStringLiteral("BANKAMENU"), QStringLiteral("BANKABAKIYELERRAPORU"),
            QStringLiteral("BANKALIKITTABLOSU"), QStringLiteral("BANKAHAREKETGORME"), QStringLiteral("BANKAHAREKETEKLE")});
  ASSERT_TRUE(Gir(QStringLiteral("AYSE"), QStringLiteral("ayse1")));
  Hesaplar();
  Hr(1, 22, 4, 100, 0, -1);
  // The menu follows the same rights.
  EXPECT_FALSE(AnaF->MenuItem(QStringLiteral("YBankaHareketRaporu1"))->Visible());
  EXPECT_TRUE(AnaF->MenuItem(QStringLiteral("YBankaLikitAkisi1"))->Visible());
  EXPECT_FALSE(AnaF->MenuItem(QStringLiteral("YPosveProvizyonRaporu1"))->Visible());
  AnaF->YBankaBakiyelerListesi1Click(nullptr);
  Testing::Settle();
  TF_BankaBakiyeF *B = F_BankaBakiyeF;
  ASSERT_NE(B, nullptr);
  EXPECT_TRUE(B->FormLoaded);
  EXPECT_EQ(B->DateVADE->Date(), std::floor(double(gDkZenvaraGenel->ServerDate)));
  B->MDIWindow()->resize(1200, 600);
  // The tool bar: "Kartını Aç", "Bn.Hr.Gr", "Hrk.Rap", "Likit Akisi", "Yazdır", ...
  QStringList Butonlar;
  for (int I = 0; I < B->ToolBar1->ButtonCount(); ++I)
    Butonlar << B->ToolBar1->Buttons(I)->Caption();
  EXPECT_EQ(Butonlar.mid(0, 5), (QStringList{QStringLiteral("Kartını Aç"), QStringLiteral("Bn.Hr.Gr"),
                                             QStringLiteral("Hrk.Rap"), QStringLiteral("Likit Akisi"),
                                             QStringLiteral("Yazdır")}));
  // Nothing listed yet.
  Mesajlar.clear();
  B->BankaLikitAkisi->Execute();
  EXPECT_EQ(Mesajlar, QStringList{QStringLiteral("Listelenmiş kayıt bulunamdı.")});
  EXPECT_EQ(F_BankaHrkRaporuF, nullptr);
  // "Banka Bul" (F5): the chosen account's bank filters, then the list.
  HesapSecilecek(22);
  Tus(B->EditBLKODU1, Qt::Key_F5);
  EXPECT_EQ(B->EditBANKA_ADI->Text(), QStringLiteral("ZIRAAT"));
  EXPECT_EQ(B->EditSUBESI->Text(), QStringLiteral("Merkez"));
  EXPECT_EQ(B->EditHESAP_NO->Text(), QStringLiteral("TR22"));
  Tus(B->EditBLKODU1, Qt::Key_F2);
  ASSERT_EQ(B->Arama_Q->RecordCount(), 1);
  QTest::mouseClick(B->BtnKAYIT_SAYI, Qt::LeftButton);
  EXPECT_EQ(B->StatusBar1->Panels(1)->Text(), QStringLiteral("1"));
  // Ctrl+F2: the subtotals.
  Tus(B->DKRXDBGrid1, Qt::Key_F2, Qt::ControlModifier);
  ASSERT_EQ(B->Alt_T->RecordCount(), 1);
  EXPECT_DOUBLE_EQ(Sayi(B->Alt_T, "TOPLAMBORC"), 100);
  Testing::Settle();
  EXPECT_FALSE(Testing::SaveScreenshot(B->MDIWindow()->grab(), QStringLiteral("F_BankaBakiye_butonlar.png")).isEmpty());
  // "Hrk.Rap" without its right.
  Mesajlar.clear();
  QTest::mouseClick(B->ToolBar1->Buttons(2), Qt::LeftButton);
  Testing::Settle();
  EXPECT_EQ(Mesajlar, QStringList{QStringLiteral("Bu işlem için yetkiniz yok.")});
  EXPECT_EQ(F_BankaHrkRaporuF, nullptr);
  // "Likit Akisi" with it: the flow with the row's bank filters, not run.
  QTest::mouseClick(B->ToolBar1->Buttons(3), Qt::LeftButton);
  Testing::Settle();
  TF_BankaHrkRaporuF *F = F_BankaHrkRaporuF;
  ASSERT_NE(F, nullptr);
  EXPECT_TRUE(F->LikitAkisi());
  EXPECT_EQ(F->EditBANKA_ADI->Text(), QStringLiteral("ZIRAAT"));
  EXPECT_EQ(F->EditSUBESI->Text(), QStringLiteral("Merkez"));
  EXPECT_EQ(F->EditHESAP_NO->Text(), QStringLiteral("TR22"));
  EXPECT_FALSE(F->Arama_Q->Active() && !F->Arama_Q->IsEmpty());
  Tus(F->EditBBLKODU1, Qt::Key_F2);
  EXPECT_EQ(Kodlar(F->Arama_Q), QStringList{"1"});
  // "Bn.Hr.Gr": a new movement of the row's account.
  QTest::mouseClick(B->ToolBar1->Buttons(1), Qt::LeftButton);
  Testing::Settle();
  ASSERT_NE(K_BankaHrkF, nullptr);
  EXPECT_EQ(K_BankaHrkF->HesapKodu(), 22);
  EXPECT_EQ(K_BankaHrkF->BankaHr_Ds->State(), dsInsert);
}

TEST_F(F_BankaHrkRaporuTesti, TheMovementReportFromTheBalancesListShowsTheFiltersAndAnEmptyList) {
  ASSERT_TRUE(Gir());
  Hesaplar();
  Hr(1, 22, 4, 100, 0);
  AnaF->YBankaBakiyelerListesi1Click(nullptr);
  Testing::Settle();
  TF_BankaBakiyeF *B = F_BankaBakiyeF;
  ASSERT_NE(B, nullptr);
  QTest::keyClicks(B->EditHESAP_NO, QStringLiteral("TR22"));
  Tus(B->EditHESAP_NO, Qt::Key_Return);
  ASSERT_EQ(B->Arama_Q->RecordCount(), 1);
  B->HareketRaporu->Execute();
  Testing::Settle();
  TF_BankaHrkRaporuF *F = F_BankaHrkRaporuF;
  ASSERT_NE(F, nullptr);
  EXPECT_FALSE(F->LikitAkisi());
  EXPECT_EQ(F->EditBANKA_ADI->Text(), QStringLiteral("ZIRAAT"));
  EXPECT_EQ(F->EditSUBESI->Text(), QStringLiteral("Merkez"));
  EXPECT_EQ(F->EditHESAP_NO->Text(), QStringLiteral("TR22"));
  EXPECT_TRUE(!F->Arama_Q->Active() || F->Arama_Q->IsEmpty());
  F->MDIWindow()->resize(1200, 640);
  Testing::Settle();
  EXPECT_FALSE(Testing::SaveScreenshot(F->MDIWindow()->grab(), QStringLiteral("F_BankaHrkRaporu_bakiyeden.png")).isEmpty());
}

} // namespace
