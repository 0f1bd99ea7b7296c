/*
 * Checks how DkUBLSiralama::SortText brings the elements of an invoice or credit note into schema
 * order, and that TDkUBL's build and SortXML follow the same rules. Fixture tests hand a fragment
 * to Sort, which wraps it in the root tags of U and runs the sorter; Body and RootChildren then
 * reduce the result to lines or child names that can be compared. Root tags and order table both
 * follow EFATURA_TURU, so a test sets it before it calls Sort. The plain tests call SortText with
 * a root tag of their own, or look into the TSiralamaSet tables directly.
 */
#include "dklib/edoc/ubl/DkUBL.h"
#include "dklib/edoc/ubl/DkUBLSiralamaU.h"
#include "dklib/edoc/ubl/tests/UBLTestInvoices.h"
#include "dklib/edoc/ubl/tests/UBLTestXml.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

// The exact first line a sorted text must have. The sorter writes this form even when the input
// declares itself with single quotes, so Body can compare it as plain text.
const QString Decl = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");

class DkUBLSortTest : public ::testing::Test {
protected:
  // GoogleTest builds a new fixture for each test, so a changed EFATURA_TURU or a filled list does
  // not leak into the next one.
  TDkUBL U;

  // Sorts a document whose root holds ABody.
  QString Sort(const QString &ABody) {
    const QString Text = Decl + QStringLiteral("\r\n") + U.GetRootStart() + QStringLiteral("\r\n") + ABody +
                         QStringLiteral("\r\n") + U.GetRootEnd();
    // The table has to fit the root tag: 3 takes the CreditNote table, other values the Invoice
    // table. The root tags go in a second time as arguments because the output carries those
    // strings rather than the tags found in the text.
    const QString Sorted = DkUBLSiralama::SortText(
        Text, U.Fatura()->EFATURA_TURU == 3 ? TSiralamaSet::CreditNote() : TSiralamaSet::Invoice(),
        U.GetRootStart(), U.GetRootEnd());
    // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
    // function that returns a QString. An exception from SortText passes through here to the
    // caller, which BrokenTextRaisesAndKeepsTheList relies on.
    EXPECT_TRUE(UBLTest::WellFormed(Sorted));
    return Sorted;
  }
  // The lines of a sorted text without declaration and root tags.
  static QStringList Body(const QString &ASorted) {
    QStringList L = ASorted.split(QStringLiteral("\r\n"));
    // Three is the count for an empty body: declaration, root start tag, root end tag. The
    // removals below take off exactly these, which assumes that the root start tag has no line
    // break in it.
    EXPECT_GE(L.size(), 3);
    EXPECT_EQ(L.first(), Decl);
    L.removeFirst();
    L.removeFirst();
    L.removeLast();
    return L;
  }
  // The qualified names of the root's children, in order.
  static QStringList RootChildren(const QString &AText) {
    QStringList Names;
    QXmlStreamReader R(AText);
    // Number of open elements: the root is 1, its children are 2, anything below is 3 or more.
    int Depth = 0;
    while (!R.atEnd()) {
      const auto T = R.readNext();
      // The increment stands behind the && so that it runs for start elements alone, whatever
      // their depth. An empty tag such as <a/> is reported as a start and an end, so the count
      // stays balanced.
      if (T == QXmlStreamReader::StartElement && ++Depth == 2)
        Names << R.qualifiedName().toString();
      else if (T == QXmlStreamReader::EndElement)
        --Depth;
    }
    // atEnd() is also true after a parse error, so the loop stops early on broken text. Without
    // this check a cut-off list of names could pass for the whole one.
    EXPECT_FALSE(R.hasError()) << R.errorString().toStdString();
    return Names;
  }
};

} // namespace

