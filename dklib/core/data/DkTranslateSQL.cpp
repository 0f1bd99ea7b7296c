#include "dklib/core/data/DkTranslateSQL.h"

#include "dklib/core/general/DkGenelU.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"

#include <QRegularExpression>
#include <QStringList>
#include <vector>

bool gDkTranslateSQL = true;

namespace {

const QString CLineBreak = QStringLiteral("\r\n");

void ReplaceFirst(QString &S, const QString &AFrom, const QString &ATo) {
  const qsizetype P = S.indexOf(AFrom);
  if (P >= 0)
    S.replace(P, AFrom.size(), ATo);
}

// Index of the parenthesis that closes the one at AOpen, counting nested pairs; -1
// when the text ends first.
qsizetype MatchingParen(const QString &S, qsizetype AOpen) {
  int Depth = 0;
  for (qsizetype I = AOpen; I < S.size(); ++I) {
    if (S[I] == QLatin1Char('('))
      ++Depth;
    else if (S[I] == QLatin1Char(')') && --Depth == 0)
      return I;
  }
  return -1;
}

// The text as lines, each with its own line break, so that joining them again gives
// the text back byte for byte (line breaks inside string literals stay as they are).
struct TLines {
  QStringList Text;
  QStringList Breaks;

  explicit TLines(const QString &S) {
    qsizetype Start = 0;
    for (qsizetype I = 0; I < S.size(); ++I) {
      if (S[I] == QLatin1Char('\r') || S[I] == QLatin1Char('\n')) {
        const qsizetype BreakLen =
            (S[I] == QLatin1Char('\r') && I + 1 < S.size() && S[I + 1] == QLatin1Char('\n')) ? 2
                                                                                              : 1;
        Text << S.mid(Start, I - Start);
        Breaks << S.mid(I, BreakLen);
        I += BreakLen - 1;
        Start = I + 1;
      }
    }
    if (Start < S.size()) {
      Text << S.mid(Start);
      Breaks << QString();
    }
  }

  // A new line at AIndex; it ends with the program's line break.
  void Insert(qsizetype AIndex, const QString &ALine) {
    Text.insert(AIndex, ALine);
    Breaks.insert(AIndex, CLineBreak);
  }

