// The chart form: the series list with DefaultSeries, the chart kinds and the scroll bars
// of the options, the picture saved as a bitmap, and screenshots of the bar and pie kinds.
#include "dklib/dkrapor/DkGrafikU.h"

#include "dklib/controls/grid/tests/GridDialogTestUtil.h"

#include "dklib/controls/DkCheckListBoxU.h"
#include "dklib/core/general/DkGenelU.h"
#include "platform/rtl/IniFiles.h"
#include "platform/ui/Forms.h"
#include "platform/ui/BalloonHint.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "testing/EventLoop.h"
#include "testing/Screenshot.h"
#include "testing/TestHome.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QFontDialog>
#include <QPushButton>
#include <QTabBar>
#include <QWheelEvent>
#include <QFileInfo>
#include <QProcess>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using DkGridGrfRapor::TGrfGrup;
using namespace GridDialogTest;

// Colours are TColor numbers with red in the lowest byte: 255 is pure red and 32768, hex 8000, is
// the green that the pixel checks expect as QColor(0, 128, 0). The last member is the field name
// that FindFieldSeries searches for.
QList<TDkGrafikF::TSeri> Seriler() {
  return {{QStringLiteral("Tutar"), 255, true, QStringLiteral("TUTAR")},
          {QStringLiteral("Adet"), 32768, true, QStringLiteral("KISI")}};
}

// Each group carries one value per series, in the order of Seriler: Degerler[0] is "Tutar",
// Degerler[1] is "Adet". Tests rely on the sums, 395.5 for "Tutar" and 17 for "Adet", and on
// Antalya having the largest value in both.
QList<TGrfGrup> Gruplar() {
  QList<TGrfGrup> G;
  for (const auto &[Etiket, Tutar, Adet] : {std::tuple{"Ankara", 120.0, 3.0}, std::tuple{"İzmir", 80.0, 5.0},
                                            std::tuple{"Bursa", 45.5, 2.0}, std::tuple{"Antalya", 150.0, 7.0}}) {
    TGrfGrup R;
    R.Etiket = QString::fromUtf8(Etiket);
    R.Degerler = {Tutar, Adet};
    G << R;
  }
  return G;
}

TEST(DkGrafikF, DefaultSeriesShowsOnlyThatSeriesAndTheListShowsTheOthers) {
  TDkGrafikF F;
  // The default series is named before GrafikAyarla, because that call builds the series and
  // decides which of them start visible.
  F.SetDefaultSeries(QStringLiteral("Adet"));
  F.GrafikAyarla(QStringLiteral("Şehirler"), QStringLiteral("Şehir"), Seriler(), Gruplar());
  F.show();
  Testing::Settle();
  ASSERT_EQ(F.SeriListe->Items().Count(), 2);
  EXPECT_FALSE(F.SeriListe->Checked(0));
  EXPECT_TRUE(F.SeriListe->Checked(1));
  EXPECT_FALSE(F.Chart->Seriler()[0].Visible);
  EXPECT_TRUE(F.Chart->Seriler()[1].Visible);
  // Only the shown series has bars: the one of "Adet" stands where the pair would begin.
  EXPECT_TRUE(F.Chart->BarRect(0, 0).isEmpty());
  // BarRect takes the group first and the series second. A hidden series has an empty rectangle,
  // so the bar must be there before its centre is used for the pixel below.
  ASSERT_FALSE(F.Chart->BarRect(0, 1).isEmpty());
  const QImage Image = F.Chart->grab().toImage();
  EXPECT_EQ(Image.pixelColor(F.Chart->BarRect(3, 1).center()), QColor(0, 128, 0));
  // The user ticks "Tutar" in the series list (Space on its line).
  F.BtnSecenekler->click();
  // The list stands in the options panel, so the panel has to be open before the list can take the
  // focus and the Space key as a user would give them.
  ASSERT_TRUE(F.PanelSecenekler->isVisible());
  Testing::SaveScreenshot(F.grab(), QStringLiteral("grafik_secenekler.png"));
  F.SeriListe->setFocus();
  F.SeriListe->setCurrentRow(0);
  QTest::keyClick(F.SeriListe, Qt::Key_Space);
  EXPECT_TRUE(F.SeriListe->Checked(0));
  // The key must reach both sides: the tick in the list and the series in the chart, which then
  // has a bar where BarRect was empty before.
  EXPECT_TRUE(F.Chart->Seriler()[0].Visible);
  EXPECT_FALSE(F.Chart->BarRect(0, 0).isEmpty());
}

TEST(DkGrafikF, PieMakesTheSecondScrollBarSetTheElevation) {
  TDkGrafikF F;
  F.GrafikAyarla(QStringLiteral("Şehirler"), QStringLiteral("Şehir"), Seriler(), Gruplar());
  F.show();
  F.BtnSecenekler->click();
  Testing::Settle();
  // "Dikey Bar": the bar turns the chart.
  // A click on the bar's left arrow is one step.
  const QPoint LeftArrow(4, F.ScrollAci->height() / 2);
  // The bar starts at 360, so one step on the arrow gives 359. Rotation follows it and Elevation
  // keeps its 360, which shows that for bars this scroll bar belongs to the rotation alone.
  QTest::mouseClick(F.ScrollAci, Qt::LeftButton, {}, LeftArrow);
  EXPECT_EQ(F.ScrollAci->value(), 359);
  EXPECT_EQ(F.Chart->Rotation, 359);
  EXPECT_EQ(F.Chart->Elevation, 360);
  // "Pasta", chosen by the keyboard from "Dikey Bar".
  F.CmbGrafikTuru->setFocus();
  // "Dikey Bar" is entry 1 of the list, so four steps down lead to entry 5, "Pasta". The steps in
  // between pass through other kinds, each of which the chart takes on.
  for (int I = 0; I < 4; ++I)
    QTest::keyClick(F.CmbGrafikTuru, Qt::Key_Down);
  ASSERT_EQ(F.CmbGrafikTuru->currentText(), QStringLiteral("Pasta"));
  EXPECT_EQ(F.Chart->GrafikTuru, 5);
  for (int I = 0; I < 30; ++I)
    QTest::mouseClick(F.ScrollAci, Qt::LeftButton, {}, LeftArrow);
  // The scroll bar keeps its position when the kind changes: it stood at 359, and thirty steps
  // give 359 - 30 = 329. For a pie it now moves the elevation, while the rotation keeps the 359
  // set earlier.
  EXPECT_EQ(F.Chart->Elevation, 329);
  EXPECT_EQ(F.Chart->Rotation, 359);
  // Without the 3D view both bars are off.
  F.Chk3Boyut->setFocus();
  QTest::keyClick(F.Chk3Boyut, Qt::Key_Space);
  EXPECT_FALSE(F.ScrollAci->isEnabled());
  EXPECT_FALSE(F.ScrollDerinlik->isEnabled());
}

