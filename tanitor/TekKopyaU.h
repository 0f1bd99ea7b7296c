#pragma once
// One running Tanitor per user and display. The running instance holds a named lock and
// listens on a local socket of the same name; a second start connects, asks it to bring
// its main form to the front and ends.
//
// The socket speaks single lines: "GOSTER" restores (when minimised) and raises the
// main form, "DURUM" leaves it as it is; either is answered with one line, the main
// form's window state as the running instance reports it.
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QLocalServer;
class TNamedLock;

namespace Tanitor {

class TTekKopya : public QObject {
public:
  TTekKopya();
  ~TTekKopya() override;

  // "Dolmatek Tanitor Sistemi", the user and the display: the lock's and the socket's name.
  static QString KanalAdi();
  // The display a name is made of: of an X display ("host:D.S") its host and number, so
  // that the screens of one display are one ("unix:0", ":0" and ":0.1" are ":0"); else
  // the Wayland display; without either the empty text.
  static QString EkranAdi(const QString &ADisplay, const QString &AWaylandDisplay);

  // True when this process is the one instance (it holds the lock).
  bool Ilk() const;
  // First instance: serves the requests; AGoster runs a request (true: "GOSTER") and
  // answers the window state. False when the socket could not be opened.
  bool Dinle(std::function<QString(bool AGoster)> AIstek);

  // Sends ARequest to the running instance and answers its reply ("" when none answered
  // within AMs milliseconds: the running instance may still be starting, so the
  // connection is tried again until then).
  static QString IstekGonder(const QString &ARequest, int AMs = 10000);

private:
  std::unique_ptr<TNamedLock> FKilit;
  QLocalServer *FServer = nullptr;
  std::function<QString(bool)> FIstek;
};

} // namespace Tanitor
