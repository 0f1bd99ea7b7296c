/*
 * Collects the main-menu commands that have no icon on the desktop, lets the user pick one and
 * places it as a shortcut. PopupMenu1Popup stores the screen point in Pnt and has to run before
 * YeniKisayolEkle1Click, which fills MainMenuT, shows PanelMENU modally and afterwards reads the
 * current record. While the panel is open, typing updates EdiTextUP and starts Timer1, whose tick
 * switches the table's filter. sBitBtn1Click ends the modal window with mrOk, the one result that
 * leads to a new icon.
 */
#include "dklib/navigation/K_DkAnaMenuDeskGenelU.h"

#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/navigation/DKAnaMenuDesktop.h"
#include "dklib/navigation/DKAnaMenuDesktop2.h"

#include "platform/db/DataSource.h"
#include "platform/db/MemData.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/vcl/Timer.h"

#include <functional>

namespace DkAnaMenuDeskGenelU {

// AOwner decides the lifetime of the new item and AParent its place in the menu. The caption is
// read as UTF-8 because it holds Turkish letters, the name as Latin-1, so component names must
// stay within that set.
TMenuItem *IlkOge(TComponent *AOwner, TMenuItem *AParent, const char *AName, const char *ACaption) {
  auto *M = new TMenuItem(AOwner);
  M->SetName(QString::fromLatin1(AName));
  M->SetCaption(QString::fromUtf8(ACaption));
  AParent->Add(M);
  return M;
}

} // namespace DkAnaMenuDeskGenelU

using DkAnaMenuDeskGenelU::IlkOge;

