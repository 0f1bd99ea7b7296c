// The whole main menu after a sign-in: which items each user sees by his rights, the
// e-document switches and the registry rule (an item whose form the program lacks is not
// offered), the record cards refused by their menu item, the grid menu's exports, and the
// main form's own commands (the two shared reports in their modes, the SMS program, the
// guest import, the about box, the help menu's pages).
#include "misafira/frontoffice/tests/K_OdaKartFixture.h"

#include "dklib/controls/DKAboutU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/controls/grid/DkRxDBGridPopupU.h"
#include "dklib/controls/grid/K_DkRxDBGridGenelU.h"
#include "dklib/core/general/DkGenelU.h"
#include "misafira/frontoffice/A_MusteriAraU.h"
#include "misafira/frontoffice/F_GirisGecelemeU.h"
#include "misafira/frontoffice/K_RezKU.h"
#include "misafira/shell/F_DeleteLogU.h"
#include "misafira/frontoffice/K_RezervasyonU.h"
#include "dklib/controls/DkFFormExtPopupU.h"
#include "dklib/navigation/DkChromeTabsU.h"
#include "dklib/navigation/K_PGFMesajU.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/win/Shell.h"
#include "testing/EventLoop.h"
#include "testing/Screenshot.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QTest>

namespace {

using OnBuroTest::TOnBuroKartTesti;

// A form standing in for a form of another library, opened by the command registered for
// its item; its class name is the real form's.
class TMenuDenemeF : public TForm {
  Q_OBJECT
public:
  TMenuDenemeF(TComponent *AOwner, const QString &ASinif) : TForm(AOwner), FSinif(ASinif) {
    SetName(ASinif.mid(1));
    SetFormStyle(fsMDIChild);
    resize(300, 200);
    OnClose = [](TObject *, TCloseAction &Action) { Action = caFree; };
  }
  QString ClassName() const override { return FSinif; }

private:
  QString FSinif;
};

// What the registered commands did, in order (the item's name and, for the shared reports,
// the mode they found).
QStringList Calisanlar;

// The items whose forms other libraries bring: a stand-in command each. "YSQLMonitor1" is
// left out on purpose: nobody registers it.
const char *const CYedekKomutlar[] = {
    "YMisafirListesi1", "YOtelRaporu1", "YRezervasyonListesi1", "YRezervasyonCizelgesi1",
    "YRezerveOlanlar1", "YMevcutKonaklayanlar1", "YCikisYapmayanMusteriler1", "YMaliGunlukMusteriListesi1",
    "YOtelde1", "YGirisVeGecelemeRaporu1", "YGunlukDolulukListesi1", "YForecastRaporu1", "YFaturaRaporu1",
    "YCariKayit1", "YCariListe1", "YCariHareketGirisi1", "YCariHareketListesi1", "YHareketIslemRaporu1",
    "YCariBakiyeListesi1", "YCariGrupKayit1", "YCekSenetGirisi1", "YKasaHareketRaporu1", "YGunlukKasaRaporu1",
    "YKasaGrupKayit1", "YBankaHareketGirisi1", "YBankaKaydi1", "YBankaTransferi1", "YBankaBakiyelerListesi1",
    "YPosveProvizyonRaporu1", "YEFaturaGonderimi1", "YEFaturaDurumSorgula1", "YGonderilmisEFaturalar1",
    "YEFaturaPortal1", "YEFaturaAyarlari1", "YAcentaKayit1", "YKayipEsyaKayit1", "YKayipEsyaRaporu1",
    "YSikayetveArizaKayit1", "YSikayetListesi1", "YTopluSMSGonder1", "YSilinenKayitLoglari1", "SistemLoglar1",
    "YKonukardenUpgrade1", "YKasaHareketGirisi1", "YBankaKasaTransferi1", "YExeldenAktar1"};

QPointer<TMenuDenemeF> CekSenetRaporu, BankaRaporu;

class AnaMenuTesti : public TOnBuroKartTesti {
protected:
  void SetUp() override {
    Calisanlar.clear();
    for (const char *Ad : CYedekKomutlar)
      MenuKomutuKaydet(QString::fromLatin1(Ad), [Ad](TObject *) { Calisanlar << QString::fromLatin1(Ad); });
    // The two shared reports: one form each, whatever its mode.
    auto Rapor = [](QPointer<TMenuDenemeF> &AForm, const QString &ASinif, const QString &AAd,
                    std::function<QString()> AMod) {
      MenuKomutuKaydet(AAd, [&AForm, ASinif, AAd, AMod](TObject *) {
        Calisanlar << AAd + QStringLiteral(":") + AMod();
        if (!AForm) {
          AForm = new TMenuDenemeF(AnaF, ASinif);
          AForm->Show();
        }
      });
    };
    Rapor(CekSenetRaporu, QStringLiteral("TF_CekSenetRaporuF"), QStringLiteral("YCekSenetListesi1"),
          [] { return QString::number(CekSenetIslemModu); });
    Rapor(CekSenetRaporu, QStringLiteral("TF_CekSenetRaporuF"), QStringLiteral("YCekSenetIslemleri1"),
          [] { return QString::number(CekSenetIslemModu); });
    Rapor(BankaRaporu, QStringLiteral("TF_BankaHrkRaporuF"), QStringLiteral("YBankaHareketRaporu1"),
          [] { return BankaHrkRaporModu; });
    Rapor(BankaRaporu, QStringLiteral("TF_BankaHrkRaporuF"), QStringLiteral("YBankaLikitAkisi1"),
          [] { return BankaHrkRaporModu; });
    TOnBuroKartTesti::SetUp();
  }
  void TearDown() override {
    delete CekSenetRaporu;
    delete BankaRaporu;
    SetShellLauncher({});
    TOnBuroKartTesti::TearDown();
  }

