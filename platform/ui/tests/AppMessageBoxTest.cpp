// Application->MessageBox shows the box of this layer and answers with the pressed button.
#include "UiTestUtil.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"
#include "platform/vcl/Application.h"

#include <gtest/gtest.h>

using namespace UiTest;

TEST(ApplicationMessageBox, ShowsTheBoxWithItsTextCaptionAndButtonsAndAnswersTheButtonPressed) {
  ASSERT_NE(Application, nullptr);
  // The box below is opened through this installed procedure, so the test stops here if another
  // one is in place.
  ASSERT_EQ(ApplicationMessageBox(), &MessageBox);
  QString Caption, Text;
  QStringList Buttons;
  // Set up before the call, because MessageBox returns only after a button is pressed. The handler
  // copies what it reads into locals for the checks that follow.
  WhenModal([&](TForm *M) {
    Caption = M->Caption();
    if (auto *L = Find<TLabel>(M, "Message"))
      Text = L->Caption();
    // Collects the names in component order, so the last check covers the order Yes, No as well as
    // the set.
    for (int I = 0; I < M->ComponentCount(); ++I)
      if (auto *B = dynamic_cast<TButton *>(M->Components(I)))
        Buttons << B->Name();
    QTest::mouseClick(Find<TButton>(M, "No"), Qt::LeftButton);
  });
  EXPECT_EQ(Application->MessageBox(QStringLiteral("Kayıt silinsin mi?"), QStringLiteral("Onay"),
                                    MB_YESNO | MB_ICONQUESTION),
            IDNO);
  EXPECT_EQ(Caption, QStringLiteral("Onay"));
  EXPECT_EQ(Text, QStringLiteral("Kayıt silinsin mi?"));
  EXPECT_EQ(Buttons, (QStringList{QStringLiteral("Yes"), QStringLiteral("No")}));
}

TEST(ApplicationMessageBox, GoesThroughTheInstalledBoxAndAnswersZeroWithoutOne) {
  static QString Seen;
  // -1 equals neither flag value expected below, so a procedure that never ran cannot pass.
  static int SeenFlags = -1;
  const TApplicationMessageBoxProc Saved = ApplicationMessageBox();
  SetApplicationMessageBox([](const QString &AText, const QString &ACaption, int AFlags) {
    // Caption goes first though the text arrives first; swapped arguments would give "Bağlantı
    // yok|Hata".
    Seen = ACaption + QLatin1Char('|') + AText;
    SeenFlags = AFlags;
    return IDRETRY;
  });
  EXPECT_EQ(Application->MessageBox(QStringLiteral("Bağlantı yok"), QStringLiteral("Hata"), MB_RETRYCANCEL), IDRETRY);
  EXPECT_EQ(Seen, QStringLiteral("Hata|Bağlantı yok"));
  EXPECT_EQ(SeenFlags, MB_RETRYCANCEL);
  // The flags default to a single OK button.
  Application->MessageBox(QStringLiteral("Tamam"), QStringLiteral("Bilgi"));
  EXPECT_EQ(SeenFlags, MB_OK);

  SetApplicationMessageBox(nullptr);
  EXPECT_EQ(Application->MessageBox(QStringLiteral("Kutu yok"), QStringLiteral("Bilgi"), MB_OK), 0);
  // The procedure is shared by the whole process, so later tests need it back; the EXPECT checks
  // above do not end the test early and skip this.
  SetApplicationMessageBox(Saved);
}
