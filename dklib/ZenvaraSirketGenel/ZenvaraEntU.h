#pragma once
// TZEntXML: the XML files through which the accounting-integration libraries of the
// company road receive movements. Every file opens with a header that tells the library
// how to reach the company's database; every value is written inside CDATA; the file is
// UTF-8 with a byte-order mark. The writer also makes "ServerInfo.txt" (the header block
// alone) at the end of a company sign-in.
#include "platform/vcl/Component.h"

#include <QString>
#include <QStringList>

#include <memory>

class TDkZenvaraGenelCmp;

enum TZXType {
  zxFatura,
  zxCariHr,
  zxStokHr,
  zxSiparis,
  zxCari,
  zxKasaHr,
  zxIrsaliye,
  zxAdisyonGM,
  zxCekSenet,
  zxStok,
  zxGM,
  zxTeklif,
  zxKasaTrs,
  zxdepoenvanter,
  zxServis,
  zxBankaTrs,
  zxBstUrtYap,
  zxDepoTransfer,
  zxSevkiyat,
  zxSevkiyatPlanYukle
};

class TZEntXML : public TComponent {
public:
  explicit TZEntXML(TComponent *AOwner = nullptr);
  // Saves the lines to the file named at StartXML when there are any.
  ~TZEntXML() override;
  QString ClassName() const override { return QStringLiteral("TZEntXML"); }

  TDkZenvaraGenelCmp *FDkGenel = nullptr;

  // Deletes AFileName, starts the lines with the XML declaration and the header.
  void StartXML(TZXType AXMLType, const QString &AFileName, const QString &ADBFileName, const QString &ASubeKodu,
                const QString &APersUser, int AStokBilgiAktarOzelDrm);
  void WriteStr(const QString &AValue);
  void AddValues(const QString &AValueStr);
  void AddString(const QString &AValue);
  void AddValues(const QString &AFieldName, const QString &AFieldValue);
  void AddValues(const QStringList &ANames, const QStringList &AValues);
  void AddFatura(const QStringList &ANames, const QStringList &AValues);
  void StartCariHrk();
  void StartStokHrk();
  void StartKapaliFatura();
  void StartFaturaHrk();
  void StartFaturaKur();
  void AEnd();
  void EndXML();
  // Saves the lines (UTF-8 with byte-order mark) to AFileName or, when empty, to the file
  // of StartXML. Raises "Kaydetmek için bir dosya adı girin." without a name and
  // "XML Nesnesi oluşturulmamış" before StartXML.
  void SaveToFile(const QString &AFileName = QString());
  void ClearAll();
  static QString XMLSpecialChange(const QString &AValue);

  const QStringList *XMLStringList() const { return FIniFile.get(); }
  QString XMLFileName() const { return FileName; }
  QString Source_App() const { return FSource_App; }
  void SetSource_App(const QString &AValue) { FSource_App = AValue; }

  // The integration key (36 characters, without braces) under which the header's
  // PASSWORD is enciphered: ProgramFolder()/Settings/Kurulum.ini, [Entegrasyon] Anahtar.
  // Without one PASSWORD is written empty.
  QString EntegrasyonAnahtari;

  // "ServerInfo.txt" in the core's INI folder: the header block of ADBFileName and
  // ASubeKodu alone, rewritten whole (mode 0600: it holds the database password).
  static void ServerInfoYaz(TDkZenvaraGenelCmp *ADkGenel, const QString &ADBFileName, const QString &ASubeKodu);

private:
  void Start(const QString &ABolum);
  std::unique_ptr<QStringList> FIniFile;
  TZXType FzxType = zxFatura;
  QString FStartValue;
  QString FileName;
  QString FSource_App;
};