  static TMenuItem *Item(const char *AAd) {
    auto *I = dynamic_cast<TMenuItem *>(AnaF->TComponent::FindComponent(QString::fromLatin1(AAd)));
    EXPECT_NE(I, nullptr) << AAd;
    return I;
  }
  // The item and every item above it are shown.
  static bool Ulasilir(const char *AAd) {
    TMenuItem *I = Item(AAd);
    return I && I->Visible() && TDkGenelCmp::MenuItemParentKontrol(I);
  }
  // The next staff member signs in: his rights and the menu follow.
  void PersonelOl(int AKod, const QStringList &AYetkiler) {
    Personel(AKod, QStringLiteral("AHMET%1").arg(AKod), QStringLiteral("ahmet1"), AYetkiler);
    if (!FGirdi) {
      FGirdi = true;
      ASSERT_TRUE(GirisYap(QStringLiteral("AHMET%1").arg(AKod), QStringLiteral("ahmet1")));
    } else {
      gDkZenvaraGenel->PersonelBlKodu = QString::number(AKod);
      AnaF->MenuYetkiAyarla();
    }
  }
  // Every message recorded and taken (no box stays open).
  void MesajlariAl() {
    gDkZenvaraGenel->OnMessageHook = [this](bool &AAccept, DkGenel::TMesajHookType, const QString &AText, int &) {
      Mesajlar << AText;
      AAccept = true;
    };
    Mesajlar.clear();
  }
  bool FGirdi = false;
};

TEST_F(AnaMenuTesti, TheMenuBarHoldsTheTableInOrderWithItsTags) {
  ASSERT_TRUE(GirisYap());
  QStringList Bar;
  for (int I = 0; I < AnaF->MainMenu1->Items()->Count(); ++I) {
    TMenuItem *M = AnaF->MainMenu1->Items()->Items(I);
    Bar << M->Caption();
    EXPECT_EQ(M->Tag(), 2) << M->Caption().toStdString();
  }
  EXPECT_EQ(Bar, (QStringList{"Rezervasyon", "Cari", "Kasa", "Banka", "e-Fatura", "Oda Yönetimi", "SMS", "Yetkili",
                              "Notlar", "Pencere", "Yardım"}));
  // A few rows: where they stand, their captions and tags.
  const struct {
    const char *Ad, *Ust, *Baslik;
    int Tag;
  } Satirlar[] = {
      {"YCariBakiyeListesi1", "YCariIslemleri1", "Cari Bakiye Listesi", 66},
      {"YCekSenetIslemleri1", "YCekSenet1", "Çek / Senet İşlemleri", 0},
      {"YBankaLikitAkisi1", "YBankaRaporlar1", "Banka Likit Akışı", 66},
      {"YPosHesapTablosu1", "YBanka1", "Pos Hesap Tablosu", 0},
      {"YKayipEsyaKayit1", "YKayipEsya2", "Kayıp Eşya", 0},
      {"YSifreDegistirme1", "YKullaniciyaOzelTanimlar1", "Şifre Değiştirme", -1},
      {"YKisayollar1", "YKullaniciyaOzelTanimlar1", "Kısayollar", 0},
      {"YProgramsurumunukontrolet1", "YYardimMenu1", "Program Sürümünü Kontrol Et", 65},
      {"YKapat1", "YYardimMenu1", "Kapat", 65},
  };
  for (const auto &S : Satirlar) {
    SCOPED_TRACE(S.Ad);
    TMenuItem *I = Item(S.Ad);
    ASSERT_NE(I, nullptr);
    EXPECT_EQ(I->Parent()->Name(), QString::fromLatin1(S.Ust));
    EXPECT_EQ(I->Caption(), QString::fromUtf8(S.Baslik));
    EXPECT_EQ(I->Tag(), S.Tag);
  }
  // The separator before the version check carries 65 too.
  TMenuItem *Surum = Item("YProgramsurumunukontrolet1");
  TMenuItem *Ayrac = AnaF->YYardimMenu1->Items(AnaF->YYardimMenu1->IndexOf(Surum) - 1);
  EXPECT_TRUE(Ayrac->IsLine());
  EXPECT_EQ(Ayrac->Tag(), 65);
}

TEST_F(AnaMenuTesti, StaffSeeWhatTheirRightsAndTheReachableCommandsAllow) {
  const struct {
    const char *Ad;
    QStringList Yetkiler;
    QStringList Gorunen, Gizli;
  } Durumlar[] = {
      {"only the account balance under Cari",
       {"MUSTAHSILMUSTERIMENU", "CARIBAKIYE"},
       {"YRezervasyon1", "YKasa1", "YYetkili1", "YOturumuKapat1", "YOzelAyarlar1"},
       {"YCariIslemleri1", "YCari1", "YPencere1", "YPersonelKayit1", "YGenelAyarlar1", "YUpgrade1"}},
      {"without REZERVASYON: the room finder needs no key",
       {"REZLISTESI"},
       {"YRezervasyon1", "YOtelRaporu1", "YRezervasyonListesi1", "YRezerveOlanlar1", "YMevcutKonaklayanlar1"},
       {"YRezervasyonKayit1", "YMisafirKayit1"}},
      {"no cash key and no KASAMENU: the cash groups need none",
       {"ODAGORME"},
       {"YKasa1", "YKasaGrupKayit1"},
       {"YKasaHareketGirisi1", "YKasaHareketRaporu1", "YGunlukKasaRaporu1", "YRezerveOlanlar1"}},
      {"a cheque key shows Cari through its own submenu",
       {"CEKSENETMENU", "CEKSENETGORME"},
       {"YCari1", "YCekSenet1", "YCekSenetGirisi1"},
       {"YCariIslemleri1", "YCekSenetListesi1"}},
      {"Yetkili with MISAFIRA_ADMIN, still without the administrator's tools",
       {"MISAFIRA_ADMIN", "VERITABANI"},
       {"YYetkili1", "YPersonelKayit1", "YGenelAyarlar1", "YExeldenAktar1"},
       {"SistemLoglar1", "YVeritabaniIslemleri1", "YYedekleme1", "YPencere1", "YSQLMonitor1"}},
  };
  int Kod = 20;
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Ad);
    PersonelOl(++Kod, D.Yetkiler);
    for (const QString &G : D.Gorunen)
      EXPECT_TRUE(Ulasilir(G.toLatin1().constData())) << G.toStdString();
    for (const QString &G : D.Gizli)
      EXPECT_FALSE(Ulasilir(G.toLatin1().constData())) << G.toStdString();
  }
}

