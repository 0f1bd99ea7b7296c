#pragma once
// The hotel's e-document component: one hotel invoice (an RZFATURA row, the CARI account
// it is issued to, the hotel's AYAR row and the EFATURA_AYAR settings) made into the UBL-TR
// invoice model and written as XML; the integrator client of the settings; and, when the
// client reports a send, the result written back into the invoice row.
#include "dklib/edoc/efatura/DkEFaturaU.h"
#include "dklib/edoc/efatura/EFaturaGenelU.h"

#include <QString>

class TADConnection;
class TDataSet;
class TDkAdQuery;
class TDkAnalyzerClient2;
class TDkGenelCmp;
class TDkUBL;
class TStringList;

class TDkEFatura_Otel : public TDkEFatura {
public:
  explicit TDkEFatura_Otel(TComponent *AOwner = nullptr);
  ~TDkEFatura_Otel() override;
  QString ClassName() const override { return QStringLiteral("TDkEFatura_Otel"); }

  // Keeps the core component and the hotel connection, makes the client of the settings'
  // integrator and takes the request information.
  void SetComponent(TDkGenelCmp *ADkGenel, TADConnection *AZenvara_DB, const TDkOtherInformations &AOtherInformations);
  // EFATURA_AYAR.ENTEGRATOR (1 when there is no row): 1 DTP, 2 EDM, 3 İzibiz, else none.
  DkEGenelU::TEF_IntegratorType GetEntegrator();
  // The web-service user of the settings, handed to the client.
  void LoadUserInfo();
  // Builds (and validates) the document of the current row of aFatura_Q; efxmlReal also
  // gives the invoice its lasting UUID and saves "EFatura.XML" in the user's temporary
  // folder. Afterwards ErrorList holds the problems found.
  void ExportXML(TDataSet *aSirket_Q, TDataSet *aFatura_Q, TDataSet *aCari_Q, TEFaturaXMLType aXMLType);
  // The model's XML text ("" when it cannot be built).
  QString GetUBLXML();
  // The receiving mailbox alias of a registered tax number (EFATURA_FIRMA).
  QString GetPostaKutusu(const QString &AVKN);
  void DegiskenHassasiyetAyarla();
  // Writes the integrator's answer to a send into the invoice row of the export it answers:
  // in the open transaction of SonucDB when that is set, else committed on the hotel
  // connection at once.
  void ProcessEvents(DkEFaturaU::TEventType AEventCode, DkEFaturaU::TProcessState AState,
                     TObject *AResultObject) override;
  // One integrator answer into the invoice row AKey on AConnection, in its open
  // transaction (nothing is committed here): the UUID (an empty one leaves the row's own),
  // the integrator's number, the sending time, the status code and text, "sent"; with
  // ARenumber the row then takes the integrator's number as FATURANO and keeps its own in
  // FATURA_NO_OTEL, as one statement whose failure (that number held by another invoice)
  // is swallowed, so that "sent" stands.
  void SonucYaz(TADConnection *AConnection, qint64 AKey, const QString &AUUID, const QString &AInvoiceId, int ACode,
                const QString &AText, bool ARenumber);
  // EFATURA_AYAR.FATURA_NO_GUNCELLE is 1.
  bool NumaraGuncellenir();

  TStringList *ErrorList() const;

  qint16 KPBOndalik = 2;
  QString KPBHASds;
  // The invoice model (owned).
  TDkUBL *DkUBL = nullptr;
  // The UUID of the current export.
  QString GUID;
  // The export stored that UUID (it was the invoice's first): no integrator can know it.
  bool GUIDYeni = false;
  // The connection whose open transaction takes the answers of a send (the sender's
  // hold on the invoice row); none: the hotel connection.
  TADConnection *SonucDB = nullptr;
  // Set when ProcessEvents wrote an answer; the caller clears it before a send.
  bool SonucYazildi = false;
  // Why ProcessEvents kept the invoice's own UUID ("" when it took the integrator's).
  QString SonucMesaji;
  QString UserName;
  QString Password;
  // Usage statistics (not owned).
  TDkAnalyzerClient2 *DkAnalyzerClient = nullptr;

private:
  void Build();
  void AddNote(const QString &ANote);
  bool Setting(const char *AName) const;

  TDkGenelCmp *DkGenel = nullptr;
  TADConnection *FZenvara_DB = nullptr;
  TDataSet *FSirketQ = nullptr;
  TDataSet *FFaturaQ = nullptr;
  TDataSet *FCariQ = nullptr;
  TEFaturaXMLType FXMLType = efxmlCheck;
  TDkAdQuery *FAyarQ = nullptr;
  // The invoice the last export was made of: the answer to its send is written there.
  qint64 FExportKey = 0;
};