TEST(DkGrafikF, EveryKindPaintsItsSeriesAndThePictureIsSavedAsABitmap) {
  TDkGrafikF F;
  F.resize(900, 620);
  F.GrafikAyarla(QStringLiteral("Şehirler"), QStringLiteral("Şehir"), Seriler(), Gruplar());
  F.show();
  Testing::Settle();
  // Every kind paints something in the colour of its first series (red) or, for the pie,
  // its slices.
  for (int K = 0; K < 9; ++K) {
    SCOPED_TRACE(K);
    // The kind is set on the chart itself, past the combo box, and grab paints it anew. The combo
    // box therefore still stands at its first choice when the loop ends.
    F.Chart->GrafikTuru = K;
    const QImage Image = F.Chart->grab().toImage();
    int Red = 0;
    // Sampling each second pixel in both directions is enough, and the top 40 rows are skipped.
    // The comparison adds 1 for a strongly red pixel; its limits leave room for shading and
    // blended edges, where an exact match with 255, 0, 0 could miss.
    for (int Y = 40; Y < Image.height(); Y += 2)
      for (int X = 0; X < Image.width(); X += 2) {
        const QColor C = Image.pixelColor(X, Y);
        Red += C.red() > 200 && C.green() < 60 && C.blue() < 60;
      }
    EXPECT_GT(Red, 3);
  }
  // The loop left the chart at kind 8, so it is put back to vertical bars to agree with the combo
  // box. The four key presses further down then lead from entry 1 to the pie.
  F.Chart->GrafikTuru = 1;
  F.ChkGosterge->click();
  EXPECT_TRUE(F.Chart->MarksVisible);
  Testing::SaveScreenshot(F.grab(), QStringLiteral("grafik_bar.png"));
  F.CmbGrafikTuru->setFocus();
  for (int I = 0; I < 4; ++I)
    QTest::keyClick(F.CmbGrafikTuru, Qt::Key_Down);
  Testing::SaveScreenshot(F.grab(), QStringLiteral("grafik_pasta.png"));

  // Saving: ".BMP" is always appended.
  const QString Base = Testing::Home() + QStringLiteral("chart");
  ASSERT_TRUE(F.ResimKaydet(Base));
  EXPECT_TRUE(QFileInfo::exists(Base + QStringLiteral(".BMP")));
  // A name that already ends in ".BMP" gets the suffix again: "chart.BMP" becomes "chart.BMP.BMP".
  // ResimKaydet does not look at what the name ends with.
  ASSERT_TRUE(F.ResimKaydet(Base + QStringLiteral(".BMP")));
  EXPECT_TRUE(QFileInfo::exists(Base + QStringLiteral(".BMP.BMP")));
  const QString File = QStandardPaths::findExecutable(QStringLiteral("file"));
  // The file command is needed just for the format check. Everything above has been checked by
  // then, though googletest reports the test as skipped when the tool is absent.
  if (File.isEmpty())
    GTEST_SKIP() << "no file(1) to name the picture's format";
  QProcess P;
  P.start(File, {Base + QStringLiteral(".BMP")});
  ASSERT_TRUE(P.waitForFinished(30000));
  EXPECT_TRUE(P.readAllStandardOutput().contains("PC bitmap"));
}

TEST(DkGrafikF, FullScreenHoldsTheChartUntilEscape) {
  TDkGrafikF F;
  F.GrafikAyarla(QStringLiteral("Şehirler"), QStringLiteral("Şehir"), Seriler(), Gruplar());
  F.show();
  Testing::Settle();
  F.BtnTamEkran->click();
  Testing::Settle();
  QWidget *Window = F.Chart->window();
  // The chart must have moved to another top-level window. If it were still in the form, Escape
  // would go to the form, where it means "Kapat", and the test would prove nothing about full
  // screen.
  ASSERT_NE(Window, &F);
  EXPECT_TRUE(Window->windowFlags() & Qt::FramelessWindowHint);
  QTest::keyClick(Window, Qt::Key_Escape);
  Testing::Settle();
  // Escape has to give the chart back to the form; left in the other window it would be missing
  // from the form's page.
  EXPECT_EQ(F.Chart->window(), &F);
}

TEST(DkGrafikF, TheLegendStandsWhereKonumuSays) {
  TDkGrafikF F;
  F.resize(900, 620);
  F.GrafikAyarla(QStringLiteral("Şehirler"), QStringLiteral("Şehir"), Seriler(), Gruplar());
  F.show();
  F.BtnSecenekler->click();
  Testing::Settle();
  ASSERT_EQ(F.CmbKonum->currentText(), QStringLiteral("Sağda"));
  // The rectangles are copies taken at the moment of the call, so they can be compared after the
  // legend has moved and the plot has a new size.
  const QRect Right = F.Chart->BarRect(3, 1);
  // "Solda" (one down), then "Üstte" (three up): the bars move right, then up and wider.
  F.CmbKonum->setFocus();
  QTest::keyClick(F.CmbKonum, Qt::Key_Down);
  EXPECT_EQ(F.Chart->LegendKonum, 3);
  const QRect Left = F.Chart->BarRect(0, 0);
  // The entries are numbered as LegendKonum is: one step down from "Sağda" gave 3, so "Sağda" is
  // 2, and three steps up from 3 reach 0, "Üstte".
  for (int I = 0; I < 3; ++I)
    QTest::keyClick(F.CmbKonum, Qt::Key_Up);
  EXPECT_EQ(F.Chart->LegendKonum, 0);
  const QRect Top = F.Chart->BarRect(0, 0);
  // A legend at the left pushes the first bar to the right, so with the legend on top it starts
  // further left. The last bar likewise ends further right than it did while the legend took room
  // on that side.
  EXPECT_GT(Left.left(), Top.left());
  EXPECT_GT(F.Chart->BarRect(3, 1).right(), Right.right());
  EXPECT_GT(Top.bottom(), 0);
}

