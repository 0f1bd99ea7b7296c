/*
 * Turns XML text into a tree of editable nodes and writes the tree back as text. Loading stores
 * the raw text, then a stream parse builds a new tree aside and swaps it in only when the whole
 * text was accepted. Writing walks the current tree recursively, so edits show up in XMLText,
 * while SaveToFile and XMLDoc work from the stored text. Nodes are owned by their parent through
 * the component ownership and the root by the document, so replacing the root frees the whole tree
 * and leaves earlier node pointers dangling.
 */
#include "dklib/edoc/ubl/DkXMLClass.h"

#include "dklib/edoc/common/DkEGenelU.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"

#include <QFile>
#include <QXmlStreamReader>

#include <vector>

namespace {

// "cbc:ID" -> prefix "cbc", name "ID".
void SplitName(QStringView AQualifiedName, QString &APrefix, QString &AName) {
  // Only the first colon splits: "a:b:c" gives prefix "a" and name "b:c".
  const qsizetype Colon = AQualifiedName.indexOf(QLatin1Char(':'));
  if (Colon < 0) {
    APrefix.clear();
    AName = AQualifiedName.toString();
  } else {
    APrefix = AQualifiedName.left(Colon).toString();
    AName = AQualifiedName.mid(Colon + 1).toString();
  }
}

// A CDATA section cannot hold "]]>": such a run is split over two sections.
QString CDataSection(const QString &S) {
  // "a]]>b" becomes "<![CDATA[a]]]]><![CDATA[>b]]>": the first section ends after "]]" and the
  // second begins with ">", so neither holds the closing mark.
  QString V = S;
  V.replace(QLatin1String("]]>"), QLatin1String("]]]]><![CDATA[>"));
  return QLatin1String("<![CDATA[") + V + QLatin1String("]]>");
}

// A prefix of blanks counts as none. A name that already holds its prefix, as AddAttributes
// allows, is written as it stands.
QString TagName(const TDkXMLNode *N) {
  return N->NodePrefix.trimmed().isEmpty() ? N->NodeName : N->NodePrefix + QLatin1Char(':') + N->NodeName;
}

bool IsBlankText(const QString &S) { return S.trimmed().isEmpty(); }

// One parsed item below an element while the tree is read.
struct TParsedItem {
  // Node is set for pkElement only; the other kinds carry Text and get their node at the end tag,
  // if they need one.
  enum TKind { pkElement, pkText, pkCData, pkComment, pkPI } Kind;
  TDkXMLNode *Node = nullptr; // elements (already created)
  QString Text;
  QString Target; // processing instructions
};

} // namespace

// ---------------------------------------------------------------------------------------
// TDkXMLNode

TDkXMLNode::TDkXMLNode(TComponent *AOwner) : QObject(nullptr), TComponent(AOwner) {}

// The children and attributes go with the owned components, last first.
TDkXMLNode::~TDkXMLNode() = default;

// AList must be this node's ChildNodes or Attributes. Index is taken before the append, so it
// equals the position in that list.
TDkXMLNode *TDkXMLNode::NewNode(QList<TDkXMLNode *> &AList) {
  auto *N = new TDkXMLNode(this);
  N->FParent = this;
  N->DkXMLClass = DkXMLClass;
  N->Index = int(AList.size());
  AList.append(N);
  return N;
}

TDkXMLNode *TDkXMLNode::AddChild(const QString &ANodeName, const QString &ANodeValue,
                                 const QString &ANodePrefix, int ANodeType) {
  TDkXMLNode *N = NewNode(ChildNodes);
  N->NodeName = ANodeName;
  N->NodeValue = ANodeValue;
  N->NodePrefix = ANodePrefix;
  N->NodeType = quint8(ANodeType);
  return N;
}

TDkXMLNode *TDkXMLNode::AddChild1(const QString &ANodeName, const QString &ANodeValue) {
  // Without a document the child gets no prefix and type 1. Type 4 is only a mark here: WriteNode
  // wraps a value by the document's CData flag, not by this type.
  const bool UseCData = DkXMLClass && DkXMLClass->CData;
  return AddChild(ANodeName, ANodeValue, DkXMLClass ? DkXMLClass->Prefix : QString(), UseCData ? 4 : 1);
}

TDkXMLNode *TDkXMLNode::AddAttributes(const QString &ANodeName, const QString &ANodeValue) {
  TDkXMLNode *N = NewNode(Attributes);
  // The name is not split, so "xmlns:ds" is found under that full name here, whereas an attribute
  // read by Parse is found under "ds".
  N->NodeName = ANodeName;
  N->NodeValue = ANodeValue;
  N->NodeType = 1;
  return N;
}

