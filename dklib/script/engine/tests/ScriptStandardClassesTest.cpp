// The classes of the standard declarations as scripts use them: streams over files and
// memory, bitmaps drawn on a canvas, fonts of controls, the notebook, header and tab set
// controls, and the file dialogs answered by the user.
#include "dklib/script/engine/ScriptEngine.h"
#include "platform/rtl/Classes.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Tabs.h"
#include "testing/Keys.h"
#include "testing/ModalWindow.h"
#include "testing/Screenshot.h"
#include "testing/TestHome.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QTest>

#include <memory>

using namespace Script;

namespace {

// Joins the full text of each compile message, one per line, so a failed assertion shows the whole
// list of errors and not just the first.
QString ErrorsOf(const TScriptEngine &E) {
  QStringList L;
  for (const TScriptMessage &M : E.Errors())
    L << M.FullText();
  return L.join(u'\n');
}

// An engine with the test's folder as Home and Rec recording texts.
struct TClassRun {
  TScriptEngine E;
  QStringList Got;
  // Rec and Home are registered in the constructor, before a script is compiled, because the
  // scripts name both. The routine captures this, so a TClassRun must stay where it was built: a
  // copy's Rec would still write to the first object's Got. Rec takes a Variant and stores its
  // text, so 6 arrives as "6" and a Boolean as "True" or "False".
  TClassRun() {
    E.AddRoutine(QStringLiteral("procedure Rec(const V: Variant);"), [this](TScriptArgs &A) {
      Got << A[0].AsString();
      return TValue();
    });
    E.AddVariable(QStringLiteral("Home"), QStringLiteral("string"), TValue(Testing::Home()));
  }
  ::testing::AssertionResult Run(const QString &AText) {
    // Compiles and then executes, and each step reports its own kind of failure: the joined
    // messages here, the run-time error's text below. Got is not emptied, so a test that calls Run
    // twice has to clear it in between.
    if (!E.Compile(AText))
      return ::testing::AssertionFailure() << ErrorsOf(E).toStdString();
    if (!E.Run())
      return ::testing::AssertionFailure() << E.RuntimeError().Text.toStdString();
    return ::testing::AssertionSuccess();
  }
};

} // namespace

TEST(ScriptStandardClasses, StreamsWriteAndReadFilesAndMemory) {
  TClassRun R;
  // Reading 3 bytes from position 2 of ABCDEF gives CDE and leaves the position at 5. Seek(-1,
  // soFromEnd) goes to the last byte, so a Read of 10 returns just F without an error. ReadBuffer
  // differs: it raises EReadError when it cannot get every byte it was asked for. M is assigned
  // before that ReadBuffer fails, so the closing M.Free releases the new stream and not the one
  // freed earlier.
  ASSERT_TRUE(R.Run(QStringLiteral(
      "var F: TFileStream; M: TMemoryStream; S: TStringStream; L: TStringList; B: string;\n"
      "begin\n"
      "  F := TFileStream.Create(Home + 'veri.bin', fmCreate or fmShareDenyWrite);\n"
      "  try F.WriteBuffer('ABCDEF', 6); Rec(F.Size); finally F.Free; end;\n"
      "  F := TFileStream.Create(Home + 'veri.bin', fmOpenRead);\n"
      "  try F.Position := 2; Rec(F.Read(B, 3)); Rec(B); Rec(F.Position); F.Seek(-1, soFromEnd); F.Read(B, 10); Rec(B);\n"
      "  finally F.Free; end;\n"
      "  M := TMemoryStream.Create;\n"
      "  try\n"
      "    M.LoadFromFile(Home + 'veri.bin'); Rec(M.Size);\n"
      "    M.Position := M.Size; M.Write('GH', 2); M.SaveToFile(Home + 'kopya.bin');\n"
      "    L := TStringList.Create;\n"
      "    try\n"
      "      L.Add('birinci'); L.Add('ikinci');\n"
      "      M.Clear; L.SaveToStream(M); M.Position := 0; L.Clear; L.LoadFromStream(M); Rec(L.Count); Rec(L[1]);\n"
      "    finally L.Free; end;\n"
      "  finally M.Free; end;\n"
      "  S := TStringStream.Create('şeker');\n"
      "  try S.Position := S.Size; S.WriteString(' bayramı'); Rec(S.DataString); finally S.Free; end;\n"
      "  try\n"
      "    F := TFileStream.Create(Home + 'yok/yok.bin', fmOpenRead);\n"
      "  except on E: EFOpenError do Rec(E.ClassName); end;\n"
      "  try\n"
      "    M := TMemoryStream.Create; M.ReadBuffer(B, 4);\n"
      "  except on E: EReadError do Rec(E.Message); end;\n"
      "  M.Free;\n"
      "end.")));
  EXPECT_EQ(R.Got, (QStringList{QStringLiteral("6"), QStringLiteral("3"), QStringLiteral("CDE"), QStringLiteral("5"),
                                QStringLiteral("F"), QStringLiteral("6"), QStringLiteral("2"), QStringLiteral("ikinci"),
                                QStringLiteral("şeker bayramı"), QStringLiteral("EFOpenError"),
                                QStringLiteral("Stream read error")}));
  // The copy is read back with QFile, so the check does not depend on the script's own streams. GH
  // stands at the end because the script moved Position to Size before writing; from position 0 it
  // would have replaced AB.
  QFile Copy(Testing::Home() + QStringLiteral("kopya.bin"));
  ASSERT_TRUE(Copy.open(QIODevice::ReadOnly));
  EXPECT_EQ(Copy.readAll(), QByteArray("ABCDEFGH"));
}

