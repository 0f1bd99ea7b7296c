// Dataset helpers of the general component: state tests, post and cancel, copying records
// between datasets, field conversions, the record navigation of the cards, deleting a
// record across the two databases, the XML form of a dataset and index maintenance.
#include "dklib/core/general/DkGenelU.h"

#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/data/DkIBQueryU.h"
#include "platform/db/ADConnection.h"
#include "platform/db/DataSet.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/IBQuery.h"
#include "platform/db/IBSQL.h"
#include "platform/db/MemData.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Controls.h"
#include "platform/vcl/Screen.h"

#include <QWidget>
#include <QXmlStreamWriter>

#include <cmath>
#include <exception>
#include <memory>

using namespace DkGenel;

namespace {

// Runs the step when the scope ends, also on an error; while an error is on its way out,
// one of the step's own is dropped so that the first one reaches the caller.
template <class F> class TFinally {
public:
  // Remembers how many exceptions are already in flight, so that the destructor can tell a new
  // error from an old one. A guard created while another error is unwinding starts with 1, and a
  // count of 1 at its end is still a normal exit.
  explicit TFinally(F AStep) : FStep(std::move(AStep)), FErrors(std::uncaught_exceptions()) {}
  // Destructors are noexcept by default; without noexcept(false) an error raised by the step on a
  // normal exit would terminate the program instead of reaching the caller.
  ~TFinally() noexcept(false) {
    if (std::uncaught_exceptions() == FErrors) {
      FStep();
      return;
    }
    try {
      FStep();
    } catch (...) {
    }
  }
  // A copy would run the step a second time when it went out of scope.
  TFinally(const TFinally &) = delete;
  TFinally &operator=(const TFinally &) = delete;

private:
  F FStep;
  int FErrors;
};

// Gives false for nullptr, which is why DsPost, DsCancel and DsKontrol can take a missing dataset.
// The dsSetKey state does not count as editing here, although the record assignment accepts it.
bool Editing(const TDataSet *Ds) { return Ds && (Ds->State() == dsEdit || Ds->State() == dsInsert); }

// The widget of a control component (nullptr for others).
QWidget *WidgetOf(TComponent *C) { return C ? qobject_cast<QWidget *>(C->QtObject()) : nullptr; }

// A timestamp field of the data layer.
bool IsTimeStampField(const TField *F) { return F->DataType() == ftTimeStamp; }

// The data type of a field class (ftUnknown for the classes the data layer has none of).
TFieldType FieldTypeOfClass(TFieldClass AClass) {
  switch (AClass) {
  case TFieldClass::TStringField: return ftString;
  case TFieldClass::TSmallintField: return ftSmallint;
  case TFieldClass::TIntegerField: return ftInteger;
  case TFieldClass::TWordField: return ftWord;
  case TFieldClass::TBooleanField: return ftBoolean;
  case TFieldClass::TFloatField: return ftFloat;
  case TFieldClass::TCurrencyField: return ftCurrency;
  case TFieldClass::TBCDField: return ftBCD;
  case TFieldClass::TDateField: return ftDate;
  case TFieldClass::TTimeField: return ftTime;
  case TFieldClass::TDateTimeField: return ftDateTime;
  case TFieldClass::TBytesField: return ftBytes;
  case TFieldClass::TVarBytesField: return ftVarBytes;
  case TFieldClass::TAutoIncField: return ftAutoInc;
  case TFieldClass::TBlobField: return ftBlob;
  case TFieldClass::TMemoField: return ftMemo;
  case TFieldClass::TGraphicField: return ftGraphic;
  case TFieldClass::TWideStringField: return ftWideString;
  case TFieldClass::TLargeIntField: return ftLargeint;
  case TFieldClass::TGuidField: return ftGuid;
  case TFieldClass::TSQLTimeStampField: return ftTimeStamp;
  case TFieldClass::TFMTBcdField: return ftFMTBcd;
  case TFieldClass::TWideMemoField: return ftWideMemo;
  case TFieldClass::TLongWordField: return ftLongWord;
  case TFieldClass::TShortintField: return ftShortint;
  case TFieldClass::TByteField: return ftByte;
  case TFieldClass::TExtendedField: return ftExtended;
  case TFieldClass::TSingleField: return ftSingle;
  default: return ftUnknown;
  }
}

// A new field of the same class as ASource with its stored properties, for ADest (freed
// by the dataset).
void CopyField(const TField *ASource, TDataSet *ADest) {
  // The guard owns the field until the dataset has taken it, so an error while the properties are
  // copied frees it. The type comes from DataType, which the casts further down rely on.
  std::unique_ptr<TField> F = CreateFieldOfType(ASource->DataType());
  F->Size = ASource->Size;
  F->FieldKind = ASource->FieldKind;
  F->Visible = ASource->Visible;
  F->Required = ASource->Required;
  F->ReadOnly = ASource->ReadOnly;
  F->Origin = ASource->Origin;
  F->ProviderFlags = ASource->ProviderFlags;
  F->DisplayFormat = ASource->DisplayFormat;
  F->EditFormat = ASource->EditFormat;
  F->Alignment = ASource->Alignment;
  F->LookupDataSet = ASource->LookupDataSet;
  F->KeyFields = ASource->KeyFields;
  F->LookupKeyFields = ASource->LookupKeyFields;
  F->LookupResultField = ASource->LookupResultField;
  F->SetDisplayWidth(ASource->DisplayWidth());
  // A label equal to the field name is passed as empty, so that a plain name is not stored as if
  // it were a label of its own.
  F->SetDisplayLabel(ASource->DisplayLabel() == ASource->FieldName() ? QString() : ASource->DisplayLabel());
  // The source's class is tested with dynamic_cast, but the new field is cast with static_cast.
  // This holds only as long as CreateFieldOfType returns the same class for the same data type.
  if (auto *S = dynamic_cast<const TStringField *>(ASource)) {
    auto *D = static_cast<TStringField *>(F.get());
    D->FixedChar = S->FixedChar;
    D->Transliterate = S->Transliterate;
  } else if (auto *S = dynamic_cast<const TFloatField *>(ASource)) {
    auto *D = static_cast<TFloatField *>(F.get());
    D->Currency = S->Currency;
    D->Precision = S->Precision;
    D->MinValue = S->MinValue;
    D->MaxValue = S->MaxValue;
  } else if (auto *S = dynamic_cast<const TIntegerField *>(ASource)) {
    auto *D = static_cast<TIntegerField *>(F.get());
    D->MinValue = S->MinValue;
    D->MaxValue = S->MaxValue;
  }
  // Ownership is given up only after both the attachment and the name have gone through.
  F->SetDataSet(ADest);
  F->SetFieldName(ASource->FieldName());
  (void)F.release();
}

// --- The XML form of field values.

const char *const XmlMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

QString XmlDate(TDateTime AValue, bool AWithTime, TDatabaseType ADatabaseType) {
  // Zero and negative values stand for "no date" and become the word NULL; XmlValue passes 0 for a
  // null field to get here.
  if (AValue <= 0)
    return QStringLiteral("NULL");
  int Y, M, D, H, N, S, MS;
  DecodeDate(AValue, Y, M, D);
  // Day and year are written without padding and the month comes from the fixed English table, so
  // the text does not depend on the system language: 5 March 2024 gives 5.Mar.2024.
  QString R = QStringLiteral("%1.%2.%3").arg(D).arg(QLatin1String(XmlMonths[M - 1])).arg(Y);
  if (AWithTime) {
    DecodeTime(AValue, H, N, S, MS);
    // The time parts are not padded either, and the milliseconds are dropped: 14:05:09 becomes
    // 14:5:9 for SQL Server and 14.5.9 for the other databases.
    const QChar Sep = ADatabaseType == dbtSQLServer ? QLatin1Char(':') : QLatin1Char('.');
    R += QLatin1Char(' ') + QString::number(H) + Sep + QString::number(N) + Sep + QString::number(S);
  }
  return R;
}

// The field's data type alone picks the form of the text. Whole numbers go through a 64-bit
// integer, dates through XmlDate, and types without a case of their own use the field's string
// form.
QString XmlValue(const TField *F, bool AWithTime, TDatabaseType ADatabaseType) {
  switch (F->DataType()) {
  case ftString:
  case ftMemo:
  case ftWideString:
  case ftWideMemo:
    return F->AsString();
  case ftSmallint:
  case ftInteger:
  case ftWord:
  case ftLargeint:
  case ftLongWord:
  case ftShortint:
    return QString::number(F->AsLargeInt());
  case ftSingle:
    return QString::number(std::llround(F->AsFloat()));
  case ftFloat:
  case ftCurrency:
  case ftExtended: {
    const double V = F->AsFloat();
    // Exactly 0 is written as the bare word NULL, while other values are converted by SQLSayiCevir
    // and put in single quotes.
    return V == 0 ? QStringLiteral("NULL") : QLatin1Char('\'') + TDkGenelCmp::SQLSayiCevir(V) + QLatin1Char('\'');
  }
  case ftDate:
  case ftTime:
  case ftDateTime:
  case ftTimeStamp:
    return XmlDate(F->IsNull() ? 0 : F->AsDateTime(), AWithTime, ADatabaseType);
  default:
    return F->AsString();
  }
}

// The connection of a query of the data layer (nullptr for other datasets).
TADConnection *ConnectionOf(TDataSet *Ds) {
  // A nullptr result tells DsPriorNext that it has no connection here to run its key query on.
  if (dynamic_cast<TIBQuery *>(Ds))
    return nullptr;
  auto *Q = dynamic_cast<TADQuery *>(Ds);
  return Q ? Q->Connection() : nullptr;
}

} // namespace

