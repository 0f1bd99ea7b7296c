// The stay card's invoices inside the running program: a new row's defaults and the
// remembered line text, the amounts with and without VAT and accommodation tax, the save
// rules (buyer, counter "FT"), the guard on rows already sent and the stay text of the
// invoice reports.
#include "misafira/frontoffice/tests/K_RezKFixture.h"

#include "dklib/controls/DkDBEditU.h"
#include "dklib/controls/DkDBNavigatorU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "dklib/edoc/common/DkEGenelU.h"
#include "dklib/edoc/efatura/DkEFatura_OtelU.h"
#include "dklib/edoc/efatura/EStatetSender_OtelU.h"
#include "dklib/edoc/efatura/tests/OtelEFaturaFixture.h"
#include "dklib/edoc/efatura/tests/OtelEntegratorFixture.h"
#include "misafira/shell/D_GenelU.h"
#include "misafira/shell/GenelU.h"
#include "misafira/frontoffice/A_CariAraU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "testing/DkTestConnection.h"
#include "testing/EventLoop.h"
#include "testing/HookedDbConnection.h"
#include "testing/ModalWindow.h"
#include "platform/win/Shell.h"
#include "testing/Screenshot.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTimer>
#include <QTabBar>
#include <QTest>

#include <QDeadlineTimer>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>

namespace {

using namespace K_RezKFixture;

const QDateTime CGelis = QDateTime(QDate(2026, 3, 10), QTime(14, 0));
const QDateTime CGidis = QDateTime(QDate(2026, 3, 13), QTime(12, 0));

// The accounting rules of the program stand above the front office: here only the
// account-making is recorded.
struct TKayitliKurallar : TMuhasebeKurallari {
  QList<qint64> Hesaplar;
  void BankaHrEkle(TD_Genel &, bool, TDataSet *) override {}
  void KasaHareketEkle(TD_Genel &, TDataSet *, qint64, const QStringList &, const QStringList &) override {}
  void CariHrEnt_DsBeforePost(TD_Genel &, TDataSet *) override {}
  void CariHrEnt_DsBeforeDelete(TD_Genel &, TDataSet *) override {}
  bool EntegrasyonAyarla(TD_Genel &, TDataSet *, TDataSet *) override { return true; }
  void CariKartiOlustur(TD_Genel &, qint64 AMusteri) override { Hesaplar << AMusteri; }
};

class K_RezKFaturaTesti : public K_RezKartTesti {
protected:
  void TearDown() override {
    K_RezKartTesti::TearDown();
    MuhasebeKurallariKaydet(nullptr);
  }
  void SetUp() override {
    K_RezKartTesti::SetUp();
    MuhasebeKurallariKaydet(Kurallar);
    Oda101 = Oda(QStringLiteral("101"));
    Ali = Misafir(QStringLiteral("Ali"), QStringLiteral("Veli"));
    Ece = Misafir(QStringLiteral("Ece"), QStringLiteral("Su"));
  }
  bool Giris(const QString &AUser = QStringLiteral("SYSDBA"), const QString &APassword = OnBuroTest::CFabrikaSifresi) {
    if (!GirisYap(AUser, APassword))
      return false;
    AyarYaz(QStringLiteral("UCRETKONTROL=0, BAKIYEKONTROL=0, FATURAKONTROL=0, REZUCHESAPLA=0, RZFATURAKDVORAN=8, "
                           "RZFATURAKDVSABIT=0, KONAKLAMA_VERGISI_KULLAN=0, KONAKLAMA_VERGI_ORANI=2, "
                           "KONAKLAMA_UCRET_DAHIL=1"));
    return true;
  }
  // The card on a stored stay of Ali (and Ece) in room 101, its invoice page shown.
  TK_RezKF *Ac(double AUcret = 1180, bool AIkiMisafir = false) {
    QList<TYatakSatiri> S{{Ali, Oda101, 1, 1}};
    if (AIkiMisafir)
      S << TYatakSatiri{Ece, Oda101, 2, 0};
    Rez = Kayit(1, CGelis, CGidis, S, AUcret);
    TK_RezKF *F = KartAc(Rez);
    if (F) {
      // The user picks the invoice tab.
      QTabBar *Sekmeler = F->PageControl1->tabBar();
      QTest::mouseClick(Sekmeler, Qt::LeftButton, {}, Sekmeler->tabRect(F->PageControl1->indexOf(F->TabFatura)).center());
      Testing::Settle();
    }
    return F;
  }
  // Types into an edit of the invoice panel as the user does and leaves it.
  static void Yaz(TDBEdit *AEdit, const QString &AText) {
    // The panel's window takes the keys only once it is the active one (a loaded machine
    // shows it later).
    if (QApplication::activeWindow() != AEdit->window()) {
      Testing::ActivateWindow(AEdit->window());
    }
    QTest::mouseClick(AEdit, Qt::LeftButton);
    AEdit->selectAll();
    if (AText.isEmpty())
      QTest::keyClick(AEdit, Qt::Key_Delete);
    else
      QTest::keyClicks(AEdit, AText);
    QTest::keyClick(AEdit, Qt::Key_Tab);
  }
  // The current row in the invoice panel ("Fatura Bilgi"): AIslem fills it, "Tamam" closes it.
  static void SatirDuzenle(TK_RezKF *F, const std::function<void()> &AIslem) {
    auto Surucu = std::make_unique<Testing::TModalDriver>([&](QWidget *W) {
      if (!W->isAncestorOf(F->PanelFaturaBilgi))
        return false;
      AIslem();
      QTest::mouseClick(F->btnFaturaTamam, Qt::LeftButton);
      return true;
    });
    QTest::mouseClick(F->btnFaturaBilgi, Qt::LeftButton);
    Testing::Settle();
    EXPECT_TRUE(Surucu->Acted);
  }
  // A new row from the navigator, filled in the invoice panel as SatirDuzenle does.
  static void YeniSatir(TK_RezKF *F, const std::function<void()> &AIslem) {
    QTest::mouseClick(F->DBNavigatorFatura->Buttons(nbInsert), Qt::LeftButton);
    Testing::Settle();
    SatirDuzenle(F, AIslem);
  }
  static TField *Ft(const char *AName) { return K_RezKF->RzFatura_Ds->FieldByName(QString::fromLatin1(AName)); }
  QVariantMap Satir(const QString &AKosul) {
    auto C = Testing::OpenConnection(Yol);
    TADQuery Q;
    Q.SetConnection(C.get());
    Q.SQL()->SetText(QStringLiteral("SELECT * FROM RZFATURA WHERE %1").arg(AKosul));
    Q.Open();
    QVariantMap M;
    if (!Q.IsEmpty())
      for (TField *F : Q.Fields())
        M[F->FieldName()] = F->IsNull() ? QVariant() : F->Value();
    return M;
  }

  // A stored invoice row of the stay.
  void FaturaSatiriYaz(qint64 AKod, const char *AOdaNo, double AAra, double AOran, int ADahil,
                       const QVariant &AGuid = QVariant()) {
    Calistir(QStringLiteral("INSERT INTO RZFATURA (BLKODU, BLRZKODU, FATURANO, TICARIUNVAN, ODANO, MIKTAR, FIYAT, "
                            "ARATOPLAM, KDV_ORAN, KDV_TUTARI, TOPLAMTUTAR, KDVDAHIL, EFATURA_KULLAN, EFATURA_TURU, "
                            "EFATURA_DURUM, EFATURA_GUID) VALUES (?, ?, ?, 'Kaya Turizm', ?, 1, ?, ?, ?, ?, ?, ?, 0, 2, 0, ?)"),
             {AKod, Rez, QStringLiteral("F%1").arg(AKod), QString::fromLatin1(AOdaNo), AAra, AAra, AOran,
              AAra * AOran / 100, AAra * (1 + AOran / 100), ADahil, AGuid});
  }
  // A double click on the row ARow of the invoice grid, in column ACol.
  static void CiftTikla(TK_RezKF *F, int ARow, int ACol) {
    QAbstractItemView *G = F->GridFatura;
    const QRect R = G->visualRect(G->model()->index(ARow, ACol));
    QTest::mouseClick(G->viewport(), Qt::LeftButton, {}, R.center());
    QTest::mouseDClick(G->viewport(), Qt::LeftButton, {}, R.center());
    Testing::Settle();
  }

  // In the invoice panel: "Cari Bul", the search text typed and Enter (one account found
  // is taken).
  static void CariBul(TK_RezKF *F, const QString &AArama) {
    auto Arama = std::make_unique<Testing::TModalDriver>([&](QWidget *A) {
      auto *C = dynamic_cast<TA_CariAraF *>(A);
      if (!C)
        return false;
      C->EditARAMA->setFocus();
      QTest::keyClicks(C->EditARAMA, AArama);
      QTest::keyClick(C->EditARAMA, Qt::Key_Return);
      return true;
    });
    QTest::mouseClick(F->btnCariBul, Qt::LeftButton);
    Testing::Settle();
    EXPECT_TRUE(Arama->Acted) << AArama.toStdString();
  }
  // "KDV Dahil" (the first choice) or "KDV Hariç" from the keyboard.
  static void KdvSec(TK_RezKF *F, bool ADahil) {
    F->DBComboKDVDAHIL->setFocus();
    QTest::keyClick(F->DBComboKDVDAHIL, ADahil ? Qt::Key_Up : Qt::Key_Down);
    QTest::keyClick(F->DBComboKDVDAHIL, Qt::Key_Tab);
  }
  // The text of the invoice grid's cell in the row ARow under the column headed AHeader.
  // "<hidden>" when the column is not shown.
  static std::string Hucre(TK_RezKF *F, int ARow, const QString &AHeader) {
    QAbstractItemModel *M = F->GridFatura->model();
    for (int C = 0; C < M->columnCount(); ++C)
      if (M->headerData(C, Qt::Horizontal).toString() == AHeader)
        return F->GridFatura->isColumnHidden(C) ? "<hidden>" : M->index(ARow, C).data().toString().toStdString();
    return "<no column " + AHeader.toStdString() + ">";
  }
  // An amount in cents as the program shows it ("1.234,56").
  static std::string Kurus(qint64 AKurus) {
    return QLocale(QLocale::Turkish).toString(double(AKurus) / 100, 'f', 2).toStdString();
  }

  void GonderilmisSatir(bool Yetkili);
  std::shared_ptr<TKayitliKurallar> Kurallar = std::make_shared<TKayitliKurallar>();
  qint64 Oda101 = 0, Ali = 0, Ece = 0, Rez = 0;
};

} // namespace

