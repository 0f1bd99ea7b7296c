// A script builds a form of the platform's controls and handles its events; the test
// walks it as a user: types into the edit and clicks the button.
#include "dklib/script/engine/ScriptEngine.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "testing/ModalWindow.h"
#include "testing/Screenshot.h"

#include <gtest/gtest.h>

#include <QTest>

#include <memory>

using namespace Script;

// The script's main block only builds the form and ties its handlers; Run has returned before the
// form is shown. The clicks and the close later enter the script through the controls' events, so
// the engine must still be there for them.
TEST(ScriptControls, AScriptFormAnswersTheUsersClickThroughItsEventHandler) {
  TScriptEngine E;
  QStringList Hook;
  E.OnException = [&](const QString &T) { Hook << T; };
  ASSERT_TRUE(E.Compile(QStringLiteral(
      "var F: TForm; Ed: TEdit; B: TButton; L: TLabel; M: TMemo; Clicks: Integer;\n"
      "procedure ButtonClick(Sender: TObject);\n"
      "begin\n"
      "  Clicks := Clicks + 1;\n"
      "  L.Caption := UpperCase(Ed.Text) + ' ' + IntToStr(Clicks);\n"
      "  if Clicks = 2 then raise Exception.Create('ikinci tık');\n"
      "end;\n"
      "procedure FormClose(Sender: TObject; var Action: TCloseAction);\n"
      "begin\n"
      "  Action := caHide;\n"
      "  L.Caption := 'kapandı';\n"
      "end;\n"
      "begin\n"
      "  F := TForm.Create(nil);\n"
      "  F.Caption := 'Betik formu';\n"
      "  F.Width := 260; F.Height := 130;\n"
      "  Ed := TEdit.Create(F); Ed.Parent := F; Ed.Name := 'Edit1'; Ed.SetBounds(10, 10, 150, 24);\n"
      "  B := TButton.Create(F); B.Parent := F; B.Name := 'Button1'; B.Caption := 'Tamam';\n"
      "  B.SetBounds(170, 10, 75, 24);\n"
      "  L := TLabel.Create(F); L.Parent := F; L.SetBounds(10, 50, 230, 20); L.Caption := 'hazır';\n"
      "  M := TMemo.Create(F); M.Parent := F; M.SetBounds(10, 75, 230, 40); M.Lines.Add('bir'); M.Lines.Add('iki');\n"
      "  M.Lines[0] := 'BİR'; M.Lines.Insert(0, 'sıfır');\n"
      "  B.OnClick := ButtonClick;\n"
      "  F.OnClose := FormClose;\n"
      "end.")))
      << E.Messages().front().FullText().toStdString();
  ASSERT_TRUE(E.Run()) << E.RuntimeError().Text.toStdString();
  // The script creates the form with a nil owner, so the test takes it over. F is declared after E
  // and is therefore destroyed first, while the engine its handlers belong to still exists.
  std::unique_ptr<TForm> F(dynamic_cast<TForm *>(E.GetVariable(QStringLiteral("F")).AsObject()));
  ASSERT_TRUE(F);
  F->Show();
  auto *Ed = dynamic_cast<TEdit *>(F->FindComponent(QStringLiteral("Edit1")));
  auto *B = dynamic_cast<TButton *>(F->FindComponent(QStringLiteral("Button1")));
  ASSERT_TRUE(Ed && B);
  // The script gives the label and the memo no Name, so they are reached through the script's
  // variables and not by FindComponent.
  auto *L = dynamic_cast<TLabel *>(E.GetVariable(QStringLiteral("L")).AsObject());
  ASSERT_TRUE(L);
  auto *M = dynamic_cast<TMemo *>(E.GetVariable(QStringLiteral("M")).AsObject());
  ASSERT_TRUE(M);
  // Add leaves bir, iki; the write to Lines[0] turns the first into BİR; Insert at 0 then pushes
  // both down behind sıfır.
  EXPECT_EQ(M->Lines(), (QStringList{QStringLiteral("sıfır"), QStringLiteral("BİR"), QStringLiteral("iki")}));
  QTest::mouseClick(Ed, Qt::LeftButton);
  QTest::keyClicks(Ed, QStringLiteral("ankara"));
  QTest::mouseClick(B, Qt::LeftButton);
  EXPECT_EQ(L->text(), QStringLiteral("ANKARA 1"));
  EXPECT_FALSE(Testing::SaveScreenshot(F->grab(), QStringLiteral("script_form.png")).isEmpty());
  // The second click raises in the script: the hook gets the text, the program goes on.
  QTest::mouseClick(B, Qt::LeftButton);
  // Clicks is already 2 when the exception is raised and keeps that value, which is why the next
  // click shows 3. The hook's text names the sender's class and the handler before the message.
  EXPECT_EQ(Hook, QStringList{QStringLiteral("TButton.ButtonClick: ikinci tık")});
  QTest::mouseClick(B, Qt::LeftButton);
  EXPECT_EQ(L->text(), QStringLiteral("ANKARA 3"));
  // FormClose answers caHide, so closing hides the form without freeing it. The label can still be
  // read afterwards, and F deletes the form at the end of the test.
  F->Close();
  EXPECT_EQ(L->text(), QStringLiteral("kapandı"));
  EXPECT_FALSE(F->isVisible());
}

