/*
 * Exercises the UBL writer from three sides: the invoice model, the functions that write single
 * lines, and whole builds. In a build test a sample shape fills the model, XMLHazirla turns it
 * into lines in XMLList, and problems collect as messages in ErrorList. The tests of the line
 * functions skip the build and compare the written lines word for word. Handlers hung on the
 * writer change values, add lines or hide nodes on the way, so several tests pin when they run and
 * what they see. The fixture gives every test a fresh writer and checks a finished document once
 * more at the end.
 */
#include "dklib/edoc/ubl/DkUBL.h"
#include "dklib/edoc/ubl/DkUBLNamespaces.h"

#include "dklib/edoc/ubl/DkXMLClass.h"
#include "platform/db/MemData.h"
#include "platform/rtl/SysUtils.h"
#include "dklib/edoc/ubl/tests/UBLTestInvoices.h"
#include "dklib/edoc/ubl/tests/UBLTestXml.h"
#include "testing/TestHome.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace DkEGenelU;
using namespace DkUBL;

namespace {

// The namespace names as a conforming document writes them, spelled here on their own so
// that the test does not lean on the writer's header (but for the UN/CEFACT module, whose
// name is kept in one place).
const QString InvoiceRootStart = QStringLiteral(
    "<Invoice xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:Invoice-2\""
    " xmlns:cac=\"urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2\""
    " xmlns:cbc=\"urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2\""
    " xmlns:ccts-cct=\"" DKUBL_UNCEFACT_MODULE("CoreComponentTypeSchemaModule") "\""
    " xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\""
    " xmlns:ext=\"urn:oasis:names:specification:ubl:schema:xsd:CommonExtensionComponents-2\""
    " xmlns:qdt=\"urn:oasis:names:specification:ubl:schema:xsd:QualifiedDataTypes-2\""
    " xmlns:udt=\"urn:oasis:names:specification:ubl:schema:xsd:UnqualifiedDataTypes-2\""
    " xmlns:xades=\"http://uri.etsi.org/01903/v1.3.2#\""
    " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\""
    " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
    " xsi:schemaLocation=\"urn:oasis:names:specification:ubl:schema:xsd:Invoice-2"
    " D:/Mappings/CP/21/UBLTR_1.2.1_Paketi/xsdrt/maindoc/UBL-Invoice-2.1.xsd\">");

// The credit note root declares other prefixes than the invoice root: ns8 to ns11 for sibling
// document types, and no ccts-cct, qdt, udt or xsd. It is compared as one line, so a change in the
// order of the attributes fails the test too.
const QString CreditNoteRootStart = QStringLiteral(
    "<CreditNote xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:CreditNote-2\""
    " xmlns:cac=\"urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2\""
    " xmlns:cbc=\"urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2\""
    " xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\""
    " xmlns:ext=\"urn:oasis:names:specification:ubl:schema:xsd:CommonExtensionComponents-2\""
    " xmlns:ns10=\"urn:oasis:names:specification:ubl:schema:xsd:DespatchAdvice-2\""
    " xmlns:ns11=\"urn:oasis:names:specification:ubl:schema:xsd:ReceiptAdvice-2\""
    " xmlns:ns8=\"urn:oasis:names:specification:ubl:schema:xsd:Invoice-2\""
    " xmlns:ns9=\"urn:oasis:names:specification:ubl:schema:xsd:ApplicationResponse-2\""
    " xmlns:xades=\"http://uri.etsi.org/01903/v1.3.2#\""
    " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
    " xsi:schemaLocation=\"urn:oasis:names:specification:ubl:schema:xsd:CreditNote-2 UBL-CreditNote-2.1.xsd\">");

// A fixed value, so that the lines holding it can be compared as text.
const QString UUIDValue = QStringLiteral("F47AC10B-58CC-4372-A567-0E02B2C3D479");

using UBLTest::WellFormed;

// Every line holds one tag, or one simple element with its content.
::testing::AssertionResult OneElementPerLine(const TStringList *AList) {
  // The alternatives are the declaration, a start or empty tag, an end tag, and an element with
  // plain text. "<cbc:ID>1</cbc:ID>" fits the last one, while "<a><b>" fits none because no part
  // may contain a second angle bracket. The pattern is static, so it is compiled once for all
  // calls.
  static const QRegularExpression Line(QStringLiteral(
      "^(<\\?xml [^<>]*\\?>|<[^<>/][^<>]*>|</[^<>]+>|<[^<>/][^<>]*>[^<>]*</[^<>]+>)$"));
  // Stops at the first line that does not fit and reports its zero-based index along with its
  // text.
  for (int I = 0; I < AList->Count(); ++I)
    if (!Line.match(AList->Get(I)).hasMatch())
      return ::testing::AssertionFailure() << "line " << I << ": " << AList->Get(I).toStdString();
  return ::testing::AssertionSuccess();
}

// Finds the first line equal to ALine, with case and spacing counting, or gives -1. Callers
// therefore test for a result of at least 0.
int IndexOfLine(const TStringList *AList, const QString &ALine) {
  for (int I = 0; I < AList->Count(); ++I)
    if (AList->Get(I) == ALine)
      return I;
  return -1;
}

// GoogleTest builds a new fixture object for each test, so errors, handlers and the integrator set
// in one test do not reach the next.
class DkUBLTest : public ::testing::Test {
protected:
  TDkUBL U;
  // Whatever document a test leaves built is well-formed.
  void TearDown() override {
    // The test for the declaration tells a finished document from loose lines. Tests that call the
    // line functions directly leave fragments without a common root, which would not parse as a
    // document, and a failed build leaves an empty list.
    if (U.XMLList()->Count() > 0 && U.XMLList()->Get(0).startsWith(QLatin1String("<?xml"))) {
      EXPECT_TRUE(WellFormed(U.XMLList()->Text()));
    }
  }
  // The lines written by the primitives, without the fixed head of a build.
  QStringList Written(int AFrom) const {
    // Written(0) gives everything, as the tests of single line functions need it. Written(2) after
    // a build skips the declaration and the root start tag.
    QStringList L;
    for (int I = AFrom; I < U.XMLList()->Count(); ++I)
      L << U.XMLList()->Get(I);
    return L;
  }
};

} // namespace

