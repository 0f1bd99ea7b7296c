#pragma once
// A new hotel's first day as a newcomer types and clicks it, step by step, on a program folder
// as the set-up leaves it: the sign-in as SYSDBA asking for the company data in "Genel
// Ayarlar", the room type and the rooms 101 and 102 through the menu "Oda Yönetimi", the
// identity notifications switched on in "Özel Ayarlar", a new stay on 101 from the rack (its
// type and daily price from the room) with a new guest typed in the guest card, its state
// chosen in "Durumu" and saved, the check-in notification queued. The tests put the steps
// together (the first day of the front office; the whole day with the folio, the payment
// and the invoice where the accounting side is linked) and read every step's rows back by
// SQL. The workstation may sign in on a database server (SunucuyaBaglan).
#include "misafira/frontoffice/K_MusteriU.h"
#include "misafira/frontoffice/K_OdaTipiU.h"
#include "misafira/frontoffice/K_OdaU.h"
#include "misafira/frontoffice/K_RezKU.h"
#include "misafira/frontoffice/K_RezervasyonU.h"
#include "misafira/frontoffice/OnBuroU.h"
#include "misafira/frontoffice/tests/K_OdaKartFixture.h"
#include "misafira/frontoffice/tests/RafTestAraclari.h"
#include "misafira/shell/tests/AnaFormFixture.h"

#include "dklib/ZenvaraSirketGenel/ALK_PasswordU.h"
#include "dklib/ZenvaraSirketGenel/DkKPasswordU.h"
#include "dklib/controls/DkDBEditU.h"
#include "dklib/controls/DkDBNavigatorU.h"
#include "dklib/controls/DkPopupU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "misafira/shell/K_OzelAyarlarU.h"
#include "misafira/shell/K_PrgAyarU.h"
#include "platform/db/ADQuery.h"
#include "platform/db/Fields.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"
#include "testing/DkTestConnection.h"
#include "testing/FreePort.h"
#include "testing/Keys.h"
#include "testing/ModalWindow.h"
#include "testing/Screenshot.h"
#include "testing/TestHome.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTest>

#include <functional>
#include <memory>

namespace IlkGunTest {

class TIlkGunYolu : public ShellTest::TAnaFormTesti {
protected:
  void SetUp() override {
    OnBuro::OnBuroKaydet();
    // The workstation settings ./run.sh writes (the classic menu bar); the automatic
    // backup at the sign-in has tests of its own.
    Yol = OnBuroTest::ProgramKlasoruHazirla("[DkStored]\r\nUSTMENU=True\r\nOTOYEDEK=False\r\n");
    TAnaFormTesti::SetUp();
  }

  void TearDown() override {
    delete K_MusteriF;
    delete K_RezKF;
    delete K_RezervasyonF;
    delete K_OdaTipiF;
    delete K_OdaF;
    ShellTest::TGirisSurucusu::Kapat();
    TAnaFormTesti::TearDown();
  }

  // The workstation works on the database server AServer ("host/port") with the data folder
  // of the program folder, and the administrator signs in with the server's password, as
  // the sign-in dialog's settings keep it.
  void SunucuyaBaglan(const QString &AServer, const QString &AParola) {
    TKPasswordData D;
    AnaF->DkKPassword1->IniYukle(D);
    D.ServerCalisma = true;
    D.DBServer = AServer;
    // The program server this desk becomes listens where no other test's does.
    D.ServerPort = QString::number(Testing::FreeTcpPort());
    D.GuncellemePortu = QString::number(Testing::FreeTcpPort());
    AnaF->DkKPassword1->IniKaydet(D);
    Sifre = AParola;
    Sunucu = AServer;
  }

  // A connection of the test's own to the hotel database (on the server when the
  // workstation works there).
  std::unique_ptr<TADConnection> Baglanti() { return Testing::OpenConnection(Yol, Sunucu, Testing::CUser, Sifre); }

