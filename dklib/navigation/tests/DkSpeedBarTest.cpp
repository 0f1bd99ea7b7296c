// The skinned speed bar: one skinned button per item, hidden items stay hidden, the
// customisation rebuilds the buttons and the placement storage saves the real items.
#include "dklib/navigation/DkSpeedBar.h"

#include "platform/ui/Buttons.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/JvAppIniStorage.h"
#include "platform/ui/JvFormStorage.h"
#include "testing/EventLoop.h"
#include "testing/QtPrinters.h"
#include "testing/ModalWindow.h"
#include "testing/TestHome.h"

#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

class SbForm : public TForm {
public:
  SbForm() : TForm(nullptr) {
    SetName(QStringLiteral("SbForm"));
    resize(600, 200);
    Resimler = new TImageList(this);
    Resimler->SetSize(32, 32);
    for (QColor C : {Qt::red, Qt::green, Qt::blue}) {
      QPixmap P(32, 32);
      P.fill(C);
      Resimler->Add(P);
    }
    Ini = new TJvAppIniFileStorage(this);
    Ini->SetFileName(Testing::Home() + QStringLiteral("SbForm.ini"));
    Storage = new TJvFormStorage(this);
    Storage->SetAppStorage(Ini);
    Storage->SetAppStoragePath(QStringLiteral("SbForm\\"));
    Storage->OnBeforeSavePlacement = [this](TObject *) {
      Olaylar << QStringLiteral("once:%1").arg(Bar->SkinComponents.size());
    };
    Storage->OnAfterSavePlacement = [this](TObject *) {
      Olaylar << QStringLiteral("sonra:%1").arg(Bar->SkinComponentsInstalled);
    };
    Bar = new TDkSpeedBar(this);
    Bar->SetName(QStringLiteral("SpeedBar1"));
    Bar->setParent(this);
    Bar->setGeometry(0, 0, 600, 70);
    Bar->SetImages(Resimler);
    const int S0 = Bar->AddSection(QStringLiteral("Rezervasyon"));
    const int S1 = Bar->AddSection(QStringLiteral("Oda"));
    Ekle(S0, "A_SP", "Misafir", 0, true, 4);
    Ekle(S0, "B_SP", "Gizli", 1, false, 64);
    Ekle(S1, "C_SP", "Oda", 2, true, 124);
    Bar->SetStorage(Storage);
    BeginLoading();
    EndLoading();
  }
  void Ekle(int ASection, const char *AName, const char *ACaption, int AImage, bool AVisible, int ALeft) {
    auto *I = new TJvSpeedItem(nullptr);
    I->SetName(QString::fromLatin1(AName));
    I->Caption = QString::fromUtf8(ACaption);
    I->BtnCaption = QString::fromUtf8(ACaption).left(4);
    I->Hint = QString::fromUtf8(ACaption) + QStringLiteral(" (F5)");
    I->ImageIndex = AImage;
    I->OnClick = [this, I](TObject *) { Calisan << I->Name(); };
    Bar->AddItem(ASection, I);
    I->SetPosition(ALeft, 4);
    I->SetVisible(AVisible);
  }
  TImageList *Resimler;
  TJvAppIniFileStorage *Ini;
  TJvFormStorage *Storage;
  TDkSpeedBar *Bar;
  QStringList Calisan, Olaylar;
};

QStringList Gorunen(TDkSpeedBar *B) {
  QStringList R;
  for (TSpeedButton *S : B->SkinComponents)
    if (S->isVisibleTo(B))
      R << S->Caption();
  return R;
}

} // namespace

