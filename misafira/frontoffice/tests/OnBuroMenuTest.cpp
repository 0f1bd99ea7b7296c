// The front office in the main menu: "Oda Yönetimi" with the room card and the room type
// card for the users whose rights show them, and the main form's event broadcast to the
// open forms.
#include "misafira/frontoffice/tests/K_OdaKartFixture.h"

#include "dklib/controls/DkDBEditU.h"
#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/core/general/DkMessagesU.h"
#include "platform/ui/Menus.h"
#include "testing/EventLoop.h"

namespace {

using OnBuroTest::TOnBuroKartTesti;

// An open form that counts the group-refresh messages it gets.
class TF_OnBuroMenuSayacF : public TForm {
  Q_OBJECT
public:
  explicit TF_OnBuroMenuSayacF(TComponent *AOwner) : TForm(AOwner) {
    SetName(QStringLiteral("F_OnBuroMenuSayacF"));
    resize(300, 200);
    SetMessageHandler(WM_BIRIMLERIYENILE, [this](TMessage &M) {
      ++Sayi;
      Argumanlar = {int(M.WParam), int(M.LParam)};
    });
    OnClose = [](TObject *, TCloseAction &Action) { Action = caFree; };
  }
  ~TF_OnBuroMenuSayacF() override;
  QString ClassName() const override { return QStringLiteral("TF_OnBuroMenuSayacF"); }
  int Sayi = 0;
  QList<int> Argumanlar;
};
TF_OnBuroMenuSayacF *F_OnBuroMenuSayacF = nullptr;
TF_OnBuroMenuSayacF::~TF_OnBuroMenuSayacF() {
  if (F_OnBuroMenuSayacF == this)
    F_OnBuroMenuSayacF = nullptr;
}

class OnBuroMenuTesti : public TOnBuroKartTesti {
protected:
  void TearDown() override {
    delete F_OnBuroMenuSayacF;
    TOnBuroKartTesti::TearDown();
  }
  static bool Ulasilir(TMenuItem *AItem) { return AItem->Visible() && TDkGenelCmp::MenuItemParentKontrol(AItem); }
};

TEST_F(OnBuroMenuTesti, TheAdministratorOpensBothCardsFromOdaYonetimi) {
  ASSERT_TRUE(GirisYap());
  // The menu stands between "e-Fatura" and "SMS".
  TMenuItem *Kok = AnaF->MainMenu1->Items();
  const int Yer = Kok->IndexOf(AnaF->YOdaYonetimi1);
  EXPECT_EQ(Kok->IndexOf(AnaF->YEFatura), Yer - 1);
  EXPECT_EQ(Kok->IndexOf(AnaF->YSMS1), Yer + 1);
  EXPECT_EQ(AnaF->YOdaYonetimi1->Caption(), QStringLiteral("Oda Yönetimi"));
  EXPECT_EQ(AnaF->YOdaYonetimi1->Tag(), 2);
  ASSERT_TRUE(Ulasilir(AnaF->YOdaKayit1));
  ASSERT_TRUE(Ulasilir(AnaF->YOdaTipTanimlari1));
  EXPECT_EQ(AnaF->YOdaKayit1->Caption(), QStringLiteral("Oda Kayıt"));
  EXPECT_EQ(AnaF->YOdaTipTanimlari1->Caption(), QStringLiteral("Oda Tip Tanımları"));

  AnaF->YOdaKayit1->Click();
  Testing::Settle();
  ASSERT_NE(K_OdaF, nullptr);
  EXPECT_TRUE(K_OdaF->isVisible());
  EXPECT_EQ(K_OdaF->FormStyle(), fsMDIChild);
  EXPECT_EQ(K_OdaF->Caption(), QStringLiteral("Oda Kayıt"));
  // Opened from the menu with no room chosen: an empty card.
  EXPECT_TRUE(K_OdaF->Oda_Ds->Active());
  EXPECT_TRUE(K_OdaF->Oda_Ds->IsEmpty());
  // A second click shows the same card.
  TK_OdaF *Ilk = K_OdaF;
  AnaF->YOdaKayit1->Click();
  EXPECT_EQ(K_OdaF, Ilk);

  AnaF->YOdaTipTanimlari1->Click();
  Testing::Settle();
  ASSERT_NE(K_OdaTipiF, nullptr);
  EXPECT_TRUE(K_OdaTipiF->isVisible());
  EXPECT_EQ(K_OdaTipiF->FormStyle(), fsMDIChild);
  EXPECT_EQ(K_OdaTipiF->Caption(), QStringLiteral("Oda Tip Tanımları"));
  EXPECT_EQ(AnaF->MDIChildCount(), 2);
}

TEST_F(OnBuroMenuTesti, StaffSeeTheRoomItemsTheirRightsAllow) {
  const struct {
    const char *Ad;
    QStringList Yetkiler;
    bool Kayit, Tip, Menu;
  } Durumlar[] = {
      {"types only", {QStringLiteral("ODATIPGORME")}, false, true, true},
      {"rooms only", {QStringLiteral("ODAGORME")}, true, false, true},
      {"both, without the menu's own key", {QStringLiteral("ODAGORME"), QStringLiteral("ODATIPGORME")}, true, true,
       true},
      // The menu's own key shows nothing when no card below it may be opened.
      {"the menu's key only", {QStringLiteral("ODAYONETIMIMENU")}, false, false, false},
  };
  int Kod = 10;
  bool Girdi = false;
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Ad);
    ++Kod;
    Personel(Kod, QStringLiteral("AHMET%1").arg(Kod), QStringLiteral("ahmet1"), D.Yetkiler);
    if (!Girdi) {
      Girdi = true;
      ASSERT_TRUE(GirisYap(QStringLiteral("AHMET%1").arg(Kod), QStringLiteral("ahmet1")));
    } else {
      // The next user: the rights of the signed-in staff member change and the menu follows.
      gDkZenvaraGenel->PersonelBlKodu = QString::number(Kod);
      AnaF->MenuYetkiAyarla();
    }
    EXPECT_EQ(Ulasilir(AnaF->YOdaKayit1), D.Kayit);
    EXPECT_EQ(Ulasilir(AnaF->YOdaTipTanimlari1), D.Tip);
    EXPECT_EQ(AnaF->YOdaYonetimi1->Visible(), D.Menu);
  }
}

