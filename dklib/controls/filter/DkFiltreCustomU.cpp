#include "dklib/controls/filter/DkFiltreCustomU.h"

#include "dklib/core/data/DkTranslateSQL.h"
#include "dklib/core/general/FileSearchU.h"
#include "platform/rtl/SysUtils.h"

#include <QRegularExpression>

using namespace DkFiltre;

namespace {

const QString AuthorName = QStringLiteral("Dolmatek Yazılım");

// Condition templates of string values by filter type 0 to 12: [|v1|] the field, [|v2|]
// the value, [|v3|] a prefix, [|v4|] a suffix. "#004 #004" is the query component's marker
// 4 around one blank: nothing on Firebird, "%" on MS SQL Server. A LIKE value with a typed
// wildcard has it after the escape character (DkFiltreLikeEscaped) and ESCAPE after [|v4|].
const char *const CStringTemplates[] = {
    "[|v1|]=[|v3|]'[|v2|]'[|v4|]",
    "[|v1|]<[|v3|]'[|v2|]'[|v4|]",
    "[|v1|]>[|v3|]'[|v2|]'[|v4|]",
    "[|v1|]<>[|v3|]'[|v2|]'[|v4|]",
    "[|v1|]<=[|v3|]'[|v2|]'[|v4|]",
    "[|v1|]>=[|v3|]'[|v2|]'[|v4|]",
    "[|v1|] LIKE [|v3|]'[|v2|]%#004 #004'[|v4|]",
    "([|v1|] NOT STARTING WITH [|v3|]'[|v2|]#004 #004'[|v4|] OR [|v1|] IS NULL)",
    "[|v1|] LIKE [|v3|]'%[|v2|]%'[|v4|]",
    "([|v1|] NOT LIKE [|v3|]'%[|v2|]%'[|v4|] OR [|v1|] IS NULL)",
    "[|v1|] IS NULL",
    "[|v1|] IS NOT NULL",
    "COALESCE([|v1|],'') = ''",
};

// Condition patterns of integer values by filter type 0 to 11 (field, value).
const char *const CIntegerPatterns[] = {
    "%1=%2",      "%1<%2",          "%1>%2",      "%1<>%2",         "%1<=%2",        "%1>=%2",
    "%1 LIKE %2", "%1 NOT LIKE %2", "%1 LIKE %2", "%1 NOT LIKE %2", "%1 IS NULL", "%1 IS NOT NULL",
};

bool IsLikeType(TFilterType AType) {
  return AType == ftLike1 || AType == ftNotLike1 || AType == ftLike2 || AType == ftNotLike2;
}

// The escape character of LIKE values; the characters it stands before.
constexpr char16_t CLikeEscape = u'!';
bool IsLikeSpecial(QChar C, DkGenel::TDatabaseType ADatabaseType) {
  return C == QChar(CLikeEscape) || C == QLatin1Char('%') || C == QLatin1Char('_') ||
         (C == QLatin1Char('[') && ADatabaseType == DkGenel::dbtSQLServer);
}

// Whether a LIKE value of the type needs its escape: it holds a wildcard as typed (a value
// of NOT STARTING WITH has none).
bool LikeEscapes(const QString &APiece, TFilterType AFilterType, DkGenel::TDatabaseType ADatabaseType) {
  return IsLikeType(AFilterType) && AFilterType != ftNotLike1 &&
         std::any_of(APiece.begin(), APiece.end(), [ADatabaseType](QChar C) { return IsLikeSpecial(C, ADatabaseType); });
}

bool IsNullType(TFilterType AType) { return AType == ftIsNull || AType == ftIsNotNull || AType == ftEmpty; }

// The pieces of a text between separators, trimmed, blank ones dropped.
QStringList TrimmedPieces(const QString &AText, QChar ASeparator) {
  QStringList R;
  for (const QString &P : AText.split(ASeparator)) {
    const QString T = Trim(P);
    if (!T.isEmpty())
      R << T;
  }
  return R;
}

// The characters to ignore become "_"; on MS SQL Server a LIKE value gets the groups of
// characters to match as classes ("i" -> "[i,ı,İ,I]"). The groups are put in through
// placeholders, so that a class put in is not rewritten by a later group.
QString PrepareStringPiece(QString APiece, TFilterType AFilterType, DkGenel::TDatabaseType ADatabaseType) {
  // What the user typed is matched as typed: "%" and "_" of a LIKE value are no wildcards.
  if (LikeEscapes(APiece, AFilterType, ADatabaseType))
    APiece = DkFiltreLikeEscaped(APiece, ADatabaseType);
  const TStringList &Ignore = DkFiltreSQLWildCard();
  for (int I = 0; I < Ignore.Count(); ++I)
    if (!Ignore.Get(I).isEmpty())
      APiece.replace(Ignore.Get(I), QStringLiteral("_"));
  if (ADatabaseType != DkGenel::dbtSQLServer || !IsLikeType(AFilterType))
    return APiece;
  const TStringList &Groups = DkFiltreSQLWildCard2();
  const int N = std::min(Groups.Count(), 0x18FF);
  auto Placeholder = [](int AIndex) { return QChar(char16_t(0xE000 + AIndex)); };
  for (int I = 0; I < N; ++I)
    for (const QString &Member : Groups.Get(I).split(QLatin1Char(',')))
      if (!Member.isEmpty())
        APiece.replace(Member, QString(Placeholder(I)));
  for (int I = 0; I < N; ++I)
    APiece.replace(Placeholder(I), QLatin1Char('[') + Groups.Get(I) + QLatin1Char(']'));
  return APiece;
}

} // namespace

