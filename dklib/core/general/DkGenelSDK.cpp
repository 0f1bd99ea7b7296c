// The client of the accounting web service of the product line: log in, post documents
// as XML, cancel some, ask for balances, log out. Every command text travels as Base64
// of its UTF-8 bytes; so does every reply.
#include "dklib/core/general/DkGenelU.h"

#include "dklib/core/util/UtilsU.h"
#include "platform/net/IdHTTP.h"
#include "platform/rtl/Classes.h"

#include <QUrl>

using namespace DkGenel;

namespace {

// A posting's command text: the transfer password, company code, working year and the
// XML, whose line breaks become blanks.
QString PostXml(const char *ACommand, const QString &ATrsfPass, const QString &AXML, const QString &ASirket,
                const QString &AYil) {
  // A copy, because the caller's text must stay as it is. Only the pair CR LF is replaced; a
  // single LF stays in the text.
  QString Xml = AXML;
  Xml.replace(QLatin1String("\r\n"), QLatin1String(" "));
  // All values go into one arg call, which fills the places in a single pass. A "%2" inside the
  // XML therefore stays text; with chained arg calls it would be taken for a place to fill.
  return QStringLiteral("&tpwd=%1&command=%2&sirketKodu=%3&calismaYili=%4&xmlValue=%5&")
      .arg(ATrsfPass, QLatin1String(ACommand), ASirket, AYil, Xml);
}

} // namespace

// The GET link ends in "?" so that _SDK_HttpMessage can append the encoded command as the query.
// The POST link is the bare root, because there the command travels in the form.
QString TDkGenelCmp::_SDK_GetLinkOrj(TMessageType AMessageType) const {
  const QString Host = KPServer();
  return AMessageType == HTTP_GET ? QStringLiteral("http://%1:%2/getdata.html?").arg(Host, Server_UpdatePort)
                                  : QStringLiteral("http://%1:%2/").arg(Host, Server_UpdatePort);
}

// Builds the text only; SDK_Login sends it. The values are inserted as they are, and the Base64
// step in _SDK_HttpMessage later covers the whole text.
QString TDkGenelCmp::_SDK_GetLoginUrl() const {
  // A stored password of 32 characters is already the digest.
  const QString Password = LoginUserPass.size() == 32 ? LoginUserPass : TUtils::MD5(LoginUserPass);
  return QStringLiteral("command=wlogin&username=%1&password=%2&devCode=%3&devPass=%4")
      .arg(LoginUserName, Password, SDK_DevCode, SDK_DevPass);
}

QString TDkGenelCmp::_SDK_GetLogoutUrl(const QString &ATrsfPass) {
  return QStringLiteral("command=wlogout&tPwd=%1").arg(ATrsfPass);
}

