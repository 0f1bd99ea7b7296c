// The statement builder: items of column, value and kind written as one INSERT or
// UPDATE statement with the literals of the current dialect.
#include "dklib/core/general/SQLHelperU.h"

#include "dklib/core/data/DkTranslateSQL.h"
#include "platform/rtl/MathUtils.h"
#include "platform/rtl/SysUtils.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

using namespace DkGenel;

TSQLHelper *gDkSQLHelper = nullptr;

namespace {

// A variant as a whole number; a value that is no number counts as 0.
qint64 WholeNumber(const Variant &V) {
  switch (V.typeId()) {
  case QMetaType::Double:
  case QMetaType::Float: return Round(V.toDouble());
  case QMetaType::QString: {
    qint64 I;
    // Blanks around the digits are dropped first, so " 42 " counts as 42.
    return TDkGenelCmp::TryStrToLargeint(Trim(V.toString()), I) ? I : 0;
  }
  default: {
    bool Ok = false;
    const qint64 I = V.toLongLong(&Ok);
    return Ok ? I : 0;
  }
  }
}

// A variant as a date-time; null gives 0 (no date). A text that is no date raises.
TDateTime DateTimeValue(const Variant &V) {
  if (VarIsClear(V))
    return 0;
  switch (V.typeId()) {
  case QMetaType::QDateTime: return QDateTimeToDateTime(V.toDateTime());
  case QMetaType::QDate: return QDateToDateTime(V.toDate());
  case QMetaType::QTime: return QTimeToDateTime(V.toTime());
  case QMetaType::QString: return StrToDateTime(V.toString());
  // A plain number is taken as a TDateTime as it stands, days before the point and the part of a
  // day after it, so .5 is noon.
  default: {
    bool Ok = false;
    const double D = V.toDouble(&Ok);
    if (!Ok)
      ConvertError(TConvertKind::Date, VarToStr(V));
    return D;
  }
  }
}

} // namespace

TSQLHelper::TSQLHelper(TComponent *AOwner) : TComponent(AOwner) {}

TSQLHelper::~TSQLHelper() {
  Destroying();
  Clear();
  // Only the shared instance resets the global pointer; destroying another helper leaves it in
  // place.
  if (gDkSQLHelper == this)
    gDkSQLHelper = nullptr;
}

void TSQLHelper::SetDkGenel(TDkGenelCmp *AValue) { FDkGenel = AValue; }

TDkGenelCmp *TSQLHelper::Genel() const {
  // The helper's own component wins over the program-wide one. ValueText calls this before it
  // looks at the field kind, so even a plain integer item needs one of the two.
  TDkGenelCmp *G = FDkGenel ? FDkGenel : gDkGenelCmp;
  if (!G)
    throw EInvalidOperation(QStringLiteral("SQLHelper has no general component."));
  return G;
}

void TSQLHelper::Add(TFieldClass FieldClass, const QString &FieldName, const Variant &FieldValue,
                     bool AddQuoted) {
  auto Item = std::make_unique<RSQLHelper>();
  Item->FieldClass = FieldClass;
  Item->FieldName = FieldName;
  Item->FieldValue = FieldValue;
  Item->AddQuoted = AddQuoted;
  // The item lives on the heap, so this pointer stays valid when the vector grows; it ends with
  // Clear.
  NHelper = Item.get();
  FPList.push_back(std::move(Item));
}

void TSQLHelper::Add(TFieldClass FieldClass, const QString &FieldName, const Variant &FieldValue,
                     const Variant &DefaultValue) {
  Add(FieldClass, FieldName, FieldValue, true);
  // Relies on the call above having left NHelper on the item just appended.
  NHelper->DefaultValue = DefaultValue;
}

void TSQLHelper::StrToAdd1(const QString &FieldClass, const QString &FieldName,
                           const Variant &FieldValue, bool AddQuoted) {
  Add(TDkGenelCmp::StrToFieldClass(FieldClass), FieldName, FieldValue, AddQuoted);
}

void TSQLHelper::StrToAdd2(const QString &FieldClass, const QString &FieldName,
                           const Variant &FieldValue, const Variant &DefaultValue) {
  Add(TDkGenelCmp::StrToFieldClass(FieldClass), FieldName, FieldValue, DefaultValue);
}

TSQLHelper *TSQLHelper::ChangeValue(const QString &AFieldName, const Variant &AValue) {
  // Stops at the first match, so a later item with the same name keeps its value. Without a match
  // NHelper stays where it was.
  for (auto &Item : FPList) {
    if (SameText(Item->FieldName, AFieldName)) {
      Item->FieldValue = AValue;
      NHelper = Item.get();
      break;
    }
  }
  return this;
}

void TSQLHelper::Clear() {
  // Reset together with the list, since it points into an item that is about to be destroyed.
  NHelper = nullptr;
  FPList.clear();
}

