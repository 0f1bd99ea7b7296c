#pragma once
// TUtils: stateless class functions for dates, texts, hex and bytes, files, the
// registry, version resources, simple HTTP, time servers, the enciphered line request,
// XML and JSON walking, zip extraction and digests. Beside it: SplitToArray and
// StrToDateTimeFmt.
//
// Three texts are settings of the build (dklib/core/CMakeLists.txt) and must match the
// files and peers that use them: the cipher key of StrCipher1/StreamCipher and of the
// enciphered string list, the password of the enciphered line request, and the list of
// time servers.
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Variants.h"
#include "platform/win/Registry.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <utility>

class QDomDocument;
class QDomNode;
class QIODevice;
class QObject;
class TRegistry;

namespace UtilsU {
// Options of ZipUnpack.
enum TZipExtrOpt {
  ExtrDirNames = 1,  // keep the folders of the entries (else every file lands in AFolder)
  ExtrOverWrite = 2, // replace existing files (else they are left and skipped)
};
// The result of ZipExtract when the entries hold more than its bound (no code of the
// archive library).
inline constexpr int ZipErTooLarge = 1000;
} // namespace UtilsU

// Progress of an extraction: bytes written so far and the sum of the entries' sizes.
using TZipProgress = std::function<void(qint64 ADone, qint64 ATotal)>;
// Progress of a download: position and size in bytes (size 0 when unknown).
using TDownloadProgress = std::function<void(qint64 APosition, qint64 ASize)>;

class TUtils {
public:
  TUtils() = delete;

  // --- Dates and times (TDateTime: days since 30 December 1899, time as fraction).
  static QString BoolToStr(bool ABool, const QString &ATrueStr, const QString &AFalseStr);
  static QByteArray CombineBytes(const QList<QByteArray> &AArrays);
  // Whole days: inclusive start <= date <= end, exclusive start < date < end.
  static bool DateInRange(TDateTime ADate, TDateTime AStartDate, TDateTime AEndDate,
                          bool AInclusive = true);
  // The same on the millisecond form.
  static bool DateTimeInRange(TDateTime ADateTime, TDateTime AStartDateTime,
                              TDateTime AEndDateTime, bool aInclusive = true);
  // (days since 1 January 0001, that day counting as 1) * 86400000 + milliseconds of the day.
  static std::int64_t DateTimeToMilliseconds(TDateTime ADateTime);
  // Milliseconds of the time of day (the absolute fraction), rounded half to even.
  static int TimeToMilliSeconds(TDateTime ATime);
  // Times of day; when the end lies before the start the window wraps midnight.
  static bool TimeInRange(TDateTime ATime, TDateTime AStartTime, TDateTime AEndTime,
                          bool AInclusive = true);
  // The number as text with "." as decimal separator.
  static QString DateTimeToStr(TDateTime ADateTime);
  // The reverse; 0 when the text is not a number.
  static TDateTime StrToDateTime(const QString &AStr);
  // The day number in decimal.
  static QString DateToStr(TDateTime ADate);

  // --- Texts.
  // Every Seperator becomes CR LF.
  static QString DecodeLineBreak(const QString &AStr, const QString &Seperator);
  // CR LF, then a lone CR, then a lone LF become Seperator; then the menu hot-key marks
  // are taken out (a single "&" removed, "&&" left as one).
  static QString EncodeLineBreak(const QString &AStr, const QString &Seperator);
  static QString StrRemoveNonNumber(const QString &AStr);
  static QString StrRemoveNumber(const QString &AStr);
  // The digits of the text as a number; ADefault when there are none or they overflow.
  static std::int64_t StrToNumber(const QString &AStr, std::int64_t ADefault);
  // Every UTF-16 unit as upper-case hex of at least two digits.
  static QString StringToHex(const QString &Value);
  // Every pair of characters read as a hex number becomes one character; a pair that
  // is not hex raises EConvertError.
  static QString HexToString(const QString &Value);

