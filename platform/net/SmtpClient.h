#pragma once
// Sending one mail over SMTP through libcurl, and the MIME text of a mail. TLS (STARTTLS
// on the plain port) verifies the server's certificate and name against the trust of
// HttpClient.h; the password goes to the server only and is never written anywhere.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace Net {

struct TSmtpRequest {
  QString Host;
  int Port = 25;
  // With RequireTls the session must switch to TLS (STARTTLS) before anything else, and
  // logs in with User and Password when User is not empty. Without it the session stays
  // plain and does not log in.
  bool RequireTls = false;
  // TLS from the first byte (the SMTPS port) instead of STARTTLS; implies RequireTls.
  bool ImplicitTls = false;
  QString User;
  QString Password;
  // The envelope: the sender's address and every recipient's address.
  QString MailFrom;
  QStringList Recipients;
  // The whole message (headers and body, CR LF line ends).
  QByteArray Message;
  int TimeoutMs = 60000;
};

// Sends the message; "" when the server took it, else why not.
QString SmtpSend(const TSmtpRequest &ARequest);

// A part of a MIME message: a leaf (Body, sent in Base64) or a multipart container
// (Parts). ContentType is the whole header value ("text/plain; charset=utf-8",
// "multipart/related; type=\"multipart/alternative\""); a container gets its boundary
// added. FileName makes the leaf an attachment of that name.
struct TMimePart {
  QByteArray ContentType;
  QByteArray Body;
  QString FileName;
  QList<TMimePart> Parts;
  // A content id makes the leaf an inline part ("Content-ID: <id>", disposition inline)
  // that an HTML part of the same related container refers to as "cid:<id>".
  QByteArray ContentId = {};
};

// A header value with text in it: the text as it is when it is printable ASCII, else
// one or more RFC 2047 words (UTF-8, Base64). Line breaks never reach the header.
QByteArray MimeHeaderText(const QString &AText);
// "Name<address>" (the address alone when the name is blank); the name is encoded as
// MimeHeaderText does, and quoted when it holds characters special in addresses.
QByteArray MimeAddress(const QString &AName, const QString &AAddress);
// The message text: AHeaders (name, value) in order, MIME-Version, then the part tree.
QByteArray MimeMessageText(const QList<QPair<QByteArray, QByteArray>> &AHeaders, const TMimePart &ARoot);

} // namespace Net
