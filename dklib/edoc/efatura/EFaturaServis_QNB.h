#pragma once
// The QNB web services spoken as hand-written SOAP 1.1 text: the user service (login),
// the connector (e-invoice) and the e-archive service. Every request but the login
// carries a WS-Security username token; a SOAP fault or a failed result code of the
// reply raises ESrvdException; the last request (password masked) and response of each
// operation are kept as files in the temporary folder.
#include "platform/vcl/Component.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QDomDocument;
class QDomElement;
class QDomNode;

// A fault of the service or a failed result code.
class ESrvdException : public Exception {
public:
  ESrvdException(const QString &AMessage, const QString &AFaultCode) : Exception(AMessage), FaultCode(AFaultCode) {}
  QString ClassName() const override { return QStringLiteral("ESrvdException"); }
  QString FaultCode;
};

enum TSerType : unsigned char { sEFatura = 0, sEArsiv = 1 };
enum TUrun : unsigned char { uEFatura = 0, uEIrsaliye = 1 };
enum TBelgeTuru : unsigned char {
  btFATURA = 0,
  btUYGULAMA_YANITI = 1,
  btFATURA_UBL = 2,
  btUYGULAMA_YANITI_UBL = 3,
  btIRSALIYE = 4,
  btIRSALIYE_YANITI = 5,
  btIRSALIYE_UBL = 6,
  btIRSALIYE_YANITI_UBL = 7,
};

// One outgoing document.
struct TBelge {
  QString vergiTcKimlikNo;
  TBelgeTuru belgeTuru = btFATURA;
  QString belgeNo, veri, belgeHash, xsltVeri, xsltAdi, gonderenEtiket, alanEtiket;
};

class TQNBService : public TComponent {
public:
  explicit TQNBService(TComponent *AOwner = nullptr);
  ~TQNBService() override;
  QString ClassName() const override { return QStringLiteral("TQNBService"); }

  static QString UserNamespace();
  static QString ConnectorNamespace();
  static QString EArsivNamespace();
  static QString BelgeTuruText(TBelgeTuru AValue);
  // From AStart, for each name in turn the first child element of that name (prefix
  // included, case not looked at); a null element at the first missing step.
  static QDomElement FindPath(const QDomNode &AStart, const QStringList &ANames);

  // Every operation takes the address first; "" is the operation's service address (the
  // override file of its kind, else the built-in one).
  bool Login(const QString &AUrl);
  QByteArray kayitliKullaniciListeleExtendedTime(const QString &AUrl, TUrun AUrun, TDateTime ADate);
  QByteArray gidenBelgeleriIndirEttn(const QString &AUrl, const QString &AETTN, const QString &ABelgeFormati, TUrun AUrun);
  QByteArray gelenBelgeleriIndirExt(const QString &AUrl, const QString &AETTN, const QString &ABelgeFormati, TUrun AUrun);
  QByteArray gelenBelgeXmlleriniAlExt(const QString &AUrl, TUrun AUrun);
  QString gelenBelgeleriListeleExt(const QString &AUrl, TUrun AUrun);
  QString gelenBelgeDurumSorgula(const QString &AUrl, const QString &AETTN, TUrun AUrun);
  QString belgelerAlindi(const QString &AUrl, const QString &AETTN, TUrun AUrun);
  QString gidenBelgeDurumSorgula(const QString &AUrl, const QString &ABelgeOId);
  QString gidenBelgeDurumSorgulaEttn(const QString &AUrl, const QString &AETTN);
  QString efaturaKullaniciBilgisi(const QString &AUrl, const QString &AVKN_TCKN);
  QString belgeGonder(const QString &AUrl, const TBelge &ABelge);
  QString belgeGonderExt(const QString &AUrl, const TBelge &ABelge);
  QString earsiv_faturaOlustur(const QString &AUrl, const QString &AVeri, const QString &AUID, const QString &AFaturaNo,
                               const QString &ASablonAdi, bool AXmlEklendi);
  QByteArray earsiv_faturaSorgula(const QString &AUrl, const QString &UUID, int AFormat);

  // The building blocks of a request and its exchange.
  void StartXML(TSerType ASerType);
  void AddSection(const QString &ASectionName, bool AStartTagState);
  void AddValue(const QString &ANodeName, const QString &ANodeValue);
  void EndXML();
  bool Execute(const QString &ASendUrl, const QString &AMethodName);

  // The last response as a document (empty when none came).
  QDomDocument &ResXML() { return *FResXML; }
  // The request text as it goes on the wire.
  QByteArray RequestText() const;

  QString UserName;
  QString UserPass;
  QString VKN_TCKN;
  QStringList ReqXML;
  bool LoginState = false;

private:
  QString Address(int AServiceKind, const QString &APath, const QString &AUrl) const;
  QString ReplyText() const;
  // StartXML, the operation's section around ABody's lines, EndXML.
  void Build(TSerType ASerType, const QString &AOperation, const std::function<void()> &ABody);
  QByteArray ReturnBytes(const QString &AOperation, const QStringList &APath) const;
  std::unique_ptr<QDomDocument> FResXML;
};