// The children arrive out of order, and the nested cbc:ID of the line must not be taken for the ID
// of the invoice.
TEST_F(DkUBLSortTest, RootChildrenComeInSchemaOrder) {
  const QString S = Sort(QStringLiteral("<cbc:Note>n</cbc:Note>\r\n<cbc:ID>F1</cbc:ID>\r\n"
                                        "<cbc:UBLVersionID>2.1</cbc:UBLVersionID>\r\n"
                                        "<cac:InvoiceLine>\r\n<cbc:ID>1</cbc:ID>\r\n</cac:InvoiceLine>\r\n"
                                        "<cac:AccountingSupplierParty>\r\n<cac:Party>\r\n</cac:Party>\r\n"
                                        "</cac:AccountingSupplierParty>"));
  // Comparing whole lists catches a lost or doubled child as well as a wrong order.
  EXPECT_EQ(RootChildren(S), (QStringList{"cbc:UBLVersionID", "cbc:ID", "cbc:Note", "cac:AccountingSupplierParty",
                                          "cac:InvoiceLine"}));
  EXPECT_EQ(S.split(QStringLiteral("\r\n")).at(1), U.GetRootStart());
}

// The sort has to be stable: elements of one name keep document order and are not ordered by
// content. The lines stand apart in the input with IDs 3, 1, 2 and must come out as 3, 1, 2; the
// notes stay b, a.
TEST_F(DkUBLSortTest, RepeatedElementsKeepTheirOrder) {
  const QString S = Sort(QStringLiteral("<cac:InvoiceLine><cbc:ID>3</cbc:ID></cac:InvoiceLine>\r\n"
                                        "<cac:LegalMonetaryTotal><cbc:PayableAmount currencyID=\"TRY\">5</cbc:PayableAmount>"
                                        "</cac:LegalMonetaryTotal>\r\n"
                                        "<cac:InvoiceLine><cbc:ID>1</cbc:ID></cac:InvoiceLine>\r\n"
                                        "<cbc:Note>b</cbc:Note>\r\n"
                                        "<cac:TaxTotal><cbc:TaxAmount currencyID=\"TRY\">1</cbc:TaxAmount></cac:TaxTotal>\r\n"
                                        "<cac:InvoiceLine><cbc:ID>2</cbc:ID></cac:InvoiceLine>\r\n"
                                        "<cbc:Note>a</cbc:Note>"));
  const QStringList B = Body(S);
  // Also fixes the layout: the tags of a sorted aggregate get a line each even if the input had
  // them on one line, while a leaf keeps tag, value and end tag together.
  EXPECT_EQ(B, (QStringList{"<cbc:Note>b</cbc:Note>", "<cbc:Note>a</cbc:Note>", "<cac:TaxTotal>",
                            "<cbc:TaxAmount currencyID=\"TRY\">1</cbc:TaxAmount>", "</cac:TaxTotal>",
                            "<cac:LegalMonetaryTotal>", "<cbc:PayableAmount currencyID=\"TRY\">5</cbc:PayableAmount>",
                            "</cac:LegalMonetaryTotal>", "<cac:InvoiceLine>", "<cbc:ID>3</cbc:ID>",
                            "</cac:InvoiceLine>", "<cac:InvoiceLine>", "<cbc:ID>1</cbc:ID>", "</cac:InvoiceLine>",
                            "<cac:InvoiceLine>", "<cbc:ID>2</cbc:ID>", "</cac:InvoiceLine>"}));
}

