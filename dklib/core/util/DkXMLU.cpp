/*
 * Reads and edits one XML document through paths of element names. New, file and text input all
 * pass through SetText, which replaces the document only after a successful parse. GetValue,
 * SetValue and AddNode use Walk to reach the parent element, then look up or append a child there.
 * Until a document is set there is no root, so GetValue gives an empty text and the two edits
 * return false.
 */
#include "dklib/core/util/DkXMLU.h"

#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exceptions.h"

#include <QDomDocument>

namespace {
// Looks at direct children only and gives a null element when none matches.
QDomElement FirstChildNamed(const QDomNode &AParent, const QString &AName) {
  const QString Wanted = AName.toUpper();
  for (QDomNode N = AParent.firstChild(); !N.isNull(); N = N.nextSibling())
    if (N.isElement() && N.nodeName().toUpper() == Wanted)
      return N.toElement();
  return QDomElement();
}
} // namespace

TDkXML::TDkXML(TComponent *AOwner) : TComponent(AOwner), FXMLDoc(std::make_unique<QDomDocument>()) {}

TDkXML::~TDkXML() = default;

void TDkXML::SetText(const QString &AText) {
  QDomDocument Doc;
  QString Error;
  int Line = 0, Column = 0;
  if (!Doc.setContent(AText, &Error, &Line, &Column))
    throw EDkXMLError(QStringLiteral("%1 (line %2, column %3)").arg(Error).arg(Line).arg(Column));
  *FXMLDoc = Doc;
}

// AXmlName goes into the text unescaped and is parsed with it, so a name that breaks the markup
// raises EDkXMLError and the old document stays.
void TDkXML::NewXML(const QString &AXmlName) {
  SetText(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<%1>\r\n</%1>").arg(AXmlName));
}

QString TDkXML::XMLText() const { return FXMLDoc->toString(2); }

void TDkXML::LoadFromFile(const QString &AFileName) { SetText(ReadTextFile(AFileName)); }

void TDkXML::LoadFromText(const QString &AText) { SetText(AText); }

void TDkXML::SaveToFile(const QString &AFileName) const {
  WriteFileBytes(AFileName, FXMLDoc->toByteArray(2));
}

// With ACount 0 the result is the root itself; AElement is written only on success.
bool TDkXML::Walk(const QStringList &ANodes, int ACount, QDomElement &AElement) const {
  QDomElement Current = FXMLDoc->documentElement();
  if (Current.isNull())
    return false;
  for (int I = 0; I < ACount; ++I) {
    Current = FirstChildNamed(Current, ANodes[I]);
    if (Current.isNull())
      return false;
  }
  AElement = Current;
  return true;
}

bool TDkXML::NodeExists(const QStringList &ANodes) const {
  if (ANodes.isEmpty())
    return true;
  QDomElement E;
  return Walk(ANodes, int(ANodes.size()), E);
}

QString TDkXML::GetValue(const QStringList &ANodes, const QString &ANodeName) const {
  QDomElement E;
  if (!Walk(ANodes, int(ANodes.size()), E))
    return QString();
  const QDomElement Child = FirstChildNamed(E, ANodeName);
  return Child.isNull() ? QString() : Child.text();
}

bool TDkXML::SetValue(const QStringList &ANodes, const QString &ANodeName, const QString &ANodeValue) {
  QDomElement E;
  if (!Walk(ANodes, int(ANodes.size()), E))
    return false;
  QDomElement Child = FirstChildNamed(E, ANodeName);
  if (Child.isNull())
    return false;
  // Removes nested elements as well as text, so setting a value on a branch discards everything
  // beneath it.
  while (Child.hasChildNodes())
    Child.removeChild(Child.firstChild());
  if (!ANodeValue.isEmpty())
    Child.appendChild(FXMLDoc->createTextNode(ANodeValue));
  return true;
}

bool TDkXML::AddNode(const QStringList &ANodes, const QString &ANodeName, const QString &ANodeValue) {
  QDomElement Parent;
  if (!Walk(ANodes, int(ANodes.size()), Parent))
    return false;
  QDomElement Child = FXMLDoc->createElement(ANodeName);
  if (!ANodeValue.isEmpty())
    Child.appendChild(FXMLDoc->createTextNode(ANodeValue));
  // An existing child of the same name is not replaced: the new one goes last, and GetValue and
  // SetValue still reach the first.
  Parent.appendChild(Child);
  return true;
}