  QVariantList Satir(const QString &ASql) {
    auto C = Baglanti();
    TADQuery Q;
    Q.SetConnection(C.get());
    Q.SQL()->SetText(ASql);
    Q.Open();
    QVariantList L;
    if (!Q.IsEmpty())
      for (TField *F : Q.Fields())
        L << (F->IsNull() ? QVariant() : F->Value());
    return L;
  }
  QString Metin(const QString &ASql) {
    QStringList L;
    for (const QVariant &V : Satir(ASql))
      L << V.toString();
    return L.join(QLatin1Char('|'));
  }
  std::string Mesajlari() const { return Mesajlar.join(QLatin1Char('\n')).toStdString(); }

  void Resim(QWidget *AWidget, const QString &AName) {
    if (Resimler)
      Testing::SaveScreenshot(AWidget->grab(), AName);
  }

  // A click into an edit, its text selected and replaced by what is typed.
  static void Yaz(QWidget *AEdit, const QString &AText) {
    QTest::mouseClick(AEdit, Qt::LeftButton);
    QTest::keyClick(AEdit, Qt::Key_A, Qt::ControlModifier);
    if (!AText.isEmpty())
      Testing::TypeText(AEdit, AText);
  }
  static void Tikla(QWidget *AButton) { QTest::mouseClick(AButton, Qt::LeftButton); }
  // The user and the password typed, "Tamam" clicked; true when the dialog closed.
  bool GirisDene(TALK_PasswordF *F) {
    Yaz(F->EditUser, QStringLiteral("SYSDBA"));
    Yaz(F->EditPass, Sifre);
    Tikla(F->BtnTamam);
    return F->ModalResult() == mrOk;
  }
  // A choice from a drop-down box: its list opened with a click, the arrow keys to
  // AText, Enter.
  static void Sec(QComboBox *ABox, const QString &AText) {
    QTest::mouseClick(ABox, Qt::LeftButton);
    QAbstractItemView *Liste = ABox->view();
    ASSERT_TRUE(Testing::WaitFor([Liste] { return Liste->isVisible(); }));
    const int Hedef = ABox->findText(AText, Qt::MatchStartsWith);
    ASSERT_GE(Hedef, 0) << AText.toStdString();
    for (int I = 0; I < ABox->count() && Liste->currentIndex().row() != Hedef; ++I)
      QTest::keyClick(Liste, Liste->currentIndex().row() < Hedef ? Qt::Key_Down : Qt::Key_Up);
    QTest::keyClick(Liste, Qt::Key_Return);
    ASSERT_TRUE(Testing::WaitFor([Liste] { return !Liste->isVisible(); }));
    Testing::Settle();
    EXPECT_TRUE(ABox->currentText().startsWith(AText)) << ABox->currentText().toStdString();
  }
  // A menu of the menu bar and its sub-menus opened with clicks, the last item clicked.
  void MenudenSec(const QList<TMenuItem *> &AYol) {
    QMenuBar *Bar = AnaF->findChild<QMenuBar *>();
    ASSERT_TRUE(Bar && Bar->isVisible());
    QTest::mouseClick(Bar, Qt::LeftButton, {}, Bar->actionGeometry(AYol.first()->QtAction()).center());
    for (qsizetype I = 1; I < AYol.size(); ++I) {
      QMenu *M = AYol.at(I - 1)->QtMenu();
      ASSERT_TRUE(Testing::WaitFor([M] { return M->isVisible(); }));
      QTest::mouseClick(M, Qt::LeftButton, {}, M->actionGeometry(AYol.at(I)->QtAction()).center());
    }
    Testing::Settle();
  }
  // The window that came up gets the keyboard, as a window manager gives it to a new
  // window (the offscreen platform has none and leaves it with the main form).
  static void Etkinlestir(QWidget *AWindow) {
    AWindow->activateWindow();
    ASSERT_TRUE(Testing::WaitFor([AWindow] { return AWindow->isActiveWindow(); }));
  }
  // A page of a page control chosen with a click on its tab.
  static void Sayfa(TPageControl *APages, TTabSheet *APage) {
    QTabBar *Sekmeler = APages->findChild<QTabBar *>();
    ASSERT_TRUE(Sekmeler);
    QTest::mouseClick(Sekmeler, Qt::LeftButton, {}, Sekmeler->tabRect(APages->indexOf(APage)).center());
    Testing::Settle();
  }

