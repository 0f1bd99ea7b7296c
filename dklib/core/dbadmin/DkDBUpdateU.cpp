// Schema updates: the update blocks, their log, the version store and the reload of the
// stored procedures from the procedure pack.
#include "dklib/core/dbadmin/DkDBUpdateU.h"

#include "dklib/core/data/DkTranslateSQL.h"
#include "dklib/core/general/DkGenelU.h"
#include "platform/db/ADConnection.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <zlib.h>

using namespace DkGenel;

// ---------------------------------------------------------------------------------------
// The update holder.

TJvMultiStringHolderCollectionItem *TJvMultiStringHolder::Add(const QString &AName) {
  // Each item lives in its own allocation, so the pointer returned here stays valid while later
  // blocks are added; clearing the holder ends it. A name that is already present is not refused.
  FItems.push_back(std::make_unique<TJvMultiStringHolderCollectionItem>(AName));
  return FItems.back().get();
}

// Compares names through ListSameText. When two blocks carry the same name the first one added is
// returned, and an unknown name gives nullptr.
TJvMultiStringHolderCollectionItem *TJvMultiStringHolder::ItemByName(const QString &AName) const {
  for (const auto &Item : FItems)
    if (Classes::ListSameText(Item->Name, AName))
      return Item.get();
  return nullptr;
}

// Replaces the holder's content with the blocks of AText. A line "[12]" or "<[12]>" opens block 12
// and "</[12]>" closes it. A new opening marker also ends the block before it, and the name in a
// closing marker is not compared with the open one. Text outside a block is dropped.
void TJvMultiStringHolder::LoadFromText(const QString &AText) {
  // Both patterns are anchored to the whole trimmed line, so brackets inside a statement, as in
  // "UPDATE [T] SET A=1", do not start a block.
  static const QRegularExpression Start(QStringLiteral("^(?:\\[([^\\[\\]/<>]+)\\]|<\\[([^\\[\\]/<>]+)\\]>)$"));
  static const QRegularExpression End(QStringLiteral("^</\\[[^\\[\\]]+\\]>$"));
  Clear();
  TStringList Lines;
  Lines.SetText(AText);
  TJvMultiStringHolderCollectionItem *Current = nullptr;
  for (int I = 0; I < Lines.Count(); ++I) {
    const QString Line = Lines.Get(I);
    const QString T = Line.trimmed();
    if (const QRegularExpressionMatch M = Start.match(T); M.hasMatch()) {
      // Only one of the two groups is filled, depending on whether the marker had the angle
      // brackets.
      const QString Name = M.captured(1).isEmpty() ? M.captured(2) : M.captured(1);
      Current = Add(Name.trimmed());
      continue;
    }
    if (End.match(T).hasMatch()) {
      Current = nullptr;
      continue;
    }
    // Only a line that begins with "--" is dropped as a comment; one that follows SQL on the same
    // line stays part of the statement.
    if (!Current || T.isEmpty() || T.startsWith(QLatin1String("--")))
      continue;
    // The line is kept untrimmed and becomes one entry. ExecuteUpdate runs each entry as a
    // statement of its own, so a statement has to fit on one line of the text.
    Current->Strings()->Add(Line);
  }
}

// ---------------------------------------------------------------------------------------
// Packs.

