// Small routines the forms use for their menus, actions and keyboard shortcuts, and the
// reading of the user's shortcut files (folder KisayolDizini).
#include "dklib/core/general/DkGenelU.h"

#include "dklib/core/general/DkStorageU.h"
#include "platform/rtl/IniFiles.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

#include <QFileInfo>
#include <QFontMetrics>

namespace {

// A name-value file ("NAME=value" lines; a section line has no "=" and is ignored).
std::unique_ptr<TStringList> LoadNameValueFile(const QString &AFileName) {
  auto L = std::make_unique<TStringList>();
  L->LoadFromFile(AFileName);
  return L;
}

// AValue is written only when the name is found; on false it keeps what the caller had in it.
bool ValueOf(const TStringList &AList, const QString &AName, QString &AValue) {
  const int I = AList.IndexOfName(AName);
  if (I < 0)
    return false;
  AValue = AList.ValueFromIndex(I);
  return true;
}

struct TRecordAction {
  const char *Action;
  const char *Key;
  const char *Default;
};

// The record actions of the list "ActionDS", their keys in Database.ini and the
// shortcuts they get without that file.
constexpr TRecordAction RecordActions[] = {
    {"dsprior", "PRIOR", "PgUp"},      {"dsnext", "NEXT", "PgDn"},
    {"dsinsert", "INSERT", "Ctrl+F2"}, {"dsdelete", "DELETE", "Ctrl+F3"},
    {"dscancel", "CANCEL", "F3"},      {"dspost", "POST", "Alt+F2"},
    {"dsrefresh", "REFRESH", ""},
};

} // namespace

QString TDkGenelCmp::AccellTemizle(const QString &MenuCaption) {
  QString S = MenuCaption;
  S.remove(QLatin1Char('&'));
  return S;
}

// Invisible actions are passed over and keep the enabled state they had, whatever the rest of the
// list gets.
void TDkGenelCmp::ActionListEnabled(TActionList *ActLst, bool Enabled) {
  if (!ActLst)
    return;
  for (int I = 0; I < ActLst->ActionCount(); ++I)
    if (ActLst->Actions(I)->Visible())
      ActLst->Actions(I)->SetEnabled(Enabled);
}

void TDkGenelCmp::ActionVsbEnb(TAction *Act, bool Value) {
  if (!Act)
    return;
  Act->SetVisible(Value);
  Act->SetEnabled(Value);
}

TMenuItem *TDkGenelCmp::AddMenuItem(TMenuItem *AMenuItem, const QString &ACaption, int AImageIndex) {
  auto *Item = new TMenuItem(AMenuItem);
  Item->SetCaption(ACaption);
  Item->SetImageIndex(AImageIndex);
  AMenuItem->Add(Item);
  return Item;
}

// The answer is a yes or no, not a total: 1 as soon as a visible child that is no separator line
// stands before AItem, otherwise 0. With the children line, hidden item, Open, Close, asking for
// Close returns 1 at Open, while asking for Open returns 0. A null AItem matches no child, so the
// whole menu is searched.
int TDkGenelCmp::MenuItemChildVisibleCount(TMenuItem *AMenuItems, TMenuItem *AItem) {
  if (!AMenuItems)
    return 0;
  for (int I = 0; I < AMenuItems->Count(); ++I) {
    TMenuItem *Child = AMenuItems->Items(I);
    if (Child == AItem)
      break;
    if (Child->Visible() && !Child->IsLine())
      return 1;
  }
  return 0;
}

// Climbs through the parents, because an item in a hidden submenu cannot be seen even when its own
// Visible is true. A null item counts as shown.
bool TDkGenelCmp::MenuItemParentKontrol(TMenuItem *MenuItem) {
  for (TMenuItem *M = MenuItem; M; M = M->Parent())
    if (!M->Visible())
      return false;
  return true;
}

void TDkGenelCmp::ShowPopupMenu(TPopupMenu *aPopup, TControl *aControl) {
  if (!aPopup || !aControl)
    return;
  // The menu opens one pixel right of the control, level with its top: a control at screen point
  // (100, 50) with width 80 gives (181, 50).
  const QPoint P = aControl->ClientToScreen(QPoint(0, 0));
  aPopup->SetPopupComponent(aControl);
  aPopup->Popup(P.x() + aControl->Width() + 1, P.y());
}

