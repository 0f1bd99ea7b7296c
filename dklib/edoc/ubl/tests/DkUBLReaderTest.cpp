/*
 * Checks how TDkUBL reads an invoice file into its header, parties, taxes, totals and lines. Most
 * tests write a document into the test home, load it with LoadFromXML and compare the fields; the
 * last one lets one TDkUBL build the document and a second one read it. Together they pin which
 * elements are picked up, which are passed over and which value wins when several compete.
 * Outcomes covers the failures, where a refused document leaves the object as it was but a value
 * that does not convert leaves it partly filled.
 */
#include "dklib/edoc/ubl/DkUBL.h"
#include "dklib/edoc/common/tests/TestLocale.h"
#include "dklib/edoc/ubl/tests/UBLTestInvoices.h"
#include "platform/rtl/SysUtils.h"
#include "testing/TestHome.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

using namespace DkEGenelU;
using namespace DkUBL;

using namespace UBLTest;

namespace {

#define UBL_NS(Name) "urn:oasis:names:specification:ubl:schema:xsd:" Name

// Opens the root element and leaves it open. Standard brings its own closing tag, while Invoice()
// adds one to the body it is given. The prefixes bound here are the ones the reader's element
// names depend on.
const char *const RootStart = "<Invoice xmlns=\"" UBL_NS("Invoice-2") "\" xmlns:cac=\"" UBL_NS(
    "CommonAggregateComponents-2") "\" xmlns:cbc=\"" UBL_NS("CommonBasicComponents-2") "\" xmlns:ext=\"" UBL_NS(
    "CommonExtensionComponents-2") "\">\n";

// A standard UBL 2.1 invoice as another program writes it.
const char *const Standard = R"(
<ext:UBLExtensions><ext:UBLExtension><ext:ExtensionContent/></ext:UBLExtension></ext:UBLExtensions>
<cbc:UBLVersionID>2.1</cbc:UBLVersionID>
<cbc:ProfileID>TICARIFATURA</cbc:ProfileID>
<cbc:ID>GIB2020000000123</cbc:ID>
<cbc:UUID>3F2504E0-4F89-11D3-9A0C-0305E82C3301</cbc:UUID>
<cbc:IssueDate>2020-05-01</cbc:IssueDate>
<cbc:IssueTime>14:30:00</cbc:IssueTime>
<cbc:InvoiceTypeCode>SATIS</cbc:InvoiceTypeCode>
<cbc:Note>Birinci not</cbc:Note>
<cbc:Note/>
<cbc:Note>  Üçüncü  </cbc:Note>
<cbc:DocumentCurrencyCode>TRY</cbc:DocumentCurrencyCode>
<cac:OrderReference><cbc:ID>SIP-1</cbc:ID><cbc:IssueDate>2020-04-28</cbc:IssueDate></cac:OrderReference>
<cac:DespatchDocumentReference><cbc:ID>IRS-1</cbc:ID><cbc:IssueDate>2020-04-29</cbc:IssueDate></cac:DespatchDocumentReference>
<cac:DespatchDocumentReference><cbc:ID>IRS-2</cbc:ID></cac:DespatchDocumentReference>
<cac:AdditionalDocumentReference><cbc:ID>1234</cbc:ID><cbc:DocumentTypeCode>EkPrm</cbc:DocumentTypeCode><cbc:DocumentType>WEB</cbc:DocumentType><cbc:DocumentDescription>Kanal</cbc:DocumentDescription></cac:AdditionalDocumentReference>
<cac:AccountingSupplierParty><cac:Party>
<cbc:WebsiteURI>https://otel.example.com</cbc:WebsiteURI>
<cac:PartyIdentification><cbc:ID schemeID="MERSISNO">0123456789000015</cbc:ID></cac:PartyIdentification>
<cac:PartyIdentification><cbc:ID schemeID="VKN">1234567890</cbc:ID></cac:PartyIdentification>
<cac:PartyName><cbc:Name>Deniz Otel &amp; Spa</cbc:Name></cac:PartyName>
<cac:PostalAddress><cbc:ID>A9</cbc:ID><cbc:Room>3</cbc:Room><cbc:StreetName>Liman Cd.</cbc:StreetName><cbc:BuildingNumber>12</cbc:BuildingNumber><cbc:CitySubdivisionName>Muratpaşa</cbc:CitySubdivisionName><cbc:CityName>Antalya</cbc:CityName><cbc:PostalZone>07100</cbc:PostalZone><cac:Country><cbc:Name>Türkiye</cbc:Name></cac:Country></cac:PostalAddress>
<cac:PartyTaxScheme><cac:TaxScheme><cbc:Name>Muratpaşa VD</cbc:Name></cac:TaxScheme></cac:PartyTaxScheme>
<cac:Contact><cbc:Telephone>0242 000 00 00</cbc:Telephone><cbc:ElectronicMail>bilgi@example.com</cbc:ElectronicMail></cac:Contact>
</cac:Party></cac:AccountingSupplierParty>
<cac:AccountingCustomerParty><cac:Party>
<cac:PartyIdentification><cbc:ID schemeID="TCKN">98765432101</cbc:ID></cac:PartyIdentification>
<cac:PostalAddress><cbc:CitySubdivisionName>Kadıköy</cbc:CitySubdivisionName><cbc:CityName>İstanbul</cbc:CityName><cac:Country><cbc:Name>Türkiye</cbc:Name></cac:Country></cac:PostalAddress>
<cac:Person><cbc:FirstName>Ayşe</cbc:FirstName><cbc:FamilyName>Yılmaz</cbc:FamilyName></cac:Person>
</cac:Party></cac:AccountingCustomerParty>
<cac:TaxTotal><cbc:TaxAmount currencyID="TRY">1250.75</cbc:TaxAmount>
<cac:TaxSubtotal><cbc:TaxableAmount currencyID="TRY">12507.5</cbc:TaxableAmount><cbc:TaxAmount currencyID="TRY">1250.75</cbc:TaxAmount><cbc:Percent>10</cbc:Percent>
<cac:TaxCategory><cac:TaxScheme><cbc:Name>KDV</cbc:Name><cbc:TaxTypeCode>0015</cbc:TaxTypeCode></cac:TaxScheme></cac:TaxCategory></cac:TaxSubtotal>
</cac:TaxTotal>
<cac:LegalMonetaryTotal>
<cbc:LineExtensionAmount currencyID="TRY">12507.5</cbc:LineExtensionAmount>
<cbc:TaxExclusiveAmount currencyID="TRY">12507.5</cbc:TaxExclusiveAmount>
<cbc:TaxInclusiveAmount currencyID="TRY">13758.25</cbc:TaxInclusiveAmount>
<cbc:AllowanceTotalAmount currencyID="TRY">15</cbc:AllowanceTotalAmount>
<cbc:PayableRoundingAmount currencyID="TRY">-12.50</cbc:PayableRoundingAmount>
<cbc:PayableAmount currencyID="TRY">13745.75</cbc:PayableAmount>
</cac:LegalMonetaryTotal>
<cac:InvoiceLine>
<cbc:ID>1</cbc:ID><cbc:Note>İlk not</cbc:Note><cbc:Note>ikinci</cbc:Note>
<cbc:InvoicedQuantity unitCode="DAY">2</cbc:InvoicedQuantity>
<cbc:LineExtensionAmount currencyID="TRY">85</cbc:LineExtensionAmount>
<cac:AllowanceCharge><cbc:ChargeIndicator>false</cbc:ChargeIndicator><cbc:AllowanceChargeReason>A</cbc:AllowanceChargeReason><cbc:Amount currencyID="TRY">10</cbc:Amount><cbc:BaseAmount currencyID="TRY">100</cbc:BaseAmount></cac:AllowanceCharge>
<cac:AllowanceCharge><cbc:AllowanceChargeReason>B</cbc:AllowanceChargeReason><cbc:Amount currencyID="TRY">5</cbc:Amount><cbc:BaseAmount currencyID="TRY">200</cbc:BaseAmount></cac:AllowanceCharge>
<cac:TaxTotal><cbc:TaxAmount currencyID="TRY">8.5</cbc:TaxAmount>
<cac:TaxSubtotal><cbc:TaxableAmount currencyID="TRY">85</cbc:TaxableAmount><cbc:TaxAmount currencyID="TRY">8.5</cbc:TaxAmount><cbc:Percent>10</cbc:Percent>
<cac:TaxCategory><cbc:TaxExemptionReasonCode>351</cbc:TaxExemptionReasonCode><cbc:TaxExemptionReason>Diğer</cbc:TaxExemptionReason><cac:TaxScheme><cbc:Name>KDV</cbc:Name><cbc:TaxTypeCode>0015</cbc:TaxTypeCode></cac:TaxScheme></cac:TaxCategory></cac:TaxSubtotal>
</cac:TaxTotal>
<cac:WithholdingTaxTotal><cbc:TaxAmount currencyID="TRY">4</cbc:TaxAmount>
<cac:TaxSubtotal><cbc:TaxableAmount currencyID="TRY">8.5</cbc:TaxableAmount><cbc:TaxAmount currencyID="TRY">4</cbc:TaxAmount><cbc:Percent>50</cbc:Percent>
<cac:TaxCategory><cac:TaxScheme><cbc:Name>YAPIM İŞLERİ</cbc:Name><cbc:TaxTypeCode>601</cbc:TaxTypeCode></cac:TaxScheme></cac:TaxCategory></cac:TaxSubtotal>
</cac:WithholdingTaxTotal>
<cac:Item><cbc:Description>Deniz manzaralı</cbc:Description><cbc:Name>Konaklama</cbc:Name>
<cac:BuyersItemIdentification><cbc:ID>B-1</cbc:ID></cac:BuyersItemIdentification>
<cac:SellersItemIdentification><cbc:ID>  </cbc:ID></cac:SellersItemIdentification></cac:Item>
<cac:Price><cbc:PriceAmount currencyID="TRY">50</cbc:PriceAmount></cac:Price>
</cac:InvoiceLine>
<cac:InvoiceLine>
<cbc:InvoicedQuantity unitCode="C62">4</cbc:InvoicedQuantity>
<cbc:LineExtensionAmount currencyID="EUR">420</cbc:LineExtensionAmount>
<cac:AllowanceCharge><cbc:ChargeIndicator>true</cbc:ChargeIndicator><cbc:Amount currencyID="TRY">20</cbc:Amount></cac:AllowanceCharge>
<cac:Item><cbc:Name>Mini bar</cbc:Name><cac:SellersItemIdentification><cbc:ID> S-2 </cbc:ID></cac:SellersItemIdentification></cac:Item>
<cac:Price><cbc:PriceAmount currencyID="TRY">100</cbc:PriceAmount></cac:Price>
</cac:InvoiceLine>
<cac:InvoiceLine>
<cbc:ID>3</cbc:ID>
<cbc:InvoicedQuantity unitCode="C62">0</cbc:InvoicedQuantity>
<cbc:LineExtensionAmount currencyID="USD">30</cbc:LineExtensionAmount>
<cac:AllowanceCharge><cbc:ChargeIndicator>true</cbc:ChargeIndicator><cbc:Amount currencyID="TRY">20</cbc:Amount></cac:AllowanceCharge>
<cac:Item><cbc:Name>Hizmet</cbc:Name></cac:Item>
<cac:Price><cbc:PriceAmount currencyID="TRY">10</cbc:PriceAmount></cac:Price>
</cac:InvoiceLine>
</Invoice>
)";

