// A plain main window for builds that do not have the main form's unit (AnaFormU.cpp)
// yet: it carries the program's caption so that the start, the single instance and the
// tray can be run. The build leaves this file out as soon as AnaFormU.cpp exists.
#include "tanitor/AnaFormU.h"

#include "tanitor/TanitorGenelU.h"

TAnaF *AnaF = nullptr;

TAnaF::TAnaF(TComponent *AOwner) : TForm(AOwner) {
  AnaF = this;
  SetName(QStringLiteral("AnaF"));
  SetCaption(Tanitor::AnaFormBasligi());
  resize(966, 577);
}

TAnaF::~TAnaF() {
  if (AnaF == this)
    AnaF = nullptr;
}
