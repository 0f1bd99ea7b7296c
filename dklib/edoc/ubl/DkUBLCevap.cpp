/*
 * Builds an application response as plain text, piece by piece, instead of through a DOM. The
 * caller fills the public fields and the two parties reached through Gonderici and Alici, then
 * calls Hazirla, which replaces XML and XMLBase64 together. Values pass through Element, which
 * escapes them, while the aggregate tags around them are literals, so nesting and element order
 * rest on the order of the Add calls. A blank party field still gives an empty element; a blank
 * Aciklama gives no Note.
 */
#include "dklib/edoc/ubl/DkUBLCevap.h"

#include "dklib/edoc/common/DkEGenelU.h"
#include "dklib/edoc/ubl/DkUBLNamespaces.h"
#include "platform/rtl/SysUtils.h"

#include <QByteArray>

using namespace DkEGenelU;

namespace {

// Namespaces the response declares beside the common UBL ones.
const char *const CctsNs = "urn:un:unece:uncefact:documentation:2";
// Not interchangeable with DkUBLNs::Qdt, which spells "DataTypes" with a capital T: namespace
// names are compared character by character.
const char *const QdtNs = "urn:oasis:names:specification:ubl:schema:xsd:QualifiedDatatypes-2";
const char *const UbltrNs = "urn:oasis:names:specification:ubl:schema:xsd:TurkishCustomizationExtensionComponents";

// AValue is escaped but AAttribute goes in raw, so it must already be well-formed name="value"
// text. The three-argument arg() substitutes in one pass, so a "%1" inside a value stays as it is.
QString Element(const QString &AName, const QString &AValue, const QString &AAttribute = QString()) {
  return QStringLiteral("<cbc:%1%2>%3</cbc:%1>")
      .arg(AName, AAttribute.isEmpty() ? QString() : QLatin1Char(' ') + AAttribute, DkEGenelU::EscapeXML(AValue));
}

} // namespace

// Both parties exist from here until destruction, which is why Hazirla dereferences them without a
// null check.
TDkUBLCevap::TDkUBLCevap(TComponent *AOwner)
    : TComponent(AOwner), FGonderici(std::make_unique<DkUBLCevap::TKisi>()),
      FAlici(std::make_unique<DkUBLCevap::TKisi>()) {}

TDkUBLCevap::~TDkUBLCevap() = default;

