#pragma once
// The element-order tables of the UBL writer: for the root of each document type and
// for every common aggregate element name, the local names of its children in schema
// order. Each table set is built once per process and shared (it never changes).
#include "platform/rtl/Classes.h"

#include <QHash>
#include <QString>
#include <QStringView>

#include <memory>
#include <vector>

// One order table: an element's local name and its children's names in schema order.
class TSiralama : public TObject {
public:
  QString ClassName() const override { return QStringLiteral("TSiralama"); }
  QString Name;
  TStringList List;

  // The place of a child name in List (the first one when a name comes twice),
  // compared without regard to case; -1 when the table does not list it.
  int Rank(const QString &AUpperName) const { return FRanks.value(AUpperName, -1); }
  // Fills the look-up of Rank after List is complete.
  void BuildRanks();

private:
  QHash<QString, int> FRanks;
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
  // ("cac:Party" -> "Party") and compared without regard to case; the first equal
  // table wins.
  const TSiralama *FindSortList(const QString &AName) const;
  // The same for a local name already upper-cased.
  const TSiralama *FindUpper(const QString &AUpperLocalName) const {
    return FIndex.value(AUpperLocalName, nullptr);
  }

private:
  explicit TSiralamaSet(const char *ARootName, const char *ARootList);
  void AddTable(const QString &AName, const char *AChildren);

  std::vector<std::unique_ptr<TSiralama>> FTables;
  QHash<QString, const TSiralama *> FIndex;
};

namespace DkUBLSiralama {
// Re-orders a UBL text into the order of the table set: the children of the root and
// of every aggregate with a table come in table order (repeated names together, in
// document order), children the table does not list after them in document order.
// Elements that are not re-ordered (ext:UBLExtensions, elements without a table or
// holding only text) are copied as they stand in the source. The result is the
// declaration, ARootStart, the children one per line, ARootEnd, joined by CR LF.
// A text that is not well-formed raises EDkXMLParseError.
QString SortText(const QString &AText, const TSiralamaSet &ATables, const QString &ARootStart,
                 const QString &ARootEnd);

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
