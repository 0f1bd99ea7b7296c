#pragma once
// Shared helpers of the e-document services: the integrator kinds, the number, date
// and time forms of UBL texts, GUIDs, the UBL name test and node finders, and the
// loader of the revenue administration's code lists.
#include "platform/net/PeerLimits.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"

#include <QDomNode>
#include <QDomNodeList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>
#include <QVector>

class QBuffer;
class QDomDocument;
class QIODevice;
class TADConnection;
class TADMemTable;
class TDkGenelCmp;
namespace Net {
class THTTPRIO;
}

namespace DkEGenelU {
// The integrator that receives the documents; the UBL writer changes details of its
// output by it.
enum TEF_IntegratorType : unsigned char {
  IT_None = 0,
  IT_DTP = 1,
  IT_EDM = 2,
  IT_IZIBIZ = 3,
  IT_QNB = 4,
  IT_SUPER = 5,
};
} // namespace DkEGenelU

// A text that is not well-formed XML: the message names the line and column.
RTL_DECLARE_EXCEPTION(EDkXMLParseError, Exception)

namespace DkEGenelU {

// The number with 15 significant digits and no trailing zeros, "." as decimal
// separator and no grouping: fixed notation while at most 15 digits stand before the
// point and the magnitude is at least 0.00001 (or the value is 0), else scientific
// ("1E20", "1.5E-7"). Independent of the program's format settings.
QString FloatToXMLStr(double AValue);
// The value rounded to ADecimals decimals: mode 0 half up, 1 cut off, 2 always up.
// 0 stays 0.
double RoundByMode(int AMode, double AValue, int ADecimals);
// The UBL signature block for the signatory's tax number, as lines separated and
// ended by CR LF; the number stands as given in both IDs.
QString SignatureXML(const QString &ANumber);
// "yyyy-mm-dd"; empty for a date of 0 or less.
QString DateToXMLStr(TDateTime ADate);
// The time of day as "hh:mm:ss".
QString TimeToXMLStr(TDateTime ATime);
// A new random GUID: 36 characters, upper-case hexadecimal 8-4-4-4-12, no braces.
QString CreateGUIDStr();
// True when the text is a GUID in that form (hexadecimal digits of either case): the only
// form a document UUID is stored in and a file is named by.
bool IsGUIDText(const QString &AText);

// True when the qualified name begins with "cac:", "cbc:" or "ext:", in any case.
// The prefix is taken literally; namespaces are not read.
bool HasUBLPrefix(QStringView AQualifiedName);
// True when the qualified name, upper-cased, is "CAC:", "CBC:" or "EXT:" followed by
// the local name upper-cased. The prefix is taken literally; namespaces are not read.
bool IsUBLName(const QString &AQualifiedName, const QString &ALocalName);
// Every node of the list whose qualified name passes IsUBLName, in list order.
QVector<QDomNode> FindNodes(const QDomNodeList &AList, const QString &AName);

// The child nodes of the first node of the list whose name passes IsUBLName; an empty
// list when none does.
QDomNodeList FindChildNodes(const QDomNodeList &AList, const QString &AName);
// The child nodes of every node of the list whose name passes IsUBLName, in list order.
QVector<QDomNodeList> FindNodeLists(const QDomNodeList &AList, const QString &AName);
// The value of the named element among the list's nodes: its text, that is its text and
// CDATA children joined, comments and processing instructions left out (a list whose
// parent is the named element stands for that element's children). ADefault when the
// element is absent or has no text. Without AAsNumber the text trimmed; with AAsNumber
// a number read with "." as decimal separator (either sign), or the trimmed text when
// it is no such number, for the caller's conversion. An element that holds elements
// gives ADefault, and raises EDkXMLParseError when its first one holds further elements.
QVariant GetNodeValue(const QDomNodeList &AList, const QString &AName, const QVariant &ADefault,
                      bool AAsNumber = false);
// The attribute of the named element (the first that passes IsUBLName); ADefault when
// the element is absent or empty or has no such attribute.
QString GetNodeAttribute(const QDomNodeList &AList, const QString &AName, const QString &AAttribute,
                         const QString &ADefault = QString());
// The named element as a date-time: "-" and "T" an XML date-time, no "-" an XML time,
// else an XML date; a text these refuse is read with the program's date-time format.
// ADefault for an absent or empty element; 0 for a text nothing reads.
TDateTime GetNodeDateTime(const QDomNodeList &AList, const QString &AName, TDateTime ADefault = 0);

// The text with "&", "<", ">", '"' and "'" replaced by their entities; with
// ABlankLineBreaks every line break (CR LF, a lone CR, a lone LF) becomes one blank.
QString EscapeXML(const QString &AValue, bool ABlankLineBreaks = false);

// True when the text equals one of the texts exactly (case-sensitive).
bool TextInList(const QString &AText, const QStringList &ATexts);

// Reads the XML file AFileName into ADocument. A missing file raises Exception
// "Gerekli XML dosyası bulunamadı." with an English line and the quoted file name;
// a file that is not well-formed raises EDkXMLParseError.
void LoadXMLFile(QDomDocument &ADocument, const QString &AFileName);
// Fills ATable from a template XML already read: inside the element AKodlarName (the
// template's "kodlar"), the child element AListName; one row per entry of that list
// and one string field per child element name of the entries (first-seen order, as
// wide as the longest value). The table is open afterwards; it stays closed when the
// list is missing or its entries carry no values.
void LoadCodeList(const QDomDocument &ADocument, TADMemTable *ATable, const QString &AListName,
                  const QString &AKodlarName = QStringLiteral("kodlar"));
// LoadXMLFile, then LoadCodeList.
void LoadCodeListFromXML(QDomDocument &ADocument, const QString &AFileName, TADMemTable *ATable,
                         const QString &AListName, const QString &AKodlarName = QStringLiteral("kodlar"));

// --- Integrators, service addresses and transports.

// The service kinds whose addresses an override file may name.
enum TServiceKind {
  skEFatura = 0,
  skEIrsaliye = 1,
  skEMustahsil = 2,
  skEArsiv = 3,
  skEAuth = 4,
  skEUserList = 5,
  skEAdisyon = 6,
};

// "DTP", "EDM", "IZIBIZ", "QNB", "SUPER" for the kinds 1..5; "" for any other.
QString IntegratorCode(int AKind);
// The address that the service kind's override file in the program folder gives for the
// integrator (its line "<code>=<address>", the code compared without regard to case);
// "" when the file or the line is missing: the client then uses its built-in address.
QString ServerAddress(int AIntegratorKind, int AServiceKind);
// The send and receive time-outs of a service after its login: 60000 ms for DTP, 300000
// ms for the others.
int ServiceTimeout(int AIntegratorKind);
// Sets the transport's time-outs: connect 30000 ms, send and receive ServiceTimeout of
// the integrator, during the login as after it.
void SetServiceTimeouts(bool ADuringLogin, Net::THTTPRIO &ATransport, int AIntegratorKind);
// True when either text, in lower case, holds "aktif", "session" and "bulunamadi": the
// integrator's answer to a login that is no longer valid.
bool IsLoginExpiredText(const QString &AText1, const QString &AText2);

// --- Files.

// The folder "Temp" of the program folder, with a trailing "/"; made when missing. The
// last exchange of every service is kept there ("EFatura_Request.xml" ...).
QString TempFolder();
// Deletes the file and writes the bytes as a new one; a failure raises.
void BytesToFile(const QByteArray &ABytes, const QString &AFileName);
// The whole content of the device, read from position 0.
QByteArray StreamToBytes(QIODevice &AStream);
// Deletes the file; unless the trimmed text is "base64", decodes it as standard Base64
// and saves the bytes as the file.
void Base64ToFile(const QString &AText, const QString &AFileName);
// Extracts every entry of the zip into AFolder (made when missing); with AList, adds for
// each entry the zip file's own folder joined with the entry's name. An entry whose name
// leads outside the folder (an absolute name, a ".." step) raises before anything is
// written, as does a zip that cannot be read. A zip received from a peer holds no more
// than AMaxSize bytes unpacked (0: no bound): one that says it holds more raises before
// anything is written, one that holds more than it says raises once the bound is
// reached (the entry being written is dropped), each with a Turkish message naming the
// bound.
void UnzipToFolder(const QString &AZipFile, const QString &AFolder, QStringList *AList = nullptr,
                   qint64 AMaxSize = Net::CPeerAnswerMaxSize);
// The name of the first entry of the folder that is no folder; "" when none.
QString FirstFileInFolder(const QString &AFolder);
// Deletes the folder with all it holds; true when it is gone.
bool DeleteFolderTree(const QString &AFolder);
// Reads the buffer as UTF-8 text, replaces every AOld[i] by ANew[i] (case-sensitive, in
// order) and writes the text back as UTF-8 without byte-order mark, every line ended by
// CR LF (the last one too).
void ReplaceInUTF8Stream(QBuffer &AStream, const QStringList &AOld, const QStringList &ANew);

// --- Texts, numbers and dates.

// MD5 of the text's UTF-8 bytes, 32 upper-case hexadecimal digits.
QString MD5Hex(const QString &AText);
// Base64 of the text's CP1254 bytes in lines of 76 characters separated by CR LF.
QString EncodeBase64Lines(const QString &AText);
// The value as text; "" for a null or missing value.
QString VariantToText(const QVariant &AValue);
// "yyyymmdd", with ATime "yyyymmddhhnnsszzz".
QString DateTimeStamp(bool AWithTime, TDateTime AMoment);
// The moment of a text "yyyymmddhhnnss"; 0 when it does not convert.
TDateTime CompactToDateTime(const QString &AText);
// The XML Schema date, time and dateTime forms. A time-zone suffix of a date-time turns
// it into the local time; dates and times keep their wall-clock value. 0 when the text
// is no such form.
TDateTime XSDateToDate(const QString &AText);
TDateTime XSTimeToTime(const QString &AText);
TDateTime XSDateTimeToDateTime(const QString &AText);

// --- Database.

// The transaction of one step of an e-document's state (its UUID stored, the
// integrator's answer written, a state or print mark set) on AConnection, ended on every
// road. Made, it starts the connection's transaction unless one is active (a caller's,
// which the step joins under a savepoint of its own). Commit commits: a transaction of
// its own wholly, a joined one through the core component's commit. Gone without
// Commit (an error, a lock conflict), it rolls back what the step did: its own
// transaction wholly, in a joined one back to its savepoint. No step leaves a transaction
// open behind it that a later TrsStart would join.
class TDurumIslemi {
public:
  TDurumIslemi(TDkGenelCmp *ACore, TADConnection *AConnection);
  ~TDurumIslemi();
  TDurumIslemi(const TDurumIslemi &) = delete;
  TDurumIslemi &operator=(const TDurumIslemi &) = delete;
  void Commit();
  // The step started the transaction itself.
  bool Kendi() const { return FKendi; }

private:
  // Commits (AKaydet) or rolls back what the step did, as the class says.
  void Bitir(bool AKaydet);
  TDkGenelCmp *FCore;
  TADConnection *FConnection;
  bool FKendi = false;
  bool FBitti = false;
};

// The statements that give an invoice (RZFATURA, key AKey) the number ANumber, for the
// transaction that saves it. While the number's unique index (UNQ_RZFATURA_FATURANO)
// does not stand, each first holds every change of an invoice number of the database in
// turn (an update of the settings row to itself, taken again when its holder committed
// meanwhile), so that two desks cannot both pass the check of a number that follows:
// whichever comes second sees the first one's committed invoice. Nothing is held while
// the index stands, which refuses a duplicate itself. The number is compared trimmed, as
// the index compares it.
//
// The stay card's check before it writes the invoice: raises the exception
// FATURANO_TEKRARLI when another invoice has the number. Empty for an empty number.
QString FaturaNoTekilDenetimi(const QString &ANumber, qint64 AKey);
// The integrator's number taken over after a send (the hotel's own kept in
// FATURA_NO_OTEL), only when no other invoice has it; the invoice keeps its own else.
QString FaturaNoAktarimi(const QString &ANumber, qint64 AKey);

// The GUID of the row BLKODU = AKey of ATable in AField: the stored one when not empty,
// else a new one, stored and committed only where the field is still empty and read
// back, so that two workstations asking at once both get the one that was stored.
// ACreated (when given) tells whether this call stored it. Database errors reach the
// caller, and so does the lock conflict of a row another workstation still holds with no
// GUID stored (its step ends in every case, TDurumIslemi).
QString RecordGUID(TDkGenelCmp *ACore, TADConnection *AConnection, const QString &ATable, qint64 AKey,
                   const QString &AField, bool *ACreated = nullptr);
// The receiver's mailbox alias for the tax number from the local registered-user list
// (kind 0 e-invoice EFATURA_FIRMA, 1 e-despatch EIRSALIYE_FIRMA): a default receiving
// alias is preferred, then the first receiving ("pk@") one; "" when none.
QString MailboxAlias(int AKind, TDkGenelCmp *ACore, TADConnection *AConnection, const QString &ATaxNumber);

// --- Further element readers.

// From ANode, for each name in turn the first child element of exactly that name (prefix
// included); a null node at the first missing step.
QDomNode FindNodePath(const QDomNode &ANode, const QStringList &ANames);
// The child nodes of the first node whose name equals AName (prefix included) without
// regard to case; an empty list when none does.
QDomNodeList FindChildNodesExact(const QDomNodeList &AList, const QString &AName);
// GetNodeValue with the exact name rule: the text is never trimmed and is given as a
// number whenever it reads as one with "." as decimal separator.
QVariant GetNodeValueExact(const QDomNodeList &AList, const QString &AName, const QVariant &ADefault);

// --- Status codes of the integrators' states (0 unknown, -100 received and queued, 25
// being processed, 33 delivered, 9987 completed or accepted, 9988 failed or rejected).

// "STATE - RESULT" texts of DTP and EDM.
int StatusFromStateText(const QString &AText);
// İzibiz state names (blanks dropped, "-" read as "_").
int StatusFromStateName(const QString &AText);
// İzibiz e-archive status numbers.
int StatusFromArchiveNumber(const QString &AText);
// The revenue administration's envelope codes (QNB). Integer texts are compared as
// numbers.
int StatusFromGIBCode(const QString &AText);
// Süper states: names or codes (blanks dropped, "-" read as "_", upper case); integer
// texts compared as numbers.
int StatusFromGIBCode2(const QString &AText);
// Süper e-archive states.
int StatusFromArchiveState(int AState);

} // namespace DkEGenelU
