#pragma once
// TStringListEditorF ("Yazı Editörü"): the lines of a multi-line text. "Tamam" takes the
// memo's text into FText (OK); "Vazgeç" and Esc leave FText (Cancel).
#include "platform/ui/Forms.h"

class QPlainTextEdit;
class TDizaynAnaF;

class TStringListEditorF : public TForm {
  Q_OBJECT
public:
  explicit TStringListEditorF(TDizaynAnaF *ADesigner, TComponent *AOwner = nullptr);
  QString ClassName() const override { return QStringLiteral("TStringListEditorF"); }

  QString FText;
  QPlainTextEdit *Memo1;

protected:
  void DoShow() override;
};