TEST_F(K_RezKFaturaTesti, ANewRowStartsFromTheStayAndTheRememberedLineText) {
  ASSERT_TRUE(Giris());
  TK_RezKF *F = Ac(1180);
  ASSERT_TRUE(F);
  EXPECT_EQ(F->PageControl1->ActivePage(), F->TabFatura);
  // Entering the page makes sure the room owner has his account.
  EXPECT_EQ(Kurallar->Hesaplar, QList<qint64>{Ali});
  YeniSatir(F, [&] {
    EXPECT_DOUBLE_EQ(Ft("FIYAT")->AsFloat(), 1180);
    EXPECT_EQ(Ft("MIKTAR")->AsInteger(), 1);
    EXPECT_EQ(Ft("KDVDAHIL")->AsInteger(), 1);
    EXPECT_DOUBLE_EQ(Ft("KDV_ORAN")->AsFloat(), 8);
    EXPECT_EQ(Ft("ODANO")->AsString(), QStringLiteral("[101_1]"));
    EXPECT_EQ(Ft("BLRZKODU")->AsLargeInt(), Rez);
    // "KDV Hariç", price 100, quantity 3.
    F->DBComboKDVDAHIL->setFocus();
    QTest::keyClick(F->DBComboKDVDAHIL, Qt::Key_Down);
    QTest::keyClick(F->DBComboKDVDAHIL, Qt::Key_Tab);
    Yaz(F->DBEditFIYAT, QStringLiteral("100"));
    Yaz(F->DBEditMIKTAR, QStringLiteral("3"));
    Yaz(F->DBEditFATURA_KALEMI, QStringLiteral("Oda ve Kahvalti"));
    Yaz(F->DBEditTICARIUNVAN, QStringLiteral("Kaya Turizm"));
    EXPECT_FALSE(Testing::SaveScreenshot(F->PanelFaturaBilgi->window()->grab(), QStringLiteral("RezK_FaturaPaneli.png"))
                     .isEmpty());
  });
  EXPECT_EQ(F->RzFatura_Ds->State(), dsBrowse) << Mesajlar.join('|').toStdString();
  const QVariantMap S = Satir(QStringLiteral("BLRZKODU=%1").arg(Rez));
  ASSERT_FALSE(S.isEmpty());
  EXPECT_DOUBLE_EQ(S["ARATOPLAM"].toDouble(), 300);
  EXPECT_DOUBLE_EQ(S["KDV_TUTARI"].toDouble(), 24);
  EXPECT_DOUBLE_EQ(S["TOPLAMTUTAR"].toDouble(), 324);
  EXPECT_EQ(S["KDVDAHIL"].toInt(), 0);
  // The buyer's default account is the guest's (none here), the per-rate totals follow.
  EXPECT_EQ(S["BLCRKODU"].toLongLong(), 0);
  EXPECT_EQ(F->RxKDV->RecordCount(), 1);
  // The next row starts with the remembered line text and VAT choice.
  YeniSatir(F, [&] {
    EXPECT_EQ(Ft("FATURA_KALEMI")->AsString(), QStringLiteral("Oda ve Kahvalti"));
    EXPECT_EQ(Ft("KDVDAHIL")->AsInteger(), 0);
    Yaz(F->DBEditTICARIUNVAN, QStringLiteral("Kaya Turizm"));
  });
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM RZFATURA WHERE BLRZKODU=?"), {Rez}).toInt(), 2);
  F->resize(1000, 600);
  Testing::Settle();
  EXPECT_FALSE(Testing::SaveScreenshot(F->grab(), QStringLiteral("RezK_FaturaSayfasi.png")).isEmpty());
}

// Typing into "Fatura Kalemi" on an invoice page without rows starts a row with every key
// typed and asks for no guest; the navigator's new row, the clerk's request, does.
TEST_F(K_RezKFaturaTesti, TypingIntoAnEmptyInvoicePageAsksForNoGuest) {
  ASSERT_TRUE(Giris());
  TK_RezKF *F = Ac(1180);
  ASSERT_TRUE(F);
  ASSERT_TRUE(F->RzFatura_Ds->IsEmpty());
  SatirDuzenle(F, [&] {
    Yaz(F->DBEditFATURA_KALEMI, QStringLiteral("Oda ve Kahvalti"));
    Yaz(F->DBEditTICARIUNVAN, QStringLiteral("Kaya Turizm"));
  });
  EXPECT_EQ(ReddedilenMisafirSecimi, 0);
  const QVariantMap S = Satir(QStringLiteral("BLRZKODU=%1").arg(Rez));
  EXPECT_EQ(S.value(QStringLiteral("FATURA_KALEMI")).toString().toStdString(), "Oda ve Kahvalti")
      << Mesajlar.join('|').toStdString();
  EXPECT_EQ(S.value(QStringLiteral("TICARIUNVAN")).toString().toStdString(), "Kaya Turizm");
  QTest::mouseClick(F->DBNavigatorFatura->Buttons(nbInsert), Qt::LeftButton);
  Testing::Settle();
  EXPECT_EQ(ReddedilenMisafirSecimi, 1);
  F->RzFatura_Ds->Cancel();
  F->Rez_Ds->Cancel();
}

// A foreign guest without a T.C. number chosen as the buyer: his invoice proposes the number
// of foreign private buyers, 11111111111, which the clerk may change, and the address of his
// guest card; a Turkish guest, or a foreign one invoiced to a company, gets no such number.
TEST_F(K_RezKFaturaTesti, AForeignPrivateGuestIsProposedTheForeignBuyersNumberAndHisAddress) {
  ASSERT_TRUE(Giris());
  Calistir(QStringLiteral("UPDATE MUSTERI SET UYRUGU='GBR', ADRES='12 Baker Street, London', PAS_NO='P1234567' "
                          "WHERE BLKODU=?"),
           {Ali});
  Calistir(QStringLiteral("UPDATE MUSTERI SET UYRUGU='TC', ADRES='Çarşı Cad. 5, Bodrum' WHERE BLKODU=?"), {Ece});
  TK_RezKF *F = Ac(1180, true);
  ASSERT_TRUE(F);
  MisafirSeciminiReddet = false;
  // The guest list of a new row: the clerk takes the guest in the row ARow.
  auto Al = [&](int ARow) {
    auto Secim = std::make_unique<Testing::TModalDriver>([&, ARow](QWidget *L) {
      if (!L->isAncestorOf(F->PanelMisafirSec))
        return false;
      QTest::mouseDClick(F->GridMisafirSec->viewport(), Qt::LeftButton, {},
                         F->GridMisafirSec->visualRect(F->GridMisafirSec->model()->index(ARow, 0)).center());
      return true;
    });
    QTest::mouseClick(F->DBNavigatorFatura->Buttons(nbInsert), Qt::LeftButton);
    Testing::Settle();
    EXPECT_TRUE(Secim->Acted);
  };
  const int AliSatiri = F->RezMus_Ds->Locate(QStringLiteral("BLMUSTERIKODU"), Variant(qlonglong(Ali)))
                            ? F->RezMus_Ds->RecNo() - 1
                            : 0;
  Al(AliSatiri);
  ASSERT_EQ(F->RzFatura_Ds->State(), dsInsert);
  EXPECT_EQ(Ft("ADI")->AsString().toStdString(), "Ali");
  EXPECT_EQ(Ft("N_TCKIMLIKNO")->AsString().toStdString(), "11111111111");
  EXPECT_EQ(Ft("ADRES")->AsString().toStdString(), "12 Baker Street, London");
  // Shown in the panel, and changed there by the clerk.
  SatirDuzenle(F, [&] {
    EXPECT_EQ(F->DBEditN_TCKIMLIKNO->Text().toStdString(), "11111111111");
    EXPECT_EQ(F->DBEditADRES->Text().toStdString(), "12 Baker Street, London");
    Yaz(F->DBEditN_TCKIMLIKNO, QStringLiteral("22222222222"));
  });
  EXPECT_EQ(Satir(QStringLiteral("BLRZKODU=%1 AND ADI='Ali'").arg(Rez)).value(QStringLiteral("N_TCKIMLIKNO")).toString().toStdString(),
            "22222222222")
      << Mesajlar.join('|').toStdString();
  // Ece is Turkish: her address, no number.
  Al(1 - AliSatiri);
  EXPECT_EQ(Ft("ADI")->AsString().toStdString(), "Ece");
  EXPECT_TRUE(Ft("N_TCKIMLIKNO")->AsString().isEmpty());
  EXPECT_EQ(Ft("ADRES")->AsString().toStdString(), "Çarşı Cad. 5, Bodrum");
  F->RzFatura_Ds->Cancel();
  F->Rez_Ds->Cancel();
}

TEST_F(K_RezKFaturaTesti, VatInclusivePricesSplitByVatAndTheAccommodationTax) {
  struct TDurum {
    const char *Ayar;
    double AraToplam, Kdv, Kv, Toplam;
  } Durumlar[] = {
      {"KONAKLAMA_VERGISI_KULLAN=0", 1000, 180, 0, 1180},
      {"KONAKLAMA_VERGISI_KULLAN=1, KONAKLAMA_UCRET_DAHIL=1", 1180 / 1.20, 177, 19.67, 1180},
      // Outside the price the tax comes on top.
      {"KONAKLAMA_VERGISI_KULLAN=1, KONAKLAMA_UCRET_DAHIL=0", 1000, 180, 20, 1200},
  };
  ASSERT_TRUE(Giris());
  for (const TDurum &D : Durumlar) {
    SCOPED_TRACE(D.Ayar);
    AyarYaz(QString::fromLatin1(D.Ayar) + QStringLiteral(", PARA_HAS=2"));
    TK_RezKF *F = Ac(1180);
    ASSERT_TRUE(F);
    EXPECT_EQ(F->DBEditKV_TUTARI->isVisibleTo(F->PanelFaturaBilgi), D.Kv > 0);
    YeniSatir(F, [&] {
      Yaz(F->DBEditFaturaKDV, QStringLiteral("18"));
      Yaz(F->DBEditTICARIUNVAN, QStringLiteral("Kaya Turizm"));
      if (D.Kv > 0) {
        EXPECT_FALSE(Testing::SaveScreenshot(F->PanelFaturaBilgi->window()->grab(), QStringLiteral("RezK_FaturaVergi.png"))
                         .isEmpty());
      }
    });
    const QVariantMap S = Satir(QStringLiteral("BLRZKODU=%1").arg(Rez));
    ASSERT_FALSE(S.isEmpty()) << Mesajlar.join('|').toStdString();
    EXPECT_NEAR(S["ARATOPLAM"].toDouble(), D.AraToplam, 1e-9);
    EXPECT_NEAR(S["KDV_TUTARI"].toDouble(), D.Kdv, 1e-9);
    EXPECT_NEAR(S["KV_TUTARI"].toDouble(), D.Kv, 1e-9);
    EXPECT_NEAR(S["TOPLAMTUTAR"].toDouble(), D.Toplam, 1e-9);
    delete K_RezKF;
  }
}

TEST_F(K_RezKFaturaTesti, TheBuyerIsNeededAndTheCounterNumbersOnlyNewRowsWithoutNumber) {
  ASSERT_TRUE(Giris());
  // The hotel database's own counter of the module.
  Calistir(QStringLiteral("UPDATE SAYAC_TANIM SET BASEK='FT', SONEK='', BSMKSAYI=4, OTONO=7, OTOVER=1 WHERE MODUL='FT'"));
  TK_RezKF *F = Ac(500);
  ASSERT_TRUE(F);
  // A first name without surname or trade name is refused; the row stays in edit.
  YeniSatir(F, [&] { Yaz(F->DBEditADI, QStringLiteral("Ali")); });
  EXPECT_TRUE(Mesajlar.contains(QStringLiteral("Cari kart belirleyiniz."))) << Mesajlar.join('|').toStdString();
  EXPECT_EQ(F->RzFatura_Ds->State(), dsInsert);
  // With the surname it is accepted and numbered from the counter.
  Mesajlar.clear();
  Yaz(F->DBEditSOYADI, QStringLiteral("Veli"));
  QTest::mouseClick(F->DBNavigatorFatura->Buttons(nbPost), Qt::LeftButton);
  Testing::Settle();
  EXPECT_EQ(F->RzFatura_Ds->State(), dsBrowse) << Mesajlar.join('|').toStdString();
  const QString Ilk = Oku(QStringLiteral("SELECT FATURANO FROM RZFATURA WHERE BLRZKODU=? AND ADI='Ali'"), {Rez}).toString();
  EXPECT_FALSE(Ilk.isEmpty());
  EXPECT_EQ(Ilk, QStringLiteral("FT0007"));
  // A typed number stays; a trade name alone is a buyer.
  YeniSatir(F, [&] {
    Yaz(F->DBEditFATURANO, QStringLiteral("EL-1"));
    Yaz(F->DBEditTICARIUNVAN, QStringLiteral("Kaya Turizm"));
  });
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM RZFATURA WHERE FATURANO='EL-1'")).toInt(), 1);
  // A changed row whose number was emptied keeps it empty.
  F->RzFatura_Ds->Locate(QStringLiteral("FATURANO"), QVariant(QStringLiteral("EL-1")));
  SatirDuzenle(F, [&] { Yaz(F->DBEditFATURANO, QString()); });
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM RZFATURA WHERE BLRZKODU=? AND FATURANO IS NULL OR FATURANO=''"),
                {Rez})
                .toInt(),
            1);
  EXPECT_EQ(Oku(QStringLiteral("SELECT OTONO FROM SAYAC_TANIM WHERE MODUL='FT'")).toInt(), 8);
}

