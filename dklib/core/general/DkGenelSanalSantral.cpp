// The call request to a virtual PBX: a plain GET link for any provider, or the Kobikom
// link that carries its request's members as a JSON object after the address.
#include "dklib/core/general/DkGenelU.h"

#include "platform/net/IdHTTP.h"
#include "dklib/core/util/UtilsU.h"

namespace {

// The host name of the Kobikom API, which marks a link of the Kobikom form.
const QString CKobikomHost = QStringLiteral("api.kobikom.com.tr");

} // namespace

QString TDkGenelCmp::SanalSantralCagri(const QString &ApiUrl, const QString &Numara, QWidget *HintCtrl) {
  const bool Kobikom = ApiUrl.contains(CKobikomHost, Qt::CaseInsensitive);
  const QString Number = TUtils::StrRemoveNonNumber(Numara);
  QString CallId;
  try {
    // 1. The client; the number in place of every "[PHONE]".
    TIdHTTP H;
    H.HandleRedirects = true;
    QString Reply;
    if (!Kobikom) {
      // 2. The plain form: one GET.
      H.ConnectTimeout = 10000;
      QString Link = ApiUrl;
      Reply = H.Get(Link.replace(QLatin1String("[PHONE]"), Number));
    } else {
      // 3. The Kobikom form: the address before the first "{", the JSON object after it;
      // its first member (the API key) goes as the header "API", the others as a form.
      const qsizetype Brace = ApiUrl.indexOf(QLatin1Char('{'));
      const QString Url = Brace < 0 ? ApiUrl : ApiUrl.left(Brace);
      QString Json = Brace < 0 ? QString() : ApiUrl.mid(Brace);
      Json.replace(QLatin1String("[PHONE]"), Number);
      std::unique_ptr<TStringList> Members = ParseSimpleJson(Json);
      const QString ApiKey = Members->Values(QStringLiteral("ApiKey"));
      if (Members->Count() > 0)
        Members->Delete(0);
      H.CustomHeaders = {{"API", ApiKey.toUtf8()}};
      H.ConnectTimeout = 1000000;
      Reply = H.Post(Url, *Members);
    }
    // 4. The call id; "<unknown>" is none.
    CallId = ParseSimpleJson(Reply)->Values(QStringLiteral("uniqueId"));
    if (CallId == QLatin1String("<unknown>"))
      CallId.clear();
  } catch (const std::exception &E) {
    // 6. The box with the error.
    const auto *Ex = dynamic_cast<const Exception *>(&E);
    UtilMesajBilgi(_(Kobikom ? QStringLiteral("Kobikom Sanal santral bağlantısı yapılamadı. API linkinin "
                                              "doğruluğunu kontrol ediniz.")
                             : QStringLiteral("Sanal santral bağlantısı yapılamadı. API linkinin doğruluğunu "
                                              "kontrol ediniz.")) +
                       QStringLiteral("\r\n") + (Ex ? Ex->Message : QString::fromLocal8Bit(E.what())),
                   1, nullptr);
    return QString();
  }
  // 5. The notice at the control, whatever the id.
  UtilMesajBilgi(_(Kobikom ? QStringLiteral("Kobikom telefon çağrısı isteği gönderildi.")
                           : QStringLiteral("Telefon çağrısı isteği gönderildi.")) +
                     QStringLiteral("\r\n") +
                     _(QStringLiteral("Çağrı başlatılmadı ise ayarlarını kontrol ediniz ya da tekrar deneyiniz.")),
                 2, HintCtrl);
  return CallId;
}