// ---------------------------------------------------------------------------------------
// States, post and cancel

bool TDkGenelCmp::DsKontrol(TDataSet *DataSet, TDsKontrolStateA KontrolDrm) {
  if (!DataSet)
    return false;
  // dksEditInsert only leaves the switch, so it shares the return below, which accepts both
  // states.
  switch (KontrolDrm) {
  case dksEdit: return DataSet->State() == dsEdit;
  case dksInsert: return DataSet->State() == dsInsert;
  case dksEditInsert: break;
  }
  return Editing(DataSet);
}

void TDkGenelCmp::DsPost(TDataSet *Ds) {
  if (Editing(Ds))
    Ds->Post();
}

void TDkGenelCmp::DsCancel(TDataSet *Ds) {
  if (Editing(Ds))
    Ds->Cancel();
}

// True means the caller may go on. Only a record in dsEdit stops it, with a message; a missing
// dataset or one in dsInsert passes.
bool TDkGenelCmp::DataSetDeleteEditKontrol(TDataSet *Ds, QWidget *Control) {
  if (!Ds || Ds->State() != dsEdit)
    return true;
  UtilMesajBilgi(_(QStringLiteral("Öncelikle kaydı tamamlayınız.")), MesajTipi, Control);
  return false;
}

// First half of a pair with DataSetFirstBitir. The detached AfterScroll handler is not saved here,
// so the caller must keep it and hand it to DataSetFirstBitir.
void TDkGenelCmp::DataSetFirstBasla(TDataSet *Ds, bool IsNilAfterScroll) {
  Ds->DisableControls();
  if (IsNilAfterScroll)
    Ds->AfterScroll = nullptr;
  Ds->First();
}

