// Data-aware controls: the navigator's buttons follow the dataset's state and act on it,
// its images, hints and captions by button; the data-aware label shows its field.
#include "UiTestUtil.h"

#include "platform/db/MemData.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ImgList.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace UiTest;

namespace {

// ID, ADI with rows 1..N.
std::unique_ptr<TADMemTable> MakeTable(int ARows) {
  auto T = std::make_unique<TADMemTable>();
  T->FieldDefs().Add(QStringLiteral("ID"), ftInteger);
  T->FieldDefs().Add(QStringLiteral("ADI"), ftWideString, 40);
  // The table is created from the definitions added so far, so both fields must be defined before
  // this call and rows can only follow it.
  T->CreateDataSet();
  for (int I = 1; I <= ARows; ++I)
    T->AppendRecord({I, QStringLiteral("Misafir %1").arg(I)});
  // The tests count on row 1 being current, whatever row the appends left current. With ARows 0
  // the loop adds nothing and the table stays empty.
  T->First();
  return T;
}

// The enabled buttons as ten characters, first to refresh ("1" enabled); where APattern
// has "?" the button is not looked at.
QString Enabled(const TDBNavigator &ANav, const QString &APattern = QString()) {
  // A position beyond the end of APattern yields no "?", so a caller that leaves the pattern out
  // has all ten buttons read.
  QString S;
  for (int I = 0; I < NavButtonCount; ++I)
    S += APattern.mid(I, 1) == QStringLiteral("?") ? QLatin1Char('?')
         : ANav.Buttons(I)->isEnabled()        ? QLatin1Char('1')
                                               : QLatin1Char('0');
  return S;
}

// The members are destroyed in reverse order of declaration: the navigator goes first, then the
// source, then the table, so neither outlives what it is bound to.
class DBNavigator : public testing::Test {
protected:
  void SetUp() override {
    Table = MakeTable(3);
    Source.SetDataSet(Table.get());
    Nav.SetDataSource(&Source);
  }
  std::unique_ptr<TADMemTable> Table;
  TDataSource Source;
  TDBNavigator Nav;
};

// The steps run in order on one table, and each starts from the state the one before it left.
// "edit cancelled" expects the buttons of the last record because Edit was called on row 3.
TEST_F(DBNavigator, ButtonsFollowTheDatasetState) {
  struct {
    const char *Step;
    std::function<void(TADMemTable &)> Do;
    const char *Expected; // first prior next last insert delete edit post cancel refresh
  } Cases[] = {
      {"first record", [](TADMemTable &) {}, "0011111001"},
      {"middle record", [](TADMemTable &T) { T.Next(); }, "1111111001"},
      {"last record", [](TADMemTable &T) { T.Last(); }, "1100111001"},
      {"editing", [](TADMemTable &T) { T.Edit(); }, "????110110"},
      {"edit cancelled", [](TADMemTable &T) { T.Cancel(); }, "1100111001"},
      {"inserting", [](TADMemTable &T) { T.Insert(); }, "????110110"},
      {"insert cancelled", [](TADMemTable &T) { T.Cancel(); T.First(); }, "0011111001"},
      {"closed", [](TADMemTable &T) { T.Close(); }, "0000000000"},
  };
  for (const auto &C : Cases) {
    C.Do(*Table);
    // The expected string is also the pattern. Where it has "?" Enabled returns "?" too, so the
    // four move buttons match whatever they do during an edit or insert.
    EXPECT_EQ(Enabled(Nav, QString::fromLatin1(C.Expected)), QString::fromLatin1(C.Expected)) << C.Step;
  }
}

TEST_F(DBNavigator, ADisabledNavigatorComesBackWithTheButtonsOfTheRecord) {
  Nav.setEnabled(false);
  EXPECT_EQ(Enabled(Nav), QStringLiteral("0000000000"));
  // All buttons are off during this move, so the pattern after enabling has to come from the
  // record that is current by then: row 2 of 3, from which all four moves are possible.
  Table->Next(); // moved while disabled
  Nav.setEnabled(true);
  EXPECT_EQ(Enabled(Nav), QStringLiteral("1111111001"));
}

TEST_F(DBNavigator, AnEmptyOrReadOnlyDatasetOffersNoDeleteOrChange) {
  auto Empty = MakeTable(0);
  // With no rows the moves and delete go off, while insert, edit and refresh stay enabled.
  Source.SetDataSet(Empty.get());
  // Nothing to move to or delete; a record may still be added.
  EXPECT_EQ(Enabled(Nav), QStringLiteral("0000101001"));
  // A read-only dataset can be moved through and refreshed only.
  auto Fixed = MakeTable(2);
  // The flag is set before the table is attached, so the buttons are worked out with it already in
  // place.
  Fixed->SetReadOnly(true);
  Source.SetDataSet(Fixed.get());
  EXPECT_EQ(Enabled(Nav), QStringLiteral("0011000001"));
  // Source still holds the open table here; taking the source away from the navigator is enough to
  // turn all ten buttons off.
  Nav.SetDataSource(nullptr);
  EXPECT_EQ(Enabled(Nav), QStringLiteral("0000000000"));
}

TEST_F(DBNavigator, ClicksMoveAndEditTheDataset) {
  // Both lists log the button of every action that runs. Nine clicks follow, but the one on the
  // disabled nbNext at row 3 must leave no entry, so Expected has eight.
  QList<int> Before, After;
  Nav.BeforeAction = [&](TObject *, TNavigateBtn B) { Before.append(B); };
  Nav.OnClick = [&](TObject *, TNavigateBtn B) { After.append(B); };
  // Reads the record current at the time of the call. As IDs run from 1 in row order, the result
  // tells where the cursor stands.
  const auto Id = [&] { return Table->FieldByName(QStringLiteral("ID"))->AsInteger(); };
  Nav.Buttons(nbNext)->Click();
  EXPECT_EQ(Id(), 2);
  Nav.Buttons(nbLast)->Click();
  EXPECT_EQ(Id(), 3);
  Nav.Buttons(nbNext)->Click(); // disabled at the end: nothing happens
  Nav.Buttons(nbPrior)->Click();
  EXPECT_EQ(Id(), 2);
  Nav.Buttons(nbEdit)->Click();
  EXPECT_EQ(Table->State(), dsEdit);
  Table->FieldByName(QStringLiteral("ADI"))->SetAsString(QStringLiteral("Değişti"));
  Nav.Buttons(nbPost)->Click();
  EXPECT_EQ(Table->State(), dsBrowse);
  EXPECT_EQ(Table->FieldByName(QStringLiteral("ADI"))->AsString(), QStringLiteral("Değişti"));
  Nav.Buttons(nbInsert)->Click();
  EXPECT_EQ(Table->State(), dsInsert);
  Nav.Buttons(nbCancel)->Click();
  // The cancelled insert must leave no fourth row behind.
  EXPECT_EQ(Table->RecordCount(), 3);
  Nav.Buttons(nbFirst)->Click();
  EXPECT_EQ(Id(), 1);
  const QList<int> Expected = {nbNext, nbLast, nbPrior, nbEdit, nbPost, nbInsert, nbCancel, nbFirst};
  EXPECT_EQ(Before, Expected);
  EXPECT_EQ(After, Expected);

  // A button that was given its own handler no longer runs the navigator's action.
  int Own = 0;
  Nav.Buttons(nbNext)->OnClick = [&](TObject *Sender) {
    EXPECT_EQ(Sender, Nav.Buttons(nbNext));
    ++Own;
  };
  // The table stands on row 1 after nbFirst, so an ID of 2 below would mean that the navigator's
  // move had run beside the handler. Qt's own click() is used here, so the handler must be reached
  // that way too.
  Nav.Buttons(nbNext)->click();
  EXPECT_EQ(Own, 1);
  EXPECT_EQ(Id(), 1);
}

TEST_F(DBNavigator, DeleteAsksFirstUnlessConfirmationIsOff) {
  ASSERT_TRUE(Nav.ConfirmDelete());
  // Cancel keeps the record, OK deletes it.
  WhenModal([](TForm *F) { F->SetModalResult(mrCancel); });
  // The answer has to be arranged before the click, because the click opens a modal question and
  // comes back only when that is closed.
  Nav.Buttons(nbDelete)->Click();
  EXPECT_EQ(Table->RecordCount(), 3);
  WhenModal([](TForm *F) { F->SetModalResult(mrOk); });
  Nav.Buttons(nbDelete)->Click();
  EXPECT_EQ(Table->RecordCount(), 2);
  // Deleting row 1 makes the row after it current.
  EXPECT_EQ(Table->FieldByName(QStringLiteral("ID"))->AsInteger(), 2);
  // No answer is arranged for the next two clicks: they must delete the two remaining rows without
  // opening a question.
  Nav.SetConfirmDelete(false);
  Nav.Buttons(nbDelete)->Click();
  Nav.Buttons(nbDelete)->Click();
  EXPECT_EQ(Table->RecordCount(), 0);
  EXPECT_FALSE(Nav.Buttons(nbDelete)->isEnabled());
}

// RGB32 has no transparency, so a pixel read from the result compares equal to a plain opaque
// colour.
QImage IconImage(const QIcon &AIcon) { return AIcon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_RGB32); }

