/*
 * Checks the helpers that write and read the XML of electronic documents: numbers, dates, GUIDs
 * and the signature block going out, and node lookup, values, attributes and code lists coming in.
 * Many cases are tables of input and expected result run through one loop, and the number form is
 * also compared with a slower reference over a large set of doubles. The reader tests parse a
 * small text, take the child list of its root and hand it to the lookups, whose results can feed
 * further lookups. Code lists go through a file in the test home into a memory table.
 */
#include "dklib/edoc/common/DkEGenelU.h"
#include "dklib/edoc/common/tests/TestLocale.h"

#include "platform/db/MemData.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/SysUtils.h"
#include "testing/TestHome.h"

#include <QDomDocument>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>


using namespace DkEGenelU;

// The expected texts have a point while the test locale is in force. The table also pins where the
// form changes: 0.00001 stays positional but 0.000001 becomes 1E-6, and 999999999999999 stays
// whole but 1e15 becomes 1E15.
TEST(FloatToXMLStr, GeneralFormWithPointWhateverTheLocale) {
  TTestLocale Locale;
  struct {
    double Value;
    const char *Text;
  } Cases[] = {
      {1250, "1250"},
      {18.5, "18.5"},
      {0.00001, "0.00001"},
      {0, "0"},
      {-2.5, "-2.5"},
      {0.1 + 0.2, "0.3"},            // rounded to 15 significant digits
      {1.0 / 3.0, "0.333333333333333"},
      {1234567.891, "1234567.891"},
      {999999999999999.0, "999999999999999"},
      {1e15, "1E15"},                // 16 digits before the point
      {0.000001, "1E-6"},            // below 0.00001
      {-0.0000015, "-1.5E-6"},
      {123456789012.5, "123456789012.5"},
      {1e-5 * 1.5, "0.000015"},
  };
  for (const auto &C : Cases)
    EXPECT_EQ(FloatToXMLStr(C.Value), QString::fromLatin1(C.Text)) << C.Text;
}

namespace {

// The form as it was first written, through the platform's exponent format: the
// reference the faster form must match digit for digit.
QString FloatToXMLStrByExponentForm(double AValue) {
  // Zero returns here, so the sign and exponent steps below deal with nonzero values.
  if (AValue == 0)
    return QStringLiteral("0");
  // One digit before the point and 14 after it give the 15 significant digits of the form. 1250
  // becomes "1.25000000000000e+03", and QString::number uses a point in any locale.
  const QString E = QString::number(AValue, 'e', 14);
  const bool Negative = E.startsWith(QLatin1Char('-'));
  const int EPos = int(E.indexOf(QLatin1Char('e')));
  // The sign is skipped and the point removed, so -2.5 leaves "250000000000000", a plain run of
  // digits whose scale is held by Exponent alone.
  QString Digits = E.mid(Negative ? 1 : 0, EPos - (Negative ? 1 : 0));
  Digits.remove(QLatin1Char('.'));
  // toInt accepts the sign and the leading zero, so "+03" gives 3 and "-06" gives -6.
  const int Exponent = E.mid(EPos + 1).toInt();
  // Trailing zeros carry no value because the exponent is kept apart: "125000000000000" shrinks to
  // "125". At least one digit remains.
  while (Digits.size() > 1 && Digits.endsWith(QLatin1Char('0')))
    Digits.chop(1);
  QString Result;
  // From 15 upwards the number would need 16 digits before the point, and below -5 it is smaller
  // than 0.00001. For -0.0000015 the digits are "15" and the exponent is -6, which gives "1.5E-6"
  // before the sign is put back.
  if (Exponent >= 15 || Exponent < -5) {
    Result = Digits.left(1);
    if (Digits.size() > 1)
      Result += QLatin1Char('.') + Digits.mid(1);
    Result += QLatin1Char('E') + QString::number(Exponent);
  } else if (Exponent < 0) {
    // The zeros after the point number one less than the size of the exponent. For 0.00001 the
    // exponent is -5, so four zeros come before the digit 1.
    Result = QStringLiteral("0.") + QString(-Exponent - 1, QLatin1Char('0')) + Digits;
  } else {
    // An exponent of 3 means four digits before the point. 1250 has the digits "125" and is padded
    // with one zero, while 18.5 has "185" with exponent 1 and is split after two digits.
    const int IntDigits = Exponent + 1;
    if (Digits.size() <= IntDigits)
      Result = Digits + QString(IntDigits - int(Digits.size()), QLatin1Char('0'));
    else
      Result = Digits.left(IntDigits) + QLatin1Char('.') + Digits.mid(IntDigits);
  }
  return Negative ? QLatin1Char('-') + Result : Result;
}

} // namespace