TEST(DkGrafikF, EmbeddedItKeepsItsOptionsInTheFileOfItsPlace) {
  TDkGenelCmp Genel;
  TForm Host(nullptr);
  TPanel *Panel = new TPanel(&Host);
  Panel->SetName(QStringLiteral("PanelGrafik"));
  Panel->SetParent(&Host);
  Panel->SetTag(3);
  QString File;
  {
    // The form is made on the heap so that the test chooses when it goes: an embedded form writes
    // its options when it is destroyed, and the next one must find them.
    auto *F = new TDkGrafikF(nullptr);
    F->ParentKontrolAyarla(Panel, &Genel);
    // The path is kept in File because it is needed after the form is gone. Its name is put
    // together from "TForm", the panel's name and the panel's tag, here 3.
    File = F->AyarDosyasi();
    EXPECT_EQ(QFileInfo(File).fileName(), QStringLiteral("TForm_PanelGrafik_3.ini"));
    EXPECT_TRUE(File.startsWith(Genel.IniDizini()));
    F->GrafikAyarla(QStringLiteral("Şehirler"), QStringLiteral("Şehir"), Seriler(), Gruplar());
    F->CmbGrafikTuru->setFocus();
    for (int I = 0; I < 4; ++I)
      QTest::keyClick(F->CmbGrafikTuru, Qt::Key_Down);
    F->ChkGosterge->click();
    delete F;
  }
  // The options of the deleted form must be on disk before a second form is placed on the same
  // panel.
  ASSERT_TRUE(QFileInfo::exists(File));
  auto *F = new TDkGrafikF(nullptr);
  // Placing the form on its panel is enough to load the options: GrafikAyarla has not been called
  // on this one, yet kind and marks are already those of the first form.
  F->ParentKontrolAyarla(Panel, &Genel);
  EXPECT_EQ(F->CmbGrafikTuru->currentText(), QStringLiteral("Pasta"));
  EXPECT_EQ(F->Chart->GrafikTuru, 5);
  EXPECT_TRUE(F->Chart->MarksVisible);
  // "Varsayılan": No keeps the file; Yes deletes it when the form goes.
  EXPECT_TRUE(F->BtnVarsayilan->isVisibleTo(F));
  QStringList Asked;
  // The answers are the Windows dialog results, 7 for No and 6 for Yes. The hook captures Answer
  // by reference, so changing the variable changes the next reply without a new hook.
  int Answer = 7;
  Genel.OnMessageHook = [&](bool &AAccept, DkGenel::TMesajHookType, const QString &AText, int &AResult) {
    Asked << AText;
    // Accepting the message makes the hook answer in the user's place, so no message box opens and
    // blocks the test.
    AAccept = true;
    AResult = Answer;
  };
  F->BtnVarsayilan->click();
  EXPECT_TRUE(F->SilinecekDosyaAyar.isEmpty());
  Answer = 6;
  F->BtnVarsayilan->click();
  EXPECT_EQ(F->SilinecekDosyaAyar, File);
  // Three texts come from two clicks: the question answered with No, the question answered with
  // Yes, and the notice that follows the Yes.
  ASSERT_EQ(Asked.size(), 3);
  EXPECT_EQ(Asked[0], QStringLiteral("Varsayılan grafik ayarları yüklenecektir.\r\nDevam etmek istiyor musunuz?"));
  EXPECT_EQ(Asked[2], QStringLiteral("Varsayılan ayarların geçerli olabilmesi için formu yeniden açınız."));
  // The hook holds references to Asked and Answer, and Genel was declared before them, so it
  // outlives them. Clearing the hook keeps a late message from reaching variables that no longer
  // exist.
  Genel.OnMessageHook = nullptr;
  // Confirming did no more than note the path in SilinecekDosyaAyar; the file is removed when the
  // form goes, in place of the options being kept.
  delete F;
  EXPECT_FALSE(QFileInfo::exists(File));
  // Without a tag the name has no tag part.
  Panel->SetTag(0);
  TDkGrafikF G(nullptr);
  G.ParentKontrolAyarla(Panel, &Genel);
  EXPECT_EQ(QFileInfo(G.AyarDosyasi()).fileName(), QStringLiteral("TForm_PanelGrafik.ini"));
  // Tag 0 leads to another file name, so the options deleted above play no part, and the form
  // comes up with the vertical bars it starts with.
  EXPECT_EQ(G.Chart->GrafikTuru, 1);
  G.setParent(nullptr);
}

TEST(DkGrafikF, PrintingPutsTheChartOnAnA4PageAcrossOrUpright) {
  TDkGrafikF F;
  ASSERT_NE(F.BtnYazdir->menu(), nullptr);
  EXPECT_EQ(F.YatayYazdir->text(), QStringLiteral("Yatay Yazdır"));
  EXPECT_EQ(F.DikeyYazdir->text(), QStringLiteral("Dikey Yazdır"));
  struct TCase {
    QSizeF Page;
    QRectF Where;
  };
  // A 900 × 450 picture at 1 pixel per millimetre.
  for (const TCase &C : {TCase{QSizeF(297, 210), QRectF(10, 35.75, 277, 138.5)},
                         TCase{QSizeF(210, 297), QRectF(10, 101, 190, 95)}}) {
    // The picture is fitted between margins of 10 mm and centred. Across: 297 - 20 = 277 wide,
    // half of that, 138.5, high by the 2:1 shape, and (210 - 138.5) / 2 = 35.75 from the top.
    // Upright: 190 by 95, with (297 - 95) / 2 = 101 above it.
    const QRectF R = TDkGrafikF::SayfaYeri(QSize(900, 450), C.Page, 1);
    EXPECT_NEAR(R.left(), C.Where.left(), 1e-6);
    EXPECT_NEAR(R.top(), C.Where.top(), 1e-6);
    EXPECT_NEAR(R.width(), C.Where.width(), 1e-6);
    EXPECT_NEAR(R.height(), C.Where.height(), 1e-6);
  }
  // A picture without a size has no proportions to keep; the result is an empty rectangle rather
  // than a place on the page.
  EXPECT_TRUE(TDkGrafikF::SayfaYeri(QSize(), QSizeF(297, 210), 1).isEmpty());
}

TEST(DkGrafikF, TheMarksSayWhatBicimChooses) {
  TDkGrafikF F;
  F.GrafikAyarla(QStringLiteral("Şehirler"), QStringLiteral("Şehir"), Seriler(), Gruplar());
  // Antalya: 150 of the amounts 395.5, of all values 412.5.
  const QStringList Expected{"150", "37,93%", "Antalya", "Antalya 37,93%", "Antalya 150", "Tutar", "36,36%",
                             "Antalya 36,36%", "3"};
  for (int I = 0; I < 9; ++I) {
    F.CmbBicim->setCurrentIndex(I);
    // The form carries the options over to the chart in ChartAyarYukle. MarkText takes the series
    // first and then the group, the reverse of BarRect, so (0, 3) is Antalya's amount.
    F.ChartAyarYukle();
    EXPECT_EQ(F.Chart->MarkText(0, 3), Expected[I]) << I;
  }
  // "Çok Renkli": the bars of one series in the colours of their points.
  F.resize(900, 620);
  F.show();
  Testing::Settle();
  F.ChkCokRenkli->click();
  const QImage Image = F.Chart->grab().toImage();
  EXPECT_NE(Image.pixelColor(F.Chart->BarRect(0, 0).center()), Image.pixelColor(F.Chart->BarRect(1, 0).center()));
  // A click on Bursa's bar of "Adet": its hint.
  QTest::mouseClick(F.Chart, Qt::LeftButton, {}, F.Chart->BarRect(2, 1).center());
  EXPECT_EQ(F.SelectedSeries, 1);
  EXPECT_EQ(F.ValueIndex, 2);
  EXPECT_EQ(F.Balloon->Title(), QStringLiteral("Adet"));
  EXPECT_EQ(F.Balloon->Description(), QStringLiteral("Bursa = 2"));
}

