/*
 * Lets the user split a grid's fields between an available and an ordered list, and hands the
 * ordered one back to the grid. ExecuteTabOrderDialog fills LstSirali before showing the form, and
 * DoShow then offers in LstGecerli the visible fields not found there, so that order of steps
 * matters. The buttons move items through MoveSelected and MoveOrdered, and UpdateButtons
 * afterwards works out from the lists and the check box which buttons can act. The grid's own
 * order stays untouched until the dialog ends with mrOk.
 */
#include "dklib/controls/grid/DKDG_TabOrderU.h"

#include "dklib/controls/DkDualListBoxU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/general/DkGenelU.h"
#include "platform/rtl/CodePage.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Menus.h"
#include "platform/ui/NewControl.h"
#include "platform/ui/StdCtrls.h"
#include "platform/vcl/Application.h"

#include <memory>

namespace {

// The default size suits the small move buttons between and beside the lists; "Tamam" and "İptal"
// pass their own.
TButton *NewButton(TComponent *AOwner, QWidget *AParent, const char *AName, const QString &ACaption, int ALeft,
                   int ATop, int AWidth = 28, int AHeight = 25) {
  auto *B = NewControl<TButton>(AOwner, AParent, AName, ALeft, ATop, AWidth, AHeight);
  B->SetCaption(ACaption);
  return B;
}

TListBox *NewList(TComponent *AOwner, QWidget *AParent, const char *AName, int ALeft) {
  auto *L = NewControl<TListBox>(AOwner, AParent, AName, ALeft, 36, 150, 220);
  // Several items can be selected at once, so the current row and the selection are separate
  // things; MoveOrdered and UpdateButtons test both.
  L->SetMultiSelect(true);
  return L;
}

TLabel *NewLabel(TComponent *AOwner, QWidget *AParent, const char *AName, const QString &ACaption, int ALeft,
                 int ATop, int AWidth) {
  auto *L = NewControl<TLabel>(AOwner, AParent, AName, ALeft, ATop, AWidth, 16);
  L->SetCaption(ACaption);
  return L;
}

} // namespace