void TDkGenelCmp::DataSetFirstBitir(TDataSet *Ds, std::function<void(TDataSet *)> OnAfterScroll,
                                    bool CallAfterScroll) {
  // The handler is replaced by the argument whatever DataSetFirstBasla did, so passing an empty
  // function leaves the dataset without one.
  Ds->AfterScroll = std::move(OnAfterScroll);
  if (Ds->AfterScroll && CallAfterScroll)
    Ds->AfterScroll(Ds);
  // Controls are enabled until no disable is left, which also ends any DisableControls an outer
  // caller made before the pair.
  while (Ds->ControlsDisabled())
    Ds->EnableControls();
}

bool TDkGenelCmp::DsLocate(TDataSet *Ds, const QString &KeyFields, bool Reopen, const QVariantList &Values) {
  // Reopening and locating both move the cursor. The handler is taken off meanwhile, so that it
  // runs once for the final position and not for each step between.
  TDataSetNotifyEvent Kept = std::move(Ds->AfterScroll);
  Ds->AfterScroll = nullptr;
  bool Found = false;
  {
    // Puts the handler back even when the reopen or the search raises; in that case it is restored
    // but not called.
    TFinally Attach([&] { Ds->AfterScroll = Kept; });
    if (Reopen) {
      Ds->Close();
      Ds->Open();
    }
    // A single value is passed as it is and several as one array. With one key field the search
    // gets 42, with two it gets the list 42, 7.
    Found = Ds->Locate(KeyFields, Values.size() == 1 ? Values.first() : Variant(Values));
  }
  // Runs whether or not the record was found, so details that depend on the current record are
  // refreshed in both cases.
  if (Ds->AfterScroll)
    Ds->AfterScroll(Ds);
  return Found;
}

// ---------------------------------------------------------------------------------------
// Record navigation of the cards

