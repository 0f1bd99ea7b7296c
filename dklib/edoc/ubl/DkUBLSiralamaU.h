#pragma once
// The element-order tables of the UBL writer: for the root of each document type and
// for every common aggregate element name, the local names of its children in schema
// order. Each table set is built once per process and shared (it never changes).
#include "platform/rtl/Classes.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>
#include <utility>
#include <vector>

class TSiralamaSet;

// One order table: an element's local name and its children's names in schema order.
class TSiralama : public TObject {
public:
  QString ClassName() const override { return QStringLiteral("TSiralama"); }
  QString Name;
  TStringList List;

  // The place of a child name in List (the first one when a name comes twice),
  // compared without regard to case (A-Z); -1 when the table does not list it.
  int Rank(QStringView ALocalName) const;
  // The same for a name number of the set's dictionary.
  int RankOfId(int ANameId) const;

private:
  friend class TSiralamaSet;
  const TSiralamaSet *FSet = nullptr;
  std::vector<std::pair<int, int>> FRanks; // name number, place; by name number
};

// The tables of one document type: its root table first, then the aggregate tables
// in ordinal order of their names.
class TSiralamaSet {
public:
  // The invoice set (root Invoice) and the credit-note set (root CreditNote).
  static const TSiralamaSet &Invoice();
  static const TSiralamaSet &CreditNote();

  int Count() const { return int(FTables.size()); }
  const TSiralama *Items(int AIndex) const { return FTables.at(size_t(AIndex)).get(); }
  // The table for an element name, or nullptr: the name is cut after its first colon
  // ("cac:Party" -> "Party") and compared without regard to case (A-Z); the first
  // equal table wins.
  const TSiralama *FindSortList(QStringView AName) const;
  // The number of a local name among all names of the set (tables and children),
  // compared without regard to case (A-Z); -1 for a name no table knows.
  int NameId(QStringView ALocalName) const;
  // The table of a name number, or nullptr.
  const TSiralama *TableOfId(int ANameId) const {
    return ANameId >= 0 ? FTableById[size_t(ANameId)] : nullptr;
  }

private:
  TSiralamaSet(const char *ARootName, const char *ARootList);
  TSiralamaSet(const TSiralamaSet &) = delete;
  TSiralamaSet &operator=(const TSiralamaSet &) = delete;
  int AddName(const QString &AName);
  void Rehash(size_t ASize);

  struct TSlot {
    QString Upper;
    int Id = -1;
  };
  std::vector<std::unique_ptr<TSiralama>> FTables;
  std::vector<TSlot> FSlots; // open addressing over the upper-cased names
  size_t FUsed = 0;
  std::vector<const TSiralama *> FTableById;
};

namespace DkUBLSiralama {
// Re-orders a UBL text into the order of the table set: the children of the root and
// of every aggregate with a table come in table order (repeated names together, in
// document order), children the table does not list after them in document order.
// Elements that are not re-ordered (ext:UBLExtensions, elements without a table or
// holding only text) are copied as they stand in the source. The result is the
// declaration, ARootStart, the children one per line, ARootEnd, joined by CR LF.
// A text that is not well-formed XML (with namespaces) raises EDkXMLParseError.
QString SortText(QStringView AText, const TSiralamaSet &ATables, const QString &ARootStart,
                 const QString &ARootEnd);
// The same, appending the result's lines to ALines.
void SortLines(QStringView AText, const TSiralamaSet &ATables, const QString &ARootStart, const QString &ARootEnd,
               QStringList &ALines);

struct TAggregate {
  const char *Name;
  int ListIndex;
};
// The root lists (comma-separated local names).
extern const char *const InvoiceRoot;
extern const char *const CreditNoteRoot;
// The aggregate element names in ordinal order, each with the index of its list.
const TAggregate *AggregateTables(int &ACount);
// A comma-separated child list.
const char *ChildList(int AIndex);
} // namespace DkUBLSiralama
