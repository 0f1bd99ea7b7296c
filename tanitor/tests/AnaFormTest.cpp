// The main form as it stands after creation: caption, header, pages, actions, the
// settings of the notification channel and their file, the banner, the about box and
// the close sequence.
#include "tanitor/tests/AnaFormFixture.h"

#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "dklib/dkmailer/DkChromium2U.h"
#include "platform/rtl/IniFiles.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Menus.h"
#include "platform/ui/ToolEdit.h"
#include "platform/ui/TrayIcon.h"
#include "platform/vcl/Timer.h"
#include "testing/ChildTest.h"
#include "testing/Keys.h"
#include "testing/LoopbackHttpServer.h"
#include "testing/TestCertificates.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QWebEngineView>

#include <csignal>
#include <cstdio>

namespace {

using TanitorTest::TAnaFormTesti;

// Adds nothing to the fixture but a name of its own. The test that starts a child process gives
// this name as text, so renaming the class means changing it there too.
class AnaFormTest : public TAnaFormTesti {};

// Almost everything here is read before the form is shown, so it is the state that creation alone
// leaves behind. Show comes at the end, for the picture.
TEST_F(AnaFormTest, CreationGivesCaptionHeaderSectionsPagesAndActions) {
  TAnaF *F = FormYap();
  EXPECT_EQ(F->Caption(), QStringLiteral("Dolmatek Tanitor Sistemi s1.02.13f"));
  EXPECT_EQ(F->DKFormHeader1->Title(), QStringLiteral("Dolmatek Tanitor Sistemi"));
  // These two colours belong to the hotel road; a test below expects another pair on the company
  // road.
  EXPECT_EQ(F->DKFormHeader1->StartColor(), ColorToQColor(13538147));
  EXPECT_EQ(F->DKFormHeader1->EndColor(), ColorToQColor(16773093));
  ASSERT_EQ(F->HeaderControlMenu->Sections()->Count(), 2);
  EXPECT_EQ(F->HeaderControlMenu->Sections()->Items(0)->Text(), QStringLiteral("Şirket :"));
  EXPECT_EQ(F->HeaderControlMenu->Sections()->Items(0)->Width(), 250);
  EXPECT_EQ(F->HeaderControlMenu->Sections()->Items(1)->Text(), QStringLiteral("Kullanıcı :"));
  EXPECT_EQ(F->HeaderControlMenu->Sections()->Items(1)->Width(), 170);
  // Pages: the two "Programcı" pages never show, "Aktarımlar" is the active one.
  EXPECT_TRUE(F->TabSheetAktarimlar->TabVisible());
  EXPECT_TRUE(F->TabSheetAktarimLoglari->TabVisible());
  EXPECT_FALSE(F->TabSheetProgramci->TabVisible());
  EXPECT_FALSE(F->TabSheetProgramci2->TabVisible());
  // Hidden because no switch file lies in the program folder here; the next test creates one.
  EXPECT_FALSE(F->TabSheetLog->TabVisible());
  EXPECT_EQ(F->PageControl->ActivePage(), F->TabSheetAktarimlar);
  EXPECT_EQ(F->GroupBoxAktarim->Caption(), QStringLiteral("Aktarım Listesi"));
  EXPECT_TRUE(F->Musteri_M->Active());
  EXPECT_FALSE(F->TimerMusteriAktar->Enabled());
  // The interval of thirty seconds is already set, but the timer stays off: creating the form must
  // not start a transfer.
  EXPECT_EQ(F->TimerMusteriAktar->Interval(), 30000);
  EXPECT_FALSE(F->EskiKayitVarmi());
  EXPECT_EQ(F->DateEditGirisTarihi->Date(), Date());
  EXPECT_EQ(F->DateEditCikisTarihi->Date(), Date());
  EXPECT_FALSE(F->KBSisLogin);
  EXPECT_FALSE(F->FCanClose);
  // While this flag is set the banner stays hidden, so after creation the panel is not visible
  // whatever the size of the window.
  EXPECT_TRUE(gUyariGizli);
  EXPECT_FALSE(F->sPanel5->Visible());
  EXPECT_FALSE(F->DevTools->Visible());
  EXPECT_EQ(F->DevTools->Width(), 0);
  // The toolbar in its order, the actions with their shortcuts.
  QStringList Dugmeler;
  // Separators are listed as "|", so the comparison covers the grouping of the buttons as well as
  // their order.
  for (int I = 0; I < F->ToolBar1->ButtonCount(); ++I)
    Dugmeler << (F->ToolBar1->Buttons(I)->Style() == tbsSeparator ? QStringLiteral("|")
                                                                  : F->ToolBar1->Buttons(I)->Caption());
  EXPECT_EQ(Dugmeler, QStringList({"Durdur", "|", "Ayarlar", "Gizle", "Hakkında", "|", "Kapat", "|"}));
  const struct {
    TAction *Action;
    const char *Caption;
    const char *ShortCut;
  } Eylemler[] = {{F->actDurdur, "Durdur", ""},       {F->actAyarlar, "Ayarlar", ""},
                  {F->actGizle, "Gizle", ""},         {F->actHakkinda, "Hakkında", ""},
                  {F->actKapat, "Kapat", "Esc"},      {F->actListele, "Listele (F2)", "F2"}};
  for (const auto &E : Eylemler) {
    EXPECT_EQ(E.Action->Caption(), QString::fromUtf8(E.Caption));
    // An empty text in the table means no shortcut, which the action reports as 0.
    EXPECT_EQ(E.Action->ShortCut(), *E.ShortCut ? TextToShortCut(QString::fromLatin1(E.ShortCut)) : TShortCut(0))
        << E.Caption;
  }
  // The login component's defaults on this form.
  const TKPasswordData &V = F->DkKPasswordAKBS->VarsayilanAyarlar;
  EXPECT_EQ(V.ServerPort, QStringLiteral("3060"));
  EXPECT_EQ(V.GuncellemePortu, QStringLiteral("3061"));
  // On the hotel road the mode of the hotel program on this desk (by default the
  // embedded database); client mode on the company roads.
  EXPECT_EQ(V.ServerCalisma, gMisafiraModu);
  EXPECT_FALSE(V.SifremiHatirla);
  EXPECT_FALSE(V.OtoGizlen);
  F->Show();
  F->resize(1100, 700);
  // The flag from creation would keep the banner hidden, so it is cleared before AfisGoster; the
  // height of 700 is above the 600 that the banner needs.
  gUyariGizli = false;
  F->AfisGoster(true);
  Testing::Settle();
  Testing::SaveScreenshot(F->grab(), QStringLiteral("tanitor_anaform.png"));
}

TEST_F(AnaFormTest, LogPageShowsOnlyWhenTheSwitchFileExistsAtCreation) {
  for (const bool Var : {false, true}) {
    // Removed at the start of each pass, so that a file left from before cannot decide the result.
    QFile::remove(Testing::Home() + QStringLiteral("akbslog.txt"));
    if (Var) {
      QFile Dosya(Testing::Home() + QStringLiteral("akbslog.txt"));
      ASSERT_TRUE(Dosya.open(QIODevice::WriteOnly));
    }
    // The file object above went out of scope with its block and is closed; the form is created
    // with the file present or absent, and the page must keep that state after the file is
    // removed.
    TAnaF *F = FormYap();
    EXPECT_EQ(F->TabSheetLog->TabVisible(), Var);
    EXPECT_EQ(F->TabSheetLog->Caption(), QStringLiteral("Log"));
    // Only the switch's presence at creation counts.
    QFile::remove(Testing::Home() + QStringLiteral("akbslog.txt"));
    EXPECT_EQ(F->TabSheetLog->TabVisible(), Var);
  }
}

TEST_F(AnaFormTest, CompanyRoadOfEditionNineHasItsOwnHeaderColours) {
  // The three globals must be set before FormYap, because the form takes its header colours and
  // loads the library while it is created.
  gMisafiraModu = false;
  gPelorinModu = true;
  gZenvaraSurumTipi = 2;
  // No accounting-integration library lies in the program folder: the core says so and
  // ends the program, which the test only counts.
  TAnaF *F = FormYap();
  EXPECT_EQ(F->DKFormHeader1->StartColor(), ColorToQColor(9260032));
  EXPECT_EQ(F->DKFormHeader1->EndColor(), ColorToQColor(15790320));
  // Bitis counts the requests to end the program. One is enough here, since creation may ask more
  // than once on its way.
  EXPECT_GE(Bitis, 1);
  EXPECT_TRUE(CekirdekMesajlari.contains(QStringLiteral("zenvaraent.dll dosyası yüklenemedi.")))
      << CekirdekMesajlari.join("|").toStdString();
}

// AyarlarTamam answers whether name, password and identity number are all filled in and a channel
// is chosen. The third case has a single blank in the password field, the fourth blanks in the
// name; both count as empty.
TEST_F(AnaFormTest, SettingsAreCompleteOnlyWithEveryTrimmedEntryAndAValidChannel) {
  TAnaF *F = FormYap();
  const struct {
    const char *Kullanici, *Sifre, *TcNo;
    int Kanal;
    bool Tamam;
    int SonKanal;
  } Cases[] = {
      {"polis1", "gizli", "12345678901", 0, true, 0},
      {"1234", "ws", "12345678901", 1, true, 1},
      {"", "gizli", "12345678901", 0, false, 0},
      {"   ", "gizli", "12345678901", 0, false, 0},
      {"polis1", " ", "12345678901", 0, false, 0},
      {"polis1", "gizli", "  ", 1, false, 1},
      // A negative channel becomes the police road.
      {"polis1", "gizli", "12345678901", -1, true, 0},
      {"", "", "", -1, false, 0},
  };
  for (const auto &C : Cases) {
    F->EditKullaniciAdi->SetText(QString::fromUtf8(C.Kullanici));
    F->EditKullaniciSifresi->SetText(QString::fromUtf8(C.Sifre));
    F->EditKullaniciTCNo->SetText(QString::fromUtf8(C.TcNo));
    F->RadioGrup_BildirimTuru->SetItemIndex(C.Kanal);
    // The channel is checked after the call: an index of -1 has become 0 by then, also in the last
    // case, where the answer is false because the entries are empty.
    EXPECT_EQ(F->AyarlarTamam(), C.Tamam) << C.Kullanici << "|" << C.Sifre << "|" << C.TcNo << "|" << C.Kanal;
    EXPECT_EQ(F->RadioGrup_BildirimTuru->ItemIndex(), C.SonKanal);
  }
  EXPECT_EQ(F->LabelKullaniciAdi->Caption(), QStringLiteral("Kullanıcı Adı"));
}

// One form sets the channel and closes, a second one reads the file that the first left. Both live
// in one process, so what the second shows must come from the file or from globals that are still
// set.
TEST_F(AnaFormTest, ChannelChoiceSetsLabelsAndLayoutAndSurvivesARestart) {
  TAnaF *F = FormYap();
  F->Show();
  Testing::Settle();
  // The gendarmerie road comes first and the police road second, so the browser and its button
  // have to disappear and then come back.
  const struct {
    int Kanal;
    const char *AdEtiketi, *SifreEtiketi;
    bool Tarayici;
  } Cases[] = {{1, "Tesis Kodu", "WebServis Şifresi", false}, {0, "Kullanıcı Adı", "Kullanıcı Şifresi", true}};
  for (const auto &C : Cases) {
    F->RadioGrup_BildirimTuru->SetItemIndex(C.Kanal);
    // The handler is called directly, in place of the user's click on the choice.
    F->RadioGrup_BildirimTuruClick(F->RadioGrup_BildirimTuru);
    EXPECT_EQ(F->LabelKullaniciAdi->Caption(), QString::fromUtf8(C.AdEtiketi));
    EXPECT_EQ(F->LabelKullaniciSifresi->Caption(), QString::fromUtf8(C.SifreEtiketi));
    // isVisibleTo asks about the state inside the form, so the answer does not depend on whether
    // the window itself is on the screen.
    EXPECT_EQ(F->DkChromium1->isVisibleTo(F), C.Tarayici);
    EXPECT_EQ(F->BtnYenile->isVisibleTo(F), C.Tarayici);
    EXPECT_FALSE(F->Splitter1->isVisibleTo(F));
    EXPECT_FALSE(F->DevTools->isVisibleTo(F));
    // With the browser the list stays at the top, 201 pixels high, and leaves the rest of the page
    // to it; without the browser the list fills the page.
    EXPECT_EQ(F->GroupBoxAktarim->Align(), C.Tarayici ? alTop : alClient);
    if (C.Tarayici) {
      EXPECT_EQ(F->GroupBoxAktarim->Height(), 201);
    }
  }
  // The gendarmerie road chosen and the program closed ...
  F->RadioGrup_BildirimTuru->SetItemIndex(1);
  F->RadioGrup_BildirimTuruClick(F->RadioGrup_BildirimTuru);
  F->EditKullaniciAdi->SetText(QStringLiteral("4711"));
  // Blanks and letters outside ASCII have to survive the sealing. Below, two words of the password
  // are searched for one by one, so a part left readable would be found as well.
  F->EditKullaniciSifresi->SetText(QStringLiteral("çok gizli şifre"));
  F->EditKullaniciTCNo->SetText(QStringLiteral("10000000146"));
  F->actKapat->Execute();
  // In the tests the end of the program is counted and not carried out, so the test can go on and
  // read the file.
  EXPECT_EQ(Bitis, 1);
  // ... keeps everything but the password readable; the password only sealed.
  const QString Dosya = Testing::Home() + QStringLiteral("Settings/Ini/FormSetting/TAnaF.ini");
  QFile Ini(Dosya);
  ASSERT_TRUE(Ini.open(QIODevice::ReadOnly)) << Dosya.toStdString();
  const QString Metin = QString::fromUtf8(Ini.readAll());
  EXPECT_TRUE(Metin.contains(QStringLiteral("4711")));
  EXPECT_TRUE(Metin.contains(QStringLiteral("10000000146")));
  EXPECT_FALSE(Metin.contains(QStringLiteral("gizli")));
  EXPECT_FALSE(Metin.contains(QStringLiteral("çok")));
  // ... and a new start on the same file comes up on that road.
  F = FormYap();
  F->Show();
  Testing::Settle();
  EXPECT_EQ(F->RadioGrup_BildirimTuru->ItemIndex(), 1);
  EXPECT_EQ(F->LabelKullaniciAdi->Caption(), QStringLiteral("Tesis Kodu"));
  EXPECT_EQ(F->LabelKullaniciSifresi->Caption(), QStringLiteral("WebServis Şifresi"));
  EXPECT_FALSE(F->DkChromium1->isVisibleTo(F));
  EXPECT_FALSE(F->BtnYenile->isVisibleTo(F));
  EXPECT_EQ(F->EditKullaniciAdi->Text(), QStringLiteral("4711"));
  // The sealed value opens again because the second form runs with the same key file; the next but
  // one test changes the key.
  EXPECT_EQ(F->EditKullaniciSifresi->Text(), QStringLiteral("çok gizli şifre"));
  EXPECT_EQ(F->EditKullaniciTCNo->Text(), QStringLiteral("10000000146"));
  EXPECT_TRUE(F->AyarlarTamam());
}

// Two passes over one file: first it does not exist, then it exists and others may read it. In
// both, creating the form must leave it without rights for others, before any setting is saved.
TEST_F(AnaFormTest, TheSettingsFileIsTheOwnersAloneAlsoWhenItWasReadableBefore) {
  const QString Dosya = Testing::Home() + QStringLiteral("Settings/Ini/FormSetting/TAnaF.ini");
  // The mask holds the rights of group and others; combined with the rights of the file it must
  // give nothing.
  const QFileDevice::Permissions Baskalari = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                             QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
  const QFileDevice::Permissions Sahibi = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
  // The first pass is about a new file, so none may be there yet.
  ASSERT_FALSE(QFile::exists(Dosya));
  const char *TcNolari[] = {"10000000146", "12345678950"};
  for (int I = 0; I < 2; ++I) {
    SCOPED_TRACE(I == 0 ? "no file before" : "a file others could read before");
    // Private from the start, before anything is written to it.
    TAnaF *F = FormYap();
    ASSERT_TRUE(QFile::exists(Dosya));
    EXPECT_EQ(QFile::permissions(Dosya) & Baskalari, QFileDevice::Permissions());
    // Taking the rights away must not cost the content: the number saved in the first pass has to
    // be read in the second.
    if (I == 1) {
      EXPECT_EQ(F->EditKullaniciTCNo->Text(), QString::fromLatin1(TcNolari[0]));
    }
    F->EditKullaniciTCNo->SetText(QString::fromLatin1(TcNolari[I]));
    F->AyarlariKaydet();
    // Written whole and still private.
    EXPECT_EQ(QFile::permissions(Dosya) & Baskalari, QFileDevice::Permissions());
    // The owner must still be able to read and write, otherwise the next start could not use the
    // file.
    EXPECT_EQ(QFile::permissions(Dosya) & Sahibi, Sahibi);
    QFile Ini(Dosya);
    ASSERT_TRUE(Ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(Ini.readAll().contains(TcNolari[I]));
    // The form is closed before the rights are opened up, so nothing it does on closing can narrow
    // them again before the next pass.
    FormuKapat();
    // As an earlier version of the program left it.
    ASSERT_TRUE(QFile::setPermissions(Dosya, Sahibi | QFileDevice::ReadGroup | QFileDevice::ReadOther));
  }
}

TEST_F(AnaFormTest, APasswordThatDoesNotOpenReadsEmpty) {
  TAnaF *F = FormYap();
  F->EditKullaniciAdi->SetText(QStringLiteral("polis1"));
  F->EditKullaniciSifresi->SetText(QStringLiteral("gizli"));
  F->AyarlariKaydet();
  // The first form is gone before the key file changes, so it cannot write anything under the new
  // key.
  delete F;
  // Another user's key (a fresh key file) cannot open what was sealed.
  SetDataProtectionKeyFileName(Testing::Home() + QStringLiteral("keys/baska.key"));
  F = FormYap();
  // The name is stored readable and does not depend on the key. The password that cannot be opened
  // comes back empty instead of raising an error, and the settings then count as incomplete.
  EXPECT_EQ(F->EditKullaniciAdi->Text(), QStringLiteral("polis1"));
  EXPECT_EQ(F->EditKullaniciSifresi->Text(), QString());
  EXPECT_FALSE(F->AyarlarTamam());
}

// The entry fields belong to the form and are only lent to the dialog, which is why the step below
// can reach them through F while the dialog is open.
TEST_F(AnaFormTest, SettingsDialogShowsTheEntriesAndItsButtons) {
  TAnaF *F = FormYap();
  F->Show();
  QString Baslik;
  // The step is registered before the action runs, because Execute does not return until the
  // dialog is closed. The click on BtnTamam at the end of the step closes it.
  Surucu.Ekle("ayarlar", TanitorTest::AyarPenceresi, [&](QWidget *W) {
    Testing::Settle();
    if (auto *H = W->findChild<TDKFormHeader *>())
      Baslik = H->Title();
    // Typing takes effect at once.
    F->EditKullaniciAdi->SetText(QStringLiteral("polis1"));
    Testing::SaveScreenshot(W->grab(), QStringLiteral("tanitor_giris_bilgileri.png"));
    F->BtnTamam->click();
  });
  F->actAyarlar->Execute();
  // Shows that the step really ran; without this check a dialog that never opened could go
  // unnoticed.
  EXPECT_TRUE(Surucu.Bitti());
  EXPECT_EQ(Baslik, QStringLiteral("Giriş Bilgileri"));
  EXPECT_EQ(F->EditKullaniciAdi->Text(), QStringLiteral("polis1"));
  EXPECT_EQ(F->BtnTema->Caption(), QStringLiteral("Tema"));
  EXPECT_EQ(F->BtnTamam->Caption(), QStringLiteral("Tamam"));
  EXPECT_EQ(F->RadioGrup_BildirimTuru->Caption(), QStringLiteral("Bildirim Türü"));
  EXPECT_EQ(F->RadioGrup_BildirimTuru->ItemsList(), QStringList({"Polis", "Jandarma"}));
  EXPECT_EQ(F->LabelKullaniciTCNo->Caption(), QStringLiteral("Kullanıcı T.C. No"));
  EXPECT_EQ(F->EditKullaniciSifresi->echoMode(), QLineEdit::Password);
  // The dialog gave the panel back.
  EXPECT_EQ(F->PanelLogin->Parent(), F->TabSheetProgramci2);
}

TEST_F(AnaFormTest, BannerKeepsToTheMinimumSizeTheHeightTheTransferPageAndItsClosePicture) {
  TAnaF *F = FormYap();
  // The form is put into the normal state first, since a maximised window would not take the sizes
  // asked for below.
  F->SetWindowState(wsNormal);
  F->Show();
  gUyariGizli = false;
  // Far below the minimum, so the window has to settle at 966 by 577 or more.
  F->resize(500, 300);
  Testing::Settle();
  EXPECT_GE(F->width(), 966);
  EXPECT_GE(F->height(), 577);
  // The limit lies at 600: at 599 the banner is hidden, at 600 it shows. The last case comes down
  // from 760 to 590 and checks that the banner also goes away again.
  const struct {
    int Yukseklik;
    bool Gorunur;
  } Cases[] = {{577, false}, {599, false}, {600, true}, {760, true}, {590, false}};
  for (const auto &C : Cases) {
    F->resize(1000, C.Yukseklik);
    Testing::Settle();
    EXPECT_EQ(F->sPanel5->Visible(), C.Gorunur) << C.Yukseklik;
  }
  F->resize(1000, 700);
  Testing::Settle();
  ASSERT_TRUE(F->sPanel5->Visible());
  // Only on "Aktarımlar".
  F->PageControl->SetActivePage(F->TabSheetAktarimLoglari);
  F->PageControlChange(F->PageControl);
  // The page is changed in code and the handler called by hand, so the banner follows the call,
  // not a click on the tab.
  EXPECT_FALSE(F->sPanel5->Visible());
  F->PageControl->SetActivePage(F->TabSheetAktarimlar);
  F->PageControlChange(F->PageControl);
  EXPECT_TRUE(F->sPanel5->Visible());
  // The close picture hides it for good: neither a resize nor the page brings it back ...
  QMouseEvent Basma(QEvent::MouseButtonPress, QPointF(8, 8), QPointF(8, 8), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QMouseEvent Birakma(QEvent::MouseButtonRelease, QPointF(8, 8), QPointF(8, 8), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  // A press followed by a release on the same point makes one click on the close picture. The
  // press reports the left button as held, the release reports none.
  QCoreApplication::sendEvent(F->Image1, &Basma);
  QCoreApplication::sendEvent(F->Image1, &Birakma);
  EXPECT_TRUE(gUyariGizli);
  EXPECT_FALSE(F->sPanel5->Visible());
  // The height of 720 would be enough for the banner, so the flag alone keeps it hidden.
  F->resize(1000, 720);
  F->PageControlChange(F->PageControl);
  Testing::Settle();
  EXPECT_FALSE(F->sPanel5->Visible());
  // ... until the two-hourly check shows it again.
  F->TimerUyariKontrol->OnTimer()(F->TimerUyariKontrol);
  // The tick of the timer respects the flag: while gUyariGizli is set nothing changes, and only
  // the tick after it is cleared brings the banner back. The handler is called directly, so the
  // test does not wait for the interval.
  EXPECT_FALSE(F->sPanel5->Visible());
  gUyariGizli = false;
  F->TimerUyariKontrol->OnTimer()(F->TimerUyariKontrol);
  EXPECT_TRUE(F->sPanel5->Visible());
  // The banner shows the notice without its last sentence.
  EXPECT_EQ(F->LabelAfis->Caption(), Tanitor::AfisMetni());
  // This word belongs to the sentence that the banner leaves out, and finding it would mean that
  // the notice was taken over whole.
  EXPECT_FALSE(F->LabelAfis->Caption().contains(QStringLiteral("onaylayınız")));
}

TEST_F(AnaFormTest, AboutBoxNamesTheProgramAndItsVersion) {
  TAnaF *F = FormYap();
  QStringList Metinler;
  // The condition accepts whatever window comes up, so the about box must be the next one to open.
  Surucu.Ekle("hakkinda", [](QWidget *) { return true; }, [&](QWidget *W) {
    Testing::Settle();
    // The texts of all labels are joined, so the test does not depend on which label carries the
    // name and which the version.
    for (QLabel *L : W->findChildren<QLabel *>())
      Metinler << L->text();
    Testing::SaveScreenshot(W->grab(), QStringLiteral("tanitor_hakkinda.png"));
    // The box has to be closed here, or Execute would not return.
    W->close();
  });
  F->actHakkinda->Execute();
  EXPECT_TRUE(Surucu.Bitti());
  const QString Hepsi = Metinler.join(QLatin1Char('\n'));
  EXPECT_TRUE(Hepsi.contains(QStringLiteral("Tanitor Sistemi"))) << Hepsi.toStdString();
  EXPECT_TRUE(Hepsi.contains(QStringLiteral("s1.02.13"))) << Hepsi.toStdString();
}

// The window and the tray icon carry the program's icon: an identity card on the header's
// blue, in the sizes a desktop asks for.
TEST_F(AnaFormTest, TheWindowAndTheTrayIconCarryTheProgramsIcon) {
  TAnaF *F = FormYap();
  const QIcon Pencere = F->windowIcon();
  ASSERT_FALSE(Pencere.isNull());
  for (const int Boyut : {16, 32, 256})
    EXPECT_TRUE(Pencere.availableSizes().contains(QSize(Boyut, Boyut))) << Boyut;
  const QIcon Tepsi = D_Genel->JvTrayIcon1->Icon();
  ASSERT_FALSE(Tepsi.isNull());
  // QIcon has no comparison of its own, so both icons are drawn at the same size and compared as
  // pictures.
  EXPECT_EQ(Tepsi.pixmap(QSize(32, 32)).toImage(), Pencere.pixmap(QSize(32, 32)).toImage());
  // The blue square with the white card in its middle, nothing in the corners.
  const QImage Resim = Pencere.pixmap(QSize(64, 64)).toImage();
  // The corner must be fully transparent. The point (32, 8) lies above the card, where blue
  // outweighs red, and (50, 45) lies on the white card.
  EXPECT_EQ(qAlpha(Resim.pixel(0, 0)), 0);
  EXPECT_GT(Resim.pixelColor(32, 8).blue(), Resim.pixelColor(32, 8).red());
  EXPECT_EQ(Resim.pixelColor(50, 45), QColor(Qt::white));
  Testing::SaveScreenshot(Pencere.pixmap(QSize(256, 256)), QStringLiteral("TanitorSimgesi256.png"));
  Testing::SaveScreenshot(Pencere.pixmap(QSize(16, 16)).scaled(128, 128), QStringLiteral("TanitorSimgesi16.png"));
}

// "Gizle" by mouse: without a notification area the window stays and says why; with one it
// goes to the tray, whose menu by mouse brings it back ("Programı Aç": the icon goes) and
// ends it ("Çıkış": the close sequence, the settings written).
TEST_F(AnaFormTest, HidingGoesToTheTrayOnlyWhereOneIsAndTheTrayMenuWorksByMouse) {
  // The destructor puts back the forced tray state and the main form. It runs even when an ASSERT
  // leaves the test early, so neither carries over into the next test.
  struct TGeri {
    ~TGeri() {
      TRxTrayIcon::SetSystemTrayAvailable(std::nullopt);
      Application->SetMainForm(nullptr);
    }
  } Geri;
  TAnaF *F = FormYap();
  // The tray's items reach the program's main form.
  Application->SetMainForm(F);
  F->Show();
  Testing::Settle();
  // The button is looked up by its component name; a wrong name or another class gives a null
  // pointer, which the next line catches.
  auto *Gizle = dynamic_cast<TToolButton *>(F->FindComponent(QStringLiteral("BtnGizle")));
  ASSERT_TRUE(Gizle);
  TRxTrayIcon *Tepsi = D_Genel->JvTrayIcon1;

  // Hidden without a tray, the window could not be brought back, so the click must leave it open
  // and show the message checked below.
  TRxTrayIcon::SetSystemTrayAvailable(false);
  QTest::mouseClick(Gizle, Qt::LeftButton);
  Testing::Settle();
  EXPECT_TRUE(F->isVisible());
  EXPECT_FALSE(Tepsi->Active());
  EXPECT_EQ(Mesaj.Mesajlar, QStringList{QStringLiteral("Bu masaüstünde bildirim alanı (sistem tepsisi) yok; gizlenen "
                                                       "program oradan geri açılamayacağı için pencere açık kalıyor.")});

  TRxTrayIcon::SetSystemTrayAvailable(true);
  // Opens the tray's menu at a fixed point and clicks the given item in it. The place of an item
  // can be read only once the menu is laid out, hence the wait. An ASSERT in here leaves the
  // lambda, not the test.
  auto Menuden = [](TMenuItem *AItem) {
    QMenu *M = D_Genel->PopupMenu1->QtMenu();
    M->popup(QPoint(300, 300));
    ASSERT_TRUE(Testing::WaitFor([M] { return M->isVisible(); }));
    const QRect Yer = M->actionGeometry(AItem->QtAction());
    ASSERT_FALSE(Yer.isEmpty());
    QTest::mouseClick(M, Qt::LeftButton, {}, Yer.center());
    Testing::Settle();
  };
  QTest::mouseClick(Gizle, Qt::LeftButton);
  Testing::Settle();
  EXPECT_FALSE(F->isVisible());
  EXPECT_TRUE(Tepsi->Active());
  Menuden(D_Genel->P1);
  EXPECT_TRUE(F->isVisible());
  EXPECT_FALSE(Tepsi->Active());
  // Activated again later (the form shown by the tray), the login does not start again.
  gIlkAktivasyon = false;
  F->FormActivate(F);
  EXPECT_FALSE(Tepsi->Active());

  QTest::mouseClick(Gizle, Qt::LeftButton);
  Testing::Settle();
  ASSERT_FALSE(F->isVisible());
  // Typed while the window is hidden: "Çıkış" from the tray must save this too.
  F->EditKullaniciAdi->SetText(QStringLiteral("polis7"));
  Menuden(D_Genel->k1);
  // The end may come only after the click has been worked off, so it is waited for.
  EXPECT_TRUE(Testing::WaitFor([this] { return Bitis == 1; }));
  EXPECT_TRUE(F->FClosing);
  QFile Ini(Testing::Home() + QStringLiteral("Settings/Ini/FormSetting/TAnaF.ini"));
  ASSERT_TRUE(Ini.open(QIODevice::ReadOnly));
  EXPECT_TRUE(Ini.readAll().contains("polis7"));
}

// The end of the session while "Giriş Bilgileri" stands open with what the user typed:
// the child (run by the test below only) opens the dialog from the toolbar, types the
// settings and chooses "Jandarma" by keys and mouse, and runs the program's loop with the
// end signals armed as Tanitor's main does; the parent sends SIGTERM. The loop ends, the
// settings file is written whole on the way out, and a new start reads it back.
TEST_F(AnaFormTest, DISABLED_AyarlarYazilmisBitisSinyaliBekler) {
  // Arms the signals before the loop starts, so that SIGTERM ends Run and does not kill the
  // process.
  Application->EndOnSignals();
  TAnaF *F = FormYap();
  F->Show();
  Testing::Settle();
  // Ctrl+A selects what the field already holds, so the typed text replaces it and is not added to
  // it.
  auto Yaz = [](QWidget *AEdit, const QString &AMetin) {
    QTest::mouseClick(AEdit, Qt::LeftButton);
    QTest::keyClick(AEdit, Qt::Key_A, Qt::ControlModifier);
    Testing::TypeText(AEdit, AMetin);
  };
  Surucu.Ekle("ayarlar", TanitorTest::AyarPenceresi, [&](QWidget *) {
    // Button 1 is "Jandarma", the second entry of the channel choice.
    QTest::mouseClick(F->RadioGrup_BildirimTuru->Buttons(1), Qt::LeftButton);
    Yaz(F->EditKullaniciAdi, QStringLiteral("4711"));
    Yaz(F->EditKullaniciSifresi, QStringLiteral("Servis-Şifresi 9"));
    Yaz(F->EditKullaniciTCNo, QStringLiteral("10000000146"));
    // Printed once the last field is filled in. The flush is needed because output into a pipe is
    // buffered and the line would otherwise stay in this process. The step does not press
    // BtnTamam, so the dialog is still open when the signal arrives.
    std::printf("HAZIR\n");
    std::fflush(stdout);
  });
  auto *Ayarlar = dynamic_cast<TToolButton *>(F->FindComponent(QStringLiteral("BtnAyarlar")));
  ASSERT_TRUE(Ayarlar);
  // The click is queued so that it happens inside the loop of Run. Clicked right here, the dialog
  // would open before Run was ever called.
  QTimer::singleShot(0, Ayarlar, [Ayarlar] { QTest::mouseClick(Ayarlar, Qt::LeftButton); });
  const int Sonuc = Application->Run();
  std::printf("BITTI %d\n", Sonuc);
  std::fflush(stdout);
  EXPECT_EQ(Sonuc, 0);
  EXPECT_TRUE(Surucu.Bitti());
  // Whole: every setting in the one file, the password only sealed, nothing left beside it.
  const QString Klasor = Testing::Home() + QStringLiteral("Settings/Ini/FormSetting/");
  QFile Ini(Klasor + QStringLiteral("TAnaF.ini"));
  ASSERT_TRUE(Ini.open(QIODevice::ReadOnly));
  const QString Metin = QString::fromUtf8(Ini.readAll());
  // For the password only the name of the entry is searched for, since its value is sealed. The
  // other three must stand readable with the values just entered.
  for (const char *Deger : {"EditKullaniciAdi.Text=4711", "EditKullaniciTCNo.Text=10000000146",
                            "RadioGrup_BildirimTuru.ItemIndex=1", "EditKullaniciSifresi="})
    EXPECT_TRUE(Metin.contains(QString::fromUtf8(Deger))) << Deger << "\n" << Metin.toStdString();
  EXPECT_FALSE(Metin.contains(QStringLiteral("Servis")));
  // The folder must hold this one file and no temporary one beside it; hidden files are listed
  // too.
  EXPECT_EQ(QDir(Klasor).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("TAnaF.ini")});
  // The next start comes up with them.
  F = FormYap();
  EXPECT_EQ(F->EditKullaniciAdi->Text(), QStringLiteral("4711"));
  EXPECT_EQ(F->EditKullaniciSifresi->Text(), QStringLiteral("Servis-Şifresi 9"));
  EXPECT_EQ(F->EditKullaniciTCNo->Text(), QStringLiteral("10000000146"));
  EXPECT_EQ(F->RadioGrup_BildirimTuru->ItemIndex(), 1);
  EXPECT_EQ(F->LabelKullaniciAdi->Caption(), QStringLiteral("Tesis Kodu"));
  EXPECT_TRUE(F->AyarlarTamam());
}

// The test above is marked DISABLED so that an ordinary run leaves it out: it would wait for a
// signal that nobody sends. Here it is started by its full name in a process of its own and must
// end with code 0 after SIGTERM.
TEST_F(AnaFormTest, SigtermWithTheSettingsTypedWritesThemWholeForTheNextStart) {
  Testing::TChildTest(QStringLiteral("AnaFormTest.DISABLED_AyarlarYazilmisBitisSinyaliBekler"))
      .ExpectSigtermEndsItWithZero(120000, 30000);
}

// The close sequence and the browser's share in it, against a loopback police site.
class AnaFormKapanisTest : public TAnaFormTesti {
protected:
  // The routes and the address have to stand before the form is created in a test. AdresYaz puts
  // the loopback server in the place of the police site, so the program's own path
  // /ProjeDosya/logout.aspx arrives here.
  void SetUp() override {
    TAnaFormTesti::SetUp();
    Sunucu.Route("/ProjeDosya/logout.aspx", 200, "<html><body>cikis</body></html>", "text/html");
    // A page of the police site that the road does not move on from (its home page opens
    // the add-guest page).
    Sunucu.Route("/ProjeDosya/sayfa.aspx", 200,
                 "<html><body>ana sayfa<script>document.addEventListener('keydown', function (e) {"
                 " if (e.keyCode === 123) window.__f12 = (window.__f12 || 0) + 1; });</script></body></html>",
                 "text/html");
    AdresYaz(QStringLiteral("POLIS"), Sunucu.Url(QString()));
  }
  // Looks through the requests received so far and compares the whole path. It tells only what has
  // already arrived, so a test waits for a request it expects and pauses before it claims that
  // none came.
  bool Istendi(const QByteArray &AYol) {
    for (const auto &R : Sunucu.Received())
      if (R.Path == AYol)
        return true;
    return false;
  }
  // The police site is an https site.
  Testing::TLoopbackHttpServer Sunucu{Testing::TestCertificates().ServerCertPem,
                                      Testing::TestCertificates().ServerKeyPem};
};

TEST_F(AnaFormKapanisTest, ClosingSignedInOnThePoliceRoadRequestsTheLogoutAndEndsAtOnce) {
  TAnaF *F = FormYap();
  F->Show();
  F->DkChromium1->Initialized();
  F->EditKullaniciAdi->SetText(QStringLiteral("polis1"));
  // Set by hand in place of a real login. Together with the police road it is what makes closing
  // ask for the logout page.
  F->KBSisLogin = true;
  F->close();
  // The process ends without waiting for the page.
  EXPECT_EQ(Bitis, 1);
  EXPECT_TRUE(F->FClosing);
  EXPECT_FALSE(F->isVisible());
  // The console handler must be taken off by the time closing is done.
  EXPECT_EQ(F->ConsoleMsg, nullptr);
  EXPECT_TRUE(Testing::WaitFor([&] { return Istendi("/ProjeDosya/logout.aspx"); }, 10000));
  // The settings were saved on the way.
  TIniFile Ini(Testing::Home() + QStringLiteral("Settings/Ini/FormSetting/TAnaF.ini"));
  EXPECT_TRUE(QFile::exists(Ini.FileName()));
  // A second request only asks again.
  F->close();
  EXPECT_EQ(Bitis, 1);
}

// Each pass misses one of the two conditions for the logout: on channel 0 nobody is signed in, on
// channel 1 the login flag is set but the road is the gendarmerie's.
TEST_F(AnaFormKapanisTest, ClosingWithoutPoliceLoginOrOnTheGendarmerieRoadRequestsNoLogout) {
  for (const int Kanal : {0, 1}) {
    TAnaF *F = FormYap();
    F->Show();
    F->DkChromium1->Initialized();
    F->RadioGrup_BildirimTuru->SetItemIndex(Kanal);
    F->KBSisLogin = Kanal == 1;
    // Set back for each pass, so that the 1 below counts this form's end alone.
    Bitis = 0;
    F->close();
    EXPECT_EQ(Bitis, 1);
  }
  // The condition is never true, so this is a plain pause; a logout request wrongly sent has time
  // to arrive before the check.
  Testing::WaitFor([] { return false; }, 500);
  EXPECT_FALSE(Istendi("/ProjeDosya/logout.aspx"));
}

TEST_F(AnaFormKapanisTest, EscEndsAtOnceWithoutTheLogoutPage) {
  TAnaF *F = FormYap();
  F->Show();
  F->DkChromium1->Initialized();
  // Signed in on purpose: the same state makes the closing test above ask for the logout page,
  // while Esc must not.
  F->KBSisLogin = true;
  F->EditKullaniciAdi->SetText(QStringLiteral("kaydedilen"));
  QKeyEvent Esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QKeyEvent EscUp(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
  F->activateWindow();
  // The key goes to the widget with the focus, as on a desktop. Where no widget has it, for
  // example when the window did not become active, the form takes the key.
  QWidget *Hedef = QApplication::focusWidget() ? QApplication::focusWidget() : F;
  QCoreApplication::sendEvent(Hedef, &Esc);
  QCoreApplication::sendEvent(Hedef, &EscUp);
  EXPECT_EQ(Bitis, 1);
  // Esc runs the action and not the close sequence, so the flag stays false, yet the settings are
  // saved as the last check shows.
  EXPECT_FALSE(F->FClosing);
  Testing::WaitFor([] { return false; }, 500);
  EXPECT_FALSE(Istendi("/ProjeDosya/logout.aspx"));
  // A file that cannot be opened gives an empty text, and the check below then fails.
  const QString Metin = [] {
    QFile Ini(Testing::Home() + QStringLiteral("Settings/Ini/FormSetting/TAnaF.ini"));
    return Ini.open(QIODevice::ReadOnly) ? QString::fromUtf8(Ini.readAll()) : QString();
  }();
  EXPECT_TRUE(Metin.contains(QStringLiteral("kaydedilen")));
}

TEST_F(AnaFormKapanisTest, ContextMenuHasOnlyTheDeveloperToolsItemAndThePaneTakesAQuarter) {
  TAnaF *F = FormYap();
  F->SetWindowState(wsNormal);
  F->Show();
  F->resize(1200, 700);
  F->DkChromium1->Initialized();
  ASSERT_TRUE(F->DkChromium1->InitializedState());
  // The return value is the HTTP status; the menu is tested on a page that has really loaded.
  ASSERT_EQ(F->DkChromium1->LoadURLWait(Sunucu.Url(QStringLiteral("/ProjeDosya/sayfa.aspx")), 10000), 200);
  auto MenuAc = [&] {
    // Raises the signal that a right click on the page would raise.
    emit F->DkChromium1->View()->customContextMenuRequested(QPoint(30, 40));
    QMenu *M = nullptr;
    EXPECT_TRUE(Testing::WaitFor([&] {
      // The popup may appear only after the signal has been handled, so it is waited for. If none
      // comes, M stays null and the ASSERT at the caller stops the test.
      M = qobject_cast<QMenu *>(QApplication::activePopupWidget());
      return M != nullptr;
    }));
    return M;
  };
  // The order matters: the single item offers the opposite of the present state, so the tools must
  // be opened by the first case before the second can close them.
  const struct {
    const char *Metin;
    int Komut;
    bool SonraAcik;
  } Cases[] = {{"Geliştirici araçlarını aç", CMD_GELISTIRICI_AC, true},
               {"Geliştirici araçlarını kapat", CMD_GELISTIRICI_KAPAT, false}};
  for (const auto &C : Cases) {
    QMenu *M = MenuAc();
    ASSERT_NE(M, nullptr);
    ASSERT_EQ(M->actions().size(), 1);
    QAction *A = M->actions().first();
    EXPECT_EQ(A->text(), QString::fromUtf8(C.Metin));
    // The action carries the number of its command as data.
    EXPECT_EQ(A->data().toInt(), C.Komut);
    A->trigger();
    // The menu is closed by hand after the trigger, otherwise the next search for a popup could
    // find this one again.
    M->close();
    ASSERT_TRUE(Testing::WaitFor([&] { return F->GelistiriciAcik() == C.SonraAcik; }, 5000)) << C.Metin;
    if (C.SonraAcik) {
      // With the form 1200 pixels wide the pane gets 300.
      EXPECT_EQ(F->DevTools->Width(), F->width() / 4);
      EXPECT_TRUE(F->Splitter1->Visible());
      EXPECT_NE(F->DkChromium1->Chromium()->DevToolsView(), nullptr);
      Testing::Settle();
      Testing::SaveScreenshot(F->grab(), QStringLiteral("tanitor_gelistirici.png"));
    } else {
      // Closing gives the full width back and also drops the view of the tools, so the next
      // opening starts with a new one.
      EXPECT_EQ(F->DevTools->Width(), 0);
      EXPECT_FALSE(F->Splitter1->Visible());
      EXPECT_EQ(F->DkChromium1->Chromium()->DevToolsView(), nullptr);
    }
  }
}

TEST_F(AnaFormKapanisTest, F12OnThePoliceRoadTogglesTheToolsAndNeverReachesThePage) {
  TAnaF *F = FormYap();
  F->Show();
  F->DkChromium1->Initialized();
  ASSERT_EQ(F->DkChromium1->LoadURLWait(Sunucu.Url(QStringLiteral("/ProjeDosya/sayfa.aspx")), 10000), 200);
  // The web view hands keyboard input to its focus proxy, so the key events are sent there and not
  // to the view.
  QWidget *Proxy = F->DkChromium1->View()->focusProxy();
  ASSERT_NE(Proxy, nullptr);
  // Sends one press and release of F12 and returns whether the press was accepted, which on the
  // police road means that the form took the key for itself.
  auto F12 = [&] {
    QKeyEvent Down(QEvent::KeyPress, Qt::Key_F12, Qt::NoModifier);
    QKeyEvent Up(QEvent::KeyRelease, Qt::Key_F12, Qt::NoModifier);
    QCoreApplication::sendEvent(Proxy, &Down);
    const bool Alindi = Down.isAccepted();
    QCoreApplication::sendEvent(Proxy, &Up);
    return Alindi;
  };
  // Police road: open, then closed again.
  EXPECT_TRUE(F12());
  ASSERT_TRUE(Testing::WaitFor([&] { return F->GelistiriciAcik(); }, 5000));
  EXPECT_EQ(F->DevTools->Width(), F->width() / 4);
  EXPECT_TRUE(F12());
  ASSERT_TRUE(Testing::WaitFor([&] { return !F->GelistiriciAcik(); }, 5000));
  EXPECT_EQ(F->DevTools->Width(), 0);
  // The page's own handler never saw it.
  EXPECT_EQ(F->DkChromium1->GetExecuteJavaScript(QStringLiteral("String(window.__f12 || 0)")), QStringLiteral("0"));
  // The gendarmerie road leaves F12 alone.
  F->RadioGrup_BildirimTuru->SetItemIndex(1);
  // Setting the index in code is followed by this call, which applies the channel to the form.
  F->BildirimTuruUygula();
  F12();
  // A pause, so that tools opened by mistake would have time to appear.
  Testing::WaitFor([] { return false; }, 300);
  EXPECT_FALSE(F->GelistiriciAcik());
  // The page counts the F12 presses that reach it. It stood at 0 after two presses on the police
  // road, so the 1 is the press just made.
  EXPECT_EQ(F->DkChromium1->GetExecuteJavaScript(QStringLiteral("String(window.__f12 || 0)")), QStringLiteral("1"));
}

TEST_F(AnaFormKapanisTest, StatusTextsShowOnlyOnThePoliceRoadAndNotWhileClosing) {
  TAnaF *F = FormYap();
  F->Show();
  F->DkChromium1->Initialized();
  ASSERT_EQ(F->DkChromium1->LoadURLWait(Sunucu.Url(QStringLiteral("/ProjeDosya/sayfa.aspx")), 10000), 200);
  // The page must have finished loading first, or its own late events could overwrite the texts
  // set below.
  ASSERT_TRUE(Testing::WaitFor([&] { return F->StatusBar1->Panels(0)->Text() == QStringLiteral("Bitti"); }, 5000))
      << F->StatusBar1->Panels(0)->Text().toStdString();
  TChromium *C = F->DkChromium1->Chromium();
  // The browser's events are called directly, so the texts can be tested without a slow page or a
  // real link.
  C->OnLoadingStateChange(C, true, false, false);
  EXPECT_TRUE(Testing::WaitFor([&] { return F->StatusBar1->Panels(0)->Text() == QStringLiteral("Yükleniyor..."); }));
  C->OnStatusMessage(C, QStringLiteral("http://127.0.0.1/x"));
  EXPECT_TRUE(Testing::WaitFor([&] { return F->StatusBar1->Panels(0)->Text() == QStringLiteral("http://127.0.0.1/x"); }));
  // Only the index changes and no handler is called: the road is looked at when an event arrives.
  F->RadioGrup_BildirimTuru->SetItemIndex(1);
  // This event reports the end of loading, which on the police road would write "Bitti". The
  // address from the message before must stay.
  C->OnLoadingStateChange(C, false, false, false);
  Testing::Settle();
  EXPECT_EQ(F->StatusBar1->Panels(0)->Text(), QStringLiteral("http://127.0.0.1/x"));
  F->RadioGrup_BildirimTuru->SetItemIndex(0);
  // Back on the police road, so that the closing flag alone holds the text back this time.
  F->FClosing = true;
  C->OnLoadingStateChange(C, false, false, false);
  Testing::Settle();
  EXPECT_EQ(F->StatusBar1->Panels(0)->Text(), QStringLiteral("http://127.0.0.1/x"));
}

} // namespace
