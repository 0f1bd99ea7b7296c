// Misafira: the hotel program.
#include "misafira/frontoffice/OnBuroU.h"
#include "misafira/shell/MisafiraMain.h"

int main(int argc, char **argv) {
  OnBuro::OnBuroKaydet();
  return MisafiraMain(argc, argv);
}
