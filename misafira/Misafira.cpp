// Misafira: the hotel program.
#include "misafira/accounting/MuhasebeU.h"
#include "misafira/frontoffice/OnBuroU.h"
#include "misafira/shell/K_WebBrowserU.h"
#include "misafira/shell/MisafiraMain.h"
#include "misafira/shell/TopluMailKaydetU.h"
#include "misafira/shell/YoneticiAraclariU.h"

namespace {

// The font configuration loads while the program's static objects are made and its
// libraries register their parts.
[[gnu::constructor(101)]] void BaslangiciHazirla() { MisafiraBaslangiciHazirla(); }

} // namespace

int main(int argc, char **argv) {
  OnBuro::OnBuroKaydet();
  Muhasebe::MuhasebeKaydet();
  YoneticiAraclari::Kaydet();
  K_WebBrowserU::PortalKaydet();
  TopluMailKaydetU::Kaydet();
  return MisafiraMain(argc, argv);
}
