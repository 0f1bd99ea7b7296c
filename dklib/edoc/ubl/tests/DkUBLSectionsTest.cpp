/*
 * Exercises TDkUBL, which turns an invoice object into UBL XML text, over a set of named invoice
 * shapes and integrator kinds. A case fills the component with FillShape, changes a few fields,
 * runs XMLHazirla and then inspects either the error list or the XML. The two document-wide suites
 * hand complete texts to AsExpected, to the order check and to schema validation. The
 * fixture-based tests go through Build, which parses the text into Doc and Root, and then read
 * single values by element path. Changes must come after FillShape and before the build, and Root
 * shows only the last document that was parsed.
 */
#include "dklib/edoc/ubl/DkUBL.h"
#include "dklib/edoc/ubl/DkUBLSiralamaU.h"
#include "dklib/edoc/ubl/tests/UBLTestInvoices.h"
#include "dklib/edoc/ubl/tests/UBLTestXml.h"
#include "platform/db/MemData.h"
#include "platform/rtl/SysUtils.h"
#include "testing/TestHome.h"

#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace DkEGenelU;
using namespace DkUBL;

using namespace UBLTest;

namespace {

// The enum value is used directly as the array index with no bounds check, so the names must stay
// in the numeric order of TEF_IntegratorType, and a new kind needs its name here before a test
// uses it. The result becomes part of the case names given to WriteSample and AsExpected, so
// changing a word renames documents.
const char *KindName(TEF_IntegratorType AKind) {
  static const char *const Names[] = {"yok", "dtp", "edm", "izibiz", "qnb", "super"};
  return Names[AKind];
}


// Collects the text of every element At finds for the path, or an empty list when nothing matches.
// Comparing the whole list lets one expectation check number, order and content together, which
// Text in the fixture cannot do because it stops at the first match.
QStringList Texts(const QDomElement &AFrom, const QString &APath) {
  QStringList R;
  for (const QDomElement &E : At(AFrom, APath))
    R << E.text();
  return R;
}

// Walks the direct child elements only, so text nodes and deeper levels do not appear. The names
// keep their prefix, as in "cbc:ID", and repeated elements appear once per occurrence, which lets
// callers use indexes and the list size to check positions.
QStringList ChildNames(const QDomElement &E) {
  QStringList R;
  for (QDomElement C = E.firstChildElement(); !C.isNull(); C = C.nextSiblingElement())
    R << C.tagName();
  return R;
}

// Every element with an order table has its children in table order, unlisted ones last.
::testing::AssertionResult InSchemaOrder(const QDomElement &E, const TSiralamaSet &ASet) {
  // A null table means that the children of this element are not ranked. That holds for
  // ext:UBLExtensions by choice and for tags FindSortList does not know. The recursion further
  // down still visits their children, so an ordered element nested inside is checked all the same.
  const TSiralama *T = E.tagName() == QLatin1String("ext:UBLExtensions") ? nullptr : ASet.FindSortList(E.tagName());
  if (T) {
    int Last = -1;
    for (QDomElement C = E.firstChildElement(); !C.isNull(); C = C.nextSiblingElement()) {
      // The tables are keyed by local name. For "cbc:ID" the colon is at 3, so mid(4) gives "ID";
      // without a colon indexOf returns -1 and mid(0) keeps the whole name.
      const QString Local = C.tagName().mid(C.tagName().indexOf(QLatin1Char(':')) + 1);
      // A child without a prefix counts as unlisted even if its bare name is in the table.
      const int R = C.tagName().contains(QLatin1Char(':')) ? T->Rank(Local) : -1;
      // Unlisted children get the highest possible rank, which is what forces them to the end:
      // ranks 0, 2, 2, unlisted pass, while unlisted followed by 2 fails because 2 is below
      // INT_MAX. Equal ranks are accepted, so an element may repeat.
      const int Rank = R < 0 ? INT_MAX : R;
      if (Rank < Last)
        return ::testing::AssertionFailure() << C.tagName().toStdString() << " out of order in "
                                             << E.tagName().toStdString();
      Last = Rank;
    }
  }
  // Depth-first over the whole tree. The first failure is handed straight up, so the message names
  // one misplaced child and its parent, not all of them.
  for (QDomElement C = E.firstChildElement(); !C.isNull(); C = C.nextSiblingElement())
    if (auto R = InSchemaOrder(C, ASet); !R)
      return R;
  return ::testing::AssertionSuccess();
}

// GoogleTest creates a new fixture object for each TEST_F, so U starts fresh in each test. Within
// one test the same U is filled and built repeatedly, and a change made after FillShape stays in
// force for later builds until the shape is filled again.
class UBLSections : public ::testing::Test {
protected:
  TDkUBL U;
  QDomDocument Doc;
  // A handle into the tree held by Doc, not a copy, so it has to be taken again after each
  // setContent. If XMLHazirla fails, Build returns before touching it and it still shows the
  // previous document; that is why tests guard Build with ASSERT_TRUE before reading elements.
  QDomElement Root;
  // Numbers the unnamed builds of one test. It is raised only when Build gets no sample name, so a
  // named build does not use up a number.
  int FBuilds = 0;

