#pragma once
// The filter family: controls of a list form's filter panel, each of which knows the field
// it filters, the operator it applies and the filter group it belongs to, and turns its
// value into one WHERE fragment in the Firebird dialect. Every fragment begins with " AND "
// (only a text edit's own SQL code is taken as written) and a control whose value is empty
// contributes the empty text. The list form appends the fragments to a base statement whose
// WHERE clause holds a condition that always holds; the query component rewrites them for
// MS SQL Server when it opens, the dialect markers ("#004 #004", "#005") included.
//
// This unit holds what the family shares:
// - the operator sets and the criteria object (TDkFilterServiceCriteria) that
//   GetFilterCodeEx hands to its caller, and the interface IDkFilterService that every
//   visual member implements;
// - the value builder of the text edit, combo box and multi-field search edit
//   (DkFiltreDegerKodu);
// - the process-wide lists of characters to ignore ("SQLWildCard.Ini", one entry a line;
//   every entry found in a typed value becomes "_") and to match ("SQLWildCard2.Ini", one
//   group of comma-separated members a line; MS SQL Server LIKE values only);
// - TDkFiltreCustom, the non-visual member: its FilterEvent writes the fragment.
//
// Typed values never reach the SQL text as they stand: string values go through the
// quote-safe literal routine of the SQL translation (SQLLiteralText), integer pieces that
// are no integers are dropped.
#include "dklib/controls/DkEditU.h"
#include "dklib/core/general/DkGenelU.h"
#include "platform/rtl/Classes.h"
#include "platform/vcl/Component.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace DkFiltre {
// Operators of the text edit, combo box and multi-field search edit: equal, less, greater,
// not equal, less or equal, greater or equal, starts with, does not start with, contains,
// does not contain, is null, is not null, null or empty, a ready SQL condition.
enum TFilterType {
  ftEsit,
  ftKucuk,
  ftBuyuk,
  ftEsitDegil,
  ftKucukEsit,
  ftBuyukEsit,
  ftLike1,
  ftNotLike1,
  ftLike2,
  ftNotLike2,
  ftIsNull,
  ftIsNotNull,
  ftEmpty,
  ftSQLCode
};
// Operators of the date, time and number edits and of the value combo (empty: null or zero).
enum TDateFilterType {
  dftEsit,
  dftKucuk,
  dftBuyuk,
  dftEsitDegil,
  dftKucukEsit,
  dftBuyukEsit,
  dftIsNull,
  dftIsNotNull,
  dftEmpty
};
// Whether a blank follows each string condition (sutSART, sutVTSART) or not.
enum TDKFSQLUpperType { sutYok, sutVT, sutSART, sutVTSART };
// The operator of the criteria objects.
enum TDkFilterServiceCompOperator {
  dfcoEqual,
  dfcoGreater,
  dfcoLess,
  dfcoGreaterAndEqual,
  dfcoLessAndEqual,
  dfcoNotEqual,
  dfcoLike1,
  dfcoNotLike1,
  dfcoLike2,
  dfcoNotLike2,
  dfcoIsNull,
  dfcoIsNotNull,
  dfcoEmpty,
  dfcoSQLCode
};

// The criteria operator of a filter type (by meaning: ftKucuk is dfcoLess).
TDkFilterServiceCompOperator CompOperatorOf(TFilterType AType);
// The filter type of a value-combo operator (the six comparisons and the three null tests).
TFilterType FilterTypeOf(TDateFilterType AType);
} // namespace DkFiltre

// A filter control's value as criteria: owned and freed by whoever receives it.
struct TDkFilterServiceCriteria {
  QString FieldName;
  DkFiltre::TDkFilterServiceCompOperator CompOperator = DkFiltre::dfcoEqual;
  QStringList Values;
};

// Implemented by every visual filter control. The component is never freed through it.
class IDkFilterService {
public:
  // {3841D802-C5BD-4B4E-8B74-DAA0D20D11DE}
  static constexpr const char *IID = "{3841D802-C5BD-4B4E-8B74-DAA0D20D11DE}";
  // The control's value as criteria, or none when its group is not AFilterGroup, its field
  // is blank or it has no value. An empty AFieldName means the control's own field.
  virtual std::unique_ptr<TDkFilterServiceCriteria> GetFilterCodeEx(const QString &AFieldName,
                                                                     const QString &AFilterGroup) = 0;

protected:
  ~IDkFilterService() = default;
};

// The characters to ignore: one entry a line; created empty, filled at company sign-in.
TStringList &DkFiltreSQLWildCard();
// The characters to match: one group a line, members separated by commas.
TStringList &DkFiltreSQLWildCard2();

