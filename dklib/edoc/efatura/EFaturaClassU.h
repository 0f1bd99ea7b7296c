#pragma once
// The direct client of the DTP integration service: it sends the integrator's own invoice
// data document (file type "Xml", made by TEFaturaXML) with a map code, from which the
// integrator builds the UBL-TR invoice. Called directly, not behind the e-document facade.
// Its service user comes from EFATURA_AYAR; it keeps one login ticket; the last request
// and answer are kept as "EFatura_Request.xml" and "EFatura_Response.xml" in the user's
// settings folder with the password and the ticket masked.
#include "dklib/edoc/efatura/DkEFaturaTypeConverterU.h"
#include "platform/rtl/DateTime.h"
#include "platform/vcl/Component.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <memory>

class TADConnection;
class TDkGenelCmp;
namespace Net {
class THTTPRIO;
struct TSoapNode;
} // namespace Net

class TEFaturaDTP : public TComponent {
public:
  // Reads the service user from the settings of aConnection's database through the core
  // component (aDkGenel, else the program's one).
  TEFaturaDTP(TComponent *AOwner, TADConnection *aConnection, TDkGenelCmp *aDkGenel = nullptr);
  ~TEFaturaDTP() override;
  QString ClassName() const override { return QStringLiteral("TEFaturaDTP"); }

  bool Connect(bool aShowError);
  void DisConnect();
  bool Active() const { return FActive; }

  DkEFaturaTypeConverterU::TDTPEnvelopeStateResult SendInvoice(const QByteArray &aByteValue,
                                                               const QString &aTemplateCode, const QString &aMapCode,
                                                               const QString &aPostBox);
  DkEFaturaTypeConverterU::TDTPEnvelopeStateResult SendEArchive(const QByteArray &aByteValue,
                                                                const QString &aTemplateCode, const QString &aMapCode);
  DkEFaturaTypeConverterU::TDTPInvoiceStateResult CheckInvoiceState(const QString &aGUID);
  DkEFaturaTypeConverterU::TDTPEArchiveInvoiceStateResult CheckEArchiveState(const QString &aGUID);
  bool CheckCustomer(const QString &aTaxID, DkEFaturaTypeConverterU::TDTPEInvoiceCustomerListResult &aResult);
  bool CheckCustomerB(const QString &aTaxID);
  bool CheckUserInfo() const;
  DkEFaturaTypeConverterU::TDTPEInvoiceCustomerListResult GetCustomerList(TDateTime aDate);
  DkEFaturaTypeConverterU::TDTPEInvoiceCustomerListUpdateResult GetCustomerList2(TDateTime aStartDate,
                                                                                 TDateTime aEndDate);
  DkEFaturaTypeConverterU::TDTPInvoicePackResult GetAvaliableInvoice();
  DkEFaturaTypeConverterU::TDTPInvoicePackResult GetAvaliableInvoiceByDate();
  int GetAvaliableInvoiceCount();
  DkEFaturaTypeConverterU::TDTPInvoiceInfoResult GetInvoice(const QString &aGUID);
  void GetInvoicePDF(const QString &aGUID, const QString &aPDFFileName, bool aEArchive);
  void GetInvoiceXML(const QString &aGUID, const QString &aXMLName);
  bool AcceptInvoice(const QString &aGUID);
  bool RejectInvoice(const QString &aGUID, const QString &aDescription);
  void InvoiceToArchive(const QString &aGUID);

  // The service's address: the "DTP" line of efatura_server.txt, else the built-in one.
  static QString ServiceAddress();

  QString CorpCode;
  QString UserName;
  QString Password;
  // The mailbox alias found by the last CheckCustomer.
  QString LastPostBox;
  QString Ticket;
  std::unique_ptr<Net::THTTPRIO> HttpRio1;

private:
  using TArgs = QList<QPair<QString, QString>>;
  // One operation with its arguments in wire order; the element that holds the result.
  Net::TSoapNode Call(const QString &AOperation, const TArgs &AArguments);
  void Fetch(const QString &AOperation, const TArgs &AArguments, const QString &AFileName);

  TADConnection *FConnection = nullptr;
  TDkGenelCmp *FDkGenel = nullptr;
  bool FActive = false;
  bool FService = false;
};