// Replaces a file of the same name and returns its path. Testing::Home() has to end in a
// separator, as the name is simply appended. The file is closed when F goes out of scope, so the
// bytes are on disk before the caller loads them. EXPECT is used because a gtest ASSERT cannot
// stand in a function that returns a value.
QString WriteFile(const QString &AName, const QByteArray &ABytes) {
  const QString Path = Testing::Home() + AName;
  QFile F(Path);
  EXPECT_TRUE(F.open(QIODevice::WriteOnly));
  F.write(ABytes);
  return Path;
}

// Wraps a body of child elements in the root and stores it as UTF-8, without a declaration.
QString Invoice(const QString &AName, const QString &ABody) {
  return WriteFile(AName, (QLatin1String(RootStart) + ABody + QStringLiteral("</Invoice>")).toUtf8());
}


} // namespace

// Reads one full invoice under both locales with the same expectations. Turkish writes decimals
// with a comma and has its own rules for the letter i, so an amount such as 1250.75 and the code
// names must not be read by the rules of the current locale.
TEST(UBLReader, StandardInvoiceUnderEitherLocale) {
  const QString File = WriteFile(QStringLiteral("standart.xml"), QByteArray(RootStart) + Standard);
  for (bool Turkish : {true, false}) {
    SCOPED_TRACE(Turkish ? "Turkish" : "English");
    TTestLocale Locale(Turkish);
    TDkUBL U;
    ASSERT_TRUE(U.LoadFromXML(File));
    // The invoice belongs to U, and so do the parties and lines taken from it below; none of these
    // pointers may outlive it.
    const TFatura *F = U.Fatura();
    EXPECT_EQ(F->FATURA_NO, QStringLiteral("GIB2020000000123"));
    EXPECT_EQ(F->UUID, QStringLiteral("3F2504E0-4F89-11D3-9A0C-0305E82C3301"));
    // The time is a fraction of a day, so the sum is compared with a tolerance; 1e-9 of a day is
    // about 0.09 milliseconds.
    EXPECT_NEAR(F->FATURA_TARIHI, EncodeDate(2020, 5, 1) + EncodeTime(14, 30, 0, 0), 1e-9);
    EXPECT_EQ(F->EFATURA_TURU, 1);
    // The scenario follows the profile: TICARIFATURA gives 2 here, and the cases further down give
    // 1 for TEMELFATURA, 3 for IHRACAT and 4 for YOLCUBERABERFATURA.
    EXPECT_EQ(F->SENARYO, 2);
    EXPECT_EQ(F->EFATURA_TIPI, EFT_Satis); // the line's withholding does not change the type
    // The empty note keeps its place as an empty entry, and the blanks around the third one are
    // trimmed.
    EXPECT_EQ(F->NOTLAR.ToStringList(), (QStringList{"Birinci not", "", "Üçüncü"}));
    // The file has two despatch notes and one order, but only the first of each kind is kept. The
    // despatch note comes first in the list although the order stands first in the file.
    ASSERT_EQ(F->DIS_MODUL.Count(), 2);
    EXPECT_EQ(F->DIS_MODUL[0]->MODUL_TURU, DMT_Irsaliye);
    EXPECT_EQ(F->DIS_MODUL[0]->EVRAK_NO, QStringLiteral("IRS-1"));
    EXPECT_EQ(F->DIS_MODUL[0]->TARIHI, EncodeDate(2020, 4, 29));
    EXPECT_EQ(F->DIS_MODUL[1]->MODUL_TURU, DMT_Siparis);
    EXPECT_EQ(F->DIS_MODUL[1]->EVRAK_NO, QStringLiteral("SIP-1"));
    // The option's name comes from DocumentDescription and its value from DocumentType, giving
    // "Kanal=WEB".
    EXPECT_EQ(F->EKParametreler->Params.ToStringList(), QStringList{"Kanal=WEB"});

    // The amounts are the ones the file states: 12507.5 + 1250.75 = 13758.25, and the rounding of
    // -12.50 gives 13745.75. They can be compared exactly because each has a short binary
    // fraction.
    EXPECT_EQ(F->TOPLAM_VERGI_TUTARI, 1250.75);
    ASSERT_EQ(F->VERGILER.Count(), 1);
    EXPECT_EQ(F->VERGILER[0]->MATRAH, 12507.5);
    EXPECT_EQ(F->VERGILER[0]->ORAN, 10);
    EXPECT_EQ(F->VERGILER[0]->VERGIKODU, QStringLiteral("0015"));
    // A tax of the whole invoice is marked VT_Genel; the same kind of entry on a line is marked
    // VT_Satir further down.
    EXPECT_EQ(F->VERGILER[0]->VERGI_TUR, VT_Genel);
    EXPECT_EQ(F->TOPLAMLAR->VergiDahilToplam, 13758.25);
    EXPECT_EQ(F->TOPLAMLAR->YuvarlamaToplami, -12.5);
    EXPECT_EQ(F->TOPLAMLAR->IskontoToplami, 15);
    EXPECT_EQ(F->TOPLAMLAR->GenelToplam, 13745.75);
    // The document has no PricingExchangeRate; the tevkifat case below has one and expects true.
    EXPECT_FALSE(F->DOVIZ_KULLAN);
    EXPECT_EQ(F->HEDEF_PARABIRIMI_KODU, QStringLiteral("USD")); // the last line's currency

    const TKisi *G = F->GONDEREN.get();
    // The supplier carries two identifications, and the tax number is found by its scheme although
    // it comes second.
    EXPECT_EQ(G->VERGI_NO, QStringLiteral("1234567890"));
    EXPECT_TRUE(G->TC_NO.isEmpty());
    // The file does hold a MERSISNO number, but the reader is expected to leave it out, as it does
    // the address ID and the supplier's country below.
    EXPECT_TRUE(G->MERSIS_NO.isEmpty());
    EXPECT_EQ(G->TICARI_UNVANI, QStringLiteral("Deniz Otel & Spa"));
    EXPECT_EQ(G->WEBURL, QStringLiteral("https://otel.example.com"));
    EXPECT_EQ(G->ILI, QStringLiteral("Antalya"));
    EXPECT_EQ(G->ILCESI, QStringLiteral("Muratpaşa"));
    EXPECT_EQ(G->ICKAPI_NO, QStringLiteral("3"));
    EXPECT_EQ(G->CADDE_SOKAK, QStringLiteral("Liman Cd."));
    EXPECT_EQ(G->POSTA_KODU, QStringLiteral("07100"));
    EXPECT_TRUE(G->ADRES_ID.isEmpty());
    EXPECT_TRUE(G->ULKESI.isEmpty());
    EXPECT_EQ(G->VERGI_DAIRESI, QStringLiteral("Muratpaşa VD"));
    EXPECT_EQ(G->TELEFON, QStringLiteral("0242 000 00 00"));
    EXPECT_EQ(G->E_MAIL, QStringLiteral("bilgi@example.com"));
    const TKisi *A = F->ALICI.get();
    // The scheme TCKN sends the number to TC_NO and leaves VERGI_NO empty.
    EXPECT_EQ(A->TC_NO, QStringLiteral("98765432101"));
    EXPECT_TRUE(A->VERGI_NO.isEmpty());
    EXPECT_EQ(A->ADI, QStringLiteral("Ayşe"));
    EXPECT_EQ(A->SOYADI, QStringLiteral("Yılmaz"));
    EXPECT_EQ(A->ILI, QStringLiteral("İstanbul"));
    // The customer's country is read, unlike the supplier's; ExpectParty relies on the same
    // difference.
    EXPECT_EQ(A->ULKESI, QStringLiteral("Türkiye"));

    ASSERT_EQ(U.FaturaHareketleri()->Count(), 3);
    const TFaturaHareket *H = U.FaturaHareketleri()->Items(0);
    EXPECT_EQ(H->SIRA, QStringLiteral("1"));
    // The line has two notes, and only the first is kept.
    EXPECT_EQ(H->NOTU, QStringLiteral("İlk not"));
    EXPECT_EQ(H->ACIKLAMA, QStringLiteral("Deniz manzaralı"));
    EXPECT_EQ(H->STOK_ADI, QStringLiteral("Konaklama"));
    EXPECT_EQ(H->STOK_KODU, QStringLiteral("B-1")); // the seller's code is blank
    EXPECT_EQ(H->MIKTAR, 2);
    EXPECT_EQ(H->BIRIMKODU, QStringLiteral("DAY"));
    EXPECT_EQ(H->TOPLAM_TUTAR, 85);
    EXPECT_EQ(H->FIYATI, 50);
    // Both AllowanceCharge entries count, 10 + 5 = 15. The second has no ChargeIndicator, and a
    // missing indicator means a discount.
    EXPECT_EQ(H->ISKONTO_TUTARI, 15);
    // The second discount states a base of 200, which is neither taken nor added; 100 agrees with
    // the first one's base and with 85 + 15.
    EXPECT_EQ(H->ARA_TUTAR, 100);
    EXPECT_EQ(H->ISKONTO_ACIKLAMA, QStringLiteral("A,B"));
    // Worked out from the amounts, since the file gives no rate: 15 of 100 is 15 percent.
    EXPECT_DOUBLE_EQ(H->ISKONTO_ORANI, 15);
    EXPECT_EQ(H->ARTTIRIM_TUTARI, 0);
    // This is the line's own TaxTotal; the 4 withheld is neither added nor taken off.
    EXPECT_EQ(H->ODENECEK_TOPLAM_VERGI, 8.5);
    // The tax and the withholding share one list, with the withholding behind the tax.
    ASSERT_EQ(H->VERGILER.Count(), 2);
    EXPECT_EQ(H->VERGILER[0]->KDV_GRUBU, KG_KDV);
    EXPECT_EQ(H->VERGILER[0]->MUHAFIYET_KODU, QStringLiteral("351"));
    EXPECT_EQ(H->VERGILER[0]->MUHAFIYET_NEDENI, QStringLiteral("Diğer"));
    EXPECT_TRUE(H->VERGILER[0]->STOK_FIYATI_VAR);
    EXPECT_EQ(H->VERGILER[0]->VERGI_TUR, VT_Satir);
    EXPECT_EQ(H->VERGILER[1]->KDV_GRUBU, KG_Tevkifat);
    EXPECT_EQ(H->VERGILER[1]->VERGIKODU, QStringLiteral("601"));
    // The stated amount is kept and not worked out again: 50 percent of 8.5 would be 4.25.
    EXPECT_EQ(H->VERGILER[1]->TUTAR, 4);
    EXPECT_EQ(H->VERGILER[1]->VERGIADI, QStringLiteral("YAPIM İŞLERİ"));

    const TFaturaHareket *H2 = U.FaturaHareketleri()->Items(1);
    // The second line has no ID, which reads as "0" and not as its position.
    EXPECT_EQ(H2->SIRA, QStringLiteral("0"));
    // Here the seller's code has text, so it is used, with its blanks trimmed.
    EXPECT_EQ(H2->STOK_KODU, QStringLiteral("S-2"));
    EXPECT_EQ(H2->ARTTIRIM_TUTARI, 20);
    // The unit price takes in the line's surcharge: 100 + 20 / 4 = 105, and 4 times 105 is the 420
    // the line states.
    EXPECT_EQ(H2->FIYATI, 105); // 20 spread over 4
    EXPECT_EQ(H2->ISKONTO_ORANI, 0);
    const TFaturaHareket *H3 = U.FaturaHareketleri()->Items(2);
    // With a quantity of 0 there is nothing to divide by, so the surcharge is added whole: 10 + 20
    // = 30.
    EXPECT_EQ(H3->FIYATI, 30); // no quantity: the whole surcharge
  }
}

