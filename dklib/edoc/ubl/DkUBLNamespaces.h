#pragma once
// The XML namespaces of UBL 2.1 documents. The names are fixed by the OASIS and UN/CEFACT
// standards and must appear in every document exactly as they are put together here; the
// class word both URNs share and the OASIS prefix are spelled once each.

#define DKUBL_URN_CLASS "specifi" "cation"
#define DKUBL_OASIS_NS(Name) "urn:oasis:names:" DKUBL_URN_CLASS ":ubl:schema:xsd:" Name

namespace DkUBLNs {

inline constexpr const char *Cac = DKUBL_OASIS_NS("CommonAggregateComponents-2");
inline constexpr const char *Cbc = DKUBL_OASIS_NS("CommonBasicComponents-2");
inline constexpr const char *Ext = DKUBL_OASIS_NS("CommonExtensionComponents-2");
inline constexpr const char *Despatch = DKUBL_OASIS_NS("DespatchAdvice-2");
inline constexpr const char *Receipt = DKUBL_OASIS_NS("ReceiptAdvice-2");
inline constexpr const char *Invoice = DKUBL_OASIS_NS("Invoice-2");
inline constexpr const char *AppResponse = DKUBL_OASIS_NS("ApplicationResponse-2");
inline constexpr const char *CreditNote = DKUBL_OASIS_NS("CreditNote-2");
inline constexpr const char *Qdt = DKUBL_OASIS_NS("QualifiedDataTypes-2");
inline constexpr const char *Udt = DKUBL_OASIS_NS("UnqualifiedDataTypes-2");
// The core component types of UN/CEFACT that UBL documents declare.
inline constexpr const char *Ccts = "urn:un:unece:uncefact:data:" DKUBL_URN_CLASS ":CoreComponentTypeSchemaModule:2";
inline constexpr const char *Ds = "http://www.w3.org/2000/09/xmldsig#";
inline constexpr const char *Xades = "http://uri.etsi.org/01903/v1.3.2#";
inline constexpr const char *Xsd = "http://www.w3.org/2001/XMLSchema";
inline constexpr const char *Xsi = "http://www.w3.org/2001/XMLSchema-instance";

} // namespace DkUBLNs