TEST(DBNavigatorLook, ImagesStartAtTheFirstImageIndexAndGoWithTheirList) {
  TDBNavigator Nav;
  auto Images = std::make_unique<TImageList>();
  const QColor Colours[] = {Qt::red, Qt::green, Qt::blue};
  // The images get indexes 0 to 11. The first three have pure colours, so a pixel from the middle
  // of an icon tells which image a button took.
  for (int I = 0; I < 12; ++I) {
    QPixmap P(16, 16);
    P.fill(I < 3 ? Colours[I] : QColor(I * 20, 0, 0));
    Images->Add(P);
  }
  Nav.SetImages(Images.get());
  // A button takes the image at the first index plus its own position: from 1, nbFirst gets image
  // 1 (green), nbPrior image 2 (blue) and nbRefresh image 1 + 9 = 10.
  Nav.SetFirstImageIndex(1);
  EXPECT_EQ(IconImage(Nav.Buttons(nbFirst)->icon()).pixelColor(8, 8), QColor(Qt::green));
  EXPECT_EQ(IconImage(Nav.Buttons(nbPrior)->icon()).pixelColor(8, 8), QColor(Qt::blue));
  // Refresh would need image 10; 11 images remain from there, so all ten have one.
  EXPECT_FALSE(Nav.Buttons(nbRefresh)->icon().isNull());
  Nav.SetFirstImageIndex(3);
  EXPECT_TRUE(Nav.Buttons(nbRefresh)->icon().isNull()); // image 12 does not exist
  // The list is freed while the navigator still uses it. The navigator must drop both its pointer
  // and the icons taken from the list.
  Images.reset();
  EXPECT_EQ(Nav.Images(), nullptr);
  EXPECT_TRUE(Nav.Buttons(nbFirst)->icon().isNull());
}