TEST_F(OnBuroMenuTesti, OnlyTheExactGroupsEventReachesEveryOpenForm) {
  ASSERT_TRUE(GirisYap());
  TK_OdaF *Oda = OdaKartiAc();
  ASSERT_NE(Oda, nullptr);
  Genel::FormAc(F_OnBuroMenuSayacF);
  ASSERT_NE(F_OnBuroMenuSayacF, nullptr);
  Testing::Settle();
  Calistir(QStringLiteral("INSERT INTO ODA_TIP (BLOTKODU, TANIMI) VALUES (GEN_ID(ODATIP_GEN, 1), 'Aile')"));
  const struct {
    const char *Metin;
    int Beklenen;
  } Durumlar[] = {{"gruplariyenile", 0}, {"GRUPLARIYENILE ", 0}, {"", 0}, {"BIRIMLERIYENILE", 0},
                  {"GRUPLARIYENILE", 1}};
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Metin);
    F_OnBuroMenuSayacF->Sayi = 0;
    AnaF->SendEventMessage(QString::fromLatin1(D.Metin));
    // Posted, not sent: nothing arrives before the events run.
    EXPECT_EQ(F_OnBuroMenuSayacF->Sayi, 0);
    Testing::Settle();
    EXPECT_EQ(F_OnBuroMenuSayacF->Sayi, D.Beklenen);
  }
  EXPECT_EQ(F_OnBuroMenuSayacF->Argumanlar, (QList<int>{0, 0}));
  // The room card took the event too: its type list now holds the new type.
  EXPECT_TRUE(Oda->DBComboODA_TIP->Items().IndexOf(QStringLiteral("Aile")) > 0);
}

} // namespace

#include "OnBuroMenuTest.moc"
