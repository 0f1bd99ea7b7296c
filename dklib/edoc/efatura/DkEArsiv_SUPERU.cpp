/*
 * Sends an e-archive invoice to the service, asks for its state and reads it back, all through one
 * Send routine. Each operation gives Send a function that builds its request, and Send runs it
 * anew for each attempt, so a Ticket replaced during a re-login reaches the repeated call. The
 * operations then read the answer's elements by name. When the service refuses with a fault,
 * SendEArchive returns a state marked Error, while the two reading operations return null.
 */
#include "dklib/edoc/efatura/DkEArsiv_SUPERU.h"

#include "dklib/edoc/common/DkEGenelU.h"
#include "dklib/edoc/efatura/DkEFaturaTypeConverterU.h"
#include "dklib/edoc/efatura/DkEFaturaTypeConverter_SUPERU.h"
#include "dklib/edoc/efatura/DkIZIBIZ_GenelU.h"
#include "dklib/edoc/efatura/DkSuper_GenelU.h"
#include "platform/net/SoapClient.h"
#include "platform/rtl/Exceptions.h"

#ifndef MISAFIRA_SUPER_EARSIV_NAMESPACE
#error "MISAFIRA_SUPER_EARSIV_NAMESPACE (the Süper e-archive service's namespace) is a setting of the build"
#endif

using namespace DkEFaturaU;
using namespace DkEFaturaTypeConverter_SUPERU;
using namespace DkSuper_GenelU;
using DkEFaturaTypeConverterU::NodeText;
using Net::TSoapNode;

namespace {
// Joins the two texts of a refusal: "Refused" with details "No series" gives "Refused - No
// series". Blank details add no dash.
QString SuperArchiveDescription(const TSoapNode &A) {
  QString D = NodeText(A, QStringLiteral("StatusDescription"));
  const QString Details = NodeText(A, QStringLiteral("StatusDetails"));
  if (!Details.trimmed().isEmpty())
    D += QStringLiteral(" - ") + Details;
  return D;
}
} // namespace

TDkEArsiv_SUPER::TDkEArsiv_SUPER(TComponent *AOwner) : TComponent(AOwner), HttpRio1(std::make_unique<Net::THTTPRIO>()) {
  PrepareTransport(*HttpRio1, QStringLiteral("EArşiv_Request.xml"), QStringLiteral("EArşiv_Response.xml"));
}

TDkEArsiv_SUPER::~TDkEArsiv_SUPER() = default;

QString TDkEArsiv_SUPER::ServiceNamespace() { return QStringLiteral(MISAFIRA_SUPER_EARSIV_NAMESPACE); }

// The request function may run more than once, so it must build a complete request each time and
// change nothing else. AFound turns false only for a recognised fault that CheckFault does not
// want repeated.
TSoapNode TDkEArsiv_SUPER::Send(const QString &AOperation, const std::function<TSoapNode()> &ARequest, bool &AFound) {
  AFound = true;
  // The service is bound at the first call (no network at construction).
  if (HttpRio1->URL.isEmpty())
    HttpRio1->URL = ServiceAddress(DkEGenelU::skEArsiv, QStringLiteral("/EArchiveInvoiceNoNS.svc"),
                                   QStringLiteral("EArchiveInvoice"));
  // Counted outside the loop, so that CheckFault sees the attempts of the whole call and not of
  // one pass.
  int Repeats = 0;
  for (;;) {
    DkEGenelU::SetServiceTimeouts(false, *HttpRio1, DkEGenelU::IT_SUPER);
    DkIZIBIZ_GenelU::SetLogFiles(*HttpRio1, QStringLiteral("EArşiv_Request.xml"), QStringLiteral("EArşiv_Response.xml"));
    try {
      // The action is the namespace, a slash and the operation, so the namespace set for the build
      // should not end in a slash itself.
      return HttpRio1->Call(ServiceNamespace() + QLatin1Char('/') + AOperation, ARequest());
    } catch (const ESOAPFault &) {
      const TSuperFault F = FaultOf(HttpRio1->LastResponse());
      // A fault without the service's own error details is not handled here and goes on to the
      // caller.
      if (!F.Present)
        throw;
      if (CheckFault(F, DisConnect, Connect, Repeats))
        continue;
      AFound = false;
      return TSoapNode();
    }
  }
}

