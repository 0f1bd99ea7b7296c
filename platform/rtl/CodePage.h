#pragma once
// Text encodings of the program's files: the ANSI code page of a Turkish system
// (Windows-1254), UTF-8 with or without a byte-order mark and UTF-16 with one.
// Reading detects the encoding; writing takes it from the caller.
#include <QByteArray>
#include <QString>

// The encodings a text file is written in (the names follow Delphi's TEncoding).
enum class TEncoding {
  Default,         // the ANSI code page: Windows-1254, no byte-order mark
  UTF8,            // UTF-8 with the byte-order mark EF BB BF
  UTF8NoBOM,       // UTF-8 without a byte-order mark
  Unicode,         // UTF-16 little-endian with the byte-order mark FF FE
  BigEndianUnicode // UTF-16 big-endian with the byte-order mark FE FF
};

// Windows-1254 bytes to text. Bytes the code page leaves undefined (0x81, 0x8D,
// 0x8E, 0x8F, 0x90, 0x9D, 0x9E) become the control character of the same number,
// as Windows maps them.
QString Cp1254ToString(const QByteArray &ABytes);
// Text to Windows-1254; a character the code page lacks becomes '?'.
QByteArray StringToCp1254(const QString &AText);
// True when every character of the text exists in Windows-1254.
bool IsCp1254Encodable(const QString &AText);

// The text brought into a character set of the database (its Firebird name: "WIN1254",
// "UTF8" ...), so that a column of that set takes it. What the set holds stays as it is
// (in WIN1254 every Turkish letter); Cyrillic letters are written in Latin letters by the
// table of machine-readable passports (ICAO 9303: "Иван Петров" gives "Ivan Petrov") and
// Greek ones by ELOT 743 ("Νίκος" gives "Nikos"); a Latin letter whose mark the set lacks
// loses the mark ("Ł", "ā" give "L", "a"); any other character becomes "?", one for each.
// A Unicode set (UTF8, UNICODE_FSS), NONE, OCTETS and an empty name leave the text whole.
QString FitToCharacterSet(const QString &AText, const QString &ACharacterSet);
// The name Qt's converters know a Firebird code page by ("WIN1254" gives "windows-1254",
// "ISO8859_9" "ISO-8859-9"; any other name as it stands).
QByteArray CharacterSetCodecName(const QString &ACharacterSet);

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF).
bool IsValidUtf8(const QByteArray &ABytes);

// The byte-order mark written before a text in AEncoding (empty when none).
QByteArray EncodingPreamble(TEncoding AEncoding);

// Decodes file bytes, detecting the encoding: a UTF-8 or UTF-16 byte-order mark
// wins; else bytes that are valid UTF-8 are UTF-8; else Windows-1254.
// ADetected (may be null) receives the encoding found; ADetermined (may be null)
// receives false when the bytes are plain ASCII without a mark, which every
// encoding reads alike.
QString DecodeText(const QByteArray &ABytes, TEncoding *ADetected = nullptr,
                   bool *ADetermined = nullptr);
// Decodes bytes known to be in AEncoding; a matching byte-order mark is skipped.
QString DecodeText(const QByteArray &ABytes, TEncoding AEncoding);
// Encodes a text; AWriteBOM false leaves the byte-order mark out.
QByteArray EncodeText(const QString &AText, TEncoding AEncoding, bool AWriteBOM = true);

// An existing file under APath, its last name matched without regard to letter
// case when the exact name does not exist; APath itself when nothing matches.
QString ResolveFilePath(const QString &APath);

// Reads a whole text file, detecting its encoding as DecodeText does. A missing
// or unreadable file raises EFOpenError naming the file.
QString ReadTextFile(const QString &APath, TEncoding *ADetected = nullptr,
                     bool *ADetermined = nullptr);
// Reads the raw bytes of a file; EFOpenError as ReadTextFile.
QByteArray ReadFileBytes(const QString &APath);
// Writes a whole text file (replacing it safely: a crash never leaves half a file).
// A file that cannot be written raises EFCreateError naming the file.
void WriteTextFile(const QString &APath, const QString &AText, TEncoding AEncoding,
                   bool AWriteBOM = true);
void WriteFileBytes(const QString &APath, const QByteArray &ABytes);