TEST(FloatToXMLStr, SameDigitsAsTheExponentForm) {
  // Values with 16 or 17 digits are rounded to 15, a half away from zero; the others
  // keep their digits. Amounts of 2 and 3 decimals, values around every power of ten,
  // halves that round up or down, and random bit patterns.
  std::vector<double> Values{100000000000000.5, 1000000000000005.0, 1234567890123.125, 12345678901234.25,
                             100000000000002.5, -100000000000002.5, 9999999999999995.0, 0.99999999999999995,
                             0.0000099999999999999995, 999999999999999.5, 1.0000000000000002, 5e-324,
                             1.7976931348623157e308, 2.2250738585072014e-308, 0.1 + 0.7, 4.35, 240.004};
  // 35 powers with six factors give 210 values. They cross both limits of the positional form, and
  // factors such as 9.9999999999999995 test a carry into the next power of ten.
  for (int E = -12; E <= 22; ++E)
    for (double M : {1.0, 9.99999999999999, 9.999999999999999, 9.9999999999999995, 1.5, 4.999999999999999})
      Values.push_back(M * std::pow(10.0, E));
  // The seed is fixed and the generator's sequence is set by the C++ standard, so a difference
  // found once comes back on the next run.
  std::mt19937_64 Random(20240301);
  for (int I = 0; I < 100000; ++I) {
    // Amounts up to 999999999.99, then negative ones down to -9999999999.999, the sizes where
    // binary fractions lie close to short decimals.
    Values.push_back(double(Random() % 100000000000) / 100);
    Values.push_back(-double(Random() % 10000000000000) / 1000);
    // Clears the 11 exponent bits of the double and keeps the random sign and 52 fraction bits.
    const uint64_t Bits = Random() & ~(uint64_t(0x7FF) << 52);
    // The biased exponent runs from 993 to 1082, so it is neither 0 nor 0x7FF and no subnormal,
    // infinity or NaN can arise. The powers of two go from -30 to 59, past both ends of the
    // positional form.
    const uint64_t Exp = 1023 - 30 + Random() % 90; // about 1E-9 to 1E18
    double V;
    const uint64_t B = Bits | (Exp << 52);
    // Copying the bytes turns the bit pattern into a double without breaking the aliasing rules,
    // which a pointer cast would do.
    std::memcpy(&V, &B, sizeof V);
    Values.push_back(V);
  }
  // Counts every difference, while the first ten are printed in detail. A fault in the form could
  // otherwise flood the log with hundreds of thousands of lines.
  int Differ = 0;
  for (double V : Values) {
    const QString Fast = FloatToXMLStr(V), Reference = FloatToXMLStrByExponentForm(V);
    if (Fast != Reference && ++Differ <= 10)
      ADD_FAILURE() << QString::number(V, 'g', 17).toStdString() << ": " << Fast.toStdString() << " instead of "
                    << Reference.toStdString();
  }
  EXPECT_EQ(Differ, 0);
}

// Mode 0 rounds a half away from zero, so 1.125 gives 1.13 and -1.125 gives -1.13. Mode 1 cuts
// towards zero, so -1.239 gives -1.23. Mode 2 raises a remainder to the next step, so 0.001 gives
// 0.01, but leaves 1.23 alone. As a double 2.675 lies slightly below the half and must still give
// 2.68, so binary representation error may not decide the result.
TEST(RoundByMode, HalfUpCutOffAndUp) {
  struct {
    int Mode;
    double Value;
    int Decimals;
    double Expected;
  } Cases[] = {
      {0, 0.004, 2, 0},      {0, 0.005, 2, 0.01},    {0, 1.125, 2, 1.13},  {0, 2.675, 2, 2.68},
      {0, 1.2349, 2, 1.23},  {0, 1234.5, 0, 1235},   {1, 1.239, 2, 1.23},  {1, 0.009, 2, 0},
      {2, 1.231, 2, 1.24},   {2, 1.23, 2, 1.23},     {2, 0.001, 2, 0.01},  {0, 0, 2, 0},
      {1, 0, 2, 0},          {2, 0, 2, 0},           {0, -1.125, 2, -1.13}, {1, -1.239, 2, -1.23},
  };
  // EXPECT_DOUBLE_EQ allows a difference of four units in the last place, so a result may differ
  // from the literal by the noise of scaling.
  for (const auto &C : Cases)
    EXPECT_DOUBLE_EQ(RoundByMode(C.Mode, C.Value, C.Decimals), C.Expected)
        << "mode " << C.Mode << " value " << C.Value;
}

