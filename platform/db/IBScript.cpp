/*
 * Runs a whole script by handing its text to a temporary TADScript on the database's connection,
 * which is opened first if needed. The runner's error callback translates each failure into an
 * OnExecuteError call and, unless the handler sets Ignore, raises it again.
 */
#include "platform/db/IBScript.h"

#include "platform/db/ADScript.h"

TIBScript::~TIBScript() { Destroying(); }

void TIBScript::SetDatabase(TIBDatabase *AValue) { FDatabase = AValue; }

void TIBScript::ExecuteScript() {
  // The script's own database comes before the transaction's.
  TIBDatabase *Db = FDatabase ? FDatabase : Transaction ? Transaction->DefaultDatabase() : nullptr;
  if (!Db)
    throw EDatabaseError(QStringLiteral("%1: database not assigned").arg(Name().isEmpty() ? ClassName() : Name()));
  if (!Db->Connected())
    Db->Open();
  TADScript Runner;
  Runner.SetConnection(Db->Connection());
  Runner.ScriptOptions.CommandSeparator = Terminator;
  Runner.ScriptOptions.BreakOnError = true;
  Runner.SQLScripts().Add()->SQL()->Assign(&FScript);
  Runner.OnError = [this](TObject *, TObject *AInitiator, EDatabaseError &E, TADErrorAction &AAction) {
    auto *R = static_cast<TADScript *>(AInitiator);
    QString Where = R->CallStack()->Count() > 0 ? R->CallStack()->Strings(0) : QString();
    // "Script 1 line N: text"
    int Line = 0;
    int P = Where.indexOf(QLatin1String(" line "));
    if (P >= 0)
      Line = Where.mid(P + 6).section(QLatin1Char(':'), 0, 0).toInt();
    QString Text = P >= 0 ? Where.section(QLatin1String(": "), 1) : QString();
    bool Ignore = false;
    if (OnExecuteError)
      OnExecuteError(this, E.Message, Text, Line - 1, Ignore);
    if (Ignore)
      AAction = eaSkip;
    else
      throw EDatabaseError(E.Message);
  };
  Runner.ExecuteAll();
}