// The posting builders from here to _SDK_TeklifUrl differ only in the command word they give
// PostXml. They share one parameter list, which DK_SDK_POSTING relies on.
QString TDkGenelCmp::_SDK_GetFaturaUrl(const QString &ATrsfPass, const QString &AXML, const QString &AAktifSirketKodu,
                                       const QString &AAktifCalismaYili) {
  return PostXml("postxml_fatura", ATrsfPass, AXML, AAktifSirketKodu, AAktifCalismaYili);
}
QString TDkGenelCmp::_SDK_GetFaturaIptalUrl(const QString &ATrsfPass, const QString &AXML,
                                            const QString &AAktifSirketKodu, const QString &AAktifCalismaYili) {
  return PostXml("postxml_faturaiptal", ATrsfPass, AXML, AAktifSirketKodu, AAktifCalismaYili);
}
QString TDkGenelCmp::_SDK_GetSiparisUrl(const QString &ATrsfPass, const QString &AXML,
                                        const QString &AAktifSirketKodu, const QString &AAktifCalismaYili) {
  return PostXml("postxml_siparis", ATrsfPass, AXML, AAktifSirketKodu, AAktifCalismaYili);
}
QString TDkGenelCmp::_SDK_StokUrl(const QString &ATrsfPass, const QString &AXML, const QString &AAktifSirketKodu,
                                  const QString &AAktifCalismaYili) {
  return PostXml("postxml_stok", ATrsfPass, AXML, AAktifSirketKodu, AAktifCalismaYili);
}
QString TDkGenelCmp::_SDK_GetIrsaliyeUrl(const QString &ATrsfPass, const QString &AXML,
                                         const QString &AAktifSirketKodu, const QString &AAktifCalismaYili) {
  return PostXml("postxml_irsaliye", ATrsfPass, AXML, AAktifSirketKodu, AAktifCalismaYili);
}
QString TDkGenelCmp::_SDK_GetIrsaliyeIptalUrl(const QString &ATrsfPass, const QString &AXML,
                                              const QString &AAktifSirketKodu, const QString &AAktifCalismaYili) {
  return PostXml("postxml_irsaliyeiptal", ATrsfPass, AXML, AAktifSirketKodu, AAktifCalismaYili);
}
QString TDkGenelCmp::_SDK_CariUrl(const QString &ATrsfPass, const QString &AXML, const QString &AAktifSirketKodu,
                                  const QString &AAktifCalismaYili) {
  return PostXml("postxml_cari", ATrsfPass, AXML, AAktifSirketKodu, AAktifCalismaYili);
}
QString TDkGenelCmp::_SDK_CariHrUrl(const QString &ATrsfPass, const QString &AXML, const QString &AAktifSirketKodu,
                                    const QString &AAktifCalismaYili) {
  return PostXml("postxml_carihrk", ATrsfPass, AXML, AAktifSirketKodu, AAktifCalismaYili);
}
QString TDkGenelCmp::_SDK_CariHrIptalUrl(const QString &ATrsfPass, const QString &AXML,
                                         const QString &AAktifSirketKodu, const QString &AAktifCalismaYili) {
  return PostXml("postxml_carihrkiptal", ATrsfPass, AXML, AAktifSirketKodu, AAktifCalismaYili);
}
QString TDkGenelCmp::_SDK_TeklifUrl(const QString &ATrsfPass, const QString &AXML, const QString &AAktifSirketKodu,
                                    const QString &AAktifCalismaYili) {
  return PostXml("postxml_teklif", ATrsfPass, AXML, AAktifSirketKodu, AAktifCalismaYili);
}
// Carries no XML, so it does not go through PostXml. AEkSart and AField are inserted unchanged,
// and the values again go in with one arg call.
QString TDkGenelCmp::_SDK_CariBakiyeUrl(const QString &ATrsfPass, const QString &AAktifSirketKodu,
                                        const QString &AAktifCalismaYili, const QString &AEkSart,
                                        const QString &AField) {
  return QStringLiteral("&tpwd=%1&command=get_caribakiyeler&sirketKodu=%2&calismaYili=%3&ekSart=%4&fieldList=%5"
                        "&XMLCData=1&")
      .arg(ATrsfPass, AAktifSirketKodu, AAktifCalismaYili, AEkSart, AField);
}

// The single way to the service for every SDK_ method. It changes the ReadTimeout of the caller's
// IdHttp and leaves it changed, so a later use of the same object starts with that value. A
// ATimeOut of 10 becomes 10000 milliseconds.
QString TDkGenelCmp::_SDK_HttpMessage(TIdHTTP *IdHttp, const QString &AData, TMessageType AMessageType,
                                      int ATimeOut) {
  try {
    // 1. The read time-out in seconds.
    IdHttp->ReadTimeout = ATimeOut * 1000;
    // 2. The command text as Base64 of its UTF-8.
    const QByteArray Data = AData.toUtf8().toBase64();
    // Stays in its encoded form until step 4, so both ways of sending share one decoding.
    QString Reply;
    // 3. A form with the one field DATA, or the GET link with the text appended (encoded).
    if (AMessageType == HTTP_POST) {
      TStringList Form;
      // Base64 output is plain ASCII, so the Latin-1 conversion loses nothing.
      Form.Add(QStringLiteral("DATA=") + QString::fromLatin1(Data));
      Reply = IdHttp->Post(_SDK_GetLinkOrj(HTTP_POST), Form);
    } else {
      // Base64 can contain "+", "/" and "=", which have a meaning of their own in a link. Percent
      // encoding turns "+" into "%2B", so the server does not read it as a blank.
      Reply = IdHttp->Get(_SDK_GetLinkOrj(HTTP_GET) + QString::fromLatin1(QUrl::toPercentEncoding(QString::fromLatin1(Data))));
    }
    // 4. The reply: Base64 (line breaks skipped) of UTF-8.
    QByteArray B = Reply.toLatin1();
    B.replace('\r', QByteArray()).replace('\n', QByteArray());
    // An empty reply decodes to an empty text, so callers cannot tell it from the failure handled
    // below.
    return QString::fromUtf8(QByteArray::fromBase64(B));
  } catch (const std::exception &) {
    // 5. A service that cannot be reached answers nothing.
    return QString();
  }
}

