#pragma once
// SMTP peers of the tests on the loopback address, run by the system's Python:
// - kMaildir: aiosmtpd with STARTTLS (required) and AUTH after it (user "posta", password
//   "gizli"), its Mailbox handler writing every mail it takes into <Out>Maildir;
// - kAuthRefused: a small peer that offers STARTTLS and answers every AUTH with 535
//   (aiosmtpd keeps the session hanging after a refused login). Every login try adds a
//   line "<mechanism> tls|plain" to <Out>auth.txt.
#include "testing/TestHome.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace Testing {

class TSmtpTestServer {
public:
  enum TKind { kMaildir, kAuthRefused };

  TSmtpTestServer(TKind AKind, const QString &ACert, const QString &AKey) {
    Out = Home() + QStringLiteral("smtpd-%1/").arg(++Count);
    QDir().mkpath(Out);
    const QString Script = Home() + QStringLiteral("smtpd_maildir.py");
    QFile F(Script);
    if (F.open(QIODevice::WriteOnly))
      F.write(R"PY(
import os, socket, ssl, sys, threading
out, kind, cert, key = sys.argv[1:5]
ctx = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
ctx.load_cert_chain(cert, key)

def log_auth(mech, tls):
    with open(os.path.join(out, "auth.txt"), "a") as f:
        f.write("%s %s\n" % (mech, "tls" if tls else "plain"))

if kind == "maildir":
    from aiosmtpd.controller import Controller
    from aiosmtpd.handlers import Mailbox
    from aiosmtpd.smtp import AuthResult
    def authenticator(server, session, envelope, mechanism, auth_data):
        log_auth(mechanism, session.ssl is not None)
        return AuthResult(success=auth_data.login == b"posta" and auth_data.password == b"gizli")
    s = socket.socket(); s.bind(("127.0.0.1", 0)); port = s.getsockname()[1]; s.close()
    c = Controller(Mailbox(os.path.join(out, "Maildir")), hostname="127.0.0.1", port=port,
                   authenticator=authenticator, tls_context=ctx, require_starttls=True,
                   auth_required=True, auth_require_tls=True)
    c.start()
    print(port, flush=True)
    sys.stdin.read()
    c.stop()
else:
    srv = socket.socket(); srv.bind(("127.0.0.1", 0)); srv.listen(8)
    def session(conn):
        f = conn.makefile("rb"); tls = False
        def say(t):
            conn.sendall(t.encode())
        say("220 refusing ESMTP\r\n")
        while True:
            line = f.readline()
            if not line:
                return
            cmd = line.decode(errors="replace").strip().upper()
            if cmd.startswith("EHLO") or cmd.startswith("HELO"):
                say("250-refusing\r\n250-AUTH PLAIN LOGIN\r\n" + ("" if tls else "250-STARTTLS\r\n") + "250 8BITMIME\r\n")
            elif cmd == "STARTTLS":
                say("220 go ahead\r\n")
                conn = ctx.wrap_socket(conn, server_side=True); f = conn.makefile("rb"); tls = True
            elif cmd.startswith("AUTH"):
                log_auth(cmd.split()[1] if len(cmd.split()) > 1 else "", tls)
                say("535 5.7.8 Authentication credentials invalid\r\n")
            elif cmd == "QUIT":
                say("221 bye\r\n"); conn.close(); return
            else:
                say("503 bad sequence\r\n")
    def serve():
        while True:
            c, _ = srv.accept()
            threading.Thread(target=session, args=(c,), daemon=True).start()
    threading.Thread(target=serve, daemon=True).start()
    print(srv.getsockname()[1], flush=True)
    sys.stdin.read()
)PY");
    F.close();
    P.start(QStringLiteral("/usr/bin/python3"),
            {Script, Out, AKind == kMaildir ? QStringLiteral("maildir") : QStringLiteral("refuse"), ACert, AKey});
    if (P.waitForStarted() && P.waitForReadyRead(20000))
      Port = P.readLine().trimmed().toInt();
    if (!Port)
      Error = QString::fromUtf8(P.readAllStandardError());
  }
  ~TSmtpTestServer() {
    P.closeWriteChannel();
    if (!P.waitForFinished(5000)) {
      P.kill();
      P.waitForFinished();
    }
  }

  // The mails of the Maildir, in the order they arrived.
  QList<QByteArray> Mails() const {
    QList<QByteArray> R;
    QDir D(Out + QStringLiteral("Maildir/new"));
    const QFileInfoList L = D.entryInfoList(QDir::Files, QDir::Time | QDir::Reversed);
    for (const QFileInfo &I : L) {
      QFile M(I.filePath());
      if (M.open(QIODevice::ReadOnly))
        R.append(M.readAll());
    }
    return R;
  }
  QByteArray Auth() const {
    QFile F(Out + QStringLiteral("auth.txt"));
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
  }

  QProcess P;
  QString Out;
  int Port = 0;
  QString Error;
  static inline int Count = 0;
};

} // namespace Testing
