// The reader of received UBL-TR invoices: TDkUBL::LoadFromXML.
#include "dklib/edoc/ubl/DkUBL.h"

#include "dklib/edoc/common/DkEGenelU.h"
#include "platform/net/PeerLimits.h"
#include "platform/rtl/SysUtils.h"

#include <QDomDocument>
#include <QDomElement>
#include <QFile>

#include <cmath>

using namespace DkUBL;

using namespace DkEGenelU;

namespace {

// The default is an empty string, so callers treat a missing element and an empty one alike.
QString Str(const QDomNodeList &L, const QString &AName) { return GetNodeValue(L, AName, QString()).toString(); }

// Amounts, rates and quantities are written with "."; a text that is no such number is
// read with the program's format and raises when that fails too.
double Num(const QDomNodeList &L, const QString &AName) {
  // The type of the returned variant tells the outcome: a double is a converted number or the 0.0
  // default, anything else is the text that would not convert.
  const QVariant V = GetNodeValue(L, AName, 0.0, true);
  if (V.typeId() == QMetaType::Double)
    return V.toDouble();
  // An empty text counts as 0; only a non-empty one reaches StrToFloat, whose exception ends the
  // whole load in LoadFromXML.
  const QString T = V.toString();
  return T.isEmpty() ? 0 : StrToFloat(T);
}

// Drops the time of day, the fraction of a TDateTime: 45000.75 becomes 45000. The default 0 stays
// 0 and so marks a missing date.
TDateTime DatePart(const QDomNodeList &L, const QString &AName) { return std::trunc(GetNodeDateTime(L, AName, 0)); }

// The result is the content of the named element, so it can be handed straight to Str, Num or
// another Child.
QDomNodeList Child(const QDomNodeList &L, const QString &AName) { return FindChildNodes(L, AName); }
QDomNodeList Path(const QDomNodeList &L, std::initializer_list<const char *> ANames) {
  // Each name is looked up in the result of the one before, so Path(R, {"AccountingSupplierParty",
  // "Party"}) equals two nested Child calls. With no names the list comes back unchanged.
  QDomNodeList R = L;
  for (const char *N : ANames)
    R = FindChildNodes(R, QString::fromLatin1(N));
  return R;
}

// One TaxSubtotal into one tax entry.
void ReadTax(const QDomNodeList &L, TVergi *V) {
  V->MATRAH = Num(L, QStringLiteral("TaxableAmount"));
  V->TUTAR = Num(L, QStringLiteral("TaxAmount"));
  V->ORAN = Num(L, QStringLiteral("Percent"));
  // The values lie on three levels: amounts and rate in the subtotal itself, the exemption in its
  // TaxCategory, and the tax's name and code in the TaxScheme inside that category.
  const QDomNodeList C = Child(L, QStringLiteral("TaxCategory"));
  V->MUHAFIYET_KODU = Str(C, QStringLiteral("TaxExemptionReasonCode"));
  V->MUHAFIYET_NEDENI = Str(C, QStringLiteral("TaxExemptionReason"));
  const QDomNodeList S = Child(C, QStringLiteral("TaxScheme"));
  V->VERGIADI = Str(S, QStringLiteral("Name"));
  V->VERGIKODU = Str(S, QStringLiteral("TaxTypeCode"));
}

void ReadTaxes(const QDomNodeList &ATotal, TDkObjectList<TVergi> &AList, TVTur ATur, bool AStokFiyati,
               TKDV_Grubu AGroup) {
  // Appends without clearing AList, which lets the line reader call this twice on one list. ATur,
  // AStokFiyati and AGroup do not come from the XML; they are the caller's tags for telling
  // entries apart later.
  for (const QDomNodeList &L : FindNodeLists(ATotal, QStringLiteral("TaxSubtotal"))) {
    // The entry joins the list before it is filled, so if an amount raises in ReadTax, a partly
    // filled entry stays in the model.
    auto *V = AList.Add(new TVergi);
    V->VERGI_TUR = ATur;
    V->STOK_FIYATI_VAR = AStokFiyati;
    V->KDV_GRUBU = AGroup;
    ReadTax(L, V);
  }
}

// Country, city, district and the address lines of a buyer's postal address.
void ReadBuyerAddress(const QDomNodeList &P, TKisi *K) {
  const QDomNodeList A = Child(P, QStringLiteral("PostalAddress"));
  K->ULKESI = Str(Child(A, QStringLiteral("Country")), QStringLiteral("Name"));
  K->ILI = Str(A, QStringLiteral("CityName"));
  K->ILCESI = Str(A, QStringLiteral("CitySubdivisionName"));
  K->ICKAPI_NO = Str(A, QStringLiteral("Room"));
  K->CADDE_SOKAK = Str(A, QStringLiteral("StreetName"));
  K->BINA_ADI = Str(A, QStringLiteral("BuildingName"));
  K->DIS_KAPI_NO = Str(A, QStringLiteral("BuildingNumber"));
  K->POSTA_KODU = Str(A, QStringLiteral("PostalZone"));
  K->KOY = Str(A, QStringLiteral("Region"));
  K->MAHALLE = Str(A, QStringLiteral("District"));
  K->BLOK_ADI = Str(A, QStringLiteral("BlockName"));
  K->ADRES_ID = Str(A, QStringLiteral("ID"));
}

// Used for the supplier and the ordinary customer, but not for DIGER_ALICI, whose contact and tax
// office are not read.
void ReadContactAndTaxOffice(const QDomNodeList &P, TKisi *K) {
  const QDomNodeList C = Child(P, QStringLiteral("Contact"));
  K->TELEFON = Str(C, QStringLiteral("Telephone"));
  K->FAX = Str(C, QStringLiteral("Telefax"));
  K->E_MAIL = Str(C, QStringLiteral("ElectronicMail"));
  K->VERGI_DAIRESI = Str(Path(P, {"PartyTaxScheme", "TaxScheme"}), QStringLiteral("Name"));
}

// The document as a DOM. A received file past the bounds on what comes from a peer
// (larger, nested deeper, a document type declaration and with it every entity it could
// point at) is refused before it is parsed; AError says why in Turkish.
bool ParseDocument(const QByteArray &ABytes, QDomDocument &ADocument, QString &AError) {
  // The text doubles as the verdict: empty means the bytes may be parsed. It therefore also leaves
  // AError empty when the parse below succeeds.
  AError = Net::PeerXmlRefusal(ABytes, QStringLiteral("Fatura dosyası"));
  if (!AError.isEmpty())
    return false;
  QString Parser;
  int Line = 0, Column = 0;
  // Namespace processing is not asked for, so element names keep their prefixes in the DOM; the
  // root check in LoadFromXML has to strip one for that reason.
  if (ADocument.setContent(ABytes, &Parser, &Line, &Column))
    return true;
  AError = QStringLiteral("Fatura dosyası okunamadı: geçerli bir XML belgesi değil (%1; satır %2, sütun %3).")
               .arg(Parser)
               .arg(Line)
               .arg(Column);
  return false;
}

} // namespace

