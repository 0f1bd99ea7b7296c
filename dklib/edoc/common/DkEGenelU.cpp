#include "dklib/edoc/common/DkEGenelU.h"

#include "dklib/core/general/DkGenelU.h"
#include "platform/db/MemData.h"
#include "platform/rtl/SysUtils.h"

#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QUuid>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

using namespace DkGenel;

namespace DkEGenelU {

namespace {

// A number's significant digits (no leading zero) and the decimal exponent of the first.
template <size_t Size> struct TDecimalDigits {
  char Digits[Size];
  int Count = 0;
  int Exponent = 0;
};

// Reads the digits and the exponent of to_chars' scientific form "[-]d[.ddd]e[+-]XX".
template <size_t Size> void ReadScientific(const char *ABegin, const char *AEnd, TDecimalDigits<Size> &ADigits) {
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
  for (; P < AEnd; ++P)
    Exponent = Exponent * 10 + (*P - '0');
  ADigits.Exponent = Negative ? -Exponent : Exponent;
}

} // namespace

QString FloatToXMLStr(double AValue) {
  if (std::isnan(AValue))
    return QStringLiteral("NAN");
  if (std::isinf(AValue))
    return AValue > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
  if (AValue == 0)
    return QStringLiteral("0");

  // The value's shortest exact form; with at most 15 significant digits those are the
  // digits of the value rounded to 15 (for a normal number the next 15-digit numbers
  // lie much farther away than the value's own neighbours).
  TDecimalDigits<32> D;
  char Buf[64];
  auto R = std::to_chars(Buf, Buf + sizeof Buf, AValue, std::chars_format::scientific);
  ReadScientific(Buf, R.ptr, D);
  if (D.Count > 15 || std::fabs(AValue) < std::numeric_limits<double>::min()) {
    // Rounded to 15 digits, a half away from zero, from 25 digits.
    R = std::to_chars(Buf, Buf + sizeof Buf, AValue, std::chars_format::scientific, 24);
    ReadScientific(Buf, R.ptr, D);
    bool Up = D.Digits[15] >= '5';
    if (Up && std::memcmp(D.Digits + 15, "5000000000", 10) == 0) {
      // The 25 digits may have been rounded up to the half: the exact digits decide.
      char Exact[800];
      R = std::to_chars(Exact, Exact + sizeof Exact, AValue, std::chars_format::scientific, 780);
      TDecimalDigits<800> X;
      ReadScientific(Exact, R.ptr, X);
      Up = X.Digits[15] >= '5';
    }
    D.Count = 15;
    if (Up) {
      int I = 14;
      while (I >= 0 && D.Digits[I] == '9')
        D.Digits[I--] = '0';
      if (I >= 0) {
        ++D.Digits[I];
      } else {
        D.Digits[0] = '1';
        ++D.Exponent;
      }
    }
  }
  while (D.Count > 1 && D.Digits[D.Count - 1] == '0')
    --D.Count;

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
    for (int I = 0; I < -Exponent - 1; ++I)
      Put('0');
    for (int I = 0; I < D.Count; ++I)
      Put(D.Digits[I]);
  } else {
    const int IntDigits = Exponent + 1;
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

double RoundByMode(int AMode, double AValue, int ADecimals) {
  const TSayiYuvarlaDrmA Kind = AMode == 1 ? sydAsagi : AMode == 2 ? sydYukari : sydOtomatik;
  return double(TDkGenelCmp::SayiYuvarla(AValue, ADecimals, Kind));
}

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
  QString R;
  for (const QString &L : Lines) {
    R += L;
    R += QLatin1String("\r\n");
  }
  return R;
}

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

QString TimeToXMLStr(TDateTime ATime) {
  int H, N, S, MS;
  DecodeTime(ATime, H, N, S, MS);
  return QStringLiteral("%1:%2:%3")
      .arg(H, 2, 10, QLatin1Char('0'))
      .arg(N, 2, 10, QLatin1Char('0'))
      .arg(S, 2, 10, QLatin1Char('0'));
}

QString CreateGUIDStr() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(); }

bool HasUBLPrefix(QStringView AQualifiedName) {
  if (AQualifiedName.size() < 4 || AQualifiedName.at(3) != QLatin1Char(':'))
    return false;
  const QStringView Prefix = AQualifiedName.left(3);
  return Prefix.compare(u"cac", Qt::CaseInsensitive) == 0 || Prefix.compare(u"cbc", Qt::CaseInsensitive) == 0 ||
         Prefix.compare(u"ext", Qt::CaseInsensitive) == 0;
}

bool IsUBLName(const QString &AQualifiedName, const QString &ALocalName) {
  // Prefix (4 characters) and local name, compared without regard to case.
  return AQualifiedName.size() == ALocalName.size() + 4 && HasUBLPrefix(AQualifiedName) &&
         QStringView(AQualifiedName).mid(4).compare(ALocalName, Qt::CaseInsensitive) == 0;
}

QVector<QDomNode> FindNodes(const QDomNodeList &AList, const QString &AName) {
  QVector<QDomNode> Result;
  for (int I = 0; I < AList.count(); ++I) {
    const QDomNode N = AList.item(I);
    if (IsUBLName(N.nodeName(), AName))
      Result.append(N);
  }
  return Result;
}

QDomNodeList FindChildNodes(const QDomNodeList &AList, const QString &AName) {
  for (int I = 0; I < AList.count(); ++I) {
    const QDomNode N = AList.item(I);
    if (IsUBLName(N.nodeName(), AName))
      return N.childNodes();
  }
  return QDomNodeList();
}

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
  AValue = QLocale::c().toDouble(AText, &Ok);
  return Ok;
}

} // namespace

