// The message routines of the general component on the real dialogs (offscreen): boxes,
// balloons, the hook rules, the questions and confirmations, the message form, the error
// explanations (also on a real Firebird database), the suppressible notice and the error
// list.
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/general/DkMessageFormU.h"
#include "dklib/core/general/DkMessagesU.h"
#include "dklib/core/general/K_DSA_MesajU.h"
#include "platform/db/ADConnection.h"
#include "platform/db/MemData.h"
#include "platform/db/drivers/FbDatabaseTools.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IniFiles.h"
#include "platform/ui/BalloonHint.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Timer.h"
#include "testing/ModalWindow.h"
#include "testing/TestHome.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace DkGenel;

namespace {

using Testing::TModalDriver;

// Every fixture test sets this as the application title. The expected captions build on it in two
// ways, "Misafira - Bilgi" for notices and "Misafira Soru" for questions, whereas the
// confirmations of MesajGosterONAY are expected to say just "Soru".
const QString CTitle = QStringLiteral("Misafira");

// What a shown standard box looked like.
struct TBoxSeen {
  QString Title, Text;
  // The icon of this dialog type is shown.
  TMsgDlgType Icon = mtCustom;
  // Button names in their order ("Yes", "No", "Cancel", "OK").
  QStringList Buttons;
  // Name of the button marked as default, empty when no button carries the mark.
  QString Default;
  // Set once a visible box was looked at, so a test can tell "no box came up" from a box whose
  // text or buttons were empty.
  bool Shown = false;
};

// Finds out the dialog type from the pixels of the picture, since the box is looked at from
// outside. A box without an image and a box with an unknown picture both give mtCustom, so tests
// should expect one of the four types in the loop.
TMsgDlgType IconOf(TForm *AForm) {
  auto *Img = dynamic_cast<TImage *>(AForm->FindComponent(QStringLiteral("Image")));
  if (!Img)
    return mtCustom;
  for (TMsgDlgType T : {mtWarning, mtError, mtInformation, mtConfirmation})
    if (MsgDlgIcon(T).toImage() == Img->Picture().toImage())
      return T;
  return mtCustom;
}

// Looks at the standard box and presses the button named APress.
std::function<bool(QWidget *)> PressBox(TBoxSeen &ASeen, const char *APress) {
  // The lambda keeps a reference to ASeen and the bare pointer APress, so both must outlive the
  // driver that holds it. The tests declare the record before the driver and pass string literals.
  // A result of false means that this window was not handled, true that the work is done.
  return [&ASeen, APress](QWidget *W) {
    auto *Box = dynamic_cast<TForm *>(W);
    if (!Box || !Box->isVisible())
      return false;
    ASeen.Shown = true;
    ASeen.Title = Box->Caption();
    // A box without a "Message" label leaves Text as it was, which then shows up as a failed text
    // comparison.
    if (auto *L = dynamic_cast<TLabel *>(Box->FindComponent(QStringLiteral("Message"))))
      ASeen.Text = L->Caption();
    ASeen.Icon = IconOf(Box);
    QList<TButton *> Buttons = Box->findChildren<TButton *>();
    // findChildren gives the buttons in the order of the object tree, not of the screen. Sorting
    // by x makes the recorded names read from left to right, so the tests check the order the user
    // sees.
    std::sort(Buttons.begin(), Buttons.end(), [](TButton *A, TButton *B) { return A->x() < B->x(); });
    TButton *Press = nullptr;
    for (TButton *B : Buttons) {
      ASeen.Buttons << B->Name();
      if (B->Default())
        ASeen.Default = B->Name();
      if (B->Name() == QLatin1String(APress))
        Press = B;
    }
    // When no button has the wanted name the box is cancelled instead. Otherwise the modal loop
    // would never end and the test would hang rather than fail on the recorded buttons or the
    // result.
    if (Press)
      Press->click();
    else
      Box->SetModalResult(mrCancel);
    return true;
  };
}

// A general component that records the touch-screen message and whether a box was up
// when it arrived.
class TRecordingCmp : public TDkGenelCmp {
public:
  // Notes the state at the moment of arrival and then passes every message on, so the component
  // behaves as it does without the recorder. True means that a modal window was active when the
  // message came in.
  void WndProc(TMessage &Msg) override {
    if (Msg.Msg == WM_DOKUNMATIKDIYALOG)
      Touch << (QApplication::activeModalWidget() != nullptr);
    TDkGenelCmp::WndProc(Msg);
  }
  // One entry for each touch-screen message, in order of arrival. The size tells how many came,
  // the values whether a modal window was up.
  QList<bool> Touch;
};

class MessagesTest : public testing::Test {
protected:
  void SetUp() override { Application->SetTitle(CTitle); }
  // The hooks are reached through a reference shared by all tests, not through G. A test may
  // install a lambda that captures its own locals, so the defaults must be put back before the
  // next test could call it.
  void TearDown() override { DkGenelMesajHooks() = TDkGenelMesajHooks(); }
  // The test framework builds a new fixture for each test, so Touch starts empty and no hook,
  // balloon or MesajTipi is carried over from another test.
  TRecordingCmp G;
};

} // namespace

// ---------------------------------------------------------------------------------------
// Information boxes and balloons