// A successful reply starts with "1"; that character and the one after it are cut off, so "1;ABC"
// gives "ABC". A refusal and an unreachable service both give an empty text, which callers must
// treat as not logged in.
QString TDkGenelCmp::SDK_Login(TIdHTTP *IdHttp) {
  const QString Reply = _SDK_HttpMessage(IdHttp, _SDK_GetLoginUrl(), HTTP_POST, 10);
  return Reply.startsWith(QLatin1Char('1')) ? Reply.mid(2) : QString();
}

// Hands back the decoded reply without judging it; an empty text can also mean that the service
// was not reached.
QString TDkGenelCmp::SDK_Logout(TIdHTTP *IdHttp, const QString &ATrsfPass) {
  return _SDK_HttpMessage(IdHttp, _SDK_GetLogoutUrl(ATrsfPass), HTTP_POST, 10);
}

// Waits up to 20 seconds for data like the postings do, twice the time given to login and logout.
QString TDkGenelCmp::SDK_CariBakiyeleri(TIdHTTP *IdHttp, const QString &ATrsfPass, const QString &AAktifSirketKodu,
                                        const QString &AAktifCalismaYili, const QString &AEkSart,
                                        const QString &AField) {
  return _SDK_HttpMessage(IdHttp, _SDK_CariBakiyeUrl(ATrsfPass, AAktifSirketKodu, AAktifCalismaYili, AEkSart, AField),
                          HTTP_POST, 20);
}

// Writes one public posting method for each builder: build the command, POST it, wait up to 20
// seconds and hand back the decoded reply. A builder used here must take the password, XML,
// company code and year in exactly this order, because all four are strings and the compiler would
// not notice a swap.
#define DK_SDK_POSTING(Method, UrlBuilder)                                                                     \
  QString TDkGenelCmp::Method(TIdHTTP *IdHttp, const QString &ATrsfPass, const QString &AXML,                  \
                              const QString &AAktifSirketKodu, const QString &AAktifCalismaYili) {              \
    return _SDK_HttpMessage(IdHttp, UrlBuilder(ATrsfPass, AXML, AAktifSirketKodu, AAktifCalismaYili), HTTP_POST, \
                            20);                                                                                \
  }

// A new document type needs a builder with its command word and one line here, besides the
// declarations in the class.
DK_SDK_POSTING(SDK_FaturaKaydet, _SDK_GetFaturaUrl)
DK_SDK_POSTING(SDK_FaturaIptal, _SDK_GetFaturaIptalUrl)
DK_SDK_POSTING(SDK_SiparisKaydet, _SDK_GetSiparisUrl)
DK_SDK_POSTING(SDK_StokKaydet, _SDK_StokUrl)
DK_SDK_POSTING(SDK_IrsaliyeKaydet, _SDK_GetIrsaliyeUrl)
DK_SDK_POSTING(SDK_IrsaliyeIptal, _SDK_GetIrsaliyeIptalUrl)
DK_SDK_POSTING(SDK_CariKaydet, _SDK_CariUrl)
DK_SDK_POSTING(SDK_CariHrKaydet, _SDK_CariHrUrl)
DK_SDK_POSTING(SDK_CariHrkIptal, _SDK_CariHrIptalUrl)
DK_SDK_POSTING(SDK_TeklifKaydet, _SDK_TeklifUrl)

#undef DK_SDK_POSTING
