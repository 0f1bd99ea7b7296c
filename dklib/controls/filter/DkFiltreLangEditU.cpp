/*
 * Builds an SQL fragment from the lines of a multi-choice check list. GetFilterCode gathers values
 * by line index, first from the checked lines, and from all captioned lines only when none is
 * checked and FFilterAllItems is set. BuildCode then writes them as one IN list or as joined
 * conditions, and GetFilterCodeEx reuses that text without its leading AND. No fragment is stored,
 * so each call reflects the current checks and properties.
 */
#include "dklib/controls/filter/DkFiltreLangEditU.h"

#include "dklib/controls/filter/DkFiltreCustomU.h"
#include "dklib/core/data/DkTranslateSQL.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"

using namespace DkFiltre;

namespace {

// An IN list above this many items, or a fragment above this many characters, is left to
// the IS NOT NULL test.
constexpr int CMaxInItems = 1000;
constexpr int CMaxFragment = 3500;

} // namespace

TDkFiltreLangEdit::TDkFiltreLangEdit(TComponent *AOwner, bool AAnimationActive)
    : TDkLangEditBase(AOwner, AAnimationActive) {}

TDkFiltreLangEdit::~TDkFiltreLangEdit() { Destroying(); }

QString TDkFiltreLangEdit::GetTanim() const {
  return DkFiltreTanim(QStringLiteral("Dolmatek TDkFiltreLangEdit"), QStringLiteral("16.02.2010"));
}

// The test sees only the operator set at this moment. A new edit starts with soprIN, so
// DK_SQLOperator must be changed before lngEdCmpAND is accepted.
void TDkFiltreLangEdit::SetDK_SQLCompare(TDkFiltreLangEditSQLCompare AValue) {
  if (AValue == lngEdCmpAND && FSQLOperator == soprIN)
    throw Exception(QStringLiteral("AND operatörü IN ile birlikte kullanılamaz!"));
  FSQLCompare = AValue;
}

void TDkFiltreLangEdit::AfterClearSelection() {
  if (!Trim(FFilterDefaultVal).isEmpty())
    DK_SetCheckedValue(FFilterDefaultVal);
}

void TDkFiltreLangEdit::AfterChecksChanged() {}

QString TDkFiltreLangEdit::BuildCode(const QString &AField, const QStringList &AValues) const {
  const bool Integer = DK_FieldType() == DkEdit::ftInteger;
  auto Literal = [Integer](const QString &AValue) {
    return Integer ? AValue : QLatin1Char('\'') + SQLLiteralText(AValue) + QLatin1Char('\'');
  };
  if (FSQLOperator == soprIN) {
    // "*" stands for a comma of the list.
    QStringList Items;
    // Integer values "1*2" and "5" are joined to "1*2,5" and end as IN(1,2,5).
    for (const QString &V : AValues)
      Items << Literal(V);
    QString List = Items.join(QLatin1Char(','));
    List.replace(QLatin1Char('*'), QLatin1Char(','));
    return QStringLiteral(" AND ") + AField + QStringLiteral(" IN(") + List + QStringLiteral(") ");
  }
  // The values cut at every comma, without their quotes.
  QStringList Conditions;
  // A value may itself be a list: "1,2" and "5" are joined to "1,2,5" and give three conditions.
  // The quotes go because the code below adds its own.
  for (QString V : AValues.join(QLatin1Char(',')).split(QLatin1Char(','))) {
    V.remove(QLatin1Char('\''));
    if (FSQLOperator == soprLIKE) {
      // A typed wildcard is matched as typed.
      const QString E = DkFiltreLikeEscaped(V, DkGenel::dbtFirebird);
      // The ESCAPE clause is added only when escaping changed the text; without it the database
      // would not know '!' as the escape character.
      Conditions << AField + QStringLiteral(" LIKE '%") + SQLLiteralText(E) +
                        (E == V ? QStringLiteral("%'") : QStringLiteral("%' ESCAPE '!'"));
    } else
      Conditions << AField + QLatin1Char('=') + Literal(V);
  }
  // The parentheses hold the OR together: in "X AND F=1 OR F=2" a row with F=2 would pass whatever
  // X says.
  return QStringLiteral(" AND (") +
         Conditions.join(FSQLCompare == lngEdCmpAND ? QStringLiteral(" AND ") : QStringLiteral(" OR ")) +
         QLatin1Char(')');
}

QString TDkFiltreLangEdit::GetFilterCode(const QString &AFieldName, const QString &AFiltreGrubu) const {
  if (FFilterGroup != AFiltreGrubu)
    return QString();
  const QString Field = AFieldName.isEmpty() ? FFieldName : AFieldName;
  if (Trim(Field).isEmpty())
    return QString();
  auto *Self = const_cast<TDkFiltreLangEdit *>(this);
  TStringList &Items = Self->DK_Items();
  TStringList &Values = Self->DK_Values();
  try {
    // 1. The checked values.
    QStringList Checked;
    // Without a check list the code goes on as if nothing were checked. Lines past the end of
    // Values have no value and are left out.
    if (TCheckListBox *L = CheckList())
      for (int I = 0; I < L->Items().Count() && I < Values.Count(); ++I)
        if (L->Checked(I))
          Checked << Values.Get(I);
    if (!Checked.isEmpty())
      return BuildCode(Field, Checked);
    if (!FFilterAllItems)
      return QString();
    // 2. Nothing checked: every value whose item has a caption.
    QStringList All;
    for (int I = 0; I < Values.Count() && I < Items.Count(); ++I)
      if (!Trim(Items.Get(I)).isEmpty())
        All << Values.Get(I);
    if (All.isEmpty())
      return QString();
    const QString Code = BuildCode(Field, All);
    // Items.Count() includes the lines with blank captions; 1000 lines still give the IN list,
    // 1001 the null test. Checked values have returned earlier, since IS NOT NULL would lose the
    // user's selection.
    if ((FSQLOperator == soprIN && Items.Count() > CMaxInItems) || Code.size() > CMaxFragment)
      return QStringLiteral(" AND ") + Field + QStringLiteral(" IS NOT NULL ");
    return Code;
  } catch (const std::exception &) {
    return QString();
  }
}

std::unique_ptr<TDkFilterServiceCriteria> TDkFiltreLangEdit::GetFilterCodeEx(const QString &AFieldName,
                                                                             const QString &AFilterGroup) {
  // mid(4) cuts " AND" and leaves the blank after it; an empty fragment stays empty.
  return DkFiltreSQLKriter(GetFilterCode(AFieldName, AFilterGroup).mid(4),
                           AFieldName.isEmpty() ? FFieldName : AFieldName);
}

// The translator's branch: the items of the check list.
static const bool LangEditTranslationRegistered =
    (DkFiltreRegisterTranslation(QStringLiteral("TDkFiltreLangEdit"), QStringLiteral("DK_Items")), true);
