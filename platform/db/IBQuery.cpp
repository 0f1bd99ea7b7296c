/*
 * Runs TADQuery on the connection of a TIBDatabase and opens that database on demand: both
 * before-hooks call the base hook, then ConnectDatabase, which raises when no database is set.
 */
#include "platform/db/IBQuery.h"

TIBQuery::~TIBQuery() { Destroying(); }

void TIBQuery::SetDatabase(TIBDatabase *AValue) {
  FDatabase = AValue;
  SetConnection(AValue ? AValue->Connection() : nullptr);
}

void TIBQuery::SetTransaction(TIBTransaction *AValue) {
  FIBTransaction = AValue;
  // A database set earlier wins over the transaction's.
  if (FIBTransaction && !FDatabase && FIBTransaction->DefaultDatabase())
    SetDatabase(FIBTransaction->DefaultDatabase());
}

void TIBQuery::ConnectDatabase() {
  if (!FDatabase)
    DatabaseError(QStringLiteral("Database not assigned"), Name());
  if (!FDatabase->Connected())
    FDatabase->Open();
}

void TIBQuery::DoBeforeOpen() {
  TADQuery::DoBeforeOpen();
  ConnectDatabase();
}

void TIBQuery::DoBeforeExecute() {
  TADQuery::DoBeforeExecute();
  ConnectDatabase();
}