// A typed number that another invoice (also another stay's) holds is refused at the number,
// in any letter case and with blanks around it; the row stays in edit and takes another.
TEST_F(K_RezKFaturaTesti, ANumberAnotherInvoiceHasIsRefusedWhenTyped) {
  ASSERT_TRUE(Giris());
  Calistir(QStringLiteral("UPDATE SAYAC_TANIM SET BASEK='FT', SONEK='', BSMKSAYI=4, OTONO=7, OTOVER=1 WHERE MODUL='FT'"));
  Calistir(QStringLiteral("INSERT INTO RZFATURA (BLKODU, BLRZKODU, FATURANO, TICARIUNVAN) VALUES (900, 0, 'EL-1', "
                          "'Başka Konaklama')"));
  TK_RezKF *F = Ac(500);
  ASSERT_TRUE(F);
  const QString Red = QStringLiteral("Bu fatura numarası başka bir faturada kullanılmıştır; lütfen başka bir numara "
                                     "giriniz. (el-1)");
  YeniSatir(F, [&] {
    Yaz(F->DBEditFATURANO, QStringLiteral(" el-1 "));
    Yaz(F->DBEditTICARIUNVAN, QStringLiteral("Kaya Turizm"));
  });
  EXPECT_TRUE(Mesajlar.contains(Red)) << Mesajlar.join('|').toStdString();
  EXPECT_EQ(BalonKontrol(), F->DBEditFATURANO);
  EXPECT_EQ(F->RzFatura_Ds->State(), dsInsert);
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM RZFATURA WHERE BLRZKODU=?"), {Rez}).toInt(), 0);
  {
    // The card with the balloon at the number, as the clerk sees them.
    EXPECT_FALSE(Testing::SaveScreenshot(BalonluResim(F->window()), QStringLiteral("RezK_FaturaNoTekrar.png")).isEmpty());
  }
  // Another number: saved.
  Mesajlar.clear();
  SatirDuzenle(F, [&] { Yaz(F->DBEditFATURANO, QStringLiteral("EL-2")); });
  EXPECT_EQ(F->RzFatura_Ds->State(), dsBrowse) << Mesajlar.join('|').toStdString();
  EXPECT_EQ(Oku(QStringLiteral("SELECT FATURANO FROM RZFATURA WHERE BLRZKODU=?"), {Rez}).toString(), QStringLiteral("EL-2"));
  // A typed number takes nothing from the counter.
  EXPECT_EQ(Oku(QStringLiteral("SELECT OTONO FROM SAYAC_TANIM WHERE MODUL='FT'")).toInt(), 7);
}