TEST(ScriptStandardClasses, ABitmapDrawnOnItsCanvasIsSavedAndLoadsIntoAPictureAndAnImage) {
  TClassRun R;
  TForm Form;
  // The form passed to the constructor owns the image, so the test does not delete it.
  auto *Image = new TImage(&Form);
  Image->SetName(QStringLiteral("Resim"));
  // The value holds a plain TObject pointer; the type name TImage tells the compiler which members
  // a script may use on Resim.
  R.E.AddVariable(QStringLiteral("Resim"), QStringLiteral("TImage"), TValue(static_cast<TObject *>(Image)));
  // The red fill covers x 0 to 19, since the right and bottom edges of a rectangle are outside it.
  // The blue line runs along y = 10 from x = 20, so the pixel at (30, 10) lies on it. P is freed
  // straight after Resim.Picture.Assign(P), so the image has to keep the picture without P.
  ASSERT_TRUE(R.Run(QStringLiteral(
      "var B: TBitmap; P: TPicture; F: TFont;\n"
      "begin\n"
      "  B := TBitmap.Create;\n"
      "  try\n"
      "    B.Width := 40; B.Height := 20;\n"
      "    B.Canvas.Brush.Color := clRed; B.Canvas.FillRect(Rect(0, 0, 20, 20));\n"
      "    B.Canvas.Pen.Color := clBlue; B.Canvas.Pen.Width := 1; B.Canvas.MoveTo(20, 10); B.Canvas.LineTo(40, 10);\n"
      "    B.Canvas.Font.Size := 12; B.Canvas.Font.Style := [fsBold, fsItalic];\n"
      "    Rec(fsItalic in B.Canvas.Font.Style); Rec(B.Canvas.TextHeight('Ag') > B.Canvas.TextHeight('Ag') - 1);\n"
      "    Rec(B.Canvas.GetPixel(5, 5) = clRed); Rec(B.Canvas.GetPixel(30, 10) = clBlue);\n"
      "    B.SaveToFile(Home + 'cizim.png');\n"
      "  finally B.Free; end;\n"
      "  P := TPicture.Create;\n"
      "  try P.LoadFromFile(Home + 'cizim.png'); Rec(P.Width); Rec(P.Height); Resim.Picture.Assign(P);\n"
      "  finally P.Free; end;\n"
      "  try\n"
      "    Resim.Picture.LoadFromFile(Home + 'yok.png');\n"
      "  except on E: Exception do Rec(E.ClassName); end;\n"
      "  F := TFont.Create;\n"
      "  try F.Name := 'DejaVu Sans'; F.Size := 11; F.Color := clGreen; Rec(F.Height); finally F.Free; end;\n"
      "  Resim.Font.Free;\n" // a view of the image's font: Free leaves it to its value
      "end.")));
  // The last value is the font height for size 11: 11 * 96 / 72 = 14.67 at 96 pixels per inch,
  // rounded to 15. It is negative because a negative Height measures the characters without the
  // leading above them.
  EXPECT_EQ(R.Got, (QStringList{QStringLiteral("True"), QStringLiteral("True"), QStringLiteral("True"),
                                QStringLiteral("True"), QStringLiteral("40"), QStringLiteral("20"),
                                QStringLiteral("EFOpenError"), QStringLiteral("-15")}));
  const QImage Saved(Testing::Home() + QStringLiteral("cizim.png"));
  ASSERT_EQ(Saved.size(), QSize(40, 20));
  EXPECT_EQ(Saved.pixelColor(5, 5), QColor(Qt::red));
  EXPECT_EQ(Saved.pixelColor(30, 10), QColor(Qt::blue));
  // Neither the fill nor the line touches (30, 2), so this pixel shows the white a new bitmap
  // starts with.
  EXPECT_EQ(Saved.pixelColor(30, 2), QColor(Qt::white));
  // Checked after the failed load of yok.png, so it also shows that the error left the assigned
  // picture in place.
  EXPECT_EQ(Image->Picture().size(), QSize(40, 20));
}

