/*
 * Converts report component trees to and from their binary stream form, in memory and on disk.
 * Writing walks a node recursively and appends to one growing byte buffer; reading walks the same
 * grammar with a cursor that each read moves forward. Lists of properties, children, set names and
 * items carry no count: a 0 byte ends them, so writer and reader must agree on every terminator.
 * Damage found while reading is raised as EReadError from the place where it is noticed, and no
 * partial tree is returned. The file functions put the streams one after another and leave the
 * parsing to the stream functions.
 */
#include "dklib/dkrapor/files/DkrpStreamU.h"

#include "platform/rtl/SysErrors.h"

#include <QFile>
#include <QSaveFile>
#include <QtEndian>

#include <cmath>
#include <cstring>

namespace {

const QByteArray Signature = QByteArrayLiteral("TPF0");

// --- 80-bit extended floats.

QByteArray DoubleToExtended(double AValue) {
  // Ten bytes, little-endian: 0 to 7 are the mantissa with its explicit top bit, 8 and 9 the sign
  // bit and the 15-bit exponent.
  QByteArray R(10, '\0');
  // Zero needs its own branch: frexp gives 0 for it, which would pair an empty mantissa with a
  // nonzero exponent. Since -0.0 == 0 too, signbit keeps its sign.
  if (AValue == 0) {
    if (std::signbit(AValue))
      R[9] = char(0x80);
    return R;
  }
  quint16 Sign = std::signbit(AValue) ? 0x8000 : 0;
  double A = std::fabs(AValue);
  quint16 Exp;
  quint64 Mant;
  if (std::isinf(A)) {
    Exp = 0x7FFF;
    Mant = quint64(1) << 63;
  } else if (std::isnan(A)) {
    Exp = 0x7FFF;
    Mant = quint64(3) << 62;
  } else {
    int E = 0;
    double F = std::frexp(A, &E); // A = F * 2^E, F in [0.5, 1)
    // frexp's fraction is below 1, hence the -1 before adding the exponent bias. For 1.0, F is 0.5
    // and E is 1, so Exp is 16383 and Mant is 2^63.
    Exp = quint16(E - 1 + 16383);
    Mant = quint64(std::ldexp(F, 64)); // F * 2^64, the top bit set
  }
  qToLittleEndian<quint64>(Mant, R.data());
  qToLittleEndian<quint16>(quint16(Sign | Exp), R.data() + 8);
  return R;
}

double ExtendedToDouble(const QByteArray &ABytes) {
  // Anything but exactly ten bytes counts as 0 instead of raising an error.
  if (ABytes.size() != 10)
    return 0;
  const quint64 Mant = qFromLittleEndian<quint64>(ABytes.constData());
  const quint16 SE = qFromLittleEndian<quint16>(ABytes.constData() + 8);
  const bool Neg = (SE & 0x8000) != 0;
  const int Exp = SE & 0x7FFF;
  double R;
  // The shift drops the explicit top bit; what remains is zero for an infinity and nonzero for a
  // NaN.
  if (Exp == 0x7FFF)
    R = (Mant << 1) == 0 ? HUGE_VAL : NAN;
  else if (Exp == 0 && Mant == 0)
    R = 0;
  else
    R = std::ldexp(double(Mant), Exp - 16383 - 63);
  return Neg ? -R : R;
}

// --- Writing.

class TWriter {
public:
  QByteArray Out;

