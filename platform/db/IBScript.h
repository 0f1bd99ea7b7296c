#pragma once
// TIBScript: the IBX script runner, on the same splitter as TADScript.
#include "platform/db/IBDatabase.h"

#include <functional>

class TIBScript : public TComponent {
public:
  explicit TIBScript(TComponent *AOwner = nullptr) : TComponent(AOwner) {}
  ~TIBScript() override;
  QString ClassName() const override { return QStringLiteral("TIBScript"); }

  TIBDatabase *Database() const { return FDatabase; }
  void SetDatabase(TIBDatabase *AValue);
  TComponentRef<TIBTransaction> Transaction{this};
  TStringList *Script() { return &FScript; }
  QString Terminator = QStringLiteral(";");

  // Runs every statement in order. A failing statement goes to OnExecuteError; it
  // stops the run (and is raised) unless the handler sets Ignore.
  void ExecuteScript();
  std::function<void(TObject *Sender, const QString &Error, const QString &SQLText, int LineIndex, bool &Ignore)>
      OnExecuteError;

private:
  TComponentRef<TIBDatabase> FDatabase{this};
  TStringList FScript;
};
