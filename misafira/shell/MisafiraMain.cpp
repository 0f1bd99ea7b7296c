#include "misafira/shell/MisafiraMain.h"

#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/D_GenelU.h"
#include "platform/vcl/Application.h"

int MisafiraMain(int argc, char **argv) {
  TApplication App(argc, argv);
  App.SetTitle(QStringLiteral("Dolmatek Misafira"));
  D_Genel = new TD_Genel(&App);
  AnaF = new TAnaF(&App);
  AnaF->Show();
  return App.Run();
}
