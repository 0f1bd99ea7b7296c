#include "dklib/navigation/K_PGFTaskMenuU.h"

#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/navigation/DkProjeGenelFormU.h"

#include "platform/ui/ActnList.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

#include <QGuiApplication>
#include <QListWidgetItem>
#include <QScreen>

namespace {

// The list's width and its margin in the window.
constexpr int CListWidth = 380;
constexpr int CMargin = 10;

// Whether the rows need more height than the list has (it then shows its scroll bar).
bool NeedsScrollBar(const TListBox *AList) {
  if (AList->count() == 0)
    return false;
  const int RowHeight = std::max(AList->sizeHintForRow(0), 1);
  const int Frame = 2 * AList->frameWidth();
  return AList->count() * RowHeight + Frame > AList->height();
}

} // namespace

TK_PGFTaskMenuF::TK_PGFTaskMenuF(TComponent *AOwner) : TForm(AOwner) {
  SetName(QStringLiteral("K_PGFTaskMenuF"));
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetKeyPreview(true);
  QFont F(QStringLiteral("Tahoma"));
  F.setPixelSize(11);
  setFont(F);

  ListViewTask = new TListBox(this);
  ListViewTask->SetName(QStringLiteral("ListViewTask"));
  ListViewTask->SetParent(this);
  ListViewTask->SetBounds(CMargin, CMargin, CListWidth, 60);
  ListViewTask->setIconSize(QSize(32, 32));
  ListViewTask->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ListViewTask->OnDblClick = [this](TObject *) {
    if (ListViewTask->ItemIndex() >= 0)
      Close();
  };

  ActionList1 = new TActionList(this);
  ActionList1->SetName(QStringLiteral("ActionList1"));
  Next = new TAction(this);
  Next->SetName(QStringLiteral("Next"));
  Next->SetShortCut(TextToShortCut(QStringLiteral("Alt+A")));
  Next->SetActionList(ActionList1);
  Next->OnExecute = [this](TObject *) { Step(1); };
  Prior = new TAction(this);
  Prior->SetName(QStringLiteral("Prior"));
  Prior->SetShortCut(TextToShortCut(QStringLiteral("Alt+Z")));
  Prior->SetActionList(ActionList1);
  Prior->OnExecute = [this](TObject *) { Step(-1); };

  OnShow = [this](TObject *S) { FormShow(S); };
  OnClose = [this](TObject *S, TCloseAction &A) { FormClose(S, A); };
  OnKeyUp = [this](TObject *S, WORD &K, TShiftState Sh) { FormKeyUp(S, K, Sh); };
  OnKeyDown = [this](TObject *S, WORD &K, TShiftState Sh) { FormKeyDown(S, K, Sh); };
}

TK_PGFTaskMenuF::~TK_PGFTaskMenuF() = default;

TForm *TK_PGFTaskMenuF::RowForm(int ARow) const { return ARow >= 0 && ARow < FForms.size() ? FForms.at(ARow) : nullptr; }

void TK_PGFTaskMenuF::FormShow(TObject *) {
  SetTag(-1);
  FCancelled = false;
  TDkGenelCmp *G = DkPGF ? DkPGF->DkGenel() : nullptr;
  const QString Title = QStringLiteral("Pencere Yöneticisi");
  SetCaption(G ? G->_(Title) : Title);

  // 3. One row per MDI child with a form header, in the main form's child order.
  ListViewTask->clear();
  FForms.clear();
  TImageList *Images = DkPGF ? DkPGF->ImageList() : nullptr;
  if (TForm *Main = ApplicationMainForm())
    for (int I = 0; I < Main->MDIChildCount(); ++I) {
      TForm *Child = Main->MDIChildren(I);
      auto *Header = dynamic_cast<TDKFormHeader *>(Child->TComponent::FindComponent(QStringLiteral("DKFormHeader1")));
      if (!Header)
        continue;
      auto *Item = new QListWidgetItem(Header->Title());
      if (Images && Images->Count() > 0) {
        const int Index = Header->ImageIndex() >= 0 ? Header->ImageIndex() : Images->Count() - 1;
        Item->setIcon(Images->GetIcon(Index));
      }
      ListViewTask->addItem(Item);
      FForms.append(Child);
    }

  // 4. The list grows (by 10 pixels) while it needs a scroll bar, up to 400 pixels; the
  // window takes its height and stands in the middle of the screen.
  ListViewTask->SetItemIndex(ListViewTask->Count() > 0 ? 0 : -1);
  ListViewTask->SetHeight(60);
  while (NeedsScrollBar(ListViewTask) && ListViewTask->Height() <= 400)
    ListViewTask->SetHeight(ListViewTask->Height() + 10);
  SetClientWidth(CListWidth + 2 * CMargin);
  SetClientHeight(ListViewTask->Height() + 2 * CMargin);
  if (QScreen *Scr = QGuiApplication::primaryScreen()) {
    const QRect A = Scr->availableGeometry();
    SetBounds(A.x() + (A.width() - Width()) / 2, A.y() + (A.height() - Height()) / 2, Width(), Height());
  }
  ListViewTask->SetFocus();
  // The window active before the current one, as with Alt+Tab.
  if (ListViewTask->Count() > 1)
    ListViewTask->SetItemIndex(1);
}

void TK_PGFTaskMenuF::FormClose(TObject *, TCloseAction &) {
  if (!FCancelled && ListViewTask->Count() > 0)
    SetTag(ListViewTask->ItemIndex());
}

void TK_PGFTaskMenuF::Step(int ADelta) {
  const int N = ListViewTask->Count();
  if (N == 0)
    return;
  const int I = ((ListViewTask->ItemIndex() + ADelta) % N + N) % N;
  ListViewTask->SetItemIndex(I);
  ListViewTask->scrollToItem(ListViewTask->item(I));
}

void TK_PGFTaskMenuF::FormKeyUp(TObject *, WORD &Key, TShiftState) {
  // Releasing Alt (the menu key) takes the chosen row.
  if (Key == VK_MENU)
    Close();
}

void TK_PGFTaskMenuF::FormKeyDown(TObject *, WORD &Key, TShiftState Shift) {
  if (Shift.Bits() != 0)
    return;
  if (Key == VK_RETURN) {
    Key = 0;
    Close();
  } else if (Key == VK_ESCAPE) {
    Key = 0;
    FCancelled = true;
    Close();
  }
}
