// The main form from its making to its close, as far as it goes without a signed-in user:
// the menu before the sign-in, one sign-in a start, a second instance, the form display
// kind, the dated error list, a close refused by an open form, and the splash.
#include "misafira/shell/tests/AnaFormFixture.h"

#include "dklib/controls/attach/DkDBDosya.h"
#include "dklib/core/dbadmin/DkDBUpdateU.h"
#include "dklib/core/general/DkMessagesU.h"
#include "misafira/database/DatabaseScripts.h"
#include "dklib/core/general/DkStorageU.h"
#include "dklib/core/log/EssExceptionClass.h"
#include "dklib/dkmailer/DkAnalyzerClient2U.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IniFiles.h"
#include "platform/ui/FileDialogs.h"
#include "testing/ModalWindow.h"
#include "testing/TestHome.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/vcl/Messages.h"
#include "misafira/shell/SplashU.h"
#include "platform/ui/ExtCtrls.h"
#include "testing/Screenshot.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPainter>
#include <QPointer>
#include <functional>

namespace {

using ShellTest::TAnaFormTesti;

// The items of the main menu a user can reach: each visible with all its parents.
QStringList Gorunenler(TMainMenu *AMenu) {
  QStringList R;
  std::function<void(TMenuItem *)> Gez = [&](TMenuItem *AItem) {
    if (!AItem->Visible())
      return;
    R << AItem->Name();
    for (int I = 0; I < AItem->Count(); ++I)
      Gez(AItem->Items(I));
  };
  for (int I = 0; I < AMenu->Items()->Count(); ++I)
    Gez(AMenu->Items()->Items(I));
  return R;
}

TEST_F(TAnaFormTesti, BeforeTheSignInOnlyKapatIsOfferedAndALateStartMessageAsksNoSecondSignIn) {
  Goster();
  EXPECT_EQ(Giris.Sayisi, 1);
  // Only "Kapat" and the menu that holds it.
  EXPECT_EQ(Gorunenler(AnaF->MainMenu1), (QStringList{QStringLiteral("YYardimMenu1"), QStringLiteral("YKapat1")}));
  EXPECT_EQ(AnaF->YKapat1->Caption(), QStringLiteral("Kapat"));
  // The activation when the sign-in dialog closes posts the start-up message again.
  PostMessage(AnaF->Handle(), WM_PROGRAMYUKLE, 0, 0);
  PostMessage(AnaF->Handle(), WM_PROGRAMYUKLE, 0, 0);
  Testing::Settle();
  EXPECT_EQ(Giris.Sayisi, 1);
  // The window stays open without a database.
  EXPECT_TRUE(AnaF->isVisible());
  EXPECT_EQ(AnaF->Caption(), QStringLiteral("Dolmatek Misafira s5.06.09"));
  EXPECT_EQ(AnaF->HeaderControlMenu->Sections()->Items(0)->Text(), QStringLiteral("Kullanıcı :"));
  AnaF->SetMenu(AnaF->MainMenu1);
  AnaF->resize(1024, 700);
  Testing::Settle();
  Testing::SaveScreenshot(AnaF->grab(), QStringLiteral("AnaF_giris_oncesi.png"));
}

TEST_F(TAnaFormTesti, AFreshWorkstationAndTheDatabaseUpdates) {
  // A fresh workstation: no MDI_TURU (display kind 1), no USTMENU (no menu bar).
  EXPECT_EQ(gDkZenvaraGenel->FormGosterimTipi, DkGenel::afgtSigdirBaslikGizle);
  EXPECT_EQ(AnaF->Menu(), nullptr);
  EXPECT_EQ(AnaF->FSAyar->FileName(), gDkZenvaraGenel->IniDizini() + QStringLiteral("ayar.ini"));
  // The update blocks of both databases go with the form.
  EXPECT_EQ(AnaF->StrAna_FB->Count(), DatabaseScripts::AnaUpdateBlocks().size());
  EXPECT_GT(AnaF->StrAna_FB->Count(), 0);
  EXPECT_EQ(AnaF->StrDosya_FB->Count(), DatabaseScripts::DosyaUpdateBlocks().size());
}

// The folder chosen last in a file dialog is kept in the workstation's settings, and the
// dialogs of the next start open there.
TEST_F(TAnaFormTesti, TheFileDialogsLastFolderIsKeptInTheWorkstationSettings) {
  const QString Arsiv = QDir::cleanPath(Testing::Home() + QStringLiteral("Belgeler/Arsiv"));
  ASSERT_TRUE(QDir().mkpath(Arsiv));
  ForgetFileDialogFolder();
  Testing::WhenModal<QFileDialog>([](QFileDialog *D) { static_cast<QDialog *>(D)->accept(); });
  EXPECT_EQ(SaveFileName(nullptr, QString(), Arsiv + QStringLiteral("/liste.xlsx"), QString(), QStringLiteral("xlsx")),
            Arsiv + QStringLiteral("/liste.xlsx"));
  const QString Ayar = gDkZenvaraGenel->IniDizini() + QStringLiteral("ayar.ini");
  EXPECT_EQ(TIniFile(Ayar).ReadString(TDkStorage::SectionName(), QStringLiteral("SON_KLASOR"), QString()), Arsiv);
  // The next start: a new main form on the same settings.
  ForgetFileDialogFolder();
  Application->SetMainForm(nullptr);
  delete AnaF;
  CreateForm<TAnaF>(Application);
  Application->SetMainForm(AnaF);
  EXPECT_EQ(FileDialogStartFolder(), Arsiv);
  ForgetFileDialogFolder();
}

TEST_F(TAnaFormTesti, ASecondInstanceOffersNoNotes) {
  // The running instance's form made as the second one's is.
  delete AnaF;
  IkinciKopya = true;
  CreateForm<TAnaF>(Application);
  Application->SetMainForm(AnaF);
  for (int I = 0; I < AnaF->YNotlar1->Count(); ++I) {
    EXPECT_FALSE(AnaF->YNotlar1->Items(I)->Visible()) << AnaF->YNotlar1->Items(I)->Name().toStdString();
    EXPECT_FALSE(AnaF->YNotlar1->Items(I)->Enabled()) << AnaF->YNotlar1->Items(I)->Name().toStdString();
  }
  EXPECT_FALSE(AnaF->NotlarKullanilir());
}

TEST_F(TAnaFormTesti, TheErrorListKeepsTheNewest751Lines) {
  const QString Dosya = gDkZenvaraGenel->IniDizini() + QStringLiteral("Error.Ini");
  TStringList Eski;
  for (int I = 1; I <= 800; ++I)
    Eski.Add(QStringLiteral("eski hata %1").arg(I));
  Eski.SaveToFile(Dosya);

  AnaF->AppEvents1Exception(AnaF, Exception(QStringLiteral("Kayıt kilitli")));
  TStringList L;
  L.LoadFromFile(Dosya);
  ASSERT_EQ(L.Count(), 751);
  EXPECT_EQ(L[0], QStringLiteral("eski hata 51"));
  EXPECT_EQ(L[749], QStringLiteral("eski hata 800"));
  EXPECT_TRUE(L[750].endsWith(QStringLiteral(" - Kayıt kilitli"))) << L[750].toStdString();
  EXPECT_EQ(AnaF->MemoHATA->Lines().size(), 751);
  // The user saw the message.
  ASSERT_EQ(Mesajlar.size(), 1);
  EXPECT_TRUE(Mesajlar.first().contains(QStringLiteral("Kayıt kilitli"))) << Mesajlar.first().toStdString();

  // While the translation files are collected nothing is written and nothing shown.
  gDkZenvaraGenel->VeritabaniDilIslemi = true;
  AnaF->AppEvents1Exception(AnaF, Exception(QStringLiteral("sessiz")));
  gDkZenvaraGenel->VeritabaniDilIslemi = false;
  TStringList Sonra;
  Sonra.LoadFromFile(Dosya);
  EXPECT_EQ(Sonra.ToStringList(), L.ToStringList());
  EXPECT_EQ(Mesajlar.size(), 1);
}

TEST_F(TAnaFormTesti, AFormThatKeepsItsChangesKeepsTheProgramUsable) {
  Goster();
  gDkZenvaraGenel->SoruSor = false;
  auto *Kart = new TForm(AnaF);
  Kart->SetName(QStringLiteral("K_DegisenF"));
  Kart->SetFormStyle(fsMDIChild);
  bool Birak = false;
  Kart->OnCloseQuery = [&Birak](TObject *, bool &CanClose) { CanClose = Birak; };
  Kart->OnClose = [](TObject *, TCloseAction &Action) { Action = caFree; };
  Kart->Show();
  Testing::Settle();

  AnaF->Close();
  Testing::Settle();
  EXPECT_TRUE(AnaF->isVisible());
  EXPECT_EQ(AnaF->MDIChildCount(), 1);
  // Usage statistics, attachments and the exception log go on.
  EXPECT_NE(AnaF->DkAnalyzerClient, nullptr);
  EXPECT_NE(gDkDBResDosya, nullptr);
  ASSERT_TRUE(AnaF->Dkexcexption);
  EXPECT_TRUE(AnaF->Dkexcexption->Active());

  // Once the form lets go the main form closes (here without ending the test program).
  Birak = true;
  Application->SetMainForm(nullptr);
  QPointer<TAnaF> Ana(AnaF);
  AnaF->Close();
  EXPECT_TRUE(Testing::WaitFor([&] { return Ana.isNull() || !Ana->isVisible(); }));
  EXPECT_EQ(AnaF ? AnaF->DkAnalyzerClient : nullptr, nullptr);
}

} // namespace

