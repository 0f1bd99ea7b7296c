// Misafira: the hotel program.
#include "misafira/accounting/MuhasebeU.h"
#include "misafira/frontoffice/OnBuroU.h"
#include "misafira/shell/K_WebBrowserU.h"
#include "misafira/shell/MisafiraMain.h"
#include "misafira/shell/TopluMailKaydetU.h"
#include "misafira/shell/YoneticiAraclariU.h"

int main(int argc, char **argv) {
  OnBuro::OnBuroKaydet();
  Muhasebe::MuhasebeKaydet();
  YoneticiAraclari::Kaydet();
  K_WebBrowserU::PortalKaydet();
  TopluMailKaydetU::Kaydet();
  return MisafiraMain(argc, argv);
}