  // The company data as the newcomer types them into "Genel Ayarlar": the names on the
  // first page, then on the contact page the address, city, district, telephone and country.
  static void FirmaBilgileri(TK_PrgAyarF *F) {
    Yaz(F->DBEdit1, QStringLiteral("Deniz Otel"));
    Yaz(F->DBEdit2, QStringLiteral("Deniz Turizm A.Ş."));
    Yaz(F->DBEdit3, QStringLiteral("Ayşe Kaya"));
    QTabBar *Sekmeler = F->PageControlFirma->findChild<QTabBar *>();
    ASSERT_TRUE(Sekmeler);
    QTest::mouseClick(Sekmeler, Qt::LeftButton, {}, Sekmeler->tabRect(1).center());
    Testing::Settle();
    QTest::mouseClick(F->DBMemo1->viewport(), Qt::LeftButton);
    Testing::TypeText(F->DBMemo1, QStringLiteral("Sahil Yolu 5"));
    Yaz(F->DBEdit10, QStringLiteral("MUĞLA"));
    Yaz(F->DBEdit9, QStringLiteral("BODRUM"));
    Yaz(F->DBEdit12, QStringLiteral("0252 000 00 00"));
    Yaz(F->DBEditULKESI, QStringLiteral("TÜRKİYE"));
  }

  // 1. The sign-in: "Genel Ayarlar" asks for the company data, typed page by page and
  // saved; "Tamam" once more signs in.
  void IlkGiris() {
    bool FormGorundu = false;
    Testing::WhenModal<TK_PrgAyarF>([&](TK_PrgAyarF *F) {
      FormGorundu = true;
      Testing::Settle();
      Resim(F, QStringLiteral("IlkGun_1_genel_ayarlar.png"));
      FirmaBilgileri(F);
      Resim(F, QStringLiteral("IlkGun_2_firma_iletisim.png"));
      Tikla(F->btnAyarKaydet);
      Tikla(F->btnKapat);
    });
    bool Ilk = false;
    Giris.Eylem = [&](TALK_PasswordF *F) {
      Giris.Eylem = nullptr;
      Resim(F, QStringLiteral("IlkGun_0_giris.png"));
      // The company data saved, the one "Tamam" signs in.
      Ilk = GirisDene(F);
    };
    AnaF->Show();
    ASSERT_TRUE(Testing::WaitFor(
        [&] { return Giris.Sayisi > 0 && !Giris.Eylem && !ShellTest::TGirisSurucusu::Acik(); }, 60000));
    Testing::Settle();
    EXPECT_TRUE(FormGorundu);
    ASSERT_TRUE(Ilk) << Mesajlari();
    EXPECT_EQ(Giris.Sayisi, 1);
    EXPECT_EQ(Metin(QStringLiteral("SELECT KISAADI, TICARIUNVANI, YETKILISI, CAST(ADRES AS VARCHAR(100)), ILI, ILCESI, "
                                   "TELEFON FROM AYAR")),
              QStringLiteral("Deniz Otel|Deniz Turizm A.Ş.|Ayşe Kaya|Sahil Yolu 5|MUĞLA|BODRUM|0252 000 00 00"));
    AnaF->resize(1100, 760);
    Testing::Settle();
    Resim(AnaF, QStringLiteral("IlkGun_3_ana_form.png"));
  }

