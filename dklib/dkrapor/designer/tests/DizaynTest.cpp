// The report designer worked through its own controls: the surface, the toolbox, the file
// commands, the inspector, the editors and the layout commands.
#include "dklib/controls/DkEditU.h"
#include "dklib/controls/attach/DkDBDosya.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/dkrapor/DkRaporU.h"
#include "dklib/dkrapor/K_EtiketU.h"
#include "dklib/dkrapor/PrintOptU.h"
#include "dklib/dkrapor/designer/DatabaseEditorU.h"
#include "dklib/dkrapor/designer/DizaynAnaU.h"
#include "dklib/dkrapor/designer/DizaynInspectorU.h"
#include "dklib/dkrapor/designer/DizaynLayoutU.h"
#include "dklib/dkrapor/designer/DizaynStageU.h"
#include "dklib/dkrapor/designer/K_ScriptEditorU.h"
#include "dklib/dkrapor/designer/StringListEditorU.h"
#include "dklib/dkrapor/engine/DkBandEngineU.h"
#include "dklib/dkrapor/files/DkrpModelU.h"
#include "platform/db/Fields.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"
#include "testing/DkTestConnection.h"
#include "testing/EventLoop.h"
#include "testing/HotelDatabase.h"
#include "testing/Keys.h"
#include "testing/ModalWindow.h"
#include "testing/Screenshot.h"
#include "testing/TestHome.h"
#include "testing/ZlibBytes.h"

#include "platform/vcl/TypInfo.h"

#include <QAction>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDialog>
#include <QScrollBar>
#include <QWheelEvent>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTabBar>
#include <QTemporaryDir>
#include <QApplication>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QStatusBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cmath>

#include <memory>

namespace {

// Joins the texts of all labels in the window, at whatever depth, so that a test can look for a
// message without knowing which label holds it.
QString WindowText(QWidget *AWindow) {
  QStringList R;
  for (QLabel *L : AWindow->findChildren<QLabel *>())
    R.append(L->text());
  return R.join(QLatin1Char('\n'));
}

// Presses a button of a message box by its name ("Yes", "No", "Cancel", "OK").
void Press(QWidget *ABox, const char *AName) {
  // ASSERT_NE leaves only this function, which therefore returns void; a missing button is
  // reported and the caller runs on.
  auto *B = ABox->findChild<QWidget *>(QString::fromLatin1(AName));
  ASSERT_NE(B, nullptr) << AName;
  QTest::mouseClick(B, Qt::LeftButton);
}

// Filename and the report component have to be set before Show, since the tests find the file's
// pages loaded as soon as this returns. The fixed size keeps the hard-coded surface points of the
// tests within view. The caller owns the window and ends its use with Discard or Close.
std::unique_ptr<TDizaynAnaF> OpenDesigner(const QString &AFile = QString(), TDkRapor *ARapor = nullptr) {
  auto F = std::make_unique<TDizaynAnaF>();
  F->Filename = AFile;
  F->FDkRaporComponent = ARapor;
  F->resize(1280, 900);
  F->Show();
  Testing::Settle();
  return F;
}

// Closes without the save prompt.
void Discard(TDizaynAnaF *F) {
  // Close asks about saving while Modified is set, and a box that no handler answers would stop
  // the test, so the flag goes first.
  F->Modified = false;
  F->Close();
}

// Compares the hint as UTF-8, since the hints are Turkish. The result is nullptr when no enabled
// button carries the hint, so a button that is there but switched off counts as missing.
QToolButton *ToolboxButton(TDizaynAnaF *F, const char *AHint) {
  // Two buttons share "Sistem bilgisi ekle": the enabled one is the report kind's.
  for (QToolButton *B : F->ToolboxButtons)
    if (B->toolTip() == QString::fromUtf8(AHint) && B->isEnabled())
      return B;
  return nullptr;
}

// Places a control as the user does: the toolbox button, then a click on the surface.
TDkrpComponent *Place(TDizaynAnaF *F, const char *AHint, const QPoint &AAt) {
  // The first click arms the button's template and the second one places a copy, which the surface
  // then selects; that is why the first target is the result. AAt is in surface pixels, and on a
  // band page the control lands on a grid point near it, not exactly there.
  QToolButton *B = ToolboxButton(F, AHint);
  EXPECT_NE(B, nullptr) << AHint;
  if (!B)
    return nullptr;
  QTest::mouseClick(B, Qt::LeftButton);
  QTest::mouseClick(F->DsnStage1, Qt::LeftButton, {}, AAt);
  return F->DsnStage1->Targets().isEmpty() ? nullptr : F->DsnStage1->Targets().first();
}

// A point inside the detail band of the built-in page (10 mm margins, 38 pixels high).
const QPoint InDetail(100, 50);

// A report file of band pages named as given, each with a detail band and a label.
QString WriteReport(const QString &APath, const QStringList &APages) {
  // Owns the pages and, through them, their bands and labels; all of them are freed on return,
  // after the file has been written.
  TComponent Owner;
  QList<TDkrpComponent *> All;
  for (const QString &N : APages) {
    auto *Q = new TQuickRep(&Owner);
    Q->SetName(N);
    auto *D = new TQRBand(Q);
    D->SetName(QStringLiteral("Detail") + N);
    D->SetBandType(QStringLiteral("rbDetail"));
    // 718 pixels are the 190 mm between two 10 mm margins of an A4 page: 190 / 25.4 * 96 = 718.1.
    DizaynLayout::SetRect(D, QRect(0, 0, 718, 60));
    auto *L = new TQRLabel(D);
    L->SetName(QStringLiteral("Lbl") + N);
    L->SetCaption(QStringLiteral("Metin ") + N);
    DizaynLayout::SetRect(L, QRect(10, 10, 80, 13));
    All.append(Q);
  }
  SaveDkrpReport(APath, All);
  return APath;
}

// Answers the next modal window of class T with AProc.
template <class T> void Then(std::function<void(T *)> AProc) { Testing::WhenModal<T>(AProc); }

// Finds the first row with the caption, from AFrom on. The pointer leads into the inspector's own
// list and is good only until the rows are built again, so the tests look a row up anew after each
// change.
TDizaynInspector::TRow *RowOf(TDizaynAnaF *F, const QString &ACaption, int AFrom = 0) {
  for (int I = AFrom; I < F->Inspector->Rows.size(); ++I)
    if (F->Inspector->Rows[I].Caption == ACaption)
      return &F->Inspector->Rows[I];
  return nullptr;
}

// Selects an inspector row with the mouse, as the user does.
void ClickRow(TDizaynAnaF *F, const QString &ACaption) {
  int Row = 0;
  for (int I = 0; I < F->Inspector->Rows.size(); ++I)
    if (F->Inspector->Rows[I].Caption == ACaption) {
      // Item indexes count from 1, so 0 is free to mean that no row was found.
      Row = I + 1;
      break;
    }
  ASSERT_GT(Row, 0) << ACaption.toStdString();
  // Rows are 20 pixels high and the click goes to the middle of one: row 3 gives (3 - 1) * 20 + 10
  // = 50. The x of 50 lies in the caption column, left of the editors, which begin at 102.
  QTest::mouseClick(F->Inspector->PaintBox1, Qt::LeftButton, {}, QPoint(50, (Row - 1) * 20 + 10));
  ASSERT_EQ(F->FItemIndex, Row);
}

// Types into the editor over the selected row and presses Enter: the old text is erased
// with End and Backspace, as a user does.
void TypeIntoRow(TDizaynAnaF *F, const QString &AText) {
  // Fits only rows whose current editor is a line edit; for a list row the cast gives nullptr and
  // the helper stops here.
  auto *E = qobject_cast<QLineEdit *>(F->Inspector->CurrentEditor);
  ASSERT_NE(E, nullptr);
  // The designer is the active window again after a dialog closed; the number edits take
  // their typed text while they have the focus.
  E->window()->activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(E->window(), 2000));
  E->setFocus();
  EXPECT_TRUE(Testing::WaitFor([&] { return E->hasFocus(); }, 2000));
  QTest::keyClick(E, Qt::Key_End);
  // The length is read once, before the first Backspace, so there is one stroke for each character
  // of the old text.
  for (qsizetype I = E->text().size(); I > 0; --I)
    QTest::keyClick(E, Qt::Key_Backspace);
  QTest::keyClicks(E, AText);
  QTest::keyClick(E, Qt::Key_Return);
}

} // namespace

// --- Pages and the tool availability.

TEST(Dizayn, PagesTakeTheLowestFreeNumberAndAFileOpensOnItsFirstTab) {
  QTemporaryDir Dir;
  // Number 2 is left free between the two pages, so a counter that took the page count plus one,
  // or the highest number plus one, would miss the Report2 expected below.
  const QString File = WriteReport(Dir.filePath(QStringLiteral("r.dkrp")), {QStringLiteral("Report1"), QStringLiteral("Report3")});
  auto F = OpenDesigner(File);
  ASSERT_EQ(F->TabControl1->count(), 2);
  EXPECT_EQ(F->ActiveReport->Name(), QStringLiteral("Report1"));
  F->ActYeniSayfa->trigger();
  ASSERT_EQ(F->TabControl1->count(), 3);
  EXPECT_NE(F->Document()->FindComponent(QStringLiteral("Report2")), nullptr);
  EXPECT_EQ(F->TabControl1->tabText(F->TabControl1->currentIndex()), QStringLiteral("Report2"));
  EXPECT_EQ(F->ActiveReport->Name(), QStringLiteral("Report2"));
  Discard(F.get());

  // Without "Report1": the first tab's page is shown and active.
  const QString Other = WriteReport(Dir.filePath(QStringLiteral("o.dkrp")), {QStringLiteral("Report4"), QStringLiteral("Report2")});
  // The file lists Report4 before Report2, which tells the order of the file from an order by name
  // or number. The combo box then has to begin with the page of the first tab and to hold that
  // page's label.
  auto G = OpenDesigner(Other);
  ASSERT_EQ(G->TabControl1->count(), 2);
  EXPECT_EQ(G->TabControl1->currentIndex(), 0);
  ASSERT_NE(G->ActiveReport, nullptr);
  EXPECT_EQ(G->ActiveReport->Name(), QStringLiteral("Report4"));
  EXPECT_EQ(G->DsnStage1->Page(), G->ActiveReport);
  EXPECT_EQ(G->ComboBox1->itemText(0), QStringLiteral("Report4"));
  EXPECT_NE(G->ComboBox1->findText(QStringLiteral("LblReport4")), -1);
  // Deleting the first page is refused without a message; another asks.
  G->ActSayfaSil->trigger();
  // No handler is waiting here, so this step also relies on the refusal being silent.
  EXPECT_EQ(G->TabControl1->count(), 2);
  G->TabControl1->setCurrentIndex(1);
  // The handler is set up before the action that opens the box, because trigger does not return
  // until the modal box has closed. The same order holds wherever Then is used.
  Then<TForm>([](TForm *B) { Press(B, "Yes"); });
  G->ActSayfaSil->trigger();
  EXPECT_EQ(G->TabControl1->count(), 1);
  EXPECT_EQ(G->Document()->FindComponent(QStringLiteral("Report2")), nullptr);
  Discard(G.get());
}