// The result is never null, so a loop climbing the tree must stop when a node returns itself.
TDkXMLNode *TDkXMLNode::ParentNode() { return FParent ? FParent : this; }

TDkXMLNode *TDkXMLNode::FindNode(const QString &ANodeName) const {
  for (TDkXMLNode *N : ChildNodes)
    if (N->NodeName.compare(ANodeName, Qt::CaseInsensitive) == 0)
      return N;
  return nullptr;
}

TDkXMLNode *TDkXMLNode::FindNodeAttributes(const QString &ANodeName) const {
  for (TDkXMLNode *N : Attributes)
    if (N->NodeName.compare(ANodeName, Qt::CaseInsensitive) == 0)
      return N;
  return nullptr;
}

TDkXMLNode *TDkXMLNode::FindNodeAll(const QString &ANodeName) {
  // The node itself is tested first, so a search can return its own starting point. Attributes are
  // not searched.
  if (NodeName.compare(ANodeName, Qt::CaseInsensitive) == 0)
    return this;
  for (TDkXMLNode *N : ChildNodes)
    if (TDkXMLNode *Found = N->FindNodeAll(ANodeName))
      return Found;
  return nullptr;
}

TDkXMLNode *TDkXMLNode::FindNodeParent(const QStringList &ANodeName) {
  TDkXMLNode *N = this;
  for (const QString &Name : ANodeName) {
    // Each step takes the first match and does not go back: if the first "Party" lacks the next
    // name, the result is nullptr even when a second "Party" has it.
    N = N->FindNode(Name);
    if (!N)
      return nullptr;
  }
  return N;
}

TDkXMLNode *TDkXMLNode::GetChildNode(int AIndex) const {
  if (AIndex < 0 || AIndex >= ChildNodes.size())
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(AIndex));
  return ChildNodes.at(AIndex);
}

TDkXMLNode *TDkXMLNode::GetAttribute(int AIndex) const {
  if (AIndex < 0 || AIndex >= Attributes.size())
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(AIndex));
  return Attributes.at(AIndex);
}

// ---------------------------------------------------------------------------------------
// TDkXMLClass

TDkXMLClass::TDkXMLClass(TComponent *AOwner) : QObject(nullptr), TComponent(AOwner) { Clear(); }

TDkXMLClass::~TDkXMLClass() = default;

QDomDocument TDkXMLClass::XMLDoc() const {
  QDomDocument D;
  D.setContent(FDocText);
  return D;
}

std::unique_ptr<TDkXMLNode> TDkXMLClass::NewRoot() {
  // The root has no component owner; the unique_ptr alone frees it, and with it every node below.
  auto Root = std::make_unique<TDkXMLNode>();
  Root->RootNode = true;
  Root->DkXMLClass = this;
  return Root;
}

// Only the tree is replaced; the stored text, Version and Encoding stay. The constructor calls
// this so that a root exists from the start.
void TDkXMLClass::Clear() { FRoot = NewRoot(); }

void TDkXMLClass::NewXML(const QString &AMainRootName) {
  // Going through the parser keeps stored text and tree in step, and a name that is not valid XML
  // raises EDkXMLParseError. The line break between the tags becomes the root's value, which
  // WriteNode treats as blank.
  LoadFromText(QStringLiteral("<?xml version=\"%1\" encoding=\"%2\"?>\r\n<%3>\r\n</%3>")
                   .arg(Version, Encoding, AMainRootName));
}

void TDkXMLClass::LoadFromFile(const QString &AFileName) {
  TStringList L;
  L.LoadFromFile(AFileName);
  LoadFromText(L.Text());
}

void TDkXMLClass::LoadFromText(const QString &AText) {
  // Stored before parsing: after a parse error DocumentText gives the refused text while RootNode
  // still gives the previous tree.
  FDocText = AText;
  Parse(AText);
}

void TDkXMLClass::SaveToFile(const QString &AFileName) const {
  QFile F(AFileName);
  if (!F.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(AFileName, F.errorString()));
  F.write(FDocText.toUtf8());
}