TEST_F(MessagesTest, InformationBoxOrBalloon) {
  TBalloonHint Balloon;
  // From here on a balloon is possible, so a box in the first block below is due to the kind
  // alone.
  G.BalloonHint = &Balloon;
  QWidget Form;
  auto *EditP = new QLineEdit(&Form);
  QLineEdit &Edit = *EditP;
  Form.show();
  {
    // Kind 1 is always a box, also with a control and a balloon component.
    TBoxSeen Seen;
    // The driver has to exist before the call: MesajBilgi does not return until the box is closed,
    // and nothing after it could press the button.
    TModalDriver Driver(PressBox(Seen, "OK"));
    G.MesajBilgi(QStringLiteral("Kayıt bulunamadı.\r\nTekrar deneyiniz."), 1, &Edit);
    ASSERT_TRUE(Seen.Shown);
    EXPECT_EQ(Seen.Title, QStringLiteral("Misafira - Bilgi"));
    // The text went in with "\r\n" and is expected back from the label with a plain "\n".
    EXPECT_EQ(Seen.Text, QStringLiteral("Kayıt bulunamadı.\nTekrar deneyiniz."));
    EXPECT_EQ(Seen.Icon, mtInformation);
    EXPECT_EQ(Seen.Buttons, QStringList{QStringLiteral("OK")});
    EXPECT_FALSE(Balloon.ShowingHint());
  }
  {
    // Kind 0 without a control: a box.
    TBoxSeen Seen;
    TModalDriver Driver(PressBox(Seen, "OK"));
    G.MesajBilgi(QStringLiteral("A"), 0, nullptr);
    EXPECT_TRUE(Seen.Shown);
  }
  // Kind 0 with a control and a balloon component: a balloon, at once, without the
  // touch-screen message of the boxes.
  const auto Boxes = G.Touch.size();
  G.MesajBilgi(QStringLiteral("Tutar girilmedi."), 0, &Edit);
  EXPECT_TRUE(Balloon.ShowingHint());
  EXPECT_EQ(Balloon.Control(), &Edit);
  EXPECT_EQ(Balloon.Title(), QStringLiteral("Bilgi"));
  EXPECT_EQ(Balloon.Description(), QStringLiteral("Tutar girilmedi."));
  EXPECT_EQ(Balloon.Icon(), biInfo);
  EXPECT_EQ(Balloon.HideAfter(), 5000);
  // The touch-screen message is posted, not sent, so it would arrive only when events are
  // processed. Without this step the count below would be unchanged even if a message were
  // waiting.
  QCoreApplication::processEvents();
  EXPECT_EQ(G.Touch.size(), Boxes);
  // MesajBilgiB follows MesajTipi.
  Balloon.HideHint();
  // With 2 the message must go to the balloon as well. The description changing from "Tutar
  // girilmedi." to "B" proves that this call reached the component.
  G.MesajTipi = 2;
  G.MesajBilgiB(QStringLiteral("B"), &Edit);
  EXPECT_EQ(Balloon.Description(), QStringLiteral("B"));
  // A balloon component that is no balloon hint: a box.
  TComponent Other;
  G.BalloonHint = &Other;
  {
    TBoxSeen Seen;
    TModalDriver Driver(PressBox(Seen, "OK"));
    G.MesajBilgi(QStringLiteral("C"), 0, &Edit);
    EXPECT_TRUE(Seen.Shown);
  }
  // G is a member of the fixture and outlives the locals of the test body, so it must not keep a
  // pointer to Other or Balloon.
  G.BalloonHint = nullptr;
}

TEST_F(MessagesTest, TouchScreenMessageIsPostedBeforeEveryBox) {
  // One handler for both window families of this test. A TForm box gets its first button pressed,
  // whichever that is, because the answer does not matter here; another QDialog, such as the
  // notice, is ended with done(1). An invisible box is refused, so nothing is pressed before it is
  // on screen.
  auto Press = [](QWidget *W) {
    if (auto *Box = dynamic_cast<TForm *>(W)) {
      if (!Box->isVisible())
        return false;
      Box->findChildren<TButton *>().first()->click();
      return true;
    }
    if (auto *D = qobject_cast<QDialog *>(W)) {
      D->done(1);
      return true;
    }
    return false;
  };
  {
    TModalDriver D(Press);
    G.MesajBilgi(QStringLiteral("x"), 1);
  }
  {
    TModalDriver D(Press);
    G.MesajYESNO(QStringLiteral("x"), 0, 32);
  }
  {
    TModalDriver D(Press);
    G.MesajGosterONAY(mtKayitSil, 256);
  }
  {
    TModalDriver D(Press);
    G.MesajGosterONAY(mtFormClose, 0);
  }
  {
    TModalDriver D(Press);
    G.DSAMesajGoster(QStringLiteral("x"), QStringLiteral("K1"), false, 0);
  }
  // Each one arrived while its box was up (inside the box's own loop).
  EXPECT_EQ(G.Touch, QList<bool>(5, true));
}

// The Util calls must end in the same standard boxes, with the error call getting the "Hata"
// caption and error icon and the information call the "Bilgi" caption. Each call has its own
// record, so the second box cannot be confused with what the first one left behind.
TEST_F(MessagesTest, UtilityFamiliesReachTheBoxes) {
  TBoxSeen Seen;
  TModalDriver Driver(PressBox(Seen, "OK"));
  G.UtilMesajHata(QStringLiteral("Kayıt hatası"));
  EXPECT_EQ(Seen.Title, QStringLiteral("Misafira - Hata"));
  EXPECT_EQ(Seen.Icon, mtError);
  TBoxSeen Seen2;
  TModalDriver Driver2(PressBox(Seen2, "OK"));
  G.UtilMesajBilgi(QStringLiteral("Bilgi notu"), 1);
  EXPECT_EQ(Seen2.Title, QStringLiteral("Misafira - Bilgi"));
  EXPECT_EQ(Seen2.Text, QStringLiteral("Bilgi notu"));
}

// ---------------------------------------------------------------------------------------
// The hook rules and the checks that abort