  // 2. The room type through "Oda Yönetimi" > "Oda Tip Tanımları": a new record, its name
  // typed, saved with the navigator.
  void OdaTipi() {
    MenudenSec({AnaF->YOdaYonetimi1, AnaF->YOdaTipTanimlari1});
    ASSERT_TRUE(K_OdaTipiF && K_OdaTipiF->isVisible());
    TK_OdaTipiF *T = K_OdaTipiF;
    Etkinlestir(T->window());
    Tikla(T->DBNavigator1->Buttons(nbInsert));
    Yaz(T->DBEditTANIMI, QStringLiteral("Standart"));
    Yaz(T->DBEditACIKLAMA, QStringLiteral("Çift kişilik, deniz manzaralı"));
    Resim(T, QStringLiteral("IlkGun_4_oda_tipi.png"));
    Tikla(T->DBNavigator1->Buttons(nbPost));
    EXPECT_EQ(Metin(QStringLiteral("SELECT COUNT(*), MAX(TANIMI), MAX(ACIKLAMA) FROM ODA_TIP")),
              QStringLiteral("1|Standart|Çift kişilik, deniz manzaralı"))
        << Mesajlari();
    Tikla(T->btnKapat);
    Testing::Settle();
  }

  // 3. The rooms 101 and 102 through "Oda Kayıt": number, floor, two single beds, the type
  // chosen from its list and the daily price typed, saved with the navigator.
  void Odalar() {
    MenudenSec({AnaF->YOdaYonetimi1, AnaF->YOdaKayit1});
    ASSERT_TRUE(K_OdaF && K_OdaF->isVisible());
    TK_OdaF *O = K_OdaF;
    const struct {
      const char *No, *Fiyat;
    } Liste[] = {{"101", "1500"}, {"102", "1750"}};
    for (const auto &R : Liste) {
      SCOPED_TRACE(R.No);
      Etkinlestir(O->window());
      Tikla(O->DBNavigator1->Buttons(nbInsert));
      Yaz(O->DBEditODANO, QString::fromLatin1(R.No));
      Yaz(O->DBEditKAT, QStringLiteral("1"));
      Yaz(O->DBCalcFIYAT, QString::fromLatin1(R.Fiyat));
      for (size_t Y = 0; Y < 2; ++Y) {
        QTest::mouseClick(O->DBCheckYatak[Y], Qt::LeftButton, {}, QPoint(6, O->DBCheckYatak[Y]->height() / 2));
        Testing::Settle();
        Sec(O->DBComboYTipi[Y], QStringLiteral("Tek"));
      }
      Sec(O->DBComboODA_TIP, QStringLiteral("Standart"));
      Resim(O, QStringLiteral("IlkGun_5_oda_%1.png").arg(QString::fromLatin1(R.No)));
      Tikla(O->DBNavigator1->Buttons(nbPost));
      Testing::Settle();
      EXPECT_EQ(Metin(QStringLiteral("SELECT COUNT(*) FROM ODA_KAYIT WHERE ODANO='%1'").arg(QString::fromLatin1(R.No))),
                QStringLiteral("1"))
          << Mesajlari();
    }
    EXPECT_EQ(Metin(QStringLiteral("SELECT LIST(ODANO || '/' || KAT || '/' || ODA_TIP || '/' || CAST(FIYAT AS INTEGER), "
                                   "',') FROM (SELECT * FROM ODA_KAYIT ORDER BY ODANO)")),
              QStringLiteral("101/1/Standart/1500,102/1/Standart/1750"))
        << Mesajlari();
    Tikla(O->btnKapat);
    Testing::Settle();
  }

  // 4. Identity notifications switched on for this desk: "Yetkili" > "Kullanıcıya Özel
  // Tanımlar" > "Özel Ayarlar", page "Tanitor", the tick, "Kaydet".
  void KimlikBildirimiAc() {
    bool OzelAyarlar = false;
    Testing::WhenModal<TK_OzelAyarlarF>([&](TK_OzelAyarlarF *A) {
      OzelAyarlar = true;
      Etkinlestir(A->window());
      Sayfa(A->PageControl1, A->TabTanitor);
      QTest::mouseClick(A->CheckAKBS_KULLAN, Qt::LeftButton, {}, QPoint(6, A->CheckAKBS_KULLAN->height() / 2));
      EXPECT_TRUE(A->CheckAKBS_KULLAN->Checked());
      Resim(A, QStringLiteral("IlkGun_6_ozel_ayarlar.png"));
      Tikla(A->BtnKaydet);
      Testing::Settle();
      if (K_OzelAyarlarF)
        Tikla(A->BtnKapat);
    });
    MenudenSec({AnaF->YYetkili1, AnaF->YKullaniciyaOzelTanimlar1, AnaF->YOzelAyarlar1});
    Testing::Settle();
    EXPECT_TRUE(OzelAyarlar);
    // A workstation setting: kept in ayar.ini.
    QFile Ini(Testing::Home() + QStringLiteral("Settings/Ini/ayar.ini"));
    ASSERT_TRUE(Ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(Ini.readAll()).contains(QStringLiteral("AKBS_KULLAN=True")));
  }