// --- Operators.

TDkFilterServiceCompOperator DkFiltre::CompOperatorOf(TFilterType AType) {
  switch (AType) {
  case ftEsit: return dfcoEqual;
  case ftKucuk: return dfcoLess;
  case ftBuyuk: return dfcoGreater;
  case ftEsitDegil: return dfcoNotEqual;
  case ftKucukEsit: return dfcoLessAndEqual;
  case ftBuyukEsit: return dfcoGreaterAndEqual;
  case ftLike1: return dfcoLike1;
  case ftNotLike1: return dfcoNotLike1;
  case ftLike2: return dfcoLike2;
  case ftNotLike2: return dfcoNotLike2;
  case ftIsNull: return dfcoIsNull;
  case ftIsNotNull: return dfcoIsNotNull;
  case ftEmpty: return dfcoEmpty;
  case ftSQLCode: return dfcoSQLCode;
  }
  return dfcoSQLCode;
}

TFilterType DkFiltre::FilterTypeOf(TDateFilterType AType) {
  switch (AType) {
  case dftEsit: return ftEsit;
  case dftKucuk: return ftKucuk;
  case dftBuyuk: return ftBuyuk;
  case dftEsitDegil: return ftEsitDegil;
  case dftKucukEsit: return ftKucukEsit;
  case dftBuyukEsit: return ftBuyukEsit;
  case dftIsNull: return ftIsNull;
  case dftIsNotNull: return ftIsNotNull;
  case dftEmpty: return ftEmpty;
  }
  return ftEsit;
}

// --- Shared lists and helpers.

TStringList &DkFiltreSQLWildCard() {
  static TStringList L;
  return L;
}

TStringList &DkFiltreSQLWildCard2() {
  static TStringList L;
  return L;
}

QString DkFiltreLikeEscaped(const QString &AText, DkGenel::TDatabaseType ADatabaseType) {
  QString R;
  R.reserve(AText.size());
  for (QChar C : AText) {
    if (IsLikeSpecial(C, ADatabaseType))
      R += QChar(CLikeEscape);
    R += C;
  }
  return R;
}

bool SayiMi(const QString &AText) {
  double D;
  return TryStrToFloat(AText, D);
}

QString DkFiltreHazirKod(const QString &ACondition) {
  return Trim(ACondition).isEmpty() ? QString() : QStringLiteral(" AND ") + ACondition;
}

void DkFiltreRegisterTranslation(const QString &AClassName, const QString &APropName) {
  TTrsClassHandler H;
  H.Translate = [APropName](TComponent *C, const TTrsContext &Ctx) {
    if (Ctx.TurkceOnly || !Ctx.Translator)
      return false;
    Ctx.Translator->TranslateStringsProp(C->QtObject(), APropName, Ctx.Recorder);
    return true;
  };
  TFileSearch::RegisterClassHandler(AClassName, H);
}

QString DkFiltreTanim(const QString &AFirstLine, const QString &ADate) {
  return AFirstLine + QLatin1Char('\n') + AuthorName + QLatin1Char('\n') + ADate;
}

// --- The value builder.