void TDkGenelCmp::DsPriorNext(TDataSet *FilterDs, TDataSet *Ds, TObject *Sender, TObject *DsFirst,
                              TObject *DsLast, TObject *DsPrior, TObject *DsNext, TComponent *BtnPrior,
                              TComponent *BtnNext, const QString &Table, const QString &BlKodu,
                              const QString &EkSart) {
  if (!Ds)
    return;
  // Loading another record reopens the card's dataset, so an unfinished edit or insert has to be
  // completed first.
  if (Editing(Ds)) {
    UtilMesajBilgi(_(QStringLiteral("Öncelikle kaydı tamamlayınız.")), MesajTipi,
                   WidgetOf(BtnPrior ? BtnPrior->Owner() : nullptr));
    return;
  }
  const auto IlkKayit = [&] { UtilMesajBilgi(_(QStringLiteral("Şu an ilk kayıttasınız.")), MesajTipi, WidgetOf(BtnPrior)); };
  const auto SonKayit = [&] { UtilMesajBilgi(_(QStringLiteral("Şu an son kayıttasınız.")), MesajTipi, WidgetOf(BtnNext)); };
  // Returns 0 when the card is closed, empty or has no such field. All the checks below therefore
  // take a key above 0 as "the card shows a record".
  const auto CardKey = [&]() -> qint64 {
    TField *F = Ds->Active() ? Ds->FindField(BlKodu) : nullptr;
    return F && !Ds->IsEmpty() ? F->AsLargeInt() : 0;
  };
  // Reopens the card with the key; true when the card then shows a record.
  const auto Load = [&](qint64 AKey) {
    if (dynamic_cast<TIBQuery *>(Ds))
      DataSetAcIntIB(Ds, {AKey});
    else
      DataSetAcInt(Ds, {AKey});
    return CardKey() > 0;
  };

  // List mode: the neighbour comes from the order of FilterDs, and the card is reloaded with the
  // key of the row reached. It is used only for a list that has an owner; otherwise the table
  // itself is searched.
  if (FilterDs && FilterDs->Owner()) {
    // Read before any Load, because a failed Load leaves the card empty and its key would be lost.
    const qint64 Remembered = CardKey();
    const auto RowKey = [&] { return FilterDs->FieldByName(BlKodu)->AsLargeInt(); };
    if (Sender == DsPrior || Sender == DsNext) {
      const bool Back = Sender == DsPrior;
      const auto AtEnd = [&] { return Back ? FilterDs->Bof() : FilterDs->Eof(); };
      if (AtEnd())
        Back ? IlkKayit() : SonKayit();
      else
        for (;;) {
          // Rows whose card cannot be loaded are stepped over. With rows 10, 11 and 12, the card
          // on 10 and record 11 gone, Next tries 11, gets an empty card, moves on and loads 12.
          Back ? FilterDs->Prior() : FilterDs->Next();
          // The end shows only after a move that found no further row, so it is tested before the
          // key is read.
          if (AtEnd()) {
            Back ? IlkKayit() : SonKayit();
            break;
          }
          if (Load(RowKey()))
            break;
        }
    } else if (Sender == DsFirst || Sender == DsLast) {
      Sender == DsFirst ? FilterDs->First() : FilterDs->Last();
      if (!FilterDs->IsEmpty())
        Load(RowKey());
    } else
      return;
    // When no row could be loaded, the list and the card both return to the record shown before,
    // so the user is not left with an empty card.
    if (CardKey() <= 0 && Remembered > 0) {
      FilterDs->Locate(BlKodu, Remembered);
      Load(Remembered);
    }
    return;
  }

  // Table mode: the key next to the card's on the table. The key is a 64-bit number.
  QString Sql = QStringLiteral("SELECT FIRST 1 %1 FROM %2").arg(BlKodu, Table);
  // Sorting towards the current key makes the first row the nearest one: for key 7, Prior takes
  // the highest key below 7 and Next the lowest above it. An empty card gives 0, so Next then
  // finds the lowest positive key. EkSart follows a complete condition and must bring its own AND.
  const QString Key = QString::number(CardKey());
  if (Sender == DsFirst)
    Sql += QStringLiteral(" WHERE 1=1 %1 ORDER BY %2 ").arg(EkSart, BlKodu);
  else if (Sender == DsLast)
    Sql += QStringLiteral(" WHERE 1=1 %1 ORDER BY %2 DESC").arg(EkSart, BlKodu);
  else if (Sender == DsPrior)
    Sql += QStringLiteral(" WHERE %1<%2 %3").arg(BlKodu, Key, EkSart) + QStringLiteral(" ORDER BY ") + BlKodu +
           QStringLiteral(" DESC");
  else if (Sender == DsNext)
    Sql += QStringLiteral(" WHERE %1>%2 %3").arg(BlKodu, Key, EkSart) + QStringLiteral(" ORDER BY ") + BlKodu;
  else
    return;

  // Stays 0 when no row is found, when the key is null, or when the dataset belongs to neither
  // kind of connection; a message is then shown instead of a load.
  qint64 NewKey = 0;
  if (auto *IB = dynamic_cast<TIBQuery *>(Ds)) {
    // The lookup runs on the card's own database and transaction, so it sees the same data as the
    // card.
    TIBSQL Statement(nullptr);
    Statement.SetDatabase(IB->Database());
    Statement.SetTransaction(IB->Transaction());
    // The statement needs a running transaction. One started here is left open, as the card is
    // reloaded right after.
    if (IB->Transaction() && !IB->Transaction()->Active())
      IB->Transaction()->StartTransaction();
    Statement.SQL()->SetText(Sql);
    Statement.ExecQuery();
    if (!Statement.Eof() && !Statement.Fields(0).IsNull())
      NewKey = Statement.Fields(0).AsVariant().toLongLong();
  } else if (TADConnection *Con = ConnectionOf(Ds)) {
    std::unique_ptr<TDkAdQuery> Q(QueryCreate(Con, Sql, true, this));
    if (!Q->IsEmpty() && !Q->Fields()[0]->IsNull())
      NewKey = Q->Fields()[0]->AsLargeInt();
  }
  if (NewKey > 0)
    Load(NewKey);
  else if (Sender == DsPrior)
    IlkKayit();
  else
    SonKayit();
}