// The result is never null: a fault gives Error without a description, a refusal gives Error with
// the service's text, and an accepted document gives one invoice.
std::unique_ptr<DkEF_EArchiveState> TDkEArsiv_SUPER::SendEArchive(DkEF_SenderType *S) {
  // 1. The document.
  const QString Ns = ServiceNamespace();
  bool Found = false;
  // The function captures the locals by reference, which holds because Send runs it before this
  // statement ends.
  const TSoapNode A = Send(QStringLiteral("SendDocument"), [&] {
    TSoapNode R(Ns, QStringLiteral("SendDocument"));
    R.Add(Ns, QStringLiteral("AuthToken"), Ticket);
    // Only the value 1 asks for paper delivery; every other value is sent as electronic.
    R.Add(Ns, QStringLiteral("SendingType"), S->GonderimTipi == 1 ? QStringLiteral("KAGIT") : QStringLiteral("ELEKTRONIK"));
    R.Add(Ns, QStringLiteral("ErpReferenceId"), S->FATURANO);
    R.Add(Ns, QStringLiteral("MappingCode"), S->MapCode);
    R.Add(Ns, QStringLiteral("InvoiceIdPrefix"), S->TemplateCode);
    R.Add(Ns, QStringLiteral("XsltCode"), S->XSLT_Adi);
    R.Add(Ns, QStringLiteral("InvoiceData"), QString::fromLatin1(S->UBLXMLByteValue.toBase64()));
    return R;
  }, Found);
  auto State = std::make_unique<DkEF_EArchiveState>();
  if (!Found) {
    State->ServiceResult = Error;
    return State;
  }
  // 2. Accepted (or accepted as a draft) with a number.
  const QString Id = NodeText(A, QStringLiteral("InvoiceId"));
  // The index follows the order of this list, 0 for Accepted and 1 for AcceptedAsDraft, and the
  // test below relies on that. A status without an invoice number is treated as a refusal.
  const int Status = EnumIndex(NodeText(A, QStringLiteral("Status")),
                               {QStringLiteral("Accepted"), QStringLiteral("AcceptedAsDraft")});
  if (!Id.trimmed().isEmpty() && (Status == 0 || Status == 1)) {
    State->ServiceResult = Successful;
    auto I = std::make_unique<DkEF_InvoiceState>();
    I->InvoiceId = Id;
    I->UUID = S->GUID;
    I->ServiceResult = Successful;
    State->Invoices.push_back(std::move(I));
    // Raised only for an accepted document; State keeps ownership of the object during the call.
    if (ProcessEvents)
      ProcessEvents(ET_SendEArchive, State->ServiceResult, State.get());
    return State;
  }
  // 3. Refused.
  State->ServiceResult = Error;
  State->ServiceResultDescription = SuperArchiveDescription(A);
  return State;
}

// Null means a fault. Otherwise ServiceResult is Successful even when no record came, and
// ErrorCode tells the two apart: 0 with a record, 1 without.
std::unique_ptr<DkEF_EArchiveInvoiceState> TDkEArsiv_SUPER::GetEArchive(const QString &aGUID) {
  const QString Ns = ServiceNamespace();
  bool Found = false;
  const TSoapNode A = Send(QStringLiteral("GetDocument"), [&] {
    TSoapNode R(Ns, QStringLiteral("GetDocument"));
    R.Add(Ns, QStringLiteral("AuthToken"), Ticket);
    R.Add(Ns, QStringLiteral("InvoiceUUID"), aGUID);
    R.Add(Ns, QStringLiteral("OutputType"), QStringLiteral("Ubl"));
    R.Add(Ns, QStringLiteral("IncludeInvoiceBinaryData"), QStringLiteral("false"));
    return R;
  }, Found);
  if (!Found)
    return nullptr;
  auto State = std::make_unique<DkEF_EArchiveInvoiceState>();
  State->ServiceResultDescription = NodeText(A, QStringLiteral("StatusDescription"));
  State->ServiceResult = Successful;
  // An element marked nil counts as no record, the same as a missing one.
  if (const TSoapNode *Rec = A.Child(QStringLiteral("EarchiveInvoice")); Rec && !Rec->IsNil()) {
    const TSuperEArchiveInvoice E = ReadSuperEArchiveInvoice(*Rec);
    State->UUID = E.InvoiceUUID;
    State->InvoiceId = E.DocumentId;
    State->InvoiceStatusCode = DkEGenelU::StatusFromArchiveState(E.Status);
    State->ErrorCode = 0;
  } else {
    State->ErrorCode = 1;
  }
  return State;
}

std::unique_ptr<DkEF_InvoiceInfo> TDkEArsiv_SUPER::GetInvoiceWithType(const QString &aGUID, const QString &aPDFFileName,
                                                                      const QString &AType) {
  // 1. The record, with the document when a file and a form are given.
  const QString Ns = ServiceNamespace();
  // The document is asked for only when both the file name and the form are given; with either one
  // blank, the two binary data elements are left out of the request.
  const bool WithData = !aPDFFileName.trimmed().isEmpty() && !AType.trimmed().isEmpty();
  const QString T = AType.trimmed().toUpper();
  bool Found = false;
  const TSoapNode A = Send(QStringLiteral("GetDocument"), [&] {
    TSoapNode R(Ns, QStringLiteral("GetDocument"));
    R.Add(Ns, QStringLiteral("AuthToken"), Ticket);
    R.Add(Ns, QStringLiteral("InvoiceUUID"), aGUID);
    // The form is compared trimmed and in capitals, so " pdf" asks for Pdf and "xml" for Xml. Any
    // other text, an empty one included, asks for Ubl.
    R.Add(Ns, QStringLiteral("OutputType"),
          T == QLatin1String("PDF") ? QStringLiteral("Pdf") : T == QLatin1String("XML") ? QStringLiteral("Xml")
                                                                                      : QStringLiteral("Ubl"));
    if (WithData) {
      R.Add(Ns, QStringLiteral("IncludeInvoiceBinaryData"), QStringLiteral("true"));
      R.Add(Ns, QStringLiteral("CompressedBinaryData"), QStringLiteral("false"));
    }
    return R;
  }, Found);
  if (!Found)
    return nullptr;
  // 3. The document's bytes.
  const int Status = EnumIndex(NodeText(A, QStringLiteral("Status")), {QStringLiteral("Success")});
  // Written before the record is looked at, so the file can exist even though the result is null.
  // Index 0 is the list's single entry, Success.
  if (!aPDFFileName.trimmed().isEmpty() && Status == 0)
    DkEGenelU::BytesToFile(DkEFaturaTypeConverterU::NodeBytes(A, QStringLiteral("Data")), aPDFFileName);
  // 2. The record.
  const TSoapNode *Rec = A.Child(QStringLiteral("EarchiveInvoice"));
  if (!Rec || Rec->IsNil())
    return nullptr;
  return SuperEArchiveToInvoiceInfo(ReadSuperEArchiveInvoice(*Rec));
}
