#pragma once
// TK_ScriptEditor: the report script's editor (a code editor with the script's Pascal
// syntax coloured and line numbers). "Kaydet" (Ctrl+S) takes the text (OK); "Kapat"
// closes with Cancel; closing with changed text asks whether to keep it. "Derle" (F9)
// compiles the text through the report component.
#include "platform/ui/Forms.h"

class QLabel;
class QPlainTextEdit;
class TDkRapor;

class TK_ScriptEditor : public TForm {
  Q_OBJECT
public:
  explicit TK_ScriptEditor(TDkRapor *ARapor = nullptr, TComponent *AOwner = nullptr);
  QString ClassName() const override { return QStringLiteral("TK_ScriptEditor"); }

  QPlainTextEdit *ed;
  QLabel *LblUyari, *LblDurum;
  // Sets the text unmodified.
  void SetText(const QString &AText);
  QString Text() const;
  void Kaydet();
  // Compiles the text; true when it compiles.
  bool Derle();

private:
  TDkRapor *FRapor;
};