// Each level is sorted by the table of its own parent, here down through InvoiceLine, TaxTotal,
// TaxSubtotal, TaxCategory and TaxScheme. The input has the children mostly in reverse, so a level
// that was skipped would show.
TEST_F(DkUBLSortTest, AggregatesAreSortedAllTheWayDown) {
  const QString S = Sort(QStringLiteral(
      "<cac:InvoiceLine>\r\n"
      "<cac:Price><cbc:PriceAmount currencyID=\"TRY\">100</cbc:PriceAmount></cac:Price>\r\n"
      "<cac:Item><cac:SellersItemIdentification><cbc:ID>S1</cbc:ID></cac:SellersItemIdentification>"
      "<cbc:Name>Konaklama</cbc:Name></cac:Item>\r\n"
      "<cac:TaxTotal><cbc:Withholding>false</cbc:Withholding><cac:TaxSubtotal><cac:TaxCategory><cac:TaxScheme>"
      "<cbc:TaxTypeCode>0015</cbc:TaxTypeCode><cbc:Name>KDV</cbc:Name></cac:TaxScheme></cac:TaxCategory>"
      "<cbc:Percent>10</cbc:Percent><cbc:TaxAmount currencyID=\"TRY\">10</cbc:TaxAmount>"
      "<cbc:TaxableAmount currencyID=\"TRY\">100</cbc:TaxableAmount></cac:TaxSubtotal>"
      "<cbc:TaxAmount currencyID=\"TRY\">10</cbc:TaxAmount></cac:TaxTotal>\r\n"
      "<cbc:LineExtensionAmount currencyID=\"TRY\">100</cbc:LineExtensionAmount>\r\n"
      "<cbc:InvoicedQuantity unitCode=\"DAY\">1</cbc:InvoicedQuantity>\r\n"
      "<cbc:ID>1</cbc:ID>\r\n"
      "</cac:InvoiceLine>"));
  // The same name can have a different place under another parent: cbc:TaxAmount comes first in
  // TaxTotal but second in TaxSubtotal, after TaxableAmount. Withholding opens the TaxTotal in the
  // input and must end up last.
  EXPECT_EQ(Body(S), (QStringList{"<cac:InvoiceLine>",
                                  "<cbc:ID>1</cbc:ID>",
                                  "<cbc:InvoicedQuantity unitCode=\"DAY\">1</cbc:InvoicedQuantity>",
                                  "<cbc:LineExtensionAmount currencyID=\"TRY\">100</cbc:LineExtensionAmount>",
                                  "<cac:TaxTotal>",
                                  "<cbc:TaxAmount currencyID=\"TRY\">10</cbc:TaxAmount>",
                                  "<cac:TaxSubtotal>",
                                  "<cbc:TaxableAmount currencyID=\"TRY\">100</cbc:TaxableAmount>",
                                  "<cbc:TaxAmount currencyID=\"TRY\">10</cbc:TaxAmount>",
                                  "<cbc:Percent>10</cbc:Percent>",
                                  "<cac:TaxCategory>",
                                  "<cac:TaxScheme>",
                                  "<cbc:Name>KDV</cbc:Name>",
                                  "<cbc:TaxTypeCode>0015</cbc:TaxTypeCode>",
                                  "</cac:TaxScheme>",
                                  "</cac:TaxCategory>",
                                  "</cac:TaxSubtotal>",
                                  "<cbc:Withholding>false</cbc:Withholding>",
                                  "</cac:TaxTotal>",
                                  "<cac:Item>",
                                  "<cbc:Name>Konaklama</cbc:Name>",
                                  "<cac:SellersItemIdentification>",
                                  "<cbc:ID>S1</cbc:ID>",
                                  "</cac:SellersItemIdentification>",
                                  "</cac:Item>",
                                  "<cac:Price>",
                                  "<cbc:PriceAmount currencyID=\"TRY\">100</cbc:PriceAmount>",
                                  "</cac:Price>",
                                  "</cac:InvoiceLine>"}));
}

// The extensions block moves to the front as one piece, but nothing inside it may change.
// SignatureValue before SignedInfo would reveal a sort within the signature, and the line breaks
// would reveal a new layout.
TEST_F(DkUBLSortTest, ExtensionsAndForeignElementsStayAsTheyAre) {
  const QString Extensions = QStringLiteral(
      "<ext:UBLExtensions>\r\n<ext:UBLExtension>\r\n<ext:ExtensionContent>\r\n"
      "<ds:Signature Id=\"S\"><ds:SignatureValue>a</ds:SignatureValue><ds:SignedInfo/></ds:Signature>\r\n"
      "</ext:ExtensionContent>\r\n<cbc:ID>z</cbc:ID>\r\n</ext:UBLExtension>\r\n</ext:UBLExtensions>");
  // Options, ds:Object and cbc:Foo have no place in the root table. They follow the placed
  // elements in document order, so ID and UUID overtake them although they come later in the
  // input.
  const QString S = Sort(QStringLiteral("<cac:Options><cac:Option><cbc:OptionText>a</cbc:OptionText></cac:Option></cac:Options>\r\n"
                                        "<ds:Object>x</ds:Object>\r\n"
                                        "<cbc:ID>F1</cbc:ID>\r\n") +
                         Extensions + QStringLiteral("\r\n<cbc:Foo>1</cbc:Foo>\r\n<!-- not -->\r\n<cbc:UUID>u</cbc:UUID>"));
  // A search for the whole string, line breaks included, proves that the block was copied
  // character for character.
  EXPECT_TRUE(S.contains(Extensions));
  EXPECT_EQ(RootChildren(S),
            (QStringList{"ext:UBLExtensions", "cbc:ID", "cbc:UUID", "cac:Options", "ds:Object", "cbc:Foo"}));
  // A comment counts as a node without a place. It stood in front of UUID, but does not travel
  // with it: UUID moves up and the comment stays behind Foo, at the end of the root.
  EXPECT_TRUE(S.contains(QStringLiteral("<cbc:Foo>1</cbc:Foo>\r\n<!-- not -->\r\n</Invoice>")));
}