namespace {
// Presses a button of a dialog as the user would; a missing button fails the test and closes
// the dialog.
void Press(TForm *ADialog, const char *AName) {
  // The cast gives null both for an unknown name and for a component that is no button, so the two
  // share the failure branch.
  auto *B = dynamic_cast<TButton *>(ADialog->FindComponent(QLatin1String(AName)));
  if (!B) {
    ADD_FAILURE() << "no button " << AName;
    // Without this the dialog would stay open, and the script's Run would go on waiting inside
    // MessageDlg.
    Testing::CloseModalWindow(ADialog);
    return;
  }
  QTest::mouseClick(B, Qt::LeftButton);
}
} // namespace

TEST(ScriptControls, MessageDlgAnswersWithTheButtonTheUserPresses) {
  TScriptEngine E;
  ASSERT_TRUE(E.Compile(QStringLiteral(
      "var Answer: string = '';\n"
      "begin\n"
      "  if MessageDlg('Kayıt silinsin mi?', mtConfirmation, [mbYes, mbNo], 0) = mrNo then Answer := 'hayır';\n"
      "end.")));
  // Set up before Run, because Run does not come back until the dialog is answered.
  Testing::WhenModal<TForm>([](TForm *M) {
    EXPECT_TRUE(M->FindComponent(QStringLiteral("Yes")) && !M->FindComponent(QStringLiteral("Cancel")));
    Press(M, "No");
  });
  ASSERT_TRUE(E.Run()) << E.RuntimeError().Text.toStdString();
  EXPECT_EQ(E.GetVariable(QStringLiteral("Answer")).AsString(), QStringLiteral("hayır"));

  // The same engine takes a second program. Its Answer starts as an empty text again, so the
  // 'hayır' of the first run cannot pass for a result of this one.
  ASSERT_TRUE(E.Compile(QStringLiteral(
      "var Answer: string = '';\n"
      "begin\n"
      "  case MessageDlg('Devam?', mtWarning, mbOKCancel, 0) of mrOk: Answer := 'tamam'; mrCancel: Answer := 'vazgeç'; end;\n"
      "end.")));
  Testing::WhenModal<TForm>([](TForm *M) { Press(M, "Cancel"); });
  ASSERT_TRUE(E.Run()) << E.RuntimeError().Text.toStdString();
  EXPECT_EQ(E.GetVariable(QStringLiteral("Answer")).AsString(), QStringLiteral("vazgeç"));
}
