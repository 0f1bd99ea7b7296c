#pragma once
// The e-document facade and what every integrator client shares: the interface
// IDkEFATURA that each client implements, the component TDkEFatura that chooses the
// client by the integrator kind and receives its send events, the description of one
// outgoing document (DkEF_SenderType) and the result classes the clients return. A
// result object belongs to the caller of the operation that returned it; the classes
// with arrays own their elements.
#include "dklib/edoc/common/DkEGenelU.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/TObject.h"
#include "platform/vcl/Component.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace DkEFaturaU {

enum TEventType : unsigned char {
  ET_SendInvoice = 0,
  ET_SendEArchive = 1,
  ET_SendEMustahsil = 2,
  ET_SendDespatch = 3,
  ET_SendAdisyon = 4,
};

enum TProcessState : unsigned char {
  Successful = 0,
  Error = 1,
};

// The direction of a document: incoming or outgoing.
enum TIslemYonu : unsigned char {
  IyGelen = 0,
  IyGiden = 1,
};

} // namespace DkEFaturaU

// The send event of a client: the kind of send, its outcome and the result object that
// the send then returns (the handler reads it and never frees it).
using TProcessEvents =
    std::function<void(DkEFaturaU::TEventType AEventCode, DkEFaturaU::TProcessState AState, TObject *AResultObject)>;

// An array that owns its elements.
template <class T> using TDkEFOwnedArray = std::vector<std::unique_ptr<T>>;

// Who asks: sent to the integrators that want to know the requesting software.
struct TDkOtherInformations {
  QString CompanyName;
  QString ServerName_IPAdress;
  QString ApplicationName_Version;
};

// The company itself as a party of the integrator (copied by value).
struct TParty {
  QString VKNTCKN;
  QString TICARI_UNVANI;
  QString ILI;
  QString ILCESI;
  bool EDMDolmatekLogin = false;
};

class DkEF_InvoiceInfo : public TObject {
public:
  QString ClassName() const override { return QStringLiteral("DkEF_InvoiceInfo"); }
  DkEFaturaU::TProcessState ServiceResult = DkEFaturaU::Successful;
  int StatusCode = 0;
  int ErrorCode = 0;
  QString StatusDescription;
  QString UUID;
  QString InvoiceId;
  QString Sendertaxid;
  QString Partyname;
  QString ServiceResultDescription;
  TDateTime Issuedate = 0;
  TDateTime Issuetime = 0;
  TDateTime PaymentDueDate = 0;
  long double Payableamount = 0;
  long double TaxTotalAmount = 0;
  long double AllowanceTotalAmount = 0;
  QString Invoicetypecode;
  QString Profileid;
  QString DocumentCurrency;
  TDateTime Createdate = 0;
  QString XML;
};

class DkEF_InvoicePack : public TObject {
public:
  QString ClassName() const override { return QStringLiteral("DkEF_InvoicePack"); }
  DkEFaturaU::TProcessState ServiceResult = DkEFaturaU::Successful;
  QString ServiceResultDescription;
  int ErrorCode = 0;
  TDkEFOwnedArray<DkEF_InvoiceInfo> Invoices;
};

class DkEF_InvoiceState : public TObject {
public:
  QString ClassName() const override { return QStringLiteral("DkEF_InvoiceState"); }
  DkEFaturaU::TProcessState ServiceResult = DkEFaturaU::Successful;
  QString ServiceResultDescription;
  QString UUID;
  QString InvoiceId;
  int StatusCode = 0;
  QString StatusDescription;
  int ErrorCode = 0;
};

class DkEF_EArchiveInvoiceState : public TObject {
public:
  QString ClassName() const override { return QStringLiteral("DkEF_EArchiveInvoiceState"); }
  DkEFaturaU::TProcessState ServiceResult = DkEFaturaU::Successful;
  QString ServiceResultDescription;
  QString UUID;
  QString InvoiceId;
  int InvoiceStatusCode = 0;
  QString InvoiceStatusDescription;
  int ErrorCode = 0;
};

class DkEF_EnvelopeState : public TObject {
public:
  QString ClassName() const override { return QStringLiteral("DkEF_EnvelopeState"); }
  int ErrorCode = 0;
  DkEFaturaU::TProcessState ServiceResult = DkEFaturaU::Successful;
  QString ServiceResultDescription;
  TDkEFOwnedArray<DkEF_InvoiceState> Invoices;
};

