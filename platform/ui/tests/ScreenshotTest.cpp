// Forms rendered offscreen: a small card with a panel, a label, an edit and buttons, and an
// MDI host with a child, saved as PNG test artefacts (the program folder of the test, and
// MISAFIRA_ARTIFACTS when set).
#include "UiTestUtil.h"

#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "testing/Screenshot.h"

#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

using namespace UiTest;

namespace {

// An empty path is reported but does not stop the test; the callers' ASSERT on the file size does,
// since an empty path gives size 0.
QString SaveArtefact(const QPixmap &APicture, const QString &AName) {
  const QString Path = Testing::SaveScreenshot(APicture, AName);
  EXPECT_FALSE(Path.isEmpty());
  return Path;
}

// A 360 by 200 card used alone and as an MDI child. The form owns all the controls, while the two
// buttons have the bottom panel as parent, so their bounds count from that panel's corner. The
// tests check exact positions and colours, so a change of the numbers here must be made there too.
class TCardF : public TForm {
public:
  QString ClassName() const override { return QStringLiteral("TK_OrnekKartF"); }
  explicit TCardF(TComponent *AOwner) : TForm(AOwner) {
    SetName(QStringLiteral("K_OrnekKartF"));
    SetCaption(QStringLiteral("Örnek Kart"));
    resize(360, 200);
    Header = new TPanel(this);
    Header->SetName(QStringLiteral("PanelBaslik"));
    Header->SetParent(this);
    Header->resize(10, 36);
    // The alignment stretches the width from 10 to the form's 360 and keeps the height of 36.
    Header->SetAlign(alTop);
    Header->SetCaption(QStringLiteral("Cari Kart"));
    Header->SetColor(QColor(0x1f, 0x4e, 0x79));
    // The palette is read after the colour is set and only its text colour is changed, so its
    // other entries stay. The white caption is what the pixel search in the card test looks for.
    QPalette P = Header->palette();
    P.setColor(QPalette::WindowText, Qt::white);
    Header->setPalette(P);
    Buttons = new TPanel(this);
    Buttons->SetName(QStringLiteral("PanelButon"));
    Buttons->SetParent(this);
    Buttons->resize(10, 41);
    // Stands at the bottom edge: 200 - 41 = 159 is its top.
    Buttons->SetAlign(alBottom);
    Label1 = new TLabel(this);
    Label1->SetName(QStringLiteral("Label1"));
    Label1->SetParent(this);
    Label1->SetCaption(QStringLiteral("&Unvan"));
    Label1->SetLeft(12);
    Label1->SetTop(56);
    Edit1 = new TEdit(this);
    Edit1->SetName(QStringLiteral("EditUnvan"));
    Edit1->SetParent(this);
    Edit1->SetBounds(80, 52, 260, 23);
    Edit1->SetText(QStringLiteral("Misafir Otelcilik A.Ş."));
    // Waits until the edit exists, as the label is made first.
    Label1->SetFocusControl(Edit1);
    BtnOk = new TButton(this);
    BtnOk->SetName(QStringLiteral("BtnTamam"));
    BtnOk->SetParent(Buttons);
    BtnOk->SetCaption(QStringLiteral("Tamam"));
    BtnOk->SetBounds(190, 8, 75, 25);
    BtnOk->SetDefault(true);
    BtnCancel = new TButton(this);
    BtnCancel->SetName(QStringLiteral("BtnIptal"));
    BtnCancel->SetParent(Buttons);
    BtnCancel->SetCaption(QStringLiteral("İptal"));
    BtnCancel->SetBounds(272, 8, 75, 25);
  }
  // Plain pointers without ownership, set once in the constructor and public so that the tests can
  // reach the controls; they are valid as long as the form lives.
  TPanel *Header, *Buttons;
  TLabel *Label1;
  TEdit *Edit1;
  TButton *BtnOk, *BtnCancel;
};

TEST(Screenshots, ASmallCardRendersItsControlsWhereTheyWerePlaced) {
  auto F = std::unique_ptr<TCardF>(CreateForm<TCardF>(nullptr));
  F->Show();
  ASSERT_TRUE(WaitFor([&] { return F->isVisible(); }));
  EXPECT_EQ(F->Header->BoundsRect(), QRect(0, 0, 360, 36));
  EXPECT_EQ(F->Buttons->BoundsRect(), QRect(0, 159, 360, 41));
  // The button's top of 8 inside the panel plus the panel's top of 159 gives 167 in the form.
  EXPECT_EQ(F->BtnOk->mapTo(F.get(), QPoint(0, 0)), QPoint(190, 167));
  EXPECT_EQ(F->Edit1->BoundsRect(), QRect(80, 52, 260, 23));
  EXPECT_EQ(F->Label1->Caption(), QStringLiteral("&Unvan"));
  // The caption keeps the ampersand that marks the shortcut letter, while the label's text is
  // without it.
  EXPECT_EQ(F->Label1->text(), QStringLiteral("Unvan"));

  const QPixmap Shot = F->grab();
  const QString Path = SaveArtefact(Shot, QStringLiteral("card_form.png"));
  ASSERT_GT(QFileInfo(Path).size(), 0);
  // Read back from the saved file, so the checks below cover the PNG and not just the picture in
  // memory.
  const QImage Img(Path);
  ASSERT_EQ(Img.size(), QSize(360, 200));
  // The header panel's colour fills the top band; the edit's white field sits in the middle.
  EXPECT_EQ(Img.pixelColor(6, 18), QColor(0x1f, 0x4e, 0x79));
  // Near the right and bottom ends of the 360 by 36 band, which shows that the panel was stretched
  // and painted over its whole width.
  EXPECT_EQ(Img.pixelColor(354, 30), QColor(0x1f, 0x4e, 0x79));
  EXPECT_NE(Img.pixelColor(180, 100), QColor(0x1f, 0x4e, 0x79));
  const QImage Edit = F->Edit1->grab().toImage();
  // Image comparison takes the pixel format into account, and a PNG read back may have another one
  // than a grabbed picture.
  EXPECT_EQ(Img.copy(80, 52, 260, 23), Edit.convertToFormat(Img.format()));
  // The header caption is drawn: some light pixels in its middle.
  bool Text = false;
  // Stops at the first light pixel. The band's own lightness is (121 + 31) / 2 = 76, well below
  // 150, so only the caption can pass.
  for (int X = 140; X < 220 && !Text; ++X)
    for (int Y = 10; Y < 26 && !Text; ++Y)
      Text = Img.pixelColor(X, Y).lightness() > 150;
  EXPECT_TRUE(Text);
}

TEST(Screenshots, AnMdiHostShowsItsChildInsideTheClientArea) {
  auto Main = std::unique_ptr<TForm>(CreateForm<TForm>(nullptr));
  Main->resize(640, 420);
  Main->SetFormStyle(fsMDIForm);
  auto *Bar = new TStatusBar(Main.get());
  Bar->SetParent(Main.get());
  Bar->AddPanel(QStringLiteral("Kullanıcı: ADMIN"), 160);
  Application->SetMainForm(Main.get());
  Main->Show();
  auto *Card = CreateForm<TCardF>(Main.get());
  Card->SetPosition(poMainFormCenter);
  Card->SetFormStyle(fsMDIChild);
  ASSERT_TRUE(WaitFor([&] { return Card->isVisible(); }));
  const QPixmap Shot = Main->grab();
  const QString Path = SaveArtefact(Shot, QStringLiteral("mdi_host.png"));
  // Cleared before the ASSERT below, which leaves the test at once on failure and destroys Main.
  Application->SetMainForm(nullptr);
  ASSERT_GT(QFileInfo(Path).size(), 0);
  // Measures the frame window around the card, not the card alone, so the title bar and borders
  // must fit in the client area too.
  const QRect ChildRect(Card->MDIWindow()->mapTo(Main.get(), QPoint(0, 0)), Card->MDIWindow()->size());
  EXPECT_TRUE(Main->MDIClient()->geometry().contains(ChildRect));
  EXPECT_EQ(Bar->Top() + Bar->Height(), Main->height());
  const QImage Img(Path);
  // The card's place depends on centring and frame size, so the point (6, 18) in its header is
  // mapped to the main form instead of written as a fixed number.
  const QPoint HeaderPoint = Card->Header->mapTo(Main.get(), QPoint(6, 18));
  EXPECT_EQ(Img.pixelColor(HeaderPoint), QColor(0x1f, 0x4e, 0x79));
}

} // namespace
