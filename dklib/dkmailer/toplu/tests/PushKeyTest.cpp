// The key string sender on an offscreen window: what the focused edits receive.
#include "dklib/dkmailer/PushKey.h"

#include "testing/EventLoop.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

// Each test gets a fresh window with four line edits above one text editor, and the first edit
// starts with the focus. SetUp replaces the wait hook, so a delay the sender asks for is written
// to Kayit in milliseconds and only pending events are run. The tests can therefore check the
// delays without sitting through them.
class PushKeyTest : public testing::Test {
protected:
  void SetUp() override {
    Kayit.clear();
    PushKey::PushKeyBekle = [this](unsigned AMs) {
      Kayit << AMs;
      Testing::Settle();
    };
    auto *L = new QVBoxLayout(&Pencere);
    for (QLineEdit *&E : Kutular) {
      E = new QLineEdit(&Pencere);
      L->addWidget(E);
    }
    Memo = new QPlainTextEdit(&Pencere);
    L->addWidget(Memo);
    Pencere.show();
    QApplication::setActiveWindow(&Pencere);
    Kutular[0]->setFocus();
    Testing::Settle();
  }
  void TearDown() override {
    // The hook outlives the fixture and the lambda from SetUp captures this, so it must be
    // replaced before the fixture goes. The condition here never holds, so the wait lasts the full
    // AMs.
    PushKey::PushKeyBekle = [](unsigned AMs) { Testing::WaitFor([] { return false; }, int(AMs)); };
  }
  QWidget Pencere;
  QLineEdit *Kutular[4] = {};
  QPlainTextEdit *Memo = nullptr;
  QList<unsigned> Kayit;
};

TEST_F(PushKeyTest, StringsTypeWhatTheNotationSays) {
  const struct {
    const char *Tuslar, *Metin;
  } Durumlar[] = {
      {"+(ab)", "AB"},     {"{}}", "}"},         {"{NUMPAD5}", "5"}, {"ab+c", "abC"},
      {"x{+}y", "x+y"},    {"a!b", "a!b"},       {"ab{BS}c", "ac"},  {"12{LEFT 2}0", "012"},
      {"{a 3}", "aaa"},    {"Ab?", "Ab?"},
  };
  for (const auto &D : Durumlar) {
    // The cases share one edit, so text left by one would spoil the next.
    Kutular[0]->clear();
    Kutular[0]->setFocus();
    PushKey::PushKeys(QString::fromLatin1(D.Tuslar));
    Testing::Settle();
    EXPECT_EQ(Kutular[0]->text(), QString::fromLatin1(D.Metin)) << D.Tuslar;
  }
}

TEST_F(PushKeyTest, CtrlVPastesTheClipboardAndTabMovesTheFocus) {
  QGuiApplication::clipboard()->setText(QStringLiteral("[CARI.ADI]"));
  PushKey::PushKeys(QStringLiteral("^V"));
  Testing::Settle();
  EXPECT_EQ(Kutular[0]->text(), QStringLiteral("[CARI.ADI]"));
  // Three tabs lead from the first edit to the fourth.
  PushKey::PushKeys(QStringLiteral("{TAB 3}"));
  Testing::Settle();
  EXPECT_TRUE(Kutular[3]->hasFocus());
  // One key is down, a wait, up, a wait.
  Kayit.clear();
  PushKey::PushKeys(QStringLiteral("{ENTER}"));
  EXPECT_EQ(Kayit, QList<unsigned>({50, 50}));
  // "~" and {ENTER} make a line break in a text editor; {SLEEP 2} only waits.
  Memo->setFocus();
  PushKey::PushKeys(QStringLiteral("a~b{ENTER}c"));
  Testing::Settle();
  EXPECT_EQ(Memo->toPlainText(), QStringLiteral("a\nb\nc"));
  Kayit.clear();
  PushKey::PushKeys(QStringLiteral("{SLEEP 2}"));
  // The argument counts seconds: 2 gives a single wait of 2000 ms.
  EXPECT_EQ(Kayit, QList<unsigned>{2000});
  EXPECT_EQ(Memo->toPlainText(), QStringLiteral("a\nb\nc"));
}
