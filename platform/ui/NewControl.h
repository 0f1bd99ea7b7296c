#pragma once
// Controls made in code, as the forms build their designed controls:
//   auto *Ok = NewControl<TButton>(this, this, "BtnTamam", 8, 8, 90, 25);
#include "platform/vcl/Component.h"

#include <QString>
#include <QWidget>

// A control of class T owned by AOwner, named AName, on AParent within the bounds.
template <class T>
T *NewControl(TComponent *AOwner, QWidget *AParent, const char *AName, int ALeft, int ATop, int AWidth, int AHeight) {
  auto *C = new T(AOwner);
  C->SetName(QString::fromLatin1(AName));
  C->SetParent(AParent);
  C->SetBounds(ALeft, ATop, AWidth, AHeight);
  return C;
}
