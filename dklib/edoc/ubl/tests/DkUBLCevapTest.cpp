/*
 * Checks the ApplicationResponse text that answers an invoice with acceptance or rejection. Each
 * test fills a TDkUBLCevap, sets the decision and the explanation, calls Hazirla and then looks at
 * XML or XMLBase64, as raw text where the exact spelling counts and as a parsed tree where only
 * the structure does. Both texts come from the last Hazirla call, so a field changed afterwards
 * needs another call before it can be checked. The schema test gathers both kinds of answer and
 * validates them together.
 */
#include "dklib/edoc/ubl/DkUBLCevap.h"
#include "dklib/edoc/ubl/DkUBLNamespaces.h"

#include "dklib/edoc/ubl/tests/UBLTestInvoices.h"
#include "dklib/edoc/ubl/tests/UBLTestXml.h"
#include "platform/rtl/SysUtils.h"

#include <QDomDocument>
#include <QDomElement>
#include <QSet>

#include <gtest/gtest.h>

using namespace DkEGenelU;
using namespace DkUBL;

namespace {

// Joins two adjacent string literals at compile time, so Name has to be a literal and not a
// variable.
#define UBL_NS(Name) "urn:oasis:names:specification:ubl:schema:xsd:" Name

QString Value(const QDomElement &ARoot, const QString &APath) {
  QDomElement E = ARoot;
  for (const QString &N : APath.split(QLatin1Char('/')))
    E = E.firstChildElement(N);
  return E.isNull() ? QStringLiteral("<none>") : E.text();
}

// Sets what the tests have in common and leaves KabulEdildi and Aciklama to the caller. The
// sender's number has ten digits and the receiver's eleven, which the scheme checks rely on. The
// titles hold &, < and > so that a missing escape breaks the parse.
void Fill(TDkUBLCevap &C) {
  C.Gonderici()->VKnTCKn = QStringLiteral("1234567890");
  C.Gonderici()->TicariUnvan = QStringLiteral("Deniz Otel & Spa");
  C.Gonderici()->Il = QStringLiteral("Antalya");
  C.Gonderici()->Ilce = QStringLiteral("Muratpaşa");
  C.Alici()->VKnTCKn = QStringLiteral("12345678901");
  C.Alici()->TicariUnvan = QStringLiteral("Gezi <Turizm>");
  C.Alici()->Il = QStringLiteral("İstanbul");
  C.Alici()->Ilce = QStringLiteral("Kadıköy");
  C.FaturaUUID = QStringLiteral("3F2504E0-4F89-11D3-9A0C-0305E82C3301");
  // Day and time add up to one number, 14:30 being the fraction 0.604. The reference is expected
  // to show the day alone, 2024-03-01.
  C.FaturaTarihi = EncodeDate(2024, 3, 1) + EncodeTime(14, 30, 0, 0);
}

} // namespace

// Crosses the decision with the explanation. The note depends on the explanation having text that
// is not blank and not on the decision: three blanks give no note, while an accepted answer with
// text has one. Code and description follow the decision alone.
TEST(UBLCevap, AcceptanceAndRejection) {
  struct {
    bool Kabul;
    const char *Aciklama;
    const char *Note; // nullptr: no note
    const char *Code, *Description;
  } Cases[] = {
      {true, "", nullptr, "KABUL", "Belge kabul edilmiştir."},
      {false, "Fiyat hatalı", "Fiyat hatalı", "RED", "Belge red edilmiştir."},
      {false, "   ", nullptr, "RED", "Belge red edilmiştir."},
      {true, "\"O'nun\" notu", "\"O'nun\" notu", "KABUL", "Belge kabul edilmiştir."},
  };
  for (const auto &K : Cases) {
    SCOPED_TRACE(K.Aciklama);
    TDkUBLCevap C;
    Fill(C);
    C.KabulEdildi = K.Kabul;
    C.Aciklama = QString::fromUtf8(K.Aciklama);
    C.Hazirla();
    ASSERT_TRUE(UBLTest::WellFormed(C.XML));
    // The text opens with a blank, and XML allows a declaration only at the very first character,
    // so this check and the next one go together.
    EXPECT_TRUE(C.XML.startsWith(QLatin1String(" <ApplicationResponse ")));
    EXPECT_FALSE(C.XML.contains(QLatin1String("<?xml")));
    QDomDocument D;
    ASSERT_TRUE(D.setContent(C.XML));
    const QDomElement R = D.documentElement();
    // elementsByTagName searches the whole tree, so a count of 0 also rules out an empty note at
    // any depth.
    EXPECT_EQ(R.elementsByTagName(QStringLiteral("cbc:Note")).size(), K.Note ? 1 : 0);
    if (K.Note) {
      EXPECT_EQ(Value(R, QStringLiteral("cbc:Note")), QString::fromUtf8(K.Note));
    }
    EXPECT_EQ(Value(R, QStringLiteral("cac:DocumentResponse/cac:Response/cbc:ResponseCode")), QLatin1String(K.Code));
    EXPECT_EQ(Value(R, QStringLiteral("cac:DocumentResponse/cac:Response/cbc:Description")),
              QString::fromUtf8(K.Description));
  }
}

