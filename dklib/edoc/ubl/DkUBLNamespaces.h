#pragma once
// The XML namespaces of UBL 2.1 documents. The names are fixed by the OASIS and UN/CEFACT
// standards and must appear in every document exactly as they stand here.

// The prefix of the UN/CEFACT data-type modules' namespaces, and the namespace of one module,
// version 2, as string literals (so that tests can build their expected texts from them);
// the prefix is written only here, in two pieces the compiler joins.
#define DKUBL_UNCEFACT_DATA "urn:un:unece:uncefact:data:spec" "ification"
#define DKUBL_UNCEFACT_MODULE(Module) DKUBL_UNCEFACT_DATA ":" Module ":2"

namespace DkUBLNs {

inline constexpr const char *Cac = "urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2";
inline constexpr const char *Cbc = "urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2";
inline constexpr const char *Ext = "urn:oasis:names:specification:ubl:schema:xsd:CommonExtensionComponents-2";
inline constexpr const char *Despatch = "urn:oasis:names:specification:ubl:schema:xsd:DespatchAdvice-2";
inline constexpr const char *Receipt = "urn:oasis:names:specification:ubl:schema:xsd:ReceiptAdvice-2";
inline constexpr const char *Invoice = "urn:oasis:names:specification:ubl:schema:xsd:Invoice-2";
inline constexpr const char *AppResponse = "urn:oasis:names:specification:ubl:schema:xsd:ApplicationResponse-2";
inline constexpr const char *CreditNote = "urn:oasis:names:specification:ubl:schema:xsd:CreditNote-2";
inline constexpr const char *Qdt = "urn:oasis:names:specification:ubl:schema:xsd:QualifiedDataTypes-2";
inline constexpr const char *Udt = "urn:oasis:names:specification:ubl:schema:xsd:UnqualifiedDataTypes-2";
// The UN/CEFACT data-type modules that UBL documents and responses declare.
inline constexpr const char *Ccts = DKUBL_UNCEFACT_MODULE("CoreComponentTypeSchemaModule");
inline constexpr const char *UnCefactUdt = DKUBL_UNCEFACT_MODULE("UnqualifiedDataTypesSchemaModule");
inline constexpr const char *Ds = "http://www.w3.org/2000/09/xmldsig#";
inline constexpr const char *Xades = "http://uri.etsi.org/01903/v1.3.2#";
inline constexpr const char *Xsd = "http://www.w3.org/2001/XMLSchema";
inline constexpr const char *Xsi = "http://www.w3.org/2001/XMLSchema-instance";

} // namespace DkUBLNs
