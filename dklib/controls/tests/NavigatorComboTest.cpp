// The record navigators take the look of the shared navigator of their size; combo boxes
// widen their drop-down list to the longest item.
#include "dklib/core/general/DkGenelU.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/StdCtrls.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

std::unique_ptr<TImageList> Images(int ACount) {
  auto L = std::make_unique<TImageList>();
  for (int I = 0; I < ACount; ++I) {
    QPixmap P(16, 16);
    P.fill(QColor(I * 10, 100, 100));
    L->Add(P);
  }
  return L;
}

// A shared navigator with its own images, first index, hints, caption and button captions.
std::unique_ptr<TDBNavigator> Shared(TImageList *AImages, int AFirst, const QString &ATag, int AHeight) {
  auto N = std::make_unique<TDBNavigator>();
  N->SetImages(AImages);
  N->SetFirstImageIndex(AFirst);
  N->SetCaption(ATag);
  N->resize(300, AHeight);
  for (int I = 0; I < NavButtonCount; ++I) {
    N->SetButtonHint(I, ATag + QStringLiteral(" ipucu %1").arg(I));
    N->SetButtonCaption(I, ATag + QStringLiteral(" %1").arg(I));
  }
  return N;
}

class NavigatorResimAktar : public testing::Test {
protected:
  void SetUp() override {
    Nav16 = Shared(Img16.get(), 0, QStringLiteral("N16"), 22);
    Nav32 = Shared(Img32.get(), 10, QStringLiteral("N32"), 36);
    Genel.DBNavigator16 = Nav16.get();
    Genel.DBNavigator32 = Nav32.get();
  }
  std::unique_ptr<TImageList> Img16 = Images(10), Img32 = Images(20);
  std::unique_ptr<TDBNavigator> Nav16, Nav32;
  TDkGenelCmp Genel;
};

TEST_F(NavigatorResimAktar, TheNavigatorOfTheDestinationsHeightIsCopied) {
  struct {
    int Height;
    TDBNavigator *Source;
    const char *Tag;
  } Cases[] = {{25, Nav16.get(), "N16"}, {32, Nav16.get(), "N16"}, {33, Nav32.get(), "N32"}};
  for (const auto &C : Cases) {
    TDBNavigator Dest;
    Dest.resize(240, C.Height);
    QFont Bold = Dest.Buttons(nbNext)->Font();
    Bold.setBold(true);
    Dest.Buttons(nbNext)->SetFont(Bold);
    Genel.NavigatorResimAktar(&Dest);
    EXPECT_EQ(Dest.Images(), C.Source->Images()) << C.Height;
    EXPECT_EQ(Dest.FirstImageIndex(), C.Source->FirstImageIndex()) << C.Height;
    EXPECT_EQ(Dest.Hints(), C.Source->Hints()) << C.Height;
    EXPECT_EQ(Dest.Caption(), QString::fromLatin1(C.Tag)) << C.Height;
    EXPECT_EQ(Dest.ButtonCaption(nbRefresh), QString::fromLatin1(C.Tag) + QStringLiteral(" 9")) << C.Height;
    EXPECT_FALSE(Dest.Buttons(nbNext)->Font().bold()) << C.Height;
    EXPECT_FALSE(Dest.Buttons(nbFirst)->icon().isNull()) << C.Height;
  }
}

TEST_F(NavigatorResimAktar, CaptionsShowOnceTheButtonsAreWideEnough) {
  TDBNavigator Dest;
  Dest.SetVisibleButtons(NavBtn(nbFirst) | NavBtn(nbPrior) | NavBtn(nbNext) | NavBtn(nbLast));
  Dest.resize(4 * 90, 25);
  Genel.NavigatorResimAktar(&Dest);
  EXPECT_TRUE(Dest.ShowCaptions()); // runs once at once
  EXPECT_EQ(Dest.Buttons(nbFirst)->text(), QStringLiteral("N16 0"));
  // Narrower than 83 pixels a button: the captions go; wide again: back.
  Dest.show();
  Dest.resize(4 * 80, 25);
  QCoreApplication::processEvents();
  EXPECT_FALSE(Dest.ShowCaptions());
  Dest.resize(4 * 84, 25);
  QCoreApplication::processEvents();
  EXPECT_TRUE(Dest.ShowCaptions());
}

TEST_F(NavigatorResimAktar, WithoutASharedNavigatorNothingChanges) {
  Genel.DBNavigator16 = nullptr;
  TDBNavigator Dest;
  Dest.resize(240, 25);
  const QStringList Hints = Dest.Hints();
  Genel.NavigatorResimAktar(&Dest);
  Genel.NavigatorResimAktar(nullptr);
  EXPECT_EQ(Dest.Images(), nullptr);
  EXPECT_EQ(Dest.Hints(), Hints);
  EXPECT_FALSE(Dest.OnResize);
}

TEST(ComboBoxAutoDropDownWidht, TheListIsAsWideAsTheLongestItemPlus40) {
  TForm F;
  auto *Combo = new TComboBox(&F);
  Combo->SetParent(&F);
  const auto W = [&](const QString &S) { return TDkGenelCmp::GetTextWidth(&F, S); };
  const QString Short = QStringLiteral("Oda");
  // A little longer (less than 40 pixels more) and much longer than Short.
  QString Little = Short;
  while (W(Little + QLatin1Char('i')) < W(Short) + 39)
    Little += QLatin1Char('i');
  ASSERT_GT(W(Little), W(Short));
  const QString Long = QStringLiteral("Oda ve kahvaltı, akşam yemeği dahil");
  ASSERT_GT(W(Long), W(Short) + 40);
  struct {
    QStringList Items;
    int Expected;
  } Cases[] = {
      {{}, 0},
      {{Short}, W(Short) + 40},
      // A later item counts only when it is wider than the width so far (which has the 40).
      {{Short, Little}, W(Short) + 40},
      {{Short, Long}, W(Long) + 40},
      {{Long, Short}, W(Long) + 40},
  };
  for (const auto &C : Cases) {
    Combo->Items().Clear();
    for (const QString &S : C.Items)
      Combo->Items().Add(S);
    TDkGenelCmp::ComboDropDown(Combo);
    EXPECT_EQ(Combo->DropDownWidth(), C.Expected) << C.Items.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Combo->view()->minimumWidth(), C.Expected);
  }
  // Anything else than a combo box is left alone.
  TEdit Edit;
  TDkGenelCmp::ComboBoxAutoDropDownWidht(&Edit);
  TDkGenelCmp::ComboBoxAutoDropDownWidht(nullptr);
}

} // namespace