// Elements move to their place but are not rewritten when they have no child elements.
// <cac:Delivery/> stays an empty tag, the empty AllowanceCharge pair stays on one line, and the
// entity and the Turkish letters keep their form.
TEST_F(DkUBLSortTest, ElementsThatAreCopiedUnchanged) {
  const QString S = Sort(QStringLiteral(
      "<cac:InvoiceLine>\r\n<cac:Delivery/>\r\n<cbc:Item>Düz metin &amp; değer</cbc:Item>\r\n"
      "<cac:AllowanceCharge></cac:AllowanceCharge>\r\n<cbc:Note></cbc:Note>\r\n<cbc:ID>1</cbc:ID>\r\n</cac:InvoiceLine>"));
  // cbc:Item takes the place of Item although its prefix is not cac. Its content is text, so it is
  // copied whole instead of being opened up like an aggregate.
  EXPECT_EQ(Body(S), (QStringList{"<cac:InvoiceLine>", "<cbc:ID>1</cbc:ID>", "<cbc:Note></cbc:Note>",
                                  "<cac:Delivery/>", "<cac:AllowanceCharge></cac:AllowanceCharge>",
                                  "<cbc:Item>Düz metin &amp; değer</cbc:Item>", "</cac:InvoiceLine>"}));
}

TEST_F(DkUBLSortTest, CaseBlindNamesAndPrefixesAmongCacCbcExt) {
  // The same local name under two of the UBL prefixes lands in one place, document order.
  const QString S = Sort(QStringLiteral("<cbc:Signature>x</cbc:Signature>\r\n<cbc:note>a</cbc:note>\r\n"
                                        "<cac:Signature><cbc:ID>1</cbc:ID></cac:Signature>\r\n<cbc:ID>F1</cbc:ID>"));
  // cbc:note finds the place of Note but keeps its spelling in the output. Both Signature elements
  // have the same rank, so the one that came first in the document stays first.
  EXPECT_EQ(RootChildren(S), (QStringList{"cbc:ID", "cbc:note", "cbc:Signature", "cac:Signature"}));
}