TDKDG_TabOrderF::TDKDG_TabOrderF(TComponent *AOwner) : TForm(AOwner) {
  SetName(QStringLiteral("DKDG_TabOrderF"));
  SetCaption(QStringLiteral("Tab Sıralaması"));
  SetBorderStyle(bsDialog);
  SetPosition(poMainFormCenter);
  QFont F(QStringLiteral("Tahoma"));
  F.setPixelSize(11);
  setFont(F);
  SetClientWidth(420);
  SetClientHeight(384);

  LblNot = NewLabel(this, this, "LblNot",
                    QStringLiteral("Bu bölümde; Tabloda Enter tuşuna basıldığında hangi alana konumlanılacağı tanımlanır."),
                    8, 8, 404);
  // NewLabel makes a label 16 high. Automatic sizing goes off before the bounds are set, so the
  // long text keeps the 404 by 32 area and wraps inside it.
  LblNot->SetAutoSize(false);
  LblNot->SetWordWrap(true);
  LblNot->SetBounds(8, 6, 404, 32);
  ChkOzellestir = NewControl<TCheckBox>(this, this, "ChkOzellestir", 8, 42, 300, 17);
  ChkOzellestir->SetCaption(QStringLiteral("Tab Sıralamasını Özelleştir"));

  GroupBox1 = NewControl<TGroupBox>(this, this, "GroupBox1", 8, 64, 404, 272);
  QWidget *G = GroupBox1;
  LblGecerli = NewLabel(this, G, "LblGecerli", QStringLiteral("Geçerli Alanlar"), 8, 18, 150);
  LblSirali = NewLabel(this, G, "LblSirali", QStringLiteral("Sıralanmış alanlar"), 210, 18, 150);
  LstGecerli = NewList(this, G, "LstGecerli", 8);
  LstSirali = NewList(this, G, "LstSirali", 210);
  BtnEkle = NewButton(this, G, "BtnEkle", QStringLiteral(">"), 168, 70);
  BtnHepsiniEkle = NewButton(this, G, "BtnHepsiniEkle", QStringLiteral(">>"), 168, 100);
  BtnCikar = NewButton(this, G, "BtnCikar", QStringLiteral("<"), 168, 146);
  BtnHepsiniCikar = NewButton(this, G, "BtnHepsiniCikar", QStringLiteral("<<"), 168, 176);
  BtnYukari = NewButton(this, G, "BtnYukari", QStringLiteral("▲"), 368, 100);
  BtnAsagi = NewButton(this, G, "BtnAsagi", QStringLiteral("▼"), 368, 146);

  BtnTamam = NewButton(this, this, "BtnTamam", QStringLiteral("Tamam"), 226, 348, 90, 27);
  BtnTamam->SetDefault(true);
  // The modal result alone ends ShowModal, so neither this button nor BtnIptal needs a click
  // handler.
  BtnTamam->SetModalResult(mrOk);
  BtnIptal = NewButton(this, this, "BtnIptal", QStringLiteral("İptal"), 322, 348, 90, 27);
  BtnIptal->SetModalResult(mrCancel);

  ActionList1 = new TActionList(this);
  ActionList1->SetName(QStringLiteral("ActionList1"));
  ActKapat = new TAction(this);
  ActKapat->SetName(QStringLiteral("ActKapat"));
  ActKapat->SetActionList(ActionList1);
  ActKapat->SetCaption(QStringLiteral("Kapat"));
  ActKapat->SetShortCut(TextToShortCut(QStringLiteral("Esc")));
  // Closes without setting mrOk, so ExecuteTabOrderDialog keeps nothing.
  ActKapat->OnExecute = [this](TObject *) { Close(); };

  BtnEkle->OnClick = [this](TObject *) { MoveSelected(LstGecerli, LstSirali); };
  // Selecting everything first lets "move all" share the path of "move selected"; BtnHepsiniCikar
  // does the same the other way.
  BtnHepsiniEkle->OnClick = [this](TObject *) {
    LstGecerli->selectAll();
    MoveSelected(LstGecerli, LstSirali);
  };
  BtnCikar->OnClick = [this](TObject *) { MoveSelected(LstSirali, LstGecerli); };
  BtnHepsiniCikar->OnClick = [this](TObject *) {
    LstSirali->selectAll();
    MoveSelected(LstSirali, LstGecerli);
  };
  BtnYukari->OnClick = [this](TObject *) { MoveOrdered(-1); };
  BtnAsagi->OnClick = [this](TObject *) { MoveOrdered(1); };
  // The signal comes only when the state changes, which is why the constructor and DoShow also set
  // the group box themselves.
  connect(ChkOzellestir, &QCheckBox::toggled, this, [this] {
    GroupBox1->SetEnabled(ChkOzellestir->Checked());
    UpdateButtons();
  });
  // Both signals are needed because the arrow buttons depend on the current row as well as on the
  // selection, and either can change without the other.
  for (TListBox *L : {LstGecerli, LstSirali}) {
    connect(L, &QListWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
    connect(L, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
  }
  GroupBox1->SetEnabled(false);
  UpdateButtons();
}

TDKDG_TabOrderF::~TDKDG_TabOrderF() = default;

TDKRXDBGrid *TDKDG_TabOrderF::Grid() const { return FGrid; }
void TDKDG_TabOrderF::SetGrid(TDKRXDBGrid *AValue) { FGrid = AValue; }

void TDKDG_TabOrderF::DoShow() {
  // 1. The visible columns' fields that are not ordered yet, the switch and the texts.
  LstGecerli->clear();
  if (TDKRXDBGrid *G = FGrid) {
    for (int I = 0; I < G->Columns().Count(); ++I) {
      TColumn *C = G->Columns().Items(I);
      // Whole names are compared, with case. With visible columns A, B and C and B already
      // ordered, A and C are offered. An ordered field whose column is hidden stays in LstSirali,
      // as only this list is filtered by visibility.
      if (C->Visible() && LstSirali->findItems(C->FieldName(), Qt::MatchFixedString | Qt::MatchCaseSensitive).isEmpty())
        LstGecerli->addItem(C->FieldName());
    }
    ChkOzellestir->SetChecked(G->GetIsCustomTabOrder());
    GroupBox1->SetEnabled(ChkOzellestir->Checked());
    if (TDkGenelCmp *Genel = G->DkGenel1())
      Genel->ControlDilYukle(this);
  }
  UpdateButtons();
  TForm::DoShow();
}

// The focus is moved only if the source can take it, so a call while the list is disabled or
// hidden still moves the items.
void TDKDG_TabOrderF::MoveSelected(TListBox *ASource, TListBox *ATarget) {
  // 2. The selected items go to the end of the other list, in list order; the source
  //    takes the focus and keeps a selection where the first moved item was.
  if (ASource->CanFocus())
    ASource->SetFocus();
  TDkDualListBoxF::MoveSelectedItems(ASource, ATarget, false);
  UpdateButtons();
}

// Moves the current row only, even when more rows are selected. The range is tested here as well
// as in UpdateButtons, since the method is public and can be called without the buttons.
void TDKDG_TabOrderF::MoveOrdered(int ADelta) {
  const int I = LstSirali->ItemIndex();
  const int To = I + ADelta;
  if (I < 0 || !LstSirali->Selected(I) || To < 0 || To >= LstSirali->count())
    return;
  // takeItem hands the item over to the caller, so it has to be inserted again or deleted. To
  // still fits the shortened list: in A, B, C, moving A down leaves B, C, and inserting at 1 gives
  // B, A, C.
  QListWidgetItem *It = LstSirali->takeItem(I);
  LstSirali->insertItem(To, It);
  // Taking the item out shifts the current row, so selection and current row are both set again;
  // the moved field is then the only one selected and can be moved on by the next click.
  LstSirali->clearSelection();
  LstSirali->SetItemIndex(To);
  LstSirali->SetSelected(To, true);
  UpdateButtons();
}

void TDKDG_TabOrderF::UpdateButtons() {
  // 3. Each button needs something to act on and the custom order switched on.
  const bool On = ChkOzellestir->Checked();
  const bool Left = LstGecerli->count() > 0, Right = LstSirali->count() > 0;
  BtnEkle->SetEnabled(On && Left && !LstGecerli->selectedItems().isEmpty());
  BtnHepsiniEkle->SetEnabled(On && Left);
  BtnCikar->SetEnabled(On && Right && !LstSirali->selectedItems().isEmpty());
  BtnHepsiniCikar->SetEnabled(On && Right);
  // ItemIndex is -1 when there is no current row, and a current row may be unselected; the arrows
  // stay off in both cases.
  const int I = LstSirali->ItemIndex();
  const bool Sel = I >= 0 && LstSirali->Selected(I);
  BtnYukari->SetEnabled(On && Sel && I > 0);
  // With three ordered fields, row 2 is the last: 2 < 2 fails and "▼" is off, while row 0 turns
  // "▲" off.
  BtnAsagi->SetEnabled(On && Sel && I < LstSirali->count() - 1);
}

// The grid's tab-order operation.
void TDKRXDBGrid::ExecuteTabOrderDialog() {
  if (ReadOnly())
    return;
  // The form is freed on every way out, including a cancelled dialog.
  std::unique_ptr<TDKDG_TabOrderF> Form(CreateForm<TDKDG_TabOrderF>(Application));
  Form->SetGrid(this);
  for (int I = 0; I < TabOrderList().Count(); ++I)
    Form->LstSirali->addItem(TabOrderList()[I]);
  if (Form->ShowModal() != mrOk)
    return;
  // 4. The switch line and the order, kept in the tab-order file and read back.
  TStringList Order;
  Order.Add(Form->ChkOzellestir->Checked() ? QStringLiteral("1") : QStringLiteral("0"));
  for (int I = 0; I < Form->LstSirali->count(); ++I)
    Order.Add(Form->LstSirali->item(I)->text());
  const QString FileName = GetTabOrderFileName();
  if (FileName.isEmpty()) {
    // Without a general component there is no file: the grid keeps the order as it is.
    SetTabOrderOn(Order[0] == QStringLiteral("1"));
    // The switch line is removed only after it has been read, so that the grid's list receives
    // field names alone.
    Order.Delete(0);
    TabOrderList().Assign(&Order);
    return;
  }
  // Written before LoadCustomTabOrder, which sets both the grid's switch and its list from this
  // same file.
  Order.SaveToFile(FileName, TEncoding::UTF8);
  LoadCustomTabOrder();
}
