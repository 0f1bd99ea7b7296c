// Combo boxes, value lists, multi-choice edits, string lists, grid pick lists and the
// two-list chooser filled from SQL queries, and the drop-down width of combo boxes.
#include "dklib/core/general/DkGenelU.h"

#include "dklib/controls/DkDualListDialogU.h"
#include "dklib/controls/DkEditU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/data/DkIBQueryU.h"
#include "platform/db/Fields.h"
#include "platform/db/IBDatabase.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "platform/vcl/Application.h"

#include <memory>

namespace {

// A one-directional query on a TADConnection or a TIBDatabase, opened with the statement.
std::unique_ptr<TDataSet> OpenOneWay(TDkGenelCmp &AGenel, TComponent *AConnection, const QString &ASql) {
  // The IB cast is tried first. Anything else goes through the second cast, which gives a null
  // connection when the component is not a TADConnection either. The returned pointer owns the
  // dataset.
  if (auto *Ib = dynamic_cast<TIBDatabase *>(AConnection))
    return std::unique_ptr<TDataSet>(AGenel.QueryCreateIB(Ib, ASql, true));
  return std::unique_ptr<TDataSet>(AGenel.QueryCreate(dynamic_cast<TADConnection *>(AConnection), ASql, true, &AGenel));
}

void ClearCombos(const QList<TComboBox *> &ACombos, TStrings *AValueList) {
  for (TComboBox *C : ACombos)
    if (C)
      C->Items().Clear();
  if (AValueList)
    AValueList->Clear();
}

// The rows of the dataset into the edits' item and value lists (column 0 as value too when
// the query has one column).
void LangEditRows(TDataSet *ADs, const QList<TDkLangEditBase *> &AEdits) {
  // Items and values must stay in step by index, so each row adds one entry to both lists. A row
  // (Red, 7) adds item Red with value 7; from a one-column query, Red goes into both.
  const bool OneColumn = ADs->FieldCount() < 2;
  for (; !ADs->Eof(); ADs->Next())
    for (TDkLangEditBase *E : AEdits) {
      if (!E)
        continue;
      E->DK_Items().Add(ADs->Fields()[0]->AsString());
      E->DK_Values().Add(ADs->Fields()[OneColumn ? 0 : 1]->AsString());
    }
  ADs->Close();
}

void LangEditsClear(const QList<TDkLangEditBase *> &AEdits, bool AAddBlank) {
  for (TDkLangEditBase *E : AEdits) {
    if (!E)
      continue;
    E->DK_Items().Clear();
    E->DK_Values().Clear();
    // The blank goes into both lists, otherwise every value would sit one place away from its
    // item.
    if (AAddBlank) {
      E->DK_Items().Add(QString());
      E->DK_Values().Add(QString());
    }
  }
}

// Reads from the dataset's current row onwards and only uses column 0. The dataset is left closed.
void PickListRows(TDataSet *ADs, TColumn *AColumn) {
  for (; !ADs->Eof(); ADs->Next())
    AColumn->PickList().Add(ADs->Fields()[0]->AsString());
  ADs->Close();
}

} // namespace

// Does nothing when Sender is not a combo box, so it can serve as a shared event handler.
void TDkGenelCmp::ComboBoxAutoDropDownWidht(TObject *Sender) {
  auto *Combo = dynamic_cast<TComboBox *>(Sender);
  if (!Combo)
    return;
  // Measured in the form's font, as the list shows the items.
  QWidget *FontOf = Combo->ParentForm() ? static_cast<QWidget *>(Combo->ParentForm()) : static_cast<QWidget *>(Combo);
  int Width = 0;
  // The 40 pixels of padding are part of the running width, so a later text replaces it only when
  // it is wider than text plus padding. Texts of 100 and 130 pixels give 140; 100 and 150 give
  // 190. An empty list gives 0.
  for (int I = 0; I < Combo->Items().Count(); ++I) {
    const int W = GetTextWidth(FontOf, Combo->Items().Get(I));
    if (W > Width)
      Width = W + 40;
  }
  Combo->SetDropDownWidth(Width);
}

void TDkGenelCmp::ComboDropDown(TObject *Sender) { ComboBoxAutoDropDownWidht(Sender); }