// The dialog's own button (OK or Cancel), pressed as the user does.
void PressDialogButton(QDialog *ADialog, QDialogButtonBox::StandardButton AButton) {
  // The box is looked up among the dialog's child widgets, so this works with dialogs drawn by Qt.
  // A null box or button stops the helper before the click would use it.
  auto *Box = ADialog->findChild<QDialogButtonBox *>();
  ASSERT_NE(Box, nullptr);
  ASSERT_NE(Box->button(AButton), nullptr);
  QTest::mouseClick(Box->button(AButton), Qt::LeftButton);
}

// A click on a check box's square.
void ClickCheck(QWidget *ABox) { QTest::mouseClick(ABox, Qt::LeftButton, {}, QPoint(8, ABox->height() / 2)); }

// A double click as the user makes it: a click, then the second press.
void DoubleClick(QWidget *AWidget, const QPoint &AAt) {
  // The plain click comes first as it does with a real mouse. A click on a bar is also what sets
  // SelectedSeries and ValueIndex, as the hint tests show.
  QTest::mouseClick(AWidget, Qt::LeftButton, {}, AAt);
  QTest::mouseDClick(AWidget, Qt::LeftButton, {}, AAt);
}

void Wheel(QWidget *AWidget, int ADelta) {
  // The event needs the same point twice, in the widget's and in the screen's coordinates. ADelta
  // is in eighths of a degree: 120 is one notch forward, -120 one notch back. sendEvent delivers
  // it at once and does not take it over, so it can live on the stack.
  const QPointF At = QRectF(AWidget->rect()).center();
  QWheelEvent E(At, AWidget->mapToGlobal(At), QPoint(), QPoint(0, ADelta), Qt::NoButton, Qt::NoModifier,
                Qt::NoScrollPhase, false);
  QApplication::sendEvent(AWidget, &E);
}

// The colour in the middle of a mark's box (above the middle of its bar).
QColor MarkBox(TDkGrafikF &F, int AGrup, int ASeri) {
  // The marks must be visible and the kind one with bars, or there is no box to sample. Measuring
  // with the chart's own MarksFont keeps the point right after the font changes.
  const QRect Bar = F.Chart->BarRect(AGrup, ASeri);
  const QImage Image = F.Chart->grab().toImage();
  // The box stands above the bar's top; its left part is clear of the text.
  const QFontMetrics FM(F.Chart->MarksFont);
  const QString T = F.Chart->MarkText(ASeri, AGrup);
  // With a text 30 wide and a font 16 high the sample lies 30 / 2 + 1 = 16 pixels left of the
  // bar's middle and 16 / 2 + 3 = 11 above its top: beside the letters but still on the box.
  return Image.pixelColor(Bar.center().x() - FM.horizontalAdvance(T) / 2 - 1, Bar.top() - FM.height() / 2 - 3);
}

} // namespace

TEST(DkGrafikF, TheFormHasTheChartAndItsDataOnTwoPagesAndKapatClosesIt) {
  TDkGrafikF F;
  F.GrafikAyarla(QStringLiteral("Şehirler"), QStringLiteral("Şehir"), Seriler(), Gruplar());
  F.show();
  Testing::Settle();
  EXPECT_TRUE(F.Chart->isVisible());
  // The header panel belongs to the embedded form; standing alone, the form is steered by its tab
  // bar.
  EXPECT_FALSE(F.PanelUst->isVisible());
  EXPECT_EQ(F.Chart->Title, QStringLiteral("Şehirler"));
  // The user picks "Grafik Verisi" on the tab bar: the grid of the values.
  QTabBar *Tabs = F.PageGrafik->findChild<QTabBar *>();
  ASSERT_NE(Tabs, nullptr);
  ASSERT_EQ(Tabs->tabText(1), QStringLiteral("Grafik Verisi"));
  // A real click on the tab is used instead of setting the page, so the test also covers that the
  // tab bar is shown and reacts.
  QTest::mouseClick(Tabs, Qt::LeftButton, {}, Tabs->tabRect(1).center());
  EXPECT_TRUE(F.Grid->isVisible());
  EXPECT_FALSE(F.Chart->isVisible());
  // The series list is on the options' second page.
  F.BtnSecenekler->click();
  QTabBar *OptionTabs = F.PageSecenekler->findChild<QTabBar *>();
  ASSERT_NE(OptionTabs, nullptr);
  QTest::mouseClick(OptionTabs, Qt::LeftButton, {}, OptionTabs->tabRect(1).center());
  EXPECT_EQ(F.PageSecenekler->ActivePage(), F.TabGrafikAlanlari);
  EXPECT_TRUE(F.SeriListe->isVisible());
  // Esc is "Kapat".
  ASSERT_TRUE(F.BtnKapat->isVisible());
  // The key goes to the form itself and not to a child, which might use Escape for its own
  // purpose.
  QTest::keyClick(&F, Qt::Key_Escape);
  Testing::Settle();
  EXPECT_FALSE(F.isVisible());
}

TEST(DkGrafikF, EmbeddedItShowsItsHeaderPanelInPlaceOfTheTabsAndHasNoKapat) {
  TDkGenelCmp Genel;
  TForm Host(nullptr);
  Host.resize(900, 620);
  TPanel *Panel = new TPanel(&Host);
  Panel->SetName(QStringLiteral("PanelGomulu"));
  Panel->SetParent(&Host);
  Panel->SetAlign(alClient);
  auto *F = new TDkGrafikF(nullptr);
  // The form is tied to its panel before it gets its data, the order the other embedded tests
  // follow too; this is what switches it to the header panel and turns "Kapat" off.
  F->ParentKontrolAyarla(Panel, &Genel);
  F->GrafikAyarla(QStringLiteral("Şehirler"), QStringLiteral("Şehir"), Seriler(), Gruplar());
  F->SetAlign(alClient);
  Host.show();
  F->show();
  Testing::Settle();
  EXPECT_TRUE(F->PanelUst->isVisible());
  EXPECT_FALSE(F->BtnKapat->isVisible());
  EXPECT_FALSE(F->BtnKapat->isEnabled());
  QTabBar *Tabs = F->PageGrafik->findChild<QTabBar *>();
  ASSERT_NE(Tabs, nullptr);
  // The tabs are hidden, not removed: the two pages still exist, and the header's buttons switch
  // between them below.
  EXPECT_FALSE(Tabs->isTabVisible(0));
  EXPECT_FALSE(Tabs->isTabVisible(1));
  EXPECT_TRUE(F->Chart->isVisible());
  Testing::SaveScreenshot(Host.grab(), QStringLiteral("grafik_gomulu.png"));
  // The header panel's buttons choose the pages and show the options.
  QTest::mouseClick(F->BtnGrafikVerisi, Qt::LeftButton);
  EXPECT_TRUE(F->Grid->isVisible());
  EXPECT_FALSE(F->Chart->isVisible());
  QTest::mouseClick(F->BtnGrafik, Qt::LeftButton);
  EXPECT_TRUE(F->Chart->isVisible());
  QTest::mouseClick(F->BtnSecenekler2, Qt::LeftButton);
  EXPECT_TRUE(F->PanelSecenekler->isVisible());
  // Esc does not close the embedded form.
  QTest::keyClick(F, Qt::Key_Escape);
  Testing::Settle();
  // As "Kapat" is disabled when embedded, Escape has nothing to trigger. Otherwise the key would
  // leave an empty place in the host window.
  EXPECT_TRUE(F->isVisible());
  // The form is deleted by hand while its panel and Genel are still there, since an embedded form
  // works with its options file when it goes.
  delete F;
}

