/*
 * Supplies the common parts of shortcut editing: the fixed list of shortcut texts, the table and
 * grid set-up, and a delayed caption search. An editor prepares its table and grid, hands the text
 * list to the KISAYOL column, and ties its search box to the table through a timer. The helpers
 * keep no state of their own; their handlers hold the pointers they were given, so the guard flag,
 * search box and table must stay alive as long as those handlers can run.
 */
#include "dklib/navigation/K_PKFGenelU.h"

#include "dklib/core/general/DkGenelU.h"

#include "platform/db/DataSource.h"
#include "platform/db/MemData.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"
#include "platform/vcl/Timer.h"

namespace {

// The offered shortcuts, in the list's order, as the platform writes them.
QStringList Kisayollar() {
  // The count after "Yok" is 78 letters, 24 function keys, 10 digits, 36 more function keys, 8
  // navigation keys, Esc and Enter, and 3 space combinations: 161 in all.
  QStringList L{QStringLiteral("Yok")};
  auto Add = [&L](WORD AKey, TShiftState AShift) { L << ShortCutToText(ShortCut(AKey, AShift)); };
  const TShiftState Ctrl(ssCtrl), Alt(ssAlt), Shift(ssShift);
  const TShiftState CtrlAlt(ssCtrl | ssAlt), ShiftCtrl(ssShift | ssCtrl);
  for (const TShiftState &S : {Ctrl, Alt, CtrlAlt})
    for (WORD K = 'A'; K <= 'Z'; ++K)
      Add(K, S);
  for (const TShiftState &S : {TShiftState(), Ctrl})
    for (WORD K = VK_F1; K <= VK_F12; ++K)
      Add(K, S);
  for (WORD K = '1'; K <= '9'; ++K)
    Add(K, Ctrl);
  // Zero is added apart so that it follows 9, as on the keyboard.
  Add('0', Ctrl);
  for (const TShiftState &S : {Alt, Shift, ShiftCtrl})
    for (WORD K = VK_F1; K <= VK_F12; ++K)
      Add(K, S);
  for (WORD K : {WORD(VK_NEXT), WORD(VK_PRIOR), WORD(VK_HOME), WORD(VK_END)}) {
    Add(K, TShiftState());
    Add(K, Ctrl);
  }
  Add(VK_ESCAPE, TShiftState());
  Add(VK_RETURN, TShiftState());
  for (const TShiftState &S : {Ctrl, Shift, Alt})
    Add(VK_SPACE, S);
  return L;
}

} // namespace

TK_PKFGenelF::TK_PKFGenelF(TComponent *AOwner) : TForm(AOwner) {
  SetName(QStringLiteral("K_PKFGenelF"));
  ComboKisayol = new TComboBox(this, csDropDownList);
  ComboKisayol->SetName(QStringLiteral("ComboKisayol"));
  ComboKisayol->SetParent(this);
  ComboKisayol->SetStyle(csDropDownList);
  for (const QString &S : Kisayollar())
    ComboKisayol->Items().Add(S);

  // Only the columns are defined here; the table is not opened.
  Makro_T = new TADMemTable(this);
  Makro_T->SetName(QStringLiteral("Makro_T"));
  Makro_T->FieldDefs().Add(QStringLiteral("NAME"), ftString, 100);
  Makro_T->FieldDefs().Add(QStringLiteral("CAPTION"), ftWideString, 100);
  Makro_T->FieldDefs().Add(QStringLiteral("MAKRO_ADI"), ftWideString, 50);
  Makro_T->FieldDefs().Add(QStringLiteral("SPDBTN_CAPTION"), ftWideString, 10);
  BeginLoading();
  EndLoading();
}

TK_PKFGenelF::~TK_PKFGenelF() = default;

QStringList TK_PKFGenelF::KisayolListesi() const {
  QStringList L;
  for (int I = 0; I < ComboKisayol->Items().Count(); ++I)
    L << ComboKisayol->Items()[I];
  return L;
}

