/*
 * Converts field values between the types callers use and the four kinds of storage: integer,
 * double, text and bytes. A read fetches the stored value from the dataset and converts it by
 * storage kind, while a write goes through SetAsVariant to the dataset; the ConvertIn overrides
 * hold the rules for turning a caller's value into stored form. Fields keep no value themselves,
 * so reading or writing one needs an attached dataset. TFields keeps the ordered list with a name
 * index built on demand, and TFieldDef creates field objects from a column's description.
 */
#include "platform/db/Fields.h"

#include "platform/db/DataSet.h"
#include "platform/rtl/SysUtils.h"

#include <QFile>
#include <cmath>
#include <limits>

// Does not return: it throws on both paths, and callers rely on that by having no return after the
// call. A component name goes in front, as in "Orders: Field 'X' not found".
void DatabaseError(const QString &AMessage, const QString &AComponentName) {
  if (AComponentName.isEmpty())
    throw EDatabaseError(AMessage);
  throw EDatabaseError(AComponentName + QStringLiteral(": ") + AMessage);
}

// Picks the stored form on which the conversions below branch. Booleans are kept as integers,
// dates and decimals as doubles. Types without a case, such as memos and ftGuid, are stored as
// text.
TFieldStorage StorageOfType(TFieldType AType) {
  switch (AType) {
  case ftSmallint:
  case ftInteger:
  case ftWord:
  case ftBoolean:
  case ftAutoInc:
  case ftLargeint:
  case ftShortint:
  case ftByte:
  case ftLongWord:
    return TFieldStorage::Int;
  case ftFloat:
  case ftCurrency:
  case ftBCD:
  case ftFMTBcd:
  case ftExtended:
  case ftSingle:
  case ftDate:
  case ftTime:
  case ftDateTime:
  case ftTimeStamp:
    return TFieldStorage::Float;
  case ftBytes:
  case ftVarBytes:
  case ftBlob:
  case ftGraphic:
    return TFieldStorage::Bytes;
  default:
    return TFieldStorage::Text;
  }
}

bool IsBlobType(TFieldType AType) {
  return AType == ftBlob || AType == ftMemo || AType == ftGraphic || AType == ftFmtMemo || AType == ftWideMemo;
}

bool IsDateTimeType(TFieldType AType) {
  return AType == ftDate || AType == ftTime || AType == ftDateTime || AType == ftTimeStamp;
}

static QString TypeName(TFieldType AType) {
  switch (AType) {
  case ftString: return QStringLiteral("String");
  case ftSmallint: return QStringLiteral("SmallInt");
  case ftInteger: return QStringLiteral("Integer");
  case ftWord: return QStringLiteral("Word");
  case ftBoolean: return QStringLiteral("Boolean");
  case ftFloat: return QStringLiteral("Float");
  case ftCurrency: return QStringLiteral("Currency");
  case ftBCD: return QStringLiteral("BCD");
  case ftDate: return QStringLiteral("Date");
  case ftTime: return QStringLiteral("Time");
  case ftDateTime: return QStringLiteral("DateTime");
  case ftBytes: return QStringLiteral("Bytes");
  case ftVarBytes: return QStringLiteral("VarBytes");
  case ftAutoInc: return QStringLiteral("AutoInc");
  case ftBlob: return QStringLiteral("Blob");
  case ftMemo: return QStringLiteral("Memo");
  case ftGraphic: return QStringLiteral("Graphic");
  case ftWideString: return QStringLiteral("WideString");
  case ftLargeint: return QStringLiteral("LargeInt");
  case ftTimeStamp: return QStringLiteral("TimeStamp");
  case ftFMTBcd: return QStringLiteral("FMTBcd");
  case ftWideMemo: return QStringLiteral("WideMemo");
  default: return QStringLiteral("Unknown");
  }
}

