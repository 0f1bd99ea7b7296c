// The desk calculator driven by keys: operations with their paper-roll lines and the
// clipboard, the percent key, the display's grouping, the error state, memory, the screen
// keys and their hints, one calculator at a time, closing (with the question), and a
// screenshot.
#include "dklib/controls/DkCalc.h"
#include "dklib/controls/DkCalcMainU.h"

#include "platform/ui/Buttons.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "testing/EventLoop.h"
#include "testing/Screenshot.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <gtest/gtest.h>

#include <memory>

namespace {

class DkCalcTest : public ::testing::Test {
protected:
  void SetUp() override {
    Calc = std::make_unique<TDkCalc>();
    Calc->Execute();
    F = Calc->Form();
    ASSERT_NE(F.data(), nullptr);
    F->activateWindow();
    Testing::Settle();
  }
  void TearDown() override {
    if (F)
      delete F.data();
    Calc.reset();
    Testing::Settle();
  }
  // Types the text: "\r" Enter, "\b" Backspace; other characters as typed.
  void Type(const QString &AKeys) {
    for (QChar C : AKeys) {
      if (C == QLatin1Char('\r'))
        QTest::keyClick(F.data(), Qt::Key_Return);
      else if (C == QLatin1Char('\b'))
        QTest::keyClick(F.data(), Qt::Key_Backspace);
      else
        QTest::keyClick(F.data(), C.toLatin1());
    }
  }
  QString Display() const { return F->LabelTEXT->Caption(); }
  QString LastRollLine() const {
    const QStringList L = F->MemoISLEM->Lines();
    return L.isEmpty() ? QString() : L.last();
  }
  std::unique_ptr<TDkCalc> Calc;
  QPointer<TDkCalcMainF> F;
};

} // namespace

TEST_F(DkCalcTest, OperationsWriteTheRollAndCopyTheValue) {
  struct {
    const char *Keys;
    const char *Display;
    const char *Roll;
  } Cases[] = {
      {"12+3\r", "15", "12 + 3 = 15"},
      {"200+10%", "220", "200 + 20 = 220"},
      {"50*10%", "5", "50 * 0,1 = 5"},
      {"12+-3\r", "9", "12 - 3 = 9"}, // the second operator only replaces the first
      {"7,5*2\r", "15", "7,5 * 2 = 15"},
      {"1000*1000\r", "1.000.000", "1.000 * 1.000 = 1.000.000"},
      {"-123456\r", "-123.456", "0 - 123.456 = -123.456"},
      {"10/4\r", "2,5", "10 / 4 = 2,5"},
      {"1,,5+1\r", "2,5", "1,5 + 1 = 2,5"},
  };
  for (const auto &C : Cases) {
    QTest::keyClick(F.data(), Qt::Key_Delete, Qt::ShiftModifier);
    Type(QString::fromUtf8(C.Keys));
    EXPECT_EQ(Display(), QString::fromUtf8(C.Display)) << C.Keys;
    EXPECT_EQ(LastRollLine(), QString::fromUtf8(C.Roll)) << C.Keys;
  }
  QTest::keyClick(F.data(), Qt::Key_Delete, Qt::ShiftModifier);
  Type(QStringLiteral("12+3\r"));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("15"));
  // Enter leaves no operator pending: the next number starts afresh.
  Type(QStringLiteral("4"));
  EXPECT_EQ(Display(), QStringLiteral("4"));
  EXPECT_EQ(F->MemoISLEM->Lines().size(), 1);
  // Shift+Delete clears the roll.
  QTest::keyClick(F.data(), Qt::Key_Delete, Qt::ShiftModifier);
  EXPECT_TRUE(F->MemoISLEM->Lines().isEmpty());
  EXPECT_EQ(Display(), QStringLiteral("0"));
}

