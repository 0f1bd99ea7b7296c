// The first-generation desktop menu: free placement, caption sizing, the file, and running a
// tools-menu entry at once and any other command after the event.
#include "dklib/core/general/DkGenelU.h"
#include "dklib/navigation/DKAnaMenuDesktop.h"
#include "dklib/navigation/DkAraclar.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "testing/EventLoop.h"
#include "testing/TestHome.h"

#include <QApplication>
#include <QFile>
#include <QMimeData>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

bool IlkSurukleBirak(QWidget *AWidget, QMimeData *AData, const QPoint &APoint) {
  std::unique_ptr<QMimeData> Data(AData);
  QDragEnterEvent Enter(APoint, Qt::MoveAction, Data.get(), Qt::LeftButton, {});
  QApplication::sendEvent(AWidget, &Enter);
  QDragMoveEvent Move(APoint, Qt::MoveAction, Data.get(), Qt::LeftButton, {});
  QApplication::sendEvent(AWidget, &Move);
  if (!Move.isAccepted())
    return false;
  QDropEvent Drop(QPointF(APoint), Qt::MoveAction, Data.get(), Qt::LeftButton, {});
  QApplication::sendEvent(AWidget, &Drop);
  return Drop.isAccepted();
}

class IlkMasaustu : public testing::Test {
protected:
  void SetUp() override {
    Genel = std::make_unique<TDkGenelCmp>();
    Genel->OnMessageHook = [this](bool &AAccept, DkGenel::TMesajHookType AType, const QString &, int &AResult) {
      AAccept = true;
      AResult = AType == DkGenel::mhtMesajYesNo ? Cevap : IDOK;
    };
    Form = std::make_unique<TForm>();
    Form->resize(600, 400);
    Menu = new TMainMenu(Form.get());
    auto Ekle = [this](const char *AName, const char *ACaption, TMenuItem *AItem = nullptr) {
      TMenuItem *I = AItem ? AItem : new TMenuItem(Form.get());
      I->SetName(QString::fromLatin1(AName));
      I->SetCaption(QString::fromUtf8(ACaption));
      I->OnClick = [this, I](TObject *S) {
        Calisan << I->Name();
        Gonderen = S;
      };
      Menu->Items()->Add(I);
      return I;
    };
    Ekle("Kisa1", "Kasa");
    Ekle("Uzun1", "Oda Durum Raporu Günlük Liste");
    Ekle("Gizli1", "Gizli")->SetVisible(false);
    Ekle("Arac1", "Hesap", new TAraclarMenuItem(Form.get()));
    Ekle("Tek1", "Konaklamavergisiraporlari");
    D = std::make_unique<TDKAnaMenuDesktop>(nullptr);
    D->setParent(Form.get());
    D->setGeometry(0, 0, 600, 400);
    D->DkGenel = Genel.get();
    D->Dk_MainMenu = Menu;
    Form->show();
    Dosya = Testing::Home() + QStringLiteral("MainMenuDesktop.Ini");
  }
  void TearDown() override {
    D.reset();
    Form.reset();
    Genel.reset();
    Testing::Settle();
  }
  TMenuItem *M(const char *AName) { return dynamic_cast<TMenuItem *>(Form->FindComponent(QString::fromLatin1(AName))); }
  std::unique_ptr<TDkGenelCmp> Genel;
  std::unique_ptr<TForm> Form;
  std::unique_ptr<TDKAnaMenuDesktop> D;
  TMainMenu *Menu = nullptr;
  QString Dosya;
  QStringList Calisan;
  TObject *Gonderen = nullptr;
  int Cevap = IDYES;
};