namespace DkAzt {

namespace {

[[noreturn]] void Damaged(const QString &AWhat) {
  throw EInOutError(QStringLiteral("Damaged procedure pack: %1").arg(AWhat));
}

// Puts the bytes together lowest first, whatever the byte order of the machine: 2C 01 00 00 gives
// 300. The unsigned bytes prevent sign extension of values above 7F. The caller must have checked
// that four bytes are there, as ReadPack does with Need.
qint32 ReadInt32(const QByteArray &A, qsizetype APos) {
  const auto *P = reinterpret_cast<const unsigned char *>(A.constData() + APos);
  return qint32(quint32(P[0]) | quint32(P[1]) << 8 | quint32(P[2]) << 16 | quint32(P[3]) << 24);
}

// The counterpart of ReadInt32, lowest byte first: 300 is written as 2C 01 00 00.
void WriteInt32(QByteArray &A, qint32 AValue) {
  const quint32 V = quint32(AValue);
  for (int I = 0; I < 4; ++I)
    A.append(char((V >> (8 * I)) & 0xFF));
}

// Unpacks one zlib stream in steps of 16 KB until zlib reports its end. The length of the result
// comes from the stream itself. Each failure path calls inflateEnd before Damaged, because the
// exception would otherwise leak zlib's state.
QByteArray Inflate(const char *AData, qsizetype ASize, qint32 AHint) {
  z_stream Z{};
  if (inflateInit(&Z) != Z_OK)
    Damaged(QStringLiteral("zlib"));
  QByteArray Out;
  // The hint comes from the pack and only sizes the first reservation. Zero, a negative value or
  // 64 MB and more falls back to 4096 bytes, so a wrong number cannot demand a huge block of
  // memory up front.
  Out.reserve(AHint > 0 && AHint < (64 << 20) ? AHint : 4096);
  Z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(AData));
  Z.avail_in = uInt(ASize);
  char Buf[16384];
  int R = Z_OK;
  while (R != Z_STREAM_END) {
    Z.next_out = reinterpret_cast<Bytef *>(Buf);
    Z.avail_out = sizeof(Buf);
    R = inflate(&Z, Z_NO_FLUSH);
    if (R != Z_OK && R != Z_STREAM_END) {
      inflateEnd(&Z);
      Damaged(QStringLiteral("packed data"));
    }
    Out.append(Buf, qsizetype(sizeof(Buf) - Z.avail_out));
    // Room left in the buffer with no input left means the stream stopped before its end mark. A
    // completely filled buffer is no such sign, since zlib may still hold output, so the loop goes
    // round again.
    if (R == Z_OK && Z.avail_in == 0 && Z.avail_out != 0) {
      inflateEnd(&Z);
      Damaged(QStringLiteral("packed data ends early"));
    }
  }
  inflateEnd(&Z);
  return Out;
}

// An entry's place below the target folder, with "/" separators; empty when the entry
// would leave it.
QString RelativePath(const QString &AFolder, const QString &AName) {
  QString Folder = AFolder;
  Folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
  QString Name = AName;
  Name.replace(QLatin1Char('\\'), QLatin1Char('/'));
  // The name must be a single path part; folders belong in AFolder alone.
  if (Name.isEmpty() || Name.contains(QLatin1Char('/')))
    return QString();
  // An absolute folder or one with a colon, such as a drive letter, would not be below the target.
  if (Folder.startsWith(QLatin1Char('/')) || Folder.contains(QLatin1Char(':')))
    return QString();
  QStringList Parts;
  for (const QString &P : Folder.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    // A ".." is refused outright, even where it would stay inside, as in "A/../B". A "." is merely
    // left out: folder "Sub\.\Sql" with name "a.txt" gives "Sub/Sql/a.txt".
    if (P == QLatin1String(".."))
      return QString();
    if (P != QLatin1String("."))
      Parts << P;
  }
  if (Name == QLatin1String("..") || Name == QLatin1String("."))
    return QString();
  Parts << Name;
  return Parts.join(QLatin1Char('/'));
}

} // namespace