TEST_F(DkUBLSortTest, CreditNoteOrderHasNoWithholdingPlace) {
  // Must precede Sort, which reads the root tags and picks the table from this value.
  U.Fatura()->EFATURA_TURU = 3;
  const QString S = Sort(QStringLiteral(
      "<cac:CreditNoteLine>\r\n<cac:WithholdingTaxTotal><cbc:TaxAmount currencyID=\"TRY\">1</cbc:TaxAmount>"
      "</cac:WithholdingTaxTotal>\r\n<cac:Item><cbc:Name>Ürün</cbc:Name></cac:Item>\r\n"
      "<cbc:CreditedQuantity unitCode=\"C62\">1</cbc:CreditedQuantity>\r\n<cbc:ID>1</cbc:ID>\r\n</cac:CreditNoteLine>\r\n"
      "<cac:WithholdingTaxTotal><cbc:TaxAmount currencyID=\"TRY\">1</cbc:TaxAmount></cac:WithholdingTaxTotal>\r\n"
      "<cbc:CreditNoteTypeCode>MUSTAHSILMAKBUZ</cbc:CreditNoteTypeCode>\r\n<cbc:IssueDate>2024-01-01</cbc:IssueDate>"));
  // The root has no place for WithholdingTaxTotal here, so it goes behind CreditNoteLine, the same
  // way as an unknown element.
  EXPECT_EQ(RootChildren(S), (QStringList{"cbc:IssueDate", "cbc:CreditNoteTypeCode", "cac:CreditNoteLine",
                                          "cac:WithholdingTaxTotal"}));
  const QStringList B = Body(S);
  const int Line = int(B.indexOf(QStringLiteral("<cac:CreditNoteLine>")));
  // indexOf gives -1 for a missing tag. The test has to stop then, because the positions below are
  // counted from Line.
  ASSERT_GE(Line, 0);
  // Six entries run from the opening tag of the line to the end of Item; the unplaced
  // WithholdingTaxTotal must be the seventh.
  EXPECT_EQ(B.mid(Line, 6), (QStringList{"<cac:CreditNoteLine>", "<cbc:ID>1</cbc:ID>",
                                         "<cbc:CreditedQuantity unitCode=\"C62\">1</cbc:CreditedQuantity>",
                                         "<cac:Item>", "<cbc:Name>Ürün</cbc:Name>", "</cac:Item>"}));
  // The opening tag is 25 characters long, so the 26th is the "<" of its child. Finding it on the
  // same line shows that an element without a place is copied as it is and not split into lines.
  EXPECT_EQ(B.at(Line + 6).left(26), QStringLiteral("<cac:WithholdingTaxTotal><"));
  EXPECT_TRUE(S.endsWith(QStringLiteral("</CreditNote>")));
}

// A second pass must change nothing. The first one reorders and adds line breaks; repeated breaks,
// or an &lt; escaped again, would show up as a difference.
TEST_F(DkUBLSortTest, SortingTwiceGivesTheSameText) {
  const QString Once = Sort(QStringLiteral(
      "<cac:AccountingCustomerParty><cac:Party><cac:PostalAddress><cac:Country><cbc:Name>Türkiye</cbc:Name>"
      "</cac:Country><cbc:CityName>Antalya</cbc:CityName><cbc:StreetName>Sahil</cbc:StreetName></cac:PostalAddress>"
      "<cac:PartyIdentification><cbc:ID schemeID=\"VKN\">1234567890</cbc:ID></cac:PartyIdentification>"
      "</cac:Party></cac:AccountingCustomerParty>\r\n<cbc:Note>x &lt; y</cbc:Note>\r\n<cbc:ID>A</cbc:ID>"));
  // Called directly, since Once already has its declaration and root tags and Sort would wrap them
  // a second time.
  const QString Twice = DkUBLSiralama::SortText(Once, TSiralamaSet::Invoice(), U.GetRootStart(), U.GetRootEnd());
  EXPECT_EQ(Twice, Once);
  // Makes sure the first pass really worked: identification was moved before address, and street
  // before city. A sorter that did nothing would pass the comparison above.
  EXPECT_TRUE(Once.contains(QStringLiteral("<cac:PartyIdentification>\r\n<cbc:ID schemeID=\"VKN\">1234567890</cbc:ID>\r\n"
                                           "</cac:PartyIdentification>\r\n<cac:PostalAddress>\r\n"
                                           "<cbc:StreetName>Sahil</cbc:StreetName>\r\n<cbc:CityName>Antalya</cbc:CityName>")));
}

TEST_F(DkUBLSortTest, BrokenTextRaisesAndKeepsTheList) {
  // The parse error must leave SortText as an exception, not as a partly sorted text.
  EXPECT_THROW(Sort(QStringLiteral("<cbc:ID>1</cbc:Note>")), EDkXMLParseError);
  EXPECT_THROW(Sort(QStringLiteral("<x:ID>1</x:ID>")), EDkXMLParseError); // prefix without namespace

  // The list is filled by hand instead of by a build, so that SortXML meets a text it cannot
  // parse.
  U.XMLList()->Add(Decl);
  U.XMLList()->Add(U.GetRootStart());
  // This element is never closed, so the root end tag that follows does not match it.
  U.XMLList()->Add(QStringLiteral("<cbc:ID>"));
  U.XMLList()->Add(U.GetRootEnd());
  const QString Before = U.XMLList()->Text();
  EXPECT_THROW(U.SortXML(), EDkXMLParseError);
  // SortXML may replace the lines only once the sort has succeeded. After the exception the list
  // must read exactly as before.
  EXPECT_EQ(U.XMLList()->Text(), Before);
}

