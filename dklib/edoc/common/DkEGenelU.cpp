/*
 * Gathers the helpers that electronic documents need: number, date and escaped texts for XML,
 * reading of UBL elements, code lists, service addresses, files and zips, stored GUIDs, and the
 * mapping of state texts to numeric status codes. The functions share no mutable state; callers
 * hand in the node lists, tables and connections. The element readers build on one another:
 * IsUBLName decides a match, GetNodeValue reads the text of the match, and GetNodeDateTime
 * interprets that text. Database steps that must hold together run inside a TDurumIslemi, which
 * undoes its work when it is destroyed without a Commit. File, zip and XML loading reports failure
 * by throwing, while the parsers and lookups usually fall back to a default, an empty text or 0.
 */
#include "dklib/edoc/common/DkEGenelU.h"

#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/data/DkTranslateSQL.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/util/UtilsU.h"
#include "platform/db/ADConnection.h"
#include "platform/db/drivers/DbDriver.h"
#include "platform/db/MemData.h"
#include "platform/net/PeerLimits.h"
#include "platform/net/SoapClient.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/rtl/SysUtils.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTimeZone>
#include <QUuid>

#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

using namespace DkGenel;

namespace DkEGenelU {

namespace {

// A number's significant digits (no leading zero) and the decimal exponent of the first.
template <size_t Size> struct TDecimalDigits {
  // Characters '0' to '9' without a terminating zero; just the first Count of them have a meaning.
  char Digits[Size];
  int Count = 0;
  // 123.4 is held as the digits 1234 with exponent 2, and 0.05 as the digit 5 with exponent -2.
  int Exponent = 0;
};

// Reads the digits and the exponent of to_chars' scientific form "[-]d[.ddd]e[+-]XX".
template <size_t Size> void ReadScientific(const char *ABegin, const char *AEnd, TDecimalDigits<Size> &ADigits) {
  // The sign is skipped, so the caller takes it from the number itself. Size must hold every digit
  // of the text, as the loop checks no bound.
  const char *P = ABegin;
  if (P < AEnd && *P == '-')
    ++P;
  ADigits.Count = 0;
  for (; P < AEnd && *P != 'e'; ++P)
    if (*P != '.')
      ADigits.Digits[ADigits.Count++] = *P;
  int Exponent = 0;
  bool Negative = false;
  if (P < AEnd)
    ++P; // "e"
  if (P < AEnd && (*P == '+' || *P == '-'))
    Negative = *P++ == '-';
  // "e-05" is read as 0 * 10 + 5 = 5 and then negated, so the padding zero does no harm.
  for (; P < AEnd; ++P)
    Exponent = Exponent * 10 + (*P - '0');
  ADigits.Exponent = Negative ? -Exponent : Exponent;
}

} // namespace

// Writes at most 15 significant digits with a point, whatever the locale. Exponents from -5 to 14
// give plain notation and the others scientific: 1234.5 gives "1234.5", 0.00001 stays "0.00001",
// 1e15 gives "1E15" and 0.000001 gives "1E-6".
QString FloatToXMLStr(double AValue) {
  if (std::isnan(AValue))
    return QStringLiteral("NAN");
  if (std::isinf(AValue))
    return AValue > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
  // Negative zero compares equal too, so it also gives "0" without a sign.
  if (AValue == 0)
    return QStringLiteral("0");

  // The value's shortest exact form; with at most 15 significant digits those are the
  // digits of the value rounded to 15 (for a normal number the next 15-digit numbers
  // lie much farther away than the value's own neighbours).
  TDecimalDigits<32> D;
  char Buf[64];
  auto R = std::to_chars(Buf, Buf + sizeof Buf, AValue, std::chars_format::scientific);
  ReadScientific(Buf, R.ptr, D);
  // The sum 0.1 + 0.2 has the 17-digit shortest form 0.30000000000000004 and comes out as "0.3".
  // Subnormal numbers take this path whatever their length, because their shortest form can differ
  // from the value within 15 digits: the smallest one prints shortest as 5e-324 but gives
  // "4.94065645841247E-324" here.
  if (D.Count > 15 || std::fabs(AValue) < std::numeric_limits<double>::min()) {
    // Rounded to 15 digits, a half away from zero, from 25 digits.
    R = std::to_chars(Buf, Buf + sizeof Buf, AValue, std::chars_format::scientific, 24);
    ReadScientific(Buf, R.ptr, D);
    // Index 15 is the sixteenth digit, the first one that is dropped.
    bool Up = D.Digits[15] >= '5';
    if (Up && std::memcmp(D.Digits + 15, "5000000000", 10) == 0) {
      // The 25 digits may have been rounded up to the half: the exact digits decide.
      char Exact[800];
      // A double has at most 767 significant decimal digits, so 781 digits show it exactly and no
      // rounding can blur the decision. With sign, point and exponent the text still fits in 800
      // characters.
      R = std::to_chars(Exact, Exact + sizeof Exact, AValue, std::chars_format::scientific, 780);
      TDecimalDigits<800> X;
      ReadScientific(Exact, R.ptr, X);
      Up = X.Digits[15] >= '5';
    }
    D.Count = 15;
    if (Up) {
      // Carries the increment leftwards through the nines: 1299 would become 1300 in the same way.
      int I = 14;
      while (I >= 0 && D.Digits[I] == '9')
        D.Digits[I--] = '0';
      if (I >= 0) {
        ++D.Digits[I];
      } else {
        // All 15 digits were nines and are zeros now: 999999999999999.5 becomes a 1 followed by
        // zeros with exponent 15, and so "1E15".
        D.Digits[0] = '1';
        ++D.Exponent;
      }
    }
  }
  // Trailing zeros carry no value here, since the exponent keeps the magnitude. One digit must
  // stay for the output below.
  while (D.Count > 1 && D.Digits[D.Count - 1] == '0')
    --D.Count;

  // The longest result, in either notation, has 22 characters: for example a sign, "0.", four
  // zeros and 15 digits.
  char Out[64];
  int N = 0;
  auto Put = [&](char C) { Out[N++] = C; };
  if (AValue < 0)
    Put('-');
  const int Exponent = D.Exponent;
  if (Exponent >= 15 || Exponent < -5) {
    // Scientific: mantissa with its fraction, "E" and the exponent without padding.
    Put(D.Digits[0]);
    if (D.Count > 1) {
      Put('.');
      for (int I = 1; I < D.Count; ++I)
        Put(D.Digits[I]);
    }
    Put('E');
    R = std::to_chars(Out + N, Out + sizeof Out, Exponent);
    N = int(R.ptr - Out);
  } else if (Exponent < 0) {
    Put('0');
    Put('.');
    // The exponent -2 of 0.05 gives one zero after the point, and then the digit 5 follows.
    for (int I = 0; I < -Exponent - 1; ++I)
      Put('0');
    for (int I = 0; I < D.Count; ++I)
      Put(D.Digits[I]);
  } else {
    const int IntDigits = Exponent + 1;
    // Places beyond the stored digits are filled with zeros: 1200 is held as the digits 12 with
    // exponent 3, so four integer places are written, the last two as zeros.
    for (int I = 0; I < IntDigits; ++I)
      Put(I < D.Count ? D.Digits[I] : '0');
    if (D.Count > IntDigits) {
      Put('.');
      for (int I = IntDigits; I < D.Count; ++I)
        Put(D.Digits[I]);
    }
  }
  return QString::fromLatin1(Out, N);
}

// Mode 1 selects sydAsagi and mode 2 sydYukari; any other number falls to sydOtomatik, so an
// unknown mode raises no error.
double RoundByMode(int AMode, double AValue, int ADecimals) {
  const TSayiYuvarlaDrmA Kind = AMode == 1 ? sydAsagi : AMode == 2 ? sydYukari : sydOtomatik;
  return double(TDkGenelCmp::SayiYuvarla(AValue, ADecimals, Kind));
}

// ANumber goes in twice as it stands, without escaping, so it has to be text that is already valid
// inside an XML element.
QString SignatureXML(const QString &ANumber) {
  const QString Lines[] = {
      QStringLiteral("<cac:Signature>"),
      QStringLiteral("<cbc:ID schemeID=\"VKN_TCKN\">") + ANumber + QStringLiteral("</cbc:ID>"),
      QStringLiteral("<cac:SignatoryParty>"),
      QStringLiteral("<cac:PartyIdentification>"),
      QStringLiteral("<cbc:ID schemeID=\"VKN\">") + ANumber + QStringLiteral("</cbc:ID>"),
      QStringLiteral("</cac:PartyIdentification>"),
      QStringLiteral("<cac:PostalAddress>"),
      QStringLiteral("<cbc:ID/>"),
      QStringLiteral("<cbc:Room/>"),
      QStringLiteral("<cbc:StreetName/>"),
      QStringLiteral("<cbc:BuildingNumber/>"),
      QStringLiteral("<cbc:CitySubdivisionName/>"),
      QStringLiteral("<cbc:CityName/>"),
      QStringLiteral("<cbc:PostalZone/>"),
      QStringLiteral("<cbc:District/>"),
      QStringLiteral("<cac:Country>"),
      QStringLiteral("<cbc:Name/>"),
      QStringLiteral("</cac:Country>"),
      QStringLiteral("</cac:PostalAddress>"),
      QStringLiteral("</cac:SignatoryParty>"),
      QStringLiteral("<cac:DigitalSignatureAttachment>"),
      QStringLiteral("<cac:ExternalReference>"),
      QStringLiteral("<cbc:URI>#Signature</cbc:URI>"),
      QStringLiteral("</cac:ExternalReference>"),
      QStringLiteral("</cac:DigitalSignatureAttachment>"),
      QStringLiteral("</cac:Signature>"),
  };
  // The last line ends in CR LF as well, so further XML can follow the result directly.
  QString R;
  for (const QString &L : Lines) {
    R += L;
    R += QLatin1String("\r\n");
  }
  return R;
}

// Zero and negative values count as "no date" and give an empty text, so callers must expect an
// empty result.
QString DateToXMLStr(TDateTime ADate) {
  if (ADate <= 0)
    return QString();
  int Y, M, D;
  DecodeDate(ADate, Y, M, D);
  return QStringLiteral("%1-%2-%3")
      .arg(Y, 4, 10, QLatin1Char('0'))
      .arg(M, 2, 10, QLatin1Char('0'))
      .arg(D, 2, 10, QLatin1Char('0'));
}

// Milliseconds are dropped, not rounded. Unlike in DateToXMLStr, zero is a real value here and
// gives "00:00:00".
QString TimeToXMLStr(TDateTime ATime) {
  int H, N, S, MS;
  DecodeTime(ATime, H, N, S, MS);
  return QStringLiteral("%1:%2:%3")
      .arg(H, 2, 10, QLatin1Char('0'))
      .arg(N, 2, 10, QLatin1Char('0'))
      .arg(S, 2, 10, QLatin1Char('0'));
}

// Gives 36 characters in upper case without braces, a form that IsGUIDText accepts.
QString CreateGUIDStr() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(); }