// ---------------------------------------------------------------------------------------
// Deleting

void TDkGenelCmp::DetayDsTemizle(TDataSet *Ds, bool SoruSorChange) {
  // SoruSor is shared with the rest of the component. It is off while the rows are deleted and set
  // to true at the end, also after an error; without SoruSorChange it is not touched.
  if (SoruSorChange)
    SoruSor = false;
  TFinally Ask([&] {
    if (SoruSorChange)
      SoruSor = true;
  });
  // Each delete brings the next row into the current position, so the loop never calls Next; doing
  // so would skip every second row.
  Ds->First();
  while (!Ds->Eof() && !Ds->IsEmpty()) {
    const int Before = Ds->RecordCount();
    Ds->Delete();
    // A delete handler that keeps the record without raising would stop nothing else.
    if (Ds->RecordCount() >= Before)
      break;
  }
}

void TDkGenelCmp::DsKayitSil(TDataSet *Ds, TADConnection *ConDB1, TADConnection *ConDB2, TStrings *SQLListDB1,
                             TStrings *SQLListDB2) {
  // Held by pointer so that the hourglass can be removed before the function ends: ahead of
  // closing the dataset on success, and ahead of the rollbacks on failure.
  auto Cursor = std::make_unique<TCursorGuard>(crHourGlass);
  try {
    TDkScriptList First;
    if (SQLListDB1)
      First << SQLListDB1;
    SQLCalistirScr(ConDB1, First, false, QStringLiteral(";"), false);
    if (ConDB2) {
      TDkScriptList Second;
      if (SQLListDB2)
        Second << SQLListDB2;
      SQLCalistirScr(ConDB2, Second, false, QStringLiteral(";"), false);
    }
    // Both databases commit as one: a record is not left half deleted when the second
    // commit fails after the first.
    QList<TADConnection *> Connections{ConDB1};
    // A second connection that is not open has nothing to commit and stays out of the joint
    // commit.
    if (ConDB2 && ConDB2->Connected())
      Connections << ConDB2;
    TADConnection::CommitTogether(Connections, DatabaseType == dbtFirebird);
    Cursor.reset();
    // Reached only after the commit, so a failed delete leaves the dataset open.
    if (Ds)
      Ds->Close();
  } catch (const std::exception &E) {
    const QString Message = ExceptionMessage(E);
    // EAbort is raised again as EAbort so that callers can still tell a silent stop from an error.
    // Other errors go on as a plain Exception with the same message, without their original type.
    const bool Silent = dynamic_cast<const EAbort *>(&E) != nullptr;
    Cursor.reset();
    // Each rollback has its own handler: a failure on the first connection must not prevent the
    // second rollback or replace the message kept above.
    for (TADConnection *C : {ConDB1, ConDB2})
      try {
        if (C)
          TrsRollBack(C);
      } catch (const std::exception &) {
      }
    if (Silent)
      throw EAbort(Message);
    throw Exception(Message);
  }
}

// ---------------------------------------------------------------------------------------
// Field values and conversions

Variant TDkGenelCmp::DBDateValueAktar(TDateTime Date) { return Date > 0 ? Variant(Date) : Null(); }

// Zero or a negative date clears the field, so that "no date" is stored as null and not as a day
// in 1899.
void TDkGenelCmp::DBDateValueAktar2(TField *Field, TDateTime Date) {
  if (Date > 0)
    Field->SetAsDateTime(Date);
  else
    Field->Clear();
}

void TDkGenelCmp::FieldHassAyarla(const QList<TField *> &Fields, const QString &DisplayFormat,
                                  const QString &EditFormat) {
  // Fields that are not numeric are passed over, so a mixed list may be given.
  for (TField *F : Fields)
    if (dynamic_cast<TNumericField *>(F)) {
      F->DisplayFormat = DisplayFormat;
      F->EditFormat = EditFormat;
    }
}