// Pins the root tag character by character, then the parties and the invoice reference, and last
// prepares the same object again with a changed sender number and an empty date.
TEST(UBLCevap, RootPartiesAndReference) {
  TDkUBLCevap C;
  Fill(C);
  C.KabulEdildi = true;
  C.Hazirla();
  // Compared as text, so the order of the attributes and each blank between the elements count as
  // well.
  const QString Root = QStringLiteral(
      " <ApplicationResponse xmlns=\"" UBL_NS("ApplicationResponse-2") "\""
      " xmlns:cac=\"" UBL_NS("CommonAggregateComponents-2") "\""
      " xmlns:cbc=\"" UBL_NS("CommonBasicComponents-2") "\""
      " xmlns:ccts=\"urn:un:unece:uncefact:documentation:2\""
      " xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\""
      " xmlns:ext=\"" UBL_NS("CommonExtensionComponents-2") "\""
      " xmlns:qdt=\"" UBL_NS("QualifiedDatatypes-2") "\""
      " xmlns:ubltr=\"" UBL_NS("TurkishCustomizationExtensionComponents") "\""
      " xmlns:udt=\"" DKUBL_UNCEFACT_MODULE("UnqualifiedDataTypesSchemaModule") "\""
      " xmlns:xades=\"http://uri.etsi.org/01903/v1.3.2#\""
      " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
      " xsi:schemaLocation=\"" UBL_NS("ApplicationResponse-2") " UBL-ApplicationResponse-2.1.xsd\">"
      " <ext:UBLExtensions> <ext:UBLExtension> <ext:ExtensionContent/> </ext:UBLExtension> </ext:UBLExtensions> ");
  EXPECT_TRUE(C.XML.startsWith(Root)) << C.XML.left(Root.size()).toStdString();
  // The five markup characters are escaped.
  EXPECT_TRUE(C.XML.contains(QLatin1String("<cbc:Name>Deniz Otel &amp; Spa</cbc:Name>")));
  EXPECT_TRUE(C.XML.contains(QLatin1String("<cbc:Name>Gezi &lt;Turizm&gt;</cbc:Name>")));

  QDomDocument D;
  ASSERT_TRUE(D.setContent(C.XML));
  const QDomElement R = D.documentElement();
  EXPECT_EQ(Value(R, QStringLiteral("cbc:ProfileID")), QStringLiteral("TICARIFATURA"));
  // The answer carries the day it is prepared; the invoice's own date appears further down, in the
  // reference.
  EXPECT_EQ(Value(R, QStringLiteral("cbc:IssueDate")), DkEGenelU::DateToXMLStr(Date()));
  const QDomElement Sender = R.firstChildElement(QStringLiteral("cac:SenderParty"));
  EXPECT_EQ(Sender.firstChildElement(QStringLiteral("cac:PartyIdentification")).firstChildElement().attribute("schemeID"),
            QStringLiteral("VKN"));
  EXPECT_EQ(Value(Sender, QStringLiteral("cac:PostalAddress/cbc:CityName")), QStringLiteral("Antalya"));
  EXPECT_EQ(Value(Sender, QStringLiteral("cac:PostalAddress/cac:Country/cbc:Name")), QStringLiteral("Türkiye"));
  const QDomElement Receiver = R.firstChildElement(QStringLiteral("cac:ReceiverParty"));
  EXPECT_EQ(Receiver.firstChildElement(QStringLiteral("cac:PartyIdentification")).firstChildElement().attribute("schemeID"),
            QStringLiteral("TCKN"));
  EXPECT_EQ(Value(Receiver, QStringLiteral("cac:PartyIdentification/cbc:ID")), QStringLiteral("12345678901"));
  EXPECT_EQ(Value(Receiver, QStringLiteral("cac:PostalAddress/cbc:CitySubdivisionName")), QStringLiteral("Kadıköy"));
  const QString Ref = QStringLiteral("cac:DocumentResponse/cac:DocumentReference/");
  EXPECT_EQ(Value(R, Ref + "cbc:ID"), C.FaturaUUID);
  EXPECT_EQ(Value(R, Ref + "cbc:IssueDate"), QStringLiteral("2024-03-01"));
  EXPECT_EQ(Value(R, Ref + "cbc:DocumentTypeCode"), QStringLiteral("SATIS"));
  EXPECT_EQ(Value(R, Ref + "cbc:DocumentType"), QStringLiteral("SATIS"));

  // The signature marks the sender "VKN" whatever the number's length.
  C.Gonderici()->VKnTCKn = QStringLiteral("11111111111");
  C.Hazirla();
  ASSERT_TRUE(D.setContent(C.XML));
  // The root is fetched again from D, because R came from the parse before the second Hazirla.
  const QDomElement S = D.documentElement().firstChildElement(QStringLiteral("cac:Signature"));
  EXPECT_EQ(Value(S, QStringLiteral("cbc:ID")), QStringLiteral("11111111111"));
  EXPECT_EQ(S.firstChildElement(QStringLiteral("cac:SignatoryParty"))
                .firstChildElement(QStringLiteral("cac:PartyIdentification"))
                .firstChildElement()
                .attribute("schemeID"),
            QStringLiteral("VKN"));
  // The same eleven digits are "TCKN" in the sender party, though the signature above calls them
  // "VKN".
  EXPECT_EQ(D.documentElement()
                .firstChildElement(QStringLiteral("cac:SenderParty"))
                .firstChildElement(QStringLiteral("cac:PartyIdentification"))
                .firstChildElement()
                .attribute("schemeID"),
            QStringLiteral("TCKN"));
  // An empty number and no date.
  C.Gonderici()->VKnTCKn.clear();
  C.FaturaTarihi = 0;
  C.Hazirla();
  // Checked as raw text because a parsed tree would not tell an empty pair of tags from a
  // self-closing one.
  EXPECT_TRUE(C.XML.contains(QLatin1String("<cbc:ID schemeID=\"VKN\"></cbc:ID>")));
  // The type code in the pattern ties the empty date to the referenced invoice and not to the
  // answer's own issue date.
  EXPECT_TRUE(C.XML.contains(QLatin1String("<cbc:IssueDate></cbc:IssueDate> <cbc:DocumentTypeCode>")));
}