  void Byte(quint8 B) { Out.append(char(B)); }
  template <class T> void Le(T AValue) {
    char Buf[sizeof(T)];
    qToLittleEndian<T>(AValue, Buf);
    Out.append(Buf, sizeof(T));
  }
  // A length byte and the UTF-8 bytes (names and identifiers).
  void ShortName(const QString &AText) {
    QByteArray B = AText.toUtf8();
    // The limit is on UTF-8 bytes, not characters: 128 letters of two bytes each make 256 and are
    // refused.
    if (B.size() > 255)
      throw EReadError(QStringLiteral("Ad çok uzun (en çok 255 bayt): %1").arg(AText.left(40)));
    Byte(quint8(B.size()));
    Out.append(B);
  }
  void Value(const TDkrpValue &V);
  void Props(const QList<TDkrpProperty> &AProps) {
    for (const TDkrpProperty &P : AProps) {
      ShortName(P.Name);
      Value(P.Value);
    }
    // This 0 stands where the next name's length byte would be, which is how the reader recognizes
    // the end.
    Byte(0);
  }
  void Node(const TDkrpNode &N) {
    // The prefix byte appears only when a flag is set. With Flags 2 and ChildPos 5 the node begins
    // F2 02 05: the prefix, the Int8 type byte and the number.
    if (N.Flags != 0) {
      Byte(quint8(0xF0 | (N.Flags & 0x0F)));
      if (N.Flags & 2)
        Value(TDkrpValue::MakeInt(N.ChildPos));
    }
    ShortName(N.ClassName);
    ShortName(N.Name);
    Props(N.Props);
    for (const TDkrpNode &C : N.Children)
      Node(C);
    Byte(0);
  }
};

void TWriter::Value(const TDkrpValue &V) {
  Byte(quint8(V.Type));
  switch (V.Type) {
  case TDkrpType::Null:
  case TDkrpType::False:
  case TDkrpType::True:
  case TDkrpType::Nil:
    break;
  case TDkrpType::List:
    for (const TDkrpValue &I : V.Items)
      Value(I);
    // The terminator takes the place of the next item's type byte.
    Byte(0);
    break;
  case TDkrpType::Int8:
    Le<qint8>(qint8(V.Int));
    break;
  case TDkrpType::Int16:
    Le<qint16>(qint16(V.Int));
    break;
  case TDkrpType::Int32:
    Le<qint32>(qint32(V.Int));
    break;
  case TDkrpType::Int64:
  case TDkrpType::Currency:
    Le<qint64>(V.Int);
    break;
  case TDkrpType::Extended:
    // The stored ten bytes win over Float, so changing Float alone on a value that has Ext does
    // not change what is written.
    Out.append(V.Ext.size() == 10 ? V.Ext : DoubleToExtended(V.Float));
    break;
  case TDkrpType::Single: {
    float F = float(V.Float);
    // The bits are copied into an integer of the same size so that Le can fix the byte order
    // without converting the number.
    quint32 U;
    std::memcpy(&U, &F, 4);
    Le<quint32>(U);
    break;
  }
  case TDkrpType::Double:
  case TDkrpType::Date: {
    quint64 U;
    std::memcpy(&U, &V.Float, 8);
    Le<quint64>(U);
    break;
  }
  case TDkrpType::String: {
    QByteArray B = V.Text.toLatin1();
    Byte(quint8(B.size()));
    Out.append(B.left(255));
    break;
  }
  case TDkrpType::LString: {
    QByteArray B = V.Text.toLatin1();
    Le<qint32>(qint32(B.size()));
    Out.append(B);
    break;
  }
  case TDkrpType::Utf8String: {
    QByteArray B = V.Text.toUtf8();
    Le<qint32>(qint32(B.size()));
    Out.append(B);
    break;
  }
  case TDkrpType::WString:
    // The length counts UTF-16 units, not bytes: four units are followed by eight bytes.
    Le<qint32>(qint32(V.Text.size()));
    for (QChar C : V.Text)
      Le<quint16>(C.unicode());
    break;
  case TDkrpType::Ident:
    ShortName(V.Text);
    break;
  case TDkrpType::Binary:
    Le<qint32>(qint32(V.Bytes.size()));
    Out.append(V.Bytes);
    break;
  case TDkrpType::Set:
    for (const QString &N : V.Names)
      ShortName(N);
    Byte(0);
    break;
  case TDkrpType::Collection:
    for (const QList<TDkrpProperty> &Item : V.CollectionItems) {
      // The List byte marks the start of an item and tells it from the closing 0. An item without
      // properties is therefore 01 00.
      Byte(quint8(TDkrpType::List));
      Props(Item);
    }
    Byte(0);
    break;
  }
}

// --- Reading.

class TReader {
public:
  // D is a reference, so the caller's array has to outlive the reader.
  TReader(const QByteArray &AData, qsizetype APos) : D(AData), Pos(APos) {}
  const QByteArray &D;
  qsizetype Pos;

