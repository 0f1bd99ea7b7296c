#pragma once
// TDkXML: a non-visual component that keeps one XML document and reads and writes
// element values by name paths. A path is a list of element names walked from the
// document element down; names are compared without regard to case and at every level
// the first element of the name counts.
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Component.h"

#include <QString>
#include <QStringList>

#include <memory>

class QDomDocument;
class QDomElement;

// A text given to TDkXML that is not well-formed XML.
RTL_DECLARE_EXCEPTION(EDkXMLError, Exception)

class TDkXML : public TComponent {
public:
  explicit TDkXML(TComponent *AOwner = nullptr);
  ~TDkXML() override;
  QString ClassName() const override { return QStringLiteral("TDkXML"); }

  // A new document: the declaration and an empty root element AXmlName.
  void NewXML(const QString &AXmlName);
  QString XMLText() const;
  // Replace the document by the file's or the text's XML; a text that is not
  // well-formed raises EDkXMLError with the line and column.
  void LoadFromFile(const QString &AFileName);
  void LoadFromText(const QString &AText);
  // Writes the document's text (whole or not at all); raises on a write error.
  void SaveToFile(const QString &AFileName) const;

  // True when every name of the path is found (an empty path always exists).
  bool NodeExists(const QStringList &ANodes) const;
  // The text of the child element ANodeName of the element reached by ANodes; "" when
  // the path or the child is missing.
  QString GetValue(const QStringList &ANodes, const QString &ANodeName) const;
  // Sets that child's text; false when the path or the child is missing.
  bool SetValue(const QStringList &ANodes, const QString &ANodeName, const QString &ANodeValue);
  // Appends a new child ANodeName with the text ANodeValue to the element reached by
  // ANodes (the document element for an empty path); false when the path is missing.
  bool AddNode(const QStringList &ANodes, const QString &ANodeName, const QString &ANodeValue);

  QDomDocument &XMLDoc() { return *FXMLDoc; }
  const QDomDocument &XMLDoc() const { return *FXMLDoc; }

private:
  bool Walk(const QStringList &ANodes, int ACount, QDomElement &AElement) const;
  void SetText(const QString &AText);
  std::unique_ptr<QDomDocument> FXMLDoc;
};