TEST(DBNavigatorLook, HintsAndCaptionsGoByButton) {
  TDBNavigator Nav;
  // The casts start from a plain TComponent, as for a caller that knows no more than that.
  // dynamic_cast gives null when an interface is missing, and the assertions stop the test before
  // such a pointer is used.
  TComponent *AsComponent = &Nav;
  auto *Hints = dynamic_cast<INavigatorHints *>(AsComponent);
  auto *Captions = dynamic_cast<INavigatorCaptions *>(AsComponent);
  ASSERT_NE(Hints, nullptr);
  ASSERT_NE(Captions, nullptr);
  EXPECT_EQ(Hints->ButtonHint(nbNext), QStringLiteral("Sonraki kayıt"));
  Hints->SetButtonHint(nbNext, QStringLiteral("Sonraki (PgDn)"));
  EXPECT_EQ(Nav.Buttons(nbNext)->Hint(), QStringLiteral("Sonraki (PgDn)"));
  EXPECT_EQ(Nav.Hints().value(nbNext), QStringLiteral("Sonraki (PgDn)"));
  EXPECT_EQ(Hints->ButtonHint(42), QString());
  Hints->SetButtonHint(-1, QStringLiteral("yok")); // out of range: ignored

  // The buttons are the navigator's first ten components, in button order.
  for (int I = 0; I < NavButtonCount; ++I)
    EXPECT_EQ(Nav.Components(I), Nav.Buttons(I));

  Captions->SetButtonCaption(nbPost, QStringLiteral("Kaydet"));
  EXPECT_EQ(Nav.ButtonCaption(nbPost), QStringLiteral("Kaydet"));
  EXPECT_NE(Nav.Buttons(nbPost)->text(), QStringLiteral("Kaydet")); // captions hidden
  // The caption was stored while captions were hidden, so turning them on must show it without its
  // being set again.
  Nav.SetShowCaptions(true);
  EXPECT_EQ(Nav.Buttons(nbPost)->text(), QStringLiteral("Kaydet"));
}

