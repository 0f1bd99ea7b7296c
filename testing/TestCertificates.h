#pragma once
// Certificates for the tests' TLS servers, made with the openssl tool once per test
// program into a temporary folder: a test authority, a server certificate it signed for
// 127.0.0.1 and localhost, one it signed for another host only (baska.example; its
// common name is 127.0.0.1, which a name check must not take for the subject's
// alternative names), and a self-signed one for 127.0.0.1 and localhost that nobody
// trusts.
#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace Testing {

struct TTestCertificates {
  QByteArray CaPem;
  QByteArray ServerCertPem, ServerKeyPem;
  QByteArray UntrustedCertPem, UntrustedKeyPem;
  QByteArray OtherHostCertPem, OtherHostKeyPem;
  // The files of the same (for servers run as other programs).
  QString Folder;
  QString ServerCertFile() const { return Folder + QStringLiteral("/server.pem"); }
  QString ServerKeyFile() const { return Folder + QStringLiteral("/server.key"); }
  QString UntrustedCertFile() const { return Folder + QStringLiteral("/untrusted.pem"); }
  QString UntrustedKeyFile() const { return Folder + QStringLiteral("/untrusted.key"); }
  QString OtherHostCertFile() const { return Folder + QStringLiteral("/otherhost.pem"); }
  QString OtherHostKeyFile() const { return Folder + QStringLiteral("/otherhost.key"); }
  // Why they could not be made ("" when they were).
  QString Error;
};

inline const TTestCertificates &TestCertificates() {
  static std::unique_ptr<QTemporaryDir> Dir;
  static TTestCertificates C;
  if (Dir)
    return C;
  Dir = std::make_unique<QTemporaryDir>();
  C.Folder = Dir->path();
  auto Run = [&](const QStringList &AArgs) {
    if (!C.Error.isEmpty())
      return;
    QProcess P;
    P.setWorkingDirectory(C.Folder);
    P.start(QStringLiteral("openssl"), AArgs);
    if (!P.waitForFinished(60000) || P.exitStatus() != QProcess::NormalExit || P.exitCode() != 0)
      C.Error = QStringLiteral("openssl ") + AArgs.join(' ') + QStringLiteral(": ") +
                QString::fromLocal8Bit(P.readAllStandardError()) + P.errorString();
  };
  QFile Ext(C.Folder + QStringLiteral("/san.ext"));
  if (Ext.open(QIODevice::WriteOnly))
    Ext.write("subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n");
  Ext.close();
  QFile OtherExt(C.Folder + QStringLiteral("/otherhost.ext"));
  if (OtherExt.open(QIODevice::WriteOnly))
    OtherExt.write("subjectAltName=DNS:baska.example\nbasicConstraints=CA:FALSE\n");
  OtherExt.close();
  Run({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "ca.key", "-out", "ca.pem", "-days", "2",
       "-subj", "/CN=Misafira Test CA", "-addext", "basicConstraints=critical,CA:TRUE", "-addext",
       "keyUsage=critical,keyCertSign,cRLSign"});
  Run({"req", "-newkey", "rsa:2048", "-nodes", "-keyout", "server.key", "-out", "server.csr", "-subj",
       "/CN=127.0.0.1"});
  Run({"x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial", "-out",
       "server.pem", "-days", "2", "-extfile", "san.ext"});
  Run({"req", "-newkey", "rsa:2048", "-nodes", "-keyout", "otherhost.key", "-out", "otherhost.csr", "-subj",
       "/CN=127.0.0.1"});
  Run({"x509", "-req", "-in", "otherhost.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial", "-out",
       "otherhost.pem", "-days", "2", "-extfile", "otherhost.ext"});
  Run({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "untrusted.key", "-out", "untrusted.pem",
       "-days", "2", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost"});
  auto Read = [&](const char *AName) {
    QFile F(C.Folder + QLatin1Char('/') + QLatin1String(AName));
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
  };
  C.CaPem = Read("ca.pem");
  C.ServerCertPem = Read("server.pem");
  C.ServerKeyPem = Read("server.key");
  C.UntrustedCertPem = Read("untrusted.pem");
  C.UntrustedKeyPem = Read("untrusted.key");
  C.OtherHostCertPem = Read("otherhost.pem");
  C.OtherHostKeyPem = Read("otherhost.key");
  if (C.Error.isEmpty() && (C.CaPem.isEmpty() || C.ServerKeyPem.isEmpty() || C.OtherHostKeyPem.isEmpty()))
    C.Error = QStringLiteral("the certificates were not written");
  return C;
}

} // namespace Testing