QString TDkGenelCmp::GetOrigin(const QString &Origin) {
  QString S = Origin;
  S.remove(QLatin1Char('"'));
  return S;
}

void TDkGenelCmp::KeyPressKontrol(QWidget *Form, QChar &Key) {
  if (Key == QLatin1Char('\'')) {
    Key = QChar();
    return;
  }
  if (Key != QLatin1Char('\r'))
    return;
  // While the list of a combo box is open, Enter belongs to that list and is not handed to
  // TabMesaj. For a Form that is no TForm this test drops out.
  if (auto *F = dynamic_cast<TForm *>(Form))
    if (auto *Combo = dynamic_cast<TComboBox *>(F->ActiveControl()); Combo && Combo->DroppedDown())
      return;
  TabMesaj(Form, Key);
}

void TDkGenelCmp::PageControlHideAllTabs(TPageControl *PageCnt, TTabSheet *ActiveTab) {
  if (!PageCnt)
    return;
  for (int I = 0; I < PageCnt->PageCount(); ++I)
    PageCnt->Pages(I)->SetTabVisible(false);
  if (ActiveTab)
    PageCnt->SetActivePage(ActiveTab);
}

// Items are searched among the components of the menu's owner, so an item with another owner is
// not reached. Without the file the shortcuts stay as they are.
void TDkGenelCmp::KisayolAktarAnamenu(TMainMenu *MainMenu) {
  if (!MainMenu)
    return;
  const QString FileName = KisayolDizini() + QStringLiteral("MainMenu.ini");
  if (!QFileInfo::exists(FileName))
    return;
  const auto Lines = LoadNameValueFile(FileName);
  TComponent *Owner = MainMenu->Owner();
  if (!Owner)
    return;
  for (int I = 0; I < Owner->ComponentCount(); ++I) {
    auto *Item = dynamic_cast<TMenuItem *>(Owner->Components(I));
    // The same owner can hold items of other menus as well; their shortcuts must not be cleared
    // here.
    if (!Item || Item->GetParentMenu() != MainMenu)
      continue;
    QString Text;
    // Once the file exists, it alone decides: an item that is hidden, lies in a hidden submenu, or
    // lacks a click handler, a name or an entry loses the shortcut it had. No shortcut is left for
    // a command the user cannot see in the menu.
    if (MenuItemParentKontrol(Item) && Item->OnClick && !Item->Name().isEmpty() &&
        ValueOf(*Lines, Item->Name(), Text))
      Item->SetShortCut(TextToShortCut(Text));
    else
      Item->SetShortCut(scNone);
  }
}

void TDkGenelCmp::KisayolAktarForm(TActionList *ActionList) {
  if (!ActionList || !ActionList->Owner())
    return;
  const QString FileName = KisayolDizini() + QStringLiteral("ShortCuts.ini");
  if (!QFileInfo::exists(FileName))
    return;
  TMemIniFile Ini(FileName, TEncoding::Default);
  // Every form has a section of its own, named after the owner of the list. Without that section
  // nothing changes, whereas KisayolAktarAnamenu clears what it does not find.
  const QString Section = ActionList->Owner()->Name();
  if (Section.isEmpty() || !Ini.SectionExists(Section))
    return;
  for (int I = 0; I < ActionList->ActionCount(); ++I) {
    TAction *A = ActionList->Actions(I);
    if (A->Name().isEmpty())
      continue;
    // The present shortcut goes in as the default text, so an action without an entry gets back
    // what it had.
    A->SetShortCut(TextToShortCut(Ini.ReadString(Section, A->Name(), ShortCutToText(A->ShortCut()))));
  }
}