// Preparing one object twice must replace its text and give it new identifiers, and the Base64
// form must hold the same bytes as the text in UTF-8.
TEST(UBLCevap, NewIdentifiersAndBase64) {
  TDkUBLCevap C;
  Fill(C);
  auto Ids = [&C] {
    QDomDocument D;
    EXPECT_TRUE(D.setContent(C.XML));
    const QDomElement R = D.documentElement();
    return QStringList{Value(R, QStringLiteral("cbc:ID")), Value(R, QStringLiteral("cbc:UUID")),
                       Value(R, QStringLiteral("cac:DocumentResponse/cac:Response/cbc:ReferenceID"))};
  };
  C.Hazirla();
  const QStringList First = Ids();
  C.Hazirla();
  const QStringList Second = Ids();
  // A set drops duplicates, so a size of 3 means that the three identifiers differ from each other
  // within one answer.
  EXPECT_EQ(QSet<QString>(First.begin(), First.end()).size(), 3);
  for (int I = 0; I < 3; ++I)
    EXPECT_NE(First[I], Second[I]) << I;
  EXPECT_EQ(C.XML.count(QLatin1String("<ApplicationResponse ")), 1); // not appended to the first text

  // With this option a wrong character makes the result empty instead of being skipped, so the
  // comparison below fails on it.
  const QByteArray Decoded = QByteArray::fromBase64(C.XMLBase64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  EXPECT_EQ(Decoded, C.XML.toUtf8());
  EXPECT_TRUE(Decoded.startsWith(" <"));
  // The bytes are spelled out to prove UTF-8: C3 BC is ü, and C5 9F below is ş. Each escape ends
  // by itself, since the r and the t that follow are not hexadecimal digits.
  EXPECT_TRUE(Decoded.contains("T\xC3\xBCrkiye"));
  EXPECT_TRUE(Decoded.contains("edilmi\xC5\x9Ftir"));
  EXPECT_FALSE(C.XMLBase64.contains(QLatin1Char('\n')));
  // A length divisible by four shows that the padding was kept.
  EXPECT_EQ(C.XMLBase64.size() % 4, 0);
}

TEST(UBLCevap, ValidatesAgainstTheSchema) {
  UBL_SKIP_WITHOUT_SCHEMAS();
  QMap<QString, QString> Docs;
  for (bool Kabul : {true, false}) {
    TDkUBLCevap C;
    Fill(C);
    C.KabulEdildi = Kabul;
    // Only the rejection gets an explanation, so the schema sees an answer with a note and one
    // without.
    C.Aciklama = Kabul ? QString() : QStringLiteral("Fiyat hatalı");
    C.Hazirla();
    const QString Name = Kabul ? QStringLiteral("cevap_kabul") : QStringLiteral("cevap_red");
    UBLTest::WriteSample(Name, C.XML);
    // The sample is written as prepared; only the copy to be validated goes through
    // WithPlaceholder.
    Docs.insert(Name, UBLTest::WithPlaceholder(C.XML));
  }
  const auto Errors = UBLTest::Validate(Docs, QStringLiteral("UBL-ApplicationResponse-2.1.xsd"));
  // Without this count an empty result would skip the loop and pass.
  ASSERT_EQ(Errors.size(), 2);
  for (auto It = Errors.begin(); It != Errors.end(); ++It)
    EXPECT_TRUE(It.value().isEmpty()) << It.key().toStdString() << ":\n" << It.value().join('\n').toStdString();
}