TEST(DkGrafikF, ZeminRengiAndYaziTipiDressTheMarksAndAreKeptWhenEmbedded) {
  TDkGenelCmp Genel;
  TForm Host(nullptr);
  TPanel *Panel = new TPanel(&Host);
  Panel->SetName(QStringLiteral("PanelMarks"));
  Panel->SetParent(&Host);
  QFont Chosen(QStringLiteral("DejaVu Sans"));
  Chosen.setPointSize(15);
  Chosen.setBold(true);
  QString File;
  {
    auto *F = new TDkGrafikF(nullptr);
    F->ParentKontrolAyarla(Panel, &Genel);
    File = F->AyarDosyasi();
    QFile::remove(File);
    F->GrafikAyarla(QStringLiteral("Şehirler"), QStringLiteral("Şehir"), Seriler(), Gruplar());
    // Taken off the panel, the form is a window that can be sized and shown by itself. It remains
    // an embedded one otherwise: the options button of the header panel is used below, and
    // deleting it still writes the file in File.
    F->setParent(nullptr);
    F->resize(900, 620);
    F->show();
    QTest::mouseClick(F->BtnSecenekler2, Qt::LeftButton);
    Testing::Settle();
    ClickCheck(F->ChkGosterge);
    ASSERT_TRUE(F->Chart->MarksVisible);
    // White boxes at the start.
    EXPECT_EQ(MarkBox(*F, 3, 0), QColor(Qt::white));
    // A colour cancelled changes nothing; one confirmed goes to every mark's box.
    TModalSteps Steps{On<QColorDialog>([&](QColorDialog *D) {
                        // The steps are registered before the clicks because a click does not
                        // return until its dialog closes. They are used in this order: a colour
                        // cancelled, a colour confirmed, a font confirmed.
                        D->setCurrentColor(QColor(0, 0, 255));
                        PressDialogButton(D, QDialogButtonBox::Cancel);
                      }),
                      On<QColorDialog>([&](QColorDialog *D) {
                        D->setCurrentColor(QColor(0x20, 0xC0, 0xF0));
                        Testing::SaveScreenshot(D->grab(), QStringLiteral("grafik_zemin_rengi.png"));
                        PressDialogButton(D, QDialogButtonBox::Ok);
                      }),
                      On<QFontDialog>([&](QFontDialog *D) {
                        D->setCurrentFont(Chosen);
                        Testing::SaveScreenshot(D->grab(), QStringLiteral("grafik_yazi_tipi.png"));
                        PressDialogButton(D, QDialogButtonBox::Ok);
                      })};
    QTest::mouseClick(F->BtnZeminRengi, Qt::LeftButton);
    // The blue chosen in the first dialog must not get through, as that dialog was cancelled.
    EXPECT_EQ(F->Chart->MarksColor, clWhite);
    QTest::mouseClick(F->BtnZeminRengi, Qt::LeftButton);
    // TColor holds blue in the high byte and red in the low one, so red 20, green C0 and blue F0
    // read as F0C020. Two boxes, of different groups and series, are sampled to show that the
    // colour is not kept for a single mark.
    EXPECT_EQ(F->Chart->MarksColor, TColor(0xF0C020));
    EXPECT_EQ(MarkBox(*F, 3, 0), QColor(0x20, 0xC0, 0xF0));
    EXPECT_EQ(MarkBox(*F, 1, 1), QColor(0x20, 0xC0, 0xF0));
    QTest::mouseClick(F->BtnYaziTipi, Qt::LeftButton);
    EXPECT_TRUE(Steps.Done());
    EXPECT_EQ(F->Chart->MarksFont.pointSize(), 15);
    EXPECT_TRUE(F->Chart->MarksFont.bold());
    Testing::SaveScreenshot(F->grab(), QStringLiteral("grafik_isaretler.png"));
    // And the other marks' options.
    ClickCheck(F->ChkSeffaf);
    ClickCheck(F->ChkCokRenkli);
    F->CmbBicim->setFocus();
    // One step up leads to entry 1, so the list starts at entry 2. Using another entry than the
    // starting one matters for the check after reloading, which would otherwise pass without
    // anything having been saved.
    QTest::keyClick(F->CmbBicim, Qt::Key_Up);
    ASSERT_EQ(F->Chart->MarkStyle, 1);
    delete F;
  }
  auto *F = new TDkGrafikF(nullptr);
  F->ParentKontrolAyarla(Panel, &Genel);
  // The second form gets no data and no clicks, so whatever differs from a fresh form here was
  // read from the file that the first one wrote.
  EXPECT_EQ(F->Chart->MarksColor, TColor(0xF0C020));
  EXPECT_EQ(F->Chart->MarksFont.pointSize(), 15);
  EXPECT_TRUE(F->Chart->MarksFont.bold());
  EXPECT_TRUE(F->Chart->MarksTransparent);
  EXPECT_TRUE(F->Chart->CokRenkli);
  EXPECT_EQ(F->CmbBicim->currentText(), QStringLiteral("Yüzdelik"));
  EXPECT_EQ(F->Chart->MarkStyle, 1);
  delete F;
  // The file is removed so that a later run starts from the default colours and font; the first
  // check above expects white boxes.
  QFile::remove(File);
}