// A false result comes with an added error only when the content is refused or the root is wrong.
// A file that is missing or cannot be opened, and a value that does not convert, return false
// without one.
bool TDkUBL::LoadFromXML(const QString &AFileName) {
  if (!FileExists(AFileName))
    return false;
  QFile File(AFileName);
  if (!File.open(QIODevice::ReadOnly))
    return false;
  // No more than the bound is read of a file that is larger.
  QDomDocument Document;
  QString Error;
  // The one byte beyond the bound lets the check tell a file that is too large from one that
  // exactly fits; reading just the bound would cut the larger file to an acceptable size.
  if (!ParseDocument(File.read(Net::CPeerAnswerMaxSize + 1), Document, Error)) {
    AddError(Error);
    return false;
  }
  // Only an invoice or a credit note is read; anything else (an envelope around one, an
  // application response ...) would read as an empty invoice.
  const QString Root = Document.documentElement().tagName();
  // Removes a namespace prefix: in "inv:Invoice" the colon is at 3 and mid(4) gives "Invoice".
  // Without a colon indexOf gives -1, so mid(0) keeps the whole name.
  const QString RootName = Root.mid(Root.indexOf(QLatin1Char(':')) + 1);
  if (RootName != QLatin1String("Invoice") && RootName != QLatin1String("CreditNote")) {
    AddError(QStringLiteral("Dosya bir UBL faturası değil: kök öğesi \"%1\" (Invoice ya da CreditNote olmalıdır).")
                 .arg(Root));
    return false;
  }
  // Reached only after the refusals above, so a rejected file leaves the previous document and
  // model in place. Temizle runs after the assignment and before FXMLDoc is read, so it must not
  // clear FXMLDoc.
  FXMLDoc = Document;
  Temizle();

  // Values go straight into the model, in the order header, taxes and totals, parameters, lines,
  // parties. A quantity that raises in a line therefore leaves the later lines and the parties
  // unread.
  try {
    TFatura *F = FFatura.get();
    // The children of the root; the top-level elements below are looked up in this list.
    const QDomNodeList R = FXMLDoc.documentElement().childNodes();

    // Header.
    F->FATURA_NO = Str(R, QStringLiteral("ID"));
    F->UUID = Str(R, QStringLiteral("UUID"));
    F->HEDEF_PARABIRIMI_KODU = Str(R, QStringLiteral("DocumentCurrencyCode"));
    const TDateTime IssueDate = GetNodeDateTime(R, QStringLiteral("IssueDate"), 0);
    const TDateTime IssueTime = GetNodeDateTime(R, QStringLiteral("IssueTime"), 0);
    // Joins the day of one element with the fraction of the other: 45000 and a time of 0.5 give
    // 45000.5. Truncating both keeps a stray time in IssueDate, or a day in IssueTime, out of the
    // sum. A missing time means midnight.
    F->FATURA_TARIHI = std::trunc(IssueDate) + (IssueTime - std::trunc(IssueTime));
    F->EFATURA_TIPI = DkUBL::FaturaTipiNo(Str(R, QStringLiteral("InvoiceTypeCode")));
    const QString Profile = Str(R, QStringLiteral("ProfileID"));
    // SENARYO is set only in the other branch. For this profile the later tests on it see the
    // value it had after Temizle.
    if (Profile == QLatin1String("EARSIVFATURA")) {
      F->EFATURA_TURU = 2;
    } else {
      F->EFATURA_TURU = 1;
      F->SENARYO = uint8_t(DkUBL::SenaryoNo(Profile));
    }
    for (const QDomNode &N : FindNodes(R, QStringLiteral("Note")))
      F->NOTLAR.Add(N.toElement().text().trimmed());

    // Collected once and searched up to three times: for the sending type, the SGK fields and the
    // extra parameters. DocumentTypeCode acts as the key of such a reference and DocumentType as
    // its value, even where that value is a name or number.
    const QVector<QDomNodeList> References = FindNodeLists(R, QStringLiteral("AdditionalDocumentReference"));
    auto ReferenceCode = [](const QDomNodeList &L) { return Str(L, QStringLiteral("DocumentTypeCode")); };
    auto ReferenceType = [](const QDomNodeList &L) { return Str(L, QStringLiteral("DocumentType")); };

    if (F->EFATURA_TURU == 2) {
      // With no SendingType reference the field is left alone; when there is one, any value other
      // than KAGIT counts as 2.
      for (const QDomNodeList &L : References)
        if (ReferenceCode(L) == QLatin1String("SendingType"))
          F->EFATURA_GONDERIM_TURU = ReferenceType(L) == QLatin1String("KAGIT") ? 1 : 2;
      const QDomNodeList P = Child(R, QStringLiteral("PaymentMeans"));
      // The mere presence of PaymentMeans sets ETICARET. The same InstructionNote then goes to a
      // different field depending on the payment code, 97 or 1, and is not kept for other codes.
      if (!P.isEmpty()) {
        F->ETICARET = true;
        F->ODEME_TURU = uint8_t(int(Num(P, QStringLiteral("PaymentMeansCode"))));
        F->VADE_TARIHI = DatePart(P, QStringLiteral("PaymentDueDate"));
        if (F->ODEME_TURU == 97)
          F->ODEME_TURU_DIGER = Str(P, QStringLiteral("InstructionNote"));
        else if (F->ODEME_TURU == 1)
          F->ODEME_ARACI_FIRMA = Str(P, QStringLiteral("InstructionNote"));
      }
    }

    // Has to come before the withholding block, which overwrites EFATURA_TIPI; placed after it, an
    // SGK invoice with withholding would lose these fields.
    if (F->EFATURA_TIPI == EFT_SGK) {
      F->SGK_FATURA_TIPI = Str(R, QStringLiteral("AccountingCost"));
      // The period is read only for these types; for others the two dates keep the values they had
      // after Temizle.
      if (TextInList(F->SGK_FATURA_TIPI, {QStringLiteral("SAGLIK_ECZ"), QStringLiteral("SAGLIK_HAS"),
                                          QStringLiteral("SAGLIK_OPT"), QStringLiteral("SAGLIK_MED"),
                                          QStringLiteral("ABONELIK")})) {
        const QDomNodeList P = Child(R, QStringLiteral("InvoicePeriod"));
        F->SGK_DONEM_BSL = DatePart(P, QStringLiteral("StartDate"));
        F->SGK_DONEM_BTS = DatePart(P, QStringLiteral("EndDate"));
      }
      for (const QDomNodeList &L : References) {
        const QString Code = ReferenceCode(L);
        if (Code == QLatin1String("MUKELLEF_KODU"))
          F->SGK_MKL_KODU = ReferenceType(L);
        else if (Code == QLatin1String("MUKELLEF_ADI"))
          F->SGK_MKL_ADI = ReferenceType(L);
        else if (Code == QLatin1String("DOSYA_NO") || Code == QLatin1String("HARCAMA_REFERANS_NO"))
          F->SGK_DOSYA_NO = ReferenceType(L); // the expense reference of a goods-and-services invoice
      }
    }

    // Linked documents.
    const std::pair<const char *, TDis_Modul_Turu> Links[] = {{"DespatchDocumentReference", DMT_Irsaliye},
                                                              {"OrderReference", DMT_Siparis}};
    // Adds at most one entry per kind, so DIS_MODUL gets two at the most. An absent element adds
    // none, rather than a blank entry.
    for (const auto &[Name, Kind] : Links) {
      const QDomNodeList L = Child(R, QString::fromLatin1(Name));
      if (L.isEmpty())
        continue;
      auto *M = F->DIS_MODUL.Add(new TDisModul);
      M->MODUL_TURU = Kind;
      M->EVRAK_NO = Str(L, QStringLiteral("ID"));
      M->TARIHI = DatePart(L, QStringLiteral("IssueDate"));
    }

    // Taxes and totals.
    const QDomNodeList Tax = Child(R, QStringLiteral("TaxTotal"));
    F->TOPLAM_VERGI_TUTARI = Num(Tax, QStringLiteral("TaxAmount"));
    ReadTaxes(Tax, F->VERGILER, VT_Genel, false, KG_KDV);
    const QDomNodeList Withholding = Child(R, QStringLiteral("WithholdingTaxTotal"));
    if (!Withholding.isEmpty()) {
      // The element's presence decides the type, whatever InvoiceTypeCode said. Its subtotals go
      // to a list of their own here, whereas a line keeps both kinds in one list.
      F->EFATURA_TIPI = EFT_Tevkifat;
      F->TOPLAM_TEVKIFAT_TUTARI = Num(Withholding, QStringLiteral("TaxAmount"));
      ReadTaxes(Withholding, F->VERGILER_TEVKIFAT, VT_Genel, false, KG_KDV);
    }
    const QDomNodeList Total = Child(R, QStringLiteral("LegalMonetaryTotal"));
    TToplamlar *T = F->TOPLAMLAR.get();
    T->AltToplam = Num(Total, QStringLiteral("LineExtensionAmount"));
    T->AraToplam = Num(Total, QStringLiteral("TaxExclusiveAmount"));
    T->VergiDahilToplam = Num(Total, QStringLiteral("TaxInclusiveAmount"));
    T->GenelToplam = Num(Total, QStringLiteral("PayableAmount"));
    T->YuvarlamaToplami = Num(Total, QStringLiteral("PayableRoundingAmount"));
    T->IskontoToplami = Num(Total, QStringLiteral("AllowanceTotalAmount"));
    const QDomNodeList Rate = Child(R, QStringLiteral("PricingExchangeRate"));
    if (!Rate.isEmpty()) {
      // When an exchange rate is given, its source currency replaces the DocumentCurrencyCode read
      // in the header.
      F->HEDEF_PARABIRIMI_KODU = Str(Rate, QStringLiteral("SourceCurrencyCode"));
      F->KENDI_PARABIRIMI_KODU = Str(Rate, QStringLiteral("TargetCurrencyCode"));
      F->DOVIZ_KURU = Num(Rate, QStringLiteral("CalculationRate"));
      // A rate alone does not switch foreign currency on; the codes must differ. USD to TRY gives
      // true, TRY to TRY gives false.
      F->DOVIZ_KULLAN = F->HEDEF_PARABIRIMI_KODU != F->KENDI_PARABIRIMI_KODU;
    }

    // Extra parameters.
    if (FIntegratorType == IT_DTP) {
      for (const QDomNodeList &O : FindNodeLists(Child(R, QStringLiteral("Options")), QStringLiteral("Option")))
        F->EKParametreler->AddParams(Str(O, QStringLiteral("OptionText")), Str(O, QStringLiteral("OptionValue")));
    } else {
      for (const QDomNodeList &L : References)
        if (ReferenceCode(L) == QLatin1String("EkPrm"))
          F->EKParametreler->AddParams(Str(L, QStringLiteral("DocumentDescription")), ReferenceType(L));
    }

    // Lines.
    for (const QDomNodeList &L : FindNodeLists(R, QStringLiteral("InvoiceLine"))) {
      TFaturaHareket *H = FFaturaHareketleri->Add(new TFaturaHareket);
      H->SIRA = GetNodeValue(L, QStringLiteral("ID"), QStringLiteral("0")).toString();
      H->NOTU = Str(L, QStringLiteral("Note"));
      H->MIKTAR = Num(L, QStringLiteral("InvoicedQuantity"));
      H->BIRIMKODU = GetNodeAttribute(L, QStringLiteral("InvoicedQuantity"), QStringLiteral("unitCode"));
      H->TOPLAM_TUTAR = Num(L, QStringLiteral("LineExtensionAmount"));
      F->HEDEF_PARABIRIMI_KODU = GetNodeAttribute(L, QStringLiteral("LineExtensionAmount"), QStringLiteral("currencyID"));
      H->FIYATI = Num(Child(L, QStringLiteral("Price")), QStringLiteral("PriceAmount"));
      const QDomNodeList Item = Child(L, QStringLiteral("Item"));
      H->STOK_ADI = Str(Item, QStringLiteral("Name"));
      H->ACIKLAMA = Str(Item, QStringLiteral("Description"));
      H->STOK_KODU = Str(Child(Item, QStringLiteral("SellersItemIdentification")), QStringLiteral("ID")).trimmed();
      // The seller's code has priority; the buyer's is used only when the seller's is missing or
      // blank, which is why the text is trimmed before this test.
      if (H->STOK_KODU.isEmpty())
        H->STOK_KODU = Str(Child(Item, QStringLiteral("BuyersItemIdentification")), QStringLiteral("ID")).trimmed();

      const QVector<QDomNodeList> Charges = FindNodeLists(L, QStringLiteral("AllowanceCharge"));
      for (const QDomNodeList &A : Charges) {
        // Only the exact text "true" marks a surcharge; any other value, or none, is summed as a
        // discount. The sums are used after the loop, once all entries of the line are in.
        if (Str(A, QStringLiteral("ChargeIndicator")) == QLatin1String("true")) {
          H->ARTTIRIM_TUTARI += Num(A, QStringLiteral("Amount"));
          continue;
        }
        const QString Reason = Str(A, QStringLiteral("AllowanceChargeReason"));
        // The comma goes in only when earlier text exists: reasons "A" and "B" give "A,B".
        H->ISKONTO_ACIKLAMA += (Trim(H->ISKONTO_ACIKLAMA).isEmpty() ? QString() : QStringLiteral(",")) + Reason;
        H->ISKONTO_TUTARI += Num(A, QStringLiteral("Amount"));
        // Keeps the base of the first discount that has one, since later discounts may be stated
        // on an already reduced amount. With 10 on 200 and then 19 on 190, ARA_TUTAR stays 200 and
        // ISKONTO_TUTARI is 29.
        if (H->ISKONTO_TUTARI > 0 && !(H->ARA_TUTAR > 0))
          H->ARA_TUTAR = Num(A, QStringLiteral("BaseAmount"));
      }
      if (!Charges.isEmpty()) {
        // Spreads the surcharge over the units, so FIYATI must already hold PriceAmount: price
        // 100, quantity 4 and surcharge 20 give 105. Without a positive quantity the whole
        // surcharge is added, which avoids dividing by zero.
        if (H->ARTTIRIM_TUTARI > 0)
          H->FIYATI += H->MIKTAR > 0 ? H->ARTTIRIM_TUTARI / H->MIKTAR : H->ARTTIRIM_TUTARI;
        // The total discount as a percentage of the base: 200 and 29 give 100 - 171 / 200 * 100 =
        // 14.5. Both must be positive, so a discount without a base amount leaves the rate unset
        // and nothing is divided by zero.
        if (H->ISKONTO_TUTARI > 0 && H->ARA_TUTAR > 0)
          H->ISKONTO_ORANI = 100 - (H->ARA_TUTAR - H->ISKONTO_TUTARI) / H->ARA_TUTAR * 100;
      }

      const QDomNodeList LineTax = Child(L, QStringLiteral("TaxTotal"));
      H->ODENECEK_TOPLAM_VERGI = Num(LineTax, QStringLiteral("TaxAmount"));
      ReadTaxes(LineTax, H->VERGILER, VT_Satir, true, KG_KDV);
      // Withholding entries share the line's VERGILER with the ordinary taxes; only KDV_GRUBU
      // separates them, so code that sums this list has to look at it.
      ReadTaxes(Child(L, QStringLiteral("WithholdingTaxTotal")), H->VERGILER, VT_Satir, true, KG_Tevkifat);

      // The delivery elements are optional, yet the lookups are chained without presence checks,
      // so Child, Path and the value readers must accept an empty list.
      const QDomNodeList Delivery = Child(L, QStringLiteral("Delivery"));
      const QDomNodeList Address = Child(Delivery, QStringLiteral("DeliveryAddress"));
      H->TESLIM_IL = Str(Address, QStringLiteral("CityName"));
      H->TESLIM_ILCE = Str(Address, QStringLiteral("CitySubdivisionName"));
      H->TESLIM_ULKE = Str(Child(Address, QStringLiteral("Country")), QStringLiteral("Name"));
      H->TESLIM_SARTI = Str(Child(Delivery, QStringLiteral("DeliveryTerms")), QStringLiteral("ID"));
      const QDomNodeList Shipment = Child(Delivery, QStringLiteral("Shipment"));
      H->GTIP_NO = Str(Child(Shipment, QStringLiteral("GoodsItem")), QStringLiteral("RequiredCustomsID"));
      H->TASIMA_SEKLI = Str(Child(Shipment, QStringLiteral("ShipmentStage")), QStringLiteral("TransportModeCode"));
      const QDomNodeList Package = Path(Shipment, {"TransportHandlingUnit", "ActualPackage"});
      H->TASIMA_KAP_NOSU = Str(Package, QStringLiteral("ID"));
      H->TASIMA_KAP_CINSI = Str(Package, QStringLiteral("PackagingTypeCode"));
      H->TASIMA_KAP_ADEDI = Num(Package, QStringLiteral("Quantity"));
    }

    // Parties.
    {
      TKisi *K = F->GONDEREN.get();
      const QDomNodeList P = Path(R, {"AccountingSupplierParty", "Party"});
      K->WEBURL = Str(P, QStringLiteral("WebsiteURI"));
      // A party may carry several identifications, and schemeID tells which number it is; other
      // schemes are ignored. When a scheme occurs twice, the last one stays.
      for (const QDomNodeList &I : FindNodeLists(P, QStringLiteral("PartyIdentification"))) {
        const QString Scheme = GetNodeAttribute(I, QStringLiteral("ID"), QStringLiteral("schemeID"));
        if (Scheme == QLatin1String("VKN"))
          K->VERGI_NO = Str(I, QStringLiteral("ID"));
        else if (Scheme == QLatin1String("TCKN"))
          K->TC_NO = Str(I, QStringLiteral("ID"));
      }
      K->TICARI_UNVANI = Str(Child(P, QStringLiteral("PartyName")), QStringLiteral("Name"));
      const QDomNodeList Person = Child(P, QStringLiteral("Person"));
      K->ADI = Str(Person, QStringLiteral("FirstName"));
      K->SOYADI = Str(Person, QStringLiteral("FamilyName"));
      // Read here and not through ReadBuyerAddress, which would also set ULKESI and ADRES_ID; for
      // the supplier those two are not read.
      const QDomNodeList A = Child(P, QStringLiteral("PostalAddress"));
      K->ILI = Str(A, QStringLiteral("CityName"));
      K->ILCESI = Str(A, QStringLiteral("CitySubdivisionName"));
      K->BLOK_ADI = Str(A, QStringLiteral("BlockName"));
      K->BINA_ADI = Str(A, QStringLiteral("BuildingName"));
      K->CADDE_SOKAK = Str(A, QStringLiteral("StreetName"));
      K->DIS_KAPI_NO = Str(A, QStringLiteral("BuildingNumber"));
      K->POSTA_KODU = Str(A, QStringLiteral("PostalZone"));
      K->ICKAPI_NO = Str(A, QStringLiteral("Room"));
      K->KOY = Str(A, QStringLiteral("Region"));
      K->MAHALLE = Str(A, QStringLiteral("District"));
      ReadContactAndTaxOffice(P, K);
    }
    // Depends on SENARYO from the header and changes how the buyer party is read: person or
    // company for an export, otherwise a person with nationality and passport.
    const bool Export = F->SENARYO == 3;
    {
      TKisi *K = F->DIGER_ALICI.get();
      const QDomNodeList P = Path(R, {"BuyerCustomerParty", "Party"});
      const QDomNodeList Person = Child(P, QStringLiteral("Person"));
      if (Export) {
        if (!Person.isEmpty()) {
          K->GERCEK_KISI = true;
          K->ADI = Str(Person, QStringLiteral("FirstName"));
          K->SOYADI = Str(Person, QStringLiteral("FamilyName"));
        }
        // Comes after the Person test so that a company name wins: with both elements present
        // GERCEK_KISI ends up false, with only a Person it is true.
        const QDomNodeList Name = Child(P, QStringLiteral("PartyName"));
        if (!Name.isEmpty()) {
          K->GERCEK_KISI = false;
          K->TICARI_UNVANI = Str(Name, QStringLiteral("Name"));
        }
      } else {
        K->ADI = Str(Person, QStringLiteral("FirstName"));
        K->SOYADI = Str(Person, QStringLiteral("FamilyName"));
        K->UYRUK_KODU = Str(Person, QStringLiteral("NationalityID"));
        const QDomNodeList Doc = Child(Person, QStringLiteral("IdentityDocumentReference"));
        K->PASAPORT_NO = Str(Doc, QStringLiteral("ID"));
        K->PASAPORT_TARIHI = DatePart(Doc, QStringLiteral("IssueDate"));
      }
      ReadBuyerAddress(P, K);
      if (Export)
        K->TICARI_UNVANI = Str(Child(P, QStringLiteral("PartyLegalEntity")), QStringLiteral("RegistrationName"));
    }
    {
      TYolcuBeraber *Y = F->YOLCUBERABER.get();
      const QDomNodeList P = Child(R, QStringLiteral("TaxRepresentativeParty"));
      // Only the identification with this scheme is taken; the representative's name below is read
      // whether or not one was found.
      for (const QDomNodeList &I : FindNodeLists(P, QStringLiteral("PartyIdentification")))
        if (GetNodeAttribute(I, QStringLiteral("ID"), QStringLiteral("schemeID")) == QLatin1String("ARACIKURUMVKN"))
          Y->ARACI_KURUM_VERGI_NO = Str(I, QStringLiteral("ID"));
      Y->ARACI_KURUM_UNVANI = Str(Child(P, QStringLiteral("PartyName")), QStringLiteral("Name"));
    }
    // In scenarios 3 and 4 ALICI is not filled from the document, so code that needs the buyer has
    // to use DIGER_ALICI, which is read in every scenario.
    if (F->SENARYO != 3 && F->SENARYO != 4) {
      TKisi *K = F->ALICI.get();
      const QDomNodeList P = Path(R, {"AccountingCustomerParty", "Party"});
      K->WEBURL = Str(P, QStringLiteral("WebsiteURI"));
      // Here the length decides, not schemeID as for the supplier: ten characters go to VERGI_NO,
      // any other length to TC_NO. Only one of the two fields is written.
      const QString Id = Str(Child(P, QStringLiteral("PartyIdentification")), QStringLiteral("ID"));
      (Id.size() == 10 ? K->VERGI_NO : K->TC_NO) = Id;
      K->TICARI_UNVANI = Str(Child(P, QStringLiteral("PartyName")), QStringLiteral("Name"));
      const QDomNodeList Person = Child(P, QStringLiteral("Person"));
      K->ADI = Str(Person, QStringLiteral("FirstName"));
      K->SOYADI = Str(Person, QStringLiteral("FamilyName"));
      ReadContactAndTaxOffice(P, K);
      ReadBuyerAddress(P, K);
    }
  } catch (...) {
    // A value that does not convert ends the reading; the model keeps what was read.
    return false;
  }
  return true;
}
