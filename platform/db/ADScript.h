#pragma once
// TADScript: runs SQL scripts on a connection, statement by statement. Statements end
// with the command separator (";" unless the script changes it with SET TERM);
// quoted text and comments may hold separators. COMMIT and ROLLBACK end the
// connection's transaction; SET TERM, SET AUTODDL, SET NAMES, SET SQL DIALECT and
// SET ECHO are the runner's own commands.
#include "platform/db/ADConnection.h"
#include "platform/db/ADDataSet.h"

#include <functional>
#include <memory>
#include <vector>

class TADSQLScript {
public:
  QString Name;
  TStringList *SQL() { return &FSQL; }
  const TStringList *SQL() const { return &FSQL; }

private:
  TStringList FSQL;
};

class TADSQLScripts {
public:
  TADSQLScript *Add();
  int Count() const { return int(FList.size()); }
  TADSQLScript *Items(int AIndex) const { return FList.at(size_t(AIndex)).get(); }
  TADSQLScript *operator[](int AIndex) const { return Items(AIndex); }
  void Clear() { FList.clear(); }

private:
  std::vector<std::unique_ptr<TADSQLScript>> FList;
};

enum TADScriptEchoCommands { ecNone, ecSQL, ecAll };

struct TADScriptOptions {
  QString CommandSeparator = QStringLiteral(";");
  TADScriptEchoCommands EchoCommands = ecSQL;
  bool BreakOnError = false;
};

// One statement of a script and the line (1-based) where it starts.
struct TADScriptCommand {
  QString Text;
  int Line = 1;
};
// Splits a script at the separator (SET TERM changes it; those commands are consumed).
std::vector<TADScriptCommand> SplitSqlScript(const QString &AScript, const QString &ASeparator = QStringLiteral(";"));

class TADScript : public TComponent {
public:
  explicit TADScript(TComponent *AOwner = nullptr) : TComponent(AOwner) {}
  ~TADScript() override;
  QString ClassName() const override { return QStringLiteral("TADScript"); }

  TADConnection *Connection() const { return FConnection; }
  void SetConnection(TADConnection *AValue);
  TComponentRef<TADTransaction> Transaction{this};
  TADSQLScripts &SQLScripts() { return FScripts; }
  TADScriptOptions ScriptOptions;
  TADResourceOptions ResourceOptions;

  // Runs every script in order; true when no statement failed. A failing statement
  // goes to OnError (eaSkip goes on, eaFail stops); without a handler the error
  // is raised when the run stops on it (BreakOnError), else counted.
  bool ExecuteAll();
  int TotalErrors() const { return FTotalErrors; }
  // Where the last failing statement stands: "Script <n> line <line>: <statement>".
  TStringList *CallStack() { return &FCallStack; }
  // The commands run, as echoed (EchoCommands other than ecNone).
  std::function<void(TADScript *ASender, const QString &AMessage)> OnConsolePut;
  std::function<void(TObject *ASender, TObject *AInitiator, EDatabaseError &AException, TADErrorAction &AAction)>
      OnError;

private:
  TComponentRef<TADConnection> FConnection{this};
  TADSQLScripts FScripts;
  TStringList FCallStack;
  int FTotalErrors = 0;
};
