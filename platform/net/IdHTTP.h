#pragma once
// TIdHTTP: the HTTP client component the program's web routines are written against.
// The caller sets the time-outs, the redirect rule and the extra request headers; each
// request is one transfer through HttpClient.h (TLS always verified). A transport
// failure raises EIdSocketError, an answer other than 2xx EIdHTTPProtocolException
// with the status in ErrorCode.
#include "platform/net/HttpClient.h"
#include "platform/rtl/Exceptions.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

class TStrings;

RTL_DECLARE_EXCEPTION(EIdException, Exception)
RTL_DECLARE_EXCEPTION(EIdSocketError, EIdException)

class EIdHTTPProtocolException : public EIdException {
public:
  EIdHTTPProtocolException(const QString &AMessage, long AErrorCode, const QString &AErrorMessage)
      : EIdException(AMessage), ErrorCode(AErrorCode), ErrorMessage(AErrorMessage) {}
  QString ClassName() const override { return QStringLiteral("EIdHTTPProtocolException"); }
  long ErrorCode = 0;
  // The body of the error answer.
  QString ErrorMessage;
};

class TIdHTTP {
public:
  // Milliseconds; 0 leaves the library's default (connect) or no limit (read).
  int ConnectTimeout = 0;
  int ReadTimeout = 0;
  bool HandleRedirects = false;
  // Request headers sent with every request (name, value).
  QList<QPair<QByteArray, QByteArray>> CustomHeaders;
  // Content type of a POST with a body of its own ("" : the library's choice).
  QByteArray ContentType;

  // The answer's body decoded by its charset (UTF-8 when none is named).
  QString Get(const QString &AUrl);
  QString Post(const QString &AUrl, const QByteArray &ABody);
  // A form (application/x-www-form-urlencoded) of the "name=value" lines, names and
  // values percent-encoded as UTF-8.
  QString Post(const QString &AUrl, const TStrings &AForm);
  // A multipart/form-data form.
  QString Post(const QString &AUrl, const QList<Net::THttpFormPart> &AParts);

  // Status of the last answer (0 when none came).
  long ResponseCode() const { return FResponseCode; }

  // The form text of "name=value" lines (what Post sends for them).
  static QByteArray FormText(const TStrings &AForm);

private:
  QString Send(Net::THttpRequest &ARequest);
  long FResponseCode = 0;
};