// A font, pen and brush of a script's own take the values of the canvas's (a view) by
// Assign and give theirs back; one of another kind is not taken.
TEST(ScriptStandardClasses, FontsPensAndBrushesOfTheirOwnAssignToAndFromTheCanvas) {
  TClassRun R;
  // The brush gets bsClear before its colour, and S.Style is checked afterwards, so setting a
  // colour must not turn the style back to solid. On the way back only the colours are changed,
  // which makes each one distinct from what the canvas held before.
  ASSERT_TRUE(R.Run(QStringLiteral(
      "var B: TBitmap; F: TFont; P: TPen; S: TBrush;\n"
      "begin\n"
      "  B := TBitmap.Create; F := TFont.Create; P := TPen.Create; S := TBrush.Create;\n"
      "  try\n"
      "    B.Canvas.Font.Size := 13; B.Canvas.Font.Color := clMaroon;\n"
      "    B.Canvas.Pen.Width := 3; B.Canvas.Pen.Color := clNavy;\n"
      "    B.Canvas.Brush.Style := bsClear; B.Canvas.Brush.Color := clTeal;\n"
      "    F.Assign(B.Canvas.Font); Rec(F.Size); Rec(F.Color = clMaroon);\n"
      "    P.Assign(B.Canvas.Pen); Rec(P.Width); Rec(P.Color = clNavy);\n"
      "    S.Assign(B.Canvas.Brush); Rec(S.Style = bsClear); Rec(S.Color = clTeal);\n"
      "    F.Assign(P); Rec(F.Size);\n"
      "    F.Color := clRed; P.Color := clLime; S.Color := clYellow;\n"
      "    B.Canvas.Font.Assign(F); B.Canvas.Pen.Assign(P); B.Canvas.Brush.Assign(S);\n"
      "    Rec(B.Canvas.Font.Color = clRed); Rec(B.Canvas.Pen.Color = clLime); Rec(B.Canvas.Brush.Color = clYellow);\n"
      "  finally S.Free; P.Free; F.Free; B.Free; end;\n"
      "end.")));
  // The seventh value is the font size after F.Assign(P) with a pen: still 13, and without an
  // exception that would have ended the script.
  EXPECT_EQ(R.Got, (QStringList{QStringLiteral("13"), QStringLiteral("True"), QStringLiteral("3"), QStringLiteral("True"),
                                QStringLiteral("True"), QStringLiteral("True"), QStringLiteral("13"), QStringLiteral("True"),
                                QStringLiteral("True"), QStringLiteral("True")}));
}