int TDkGenelCmp::FieldOldValueInt(TField *Field, int Default) {
  const Variant Old = Field->OldValue();
  // A Default of -1 is a marker for "use the current value" and cannot be asked for as a result.
  // With no old value and a current value of 12, -1 returns 12 and 0 returns 0.
  if (VarIsNull(Old) || Old.toString().isEmpty())
    return Default == -1 ? Field->AsInteger() : Default;
  return Old.toInt();
}

void TDkGenelCmp::DataSetTimeStampToDate(TDataSet *Ds, TFieldClass FieldClass) {
  // A class without a data type gives ftUnknown, and the dataset is then left as it is.
  const TFieldType Type = FieldTypeOfClass(FieldClass);
  if (!Ds || Type == ftUnknown)
    return;
  // The replacement takes over the old field's index, so the loop neither skips a field nor meets
  // the new one again. The dataset has to be closed, since the field list of an open one cannot
  // change.
  for (int I = 0; I < Ds->FieldCount(); ++I) {
    TField *Old = Ds->Fields()[I];
    if (!IsTimeStampField(Old))
      continue;
    std::unique_ptr<TField> New = CreateFieldOfType(Type, Ds);
    New->SetDataSet(Ds);
    // Name and position are read before the delete, and the new field gets the name after it,
    // because two fields of a dataset may not share one. Labels, flags and handlers are not
    // carried over.
    const QString Name = Old->FieldName();
    const int Index = Old->Index();
    delete Old;
    New->SetFieldName(Name);
    New->SetIndex(Index);
    (void)New.release();
  }
}

// ---------------------------------------------------------------------------------------
// Copying records

void TDkGenelCmp::AssignDsRecord(TDataSet *Source, TDataSet *Dest, const QStringList &ExcludeFields) {
  if (!Source || !Dest)
    return;
  // The caller must have called Edit or Append on Dest; in other states nothing is copied and no
  // error is raised.
  const TDataSetState S = Dest->State();
  if (S != dsEdit && S != dsInsert && S != dsSetKey)
    return;
  TDsRecordAssign(Source, Dest, ExcludeFields).Assign();
}

// Pairs the fields once by name, so that Assign can be called for many records without searching
// again. The pairs hold plain pointers, so the fields of both datasets must outlive the object.
TDkGenelCmp::TDsRecordAssign::TDsRecordAssign(TDataSet *Source, TDataSet *Dest, const QStringList &ExcludeFields)
    : FDest(Dest) {
  if (!Source || !Dest)
    return;
  for (int I = 0; I < Source->FieldCount(); ++I) {
    TField *From = Source->Fields()[I];
    // The comparison is case-sensitive: excluding "Id" does not exclude a field called "ID".
    if (ExcludeFields.contains(From->FieldName(), Qt::CaseSensitive))
      continue;
    if (TField *To = Dest->FindField(From->FieldName()))
      FPairs.push_back({From, To, IsTimeStampField(To)});
  }
}

void TDkGenelCmp::TDsRecordAssign::Assign() const {
  if (!FDest)
    return;
  // Checked on each call, since the object may be kept while the target goes through post and
  // insert.
  const TDataSetState S = FDest->State();
  if (S != dsEdit && S != dsInsert && S != dsSetKey)
    return;
  for (const TPair &P : FPairs) {
    // Tested at copy time and not when pairing, so a change of ReadOnly in between is respected.
    if (P.To->ReadOnly)
      continue;
    // A null or zero source date leaves a timestamp target as it was, whereas for the other types
    // a null is copied too.
    if (P.TimeStamp) {
      if (!P.From->IsNull() && P.From->AsDateTime() > 0)
        P.To->SetAsDateTime(P.From->AsDateTime());
    } else
      P.To->SetValue(P.From->Value());
  }
}

void TDkGenelCmp::DuplicateDsRecord(TDataSet *Ds, const QStringList &ExcludeFields) {
  // The values are collected before Append, because Append leaves the record they come from.
  // Lookup, calculated and read-only fields are left out, as they cannot take a value.
  QList<QPair<QString, Variant>> Values;
  for (int I = 0; I < Ds->FieldCount(); ++I)
    if (TField *F = Ds->Fields()[I]; F->FieldKind == fkData && !F->ReadOnly)
      Values.append({F->FieldName(), F->Value()});
  // The new record is left in insert state for the caller to complete and post. Keys are copied
  // like other fields unless ExcludeFields names them.
  Ds->Append();
  for (const auto &[Name, Value] : Values)
    if (!ExcludeFields.contains(Name, Qt::CaseSensitive))
      Ds->FieldByName(Name)->SetValue(Value);
}