// ADesktop must not be null: Tr and the menu handlers use FDesktop without a check. The components
// built here are owned by this form, while PanelMENU gets no parent until it is shown.
TK_DkAnaMenuDeskGenelF::TK_DkAnaMenuDeskGenelF(TDKAnaMenuDesktop *ADesktop) : TForm(nullptr), FDesktop(ADesktop) {
  SetName(QStringLiteral("K_DkAnaMenuDeskGenelF"));

  // 1. The desktop's popup menu.
  PopupMenu1 = new TPopupMenu(this);
  PopupMenu1->SetName(QStringLiteral("PopupMenu1"));
  YeniKisayolEkle1 = IlkOge(this, PopupMenu1->Items(), "YeniKisayolEkle1", "Yeni Kısayol Ekle");
  YeniKisayolEkle1->OnClick = [this](TObject *) { YeniKisayolEkle1Click(); };
  KisayoluSil1 = IlkOge(this, PopupMenu1->Items(), "KisayoluSil1", "Kısayolu Sil");
  KisayoluSil1->SetVisible(false);

  // 2. The "Yeni Kısayol" panel: search box, grid of commands, "Ekle" and "İptal".
  PanelMENU = new TPanel(this);
  PanelMENU->SetName(QStringLiteral("PanelMENU"));
  PanelMENU->SetCaption(QString());
  PanelMENU->SetBevelOuter(bvNone);
  PanelMENU->SetBounds(0, 0, 329, 273);
  QFont Kalin = PanelMENU->font();
  Kalin.setBold(true);
  PanelMENU->setFont(Kalin);
  PanelMENU->SetVisible(false);
  Panel2 = new TPanel(this);
  Panel2->SetName(QStringLiteral("Panel2"));
  Panel2->SetParent(PanelMENU);
  Panel2->SetAlign(alTop);
  Panel2->SetHeight(30);
  Panel2->SetCaption(QString());
  Panel2->SetBevelOuter(bvNone);
  Label1 = new TLabel(this);
  Label1->SetName(QStringLiteral("Label1"));
  Label1->SetParent(Panel2);
  Label1->SetBounds(8, 7, 30, 16);
  Label1->SetCaption(QStringLiteral("Ara"));
  EditLOCATE = new TEdit(this);
  EditLOCATE->SetName(QStringLiteral("EditLOCATE"));
  EditLOCATE->SetParent(Panel2);
  EditLOCATE->SetBounds(40, 4, 282, 22);
  // The search text goes through the same DkUpperCase as the MenuCaption_UP field, which makes the
  // search case-blind. Both sides must keep using the same conversion.
  EditLOCATE->OnChange = [this](TObject *) {
    EdiTextUP = TDkGenelCmp::DkUpperCase(EditLOCATE->Text());
    // A running timer is not restarted, so the delay counts from the first keystroke: keys at 0,
    // 100 and 190 ms lead to one tick at about 200 ms, which sees the text of all three.
    if (!Timer1->Enabled())
      Timer1->SetEnabled(true);
  };
  sPanel2 = new TPanel(this);
  sPanel2->SetName(QStringLiteral("sPanel2"));
  sPanel2->SetParent(PanelMENU);
  sPanel2->SetAlign(alBottom);
  sPanel2->SetHeight(36);
  sPanel2->SetCaption(QString());
  sPanel2->SetBevelOuter(bvNone);
  sBitBtn1 = new TButton(this);
  sBitBtn1->SetName(QStringLiteral("sBitBtn1"));
  sBitBtn1->SetParent(sPanel2);
  sBitBtn1->SetBounds(124, 5, 100, 26);
  sBitBtn1->SetCaption(QStringLiteral("Ekle"));
  sBitBtn1->OnClick = [this](TObject *) { sBitBtn1Click(); };
  sBitBtn2 = new TButton(this);
  sBitBtn2->SetName(QStringLiteral("sBitBtn2"));
  sBitBtn2->SetParent(sPanel2);
  sBitBtn2->SetBounds(226, 5, 100, 26);
  sBitBtn2->SetCaption(QStringLiteral("İptal"));
  // The modal result closes the window without a handler; since it is not mrOk,
  // YeniKisayolEkle1Click returns without adding an icon.
  sBitBtn2->SetModalResult(mrCancel);

  MainMenuT = new TADMemTable(this);
  MainMenuT->SetName(QStringLiteral("MainMenuT"));
  // MenuName is the key by which the menu item is found again after the dialog, MenuCaption is
  // what the grid shows, and MenuCaption_UP is only searched.
  MainMenuT->FieldDefs().Add(QStringLiteral("MenuName"), ftWideString, 60);
  MainMenuT->FieldDefs().Add(QStringLiteral("MenuCaption"), ftWideString, 60);
  MainMenuT->FieldDefs().Add(QStringLiteral("MenuCaption_UP"), ftWideString, 60);
  // The text may stand anywhere in the caption. EdiTextUP is read at the moment a record is
  // tested, so a changed search needs the filter to run again, which Timer1Timer sees to.
  MainMenuT->OnFilterRecord = [this](TDataSet *D, bool &Accept) {
    Accept = D->FieldByName(QStringLiteral("MenuCaption_UP"))->AsString().contains(EdiTextUP);
  };
  MainMenuS = new TDataSource(this);
  MainMenuS->SetName(QStringLiteral("MainMenuS"));
  MainMenuS->SetDataSet(MainMenuT);

  DKRXDBGrid1 = new TDKRXDBGrid(this);
  DKRXDBGrid1->SetName(QStringLiteral("DKRXDBGrid1"));
  DKRXDBGrid1->SetParent(PanelMENU);
  DKRXDBGrid1->SetAlign(alClient);
  DKRXDBGrid1->SetReadOnly(true);
  DKRXDBGrid1->SetDataSource(MainMenuS);
  TColumn *C = DKRXDBGrid1->Columns().Add();
  C->SetFieldName(QStringLiteral("MenuCaption"));
  C->Title().SetCaption(QStringLiteral("Menüler"));
  C->SetWidth(282);
  DKRXDBGrid1->OnDblClick = [this](TObject *) { sBitBtn1Click(); };
  DKRXDBGrid1->OnKeyDown = [this](TObject *, WORD &Key, TShiftState) {
    if (Key == VK_RETURN) {
      // Clearing the key marks Enter as handled, so the grid does not act on it as well.
      Key = 0;
      sBitBtn1Click();
    }
  };

  // Tab goes from the search box to the grid and on to the buttons.
  QWidget::setTabOrder(EditLOCATE, DKRXDBGrid1);
  QWidget::setTabOrder(DKRXDBGrid1, sBitBtn1);
  QWidget::setTabOrder(sBitBtn1, sBitBtn2);

  Timer1 = new TTimer(this);
  Timer1->SetName(QStringLiteral("Timer1"));
  Timer1->SetInterval(200);
  Timer1->SetEnabled(false);
  // The tick switches the timer off again, so each start gives a single run.
  Timer1->SetOnTimer([this](TObject *) { Timer1Timer(); });
  BeginLoading();
  EndLoading();
}

TK_DkAnaMenuDeskGenelF::~TK_DkAnaMenuDeskGenelF() = default;

QString TK_DkAnaMenuDeskGenelF::Tr(const QString &AText) const {
  return FDesktop->DkGenel() ? FDesktop->DkGenel()->_(AText) : AText;
}

void TK_DkAnaMenuDeskGenelF::PopupMenu1Popup(const QPoint &AScreen) {
  Pnt = AScreen;
  KisayoluSil1->SetEnabled(FDesktop->SelectedItem() != nullptr);
}