TEST(DkGrafikF, ADoubleClickColoursThePointOfTheOnlySeriesElseTheWholeSeries) {
  TDkGrafikF F;
  F.resize(900, 620);
  F.SetDefaultSeries(QStringLiteral("Adet"));
  F.GrafikAyarla(QStringLiteral("Şehirler"), QStringLiteral("Şehir"), Seriler(), Gruplar());
  F.show();
  Testing::Settle();
  auto Colour = [&](int AGrup, int ASeri) {
    // The chart is painted anew for each call, so the colour is the current one and not that of an
    // earlier picture.
    return F.Chart->grab().toImage().pixelColor(F.Chart->BarRect(AGrup, ASeri).center());
  };
  // Without a clicked point a double click asks nothing.
  DoubleClick(F.Chart, QPoint(2, 2));
  TModalSteps Steps{On<QColorDialog>([&](QColorDialog *D) {
                      // The steps are set up after the double click on the empty corner. Had that
                      // one opened a dialog, there would have been nobody to answer it.
                      D->setCurrentColor(QColor(0, 0, 255));
                      PressDialogButton(D, QDialogButtonBox::Ok);
                    }),
                    On<QColorDialog>([&](QColorDialog *D) {
                      D->setCurrentColor(QColor(255, 0, 255));
                      PressDialogButton(D, QDialogButtonBox::Ok);
                    })};
  // One series shown: Bursa's bar alone turns blue.
  DoubleClick(F.Chart, F.Chart->BarRect(2, 1).center());
  EXPECT_EQ(F.SelectedSeries, 1);
  EXPECT_EQ(Colour(2, 1), QColor(0, 0, 255));
  // İzmir's bar of the same series stays green, which tells colouring a point from colouring the
  // series.
  EXPECT_EQ(Colour(1, 1), QColor(0, 128, 0));
  // Both shown: the whole series of the clicked bar.
  F.BtnSecenekler->click();
  F.PageSecenekler->SetActivePage(F.TabGrafikAlanlari);
  F.SeriListe->setFocus();
  F.SeriListe->setCurrentRow(0);
  QTest::keyClick(F.SeriListe, Qt::Key_Space);
  // With the second series shown as well, the same double click means something else. The check
  // stops the test if the key did not get through, since the colours below would then be
  // misleading.
  ASSERT_TRUE(F.Chart->Seriler()[0].Visible);
  DoubleClick(F.Chart, F.Chart->BarRect(0, 0).center());
  EXPECT_TRUE(Steps.Done());
  EXPECT_EQ(F.SelectedSeries, 0);
  EXPECT_EQ(Colour(0, 0), QColor(255, 0, 255));
  // Antalya's bar was not clicked but belongs to the same series, so it has to change too, while
  // the bars of "Adet" keep their green. The new colour is also stored in the series, not just
  // painted.
  EXPECT_EQ(Colour(3, 0), QColor(255, 0, 255));
  EXPECT_EQ(Colour(3, 1), QColor(0, 128, 0));
  EXPECT_EQ(F.Chart->Seriler()[0].Color, TColor(0xFF00FF));
}

TEST(DkGrafikF, TheWheelZoomsAndTheRightButtonUndoesItAndRebuilds) {
  TDkGrafikF F;
  F.resize(900, 620);
  F.GrafikAyarla(QStringLiteral("Şehirler"), QStringLiteral("Şehir"), Seriler(), Gruplar());
  F.show();
  Testing::Settle();
  const QRect Before = F.Chart->BarRect(0, 0);
  // The form's steps: 120 % forward, 80 % back.
  Wheel(F.Chart, 120);
  EXPECT_DOUBLE_EQ(F.Chart->Zoom(), 1.2);
  EXPECT_GT(F.Chart->BarRect(0, 0).width(), Before.width());
  Wheel(F.Chart, -120);
  // The factors multiply: 1.2 × 0.8 = 0.96, so a notch back does not undo a notch forward. The two
  // further notches make 0.96 × 1.2 × 1.2, about 1.38, which gives the right button something to
  // undo.
  EXPECT_DOUBLE_EQ(F.Chart->Zoom(), 0.96);
  Wheel(F.Chart, 120);
  Wheel(F.Chart, 120);
  // A press while the right button is held: no zoom, the series built anew (a hidden
  // series stays hidden).
  F.Chart->SetSeriesVisible(1, false);
  // Series 1 is hidden in the chart and unticked in the list, so both agree when the series are
  // built anew, and both are checked after it.
  F.SeriListe->SetChecked(1, false);
  // The event is made by hand to say which button went down and which were held: the left one is
  // pressed while left and right are both down.
  QMouseEvent Press(QEvent::MouseButtonPress, QPointF(50, 50), F.Chart->mapToGlobal(QPointF(50, 50)), Qt::LeftButton,
                    Qt::LeftButton | Qt::RightButton, Qt::NoModifier);
  QApplication::sendEvent(F.Chart, &Press);
  EXPECT_DOUBLE_EQ(F.Chart->Zoom(), 1);
  // The height is compared with the one taken at the start, so the zoom must be gone from the bars
  // as well and not just from the number.
  EXPECT_EQ(F.Chart->BarRect(0, 0).height(), Before.height());
  EXPECT_FALSE(F.Chart->Seriler()[1].Visible);
  EXPECT_FALSE(F.SeriListe->Checked(1));
  // In full screen the chart's own wheel takes small steps.
  F.BtnTamEkran->click();
  Testing::Settle();
  Wheel(F.Chart, 120);
  // The wheel step in full screen is 2 %, where the form's own is 20 %. It starts from the zoom of
  // 1 that the right button restored.
  EXPECT_DOUBLE_EQ(F.Chart->Zoom(), 1.02);
  QTest::keyClick(F.Chart->window(), Qt::Key_Escape);
  Testing::Settle();
  EXPECT_EQ(F.Chart->window(), &F);
}

TEST(DkGrafikF, AClickOnAPointOfAnyKindShowsItsHint) {
  TDkGrafikF F;
  F.resize(900, 620);
  F.GrafikAyarla(QStringLiteral("Şehirler"), QStringLiteral("Şehir"), Seriler(), Gruplar());
  F.show();
  Testing::Settle();
  // Line, horizontal bars, points, arrows and Gantt: the mark or bar of İzmir's amount.
  for (int K : {0, 2, 3, 4, 6, 7, 8}) {
    SCOPED_TRACE(K);
    F.CmbGrafikTuru->SetItemIndex(K);
    F.ChartAyarYukle();
    // Both are set back to -1, so a click that finds nothing in this round cannot pass on the
    // values of the round before.
    F.SelectedSeries = F.ValueIndex = -1;
    const QRect R = F.Chart->ItemRect(1, 0);
    ASSERT_FALSE(R.isEmpty());
    QTest::mouseClick(F.Chart, Qt::LeftButton, {}, R.center());
    EXPECT_EQ(F.SelectedSeries, 0);
    EXPECT_EQ(F.ValueIndex, 1);
    EXPECT_EQ(F.Balloon->Description(), QStringLiteral("İzmir = 80"));
  }
  // A pie: the slice under the cursor. Ankara (120 of 395.5) begins at the top and turns
  // right; Antalya ends at the top from the left.
  F.CmbGrafikTuru->SetItemIndex(5);
  F.ChartAyarYukle();
  Testing::Settle();
  const QRect Pie = F.Chart->rect();
  int Seri = -1, Grup = -1;
  const QImage Image = F.Chart->grab().toImage();
  // Find a red (Ankara) and a blue (Antalya) pixel of the picture and click there.
  QPoint Red, Blue;
  // The search runs down from row 60 and leaves out the right 150 pixels, the side where the
  // legend stands by default. The colours must match exactly, so blended edge pixels are passed
  // over. It stops once both points are found.
  for (int Y = 60; Y < Pie.height() && (Red.isNull() || Blue.isNull()); Y += 3)
    for (int X = 0; X < Pie.width() - 150; X += 3) {
      const QColor C = Image.pixelColor(X, Y);
      if (C == QColor(255, 0, 0) && Red.isNull())
        Red = QPoint(X, Y);
      if (C == QColor(0, 0, 255) && Blue.isNull())
        Blue = QPoint(X, Y);
    }
  ASSERT_FALSE(Red.isNull());
  ASSERT_FALSE(Blue.isNull());
  // The first matching pixel from the top lies close to the slice's edge; ten pixels further right
  // and down is well inside it. ItemAt hands the series and the group back through its last two
  // arguments.
  ASSERT_TRUE(F.Chart->ItemAt(Red + QPoint(10, 10), Seri, Grup));
  EXPECT_EQ(Grup, 0);
  QTest::mouseClick(F.Chart, Qt::LeftButton, {}, Blue + QPoint(10, 10));
  EXPECT_EQ(F.ValueIndex, 3);
  EXPECT_EQ(F.Balloon->Description(), QStringLiteral("Antalya = 150"));
  // The lower left corner lies outside the pie, and there ItemAt must report no point instead of
  // the nearest slice.
  EXPECT_FALSE(F.Chart->ItemAt(QPoint(2, Pie.height() - 2), Seri, Grup));
}