// Builds one entry: folder length (one byte), folder, name length (one byte), name, unpacked size,
// packed size, zlib data. A pack is just such entries one after another, with no header or count,
// so results can be appended to each other. ReadPack reads the same order, and the two must change
// together.
QByteArray PackEntry(const QString &AFolder, const QString &AName, const QByteArray &AData) {
  const QByteArray Folder = StringToCp1254(AFolder);
  const QByteArray Name = StringToCp1254(AName);
  // The limit is what a one-byte length can hold, and it is measured after conversion to the code
  // page. An empty folder is allowed, an empty name is not.
  if (Folder.size() > 255 || Name.size() > 255 || Name.isEmpty())
    throw EInOutError(QStringLiteral("Pack entry name too long or empty: %1").arg(AName));
  // compressBound gives the worst case, so the buffer is always large enough; compress2 then sets
  // Len to the size really used, and the buffer is cut to it.
  uLongf Len = compressBound(uLong(AData.size()));
  QByteArray Packed(qsizetype(Len), Qt::Uninitialized);
  if (compress2(reinterpret_cast<Bytef *>(Packed.data()), &Len, reinterpret_cast<const Bytef *>(AData.constData()),
                uLong(AData.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
    throw EInOutError(QStringLiteral("Cannot pack %1").arg(AName));
  Packed.truncate(qsizetype(Len));
  QByteArray R;
  R.append(char(Folder.size()));
  R.append(Folder);
  R.append(char(Name.size()));
  R.append(Name);
  WriteInt32(R, qint32(AData.size()));
  WriteInt32(R, qint32(Packed.size()));
  R.append(Packed);
  return R;
}

// Walks the entries until the last byte is used up; an empty pack gives an empty list. One damaged
// entry raises and discards the ones already read, so the caller gets the whole pack or nothing.
std::vector<TAztEntry> ReadPack(const QByteArray &APack) {
  std::vector<TAztEntry> R;
  const qsizetype N = APack.size();
  qsizetype P = 0;
  // Must be called before each read at P. The packed size is a signed number taken from the file,
  // hence the test for a negative count. The entry number in the message counts from 1.
  auto Need = [&](qsizetype ACount) {
    if (ACount < 0 || P + ACount > N)
      Damaged(QStringLiteral("entry %1 is cut short").arg(R.size() + 1));
  };
  while (P < N) {
    TAztEntry E;
    Need(1);
    const int FolderLen = quint8(APack[P++]);
    Need(FolderLen);
    E.Folder = Cp1254ToString(APack.mid(P, FolderLen));
    P += FolderLen;
    Need(1);
    const int NameLen = quint8(APack[P++]);
    Need(NameLen);
    E.Name = Cp1254ToString(APack.mid(P, NameLen));
    P += NameLen;
    // Two 32-bit numbers follow: the unpacked size, then the packed size.
    Need(8);
    const qint32 Unpacked = ReadInt32(APack, P);
    const qint32 Packed = ReadInt32(APack, P + 4);
    P += 8;
    Need(Packed);
    E.Data = Inflate(APack.constData() + P, Packed, Unpacked);
    P += Packed;
    R.push_back(std::move(E));
  }
  return R;
}

// ReadPack unpacks everything in memory first, so a damaged pack writes no file. The entries'
// places are checked one by one while writing, so files written before a refused entry remain. An
// existing file of the same name is overwritten.
void UnpackFile(const QString &APackPath, const QString &ATargetDir) {
  const std::vector<TAztEntry> Entries = ReadPack(ReadFileBytes(APackPath));
  QString Target = ATargetDir;
  if (!Target.endsWith(QLatin1Char('/')))
    Target += QLatin1Char('/');
  for (const TAztEntry &E : Entries) {
    const QString Rel = RelativePath(E.Folder, E.Name);
    if (Rel.isEmpty())
      throw EInOutError(QStringLiteral("Pack entry outside the target folder: %1 %2").arg(E.Folder, E.Name));
    const QString Path = Target + Rel;
    const QString Dir = QFileInfo(Path).absolutePath();
    if (!QDir().mkpath(Dir))
      throw EInOutError(QStringLiteral("Cannot create folder %1").arg(Dir));
    QFile F(Path);
    // A short write, as on a full disk, counts as a failure just like a file that cannot be
    // opened.
    if (!F.open(QIODevice::WriteOnly | QIODevice::Truncate) || F.write(E.Data) != E.Data.size())
      throw EFCreateError(QStringLiteral("Cannot create file %1").arg(Path));
  }
}

} // namespace DkAzt

// ---------------------------------------------------------------------------------------
// The runner.

namespace DkDBUpdate {

// Drops the procedures one by one inside the server, in the order of their descriptions. The text
// contains ":PROCNAME", a variable of the block and not a parameter, so it has to run through
// ExecDirect, which parses no markers.
const QString CDropProceduresFB = QStringLiteral(
    "EXECUTE BLOCK AS DECLARE VARIABLE PROCNAME VARCHAR(255); BEGIN FOR SELECT RDB$PROCEDURE_NAME FROM "
    "RDB$PROCEDURES ORDER BY RDB$DESCRIPTION INTO :PROCNAME DO BEGIN EXECUTE STATEMENT 'DROP PROCEDURE ' || "
    ":PROCNAME; END END;");

namespace {

// Firebird runs procedures from their compiled form, so they keep working without the source text.
// A missing system flag counts as a user's procedure.
const QString CClearSourceFB = QStringLiteral(
    "UPDATE RDB$PROCEDURES SET RDB$PROCEDURE_SOURCE = NULL WHERE RDB$SYSTEM_FLAG = 0 OR RDB$SYSTEM_FLAG IS NULL");

// The update log: lines in the ANSI code page, appended; a failed write is ignored.
class TUpdateLog {
public:
  // Unlike a failed write, a log that cannot be opened raises, which stops ExecuteUpdate before
  // its first block.
  explicit TUpdateLog(const QString &APath) : FFile(APath) {
    if (!FFile.open(QIODevice::WriteOnly | QIODevice::Append))
      throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(APath, FFile.errorString()));
  }
  void Line(const QString &AText) {
    FFile.write(StringToCp1254(AText) + "\r\n");
    // Flushed line by line, so lines already handed over do not wait in the file object's buffer
    // if the program ends abruptly.
    FFile.flush();
  }

private:
  QFile FFile;
};

// Switches the run-time dialect translation off while it lives; on again afterwards.
class TTranslateOff {
public:
  TTranslateOff() { gDkTranslateSQL = false; }
  // Runs on an exception too. It sets the switch to true without regard to its earlier value, so
  // these objects must not be nested: the inner one would switch translation on while the outer
  // still lives.
  ~TTranslateOff() { gDkTranslateSQL = true; }
  // Copying is barred because the end of a copy would switch translation on too early.
  TTranslateOff(const TTranslateOff &) = delete;
  TTranslateOff &operator=(const TTranslateOff &) = delete;
};

// Runs one statement straight on the driver connection, inside the connection's
// transaction: no parameter markers are parsed and no translation takes place.
void ExecDirect(TADConnection *ADatabase, const QString &ASql) {
  ADatabase->CheckConnected();
  // Starts the transaction when needed but never commits; RunLines and ReloadProcedures call
  // TrsCommit afterwards. A connection without a transaction object runs the statement as it
  // stands.
  if (TADTransaction *Trs = ADatabase->Transaction()) {
    if (!Trs->Active())
      Trs->StartTransaction();
  }
  std::unique_ptr<DbDriver::IDbStatement> St = ADatabase->DbConnection()->Prepare(ASql);
  St->Execute({});
  St->CloseCursor();
}

// A closed connection counts as having no transaction. Otherwise the assigned transaction object
// decides, and the connection itself is asked only when there is none.
bool TransactionActive(TADConnection *ADatabase) {
  if (!ADatabase->Connected())
    return false;
  if (TADTransaction *Trs = ADatabase->Transaction())
    return Trs->Active();
  return ADatabase->InTransaction();
}

QString OneLine(const QString &AMessage) {
  QString M = AMessage;
  // The pair goes first so that one line break becomes one blank; replacing CR and LF singly would
  // turn it into two.
  M.replace(QLatin1String("\r\n"), QLatin1String(" "));
  // Engine messages on this system break lines with LF alone.
  M.replace(QLatin1Char('\n'), QLatin1Char(' '));
  M.replace(QLatin1Char('\r'), QLatin1Char(' '));
  return M;
}

// The "Database" parameter of a connection.
QString DatabaseParam(const TADConnection *ADatabase) {
  const TStringList *P = ADatabase->Params();
  for (int I = 0; I < P->Count(); ++I) {
    const QString L = P->Get(I);
    const int Eq = L.indexOf(QLatin1Char('='));
    // Lines without "=" or with nothing before it are passed over. The value is everything after
    // the first "=", so it may contain further ones.
    if (Eq > 0 && Classes::ListSameText(L.left(Eq).trimmed(), QStringLiteral("Database")))
      return L.mid(Eq + 1);
  }
  return QString();
}

// The lines strictly between "<[Name]>" and "</[Name]>", markers compared as whole lines
// without regard to case; the first of each counts. Empty when there is no such section.
QString PackSection(const QString &AText, const QString &ABlockName) {
  TStringList L;
  L.SetText(AText);
  const QString StartLine = QStringLiteral("<[") + ABlockName + QStringLiteral("]>");
  const QString EndLine = QStringLiteral("</[") + ABlockName + QStringLiteral("]>");
  int S = -1, E = -1;
  for (int I = 0; I < L.Count() && (S < 0 || E < 0); ++I) {
    const QString Line = L.Get(I);
    if (S < 0 && Classes::ListSameText(Line, StartLine))
      S = I;
    else if (E < 0 && Classes::ListSameText(Line, EndLine))
      E = I;
  }
  if (S < 0 || E <= S)
    return QString();
  QStringList Lines;
  for (int I = S + 1; I < E; ++I)
    Lines << L.Get(I);
  return Lines.join(QStringLiteral("\r\n"));
}

} // namespace

// Separates the two kinds of block in ExecuteUpdate, which reads every other block name as a
// number.
bool IsRepeatingBlock(const QString &AName) {
  return AName.trimmed().compare(QLatin1String(CRepeatingBlockName), Qt::CaseInsensitive) == 0;
}

// "/data/MAIN.FDB" gives "MAIN.Log". The folder plays no part, so databases with the same file
// name share one log in the same settings folder.
QString LogFileName(const TADConnection *Database) {
  return ChangeFileExt(ExtractFileName(DatabaseParam(Database)), QStringLiteral(".Log"));
}

// Heads a block's lines in the log. RunLines builds it before the first statement, so the time is
// that of the block's start.
QString LogVersionLine(const QString &ABlockName) {
  return QStringLiteral("Update Database Version : %1 (%2)").arg(ABlockName, DateTimeToStr(Now()));
}

QString LogOkLine(const QString &AStatement) { return QStringLiteral("OK......:  ") + AStatement + QLatin1Char(' '); }

// The engine's message is brought onto one line so that each failed statement stays one line of
// the log.
QString LogErrorLine(const QString &AStatement, const QString &AMessage) {
  return QStringLiteral("Error...:  ") + AStatement + QStringLiteral(" : ") + OneLine(AMessage);
}

// Fits an update statement to the database: "***" inside it becomes the collation. A line that is
// nothing but "***" does not get here, as RunLines takes it as a commit mark first.
QString AdaptStatement(const QString &AStatement, const TDkGenelCmp *ADkGenel) {
  QString S = AStatement;
  S.replace(QLatin1String("***"), ADkGenel->DBCollate);
  if (ADkGenel->DatabaseType == dbtSQLServer) {
    const qsizetype U = S.indexOf(QLatin1String("[UTILSPATH]"));
    // 11 is the length of "[UTILSPATH]"; only its first occurrence is replaced.
    if (U >= 0)
      S.replace(U, 11, ADkGenel->UtilsDizini());
    S.replace(QLatin1String("NVARCHAR"), QLatin1String("NNVVCC"));
    if (ADkGenel->DBIsUnicode())
      S.replace(QLatin1String("VARCHAR"), QLatin1String("NVARCHAR"));
    S.replace(QLatin1String("NNVVCC"), QLatin1String("NVARCHAR"));
  }
  return S;
}

QString AdaptProcedureText(const QString &AText, const TDkGenelCmp *ADkGenel) {
  QString S = AText;
  if (ADkGenel->DatabaseType == dbtFirebird) {
    // Lets the script run over objects that exist already. This matters for triggers above all,
    // since CDropProceduresFB removes procedures only.
    S.replace(QLatin1String("CREATE PROCEDURE"), QLatin1String("CREATE OR ALTER PROCEDURE"));
    S.replace(QLatin1String("CREATE TRIGGER"), QLatin1String("CREATE OR ALTER TRIGGER"));
  } else if (ADkGenel->DBIsUnicode()) {
    S.replace(QLatin1String("NVARCHAR"), QLatin1String("NNVVCC"));
    S.replace(QLatin1String("VARCHAR"), QLatin1String("NVARCHAR"));
    S.replace(QLatin1String("NNVVCC"), QLatin1String("NVARCHAR"));
    // SQL Server takes at most 4000 in NVARCHAR(n), so a VARCHAR(5000) that has just become
    // NVARCHAR has to shrink.
    S.replace(QLatin1String("5000"), QLatin1String("4000"));
    S.replace(QLatin1String("WITH ENCRYPTION"), QString());
  }
  // The collation and character set named in the pack's text give way to the database's own, for
  // both kinds of server.
  S.replace(QLatin1String("PXW_TURK"), ADkGenel->DBCollate);
  S.replace(QLatin1String("WIN1254"), ADkGenel->DBCharSet);
  return S;
}

// The file name is appended directly, so ProgramDizini has to end with a separator.
QString DefaultPackPath(const TDkGenelCmp *ADkGenel) {
  return ADkGenel->ProgramDizini() +
         (ADkGenel->DatabaseType == dbtSQLServer ? QStringLiteral("mtsMSPRC.azt") : QStringLiteral("mtsFBPRC.azt"));
}

namespace {

// Reloads the stored procedures of the section ABlockName of the pack. True when the
// procedure script ran; AError receives the message shown to the user.
bool ReloadProcedures(TADConnection *ADatabase, const QString &ABlockName, const TDkDBUpdateSettings &ASettings,
                      QString &AError) {
  // Everything that can fail without harm comes first: finding the pack, unpacking it, cutting out
  // the section. Only then are the old procedures dropped. A missing pack or an empty section
  // returns false without a message. AError must arrive empty, because the result at the end
  // depends on it.
  TDkGenelCmp *G = ASettings.DkGenel;
  ADatabase->Close();
  ADatabase->Open();

  const QString Pack = ResolveFilePath(ASettings.PackPath.isEmpty() ? DefaultPackPath(G) : ASettings.PackPath);
  if (!QFileInfo(Pack).isFile())
    return false;

  // The pack holds one entry named like the pack without its extension; it is unpacked
  // beside the pack, read and deleted.
  QString Section;
  const QFileInfo PackInfo(Pack);
  // "mtsFBPRC.azt" is expected to yield "mtsFBPRC" in the same folder; only the last extension is
  // taken off.
  const QString Unpacked = PackInfo.absolutePath() + QLatin1Char('/') + PackInfo.completeBaseName();
  try {
    DkAzt::UnpackFile(Pack, PackInfo.absolutePath());
    const QString Text = ReadTextFile(ResolveFilePath(Unpacked));
    QFile::remove(ResolveFilePath(Unpacked));
    Section = PackSection(Text, ABlockName);
  } catch (const Exception &E) {
    // A damaged pack leaves the procedures as they are; the user hears why.
    QFile::remove(Unpacked);
    AError = E.Message;
    G->UtilMesajBilgi(AError, 1);
    return false;
  }

  Section = AdaptProcedureText(Section, G);
  // Must stay ahead of the drop: with no script to run, the database would lose its procedures and
  // get none back.
  if (Section.trimmed().isEmpty())
    return false;

  bool Ran = false;
  {
    TTranslateOff Off;
    try {
      if (G->DatabaseType == dbtFirebird)
        ExecDirect(ADatabase, CDropProceduresFB);
      // The drop is committed before the script begins, so a script that fails does not bring the
      // old procedures back.
      G->TrsCommit(ADatabase);
      TStringList Script;
      Script.SetText(Section);
      Ran = G->SQLCalistirScr(ADatabase, TDkScriptList{&Script}, true, QString(), true);
    } catch (const Exception &E) {
      AError = E.Message;
      G->UtilMesajBilgi(AError, 1);
    }
  }
  // Also reached after a failed script, since its exception was caught above; translation is on
  // again by now.
  if (G->DatabaseType == dbtFirebird)
    G->SQLCalistir1(ADatabase, CClearSourceFB, 0);
  return Ran && AError.isEmpty();
}

} // namespace

TDkDBUpdateResult ExecuteUpdate(TADConnection *Database, const TJvMultiStringHolder &StrHolder,
                                const QString &BlockName, const TDkDBUpdateSettings &ASettings) {
  // A failed statement does not end the run; it is counted in the result and logged. Exceptions
  // that do leave this method come from the steps around the statements, such as the log folder or
  // opening the connection.
  TDkGenelCmp *G = ASettings.DkGenel;
  if (!G || !Database)
    throw Exception(QStringLiteral("The schema update needs a connection and a general component"));
  TDkDBUpdateResult R;

  // 1. The version the database records, read once.
  R.StartVersion = DatabaseVersion(Database, G);

  // 2. The log.
  QString Folder = ASettings.AyarDizini;
  // Either separator is accepted at the end. An empty settings folder gives "DBUpdate/" relative
  // to the current directory.
  if (!Folder.isEmpty() && !Folder.endsWith(QLatin1Char('/')) && !Folder.endsWith(QLatin1Char('\\')))
    Folder += QLatin1Char('/');
  Folder += QStringLiteral("DBUpdate/");
  if (!QDir().mkpath(Folder))
    throw EInOutError(QStringLiteral("Cannot create folder \"%1\"").arg(Folder));
  R.LogFile = Folder + LogFileName(Database);
  TUpdateLog Log(R.LogFile);

  // 3.
  if (!Database->Connected())
    Database->Open();

  // A block's lines, in order: a commit mark commits; a statement runs and is committed,
  // and one that fails is logged and undone, and the next one runs. AOnlyFailures: the
  // block's lines reach the log only when a statement failed (a repeating block that
  // found nothing to do leaves the log as it was).
  const auto RunLines = [&](const TJvMultiStringHolderCollectionItem *AItem, bool AOnlyFailures) {
    // The counter runs over all blocks, so the value at the start is needed to tell whether this
    // block had a failure.
    const int FailedBefore = R.StatementsFailed;
    // Lines are collected and reach the log only after the block's last statement, when it is
    // known whether a repeating block failed.
    QStringList Written{LogVersionLine(AItem->Name)};
    const TStringList *Lines = AItem->Strings();
    for (int L = 0; L < Lines->Count(); ++L) {
      const QString Line = Lines->Get(L);
      QString Statement = Line;
      try {
        // The comparison is exact, so the mark must stand without blanks around it.
        if (Line == QLatin1String("***")) {
          G->TrsCommit(Database);
          continue;
        }
        // Assigned before running so that the log shows the statement as the server got it.
        Statement = AdaptStatement(Line, G);
        ExecDirect(Database, Statement);
        G->TrsCommit(Database);
        // Stands after the commit, so a statement whose commit fails is logged as an error and not
        // as OK.
        Written << LogOkLine(Statement);
      } catch (const Exception &E) {
        ++R.StatementsFailed;
        Written << LogErrorLine(Statement, E.Message);
        // A statement whose commit failed would keep the transaction from committing
        // anything after it: its own work is undone (what ran before is committed).
        try {
          if (TransactionActive(Database))
            G->TrsRollBack(Database);
        } catch (const Exception &) {
        }
      }
    }
    if (!AOnlyFailures || R.StatementsFailed > FailedBefore)
      for (const QString &L : Written)
        Log.Line(L);
  };

  // 4. The blocks above the version, in holder order.
  for (int I = 0; I < StrHolder.Count(); ++I) {
    const TJvMultiStringHolderCollectionItem *Item = StrHolder.Items(I);
    if (IsRepeatingBlock(Item->Name))
      continue;
    const int Number = StrToInt(Item->Name);
    // Compared with the version at the start, not with the one just stored. At version 12, blocks
    // 11 and 12 are passed over while 13 and 14 run. Each block stores its own number, so the
    // holder must list them in ascending order: with 14 before 13 the database would end at 13.
    if (Number <= R.StartVersion)
      continue;
    ++R.BlocksRun;
    RunLines(Item, false);
    // The block's number becomes the version, whether or not statements failed.
    const QString NewVersion = QString::number(Number);
    // The version lives either in the sequence or in a row of GEN_IDT, both under the name
    // VERSION_ID_GEN. It is stored after each block, so a run cut short resumes with the first
    // block not yet recorded.
    if (ASettings.YeniGenSistemi) {
      G->NewKodu(Database, QStringLiteral("VERSION_ID_GEN"), 0);
      G->SQLCalistir1(Database, QStringLiteral("ALTER SEQUENCE VERSION_ID_GEN RESTART WITH ") + NewVersion, 0);
    } else
      G->SQLCalistir1(Database,
                      QStringLiteral("UPDATE GEN_IDT SET GEN_VALUE=%1 WHERE GEN_NAME=%2")
                          .arg(NewVersion, QuotedStr(QStringLiteral("VERSION_ID_GEN"))),
                      0);
  }

  // 5. The procedures, once, when a block ran.
  if (R.BlocksRun > 0 && !BlockName.isEmpty())
    R.ProceduresReloaded = ReloadProcedures(Database, BlockName, ASettings, R.ReloadError);

  // 6. The repeating blocks, at every run: what a numbered block could not do at its time
  // (a unique index over data that broke it then) is tried again until it stands.
  for (int I = 0; I < StrHolder.Count(); ++I)
    if (IsRepeatingBlock(StrHolder.Items(I)->Name)) {
      ++R.RepeatingBlocksRun;
      RunLines(StrHolder.Items(I), true);
    }
  return R;
}

TDkDBUpdateResult RunUpdates(TADConnection *Database, const QString &BlocksText, const QString &BlockName,
                             const QString &PackPath, TDkGenelCmp *DkGenel, const QString &AyarDizini,
                             bool YeniGenSistemi) {
  TJvMultiStringHolder Holder;
  Holder.LoadFromText(BlocksText);
  TDkDBUpdateSettings S;
  S.DkGenel = DkGenel;
  S.YeniGenSistemi = YeniGenSistemi;
  S.AyarDizini = AyarDizini;
  S.PackPath = PackPath;
  // A connection without a transaction gets one for this run only. Trs must be declared before
  // Detach: locals are destroyed in reverse order, so the connection lets go of the transaction
  // before it is deleted, on an exception too.
  std::unique_ptr<TADTransaction> Trs;
  if (Database && !Database->Transaction()) {
    Trs = std::make_unique<TADTransaction>();
    Database->SetTransaction(Trs.get());
  }
  struct TDetach {
    TADConnection *C;
    TADTransaction *T;
    // Detaches only the transaction made here; one the caller had set, or one set in the meantime,
    // is left in place.
    ~TDetach() {
      if (T && C && C->Transaction() == T)
        C->SetTransaction(nullptr);
    }
  } Detach{Database, Trs.get()};
  return ExecuteUpdate(Database, Holder, BlockName, S);
}

// A result below 1 counts as version 0, which makes every block numbered 1 or higher due.
qint64 DatabaseVersion(TADConnection *Database, TDkGenelCmp *DkGenel) {
  const qint64 V = DkGenel->NewKodu(Database, QStringLiteral("VERSION_ID_GEN"), 0);
  return V > 0 ? V : 0;
}

// States both versions and adds the sentence about a newer program only when the database is
// ahead, as with 15 against 12.
QString VersionProblem(qint64 ADatabase, qint64 AInstalled) {
  QString R = QStringLiteral("Veritabanı sürümü %1; bu kurulumun sürümü %2.").arg(ADatabase).arg(AInstalled);
  if (ADatabase > AInstalled)
    R += QStringLiteral(" Veritabanını programın daha yeni bir sürümü güncellemiş; bu sürümle kullanılamaz.");
  return R;
}

// The closing sentence tells the user that the file was not touched, so this text fits only where
// nothing has been written to the database.
QString UnusableDatabaseText(const QString &ACaption, const QString &APath, const QString &AProblem) {
  return QStringLiteral("%1 kullanılamıyor: %2\n%3\nDosyaya dokunulmadı.").arg(ACaption, APath, AProblem);
}

// Empty means no objection: an equal or older database passes, and only a newer one, such as 15
// against 12, gets the message.
QString NewerDatabaseText(const QString &ACaption, const QString &APath, qint64 ADatabase, qint64 AInstalled) {
  if (ADatabase <= AInstalled)
    return QString();
  return UnusableDatabaseText(ACaption, APath, VersionProblem(ADatabase, AInstalled));
}

} // namespace DkDBUpdate
