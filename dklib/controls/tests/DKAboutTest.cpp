// The about box: the texts the main form gives it, shown modally; Esc and "Tamam" close it.
#include "dklib/controls/AboutU.h"
#include "dklib/controls/DKAboutU.h"
#include "dklib/core/general/DkGenelU.h"

#include "platform/rtl/Classes.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "testing/EventLoop.h"
#include "testing/ModalWindow.h"
#include "testing/Screenshot.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using Testing::WhenModal;

TEST(DKAbout, TheBoxShowsTheTextsTheMainFormGivesAndEscClosesIt) {
  TDkGenelCmp Genel;
  TDKAbout About;
  EXPECT_EQ(About.About(), QStringLiteral("s1.04"));
  About.SetCaption(QStringLiteral("Misafira Otel Yönetimi"));
  About.SetDkGenel(&Genel);
  About.SetProgramName(QStringLiteral("Misafira"));
  About.SetProgramVersion(QStringLiteral("s1.02.13"));
  TStringList Team;
  Team.Add(QStringLiteral("Proje: Ayşe Yılmaz"));
  Team.Add(QStringLiteral("Tasarım: Mehmet Öztürk"));
  About.SetTeam(&Team);
  EXPECT_EQ(About.DkGenel(), &Genel);

  QString Program, Version, Caption, Warning;
  QStringList Credits;
  bool CreditsHidden = false;
  bool Closed = false;
  WhenModal<TAboutF>([&](TAboutF *F) {
    Program = F->LabelProgram->Caption();
    Version = F->LabelVersion->Caption();
    Caption = F->Caption();
    Warning = F->PanelUyari->Caption();
    Credits = F->MemoEkip->Lines();
    CreditsHidden = F->MemoEkip->isHidden() && F->PanelEkip->isHidden();
    EXPECT_EQ(F->BtnTamam->Caption(), QStringLiteral("Tamam"));
    EXPECT_EQ(F->LabelEkip->Caption(), QStringLiteral("Yazılım Ekibi"));
    EXPECT_FALSE(Testing::SaveScreenshot(F->grab(), QStringLiteral("about_box.png")).isEmpty());
    QObject::connect(F, &QObject::destroyed, [&] { Closed = true; });
    QTest::keyClick(F, Qt::Key_Escape);
  });
  About.Execute();
  EXPECT_EQ(Program, QStringLiteral("Misafira"));
  EXPECT_EQ(Version, QStringLiteral("s1.02.13"));
  EXPECT_EQ(Caption, QStringLiteral("Misafira Otel Yönetimi"));
  // Without a warning text the panel keeps its own.
  EXPECT_EQ(Warning, QStringLiteral("Bu program telif hakları ile korunmaktadır."));
  EXPECT_EQ(Credits, (QStringList{"Proje: Ayşe Yılmaz", "Tasarım: Mehmet Öztürk"}));
  EXPECT_TRUE(CreditsHidden);
  // The form is freed when the box closes.
  EXPECT_TRUE(Closed);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(DKAbout, AWarningTextTakesThePanelAndTamamCloses) {
  TDKAbout About;
  About.SetProgramName(QStringLiteral("Misafira"));
  About.SetUyariMetni(QStringLiteral("Deneme sürümüdür."));
  QString Warning;
  WhenModal<TAboutF>([&](TAboutF *F) {
    Warning = F->PanelUyari->Caption();
    QTest::mouseClick(F->BtnTamam, Qt::LeftButton);
  });
  About.Execute();
  EXPECT_EQ(Warning, QStringLiteral("Deneme sürümüdür."));
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  // The component owns a copy of the credits.
  TStringList Team;
  Team.Add(QStringLiteral("X"));
  About.SetTeam(&Team);
  Team.Clear();
  EXPECT_EQ(About.Team()->Count(), 1);
  About.SetTeam(nullptr);
  EXPECT_EQ(About.Team()->Count(), 0);
}