TEST(DkGrafikF, AnotherKindRebuildsTheSeriesKeepingTheirChecks) {
  TDkGrafikF F;
  F.GrafikAyarla(QStringLiteral("Şehirler"), QStringLiteral("Şehir"), Seriler(), Gruplar());
  F.show();
  F.BtnSecenekler->click();
  F.PageSecenekler->SetActivePage(F.TabGrafikAlanlari);
  Testing::Settle();
  F.SeriListe->setFocus();
  F.SeriListe->setCurrentRow(0);
  QTest::keyClick(F.SeriListe, Qt::Key_Space);
  // This confirms that Space took the tick away before the kind is changed; otherwise the checks
  // after the rebuild would not show that the state was carried over.
  ASSERT_FALSE(F.Chart->Seriler()[0].Visible);
  F.PageSecenekler->SetActivePage(F.TabSecenekler);
  F.CmbGrafikTuru->setFocus();
  // One step up from "Dikey Bar", entry 1, is entry 0. Changing the kind builds the series again,
  // and their visibility has to come from the ticks in the list, not from the visible flag that
  // Seriler sets for both.
  QTest::keyClick(F.CmbGrafikTuru, Qt::Key_Up);
  ASSERT_EQ(F.Chart->GrafikTuru, 0);
  EXPECT_FALSE(F.SeriListe->Checked(0));
  EXPECT_TRUE(F.SeriListe->Checked(1));
  EXPECT_FALSE(F.Chart->Seriler()[0].Visible);
  EXPECT_TRUE(F.Chart->Seriler()[1].Visible);
}

TEST(DkGrafikF, EveryBuildRecordsItsSeriesAndTheLastPairIsFound) {
  TDkGrafikF F;
  F.GrafikAyarla(QStringLiteral("Şehirler"), QStringLiteral("Şehir"), Seriler(), Gruplar());
  ASSERT_EQ(F.FieldSeriesList.size(), 2);
  EXPECT_EQ(F.FieldSeriesList[1].FieldName, QStringLiteral("KISI"));
  F.show();
  F.CmbGrafikTuru->setFocus();
  QTest::keyClick(F.CmbGrafikTuru, Qt::Key_Down);
  // The list keeps the pairs of both builds.
  ASSERT_EQ(F.FieldSeriesList.size(), 4);
  const TDkGrafikF::TFieldSeries *P = F.FindFieldSeries(QStringLiteral("kisi"));
  ASSERT_NE(P, nullptr);
  // "KISI" is in the list at 1 and at 3. The search has to return the later one, which belongs to
  // the series now in the chart, and it ignores letter case. The result points into the list
  // itself, so it should not be kept across another build.
  EXPECT_EQ(P, &F.FieldSeriesList[3]);
  EXPECT_EQ(P->Series, 1);
  EXPECT_EQ(F.FindFieldSeries(QStringLiteral("YOK")), nullptr);
}

TEST(DkGrafikF, TheMiddleButtonScrollsAndALeftDragZoomsIntoItsRectangle) {
  TDkGrafikF F;
  F.resize(900, 620);
  F.GrafikAyarla(QStringLiteral("Şehirler"), QStringLiteral("Şehir"), Seriler(), Gruplar());
  F.show();
  Testing::Settle();
  const QRect Before = F.Chart->BarRect(0, 0);
  // The middle button drags the picture 30 pixels right and 20 down.
  QTest::mousePress(F.Chart, Qt::MiddleButton, {}, QPoint(300, 300));
  QTest::mouseMove(F.Chart, QPoint(330, 320));
  QTest::mouseRelease(F.Chart, Qt::MiddleButton, {}, QPoint(330, 320));
  // The pan is the distance between press and release, (330 - 300, 320 - 300), and the bars move
  // by it. The top edge is allowed one pixel for rounding.
  EXPECT_EQ(F.Chart->Pan(), QPointF(30, 20));
  const QRect Moved = F.Chart->BarRect(0, 0);
  EXPECT_EQ(Moved.left(), Before.left() + 30);
  EXPECT_NEAR(Moved.top(), Before.top() + 20, 1);
  // A drag to the lower right around Ankara's bar: its rectangle on the way, then the bar
  // fills more of the plot.
  F.Chart->UndoZoom();
  // UndoZoom has put the picture back to where Before was measured, so a rectangle ten pixels
  // larger than Before surrounds the bar again.
  const QRect Around = Before.adjusted(-10, -10, 10, 10);
  QTest::mousePress(F.Chart, Qt::LeftButton, {}, Around.topLeft());
  QTest::mouseMove(F.Chart, Around.bottomRight());
  // The button is still down here. The rectangle exists during the drag, and the picture taken
  // next must show its line, which is looked for at the middle of its left edge.
  EXPECT_EQ(F.Chart->ZoomRect(), QRect(Around.topLeft(), Around.bottomRight()));
  const QImage During = F.Chart->grab().toImage();
  EXPECT_EQ(During.pixelColor(Around.left(), Around.center().y()), ColorToQColor(16749867));
  QTest::mouseRelease(F.Chart, Qt::LeftButton, {}, Around.bottomRight());
  // The release is what zooms. The dragged rectangle now fills the plot, so the bar in its middle
  // is wider than before and has moved away from the left edge.
  EXPECT_GT(F.Chart->Zoom(), 1.1);
  EXPECT_GT(F.Chart->BarRect(0, 0).width(), Before.width());
  // Ankara's bar now stands about the middle of the plot.
  const QRect Zoomed = F.Chart->BarRect(0, 0);
  EXPECT_GT(Zoomed.right(), F.Chart->width() / 3);
  // A drag to the upper left undoes it.
  QTest::mousePress(F.Chart, Qt::LeftButton, {}, QPoint(400, 400));
  // The direction decides: a drag that ends above and to the left of its start resets the view,
  // whatever its size. Zoom and bar must both match the start.
  QTest::mouseMove(F.Chart, QPoint(300, 300));
  QTest::mouseRelease(F.Chart, Qt::LeftButton, {}, QPoint(300, 300));
  EXPECT_DOUBLE_EQ(F.Chart->Zoom(), 1);
  EXPECT_EQ(F.Chart->BarRect(0, 0), Before);
}

