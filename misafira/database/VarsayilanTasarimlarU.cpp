#include "misafira/database/VarsayilanTasarimlarU.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysErrors.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QSaveFile>

namespace VarsayilanTasarimlar {

namespace {

const QString CParmakIzleri = QStringLiteral("Tasarimlar.ini");

QByteArray Oku(const QString &AYol) {
  QFile F(AYol);
  if (!F.open(QIODevice::ReadOnly))
    throw Exception(QStringLiteral("%1 okunamadı: %2").arg(AYol, FileErrorText(F)));
  return F.readAll();
}

QString ParmakIzi(const QByteArray &AVeri) {
  return QString::fromLatin1(QCryptographicHash::hash(AVeri, QCryptographicHash::Sha256).toHex());
}

void Yaz(const QString &AYol, const QByteArray &AVeri) {
  QSaveFile F(AYol);
  if (!F.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
    throw Exception(QStringLiteral("%1 yazılamadı: %2").arg(AYol, FileErrorText(F)));
  if (const QString Hata = WriteAndCommit(F, AVeri); !Hata.isEmpty())
    throw Exception(QStringLiteral("%1 yazılamadı: %2").arg(AYol, Hata));
}

// The fingerprints file: one line "name=SHA-256" for each design placed.
QMap<QString, QString> ParmakIzleriniOku(const QString &AYol) {
  QMap<QString, QString> M;
  if (!QFile::exists(AYol))
    return M;
  for (const QByteArray &L : Oku(AYol).split('\n')) {
    const QString S = QString::fromUtf8(L).trimmed();
    const qsizetype Esit = S.indexOf(QLatin1Char('='));
    if (Esit > 0)
      M.insert(S.left(Esit), S.mid(Esit + 1).trimmed());
  }
  return M;
}

void ParmakIzleriniYaz(const QString &AYol, const QMap<QString, QString> &AIzler) {
  QByteArray B;
  for (auto I = AIzler.cbegin(); I != AIzler.cend(); ++I)
    B += (I.key() + QLatin1Char('=') + I.value() + QLatin1Char('\n')).toUtf8();
  Yaz(AYol, B);
}

} // namespace

TSonuc Yerlestir(const QString &AKaynak, const QString &AProgramKlasoru) {
  const QString Hedef = QDir(AProgramKlasoru).filePath(QStringLiteral("DefDesign"));
  const QString Yeni = QDir(Hedef).filePath(QLatin1String(YeniKlasoru));
  if (!QDir().mkpath(Hedef))
    throw Exception(QStringLiteral("Varsayılan tasarım klasörü oluşturulamadı: %1").arg(Hedef));
  const QString IzYolu = QDir(Hedef).filePath(CParmakIzleri);
  QMap<QString, QString> Izler = ParmakIzleriniOku(IzYolu);
  const QMap<QString, QString> Onceki = Izler;
  TSonuc R;
  for (const QString &Ad : QDir(AKaynak).entryList(QDir::Files, QDir::Name)) {
    const QByteArray Yapi = Oku(QDir(AKaynak).filePath(Ad));
    const QString YapiIzi = ParmakIzi(Yapi);
    const QString Yol = QDir(Hedef).filePath(Ad);
    const QString YeniYol = QDir(Yeni).filePath(Ad);
    if (!QFile::exists(Yol)) {
      Yaz(Yol, Yapi);
      R.Yerlestirilen << Ad;
    } else {
      const QString Iz = ParmakIzi(Oku(Yol));
      if (Iz == YapiIzi) {
        // Already the build's (placed by an earlier build, or the same file put there).
      } else if (Izler.value(Ad) == Iz) {
        // Placed by an earlier build and not changed since: the build's takes its place.
        Yaz(Yol, Yapi);
        R.Yenilenen << Ad;
      } else {
        // Changed by the hotel: kept; the build's beside it.
        if (!QDir().mkpath(Yeni))
          throw Exception(QStringLiteral("Varsayılan tasarım klasörü oluşturulamadı: %1").arg(Yeni));
        if (!QFile::exists(YeniYol) || ParmakIzi(Oku(YeniYol)) != YapiIzi)
          Yaz(YeniYol, Yapi);
        R.Korunan << Ad;
        continue;
      }
    }
    Izler.insert(Ad, YapiIzi);
    // The design in use is the build's again: a copy beside it has nothing more to offer.
    if (QFile::exists(YeniYol))
      QFile::remove(YeniYol);
  }
  if (Izler != Onceki || !QFile::exists(IzYolu))
    ParmakIzleriniYaz(IzYolu, Izler);
  return R;
}

} // namespace VarsayilanTasarimlar
