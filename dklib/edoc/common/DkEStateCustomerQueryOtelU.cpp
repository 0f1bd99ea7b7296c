#include "dklib/edoc/common/DkEStateCustomerQueryOtelU.h"

#include "dklib/core/general/DkGenelU.h"
#include "platform/db/ADConnection.h"
#include "platform/rtl/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>

namespace DkEStateCustomerQueryOtelU {

namespace {

QString GProgramKodu;
bool GProgramciDosyasiVar = false;
std::unique_ptr<TCustomerCache> GCache;

} // namespace

void InitCustomerQuery(const QString &AProgramKodu) {
  GProgramKodu = AProgramKodu;
  GProgramciDosyasiVar =
      QFileInfo::exists(QDir::cleanPath(ProgramFolder() + QStringLiteral("../programci_dil_dosyasi.txt")));
  if (!GCache)
    GCache = std::make_unique<TCustomerCache>();
}

void DoneCustomerQuery() { GCache.reset(); }

TCustomerCache *CustomerCache() { return GCache.get(); }

QString ProgramKodu() { return GProgramKodu; }

bool ProgramciDosyasiVar() { return GProgramciDosyasiVar; }

QString DocumentKindText(int AKind) { return AKind == cdkEFatura ? QStringLiteral("e-Fatura") : QString(); }

void QueryCustomerToRecord(TDkGenelCmp *ADkGenel, bool AEArsiv, const QString &AVergiNo,
                           TCustomerQueryResult &AResult, TADConnection *AConnection,
                           const TIntegrator &AIntegrator) {
  (void)AEArsiv;
  (void)AIntegrator;
  AResult = TCustomerQueryResult();
  AResult.IdentityNo = AVergiNo.trimmed();
  auto Metin = [ADkGenel](const QString &AText) { return ADkGenel ? ADkGenel->_(AText) : AText; };
  if (AResult.IdentityNo.isEmpty()) {
    AResult.ErrorMessage = Metin(QStringLiteral("Sorgulanacak vergi numarası boş."));
    return;
  }
  if (!AConnection) {
    AResult.ErrorMessage = Metin(QStringLiteral("Mükellef sorgulaması için veritabanı bağlantısı yok."));
    return;
  }
  // The hotel's integrator (one settings row; none or 0: no integrator).
  const Variant Entegrator =
      AConnection->ExecSQLScalar(QStringLiteral("SELECT ENTEGRATOR FROM EFATURA_AYAR"));
  if (Entegrator.isNull() || Entegrator.toInt() == DkEGenelU::IT_None) {
    AResult.ErrorMessage = Metin(QStringLiteral("e-Fatura ayarlarında entegratör seçilmemiş; "
                                                "çevrimiçi mükellef sorgulaması yapılamadı."));
    return;
  }
  AResult.ErrorMessage =
      Metin(QStringLiteral("Çevrimiçi mükellef sorgulaması bu sürümde kullanılamıyor."));
}

} // namespace DkEStateCustomerQueryOtelU
