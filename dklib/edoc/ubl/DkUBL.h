#pragma once
// The UBL-TR 2.1 document model and its writer. TFatura and TFaturaHareket hold one
// Turkish e-document (header, parties, taxes, totals, references, lines); TDkUBL
// writes it as an Invoice (customisation TR1.2) or, for a producer receipt, a
// CreditNote (TR1.2.1): one tag or one simple element per line, escaped, checked
// while written (every problem becomes a Turkish message in ErrorList), open to
// script events, in schema order. Without events each line goes straight to its place
// in one text; with events the lines are written in writing order and sorted after.
#include "dklib/edoc/common/DkEGenelU.h"
#include "dklib/edoc/ubl/DkUBLSiralamaU.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/DateTime.h"
#include "platform/vcl/Component.h"

#include <QDomDocument>
#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TADMemTable;
class TDataSet;
class TDkXMLClass;
class TDkXMLNode;

// ---------------------------------------------------------------------------------------
// Codes

namespace DkUBL {
enum TEFaturaTipi {
  EFT_Satis = 0,
  EFT_Tevkifat = 1,
  EFT_Istisna = 2,
  EFT_IhracKayitli = 3,
  EFT_SGK = 4,
  EFT_Iade = 5,
  EFT_Ozel_Matrah = 6,
  EFT_Tevkifat_Iade = 7,
};

enum TFaturaTuru {
  ftNull = 0,
  ftYurtIciSatis = 1,
  ftYurtIciIade = 2,
  ftYurtDisiSatis = 3,
  ftYurtDisiIade = 4,
  ftAlis = 5,
  ftAlisIade = 6,
  ftMasraf = 7,
};

enum TKDV_Grubu { KG_KDV = 0, KG_Tevkifat = 1, KG_Stopaj = 2 };
enum TVTur { VT_Genel = 0, VT_Satir = 1 };
enum TDis_Modul_Turu { DMT_Yok = 0, DMT_Irsaliye = 1, DMT_Siparis = 2 };
enum TErrorCode { ecNone = 0, ecIstisnaFaturasi = 1 };
} // namespace DkUBL

// ---------------------------------------------------------------------------------------
// An owning list of model objects: it frees what it holds, last first.

template <class T> class TDkObjectList {
public:
  TDkObjectList() = default;
  TDkObjectList(const TDkObjectList &) = delete;
  TDkObjectList &operator=(const TDkObjectList &) = delete;
  ~TDkObjectList() { Clear(); }

  // The list takes the object over.
  T *Add(T *AItem) {
    FItems.push_back(AItem);
    return AItem;
  }
  int Count() const { return int(FItems.size()); }
  T *Items(int AIndex) const { return FItems.at(size_t(AIndex)); }
  T *operator[](int AIndex) const { return Items(AIndex); }
  // Frees the entry and removes it.
  void Delete(int AIndex) {
    T *P = FItems.at(size_t(AIndex));
    FItems.erase(FItems.begin() + AIndex);
    delete P;
  }
  // Frees every entry, last first, and empties the list.
  void Clear() {
    while (!FItems.empty()) {
      T *P = FItems.back();
      FItems.pop_back();
      delete P;
    }
  }
  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

private:
  std::vector<T *> FItems;
};

// ---------------------------------------------------------------------------------------
// Model

// One tax subtotal of the invoice or of a line.
class TVergi : public TObject {
public:
  QString ClassName() const override { return QStringLiteral("TVergi"); }
  bool STOK_FIYATI_VAR = false;
  double MATRAH = 0;
  double TUTAR = 0;
  double ORAN = 0;
  QString VERGIADI;
  QString VERGIKODU;
  QString MUHAFIYET_KODU;
  QString MUHAFIYET_NEDENI;
  DkUBL::TKDV_Grubu KDV_GRUBU = DkUBL::KG_KDV;
  DkUBL::TVTur VERGI_TUR = DkUBL::VT_Genel;
  QString SatirInfo;
};

// The invoice totals.
class TToplamlar : public TObject {
public:
  QString ClassName() const override { return QStringLiteral("TToplamlar"); }
  double AraToplam = 0;
  double VergiDahilToplam = 0;
  double IskontoToplami = 0;
  double YuvarlamaToplami = 0;
  double AltToplam = 0;
  double GenelToplam = 0;
};