TEST_F(DkUBLSortTest, BuildWritesInSchemaOrder) {
  // The sections are written in their own order (the parties after the totals and the
  // lines, the payable amount before the allowance total ...); the build sorts them.
  UBLTest::FillShape(U, QStringLiteral("temel_iskonto_doviz"), DkEGenelU::IT_DTP);
  // XMLHazirla fills the list that is checked below, so on failure the test stops and shows the
  // collected errors.
  ASSERT_TRUE(U.XMLHazirla()) << U.ErrorList()->Text().toStdString();
  const QString T = U.XMLList()->Text();
  // cac:Options comes after the invoice lines because the root table ends with InvoiceLine and has
  // no place for it.
  EXPECT_EQ(RootChildren(T),
            (QStringList{"ext:UBLExtensions", "cbc:UBLVersionID", "cbc:CustomizationID", "cbc:ProfileID", "cbc:ID",
                         "cbc:CopyIndicator", "cbc:UUID", "cbc:IssueDate", "cbc:IssueTime", "cbc:InvoiceTypeCode",
                         "cbc:Note", "cbc:DocumentCurrencyCode", "cbc:LineCountNumeric",
                         "cac:AdditionalDocumentReference", "cac:AccountingSupplierParty",
                         "cac:AccountingCustomerParty", "cac:PricingExchangeRate", "cac:TaxTotal",
                         "cac:LegalMonetaryTotal", "cac:InvoiceLine", "cac:Options"}));
  EXPECT_TRUE(T.contains(QStringLiteral("<cac:LegalMonetaryTotal>\r\n<cbc:LineExtensionAmount currencyID=\"EUR\">2000"
                                        "</cbc:LineExtensionAmount>\r\n<cbc:TaxExclusiveAmount")));
  // Within the totals the order is allowance, rounding, payable, although the build writes the
  // payable amount earlier.
  EXPECT_TRUE(T.contains(QStringLiteral("<cbc:AllowanceTotalAmount currencyID=\"EUR\">200</cbc:AllowanceTotalAmount>\r\n"
                                        "<cbc:PayableRoundingAmount currencyID=\"EUR\">0.01</cbc:PayableRoundingAmount>\r\n"
                                        "<cbc:PayableAmount")));
  // The sorted text is back in the list one line per entry, so the declaration is entry 0 and the
  // root start tag entry 1.
  EXPECT_EQ(U.XMLList()->Get(0), Decl);
  EXPECT_EQ(U.XMLList()->Get(1), U.GetRootStart());
  // Sorted lines carry no indentation. The searches above depend on it, as they expect a tag right
  // after the line break.
  for (int I = 0; I < U.XMLList()->Count(); ++I)
    EXPECT_FALSE(U.XMLList()->Get(I).startsWith(QLatin1Char(' '))) << I;
}