// Without the menu bar the tab strip runs the menu's keys. A command whose own key the user
// holds but whose branch the rights closed ("Cari Bakiye Listesi" under "Cari İşlemleri",
// which none of its other items opens) is hidden with its branch and does not run from its
// key; the next user who may see the branch runs it, and the one after him again not.
TEST_F(AnaMenuTesti, AKeyDoesNotRunACommandUnderABranchTheRightsClosed) {
  TMenuItem *Bakiye = Item("YCariBakiyeListesi1");
  ASSERT_NE(Bakiye, nullptr);
  Bakiye->SetShortCut(TextToShortCut(QStringLiteral("Ctrl+F11")));
  const struct {
    QStringList Yetkiler;
    bool Calisir;
  } Durumlar[] = {
      {{"CARIBAKIYE"}, false},
      {{"CARIBAKIYE", "CARIGORME"}, true},
      {{"CARIBAKIYE"}, false},
  };
  int Kod = 40;
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Yetkiler.join(',').toStdString());
    PersonelOl(++Kod, D.Yetkiler);
    ASSERT_EQ(AnaF->Menu(), nullptr);
    EXPECT_EQ(Bakiye->Visible(), D.Calisir);
    EXPECT_EQ(AnaF->YCariIslemleri1->Visible(), D.Calisir);
    Calisanlar.clear();
    QApplication::setActiveWindow(AnaF);
    Testing::Settle();
    QTest::keyClick(AnaF, Qt::Key_F11, Qt::ControlModifier);
    Testing::Settle();
    EXPECT_EQ(Calisanlar.contains(QStringLiteral("YCariBakiyeListesi1")), D.Calisir) << Calisanlar.join(',').toStdString();
  }
  // "Yetkili" holds "Oturumu Kapat", which needs no key: every user reaches it, and the
  // items keyed to the administrator level stay hidden under it.
  EXPECT_TRUE(Ulasilir("YOturumuKapat1"));
  EXPECT_FALSE(Ulasilir("YPersonel1"));
  PersonelOl(++Kod, {QStringLiteral("MISAFIRA_ADMIN")});
  EXPECT_TRUE(Ulasilir("YExeldenAktar1"));
  EXPECT_TRUE(Ulasilir("YKisayolCubugu1"));
  EXPECT_TRUE(Ulasilir("YPersonelKayit1"));
}

