/*
 * Sends an e-archive invoice, asks for its state and fetches its PDF over one SOAP transport. Each
 * operation builds its request from the header its owner left in REQUEST_HEADER, posts it through
 * Send and hands the outcome to Check. When Check answers true, the loop starts again with a newly
 * built request, so a header changed by the login is picked up. A refusal that is not repeated
 * comes back as a null result, while a fault that cannot be read as a service error leaves as an
 * exception.
 */
#include "dklib/edoc/efatura/DkEArsiv_IZIBIZU.h"

#include "dklib/edoc/common/DkEGenelU.h"
#include "dklib/edoc/efatura/DkIZIBIZ_GenelU.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#ifndef MISAFIRA_IZIBIZ_EARSIV_NAMESPACE
#error "MISAFIRA_IZIBIZ_EARSIV_NAMESPACE (the İzibiz e-archive service's namespace) is a setting of the build"
#endif

using namespace DkEFaturaU;
using namespace DkIZIBIZ_GenelU;
using Net::TSoapNode;

TDkEArsiv_IZIBIZ::TDkEArsiv_IZIBIZ(TComponent *AOwner) : TComponent(AOwner), HttpRio1(std::make_unique<Net::THTTPRIO>()) {
  HttpRio1->RequestMasks = {QStringLiteral("SESSION_ID")};
  // The UUIDs in no namespace; the e-mail addresses without the service's default one.
  HttpRio1->OnBeforeExecute = [](const QString &, QByteArray &ARequest) {
    // Both replacements work on the serialised text, so they match only these exact spellings of
    // the tags; a change in how the transport writes namespaces would leave the request unaltered.
    ARequest.replace("<UUID>", "<UUID xmlns=\"\">");
    ARequest.replace("<EARSIV_EMAIL xmlns=\"" + ServiceNamespace().toUtf8() + "\">", "<EARSIV_EMAIL>");
  };
}

TDkEArsiv_IZIBIZ::~TDkEArsiv_IZIBIZ() = default;

QString TDkEArsiv_IZIBIZ::ServiceNamespace() { return QStringLiteral(MISAFIRA_IZIBIZ_EARSIV_NAMESPACE); }

TSoapNode TDkEArsiv_IZIBIZ::Request(const QString &AName) const {
  TSoapNode R(ServiceNamespace(), AName);
  R.Children.append(REQUEST_HEADER);
  return R;
}

// On a recognised fault the returned node is empty and the details stay in the transport's last
// response. Check reads them from there, so no other call on HttpRio1 may come between the two.
TSoapNode TDkEArsiv_IZIBIZ::Send(const TSoapNode &ARequest, bool &AFault) {
  AFault = false;
  // Bound at the first call (the description is read once).
  if (!FService) {
    // The flag is set after the address is found, so a lookup that throws is tried again at the
    // next call.
    HttpRio1->URL = ServiceAddress(DkEGenelU::skEArsiv, QStringLiteral("/EIArchiveWS/EFaturaArchive?wsdl"),
                                   QStringLiteral("EFaturaArchive"), QStringLiteral("EFaturaArchivePort"));
    FService = true;
  }
  SetLogFiles(*HttpRio1, QStringLiteral("EArşiv_Request.xml"), QStringLiteral("EArşiv_Response.xml"));
  try {
    return HttpRio1->Call(QString(), ARequest);
  } catch (const ESOAPFault &) {
    if (!FaultErrorOf(HttpRio1->LastResponse()).Present)
      throw;
    AFault = true;
    return TSoapNode();
  }
}

// True tells the caller to repeat its request. The counter belongs to the caller's loop, declared
// outside it, so that it carries over from one attempt to the next.
bool TDkEArsiv_IZIBIZ::Check(const TSoapNode &AAnswer, bool AFault, int &ARepeats) {
  const TIzibizError E = AFault ? FaultErrorOf(HttpRio1->LastResponse()) : ErrorOf(AAnswer);
  return CheckFault(E, DisConnect, Connect, ARepeats);
}

