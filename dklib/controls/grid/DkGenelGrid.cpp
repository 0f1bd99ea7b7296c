// The general component's grid routines: finding, hiding and removing columns, sizing a
// grid to its rows, spreadsheet column names, the point under the current cell, opening
// a pick list, the title-click road of the forms' sort combos, the full-screen view and
// copying the active control's field name.
#include "dklib/controls/grid/DkGenelGrid.h"

#include "dklib/controls/DkDBEditU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/controls/grid/K_DkRXDBGridTamEkranU.h"
#include "dklib/core/general/DkGenelU.h"
#include "platform/db/DataSet.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Forms.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Messages.h"
#include "platform/vcl/TypInfo.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPointer>

#include <algorithm>
#include <memory>

// Columns ---------------------------------------------------------------------------------------

TColumn *TDkGenelCmp::GriddeAlanBulCol(TDKRXDBGrid *Grid, const QString &FieldName) {
  if (!Grid)
    return nullptr;
  for (int I = 0; I < Grid->Columns().Count(); ++I)
    if (TColumn *C = Grid->Columns().Items(I); C->FieldName() == FieldName)
      return C;
  return nullptr;
}

int TDkGenelCmp::GriddeAlanBulIndex(TDKRXDBGrid *Grid, const QString &FieldName, bool VisibleControl) {
  if (!Grid)
    return -1;
  for (int I = 0; I < Grid->Columns().Count(); ++I) {
    TColumn *C = Grid->Columns().Items(I);
    if (C->FieldName() == FieldName && (!VisibleControl || C->Visible()))
      return I;
  }
  return -1;
}

void TDkGenelCmp::GriddeAlanSakla(TDKRXDBGrid *Grid, const QString &Alan, bool Vsb) {
  if (TColumn *C = GriddeAlanBulCol(Grid, Alan))
    C->SetVisible(Vsb && Grid->GetUserColVisible(Alan));
}

void TDkGenelCmp::GriddeAlanSaklaA(TDKRXDBGrid *Grid, const QStringList &Alanlar, bool Vsb) {
  if (!Grid)
    return;
  for (int I = 0; I < Grid->Columns().Count(); ++I) {
    TColumn *C = Grid->Columns().Items(I);
    if (DkIn(C->FieldName(), Alanlar))
      C->SetVisible(Vsb && Grid->GetUserColVisible(C->FieldName()));
  }
}

void TDkGenelCmp::GriddeAlanSil(TDKRXDBGrid *Grid, const QStringList &Alanlar) {
  if (!Grid)
    return;
  for (int I = Grid->Columns().Count() - 1; I >= 0; --I)
    if (DkIn(Grid->Columns().Items(I)->FieldName(), Alanlar))
      Grid->Columns().Delete(I);
}

// Sizes -----------------------------------------------------------------------------------------

void TDkGenelCmp::GridParentYukseklikAyarla(TDKRXDBGrid *Grid, bool ParentVar, int EkDeger, int MaxHeight) {
  if (!Grid)
    return;
  // One row more than the records (the title row), two for an empty list. The library's
  // queries (TDkAdQuery, TDkIBQuery) hold every row of their statement once they are
  // open, so the record count is the whole result.
  TDataSet *D = Grid->DataSet();
  const int Rows = (!D || D->IsEmpty()) ? 2 : D->RecordCount() + 1;
  const int Height = (Grid->RowsHeight() + 1) * Rows + EkDeger + 15;
  const auto Capped = [MaxHeight](int H) { return MaxHeight > 0 ? std::min(H, MaxHeight) : H; };
  if (!ParentVar) {
    Grid->SetHeight(Capped(Height));
    return;
  }
  // The parent also makes room for what stands above the grid.
  QWidget *P = Grid->Parent();
  if (!P)
    return;
  const int H = Capped(Height + Grid->Top());
  if (auto *C = dynamic_cast<TControl *>(P))
    C->SetHeight(H);
  else
    P->resize(P->width(), H);
}

QString TDkGenelCmp::GridCollNameBul(int ACollIndex) {
  // Bijective base 26: A..Z, then AA..AZ, BA.. and so on.
  QString R;
  for (int N = ACollIndex; N > 0; N = (N - 1) / 26)
    R.prepend(QChar(u'A' + (N - 1) % 26));
  return R;
}

QPoint TDkGenelCmp::GridXY(TDKRXDBGrid *Grid, bool ScreenPosition) {
  if (!Grid)
    return QPoint();
  const QModelIndex I = Grid->currentIndex();
  const QRect Cell = Grid->CellRect(I.row(), I.column());
  const QPoint P(Cell.left() + 2, Cell.top() + Grid->RowsHeight() + 2);
  if (ScreenPosition)
    return Grid->mapToGlobal(P);
  return Grid->parentWidget() ? Grid->mapToParent(P) : P;
}

