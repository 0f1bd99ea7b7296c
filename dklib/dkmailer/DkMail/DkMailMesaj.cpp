/*
 * Composes a mail as MIME text and later takes such a text apart for the SMTP server. MesajOlustur
 * checks the addresses, reads images and attachments from disk, nests the parts and adds the
 * header fields. ZarfOku goes the other way: it collects sender and receivers from the header and
 * copies the text without its Bcc field. The composed text is the only link between the two, so
 * whatever form of header one writes the other must be able to read.
 */
#include "dklib/dkmailer/DkMail/DkMailMesaj.h"

#include "platform/net/SmtpClient.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTextDocumentFragment>
#include <QTimeZone>

namespace DkMailLib {

namespace {

// The address of "Name<address>" or of a bare address.
QString AdresKismi(const QString &AText) {
  // The last bracket pair counts: "Ali <x> <a@b>" gives "a@b". An unclosed "<" leaves the whole
  // text, which AdresGecerli then refuses because of the bracket.
  const int A = AText.lastIndexOf(QLatin1Char('<'));
  const int B = AText.lastIndexOf(QLatin1Char('>'));
  if (A >= 0 && B > A)
    return AText.mid(A + 1, B - A - 1).trimmed();
  return AText.trimmed();
}

// Empty for a bare address and also for "<a@b>", where the bracket stands at index 0.
QString AdKismi(const QString &AText) {
  const int A = AText.lastIndexOf(QLatin1Char('<'));
  return A > 0 ? AText.left(A).trimmed() : QString();
}

// Asks for exactly one "@" with text on both sides; no dot is needed, so "a@b" passes. Commas have
// to stay out because ZarfOku splits receiver fields at them.
bool AdresGecerli(const QString &A) {
  static const QRegularExpression R(QStringLiteral("^[^\\s<>@,;\"]+@[^\\s<>@,;\"]+$"));
  return R.match(A).hasMatch();
}

QByteArray AdresListesi(const QStringList &AList) {
  QByteArray R;
  for (const QString &A : AList) {
    if (A.trimmed().isEmpty())
      continue;
    // Folds the field after each comma; the leading space marks the next line as a continuation
    // for Basliklar and ZarfOku.
    if (!R.isEmpty())
      R += ",\r\n ";
    R += Net::MimeAddress(AdKismi(A), AdresKismi(A));
  }
  return R;
}

QByteArray Tarih() {
  const QDateTime Simdi = QDateTime::currentDateTime();
  // Seconds to minutes, with the sign set apart from the digits: -12600 s is -210 min and becomes
  // "-0330", 10800 s becomes "+0300".
  const int Fark = Simdi.offsetFromUtc() / 60;
  const QString Bolge = QStringLiteral("%1%2%3")
                            .arg(Fark < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                            .arg(qAbs(Fark) / 60, 2, 10, QLatin1Char('0'))
                            .arg(qAbs(Fark) % 60, 2, 10, QLatin1Char('0'));
  // The C locale keeps day and month names English whatever the user's language, as mail dates
  // need.
  return (QLocale::c().toString(Simdi, QStringLiteral("ddd, d MMM yyyy HH:mm:ss ")) + Bolge).toLatin1();
}

// The header section of a message, unfolded: name (lower case) and value per field.
QList<QPair<QByteArray, QByteArray>> Basliklar(const QByteArray &AMesaj, qsizetype &ASon) {
  QList<QPair<QByteArray, QByteArray>> R;
  qsizetype I = 0;
  // Stays so when no blank line follows: the whole text is then header.
  ASon = AMesaj.size();
  while (I < AMesaj.size()) {
    qsizetype E = AMesaj.indexOf('\n', I);
    if (E < 0)
      E = AMesaj.size();
    QByteArray Satir = AMesaj.mid(I, E - I);
    if (Satir.endsWith('\r'))
      Satir.chop(1);
    if (Satir.isEmpty()) {
      // The start of the blank line, not of the body behind it, so a copy from ASon on keeps the
      // separator.
      ASon = I;
      break;
    }
    if ((Satir.startsWith(' ') || Satir.startsWith('\t')) && !R.isEmpty())
      R.last().second += Satir;
    else {
      const qsizetype C = Satir.indexOf(':');
      if (C > 0)
        R.append(qMakePair(Satir.left(C).trimmed().toLower(), Satir.mid(C + 1).trimmed()));
    }
    I = E + 1;
  }
  return R;
}

// The text part beside the HTML: its text without the images' place holders.
QString DuzMetin(const QString &AHtml) {
  return QTextDocumentFragment::fromHtml(AHtml).toPlainText().remove(QChar(QChar::ObjectReplacementCharacter));
}

} // namespace

QString GovdeCoz(const QString &AGovde) {
  if (!AGovde.startsWith(QLatin1String("base64:")))
    return AGovde;
  // 7 is the length of "base64:". The mark "^M" is two plain characters; this undoes
  // TMailDLL::BodyArgument, with every line break coming back as CR LF.
  QString T = QString::fromUtf8(QByteArray::fromBase64(AGovde.mid(7).toLatin1()));
  return T.replace(QLatin1String("^M"), QLatin1String("\r\n"));
}

// Each failure returns an empty array with AHata filled; on success AHata is empty.
QByteArray MesajOlustur(const TMailAlanlari &A, QString &AHata) {
  AHata.clear();
  const QString Alici = AdresKismi(A.Alici);
  const QString Gonderen = AdresKismi(A.Gonderen);
  if (!AdresGecerli(Alici)) {
    AHata = QStringLiteral("Invalid receiver address: ") + A.Alici;
    return {};
  }
  if (!AdresGecerli(Gonderen)) {
    AHata = QStringLiteral("Invalid sender address: ") + A.Gonderen;
    return {};
  }
  for (const QString &L : A.CC + A.BCC)
    if (!L.trimmed().isEmpty() && !AdresGecerli(AdresKismi(L))) {
      AHata = QStringLiteral("Invalid copy address: ") + L;
      return {};
    }

  // Taken as it stands: a "base64:" argument has to pass through GovdeCoz before it gets here.
  const QString Html = A.Govde;
  Net::TMimePart Alternatif{"multipart/alternative", {}, {}, {}};
  // Plain text first, HTML last: in multipart/alternative the later part is the preferred one.
  Alternatif.Parts.append(
      Net::TMimePart{"text/plain; charset=utf-8", DuzMetin(Html).toUtf8(), {}, {}, {}});
  Alternatif.Parts.append(Net::TMimePart{"text/html; charset=utf-8", Html.toUtf8(), {}, {}, {}});
  Net::TMimePart Govde = Alternatif;
  if (!A.ResimDosyalari.isEmpty()) {
    // The images become siblings of the text that shows them. With attachments as well, the
    // nesting is mixed > related > alternative.
    Govde = Net::TMimePart{"multipart/related; type=\"multipart/alternative\"", {}, {}, {Alternatif}};
    for (int I = 0; I < A.ResimDosyalari.size(); ++I) {
      QFile F(A.ResimDosyalari.at(I));
      if (!F.open(QIODevice::ReadOnly)) {
        AHata = QStringLiteral("Cannot read the image ") + A.ResimDosyalari.at(I);
        return {};
      }
      const QString Ad = QFileInfo(F.fileName()).fileName();
      // The HTML refers to an image by this id. ResimIdleri may be shorter than the file list or
      // hold empty entries; the file name then serves as the id.
      const QString Id = I < A.ResimIdleri.size() && !A.ResimIdleri.at(I).isEmpty() ? A.ResimIdleri.at(I) : Ad;
      Govde.Parts.append(Net::TMimePart{"application/octet-stream", F.readAll(), Ad, {}, Id.toUtf8()});
    }
  }
  Net::TMimePart Kok = Govde;
  if (!A.Ekler.isEmpty()) {
    Kok = Net::TMimePart{"multipart/mixed", {}, {}, {Govde}};
    for (const QString &Dosya : A.Ekler) {
      QFile F(Dosya);
      if (!F.open(QIODevice::ReadOnly)) {
        AHata = QStringLiteral("Cannot read the attachment ") + Dosya;
        return {};
      }
      Kok.Parts.append(Net::TMimePart{"application/octet-stream", F.readAll(), QFileInfo(Dosya).fileName(), {}, {}});
    }
  }

  QList<QPair<QByteArray, QByteArray>> H;
  auto Baslik = [&H](const QByteArray &AAd, const QByteArray &ADeger) { H.append(qMakePair(AAd, ADeger)); };
  const QString Gorunen = A.GorunenAd.trimmed().isEmpty() ? Gonderen : A.GorunenAd;
  // "Ali<>" has a name but no address and gets the sender's.
  Baslik("From", Net::MimeAddress(AdKismi(Gorunen), AdresKismi(Gorunen).isEmpty() ? Gonderen : AdresKismi(Gorunen)));
  Baslik("To", Net::MimeAddress(QString(), Alici));
  if (!AdresListesi(A.CC).isEmpty())
    Baslik("Cc", AdresListesi(A.CC));
  // Written into the text so that ZarfOku can still find these receivers; it drops the field from
  // what is sent.
  if (!AdresListesi(A.BCC).isEmpty())
    Baslik("Bcc", AdresListesi(A.BCC));
  Baslik("Subject", Net::MimeHeaderText(A.Konu));
  Baslik("Date", Tarih());
  Baslik("Message-ID", "<" + QByteArray::number(QDateTime::currentMSecsSinceEpoch()) + "." +
                              QByteArray::number(QRandomGenerator::global()->generate64(), 16) + "@" +
                              Gonderen.section(QLatin1Char('@'), 1).toUtf8() + ">");
  static const char *const Oncelikler[] = {"1 (Highest)", "2 (High)", "3 (Normal)", "4 (Low)", "5 (Lowest)"};
  // Clamped to the table's range: 7 gives "5 (Lowest)", -1 gives "1 (Highest)".
  Baslik("X-Priority", Oncelikler[qBound(0, A.Oncelik, 4)]);
  if (A.OkunduOnayi) {
    const QString Okundu = A.OkunduAlici.trimmed().isEmpty() ? Gonderen : AdresKismi(A.OkunduAlici);
    // An unusable receipt address only drops the request; the mail is still made.
    if (AdresGecerli(Okundu))
      Baslik("Disposition-Notification-To", Net::MimeAddress(QString(), Okundu));
  }
  return Net::MimeMessageText(H, Kok);
}

TZarf ZarfOku(const QByteArray &AMesaj) {
  TZarf Z;
  qsizetype Son = 0;
  const auto H = Basliklar(AMesaj, Son);
  auto Ekle = [&Z](const QByteArray &AValue) {
    // An address found in two fields is listed twice.
    for (const QString &P : QString::fromUtf8(AValue).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
      const QString A = AdresKismi(P);
      if (!A.isEmpty())
        Z.Alicilar.append(A);
    }
  };
  for (const auto &[Ad, Deger] : H) {
    if (Ad == "from")
      Z.Gonderen = AdresKismi(QString::fromUtf8(Deger));
    else if (Ad == "to" || Ad == "cc" || Ad == "bcc")
      Ekle(Deger);
  }
  // The Bcc field stays in the file only.
  qsizetype I = 0;
  // Walks the raw header again, since Basliklar has already unfolded its copy. Sonraki moves past
  // the continuation lines, so a folded field is kept or dropped whole.
  while (I < Son) {
    qsizetype E = AMesaj.indexOf('\n', I);
    E = E < 0 ? Son : E + 1;
    qsizetype Sonraki = E;
    while (Sonraki < Son && (AMesaj.at(Sonraki) == ' ' || AMesaj.at(Sonraki) == '\t')) {
      const qsizetype N = AMesaj.indexOf('\n', Sonraki);
      Sonraki = N < 0 ? Son : N + 1;
    }
    if (!AMesaj.mid(I, 4).toLower().startsWith("bcc:"))
      Z.Metin += AMesaj.mid(I, Sonraki - I);
    I = Sonraki;
  }
  // Starts with the blank line that ends the header.
  Z.Metin += AMesaj.mid(Son);
  return Z;
}

} // namespace DkMailLib
