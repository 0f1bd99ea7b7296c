/*
 * Keeps statement parameters as typed values and turns SQL with named markers into text with
 * positional "?" marks. ParseSqlParams copies the text piece by piece and notes one name per mark;
 * CreateParamsFromSql passes these names to TParams::Rebuild, which reuses the parameters already
 * there. Values enter through the setters and leave through BindValue, which converts them to
 * DataType. The parsed names repeat while the list holds each name once, so positions in the SQL
 * follow the names and not the list. The list owns its TParam objects, and pointers handed out
 * last only as long as these do.
 */
#include "platform/db/Params.h"

#include "platform/db/Fields.h"
#include "platform/rtl/SysUtils.h"

#include <limits>

// TParam ---------------------------------------------------------------------------

static TFieldType TypeOfVariant(const Variant &V) {
  switch (V.typeId()) {
  case QMetaType::Bool: return ftBoolean;
  case QMetaType::Short: return ftSmallint;
  case QMetaType::UShort: return ftWord;
  case QMetaType::Char:
  case QMetaType::SChar: return ftShortint;
  case QMetaType::UChar: return ftByte;
  case QMetaType::Int: return ftInteger;
  case QMetaType::UInt: return ftLongWord;
  // Unsigned 64-bit values share the signed type, as there is no wider one in this mapping.
  case QMetaType::LongLong:
  case QMetaType::ULongLong:
  case QMetaType::Long:
  case QMetaType::ULong: return ftLargeint;
  case QMetaType::Double:
  case QMetaType::Float: return ftFloat;
  case QMetaType::QString:
  case QMetaType::QChar: return ftWideString;
  case QMetaType::QDate: return ftDate;
  case QMetaType::QTime: return ftTime;
  case QMetaType::QDateTime: return ftDateTime;
  case QMetaType::QByteArray: return ftBlob;
  // The type stays open: a later SetValue infers it again, and BindValue passes the value on
  // unconverted.
  default: return ftUnknown;
  }
}

// The type is inferred once and then kept. After SetValue(5) the type is ftInteger; a later text
// "7" is stored as text, and BindValue turns it into the number 7. A cleared value becomes Null()
// but still counts as bound.
void TParam::SetValue(const Variant &AValue) {
  if (DataType == ftUnknown && !VarIsClear(AValue))
    DataType = TypeOfVariant(AValue);
  FValue = VarIsClear(AValue) ? Null() : AValue;
  Bound = true;
}

// Unlike SetValue, this replaces the type even when one is set already.
void TParam::SetTyped(TFieldType AType, const Variant &AValue) {
  DataType = AType;
  FValue = AValue;
  Bound = true;
}

static bool IsDateVariant(const Variant &V) {
  return V.typeId() == QMetaType::QDate || V.typeId() == QMetaType::QTime || V.typeId() == QMetaType::QDateTime;
}

static TDateTime VariantToDateTime(const Variant &V) {
  switch (V.typeId()) {
  case QMetaType::QDate: return QDateToDateTime(V.toDate());
  case QMetaType::QTime: return QTimeToDateTime(V.toTime());
  case QMetaType::QDateTime: return QDateTimeToDateTime(V.toDateTime());
  case QMetaType::QString: return StrToDateTime(V.toString());
  // A plain number is taken as a TDateTime as it stands.
  default: return V.toDouble();
  }
}

// Doubles, dates and booleans are formatted before the general toString, which would give Qt's own
// forms, such as "true" for "True".
QString TParam::AsString() const {
  if (IsNull())
    return QString();
  if (FValue.typeId() == QMetaType::Double)
    return FloatToStr(FValue.toDouble());
  if (IsDateVariant(FValue))
    return DateTimeToStr(VariantToDateTime(FValue));
  if (FValue.typeId() == QMetaType::Bool)
    return FValue.toBool() ? QStringLiteral("True") : QStringLiteral("False");
  return FValue.toString();
}

int TParam::AsInteger() const {
  qint64 V = AsLargeInt();
  // Checked before narrowing: 3000000000 raises a conversion error and does not wrap to a negative
  // number.
  if (V < std::numeric_limits<int>::min() || V > std::numeric_limits<int>::max())
    ConvertError(TConvertKind::Integer, QString::number(V));
  return int(V);
}