  // Builds and parses the document; False with the messages on a failed build.
  ::testing::AssertionResult Build(const QString &ASample = QString()) {
    // The collected messages become the assertion text, so a build that was meant to succeed
    // reports why it did not.
    if (!U.XMLHazirla())
      return ::testing::AssertionFailure() << U.ErrorList()->Text().toStdString();
    const QString Text = U.XMLList()->Text();
    // Checked before parsing because the result of setContent below is not looked at.
    if (auto W = WellFormed(Text); !W)
      return W;
    Doc.setContent(Text);
    Root = Doc.documentElement();
    // Every document built goes to the sample folder, named after the case.
    const auto *Info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The second unnamed build in LineDetails, for instance, would be "LineDetails_2". The number
    // depends on the order of the calls, so inserting a Build in the middle of a test shifts the
    // names of all later ones, and with them the names that AsExpected receives.
    const QString Name =
        ASample.isEmpty() ? QStringLiteral("%1_%2").arg(QString::fromLatin1(Info->name())).arg(++FBuilds) : ASample;
    // Written before the comparison, so the sample is there to look at when AsExpected fails.
    WriteSample(Name, Text);
    return AsExpected(Name, Text);
  }
  QString Text(const QString &APath) const {
    const QStringList T = Texts(Root, APath);
    return T.isEmpty() ? QStringLiteral("<none>") : T.first();
  }
  QString Attr(const QString &APath, const QString &AName) const {
    const auto L = At(Root, APath);
    return L.isEmpty() ? QStringLiteral("<none>") : L.first().attribute(AName, QStringLiteral("<none>"));
  }
  // Tests for presence only; other messages may be in the list too. Tests that must rule out extra
  // messages compare ToStringList with the full expected list instead.
  bool HasMessage(const QString &AMessage) const { return U.ErrorList()->IndexOf(AMessage) >= 0; }
  // Requires a filled shape with at least one line. The tests call it again after each FillShape
  // and do not hold the pointer across fills.
  TFaturaHareket *Line0() const { return U.FaturaHareketleri()->Items(0); }
  // The first tax of the first line. The tests change its rate and exemption code, so they depend
  // on the shapes putting the VAT entry at index 0.
  TVergi *Vat0() const { return Line0()->VERGILER[0]; }
};

// What DTP writes beyond the schema, asserted and then taken out of the text.
QString WithoutDtpExtras(const QString &AText, bool AExport) {
  // Positions are checked on the parsed tree, but the removal works on the raw text, so everything
  // apart from the extras reaches the validator exactly as it was written.
  QDomDocument D;
  D.setContent(AText);
  const QDomElement R = D.documentElement();
  const bool CreditNote = R.tagName() == QLatin1String("CreditNote");
  // Both the document's own tax totals and those inside the invoice lines carry the mark, so both
  // sets are gathered before the check.
  QList<QDomElement> Totals = At(R, QStringLiteral("cac:TaxTotal"));
  Totals << At(R, QStringLiteral("cac:InvoiceLine/cac:TaxTotal"));
  for (const QDomElement &T : Totals) {
    if (CreditNote)
      continue;
    // The mark has to be the last child of the total and hold "false", which is also the only form
    // the removal pattern below matches.
    EXPECT_EQ(ChildNames(T).last(), QStringLiteral("cbc:Withholding"));
    EXPECT_EQ(T.lastChildElement().text(), QStringLiteral("false"));
  }
  if (!CreditNote) {
    EXPECT_EQ(ChildNames(R).last(), QStringLiteral("cac:Options"));
    // Options must be the last child of the root, with the invoice lines in one block directly
    // before it. With 20 children and 3 lines the first line is at index 16, and 16 + 3 equals 20
    // - 1; any element in between breaks the equation.
    EXPECT_EQ(ChildNames(R).indexOf(QStringLiteral("cac:InvoiceLine")) + At(R, QStringLiteral("cac:InvoiceLine")).size(),
              ChildNames(R).size() - 1);
  } else {
    EXPECT_TRUE(At(R, QStringLiteral("cac:Options")).isEmpty());
  }
  QString T = AText;
  // The trailing whitespace goes with the element, so no blank line is left behind. In a credit
  // note neither this nor the next pattern finds anything to remove.
  T.remove(QRegularExpression(QStringLiteral("<cbc:Withholding>false</cbc:Withholding>\\s*")));
  // The dot must also match line breaks because the block spans several lines. The match is greedy
  // and runs to the last closing tag, which suits a single block at the end of the document.
  T.remove(QRegularExpression(QStringLiteral("<cac:Options>.*</cac:Options>\\s*"),
                              QRegularExpression::DotMatchesEverythingOption));
  // For an export the buyer's tax scheme holds a bare type code where cac:TaxScheme would stand.
  // The two expectations pin that form before it is cut out.
  if (AExport) {
    const QString Path = QStringLiteral("cac:BuyerCustomerParty/cac:Party/cac:PartyTaxScheme");
    EXPECT_EQ(Texts(R, Path + QStringLiteral("/cbc:TaxTypeCode")), QStringList{"VAT"});
    EXPECT_TRUE(At(R, Path + QStringLiteral("/cac:TaxScheme")).isEmpty());
    // Matches only a PartyTaxScheme whose entire content is the VAT type code. The schemes of
    // other parties, which contain cac:TaxScheme, therefore stay in the text and are still
    // validated.
    static const QRegularExpression Scheme(
        QStringLiteral("<cac:PartyTaxScheme>\\s*<cbc:TaxTypeCode>VAT</cbc:TaxTypeCode>\\s*</cac:PartyTaxScheme>\\s*"));
    T.remove(Scheme);
  }
  return T;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Documents as written before

TEST(UBLDocuments, EveryShapeForEveryIntegratorAsExpected) {
  // One component builds all the combinations in turn, so a value left over from an earlier shape
  // or integrator would show up as a difference in a later document.
  TDkUBL U;
  for (const QString &Shape : ShapeNames())
    for (TEF_IntegratorType Kind : {IT_None, IT_DTP, IT_EDM, IT_IZIBIZ, IT_QNB, IT_SUPER}) {
      const QString Name = Shape + QLatin1Char('_') + QLatin1String(KindName(Kind));
      FillShape(U, Shape, Kind);
      ASSERT_TRUE(U.XMLHazirla()) << Name.toStdString() << ": " << U.ErrorList()->Text().toStdString();
      // Kept as the reference for the second build of the same data; the comparisons below are
      // against this text and not only against AsExpected.
      const QString Direct = U.XMLList()->Text();
      EXPECT_TRUE(AsExpected(Name, Direct));
      // A step event makes the build write in its own order and sort afterwards: the
      // same document.
      U.OnStepLine = [](int, const QString &) {};
      ASSERT_TRUE(U.XMLHazirla()) << Name.toStdString();
      EXPECT_EQ(U.XMLList()->Text(), Direct) << Name.toStdString();
      // GetXML is held to the same text without the whitespace at its ends.
      EXPECT_EQ(U.GetXML(), Trim(Direct)) << Name.toStdString();
      // The handler has to be removed again, or the first build of the next combination would no
      // longer take the direct route and the comparison would set the sorted route against itself.
      U.OnStepLine = nullptr;
    }
}

// ---------------------------------------------------------------------------------------
// Schema

TEST(UBLSchema, EveryShapeValidatesForEveryIntegrator) {
  UBL_SKIP_WITHOUT_SCHEMAS();
  // Documents are gathered by schema and validated together after the loops. The case name is the
  // key, so an error can be traced back to its shape and integrator.
  QMap<QString, QString> Invoices, CreditNotes;
  TDkUBL U;
  // IT_QNB is not among the kinds here. Its invoice is written without the document's cbc:ID, and
  // the next test pins the single schema error that follows from this.
  for (const QString &Shape : ShapeNames())
    for (TEF_IntegratorType Kind : {IT_None, IT_DTP, IT_EDM, IT_IZIBIZ, IT_SUPER}) {
      const QString Name = Shape + QLatin1Char('_') + QLatin1String(KindName(Kind));
      FillShape(U, Shape, Kind);
      ASSERT_TRUE(U.XMLHazirla()) << Name.toStdString() << ": " << U.ErrorList()->Text().toStdString();
      const QString Text = U.XMLList()->Text();
      WriteSample(Name, Text);
      QDomDocument D;
      ASSERT_TRUE(D.setContent(Text)) << Name.toStdString();
      // The value 3 selects the producer receipt, whose root is CreditNote; it decides both the
      // order table and the schema used for the document.
      const bool CreditNote = U.Fatura()->EFATURA_TURU == 3;
      EXPECT_TRUE(InSchemaOrder(D.documentElement(), CreditNote ? TSiralamaSet::CreditNote() : TSiralamaSet::Invoice()))
          << Name.toStdString();
      // The order check above runs on the full text, while the schema gets a copy. Only for DTP is
      // that copy reduced by the extras, and the export shape has one more to take out.
      QString Checked = Text;
      if (Kind == IT_DTP) {
        // The expectations inside WithoutDtpExtras do not know which document they look at, so the
        // trace adds the case name to their failures.
        SCOPED_TRACE(Name.toStdString());
        Checked = WithoutDtpExtras(Text, Shape == QLatin1String("ihracat"));
      }
      (CreditNote ? CreditNotes : Invoices).insert(Name, WithPlaceholder(Checked));
    }
  // Validate returns its messages per document name, and an empty list means the document is
  // valid. The loop reports every invalid document instead of stopping at the first.
  for (const auto &[Docs, Xsd] : {std::pair{&Invoices, "UBL-Invoice-2.1.xsd"}, {&CreditNotes, "UBL-CreditNote-2.1.xsd"}}) {
    const auto Errors = Validate(*Docs, QString::fromLatin1(Xsd));
    for (auto It = Errors.begin(); It != Errors.end(); ++It)
      EXPECT_TRUE(It.value().isEmpty()) << It.key().toStdString() << ":\n" << It.value().join('\n').toStdString();
  }
}

// Pins documents that are known not to fit the schema. Each must still build, match AsExpected and
// pass the order check, and then give exactly one validation error that names the element of its
// case. An additional schema error in one of them is therefore noticed.
TEST(UBLSchema, ShapesOutsideTheSchemaFailOnTheirElementOnly) {
  UBL_SKIP_WITHOUT_SCHEMAS();
  TDkUBL U;
  struct {
    const char *Name, *Shape;
    TEF_IntegratorType Kind;
    std::function<void(TDkUBL &)> Change;
    const char *Element; // the one element xmllint names
  } Cases[] = {
      {"qnb_ticari", "ticari", IT_QNB, [](TDkUBL &) {}, "CommonBasicComponents-2}ID"},
      {"mustahsil_tevkifatli", "mustahsil", IT_EDM,
       [](TDkUBL &A) {
         TFaturaHareket *H = A.FaturaHareketleri()->Items(0);
         // The line's withholding total depends on this rate: at 0 it is not written at all, as
         // WithholdingLines shows, and the case would lose its schema error.
         H->TEVKIFAT_ORANI = 50;
         auto *V = H->VERGILER.Add(new TVergi);
         V->KDV_GRUBU = KG_Tevkifat;
         V->VERGIKODU = QStringLiteral("601");
         V->VERGIADI = QStringLiteral("YAPIM İŞLERİ");
         V->TUTAR = 10;
       },
       "WithholdingTaxTotal"},
      {"tevkifat_iade_iki_fatura", "tevkifat_iade", IT_EDM,
       [](TDkUBL &A) {
         // The shape already brings one returned invoice, so this entry makes a second
         // InvoiceDocumentReference, and that is the element the error must name.
         auto *I = A.Fatura()->TEVKIFAT_IADE.Add(new TTevkifatIade);
         I->EVRAK_NO = QStringLiteral("ABC2024000000098");
         I->TARIHI = EncodeDate(2024, 2, 21);
       },
       "InvoiceDocumentReference"},
  };
  QMap<QString, QString> Invoices, CreditNotes;
  // Validation happens after the loop, when the case struct is no longer at hand, so the expected
  // element is looked up again by case name.
  QMap<QString, QString> Expected;
  for (const auto &C : Cases) {
    FillShape(U, QString::fromLatin1(C.Shape), C.Kind);
    C.Change(U);
    ASSERT_TRUE(U.XMLHazirla()) << C.Name << ": " << U.ErrorList()->Text().toStdString();
    const QString Text = U.XMLList()->Text();
    WriteSample(QString::fromLatin1(C.Name), Text);
    EXPECT_TRUE(AsExpected(QString::fromLatin1(C.Name), Text));
    QDomDocument D;
    ASSERT_TRUE(D.setContent(Text));
    const bool CreditNote = U.Fatura()->EFATURA_TURU == 3;
    EXPECT_TRUE(InSchemaOrder(D.documentElement(), CreditNote ? TSiralamaSet::CreditNote() : TSiralamaSet::Invoice()))
        << C.Name;
    (CreditNote ? CreditNotes : Invoices).insert(QString::fromLatin1(C.Name), WithPlaceholder(Text));
    Expected.insert(QString::fromLatin1(C.Name), QString::fromLatin1(C.Element));
  }
  for (const auto &[Docs, Xsd] : {std::pair{&Invoices, "UBL-Invoice-2.1.xsd"}, {&CreditNotes, "UBL-CreditNote-2.1.xsd"}}) {
    const auto Errors = Validate(*Docs, QString::fromLatin1(Xsd));
    for (auto It = Errors.begin(); It != Errors.end(); ++It) {
      // Checking the number as well as the content matters: two errors on the same element would
      // pass the content check alone.
      EXPECT_EQ(It.value().size(), 1) << It.key().toStdString() << ":\n" << It.value().join('\n').toStdString();
      for (const QString &E : It.value())
        EXPECT_TRUE(E.contains(Expected.value(It.key()))) << It.key().toStdString() << ": " << E.toStdString();
    }
  }
}

// ---------------------------------------------------------------------------------------
// Header

TEST_F(UBLSections, IzibizEArchiveHotelInvoice) {
  FillShape(U, QStringLiteral("earsiv"), IT_IZIBIZ);
  ASSERT_TRUE(Build());
  EXPECT_EQ(Text("cbc:ProfileID"), QStringLiteral("EARSIVFATURA"));
  EXPECT_EQ(Text("cbc:ID"), QStringLiteral("ABC2024000000001"));
  // The expectations inside the loop run only if a reference with the right code turns up. These
  // flags make the test fail when such a reference is missing altogether.
  bool Sending = false, InvoiceID = false;
  for (const QDomElement &R : At(Root, QStringLiteral("cac:AdditionalDocumentReference"))) {
    const QString Code = R.firstChildElement(QStringLiteral("cbc:DocumentTypeCode")).text();
    const QString Id = R.firstChildElement(QStringLiteral("cbc:ID")).text();
    const QString Type = R.firstChildElement(QStringLiteral("cbc:DocumentType")).text();
    if (Code == QLatin1String("SendingType")) {
      Sending = true;
      EXPECT_EQ(Id, QStringLiteral("0"));
      EXPECT_EQ(Type, QStringLiteral("ELEKTRONIK"));
      EXPECT_EQ(R.firstChildElement(QStringLiteral("cbc:IssueDate")).text(), QStringLiteral("2024-03-01"));
    } else if (Code == QLatin1String("EkPrm")) {
      // The invoice number travels as a named parameter: the description holds the name
      // "InvoiceID" and the document type holds the value, while the ID is the fixed "1234".
      InvoiceID = true;
      EXPECT_EQ(Id, QStringLiteral("1234"));
      EXPECT_EQ(Type, QStringLiteral("ABC2024000000001"));
      EXPECT_EQ(R.firstChildElement(QStringLiteral("cbc:DocumentDescription")).text(), QStringLiteral("InvoiceID"));
    }
  }
  EXPECT_TRUE(Sending);
  EXPECT_TRUE(InvoiceID);
  EXPECT_EQ(Text("cac:Signature/cbc:ID"), QStringLiteral("4840847211"));
  EXPECT_EQ(Attr("cac:Signature/cbc:ID", "schemeID"), QStringLiteral("VKN_TCKN"));
  EXPECT_EQ(Text("cac:Signature/cac:SignatoryParty/cac:PartyIdentification/cbc:ID"), QStringLiteral("4840847211"));
  EXPECT_EQ(Text("cac:Signature/cac:DigitalSignatureAttachment/cac:ExternalReference/cbc:URI"),
            QStringLiteral("#Signature"));

  // A value of blanks counts as no signing company, so the whole signature element disappears
  // instead of being written with an empty ID.
  U.ImzaliyacakFirmaVKN = QStringLiteral("  ");
  ASSERT_TRUE(Build());
  EXPECT_TRUE(At(Root, QStringLiteral("cac:Signature")).isEmpty());

  // Switches the sending type from ELEKTRONIK to KAGIT. The blank signing company from the step
  // before is still in force.
  U.Fatura()->EFATURA_GONDERIM_TURU = 1;
  ASSERT_TRUE(Build());
  EXPECT_EQ(Texts(Root, QStringLiteral("cac:AdditionalDocumentReference/cbc:DocumentType")).count("KAGIT"), 1);
}

TEST_F(UBLSections, InvoiceIDAndEmptyElementsByIntegrator) {
  // Each row gives the number on the invoice and the number expected in the XML. EDM and SUPER
  // write ABC2009123456789 whatever the invoice holds, QNB writes no ID, and DTP leaves the
  // element out when the number is empty.
  struct {
    TEF_IntegratorType Kind;
    const char *FaturaNo;
    const char *ID; // nullptr: no ID element
    bool EmptyElements;
  } Cases[] = {
      {IT_None, "ABC2024000000001", "ABC2024000000001", false}, {IT_DTP, "ABC2024000000001", "ABC2024000000001", false},
      {IT_DTP, "", nullptr, false},                              {IT_EDM, "ABC2024000000001", "ABC2009123456789", true},
      {IT_IZIBIZ, "ABC2024000000001", "ABC2024000000001", false}, {IT_QNB, "ABC2024000000001", nullptr, true},
      {IT_SUPER, "ABC2024000000001", "ABC2009123456789", false},  {IT_SUPER, "", "ABC2009123456789", false},
  };
  for (const auto &C : Cases) {
    SCOPED_TRACE(KindName(C.Kind));
    FillShape(U, QStringLiteral("ticari"), C.Kind);
    U.Fatura()->FATURA_NO = QString::fromLatin1(C.FaturaNo);
    ASSERT_TRUE(Build());
    // Comparing the full list proves that the root has exactly one ID, or none, and not merely
    // that the first one is right.
    EXPECT_EQ(Texts(Root, QStringLiteral("cbc:ID")), C.ID ? QStringList{C.ID} : QStringList{});
    // The supplier has no fax number.
    EXPECT_EQ(U.XMLList()->IndexOf(QStringLiteral("<cbc:Telefax></cbc:Telefax>")) >= 0, C.EmptyElements);
    // The parsed tree cannot tell an open and close pair from a self-closing tag, so the text form
    // is checked above and the number of elements here.
    EXPECT_EQ(At(Root, QStringLiteral("cac:AccountingSupplierParty/cac:Party/cac:Contact/cbc:Telefax")).size(),
              C.EmptyElements ? 1 : 0);
  }
}

TEST_F(UBLSections, PublicBodyInTheBasicScenario) {
  FillShape(U, QStringLiteral("kamu"), IT_EDM);
  // The grouping blanks must vanish: "TR33 0001 ..." is expected as TR330001000000000000000001.
  U.Fatura()->BANKA_HESAP3 = QStringLiteral("TR33 0001 0000 0000 0000 0000 01");
  // A blank account gets no PaymentMeans, and account 3 moves up behind the one the shape
  // supplies. Two entries are therefore expected, not three.
  U.Fatura()->BANKA_HESAP2 = QStringLiteral("   ");
  // Building under an explicit name leaves the counter alone, so the second build of this test is
  // numbered 1.
  ASSERT_TRUE(Build(QStringLiteral("kamu_iki_hesap")));
  EXPECT_EQ(Text("cbc:ProfileID"), QStringLiteral("KAMU"));
  EXPECT_EQ(Texts(Root, QStringLiteral("cac:PaymentMeans/cbc:PaymentMeansCode")), (QStringList{"30", "30"}));
  EXPECT_EQ(Texts(Root, QStringLiteral("cac:PaymentMeans/cac:PayeeFinancialAccount/cbc:ID")),
            (QStringList{"TR120006200000000012345678", "TR330001000000000000000001"}));
  EXPECT_EQ(Texts(Root, QStringLiteral("cac:PaymentMeans/cac:PayeeFinancialAccount/cbc:CurrencyCode")),
            (QStringList{"TRY", "TRY"}));
  // The spending unit buys; the accounting customer stays the buyer.
  EXPECT_EQ(Text("cac:BuyerCustomerParty/cac:Party/cac:PartyIdentification/cbc:ID"), QStringLiteral("2222222222"));
  EXPECT_EQ(Attr("cac:BuyerCustomerParty/cac:Party/cac:PartyIdentification/cbc:ID", "schemeID"), QStringLiteral("VKN"));
  EXPECT_EQ(Text("cac:BuyerCustomerParty/cac:Party/cac:PartyName/cbc:Name"), QStringLiteral("Gezi Turizm Ltd. Şti."));
  EXPECT_EQ(Text("cac:BuyerCustomerParty/cac:Party/cac:PostalAddress/cbc:CityName"), QStringLiteral("İstanbul"));
  EXPECT_EQ(Text("cac:AccountingCustomerParty/cac:Party/cac:PartyIdentification/cbc:ID"), QStringLiteral("9876543210"));

  // A public body in the commercial scenario keeps its profile and gets no accounts.
  U.Fatura()->SENARYO = 2;
  ASSERT_TRUE(Build());
  EXPECT_EQ(Text("cbc:ProfileID"), QStringLiteral("TICARIFATURA"));
  EXPECT_TRUE(At(Root, QStringLiteral("cac:PaymentMeans")).isEmpty());
  EXPECT_TRUE(At(Root, QStringLiteral("cac:BuyerCustomerParty")).isEmpty());
}

TEST_F(UBLSections, HeaderMessages) {
  // Messages are compared as whole texts, so these strings must keep the exact wording and
  // spelling that the component produces.
  const QString Return = QStringLiteral("Fatura - İade faturalarında senaryo \"Temel Fatura\" olmalıdır!");
  const QString Sgk = QStringLiteral("SGK ya kesilen faturalar E-Fatura olmalıdır!");
  const QString NoLines = QStringLiteral("Fatura Hareket - Hareket Sayısı");
  const QString ExportType = QStringLiteral("Fatura - Fatura Tipi \"İstisna\" olmalıdır!");
  const QString Template = QStringLiteral("İhracat faturlarında şablon kodu olması zorunludur!");
  // Several rows make the same change to different shapes. A purchase return is refused for
  // "ticari" but accepted once SENARYO is 1, and also for "kamu" and "earsiv". Payment type 97
  // additionally demands a description, which the shape does not give.
  struct {
    const char *Shape;
    std::function<void(TFatura *, TDkUBL &)> Change;
    QString Message; // empty: the build succeeds
  } Cases[] = {
      {"ticari", [](TFatura *F, TDkUBL &) { F->FATURA_DURUMU = ftAlisIade; }, Return},
      {"ticari", [](TFatura *F, TDkUBL &) { F->FATURA_DURUMU = ftAlisIade; F->SENARYO = 1; }, QString()},
      // The check sees the basic profile before it turns into the public body's.
      {"kamu", [](TFatura *F, TDkUBL &) { F->FATURA_DURUMU = ftAlisIade; }, QString()},
      {"earsiv", [](TFatura *F, TDkUBL &) { F->FATURA_DURUMU = ftAlisIade; }, QString()},
      {"sgk", [](TFatura *F, TDkUBL &) { F->EFATURA_TURU = 2; }, Sgk},
      {"sgk", [](TFatura *F, TDkUBL &) { F->SGK_FATURA_TIPI.clear(); }, QStringLiteral("Fatura - SGK İlave Fatura Tipi")},
      {"sgk", [](TFatura *F, TDkUBL &) { F->SGK_DONEM_BTS = 0; }, QStringLiteral("Fatura - Dönem Bitiş Tarihi")},
      {"ticari", [](TFatura *, TDkUBL &A) { A.FaturaHareketleri()->Clear(); }, NoLines},
      {"ticari", [](TFatura *F, TDkUBL &) { F->FATURA_TARIHI = 0; }, QStringLiteral("Fatura - Tarihi")},
      {"ihracat", [](TFatura *F, TDkUBL &) { F->EFATURA_TIPI = EFT_Satis; }, ExportType},
      {"yolcuberaber", [](TFatura *F, TDkUBL &) { F->EFATURA_TIPI = EFT_Tevkifat; }, ExportType},
      {"ihracat", [](TFatura *F, TDkUBL &) { F->SABLONKODU = QStringLiteral("  "); }, Template},
      {"earsiv_internet", [](TFatura *F, TDkUBL &) { F->VADE_TARIHI = 0; }, QStringLiteral("Fatura - Vadesi")},
      {"earsiv_internet", [](TFatura *F, TDkUBL &) { F->ODEME_TURU = 0; }, QStringLiteral("Fatura - Ödeme Türü")},
      {"earsiv_internet", [](TFatura *F, TDkUBL &) { F->ODEME_ARACI_FIRMA.clear(); },
       QStringLiteral("Fatura - Aracı Firma")},
      {"earsiv_internet", [](TFatura *F, TDkUBL &) { F->ODEME_TURU = 97; },
       QStringLiteral("Fatura - Ödeme Türü Diğer")},
  };
  for (const auto &C : Cases) {
    SCOPED_TRACE((QLatin1String(C.Shape) + QLatin1Char(' ') + C.Message).toStdString());
    FillShape(U, QString::fromLatin1(C.Shape), IT_EDM);
    C.Change(U.Fatura(), U);
    // XMLHazirla is called directly because most rows are meant to fail, and because only the
    // messages matter here, no sample is written or compared.
    const bool Ok = U.XMLHazirla();
    if (C.Message.isEmpty()) {
      EXPECT_TRUE(Ok) << U.ErrorList()->Text().toStdString();
    } else {
      EXPECT_FALSE(Ok);
      // Only the presence of the message is required, since one change may raise others as well.
      EXPECT_TRUE(HasMessage(C.Message)) << U.ErrorList()->Text().toStdString();
    }
  }
}

TEST_F(UBLSections, ProducerReceipt) {
  FillShape(U, QStringLiteral("mustahsil"), IT_DTP);
  ASSERT_TRUE(Build());
  EXPECT_EQ(Root.tagName(), QStringLiteral("CreditNote"));
  EXPECT_EQ(Text("cbc:ProfileID"), QStringLiteral("EARSIVBELGE"));
  EXPECT_EQ(Text("cbc:CreditNoteTypeCode"), QStringLiteral("MUSTAHSILMAKBUZ"));
  EXPECT_TRUE(At(Root, QStringLiteral("cbc:InvoiceTypeCode")).isEmpty());
  EXPECT_EQ(Text("cac:CreditNoteLine/cbc:CreditedQuantity"), QStringLiteral("2"));
  EXPECT_EQ(Attr("cac:CreditNoteLine/cbc:CreditedQuantity", "unitCode"), QStringLiteral("KGM"));
  EXPECT_TRUE(At(Root, QStringLiteral("cac:CreditNoteLine/cac:TaxTotal")).isEmpty());
  EXPECT_TRUE(At(Root, QStringLiteral("cac:InvoiceLine")).isEmpty());
  EXPECT_EQ(Text("cac:TaxTotal/cac:TaxSubtotal/cac:TaxCategory/cac:TaxScheme/cbc:TaxTypeCode"), QStringLiteral("0003"));
  // DTP writes neither the withholding mark nor options into a credit note.
  EXPECT_FALSE(U.XMLList()->Text().contains(QLatin1String("Withholding")));
  EXPECT_TRUE(At(Root, QStringLiteral("cac:Options")).isEmpty());

  // The receipt needs its income tax stoppage entry. With the code changed from "0003" the entry
  // is no longer recognised, and that must be the only message.
  U.Fatura()->VERGILER[0]->VERGIKODU = QStringLiteral("0011");
  EXPECT_FALSE(U.XMLHazirla());
  EXPECT_EQ(U.ErrorList()->ToStringList(), QStringList{"G.V.Stopajı bulunamadı."});
  U.Temizle();
  FillShape(U, QStringLiteral("mustahsil"), IT_EDM);
  // With no taxes left the build would lack the same entry, but the flag on the next line permits
  // that, so the receipt is built without it.
  U.Fatura()->VERGILER.Clear();
  U.Fatura()->EMUH_GVSTOPAJ_BOS = true;
  EXPECT_TRUE(Build());
}

// ---------------------------------------------------------------------------------------
// Parties

TEST_F(UBLSections, ExportParties) {
  FillShape(U, QStringLiteral("ihracat"), IT_EDM);
  ASSERT_TRUE(Build());
  // The customs authority takes the customer's place in an export. Counting the elements first
  // makes sure the invoice's own buyer was not written beside it, as the reads below see only the
  // first match.
  ASSERT_EQ(At(Root, QStringLiteral("cac:AccountingCustomerParty")).size(), 1);
  const QString Customs = QStringLiteral("cac:AccountingCustomerParty/cac:Party/");
  EXPECT_EQ(Text(Customs + "cac:PartyIdentification/cbc:ID"), QStringLiteral("1460415308"));
  EXPECT_EQ(Attr(Customs + "cac:PartyIdentification/cbc:ID", "schemeID"), QStringLiteral("VKN"));
  EXPECT_EQ(Text(Customs + "cac:PartyName/cbc:Name"),
            QStringLiteral("GÜMRÜK VE TİCARET BAKANLIĞI BİLGİ İŞLEM DAİRESİ BAŞKANLIĞI"));
  EXPECT_EQ(Text(Customs + "cac:PostalAddress/cbc:CityName"), QStringLiteral("Ankara"));
  EXPECT_EQ(Text(Customs + "cac:PostalAddress/cbc:BuildingName"), QStringLiteral("151"));
  EXPECT_EQ(Text(Customs + "cac:PartyTaxScheme/cac:TaxScheme/cbc:Name"), QStringLiteral("Ulus"));
  const QString Buyer = QStringLiteral("cac:BuyerCustomerParty/cac:Party/");
  EXPECT_EQ(Text(Buyer + "cac:PartyIdentification/cbc:ID"), QStringLiteral("EXPORT"));
  EXPECT_EQ(Attr(Buyer + "cac:PartyIdentification/cbc:ID", "schemeID"), QStringLiteral("PARTYTYPE"));
  EXPECT_EQ(Text(Buyer + "cac:PartyName/cbc:Name"), QStringLiteral("Euro Travel GmbH"));
  // The foreign buyer is a company here, so it has a name and a legal entity but no person
  // element.
  EXPECT_TRUE(At(Root, Buyer + "cac:Person").isEmpty());
  EXPECT_EQ(Text(Buyer + "cac:PartyLegalEntity/cbc:RegistrationName"), QStringLiteral("Euro Travel GmbH"));
  EXPECT_EQ(Text(Buyer + "cac:PartyLegalEntity/cbc:CompanyID"), QStringLiteral("DE123456789"));
  EXPECT_EQ(Text(Buyer + "cac:PartyTaxScheme/cac:TaxScheme/cbc:Name"), QStringLiteral("VAT"));
  EXPECT_EQ(Text(Buyer + "cac:PostalAddress/cac:Country/cbc:Name"), QStringLiteral("Almanya"));
  EXPECT_FALSE(U.XMLList()->Text().contains(QLatin1String("Gezi Turizm"))); // nothing from ALICI
  const QString Line = QStringLiteral("cac:InvoiceLine/cac:Delivery/");
  EXPECT_EQ(Text(Line + "cac:Shipment/cac:GoodsItem/cbc:RequiredCustomsID"), QStringLiteral("940360000000"));
  EXPECT_EQ(Attr(Line + "cac:DeliveryTerms/cbc:ID", "schemeID"), QStringLiteral("INCOTERMS"));
  EXPECT_EQ(Text(Line + "cac:Shipment/cac:TransportHandlingUnit/cac:ActualPackage/cbc:PackagingTypeCode"),
            QStringLiteral("BX"));

  // Ten characters instead of the required twelve. The message carries the line number, here 1.
  Line0()->GTIP_NO = QStringLiteral("9403600000");
  EXPECT_FALSE(U.XMLHazirla());
  EXPECT_EQ(U.ErrorList()->ToStringList(), QStringList{"GTIP numarası 12 karakter olmalıdır! (Sira No - 1) )"});

  U.Temizle();
  FillShape(U, QStringLiteral("ihracat"), IT_EDM);
  // As a real person the buyer needs both names. Only the first name is filled in, so the surname
  // alone is reported.
  U.Fatura()->DIGER_ALICI->GERCEK_KISI = true;
  U.Fatura()->DIGER_ALICI->ADI = QStringLiteral("Hans");
  EXPECT_FALSE(U.XMLHazirla());
  EXPECT_EQ(U.ErrorList()->ToStringList(), QStringList{"Alıcı - Soyadı"});
}

TEST_F(UBLSections, TouristParties) {
  FillShape(U, QStringLiteral("yolcuberaber"), IT_DTP);
  ASSERT_TRUE(Build());
  EXPECT_EQ(Text("cbc:ProfileID"), QStringLiteral("YOLCUBERABERFATURA"));
  const QString Buyer = QStringLiteral("cac:BuyerCustomerParty/cac:Party/");
  EXPECT_EQ(Text(Buyer + "cac:PartyIdentification/cbc:ID"), QStringLiteral("TAXFREE"));
  EXPECT_EQ(Text(Buyer + "cac:Person/cbc:NationalityID"), QStringLiteral("DE"));
  EXPECT_EQ(Text(Buyer + "cac:Person/cac:IdentityDocumentReference/cbc:ID"), QStringLiteral("C01X00T47"));
  EXPECT_EQ(Text(Buyer + "cac:Person/cac:IdentityDocumentReference/cbc:IssueDate"), QStringLiteral("2020-05-04"));
  EXPECT_TRUE(At(Root, Buyer + "cac:PartyTaxScheme").isEmpty());
  EXPECT_TRUE(At(Root, Buyer + "cac:PartyLegalEntity").isEmpty());
  const auto Ids = At(Root, QStringLiteral("cac:TaxRepresentativeParty/cac:PartyIdentification"));
  // Must hold before Ids[0] and Ids[1] are read, hence an assertion that ends the test.
  ASSERT_EQ(Ids.size(), 2);
  EXPECT_EQ(Ids[0].firstChildElement().text(), QStringLiteral("3333333333"));
  EXPECT_EQ(Ids[0].firstChildElement().attribute("schemeID"), QStringLiteral("ARACIKURUMVKN"));
  // The label is read back from the component instead of being spelled out, so the expectation
  // follows whatever value U holds.
  EXPECT_EQ(Ids[1].firstChildElement().text(), U.AraciKurumEtiketi);
  EXPECT_EQ(Ids[1].firstChildElement().attribute("schemeID"), QStringLiteral("ARACIKURUMETIKET"));
  EXPECT_EQ(Text("cac:TaxRepresentativeParty/cac:PartyName/cbc:Name"), QStringLiteral("Vergi İade Aracı A.Ş."));
  EXPECT_EQ(Text("cac:AccountingCustomerParty/cac:Party/cac:PartyIdentification/cbc:ID"), QStringLiteral("1460415308"));

  U.Fatura()->DIGER_ALICI->PASAPORT_TARIHI = 0;
  // For a tourist the missing surname is reported as the joint name and surname message, unlike
  // the export buyer above. The exact list also fixes the order: name first, then passport date.
  U.Fatura()->DIGER_ALICI->SOYADI.clear();
  EXPECT_FALSE(U.XMLHazirla());
  EXPECT_EQ(U.ErrorList()->ToStringList(), (QStringList{"Alıcı - Adı Soyadı", "Alıcı - Pasaport Tarihi"}));
}

TEST_F(UBLSections, CompanyOnlyWithATenCharacterTaxNumber) {
  // The length of the tax number decides. Ten characters make a company identified by VKN; with 9,
  // 11 or none the party is a person identified by the TCKN, even though a tax number is present
  // in two of the rows.
  struct {
    const char *VergiNo, *TcNo;
    bool Company;
  } Cases[] = {{"9876543210", "", true}, {"987654321", "12345678901", false}, {"98765432101", "12345678901", false},
               {"", "12345678901", false}};
  for (const auto &C : Cases) {
    SCOPED_TRACE(C.VergiNo);
    for (bool Supplier : {false, true}) {
      FillShape(U, QStringLiteral("ticari"), IT_EDM);
      // The same rule has to hold for both parties, so each row runs once on the customer and once
      // on the supplier.
      TKisi *K = Supplier ? U.Fatura()->GONDEREN.get() : U.Fatura()->ALICI.get();
      K->VERGI_NO = QString::fromLatin1(C.VergiNo);
      K->TC_NO = QString::fromLatin1(C.TcNo);
      // The names are set for companies too. That makes the later check meaningful: a company must
      // have no Person element although a first name is available.
      K->ADI = QStringLiteral("Ali");
      K->SOYADI = QStringLiteral("Kaya");
      ASSERT_TRUE(Build()) << Supplier;
      const QString P = Supplier ? QStringLiteral("cac:AccountingSupplierParty/cac:Party/")
                                 : QStringLiteral("cac:AccountingCustomerParty/cac:Party/");
      EXPECT_EQ(Text(P + "cac:PartyIdentification/cbc:ID"), QString::fromLatin1(C.Company ? C.VergiNo : C.TcNo));
      EXPECT_EQ(Attr(P + "cac:PartyIdentification/cbc:ID", "schemeID"),
                C.Company ? QStringLiteral("VKN") : QStringLiteral("TCKN"));
      EXPECT_EQ(At(Root, P + "cac:PartyName").size(), C.Company ? 1 : 0);
      EXPECT_EQ(Texts(Root, P + "cac:Person/cbc:FirstName"), C.Company ? QStringList{} : QStringList{"Ali"});
    }
  }

  // The tax office is required of a company customer only.
  FillShape(U, QStringLiteral("ticari"), IT_EDM);
  U.Fatura()->ALICI->VERGI_DAIRESI.clear();
  EXPECT_FALSE(U.XMLHazirla());
  EXPECT_EQ(U.ErrorList()->ToStringList(), QStringList{"Alıcı - Vergi Dairesi"});
  FillShape(U, QStringLiteral("earsiv"), IT_EDM);
  EXPECT_TRUE(Build());
  // A supplier of 9 characters without identity number.
  FillShape(U, QStringLiteral("ticari"), IT_EDM);
  // With 9 characters the supplier is treated as a person, and then neither an identity number nor
  // a name is there, so both messages are expected.
  U.Fatura()->GONDEREN->VERGI_NO = QStringLiteral("123456789");
  EXPECT_FALSE(U.XMLHazirla());
  EXPECT_TRUE(HasMessage(QStringLiteral("Satıcı - Vergi No/TC No")));
  EXPECT_TRUE(HasMessage(QStringLiteral("Satıcı - Adı Soyadı")));
}

// ---------------------------------------------------------------------------------------
// Lines

TEST_F(UBLSections, LineMessages) {
  // Each row breaks one rule on the first line and lists every message that results, in order; an
  // empty list means the change must be accepted. The callback receives the first line, its first
  // tax and the invoice. A price of 0 and a total of 0 each give two messages, but with the 351
  // hint first in one case and last in the other, so the order of the checks is pinned as well.
  struct {
    const char *Shape;
    std::function<void(TFaturaHareket *, TVergi *, TFatura *)> Change;
    QStringList Messages;
  } Cases[] = {
      {"ticari", [](TFaturaHareket *, TVergi *V, TFatura *) { V->ORAN = 0; }, {"İstisna Kodu belirtilmemiş! (Sira No - 1) )"}},
      {"ticari", [](TFaturaHareket *, TVergi *V, TFatura *) { V->STOK_FIYATI_VAR = false; V->MUHAFIYET_KODU = " "; },
       {"İstisna Kodu belirtilmemiş! (Sira No - 1) )"}},
      {"ticari", [](TFaturaHareket *, TVergi *V, TFatura *) { V->ORAN = 20; V->MUHAFIYET_KODU = "351"; },
       {"\"351\" kodlu istisna için KDV Oranı \"0\" girilmelidir! (Sira No - 1) )"}},
      {"ticari", [](TFaturaHareket *H, TVergi *, TFatura *) { H->SIRA = "0"; }, {"Satır Sırasını Numarasını Griniz"}},
      {"ticari", [](TFaturaHareket *H, TVergi *, TFatura *) { H->BIRIMKODU = " "; },
       {"Sira No - 1) Satır Stok Birim Kodunu Giriniz"}},
      {"ticari", [](TFaturaHareket *H, TVergi *, TFatura *) { H->MIKTAR = 0; }, {"Sira No - 1) Satır Miktarını Giriniz"}},
      {"ticari", [](TFaturaHareket *H, TVergi *, TFatura *) { H->STOK_ADI.clear(); }, {"Sira No - 1) Stok Adını Giriniz"}},
      {"ticari", [](TFaturaHareket *H, TVergi *, TFatura *) { H->FIYATI = 0; },
       {"Fatura Hareket - Fiyatı sıfır ise \"351\" nolu istisna seçilmelidir! (Sira No - 1) )",
        "Sira No - 1) Ürün Fiyatını Giriniz"}},
      {"ticari", [](TFaturaHareket *H, TVergi *, TFatura *) { H->TOPLAM_TUTAR = 0; },
       {"Sira No - 1) Toplam Tutarı Giriniz",
        "Fatura Hareket - Ara Tutar sıfır ise \"351\" nolu istisna seçilmelidir! (Sira No - 1) )"}},
      {"ticari", [](TFaturaHareket *H, TVergi *, TFatura *) { H->ISKONTO_TUTARI = 0.001; H->ISKONTO_ORANI = -1; },
       {}},
      {"ticari", [](TFaturaHareket *H, TVergi *, TFatura *) { H->STOPAJ = true; },
       {"Fatura tipi \"Tevkifat Faturası\" olarak seçilmelidir!"}},
      {"sgk", [](TFaturaHareket *H, TVergi *, TFatura *) { H->STOPAJ = true; H->VERGI_NEDENI = true; }, {}},
      {"ticari", [](TFaturaHareket *H, TVergi *, TFatura *F) { H->STOPAJ = true; H->VERGI_NEDENI = true;
                                                               F->SENARYO = 1; F->FATURA_DURUMU = ftAlisIade; },
       {}},
      {"tevkifat", [](TFaturaHareket *H, TVergi *, TFatura *) { H->VERGILER[2]->VERGIKODU = " "; },
       {"Tevkifat Kodu belirtilmemiş! (Sira No - 1) )"}},
      {"ihracat", [](TFaturaHareket *, TVergi *V, TFatura *) { V->MUHAFIYET_KODU = "350"; },
       {"\"İhracat\" faturalarında istisna kodu \"301\" olmalıdır! (Sira No - 1) )"}},
      {"ihracat", [](TFaturaHareket *H, TVergi *V, TFatura *) { V->MUHAFIYET_KODU = "351"; H->ISTISNA_KODU = "351"; }, {}},
      {"ihracat", [](TFaturaHareket *H, TVergi *, TFatura *) { H->TESLIM_SARTI.clear(); H->TASIMA_SEKLI.clear(); },
       {"Fatura Hareket - Teslim Şartı", "Fatura Hareket - Taşıma Şekli"}},
      {"ihracat", [](TFaturaHareket *H, TVergi *, TFatura *) { H->GTIP_NO.clear(); },
       {"Fatura Hareket (Stok tanımlarından) - GTIP No (Sıra No : 1)"}},
      {"yolcuberaber", [](TFaturaHareket *, TVergi *V, TFatura *) { V->MUHAFIYET_KODU = "301"; },
       {"\"Yolcu Beraber\" faturalarında istisna kodu \"501\" olmalıdır! (Sira No - 1) )"}},
  };
  for (const auto &C : Cases) {
    SCOPED_TRACE((QLatin1String(C.Shape) + QLatin1Char(' ') + C.Messages.join(QLatin1Char('|'))).toStdString());
    FillShape(U, QString::fromLatin1(C.Shape), IT_EDM);
    // Line0 and Vat0 are fetched here, after FillShape, so they refer to the data of the current
    // row.
    C.Change(Line0(), Vat0(), U.Fatura());
    // The return value is ignored on purpose; the comparison of the complete list covers both
    // outcomes.
    U.XMLHazirla();
    EXPECT_EQ(U.ErrorList()->ToStringList(), C.Messages);
  }
}

TEST_F(UBLSections, ZeroAmountsAndThe351Exemption) {
  // A total that rounds to 0.00 counts as zero; its own value is what is written.
  FillShape(U, QStringLiteral("ticari"), IT_EDM);
  // In LineMessages an exact 0 gives two messages. Here 0.004 rounds to 0.00 and brings only the
  // hint about exemption 351, not the demand to enter a total, because the value itself is not 0.
  Line0()->TOPLAM_TUTAR = 0.004;
  EXPECT_FALSE(U.XMLHazirla());
  EXPECT_EQ(U.ErrorList()->ToStringList(),
            QStringList{"Fatura Hareket - Ara Tutar sıfır ise \"351\" nolu istisna seçilmelidir! (Sira No - 1) )"});

  FillShape(U, QStringLiteral("ticari"), IT_EDM);
  Line0()->TOPLAM_TUTAR = 0.004;
  Line0()->FIYATI = 0;
  // The 351 exemption is set in two places, on the line and on its tax, and the rate must be 0
  // with it. With these in place a price of 0 and a total that rounds to 0 are both accepted.
  Line0()->ISTISNA_KODU = QStringLiteral("351");
  Vat0()->ORAN = 0;
  Vat0()->MUHAFIYET_KODU = QStringLiteral("351");
  ASSERT_TRUE(Build());
  // Rounding serves the check only. The amount reaches the XML as 0.004 and not as 0.00.
  EXPECT_EQ(Text("cac:InvoiceLine/cbc:LineExtensionAmount"), QStringLiteral("0.004"));
  EXPECT_EQ(Text("cac:InvoiceLine/cac:Price/cbc:PriceAmount"), QStringLiteral("0"));
  EXPECT_EQ(Text("cac:InvoiceLine/cac:TaxTotal/cac:TaxSubtotal/cac:TaxCategory/cbc:TaxExemptionReasonCode"),
            QStringLiteral("351"));

  FillShape(U, QStringLiteral("ticari"), IT_EDM);
  // The boundary from the other side: 0.005 rounds up to 0.01, is no longer zero, and needs no
  // exemption.
  Line0()->TOPLAM_TUTAR = 0.005;
  EXPECT_TRUE(Build());
}

TEST_F(UBLSections, LineDetails) {
  FillShape(U, QStringLiteral("temel_iskonto_doviz"), IT_EDM);
  Line0()->ALICI_STOK_KODU = QStringLiteral("B-7");
  // This note must not reach the document. The one that does, "Oda 101", comes from the shape
  // through another field.
  Line0()->NOTU = QStringLiteral("arayüzde kalan not");
  // Stoppage taxes never go on lines.
  auto *S = Line0()->VERGILER.Add(new TVergi);
  S->KDV_GRUBU = KG_Stopaj;
  S->VERGIKODU = QStringLiteral("0003");
  ASSERT_TRUE(Build());
  const QString L = QStringLiteral("cac:InvoiceLine/");
  // The line has three taxes by now, but the stoppage code 0003 added above must be missing from
  // the list.
  EXPECT_EQ(Texts(Root, L + "cac:TaxTotal/cac:TaxSubtotal/cac:TaxCategory/cac:TaxScheme/cbc:TaxTypeCode"),
            (QStringList{"0015", "0059"}));
  EXPECT_EQ(Text(L + "cbc:Note"), QStringLiteral("Oda 101"));
  EXPECT_FALSE(U.XMLList()->Text().contains(QStringLiteral("arayüzde")));
  EXPECT_EQ(Text(L + "cac:AllowanceCharge/cbc:ChargeIndicator"), QStringLiteral("false"));
  // The discount as a percentage of the base, to four decimals: 200 / 2200 = 0.090909, so 9.0909.
  EXPECT_EQ(Text(L + "cac:AllowanceCharge/cbc:MultiplierFactorNumeric"), QStringLiteral("9.0909"));
  EXPECT_EQ(Text(L + "cac:AllowanceCharge/cbc:Amount"), QStringLiteral("200"));
  EXPECT_EQ(Attr(L + "cac:AllowanceCharge/cbc:Amount", "currencyID"), QStringLiteral("EUR"));
  EXPECT_EQ(Text(L + "cac:AllowanceCharge/cbc:BaseAmount"), QStringLiteral("2200"));
  EXPECT_EQ(Text(L + "cac:Item/cac:SellersItemIdentification/cbc:ID"), QStringLiteral("S1"));
  EXPECT_EQ(Text(L + "cac:Item/cac:BuyersItemIdentification/cbc:ID"), QStringLiteral("B-7"));
  EXPECT_EQ(Attr(L + "cbc:InvoicedQuantity", "unitCode"), QStringLiteral("DAY"));
  EXPECT_TRUE(At(Root, L + "cac:WithholdingTaxTotal").isEmpty());
  // After the build each tax knows where it belongs. The line's tax carries the same prefix that
  // starts the line messages and the kind VT_Satir, and the invoice's own tax has VT_Genel.
  EXPECT_EQ(Vat0()->SatirInfo, QStringLiteral("Sira No - 1) "));
  EXPECT_EQ(Vat0()->VERGI_TUR, VT_Satir);
  EXPECT_EQ(U.Fatura()->VERGILER[0]->VERGI_TUR, VT_Genel);

  // The exemption line on a sale records the exemption-type code.
  FillShape(U, QStringLiteral("ticari"), IT_EDM);
  Line0()->VERGI_NEDENI = true;
  EXPECT_FALSE(U.XMLHazirla());
  EXPECT_EQ(U.ErrorList()->ToStringList(), QStringList{"Fatura tipi \"İstisna Faturası\" olarak seçilmelidir!"});
  // Besides the text, the error is recorded under a code, so callers can ask for it without
  // comparing messages.
  EXPECT_TRUE(U.FindError(ecIstisnaFaturasi));
}

TEST_F(UBLSections, WithholdingLines) {
  FillShape(U, QStringLiteral("tevkifat"), IT_EDM);
  // The shape already has a withholding of 100 on this line under code 601; this adds a second one
  // under 602.
  auto *Second = Line0()->VERGILER.Add(new TVergi);
  Second->KDV_GRUBU = KG_Tevkifat;
  Second->VERGIKODU = QStringLiteral("602");
  Second->TUTAR = 20.5;
  ASSERT_TRUE(Build());
  // The line total is the sum of its withholding entries: 100 + 20.5 = 120.5.
  EXPECT_EQ(Text("cac:InvoiceLine/cac:WithholdingTaxTotal/cbc:TaxAmount"), QStringLiteral("120.5"));
  EXPECT_EQ(Texts(Root, QStringLiteral("cac:InvoiceLine/cac:WithholdingTaxTotal/cac:TaxSubtotal/cac:TaxCategory/"
                                       "cac:TaxScheme/cbc:TaxTypeCode")),
            (QStringList{"601", "602"}));
  // The withholding entries stay out of the ordinary tax total, which keeps its two subtotals
  // although the line now has four taxes.
  EXPECT_EQ(Texts(Root, QStringLiteral("cac:InvoiceLine/cac:TaxTotal/cac:TaxSubtotal")).size(), 2);
  // The document's total is not summed from the lines. It stays at 100 because the invoice's own
  // tax list was not changed.
  EXPECT_EQ(Text("cac:WithholdingTaxTotal/cbc:TaxAmount"), QStringLiteral("100"));
  EXPECT_EQ(Text("cbc:InvoiceTypeCode"), QStringLiteral("TEVKIFAT"));

  // No rate: no withholding total on the line.
  Line0()->TEVKIFAT_ORANI = 0;
  ASSERT_TRUE(Build());
  EXPECT_TRUE(At(Root, QStringLiteral("cac:InvoiceLine/cac:WithholdingTaxTotal")).isEmpty());
}

// ---------------------------------------------------------------------------------------
// Code lists

TEST_F(UBLSections, CodeListChecksRunOnlyWithLoadedLists) {
  const QString File = Testing::Home() + QStringLiteral("sablon.xml");
  {
    // The enclosing block closes the file before SetComponent reads it; without that, buffered
    // content might not be on disk yet.
    QFile F(File);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(R"(<sablon><kodlar>
<ERP_kismiTevkifatUygulananIslemTurleri><t><kod>601</kod><ad>YAPIM İŞLERİ İLE BU İŞLERLE BİRLİKTE İFA EDİLEN MÜHENDİSLİK HİZMETLERİ</ad></t></ERP_kismiTevkifatUygulananIslemTurleri>
<ERP_tumIstisnalar><i><kod>301</kod></i><i><kod>351</kod></i></ERP_tumIstisnalar>
<ozel_matrah_kodlari><o><kodu>801</kodu></o></ozel_matrah_kodlari>
<evrenselKesintiKodlari><e><kodu>0003</kodu><adi>GELİR VERGİSİ STOPAJI</adi></e></evrenselKesintiKodlari>
</kodlar></sablon>)");
  }
  // The first three rows use codes absent from the lists and expect a message once the lists are
  // loaded. The last two change nothing and compare a tax name, which comes from the list when it
  // is loaded and from the invoice otherwise. Rows without a path have no name to compare.
  struct {
    const char *Name, *Shape;
    std::function<void(TDkUBL &)> Change;
    QStringList WithLists;     // messages with the lists loaded
    const char *Path, *Loaded; // the name written with the lists (the given name without)
    const char *Given;
  } Cases[] = {
      {"istisna", "ticari",
       [](TDkUBL &A) {
         TVergi *V = A.FaturaHareketleri()->Items(0)->VERGILER[0];
         V->ORAN = 0;
         V->MUHAFIYET_KODU = "999";
       },
       {"Geçersiz istisna kodu : 999 (Sira No - 1) )"}, nullptr, nullptr, nullptr},
      {"ozel_matrah", "ticari",
       [](TDkUBL &A) {
         A.Fatura()->EFATURA_TIPI = EFT_Ozel_Matrah;
         TVergi *V = A.FaturaHareketleri()->Items(0)->VERGILER[0];
         V->ORAN = 0;
         V->MUHAFIYET_KODU = "899";
       },
       {"Geçersiz özel matrah kodu : 899 (Sira No - 1) )"}, nullptr, nullptr, nullptr},
      {"tevkifat", "tevkifat",
       [](TDkUBL &A) { A.FaturaHareketleri()->Items(0)->VERGILER[2]->VERGIKODU = "699"; },
       {"Geçersiz tevkifat kodu : (Sira No - 1) )"}, nullptr, nullptr, nullptr},
      {"tevkifat_adi", "tevkifat", [](TDkUBL &) {}, {},
       "cac:WithholdingTaxTotal/cac:TaxSubtotal/cac:TaxCategory/cac:TaxScheme/cbc:Name",
       "YAPIM İŞLERİ İLE BU İŞLERLE BİRLİKTE İFA EDİLEN MÜHENDİSLİK HİZMETLERİ", "YAPIM İŞLERİ"},
      {"stopaj_adi", "mustahsil", [](TDkUBL &) {}, {},
       "cac:TaxTotal/cac:TaxSubtotal/cac:TaxCategory/cac:TaxScheme/cbc:Name", "GELİR VERGİSİ STOPAJI", "GV STOPAJI"},
  };
  // Without lists first: a missing template keeps the lists a component has loaded.
  for (bool Lists : {false, true})
    for (const auto &C : Cases) {
      SCOPED_TRACE(std::string(C.Name) + (Lists ? " with lists" : " without lists"));
      FillShape(U, QString::fromLatin1(C.Shape), IT_EDM);
      // A path to a file that was never written stands for a missing template. The lists are then
      // expected to stay closed, which the next line confirms before the codes are tried.
      U.SetComponent(Lists ? File : Testing::Home() + QStringLiteral("yok.xml"), -1, IT_EDM);
      EXPECT_EQ(U.IstisnaKodlari()->Active(), Lists);
      C.Change(U);
      const bool Ok = U.XMLHazirla();
      // A closed list lets every code pass and leaves the names as given.
      EXPECT_EQ(U.ErrorList()->ToStringList(), Lists ? C.WithLists : QStringList{});
      // Success and an empty message list must go together; one without the other is a failure.
      EXPECT_EQ(Ok, U.ErrorList()->Count() == 0);
      if (C.Path && Ok) {
        // This test bypasses Build, so Doc and Root have to be set by hand before Text can read
        // from them.
        Doc.setContent(U.XMLList()->Text());
        Root = Doc.documentElement();
        // The expected names contain Turkish letters and need fromUtf8; the path is plain ASCII,
        // so fromLatin1 is enough for it.
        EXPECT_EQ(Text(QString::fromLatin1(C.Path)), QString::fromUtf8(Lists ? C.Loaded : C.Given));
      }
    }
  // An exemption found in the list is written on the line.
  FillShape(U, QStringLiteral("ticari"), IT_EDM);
  U.SetComponent(File, -1, IT_EDM);
  // Exemption 301 needs a rate of 0, and it is in the template, so the line passes the list check
  // and its reason is written.
  Vat0()->ORAN = 0;
  Vat0()->MUHAFIYET_KODU = QStringLiteral("301");
  Vat0()->MUHAFIYET_NEDENI = QStringLiteral("Mal ihracatı");
  ASSERT_TRUE(Build());
  EXPECT_EQ(Text("cac:InvoiceLine/cac:TaxTotal/cac:TaxSubtotal/cac:TaxCategory/cbc:TaxExemptionReason"),
            QStringLiteral("Mal ihracatı"));
}

// ---------------------------------------------------------------------------------------
// Values XML cannot carry

TEST_F(UBLSections, ControlCharacterIsAMessageNotAnException) {
  FillShape(U, QStringLiteral("ticari"), IT_EDM);
  // XML 1.0 does not allow the character U+0001, not even escaped, so the note cannot be written
  // in any form.
  U.Fatura()->NOTLAR.Add(QStringLiteral("Ödeme\x01 notu"));
  // Starts as true so that the check below fails if XMLHazirla leaves by an exception and never
  // assigns a result.
  bool Ok = true;
  EXPECT_NO_THROW(Ok = U.XMLHazirla());
  EXPECT_FALSE(Ok);
  // Ends the test unless there is exactly one message, because Get(0) is read next.
  ASSERT_EQ(U.ErrorList()->Count(), 1);
  EXPECT_TRUE(U.ErrorList()->Get(0).contains(QLatin1String("\"Note\""))) << U.ErrorList()->Get(0).toStdString();
  // A failed build must not leave a partial document behind.
  EXPECT_EQ(U.XMLList()->Count(), 0);

  // In an attribute value too; a tab is allowed.
  FillShape(U, QStringLiteral("ticari"), IT_EDM);
  U.Fatura()->HEDEF_PARABIRIMI_KODU = QStringLiteral("TR\x1FY");
  EXPECT_NO_THROW(Ok = U.XMLHazirla());
  EXPECT_FALSE(Ok);
  EXPECT_TRUE(U.ErrorList()->Get(0).contains(QLatin1String("\"DocumentCurrencyCode\"")));
  FillShape(U, QStringLiteral("ticari"), IT_EDM);
  // The tab is one of the few control characters XML 1.0 permits, so this note must build
  // normally.
  U.Fatura()->NOTLAR.Add(QStringLiteral("a\tb"));
  EXPECT_TRUE(Build());
}

// ---------------------------------------------------------------------------------------
// DTP, references, extra sections

TEST_F(UBLSections, DtpWithholdingMarkAndOptions) {
  FillShape(U, QStringLiteral("ticari"), IT_DTP);
  U.Fatura()->EKParametreler->AddParams(QStringLiteral("Kanal"), QStringLiteral("WEB"));
  ASSERT_TRUE(Build());
  QList<QDomElement> Totals = At(Root, QStringLiteral("cac:TaxTotal")) + At(Root, QStringLiteral("cac:InvoiceLine/cac:TaxTotal"));
  // One total for the document and one for its single line. Without this check an empty list would
  // let the loop pass without testing anything.
  ASSERT_EQ(Totals.size(), 2);
  for (const QDomElement &T : Totals) {
    EXPECT_EQ(ChildNames(T).last(), QStringLiteral("cbc:Withholding"));
    EXPECT_EQ(T.lastChildElement().text(), QStringLiteral("false"));
  }
  EXPECT_EQ(ChildNames(Root).last(), QStringLiteral("cac:Options"));
  // The parameter added by the caller comes first and the invoice number follows as InvoiceID.
  // Names and values are separate lists, so their order has to agree.
  EXPECT_EQ(Texts(Root, QStringLiteral("cac:Options/cac:Option/cbc:OptionText")), (QStringList{"Kanal", "InvoiceID"}));
  EXPECT_EQ(Texts(Root, QStringLiteral("cac:Options/cac:Option/cbc:OptionValue")),
            (QStringList{"WEB", "ABC2024000000001"}));
  // DTP carries the parameters in Options, so the same data must not appear a second time as EkPrm
  // references.
  EXPECT_TRUE(Texts(Root, QStringLiteral("cac:AdditionalDocumentReference/cbc:DocumentTypeCode")).filter("EkPrm").isEmpty());

  // The same invoice for EDM: references, no marks.
  FillShape(U, QStringLiteral("ticari"), IT_EDM);
  U.Fatura()->FATURA_NO.clear(); // no number: no InvoiceID parameter
  U.Fatura()->EKParametreler->AddParams(QStringLiteral("Kanal"), QStringLiteral("WEB"));
  ASSERT_TRUE(Build());
  EXPECT_FALSE(U.XMLList()->Text().contains(QLatin1String("Withholding")));
  EXPECT_TRUE(At(Root, QStringLiteral("cac:Options")).isEmpty());
  EXPECT_EQ(Texts(Root, QStringLiteral("cac:AdditionalDocumentReference/cbc:DocumentDescription")),
            QStringList{"Kanal"});
}

TEST_F(UBLSections, OrdersAndDespatchNotes) {
  FillShape(U, QStringLiteral("siparis_irsaliye"), IT_EDM);
  ASSERT_TRUE(Build());
  EXPECT_EQ(Texts(Root, QStringLiteral("cac:OrderReference/cbc:ID")), QStringList{"S1"});
  EXPECT_EQ(Texts(Root, QStringLiteral("cac:OrderReference/cbc:IssueDate")), QStringList{"2024-03-01"});
  EXPECT_EQ(Texts(Root, QStringLiteral("cac:DespatchDocumentReference/cbc:ID")), QStringList{"B1"});
  // Only the first order and the first despatch note get a reference element; the remaining ones
  // are listed in notes. The order date is expected in the format DateToStr gives, the despatch
  // dates as fixed day.month.year text.
  EXPECT_EQ(Texts(Root, QStringLiteral("cbc:Note")),
            (QStringList{"Konaklama bedeli", "Diğer Siparişler : S2 - " + DateToStr(EncodeDate(2024, 3, 2)),
                         "Diğer İrsaliyeler : B2 - 02.03.2024, B3 - 03.03.2024"}));

  // Linked line by line, every despatch note has its reference and none is listed.
  for (TDisModul *M = U.Fatura()->DIS_MODUL[1]; M; M = M->ALT_DIS_MODUL.get())
    M->SATIR_SATIR_IRS = true;
  ASSERT_TRUE(Build());
  // The loop above sets the flag on every link of the chain that starts at DIS_MODUL[1], and B2
  // and B3 then move from the note into references of their own.
  EXPECT_EQ(Texts(Root, QStringLiteral("cac:DespatchDocumentReference/cbc:ID")), (QStringList{"B1", "B2", "B3"}));
  EXPECT_TRUE(Texts(Root, QStringLiteral("cbc:Note")).filter(QStringLiteral("İrsaliyeler")).isEmpty());
}

TEST_F(UBLSections, WithholdingReturnReferences) {
  FillShape(U, QStringLiteral("tevkifat_iade"), IT_EDM);
  ASSERT_TRUE(Build());
  const QString R = QStringLiteral("cac:BillingReference/cac:InvoiceDocumentReference/");
  EXPECT_EQ(Text(R + "cbc:ID"), QStringLiteral("ABC2024000000099"));
  EXPECT_EQ(Text(R + "cbc:IssueDate"), QStringLiteral("2024-02-20"));
  EXPECT_EQ(Text(R + "cbc:DocumentTypeCode"), QStringLiteral("IADE"));
  EXPECT_EQ(Text(R + "cbc:DocumentType"), QStringLiteral("İade Edilen Fatura"));
  // The invoice type still demands the reference, so an empty BillingReference stays in the
  // document; only the change to a sale below removes the element itself.
  U.Fatura()->TEVKIFAT_IADE.Clear();
  ASSERT_TRUE(Build());
  ASSERT_EQ(At(Root, QStringLiteral("cac:BillingReference")).size(), 1);
  EXPECT_TRUE(ChildNames(At(Root, QStringLiteral("cac:BillingReference")).first()).isEmpty());
  U.Fatura()->EFATURA_TIPI = EFT_Satis;
  ASSERT_TRUE(Build());
  EXPECT_TRUE(At(Root, QStringLiteral("cac:BillingReference")).isEmpty());
}

TEST_F(UBLSections, InternetSaleDetails) {
  // The order matters: the expected result for each integrator is a leading part of this list,
  // taken with mid(0, Count).
  const QStringList Codes{"WebURL", "SendingDate", "IdentificationType", "IdentificationValue", "PartyName",
                          "PaymentAgentName"};
  // Returns the internet sale codes found, in document order, and appends their IDs to AIds. It
  // never clears AIds, so the caller must do so between builds. It reads Root at the time of the
  // call, so it always sees the latest document.
  auto Refs = [&](QStringList &AIds) {
    QStringList Found;
    for (const QDomElement &R : At(Root, QStringLiteral("cac:AdditionalDocumentReference"))) {
      const QString Code = R.firstChildElement(QStringLiteral("cbc:DocumentTypeCode")).text();
      if (Codes.contains(Code)) {
        Found << Code;
        AIds << R.firstChildElement(QStringLiteral("cbc:ID")).text();
      }
    }
    return Found;
  };
  FillShape(U, QStringLiteral("earsiv_internet"), IT_IZIBIZ);
  ASSERT_TRUE(Build());
  const QString C = QStringLiteral("cac:Delivery/cac:CarrierParty/");
  EXPECT_EQ(Text(C + "cac:PartyIdentification/cbc:ID"), QStringLiteral("1111111111"));
  EXPECT_EQ(Attr(C + "cac:PartyIdentification/cbc:ID", "schemeID"), QStringLiteral("VKN"));
  EXPECT_EQ(Text(C + "cac:PartyName/cbc:Name"), QStringLiteral("Hızlı Kargo A.Ş."));
  EXPECT_EQ(At(Root, C + "cac:PostalAddress/cbc:CityName").size(), 1);
  EXPECT_EQ(Text("cac:Delivery/cac:Despatch/cbc:ActualDespatchDate"), QStringLiteral("2024-03-01"));
  EXPECT_EQ(Text("cac:AccountingSupplierParty/cac:Party/cbc:WebsiteURI"), QStringLiteral("https://rezervasyon.example.com"));
  EXPECT_EQ(Text("cac:PaymentMeans/cbc:PaymentMeansCode"), QStringLiteral("1"));
  EXPECT_EQ(Text("cac:PaymentMeans/cbc:PaymentDueDate"), QStringLiteral("2024-03-15"));
  EXPECT_EQ(Text("cac:PaymentMeans/cbc:InstructionNote"), QStringLiteral("Ödeme Aracı A.Ş."));
  QStringList Ids;
  // IZIBIZ carries the sale in the delivery, payment and website elements checked above, so none
  // of the reference codes may be there.
  EXPECT_TRUE(Refs(Ids).isEmpty());

  struct {
    TEF_IntegratorType Kind;
    int OdemeTuru;
    // The sixth code, PaymentAgentName, is expected only in the rows with payment type 1; types 48
    // and 10 end after PartyName.
    int Count;
  } Cases[] = {{IT_DTP, 1, 6}, {IT_EDM, 48, 5}, {IT_SUPER, 1, 6}, {IT_None, 10, 5}};
  for (const auto &K : Cases) {
    SCOPED_TRACE(KindName(K.Kind));
    FillShape(U, QStringLiteral("earsiv_internet"), K.Kind);
    U.Fatura()->ODEME_TURU = uint8_t(K.OdemeTuru);
    // Eleven characters, so the carrier is identified as a person and one of the references must
    // say TCKN.
    U.Fatura()->TASIYICI_FIRMA_VKN = QStringLiteral("12345678901");
    ASSERT_TRUE(Build());
    Ids.clear();
    EXPECT_EQ(Refs(Ids), Codes.mid(0, K.Count));
    EXPECT_EQ(Ids, QStringList(K.Count, QStringLiteral("1234")));
    EXPECT_TRUE(At(Root, QStringLiteral("cac:Delivery")).isEmpty());
    // Here the supplier keeps its own website; IZIBIZ above put the sale's site in this element.
    EXPECT_EQ(Text("cac:AccountingSupplierParty/cac:Party/cbc:WebsiteURI"), QStringLiteral("https://www.example.com"));
    EXPECT_TRUE(Texts(Root, QStringLiteral("cac:AdditionalDocumentReference/cbc:DocumentType")).contains("TCKN"));
  }
  FillShape(U, QStringLiteral("earsiv_internet"), IT_DTP);
  U.Fatura()->WEB_URL.clear();
  U.Fatura()->TASIYICI_FIRMA_ADI.clear();
  EXPECT_FALSE(U.XMLHazirla());
  EXPECT_EQ(U.ErrorList()->ToStringList(), (QStringList{"Fatura - Site Adı", "Fatura - Taşıyıcı Unvanı"}));
}

TEST_F(UBLSections, SocialSecurityReferences) {
  // Each invoice type has its own fixed set of reference descriptions. Only MAL_HIZMET is written
  // without an invoice period.
  struct {
    const char *Kind;
    QStringList Descriptions;
    bool Period;
  } Cases[] = {
      {"SAGLIK_ECZ", {"Eczane Sicil Numarası", "Eczane Adı", "Evrak No"}, true},
      {"SAGLIK_HAS", {"Sağlık Tesis Kodu", "Sağlık Tesisi Adı", "Evrak No"}, true},
      {"SAGLIK_OPT", {"Optisyenlik Müessesesi Tesis Kodu", "Optisyenlik Müessesesi Adı", "Evrak No"}, true},
      {"SAGLIK_MED", {"Satış Merkezi Kodu", "Satış Merkezi Adı", "Evrak No"}, true},
      {"ABONELIK", {"Abone No"}, true},
      {"MAL_HIZMET", {"Harcama Referans No"}, false},
  };
  for (const auto &C : Cases) {
    SCOPED_TRACE(C.Kind);
    FillShape(U, QStringLiteral("sgk"), IT_EDM);
    U.Fatura()->SGK_FATURA_TIPI = QString::fromLatin1(C.Kind);
    ASSERT_TRUE(Build());
    EXPECT_EQ(Text("cbc:AccountingCost"), QString::fromLatin1(C.Kind));
    EXPECT_EQ(At(Root, QStringLiteral("cac:InvoicePeriod")).size(), C.Period ? 1 : 0);
    QStringList D = Texts(Root, QStringLiteral("cac:AdditionalDocumentReference/cbc:DocumentDescription"));
    // The invoice number uses the same kind of reference, so it is taken out first and the rest
    // can be compared exactly.
    D.removeAll(QStringLiteral("InvoiceID"));
    EXPECT_EQ(D, C.Descriptions);
  }
  FillShape(U, QStringLiteral("sgk"), IT_EDM);
  U.Fatura()->SGK_MKL_ADI.clear();
  EXPECT_FALSE(U.XMLHazirla());
  EXPECT_EQ(U.ErrorList()->ToStringList(), QStringList{"SGK - Mükellef Adı"});
}

// ---------------------------------------------------------------------------------------
// Totals and exchange rate

TEST_F(UBLSections, TotalsAsGivenAndExchangeRate) {
  FillShape(U, QStringLiteral("ticari"), IT_EDM);
  TToplamlar *T = U.Fatura()->TOPLAMLAR.get();
  // These totals deliberately do not agree with each other or with the lines. They must come out
  // as given, which shows that nothing is recalculated.
  T->AltToplam = 1999.99;
  T->AraToplam = 1000.1;
  T->VergiDahilToplam = 12345678.12;
  // In floating point this sum is slightly above 0.3, and the expected text is still "0.3" with no
  // trailing digits.
  T->GenelToplam = 0.1 + 0.2;
  T->YuvarlamaToplami = -0.01;
  T->IskontoToplami = 0;
  U.Fatura()->TOPLAM_VERGI_TUTARI = 240.01;
  ASSERT_TRUE(Build());
  const QString M = QStringLiteral("cac:LegalMonetaryTotal/");
  // The negative rounding and the zero allowance set above must leave no element behind, so only
  // four amounts remain.
  EXPECT_EQ(ChildNames(At(Root, QStringLiteral("cac:LegalMonetaryTotal")).first()),
            (QStringList{"cbc:LineExtensionAmount", "cbc:TaxExclusiveAmount", "cbc:TaxInclusiveAmount",
                         "cbc:PayableAmount"}));
  EXPECT_EQ(Text(M + "cbc:LineExtensionAmount"), QStringLiteral("1999.99"));
  EXPECT_EQ(Text(M + "cbc:TaxExclusiveAmount"), QStringLiteral("1000.1"));
  EXPECT_EQ(Text(M + "cbc:TaxInclusiveAmount"), QStringLiteral("12345678.12"));
  EXPECT_EQ(Text(M + "cbc:PayableAmount"), QStringLiteral("0.3"));
  EXPECT_EQ(Attr(M + "cbc:PayableAmount", "currencyID"), QStringLiteral("TRY"));
  // Taken from TOPLAM_VERGI_TUTARI and not added up from the taxes of the lines.
  EXPECT_EQ(Text("cac:TaxTotal/cbc:TaxAmount"), QStringLiteral("240.01"));
  EXPECT_TRUE(At(Root, QStringLiteral("cac:PricingExchangeRate")).isEmpty());

  // A rounding and an allowance are written only above 0.
  for (double V : {-0.01, 0.0, 0.01}) {
    SCOPED_TRACE(V);
    T->YuvarlamaToplami = V;
    T->IskontoToplami = V;
    ASSERT_TRUE(Build());
    EXPECT_EQ(At(Root, M + "cbc:PayableRoundingAmount").size(), V > 0 ? 1 : 0);
    EXPECT_EQ(At(Root, M + "cbc:AllowanceTotalAmount").size(), V > 0 ? 1 : 0);
  }

  T->YuvarlamaToplami = 0.01;
  T->IskontoToplami = 5.5;
  // Invoicing in a foreign currency brings in the exchange rate element, which was absent before,
  // and changes the currency of the amounts.
  U.Fatura()->DOVIZ_KULLAN = true;
  U.Fatura()->HEDEF_PARABIRIMI_KODU = QStringLiteral("USD");
  U.Fatura()->DOVIZ_KURU = 32.1234;
  ASSERT_TRUE(Build());
  // The full set with both optional amounts: the allowance comes before the rounding, and the
  // payable amount stays last.
  EXPECT_EQ(ChildNames(At(Root, QStringLiteral("cac:LegalMonetaryTotal")).first()),
            (QStringList{"cbc:LineExtensionAmount", "cbc:TaxExclusiveAmount", "cbc:TaxInclusiveAmount",
                         "cbc:AllowanceTotalAmount", "cbc:PayableRoundingAmount", "cbc:PayableAmount"}));
  EXPECT_EQ(Text(M + "cbc:PayableRoundingAmount"), QStringLiteral("0.01"));
  EXPECT_EQ(Attr(M + "cbc:PayableAmount", "currencyID"), QStringLiteral("USD"));
  // The rate runs from the invoice currency to the lira, so USD is the source and 32.1234 is
  // written without rounding.
  EXPECT_EQ(Text("cac:PricingExchangeRate/cbc:SourceCurrencyCode"), QStringLiteral("USD"));
  EXPECT_EQ(Text("cac:PricingExchangeRate/cbc:TargetCurrencyCode"), QStringLiteral("TRY"));
  EXPECT_EQ(Text("cac:PricingExchangeRate/cbc:CalculationRate"), QStringLiteral("32.1234"));
}