TEST(DBNavigatorLook, VisibleButtonsShareTheWidth) {
  TForm F;
  F.resize(400, 100);
  auto *Nav = new TDBNavigator(&F);
  Nav->SetParent(&F);
  // The width leaves pixels over when shared by four. With a frame of 1, for example, 201 pixels
  // make 50 each and 1 more, which must go to some button for the sum below to match.
  Nav->SetBounds(0, 0, 203, 30);
  Nav->SetVisibleButtons(NavBtn(nbFirst) | NavBtn(nbPrior) | NavBtn(nbNext) | NavBtn(nbLast));
  F.Show();
  ASSERT_TRUE(WaitFor([&] { return Nav->isVisible(); }));
  int Sum = 0;
  for (int I = 0; I < 4; ++I) {
    EXPECT_GE(Nav->Buttons(I)->Width(), 50);
    Sum += Nav->Buttons(I)->Width();
  }
  EXPECT_EQ(Sum, 203 - 2 * Nav->frameWidth());
  EXPECT_FALSE(Nav->Buttons(nbInsert)->isVisible());
  int Resized = 0;
  Nav->OnResize = [&](TObject *) { ++Resized; };
  Nav->SetWidth(400);
  EXPECT_TRUE(WaitFor([&] { return Resized > 0; }));
  // With a frame of 1, 398 pixels shared by four are 99.5 each, so no button may fall below 99.
  EXPECT_GE(Nav->Buttons(nbFirst)->Width(), 99);
}

TEST(DBText, ShowsItsFieldAndClearsWhenTheDatasetCloses) {
  auto Table = MakeTable(2);
  TDataSource Source;
  TDBText Text;
  // The caption given here stays until the label has a dataset to read from; having a source and a
  // field name alone does not clear it.
  Text.SetCaption(QStringLiteral("DBText1"));
  Text.SetDataSource(&Source);
  Text.SetDataField(QStringLiteral("ADI"));
  EXPECT_EQ(Text.Caption(), QStringLiteral("DBText1")); // nothing to show yet
  Source.SetDataSet(Table.get());
  EXPECT_EQ(Text.Caption(), QStringLiteral("Misafir 1"));
  Table->Next();
  EXPECT_EQ(Text.Caption(), QStringLiteral("Misafir 2"));
  Table->Edit();
  Table->FieldByName(QStringLiteral("ADI"))->SetAsString(QStringLiteral("Yeni Ad"));
  // The label follows the value being edited, before any Post, and goes back to the stored value
  // when the edit is cancelled.
  EXPECT_EQ(Text.Caption(), QStringLiteral("Yeni Ad"));
  Table->Cancel();
  EXPECT_EQ(Text.Caption(), QStringLiteral("Misafir 2"));
  Table->Close();
  // Closing leaves the label empty; it does not bring back the caption set at the start.
  EXPECT_EQ(Text.Caption(), QString());
  EXPECT_EQ(Text.Field(), nullptr);
}

} // namespace
