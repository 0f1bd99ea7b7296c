#pragma once
// The hotel's invoice sender: one RZFATURA invoice, by its key, sent as an e-invoice or an
// e-archive invoice through the integrator of the e-document settings, and the follow-up
// operations of the e-document list (status query, PDF, manual confirmation). Every
// operation answers with a small result record and never raises.
#include "platform/vcl/Component.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

class TADConnection;
class TDkAdQuery;
class TDkAnalyzerClient2;
class TDkEFatura_Otel;
class TDkGenelCmp;
class DkEF_SenderType;
class TDataSet;

// The sender's result records (the QNB client has a status record of the same name).
namespace EStatetSender_OtelU {

enum THataTuru : unsigned char {
  htOk = 0,
  htFaturaBulunamadi = 1,
  htFaturaBulunamadiEntegrator = 2,
  htEksikBilgi = 3,
  htBaglantiHatasi = 4,
  htGonderimHatasi = 5,
};

struct TSendStatus {
  bool Sonuc = false;
  QString Mesaj;
  THataTuru HataTuru = htOk;
  QByteArray PDFFile;
  QString PDFFileName;
  QString GUID;
  bool AttachPDF = false;
};

struct TFaturaDurum {
  bool Sonuc = false;
  QString Mesaj;
  int InvState = 0;
  QString InvDesc;
  // The integrator's number of the document, when its answer names one.
  QString InvoiceId;
  // The integrator answered and has no state for the UUID (it does not know the
  // document); false when it knows it or when the query itself failed.
  bool Bulunamadi = false;
};

} // namespace EStatetSender_OtelU

class TEStatetSender_Otel : public TComponent {
public:
  using TSendStatus = EStatetSender_OtelU::TSendStatus;
  using TFaturaDurum = EStatetSender_OtelU::TFaturaDurum;
  using THataTuru = EStatetSender_OtelU::THataTuru;

  explicit TEStatetSender_Otel(TComponent *AOwner = nullptr);
  ~TEStatetSender_Otel() override;
  QString ClassName() const override { return QStringLiteral("TEStatetSender_Otel"); }

  // Errors are swallowed: the sender then fails at its first operation.
  void SetComponent(const QString &APRGKODU, qint64 ABLSIRKETKODU, int AYIL, TDkGenelCmp *ADkGenel,
                    TADConnection *ASirket_DB, TADConnection *AZenvara_DB, TADConnection *AMuhasebe_DB);
  // Logged in at the integrator (logs in when not); the reason of a failure is in
  // ConnectErrorStr.
  bool ConnectEFT();
  // Sends the invoice once: a sent one (EFATURA_DURUM 2) is refused; the row is held for
  // the send by a lock of a transaction of its own (another workstation's send of it is
  // refused meanwhile; a workstation that dies gives it up); an invoice whose UUID an
  // earlier attempt made is first asked for at the integrator and posted only when the
  // integrator does not know it. A send that fails leaves its reason on the row
  // (EFATURA_ACIKLAMA, "Gönderilemedi: ..."), unless the row is gone, sent or being sent
  // by another workstation.
  TSendStatus SendInovice(qint64 ABLFTKODU);
  // The e-document settings a send needs that are not filled in, by the names the
  // settings form shows them under ("Entegratör", "Firma Kodu", "WEB Servisi Kullanıcı
  // Adı", "WEB Servisi Password"); empty when all are there.
  QStringList EksikAyarlar();
  void ManeulFaturaOnayla(qint64 ABLFTKODU, const QString &AGUID, bool AttachPDF, TSendStatus &ASendStatus);
  TFaturaDurum FaturaDurumSorgulama(int AEFATURA_TURU, const QString &AGUID);
  // The PDF of an outgoing document saved as the file APDFDizini; false after an error.
  bool GetPDF(const QString &AEFATURA_GUID, const QString &APDFDizini, bool AEasriv);

  TDkEFatura_Otel *EFatura() const { return FEFatura; }
  QString ConnectErrorStr;

  // The customs authority's mailbox aliases of export (scenario 3) and tourist (scenario 4)
  // invoices: settings of the build.
  static QString IhracatPostaKutusu();
  static QString YolcuBeraberPostaKutusu();
  // How long a send waits before it asks for the PDF (ms).
  int PDFBeklemeMs = 1000;
  // How long the hold on an invoice row waits for another workstation's (s).
  int TutmaBeklemeSn = 2;

private:
  // The registered-user check of an e-invoice: true when it passes.
  bool MukellefKontrol(TDataSet *AFatura, TDataSet *ACari, TSendStatus &AStatus);
  void FillSender(DkEF_SenderType &ASender, TDataSet *AAyar, TDataSet *AFatura, TDataSet *ACari, bool AEArsiv);
  // Holds the invoice row AKey for a send (an update of the row to itself where it is
  // not sent yet, in a transaction of its own on FTutmaDB): true when held; else
  // AMesaj says why (sent already, being sent elsewhere, gone).
  bool FaturaTut(qint64 AKey, QString &AMesaj);
  // The sender's own connection to the hotel database (for the holds and the failure
  // reasons), opened when it is not.
  void TutmaBaglantisiAc();
  // The send itself (SendInovice writes the reason of its failure).
  TSendStatus Gonder(qint64 ABLFTKODU);
  // Writes the reason of a failed send on the row that is still to be sent.
  void GonderilemediYaz(qint64 ABLFTKODU, const QString &ANeden);
  // Ends the hold: committed with AKaydet (what was written into it stands), else rolled
  // back. Answers the commit's error ("" when none).
  QString TutmaBitir(bool AKaydet);
  QString PDFFolder() const;

  QString FPRGKODU;
  qint64 FBLSIRKETKODU = 0;
  TDkGenelCmp *FDkGenel = nullptr;
  TADConnection *FZenvara_DB = nullptr;
  TADConnection *FSirket_DB = nullptr;
  TADConnection *FMuhasebe_DB = nullptr;
  TDkEFatura_Otel *FEFatura = nullptr;
  TDkAnalyzerClient2 *FDkAnalyzerClient = nullptr;
  std::unique_ptr<TDkAdQuery> FAyarQ;
  TDkAdQuery *FEFtAyarQ = nullptr;
  // The hotel database once more, for the holds on invoice rows.
  std::unique_ptr<TADConnection> FTutmaDB;
};