// Reads the example invoice from the schema folder, a document not written for this reader, and is
// skipped where the schemas are not installed.
TEST(UBLReader, StandardExampleFile) {
  UBL_SKIP_WITHOUT_SCHEMAS();
  TDkUBL U;
  ASSERT_TRUE(U.LoadFromXML(UBLDir() + QStringLiteral("xml/UBL-Invoice-2.1-Example.xml")));
  const TFatura *F = U.Fatura();
  EXPECT_EQ(F->FATURA_NO, QStringLiteral("TOSL108"));
  // Without a time the value is a whole day, so it can be compared exactly.
  EXPECT_EQ(F->FATURA_TARIHI, EncodeDate(2009, 12, 15));
  EXPECT_EQ(F->EFATURA_TURU, 1);
  EXPECT_EQ(F->SENARYO, 0);
  EXPECT_EQ(F->NOTLAR.ToStringList(), QStringList{"Ordered in our booth at the convention."});
  ASSERT_EQ(F->DIS_MODUL.Count(), 1);
  EXPECT_EQ(F->DIS_MODUL[0]->EVRAK_NO, QStringLiteral("123"));
  // 292.2 has no exact binary form. The comparison holds only if the text is converted to the same
  // nearest number as the literal, with no arithmetic in between.
  EXPECT_EQ(F->TOPLAM_VERGI_TUTARI, 292.2);
  EXPECT_EQ(F->TOPLAMLAR->YuvarlamaToplami, 0.3);
  EXPECT_EQ(F->TOPLAMLAR->GenelToplam, 729);
  EXPECT_EQ(F->GONDEREN->TICARI_UNVANI, QStringLiteral("Salescompany ltd."));
  EXPECT_TRUE(F->GONDEREN->VERGI_NO.isEmpty()); // scheme "ZZZ" is not read
  EXPECT_EQ(F->HEDEF_PARABIRIMI_KODU, QStringLiteral("EUR"));
  ASSERT_EQ(U.FaturaHareketleri()->Count(), 5);
  const TFaturaHareket *H = U.FaturaHareketleri()->Items(0);
  EXPECT_EQ(H->STOK_ADI, QStringLiteral("Labtop computer"));
  EXPECT_EQ(H->STOK_KODU, QStringLiteral("JB007"));
  EXPECT_TRUE(H->ACIKLAMA.startsWith(QLatin1String("Processor: Intel Core 2 Duo")));
  EXPECT_EQ(H->ISKONTO_TUTARI, 12);
  EXPECT_EQ(H->ISKONTO_ACIKLAMA, QStringLiteral("Damage"));
  // The expected price is written as a sum to show its parts, 1273 with a surcharge of 10 on top.
  EXPECT_EQ(H->FIYATI, 1273 + 10);
  // A negative quantity and a negative amount keep their signs.
  EXPECT_EQ(U.FaturaHareketleri()->Items(1)->MIKTAR, -1);
  EXPECT_EQ(U.FaturaHareketleri()->Items(1)->TOPLAM_TUTAR, -3.96);
  EXPECT_FALSE(U.XMLDoc().documentElement().isNull()); // the document stays loaded
}