void TDkGenelCmp::KisayolAktarNavigator(TActionList *ActList) {
  if (!ActList)
    return;
  const QString FileName = KisayolDizini() + QStringLiteral("Database.ini");
  std::unique_ptr<TStringList> Lines;
  if (QFileInfo::exists(FileName))
    Lines = LoadNameValueFile(FileName);
  for (int I = 0; I < ActList->ActionCount(); ++I) {
    TAction *A = ActList->Actions(I);
    for (const TRecordAction &R : RecordActions) {
      if (A->Name().compare(QLatin1String(R.Action), Qt::CaseInsensitive) != 0)
        continue;
      QString Text;
      // The file replaces the defaults as a whole. If Database.ini exists but has no NEXT line,
      // the action dsnext gets an empty text; its PgDn is used only when the file is absent.
      if (Lines) {
        if (!ValueOf(*Lines, QLatin1String(R.Key), Text))
          Text.clear();
      } else {
        Text = QLatin1String(R.Default);
      }
      A->SetShortCut(TextToShortCut(Text));
      break;
    }
  }
  auto *Nav16 = dynamic_cast<IDkNavigatorHints *>(DBNavigator16);
  auto *Nav32 = dynamic_cast<IDkNavigatorHints *>(DBNavigator32);
  if (!Nav16 || !Nav32)
    return;
  static const std::pair<int, const char *> Buttons[] = {{1, "DsPrior"},  {2, "DsNext"}, {4, "DsInsert"},
                                                         {5, "DsDelete"}, {7, "DsPost"}, {8, "DsCancel"},
                                                         {9, "DsRefresh"}};
  for (const auto &[Index, Name] : Buttons) {
    QString Text;
    for (int I = 0; I < ActList->ActionCount(); ++I)
      if (ActList->Actions(I)->Name().compare(QLatin1String(Name), Qt::CaseInsensitive) == 0) {
        Text = ShortCutToText(ActList->Actions(I)->ShortCut());
        break;
      }
    // Read from one navigator and written to the other, so a repeated call starts from the plain
    // hint and the suffix does not pile up. The hint "Next" with the shortcut PgDn becomes "Next
    // (PgDn)".
    Nav32->SetButtonHint(Index, Nav16->ButtonHint(Index) + QStringLiteral(" (") + Text + QLatin1Char(')'));
  }
}

void TDkGenelCmp::SetFocus(TComponent *Comp) {
  auto *C = dynamic_cast<TControl *>(Comp);
  if (!C)
    return;
  // The nearest tab sheet around the control is brought to the front first, since a control on a
  // hidden page cannot take the focus. The climb ends there: sheets further out are not switched.
  for (QWidget *W = C->Widget()->parentWidget(); W; W = W->parentWidget())
    if (auto *Sheet = dynamic_cast<TTabSheet *>(ControlOf(W))) {
      if (Sheet->PageControl())
        Sheet->PageControl()->SetActivePage(Sheet);
      break;
    }
  TForm *F = C->ParentForm();
  // The page has been switched by now even if the form is hidden or disabled and the focus is
  // therefore not set.
  if (C->CanFocus() && (!F || (F->Widget()->isVisible() && F->Widget()->isEnabled())))
    C->SetFocus();
}

void TDkGenelCmp::TabSheetOnShow(TObject *Sender) {
  if (auto *Sheet = dynamic_cast<TTabSheet *>(Sender); Sheet && Sheet->CanFocus())
    Sheet->SetFocus();
}

void TDkGenelCmp::PageControlChange(TObject *Sender, bool &AllowChange) {
  (void)AllowChange;
  if (auto *P = dynamic_cast<TPageControl *>(Sender); P && P->ActivePage())
    TabSheetOnShow(P->ActivePage());
}

int TDkGenelCmp::ControlGetTopStart(TComponent *Control) {
  int Sum = 0;
  if (!Control)
    return Sum;
  for (int I = 0; I < Control->ComponentCount(); ++I)
    if (auto *C = dynamic_cast<TControl *>(Control->Components(I)); C && C->Visible() && C->Align() == alTop)
      Sum += C->Height();
  return Sum;
}

