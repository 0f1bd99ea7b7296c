// Local scratch tables in a SQLite file.
#include "dklib/core/data/DkTempDataU.h"

#include "platform/db/ADConnection.h"
#include "platform/db/ADQuery.h"
#include "platform/db/Fields.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/rtl/SysUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <map>
#include <mutex>

namespace {

// Counter of the generated table names (process-wide).
std::atomic<int> gTempDataCounter{0};

// The scratch components of the process whose own connection is connected, with the
// file, for the check whether a file is still in use. Components live on several
// threads: every use holds the lock, and a component's entry is only changed by that
// component.
struct TTempDataInstances {
  std::mutex Lock;
  std::map<const TDkTempData *, QString> Files;
};

TTempDataInstances &TempDataInstances() {
  // Built at the first call, and only once even when two threads arrive together, so components
  // created early can already use it.
  static TTempDataInstances Instances;
  return Instances;
}

// Whether a component other than ASelf is connected to AFile; the caller holds the lock.
bool OtherComponentUsesFile(const TTempDataInstances &AInstances, const TDkTempData *ASelf, const QString &AFile) {
  // Paths are compared as text. They come from DatabaseFile, which cleans them, so
  // "DATA/../DATA/Temp.asdb" and ".\DATA\Temp.asdb" give the same entry.
  for (const auto &[Component, File] : AInstances.Files)
    if (Component != ASelf && File == AFile)
      return true;
  return false;
}

// No longer connected (also when the component goes).
void Disconnected(const TDkTempData *AComponent) {
  TTempDataInstances &I = TempDataInstances();
  std::lock_guard<std::mutex> Guard(I.Lock);
  I.Files.erase(AComponent);
}

bool IsStringType(TFieldType AType) {
  return AType == ftString || AType == ftWideString || AType == ftFixedChar || AType == ftGuid;
}

} // namespace

TDkTempData::TDkTempData(TComponent *AOwner)
    : TDkAdQuery(AOwner), FDatabaseName(QStringLiteral(".\\DATA\\Temp.asdb")),
      FDK_SQL(std::make_unique<TStringList>()) {
  // ClassName() is virtual, but in a constructor it resolves to this class: the name is
  // "TDkTempData_" and a number, even for a derived class.
  EnsureTableName();
}

TDkTempData::~TDkTempData() {
  // No exception may leave a destructor. A failed commit or close is dropped here so that the
  // steps below still run.
  try {
    SetActive(false);
  } catch (...) {
  }
  Disconnected(this);
  // The query lets go of the own connection before it is freed.
  SetConnection(nullptr);
  // The helper query points at the connection, so it goes first.
  FHelper.reset();
  FConnection.reset();
}

void TDkTempData::EnsureTableName() {
  // A name that was set stays. Opening calls this again because TableName is public and may have
  // been emptied since construction.
  if (TableName.isEmpty())
    TableName = ClassName() + QLatin1Char('_') + QString::number(++gTempDataCounter);
}

QString TDkTempData::DatabaseFile() const {
  // For the default, ".\DATA\Temp.asdb" becomes "./DATA/Temp.asdb", the program folder is put in
  // front without adding a delimiter, and cleanPath drops the "./".
  QString Path = FDatabaseName;
  Path.replace(QLatin1Char('\\'), QLatin1Char('/'));
  if (QDir::isRelativePath(Path))
    Path = ProgramFolder() + Path;
  return QDir::cleanPath(Path);
}

void TDkTempData::SetDatabaseName(const QString &AValue) {
  if (AValue == FDatabaseName)
    return;
  // Closing comes before the change, so pending rows are committed to the old file.
  SetActive(false);
  FDatabaseName = AValue;
  // BuildConnection writes the Database parameter only when it creates the connection; an existing
  // one learns of the new path here.
  if (FConnection)
    FConnection->Params()->SetValues(QStringLiteral("Database"), DatabaseFile());
}