class DkEF_EArchiveState : public TObject {
public:
  QString ClassName() const override { return QStringLiteral("DkEF_EArchiveState"); }
  DkEFaturaU::TProcessState ServiceResult = DkEFaturaU::Successful;
  QString ServiceResultDescription;
  QString InstanceIdentifier;
  QString Source;
  TDkEFOwnedArray<DkEF_InvoiceState> Invoices;
  int ErrorCode = 0;
};

class DkEF_EInvoiceCustomer : public TObject {
public:
  QString ClassName() const override { return QStringLiteral("DkEF_EInvoiceCustomer"); }
  QString TaxIdOrPersonalId;
  QString Alias;
  QString Type_;
  QString Name_;
  TDateTime RegisterTime = 0;
  bool IsExist = false;
  TDateTime AliasCreateDate = 0;
  TDateTime FirstCreationTime = 0;
};

class DkEF_EInvoiceCustomerList : public TObject {
public:
  QString ClassName() const override { return QStringLiteral("DkEF_EInvoiceCustomerList"); }
  DkEFaturaU::TProcessState ServiceResult = DkEFaturaU::Successful;
  QString ServiceResultDescription;
  int ErrorCode = 0;
  QByteArray CSVFile;
  TDkEFOwnedArray<DkEF_EInvoiceCustomer> CustomerInfoList;
};

class DkEF_EInvoiceCustomerListUpdate : public TObject {
public:
  QString ClassName() const override { return QStringLiteral("DkEF_EInvoiceCustomerListUpdate"); }
  DkEFaturaU::TProcessState ServiceResult = DkEFaturaU::Successful;
  QString ServiceResultDescription;
  int ErrorCode = 0;
  TDkEFOwnedArray<DkEF_EInvoiceCustomer> DeletedList;
  TDkEFOwnedArray<DkEF_EInvoiceCustomer> InsertedList;
};

// Details of an internet sale.
class DkEF_InternetSatis : public TObject {
public:
  QString ClassName() const override { return QStringLiteral("DkEF_InternetSatis"); }
  QString WebAdresi;
  QString OdemeSekli;
  QString OdemeAracisi;
  TDateTime OdemeTarihi = 0;
  QString AraciFirma;
  TDateTime GondermeTarihi = 0;
  QString TasiyiciFirma;
  QString TasiyiciVKNTc;
};

// One outgoing document. Setting the UBL text fills its UTF-8 bytes (no byte-order
// mark), their Base64 text and the bytes of a zip that holds it as "EStateUbl.xml"
// (written with a byte-order mark and CR LF line ends; the temporary folder keeps the
// last "EStateUbl.xml" and "EStateUbl.zip").
class DkEF_SenderType : public TComponent {
public:
  explicit DkEF_SenderType(TComponent *AOwner = nullptr);
  ~DkEF_SenderType() override;
  QString ClassName() const override { return QStringLiteral("DkEF_SenderType"); }

  const QString &UBLXML() const { return FUBLXML; }
  // A failure to write "EStateUbl.xml" is ignored; one of the zip raises.
  void SetUBLXML(const QString &AValue);
  // The receiver's mobile telephone as entered, and in the form the integrators take:
  // blanks and one leading "+" dropped, "0" put before ten digits, then "9" before
  // eleven ("0532 123 45 67" gives "905321234567"); "" for a blank text.
  void SetMobil(const QString &AValue) { FMobil = AValue; }
  QString Mobil() const;
  // MD5 of the UTF-8 bytes of the UBL text, 32 upper-case hexadecimal digits.
  QString UBLMD5() const;

  QString TemplateCode;
  QString MapCode;
  // Receiver: mailbox alias for an e-invoice, e-mail address for an e-archive invoice.
  QString PostBox;
  QString VKN;
  QString Gonderici_VKN;
  QString Gonderici_PostBox;
  bool EMail_Gonderimi = false;
  bool TaslakOlarakGonderim = false;
  bool InternetSatis = false;
  DkEF_InternetSatis *InternetSatisDetay = nullptr; // owned
  QByteArray UBLXMLByteValue;
  QByteArray UBLXMLZipByteValue;
  QString GUID;
  QString FATURANO;
  QString XSLT_Adi;
  QString UBLXMLBASE64;
  bool XSLT_YUKLENDI = false;
  int GonderimTipi = 0;

private:
  QString FUBLXML;
  QString FMobil;
};

