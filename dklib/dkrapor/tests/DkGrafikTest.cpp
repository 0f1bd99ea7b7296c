// The chart form: the series list with DefaultSeries, the chart kinds and the scroll bars
// of the options, the picture saved as a bitmap, and screenshots of the bar and pie kinds.
#include "dklib/dkrapor/DkGrafikU.h"

#include "dklib/controls/DkCheckListBoxU.h"
#include "dklib/core/general/DkGenelU.h"
#include "platform/ui/Forms.h"
#include "platform/ui/BalloonHint.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "testing/EventLoop.h"
#include "testing/Screenshot.h"
#include "testing/TestHome.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using DkGridGrfRapor::TGrfGrup;

QList<TDkGrafikF::TSeri> Seriler() {
  return {{QStringLiteral("Tutar"), 255}, {QStringLiteral("Adet"), 32768}};
}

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
  ASSERT_FALSE(F.Chart->BarRect(0, 1).isEmpty());
  const QImage Image = F.Chart->grab().toImage();
  EXPECT_EQ(Image.pixelColor(F.Chart->BarRect(3, 1).center()), QColor(0, 128, 0));
  // The user ticks "Tutar" in the series list (Space on its line).
  F.BtnSecenekler->click();
  ASSERT_TRUE(F.PanelSecenekler->isVisible());
  Testing::SaveScreenshot(F.grab(), QStringLiteral("grafik_secenekler.png"));
  F.SeriListe->setFocus();
  F.SeriListe->setCurrentRow(0);
  QTest::keyClick(F.SeriListe, Qt::Key_Space);
  EXPECT_TRUE(F.SeriListe->Checked(0));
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
  QTest::mouseClick(F.ScrollAci, Qt::LeftButton, {}, LeftArrow);
  EXPECT_EQ(F.ScrollAci->value(), 359);
  EXPECT_EQ(F.Chart->Rotation, 359);
  EXPECT_EQ(F.Chart->Elevation, 360);
  // "Pasta", chosen by the keyboard from "Dikey Bar".
  F.CmbGrafikTuru->setFocus();
  for (int I = 0; I < 4; ++I)
    QTest::keyClick(F.CmbGrafikTuru, Qt::Key_Down);
  ASSERT_EQ(F.CmbGrafikTuru->currentText(), QStringLiteral("Pasta"));
  EXPECT_EQ(F.Chart->GrafikTuru, 5);
  for (int I = 0; I < 30; ++I)
    QTest::mouseClick(F.ScrollAci, Qt::LeftButton, {}, LeftArrow);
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
    F.Chart->GrafikTuru = K;
    const QImage Image = F.Chart->grab().toImage();
    int Red = 0;
    for (int Y = 40; Y < Image.height(); Y += 2)
      for (int X = 0; X < Image.width(); X += 2) {
        const QColor C = Image.pixelColor(X, Y);
        Red += C.red() > 200 && C.green() < 60 && C.blue() < 60;
      }
    EXPECT_GT(Red, 3);
  }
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
  ASSERT_TRUE(F.ResimKaydet(Base + QStringLiteral(".BMP")));
  EXPECT_TRUE(QFileInfo::exists(Base + QStringLiteral(".BMP.BMP")));
  const QString File = QStandardPaths::findExecutable(QStringLiteral("file"));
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
  ASSERT_NE(Window, &F);
  EXPECT_TRUE(Window->windowFlags() & Qt::FramelessWindowHint);
  QTest::keyClick(Window, Qt::Key_Escape);
  Testing::Settle();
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
  const QRect Right = F.Chart->BarRect(3, 1);
  // "Solda" (one down), then "Üstte" (three up): the bars move right, then up and wider.
  F.CmbKonum->setFocus();
  QTest::keyClick(F.CmbKonum, Qt::Key_Down);
  EXPECT_EQ(F.Chart->LegendKonum, 3);
  const QRect Left = F.Chart->BarRect(0, 0);
  for (int I = 0; I < 3; ++I)
    QTest::keyClick(F.CmbKonum, Qt::Key_Up);
  EXPECT_EQ(F.Chart->LegendKonum, 0);
  const QRect Top = F.Chart->BarRect(0, 0);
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
    auto *F = new TDkGrafikF(nullptr);
    F->ParentKontrolAyarla(Panel, &Genel);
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
  ASSERT_TRUE(QFileInfo::exists(File));
  auto *F = new TDkGrafikF(nullptr);
  F->ParentKontrolAyarla(Panel, &Genel);
  EXPECT_EQ(F->CmbGrafikTuru->currentText(), QStringLiteral("Pasta"));
  EXPECT_EQ(F->Chart->GrafikTuru, 5);
  EXPECT_TRUE(F->Chart->MarksVisible);
  // "Varsayılan": No keeps the file; Yes deletes it when the form goes.
  EXPECT_TRUE(F->BtnVarsayilan->isVisibleTo(F));
  QStringList Asked;
  int Answer = 7;
  Genel.OnMessageHook = [&](bool &AAccept, DkGenel::TMesajHookType, const QString &AText, int &AResult) {
    Asked << AText;
    AAccept = true;
    AResult = Answer;
  };
  F->BtnVarsayilan->click();
  EXPECT_TRUE(F->SilinecekDosyaAyar.isEmpty());
  Answer = 6;
  F->BtnVarsayilan->click();
  EXPECT_EQ(F->SilinecekDosyaAyar, File);
  ASSERT_EQ(Asked.size(), 3);
  EXPECT_EQ(Asked[0], QStringLiteral("Varsayılan grafik ayarları yüklenecektir.\r\nDevam etmek istiyor musunuz?"));
  EXPECT_EQ(Asked[2], QStringLiteral("Varsayılan ayarların geçerli olabilmesi için formu yeniden açınız."));
  Genel.OnMessageHook = nullptr;
  delete F;
  EXPECT_FALSE(QFileInfo::exists(File));
  // Without a tag the name has no tag part.
  Panel->SetTag(0);
  TDkGrafikF G(nullptr);
  G.ParentKontrolAyarla(Panel, &Genel);
  EXPECT_EQ(QFileInfo(G.AyarDosyasi()).fileName(), QStringLiteral("TForm_PanelGrafik.ini"));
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
    const QRectF R = TDkGrafikF::SayfaYeri(QSize(900, 450), C.Page, 1);
    EXPECT_NEAR(R.left(), C.Where.left(), 1e-6);
    EXPECT_NEAR(R.top(), C.Where.top(), 1e-6);
    EXPECT_NEAR(R.width(), C.Where.width(), 1e-6);
    EXPECT_NEAR(R.height(), C.Where.height(), 1e-6);
  }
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

} // namespace