QString TDkTempData::ColumnType(TFieldType AType, int ASize, bool AForAlter) {
  const QString Size = QStringLiteral("(%1)").arg(ASize);
  switch (AType) {
  case ftWideString:
    return QStringLiteral("NVARCHAR") + Size;
  case ftString:
  case ftFixedChar:
  case ftGuid:
    return QStringLiteral("VARCHAR") + Size;
  case ftSmallint:
  case ftInteger:
  case ftWord:
  case ftAutoInc:
  case ftShortint:
  case ftByte:
  case ftLongWord:
    return QStringLiteral("INTEGER");
  case ftLargeint:
    return QStringLiteral("BIGINT");
  case ftBoolean:
    return QStringLiteral("BOOLEAN");
  case ftFloat:
  case ftCurrency:
  case ftBCD:
  case ftFMTBcd:
  case ftSingle:
  case ftExtended:
    return QStringLiteral("FLOAT");
  case ftDate:
    return QStringLiteral("DATE");
  case ftTime:
    return QStringLiteral("TIME");
  case ftDateTime:
    return QStringLiteral("DATETIME");
  case ftTimeStamp:
    return QStringLiteral("TIMESTAMP");
  // CREATE and ALTER name this type differently; for the other types AForAlter changes nothing.
  case ftWideMemo:
    return AForAlter ? QStringLiteral("BLOB") : QStringLiteral("NTEXT");
  default:
    return QStringLiteral("BLOB");
  }
}

void TDkTempData::BuildConnection() {
  const QString File = DatabaseFile();
  // SQLite creates a missing file on connecting, but not a missing folder.
  ForceDirectories(ExtractFilePath(File));
  if (!FConnection) {
    FConnection = std::make_unique<TADConnection>(nullptr);
    FConnection->SetDriverName(QStringLiteral("SQLite"));
    FConnection->LoginPrompt = false;
    FConnection->Params()->Add(QStringLiteral("Database=") + File);
    FConnection->Params()->Add(QStringLiteral("DriverId=SQLite"));
  }
  {
    // Checking, deleting and connecting under one lock: no other component can connect
    // to the file between the check and the deletion.
    TTempDataInstances &I = TempDataInstances();
    std::lock_guard<std::mutex> Guard(I.Lock);
    FConnection->Close();
    // The entry goes before the reconnection and comes back only after it succeeds, so a failed
    // connection leaves no entry that would keep the file from being deleted by others.
    I.Files.erase(this);
    // Another open component keeps its rows in the same file: deleting it would take
    // them away from under that component.
    if (DatabaseDelete && QFileInfo::exists(File) && !OtherComponentUsesFile(I, this, File))
      QFile::remove(File);
    FConnection->SetConnected(true);
    I.Files[this] = File;
  }
  if (!FHelper) {
    FHelper = std::make_unique<TADQuery>(nullptr);
    FHelper->SetConnection(FConnection.get());
  }
}

// Does nothing without a connection or a running transaction, so it can be called from every
// close, post and deletion.
void TDkTempData::CommitOwn() {
  if (FConnection && FConnection->Connected() && FConnection->InTransaction())
    FConnection->Commit();
}

// Needs FHelper, so BuildConnection must have run once. The name is looked up as a quoted text
// value, and SQLite compares it with letter case.
bool TDkTempData::TableExists() {
  FHelper->Close();
  FHelper->SQL()->SetText(QStringLiteral("SELECT * FROM SQLITE_MASTER WHERE NAME=") + QuotedStr(TableName));
  FHelper->Open();
  const bool Exists = !FHelper->IsEmpty();
  FHelper->Close();
  return Exists;
}

// Fields ID (ftInteger) and ADI (ftString, size 20) give the columns "ID INTEGER  NOT NULL PRIMARY
// KEY AUTOINCREMENT, ADI VARCHAR(20)". Fields that are not fkData get no column.
QString TDkTempData::CreateTableSQL() const {
  QStringList Columns;
  for (int I = 0; I < FieldCount(); ++I) {
    TField *F = Fields()[I];
    if (F->FieldKind != fkData)
      continue;
    QString Type = ColumnType(F->DataType(), F->Size, false);
    QString Column = F->FieldName() + QLatin1Char(' ');
    // The key is chosen by position among all fields, so the first field has to be a data field
    // for the table to get a key.
    if (I == 0) {
      // The key numbers itself. SQLite numbers only an INTEGER key (a 64-bit one), so a
      // BIGINT key is declared INTEGER; a key of another kind is a plain key.
      if (Type == QLatin1String("INTEGER") || Type == QLatin1String("BIGINT"))
        Column += QStringLiteral("INTEGER  NOT NULL PRIMARY KEY AUTOINCREMENT");
      else
        Column += Type + QStringLiteral("  NOT NULL PRIMARY KEY");
    } else {
      Column += Type;
    }
    Columns.append(Column);
  }
  return QStringLiteral("CREATE TABLE ") + TableName + QStringLiteral(" (") + Columns.join(QStringLiteral(", ")) +
         QLatin1Char(')');
}

