// The user's own menu (editor, file, built menu) and the first shortcut bar (speed bar with
// its default buttons, lock, menu pages), on a host main form with its shortcut service.
#include "dklib/navigation/K_PKFBenimMenumU.h"
#include "dklib/navigation/K_PKFKisayolCubuguU.h"

#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/general/DkMessagesU.h"
#include "dklib/navigation/DKAnaMenu2007.h"
#include "dklib/navigation/DkProjeKisayolFormU.h"
#include "dklib/navigation/DkSpeedBar.h"

#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"
#include "platform/db/MemData.h"
#include "platform/rtl/IniFiles.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/JvAppIniStorage.h"
#include "platform/ui/JvFormStorage.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/vcl/Application.h"
#include "testing/EventLoop.h"
#include "testing/QtPrinters.h"
#include "testing/ModalWindow.h"
#include "testing/Screenshot.h"
#include "testing/TestHome.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QPushButton>
#include <QListWidget>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The host main form: a small menu tree in which running a command just writes its name to
// Calisan. The editor's choice list, the built menu and the shortcut bar all draw on this tree, so
// a change here shifts the expected lists, section counts and button places in the tests.
class TBmAnaF : public TForm {
public:
  TBmAnaF(TComponent *AOwner, TDkGenelCmp *AGenel) : TForm(AOwner) {
    SetName(QStringLiteral("AnaF"));
    MainMenu1 = new TMainMenu(this);
    MainMenu1->SetName(QStringLiteral("MainMenu1"));
    Resimler = new TImageList(this);
    Resimler->SetSize(32, 32);
    // Ten plain squares whose hues are 36 degrees apart, 0 to 324, so that icons can be told from
    // each other in the screenshots.
    for (int I = 0; I < 10; ++I) {
      QPixmap P(32, 32);
      P.fill(QColor::fromHsv(I * 36, 180, 220));
      Resimler->Add(P);
    }
    MainMenu1->SetImages(Resimler);
    TMenuItem *Dosya = Ekle(MainMenu1->Items(), "Dosya1", "&Dosya", 2, false);
    Ekle(Dosya, "Ayarlar1", "Ayarlar", 0);
    TMenuItem *Rez = Ekle(MainMenu1->Items(), "Rezervasyon1", "&Rezervasyon", 2, false);
    Ekle(Rez, "Alfa1", "Alfa Kaydı", 0)->SetImageIndex(1);
    Ekle(Rez, "Beta1", "Beta Listesi", 65)->SetImageIndex(2);
    // Tag 66 does not travel with the command: in the built menu this entry, placed on the left,
    // shows no tag at all.
    Ekle(Rez, "Gama1", "Şube Raporu", 66)->SetImageIndex(3);
    // A submenu with no handler. Its child Delta1 turns up in the choice list and in the bar's
    // section, while the submenu itself does not.
    TMenuItem *Alt = Ekle(Rez, "RezAlt1", "Diğer", 0, false);
    Ekle(Alt, "Delta1", "Delta", 0);
    // Hidden, so it must be missing from both the choice list and the bar's section.
    Ekle(Rez, "RezGizli1", "Gizli", 0)->SetVisible(false);
    TMenuItem *Yardim = Ekle(MainMenu1->Items(), "YardimMenu1", "&Yardım", 2, false);
    Ekle(Yardim, "Yardim1", "Yardım", 0)->SetShortCut(TextToShortCut(QStringLiteral("F1")));
    Ekle(Yardim, "Hakkinda1", "Hakkında", 0);
    Ekle(Yardim, "Ywww1", "Web Sitemiz", 0);
    Ekle(Yardim, "Irtibat1", "İrtibat", 0);
    Ekle(Yardim, "Kapat1", "Kapat", 0)->SetShortCut(TextToShortCut(QStringLiteral("Alt+F4")));
    BenimMenum1 = Ekle(MainMenu1->Items(), "BenimMenum1", "Benim Menüm", 0, false);
    DkPKF = new TDkProjeKisayolForm(this);
    DkPKF->SetName(QStringLiteral("DkPKF"));
    // Comes last because it takes the main menu and BenimMenum1, which must exist by then.
    DkPKF->SetComponent(AGenel, nullptr, 0, 2, MainMenu1, BenimMenum1);
  }
  // The form owns the item, which is what lets M find it by name. Pass AClick as false for an item
  // that just holds others; the rest get a handler that records their name. The handler is stored
  // in the item it captures, so the pointer does not outlive it.
  TMenuItem *Ekle(TMenuItem *AParent, const char *AName, const char *ACaption, int ATag, bool AClick = true) {
    auto *I = new TMenuItem(this);
    I->SetName(QString::fromLatin1(AName));
    I->SetCaption(QString::fromUtf8(ACaption));
    I->SetTag(ATag);
    if (AClick)
      I->OnClick = [this, I](TObject *) { Calisan << I->Name(); };
    AParent->Add(I);
    return I;
  }
  // Gives null when the form has no component of that name, for instance after a test has deleted
  // the item.
  TMenuItem *M(const char *AName) { return dynamic_cast<TMenuItem *>(FindComponent(QString::fromLatin1(AName))); }
  TMainMenu *MainMenu1;
  TImageList *Resimler;
  TMenuItem *BenimMenum1;
  TDkProjeKisayolForm *DkPKF;
  QStringList Calisan;
};

} // namespace