  [[noreturn]] void Fail() const {
    throw EReadError(QStringLiteral("Rapor dosyası bozuk: %1. bayttaki veri okunamadı.").arg(Pos));
  }
  void Need(qsizetype N) const {
    // Lengths come from the data as signed 32-bit numbers, so a damaged one can be negative;
    // without the first test it would pass the second.
    if (N < 0 || Pos + N > D.size())
      Fail();
  }
  quint8 Byte() {
    Need(1);
    return quint8(D.at(Pos++));
  }
  // Looks at the next byte without consuming it. At the end of the data it raises, so a list that
  // lacks its terminator cannot loop past the buffer.
  quint8 Peek() const {
    Need(1);
    return quint8(D.at(Pos));
  }
  QByteArray Bytes(qsizetype N) {
    Need(N);
    QByteArray R = D.mid(Pos, N);
    Pos += N;
    return R;
  }
  template <class T> T Le() {
    Need(sizeof(T));
    T R = qFromLittleEndian<T>(D.constData() + Pos);
    Pos += sizeof(T);
    return R;
  }
  QString ShortName() { return QString::fromUtf8(Bytes(Byte())); }
  TDkrpValue Value();
  QList<TDkrpProperty> Props() {
    QList<TDkrpProperty> R;
    while (Peek() != 0) {
      TDkrpProperty P;
      P.Name = ShortName();
      P.Value = Value();
      R.append(std::move(P));
    }
    // Steps over the terminator, which Peek has already checked to be within the data.
    ++Pos;
    return R;
  }
  TDkrpNode Node(int ADepth) {
    // Bounds the recursion over child components: the root has depth 0, so depth 200 is still read
    // and 201 is refused.
    if (ADepth > 200)
      Fail();
    TDkrpNode N;
    // A first byte from F0 to FF is the flag prefix; anything lower is already the length of the
    // class name.
    if ((Peek() & 0xF0) == 0xF0) {
      N.Flags = Byte() & 0x0F;
      if (N.Flags & 2) {
        TDkrpValue V = Value();
        // The position may have any of the four integer widths, because the writer picks the width
        // by size.
        if (!V.IsInt())
          Fail();
        N.ChildPos = V.Int;
      }
    }
    N.ClassName = ShortName();
    N.Name = ShortName();
    N.Props = Props();
    while (Peek() != 0)
      N.Children.append(Node(ADepth + 1));
    ++Pos;
    return N;
  }
};

TDkrpValue TReader::Value() {
  TDkrpValue V;
  const quint8 T = Byte();
  // Double is the highest type number; a kind added after it must raise this bound as well as get
  // a case in both switches.
  if (T > quint8(TDkrpType::Double))
    Fail();
  V.Type = TDkrpType(T);
  switch (V.Type) {
  case TDkrpType::Null:
  case TDkrpType::False:
  case TDkrpType::True:
  case TDkrpType::Nil:
    break;
  case TDkrpType::List:
    // A 0 here ends the list and is not read as a Null item.
    while (Peek() != 0)
      V.Items.append(Value());
    ++Pos;
    break;
  case TDkrpType::Int8:
    V.Int = Le<qint8>();
    break;
  case TDkrpType::Int16:
    V.Int = Le<qint16>();
    break;
  case TDkrpType::Int32:
    V.Int = Le<qint32>();
    break;
  case TDkrpType::Int64:
  case TDkrpType::Currency:
    V.Int = Le<qint64>();
    break;
  case TDkrpType::Extended:
    V.Ext = Bytes(10);
    // Float is the rounded value for callers; Ext keeps the exact bytes for writing and comparing.
    V.Float = ExtendedToDouble(V.Ext);
    break;
  case TDkrpType::Single: {
    quint32 U = Le<quint32>();
    float F;
    std::memcpy(&F, &U, 4);
    V.Float = F;
    break;
  }
  case TDkrpType::Double:
  case TDkrpType::Date: {
    quint64 U = Le<quint64>();
    std::memcpy(&V.Float, &U, 8);
    break;
  }
  case TDkrpType::String:
    V.Text = QString::fromLatin1(Bytes(Byte()));
    break;
  case TDkrpType::LString:
    V.Text = QString::fromLatin1(Bytes(Le<qint32>()));
    break;
  case TDkrpType::Utf8String:
    V.Text = QString::fromUtf8(Bytes(Le<qint32>()));
    break;
  case TDkrpType::WString: {
    const qint32 N = Le<qint32>();
    // Checked before reserve, so a damaged length fails here instead of asking for a huge block.
    // The widening comes before the doubling, which could overflow in 32 bits.
    Need(qsizetype(N) * 2);
    V.Text.reserve(N);
    for (qint32 I = 0; I < N; ++I)
      V.Text.append(QChar(Le<quint16>()));
    break;
  }
  case TDkrpType::Ident:
    V.Text = ShortName();
    break;
  case TDkrpType::Binary:
    V.Bytes = Bytes(Le<qint32>());
    break;
  case TDkrpType::Set:
    while (Peek() != 0)
      V.Names.append(ShortName());
    ++Pos;
    break;
  case TDkrpType::Collection:
    while (Peek() != 0) {
      if (Byte() != quint8(TDkrpType::List))
        Fail();
      V.CollectionItems.append(Props());
    }
    ++Pos;
    break;
  }
  return V;
}

} // namespace