TEST_F(AnaMenuTesti, TheAdministratorSeesEveryCommandTheProgramHasAndTheEDocumentsOnlyWithBothSwitches) {
  const struct {
    int EFatura, EArsiv;
    bool Gorunur;
  } Durumlar[] = {{1, 0, false}, {0, 1, false}, {1, 1, true}};
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(testing::Message() << D.EFatura << D.EArsiv);
    Calistir(QStringLiteral("UPDATE AYAR SET EFATURA_KULLAN=?, EARSIV_KULLAN=?"), {D.EFatura, D.EArsiv});
    if (!D_Genel->Ana_DB->Connected()) {
      ASSERT_TRUE(GirisYap());
    }
    D_Genel->Ayar_Ds->Close();
    AnaF->MenuYetkiAyarla();
    EXPECT_EQ(AnaF->YEFatura->Visible(), D.Gorunur);
    EXPECT_EQ(Ulasilir("YEFaturaGonderimi1"), D.Gorunur);
    EXPECT_EQ(Ulasilir("YEFaturaAyarlari1"), D.Gorunur);
  }
  for (const char *Ad : {"SistemLoglar1", "YYedekleme1", "YCariKayit1", "YCekSenetListesi1", "YBankaLikitAkisi1",
                         "YKonukardenUpgrade1", "YTekSMSGonder1", "YHakkinda1"})
    EXPECT_TRUE(Ulasilir(Ad)) << Ad;
  // "Çek / Senet İşlemleri" is never offered in the menu (its command stays registered).
  EXPECT_FALSE(Ulasilir("YCekSenetIslemleri1"));
  // Nobody registered the SQL monitor; the help pages have their addresses (the program
  // folder's help pages by default).
  EXPECT_FALSE(Ulasilir("YSQLMonitor1"));
  EXPECT_TRUE(Ulasilir("YYardim1"));
  EXPECT_TRUE(Ulasilir("Ywwwdolmatekcom1"));
  EXPECT_FALSE(AnaF->YPencere1->Visible());
  // The menu open, as the user sees it.
  AnaF->SetMenu(AnaF->MainMenu1);
  AnaF->resize(1024, 700);
  Testing::Settle();
  QMenuBar *Bar = AnaF->findChild<QMenuBar *>();
  ASSERT_NE(Bar, nullptr);
  QMenu *Cari = AnaF->YCari1->QtMenu();
  ASSERT_NE(Cari, nullptr);
  QPixmap Resim = AnaF->grab();
  Cari->popup(AnaF->mapToGlobal(QPoint(60, Bar->height() + 30)));
  Testing::Settle();
  if (QMenu *Alt = AnaF->YCariIslemleri1->QtMenu()) {
    Alt->popup(Cari->mapToGlobal(QPoint(Cari->width() - 4, 0)));
    Testing::Settle();
    QPainter P(&Resim);
    P.drawPixmap(AnaF->mapFromGlobal(Cari->pos()), Cari->grab());
    P.drawPixmap(AnaF->mapFromGlobal(Alt->pos()), Alt->grab());
    Alt->close();
  }
  Cari->close();
  Testing::SaveScreenshot(Resim, QStringLiteral("AnaMenu_Cari.png"));
}

TEST_F(AnaMenuTesti, RecordCardsAreRefusedByTheirMenuItem) {
  PersonelOl(31, {"RKONTROLGORME"});
  // The stay card from the rack: its item "Yeni Rezervasyon Kaydı" is hidden.
  KayitliKomutuCalistir(QStringLiteral("YRezervasyonKontrolRaporu1"));
  Testing::Settle();
  ASSERT_NE(K_RezervasyonF, nullptr);
  Genel::FormAc(K_RezKF);
  Testing::Settle();
  EXPECT_EQ(K_RezKF, nullptr);
  EXPECT_TRUE(Mesajlar.contains(QStringLiteral("Yeni Rezervasyon Kaydı bölümünü görme yetkiniz yok.")))
      << Mesajlar.join(QLatin1Char('|')).toStdString();
  const struct {
    const char *Sinif;
    bool Acilir;
    const char *Mesaj;
  } Durumlar[] = {{"TK_CariF", false, "Cari Kayıt bölümünü görme yetkiniz yok."},
                  {"TK_KayipF", false, "Kayıp Eşya bölümünü görme yetkiniz yok."},
                  {"TF_CariF", true, nullptr}};
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Sinif);
    Mesajlar.clear();
    EXPECT_EQ(AnaF->FormYetkiKontrol(QString::fromLatin1(D.Sinif), 0), D.Acilir);
    if (D.Mesaj)
      EXPECT_EQ(Mesajlar, QStringList{QString::fromUtf8(D.Mesaj)});
    else
      EXPECT_TRUE(Mesajlar.isEmpty());
  }
}