// Small bodies, each holding just the elements its case is about, so that a header or party rule
// can be tested by itself. Each case brings its own check, and its name is also used as the file
// name, so names must not repeat.
TEST(UBLReader, HeaderAndPartyShapes) {
  struct {
    const char *Name;
    const char *Body;
    std::function<void(const TDkUBL &)> Check;
  } Cases[] = {
      {"earsiv",
       "<cbc:ProfileID>EARSIVFATURA</cbc:ProfileID>"
       "<cac:AdditionalDocumentReference><cbc:ID>0</cbc:ID><cbc:DocumentTypeCode>SendingType</cbc:DocumentTypeCode>"
       "<cbc:DocumentType>KAGIT</cbc:DocumentType></cac:AdditionalDocumentReference>"
       "<cac:PaymentMeans><cbc:PaymentMeansCode>1</cbc:PaymentMeansCode><cbc:PaymentDueDate>2020-05-10</cbc:PaymentDueDate>"
       "<cbc:InstructionNote>Aracı A.Ş.</cbc:InstructionNote></cac:PaymentMeans>",
       [](const TDkUBL &U) {
         const TFatura *F = U.Fatura();
         EXPECT_EQ(F->EFATURA_TURU, 2);
         EXPECT_EQ(F->SENARYO, 0);
         // KAGIT in the SendingType reference reads as 1.
         EXPECT_EQ(F->EFATURA_GONDERIM_TURU, 1);
         EXPECT_TRUE(F->ETICARET);
         EXPECT_EQ(F->ODEME_TURU, 1);
         EXPECT_EQ(F->VADE_TARIHI, EncodeDate(2020, 5, 10));
         // The InstructionNote goes to the intermediary's name here, and ODEME_TURU_DIGER stays
         // empty.
         EXPECT_EQ(F->ODEME_ARACI_FIRMA, QStringLiteral("Aracı A.Ş."));
         EXPECT_TRUE(F->ODEME_TURU_DIGER.isEmpty());
       }},
      {"tevkifat",
       "<cbc:ProfileID>TEMELFATURA</cbc:ProfileID><cbc:InvoiceTypeCode>ISTISNA</cbc:InvoiceTypeCode>"
       "<cac:TaxTotal><cbc:TaxAmount>200</cbc:TaxAmount></cac:TaxTotal>"
       "<cac:WithholdingTaxTotal><cbc:TaxAmount>100</cbc:TaxAmount><cac:TaxSubtotal><cbc:TaxAmount>100</cbc:TaxAmount>"
       "<cac:TaxCategory><cac:TaxScheme><cbc:TaxTypeCode>601</cbc:TaxTypeCode></cac:TaxScheme></cac:TaxCategory>"
       "</cac:TaxSubtotal></cac:WithholdingTaxTotal>"
       "<cac:PricingExchangeRate><cbc:SourceCurrencyCode>EUR</cbc:SourceCurrencyCode>"
       "<cbc:TargetCurrencyCode>TRY</cbc:TargetCurrencyCode><cbc:CalculationRate>35.5</cbc:CalculationRate>"
       "</cac:PricingExchangeRate>"
       "<cac:AccountingCustomerParty><cac:Party><cac:PartyIdentification><cbc:ID>9876543210</cbc:ID>"
       "</cac:PartyIdentification><cac:PartyName><cbc:Name>Gezi Ltd.</cbc:Name></cac:PartyName></cac:Party>"
       "</cac:AccountingCustomerParty>",
       [](const TDkUBL &U) {
         const TFatura *F = U.Fatura();
         EXPECT_EQ(F->SENARYO, 1);
         // The type code says ISTISNA, but withholding on the document itself turns the type into
         // EFT_Tevkifat. The standard invoice has withholding on a line only and keeps its own
         // type.
         EXPECT_EQ(F->EFATURA_TIPI, EFT_Tevkifat);
         // The total tax stays 200; the 100 withheld is held in its own field and not taken off.
         EXPECT_EQ(F->TOPLAM_VERGI_TUTARI, 200);
         EXPECT_EQ(F->TOPLAM_TEVKIFAT_TUTARI, 100);
         ASSERT_EQ(F->VERGILER_TEVKIFAT.Count(), 1);
         EXPECT_EQ(F->VERGILER_TEVKIFAT[0]->VERGIKODU, QStringLiteral("601"));
         EXPECT_TRUE(F->DOVIZ_KULLAN);
         EXPECT_EQ(F->DOVIZ_KURU, 35.5);
         // With no line to take a currency from, the source currency of the exchange rate is used.
         EXPECT_EQ(F->HEDEF_PARABIRIMI_KODU, QStringLiteral("EUR")); // no lines
         EXPECT_EQ(F->KENDI_PARABIRIMI_KODU, QStringLiteral("TRY"));
         // The identification has no schemeID; its ten digits are read as a tax number.
         EXPECT_EQ(F->ALICI->VERGI_NO, QStringLiteral("9876543210"));
         EXPECT_EQ(F->ALICI->TICARI_UNVANI, QStringLiteral("Gezi Ltd."));
       }},
      {"ihracat",
       "<cbc:ProfileID>IHRACAT</cbc:ProfileID><cbc:InvoiceTypeCode>ISTISNA</cbc:InvoiceTypeCode>"
       "<cac:BuyerCustomerParty><cac:Party><cac:PartyIdentification><cbc:ID schemeID=\"PARTYTYPE\">EXPORT</cbc:ID>"
       "</cac:PartyIdentification><cac:PartyName><cbc:Name>Euro GmbH</cbc:Name></cac:PartyName>"
       "<cac:PostalAddress><cbc:CityName>Berlin</cbc:CityName><cac:Country><cbc:Name>Almanya</cbc:Name></cac:Country>"
       "</cac:PostalAddress><cac:PartyLegalEntity><cbc:RegistrationName>Euro Travel GmbH</cbc:RegistrationName>"
       "</cac:PartyLegalEntity><cac:Person><cbc:FirstName>Hans</cbc:FirstName><cbc:FamilyName>Müller</cbc:FamilyName>"
       "</cac:Person></cac:Party></cac:BuyerCustomerParty>"
       "<cac:AccountingCustomerParty><cac:Party><cac:PartyIdentification><cbc:ID schemeID=\"VKN\">1460415308</cbc:ID>"
       "</cac:PartyIdentification></cac:Party></cac:AccountingCustomerParty>",
       [](const TDkUBL &U) {
         const TFatura *F = U.Fatura();
         EXPECT_EQ(F->SENARYO, 3);
         // In an export invoice the customer party's number is present but not read. The buyer
         // comes from BuyerCustomerParty and goes to DIGER_ALICI.
         EXPECT_TRUE(F->ALICI->VERGI_NO.isEmpty());
         EXPECT_TRUE(F->ALICI->TC_NO.isEmpty());
         const TKisi *D = F->DIGER_ALICI.get();
         EXPECT_FALSE(D->GERCEK_KISI); // PartyName wins over Person
         EXPECT_EQ(D->ADI, QStringLiteral("Hans"));
         // The registered name of PartyLegalEntity wins over PartyName, which says "Euro GmbH".
         EXPECT_EQ(D->TICARI_UNVANI, QStringLiteral("Euro Travel GmbH"));
         EXPECT_EQ(D->ILI, QStringLiteral("Berlin"));
         EXPECT_EQ(D->ULKESI, QStringLiteral("Almanya"));
       }},
      {"yolcu",
       "<cbc:ProfileID>YOLCUBERABERFATURA</cbc:ProfileID>"
       "<cac:BuyerCustomerParty><cac:Party><cac:Person><cbc:FirstName>Hans</cbc:FirstName>"
       "<cbc:NationalityID>DE</cbc:NationalityID><cac:IdentityDocumentReference><cbc:ID>C01X00T47</cbc:ID>"
       "<cbc:IssueDate>2019-07-08</cbc:IssueDate></cac:IdentityDocumentReference></cac:Person></cac:Party>"
       "</cac:BuyerCustomerParty>"
       "<cac:TaxRepresentativeParty><cac:PartyIdentification><cbc:ID schemeID=\"ARACIKURUMETIKET\">urn:mail:x</cbc:ID>"
       "</cac:PartyIdentification><cac:PartyIdentification><cbc:ID schemeID=\"ARACIKURUMVKN\">3333333333</cbc:ID>"
       "</cac:PartyIdentification><cac:PartyName><cbc:Name>İade Aracı</cbc:Name></cac:PartyName>"
       "</cac:TaxRepresentativeParty>",
       [](const TDkUBL &U) {
         const TFatura *F = U.Fatura();
         EXPECT_EQ(F->SENARYO, 4);
         // The passport's number and date come from the IdentityDocumentReference inside Person.
         EXPECT_EQ(F->DIGER_ALICI->PASAPORT_NO, QStringLiteral("C01X00T47"));
         EXPECT_EQ(F->DIGER_ALICI->PASAPORT_TARIHI, EncodeDate(2019, 7, 8));
         EXPECT_EQ(F->DIGER_ALICI->UYRUK_KODU, QStringLiteral("DE"));
         // The representative has two identifications. The number is taken by the scheme
         // ARACIKURUMVKN, so the label in front of it does not end up here. This party also has no
         // cac:Party level around its elements.
         EXPECT_EQ(F->YOLCUBERABER->ARACI_KURUM_VERGI_NO, QStringLiteral("3333333333"));
         EXPECT_EQ(F->YOLCUBERABER->ARACI_KURUM_UNVANI, QStringLiteral("İade Aracı"));
       }},
      {"sgk",
       "<cbc:ProfileID>TEMELFATURA</cbc:ProfileID><cbc:InvoiceTypeCode>SGK</cbc:InvoiceTypeCode>"
       "<cbc:AccountingCost>SAGLIK_ECZ</cbc:AccountingCost>"
       "<cac:InvoicePeriod><cbc:StartDate>2024-02-01</cbc:StartDate><cbc:EndDate>2024-02-29</cbc:EndDate></cac:InvoicePeriod>"
       "<cac:AdditionalDocumentReference><cbc:ID>1234</cbc:ID><cbc:DocumentTypeCode>MUKELLEF_KODU</cbc:DocumentTypeCode>"
       "<cbc:DocumentType>ECZ-1</cbc:DocumentType></cac:AdditionalDocumentReference>"
       "<cac:AdditionalDocumentReference><cbc:ID>1234</cbc:ID><cbc:DocumentTypeCode>DOSYA_NO</cbc:DocumentTypeCode>"
       "<cbc:DocumentType>D-9</cbc:DocumentType></cac:AdditionalDocumentReference>",
       [](const TDkUBL &U) {
         const TFatura *F = U.Fatura();
         EXPECT_EQ(F->SGK_FATURA_TIPI, QStringLiteral("SAGLIK_ECZ"));
         EXPECT_EQ(F->SGK_DONEM_BSL, EncodeDate(2024, 2, 1));
         EXPECT_EQ(F->SGK_DONEM_BTS, EncodeDate(2024, 2, 29));
         // Both references have the same ID, 1234. DocumentTypeCode decides which field is meant,
         // and DocumentType holds the value.
         EXPECT_EQ(F->SGK_MKL_KODU, QStringLiteral("ECZ-1"));
         EXPECT_EQ(F->SGK_DOSYA_NO, QStringLiteral("D-9"));
       }},
  };
  for (const auto &C : Cases) {
    SCOPED_TRACE(C.Name);
    TDkUBL U;
    ASSERT_TRUE(U.LoadFromXML(Invoice(QString::fromLatin1(C.Name) + ".xml", QString::fromUtf8(C.Body))));
    C.Check(U);
  }
}

