/*
 * Turns script text into tokens with their positions, applying the {$...} conditional directives
 * on the way. Tokens drives the work: it calls Next until the end of the text, and Next first lets
 * SkipBlank pass over spaces and comments, where directives are found and handed to Directive.
 * Directive changes the stack FConds and the set FDefines, and Tokens then keeps a token only
 * while Active holds. Position and conditional state live in the object and are not reset, so one
 * lexer serves one pass over its text.
 */
#include "dklib/script/engine/ScriptLexer.h"

#include <algorithm>

namespace Script {

namespace {
bool IsIdentStart(QChar C) { return C.isLetter() || C == u'_'; }
bool IsIdentChar(QChar C) { return C.isLetterOrNumber() || C == u'_'; }
QString AsciiUpper(const QString &S) {
  QString R = S;
  for (QChar &C : R)
    if (C >= u'a' && C <= u'z')
      C = QChar(C.unicode() - 32);
  return R;
}
} // namespace

TLexer::TLexer(const QString &AText, std::function<void(const QString &, int)> AError)
    : FText(AText), FError(std::move(AError)) {
  FLineStarts.push_back(0);
  for (int J = 0; J < FText.size(); ++J)
    if (FText[J] == u'\n')
      FLineStarts.push_back(J + 1);
}

// Finds the last line start not after APos and counts both results from 1. For "ab\ncd" the starts
// are 0 and 3, so position 4 gives row 2, column 2.
void TLexer::RowCol(int APos, int &ARow, int &ACol) const {
  const auto It = std::upper_bound(FLineStarts.begin(), FLineStarts.end(), APos);
  const int Line = static_cast<int>(It - FLineStarts.begin()) - 1;
  ARow = Line + 1;
  ACol = APos - FLineStarts[static_cast<size_t>(Line)] + 1;
}

void TLexer::Err(const QString &AText, int APos) {
  // The text of an inactive part is not the program's: its oddities are no errors.
  if (Active())
    FError(AText, APos);
}

// Text counts only when every enclosing conditional is on; with no conditional open it is active.
bool TLexer::Active() const {
  return std::all_of(FConds.begin(), FConds.end(), [](const auto &C) { return C.first; });
}

// Conditionals are tracked even in inactive text, so that a nested {$ENDIF} closes its own
// {$IFDEF} and not the outer one. Names that match no branch are ignored without an error.
void TLexer::Directive(const QString &ABody, int APos) {
  const QString B = ABody.trimmed();
  const int Sp = static_cast<int>(std::find_if(B.begin(), B.end(), [](QChar C) { return C.isSpace(); }) - B.begin());
  const QString Name = AsciiUpper(B.left(Sp));
  const QString Arg = AsciiUpper(B.mid(Sp).trimmed());
  const bool Outer = Active();
  if (Name == u"IFDEF" || Name == u"IFNDEF") {
    // The first flag says whether the current branch is on, the second whether a branch has
    // already been taken. Arg is in upper case, so the entries of FDefines must be too.
    const bool On = Outer && (FDefines.contains(Arg) == (Name == u"IFDEF"));
    FConds.push_back({On, On});
  } else if (Name == u"ELSE") {
    if (FConds.empty())
      return FError(QStringLiteral("{$ELSE} without {$IFDEF}"), APos);
    auto &C = FConds.back();
    // Leaves out the last entry, since that is the one being switched. After a taken {$IFDEF} the
    // pair is {true, true}, so {$ELSE} makes it {false, true}; inside an inactive parent it stays
    // off.
    const bool ParentOn = std::all_of(FConds.begin(), FConds.end() - 1, [](const auto &X) { return X.first; });
    C.first = ParentOn && !C.second;
    C.second = true;
  } else if (Name == u"ENDIF") {
    if (FConds.empty())
      return FError(QStringLiteral("{$ENDIF} without {$IFDEF}"), APos);
    FConds.pop_back();
  } else if (!Outer) {
    return;
  } else if (Name == u"DEFINE") {
    FDefines.insert(Arg);
  } else if (Name == u"UNDEF") {
    FDefines.remove(Arg);
  }
}

void TLexer::SkipBlank() {
  const int N = static_cast<int>(FText.size());
  for (;;) {
    while (FPos < N && FText[FPos].isSpace())
      ++FPos;
    if (FPos >= N)
      return;
    const int Start = FPos;
    if (FText[FPos] == u'/' && FPos + 1 < N && FText[FPos + 1] == u'/') {
      while (FPos < N && FText[FPos] != u'\n')
        ++FPos;
    } else if (FText[FPos] == u'{') {
      // Comments do not nest: the first closing brace ends this one, whatever it contains.
      const int End = static_cast<int>(FText.indexOf(u'}', FPos));
      if (End < 0) {
        // Reported through FError even in inactive text, because the rest of the script is
        // swallowed.
        FError(QStringLiteral("Unterminated comment"), Start);
        FPos = N;
        return;
      }
      if (FPos + 1 < N && FText[FPos + 1] == u'$')
        Directive(FText.mid(FPos + 2, End - FPos - 2), Start);
      FPos = End + 1;
    } else if (FText[FPos] == u'(' && FPos + 1 < N && FText[FPos + 1] == u'*') {
      const int End = static_cast<int>(FText.indexOf(QStringLiteral("*)"), FPos + 2));
      if (End < 0) {
        FError(QStringLiteral("Unterminated comment"), Start);
        FPos = N;
        return;
      }
      FPos = End + 2;
    } else {
      return;
    }
  }
}

TToken TLexer::Next() {
  SkipBlank();
  TToken T;
  T.Pos = FPos;
  RowCol(FPos, T.Row, T.Col);
  const int N = static_cast<int>(FText.size());
  if (FPos >= N)
    return T;
  const QChar C = FText[FPos];
  if (IsIdentStart(C)) {
    const int S = FPos;
    while (FPos < N && IsIdentChar(FText[FPos]))
      ++FPos;
    T.Kind = TTok::Ident;
    T.Text = FText.mid(S, FPos - S);
    T.Upper = T.Text.toUpper(); // as the compiler folds the names it declares
    return T;
  }
  if (C.isDigit() || (C == u'$' && FPos + 1 < N && QString(QStringLiteral("0123456789abcdefABCDEF")).contains(FText[FPos + 1]))) {
    const int S = FPos;
    if (C == u'$') {
      ++FPos;
      while (FPos < N && QString(QStringLiteral("0123456789abcdefABCDEF")).contains(FText[FPos]))
        ++FPos;
      T.Kind = TTok::Int;
      T.IntValue = FText.mid(S + 1, FPos - S - 1).toLongLong(nullptr, 16);
      return T;
    }
    while (FPos < N && FText[FPos].isDigit())
      ++FPos;
    bool IsFloat = false;
    // A digit must follow the point, so that "1..5" gives 1, ".." and 5 and not a broken float.
    if (FPos + 1 < N && FText[FPos] == u'.' && FText[FPos + 1].isDigit()) {
      IsFloat = true;
      ++FPos;
      while (FPos < N && FText[FPos].isDigit())
        ++FPos;
    }
    // The exponent is taken only if a digit follows, with or without a sign; otherwise FPos stays
    // on the letter, which starts the next token.
    if (FPos < N && (FText[FPos] == u'e' || FText[FPos] == u'E')) {
      int P = FPos + 1;
      if (P < N && (FText[P] == u'+' || FText[P] == u'-'))
        ++P;
      if (P < N && FText[P].isDigit()) {
        IsFloat = true;
        FPos = P;
        while (FPos < N && FText[FPos].isDigit())
          ++FPos;
      }
    }
    const QString Num = FText.mid(S, FPos - S);
    if (IsFloat) {
      T.Kind = TTok::Float;
      T.FloatValue = Num.toDouble();
    } else {
      bool Ok = false;
      T.Kind = TTok::Int;
      T.IntValue = Num.toLongLong(&Ok);
      // A decimal number too large for 64 bits becomes a float instead of an error.
      if (!Ok) {
        T.Kind = TTok::Float;
        T.FloatValue = Num.toDouble();
      }
    }
    return T;
  }
  if (C == u'\'' || C == u'#') {
    // A string is a run of quoted parts and #n character codes.
    T.Kind = TTok::Str;
    // Adjacent parts join into one token: 'It''s'#33 gives the text It's!
    while (FPos < N && (FText[FPos] == u'\'' || FText[FPos] == u'#')) {
      if (FText[FPos] == u'#') {
        int P = FPos + 1;
        int S = P;
        int Base = 10;
        if (P < N && FText[P] == u'$') {
          Base = 16;
          S = ++P;
        }
        while (P < N && (Base == 16 ? QString(QStringLiteral("0123456789abcdefABCDEF")).contains(FText[P]) : FText[P].isDigit()))
          ++P;
        if (P == S) {
          Err(QStringLiteral("Invalid character code"), FPos);
          FPos = P;
          break;
        }
        T.Text += QChar(static_cast<char16_t>(FText.mid(S, P - S).toUInt(nullptr, Base)));
        FPos = P;
      } else {
        ++FPos;
        for (;;) {
          // A string may not cross a line end. The newline is left unread, so lexing resumes on
          // the next line.
          if (FPos >= N || FText[FPos] == u'\n') {
            Err(QStringLiteral("Unterminated string"), T.Pos);
            return T;
          }
          if (FText[FPos] == u'\'') {
            if (FPos + 1 < N && FText[FPos + 1] == u'\'') {
              T.Text += u'\'';
              FPos += 2;
              continue;
            }
            ++FPos;
            break;
          }
          T.Text += FText[FPos++];
        }
      }
    }
    return T;
  }
  T.Kind = TTok::Sym;
  static const char *const Two[] = {":=", "<=", ">=", "<>", ".."};
  // Pairs are tried before single characters, or ":=" would split into ":" and "=".
  for (const char *S : Two)
    if (FPos + 1 < N && FText[FPos] == QLatin1Char(S[0]) && FText[FPos + 1] == QLatin1Char(S[1])) {
      T.Text = QLatin1String(S);
      FPos += 2;
      return T;
    }
  if (QStringLiteral("+-*/=<>()[].,;:^@").contains(C)) {
    T.Text = C;
    ++FPos;
    return T;
  }
  // The character is dropped and the following token returned in its place; stepping past it first
  // is what lets the recursion end.
  Err(QStringLiteral("Unknown character '%1'").arg(C), FPos);
  ++FPos;
  return Next();
}

std::vector<TToken> TLexer::Tokens() {
  std::vector<TToken> R;
  for (;;) {
    TToken T = Next();
    if (T.Kind == TTok::Eof) {
      if (!FConds.empty())
        FError(QStringLiteral("Missing {$ENDIF}"), T.Pos);
      R.push_back(T);
      return R;
    }
    // Next has already applied any directive standing before this token, so Active gives the state
    // at the token itself. The end token is kept regardless, so the result is never empty.
    if (Active())
      R.push_back(std::move(T));
  }
}

} // namespace Script
