#pragma once
// The tokens of a script text. Comments ({ }, (* *), //) are skipped; the conditional
// directives {$DEFINE}, {$UNDEF}, {$IFDEF}, {$IFNDEF}, {$ELSE} and {$ENDIF} are worked
// here, so that the parser never sees an inactive part. Other directives are passed over.
#include <QSet>
#include <QString>

#include <functional>
#include <vector>

namespace Script {

enum class TTok { Eof, Ident, Int, Float, Str, Sym };

struct TToken {
  TTok Kind = TTok::Eof;
  QString Text;  // identifier as written, symbol, or the string's value
  QString Upper; // identifier in upper case (A-Z)
  qint64 IntValue = 0;
  double FloatValue = 0;
  int Pos = 0; // 0-based offset in the text
  int Row = 1, Col = 1;
};

class TLexer {
public:
  // AError receives lexical errors (unterminated string or comment ...).
  TLexer(const QString &AText, std::function<void(const QString &, int)> AError);
  std::vector<TToken> Tokens(); // all tokens, ending with Eof
  void RowCol(int APos, int &ARow, int &ACol) const;

private:
  TToken Next();
  void SkipBlank();
  void Directive(const QString &ABody, int APos);
  bool Active() const;
  void Err(const QString &AText, int APos);

  QString FText;
  int FPos = 0;
  std::vector<int> FLineStarts;
  QSet<QString> FDefines;
  std::vector<std::pair<bool, bool>> FConds; // {this branch active, a branch was taken}
  std::function<void(const QString &, int)> FError;
};

} // namespace Script