TEST(ScriptStandardClasses, AScriptFormWithANotebookHeaderAndTabsAnswersTheUsersTabClick) {
  TClassRun R;
  // A new notebook already has one page, so Pages[0] is renamed and two Adds make three. OnChange
  // is set after TabIndex := 0, so choosing the first tab does not call the handler. The form is
  // created with nil as owner and not freed by the script, so it outlives the run.
  ASSERT_TRUE(R.Run(QStringLiteral(
      "var F: TForm; L: TLabel; N: TNotebook; H: THeaderControl; T: TTabSet; Sayfa: TPage;\n"
      "procedure TabDegisti(Sender: TObject; NewTab: Integer; var AllowChange: Boolean);\n"
      "begin\n"
      "  AllowChange := NewTab <> 2;\n"
      "  if AllowChange then N.PageIndex := NewTab;\n"
      "  L.Caption := 'Sekme ' + IntToStr(NewTab) + ' ' + N.ActivePage;\n"
      "end;\n"
      "begin\n"
      "  F := TForm.Create(nil); F.Caption := 'Betik sekmeleri'; F.Width := 320; F.Height := 200;\n"
      "  L := TLabel.Create(F); L.Parent := F; L.SetBounds(10, 150, 300, 24); L.Caption := 'hazır';\n"
      "  L.Font.Size := 14; L.Font.Style := [fsBold]; L.Font.Color := clMaroon;\n"
      "  H := THeaderControl.Create(F); H.Parent := F; H.Name := 'Baslik';\n"
      "  H.Sections.Add.Text := 'Oda'; H.Sections.Add.Text := 'Misafir'; H.Sections[1].Width := 120;\n"
      "  N := TNotebook.Create(F); N.Parent := F; N.SetBounds(10, 30, 300, 80);\n"
      "  N.Pages[0] := 'Genel'; N.Pages.Add('Ödeme'); N.Pages.Add('Notlar');\n"
      "  Sayfa := TPage(N.Pages.Objects[1]); Rec(Sayfa.Caption);\n"
      "  T := TTabSet.Create(F); T.Parent := F; T.Name := 'Sekmeler'; T.SetBounds(10, 115, 300, 24);\n"
      "  T.Tabs.Add('Genel'); T.Tabs.Add('Ödeme'); T.Tabs.Add('Notlar'); T.TabIndex := 0;\n"
      "  T.OnChange := TabDegisti;\n"
      "  Rec(N.Pages.Count); Rec(H.Sections.Count); Rec(Screen.FormCount > 0);\n"
      "end.")));
  EXPECT_EQ(R.Got, (QStringList{QStringLiteral("Ödeme"), QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("True")}));
  // The test takes over the form the script left behind. F is declared after R and so destroyed
  // first, while the engine that runs the form's OnChange handler still exists.
  std::unique_ptr<TForm> F(dynamic_cast<TForm *>(R.E.GetVariable(QStringLiteral("F")).AsObject()));
  ASSERT_TRUE(F);
  F->Show();
  auto *L = dynamic_cast<TLabel *>(R.E.GetVariable(QStringLiteral("L")).AsObject());
  auto *N = dynamic_cast<TNotebook *>(R.E.GetVariable(QStringLiteral("N")).AsObject());
  // FindComponent works here because the script created these controls with F as owner and gave
  // them names.
  auto *T = dynamic_cast<TTabSet *>(F->FindComponent(QStringLiteral("Sekmeler")));
  auto *H = dynamic_cast<THeaderControl *>(F->FindComponent(QStringLiteral("Baslik")));
  ASSERT_TRUE(L && N && T && H);
  EXPECT_EQ(L->font().pointSize(), 14);
  EXPECT_TRUE(L->font().bold());
  // The script's font colour shows up as the label's WindowText colour; clMaroon is red 0x80 with
  // no green or blue.
  EXPECT_EQ(L->palette().color(QPalette::WindowText), QColor(0x80, 0, 0));
  EXPECT_EQ(H->Sections()->Items(1)->Text(), QStringLiteral("Misafir"));
  EXPECT_EQ(H->Sections()->Items(1)->Width(), 120);
  // The user clicks the second tab: the page follows; the third tab is refused.
  QTest::mouseClick(T, Qt::LeftButton, {}, T->tabRect(1).center());
  // The click calls TabDegisti although Run has returned, so the script's globals N and L must
  // still be alive. NewTab is 1, AllowChange becomes True and the handler turns the page.
  EXPECT_EQ(T->TabIndex(), 1);
  EXPECT_EQ(N->ActivePage(), QStringLiteral("Ödeme"));
  EXPECT_EQ(L->text(), QStringLiteral("Sekme 1 Ödeme"));
  EXPECT_FALSE(Testing::SaveScreenshot(F->grab(), QStringLiteral("script_tabs.png")).isEmpty());
  QTest::mouseClick(T, Qt::LeftButton, {}, T->tabRect(2).center());
  // For NewTab 2 the handler sets its var parameter AllowChange to False, and the tab set must
  // read that back and stay on tab 1.
  EXPECT_EQ(T->TabIndex(), 1);
  EXPECT_EQ(N->PageIndex(), 1);
  // The caption is set outside the if, so it names the refused tab 2 beside the page that is still
  // active.
  EXPECT_EQ(L->text(), QStringLiteral("Sekme 2 Ödeme"));
}