TEST_F(MessagesTest, HookTakesOverOrPassesMessages) {
  QList<QPair<TMesajHookType, QString>> Offered;
  bool Accept = true;
  int Answer = 0;
  // The hook writes down each offer and replies with whatever Accept and Answer hold at that time.
  // Both are captured by reference, so the test steers later calls by changing the variables
  // without installing a new hook.
  G.OnMessageHook = [&](bool &AAccept, TMesajHookType AKind, const QString &AText, int &AResult) {
    // The flag must come in as false, so a hook that ignores a message lets it pass to the box.
    EXPECT_FALSE(AAccept);
    Offered << qMakePair(AKind, AText);
    AAccept = Accept;
    AResult = Answer;
  };
  // Accepted: no box, no abort, no second offer; the text is untranslated ("^M" kept).
  EXPECT_NO_THROW(G.MesajBilgiExit(true, QStringLiteral("Ad boş^Molamaz"), 1, nullptr));
  // Exactly one offer: an accepted exit message must not be offered a second time as plain
  // information. It is an ASSERT because the next lines index the list.
  ASSERT_EQ(Offered.size(), 1);
  EXPECT_EQ(Offered[0].first, mhtMesajBilgiExit);
  EXPECT_EQ(Offered[0].second, QStringLiteral("Ad boş^Molamaz"));

  // An accepted question returns the number the hook stored, here 7, without any box. The 2
  // further down travels the same way through MesajGosterONAY.
  Answer = 7;
  EXPECT_EQ(G.MesajYESNO(QStringLiteral("S"), 0, 32), 7);
  EXPECT_EQ(Offered.last().first, mhtMesajYesNo);
  Answer = 2;
  EXPECT_EQ(G.MesajGosterONAY(mtFormClose, 0), 2);
  EXPECT_EQ(Offered.last(), qMakePair(mhtMesajOnay, QStringLiteral("Kart üzerindeki değişiklikleri kaydetmek ister misiniz?")));
  // For the F variant the hook's number becomes the bool: 1 gives true and 0 gives false, although
  // the condition is true in both calls.
  Answer = 1;
  EXPECT_TRUE(G.MesajBilgiExitF(true, QStringLiteral("F"), 1, nullptr));
  EXPECT_EQ(Offered.last().first, mhtMesajBilgiExitF);
  Answer = 0;
  EXPECT_FALSE(G.MesajBilgiExitF(true, QStringLiteral("F"), 1, nullptr));
  // A false condition neither shows nor offers.
  const auto Before = Offered.size();
  // Here true means that the check found nothing wrong, so callers can go on. The size comparison
  // below shows that the hook was not asked at all.
  EXPECT_TRUE(G.MesajBilgiExitF(false, QStringLiteral("F"), 1, nullptr));
  EXPECT_NO_THROW(G.MesajBilgiExit(false, QStringLiteral("F"), 1, nullptr));
  EXPECT_EQ(Offered.size(), Before);

  // Not accepted: offered as exit, then as information; the box shows, then the abort.
  Accept = false;
  // The earlier offers are dropped so that indexes 0 and 1 below belong to this one call.
  Offered.clear();
  TBoxSeen Seen;
  TModalDriver Driver(PressBox(Seen, "OK"));
  // The abort is an EAbort thrown after the user closed the box. The order matters to callers: the
  // message is seen first, then the rest of their routine is skipped.
  EXPECT_THROW(G.MesajBilgiExit(true, QStringLiteral("Tutar sıfır olamaz."), 1, nullptr), EAbort);
  EXPECT_TRUE(Seen.Shown);
  ASSERT_EQ(Offered.size(), 2);
  EXPECT_EQ(Offered[0].first, mhtMesajBilgiExit);
  EXPECT_EQ(Offered[1].first, mhtMesajBilgi);
}

TEST_F(MessagesTest, ExitChecksFocusTheControlOnItsPage) {
  QTabWidget Pages;
  auto *First = new QWidget;
  auto *Second = new QWidget;
  // The edit sits on the second page, which is hidden while page 0 is current. The check therefore
  // has to switch the page before focus and balloon can be of use to the user.
  auto *Edit = new QLineEdit(Second);
  Pages.addTab(First, QStringLiteral("Genel"));
  Pages.addTab(Second, QStringLiteral("Adres"));
  Pages.show();
  ASSERT_EQ(Pages.currentIndex(), 0);
  TBalloonHint Balloon;
  G.BalloonHint = &Balloon;
  EXPECT_FALSE(G.MesajBilgiExitF(true, QStringLiteral("Adres girilmedi."), 0, Edit));
  EXPECT_EQ(Pages.currentIndex(), 1);
  EXPECT_TRUE(Balloon.ShowingHint());
  // The focus is asked of the tab widget and not of the application, because a widget remembers
  // its focus child even when its window is not the active one.
  EXPECT_EQ(Pages.focusWidget(), Edit);
  G.BalloonHint = nullptr;
}

TEST_F(MessagesTest, DatasetExitWithEmptyTextAbortsSilently) {
  TADMemTable Ds;
  // Disabling is counted, so two calls need two enabling steps. MesajBilgiExitDs must make one
  // before it aborts, and the EnableControls further down makes the other; if the exit made none,
  // the controls would still be disabled there.
  Ds.DisableControls();
  Ds.DisableControls();
  {
    bool BoxSeen = false;
    // Reacts to any modal window, not just a TForm, so that an unexpected one of another type is
    // noticed too. A TForm is cancelled so that a wrong box fails the test instead of blocking it.
    TModalDriver Driver([&](QWidget *W) {
      BoxSeen = true;
      if (auto *F = dynamic_cast<TForm *>(W))
        F->SetModalResult(mrCancel);
      return true;
    });
    EXPECT_THROW(G.MesajBilgiExitDs(&Ds, true, QString(), 1, nullptr), EAbort);
    // Gives anything still queued by the call the chance to appear while the driver is alive; the
    // flag is read after that.
    QCoreApplication::processEvents();
    EXPECT_FALSE(BoxSeen);
  }
  // One enable step was made.
  Ds.EnableControls();
  EXPECT_FALSE(Ds.ControlsDisabled());
  EXPECT_NO_THROW(G.MesajBilgiExitDs(&Ds, false, QStringLiteral("x"), 1, nullptr));
  // With a text the box shows before the abort.
  TBoxSeen Seen;
  TModalDriver Driver2(PressBox(Seen, "OK"));
  EXPECT_THROW(G.MesajBilgiExitDs(&Ds, true, QStringLiteral("Kod boş"), 1, nullptr), EAbort);
  EXPECT_EQ(Seen.Text, QStringLiteral("Kod boş"));
}

// ---------------------------------------------------------------------------------------
// Questions and confirmations