// Holds the host form and at most one editor (E) and one bar (K) at a time. Both forms are entered
// by hand in DkPKF, as the host would do, and both free themselves on close, so a test that closes
// one must release its pointer first.
class BenimMenum : public testing::Test {
protected:
  void SetUp() override {
    Genel = std::make_unique<TDkGenelCmp>();
    Genel->OnMessageHook = [this](bool &AAccept, DkGenel::TMesajHookType AType, const QString &AText, int &AResult) {
      Mesajlar << AText;
      AAccept = true;
      // Only the confirmation type takes Cevap, which may also be IDCANCEL; other messages get
      // IDOK.
      AResult = AType == DkGenel::mhtMesajOnay ? Cevap : IDOK;
    };
    Ana.reset(CreateForm<TBmAnaF>(nullptr, Genel.get()));
    Application->SetMainForm(Ana.get());
    Dosya = Genel->IniDizini() + QStringLiteral("MyMenus.Ini");
  }
  void TearDown() override {
    // The forms go before the host, whose shortcut service and image list they were given. The
    // application's main form is cleared before Ana is freed so that it does not point to a dead
    // form, and Genel outlives Ana, which received it at creation.
    E.reset();
    K.reset();
    Application->SetMainForm(nullptr);
    Ana.reset();
    Genel.reset();
    Testing::Settle();
  }
  // Can be called again once the earlier editor has closed and E has been released. The ASSERT
  // ends just this helper, not the test that calls it.
  void Ac() {
    E.reset(CreateForm<TK_PKFBenimMenumF>(nullptr));
    E->SetComponent(Ana->DkPKF);
    Ana->DkPKF->K_BenimMenumF = E.get();
    E->Show();
    ASSERT_TRUE(Testing::WaitFor([this] { return E->isVisible(); }));
  }
  // A new row through the navigator and the choice panel (F10 on the "Menü" column).
  void SatirEkle(const QString &ACaption, bool ASag) {
    // Because a new row goes in before the current one, rows added one after another end up in
    // reverse order: adding C, B, A gives the table A, B, C.
    E->AnaMenu_T->First(); // the user stands on the first row: the new one goes before it
    QTest::mouseClick(E->DBNavigator1->Buttons(nbInsert), Qt::LeftButton);
    E->JvDBGrid1->SetSelectedIndex(0);
    // Registered before F10 is pressed, since that key opens the panel. A caption that is not in
    // the list gives index -1, which the check on ItemIndex reports by name.
    Testing::WhenModal<TForm>([ACaption](TForm *P) {
      auto *C = P->findChild<TComboBox *>(QStringLiteral("ComboMENULIST"));
      ASSERT_NE(C, nullptr);
      C->SetItemIndex(C->Items().IndexOf(ACaption));
      ASSERT_GE(C->ItemIndex(), 0) << ACaption.toStdString();
      QTest::mouseClick(P->findChild<TButton *>(QStringLiteral("BtnTamam")), Qt::LeftButton);
    });
    QTest::keyClick(E->JvDBGrid1, Qt::Key_F10);
    // A new row starts as "Solda"; F10 on column 1 turns it to "Sağda".
    if (ASag) {
      E->JvDBGrid1->SetSelectedIndex(1);
      QTest::keyClick(E->JvDBGrid1, Qt::Key_F10);
    }
    QTest::mouseClick(E->DBNavigator1->Buttons(nbPost), Qt::LeftButton);
  }
  // Walks the table and leaves the cursor at the end, so a caller must place it again with First
  // or Last before moving or deleting a row. DisplayText gives the side in words, where the
  // field's own value for the right side is 0. Under a filter just the matching rows are listed.
  QStringList Satirlar() {
    QStringList R;
    TADMemTable *T = E->AnaMenu_T;
    T->First();
    while (!T->Eof()) {
      R << T->FieldByName(QStringLiteral("CAPTION"))->AsString() + QLatin1Char('/') +
               T->FieldByName(QStringLiteral("MENU_POSITION"))->DisplayText();
      T->Next();
    }
    return R;
  }
  // A tag other than 0 is appended, as in "Beta Listesi@65"; a separator shows as its caption "-".
  QStringList Menum() {
    QStringList R;
    for (int I = 0; I < Ana->BenimMenum1->Count(); ++I) {
      TMenuItem *M = Ana->BenimMenum1->Items(I);
      R << M->Caption() + (M->Tag() ? QStringLiteral("@%1").arg(M->Tag()) : QString());
    }
    return R;
  }