// The whole block is compared line by line, so a change of order, an added indent or a missing
// empty element fails. The number appears twice, under the schemes VKN_TCKN and VKN.
TEST(SignatureXML, FixedLinesWithTheNumberAsGiven) {
  const QString S = SignatureXML(QStringLiteral("1234567890"));
  ASSERT_TRUE(S.endsWith(QLatin1String("</cac:Signature>\r\n")));
  // The final CRLF is cut off first, as the split would otherwise yield an empty last line.
  const QStringList Lines = S.left(S.size() - 2).split(QStringLiteral("\r\n"));
  const QStringList Expected{
      "<cac:Signature>", "<cbc:ID schemeID=\"VKN_TCKN\">1234567890</cbc:ID>", "<cac:SignatoryParty>",
      "<cac:PartyIdentification>", "<cbc:ID schemeID=\"VKN\">1234567890</cbc:ID>", "</cac:PartyIdentification>",
      "<cac:PostalAddress>", "<cbc:ID/>", "<cbc:Room/>", "<cbc:StreetName/>", "<cbc:BuildingNumber/>",
      "<cbc:CitySubdivisionName/>", "<cbc:CityName/>", "<cbc:PostalZone/>", "<cbc:District/>", "<cac:Country>",
      "<cbc:Name/>", "</cac:Country>", "</cac:PostalAddress>", "</cac:SignatoryParty>",
      "<cac:DigitalSignatureAttachment>", "<cac:ExternalReference>", "<cbc:URI>#Signature</cbc:URI>",
      "</cac:ExternalReference>", "</cac:DigitalSignatureAttachment>", "</cac:Signature>"};
  EXPECT_EQ(Lines, Expected);
  // Blanks around the number are kept, so a caller that wants them gone has to trim before the
  // call.
  EXPECT_TRUE(SignatureXML(QStringLiteral(" 12 ")).contains(QLatin1String("> 12 </cbc:ID>")));
}

// A TDateTime holds the day in its whole part and the time in its fraction, so the same value
// serves both functions and each reads its own part.
TEST(DateAndTimeToXMLStr, IsoFormsAndNoDate) {
  const TDateTime D = EncodeDate(2024, 3, 5) + EncodeTime(9, 5, 7, 0);
  EXPECT_EQ(DateToXMLStr(D), QStringLiteral("2024-03-05"));
  EXPECT_EQ(TimeToXMLStr(D), QStringLiteral("09:05:07"));
  // Milliseconds are dropped and not rounded. Rounding 999 ms up would give a time past the end of
  // the day.
  EXPECT_EQ(TimeToXMLStr(EncodeTime(23, 59, 59, 999)), QStringLiteral("23:59:59"));
  // Zero and negative values mean no date and give an empty text, while 1 January 1900 is still an
  // ordinary date.
  EXPECT_EQ(DateToXMLStr(0), QString());
  EXPECT_EQ(DateToXMLStr(-3), QString());
  EXPECT_EQ(DateToXMLStr(EncodeDate(1900, 1, 1)), QStringLiteral("1900-01-01"));
}