// A typed text for a LIKE pattern that matches it as typed: its wildcards "%" and "_" (on
// MS SQL Server also "[") and the escape character "!" itself stand after "!"; the pattern
// is followed by ESCAPE '!' (the filter edits add it to a value that holds one of them).
QString DkFiltreLikeEscaped(const QString &AText, DkGenel::TDatabaseType ADatabaseType);

// True when the whole text converts to a floating-point number.
bool SayiMi(const QString &AText);

// The value builder: the fragment for AText cut at ASeparator (pieces trimmed, empty ones
// dropped), " AND (c1 OR c2 ...)" for several pieces (AND for the negative operators), "" for
// a blank field or no piece. The null tests and ftEmpty do not look at the text. String
// values have the characters to ignore replaced by "_" and, for MS SQL Server LIKE values,
// the groups of characters to match written as classes.
QString DkFiltreDegerKodu(const QString &AField, const QString &AText, QChar ASeparator,
                          DkEdit::TDkFFieldType AFieldType, DkFiltre::TFilterType AFilterType,
                          DkFiltre::TDKFSQLUpperType AUpperType, DkGenel::TDatabaseType ADatabaseType);
// The condition of one piece (no " AND "); "" when the piece gives none.
QString DkFiltreParcaKodu(const QString &AField, const QString &APiece, DkEdit::TDkFFieldType AFieldType,
                          DkFiltre::TFilterType AFilterType, DkFiltre::TDKFSQLUpperType AUpperType,
                          DkGenel::TDatabaseType ADatabaseType);

// Criteria from a field, a text cut at ASeparator (blank pieces dropped, the others kept
// untrimmed) and an operator; none for a blank field or no piece (the null tests make one
// without values).
std::unique_ptr<TDkFilterServiceCriteria> DkFiltreKriter(const QString &AField, const QString &AText,
                                                         QChar ASeparator, DkFiltre::TFilterType AFilterType);
// Criteria of a ready SQL condition on AField (its lines are the values); none for a blank
// condition.
std::unique_ptr<TDkFilterServiceCriteria> DkFiltreSQLKriter(const QString &ACondition,
                                                            const QString &AField = QString());

// " AND " + a ready condition; "" for a blank one.
QString DkFiltreHazirKod(const QString &ACondition);

// Registers the form translator's branch of a filter class: the lines of its string-list
// property APropName (putting the originals back writes the property again).
void DkFiltreRegisterTranslation(const QString &AClassName, const QString &APropName);

// The field, the filter group and the customisation mark of the controls that filter one
// field (published by the control with the two macros below).
class TDkFiltreAlani {
public:
  const QString &F_FieldName() const { return FFieldName; }
  void SetF_FieldName(const QString &AValue) { FFieldName = AValue; }
  const QString &F_FiltreGrubu() const { return FFiltreGrubu; }
  void SetF_FiltreGrubu(const QString &AValue) { FFiltreGrubu = AValue; }
  // The user's filter customisation may change the control's operator.
  bool F_Customized() const { return FCustomized; }
  void SetF_Customized(bool AValue) { FCustomized = AValue; }

protected:
  ~TDkFiltreAlani() = default;
  // AFieldName, or the control's own field when it is empty.
  QString FieldOf(const QString &AFieldName) const { return AFieldName.isEmpty() ? FFieldName : AFieldName; }

  QString FFieldName;
  QString FFiltreGrubu;
  bool FCustomized = false;
};

#define DKFILTRE_FIELD_PROPERTIES                                                                \
  Q_PROPERTY(QString F_FieldName READ F_FieldName WRITE SetF_FieldName)                          \
  Q_PROPERTY(QString F_FiltreGrubu READ F_FiltreGrubu WRITE SetF_FiltreGrubu)
#define DKFILTRE_CUSTOMIZED_PROPERTY Q_PROPERTY(bool F_Customized READ F_Customized WRITE SetF_Customized)

// The three-line identification of a filter class.
QString DkFiltreTanim(const QString &AFirstLine, const QString &ADate);

// The non-visual filter: the form's own code writes the fragment of a group.
using TGetSqlEvent = std::function<void(const QString &AFiltreGrubu, QString &AResult)>;

class TDkFiltreCustom : public TComponent {
public:
  explicit TDkFiltreCustom(TComponent *AOwner = nullptr);
  QString ClassName() const override { return QStringLiteral("TDkFiltreCustom"); }
  // What FilterEvent leaves in the result (which starts empty); "" without an event.
  QString GetFilterCode(const QString &AFiltreGrubu);
  TGetSqlEvent FilterEvent;
};