  std::unique_ptr<TDkGenelCmp> Genel;
  std::unique_ptr<TBmAnaF> Ana;
  std::unique_ptr<TK_PKFBenimMenumF> E;
  std::unique_ptr<TK_PKFKisayolCubuguF> K;
  QString Dosya;
  QStringList Mesajlar;
  int Cevap = IDYES;
};

TEST_F(BenimMenum, EditorSavesAndTheMenuIsBuilt) {
  Ana->DkPKF->BenimMenumYukle();
  EXPECT_FALSE(Ana->BenimMenum1->Visible()) << "no file: an empty, hidden menu";
  Ac();
  // The choice list: commands under visible top-level menus tagged 2, not the first one.
  QStringList Liste;
  for (int I = 0; I < E->ComboMENULIST->Items().Count(); ++I)
    Liste << E->ComboMENULIST->Items().Get(I);
  // Checked before the sort below, which would hide the order that the combo box itself has.
  EXPECT_EQ(Liste.first(), QStringLiteral("Alfa Kaydı")) << "sorted";
  // QStringList sorts by character code, so İ and Ş come after Y in the expected list.
  Liste.sort();
  EXPECT_EQ(Liste, (QStringList{"Alfa Kaydı", "Beta Listesi", "Delta", "Hakkında", "Kapat", "Web Sitemiz", "Yardım",
                                "İrtibat", "Şube Raporu"}));
  SatirEkle(QStringLiteral("Şube Raporu"), false);
  SatirEkle(QStringLiteral("Beta Listesi"), true);
  SatirEkle(QStringLiteral("Alfa Kaydı"), false);
  EXPECT_EQ(Satirlar(), (QStringList{"Alfa Kaydı/Solda", "Beta Listesi/Sağda", "Şube Raporu/Solda"}));
  EXPECT_TRUE(E->DegisiklikVar);
  EXPECT_FALSE(Testing::SaveScreenshot(E->grab(), QStringLiteral("own_menu_editor.png")).isEmpty());
  // An empty row stops its post.
  QTest::mouseClick(E->DBNavigator1->Buttons(nbInsert), Qt::LeftButton);
  QTest::mouseClick(E->DBNavigator1->Buttons(nbPost), Qt::LeftButton);
  // Index 0 is the first message of the whole test, so adding the three rows above has raised
  // none.
  EXPECT_EQ(Mesajlar.value(0), QStringLiteral("Eksik/Geçersiz bilgi girişi : Menü"));
  EXPECT_EQ(E->AnaMenu_T->State(), dsInsert);
  // The refused row is still in insert state and has to be cancelled before the filter is used.
  QTest::mouseClick(E->DBNavigator1->Buttons(nbCancel), Qt::LeftButton);
  // The filter shows one side.
  E->RadioPZFL->Buttons(2)->click();
  EXPECT_EQ(Satirlar(), QStringList{"Beta Listesi/Sağda"});
  // Button 0 brings both sides back, so the editor is saved with its full list in view.
  E->RadioPZFL->Buttons(0)->click();

  {
    // Without release the unique_ptr would delete the form a second time. The QPointer turns null
    // when the object dies, which is how the wait below sees that closing is complete.
    QPointer<QObject> G(E.release()); // it frees itself on close
    QTest::mouseClick(static_cast<TK_PKFBenimMenumF *>(G.data())->BtnKaydet, Qt::LeftButton);
    ASSERT_TRUE(Testing::WaitFor([&] { return G.isNull(); }));
  }
  EXPECT_EQ(Ana->DkPKF->K_BenimMenumF, nullptr);
  // The file: a section per row in table order, SIRA_NO left rows first; UTF-8.
  QFile F(Dosya);
  ASSERT_TRUE(F.open(QIODevice::ReadOnly));
  const QByteArray Bayt = F.readAll();
  EXPECT_TRUE(Bayt.contains(QStringLiteral("Şube^BRaporu").toUtf8())) << "UTF-8, a blank written ^B";
  // The default is an empty string, so a missing section or key fails the comparison instead of
  // passing unseen.
  TMemIniFile Ini(Dosya);
  EXPECT_EQ(Ini.ReadString(QStringLiteral("RecNo1"), QStringLiteral("NAME"), QString()), QStringLiteral("Alfa1"));
  EXPECT_EQ(Ini.ReadString(QStringLiteral("RecNo1"), QStringLiteral("SIRA_NO"), QString()), QStringLiteral("1"));
  EXPECT_EQ(Ini.ReadString(QStringLiteral("RecNo2"), QStringLiteral("NAME"), QString()), QStringLiteral("Beta1"));
  // The table order is Alfa (left), Beta (right), Şube (left). Left rows are numbered first, so
  // Alfa gets 1, Şube 2 and Beta 3, although Beta is the second section.
  EXPECT_EQ(Ini.ReadString(QStringLiteral("RecNo2"), QStringLiteral("SIRA_NO"), QString()), QStringLiteral("3"));
  EXPECT_EQ(Ini.ReadString(QStringLiteral("RecNo2"), QStringLiteral("MENU_POSITION"), QString()), QStringLiteral("0"));
  EXPECT_EQ(Ini.ReadString(QStringLiteral("RecNo3"), QStringLiteral("SIRA_NO"), QString()), QStringLiteral("2"));
  EXPECT_EQ(Ini.ReadString(QStringLiteral("RecNo3"), QStringLiteral("CAPTION"), QString()),
            QStringLiteral("Şube^BRaporu"));
  // The menu: A, C, separator, B tagged 65; each runs its command.
  EXPECT_EQ(Menum(), (QStringList{"Alfa Kaydı", "Şube Raporu", "-", "Beta Listesi@65"}));
  EXPECT_TRUE(Ana->BenimMenum1->Visible());
  // Index 3 follows two left entries and the separator. Calisan then holds "Beta1", the name of
  // the original command, so the copy in this menu passes its click on to it.
  Ana->BenimMenum1->Items(3)->Click();
  EXPECT_EQ(Ana->Calisan, QStringList{"Beta1"});
  // A command gone from the menu is dropped at the next load and skipped by the builder.
  delete Ana->M("Gama1");
  // Nothing has been saved since the deletion, so the file still has the row of Gama1; the load
  // has to leave it out.
  Ana->DkPKF->BenimMenumYukle();
  EXPECT_EQ(Menum(), (QStringList{"Alfa Kaydı", "-", "Beta Listesi@65"}));
  Ac();
  EXPECT_EQ(Satirlar(), (QStringList{"Alfa Kaydı/Solda", "Beta Listesi/Sağda"}));
  EXPECT_FALSE(E->DegisiklikVar) << "dropping rows at load is no change";
}

