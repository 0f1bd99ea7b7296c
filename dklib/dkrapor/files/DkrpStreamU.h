#pragma once
// The designed-report file (.dkrp): component streams of the design surface's top-level
// controls, each beginning "TPF0", then one 0 byte per stream. A stream is read into a
// generic tree of components (filer flags, child position, class, name, typed property
// values, children) and written back from it. Every value keeps the type byte it was read
// with, so a property that nobody changed is written back byte for byte; values made by
// the program take the smallest type that holds them (MakeInt, MakeText).
#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>

// A damaged or empty report file raises EReadError (platform/rtl/Classes.h).

enum class TDkrpType : quint8 {
  Null = 0,
  List = 1,
  Int8 = 2,
  Int16 = 3,
  Int32 = 4,
  Extended = 5,
  String = 6,
  Ident = 7,
  False = 8,
  True = 9,
  Binary = 10,
  Set = 11,
  LString = 12,
  Nil = 13,
  Collection = 14,
  Single = 15,
  Currency = 16,
  Date = 17,
  WString = 18,
  Int64 = 19,
  Utf8String = 20,
  Double = 21,
};

struct TDkrpProperty;

// One property value. Int holds the integer kinds and the currency (scaled by 10000);
// Float the float kinds and the date; Ext the 10 bytes of an extended value as read (so
// that it is written back unchanged); Bytes the binary payload; Text the text kinds and the
// identifier; Names the set; Items the list; CollectionItems the collection.
struct TDkrpValue {
  TDkrpType Type = TDkrpType::Null;
  qint64 Int = 0;
  double Float = 0;
  QByteArray Ext;
  QByteArray Bytes;
  QString Text;
  QStringList Names;
  QList<TDkrpValue> Items;
  QList<QList<TDkrpProperty>> CollectionItems;

  // The smallest integer type that holds the value (1, 2, 4 or 8 bytes).
  static TDkrpValue MakeInt(qint64 AValue);
  // Short, long or UTF-8 text, or UTF-16 when UTF-8 is not shorter.
  static TDkrpValue MakeText(const QString &AValue);
  static TDkrpValue MakeBool(bool AValue);
  static TDkrpValue MakeIdent(const QString &AValue);
  // An extended float (10 bytes).
  static TDkrpValue MakeFloat(double AValue);
  // A list of texts (a string list property).
  static TDkrpValue MakeStrings(const QStringList &AValue);

  bool IsInt() const;
  bool IsFloat() const;
  bool IsText() const;
  // The value as a plain variant: integers, floats, texts and identifiers, booleans, the
  // names of a set, the texts of a list; an invalid variant for the rest.
  QVariant ToVariant() const;
  // The float value of an extended, single, double, date or currency (integers too).
  double AsFloat() const;

  // Equal type and payload (an extended float compares its 10 bytes).
  bool operator==(const TDkrpValue &AOther) const;
};

struct TDkrpProperty {
  QString Name; // possibly dotted, as Font.Name
  TDkrpValue Value;
  bool operator==(const TDkrpProperty &AOther) const { return Name == AOther.Name && Value == AOther.Value; }
};

// One component of a stream.
struct TDkrpNode {
  quint8 Flags = 0; // 1 inherited, 2 child position, 4 inline
  qint64 ChildPos = 0;
  QString ClassName;
  QString Name;
  QList<TDkrpProperty> Props;
  QList<TDkrpNode> Children;

  // The property of that name (case-blind), or nullptr.
  const TDkrpProperty *Find(const QString &AName) const;
  TDkrpProperty *Find(const QString &AName);
  bool operator==(const TDkrpNode &) const = default;
};

// One component stream ("TPF0" and the root component) to bytes and back. ReadDkrpStream
// reads from APos and moves it past the stream; EReadError on a damaged stream.
QByteArray WriteDkrpStream(const TDkrpNode &ANode);
TDkrpNode ReadDkrpStream(const QByteArray &AData, qsizetype &APos);

// The whole file: the streams, then one 0 byte for each. Reading stops at the first 0 byte
// where a stream would begin; a file without a stream raises EReadError.
QByteArray WriteDkrpFile(const QList<TDkrpNode> &ANodes);
QList<TDkrpNode> ReadDkrpFile(const QByteArray &AData);
// The same on a file; writing replaces the file whole (EFCreateError / EFOpenError).
void SaveDkrpFile(const QString &AFileName, const QList<TDkrpNode> &ANodes);
QList<TDkrpNode> LoadDkrpFile(const QString &AFileName);
