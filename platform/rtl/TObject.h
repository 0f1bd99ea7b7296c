#pragma once
// The root of the program's class tree, as Delphi's TObject: every component,
// dataset, field and list derives from it, so that events can pass a Sender.
#include <QString>

class TObject {
public:
  TObject() = default;
  TObject(const TObject &) = delete;
  TObject &operator=(const TObject &) = delete;
  virtual ~TObject() = default;

  // The Delphi class name ("TStringList", "TDkGenelCmp" ...): files and INI sections
  // hold it, so every class that the program names overrides it.
  virtual QString ClassName() const { return QStringLiteral("TObject"); }
};

// Deletes and clears a pointer, as FreeAndNil.
template <class T> void FreeAndNil(T *&AObject) {
  T *P = AObject;
  AObject = nullptr;
  delete P;
}
