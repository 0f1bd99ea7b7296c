// What public UBL-TR documents and the revenue administration's rules ask beyond the
// plain UBL 2.1 road: values behind comments, documents that are no invoice, the
// expense reference of a social-security invoice, persons in an application response,
// totals of more than 2 decimals.
#include "dklib/edoc/ubl/DkUBL.h"
#include "dklib/edoc/ubl/DkUBLCevap.h"
#include "dklib/edoc/ubl/tests/UBLTestInvoices.h"
#include "dklib/edoc/ubl/tests/UBLTestXml.h"
#include "platform/rtl/SysUtils.h"
#include "testing/TestHome.h"

#include <QDomDocument>
#include <QDomElement>
#include <QFile>

#include <functional>

#include <gtest/gtest.h>

using namespace DkEGenelU;
using namespace DkUBL;

namespace {

// Works by joining adjacent string literals at compile time, so Name must be a literal itself.
// That also lets the result stand inside QStringLiteral.
#define UBL_NS(Name) "urn:oasis:names:specification:ubl:schema:xsd:" Name

// Writes UTF-8, which is what XML assumes for the texts here that have no declaration. A name used
// twice overwrites the earlier file. The file is closed when F goes out of scope, so the content
// is complete before the caller opens the path.
QString WriteFile(const QString &AName, const QString &AText) {
  const QString Path = Testing::Home() + AName;
  QFile F(Path);
  EXPECT_TRUE(F.open(QIODevice::WriteOnly));
  F.write(AText.toUtf8());
  return Path;
}

// Leaves the root element open; whoever uses it appends the content and </Invoice>.
const QString InvoiceStart = QStringLiteral(
    "<Invoice xmlns=\"" UBL_NS("Invoice-2") "\" xmlns:cac=\"" UBL_NS("CommonAggregateComponents-2") "\" xmlns:cbc=\"" UBL_NS(
        "CommonBasicComponents-2") "\">");

// The texts of the elements at a path of qualified names below the root.
QStringList Texts(const QString &AText, const QString &APath) {
  // Parsed without namespace processing, so path steps are matched against names as written,
  // prefix included. The result has one entry per matching element and is empty if there is none.
  QDomDocument D;
  EXPECT_TRUE(D.setContent(AText));
  QStringList R;
  for (const QDomElement &E : UBLTest::At(D.documentElement(), APath))
    R << E.text();
  return R;
}

// Both parties get an 11-digit number, but only the sender has a first and a family name. The
// receiver has just a trade name, from which the person has to be derived.
void FillResponse(TDkUBLCevap &C) {
  C.KabulEdildi = true;
  C.FaturaUUID = QStringLiteral("3F2504E0-4F89-11D3-9A0C-0305E82C3301");
  C.FaturaTarihi = EncodeDate(2024, 3, 1);
  C.Gonderici()->VKnTCKn = QStringLiteral("12345678901");
  C.Gonderici()->TicariUnvan = QStringLiteral("Deniz Pansiyon");
  C.Gonderici()->Adi = QStringLiteral("Ayşe");
  C.Gonderici()->Soyadi = QStringLiteral("Yılmaz");
  C.Gonderici()->Il = QStringLiteral("Antalya");
  C.Gonderici()->Ilce = QStringLiteral("Kaş");
  C.Alici()->VKnTCKn = QStringLiteral("98765432101");
  // The extra spaces are deliberate: the derived names must come out without them.
  C.Alici()->TicariUnvan = QStringLiteral("  Mehmet Ali   Kaya ");
  C.Alici()->Il = QStringLiteral("İzmir");
  C.Alici()->Ilce = QStringLiteral("Konak");
}

} // namespace