// Walks one window from a plain report to a band invoice and on to a text report, and checks at
// each stop which actions, toolbars and toolbox buttons are offered. The order matters, since the
// label placed on the invoice is what makes the later save prompt appear.
TEST(Dizayn, InvoicesAndTextReportsChangeTheTools) {
  auto F = OpenDesigner();
  EXPECT_TRUE(F->ActYeniSayfa->isVisible() && F->ActSayfaSil->isVisible() && F->ActEtiketAyarla->isVisible());
  EXPECT_FALSE(F->ToolBarAlignment->isHidden());
  // A band invoice; the invoice settings form opens on row 1 and is cancelled.
  bool Settings = false;
  // Any TForm is taken here and its class name noted, so a different dialog shows up as a failed
  // check on Settings and not as a test that hangs. Escape leaves the invoice with its default
  // settings.
  Then<TForm>([&](TForm *D) {
    Settings = D->ClassName() == QLatin1String("TFaturaAyarF");
    QTest::keyClick(D, Qt::Key_Escape);
  });
  F->ActYeniFatura->trigger();
  EXPECT_TRUE(Settings);
  EXPECT_TRUE(F->IsFatura());
  // The second value, 200, is also the height expected of the detail band below.
  EXPECT_EQ(F->ActiveReport->Hint(),
            QStringLiteral("HAREKETBASLANGIC=75\r\nHAREKETALANIYUKSEKLIK=200\r\nHAREKETSAYISI=40"));
  EXPECT_EQ(F->ActiveReport->Page()->PaperSize(), QStringLiteral("Custom"));
  ASSERT_NE(F->ActiveReport->BandOf(QStringLiteral("rbPageHeader")), nullptr);
  EXPECT_DOUBLE_EQ(F->ActiveReport->BandOf(QStringLiteral("rbPageHeader"))->Size()->Height(), 70);
  EXPECT_DOUBLE_EQ(F->ActiveReport->BandOf(QStringLiteral("rbDetail"))->Size()->Height(), 200);
  EXPECT_FALSE(F->ActYeniSayfa->isVisible());
  EXPECT_FALSE(F->ActSayfaSil->isVisible());
  EXPECT_FALSE(F->ActEtiketAyarla->isVisible());
  ASSERT_FALSE(F->Inspector->Rows.isEmpty());
  EXPECT_EQ(F->Inspector->Rows.first().Caption, QStringLiteral("Fatura Ayarları"));
  // A label selected on the invoice's page, for the screenshot.
  TDkrpComponent *L = Place(F.get(), "Metin ekle", QPoint(60, 60));
  ASSERT_NE(L, nullptr);
  Testing::Settle();
  Testing::SaveScreenshot(F->grab(), QStringLiteral("dizayn_fatura.png"));

  // A text report (answering No to the save prompt).
  Then<TForm>([](TForm *B) { Press(B, "No"); });
  F->ActYeniTextRapor->trigger();
  ASSERT_TRUE(F->IsZReport());
  EXPECT_TRUE(F->ToolBarAlignment->isHidden());
  for (QToolButton *B : F->ToolboxButtons) {
    // A button belongs to text pages when its GeneName contains Zr, in any case. Exactly those
    // buttons have to be enabled, which is also what lets ToolboxButton pick the right one of two
    // with the same hint.
    const bool TextButton = B->property("GeneName").toString().contains(QStringLiteral("Zr"), Qt::CaseInsensitive);
    EXPECT_EQ(B->isEnabled(), TextButton) << B->toolTip().toStdString();
  }
  EXPECT_FALSE(F->ActCetvel->isEnabled());
  EXPECT_FALSE(F->ActKilavuz->isEnabled());
  // Text pages count in character cells of 8 by 16 pixels, so x = 40 is column 40 / 8 = 5. The
  // width of 14 and the height of 1 are cells too.
  TDkrpComponent *Z = Place(F.get(), "Data alanı veya metin ekle", QPoint(40, 5));
  ASSERT_NE(Z, nullptr);
  EXPECT_EQ(Z->ClassName(), QStringLiteral("TZRLabel"));
  EXPECT_EQ(Z->Width(), 14);
  EXPECT_EQ(Z->Height(), 1);
  EXPECT_EQ(Z->Left(), 5);
  Testing::Settle();
  Testing::SaveScreenshot(F->grab(), QStringLiteral("dizayn_text.png"));
  Discard(F.get());
}

TEST(Dizayn, LabelSettingsResizeTheDetailBand) {
  auto F = OpenDesigner();
  Then<TK_EtiketF>([](TK_EtiketF *E) {
    // The dialog takes the keys once it is the active window (later on a loaded machine).
    Testing::ActivateWindow(E);
    // Sets the label height to 30 and the columns to 3. Only these two edits are changed; the
    // others keep what the dialog shows at the start.
    for (auto [Edit, Text] : {std::pair{E->EdtEtiketYukseklik, "30"}, std::pair{E->EdtSutun, "3"}}) {
      // The typing goes to the line edit inside the control when it has one, otherwise to the
      // control itself.
      QLineEdit *L = Edit->findChild<QLineEdit *>();
      QWidget *T = L ? static_cast<QWidget *>(L) : Edit;
      T->setFocus();
      QTest::keyClick(T, Qt::Key_End);
      // Twelve strokes are meant to outnumber the characters of the old value; a Backspace in an
      // empty edit does nothing.
      for (int I = 0; I < 12; ++I)
        QTest::keyClick(T, Qt::Key_Backspace);
      QTest::keyClicks(T, QString::fromLatin1(Text));
    }
    QTest::mouseClick(E->findChild<QWidget *>(QStringLiteral("BtnTamam")), Qt::LeftButton);
  });
  F->ActEtiketAyarla->trigger();
  EXPECT_EQ(F->ActiveReport->Page()->Columns(), 3);
  EXPECT_DOUBLE_EQ(F->ActiveReport->BandOf(QStringLiteral("rbDetail"))->Size()->Height(), 30);
  EXPECT_TRUE(F->Modified);
  // The surface shows the band at its new height (30 mm = 113 pixels).
  EXPECT_EQ(F->DsnStage1->SurfaceRect(F->ActiveReport->BandOf(QStringLiteral("rbDetail"))).height(), 113);
  Discard(F.get());
}

// The new invoice would replace the whole document, so Cancel at the save prompt has to stop it
// before anything is touched: the flag, the kind of report, the label and the page count are all
// compared.
TEST(Dizayn, YeniFaturaCancelledAtThePromptLeavesTheReport) {
  auto F = OpenDesigner();
  TDkrpComponent *L = Place(F.get(), "Metin ekle", InDetail);
  ASSERT_NE(L, nullptr);
  ASSERT_TRUE(F->Modified);
  Then<TForm>([](TForm *B) { Press(B, "Cancel"); });
  F->ActYeniFatura->trigger();
  EXPECT_TRUE(F->Modified);
  EXPECT_FALSE(F->IsFatura());
  // L is read again after the trigger, which is allowed only because Cancel keeps the document and
  // its components alive.
  EXPECT_NE(F->DsnStage1->FindDocComponent(L->Name()), nullptr);
  EXPECT_EQ(F->Pages().size(), 1);
  Discard(F.get());
}

// --- Opening.

// Opened as the report component opens it (no size of its caller's): the window shows its
// page beside the inspector, as far as the screen allows, in the middle of the screen; the
// toolbox's captions are whole and a new label reads "Metin".
TEST(Dizayn, OpensAtTheSizeOfItsPageWithWholeCaptions) {
  QTemporaryDir Dir;
  // A page small enough for any screen: 100 × 60 mm.
  const QString Small = Dir.filePath(QStringLiteral("kucuk.dkrp"));
  {
    // The page is built by hand and not with WriteReport, which leaves the paper size at its
    // default. The block ends the owner, and with it the page, once the file is written.
    TComponent Owner;
    auto *Q = new TQuickRep(&Owner);
    Q->SetName(QStringLiteral("Report1"));
    Q->SetUnits(QStringLiteral("MM"));
    Q->Page()->SetPaperSize(QStringLiteral("Custom"));
    Q->Page()->SetWidth(100);
    Q->Page()->SetLength(60);
    auto *D = new TQRBand(Q);
    D->SetName(QStringLiteral("Detail1"));
    D->SetBandType(QStringLiteral("rbDetail"));
    DizaynLayout::SetRect(D, QRect(0, 0, 300, 60));
    SaveDkrpReport(Small, {Q});
  }
  // The empty name stands for a designer opened without a file, which starts with a new A4 page.
  for (const QString &File : {Small, QString()}) {
    SCOPED_TRACE(File.isEmpty() ? "a new A4 report" : "a small page");
    // OpenDesigner is not used here, because its resize would hide the size the window chooses for
    // itself.
    auto F = std::make_unique<TDizaynAnaF>();
    F->Filename = File;
    F->Show();
    Testing::Settle();
    const QRect A = F->screen()->availableGeometry();
    const QRect W = F->frameGeometry();
    EXPECT_TRUE(A.contains(W)) << "the window leaves the screen";
    // One pixel of play, since halving an odd width or height rounds.
    EXPECT_LE(std::abs(W.center().x() - A.center().x()), 1);
    EXPECT_LE(std::abs(W.center().y() - A.center().y()), 1);
    // The page's width beside the inspector (and its height) where the screen has room.
    const QSize Page = F->DsnStage1->size();
    // A window narrower than the screen has to give the page its full width. One that cannot do so
    // has to take the screen's whole width, no more and no less. The height is judged in the same
    // way below.
    if (W.width() < A.width()) {
      EXPECT_GE(F->Panel5->width(), Page.width());
    } else {
      EXPECT_EQ(W.width(), A.width());
    }
    if (W.height() < A.height()) {
      EXPECT_GE(F->Panel5->height(), Page.height());
    } else {
      EXPECT_EQ(W.height(), A.height());
    }
    // The small page has to fit on any screen, so here the room for the page is required without a
    // condition.
    if (!File.isEmpty()) {
      EXPECT_LT(W.width(), A.width());
      EXPECT_GE(F->Panel5->width(), Page.width());
      EXPECT_GE(F->Panel5->height(), Page.height());
      Testing::SaveScreenshot(F->grab(), QStringLiteral("dizayn_acilis_kucuk.png"));
    } else {
      Testing::SaveScreenshot(F->grab(), QStringLiteral("dizayn_acilis.png"));
      // Every caption of the toolbox whole, on its button.
      for (QToolButton *B : F->ToolboxButtons) {
        const QFontMetrics M(B->font());
        // A caption may be broken over several lines; each is measured alone, with 6 pixels added
        // for the button's edges.
        for (const QString &L : B->text().split(QLatin1Char('\n')))
          EXPECT_LE(M.horizontalAdvance(L) + 6, B->width()) << B->toolTip().toStdString();
        // With its line breaks read as spaces the caption has to equal the hint, the text by which
        // Place finds the button.
        EXPECT_EQ(QString(B->text()).replace(QLatin1Char('\n'), QLatin1Char(' ')), B->toolTip());
      }
      TDkrpComponent *L = Place(F.get(), "Metin ekle", InDetail);
      ASSERT_NE(L, nullptr);
      EXPECT_EQ(static_cast<TQRLabel *>(L)->Caption(), QStringLiteral("Metin"));
    }
    Discard(F.get());
  }
}

// --- Toolbox, clipboard, delete.