  QString Join() const {
    QString R;
    for (qsizetype I = 0; I < Text.size(); ++I)
      R += Text[I] + Breaks[I];
    return R;
  }
};

// ---------------------------------------------------------------------------------------
// Firebird

// GEN_ID(KASA_GEN, 1) -> (SELECT GEN_VALUE FROM SP_GEN_ID('KASA_GEN', 1)).
void FirebirdGeneratorRule(QString &S) {
  static const QString CGen = QStringLiteral("GEN_ID(");
  static const QString CPrefix = QStringLiteral("(SELECT GEN_VALUE FROM SP_");
  qsizetype P = S.indexOf(CGen);
  while (P >= 0) {
    // A call already written through the procedure: this and every later one stay.
    if (P >= 3 && QStringView(S).mid(P - 3, 3) == QLatin1String("SP_"))
      break;
    const qsizetype ArgStart = P + CGen.size();
    const qsizetype Close = MatchingParen(S, ArgStart - 1);
    if (Close < 0) {
      // An unclosed call cannot be rewritten; the server reports it.
      P = S.indexOf(CGen, ArgStart);
      continue;
    }
    // The generator name runs to the first comma of the call; without a step (which
    // SP_GEN_ID allows) it runs to the closing parenthesis.
    qsizetype NameEnd = S.indexOf(QLatin1Char(','), ArgStart);
    if (NameEnd < 0 || NameEnd > Close)
      NameEnd = Close;
    const QString Call = CPrefix + CGen + QLatin1Char('\'') + S.mid(ArgStart, NameEnd - ArgStart) +
                         QLatin1Char('\'') + S.mid(NameEnd, Close - NameEnd) +
                         QStringLiteral("))");
    S.replace(P, Close + 1 - P, Call);
    P = S.indexOf(CGen, P + Call.size());
  }
}

void FirebirdRules(QString &S) {
  static const QRegularExpression CVariableMark(QStringLiteral("#[0-9]GEN_ID\\("));
  S.replace(QStringLiteral("LEFT JOIN1"), QStringLiteral("LEFT JOIN"));
  S.replace(QStringLiteral("!GEN_ID("), QStringLiteral("GEN_ID("));
  // "#3" (or any other digit) chooses an MS SQL Server variable; it means nothing here.
  S.replace(CVariableMark, QStringLiteral("GEN_ID("));
  S.replace(QStringLiteral("GM_FISNOURET("), QStringLiteral("(SELECT FIS_NO FROM FISNO_URET("));
  FirebirdGeneratorRule(S);
}

// ---------------------------------------------------------------------------------------
// MS SQL Server

int MajorVersion(const TDkEngineVersionFunc &AEngineVersion) {
  if (!AEngineVersion)
    return 0;
  bool Ok = false;
  const int V = AEngineVersion().left(2).toInt(&Ok);
  return Ok ? V : 0;
}

// Generator calls in INSERT statements go through variables filled by SP_GEN_ID (or
// through sequences on MS SQL Server 2012 and later).
void InsertGeneratorRule(QString &S, const TDkEngineVersionFunc &AEngineVersion) {
  static const QString CGen = QStringLiteral("GEN_ID(");
  static const QString CRowNumber =
      QStringLiteral("ROW_NUMBER() OVER (ORDER BY (SELECT TOP 1 DATABASE_ID FROM SYS.DATABASES)) + ");
  TLines Lines(S);
  if (!S.startsWith(QLatin1String("DECLARE")))
    Lines.Insert(0, QStringLiteral("DECLARE @GEN_VALUE2 BIGINT,@GEN_VALUE3 BIGINT"));

  // The version is asked for once, and only when a call needs it.
  int Major = -1;
  auto UseSequence = [&]() {
    if (!gDkMSSQLSequence)
      return false;
    if (Major < 0)
      Major = MajorVersion(AEngineVersion);
    return Major > 10;
  };

  for (qsizetype I = Lines.Text.size() - 1; I >= 0; --I) {
    QString Line = Lines.Text[I];
    if (!Trim(Line).startsWith(QLatin1String("INSERT INTO")))
      continue;
    qsizetype LineIndex = I; // moves down as lines are inserted before it
    qsizetype From = 0;
    qsizetype P;
    while ((P = Line.indexOf(CGen, From)) >= 0) {
      const qsizetype ArgStart = P + CGen.size();
      const qsizetype Close = Line.indexOf(QLatin1Char(')'), ArgStart);
      const qsizetype Comma = Line.indexOf(QLatin1Char(','), ArgStart);
      if (Close < 0 || Comma < 0 || Comma > Close) {
        // Not a call of the form GEN_ID(name, step): left to the server.
        From = ArgStart;
        continue;
      }
      const QString Call = Line.mid(P, Close + 1 - P);
      const QString Name = Line.mid(ArgStart, Comma - ArgStart);
      const QString Step = Line.mid(Comma + 1, Close - Comma - 1);
      if (UseSequence()) {
        Line.remove(P, Call.size());
        if (P >= 1 && Line[P - 1] == QLatin1Char('!'))
          Line[P - 1] = QLatin1Char(' ');
        else if (P >= 2 && Line[P - 2] == QLatin1Char('#') &&
                   Line[P - 1].unicode() >= '0' && Line[P - 1].unicode() <= '9') {
          Line[P - 2] = QLatin1Char(' ');
          Line[P - 1] = QLatin1Char(' ');
        }
        const QString Next = QStringLiteral("NEXT VALUE FOR ") + Name;
        Line.insert(P, Next);
        Lines.Insert(I, QStringLiteral("EXECUTE SP_GEN_ID @GEN_NAME=%1, @INCREMENT=0, "
                                       "@GEN_VALUE = @GEN_VALUE2 OUTPUT")
                            .arg(Name));
        ++LineIndex;
        From = P + Next.size();
      } else {
        int N = 2;
        const bool RowFlag = P >= 1 && Line[P - 1] == QLatin1Char('!');
        QString Mark;
        if (RowFlag)
          Mark = QStringLiteral("!");
        else if (P >= 2 && Line[P - 2] == QLatin1Char('#')) {
          const QChar D = Line[P - 1];
          if (D.unicode() < '0' || D.unicode() > '9')
            ConvertError(TConvertKind::Integer, QString(D));
          N = D.unicode() - '0';
          Mark = QStringLiteral("#") + D;
        }
        const QString Variable = QStringLiteral("@GEN_VALUE") + QString::number(N);
        const QString MarkedCall = Mark + Call;
        const qsizetype MarkedAt = P - Mark.size();
        Line.replace(MarkedCall, (RowFlag ? CRowNumber : QString()) + Variable);
        Lines.Insert(I, QStringLiteral("EXECUTE SP_GEN_ID @GEN_NAME=%1,@INCREMENT=%2,@GEN_VALUE=%3 OUTPUT")
                            .arg(Name, Step, Variable));
        ++LineIndex;
        From = MarkedAt;
      }
    }
    Lines.Text[LineIndex] = Line;
  }
  S = Lines.Join();
}

void ExtractRule(QString &S) {
  static const QString CExtract = QStringLiteral("EXTRACT(");
  struct TUnit {
    const char *Name;
    const char *Template;
  };
  static const TUnit CUnits[] = {
      {"DAY", "DAY(%s)"},
      {"MONTH", "MONTH(%s)"},
      {"YEAR", "YEAR(%s)"},
      {"HOUR", "DATEPART(HOUR, %s)"},
      {"WEEKDAY", "DATEPART(WEEKDAY, %s)"},
      {"MINUTE", "DATEPART(MINUTE, %s)"},
      // Further Firebird units.
      {"SECOND", "DATEPART(SECOND, %s)"},
      {"MILLISECOND", "DATEPART(MILLISECOND, %s)"},
      {"WEEK", "DATEPART(ISO_WEEK, %s)"},
      {"YEARDAY", "(DATEPART(DAYOFYEAR, %s) - 1)"},
  };
  qsizetype P = S.indexOf(CExtract);
  while (P >= 0) {
    const qsizetype ArgStart = P + CExtract.size();
    const qsizetype Close = MatchingParen(S, ArgStart - 1);
    const qsizetype From = S.indexOf(QLatin1String("FROM"), ArgStart);
    if (Close < 0 || From < 0 || From > Close) {
      P = S.indexOf(CExtract, ArgStart);
      continue;
    }
    const QString Unit = Trim(S.mid(ArgStart, From - ArgStart)).toUpper();
    const QString Expr = Trim(S.mid(From + 4, Close - From - 4));
    QString Result; // a unit without an MS SQL Server form is dropped
    for (const TUnit &U : CUnits)
      if (Unit == QLatin1String(U.Name)) {
        Result = Format(QString::fromLatin1(U.Template), Expr);
        break;
      }
    S.replace(P, Close + 1 - P, Result);
    P = S.indexOf(CExtract, P + Result.size());
  }
}

// SUBSTRING(ADI FROM 1 FOR 3) -> SUBSTRING(ADI ,1 ,3).
void SubstringRule(QString &S) {
  static const QString CSubstring = QStringLiteral("SUBSTRING(");
  qsizetype P = S.indexOf(CSubstring);
  while (P >= 0) {
    const qsizetype Open = P + CSubstring.size() - 1;
    const qsizetype Close = MatchingParen(S, Open);
    if (Close < 0)
      break;
    qsizetype From = -1;
    for (qsizetype K = Close - 1; K > Open; --K) {
      if (S[K] == QLatin1Char('(') || S[K] == QLatin1Char(')'))
        break;
      if (K + 4 <= Close && QStringView(S).mid(K, 4) == QLatin1String("FROM")) {
        From = K;
        break;
      }
    }
    if (From >= 0) {
      QString Tail = S.mid(From, Close - From);
      ReplaceFirst(Tail, QStringLiteral("FROM "), QStringLiteral(","));
      ReplaceFirst(Tail, QStringLiteral("FOR "), QStringLiteral(","));
      S.replace(From, Close - From, Tail);
    }
    P = S.indexOf(CSubstring, P + 1);
  }
}

// Every string literal becomes an N-literal.
void NLiteralRule(QString &S) {
  bool Open = false;
  int Quotes = 0;
  for (qsizetype I = 0; I + 1 < S.size(); ++I) {
    if (S[I] != QLatin1Char('\''))
      continue;
    if (!Open) {
      Open = true;
      Quotes = 1;
      if (I == 0 || S[I - 1] != QLatin1Char('N')) {
        S.insert(I, QLatin1Char('N'));
        ++I;
      }
    } else {
      ++Quotes;
      if (Quotes % 2 == 0 && S[I + 1] != QLatin1Char('\''))
        Open = false;
    }
  }
}

// GM_FISNOURET(k)) -> @GM_FISNO, with EXECUTE FISNO_URET before the line.
void DocumentNumberRule(QString &S) {
  static const QString CCall = QStringLiteral("GM_FISNOURET(");
  if (!S.contains(QLatin1String("DECLARE @GM_FISNO")))
    S = QStringLiteral("DECLARE @GM_FISNO BIGINT;") + CLineBreak + S;
  TLines Lines(S);
  for (qsizetype I = Lines.Text.size() - 1; I >= 0; --I) {
    QString Line = Lines.Text[I];
    qsizetype LineIndex = I;
    qsizetype From = 0;
    qsizetype P;
    while ((P = Line.indexOf(CCall, From)) >= 0) {
      const qsizetype ArgStart = P + CCall.size();
      const qsizetype Close = MatchingParen(Line, ArgStart - 1);
      if (Close < 0) {
        From = ArgStart;
        continue;
      }
      const QString Arg = Line.mid(ArgStart, Close - ArgStart);
      // The call, its ")" and the extra ")" that closes the Firebird sub-select.
      qsizetype End = Close + 1;
      if (End < Line.size() && Line[End] == QLatin1Char(')'))
        ++End;
      Line.replace(P, End - P, QStringLiteral("@GM_FISNO"));
      Lines.Insert(I, QStringLiteral("EXECUTE FISNO_URET @FISTIPI=%1,@FIS_NO=@GM_FISNO OUTPUT").arg(Arg));
      ++LineIndex;
      From = P;
    }
    Lines.Text[LineIndex] = Line;
  }
  S = Lines.Join();
}

void MSSQLRules(QString &S, const TDkEngineVersionFunc &AEngineVersion) {
  S.remove(QStringLiteral(" FROM RDB$DATABASE"));
  S.replace(QStringLiteral("SAYIYUVARLA("), QStringLiteral("dbo.SAYIYUVARLA1("));
  S.replace(QStringLiteral("TELEFONDUZENLE("), QStringLiteral("dbo.TELEFONDUZENLE1("));
  S.replace(QStringLiteral(" FIRST"), QStringLiteral(" TOP"));
  S.replace(QStringLiteral("LEFT JOIN1"), QStringLiteral("OUTER APPLY"));
  S.replace(QStringLiteral("||"), QStringLiteral("+"));
  S.replace(QStringLiteral("STARTING WITH"), QStringLiteral("LIKE"));
  S.replace(QStringLiteral("ANALIZGUNBUL("), QStringLiteral("dbo.ANALIZGUNBUL1("));
  S.replace(QStringLiteral("ANALIZGUNBULSIRA("), QStringLiteral("dbo.ANALIZGUNBULSIRA1("));
  S.replace(QStringLiteral("MAXMINVAL("), QStringLiteral("dbo.MAXMINVAL1("));
  S.replace(QStringLiteral("ENDECRYPT("), QStringLiteral("dbo.ENDECRYPT1("));
  S.replace(QStringLiteral("NUMARAURET("), QStringLiteral("dbo.NUMARAURET1("));
  ReplaceFirst(S, QStringLiteral("WITH RECURSIVE "), QStringLiteral("WITH "));
  S.replace(QStringLiteral("POSITION("), QStringLiteral("CHARINDEX("));
  if (S.contains(QLatin1String("INSERT INTO")))
    InsertGeneratorRule(S, AEngineVersion);
  if (S.contains(QLatin1String("EXTRACT(")))
    ExtractRule(S);
  SubstringRule(S);
  S.replace(QStringLiteral("PTMP_"), QStringLiteral("##"));
  S.replace(QStringLiteral("EXECUTE PROCEDURE"), QStringLiteral("EXEC"));
  S.replace(QStringLiteral("STRLEN("), QStringLiteral("LEN("));
  S.replace(QStringLiteral("CHAR_LENGTH("), QStringLiteral("LEN("));
  S.replace(QStringLiteral("AS TIMESTAMP)"), QStringLiteral("AS DATETIME)"));
  if (gDkDBIsUnicode) {
    NLiteralRule(S);
    S.replace(QStringLiteral(" VARCHAR("), QStringLiteral(" NVARCHAR("));
  }
  if (S.contains(QLatin1String("GM_FISNOURET")))
    DocumentNumberRule(S);
}

// ---------------------------------------------------------------------------------------
// Dialect markers

struct TMarker {
  const char *Mark;
  const char *Firebird;
  const char *MSSQL;
};

const TMarker CMarkers[] = {
    {"#001", "CAST(CAST(%s AS DATE) AS TIMESTAMP)", "DATEADD(DAY,DATEDIFF(DAY,0,%s),0)"},
    {"#002", "%s", "%s"},
    {"#003", "", ""},
    {"#004", "", "%%"},
    {"#005", "CAST(%s AS TIME)", "CAST(%s AS TIME)"},
};

// Puts a copy of the named fragment "!ddd!NAME ... !ddd" at APlace (or the bare name
// when no such fragment is defined); the definition loses its two delimiters.
void ResolveFragment(QString &S, qsizetype APlace, const QString &ADigits, const QString &AName) {
  const QString Opening = QLatin1Char('!') + ADigits + QLatin1Char('!') + AName;
  const QString Closing = QLatin1Char('!') + ADigits;
  const qsizetype D = S.indexOf(Opening);
  if (D < 0) {
    S.insert(APlace, AName);
    return;
  }
  const qsizetype Body = D + Opening.size();
  const qsizetype C = S.indexOf(Closing, Body);
  // Without its closing delimiter the fragment is empty.
  const QString Fragment = C >= 0 ? S.mid(Body, C - Body) : QString();
  if (C >= 0) {
    S.remove(C, Closing.size());
    if (APlace >= C + Closing.size())
      APlace -= Closing.size();
    else if (APlace > C)
      APlace = C;
  }
  S.remove(D, Opening.size());
  if (APlace >= Body)
    APlace -= Opening.size();
  else if (APlace > D)
    APlace = D;
  S.insert(APlace, Fragment);
}

void MarkerRule(QString &S, const QString &ADriverName) {
  for (const TMarker &M : CMarkers) {
    const QString Mark = QString::fromLatin1(M.Mark);
    qsizetype P;
    while ((P = S.indexOf(Mark)) >= 0) {
      const qsizetype Q = S.indexOf(Mark, P + Mark.size());
      QString Enclosed;
      if (Q >= 0) {
        Enclosed = S.mid(P + Mark.size(), Q - P - Mark.size());
        S.remove(P, Q + Mark.size() - P);
      } else
        S.remove(P, Mark.size());
      if (Enclosed.startsWith(QLatin1Char('#'))) {
        ResolveFragment(S, P, Mark.mid(1), Enclosed.mid(1));
        continue;
      }
      QString Result = Enclosed; // another driver keeps the text as it is
      if (ADriverName == QLatin1String("IB"))
        Result = Format(QString::fromLatin1(M.Firebird), Enclosed);
      else if (ADriverName == QLatin1String("MSSQL"))
        Result = Format(QString::fromLatin1(M.MSSQL), Enclosed);
      S.insert(P, Result);
    }
  }
}

// The texts the rules above (and the query components' own marker steps) look for, or
// enough of them to break them: a literal holding none of them passes every rule as it
// stands. A rule added above adds its text here.
const char *const CRewrittenTexts[] = {
    // markers and named fragments, on both drivers and in TDkIBQuery
    "#00",
    // Firebird
    "LEFT JOIN1", "GEN_ID(", "GM_FISNOURET",
    // MS SQL Server
    " FROM RDB$DATABASE", "SAYIYUVARLA(", "TELEFONDUZENLE(", " FIRST", "||", "STARTING WITH",
    "ANALIZGUNBUL(", "ANALIZGUNBULSIRA(", "MAXMINVAL(", "ENDECRYPT(", "NUMARAURET(",
    "WITH RECURSIVE ", "POSITION(", "INSERT INTO", "EXTRACT(", "SUBSTRING(", "PTMP_",
    "EXECUTE PROCEDURE", "STRLEN(", "CHAR_LENGTH(", "AS TIMESTAMP)", " VARCHAR(",
    "DECLARE @GM_FISNO"};

} // namespace