qint64 TParam::AsLargeInt() const {
  if (IsNull())
    return 0;
  if (FValue.typeId() == QMetaType::QString)
    return StrToInt64(FValue.toString().trimmed());
  if (FValue.typeId() == QMetaType::Double) {
    double D = FValue.toDouble();
    // The cast cuts towards zero, so adding a half rounds halves away from it: 2.5 becomes 3.0 and
    // gives 3, -2.5 becomes -3.0 and gives -3.
    return qint64(D < 0 ? D - 0.5 : D + 0.5);
  }
  return FValue.toLongLong();
}

double TParam::AsFloat() const {
  if (IsNull())
    return 0;
  if (FValue.typeId() == QMetaType::QString)
    return StrToFloat(FValue.toString().trimmed());
  if (IsDateVariant(FValue))
    return VariantToDateTime(FValue);
  return FValue.toDouble();
}

bool TParam::AsBoolean() const {
  if (IsNull())
    return false;
  // QVariant would take nearly any text as true, so text goes through StrToBool.
  if (FValue.typeId() == QMetaType::QString)
    return StrToBool(FValue.toString());
  return FValue.toBool();
}

TDateTime TParam::AsDateTime() const { return IsNull() ? 0 : VariantToDateTime(FValue); }

QByteArray TParam::AsBlob() const {
  if (IsNull())
    return QByteArray();
  if (FValue.typeId() == QMetaType::QString)
    return FValue.toString().toUtf8();
  return FValue.toByteArray();
}

// Copies the members directly and not through SetValue, so the type is the source's even for a
// null value, and Bound comes along.
void TParam::Assign(const TParam &ASource) {
  Name = ASource.Name;
  ParamType = ASource.ParamType;
  Size = ASource.Size;
  Precision = ASource.Precision;
  NumericScale = ASource.NumericScale;
  DataType = ASource.DataType;
  FValue = ASource.FValue;
  Bound = ASource.Bound;
}

void TParam::AssignField(const TField *AField) {
  // A parameter that has a name keeps it; only an unnamed one takes the field's.
  if (Name.isEmpty())
    Name = AField->FieldName();
  AssignFieldValue(AField, AField->AsVariant());
}

void TParam::AssignFieldValue(const TField *AField, const Variant &AValue) {
  // The counter type belongs to the column; as a parameter the value is an ordinary integer.
  DataType = AField->DataType() == ftAutoInc ? ftInteger : AField->DataType();
  Size = AField->Size;
  FValue = VarIsClear(AValue) ? Null() : AValue;
  Bound = true;
}

static QString TypeText(TFieldType T) {
  switch (T) {
  case ftSmallint: return QStringLiteral("SmallInt");
  case ftShortint: return QStringLiteral("ShortInt");
  case ftByte: return QStringLiteral("Byte");
  case ftWord: return QStringLiteral("Word");
  case ftInteger: return QStringLiteral("Integer");
  case ftLongWord: return QStringLiteral("LongWord");
  default: return QStringLiteral("LargeInt");
  }
}