// ---------------------------------------------------------------------------------------
// Model

TEST(DkUBLModel, Defaults) {
  // SIRA is text and starts as "0", not as an empty string, so code that looks for a missing line
  // number has to compare with "0".
  TFaturaHareket H;
  EXPECT_EQ(H.SIRA, QStringLiteral("0"));
  EXPECT_EQ(H.FIYATI, 0);
  EXPECT_FALSE(H.STOPAJ);
  EXPECT_FALSE(H.VERGI_NEDENI);
  EXPECT_EQ(H.VERGILER.Count(), 0);

  TVergi V;
  EXPECT_EQ(V.KDV_GRUBU, KG_KDV);
  EXPECT_FALSE(V.STOK_FIYATI_VAR);
  EXPECT_EQ(V.ORAN, 0);

  TFatura F;
  // The parts of an invoice exist as soon as it is constructed. This is an ASSERT because the
  // lines below dereference TOPLAMLAR and would crash on a null pointer.
  ASSERT_TRUE(F.ALICI && F.DIGER_ALICI && F.GONDEREN && F.YOLCUBERABER && F.EKParametreler && F.TOPLAMLAR);
  EXPECT_EQ(F.EFATURA_TIPI, EFT_Satis);
  EXPECT_EQ(F.FATURA_DURUMU, ftNull);
  EXPECT_EQ(F.TOPLAMLAR->GenelToplam, 0);
  EXPECT_FALSE(F.DOVIZ_KULLAN);
  EXPECT_EQ(F.NOTLAR.Count(), 0);
}

// Parameters are kept as "name=value" lines with one line per name. Three calls with two different
// names leave two lines, the second InvoiceID value replacing the first in its place, and an empty
// value removes the line.
TEST(DkUBLModel, ExtraParameters) {
  TEKParametreler P;
  P.AddParams(QStringLiteral("InvoiceID"), QStringLiteral("ABC2024000000001"));
  P.AddParams(QStringLiteral("Kanal"), QStringLiteral("WEB"));
  P.AddParams(QStringLiteral("InvoiceID"), QStringLiteral("ABC2024000000002"));
  ASSERT_EQ(P.Params.Count(), 2);
  EXPECT_EQ(P.Params.Get(0), QStringLiteral("InvoiceID=ABC2024000000002"));
  P.AddParams(QStringLiteral("InvoiceID"), QString());
  EXPECT_EQ(P.Params.Count(), 1);
  EXPECT_EQ(P.Params.IndexOfName(QStringLiteral("InvoiceID")), -1);
  P.AddParams(QStringLiteral("Yok"), QString()); // removing an absent name is harmless
  EXPECT_EQ(P.Params.Count(), 1);
}

TEST(DkUBLModel, CodeNames) {
  // Goes from number to name and back for the whole range, which relies on the enum values being
  // contiguous. Two types sharing a name would fail here, since the way back could give just one
  // of them.
  for (int I = EFT_Satis; I <= EFT_Tevkifat_Iade; ++I)
    EXPECT_EQ(DkUBL::FaturaTipiNo(DkUBL::FaturaTipiAdi(TEFaturaTipi(I))), TEFaturaTipi(I));
  EXPECT_EQ(DkUBL::FaturaTipiAdi(EFT_Tevkifat_Iade), QStringLiteral("TEVKIFATIADE"));
  // An unknown name falls back to EFT_Satis and reports no error, so a caller cannot tell a
  // misspelled type from a real sales invoice by the result.
  EXPECT_EQ(DkUBL::FaturaTipiNo(QStringLiteral("X")), EFT_Satis);
  EXPECT_EQ(DkUBL::FaturaTipiNo(QStringLiteral("SATIS")), EFT_Satis);
  EXPECT_EQ(DkUBL::FaturaTipiNo(QStringLiteral("istisna")), EFT_Satis); // case-sensitive
  EXPECT_EQ(DkUBL::FaturaTipiNo(QStringLiteral("ISTISNA")), EFT_Istisna);

  // Scenario numbers run from 1 to 4. Numbers next to that range give an empty name, and a name
  // that is not matched exactly gives 0, which is thus free to mean "none".
  EXPECT_EQ(DkUBL::SenaryoAdi(1), QStringLiteral("TEMELFATURA"));
  EXPECT_EQ(DkUBL::SenaryoAdi(4), QStringLiteral("YOLCUBERABERFATURA"));
  EXPECT_EQ(DkUBL::SenaryoAdi(0), QString());
  EXPECT_EQ(DkUBL::SenaryoAdi(5), QString());
  EXPECT_EQ(DkUBL::SenaryoNo(QStringLiteral("IHRACAT")), 3);
  EXPECT_EQ(DkUBL::SenaryoNo(QStringLiteral("Ihracat")), 0);

  // Codes 1 and 97 share one name, so the code cannot be recovered from the name. A code without a
  // name gives an empty string.
  EXPECT_EQ(DkUBL::OdemeSekliAdi(1), QStringLiteral("ODEMEARACISI"));
  EXPECT_EQ(DkUBL::OdemeSekliAdi(97), QStringLiteral("ODEMEARACISI"));
  EXPECT_EQ(DkUBL::OdemeSekliAdi(10), QStringLiteral("KAPIDAODEME"));
  EXPECT_EQ(DkUBL::OdemeSekliAdi(30), QStringLiteral("EFT/HAVALE"));
  EXPECT_EQ(DkUBL::OdemeSekliAdi(48), QStringLiteral("KREDIKARTI/BANKAKARTI"));
  EXPECT_EQ(DkUBL::OdemeSekliAdi(2), QString());
}

