// The shortcut service's editors as the user drives them: the per-form editor over a
// form's action list and the settings form of the record navigation and the main menu.
#include "dklib/core/general/DkGenelU.h"
#include "dklib/navigation/DkProjeKisayolFormU.h"
#include "dklib/navigation/K_AKFKisayolFormU.h"
#include "dklib/navigation/K_PKFGenelU.h"
#include "dklib/navigation/K_PKFKisayolU.h"

#include "platform/db/MemData.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/IniFiles.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"
#include "testing/EventLoop.h"
#include "testing/Keys.h"
#include "testing/ModalWindow.h"
#include "testing/Screenshot.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using Testing::WaitFor;

// The captions the grid shows, in its order.
QStringList Captions(TDataSet *ADs) {
  // Walks the dataset's own cursor, so the caller's current row is lost and the first row is
  // current afterwards. Rows that a search has filtered out do not appear in the result.
  QStringList L;
  for (ADs->First(); !ADs->Eof(); ADs->Next())
    L << ADs->FieldByName(QStringLiteral("CAPTION"))->AsString();
  ADs->First();
  return L;
}

// A file that cannot be opened gives an empty array, so a missing file shows up as a failed
// comparison in the test.
QByteArray FileBytes(const QString &AName) {
  QFile F(AName);
  return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

// Picks a value from the drop-down of the current row's KISAYOL cell, as the user does:
// the cell's list is opened and the entry clicked.
QComboBox *CellEditor(TDBGrid *AGrid) {
  // Hidden combo boxes under the grid are skipped, so a result means that a cell is being edited
  // right now. Null means no editor is open.
  for (QComboBox *C : AGrid->findChildren<QComboBox *>())
    if (C->isVisible())
      return C;
  return nullptr;
}

// Returns void because the ASSERT macros need it. A failed one leaves only this helper, and the
// caller carries on with its next statement.
void PickShortCut(TDBGrid *AGrid, const QString &AText) {
  // Column 1 is KISAYOL. The row is whatever the dataset stands on, so callers locate their record
  // first.
  AGrid->SetSelectedIndex(1);
  const QModelIndex I = AGrid->currentIndex();
  // Typing beforehand may already have opened the editor, so the double click is sent only when
  // none is visible.
  if (!CellEditor(AGrid))
    QTest::mouseDClick(AGrid->viewport(), Qt::LeftButton, {}, AGrid->visualRect(I).center());
  QComboBox *Combo = nullptr;
  // The editor may appear only after events have run. The condition stores the combo it finds, so
  // the pointer is set once the wait succeeds.
  ASSERT_TRUE(WaitFor([&] { return (Combo = CellEditor(AGrid)) != nullptr; }));
  Combo->showPopup();
  QAbstractItemView *View = Combo->view();
  ASSERT_TRUE(WaitFor([&] { return View->isVisible(); }));
  // findText gives -1 for a text that is not offered, and the check stops here before that row is
  // used for a click position.
  const int Row = Combo->findText(AText);
  ASSERT_GE(Row, 0) << AText.toStdString();
  // The list is far longer than its popup. Without scrolling, the entry's rectangle could lie
  // outside the viewport and the click would miss it.
  View->scrollTo(View->model()->index(Row, 0));
  QTest::mouseClick(View->viewport(), Qt::LeftButton, {}, View->visualRect(View->model()->index(Row, 0)).center());
  // The popup closing marks the end of the pick. Going on earlier could send the next key to the
  // list instead of the grid.
  ASSERT_TRUE(WaitFor([&] { return !View->isVisible(); }));
  QTest::keyClick(Combo, Qt::Key_Return);
}

TEST(KisayolListesi, OffersTheShortCutTextsInTheirOrderAndEachNamesItsKey) {
  TDkProjeKisayolForm Service;
  const QStringList L = Service.K_PKFGenelF->KisayolListesi();
  // The size is asserted first because the table below reads up to index 161, and at() must not be
  // called past the end.
  ASSERT_EQ(L.size(), 162);
  const struct {
    int Index;
    const char *Text;
  } Cases[] = {{0, "Yok"},          {1, "Ctrl+A"},        {26, "Ctrl+Z"},    {27, "Alt+A"},          {53, "Ctrl+Alt+A"},
               {79, "F1"},          {91, "Ctrl+F1"},      {103, "Ctrl+1"},   {112, "Ctrl+0"},        {113, "Alt+F1"},
               {125, "Shift+F1"},   {137, "Shift+Ctrl+F1"}, {148, "Shift+Ctrl+F12"}, {149, "PgDn"}, {150, "Ctrl+PgDn"},
               {151, "PgUp"},       {153, "Home"},        {156, "Ctrl+End"}, {157, "Esc"},           {158, "Enter"},
               {159, "Ctrl+Space"}, {160, "Shift+Space"}, {161, "Alt+Space"}};
  // The sampled indexes pin where the groups begin. After "Yok" come three runs of 26 letters, 1 +
  // 3 * 26 = 79, where F1 stands. Twelve function keys later, 79 + 12 = 91, is Ctrl+F1, and ten
  // digits from 103 lead to Alt+F1 at 113.
  for (const auto &C : Cases)
    EXPECT_EQ(L.at(C.Index), QString::fromLatin1(C.Text)) << C.Index;
  // Every text but "Yok" is a key of its own, and reads back as written.
  QSet<TShortCut> Seen;
  // Starts at 1 because "Yok" stands for no shortcut and parses to 0, which the loop would reject.
  for (int I = 1; I < L.size(); ++I) {
    const TShortCut S = TextToShortCut(L.at(I));
    EXPECT_NE(S, 0) << L.at(I).toStdString();
    // The ini files hold these texts and not key codes, so a text that came back changed would no
    // longer match its entry in the list.
    EXPECT_EQ(ShortCutToText(S), L.at(I));
    EXPECT_FALSE(Seen.contains(S)) << L.at(I).toStdString();
    Seen.insert(S);
  }
  EXPECT_EQ(TextToShortCut(QStringLiteral("Yok")), 0);
}

// A module form with its action list, as the record cards have it.
class TKartF : public TForm {
public:
  // The form's name matters: it is the section under which the editor stores this form's shortcuts
  // in ShortCuts.ini.
  explicit TKartF(TComponent *AOwner) : TForm(AOwner) {
    SetName(QStringLiteral("K_OrnekKartF"));
    resize(300, 200);
    ActionKS = new TActionList(this);
    ActionKS->SetName(QStringLiteral("ActionKS"));
    auto Add = [this](const char *AName, const char *AHint, const char *AShortCut, bool AVisible = true) {
      auto *A = new TAction(this);
      A->SetName(QString::fromLatin1(AName));
      // Hints carry Turkish letters and are decoded as UTF-8, while names and key texts are plain
      // ASCII.
      A->SetHint(QString::fromUtf8(AHint));
      A->SetShortCut(TextToShortCut(QString::fromLatin1(AShortCut)));
      A->SetVisible(AVisible);
      A->SetActionList(ActionKS);
      // A is captured by value because the local pointer is gone once Add returns. Each run
      // appends the action's name, so Calisan shows both which actions ran and how often.
      A->OnExecute = [this, A](TObject *) { Calisan << A->Name(); };
      return A;
    };
    // Each action covers one case: with and without a key, a hint with a Turkish letter, two hints
    // starting with "rez" in different case, a hidden one, one without a name and one without a
    // hint.
    Kaydet = Add("Kaydet", "Kaydet", "F2");
    Add("Sikayet", "Şikayet", "");
    Add("RezKart", "Rezervasyon Kartı", "F8");
    Add("RezListe", "REZERVASYON", "");
    Add("Gizli", "Gizli İşlem", "F9", false);
    Add("", "Adsız", "F10");
    Add("Bos", "", "");
  }
  TActionList *ActionKS = nullptr;
  TAction *Kaydet = nullptr;
  QStringList Calisan;
};

// Gives each test a fresh settings component and service. Forms made in a test body are locals, so
// they are gone before TearDown releases these two.
class KisayolForms : public testing::Test {
protected:
  void SetUp() override {
    Genel = std::make_unique<TDkGenelCmp>();
    Service = std::make_unique<TDkProjeKisayolForm>();
    // The service receives a raw pointer to Genel and does not own it here. There is no main menu
    // yet; the settings test calls this again with one.
    Service->SetComponent(Genel.get(), nullptr, 0, 2, nullptr, nullptr);
  }
  // Service goes first because it was given Genel's pointer. The resets are explicit so that both
  // are gone before Settle runs; left to the destructors, they would still exist at that point.
  void TearDown() override {
    Service.reset();
    Genel.reset();
    Testing::Settle();
  }
  std::unique_ptr<TDkGenelCmp> Genel;
  std::unique_ptr<TDkProjeKisayolForm> Service;
};

TEST_F(KisayolForms, ThePerFormEditorSearchesIgnoresTypingAndAppliesTheChosenShortCutAtOnce) {
  std::unique_ptr<TKartF> Kart(CreateForm<TKartF>(nullptr));
  Kart->Show();
  QStringList Rows, Sikayet, Rez, AfterTyping;
  // The handler is registered before the editor is opened, since ExecuteKisayolFom returns only
  // after the editor has closed. It collects what it sees in the outer lists, which are checked
  // afterwards.
  Testing::WhenModal<TK_AKFKisayolFormF>([&](TK_AKFKisayolFormF *F) {
    EXPECT_EQ(Service->K_KisayolFormF, F);
    TDataSet *T = F->Kisayol_T;
    Rows = Captions(T);
    // The search folds Turkish letters and letter case.
    Testing::TypeText(F->EditArama, QStringLiteral("sikayet"));
    // The row count is polled because the filter need not be applied by the time the typing
    // returns.
    EXPECT_TRUE(WaitFor([&] { return T->RecordCount() == 1; }));
    Sikayet = Captions(T);
    // Emptied first, otherwise the next letters would be added to the old text and search for
    // "sikayetrez".
    F->EditArama->SetText(QString());
    Testing::TypeText(F->EditArama, QStringLiteral("rez"));
    EXPECT_TRUE(WaitFor([&] { return T->RecordCount() == 2; }));
    Rez = Captions(T);
    // The clear button brings every row back.
    F->EditArama->Button()->click();
    EXPECT_TRUE(WaitFor([&] { return T->RecordCount() == Rows.size(); }));
    // On "Kaydet": typed letters in the KISAYOL column change nothing.
    ASSERT_TRUE(T->Locate(QStringLiteral("NAME"), QStringLiteral("Kaydet")));
    F->DKRXDBGrid1->SetFocus();
    F->DKRXDBGrid1->SetSelectedIndex(1);
    Testing::TypeText(F->DKRXDBGrid1, QStringLiteral("a"));
    // Typing may or may not open the cell editor, and both are accepted. AfterTyping therefore
    // holds one or two values, and each must still be "F2".
    if (QComboBox *E = CellEditor(F->DKRXDBGrid1)) {
      Testing::TypeText(E, QStringLiteral("bc"));
      AfterTyping << E->currentText();
    }
    AfterTyping << T->FieldByName(QStringLiteral("KISAYOL"))->AsString();
    // Ctrl+K chosen from the list.
    PickShortCut(F->DKRXDBGrid1, QStringLiteral("Ctrl+K"));
    EXPECT_FALSE(Testing::SaveScreenshot(F->grab(), QStringLiteral("shortcut_editor.png")).isEmpty());
    // The first Escape may only end the cell edit. A second one follows if the form is still
    // showing, so that the modal call can return.
    QTest::keyClick(F->DKRXDBGrid1, Qt::Key_Escape);
    if (F->isVisible())
      QTest::keyClick(F->DKRXDBGrid1, Qt::Key_Escape);
  });
  Service->ExecuteKisayolFom(Kart->ActionKS);
  // The service's pointer is set only while the editor is up; the handler above saw it equal to
  // the open form.
  EXPECT_EQ(Service->K_KisayolFormF, nullptr);
  // Visible, named actions by their hints, sorted; an empty hint is an empty caption.
  EXPECT_EQ(Rows, (QStringList{QString(), QStringLiteral("Kaydet"), QStringLiteral("REZERVASYON"),
                               QStringLiteral("Rezervasyon Kartı"), QStringLiteral("Şikayet")}));
  EXPECT_EQ(Sikayet, QStringList{QStringLiteral("Şikayet")});
  EXPECT_EQ(Rez, (QStringList{QStringLiteral("REZERVASYON"), QStringLiteral("Rezervasyon Kartı")}));
  for (const QString &S : AfterTyping)
    EXPECT_EQ(S, QStringLiteral("F2"));

  // The form's section holds every row; "Yok" for those without a shortcut.
  TMemIniFile Ini(Genel->KisayolDizini() + QStringLiteral("ShortCuts.ini"));
  // Read through a new ini object after the editor has closed, so this checks what reached the
  // disk.
  EXPECT_EQ(Ini.ReadString(QStringLiteral("K_OrnekKartF"), QStringLiteral("Kaydet"), QString()),
            QStringLiteral("Ctrl+K"));
  // RezKart was not touched in the editor, yet its built-in F8 is written too.
  EXPECT_EQ(Ini.ReadString(QStringLiteral("K_OrnekKartF"), QStringLiteral("RezKart"), QString()), QStringLiteral("F8"));
  EXPECT_EQ(Ini.ReadString(QStringLiteral("K_OrnekKartF"), QStringLiteral("Sikayet"), QString()), QStringLiteral("Yok"));
  // ValueExists is used because ReadString with an empty default could not tell a missing entry
  // from an empty one.
  EXPECT_FALSE(Ini.ValueExists(QStringLiteral("K_OrnekKartF"), QStringLiteral("Gizli")));
  // These three bytes are the UTF-8 byte order mark.
  EXPECT_TRUE(FileBytes(Genel->KisayolDizini() + QStringLiteral("ShortCuts.ini")).startsWith("\xEF\xBB\xBF"));

  // The action answers Ctrl+K at once; F2 is no longer its key.
  EXPECT_EQ(Kart->Kaydet->ShortCut(), TextToShortCut(QStringLiteral("Ctrl+K")));
  Kart->activateWindow();
  // F2 is sent first and must add nothing. If the old key still worked, Calisan would hold
  // "Kaydet" twice.
  QTest::keyClick(Kart.get(), Qt::Key_F2);
  QTest::keyClick(Kart.get(), Qt::Key_K, Qt::ControlModifier);
  EXPECT_EQ(Kart->Calisan, QStringList{QStringLiteral("Kaydet")});

  // Opened again, the editor shows the stored shortcut.
  QString Shown;
  // If the row is not found, Shown stays empty and the comparison after the call fails.
  Testing::WhenModal<TK_AKFKisayolFormF>([&](TK_AKFKisayolFormF *F) {
    if (F->Kisayol_T->Locate(QStringLiteral("NAME"), QStringLiteral("Kaydet")))
      Shown = F->Kisayol_T->FieldByName(QStringLiteral("KISAYOL"))->AsString();
    F->Close();
  });
  Service->ExecuteKisayolFom(Kart->ActionKS);
  EXPECT_EQ(Shown, QStringLiteral("Ctrl+K"));
}

// Clicks the button of that component name on the modal window up (the message boxes).
std::function<bool(QWidget *)> TiklaAdi(const char *AName) {
  // Gives false without clicking when the window has no such button, so a window meant for another
  // driver is left alone. The lambda keeps only the name's pointer, so the text must outlive it,
  // as a string literal does.
  return [AName](QWidget *W) {
    auto *B = W->findChild<QAbstractButton *>(QString::fromLatin1(AName));
    if (!B)
      return false;
    B->click();
    return true;
  };
}

TEST_F(KisayolForms, VarsayilaniYukleErasesTheFormsSectionAndTheFormKeepsItsBuiltInShortCuts) {
  TMemIniFile Ini(Genel->KisayolDizini() + QStringLiteral("ShortCuts.ini"), TEncoding::UTF8);
  // Two sections are stored so the test can show that only the edited form's own one is erased.
  // The values stay in memory until UpdateFile writes them.
  Ini.WriteString(QStringLiteral("K_OrnekKartF"), QStringLiteral("Kaydet"), QStringLiteral("Ctrl+K"));
  Ini.WriteString(QStringLiteral("K_BaskaF"), QStringLiteral("Kaydet"), QStringLiteral("Ctrl+B"));
  Ini.UpdateFile();
  std::unique_ptr<TKartF> Kart(CreateForm<TKartF>(nullptr));
  Genel->KisayolAktarForm(Kart->ActionKS);
  // Confirms the starting point: the stored Ctrl+K has replaced the built-in F2. Without this, the
  // later checks could pass for the wrong reason.
  ASSERT_EQ(ShortCutToText(Kart->Kaydet->ShortCut()), QStringLiteral("Ctrl+K"));
  // The question answered "Evet", then the note closed.
  Testing::TModalDriver Soru(TiklaAdi("Yes"));
  Testing::TModalDriver Not(TiklaAdi("OK"));
  Testing::WhenModal<TK_AKFKisayolFormF>([&](TK_AKFKisayolFormF *F) {
    // The click does not return until the question and the note have been closed, so both drivers
    // have to exist before it.
    QTest::mouseClick(F->DkWinButton2, Qt::LeftButton);
    Testing::Settle();
    EXPECT_FALSE(F->Kisayol_T->Active());
    F->Close();
  });
  Service->ExecuteKisayolFom(Kart->ActionKS);
  EXPECT_TRUE(Soru.Acted);
  // A second object is needed because Ini still holds its own copy in memory, with the erased
  // section in it.
  TMemIniFile Sonra(Genel->KisayolDizini() + QStringLiteral("ShortCuts.ini"));
  EXPECT_FALSE(Sonra.SectionExists(QStringLiteral("K_OrnekKartF")));
  EXPECT_EQ(Sonra.ReadString(QStringLiteral("K_BaskaF"), QStringLiteral("Kaydet"), QString()), QStringLiteral("Ctrl+B"));
  // The open form keeps its keys until it is made again; then the built-in ones hold.
  EXPECT_EQ(ShortCutToText(Kart->Kaydet->ShortCut()), QStringLiteral("Ctrl+K"));
  // The new form is built before reset destroys the old one, so two forms of the same name exist
  // for a moment.
  Kart.reset(CreateForm<TKartF>(nullptr));
  // With the section gone there is nothing to apply, and the F2 set in the constructor stays.
  Genel->KisayolAktarForm(Kart->ActionKS);
  EXPECT_EQ(ShortCutToText(Kart->Kaydet->ShortCut()), QStringLiteral("F2"));
}

// A main form's menu: a branch with two commands, the window list, the tools menu and a
// hidden branch.
class TMenuF : public TForm {
public:
  explicit TMenuF(TComponent *AOwner) : TForm(AOwner) {
    SetName(QStringLiteral("AnaF"));
    MainMenu1 = new TMainMenu(this);
    MainMenu1->SetName(QStringLiteral("MainMenu1"));
    auto Add = [this](TMenuItem *AParent, const char *AName, const char *ACaption, bool AClick, const char *AKey = "") {
      auto *I = new TMenuItem(this);
      I->SetName(QString::fromLatin1(AName));
      I->SetCaption(QString::fromUtf8(ACaption));
      I->SetShortCut(TextToShortCut(QString::fromLatin1(AKey)));
      // Commands get an empty handler, while the branches have none. This difference matters for
      // the list, which shows commands and leaves out a pure branch such as Rezervasyon1.
      if (AClick)
        I->OnClick = [](TObject *) {};
      AParent->Add(I);
      return I;
    };
    // The ampersands mark accelerator letters. The settings list is expected to show the captions
    // without them.
    TMenuItem *Rez = Add(MainMenu1->Items(), "Rezervasyon1", "&Rezervasyon", false);
    RezKart1 = Add(Rez, "RezKart1", "Rezervasyon &Kartı", true, "F8");
    Add(Rez, "RezListe1", "Rezervasyon Listesi", true);
    Add(MainMenu1->Items(), "Pencere1", "Pencere", true);
    Add(MainMenu1->Items(), "Araclar1", "Araçlar", true);
    TMenuItem *Gizli = Add(MainMenu1->Items(), "Gizli1", "Gizli", false);
    // Only the branch is hidden; its command keeps its own visible state. The list must therefore
    // look at the parent as well to leave GizliKomut1 out.
    Gizli->SetVisible(false);
    Add(Gizli, "GizliKomut1", "Gizli Komut", true);
  }
  TMainMenu *MainMenu1 = nullptr;
  TMenuItem *RezKart1 = nullptr;
};

TEST_F(KisayolForms, TheSettingsFormWritesTheNavigationDefaultsAndTheMenuList) {
  std::unique_ptr<TMenuF> Ana(CreateForm<TMenuF>(nullptr));
  // Repeats the fixture's setup, this time with the form's menu, from which the settings form
  // builds its menu list.
  Service->SetComponent(Genel.get(), nullptr, 0, 2, Ana->MainMenu1, nullptr);
  const QString Dir = Genel->KisayolDizini();
  QStringList Shown, Menu, Kisayol;
  Testing::WhenModal<TK_PKFKisayolF>([&](TK_PKFKisayolF *F) {
    EXPECT_EQ(Service->K_KisayolF, F);
    for (TComboBox *C : F->ComboVRKisayol)
      Shown << C->Text();
    EXPECT_EQ(F->ComboVRKisayol[0]->Items().Count(), 162);
    Menu = Captions(F->AnaMenu_T);
    // Captions left the cursor on the first row, and this walk visits the rows in the same order,
    // so Menu and Kisayol match index by index.
    for (F->AnaMenu_T->First(); !F->AnaMenu_T->Eof(); F->AnaMenu_T->Next())
      Kisayol << F->AnaMenu_T->FieldByName(QStringLiteral("KISAYOL"))->AsString();
    F->AnaMenu_T->First();
    // The tree's second node shows the menu page.
    QTreeWidget *Tree = F->TreeView1;
    QTest::mouseClick(Tree->viewport(), Qt::LeftButton, {}, Tree->visualItemRect(Tree->topLevelItem(1)).center());
    EXPECT_EQ(F->Notebook1->ActivePageIndex(), 1);
    EXPECT_FALSE(Testing::SaveScreenshot(F->grab(), QStringLiteral("shortcut_settings.png")).isEmpty());
    // Nothing has been edited by now, yet both files are expected after the form closes. Simply
    // opening and leaving it stores the defaults.
    QTest::keyClick(F->DKRXDBGrid1, Qt::Key_Escape);
  });
  Service->ExecuteKisayolAyarForm();
  // The seven boxes follow the order of the entries in Database.ini: PRIOR, NEXT, INSERT, DELETE,
  // CANCEL, POST, REFRESH.
  EXPECT_EQ(Shown, (QStringList{QStringLiteral("PgUp"), QStringLiteral("PgDn"), QStringLiteral("Ctrl+F2"),
                                QStringLiteral("Ctrl+F3"), QStringLiteral("F3"), QStringLiteral("Alt+F2"),
                                QStringLiteral("Yok")}));
  // Without "MainMenu.ini" the tools menu is listed; the window list and the hidden branch never.
  EXPECT_EQ(Menu, (QStringList{QStringLiteral("Araçlar"), QStringLiteral("Rezervasyon Kartı"),
                               QStringLiteral("Rezervasyon Listesi")}));
  EXPECT_EQ(Kisayol, (QStringList{QStringLiteral("Yok"), QStringLiteral("F8"), QStringLiteral("Yok")}));

  const QByteArray Db = FileBytes(Dir + QStringLiteral("Database.ini"));
  // Compared byte for byte: a byte order mark, CRLF line ends and no section header, so the file
  // is a plain list of name=value lines.
  EXPECT_EQ(Db, QByteArray("\xEF\xBB\xBFPRIOR=PgUp\r\nNEXT=PgDn\r\nINSERT=Ctrl+F2\r\nDELETE=Ctrl+F3\r\nCANCEL=F3\r\n"
                           "POST=Alt+F2\r\nREFRESH=Yok\r\n"));
  TStringList Mm;
  Mm.LoadFromFile(Dir + QStringLiteral("MainMenu.ini"));
  // Lines are keyed by component name and not by caption, in the order of the rows shown.
  EXPECT_EQ(Mm.Text(), QStringLiteral("Araclar1=Yok\r\nRezKart1=F8\r\nRezListe1=Yok\r\n"));
  EXPECT_EQ(Ana->RezKart1->ShortCut(), TextToShortCut(QStringLiteral("F8")));

  // With "MainMenu.ini" present: the tools menu is left out, an item the file does not name
  // shows "Yok" and loses its shortcut; a stored navigation key not offered shows "Yok".
  TStringList Yeni;
  Yeni.Add(QStringLiteral("RezListe1=Ctrl+L"));
  Yeni.SaveToFile(Dir + QStringLiteral("MainMenu.ini"));
  TStringList Nav;
  Nav.Add(QStringLiteral("PRIOR=Ctrl+Q+Z"));
  Nav.Add(QStringLiteral("NEXT=Ctrl+PgDn"));
  Nav.SaveToFile(Dir + QStringLiteral("Database.ini"));
  // The handlers append to these lists, so the first round's values have to go before the second.
  Shown.clear();
  Menu.clear();
  Kisayol.clear();
  Testing::WhenModal<TK_PKFKisayolF>([&](TK_PKFKisayolF *F) {
    for (TComboBox *C : F->ComboVRKisayol)
      Shown << C->Text();
    Menu = Captions(F->AnaMenu_T);
    for (F->AnaMenu_T->First(); !F->AnaMenu_T->Eof(); F->AnaMenu_T->Next())
      Kisayol << F->AnaMenu_T->FieldByName(QStringLiteral("KISAYOL"))->AsString();
    F->Close();
  });
  Service->ExecuteKisayolAyarForm();
  // PRIOR holds a text that is not in the list, NEXT one that is, and INSERT is missing from the
  // file. A missing entry gives "Yok" and not the default Ctrl+F2 seen in the first round.
  EXPECT_EQ(Shown.mid(0, 3), (QStringList{QStringLiteral("Yok"), QStringLiteral("Ctrl+PgDn"), QStringLiteral("Yok")}));
  EXPECT_EQ(Menu, (QStringList{QStringLiteral("Rezervasyon Kartı"), QStringLiteral("Rezervasyon Listesi")}));
  EXPECT_EQ(Kisayol, (QStringList{QStringLiteral("Yok"), QStringLiteral("Ctrl+L")}));
  // Rezervasyon Kartı had F8 from the constructor. As the file does not name it, closing the
  // settings leaves it with no key.
  EXPECT_EQ(Ana->RezKart1->ShortCut(), 0);
  // The cast gives null both when no component has this name and when it is not a menu item, so
  // the assertion covers both before the pointer is used.
  auto *Liste = dynamic_cast<TMenuItem *>(Ana->TComponent::FindComponent(QStringLiteral("RezListe1")));
  ASSERT_NE(Liste, nullptr);
  EXPECT_EQ(Liste->ShortCut(), TextToShortCut(QStringLiteral("Ctrl+L")));
}

} // namespace
