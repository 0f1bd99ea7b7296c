#include "tanitor/GenelU.h"

#include "platform/rtl/SysUtils.h"

namespace GenelU {

QString TarihIngilizceAy(const QString &AVarsayilan, TDateTime ATarih) {
  if (!(ATarih > 0))
    return AVarsayilan;
  static const TFormatSettings Ingilizce = InvariantFormatSettings();
  int Y = 0, M = 0, D = 0;
  DecodeDate(ATarih, Y, M, D);
  return QStringLiteral("%1.%2.%3").arg(D).arg(Ingilizce.ShortMonthNames[M]).arg(Y);
}

QString IkiMetinArasi(const QString &AMetin, const QString &ABas, const QString &ASon) {
  if (ABas.isEmpty() || ASon.isEmpty())
    return QString();
  const qsizetype Bas = AMetin.indexOf(ABas, 0, Qt::CaseInsensitive);
  if (Bas < 0)
    return QString();
  // The end is looked for behind the start text, so that a start and end alike (a quote)
  // do not meet in the same place.
  const qsizetype Son = AMetin.indexOf(ASon, Bas + ABas.size(), Qt::CaseInsensitive);
  if (Son < 0)
    return QString();
  return AMetin.mid(Bas, Son + ASon.size() - Bas).trimmed();
}

} // namespace GenelU