TEST_F(AnaMenuTesti, TheSharedReportsOpenInOneModeAtATime) {
  ASSERT_TRUE(GirisYap());
  // The cheque report open in list mode: the operations item opens nothing.
  Item("YCekSenetListesi1")->Click();
  Testing::Settle();
  ASSERT_TRUE(CekSenetRaporu);
  Calisanlar.clear();
  BalonTemizle();
  Item("YCekSenetIslemleri1")->Click();
  EXPECT_TRUE(Calisanlar.isEmpty());
  EXPECT_EQ(Balon(), QStringLiteral("\"Çek / Senet Listesi\" penceresi şu anda açık\n"
                                    "Bu pencereyi kapattıktan sonra yeniden deneyin."));
  EXPECT_EQ(BalonKontrol(), static_cast<QWidget *>(AnaF->DkSmartTabs1));
  EXPECT_FALSE(CekSenetIslemModu);
  // The same mode again shows the open one; once closed the other mode opens.
  Item("YCekSenetListesi1")->Click();
  EXPECT_EQ(Calisanlar, QStringList{QStringLiteral("YCekSenetListesi1:0")});
  CekSenetRaporu->Close();
  Testing::Settle();
  ASSERT_FALSE(CekSenetRaporu);
  Item("YCekSenetIslemleri1")->Click();
  EXPECT_TRUE(CekSenetIslemModu);
  EXPECT_TRUE(CekSenetRaporu);

  // The bank report as the movement report is closed before the liquidity flow opens.
  Calisanlar.clear();
  AnaF->YBankaHareketRaporu1Click(nullptr);
  Testing::Settle();
  QPointer<TMenuDenemeF> Ilk = BankaRaporu;
  ASSERT_TRUE(Ilk);
  AnaF->YBankaLikitAkisi1Click(nullptr);
  Testing::Settle();
  EXPECT_FALSE(Ilk);
  ASSERT_TRUE(BankaRaporu);
  EXPECT_EQ(Calisanlar, (QStringList{QStringLiteral("YBankaHareketRaporu1:"),
                                     QStringLiteral("YBankaLikitAkisi1:LIKIT_AKISI")}));
  // The same mode again keeps the form.
  Ilk = BankaRaporu;
  AnaF->YBankaLikitAkisi1Click(nullptr);
  Testing::Settle();
  EXPECT_EQ(BankaRaporu, Ilk);

  // The cash card: the bank-cash transfer is on only while the card opens.
  bool Transfer = false, KartModu = false;
  MenuKomutuKaydet(QStringLiteral("YBankaKasaTransferi1"), [&](TObject *) {
    Transfer = KasaBankaTransferi;
    KartModu = KasaKartModu;
  });
  AnaF->YBankaKasaTransferi1Click(nullptr);
  EXPECT_TRUE(Transfer);
  EXPECT_TRUE(KartModu);
  EXPECT_FALSE(KasaBankaTransferi);
  EXPECT_FALSE(KasaTransferi2);
  AnaF->YKasaHareketGirisi1Click(nullptr);
  EXPECT_FALSE(KasaKartModu);
}

TEST_F(AnaMenuTesti, TheSMSProgramStartsWithItsArgumentOrIsNamedWhenMissing) {
  ASSERT_TRUE(GirisYap());
  const QString Program = gDkZenvaraGenel->ProgramDizini() + QStringLiteral("Sirvani");
  QFile::remove(Program);
  MesajlariAl();
  Item("YTekSMSGonder1")->Click();
  EXPECT_EQ(Mesajlar, QStringList{QStringLiteral("Sirvani.exe programı bulunamadı.\r\nBu programı Cd nizdeki "
                                                 "DK_ARAC klasöründen veya internet sitemizden edinebilirsiniz.")});
  // A stand-in writes its argument where it was started.
  const QString Cikti = gDkZenvaraGenel->ProgramDizini() + QStringLiteral("sms_arg.txt");
  {
    QFile F(Program);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write("#!/bin/sh\necho \"$#:$1\" > sms_arg.txt.tmp && mv sms_arg.txt.tmp sms_arg.txt\n");
    F.close();
    F.setPermissions(F.permissions() | QFileDevice::ExeOwner);
  }
  const struct {
    const char *Ad, *Arguman;
  } Durumlar[] = {{"YTekSMSGonder1", "1:TEKSMS"},
                  {"YKontrolBilgisiAl1", "1:KONTOR"},
                  {"YTopluSMSIletimRaporuAl1", "1:RAPOR"},
                  {"YSMSKullaniciHesabi1", "1:AYAR"}};
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Ad);
    QFile::remove(Cikti);
    Mesajlar.clear();
    Item(D.Ad)->Click();
    ASSERT_TRUE(Testing::WaitFor([&] { return QFile::exists(Cikti); }, 5000));
    QFile F(Cikti);
    ASSERT_TRUE(F.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(F.readAll()).trimmed(), QString::fromLatin1(D.Arguman));
    EXPECT_TRUE(Mesajlar.isEmpty());
  }
}

TEST_F(AnaMenuTesti, TheGuestImportWaitsForTheGuestCardToClose) {
  ASSERT_TRUE(GirisYap());
  // The front office registers the import form itself: the stand-in again.
  MenuKomutuKaydet(QStringLiteral("YExeldenAktar1"), [](TObject *) { Calisanlar << QStringLiteral("YExeldenAktar1"); });
  auto *Kart = new TMenuDenemeF(AnaF, QStringLiteral("TK_MusteriF"));
  Kart->Show();
  Testing::Settle();
  GenelMesajTipi = 1;
  Calisanlar.clear();
  bool Kutu = false;
  MesajlariAl();
  // The message is a box: its kind is 2 without a control.
  Item("YExeldenAktar1")->Click();
  Kutu = Mesajlar == QStringList{QStringLiteral("Lütfen Misafir Kayıt Formunu Kapatınız")};
  EXPECT_TRUE(Kutu) << Mesajlar.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(Calisanlar.isEmpty());
  delete Kart;
  Testing::Settle();
  Item("YExeldenAktar1")->Click();
  EXPECT_EQ(Calisanlar, QStringList{QStringLiteral("YExeldenAktar1")});
}