std::unique_ptr<TField> CreateFieldOfType(TFieldType AType, TComponent *AOwner) {
  switch (AType) {
  case ftString: return std::make_unique<TStringField>(AOwner);
  case ftFixedChar: {
    // Shares its class with ftString, so the data type and the FixedChar flag are what tell the
    // two apart.
    auto F = std::make_unique<TStringField>(ftFixedChar, AOwner);
    F->FixedChar = true;
    return F;
  }
  case ftWideString: return std::make_unique<TWideStringField>(AOwner);
  case ftGuid: return std::make_unique<TGuidField>(AOwner);
  case ftSmallint: return std::make_unique<TSmallintField>(AOwner);
  case ftInteger: return std::make_unique<TIntegerField>(AOwner);
  case ftWord: return std::make_unique<TWordField>(AOwner);
  case ftShortint: return std::make_unique<TShortintField>(AOwner);
  case ftByte: return std::make_unique<TByteField>(AOwner);
  case ftLongWord: return std::make_unique<TLongWordField>(AOwner);
  case ftAutoInc: return std::make_unique<TAutoIncField>(AOwner);
  case ftLargeint: return std::make_unique<TLargeintField>(AOwner);
  case ftBoolean: return std::make_unique<TBooleanField>(AOwner);
  case ftFloat: return std::make_unique<TFloatField>(AOwner);
  case ftCurrency: return std::make_unique<TCurrencyField>(AOwner);
  case ftSingle: return std::make_unique<TSingleField>(AOwner);
  case ftExtended: return std::make_unique<TExtendedField>(AOwner);
  case ftBCD: return std::make_unique<TBCDField>(AOwner);
  case ftFMTBcd: return std::make_unique<TFMTBCDField>(AOwner);
  case ftDate: return std::make_unique<TDateField>(AOwner);
  case ftTime: return std::make_unique<TTimeField>(AOwner);
  case ftDateTime: return std::make_unique<TDateTimeField>(AOwner);
  case ftTimeStamp: return std::make_unique<TSQLTimeStampField>(AOwner);
  case ftBytes: return std::make_unique<TBytesField>(AOwner);
  case ftVarBytes: return std::make_unique<TVarBytesField>(AOwner);
  case ftBlob: return std::make_unique<TBlobField>(AOwner);
  case ftMemo: return std::make_unique<TMemoField>(AOwner);
  case ftFmtMemo: return std::make_unique<TMemoField>(ftFmtMemo, AOwner);
  case ftWideMemo: return std::make_unique<TWideMemoField>(AOwner);
  case ftGraphic: return std::make_unique<TGraphicField>(AOwner);
  // Of the declared types only ftUnknown has no case. A type added to TFieldType needs one here,
  // and one in StorageOfType unless text storage suits it.
  default: DatabaseError(QStringLiteral("Field type %1 is not supported").arg(TypeName(AType)));
  }
}

// Builds a temporary field just to ask for its class name, so an unsupported type throws here as
// well.
QString FieldClassNameOfType(TFieldType AType) { return CreateFieldOfType(AType)->ClassName(); }

// Makes the key under which names match whatever their case. An ASCII name without capitals is
// returned as it is, with no new buffer; "OrderNo" is copied to "orderno". One character beyond
// ASCII sends the whole name to the full folding.
QString FoldedFieldName(const QString &AName) {
  const QChar *P = AName.constData();
  const qsizetype N = AName.size();
  bool Upper = false;
  for (qsizetype I = 0; I < N; ++I) {
    const char16_t C = P[I].unicode();
    if (C >= 0x80)
      return AName.toCaseFolded(); // beyond ASCII: the full folding
    Upper = Upper || (C >= u'A' && C <= u'Z');
  }
  if (!Upper)
    return AName;
  // In ASCII only A to Z fold, to a to z.
  QString R(N, Qt::Uninitialized);
  QChar *D = R.data();
  for (qsizetype I = 0; I < N; ++I) {
    const char16_t C = P[I].unicode();
    // A capital moves up by 32, so 'A' (65) becomes 'a' (97); digits and underscores stay as they
    // are.
    D[I] = QChar(C >= u'A' && C <= u'Z' ? char16_t(C + (u'a' - u'A')) : C);
  }
  return R;
}

// TField ---------------------------------------------------------------------------

TField::TField(TFieldType ADataType, TComponent *AOwner) : TComponent(AOwner), FDataType(ADataType) {}

// Leaves no pointer to the dying field in the dataset's list, and Remove also drops the name index
// that may hold one.
TField::~TField() {
  if (FDataSet)
    FDataSet->Fields().Remove(this);
}

void TField::SetDataSet(TDataSet *ADataSet) {
  if (ADataSet == FDataSet)
    return;
  // Fields join or leave only while a dataset is closed. Joining is also allowed in dsOpening, so
  // that fields can be attached while the dataset opens.
  if (ADataSet && ADataSet->Active() && ADataSet->State() != dsOpening)
    DatabaseError(QStringLiteral("Cannot perform this operation on an open dataset"), ADataSet->Name());
  if (FDataSet) {
    if (FDataSet->Active())
      DatabaseError(QStringLiteral("Cannot perform this operation on an open dataset"), FDataSet->Name());
    FDataSet->Fields().Remove(this);
  }
  FDataSet = ADataSet;
  if (FDataSet) {
    if (!FFieldName.isEmpty() && FDataSet->FindField(FFieldName)) {
      // The field is not in the list yet, so a match is another field. FDataSet goes back to null
      // before the throw, or this field would point at a dataset that does not list it. By now it
      // has already left its former dataset.
      TDataSet *D = FDataSet;
      FDataSet = nullptr;
      DatabaseError(QStringLiteral("Duplicate field name '%1'").arg(FFieldName), D->Name());
    }
    FDataSet->Fields().Add(this);
  }
}

void TField::SetFieldName(const QString &AValue) {
  if (FDataSet && FDataSet->Active())
    DatabaseError(QStringLiteral("Cannot perform this operation on an open dataset"), FDataSet->Name());
  FFieldName = AValue;
  // Lookups use an index keyed by name, which would otherwise still answer to the old one.
  if (FDataSet)
    FDataSet->Fields().NamesChanged();
}

int TField::Index() const { return FDataSet ? FDataSet->Fields().IndexOf(this) : -1; }

