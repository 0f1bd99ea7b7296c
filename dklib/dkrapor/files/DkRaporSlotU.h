#pragma once
// The report slot file: the reports of one print button with their printer, copy and label
// settings. Plain text in the ANSI code page (Windows-1254), CR LF lines. Report lines are
// the path, "|" and the caption ("[def]" before the slot's default); setting lines begin
// with "[*]": the flag "[*]RAPORSECENEKLERINIGOSTER", the unkeyed "[*]PRINTER=" and
// "[*]COPY=", and per report "[*]PRINTER_<key>=", "[*]COPY_<key>=", "[*]DATA_GRUP_<key>=",
// "[*]DATA_TABLE_<key>=", "[*]DATA_FIELD_<key>=", where the key is the MD5 of the path as
// it is written (DkRaporKey).
#include <QList>
#include <QString>
#include <QStringList>

// The report key: the MD5 of the path's Windows-1254 bytes, 32 upper-case hex digits. Two
// spellings of one path have two keys.
QString DkRaporKey(const QString &APath);

inline constexpr const char *DkRaporShowOptionsFlag = "[*]RAPORSECENEKLERINIGOSTER";

// One row of the chooser. Printer and Copies are empty for "the default" (the unkeyed
// setting; on the top row, the current printer and one copy).
struct TDkRaporSlotRow {
  QString Caption;
  QString Path;
  QString Printer;
  QString Copies;
  QString DataGrup;
  QString DataTable;
  QString DataField;
  bool operator==(const TDkRaporSlotRow &) const = default;
};

class TDkRaporSlot {
public:
  // Reads the file; a missing or unreadable file gives an empty slot (Exists false).
  static TDkRaporSlot Load(const QString &AFileName);

  bool Exists = false;
  QStringList Lines;

  // The value of a setting by its name, such as "[*]PRINTER" (the text before the first
  // "=", case-blind, the first matching line wins); empty when missing.
  QString Value(const QString &AName) const;
  // The flag occurs anywhere in the file (letter case significant).
  bool ShowOptions() const;
  // The path of the first "[def]" line (the text before its first "|"), or ADefault.
  QString DefaultReport(const QString &ADefault) const;
  // The rows of the chooser: first the built-in default (caption "Varsayılan", path
  // AVarsayilan, the unkeyed printer and copies), then one per report line with its keyed
  // settings. ADefaultRow gets the row of the "[def]" line, 0 without one.
  QList<TDkRaporSlotRow> Rows(const QString &AVarsayilan, int *ADefaultRow = nullptr) const;
};

// The file the chooser's "Kaydet" writes: the report lines of every row but the first
// ("[def]" before row ADefaultRow), the flag when AShowOptions, the unkeyed printer and
// copies of the first row, then the keyed settings of the rows (a later row of the same
// key replaces an earlier one's; an empty value removes it). Written whole, its folder
// made when missing; false when it cannot be written.
QStringList DkRaporSlotLines(const QList<TDkRaporSlotRow> &ARows, int ADefaultRow, bool AShowOptions);
bool SaveDkRaporSlot(const QString &AFileName, const QList<TDkRaporSlotRow> &ARows, int ADefaultRow,
                     bool AShowOptions);
