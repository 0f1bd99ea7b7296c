/*
 * Rebuilds one module's custom-field lines inside a report's field list. The work is done on a
 * copy: lines carrying one of the module's markers are dropped, new ones are appended from the two
 * datasets, and the copy is assigned back as the last step. An exception before that step leaves
 * the caller's list unchanged.
 */
#include "dklib/core/util/DkOzelAlanU.h"

#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"
#include "platform/rtl/Classes.h"

void OzelAlanListesiBirlestir(TStrings *AList, const QString &AModul, const QStringList &AGroupNames,
                              TDataSet *AFields, TDataSet *AGroups, const QStringList &ASections) {
  if (!AList)
    return;
  try {
    TStringList Lines;
    Lines.Assign(AList);
    QStringList Markers;
    // A section without a matching group name gets a marker too, so its old lines are removed
    // although no new ones follow.
    for (const QString &Section : ASections)
      Markers << QStringLiteral("[") + Section + QLatin1Char('_') + AModul + QStringLiteral("]");
    // Runs from the end because Delete shifts the later lines down, which would make a forward
    // loop skip one.
    for (int I = Lines.Count() - 1; I >= 0; --I) {
      const QString Line = Lines.Get(I);
      if (!Line.contains(QLatin1String("OZELALANTANIM_")))
        continue;
      for (const QString &Marker : Markers)
        if (Line.contains(Marker)) {
          Lines.Delete(I);
          break;
        }
    }
    const int Pairs = int(qMin(AGroupNames.size(), ASections.size()));
    if (AFields && AGroups) {
      for (int K = 0; K < Pairs; ++K) {
        const QString Marker = Markers[K];
        for (AGroups->First(); !AGroups->Eof(); AGroups->Next()) {
          if (AGroups->FieldByName(QStringLiteral("MODUL"))->AsString() != AModul ||
              AGroups->FieldByName(QStringLiteral("AKTIF"))->AsString() != QLatin1String("1"))
            continue;
          const QString Group = AGroups->FieldByName(QStringLiteral("BLKODU"))->AsString();
          for (AFields->First(); !AFields->Eof(); AFields->Next()) {
            if (AFields->FieldByName(QStringLiteral("BLGRUPKODU"))->AsString() != Group ||
                AFields->FieldByName(QStringLiteral("AKTIF"))->AsString() != QLatin1String("1"))
              continue;
            Lines.Add(AGroupNames[K] + QStringLiteral("||") + ASections[K] + QStringLiteral("||OZELALANTANIM_") +
                      AFields->FieldByName(QStringLiteral("BLKODU"))->AsString() + QLatin1Char('|') +
                      AFields->FieldByName(QStringLiteral("BASLIK"))->AsString() + QLatin1Char('|') + Marker);
          }
        }
      }
    }
    AList->Assign(&Lines);
  } catch (...) {
  }
}
