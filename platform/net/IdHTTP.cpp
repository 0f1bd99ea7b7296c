/*
 * Turns each Get or Post into one Net::THttpRequest and hands it to Send, which lays the
 * component's current settings over it and waits in HttpSend. The status is stored before the
 * outcome is judged, so ResponseCode also holds after a throw. A 2xx answer comes back as decoded
 * text, and everything else leaves as an exception.
 */
#include "platform/net/IdHTTP.h"

#include "platform/rtl/Classes.h"

#include <QUrl>

QString TIdHTTP::Send(Net::THttpRequest &ARequest) {
  ARequest.Headers = CustomHeaders;
  ARequest.ConnectTimeoutMs = ConnectTimeout;
  ARequest.ReadTimeoutMs = ReadTimeout;
  ARequest.FollowRedirects = HandleRedirects;
  const Net::THttpResult R = Net::HttpSend(ARequest);
  FResponseCode = R.Status;
  if (R.Ok)
    return Net::DecodeBody(R);
  // An unfollowed 302 lands here. Status 0, or a 2xx whose transfer broke off, is a transport
  // failure instead.
  if (R.Status >= 300 || (R.Status > 0 && R.Status < 200))
    throw EIdHTTPProtocolException(QStringLiteral("HTTP/1.1 %1").arg(R.Status), R.Status, Net::DecodeBody(R));
  throw EIdSocketError(R.Error);
}

QString TIdHTTP::Get(const QString &AUrl) {
  Net::THttpRequest Q;
  Q.Url = AUrl;
  return Send(Q);
}

QString TIdHTTP::Post(const QString &AUrl, const QByteArray &ABody) {
  Net::THttpRequest Q;
  Q.Method = "POST";
  Q.Url = AUrl;
  Q.Body = ABody;
  Q.ContentType = ContentType;
  return Send(Q);
}

QByteArray TIdHTTP::FormText(const TStrings &AForm) {
  QByteArray Body;
  for (int I = 0; I < AForm.Count(); ++I) {
    const QString Line = AForm.Strings(I);
    // Only the first "=" splits: "a=b=c" gives name "a" and value "b=c", while "a" alone is sent
    // as "a=".
    const int Eq = Line.indexOf(QLatin1Char('='));
    const QString Name = Eq < 0 ? Line : Line.left(Eq);
    const QString Value = Eq < 0 ? QString() : Line.mid(Eq + 1);
    if (!Body.isEmpty())
      Body += '&';
    Body += QUrl::toPercentEncoding(Name) + '=' + QUrl::toPercentEncoding(Value);
  }
  return Body;
}

QString TIdHTTP::Post(const QString &AUrl, const TStrings &AForm) {
  Net::THttpRequest Q;
  Q.Method = "POST";
  Q.Url = AUrl;
  Q.Body = FormText(AForm);
  Q.ContentType = "application/x-www-form-urlencoded";
  return Send(Q);
}

QString TIdHTTP::Post(const QString &AUrl, const QList<Net::THttpFormPart> &AParts) {
  Net::THttpRequest Q;
  Q.Method = "POST";
  Q.Url = AUrl;
  Q.Form = AParts;
  // An empty form still goes out as a multipart body.
  if (Q.Form.isEmpty())
    Q.ContentType = "multipart/form-data";
  return Send(Q);
}