QString SQLLiteralText(const QString &AValue) {
  static const QString CJoin = QStringLiteral("' || '");
  static const QList<QLatin1String> CTexts = [] {
    QList<QLatin1String> L;
    for (const char *T : CRewrittenTexts)
      L << QLatin1String(T);
    return L;
  }();
  QString R;
  R.reserve(AValue.size() + 8);
  for (qsizetype I = 0; I < AValue.size(); ++I) {
    const QChar C = AValue[I];
    R += C;
    if (C == QLatin1Char('\''))
      R += C;
    // A text that starts here is cut after its first character; the rest is looked at again
    // from the next one, so overlapping texts are cut as well.
    const QStringView Rest = QStringView(AValue).mid(I);
    for (const QLatin1String &T : CTexts)
      if (Rest.startsWith(T)) {
        R += CJoin;
        break;
      }
  }
  return R;
}

QString TranslateSQL(const QString &ADriverName, const QString &ASQL,
                     const TDkEngineVersionFunc &AEngineVersion) {
  if (!gDkTranslateSQL)
    return ASQL;
  QString S = ASQL;
  if (ADriverName == QLatin1String("MSSQL"))
    MSSQLRules(S, AEngineVersion);
  else
    FirebirdRules(S);
  MarkerRule(S, ADriverName);
  return S;
}