TEST(Dizayn, ToolboxCopiesTheTemplates) {
  auto F = OpenDesigner();
  // The hidden code picture of the run engine is a template no button copies.
  auto *Code = dynamic_cast<TDkQrBarcodeImage *>(F->Templates()->FindComponent(QStringLiteral("DkQrBarcodeImage1")));
  ASSERT_NE(Code, nullptr);
  EXPECT_EQ(Code->Tag(), -100);
  TDkrpComponent *B = Place(F.get(), "Barkod ekle", InDetail);
  ASSERT_NE(B, nullptr);
  EXPECT_EQ(B->ClassName(), QStringLiteral("TStBarCode"));
  EXPECT_EQ(B->Width(), 161);
  EXPECT_EQ(B->Height(), 81);
  EXPECT_EQ(B->IdentProp(QStringLiteral("BarcodeType"), QString()), QStringLiteral("bcEAN_13"));
  EXPECT_EQ(B->TextProp(QStringLiteral("Code")), QStringLiteral("123456789012"));
  // Copies from the toolbox get tag 0 whatever the template's tag is.
  EXPECT_EQ(B->Tag(), 0);
  // Placed on the millimetre grid of its band, at the grid point left of and above the
  // click (100 - 38 = 62 pixels → 16.4 mm → 16 mm, 60 pixels; 50 - 38 = 12 pixels → 3.2 mm
  // → 3 mm, 11 pixels).
  EXPECT_EQ(B->Left(), 60);
  EXPECT_EQ(B->Top(), 11);
  // A template is placed once: the toolbox is back on the arrow, so the next click selects again.
  EXPECT_TRUE(F->ArrowButton1->isChecked());

  TDkrpComponent *L = Place(F.get(), "Metin ekle", QPoint(300, 50));
  ASSERT_NE(L, nullptr);
  EXPECT_EQ(L->ClassName(), QStringLiteral("TQRLabel"));
  EXPECT_EQ(DizaynLayout::Rect(L).size(), QSize(81, 13));
  EXPECT_EQ(L->TextProp(QStringLiteral("Font.Name")), QStringLiteral("Tahoma"));
  EXPECT_EQ(L->IntProp(QStringLiteral("Font.Size"), 0), 8);
  // The size is kept in pixels and in millimetres, and both have to agree: 81 * 25.4 / 96 = 21.43
  // mm.
  EXPECT_NEAR(static_cast<TQRLabel *>(L)->Size()->Width(), 81 * 25.4 / 96, 0.001);
  // (300 - 38 = 262 pixels → 69.3 mm → 69 mm.)
  EXPECT_EQ(DizaynLayout::RectMm(L).topLeft(), QPointF(69, 3));
  EXPECT_EQ(L->Tag(), 0);
  EXPECT_NE(L->Name(), B->Name());
  EXPECT_NE(F->ComboBox1->findText(L->Name()), -1);

  // Copy and paste: a copy with a new name in the same band.
  F->DsnStage1->Select(L);
  F->ActKopyala->trigger();
  F->ActYapistir->trigger();
  ASSERT_EQ(F->DsnStage1->Targets().size(), 1);
  TDkrpComponent *Copy = F->DsnStage1->Targets().first();
  EXPECT_NE(Copy, L);
  EXPECT_EQ(Copy->Owner(), L->Owner());
  EXPECT_EQ(static_cast<TQRLabel *>(Copy)->Caption(), QStringLiteral("Metin"));
  // Delete through the surface: the deletion message marks the report modified.
  F->Modified = false;
  // The name is taken before the deletion frees the component; afterwards only the name may be
  // used.
  const QString CopyName = Copy->Name();
  F->ActSil->trigger();
  EXPECT_EQ(F->DsnStage1->FindDocComponent(CopyName), nullptr);
  // Waits because the flag is set by a message that is handled later and not within the deletion
  // itself.
  EXPECT_TRUE(Testing::WaitFor([&] { return F->Modified; }));
  EXPECT_EQ(F->ComboBox1->findText(CopyName), -1);
  // Cut: gone, and paste brings it back.
  F->DsnStage1->Select(B);
  const QString BName = B->Name();
  F->ActKes->trigger(); // B is freed with the cut
  EXPECT_EQ(F->DsnStage1->FindDocComponent(BName), nullptr);
  // The barcode was the selection and is gone, so the band is selected to give the paste a place
  // to go.
  F->DsnStage1->Select(F->ActiveReport->BandOf(QStringLiteral("rbDetail")));
  F->ActYapistir->trigger();
  ASSERT_EQ(F->DsnStage1->Targets().size(), 1);
  EXPECT_EQ(F->DsnStage1->Targets().first()->ClassName(), QStringLiteral("TStBarCode"));
  // A data field's "Karakter" (its tag) set in the inspector goes with its copy.
  TDkrpComponent *Db = Place(F.get(), "Veri alanı ekle", QPoint(500, 42));
  ASSERT_NE(Db, nullptr);
  EXPECT_EQ(Db->Tag(), 0);
  ClickRow(F.get(), QStringLiteral("Karakter"));
  TypeIntoRow(F.get(), QStringLiteral("3"));
  // Unlike a copy from the toolbox, which starts at tag 0, a copy through the clipboard has to
  // keep the tag, as the 3 expected below shows.
  EXPECT_EQ(Db->Tag(), 3);
  F->ActKopyala->trigger();
  F->ActYapistir->trigger();
  ASSERT_EQ(F->DsnStage1->Targets().size(), 1);
  EXPECT_NE(F->DsnStage1->Targets().first(), Db);
  EXPECT_EQ(F->DsnStage1->Targets().first()->Tag(), 3);
  // The active page is not deleted.
  F->DsnStage1->Select(F->ActiveReport);
  // The deletion is refused without a message: no handler is waiting for one.
  F->ActSil->trigger();
  EXPECT_NE(F->Document()->FindComponent(QStringLiteral("Report1")), nullptr);
  Discard(F.get());
}

TEST(Dizayn, EveryBandButtonPlacesItsClassWithItsSize) {
  auto F = OpenDesigner();
  // A taller detail band to hold them all.
  TQRBand *Detail = F->ActiveReport->BandOf(QStringLiteral("rbDetail"));
  // SetRect changes the model alone, so SizeStage has to follow for the surface to know the taller
  // band before the first click.
  DizaynLayout::SetRect(Detail, QRect(0, 0, 718, 400));
  F->SizeStage();
  struct TCase {
    const char *Hint, *Class;
    int W, H;
    QPoint At;
  };
  // The points are spaced by the sizes given, so that each click meets the bare band: the first
  // label is 22 pixels wide at x = 50 and ends well before the next one at 90. The two bands come
  // last, as a new band might lie under a later click.
  const TCase Cases[] = {
      {"Dikey metin ekle", "TQRPLabel", 22, 100, {50, 50}},
      {"Veri alanı ekle", "TQRDBText", 84, 13, {90, 50}},
      {"DB bağlantılı dikey metin ekle", "TQRPDBText", 15, 98, {190, 50}},
      {"Expression ekle", "TQRExpr", 89, 13, {220, 50}},
      {"Sistem bilgisi ekle", "TQRSysData", 89, 17, {220, 80}},
      {"Çok satırlı metin ekle", "TQRMemo", 105, 57, {330, 50}},
      {"Şekil ekle", "TQRShape", 65, 25, {450, 50}},
      {"Resim ekle", "TQRImage", 61, 62, {530, 50}},
      {"DB Resim ekle", "TQRDBImage", 105, 105, {50, 170}},
      {"DB bağlantılı barkod ekle", "TStDbBarCode", 225, 75, {170, 170}},
      {"Karekod ekle", "TQrDataMatrixBarcode", 81, 75, {410, 170}},
      {"DB bağlantılı karekod ekle", "TQrDBDataMatrixBarcode", 79, 75, {500, 170}},
      {"Alt detay ekle", "TQRSubDetail", 718, 40, {50, 300}},
      {"Band ekle", "TQRBand", 718, 40, {50, 300}},
  };
  for (const TCase &C : Cases) {
    TDkrpComponent *P = Place(F.get(), C.Hint, C.At);
    ASSERT_NE(P, nullptr) << C.Hint;
    EXPECT_EQ(P->ClassName(), QString::fromLatin1(C.Class)) << C.Hint;
    EXPECT_EQ(DizaynLayout::Rect(P).size(), QSize(C.W, C.H)) << C.Hint;
    EXPECT_EQ(P->Tag(), 0) << C.Hint;
    // Controls go into the band under the click, bands into the page.
    const bool Band = dynamic_cast<TQRBand *>(P) != nullptr;
    EXPECT_EQ(P->Owner(), Band ? static_cast<TComponent *>(F->ActiveReport) : static_cast<TComponent *>(Detail)) << C.Hint;
  }
  Testing::Settle();
  Testing::SaveScreenshot(F->grab(), QStringLiteral("dizayn_araclar.png"));
  Discard(F.get());
}

