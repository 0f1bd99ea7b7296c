#include "dklib/edoc/common/DkEStateCustomerQueryOtelU.h"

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

} // namespace DkEStateCustomerQueryOtelU