QString TSQLHelper::ValueText(const RSQLHelper &AItem) {
  try {
    TDkGenelCmp *G = Genel();
    QString Default = QStringLiteral("NULL");
    if (!VarIsEmpty(AItem.DefaultValue) && !VarIsNull(AItem.DefaultValue))
      Default = VarToStr(AItem.DefaultValue);
    const Variant &V = AItem.FieldValue;
    switch (AItem.FieldClass) {
    case TFieldClass::TIntegerField:
    case TFieldClass::TSmallintField:
    case TFieldClass::TLargeIntField:
      // The default goes into the statement as raw text without quotes: "0" writes 0, and no
      // default writes NULL.
      if (VarIsClear(V))
        return Default;
      return IntToStr(WholeNumber(V));
    case TFieldClass::TFloatField:
      return TDkGenelCmp::SQLSayiCevirIns(TDkGenelCmp::VarToFloat(V, 0), Default);
    case TFieldClass::TDateTimeField:
    case TFieldClass::TSQLTimeStampField:
      // The date and time kinds do not use Default; a null value reaches the literal builder as 0.
      return G->SQLTarihCevirQ(DateTimeValue(V), adtTimeStamp);
    case TFieldClass::TDateField:
      return G->SQLTarihCevirQ(DateTimeValue(V), adtDefault);
    case TFieldClass::TTimeField:
      return G->SQLSaatCevirIns2(DateTimeValue(V));
    case TFieldClass::TStringField:
    case TFieldClass::TWideStringField: {
      QString S = VarToStr(V);
      // The pair is replaced first so that it becomes one space: "a\r\nb" gives "a b", while
      // replacing the single characters first would give two spaces.
      S.replace(QLatin1String("\r\n"), QLatin1String(" "));
      S.replace(QLatin1Char('\r'), QLatin1Char(' '));
      S.replace(QLatin1Char('\n'), QLatin1Char(' '));
      // A quoted value passes the SQL translation as it stands (TranslateSQL leaves the
      // literal alone); an unquoted one is an SQL expression of the caller.
      if (!AItem.AddQuoted || Trim(S).isEmpty() || UpperCase(S) == QLatin1String("NULL"))
        return TDkGenelCmp::SQLGetStr(S, false, Default);
      // Reached only by quoted text that is neither blank nor the word NULL in any letter case;
      // those go through SQLGetStr with the default, even when AddQuoted is true.
      return QLatin1Char('\'') + SQLLiteralText(S) + QLatin1Char('\'');
    }
    default: return QString();
    }
  } catch (const std::exception &) {
    const QString LB = QStringLiteral("\r\n");
    // Replaces the first failure, whether a bad date or a missing general component, with one
    // exception that names the column; the original message is not carried over.
    throw EDkAssertionFailed(
        QStringLiteral("Not Assigned Value in SQLHelper.") + LB + QStringLiteral("FieldClass = ") +
        FieldClassName(AItem.FieldClass) + LB + QStringLiteral("FieldName = ") + AItem.FieldName + LB +
        QStringLiteral("FieldValue = ") +
        (VarIsClear(AItem.FieldValue) ? QStringLiteral("NULL") : VarToStr(AItem.FieldValue)) + LB);
  }
}

QString TSQLHelper::GetInsertSQL(const QString &TableName, bool ClearList) {
  if (FPList.empty())
    return QString();
  QStringList Names, Values;
  for (auto &Item : FPList) {
    // Moves along with the loop, so when ValueText throws, NHelper is on the failing item. Clear
    // is not reached then, and the list stays filled.
    NHelper = Item.get();
    Names << Item->FieldName;
    Values << ValueText(*Item);
  }
  // One arg call with three texts fills the places in a single pass, so a "%1" inside a value
  // stays as it is; chained calls would replace it. ID = 5 and AD = "Ali" for table T give INSERT
  // INTO T (ID,AD) VALUES(5,'Ali').
  const QString R = QStringLiteral("INSERT INTO %1 (%2) VALUES(%3)")
                        .arg(TableName, Names.join(QLatin1Char(',')), Values.join(QLatin1Char(',')));
  // With ClearList false the items remain, so ChangeValue can alter one and the next statement
  // reuses the rest.
  if (ClearList)
    Clear();
  return R;
}

QString TSQLHelper::GetUpdateSQL(const QString &TableName, const QString &WhereClause, bool ClearList) {
  // Tested before the empty list, so a blank condition raises even when there is nothing to write.
  // The clause is inserted unchanged and must not bring its own WHERE.
  if (Trim(WhereClause).isEmpty())
    throw Exception(QStringLiteral("Şart cümleciği belirtilmemiş."));
  if (FPList.empty())
    return QString();
  QStringList Sets;
  for (auto &Item : FPList) {
    NHelper = Item.get();
    Sets << Item->FieldName + QLatin1Char('=') + ValueText(*Item);
  }
  const QString R =
      QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(TableName, Sets.join(QLatin1Char(',')), WhereClause);
  if (ClearList)
    Clear();
  return R;
}