TEST_F(BenimMenum, MovingAndClosingWithChanges) {
  Ac();
  SatirEkle(QStringLiteral("Delta"), false);
  SatirEkle(QStringLiteral("Beta Listesi"), true);
  SatirEkle(QStringLiteral("Alfa Kaydı"), false);
  // Alfa (left), Beta (right), Delta (left): the order against which the two refused moves are
  // compared.
  const QStringList Ilk = Satirlar();
  E->AnaMenu_T->First();
  QTest::mouseClick(E->BtnYukari, Qt::LeftButton);
  EXPECT_EQ(Satirlar(), Ilk) << "the first row does not go up";
  E->AnaMenu_T->Last();
  QTest::mouseClick(E->BtnAsagi, Qt::LeftButton);
  EXPECT_EQ(Satirlar(), Ilk) << "the last row does not go down";
  E->AnaMenu_T->Last();
  QTest::mouseClick(E->BtnYukari, Qt::LeftButton);
  // Read before Satirlar moves the cursor: the current record is still Delta, so the cursor goes
  // along with the row that moved up past Beta.
  EXPECT_EQ(E->AnaMenu_T->FieldByName(QStringLiteral("CAPTION"))->AsString(), QStringLiteral("Delta"));
  EXPECT_EQ(Satirlar(), (QStringList{"Alfa Kaydı/Solda", "Delta/Solda", "Beta Listesi/Sağda"}));
  E->AnaMenu_T->First();
  QTest::mouseClick(E->BtnAsagi, Qt::LeftButton);
  EXPECT_EQ(Satirlar(), (QStringList{"Delta/Solda", "Alfa Kaydı/Solda", "Beta Listesi/Sağda"}));
  // Also the starting point for the count below: the one message found there must come from the
  // deletion.
  EXPECT_TRUE(Mesajlar.isEmpty()) << "moving asks nothing";
  // A deletion by the user asks; No keeps the row.
  Cevap = IDNO;
  QTest::mouseClick(E->DBNavigator1->Buttons(nbDelete), Qt::LeftButton);
  EXPECT_EQ(E->AnaMenu_T->RecordCount(), 3);
  EXPECT_EQ(Mesajlar.size(), 1);
  // Closing with changes: Cancel keeps the form and the changes.
  Cevap = IDCANCEL;
  QTest::keyClick(E.get(), Qt::Key_Escape);
  // Nothing visible is expected to happen, so there is no condition to wait for; pending events
  // get their turn before the form is checked to be still open.
  Testing::Settle();
  EXPECT_TRUE(E->isVisible());
  EXPECT_TRUE(E->DegisiklikVar);
  EXPECT_FALSE(QFile::exists(Dosya));
  // No closes without saving.
  Cevap = IDNO;
  // Taken before release, while E still knows the form; afterwards G is what tells that the form
  // has gone.
  QPointer<QObject> G(E.get());
  E.release()->Close();
  ASSERT_TRUE(Testing::WaitFor([&] { return G.isNull(); }));
  EXPECT_FALSE(QFile::exists(Dosya));
}

