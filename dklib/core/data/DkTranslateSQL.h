#pragma once
// Run-time rewrite of the program's SQL for the connection it runs on.
//
// The program's SQL is written once in the Firebird dialect, with a few markers of its
// own ("#001" ... "#005", "LEFT JOIN1", "!GEN_ID(", "#3GEN_ID(", "GM_FISNOURET(", the
// table prefix "PTMP_"). Just before a statement runs, TranslateSQL rewrites its text:
//  - driver name "MSSQL": into Transact-SQL;
//  - any other driver (Firebird, "IB"): the markers are resolved and every generator
//    call goes through the stored procedure SP_GEN_ID;
//  - both: the five dialect markers are expanded, as the last step.
// Only the statement text is rewritten, never a parameter value.
//
// The query component calls it before every open and execution:
//   SQL = TranslateSQL(Connection->DriverName(), SQL,
//                      [Connection] { return Connection->DBEngineVersion(); });
// (on "IB" it removes the "#003" markers itself beforehand, so that their text stays).
#include <QString>
#include <functional>

// While false TranslateSQL returns its input unchanged (the schema update runner
// switches it off around scripts that are written for each dialect already).
extern bool gDkTranslateSQL;

// Supplies the engine version text of the connection ("11.0.2100.60" ...). Called only
// when the INSERT rule on MS SQL Server needs the major version; a connection that is
// not connected yet connects here, and its connection error propagates. An empty
// function stands for a connection without engine version (major version 0).
using TDkEngineVersionFunc = std::function<QString()>;

// Returns ASQL rewritten for a connection with the driver name ADriverName.
// Raises EConvertError when a "#" two characters before "GEN_ID(" is not followed by a
// digit in an INSERT statement on MS SQL Server.
QString TranslateSQL(const QString &ADriverName, const QString &ASQL,
                     const TDkEngineVersionFunc &AEngineVersion = {});

// The body of a string literal (what stands between its two quotes) for an outside value,
// e.g. a typed text: single quotes are doubled, and every text that a rule of TranslateSQL
// or of the query components would rewrite (a marker "#00x", "GEN_ID(", "||", " FIRST",
// "PTMP_" ...) is split into two literals joined by "||", so that the statement's value is
// the typed text on both drivers ("a#004" gives "a#' || '004"). The value may stand only
// inside a literal: "'" + SQLLiteralText(V) + "'".
QString SQLLiteralText(const QString &AValue);