// A party of the document.
class TKisi : public TObject {
public:
  QString ClassName() const override { return QStringLiteral("TKisi"); }
  QString ADRES_ID;
  QString ADI;
  QString SOYADI;
  QString TICARI_UNVANI;
  QString UYRUK_KODU;
  QString PASAPORT_NO;
  TDateTime PASAPORT_TARIHI = 0;
  bool GERCEK_KISI = false;
  QString ULKESI;
  QString ILI;
  QString ILCESI;
  QString ICKAPI_NO;
  QString CADDE_SOKAK;
  QString BINA_ADI;
  QString DIS_KAPI_NO;
  QString POSTA_KODU;
  QString KOY;
  QString MAHALLE;
  QString BLOK_ADI;
  QString VERGI_DAIRESI;
  QString VERGI_NO; // exactly 10 characters marks a company
  QString TC_NO;
  QString WEBURL;
  QString TELEFON;
  QString FAX;
  QString E_MAIL;
  QString MERSIS_NO;
  QString TICARI_SICIL_NO;
};

// The tourist data of a tax-free invoice.
class TYolcuBeraber : public TObject {
public:
  QString ClassName() const override { return QStringLiteral("TYolcuBeraber"); }
  QString PASAPORT_NO;
  TDateTime PASAPORT_TARIHI = 0;
  QString UYRUK_KODU;
  QString ARACI_KURUM_VERGI_NO;
  QString ARACI_KURUM_UNVANI;
  QString TURISTIN_ULKE;
  QString TURISTIN_IL;
  QString TURISTIN_ILCE;
};

// A linked despatch note or order; freeing it frees the chain behind it.
class TDisModul : public TObject {
public:
  QString ClassName() const override { return QStringLiteral("TDisModul"); }
  std::unique_ptr<TDisModul> ALT_DIS_MODUL;
  DkUBL::TDis_Modul_Turu MODUL_TURU = DkUBL::DMT_Yok;
  QString EVRAK_NO;
  TDateTime TARIHI = 0;
  bool SATIR_SATIR_IRS = false;
};

// An invoice returned by a withholding-return invoice.
class TTevkifatIade : public TObject {
public:
  QString ClassName() const override { return QStringLiteral("TTevkifatIade"); }
  QString EVRAK_NO;
  TDateTime TARIHI = 0;
};

// An attached document (Value holds the content as Base64 text).
class TEkBelge : public TObject {
public:
  QString ClassName() const override { return QStringLiteral("TEkBelge"); }
  QString ID;
  TDateTime IssueDate = 0;
  QString Value;
  QString MimeCode;
  QString EncodingCode;
  QString CharacterSetCode;
  QString FileName;
  QString BelgeTuru;
};

// Extra name/value parameters.
class TEKParametreler : public TObject {
public:
  QString ClassName() const override { return QStringLiteral("TEKParametreler"); }
  TStringList Params;
  // Sets the value of the name, replacing an entry it has; an empty value removes it.
  void AddParams(const QString &AName, const QString &AValue);
};

// The invoice header.
class TFatura : public TObject {
public:
  TFatura();
  ~TFatura() override;
  QString ClassName() const override { return QStringLiteral("TFatura"); }

  QString UUID;
  QString SABLONKODU;
  TDkObjectList<TDisModul> DIS_MODUL;
  TDkObjectList<TTevkifatIade> TEVKIFAT_IADE;
  QString HEDEF_PARABIRIMI_KODU;
  QString KENDI_PARABIRIMI_KODU;
  QString FATURA_NO;
  bool DOVIZ_KULLAN = false;
  double DOVIZ_KURU = 0;
  TDkObjectList<TVergi> VERGILER;
  TDkObjectList<TVergi> VERGILER_TEVKIFAT;
  TDkObjectList<TEkBelge> EK_BELGELER;
  double TOPLAM_VERGI_TUTARI = 0;
  double TOPLAM_TEVKIFAT_TUTARI = 0;
  TStringList NOTLAR;
  uint8_t SENARYO = 0; // 1 TEMELFATURA, 2 TICARIFATURA, 3 IHRACAT, 4 YOLCUBERABERFATURA
  DkUBL::TEFaturaTipi EFATURA_TIPI = DkUBL::EFT_Satis;
  QString SGK_FATURA_TIPI;
  QString SGK_MKL_ADI;
  QString SGK_MKL_KODU;
  QString SGK_DOSYA_NO;
  TDateTime SGK_DONEM_BSL = 0;
  TDateTime SGK_DONEM_BTS = 0;
  uint8_t EFATURA_TURU = 0;          // 1 e-invoice, 2 e-archive, 3 producer receipt
  uint8_t EFATURA_GONDERIM_TURU = 0; // 1 KAGIT, 2 ELEKTRONIK
  DkUBL::TFaturaTuru FATURA_DURUMU = DkUBL::ftNull;
  TDateTime FATURA_TARIHI = 0;
  TDateTime VADE_TARIHI = 0;
  std::unique_ptr<TKisi> ALICI;
  std::unique_ptr<TKisi> DIGER_ALICI;
  std::unique_ptr<TKisi> GONDEREN;
  std::unique_ptr<TYolcuBeraber> YOLCUBERABER;
  uint8_t ODEME_TURU = 0; // 1, 10, 30, 48, 97
  QString ODEME_TURU_STR;
  QString ODEME_TURU_DIGER;
  QString ODEME_ARACI_FIRMA;
  std::unique_ptr<TEKParametreler> EKParametreler;
  QString WEB_URL;
  bool ETICARET = false;
  QString TASIYICI_FIRMA_ADI;
  QString TASIYICI_FIRMA_VKN;
  std::unique_ptr<TToplamlar> TOPLAMLAR;
  bool XSLT_YUKLENDI = false;
  bool KAMU_KURUMU = false;
  QString HARCAMA_BIRIMI_VKN;
  QString BANKA_HESAP1;
  QString BANKA_HESAP2;
  QString BANKA_HESAP3;
  bool EMUH_GVSTOPAJ_BOS = false;
};

