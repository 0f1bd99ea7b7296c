#pragma once
// The system clipboard as the program's one clipboard object: its text read and written as
// a property. Clipboard() makes the object on first use; it lives until the program ends.
#include "platform/rtl/TObject.h"

#include <QString>

class TClipboard : public TObject {
public:
  QString ClassName() const override { return QStringLiteral("TClipboard"); }
  // The clipboard's text ("" when it holds none); setting it replaces what it held.
  QString AsText() const;
  void SetAsText(const QString &AValue);
  bool HasText() const;
  void Clear();
};

TClipboard *Clipboard();