TEST(ScriptStandardClasses, TheFileDialogsGiveTheFileTheUserChose) {
  TClassRun R;
  // The file must exist because the script sets ofFileMustExist. The temporary QFile closes it at
  // the end of the statement, leaving it empty.
  QFile(Testing::Home() + QStringLiteral("rapor.txt")).open(QIODevice::WriteOnly);
  // The open dialog: the user types the name and presses Enter.
  Testing::WhenModal<QFileDialog>([](QFileDialog *D) {
    // The answer is set up before the script runs, since Execute does not return until the dialog
    // closes. fileNameEdit is the object name inside Qt's own file dialog; a native one would have
    // no such child.
    auto *Name = D->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    ASSERT_TRUE(Name);
    Name->clear();
    Testing::TypeText(Name, QStringLiteral("rapor.txt"));
    QTest::keyClick(Name, Qt::Key_Return);
  });
  ASSERT_TRUE(R.Run(QStringLiteral(
      "var D: TOpenDialog;\n"
      "begin\n"
      "  D := TOpenDialog.Create(nil);\n"
      "  try\n"
      "    D.Title := 'Rapor seç'; D.InitialDir := Home; D.Filter := 'Metin|*.txt|Hepsi|*.*';\n"
      "    D.Options := D.Options + [ofFileMustExist];\n"
      "    if D.Execute then Rec(ExtractFileName(D.FileName)) else Rec('vazgeçti');\n"
      "    Rec(D.Files.Count); Rec(D.FilterIndex);\n"
      "  finally D.Free; end;\n"
      "end.")));
  // FilterIndex counts from 1, so 1 is the Metin filter, the first of the two pairs in D.Filter.
  EXPECT_EQ(R.Got, (QStringList{QStringLiteral("rapor.txt"), QStringLiteral("1"), QStringLiteral("1")}));
  // The save dialog adds the default extension; Esc gives False.
  Testing::WhenModal<QFileDialog>([](QFileDialog *D) {
    auto *Name = D->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    ASSERT_TRUE(Name);
    Name->clear();
    // The name is typed without an extension, so the .pdf in the result can come only from
    // DefaultExt.
    Testing::TypeText(Name, QStringLiteral("çıktı"));
    QTest::keyClick(Name, Qt::Key_Return);
  });
  // The same engine compiles the next script, with Rec and Home still registered; without this the
  // three earlier texts would remain in Got.
  R.Got.clear();
  ASSERT_TRUE(R.Run(QStringLiteral(
      "var D: TSaveDialog;\n"
      "begin\n"
      "  D := TSaveDialog.Create(nil);\n"
      "  try D.InitialDir := Home; D.DefaultExt := 'pdf'; if D.Execute then Rec(ExtractFileName(D.FileName)); finally D.Free; end;\n"
      "end.")));
  EXPECT_EQ(R.Got, QStringList{QStringLiteral("çıktı.pdf")});
  // Escape goes to the dialog itself, with no name typed, so Execute returns False and the script
  // records that result directly.
  Testing::WhenModal<QFileDialog>([](QFileDialog *D) { QTest::keyClick(D, Qt::Key_Escape); });
  R.Got.clear();
  ASSERT_TRUE(R.Run(QStringLiteral(
      "var D: TOpenDialog;\n"
      "begin D := TOpenDialog.Create(nil); try Rec(D.Execute); finally D.Free; end; end.")));
  EXPECT_EQ(R.Got, QStringList{QStringLiteral("False")});
}