void TField::SetIndex(int AValue) {
  if (!FDataSet)
    return;
  TFields &L = FDataSet->Fields();
  int Cur = L.IndexOf(this);
  // A position out of range moves to the nearest end: with 5 fields, -3 becomes 0 and 9 becomes 4.
  AValue = qBound(0, AValue, L.Count() - 1);
  if (Cur != AValue) {
    L.Move(Cur, AValue);
    FDataSet->FieldListChanged();
  }
}

int TField::DisplayWidth() const {
  if (FDisplayWidth > 0)
    return FDisplayWidth;
  // Without an explicit width one is estimated in characters, wide enough for the label in most
  // kinds. A text field of Size 3 labelled "Country" gets 7, while memos and float-stored fields
  // get a flat 10.
  switch (Storage()) {
  case TFieldStorage::Text:
    return IsBlobType(FDataType) ? 10 : qMax(Size, int(DisplayLabel().size()));
  case TFieldStorage::Float:
    return 10;
  default:
    return qMax(6, int(DisplayLabel().size()));
  }
}

// The reason of a value outside a field's range.
static QString RangeReason(const QString &AValue, const QString &AMin, const QString &AMax) {
  return QStringLiteral("%1 geçerli değil; değer %2 ile %3 arasında olmalı").arg(AValue, AMin, AMax);
}

EFieldValueError::EFieldValueError(const QString &ALabel, const QString &AReason)
    : EConvertError(ALabel + QStringLiteral(" alanına yazılan ") + AReason + QLatin1Char('.')), Reason(AReason) {}

// Recognises the message by the middle phrase and final period that the EFieldValueError
// constructor puts in, so the two texts must be changed together.
bool IsFieldValueErrorText(const QString &AMessage) {
  return AMessage.contains(QStringLiteral(" alanına yazılan ")) && AMessage.trimmed().endsWith(QLatin1Char('.'));
}

void TField::AccessError(const QString &ATypeName) const {
  DatabaseError(QStringLiteral("Cannot access field '%1' as type %2").arg(FFieldName, ATypeName));
}

// Both limits are allowed values: with 0 and 100, 100 passes and 100.5 throws.
void TField::CheckRange(double AValue, double AMin, double AMax) const {
  if (AValue < AMin || AValue > AMax)
    throw EFieldValueError(DisplayName(), RangeReason(FloatToStr(AValue), FloatToStr(AMin), FloatToStr(AMax)));
}

static void CheckDataSet(const TField *F) {
  if (!F->DataSet())
    DatabaseError(QStringLiteral("Field '%1' has no dataset").arg(F->DisplayName()));
}

// The field's value as its dataset holds it.
static Variant StoredValue(const TField *F) {
  // This is the raw stored form, before ExternalValue shapes it for callers. Checking the dataset
  // here spares each reader its own check.
  CheckDataSet(F);
  return F->DataSet()->GetFieldValue(F);
}

bool TField::IsNull() const { return VarIsClear(StoredValue(this)); }

void TField::Clear() { SetAsVariant(Variant()); }

Variant TField::AsVariant() const { return ExternalValue(StoredValue(this)); }

void TField::SetAsVariant(const Variant &AValue) {
  // The other SetAs methods end up here, and the value is handed to the dataset unconverted.
  CheckDataSet(this);
  FDataSet->SetFieldValue(this, AValue);
}

Variant TField::ConvertIn(const Variant &AValue) const { return AValue; }

Variant TField::ExternalValue(const Variant &AStored) const {
  // A cleared value leaves as Null(), so callers of AsVariant, OldValue and CurValue meet a single
  // kind of null.
  return VarIsClear(AStored) ? Null() : AStored;
}

Variant TField::OldValue() const {
  CheckDataSet(this);
  return ExternalValue(FDataSet->GetOldFieldValue(this));
}

Variant TField::CurValue() const {
  CheckDataSet(this);
  return ExternalValue(FDataSet->GetCurFieldValue(this));
}

// Each byte becomes one character from U+0000 to U+00FF, so nothing is lost and TextToBytes can
// restore the same bytes.
static QString BytesToText(const QByteArray &B) { return QString::fromLatin1(B); }

QString TField::AsString() const { return GetDefaultText(false); }

QString TField::GetDefaultText(bool) const {
  Variant V = StoredValue(this);
  // Null reads as an empty string, so code that must tell null from empty text has to ask IsNull.
  if (VarIsClear(V))
    return QString();
  switch (Storage()) {
  case TFieldStorage::Int:
    return QString::number(V.toLongLong());
  case TFieldStorage::Float:
    return FloatToStr(V.toDouble());
  case TFieldStorage::Text:
    return V.toString();
  case TFieldStorage::Bytes:
    return BytesToText(V.toByteArray());
  }
  return QString();
}

void TField::SetAsString(const QString &AValue) { SetAsVariant(AValue); }

int TField::AsInteger() const {
  // Reading through 64 bits lets a stored 3000000000 raise an error instead of wrapping to a
  // negative int.
  qint64 V = AsLargeInt();
  if (V < std::numeric_limits<int>::min() || V > std::numeric_limits<int>::max())
    throw EConvertError(DisplayName() + QStringLiteral(" alanındaki ") +
                        ConvertErrorText(TConvertKind::Integer, QString::number(V)));
  return int(V);
}