TEST(DkSpeedBar, SkinnedButtonsFollowTheItems) {
  SbForm F;
  F.show();
  TDkSpeedBar *B = F.Bar;
  // Loaded built them once; a second build leaves one per item.
  ASSERT_EQ(B->SkinComponents.size(), 3);
  B->InitSkinComponents();
  EXPECT_EQ(B->SkinComponents.size(), 3);
  EXPECT_EQ(B->findChildren<TSpeedButton *>(QString(), Qt::FindDirectChildrenOnly).size(), 6)
      << "three own buttons and three skinned ones";
  EXPECT_EQ(Gorunen(B), (QStringList{"Misa", "Oda"}));
  EXPECT_EQ(B->OriginalSpeedItems.size(), 2);
  TSpeedButton *C = B->SkinComponents.at(2);
  EXPECT_EQ(C->geometry(), QRect(124, 4, 60, 55));
  EXPECT_EQ(C->property("SkinSection").toString(), QStringLiteral("BUTTON"));
  EXPECT_EQ(C->Hint(), QStringLiteral("Oda (F5)"));
  for (TJvSpeedItem *I : B->AllItems())
    EXPECT_FALSE(I->Button()->isVisibleTo(B)) << "the own buttons hide under the skinned ones";
  QTest::mouseClick(C, Qt::LeftButton);
  EXPECT_EQ(F.Calisan, QStringList{"C_SP"});

  // Back to the own buttons: the hidden item stays hidden.
  B->RestoreOriginal();
  EXPECT_TRUE(B->SkinComponents.isEmpty());
  EXPECT_TRUE(B->FindItem(QStringLiteral("A_SP"))->Button()->isVisibleTo(B));
  EXPECT_FALSE(B->FindItem(QStringLiteral("B_SP"))->Button()->isVisibleTo(B));
  EXPECT_TRUE(B->FindItem(QStringLiteral("C_SP"))->Button()->isVisibleTo(B));
}

TEST(DkSpeedBar, CustomisingRebuildsTheSkinnedButtons) {
  SbForm F;
  F.show();
  TDkSpeedBar *B = F.Bar;
  int Bildirim = 0;
  B->OnCustomize = [&](TObject *) { ++Bildirim; };
  Testing::WhenModal<QDialog>([](QDialog *D) {
    auto *Ogeler = D->findChild<QListWidget *>(QStringLiteral("ButtonsList"));
    ASSERT_NE(Ogeler, nullptr);
    ASSERT_EQ(Ogeler->count(), 2);
    Ogeler->item(1)->setCheckState(Qt::Checked); // "Gizli" onto the bar
    Ogeler->item(0)->setCheckState(Qt::Unchecked); // "Misafir" off it
    QTest::keyClick(D, Qt::Key_Escape);
  });
  B->Customize2();
  EXPECT_EQ(Bildirim, 1);
  ASSERT_TRUE(B->SkinComponentsInstalled);
  EXPECT_EQ(Gorunen(B), (QStringList{"Gizl", "Oda"}));
  EXPECT_EQ(B->FindItem(QStringLiteral("B_SP"))->Left(), 184) << "first free place of the row";
}

TEST(DkSpeedBar, StorageSavesTheRealItems) {
  {
    SbForm F;
    F.show();
    EXPECT_FALSE(F.Bar->LayoutStored());
    F.Bar->FindItem(QStringLiteral("C_SP"))->SetPosition(300, 4);
    F.Storage->SaveFormPlacement();
    // Ours first (the skinned buttons gone), then the form's own; after the save ours first again.
    EXPECT_EQ(F.Olaylar, (QStringList{"once:0", "sonra:1"}));
    EXPECT_EQ(F.Bar->SkinComponents.size(), 3);
    EXPECT_TRUE(F.Bar->LayoutStored());
  }
  SbForm F;
  F.Bar->FindItem(QStringLiteral("B_SP"))->SetVisible(true);
  F.Storage->RestoreFormPlacement();
  EXPECT_FALSE(F.Bar->FindItem(QStringLiteral("B_SP"))->Visible());
  EXPECT_EQ(F.Bar->FindItem(QStringLiteral("C_SP"))->Left(), 300);
  EXPECT_TRUE(F.Bar->FindItem(QStringLiteral("A_SP"))->Visible());
}