TEST(TSiralamaSet, TablesByName) {
  const TSiralamaSet &I = TSiralamaSet::Invoice();
  // Entry 0 is the table of the root element. It is the one that differs between the two sets
  // here, while entry 1 has the same name in both.
  EXPECT_EQ(I.Items(0)->Name, QStringLiteral("Invoice"));
  EXPECT_EQ(I.Items(0)->List.Get(0), QStringLiteral("UBLExtensions"));
  EXPECT_EQ(I.Items(0)->List.Get(I.Items(0)->List.Count() - 1), QStringLiteral("InvoiceLine"));
  EXPECT_EQ(TSiralamaSet::CreditNote().Items(0)->Name, QStringLiteral("CreditNote"));
  EXPECT_EQ(TSiralamaSet::CreditNote().Items(1)->Name, I.Items(1)->Name);

  const TSiralama *P = I.FindSortList(QStringLiteral("cac:Party"));
  ASSERT_TRUE(P);
  EXPECT_EQ(P->List.Get(0), QStringLiteral("WebsiteURI"));
  // The same pointer comes back with or without prefix and in upper case: prefix and case are
  // ignored in the lookup.
  EXPECT_EQ(I.FindSortList(QStringLiteral("PARTY")), P);
  // Every element of a restricted type gets the restricted list; others keep UBL 2.1's.
  EXPECT_EQ(I.FindSortList(QStringLiteral("cac:SignatoryParty"))->List.ToStringList(), P->List.ToStringList());
  // Contents are compared here, not pointers, so the test does not ask that these elements share
  // one table object.
  EXPECT_EQ(I.FindSortList(QStringLiteral("cac:PayeeParty"))->List.ToStringList(), P->List.ToStringList());
  EXPECT_EQ(I.FindSortList(QStringLiteral("OriginAddress"))->List.ToStringList(),
            I.FindSortList(QStringLiteral("PostalAddress"))->List.ToStringList());
  EXPECT_EQ(I.FindSortList(QStringLiteral("ValidityPeriod"))->List.ToStringList(),
            (QStringList{"StartDate", "StartTime", "EndDate", "EndTime", "DurationMeasure", "Description"}));
  // Rank counts from 0 and ignores case. TaxAmount is at 0, so TaxSubtotal is at 1.
  EXPECT_EQ(I.FindSortList(QStringLiteral("TaxTotal"))->Rank(QStringLiteral("TAXSUBTOTAL")), 1);
  // -1 means that the name has no place. Full UBL 2.1 has RoundingAmount in TaxTotal, so this also
  // shows that the restricted list is in use.
  EXPECT_EQ(I.FindSortList(QStringLiteral("TaxTotal"))->Rank(QStringLiteral("ROUNDINGAMOUNT")), -1);
  const TSiralama *Contract = I.FindSortList(QStringLiteral("cac:Contract"));
  ASSERT_TRUE(Contract); // not restricted: the full UBL 2.1 list
  EXPECT_EQ(Contract->List.Get(0), QStringLiteral("ID"));
  EXPECT_GT(Contract->List.Count(), 5);
  EXPECT_EQ(I.FindSortList(QStringLiteral("cbc:Nope")), nullptr);
  // UBLExtensions has a place in the root table but no table of its own. That fits the sorter,
  // which moves the block without sorting inside it.
  EXPECT_EQ(I.FindSortList(QStringLiteral("UBLExtensions")), nullptr);
}