// The operations of every integrator client, reached through the facade.
class IDkEFATURA {
public:
  virtual ~IDkEFATURA() = default;
  // Logged in at the integrator.
  virtual bool GetActive() = 0;
  // Logs in; every error of the login itself is swallowed. When the login failed and
  // aShowError is set, raises "e-Fatura sunucusuna bağlanılamadı yada kullanıcı
  // bilgileri hatalıdır.".
  virtual bool Connect(bool aShowError) = 0;
  virtual void DisConnect() = 0;
  // aResult becomes the integrator's answer (the caller's); true when the number is a
  // registered e-invoice user.
  virtual bool CheckCustomer(const QString &aTaxID, std::unique_ptr<DkEF_EInvoiceCustomerList> &aResult) = 0;
  virtual bool CheckCustomerB(const QString &aTaxID) = 0;
  virtual std::unique_ptr<DkEF_EInvoiceCustomerList> GetCustomerList(TDateTime aDate) = 0;
  virtual std::unique_ptr<DkEF_EInvoiceCustomerListUpdate> GetCustomerList2(TDateTime aStartDate,
                                                                            TDateTime aEndDate) = 0;
  // The send results are handed to ProcessEvents before they are returned.
  virtual std::unique_ptr<DkEF_EnvelopeState> SendInvoice(DkEF_SenderType *ADkEF_Sender) = 0;
  virtual std::unique_ptr<DkEF_EArchiveState> SendEArchive(DkEF_SenderType *ADkEF_Sender) = 0;
  virtual std::unique_ptr<DkEF_InvoiceState> CheckInvoiceState(const QString &aGUID) = 0;
  virtual std::unique_ptr<DkEF_EArchiveInvoiceState> CheckEArchiveState(const QString &aGUID) = 0;
  // The user name, password (and company code where the integrator needs one) are set.
  virtual bool CheckUserInfo() = 0;
  // Incoming invoices waiting.
  virtual std::unique_ptr<DkEF_InvoicePack> GetAvaliableInvoice() = 0;
  virtual int GetAvaliableInvoiceCount() = 0;
  virtual std::unique_ptr<DkEF_InvoiceInfo> GetInvoice(bool aEArchive, const QString &aGUID) = 0;
  // Writes the PDF to aPDFFileName.
  virtual std::unique_ptr<DkEF_InvoiceInfo> GetInvoicePDF(const QString &aGUID, const QString &aPDFFileName,
                                                          bool aEArchive, DkEFaturaU::TIslemYonu AFaturaYonu) = 0;
  virtual void GetInvoiceXML(const QString &aGUID, const QString &aXMLName) = 0;
  virtual void GetInvoiceUBL(const QString &aGUID, const QString &aXMLName) = 0;
  virtual bool AcceptInvoice(const QString &aGUID) = 0;
  virtual bool RejectInvoice(const QString &aGUID, const QString &aDescription) = 0;
  // Marks an incoming invoice as processed.
  virtual void InvoiceToArchive(const QString &aGUID) = 0;
  virtual void ProcessEvents(DkEFaturaU::TEventType AEventCode, DkEFaturaU::TProcessState AState,
                             TObject *AResultObject) = 0;
};

// The facade: makes the client of the integrator kind and owns it.
class TDkEFatura : public TComponent {
public:
  explicit TDkEFatura(TComponent *AOwner = nullptr);
  ~TDkEFatura() override;
  QString ClassName() const override { return QStringLiteral("TDkEFatura"); }

  DkEGenelU::TEF_IntegratorType IntegratorType() const { return FIntegratorType; }
  // Kinds 1..5 make that integrator's client (the one it replaces is freed) and bind its
  // send events to ProcessEvents; any other kind, or one whose client this build lacks,
  // keeps the current client.
  void SetIntegratorType(DkEGenelU::TEF_IntegratorType AValue);
  void AssignedCompanyInfo(const TDkOtherInformations &AOtherInformations) { OtherInformations = AOtherInformations; }
  // Receives the clients' send events; nothing here.
  virtual void ProcessEvents(DkEFaturaU::TEventType AEventCode, DkEFaturaU::TProcessState AState,
                             TObject *AResultObject);

  TDkOtherInformations OtherInformations;
  // The current client, or none.
  IDkEFATURA *Integrator = nullptr;

private:
  DkEGenelU::TEF_IntegratorType FIntegratorType = DkEGenelU::IT_None;
  TComponent *FClient = nullptr;
};