QString DkFiltreParcaKodu(const QString &AField, const QString &APiece, DkEdit::TDkFFieldType AFieldType,
                          TFilterType AFilterType, TDKFSQLUpperType AUpperType,
                          DkGenel::TDatabaseType ADatabaseType) {
  if (AFieldType == DkEdit::ftInteger) {
    // 1. Integer fields: only an integer literal is written.
    if (AFilterType > ftIsNotNull)
      return QString();
    qint64 N;
    if (!TryStrToInt64(APiece, N))
      return QString();
    const QString Number = QString::number(N);
    QString Value = Number;
    if (AFilterType == ftLike1 || AFilterType == ftNotLike1)
      Value = QuotedStr(Number + QLatin1Char('%'));
    else if (AFilterType == ftLike2 || AFilterType == ftNotLike2)
      Value = QuotedStr(QLatin1Char('%') + Number + QLatin1Char('%'));
    return QString::fromLatin1(CIntegerPatterns[AFilterType]).arg(AField, Value);
  }
  // 2. String fields: the value stands in a literal of the type's template.
  if (AFilterType > ftEmpty)
    return QString();
  const QString Value = SQLLiteralText(PrepareStringPiece(APiece, AFilterType, ADatabaseType));
  QString R = QString::fromLatin1(CStringTemplates[AFilterType]);
  R.replace(QStringLiteral("[|v1|]"), AField);
  R.replace(QStringLiteral("[|v3|]"), QString());
  R.replace(QStringLiteral("[|v4|]"),
            (AUpperType == sutSART || AUpperType == sutVTSART ? QStringLiteral(" ") : QString()) +
                (LikeEscapes(APiece, AFilterType, ADatabaseType) ? QStringLiteral(" ESCAPE '!'") : QString()));
  // The value last: a typed "[|v4|]" stays as typed.
  R.replace(QStringLiteral("[|v2|]"), Value);
  return R;
}

QString DkFiltreDegerKodu(const QString &AField, const QString &AText, QChar ASeparator,
                          DkEdit::TDkFFieldType AFieldType, TFilterType AFilterType, TDKFSQLUpperType AUpperType,
                          DkGenel::TDatabaseType ADatabaseType) {
  if (Trim(AField).isEmpty())
    return QString();
  if (IsNullType(AFilterType)) {
    QString R = QString::fromLatin1(CStringTemplates[AFilterType]);
    R.replace(QStringLiteral("[|v1|]"), AField);
    return QStringLiteral(" AND ") + R;
  }
  QStringList Conditions;
  for (const QString &Piece : TrimmedPieces(AText, ASeparator)) {
    const QString C = DkFiltreParcaKodu(AField, Piece, AFieldType, AFilterType, AUpperType, ADatabaseType);
    if (!C.isEmpty())
      Conditions << C;
  }
  if (Conditions.isEmpty())
    return QString();
  if (Conditions.size() == 1)
    return QStringLiteral(" AND ") + Conditions.first();
  const bool Negative = AFilterType == ftEsitDegil || AFilterType == ftNotLike1 || AFilterType == ftNotLike2;
  return QStringLiteral(" AND (") + Conditions.join(Negative ? QStringLiteral(" AND ") : QStringLiteral(" OR ")) +
         QLatin1Char(')');
}

// --- Criteria.

std::unique_ptr<TDkFilterServiceCriteria> DkFiltreKriter(const QString &AField, const QString &AText,
                                                         QChar ASeparator, TFilterType AFilterType) {
  if (Trim(AField).isEmpty())
    return nullptr;
  auto R = std::make_unique<TDkFilterServiceCriteria>();
  R->FieldName = AField;
  R->CompOperator = CompOperatorOf(AFilterType);
  if (AFilterType == ftIsNull || AFilterType == ftIsNotNull)
    return R;
  for (const QString &P : AText.split(ASeparator))
    if (!Trim(P).isEmpty())
      R->Values << P;
  if (R->Values.isEmpty())
    return nullptr;
  return R;
}

std::unique_ptr<TDkFilterServiceCriteria> DkFiltreSQLKriter(const QString &ACondition, const QString &AField) {
  static const QRegularExpression CLineBreak(QStringLiteral("\r\n|\r|\n"));
  QStringList Lines = ACondition.split(CLineBreak);
  if (!Lines.isEmpty() && Lines.last().isEmpty())
    Lines.removeLast();
  if (Trim(ACondition).isEmpty() || Lines.isEmpty())
    return nullptr;
  auto R = std::make_unique<TDkFilterServiceCriteria>();
  R->FieldName = AField;
  R->CompOperator = dfcoSQLCode;
  R->Values = Lines;
  return R;
}

// --- TDkFiltreCustom.

TDkFiltreCustom::TDkFiltreCustom(TComponent *AOwner) : TComponent(AOwner) {}

QString TDkFiltreCustom::GetFilterCode(const QString &AFiltreGrubu) {
  QString R;
  if (FilterEvent)
    FilterEvent(AFiltreGrubu, R);
  return R;
}
