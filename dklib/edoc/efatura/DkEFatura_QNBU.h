#pragma once
// The client of the QNB integrator on the text SOAP service: e-invoices sent and followed
// until the integrator has a result (a bounded number of status queries), e-archive
// invoices, documents read back, incoming invoices listed and answered with a UBL
// application response, and the registered-user query.
#include "dklib/edoc/efatura/DkEFaturaU.h"

#include <QString>

#include <memory>

class TQNBService;

// An outgoing document's status.
struct TBelgeDurum {
  QString alimTarihi, belgeNo, durum, ettn, gonderimCevabiDetayi, gonderimCevabiKodu, gonderimDurumu, gonderimTarihi,
      olusturulmaTarihi, yanitDetayi, yanitDurumu, aciklama;
};

// An incoming document's answer status.
struct TFaturaDurum {
  QString yanitDetayi, yanitDurumu, yanitGonderimCevabiKodu, yanitGonderimDurumu;
};

class TDkEFatura_QNB : public TComponent, public IDkEFATURA {
public:
  explicit TDkEFatura_QNB(TComponent *AOwner = nullptr);
  ~TDkEFatura_QNB() override;
  QString ClassName() const override { return QStringLiteral("TDkEFatura_QNB"); }

  bool GetActive() override { return FActive; }
  bool Active() const { return FActive; }
  bool Connect(bool aShowError) override;
  void DisConnect() override;
  bool CheckCustomer(const QString &aTaxID, std::unique_ptr<DkEF_EInvoiceCustomerList> &aResult) override;
  bool CheckCustomerB(const QString &aTaxID) override;
  std::unique_ptr<DkEF_EInvoiceCustomerList> GetCustomerList(TDateTime aDate) override;
  std::unique_ptr<DkEF_EInvoiceCustomerListUpdate> GetCustomerList2(TDateTime aStartDate, TDateTime aEndDate) override;
  std::unique_ptr<DkEF_EnvelopeState> SendInvoice(DkEF_SenderType *ADkEF_Sender) override;
  std::unique_ptr<DkEF_EArchiveState> SendEArchive(DkEF_SenderType *ADkEF_Sender) override;
  std::unique_ptr<DkEF_InvoiceState> CheckInvoiceState(const QString &aGUID) override;
  std::unique_ptr<DkEF_EArchiveInvoiceState> CheckEArchiveState(const QString &aGUID) override;
  bool CheckUserInfo() override;
  std::unique_ptr<DkEF_InvoicePack> GetAvaliableInvoice() override;
  int GetAvaliableInvoiceCount() override;
  std::unique_ptr<DkEF_InvoiceInfo> GetInvoice(bool aEArchive, const QString &aGUID) override;
  std::unique_ptr<DkEF_InvoiceInfo> GetInvoicePDF(const QString &aGUID, const QString &aPDFFileName, bool aEArchive,
                                                  DkEFaturaU::TIslemYonu AFaturaYonu) override;
  void GetInvoiceXML(const QString &aGUID, const QString &aXMLName) override;
  void GetInvoiceUBL(const QString &aGUID, const QString &aXMLName) override;
  bool AcceptInvoice(const QString &aGUID) override;
  bool RejectInvoice(const QString &aGUID, const QString &aDescription) override;
  void InvoiceToArchive(const QString &aGUID) override;
  void ProcessEvents(DkEFaturaU::TEventType AEventCode, DkEFaturaU::TProcessState AState,
                     TObject *AResultObject) override;

  void AssingGonderici(const TParty &AParty);
  // Send nothing, answer nothing.
  std::unique_ptr<DkEF_InvoicePack> GetAvaliableInvoiceByDate(TDateTime aDate1, TDateTime aDate2);
  std::unique_ptr<DkEF_InvoiceState> CheckInvoiceStateWithReconciliationID(const QString &ReconciliationId);

  const QString &UserName() const { return FUserName; }
  void SetUserName(const QString &AValue) { FUserName = AValue; }
  void SetPassword(const QString &AValue) { FPassword = AValue; }
  TQNBService *Service() const { return FService.get(); }

  // The follow-up of a sent e-invoice: at most this many status queries, this many
  // milliseconds apart (the user interface repaints meanwhile; user input waits).
  int StatusQueryLimit = 10;
  int StatusQueryPauseMs = 2000;

  TParty Gonderici;
  TDkEFatura *DkEFatura = nullptr;
  TProcessEvents FProcessEvents;

private:
  TQNBService &Srv() const;
  TBelgeDurum ReadBelgeDurum(const QString &AResponse) const;
  bool Respond(const QString &aGUID, bool AAccept, const QString &ADescription);

  std::unique_ptr<TQNBService> FService;
  bool FActive = false;
  QString FUserName;
  QString FPassword;
};
