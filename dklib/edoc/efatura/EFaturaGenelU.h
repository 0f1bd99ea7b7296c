#pragma once
// The invoice data writer of the direct road: one trading invoice (tables FATURA,
// FATURAHR, STOK and their option tables) written as the integrator's own invoice data
// document, root "Invoices" with Version "2.1" and one "Invoice", one line per element,
// indented by tabs. The integrator turns it into a UBL-TR invoice. Problems are collected
// as Turkish messages in FErrorList; a document with messages is not to be sent.
#include "platform/vcl/Component.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class QDomDocument;
class TADMemTable;
class TDataSet;
class TDkAdQuery;
class TDkGenelCmp;

enum TEFaturaXMLType { efxmlReal = 0, efxmlCheck = 1 };

// One withholding kind of the invoice.
class TEFaturaTev : public TObject {
public:
  QString FCode;
  QString FName;
  double FPercent = 0;
  double FTaxableAmount = 0;
  double FTaxAmount = 0;
};

// Fills Target (an in-memory table) with the list ListName inside the container
// ContainerName of the XML file FileName: one text field per child element name of the
// list's records, one row per record with at least one non-empty child. A missing file
// raises the common loader's error; a malformed file or a missing container or list
// leaves the table empty. Key := the file name + "_" + ContainerName + "_" + ListName.
void LoadCodeList(TDkGenelCmp *DkGenel, QDomDocument &Document, const QString &FileName, QString &Key,
                  const QString &ListName, const QString &ContainerName, TADMemTable *Target);

class TEFaturaXML : public TComponent {
public:
  explicit TEFaturaXML(TComponent *AOwner = nullptr);
  ~TEFaturaXML() override;
  QString ClassName() const override { return QStringLiteral("TEFaturaXML"); }

  // Writes the invoice of aFatura_Q (open, on the invoice's row) into FXMLList and its
  // problems into FErrorList. efxmlReal opens the account, line, tax-summary and
  // exchange-rate datasets with the invoice's keys and, without problems, saves the
  // document as "EFatura.XML" in the user's temporary folder; efxmlCheck takes every
  // dataset as the caller opened and positioned it and saves nothing. aDisModul_Q and
  // aDovizQ may be null.
  void ExportXML(TDataSet *aSirket_Q, TDataSet *aFatura_Q, TDataSet *aFaturaHr_Q, TDataSet *aKDV_Q,
                 TDataSet *aCari_Q, TDataSet *aDisModul_Q, TDataSet *aDovizQ, TDataSet *aFatKurQ,
                 TDkGenelCmp *aDkGenel, TEFaturaXMLType aXMLType);
  // The document's lines joined and ended by CR LF, as UTF-8 without byte-order mark.
  QByteArray GetDTPXML() const;

  QStringList FXMLList;
  QStringList FErrorList;

private:
  struct TRun;

  // Writing.
  void AddLine(const QString &AText, bool AStructural);
  void Open(const QString &AName) { AddLine(QLatin1Char('<') + AName + QLatin1Char('>'), true); }
  void Close(const QString &AName) { AddLine(QStringLiteral("</") + AName + QLatin1Char('>'), true); }
  void AddNode(const QString &AName, const QString &AValue);
  void AddNode(const QString &AName, const QString &AValue, const QString &AMissingMessage);
  void AddCurrencyNode(const QString &AName);
  void AddAmount(const QString &AName, const QString &AAmount);
  void AddIdentification(const QString &AAttribute, const QString &AValue);
  void AddIdentification(const QString &AAttribute, const QString &AValue, const QString &AMissingMessage);

  // Values.
  bool ForeignCurrency() const;
  QString DocumentCurrency() const;
  QString Number(double AValue) const;
  QString Rounded(double AValue) const;
  static QString DateText(TDataSet *ADataSet, const QString &AField);
  double HeaderAmount(const QString &ABase) const;
  double LineAmount(const QString &AKpb, const QString &ADvz) const;
  int Scenario() const;
  QString InvoiceType() const;
  QString CountryCodeOf(const QString &AName) const;
  QString UnitCodeOf(const QString &AName) const;
  QString PayableTotalField() const;
  QString SupplierItemCode() const;
  QString LineNote();
  QString OptionalValue(TDataSet *ARow, const QString &AField, int APrecision) const;
  std::unique_ptr<TDkAdQuery> Query(const QString &ASql, const QVariantList &AParams = {}) const;
  bool Setting(const QString &AName) const;

  // Sections.
  void LoadPrecisions();
  void WriteInvoice();
  void WriteReceiver();
  void WriteCustomsReceiver();
  void WriteAddressTail();
  void WriteSender();
  void WriteInvoiceInfo();
  void WriteInvoiceLines();
  void WriteLineTaxSubTotal(const QString &AName, const QString &ACode, bool AAlways, double ATax, double ARate,
                            double ABase);
  void AddWithholding(const QString &ACode, const QString &AName, double ARate, double ABase, double ATax);
  void WriteTaxes();
  void WriteTaxSubTotal(const QString &AName, const QString &ACode, const QString &AExemptionCode,
                        const QString &AReason, double ABase, double ATax, double ARate);
  void WriteTotals();
  void WriteDespatchReference();
  void WriteOrderReference();
  void WriteNotes();
  void WriteExchangeRate();
  void WriteOptions();
  void WriteECommerce();
  void WriteHealthReferences();

  int FTabCount = 0;
  TDataSet *FSirketQ = nullptr;
  TDataSet *FFaturaQ = nullptr;
  TDataSet *FFaturaHrQ = nullptr;
  TDataSet *FKDVQ = nullptr;
  TDataSet *FCariQ = nullptr;
  TDataSet *FDisModulQ = nullptr;
  TDataSet *FDovizQ = nullptr;
  TDataSet *FFatKurQ = nullptr;
  TDkGenelCmp *DkGenel = nullptr;
  TEFaturaXMLType FXMLType = efxmlReal;
  std::unique_ptr<TADMemTable> FIstisnaT;
  std::unique_ptr<TADMemTable> FTevkifatT;
  std::unique_ptr<QDomDocument> XMLDocument1;
  double FOTVMatrah = 0, FOIVMatrah = 0, FOTVPercent = 0, FOIVPercent = 0;
  QString KPBHASds, DVZHASds, KurHasDs, StBrFyHasDs;
  QString KPBHASed, DVZHASed, KurHasEd, StBrFyHasEd;
  qint16 KPBOndalik = 2, DVZOndalik = 2, KurOndalik = 4, StBrFyOndalik = 2;
  // The queries and lists of one run (ExportXML frees them on every way out).
  std::unique_ptr<TRun> FRun;
};