void TDkGenelCmp::ActiveAssignDsRecord(TComponent *Connection, TDataSet *Dest, const QStringList &ExcludeFields,
                                       const QString &SQL) {
  std::unique_ptr<TDataSet> Query;
  if (auto *IB = dynamic_cast<TIBDatabase *>(Connection))
    Query.reset(QueryCreateIB(IB, SQL, true));
  else if (auto *AD = dynamic_cast<TADConnection *>(Connection))
    Query.reset(QueryCreate(AD, SQL, true, this));
  else
    return;
  // Comes after the query has been created, so an unknown connection type or an error there does
  // not leave Dest in insert state. The record is not posted here.
  Dest->Append();
  AssignDsRecord(Query.get(), Dest, ExcludeFields);
}

TDataSet *TDkGenelCmp::DataSetClone(TDataSet *Source, TDataSet *Dest, bool AllRecords, bool PostRecord,
                                    const QStringList &ExcludeFields, TDsCloneAfterAssign AfterAssign,
                                    TDsCloneFilterRecord FilterRecord) {
  // Without a target, a memory table with copies of the source's fields, less the excluded ones,
  // is built and returned; the caller then owns it. A given Dest is returned unchanged as the
  // result.
  if (!Dest) {
    auto Table = std::make_unique<TADMemTable>();
    for (int I = 0; I < Source->FieldCount(); ++I)
      if (TField *F = Source->Fields()[I]; !ExcludeFields.contains(F->FieldName(), Qt::CaseSensitive))
        CopyField(F, Table.get());
    Dest = Table.release();
  }
  Source->DisableControls();
  Dest->DisableControls();
  TFinally Enable([&] {
    Source->EnableControls();
    Dest->EnableControls();
  });
  if (!Dest->Active()) {
    // A memory table has no query to open; its structure is created from the fields just added.
    if (auto *Table = dynamic_cast<TADMemTable *>(Dest))
      Table->CreateDataSet();
    else
      Dest->Open();
  }
  if (AllRecords) {
    // The walk moves the source, so its position is kept and restored after the last row.
    const TBookmark Position = Source->GetBookmark();
    Source->First();
    while (!Source->Eof()) {
      // A row is copied unless the filter sets this to false.
      bool Accept = true;
      if (FilterRecord)
        FilterRecord(Source, Accept);
      if (Accept) {
        Dest->Append();
        AssignDsRecord(Source, Dest, ExcludeFields);
        // Called while the new record is still in insert state, so the callback can change it
        // before the post.
        if (AfterAssign)
          AfterAssign(Source, Dest);
        Dest->Post();
      }
      Source->Next();
    }
    Dest->First();
    if (!Position.isEmpty() && Source->BookmarkValid(Position))
      Source->GotoBookmark(Position);
  } else {
    // A target the caller has already put into insert stays so and receives the values as a new
    // record; otherwise its current record is overwritten.
    if (!Editing(Dest))
      Dest->Edit();
    AssignDsRecord(Source, Dest, ExcludeFields);
    if (PostRecord)
      Dest->Post();
  }
  return Dest;
}

// ---------------------------------------------------------------------------------------
// XML