QVariant GetNodeValue(const QDomNodeList &AList, const QString &AName, const QVariant &ADefault, bool AAsNumber) {
  const QDomNodeList L = ElementChildren(AList, AName);
  // The element's text: its text and CDATA children joined; comments and processing
  // instructions take no part.
  QString Text;
  bool HasText = false;
  for (int I = 0; I < L.count(); ++I) {
    const QDomNode C = L.item(I);
    if (C.isComment() || C.isProcessingInstruction())
      continue;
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
  if (AAsNumber) {
    double V = 0;
    if (ReadPointNumber(Text, V))
      return V;
  }
  return Text;
}

QString GetNodeAttribute(const QDomNodeList &AList, const QString &AName, const QString &AAttribute,
                         const QString &ADefault) {
  for (int I = 0; I < AList.count(); ++I) {
    const QDomNode N = AList.item(I);
    if (!IsUBLName(N.nodeName(), AName))
      continue;
    const QDomElement E = N.toElement();
    if (!N.hasChildNodes() || E.isNull() || !E.hasAttribute(AAttribute))
      return ADefault;
    return E.attribute(AAttribute);
  }
  return ADefault;
}

namespace {

// XML date, time and date-time forms; a zone suffix is ignored (the wall-clock time is kept).
bool ReadXMLDate(QStringView S, TDateTime &AValue) {
  static const QRegularExpression Date(QStringLiteral("^(-?\\d{4,})-(\\d{2})-(\\d{2})(Z|[+-]\\d{2}:\\d{2})?$"));
  const auto M = Date.match(S);
  return M.hasMatch() && TryEncodeDate(M.captured(1).toInt(), M.captured(2).toInt(), M.captured(3).toInt(), AValue);
}

bool ReadXMLTime(QStringView S, TDateTime &AValue) {
  static const QRegularExpression Time(
      QStringLiteral("^(\\d{2}):(\\d{2}):(\\d{2})(\\.\\d+)?(Z|[+-]\\d{2}:\\d{2})?$"));
  const auto M = Time.match(S);
  if (!M.hasMatch())
    return false;
  const int MSec = M.captured(4).isEmpty() ? 0 : int(QLocale::c().toDouble(QLatin1Char('0') + M.captured(4)) * 1000);
  int H = M.captured(1).toInt();
  if (H == 24 && M.captured(2).toInt() == 0 && M.captured(3).toInt() == 0)
    H = 0;
  return TryEncodeTime(H, M.captured(2).toInt(), M.captured(3).toInt(), qMin(MSec, 999), AValue);
}

} // namespace

TDateTime GetNodeDateTime(const QDomNodeList &AList, const QString &AName, TDateTime ADefault) {
  const QVariant V = GetNodeValue(AList, AName, QVariant());
  const QString Text = V.toString();
  if (!V.isValid() || Text.isEmpty())
    return ADefault;
  TDateTime D = 0, T = 0;
  const qsizetype TPos = Text.indexOf(QLatin1Char('T'));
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

QString EscapeXML(const QString &AValue, bool ABlankLineBreaks) {
  const auto Special = [ABlankLineBreaks](char16_t U) {
    return U == '&' || U == '"' || U == '\'' || U == '<' || U == '>' ||
           (ABlankLineBreaks && (U == '\r' || U == '\n'));
  };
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

bool TextInList(const QString &AText, const QStringList &ATexts) {
  return ATexts.contains(AText, Qt::CaseSensitive);
}

void LoadXMLFile(QDomDocument &ADocument, const QString &AFileName) {
  QFile F(AFileName);
  if (!FileExists(AFileName) || !F.open(QIODevice::ReadOnly))
    throw Exception(QStringLiteral("Gerekli XML dosyası bulunamadı.\r\n"
                                   "The required XML file was not found.\r\n\"%1\"")
                        .arg(AFileName));
  const QByteArray Bytes = F.readAll();
  QString Error;
  int Line = 0, Column = 0;
  if (!ADocument.setContent(Bytes, &Error, &Line, &Column))
    throw EDkXMLParseError(QStringLiteral("%1 (%2, line %3, column %4)")
                               .arg(Error, AFileName)
                               .arg(Line)
                               .arg(Column));
}

void LoadCodeList(const QDomDocument &ADocument, TADMemTable *ATable, const QString &AListName,
                  const QString &AKodlarName) {
  ATable->Close();
  ATable->FieldDefs().Clear();

  QDomElement Kodlar = ADocument.documentElement();
  if (Kodlar.tagName() != AKodlarName)
    Kodlar = ADocument.elementsByTagName(AKodlarName).item(0).toElement();
  if (Kodlar.isNull())
    return;
  QDomElement List = Kodlar.firstChildElement(AListName);
  if (List.isNull())
    List = Kodlar.elementsByTagName(AListName).item(0).toElement();
  if (List.isNull())
    return;

  // The field names in first-seen order with their widths, then the rows.
  QStringList Names;
  QVector<int> Widths;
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
  for (const auto &Row : Rows) {
    ATable->Append();
    for (const auto &[I, Value] : Row)
      ATable->Fields().Fields(I)->SetAsString(Value);
    ATable->Post();
  }
  ATable->First();
}

void LoadCodeListFromXML(QDomDocument &ADocument, const QString &AFileName, TADMemTable *ATable,
                         const QString &AListName, const QString &AKodlarName) {
  LoadXMLFile(ADocument, AFileName);
  LoadCodeList(ADocument, ATable, AListName, AKodlarName);
}

} // namespace DkEGenelU
