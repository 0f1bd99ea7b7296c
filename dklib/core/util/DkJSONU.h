#pragma once
// TJSON: the program's own small JSON tree, one class that is both a node and a
// document. Texts are kept exactly as they stand between the quotes (escape sequences
// are neither read nor written), numbers are kept as text, member names are stored in
// lower case and found without regard to case. Reading accessors never fail on a wrong
// kind: they answer the default given.
#include "platform/rtl/TObject.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace DkJSONU {
enum JDType { dtValue, dtObject, dtArray, dtUnset };
enum JVType { vtText, vtNumber, vtBoolean, vtNull };
} // namespace DkJSONU

class TJSON : public TObject {
public:
  TJSON();
  ~TJSON() override;
  QString ClassName() const override { return QStringLiteral("TJSON"); }
  TJSON(const TJSON &) = delete;
  TJSON &operator=(const TJSON &) = delete;

  // Frees all children.
  void Clear();
  int Count() const { return int(fChild.size()); }
  // Frees child n (nothing for an index out of range).
  void Remove(int n);

  // The member of that name (case-blind); the node becomes an object first, and a
  // missing member is appended with the name in lower case.
  TJSON *Item(const QString &key);
  TJSON &operator[](const QString &key) { return *Item(key); }
  // The child at the position. An array grows to index + 1 with new nodes; an object
  // answers nullptr past its end; a value node or a negative index answers nullptr.
  TJSON *Value(int index);
  // The member name of child index ("" when none).
  QString Key(int index) const;
  QString Name() const { return fKey; }
  bool Has(const QString &key) const;

  // The node as JSON text (with its own member name in front when it has one).
  QString Code() const;
  // Clears the node and parses the text into it; raises Exception "JSON parsing error
  // "<rest of the text>" is a bullshit" where the text cannot be read.
  void SetCode(const QString &AText);
  // The node as JSON text without its own member name.
  QString getJSON() const;

  void setStr(const QString &v);
  void setInt(int v);
  void setInt64(std::int64_t v);
  // The number as the program writes floats, every "," turned into ".".
  void setNum(double v);
  void setBool(bool v);
  void setNull();
  // Changes the kind: containers lose their children when they become a value, values
  // lose their text when they become a container, array elements are named "0", "1", ...
  // when the array becomes an object and members lose their names the other way.
  void setType(DkJSONU::JDType t);
  // Makes the node an array of at least newLength elements.
  void setArray(int newLength);

  QString getStr(const QString &ADefault = QString()) const;
  int getInt(int ADefault = 0) const;
  std::int64_t getInt64(std::int64_t ADefault = 0) const;
  double getNum(double ADefault = 0) const;
  bool getBool(bool ADefault = false) const;
  DkJSONU::JDType getType(DkJSONU::JDType ADefault = DkJSONU::dtUnset) const;
  bool isNull() const;
  DkJSONU::JVType ValType() const { return fValType; }

  // Clears the node and reads the file: its lines trimmed and joined, decoded as UTF-8
  // with utf (else as the ANSI code page), then parsed. Raises "JSON: Failed to load %s".
  void LoadFromFile(const QString &filename, bool utf = true);
  // Writes Code in the ANSI code page without a final line break; raises
  // "JSON: Failed to save %s".
  void SaveToFile(const QString &filename) const;

private:
  void Parse(const QString &S, qsizetype &P, int ADepth);
  [[noreturn]] static void ParseError(const QString &S, qsizetype P);

  QString fKey;
  DkJSONU::JDType fType = DkJSONU::dtValue;
  DkJSONU::JVType fValType = DkJSONU::vtText;
  QString fValue;
  std::vector<std::unique_ptr<TJSON>> fChild;
};