// Null leaves as an invalid Variant whatever the type. Other values go through the As... method
// that fits DataType, and a failed conversion is raised again as EDatabaseError with the
// parameter's name.
Variant TParam::BindValue() const {
  if (IsNull())
    return Variant();
  auto Fail = [this](const QString &AWhy) -> Variant {
    throw EDatabaseError(QStringLiteral("Parameter '%1': %2").arg(Name, AWhy));
  };
  try {
    switch (DataType) {
    case ftUnknown:
      return FValue;
    case ftSmallint:
    case ftShortint:
    case ftByte:
    case ftWord:
    case ftInteger:
    case ftLongWord:
    case ftLargeint:
    case ftAutoInc: {
      qint64 V = AsLargeInt();
      // ftLargeint keeps these full limits; the narrower types set their own below.
      qint64 Lo = std::numeric_limits<qint64>::min(), Hi = std::numeric_limits<qint64>::max();
      switch (DataType) {
      case ftSmallint: Lo = -32768; Hi = 32767; break;
      case ftShortint: Lo = -128; Hi = 127; break;
      case ftByte: Lo = 0; Hi = 255; break;
      case ftWord: Lo = 0; Hi = 65535; break;
      case ftInteger:
      case ftAutoInc: Lo = std::numeric_limits<int>::min(); Hi = std::numeric_limits<int>::max(); break;
      case ftLongWord: Lo = 0; Hi = 4294967295LL; break;
      default: break;
      }
      // With ftByte the limits are 0 and 255, so 256 raises. A double has been rounded by then:
      // 255.4 passes as 255, 255.5 becomes 256 and raises.
      if (V < Lo || V > Hi)
        return Fail(QStringLiteral("value %1 is out of range for type %2").arg(V).arg(TypeText(DataType)));
      return qlonglong(V);
    }
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftFMTBcd:
    case ftExtended:
    case ftSingle:
      return AsFloat();
    case ftBoolean:
      return AsBoolean();
    case ftDate:
      return DateTimeToQDate(AsDateTime());
    case ftTime:
      return DateTimeToQTime(AsDateTime());
    case ftDateTime:
    case ftTimeStamp:
      // A QDateTime goes out untouched; other values take the way through TDateTime.
      return IsDateVariant(FValue) && FValue.typeId() == QMetaType::QDateTime ? FValue
                                                                               : Variant(DateTimeToQDateTime(AsDateTime()));
    case ftBlob:
    case ftGraphic:
    case ftBytes:
    case ftVarBytes:
      return AsBlob();
    default:
      return AsString();
    }
  } catch (EConvertError &E) {
    return Fail(E.Message);
  }
}

// TParams ------------------------------------------------------------------------------

TParam *TParams::Items(int AIndex) const {
  if (AIndex < 0 || AIndex >= Count())
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(AIndex));
  return FList[size_t(AIndex)].get();
}

// The first match wins, so of several parameters with one name only the first is found; an empty
// name finds the first unnamed one.
int TParams::IndexOf(const QString &AName) const {
  for (size_t I = 0; I < FList.size(); ++I)
    if (FList[I]->Name.compare(AName, Qt::CaseInsensitive) == 0)
      return int(I);
  return -1;
}

TParam *TParams::FindParam(const QString &AName) const {
  int I = IndexOf(AName);
  return I < 0 ? nullptr : FList[size_t(I)].get();
}

TParam *TParams::ParamByName(const QString &AName) const {
  TParam *P = FindParam(AName);
  if (!P)
    throw EDatabaseError(QStringLiteral("Parameter '%1' not found").arg(AName));
  return P;
}

TParam *TParams::CreateParam(TFieldType ADataType, const QString &AName, TParamType AParamType) {
  auto P = std::make_unique<TParam>(AName, AParamType);
  P->DataType = ADataType;
  // The list may move its pointers as it grows, but the TParam objects stay where they are, so
  // pointers returned earlier remain valid. Duplicate names are not refused.
  FList.push_back(std::move(P));
  return FList.back().get();
}

void TParams::Delete(int AIndex) {
  // Called for its range check alone; erasing at a bad index would be undefined.
  Items(AIndex);
  FList.erase(FList.begin() + AIndex);
}

void TParams::Assign(const TParams &ASource) {
  // Clearing the list first would destroy the source when both are the same.
  if (&ASource == this)
    return;
  FList.clear();
  for (const auto &P : ASource.FList) {
    auto N = std::make_unique<TParam>();
    N->Assign(*P);
    FList.push_back(std::move(N));
  }
}

// Names that this list lacks are skipped. Assign also brings the type, the sizes, Bound and the
// source's spelling of the name.
void TParams::AssignValues(const TParams &ASource) {
  for (const auto &P : ASource.FList)
    if (TParam *D = FindParam(P->Name))
      D->Assign(*P);
}

Variant TParams::ParamValues(const QString &ANames) const {
  QStringList N = ANames.split(QLatin1Char(';'), Qt::SkipEmptyParts);
  // One name gives the bare value, several give a list in the order of the names; an unknown name
  // raises.
  if (N.size() == 1)
    return ParamByName(N[0].trimmed())->Value();
  QVariantList L;
  for (const QString &S : N)
    L.append(ParamByName(S.trimmed())->Value());
  return L;
}

