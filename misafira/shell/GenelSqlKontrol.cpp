// The queue of SQL checks: statements that dataset rules collect while a record changes,
// run together in the record's transaction when it is saved.
#include "misafira/shell/GenelU.h"

#include "dklib/core/general/DkGenelU.h"
#include "platform/db/ADConnection.h"
#include "platform/rtl/Exceptions.h"

#include <algorithm>

TSqlKontrolExecute *gSqlKontrolExecute = nullptr;

TSqlKontrolExecute::TSqlKontrolExecute(TComponent *AOwner) : TComponent(AOwner) {}

TSqlKontrolExecute::~TSqlKontrolExecute() {
  if (gSqlKontrolExecute == this)
    gSqlKontrolExecute = nullptr;
}

void TSqlKontrolExecute::Add(TDataSet *ADataSet, const QString &ASqlStr) {
  ++SIRA;
  FList.push_back(TDataSqlKontrolExecute{ADataSet, ASqlStr, SIRA});
}

void TSqlKontrolExecute::Delete(TDataSet *ADataSet, int AIndex) {
  if (AIndex < 0) {
    for (int I = int(FList.size()) - 1; I >= 0; --I)
      if (FList[size_t(I)].DataSet == ADataSet)
        FList.erase(FList.begin() + I);
    return;
  }
  if (AIndex < int(FList.size()) && FList[size_t(AIndex)].DataSet == ADataSet)
    FList.erase(FList.begin() + AIndex);
}

void TSqlKontrolExecute::Execute(TADConnection *Connection, TDataSet *ADataSet, bool Commit) {
  // 1. The dataset's entries leave the queue, in the order they were added (their place
  //    in the queue: after a reset of SIRA a later entry may carry a lower number than
  //    an earlier one of the same dataset that stayed queued); SIRA starts again.
  std::vector<TDataSqlKontrolExecute> Girdiler;
  auto Kalan = std::stable_partition(FList.begin(), FList.end(),
                                     [ADataSet](const TDataSqlKontrolExecute &G) { return G.DataSet != ADataSet; });
  Girdiler.assign(Kalan, FList.end());
  FList.erase(Kalan, FList.end());
  SIRA = 0;

  // 2. One script of the statements that have text, each ended by ";".
  TStringList Komutlar;
  for (const TDataSqlKontrolExecute &G : Girdiler)
    if (!G.SqlStr.trimmed().isEmpty())
      Komutlar.Add(G.SqlStr);
  if (Komutlar.Count() == 0)
    return;

  // 3. Run in the connection's transaction; a failing statement raises its error. Queued
  //    checks that cannot run at all are an error too, never a silent success.
  if (!gDkZenvaraGenel)
    throw Exception(QStringLiteral("Kontrol komutları çalıştırılamadı: genel bileşen oluşturulmamış."));
  if (!Connection || !Connection->Connected())
    throw Exception(QStringLiteral("Kontrol komutları çalıştırılamadı: veritabanı bağlantısı açık değil."));
  gDkZenvaraGenel->SQLCalistirScr(Connection, TDkScriptList{&Komutlar}, Commit, QStringLiteral(";"),
                                  false);
}