// Tells three outcomes apart: refused with nothing changed, read in full, and stopped halfway. The
// return value is false for both the first and the last, so a caller cannot take false to mean
// that the invoice is as it was.
TEST(UBLReader, Outcomes) {
  // Gives the object a number and one line before loading, so that a test can see whether the old
  // content was kept or dropped.
  auto Prefilled = [](TDkUBL &U) {
    U.Fatura()->FATURA_NO = QStringLiteral("KALSIN");
    U.AddFaturaHareket();
  };
  auto Untouched = [](const TDkUBL &U) {
    return U.Fatura()->FATURA_NO == QLatin1String("KALSIN") && U.FaturaHareketleri()->Count() == 1;
  };
  // The external entity of dtd_dis points to this file, so its text would become the invoice
  // number if the entity were resolved.
  const QString Secret = WriteFile(QStringLiteral("gizli.txt"), "GIZLI-DEGER");
  const QByteArray Head = "<?xml version=\"1.0\"?>\n";
  const QString DocType = QStringLiteral("Fatura dosyası bir belge tipi tanımı (DOCTYPE) içeriyor; okunmadı.");
  // Each document breaks one rule and stays inside the others, so the message shows which check
  // refused it. The deep one is about 4.2 MB and the one with many attributes about 1.1 MB, both
  // under the size limit, while the big one passes 16 MB by no more than its tags.
  struct {
    const char *Name;
    QByteArray Bytes; // empty: no file
    QString Message;  // in the error list ("": none)
  } Refused[] = {
      {"yok", QByteArray(), QString()},
      {"bozuk", QByteArray(RootStart) + "<cbc:ID>1</cbc:Note></Invoice>",
       QStringLiteral("Fatura dosyası okunamadı: geçerli bir XML belgesi değil (")},
      {"dtd_dis", Head + "<!DOCTYPE Invoice [<!ENTITY x SYSTEM \"file://" + Secret.toUtf8() + "\">]>\n" + RootStart +
                      "<cbc:ID>&x;</cbc:ID></Invoice>", DocType},
      {"dtd_ic", Head + "<!DOCTYPE Invoice [<!ENTITY x \"ic\">]>\n" + RootStart + "<cbc:ID>&x;</cbc:ID></Invoice>",
       DocType},
      // A hostile sender's document: parsing it would not end (or take the stack down).
      {"derin", QByteArray(RootStart) + QByteArray("<cbc:Note>").repeated(200000) +
                    QByteArray("</cbc:Note>").repeated(200000) + "</Invoice>",
       QStringLiteral("Fatura dosyası 256 düzeyden daha derin iç içe öğeler içeriyor; okunmadı.")},
      {"buyuk", QByteArray(RootStart) + "<cbc:Note>" + QByteArray(16 * 1024 * 1024, 'x') + "</cbc:Note></Invoice>",
       QStringLiteral("Fatura dosyası 16 MB sınırından büyük; okunmadı.")},
      // Read for 50 s (an XML reader's work grows with the square of an element's attributes).
      {"nitelik", QByteArray(RootStart) + "<cbc:Note" + [] {
         // Each attribute gets its own number, because a repeated name would make the document
         // malformed and test another rule.
         QByteArray A;
         for (int I = 0; I < 100000; ++I)
           A += " n" + QByteArray::number(I) + "=\"1\"";
         return A;
       }() + "/></Invoice>",
       QStringLiteral("Fatura dosyası bir öğesinde 1.000 nitelikten fazlası var; okunmadı.")},
  };
  for (const auto &C : Refused) {
    SCOPED_TRACE(C.Name);
    TDkUBL U;
    Prefilled(U);
    // Empty bytes stand for a file that is not written, so the load meets a path where nothing
    // exists.
    const QString File = C.Bytes.isEmpty() ? Testing::Home() + QStringLiteral("yok.xml")
                                           : WriteFile(QString::fromLatin1(C.Name) + ".xml", C.Bytes);
    EXPECT_FALSE(U.LoadFromXML(File));
    EXPECT_TRUE(Untouched(U));
    // Only the start is compared, as the parser's own details follow the opening bracket in the
    // message for malformed XML.
    EXPECT_TRUE(U.ErrorList()->Text().trimmed().startsWith(C.Message)) << U.ErrorList()->Text().toStdString();
    // Any text starts with an empty message, so the check above says nothing for the missing file.
    // This one demands that its error list is empty, and that the others have an entry.
    EXPECT_EQ(U.ErrorList()->Text().isEmpty(), C.Message.isEmpty()) << U.ErrorList()->Text().toStdString();
  }
  // Just within the bounds: read.
  {
    TDkUBL U;
    // The root and cac:X are two levels, and 254 nested elements make 256, the deepest document
    // that is still read.
    const QByteArray Inner = QByteArray("<x>").repeated(254) + QByteArray("</x>").repeated(254);
    EXPECT_TRUE(U.LoadFromXML(WriteFile(QStringLiteral("sinirda.xml"), QByteArray(RootStart) +
                                                                          "<cbc:ID>SNR1</cbc:ID><cac:X>" + Inner +
                                                                          "</cac:X></Invoice>")))
        << U.ErrorList()->Text().toStdString();
    EXPECT_EQ(U.Fatura()->FATURA_NO, QStringLiteral("SNR1"));
  }

  // Basic elements without the cbc prefix are not found; the reading still succeeds.
  {
    // The number set beforehand is gone and the line list is empty, so a load that succeeds drops
    // the old content even when it finds nothing to put in its place.
    TDkUBL U;
    Prefilled(U);
    const QString File = WriteFile(
        QStringLiteral("varsayilan.xml"),
        "<Invoice xmlns=\"" UBL_NS("Invoice-2") "\"><ID>1</ID><IssueDate>2020-05-01</IssueDate><InvoiceLine><ID>1</ID>"
        "</InvoiceLine></Invoice>");
    EXPECT_TRUE(U.LoadFromXML(File));
    EXPECT_TRUE(U.Fatura()->FATURA_NO.isEmpty());
    EXPECT_EQ(U.Fatura()->FATURA_TARIHI, 0);
    EXPECT_EQ(U.FaturaHareketleri()->Count(), 0);
  }
  // A value that does not convert ends the reading; what was read stays.
  {
    // The payment code ZZ is not a number. The profile and the invoice number had been read by
    // then and stay, the total was not reached and is 0, and the line added beforehand is gone.
    TDkUBL U;
    Prefilled(U);
    EXPECT_FALSE(U.LoadFromXML(Invoice(
        QStringLiteral("zz.xml"),
        QStringLiteral("<cbc:ProfileID>EARSIVFATURA</cbc:ProfileID><cbc:ID>ABC2020000000001</cbc:ID>"
                       "<cac:PaymentMeans><cbc:PaymentMeansCode>ZZ</cbc:PaymentMeansCode></cac:PaymentMeans>"
                       "<cac:LegalMonetaryTotal><cbc:PayableAmount>5</cbc:PayableAmount></cac:LegalMonetaryTotal>"))));
    EXPECT_EQ(U.Fatura()->FATURA_NO, QStringLiteral("ABC2020000000001"));
    EXPECT_EQ(U.Fatura()->EFATURA_TURU, 2);
    EXPECT_EQ(U.Fatura()->TOPLAMLAR->GenelToplam, 0);
    EXPECT_EQ(U.FaturaHareketleri()->Count(), 0);
  }
  // No byte-order mark and no declaration: UTF-8.
  {
    TDkUBL U;
    ASSERT_TRUE(U.LoadFromXML(WriteFile(QStringLiteral("utf8.xml"),
                                        QByteArray(RootStart) + "<cbc:Note>Türkiye ğüşıöç</cbc:Note></Invoice>")));
    EXPECT_EQ(U.Fatura()->NOTLAR.ToStringList(), QStringList{"Türkiye ğüşıöç"});
  }
}

