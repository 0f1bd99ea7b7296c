#pragma once
// TDkXMLClass: a small editable XML tree. A text or file is parsed and copied into
// TDkXMLNode objects that callers (the UBL writer's script events) read, search,
// change, hide and extend; XMLText writes the tree back as text, one tag or one
// simple element per line.
#include "platform/vcl/Component.h"

#include <QDomDocument>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class TDkXMLClass;

class TDkXMLNode : public QObject, public TComponent {
  Q_OBJECT
  Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)

public:
  explicit TDkXMLNode(TComponent *AOwner = nullptr);
  ~TDkXMLNode() override;

  // An invisible node is left out of the text form with its whole subtree.
  bool Visible() const { return FVisible; }
  void SetVisible(bool AValue) { FVisible = AValue; }

  // The position the node received in its parent's child or attribute list.
  int Index = -1;
  QString NodeName;   // local name, without prefix
  QString NodeValue;  // text value
  QString NodePrefix; // "cbc", "xmlns" for a namespace declaration, empty for none
  // W3C DOM node type (1 element, 2 attribute, 3 text, 4 CDATA, 7 PI, 8 comment ...);
  // informational.
  quint8 NodeType = 1;
  bool RootNode = false;
  TDkXMLClass *DkXMLClass = nullptr;
  // Owned by this node (through its component ownership).
  QList<TDkXMLNode *> ChildNodes;
  QList<TDkXMLNode *> Attributes;

  Q_INVOKABLE TDkXMLNode *AddChild(const QString &ANodeName, const QString &ANodeValue,
                                   const QString &ANodePrefix, int ANodeType);
  // A child with the document's Prefix; a CDATA node when the document's CData is on.
  Q_INVOKABLE TDkXMLNode *AddChild1(const QString &ANodeName, const QString &ANodeValue);
  // An attribute; a prefixed one is given with its prefix in the name ("xmlns:ds").
  Q_INVOKABLE TDkXMLNode *AddAttributes(const QString &ANodeName, const QString &ANodeValue);
  // The owning node; the root returns itself.
  Q_INVOKABLE TDkXMLNode *ParentNode();
  // The first direct child (attribute) whose NodeName equals the name, case-blind;
  // the prefix takes no part. nullptr when none.
  Q_INVOKABLE TDkXMLNode *FindNode(const QString &ANodeName) const;
  Q_INVOKABLE TDkXMLNode *FindNodeAttributes(const QString &ANodeName) const;
  // Depth-first, pre-order search of the subtree that begins with this node.
  Q_INVOKABLE TDkXMLNode *FindNodeAll(const QString &ANodeName);
  // Follows the path of names with FindNode; an empty path gives this node.
  Q_INVOKABLE TDkXMLNode *FindNodeParent(const QStringList &ANodeName);
  // The entry at the 0-based position; EListError outside the list.
  Q_INVOKABLE TDkXMLNode *GetChildNode(int AIndex) const;
  Q_INVOKABLE TDkXMLNode *GetAttribute(int AIndex) const;

protected:
  // Nodes do not pass insertions on to their descendants (trees are large).
  void Notification(TComponent *AComponent, TOperation AOperation) override {}

private:
  friend class TDkXMLClass;
  TDkXMLNode *NewNode(QList<TDkXMLNode *> &AList);

  bool FVisible = true;
  TDkXMLNode *FParent = nullptr;
};

class TDkXMLClass : public QObject, public TComponent {
  Q_OBJECT

public:
  explicit TDkXMLClass(TComponent *AOwner = nullptr);
  ~TDkXMLClass() override;

  // Always present; replaced by loading and by Clear.
  TDkXMLNode *RootNode() const { return FRoot.get(); }
  // Prefix that AddChild1 gives new nodes.
  QString Prefix;
  // AddChild1 makes CDATA nodes and the text form wraps childless values in CDATA.
  bool CData = false;
  // The values of the XML declaration; loading takes them from the document.
  QString Version = QStringLiteral("1.0");
  QString Encoding = QStringLiteral("UTF-8");

  // The text last loaded or created, parsed as a DOM document.
  QDomDocument XMLDoc() const;
  // The text last loaded or created (also when it was refused).
  QString DocumentText() const { return FDocText; }

  // Frees the tree and puts a new empty root in its place.
  Q_INVOKABLE void Clear();
  // A document with an empty root element of that name.
  Q_INVOKABLE void NewXML(const QString &AMainRootName);
  // Parse errors raise EDkXMLParseError and keep the previous tree; a missing file
  // raises EFOpenError.
  Q_INVOKABLE void LoadFromFile(const QString &AFileName);
  Q_INVOKABLE void LoadFromText(const QString &AText);
  // Writes the text as last created or loaded (UTF-8); edits of the tree are not in it.
  Q_INVOKABLE void SaveToFile(const QString &AFileName) const;
  // The text form of the tree: the declaration, then one line per tag, joined and
  // ended by CR LF.
  Q_INVOKABLE QString XMLText() const;

private:
  // An empty root node of this document.
  std::unique_ptr<TDkXMLNode> NewRoot();
  void Parse(const QString &AText);
  void WriteNode(const TDkXMLNode *ANode, QString &AOut) const;

  std::unique_ptr<TDkXMLNode> FRoot;
  QString FDocText;
};