void TParams::SetParamValues(const QString &ANames, const Variant &AValue) {
  QStringList N = ANames.split(QLatin1Char(';'), Qt::SkipEmptyParts);
  if (N.size() == 1) {
    ParamByName(N[0].trimmed())->SetValue(AValue);
    return;
  }
  QVariantList L = AValue.toList();
  // Names beyond the end of the list get an invalid Variant, which SetValue stores as null:
  // "A;B;C" with two values clears C.
  for (int I = 0; I < N.size(); ++I)
    ParamByName(N[I].trimmed())->SetValue(L.value(I));
}

// Parser -------------------------------------------------------------------------------

namespace {
// Letters and digits of any script count, also in first place, so ":1" is a parameter named "1".
bool IsNameChar(QChar C) { return C.isLetterOrNumber() || C == QLatin1Char('_') || C == QLatin1Char('$'); }

// Skips blanks and comments from I; returns the next position.
qsizetype SkipSpace(const QString &S, qsizetype I) {
  const qsizetype N = S.size();
  // Blanks and comments may alternate, hence the loop; it ends at the first character that belongs
  // to neither. A block comment without an end skips to the end of the text.
  for (;;) {
    while (I < N && S[I].isSpace())
      ++I;
    if (I + 1 < N && S[I] == QLatin1Char('-') && S[I + 1] == QLatin1Char('-')) {
      while (I < N && S[I] != QLatin1Char('\n'))
        ++I;
    } else if (I + 1 < N && S[I] == QLatin1Char('/') && S[I + 1] == QLatin1Char('*')) {
      qsizetype E = S.indexOf(QLatin1String("*/"), I + 2);
      I = E < 0 ? N : E + 2;
    } else
      return I;
  }
}

QString Word(const QString &S, qsizetype &I) {
  I = SkipSpace(S, I);
  qsizetype B = I;
  while (I < S.size() && IsNameChar(S[I]))
    ++I;
  return S.mid(B, I - B).toUpper();
}

// Decides how far markers are looked for: the whole text, up to the AS of the block, or not at
// all.
enum class TKind { Plain, Block, Module };

// Looks at the leading words only, past blanks and comments. EXECUTE PROCEDURE and CREATE TABLE
// both end up as Plain.
TKind StatementKind(const QString &S) {
  qsizetype I = 0;
  QString W1 = Word(S, I);
  if (W1 == QLatin1String("EXECUTE"))
    return Word(S, I) == QLatin1String("BLOCK") ? TKind::Block : TKind::Plain;
  if (W1 == QLatin1String("CREATE") || W1 == QLatin1String("ALTER") || W1 == QLatin1String("RECREATE")) {
    QString W2 = Word(S, I);
    if (W2 == QLatin1String("OR"))
      Word(S, I), W2 = Word(S, I); // CREATE OR ALTER
    if (W2 == QLatin1String("PROCEDURE") || W2 == QLatin1String("TRIGGER") || W2 == QLatin1String("FUNCTION") ||
        W2 == QLatin1String("PACKAGE"))
      return TKind::Module;
  }
  return TKind::Plain;
}
} // namespace