TDkrpValue TDkrpValue::MakeInt(qint64 AValue) {
  TDkrpValue V;
  V.Int = AValue;
  // For example 127 becomes Int8, 128 Int16, 40000 Int32 and 3000000000 Int64.
  if (AValue >= -128 && AValue <= 127)
    V.Type = TDkrpType::Int8;
  else if (AValue >= -32768 && AValue <= 32767)
    V.Type = TDkrpType::Int16;
  else if (AValue >= INT32_MIN && AValue <= INT32_MAX)
    V.Type = TDkrpType::Int32;
  else
    V.Type = TDkrpType::Int64;
  return V;
}

TDkrpValue TDkrpValue::MakeText(const QString &AValue) {
  TDkrpValue V;
  V.Text = AValue;
  const QByteArray U = AValue.toUtf8();
  // Compares UTF-8 bytes with UTF-16 bytes: "abc" is 3 against 6 and stays narrow, while a lone
  // "ş" is 2 against 2 and becomes WString. Empty text gives 0 against 0, so it is let in by name
  // and ends as String.
  if (U.size() < AValue.size() * 2 || AValue.isEmpty()) {
    bool Plain = true;
    for (QChar C : AValue)
      if (C.unicode() >= 128) {
        Plain = false;
        break;
      }
    if (!Plain)
      V.Type = TDkrpType::Utf8String;
    else if (U.size() <= 255)
      V.Type = TDkrpType::String;
    else
      V.Type = TDkrpType::LString;
  } else
    V.Type = TDkrpType::WString;
  return V;
}

TDkrpValue TDkrpValue::MakeBool(bool AValue) {
  TDkrpValue V;
  V.Type = AValue ? TDkrpType::True : TDkrpType::False;
  return V;
}

TDkrpValue TDkrpValue::MakeIdent(const QString &AValue) {
  TDkrpValue V;
  V.Type = TDkrpType::Ident;
  V.Text = AValue;
  return V;
}

TDkrpValue TDkrpValue::MakeFloat(double AValue) {
  TDkrpValue V;
  V.Type = TDkrpType::Extended;
  V.Float = AValue;
  V.Ext = DoubleToExtended(AValue);
  return V;
}

TDkrpValue TDkrpValue::MakeStrings(const QStringList &AValue) {
  TDkrpValue V;
  V.Type = TDkrpType::List;
  // Each text picks its own type, so one list can mix short, UTF-8 and UTF-16 items.
  for (const QString &S : AValue)
    V.Items.append(MakeText(S));
  return V;
}

bool TDkrpValue::IsInt() const {
  // Currency is left out although it also lives in Int, because its number is scaled.
  return Type == TDkrpType::Int8 || Type == TDkrpType::Int16 || Type == TDkrpType::Int32 || Type == TDkrpType::Int64;
}

bool TDkrpValue::IsFloat() const {
  return Type == TDkrpType::Extended || Type == TDkrpType::Single || Type == TDkrpType::Double ||
         Type == TDkrpType::Date || Type == TDkrpType::Currency;
}

bool TDkrpValue::IsText() const {
  return Type == TDkrpType::String || Type == TDkrpType::LString || Type == TDkrpType::Utf8String ||
         Type == TDkrpType::WString;
}

double TDkrpValue::AsFloat() const {
  if (Type == TDkrpType::Currency)
    return double(Int) / 10000.0;
  if (IsInt())
    return double(Int);
  return Float;
}

QVariant TDkrpValue::ToVariant() const {
  if (IsInt())
    return QVariant(Int);
  if (IsFloat())
    return QVariant(AsFloat());
  if (IsText() || Type == TDkrpType::Ident)
    return QVariant(Text);
  if (Type == TDkrpType::True || Type == TDkrpType::False)
    return QVariant(Type == TDkrpType::True);
  if (Type == TDkrpType::Set)
    return QVariant(Names);
  if (Type == TDkrpType::List) {
    QStringList L;
    // Only Text is taken, so an item that is not text, such as an integer, adds an empty string.
    for (const TDkrpValue &I : Items)
      L.append(I.Text);
    return QVariant(L);
  }
  if (Type == TDkrpType::Binary)
    return QVariant(Bytes);
  return QVariant();
}

