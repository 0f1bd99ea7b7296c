// SQL text builders of the general component: literals in the form the current database
// expects, IN lists, condition tails, INSERT lines, substring calls, schema statement
// adaptation and the filling of texts from a dataset's current record.
#include "dklib/core/general/DkGenelU.h"

#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/data/DkIBQueryU.h"
#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/SysUtils.h"

#include <set>

using namespace DkGenel;

namespace {

// Turns values, field contents and dataset records into pieces of SQL text, and fills texts from a
// record. The date and time builders rest on each other: the quoted date goes through the plain
// date, which takes its time part from the time builder, so a change there reaches them together.
// DatabaseType, and for dates DBDateType, choose the dialect; the number and list builders do not
// look at them. Most methods only return or edit text, whereas the two sum methods at the end also
// open a query. The month names stay English whatever the locale.
const char *const SQLMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Every run of two blanks reduced (repeatedly) to one.
QString ReduceDoubleBlanks(QString S) {
  // One pass is not enough: three blanks become two in the first pass and one in the second.
  while (S.contains(QLatin1String("  ")))
    S.replace(QLatin1String("  "), QLatin1String(" "));
  return S;
}

// Splits a text into lines at CR LF, CR or LF.
QStringList TextLines(const QString &S) {
  QString T = S;
  // CR LF has to go first; otherwise the next line would turn it into two breaks and add an empty
  // line. An empty text still yields one empty line.
  T.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  T.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return T.split(QLatin1Char('\n'));
}

// Word-wraps one line (without line breaks) into pieces of at most AWidth characters,
// broken after the last break character that fits; a piece that has no break character
// within the width is broken at the first one after it. Break characters inside quotes
// (' or ") do not break.
QStringList WrapLine(const QString &ALine, const QString &ABreakChars, int AWidth) {
  QStringList R;
  QString Rest = ALine;
  // A width of 0 or less means no wrapping. With width 5 and ',' as break character, "aaa,bbb,ccc"
  // gives "aaa,", "bbb," and "ccc".
  while (AWidth > 0 && Rest.size() > AWidth) {
    qsizetype LastFit = -1, FirstAfter = -1;
    // Each piece starts with no quote open, which holds because a cut is made only at a break
    // character outside quotes.
    QChar Quote;
    for (qsizetype I = 0; I < Rest.size(); ++I) {
      const QChar C = Rest.at(I);
      if (!Quote.isNull()) {
        if (C == Quote)
          Quote = QChar();
        continue;
      }
      if (C == QLatin1Char('\'') || C == QLatin1Char('"')) {
        Quote = C;
        continue;
      }
      if (ABreakChars.contains(C)) {
        if (I < AWidth)
          LastFit = I;
        else {
          FirstAfter = I;
          break;
        }
      }
    }
    const qsizetype Cut = LastFit >= 0 ? LastFit : FirstAfter;
    // Without a usable break character the rest stays whole, even when it is longer than the
    // width.
    if (Cut < 0)
      break;
    R << Rest.left(Cut + 1);
    // Break characters right after the cut are dropped, so that the next piece does not begin with
    // one.
    qsizetype Next = Cut + 1;
    while (Next < Rest.size() && ABreakChars.contains(Rest.at(Next)))
      ++Next;
    Rest = Rest.mid(Next);
  }
  // An empty line still gives one empty piece, while a rest used up by the skipping above adds
  // none.
  if (!Rest.isEmpty() || R.isEmpty())
    R << Rest;
  return R;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Literals

QString TDkGenelCmp::SQLTarihCevir(TDateTime Tarih, const QString &NullValue,
                                   TDkGenelDateType FilterType) const {
  // Zero or less counts as no date; the caller decides through NullValue what stands for it.
  if (Tarih <= 0)
    return NullValue;
  bool WithTime;
  // The first two filter types force the time part on or off; any other leaves the choice to
  // DBDateType.
  switch (FilterType) {
  case adtTimeStamp: WithTime = true; break;
  case adtDateOrTime: WithTime = false; break;
  default: WithTime = DBDateType == dtTimeStamp; break;
  }
  int Y, M, D;
  DecodeDate(Tarih, Y, M, D);
  // The month goes in by name, so day and month cannot be swapped by the reader: 4 March 2024
  // gives "4.Mar.2024", with no padding of the day.
  QString R = QStringLiteral("%1.%2.%3").arg(D).arg(QLatin1String(SQLMonthNames[M - 1])).arg(Y);
  if (WithTime)
    R += QLatin1Char(' ') + SQLSaatCevir1(Tarih);
  return R;
}

QString TDkGenelCmp::SQLTarihCevirQ(TDateTime Tarih, TDkGenelDateType FilterType) const {
  // NULL is returned bare, since in quotes it would be a text. Because this test comes first, the
  // empty NullValue passed below is never used.
  if (Tarih <= 0)
    return QStringLiteral("NULL");
  return QuotedStr(SQLTarihCevir(Tarih, QString(), FilterType));
}

QString TDkGenelCmp::SQLSaatCevir1(TDateTime Saat) const {
  // Exactly 1.0, one full day, stands for "no time" here. Midnight is 0 and does give a time.
  if (Saat == 1.0)
    return QString();
  int H, N, S, MS;
  DecodeTime(Saat, H, N, S, MS);
  // 09:05:07 becomes "9:5:7" on SQL Server and "9.5.7" elsewhere; milliseconds are dropped.
  const QChar Sep = DatabaseType == dbtSQLServer ? QLatin1Char(':') : QLatin1Char('.');
  return QStringLiteral("%1%2%3%4%5").arg(H).arg(Sep).arg(N).arg(Sep).arg(S);
}

QString TDkGenelCmp::SQLSaatCevir2(TField *Field) const {
  // The time comes back without quotes here; SQLSaatCevirIns1 is the variant that quotes it.
  if (Field->IsNull())
    return QStringLiteral("NULL");
  return SQLSaatCevir1(Field->AsDateTime());
}

QString TDkGenelCmp::SQLSaatCevirIns1(TField *Field) const {
  if (Field->IsNull())
    return QStringLiteral("NULL");
  return QuotedStr(SQLSaatCevir1(Field->AsDateTime()));
}

QString TDkGenelCmp::SQLSaatCevirIns2(TDateTime Saat) const {
  // Tested again before quoting, because QuotedStr would make '' out of the empty text.
  if (Saat == 1.0)
    return QString();
  return QuotedStr(SQLSaatCevir1(Saat));
}

QString TDkGenelCmp::SQLSayiCevir(Extended Value) {
  // Fixed settings keep the user's decimal separator out of the SQL text. They are built once, at
  // the first call.
  static const TFormatSettings Invariant = InvariantFormatSettings();
  return FloatToStr(static_cast<double>(Value), Invariant);
}

QString TDkGenelCmp::SQLSayiCevirIns(Extended Value, const QString &DefaultValue) {
  // Zero is treated as a missing value, so a caller that wants a zero stored must pass it as
  // DefaultValue.
  if (Value == 0)
    return DefaultValue;
  return QuotedStr(SQLSayiCevir(Value));
}

Extended TDkGenelCmp::SQLdenSayiCevir(const QString &Value, Extended DefaultValue) {
  QString S = Value;
  // The way back from SQLSayiCevir: the point becomes the separator of the current settings, by
  // which the text is then read.
  S.replace(QLatin1Char('.'), FormatSettings.DecimalSeparator);
  double R;
  if (!TryStrToFloat(S, R))
    return DefaultValue;
  return R;
}

TDateTime TDkGenelCmp::SQLDateStrToDate(const QString &Tarih) {
  QString S = LowerCase(Tarih);
  static const char *const Lower[12] = {"jan", "feb", "mar", "apr", "may", "jun",
                                        "jul", "aug", "sep", "oct", "nov", "dec"};
  // Month names become numbers before the separators change: "4.Mar.2024" is lowered to
  // "4.mar.2024", then becomes "4.3.2024".
  for (int I = 0; I < 12; ++I)
    S.replace(QLatin1String(Lower[I]), QString::number(I + 1));
  S.replace(QLatin1Char('.'), FormatSettings.DateSeparator);
  return StrToDateTime(S);
}

QString TDkGenelCmp::SQLGetStr(const QString &Value, bool TirnakEkle, const QString &DefaultValue) {
  if (Trim(Value).isEmpty() || UpperCase(Value) == QLatin1String("NULL"))
    return DefaultValue;
  return TirnakEkle ? QuotedStr(Value) : Value;
}

QString TDkGenelCmp::SQLInOlustur(const QString &AValue, QChar ASeperator) {
  // An empty list still gives one element, so that IN (...) remains valid SQL.
  if (Trim(AValue).isEmpty())
    return QStringLiteral("''");
  QString S = AValue;
  // The separator is turned into a line break, so both separators and line breaks divide the
  // parts: "A;B" with ';' gives 'A','B'.
  S.replace(ASeperator, QLatin1Char('\n'));
  QStringList Parts = TextLines(S);
  // One empty part at the end is dropped, so "A;B;" also gives two elements; empty parts further
  // in stay as ''.
  if (!Parts.isEmpty() && Parts.last().isEmpty())
    Parts.removeLast();
  QStringList Quoted;
  Quoted.reserve(Parts.size());
  for (const QString &P : Parts)
    Quoted << QuotedStr(P);
  return Quoted.join(QLatin1Char(','));
}

QString TDkGenelCmp::SQLFiltreKodOlustur(const QString &Value, TSQLFilterTypeA SQLT) {
  // The result is operator and operand together, to be put straight after a column name. For ABC,
  // sftLike1A gives LIKE 'ABC%' (begins with) and sftLike2A gives LIKE '%ABC%' (contains).
  switch (SQLT) {
  case sftEsitA: return QLatin1Char('=') + QuotedStr(Value);
  case sftKucukA: return QLatin1Char('<') + QuotedStr(Value);
  case sftBuyukA: return QLatin1Char('>') + QuotedStr(Value);
  case sftEsitDegilA: return QStringLiteral("<>") + QuotedStr(Value);
  case sftKucukEsitA: return QStringLiteral("<=") + QuotedStr(Value);
  case sftBuyukEsitA: return QStringLiteral(">=") + QuotedStr(Value);
  case sftLike1A: return QStringLiteral(" LIKE ") + QuotedStr(Value + QLatin1Char('%'));
  case sftNotLike1A: return QStringLiteral(" NOT LIKE ") + QuotedStr(Value + QLatin1Char('%'));
  case sftLike2A: return QStringLiteral(" LIKE ") + QuotedStr(QLatin1Char('%') + Value + QLatin1Char('%'));
  case sftNotLike2A:
    return QStringLiteral(" NOT LIKE ") + QuotedStr(QLatin1Char('%') + Value + QLatin1Char('%'));
  case sftIsNullA: return QStringLiteral(" IS NULL");
  case sftIsNotNullA: return QStringLiteral(" IS NOT NULL");
  }
  return QString();
}

QString TDkGenelCmp::SQLSubStr(const QString &SQLCode, int Start, int Count, bool AddQuoted) const {
  // Quote only when SQLCode is a text value; a column name or expression must go in as it is.
  const QString Code = AddQuoted ? QuotedStr(SQLCode) : SQLCode;
  // For KOD, 1 and 3 this gives SUBSTRING(KOD,1,3) on SQL Server and SUBSTRING(KOD FROM 1 FOR 3)
  // elsewhere.
  if (DatabaseType == dbtSQLServer)
    return QStringLiteral("SUBSTRING(") + Code + QLatin1Char(',') + QString::number(Start) +
           QLatin1Char(',') + QString::number(Count) + QLatin1Char(')');
  return QStringLiteral("SUBSTRING(") + Code + QStringLiteral(" FROM ") + QString::number(Start) +
         QStringLiteral(" FOR ") + QString::number(Count) + QLatin1Char(')');
}

bool TDkGenelCmp::IsSQLFirst(const QString &SQLStr) {
  // The search is case-sensitive, and FIRST and TOP need a blank on both sides.
  return SQLStr.contains(QLatin1String(" FIRST ")) || SQLStr.contains(QLatin1String(" TOP ")) ||
         SQLStr.contains(QLatin1String("ROWS "));
}

// ---------------------------------------------------------------------------------------
// Lists and statement pieces

QString TDkGenelCmp::GetQuerySelectSQL(TDataSet *aQuery) {
  QStringList Items;
  for (TField *F : aQuery->Fields()) {
    // Calculated and lookup fields have no column of their own, and a field without an origin
    // cannot be named in a select list.
    if (F->FieldKind != fkData || Trim(F->Origin).isEmpty())
      continue;
    // Only the part after the first dot is compared: origin "T.KOD" with field KOD stays "T.KOD",
    // with field KOD1 it becomes "T.KOD AS KOD1".
    const qsizetype Dot = F->Origin.indexOf(QLatin1Char('.'));
    const QString Column = Dot < 0 ? F->Origin : F->Origin.mid(Dot + 1);
    if (Column != F->FieldName())
      Items << F->Origin + QStringLiteral(" AS ") + F->FieldName();
    else
      Items << F->Origin;
  }
  return Items.join(QLatin1Char(','));
}

QString TDkGenelCmp::DkSQLListFunc(TDataSet *Ds, const QString &FieldName, bool AddQuoted) {
  constexpr int MaxValues = 1300;
  QStringList Values;
  std::set<QString> Taken;
  const TBookmark Mark = Ds->GetBookmark();
  Ds->DisableControls();
  try {
    TField *F = Ds->FieldByName(FieldName);
    Ds->First();
    // The limit counts distinct values that were taken, not records; once it is reached, further
    // values are left out without notice.
    while (!Ds->Eof() && int(Values.size()) < MaxValues) {
      const QString V = F->AsString();
      // Taken filters repeated values while Values keeps the order of the records.
      if (!V.isEmpty() && Taken.insert(V).second)
        Values << (AddQuoted ? QuotedStr(V) : V);
      Ds->Next();
    }
  } catch (...) {
    // The error path must also restore the position and enable the controls, or the screen would
    // stay frozen on the dataset.
    if (Ds->BookmarkValid(Mark))
      Ds->GotoBookmark(Mark);
    Ds->EnableControls();
    throw;
  }
  if (Ds->BookmarkValid(Mark))
    Ds->GotoBookmark(Mark);
  Ds->EnableControls();
  // With no value the list holds -1, so that an IN (...) around it stays valid SQL.
  if (Values.isEmpty())
    return AddQuoted ? QStringLiteral("'-1'") : QStringLiteral("-1");
  return Values.join(QLatin1Char(','));
}

void TDkGenelCmp::SQLInsertEkle(TStrings *List, const QString &TableName, const QStringList &Fields,
                                const QStringList &Values) {
  // Values are joined as they come: each must already be a finished literal and stand in the order
  // of Fields.
  List->Add(QStringLiteral("INSERT INTO ") + TableName + QLatin1Char('(') +
            Fields.join(QLatin1Char(',')) + QStringLiteral(") VALUES(") +
            Values.join(QLatin1Char(',')) + QStringLiteral(");"));
}

void TDkGenelCmp::SqlSartEkle(TStrings *ASList, const QString &ASart) {
  // The clause words are looked for without regard to case, in the whole text as in
  // each line (a lower-case "group by" must not send the condition after it).
  const QString Whole = ReduceDoubleBlanks(UpperCase(ASList->Text()));
  QString Clause;
  // GROUP BY is tried first because it precedes ORDER BY in a statement; the condition has to
  // stand before both.
  if (Whole.contains(QLatin1String("GROUP BY")))
    Clause = QStringLiteral("GROUP BY");
  else if (Whole.contains(QLatin1String("ORDER BY")))
    Clause = QStringLiteral("ORDER BY");
  if (!Clause.isEmpty()) {
    // Searched from the end, so the last line with the clause is found. The condition goes in
    // above that whole line, so the clause should begin its line.
    for (int I = ASList->Count() - 1; I >= 0; --I) {
      if (ReduceDoubleBlanks(UpperCase(ASList->Get(I))).contains(Clause)) {
        ASList->Insert(I, ASart);
        return;
      }
    }
  }
  ASList->Add(ASart);
}

QString TDkGenelCmp::AliasReplaceStr(const QString &Text, const QStringList &Aliases,
                                     const QStringList &Values) {
  QString R = Text;
  // Surplus entries of the longer list are ignored.
  const qsizetype N = std::min(Aliases.size(), Values.size());
  // The dot is part of the search, so that "A.KOD" becomes "B.KOD" while a lone A is left alone.
  // The pairs are applied one after another.
  for (qsizetype I = 0; I < N; ++I)
    R.replace(Aliases.at(I) + QLatin1Char('.'), Values.at(I) + QLatin1Char('.'), Qt::CaseSensitive);
  return R;
}

void TDkGenelCmp::AliasReplace(TDataSet *Query, const QStringList &Aliases, const QStringList &Values) {
  if (auto *Q = dynamic_cast<TDkAdQuery *>(Query)) {
    Q->SQL()->SetText(AliasReplaceStr(Q->SQL()->Text(), Aliases, Values));
    // The list is rebuilt to hold the same pairs that were applied to the text, as "alias=value".
    Q->AliasList->Clear();
    const qsizetype N = std::min(Aliases.size(), Values.size());
    for (qsizetype I = 0; I < N; ++I)
      Q->AliasList->Add(Aliases.at(I) + QLatin1Char('=') + Values.at(I));
  } else if (auto *IB = dynamic_cast<TDkIBQuery *>(Query)) {
    IB->SQL()->SetText(AliasReplaceStr(IB->SQL()->Text(), Aliases, Values));
  }
}

QString TDkGenelCmp::UpdateSQLReplaceStr(const QString &ASql) const {
  QString R = ASql;
  if (DatabaseType == dbtSQLServer) {
    R.replace(QLatin1String("BLOB SUB_TYPE 1 SEGMENT SIZE 80"), QLatin1String("[text]"));
    R.replace(QLatin1String("COLLATE PXW_TURK_CI_AI"), QString());
    // The longer word has to be replaced before TIMESTAMP, or "AS" would be left in front of
    // "datetime".
    R.replace(QLatin1String("ASTIMESTAMP"), QLatin1String("datetime"));
    R.replace(QLatin1String("TIMESTAMP"), QLatin1String("datetime"));
    if (DBIsUnicode()) {
      R.replace(QLatin1String("VARCHAR"), QLatin1String("NVARCHAR"));
      // This relies on the BLOB replacement above having already put in "[text]".
      R.replace(QLatin1String("[text]"), QLatin1String("[ntext]"));
    }
  } else if (!Trim(DBCollate).isEmpty()) {
    R.replace(QLatin1String("PXW_TURK_CI_AI"), DBCollate);
  }
  return R;
}

// ---------------------------------------------------------------------------------------
// Texts and datasets

void TDkGenelCmp::StringToDataSet(TDataSet *aDs, const QString &aFieldName, const QString &AValue,
                                  const QString &aBreakChar, int MaxSize) {
  TField *F = aDs->FieldByName(aFieldName);
  // MaxSize 0 means the field's own size; if that is 0 too, WrapLine does not wrap.
  const int Width = MaxSize != 0 ? MaxSize : F->Size;
  QStringList Lines;
  for (const QString &L : TextLines(AValue))
    Lines << WrapLine(L, aBreakChar, Width);
  // One record is posted for each piece, including an empty one for a blank line.
  for (const QString &L : Lines) {
    aDs->Append();
    F->SetAsString(Trim(L));
    aDs->Post();
  }
}

QString TDkGenelCmp::StringToDataSetReplace(const QString &AText, TDataSet *ADataSet) {
  QString R = AText;
  // Work from the end: a replaced value is never searched again.
  qsizetype From = R.size() - 1;
  while (From >= 0) {
    const qsizetype Close = R.lastIndexOf(QLatin1Char(']'), From);
    if (Close < 0)
      break;
    // The guard matters at Close = 0: a start of -1 would make lastIndexOf search from the end of
    // the text.
    const qsizetype Open = Close > 0 ? R.lastIndexOf(QLatin1Char('['), Close - 1) : -1;
    if (Open < 0)
      break;
    // Set before replacing: positions left of the bracket stay valid however long the value is.
    From = Open - 1;
    const QString Holder = Trim(R.mid(Open + 1, Close - Open - 1));
    QString Pattern, FieldName = Holder;
    // "[#0.00;TUTAR]" formats field TUTAR with the pattern 0.00; without the semicolon there is no
    // field name and the holder stays as it is.
    if (Holder.startsWith(QLatin1Char('#'))) {
      const qsizetype Semi = Holder.indexOf(QLatin1Char(';'));
      Pattern = Semi < 0 ? Holder.mid(1) : Holder.mid(1, Semi);
      FieldName = Semi < 0 ? QString() : Trim(Holder.mid(Semi + 1));
    }
    TField *F = FieldName.isEmpty() ? nullptr : ADataSet->FindField(FieldName);
    // An unknown name is left in the text, brackets included.
    if (!F)
      continue;
    QString Value;
    if (!Pattern.isEmpty())
      Value = FormatFloat(Pattern, F->AsFloat());
    else if (IsBlobType(F->DataType()) || F->DataType() == ftBytes || F->DataType() == ftVarBytes)
      Value = F->AsString();
    else
      Value = F->DisplayText();
    R.replace(Open, Close - Open + 1, Value);
  }
  return R;
}

namespace {
// The common road of SQLSUM and SQLSUMIB.
void SumQueryOpen(TDkGenelCmp &AGenel, TADQuery *SumQ, TADQuery *FilterQ, const QString &SelectSQL,
                  const QString &EkSQL) {
  SumQ->Close();
  SumQ->SQL()->SetText(FilterQ->SQL()->Text());
  AGenel.QueryMathAyarla(SumQ);
  TStrings *L = SumQ->SQL();
  // The first line is replaced as a whole, so the filter query must keep its entire select part,
  // and nothing else, on that line.
  if (L->Count() == 0)
    L->Add(SelectSQL);
  else
    L->Put(0, SelectSQL);
  if (!Trim(EkSQL).isEmpty())
    L->Add(EkSQL);
  // Values are copied once the statement is complete, and before opening, so the sum runs over the
  // same filter.
  SumQ->Params().AssignValues(FilterQ->Params());
  SumQ->Open();
}
} // namespace

void TDkGenelCmp::SQLSUM(TDkAdQuery *SumQ, TDkAdQuery *FilterQ, const QString &SelectSQL,
                         const QString &EkSQL) {
  SumQueryOpen(*this, SumQ, FilterQ, SelectSQL, EkSQL);
}

void TDkGenelCmp::SQLSUMIB(TDkIBQuery *SumQ, TDkIBQuery *FilterQ, const QString &SelectSQL,
                           const QString &EkSQL) {
  SumQueryOpen(*this, SumQ, FilterQ, SelectSQL, EkSQL);
}
