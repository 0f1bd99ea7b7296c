/*
 * Writes SQL statements and their parameter values to a text file, with values tied to secret
 * names and with identity numbers replaced by a mask. Tokenize splits the statement, SecretTokens
 * marks the parameters and literals that belong to a secret column or name, and SecretParams and
 * MaskSecretLiterals turn these marks into a set of names and an edited text. Both writers first
 * ask FindSwitch, whose last lookup is kept in one record shared by the threads, and leave the
 * file alone while the switch file is absent. Failures to open or write the log are thrown, so a
 * caller that must carry on has to catch them.
 */
#include "dklib/core/data/DkSQLLogU.h"

#include "dklib/core/general/DkGenelU.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/rtl/SysUtils.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <vector>

namespace DkSQLLog {

// One fixed text for every masked value, so the log does not give away even the length of the
// hidden one.
const QString CSecretMask = QStringLiteral("*****");

namespace {

const QString CLineBreak = QStringLiteral("\r\n");

// Upper case with the Turkish letters folded to their Latin ones (ŞİFRE, şifre).
QString FoldName(const QString &AName) {
  // QString::toUpper follows no locale: "şifre" becomes "ŞIFRE" with a plain I, and the loop then
  // turns the Ş into S, giving "SIFRE".
  QString S = AName.toUpper();
  for (QChar &C : S) {
    switch (C.unicode()) {
    case 0x015E: C = QLatin1Char('S'); break; // Ş
    case 0x0130: C = QLatin1Char('I'); break; // İ
    case 0x011E: C = QLatin1Char('G'); break; // Ğ
    case 0x00DC: C = QLatin1Char('U'); break; // Ü
    case 0x00D6: C = QLatin1Char('O'); break; // Ö
    case 0x00C7: C = QLatin1Char('C'); break; // Ç
    default: break;
    }
  }
  return S;
}

// --- A small SQL tokenizer: enough to see which values go to which columns.

enum class TTok { Ident, Param, String, Number, Punct };

// String tokens keep Text empty; their content is cut out of the SQL by Pos and Len, which include
// the quotes. Pos and Len hold only for the very text that was tokenized.
struct TToken {
  TTok Kind;
  QString Text;   // identifier (last part after "."), parameter name, punctuation
  qsizetype Pos;  // position in the text
  qsizetype Len;
};

bool IdentChar(QChar C) { return C.isLetterOrNumber() || C == QLatin1Char('_') || C == QLatin1Char('$'); }

std::vector<TToken> Tokenize(const QString &S) {
  std::vector<TToken> T;
  const qsizetype N = S.size();
  qsizetype I = 0;
  while (I < N) {
    const QChar C = S[I];
    if (C.isSpace()) {
      ++I;
      continue;
    }
    // Comments are skipped before quotes are looked at; otherwise the apostrophe in "-- don't"
    // would open a string and swallow the code after it.
    if (C == QLatin1Char('-') && I + 1 < N && S[I + 1] == QLatin1Char('-')) {
      while (I < N && S[I] != QLatin1Char('\n') && S[I] != QLatin1Char('\r'))
        ++I;
      continue;
    }
    if (C == QLatin1Char('/') && I + 1 < N && S[I + 1] == QLatin1Char('*')) {
      const qsizetype E = S.indexOf(QLatin1String("*/"), I + 2);
      I = E < 0 ? N : E + 2;
      continue;
    }
    const qsizetype Start = I;
    if (C == QLatin1Char('\'')) {
      ++I;
      while (I < N) {
        if (S[I] == QLatin1Char('\'')) {
          // A doubled quote is part of the literal, so 'it''s' stays one token instead of two.
          if (I + 1 < N && S[I + 1] == QLatin1Char('\'')) {
            I += 2;
            continue;
          }
          ++I;
          break;
        }
        ++I;
      }
      T.push_back({TTok::String, QString(), Start, I - Start});
      continue;
    }
    // A colon with no name behind it is not a parameter and falls through to the punctuation
    // below.
    if (C == QLatin1Char(':') && I + 1 < N && (IdentChar(S[I + 1]) || S[I + 1] == QLatin1Char('"'))) {
      ++I;
      QString Name;
      if (S[I] == QLatin1Char('"')) {
        const qsizetype E = S.indexOf(QLatin1Char('"'), I + 1);
        Name = S.mid(I + 1, (E < 0 ? N : E) - I - 1);
        I = E < 0 ? N : E + 1;
      } else {
        while (I < N && IdentChar(S[I]))
          ++I;
        Name = S.mid(Start + 1, I - Start - 1);
      }
      T.push_back({TTok::Param, Name.toUpper(), Start, I - Start});
      continue;
    }
    if (IdentChar(C) || C == QLatin1Char('"')) {
      // an identifier, possibly qualified (T.USERPWD, "T"."USERPWD"): keep the last part
      QString Part;
      // Decided by the first character. A number does not join parts over a dot, so 1.5 gives the
      // three tokens "1", "." and "5".
      bool Digits = C.isDigit();
      for (;;) {
        if (I < N && S[I] == QLatin1Char('"')) {
          const qsizetype E = S.indexOf(QLatin1Char('"'), I + 1);
          Part = S.mid(I + 1, (E < 0 ? N : E) - I - 1);
          I = E < 0 ? N : E + 1;
          Digits = false;
        } else {
          const qsizetype B = I;
          while (I < N && IdentChar(S[I]))
            ++I;
          Part = S.mid(B, I - B);
        }
        // For T.USERPWD the loop goes round again and Part ends as USERPWD, while Start stays at
        // the T. In T.* the dot is followed by no name, so T is kept and the dot becomes a token
        // of its own.
        if (!Digits && I + 1 < N && S[I] == QLatin1Char('.') && (IdentChar(S[I + 1]) || S[I + 1] == QLatin1Char('"'))) {
          ++I;
          continue;
        }
        break;
      }
      T.push_back({Digits ? TTok::Number : TTok::Ident, Part.toUpper(), Start, I - Start});
      continue;
    }
    // punctuation; "<>", "!=", ">=", "<=" as one token
    QString P(C);
    ++I;
    if (I < N && ((C == QLatin1Char('<') && (S[I] == QLatin1Char('>') || S[I] == QLatin1Char('='))) ||
                  (C == QLatin1Char('>') && S[I] == QLatin1Char('=')) ||
                  (C == QLatin1Char('!') && S[I] == QLatin1Char('=')) ||
                  (C == QLatin1Char('|') && S[I] == QLatin1Char('|')))) {
      P += S[I];
      ++I;
    }
    T.push_back({TTok::Punct, P, Start, I - Start});
  }
  return T;
}

bool IsPunct(const TToken &T, const char *P) { return T.Kind == TTok::Punct && T.Text == QLatin1String(P); }

bool IsComparison(const TToken &T) {
  return T.Kind == TTok::Punct && (T.Text == QLatin1String("=") || T.Text == QLatin1String("<>") ||
                                   T.Text == QLatin1String("!="));
}

// The words that compare a column with a pattern or a list (N_TCKIMLIKNO LIKE '%...%',
// NOT LIKE, CONTAINING, STARTING WITH, IN (...)).
bool IsMatchWord(const TToken &T) {
  // Tokenize stores identifiers in upper case, so an entry in lower case would never match. NOT is
  // listed because it is the word right after the column in NOT LIKE and NOT IN.
  static const QSet<QString> CWords = {QStringLiteral("LIKE"), QStringLiteral("CONTAINING"),
                                       QStringLiteral("STARTING"), QStringLiteral("IN"), QStringLiteral("NOT"),
                                       QStringLiteral("SIMILAR")};
  return T.Kind == TTok::Ident && CWords.contains(T.Text);
}

// Words that end the value expression of a column.
bool EndsExpression(const TToken &T) {
  static const QSet<QString> CWords = {
      QStringLiteral("WHERE"),  QStringLiteral("AND"),    QStringLiteral("OR"),       QStringLiteral("FROM"),
      QStringLiteral("ORDER"),  QStringLiteral("GROUP"),  QStringLiteral("HAVING"),   QStringLiteral("RETURNING"),
      QStringLiteral("THEN"),   QStringLiteral("WHEN"),   QStringLiteral("ELSE"),     QStringLiteral("END"),
      QStringLiteral("MATCHING"), QStringLiteral("UNION"), QStringLiteral("ROWS"),    QStringLiteral("PLAN"),
      QStringLiteral("JOIN"),   QStringLiteral("ON"),     QStringLiteral("SET"),      QStringLiteral("INTO"),
      QStringLiteral("VALUES"), QStringLiteral("DO"),     QStringLiteral("LEFT"),     QStringLiteral("INNER")};
  return T.Kind == TTok::Ident && CWords.contains(T.Text);
}

bool SecretColumn(const TToken &T) { return T.Kind == TTok::Ident && IsSecretName(T.Text); }

// Marks the parameters and literals of the expression that starts at AFrom (up to a
// comma, a closing parenthesis or a clause word at its own level).
void MarkExpression(const std::vector<TToken> &T, size_t AFrom, std::vector<bool> &AMarked) {
  // Commas and clause words count only at depth 0: for "USERPWD = HASH(:P, 'x'), B = :C" both :P
  // and 'x' are marked, and the comma before B ends the expression.
  int Depth = 0;
  for (size_t I = AFrom; I < T.size(); ++I) {
    const TToken &K = T[I];
    if (IsPunct(K, "(")) {
      ++Depth;
      continue;
    }
    if (IsPunct(K, ")")) {
      // Below zero means this parenthesis was opened before AFrom, as the one that closes a VALUES
      // list, so the expression is over.
      if (--Depth < 0)
        return;
      continue;
    }
    if (Depth == 0 && (IsPunct(K, ",") || IsPunct(K, ";") || EndsExpression(K)))
      return;
    if (K.Kind == TTok::Param || K.Kind == TTok::String)
      AMarked[I] = true;
  }
}

// Index of the parenthesis that closes the one at AOpen (T.size() when none).
size_t MatchingClose(const std::vector<TToken> &T, size_t AOpen) {
  // AOpen must be the index of a "(", which takes the depth to 1; the function returns where it is
  // back at 0.
  int Depth = 0;
  for (size_t I = AOpen; I < T.size(); ++I) {
    if (IsPunct(T[I], "("))
      ++Depth;
    else if (IsPunct(T[I], ")") && --Depth == 0)
      return I;
  }
  return T.size();
}

// Start tokens of the comma-separated items of a list from AFrom up to AEnd (exclusive).
std::vector<size_t> ListItems(const std::vector<TToken> &T, size_t AFrom, size_t AEnd) {
  std::vector<size_t> Items;
  if (AFrom >= AEnd)
    return Items;
  // For the tokens ":A , F ( :B , 1 )" the items start at :A and at F, since the comma inside the
  // call lies at depth 1. A trailing comma adds no item.
  Items.push_back(AFrom);
  int Depth = 0;
  for (size_t I = AFrom; I < AEnd; ++I) {
    if (IsPunct(T[I], "("))
      ++Depth;
    else if (IsPunct(T[I], ")"))
      --Depth;
    else if (Depth == 0 && IsPunct(T[I], ",") && I + 1 < AEnd)
      Items.push_back(I + 1);
  }
  return Items;
}

// Which tokens (parameters and literals) carry a secret.
std::vector<bool> SecretTokens(const std::vector<TToken> &T) {
  std::vector<bool> Marked(T.size(), false);
  for (size_t I = 0; I < T.size(); ++I) {
    const TToken &K = T[I];
    if (K.Kind == TTok::Param && IsSecretName(K.Text))
      Marked[I] = true;
    // In "N_TCKIMLIKNO NOT LIKE :P" the expression starts at LIKE, which is neither marked nor an
    // end word, and the walk goes on to mark :P.
    if (SecretColumn(K) && I + 1 < T.size()) {
      // USERPWD = <value>, USERPWD <> <value>, N_TCKIMLIKNO LIKE <value>; PASSWORD 'x'
      // (CREATE/ALTER USER)
      if (IsComparison(T[I + 1]) || IsMatchWord(T[I + 1]))
        MarkExpression(T, I + 2, Marked);
      else if (T[I + 1].Kind == TTok::String || T[I + 1].Kind == TTok::Param)
        Marked[I + 1] = true;
    }
    // <value> = USERPWD
    if ((K.Kind == TTok::Param || K.Kind == TTok::String) && I + 2 < T.size() && IsComparison(T[I + 1]) &&
        SecretColumn(T[I + 2]))
      Marked[I] = true;
    // (A, USERPWD) VALUES (:A, :P) and (A, USERPWD) SELECT :A, :P FROM ...
    if (IsPunct(K, "(")) {
      // Each "(" is tried as the start of a column list. Leaving with continue is fine here
      // because this is the last rule of the loop body.
      const size_t Close = MatchingClose(T, I);
      if (Close >= T.size() || Close + 1 >= T.size())
        continue;
      std::vector<size_t> Cols = ListItems(T, I + 1, Close);
      std::vector<int> SecretCols;
      bool AllNames = !Cols.empty();
      for (size_t C = 0; C < Cols.size(); ++C) {
        // End is the comma or parenthesis after the item, so a plain column name has End equal to
        // its start + 1. In "(A, USERPWD)" with "(" at index 0 the items start at 1 and 3 and end
        // at 2 and 4. One longer item, such as a call, means this is not a column list.
        const size_t End = C + 1 < Cols.size() ? Cols[C + 1] - 1 : Close;
        if (End != Cols[C] + 1 || T[Cols[C]].Kind != TTok::Ident) {
          AllNames = false;
          break;
        }
        if (SecretColumn(T[Cols[C]]))
          SecretCols.push_back(int(C));
      }
      if (!AllNames || SecretCols.empty())
        continue;
      const TToken &Next = T[Close + 1];
      std::vector<size_t> Values;
      if (Next.Kind == TTok::Ident && Next.Text == QLatin1String("VALUES") && Close + 2 < T.size() &&
          IsPunct(T[Close + 2], "(")) {
        const size_t VClose = MatchingClose(T, Close + 2);
        Values = ListItems(T, Close + 3, VClose);
      } else if (Next.Kind == TTok::Ident && Next.Text == QLatin1String("SELECT")) {
        size_t End = Close + 2;
        int Depth = 0;
        // Depth keeps the FROM in SUBSTRING(:P FROM 1) from ending the select list early. An
        // unmatched ")" ends it when the SELECT itself stands in parentheses.
        for (; End < T.size(); ++End) {
          if (IsPunct(T[End], "("))
            ++Depth;
          else if (IsPunct(T[End], ")") && --Depth < 0)
            break;
          else if (Depth == 0 && T[End].Kind == TTok::Ident && T[End].Text == QLatin1String("FROM"))
            break;
        }
        Values = ListItems(T, Close + 2, End);
      }
      // Columns and values are paired by position: secret column 1 of (A, USERPWD) takes item 1 of
      // (:A, :P), which is :P. The size check covers a list with fewer values than columns, such
      // as SELECT *.
      for (int C : SecretCols)
        if (size_t(C) < Values.size())
          MarkExpression(T, Values[size_t(C)], Marked);
    }
  }
  return Marked;
}

// The text of a string literal token (its quotes off, inner quotes single again).
QString StringLiteralText(const QString &ASql, const TToken &AToken) {
  if (AToken.Len < 2)
    return QString();
  return ASql.mid(AToken.Pos + 1, AToken.Len - 2).replace(QLatin1String("''"), QLatin1String("'"));
}

bool IsStringType(TFieldType AType) {
  return AType == ftString || AType == ftWideString || AType == ftFixedChar;
}

// The last lookup of the switch file. Queries run on several threads: used under the lock.
struct TSwitchLookup {
  std::mutex Lock;
  TSqlLogClock Clock; // empty: the steady clock
  bool Done = false;
  QString Folder;     // the program folder looked in
  qint64 At = 0;      // when, by the clock
  QString Path;       // the switch file as found, or the folder + "sqldebug.txt"
  bool Present = false;
};

// A local static is built on the first call, once even when several threads arrive together.
TSwitchLookup &SwitchLookup() {
  static TSwitchLookup L;
  return L;
}

qint64 SteadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

struct TSwitch {
  QString Path;
  bool Present;
};

// The switch file: looked for again when the last lookup is a second old, when the
// program folder is another one, or when the file found then is gone.
TSwitch FindSwitch() {
  const QString Folder = ProgramFolder();
  TSwitchLookup &L = SwitchLookup();
  std::lock_guard<std::mutex> Guard(L.Lock);
  // The clock is called with the lock held, and std::mutex is not recursive, so a clock set from
  // outside must not call SetSqlLogClock or anything that looks up the switch.
  const qint64 Now = L.Clock ? L.Clock() : SteadyMs();
  // Now >= L.At drops the lookup when the clock has gone back, which a replaced clock can do.
  const bool Fresh = L.Done && L.Folder == Folder && Now >= L.At && Now - L.At < CSqlSwitchLookupMs;
  // A found file is checked on disk at each call, so removing it stops the log at once; a file
  // that newly appears is seen only after the kept lookup has expired.
  if (Fresh && (!L.Present || QFileInfo(L.Path).isFile()))
    return {L.Path, L.Present};
  L.Path = FindFileIgnoringCase(Folder, QStringLiteral("sqldebug.txt"));
  L.Present = QFileInfo(L.Path).isFile();
  L.Folder = Folder;
  L.At = Now;
  L.Done = true;
  return {L.Path, L.Present};
}

void WriteAll(QFile &F, const QString &AText) {
  // The comparison is in bytes: Turkish letters take two in UTF-8, so the length of AText would
  // not do.
  const QByteArray B = AText.toUtf8();
  if (F.write(B) != B.size())
    throw EInOutError(QStringLiteral("Cannot write %1: %2").arg(F.fileName(), F.errorString()));
}

} // namespace

// Matches parts of names, so USERPWD and API_KEY are both secret, and so is any longer word that
// happens to contain one of the entries. The entries must be in the folded form that FoldName
// gives: upper case, Latin letters.
bool IsSecretName(const QString &AName) {
  QString N = FoldName(AName);
  static const char *const CWords[] = {"PASS", "PWD", "SIFRE", "PAROLA", "TOKEN", "SECRET", "KEY"};
  for (const char *W : CWords)
    if (N.contains(QLatin1String(W)))
      return true;
  // The identity number columns (N_TCKIMLIKNO, TCKIMLIK, N_TCNO, TC_NO, N_KIMLIKNO).
  N.remove(QLatin1Char('_'));
  // Compared after the underscores are gone, so TC_NO and N_TCNO both match "TCNO"; an entry with
  // an underscore could never match.
  static const char *const CIdentity[] = {"TCKIMLIK", "KIMLIKNO", "TCNO", "TCKN"};
  for (const char *W : CIdentity)
    if (N.contains(QLatin1String(W)))
      return true;
  return false;
}

// The length is tested first, which keeps V.at(0) valid for an empty value, and CheckTCNoA is
// reached only with exactly 11 ASCII digits.
bool IsIdentityNumber(const QString &AValue) {
  const QString V = AValue.trimmed();
  // A T.C. identity number never starts with 0 (an 11-digit phone number does).
  return V.size() == 11 && V.at(0) != QLatin1Char('0') &&
         std::all_of(V.begin(), V.end(), [](QChar C) { return C >= QLatin1Char('0') && C <= QLatin1Char('9'); }) &&
         TDkGenelCmp::CheckTCNoA(V);
}

bool HoldsIdentityNumber(const QString &AValue) {
  auto Digit = [](QChar C) { return C >= QLatin1Char('0') && C <= QLatin1Char('9'); };
  const qsizetype N = AValue.size();
  for (qsizetype I = 0; I < N;) {
    if (!Digit(AValue[I])) {
      ++I;
      continue;
    }
    qsizetype E = I;
    while (E < N && Digit(AValue[E]))
      ++E;
    // The whole run of digits must be 11 long. A run of 12 is passed over as one, without trying
    // the 11-digit pieces inside it.
    if (E - I == 11 && IsIdentityNumber(AValue.mid(I, 11)))
      return true;
    I = E;
  }
  return false;
}

// Joins two sources: parameters whose own name is secret, and those the SQL ties to a secret
// column, such as :P1 in "USERPWD = :P1". Names are returned in upper case, so look them up in
// upper case.
QSet<QString> SecretParams(const QString &ASql, const TParams &AParams) {
  QSet<QString> R;
  for (const auto &P : AParams)
    if (IsSecretName(P->Name))
      R.insert(P->Name.toUpper());
  const std::vector<TToken> T = Tokenize(ASql);
  const std::vector<bool> M = SecretTokens(T);
  for (size_t I = 0; I < T.size(); ++I)
    if (M[I] && T[I].Kind == TTok::Param)
      R.insert(T[I].Text);
  return R;
}

QString MaskSecretLiterals(const QString &ASql) {
  const std::vector<TToken> T = Tokenize(ASql);
  const std::vector<bool> M = SecretTokens(T);
  QString S = ASql;
  // Goes from the last token to the first because a mask can differ in length from what it
  // replaces; the positions of the tokens still to come stay valid that way.
  for (size_t I = T.size(); I-- > 0;) {
    const TToken &K = T[I];
    // A literal is also masked for its content alone, whatever column it belongs to. The content
    // is read from ASql, since S is already changed further on.
    if (K.Kind == TTok::String && (M[I] || HoldsIdentityNumber(StringLiteralText(ASql, K))))
      S.replace(K.Pos, K.Len, QuotedStr(CSecretMask));
    else if (K.Kind == TTok::Number && IsIdentityNumber(ASql.mid(K.Pos, K.Len)))
      S.replace(K.Pos, K.Len, CSecretMask);
  }
  return S;
}

namespace {

bool IsSecretParam(const TParam &AParam, const QSet<QString> &ASecretNames) {
  return ASecretNames.contains(AParam.Name.toUpper()) || HoldsIdentityNumber(AParam.AsString());
}

} // namespace

// The mask keeps the form of the value: a string type gives '*****' in quotes, other types the
// bare mask.
QString ParamLogText(const TParam &AParam, bool ASecret) {
  const QString V = ASecret || HoldsIdentityNumber(AParam.AsString()) ? CSecretMask : AParam.AsString();
  return IsStringType(AParam.DataType) ? QuotedStr(V) : V;
}

QString SubstituteParams(const QString &ASql, const TParams &AParams) {
  // Both calls work on the original ASql, before any value is filled in, so that quotes or colons
  // inside a value cannot upset the tokenizer.
  const QSet<QString> Secret = SecretParams(ASql, AParams);
  QString S = MaskSecretLiterals(ASql);
  // The replacement is by plain text, and ":P1" is also the start of ":P10". With P1 to P10 added
  // in that order, going backwards fills in :P10 before :P1 is looked for.
  for (int I = AParams.Count() - 1; I >= 0; --I) {
    const TParam *P = AParams.Items(I);
    if (P->Name.isEmpty())
      continue; // a bare "?" has no name to find
    S.replace(QLatin1Char(':') + P->Name, ParamLogText(*P, Secret.contains(P->Name.toUpper())), Qt::CaseInsensitive);
  }
  return S;
}

QString LogHeaderLine(double ANow) {
  return FormatDateTime(FormatSettings.ShortDateFormat + QLatin1Char(' ') + FormatSettings.LongTimeFormat, ANow) +
         QStringLiteral(" : ") + QString(107, QLatin1Char('-'));
}

// Splitting lets the writers end each line with their own line break, whatever breaks the SQL text
// came with.
QStringList SqlLines(const QString &AText) {
  TStringList L;
  L.SetText(AText);
  return L.ToStringList();
}

QString SqlLogFileName(const QString &AName) { return FindFileIgnoringCase(ProgramFolder(), AName); }
QString SqlDebugFileName() { return FindSwitch().Path; }
QString SqlQueryFileName() { return SqlLogFileName(QStringLiteral("sqlquery.txt")); }

// Done is reset because the time kept in At came from the former clock and cannot be compared with
// the new one. An empty AClock brings the steady clock back.
void SetSqlLogClock(TSqlLogClock AClock) {
  TSwitchLookup &L = SwitchLookup();
  std::lock_guard<std::mutex> Guard(L.Lock);
  L.Clock = std::move(AClock);
  L.Done = false;
}

TSqlLogMode SqlLogMode() {
  const TSwitch Switch = FindSwitch();
  if (!Switch.Present)
    return TSqlLogMode::None;
  TStringList L;
  try {
    L.LoadFromFile(Switch.Path);
  } catch (Exception &) {
    return TSqlLogMode::Last; // present but unreadable: the switch is on
  }
  // Only a line ALLSQL=1 keeps a running log; an empty switch file or another value gives Last,
  // where each statement replaces the one before.
  return L.Values(QStringLiteral("ALLSQL")) == QLatin1String("1") ? TSqlLogMode::All : TSqlLogMode::Last;
}

bool SqlLogActive() { return FindSwitch().Present; }

void WriteSqlLog(const QString &AFileName, const QString &ASql, const TParams &AParams) {
  const TSqlLogMode Mode = SqlLogMode();
  if (Mode == TSqlLogMode::None)
    return;
  QFile F(AFileName);
  QIODevice::OpenMode OpenMode = QIODevice::WriteOnly;
  // The size is tested before the entry is added, so the file can pass CSqlLogMaxSize by one
  // entry; the next statement then starts it afresh.
  if (Mode == TSqlLogMode::All && QFileInfo(AFileName).exists() && QFileInfo(AFileName).size() <= CSqlLogMaxSize)
    OpenMode |= QIODevice::Append;
  else
    OpenMode |= QIODevice::Truncate;
  if (!F.open(OpenMode))
    throw EFCreateError(QStringLiteral("Cannot open %1: %2").arg(AFileName, F.errorString()));
  QString Entry = LogHeaderLine(Now()) + CLineBreak;
  for (const QString &Line : SqlLines(SubstituteParams(ASql, AParams)))
    Entry += Line + CLineBreak;
  Entry += CLineBreak;
  WriteAll(F, Entry);
}

// Unlike WriteSqlLog it does not ask for the mode: each call replaces the file. The statement
// keeps its :NAME places, and the values follow below it, one to a parameter in the order of
// AParams.
void WriteIBSqlLog(const QString &AFileName, const QString &ASql, const TParams &AParams) {
  if (!SqlLogActive())
    return;
  QFile F(AFileName);
  if (!F.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw EFCreateError(QStringLiteral("Cannot open %1: %2").arg(AFileName, F.errorString()));
  QString Text;
  for (const QString &Line : SqlLines(MaskSecretLiterals(ASql)))
    Text += Line + CLineBreak;
  if (AParams.Count() > 0) {
    // Taken from the unmasked ASql with its parameters still in place, since the link between a
    // parameter and its column can be read only there.
    const QSet<QString> Secret = SecretParams(ASql, AParams);
    Text += QStringLiteral("//Parameters") + CLineBreak;
    for (const auto &P : AParams)
      Text += (IsSecretParam(*P, Secret) ? CSecretMask : P->AsString()) + CLineBreak;
  }
  WriteAll(F, Text);
}

} // namespace DkSQLLog
