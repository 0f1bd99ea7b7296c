#include "dklib/core/data/DkAdQueryU.h"

#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkSQLLogU.h"
#include "dklib/core/data/DkTranslateSQL.h"
#include "dklib/core/log/DkDebugTrace.h"

#include <limits>

namespace {

bool NameChar(QChar C) { return C.isLetterOrNumber() || C == QLatin1Char('_') || C == QLatin1Char('$'); }

// The parameter that takes the key in the SQL text: the name after KEY + "=:" (the key
// name standing as a word of its own, so that CARI_ID=: is not taken for ID=:).
QString KeyParamName(const QString &ASql, const QString &AKeyField) {
  const QString Pattern = AKeyField + QStringLiteral("=:");
  for (qsizetype P = ASql.indexOf(Pattern, 0, Qt::CaseInsensitive); P >= 0;
       P = ASql.indexOf(Pattern, P + 1, Qt::CaseInsensitive)) {
    if (P > 0 && NameChar(ASql[P - 1]))
      continue;
    qsizetype B = P + Pattern.size(), E = B;
    while (E < ASql.size() && NameChar(ASql[E]))
      ++E;
    if (E > B)
      return ASql.mid(B, E - B);
  }
  return QString();
}

// Whether a parameter of this integer type can take the value.
bool TypeHolds(TFieldType AType, qint64 AValue) {
  switch (AType) {
  case ftShortint: return AValue >= -128 && AValue <= 127;
  case ftByte: return AValue >= 0 && AValue <= 255;
  case ftSmallint: return AValue >= -32768 && AValue <= 32767;
  case ftWord: return AValue >= 0 && AValue <= 65535;
  case ftInteger:
  case ftAutoInc: return AValue >= std::numeric_limits<qint32>::min() && AValue <= std::numeric_limits<qint32>::max();
  case ftLongWord: return AValue >= 0 && AValue <= qint64(std::numeric_limits<quint32>::max());
  default: return true;
  }
}

} // namespace

TDkAdQuery::TDkAdQuery(TComponent *AOwner)
    : TADQuery(AOwner), FAliasList(std::make_unique<TStringList>()), AliasList(FAliasList.get()) {
  if (!ComponentState().Contains(csDesigning))
    InstallHandlers();
  ResourceOptions.MacroExpand = false;
  // A record another user changed after it was read is not overwritten: the UPDATE also
  // compares the values read of the columns it sets, and finds no row when one differs.
  UpdateOptions.UpdateMode = upWhereChanged;
}

TDkAdQuery::~TDkAdQuery() { Destroying(); }

void TDkAdQuery::InstallHandlers() {
  BeforeExecute = [this](TDataSet *D) { DkBeforeExecute(D); };
  AfterExecute = [this](TDataSet *D) { DkAfterExecute(D); };

  FOldBeforeRefresh = BeforeRefresh;
  BeforeRefresh = [this](TDataSet *D) { DkBeforeRefresh(D); };

  FOldExecuteError = OnExecuteError;
  OnExecuteError = [this](TObject *ASender, int ATimes, int AOffset, EDatabaseError &AError, TADErrorAction &AAction) {
    FLastError = AError.Message;
    if (FOldExecuteError)
      FOldExecuteError(ASender, ATimes, AOffset, AError, AAction);
  };

  FOldPostError = OnPostError;
  OnPostError = [this](TDataSet *ADataSet, EDatabaseError &E, TDataAction &AAction) {
    FLastError = E.Message;
    if (FOldPostError)
      FOldPostError(ADataSet, E, AAction);
  };

  FOldReconcileError = OnReconcileError;
  OnReconcileError = [this](TDataSet *ADataSet, EDatabaseError &E, TUpdateStatus AKind, TADReconcileAction &AAction) {
    FLastError = E.Message;
    AAction = raAbort;
    if (FOldReconcileError)
      FOldReconcileError(ADataSet, E, AKind, AAction);
  };

  FOldUpdateError = OnUpdateError;
  OnUpdateError = [this](TDataSet *ADataSet, EDatabaseError &E, TUpdateStatus AStatus, TADUpdateRequest ARequest,
                         TADErrorAction &AAction) {
    FLastError = E.Message;
    if (FOldUpdateError)
      FOldUpdateError(ADataSet, E, AStatus, ARequest, AAction);
  };
}

void TDkAdQuery::Report(const QString &AText) const { DebugTrace(AText, Name()); }

void TDkAdQuery::DkBeforeExecute(TDataSet *) { DkBeforeOpen(); }

void TDkAdQuery::DkAfterExecute(TDataSet *) { Report(QStringLiteral("AfterExecute")); }

void TDkAdQuery::DoBeforeOpen() { DkBeforeOpen(); }

