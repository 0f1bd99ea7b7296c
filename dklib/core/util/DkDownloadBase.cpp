#include "dklib/core/util/DkDownloadBase.h"

#include <atomic>

namespace {
std::atomic<IDkDownload *> gDownloadService{nullptr};
}

IDkDownload *DkDownloadService() { return gDownloadService.load(); }
void SetDkDownloadService(IDkDownload *AService) { gDownloadService.store(AService); }