TEST(CreateGUIDStr, UpperCaseGroupsWithoutBracesAndNew) {
  const QRegularExpression Form(
      QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
  // The set swallows duplicates, so a size of 20 after 20 calls proves that no two GUIDs were
  // equal.
  QSet<QString> Seen;
  for (int I = 0; I < 20; ++I) {
    const QString G = CreateGUIDStr();
    EXPECT_TRUE(Form.match(G).hasMatch()) << G.toStdString();
    Seen.insert(G);
  }
  EXPECT_EQ(Seen.size(), 20);
}

TEST(IsUBLName, LiteralPrefixesAndCaseBlindLocalName) {
  struct {
    const char *Qualified, *Local;
    bool Expected;
  } Cases[] = {
      {"cbc:ID", "ID", true},         {"cbc:ID", "id", true},        {"CAC:Party", "party", true},
      {"ext:UBLExtensions", "UBLExtensions", true},                  {"ds:ID", "ID", false},
      {"ID", "ID", false},            {"cbc:IDX", "ID", false},      {"cbc:I", "ID", false},
      {"xcbc:ID", "ID", false},       {"cbc-ID", "ID", false},
  };
  for (const auto &C : Cases)
    EXPECT_EQ(IsUBLName(QString::fromLatin1(C.Qualified), QString::fromLatin1(C.Local)), C.Expected)
        << C.Qualified << " / " << C.Local;
}

// The search for "note" takes both the cbc and the cac element and the upper case NOTE, but skips
// x:Note because of its prefix. Results keep document order, and a null list gives an empty
// result.
TEST(FindNodes, EveryMatchingNodeInOrder) {
  QDomDocument D;
  ASSERT_TRUE(D.setContent(QStringLiteral("<r xmlns:cbc=\"b\" xmlns:cac=\"a\" xmlns:x=\"c\">"
                                          "<cbc:Note>1</cbc:Note><cbc:ID>i</cbc:ID><x:Note>no</x:Note>"
                                          "<cac:Note>2</cac:Note><cbc:NOTE>3</cbc:NOTE></r>")));
  const QVector<QDomNode> Found = FindNodes(D.documentElement().childNodes(), QStringLiteral("note"));
  ASSERT_EQ(Found.size(), 3);
  EXPECT_EQ(Found[0].toElement().text(), QStringLiteral("1"));
  EXPECT_EQ(Found[1].toElement().text(), QStringLiteral("2"));
  EXPECT_EQ(Found[2].toElement().text(), QStringLiteral("3"));
  EXPECT_TRUE(FindNodes(QDomNodeList(), QStringLiteral("Note")).isEmpty());
}

namespace {
// The texts use prefixes without declaring them, which works because this setContent call does no
// namespace processing. The check is an EXPECT because gtest's ASSERT macros cannot be used in a
// function that returns a value.
QDomDocument Parse(const char *AText) {
  QDomDocument D;
  EXPECT_TRUE(D.setContent(QByteArray(AText)));
  return D;
}
} // namespace

// An empty element, an absent one, a missing attribute and a null list all lead to the caller's
// default, so a caller cannot tell them apart by the result.
TEST(NodeReaders, ChildListsValuesAndAttributes) {
  const QDomDocument D = Parse(
      "<r><cbc:ID schemeID=\"VKN\"> 1234567890 </cbc:ID><cbc:ID>2</cbc:ID><cbc:Empty/>"
      "<cac:Party><cbc:Name>Otel</cbc:Name></cac:Party><cac:Party><cbc:Name>İkinci</cbc:Name></cac:Party>"
      "<cbc:Nested><x><y>1</y></x></cbc:Nested><x:ID>yabancı</x:ID></r>");
  const QDomNodeList R = D.documentElement().childNodes();
  EXPECT_EQ(GetNodeValue(R, QStringLiteral("id"), QString()).toString(), QStringLiteral("1234567890")); // first, trimmed
  EXPECT_EQ(GetNodeAttribute(R, QStringLiteral("ID"), QStringLiteral("schemeID")), QStringLiteral("VKN"));
  EXPECT_EQ(GetNodeAttribute(R, QStringLiteral("ID"), QStringLiteral("yok"), QStringLiteral("d")), QStringLiteral("d"));
  EXPECT_EQ(GetNodeValue(R, QStringLiteral("Empty"), QStringLiteral("d")).toString(), QStringLiteral("d"));
  EXPECT_EQ(GetNodeValue(R, QStringLiteral("Absent"), QStringLiteral("d")).toString(), QStringLiteral("d"));
  EXPECT_EQ(GetNodeValue(QDomNodeList(), QStringLiteral("ID"), QStringLiteral("d")).toString(), QStringLiteral("d"));
  EXPECT_EQ(GetNodeAttribute(R, QStringLiteral("Empty"), QStringLiteral("a"), QStringLiteral("d")), QStringLiteral("d"));

  // FindChildNodes returns the children of the first match, so the name found below is "Otel" and
  // not "İkinci".
  const QDomNodeList Party = FindChildNodes(R, QStringLiteral("Party"));
  EXPECT_EQ(GetNodeValue(Party, QStringLiteral("Name"), QString()).toString(), QStringLiteral("Otel"));
  // The element's own child list stands for the element.
  EXPECT_EQ(GetNodeValue(FindChildNodes(Party, QStringLiteral("Name")), QStringLiteral("Name"), QString()).toString(),
            QStringLiteral("Otel"));
  // FindNodeLists gives one child list per match, which is how the second party is reached.
  const QVector<QDomNodeList> Parties = FindNodeLists(R, QStringLiteral("Party"));
  ASSERT_EQ(Parties.size(), 2);
  EXPECT_EQ(GetNodeValue(Parties[1], QStringLiteral("Name"), QString()).toString(), QStringLiteral("İkinci"));
  EXPECT_TRUE(FindChildNodes(R, QStringLiteral("Yok")).isEmpty());
  EXPECT_TRUE(FindNodeLists(QDomNodeList(), QStringLiteral("Party")).isEmpty());
  // An element that holds other elements has no single value, and asking for one raises instead of
  // returning the default.
  EXPECT_THROW(GetNodeValue(R, QStringLiteral("Nested"), QString()), EDkXMLParseError);
}

// Text pieces are joined across comments and processing instructions, so B reads "TST2". CDATA
// counts as text and is trimmed as well, and an element holding just a comment gives the default.
TEST(NodeReaders, TheValueIsTheElementsText) {
  const QDomDocument D = Parse(
      "<r><cbc:A><!-- n -->TST1</cbc:A><cbc:B>TS<!-- x --><?pi y?>T2</cbc:B><cbc:C><![CDATA[ <3> ]]></cbc:C>"
      "<cbc:D><!-- yalnız yorum --></cbc:D><cbc:E> <!-- a --> 7.5 </cbc:E>"
      "<cbc:F><!-- a --><x><y>1</y></x></cbc:F></r>");
  const QDomNodeList R = D.documentElement().childNodes();
  struct {
    const char *Name, *Value;
  } Cases[] = {{"A", "TST1"}, {"B", "TST2"}, {"C", "<3>"}, {"D", "d"}, {"E", "7.5"}};
  for (const auto &C : Cases)
    EXPECT_EQ(GetNodeValue(R, QString::fromLatin1(C.Name), QStringLiteral("d")).toString(), QString::fromLatin1(C.Value))
        << C.Name;
  EXPECT_EQ(GetNodeValue(R, QStringLiteral("E"), 0.0, true), QVariant(7.5));
  EXPECT_THROW(GetNodeValue(R, QStringLiteral("F"), QString()), EDkXMLParseError); // a comment does not hide elements
}

TEST(NodeReaders, NumbersWithPointWhateverTheLocaleAndSign) {
  const QDomDocument D = Parse("<r><cbc:A>1250.75</cbc:A><cbc:B>-12.50</cbc:B><cbc:C>ZZ</cbc:C><cbc:D>0</cbc:D>"
                               "<cbc:E>1250,75</cbc:E></r>");
  const QDomNodeList R = D.documentElement().childNodes();
  // Both kinds of locale must give the same results. The locale object is created inside the loop
  // and is gone before the next turn.
  for (bool Comma : {false, true}) {
    TTestLocale Locale(Comma);
    EXPECT_EQ(GetNodeValue(R, QStringLiteral("A"), 0.0, true), QVariant(1250.75));
    EXPECT_EQ(GetNodeValue(R, QStringLiteral("B"), 0.0, true), QVariant(-12.5));
    EXPECT_EQ(GetNodeValue(R, QStringLiteral("D"), 0.0, true), QVariant(0.0));
    // No number with a point: the text is left for the caller's conversion.
    EXPECT_EQ(GetNodeValue(R, QStringLiteral("C"), 0.0, true), QVariant(QStringLiteral("ZZ")));
    // A comma is not taken as a decimal sign even in the comma locale, as the same document must
    // read alike on every machine.
    EXPECT_EQ(GetNodeValue(R, QStringLiteral("E"), 0.0, true), QVariant(QStringLiteral("1250,75")));
    // Without the number flag the text comes back unconverted, although it would parse as a
    // number.
    EXPECT_EQ(GetNodeValue(R, QStringLiteral("A"), QString()), QVariant(QStringLiteral("1250.75")));
  }
}

// A zone is read past and does not shift the value, so 2020-05-01+03:00 stays that day. An
// impossible date and a plain word give 0 instead of raising.
TEST(NodeReaders, DatesTimesAndDateTimes) {
  const QDomDocument D = Parse(
      "<r><cbc:D>2020-05-01</cbc:D><cbc:T>14:30:00</cbc:T><cbc:DT>2020-05-01T14:30:00</cbc:DT>"
      "<cbc:DZ>2020-05-01+03:00</cbc:DZ><cbc:TF>14:30:00.5Z</cbc:TF><cbc:Bad>2020-13-45</cbc:Bad>"
      "<cbc:Word>yarın</cbc:Word><cbc:Local>01.05.2020</cbc:Local><cbc:Empty/></r>");
  const QDomNodeList R = D.documentElement().childNodes();
  const TDateTime Day = EncodeDate(2020, 5, 1), Time = EncodeTime(14, 30, 0, 0);
  EXPECT_DOUBLE_EQ(GetNodeDateTime(R, QStringLiteral("D")), Day);
  EXPECT_DOUBLE_EQ(GetNodeDateTime(R, QStringLiteral("T")), Time);
  // The tolerance is 1e-9 of a day, about 0.09 milliseconds, which covers the rounding of adding a
  // fraction to a large day number.
  EXPECT_NEAR(GetNodeDateTime(R, QStringLiteral("DT")), Day + Time, 1e-9);
  EXPECT_DOUBLE_EQ(GetNodeDateTime(R, QStringLiteral("DZ")), Day);
  EXPECT_NEAR(GetNodeDateTime(R, QStringLiteral("TF")), EncodeTime(14, 30, 0, 500), 1e-9);
  EXPECT_EQ(GetNodeDateTime(R, QStringLiteral("Bad")), 0);
  EXPECT_EQ(GetNodeDateTime(R, QStringLiteral("Word")), 0);
  EXPECT_DOUBLE_EQ(GetNodeDateTime(R, QStringLiteral("Local")), Day); // the program's date format
  EXPECT_EQ(GetNodeDateTime(R, QStringLiteral("Empty"), 7), 7);
  EXPECT_EQ(GetNodeDateTime(R, QStringLiteral("Absent")), 0);
}

TEST(TextInList, ExactAndCaseSensitive) {
  const QStringList L{QStringLiteral("301"), QStringLiteral("Abc")};
  EXPECT_TRUE(TextInList(QStringLiteral("301"), L));
  EXPECT_FALSE(TextInList(QStringLiteral("abc"), L));
  EXPECT_FALSE(TextInList(QStringLiteral(" 301"), L));
}

// Writes a small template with one filled list and one empty list. The third entry lacks "ad" and
// brings "aciklama", so the field set has to be gathered from more than the first entry.
class LoadCodeListTest : public testing::Test {
protected:
  void SetUp() override {
    FFile = Testing::Home() + QStringLiteral("sablon.xml");
    WriteFileBytes(FFile, QByteArray(R"(<?xml version="1.0" encoding="UTF-8"?>
<sablon>
  <baslik>x</baslik>
  <kodlar>
    <ERP_tumIstisnalar>
      <istisna><kod>301</kod><ad>11/1-a Mal ihracatı</ad></istisna>
      <istisna><kod>351</kod><ad>İstisna Olmayan Diğer</ad></istisna>
      <istisna><kod>9</kod><aciklama>ek alan</aciklama></istisna>
    </ERP_tumIstisnalar>
    <ozel_matrah_kodlari/>
  </kodlar>
</sablon>)"));
  }
  QString FFile;
  QDomDocument FDoc;
};

TEST_F(LoadCodeListTest, OneRowPerEntryAndOneFieldPerChildName) {
  TADMemTable T;
  LoadCodeListFromXML(FDoc, FFile, &T, QStringLiteral("ERP_tumIstisnalar"));
  ASSERT_TRUE(T.Active());
  EXPECT_EQ(T.RecordCount(), 3);
  ASSERT_EQ(T.Fields().Count(), 3);
  EXPECT_EQ(T.Fields()[0]->FieldName(), QStringLiteral("kod"));
  EXPECT_EQ(T.Fields()[1]->FieldName(), QStringLiteral("ad"));
  EXPECT_EQ(T.Fields()[2]->FieldName(), QStringLiteral("aciklama"));
  // Sizes are counted in characters: the longest name has 21, though its UTF-8 form takes 23
  // bytes.
  EXPECT_EQ(T.Fields()[0]->Size, 3);  // the longest code
  EXPECT_EQ(T.Fields()[1]->Size, 21); // "İstisna Olmayan Diğer"

  ASSERT_TRUE(T.Locate(QStringLiteral("kod"), QStringLiteral("351"), 0));
  EXPECT_EQ(T.FieldByName(QStringLiteral("ad"))->AsString(), QStringLiteral("İstisna Olmayan Diğer"));
  // With options 0 Locate compares the whole value, so the start of a code does not find it.
  EXPECT_FALSE(T.Locate(QStringLiteral("kod"), QStringLiteral("35"), 0));
  ASSERT_TRUE(T.Locate(QStringLiteral("kod"), QStringLiteral("9"), 0));
  EXPECT_EQ(T.FieldByName(QStringLiteral("ad"))->AsString(), QString());
  EXPECT_EQ(T.FieldByName(QStringLiteral("aciklama"))->AsString(), QStringLiteral("ek alan"));

  // Loading again replaces structure and rows.
  WriteFileBytes(FFile, QByteArray("<kodlar><ERP_tumIstisnalar><i><kodu>A</kodu></i></ERP_tumIstisnalar></kodlar>"));
  // The same document object and path are used again, so the new rows show that the file is read
  // afresh. The list now sits under another root and its entry has another tag, and neither
  // matters.
  LoadCodeListFromXML(FDoc, FFile, &T, QStringLiteral("ERP_tumIstisnalar"));
  EXPECT_EQ(T.RecordCount(), 1);
  EXPECT_EQ(T.Fields().Count(), 1);
  EXPECT_TRUE(T.Locate(QStringLiteral("kodu"), QStringLiteral("A"), 0));
}

// An unknown list name and a list without entries both end quietly with a closed table, so callers
// have to test Active before they use it.
TEST_F(LoadCodeListTest, MissingOrEmptyListLeavesTheTableClosed) {
  TADMemTable T;
  LoadCodeListFromXML(FDoc, FFile, &T, QStringLiteral("evrenselKesintiKodlari"));
  EXPECT_FALSE(T.Active());
  LoadCodeListFromXML(FDoc, FFile, &T, QStringLiteral("ozel_matrah_kodlari"));
  EXPECT_FALSE(T.Active());
}

TEST_F(LoadCodeListTest, MissingFileAndBrokenFileRaise) {
  TADMemTable T;
  const QString Missing = Testing::Home() + QStringLiteral("yok.xml");
  // The message is inspected, hence the catch block. It must open with the fixed line and end with
  // the full path in quotes.
  try {
    LoadCodeListFromXML(FDoc, Missing, &T, QStringLiteral("ERP_tumIstisnalar"));
    FAIL() << "no exception";
  } catch (const Exception &E) {
    EXPECT_TRUE(E.Message.startsWith(QStringLiteral("Gerekli XML dosyası bulunamadı.\r\n")));
    EXPECT_TRUE(E.Message.endsWith(QLatin1Char('"') + Missing + QLatin1Char('"')));
  }
  // The file exists but its tags do not match, so the failure comes from the parser and has its
  // own exception type.
  WriteFileBytes(FFile, QByteArray("<kodlar><a></kodlar>"));
  EXPECT_THROW(LoadCodeListFromXML(FDoc, FFile, &T, QStringLiteral("a")), EDkXMLParseError);
}
