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
#include "platform/ui/DBGrids.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"
#include "testing/EventLoop.h"
#include "testing/Keys.h"
#include "testing/ModalWindow.h"
#include "testing/Screenshot.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

using Testing::WaitFor;

// The captions the grid shows, in its order.
QStringList Captions(TDataSet *ADs) {
  QStringList L;
  for (ADs->First(); !ADs->Eof(); ADs->Next())
    L << ADs->FieldByName(QStringLiteral("CAPTION"))->AsString();
  ADs->First();
  return L;
}

QByteArray FileBytes(const QString &AName) {
  QFile F(AName);
  return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

// Picks a value from the drop-down of the current row's KISAYOL cell, as the user does:
// the cell's list is opened and the entry clicked.
QComboBox *CellEditor(TDBGrid *AGrid) {
  for (QComboBox *C : AGrid->findChildren<QComboBox *>())
    if (C->isVisible())
      return C;
  return nullptr;
}

void PickShortCut(TDBGrid *AGrid, const QString &AText) {
  AGrid->SetSelectedIndex(1);
  const QModelIndex I = AGrid->currentIndex();
  if (!CellEditor(AGrid))
    QTest::mouseDClick(AGrid->viewport(), Qt::LeftButton, {}, AGrid->visualRect(I).center());
  QComboBox *Combo = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (Combo = CellEditor(AGrid)) != nullptr; }));
  Combo->showPopup();
  QAbstractItemView *View = Combo->view();
  ASSERT_TRUE(WaitFor([&] { return View->isVisible(); }));
  const int Row = Combo->findText(AText);
  ASSERT_GE(Row, 0) << AText.toStdString();
  View->scrollTo(View->model()->index(Row, 0));
  QTest::mouseClick(View->viewport(), Qt::LeftButton, {}, View->visualRect(View->model()->index(Row, 0)).center());
  ASSERT_TRUE(WaitFor([&] { return !View->isVisible(); }));
  QTest::keyClick(Combo, Qt::Key_Return);
}

TEST(KisayolListesi, OffersTheShortCutTextsInTheirOrderAndEachNamesItsKey) {
  TDkProjeKisayolForm Service;
  const QStringList L = Service.K_PKFGenelF->KisayolListesi();
  ASSERT_EQ(L.size(), 162);
  const struct {
    int Index;
    const char *Text;
  } Cases[] = {{0, "Yok"},          {1, "Ctrl+A"},        {26, "Ctrl+Z"},    {27, "Alt+A"},          {53, "Ctrl+Alt+A"},
               {79, "F1"},          {91, "Ctrl+F1"},      {103, "Ctrl+1"},   {112, "Ctrl+0"},        {113, "Alt+F1"},
               {125, "Shift+F1"},   {137, "Shift+Ctrl+F1"}, {148, "Shift+Ctrl+F12"}, {149, "PgDn"}, {150, "Ctrl+PgDn"},
               {151, "PgUp"},       {153, "Home"},        {156, "Ctrl+End"}, {157, "Esc"},           {158, "Enter"},
               {159, "Ctrl+Space"}, {160, "Shift+Space"}, {161, "Alt+Space"}};
  for (const auto &C : Cases)
    EXPECT_EQ(L.at(C.Index), QString::fromLatin1(C.Text)) << C.Index;
  // Every text but "Yok" is a key of its own, and reads back as written.
  QSet<TShortCut> Seen;
  for (int I = 1; I < L.size(); ++I) {
    const TShortCut S = TextToShortCut(L.at(I));
    EXPECT_NE(S, 0) << L.at(I).toStdString();
    EXPECT_EQ(ShortCutToText(S), L.at(I));
    EXPECT_FALSE(Seen.contains(S)) << L.at(I).toStdString();
    Seen.insert(S);
  }
  EXPECT_EQ(TextToShortCut(QStringLiteral("Yok")), 0);
}

