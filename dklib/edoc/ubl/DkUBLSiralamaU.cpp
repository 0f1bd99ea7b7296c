#include "dklib/edoc/ubl/DkUBLSiralamaU.h"

#include "dklib/edoc/common/DkEGenelU.h"

#include <QXmlStreamReader>

#include <algorithm>
#include <climits>

void TSiralama::BuildRanks() {
  FRanks.clear();
  FRanks.reserve(List.Count());
  for (int I = 0; I < List.Count(); ++I) {
    const QString Key = List.Get(I).toUpper();
    if (!FRanks.contains(Key))
      FRanks.insert(Key, I);
  }
}

TSiralamaSet::TSiralamaSet(const char *ARootName, const char *ARootList) {
  int Count = 0;
  const DkUBLSiralama::TAggregate *Aggregates = DkUBLSiralama::AggregateTables(Count);
  FTables.reserve(size_t(Count) + 1);
  FIndex.reserve(Count + 1);
  AddTable(QString::fromLatin1(ARootName), ARootList);
  for (int I = 0; I < Count; ++I)
    AddTable(QString::fromLatin1(Aggregates[I].Name),
             DkUBLSiralama::ChildList(Aggregates[I].ListIndex));
}

void TSiralamaSet::AddTable(const QString &AName, const char *AChildren) {
  auto T = std::make_unique<TSiralama>();
  T->Name = AName;
  const QStringList Children = QString::fromLatin1(AChildren).split(QLatin1Char(','));
  for (const QString &C : Children)
    T->List.Add(C);
  T->BuildRanks();
  const QString Key = AName.toUpper();
  if (!FIndex.contains(Key))
    FIndex.insert(Key, T.get());
  FTables.push_back(std::move(T));
}

const TSiralama *TSiralamaSet::FindSortList(const QString &AName) const {
  const qsizetype Colon = AName.indexOf(QLatin1Char(':'));
  return FindUpper((Colon >= 0 ? AName.mid(Colon + 1) : AName).toUpper());
}

