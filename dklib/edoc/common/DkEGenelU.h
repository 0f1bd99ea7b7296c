#pragma once
// Shared helpers of the e-document services: the integrator kinds, the number, date
// and time forms of UBL texts, GUIDs, the UBL name test and node finders, and the
// loader of the revenue administration's code lists.
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"

#include <QDomNode>
#include <QDomNodeList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>
#include <QVector>

class QDomDocument;
class TADMemTable;

namespace DkEGenelU {
// The integrator that receives the documents; the UBL writer changes details of its
// output by it.
enum TEF_IntegratorType {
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

} // namespace DkEGenelU