void TField::SetAsInteger(int AValue) { SetAsVariant(qlonglong(AValue)); }

qint64 TField::AsLargeInt() const {
  Variant V = StoredValue(this);
  // Null reads as 0, as it does in AsFloat and AsDateTime.
  if (VarIsClear(V))
    return 0;
  switch (Storage()) {
  case TFieldStorage::Int:
    return V.toLongLong();
  case TFieldStorage::Float: {
    // Dates are stored as doubles too, but are refused as integers.
    if (IsDateTimeType(FDataType))
      AccessError(QStringLiteral("Integer"));
    double D = V.toDouble();
    // Halves round away from zero: 2.5 gives floor(3.0) = 3 and -2.5 gives ceil(-3.0) = -3.
    return qint64(D < 0 ? std::ceil(D - 0.5) : std::floor(D + 0.5));
  }
  case TFieldStorage::Text:
    return StrToInt64(V.toString().trimmed());
  case TFieldStorage::Bytes:
    AccessError(QStringLiteral("LargeInt"));
  }
  return 0;
}

void TField::SetAsLargeInt(qint64 AValue) { SetAsVariant(qlonglong(AValue)); }

double TField::AsFloat() const {
  Variant V = StoredValue(this);
  if (VarIsClear(V))
    return 0;
  switch (Storage()) {
  case TFieldStorage::Int:
    // A boolean shares integer storage but is refused as a float, although AsLargeInt does return
    // its 0 or 1.
    if (FDataType == ftBoolean)
      AccessError(QStringLiteral("Float"));
    return double(V.toLongLong());
  case TFieldStorage::Float:
    return V.toDouble();
  case TFieldStorage::Text:
    return StrToFloat(V.toString().trimmed());
  case TFieldStorage::Bytes:
    AccessError(QStringLiteral("Float"));
  }
  return 0;
}

void TField::SetAsFloat(double AValue) { SetAsVariant(AValue); }

bool TField::AsBoolean() const {
  Variant V = StoredValue(this);
  if (VarIsClear(V))
    return false;
  switch (Storage()) {
  case TFieldStorage::Int:
    if (FDataType != ftBoolean)
      AccessError(QStringLiteral("Boolean"));
    return V.toLongLong() != 0;
  case TFieldStorage::Text: {
    QString S = V.toString();
    // Only the first character counts, so "Yes" and "1" are true while "-1" and an empty text are
    // false. This is narrower than ParseBoolean, which takes "-1" as true.
    return !S.isEmpty() && QStringLiteral("YyTt1").contains(S[0]);
  }
  default:
    AccessError(QStringLiteral("Boolean"));
  }
}

void TField::SetAsBoolean(bool AValue) { SetAsVariant(AValue); }

TDateTime TField::AsDateTime() const {
  Variant V = StoredValue(this);
  if (VarIsClear(V))
    return 0;
  switch (Storage()) {
  case TFieldStorage::Float:
    if (IsDateTimeType(FDataType))
      return V.toDouble();
    // AccessError throws, so control does not run on into the text case.
    AccessError(QStringLiteral("DateTime"));
  case TFieldStorage::Text:
    return StrToDateTime(V.toString().trimmed());
  default:
    AccessError(QStringLiteral("DateTime"));
  }
}

// The storage kind decides the form: a text field gets the formatted date, which AsDateTime parses
// back, and a float-stored field gets the number itself. Integer and byte fields refuse.
void TField::SetAsDateTime(TDateTime AValue) {
  if (Storage() == TFieldStorage::Text)
    SetAsString(DateTimeToStr(AValue));
  else if (Storage() == TFieldStorage::Float)
    SetAsVariant(AValue);
  else
    AccessError(QStringLiteral("DateTime"));
}

QByteArray TField::AsBytes() const {
  Variant V = StoredValue(this);
  if (VarIsClear(V))
    return QByteArray();
  if (Storage() == TFieldStorage::Bytes)
    return V.toByteArray();
  // Text leaves as UTF-8, the encoding TMemoField and LoadFromFile expect on the way in.
  if (Storage() == TFieldStorage::Text)
    return V.toString().toUtf8();
  AccessError(QStringLiteral("Bytes"));
}

void TField::SetAsBytes(const QByteArray &AValue) { SetAsVariant(AValue); }

QString TField::DisplayText() const {
  // The handler replaces the default text completely: S starts empty and no display format is
  // applied. The last argument tells it whether the text is for display (true) or for editing
  // (false, from Text).
  if (OnGetText) {
    QString S;
    OnGetText(const_cast<TField *>(this), S, true);
    return S;
  }
  return GetDefaultText(true);
}

QString TField::Text() const {
  if (OnGetText) {
    QString S;
    OnGetText(const_cast<TField *>(this), S, false);
    return S;
  }
  return GetDefaultText(false);
}

void TField::SetText(const QString &AValue) {
  // A handler takes over the whole write, so nothing is stored unless it does that itself.
  if (OnSetText)
    OnSetText(this, AValue);
  else
    SetTextValue(AValue);
}

void TField::FocusControl() {
  // The event ends in the FocusControl handler of the data links; a field without a dataset does
  // nothing.
  if (FDataSet)
    FDataSet->DataEvent(deFocusControl, this);
}