TEST(DkUBLSortText, RefusesWhatIsNotWellFormed) {
  // Declares the default namespace, cbc and cac and nothing else, so x: and q: are undeclared
  // unless a fragment declares them itself.
  const QString Root = QStringLiteral("<Invoice xmlns=\"urn:i\" xmlns:cbc=\"urn:b\" xmlns:cac=\"urn:a\">");
  // Each fragment is set between Root and </Invoice>, so some faults appear only in the joined
  // text: the second root closes the first one early, and the unclosed ID collides with the root
  // end tag. In the last entry q is declared on an empty element and ends with it.
  const char *const Bad[] = {
      "<cbc:ID>1</cbc:Note>",                  // mismatched tags
      "<cbc:ID>1",                             // unclosed
      "<x:ID>1</x:ID>",                        // undeclared prefix
      "<cbc:ID a=\"1\" a=\"2\">1</cbc:ID>",    // attribute twice
      "<cbc:ID a=1>1</cbc:ID>",                // unquoted attribute
      "<cbc:ID a=\"<\">1</cbc:ID>",            // "<" in an attribute value
      "<cbc:ID>a & b</cbc:ID>",                // bare ampersand
      "<cbc:ID>&nbsp;</cbc:ID>",               // undefined entity
      "<cbc:ID>&#0;</cbc:ID>",                 // character reference outside XML
      "<cbc:ID>a\x01b</cbc:ID>",               // control character
      "<cbc:ID>a ]]> b</cbc:ID>",              // CDATA end in content
      "<cbc:ID>1</cbc:ID></Invoice><Invoice>", // a second root
      "<!-- a -- b -->",                       // double hyphen in a comment
      "<![CDATA[x",                            // unterminated CDATA
      "<cbc:ID/ >",                            // broken empty tag
      "<cbc:a:b>1</cbc:a:b>",                  // not a qualified name
      "<cbc:ID xmlns:q=\"urn:q\"/><q:ID/>",    // a prefix out of its scope
  };
  for (const char *B : Bad) {
    const QString Text = Root + QString::fromLatin1(B) + QStringLiteral("</Invoice>");
    EXPECT_THROW(DkUBLSiralama::SortText(Text, TSiralamaSet::Invoice(), Root, QStringLiteral("</Invoice>")),
                 EDkXMLParseError)
        << B;
  }
  // These are whole documents, used without the wrapping root. A DOCTYPE is refused although XML
  // itself allows one, and the last entry fails because a declaration must stand at the very start
  // of the text.
  const char *const Whole[] = {"", "   ", "<!DOCTYPE Invoice><Invoice/>", "<Invoice/> x", "<a/><b/>",
                               "<Invoice>", "\r\n<?xml version=\"1.0\"?><Invoice/>"};
  for (const char *W : Whole)
    EXPECT_THROW(DkUBLSiralama::SortText(QString::fromLatin1(W), TSiralamaSet::Invoice(), Root,
                                         QStringLiteral("</Invoice>")),
                 EDkXMLParseError)
        << W;
  // EXPECT_THROW gives no access to the exception, so the message is checked in a catch block.
  try {
    DkUBLSiralama::SortText(Root + QStringLiteral("\r\n<cbc:ID>\r\n</cbc:Note>"), TSiralamaSet::Invoice(), Root,
                            QStringLiteral("</Invoice>"));
    // Without this the test would pass silently if nothing was thrown.
    FAIL() << "no exception";
  } catch (const EDkXMLParseError &E) {
    EXPECT_TRUE(E.Message.contains(QStringLiteral("line 3, column 1"))) << E.Message.toStdString();
  }
}

TEST(DkUBLSortText, AcceptsWhatXmlAllows) {
  const QString Root = QStringLiteral("<Invoice xmlns=\"urn:i\" xmlns:cbc=\"urn:b\" xmlns:cac=\"urn:a\">");
  // Valid but unusual input: a byte order mark, single quotes, spaces around "=" and before ">",
  // comments outside the root, CDATA, character references, a character beyond 16 bits and a
  // prefix declared where it is used.
  const QString Text = QChar(0xFEFF) + QStringLiteral("<?xml version='1.0' encoding='UTF-8'?>\r\n<!-- önce -->\r\n") +
                       Root +
                       QStringLiteral("<?islem veri?><cbc:Note a='1' b = \"x&amp;&#x41;&#66;\">A &lt; B &gt; C "
                                      "\U0001F600 ı</cbc:Note ><cbc:ID><![CDATA[<ham>]]></cbc:ID>"
                                      "<q:Ek xmlns:q=\"urn:q\"><q:Alt/></q:Ek></Invoice >\r\n<!-- sonra -->\r\n");
  const QString Out = DkUBLSiralama::SortText(Text, TSiralamaSet::Invoice(), Root, QStringLiteral("</Invoice>"));
  // What lies outside the root is normalised: byte order mark and outer comments are gone, and
  // declaration and root tags are written anew. Inside, the leaves keep quotes, references and
  // even the space in </cbc:Note >. The processing instruction has no place, so it lands behind ID
  // and Note.
  EXPECT_EQ(Out.split(QStringLiteral("\r\n")),
            (QStringList{"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", Root,
                         "<cbc:ID><![CDATA[<ham>]]></cbc:ID>",
                         "<cbc:Note a='1' b = \"x&amp;&#x41;&#66;\">A &lt; B &gt; C \U0001F600 ı</cbc:Note >",
                         "<?islem veri?>", "<q:Ek xmlns:q=\"urn:q\"><q:Alt/></q:Ek>", "</Invoice>"}));
}
