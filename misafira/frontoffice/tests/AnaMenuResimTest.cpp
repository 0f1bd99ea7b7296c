// The pictures of the main menu's commands as the user meets them after the sign-in: every
// item but the lines has a picture of its own in the menu's image list, and the desktop
// menu's tiles and the classic shortcut bar's icons draw them.
#include "misafira/frontoffice/tests/K_OdaKartFixture.h"

#include "dklib/core/general/DkStorageU.h"
#include "dklib/navigation/DKAnaMenuDesktop2.h"
#include "dklib/navigation/DkProjeKisayolFormU.h"
#include "dklib/navigation/K_PKFKisayolCubugu2U.h"
#include "dklib/navigation/K_PKFKisayolCubuguDesktop2U.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/EasyListview.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/Menus.h"
#include "testing/EventLoop.h"
#include "testing/Screenshot.h"

#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <functional>

namespace {

using OnBuroTest::TOnBuroKartTesti;

// The pixels a picture covers (not transparent).
int Dolu(const QPixmap &APicture) {
  const QImage I = APicture.toImage().convertToFormat(QImage::Format_ARGB32);
  int N = 0;
  for (int Y = 0; Y < I.height(); ++Y)
    for (int X = 0; X < I.width(); ++X)
      N += qAlpha(I.pixel(X, Y)) > 0;
  return N;
}

class AnaMenuResimTesti : public TOnBuroKartTesti {
protected:
  // Signed in, the classic menu bar shown.
  void Hazirla() {
    ASSERT_TRUE(GirisYap());
    AnaF->SetMenu(AnaF->MainMenu1);
    AnaF->resize(1100, 760);
    Testing::Settle();
  }
  // "Yetkili" > "Kullanıcıya Özel Tanımlar" > "Kısayol Çubuğu" clicked in the menu bar.
  void KisayolCubuguAc() {
    QMenuBar *Bar = AnaF->findChild<QMenuBar *>();
    ASSERT_TRUE(Bar && Bar->isVisible());
    const QList<TMenuItem *> Yol{AnaF->YYetkili1, AnaF->YKullaniciyaOzelTanimlar1, AnaF->YKisayolCubugu1};
    QTest::mouseClick(Bar, Qt::LeftButton, {}, Bar->actionGeometry(Yol.first()->QtAction()).center());
    for (qsizetype I = 1; I < Yol.size(); ++I) {
      QMenu *M = Yol.at(I - 1)->QtMenu();
      ASSERT_TRUE(Testing::WaitFor([M] { return M->isVisible(); }));
      QTest::mouseClick(M, Qt::LeftButton, {}, M->actionGeometry(Yol.at(I)->QtAction()).center());
    }
    Testing::Settle();
  }
};

TEST_F(AnaMenuResimTesti, EveryCommandShowsItsPictureOnTheDesktopAndTheShortcutBar) {
  ASSERT_NO_FATAL_FAILURE(Hazirla());
  TImageList *L = AnaF->MainMenu1->Images();
  ASSERT_EQ(L, AnaF->ImageList32);
  // Every item but the lines: a picture of its own, drawn.
  QStringList Resimsiz;
  std::function<void(TMenuItem *)> Gez = [&](TMenuItem *M) {
    for (int I = 0; I < M->Count(); ++I) {
      TMenuItem *C = M->Items(I);
      if (C->IsLine())
        continue;
      if (C->ImageIndex() < 0 || C->ImageIndex() >= L->Count() || Dolu(L->GetBitmap(C->ImageIndex())) < 100)
        Resimsiz << C->Name();
      Gez(C);
    }
  };
  Gez(AnaF->MainMenu1->Items());
  EXPECT_TRUE(Resimsiz.isEmpty()) << Resimsiz.join(QLatin1Char(' ')).toStdString();
  // Commands of different kinds and menus are told apart by their pictures.
  QList<TMenuItem *> Farkli{AnaF->YMisafirKayit1, AnaF->YRezervasyonKayit1, AnaF->YGenelAyarlar1, AnaF->YKapat1};
  for (const char *Ad : {"YKasaHareketGirisi1", "YBankaKaydi1"}) {
    auto *M = dynamic_cast<TMenuItem *>(AnaF->TComponent::FindComponent(QString::fromLatin1(Ad)));
    ASSERT_NE(M, nullptr) << Ad;
    Farkli << M;
  }
  for (qsizetype A = 0; A < Farkli.size(); ++A)
    for (qsizetype B = A + 1; B < Farkli.size(); ++B)
      EXPECT_NE(L->GetBitmap(Farkli.at(A)->ImageIndex()).toImage(), L->GetBitmap(Farkli.at(B)->ImageIndex()).toImage())
          << Farkli.at(A)->Name().toStdString() << " / " << Farkli.at(B)->Name().toStdString();

  // The desktop menu: each command's tile draws its picture (it looks otherwise without it).
  AnaF->FSAyar->SetStoredValue(QStringLiteral("MENU_TIPI"), 2);
  ASSERT_NO_FATAL_FAILURE(KisayolCubuguAc());
  auto *F = dynamic_cast<TK_PKFKisayolCubuguDesktop2F *>(DkPKF->K_KisayolCubuguDesk2F);
  ASSERT_NE(F, nullptr);
  TDKAnaMenuDesktop2 *D = F->DKAnaMenuDesktop1;
  int Komutlar = 0;
  for (int I = 0; I < D->ItemCount(); ++I) {
    TDKAnaMenuDesktopItem *T = D->Item(I);
    if (T->ItemType() == itFolder || !T->MenuItem())
      continue;
    ++Komutlar;
    const QImage Resimli = T->grab().toImage();
    const int Yer = T->MenuItem()->ImageIndex();
    T->MenuItem()->SetImageIndex(-1);
    const QImage Resimsiz = T->grab().toImage();
    T->MenuItem()->SetImageIndex(Yer);
    EXPECT_NE(Resimli, Resimsiz) << T->MenuItem()->Name().toStdString();
  }
  EXPECT_GE(Komutlar, 6);
  Testing::SaveScreenshot(F->grab(), QStringLiteral("AnaMenu_masaustu_resimler.png"));
  F->Close();
  ASSERT_TRUE(Testing::WaitFor([] { return DkPKF->K_KisayolCubuguDesk2F == nullptr; }));
  Testing::Settle();

  // The classic shortcut bar: its favourites' icons are the commands' pictures.
  AnaF->FSAyar->SetStoredValue(QStringLiteral("MENU_TIPI"), 1);
  ASSERT_NO_FATAL_FAILURE(KisayolCubuguAc());
  auto *K = dynamic_cast<TK_PKFKisayolCubugu2F *>(DkPKF->K_KisayolCubugu2F);
  ASSERT_NE(K, nullptr);
  K->resize(900, 600);
  Testing::Settle();
  // "Rezervasyon" clicked in the tree: its commands and its sub-menus.
  TTreeNode *Kok = K->TreeView1->Items()->GetFirstNode();
  ASSERT_NE(Kok, nullptr);
  TTreeNode *Rezervasyon = nullptr;
  for (int I = 0; I < Kok->Count(); ++I)
    if (Kok->Item(I)->Text() == QStringLiteral("Rezervasyon"))
      Rezervasyon = Kok->Item(I);
  ASSERT_NE(Rezervasyon, nullptr);
  QTest::mouseClick(K->TreeView1->viewport(), Qt::LeftButton, {},
                    K->TreeView1->visualItemRect(Rezervasyon->QtItem()).center());
  Testing::Settle();
  ASSERT_FALSE(K->Gruplar.isEmpty());
  ASSERT_EQ(K->Gruplar.first().Caption, QStringLiteral("Rezervasyon"));
  int Komut = 0;
  for (const auto &I : K->Gruplar.first().Ikonlar) {
    if (I.ImageIndex == K->MenuItem_FoldoerIconIndex)
      continue;
    ++Komut;
    EXPECT_EQ(I.ImageIndex, I.Item ? I.Item->ImageIndex() : -2) << I.Caption.toStdString();
    EXPECT_GE(Dolu(L->GetBitmap(I.ImageIndex)), 100) << I.Caption.toStdString();
  }
  EXPECT_GE(Komut, 4);
  QWidget *Gorunum = K->EasyListview1->viewport();
  const QImage Ikonlu = Gorunum->grab().toImage();
  AnaF->MainMenu1->SetImages(nullptr);
  const QImage Ikonsuz = Gorunum->grab().toImage();
  AnaF->MainMenu1->SetImages(L);
  EXPECT_NE(Ikonlu, Ikonsuz);
  Testing::SaveScreenshot(K->grab(), QStringLiteral("AnaMenu_kisayol_cubugu_resimler.png"));
  K->Close();
  ASSERT_TRUE(Testing::WaitFor([] { return DkPKF->K_KisayolCubugu2F == nullptr; }));
  Testing::Settle();
}

} // namespace