// Fills from the dataset's current row to its end and then closes it, so a caller cannot go on
// reading the dataset afterwards. Null combos are skipped.
void TDkGenelCmp::ComboVeriAktarBase(TDataSet *DataSet, const QList<TComboBox *> &Combos, bool AddBlank,
                                     TStrings *ValueList) {
  ClearCombos(Combos, ValueList);
  if (AddBlank) {
    for (TComboBox *C : Combos)
      if (C)
        C->Items().Add(QStringLiteral(" "));
    if (ValueList)
      ValueList->Add(QStringLiteral(" "));
  }
  for (; !DataSet->Eof(); DataSet->Next())
    for (TComboBox *C : Combos) {
      if (!C)
        continue;
      C->Items().Add(DataSet->Fields()[0]->AsString());
      // Column 1 is read only when a value list is given, so a one-column query will do without
      // one.
      if (ValueList)
        ValueList->Add(DataSet->Fields()[1]->AsString());
    }
  DataSet->Close();
}

void TDkGenelCmp::ComboVeriAktar(TADConnection *Connection, const QString &Sql, const QList<TComboBox *> &Combos,
                                 bool AddBlank, TStrings *ValueList) {
  // Emptied before the query is created, so no old rows remain if that throws. ComboVeriAktarBase
  // clears again because it can also be called on its own.
  ClearCombos(Combos, ValueList);
  const std::unique_ptr<TDataSet> Q(QueryCreate(Connection, Sql, true, this));
  ComboVeriAktarBase(Q.get(), Combos, AddBlank, ValueList);
}

void TDkGenelCmp::ComboVeriAktarIB(TIBDatabase *Database, const QString &Sql, const QList<TComboBox *> &Combos,
                                   bool AddBlank, TStrings *ValueList) {
  ClearCombos(Combos, ValueList);
  const std::unique_ptr<TDataSet> Q(QueryCreateIB(Database, Sql, true));
  ComboVeriAktarBase(Q.get(), Combos, AddBlank, ValueList);
}

void TDkGenelCmp::ComboVeriAktarB(TADConnection *Connection, const QString &Sql,
                                  const QList<TDkLangEditBase *> &Edits) {
  LangEditsClear(Edits, false);
  const std::unique_ptr<TDataSet> Q(QueryCreate(Connection, Sql, true, this));
  LangEditRows(Q.get(), Edits);
}

void TDkGenelCmp::ComboVeriAktarC(TComponent *Connection, const QString &Sql, const QList<TDkLangEditBase *> &Edits,
                                  bool AddBlank) {
  LangEditsClear(Edits, false);
  const std::unique_ptr<TDataSet> Q = OpenOneWay(*this, Connection, Sql);
  // The second pass adds the blank entry only once the query exists. If opening it throws, the
  // edits are left empty, without the blank.
  LangEditsClear(Edits, AddBlank);
  LangEditRows(Q.get(), Edits);
}

// Spreads the columns over the lists by position: list 0 gets column 0, list 1 column 1. A null
// list still uses up its position, so with {A, null, B} B gets column 2. Lists beyond the last
// column get no rows.
void TDkGenelCmp::StringsVeriAktar(TComponent *Connection, const QString &Sql, const QList<TStrings *> &Lists,
                                   bool AddBlank) {
  for (TStrings *L : Lists)
    if (L)
      L->Clear();
  const std::unique_ptr<TDataSet> Q = OpenOneWay(*this, Connection, Sql);
  for (TStrings *L : Lists) {
    if (!L)
      continue;
    // Begun only after the query is open, so an exception while opening cannot leave a list stuck
    // in its update state. The last loop ends each update begun here.
    L->BeginUpdate();
    L->Clear();
    if (AddBlank)
      L->Add(QString());
  }
  for (; !Q->Eof(); Q->Next())
    for (int I = 0; I < Lists.size(); ++I)
      if (Lists[I] && Q->FieldCount() > I)
        Lists[I]->Add(Q->Fields()[I]->AsString());
  for (TStrings *L : Lists)
    if (L)
      L->EndUpdate();
}