// The handler keeps the pointer, not the value, so the flag is read at the moment of each insert.
// Abort ends a refused insert without adding a row.
void K_PKFGenelU::KisayolTablosuHazirla(TADMemTable *ATable, const bool *AGuard) {
  ATable->FieldDefs().Add(QStringLiteral("NAME"), ftString, 100);
  ATable->FieldDefs().Add(QStringLiteral("CAPTION"), ftString, 100);
  ATable->FieldDefs().Add(QStringLiteral("KISAYOL"), ftString, 50);
  ATable->BeforeInsert = [AGuard](TDataSet *) {
    if (!*AGuard)
      Abort();
  };
}

// The columns are added without clearing earlier ones, so it is meant to run once per grid.
void K_PKFGenelU::KisayolGridHazirla(TDBGrid *AGrid, TDataSource *ASource, int ACaptionWidth) {
  AGrid->SetDataSource(ASource);
  AGrid->SetOptions((AGrid->Options() | dgAlwaysShowSelection) & ~TDBGridOptions(dgConfirmDelete));
  AGrid->SetTitleButtons(true);
  TColumn *C = AGrid->Columns().Add();
  C->SetFieldName(QStringLiteral("CAPTION"));
  C->Title().SetCaption(QStringLiteral("Menü"));
  C->SetWidth(ACaptionWidth);
  C->SetReadOnly(true);
  C = AGrid->Columns().Add();
  C->SetFieldName(QStringLiteral("KISAYOL"));
  C->Title().SetCaption(QStringLiteral("Kısayol"));
  C->SetWidth(120);
  C->SetPickListOnly(true);
  C->SetDropDownRows(16);
  // The table is looked up at click time, so a data set assigned later is used; a closed table or
  // another kind of data set is ignored.
  AGrid->OnTitleClick = [AGrid](TColumn *AColumn) {
    if (auto *T = dynamic_cast<TADMemTable *>(AGrid->DataSet()); T && T->Active())
      T->SetIndexFieldNames(AColumn->FieldName());
  };
}

// Does nothing while the grid has no KISAYOL column, so KisayolGridHazirla comes first. Clearing
// beforehand lets the list be assigned again without duplicates.
void K_PKFGenelU::KisayolListesiAta(TDBGrid *AGrid, const QStringList &AList) {
  if (TColumn *C = AGrid->Columns().ColumnByFieldName(QStringLiteral("KISAYOL"))) {
    C->PickList().Clear();
    for (const QString &S : AList)
      C->PickList().Add(S);
  }
}

// A blank search passes all rows. Both texts get the same folding, and a match may stand anywhere
// in the caption.
bool K_PKFGenelU::AramaUyar(const QString &ACaption, const QString &AArama) {
  if (AArama.trimmed().isEmpty())
    return true;
  return TDkGenelCmp::FUPEng(ACaption).contains(TDkGenelCmp::FUPEng(AArama));
}

TTimer *K_PKFGenelU::KisayolAramasiBagla(TComponent *AOwner, TsComboEdit *AArama, TADMemTable *ATable) {
  // The text is read as each row is judged, so the filter needs no copy of it.
  ATable->OnFilterRecord = [AArama](TDataSet *D, bool &Accept) {
    Accept = AramaUyar(D->FieldByName(QStringLiteral("CAPTION"))->AsString(), AArama->Text());
  };
  auto *Timer = new TTimer(AOwner);
  Timer->SetName(QStringLiteral("TimerArama"));
  Timer->SetEnabled(false);
  Timer->SetInterval(100);
  // Works as a one-shot: it stops itself, then switches the filter off and on so the rows are
  // judged against the new text.
  Timer->SetOnTimer([Timer, ATable](TObject *) {
    Timer->SetEnabled(false);
    if (ATable->Active()) {
      ATable->SetFiltered(false);
      ATable->SetFiltered(true);
    }
  });
  AArama->OnButtonClick = [AArama](TObject *) { AArama->SetText(QString()); };
  // Stopping and starting begins the interval anew: three letters typed 50 ms apart cause one
  // filtering, 100 ms after the third.
  AArama->OnChange = [Timer](TObject *) {
    Timer->SetEnabled(false);
    Timer->SetEnabled(true);
  };
  return Timer;
}