// Typed fields -------------------------------------------------------------------

// Text of a value for a conversion error message.
static QString ValueText(const Variant &V) { return V.toString(); }

void TStringField::SetAsString(const QString &AValue) { SetAsVariant(AValue); }

Variant TStringField::ConvertIn(const Variant &AValue) const {
  if (VarIsClear(AValue))
    return Variant();
  // The listed types go through the same text functions that AsFloat and AsDateTime reverse,
  // instead of Qt's own formats. An empty string stays an empty string here, whereas numeric
  // fields turn it into null.
  switch (AValue.typeId()) {
  case QMetaType::Double:
  case QMetaType::Float:
    return FloatToStr(AValue.toDouble());
  case QMetaType::Bool:
    return AValue.toBool() ? QStringLiteral("True") : QStringLiteral("False");
  case QMetaType::QDateTime:
    return DateTimeToStr(QDateTimeToDateTime(AValue.toDateTime()));
  case QMetaType::QDate:
    return DateToStr(QDateToDateTime(AValue.toDate()));
  case QMetaType::QByteArray:
    return QString::fromUtf8(AValue.toByteArray());
  default:
    return AValue.toString();
  }
}

// Ignores DisplayFormat and EditFormat so that the text stays a plain number; formatted text comes
// from GetDefaultText.
QString TNumericField::AsString() const {
  Variant V = StoredValue(this);
  if (VarIsClear(V))
    return QString();
  if (Storage() == TFieldStorage::Int)
    return QString::number(V.toLongLong());
  return FloatToStr(V.toDouble());
}

QString TNumericField::GetDefaultText(bool ADisplay) const {
  Variant V = StoredValue(this);
  if (VarIsClear(V))
    return QString();
  const QString &Fmt = ADisplay ? DisplayFormat : EditFormat;
  if (Storage() == TFieldStorage::Int) {
    if (Fmt.isEmpty())
      return QString::number(V.toLongLong());
    return FormatFloat(Fmt, double(V.toLongLong()));
  }
  double D = V.toDouble();
  if (!Fmt.isEmpty())
    return FormatFloat(Fmt, D);
  // Precision and Currency belong to TFloatField; another float-stored class falls back on 15
  // significant digits, about what a double holds.
  auto *FF = dynamic_cast<const TFloatField *>(this);
  int Prec = FF ? FF->Precision : 15;
  // An explicit format has already won above. The currency sign appears only in display text, so
  // the editing text remains a plain number with the same count of decimals.
  if (FF && FF->Currency)
    return ADisplay ? FloatToStrF(D, ffCurrency, Prec, FormatSettings.CurrencyDecimals)
                    : FloatToStrF(D, ffFixed, Prec, FormatSettings.CurrencyDecimals);
  return FloatToStrF(D, ffGeneral, Prec, 0);
}

TIntegerField::TIntegerField(TFieldType AType, TComponent *AOwner) : TNumericField(AType, AOwner) {
  ValidChars = QStringLiteral("+-0123456789");
  // These limits apply in ConvertIn as long as MinValue and MaxValue are both 0. The default case,
  // used by ftLargeint, allows the full 64-bit range.
  switch (AType) {
  case ftSmallint: FMinRange = -32768; FMaxRange = 32767; break;
  case ftShortint: FMinRange = -128; FMaxRange = 127; break;
  case ftByte: FMinRange = 0; FMaxRange = 255; break;
  case ftWord: FMinRange = 0; FMaxRange = 65535; break;
  case ftLongWord: FMinRange = 0; FMaxRange = 4294967295LL; break;
  case ftInteger:
  case ftAutoInc: FMinRange = std::numeric_limits<int>::min(); FMaxRange = std::numeric_limits<int>::max(); break;
  default: FMinRange = std::numeric_limits<qint64>::min(); FMaxRange = std::numeric_limits<qint64>::max(); break;
  }
  Alignment = 1;
}

Variant TIntegerField::ConvertIn(const Variant &AValue) const {
  if (VarIsClear(AValue))
    return Variant();
  qint64 V = 0;
  switch (AValue.typeId()) {
  case QMetaType::Double:
  case QMetaType::Float: {
    double D = AValue.toDouble();
    // Casting a double outside the 64-bit range is undefined, so it must be refused before the
    // cast. The bound lies just below 2^63, about 9.223e18; NaN and infinity are refused too.
    if (!std::isfinite(D) || std::fabs(D) > 9.2e18)
      ConvertError(TConvertKind::Integer, FloatToStr(D));
    V = qint64(D < 0 ? std::ceil(D - 0.5) : std::floor(D + 0.5));
    break;
  }
  case QMetaType::QString: {
    QString S = AValue.toString().trimmed();
    // Blank text means null, so emptying a control clears the field instead of storing 0 or
    // failing.
    if (S.isEmpty())
      return Variant();
    V = StrToInt64(S);
    break;
  }
  case QMetaType::Bool:
    V = AValue.toBool() ? 1 : 0;
    break;
  default: {
    bool Ok = false;
    V = AValue.toLongLong(&Ok);
    if (!Ok)
      ConvertError(TConvertKind::Integer, ValueText(AValue));
  }
  }
  qint64 Lo = FMinRange, Hi = FMaxRange;
  // The two replace the type's range as a pair once either is nonzero: MinValue -5 with MaxValue
  // left at 0 accepts -5 to 0.
  if (MinValue != 0 || MaxValue != 0) {
    Lo = MinValue;
    Hi = MaxValue;
  }
  if (V < Lo || V > Hi)
    throw EFieldValueError(DisplayName(), RangeReason(QString::number(V), QString::number(Lo), QString::number(Hi)));
  return qlonglong(V);
}