const TSiralamaSet &TSiralamaSet::Invoice() {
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

// One node of the source text. Elements keep their place in the source so that what
// is not re-ordered is copied exactly as written.
struct TSrcNode {
  enum TKind : quint8 { skElement, skText, skCData, skComment, skPI } Kind = skElement;
  int Parent = -1;
  int FirstChild = -1;
  int LastChild = -1;
  int Next = -1;
  int ChildCount = 0;     // children that carry content (blank text is layout)
  qsizetype Begin = 0;    // elements: "<" of the start tag
  qsizetype TagEnd = 0;   // elements: after the ">" of the start tag
  qsizetype End = 0;      // elements: after the end tag
  QString Name;           // elements: qualified name; PIs: target
  QString Value;          // text, CDATA, comment, PI data
};

class TSorter {
public:
  TSorter(const QString &AText, const TSiralamaSet &ATables) : FText(AText), FTables(ATables) {}

  void Parse();
  void Write(const QString &ARootStart, const QString &ARootEnd, QString &AOut);

private:
  int AddNode(int AParent, TSrcNode::TKind AKind);
  void SortNode(int ANode, const TSiralama *ATable, QString &AOut);
  void WriteItem(const TSrcNode &N, QString &AOut) const;

  const QString &FText;
  const TSiralamaSet &FTables;
  std::vector<TSrcNode> FNodes;
  int FRoot = -1;
};

int TSorter::AddNode(int AParent, TSrcNode::TKind AKind) {
  const int I = int(FNodes.size());
  FNodes.emplace_back();
  TSrcNode &N = FNodes.back();
  N.Kind = AKind;
  N.Parent = AParent;
  if (AParent >= 0) {
    TSrcNode &P = FNodes[size_t(AParent)];
    if (P.LastChild >= 0)
      FNodes[size_t(P.LastChild)].Next = I;
    else
      P.FirstChild = I;
    P.LastChild = I;
    ++P.ChildCount;
  }
  return I;
}

void TSorter::Parse() {
  QXmlStreamReader R(FText);
  FNodes.reserve(size_t(FText.size() / 24));
  int Current = -1;
  while (!R.atEnd()) {
    switch (R.readNext()) {
    case QXmlStreamReader::StartElement: {
      const int I = AddNode(Current, TSrcNode::skElement);
      TSrcNode &N = FNodes[size_t(I)];
      N.TagEnd = R.characterOffset();
      // Attribute values hold no "<": the last one before the tag's end opens it.
      qsizetype B = N.TagEnd - 1;
      while (B > 0 && FText.at(B) != QLatin1Char('<'))
        --B;
      N.Begin = B;
      N.Name = R.qualifiedName().toString();
      if (Current < 0)
        FRoot = I;
      Current = I;
      break;
    }
    case QXmlStreamReader::EndElement:
      FNodes[size_t(Current)].End = R.characterOffset();
      Current = FNodes[size_t(Current)].Parent;
      break;
    case QXmlStreamReader::Characters: {
      if (Current < 0)
        break;
      const bool CData = R.isCDATA();
      if (!CData && R.isWhitespace())
        break;
      TSrcNode *Last = FNodes[size_t(Current)].LastChild >= 0 ? &FNodes[size_t(FNodes[size_t(Current)].LastChild)] : nullptr;
      if (!CData && Last && Last->Kind == TSrcNode::skText) {
        Last->Value += R.text();
        break;
      }
      const int I = AddNode(Current, CData ? TSrcNode::skCData : TSrcNode::skText);
      FNodes[size_t(I)].Value = R.text().toString();
      break;
    }
    case QXmlStreamReader::Comment:
      if (Current >= 0)
        FNodes[size_t(AddNode(Current, TSrcNode::skComment))].Value = R.text().toString();
      break;
    case QXmlStreamReader::ProcessingInstruction:
      if (Current >= 0) {
        const int I = AddNode(Current, TSrcNode::skPI);
        FNodes[size_t(I)].Name = R.processingInstructionTarget().toString();
        FNodes[size_t(I)].Value = R.processingInstructionData().toString();
      }
      break;
    default:
      break;
    }
  }
  if (R.hasError())
    throw EDkXMLParseError(QStringLiteral("%1 (line %2, column %3)")
                               .arg(R.errorString())
                               .arg(R.lineNumber())
                               .arg(R.columnNumber()));
  if (FRoot < 0)
    throw EDkXMLParseError(QStringLiteral("The document has no root element"));
}

void TSorter::WriteItem(const TSrcNode &N, QString &AOut) const {
  switch (N.Kind) {
  case TSrcNode::skElement:
    AOut += QStringView(FText).mid(N.Begin, N.End - N.Begin);
    break;
  case TSrcNode::skText:
    AOut += N.Value.toHtmlEscaped();
    break;
  case TSrcNode::skCData: {
    QString V = N.Value;
    V.replace(QLatin1String("]]>"), QLatin1String("]]]]><![CDATA[>"));
    AOut += QLatin1String("<![CDATA[") + V + QLatin1String("]]>");
    break;
  }
  case TSrcNode::skComment:
    AOut += QLatin1String("<!--") + N.Value + QLatin1String("-->");
    break;
  case TSrcNode::skPI:
    AOut += QLatin1String("<?") + N.Name + QLatin1Char(' ') + N.Value + QLatin1String("?>");
    break;
  }
  AOut += QLatin1String("\r\n");
}

// The place of a child in its parent's table: a cac:, cbc: or ext: element whose local
// name the table lists; INT_MAX for everything else.
int ChildRank(const TSrcNode &N, const TSiralama *ATable) {
  if (!ATable || N.Kind != TSrcNode::skElement || N.Name.size() <= 4 || N.Name.at(3) != QLatin1Char(':'))
    return INT_MAX;
  const QStringView Prefix = QStringView(N.Name).left(3);
  if (Prefix.compare(u"cac", Qt::CaseInsensitive) != 0 && Prefix.compare(u"cbc", Qt::CaseInsensitive) != 0 &&
      Prefix.compare(u"ext", Qt::CaseInsensitive) != 0)
    return INT_MAX;
  const int R = ATable->Rank(N.Name.mid(4).toUpper());
  return R < 0 ? INT_MAX : R;
}

void TSorter::SortNode(int ANode, const TSiralama *ATable, QString &AOut) {
  std::vector<std::pair<int, int>> Children; // rank, node
  Children.reserve(size_t(FNodes[size_t(ANode)].ChildCount));
  for (int C = FNodes[size_t(ANode)].FirstChild; C >= 0; C = FNodes[size_t(C)].Next)
    Children.emplace_back(ChildRank(FNodes[size_t(C)], ATable), C);
  std::stable_sort(Children.begin(), Children.end(),
                   [](const auto &A, const auto &B) { return A.first < B.first; });

  for (const auto &[Rank, C] : Children) {
    const TSrcNode &N = FNodes[size_t(C)];
    const TSiralama *Table = nullptr;
    bool Recurse = false;
    // Only listed children are re-ordered inside; the rest are copied as they stand.
    if (Rank != INT_MAX && N.ChildCount > 0 &&
        N.Name.compare(QLatin1String("ext:UBLExtensions"), Qt::CaseInsensitive) != 0) {
      Table = FTables.FindSortList(N.Name);
      const TSrcNode &First = FNodes[size_t(N.FirstChild)];
      const bool OnlyText =
          N.ChildCount == 1 && (First.Kind == TSrcNode::skText || First.Kind == TSrcNode::skCData);
      Recurse = Table && (N.Name.contains(QLatin1String("cac:")) || !OnlyText);
    }
    if (Recurse) {
      AOut += QStringView(FText).mid(N.Begin, N.TagEnd - N.Begin);
      AOut += QLatin1String("\r\n");
      SortNode(C, Table, AOut);
      AOut += QLatin1String("</") + N.Name + QLatin1String(">\r\n");
    } else {
      WriteItem(N, AOut);
    }
  }
}

void TSorter::Write(const QString &ARootStart, const QString &ARootEnd, QString &AOut) {
  AOut.reserve(FText.size() + ARootStart.size() + 1024);
  AOut += QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");
  AOut += ARootStart;
  AOut += QLatin1String("\r\n");
  SortNode(FRoot, FTables.FindSortList(FNodes[size_t(FRoot)].Name), AOut);
  AOut += ARootEnd;
}

} // namespace

namespace DkUBLSiralama {

QString SortText(const QString &AText, const TSiralamaSet &ATables, const QString &ARootStart,
                 const QString &ARootEnd) {
  TSorter S(AText, ATables);
  S.Parse();
  QString Out;
  S.Write(ARootStart, ARootEnd, Out);
  return Out;
}

} // namespace DkUBLSiralama
