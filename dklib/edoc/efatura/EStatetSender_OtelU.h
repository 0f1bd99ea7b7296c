#pragma once
// The hotel's invoice sender: one RZFATURA invoice, by its key, sent as an e-invoice or an
// e-archive invoice through the integrator of the e-document settings, and the follow-up
// operations of the e-document list (status query, PDF, manual confirmation). Every
// operation answers with a small result record and never raises.
#include "platform/vcl/Component.h"

#include <QByteArray>
#include <QString>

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
  TSendStatus SendInovice(qint64 ABLFTKODU);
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

private:
  // The registered-user check of an e-invoice: true when it passes.
  bool MukellefKontrol(TDataSet *AFatura, TDataSet *ACari, TSendStatus &AStatus);
  void FillSender(DkEF_SenderType &ASender, TDataSet *AAyar, TDataSet *AFatura, TDataSet *ACari, bool AEArsiv);
  // The invoice's e-document columns from an integrator's answer (parameters only).
  void WriteAnswer(qint64 AKey, const QString &AGUID, const QString &AInvoiceId, int ACode, const QString &AText);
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
};
