#pragma once
// INI files of our own (never QSettings): sections and keys are found without
// regard to letter case and keep the order they have in the file; the section
// with the empty name ("[]") is an ordinary section; comment lines (';') and blank
// lines survive a rewrite. Reading accepts UTF-8 with or without a byte-order
// mark, UTF-16 with one, and falls back to the ANSI code page (Windows-1254).
//
// TMemIniFile holds the file in memory and writes it on UpdateFile only (its
// destructor does not write). TIniFile writes the file on every Write call and
// sees changes other writers made to it, as the Windows profile routines do.
#include "platform/rtl/Classes.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

RTL_DECLARE_EXCEPTION(EIniFileException, Exception)

class TCustomIniFile : public TObject {
public:
  explicit TCustomIniFile(const QString &AFileName) : FFileName(AFileName) {}
  ~TCustomIniFile() override = default;
  QString ClassName() const override { return QStringLiteral("TCustomIniFile"); }

  QString FileName() const { return FFileName; }

  virtual QString ReadString(const QString &Section, const QString &Ident,
                             const QString &Default) = 0;
  virtual void WriteString(const QString &Section, const QString &Ident, const QString &Value) = 0;
  // The key names of a section, in file order (AStrings is cleared first).
  virtual void ReadSection(const QString &Section, TStrings *AStrings) = 0;
  // The section names, in file order.
  virtual void ReadSections(TStrings *AStrings) = 0;
  // The lines NAME=VALUE of a section, in file order.
  virtual void ReadSectionValues(const QString &Section, TStrings *AStrings) = 0;
  virtual void EraseSection(const QString &Section) = 0;
  virtual void DeleteKey(const QString &Section, const QString &Ident) = 0;
  virtual void UpdateFile() = 0;
  virtual bool SectionExists(const QString &Section);
  virtual bool ValueExists(const QString &Section, const QString &Ident);

  // Typed values, stored as text. Integers accept "$1F" and "0x1F"; Booleans are
  // written "1"/"0" and read as "not 0" (a text that is no number gives the
  // default); floats are written with the program's decimal comma and read with
  // a comma or a point; dates are "dd.mm.yyyy", times "hh:nn:ss". A value that
  // cannot be read gives the default.
  int ReadInteger(const QString &Section, const QString &Ident, int Default);
  void WriteInteger(const QString &Section, const QString &Ident, int Value);
  qint64 ReadInt64(const QString &Section, const QString &Ident, qint64 Default);
  void WriteInt64(const QString &Section, const QString &Ident, qint64 Value);
  bool ReadBool(const QString &Section, const QString &Ident, bool Default);
  void WriteBool(const QString &Section, const QString &Ident, bool Value);
  double ReadFloat(const QString &Section, const QString &Ident, double Default);
  void WriteFloat(const QString &Section, const QString &Ident, double Value);
  TDateTime ReadDate(const QString &Section, const QString &Ident, TDateTime Default);
  void WriteDate(const QString &Section, const QString &Ident, TDateTime Value);
  TDateTime ReadDateTime(const QString &Section, const QString &Ident, TDateTime Default);
  void WriteDateTime(const QString &Section, const QString &Ident, TDateTime Value);
  TDateTime ReadTime(const QString &Section, const QString &Ident, TDateTime Default);
  void WriteTime(const QString &Section, const QString &Ident, TDateTime Value);

protected:
  QString FFileName;
};

// The parsed form of an INI text, shared by both classes.
class TIniContent {
public:
  struct TEntry {
    bool IsKey = false;
    QString Name;  // key name (keys only)
    QString Value; // value (keys only)
    QString Raw;   // the line as it stands (comments, blank and other lines)
    QString Fold;  // the name's case-blind form
  };
  struct TSection {
    QString Name;
    QString Fold;
    std::vector<TEntry> Entries;
  };

  void Parse(const QString &AText);
  void ParseLines(const TStrings *ALines);
  QString Text(const QString &ALineBreak = QStringLiteral("\r\n")) const;
  void ToLines(TStrings *ALines) const;
  void Clear();