void TDkGenelCmp::ControlsEnabled(TControl *ParentControl, bool Enabled) {
  if (!ParentControl || !ParentControl->Owner())
    return;
  TComponent *Owner = ParentControl->Owner();
  // The owner's components are searched for those placed directly on ParentControl. Controls
  // nested deeper, or belonging to another owner, are not set themselves.
  for (int I = 0; I < Owner->ComponentCount(); ++I)
    if (auto *C = dynamic_cast<TControl *>(Owner->Components(I));
        C && C != ParentControl && C->Parent() == ParentControl->ContainerWidget())
      C->SetEnabled(Enabled);
}

void TDkGenelCmp::KisayolMenuCaptionAyarla(TDkStorage *FsAyar, TMenuItem *KisayolMenuItem, const QString &FieldName) {
  if (!FsAyar || !KisayolMenuItem)
    return;
  // The caption names the menu a click leads to, not the present one: a stored 1 offers the
  // desktop menu, any other value the classic one.
  if (FsAyar->GetStoredValue(FieldName).toInt() == 1)
    KisayolMenuItem->SetCaption(_(QStringLiteral("Masaüstü Menüye Geç")));
  else
    KisayolMenuItem->SetCaption(_(QStringLiteral("Klasik Menüye Geç")));
  KisayolMenuItem->SetHint(_(QStringLiteral("Masaüstü Menü")));
}

void TDkGenelCmp::KisayolCubuguDegistir(TDkStorage *FsAyar, TComponent *DkPKF, TMenuItem *KisayolClickItem,
                                        TMenuItem *MenuDegistirItem, const QString &FieldName) {
  if (auto *Bars = dynamic_cast<IDkKisayolCubuklari *>(DkPKF))
    Bars->KisayolCubuklariniKapat();
  if (!FsAyar)
    return;
  // 1 becomes 2, and anything else, such as 2 or a text that is no number, becomes 1.
  FsAyar->SetStoredValue(FieldName, FsAyar->GetStoredValue(FieldName).toInt() == 1 ? 2 : 1);
  FsAyar->SaveValues();
  KisayolMenuCaptionAyarla(FsAyar, MenuDegistirItem, QStringLiteral("MENU_TIPI"));
  // The click comes last, so that its handlers find the new value already stored and saved.
  if (KisayolClickItem)
    KisayolClickItem->Click();
}

TComponent *TDkGenelCmp::PopupMenuToPopupComponent(TPopupMenu *APopupMenu) {
  if (!APopupMenu)
    return nullptr;
  TComponent *C = APopupMenu->PopupComponent();
  auto *Bar = dynamic_cast<TToolBar *>(C);
  if (!Bar)
    return C;
  // On a tool bar: the button whose left edge is at the popup point.
  const int X = Bar->ScreenToClient(APopupMenu->PopupPoint()).x();
  for (int I = 0; I < Bar->ButtonCount(); ++I)
    if (TToolButton *B = Bar->Buttons(I); B->Visible() && B->Left() == X)
      return B;
  // With no visible button starting at that point the last button stands in, visible or not; an
  // empty bar gives null.
  return Bar->ButtonCount() > 0 ? Bar->Buttons(Bar->ButtonCount() - 1) : nullptr;
}

void TDkGenelCmp::StatusBarRefresh(TStatusBar *StBar) {
  if (!StBar || StBar->PanelCount() == 0)
    return;
  TStatusPanel *P = StBar->Panels(0);
  P->SetText(P->Text());
  StBar->Repaint();
}

void TDkGenelCmp::ThemeControlRefresh(TComponent *Control) {
  if (!Control)
    return;
  for (int I = 0; I < Control->ComponentCount(); ++I) {
    try {
      if (auto *W = dynamic_cast<QWidget *>(Control->Components(I)))
        W->update();
    } catch (...) {
      // a control that cannot repaint now is left as it is
    }
  }
}

int TDkGenelCmp::ImageListCopy(TImageList *SourceImageList, TImageList *DestImageList, int AImageIndex) {
  if (!SourceImageList || !DestImageList)
    return -1;
  // Copying the whole list also ends in -1, so a caller cannot tell it from a refused call by the
  // result.
  if (AImageIndex == -1) {
    for (int I = 0; I < SourceImageList->Count(); ++I)
      DestImageList->AddIcon(SourceImageList->GetIcon(I));
    return -1;
  }
  // An index the source does not have copies nothing.
  if (AImageIndex < 0 || AImageIndex >= SourceImageList->Count())
    return -1;
  return DestImageList->AddIcon(SourceImageList->GetIcon(AImageIndex));
}