// A module form with its action list, as the record cards have it.
class TKartF : public TForm {
public:
  explicit TKartF(TComponent *AOwner) : TForm(AOwner) {
    SetName(QStringLiteral("K_OrnekKartF"));
    resize(300, 200);
    ActionKS = new TActionList(this);
    ActionKS->SetName(QStringLiteral("ActionKS"));
    auto Add = [this](const char *AName, const char *AHint, const char *AShortCut, bool AVisible = true) {
      auto *A = new TAction(this);
      A->SetName(QString::fromLatin1(AName));
      A->SetHint(QString::fromUtf8(AHint));
      A->SetShortCut(TextToShortCut(QString::fromLatin1(AShortCut)));
      A->SetVisible(AVisible);
      A->SetActionList(ActionKS);
      A->OnExecute = [this, A](TObject *) { Calisan << A->Name(); };
      return A;
    };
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

class KisayolForms : public testing::Test {
protected:
  void SetUp() override {
    Genel = std::make_unique<TDkGenelCmp>();
    Service = std::make_unique<TDkProjeKisayolForm>();
    Service->SetComponent(Genel.get(), nullptr, 0, 2, nullptr, nullptr);
  }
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
  Testing::WhenModal<TK_AKFKisayolFormF>([&](TK_AKFKisayolFormF *F) {
    EXPECT_EQ(Service->K_KisayolFormF, F);
    TDataSet *T = F->Kisayol_T;
    Rows = Captions(T);
    // The search folds Turkish letters and letter case.
    Testing::TypeText(F->EditArama, QStringLiteral("sikayet"));
    EXPECT_TRUE(WaitFor([&] { return T->RecordCount() == 1; }));
    Sikayet = Captions(T);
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
    if (QComboBox *E = CellEditor(F->DKRXDBGrid1)) {
      Testing::TypeText(E, QStringLiteral("bc"));
      AfterTyping << E->currentText();
    }
    AfterTyping << T->FieldByName(QStringLiteral("KISAYOL"))->AsString();
    // Ctrl+K chosen from the list.
    PickShortCut(F->DKRXDBGrid1, QStringLiteral("Ctrl+K"));
    EXPECT_FALSE(Testing::SaveScreenshot(F->grab(), QStringLiteral("shortcut_editor.png")).isEmpty());
    QTest::keyClick(F->DKRXDBGrid1, Qt::Key_Escape);
    if (F->isVisible())
      QTest::keyClick(F->DKRXDBGrid1, Qt::Key_Escape);
  });
  Service->ExecuteKisayolFom(Kart->ActionKS);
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
  EXPECT_EQ(Ini.ReadString(QStringLiteral("K_OrnekKartF"), QStringLiteral("Kaydet"), QString()),
            QStringLiteral("Ctrl+K"));
  EXPECT_EQ(Ini.ReadString(QStringLiteral("K_OrnekKartF"), QStringLiteral("RezKart"), QString()), QStringLiteral("F8"));
  EXPECT_EQ(Ini.ReadString(QStringLiteral("K_OrnekKartF"), QStringLiteral("Sikayet"), QString()), QStringLiteral("Yok"));
  EXPECT_FALSE(Ini.ValueExists(QStringLiteral("K_OrnekKartF"), QStringLiteral("Gizli")));
  EXPECT_TRUE(FileBytes(Genel->KisayolDizini() + QStringLiteral("ShortCuts.ini")).startsWith("\xEF\xBB\xBF"));

  // The action answers Ctrl+K at once; F2 is no longer its key.
  EXPECT_EQ(Kart->Kaydet->ShortCut(), TextToShortCut(QStringLiteral("Ctrl+K")));
  Kart->activateWindow();
  QTest::keyClick(Kart.get(), Qt::Key_F2);
  QTest::keyClick(Kart.get(), Qt::Key_K, Qt::ControlModifier);
  EXPECT_EQ(Kart->Calisan, QStringList{QStringLiteral("Kaydet")});

  // Opened again, the editor shows the stored shortcut.
  QString Shown;
  Testing::WhenModal<TK_AKFKisayolFormF>([&](TK_AKFKisayolFormF *F) {
    if (F->Kisayol_T->Locate(QStringLiteral("NAME"), QStringLiteral("Kaydet")))
      Shown = F->Kisayol_T->FieldByName(QStringLiteral("KISAYOL"))->AsString();
    F->Close();
  });
  Service->ExecuteKisayolFom(Kart->ActionKS);
  EXPECT_EQ(Shown, QStringLiteral("Ctrl+K"));
}

} // namespace
