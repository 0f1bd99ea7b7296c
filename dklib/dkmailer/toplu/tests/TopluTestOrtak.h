#pragma once
// What the bulk mail and SMS tests share: files, the stand-in mail library's record and a
// mail described by Python's mail parser.
#include "testing/TestHome.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>

namespace TopluTest {

inline void DosyaYaz(const QString &APath, const QByteArray &AData) {
  QDir().mkpath(QFileInfo(APath).absolutePath());
  QFile F(APath);
  if (F.open(QIODevice::WriteOnly))
    F.write(AData);
}

inline QByteArray DosyaOku(const QString &APath) {
  QFile F(APath);
  return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

// The calls the stand-in library wrote down, and a fresh record.
inline QList<QJsonObject> KayitciCagrilari() {
  QList<QJsonObject> R;
  for (const QByteArray &L : DosyaOku(Testing::Home() + "DkMailKayit.jsonl").split('\n'))
    if (!L.trimmed().isEmpty())
      R.append(QJsonDocument::fromJson(L).object());
  return R;
}
inline void KayitciTemizle() { QFile::remove(Testing::Home() + "DkMailKayit.jsonl"); }

// The mail library has its own copy of the network library: it trusts the test authority
// the way a deployment trusts a private one, through the file named by SSL_CERT_FILE.
inline void TestOtoritesiniGuven(const QByteArray &ACaPem) {
  const QString Dosya = Testing::Home() + "test-ca.pem";
  DosyaYaz(Dosya, ACaPem);
  qputenv("SSL_CERT_FILE", Dosya.toLocal8Bit());
}

// One line per header ("Name: value") and per part ("type|charset|filename|content-id|body").
inline QString Describe(const QByteArray &AMail) {
  const QString Eml = Testing::Home() + "describe.eml";
  DosyaYaz(Eml, AMail);
  QProcess P;
  P.start("/usr/bin/python3", {"-c", R"PY(
import email, sys
from email import policy
m = email.message_from_binary_file(open(sys.argv[1], "rb"), policy=policy.default)
for h in ("From", "To", "Subject", "Disposition-Notification-To"):
    if m[h] is not None:
        print("%s: %s" % (h, m[h]))
for p in m.walk():
    body = ""
    if not p.is_multipart():
        body = p.get_payload(decode=True).decode("utf-8", "backslashreplace")
    print("%s|%s|%s|%s|%s" % (p.get_content_type(), p.get_content_charset() or "", p.get_filename() or "",
          p.get("Content-ID") or "", body.replace("\r", "\\r").replace("\n", "\\n")))
)PY", Eml});
  P.waitForFinished(20000);
  return QString::fromUtf8(P.readAllStandardOutput()) + QString::fromUtf8(P.readAllStandardError());
}

} // namespace TopluTest
