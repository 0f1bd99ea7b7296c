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

// A UBL text written straight in schema order: every element is given its place among
// its parent's children as it is written, so that the result is the text SortText makes
// of the same elements written one per line, without parsing the text again. The
// children of the root and of every aggregate that SortText re-orders come in table
// order when their parent's end tag is written (repeated names together, in writing
// order; unlisted ones after them); below ext:UBLExtensions, below an element without a
// table and below one its parent's table does not list, the order stays as written.
//
// The caller appends each line to Text(), ended by CR LF, and then names its kind:
// a complete element, a start tag or an end tag.
class TOrderedText {
public:
  enum TLine { lnElement, lnStart, lnEnd };
  // Empties the text and starts a document of the table set with the declaration and
  // ARootStart (the root's start tag, whose name picks the root table).
  void Begin(const TSiralamaSet &ATables, const QString &ARootStart);
  // The line written from ABegin on is of the kind; an end tag closes the element that
  // is open, whose children take their places.
  void Line(qsizetype ABegin, TLine AKind);
  // Open elements, the root included (0 before Begin and after Finish).
  int Depth() const { return FDepth; }
  // The text written so far.
  QString &Text() { return FText; }
  // Closes the root with ARootEnd and returns the document, lines joined by CR LF,
  // without a final line break.
  QString Finish(const QString &ARootEnd);

private:
  struct TFrame {
    const TSiralama *Table = nullptr;
    bool Ordered = false;                            // its children are put in table order
    std::vector<std::pair<int, qsizetype>> Children; // place in the table, first character
  };
  // The children of the frame written up to AEnd, in table order.
  void PutInOrder(TFrame &AFrame, qsizetype AEnd);

  const TSiralamaSet *FTables = nullptr;
  QString FText;
  QString FScratch;
  std::vector<TFrame> FFrames; // kept with their capacity from one document to the next
  std::vector<int> FOrder;
  int FDepth = 0;
  qsizetype FLastSize = 0;
};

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