namespace {

TEST(Splash, ThePictureIsPremultipliedAndTheTextWindowGoesWithIt) {
  // The colours multiplied by alpha through the byte table (i * j div 255).
  QImage P(2, 1, QImage::Format_ARGB32);
  P.setPixel(0, 0, qRgba(255, 100, 7, 128));
  P.setPixel(1, 0, qRgba(200, 200, 200, 0));
  const QImage R = TSplashF::AlfaCarp(P);
  EXPECT_EQ(R.format(), QImage::Format_ARGB32_Premultiplied);
  EXPECT_EQ(reinterpret_cast<const QRgb *>(R.constScanLine(0))[0], qRgba(128, 50, 3, 128));
  EXPECT_EQ(reinterpret_cast<const QRgb *>(R.constScanLine(0))[1], qRgba(0, 0, 0, 0));

  QPointer<QWidget> Yazi;
  {
    auto *S = CreateForm<TSplashF>(Application);
    EXPECT_EQ(S->Image1->Picture().size(), QSize(750, 637));
    S->Show();
    Testing::Settle();
    Yazi = S->TextWindow();
    ASSERT_FALSE(Yazi.isNull());
    EXPECT_TRUE(Yazi->isVisible());
    // The window of the band the lines cover, at its place over the picture.
    EXPECT_EQ(Yazi->geometry(),
              TSplashF::YaziBandi(S->size(), ProgramAdi(), ProgramSurumu()).Alan.translated(S->pos()));
    EXPECT_TRUE(Yazi->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // The picture as the desktop shows it: the splash, then its text on top.
    QImage Ekran(S->size(), QImage::Format_ARGB32_Premultiplied);
    Ekran.fill(QColor(0x20, 0x60, 0x30));
    QPainter Boya(&Ekran);
    Boya.drawImage(0, 0, S->Premultiplied());
    Boya.drawImage(0, 0, TSplashF::YaziResmi(S->size(), ProgramAdi(), ProgramSurumu()));
    Boya.end();
    Testing::SaveScreenshot(QPixmap::fromImage(Ekran), QStringLiteral("Splash.png"));
    // Closed, the text window leaves the screen with the picture.
    S->Close();
    EXPECT_FALSE(Yazi->isVisible());
    delete S;
  }
  EXPECT_TRUE(Yazi.isNull());
}

} // namespace