// A drag on the surface: from APress to ATo with the left button down.
void DragOn(TDizaynAnaF *F, const QPoint &APress, const QPoint &ATo) {
  QTest::mousePress(F->DsnStage1, Qt::LeftButton, {}, APress);
  // The event is made by hand so that it reports the left button as held, which is what makes a
  // move a drag. A single move covers the whole way, so the surface has to work from the distance
  // to the press and cannot count steps.
  QMouseEvent Move(QEvent::MouseMove, QPointF(ATo), QPointF(), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(F->DsnStage1, &Move);
  QTest::mouseRelease(F->DsnStage1, Qt::LeftButton, {}, ATo);
}

// Drags, resizes, rubber-bands and nudges the same two labels. The surface rectangle is read anew
// before each drag, because the last one has moved the label.
TEST(Dizayn, DragMovesOnTheGridAndTheRubberBandSelects) {
  auto F = OpenDesigner();
  // 60 - 38 = 22 pixels are 5.8 mm and 42 - 38 = 4 pixels are 1.06 mm, so the label starts at 5 mm
  // and 1 mm.
  TDkrpComponent *A = Place(F.get(), "Metin ekle", QPoint(60, 42));
  TDkrpComponent *B = Place(F.get(), "Metin ekle", QPoint(300, 42));
  ASSERT_TRUE(A && B);
  // Placed on a grid point: whole millimetres.
  const QRectF P = DizaynLayout::RectMm(A);
  EXPECT_DOUBLE_EQ(P.left(), std::round(P.left()));
  EXPECT_DOUBLE_EQ(P.top(), std::round(P.top()));
  F->Modified = false;
  // 21 pixels right and 3 down (5.6 and 0.8 mm): the place goes to the nearest grid point,
  // the size stays.
  const QRect R = F->DsnStage1->SurfaceRect(A);
  DragOn(F.get(), R.center(), R.center() + QPoint(21, 3));
  // From 5 mm the drag reaches 10.56 and goes to 11; from 1 mm it reaches 1.79 and goes to 2. That
  // is 6 and 1 mm further. The width of 21.43 mm is no whole step and still must not change.
  EXPECT_EQ(DizaynLayout::RectMm(A), QRectF(P.left() + 6, P.top() + 1, P.width(), P.height()));
  EXPECT_TRUE(F->Modified);
  // The right edge's handle, 30 pixels (7.9 mm) on: the width ends on a grid line, the left
  // edge stays; the size in the file is whole millimetres.
  const QRect S = F->DsnStage1->SurfaceRect(A);
  // QRect's right() is the last pixel inside, so the edge with the handle is one further; the
  // handle sits at half the height.
  const QPoint Handle(S.right() + 1, S.top() + S.height() / 2);
  DragOn(F.get(), Handle, Handle + QPoint(30, 0));
  const QRectF W = DizaynLayout::RectMm(A);
  EXPECT_DOUBLE_EQ(W.left(), P.left() + 6);
  // The left edge is at 11 mm and the width 21.43, so the drag of 7.94 mm brings the right edge to
  // 40.37, which goes to 40. The width becomes 40 - 11 = 29 mm.
  EXPECT_DOUBLE_EQ(W.right(), std::round(P.left() + 6 + P.width() + 30 / DizaynLayout::PxPerMm));
  EXPECT_DOUBLE_EQ(A->FloatProp(QStringLiteral("Size.Width"), 0), std::round(W.width()));
  EXPECT_FALSE(F->StatusBar1->currentMessage().contains(QStringLiteral("yazdırılabilir")));
  // Dragged past the page's right margin: the status bar names it.
  const QRect T = F->DsnStage1->SurfaceRect(A);
  // A whole page width carries the label past the margin from wherever it stands, and the same
  // distance brings it back below.
  DragOn(F.get(), T.center(), T.center() + QPoint(F->DsnStage1->PageSize().width(), 0));
  EXPECT_EQ(F->StatusBar1->currentMessage(),
            QStringLiteral("Dikkat: %1 yazdırılabilir alanın dışına taşıyor.").arg(A->Name()));
  // Back inside: the file name again.
  const QRect U = F->DsnStage1->SurfaceRect(A);
  DragOn(F.get(), U.center(), U.center() - QPoint(F->DsnStage1->PageSize().width(), 0));
  EXPECT_FALSE(F->StatusBar1->currentMessage().contains(QStringLiteral("yazdırılabilir")));
  // A rubber band over both labels selects both; the list gives way to the count.
  QTest::mousePress(F->DsnStage1, Qt::LeftButton, {}, QPoint(40, 39));
  QMouseEvent Drag(QEvent::MouseMove, QPointF(600, 70), QPointF(), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(F->DsnStage1, &Drag);
  QTest::mouseRelease(F->DsnStage1, Qt::LeftButton, {}, QPoint(600, 70));
  EXPECT_EQ(F->DsnStage1->Targets().size(), 2);
  EXPECT_TRUE(F->ComboBox1->isHidden());
  EXPECT_EQ(F->LblSecili->text(), QStringLiteral("2 adet nesne secili"));
  // Keyboard: Ctrl+Right moves by one, Ctrl+Shift+Down by five, Shift+Right widens, Esc the band.
  F->DsnStage1->Select(A);
  F->DsnStage1->setFocus();
  // The keys are checked in pixels: a step of 1 or 5 does not go to the millimetre grid, unlike a
  // drag.
  const QRect Before = DizaynLayout::Rect(A);
  QTest::keyClick(F->DsnStage1, Qt::Key_Right, Qt::ControlModifier);
  QTest::keyClick(F->DsnStage1, Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
  QTest::keyClick(F->DsnStage1, Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_EQ(DizaynLayout::Rect(A), QRect(Before.left() + 1, Before.top() + 5, Before.width() + 1, Before.height()));
  QTest::keyClick(F->DsnStage1, Qt::Key_Escape);
  ASSERT_EQ(F->DsnStage1->Targets().size(), 1);
  // Escape moves the selection from the label to the band that owns it.
  EXPECT_EQ(F->DsnStage1->Targets().first(), A->Owner());
  Discard(F.get());
}

// --- Saving and reading back.

TEST(Dizayn, SavedWithCtrlSAndReopenedTheReportIsTheSame) {
  QTemporaryDir Dir;
  const QString File = Dir.filePath(QStringLiteral("kayit.dkrp"));
  QStringList Names, Hints;
  {
    auto F = OpenDesigner();
    TDkrpComponent *L = Place(F.get(), "Metin ekle", InDetail);
    L->SetHint(QStringLiteral("PARAMETRE=#ADI"));
    TDkrpComponent *B = Place(F.get(), "Barkod ekle", QPoint(300, 50));
    // The new page becomes the active one, so the memo lands on the second page and the save has
    // to cover more than the first.
    F->ActYeniSayfa->trigger();
    TDkrpComponent *M = Place(F.get(), "Çok satırlı metin ekle", InDetail);
    ASSERT_TRUE(L && B && M);
    // A hint of two lines, so that the line break inside it has to survive the file as well.
    M->SetHint(QStringLiteral("DATASET=REZ\r\nDATAFIELD=ADI"));
    Names = {L->Name(), B->Name(), M->Name()};
    Hints = {L->Hint(), B->Hint(), M->Hint()};
    // The script.
    Then<TK_ScriptEditor>([](TK_ScriptEditor *E) {
      E->ed->setFocus();
      E->ed->moveCursor(QTextCursor::End);
      QTest::keyClick(E->ed, Qt::Key_Return);
      QTest::keyClicks(E->ed, QStringLiteral("// deneme"));
      QTest::keyClick(E->ed, Qt::Key_S, Qt::ControlModifier);
    });
    F->ActScript->trigger();
    // Ctrl+S without a name asks for one.
    Then<QFileDialog>([&](QFileDialog *D) {
      D->selectFile(File);
      // QFileDialog keeps accept() protected while QDialog has it public; the call is virtual, so
      // the file dialog's own version runs.
      static_cast<QDialog *>(D)->accept();
    });
    F->DsnStage1->setFocus();
    QTest::keyClick(F->DsnStage1, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(F->Filename, File);
    // A run started meanwhile reads the designer's file through its published name.
    ASSERT_TRUE(IsPublishedProp(F.get(), QStringLiteral("Filename")));
    EXPECT_EQ(GetPropValue(F.get(), QStringLiteral("Filename")).toString(), File);
    EXPECT_FALSE(F->Modified);
    // Closed without Discard on purpose: after the save there is nothing to ask about, and no
    // handler waits for a prompt.
    F->Close();
  }
  QFile Raw(File);
  ASSERT_TRUE(Raw.open(QIODevice::ReadOnly));
  const QByteArray Bytes = Raw.readAll();
  EXPECT_TRUE(Bytes.startsWith("TPF0"));
  EXPECT_TRUE(Bytes.endsWith(QByteArray(3, '\0')));
  // As xxd shows the file's last bytes.
  QProcess X;
  X.start(QStringLiteral("xxd"), {QStringLiteral("-p"), QStringLiteral("-s"), QStringLiteral("-3"), File});
  // Where the tool cannot be started or fails, this second look at the ending is left out; the
  // check on the bytes above stands by itself.
  if (X.waitForFinished(10000) && X.exitCode() == 0) {
    EXPECT_TRUE(QString::fromLatin1(X.readAllStandardOutput()).trimmed() == QLatin1String("000000")) << "xxd";
  }
  // Reopened.
  auto G = OpenDesigner(File);
  EXPECT_EQ(G->TabControl1->count(), 2);
  for (int I = 0; I < 3; ++I) {
    // The lookup covers the whole document, so it finds the memo of the second page while the
    // first one is shown.
    TDkrpComponent *C = G->DsnStage1->FindDocComponent(Names[I]);
    ASSERT_NE(C, nullptr) << Names[I].toStdString();
    EXPECT_EQ(C->Hint(), Hints[I]);
  }
  auto *Script = dynamic_cast<TDkrpMemo *>(G->Document()->FindComponent(QStringLiteral("ReportScript")));
  ASSERT_NE(Script, nullptr);
  // The lines are held without line ends. The typed line comes last, after the four the designer
  // starts with.
  EXPECT_EQ(Script->Lines(), (QStringList{"program Report;", "", "begin", "end.", "// deneme"}));
  EXPECT_EQ(DizaynLayout::Rect(G->DsnStage1->FindDocComponent(Names[1])).size(), QSize(161, 81));
  Discard(G.get());
}

TEST(Dizayn, PreviewWantsTheReportSavedFirst) {
  QTemporaryDir Dir;
  const QString File = WriteReport(Dir.filePath(QStringLiteral("p.dkrp")), {QStringLiteral("Report1")});
  // The run form records the run.
  struct TRun : TDkRaporRunForm {
    QStringList *Log;
    explicit TRun(QStringList *ALog) : Log(ALog) {}
    // Each run is noted as its process and file name, such as Preview: followed by the path, so
    // one string shows both what was started and on which file.
    void Execute() override { Log->append(Process + QLatin1Char(':') + FileName); }
    TComponent *FindRunComponent(const QString &) override { return nullptr; }
  };
  QStringList Runs;
  // The hook is shared by the whole program. It has to be put back before the test ends, because
  // the new one refers to the local list Runs.
  auto Saved = DkRaporHooks().CreateRunForm;
  DkRaporHooks().CreateRunForm = [&]() -> TDkRaporRunForm * { return new TRun(&Runs); };
  TDkRapor R;
  auto F = OpenDesigner(File, &R);
  // The edit makes the report differ from its file, which is what the preview has to object to.
  Place(F.get(), "Metin ekle", InDetail);
  QString Text;
  Then<TForm>([&](TForm *B) {
    Text = WindowText(B);
    QTest::keyClick(B, Qt::Key_Return);
  });
  F->DsnStage1->setFocus();
  QTest::keyClick(F->DsnStage1, Qt::Key_P, Qt::ControlModifier);
  EXPECT_TRUE(Text.contains(QStringLiteral("Öncelikle raporu kaydetmelisiniz."))) << Text.toStdString();
  EXPECT_TRUE(Runs.isEmpty());
  F->ActKaydet->trigger();
  // After the save the same keys start the run at once, with no handler waiting for a message.
  QTest::keyClick(F->DsnStage1, Qt::Key_P, Qt::ControlModifier);
  EXPECT_EQ(Runs, QStringList{QStringLiteral("Preview:") + File});
  DkRaporHooks().CreateRunForm = Saved;
  Discard(F.get());
}

TEST(Dizayn, ADatabaseReportIsStoredBackIntoItsRow) {
  const QString Path = Testing::FileDatabase(QStringLiteral("DIZAYN.FDB"));
  {
    TComponent Owner;
    auto *Q = new TQuickRep(&Owner);
    Q->SetName(QStringLiteral("Report1"));
    // The connection belongs to this block and ends with it, before the designer's connection is
    // opened.
    auto C = Testing::OpenConnection(Path);
    // The report is stored packed with zlib in a row whose BAGKODU begins with the MSF given to
    // the report component below. DOSYAADI holds the file name without the database: prefix that
    // the designer is given.
    C->ExecSQL("INSERT INTO DOSYA (BLKODU, BAGKODU, DOSYAADI, FILEDATA) VALUES (1, 'MSF_1', 'Fis.dkrp', ?)",
               {Zlib(WriteDkrpFile({DkrpToNode(Q)}))});
  }
  auto Source = Testing::OpenConnection(Path);
  TDkGenelCmp Genel;
  TDkDBResDosya Dosya;
  Dosya.Open(Source.get(), &Genel, Path, true);
  TDkRapor R;
  R.DkGenel = &Genel;
  R.DkDBDosya = &Dosya;
  R.DkDbDosyaProgramTanimi = QStringLiteral("MSF");
  QString Added, Added2;
  {
    auto F = OpenDesigner(QStringLiteral("database:Fis.dkrp"), &R);
    // Saving under another name is not offered while the report lives in the database.
    EXPECT_FALSE(F->ActFarkliKaydet->isVisible());
    ASSERT_NE(F->ActiveReport, nullptr);
    TDkrpComponent *L = Place(F.get(), "Metin ekle", InDetail);
    ASSERT_NE(L, nullptr);
    // Only the names are kept, since the designer and its components end with the block.
    Added = L->Name();
    F->ActKaydet->trigger();
    EXPECT_FALSE(F->Modified);
    // The close prompt's Yes stores into the database as "Kaydet" does.
    TDkrpComponent *L2 = Place(F.get(), "Barkod ekle", QPoint(300, 50));
    ASSERT_NE(L2, nullptr);
    Added2 = L2->Name();
    // This edit is not saved with the action, so the barcode can reach the row only through the
    // prompt's Yes.
    Then<TForm>([](TForm *B) { Press(B, "Yes"); });
    F->Close();
    EXPECT_FALSE(F->isVisible());
  }
  // A second connection reads the new bytes.
  auto Other = Testing::OpenConnection(Path);
  TDkAdQuery Q;
  Q.SetConnection(Other.get());
  Q.SQL()->SetText(QStringLiteral("SELECT FILEDATA FROM DOSYA WHERE BAGKODU='MSF_1' AND DOSYAADI='Fis.dkrp'"));
  Q.Open();
  ASSERT_FALSE(Q.IsEmpty());
  const QByteArray Stored = TDkGenelCmp::GDBFileContent(dynamic_cast<TBlobField *>(Q.FieldByName(QStringLiteral("FILEDATA"))));
  const QList<TDkrpNode> Nodes = ReadDkrpFile(Stored);
  ASSERT_EQ(Nodes.size(), 1);
  bool Found = false, Found2 = false;
  // A std::function, because the walk calls itself. The controls lie below the page and its bands,
  // so the first level alone would not show them.
  std::function<void(const TDkrpNode &)> Walk = [&](const TDkrpNode &N) {
    Found = Found || N.Name == Added;
    Found2 = Found2 || N.Name == Added2;
    for (const TDkrpNode &C : N.Children)
      Walk(C);
  };
  Walk(Nodes.first());
  EXPECT_TRUE(Found) << "the stored report holds the new label";
  EXPECT_TRUE(Found2) << "and the barcode saved at the close prompt";

  // A name the database does not hold is neither loaded nor saved.
  auto G = OpenDesigner(QStringLiteral("database:Yok.dkrp"), &R);
  // The designer falls back to a new page with saving under another name offered, and Kaydet
  // leaves the report marked as modified.
  EXPECT_EQ(G->ActiveReport->Name(), QStringLiteral("Report1"));
  EXPECT_TRUE(G->ActFarkliKaydet->isVisible());
  Place(G.get(), "Metin ekle", InDetail);
  G->ActKaydet->trigger();
  EXPECT_TRUE(G->Modified);
  Discard(G.get());
}

TEST(Dizayn, TheReportComponentShowsTheDesignerOnItsFile) {
  QTemporaryDir Dir;
  const QString File = WriteReport(Dir.filePath(QStringLiteral("d.dkrp")), {QStringLiteral("Report1")});
  TDkRapor R;
  QString Shown;
  bool Registered = false;
  // Dizayn returns only after the window has closed, so what holds while it is open is noted here
  // and compared later. The report component and Current() must both name this window now and
  // neither of them afterwards.
  Then<TDizaynAnaF>([&](TDizaynAnaF *F) {
    Shown = F->Filename;
    Registered = R.FDizaynForm == F && TDizaynAnaF::Current() == F;
    EXPECT_NE(F->DsnStage1->FindDocComponent(QStringLiteral("LblReport1")), nullptr);
    // Nothing was edited, so the button closes the window without a prompt.
    QTest::mouseClick(F->findChild<QWidget *>(QStringLiteral("BtnKapat")), Qt::LeftButton);
  });
  R.Dizayn(File);
  EXPECT_EQ(Shown, File);
  EXPECT_TRUE(Registered);
  EXPECT_EQ(R.FDizaynForm, nullptr);
  EXPECT_EQ(TDizaynAnaF::Current(), nullptr);
}

TEST(Dizayn, OpenWithCtrlOAndADamagedFile) {
  QTemporaryDir Dir;
  const QString Good = WriteReport(Dir.filePath(QStringLiteral("iyi.dkrp")), {QStringLiteral("Report1"), QStringLiteral("Report2")});
  const QString Bad = Dir.filePath(QStringLiteral("bozuk.dkrp"));
  {
    QFile B(Bad);
    ASSERT_TRUE(B.open(QIODevice::WriteOnly));
    // A report cut off after its first class name: 4 bytes of signature, a length byte of 9 and
    // the 9 letters of TQuickRep make 14 bytes. The reader fails at the next byte, offset 14, the
    // number the message is expected to give.
    B.write("TPF0\x09TQuickRep");
  }
  auto F = OpenDesigner();
  F->DsnStage1->setFocus();
  Then<QFileDialog>([&](QFileDialog *D) {
    D->selectFile(Good);
    static_cast<QDialog *>(D)->accept();
  });
  QTest::keyClick(F->DsnStage1, Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(F->Filename, Good);
  EXPECT_EQ(F->TabControl1->count(), 2);
  // A file that cannot be read: the message, the report and its name stay.
  QString Text;
  Then<QFileDialog>([&](QFileDialog *D) {
    // Set up inside the file dialog's handler, before accept, so that it is already waiting when
    // the failed load shows its message.
    Then<TForm>([&](TForm *B) {
      Text = WindowText(B);
      Testing::SaveScreenshot(B->grab(), QStringLiteral("Dizayn_bozuk_rapor.png"));
      QTest::keyClick(B, Qt::Key_Return);
    });
    D->selectFile(Bad);
    static_cast<QDialog *>(D)->accept();
  });
  F->DsnStage1->setFocus();
  QTest::keyClick(F->DsnStage1, Qt::Key_O, Qt::ControlModifier);
  EXPECT_TRUE(Text.contains(Bad + QStringLiteral(" can not be read"))) << Text.toStdString();
  // The cause in Turkish: where the file stops being a report.
  EXPECT_TRUE(Text.contains(QStringLiteral("Rapor dosyası bozuk: 14. bayttaki veri okunamadı."))) << Text.toStdString();
  // A failed load must not leave half a report behind: both the name and the two pages are still
  // those of the good file.
  EXPECT_EQ(F->Filename, Good);
  EXPECT_EQ(F->TabControl1->count(), 2);
  // Ctrl+N after an edit, answered No: a new empty report without a name.
  Place(F.get(), "Metin ekle", InDetail);
  Then<TForm>([](TForm *B) { Press(B, "No"); });
  QTest::keyClick(F->DsnStage1, Qt::Key_N, Qt::ControlModifier);
  EXPECT_TRUE(F->Filename.isEmpty());
  EXPECT_EQ(F->TabControl1->count(), 1);
  EXPECT_EQ(F->ActiveReport->Name(), QStringLiteral("Report1"));
  EXPECT_EQ(F->ComboBox1->count(), 2); // the page and its detail band
  Discard(F.get());
}

TEST(DizaynInspector, BandSwitchesMakeAndRemoveBands) {
  auto F = OpenDesigner();
  F->DsnStage1->Select(F->ActiveReport);
  ASSERT_NE(RowOf(F.get(), QStringLiteral("Başlık")), nullptr);
  EXPECT_EQ(RowOf(F.get(), QStringLiteral("Başlık"))->Value, QStringLiteral("Yok"));
  ClickRow(F.get(), QStringLiteral("Başlık"));
  ASSERT_EQ(F->Inspector->CurrentEditor, F->Inspector->ComboBoolean);
  F->Inspector->ComboBoolean->setFocus();
  // End takes the last item of the list, here the one that switches the band on.
  QTest::keyClick(F->Inspector->ComboBoolean, Qt::Key_End);
  // The switch has to change two things together, the page's HasTitle flag and the band itself.
  ASSERT_TRUE(F->ActiveReport->Bands()->HasTitle());
  ASSERT_NE(F->ActiveReport->BandOf(QStringLiteral("rbTitle")), nullptr);
  // The list of names is filled again a little later, so the test waits for the new band to appear
  // in it.
  EXPECT_TRUE(Testing::WaitFor([&] { return F->ComboBox1->findText(F->ActiveReport->BandOf(QStringLiteral("rbTitle"))->Name()) >= 0; }));
  // The page's millimetre rows; a new length resizes the surface.
  F->DsnStage1->Select(F->ActiveReport);
  ClickRow(F.get(), QStringLiteral("Yükseklik"));
  TypeIntoRow(F.get(), QStringLiteral("148"));
  EXPECT_DOUBLE_EQ(F->ActiveReport->Page()->Length(), 148);
  // 148 mm are 148 / 25.4 * 96 = 559 pixels; the surface is 20 pixels higher than its page.
  EXPECT_EQ(F->DsnStage1->height(), 559 + 20);
  Discard(F.get());
}

// --- Inspector.

TEST(DizaynInspector, TwoLabelsShowTheRowsTheyShare) {
  auto F = OpenDesigner();
  TDkrpComponent *A = Place(F.get(), "Metin ekle", QPoint(60, 42));
  TDkrpComponent *B = Place(F.get(), "Metin ekle", QPoint(300, 42));
  F->DsnStage1->Select(A);
  F->DsnStage1->AddSelect(B);
  // These captions must not appear: a name belongs to one component, and the others are no rows of
  // a label.
  for (const char *Absent : {"Nesne Adı", "Expression", "Yazı", "Resim"})
    EXPECT_EQ(RowOf(F.get(), QString::fromUtf8(Absent)), nullptr) << Absent;
  ASSERT_NE(RowOf(F.get(), QStringLiteral("Metin")), nullptr);
  ClickRow(F.get(), QStringLiteral("Metin"));
  EXPECT_EQ(F->Inspector->CurrentEditor, F->Inspector->Edit);
  EXPECT_EQ(F->Inspector->Edit->geometry().left(), 102);
  TypeIntoRow(F.get(), QStringLiteral("Ortak"));
  EXPECT_EQ(static_cast<TQRLabel *>(A)->Caption(), QStringLiteral("Ortak"));
  EXPECT_EQ(static_cast<TQRLabel *>(B)->Caption(), QStringLiteral("Ortak"));
  EXPECT_TRUE(F->Modified);
  // One label: its name row; a taken name is refused.
  F->DsnStage1->Select(A);
  ClickRow(F.get(), QStringLiteral("Nesne Adı"));
  QString Text;
  // TypeIntoRow ends with Enter, which opens the message, so the handler has to stand before it.
  Then<TForm>([&](TForm *Box) {
    Text = WindowText(Box);
    QTest::keyClick(Box, Qt::Key_Return);
  });
  TypeIntoRow(F.get(), B->Name());
  EXPECT_TRUE(Text.contains(QStringLiteral("Bu komponent ismi daha önce verilmiş")));
  EXPECT_NE(A->Name(), B->Name());
  ClickRow(F.get(), QStringLiteral("Nesne Adı"));
  TypeIntoRow(F.get(), QStringLiteral("LblBaslik"));
  EXPECT_EQ(A->Name(), QStringLiteral("LblBaslik"));
  // Not an identifier: the name stays.
  ClickRow(F.get(), QStringLiteral("Nesne Adı"));
  // It starts with a digit and holds a space, either of which rules out an identifier. No message
  // is expected here.
  TypeIntoRow(F.get(), QStringLiteral("1 Baslik"));
  EXPECT_EQ(A->Name(), QStringLiteral("LblBaslik"));
  EXPECT_NE(F->ComboBox1->findText(QStringLiteral("LblBaslik")), -1);
  // Up on row 1 and Down on the last row do nothing.
  F->Inspector->SetItemIndex(1);
  QTest::keyClick(F->Inspector->CurrentEditor, Qt::Key_Up);
  EXPECT_EQ(F->FItemIndex, 1);
  // The step from 1 to 2 shows that the keys do move between rows, so the standstill at both ends
  // means something.
  QTest::keyClick(F->Inspector->CurrentEditor, Qt::Key_Down);
  EXPECT_EQ(F->FItemIndex, 2);
  F->Inspector->SetItemIndex(F->FPropCount);
  QTest::keyClick(F->Inspector->CurrentEditor, Qt::Key_Down);
  EXPECT_EQ(F->FItemIndex, F->FPropCount);
  Discard(F.get());
}

// Follows values that are shown in one unit and stored in another: tenths of a degree, pixels
// against millimetres, and the number of a print option. The components are partly set in the
// model directly, to get values the mouse would not give.
TEST(DizaynInspector, DegreesMillimetresAndPrintOptions) {
  auto F = OpenDesigner();
  // A rotated label of the model (stored 905 shows 90; 90 stores 900).
  auto *Band = F->ActiveReport->BandOf(QStringLiteral("rbDetail"));
  auto *D = new TDkQrLabel(Band);
  D->SetName(QStringLiteral("DkQrLabel1"));
  DizaynLayout::SetRect(D, QRect(0, 0, 50, 13));
  // The angle is kept in tenths of a degree: 905 is 90.5 and shows as 90, while a typed 90 is
  // stored as 900.
  D->SetDegree(905);
  F->DsnStage1->Select(D);
  ASSERT_NE(RowOf(F.get(), QStringLiteral("Yazdırma Açısı")), nullptr);
  EXPECT_EQ(RowOf(F.get(), QStringLiteral("Yazdırma Açısı"))->Value, QStringLiteral("90"));
  ClickRow(F.get(), QStringLiteral("Yazdırma Açısı"));
  TypeIntoRow(F.get(), QStringLiteral("90"));
  EXPECT_EQ(D->Degree(), 900);

  // A barcode 113 pixels wide on an A4 page: 29,8851 mm; 30 stores 113.
  TDkrpComponent *B = Place(F.get(), "Barkod ekle", InDetail);
  ASSERT_NE(B, nullptr);
  B->SetWidth(113);
  // The width was changed past the inspector, so the item is set again before the row is read.
  F->Inspector->SetItemIndex(1);
  // 297 mm / 25.4 * 96 = 1122.5, rounded to 1123.
  EXPECT_EQ(TDizaynStage::BandPageSize(F->ActiveReport).height(), 1123);
  auto *Genislik = RowOf(F.get(), QStringLiteral("Genişlik"));
  ASSERT_NE(Genislik, nullptr);
  // The width is scaled by the page's height, 297 mm on 1123 pixels: 113 * 297 / 1123 = 29.8851.
  // Backwards, 30 * 1123 / 297 = 113.4 is stored as 113, so typing 30 leaves the pixels unchanged.
  // FormatFloat supplies the decimal sign in use; the check after it does not depend on that sign.
  EXPECT_EQ(Genislik->Value, FormatFloat(QStringLiteral("0.0000"), 29.8851) + QStringLiteral(" mm"));
  EXPECT_TRUE(Genislik->Value.startsWith(QStringLiteral("29")) && Genislik->Value.endsWith(QStringLiteral("8851 mm")));
  ClickRow(F.get(), QStringLiteral("Genişlik"));
  TypeIntoRow(F.get(), QStringLiteral("30"));
  EXPECT_EQ(B->Width(), 113);
  // Millimetre rows of a label end in " mm".
  TDkrpComponent *L = Place(F.get(), "Metin ekle", QPoint(400, 42));
  ASSERT_NE(RowOf(F.get(), QStringLiteral("Genişlik")), nullptr);
  EXPECT_TRUE(RowOf(F.get(), QStringLiteral("Genişlik"))->Value.endsWith(QStringLiteral(" mm")));

  // "Hiçbiri" in the print options.
  F->DsnStage1->Select(L);
  L->SetHint(QStringLiteral("PRINTOPTION=1"));
  ClickRow(F.get(), QStringLiteral("Yazdırma"));
  ASSERT_EQ(F->Inspector->CurrentEditor, F->Inspector->BtnEdit);
  int Preset = -1;
  Then<TPrintOptF>([&](TPrintOptF *P) {
    // The dialog has to open on the option stored in the hint, 1, before another one is chosen;
    // the index 4 then goes back into the same hint line.
    Preset = P->RadioGroup1->ItemIndex();
    P->RadioGroup1->SetItemIndex(4);
    QTest::mouseClick(P->findChild<QWidget *>(QStringLiteral("BtnTamam")), Qt::LeftButton);
  });
  F->Inspector->BtnEditBtnClick();
  EXPECT_EQ(Preset, 1);
  EXPECT_EQ(L->HintValue(QStringLiteral("PRINTOPTION")), QStringLiteral("4"));
  Discard(F.get());
}

TEST(DizaynInspector, ANewTableClearsTheFieldAndBindsTheDataField) {
  TDkRapor R;
  TStringList Cat;
  Cat.Add(QStringLiteral("// katalog"));
  // Six parts split by |: groups, their captions, tables, their captions, field and field caption.
  // Lists pair by place, so A goes with T1 and B with T2. With the T3 of the next line, group A
  // has the two tables the editor shows.
  Cat.Add(QStringLiteral("A,B|Modül A,Modül B|T1,T2|Tablo 1,Tablo 2|ADI|Adı"));
  Cat.Add(QStringLiteral("A|Modül A|T3|Tablo 3|KOD|Kod"));
  R.SetFieldList(&Cat);
  auto F = OpenDesigner(QString(), &R);
  TDkrpComponent *D = Place(F.get(), "Veri alanı ekle", InDetail);
  ASSERT_NE(D, nullptr);
  D->SetHint(QStringLiteral("GRUPADI=A\r\nDATASET=T1\r\nDATAFIELD=ADI"));
  // The hint was written past the inspector, so the item is set again for the rows to show the
  // binding.
  F->Inspector->SetItemIndex(1);
  ClickRow(F.get(), QStringLiteral("Tablo"));
  Then<TDatabaseEditorF>([](TDatabaseEditorF *E) {
    // Group A: data sets T1 and T3; T3 is chosen.
    EXPECT_TRUE(E->DBGrid3->isHidden());
    EXPECT_EQ(E->width(), 537);
    ASSERT_EQ(E->DBGrid2->topLevelItemCount(), 2);
    EXPECT_EQ(E->DBGrid2->currentItem()->text(1), QStringLiteral("T1"));
    // The search over the data sets ("tablo 3" in lower case), then Enter takes the row.
    E->Edit1->setFocus();
    Testing::TypeText(E->Edit1, QStringLiteral("tablo 3"));
    EXPECT_TRUE(E->DBGrid2->topLevelItem(0)->isHidden());
    EXPECT_FALSE(E->DBGrid2->topLevelItem(1)->isHidden());
    // The current row is hidden by the filter, so the selection has to move to the one still
    // showing, which Enter then takes.
    EXPECT_EQ(E->DBGrid2->currentItem()->text(1), QStringLiteral("T3"));
    QTest::keyClick(E->Edit1, Qt::Key_Return);
  });
  F->Inspector->BtnEditBtnClick();
  EXPECT_EQ(D->HintValue(QStringLiteral("DATASET")), QStringLiteral("T3"));
  // A field of T1 need not exist in T3, so a new table empties the field. The data field keeps the
  // table and the dot, with nothing after it.
  EXPECT_EQ(D->HintValue(QStringLiteral("DATAFIELD")), QString());
  EXPECT_EQ(static_cast<TQRDBText *>(D)->DataField(), QStringLiteral("T3."));
  // The field of T3, then clearing removes the three lines.
  ClickRow(F.get(), QStringLiteral("Alan"));
  Then<TDatabaseEditorF>([](TDatabaseEditorF *E) {
    // For a field only the third grid is shown, in a narrower window. T3 has the single field KOD,
    // since ADI belongs to the tables of the other catalogue line.
    EXPECT_TRUE(E->DBGrid1->isHidden() && E->DBGrid2->isHidden());
    EXPECT_EQ(E->width(), 440);
    ASSERT_EQ(E->DBGrid3->topLevelItemCount(), 1);
    const QPoint At = E->DBGrid3->visualItemRect(E->DBGrid3->topLevelItem(0)).center();
    QTest::mouseClick(E->DBGrid3->viewport(), Qt::LeftButton, {}, At);
    QTest::mouseDClick(E->DBGrid3->viewport(), Qt::LeftButton, {}, At);
  });
  F->Inspector->BtnEditBtnClick();
  EXPECT_EQ(D->HintValue(QStringLiteral("DATAFIELD")), QStringLiteral("KOD"));
  EXPECT_EQ(static_cast<TQRDBText *>(D)->DataField(), QStringLiteral("T3.KOD"));
  // Esc leaves the binding as it was.
  Then<TDatabaseEditorF>([](TDatabaseEditorF *E) { QTest::keyClick(E->Edit1, Qt::Key_Escape); });
  F->Inspector->BtnEditBtnClick();
  EXPECT_EQ(D->HintValue(QStringLiteral("DATAFIELD")), QStringLiteral("KOD"));
  Then<TDatabaseEditorF>([](TDatabaseEditorF *E) {
    QTest::mouseClick(E->findChild<QWidget *>(QStringLiteral("BtnTemizle")), Qt::LeftButton);
  });
  F->Inspector->BtnEditBtnClick();
  // The group, table and field lines were all there was in the hint, so clearing them leaves it
  // empty.
  EXPECT_EQ(D->Hint(), QString());
  // A field without a table: the message, no editor.
  QString Text;
  Then<TForm>([&](TForm *B) {
    Text = WindowText(B);
    QTest::keyClick(B, Qt::Key_Return);
  });
  ClickRow(F.get(), QStringLiteral("Alan"));
  F->Inspector->BtnEditBtnClick();
  EXPECT_TRUE(Text.contains(QStringLiteral("Önce veri tablosunu seçiniz.")));
  Discard(F.get());
}

TEST(DizaynInspector, TextPagesWorkInCharacterCells) {
  auto F = OpenDesigner();
  // The invoice settings open by themselves for a new text invoice as well; Escape keeps the
  // defaults.
  Then<TForm>([](TForm *D) { QTest::keyClick(D, Qt::Key_Escape); });
  F->ActYeniTextFatura->trigger();
  ASSERT_NE(F->ActiveZReport, nullptr);
  TZReport *Z = F->ActiveZReport;
  // The second value, 35, is also the height in lines expected of the detail band.
  EXPECT_EQ(Z->Hint(), QStringLiteral("HAREKETBASLANGIC=16\r\nHAREKETALANIYUKSEKLIK=35\r\nHAREKETSAYISI=35"));
  EXPECT_EQ(Z->BandOf(QStringLiteral("zbtColumnHeader"))->Height(), 15);
  EXPECT_EQ(Z->BandOf(QStringLiteral("zbtDetail"))->Height(), 35);
  EXPECT_EQ(Z->BandOf(QStringLiteral("zbtPageFooter"))->Height(), 10);
  EXPECT_EQ(Z->Margins()->Left(), 1);
  // The page's margin rows are cells; a new left margin is stored in Margins.
  F->DsnStage1->Select(Z);
  ASSERT_NE(RowOf(F.get(), QStringLiteral("Sol Boşluk")), nullptr);
  // Cells are whole numbers, so the row is of type Integer and not a length in millimetres as on a
  // band page.
  EXPECT_EQ(RowOf(F.get(), QStringLiteral("Sol Boşluk"))->Type, QStringLiteral("Integer"));
  ClickRow(F.get(), QStringLiteral("Sol Boşluk"));
  TypeIntoRow(F.get(), QStringLiteral("4"));
  EXPECT_EQ(Z->Margins()->Left(), 4);
  // A text label: left, width in cells, and the system label's kind.
  TDkrpComponent *L = Place(F.get(), "Data alanı veya metin ekle", QPoint(5 * 8 + 20, 16 * 16 + 4));
  ASSERT_NE(L, nullptr);
  ClickRow(F.get(), QStringLiteral("Genişlik"));
  TypeIntoRow(F.get(), QStringLiteral("20"));
  EXPECT_EQ(L->Width(), 20);
  TDkrpComponent *S = Place(F.get(), "Sistem bilgisi ekle", QPoint(40 * 8, 16 * 16 + 4));
  ASSERT_NE(S, nullptr);
  ASSERT_EQ(S->ClassName(), QStringLiteral("TZRSystemLabel"));
  ClickRow(F.get(), QStringLiteral("Sistem Bilgisi"));
  auto *Combo = F->Inspector->ComboSysData;
  ASSERT_EQ(F->Inspector->CurrentEditor, Combo);
  Combo->setFocus();
  QTest::keyClick(Combo, Qt::Key_End);
  EXPECT_EQ(static_cast<TZRSystemLabel *>(S)->DataKind(), QStringLiteral("zsRecordNumber"));
  Discard(F.get());
}

TEST(DizaynInspector, DialogRowsWriteColourAndLines) {
  auto F = OpenDesigner();
  TDkrpComponent *M = Place(F.get(), "Çok satırlı metin ekle", InDetail);
  ASSERT_NE(M, nullptr);
  // "Yazı": the text editor with the memo's lines.
  ClickRow(F.get(), QStringLiteral("Yazı"));
  QString Shown;
  Then<TStringListEditorF>([&](TStringListEditorF *E) {
    // The text is noted before anything is typed, to show that the editor opened with the memo's
    // own lines.
    Shown = E->Memo1->toPlainText();
    E->Memo1->setFocus();
    E->Memo1->moveCursor(QTextCursor::End);
    QTest::keyClick(E->Memo1, Qt::Key_Return);
    Testing::TypeText(E->Memo1, QStringLiteral("İkinci"));
    QTest::mouseClick(E->findChild<QWidget *>(QStringLiteral("BtnTamam")), Qt::LeftButton);
  });
  F->Inspector->BtnEditBtnClick();
  EXPECT_EQ(Shown, QStringLiteral("Memo"));
  EXPECT_EQ(static_cast<TQRMemo *>(M)->Lines(), (QStringList{"Memo", "İkinci"}));
  // "Renk": the colour dialog.
  ClickRow(F.get(), QStringLiteral("Renk"));
  Then<QColorDialog>([](QColorDialog *D) {
    D->setCurrentColor(QColor(0x12, 0x34, 0x56));
    static_cast<QDialog *>(D)->accept();
  });
  F->Inspector->BtnEditBtnClick();
  // The colour is stored with red in the lowest byte: red 12, green 34 and blue 56 become 563412.
  EXPECT_EQ(M->IntProp(QStringLiteral("Color"), 0), 0x563412);
  // "Resim": a picture file through the open dialog becomes the image's stored picture.
  QTemporaryDir Dir;
  const QString Png = Dir.filePath(QStringLiteral("logo.png"));
  // An odd little size and one plain colour, so that the stored picture can be recognised by its
  // size and a single pixel.
  QImage Logo(30, 20, QImage::Format_RGB32);
  Logo.fill(Qt::red);
  ASSERT_TRUE(Logo.save(Png));
  // Placed to the right of the memo, so that the click meets the bare band.
  TDkrpComponent *I = Place(F.get(), "Resim ekle", QPoint(400, 42));
  ASSERT_NE(I, nullptr);
  ClickRow(F.get(), QStringLiteral("Resim"));
  Then<QFileDialog>([&](QFileDialog *D) {
    D->selectFile(Png);
    static_cast<QDialog *>(D)->accept();
  });
  F->Inspector->BtnEditBtnClick();
  ASSERT_NE(I->Value(QStringLiteral("Picture.Data")), nullptr);
  const QImage Stored = DkrpPictureImage(*I->Value(QStringLiteral("Picture.Data")));
  EXPECT_EQ(Stored.size(), QSize(30, 20));
  EXPECT_EQ(Stored.pixelColor(5, 5), QColor(Qt::red));
  Discard(F.get());
}

TEST(DizaynInspector, FontsOfBandAndTextLabelsAndTheOrientation) {
  auto F = OpenDesigner();
  TDkrpComponent *L = Place(F.get(), "Metin ekle", InDetail);
  ASSERT_NE(L, nullptr);
  ClickRow(F.get(), QStringLiteral("Font"));
  Then<QFontDialog>([](QFontDialog *D) {
    QFont Fn(QStringLiteral("DejaVu Sans"));
    Fn.setPointSize(12);
    Fn.setBold(true);
    D->setCurrentFont(Fn);
    static_cast<QDialog *>(D)->accept();
  });
  F->Inspector->BtnEditBtnClick();
  EXPECT_EQ(L->TextProp(QStringLiteral("Font.Name")), QStringLiteral("DejaVu Sans"));
  EXPECT_EQ(L->IntProp(QStringLiteral("Font.Size"), 0), 12);
  // Exactly one style: nothing of the font used before may be left over.
  EXPECT_EQ(L->SetProp(QStringLiteral("Font.Style")), QStringList{QStringLiteral("fsBold")});
  // The page's orientation list: "Yatay" turns the page, the surface follows.
  F->DsnStage1->Select(F->ActiveReport);
  const int Tall = F->DsnStage1->height();
  ClickRow(F.get(), QStringLiteral("Sayfa"));
  ASSERT_EQ(F->Inspector->CurrentEditor, F->Inspector->ComboOrientation);
  F->Inspector->ComboOrientation->setFocus();
  // Up and Down move between the rows; End takes the last item.
  QTest::keyClick(F->Inspector->ComboOrientation, Qt::Key_End);
  EXPECT_EQ(F->ActiveReport->Page()->Orientation(), QStringLiteral("poLandscape"));
  // A landscape A4 page is 210 mm high instead of 297, so the surface has to shrink in height.
  EXPECT_LT(F->DsnStage1->height(), Tall);
  EXPECT_EQ(RowOf(F.get(), QStringLiteral("Sayfa"))->Value, QStringLiteral("Yatay"));
  Discard(F.get());

  // A text label takes only the styles of the chosen font.
  auto G = OpenDesigner();
  Then<TForm>([](TForm *B) { Press(B, "No"); });
  // Set by hand, so that the new text report asks about saving and the waiting No finds its
  // prompt.
  G->Modified = true;
  G->ActYeniTextRapor->trigger();
  TDkrpComponent *Z = Place(G.get(), "Data alanı veya metin ekle", QPoint(20, 5));
  ASSERT_NE(Z, nullptr);
  ClickRow(G.get(), QStringLiteral("Font"));
  Then<QFontDialog>([](QFontDialog *D) {
    QFont Fn(QStringLiteral("DejaVu Sans"));
    Fn.setItalic(true);
    Fn.setUnderline(true);
    D->setCurrentFont(Fn);
    static_cast<QDialog *>(D)->accept();
  });
  G->Inspector->BtnEditBtnClick();
  EXPECT_EQ(Z->SetProp(QStringLiteral("FontStyles")), (QStringList{"fsItalic", "fsUnderline"}));
  // The name of the chosen font must not be stored at all: Value gives nullptr and not an empty
  // text.
  EXPECT_EQ(Z->Value(QStringLiteral("Font.Name")), nullptr);
  Discard(G.get());
}

TEST(DizaynInspector, SubDetailAndPictureBindingsAreHintLines) {
  TDkRapor R;
  R.DkDbConnAllName = QStringList{QStringLiteral("Otel"), QStringLiteral("Muhasebe")};
  R.DkDbDosyaAllName = QStringList{QStringLiteral("Dosya")};
  auto F = OpenDesigner(QString(), &R);
  TDkrpComponent *Sub = Place(F.get(), "Alt detay ekle", QPoint(100, 50));
  ASSERT_NE(Sub, nullptr);
  // "Veritabanı": the second connection is stored as its item index 2.
  ClickRow(F.get(), QStringLiteral("Veritabanı"));
  ASSERT_EQ(F->Inspector->CurrentEditor, F->Inspector->ComboDatabase);
  // One item more than the two connections, so Muhasebe has the index 2, and End picks it.
  ASSERT_EQ(F->Inspector->ComboDatabase->count(), 3);
  F->Inspector->ComboDatabase->setFocus();
  QTest::keyClick(F->Inspector->ComboDatabase, Qt::Key_End);
  EXPECT_EQ(Sub->HintValue(QStringLiteral("DYNAMICDATASETDB")), QStringLiteral("2"));
  EXPECT_EQ(RowOf(F.get(), QStringLiteral("Veritabanı"))->Value, QStringLiteral("Muhasebe"));
  ClickRow(F.get(), QStringLiteral("Dataset Adı"));
  TypeIntoRow(F.get(), QStringLiteral("Detay"));
  ClickRow(F.get(), QStringLiteral("SQL Sorgu"));
  EXPECT_EQ(F->Inspector->CurrentEditor, F->Inspector->EditDynamicSQL);
  TypeIntoRow(F.get(), QStringLiteral("SELECT * FROM DOSYA"));
  // Each row writes its own line of the hint, and the lines already there stay in place.
  EXPECT_EQ(Sub->Hint(), QStringLiteral("DYNAMICDATASETDB=2\r\nDYNAMICDATASETNAME=Detay\r\nDYNAMICDATASETSQL=SELECT * FROM DOSYA"));
  // The master band list: a blank item, the page's bands, the page.
  ClickRow(F.get(), QStringLiteral("Master"));
  QComboBox *Cls = F->Inspector->ComboClass;
  ASSERT_EQ(F->Inspector->CurrentEditor, Cls);
  EXPECT_EQ(Cls->itemText(0), QStringLiteral(" "));
  EXPECT_EQ(Cls->itemText(Cls->count() - 1), QStringLiteral("Report1"));
  Cls->setFocus();
  QTest::keyClick(Cls, Qt::Key_End);
  EXPECT_EQ(static_cast<TQRSubDetail *>(Sub)->Master(), QStringLiteral("Report1"));
  // A picture's file database and link code format.
  TDkrpComponent *I = Place(F.get(), "Resim ekle", InDetail);
  ASSERT_NE(I, nullptr);
  // The caption is the one of the sub detail's row, but for a picture the list holds the file
  // databases, so another editor has to appear.
  ClickRow(F.get(), QStringLiteral("Veritabanı"));
  ASSERT_EQ(F->Inspector->CurrentEditor, F->Inspector->ComboDosya);
  F->Inspector->ComboDosya->setFocus();
  QTest::keyClick(F->Inspector->ComboDosya, Qt::Key_End);
  ClickRow(F.get(), QStringLiteral("Bağ Kodu Formatı"));
  EXPECT_EQ(F->Inspector->CurrentEditor, F->Inspector->EditQrImage);
  TypeIntoRow(F.get(), QStringLiteral("ZE_STLOGO_%sb_%ad"));
  EXPECT_EQ(I->HintValue(QStringLiteral("DATADBDOSYA")), QStringLiteral("1"));
  // The format is stored as typed, with its % marks untouched.
  EXPECT_EQ(I->HintValue(QStringLiteral("DATAPREFIX")), QStringLiteral("ZE_STLOGO_%sb_%ad"));
  Discard(F.get());
}

TEST(DizaynLayout, ScrollBarsFollowTheSurface) {
  auto F = OpenDesigner();
  F->resize(700, 500);
  Testing::Settle();
  // Called directly, so that the bars are worked out for the new size before they are read.
  F->ScrollBarDuzenle();
  // An A4 page does not fit: both bars show, their maxima are what lies outside.
  ASSERT_FALSE(F->ScrollBarV->isHidden());
  EXPECT_EQ(F->ScrollBarV->maximum(), F->DsnStage1->height() - F->Panel5->height());
  EXPECT_EQ(F->ScrollBarV->pageStep(), 10);
  F->ScrollBarV->setValue(100);
  // The surface itself moves: a bar at 100 puts its top at -100.
  EXPECT_EQ(F->DsnStage1->y(), -100);
  // The wheel, one notch down: the bar moves by 120.
  QWheelEvent W(QPointF(50, 50), F->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120), Qt::NoButton,
                Qt::NoModifier, Qt::NoScrollPhase, false);
  // One notch down is a delta of -120, so the bar goes from 100 to 220 and the surface to -220.
  QApplication::sendEvent(F.get(), &W);
  EXPECT_EQ(F->ScrollBarV->value(), 220);
  EXPECT_EQ(F->DsnStage1->y(), -220);
  // A wide window: the horizontal bar goes and the surface is back at the left.
  F->resize(1600, 500);
  Testing::Settle();
  F->ScrollBarDuzenle();
  EXPECT_TRUE(F->ScrollBarH->isHidden());
  EXPECT_EQ(F->DsnStage1->x(), 0);
  Discard(F.get());
}

// --- Editors.

TEST(DizaynEditors, TheCataloguePairsGroupsWithDataSetsAndCutsAt50) {
  TDzCatalogue C;
  const QString Long(60, QLatin1Char('x'));
  // The first line gives two records, A with T1 and B with T2; the blank line and the comment give
  // none, and the last line gives one, three in all. The function passed in returns its text
  // unchanged, so the captions stay as written.
  C.Load({QStringLiteral("A,B|Modül A|T1,T2|Tablo 1|ADI|Adı"), QStringLiteral("   "),
          QStringLiteral("// yorum"), QStringLiteral("A|Modül A|T1|Tablo 1|") + Long + QStringLiteral("|Uzun")},
         [](const QString &S) { return S; });
  ASSERT_EQ(C.RxT.size(), 3);
  EXPECT_EQ(C.RxT[0].GrupOrg + C.RxT[0].TableOrg, QStringLiteral("AT1"));
  EXPECT_EQ(C.RxT[1].GrupOrg + C.RxT[1].TableOrg, QStringLiteral("BT2"));
  // The missing captions are empty.
  EXPECT_EQ(C.RxT[1].GrupText, QString());
  EXPECT_EQ(C.RxT[1].TableText, QString());
  // Group A stands in two lines but is listed once, next to B.
  EXPECT_EQ(C.RxGrup.size(), 2);
  // The name of 60 characters is cut to 50.
  EXPECT_EQ(C.RxT[2].FieldOrg.size(), 50);
  // T1 of group A has ADI from the first line and the long name from the last, while T2 of group B
  // has ADI alone.
  EXPECT_EQ(C.Fields(QStringLiteral("A"), QStringLiteral("T1")).size(), 2);
  EXPECT_EQ(C.Fields(QStringLiteral("B"), QStringLiteral("T2")).size(), 1);
  // Turkish case-blind search: "ı" and "I" differ, "i" finds "İ".
  struct TCase {
    const char *Text, *Search;
    bool Found;
  };
  const TCase Cases[] = {{"IRMAK", "ı", true}, {"İSİM", "i", true}, {"İSİM", "ı", false},
                         {"ILIK", "i", false}, {"Kod", "KO", true}, {"Şehir", "şEH", true}};
  for (const TCase &T : Cases)
    EXPECT_EQ(DzCatalogueMatch({QString::fromUtf8(T.Text)}, QString::fromUtf8(T.Search)), T.Found)
        << T.Text << " / " << T.Search;
}

TEST(DizaynEditors, ClosingTheScriptEditorAfterTypingAsks) {
  struct TCase {
    const char *Answer;
    int Result;
    bool Open;
  };
  // The answer decides the result, although the same button with mrCancel starts the closing in
  // both rounds.
  for (const TCase &C : {TCase{"No", mrCancel, false}, TCase{"Yes", mrOk, false}}) {
    TK_ScriptEditor E;
    E.SetText(QStringLiteral("program Report;\r\nbegin\r\nend."));
    QString Asked;
    Then<TK_ScriptEditor>([&](TK_ScriptEditor *S) {
      S->ed->setFocus();
      QTest::keyClicks(S->ed, QStringLiteral("x"));
      // Waits for the question that the click on BtnKapat opens while the editor is still showing.
      Then<TForm>([&](TForm *Box) {
        Asked = WindowText(Box);
        Press(Box, C.Answer);
      });
      QTest::mouseClick(S->findChild<QWidget *>(QStringLiteral("BtnKapat")), Qt::LeftButton);
    });
    EXPECT_EQ(E.ShowModal(), C.Result) << C.Answer;
    EXPECT_TRUE(Asked.contains(QStringLiteral("Yaptığınız değişiklikleri kaydetmek istiyor musunuz ?")));
  }
  // In the designer No discards the typed text.
  auto F = OpenDesigner();
  Then<TK_ScriptEditor>([](TK_ScriptEditor *S) {
    S->ed->setFocus();
    QTest::keyClicks(S->ed, QStringLiteral("yok"));
    Testing::SaveScreenshot(S->grab(), QStringLiteral("dizayn_script.png"));
    Then<TForm>([](TForm *Box) { Press(Box, "No"); });
    QTest::mouseClick(S->findChild<QWidget *>(QStringLiteral("BtnKapat")), Qt::LeftButton);
  });
  F->ActScript->trigger();
  auto *M = dynamic_cast<TDkrpMemo *>(F->Document()->FindComponent(QStringLiteral("ReportScript")));
  ASSERT_NE(M, nullptr);
  // The lines are joined, so the typed text would be found wherever in the script it had gone.
  EXPECT_FALSE(M->Lines().join(QString()).contains(QStringLiteral("yok")));
  EXPECT_FALSE(F->Modified);
  Discard(F.get());
}

TEST(DizaynEditors, TheScriptCompilesThroughTheReportComponent) {
  TDkRapor R;
  TK_ScriptEditor E(&R);
  E.SetText(QStringLiteral("program Report;\r\nbegin\r\nend."));
  EXPECT_TRUE(E.Derle());
  EXPECT_EQ(E.LblDurum->text(), QStringLiteral("Derlendi."));
  // Yok is declared nowhere, so the compilation fails. The failure shows a box that has to be
  // closed before Derle can return false.
  E.SetText(QStringLiteral("program Report;\r\nbegin\r\n  Yok(1);\r\nend."));
  Then<TForm>([](TForm *B) { QTest::keyClick(B, Qt::Key_Return); });
  EXPECT_FALSE(E.Derle());
}

// --- Layout.

TEST(DizaynLayout, EvenSpacingAndCentring) {
  TComponent Owner;
  auto *Page = new TQuickRep(&Owner);
  auto *Band = new TQRBand(Page);
  DizaynLayout::SetRect(Band, QRect(0, 0, 718, 40));
  auto Label = [&](int ALeft) {
    auto *L = new TQRLabel(Band);
    DizaynLayout::SetRect(L, QRect(ALeft, 0, 20, 13));
    return static_cast<TDkrpComponent *>(L);
  };
  TDkrpComponent *A = Label(10), *B = Label(30), *C = Label(100);
  // Even spacing needs a target between two outer ones; with two there is nothing to move and the
  // result is false.
  EXPECT_FALSE(DizaynLayout::Align({A, B}, DizaynLayout::dzHSpace));
  // The order of the list does not matter, the places do. From 10 to 120 there are 110 pixels;
  // less three widths of 20, that leaves 50, or 25 for each gap, so B goes to 30 + 25 = 55. The
  // outer two stay.
  EXPECT_TRUE(DizaynLayout::Align({C, A, B}, DizaynLayout::dzHSpace));
  EXPECT_EQ(B->Left(), 55);
  EXPECT_EQ(A->Left(), 10);
  EXPECT_EQ(C->Left(), 100);
  DizaynLayout::SetRect(B, QRect(30, 0, 20, 13));
  TDkrpComponent *D = Label(40);
  EXPECT_TRUE(DizaynLayout::Align({A, B, C, D}, DizaynLayout::dzHSpace));
  // 110 pixels less four widths leave 30, or 10 for each gap. D started at 40, right of B at 30,
  // so it comes after B, although it is last in the list.
  EXPECT_EQ(QList<int>({A->Left(), B->Left(), D->Left(), C->Left()}), QList<int>({10, 40, 70, 100}));
  // One target centred in its band: (718 - 20) / 2.
  EXPECT_TRUE(DizaynLayout::Align({A}, DizaynLayout::dzHCentreInParent));
  EXPECT_EQ(A->Left(), 349);
  // Alignment to the first target.
  DizaynLayout::SetRect(B, QRect(B->Left(), 0, 40, 13));
  EXPECT_TRUE(DizaynLayout::Align({A, B}, DizaynLayout::dzRights));
  EXPECT_EQ(B->Left() + B->Width(), A->Left() + A->Width());
  EXPECT_TRUE(DizaynLayout::Align({A, B}, DizaynLayout::dzSameWidth));
  EXPECT_EQ(B->Width(), 20);
  // A new width has to reach the size in millimetres too, not only the pixels.
  EXPECT_NEAR(static_cast<TQRLabel *>(B)->Size()->Width(), 20 * 25.4 / 96, 0.001);
  // Character numbers need two targets.
  EXPECT_FALSE(DizaynLayout::AutoCharacterNumbers({A}));
  EXPECT_EQ(A->Tag(), 0);
  EXPECT_TRUE(DizaynLayout::AutoCharacterNumbers({C, A}));
  EXPECT_EQ(C->Tag(), 1);
  EXPECT_EQ(A->Tag(), 2);
}

TEST(DizaynLayout, TheAlignmentBarActsOnTheSelection) {
  auto F = OpenDesigner();
  TDkrpComponent *A = Place(F.get(), "Metin ekle", QPoint(60, 42));
  // Clicked 8 pixels lower than A, which puts it on another grid line: 12 pixels are 3.2 mm and go
  // to 3, while A is at 1. The tops therefore differ before the button is pressed.
  TDkrpComponent *B = Place(F.get(), "Metin ekle", QPoint(300, 50));
  F->DsnStage1->Select(A);
  F->DsnStage1->AddSelect(B);
  F->Modified = false;
  // The place in the list is tied to the meaning by the hint checked next, so a change of order
  // would be noticed.
  QAction *Tops = F->AlignmentActions[6];
  EXPECT_EQ(Tops->toolTip(), QStringLiteral("Üst tarafa hizala"));
  QWidget *Button = F->ToolBarAlignment->widgetForAction(Tops);
  ASSERT_NE(Button, nullptr);
  QTest::mouseClick(Button, Qt::LeftButton);
  // A was selected first, so it is the one that stays and B takes over its top.
  EXPECT_EQ(B->Top(), A->Top());
  EXPECT_TRUE(F->Modified);
  // The grid switch: no grid when up, whole millimetres when down.
  F->ActKilavuz->trigger();
  EXPECT_EQ(F->DsnStage1->GridMm, 0);
  F->ActKilavuz->trigger();
  EXPECT_EQ(F->DsnStage1->GridMm, 1);
  Discard(F.get());
}
