#pragma once
// The bounds on what the program reads from a peer: an integrator's answer, a service
// description, a received document and the files of a received zip. A text past them is
// refused before it is parsed, with a Turkish message that says which bound it passed;
// nothing of it is read. XML elements nested deeper than any real message are refused
// too: a tree of them would take the stack down when it is built, walked or freed. So are
// more attributes on one element, or in all, and more elements than any real message has:
// an XML reader's work grows with the square of an element's attributes, and every
// element and attribute is a node of the tree, so that within the size bound any text is
// read or refused in moments.
#include <QByteArray>
#include <QString>

namespace Net {

// The deepest nesting of elements read from a peer (a UBL-TR invoice nests about 10
// deep, a SOAP answer around it a few more).
inline constexpr int CPeerXmlMaxDepth = 256;
// The most attributes (namespace declarations among them) of one element, of a whole
// text, and the most elements of a text (an invoice of 10,000 lines has some 400,000
// elements and 100,000 attributes).
inline constexpr int CPeerXmlMaxAttributes = 1000;
inline constexpr qint64 CPeerXmlMaxAttributesTotal = 200000;
inline constexpr qint64 CPeerXmlMaxElements = 1000000;
// The most entries of a received zip (an e-document's zip holds a few files).
inline constexpr qint64 CPeerZipMaxEntries = 10000;
// The largest answer, document or unpacked zip read from a peer.
inline constexpr qint64 CPeerAnswerMaxSize = 16LL * 1024 * 1024;
// The revenue administration's list of registered e-invoice users, the one answer that
// is larger by nature (the whole list since its start fills hundreds of megabytes once
// unpacked).
inline constexpr qint64 CPeerListAnswerMaxSize = 256LL * 1024 * 1024;
inline constexpr qint64 CPeerListMaxSize = 2048LL * 1024 * 1024;

// "<AWhat> 16 MB sınırından büyük; okunmadı." and the like: AWhat names the text
// ("Sunucunun cevabı", "Alınan belge").
QString PeerTooLargeText(const QString &AWhat, qint64 AMaxSize);
QString PeerTooDeepText(const QString &AWhat);
QString PeerDocTypeText(const QString &AWhat);
QString PeerTooManyAttributesText(const QString &AWhat);
QString PeerTooManyAttributesInAllText(const QString &AWhat);
QString PeerTooManyElementsText(const QString &AWhat);
QString PeerTooManyEntriesText(const QString &AWhat);

// Why the peer's XML text is not read for its shape, in Turkish ("" when it may be): an
// element with more than CPeerXmlMaxAttributes attributes, more than
// CPeerXmlMaxAttributesTotal attributes or CPeerXmlMaxElements elements in all. Counted
// from the bytes alone, in one pass, before any XML reader sees them; every reader of a
// peer's XML asks it first (PeerXmlRefusal does).
QString PeerXmlShapeRefusal(const QByteArray &AText, const QString &AWhat);

// Why the peer's XML text is not read, in Turkish ("" when it may be): larger than
// AMaxSize, too many attributes or elements (PeerXmlShapeRefusal), a document type
// declaration or an entity reference (a message has none), elements nested deeper than
// CPeerXmlMaxDepth. A text that is no well-formed XML is left
// to its reader, which says so in its own words.
QString PeerXmlRefusal(const QByteArray &AText, const QString &AWhat, qint64 AMaxSize = CPeerAnswerMaxSize);

} // namespace Net
