// The administrator settings store: registration, the enciphered file (and the earlier
// INI form), the hot key with the access code across instances, and the list form walked
// by keyboard and mouse.
#include "dklib/ZenvaraSirketGenel/DkAdminUserStoreListU.h"
#include "dklib/ZenvaraSirketGenel/DkAdminUserU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/util/UtilsU.h"
#include "platform/db/Fields.h"
#include "platform/db/MemData.h"
#include "platform/rtl/IniFiles.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"
#include "platform/vcl/Application.h"
#include "testing/EventLoop.h"
#include "testing/Keys.h"
#include "testing/ModalWindow.h"
#include "testing/Screenshot.h"
#include "testing/TestHome.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace DkAdminUser;
using namespace DkGenel;

namespace {

// Writes AText as it stands, in UTF-8 and not enciphered, so a test can plant an INI form or a
// damaged file. The folder is made first, as opening a file for writing does not create it. F
// closes on return, so the text is on disk before a store reads it. A failed ASSERT ends only this
// helper, not the calling test.
void WriteStore(const QString &AFileName, const QString &AText) {
  QDir().mkpath(QFileInfo(AFileName).absolutePath());
  QFile F(AFileName);
  ASSERT_TRUE(F.open(QIODevice::WriteOnly));
  F.write(AText.toUtf8());
}
// A file that cannot be opened gives a null string, which compares equal to that of an empty file.
// Tests that care about the difference ask QFile::exists.
QString ReadRaw(const QString &AFileName) {
  QFile F(AFileName);
  return F.open(QIODevice::ReadOnly) ? QString::fromUtf8(F.readAll()) : QString();
}
// The file's lines as the store wrote them.
QStringList Lines(const QString &AFileName) {
  // Splits at CR LF pairs only, so a bare CR or LF left inside a value would show up in its entry.
  // The empty part after a closing CR LF is dropped.
  return TDkGenelCmp::MadSifreCoz(ReadRaw(AFileName).trimmed(), TUtils::SocketPassword())
      .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

} // namespace

TEST(DkAdminUser, AddRefusesAKnownNameAndRaisesForOneThatDiffersByBlanks) {
  TDkAdminUser A;
  bool B1 = true, B2 = false;
  // The item is bound to the address of B1, as the PVar check below shows, so a bound variable has
  // to stay alive while its store uses it.
  TDkStoreCollectionItem *I = A.Add("Surumkontrol", "Sürüm kontrolleri", true, auVtBoolean, &B1);
  ASSERT_NE(I, nullptr);
  EXPECT_EQ(I->Name(), QStringLiteral("SURUMKONTROL"));
  // Names are kept in upper case, so this spelling meets the same item. The second call returns
  // null and leaves the first description and variable in place; B2 is not bound.
  EXPECT_EQ(A.Add("surumKONTROL", "ikinci", true, auVtBoolean, &B2), nullptr);
  EXPECT_EQ(A.DkStore().Count(), 1);
  EXPECT_EQ(A.DkStore().FindItem("SURUMKONTROL")->Aciklama(), QStringLiteral("Sürüm kontrolleri"));
  EXPECT_EQ(A.DkStore().FindItem("SURUMKONTROL")->PVar(), &B1);
  try {
    // Surrounding blanks take another path than a plain repeat: an exception. Its message quotes
    // the name trimmed but in the caller's letter case, and the count afterwards shows that no
    // half-made item stays behind.
    A.Add("  surumkontrol ", "", true, auVtBoolean, &B2);
    ADD_FAILURE() << "no exception";
  } catch (const Exception &E) {
    EXPECT_EQ(E.Message, QStringLiteral("\"surumkontrol\" adında item mevcuttur."));
  }
  EXPECT_EQ(A.DkStore().Count(), 1);
  EXPECT_EQ(A.DkStore().Items(0)->GetDisplayName(), QStringLiteral("SURUMKONTROL"));
  // An item added straight to the collection has no name yet, so a placeholder is displayed.
  EXPECT_EQ(A.DkStore().Add()->GetDisplayName(), QStringLiteral("<.....>"));
}

// Every type survives a save and a load; a text keeps its line breaks; Booleans are written
// "True"/"False"; a setting not meant for the file is never written nor read.
TEST(DkAdminUser, ValuesSurviveSaveAndLoadInTheEncipheredFile) {
  const QString File = Testing::Home() + "Settings/Ini/AHMET/AdminUser.dkf";
  // Holds the three kinds of line break, CR LF, a lone CR and a lone LF, to show how each is
  // stored.
  QString Metin = QStringLiteral("birinci satır\r\nikinci\rüçüncü\ndördüncü");
  bool Acik = true, Kapali = false, Zaman = true;
  qint32 Sayi = -42;
  qint64 Buyuk = 9000000000LL;
  double Oran = 2.75;
  {
    // The scope ends the writing store before the second one reads, so the values can pass between
    // them only through the file.
    TDkAdminUser A;
    A.SetFileName(File);
    A.Add("METIN", "", true, auVtString, &Metin);
    A.Add("ACIK", "", true, auVtBoolean, &Acik);
    A.Add("KAPALI", "", true, auVtBoolean, &Kapali);
    A.Add("FORMCREATE_TIMESTEP", "", false, auVtBoolean, &Zaman);
    A.Add("SAYI", "", true, auVtInteger, &Sayi);
    A.Add("BUYUK", "", true, auVtInt64, &Buyuk);
    A.Add("ORAN", "", true, auVtExtended, &Oran);
    A.SaveStore();
  }
  EXPECT_FALSE(ReadRaw(File).contains(QStringLiteral("METIN"))); // not readable text
  const QStringList L = Lines(File);
  // Each break becomes one ^M, the CR LF pair included, which keeps a setting on one line. The
  // entries follow the order of registration, and FORMCREATE_TIMESTEP is absent because its third
  // argument was false.
  EXPECT_EQ(L, (QStringList{QStringLiteral("METIN=birinci satır^Mikinci^Müçüncü^Mdördüncü"), "ACIK=True",
                            "KAPALI=False", "SAYI=-42", "BUYUK=9000000000", "ORAN=2.75"}));

  // The starting values differ from the saved ones, so a match proves a load. Zaman2 starts false
  // while Zaman was true, so it would change if the unsaved setting were read.
  QString Metin2;
  bool Acik2 = false, Kapali2 = true, Zaman2 = false;
  qint32 Sayi2 = 0;
  qint64 Buyuk2 = 0;
  double Oran2 = 0;
  TDkAdminUser B;
  // The file name is set before the settings are registered. No separate load call follows; the
  // variables already hold the file's values after the Add calls.
  B.SetFileName(File);
  B.Add("METIN", "", true, auVtString, &Metin2);
  B.Add("ACIK", "", true, auVtBoolean, &Acik2);
  B.Add("KAPALI", "", true, auVtBoolean, &Kapali2);
  B.Add("FORMCREATE_TIMESTEP", "", false, auVtBoolean, &Zaman2);
  B.Add("SAYI", "", true, auVtInteger, &Sayi2);
  B.Add("BUYUK", "", true, auVtInt64, &Buyuk2);
  B.Add("ORAN", "", true, auVtExtended, &Oran2);
  // Every ^M comes back as CR LF, so the original kind of break is not kept: the lone CR and the
  // lone LF both return as pairs.
  EXPECT_EQ(Metin2, QStringLiteral("birinci satır\r\nikinci\r\nüçüncü\r\ndördüncü"));
  EXPECT_TRUE(Acik2);
  EXPECT_FALSE(Kapali2);
  EXPECT_FALSE(Zaman2);
  EXPECT_EQ(Sayi2, -42);
  EXPECT_EQ(Buyuk2, 9000000000LL);
  EXPECT_DOUBLE_EQ(Oran2, 2.75);
}

// A file of the earlier INI form is read; the next save writes the enciphered form. A
// damaged file leaves the variables as they are; the change handler may alter a value.
TEST(DkAdminUser, TheEarlierIniFormIsReadOnceAndADamagedFileChangesNothing) {
  const QString File = Testing::Home() + "eski.dkf";
  WriteStore(File, "[DkAdminUser]\r\nLIMIT=42\r\nNAME=Şube\r\nACIK=1\r\n");
  TDkAdminUser A;
  // Set before the Add calls, because values are applied during registration. The handler sees the
  // variable's present value, 5, and may replace the incoming one by reference: 42 from the file
  // becomes the text "43", which is then converted to the integer 43.
  A.OnStoreChangeValue = [](TDkStoreCollectionItem *AItem, const QVariant &AOld, QVariant &ANew) {
    if (AItem->Name() == QLatin1String("LIMIT")) {
      EXPECT_EQ(AOld.toInt(), 5);
      ANew = QStringLiteral("43");
    }
  };
  A.SetFileName(File);
  qint32 Limit = 5;
  QString Ad;
  bool Acik = false;
  A.Add("LIMIT", "", true, auVtInteger, &Limit);
  A.Add("NAME", "", true, auVtString, &Ad);
  A.Add("ACIK", "", true, auVtBoolean, &Acik);
  EXPECT_EQ(Limit, 43);
  EXPECT_EQ(Ad, QStringLiteral("Şube"));
  EXPECT_TRUE(Acik);
  A.SaveStore();
  // Saving writes the variables and not the text once read: LIMIT is the handler's 43, and ACIK,
  // read as 1, is written as True. The section header is gone.
  EXPECT_EQ(Lines(File), (QStringList{"LIMIT=43", QStringLiteral("NAME=Şube"), "ACIK=True"}));

  // This text is neither an INI form nor enciphered. Registration must go through without an
  // exception, and Limit2 keeps its 7.
  WriteStore(File, "bozuk!!veri");
  TDkAdminUser B;
  B.SetFileName(File);
  qint32 Limit2 = 7;
  B.Add("LIMIT", "", true, auVtInteger, &Limit2);
  EXPECT_EQ(Limit2, 7);
}

TEST(DkAdminUser, TheGeneralComponentBindsTheFormTimingSetting) {
  TDkZenvaraGenelCmp G;
  // The login name becomes a folder in the settings path, so it is given before the components are
  // bound.
  G.LoginUserName = "AHMET";
  TDkAdminUser A;
  G.SetComponent(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, dtTimeStamp, nullptr, &A);
  EXPECT_EQ(A.FileName(), Testing::Home() + "Settings/Ini/AHMET/AdminUser.dkf");
  TDkStoreCollectionItem *I = A.DkStore().FindItem("FORMCREATE_TIMESTEP");
  ASSERT_NE(I, nullptr);
  EXPECT_FALSE(I->IniSave());
  EXPECT_EQ(I->Aciklama(), QStringLiteral("Form Açılış Zamanlarını Hesapla"));
  // The setting is bound to a field of G. G is declared before A and so destroyed after it, which
  // keeps the pointer valid for the life of the store.
  EXPECT_EQ(I->PVar(), &G.AU_FormCreateTimeStep);
}

namespace {

// The hot key pressed on a shown form; the prompt answered with ACode (empty: cancelled);
// the stores whose lists opened, in order (each list closed at once).
class TAdminKisayolTesti : public testing::Test {
protected:
  void SetUp() override {
    Form = std::make_unique<TForm>();
    Form->SetCaption(QStringLiteral("Sahibi"));
    Form->Show();
    QApplication::setActiveWindow(Form.get());
    Testing::Settle();
  }
  // Stores made in a test body are locals and are gone before this runs, so the form is destroyed
  // without them.
  void TearDown() override {
    Form.reset();
    Testing::Settle();
  }
  // Presses the hot key and answers the windows it brings up from a 5 ms timer, since code after a
  // running modal loop waits for that loop to end. AIptal alone selects cancelling; an empty ACode
  // would still be confirmed with Return.
  QList<TDkAdminUser *> Bas(const QString &ACode, bool AIptal = false) {
    Testing::Settle(); // the install messages
    QList<TDkAdminUser *> Acilan;
    QTimer Izleyici;
    Izleyici.setInterval(5);
    QObject::connect(&Izleyici, &QTimer::timeout, [&] {
      QWidget *M = QApplication::activeModalWidget();
      // The list is looked for first, so that the general form branch below does not take it for
      // the prompt.
      if (auto *L = dynamic_cast<TK_AdminUserStoreListF *>(M)) {
        // A window that has its result may still be active at the next tick. The check keeps a
        // store from being recorded twice for one showing.
        if (L->ModalResult() == mrNone) {
          Acilan << L->Store();
          L->SetModalResult(mrCancel);
        }
      } else if (auto *P = dynamic_cast<TForm *>(M); P && P->isVisible() && P->ModalResult() == mrNone) {
        PromptBaslik = P->Caption();
        auto *E = P->findChild<TEdit *>();
        ASSERT_NE(E, nullptr);
        if (E->echoMode() != QLineEdit::Password)
          return; // not masked yet
        // Cleared for each answer, so after the call the text is that of the last prompt alone.
        PromptMetni.clear();
        for (QLabel *Lb : P->findChildren<QLabel *>())
          PromptMetni += Lb->text();
        if (AIptal) {
          QTest::keyClick(E, Qt::Key_Escape);
          return;
        }
        Testing::TypeText(E, ACode);
        QTest::keyClick(E, Qt::Key_Return);
      }
    });
    Izleyici.start();
    QTest::keyClick(Form.get(), Qt::Key_A, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    // The timer runs on while pending events are handled, so a window opened late is answered too.
    Testing::Settle();
    Izleyici.stop();
    return Acilan;
  }
  std::unique_ptr<TForm> Form;
  QString PromptBaslik, PromptMetni;
};

} // namespace

TEST_F(TAdminKisayolTesti, OneEntryOpensTheListOfEveryInstanceWhoseCodeMatches) {
  TDkAdminUser A(Form.get()), B(Form.get()), C(Form.get()), Bos(Form.get());
  A.SetShortCutPass(QStringLiteral("Gizli1"));
  B.SetShortCutPass(QStringLiteral("gizli1"));
  C.SetShortCutPass(QStringLiteral("baska"));
  int Giris = 0;
  A.OnLogin = [&](TObject *) { ++Giris; };
  // Codes are compared without regard to case: GIZLI1 matches both Gizli1 and gizli1. The lists
  // open in the order the instances were made, while C and the instance without a code stay
  // closed.
  EXPECT_EQ(Bas(QStringLiteral("GIZLI1")), (QList<TDkAdminUser *>{&A, &B}));
  EXPECT_EQ(PromptBaslik, QStringLiteral("Admin Girişi"));
  EXPECT_TRUE(PromptMetni.contains(QStringLiteral("Giriş Şifresi")));
  EXPECT_EQ(Bas(QStringLiteral("baska")), QList<TDkAdminUser *>{&C});
  EXPECT_TRUE(Bas(QStringLiteral("yanlis")).isEmpty());
  EXPECT_TRUE(Bas(QStringLiteral("gizli1"), true).isEmpty()); // cancelled
  EXPECT_EQ(Bas(QStringLiteral("gizli1")), (QList<TDkAdminUser *>{&A, &B}));
  EXPECT_EQ(Giris, 1); // before the first showing only
}

TEST_F(TAdminKisayolTesti, WithoutAnInstalledCodeNoListOpens) {
  TDkAdminUser A(Form.get());
  EXPECT_TRUE(A.ShortCutPass().isEmpty());
  // An instance with an empty code is not opened by a blank entry either.
  EXPECT_TRUE(Bas(QStringLiteral(" ")).isEmpty());
  EXPECT_TRUE(Bas(QStringLiteral("x")).isEmpty());
  // The installation's code is the code of the instances made afterwards.
  QDir().mkpath(Testing::Home() + QStringLiteral("Settings"));
  {
    TMemIniFile Ini(Testing::Home() + QStringLiteral("Settings/Kurulum.ini"));
    Ini.WriteString(QStringLiteral("Kurulum"), QStringLiteral("AdminAyarErisim"), QStringLiteral("Kurulum7"));
    // The values are held in memory until this call writes them, so it has to come before B is
    // made.
    Ini.UpdateFile();
  }
  TDkAdminUser B(Form.get());
  EXPECT_EQ(B.ShortCutPass(), QStringLiteral("Kurulum7"));
  // A was made before the code was installed and keeps its empty one, so only B opens.
  EXPECT_EQ(Bas(QStringLiteral("kurulum7")), QList<TDkAdminUser *>{&B});
}

namespace {

// Runs the list form over a store with four settings, one of them not meant for the file. The form
// is shown without a modal loop, so a test can click and then read ModalResult itself.
class TAdminListeTesti : public testing::Test {
protected:
  void SetUp() override {
    File = Testing::Home() + "Settings/Ini/liste.dkf";
    Store = std::make_unique<TDkAdminUser>();
    Store->SetFileName(File);
    Store->Add("SURUMKONTROL", "Sürüm kontrolleri", true, auVtBoolean, &Surum);
    Store->Add("FORMCREATE_TIMESTEP", "Form Açılış Zamanlarını Hesapla", false, auVtBoolean, &Zaman);
    Store->Add("ACIKLAMA_METNI", "Metin", true, auVtString, &Metin);
    Store->Add("LIMIT", "Sınır", true, auVtInteger, &Limit);
    L = std::make_unique<TK_AdminUserStoreListF>(Store.get());
    L->Show();
    Testing::Settle();
  }
  void TearDown() override {
    // The form works on the store through a plain pointer and goes first. The store goes before
    // the bound members, which are declared after it and would otherwise be destroyed earlier.
    L.reset();
    Store.reset();
  }
  // Puts the grid on the row of AName, value column.
  void Satir(const QString &AName) {
    ASSERT_TRUE(L->Store_T->Locate(QStringLiteral("NAME"), AName, 0));
    L->DBGrid1->SetSelectedIndex(2);
    // The editing keys are sent to the grid, so it takes the focus back from whichever pop-up was
    // used last.
    L->DBGrid1->setFocus();
  }
  QString File;
  std::unique_ptr<TDkAdminUser> Store;
  std::unique_ptr<TK_AdminUserStoreListF> L;
  bool Surum = true, Zaman = false;
  QString Metin = QStringLiteral("eski");
  qint32 Limit = 10;
};

} // namespace

// The rows by name; a Boolean, a text and a number changed in their pop-ups; "Tamam"
// writes the variables and the file, without the setting not meant for it.
TEST_F(TAdminListeTesti, ValuesEditedInTheListAreSetAndSaved) {
  EXPECT_EQ(L->Caption(), QStringLiteral("Dolmatek Admin Ayarları"));
  QStringList Adlar;
  // The rows come sorted by name, unlike the saved file, which keeps the order of registration.
  for (L->Store_T->First(); !L->Store_T->Eof(); L->Store_T->Next())
    Adlar << L->Store_T->FieldByName(QStringLiteral("NAME"))->AsString() + QLatin1Char('/') +
                 L->Store_T->FieldByName(QStringLiteral("VARTYPE_STR"))->AsString();
  EXPECT_EQ(Adlar, (QStringList{"ACIKLAMA_METNI/String", "FORMCREATE_TIMESTEP/Boolean", "LIMIT/Integer",
                                "SURUMKONTROL/Boolean"}));

  Satir(QStringLiteral("FORMCREATE_TIMESTEP"));
  QTest::keyClick(L->DBGrid1, Qt::Key_Space);
  ASSERT_TRUE(L->RadioFalse->isVisible());
  EXPECT_TRUE(L->RadioFalse->isChecked());
  // Clicks near the left edge, on the indicator. The middle of a wide radio button can lie outside
  // the area that reacts. The choice closes the panel at once, with no further confirmation.
  QTest::mouseClick(L->RadioTrue, Qt::LeftButton, {}, QPoint(6, L->RadioTrue->height() / 2));
  EXPECT_FALSE(L->PanelDeger->isVisible());
  EXPECT_EQ(L->Store_T->FieldByName(QStringLiteral("VALUE"))->AsString(), QStringLiteral("True"));

  Satir(QStringLiteral("ACIKLAMA_METNI"));
  // A typed character opens the editor and replaces the old value: the memo holds "y" and nothing
  // of "eski". The text typed next completes it to "yeni".
  QTest::keyClick(L->DBGrid1, Qt::Key_Y);
  ASSERT_TRUE(L->MemoDeger->isVisible());
  EXPECT_EQ(L->MemoDeger->toPlainText(), QStringLiteral("y"));
  EXPECT_FALSE(Testing::SaveScreenshot(L->grab(), QStringLiteral("AdminAyarlari.png")).isEmpty());
  Testing::TypeText(L->MemoDeger, QStringLiteral("eni"));
  // Return starts a new line in the memo instead of accepting it, so the text is confirmed with
  // the button.
  QTest::keyClick(L->MemoDeger, Qt::Key_Return);
  Testing::TypeText(L->MemoDeger, QStringLiteral("satır"));
  QTest::mouseClick(L->btnMemoTamam, Qt::LeftButton);

  Satir(QStringLiteral("LIMIT"));
  QTest::keyClick(L->DBGrid1, Qt::Key_7);
  ASSERT_TRUE(L->EditSayi->isVisible());
  // The 7 that opened the editor stays and the x is not taken, which gives 75. Here Return does
  // accept the value.
  Testing::TypeText(L->EditSayi, QStringLiteral("5x"));
  QTest::keyClick(L->EditSayi, Qt::Key_Return);
  EXPECT_EQ(L->Store_T->FieldByName(QStringLiteral("VALUE"))->AsString(), QStringLiteral("75"));

  QTest::mouseClick(L->btnTamam, Qt::LeftButton);
  EXPECT_EQ(L->ModalResult(), mrOk);
  // The setting left out of the file is still set in memory; only the saved lines lack it.
  EXPECT_TRUE(Zaman);
  EXPECT_EQ(Metin, QStringLiteral("yeni\nsatır"));
  EXPECT_EQ(Limit, 75);
  EXPECT_EQ(Lines(File), (QStringList{"SURUMKONTROL=True", QStringLiteral("ACIKLAMA_METNI=yeni^Msatır"), "LIMIT=75"}));
}

TEST_F(TAdminListeTesti, CancelLeavesEverything) {
  Satir(QStringLiteral("LIMIT"));
  QTest::keyClick(L->DBGrid1, Qt::Key_3);
  // The 3 is accepted into the row, but rows reach the variables and the file only through
  // btnTamam. Limit therefore stays 10 and no file is made.
  QTest::keyClick(L->EditSayi, Qt::Key_Return);
  QTest::mouseClick(L->btnIptal, Qt::LeftButton);
  EXPECT_EQ(L->ModalResult(), mrCancel);
  EXPECT_EQ(Limit, 10);
  EXPECT_FALSE(QFile::exists(File));
}

// "Varsayılan Değerleri Yükle", Yes: the file goes and the restart message shows; No keeps it.
TEST_F(TAdminListeTesti, LoadingTheDefaultsDeletesTheFile) {
  Store->SaveStore();
  ASSERT_TRUE(QFile::exists(File));
  // The answer is arranged before the click, because the click does not return until the question
  // is closed.
  Testing::WhenModal<TForm>([](TForm *B) { B->SetModalResult(IDNO); });
  QTest::mouseClick(L->btnVarsayilan, Qt::LeftButton);
  EXPECT_TRUE(QFile::exists(File));

  QString Soru, Bilgi;
  Testing::WhenModal<TForm>([&](TForm *B) {
    for (QLabel *Lb : B->findChildren<QLabel *>())
      Soru += Lb->text();
    // The restart message appears only after Yes, while the same click is still running, so its
    // answer is arranged from inside the first handler, before the question gets its result.
    Testing::WhenModal<TForm>([&](TForm *M) {
      for (QLabel *Lb : M->findChildren<QLabel *>())
        Bilgi += Lb->text();
      M->SetModalResult(mrOk);
    });
    B->SetModalResult(IDYES);
  });
  QTest::mouseClick(L->btnVarsayilan, Qt::LeftButton);
  EXPECT_TRUE(Soru.contains(QStringLiteral("Varsayılan değerler yüklenecektir.")));
  EXPECT_TRUE(Bilgi.contains(QStringLiteral("Ayarların geçerli olabilmesi için programı yeniden başlatınız.")));
  EXPECT_FALSE(QFile::exists(File));
  // The list closes as cancelled, so its rows are not written back, and the store itself reports
  // the reset.
  EXPECT_EQ(L->ModalResult(), mrCancel);
  EXPECT_TRUE(Store->Sifirlandi());
}