void TDkAdQuery::DkBeforeOpen() {
  Report(QStringLiteral("-----------------"));
  Report(QStringLiteral("BeforeOpen-Before"));
  TADQuery::DoBeforeOpen();
  if (TADConnection *C = Connection()) {
    const QString Driver = C->DriverName();
    const QString Old = SqlText();
    QString S = Old;
    // On Firebird the text between two "#003" stays; the translation would drop it.
    if (Driver.compare(QLatin1String("IB"), Qt::CaseInsensitive) == 0)
      S.remove(QStringLiteral("#003"));
    TDkEngineVersionFunc Version;
    if (auto *Dk = dynamic_cast<TDkAdConnection *>(C))
      Version = [Dk] { return Dk->DBEngineVersion(); };
    else
      Version = [C] { return C->Connected() ? C->ServerVersion() : QString(); };
    S = TranslateSQL(Driver, S, Version);
    if (S != Old)
      SQL()->SetText(S); // parameters keep their values and types
  }
  WriteSqlLog();
}

void TDkAdQuery::WriteSqlLog() {
  try {
    const QString Sql = SqlText();
    // The secrets are masked only for a trace that is on: this runs before every
    // statement.
    if (DebugTraceActive())
      Report(DkSQLLog::MaskSecretLiterals(Sql));
    // Nor is the log file looked for while the switch file is absent.
    if (DkSQLLog::SqlLogActive())
      DkSQLLog::WriteSqlLog(DkSQLLog::SqlQueryFileName(), Sql, Params());
  } catch (...) {
    // the log never stops a statement
  }
}

void TDkAdQuery::DkBeforeRefresh(TDataSet *ADataSet) {
  const QString Key = GetPrimaryKey();
  if (!Key.isEmpty()) {
    const qint64 KeyValue = FieldByName(Key)->AsLargeInt();
    bool Reopen = false;
    const QString Name = KeyParamName(SqlText(), Key);
    if (TParam *P = Name.isEmpty() ? nullptr : FindParam(Name)) {
      const qint64 Current = P->IsNull() ? 0 : P->AsLargeInt();
      // A parameter typed by a small first value is typed anew for the larger key
      // (also when its integer type cannot hold the key at all).
      if ((KeyValue > 255 && Current <= 255) || !TypeHolds(P->DataType, KeyValue)) {
        P->DataType = ftUnknown;
        Reopen = true;
      }
      P->SetValue(qlonglong(KeyValue));
    }
    // Closing would throw away changes that wait for ApplyUpdates; the refresh itself
    // refuses to run over them.
    if (Reopen && !UpdatesPending()) {
      Close();
      Open();
      if (Active() && !IsEmpty())
        Locate(Key, qlonglong(KeyValue));
    }
  }
  if (FOldBeforeRefresh)
    FOldBeforeRefresh(ADataSet);
}

void TDkAdQuery::Dk_CreateNewIndex(const QString &AIndexName, const QString &AFieldName, bool ASelected,
                                   bool ADescending) {
  TADIndex *I = Indexes().Add();
  I->Name = AIndexName;
  I->Fields = AFieldName;
  if (ADescending)
    I->Options |= soDescending;
  I->Active = true;
  if (ASelected) {
    I->Selected = true;
    SetIndexName(AIndexName);
  }
}

QString TDkAdQuery::GetPrimaryKey() const {
  for (TField *F : Fields())
    if (F->ProviderFlags & pfInKey)
      return F->FieldName();
  return QString();
}

void TDkAdQuery::DoAfterOpen() {
  // The time of the last change, which every card stamps when a record goes into edit, is
  // the last save's: it takes no part in the changed-row check, so that two desks that
  // change different columns of one record both keep their changes (each changed column
  // itself is still compared).
  if (TField *F = FindField(QStringLiteral("DEGISTIRME_TARIHI")))
    F->ProviderFlags &= ~TProviderFlags(pfInWhere);
  TADQuery::DoAfterOpen();
  Report(QStringLiteral("AfterOpen-After"));
}

void TDkAdQuery::DoAfterPost() {
  TADQuery::DoAfterPost();
  Report(QStringLiteral("AfterPost-After"));
}

void TDkAdQuery::DoAfterScroll() {
  TADQuery::DoAfterScroll();
  Report(QStringLiteral("AfterScroll-After"));
}

void TDkAdQuery::DoBeforePost() {
  Report(QStringLiteral("BeforePost-Before"));
  TADQuery::DoBeforePost();
}

void TDkAdQuery::DoBeforeScroll() {
  Report(QStringLiteral("BeforeScroll-Before"));
  TADQuery::DoBeforeScroll();
}

void TDkAdQuery::FetchAll() {
  FLastError.clear();
  TADQuery::FetchAll();
}
