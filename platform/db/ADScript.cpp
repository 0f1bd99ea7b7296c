/*
 * Cuts script text into single SQL statements with a hand-written scanner and runs them one after
 * another on a connection. ExecuteAll passes each script's text to SplitSqlScript, answers session
 * settings, COMMIT and ROLLBACK itself, and prepares and executes the rest. The separator lives
 * inside the scanner, so a SET TERM reaches only to the end of its own script. A database error
 * becomes a count and a call stack entry, and BreakOnError with OnError decides whether the run
 * goes on.
 */
#include "platform/db/ADScript.h"

#include <QRegularExpression>

TADSQLScript *TADSQLScripts::Add() {
  FList.push_back(std::make_unique<TADSQLScript>());
  return FList.back().get();
}

std::vector<TADScriptCommand> SplitSqlScript(const QString &AScript, const QString &ASeparator) {
  std::vector<TADScriptCommand> R;
  QString Sep = ASeparator.isEmpty() ? QStringLiteral(";") : ASeparator;
  const qsizetype N = AScript.size();
  qsizetype I = 0, Start = 0;
  int Line = 1, StartLine = 1, BaseLine = 1; // BaseLine: the line at Start
  // Tested against a whole trimmed statement: with ";" as separator, "SET TERM ^ ;" arrives here
  // as "SET TERM ^", and "^" becomes the new separator.
  static const QRegularExpression SetTerm(QStringLiteral("^\\s*SET\\s+TERM\\s+(\\S+)\\s*$"),
                                          QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression Leading(QStringLiteral("^(\\s*(--[^\\n]*(\\n|$)|/\\*.*?\\*/))*\\s*"),
                                          QRegularExpression::DotMatchesEverythingOption);
  auto Emit = [&](qsizetype AEnd) {
    QString Text = AScript.mid(Start, AEnd - Start);
    QRegularExpressionMatch L = Leading.match(Text);
    StartLine = BaseLine;
    if (L.hasMatch()) {
      StartLine += int(L.captured(0).count(QLatin1Char('\n')));
      Text.remove(0, L.capturedLength(0));
    }
    Text = Text.trimmed();
    if (!Text.isEmpty()) {
      QRegularExpressionMatch M = SetTerm.match(Text);
      if (M.hasMatch())
        Sep = M.captured(1);
      else
        R.push_back({Text, StartLine});
    }
  };
  while (I < N) {
    QChar C = AScript[I];
    if (C == QLatin1Char('\n')) {
      ++Line;
      ++I;
    } else if (C == QLatin1Char('\'') || C == QLatin1Char('"')) {
      qsizetype E = I + 1;
      while (E < N) {
        if (AScript[E] == C) {
          if (E + 1 < N && AScript[E + 1] == C) {
            E += 2;
            continue;
          }
          break;
        }
        if (AScript[E] == QLatin1Char('\n'))
          ++Line;
        ++E;
      }
      I = qMin(E + 1, N);
    } else if (C == QLatin1Char('-') && I + 1 < N && AScript[I + 1] == QLatin1Char('-')) {
      qsizetype E = AScript.indexOf(QLatin1Char('\n'), I);
      // Stops on the line break, not behind it, so that the first branch still counts the line.
      I = E < 0 ? N : E;
    } else if (C == QLatin1Char('/') && I + 1 < N && AScript[I + 1] == QLatin1Char('*')) {
      qsizetype E = AScript.indexOf(QLatin1String("*/"), I + 2);
      E = E < 0 ? N : E + 2;
      Line += int(AScript.mid(I, E - I).count(QLatin1Char('\n')));
      I = E;
    } else if (QStringView(AScript).mid(I).startsWith(Sep, Qt::CaseInsensitive)) {
      Emit(I);
      I += Sep.size();
      Start = I;
      BaseLine = Line;
    } else
      ++I;
  }
  // The last statement needs no separator behind it; a blank rest is dropped by Emit.
  Emit(N);
  // a statement that held only comments is no statement
  std::vector<TADScriptCommand> Out;
  for (auto &Cmd : R) {
    QString T = Cmd.Text;
    static const QRegularExpression Comments(QStringLiteral("--[^\\n]*|/\\*.*?\\*/"),
                                             QRegularExpression::DotMatchesEverythingOption);
    if (!QString(T).remove(Comments).trimmed().isEmpty())
      Out.push_back(Cmd);
  }
  return Out;
}

TADScript::~TADScript() { Destroying(); }

void TADScript::SetConnection(TADConnection *AValue) { FConnection = AValue; }

bool TADScript::ExecuteAll() {
  if (!FConnection)
    throw EDatabaseError(QStringLiteral("%1: connection is not set").arg(Name().isEmpty() ? ClassName() : Name()));
  FConnection->CheckConnected();
  FTotalErrors = 0;
  FCallStack.Clear();
  static const QRegularExpression Ignored(
      QStringLiteral("^SET\\s+(AUTODDL|NAMES|SQL\\s+DIALECT|ECHO|STATS|PLAN|LIST|COUNT|HEADING|BAIL|WARNINGS)\\b"),
      QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression CommitRe(QStringLiteral("^COMMIT(\\s+WORK)?(\\s+RETAIN)?$"),
                                           QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression RollbackRe(QStringLiteral("^ROLLBACK(\\s+WORK)?(\\s+RETAIN)?$"),
                                             QRegularExpression::CaseInsensitiveOption);
  for (int S = 0; S < FScripts.Count(); ++S) {
    const TADSQLScript *Script = FScripts.Items(S);
    for (const TADScriptCommand &Cmd : SplitSqlScript(Script->SQL()->Text(), ScriptOptions.CommandSeparator)) {
      if (ScriptOptions.EchoCommands != ecNone && OnConsolePut)
        OnConsolePut(this, Cmd.Text);
      try {
        QString Text = Cmd.Text;
        if (Ignored.match(Text).hasMatch())
          continue;
        if (auto M = CommitRe.match(Text); M.hasMatch()) {
          // Group 2 is the optional RETAIN: "COMMIT WORK" leaves it empty and commits, while
          // "COMMIT RETAIN" keeps the transaction context by CommitRetaining.
          M.capturedLength(2) > 0 ? FConnection->CommitRetaining() : FConnection->Commit();
          continue;
        }
        if (auto M = RollbackRe.match(Text); M.hasMatch()) {
          M.capturedLength(2) > 0 ? FConnection->RollbackRetaining() : FConnection->Rollback();
          continue;
        }
        std::unique_ptr<DbDriver::IDbStatement> St = FConnection->DbConnection()->Prepare(Text);
        St->Execute({});
        St->CloseCursor();
      } catch (EDatabaseError &E) {
        ++FTotalErrors;
        FCallStack.Clear();
        FCallStack.Add(QStringLiteral("Script %1 line %2: %3")
                           .arg(Script->Name.isEmpty() ? QString::number(S + 1) : Script->Name)
                           .arg(Cmd.Line)
                           .arg(Cmd.Text.left(200)));
        // BreakOnError only sets the proposal; a handler may change it. Actions other than the
        // three tested below go on with the next command, and the failed one is not run again.
        TADErrorAction Action = ScriptOptions.BreakOnError ? eaFail : eaSkip;
        if (OnError)
          OnError(this, this, E, Action);
        else if (Action == eaFail)
          throw;
        if (Action == eaFail || Action == eaExitFailure)
          return false;
        // Reports success although FTotalErrors has already counted this failure, so callers that
        // care must read TotalErrors too.
        if (Action == eaExitSuccess)
          return true;
      }
    }
  }
  return FTotalErrors == 0;
}