TEST_F(AnaMenuTesti, TheAboutBoxNamesTheProgramAndItsVersion) {
  ASSERT_TRUE(GirisYap());
  QStringList Metinler;
  QTimer Kapatici;
  QObject::connect(&Kapatici, &QTimer::timeout, [&] {
    if (QWidget *W = QApplication::activeModalWidget(); W && W->isVisible()) {
      for (QLabel *L : W->findChildren<QLabel *>())
        Metinler << L->text();
      Testing::SaveScreenshot(W->grab(), QStringLiteral("AnaMenu_Hakkinda.png"));
      W->close();
    }
  });
  Kapatici.start(20);
  Item("YHakkinda1")->Click();
  const QString Hepsi = Metinler.join(QLatin1Char('|'));
  EXPECT_TRUE(Hepsi.contains(QStringLiteral("Misafira"))) << Hepsi.toStdString();
  EXPECT_TRUE(Hepsi.contains(ProgramSurumu())) << Hepsi.toStdString();
}

// The help menu's pages open in the desktop's browser: clicked in the menu bar (and
// "Yardım" by F1), each opens its help page of the program folder; a page that is not there
// is reported and nothing is opened.
TEST_F(AnaMenuTesti, TheHelpMenusPagesOpenTheProgramFoldersHelpInTheBrowser) {
  ASSERT_TRUE(GirisYap());
  MesajlariAl();
  QList<QUrl> Acilanlar;
  SetShellLauncher([&Acilanlar](const TShellStart &S) {
    Acilanlar << (S.Program.isEmpty() ? S.Document : QUrl::fromLocalFile(S.Program));
    return 0;
  });
  const QString Klasor = Testing::Home() + QStringLiteral("Yardim/");
  QDir().mkpath(Klasor);
  for (const char *Sayfa : {"Misafira.html", "IlkHafta.html"}) {
    QFile F(Klasor + QString::fromLatin1(Sayfa));
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write("<html><body>Misafira</body></html>");
  }
  AnaF->SetMenu(AnaF->MainMenu1);
  AnaF->resize(1024, 700);
  Testing::Settle();
  QMenuBar *Bar = AnaF->findChild<QMenuBar *>();
  ASSERT_TRUE(Bar && Bar->isVisible());
  QMenu *Yardim = AnaF->YYardimMenu1->QtMenu();
  // The menu opened with a click on "Yardım", the item clicked.
  auto Tikla = [&](const char *AAd) {
    TMenuItem *I = Item(AAd);
    ASSERT_TRUE(I && I->Visible() && I->Enabled()) << AAd;
    QTest::mouseClick(Bar, Qt::LeftButton, {}, Bar->actionGeometry(AnaF->YYardimMenu1->QtAction()).center());
    ASSERT_TRUE(Testing::WaitFor([Yardim] { return Yardim->isVisible(); }));
    QTest::mouseClick(Yardim, Qt::LeftButton, {}, Yardim->actionGeometry(I->QtAction()).center());
    ASSERT_TRUE(Testing::WaitFor([Yardim] { return !Yardim->isVisible(); }));
    Testing::Settle();
  };
  // The menu as it opens: its line between the pages and the program's own items.
  QTest::mouseClick(Bar, Qt::LeftButton, {}, Bar->actionGeometry(AnaF->YYardimMenu1->QtAction()).center());
  ASSERT_TRUE(Testing::WaitFor([Yardim] { return Yardim->isVisible(); }));
  Testing::SaveScreenshot(Yardim->grab(), QStringLiteral("AnaMenu_yardim.png"));
  QTest::keyClick(Yardim, Qt::Key_Escape);
  ASSERT_TRUE(Testing::WaitFor([Yardim] { return !Yardim->isVisible(); }));
  const struct {
    const char *Ad, *Sayfa;
  } Sayfalar[] = {{"YYardim1", "Misafira.html"},        {"YBilgiBankasi1", "Misafira.html"},
                  {"YIrtibat1", "Misafira.html"},       {"YMusteriPaneli1", "Misafira.html"},
                  {"YEgitim1", "IlkHafta.html"},        {"Ywwwdolmatekcom1", "Misafira.html"}};
  for (const auto &S : Sayfalar) {
    SCOPED_TRACE(S.Ad);
    Acilanlar.clear();
    ASSERT_NO_FATAL_FAILURE(Tikla(S.Ad));
    EXPECT_EQ(Acilanlar, QList<QUrl>{QUrl::fromLocalFile(Klasor + QString::fromLatin1(S.Sayfa))});
  }
  EXPECT_TRUE(Mesajlar.isEmpty()) << Mesajlar.join(QLatin1Char('|')).toStdString();
  // F1 on the main form is "Yardım".
  Acilanlar.clear();
  QTest::keyClick(AnaF, Qt::Key_F1);
  Testing::Settle();
  EXPECT_EQ(Acilanlar, QList<QUrl>{QUrl::fromLocalFile(Klasor + QStringLiteral("Misafira.html"))});
  // The first week's page gone: the training item says so and opens nothing.
  ASSERT_TRUE(QFile::remove(Klasor + QStringLiteral("IlkHafta.html")));
  Acilanlar.clear();
  ASSERT_NO_FATAL_FAILURE(Tikla("YEgitim1"));
  EXPECT_TRUE(Acilanlar.isEmpty());
  EXPECT_EQ(Mesajlar, QStringList{QStringLiteral("Yardım sayfası bulunamadı: ") + Klasor + QStringLiteral("IlkHafta.html")});
  // A desktop with no program for the page: the clerk is told, with the page's place.
  SetShellLauncher([&Acilanlar](const TShellStart &S) {
    Acilanlar << (S.Program.isEmpty() ? S.Document : QUrl::fromLocalFile(S.Program));
    return -1;
  });
  Mesajlar.clear();
  ASSERT_NO_FATAL_FAILURE(Tikla("YYardim1"));
  EXPECT_EQ(Acilanlar.size(), 1);
  EXPECT_EQ(Mesajlar, QStringList{QStringLiteral("Yardım sayfasını açacak bir program bulunamadı: ") + Klasor +
                                  QStringLiteral("Misafira.html")});
}