TEST_F(IlkMasaustu, IconsLandWhereDroppedAndCaptionsWrapTaller) {
  D->SetDk_FileName(Dosya);
  D->AddShortCut(M("Kisa1"), 33, 47);
  D->AddShortCut(M("Uzun1"), 200, 47);
  D->AddShortCut(M("Tek1"), 400, 47);
  D->AddShortCut(M("Gizli1"), 10, 10);
  ASSERT_EQ(D->ItemCount(), 3) << "a hidden command gets no icon";
  auto *Kisa = D->Item(0);
  auto *Uzun = D->Item(1);
  auto *Tek = D->Item(2);
  EXPECT_EQ(Kisa->pos(), QPoint(33, 47)) << "no grid";
  EXPECT_EQ(Uzun->width(), 75);
  EXPECT_GT(Uzun->height(), Kisa->height()) << "a long caption wraps taller";
  EXPECT_GT(Tek->width(), 75) << "a single word wider than the icon widens it";

  // Dropped exactly; overlapping or outside refused.
  EXPECT_TRUE(IlkSurukleBirak(D.get(), D->IconVerisi(Kisa, QPoint(5, 5)), QPoint(105, 255)));
  EXPECT_EQ(Kisa->pos(), QPoint(100, 250));
  EXPECT_FALSE(IlkSurukleBirak(D.get(), D->IconVerisi(Kisa, QPoint(5, 5)), QPoint(205, 55)));
  EXPECT_FALSE(IlkSurukleBirak(D.get(), D->IconVerisi(Kisa, QPoint(5, 5)), QPoint(595, 300)));
  EXPECT_FALSE(IlkSurukleBirak(Uzun, D->IconVerisi(Kisa, QPoint(5, 5)), QPoint(10, 10)));
  EXPECT_EQ(Kisa->pos(), QPoint(100, 250));

  // The file: a section naming a hidden command adds nothing and the next save drops it.
  D.reset();
  QFile F(Dosya);
  ASSERT_TRUE(F.open(QIODevice::Append));
  F.write("[Gizli1]\nLEFT=300\nTOP=300\n");
  F.close();
  D = std::make_unique<TDKAnaMenuDesktop>(nullptr);
  D->setParent(Form.get());
  D->setGeometry(0, 0, 600, 400);
  D->DkGenel = Genel.get();
  D->Dk_MainMenu = Menu;
  D->SetDk_FileName(Dosya);
  ASSERT_EQ(D->ItemCount(), 3);
  EXPECT_EQ(D->FindItem(QStringLiteral("Kisa1"))->pos(), QPoint(100, 250));
  D->SaveToFile();
  QFile G(Dosya);
  ASSERT_TRUE(G.open(QIODevice::ReadOnly));
  EXPECT_FALSE(G.readAll().contains("Gizli1"));
}

TEST_F(IlkMasaustu, AToolRunsAtOnceOtherCommandsAfterTheEvent) {
  D->SetDk_FileName(Dosya);
  D->AddShortCut(M("Arac1"), 20, 20);
  D->AddShortCut(M("Kisa1"), 200, 20);
  QTest::mouseDClick(D->Item(0), Qt::LeftButton);
  EXPECT_EQ(Calisan, QStringList{QStringLiteral("Arac1")}) << "at once";
  EXPECT_EQ(Gonderen, M("Arac1"));
  Calisan.clear();
  QTest::mouseDClick(D->Item(1), Qt::LeftButton);
  EXPECT_TRUE(Calisan.isEmpty()) << "not during the double click";
  ASSERT_TRUE(Testing::WaitFor([&] { return !Calisan.isEmpty(); }));
  EXPECT_EQ(Calisan, QStringList{QStringLiteral("Kisa1")});
  EXPECT_EQ(Gonderen, Genel.get()) << "the core component calls it";

  // Delete asks every time; No keeps the icon.
  Cevap = IDNO;
  D->Item(1)->setFocus();
  QTest::keyClick(D->Item(1), Qt::Key_Delete);
  EXPECT_EQ(D->ItemCount(), 2);
  Cevap = IDYES;
  QTest::keyClick(D->Item(1), Qt::Key_Delete);
  EXPECT_EQ(D->ItemCount(), 1);
}

} // namespace
