#pragma once
// The Süper e-archive service: sends an e-archive invoice, reads its state and reads it
// back (with the document in the asked form). Its owner binds the connect, disconnect
// and event handlers and hands it the token at each login.
#include "dklib/edoc/efatura/DkEArsiv_IZIBIZU.h"
#include "dklib/edoc/efatura/DkEFaturaU.h"

#include <QString>

#include <memory>

namespace Net {
class THTTPRIO;
struct TSoapNode;
} // namespace Net

class TDkEArsiv_SUPER : public TComponent {
public:
  explicit TDkEArsiv_SUPER(TComponent *AOwner = nullptr);
  ~TDkEArsiv_SUPER() override;
  QString ClassName() const override { return QStringLiteral("TDkEArsiv_SUPER"); }

  static QString ServiceNamespace();

  std::unique_ptr<DkEF_EArchiveState> SendEArchive(DkEF_SenderType *ADkEF_Sender);
  std::unique_ptr<DkEF_EArchiveInvoiceState> GetEArchive(const QString &aGUID);
  // AType "PDF", "XML" or "UBL" with a file name asks for the document and writes it there.
  std::unique_ptr<DkEF_InvoiceInfo> GetInvoiceWithType(const QString &aGUID, const QString &aPDFFileName,
                                                       const QString &AType);

  QString Ticket;
  TConEvent Connect;
  TDisEvent DisConnect;
  TProcessEvents ProcessEvents;
  std::unique_ptr<Net::THTTPRIO> HttpRio1;

private:
  // The answer of the operation; a fault of the service that asks for nothing more gives
  // AFound false.
  Net::TSoapNode Send(const QString &AOperation, const std::function<Net::TSoapNode()> &ARequest, bool &AFound);
};