TEST_F(AnaMenuTesti, TheFilterMenusExplanationShowsInTheSystemMessageForm) {
  ASSERT_TRUE(GirisYap());
  QString Gosterilen;
  QTimer Kapatici;
  QObject::connect(&Kapatici, &QTimer::timeout, [&] {
    if (auto *F = dynamic_cast<TK_PGFMesajF *>(QApplication::activeModalWidget()); F && F->isVisible()) {
      Gosterilen = F->Memo1->Text();
      F->close();
    }
  });
  Kapatici.start(20);
  const QString Bilgi = AnaF->DkExtPopup1->GetBilgiMesaj();
  ASSERT_FALSE(Bilgi.isEmpty());
  AnaF->DkExtPopup1->FPopupBilgi->Click();
  EXPECT_EQ(Gosterilen, Bilgi);
}

TEST_F(AnaMenuTesti, TheGridMenuOffersTheExportsByTheKeys) {
  const struct {
    const char *Ad;
    QStringList Yetkiler;
    bool Excel, HTML;
  } Durumlar[] = {{"EXCEL", {"EXCEL", "ODAGORME"}, true, false},
                  {"HTML", {"HTML", "ODAGORME"}, false, true},
                  {"neither", {"ODAGORME"}, false, false}};
  int Kod = 40;
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Ad);
    PersonelOl(++Kod, D.Yetkiler);
    auto Form = std::make_unique<TForm>(nullptr);
    auto *Grid = new TDKRXDBGrid(Form.get());
    Grid->SetParent(Form.get());
    Grid->SetBounds(0, 0, 300, 200);
    Form->resize(300, 200);
    Form->Show();
    Testing::Settle();
    // The first grid made the grid menu (after the sign-in), the later ones found it.
    TK_DkRxDBGridGenelF *F = DkRxDBGridGenelF();
    ASSERT_NE(F, nullptr);
    QContextMenuEvent E(QContextMenuEvent::Mouse, QPoint(40, 40), Grid->mapToGlobal(QPoint(40, 40)));
    QApplication::sendEvent(Grid->viewport(), &E);
    QApplication::processEvents();
    EXPECT_EQ(F->MenuExcelAktar->Visible(), D.Excel);
    EXPECT_EQ(F->MenuHTMLAktar->Visible(), D.HTML);
    if (QMenu *M = F->PopupGrid->QtMenu(); M && M->isVisible())
      M->close();
    // The main form's own grid menus follow the same keys.
    EXPECT_EQ(AnaF->ExceleAktar1->Visible(), D.Excel);
    EXPECT_EQ(AnaF->MenuItem(QStringLiteral("ExceleFormatliAktar1"))->Visible(), D.Excel);
    EXPECT_EQ(AnaF->HTMLyeAktar1->Visible(), D.HTML);
    EXPECT_EQ(AnaF->MenuItem1->Visible(), D.Excel);
    EXPECT_EQ(AnaF->MenuItem2->Visible(), D.HTML);
    EXPECT_TRUE(AnaF->XMLDosyasnaAktar1->Visible());
  }
}