Variant TIntegerField::ExternalValue(const Variant &AStored) const {
  if (VarIsClear(AStored))
    return Null();
  // An ftLongWord can reach 4294967295, which does not fit an int, so it leaves as 64 bits like
  // ftLargeint. The narrower types leave as int.
  if (FDataType == ftLargeint || FDataType == ftLongWord)
    return AStored.toLongLong();
  return int(AStored.toLongLong());
}

TFloatField::TFloatField(TFieldType AType, TComponent *AOwner) : TNumericField(AType, AOwner) {
  // The separator is read when the field is created; a later change in FormatSettings does not
  // reach ValidChars.
  ValidChars = QStringLiteral("+-0123456789Ee") + FormatSettings.DecimalSeparator;
}

Variant TFloatField::ConvertIn(const Variant &AValue) const {
  if (VarIsClear(AValue))
    return Variant();
  double D;
  if (AValue.typeId() == QMetaType::QString) {
    QString S = AValue.toString().trimmed();
    if (S.isEmpty())
      return Variant();
    D = StrToFloat(S);
  } else {
    bool Ok = false;
    D = AValue.toDouble(&Ok);
    if (!Ok)
      ConvertError(TConvertKind::Float, ValueText(AValue));
  }
  // No type range applies here: with both limits at 0, the value is not checked.
  if (MinValue != 0 || MaxValue != 0)
    CheckRange(D, MinValue, MaxValue);
  return D;
}

// Returns whether the text was understood, and leaves AValue untouched if not. The field's own
// words are tried first: with "Open;Closed", "closed" matches the second part and gives false. The
// fixed words still work beside them, so "yes" gives true.
static bool ParseBoolean(const QString &AText, const QString &ADisplayValues, bool &AValue) {
  QString S = AText.trimmed();
  if (!ADisplayValues.isEmpty()) {
    QStringList P = ADisplayValues.split(QLatin1Char(';'));
    if (S.compare(P.value(0), Qt::CaseInsensitive) == 0) {
      AValue = true;
      return true;
    }
    if (P.size() > 1 && S.compare(P.value(1), Qt::CaseInsensitive) == 0) {
      AValue = false;
      return true;
    }
  }
  for (const char *T : {"true", "t", "yes", "y", "1", "-1", "evet"})
    if (S.compare(QLatin1String(T), Qt::CaseInsensitive) == 0) {
      AValue = true;
      return true;
    }
  // This list has a word beyond ASCII, so it is decoded as UTF-8; the words for true are plain
  // ASCII and need no decoding.
  for (const char *F : {"false", "f", "no", "n", "0", "hayır", "hayir"})
    if (S.compare(QString::fromUtf8(F), Qt::CaseInsensitive) == 0) {
      AValue = false;
      return true;
    }
  return false;
}

Variant TBooleanField::ConvertIn(const Variant &AValue) const {
  if (VarIsClear(AValue))
    return Variant();
  if (AValue.typeId() == QMetaType::QString) {
    if (AValue.toString().trimmed().isEmpty())
      return Variant();
    bool B = false;
    if (!ParseBoolean(AValue.toString(), DisplayValues, B))
      ConvertError(TConvertKind::Boolean, AValue.toString());
    return qlonglong(B ? 1 : 0);
  }
  // Compared as a double, because converting 0.4 to an integer first would give 0 and turn true
  // into false.
  if (AValue.typeId() == QMetaType::Double)
    return qlonglong(AValue.toDouble() != 0 ? 1 : 0);
  return qlonglong(AValue.toLongLong() != 0 ? 1 : 0);
}

Variant TBooleanField::ExternalValue(const Variant &AStored) const {
  return VarIsClear(AStored) ? Null() : Variant(AStored.toLongLong() != 0);
}

QString TBooleanField::GetDefaultText(bool) const {
  Variant V = StoredValue(this);
  if (VarIsClear(V))
    return QString();
  bool B = V.toLongLong() != 0;
  if (!DisplayValues.isEmpty()) {
    // The first part is the text for true, the second for false. P.value returns an empty string
    // for a missing part, so "Active" alone shows nothing for false.
    QStringList P = DisplayValues.split(QLatin1Char(';'));
    return B ? P.value(0) : P.value(1);
  }
  return B ? QStringLiteral("True") : QStringLiteral("False");
}