  // 5. The rack: "Rezervasyon" > "Rezervasyon" > "Rezervasyon Kontrol", every room
  // ("Temizle"), a double click on 101 and "Yeni Rezervasyon" in its pop-up: the stay card
  // takes the room's type and daily price.
  TK_RezKF *RaftanYeniKonaklama() {
    MenudenSec({AnaF->YRezervasyon1, AnaF->YRezervasyonAlt1, AnaF->YRezervasyonKontrolRaporu1});
    EXPECT_TRUE(K_RezervasyonF && K_RezervasyonF->isVisible());
    if (!K_RezervasyonF)
      return nullptr;
    TK_RezervasyonF *Raf = K_RezervasyonF;
    Etkinlestir(Raf->window());
    auto *Temizle = dynamic_cast<TButton *>(Raf->FindComponent(QStringLiteral("ToolTemizle")));
    EXPECT_TRUE(Temizle);
    if (!Temizle)
      return nullptr;
    Tikla(Temizle);
    Testing::Settle();
    const QModelIndex Kutu101 = RafTest::Kutu(Raf, QStringLiteral("101"));
    EXPECT_TRUE(Kutu101.isValid());
    const QPoint Yer = Raf->rzGrafikEasyListView->visualRect(Kutu101).center();
    QTest::mouseClick(Raf->rzGrafikEasyListView->viewport(), Qt::LeftButton, {}, Yer);
    QTest::mouseDClick(Raf->rzGrafikEasyListView->viewport(), Qt::LeftButton, {}, Yer);
    Testing::Settle();
    Resim(Raf, QStringLiteral("IlkGun_6_raf.png"));
    EXPECT_TRUE(Raf->DkPopup1->PopupShowing());
    Tikla(Raf->btnYeniRezervasyon);
    Testing::Settle();
    TK_RezKF *K = K_RezKF;
    EXPECT_TRUE(K);
    if (!K)
      return nullptr;
    EXPECT_EQ(K->DBComboODATIPI->Text(), QStringLiteral("Standart"));
    EXPECT_DOUBLE_EQ(K->DBCalcGUNLUKUCRET->Value(), 1500);
    return K;
  }

  // 6. A new guest through "Yeni Kart Aç (F6)": name, surname and T.C. number typed in the
  // guest card, saved with its navigator, the card closed.
  void YeniMisafir(TK_RezKF *K) {
    bool MisafirKarti = false;
    Testing::WhenModal<TK_MusteriF>([&](TK_MusteriF *M) {
      MisafirKarti = true;
      Etkinlestir(M->window());
      QTest::mouseClick(M->HADI, Qt::LeftButton);
      Testing::TypeText(M->HADI, QStringLiteral("Ayşe"));
      QTest::mouseClick(M->HSOYADI, Qt::LeftButton);
      Testing::TypeText(M->HSOYADI, QStringLiteral("Öztürk"));
      QTest::mouseClick(M->HN_TCKIMLIKNO, Qt::LeftButton);
      Testing::TypeText(M->HN_TCKIMLIKNO, QStringLiteral("10000000146"));
      Sec(M->HUYRUGU, QStringLiteral("TC - TÜRKİYE"));
      Resim(M, QStringLiteral("IlkGun_8_misafir.png"));
      Tikla(M->DBNavigator1->Buttons(nbPost));
      Testing::Settle();
      Tikla(M->btnKapat);
    });
    Etkinlestir(K->window());
    Tikla(K->btnYeniKartAc);
    Testing::Settle();
    EXPECT_TRUE(MisafirKarti);
    EXPECT_EQ(Metin(QStringLiteral("SELECT ADI, SOYADI, N_TCKIMLIKNO FROM MUSTERI WHERE ADI='Ayşe'")),
              QStringLiteral("Ayşe|Öztürk|10000000146"))
        << Mesajlari();
  }

