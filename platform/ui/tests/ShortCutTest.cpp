// Shortcut texts as the shortcut files hold them, both ways.
#include "platform/ui/Menus.h"

#include <gtest/gtest.h>

namespace {

// A value is a key code combined with modifier bits. Function keys follow one another, so F2 is
// VK_F1 + 1 and F9 is VK_F1 + 8; letters and digits use their character codes.
TEST(ShortCutText, TextsRoundTripThroughTheirValues) {
  struct TCase {
    const char *Text;
    TShortCut Value;
  } Cases[] = {
      {"Ctrl+F2", scCtrl | (VK_F1 + 1)}, {"PgUp", VK_PRIOR},           {"PgDn", VK_NEXT},
      {"Alt+F2", scAlt | (VK_F1 + 1)}, {"Esc", VK_ESCAPE},           {"Ctrl+Alt+F9", scCtrl | scAlt | (VK_F1 + 8)},
      {"Shift+Ins", scShift | VK_INSERT}, {"Del", VK_DELETE},        {"Enter", VK_RETURN},
      {"F3", VK_F1 + 2},               {"Ctrl+F3", scCtrl | (VK_F1 + 2)}, {"Ctrl+G", scCtrl | 'G'},
      {"A", 'A'},                      {"7", '7'},                   {"Shift+Ctrl+Z", scShift | scCtrl | 'Z'},
      {"Tab", VK_TAB},                 {"BkSp", VK_BACK},            {"Space", VK_SPACE},
      {"Home", VK_HOME},               {"End", VK_END},              {"Up", VK_UP},
      {"F12", VK_F12},                 {"Ctrl+Enter", scCtrl | VK_RETURN},
  };
  // Since both directions are checked, each text must be in the exact form that is written out:
  // Shift before Ctrl, Ctrl before Alt.
  for (const TCase &C : Cases) {
    SCOPED_TRACE(C.Text);
    EXPECT_EQ(TextToShortCut(QString::fromLatin1(C.Text)), C.Value);
    EXPECT_EQ(ShortCutToText(C.Value), QString::fromLatin1(C.Text));
  }
}

TEST(ShortCutText, ReadingIgnoresCaseAndModifierOrderAndUnknownTextsGiveNone) {
  EXPECT_EQ(TextToShortCut(QStringLiteral("ctrl+f2")), scCtrl | (VK_F1 + 1));
  EXPECT_EQ(TextToShortCut(QStringLiteral("Alt+Ctrl+F9")), scCtrl | scAlt | (VK_F1 + 8));
  EXPECT_EQ(TextToShortCut(QStringLiteral("PGDN")), VK_NEXT);
  EXPECT_EQ(TextToShortCut(QStringLiteral(" Esc ")), VK_ESCAPE);
  // Zero stands for no shortcut. It is the answer for modifiers without a key, unknown names, a
  // function key out of range and two letters together; a valid modifier does not rescue a bad
  // key.
  for (const char *T : {"", "Ctrl+", "Ctrl", "Foo", "Ctrl+Foo", "F25", "AB", "Ctrl+Ctrl"})
    EXPECT_EQ(TextToShortCut(QString::fromLatin1(T)), 0) << T;
  EXPECT_EQ(ShortCutToText(0), QString());
  EXPECT_EQ(ShortCutToText(scCtrl), QString()); // a modifier without a key has no name
}

TEST(ShortCutText, KeysAndShiftStatesMakeTheValue) {
  EXPECT_EQ(ShortCut('S', TShiftState(ssCtrl | ssShift)), scCtrl | scShift | 'S');
  WORD Key = 0;
  TShiftState Shift;
  // Splits a value into its two outputs. Key starts at 0 and Shift empty, so what is checked below
  // must come from this call.
  ShortCutToKey(scAlt | VK_F1, Key, Shift);
  EXPECT_EQ(Key, VK_F1);
  EXPECT_TRUE(Shift.Contains(ssAlt));
  EXPECT_FALSE(Shift.Contains(ssCtrl));
}

} // namespace
