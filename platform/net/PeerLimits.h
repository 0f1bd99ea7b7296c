#pragma once
// The bounds on what the program reads from a peer: an integrator's answer, a service
// description, a received document and the files of a received zip. A text past them is
// refused before it is parsed, with a Turkish message that says which bound it passed;
// nothing of it is read. XML elements nested deeper than any real message are refused
// too: a tree of them would take the stack down when it is built, walked or freed.
#include <QByteArray>
#include <QString>

namespace Net {

// The deepest nesting of elements read from a peer (a UBL-TR invoice nests about 10
// deep, a SOAP answer around it a few more).
inline constexpr int CPeerXmlMaxDepth = 256;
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

// Why the peer's XML text is not read, in Turkish ("" when it may be): larger than
// AMaxSize, a document type declaration or an entity reference (a message has none),
// elements nested deeper than CPeerXmlMaxDepth. A text that is no well-formed XML is left
// to its reader, which says so in its own words.
QString PeerXmlRefusal(const QByteArray &AText, const QString &AWhat, qint64 AMaxSize = CPeerAnswerMaxSize);

} // namespace Net