TEST(DkGrafikF, ClosingTheEmbeddedFormKeepsItsOptions) {
  TDkGenelCmp Genel;
  TForm Host(nullptr);
  TPanel *Panel = new TPanel(&Host);
  Panel->SetName(QStringLiteral("PanelKapanis"));
  Panel->SetParent(&Host);
  TDkGrafikF F;
  F.ParentKontrolAyarla(Panel, &Genel);
  QFile::remove(F.AyarDosyasi());
  F.GrafikAyarla(QStringLiteral("Şehirler"), QStringLiteral("Şehir"), Seriler(), Gruplar());
  F.CmbKonum->setFocus();
  QTest::keyClick(F.CmbKonum, Qt::Key_Down);
  // The close handler is called directly and the form lives on, so the values read below were
  // written by closing and not by the destructor.
  F.CloseEvent();
  TMemIniFile Ini(F.AyarDosyasi());
  // The stored number is the list's index, 3 for "Solda". The default of -1 makes a missing entry
  // differ from any real position.
  EXPECT_EQ(Ini.ReadInteger(QStringLiteral("Grafik"), QStringLiteral("Konum"), -1), 3);
  EXPECT_TRUE(F.Chart->hasFocus() || !F.isVisible());
  F.setParent(nullptr);
  QFile::remove(F.AyarDosyasi());
}

TEST(DkGrafikF, FooterShowGivesTheDataPageItsSummaryFooter) {
  // The loop covers both settings, so the footer is shown to depend on FooterShow, which is set
  // before GrafikAyarla fills the grid.
  for (const bool Show : {false, true}) {
    SCOPED_TRACE(Show);
    TDkGrafikF F;
    F.resize(900, 620);
    F.FooterShow = Show;
    F.GrafikAyarla(QStringLiteral("Şehirler"), QStringLiteral("Şehir"), Seriler(), Gruplar());
    F.show();
    QTest::mouseClick(F.BtnGrafikVerisi, Qt::LeftButton);
    F.PageGrafik->SetActivePage(F.TabGrafikVerisi);
    Testing::Settle();
    EXPECT_EQ(F.Grid->Dk_SummaryFooter(), Show);
    // The option alone could be set without effect, so the height the grid gives its footer is
    // checked beside it.
    EXPECT_EQ(F.Grid->FooterRect().height() > 0, Show);
    if (Show)
      Testing::SaveScreenshot(F.grab(), QStringLiteral("grafik_verisi.png"));
  }
}

TEST(DkGrafikF, F6AsksForTheNameAndSavesTheBitmapUnderItWithBMPAppended) {
  TDkGrafikF F;
  F.GrafikAyarla(QStringLiteral("Şehirler"), QStringLiteral("Şehir"), Seriler(), Gruplar());
  F.show();
  Testing::ActivateWindow(&F);
  for (const QString &Name : {QStringLiteral("klavye1"), QStringLiteral("klavye2.BMP")}) {
    SCOPED_TRACE(Name.toStdString());
    // Files from an earlier run are removed, with and without the suffix, or the checks at the end
    // could pass on old ones.
    const QString Path = Testing::Home() + Name;
    QFile::remove(Path);
    QFile::remove(Path + QStringLiteral(".BMP"));
    Testing::ActivateWindow(&F);
    QString Filter;
    TModalSteps Steps{On<QFileDialog>([&](QFileDialog *D) {
      // The filter is copied while the dialog is open, since it is gone once Return has accepted
      // the name. "fileNameEdit" is the object name inside Qt's own file dialog; a system dialog
      // would not have it.
      Filter = D->selectedNameFilter();
      auto *Edit = D->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
      ASSERT_NE(Edit, nullptr);
      Edit->setFocus();
      QTest::keyClicks(Edit, Path);
      QTest::keyClick(Edit, Qt::Key_Return);
    })};
    // The call returns after the dialog has been answered, so the steps had to be in place before
    // the key was pressed.
    QTest::keyClick(&F, Qt::Key_F6);
    EXPECT_TRUE(Steps.Done());
    EXPECT_EQ(Filter, QStringLiteral("Bitmap (*.BMP)"));
    EXPECT_TRUE(QFileInfo::exists(Path + QStringLiteral(".BMP")));
    EXPECT_TRUE(QImage(Path + QStringLiteral(".BMP"), "BMP").width() > 0);
    // No file may appear under the bare name: "klavye2.BMP" is saved as "klavye2.BMP.BMP", in line
    // with ResimKaydet. Reading the picture back above shows that the file is a real bitmap and
    // not just present.
    EXPECT_FALSE(QFileInfo::exists(Path));
  }
}

TEST(DkGrafikF, TheKeyboardWalksTheOptionsAsTheyStand) {
  TDkGrafikF F;
  F.resize(900, 620);
  F.GrafikAyarla(QStringLiteral("Şehirler"), QStringLiteral("Şehir"), Seriler(), Gruplar());
  F.show();
  Testing::ActivateWindow(&F);
  F.BtnSecenekler->click();
  F.CmbGrafikTuru->setFocus();
  Testing::Settle();
  // The list begins with the control after CmbGrafikTuru, which has the focus at the start. A
  // control added to the options panel or moved in it needs its place here too.
  const QList<QWidget *> Expected{F.CmbKonum,     F.CmbBicim,      F.Chk3Boyut, F.ScrollDerinlik, F.ScrollAci,
                                  F.ChkLegend,    F.ChkGosterge,   F.ChkCizgiGizle, F.ChkSeffaf,  F.ChkCokRenkli,
                                  F.BtnZeminRengi, F.BtnYaziTipi};
  for (int I = 0; I < Expected.size(); ++I) {
    // The key goes to whichever widget has the focus now, so the walk follows the form's real
    // order. This needs an active window: without one focusWidget returns null.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Expected[I]) << I;
  }
  // Back to the depth bar: the right arrow deepens the 3D view; Space on "Gösterge" shows
  // the marks.
  F.ScrollDerinlik->setFocus();
  const int Was = F.ScrollDerinlik->value();
  QTest::keyClick(F.ScrollDerinlik, Qt::Key_Right);
  // The start value is asserted together with the result, so 16 is known to be one step from 15
  // and not a value left by the walk through the options.
  EXPECT_EQ(Was, 15);
  EXPECT_EQ(F.Chart->Derinlik, 16);
  F.ChkGosterge->setFocus();
  QTest::keyClick(F.ChkGosterge, Qt::Key_Space);
  EXPECT_TRUE(F.Chart->MarksVisible);
}