  // --- Files.
  // Writes the text as UTF-8 with a byte-order mark (enciphered when ACipper); raises
  // on a write error.
  static void StrToFile(const QString &AFileName, const QString &AValue, bool ACipper = false);
  // "" when the file cannot be read.
  static QString FileToStr(const QString &AFileName, bool ACipper = false);

  // --- Ciphers and digests (on the Windows-1254 bytes of the texts).
  // The Vigenère cipher of the cipher key; with ABase64 the enciphered bytes travel as
  // Base64. "|^13|" and "|^10|" in the result become CR and LF. "" on any error.
  static QString StrCipher1(const QString &AValue, bool AEncode, bool ABase64 = true);
  // The whole stream, from position 0, enciphered or deciphered in place.
  static void StreamCipher(QIODevice &AStream, bool AEncode);
  static void StreamCipher(QByteArray &AData, bool AEncode);
  // The program's own symmetric cipher of a text with a password, and its text form
  // (Base64). Values written by other programs' ciphers cannot be read back.
  static QString MadSifrele(const QString &DataStr, const QString &PasswordStr);
  // The reverse; "" when the text is not a value of MadSifrele.
  static QString MadSifreCoz(const QString &DataStr, const QString &PasswordStr);
  // MD5 of the value's text, 32 upper-case hex digits.
  static QString MD5(const QString &AValue);
  static QString MD5(const Variant &AValue);

  // "1024Byte(s)", "2KB", "3,00MB" (the locale's decimal separator); Spaced puts a blank
  // before the unit.
  static QString FormatBytes(std::int64_t Bytes, bool Spaced = false);
  // APosition / ASize * 100, rounded half to even (0 for a size of 0).
  static int ProgresCalc(std::int64_t APosition, std::int64_t ASize);
  // The part after the last character that is one of ADelimiter's; the whole text when
  // there is none.
  static QString ExtractLast(const QString &AStr, const QString &ADelimiter);
  // The program folder and the one above it, with the trailing delimiter.
  static QString FolderApp();
  static QString FolderAppParent();

  // --- Registry, version resources, shell.
  static bool FireBirdIsInstall();
  // Opens AKey read-only under ARootKey and calls AProc with it; whether it opened.
  static bool GetRegistry(HKEY ARootKey, const QString &AKey,
                          const std::function<void(TRegistry &AReg)> &AProc);
  // DisplayVersion of the installer's uninstall key when DisplayVersion and an existing
  // InstallLocation are there; else "".
  static QString ExeVersionRegistry(const QString &AInstallerName);
  // The version resource's value AValue ("FileVersion"), trimmed; "" when none.
  static QString ExeVersion(const QString &FileName, const QString &AValue = QStringLiteral("FileVersion"));
  static bool ShellExecEx(const QString &FileName, const QString &Parameters = QString(),
                          int CmdShow = 1, const QString &Verb = QString());

  // --- Network.
  // Downloads through the program's download service and waits; true when it ended
  // without error and the file exists (false when the program installed no service).
  static bool DownloadFile(const QString &AUrl, const QString &ASaveFile, const TDownloadProgress &AProc);
  static bool DownloadFile(const QString &AUrl, const QString &ASaveFile, bool AWait = true);
  // HTTP GET, the body trimmed; "" on any error.
  static QString StrGetHttp(const QString &AUrl);
  // The time of the first time server whose answer is later than 1 January 2024 (local
  // time); five rounds over the servers, then 0.
  static TDateTime GetInternetDate();
  // The same with another earliest date accepted.
  static TDateTime GetInternetDateAfter(TDateTime AEarliest);
  // The time servers, in the order they are asked ("host" or "host:port").
  static QStringList TimeServers();
  // Replaces the list (an empty list goes back to the built-in one).
  static void SetTimeServers(const QStringList &AServers);
  // One enciphered request line and its deciphered reply over TCP; "" when the
  // connection or the send fails, AWait is 0 or no reply comes.
  static QString SocketMsg(const QString &AMsg, int AWait, int APort, const QString &AIPAdr);
  // The password of SocketMsg (a setting of the build).
  static QString SocketPassword();