// One invoice line.
class TFaturaHareket : public TObject {
public:
  TFaturaHareket() = default;
  ~TFaturaHareket() override = default;
  QString ClassName() const override { return QStringLiteral("TFaturaHareket"); }

  int BLKODU = 0;
  QString SIRA = QStringLiteral("0");
  QString STOK_ADI;
  QString STOK_KODU;
  QString ALICI_STOK_KODU;
  double FIYATI = 0;
  QString BIRIMKODU;
  double MIKTAR = 0;
  QString ACIKLAMA;
  QString NOTU;
  double ISKONTO_ORANI = 0;
  double ISKONTO_TUTARI = 0;
  QString ISKONTO_ACIKLAMA;
  double ARTTIRIM_TUTARI = 0;
  double ARA_TUTAR = 0;
  double TOPLAM_TUTAR = 0;
  double TEVKIFAT_ORANI = 0;
  double ODENECEK_TOPLAM_VERGI = 0;
  QString ISTISNA_KODU;
  TDkObjectList<TVergi> VERGILER;
  bool STOPAJ = false;
  bool VERGI_NEDENI = false;
  QString TESLIM_ULKE;
  QString TESLIM_IL;
  QString TESLIM_ILCE;
  QString TESLIM_SARTI;
  QString GTIP_NO;
  QString TASIMA_SEKLI;
  QString TASIMA_KAP_NOSU;
  QString TASIMA_KAP_CINSI;
  double TASIMA_KAP_ADEDI = 0;
};

using TFaturaHareketleri = TDkObjectList<TFaturaHareket>;

// Code names of the model.
namespace DkUBL {
// 1 "TEMELFATURA", 2 "TICARIFATURA", 3 "IHRACAT", 4 "YOLCUBERABERFATURA"; else "".
QString SenaryoAdi(int ASenaryo);
// 1 and 97 "ODEMEARACISI", 10 "KAPIDAODEME", 30 "EFT/HAVALE", 48 "KREDIKARTI/BANKAKARTI".
QString OdemeSekliAdi(int AOdemeTuru);
// The InvoiceTypeCode text of the invoice type.
QString FaturaTipiAdi(TEFaturaTipi ATip);
// The inverses (exact, case-sensitive); an unknown text gives 0 / EFT_Satis.
int SenaryoNo(const QString &AText);
TEFaturaTipi FaturaTipiNo(const QString &AText);
} // namespace DkUBL

// ---------------------------------------------------------------------------------------
// The writer

// Events of the writer (fired while TriggerEvent is on).
using TStepLine = std::function<void(int ALine, const QString &AAciklama)>;
using TEAddSection = std::function<void(bool ABefore, const QString &ASectionName, bool AStart)>;
using TEAddValue = std::function<void(bool ABefore, const QString &aNode, QString &aValue, TStringList *aNodeIc,
                                      TStringList *aNodeIcValue, QString &IsNullErrorMsg)>;
using TDkNodeEvent = std::function<void(TDkXMLNode *AXMLNode)>;

class TDkUBL : public QObject, public TComponent {
  Q_OBJECT

public:
  explicit TDkUBL(TComponent *AOwner = nullptr);
  ~TDkUBL() override;