void TDkTempData::SetActive(bool AValue) {
  if (AValue == Active())
    return;
  if (!AValue) {
    // Must come before the close, because DoAfterClose shuts the connection that holds the
    // transaction.
    CommitOwn();
    TDkAdQuery::SetActive(false);
    return;
  }

  EnsureTableName();
  BuildConnection();

  bool HasDataFields = false;
  for (TField *F : Fields())
    if (F->FieldKind == fkData)
      HasDataFields = true;

  bool Exists = TableExists();
  // Only a data field without a column counts as a mismatch. Extra columns or a different column
  // type leave the table as it is.
  bool Matches = true;
  if (Exists && HasDataFields) {
    FHelper->SQL()->SetText(QStringLiteral("SELECT * FROM ") + TableName);
    FHelper->Open();
    for (TField *F : Fields())
      if (F->FieldKind == fkData && !FHelper->FindField(F->FieldName()))
        Matches = false;
    // SQLite refuses to drop a table that an open statement is still reading.
    FHelper->Close();
  }

  // Without data fields an existing table is shown as it stands, whatever TableDelete says; if
  // there is none, the dataset stays closed and no exception is raised.
  if (!HasDataFields) {
    if (!Exists)
      return; // nothing to show and nothing to make
  } else if (TableDelete || !Matches || !Exists) {
    // The rows go with the table, so a mismatch empties it even when TableDelete is false.
    if (Exists)
      FHelper->ExecSQL(QStringLiteral("DROP TABLE ") + TableName);
    FHelper->ExecSQL(CreateTableSQL());
  }

  SetConnection(FConnection.get());
  SQL()->Clear();
  if (!FDK_SQL->Text().trimmed().isEmpty())
    SQL()->SetText(FDK_SQL->Text());
  else
    SQL()->SetText(QStringLiteral("SELECT * FROM ") + TableName);

  if (!FConnection->InTransaction())
    FConnection->StartTransaction();
  TDkAdQuery::SetActive(true);
}

void TDkTempData::DoAfterClose() {
  TDkAdQuery::DoAfterClose();
  // The connection lives only as long as the dataset is open. Closing it and removing the entry
  // lets another component delete the file.
  if (FConnection) {
    FConnection->Close();
    Disconnected(this);
  }
}

void TDkTempData::DoAfterDelete() {
  TDkAdQuery::DoAfterDelete();
  CommitOwn();
}

void TDkTempData::DoAfterPost() {
  TDkAdQuery::DoAfterPost();
  CommitOwn();
}

void TDkTempData::EmptyDataSet() {
  // Only an insertion is cancelled. On a closed dataset the method then returns without deleting,
  // even if the table has rows.
  if (State() == dsInsert)
    Cancel();
  if (!Active() || IsEmpty())
    return;
  FHelper->ExecSQL(QStringLiteral("DELETE FROM ") + TableName);
  CommitOwn();
  // The rows were deleted through the helper, behind the dataset's back, so it has to be read
  // again. Where file and table are both kept, AUTOINCREMENT goes on after the highest number
  // used.
  Close();
  Open();
}

void TDkTempData::CreateField(TFieldType FieldType, const QString &FieldName, int FieldSize, int Index) {
  QString Column = FieldName + QLatin1Char(' ') + ColumnType(FieldType, FieldSize, true);
  // Without a usable size the length is left out: size 0 gives "ADI VARCHAR", not "ADI
  // VARCHAR(0)".
  if (IsStringType(FieldType) && FieldSize <= 0)
    Column = FieldName + QLatin1Char(' ') +
             (FieldType == ftWideString ? QStringLiteral("NVARCHAR") : QStringLiteral("VARCHAR"));

  Close();
  EnsureTableName();
  if (!FConnection) {
    BuildConnection();
    if (!FConnection->InTransaction())
      FConnection->StartTransaction();
  } else if (!FConnection->Connected()) {
    // Reconnects directly, because BuildConnection could delete the file.
    FConnection->SetConnected(true);
  }

  TField *Field = CreateFieldOfType(FieldType, this).release(); // owned by the component
  Field->SetName(Name() + FieldName);
  Field->SetFieldName(FieldName);
  Field->FieldKind = fkData;
  if (IsStringType(FieldType) && FieldSize > 0)
    Field->Size = FieldSize;
  Field->SetDataSet(this);
  // The position counts within the dataset's field list, so the field must belong to the dataset
  // first.
  if (Index >= 0)
    Field->SetIndex(Index);

  // With no table yet there is nothing to alter: the opening below creates it from the fields, the
  // new one included.
  if (TableExists())
    FHelper->ExecSQL(QStringLiteral("ALTER TABLE ") + TableName + QStringLiteral(" ADD ") + Column);
  Open();
}

