/*
 * Opens a Firebird connection from IBX-style settings and passes transaction calls on to it.
 * SetConnected turns DatabaseName and the Params lines into the parameters of the TADConnection,
 * then opens it. A TIBTransaction keeps no transaction state of its own: it reaches the connection
 * through its database, so starting or ending a transaction raises when no database is set, while
 * InTransaction just answers false.
 */
#include "platform/db/IBDatabase.h"

TIBDatabase::TIBDatabase(TComponent *AOwner) : TComponent(AOwner), FConnection(std::make_unique<TADConnection>()) {
  FConnection->SetDriverName(QStringLiteral("IB"));
}

TIBDatabase::~TIBDatabase() {
  Destroying();
  FConnection.reset();
}

void TIBDatabase::SetDefaultTransaction(TIBTransaction *AValue) {
  FDefaultTransaction = AValue;
  // A transaction already tied to a database keeps it.
  if (AValue && !AValue->DefaultDatabase())
    AValue->SetDefaultDatabase(this);
}

void TIBDatabase::SetConnected(bool AValue) {
  if (AValue && !Connected()) {
    // "host/port:path", "host:path" or a local path (a drive letter is no host)
    QString Server, Path = DatabaseName;
    int Colon = DatabaseName.indexOf(QLatin1Char(':'));
    // "C:\a.fdb" has its colon at 1 and stays a whole path; "srv:/a.fdb" has it at 3 and splits
    // into "srv" and "/a.fdb".
    if (Colon > 1) {
      Server = DatabaseName.left(Colon);
      Path = DatabaseName.mid(Colon + 1);
    }
    TStringList *P = FConnection->Params();
    P->Clear();
    P->Add(QStringLiteral("Database=") + Path);
    if (!Server.isEmpty()) {
      int Slash = Server.indexOf(QLatin1Char('/'));
      // "srv/3051" has its slash at 3, which gives Port=3051 and leaves "srv" as the server.
      if (Slash > 0) {
        P->Add(QStringLiteral("Port=") + Server.mid(Slash + 1));
        Server = Server.left(Slash);
      }
      P->Add(QStringLiteral("Server=") + Server);
    }
    for (int I = 0; I < FParams.Count(); ++I) {
      QString Line = FParams.Strings(I);
      int Eq = Line.indexOf(QLatin1Char('='));
      // Names match in any case and with blanks around them. The value is the untouched rest after
      // the first "=", so a password may itself contain "=". Lines with other names are passed
      // over.
      QString N = (Eq < 0 ? Line : Line.left(Eq)).trimmed().toLower(), V = Eq < 0 ? QString() : Line.mid(Eq + 1);
      if (N == QLatin1String("user_name"))
        P->Add(QStringLiteral("User_Name=") + V);
      else if (N == QLatin1String("password"))
        P->Add(QStringLiteral("Password=") + V);
      else if (N == QLatin1String("lc_ctype"))
        P->Add(QStringLiteral("CharacterSet=") + V);
      else if (N == QLatin1String("sql_role_name"))
        P->Add(QStringLiteral("RoleName=") + V);
    }
    FConnection->Open();
  } else if (!AValue)
    FConnection->Close();
}

// TIBTransaction ------------------------------------------------------------------------

TIBTransaction::~TIBTransaction() { Destroying(); }

void TIBTransaction::SetDefaultDatabase(TIBDatabase *AValue) { FDatabase = AValue; }

TADConnection *TIBTransaction::Con() const {
  if (!FDatabase)
    throw EDatabaseError(QStringLiteral("%1: database is not set").arg(Name().isEmpty() ? ClassName() : Name()));
  return FDatabase->Connection();
}

bool TIBTransaction::InTransaction() const { return FDatabase && FDatabase->Connection()->InTransaction(); }
void TIBTransaction::SetActive(bool AValue) {
  // Nothing happens when the state already fits; switching off commits.
  if (AValue && !InTransaction())
    StartTransaction();
  else if (!AValue && InTransaction())
    Commit();
}
void TIBTransaction::StartTransaction() {
  TADConnection *C = Con();
  if (!FDatabase->Connected())
    FDatabase->Open();
  C->StartTransaction();
}
void TIBTransaction::Commit() { Con()->Commit(); }
void TIBTransaction::CommitRetaining() { Con()->CommitRetaining(); }
void TIBTransaction::Rollback() { Con()->Rollback(); }
void TIBTransaction::RollbackRetaining() { Con()->RollbackRetaining(); }