bool TDkrpValue::operator==(const TDkrpValue &AOther) const {
  // The width counts: 5 as Int8 and 5 as Int16 are different values.
  if (Type != AOther.Type)
    return false;
  switch (Type) {
  case TDkrpType::Extended:
    // Comparing bytes makes a NaN equal to an identical NaN and keeps 0.0 apart from -0.0; the
    // plain float comparison below does the opposite.
    return (Ext.size() == 10 ? Ext : DoubleToExtended(Float)) ==
           (AOther.Ext.size() == 10 ? AOther.Ext : DoubleToExtended(AOther.Float));
  case TDkrpType::Single:
  case TDkrpType::Double:
  case TDkrpType::Date:
    return Float == AOther.Float;
  case TDkrpType::List:
    return Items == AOther.Items;
  case TDkrpType::Collection:
    return CollectionItems == AOther.CollectionItems;
  case TDkrpType::Set:
    return Names == AOther.Names;
  case TDkrpType::Binary:
    return Bytes == AOther.Bytes;
  default:
    return Int == AOther.Int && Text == AOther.Text;
  }
}

const TDkrpProperty *TDkrpNode::Find(const QString &AName) const {
  // The first match wins if a name occurs twice. The pointer leads into Props and holds only until
  // that list changes.
  for (const TDkrpProperty &P : Props)
    if (P.Name.compare(AName, Qt::CaseInsensitive) == 0)
      return &P;
  return nullptr;
}

TDkrpProperty *TDkrpNode::Find(const QString &AName) {
  return const_cast<TDkrpProperty *>(static_cast<const TDkrpNode *>(this)->Find(AName));
}

QByteArray WriteDkrpStream(const TDkrpNode &ANode) {
  TWriter W;
  W.Out.append(Signature);
  W.Node(ANode);
  return W.Out;
}

TDkrpNode ReadDkrpStream(const QByteArray &AData, qsizetype &APos) {
  TReader R(AData, APos);
  if (R.Bytes(4) != Signature)
    throw EReadError(QStringLiteral("Rapor dosyası bozuk ya da bir rapor dosyası değil: %1. baytta rapor bileşeni başlamıyor.")
                         .arg(APos));
  TDkrpNode N = R.Node(0);
  // Moved only after a complete read; when an error is raised, the caller's position stays at the
  // start of the stream.
  APos = R.Pos;
  return N;
}

QByteArray WriteDkrpFile(const QList<TDkrpNode> &ANodes) {
  QByteArray R;
  for (const TDkrpNode &N : ANodes)
    R.append(WriteDkrpStream(N));
  // The zeros come together after the last stream, not between streams: two nodes give two streams
  // and then 00 00.
  R.append(QByteArray(ANodes.size(), '\0'));
  return R;
}

QList<TDkrpNode> ReadDkrpFile(const QByteArray &AData) {
  QList<TDkrpNode> R;
  qsizetype Pos = 0;
  // Each call moves Pos to the next stream or to the first closing 0; bytes after that 0 are not
  // looked at.
  while (Pos < AData.size() && AData.at(Pos) != '\0')
    R.append(ReadDkrpStream(AData, Pos));
  if (R.isEmpty())
    throw EReadError(QStringLiteral("Rapor dosyası boş ya da bir rapor dosyası değil: içinde rapor bileşeni yok."));
  return R;
}

void SaveDkrpFile(const QString &AFileName, const QList<TDkrpNode> &ANodes) {
  // Built before the file is opened, so a name too long to write raises its error before the disk
  // is touched.
  const QByteArray Data = WriteDkrpFile(ANodes);
  QSaveFile F(AFileName);
  // Unbuffered: a write that fails at the end of the disk is seen, and nothing is committed.
  QString Why;
  if (!F.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
    Why = FileErrorText(F);
  else {
    Why = WriteAndCommit(F, Data);
  }
  // An empty Why means success; both the open and the write report their failure through it.
  if (!Why.isEmpty())
    throw EFCreateError(QStringLiteral("\"%1\" dosyası yazılamadı.\r\n%2").arg(AFileName, Why));
}

QList<TDkrpNode> LoadDkrpFile(const QString &AFileName) {
  QFile F(AFileName);
  if (!F.open(QIODevice::ReadOnly))
    throw EFOpenError(QStringLiteral("\"%1\" dosyası açılamadı.\r\n%2").arg(AFileName, FileErrorText(F)));
  return ReadDkrpFile(F.readAll());
}
