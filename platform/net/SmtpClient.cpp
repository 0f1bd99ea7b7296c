/*
 * Builds the MIME text of a mail and, separately, hands a finished message to an SMTP server
 * through libcurl. The caller joins the two halves: MimeMessageText returns bytes, and SmtpSend
 * transmits whatever bytes its request holds without parsing them. The text side walks the part
 * tree recursively and shares the header encoding between file names and address names. The
 * sending side checks the host and envelope before it creates a handle, then lets easy_perform
 * pull the message through ReadMessage.
 */
#include "platform/net/SmtpClient.h"

#include "platform/net/HttpClient.h"

#include <QRandomGenerator>
#include <QRegularExpression>

#include "platform/net/CurlKutuphanesi.h"

namespace Net {

namespace {

// The read position of one upload. Data is borrowed, so the message must outlive the transfer.
struct TReader {
  const QByteArray *Data;
  qsizetype Pos = 0;
};

size_t ReadMessage(char *ABuffer, size_t ASize, size_t ACount, void *AUser) {
  auto *R = static_cast<TReader *>(AUser);
  // Copies no more than libcurl's buffer holds or the message has left: 100 bytes through a
  // 64-byte buffer go as 64, then 36, then 0, which tells libcurl the upload is complete.
  const qsizetype N = qMin(qsizetype(ASize * ACount), R->Data->size() - R->Pos);
  if (N <= 0)
    return 0;
  memcpy(ABuffer, R->Data->constData() + R->Pos, size_t(N));
  R->Pos += N;
  return size_t(N);
}

// An envelope address: no line breaks or angle brackets, which would change the command.
bool PlainAddress(const QString &A) {
  for (const QChar C : A)
    if (C == QLatin1Char('\r') || C == QLatin1Char('\n') || C == QLatin1Char('<') || C == QLatin1Char('>'))
      return false;
  // Trimming here only rejects blank addresses; SmtpSend trims again when it builds the envelope.
  return !A.trimmed().isEmpty();
}

QByteArray Boundary() {
  // Base64 has no underscore, so "=_" keeps the boundary from ever matching a line of an encoded
  // body.
  return "=_" + QByteArray::number(QRandomGenerator::global()->generate64(), 16) +
         QByteArray::number(QRandomGenerator::global()->generate64(), 16);
}

QByteArray Base64Lines(const QByteArray &AData) {
  const QByteArray B = AData.toBase64();
  QByteArray R;
  // Two bytes of CR LF for each full line and two for a last short one: 100 bytes of data give 136
  // characters, in lines of 76 and 60, 140 bytes in all.
  R.reserve(B.size() + B.size() / 76 * 2 + 2);
  for (qsizetype I = 0; I < B.size(); I += 76)
    R += B.mid(I, 76) + "\r\n";
  return R;
}

bool PrintableAscii(const QString &S) {
  for (const QChar C : S)
    if (C.unicode() < 0x20 || C.unicode() > 0x7E)
      return false;
  return true;
}

void WritePart(QByteArray &AOut, const TMimePart &APart) {
  // Having children decides that a part is a container; its Body, FileName and ContentId are then
  // not written.
  if (!APart.Parts.isEmpty()) {
    // Drawn anew at each level, so a nested container's delimiters cannot end the outer one.
    const QByteArray B = Boundary();
    AOut += "Content-Type: " + APart.ContentType + ";\r\n boundary=\"" + B + "\"\r\n\r\n";
    for (const TMimePart &P : APart.Parts) {
      AOut += "--" + B + "\r\n";
      WritePart(AOut, P);
    }
    AOut += "--" + B + "--\r\n";
    return;
  }
  AOut += "Content-Type: " + APart.ContentType;
  // A double quote in the name would close the quoted parameter early, so it becomes a single one.
  if (!APart.FileName.isEmpty())
    AOut += ";\r\n name=\"" + MimeHeaderText(APart.FileName).replace('"', "'") + "\"";
  AOut += "\r\nContent-Transfer-Encoding: base64\r\n";
  if (!APart.ContentId.isEmpty()) {
    QByteArray Id = APart.ContentId;
    // The brackets are added below; one inside the id, or a line break, would break the header.
    Id.replace('\r', "").replace('\n', "").replace('<', "").replace('>', "");
    AOut += "Content-ID: <" + Id + ">\r\n";
    if (!APart.FileName.isEmpty())
      AOut += "Content-Disposition: inline;\r\n filename=\"" + MimeHeaderText(APart.FileName).replace('"', "'") +
              "\"\r\n";
  } else if (!APart.FileName.isEmpty())
    AOut += "Content-Disposition: attachment;\r\n filename=\"" + MimeHeaderText(APart.FileName).replace('"', "'") +
            "\"\r\n";
  AOut += "\r\n" + Base64Lines(APart.Body);
}

} // namespace

QByteArray MimeHeaderText(const QString &AText) {
  QString T = AText;
  // The pair goes first, so that CR LF becomes one space and not two.
  T.replace(QLatin1String("\r\n"), QLatin1String(" "));
  T.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
  if (PrintableAscii(T))
    return T.toLatin1();
  // Encoded words of at most 45 bytes of text each (60 characters of Base64), never
  // splitting a character.
  QByteArray R;
  // With the 12 characters of markup a full word is 72 long, within the 75 that RFC 2047 allows.
  // Of 30 two-byte characters, 22 (44 bytes) fill the first word and 8 go to the second.
  QByteArray Chunk;
  auto Flush = [&] {
    if (Chunk.isEmpty())
      return;
    // Words are separated by a folded line; readers drop the white space between adjacent encoded
    // words.
    if (!R.isEmpty())
      R += "\r\n ";
    R += "=?utf-8?B?" + Chunk.toBase64() + "?=";
    Chunk.clear();
  };
  for (qsizetype I = 0; I < T.size(); ++I) {
    qsizetype Len = T.at(I).isHighSurrogate() && I + 1 < T.size() ? 2 : 1;
    const QByteArray C = T.mid(I, Len).toUtf8();
    if (Chunk.size() + C.size() > 45)
      Flush();
    Chunk += C;
    I += Len - 1;
  }
  Flush();
  return R;
}

QByteArray MimeAddress(const QString &AName, const QString &AAddress) {
  QString Address = AAddress.trimmed();
  Address.remove(QLatin1Char('\r')).remove(QLatin1Char('\n')).remove(QLatin1Char('<')).remove(QLatin1Char('>'));
  const QString Name = AName.trimmed();
  if (Name.isEmpty())
    return Address.toUtf8();
  QByteArray N = MimeHeaderText(Name);
  // Only ASCII names are quoted, as an encoded word inside quotes would not be decoded.
  if (PrintableAscii(Name) && Name.contains(QRegularExpression(QStringLiteral("[()<>\\[\\]:;@\\\\,.\"]")))) {
    QString Q = Name;
    // Backslashes are doubled first; otherwise those added before the quotes would be doubled too.
    Q.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
    N = "\"" + Q.toLatin1() + "\"";
  }
  return N + "<" + Address.toUtf8() + ">";
}

QByteArray MimeMessageText(const QList<QPair<QByteArray, QByteArray>> &AHeaders, const TMimePart &ARoot) {
  QByteArray Out;
  for (const auto &[Name, Value] : AHeaders)
    Out += Name + ": " + Value + "\r\n";
  Out += "MIME-Version: 1.0\r\n";
  // No blank line comes before this: the root part's Content-Type continues the same header block,
  // and WritePart ends it.
  WritePart(Out, ARoot);
  return Out;
}

QString SmtpSend(const TSmtpRequest &ARequest) {
  // The host is pasted into a URL, where these characters would end it or change its meaning.
  if (ARequest.Host.isEmpty() || ARequest.Host.contains(QRegularExpression(QStringLiteral("[\\s/@?#]"))))
    return QStringLiteral("Invalid mail server name");
  if (!PlainAddress(ARequest.MailFrom))
    return QStringLiteral("Invalid sender address");
  if (ARequest.Recipients.isEmpty())
    return QStringLiteral("No recipient");
  for (const QString &R : ARequest.Recipients)
    if (!PlainAddress(R))
      return QStringLiteral("Invalid recipient address");

  CURL *H = static_cast<CURL *>(NewCurlHandle());
  if (!H)
    return Curl::Yukle() ? QStringLiteral("libcurl could not be initialised") : Curl::Hata();
  // Stays empty when libcurl gives no detail, which selects the general text for the code below.
  // It must live as long as the handle uses it.
  char ErrBuf[CURL_ERROR_SIZE] = {0};
  Curl::easy_setopt(H, CURLOPT_ERRORBUFFER, ErrBuf);
  Curl::easy_setopt(H, CURLOPT_NOSIGNAL, 1L);
  Curl::easy_setopt(H, CURLOPT_PROTOCOLS_STR, ARequest.ImplicitTls ? "smtps" : "smtp");
  const QByteArray Url = QStringLiteral("%1://%2:%3")
                             .arg(ARequest.ImplicitTls ? QStringLiteral("smtps") : QStringLiteral("smtp"), ARequest.Host)
                             .arg(ARequest.Port)
                             .toUtf8();
  Curl::easy_setopt(H, CURLOPT_URL, Url.constData());
  // Zero or less leaves the handle's time limits as NewCurlHandle set them.
  if (ARequest.TimeoutMs > 0) {
    Curl::easy_setopt(H, CURLOPT_CONNECTTIMEOUT_MS, long(ARequest.TimeoutMs));
    Curl::easy_setopt(H, CURLOPT_TIMEOUT_MS, long(ARequest.TimeoutMs));
  }
  const QByteArray User = ARequest.User.toUtf8();
  const QByteArray Password = ARequest.Password.toUtf8();
  if (ARequest.RequireTls || ARequest.ImplicitTls) {
    // Makes the transfer fail when TLS cannot be had, instead of going on in plain text; the login
    // is set only inside this branch.
    Curl::easy_setopt(H, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    if (!User.isEmpty()) {
      Curl::easy_setopt(H, CURLOPT_USERNAME, User.constData());
      Curl::easy_setopt(H, CURLOPT_PASSWORD, Password.constData());
    }
  }
  const QByteArray From = "<" + ARequest.MailFrom.trimmed().toUtf8() + ">";
  Curl::easy_setopt(H, CURLOPT_MAIL_FROM, From.constData());
  // slist_append copies each string, so the temporaries may go, but the handle only points to the
  // list, which is therefore freed after the transfer.
  curl_slist *Rcpt = nullptr;
  for (const QString &R : ARequest.Recipients)
    Rcpt = Curl::slist_append(Rcpt, ("<" + R.trimmed().toUtf8() + ">").constData());
  Curl::easy_setopt(H, CURLOPT_MAIL_RCPT, Rcpt);
  // A local is enough, since easy_perform returns only when the transfer is over.
  TReader Reader{&ARequest.Message};
  Curl::easy_setopt(H, CURLOPT_READFUNCTION, &ReadMessage);
  Curl::easy_setopt(H, CURLOPT_READDATA, &Reader);
  Curl::easy_setopt(H, CURLOPT_UPLOAD, 1L);
  const CURLcode Code = Curl::easy_perform(H);
  QString Error;
  if (Code != CURLE_OK)
    Error = ErrBuf[0] ? QString::fromUtf8(ErrBuf) : QString::fromUtf8(Curl::easy_strerror(Code));
  Curl::slist_free_all(Rcpt);
  Curl::easy_cleanup(H);
  return Error;
}

} // namespace Net