void TDkGenelCmp::PickListVeriAktar(TADConnection *Connection, const QString &Sql, TColumn *Column) {
  // Column is used unchecked and must not be null. Its old entries are gone before the query is
  // created.
  Column->PickList().Clear();
  const std::unique_ptr<TDataSet> Q(QueryCreate(Connection, Sql, true, this));
  PickListRows(Q.get(), Column);
}

void TDkGenelCmp::PickListVeriAktarIB(TIBDatabase *Database, const QString &Sql, TColumn *Column) {
  Column->PickList().Clear();
  const std::unique_ptr<TDataSet> Q(QueryCreateIB(Database, Sql, true));
  PickListRows(Q.get(), Column);
}

// Builds each list as a blank, then the trimmed database user name if there is one, then the
// server's users. With user ANN and server list BOB, CEM the combo shows blank, ANN, BOB, CEM.
void TDkGenelCmp::PersonelComboYukle(const QList<TComboBox *> &Combos) {
  const QString DbUser = DBUserName.trimmed();
  for (TComboBox *C : Combos) {
    if (!C)
      continue;
    if (Server_UserList)
      C->Items().Assign(Server_UserList.get());
    else
      C->Items().Clear();
    // The library's combo boxes are the skinned ones: a blank first item.
    if (C->Items().Count() == 0)
      C->Items().Add(QStringLiteral(" "));
    else
      C->Items().Insert(0, QStringLiteral(" "));
    if (!DbUser.isEmpty()) {
      // With only the blank present the name is appended; otherwise it goes between the blank and
      // the server's users.
      if (C->Items().Count() < 2)
        C->Items().Add(DbUser);
      else
        C->Items().Insert(1, DbUser);
    }
  }
}

// Lets the user pick entries from SourceList and keeps the choice as text in DBField, either as
// the whole field or, when BlockName is given, as that named part of it. DBField must not be null.
void TDkGenelCmp::DualListAyarla(const TStrings *SourceList, TField *DBField, const QString &BlockName,
                                 const QString &Title, const QString &SourceCaption, const QString &DestCaption) {
  // 1. The dialog, translated through this component.
  TDkDualListDialog Dialog;
  Dialog.SetDkGenel(this);
  Dialog.SetTitle(Title);
  Dialog.SetLabel1Caption(SourceCaption);
  Dialog.SetLabel2Caption(DestCaption);
  Dialog.SetCaption_BtnOK(_(QStringLiteral("Tamam")));
  Dialog.SetCaption_BtnCnc(_(QStringLiteral("İptal")));
  // 2. On offer the source entries, chosen the stored ones.
  Dialog.List1().Assign(SourceList);
  const QString Stored = BlockName.isEmpty() ? DBField->AsString() : BlobGetPart(DBField, BlockName);
  QString Chosen = Stored;
  // Stored text A|B| becomes the two lines A and B. As "|" is the separator, an entry containing
  // it would come back as two.
  Chosen.replace(QLatin1Char('|'), QStringLiteral("\r\n"));
  Dialog.List2().SetText(Chosen);
  // 3. What is chosen is no longer on offer.
  for (int I = 0; I < Dialog.List2().Count(); ++I) {
    // A stored entry that SourceList no longer has stays among the chosen ones and is saved again
    // on confirmation.
    const int J = Dialog.List1().IndexOf(Dialog.List2().Get(I));
    if (J >= 0)
      Dialog.List1().Delete(J);
  }
  // 4. Stored only when confirmed: one entry per line, each followed by "|".
  if (!Dialog.Execute())
    return;
  QString Value;
  // Choosing nothing gives an empty Value, which is still written and so clears the earlier
  // choice.
  for (int I = 0; I < Dialog.List2().Count(); ++I)
    Value += Dialog.List2().Get(I) + QLatin1Char('|');
  if (BlockName.isEmpty()) {
    // The dataset is put into edit mode only if it is not already editing or inserting. Nothing is
    // posted here; that is left to the caller.
    if (TDataSet *Ds = DBField->DataSet(); Ds && !DsKontrol(Ds, DkGenel::dksEditInsert))
      Ds->Edit();
    DBField->SetAsString(Value);
  } else {
    BlobSetPart(DBField, BlockName, Value);
  }
}
