/*
 * Puts the children of UBL elements into the order given by comma-separated child lists, either
 * for a finished text or while a text is being built. TSiralamaSet turns those lists into tables:
 * a name becomes a number through one hash table, and a table maps that number to a rank. TSorter
 * parses a whole source into a flat array of linked nodes, then writes it out with the children
 * sorted by rank. TOrderedText instead notes where lines begin in its own buffer and rearranges an
 * element's stretch of text when that element closes. It needs Begin first, then Line as lines are
 * added, then Finish. Both ways rank a child through ChildRank, and unlisted children go last.
 */
#include "dklib/edoc/ubl/DkUBLSiralamaU.h"

#include "dklib/edoc/common/DkEGenelU.h"

#include <algorithm>
#include <climits>

namespace {

// Upper case of A-Z only, as the names are compared.
inline char16_t AsciiUpper(char16_t C) { return (C >= 'a' && C <= 'z') ? char16_t(C - 32) : C; }

// Folds case before mixing, so that two spellings SameName calls equal start probing at the same
// slot. Changing the folding in one of the two would make lookups miss.
size_t NameHash(QStringView S) {
  size_t H = 2166136261u;
  for (QChar C : S)
    H = (H ^ AsciiUpper(C.unicode())) * 16777619u;
  return H;
}

// Only the second name is folded here. The first must already be upper case, as the slots store
// it, or a lower-case letter in it never matches.
bool SameName(QStringView AUpper, QStringView S) {
  if (AUpper.size() != S.size())
    return false;
  for (qsizetype I = 0; I < S.size(); ++I)
    if (AUpper[I].unicode() != AsciiUpper(S[I].unicode()))
      return false;
  return true;
}

QString UpperName(QStringView S) {
  QString R(S.size(), Qt::Uninitialized);
  for (qsizetype I = 0; I < S.size(); ++I)
    R[I] = QChar(AsciiUpper(S[I].unicode()));
  return R;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Tables

int TSiralama::RankOfId(int ANameId) const {
  if (ANameId < 0)
    return -1;
  // INT_MIN puts the probe before any real pair with this id, so lower_bound lands on that id's
  // pair if there is one. This needs FRanks sorted by id.
  auto It = std::lower_bound(FRanks.begin(), FRanks.end(), std::make_pair(ANameId, INT_MIN));
  return (It != FRanks.end() && It->first == ANameId) ? It->second : -1;
}

int TSiralama::Rank(QStringView ALocalName) const { return RankOfId(FSet ? FSet->NameId(ALocalName) : -1); }

TSiralamaSet::TSiralamaSet(const char *ARootName, const char *ARootList) {
  int Count = 0;
  const DkUBLSiralama::TAggregate *Aggregates = DkUBLSiralama::AggregateTables(Count);
  // NameId reads a slot without asking whether there are any, so the slots must exist before the
  // first AddName. The size must be a power of two, since size - 1 serves as the bit mask;
  // doubling keeps it so.
  Rehash(4096);

  std::vector<std::pair<QString, const char *>> Sources;
  Sources.reserve(size_t(Count) + 1);
  // The root goes in first, so its table wins if an aggregate has the same name.
  Sources.emplace_back(QString::fromLatin1(ARootName), ARootList);
  for (int I = 0; I < Count; ++I)
    Sources.emplace_back(QString::fromLatin1(Aggregates[I].Name), DkUBLSiralama::ChildList(Aggregates[I].ListIndex));

  for (const auto &[Name, Children] : Sources) {
    auto T = std::make_unique<TSiralama>();
    // The tables point back to this object, so the set must stay at its address for as long as
    // they are used.
    T->FSet = this;
    T->Name = Name;
    const int Id = AddName(Name);
    // The position in the list is the rank: "A,B,C" gives 0, 1 and 2. An empty list still yields
    // one empty name with rank 0.
    const QStringList List = QString::fromLatin1(Children).split(QLatin1Char(','));
    for (int I = 0; I < List.size(); ++I) {
      T->List.Add(List[I]);
      const int ChildId = AddName(List[I]);
      // A name listed twice keeps its first rank, while the repeat still uses up a position:
      // "A,B,A,C" gives A 0, B 1 and C 3. The sort has to follow each insertion because the next
      // RankOfId call searches FRanks by halves.
      if (T->RankOfId(ChildId) < 0) {
        T->FRanks.emplace_back(ChildId, I);
        std::sort(T->FRanks.begin(), T->FRanks.end());
      }
    }
    if (FTableById.size() <= size_t(Id))
      FTableById.resize(size_t(Id) + 1, nullptr);
    // The first table for a name stays; a later one is still owned by FTables but cannot be found
    // by id. Moving the unique_ptr below does not move the table, so this raw pointer stays good.
    if (!FTableById[size_t(Id)])
      FTableById[size_t(Id)] = T.get();
    FTables.push_back(std::move(T));
  }
  // Names that are only children may have ids past the last table. Padding with null gives these
  // an entry too.
  FTableById.resize(FUsed, nullptr);
}

// Moves names to new slots but leaves their ids alone, so ranks and tables built on those ids
// still hold. ASize must be a power of two and larger than the number of names in use.
void TSiralamaSet::Rehash(size_t ASize) {
  std::vector<TSlot> Old = std::move(FSlots);
  FSlots.assign(ASize, TSlot());
  for (TSlot &S : Old)
    if (S.Id >= 0) {
      size_t I = NameHash(S.Upper) & (ASize - 1);
      while (FSlots[I].Id >= 0)
        I = (I + 1) & (ASize - 1);
      FSlots[I] = std::move(S);
    }
}

int TSiralamaSet::AddName(const QString &AName) {
  const int Known = NameId(AName);
  if (Known >= 0)
    return Known;
  // Keeps the table at most half full: with 4096 slots, the 2049th name makes 4098 > 4096 and
  // doubles it to 8192. The free slots this leaves are what ends the probing loops.
  if ((FUsed + 1) * 2 > FSlots.size())
    Rehash(FSlots.size() * 2);
  // The start slot is worked out only after a possible Rehash, because the mask depends on the new
  // size.
  size_t I = NameHash(AName) & (FSlots.size() - 1);
  while (FSlots[I].Id >= 0)
    I = (I + 1) & (FSlots.size() - 1);
  FSlots[I].Upper = UpperName(AName);
  FSlots[I].Id = int(FUsed++);
  return FSlots[I].Id;
}

int TSiralamaSet::NameId(QStringView ALocalName) const {
  const size_t Mask = FSlots.size() - 1;
  // The loop has no limit of its own and ends at a match or a free slot. Names are not removed, so
  // a free slot on the probe path proves that the name is absent.
  for (size_t I = NameHash(ALocalName) & Mask;; I = (I + 1) & Mask) {
    const TSlot &S = FSlots[I];
    if (S.Id < 0)
      return -1;
    if (SameName(S.Upper, ALocalName))
      return S.Id;
  }
}

const TSiralama *TSiralamaSet::FindSortList(QStringView AName) const {
  // The prefix is dropped without being looked at, so "cac:Party" and "Party" find the same table.
  // A name without a table gives null, which callers treat as not to be re-ordered.
  const qsizetype Colon = AName.indexOf(QLatin1Char(':'));
  return TableOfId(NameId(Colon >= 0 ? AName.mid(Colon + 1) : AName));
}

const TSiralamaSet &TSiralamaSet::Invoice() {
  // Built on the first call and shared from then on; the language makes other threads wait while
  // the first one builds it.
  static const TSiralamaSet Set("Invoice", DkUBLSiralama::InvoiceRoot);
  return Set;
}

const TSiralamaSet &TSiralamaSet::CreditNote() {
  static const TSiralamaSet Set("CreditNote", DkUBLSiralama::CreditNoteRoot);
  return Set;
}

// ---------------------------------------------------------------------------------------
// Sorting

namespace {

// One node of the source text. Every node keeps its place in the source, so that
// what is not re-ordered is copied exactly as written.
struct TSrcNode {
  enum TKind : quint8 { skElement, skText, skCData, skComment, skPI } Kind = skElement;
  // Links are indexes into the node array, with -1 for none. Pointers would break when the array
  // grows during parsing.
  qint32 FirstChild = -1;
  qint32 LastChild = -1;
  qint32 Next = -1;
  qint32 ChildCount = 0; // children that carry content (blank text is layout)
  qint32 Begin = 0;      // first character (elements: the "<" of the start tag)
  qint32 TagEnd = 0;     // elements: after the ">" of the start tag
  qint32 End = 0;        // after the last character (the end tag of an element)
  qint32 NameLength = 0; // elements: the qualified name, after the "<"
};

// A single-pass reader of the source text that checks what a namespace-aware XML
// parser checks for the documents the writer meets: tags that nest and match,
// quoted attributes without duplicates, declared prefixes, character and entity
// references, characters allowed in XML, nothing but one root element. Document
// type declarations are refused.
class TSorter {
public:
  // Keeps a view of the text and a reference to the tables, so both must outlive the sorter.
  TSorter(QStringView AText, const TSiralamaSet &ATables)
      : FText(AText), P(AText.data()), N(AText.size()), FTables(ATables) {}

  // Must run to its end before Write, which relies on FRoot and FNodes being filled.
  void Parse();
  void Write(const QString &ARootStart, const QString &ARootEnd, QStringList &ALines) const;

private:
  // Does not return, so the code after a failed check can rely on the condition having held.
  [[noreturn]] void Error(qsizetype APos, const char *AMessage) const;
  bool StartsWith(qsizetype APos, const char *S) const;
  static bool IsSpace(char16_t C) { return C == ' ' || C == '\t' || C == '\n' || C == '\r'; }
  // A colon counts as a name character here, so ReadName has to refuse misplaced colons itself.
  static bool IsNameStart(char16_t C) {
    return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || C == '_' || C == ':' || C >= 0xC0;
  }
  static bool IsNameChar(char16_t C) {
    return IsNameStart(C) || (C >= '0' && C <= '9') || C == '-' || C == '.' || C == 0xB7;
  }
  qsizetype SkipSpace(qsizetype I) const {
    while (I < N && IsSpace(P[I].unicode()))
      ++I;
    return I;
  }
  // A qualified name (at most one colon, not at either end); returns its end.
  qsizetype ReadName(qsizetype I) const;
  // Checks the characters of [I, AEnd) and their references; true when all blank.
  bool CheckText(qsizetype I, qsizetype AEnd, bool AInAttribute) const;
  qsizetype CheckReference(qsizetype I) const;
  void CheckChar(qsizetype &I) const;
  qsizetype Find(qsizetype I, const char *S, const char *AMessage) const;
  void CheckPrefix(QStringView AName, qsizetype APos, bool AAttribute) const;

  int AddNode(int AParent, TSrcNode::TKind AKind, qsizetype ABegin, qsizetype AEnd);
  QStringView NameOf(const TSrcNode &ANode) const { return FText.mid(ANode.Begin + 1, ANode.NameLength); }
  void SortNode(int ANode, const TSiralama *ATable, QStringList &ALines) const;
  // A piece of the source as lines (a piece copied as it stands may span several).
  void AddPiece(QStringView APiece, QStringList &ALines) const;

  const QStringView FText;
  const QChar *P;
  const qsizetype N;
  const TSiralamaSet &FTables;
  // Kept per thread between documents, so that a build does not allocate it anew.
  std::vector<TSrcNode> &FNodes = ScratchNodes();
  int FRoot = -1;

  // All sorters on a thread share this one array, and making a new sorter empties it. Only one may
  // therefore be in use per thread at a time. clear() keeps the memory for the next document.
  static std::vector<TSrcNode> &ScratchNodes() {
    thread_local std::vector<TSrcNode> Nodes;
    Nodes.clear();
    return Nodes;
  }
  // Prefixes declared by the open elements, innermost last.
  std::vector<QStringView> FPrefixes;
};

void TSorter::Error(qsizetype APos, const char *AMessage) const {
  int Line = 1, Column = 1;
  for (qsizetype I = 0; I < APos && I < N; ++I) {
    if (P[I] == QLatin1Char('\n')) {
      ++Line;
      Column = 1;
    } else {
      ++Column;
    }
  }
  throw EDkXMLParseError(
      QStringLiteral("%1 (line %2, column %3)").arg(QString::fromLatin1(AMessage)).arg(Line).arg(Column));
}

bool TSorter::StartsWith(qsizetype APos, const char *S) const {
  for (qsizetype I = 0; S[I]; ++I)
    if (APos + I >= N || P[APos + I].unicode() != char16_t(S[I]))
      return false;
  return true;
}

qsizetype TSorter::Find(qsizetype I, const char *S, const char *AMessage) const {
  const qsizetype Pos = FText.indexOf(QLatin1String(S), I);
  // A missing end mark is reported at the end of the text, where the search gave up.
  if (Pos < 0)
    Error(N, AMessage);
  return Pos;
}

qsizetype TSorter::ReadName(qsizetype I) const {
  const qsizetype Start = I;
  if (I >= N || !IsNameStart(P[I].unicode()) || P[I] == QLatin1Char(':'))
    Error(I, "Invalid name");
  int Colons = 0;
  while (I < N && IsNameChar(P[I].unicode())) {
    if (P[I] == QLatin1Char(':'))
      ++Colons;
    ++I;
  }
  // Refuses "a:b:c" and "ID:"; the leading colon of ":ID" was refused above. That first check also
  // guarantees that one character has been read, so P[I - 1] lies inside the name.
  if (Colons > 1 || P[I - 1] == QLatin1Char(':'))
    Error(Start, "Invalid qualified name");
  return I;
}

void TSorter::CheckChar(qsizetype &I) const {
  const char16_t C = P[I].unicode();
  if (C < 0x20) {
    if (C != '\t' && C != '\n' && C != '\r')
      Error(I, "Invalid character");
  } else if (C >= 0xD800 && C <= 0xDBFF) {
    if (I + 1 >= N || P[I + 1].unicode() < 0xDC00 || P[I + 1].unicode() > 0xDFFF)
      Error(I, "Invalid character");
    ++I;
  } else if ((C >= 0xDC00 && C <= 0xDFFF) || C == 0xFFFE || C == 0xFFFF) {
    Error(I, "Invalid character");
  }
}

qsizetype TSorter::CheckReference(qsizetype I) const {
  // I stands on "&"; returns the position after ";".
  const qsizetype Start = I++;
  if (I < N && P[I] == QLatin1Char('#')) {
    ++I;
    // Only a small "x" marks hexadecimal; in "&#X41;" the "X" fails as a digit. "&#x41;" gives 4 *
    // 16 + 1 = 65.
    const bool Hex = I < N && P[I] == QLatin1Char('x');
    if (Hex)
      ++I;
    uint Value = 0;
    qsizetype Digits = 0;
    for (; I < N && P[I] != QLatin1Char(';'); ++I, ++Digits) {
      const char16_t C = P[I].unicode();
      int D = -1;
      if (C >= '0' && C <= '9')
        D = C - '0';
      else if (Hex && C >= 'a' && C <= 'f')
        D = C - 'a' + 10;
      else if (Hex && C >= 'A' && C <= 'F')
        D = C - 'A' + 10;
      if (D < 0 || Digits > 8)
        Error(Start, "Invalid character reference");
      Value = Value * (Hex ? 16 : 10) + uint(D);
    }
    if (I >= N || Digits == 0)
      Error(Start, "Invalid character reference");
    const bool Valid = Value == 0x9 || Value == 0xA || Value == 0xD || (Value >= 0x20 && Value <= 0xD7FF) ||
                       (Value >= 0xE000 && Value <= 0xFFFD) || (Value >= 0x10000 && Value <= 0x10FFFF);
    if (!Valid)
      Error(Start, "Invalid character reference");
    return I + 1;
  }
  // The semicolon is part of the comparison, so "&lt" without it fails. With document type
  // declarations refused, a document has no way to declare further entities.
  static const char *const Entities[] = {"lt;", "gt;", "amp;", "apos;", "quot;"};
  for (const char *E : Entities)
    if (StartsWith(I, E))
      return I + qsizetype(qstrlen(E));
  Error(Start, "Undefined entity");
}

bool TSorter::CheckText(qsizetype I, qsizetype AEnd, bool AInAttribute) const {
  bool Blank = true;
  while (I < AEnd) {
    const char16_t C = P[I].unicode();
    if (C == '&') {
      I = CheckReference(I);
      // A reference counts as content even when it stands for a space, so "&#32;" is kept where
      // plain blanks are dropped.
      Blank = false;
      continue;
    }
    if (C == '<')
      Error(I, "Unexpected '<'");
    if (!AInAttribute && C == '>' && I >= 2 && P[I - 1] == QLatin1Char(']') && P[I - 2] == QLatin1Char(']'))
      Error(I, "Sequence ']]>' not allowed in content");
    if (!IsSpace(C))
      Blank = false;
    CheckChar(I);
    ++I;
  }
  return Blank;
}

void TSorter::CheckPrefix(QStringView AName, qsizetype APos, bool AAttribute) const {
  const qsizetype Colon = AName.indexOf(QLatin1Char(':'));
  if (Colon < 0)
    return;
  const QStringView Prefix = AName.left(Colon);
  // These two need no declaration: "xml" is bound by the standard, and "xmlns" is what declares
  // the others.
  if (Prefix == u"xml" || (AAttribute && Prefix == u"xmlns"))
    return;
  for (auto It = FPrefixes.rbegin(); It != FPrefixes.rend(); ++It)
    if (*It == Prefix)
      return;
  Error(APos, "Namespace prefix not declared");
}

int TSorter::AddNode(int AParent, TSrcNode::TKind AKind, qsizetype ABegin, qsizetype AEnd) {
  const int I = int(FNodes.size());
  FNodes.emplace_back();
  TSrcNode &Node = FNodes.back();
  Node.Kind = AKind;
  Node.Begin = qint32(ABegin);
  Node.End = qint32(AEnd);
  if (AParent >= 0) {
    // Taken only after emplace_back, which may move the array and leave an earlier reference
    // dangling. LastChild lets the node be linked at the end without a walk, which keeps the
    // children in source order.
    TSrcNode &Parent = FNodes[size_t(AParent)];
    if (Parent.LastChild >= 0)
      FNodes[size_t(Parent.LastChild)].Next = I;
    else
      Parent.FirstChild = I;
    Parent.LastChild = I;
    ++Parent.ChildCount;
  }
  return I;
}

void TSorter::Parse() {
  // Node positions are stored in 32 bits, so the length has to fit.
  if (N >= INT_MAX)
    Error(0, "Document too large");
  // Every node but text starts with "<", and text stands between tags.
  FNodes.reserve(size_t(FText.count(QLatin1Char('<'))) + 16);
  // The prefix count lets an end tag drop exactly the prefixes its element declared.
  std::vector<std::pair<int, size_t>> Open; // element, prefix count before it
  qsizetype I = 0;
  if (N > 0 && P[0].unicode() == 0xFEFF)
    ++I;
  bool RootClosed = false;

  while (I < N) {
    const int Current = Open.empty() ? -1 : Open.back().first;
    if (P[I] != QLatin1Char('<')) {
      // Character data up to the next tag.
      qsizetype E = I;
      while (E < N && P[E] != QLatin1Char('<'))
        ++E;
      const bool Blank = CheckText(I, E, false);
      // Blank text gets no node, so the layout between re-ordered children is not written out.
      // Inside an element that is copied whole it survives, as part of the copied range.
      if (!Blank) {
        if (Current < 0)
          Error(I, RootClosed ? "Extra content at the end of the document" : "Start tag expected");
        AddNode(Current, TSrcNode::skText, I, E);
      }
      I = E;
      continue;
    }
    if (StartsWith(I, "<!--")) {
      const qsizetype E = Find(I + 4, "-->", "Unterminated comment") + 3;
      const qsizetype Dashes = FText.indexOf(QLatin1String("--"), I + 4);
      // E - 3 is where the closing "-->" begins, so only an earlier "--" is an error. "<!---->"
      // passes, while "<!--a--->" fails, as its first "--" stands one character before the end
      // mark.
      if (Dashes >= 0 && Dashes < E - 3)
        Error(I, "'--' not allowed in a comment");
      for (qsizetype K = I + 4; K < E - 3; ++K)
        CheckChar(K);
      // Comments and processing instructions outside the root are checked but get no node, so they
      // do not reach the output.
      if (Current >= 0)
        AddNode(Current, TSrcNode::skComment, I, E);
      I = E;
      continue;
    }
    if (StartsWith(I, "<![CDATA[")) {
      if (Current < 0)
        Error(I, "CDATA section outside the root element");
      const qsizetype E = Find(I + 9, "]]>", "Unterminated CDATA section") + 3;
      for (qsizetype K = I + 9; K < E - 3; ++K)
        CheckChar(K);
      AddNode(Current, TSrcNode::skCData, I, E);
      I = E;
      continue;
    }
    if (StartsWith(I, "<?")) {
      const qsizetype NameEnd = ReadName(I + 2);
      const QStringView Target = FText.mid(I + 2, NameEnd - I - 2);
      if (Target.compare(u"xml", Qt::CaseInsensitive) == 0 && I > 0 &&
          !(I == 1 && P[0].unicode() == 0xFEFF))
        Error(I, "XML declaration not at the start of the document");
      const qsizetype E = Find(NameEnd, "?>", "Unterminated processing instruction") + 2;
      if (Current >= 0)
        AddNode(Current, TSrcNode::skPI, I, E);
      I = E;
      continue;
    }
    // Comments and CDATA sections were taken above, so anything still starting with "<!" ends
    // here. Moving this test up would refuse them too.
    if (StartsWith(I, "<!"))
      Error(I, "Document type declarations are not supported");

    if (StartsWith(I, "</")) {
      if (Current < 0)
        Error(I, "Unexpected end tag");
      const qsizetype NameEnd = ReadName(I + 2);
      TSrcNode &Node = FNodes[size_t(Current)];
      if (FText.mid(I + 2, NameEnd - I - 2) != NameOf(Node))
        Error(I, "Opening and ending tag mismatch");
      const qsizetype E = SkipSpace(NameEnd);
      if (E >= N || P[E] != QLatin1Char('>'))
        Error(E, "Expected '>'");
      // The end is known only now; the start tag left it at 0.
      Node.End = qint32(E + 1);
      FPrefixes.resize(Open.back().second);
      Open.pop_back();
      if (Open.empty())
        RootClosed = true;
      I = E + 1;
      continue;
    }

    // A start tag.
    if (RootClosed)
      Error(I, "Extra content at the end of the document");
    const qsizetype NameEnd = ReadName(I + 1);
    const int Node = AddNode(Current, TSrcNode::skElement, I, 0);
    FNodes[size_t(Node)].NameLength = qint32(NameEnd - I - 1);
    // Taken before the attributes are read, so that this element's own declarations are dropped
    // with it.
    const size_t PrefixMark = FPrefixes.size();
    std::vector<std::pair<qsizetype, qsizetype>> Attrs; // name begin, end
    qsizetype K = NameEnd;
    for (;;) {
      const qsizetype S = SkipSpace(K);
      if (S >= N)
        Error(S, "Unterminated start tag");
      if (P[S] == QLatin1Char('>') || (P[S] == QLatin1Char('/') && S + 1 < N && P[S + 1] == QLatin1Char('>'))) {
        K = S;
        break;
      }
      // No blank was skipped, so the name would touch what came before it, as in a="1"b="2".
      if (S == K)
        Error(S, "Expected white space before an attribute");
      const qsizetype AEnd = ReadName(S);
      const QStringView AName = FText.mid(S, AEnd - S);
      for (const auto &[B, E] : Attrs)
        if (FText.mid(B, E - B) == AName)
          Error(S, "Attribute redefined");
      Attrs.emplace_back(S, AEnd);
      qsizetype Q = SkipSpace(AEnd);
      if (Q >= N || P[Q] != QLatin1Char('='))
        Error(Q, "Expected '='");
      Q = SkipSpace(Q + 1);
      if (Q >= N || (P[Q] != QLatin1Char('"') && P[Q] != QLatin1Char('\'')))
        Error(Q, "Expected a quoted attribute value");
      const QChar Quote = P[Q];
      qsizetype VEnd = Q + 1;
      while (VEnd < N && P[VEnd] != Quote)
        ++VEnd;
      if (VEnd >= N)
        Error(Q, "Unterminated attribute value");
      CheckText(Q + 1, VEnd, true);
      // Stores "cac" for "xmlns:cac". A plain "xmlns" is not stored, since CheckPrefix lets names
      // without a prefix through.
      if (AName.startsWith(u"xmlns:"))
        FPrefixes.push_back(AName.mid(6));
      K = VEnd + 1;
    }
    // Waits until the attributes are read, because an element may use a prefix that it declares
    // itself, in any attribute position.
    CheckPrefix(FText.mid(I + 1, NameEnd - I - 1), I + 1, false);
    for (const auto &[B, E] : Attrs)
      CheckPrefix(FText.mid(B, E - B), B, true);
    // An empty element ends with its start tag: it never goes on the stack, its prefixes go at
    // once, and as the root it closes the document.
    if (P[K] == QLatin1Char('/')) {
      FNodes[size_t(Node)].TagEnd = qint32(K + 2);
      FNodes[size_t(Node)].End = qint32(K + 2);
      FPrefixes.resize(PrefixMark);
      if (Current < 0)
        RootClosed = true;
    } else {
      FNodes[size_t(Node)].TagEnd = qint32(K + 1);
      Open.emplace_back(Node, PrefixMark);
    }
    if (Current < 0) {
      if (FRoot >= 0)
        Error(I, "Extra content at the end of the document");
      FRoot = Node;
    }
    I = FNodes[size_t(Node)].TagEnd;
  }
  if (!Open.empty())
    Error(N, "Premature end of document");
  if (FRoot < 0)
    Error(N, "The document has no root element");
}

// The place of a child in its parent's table: a cac:, cbc: or ext: element whose local
// name the table lists; INT_MAX for everything else.
int ChildRank(QStringView AName, bool AElement, const TSiralamaSet &ASet, const TSiralama *ATable) {
  // The prefix with its colon takes four characters, so a longer name is needed for a local part
  // to remain: "cbc:ID" is looked up as "ID".
  if (!ATable || !AElement || AName.size() <= 4 || !DkEGenelU::HasUBLPrefix(AName))
    return INT_MAX;
  const int R = ATable->RankOfId(ASet.NameId(AName.mid(4)));
  return R < 0 ? INT_MAX : R;
}

void TSorter::AddPiece(QStringView APiece, QStringList &ALines) const {
  qsizetype B = 0;
  for (qsizetype I = 0; I < APiece.size(); ++I) {
    const QChar C = APiece[I];
    if (C != QLatin1Char('\r') && C != QLatin1Char('\n'))
      continue;
    ALines.append(APiece.mid(B, I - B).toString());
    if (C == QLatin1Char('\r') && I + 1 < APiece.size() && APiece[I + 1] == QLatin1Char('\n'))
      ++I;
    B = I + 1;
  }
  // The rest after the last break is added even when empty, so "a\r\nb" gives two lines and "a\n"
  // gives "a" and an empty one.
  ALines.append(APiece.mid(B).toString());
}

void TSorter::SortNode(int ANode, const TSiralama *ATable, QStringList &ALines) const {
  std::vector<std::pair<int, int>> Children; // rank, node
  Children.reserve(size_t(FNodes[size_t(ANode)].ChildCount));
  for (int C = FNodes[size_t(ANode)].FirstChild; C >= 0; C = FNodes[size_t(C)].Next) {
    const TSrcNode &Node = FNodes[size_t(C)];
    Children.emplace_back(ChildRank(NameOf(Node), Node.Kind == TSrcNode::skElement, FTables, ATable), C);
  }
  // Must be stable: repeated elements share a rank, and unlisted ones and comments all have
  // INT_MAX. With A at 0 and B at 1, the source B, comment, A, B comes out as A, B, B, comment,
  // with both B in their old order.
  std::stable_sort(Children.begin(), Children.end(),
                   [](const auto &A, const auto &B) { return A.first < B.first; });

  for (const auto &[Rank, C] : Children) {
    const TSrcNode &Node = FNodes[size_t(C)];
    const TSiralama *Table = nullptr;
    bool Recurse = false;
    // Only listed children are re-ordered inside; the rest are copied as they stand.
    if (Rank != INT_MAX && Node.ChildCount > 0) {
      const QStringView Name = NameOf(Node);
      if (Name.compare(u"ext:UBLExtensions", Qt::CaseInsensitive) != 0) {
        Table = FTables.FindSortList(Name);
        const TSrcNode &First = FNodes[size_t(Node.FirstChild)];
        const bool OnlyText =
            Node.ChildCount == 1 && (First.Kind == TSrcNode::skText || First.Kind == TSrcNode::skCData);
        // Opening an element puts its start tag, content and end tag on separate lines, which
        // would add line breaks to a plain value. So an element holding only text is copied whole,
        // unless its name contains "cac:".
        Recurse = Table && (Name.contains(u"cac:") || !OnlyText);
      }
    }
    if (Recurse) {
      AddPiece(FText.mid(Node.Begin, Node.TagEnd - Node.Begin), ALines);
      SortNode(C, Table, ALines);
      // The end tag is rebuilt from the name, so blanks before its ">" are not carried over.
      QString EndTag;
      EndTag.reserve(Node.NameLength + 3);
      EndTag += QLatin1String("</");
      EndTag += NameOf(Node);
      EndTag += QLatin1Char('>');
      ALines.append(EndTag);
    } else {
      AddPiece(FText.mid(Node.Begin, Node.End - Node.Begin), ALines);
    }
  }
}

void TSorter::Write(const QString &ARootStart, const QString &ARootEnd, QStringList &ALines) const {
  ALines.reserve(ALines.size() + qsizetype(FNodes.size()) + 3);
  ALines.append(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
  ALines.append(ARootStart);
  // Only the children of the source root are written; its own tags give way to the two given ones.
  // If its name has no table, all children rank INT_MAX and are copied in source order.
  SortNode(FRoot, FTables.FindSortList(NameOf(FNodes[size_t(FRoot)])), ALines);
  ALines.append(ARootEnd);
}

} // namespace

namespace DkUBLSiralama {

// ---------------------------------------------------------------------------------------
// Writing in order

namespace {
const QLatin1String sCRLF("\r\n");

// The qualified name of the tag that begins at ABegin ("<cac:Party>" -> "cac:Party").
QStringView TagName(const QString &AText, qsizetype ABegin) {
  // The result is a view into AText, so it must be used before that text is changed.
  qsizetype I = ABegin + 1;
  if (I < AText.size() && AText[I] == QLatin1Char('/'))
    ++I;
  qsizetype E = I;
  while (E < AText.size()) {
    const char16_t C = AText[E].unicode();
    if (C == ' ' || C == '>' || C == '/' || C == '\t' || C == '\r' || C == '\n')
      break;
    ++E;
  }
  return QStringView(AText).mid(I, E - I);
}
} // namespace

void TOrderedText::Begin(const TSiralamaSet &ATables, const QString &ARootStart) {
  FTables = &ATables;
  FText.resize(0);
  // Finish gives the buffer away, so room is set aside by the length of the last text plus 4096. A
  // next text of similar length then grows without being moved.
  FText.reserve(FLastSize + 4096);
  FText += QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  FText += sCRLF;
  const qsizetype Root = FText.size();
  FText += ARootStart;
  FText += sCRLF;
  if (FFrames.empty())
    FFrames.resize(16);
  TFrame &F = FFrames[0];
  F.Table = ATables.FindSortList(TagName(FText, Root));
  // Set even when the root has no table; the children then all rank INT_MAX and PutInOrder leaves
  // them alone.
  F.Ordered = true;
  F.Children.clear();
  FDepth = 1;
}

void TOrderedText::Line(qsizetype ABegin, TLine AKind) {
  if (AKind == lnEnd) {
    // The start of the end tag is also where the last child stops, so it closes that child's
    // range.
    PutInOrder(FFrames[size_t(--FDepth)], ABegin);
    return;
  }
  // The line's tag must already be in FText at ABegin, since its name is read from there.
  const QStringView Name = TagName(FText, ABegin);
  TFrame &Parent = FFrames[size_t(FDepth - 1)];
  // Under a parent that is not ordered, the rank is INT_MAX, which also leaves this child without
  // a table. A whole subtree is thus left as written.
  const int Rank = Parent.Ordered ? ChildRank(Name, true, *FTables, Parent.Table) : INT_MAX;
  Parent.Children.emplace_back(Rank, ABegin);
  if (AKind == lnElement)
    return;
  // The sort re-orders a child's own children only when its parent's table lists it
  // and it has a table itself; never those of ext:UBLExtensions.
  const TSiralama *Table = Rank != INT_MAX && Name.compare(u"ext:UBLExtensions", Qt::CaseInsensitive) != 0
                               ? FTables->FindSortList(Name)
                               : nullptr;
  // Growing may move the frames, so Parent must not be used from here on. The frames are kept and
  // reused at the same depth.
  if (size_t(FDepth) == FFrames.size())
    FFrames.resize(FFrames.size() * 2);
  TFrame &F = FFrames[size_t(FDepth++)];
  F.Table = Table;
  F.Ordered = Table != nullptr;
  F.Children.clear();
}

// Inner elements close before outer ones, so a child's text is already in order when it is moved
// as a block. The rearranging keeps the total length, so positions noted in the outer frames stay
// right.
void TOrderedText::PutInOrder(TFrame &AFrame, qsizetype AEnd) {
  const auto &C = AFrame.Children;
  if (!AFrame.Ordered || C.size() < 2)
    return;
  bool InOrder = true;
  for (size_t I = 1; I < C.size() && InOrder; ++I)
    InOrder = C[I - 1].first <= C[I].first;
  // Children already in order cost one pass and no copying.
  if (InOrder)
    return;
  FOrder.resize(C.size());
  for (size_t I = 0; I < C.size(); ++I)
    FOrder[I] = int(I);
  std::stable_sort(FOrder.begin(), FOrder.end(),
                   [&C](int A, int B) { return C[size_t(A)].first < C[size_t(B)].first; });
  const qsizetype Begin = C.front().second;
  FScratch.resize(0);
  FScratch.reserve(AEnd - Begin);
  // A child runs from its own start to the start of the next one in the text. Ranks 2, 0, 1 at
  // 100, 140 and 170 with AEnd 200 are copied as 140-170, 170-200, 100-140, then put back over
  // 100-200.
  for (int I : FOrder) {
    const qsizetype From = C[size_t(I)].second;
    const qsizetype To = size_t(I) + 1 < C.size() ? C[size_t(I) + 1].second : AEnd;
    FScratch.append(FText.constData() + From, To - From);
  }
  std::copy(FScratch.cbegin(), FScratch.cend(), FText.begin() + Begin);
}

QString TOrderedText::Finish(const QString &ARootEnd) {
  // Only the root's children are put in order here, so elements opened by Line must have had their
  // lnEnd before this call.
  PutInOrder(FFrames[0], FText.size());
  FDepth = 0;
  FText += ARootEnd;
  FLastSize = FText.size();
  // The buffer leaves with the result, so Begin must run before more lines are added.
  return std::move(FText);
}

void SortLines(QStringView AText, const TSiralamaSet &ATables, const QString &ARootStart, const QString &ARootEnd,
               QStringList &ALines) {
  TSorter S(AText, ATables);
  // A malformed text throws here, before ALines is touched. On success the lines are added after
  // those already in the list.
  S.Parse();
  S.Write(ARootStart, ARootEnd, ALines);
}

QString SortText(QStringView AText, const TSiralamaSet &ATables, const QString &ARootStart,
                 const QString &ARootEnd) {
  QStringList Lines;
  SortLines(AText, ATables, ARootStart, ARootEnd, Lines);
  // Line breaks inside copied pieces were split off as well, so a lone "\n" in the source also
  // comes out as CRLF. None follows the last line.
  return Lines.join(QLatin1String("\r\n"));
}

} // namespace DkUBLSiralama