void TDkGenelCmp::MenuTreeViewAktar(TMenu *Menu, TTreeView *TreeView, int ImageIndex, int StateIndex) {
  if (!TreeView)
    return;
  // Cleared before the menu is checked, so a null menu leaves an empty tree instead of old
  // entries.
  TreeView->Items()->Clear();
  if (!Menu)
    return;
  TMenuItem *Root = Menu->Items();
  for (int I = 0; I < Root->Count(); ++I) {
    TMenuItem *Item = Root->Items(I);
    // Tag 2 marks the top-level items that belong in the tree. Their submenus are not followed.
    if (Item->Tag() != 2 || !Item->Visible())
      continue;
    TTreeNode *Node = TreeView->Items()->Add(nullptr, AccellTemizle(Item->Caption()));
    Node->SetImageIndex(ImageIndex);
    Node->SetSelectedIndex(StateIndex);
  }
  if (TTreeNode *First = TreeView->Items()->GetFirstNode())
    TreeView->SetSelected(First);
}

void TDkGenelCmp::SendDropdownMsg(TToolButton *Button) {
  if (!Button || !Button->Visible() || !Button->Enabled() || !Button->ToolBar())
    return;
  TToolBar *Bar = Button->ToolBar();
  TNMToolBar N;
  N.hdr.hwndFrom = Bar->Handle();
  N.hdr.idFrom = Bar->Handle();
  N.hdr.code = TBN_DROPDOWN;
  N.iItem = Button->Index();
  // This is the notification Windows sends for a click on a drop-down button. SendMessage returns
  // only after it has been handled, which is why N may live on the stack.
  SendMessage(Bar->Handle(), WM_NOTIFY, static_cast<WPARAM>(Bar->Handle()), reinterpret_cast<LPARAM>(&N));
}

void TDkGenelCmp::PanelBackground(const QList<TControl *> &SpeedBars) {
  // Parent background on and off again: the bar paints its background anew.
  for (TControl *C : SpeedBars) {
    if (!C)
      continue;
    QWidget *W = C->Widget();
    W->setAutoFillBackground(false);
    W->setAutoFillBackground(true);
    W->update();
  }
}

void TDkGenelCmp::SetToolBarWidth(TToolBar *aToolBar) {
  if (!aToolBar || !aToolBar->AutoSize() || !aToolBar->ShowCaptions() || !aToolBar->Parent())
    return;
  const int Avail = aToolBar->Parent()->width() - 10;
  if (aToolBar->Width() <= Avail)
    return;
  QList<TToolButton *> Shown;
  for (int I = 0; I < aToolBar->ButtonCount(); ++I) {
    TToolButton *B = aToolBar->Buttons(I);
    if (B->Visible() && !B->Caption().trimmed().isEmpty() &&
        (B->Style() == tbsButton || B->Style() == tbsDropDown))
      Shown.append(B);
  }
  if (Shown.isEmpty())
    return;
  // Equal shares, rounded down. A parent 410 pixels wide leaves 400; six buttons get 66 each, so
  // with the margin of 10 a text wider than 56 pixels is shortened. The empty list was turned away
  // above, as it would divide by zero.
  const int PerButton = Avail / static_cast<int>(Shown.size());
  const QFontMetrics FM(aToolBar->Font());
  const QString Dots = QStringLiteral("..");
  for (TToolButton *B : Shown) {
    if (FM.horizontalAdvance(B->Caption()) + 10 <= PerButton)
      continue;
    QString S = B->Caption();
    // One character goes before the first test, since the full text is known not to fit. If no
    // character fits beside the dots, the loop ends on an empty text and the caption is just "..".
    do
      S = S.left(S.size() - 1).trimmed();
    while (!S.isEmpty() && FM.horizontalAdvance(S + Dots) + 10 > PerButton);
    B->SetCaption(S + Dots);
  }
}