  bool CaseSensitive = false;
  std::vector<QString> Preamble; // lines before the first section
  std::vector<TSection> Sections;

  TSection *FindSection(const QString &AName);
  TSection &AddSection(const QString &AName);
  TEntry *FindKey(const QString &ASection, const QString &AName);
  void SetValue(const QString &ASection, const QString &AName, const QString &AValue);
  bool EraseSection(const QString &AName);
  bool DeleteKey(const QString &ASection, const QString &AName);
  QString Key(const QString &AName) const;

private:
  void AddLine(const QString &ALine, TSection *&ACurrent);
};

class TMemIniFile : public TCustomIniFile {
public:
  // Reads the file when it exists (a missing file gives an empty store). Without
  // an encoding, UpdateFile keeps the encoding the file was read in when it had a
  // byte-order mark or was ANSI; new and plain-ASCII or unmarked UTF-8 files are
  // written as UTF-8 without a mark: that reads correctly here, in every Linux
  // tool and in readers that detect UTF-8, and keeps every character (ANSI would
  // turn letters outside the Turkish code page into '?').
  explicit TMemIniFile(const QString &AFileName);
  TMemIniFile(const QString &AFileName, TEncoding AEncoding, bool ACaseSensitive = false);
  ~TMemIniFile() override = default;
  QString ClassName() const override { return QStringLiteral("TMemIniFile"); }

  QString ReadString(const QString &Section, const QString &Ident,
                     const QString &Default) override;
  void WriteString(const QString &Section, const QString &Ident, const QString &Value) override;
  void ReadSection(const QString &Section, TStrings *AStrings) override;
  void ReadSections(TStrings *AStrings) override;
  void ReadSectionValues(const QString &Section, TStrings *AStrings) override;
  void EraseSection(const QString &Section) override;
  void DeleteKey(const QString &Section, const QString &Ident) override;
  // Writes the whole store to FileName; EFCreateError when it cannot.
  void UpdateFile() override;

  void Clear();
  // The whole store as lines / replaced from lines.
  void GetStrings(TStrings *AStrings) const;
  void SetStrings(const TStrings *AStrings);
  // Points the store at another file; with AReload the store is read from it.
  void Rename(const QString &AFileName, bool AReload);

  bool CaseSensitive() const { return FContent.CaseSensitive; }
  void SetCaseSensitive(bool AValue) { FContent.CaseSensitive = AValue; }
  TEncoding Encoding() const { return FEncoding.value_or(TEncoding::UTF8NoBOM); }
  void SetEncoding(TEncoding AEncoding) { FEncoding = AEncoding; }

protected:
  void LoadValues();
  TIniContent FContent;
  std::optional<TEncoding> FEncoding;
};

class TIniFile : public TCustomIniFile {
public:
  // Encoding as TMemIniFile; a file that does not exist yet is created by the
  // first Write call.
  explicit TIniFile(const QString &AFileName);
  TIniFile(const QString &AFileName, TEncoding AEncoding);
  ~TIniFile() override = default;
  QString ClassName() const override { return QStringLiteral("TIniFile"); }

  // As the Windows profile routines: one pair of surrounding quotes (" or ') is
  // taken off the value read.
  QString ReadString(const QString &Section, const QString &Ident,
                     const QString &Default) override;
  // Each call writes the file; a file that cannot be written raises
  // EIniFileException.
  void WriteString(const QString &Section, const QString &Ident, const QString &Value) override;
  void ReadSection(const QString &Section, TStrings *AStrings) override;
  void ReadSections(TStrings *AStrings) override;
  void ReadSectionValues(const QString &Section, TStrings *AStrings) override;
  void EraseSection(const QString &Section) override;
  void DeleteKey(const QString &Section, const QString &Ident) override;
  // Nothing is pending: every write has reached the file.
  void UpdateFile() override {}

private:
  void Refresh();
  void Save();
  TIniContent FContent;
  std::optional<TEncoding> FEncoding;
  std::optional<TEncoding> FFileEncoding;
  QDateTime FStamp;
  qint64 FSize = -1;
};