namespace {
// Counts destructor calls outside the objects, because the objects themselves are gone when the
// test looks at the result.
int GFreed = 0;
class TCountedModul : public TDisModul {
public:
  // The override compiles just because the base destructor is virtual. That is also what lets an
  // owner holding TDisModul pointers run this destructor.
  ~TCountedModul() override { ++GFreed; }
};
} // namespace

TEST(DkUBLModel, ListsAndChainsAreFreedByTheirOwner) {
  GFreed = 0;
  {
    // The inner block ends the life of the invoice before the counter is read.
    TFatura F;
    auto *M = F.DIS_MODUL.Add(new TCountedModul);
    // Add returns the stored object, so the chain can be built on it: M holds a second module and
    // that one holds a third.
    M->ALT_DIS_MODUL.reset(new TCountedModul);
    M->ALT_DIS_MODUL->ALT_DIS_MODUL.reset(new TCountedModul);
    F.DIS_MODUL.Add(new TCountedModul);
  }
  // Two modules in the list plus two hanging below the first one make four. A smaller number would
  // mean a leak in the list or in the chain.
  EXPECT_EQ(GFreed, 4);
}

// ---------------------------------------------------------------------------------------
// Builds

TEST_F(DkUBLTest, EmptyModelFailsWithGuidMessageAndMessagesAddUp) {
  EXPECT_EQ(U.Name(), QStringLiteral("DkUBLFATURA"));
  EXPECT_FALSE(U.XMLHazirla());
  // Looks the message up instead of expecting it at a fixed place, since an empty model may be
  // reported for other reasons as well.
  EXPECT_GE(U.ErrorList()->IndexOf(QStringLiteral("Fatura GUID Yok")), 0);
  EXPECT_EQ(U.XMLList()->Count(), 0);
  const int Once = U.ErrorList()->Count();

  // A build does not clear the messages of the one before, so the same failure doubles their
  // number. Callers that want the messages of a single build call Temizle first, but that empties
  // the invoice too.
  EXPECT_FALSE(U.XMLHazirla());
  EXPECT_EQ(U.ErrorList()->Count(), 2 * Once);
  EXPECT_EQ(U.XMLList()->Count(), 0);
  EXPECT_EQ(U.GetXML(), QString());

  U.Temizle();
  EXPECT_EQ(U.ErrorList()->Count(), 0);
}