// Keys ------------------------------------------------------------------------------------------

void TDkGenelCmp::GridPickListAutoPopup(TForm *Form) {
  TControl *Active = Form ? Form->ActiveControl() : nullptr;
  if (!Active)
    return;
  // 1. F2 opens the cell's editor (queued, as the key would be).
  PostMessage(Active->Handle(), WM_KEYDOWN, VK_F1 + 1, 0);
  // 2. Behind it, Alt+Down on the widget that then has the focus: the editor's list
  //    drops down.
  QMetaObject::invokeMethod(
      qApp,
      [] {
        QWidget *W = QApplication::focusWidget();
        if (!W)
          return;
        QPointer<QWidget> Target(W);
        const struct {
          QEvent::Type Type;
          int Key;
          Qt::KeyboardModifiers Modifiers;
        } Keys[] = {{QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier},
                    {QEvent::KeyPress, Qt::Key_Down, Qt::AltModifier},
                    {QEvent::KeyRelease, Qt::Key_Down, Qt::AltModifier},
                    {QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier}};
        for (const auto &K : Keys) {
          if (!Target)
            return;
          QKeyEvent E(K.Type, K.Key, K.Modifiers);
          QApplication::sendEvent(Target, &E);
        }
      },
      Qt::QueuedConnection);
}

// Sorting ---------------------------------------------------------------------------------------

void TDkGenelCmp::GridTitleClick(TDataSet *DataSet, TDkLangComboBox *Combo, TField *Field, TAction *Filtrele) {
  if (!Combo || !Field)
    return;
  // 1. The clicked field's origin in the combo.
  const QString Origin = GetOrigin(Field->Origin);
  const int Before = Combo->ItemIndex();
  Combo->SetItemIndex(Combo->FieldList().IndexOf(Origin));
  // 2. A display field "X_C" without origin sorts by the field X.
  const QString Name = Field->FieldName();
  if (Combo->ItemIndex() == 0 && Origin.isEmpty() && DataSet && Name.endsWith(QStringLiteral("_C")))
    if (TField *Base = DataSet->FindField(Name.left(Name.size() - 2)))
      Combo->SetItemIndex(Combo->FieldList().IndexOf(GetOrigin(Base->Origin)));
  // 3. A changed selection runs the filter, which takes the new order.
  if (Combo->FieldList().IndexOf(Origin) >= 0 && Filtrele && Filtrele->OnExecute && Combo->ItemIndex() != Before)
    Filtrele->OnExecute(Combo);
}

// Full screen -----------------------------------------------------------------------------------

void TDkGenelCmp::GridTamEkran(TDKRXDBGrid *Grid) {
  if (!Grid)
    return;
  std::unique_ptr<TK_DkRXDBGridTamEkranF> Form(CreateForm<TK_DkRXDBGridTamEkranF>(Application));
  Form->SetGrid(Grid, this);
  ControlDilYukle(Form.get());
  Form->ShowModal();
}

// The active field name -------------------------------------------------------------------------

void TDkGenelCmp::GetActiveDBField(TObject *) {
  auto *Main = Application ? dynamic_cast<TForm *>(Application->MainForm()) : nullptr;
  TForm *Child = Main ? Main->ActiveMDIChild() : nullptr;
  TControl *Control = Child ? Child->ActiveControl() : nullptr;
  if (!Control)
    return;
  // The control's "DataField" text property, looked up by name.
  QWidget *W = Control->Widget();
  const QString Prop = QStringLiteral("DataField");
  if (PropTypeName(W, Prop) != QLatin1String("QString"))
    return;
  const QString Name = GetPropValue(W, Prop).toString();
  QApplication::clipboard()->setText(Name);
  MesajBilgiB(_(QStringLiteral("Alan Adı : ")) + Name + QStringLiteral("\r\n") +
                  _(QStringLiteral("Aktif alan adı hafızaya kopyalanmıştır.")),
              W);
}

void RegisterGridRoutineHooks() {
  DkGenelFormHooks().CreateActionDBFieldStr = [](TDkGenelCmp *ADkGenel, TComponent *AActionList) -> TComponent * {
    auto *List = dynamic_cast<TActionList *>(AActionList);
    if (!List)
      return nullptr;
    // The component frees the action when it goes.
    auto *A = new TAction(List);
    A->SetName(QStringLiteral("ActionDBFieldStr"));
    A->OnExecute = [ADkGenel](TObject *Sender) { ADkGenel->GetActiveDBField(Sender); };
    A->SetShortCut(TextToShortCut(QStringLiteral("Ctrl+Alt+F9")));
    A->SetActionList(List);
    return A;
  };
}