// A database that once held a number twice has no unique index of the number. A second
// desk saves an invoice of the number the clerk types, and holds its transaction open
// while the clerk saves: the clerk's save waits in its own transaction for the other
// desk's hold of the invoice numbers (past the card's read of the number, which two
// desks pass together), sees the other desk's invoice once it is committed and is refused
// with the message at the number; one invoice has the number.
TEST_F(K_RezKFaturaTesti, ASecondDeskRacingTheSameNumberWithoutTheIndexLeavesOneInvoiceOfIt) {
  ASSERT_TRUE(Giris());
  Calistir(QStringLiteral("DROP INDEX UNQ_RZFATURA_FATURANO"));
  TK_RezKF *F = Ac(500);
  ASSERT_TRUE(F);
  const qint64 Masa =
      D_Genel->Ana_DB->ExecSQLScalar(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE")).toLongLong();
  // The other desk: its save of EL-5 held open until this desk's save waits for it.
  std::promise<void> Tutuldu;
  std::atomic<bool> BekleyenGoruldu{false};
  std::string DigerHata;
  std::thread Diger([&] {
    try {
      DbDriver::TDbConnectParams P;
      P.Database = Yol;
      P.UserName = Testing::CUser;
      P.Password = Testing::CPassword;
      auto C = DbDriver::CreateDbConnection(QStringLiteral("IB")), Gozcu = DbDriver::CreateDbConnection(QStringLiteral("IB"));
      C->Open(P);
      Gozcu->Open(P);
      const auto Calis = [](DbDriver::IDbConnection &AC, const QString &ASql, const QVector<QVariant> &AP = {}) {
        auto St = AC.Prepare(ASql);
        St->Execute(AP);
        const QVariant V = St->Columns().isEmpty() || !St->Fetch() ? QVariant() : St->Value(0);
        St->CloseCursor();
        return V;
      };
      C->StartTransaction();
      Calis(*C, DkEGenelU::FaturaNoTekilDenetimi(QStringLiteral("EL-5"), 901));
      Calis(*C, QStringLiteral("INSERT INTO RZFATURA (BLKODU, BLRZKODU, FATURANO, TICARIUNVAN) VALUES (901, 0, 'EL-5', "
                               "'Öteki Masa')"));
      Tutuldu.set_value();
      QDeadlineTimer Sinir(std::chrono::seconds(20));
      while (!Sinir.hasExpired()) {
        Gozcu->StartTransaction();
        const int N = Calis(*Gozcu, QStringLiteral("SELECT COUNT(*) FROM MON$STATEMENTS WHERE MON$ATTACHMENT_ID = ? AND "
                                                   "MON$STATE = 1 AND MON$SQL_TEXT STARTING WITH 'EXECUTE BLOCK'"),
                            {Masa})
                          .toInt();
        Gozcu->Commit(false);
        if (N > 0) {
          BekleyenGoruldu = true;
          break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      C->Commit(false);
    } catch (const std::exception &E) {
      DigerHata = E.what();
      try {
        Tutuldu.set_value();
      } catch (const std::exception &) {
      }
    }
  });
  Tutuldu.get_future().wait();
  YeniSatir(F, [&] {
    Yaz(F->DBEditFATURANO, QStringLiteral("EL-5"));
    Yaz(F->DBEditTICARIUNVAN, QStringLiteral("Kaya Turizm"));
  });
  Diger.join();
  EXPECT_TRUE(DigerHata.empty()) << DigerHata;
  EXPECT_TRUE(BekleyenGoruldu) << "this desk's save did not wait for the other desk's hold";
  EXPECT_TRUE(Mesajlar.contains(QStringLiteral("Bu fatura numarası başka bir faturada kullanılmıştır; lütfen başka bir "
                                               "numara giriniz. (EL-5)")))
      << Mesajlar.join('|').toStdString();
  EXPECT_EQ(BalonKontrol(), F->DBEditFATURANO);
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM RZFATURA WHERE TRIM(FATURANO)='EL-5'")).toInt(), 1);
  EXPECT_EQ(Oku(QStringLiteral("SELECT BLKODU FROM RZFATURA WHERE TRIM(FATURANO)='EL-5'")).toInt(), 901);
  EXPECT_NE(F->RzFatura_Ds->State(), dsBrowse);
  EXPECT_FALSE(Testing::SaveScreenshot(BalonluResim(F->window()), QStringLiteral("RezK_FaturaNoYaris.png")).isEmpty());
  // Another number: saved, the other desk's invoice as it was.
  Mesajlar.clear();
  SatirDuzenle(F, [&] { Yaz(F->DBEditFATURANO, QStringLiteral("EL-6")); });
  EXPECT_EQ(F->RzFatura_Ds->State(), dsBrowse) << Mesajlar.join('|').toStdString();
  EXPECT_EQ(Oku(QStringLiteral("SELECT FATURANO FROM RZFATURA WHERE BLRZKODU=?"), {Rez}).toString(), QStringLiteral("EL-6"));
}

namespace {

// The connections opened meanwhile go through a hooked driver (each one kept).
struct TKancaliBaglantilar {
  TKancaliBaglantilar() {
    TADConnection::DriverFactory = [this](const QString &ADriver) -> std::unique_ptr<DbDriver::IDbConnection> {
      auto H = std::make_unique<Testing::THookedDbConnection>(DbDriver::CreateDbConnection(ADriver));
      Hepsi << H.get();
      return H;
    };
  }
  ~TKancaliBaglantilar() { TADConnection::DriverFactory = nullptr; }
  // The hooked driver under AConnection now (nullptr when it has none).
  Testing::THookedDbConnection *Altinda(TADConnection *AConnection) const {
    for (Testing::THookedDbConnection *H : Hepsi)
      if (static_cast<DbDriver::IDbConnection *>(H) == AConnection->DbConnection())
        return H;
    return nullptr;
  }
  QList<Testing::THookedDbConnection *> Hepsi;
};

} // namespace

// A new invoice the clerk cancels takes no number; one whose save loses the database just
// before its commit (the attachment dropped) raises the counter nowhere: its number is
// the next invoice's, and the clerk's next save of the row takes it.
TEST_F(K_RezKFaturaTesti, ACancelledSaveUsesNoNumberAndALostOneKeepsItsRowForTheNextSave) {
  TKancaliBaglantilar Kancalar;
  ASSERT_TRUE(Giris());
  Calistir(QStringLiteral("UPDATE SAYAC_TANIM SET BASEK='FT', SONEK='', BSMKSAYI=4, OTONO=7, OTOVER=1 WHERE MODUL='FT'"));
  const auto OtoNo = [this] { return Oku(QStringLiteral("SELECT OTONO FROM SAYAC_TANIM WHERE MODUL='FT'")).toInt(); };
  TK_RezKF *F = Ac(500);
  ASSERT_TRUE(F);
  // Cancelled: the panel's row goes with the navigator's cancel.
  QTest::mouseClick(F->DBNavigatorFatura->Buttons(nbInsert), Qt::LeftButton);
  Testing::Settle();
  ASSERT_EQ(F->RzFatura_Ds->State(), dsInsert);
  QTest::mouseClick(F->DBNavigatorFatura->Buttons(nbCancel), Qt::LeftButton);
  Testing::Settle();
  EXPECT_EQ(F->RzFatura_Ds->State(), dsBrowse);
  EXPECT_EQ(OtoNo(), 7);
  // Lost just before the commit.
  Testing::THookedDbConnection *Ana = Kancalar.Altinda(D_Genel->Ana_DB);
  ASSERT_NE(Ana, nullptr);
  const QVariant Kimlik = D_Genel->Ana_DB->ExecSQLScalar(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"));
  const QString Veritabani = Yol;
  bool Koptu = false;
  // Once the number is taken, the next commit is the save's.
  Ana->OnPrepare = [Ana, &Koptu, Veritabani, Kimlik](QString &ASql) {
    if (!ASql.startsWith(QLatin1String("UPDATE SAYAC_TANIM SET OTONO=COALESCE")))
      return;
    Ana->BeforeCommit = [&Koptu, Veritabani, Kimlik] {
      Koptu = true;
      Testing::OpenConnection(Veritabani)->ExecSQL(
          QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = :ID"), {Kimlik});
    };
  };
  Mesajlar.clear();
  // The failed save's message boxes, read and closed as the clerk does.
  QStringList Kutular;
  QTimer Kapatici;
  QObject::connect(&Kapatici, &QTimer::timeout, [&] {
    QWidget *W = QApplication::activeModalWidget();
    if (!W || W->isAncestorOf(F->PanelFaturaBilgi) || !W->isVisible())
      return;
    QString Metin;
    for (QLabel *L : W->findChildren<QLabel *>())
      Metin += L->text();
    if (Metin.isEmpty())
      return; // not a message (the panel's window on its way out)
    Kutular << Metin;
    Testing::CloseModalWindow(W);
  });
  Kapatici.start(5);
  YeniSatir(F, [&] {
    Yaz(F->DBEditADI, QStringLiteral("Ali"));
    Yaz(F->DBEditSOYADI, QStringLiteral("Veli"));
  });
  ASSERT_TRUE(Koptu);
  EXPECT_TRUE(Kutular.join('|').contains(QStringLiteral("bağlantı koptuğu için işlem tamamlanamadı")))
      << Kutular.join('|').toStdString();
  EXPECT_EQ(OtoNo(), 7);
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM RZFATURA WHERE BLRZKODU=?"), {Rez}).toInt(), 0);
  EXPECT_TRUE(Ft("FATURANO")->AsString().isEmpty());
  // The card keeps the row that was not stored, for the next save.
  EXPECT_TRUE(F->RzFatura_Ds->UpdatesPending());
  EXPECT_EQ(Ft("ADI")->AsString(), QStringLiteral("Ali"));
  // The next save (the database there again, with the next invoice) stores it with that
  // number first; the new invoice takes the one after.
  Mesajlar.clear();
  Kutular.clear();
  YeniSatir(F, [&] {
    Yaz(F->DBEditADI, QStringLiteral("Ece"));
    Yaz(F->DBEditSOYADI, QStringLiteral("Su"));
  });
  EXPECT_EQ(F->RzFatura_Ds->State(), dsBrowse) << Mesajlar.join('|').toStdString() << Kutular.join('|').toStdString();
  EXPECT_TRUE(Kutular.isEmpty()) << Kutular.join('|').toStdString();
  EXPECT_FALSE(F->RzFatura_Ds->UpdatesPending());
  EXPECT_EQ(Oku(QStringLiteral("SELECT FATURANO FROM RZFATURA WHERE BLRZKODU=? AND ADI='Ali'"), {Rez}).toString(),
            QStringLiteral("FT0007"));
  EXPECT_EQ(Oku(QStringLiteral("SELECT FATURANO FROM RZFATURA WHERE BLRZKODU=? AND ADI='Ece'"), {Rez}).toString(),
            QStringLiteral("FT0008"));
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM RZFATURA WHERE BLRZKODU=?"), {Rez}).toInt(), 2);
  EXPECT_EQ(Ft("FATURANO")->AsString(), QStringLiteral("FT0008"));
  EXPECT_EQ(OtoNo(), 9);
}

// An e-document row already sent, tried to change from the navigator.
void K_RezKFaturaTesti::GonderilmisSatir(bool Yetkili) {
  Personel(40, QStringLiteral("ayse"), QStringLiteral("Parola-1"),
           {QStringLiteral("RZFATURAGORME"), QStringLiteral("RZFATURADUZENLE"), QStringLiteral("RZFATURAEKLE"),
            QStringLiteral("REZDUZENLE"), QStringLiteral("REZGORME"), QStringLiteral("REZEKLE")});
  ASSERT_TRUE(Yetkili ? Giris() : Giris(QStringLiteral("ayse"), QStringLiteral("Parola-1")));
  AyarYaz(QStringLiteral("EFATURA_KULLAN=1"));
  TK_RezKF *F = Ac(500);
  ASSERT_TRUE(F);
  Calistir(QStringLiteral("INSERT INTO RZFATURA (BLKODU, BLRZKODU, FATURANO, TICARIUNVAN, EFATURA_KULLAN, EFATURA_TURU, "
                          "EFATURA_DURUM) VALUES (900, ?, 'G1', 'Kaya', 1, 2, 2)"),
           {Rez});
  F->RezYukle();
  Sorular.clear();
  Mesajlar.clear();
  Cevap = mrNo;
  QTest::mouseClick(F->DBNavigatorFatura->Buttons(nbEdit), Qt::LeftButton);
  Testing::Settle();
  EXPECT_EQ(F->RzFatura_Ds->State(), dsBrowse);
  if (Yetkili) {
    ASSERT_EQ(Sorular.size(), 1);
    EXPECT_EQ(Sorular[0], QStringLiteral("Dikkat : Bu fatura; e-Fatura sistemine gönderilmiş.\r\nFatura üzerinde "
                                         "yapacağınız işlemler resmiyet kazanmayacaktır.\r\nDevam etmek istiyor musunuz?"));
    Cevap = mrYes;
    QTest::mouseClick(F->DBNavigatorFatura->Buttons(nbEdit), Qt::LeftButton);
    Testing::Settle();
    EXPECT_EQ(F->RzFatura_Ds->State(), dsEdit);
    F->RzFatura_Ds->Cancel();
  } else {
    EXPECT_TRUE(Sorular.isEmpty());
    EXPECT_EQ(Mesajlar, QStringList{QStringLiteral("GIB'e gönderilmiş faturalar üzerinde düzenleme yapılamaz!..")});
  }
}

TEST_F(K_RezKFaturaTesti, ASentRowIsChangedWithTheRightOnlyAfterTheQuestion) { GonderilmisSatir(true); }

TEST_F(K_RezKFaturaTesti, ASentRowIsNotChangedWithoutTheRight) { GonderilmisSatir(false); }

TEST_F(K_RezKFaturaTesti, TheStayTextNamesEveryGuestWithTheNights) {
  ASSERT_TRUE(Giris());
  TK_RezKF *F = Ac(500, true);
  ASSERT_TRUE(F);
  const QString T = F->GetFaturaDetay();
  EXPECT_EQ(T.count(QStringLiteral(" 3 Gece")), 2) << T.toStdString();
  EXPECT_TRUE(T.startsWith(QStringLiteral("Ali Veli 101 Nolu Odada "))) << T.toStdString();
  EXPECT_TRUE(T.contains(QStringLiteral("3 Gece , Ece Su 101 Nolu Odada "))) << T.toStdString();
  EXPECT_TRUE(T.endsWith(QStringLiteral("Gece  Kalmıştır."))) << T.toStdString();
  EXPECT_TRUE(T.contains(QStringLiteral(" Tarihleri Arasında 3 Gece"))) << T.toStdString();
}

namespace {

// The same card with the e-document services on, against the loopback DTP service.
class K_RezKEFaturaTesti : public K_RezKFaturaTesti {
protected:
  void SetUp() override {
    K_RezKFaturaTesti::SetUp();
    ASSERT_TRUE(Testing::TestCertificates().Error.isEmpty());
    Net::SetAdditionalTrustedCertificates(Testing::TestCertificates().CaPem);
    // The buyer's number is no registered e-invoice user: his invoices are e-archive ones.
    OtelEFaturaTest::Replies(Server, false);
    Server.Reply("CheckCustomerTaxId",
                 OtelEFaturaTest::Result("CheckCustomerTaxId", "<ServiceResult>Successful</ServiceResult>"
                                                               "<CustomerInfoList></CustomerInfoList>"));
    QFile F(Testing::Home() + QStringLiteral("efatura_server.txt"));
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(("dtp=" + Server.Url()).toUtf8());
    F.close();
    Calistir(QStringLiteral("UPDATE AYAR SET EFATURA_KULLAN=1, EARSIV_KULLAN=1, VERGINO='1234567890', "
                            "VERGIDAIRESI='Bodrum', BANKA='TR12 0006 4000 0011 2345 6789 01' WHERE BLKODU=1"));
    Calistir(QStringLiteral("INSERT INTO EFATURA_AYAR (BLKODU, ENTEGRATOR, FIRMA_KODU, WS_USER, WS_PWD, "
                            "OTMGONDER_EFATURA, OTMGONDER_EARSIV) VALUES (1, 1, 'FIRMA1', 'otel', "
                            "ENDECRYPT('Gizli-42', 8), 0, 1)"));
    Calistir(QStringLiteral("INSERT INTO CARI (BLKODU, CARIKODU, UNVANI, VERGI_DR, VERGI_NO, IL, ILCE, ULKESI, EMAIL, "
                            "EFATURA_KULLAN, EFATURA_ADR_CADDE, KAMU_KURUMU) VALUES (7, 'C7', 'Kaya Turizm 7', 'Konak', "
                            "'9876543210', 'İzmir', 'Konak', 'Türkiye', 'a@b.example', 2, 'Liman Cad. 3', 0)"));
  }
  // A stored e-archive row of the stay, ready to send.
  void EArsivSatiri(int AKod, int ADurum) {
    Calistir(QStringLiteral(
                 "INSERT INTO RZFATURA (BLKODU, BLRZKODU, BLCRKODU, FATURANO, FATURATARIHI, FATURASAATI, "
                 "FATURA_KALEMI, MIKTAR, FIYAT, ARATOPLAM, KDV_ORAN, KDV_TUTARI, TOPLAMTUTAR, KV_TUTARI, VERGINO, "
                 "TICARIUNVAN, KDVDAHIL, EFATURA_KULLAN, EFATURA_TURU, EFATURA_SENARYO, EFATURA_GONDTIPI, "
                 "EFATURA_TIPI, EFATURA_DURUM) VALUES (?, ?, 7, ?, CURRENT_DATE, '14:30:00', 'Konaklama Ücreti', 2, "
                 "500, 1000, 10, 100, 1100, 0, '9876543210', 'Kaya Turizm 7', 0, 1, 2, 1, 2, 'SATIS', ?)"),
             {AKod, Rez, QStringLiteral("OTL20260000000%1").arg(AKod), ADurum});
  }
  // Changes the quantity of the current row in its panel and closes it.
  static void MiktarDegistir(TK_RezKF *F, const QString &AMiktar) {
    SatirDuzenle(F, [&] { Yaz(F->DBEditMIKTAR, AMiktar); });
  }
  int Sayi(const QString &AOperation) { return int(Server.Operations().count(AOperation)); }

  Testing::TLoopbackSoapServer Server{TDkEFatura_DTP::ServiceNamespace()};
};

} // namespace

TEST_F(K_RezKEFaturaTesti, AfterTheSaveTheRowIsSentWhenTheUserSaysYes) {
  ASSERT_TRUE(Giris());
  AyarYaz(QStringLiteral("EFATURA_KULLAN=1"));
  TK_RezKF *F = Ac(500);
  ASSERT_TRUE(F);
  EArsivSatiri(60, 1);
  F->RezYukle();
  EXPECT_TRUE(F->DBCheckEFATURA->isVisibleTo(F->PanelFaturaBilgi));
  EXPECT_EQ(F->DBCheckEFATURA->Caption(), QStringLiteral("e-Arşiv"));
  QStringList Bildirimler;
  F->EBelgeGonderimMesaji = [&](bool AAbort, const QString &AMessage) {
    Bildirimler << (AAbort ? QStringLiteral("!") : QString()) + AMessage;
  };
  QStringList Eksikler;
  F->EksikBilgiGoster = [&](const QString &AText) { Eksikler << AText; };
  Sorular.clear();
  Cevap = mrYes;
  MiktarDegistir(F, QStringLiteral("3"));
  EXPECT_TRUE(Eksikler.isEmpty()) << Eksikler.join('|').toStdString();
  EXPECT_EQ(Sorular, QStringList{QStringLiteral("e-Arşiv gönderimi yapılsın mı?")});
  EXPECT_EQ(Bildirimler, QStringList{QStringLiteral("e-Arşiv gönderimi tamamlandı.")});
  EXPECT_EQ(Oku(QStringLiteral("SELECT EFATURA_DURUM FROM RZFATURA WHERE BLKODU=60")).toInt(), 2);
  EXPECT_EQ(Oku(QStringLiteral("SELECT EFATURA_TURU FROM RZFATURA WHERE BLKODU=60")).toInt(), 2);
  EXPECT_EQ(Oku(QStringLiteral("SELECT MIKTAR FROM RZFATURA WHERE BLKODU=60")).toInt(), 3);
  // A sent row is offered no more.
  Sorular.clear();
  Cevap = mrYes;
  MiktarDegistir(F, QStringLiteral("4"));
  EXPECT_EQ(Sorular.size(), 1); // only the sent-row question
}

// The send after a save takes the saved row by its key: another invoice to send of the
// stay, also one without a number as the saved one is, stays to be sent.
TEST_F(K_RezKEFaturaTesti, TheSendAfterASaveSendsTheSavedRowOnly) {
  ASSERT_TRUE(Giris());
  AyarYaz(QStringLiteral("EFATURA_KULLAN=1"));
  TK_RezKF *F = Ac(500);
  ASSERT_TRUE(F);
  EArsivSatiri(60, 1);
  EArsivSatiri(61, 1);
  Calistir(QStringLiteral("UPDATE RZFATURA SET FATURANO=NULL WHERE BLKODU IN (60, 61)"));
  F->RezYukle();
  ASSERT_TRUE(F->RzFatura_Ds->Locate(QStringLiteral("BLKODU"), QVariant(61)));
  F->EBelgeGonderimMesaji = [](bool, const QString &) {};
  Cevap = mrYes;
  MiktarDegistir(F, QStringLiteral("3"));
  EXPECT_EQ(Oku(QStringLiteral("SELECT EFATURA_DURUM FROM RZFATURA WHERE BLKODU=61")).toInt(), 2);
  EXPECT_EQ(Oku(QStringLiteral("SELECT EFATURA_DURUM FROM RZFATURA WHERE BLKODU=60")).toInt(), 1);
  EXPECT_EQ(Sayi(QStringLiteral("SendEArchiveData")), 1);
}

TEST_F(K_RezKEFaturaTesti, MissingDataRefuseTheSaveAndNoSettingMeansNoOffer) {
  ASSERT_TRUE(Giris());
  AyarYaz(QStringLiteral("EFATURA_KULLAN=1"));
  Calistir(QStringLiteral("UPDATE EFATURA_AYAR SET OTMGONDER_EARSIV=0"));
  TK_RezKF *F = Ac(500);
  ASSERT_TRUE(F);
  EArsivSatiri(61, 1);
  F->RezYukle();
  QStringList Eksikler;
  F->EksikBilgiGoster = [&](const QString &AText) { Eksikler << AText; };
  Sorular.clear();
  MiktarDegistir(F, QStringLiteral("3"));
  EXPECT_TRUE(Sorular.isEmpty());
  EXPECT_TRUE(Eksikler.isEmpty()) << Eksikler.join('|').toStdString();
  EXPECT_EQ(Oku(QStringLiteral("SELECT MIKTAR FROM RZFATURA WHERE BLKODU=61")).toInt(), 3);
  EXPECT_EQ(Sayi(QStringLiteral("SendInvoice")) + Sayi(QStringLiteral("SendEArchiveInvoice")), 0);
  // The seller's tax number gone: the builder's list comes and the row stays in edit.
  Calistir(QStringLiteral("UPDATE AYAR SET VERGINO=NULL WHERE BLKODU=1"));
  D_Genel->Ayar_Ds->Close();
  MiktarDegistir(F, QStringLiteral("5"));
  ASSERT_EQ(Eksikler.size(), 1);
  EXPECT_TRUE(Eksikler[0].startsWith(
      QStringLiteral("Aşağıda listelenen bilgiler eksiktir. Lütfen Kontrol Ediniz.\r\n\r\n")));
  EXPECT_EQ(F->RzFatura_Ds->State(), dsEdit);
  EXPECT_EQ(Oku(QStringLiteral("SELECT MIKTAR FROM RZFATURA WHERE BLKODU=61")).toInt(), 3);
}

// The buyer from the guest list (the trade name's button, a double click on the guest) with
// the account's e-document data: a number of EFATURA_FIRMA gives an e-invoice row, scenario 0
// becomes 1; then "e-Fatura Detaylar" lists the mailboxes of EFATURA_FIRMA (online query
// off), the first as "Varsayılan".
TEST_F(K_RezKEFaturaTesti, TheGuestBecomesTheBuyerAndTheDetailsListTheMailboxes) {
  ASSERT_TRUE(Giris());
  AyarYaz(QStringLiteral("EFATURA_KULLAN=1"));
  Calistir(QStringLiteral("INSERT INTO CARI (BLKODU, CARIKODU, BLMUSKODU, ADI, SOYADI, UNVANI, VERGI_DR, VERGI_NO, "
                          "ADRES, IL, ILCE, ULKESI, EMAIL, EFATURA_KULLAN, EFATURA_SENARYO, EFATURA_GONDTIPI, "
                          "EFATURA_HESAP, EFATURA_POSTA_KUTUSU, EFATURA_ADR_CADDE, KAMU_KURUMU) VALUES (8, 'C8', ?, "
                          "'Ali', 'Veli', 'Veli Ltd', 'Bodrum', '5556667778', 'Çarşı 1', 'Muğla', 'Bodrum', 'Türkiye', "
                          "'v@b.example', 0, 0, 0, 2, 'urn:mail:pk@veli', 'Çarşı Cad. 1', 0)"),
           {Ali});
  for (const auto &[Kod, No, Kutu] : {std::tuple{1, "5556667778", "urn:mail:a@veli"},
                                      std::tuple{2, "5556667778", "urn:mail:b@veli"},
                                      std::tuple{3, "1112223334", "urn:mail:x@baska"}})
    Calistir(QStringLiteral("INSERT INTO EFATURA_FIRMA (BLKODU, VERGI_NO, POSTA_KUTUSU) VALUES (?, ?, ?)"),
             {Kod, QString::fromLatin1(No), QString::fromLatin1(Kutu)});
  TK_RezKF *F = Ac(540, true);
  ASSERT_TRUE(F);
  ASSERT_TRUE(EDevletSorgusunuKapat());
  ASSERT_FALSE(Genel::EDevletSorguAktif());
  F->RezMus_Ds->First(); // Ali
  QStringList Eksikler;
  F->EksikBilgiGoster = [&](const QString &AText) { Eksikler << AText; };
  Cevap = mrNo; // no sending now
  QStringList Listeler;
  bool Iptal = false;
  YeniSatir(F, [&] {
    // The new row asked for its buyer from the guest list, which the user declined; now
    // the trade name's button asks again.
    EXPECT_EQ(ReddedilenMisafirSecimi, 1);
    MisafirSeciminiReddet = false;
    // The guest list: closed without OK it changes nothing; a double click on Ali takes him.
    auto Vazgec = std::make_unique<Testing::TModalDriver>([&](QWidget *L) {
      if (!L->isAncestorOf(F->PanelMisafirSec))
        return false;
      Testing::CloseModalWindow(L);
      Iptal = true;
      return true;
    });
    QTest::mouseClick(F->btnTicariUnvan, Qt::LeftButton);
    Testing::Settle();
    EXPECT_TRUE(Iptal);
    EXPECT_TRUE(Ft("ADI")->AsString().isEmpty());
    QStringList Basliklar;
    auto Secim = std::make_unique<Testing::TModalDriver>([&](QWidget *L) {
      if (!L->isAncestorOf(F->PanelMisafirSec))
        return false;
      // The guest lines as the stay's guest grid names them, not the fields' column names.
      for (int C = 0; C < F->GridMisafirSec->model()->columnCount(); ++C)
        if (const QString B = F->GridMisafirSec->model()->headerData(C, Qt::Horizontal).toString(); !B.isEmpty())
          Basliklar << B;
      EXPECT_FALSE(Testing::SaveScreenshot(L->window()->grab(), QStringLiteral("RezK_MisafirSec.png")).isEmpty());
      QTest::mouseDClick(F->GridMisafirSec->viewport(), Qt::LeftButton, {},
                         F->GridMisafirSec->visualRect(F->GridMisafirSec->model()->index(0, 0)).center());
      return true;
    });
    QTest::mouseClick(F->btnTicariUnvan, Qt::LeftButton);
    Testing::Settle();
    EXPECT_TRUE(Secim->Acted);
    EXPECT_EQ(Basliklar.join(QLatin1Char('|')), QStringLiteral("Hitap|Adı Soyadı|Oda No|Yatak No"));
    // "?" shows the details; the mailbox list's button fills it.
    EXPECT_TRUE(F->btnEFaturaDetay->isVisibleTo(F->PanelFaturaBilgi));
    auto Detay = std::make_unique<Testing::TModalDriver>([&](QWidget *D) {
      if (!D->isAncestorOf(F->PanelEFaturaDetay))
        return false;
      Listeler << QString::number(F->DBComboSENARYO->isEnabled()) + QString::number(F->DBComboGONDTIPI->isEnabled()) +
                      QString::number(F->DBComboPOSTA_KUTUSU->isEnabled()) +
                      QString::number(F->btnPostaKutusuDoldur->isEnabled());
      QTest::mouseClick(F->btnPostaKutusuDoldur, Qt::LeftButton);
      for (int I = 0; I < F->DBComboPOSTA_KUTUSU->Items().Count(); ++I)
        Listeler << F->DBComboPOSTA_KUTUSU->Items().Strings(I) + QLatin1Char('=') +
                        F->DBComboPOSTA_KUTUSU->Values().Strings(I);
      EXPECT_FALSE(Testing::SaveScreenshot(D->window()->grab(), QStringLiteral("RezK_EFaturaDetay.png")).isEmpty());
      QTest::mouseClick(F->btnEFaturaDetayTamam, Qt::LeftButton);
      return true;
    });
    QTest::mouseClick(F->btnEFaturaDetay, Qt::LeftButton);
    Testing::Settle();
    EXPECT_TRUE(Detay->Acted);
  });
  EXPECT_TRUE(Eksikler.isEmpty()) << Eksikler.join('|').toStdString();
  // Scenario and mailbox for an e-invoice, no delivery kind; the list of the number's aliases.
  EXPECT_EQ(Listeler, (QStringList{QStringLiteral("1011"), QStringLiteral("Varsayılan=urn:mail:a@veli"),
                                   QStringLiteral("urn:mail:b@veli=urn:mail:b@veli")}));
  const QVariantMap S = Satir(QStringLiteral("BLRZKODU=%1 AND ADI='Ali'").arg(Rez));
  ASSERT_FALSE(S.isEmpty());
  EXPECT_EQ(S.value("SOYADI").toString(), QStringLiteral("Veli"));
  EXPECT_EQ(S.value("BLCRKODU").toLongLong(), 8);
  EXPECT_EQ(S.value("TICARIUNVAN").toString(), QStringLiteral("Veli Ltd"));
  EXPECT_EQ(S.value("VERGINO").toString(), QStringLiteral("5556667778"));
  EXPECT_EQ(S.value("EFATURA_TURU").toInt(), 1); // EFATURA_FIRMA lists the number
  EXPECT_EQ(S.value("EFATURA_POSTA_KUTUSU").toString(), QStringLiteral("urn:mail:pk@veli"));
  EXPECT_EQ(S.value("EFATURA_KULLAN").toInt(), 1);
  EXPECT_EQ(S.value("EFATURA_SENARYO").toInt(), 1);
  EXPECT_EQ(S.value("EFATURA_GONDTIPI").toInt(), 1);
  EXPECT_EQ(S.value("EFATURA_HESAP").toInt(), 2);
  EXPECT_EQ(S.value("EFATURA_TIPI").toString(), QStringLiteral("SATIS"));
}

// "Cari Bul": the account found by typing and Enter becomes the buyer, its district and city
// under the address; the new row does not ask for a guest meanwhile and the card's flag comes back.
TEST_F(K_RezKFaturaTesti, TheAccountSearchGivesTheBuyer) {
  ASSERT_TRUE(Giris());
  Calistir(QStringLiteral("INSERT INTO CARI (BLKODU, CARIKODU, ADI, SOYADI, UNVANI, N_TCNO, VERGI_DR, VERGI_NO, ADRES, "
                          "IL, ILCE) VALUES (9, 'C9', 'Zeki', 'Yurt', 'Yurtsever Seyahat', '12345678901', 'Konak', "
                          "'4445556667', 'Liman Cad. 3', 'İzmir', 'Konak')"));
  TK_RezKF *F = Ac(540);
  ASSERT_TRUE(F);
  int KontrolIcinde = -1;
  YeniSatir(F, [&] {
    auto Arama = std::make_unique<Testing::TModalDriver>([&](QWidget *A) {
      auto *C = dynamic_cast<TA_CariAraF *>(A);
      if (!C)
        return false;
      KontrolIcinde = F->Kontrol;
      C->EditARAMA->setFocus();
      QTest::keyClicks(C->EditARAMA, QStringLiteral("Yurtsever"));
      QTest::keyClick(C->EditARAMA, Qt::Key_Return);
      return true;
    });
    QTest::mouseClick(F->btnCariBul, Qt::LeftButton);
    Testing::Settle();
    EXPECT_TRUE(Arama->Acted);
  });
  EXPECT_EQ(KontrolIcinde, 0);
  EXPECT_EQ(F->Kontrol, 1);
  const QVariantMap S = Satir(QStringLiteral("BLRZKODU=%1 AND BLCRKODU=9").arg(Rez));
  ASSERT_FALSE(S.isEmpty());
  EXPECT_EQ(S.value("ADI").toString() + QLatin1Char('|') + S.value("SOYADI").toString() + QLatin1Char('|') +
                S.value("TICARIUNVAN").toString() + QLatin1Char('|') + S.value("N_TCKIMLIKNO").toString() +
                QLatin1Char('|') + S.value("VERGIDAIRE").toString() + QLatin1Char('|') + S.value("VERGINO").toString(),
            QStringLiteral("Zeki|Yurt|Yurtsever Seyahat|12345678901|Konak|4445556667"));
  EXPECT_EQ(S.value("ADRES").toString(), QStringLiteral("Liman Cad. 3\r\nKonak İzmir"));
}

// A guest whose account is no e-invoice user and whose number no registered user has (online
// query off) becomes the buyer of an e-archive row; "e-Fatura Detaylar" then offers only the
// delivery kind.
TEST_F(K_RezKEFaturaTesti, AnUnregisteredGuestGivesAnEArchiveRow) {
  ASSERT_TRUE(Giris());
  AyarYaz(QStringLiteral("EFATURA_KULLAN=1"));
  Calistir(QStringLiteral("INSERT INTO CARI (BLKODU, CARIKODU, BLMUSKODU, ADI, SOYADI, VERGI_NO, EFATURA_KULLAN, "
                          "EFATURA_SENARYO) VALUES (10, 'C10', ?, 'Ece', 'Su', '1112223339', 0, 2)"),
           {Ece});
  TK_RezKF *F = Ac(540, true);
  ASSERT_TRUE(F);
  ASSERT_TRUE(EDevletSorgusunuKapat());
  QString Durum;
  auto Surucu = std::make_unique<Testing::TModalDriver>([&](QWidget *W) {
    if (!W->isAncestorOf(F->PanelFaturaBilgi))
      return false;
    MisafirSeciminiReddet = false;
    auto Secim = std::make_unique<Testing::TModalDriver>([&](QWidget *L) {
      if (!L->isAncestorOf(F->PanelMisafirSec))
        return false;
      QTest::keyClick(F->GridMisafirSec, Qt::Key_Down);
      QTest::mouseClick(F->btnMisafirSecTamam, Qt::LeftButton);
      return true;
    });
    QTest::mouseClick(F->btnTicariUnvan, Qt::LeftButton);
    Testing::Settle();
    EXPECT_TRUE(Secim->Acted);
    auto Detay = std::make_unique<Testing::TModalDriver>([&](QWidget *D) {
      if (!D->isAncestorOf(F->PanelEFaturaDetay))
        return false;
      Durum = QString::number(F->DBComboSENARYO->isEnabled()) + QString::number(F->DBComboGONDTIPI->isEnabled()) +
              QString::number(F->DBComboPOSTA_KUTUSU->isEnabled());
      QTest::mouseClick(F->btnEFaturaDetayTamam, Qt::LeftButton);
      return true;
    });
    QTest::mouseClick(F->btnEFaturaDetay, Qt::LeftButton);
    Testing::Settle();
    EXPECT_TRUE(Detay->Acted);
    Testing::CloseModalWindow(W);
    return true;
  });
  QTest::mouseClick(F->DBNavigatorFatura->Buttons(nbInsert), Qt::LeftButton);
  Testing::Settle();
  QTest::mouseClick(F->btnFaturaBilgi, Qt::LeftButton);
  Testing::Settle();
  EXPECT_TRUE(Surucu->Acted);
  EXPECT_EQ(Ft("ADI")->AsString() + Ft("SOYADI")->AsString(), QStringLiteral("EceSu"));
  EXPECT_EQ(Ft("BLCRKODU")->AsLargeInt(), 10);
  EXPECT_EQ(Ft("EFATURA_TURU")->AsInteger(), 2);
  EXPECT_EQ(Ft("EFATURA_KULLAN")->AsInteger(), 1);
  EXPECT_EQ(Ft("EFATURA_SENARYO")->AsInteger(), 2);
  EXPECT_EQ(Durum, QStringLiteral("010"));
  F->RzFatura_Ds->Cancel();
}

// Two rows marked on the merge column print as one collective invoice: both copies carry
// the same totals and the rooms run together, one row lists the VAT lines; the select-all
// button marks every row and then none.
TEST_F(K_RezKFaturaTesti, MarkedRowsMakeOneCollectiveInvoice) {
  ASSERT_TRUE(Giris());
  AyarYaz(QStringLiteral("PARA_HAS=2, PARAORAN=100, PARASIMGE='TL', PARAKUCUKSIMGE='Kr'"));
  TK_RezKF *F = Ac(500);
  ASSERT_TRUE(F);
  FaturaSatiriYaz(901, "[101_1]", 1000, 8, 0);
  FaturaSatiriYaz(902, "[102_1]", 500, 18, 1);
  FaturaSatiriYaz(903, "[103_1]", 100, 8, 0);
  F->RezYukle();
  Testing::Settle();
  ASSERT_EQ(F->RzFatura_Ds->RecordCount(), 3);
  QAbstractItemModel *M = F->GridFatura->model();
  // The user marks the first two rows; a second double click on the first takes its mark off
  // and a third puts it back.
  CiftTikla(F, 0, 0);
  CiftTikla(F, 1, 0);
  EXPECT_EQ(F->RxFatura->RecordCount(), 2);
  CiftTikla(F, 0, 0);
  EXPECT_EQ(F->RxFatura->RecordCount(), 1);
  CiftTikla(F, 0, 0);
  ASSERT_EQ(F->RxFatura->RecordCount(), 2);
  Testing::Settle();
  EXPECT_EQ(M->index(0, 0).data().toString(), QStringLiteral("X"));
  EXPECT_EQ(M->index(1, 0).data().toString(), QStringLiteral("X"));
  EXPECT_EQ(M->index(2, 0).data().toString(), QString());
  // A mark chooses what is printed: no invoice row and not the stay is changed.
  EXPECT_EQ(F->RzFatura_Ds->State(), dsBrowse) << Mesajlar.join('|').toStdString();
  EXPECT_EQ(F->Rez_Ds->State(), dsBrowse);

  // "Toplu Fatura Yazdır", enabled as the main form's report menu will do it.
  F->btnTopluFaturaYazdir->SetEnabled(true);
  F->btnFaturaYazdir->SetEnabled(true);
  QTest::mouseClick(F->btnTopluFaturaYazdir, Qt::LeftButton);
  EXPECT_TRUE(F->TopluFatura);
  TDataSet *Rx = F->RxFatura;
  QStringList Yazilar;
  for (Rx->First(); !Rx->Eof(); Rx->Next()) {
    EXPECT_NEAR(Rx->FieldByName("BFATURATOPLAMI")->AsFloat(), 1670, 1e-9);
    EXPECT_NEAR(Rx->FieldByName("BFATURAARATOPLAM")->AsFloat(), 1500, 1e-9);
    EXPECT_NEAR(Rx->FieldByName("BFATURAKDV")->AsFloat(), 170, 1e-9);
    EXPECT_EQ(Rx->FieldByName("KDVDAHIL_C")->AsBoolean(), Rx->FieldByName("BLKODU")->AsLargeInt() == 902);
    Yazilar << Rx->FieldByName("TOPLAMTUTAR_YAZIILE")->AsString();
    const QString Odalar = Rx->FieldByName("BFATURAODANO")->AsString();
    EXPECT_TRUE(Odalar == QStringLiteral("[101_1][102_1]") || Odalar == QStringLiteral("[102_1][101_1]"))
        << Odalar.toStdString();
  }
  ASSERT_EQ(Yazilar.size(), 2);
  EXPECT_EQ(Yazilar[0], Yazilar[1]);
  EXPECT_EQ(Yazilar[0], gDkZenvaraGenel->SayiyiYaziyaCevir(1670, 100, QStringLiteral("TL"), QStringLiteral("Kr")));
  EXPECT_FALSE(Yazilar[0].isEmpty());
  // One row of VAT lines over the stay's rates.
  ASSERT_EQ(F->RxFaturaOzel->RecordCount(), 1);
  const QStringList Oranlar = F->RxFaturaOzel->FieldByName("KDVORANI")->AsString().split(QStringLiteral("\r\n"));
  const QStringList Matrahlar = F->RxFaturaOzel->FieldByName("KDVMATRAHI")->AsString().split(QStringLiteral("\r\n"));
  const QStringList Tutarlar = F->RxFaturaOzel->FieldByName("HESAPLANANKDV")->AsString().split(QStringLiteral("\r\n"));
  ASSERT_EQ(Oranlar.size(), 2);
  const int Sekiz = Oranlar.indexOf(QStringLiteral("8"));
  ASSERT_GE(Sekiz, 0) << Oranlar.join('|').toStdString();
  EXPECT_EQ(Matrahlar.value(Sekiz), QStringLiteral("1100"));
  EXPECT_EQ(Tutarlar.value(Sekiz), QStringLiteral("88"));
  EXPECT_EQ(Oranlar.value(1 - Sekiz), QStringLiteral("18"));
  EXPECT_EQ(Matrahlar.value(1 - Sekiz), QStringLiteral("500"));
  // "Fatura Yazdır" prints the invoice rows again.
  QTest::mouseClick(F->btnFaturaYazdir, Qt::LeftButton);
  EXPECT_FALSE(F->TopluFatura);

  // Select all, then none.
  ASSERT_EQ(F->btnBirlestirTumu->Caption(), QStringLiteral("X"));
  QTest::mouseClick(F->btnBirlestirTumu, Qt::LeftButton);
  Testing::Settle();
  EXPECT_EQ(F->btnBirlestirTumu->Caption(), QStringLiteral("--"));
  EXPECT_EQ(F->RxFatura->RecordCount(), 3);
  QTest::mouseClick(F->btnBirlestirTumu, Qt::LeftButton);
  Testing::Settle();
  EXPECT_EQ(F->btnBirlestirTumu->Caption(), QStringLiteral("X"));
  EXPECT_EQ(F->RxFatura->RecordCount(), 0);
  EXPECT_EQ(F->RzFatura_Ds->State(), dsBrowse);
  EXPECT_FALSE(Testing::SaveScreenshot(F->grab(), QStringLiteral("RezK_TopluFatura.png")).isEmpty());
}

// In the invoice panel: a new first name gives the row the current guest line's room and
// bed; the buyer's tax number goes to the tax unit's.
// On a new hotel's settings (the sub-unit the hundredth, 1/100) an invoice of 1.234,56 TL
// carries its total in words to the kuruş, "... TL Ellialtı . Kr", not "Beş . Kr" (the
// tenth).
TEST_F(K_RezKFaturaTesti, ANewHotelWritesTheInvoiceTotalInWordsToTheKurus) {
  ASSERT_TRUE(Giris());
  EXPECT_EQ(Oku(QStringLiteral("SELECT PARAORAN FROM AYAR")).toInt(), 2);
  TK_RezKF *F = Ac(500);
  ASSERT_TRUE(F);
  FaturaSatiriYaz(901, "[101_1]", 1234.56, 0, 0);
  F->RezYukle();
  Testing::Settle();
  ASSERT_EQ(F->RzFatura_Ds->RecordCount(), 1);
  EXPECT_NEAR(Ft("TOPLAMTUTAR")->AsFloat(), 1234.56, 1e-9);
  EXPECT_EQ(Ft("TOPLAMTUTAR_YAZIILE")->AsString(), QStringLiteral("Binİkiyüzotuzdört . TL Ellialtı . Kr "));
}

TEST_F(K_RezKFaturaTesti, TheFirstNameGivesTheRoomAndTheTaxNumberGoesToTheTaxUnit) {
  ASSERT_TRUE(Giris());
  TK_RezKF *F = Ac(500);
  ASSERT_TRUE(F);
  FaturaSatiriYaz(911, "[999_9]", 100, 8, 0);
  F->RezYukle();
  Testing::Settle();
  SatirDuzenle(F, [&] {
    Yaz(F->DBEditVERGINO, QStringLiteral("1234567890"));
    EXPECT_EQ(Ft("ODANO")->AsString(), QStringLiteral("[999_9]"));
    Yaz(F->DBEditADI, QStringLiteral("Can"));
    EXPECT_EQ(Ft("ODANO")->AsString(), QStringLiteral("[101_1]"));
    QTest::mouseClick(F->btnVergiNoAktar, Qt::LeftButton);
    EXPECT_FALSE(Testing::SaveScreenshot(F->PanelFaturaBilgi->window()->grab(),
                                         QStringLiteral("RezK_FaturaPaneliOzelKod.png"))
                     .isEmpty());
  });
  const QVariantMap S = Satir(QStringLiteral("BLKODU=911"));
  EXPECT_EQ(S.value("ODANO").toString(), QStringLiteral("[101_1]")) << Mesajlar.join('|').toStdString();
  EXPECT_EQ(S.value("EFATURA_HBIRIMI_VERGINO").toString(), QStringLiteral("1234567890"));
}

// "e-Fatura PDF Görüntüle": a row never sent is refused; a sent one opens its PDF, and a
// PDF the integrator cannot give is reported.
TEST_F(K_RezKFaturaTesti, ThePdfOfASentRowOpensWithItsProgram) {
  ASSERT_TRUE(Giris());
  AyarYaz(QStringLiteral("EFATURA_KULLAN=1"));
  TK_RezKF *F = Ac(500);
  ASSERT_TRUE(F);
  FaturaSatiriYaz(921, "[101_1]", 100, 8, 0);
  FaturaSatiriYaz(922, "[101_1]", 100, 8, 0, QStringLiteral("6f1c2a4e-guid-var"));
  FaturaSatiriYaz(923, "[101_1]", 100, 8, 0, QStringLiteral("6f1c2a4e-guid-yok"));
  F->RezYukle();
  Testing::Settle();
  ASSERT_TRUE(F->PanelEFaturaPdf->isVisibleTo(F->PanelFatura));
  QString Klasor;
  Genel::EFaturaPDFDizini(Klasor);
  {
    QFile P(Klasor + QStringLiteral("6f1c2a4e-guid-var.PDF"));
    ASSERT_TRUE(P.open(QIODevice::WriteOnly));
    P.write("%PDF-1.4\n%%EOF\n");
  }
  QFile::remove(Klasor + QStringLiteral("6f1c2a4e-guid-yok.PDF"));
  QStringList Acilan;
  SetShellLauncher([&](const TShellStart &AStart) {
    Acilan << AStart.Document.toLocalFile();
    return 0;
  });
  struct TGeri {
    ~TGeri() { SetShellLauncher({}); }
  } Geri;
  struct TDurum {
    qint64 Kod;
    QString Mesaj;
    bool Acildi;
  } Durumlar[] = {
      {921, QStringLiteral("Aktif fatura e-Fatura değil yada e-Fatura gönderimi yapılmamış!"), false},
      {922, QString(), true},
      {923, QStringLiteral("PDF bulunamadı."), false},
  };
  for (const TDurum &D : Durumlar) {
    SCOPED_TRACE(D.Kod);
    Mesajlar.clear();
    Acilan.clear();
    ASSERT_TRUE(F->RzFatura_Ds->Locate(QStringLiteral("BLKODU"), QVariant(D.Kod)));
    QTest::mouseClick(F->btnEFaturaPdf, Qt::LeftButton);
    Testing::Settle();
    EXPECT_EQ(Mesajlar, D.Mesaj.isEmpty() ? QStringList() : QStringList{D.Mesaj});
    EXPECT_EQ(Acilan, D.Acildi ? QStringList{Klasor + QStringLiteral("6f1c2a4e-guid-var.PDF")} : QStringList());
    EXPECT_EQ(F->RzFatura_Ds->FieldByName("BLKODU")->AsLargeInt(), D.Kod);
  }
  // Without e-documents in use the button's panel is hidden.
  AyarYaz(QStringLiteral("EFATURA_KULLAN=0"));
  F->EFaturaKontrolleriAyarla();
  EXPECT_FALSE(F->PanelEFaturaPdf->isVisibleTo(F->PanelFatura));
}

// A VAT-included price typed into a new e-archive row: the card keeps the net amount and
// the VAT unrounded, the e-document check at the save accepts them (the document goes out
// in cents), and the grid shows every amount in the program's format.
TEST_F(K_RezKEFaturaTesti, AVatIncludedInvoiceIsSavedAndTheGridShowsItsAmounts) {
  ASSERT_TRUE(Giris());
  AyarYaz(QStringLiteral("EFATURA_KULLAN=1, PARA_HAS=2"));
  TK_RezKF *F = Ac(3000);
  ASSERT_TRUE(F);
  QStringList Eksikler;
  F->EksikBilgiGoster = [&](const QString &AText) { Eksikler << AText; };
  Sorular.clear();
  Cevap = mrNo;
  YeniSatir(F, [&] {
    CariBul(F, QStringLiteral("Kaya Turizm"));
    KdvSec(F, true);
    Yaz(F->DBEditFaturaKDV, QStringLiteral("18"));
  });
  EXPECT_TRUE(Eksikler.isEmpty()) << Eksikler.join('|').toStdString();
  ASSERT_EQ(F->RzFatura_Ds->State(), dsBrowse) << Mesajlar.join('|').toStdString();
  // Saved, and offered for sending.
  EXPECT_EQ(Sorular, QStringList{QStringLiteral("e-Arşiv gönderimi yapılsın mı?")});
  const QVariantMap S = Satir(QStringLiteral("BLRZKODU=%1").arg(Rez));
  ASSERT_FALSE(S.isEmpty());
  EXPECT_NEAR(S["ARATOPLAM"].toDouble(), 3000 / 1.18, 1e-9);
  EXPECT_NEAR(S["KDV_TUTARI"].toDouble(), 3000 / 1.18 * 0.18, 1e-9);
  EXPECT_DOUBLE_EQ(S["TOPLAMTUTAR"].toDouble(), 3000);
  EXPECT_EQ(S["KDVDAHIL"].toInt(), 1);
  EXPECT_EQ(S["BLCRKODU"].toLongLong(), 7);
  EXPECT_EQ(S["EFATURA_DURUM"].toInt(), 1);
  EXPECT_EQ(S["EFATURA_TURU"].toInt(), 2);
  Testing::Settle();
  EXPECT_EQ(Hucre(F, 0, QStringLiteral("Fiyat")), "3.000,00");
  EXPECT_EQ(Hucre(F, 0, QStringLiteral("Ara Toplam")), "2.542,37");
  EXPECT_EQ(Hucre(F, 0, QStringLiteral("KDV Tutarı")), "457,63");
  EXPECT_EQ(Hucre(F, 0, QStringLiteral("Toplam")), "3.000,00");
  EXPECT_EQ(Hucre(F, 0, QStringLiteral("KDV %")), "18");
  // Without the accommodation tax its column is not shown.
  EXPECT_EQ(Hucre(F, 0, QStringLiteral("Konaklama Vergisi")), "<hidden>");
  F->resize(1100, 600);
  Testing::Settle();
  EXPECT_FALSE(Testing::SaveScreenshot(F->grab(), QStringLiteral("RezK_FaturaKdvDahil.png")).isEmpty());
}

namespace {

// The card beside all three integrators of the hotel on loopback, with four buyers: a
// person known by the T.C. number (e-archive on paper), a company that is no e-invoice
// user (e-archive, electronic) and two registered companies (basic and commercial
// e-invoice).
class K_RezKEntegratorTesti : public K_RezKEFaturaTesti {
protected:
  void SetUp() override {
    K_RezKEFaturaTesti::SetUp();
    OtelEFaturaTest::TEntegrator::Dosyalar(Testing::Home(), {&Dtp, &Edm, &Izibiz});
    Calistir(QStringLiteral("UPDATE EFATURA_AYAR SET OTMGONDER_EFATURA=0, OTMGONDER_EARSIV=0"));
    Calistir(QStringLiteral("UPDATE CARI SET EFATURA_GONDTIPI=2 WHERE BLKODU=7"));
    Calistir(QStringLiteral("INSERT INTO CARI (BLKODU, CARIKODU, ADI, SOYADI, N_TCNO, IL, ILCE, ULKESI, EMAIL, "
                            "EFATURA_KULLAN, EFATURA_GONDTIPI, EFATURA_ADR_CADDE, KAMU_KURUMU) VALUES (21, 'C21', "
                            "'Ayşe', 'Demirci', '10000000146', 'Muğla', 'Bodrum', 'Türkiye', 'ayse@demirci.example', "
                            "2, 1, 'Çarşı Cad. 8', 0)"));
    for (const auto &[Kod, Unvan, No, Senaryo] :
         {std::tuple{23, "Deniz Tekstil A.Ş.", "1112223334", 1}, std::tuple{24, "Liman Lojistik Ltd.", "5556667778", 2}}) {
      const QString Kutu = QStringLiteral("urn:mail:defaultpk@%1.example").arg(Kod);
      Calistir(QStringLiteral("INSERT INTO CARI (BLKODU, CARIKODU, UNVANI, VERGI_DR, VERGI_NO, IL, ILCE, ULKESI, EMAIL, "
                              "EFATURA_KULLAN, EFATURA_SENARYO, EFATURA_POSTA_KUTUSU, EFATURA_ADR_CADDE, KAMU_KURUMU) "
                              "VALUES (?, ?, ?, 'Konak', ?, 'İzmir', 'Konak', 'Türkiye', 'muhasebe@firma.example', 1, "
                              "?, ?, 'Liman Cad. 3', 0)"),
               {Kod, QStringLiteral("C%1").arg(Kod), QString::fromUtf8(Unvan), QString::fromLatin1(No), Senaryo, Kutu});
      Calistir(QStringLiteral("INSERT INTO EFATURA_FIRMA (BLKODU, VERGI_NO, POSTA_KUTUSU) VALUES (?, ?, ?)"),
               {Kod, QString::fromLatin1(No), Kutu});
    }
  }
  const OtelEFaturaTest::TEntegrator &Entegrator(DkEGenelU::TEF_IntegratorType ATur) const {
    return ATur == DkEGenelU::IT_DTP ? Dtp : ATur == DkEGenelU::IT_EDM ? Edm : Izibiz;
  }
  OtelEFaturaTest::TEntegrator Dtp{1}, Edm{2}, Izibiz{3};
};

} // namespace

// Stays to the documents the integrators receive: a new invoice row of a stay of two
// guests and three nights typed into the card at VAT included and excluded, at 1, 10 and
// 20 %, without and with the accommodation tax (inside the price and on top of it), saved
// and sent. Each document is valid against the UBL 2.1 schema, adds up to the cent and
// carries the amounts of the invoice. The amounts are the document builder's, the same
// for every integrator: each case goes once, to DTP, EDM and İzibiz in turn, to the buyer
// it names; every integrator receives every kind of buyer, and every integrator and every
// buyer meet VAT included and excluded, without and with the accommodation tax.
TEST_F(K_RezKEntegratorTesti, StaysBecomeDocumentsThatAddUpForEveryIntegrator) {
  struct TAlici {
    const char *Arama;
    int Tur;
    const char *Profil;
    const char *Gonderim; // the e-archive's delivery
    const char *Kimlik;   // the buyer's number as written
  } Alicilar[] = {
      {"Demirci", 2, "EARSIVFATURA", "KAGIT", "<cbc:ID schemeID=\"TCKN\">10000000146</cbc:ID>"},
      {"Kaya Turizm", 2, "EARSIVFATURA", "ELEKTRONIK", "<cbc:ID schemeID=\"VKN\">9876543210</cbc:ID>"},
      {"Tekstil", 1, "TEMELFATURA", nullptr, "<cbc:ID schemeID=\"VKN\">1112223334</cbc:ID>"},
      {"Lojistik", 1, "TICARIFATURA", nullptr, "<cbc:ID schemeID=\"VKN\">5556667778</cbc:ID>"},
  };
  const struct {
    const char *Ayar; // the accommodation tax
    struct TDurum {
      bool Dahil;
      const char *Oran, *Fiyat, *Miktar;
      qint64 Net, Kdv, Kv, Toplam; // cents; Kv -1: no accommodation tax
      const char *BirimFiyat;
      int Alici; // the buyer of Alicilar
    };
    std::vector<TDurum> Durumlar;
  } Gruplar[] = {
      {"KONAKLAMA_VERGISI_KULLAN=0",
       {{false, "1", "333,33", "3", 99999, 1000, -1, 100999, "333.33", 0},
        {true, "1", "1234,56", "6", 733402, 7334, -1, 740736, "1222.3367", 2},
        {false, "10", "77,77", "7", 54439, 5444, -1, 59883, "77.77", 0},
        {true, "10", "1180", "1", 107273, 10727, -1, 118000, "1072.73", 3},
        {false, "20", "99,99", "6", 59994, 11999, -1, 71993, "99.99", 1},
        // Both halves of 3600.09 end in half a cent: the net amount is a cent below it.
        {true, "20", "1200,03", "3", 300007, 60002, -1, 360009, "1000.0233", 3}}},
      {"KONAKLAMA_VERGISI_KULLAN=1, KONAKLAMA_UCRET_DAHIL=1",
       {{false, "1", "450", "6", 270000, 2700, 5400, 278100, "450", 2},
        {true, "1", "1180", "3", 343689, 3437, 6874, 354000, "1145.63", 0},
        {false, "10", "123,45", "7", 86415, 8642, 1728, 96785, "123.45", 2},
        {true, "10", "1180", "1", 105357, 10536, 2107, 118000, "1053.57", 1},
        {false, "20", "87,65", "3", 26295, 5259, 526, 32080, "87.65", 3},
        {true, "20", "2500", "6", 1229508, 245902, 24590, 1500000, "2049.18", 1}}},
      {"KONAKLAMA_VERGISI_KULLAN=1, KONAKLAMA_UCRET_DAHIL=0",
       {{true, "10", "1180", "3", 321818, 32182, 6436, 360436, "1072.7267", 0}}},
  };
  const DkEGenelU::TEF_IntegratorType Turler[] = {DkEGenelU::IT_DTP, DkEGenelU::IT_EDM, DkEGenelU::IT_IZIBIZ};
  std::string Neden;
  if (!OtelEFaturaTest::HaveSchemaTools(Neden))
    GTEST_SKIP() << Neden;
  ASSERT_TRUE(Giris());
  // The registered users are those of the stored list.
  ASSERT_TRUE(EDevletSorgusunuKapat());
  int Sira = 0;
  QMap<int, QSet<int>> Gorulen; // integrator -> buyers it received
  int GrupNo = 0;
  for (const auto &Grup : Gruplar) {
    SCOPED_TRACE(Grup.Ayar);
    ++GrupNo;
    AyarYaz(QString::fromLatin1(Grup.Ayar) + QStringLiteral(", EFATURA_KULLAN=1, PARA_HAS=2, KONAKLAMA_VERGI_ORANI=2"));
    TK_RezKF *F = Ac(1180, true);
    ASSERT_TRUE(F);
    QStringList Eksikler;
    F->EksikBilgiGoster = [&](const QString &AText) { Eksikler << AText; };
    for (const auto &D : Grup.Durumlar) {
      const DkEGenelU::TEF_IntegratorType Tur = Turler[Sira++ % 3];
      const int Alici = D.Alici;
      const TAlici &A = Alicilar[Alici];
      SCOPED_TRACE(std::string(D.Dahil ? "KDV dahil " : "KDV hariç ") + D.Fiyat + " x " + D.Miktar + " %" + D.Oran +
                   ", " + A.Arama + ", " + DkEGenelU::IntegratorCode(Tur).toStdString());
      Gorulen[Tur].insert(Alici);
      // The clerk types the row.
      YeniSatir(F, [&] {
        CariBul(F, QString::fromUtf8(A.Arama));
        KdvSec(F, D.Dahil);
        Yaz(F->DBEditFaturaKDV, QString::fromLatin1(D.Oran));
        Yaz(F->DBEditFIYAT, QString::fromLatin1(D.Fiyat));
        Yaz(F->DBEditMIKTAR, QString::fromLatin1(D.Miktar));
      });
      ASSERT_TRUE(Eksikler.isEmpty()) << Eksikler.join('|').toStdString();
      ASSERT_EQ(F->RzFatura_Ds->State(), dsBrowse) << Mesajlar.join('|').toStdString();
      const qint64 Kod = Ft("BLKODU")->AsLargeInt();
      ASSERT_EQ(Ft("EFATURA_TURU")->AsInteger(), A.Tur);
      Testing::Settle();
      const int Satir = F->GridFatura->currentIndex().row();
      EXPECT_EQ(Hucre(F, Satir, QStringLiteral("Toplam")), Kurus(D.Toplam));
      EXPECT_EQ(Hucre(F, Satir, QStringLiteral("Konaklama Vergisi")), D.Kv >= 0 ? Kurus(D.Kv) : "<hidden>");
      // Sent as the e-document list sends it, through the integrator of the settings.
      Calistir(QStringLiteral("UPDATE EFATURA_AYAR SET ENTEGRATOR=?"), {int(Tur)});
      EStatetSender_OtelU::TSendStatus Sonuc;
      {
        TEStatetSender_Otel Gonderici;
        Gonderici.PDFBeklemeMs = 0;
        Gonderici.SetComponent(QStringLiteral("MSF"), 0, 0, gDkZenvaraGenel, nullptr, D_Genel->Ana_DB, nullptr);
        ASSERT_EQ(Gonderici.EFatura()->IntegratorType(), Tur);
        Sonuc = Gonderici.SendInovice(Kod);
      }
      ASSERT_TRUE(Sonuc.Sonuc) << Sonuc.Mesaj.toStdString();
      EXPECT_EQ(Oku(QStringLiteral("SELECT EFATURA_DURUM FROM RZFATURA WHERE BLKODU=?"), {Kod}).toInt(), 2);
      const QString Belge = Entegrator(Tur).SonBelge(A.Tur == 2);
      ASSERT_FALSE(Belge.isEmpty());
      const QStringList Hatalar = OtelEFaturaTest::SchemaErrors(Belge, Tur);
      EXPECT_TRUE(Hatalar.isEmpty()) << Hatalar.join('\n').toStdString();
      const OtelEFaturaTest::TDocumentTotals T = OtelEFaturaTest::DocumentTotals(Belge);
      EXPECT_TRUE(T.Problems.isEmpty()) << T.Problems.join('\n').toStdString();
      EXPECT_EQ(T.Payable, D.Toplam);
      EXPECT_EQ(T.LineExtension, D.Net);
      EXPECT_EQ(T.Subtotals.value(QStringLiteral("0015")), D.Kdv);
      EXPECT_EQ(T.Subtotals.contains(QStringLiteral("0059")), D.Kv >= 0);
      EXPECT_EQ(T.Subtotals.value(QStringLiteral("0059")), std::max<qint64>(D.Kv, 0));
      EXPECT_EQ(T.Price.toStdString(), D.BirimFiyat);
      EXPECT_EQ(T.ProfileID.toStdString(), A.Profil);
      EXPECT_TRUE(Belge.contains(QString::fromLatin1(A.Kimlik)));
      if (A.Gonderim) {
        EXPECT_TRUE(Belge.contains(QStringLiteral("<cbc:DocumentType>%1</cbc:DocumentType>").arg(QLatin1String(A.Gonderim))));
      }
    }
    F->resize(1100, 600);
    Testing::Settle();
    EXPECT_FALSE(Testing::SaveScreenshot(F->grab(), QStringLiteral("RezK_FaturaEntegratorler%1.png").arg(GrupNo)).isEmpty());
    delete K_RezKF;
  }
  // Every integrator received every kind of buyer.
  for (DkEGenelU::TEF_IntegratorType Tur : Turler)
    EXPECT_EQ(Gorulen.value(Tur).size(), 4) << DkEGenelU::IntegratorCode(Tur).toStdString();
}