TEST_F(DkCalcTest, EntryEditingAndItsDisplay) {
  Type(QStringLiteral("1234567"));
  EXPECT_EQ(Display(), QStringLiteral("1.234.567"));
  Type(QStringLiteral("\b"));
  EXPECT_EQ(Display(), QStringLiteral("123.456"));
  QTest::keyClick(F.data(), Qt::Key_Delete);
  EXPECT_EQ(Display(), QStringLiteral("0"));
  Type(QStringLiteral("5\b"));
  EXPECT_EQ(F->Text(), QStringLiteral("0"));
  // Twenty digits keep the first fifteen.
  Type(QStringLiteral("12345678901234567890"));
  EXPECT_EQ(F->Text(), QStringLiteral("123456789012345"));
  EXPECT_EQ(Display(), QStringLiteral("123.456.789.012.345"));
  struct {
    const char *Text, *Shown;
  } Shown[] = {{"0", "0"}, {"12", "12"}, {"123", "123"}, {"1234", "1.234"}, {"-1234,56", "-1.234,56"},
               {"-123", "-123"}, {"0,5", "0,5"}, {"123456,789", "123.456,789"}};
  for (const auto &S : Shown)
    EXPECT_EQ(TDkCalcMainF::DisplayText(QString::fromUtf8(S.Text)), QString::fromUtf8(S.Shown));
  // The square root of the entry.
  QTest::keyClick(F.data(), Qt::Key_Delete);
  Type(QStringLiteral("81@"));
  EXPECT_EQ(Display(), QStringLiteral("9"));
}

TEST_F(DkCalcTest, DivisionByZeroHoldsTheErrorUntilEscOrShiftDelete) {
  Type(QStringLiteral("8/0\r"));
  EXPECT_EQ(Display(), QStringLiteral("Hata"));
  EXPECT_EQ(F->State(), TDkCalcMainF::csError);
  EXPECT_TRUE(F->MemoISLEM->Lines().isEmpty());
  Type(QStringLiteral("5+"));
  EXPECT_EQ(Display(), QStringLiteral("Hata"));
  // Esc resets (the display is not "0") and leaves the calculator open.
  QTest::keyClick(F.data(), Qt::Key_Escape);
  ASSERT_TRUE(F);
  EXPECT_EQ(Display(), QStringLiteral("0"));
  Type(QStringLiteral("5"));
  EXPECT_EQ(Display(), QStringLiteral("5"));
  QTest::keyClick(F.data(), Qt::Key_Delete, Qt::ShiftModifier);
  Type(QStringLiteral("9/0\r"));
  EXPECT_EQ(Display(), QStringLiteral("Hata"));
  QTest::keyClick(F.data(), Qt::Key_Delete, Qt::ShiftModifier);
  Type(QStringLiteral("6"));
  EXPECT_EQ(Display(), QStringLiteral("6"));
}

