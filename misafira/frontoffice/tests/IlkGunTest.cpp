// A new hotel's first day, typed and clicked as a newcomer does it on a program folder as the
// set-up leaves it: the sign-in as SYSDBA with the factory password, the company data
// asked for in "Genel Ayarlar", the room type and the rooms 101 and 102 through the menu
// "Oda Yönetimi", the identity notifications switched on in "Özel Ayarlar", a new stay on
// 101 from the rack (its type and daily price from the room) with a new guest typed in the
// guest card, the check-in notification queued and the check-out. Every step's rows are
// read back by SQL and every form is photographed.
#include "misafira/frontoffice/K_OdaTipiU.h"
#include "misafira/frontoffice/K_MusteriU.h"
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
#include "dklib/core/data/DkAdConnectionU.h"
#include "misafira/database/DatabaseSetup.h"
#include "misafira/shell/D_GenelU.h"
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
#include "testing/HotelDatabase.h"
#include "testing/Keys.h"
#include "testing/ModalWindow.h"
#include "testing/Screenshot.h"
#include "testing/TestHome.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTest>
#include <QTreeWidgetItem>

namespace {

class IlkGun : public ShellTest::TAnaFormTesti {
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

  QVariantList Satir(const QString &ASql) {
    auto C = Testing::OpenConnection(Yol);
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

  // A click into an edit, its text selected and replaced by what is typed.
  static void Yaz(QWidget *AEdit, const QString &AText) {
    QTest::mouseClick(AEdit, Qt::LeftButton);
    QTest::keyClick(AEdit, Qt::Key_A, Qt::ControlModifier);
    if (!AText.isEmpty())
      Testing::TypeText(AEdit, AText);
  }
  static void Tikla(QWidget *AButton) { QTest::mouseClick(AButton, Qt::LeftButton); }
  // The user and the password typed, "Tamam" clicked; true when the dialog closed.
  static bool GirisDene(TALK_PasswordF *F) {
    Yaz(F->EditUser, QStringLiteral("SYSDBA"));
    Yaz(F->EditPass, QStringLiteral("qopwiruxe"));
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
  // A menu of the menu bar opened with a click and one of its items clicked.
  void MenudenSec(TMenuItem *AMenu, TMenuItem *AItem) {
    QMenuBar *Bar = AnaF->findChild<QMenuBar *>();
    ASSERT_TRUE(Bar && Bar->isVisible());
    QTest::mouseClick(Bar, Qt::LeftButton, {}, Bar->actionGeometry(AMenu->QtAction()).center());
    QMenu *M = AMenu->QtMenu();
    ASSERT_TRUE(Testing::WaitFor([M] { return M->isVisible(); }));
    QTest::mouseClick(M, Qt::LeftButton, {}, M->actionGeometry(AItem->QtAction()).center());
    Testing::Settle();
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

  QString Yol;
};

TEST_F(IlkGun, FromTheFirstSignInToTheFirstCheckOut) {
  // 1. The sign-in: "Genel Ayarlar" asks for the company data, typed page by page.
  bool FormGorundu = false;
  Testing::WhenModal<TK_PrgAyarF>([&](TK_PrgAyarF *F) {
    FormGorundu = true;
    Testing::Settle();
    Testing::SaveScreenshot(F->grab(), QStringLiteral("IlkGun_1_genel_ayarlar.png"));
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
    Testing::SaveScreenshot(F->grab(), QStringLiteral("IlkGun_2_firma_iletisim.png"));
    Tikla(F->btnAyarKaydet);
    Tikla(F->btnKapat);
  });
  bool Ilk = false;
  Giris.Eylem = [&](TALK_PasswordF *F) {
    Giris.Eylem = nullptr;
    Testing::SaveScreenshot(F->grab(), QStringLiteral("IlkGun_0_giris.png"));
    // The company data saved, the one "Tamam" signs in.
    Ilk = GirisDene(F);
  };
  AnaF->Show();
  ASSERT_TRUE(Testing::WaitFor([&] { return Giris.Sayisi > 0 && !Giris.Eylem && !ShellTest::TGirisSurucusu::Acik(); },
                               60000));
  Testing::Settle();
  EXPECT_TRUE(FormGorundu);
  ASSERT_TRUE(Ilk) << Mesajlar.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(Giris.Sayisi, 1);
  EXPECT_EQ(Metin(QStringLiteral("SELECT KISAADI, TICARIUNVANI, YETKILISI, CAST(ADRES AS VARCHAR(100)), ILI, ILCESI, "
                                 "TELEFON FROM AYAR")),
            QStringLiteral("Deniz Otel|Deniz Turizm A.Ş.|Ayşe Kaya|Sahil Yolu 5|MUĞLA|BODRUM|0252 000 00 00"));
  AnaF->resize(1100, 760);
  Testing::Settle();
  Testing::SaveScreenshot(AnaF->grab(), QStringLiteral("IlkGun_3_ana_form.png"));

  // 2. The room type through "Oda Yönetimi" > "Oda Tip Tanımları": a new record, its name
  // typed, saved with the navigator.
  MenudenSec(AnaF->YOdaYonetimi1, AnaF->YOdaTipTanimlari1);
  ASSERT_TRUE(K_OdaTipiF && K_OdaTipiF->isVisible());
  TK_OdaTipiF *T = K_OdaTipiF;
  Etkinlestir(T->window());
  Tikla(T->DBNavigator1->Buttons(nbInsert));
  Yaz(T->DBEditTANIMI, QStringLiteral("Standart"));
  Yaz(T->DBEditACIKLAMA, QStringLiteral("Çift kişilik, deniz manzaralı"));
  Testing::SaveScreenshot(T->grab(), QStringLiteral("IlkGun_4_oda_tipi.png"));
  Tikla(T->DBNavigator1->Buttons(nbPost));
  EXPECT_EQ(Metin(QStringLiteral("SELECT COUNT(*), MAX(TANIMI), MAX(ACIKLAMA) FROM ODA_TIP")),
            QStringLiteral("1|Standart|Çift kişilik, deniz manzaralı"))
      << Mesajlar.join(QLatin1Char('\n')).toStdString();
  Tikla(T->btnKapat);
  Testing::Settle();

  // 3. The rooms 101 and 102 through "Oda Kayıt": number, floor, the type chosen from its
  // list and the daily price typed, saved with the navigator.
  MenudenSec(AnaF->YOdaYonetimi1, AnaF->YOdaKayit1);
  ASSERT_TRUE(K_OdaF && K_OdaF->isVisible());
  TK_OdaF *O = K_OdaF;
  const struct {
    const char *No, *Fiyat;
  } Odalar[] = {{"101", "1500"}, {"102", "1750"}};
  for (const auto &R : Odalar) {
    SCOPED_TRACE(R.No);
    Etkinlestir(O->window());
    Tikla(O->DBNavigator1->Buttons(nbInsert));
    Yaz(O->DBEditODANO, QString::fromLatin1(R.No));
    Yaz(O->DBEditKAT, QStringLiteral("1"));
    Yaz(O->DBCalcFIYAT, QString::fromLatin1(R.Fiyat));
    // Two single beds: each ticked, its kind chosen from its list; then the room type
    // from its list.
    for (size_t Y = 0; Y < 2; ++Y) {
      QTest::mouseClick(O->DBCheckYatak[Y], Qt::LeftButton, {}, QPoint(6, O->DBCheckYatak[Y]->height() / 2));
      Testing::Settle();
      Sec(O->DBComboYTipi[Y], QStringLiteral("Tek"));
    }
    Sec(O->DBComboODA_TIP, QStringLiteral("Standart"));
    Testing::SaveScreenshot(O->grab(), QStringLiteral("IlkGun_5_oda_%1.png").arg(QString::fromLatin1(R.No)));
    Tikla(O->DBNavigator1->Buttons(nbPost));
    Testing::Settle();
    EXPECT_EQ(Metin(QStringLiteral("SELECT COUNT(*) FROM ODA_KAYIT WHERE ODANO='%1'").arg(QString::fromLatin1(R.No))),
              QStringLiteral("1"))
        << Mesajlar.join(QLatin1Char('\n')).toStdString();
  }
  EXPECT_EQ(Metin(QStringLiteral("SELECT LIST(ODANO || '/' || KAT || '/' || ODA_TIP || '/' || CAST(FIYAT AS INTEGER), ',') "
                                 "FROM (SELECT * FROM ODA_KAYIT ORDER BY ODANO)")),
            QStringLiteral("101/1/Standart/1500,102/1/Standart/1750"))
      << Mesajlar.join(QLatin1Char('\n')).toStdString();
  Tikla(O->btnKapat);
  Testing::Settle();

  // 4. Identity notifications switched on for this desk: "Yetkili" > "Kullanıcıya Özel
  // Tanımlar" > "Özel Ayarlar", page "Tanitor", the tick, "Kaydet".
  bool OzelAyarlar = false;
  Testing::WhenModal<TK_OzelAyarlarF>([&](TK_OzelAyarlarF *A) {
    OzelAyarlar = true;
    Etkinlestir(A->window());
    QTabBar *Sayfalar = A->PageControl1->findChild<QTabBar *>();
    ASSERT_TRUE(Sayfalar);
    QTest::mouseClick(Sayfalar, Qt::LeftButton, {}, Sayfalar->tabRect(A->PageControl1->indexOf(A->TabTanitor)).center());
    Testing::Settle();
    QTest::mouseClick(A->CheckAKBS_KULLAN, Qt::LeftButton, {}, QPoint(6, A->CheckAKBS_KULLAN->height() / 2));
    EXPECT_TRUE(A->CheckAKBS_KULLAN->Checked());
    Testing::SaveScreenshot(A->grab(), QStringLiteral("IlkGun_6_ozel_ayarlar.png"));
    Tikla(A->BtnKaydet);
    Testing::Settle();
    if (K_OzelAyarlarF)
      Tikla(A->BtnKapat);
  });
  MenudenSec({AnaF->YYetkili1, AnaF->YKullaniciyaOzelTanimlar1, AnaF->YOzelAyarlar1});
  Testing::Settle();
  EXPECT_TRUE(OzelAyarlar);
  {
    // A workstation setting: kept in ayar.ini.
    QFile Ini(Testing::Home() + QStringLiteral("Settings/Ini/ayar.ini"));
    ASSERT_TRUE(Ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(Ini.readAll()).contains(QStringLiteral("AKBS_KULLAN=True")));
  }

  // 5. The rack: "Rezervasyon" > "Rezervasyon" > "Rezervasyon Kontrol", every room
  // ("Temizle"), a double click on 101 and "Yeni Rezervasyon" in its pop-up: the stay
  // card takes the room's type and daily price.
  MenudenSec({AnaF->YRezervasyon1, AnaF->YRezervasyonAlt1, AnaF->YRezervasyonKontrolRaporu1});
  ASSERT_TRUE(K_RezervasyonF && K_RezervasyonF->isVisible());
  TK_RezervasyonF *Raf = K_RezervasyonF;
  Etkinlestir(Raf->window());
  auto *Temizle = dynamic_cast<TButton *>(Raf->FindComponent(QStringLiteral("ToolTemizle")));
  ASSERT_TRUE(Temizle);
  Tikla(Temizle);
  Testing::Settle();
  const QModelIndex Kutu101 = RafTest::Kutu(Raf, QStringLiteral("101"));
  ASSERT_TRUE(Kutu101.isValid());
  const QPoint Yer = Raf->rzGrafikEasyListView->visualRect(Kutu101).center();
  QTest::mouseClick(Raf->rzGrafikEasyListView->viewport(), Qt::LeftButton, {}, Yer);
  QTest::mouseDClick(Raf->rzGrafikEasyListView->viewport(), Qt::LeftButton, {}, Yer);
  Testing::Settle();
  Testing::SaveScreenshot(Raf->grab(), QStringLiteral("IlkGun_6_raf.png"));
  ASSERT_TRUE(Raf->DkPopup1->PopupShowing());
  Tikla(Raf->btnYeniRezervasyon);
  Testing::Settle();
  ASSERT_TRUE(K_RezKF);
  TK_RezKF *K = K_RezKF;
  EXPECT_EQ(K->DBComboODATIPI->Text(), QStringLiteral("Standart"));
  EXPECT_DOUBLE_EQ(K->DBCalcGUNLUKUCRET->Value(), 1500);

  // 6. A new guest through "Yeni Kart Aç (F6)": name, surname and T.C. number typed in the
  // guest card, saved with its navigator, the card closed; then the stay saved.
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
    Testing::SaveScreenshot(M->grab(), QStringLiteral("IlkGun_8_misafir.png"));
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
      << Mesajlar.join(QLatin1Char('\n')).toStdString();
  Testing::SaveScreenshot(K->grab(), QStringLiteral("IlkGun_7_konaklama.png"));
  Etkinlestir(K->window());
  Tikla(K->DBNavigator1->Buttons(nbPost));
  Testing::Settle();
  EXPECT_EQ(Metin(QStringLiteral("SELECT R.GUNLUKUCRET, O.ODANO, M.ADI || ' ' || M.SOYADI FROM REZERVASYON R "
                                 "JOIN REZERVASYON_MUSTERI L ON L.BLREZERVASYONKODU = R.BLRZKODU "
                                 "JOIN ODA_KAYIT O ON O.ODABLKODU = L.BLODAKODU JOIN MUSTERI M ON M.BLKODU = L.BLMUSTERIKODU")),
            QStringLiteral("1500|101|Ayşe Öztürk"))
      << Mesajlar.join(QLatin1Char('\n')).toStdString();
  Testing::SaveScreenshot(K->grab(), QStringLiteral("IlkGun_9_konaklama_kayitli.png"));

  // 7. The check-in notification queued: "AKBS Giriş İşlemi", its question answered yes.
  ASSERT_TRUE(K->ToolButAKBSGiris->isVisible());
  Tikla(K->ToolButAKBSGiris);
  Testing::Settle();
  EXPECT_EQ(Metin(QStringLiteral("SELECT COUNT(*) FROM OTEL_AKBS")), QStringLiteral("1"))
      << Mesajlar.join(QLatin1Char('\n')).toStdString();

  // 8. The check-out: "Çıkış Yaptı" chosen in "Durumu", the stay saved.
  QTabBar *KartSayfalari = K->findChild<QTabBar *>();
  ASSERT_TRUE(KartSayfalari);
  QTest::mouseClick(KartSayfalari, Qt::LeftButton, {}, KartSayfalari->tabRect(0).center());
  Testing::Settle();
  Sec(K->DBComboREZERVE, QStringLiteral("Çıkış Yaptı"));
  Testing::SaveScreenshot(K->grab(), QStringLiteral("IlkGun_10_cikis.png"));
  Tikla(K->DBNavigator1->Buttons(nbPost));
  Testing::Settle();
  EXPECT_EQ(Metin(QStringLiteral("SELECT REZERVE FROM REZERVASYON")), QStringLiteral("1"))
      << Mesajlar.join(QLatin1Char('\n')).toStdString();
}

} // namespace