// Both letter cases pass, but the hyphens must stand in their places and braces are refused.
bool IsGUIDText(const QString &AText) {
  static const QRegularExpression Form(
      QStringLiteral("^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
  return Form.match(AText).hasMatch();
}

// The length test comes first because at(3) needs a fourth character. "ds:Signature" fails, since
// its fourth character is "S" and not a colon.
bool HasUBLPrefix(QStringView AQualifiedName) {
  if (AQualifiedName.size() < 4 || AQualifiedName.at(3) != QLatin1Char(':'))
    return false;
  const QStringView Prefix = AQualifiedName.left(3);
  return Prefix.compare(u"cac", Qt::CaseInsensitive) == 0 || Prefix.compare(u"cbc", Qt::CaseInsensitive) == 0 ||
         Prefix.compare(u"ext", Qt::CaseInsensitive) == 0;
}

// "cbc:ID" has 6 characters and matches "ID" with 2 + 4. The prefix is not part of ALocalName, so
// "cac:ID" matches it just as well.
bool IsUBLName(const QString &AQualifiedName, const QString &ALocalName) {
  // Prefix (4 characters) and local name, compared without regard to case.
  return AQualifiedName.size() == ALocalName.size() + 4 && HasUBLPrefix(AQualifiedName) &&
         QStringView(AQualifiedName).mid(4).compare(ALocalName, Qt::CaseInsensitive) == 0;
}

// Looks at the items of the list themselves and not at their descendants; the matches keep the
// list's order.
QVector<QDomNode> FindNodes(const QDomNodeList &AList, const QString &AName) {
  QVector<QDomNode> Result;
  for (int I = 0; I < AList.count(); ++I) {
    const QDomNode N = AList.item(I);
    if (IsUBLName(N.nodeName(), AName))
      Result.append(N);
  }
  return Result;
}

// Stops at the first match, even if that element is empty. An empty result can therefore mean
// either "not found" or "found without children".
QDomNodeList FindChildNodes(const QDomNodeList &AList, const QString &AName) {
  for (int I = 0; I < AList.count(); ++I) {
    const QDomNode N = AList.item(I);
    if (IsUBLName(N.nodeName(), AName))
      return N.childNodes();
  }
  return QDomNodeList();
}

// Keeps one entry for each match, with an empty list for an element without children, so the
// positions agree with those of FindNodes. A QDomNodeList is a live view: changing the document
// later changes these lists too.
QVector<QDomNodeList> FindNodeLists(const QDomNodeList &AList, const QString &AName) {
  QVector<QDomNodeList> Result;
  for (int I = 0; I < AList.count(); ++I) {
    const QDomNode N = AList.item(I);
    if (IsUBLName(N.nodeName(), AName))
      Result.append(N.childNodes());
  }
  return Result;
}

namespace {

// The named element's children: found among the list, or the list itself when it is
// the named element's own child list.
QDomNodeList ElementChildren(const QDomNodeList &AList, const QString &AName) {
  // An element that was found but is empty also reaches the second attempt. There the first item's
  // parent speaks for the whole list, which is expected to hold the children of one element.
  QDomNodeList L = FindChildNodes(AList, AName);
  if (L.isEmpty() && !AList.isEmpty()) {
    const QDomNode Parent = AList.item(0).parentNode();
    if (!Parent.isNull() && IsUBLName(Parent.nodeName(), AName))
      L = AList;
  }
  return L;
}

// A decimal number with "." as separator, an optional sign and an optional exponent.
bool ReadPointNumber(const QString &AText, double &AValue) {
  static const QRegularExpression Number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
  if (!Number.match(AText).hasMatch())
    return false;
  bool Ok = false;
  // A number too large for a double, such as "1e999", makes the conversion fail, and the caller
  // then treats it as plain text.
  AValue = QLocale::c().toDouble(AText, &Ok);
  return Ok;
}

} // namespace

// Gives a trimmed text, or a double when AAsNumber is set and the text is a point number. ADefault
// comes back unchanged when the element is missing or has no text. Callers must also expect
// EDkXMLParseError for nested content.
QVariant GetNodeValue(const QDomNodeList &AList, const QString &AName, const QVariant &ADefault, bool AAsNumber) {
  const QDomNodeList L = ElementChildren(AList, AName);
  // The element's text: its text and CDATA children joined; comments and processing
  // instructions take no part.
  QString Text;
  // This flag, and not the length of Text, decides about the default: an element whose text is
  // just blanks gives an empty text, not ADefault.
  bool HasText = false;
  for (int I = 0; I < L.count(); ++I) {
    const QDomNode C = L.item(I);
    if (C.isComment() || C.isProcessingInstruction())
      continue;
    // An element after some text is passed over; one before any text ends the reading. So a 5
    // followed by a child element gives 5, a child holding plain text gives ADefault, and a child
    // holding further elements throws.
    if (C.isElement()) {
      if (HasText)
        continue;
      // Element content: the platform's DOM refuses the value of an element whose
      // first child holds further elements.
      for (QDomNode G = C.firstChild(); !G.isNull(); G = G.nextSibling())
        if (G.isElement())
          throw EDkXMLParseError(QStringLiteral("\"%1\" öğesinin değeri okunamıyor: içinde başka öğeler var.")
                                     .arg(C.nodeName()));
      return ADefault;
    }
    if (C.isText() || C.isCDATASection()) {
      Text += C.nodeValue();
      HasText = true;
    }
  }
  if (!HasText)
    return ADefault;
  Text = Text.trimmed();
  // Text that is no number still goes back as text, so a caller asking for a number has to check
  // the type or convert with care.
  if (AAsNumber) {
    double V = 0;
    if (ReadPointNumber(Text, V))
      return V;
  }
  return Text;
}

QString GetNodeAttribute(const QDomNodeList &AList, const QString &AName, const QString &AAttribute,
                         const QString &ADefault) {
  // The first element with the name decides alone; later ones of the same name are not looked at.
  for (int I = 0; I < AList.count(); ++I) {
    const QDomNode N = AList.item(I);
    if (!IsUBLName(N.nodeName(), AName))
      continue;
    const QDomElement E = N.toElement();
    // An element without content gives the default even if it carries the attribute. An attribute
    // that is present but empty is returned as empty, not replaced by the default.
    if (!N.hasChildNodes() || E.isNull() || !E.hasAttribute(AAttribute))
      return ADefault;
    return E.attribute(AAttribute);
  }
  return ADefault;
}

namespace {

// XML date, time and date-time forms; a zone suffix is ignored (the wall-clock time is kept).
bool ReadXMLDate(QStringView S, TDateTime &AValue) {
  // The pattern checks the shape and TryEncodeDate the calendar, so 2024-02-30 passes the first
  // and fails the second.
  static const QRegularExpression Date(QStringLiteral("^(-?\\d{4,})-(\\d{2})-(\\d{2})(Z|[+-]\\d{2}:\\d{2})?$"));
  const auto M = Date.match(S);
  return M.hasMatch() && TryEncodeDate(M.captured(1).toInt(), M.captured(2).toInt(), M.captured(3).toInt(), AValue);
}

bool ReadXMLTime(QStringView S, TDateTime &AValue) {
  static const QRegularExpression Time(
      QStringLiteral("^(\\d{2}):(\\d{2}):(\\d{2})(\\.\\d+)?(Z|[+-]\\d{2}:\\d{2})?$"));
  // The groups are hour, minute, second, fraction with its point, and zone; the zone is matched
  // just so that it does not make the text fail.
  const auto M = Time.match(S);
  if (!M.hasMatch())
    return false;
  // The captured fraction starts with its point, so ".25" becomes "0.25" and gives 250. Digits
  // past the third are cut: ".9999" gives 999.
  const int MSec = M.captured(4).isEmpty() ? 0 : int(QLocale::c().toDouble(QLatin1Char('0') + M.captured(4)) * 1000);
  int H = M.captured(1).toInt();
  // Midnight may be written as 24:00:00, which is turned into hour 0; hour 24 with other minutes
  // or seconds is passed on unchanged.
  if (H == 24 && M.captured(2).toInt() == 0 && M.captured(3).toInt() == 0)
    H = 0;
  // A fraction with very many nines is read as 1.0 and would give 1000 milliseconds, hence the cap
  // at 999.
  return TryEncodeTime(H, M.captured(2).toInt(), M.captured(3).toInt(), qMin(MSec, 999), AValue);
}

} // namespace

// ADefault is for a missing or empty element. Text that is present but unreadable ends in the
// StrToDateTimeDef call, whose own fallback is 0.
TDateTime GetNodeDateTime(const QDomNodeList &AList, const QString &AName, TDateTime ADefault) {
  const QVariant V = GetNodeValue(AList, AName, QVariant());
  const QString Text = V.toString();
  if (!V.isValid() || Text.isEmpty())
    return ADefault;
  TDateTime D = 0, T = 0;
  const qsizetype TPos = Text.indexOf(QLatin1Char('T'));
  // The hyphen and the "T" choose the form: with both the text is a date and time, without a
  // hyphen a time alone, otherwise a date alone. A text that fails its form drops to the general
  // conversion at the end.
  if (Text.contains(QLatin1Char('-')) && TPos > 0) {
    if (ReadXMLDate(QStringView(Text).left(TPos), D) && ReadXMLTime(QStringView(Text).mid(TPos + 1), T))
      return D + T;
  } else if (!Text.contains(QLatin1Char('-'))) {
    if (ReadXMLTime(Text, T))
      return T;
  } else if (ReadXMLDate(Text, D)) {
    return D;
  }
  return StrToDateTimeDef(Text, 0);
}

// Works through the text once, so the entities it writes are not escaped again: A&B becomes
// A&amp;B. Text that was escaped before would be escaped twice, so call it once for each value.
QString EscapeXML(const QString &AValue, bool ABlankLineBreaks) {
  const auto Special = [ABlankLineBreaks](char16_t U) {
    return U == '&' || U == '"' || U == '\'' || U == '<' || U == '>' ||
           (ABlankLineBreaks && (U == '\r' || U == '\n'));
  };
  // Without any special character the text goes back as it is and no new string is built.
  if (std::none_of(AValue.cbegin(), AValue.cend(), [&](QChar C) { return Special(C.unicode()); }))
    return AValue;
  QString R;
  R.reserve(AValue.size() + 16);
  for (qsizetype I = 0; I < AValue.size(); ++I) {
    const char16_t U = AValue.at(I).unicode();
    switch (U) {
    case '&': R += QLatin1String("&amp;"); break;
    case '"': R += QLatin1String("&quot;"); break;
    case '\'': R += QLatin1String("&apos;"); break;
    case '<': R += QLatin1String("&lt;"); break;
    case '>': R += QLatin1String("&gt;"); break;
    case '\r':
    case '\n':
      if (!ABlankLineBreaks) {
        R += QChar(U);
        break;
      }
      // CR LF, a lone CR and a lone LF each become one blank.
      if (U == '\r' && I + 1 < AValue.size() && AValue.at(I + 1) == QLatin1Char('\n'))
        ++I;
      R += QLatin1Char(' ');
      break;
    default: R += QChar(U);
    }
  }
  return R;
}

// The whole text must match with its case and blanks: "100 " is not found in a list holding "100".
bool TextInList(const QString &AText, const QStringList &ATexts) {
  return ATexts.contains(AText, Qt::CaseSensitive);
}

// Throws Exception when the file is missing or cannot be opened, and EDkXMLParseError with the
// position when its content is malformed, so callers can tell the two apart.
void LoadXMLFile(QDomDocument &ADocument, const QString &AFileName) {
  QFile F(AFileName);
  if (!FileExists(AFileName) || !F.open(QIODevice::ReadOnly))
    throw Exception(QStringLiteral("Gerekli XML dosyası bulunamadı.\r\n"
                                   "The required XML file was not found.\r\n\"%1\"")
                        .arg(AFileName));
  // The parser gets raw bytes and not a decoded string, so it can follow the encoding that the XML
  // declares.
  const QByteArray Bytes = F.readAll();
  QString Error;
  int Line = 0, Column = 0;
  if (!ADocument.setContent(Bytes, &Error, &Line, &Column))
    throw EDkXMLParseError(QStringLiteral("%1 (%2, line %3, column %4)")
                               .arg(Error, AFileName)
                               .arg(Line)
                               .arg(Column));
}

// Turns each child element of the list into a row and each different tag below it into a string
// column. If the list is missing or has no columns, the table stays closed without field
// definitions, so callers must check before reading it.
void LoadCodeList(const QDomDocument &ADocument, TADMemTable *ATable, const QString &AListName,
                  const QString &AKodlarName) {
  // The old content goes first; a list that is not found must not leave the previous list's rows
  // in the table.
  ATable->Close();
  ATable->FieldDefs().Clear();

  // The root itself may be the container; otherwise the first element of that name anywhere is
  // taken. When there is none, item(0) is a null node and the null test ends the method.
  QDomElement Kodlar = ADocument.documentElement();
  if (Kodlar.tagName() != AKodlarName)
    Kodlar = ADocument.elementsByTagName(AKodlarName).item(0).toElement();
  if (Kodlar.isNull())
    return;
  // A direct child is preferred to a deeper element of the same name.
  QDomElement List = Kodlar.firstChildElement(AListName);
  if (List.isNull())
    List = Kodlar.elementsByTagName(AListName).item(0).toElement();
  if (List.isNull())
    return;

  // The field names in first-seen order with their widths, then the rows.
  QStringList Names;
  // Starts at 1 so that a column with just empty values still gets a usable width, and grows to
  // the longest value: "1" and "100" give 3.
  QVector<int> Widths;
  // Values wait here with their column index because the table can be created only after all names
  // and widths are known.
  QVector<QVector<QPair<int, QString>>> Rows;
  for (QDomElement Entry = List.firstChildElement(); !Entry.isNull();
       Entry = Entry.nextSiblingElement()) {
    QVector<QPair<int, QString>> Row;
    for (QDomElement V = Entry.firstChildElement(); !V.isNull(); V = V.nextSiblingElement()) {
      int I = int(Names.indexOf(V.tagName()));
      if (I < 0) {
        Names.append(V.tagName());
        Widths.append(1);
        I = int(Names.size()) - 1;
      }
      const QString Value = V.text();
      Widths[I] = qMax(Widths[I], int(Value.size()));
      Row.append({I, Value});
    }
    Rows.append(Row);
  }
  if (Names.isEmpty())
    return;

  for (int I = 0; I < Names.size(); ++I)
    ATable->FieldDefs().Add(Names[I], ftString, Widths[I]);
  ATable->CreateDataSet();
  // An element missing from an entry leaves its field unset. If a tag occurs twice in one entry,
  // the later value overwrites the earlier one.
  for (const auto &Row : Rows) {
    ATable->Append();
    for (const auto &[I, Value] : Row)
      ATable->Fields().Fields(I)->SetAsString(Value);
    ATable->Post();
  }
  ATable->First();
}

// ADocument keeps the parsed file, so further lists can be taken from it with LoadCodeList without
// reading the file again.
void LoadCodeListFromXML(QDomDocument &ADocument, const QString &AFileName, TADMemTable *ATable,
                         const QString &AListName, const QString &AKodlarName) {
  LoadXMLFile(ADocument, AFileName);
  LoadCodeList(ADocument, ATable, AListName, AKodlarName);
}

// --- Integrators, service addresses and transports.

QString IntegratorCode(int AKind) {
  // This text is the key that ServerAddress looks for in the address files. An unknown kind gives
  // an empty text, which ServerAddress takes as "no address".
  switch (AKind) {
  case IT_DTP:
    return QStringLiteral("DTP");
  case IT_EDM:
    return QStringLiteral("EDM");
  case IT_IZIBIZ:
    return QStringLiteral("IZIBIZ");
  case IT_QNB:
    return QStringLiteral("QNB");
  case IT_SUPER:
    return QStringLiteral("SUPER");
  default:
    return QString();
  }
}

// The file is read anew at each call, so a changed address takes effect without a restart. An
// invalid kind, a missing file and a missing line all give an empty text.
QString ServerAddress(int AIntegratorKind, int AServiceKind) {
  static const char *const Files[] = {"efatura_server.txt",   "eirsaliye_server.txt", "emustahsil_server.txt",
                                      "earsiv_server.txt",    "eauth_server.txt",     "euserlist_server.txt",
                                      "eadisyon_server.txt"};
  const QString Code = IntegratorCode(AIntegratorKind);
  // AServiceKind indexes the seven file names, so the range has to be checked before the array is
  // used.
  if (AServiceKind < 0 || AServiceKind > 6 || Code.isEmpty())
    return QString();
  QFile F(FindFileIgnoringCase(ProgramFolder(), QLatin1String(Files[AServiceKind])));
  if (!F.open(QIODevice::ReadOnly))
    return QString();
  const QStringList Lines = DecodeText(F.readAll()).split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
  for (const QString &Line : Lines) {
    // Splits at the first "=", so a further one inside the address stays part of it. A line that
    // begins with "=" has no key and is passed over; the first matching line wins.
    const qsizetype Eq = Line.indexOf(QLatin1Char('='));
    if (Eq > 0 && Line.left(Eq).trimmed().compare(Code, Qt::CaseInsensitive) == 0)
      return Line.mid(Eq + 1).trimmed();
  }
  return QString();
}

// One value serves for both sending and receiving; see SetServiceTimeouts.
int ServiceTimeout(int AIntegratorKind) { return AIntegratorKind == IT_DTP ? 60000 : 300000; }

void SetServiceTimeouts(bool ADuringLogin, Net::THTTPRIO &ATransport, int AIntegratorKind) {
  // The login too is bounded: a service that keeps silent must not hold the program.
  Q_UNUSED(ADuringLogin);
  ATransport.ConnectTimeout = 30000;
  ATransport.SendTimeout = ServiceTimeout(AIntegratorKind);
  ATransport.ReceiveTimeout = ServiceTimeout(AIntegratorKind);
}

bool IsLoginExpiredText(const QString &AText1, const QString &AText2) {
  for (const QString &T : {AText1.toLower(), AText2.toLower()})
    if (T.contains(QLatin1String("aktif")) && T.contains(QLatin1String("session")) &&
        T.contains(QLatin1String("bulunamadi")))
      return true;
  return false;
}

// --- Files.

QString TempFolder() {
  // The slash at the end is part of the result, so callers append a file name directly.
  const QString Folder = FindFileIgnoringCase(ProgramFolder(), QStringLiteral("Temp")) + QLatin1Char('/');
  QDir().mkpath(Folder);
  return Folder;
}

void BytesToFile(const QByteArray &ABytes, const QString &AFileName) {
  // Removing the old entry first means that a link at this name is replaced and not written
  // through.
  QFile::remove(AFileName);
  QFile F(AFileName);
  // Data can wait in the buffer until the flush, so a full disk may show only there; a short write
  // counts as failure as well.
  if (!F.open(QIODevice::WriteOnly) || F.write(ABytes) != ABytes.size() || !F.flush())
    throw Exception(QStringLiteral("\"%1\" dosyası yazılamadı: %2").arg(AFileName, F.errorString()));
}

QByteArray StreamToBytes(QIODevice &AStream) {
  // Reads from the start wherever the stream stood, and leaves it at its end. The stream must be
  // open and seekable.
  AStream.seek(0);
  return AStream.readAll();
}

void Base64ToFile(const QString &AText, const QString &AFileName) {
  // The old file goes before any test, so a failed decoding cannot leave an earlier document
  // behind under this name.
  QFile::remove(AFileName);
  // The bare word "base64" stands for "no content": no file is written and no error raised, so
  // callers must check that the file exists.
  if (AText.trimmed() == QLatin1String("base64"))
    return;
  // Decoding stops at the first illegal character instead of skipping it, so a damaged text throws
  // and does not yield a wrong file. An empty text is valid and gives an empty file.
  const auto Decoded = QByteArray::fromBase64Encoding(AText.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  if (!Decoded)
    throw Exception(QStringLiteral("\"%1\" dosyası için gelen Base64 metni çözülemedi.").arg(AFileName));
  BytesToFile(*Decoded, AFileName);
}

// Judges the zip's whole directory first and unpacks afterwards, so a refusal by the checks here
// leaves AFolder untouched. An error during the unpacking itself can come after some files were
// written. An AMaxSize of 0 or less switches off the test of the declared size.
void UnzipToFolder(const QString &AZipFile, const QString &AFolder, QStringList *AList, qint64 AMaxSize) {
  int Err = 0;
  zip_t *Zip = zip_open(QFile::encodeName(AZipFile).constData(), ZIP_RDONLY, &Err);
  if (!Zip)
    throw Exception(QStringLiteral("\"%1\" zip dosyası açılamadı.").arg(AZipFile));
  QStringList Names;
  qint64 Declared = 0;
  const zip_int64_t Count = zip_get_num_entries(Zip, 0);
  // More entries than any e-document's zip holds are refused unopened (each written file
  // costs a write to the disk: 100,000 empty ones took minutes).
  if (Count > Net::CPeerZipMaxEntries) {
    // The handle is closed by hand before each throw, since nothing else releases it.
    zip_close(Zip);
    throw Exception(Net::PeerTooManyEntriesText(QStringLiteral("\"%1\" zip dosyası").arg(AZipFile)));
  }
  // Remembers the first link found; the exception has to wait until the zip is closed.
  QString Link;
  for (zip_int64_t I = 0; I < Count; ++I) {
    const char *Name = zip_get_name(Zip, zip_uint64_t(I), 0);
    // A name that cannot be read becomes an empty text, which the name check below refuses.
    Names << QString::fromUtf8(Name ? Name : "");
    zip_stat_t St;
    // Each size is clipped to 2147483647 before it is added: a huge declared 64-bit size would
    // otherwise turn negative in qint64 and make the sum look small.
    if (zip_stat_index(Zip, zip_uint64_t(I), 0, &St) == 0 && (St.valid & ZIP_STAT_SIZE))
      Declared += qint64(std::min<zip_uint64_t>(St.size, zip_uint64_t(std::numeric_limits<qint32>::max())));
    // A symbolic link (as Unix zips mark one) is no document.
    zip_uint8_t System = 0;
    zip_uint32_t Attributes = 0;
    // In entries made under Unix the upper 16 bits of the external attributes hold the file mode,
    // whose type bits tell a link from a regular file.
    if (Link.isEmpty() && zip_file_get_external_attributes(Zip, zip_uint64_t(I), 0, &System, &Attributes) == 0 &&
        System == ZIP_OPSYS_UNIX && ((Attributes >> 16) & S_IFMT) == S_IFLNK)
      Link = Names.last();
  }
  zip_close(Zip);
  if (!Link.isEmpty())
    throw Exception(QStringLiteral("\"%1\" zip dosyasındaki \"%2\" girişi bir bağlantı (symlink); dosya açılmadı.")
                        .arg(AZipFile, Link));
  // A zip that says it holds more than the bound is refused before anything is written;
  // one that holds more than it says is stopped while it is unpacked.
  const QString TooLarge = Net::PeerTooLargeText(QStringLiteral("\"%1\" zip dosyasının içeriği").arg(AZipFile), AMaxSize);
  if (AMaxSize > 0 && Declared > AMaxSize)
    throw Exception(TooLarge);
  // An entry may only land inside the folder.
  for (const QString &Name : Names) {
    // Cleaning resolves the inner dots, so "a/../../x" becomes "../x" and is refused, while
    // "a/../b" becomes "b" and passes. Backslashes count as separators, and a colon is refused
    // anywhere because it may mark a drive.
    const QString Clean = QDir::cleanPath(QString(Name).replace(QLatin1Char('\\'), QLatin1Char('/')));
    if (Name.isEmpty() || QDir::isAbsolutePath(Clean) || Name.contains(QLatin1Char(':')) || Clean == QLatin1String("..") ||
        Clean.startsWith(QLatin1String("../")) || Name.startsWith(QLatin1Char('/')) || Name.startsWith(QLatin1Char('\\')))
      throw Exception(QStringLiteral("\"%1\" zip dosyasındaki \"%2\" girişi hedef klasörün dışına yazılmak isteniyor; "
                                     "dosya açılmadı.")
                          .arg(AZipFile, Name));
  }
  QDir().mkpath(AFolder);
  QString Why;
  const int Code = TUtils::ZipExtract(AZipFile, AFolder, QString(), UtilsU::ExtrDirNames | UtilsU::ExtrOverWrite, {},
                                      &Why, AMaxSize);
  // Gets the same message as the check of the declared size, so the user sees one text for both
  // cases.
  if (Code == UtilsU::ZipErTooLarge)
    throw Exception(TooLarge);
  if (Code != 0)
    throw Exception(QStringLiteral("\"%1\" zip dosyası açılamadı: %2").arg(AZipFile, Why));
  if (AList) {
    // The names are joined to the folder that holds the zip and not to AFolder, so they point to
    // the unpacked files when both are the same folder. The list is appended to, not cleared, and
    // folder entries appear in it too.
    const QString Own = QFileInfo(AZipFile).absolutePath() + QLatin1Char('/');
    for (const QString &Name : Names)
      AList->append(Own + Name);
  }
}

QString FirstFileInFolder(const QString &AFolder) {
  QDir D(AFolder);
  // Hidden and system files count as well. The result is the bare name without its folder, or an
  // empty text when the folder is empty or missing.
  const QFileInfoList L = D.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  return L.isEmpty() ? QString() : L.first().fileName();
}

// False can mean that the folder did not exist or that something in it could not be removed; in
// the second case part of the tree may already be gone.
bool DeleteFolderTree(const QString &AFolder) {
  QDir D(AFolder);
  if (!D.exists())
    return false;
  return D.removeRecursively();
}

void ReplaceInUTF8Stream(QBuffer &AStream, const QStringList &AOld, const QStringList &ANew) {
  // Reads the whole buffer, whatever its position.
  QString Text = QString::fromUtf8(StreamToBytes(AStream));
  if (Text.startsWith(QChar(0xFEFF)))
    Text.remove(0, 1);
  // The pairs run one after another on the same text, so a later pair also sees what an earlier
  // one put in. Where ANew is shorter than AOld, value() gives an empty text and the old text is
  // deleted.
  for (qsizetype I = 0; I < AOld.size(); ++I)
    Text.replace(AOld[I], ANew.value(I));
  // Every kind of line break becomes CR LF. The empty piece after a final break is dropped so that
  // no blank line is added: "a\nb" and "a\nb\n" both give "a\r\nb\r\n".
  QStringList Lines = Text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
  if (!Lines.isEmpty() && Lines.last().isEmpty())
    Lines.removeLast();
  QByteArray Out;
  for (const QString &L : Lines)
    Out += L.toUtf8() + "\r\n";
  // QBuffer ignores setData while it is open, so it has to be closed first. Afterwards it stands
  // open at position 0.
  AStream.close();
  AStream.setData(Out);
  AStream.open(QIODevice::ReadWrite);
}

// --- Texts, numbers and dates.

QString MD5Hex(const QString &AText) {
  // The hash is taken over the UTF-8 bytes and returned as 32 hexadecimal digits in upper case.
  return QString::fromLatin1(QCryptographicHash::hash(AText.toUtf8(), QCryptographicHash::Md5).toHex().toUpper());
}

QString EncodeBase64Lines(const QString &AText) {
  // The bytes are in code page 1254, not UTF-8, so the receiver must decode them the same way. A
  // line of 76 characters carries 57 bytes: 100 bytes give 136 characters, in lines of 76 and 60.
  const QByteArray B = StringToCp1254(AText).toBase64();
  QStringList Lines;
  for (qsizetype I = 0; I < B.size(); I += 76)
    Lines << QString::fromLatin1(B.mid(I, 76));
  return Lines.join(QStringLiteral("\r\n"));
}

QString VariantToText(const QVariant &AValue) {
  if (!AValue.isValid() || AValue.isNull())
    return QString();
  return AValue.toString();
}

// Gives 8 digits, or 17 with the time: "20240305" and "20240305102030250". The fixed widths make
// the stamps sort as text in the order of time.
QString DateTimeStamp(bool AWithTime, TDateTime AMoment) {
  int Y, M, D, H, N, S, Z;
  DecodeDate(AMoment, Y, M, D);
  QString R = QStringLiteral("%1%2%3").arg(Y, 4, 10, QLatin1Char('0')).arg(M, 2, 10, QLatin1Char('0')).arg(D, 2, 10, QLatin1Char('0'));
  if (AWithTime) {
    DecodeTime(AMoment, H, N, S, Z);
    R += QStringLiteral("%1%2%3%4")
             .arg(H, 2, 10, QLatin1Char('0'))
             .arg(N, 2, 10, QLatin1Char('0'))
             .arg(S, 2, 10, QLatin1Char('0'))
             .arg(Z, 3, 10, QLatin1Char('0'));
  }
  return R;
}

// Takes exactly 14 digits, so a stamp from DateTimeStamp does not fit: it has either no time or
// milliseconds as well. Text that does not fit, or an impossible date or time, gives 0.
TDateTime CompactToDateTime(const QString &AText) {
  static const QRegularExpression Form(QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})(\\d{2})(\\d{2})(\\d{2})$"));
  const auto M = Form.match(AText.trimmed());
  TDateTime D = 0, T = 0;
  if (!M.hasMatch() || !TryEncodeDate(M.captured(1).toInt(), M.captured(2).toInt(), M.captured(3).toInt(), D) ||
      !TryEncodeTime(M.captured(4).toInt(), M.captured(5).toInt(), M.captured(6).toInt(), 0, T))
    return 0;
  return D + T;
}

TDateTime XSDateToDate(const QString &AText) {
  TDateTime D = 0;
  return ReadXMLDate(AText.trimmed(), D) ? D : 0;
}

// Unreadable text gives 0, which is also midnight, so the result alone does not tell the two
// apart.
TDateTime XSTimeToTime(const QString &AText) {
  TDateTime T = 0;
  return ReadXMLTime(AText.trimmed(), T) ? T : 0;
}

// Unlike GetNodeDateTime, which keeps the wall-clock time of the text, this converts a moment with
// a zone to local time. Text without a zone is taken as local already, and unreadable text gives
// 0.
TDateTime XSDateTimeToDateTime(const QString &AText) {
  const QString Text = AText.trimmed();
  const qsizetype TPos = Text.indexOf(QLatin1Char('T'));
  TDateTime D = 0, T = 0;
  if (TPos <= 0 || !ReadXMLDate(QStringView(Text).left(TPos), D) || !ReadXMLTime(QStringView(Text).mid(TPos + 1), T))
    return 0;
  // A moment with its zone is shown in the local time.
  static const QRegularExpression Zone(QStringLiteral("(Z|[+-]\\d{2}:\\d{2})$"));
  const auto M = Zone.match(Text.mid(TPos + 1));
  if (!M.hasMatch())
    return D + T;
  // Seconds east of UTC: "+03:00" gives (3 * 60 + 0) * 60 = 10800 and "-05:30" gives -19800. "Z"
  // keeps 0.
  int Offset = 0;
  if (M.captured(1) != QLatin1String("Z")) {
    const QString Z = M.captured(1);
    Offset = (Z.mid(1, 2).toInt() * 60 + Z.mid(4, 2).toInt()) * 60 * (Z.startsWith(QLatin1Char('-')) ? -1 : 1);
  }
  // The clock reading is first rebuilt as one that belongs to the text's own offset and then
  // converted: 12:00 with "+03:00" shows as 09:00 on a machine that runs on UTC.
  QDateTime Utc = DateTimeToQDateTime(D + T);
  Utc = QDateTime(Utc.date(), Utc.time(), QTimeZone(Offset));
  return QDateTimeToDateTime(Utc.toLocalTime());
}

// --- Database.

TDurumIslemi::TDurumIslemi(TDkGenelCmp *ACore, TADConnection *AConnection)
    : FCore(ACore), FConnection(AConnection), FKendi(!AConnection->InTransaction()) {
  // FKendi was set in the initialiser list, before this start, so it tells whether the transaction
  // is this object's own. Asking after TrsStart would find a transaction in both cases.
  ACore->TrsStart(AConnection);
  // Inside a transaction that was already open, the savepoint marks where this step began, so that
  // undoing it spares the caller's earlier work.
  if (!FKendi)
    AConnection->ExecSQL(QStringLiteral("SAVEPOINT DK_EBELGE_DURUM"));
}

// Leaving the scope without a completed Commit, also through an exception, undoes the step.
TDurumIslemi::~TDurumIslemi() {
  if (FBitti || !FConnection->Connected())
    return;
  // An exception leaving a destructor would end the program, so a failing rollback is swallowed.
  try {
    Bitir(false);
  } catch (const std::exception &) {
    // A connection lost meanwhile: the engine has ended the transaction itself.
  }
}

void TDurumIslemi::Commit() {
  // FBitti is set after Bitir returns: if the commit throws, the destructor still rolls back.
  Bitir(true);
  FBitti = true;
}

void TDurumIslemi::Bitir(bool AKaydet) {
  if (FKendi) {
    // The connection may have no transaction object of its own; then its own Commit or Rollback is
    // used.
    TADTransaction *T = FConnection->Transaction();
    if (AKaydet)
      T ? T->Commit() : FConnection->Commit();
    else
      T ? T->Rollback() : FConnection->Rollback();
  } else if (AKaydet) {
    // The savepoint is dropped while its changes stay in the transaction; TrsCommit is the
    // counterpart of the constructor's TrsStart.
    FConnection->ExecSQL(QStringLiteral("RELEASE SAVEPOINT DK_EBELGE_DURUM"));
    FCore->TrsCommit(FConnection);
  } else {
    // Undoes the work since the savepoint and leaves the surrounding transaction open for its
    // owner.
    FConnection->ExecSQL(QStringLiteral("ROLLBACK TO SAVEPOINT DK_EBELGE_DURUM"));
  }
}

namespace {

// An EXECUTE BLOCK that runs ABody (PSQL; no variable of its own, no parameter marker)
// after the hold of the invoice numbers, while their unique index does not stand. The
// update of the settings row waits for a holder; one that committed meanwhile makes it
// fail with a conflict (its statement undone), and it is taken again. A wait that ran
// out (a connection whose waits are bounded) raises the engine's error.
QString FaturaNoBlogu(const QString &ABody) {
  // DENEME counts the conflicts and becomes -1 on success: two conflicts give 0, 1, 2 and then -1.
  // If it reaches 100 the loop ends with a value that is not negative, and the exception is
  // raised. ABody must be complete statements with their semicolons.
  return QStringLiteral(
             "EXECUTE BLOCK AS DECLARE VARIABLE DENEME INTEGER = 0; BEGIN "
             "IF (NOT EXISTS (SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'UNQ_RZFATURA_FATURANO')) THEN BEGIN "
             "WHILE (DENEME >= 0 AND DENEME < 100) DO BEGIN "
             "UPDATE AYAR SET BLKODU = BLKODU; DENEME = -1; "
             "WHEN GDSCODE UPDATE_CONFLICT, GDSCODE DEADLOCK DO DENEME = DENEME + 1; END "
             "IF (DENEME >= 0) THEN EXCEPTION FATURANO_TEKRARLI 'Fatura numaraları başka bir kayıt bitene dek "
             "tutuluyor; lütfen yeniden kaydediniz.'; END ") +
         ABody + QStringLiteral(" END");
}

// The condition that an invoice other than AKey has the number ANumber.
QString BaskaFaturadaNo(const QString &ANumber, qint64 AKey) {
  // Blanks at the ends do not make two numbers different. Leaving out AKey lets an invoice be
  // saved again under its own number. The values stand in the text as literals because the block
  // takes no parameters.
  return QStringLiteral("EXISTS (SELECT 1 FROM RZFATURA WHERE TRIM(FATURANO) = TRIM('%1') AND BLKODU <> %2)")
      .arg(SQLLiteralText(ANumber))
      .arg(AKey);
}

} // namespace

// Builds the statement but does not run it. An empty number needs no check and gives an empty
// text, which the caller must not execute.
QString FaturaNoTekilDenetimi(const QString &ANumber, qint64 AKey) {
  if (ANumber.trimmed().isEmpty())
    return QString();
  return FaturaNoBlogu(QStringLiteral("IF (%1) THEN EXCEPTION FATURANO_TEKRARLI;").arg(BaskaFaturadaNo(ANumber, AKey)));
}

// Moves the present number to FATURA_NO_OTEL and puts ANumber in its place. If another invoice
// already has ANumber, the block changes nothing in the invoice and raises nothing, so the caller
// has to read the row to learn the outcome.
QString FaturaNoAktarimi(const QString &ANumber, qint64 AKey) {
  return FaturaNoBlogu(QStringLiteral("IF (NOT %1) THEN UPDATE RZFATURA SET FATURA_NO_OTEL = FATURANO, "
                                      "FATURANO = '%2' WHERE BLKODU = %3;")
                           .arg(BaskaFaturadaNo(ANumber, AKey), SQLLiteralText(ANumber))
                           .arg(AKey));
}

// Reads the stored GUID, stores a new one if there is none, and returns what the row holds
// afterwards. ATable and AField become part of the SQL as they stand, so they must be plain
// identifiers, and the table needs the key column BLKODU.
QString RecordGUID(TDkGenelCmp *ACore, TADConnection *AConnection, const QString &ATable, qint64 AKey,
                   const QString &AField, bool *ACreated) {
  // Set first, so the flag is defined on the early return and when an exception leaves the method.
  if (ACreated)
    *ACreated = false;
  const std::unique_ptr<TDkAdQuery> Q(ACore->QueryCreate(AConnection, QString(), false, ACore));
  // Used before and after the update with the same query object, hence the SQL is set anew each
  // time. A missing row and an empty field both give an empty text.
  const auto Stored = [&] {
    Q->Close();
    Q->SQL()->SetText(QStringLiteral("SELECT %1 FROM %2 WHERE BLKODU=:BLKODU").arg(AField, ATable));
    Q->ParamByName(QStringLiteral("BLKODU"))->SetAsLargeInt(AKey);
    Q->Open();
    const QString G = Q->IsEmpty() ? QString() : Q->Fields()[0]->AsString().trimmed();
    Q->Close();
    return G;
  };
  QString Guid = Stored();
  if (!Guid.isEmpty())
    return Guid;
  // Stored only where the field is still empty: a workstation that stored one meanwhile
  // keeps it, and this one reads it back.
  const QString New = CreateGUIDStr();
  qint64 Rows = 0;
  // Keeps the conflict until the row has been read again, since it matters only if no GUID is
  // found there.
  std::optional<DbDriver::EDbEngineError> Cakisma;
  try {
    // Lives inside the try block, so on an error its destructor has rolled the step back before
    // the handler runs.
    TDurumIslemi Islem(ACore, AConnection);
    Q->SQL()->SetText(QStringLiteral("UPDATE %1 SET %2=:GUID WHERE BLKODU=:BLKODU AND "
                                     "(%2 IS NULL OR TRIM(%2)='')")
                          .arg(ATable, AField));
    Q->ParamByName(QStringLiteral("GUID"))->SetAsString(New);
    Q->ParamByName(QStringLiteral("BLKODU"))->SetAsLargeInt(AKey);
    Q->ExecSQL();
    // Zero when the row does not exist or its field was filled in the meantime.
    Rows = Q->RowsAffected();
    Islem.Commit();
  } catch (const DbDriver::EDbEngineError &E) {
    // Another workstation changed the row while this one waited for it: its GUID is
    // read back below (the failed statement changed nothing, and the transaction this
    // step started is rolled back).
    if (!E.IsLockConflict())
      throw;
    Cakisma = E;
  }
  Guid = Stored();
  if (Guid.isEmpty()) {
    // The row is held by a workstation whose GUID is not stored yet (a wait that was not
    // waited out): no GUID can be given that the row will keep.
    if (Cakisma)
      throw *Cakisma;
    return New; // no such row: nothing to keep it in
  }
  // True just when the update of this call reached the row and the value read back is the one made
  // here.
  if (ACreated)
    *ACreated = Rows > 0 && Guid == New;
  return Guid;
}

// An alias with "default" wins at once, even after one with "pk@" was found; otherwise the first
// with "pk@" is taken, and without either the result is empty. An alias with "defaultgb@" is
// passed over. Any AKind other than 1 reads EFATURA_FIRMA.
QString MailboxAlias(int AKind, TDkGenelCmp *ACore, TADConnection *AConnection, const QString &ATaxNumber) {
  const QString Table = AKind == 1 ? QStringLiteral("EIRSALIYE_FIRMA") : QStringLiteral("EFATURA_FIRMA");
  const std::unique_ptr<TDkAdQuery> Q(ACore->QueryCreate(AConnection, QString(), true, ACore));
  Q->SQL()->SetText(QStringLiteral("SELECT POSTA_KUTUSU FROM %1 WHERE VERGI_NO=:VERGI_NO").arg(Table));
  Q->ParamByName(QStringLiteral("VERGI_NO"))->SetAsString(ATaxNumber);
  Q->Open();
  QString Result;
  for (; !Q->Eof(); Q->Next()) {
    const QString Alias = Q->Fields()[0]->AsString();
    const QString A = Alias.toLower();
    if (A.contains(QLatin1String("default")) && !A.contains(QLatin1String("gb@")))
      return Alias;
    if (Result.isEmpty() && A.contains(QLatin1String("pk@")))
      Result = Alias;
  }
  return Result;
}

// --- Further element readers.

QDomNode FindNodePath(const QDomNode &ANode, const QStringList &ANames) {
  // Follows the first child of each name and does not go back: if the first match lacks the next
  // name, a second one that has it is not tried. Names need their prefix and exact case here, and
  // an empty list of names returns ANode itself.
  QDomNode N = ANode;
  for (const QString &Name : ANames) {
    if (N.isNull())
      return QDomNode();
    N = N.firstChildElement(Name);
  }
  return N;
}

QDomNodeList FindChildNodesExact(const QDomNodeList &AList, const QString &AName) {
  // Compares the full name with its prefix, if it has one, so elements outside the UBL prefixes
  // can be found as well; case is ignored.
  for (int I = 0; I < AList.count(); ++I) {
    const QDomNode N = AList.at(I);
    if (N.nodeName().compare(AName, Qt::CaseInsensitive) == 0)
      return N.childNodes();
  }
  return QDomNodeList();
}

// Unlike GetNodeValue it reads just the first child, does not trim, and turns a number into a
// double without being asked: "00123" comes back as 123, so do not read codes with leading zeros
// through it.
QVariant GetNodeValueExact(const QDomNodeList &AList, const QString &AName, const QVariant &ADefault) {
  QDomNodeList L = FindChildNodesExact(AList, AName);
  if (L.isEmpty() && !AList.isEmpty()) {
    const QDomNode Parent = AList.at(0).parentNode();
    if (!Parent.isNull() && Parent.nodeName().compare(AName, Qt::CaseInsensitive) == 0)
      L = AList;
  }
  // An element has no node value of its own, so a first child that is an element leads to the
  // default.
  if (L.isEmpty() || L.at(0).nodeValue().isNull())
    return ADefault;
  const QString Text = L.at(0).nodeValue();
  double Number = 0;
  if (ReadPointNumber(Text, Number))
    return Number;
  return Text;
}

// --- Status codes.

int StatusFromStateText(const QString &AText) {
  // The text must match one of the entries exactly, including its case and the blanks around the
  // hyphen; 0 means that it stands in none of the lists.
  static const QStringList Queued = {QStringLiteral("LOAD - SUCCEED")};
  static const QStringList Waiting = {
      QStringLiteral("PACKAGE - PROCESSING"),          QStringLiteral("SEND - PROCESSING"),
      QStringLiteral("SEND - WAIT_GIB_RESPONSE"),      QStringLiteral("SEND - WAIT_SYSTEM_RESPONSE"),
      QStringLiteral("SEND - WAIT_APPLICATION_RESPONSE"), QStringLiteral("RECEIVE - WAIT_SYSTEM_RESPONSE"),
      QStringLiteral("RECEIVE - WAIT_APPLICATION_RESPONSE"), QStringLiteral("ACCEPT - PROCESSING"),
      QStringLiteral("ACCEPT - WAIT_GIB_RESPONSE"),    QStringLiteral("ACCEPT - WAIT_SYSTEM_RESPONSE"),
      QStringLiteral("REJECT - PROCESSING"),           QStringLiteral("REJECT - WAIT_GIB_RESPONSE"),
      QStringLiteral("REJECT - WAIT_SYSTEM_RESPONSE")};
  static const QStringList Delivered = {QStringLiteral("SEND - SUCCEED"), QStringLiteral("CANCELLED - SUCCEED")};
  static const QStringList Done = {QStringLiteral("ACCEPTED - SUCCEED"), QStringLiteral("RECEIVE - SUCCEED"),
                                   QStringLiteral("ACCEPT - SUCCEED")};
  // The word after the hyphen tells how the step went, not how the document fared: a rejection
  // that succeeded belongs to the failures.
  static const QStringList Failed = {QStringLiteral("REJECTED - SUCCEED"), QStringLiteral("REJECT - SUCCEED"),
                                     QStringLiteral("REJECT - FAILED"), QStringLiteral("SEND - FAILED")};
  if (Queued.contains(AText))
    return -100;
  if (Waiting.contains(AText))
    return 25;
  if (Delivered.contains(AText))
    return 33;
  if (Done.contains(AText))
    return 9987;
  if (Failed.contains(AText))
    return 9988;
  return 0;
}

int StatusFromStateName(const QString &AText) {
  QString T = AText;
  // Makes the spellings alike before the comparison: "SEND - SUCCEED" becomes "SEND_SUCCEED" and
  // gives 33. The case still has to match.
  T.remove(QLatin1Char(' ')).replace(QLatin1Char('-'), QLatin1Char('_'));
  static const QStringList Waiting = {
      QStringLiteral("PACKAGE_PROCESSING"),          QStringLiteral("SEND_PROCESSING"),
      QStringLiteral("SEND_WAIT_GIB_RESPONSE"),      QStringLiteral("SEND_WAIT_SYSTEM_RESPONSE"),
      QStringLiteral("SEND_WAIT_APPLICATION_RESPONSE"), QStringLiteral("WAIT_APPLICATION_RESPONSE"),
      QStringLiteral("ACCEPTED_PROCESSING"),         QStringLiteral("ACCEPT_WAIT_SYSTEM_RESPONSE"),
      QStringLiteral("REJECT_PROCESSING"),           QStringLiteral("REJECT_WAIT_GIB_RESPONSE"),
      QStringLiteral("REJECT_WAIT_SYSTEM_RESPONSE")};
  // These lists differ from those of StatusFromStateText, so the two functions cannot simply be
  // merged: "ACCEPT - SUCCEED" gives 9987 there and 0 here.
  static const QStringList Done = {QStringLiteral("ACCEPTED_SUCCEED"), QStringLiteral("SUCCEED"),
                                   QStringLiteral("RECEIVE_SUCCEED")};
  static const QStringList Failed = {QStringLiteral("REJECTED_SUCCEED"), QStringLiteral("REJECT_SUCCEED"),
                                     QStringLiteral("REJECT_FAILED"), QStringLiteral("SEND_FAILED")};
  if (T == QLatin1String("LOAD_SUCCEED"))
    return -100;
  if (Waiting.contains(T))
    return 25;
  if (T == QLatin1String("SEND_SUCCEED"))
    return 33;
  if (Done.contains(T))
    return 9987;
  if (Failed.contains(T))
    return 9988;
  return 0;
}

// Compares texts and not numbers, so "0100" or " 100" is unknown and gives 0.
int StatusFromArchiveNumber(const QString &AText) {
  if (TextInList(AText, {QStringLiteral("100"), QStringLiteral("110"), QStringLiteral("115")}))
    return 25;
  if (TextInList(AText, {QStringLiteral("105"), QStringLiteral("120"), QStringLiteral("130"), QStringLiteral("140")}))
    return 9987;
  return 0;
}

namespace {

// The text as a whole number (digits only, an optional sign); false for any other text.
bool WholeNumber(const QString &AText, qint64 &AValue) {
  // At most 18 digits, which fit in a qint64 without overflow.
  static const QRegularExpression Form(QStringLiteral("^[+-]?\\d{1,18}$"));
  if (!Form.match(AText).hasMatch())
    return false;
  AValue = AText.toLongLong();
  return true;
}

} // namespace

// Numbers from 1101 to 1199 give 9988. Above 1200 just the listed numbers count, so 1205 gives 0.
int StatusFromGIBCode(const QString &AText) {
  qint64 N = 0;
  if (WholeNumber(AText, N)) {
    if (N == 1000)
      return -100;
    if (N == 1100)
      return 25;
    if (N > 1100 && N < 1200)
      return 9988;
    if (N == 1200 || N == 1300)
      return 9987;
    if (N == 1210 || N == 1215 || N == 1220 || N == 1230)
      return 9988;
    return 0;
  }
  // Any other text compared character by character.
  if (AText == QLatin1String("1000"))
    return -100;
  if (AText == QLatin1String("1100"))
    return 25;
  // Text order decides here: "1150A" lies above "1100" by its third character and below "1200" by
  // its second, so it gives 9988.
  if (AText > QLatin1String("1100") && AText < QLatin1String("1200"))
    return 9988;
  return 0;
}

// Differs from StatusFromGIBCode: 1200 gives 33 instead of 9987, and the whole range from 1201 to
// 1235 gives 9988, so 1205 is a failure here.
int StatusFromGIBCode2(const QString &AText) {
  QString T = AText;
  T.remove(QLatin1Char(' ')).replace(QLatin1Char('-'), QLatin1Char('_'));
  T = T.toUpper();
  qint64 N = 0;
  // Blanks are gone and the case is raised by now, so "Pending Answer" matches as well. A numeric
  // zero is handled like an unknown text.
  if (!WholeNumber(T, N) || N == 0) {
    if (T == QLatin1String("RECEIVED") || T == QLatin1String("PENDINGANSWER"))
      return 25;
    return 0;
  }
  if (N == 1000)
    return -100;
  if (N == 1100)
    return 25;
  if (N > 1100 && N < 1200)
    return 9988;
  if (N == 1200)
    return 33;
  if (N > 1200 && N <= 1235)
    return 9988;
  if (N == 1300)
    return 9987;
  return 0;
}

// State 0 is a finished one here and gives 9987, so callers must not pass 0 to mean "unknown".
int StatusFromArchiveState(int AState) {
  if (AState == 0 || AState == 5)
    return 9987;
  if (AState == 3 || AState == 4)
    return 25;
  return 0;
}

} // namespace DkEGenelU