TSqlParseResult ParseSqlParams(const QString &ASql) {
  TSqlParseResult R;
  const TKind Kind = StatementKind(ASql);
  if (Kind == TKind::Module) {
    // The text stays exactly as it is; even "::" is not reduced here.
    R.Sql = ASql;
    return R;
  }
  const qsizetype N = ASql.size();
  R.Sql.reserve(N);
  int Depth = 0;
  qsizetype I = 0;
  while (I < N) {
    QChar C = ASql[I];
    if (C == QLatin1Char('\'') || C == QLatin1Char('"')) {
      qsizetype E = I + 1;
      while (E < N) {
        if (ASql[E] == C) {
          // A doubled quote is part of the text: in 'it''s :x' the scan steps over both quotes and
          // goes on, so :x is no parameter.
          if (E + 1 < N && ASql[E + 1] == C) {
            E += 2;
            continue;
          }
          break;
        }
        ++E;
      }
      // Takes in the closing quote; without one E is already N and must not pass it.
      E = qMin(E + 1, N);
      R.Sql += QStringView(ASql).mid(I, E - I);
      I = E;
    } else if (C == QLatin1Char('-') && I + 1 < N && ASql[I + 1] == QLatin1Char('-')) {
      qsizetype E = ASql.indexOf(QLatin1Char('\n'), I);
      E = E < 0 ? N : E;
      R.Sql += QStringView(ASql).mid(I, E - I);
      I = E;
    } else if (C == QLatin1Char('/') && I + 1 < N && ASql[I + 1] == QLatin1Char('*')) {
      qsizetype E = ASql.indexOf(QLatin1String("*/"), I + 2);
      E = E < 0 ? N : E + 2;
      R.Sql += QStringView(ASql).mid(I, E - I);
      I = E;
    } else if (C == QLatin1Char(':')) {
      if (I + 1 < N && ASql[I + 1] == QLatin1Char(':')) {
        // Both colons are passed together, so the second cannot start a marker: "a::b" becomes
        // "a:b".
        R.Sql += QLatin1Char(':');
        I += 2;
      } else if (I + 1 < N && ASql[I + 1] == QLatin1Char('"')) {
        qsizetype E = ASql.indexOf(QLatin1Char('"'), I + 2);
        // Without a closing quote the rest is copied unchanged and yields no parameter.
        if (E < 0) {
          R.Sql += QStringView(ASql).mid(I);
          break;
        }
        R.Names.append(ASql.mid(I + 2, E - I - 2));
        R.Sql += QLatin1Char('?');
        I = E + 1;
      } else if (I + 1 < N && IsNameChar(ASql[I + 1])) {
        qsizetype E = I + 1;
        while (E < N && IsNameChar(ASql[E]))
          ++E;
        // A repeated name is added again, keeping one entry per "?".
        R.Names.append(ASql.mid(I + 1, E - I - 1));
        R.Sql += QLatin1Char('?');
        I = E;
      } else {
        // A colon with no name after it is ordinary text.
        R.Sql += C;
        ++I;
      }
    } else if (C == QLatin1Char('?')) {
      // The empty name holds the place, so that Names stays in step with the marks.
      R.Names.append(QString());
      R.Sql += C;
      ++I;
    } else if (IsNameChar(C)) {
      // Words are taken whole, so the letters AS inside another word are not mistaken for the
      // keyword.
      qsizetype E = I;
      while (E < N && IsNameChar(ASql[E]))
        ++E;
      QStringView W = QStringView(ASql).mid(I, E - I);
      R.Sql += W;
      I = E;
      // Depth keeps an AS within parentheses, as in CAST(:A AS INTEGER), from being taken for the
      // start of the body.
      if (Kind == TKind::Block && Depth == 0 && W.compare(QLatin1String("AS"), Qt::CaseInsensitive) == 0) {
        R.Sql += QStringView(ASql).mid(I); // the block's body: its markers are its variables
        break;
      }
    } else {
      // Parentheses in quoted text and comments are consumed above and do not disturb the depth.
      if (C == QLatin1Char('('))
        ++Depth;
      else if (C == QLatin1Char(')'))
        --Depth;
      R.Sql += C;
      ++I;
    }
  }
  return R;
}

// From old parameters A and B and the names B, C, B come the same B object and a new C; A is
// destroyed with Old on return, and pointers to it end there.
void TParams::Rebuild(const QStringList &ANames) {
  std::vector<std::unique_ptr<TParam>> Old = std::move(FList);
  FList.clear();
  for (const QString &Name : ANames) {
    // Searches the new list only, so a repeated name is added once. Unnamed parameters are added
    // each time, as fresh objects without a value.
    if (!Name.isEmpty() && FindParam(Name))
      continue;
    std::unique_ptr<TParam> P;
    if (!Name.isEmpty())
      for (auto &O : Old)
        if (O && O->Name.compare(Name, Qt::CaseInsensitive) == 0) {
          P = std::move(O);
          break;
        }
    if (!P)
      P = std::make_unique<TParam>(Name);
    FList.push_back(std::move(P));
  }
}

// Uses only the names; a caller that needs the text with "?" marks calls ParseSqlParams itself.
void CreateParamsFromSql(TParams &AParams, const QString &ASql) { AParams.Rebuild(ParseSqlParams(ASql).Names); }