bool TDkGenelCmp::DataSetToXml(TDataSet *ADataSet, TStrings *AXmlList, TDatabaseType ADatabaseType) {
  // On false the list is not touched, so it keeps the text it had before.
  if (!ADataSet || !ADataSet->Active() || ADataSet->IsEmpty())
    return false;
  // One setting decides for all date and time fields. With dtTimeStamp a pure date also gets a
  // time part, such as 5.Mar.2024 0:0:0 for SQL Server.
  const bool WithTime = DBDateType == dtTimeStamp;
  QString Xml;
  {
    ADataSet->DisableControls();
    // The inner guard enables the controls even if First raises. The dataset ends on its first
    // record, not on the one it was on before.
    TFinally Back([&] {
      TFinally Enable([&] { ADataSet->EnableControls(); });
      ADataSet->First();
    });
    QXmlStreamWriter W(&Xml);
    W.setAutoFormatting(true);
    W.writeStartElement(QStringLiteral("ITEMS"));
    for (ADataSet->First(); !ADataSet->Eof(); ADataSet->Next()) {
      W.writeStartElement(QStringLiteral("ITEM"));
      for (int I = 0; I < ADataSet->FieldCount(); ++I) {
        const TField *F = ADataSet->Fields()[I];
        // The field name becomes the element name, so it must be a valid XML name. The writer
        // escapes the value: A&B is written as A&amp;B.
        W.writeTextElement(F->FieldName(), XmlValue(F, WithTime, ADatabaseType));
      }
      W.writeEndElement();
    }
    W.writeEndElement();
  }
  // The declaration is put in front by hand, since the writer was only asked for the elements.
  AXmlList->SetText(QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n") + Xml);
  return true;
}

// ---------------------------------------------------------------------------------------
// Blocks of text fields

QString TDkGenelCmp::BlobGetPart(TField *BlobField, const QString &BlockName) {
  return StringGetPart(BlobField->AsString(), BlockName);
}

void TDkGenelCmp::BlobSetPart(TField *BlobField, const QString &BlockName, const QString &Value) {
  TDataSet *Ds = BlobField->DataSet();
  // The dataset must be in edit or insert state before the field is written. The change is not
  // posted, and a field without a dataset is written directly.
  if (Ds && !Editing(Ds))
    Ds->Edit();
  BlobField->SetAsString(StringSetPart(BlobField->AsString(), BlockName, Value));
}

// ---------------------------------------------------------------------------------------
// Index maintenance

void TDkGenelCmp::DBIndexSetEnabled(TComponent *ConnectionOrIBSQL, bool IndexEnabled) {
  // The dialect follows the component's DatabaseType and not the object passed in, so the two must
  // belong together.
  QString Sql;
  if (DatabaseType == dbtSQLServer) {
    // Collects the indexes into a numbered table and runs one command for each, such as ALTER
    // INDEX IX1 ON T1 DISABLE. The row count has to be read right after the insert, before another
    // statement replaces it. Clustered indexes are left out because disabling one makes its table
    // unreadable.
    Sql = QStringLiteral(
              "DECLARE @INDEXES TABLE( NUM INT IDENTITY(1,1) PRIMARY KEY CLUSTERED, TABLENAME NVARCHAR(255), "
              "INDEXNAME NVARCHAR(255)) INSERT INTO @INDEXES(TABLENAME,INDEXNAME) SELECT SYS.OBJECTS.NAME "
              "TABLENAME,SYS.indexes.NAME INDEXNAME FROM SYS.indexes JOIN SYS.OBJECTS ON SYS.indexes.OBJECT_ID = "
              "SYS.OBJECTS.OBJECT_ID WHERE SYS.indexes.TYPE_DESC = 'NONCLUSTERED' AND SYS.OBJECTS.TYPE_DESC = "
              "'USER_TABLE' DECLARE @MAX INT,@I INT; SET @MAX = @@ROWCOUNT; SET @I = 1; DECLARE @TBLNAME "
              "NVARCHAR(255), @IDXNAME NVARCHAR(255), @SQL NVARCHAR(MAX); WHILE @I <= @MAX BEGIN SELECT "
              "@TBLNAME = TABLENAME, @IDXNAME = INDEXNAME FROM @INDEXES WHERE NUM = @I ") +
          QStringLiteral("SELECT @SQL = N'ALTER INDEX ' + @IDXNAME + N' ON ' + @TBLNAME + ' %1 ';")
              .arg(IndexEnabled ? QStringLiteral("REBUILD") : QStringLiteral("DISABLE")) +
          QStringLiteral("EXEC SP_SQLEXEC @SQL ") + QStringLiteral("SET @I = @I + 1 ") + QStringLiteral("END ");
  } else {
    // Unique indexes are skipped, so primary keys and unique rules stay in force while the others
    // are off. COALESCE is needed because these flags can be null, and a null compared with 0
    // would drop the index from the list.
    Sql = QStringLiteral("EXECUTE BLOCK AS DECLARE VARIABLE STMT VARCHAR(1000); BEGIN ") +
          QStringLiteral("FOR SELECT 'ALTER INDEX ' || RDB$INDEX_NAME || ' %1;' FROM RDB$INDICES ")
              .arg(IndexEnabled ? QStringLiteral("ACTIVE") : QStringLiteral("INACTIVE")) +
          QStringLiteral("WHERE COALESCE(RDB$SYSTEM_FLAG,0)=0 AND COALESCE(RDB$UNIQUE_FLAG,0)=0 ") +
          QStringLiteral("INTO :STMT DO ") + QStringLiteral("EXECUTE STATEMENT :STMT; ") + QStringLiteral("END;");
  }
  // An object that is neither a connection nor an IB statement is ignored and nothing runs.
  if (auto *Con = dynamic_cast<TADConnection *>(ConnectionOrIBSQL))
    Con->ExecSQL(Sql);
  else if (auto *IBSQL = dynamic_cast<TIBSQL *>(ConnectionOrIBSQL))
    SQLCalistirIB1(IBSQL, Sql, 0, true, true);
}
