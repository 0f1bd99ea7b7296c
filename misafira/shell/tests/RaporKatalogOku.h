#pragma once
// The report field catalogue read for the tests: the fields of each data set key, from
// the lines "modules|…|keys|…|field|…|…" (modules and keys parallel comma lists). A line of
// another shape is a failure of the calling test.
#include "platform/rtl/Classes.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

#include <gtest/gtest.h>

namespace RaporKatalogTest {

// The fields of every key whose module and key ASec takes.
inline QMap<QString, QStringList> KatalogAlanlari(const TStringList &AList,
                                                  const std::function<bool(const QString &AModul,
                                                                           const QString &AAnahtar)> &ASec) {
  QMap<QString, QStringList> Alanlar;
  for (int I = 0; I < AList.Count(); ++I) {
    const QString S = AList.Strings(I);
    if (S.startsWith(QStringLiteral("//")) || S.trimmed().isEmpty())
      continue;
    const QStringList P = S.split(QLatin1Char('|'));
    const QStringList Moduller = P.value(0).split(QLatin1Char(','));
    const QStringList Anahtarlar = P.value(2).split(QLatin1Char(','));
    if (P.size() != 7 || Moduller.size() != Anahtarlar.size()) {
      ADD_FAILURE() << "a catalogue line of another shape: " << S.toStdString();
      continue;
    }
    for (int J = 0; J < Anahtarlar.size(); ++J)
      if (ASec(Moduller[J], Anahtarlar[J]))
        Alanlar[Anahtarlar[J]] << P[4];
  }
  return Alanlar;
}

} // namespace RaporKatalogTest
