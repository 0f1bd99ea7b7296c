#pragma once
// The SQL texts of the hotel database (MISAFIRA.FDB) and the file database (DOSYA.FDB):
// base schema at version 0, the numbered update blocks and the procedure pack sources.
// They are built into the program as resources.
#include <QString>
#include <QStringList>
#include <QVector>

namespace DatabaseScripts {

// Block names of the two databases: the update log's and the procedure pack's section names.
inline constexpr const char *AnaBlockName = "MISAFIRADB";
inline constexpr const char *DosyaBlockName = "DOSYADB";

// One update block: Name is its number ("1", "2" ...), or the repeating block's name
// (DkDBUpdate::CRepeatingBlockName); each line is one statement as it stands, or exactly
// "***" (commit mark).
struct TUpdateBlock {
  QString Name;
  QStringList Strings;
};

// Base schema (version 0) scripts; statements end with ";".
QString AnaSchema();
QString DosyaSchema();

// The update blocks of the hotel database (1 .. 19) and of the file database (none).
QVector<TUpdateBlock> AnaUpdateBlocks();
QVector<TUpdateBlock> DosyaUpdateBlocks();
// The same blocks as the text the schema update runner reads.
QString AnaUpdateBlocksText();
QString DosyaUpdateBlocksText();
// Reads the block file format: a line "[n]" starts block n ("[TEKRAR]" the repeating
// block); empty lines and lines starting with "--" are left out; every other line belongs
// to the current block.
QVector<TUpdateBlock> ParseUpdateBlocks(const QString &AText);
// The highest number of the numbered blocks (0 for none): the schema version they bring.
int LastBlockNumber(const QVector<TUpdateBlock> &ABlocks);
// The blocks as text in that format again (what a string holder would be loaded from).
QString UpdateBlocksText(const QVector<TUpdateBlock> &ABlocks);

// The unpacked text of the Firebird procedure pack: one section per block name between
// "<[NAME]>" and "</[NAME]>" lines. The collation is written "PXW_TURK".
QString ProcedurePackText();
// The lines strictly between the start and end line of a section (whole lines compared
// without regard to case; the first occurrence counts); empty when missing.
QString PackSection(const QString &APackText, const QString &ABlockName);
// Replaces the word PXW_TURK (not PXW_TURK_CI_AI and the like) by ACollate.
QString ReplacePackCollation(const QString &AScript, const QString &ACollate);

// A resource text by file name ("Schema_Ana.sql"); raises Exception when missing.
QString ScriptText(const QString &AFileName);

} // namespace DatabaseScripts