  // The state chosen in "Durumu" on the page "Kayıt".
  static void DurumSec(TK_RezKF *K, const QString &ADurum) {
    Etkinlestir(K->window());
    Sayfa(K->PageControl1, K->TabKayit);
    Sec(K->DBComboREZERVE, ADurum);
  }
  // The stay saved with the navigator.
  static void KartiKaydet(TK_RezKF *K) {
    Etkinlestir(K->window());
    Tikla(K->DBNavigator1->Buttons(nbPost));
    Testing::Settle();
  }

  // The quick panel of the folio ("Hızlı Ödeme") once it is up: AIcinde, then "Tamam".
  static std::unique_ptr<Testing::TModalDriver> HizliPanel(TK_RezKF *K, std::function<void()> AIcinde) {
    return std::make_unique<Testing::TModalDriver>([K, AIcinde](QWidget *W) {
      if (!W->isAncestorOf(K->PanelHizliOdeme) || !K->PanelHizliOdeme->isVisible())
        return false;
      Etkinlestir(W);
      AIcinde();
      Tikla(K->btnOde);
      return true;
    });
  }

  // The payment: "Ödeme" on the folio page, the balance the quick panel offers taken
  // (AIcinde sees the panel first); true when the panel came.
  bool OdemeAl(TK_RezKF *K, std::function<void()> AIcinde = [] {}) {
    Sayfa(K->PageControl1, K->TabOdeme);
    auto Panel = HizliPanel(K, std::move(AIcinde));
    Tikla(K->btnOdeme);
    Testing::Settle();
    return Panel->Acted;
  }

  // The invoice: a new row on the page "Fatura Basımı", the guest as its buyer, the panel
  // "Fatura Bilgileri" confirmed (AIcinde sees the panel first); true when both came.
  bool FaturaKes(TK_RezKF *K, std::function<void(QWidget *)> AIcinde = [](QWidget *) {}) {
    Sayfa(K->PageControl1, K->TabFatura);
    auto Alici = std::make_unique<Testing::TModalDriver>([K](QWidget *W) {
      if (!W->isAncestorOf(K->PanelMisafirSec))
        return false;
      QTest::mouseDClick(K->GridMisafirSec->viewport(), Qt::LeftButton, {},
                         K->GridMisafirSec->visualRect(K->GridMisafirSec->model()->index(0, 0)).center());
      return true;
    });
    Tikla(K->DBNavigatorFatura->Buttons(nbInsert));
    Testing::Settle();
    auto Bilgi = std::make_unique<Testing::TModalDriver>([K, AIcinde](QWidget *W) {
      if (!W->isAncestorOf(K->PanelFaturaBilgi))
        return false;
      AIcinde(W);
      Tikla(K->btnFaturaTamam);
      return true;
    });
    Tikla(K->btnFaturaBilgi);
    Testing::Settle();
    return Alici->Acted && Bilgi->Acted;
  }

  // 7. The check-in notification queued: "AKBS Giriş İşlemi", its question answered yes.
  void GirisBildirimi(TK_RezKF *K) {
    ASSERT_TRUE(K->ToolButAKBSGiris->isVisible());
    Tikla(K->ToolButAKBSGiris);
    Testing::Settle();
    EXPECT_EQ(Metin(QStringLiteral("SELECT COUNT(*) FROM OTEL_AKBS")), QStringLiteral("1")) << Mesajlari();
  }

  QString Yol;
  QString Sifre = OnBuroTest::CFabrikaSifresi;
  QString Sunucu; // "host/port" of the database server; empty: the embedded engine
  bool Resimler = true;
};

} // namespace IlkGunTest
