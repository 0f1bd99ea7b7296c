#pragma once
// Merging the custom fields of a module into a report's field list.
#include <QString>
#include <QStringList>

class TDataSet;
class TStrings;

// Brings the custom fields of module AModul into AList: the entries an earlier run made
// for the module's sections are removed, then for every section k (ASections[k] under
// the group name AGroupNames[k]) one entry is appended per active field (AFields, open
// on OZELALANTANIM) of every active group of the module (AGroups, open on OZELALANGRUP):
//   <group>||<section>||OZELALANTANIM_<BLKODU>|<BASLIK>|[<section>_<module>]
// Other lines stay in place. Any error leaves AList as it was.
void OzelAlanListesiBirlestir(TStrings *AList, const QString &AModul, const QStringList &AGroupNames,
                              TDataSet *AFields, TDataSet *AGroups, const QStringList &ASections);