// ---------------------------------------------------------------------------------------
// What the writer builds reads back into the fields the reader knows.

namespace {

// Builds the list the reader should return and compares it entry by entry. With ALine set, the
// KG_KDV entries come first and the KG_Tevkifat ones after them, each group in its written order,
// and other groups are left out. So a withholding written before a tax is expected behind it.
// Without ALine the list is expected as written.
void ExpectTaxes(const TDkObjectList<TVergi> &AWritten, const TDkObjectList<TVergi> &ARead, bool ALine) {
  // Stoppage taxes are not written on lines; withholding entries follow the taxes.
  std::vector<const TVergi *> Expected;
  for (const TVergi *V : AWritten)
    if (!ALine || V->KDV_GRUBU == KG_KDV)
      Expected.push_back(V);
  for (const TVergi *V : AWritten)
    if (ALine && V->KDV_GRUBU == KG_Tevkifat)
      Expected.push_back(V);
  // The sizes must agree before ARead is indexed. ASSERT leaves only this function, so the calling
  // test goes on.
  ASSERT_EQ(size_t(ARead.Count()), Expected.size());
  for (size_t I = 0; I < Expected.size(); ++I) {
    const TVergi *W = Expected[I], *R = ARead[int(I)];
    EXPECT_EQ(R->MATRAH, W->MATRAH);
    EXPECT_EQ(R->TUTAR, W->TUTAR);
    EXPECT_EQ(R->ORAN, W->ORAN);
    EXPECT_EQ(R->VERGIADI, W->VERGIADI);
    EXPECT_EQ(R->VERGIKODU, W->VERGIKODU);
    // The group is kept on lines only. An entry of the whole invoice reads as KG_KDV, even in the
    // withholding list.
    EXPECT_EQ(R->KDV_GRUBU, ALine ? W->KDV_GRUBU : KG_KDV);
  }
}

// A tax number of ten characters makes the party a company, which reads back its number and title.
// Any other party reads back its TC_NO and its first and last name. The fields of the other kind
// are expected empty even where the written party had them filled; address and contact come back
// for both.
void ExpectParty(const TKisi *W, const TKisi *R, bool ASupplier) {
  const bool Company = W->VERGI_NO.size() == 10;
  EXPECT_EQ(R->VERGI_NO, Company ? W->VERGI_NO : QString());
  EXPECT_EQ(R->TC_NO, Company ? QString() : W->TC_NO);
  EXPECT_EQ(R->TICARI_UNVANI, Company ? W->TICARI_UNVANI : QString());
  EXPECT_EQ(R->ADI, Company ? QString() : W->ADI);
  EXPECT_EQ(R->SOYADI, Company ? QString() : W->SOYADI);
  EXPECT_EQ(R->ILI, W->ILI);
  EXPECT_EQ(R->ILCESI, W->ILCESI);
  EXPECT_EQ(R->CADDE_SOKAK, W->CADDE_SOKAK);
  EXPECT_EQ(R->DIS_KAPI_NO, W->DIS_KAPI_NO);
  EXPECT_EQ(R->POSTA_KODU, W->POSTA_KODU);
  EXPECT_EQ(R->TELEFON, W->TELEFON);
  EXPECT_EQ(R->E_MAIL, W->E_MAIL);
  EXPECT_EQ(R->VERGI_DAIRESI, W->VERGI_DAIRESI);
  // The reader does not take the supplier's country, so it is expected empty whatever was written.
  EXPECT_EQ(R->ULKESI, ASupplier ? QString() : W->ULKESI);
}

} // namespace

