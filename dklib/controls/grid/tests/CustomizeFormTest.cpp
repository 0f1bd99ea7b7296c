// The customise dialog: the lines it shows, moving lines with the buttons and by dragging,
// "Hepsini Kaldır", OK refused while no column is checked, OK handing the columns, the
// fixed column count and the row height to the grid and saving its layout, and Cancel
// leaving grid and layout file alone.
#include "dklib/controls/grid/CustomizeFormU.h"
#include "dklib/controls/grid/tests/GridDialogTestUtil.h"

#include "platform/rtl/CodePage.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/CheckLst.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ToolEdit.h"

#include <QColorDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QTest>

#include <gtest/gtest.h>

using namespace GridDialogTest;

namespace {

// Each line becomes one string, with a leading "-" when it is unchecked, so a single list
// comparison covers order, text and check state. A hidden Şehir column reads "-Şehir-SEHIR", a
// shown one "Şehir-SEHIR".
QStringList Lines(const TCheckListBox *AList) {
  QStringList R;
  for (int I = 0; I < AList->count(); ++I)
    R << (AList->Checked(I) ? QString() : QStringLiteral("-")) + AList->item(I)->text();
  return R;
}

class CustomizeForm : public testing::Test {
protected:
  // A fatal assertion in here keeps the test body from running, so no test goes on with a form
  // that never became visible.
  void SetUp() override {
    Genel.LoginUserName = QStringLiteral("AHMET");
    Form = ShownGuestForm(Genel);
    ASSERT_TRUE(Form->isVisible());
    // The counter tells an accepted dialog from a refused or cancelled one: the tests expect 1
    // after one OK and 0 after Cancel.
    Form->Grid->OnCustomize = [this](TObject *) { ++Customized; };
    // The layout file is deleted before each test, because a leftover would fail the check that
    // nothing was saved, or pass for one that OK has just written.
    UserFile = ChangeFileExt(Form->Grid->GetIniFileNameUser(), QStringLiteral(".agr"));
    QFile::remove(UserFile);
  }
  // Declared before Form on purpose: members are destroyed in reverse order, so the form goes
  // while the object its grid works with still exists.
  TDkGenelCmp Genel;
  std::unique_ptr<TGuestF> Form;
  int Customized = 0;
  QString UserFile;
};

TEST_F(CustomizeForm, ShowsTheColumnsAndMovesLinesWithTheirColumns) {
  // Hides SEHIR, which must show as an unchecked line and keep its place in the order.
  Form->Grid->Columns().Items(2)->SetVisible(false);
  // Column 3 is TUTAR. The dialog must open with that line selected, which is why "Tutar-TUTAR"
  // appears a second time in Shown, after the five lines.
  Form->Grid->SetSelectedIndex(3);
  QStringList Shown, AfterMoves;
  QList<bool> Buttons;
  // The steps are set up before Customize() because that call returns only once the dialog is
  // closed. The lambda fills locals captured by reference, and the comparisons follow afterwards.
  TModalSteps Steps{On<TCustomizeForm>([&](TCustomizeForm *F) {
    Shown = Lines(F->CheckListBox1);
    Shown << F->CheckListBox1->item(F->CheckListBox1->ItemIndex())->text();
    Shown << F->StatusBar1->Panels(0)->Text() + F->StatusBar1->Panels(1)->Text();
    Testing::SaveScreenshot(F->grab(), QStringLiteral("CustomizeForm.png"));
    // The first line cannot go up, the last cannot go down.
    F->CheckListBox1->SetItemIndex(0);
    Click(F->BtnYukari);
    F->CheckListBox1->SetItemIndex(4);
    // Neither this click nor the one on the first line may change the order. AfterMoves would show
    // it, since it expects the result of the three later moves alone.
    Click(F->BtnAsagi);
    // "Tutar" two places up, then "Kodu" one down.
    F->CheckListBox1->SetItemIndex(3);
    Click(F->BtnYukari);
    // The line is not selected again between the clicks, so the selection has to travel with it: 3
    // to 2 to 1, giving BLKODU, TUTAR, ADI, SEHIR, TARIH.
    Click(F->BtnYukari);
    Buttons << F->BtnYukari->isEnabled() << (F->CheckListBox1->ItemIndex() == 1);
    F->CheckListBox1->SetItemIndex(0);
    Click(F->BtnAsagi);
    AfterMoves = Lines(F->CheckListBox1);
    // The field names are kept beside the visible lines and must move in step with them, or OK
    // would reorder the wrong columns.
    AfterMoves << F->FieldNames().ToStringList().join(QLatin1Char(','));
    // No line selected: the line buttons are off.
    F->CheckListBox1->clearSelection();
    // In Qt, clearing the selection leaves the current row set, so the current row is removed
    // separately.
    F->CheckListBox1->setCurrentRow(-1);
    Buttons << F->BtnYukari->isEnabled() << F->BtnAsagi->isEnabled() << F->BtnFont->isEnabled()
            << F->BtnRenk->isEnabled();
    Click(F->BtnTamam);
  })};
  Form->Grid->Customize();
  EXPECT_TRUE(Steps.Done());
  EXPECT_EQ(Shown, (QStringList{QStringLiteral("Kodu-BLKODU"), QStringLiteral("Adı-ADI"),
                                QStringLiteral("-Şehir-SEHIR"), QStringLiteral("Tutar-TUTAR"),
                                QStringLiteral("Tarih-TARIH"), QStringLiteral("Tutar-TUTAR"),
                                QStringLiteral("Toplam Sütun Sayısı : 5")}));
  EXPECT_EQ(Buttons, (QList<bool>{true, true, false, false, false, false}));
  EXPECT_EQ(AfterMoves, (QStringList{QStringLiteral("Tutar-TUTAR"), QStringLiteral("Kodu-BLKODU"),
                                     QStringLiteral("Adı-ADI"), QStringLiteral("-Şehir-SEHIR"),
                                     QStringLiteral("Tarih-TARIH"),
                                     QStringLiteral("TUTAR,BLKODU,ADI,SEHIR,TARIH")}));
  EXPECT_EQ(ColumnLayout(Form->Grid), (QStringList{QStringLiteral("TUTAR"), QStringLiteral("BLKODU"),
                                                   QStringLiteral("ADI"), QStringLiteral("[SEHIR]"),
                                                   QStringLiteral("TARIH")}));
  // The columns keep their titles; OK fired OnCustomize and saved the user's layout.
  EXPECT_EQ(Form->Grid->Columns().Items(0)->Title().Caption(), QStringLiteral("Tutar"));
  EXPECT_EQ(Customized, 1);
  TMemIniFile Ini(UserFile);
  // The defaults, -1 here and an empty string below, differ from the expected values, so a missing
  // section or key fails the test.
  EXPECT_EQ(Ini.ReadInteger(QStringLiteral("TUTAR"), QStringLiteral("INDEX"), -1), 0);
  EXPECT_EQ(Ini.ReadString(QStringLiteral("SEHIR"), QStringLiteral("VISIBLE"), QString()), QStringLiteral("0"));
}

TEST_F(CustomizeForm, EveryColumnUncheckedKeepsTheDialogOpenAndTheGridAsItWas) {
  const QStringList Before = ColumnLayout(Form->Grid);
  QString Message, Caption, CheckCaption;
  bool StillOpen = false;
  // Three steps in the order the windows come up: the dialog, the message box that OK raises over
  // it, then the same dialog again.
  TModalSteps Steps{On<TCustomizeForm>([&](TCustomizeForm *F) {
                      // "Hepsini Kaldır" unchecks every line.
                      Click(F->CheckBox1);
                      // Once everything is unchecked the box offers the opposite action, so its
                      // caption is read after the click.
                      CheckCaption = F->CheckBox1->Caption();
                      Click(F->BtnTamam);
                    }),
                    OnMessageBox([&](TForm *W, const QString &AText) {
                      Message = AText;
                      Caption = W->windowTitle();
                      Testing::SaveScreenshot(W->grab(), QStringLiteral("CustomizeFormNoColumn.png"));
                      W->SetModalResult(mrOk);
                    }),
                    On<TCustomizeForm>([&](TCustomizeForm *F) {
                      // Visibility alone is not enough: a modal result other than mrNone would
                      // mean the dialog is already on its way to closing.
                      StillOpen = F->isVisible() && F->ModalResult() == mrNone;
                      // Without this Cancel the dialog would stay open and Customize() would not
                      // return.
                      Click(F->BtnVazgec);
                    })};
  Form->Grid->Customize();
  EXPECT_TRUE(Steps.Done());
  EXPECT_FALSE(Steps.TimedOut);
  EXPECT_EQ(CheckCaption, QStringLiteral("Hepsini İşaretle"));
  EXPECT_EQ(Message, QStringLiteral("En az bir tane alan seçmelisiniz"));
  EXPECT_EQ(Caption, QStringLiteral("Bilgi"));
  EXPECT_TRUE(StillOpen);
  EXPECT_EQ(ColumnLayout(Form->Grid), Before);
  EXPECT_EQ(Customized, 0);
  EXPECT_FALSE(QFileInfo::exists(UserFile));
}

TEST_F(CustomizeForm, CancelAfterChangesLeavesGridAndLayoutFile) {
  // SetUp deleted the file, so one is written first. Comparing its bytes later shows that Cancel
  // neither rewrote nor removed it.
  Form->Grid->Save(UserFile);
  const QByteArray File = ReadFileBytes(UserFile);
  const QStringList Before = ColumnLayout(Form->Grid);
  const int RowsHeight = Form->Grid->RowsHeight();
  TModalSteps Steps{On<TCustomizeForm>([&](TCustomizeForm *F) {
    // One change of each kind before Esc: a check mark, the order and the row height.
    F->CheckListBox1->SetChecked(0, false);
    F->CheckListBox1->SetItemIndex(2);
    Click(F->BtnYukari);
    F->EdtSatirYuksekligi->SetValue(30);
    QTest::keyClick(F, Qt::Key_Escape);
  })};
  Form->Grid->Customize();
  EXPECT_TRUE(Steps.Done());
  EXPECT_EQ(ColumnLayout(Form->Grid), Before);
  EXPECT_EQ(Form->Grid->RowsHeight(), RowsHeight);
  EXPECT_EQ(ReadFileBytes(UserFile), File);
  EXPECT_EQ(Customized, 0);
}

TEST_F(CustomizeForm, RowHeightAndFixedColumnsOnlyWhenChanged) {
  Form->Grid->SetRowsHeight(17);
  // Changing only the row height turns automatic row sizing off; the fixed columns stay.
  for (const bool ChangeHeight : {false, true}) {
    // Switched on again for each pass, so the flag afterwards shows what that OK did: still on
    // with 17 untouched, off once 24 was entered.
    Form->Grid->SetAutoSizeRows(true);
    TModalSteps Steps{On<TCustomizeForm>([&](TCustomizeForm *F) {
      EXPECT_EQ(F->EdtSatirYuksekligi->Value(), 17);
      EXPECT_EQ(F->EdtSabitSutun->Value(), 0);
      if (ChangeHeight)
        F->EdtSatirYuksekligi->SetValue(24);
      Click(F->BtnTamam);
    })};
    Form->Grid->Customize();
    EXPECT_TRUE(Steps.Done());
    EXPECT_EQ(Form->Grid->AutoSizeRows(), !ChangeHeight) << ChangeHeight;
    EXPECT_EQ(Form->Grid->FixedCols(), 0);
  }
  EXPECT_EQ(Form->Grid->RowsHeight(), 24);
  // The fixed column count.
  TModalSteps Steps{On<TCustomizeForm>([&](TCustomizeForm *F) {
    F->EdtSabitSutun->SetValue(2);
    Click(F->BtnTamam);
  })};
  Form->Grid->Customize();
  EXPECT_EQ(Form->Grid->FixedCols(), 2);
  TMemIniFile Ini(UserFile);
  // The file holds the new column count together with the height of 24 set in the earlier pass.
  EXPECT_EQ(Ini.ReadInteger(QStringLiteral("SELFGRID"), QStringLiteral("FIXEDCOLS"), -1), 2);
  EXPECT_EQ(Ini.ReadInteger(QStringLiteral("SELFGRID"), QStringLiteral("ROWSHEIGHT"), -1), 24);
}

TEST_F(CustomizeForm, FontAndColourOfTheSelectedColumn) {
  QFont Chosen(QStringLiteral("DejaVu Sans"));
  Chosen.setPointSize(13);
  Chosen.setBold(true);
  TModalSteps Steps{On<TCustomizeForm>([&](TCustomizeForm *F) {
                      F->CheckListBox1->SetItemIndex(1);
                      Click(F->BtnFont);
                    }),
                    On<QFontDialog>([&](QFontDialog *D) {
                      D->setCurrentFont(Chosen);
                      D->accept();
                    }),
                    On<TCustomizeForm>([&](TCustomizeForm *F) { Click(F->BtnRenk); }),
                    On<QColorDialog>([&](QColorDialog *D) {
                      D->setCurrentColor(QColor(0x11, 0x22, 0x33));
                      D->accept();
                    }),
                    On<TCustomizeForm>([&](TCustomizeForm *F) { Click(F->BtnTamam); })};
  // Read before the dialog opens, because choosing a font must replace size and style but leave
  // the text colour alone.
  const TColor FontColor = Form->Grid->Columns().Items(1)->Font().Color;
  Form->Grid->Customize();
  EXPECT_TRUE(Steps.Done());
  TColumn *C = Form->Grid->Columns().Items(1);
  EXPECT_EQ(C->FieldName(), QStringLiteral("ADI"));
  EXPECT_EQ(C->Font().Size, 13);
  EXPECT_TRUE(C->Font().Style & fsBold);
  EXPECT_EQ(C->Font().Color, FontColor);
  // TColor stores its bytes as blue, green, red from the high end, so red 0x11, green 0x22, blue
  // 0x33 becomes 0x332211.
  EXPECT_EQ(C->Color(), TColor(0x332211));
  // The other columns keep theirs.
  EXPECT_EQ(Form->Grid->Columns().Items(0)->Color(), clWindow);
}

TEST_F(CustomizeForm, DraggingALineMovesItAndItsColumn) {
  QStringList After;
  TModalSteps Steps{On<TCustomizeForm>([&](TCustomizeForm *F) {
    // An item view takes its mouse events on the viewport, and visualItemRect gives coordinates
    // relative to it.
    QWidget *V = F->CheckListBox1->viewport();
    const QPoint From = F->CheckListBox1->visualItemRect(F->CheckListBox1->item(0)).center();
    const QPoint To = F->CheckListBox1->visualItemRect(F->CheckListBox1->item(3)).center();
    QTest::mousePress(V, Qt::LeftButton, Qt::NoModifier, From);
    // A move event carries no button of its own but lists the left one as held, which marks it as
    // a drag.
    QMouseEvent Move(QEvent::MouseMove, QPointF(To), V->mapToGlobal(QPointF(To)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers synchronously, so the move is handled before the release and the event
    // can live on the stack.
    QApplication::sendEvent(V, &Move);
    QTest::mouseRelease(V, Qt::LeftButton, Qt::NoModifier, To);
    After = Lines(F->CheckListBox1);
    After << QString::number(F->CheckListBox1->ItemIndex());
    Click(F->BtnTamam);
  })};
  Form->Grid->Customize();
  EXPECT_TRUE(Steps.Done());
  // Kodu goes from 0 to 3, so the three lines it passes each shift up by one and Tarih stays at 4.
  // The final "3" shows that the selection followed the dragged line.
  EXPECT_EQ(After, (QStringList{QStringLiteral("Adı-ADI"), QStringLiteral("Şehir-SEHIR"), QStringLiteral("Tutar-TUTAR"),
                                QStringLiteral("Kodu-BLKODU"), QStringLiteral("Tarih-TARIH"), QStringLiteral("3")}));
  EXPECT_EQ(ColumnLayout(Form->Grid), (QStringList{QStringLiteral("ADI"), QStringLiteral("SEHIR"),
                                                   QStringLiteral("TUTAR"), QStringLiteral("BLKODU"),
                                                   QStringLiteral("TARIH")}));
}

TEST_F(CustomizeForm, NotOpenedWithoutAnActiveDataset) {
  Form->Table->Close();
  bool Opened = false;
  // This step is expected not to run. Should the dialog open after all, it records that and
  // cancels, so the test fails at the check instead of hanging.
  TModalSteps Steps{On<TCustomizeForm>([&](TCustomizeForm *F) {
    Opened = true;
    F->SetModalResult(mrCancel);
  })};
  Form->Grid->Customize();
  Testing::Settle();
  EXPECT_FALSE(Opened);
}

} // namespace