// Without the core component there is no window to host the panel, so the click does nothing. The
// table is rebuilt on each call because icons and menu visibility may have changed since the last
// one.
void TK_DkAnaMenuDeskGenelF::YeniKisayolEkle1Click() {
  TDkGenelCmp *G = FDesktop->DkGenel();
  if (!G)
    return;
  // 1. An empty search and an empty table, filter text " 1=1" and filtering off.
  EditLOCATE->blockSignals(true);
  EditLOCATE->SetText(QString());
  EditLOCATE->blockSignals(false);
  // The edit's signals were blocked, so OnChange neither ran nor started the timer; the comparison
  // text therefore has to be cleared by hand, or the old search would stay in force.
  EdiTextUP.clear();
  if (!MainMenuT->Active())
    MainMenuT->CreateDataSet();
  MainMenuT->EmptyDataSet();
  MainMenuT->Filter = QStringLiteral(" 1=1");
  MainMenuT->SetFiltered(false);
  // Keeps the grid from following each appended record; the matching EnableControls comes after
  // sorting and must be reached.
  MainMenuT->DisableControls();
  // 2. Every reachable command with a click handler that has no icon yet.
  std::function<void(TMenuItem *)> Gez = [&](TMenuItem *AParent) {
    for (int I = 0; I < AParent->Count(); ++I) {
      TMenuItem *M = AParent->Items(I);
      // An item counts as reachable only if its whole chain of parents is visible too: a visible
      // command inside a hidden submenu is left out.
      bool Gorunur = M->Visible();
      for (TMenuItem *P = M->Parent(); Gorunur && P; P = P->Parent())
        Gorunur = P->Visible();
      // Submenu headings without a click handler are not listed themselves. The name is what ties
      // an item to its icon, so FindItem keeps a command that is already on the desktop from being
      // offered twice.
      if (Gorunur && M->OnClick && !FDesktop->FindItem(M->Name())) {
        const QString Caption = DKAnaMenuDesktop2U::IsaretKaldir(M->Caption());
        MainMenuT->Append();
        MainMenuT->FieldByName(QStringLiteral("MenuName"))->SetAsString(M->Name());
        MainMenuT->FieldByName(QStringLiteral("MenuCaption"))->SetAsString(Caption);
        MainMenuT->FieldByName(QStringLiteral("MenuCaption_UP"))->SetAsString(TDkGenelCmp::DkUpperCase(Caption));
        MainMenuT->Post();
      }
      // The walk goes down even from an item that was not listed, since a heading without a
      // handler can hold commands.
      Gez(M);
    }
  };
  if (FDesktop->Dk_MainMenu)
    Gez(FDesktop->Dk_MainMenu->Items());
  // 3. Sorted by caption, case-blind.
  MainMenuT->SetIndexFieldNames(QStringLiteral("MenuCaption:N"));
  // Puts the cursor on the first caption, so "Ekle" without a selection takes the top command.
  MainMenuT->First();
  MainMenuT->EnableControls();
  // 4. The panel, modally; 5. "Ekle" adds the chosen command where the menu was opened.
  if (G->PanelFormGoster(PanelMENU, Tr(QStringLiteral("Yeni Kısayol")), true, true, false) != mrOk)
    return;
  TMainMenu *Menu = FDesktop->Dk_MainMenu;
  // The record holds only a name, so the item is looked up among the components of the menu's
  // owner. With no menu, no owner or no item of that name, nothing is added.
  TComponent *Sahip = Menu ? Menu->Owner() : nullptr;
  const QString Ad = MainMenuT->FieldByName(QStringLiteral("MenuName"))->AsString();
  if (auto *M = Sahip ? dynamic_cast<TMenuItem *>(Sahip->FindComponent(Ad)) : nullptr) {
    // Pnt is in screen coordinates, the icon's place in those of the desktop: with the desktop's
    // corner at (100, 50) on the screen, a Pnt of (340, 200) becomes (240, 150).
    const QPoint P = FDesktop->mapFromGlobal(Pnt);
    FDesktop->AddShortCut(M, P.x(), P.y());
  }
}

// Turning the filter off and on again makes the records be tested against the new text. A search
// of nothing but spaces leaves it off, so the full list returns.
void TK_DkAnaMenuDeskGenelF::Timer1Timer() {
  Timer1->SetEnabled(false);
  MainMenuT->SetFiltered(false);
  MainMenuT->Filter = QStringLiteral(" 1=1");
  if (!EdiTextUP.trimmed().isEmpty())
    MainMenuT->SetFiltered(true);
}

// A search without hits leaves no current command, so the window stays open. "Ekle", a double
// click and Enter in the grid all end here.
void TK_DkAnaMenuDeskGenelF::sBitBtn1Click() {
  // Closes the panel's window with OK when the current record names a command.
  if (!MainMenuT->Active() || MainMenuT->IsEmpty() ||
      MainMenuT->FieldByName(QStringLiteral("MenuName"))->AsString().isEmpty())
    return;
  // The panel's parent form is the window that hosts it at the moment, so it is looked up at the
  // click and not stored.
  if (TForm *F = GetParentForm(PanelMENU))
    F->SetModalResult(mrOk);
}