void TDkTempData::CopyStructure(TDataSet *SourceDataSet) {
  if (!SourceDataSet->Active())
    SourceDataSet->Open();
  if (SourceDataSet->FieldCount() == 0)
    return;
  Open();
  Close();
  // Each CreateField closes and reopens the dataset; attached controls would follow every round.
  DisableControls();
  try {
    for (TField *F : SourceDataSet->Fields()) {
      if (FindField(F->FieldName()))
        continue;
      // Kinds are merged: all four string types become ftString, dates and times become
      // ftDateTime, and ftAutoInc becomes a plain ftInteger.
      TFieldType Type;
      switch (F->DataType()) {
      case ftString:
      case ftWideString:
      case ftFixedChar:
      case ftGuid:
        Type = ftString;
        break;
      case ftSmallint:
        Type = ftSmallint;
        break;
      case ftInteger:
      case ftWord:
      case ftAutoInc:
        Type = ftInteger;
        break;
      case ftLargeint:
        Type = ftLargeint;
        break;
      case ftBoolean:
        Type = ftBoolean;
        break;
      case ftFloat:
      case ftCurrency:
        Type = ftFloat;
        break;
      case ftBCD:
        Type = ftBCD;
        break;
      case ftFMTBcd:
        Type = ftFMTBcd;
        break;
      case ftDate:
      case ftTime:
      case ftDateTime:
      case ftTimeStamp:
        Type = ftDateTime;
        break;
      case ftBlob:
      case ftMemo:
      case ftGraphic:
        Type = ftBlob;
        break;
      default:
        // Source fields of other types, such as ftWideMemo, get no field here, and CopyRecord then
        // passes over them.
        continue;
      }
      CreateField(Type, F->FieldName(), F->Size);
    }
  } catch (...) {
    EnableControls();
    throw;
  }
  EnableControls();
  // Matters when no field was added; otherwise the last CreateField has already opened the
  // dataset.
  Open();
}

void TDkTempData::CopyRecord(TDataSet *SourceDataSet, bool AllRecords, const QStringList &ExcludeFields) {
  if (SourceDataSet->IsEmpty())
    return;
  // Without a shared field name each copy would be an empty record.
  bool AnyCommon = false;
  for (TField *F : SourceDataSet->Fields())
    if (FindField(F->FieldName()))
      AnyCommon = true;
  if (!AnyCommon)
    return;

  // One record: every source field not excluded goes to the field of the same name.
  const auto CopyOne = [this, SourceDataSet, &ExcludeFields]() {
    Append();
    for (TField *S : SourceDataSet->Fields()) {
      // Letter case counts in this comparison. Excluding a self-numbering key gives the copy a new
      // number; copying it keeps the source's value, which fails if that key is already present.
      if (ExcludeFields.contains(S->FieldName()))
        continue;
      TField *D = FindField(S->FieldName());
      if (!D || D->ReadOnly)
        continue;
      if (D->DataType() == ftTimeStamp) {
        // A null or a value of 0 or less (0 is 30 December 1899) leaves the timestamp unset.
        if (!S->IsNull() && S->AsDateTime() > 0)
          D->SetAsDateTime(S->AsDateTime());
      } else {
        D->SetValue(S->Value());
      }
    }
    // Runs DoAfterPost, so CommitOwn is called for each record and not once for the whole copy.
    Post();
  };

  if (AllRecords) {
    // The source's cursor is moved and ends behind the last record; its earlier position is not
    // restored.
    SourceDataSet->First();
    while (!SourceDataSet->Eof()) {
      CopyOne();
      SourceDataSet->Next();
    }
  } else {
    CopyOne();
  }
}