TEST_F(DkCalcTest, MemoryKeys) {
  Type(QStringLiteral("5"));
  QTest::keyClick(F.data(), Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
  EXPECT_EQ(F->Label1->Caption(), QStringLiteral("Memory"));
  QTest::keyClick(F.data(), Qt::Key_Delete);
  Type(QStringLiteral("8"));
  QTest::keyClick(F.data(), Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
  QTest::keyClick(F.data(), Qt::Key_Delete);
  Type(QStringLiteral("2"));
  QTest::keyClick(F.data(), Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier);
  EXPECT_DOUBLE_EQ(F->Memory(), 11);
  QTest::keyClick(F.data(), Qt::Key_Delete);
  QTest::keyClick(F.data(), Qt::Key_G, Qt::ControlModifier);
  EXPECT_EQ(Display(), QStringLiteral("11"));
  Type(QStringLiteral("+1\r"));
  EXPECT_EQ(Display(), QStringLiteral("12"));
  QTest::keyClick(F.data(), Qt::Key_D, Qt::ControlModifier);
  EXPECT_DOUBLE_EQ(F->Memory(), 0);
  EXPECT_EQ(F->Label1->Caption(), QString());
}

TEST_F(DkCalcTest, ScreenKeysSendTheirKeysAndShowTheirHints) {
  for (const char *K : {"Btn1", "Btn2", "BtnArti", "Btn3", "Btn00", "BtnToplam"})
    QTest::mouseClick(F->ScreenKey(QString::fromLatin1(K)), Qt::LeftButton);
  EXPECT_EQ(Display(), QStringLiteral("312"));
  EXPECT_EQ(LastRollLine(), QStringLiteral("12 + 300 = 312"));
  QTest::mouseClick(F->ScreenKey(QStringLiteral("BtnHepsiniSil")), Qt::LeftButton);
  EXPECT_TRUE(F->MemoISLEM->Lines().isEmpty());
  QEvent Enter(QEvent::Enter);
  QCoreApplication::sendEvent(F->ScreenKey(QStringLiteral("BtnArti")), &Enter);
  EXPECT_EQ(F->LabelHINT->Caption(), QStringLiteral("Artı (+)"));
  QCoreApplication::sendEvent(F->ScreenKey(QStringLiteral("BtnKarekok")), &Enter);
  EXPECT_EQ(F->LabelHINT->Caption(), QStringLiteral("Karekökü (AltGr+@)"));
  EXPECT_EQ(F->ScreenKey(QStringLiteral("Btn00"))->Hint(), QStringLiteral("Çift Sıfır (Ctrl+0)"));
}

TEST_F(DkCalcTest, OneCalculatorAtATimeAndEscOnZeroCloses) {
  EXPECT_EQ(F->Caption(), QStringLiteral("Dolmatek Hesap Makinesi"));
  EXPECT_EQ(F->LabelCAP->Caption(), QStringLiteral("Hesap Makinesi"));
  EXPECT_TRUE(Calc->Executing());
  Calc->Execute();
  EXPECT_EQ(Calc->Form(), F.data());
  QTest::keyClick(F.data(), Qt::Key_Escape);
  EXPECT_TRUE(Testing::WaitFor([&] { return F.isNull(); }));
  EXPECT_FALSE(Calc->Executing());
  // Another caption gets the calculator's name below it.
  Calc->SetCalcCaption(QStringLiteral("Kasa"));
  Calc->Execute();
  F = Calc->Form();
  ASSERT_TRUE(F);
  EXPECT_EQ(F->LabelCAP->Caption(), QStringLiteral("Kasa\nHesap Makinesi"));
}

TEST_F(DkCalcTest, CloseDialogAsksFirst) {
  Calc->SetCloseDialog(true);
  // Esc answers "İptal": the calculator stays.
  QTimer::singleShot(0, [this] {
    EXPECT_TRUE(F->Asking());
    EXPECT_TRUE(F->PanelKAPAT->isVisible());
    EXPECT_EQ(F->LabelKAPAT->Caption(), QStringLiteral("Hesap Makinesini kapatmak istediginizden eminmisiniz ?"));
    // Only Esc acts while the question shows.
    F->KeyChar(QLatin1Char('7'));
    QTest::keyClick(F.data(), Qt::Key_Escape);
  });
  QTest::keyClick(F.data(), Qt::Key_Escape);
  ASSERT_TRUE(F);
  EXPECT_FALSE(F->Asking());
  EXPECT_FALSE(F->PanelKAPAT->isVisible());
  EXPECT_EQ(F->Text(), QStringLiteral("0"));
  // "Tamam" closes.
  QTimer::singleShot(0, [this] { QTest::mouseClick(F->BtnTAMAM, Qt::LeftButton); });
  QTest::keyClick(F.data(), Qt::Key_Escape);
  EXPECT_TRUE(Testing::WaitFor([&] { return F.isNull(); }));
  EXPECT_FALSE(Calc->Executing());
}

TEST_F(DkCalcTest, NoPopupHintsWhileTheCalculatorIsActive) {
  std::unique_ptr<TForm> Other(CreateForm<TForm>(nullptr));
  auto *B = new TButton(Other.get());
  B->SetParent(Other.get());
  B->setToolTip(QStringLiteral("İpucu"));
  Other->Show();
  F->activateWindow();
  ASSERT_TRUE(Testing::WaitFor([&] { return F->Active(); }));
  QHelpEvent Tip(QEvent::ToolTip, QPoint(2, 2), B->mapToGlobal(QPoint(2, 2)));
  QCoreApplication::sendEvent(B, &Tip);
  EXPECT_FALSE(QToolTip::isVisible());
  F->Close();
  ASSERT_TRUE(Testing::WaitFor([&] { return F.isNull(); }));
  QCoreApplication::sendEvent(B, &Tip);
  EXPECT_TRUE(QToolTip::isVisible());
  QToolTip::hideText();
}

TEST_F(DkCalcTest, Screenshot) {
  Type(QStringLiteral("1250*18%"));
  Type(QStringLiteral("+1250\r"));
  QEvent Enter(QEvent::Enter);
  QCoreApplication::sendEvent(F->ScreenKey(QStringLiteral("BtnYuzde")), &Enter);
  Testing::Settle();
  EXPECT_EQ(Display(), QStringLiteral("1.475"));
  EXPECT_FALSE(Testing::SaveScreenshot(F->grab(), QStringLiteral("calculator.png")).isEmpty());
}