  // --- JSON.
  static void SuperObjFor(const QJsonObject &AObj,
                          const std::function<void(const QString &AKey, const QJsonValue &AValue)> &AProc);
  static QList<std::pair<QString, QJsonValue>> SuperObjArg(const QJsonObject &AObj);
  // The published (Q_PROPERTY) values of an object, field by field.
  static QJsonObject ToJson(const QObject *AValue);
  static QJsonObject ToJson(const QVariantMap &AValue);

  // --- XML.
  // Walks APath (names split at "\") from the document's children; ANode the last node
  // found. False when a segment before the last one is missing.
  static bool XmlFindNode(const QDomDocument &XMLDoc, const QString &APath, QDomNode &ANode);
  // Passes the node of APath to AProc, then every second following sibling (the
  // white-space text nodes between elements are stepped over). False when the node is
  // not found.
  static bool XmlForEach(const QDomDocument &XMLDoc, const QString &APath,
                         const std::function<void(const QDomNode &ANode)> &AProc);
  // Loads the file with its white space kept, then as above.
  static void XmlForEach(const QString &XmlFile, const QString &APath,
                         const std::function<void(const QDomNode &ANode)> &AProc);
  // Reads XML text into the document keeping white-space-only text nodes; false (and an
  // empty document) when the text is not well-formed.
  static bool LoadXmlKeepingWhiteSpace(QDomDocument &ADoc, const QByteArray &AText);

  // --- Zip.
  // False when the zip file does not exist or cannot be read; else extracts the entries
  // whose name or path matches one of the comma-separated masks of AExtractType ("" or
  // "*" for all) into AFolder. Entries that would land outside AFolder are skipped; no
  // link that stands in AFolder is followed (one at an entry's name is replaced by the
  // entry, one at a folder on its way stops that entry).
  static bool ZipUnpack(const QString &AZipFile, const QString &AFolder,
                        const QString &AExtractType = QStringLiteral("*"),
                        int AOpt = UtilsU::ExtrDirNames | UtilsU::ExtrOverWrite);
  // Extracts every entry as ZipUnpack does, with the password for encrypted entries. 0
  // when every entry was written, else the archive library's error code (of opening the
  // archive, or of the first entry that could not be read or written).
  static int ZipExtract(const QString &AZipFile, const QString &AFolder, const QString &APassword,
                        int AOpt = UtilsU::ExtrDirNames | UtilsU::ExtrOverWrite);
  // The same, reporting the bytes written after every piece, and with AError the text of
  // the first failure ("<entry>: <reason>"; "" when none). With AMaxBytes (0: none) the
  // extraction stops once the entries written would hold more than that many bytes
  // (counted as they are unpacked, whatever sizes they declare): the entry being written
  // is dropped, no later one is written, the result is ZipErTooLarge and AError names
  // the entry and the bound ("<entry>: <bytes>").
  static int ZipExtract(const QString &AZipFile, const QString &AFolder, const QString &APassword, int AOpt,
                        const TZipProgress &AProgress, QString *AError, qint64 AMaxBytes = 0);
  // The archive library's text of its error code.
  static QString ZipErrorText(int ACode);

  // The cipher key (a setting of the build).
  static QString CipherKey();
};

// AText split at every ASeparator, every piece trimmed; empty pieces only with
// AAllowEmpty, and a last empty piece never.
QStringList SplitToArray(const QString &AText, const QString &ASeparator, bool AAllowEmpty = false);
// The text read as a date-time with the program's formats, the short date format
// replaced by ADateFormat when given and the date separator by ADateSeparator when it
// is not the null character; 0 when it is not a date-time.
TDateTime StrToDateTimeFmt(const QString &AText, const QString &ADateFormat = QString(),
                           QChar ADateSeparator = QChar());
