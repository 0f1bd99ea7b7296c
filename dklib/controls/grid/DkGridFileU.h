#pragma once
// The layout files of the data grids (the grid's Save, Load and names call these).
//
// Every file lies in the user's grid folder (TDkGenelCmp::GridDizini) and is named
// FormClass "_" [Middle] GridName Suffix End: the user's layout ".agr" (".ini" names the
// old binary one), the design copy "_o.agr", the fingerprinted layout with the column
// set's MD5 as Middle, and the custom Enter order "_TabOrder.ini".
//
// ".agr": INI text, UTF-8 with a byte-order mark, CR LF; a section per column with a field
// name (INDEX, COLOR, VISIBLE, WIDTH, FONT_NAME, FONT_COLOR, FONT_SIZE, FONT_BOLD,
// FONT_ITALIC, FONT_UNDERLINE, FONT_STRIKEOUT), then "SELFGRID" (FIXEDCOLS, ROWSHEIGHT).
// Sections of columns the grid no longer has stay in the file and are skipped on loading.
//
// The old binary layout is a file of 492-byte records, one per column in column order;
// loading applies it only when it has a record for each column, and converts it to ".agr"
// (the old file is deleted in any case).
//
// Neither reading nor writing raises: a file that cannot be written stays as it was, a
// damaged one is applied as far as it can be read.
#include <QString>

class TComponent;
class TDBGrid;
class TDkGenelCmp;
class TStrings;

namespace DkGridFile {

// The name in AGenel's grid folder for AGrid (its owner's class name, its own name and
// ASuffix around AMiddle, then AEnd); empty without a general component.
QString LayoutFileName(const TDkGenelCmp *AGenel, const TComponent &AGrid, const QString &ASuffix,
                       const QString &AMiddle, const QString &AEnd);
// The fingerprint of the column set: MD5 over the ANSI bytes of every column's field name
// in column order (hidden ones too), 32 upper-case hexadecimal digits.
QString ColumnsMD5(const TDBGrid &AGrid);

// Writes the layout. A name ending in ".ini" is deleted first (the old binary file) and
// the layout goes to the same name with ".agr".
void Save(TDBGrid &AGrid, const QString &FileName);
// Reads a layout: an ".ini" name that exists is the old binary file (applied when its
// record count is the column count, then converted); then the ".agr" of that name is
// applied. Unless the name holds "_o.agr" (the design copy), AVisibleList (may be nullptr)
// becomes one line FIELD=1 or FIELD=0 per column section of the file.
void Load(TDBGrid &AGrid, const QString &FileName, TStrings *AVisibleList);
// The old binary file applied when its record count fits, deleted otherwise; then the
// current columns are saved as ".agr" (which deletes the old file).
void ConvertOldLayout(TDBGrid &AGrid, const QString &FileName);

// The custom Enter order file: AOrder gets the field names; true when the first line is
// "1" (custom order on). A missing or empty file gives an empty order, off.
bool LoadTabOrder(const QString &AFileName, TStrings &AOrder);

} // namespace DkGridFile