// Twelve shapes with two integrator kinds make 24 round trips. W builds and R reads, each a fresh
// object, so nothing can carry over from one trip to the next. Where reading loses or changes
// something, the expectation says so instead of leaving the field out.
TEST(UBLReader, WhatTheWriterBuildsReadsBack) {
  // What each shape reads differently from what was written.
  struct {
    const char *Shape;
    int Senaryo, Tipi; // -1: as written
    bool Lines;
  } Shapes[] = {
      {"ticari", -1, -1, true},       {"temel_iskonto_doviz", -1, -1, true}, {"earsiv", 0, -1, true},
      {"earsiv_internet", 0, -1, true}, {"kamu", 0, -1, true},              {"ihracat", -1, -1, true},
      {"yolcuberaber", -1, -1, true}, {"sgk", -1, -1, true},                 {"tevkifat", -1, -1, true},
      {"tevkifat_iade", -1, -1, true}, {"siparis_irsaliye", -1, -1, true},   {"mustahsil", 0, EFT_Satis, false},
  };
  for (const auto &S : Shapes)
    for (TEF_IntegratorType Kind : {IT_None, IT_DTP}) {
      SCOPED_TRACE(std::string(S.Shape) + (Kind == IT_DTP ? " dtp" : ""));
      TDkUBL W;
      FillShape(W, QString::fromLatin1(S.Shape), Kind);
      // ASSERT returns from the test body, so a failure here also ends the shapes that have not
      // run yet.
      ASSERT_TRUE(W.XMLHazirla()) << W.ErrorList()->Text().toStdString();
      // Shape and kind are both part of the name, so each trip has its own file.
      const QString File = WriteFile(QStringLiteral("%1_%2.xml").arg(S.Shape).arg(int(Kind)), W.XMLList()->Text().toUtf8());
      TDkUBL R;
      // The kind is set before loading because it affects which options are read, as the check of
      // EKParametreler below shows.
      R.SetComponent(QString(), -1, Kind);
      ASSERT_TRUE(R.LoadFromXML(File));
      const TFatura *FW = W.Fatura(), *FR = R.Fatura();

      EXPECT_EQ(FR->FATURA_NO, FW->FATURA_NO);
      EXPECT_EQ(FR->UUID, FW->UUID);
      // The tolerance of 1e-8 of a day is a little under a millisecond.
      EXPECT_NEAR(FR->FATURA_TARIHI, FW->FATURA_TARIHI, 1e-8);
      // A credit note, type 3, comes back as type 1; the other types come back as written.
      EXPECT_EQ(FR->EFATURA_TURU, FW->EFATURA_TURU == 3 ? 1 : FW->EFATURA_TURU);
      EXPECT_EQ(FR->SENARYO, S.Senaryo < 0 ? FW->SENARYO : S.Senaryo);
      EXPECT_EQ(FR->EFATURA_TIPI, S.Tipi < 0 ? FW->EFATURA_TIPI : S.Tipi);
      EXPECT_EQ(FR->HEDEF_PARABIRIMI_KODU, FW->HEDEF_PARABIRIMI_KODU);
      EXPECT_EQ(FR->DOVIZ_KULLAN, FW->DOVIZ_KULLAN);
      if (FW->DOVIZ_KULLAN) {
        EXPECT_EQ(FR->DOVIZ_KURU, FW->DOVIZ_KURU);
        EXPECT_EQ(FR->KENDI_PARABIRIMI_KODU, FW->KENDI_PARABIRIMI_KODU);
      }
      // Notes that begin with "Diğer " are taken out first, as they have no counterpart in the
      // written list. A note added to a shape must therefore not begin with that word. remove_if
      // only moves the kept notes forward, and erase cuts off the rest.
      QStringList Notes = FR->NOTLAR.ToStringList();
      Notes.erase(std::remove_if(Notes.begin(), Notes.end(),
                                 [](const QString &N) { return N.startsWith(QStringLiteral("Diğer ")); }),
                  Notes.end());
      EXPECT_EQ(Notes, FW->NOTLAR.ToStringList());
      if (FW->EFATURA_TURU == 2) {
        EXPECT_EQ(FR->EFATURA_GONDERIM_TURU, FW->EFATURA_GONDERIM_TURU);
        EXPECT_EQ(FR->ETICARET, FW->ETICARET);
        EXPECT_EQ(FR->ODEME_TURU, FW->ODEME_TURU);
        EXPECT_EQ(FR->VADE_TARIHI, FW->VADE_TARIHI);
        EXPECT_EQ(FR->ODEME_ARACI_FIRMA, FW->ODEME_ARACI_FIRMA);
      }
      if (FW->EFATURA_TIPI == EFT_SGK) {
        EXPECT_EQ(FR->SGK_FATURA_TIPI, FW->SGK_FATURA_TIPI);
        EXPECT_EQ(FR->SGK_DONEM_BSL, FW->SGK_DONEM_BSL);
        EXPECT_EQ(FR->SGK_DONEM_BTS, FW->SGK_DONEM_BTS);
        EXPECT_EQ(FR->SGK_MKL_KODU, FW->SGK_MKL_KODU);
        EXPECT_EQ(FR->SGK_MKL_ADI, FW->SGK_MKL_ADI);
        EXPECT_EQ(FR->SGK_DOSYA_NO, FW->SGK_DOSYA_NO);
      }
      // The first despatch note, then the first order.
      QStringList Links, Read;
      for (TDis_Modul_Turu T : {DMT_Irsaliye, DMT_Siparis})
        for (const TDisModul *M : FW->DIS_MODUL)
          if (M->MODUL_TURU == T) {
            Links << M->EVRAK_NO + QLatin1Char(' ') + DkEGenelU::DateToXMLStr(M->TARIHI);
            // Leaves the inner loop only, so the search goes on with the next kind and at most one
            // link of each is expected.
            break;
          }
      for (const TDisModul *M : FR->DIS_MODUL)
        Read << M->EVRAK_NO + QLatin1Char(' ') + DkEGenelU::DateToXMLStr(M->TARIHI);
      EXPECT_EQ(Read, Links);

      // Amounts are compared exactly from here on, so the writer has to put enough digits into the
      // text for the reader to get the same number back.
      EXPECT_EQ(FR->TOPLAM_VERGI_TUTARI, FW->TOPLAM_VERGI_TUTARI);
      ExpectTaxes(FW->VERGILER, FR->VERGILER, false);
      EXPECT_EQ(FR->TOPLAM_TEVKIFAT_TUTARI, FW->TOPLAM_TEVKIFAT_TUTARI);
      ExpectTaxes(FW->VERGILER_TEVKIFAT, FR->VERGILER_TEVKIFAT, false);
      const TToplamlar *TW = FW->TOPLAMLAR.get(), *TR = FR->TOPLAMLAR.get();
      EXPECT_EQ(TR->AltToplam, TW->AltToplam);
      EXPECT_EQ(TR->AraToplam, TW->AraToplam);
      EXPECT_EQ(TR->VergiDahilToplam, TW->VergiDahilToplam);
      EXPECT_EQ(TR->GenelToplam, TW->GenelToplam);
      EXPECT_EQ(TR->YuvarlamaToplami, TW->YuvarlamaToplami);
      EXPECT_EQ(TR->IskontoToplami, TW->IskontoToplami);
      // A DTP reader looks for options, which a credit note does not carry.
      EXPECT_EQ(FR->EKParametreler->Params.ToStringList(), Kind == IT_DTP && FW->EFATURA_TURU == 3
                                                               ? QStringList()
                                                               : FW->EKParametreler->Params.ToStringList());

      ExpectParty(FW->GONDEREN.get(), FR->GONDEREN.get(), true);
      // In scenarios 3 and 4 the buyer is in DIGER_ALICI, and the customer party must come back
      // without a number. The other scenarios compare ALICI itself.
      if (FW->SENARYO == 3 || FW->SENARYO == 4) {
        const TKisi *DW = FW->DIGER_ALICI.get(), *DR = FR->DIGER_ALICI.get();
        EXPECT_TRUE(FR->ALICI->VERGI_NO.isEmpty() && FR->ALICI->TC_NO.isEmpty());
        EXPECT_EQ(DR->ULKESI, DW->ULKESI);
        EXPECT_EQ(DR->ILI, DW->ILI);
        EXPECT_EQ(DR->ILCESI, DW->ILCESI);
        EXPECT_EQ(DR->TICARI_UNVANI, DW->TICARI_UNVANI);
        EXPECT_EQ(DR->PASAPORT_NO, DW->PASAPORT_NO);
        EXPECT_EQ(DR->PASAPORT_TARIHI, DW->PASAPORT_TARIHI);
        EXPECT_EQ(FR->YOLCUBERABER->ARACI_KURUM_VERGI_NO, FW->YOLCUBERABER->ARACI_KURUM_VERGI_NO);
        EXPECT_EQ(FR->YOLCUBERABER->ARACI_KURUM_UNVANI, FW->YOLCUBERABER->ARACI_KURUM_UNVANI);
      } else {
        ExpectParty(FW->ALICI.get(), FR->ALICI.get(), false);
      }

      // A credit note reads no lines.
      const int Count = S.Lines ? W.FaturaHareketleri()->Count() : 0;
      // Both lists are indexed up to Count below, so a different length has to stop the test here.
      ASSERT_EQ(R.FaturaHareketleri()->Count(), Count);
      for (int I = 0; I < Count; ++I) {
        const TFaturaHareket *HW = W.FaturaHareketleri()->Items(I), *HR = R.FaturaHareketleri()->Items(I);
        EXPECT_EQ(HR->SIRA, HW->SIRA);
        EXPECT_EQ(HR->NOTU, HW->ACIKLAMA); // the line's note is its description
        EXPECT_EQ(HR->MIKTAR, HW->MIKTAR);
        EXPECT_EQ(HR->BIRIMKODU, HW->BIRIMKODU);
        EXPECT_EQ(HR->TOPLAM_TUTAR, HW->TOPLAM_TUTAR);
        EXPECT_EQ(HR->FIYATI, HW->FIYATI);
        EXPECT_EQ(HR->STOK_ADI, HW->STOK_ADI);
        EXPECT_EQ(HR->STOK_KODU, HW->STOK_KODU);
        EXPECT_EQ(HR->ISKONTO_TUTARI, HW->ISKONTO_TUTARI);
        EXPECT_EQ(HR->ISKONTO_ACIKLAMA, HW->ISKONTO_ACIKLAMA);
        // The amount before discount is read only together with a discount; a line without one
        // gives 0.
        EXPECT_EQ(HR->ARA_TUTAR, HW->ISKONTO_TUTARI > 0 ? HW->ARA_TUTAR : 0);
        // The reader works the rate out from amounts, so it may differ slightly from the one
        // written.
        EXPECT_NEAR(HR->ISKONTO_ORANI, HW->ISKONTO_ORANI, 1e-4);
        EXPECT_EQ(HR->ODENECEK_TOPLAM_VERGI, HW->ODENECEK_TOPLAM_VERGI);
        ExpectTaxes(HW->VERGILER, HR->VERGILER, true);
        // The delivery and transport fields are compared for each shape with lines, so one that
        // leaves them unset must also read back unset.
        EXPECT_EQ(HR->TESLIM_ULKE, HW->TESLIM_ULKE);
        EXPECT_EQ(HR->TESLIM_IL, HW->TESLIM_IL);
        EXPECT_EQ(HR->TESLIM_ILCE, HW->TESLIM_ILCE);
        EXPECT_EQ(HR->TESLIM_SARTI, HW->TESLIM_SARTI);
        EXPECT_EQ(HR->GTIP_NO, HW->GTIP_NO);
        EXPECT_EQ(HR->TASIMA_SEKLI, HW->TASIMA_SEKLI);
        EXPECT_EQ(HR->TASIMA_KAP_NOSU, HW->TASIMA_KAP_NOSU);
        EXPECT_EQ(HR->TASIMA_KAP_CINSI, HW->TASIMA_KAP_CINSI);
        EXPECT_EQ(HR->TASIMA_KAP_ADEDI, HW->TASIMA_KAP_ADEDI);
      }
    }
}
