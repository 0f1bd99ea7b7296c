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
  EXPECT_EQ(C->toolButtonStyle(), Qt::ToolButtonTextUnderIcon) << "the picture above the caption";
  B->ImageListChange();
  EXPECT_EQ(C->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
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
  Testing::WhenModal<QDialog>([B](QDialog *D) {
    auto *Ogeler = D->findChild<QListWidget *>(QStringLiteral("ButtonsList"));
    ASSERT_NE(Ogeler, nullptr);
    ASSERT_EQ(Ogeler->count(), 2);
    // The window shows the bar as it stands; opening it changes nothing.
    EXPECT_EQ(Ogeler->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(Ogeler->item(1)->checkState(), Qt::Unchecked);
    EXPECT_TRUE(B->FindItem(QStringLiteral("A_SP"))->Visible());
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

namespace {

// A mouse drag of a widget to a point of another one (the widget may move meanwhile: every
// position is taken from where it stands then).
void SbSurukle(QWidget *AKaynak, QPoint ABas, QWidget *AHedef, QPoint ABitis) {
  auto Yerel = [&](QPoint P) { return AKaynak->mapFromGlobal(AHedef->mapToGlobal(P)); };
  QTest::mousePress(AKaynak, Qt::LeftButton, {}, ABas);
  QTest::mouseMove(AKaynak, ABas + QPoint(12, 3));
  QTest::mouseMove(AKaynak, Yerel(ABitis));
  QTest::mouseRelease(AKaynak, Qt::LeftButton, {}, Yerel(ABitis));
}

QString SbYer(TDkSpeedBar *B, const char *AName) {
  TJvSpeedItem *I = B->FindItem(QString::fromLatin1(AName));
  return QStringLiteral("%1,%2").arg(I->Left()).arg(I->Top());
}

} // namespace

TEST(DkSpeedBar, ButtonsDraggedOnTheBar) {
  SbForm F;
  F.resize(600, 200);
  F.show();
  TDkSpeedBar *B = F.Bar;
  int Bildirim = 0;
  B->OnCustomize = [&](TObject *) { ++Bildirim; };
  // A onto the grid place nearest to where it is let go (x 190 grabbed at 10 -> 184).
  SbSurukle(B->SkinComponents.at(0), QPoint(10, 10), B, QPoint(200, 20));
  EXPECT_EQ(SbYer(B, "A_SP"), QStringLiteral("184,4"));
  EXPECT_TRUE(F.Calisan.isEmpty()) << "a dragged button runs nothing";
  ASSERT_TRUE(Testing::WaitFor([&] { return Bildirim == 1; }));
  ASSERT_EQ(B->SkinComponents.size(), 3);
  EXPECT_EQ(B->SkinComponents.at(0)->geometry(), QRect(184, 4, 60, 55)) << "rebuilt where the item stands";
  // C onto A's place: A takes C's old place.
  SbSurukle(B->SkinComponents.at(2), QPoint(30, 30), B, QPoint(214, 34));
  EXPECT_EQ(SbYer(B, "C_SP"), QStringLiteral("184,4"));
  EXPECT_EQ(SbYer(B, "A_SP"), QStringLiteral("124,4"));
  ASSERT_TRUE(Testing::WaitFor([&] { return Bildirim == 2; }));
  EXPECT_EQ(B->SkinComponents.at(0)->geometry(), QRect(124, 4, 60, 55));
  // Let go off the bar: back to its place, nothing changed.
  SbSurukle(B->SkinComponents.at(0), QPoint(10, 10), B, QPoint(300, 150));
  EXPECT_EQ(SbYer(B, "A_SP"), QStringLiteral("124,4"));
  EXPECT_EQ(B->SkinComponents.at(0)->pos(), QPoint(124, 4));
  Testing::Settle();
  EXPECT_EQ(Bildirim, 2);
  // A plain click still runs the button.
  QTest::mouseClick(B->SkinComponents.at(0), Qt::LeftButton);
  EXPECT_EQ(F.Calisan, QStringList{"A_SP"});
  // Without the drag option the button stays.
  B->AllowDrag = false;
  SbSurukle(B->SkinComponents.at(0), QPoint(10, 10), B, QPoint(400, 20));
  EXPECT_EQ(SbYer(B, "A_SP"), QStringLiteral("124,4"));
  EXPECT_EQ(B->SkinComponents.at(0)->pos(), QPoint(124, 4));
  Testing::Settle();
  EXPECT_EQ(Bildirim, 2);
  // The saved layout holds the places.
  B->SaveLayout();
  EXPECT_EQ(F.Ini->ReadString(QStringLiteral("SbForm\\SpeedBar1\\Item0")), QStringLiteral("A_SP,124,4"));
  EXPECT_EQ(F.Ini->ReadString(QStringLiteral("SbForm\\SpeedBar1\\Item1")), QStringLiteral("C_SP,184,4"));
}

TEST(DkSpeedBar, ItemsDraggedFromTheCustomisationWindow) {
  SbForm F;
  F.resize(600, 200);
  F.show();
  TDkSpeedBar *B = F.Bar;
  int Bildirim = 0;
  B->OnCustomize = [&](TObject *) { ++Bildirim; };
  Testing::WhenModal<QDialog>([&](QDialog *D) {
    auto *Ogeler = D->findChild<QListWidget *>(QStringLiteral("ButtonsList"));
    ASSERT_NE(Ogeler, nullptr);
    ASSERT_EQ(Ogeler->count(), 2);
    D->move(F.mapToGlobal(QPoint(0, F.height() + 40))); // below the form, off the bar
    Testing::Settle();
    const QPoint Gizli = Ogeler->visualItemRect(Ogeler->item(1)).center();
    const QPoint Misafir = Ogeler->visualItemRect(Ogeler->item(0)).center();
    // "Gizli" let go at x 430 on the bar: the grid place 424 of the first row.
    SbSurukle(Ogeler->viewport(), Gizli, B, QPoint(430, 30));
    EXPECT_EQ(SbYer(B, "B_SP"), QStringLiteral("424,4"));
    EXPECT_TRUE(B->FindItem(QStringLiteral("B_SP"))->Visible());
    EXPECT_EQ(Ogeler->item(1)->checkState(), Qt::Checked);
    EXPECT_TRUE(B->FindItem(QStringLiteral("B_SP"))->Button()->isVisibleTo(B)) << "shown while customising";
    // "Misafir" onto C's place: taken, nothing moves.
    SbSurukle(Ogeler->viewport(), Misafir, B, QPoint(150, 30));
    EXPECT_EQ(SbYer(B, "A_SP"), QStringLiteral("4,4"));
    EXPECT_TRUE(B->FindItem(QStringLiteral("A_SP"))->Visible());
    EXPECT_EQ(Ogeler->item(0)->checkState(), Qt::Checked);
    // Let go beside the bar: nothing.
    Ogeler->item(1)->setCheckState(Qt::Unchecked);
    SbSurukle(Ogeler->viewport(), Gizli, D, QPoint(5, 5));
    ASSERT_FALSE(B->rect().contains(B->mapFromGlobal(D->mapToGlobal(QPoint(5, 5)))));
    EXPECT_FALSE(B->FindItem(QStringLiteral("B_SP"))->Visible());
    // A click without a drag checks nothing.
    QTest::mouseClick(Ogeler->viewport(), Qt::LeftButton, {}, Gizli);
    EXPECT_FALSE(B->FindItem(QStringLiteral("B_SP"))->Visible());
    SbSurukle(Ogeler->viewport(), Gizli, B, QPoint(280, 40));
    EXPECT_TRUE(B->FindItem(QStringLiteral("A_SP"))->Visible());
    QTest::keyClick(D, Qt::Key_Escape);
  });
  B->Customize2();
  EXPECT_EQ(Bildirim, 1);
  ASSERT_TRUE(B->SkinComponentsInstalled);
  EXPECT_EQ(Gorunen(B), (QStringList{"Misa", "Gizl", "Oda"}));
  EXPECT_EQ(SbYer(B, "B_SP"), QStringLiteral("244,4"));
  EXPECT_EQ(B->SkinComponents.at(1)->geometry(), QRect(244, 4, 60, 55));
}