void TDkXMLClass::Parse(const QString &AText) {
  QXmlStreamReader R(AText);
  // With this off, qualified names arrive as written and xmlns declarations come as ordinary
  // attributes, so both are kept in the tree. A prefix without a declaration is not an error.
  R.setNamespaceProcessing(false);

  std::unique_ptr<TDkXMLNode> Root = NewRoot();
  // Held aside until the parse succeeds; a declaration that omits a value leaves the current one
  // in force.
  QString NewVersion = Version, NewEncoding = Encoding;

  // The open elements, each with the items read below it so far.
  struct TOpen {
    TDkXMLNode *Node;
    std::vector<TParsedItem> Items;
  };
  std::vector<TOpen> Stack;
  bool RootSeen = false;

  auto AddText = [&](TParsedItem::TKind AKind, const QString &AValue) {
    if (Stack.empty())
      return; // text outside the document element
    auto &Items = Stack.back().Items;
    // Neighbouring text pieces are joined, so that a run delivered in parts still counts as one
    // item at the end tag. CDATA sections stay separate items.
    if (!Items.empty() && Items.back().Kind == AKind && AKind != TParsedItem::pkCData)
      Items.back().Text += AValue;
    else
      Items.push_back({AKind, nullptr, AValue, QString()});
  };

  while (!R.atEnd()) {
    switch (R.readNext()) {
    case QXmlStreamReader::StartDocument:
      if (!R.documentVersion().isEmpty())
        NewVersion = R.documentVersion().toString();
      if (!R.documentEncoding().isEmpty())
        NewEncoding = R.documentEncoding().toString();
      break;
    case QXmlStreamReader::StartElement: {
      TDkXMLNode *N;
      if (Stack.empty()) {
        if (RootSeen)
          break; // the reader reports a second root as an error
        RootSeen = true;
        N = Root.get();
      } else {
        // NewNode would append to ChildNodes at once; the place is given only at the end tag, when
        // it is known which blank runs drop out. Ownership by the parent means a failed parse
        // frees this node too.
        N = new TDkXMLNode(Stack.back().Node); // owned; placed in ChildNodes at its end
        N->FParent = Stack.back().Node;
        N->DkXMLClass = this;
        Stack.back().Items.push_back({TParsedItem::pkElement, N, QString(), QString()});
      }
      SplitName(R.qualifiedName(), N->NodePrefix, N->NodeName);
      N->NodeType = 1;
      for (const QXmlStreamAttribute &A : R.attributes()) {
        TDkXMLNode *AN = N->NewNode(N->Attributes);
        SplitName(A.qualifiedName(), AN->NodePrefix, AN->NodeName);
        AN->NodeValue = A.value().toString();
        AN->NodeType = 2;
      }
      Stack.push_back({N, {}});
      break;
    }
    case QXmlStreamReader::EndElement: {
      TOpen Open = std::move(Stack.back());
      Stack.pop_back();
      TDkXMLNode *N = Open.Node;
      auto &Items = Open.Items;
      // Blank runs between elements are layout, not content.
      bool HasOther = false;
      for (const TParsedItem &I : Items)
        if (I.Kind != TParsedItem::pkText && I.Kind != TParsedItem::pkCData)
          HasOther = true;
      // A blank run is dropped only when something else stands beside it. "<a> </a>" keeps its
      // space as the value, but a CDATA section between two line breaks is left as the single item
      // and becomes the value.
      if (HasOther || Items.size() > 1)
        std::erase_if(Items, [](const TParsedItem &I) {
          return I.Kind == TParsedItem::pkText && I.Text.trimmed().isEmpty();
        });
      // A single text or CDATA item becomes the element's own value, with no child node. Otherwise
      // each item becomes a child in document order: "x<b/>y" gives "#text", "b", "#text" with
      // Index 0, 1, 2.
      if (Items.size() == 1 && Items[0].Kind == TParsedItem::pkText) {
        N->NodeValue = Items[0].Text;
      } else if (Items.size() == 1 && Items[0].Kind == TParsedItem::pkCData) {
        N->NodeValue = Items[0].Text;
        N->NodeType = 4;
      } else {
        for (TParsedItem &I : Items) {
          if (I.Kind == TParsedItem::pkElement) {
            I.Node->Index = int(N->ChildNodes.size());
            N->ChildNodes.append(I.Node);
            continue;
          }
          TDkXMLNode *C = N->NewNode(N->ChildNodes);
          C->NodeValue = I.Text;
          switch (I.Kind) {
          case TParsedItem::pkText: C->NodeName = QStringLiteral("#text"); C->NodeType = 3; break;
          case TParsedItem::pkCData: C->NodeName = QStringLiteral("#cdata-section"); C->NodeType = 4; break;
          case TParsedItem::pkComment: C->NodeName = QStringLiteral("#comment"); C->NodeType = 8; break;
          case TParsedItem::pkPI: C->NodeName = I.Target; C->NodeType = 7; break;
          default: break;
          }
        }
      }
      break;
    }
    case QXmlStreamReader::Characters:
      AddText(R.isCDATA() ? TParsedItem::pkCData : TParsedItem::pkText, R.text().toString());
      break;
    case QXmlStreamReader::Comment:
      if (!Stack.empty())
        Stack.back().Items.push_back({TParsedItem::pkComment, nullptr, R.text().toString(), QString()});
      break;
    case QXmlStreamReader::ProcessingInstruction:
      if (!Stack.empty())
        Stack.back().Items.push_back({TParsedItem::pkPI, nullptr, R.processingInstructionData().toString(),
                                      R.processingInstructionTarget().toString()});
      break;
    default:
      break;
    }
  }
  // The loop also ends on a reader error, so the check comes here. Throwing before the assignments
  // below leaves tree, Version and Encoding untouched, and the partial tree is freed with Root.
  if (R.hasError() || !RootSeen)
    throw EDkXMLParseError(
        QStringLiteral("%1 (line %2, column %3)")
            .arg(RootSeen ? R.errorString() : QStringLiteral("The document has no root element"))
            .arg(R.lineNumber())
            .arg(R.columnNumber()));
  FRoot = std::move(Root);
  Version = NewVersion;
  Encoding = NewEncoding;
}