std::unique_ptr<DkEF_EArchiveState> TDkEArsiv_IZIBIZ::SendEArchive(DkEF_SenderType *S) {
  int Repeats = 0;
  for (;;) {
    // 1. One invoice with its e-archive properties and the zipped document.
    TSoapNode R = Request(QStringLiteral("ArchiveInvoiceExtendedRequest"));
    if (!R.Children.isEmpty()) {
      // The first child is the header that Request has just appended. Only this copy is changed;
      // REQUEST_HEADER keeps its own value for the other calls.
      TSoapNode &H = R.Children.first();
      for (TSoapNode &C : H.Children)
        if (C.Name == QLatin1String("COMPRESSED"))
          C.Text = QStringLiteral("Y");
    }
    TSoapNode &P = R.Add(QString(), QStringLiteral("ArchiveInvoiceExtendedContent"))
                       .Add(QString(), QStringLiteral("INVOICE_PROPERTIES"));
    P.Add(QString(), QStringLiteral("EARSIV_FLAG"), QStringLiteral("Y"));
    // E refers to an element inside P's list of children. It must be filled before INVOICE_CONTENT
    // is added to P, since growing that list may move its elements.
    TSoapNode &E = P.Add(QString(), QStringLiteral("EARSIV_PROPERTIES"));
    E.Add(QString(), QStringLiteral("EARSIV_TYPE"), S->InternetSatis ? QStringLiteral("INTERNET") : QStringLiteral("NORMAL"));
    if (S->EMail_Gonderimi && !S->PostBox.trimmed().isEmpty()) {
      E.Add(QString(), QStringLiteral("EARSIV_EMAIL_FLAG"), QStringLiteral("Y"));
      E.Add(QString(), QStringLiteral("EARSIV_EMAIL"), S->PostBox);
    }
    E.Add(QString(), QStringLiteral("SUB_STATUS"), QStringLiteral("NEW"));
    E.Add(QString(), QStringLiteral("SERI"), S->TemplateCode);
    E.Add(QString(), QStringLiteral("XSLT_NAME"), S->XSLT_Adi);
    P.Add(QString(), QStringLiteral("INVOICE_CONTENT"), QString::fromLatin1(S->UBLXMLZipByteValue.toBase64()));
    // 2. Sent; an expired login repeats it.
    bool Fault = false;
    const TSoapNode A = Send(R, Fault);
    if (Check(A, Fault, Repeats))
      continue;
    // An error that asks for no repeat ends here with null, and ProcessEvents is not told of it.
    if (Fault || A.Child(QStringLiteral("ERROR_TYPE")))
      return nullptr;
    // 3. The state of the one invoice.
    auto Result = std::make_unique<DkEF_EArchiveState>();
    Result->ServiceResult = Successful;
    auto I = std::make_unique<DkEF_InvoiceState>();
    const TSoapNode *Id = A.Child(QStringLiteral("INVOICE_ID"));
    I->InvoiceId = Id ? Id->Text : QString();
    I->UUID = S->GUID;
    I->ServiceResult = Successful;
    Result->Invoices.push_back(std::move(I));
    // The handler gets a plain pointer; the object still belongs to Result and passes to the
    // caller.
    if (ProcessEvents)
      ProcessEvents(ET_SendEArchive, Successful, Result.get());
    return Result;
  }
}