Variant TDateTimeField::ConvertIn(const Variant &AValue) const {
  if (VarIsClear(AValue))
    return Variant();
  double D;
  switch (AValue.typeId()) {
  case QMetaType::QDateTime:
    D = QDateTimeToDateTime(AValue.toDateTime());
    break;
  case QMetaType::QDate:
    D = QDateToDateTime(AValue.toDate());
    break;
  case QMetaType::QTime:
    D = QTimeToDateTime(AValue.toTime());
    break;
  case QMetaType::QString: {
    QString S = AValue.toString().trimmed();
    if (S.isEmpty())
      return Variant();
    // The field's type picks the parser, so a date field reads a date without a time and a time
    // field the reverse.
    D = FDataType == ftDate ? StrToDate(S) : FDataType == ftTime ? StrToTime(S) : StrToDateTime(S);
    break;
  }
  default: {
    bool Ok = false;
    D = AValue.toDouble(&Ok);
    if (!Ok)
      ConvertError(TConvertKind::DateTime, ValueText(AValue));
  }
  }
  // Keeps just the part the type has: 45000.75 becomes 45000 in a date field and 0.75 in a time
  // field. A negative day count still gives a positive time, -2.25 becoming 0.25.
  if (FDataType == ftDate)
    D = std::trunc(D);
  else if (FDataType == ftTime)
    D = std::fabs(D - std::trunc(D));
  return D;
}

Variant TDateTimeField::ExternalValue(const Variant &AStored) const {
  if (VarIsClear(AStored))
    return Null();
  // Callers get a QDate, QTime or QDateTime instead of the day count. ConvertIn accepts these same
  // types, so a value read can be written back.
  double D = AStored.toDouble();
  if (FDataType == ftDate)
    return DateTimeToQDate(D);
  if (FDataType == ftTime)
    return DateTimeToQTime(D);
  return DateTimeToQDateTime(D);
}

QString TDateTimeField::GetDefaultText(bool ADisplay) const {
  Variant V = StoredValue(this);
  if (VarIsClear(V))
    return QString();
  double D = V.toDouble();
  // The format serves display only; the editing text keeps the standard form, which the parsers in
  // ConvertIn can read.
  if (ADisplay && !DisplayFormat.isEmpty())
    return FormatDateTime(DisplayFormat, D);
  if (FDataType == ftDate)
    return DateToStr(D);
  if (FDataType == ftTime)
    return TimeToStr(D);
  return DateTimeToStr(D);
}

// Reverses BytesToText: while each character fits in a byte, the text is taken as raw bytes. One
// character above 0xFF switches the whole text to UTF-8, so 'é' (0xE9) is one byte alone but two
// bytes beside 'ş' (0x15F).
static QByteArray TextToBytes(const QString &S) {
  for (QChar C : S)
    if (C.unicode() > 0xFF)
      return S.toUtf8();
  return S.toLatin1();
}

Variant TBinaryField::ConvertIn(const Variant &AValue) const {
  if (VarIsClear(AValue))
    return Variant();
  if (AValue.typeId() == QMetaType::QString)
    return TextToBytes(AValue.toString());
  return AValue.toByteArray();
}

Variant TBlobField::ConvertIn(const Variant &AValue) const {
  if (VarIsClear(AValue))
    return Variant();
  if (AValue.typeId() == QMetaType::QString)
    return TextToBytes(AValue.toString());
  return AValue.toByteArray();
}

QString TBlobField::GetDefaultText(bool ADisplay) const {
  // Display text is a marker instead of the content, in lower case for null and upper case for a
  // value.
  if (ADisplay)
    return IsNull() ? QStringLiteral("(blob)") : QStringLiteral("(BLOB)");
  return TField::GetDefaultText(false);
}

void TBlobField::LoadFromFile(const QString &AFileName) {
  QFile F(AFileName);
  if (!F.open(QIODevice::ReadOnly))
    throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(AFileName, F.errorString()));
  QByteArray B = F.readAll();
  // Memos read the file as UTF-8 text, other blobs keep its bytes. A file that cannot be opened
  // has already thrown, leaving the field unchanged.
  if (Storage() == TFieldStorage::Text)
    SetAsVariant(QString::fromUtf8(B));
  else
    SetAsVariant(B);
}

void TBlobField::SaveToFile(const QString &AFileName) const {
  QFile F(AFileName);
  if (!F.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(AFileName, F.errorString()));
  // A null field yields no bytes, so the file is left empty.
  F.write(AsBytes());
}

Variant TMemoField::ConvertIn(const Variant &AValue) const {
  if (VarIsClear(AValue))
    return Variant();
  // Stored as text either way; bytes are decoded as UTF-8, matching AsBytes.
  if (AValue.typeId() == QMetaType::QByteArray)
    return QString::fromUtf8(AValue.toByteArray());
  return AValue.toString();
}

QString TMemoField::GetDefaultText(bool ADisplay) const {
  // Follows the same case convention as TBlobField: lower case marks null.
  if (ADisplay)
    return IsNull() ? QStringLiteral("(memo)") : QStringLiteral("(MEMO)");
  return TField::GetDefaultText(false);
}

// TFields ----------------------------------------------------------------------------

TField *TFields::Fields(int AIndex) const {
  if (AIndex < 0 || AIndex >= Count())
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(AIndex));
  return FList[size_t(AIndex)];
}

