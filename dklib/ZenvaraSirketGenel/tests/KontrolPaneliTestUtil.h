#pragma once
// A control panel of the test on this machine (127.0.0.1, a free port) for the company
// login's tests: it deciphers every line it receives and answers a login request with the
// reply the test sets (server events first).
#include "dklib/core/util/UtilsU.h"

#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

namespace ZsgTest {

inline const QString CAnahtar = QStringLiteral("{6B1E2C44-0A37-4E0B-9D3F-5C2A7E81F9A0}");

// The control panel: every deciphered line it receives, and the lines it answers a
// login request with (already joined by "^M"; "event …" lines are sent before them).
class TKontrolPaneli {
public:
  TKontrolPaneli() {
    FSunucu.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&FSunucu, &QTcpServer::newConnection, &FSunucu, [this] {
      while (QTcpSocket *S = FSunucu.nextPendingConnection()) {
        ++Baglanti;
        Son = S;
        QObject::connect(S, &QIODevice::readyRead, S, [this, S] {
          while (S->canReadLine()) {
            const QString L = TUtils::MadSifreCoz(QString::fromLatin1(S->readLine().trimmed()), CAnahtar);
            Gelen << L;
            if (!L.startsWith(QLatin1String("PROGRAM=")) || Sessiz)
              continue;
            for (const QString &E : Onceki)
              Yaz(S, E);
            Yaz(S, Cevap);
          }
        });
      }
    });
  }
  static void Yaz(QTcpSocket *S, const QString &AMetin) {
    S->write(TUtils::MadSifrele(AMetin, CAnahtar).toLatin1() + "\r\n");
  }
  quint16 Port() const { return FSunucu.serverPort(); }
  void Kapat() { FSunucu.close(); }

  QStringList Gelen;
  QStringList Onceki;
  QString Cevap;
  bool Sessiz = false;
  int Baglanti = 0;
  QTcpSocket *Son = nullptr;

private:
  QTcpServer FSunucu;
};

} // namespace ZsgTest
