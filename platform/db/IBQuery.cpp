#include "platform/db/IBQuery.h"

TIBQuery::~TIBQuery() {
  Destroying();
  if (FDatabase)
    FDatabase->RemoveFreeNotification(this);
  if (FIBTransaction)
    FIBTransaction->RemoveFreeNotification(this);
}

void TIBQuery::SetDatabase(TIBDatabase *AValue) {
  if (FDatabase)
    FDatabase->RemoveFreeNotification(this);
  FDatabase = AValue;
  if (FDatabase)
    FDatabase->FreeNotification(this);
  SetConnection(AValue ? AValue->Connection() : nullptr);
}

void TIBQuery::SetTransaction(TIBTransaction *AValue) {
  if (FIBTransaction)
    FIBTransaction->RemoveFreeNotification(this);
  FIBTransaction = AValue;
  if (FIBTransaction) {
    FIBTransaction->FreeNotification(this);
    if (!FDatabase && FIBTransaction->DefaultDatabase())
      SetDatabase(FIBTransaction->DefaultDatabase());
  }
}

void TIBQuery::Notification(TComponent *AComponent, TOperation AOperation) {
  TADQuery::Notification(AComponent, AOperation);
  if (AOperation != opRemove)
    return;
  if (AComponent == FDatabase)
    FDatabase = nullptr;
  if (AComponent == FIBTransaction)
    FIBTransaction = nullptr;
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