  // --- The model. Setting replaces the held object without freeing the previous
  // one, which goes back to the caller; the component owns the new one.
  TFatura *Fatura() const { return FFatura.get(); }
  void SetFatura(TFatura *AValue);
  TFaturaHareketleri *FaturaHareketleri() const { return FFaturaHareketleri.get(); }
  void SetFaturaHareketleri(TFaturaHareketleri *AValue);

  // --- Results.
  // The document, one entry per line. A build without events writes the document as one
  // text; the list makes its lines from it when they are first read or changed.
  TStringList *XMLList() const { return FXMLList.get(); }
  TStringList *ErrorList() const { return FErrorList.get(); }
  TStringList *ErrorCodeList() const { return FErrorCodeList.get(); }

  // When False, OnStepLine, OnAddSection and OnAddValue are not fired.
  bool TriggerEvent = true;
  // The tax number of the firm that signs; when not blank the build adds a Signature.
  QString ImzaliyacakFirmaVKN;
  // The customs authority's mailbox label of tourist tax-free invoices (a setting of
  // the installation), written unchanged into the tax representative.
  QString AraciKurumEtiketi;

  TStepLine OnStepLine;
  TEAddSection OnAddSection;
  TEAddValue OnAddValue;
  TDkNodeEvent OnAddNode;
  TNotifyEvent OnBeforeXML;
  TNotifyEvent OnAfterXML;

  // --- Operations.
  // Frees the invoice (a new empty one takes its place), the lines and the order
  // tables; empties the message, code and text lists.
  Q_INVOKABLE void Temizle();
  // A new line with its defaults, appended to the line list (the component owns it).
  TFaturaHareket *AddFaturaHareket();
  // Loads the code lists of the template XML when the file exists (a missing file
  // is no error) and keeps the integrator kind.
  void SetComponent(const QString &ASablonXmlFileName, int AIhracKaydi, DkEGenelU::TEF_IntegratorType AEF_IntegratorType);
  DkEGenelU::TEF_IntegratorType IntegratorType() const { return FIntegratorType; }
  // Builds and checks the document: True when no message was collected. On False
  // the text list is empty.
  Q_INVOKABLE bool XMLHazirla();
  // XMLHazirla, then the text trimmed; "" when the build failed.
  Q_INVOKABLE QString GetXML();
  // True when the code list holds the code.
  bool FindError(DkUBL::TErrorCode AErrorCode) const;
  // Reads a received UBL invoice into the model (after Temizle): True when the file
  // parsed and was read to the end. A missing file, one that does not parse, or one
  // with a document type declaration leaves the model untouched and gives False, and
  // so does one whose root is neither Invoice nor CreditNote (a document in an envelope
  // among them), with a message in ErrorList; a value that does not convert ends the
  // reading with False, keeping what was read.
  // The parsed document stays in XMLDoc().
  bool LoadFromXML(const QString &AFileName);

  // --- Text primitives (the section writers write through these alone).
  // One line, unchanged.
  Q_INVOKABLE void AddValue(const QString &aValue);
  // The start (aStart) or end tag of an aggregate: "<cac:Name>" / "</cac:Name>".
  Q_INVOKABLE void AddSection(const QString &aSectionName, bool aStart);
  // One basic element "<cbc:Name>value</cbc:Name>": the value is escaped and trimmed;
  // an empty value is left out (written with empty content for EDM and QNB); a
  // required value (IsNullErrorMsg not blank) that is "" or "0" records the message
  // instead of the element.
  Q_INVOKABLE void AddValueV(const QString &aNode, const QString &aValue, const QString &IsNullErrorMsg);
  // The same with attributes: names in aNodeIc, values at the same places in
  // aNodeIcValue. aEmptyTag writes "<cbc:Name attrs/>" for an empty value.
  Q_INVOKABLE void AddValueV(const QString &aNode, const QString &aValue, const QStringList &aNodeIc,
                             const QStringList &aNodeIcValue, const QString &IsNullErrorMsg = QString(),
                             bool aEmptyTag = false);
  // The value with the markup characters replaced by entities and every line break
  // by one blank.
  Q_INVOKABLE QString GetValueReplace(const QString &AValue) const;
  // The required-value test: False when the value is "" or "0" and a message says
  // it is required (for DTP every value is required).
  Q_INVOKABLE bool ValueSartKontrol(const QString &AValue, const QString &AIsNullErrorMsg) const;
  // One AdditionalDocumentReference dated with the invoice date ("1234" for an empty ID).
  void AddReferences(const QString &aCode, const QString &aDocumentType, const QString &aDescription,
                     const QString &aErrorMessage, const QString &AID);
  // The same with its own date.
  void AddReferences2(const QString &aCode, const QString &aDocumentType, const QString &aDescription,
                      const QString &aErrorMessage, const QString &AID, TDateTime ADate);
  // One attached document as an AdditionalDocumentReference with its Attachment.
  void AddEkBelge(const TEkBelge *AEkbelgeItem);

