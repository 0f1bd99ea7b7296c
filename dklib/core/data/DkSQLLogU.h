#pragma once
// The SQL log of the query components: while the switch file "sqldebug.txt" exists in
// the program folder, every statement that opens or runs is written to "sqlquery.txt"
// there (the script runner writes "sqlquery2.txt" the same way).
//
// The switch is looked for at most once a second (finding it whatever the letter case
// of its name means reading the whole folder): a switch file created while the program
// runs takes effect within a second; one removed, at once.
//
// The switch file holds NAME=VALUE lines; "ALLSQL=1" keeps every statement (the log
// grows until it passes 20,000,000 bytes, then it starts anew), anything else keeps
// only the last one.
//
// Secrets are never written in the clear: the value of a parameter whose name holds
// PASS, PWD, SIFRE, PAROLA, TOKEN, SECRET or KEY or names an identity number column
// (N_TCKIMLIKNO, TC_NO ...), or that is written to or compared with such a column
// ("USERPWD=:P", an INSERT column list pairing USERPWD with :P, "PASSWORD 'x'"), a text
// literal in those places, and any value or literal that is a T.C. identity number (11
// digits, not starting with 0, its check digits right), are written as "*****".
#include "platform/db/Params.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

namespace DkSQLLog {

enum class TSqlLogMode { None, Last, All };

// Largest log that "ALLSQL=1" still appends to.
constexpr qint64 CSqlLogMaxSize = 20000000;
// What a secret is written as.
extern const QString CSecretMask;

// A file of the SQL log in the program folder ("sqlquery2.txt" for the script runner),
// found whatever the letter case of its name.
QString SqlLogFileName(const QString &AName);
// The switch file and the log file of the query components, in the program folder.
QString SqlDebugFileName();
QString SqlQueryFileName();
// The clock the lookups of the switch file are timed by, in milliseconds (steady, not
// the time of day); an empty function gives back the system's steady clock. Setting it
// forgets the last lookup.
using TSqlLogClock = std::function<qint64()>;
void SetSqlLogClock(TSqlLogClock AClock);
// How long a lookup of the switch file holds.
constexpr qint64 CSqlSwitchLookupMs = 1000;

// None while "sqldebug.txt" is absent; All when its ALLSQL value is exactly "1".
TSqlLogMode SqlLogMode();
bool SqlLogActive();

// A name that holds PASS, PWD, SIFRE, PAROLA, TOKEN, SECRET or KEY, or one of the
// identity number columns (letter case, underscores and Turkish letters aside).
bool IsSecretName(const QString &AName);
// A T.C. identity number: 11 digits that do not start with 0 and pass the check digits
// (TDkGenelCmp::CheckTCNoA); an 11-digit phone number with its leading 0 is none.
bool IsIdentityNumber(const QString &AValue);
// A text with an identity number in it: a run of exactly 11 digits that is one.
bool HoldsIdentityNumber(const QString &AValue);
// Upper-cased names of the parameters of ASql whose values are secrets: secret names,
// and parameters written to or compared with a secret column.
QSet<QString> SecretParams(const QString &ASql, const TParams &AParams);
// ASql with every text literal that is written to or compared with a secret column, and
// every literal that holds an identity number, replaced by '*****'.
QString MaskSecretLiterals(const QString &ASql);

// A parameter's value as the log shows it: its text, quoted (inner quotes doubled)
// for string parameters; ASecret, or a value that holds an identity number, gives the
// mask in its place.
QString ParamLogText(const TParam &AParam, bool ASecret);
// The statement with its parameters written in: from the last parameter to the first,
// every ":" + name is replaced by the value (so ID2 goes in before ID); secrets masked.
QString SubstituteParams(const QString &ASql, const TParams &AParams);

// The header line of an entry: the date and time in the short date and long time
// format of the program's format settings, " : " and 107 hyphens.
QString LogHeaderLine(double ANow);

// Writes one entry (header, the statement's lines with the values written in, an empty
// line) to AFileName, under the mode of the switch file: nothing without it, the file
// anew in the last-statement mode, appended in the all mode up to CSqlLogMaxSize.
// Errors raise (the query components ignore them).
void WriteSqlLog(const QString &AFileName, const QString &ASql, const TParams &AParams);
// The IBX query's log: AFileName anew with the statement's lines and, when there are
// parameters, "//Parameters" and one value per line (secrets masked). Nothing
// without the switch file.
void WriteIBSqlLog(const QString &AFileName, const QString &ASql, const TParams &AParams);

// Lines of a text split on CR LF, LF or CR.
QStringList SqlLines(const QString &AText);

} // namespace DkSQLLog