// The lists, search dialogs and cards the main form lends its grid menus to: their grids
// open PopupGrid (the guest search's and the cheque report's list grid the shorter
// PopupGrid2) and its commands act on the grid that opened it; other forms' grids keep the
// library's grid menu.
TEST_F(AnaMenuTesti, TheNamedFormsGridsOpenTheMainFormsGridMenusAndTheOthersTheLibrarys) {
  ASSERT_TRUE(GirisYap());
  Calistir(QStringLiteral("INSERT INTO MUSTERI (BLKODU, ADI, SOYADI, PASIF) VALUES (1, 'Ali', 'Veli', 0)"));
  Calistir(QStringLiteral("INSERT INTO MUSTERI (BLKODU, ADI, SOYADI, PASIF) VALUES (2, 'Ece', 'Su', 0)"));
  // The menu a right click on the grid opens, as the user sees it.
  const auto SagTik = [](TDKRXDBGrid *G) {
    QApplication::setActiveWindow(G->window());
    Testing::Settle();
    QContextMenuEvent E(QContextMenuEvent::Mouse, QPoint(60, 60), G->viewport()->mapToGlobal(QPoint(60, 60)));
    QApplication::sendEvent(G->viewport(), &E);
    Testing::Settle();
  };
  const auto Secenekler = [](QMenu *M) {
    QStringList L;
    for (QAction *A : M->actions())
      if (A->isVisible())
        L << (A->isSeparator() ? QStringLiteral("-") : A->text());
    return L;
  };
  const auto Tikla = [](QMenu *M, const QString &AMetin) {
    for (QAction *A : M->actions())
      if (A->text() == AMetin) {
        QTest::mouseClick(M, Qt::LeftButton, {}, M->actionGeometry(A).center());
        Testing::Settle();
        return true;
      }
    return false;
  };

  // The delete log's list: PopupGrid, whose layout command saves this grid's layout.
  Genel::FormAc(F_DeleteLogF);
  Testing::Settle();
  ASSERT_NE(F_DeleteLogF, nullptr);
  auto *Liste = F_DeleteLogF->findChild<TDKRXDBGrid *>();
  ASSERT_NE(Liste, nullptr);
  EXPECT_EQ(Liste->PopupMenu(), AnaF->PopupGrid);
  SagTik(Liste);
  QMenu *M = AnaF->PopupGrid->QtMenu();
  ASSERT_TRUE(M && M->isVisible());
  EXPECT_EQ(AnaF->PopupGrid->PopupComponent(), Liste);
  EXPECT_EQ(Secenekler(M), (QStringList{"Tablo Yerleşimini Kaydet", "Kayıtlı Tablo Yerleşimini Yükle", "-",
                                        "Orjinal Tablo Yerleşimini Yükle", "-", "Excel' e Aktar",
                                        "Excel'e Formatlı Aktar", "HTML' ye Aktar", "XML Dosyasına Aktar", "-",
                                        "Özelleştir", "Tam Ekran"}));
  QPixmap Resim = F_DeleteLogF->window()->grab();
  {
    QPainter P(&Resim);
    P.drawPixmap(F_DeleteLogF->window()->mapFromGlobal(M->pos()), M->grab());
  }
  Testing::SaveScreenshot(Resim, QStringLiteral("AnaMenu_PopupGrid.png"));
  // The layout is named by the form class and the grid (the grid keeps it beside the name,
  // as ".agr").
  const QString Yerlesim = Liste->GetIniFileNameUser();
  EXPECT_TRUE(Yerlesim.endsWith(QStringLiteral("/TF_DeleteLogF_") + Liste->Name() + QStringLiteral(".ini")))
      << Yerlesim.toStdString();
  const QString Dosya = ChangeFileExt(Yerlesim, QStringLiteral(".agr"));
  QFile::remove(Dosya);
  ASSERT_TRUE(Tikla(M, QStringLiteral("Tablo Yerleşimini Kaydet")));
  EXPECT_FALSE(M->isVisible());
  EXPECT_TRUE(QFile::exists(Dosya)) << Dosya.toStdString();

  // A list the main form lends nothing to: the library's menu.
  Genel::FormAc(F_GirisGecelemeF);
  Testing::Settle();
  ASSERT_NE(F_GirisGecelemeF, nullptr);
  for (TDKRXDBGrid *G : F_GirisGecelemeF->findChildren<TDKRXDBGrid *>()) {
    EXPECT_NE(G->PopupMenu(), AnaF->PopupGrid);
    EXPECT_NE(G->PopupMenu(), AnaF->PopupGrid2);
    EXPECT_EQ(G->PopupMenu(), DkRxDBGridGenelF()->PopupGrid);
  }

  // The guest search: PopupGrid2, whose "Tümünü Seç" shows with multi-select only.
  Genel::FormAcModal(A_MusteriAraF, false);
  ASSERT_NE(A_MusteriAraF, nullptr);
  A_MusteriAraF->Show();
  Testing::Settle();
  // The dialog lists the active guests as it opens.
  ASSERT_EQ(A_MusteriAraF->Arama_Q->RecordCount(), 2);
  TDKRXDBGrid *Misafirler = A_MusteriAraF->DKRXDBGrid1;
  EXPECT_EQ(Misafirler->PopupMenu(), AnaF->PopupGrid2);
  SagTik(Misafirler);
  QMenu *M2 = AnaF->PopupGrid2->QtMenu();
  ASSERT_TRUE(M2 && M2->isVisible());
  EXPECT_EQ(Secenekler(M2), (QStringList{"Excel' e Aktar", "HTML' ye Aktar"}));
  M2->close();
  Misafirler->SetOptions(Misafirler->Options() | dgMultiSelect);
  SagTik(Misafirler);
  ASSERT_TRUE(M2->isVisible());
  EXPECT_EQ(Secenekler(M2), (QStringList{"Excel' e Aktar", "HTML' ye Aktar", "Tümünü Seç    (Ctrl+A)"}));
  ASSERT_TRUE(Tikla(M2, QStringLiteral("Tümünü Seç    (Ctrl+A)")));
  EXPECT_EQ(int(Misafirler->SelectedRows().size()), 2);
  TA_MusteriAraF *A = A_MusteriAraF;
  A_MusteriAraF = nullptr;
  delete A;
}

} // namespace

#include "AnaMenuYetkiTest.moc"