  // --- Schema order.
  // Re-orders XMLList into the schema order of the document type.
  void SortXML();
  // Chooses the order tables of the document type (credit note for EFATURA_TURU 3).
  void FillSortTables();
  // The table for an element name ("cac:Party" -> Party), or nullptr.
  const TSiralama *FindSortList(const QString &AName) const;

  // --- For the section writers and the reader.
  // The root start tag, the root end tag, the customisation, the line element names.
  QString GetRootStart() const;
  QString GetRootEnd() const;
  QString GetCustomizationID() const;
  QString GetLineNodeName(const QString &AName) const;
  // Records a message (when not blank) and a code (other than ecNone).
  void AddError(const QString &AMessage, DkUBL::TErrorCode ACode = DkUBL::ecNone);
  // The code tables (closed until SetComponent loads a template).
  TADMemTable *IstisnaKodlari() const { return FIstisnaKodlari; }        // field "kod"
  TADMemTable *OzelMatrahKodlari() const { return FOzelMatrahKodlari; }  // field "kodu"
  TADMemTable *TevkifatKodlari() const { return FTevkifatKodlari; }      // fields "kod", "ad"
  TADMemTable *StopajKodlari() const { return FStopajKodlari; }          // fields "kodu", "adi"
  // A code look-up: exact, case-sensitive locate on the field. A closed table counts
  // every code as valid. On success the found record is current.
  static bool KodGecerli(TDataSet *ATable, const QString &AFieldName, const QString &ACode);
  // The DOM document of the reader.
  QDomDocument &XMLDoc() { return FXMLDoc; }
  // The tree the script events receive.
  TDkXMLClass *DkXMLClass() const { return FDkXMLClass; }

private:
  friend class TDkUBLSections;
  void DoStepLine(int ALine, const QString &AAciklama);
  // True when no event can see or change the text while it is written and every text
  // written unescaped keeps to plain characters: the build then writes its lines
  // straight into the document in schema order.
  bool CanWriteDirect() const;
  bool XMLHazirlaDirect();
  // One line straight into the document; its kind is read from its form.
  void WriteDirect(QStringView ALine);
  // A basic element with the attributes ANames / AValues (ACount names, AValueCount
  // values): AddValueV's steps.
  void WriteValue(const QString &aNode, const QString &aValue, const QString *ANames, int ACount,
                  const QString *AValues, int AValueCount, const QString &IsNullErrorMsg, bool aEmptyTag);
  // A basic element with one attribute (the section writers' amounts and identifiers).
  void AddValueA(const QString &aNode, const QString &aValue, const QString &aAttribute,
                 const QString &aAttributeValue, const QString &IsNullErrorMsg);
  void DoScriptEvents();
  // Sorts the text list (trimmed first with ATrim); on a parse error the list keeps
  // the unsorted text.
  void SortXMLText(bool ATrim);
  void WriteSections();
  void AddNodeEvents(TDkXMLNode *ANode);

  std::unique_ptr<TFatura> FFatura;
  std::unique_ptr<TFaturaHareketleri> FFaturaHareketleri;
  std::unique_ptr<TStringList> FXMLList;
  std::unique_ptr<TStringList> FErrorList;
  std::unique_ptr<TStringList> FErrorCodeList;
  const TSiralamaSet *FSiralama = nullptr;
  DkEGenelU::TEF_IntegratorType FIntegratorType = DkEGenelU::IT_None;
  // Owned through the component ownership.
  TADMemTable *FIstisnaKodlari = nullptr;
  TADMemTable *FOzelMatrahKodlari = nullptr;
  TADMemTable *FTevkifatKodlari = nullptr;
  TADMemTable *FStopajKodlari = nullptr;
  TDkXMLClass *FDkXMLClass = nullptr;
  QDomDocument FSablonXML;
  QDomDocument FXMLDoc;
  QString FSortBuffer;
  QStringList FSortedLines;
  // A build in progress writes straight into FOrdered.
  bool FDirect = false;
  DkUBLSiralama::TOrderedText FOrdered;
};