void TDkUBLCevap::Hazirla() {
  // Add only appends, so a second call would otherwise double the document. The text starts with a
  // space, which XML allows only because no XML declaration follows it.
  XML.clear();
  auto Add = [this](const QString &APiece) {
    XML += QLatin1Char(' ');
    XML += APiece;
  };

  QString Root = QStringLiteral("<ApplicationResponse");
  const std::pair<const char *, const char *> Attributes[] = {
      {"xmlns", DkUBLNs::AppResponse},
      {"xmlns:cac", DkUBLNs::Cac},
      {"xmlns:cbc", DkUBLNs::Cbc},
      {"xmlns:ccts", CctsNs},
      {"xmlns:ds", DkUBLNs::Ds},
      {"xmlns:ext", DkUBLNs::Ext},
      {"xmlns:qdt", QdtNs},
      {"xmlns:ubltr", UbltrNs},
      {"xmlns:udt", DkUBLNs::UnCefactUdt},
      {"xmlns:xades", DkUBLNs::Xades},
      {"xmlns:xsi", DkUBLNs::Xsi},
  };
  for (const auto &[Name, Value] : Attributes)
    Root += QStringLiteral(" %1=\"%2\"").arg(QLatin1String(Name), QLatin1String(Value));
  Root += QStringLiteral(" xsi:schemaLocation=\"%1 UBL-ApplicationResponse-2.1.xsd\">")
              .arg(QLatin1String(DkUBLNs::AppResponse));
  Add(Root);
  Add(QStringLiteral("<ext:UBLExtensions> <ext:UBLExtension> <ext:ExtensionContent/> </ext:UBLExtension> "
                     "</ext:UBLExtensions> "));
  Add(Element(QStringLiteral("UBLVersionID"), QStringLiteral("2.1")));
  Add(Element(QStringLiteral("CustomizationID"), QStringLiteral("TR1.2")));
  Add(Element(QStringLiteral("ProfileID"), QStringLiteral("TICARIFATURA")));
  Add(Element(QStringLiteral("ID"), DkEGenelU::CreateGUIDStr()));
  Add(Element(QStringLiteral("UUID"), DkEGenelU::CreateGUIDStr()));
  // Read once so that date and time belong to the same instant; two readings around midnight could
  // pair the old date with 00:00.
  const TDateTime Simdi = Now();
  Add(Element(QStringLiteral("IssueDate"), DkEGenelU::DateToXMLStr(Simdi)));
  Add(Element(QStringLiteral("IssueTime"), DkEGenelU::TimeToXMLStr(Simdi)));
  if (!Trim(Aciklama).isEmpty())
    Add(Element(QStringLiteral("Note"), Aciklama));
  Add(DkEGenelU::SignatureXML(FGonderici->VKnTCKn));

  auto Party = [&](const QString &ABlock, const DkUBLCevap::TKisi &K) {
    Add(QStringLiteral("<cac:%1>").arg(ABlock));
    Add(QStringLiteral("<cac:PartyIdentification>"));
    // Eleven characters mean TCKN; any other length, an empty number included, is labelled VKN.
    // The same length test decides below whether a Person is written.
    Add(Element(QStringLiteral("ID"), K.VKnTCKn,
                K.VKnTCKn.size() == 11 ? QStringLiteral("schemeID=\"TCKN\"") : QStringLiteral("schemeID=\"VKN\"")));
    Add(QStringLiteral("</cac:PartyIdentification>"));
    Add(QStringLiteral("<cac:PartyName>"));
    Add(Element(QStringLiteral("Name"), K.TicariUnvan));
    Add(QStringLiteral("</cac:PartyName>"));
    Add(QStringLiteral("<cac:PostalAddress>"));
    Add(Element(QStringLiteral("CitySubdivisionName"), K.Ilce));
    Add(Element(QStringLiteral("CityName"), K.Il));
    Add(QStringLiteral("<cac:Country>"));
    Add(Element(QStringLiteral("Name"), QStringLiteral("Türkiye")));
    Add(QStringLiteral("</cac:Country>"));
    Add(QStringLiteral("</cac:PostalAddress>"));
    if (K.VKnTCKn.size() == 11) {
      // The revenue administration's rules want a person identified by the citizen
      // number named as a person as well.
      QString Adi = Trim(K.Adi), Soyadi = Trim(K.Soyadi);
      if (Adi.isEmpty() && Soyadi.isEmpty()) {
        // simplified() trims and collapses blanks, so the last space really separates two words: "
        // A  B C " gives "A B" and "C". A single word becomes the first name and leaves the family
        // name empty.
        const QString Unvan = K.TicariUnvan.simplified();
        const qsizetype Space = Unvan.lastIndexOf(QLatin1Char(' '));
        Adi = Space < 0 ? Unvan : Unvan.left(Space);
        Soyadi = Space < 0 ? QString() : Unvan.mid(Space + 1);
      }
      Add(QStringLiteral("<cac:Person>"));
      Add(Element(QStringLiteral("FirstName"), Adi));
      Add(Element(QStringLiteral("FamilyName"), Soyadi));
      Add(QStringLiteral("</cac:Person>"));
    }
    Add(QStringLiteral("</cac:%1>").arg(ABlock));
  };
  Party(QStringLiteral("SenderParty"), *FGonderici);
  Party(QStringLiteral("ReceiverParty"), *FAlici);

  Add(QStringLiteral("<cac:DocumentResponse>"));
  Add(QStringLiteral("<cac:Response>"));
  Add(Element(QStringLiteral("ReferenceID"), DkEGenelU::CreateGUIDStr()));
  // KabulEdildi starts as false, so a caller that never sets it sends RED.
  Add(Element(QStringLiteral("ResponseCode"), KabulEdildi ? QStringLiteral("KABUL") : QStringLiteral("RED")));
  Add(Element(QStringLiteral("Description"), QStringLiteral("Belge %1 edilmiştir.")
                                                 .arg(KabulEdildi ? QStringLiteral("kabul") : QStringLiteral("red"))));
  Add(QStringLiteral("</cac:Response>"));
  Add(QStringLiteral("<cac:DocumentReference>"));
  Add(Element(QStringLiteral("ID"), FaturaUUID));
  Add(Element(QStringLiteral("IssueDate"), DkEGenelU::DateToXMLStr(FaturaTarihi)));
  Add(Element(QStringLiteral("DocumentTypeCode"), QStringLiteral("SATIS")));
  Add(Element(QStringLiteral("DocumentType"), QStringLiteral("SATIS")));
  Add(QStringLiteral("</cac:DocumentReference>"));
  Add(QStringLiteral("</cac:DocumentResponse>"));
  Add(QStringLiteral("</ApplicationResponse>"));

  // Must follow the last Add, since later changes to XML do not reach it. Base64 text is pure
  // ASCII, so fromLatin1 loses nothing.
  XMLBase64 = QString::fromLatin1(XML.toUtf8().toBase64());
}
