/*
 * Collects the distinct blocks between two markers, finding positions in lower-case copies and
 * cutting the blocks from the original text.
 */
#include "dklib/script/host/DkScanDirectiveU.h"

QString ScanDirectives(const QString &AText, const QString &AStart, const QString &AEnd) {
  const QString T = AText.toLower(), S = AStart.toLower(), E = AEnd.toLower();
  QString Result;
  // An empty marker would match at any position, so it gives an empty result.
  if (S.isEmpty() || E.isEmpty())
    return Result;
  qsizetype From = 0;
  for (;;) {
    const qsizetype Start = T.indexOf(S, From);
    if (Start < 0)
      break;
    const qsizetype End = T.indexOf(E, Start);
    if (End < 0)
      break;
    const QString Block = AText.mid(Start, End - Start + 1);
    if (!Result.contains(Block)) {
      if (!Result.isEmpty())
        Result += QStringLiteral("\r\n");
      Result += Block;
    }
    From = End + 1;
  }
  return Result;
}