TField *TFields::FindField(const QString &AFieldName) const {
  // The index is built at the first lookup after it was dropped, so a run of changes costs nothing
  // until a name is asked for. FExact holds names as written, FIndex the folded ones.
  if (!FIndexed) {
    FIndex.reserve(qsizetype(FList.size()));
    FExact.reserve(qsizetype(FList.size()));
    for (TField *F : FList) {
      FIndex.insert(FoldedFieldName(F->FieldName()), F);
      FExact.insert(F->FieldName(), F);
    }
    FIndexed = true;
  }
  // A name asked as it is written needs no folding (a dataset's names differ in more
  // than case: adding a field refuses one that does not).
  if (TField *F = FExact.value(AFieldName, nullptr))
    return F;
  return FIndex.value(FoldedFieldName(AFieldName), nullptr);
}

// For callers that cannot go on without the field: it throws where FindField returns null.
TField *TFields::FieldByName(const QString &AFieldName) const {
  TField *F = FindField(AFieldName);
  if (!F)
    DatabaseError(QStringLiteral("Field '%1' not found").arg(AFieldName), FDataSet ? FDataSet->Name() : QString());
  return F;
}

TField *TFields::FieldByNumber(int AFieldNo) const {
  // Goes by the number copied from the field definition, not by list position, so moving fields
  // does not change the result.
  for (TField *F : FList)
    if (F->FieldNo() == AFieldNo)
      return F;
  return nullptr;
}

int TFields::IndexOf(const TField *AField) const {
  for (size_t I = 0; I < FList.size(); ++I)
    if (FList[I] == AField)
      return int(I);
  return -1;
}

void TFields::Add(TField *AField) {
  FList.push_back(AField);
  // A later field of a name wins, as when the index is made from the list.
  if (FIndexed) {
    FIndex.insert(FoldedFieldName(AField->FieldName()), AField);
    FExact.insert(AField->FieldName(), AField);
  }
}

void TFields::Remove(TField *AField) {
  int I = IndexOf(AField);
  if (I >= 0)
    FList.erase(FList.begin() + I);
  // The index is dropped instead of losing one key, since another listed field might share the
  // name and must be found again.
  ForgetIndex();
}

void TFields::Move(int ACurIndex, int ANewIndex) {
  ForgetIndex();
  TField *F = FList[size_t(ACurIndex)];
  // The target counts in the list without the moved field: moving 0 to 2 in A B C D leaves B C D,
  // then gives B C A D. Both positions must be valid, which SetIndex ensures by clamping.
  FList.erase(FList.begin() + ACurIndex);
  FList.insert(FList.begin() + ANewIndex, F);
}

// TFieldDefs ---------------------------------------------------------------------------

std::unique_ptr<TField> TFieldDef::CreateFieldObject() const {
  // The new field has no dataset yet, so naming it passes the open-dataset check. Duplicate names
  // are refused later, when SetDataSet attaches it.
  auto F = CreateFieldOfType(DataType);
  F->SetFieldName(Name);
  // Size is copied for plain text, decimals and byte storage, including binary blobs. Text memos
  // and the remaining types keep the field's own default.
  if (F->Storage() == TFieldStorage::Text && !IsBlobType(DataType))
    F->Size = Size;
  else if (DataType == ftBCD || DataType == ftFMTBcd) {
    F->Size = Size;
    // The cast relies on both decimal classes deriving from TFloatField. A Precision of 0 or less
    // counts as not given and becomes 18.
    static_cast<TFloatField *>(F.get())->Precision = Precision > 0 ? Precision : 18;
  } else if (F->Storage() == TFieldStorage::Bytes)
    F->Size = Size;
  F->Required = Required;
  F->Origin = Origin;
  F->FFieldNo = FieldNo;
  return F;
}

TFieldDef &TFieldDefs::Add(const QString &AName, TFieldType ADataType, int ASize, bool ARequired) {
  // Checked before the list grows, so a refused name leaves it unchanged. Case is ignored: "Id" is
  // refused beside "ID".
  if (IndexOf(AName) >= 0)
    DatabaseError(QStringLiteral("Duplicate name '%1' in TFieldDefs").arg(AName));
  TFieldDef &D = AddFieldDef();
  D.Name = AName;
  D.DataType = ADataType;
  D.Size = ASize;
  D.Required = ARequired;
  return D;
}

TFieldDef &TFieldDefs::AddFieldDef() {
  FList.emplace_back();
  // Taken after the append, so numbering starts at 1. The name is still empty here, so no
  // duplicate check is made.
  FList.back().FieldNo = int(FList.size());
  return FList.back();
}

int TFieldDefs::IndexOf(const QString &AName) const {
  for (size_t I = 0; I < FList.size(); ++I)
    if (FList[I].Name.compare(AName, Qt::CaseInsensitive) == 0)
      return int(I);
  return -1;
}

TFieldDef *TFieldDefs::Find(const QString &AName) {
  // Matches without regard to case and returns null for an unknown name; the pointer refers to the
  // list's own entry, so changes through it are kept.
  int I = IndexOf(AName);
  return I < 0 ? nullptr : &FList[size_t(I)];
}