QString TDkXMLClass::XMLText() const {
  QString Out = QStringLiteral("<?xml version=\"%1\" encoding=\"%2\"?>\r\n").arg(Version, Encoding);
  WriteNode(FRoot.get(), Out);
  return Out;
}

void TDkXMLClass::WriteNode(const TDkXMLNode *ANode, QString &AOut) const {
  if (!ANode->Visible())
    return;
  // Nodes of mixed content.
  if (ANode->NodeName == QLatin1String("#text")) {
    AOut += DkEGenelU::EscapeXML(ANode->NodeValue) + QLatin1String("\r\n");
    return;
  }
  if (ANode->NodeName == QLatin1String("#cdata-section")) {
    AOut += CDataSection(ANode->NodeValue) + QLatin1String("\r\n");
    return;
  }
  if (ANode->NodeName == QLatin1String("#comment")) {
    AOut += QLatin1String("<!--") + ANode->NodeValue + QLatin1String("-->\r\n");
    return;
  }
  if (ANode->NodeType == 7) {
    AOut += QLatin1String("<?") + ANode->NodeName + QLatin1Char(' ') + ANode->NodeValue + QLatin1String("?>\r\n");
    return;
  }

  const QString Tag = TagName(ANode);
  QString Attrs;
  for (const TDkXMLNode *A : ANode->Attributes)
    Attrs += QLatin1Char(' ') + TagName(A) + QLatin1String("=\"") + DkEGenelU::EscapeXML(A->NodeValue) + QLatin1Char('"');
  const bool Blank = IsBlankText(ANode->NodeValue);
  // Hidden children count as well: an element whose children are all invisible is written as a
  // start and an end tag on two lines, not as an empty tag.
  const bool HasChildren = !ANode->ChildNodes.isEmpty();

  if (!HasChildren) {
    // With CData on, even an empty value gets a section. With it off, a value of "5" gives
    // "<cbc:ID>5</cbc:ID>", and an empty or blank one gives "<cbc:ID/>".
    if (CData)
      AOut += QLatin1Char('<') + Tag + Attrs + QLatin1Char('>') + CDataSection(ANode->NodeValue) +
              QLatin1String("</") + Tag + QLatin1String(">\r\n");
    else if (Blank)
      AOut += QLatin1Char('<') + Tag + Attrs + QLatin1String("/>\r\n");
    else
      AOut += QLatin1Char('<') + Tag + Attrs + QLatin1Char('>') + DkEGenelU::EscapeXML(ANode->NodeValue) +
              QLatin1String("</") + Tag + QLatin1String(">\r\n");
    return;
  }
  // A node with children; a value it also carries leads its content.
  AOut += QLatin1Char('<') + Tag + Attrs + QLatin1Char('>');
  // Skipping a blank value keeps the line break that NewXML leaves in the root from adding an
  // empty line once children are added.
  if (!Blank)
    AOut += CData ? CDataSection(ANode->NodeValue) : DkEGenelU::EscapeXML(ANode->NodeValue);
  AOut += QLatin1String("\r\n");
  for (const TDkXMLNode *C : ANode->ChildNodes)
    WriteNode(C, AOut);
  AOut += QLatin1String("</") + Tag + QLatin1String(">\r\n");
}