TEST_F(DkUBLTest, InvoiceFrame) {
  UBLTest::FillShape(U, QStringLiteral("ticari"), IT_DTP);
  // Set after FillShape so that the fixed value is the one that ends up in the document.
  U.Fatura()->UUID = UUIDValue;
  ASSERT_TRUE(U.XMLHazirla()) << U.ErrorList()->Text().toStdString();
  const TStringList *L = U.XMLList();
  // The declaration, the root start, the eight lines of the head, the UUID and the root end make
  // twelve. The ASSERT stops the test before lines are read by index from a shorter list.
  ASSERT_GE(L->Count(), 12);
  EXPECT_EQ(L->Get(0), QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
  EXPECT_EQ(L->Get(1), InvoiceRootStart);
  // The signature extension is written as an empty frame, with nothing between the start and the
  // end of ExtensionContent.
  const QStringList Head{"<ext:UBLExtensions>",
                         "<ext:UBLExtension>",
                         "<ext:ExtensionContent>",
                         "</ext:ExtensionContent>",
                         "</ext:UBLExtension>",
                         "</ext:UBLExtensions>",
                         "<cbc:UBLVersionID>2.1</cbc:UBLVersionID>",
                         "<cbc:CustomizationID>TR1.2</cbc:CustomizationID>"};
  EXPECT_EQ(Written(2).mid(0, Head.size()), Head);
  EXPECT_GE(IndexOfLine(L, "<cbc:UUID>" + UUIDValue + "</cbc:UUID>"), 0);
  EXPECT_EQ(L->Get(L->Count() - 1), QStringLiteral("</Invoice>"));
  EXPECT_TRUE(WellFormed(L->Text()));
  EXPECT_TRUE(OneElementPerLine(L));
  // GetXML is the joined text of the lines with the white space at both ends removed, so it has no
  // line break after the root end tag.
  EXPECT_EQ(U.GetXML(), Trim(L->Text()));
  EXPECT_TRUE(L->Text().contains(QLatin1String("\r\n")));
}

TEST_F(DkUBLTest, CreditNoteFrame) {
  UBLTest::FillShape(U, QStringLiteral("mustahsil"), IT_EDM);
  ASSERT_TRUE(U.XMLHazirla()) << U.ErrorList()->Text().toStdString();
  const TStringList *L = U.XMLList();
  EXPECT_EQ(L->Get(1), CreditNoteRootStart);
  // The invoice built in InvoiceFrame carries TR1.2 here, this credit note TR1.2.1.
  EXPECT_GE(IndexOfLine(L, QStringLiteral("<cbc:CustomizationID>TR1.2.1</cbc:CustomizationID>")), 0);
  EXPECT_EQ(L->Get(L->Count() - 1), QStringLiteral("</CreditNote>"));
  EXPECT_TRUE(WellFormed(L->Text()));
  // Line names are swapped for their credit note form, and the lookup ignores case. A name without
  // such a form, like Item, comes back unchanged.
  EXPECT_EQ(U.GetLineNodeName(QStringLiteral("invoiceline")), QStringLiteral("CreditNoteLine"));
  EXPECT_EQ(U.GetLineNodeName(QStringLiteral("InvoicedQuantity")), QStringLiteral("CreditedQuantity"));
  EXPECT_EQ(U.GetLineNodeName(QStringLiteral("Item")), QStringLiteral("Item"));
  // Changing the type after the build changes the answers at once, so both functions read the
  // model when called and do not rely on the last build.
  U.Fatura()->EFATURA_TURU = 1;
  EXPECT_EQ(U.GetLineNodeName(QStringLiteral("InvoiceLine")), QStringLiteral("InvoiceLine"));
  EXPECT_EQ(U.GetRootEnd(), QStringLiteral("</Invoice>"));
}

TEST_F(DkUBLTest, BlankUUIDIsWrittenEmptyAndFails) {
  UBLTest::FillShape(U, QStringLiteral("ticari"), IT_EDM);
  // Spaces alone count as a missing UUID. The rest of the shape is complete, which is why exactly
  // one message is expected.
  U.Fatura()->UUID = QStringLiteral("  ");
  EXPECT_FALSE(U.XMLHazirla());
  EXPECT_EQ(U.ErrorList()->Count(), 1);
  EXPECT_EQ(U.ErrorList()->Get(0), QStringLiteral("Fatura GUID Yok"));
}

// ---------------------------------------------------------------------------------------
// Primitives

TEST_F(DkUBLTest, Escaping) {
  // "&amp;" becomes "&amp;amp;" because the text is taken as raw and not checked for existing
  // entities, so a value must be escaped once only. The pair \r\n turns into one space, but \n\r
  // is two separate breaks and gives two spaces.
  struct {
    const char *In, *Out;
  } Cases[] = {
      {"A&B <x>", "A&amp;B &lt;x&gt;"},
      {"\"q\" 'a'", "&quot;q&quot; &apos;a&apos;"},
      {"&amp;", "&amp;amp;"},
      {"Satır 1\r\nSatır 2", "Satır 1 Satır 2"},
      {"a\rb\nc\n\rd", "a b c  d"},
      {"düz", "düz"},
  };
  for (const auto &C : Cases)
    EXPECT_EQ(U.GetValueReplace(QString::fromUtf8(C.In)), QString::fromUtf8(C.Out)) << C.In;

  // The same replacement seen through AddValueV, which also trims the value: the outer spaces go,
  // the inner break becomes one space.
  U.AddValueV(QStringLiteral("Note"), QStringLiteral("  A&B <x>\r\nikinci  "), QString());
  EXPECT_EQ(Written(0), QStringList{"<cbc:Note>A&amp;B &lt;x&gt; ikinci</cbc:Note>"});
}

TEST_F(DkUBLTest, EmptyOptionalElementByIntegrator) {
  struct {
    TEF_IntegratorType Kind;
    bool Written;
  } Cases[] = {{IT_None, false}, {IT_DTP, false}, {IT_EDM, true},
               {IT_IZIBIZ, false}, {IT_QNB, true}, {IT_SUPER, false}};
  for (const auto &C : Cases) {
    // Without a clean start the lines of the IT_EDM case would still be in the list when IT_IZIBIZ
    // is expected to write nothing.
    U.Temizle();
    U.SetComponent(QString(), -1, C.Kind);
    U.AddValueV(QStringLiteral("Telefax"), QStringLiteral("   "), QString());
    // An attribute does not make an element count as filled. With an empty value, PayableAmount is
    // left out together with its currencyID, except for the two kinds that keep empty elements.
    U.AddValueV(QStringLiteral("PayableAmount"), QString(), {QStringLiteral("currencyID")},
                {QStringLiteral("TRY")}, QString(), false);
    if (C.Written)
      EXPECT_EQ(Written(0), (QStringList{"<cbc:Telefax></cbc:Telefax>",
                                         "<cbc:PayableAmount currencyID=\"TRY\"></cbc:PayableAmount>"}))
          << C.Kind;
    else
      EXPECT_TRUE(Written(0).isEmpty()) << C.Kind;
  }
}

TEST_F(DkUBLTest, EdmEmptyElementSurvivesTheBuild) {
  UBLTest::FillShape(U, QStringLiteral("ticari"), IT_EDM);
  // Takes the sample's own notes away, so that the note added by the handler can be looked at
  // alone.
  U.Fatura()->NOTLAR.Clear();
  // Step 2 comes after the header has been written, a place where the document can take further
  // lines.
  U.OnStepLine = [this](int ALine, const QString &) {
    if (ALine == 2)
      U.AddValueV(QStringLiteral("Note"), QString(), QString());
  };
  ASSERT_TRUE(U.XMLHazirla());
  EXPECT_GE(IndexOfLine(U.XMLList(), QStringLiteral("<cbc:Note></cbc:Note>")), 0);

  // The model and the handler stay the same and just the integrator changes, so the difference in
  // the result comes from the integrator. The second build replaces the lines of the first.
  U.SetComponent(QString(), -1, IT_DTP);
  ASSERT_TRUE(U.XMLHazirla());
  EXPECT_FALSE(U.XMLList()->Text().contains(QLatin1String("<cbc:Note></cbc:Note>")));
}

TEST_F(DkUBLTest, RequiredValues) {
  // IT_EDM keeps empty optional elements, which makes it the stricter choice here: a missing
  // required value must still give a message and no line.
  U.SetComponent(QString(), -1, IT_EDM);
  // With a message given, the text "0" counts as missing just like an empty or blank one. The
  // comparison is on text and not on the number, so "0.0" further down is accepted and written.
  U.AddValueV(QStringLiteral("LineCountNumeric"), QStringLiteral("0"), QStringLiteral("Fatura Hareket - Hareket Sayısı"));
  U.AddValueV(QStringLiteral("IssueDate"), QString(), QStringLiteral("Fatura - Tarihi"));
  U.AddValueV(QStringLiteral("IssueDate"), QStringLiteral("  "), QStringLiteral("Fatura - Tarihi"));
  U.AddValueV(QStringLiteral("Amount"), QStringLiteral("0.0"), QStringLiteral("Tutar"));
  U.AddValueV(QStringLiteral("Name"), QStringLiteral("Otel"), QStringLiteral("Adı"));
  // The message of the missing date appears twice, as equal messages are not merged.
  EXPECT_EQ(U.ErrorList()->ToStringList(),
            (QStringList{"Fatura Hareket - Hareket Sayısı", "Fatura - Tarihi", "Fatura - Tarihi"}));
  EXPECT_EQ(Written(0), (QStringList{"<cbc:Amount>0.0</cbc:Amount>", "<cbc:Name>Otel</cbc:Name>"}));

  // The test itself: blank messages make a value optional, except for DTP.
  EXPECT_TRUE(U.ValueSartKontrol(QString(), QStringLiteral(" ")));
  EXPECT_FALSE(U.ValueSartKontrol(QStringLiteral("0"), QStringLiteral("m")));
  // The leading space makes this text differ from "0", so the check itself does not trim before
  // that comparison.
  EXPECT_TRUE(U.ValueSartKontrol(QStringLiteral(" 0"), QStringLiteral("m")));
  U.SetComponent(QString(), -1, IT_DTP);
  // For IT_DTP an empty value fails the check even without a message, so the element can be
  // dropped without an error being collected.
  EXPECT_FALSE(U.ValueSartKontrol(QString(), QString()));
  EXPECT_TRUE(U.ValueSartKontrol(QStringLiteral("x"), QString()));
}

TEST_F(DkUBLTest, AttributesAndEmptyTags) {
  U.AddValueV(QStringLiteral("InvoicedQuantity"), QStringLiteral("2"), {QStringLiteral("unitCode")},
              {QStringLiteral("DAY")}, QString(), false);
  // Names and values of the attributes are matched by position, so both lists need the same order.
  // Attribute values are escaped like element text: a"b&c is written as a&quot;b&amp;c.
  U.AddValueV(QStringLiteral("ID"), QStringLiteral("1234567890"), {QStringLiteral("schemeID"), QStringLiteral("x")},
              {QStringLiteral("VKN"), QStringLiteral("a\"b&c")}, QString(), false);
  // The last argument asks for an empty tag. It takes effect when there is no value and no
  // message. With a value nothing is written, and with a message the missing value is reported in
  // place of a tag.
  U.AddValueV(QStringLiteral("Room"), QString(), {}, {}, QString(), true);
  U.AddValueV(QStringLiteral("ID"), QString(), {QStringLiteral("schemeID")}, {QStringLiteral("VKN")}, QString(), true);
  U.AddValueV(QStringLiteral("Name"), QStringLiteral("değer"), {}, {}, QString(), true); // a value: nothing
  U.AddValueV(QStringLiteral("Name"), QString(), {}, {}, QStringLiteral("Ad gerekli"), true);
  // The spacing is part of the expected text: one space before the slash without attributes, two
  // spaces before the first attribute otherwise.
  EXPECT_EQ(Written(0), (QStringList{"<cbc:InvoicedQuantity unitCode=\"DAY\">2</cbc:InvoicedQuantity>",
                                     "<cbc:ID schemeID=\"VKN\" x=\"a&quot;b&amp;c\">1234567890</cbc:ID>",
                                     "<cbc:Room />", "<cbc:ID  schemeID=\"VKN\"/>"}));
  EXPECT_EQ(U.ErrorList()->ToStringList(), QStringList{"Ad gerekli"});
  // Written lines stay well-formed inside a root.
  EXPECT_TRUE(WellFormed(QStringLiteral("<r xmlns:cbc=\"u\">") + U.XMLList()->Text() + QStringLiteral("</r>")));
}

TEST_F(DkUBLTest, SectionsAndReferences) {
  // The time of day is there to show that it does not reach the IssueDate line, which holds the
  // date alone.
  U.Fatura()->FATURA_TARIHI = EncodeDate(2024, 2, 29) + EncodeTime(14, 30, 0, 0);
  U.AddSection(QStringLiteral("Party"), true);
  U.AddSection(QStringLiteral("Party"), false);
  // No date is passed here, so the reference takes the invoice date, 2024-02-29. The call below
  // passes its own date and gets 2024-03-01.
  U.AddReferences(QStringLiteral("EkPrm"), QStringLiteral("WEB"), QStringLiteral("Kanal"), QString(), QString());
  // The blank value has a message, so its line is missing and the message is collected, while the
  // reference around it is still opened and closed. The ID "0" is written, unlike a "0" that comes
  // with a message.
  U.AddReferences2(QStringLiteral("SendingType"), QString(), QStringLiteral(" "), QStringLiteral("Gönderim tipi"),
                   QStringLiteral("0"), EncodeDate(2024, 3, 1));
  EXPECT_EQ(Written(0), (QStringList{"<cac:Party>", "</cac:Party>",
                                     "<cac:AdditionalDocumentReference>", "<cbc:ID>1234</cbc:ID>",
                                     "<cbc:IssueDate>2024-02-29</cbc:IssueDate>",
                                     "<cbc:DocumentTypeCode>EkPrm</cbc:DocumentTypeCode>",
                                     "<cbc:DocumentType>WEB</cbc:DocumentType>",
                                     "<cbc:DocumentDescription>Kanal</cbc:DocumentDescription>",
                                     "</cac:AdditionalDocumentReference>",
                                     "<cac:AdditionalDocumentReference>", "<cbc:ID>0</cbc:ID>",
                                     "<cbc:IssueDate>2024-03-01</cbc:IssueDate>",
                                     "<cbc:DocumentTypeCode>SendingType</cbc:DocumentTypeCode>",
                                     "</cac:AdditionalDocumentReference>"}));
  EXPECT_EQ(U.ErrorList()->ToStringList(), QStringList{"Gönderim tipi"});
}

TEST_F(DkUBLTest, AttachedDocument) {
  TEkBelge B;
  B.ID = UUIDValue;
  B.IssueDate = EncodeDate(2024, 1, 2);
  // The content is expected in encoded form already: it goes into the element as given, and the
  // writer does not encode it again.
  B.Value = QStringLiteral("PHhzbC8+");
  B.MimeCode = QStringLiteral("application/xml");
  B.EncodingCode = QStringLiteral("Base64");
  B.CharacterSetCode = QStringLiteral("UTF-8");
  B.FileName = QStringLiteral("ABC2024000000001.xslt");
  B.BelgeTuru = QStringLiteral("XSLT");
  // B lives on the stack, so AddEkBelge may read it but must not take ownership of it.
  U.AddEkBelge(&B);
  EXPECT_EQ(Written(0),
            (QStringList{"<cac:AdditionalDocumentReference>", "<cbc:ID>" + UUIDValue + "</cbc:ID>",
                         "<cbc:IssueDate>2024-01-02</cbc:IssueDate>", "<cbc:DocumentType>XSLT</cbc:DocumentType>",
                         "<cac:Attachment>",
                         "<cbc:EmbeddedDocumentBinaryObject mimeCode=\"application/xml\" encodingCode=\"Base64\" "
                         "characterSetCode=\"UTF-8\" filename=\"ABC2024000000001.xslt\">PHhzbC8+"
                         "</cbc:EmbeddedDocumentBinaryObject>",
                         "</cac:Attachment>", "</cac:AdditionalDocumentReference>"}));
}

TEST_F(DkUBLTest, ValueAndSectionEvents) {
  QStringList Log;
  U.OnAddSection = [&](bool ABefore, const QString &AName, bool AStart) {
    Log << QStringLiteral("S %1 %2 %3").arg(ABefore).arg(AName).arg(AStart);
  };
  // The value and the message come by reference and the attributes as two lists. Changes made in
  // the call before writing therefore go into the line, and the call after writing sees the
  // changed value.
  U.OnAddValue = [&](bool ABefore, const QString &aNode, QString &aValue, TStringList *aNodeIc,
                     TStringList *aNodeIcValue, QString &IsNullErrorMsg) {
    // The three texts are filled in by one call to arg, so a percent sign within a value is not
    // taken for another placeholder.
    Log << QStringLiteral("V %1 %2 %3 %4").arg(ABefore).arg(aNode, aValue, IsNullErrorMsg);
    if (ABefore && aNode == QLatin1String("Name")) {
      aValue = QStringLiteral("Yeni");
      aNodeIc->Add(QStringLiteral("languageID"));
      aNodeIcValue->Add(QStringLiteral("tr"));
    }
    // Giving a message at this point turns an optional value into a required one. Note is empty,
    // so it ends as an error and not as a line.
    if (ABefore && aNode == QLatin1String("Note"))
      IsNullErrorMsg = QStringLiteral("Not gerekli");
  };
  U.AddSection(QStringLiteral("PartyName"), true);
  U.AddValueV(QStringLiteral("Name"), QStringLiteral("Eski"), QString());
  U.AddValueV(QStringLiteral("Note"), QString(), QString());
  EXPECT_EQ(Written(0), (QStringList{"<cac:PartyName>", "<cbc:Name languageID=\"tr\">Yeni</cbc:Name>"}));
  EXPECT_EQ(U.ErrorList()->ToStringList(), QStringList{"Not gerekli"});
  // The second call comes even for Note, which wrote no line, so a handler cannot take it as proof
  // that an element exists. Names arrive without their prefix.
  EXPECT_EQ(Log, (QStringList{"S 1 PartyName 1", "S 0 PartyName 1", "V 1 Name Eski ", "V 0 Name Yeni ",
                              "V 1 Note  ", "V 0 Note  Not gerekli"}));

  Log.clear();
  // Switching the events off stops the changes along with the log: the name stays "Eski" and gets
  // no languageID.
  U.TriggerEvent = false;
  U.AddSection(QStringLiteral("PartyName"), false);
  U.AddValueV(QStringLiteral("Name"), QStringLiteral("Eski"), QString());
  EXPECT_TRUE(Log.isEmpty());
  EXPECT_EQ(Written(2), (QStringList{"</cac:PartyName>", "<cbc:Name>Eski</cbc:Name>"}));
}

TEST_F(DkUBLTest, StepEventsInOrder) {
  QStringList Steps;
  U.OnStepLine = [&](int ALine, const QString &AText) { Steps << QStringLiteral("%1 %2").arg(ALine).arg(AText); };
  UBLTest::FillShape(U, QStringLiteral("ticari"), IT_EDM);
  ASSERT_TRUE(U.XMLHazirla());
  // The numbers and texts belong together, and other tests here rely on step 2 being the point
  // after the header.
  EXPECT_EQ(Steps, (QStringList{"1 begin_xml", "2 after_header", "3 after_data", "4 end_xml"}));
  Steps.clear();
  U.TriggerEvent = false;
  ASSERT_TRUE(U.XMLHazirla());
  EXPECT_TRUE(Steps.isEmpty());
}

TEST_F(DkUBLTest, ScriptEventsSeeAndChangeTheTree) {
  UBLTest::FillShape(U, QStringLiteral("ticari"), IT_EDM);
  U.Fatura()->UUID = UUIDValue;
  U.TriggerEvent = false; // the script events run regardless
  // While TriggerEvent is off this handler is not called. The first build thus gives the count
  // without notes, the second one the count with them.
  U.OnStepLine = [this](int ALine, const QString &) {
    if (ALine == 2) {
      U.AddValueV(QStringLiteral("Note"), QStringLiteral("gizli"), QString());
      U.AddValueV(QStringLiteral("Note"), QStringLiteral("açık & net"), QString());
    }
  };
  int Nodes = 0;
  bool Before = false, After = false;
  U.OnBeforeXML = [&](TObject *Sender) {
    Before = Sender == &U;
  };
  U.OnAddNode = [&](TDkXMLNode *N) {
    ++Nodes;
    // The handler sees the plain value of the node. Hiding it keeps the element out of the output
    // although it was already counted.
    if (N->NodeName == QLatin1String("Note") && N->NodeValue == QLatin1String("gizli"))
      N->SetVisible(false);
  };
  U.OnAfterXML = [&](TObject *) { After = true; };
  ASSERT_TRUE(U.XMLHazirla());
  // TriggerEvent is off: the step event wrote nothing, the script events still ran.
  EXPECT_TRUE(Before);
  EXPECT_TRUE(After);
  // Every element of the document, the root included.
  int Elements = 0;
  {
    // Counts the start tags in the finished text. The comparison yields 0 or 1, which is added for
    // each token read.
    QXmlStreamReader R(U.XMLList()->Text());
    while (!R.atEnd())
      Elements += R.readNext() == QXmlStreamReader::StartElement;
  }
  EXPECT_EQ(Nodes, Elements);

  U.TriggerEvent = true;
  Nodes = 0;
  ASSERT_TRUE(U.XMLHazirla());
  // The hidden note counts as well, because the event comes before the decision about what is
  // written.
  EXPECT_EQ(Nodes, Elements + 2); // and the two notes
  const QString T = U.XMLList()->Text();
  EXPECT_FALSE(T.contains(QLatin1String("gizli")));
  // The text has passed through the tree and back, and the ampersand is still escaped exactly
  // once.
  EXPECT_GE(IndexOfLine(U.XMLList(), QStringLiteral("<cbc:Note>açık &amp; net</cbc:Note>")), 0);
  EXPECT_EQ(U.XMLList()->Get(1), InvoiceRootStart);
  EXPECT_TRUE(WellFormed(T));
  EXPECT_TRUE(OneElementPerLine(U.XMLList()));
}

TEST_F(DkUBLTest, FailingScriptEventRaisesItsMessage) {
  U.Fatura()->UUID = UUIDValue;
  // The handler's own text, "script", does not reach the caller. The build raises its general
  // message instead, so the cause has to be noted inside the handler if it is needed.
  U.OnAddNode = [](TDkXMLNode *) { throw Exception(QStringLiteral("script")); };
  try {
    U.XMLHazirla();
    FAIL() << "no exception";
  } catch (const Exception &E) {
    EXPECT_EQ(E.Message, QStringLiteral("e-Fatura scripti çalıştırılırken bazı hatalar meydana geldi."));
  }
  // With a message collected as well, the failed build leaves no text behind.
  U.Fatura()->UUID.clear();
  EXPECT_THROW(U.XMLHazirla(), Exception);
  EXPECT_EQ(U.XMLList()->Count(), 0);
}

TEST_F(DkUBLTest, TemizleAndErrorCodes) {
  EXPECT_FALSE(U.FindError(ecIstisnaFaturasi));
  U.AddError(QStringLiteral("Fatura tipi \"İstisna Faturası\" olarak seçilmelidir!"), ecIstisnaFaturasi);
  // A blank message is ignored, which is why the count below is 1 and not 2.
  U.AddError(QStringLiteral("  "));
  U.ErrorCodeList()->Add(QStringLiteral("x"));
  EXPECT_EQ(U.ErrorList()->Count(), 1);
  EXPECT_TRUE(U.FindError(ecIstisnaFaturasi));
  EXPECT_TRUE(U.FindError(ecNone)); // the unreadable entry counts as 0

  TFatura *Old = U.Fatura();
  U.Fatura()->FATURA_NO = QStringLiteral("ABC");
  TFaturaHareket *H = U.AddFaturaHareket();
  EXPECT_EQ(H->SIRA, QStringLiteral("0"));
  // Lines can come from AddFaturaHareket or be added to the list directly. Both ways fill the same
  // list, hence the count of two.
  U.FaturaHareketleri()->Add(new TFaturaHareket);
  EXPECT_EQ(U.FaturaHareketleri()->Count(), 2);
  // Clears the messages and codes and the invoice as well, so it must not be called between
  // filling the model and building.
  U.Temizle();
  EXPECT_EQ(U.FaturaHareketleri()->Count(), 0);
  EXPECT_EQ(U.ErrorList()->Count(), 0);
  EXPECT_EQ(U.ErrorCodeList()->Count(), 0);
  EXPECT_TRUE(U.Fatura()->FATURA_NO.isEmpty());
  (void)Old;
}

TEST_F(DkUBLTest, ReplacingTheModelHandsTheOldOneBack) {
  UBLTest::FillShape(U, QStringLiteral("ticari"), IT_EDM);
  // Takes over the old invoice while the writer still uses it. This works because SetFatura hands
  // the old object back to the caller and does not delete it.
  std::unique_ptr<TFatura> Old(U.Fatura());
  TDkUBL V;
  UBLTest::FillShape(V, QStringLiteral("earsiv"), IT_EDM);
  TFatura *New = V.Fatura();
  // This has to come before U receives the invoice. Otherwise both writers would own the same
  // object and it would be freed twice.
  V.SetFatura(new TFatura); // V hands its invoice over
  U.SetFatura(New);
  EXPECT_EQ(U.Fatura(), New);
  ASSERT_TRUE(U.XMLHazirla()) << U.ErrorList()->Text().toStdString();
  EXPECT_GE(IndexOfLine(U.XMLList(), QStringLiteral("<cbc:ProfileID>EARSIVFATURA</cbc:ProfileID>")), 0);
  EXPECT_EQ(Old->EFATURA_TURU, 1); // the old one is the caller's, untouched
}

TEST_F(DkUBLTest, CodeListsFromTheTemplate) {
  // A template file that does not exist raises no error: the integrator is still set and the code
  // lists stay inactive. With an inactive list a code cannot be checked, so KodGecerli accepts
  // whatever it is given.
  U.SetComponent(Testing::Home() + QStringLiteral("yok.xml"), -1, IT_QNB);
  EXPECT_EQ(U.IntegratorType(), IT_QNB);
  EXPECT_FALSE(U.IstisnaKodlari()->Active());
  EXPECT_TRUE(TDkUBL::KodGecerli(U.IstisnaKodlari(), QStringLiteral("kod"), QStringLiteral("herhangi")));

  const QString File = Testing::Home() + QStringLiteral("sablon.xml");
  {
    // The block closes the file, and so writes out its buffer, before SetComponent reads it.
    QFile F(File);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(R"(<sablon><kodlar>
<ERP_kismiTevkifatUygulananIslemTurleri><t><kod>601</kod><ad>YAPIM İŞLERİ</ad></t></ERP_kismiTevkifatUygulananIslemTurleri>
<ERP_tumIstisnalar><i><kod>301</kod></i><i><kod>351</kod></i></ERP_tumIstisnalar>
<ERP_ihracKayitliIstisnalar><i><kod>701</kod></i></ERP_ihracKayitliIstisnalar>
<ozel_matrah_kodlari><o><kodu>801</kodu></o></ozel_matrah_kodlari>
<evrenselKesintiKodlari><e><kodu>0003</kodu><adi>GV STOPAJI</adi></e></evrenselKesintiKodlari>
</kodlar></sablon>)");
  }
  U.SetComponent(File, -1, IT_EDM);
  EXPECT_EQ(U.IntegratorType(), IT_EDM);
  EXPECT_TRUE(TDkUBL::KodGecerli(U.IstisnaKodlari(), QStringLiteral("kod"), QStringLiteral("351")));
  EXPECT_FALSE(TDkUBL::KodGecerli(U.IstisnaKodlari(), QStringLiteral("kod"), QStringLiteral("701")));
  // The lists do not name their code field alike, some use "kod" and others "kodu", so the caller
  // has to pass the name that fits the list.
  EXPECT_TRUE(TDkUBL::KodGecerli(U.OzelMatrahKodlari(), QStringLiteral("kodu"), QStringLiteral("801")));
  // An ASSERT, since the next line reads the description from the current record of the same list.
  ASSERT_TRUE(TDkUBL::KodGecerli(U.TevkifatKodlari(), QStringLiteral("kod"), QStringLiteral("601")));
  EXPECT_EQ(U.TevkifatKodlari()->FieldByName(QStringLiteral("ad"))->AsString(), QStringLiteral("YAPIM İŞLERİ"));
  ASSERT_TRUE(TDkUBL::KodGecerli(U.StopajKodlari(), QStringLiteral("kodu"), QStringLiteral("0003")));
  EXPECT_EQ(U.StopajKodlari()->FieldByName(QStringLiteral("adi"))->AsString(), QStringLiteral("GV STOPAJI"));

  // The same file with 1 as second argument swaps the exemption list: 701 is now accepted and 351
  // refused, the reverse of before. The lists are exchanged, not merged.
  U.SetComponent(File, 1, IT_EDM); // export-registered: its own exemption list
  EXPECT_TRUE(TDkUBL::KodGecerli(U.IstisnaKodlari(), QStringLiteral("kod"), QStringLiteral("701")));
  EXPECT_FALSE(TDkUBL::KodGecerli(U.IstisnaKodlari(), QStringLiteral("kod"), QStringLiteral("351")));
}
