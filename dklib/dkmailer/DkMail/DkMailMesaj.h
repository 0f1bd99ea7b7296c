#pragma once
// The mail library's messages: a mail composed from the program's fields as an Internet
// message (RFC 5322, MIME), the message files it keeps, and the envelope read back from a
// message file for sending.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace DkMailLib {

struct TMailAlanlari {
  QString Alici;        // receiver address
  QString OkunduAlici;  // read-receipt address (the sender when empty)
  QString Gonderen;     // sender address
  QString Govde;        // HTML body
  QString GorunenAd;    // "Name<address>" or the address alone
  QString Konu;
  bool OkunduOnayi = false;
  QStringList Ekler;
  QStringList ResimDosyalari;
  QStringList ResimIdleri;
  QStringList CC, BCC;
  int Oncelik = 2; // 0 highest .. 4 lowest
};

// The message text; AHata tells why none was made (an attachment that cannot be read,
// no usable receiver or sender address).
QByteArray MesajOlustur(const TMailAlanlari &AAlanlar, QString &AHata);

// The body argument of the program: "base64:" + Base64 of the UTF-8 text whose line
// breaks are "^M"; any other text is taken as it is.
QString GovdeCoz(const QString &AGovde);

// The envelope of a message text: the sender's address (From), every receiver (To, Cc,
// Bcc), and the text that goes to the server (without its Bcc header).
struct TZarf {
  QString Gonderen;
  QStringList Alicilar;
  QByteArray Metin;
};
TZarf ZarfOku(const QByteArray &AMesaj);

} // namespace DkMailLib