// The first shortcut bar -------------------------------------------------------------------

TEST_F(BenimMenum, FirstShortcutBar) {
  // Set before the bar is created, because the button caption checked below comes from this hint.
  Ana->M("Yardim1")->SetHint(QStringLiteral("Yardım Al"));
  Ana->M("Yardim1")->SetImageIndex(4);
  Ana->M("Hakkinda1")->SetImageIndex(5);
  // Stands for a start of the program: a new form is entered in DkPKF, sized, given its images and
  // shown, and WM_DEFAULTAYARYUKLE then has it load its settings. A second call after a close
  // plays the restart.
  auto Ac1 = [this] {
    K.reset(CreateForm<TK_PKFKisayolCubuguF>(nullptr));
    Ana->DkPKF->K_KisayolCubuguF = K.get();
    K->resize(700, 420);
    K->SetComponent(Ana->Resimler);
    K->Show();
    SendMessage(K->Handle(), WM_DEFAULTAYARYUKLE, 0, 0);
    ASSERT_TRUE(Testing::WaitFor([this] { return K->isVisible(); }));
  };
  Ac1();
  TDkSpeedBar *B = K->SpeedBar1;
  // Sections: one per visible top-level menu; buttons one level deep.
  ASSERT_EQ(B->SectionCount(), 4);
  EXPECT_EQ(B->Sections(1)->Caption, QStringLiteral("Rezervasyon"));
  QStringList Adlar;
  // Item names are the command's name plus "_SP". Delta1 sits in a submenu but is listed beside
  // the others, with no entry for RezAlt1 or the hidden command.
  for (TJvSpeedItem *I : B->Sections(1)->Items)
    Adlar << I->Name();
  EXPECT_EQ(Adlar, (QStringList{"Alfa1_SP", "Beta1_SP", "Gama1_SP", "Delta1_SP"}));
  // No saved layout: the defaults that exist, in one row.
  QStringList Gorunen;
  // The places run in steps of 60 from 4. Kapat1 stands at 184, before Irtibat1 at 244, although
  // it comes later in the menu.
  for (TJvSpeedItem *I : B->AllItems())
    if (I->Visible())
      Gorunen << QStringLiteral("%1@%2,%3").arg(I->Name()).arg(I->Left()).arg(I->Top());
  EXPECT_EQ(Gorunen, (QStringList{"Yardim1_SP@4,4", "Hakkinda1_SP@64,4", "Ywww1_SP@124,4", "Irtibat1_SP@244,4",
                                  "Kapat1_SP@184,4"}));
  // The two lists run in parallel: the button of an item is found by the item's index in AllItems.
  // The click below depends on it.
  ASSERT_EQ(B->SkinComponents.size(), B->AllItems().size());
  TJvSpeedItem *Y = B->FindItem(QStringLiteral("Yardim1_SP"));
  EXPECT_EQ(Y->BtnCaption, QStringLiteral("Yardım Al")) << "the macro table's button caption";
  // The hint is put together from the menu caption and its shortcut; the menu's own hint went to
  // BtnCaption.
  EXPECT_EQ(Y->Hint, QStringLiteral("Yardım (F1)"));
  EXPECT_EQ(Y->Caption, QStringLiteral("Yardım"));
  int Gorunur = 0;
  for (TSpeedButton *S : B->SkinComponents)
    Gorunur += S->isVisibleTo(B);
  EXPECT_EQ(Gorunur, 5);
  QTest::mouseClick(B->SkinComponents.at(B->AllItems().indexOf(Y)), Qt::LeftButton);
  EXPECT_EQ(Ana->Calisan, QStringList{"Yardim1"});

  // The menu pages: the groups, and a group's commands with the report column.
  QStringList Gruplar;
  for (TDKAnaMenu2007Item *I : K->DKAnaMenu20072->SiraliListe())
    Gruplar << I->Caption;
  EXPECT_EQ(Gruplar, (QStringList{"Dosya", "Rezervasyon", "Yardım", "Benim Menüm"}));
  // Focus on the second group, Rezervasyon, fills the other menu with that group's four commands.
  K->DKAnaMenu20072->MenuList().at(1)->SetFocus();
  ASSERT_TRUE(Testing::WaitFor([this] { return K->DKAnaMenu20071->SiraliListe().size() == 4; }));
  EXPECT_EQ(K->DKAnaMenu20071->RaporList().first()->x(), 400);
  EXPECT_EQ(K->DKAnaMenu20071->MenuList().first()->x(), 10);
  EXPECT_FALSE(Testing::SaveScreenshot(K->grab(), QStringLiteral("first_shortcut_bar.png")).isEmpty());

  // "Kilitle" disables "Düzenle" and survives a restart; so does the layout.
  EXPECT_TRUE(K->Duzenle1->Enabled());
  K->Kilitle1->QtAction()->trigger();
  EXPECT_TRUE(K->Kilitle1->Checked());
  EXPECT_FALSE(K->Duzenle1->Enabled());
  // A layout that differs from the defaults, where Kapat1 is visible. Finding it hidden after the
  // restart shows that the saved layout was read.
  B->FindItem(QStringLiteral("Kapat1_SP"))->SetVisible(false);
  B->SaveLayout();
  {
    QPointer<QObject> G(K.get());
    K.release()->Close();
    ASSERT_TRUE(Testing::WaitFor([&] { return G.isNull(); }));
  }
  EXPECT_EQ(Ana->DkPKF->K_KisayolCubuguF, nullptr);
  Ac1();
  EXPECT_TRUE(K->Kilitle1->Checked());
  EXPECT_FALSE(K->Duzenle1->Enabled());
  EXPECT_FALSE(K->SpeedBar1->FindItem(QStringLiteral("Kapat1_SP"))->Visible()) << "the saved layout, not the defaults";
  EXPECT_TRUE(K->SpeedBar1->FindItem(QStringLiteral("Irtibat1_SP"))->Visible());
  // Locked: a double click on the bar opens no customisation.
  QTest::mouseDClick(K->SpeedBar1, Qt::LeftButton, {}, QPoint(650, 30));
  // The double click fell at x 650, to the right of the buttons. Events are run first, so a window
  // that was about to open would be seen here.
  Testing::Settle();
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  // KisayolCubuguMenuYenile rebuilds the commands of the last group.
  K->DKAnaMenu20072->MenuList().at(1)->SetFocus();
  ASSERT_TRUE(Testing::WaitFor([this] { return K->DKAnaMenu20071->SiraliListe().size() == 4; }));
  // The page still lists four commands after this; it is the refresh call that brings it to three.
  Ana->M("Delta1")->SetVisible(false);
  Ana->DkPKF->KisayolCubuguMenuYenile();
  EXPECT_EQ(K->DKAnaMenu20071->SiraliListe().size(), 3);
}