TEST_F(MessagesTest, QuestionBoxes) {
    {
    TBoxSeen Seen;
    TModalDriver Driver(PressBox(Seen, "No"));
    // The 256 makes No the default button, and pressing No gives 7. In the blocks below Yes gives
    // 6 and Cancel gives 2, the same numbers that callers compare with.
    EXPECT_EQ(G.MesajYESNO(QStringLiteral("Devam edilsin mi?"), 256, 32), 7);
    EXPECT_EQ(Seen.Title, QStringLiteral("Misafira Soru"));
    EXPECT_EQ(Seen.Icon, mtConfirmation);
    EXPECT_EQ(Seen.Buttons, (QStringList{QStringLiteral("Yes"), QStringLiteral("No")}));
    EXPECT_EQ(Seen.Default, QStringLiteral("No"));
  }
  {
    // The delete question: "Soru" alone, No as default with 256.
    TBoxSeen Seen;
    TModalDriver Driver(PressBox(Seen, "Yes"));
    EXPECT_EQ(G.MesajGosterONAY(mtKayitSil, 256), 6);
    EXPECT_EQ(Seen.Title, QStringLiteral("Soru"));
    EXPECT_EQ(Seen.Text, QStringLiteral("Bu kaydı silmek istediğinizden emin misiniz?"));
    EXPECT_EQ(Seen.Buttons, (QStringList{QStringLiteral("Yes"), QStringLiteral("No")}));
    EXPECT_EQ(Seen.Default, QStringLiteral("No"));
  }
  {
    // Save on close: Yes/No/Cancel, Yes the default whatever is passed.
    TBoxSeen Seen;
    TModalDriver Driver(PressBox(Seen, "Cancel"));
    // Passes 256 on purpose: in the delete question above this moved the default to No, while here
    // it must have no effect.
    EXPECT_EQ(G.MesajGosterONAY(mtFormClose, 256), 2);
    EXPECT_EQ(Seen.Title, QStringLiteral("Soru"));
    EXPECT_EQ(Seen.Icon, mtConfirmation);
    EXPECT_EQ(Seen.Buttons, (QStringList{QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Cancel")}));
    EXPECT_EQ(Seen.Default, QStringLiteral("Yes"));
  }
  {
    TBoxSeen Seen;
    TModalDriver Driver(PressBox(Seen, "No"));
    EXPECT_EQ(G.MesajGosterONAY(mtFormClose, 0), 7);
  }
}

TEST_F(MessagesTest, MessageFormWithCallerButtons) {
  // Captions and results belong together by position: "Evet" returns 6, "Hayır" 7 and "İptal" 2.
  // Changing the order of one list without the other would change what a button means.
  const QStringList Captions{QStringLiteral("Evet"), QStringLiteral("Hayır"), QStringLiteral("İptal")};
  const QList<int> Results{6, 7, 2};
  QString Title, Focused;
  bool Default = false;
  {
    // The close box gives -1; the middle button (7) is default and focused.
    TModalDriver Driver([&](QWidget *W) {
      auto *F = qobject_cast<TMessageForm *>(W);
      if (!F)
        return false;
      // The values are copied while the form is still up, because the handler is the one place
      // where the test can reach it; OzelDiyalog hands back just the number.
      Title = F->windowTitle();
      if (F->focusWidget())
        Focused = static_cast<QPushButton *>(F->focusWidget())->text();
      Default = F->Buttons().at(1)->isDefault();
      F->close();
      return true;
    });
    // The caption consists of blanks, so the title falls back to "Misafira Soru". The last
    // argument names a result, not a position: 7 is found at index 1, which makes "Hayır" the
    // default button.
    EXPECT_EQ(G.OzelDiyalog(3, QStringLiteral("  "), QStringLiteral("Fatura kesilsin mi?"), Captions, Results, 7), -1);
    EXPECT_EQ(Title, QStringLiteral("Misafira Soru"));
    EXPECT_EQ(Focused, QStringLiteral("Hayır"));
    EXPECT_TRUE(Default);
  }
  {
    // A button returns its number; a button numbered 0 does not close the form.
    int Step = 0;
    TModalDriver Driver([&](QWidget *W) {
      auto *F = qobject_cast<TMessageForm *>(W);
      if (!F)
        return false;
      // The first visit presses the button numbered 0 and returns false, so the driver calls
      // again. If that click had closed the form, the result would not be 1 and Step would stay
      // below 2, so both expectations guard the rule.
      if (Step++ == 0) {
        F->Buttons().at(0)->click(); // numbered 0: stays open
        return false;
      }
      F->Buttons().at(1)->click();
      return true;
    });
    EXPECT_EQ(G.OzelDiyalog(2, QStringLiteral("Başlık"), QStringLiteral("M"),
                            {QStringLiteral("Bekle"), QStringLiteral("Tamam")}, {0, 1}, 1),
              1);
    EXPECT_GE(Step, 2);
  }
  {
    // Enter presses the default button.
    TModalDriver Driver([&](QWidget *W) {
      auto *F = qobject_cast<TMessageForm *>(W);
      if (!F)
        return false;
      // The key goes to the form itself and not to a button, so the form has to find its default.
      // The last argument is 2, which selects "İptal", and 2 is what comes back.
      QKeyEvent Press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
      QApplication::sendEvent(F, &Press);
      return true;
    });
    EXPECT_EQ(G.OzelDiyalog(0, QStringLiteral("T"), QStringLiteral("M"), Captions, Results, 2), 2);
  }
}

TEST_F(MessagesTest, MessageFormLayoutAndTextBlock) {
  // The form is built without being shown, so its layout must already be complete at this point.
  // The caller owns it, hence the unique_ptr.
  std::unique_ptr<TMessageForm> F(MesajFormuOlustur(QStringLiteral("Birinci satır\r\nİkinci"), 1, QStringLiteral("Başlık"),
                                                    {QStringLiteral("Tamam"), QStringLiteral("Vazgeç")}, {1, 2}, 1));
  const auto B = F->Buttons();
  ASSERT_EQ(B.size(), 2);
  EXPECT_EQ(B[0]->y(), B[1]->y());
  EXPECT_EQ(B[0]->width(), B[1]->width());
  EXPECT_LT(B[0]->x(), B[1]->x());
  // The row is centred.
  EXPECT_NEAR(B[0]->x(), F->width() - (B[1]->x() + B[1]->width()), 1);
  ASSERT_NE(F->Image, nullptr);
  EXPECT_LT(F->Image->x(), F->Message->x());
  // The last pixel row of the message is y + height - 1, so the buttons must start below it.
  EXPECT_GT(B[0]->y(), F->Message->y() + F->Message->height() - 1);
  const QString Block = F->TextBlock();
  EXPECT_TRUE(Block.contains(QStringLiteral("Başlık"))) << Block.toStdString();
  // The text block lists the captions in button order with three spaces after each one.
  EXPECT_TRUE(Block.contains(QStringLiteral("Tamam   Vazgeç")));
  // Kind 4 has no icon.
  std::unique_ptr<TMessageForm> F2(MesajFormuOlustur(QStringLiteral("x"), 4, QStringLiteral("c"), {QStringLiteral("A")}, {1}, 1));
  EXPECT_EQ(F2->Image, nullptr);
}

// ---------------------------------------------------------------------------------------
// Error explanations

TEST_F(MessagesTest, ErrorExplanationsByText) {
  // An engine or library message and the beginning of the explanation expected for it. Just the
  // beginning is compared, so the longer advice can be reworded without touching each row.
  struct TCase {
    const char *Error;
    const char *Starts;
  };
  // The rows also fix which explanation wins. The I/O errors with "No space left on device" and
  // "Permission denied" must be explained by their cause, whereas the I/O error at the end of this
  // test, which gives no cause, is explained by its file name.
  const TCase Cases[] = {
      {"Deadlock\nupdate conflicts with concurrent update", "Problem  :\r\n   İşlem yapmaya çalıştığınız kayıt baska bir\r\nkullanıcı"},
      {"Your user name and password are not defined", "Problem  :\r\n   Geçersiz kullanıcı adı veya parolası...\r\n\r\nÇözüm  :"},
      {"[FireDAC] Login failed for user 'sa'.", "Problem  :\r\n   Geçersiz kullanıcı adı"},
      {"Canvas does not allow drawing", "Problem  :\r\n   Yetersiz sistem kaynakları...\r\n\r\nÇözüm  :\r\n   1- Programı"},
      {"connect time out while reaching the host", "Problem  :\r\n   Aktif bir internet bağlantısı bulunamadı...\r\n\r\nÇözüm :\r\n   İşletim"},
      {"Connection failed: 10061", "Problem  :\r\n   Aktif bir internet"},
      {"Cannot insert into dataset", "Problem  :\r\n   Kayıt eklemek için yetkiniz yok.\r\n\r\nÇözüm  :\r\n   Program yöneticinize başvurunuz."},
      {"Cannot modify a read-only dataset", "Problem  :\r\n   Kayıt düzenlemek"},
      {"Cannot delete from dataset", "Problem  :\r\n   Kayıt silmek"},
      {"New size specified for column X must be at least 40", "Problem  :\r\n   Girilen alan boyutu"},
      {"[FireDAC][Phys][SQLite] ERROR: database is locked",
       "Yerel veritabanı üzerinde şuan devam eden bir işlem var ve veritabanı kilitli!\r\nLütfen daha sonra tekrar deneyiniz."},
      // One sentence each: what failed and what to do.
      {"The record was not found in table CARI (BLKODU = 5): it was changed or deleted by another user",
       "CARI (BLKODU = 5) kaydı siz okuduktan sonra başka bir kullanıcı tarafından değiştirildiği"},
      {"arithmetic exception, numeric overflow, or string truncation\n-string right truncation\n-expected length 150, "
       "actual 300",
       "Girilen yazılardan biri alanına sığmayacak kadar uzun"},
      {"I/O error during \"write\" operation for file \"/data/MISAFIRA.FDB\"\n-Error while trying to write to file\n"
       "-No space left on device",
       "Veri klasörünün bulunduğu diskte yer kalmadığı için"},
      {"attempted update on read-only database", "Veri klasörüne yazılamadığı"},
      {"I/O error during \"open\" operation for file \"/data/MISAFIRA.FDB\"\n-Error while trying to open file\n"
       "-Permission denied",
       "Veri klasörüne yazılamadığı"},
      {"Error reading data from the connection.", "Veritabanı sunucusu ile bağlantı koptuğu için"},
      {"connection shutdown", "Veritabanı sunucusu ile bağlantı koptuğu için"},
      {"lock conflict on no wait transaction", "İşlem yapmaya çalıştığınız kayıt başka bir kullanıcının"},
  };
  // No connection and no company object are passed, so these explanations must come from the text
  // alone and work with null for both. The second call just supplies the text for a failure
  // report.
  for (const TCase &C : Cases)
    EXPECT_TRUE(G.HataMesajBul(nullptr, nullptr, QString::fromUtf8(C.Error)).startsWith(QString::fromUtf8(C.Starts)))
        << C.Error << "\n"
        << G.HataMesajBul(nullptr, nullptr, QString::fromUtf8(C.Error)).toStdString();
  // Row 7 only at the beginning.
  EXPECT_TRUE(G.HataMesajBul(nullptr, nullptr, QStringLiteral("x connect time out")).startsWith(QStringLiteral("Programda")));
  // Row 7 whole.
  EXPECT_EQ(G.HataMesajBul(nullptr, nullptr, QStringLiteral("connect time out…")),
            QStringLiteral("Problem  :\r\n   Aktif bir internet bağlantısı bulunamadı...\r\n\r\nÇözüm :\r\n   İşletim sistemi "
                           "internete bağlanma yönlendirmelerini inceleyiniz."));
  // An unknown text.
  EXPECT_EQ(G.HataMesajBul(nullptr, nullptr, QStringLiteral("Tablo bulunamadı: ODA")),
            QStringLiteral("Programda bir hatayla karşılaşıldı!..\r\nTablo bulunamadı: ODA"));
  // An empty error still gives the general sentence with its line break and nothing after it.
  EXPECT_EQ(G.HataMesajBul(nullptr, nullptr, QString()), QStringLiteral("Programda bir hatayla karşılaşıldı!..\r\n"));
  // The file name of an I/O error.
  EXPECT_EQ(G.HataMesajBul(nullptr, nullptr,
                           QStringLiteral("I/O error for file \"C:\\DATA\\MISAFIRA.FDB\"\r\nError while trying to open file")),
            QStringLiteral("Problem  :\r\n   Veritabanı dosyasına bağlanılamadı.\r\n   \"C:\\DATA\\MISAFIRA.FDB\"\r\n\r\n"
                           "Çözüm  :\r\n   Yolun doğruluğunu kontrol edip yeniden deneyiniz.."));
}

// Needs no fixture, since UNIQUEConstraintName is called on the class and works on the text alone.
TEST(MessagesConstraintTest, ConstraintNameFromTheMessage) {
  struct TCase {
    const char *Error;
    const char *Name;
  };
  // The name is quoted with double quotes in some messages and single quotes in others, and both
  // must work. More quoted words may follow: the first row must give INTEG_12 and not USERS. The
  // case of the name is kept, as in PK_Cari, and a text without the phrase gives an empty string.
  const TCase Cases[] = {
      {"violation of PRIMARY or UNIQUE KEY constraint \"INTEG_12\" on table \"USERS\"", "INTEG_12"},
      {"violation of PRIMARY or UNIQUE KEY constraint \"UQ_USERS_NAME\" on table \"USERS\"\nProblematic key value is "
       "(\"USERNAME\" = 'ali')",
       "UQ_USERS_NAME"},
      {"violation of PRIMARY or UNIQUE KEY constraint \"PK_ODA\" on table \"ODA\"", "PK_ODA"},
      {"Violation of UNIQUE KEY constraint 'UQ_CARI_KOD'. Cannot insert duplicate key in object 'dbo.CARI'.",
       "UQ_CARI_KOD"},
      {"Violation of PRIMARY KEY constraint 'PK_Cari'. Cannot insert duplicate key", "PK_Cari"},
      {"no such phrase", ""},
  };
  for (const TCase &C : Cases)
    EXPECT_EQ(TDkGenelCmp::UNIQUEConstraintName(QString::fromUtf8(C.Error)), QString::fromUtf8(C.Name)) << C.Error;
}

namespace {

class MessagesDbTest : public MessagesTest {
protected:
  void SetUp() override {
    MessagesTest::SetUp();
    Path = Testing::Home() + QStringLiteral("company.fdb");
    // A file left by an earlier test would already contain the tables, and the CREATE TABLE
    // statements below would fail on it.
    QFile::remove(Path);
    DbDriver::CreateFirebirdDatabase(Path, QString(), QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    Con = std::make_unique<TDkAdConnection>();
    Con->SetDriverName(QStringLiteral("IB"));
    // A login window would be modal and nobody is there to answer it.
    Con->LoginPrompt = false;
    Con->Params()->Add(QStringLiteral("Database=") + Path);
    Con->Params()->Add(QStringLiteral("User_Name=SYSDBA"));
    Con->Params()->Add(QStringLiteral("Password=masterkey"));
    Con->Params()->Add(QStringLiteral("CharacterSet=UTF8"));
    Con->Open();
    // KULLANICI leaves the naming of its constraints to the engine, while GRUP names its own, so
    // both kinds of message can be provoked. The two rows hold the values that the tests insert
    // again.
    for (const char *Sql : {"CREATE TABLE KULLANICI (ID INTEGER NOT NULL PRIMARY KEY, USERNAME VARCHAR(30) UNIQUE)",
                            "CREATE TABLE GRUP (ID INTEGER NOT NULL CONSTRAINT PK_GRUP PRIMARY KEY, "
                            "GRUP_ADI VARCHAR(30), CONSTRAINT UQ_GRUP_ADI UNIQUE (GRUP_ADI))",
                            "INSERT INTO KULLANICI VALUES (1, 'ali')", "INSERT INTO GRUP VALUES (1, 'A')"})
      Con->ExecSQL(QString::fromUtf8(Sql));
  }
  // The connection is closed first, then the base class puts the hooks back; the reverse of the
  // order in SetUp.
  void TearDown() override {
    Con.reset();
    MessagesTest::TearDown();
  }
  // The engine's message for a statement that fails.
  QString ErrorOf(const QString &ASql) {
    // Runs a statement that is meant to fail and returns the real engine text, so the tests do not
    // depend on a typed copy of it. An empty result means that the statement went through.
    try {
      Con->ExecSQL(ASql);
    } catch (const std::exception &E) {
      return ExceptionMessage(E);
    }
    return QString();
  }
  QString Path;
  std::unique_ptr<TDkAdConnection> Con;
};

} // namespace

TEST_F(MessagesDbTest, UniqueViolationsNameTableAndField) {
  // The ID 2 is new and only 'ali' is taken, so it is the unique key on USERNAME that fails and
  // not the primary key.
  const QString Unnamed = ErrorOf(QStringLiteral("INSERT INTO KULLANICI VALUES (2, 'ali')"));
  ASSERT_FALSE(Unnamed.isEmpty());
  // The explanation must name the table and a readable field: USERNAME becomes "KULLANICI ADI",
  // and below GRUP_ADI becomes "GRUP ADI".
  EXPECT_EQ(G.HataMesajBul(Con.get(), nullptr, Unnamed),
            QStringLiteral("Problem  :\r\n   Bu veri değeri daha önce kaydedilmiş.\r\nVeri Tablosu\t: KULLANICI\r\n"
                           "Veri Alanı\t\t: KULLANICI ADI\r\n\r\nÇözüm  :\r\n   Veri değerini değiştirerek yeniden kaydediniz..."))
      << Unnamed.toStdString();
  // Named constraints: a unique key and a primary key.
  const QString Named = ErrorOf(QStringLiteral("INSERT INTO GRUP VALUES (2, 'A')"));
  const QString Explained = G.HataMesajBul(Con.get(), nullptr, Named);
  EXPECT_TRUE(Explained.contains(QStringLiteral("Veri Tablosu\t: GRUP\r\n"))) << Explained.toStdString();
  EXPECT_TRUE(Explained.contains(QStringLiteral("Veri Alanı\t\t: GRUP ADI\r\n"))) << Explained.toStdString();
  // The other way round: 'B' is new and the ID 1 is taken, so the primary key fails and ID is the
  // field to be named.
  const QString Pk = G.HataMesajBul(Con.get(), nullptr, ErrorOf(QStringLiteral("INSERT INTO GRUP VALUES (1, 'B')")));
  EXPECT_TRUE(Pk.contains(QStringLiteral("Veri Alanı\t\t: ID\r\n"))) << Pk.toStdString();
}

TEST_F(MessagesDbTest, LostConnectionsCloseTheDatabase) {
  QWidget Main;
  Main.show();
  Application->SetMainForm(&Main);
  // Here the call does more than explain: it closes the connection and takes the main form off the
  // screen. Passing an open connection with such a text therefore ends the session of the user.
  EXPECT_EQ(G.HataMesajBul(Con.get(), nullptr, QStringLiteral("Connection lost to database")),
            QStringLiteral("Veritabanı ile bağlantı kurulamadı..."));
  EXPECT_FALSE(Con->Connected());
  EXPECT_FALSE(Main.isVisible());
  // Main is a local of this test, so the application must let go of it before it is destroyed.
  Application->SetMainForm(nullptr);

  // Row 1 on the product-line component with a company login holding its form: only the
  // database is disconnected.
  struct TSirket : TComponent, IDkSirketGiris {
    QObject *K_PasswordF() const override { return Form; }
    // Null stands for a company login that has no form; the test switches between both cases by
    // changing this pointer.
    QObject *Form = nullptr;
  } Sirket;
  QObject LoginForm;
  Sirket.Form = &LoginForm;
  TDkZenvaraGenelCmp Z;
  // The first part left the connection closed, so it is opened again; otherwise the later check
  // that it gets closed would prove nothing.
  Con->Open();
  const QString R = Z.HataMesajBul(Con.get(), &Sirket, QStringLiteral("Unable to complete network request to host \"srv\"."));
  EXPECT_TRUE(R.startsWith(QStringLiteral("Problem  :\r\n   Server bilgisayar ile bağlantı kurulamadı...\r\n\r\nÇözüm  :")));
  EXPECT_TRUE(R.endsWith(QStringLiteral("3050 nolu portu açmanız gerekir.")));
  EXPECT_FALSE(Con->Connected());
  // Without its login form: the user is told and the program ends.
  Sirket.Form = nullptr;
  bool Ended = false;
  // Replaces the end of the program with a flag, because a real termination would take the test
  // run with it. TearDown removes the lambda before another test can use it.
  DkGenelMesajHooks().ApplicationTerminate = [&] { Ended = true; };
  QString Told;
  // Accepting the message keeps the box away, so no driver is needed, and the text the user would
  // have read is kept for the comparison.
  Z.OnMessageHook = [&](bool &AAccept, TMesajHookType, const QString &AText, int &) {
    Told = AText;
    AAccept = true;
  };
  // The connection is null here and the text starts with a small letter, unlike the call above,
  // and the row must still be recognised.
  Z.HataMesajBul(nullptr, &Sirket, QStringLiteral("unable to complete network request to host"));
  EXPECT_TRUE(Ended);
  EXPECT_EQ(Told, QStringLiteral("Dikkat : Veritabanı bağlantısı koptu!.\r\nŞimdi program kapatılacaktır."));
}

// ---------------------------------------------------------------------------------------
// The suppressible notice

TEST_F(MessagesTest, NoticeSuppressedByItsKey) {
  const QString File = G.IniDizini() + QStringLiteral("DSA.ini");
  {
    // The setting must be in the file before the notice looks for it. TMemIniFile keeps changes in
    // memory until UpdateFile, so without that call the notice would find no entry. The value
    // false stands for "do not show".
    TMemIniFile Ini(File);
    Ini.WriteBool(QStringLiteral("DSA"), QStringLiteral("ODA_UYARI"), false);
    Ini.UpdateFile();
  }
  bool Shown = false;
  TModalDriver Driver([&](QWidget *W) {
    Shown = true;
    qobject_cast<QDialog *>(W)->done(0);
    return true;
  });
  G.DSAMesajGoster(QStringLiteral("Oda kirli."), QStringLiteral("ODA_UYARI"), false, 0);
  QCoreApplication::processEvents();
  EXPECT_FALSE(Shown);
  // The touch-screen message belongs to the box, so a suppressed notice must not send it either.
  EXPECT_TRUE(G.Touch.isEmpty());
}

TEST_F(MessagesTest, NoticeTickedStaysAwayForGood) {
  QString Label;
  int Height = 0;
  // Both start as true, the opposite of what is expected, so the test fails if the handler never
  // runs.
  bool TimerOn = true, SureVisible = true;
  TModalDriver Driver([&](QWidget *W) {
    auto *F = qobject_cast<TK_DSA_MesajF *>(W);
    if (!F)
      return false;
    Label = F->LabelMesaj->text();
    Height = F->height();
    TimerOn = F->Timer1->Enabled();
    SureVisible = F->LabelSure->isVisible();
    EXPECT_FALSE(F->CheckBoxGosterme->isChecked());
    EXPECT_EQ(F->focusWidget(), F->ButtonTamam);
    // The tick has to come before the OK button, which closes the notice with the state the check
    // box has at that moment.
    F->CheckBoxGosterme->click();
    F->ButtonTamam->click();
    return true;
  });
  // Passes 10 for the count-down but false for using it, so the timer must stay off and its label
  // hidden.
  G.DSAMesajGoster(QStringLiteral("Gün sonu alınmadı."), QStringLiteral("GUNSONU"), false, 10);
  EXPECT_EQ(Label, QStringLiteral("Gün sonu alınmadı."));
  EXPECT_EQ(Height, 180);
  EXPECT_FALSE(TimerOn);
  EXPECT_FALSE(SureVisible);
  TMemIniFile Ini(G.IniDizini() + QStringLiteral("DSA.ini"));
  // The default passed is true, so a false can come from the file alone. ValueExists below
  // confirms that the entry was written.
  EXPECT_FALSE(Ini.ReadBool(QStringLiteral("DSA"), QStringLiteral("GUNSONU"), true));
  EXPECT_TRUE(Ini.ValueExists(QStringLiteral("DSA"), QStringLiteral("GUNSONU")));
}

TEST_F(MessagesTest, CountDownClosesAfterItsTicks) {
  QStringList Texts;
  bool OpenAfterFour = false;
  int Interval = 0;
  TModalDriver Driver([&](QWidget *W) {
    auto *F = qobject_cast<TK_DSA_MesajF *>(W);
    if (!F)
      return false;
    Interval = F->Timer1->Interval();
    EXPECT_TRUE(F->Timer1->Enabled());
    // The label stays empty until the first tick, so the starting number is never shown.
    EXPECT_EQ(F->LabelSure->text(), QString());
    // The timer's ticks, driven here rather than waited for.
    for (int I = 0; I < 4; ++I) {
      // Calls the handler directly, which makes five ticks pass without waiting five seconds. The
      // fifth is made separately so that the state after four can be looked at.
      F->Timer1->OnTimer()(F->Timer1);
      Texts << F->LabelSure->text();
    }
    OpenAfterFour = F->isVisible();
    // The tick from 1 to 0 writes its text, stops the timer and closes the notice. The handler
    // presses nothing itself, so DSAMesajGoster returns because of this tick.
    F->Timer1->OnTimer()(F->Timer1);
    Texts << F->LabelSure->text();
    EXPECT_FALSE(F->Timer1->Enabled());
    return true;
  });
  G.DSAMesajGoster(QStringLiteral("Yedek alınıyor."), QStringLiteral("YEDEK"), true, 5);
  // One tick each 1000 milliseconds fits the seconds in the text. Starting from 5, the first tick
  // shows 4 and the fifth shows 0.
  EXPECT_EQ(Interval, 1000);
  EXPECT_TRUE(OpenAfterFour);
  ASSERT_EQ(Texts.size(), 5);
  EXPECT_EQ(Texts[0], QStringLiteral("4 saniye sonra pencere kapanacaktır."));
  EXPECT_EQ(Texts[4], QStringLiteral("0 saniye sonra pencere kapanacaktır."));
  // Closed by the count-down, the box unticked: it shows again next time.
  TMemIniFile Ini(G.IniDizini() + QStringLiteral("DSA.ini"));
  // Here the default is false, so the true has to be stored in the file: closing without the tick
  // writes the key as well.
  EXPECT_TRUE(Ini.ReadBool(QStringLiteral("DSA"), QStringLiteral("YEDEK"), false));
}

// ---------------------------------------------------------------------------------------
// The error list and the keyboard helpers

TEST_F(MessagesTest, ErrorListAppendsLines) {
  G.AddError(QStringLiteral("Birinci hata"));
  G.AddError(QStringLiteral("İkinci hata"));
  QFile F(G.IniDizini() + QStringLiteral("Error.Log"));
  ASSERT_TRUE(F.open(QIODevice::ReadOnly));
  // Each entry ends with "\r\n", so splitting leaves an empty piece after the last one, which is
  // skipped to keep the count right.
  const QStringList Lines = QString::fromUtf8(F.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  ASSERT_EQ(Lines.size(), 2);
  // Digits grouped 2.2.4, then 2:2, then " : " and the text as group 1. A line in another form
  // gives an empty capture, so one comparison checks both the stamp and the message.
  const QRegularExpression Re(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d : (.*)$"));
  EXPECT_EQ(Re.match(Lines[0]).captured(1), QStringLiteral("Birinci hata"));
  EXPECT_EQ(Re.match(Lines[1]).captured(1), QStringLiteral("İkinci hata"));
}

TEST_F(MessagesTest, EnterActsAsTab) {
  QWidget Form;
  auto *A = new QLineEdit(&Form);
  auto *B = new QLineEdit(&Form);
  Q_UNUSED(B);
  Form.show();
  QApplication::setActiveWindow(&Form);
  A->setFocus();
  // The key is passed by reference. TabMesaj sets it to 0 to mark it as used, so the control does
  // not handle the Enter a second time.
  QChar Key = QLatin1Char('\r');
  TDkGenelCmp::TabMesaj(&Form, Key);
  EXPECT_EQ(Key, QChar(0));
  // The focus is expected to have moved once the pending events are handled. B was created right
  // after A and is therefore next in the tab order.
  QCoreApplication::processEvents();
  EXPECT_EQ(Form.focusWidget(), B);
}

namespace {
// An edit box that runs its exit checks on CM_EXIT.
class TExitEdit : public QLineEdit, public TMessageReceiver {
public:
  using QLineEdit::QLineEdit;
  // Counts the exit message and then passes it on, so the normal handling of the receiver still
  // takes place.
  void WndProc(TMessage &Msg) override {
    if (Msg.Msg == 0xB01B)
      ++Exits;
    TMessageReceiver::WndProc(Msg);
  }
  int Exits = 0;
};
} // namespace

TEST_F(MessagesTest, ExitChecksOfTheFocusedControlRun) {
  QWidget Form;
  auto *Edit = new TExitEdit(&Form);
  Form.show();
  // The application reports a focus widget only within its active window, and ControlExitMessage
  // works on the focused control. The ASSERT below makes sure that this holds before the call.
  QApplication::setActiveWindow(&Form);
  Edit->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), Edit);
  TDkGenelCmp::ControlExitMessage();
  // No events are processed in between, so the message must have been handled by the time the call
  // returns. Exactly one is expected, because a second would run the exit checks twice.
  EXPECT_EQ(Edit->Exits, 1);
}

TEST_F(MessagesTest, MessageFormCopiesItsTextBlock) {
  QString Copied, Expected;
  TModalDriver Driver([&](QWidget *W) {
    auto *F = qobject_cast<TMessageForm *>(W);
    if (!F)
      return false;
    // The key is sent to the form, not to the focused button, so the copy must work at form level.
    // Clipboard and text block are read while the form still exists, and the button is pressed
    // last.
    QKeyEvent Copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
    QApplication::sendEvent(F, &Copy);
    Copied = QApplication::clipboard()->text();
    Expected = F->TextBlock();
    F->Buttons().first()->click();
    return true;
  });
  EXPECT_EQ(G.OzelDiyalog(2, QStringLiteral("Bilgi"), QStringLiteral("Kayıt tamam."), {QStringLiteral("Tamam")}, {1}, 1),
            1);
  // Four lines of 27 dashes frame the caption, the message and the buttons. The single button
  // still has its three trailing spaces, as in "Tamam   ".
  const QString Dashes(27, QLatin1Char('-'));
  EXPECT_EQ(Expected, Dashes + QStringLiteral("\r\nBilgi\r\n") + Dashes + QStringLiteral("\r\nKayıt tamam.\r\n") + Dashes +
                          QStringLiteral("\r\nTamam   \r\n") + Dashes + QStringLiteral("\r\n"));
  EXPECT_EQ(Copied, Expected);
}

// A value the user typed that a field could not read is told as it stands, whatever the
// typed text says: it is no server error, and the connection stays open.
TEST_F(MessagesDbTest, ATypedValueIsToldAsItStandsWhateverItSays) {
  TADMemTable T;
  T.FieldDefs().Add(QStringLiteral("BORC"), ftFloat);
  T.CreateDataSet();
  T.Append();
  // The first two texts are the same words that elsewhere close the connection or report a lost
  // server; the third starts with a valid number and goes on with letters. None of them may be
  // taken for anything but a bad number.
  for (const char *Typed : {"connection lost to database", "Unable to complete network request to host x",
                            "1500Kredi kartı ödemesi"}) {
    SCOPED_TRACE(Typed);
    QString Error;
    // The field must refuse the text with an EConvertError. If it took the value, Error would stay
    // empty and the comparison below would fail.
    try {
      T.FieldByName(QStringLiteral("BORC"))->SetAsString(QString::fromUtf8(Typed));
    } catch (const EConvertError &E) {
      Error = E.Message;
    }
    EXPECT_EQ(Error, QStringLiteral("BORC alanına yazılan '%1' geçerli bir sayı değil.").arg(QString::fromUtf8(Typed)));
    // A conversion message must come back unchanged, although the typed words inside it match rows
    // of the explanations. Recognising it therefore has to come before those rows are searched.
    EXPECT_EQ(G.HataMesajBul(Con.get(), nullptr, Error), Error);
    // Raised by a conversion outside any field, the same.
    const QString Plain = ConvertErrorText(TConvertKind::Float, QString::fromUtf8(Typed));
    EXPECT_EQ(G.HataMesajBul(Con.get(), nullptr, Plain), Plain);
    // Checked in each round, because a wrong match would not just give the wrong text but also
    // close the connection for the user.
    EXPECT_TRUE(Con->Connected());
  }
  // The server's own text still gets its explanation.
  EXPECT_EQ(G.HataMesajBul(nullptr, nullptr, QStringLiteral("connection lost to database")),
            QStringLiteral("Veritabanı ile bağlantı kurulamadı..."));
}
