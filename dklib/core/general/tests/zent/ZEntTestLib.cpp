// A stand-in accounting-integration library: a few of the entry points, and a count of
// the uninstall calls the test reads.
namespace {
int gUnInstalls = 0;
int gInvoices = 0;
} // namespace

extern "C" {
__attribute__((visibility("default"))) void FaturaKaydet() { ++gInvoices; }
__attribute__((visibility("default"))) void StokKaydetJ() {}
__attribute__((visibility("default"))) void AdisyonGMEntegrasyon() {}
__attribute__((visibility("default"))) void KasaTransferKaydet() {}
__attribute__((visibility("default"))) void UnInstall() { ++gUnInstalls; }
__attribute__((visibility("default"))) int ZEntTestUnInstalls() { return gUnInstalls; }
__attribute__((visibility("default"))) int ZEntTestInvoices() { return gInvoices; }
}