// Dragging a button of the first bar: unlocked it moves and the layout is kept at once (a
// restart shows it there); locked it stays.
TEST_F(BenimMenum, FirstShortcutBarDraggedButton) {
  auto Ac1 = [this] {
    K.reset(CreateForm<TK_PKFKisayolCubuguF>(nullptr));
    Ana->DkPKF->K_KisayolCubuguF = K.get();
    K->resize(700, 420);
    K->SetComponent(Ana->Resimler);
    K->Show();
    SendMessage(K->Handle(), WM_DEFAULTAYARYUKLE, 0, 0);
    ASSERT_TRUE(Testing::WaitFor([this] { return K->isVisible(); }));
  };
  // AHedef is in the bar's coordinates, while QTest wants those of the button. Yerel converts anew
  // on each use, so the release point is right even if the button has moved in between. The button
  // is held at 20,20, so its corner ends up 20 pixels left of and above the pointer.
  auto Surukle = [this](const char *AItem, QPoint AHedef) {
    TDkSpeedBar *B = K->SpeedBar1;
    TSpeedButton *S = B->SkinComponents.at(B->AllItems().indexOf(B->FindItem(QString::fromLatin1(AItem))));
    auto Yerel = [&](QPoint P) { return S->mapFromGlobal(B->mapToGlobal(P)); };
    QTest::mousePress(S, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseMove(S, QPoint(35, 22));
    QTest::mouseMove(S, Yerel(AHedef));
    QTest::mouseRelease(S, Qt::LeftButton, {}, Yerel(AHedef));
  };
  // Reads the place from the layout item, not from the button on screen, which is checked
  // separately after the first drag.
  auto Yer = [this](const char *AItem) {
    TJvSpeedItem *I = K->SpeedBar1->FindItem(QString::fromLatin1(AItem));
    return QStringLiteral("%1,%2").arg(I->Left()).arg(I->Top());
  };
  Ac1();
  ASSERT_EQ(Yer("Yardim1_SP"), QStringLiteral("4,4"));
  // Let go at x 500: the grid place 484 (grabbed at 20).
  Surukle("Yardim1_SP", QPoint(500, 30));
  // 500 less the grab point of 20 is 480; the nearest place in steps of 60 from 4 is 4 + 8 * 60 =
  // 484.
  EXPECT_EQ(Yer("Yardim1_SP"), QStringLiteral("484,4"));
  EXPECT_TRUE(Ana->Calisan.isEmpty()) << "the dragged button ran nothing";
  // The button is looked up afresh on each try, since the bar may have replaced its buttons, and
  // value() gives null rather than failing when the index is out of range.
  ASSERT_TRUE(Testing::WaitFor([this] {
    TDkSpeedBar *B = K->SpeedBar1;
    TSpeedButton *S = B->SkinComponents.value(B->AllItems().indexOf(B->FindItem(QStringLiteral("Yardim1_SP"))));
    return S && S->pos() == QPoint(484, 4) && S->isVisibleTo(B);
  }));
  {
    QPointer<QObject> G(K.get());
    K.release()->Close();
    ASSERT_TRUE(Testing::WaitFor([&] { return G.isNull(); }));
  }
  Ac1();
  EXPECT_EQ(Yer("Yardim1_SP"), QStringLiteral("484,4")) << "the moved place outlived the bar";
  // The neighbour keeps its place: moving one button does not close the gap it leaves.
  EXPECT_EQ(Yer("Hakkinda1_SP"), QStringLiteral("64,4"));
  // Locked (through the bar's popup item): the button stays where it is.
  K->Kilitle1->QtAction()->trigger();
  ASSERT_TRUE(K->Kilitle1->Checked());
  EXPECT_EQ(K->SpeedBar1->Cursor(), crDefault);
  // Unlocked, the same reckoning would put it at 544 (560 - 20 = 540, and 4 + 9 * 60 = 544).
  Surukle("Hakkinda1_SP", QPoint(560, 30));
  Testing::Settle();
  EXPECT_EQ(Yer("Hakkinda1_SP"), QStringLiteral("64,4"));
}

// The customisation window of the first bar, opened by a double click on the unlocked bar and
// walked by the keyboard: a section, its items, Space takes a button off the bar.
TEST_F(BenimMenum, FirstShortcutBarCustomisedByKeyboard) {
  K.reset(CreateForm<TK_PKFKisayolCubuguF>(nullptr));
  Ana->DkPKF->K_KisayolCubuguF = K.get();
  K->resize(700, 420);
  K->SetComponent(Ana->Resimler);
  K->Show();
  SendMessage(K->Handle(), WM_DEFAULTAYARYUKLE, 0, 0);
  ASSERT_TRUE(Testing::WaitFor([this] { return K->isVisible(); }));
  TDkSpeedBar *B = K->SpeedBar1;
  // Space toggles the check mark, so the button has to start visible for the key to take it off.
  ASSERT_TRUE(B->FindItem(QStringLiteral("Kapat1_SP"))->Visible());
  bool Acildi = false;
  // Registered before the double click that opens the window. Acildi records that it ran; without
  // it the wait below could succeed before any window had appeared.
  Testing::WhenModal<QDialog>([&](QDialog *D) {
    Acildi = true;
    EXPECT_EQ(D->windowTitle(), QStringLiteral("Buton Düzenle"));
    auto *Kutu = D->findChild<QDialogButtonBox *>();
    ASSERT_NE(Kutu, nullptr);
    EXPECT_EQ(Kutu->button(QDialogButtonBox::Close)->text(), QStringLiteral("Kapat"));
    auto *Bolumler = D->findChild<QListWidget *>(QStringLiteral("SectionList"));
    auto *Ogeler = D->findChild<QListWidget *>(QStringLiteral("ButtonsList"));
    ASSERT_TRUE(Bolumler && Ogeler);
    // Keyboard focus needs an active window: the Tab step below is checked through
    // QApplication::focusWidget.
    Testing::ActivateWindow(D);
    Bolumler->setFocus();
    // Two steps down from the first section, Dosya, pass Rezervasyon and reach Yardım.
    QTest::keyClick(Bolumler, Qt::Key_Down);
    QTest::keyClick(Bolumler, Qt::Key_Down);
    ASSERT_EQ(Bolumler->currentItem()->text(), QStringLiteral("Yardım"));
    QStringList Ogeler1;
    for (int I = 0; I < Ogeler->count(); ++I)
      Ogeler1 << Ogeler->item(I)->text() + (Ogeler->item(I)->checkState() == Qt::Checked ? "+" : "-");
    EXPECT_EQ(Ogeler1, (QStringList{"Yardım+", "Hakkında+", "Web Sitemiz+", "İrtibat+", "Kapat+"}));
    QTest::keyClick(Bolumler, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), Ogeler);
    // End goes to the last of the five items, index 4, which is Kapat.
    QTest::keyClick(Ogeler, Qt::Key_End);
    QTest::keyClick(Ogeler, Qt::Key_Space);
    EXPECT_EQ(Ogeler->item(4)->checkState(), Qt::Unchecked);
    EXPECT_FALSE(Testing::SaveScreenshot(D->grab(), QStringLiteral("speed_bar_customise.png")).isEmpty());
    // Escape closes the window but does not undo the change: the button is off the bar afterwards.
    QTest::keyClick(Ogeler, Qt::Key_Escape);
  });
  QTest::mouseDClick(B, Qt::LeftButton, {}, QPoint(650, 30));
  ASSERT_TRUE(Testing::WaitFor([&] { return Acildi && !QApplication::activeModalWidget(); }));
  EXPECT_FALSE(B->FindItem(QStringLiteral("Kapat1_SP"))->Visible());
  ASSERT_TRUE(B->SkinComponentsInstalled);
  int Gorunur = 0;
  for (TSpeedButton *S : B->SkinComponents)
    Gorunur += S->isVisibleTo(B);
  EXPECT_EQ(Gorunur, 4);
  // Kept at once: the storage's file holds four buttons.
  TIniFile Ini(K->FormStorage1->AppStorage()->FileName());
  // The section is the form's name and the bar's name joined by a backslash. Count is 4, the
  // buttons left on the bar, and it is read while the form is still open, so the saving did not
  // wait for a close.
  EXPECT_EQ(Ini.ReadString(QStringLiteral("K_PKFKisayolCubuguF\\SpeedBar1"), QStringLiteral("Count"), QString()),
            QStringLiteral("4"));
}