TEST(UBLTaxOfficeRules, Cases) {
  struct {
    const char *Name;
    // An ASSERT inside a check returns from that lambda only, so the remaining cases still run.
    std::function<void()> Check;
  } Cases[] = {
      {"a value behind a comment is the element's text",
       [] {
         const QString File = WriteFile(
             QStringLiteral("yorum.xml"),
             InvoiceStart + QStringLiteral("<cbc:ID><!-- n -->TST1</cbc:ID><cbc:UUID>AB<!-- x --><?pi y?>CD</cbc:UUID>"
                                           "<cbc:IssueDate><!-- tarih -->2024-03-01</cbc:IssueDate>"
                                           "<cbc:DocumentCurrencyCode><![CDATA[TRY]]></cbc:DocumentCurrencyCode>"
                                           "<cac:LegalMonetaryTotal><cbc:PayableAmount currencyID=\"TRY\"><!-- t -->"
                                           "12.50</cbc:PayableAmount></cac:LegalMonetaryTotal>"
                                           "<cbc:Note><!-- boş --></cbc:Note></Invoice>"));
         TDkUBL U;
         ASSERT_TRUE(U.LoadFromXML(File)) << U.ErrorList()->Text().toStdString();
         const TFatura *F = U.Fatura();
         EXPECT_EQ(F->FATURA_NO, QStringLiteral("TST1"));
         // The text pieces on both sides of the comment and the processing instruction are joined:
         // AB and CD give ABCD.
         EXPECT_EQ(F->UUID, QStringLiteral("ABCD"));
         EXPECT_EQ(F->FATURA_TARIHI, EncodeDate(2024, 3, 1));
         EXPECT_EQ(F->HEDEF_PARABIRIMI_KODU, QStringLiteral("TRY"));
         // 12.5 has an exact binary form, so comparing the doubles directly is sound.
         EXPECT_EQ(F->TOPLAMLAR->GenelToplam, 12.5);
         // A note that holds nothing but a comment is still a note: the list has one empty entry
         // instead of none.
         EXPECT_EQ(F->NOTLAR.ToStringList(), QStringList{QString()});
       }},
      {"a document in an envelope, or of another kind, is not read as an invoice",
       [] {
         // A complete invoice sits deep inside the envelope, to show that the root element decides
         // and not an Invoice found further down.
         const QString Envelope = QStringLiteral(
             "<sh:StandardBusinessDocument "
             "xmlns:sh=\"http://www.unece.org/cefact/namespaces/StandardBusinessDocumentHeader\">"
             "<sh:StandardBusinessDocumentHeader><sh:HeaderVersion>1.0</sh:HeaderVersion>"
             "</sh:StandardBusinessDocumentHeader><ef:Package xmlns:ef=\"http://www.efatura.gov.tr/package-namespace\">"
             "<Elements><ElementType>INVOICE</ElementType><ElementList>%1<cbc:ID>TST1</cbc:ID></Invoice>"
             "</ElementList></Elements></ef:Package></sh:StandardBusinessDocument>")
                                      .arg(InvoiceStart);
         const QString Response = QStringLiteral("<ApplicationResponse xmlns=\"" UBL_NS(
             "ApplicationResponse-2") "\" xmlns:cbc=\"" UBL_NS("CommonBasicComponents-2") "\"><cbc:ID>R1</cbc:ID>"
                                                 "</ApplicationResponse>");
         // The second part of each pair is the root name with its prefix, as the error message
         // must quote it.
         for (const auto &[Text, Root] : {std::pair{Envelope, "sh:StandardBusinessDocument"},
                                          std::pair{Response, "ApplicationResponse"}}) {
           SCOPED_TRACE(Root);
           TDkUBL U;
           // A value set beforehand, so that a load which cleared or filled the model before
           // refusing the file would be noticed.
           U.Fatura()->FATURA_NO = QStringLiteral("ÖNCEKİ");
           EXPECT_FALSE(U.LoadFromXML(WriteFile(QStringLiteral("zarf.xml"), Text)));
           EXPECT_EQ(U.ErrorList()->ToStringList(),
                     QStringList{QStringLiteral("Dosya bir UBL faturası değil: kök öğesi \"%1\" (Invoice ya da "
                                                "CreditNote olmalıdır).")
                                     .arg(QLatin1String(Root))});
           EXPECT_EQ(U.Fatura()->FATURA_NO, QStringLiteral("ÖNCEKİ")); // the model is untouched
         }
         // A prefixed invoice root is an invoice.
         TDkUBL U;
         // The prefix on the root element does not matter: inv:Invoice is read like Invoice.
         EXPECT_TRUE(U.LoadFromXML(WriteFile(
             QStringLiteral("onekli.xml"),
             QStringLiteral("<inv:Invoice xmlns:inv=\"" UBL_NS("Invoice-2") "\" xmlns:cbc=\"" UBL_NS(
                 "CommonBasicComponents-2") "\"><cbc:ID>TST2</cbc:ID></inv:Invoice>"))));
         EXPECT_EQ(U.Fatura()->FATURA_NO, QStringLiteral("TST2"));
       }},
      {"a social-security goods-and-services invoice names its expense reference",
       [] {
         TDkUBL U;
         UBLTest::FillShape(U, QStringLiteral("sgk"), IT_EDM);
         // Set after FillShape, which supplies the basic data of the shape.
         U.Fatura()->SGK_FATURA_TIPI = QStringLiteral("MAL_HIZMET");
         U.Fatura()->SGK_DOSYA_NO = QStringLiteral("HRF-2024-77");
         const QString Text = U.GetXML();
         // An empty text means the build has failed; the reasons are in ErrorList.
         ASSERT_FALSE(Text.isEmpty()) << U.ErrorList()->Text().toStdString();
         const QStringList Codes = Texts(Text, QStringLiteral("cac:AdditionalDocumentReference/cbc:DocumentTypeCode"));
         // The field SGK_DOSYA_NO is written under a code that depends on SGK_FATURA_TIPI:
         // HARCAMA_REFERANS_NO for MAL_HIZMET, and DOSYA_NO for the shape as filled.
         EXPECT_TRUE(Codes.contains(QStringLiteral("HARCAMA_REFERANS_NO")));
         EXPECT_FALSE(Codes.contains(QStringLiteral("DOSYA_NO")));
         EXPECT_TRUE(Texts(Text, QStringLiteral("cac:AdditionalDocumentReference/cbc:DocumentType"))
                         .contains(QStringLiteral("HRF-2024-77")));
         // Read back into the same field.
         TDkUBL R;
         ASSERT_TRUE(R.LoadFromXML(WriteFile(QStringLiteral("sgk.xml"), Text)));
         // The reader has to take the other code back into SGK_DOSYA_NO, or the number would be
         // lost on a round trip.
         EXPECT_EQ(R.Fatura()->SGK_DOSYA_NO, QStringLiteral("HRF-2024-77"));
         EXPECT_EQ(R.Fatura()->SGK_FATURA_TIPI, QStringLiteral("MAL_HIZMET"));
         // The other kinds keep their file number.
         UBLTest::FillShape(U, QStringLiteral("sgk"), IT_EDM);
         EXPECT_TRUE(Texts(U.GetXML(), QStringLiteral("cac:AdditionalDocumentReference/cbc:DocumentTypeCode"))
                         .contains(QStringLiteral("DOSYA_NO")));
       }},
      {"an application response party with a citizen number is a person",
       [] {
         TDkUBLCevap C;
         FillResponse(C);
         // Builds C.XML from the current fields; a later change shows up only after another call.
         C.Hazirla();
         ASSERT_TRUE(UBLTest::WellFormed(C.XML));
         EXPECT_EQ(Texts(C.XML, QStringLiteral("cac:SenderParty/cac:Person/cbc:FirstName")), QStringList{"Ayşe"});
         EXPECT_EQ(Texts(C.XML, QStringLiteral("cac:SenderParty/cac:Person/cbc:FamilyName")), QStringList{"Yılmaz"});
         EXPECT_EQ(Texts(C.XML, QStringLiteral("cac:SenderParty/cac:PartyIdentification/cbc:ID")),
                   QStringList{"12345678901"});
         // Without names they come from the trade name, the family name being its last word.
         EXPECT_EQ(Texts(C.XML, QStringLiteral("cac:ReceiverParty/cac:Person/cbc:FirstName")),
                   QStringList{"Mehmet Ali"});
         // The trade name splits into Mehmet, Ali and Kaya. The last word becomes the family name,
         // and the rest is joined with single spaces to "Mehmet Ali".
         EXPECT_EQ(Texts(C.XML, QStringLiteral("cac:ReceiverParty/cac:Person/cbc:FamilyName")), QStringList{"Kaya"});
         // A tax number is a company: no person.
         C.Gonderici()->VKnTCKn = QStringLiteral("1234567890");
         // The first and family names are still set at this point, so it is the 10-digit number
         // alone that turns the sender into a company.
         C.Hazirla();
         EXPECT_TRUE(Texts(C.XML, QStringLiteral("cac:SenderParty/cac:Person")).isEmpty());
         EXPECT_EQ(Texts(C.XML, QStringLiteral("cac:SenderParty/cac:PartyName/cbc:Name")), QStringList{"Deniz Pansiyon"});
       }},
      {"a total of more than 2 decimals is named and written as given",
       [] {
         TDkUBL U;
         UBLTest::FillShape(U, QStringLiteral("ticari"), IT_EDM);
         // All three totals have a third decimal, so a single build has to report three errors.
         U.Fatura()->TOPLAM_VERGI_TUTARI = 240.004;
         U.Fatura()->TOPLAMLAR->GenelToplam = 2240.004;
         U.Fatura()->TOPLAMLAR->YuvarlamaToplami = 0.005;
         QStringList Written;
         // The handler is told by ABefore whether the value is about to be written or has been.
         // Just the second call is recorded, as it shows the text that was written.
         U.OnAddValue = [&](bool ABefore, const QString &aNode, QString &aValue, TStringList *, TStringList *,
                            QString &) {
           // ".00" picks out the three altered amounts, 240.004, 2240.004 and 0.005, from the
           // other values.
           if (!ABefore && aValue.contains(QLatin1String(".00")))
             Written << aNode + QLatin1Char('=') + aValue;
         };
         EXPECT_FALSE(U.XMLHazirla());
         // The build collects errors instead of stopping at the first. They come in the order of
         // writing, where PayableAmount precedes PayableRoundingAmount, not in schema order.
         EXPECT_EQ(U.ErrorList()->ToStringList(),
                   (QStringList{"Fatura - TaxTotal/TaxAmount tutarı 2'den fazla ondalık hane içeremez (240.004)!",
                                "Fatura - LegalMonetaryTotal/PayableAmount tutarı 2'den fazla ondalık hane içeremez "
                                "(2240.004)!",
                                "Fatura - LegalMonetaryTotal/PayableRoundingAmount tutarı 2'den fazla ondalık hane "
                                "içeremez (0.005)!"}));
         EXPECT_EQ(Written, (QStringList{"TaxAmount=240.004", "PayableAmount=2240.004", "PayableRoundingAmount=0.005"}));
         // After a failed build the list is empty, so no unfinished document can be picked up from
         // it.
         EXPECT_EQ(U.XMLList()->Count(), 0);
         // A unit price is no total: four decimals go out as they are.
         UBLTest::FillShape(U, QStringLiteral("ticari"), IT_EDM);
         // The limit of two decimals applies to totals, so this price must pass and appear in
         // full.
         U.FaturaHareketleri()->Items(0)->FIYATI = 1000.0233;
         EXPECT_TRUE(U.XMLHazirla()) << U.ErrorList()->Text().toStdString();
         EXPECT_TRUE(U.XMLList()->Text().contains(QStringLiteral(">1000.0233</cbc:PriceAmount>")))
             << U.XMLList()->Text().toStdString();
         // Two decimals, a whole amount and a tiny one in the exponent form.
         for (const auto &[Value, Fails] : {std::pair{240.01, false}, {240.0, false}, {0.1 + 0.2, false},
                                            {1e15, false}, {0.000001, true}}) {
           // 0.1 + 0.2 is stored as 0.30000000000000004 and must still pass, so binary noise may
           // not count as decimals. 0.000001 must fail although its short form, 1e-06, shows no
           // decimal point.
           SCOPED_TRACE(Value);
           UBLTest::FillShape(U, QStringLiteral("ticari"), IT_EDM);
           U.Fatura()->TOPLAM_VERGI_TUTARI = Value;
           // XMLHazirla returns true on success, hence the negation before it is compared with
           // Fails.
           EXPECT_EQ(!U.XMLHazirla(), Fails) << U.ErrorList()->Text().toStdString();
         }
       }},
  };
  for (const auto &C : Cases) {
    // Adds the name of the case to failure messages, which would otherwise give just a line inside
    // a lambda. It ends with the loop pass.
    SCOPED_TRACE(C.Name);
    C.Check();
  }
}