std::unique_ptr<DkEF_EArchiveInvoiceState> TDkEArsiv_IZIBIZ::GetEArchive(const QString &aGUID) {
  int Repeats = 0;
  for (;;) {
    TSoapNode R = Request(QStringLiteral("GetEArchiveInvoiceStatusRequest"));
    R.Add(QString(), QStringLiteral("UUID"), aGUID);
    bool Fault = false;
    const TSoapNode A = Send(R, Fault);
    if (Check(A, Fault, Repeats))
      continue;
    // A fault gave an empty node, so it has no INVOICE and ends in the same null as an answer
    // without a HEADER.
    const TSoapNode *Inv = A.Child(QStringLiteral("INVOICE"));
    const TSoapNode *H = Inv ? Inv->Child(QStringLiteral("HEADER")) : nullptr;
    if (!H)
      return nullptr;
    auto Text = [H](const char *AName) {
      const TSoapNode *C = H->Child(QLatin1String(AName));
      return C ? C->Text : QString();
    };
    auto Result = std::make_unique<DkEF_EArchiveInvoiceState>();
    Result->ServiceResult = Successful;
    Result->ErrorCode = 0;
    Result->UUID = Text("UUID");
    Result->InvoiceId = Text("INVOICE_ID");
    Result->InvoiceStatusCode = DkEGenelU::StatusFromArchiveNumber(Text("STATUS"));
    return Result;
  }
}

std::unique_ptr<DkEF_InvoiceInfo> TDkEArsiv_IZIBIZ::GetArchivePDF(const QString &aGUID, const QString &aPDFFileName) {
  // Checked before any request is made; QFile::copy does not overwrite, so an existing target
  // could not be replaced below.
  if (QFile::exists(aPDFFileName))
    return nullptr;
  int Repeats = 0;
  for (;;) {
    TSoapNode R = Request(QStringLiteral("ArchiveInvoiceReadRequest"));
    R.Add(QString(), QStringLiteral("INVOICEID"), aGUID);
    R.Add(QString(), QStringLiteral("PORTAL_DIRECTION"), QStringLiteral("OUT"));
    R.Add(QString(), QStringLiteral("PROFILE"), QStringLiteral("PDF"));
    bool Fault = false;
    const TSoapNode A = Send(R, Fault);
    if (Check(A, Fault, Repeats))
      continue;
    const TSoapNode *Ret = A.Child(QStringLiteral("REQUEST_RETURN"));
    const TSoapNode *Code = Ret ? Ret->Child(QStringLiteral("RETURN_CODE")) : nullptr;
    const TSoapNode *Inv = A.Child(QStringLiteral("INVOICE"));
    if (Fault || !Code || Code->Text.trimmed().toInt() != 0 || !Inv)
      return nullptr;
    // The zip extracted in a folder of its own; its first file is the PDF.
    const QString T = DkEGenelU::TempFolder();
    const QString Stamp = DateTimeToQDateTime(Now()).toString(QStringLiteral("MMhhssddMMyyyy"));
    // The names are joined without a separator, so the temporary folder's path has to end in one.
    // The zip and its folder share the stamp.
    const QString Zip = T + Stamp + QStringLiteral(".zip");
    const QString Folder = T + Stamp + QLatin1Char('/');
    DkEGenelU::BytesToFile(QByteArray::fromBase64(Inv->Text.toLatin1()), Zip);
    try {
      DkEGenelU::UnzipToFolder(Zip, Folder);
      const QString First = DkEGenelU::FirstFileInFolder(Folder);
      // The file name may come back absolute or relative to the folder; both are accepted, and an
      // empty folder copies nothing.
      if (!First.isEmpty())
        QFile::copy(QFileInfo(First).isAbsolute() ? First : Folder + First, aPDFFileName);
    } catch (...) {
      // The folder and the zip are removed on this path as well as on the normal one below, then
      // the exception goes on to the caller.
      DkEGenelU::DeleteFolderTree(Folder);
      QFile::remove(Zip);
      throw;
    }
    DkEGenelU::DeleteFolderTree(Folder);
    QFile::remove(Zip);
    auto Result = std::make_unique<DkEF_InvoiceInfo>();
    Result->UUID = aGUID;
    Result->ErrorCode = 0;
    Result->ServiceResult = Successful;
    return Result;
  }
}
