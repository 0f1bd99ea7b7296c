/*
 * Searches one typed text in the fields checked in a drop-down list and writes the result as an
 * SQL fragment. The lines of FFieldsText, FFieldsName and FCheckList belong together by index, and
 * FieldsChanged reloads the check list when either string list changes. GetFilterCode asks
 * FieldCode for one condition per field, each meant to start with " AND ", then rewrites those
 * joints into OR with ReplaceOutsideLiterals. That rewriting depends on the exact blanks around
 * AND, so the fragments must keep them.
 */
#include "dklib/controls/filter/DkFiltreMultiEditU.h"

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Forms.h"

#include <QFontMetrics>

using namespace DkFiltre;

namespace {

// Replaces AFrom by ATo outside the string literals of an SQL text (the first occurrence
// only when AFirst): the typed values inside the literals stay as typed.
QString ReplaceOutsideLiterals(const QString &S, const QString &AFrom, const QString &ATo, bool AFirst = false) {
  QString R;
  R.reserve(S.size() + 16);
  bool InLiteral = false;
  bool Done = false;
  for (qsizetype I = 0; I < S.size();) {
    if (S[I] == QLatin1Char('\'')) {
      InLiteral = !InLiteral; // a doubled quote closes and opens again
      R += S[I++];
      continue;
    }
    // The match is case-sensitive and includes the blanks of AFrom. Scanning resumes after the
    // replaced piece, so ATo itself is not searched again.
    if (!InLiteral && !Done && QStringView(S).mid(I).startsWith(AFrom)) {
      R += ATo;
      I += AFrom.size();
      Done = AFirst;
      continue;
    }
    R += S[I++];
  }
  return R;
}

} // namespace

TDkFiltreMultiEdit::TDkFiltreMultiEdit(TComponent *AOwner)
    : TDkBtnEdit(AOwner), FFieldsText(std::make_unique<TStringList>()),
      FFieldsName(std::make_unique<TStringList>()), FSQLCode(std::make_unique<TStringList>()) {
  // The popup is owned by this edit and the check list by the popup, so the destructor deletes
  // neither.
  FPopupForm = new TDkPopupForm(this, this);
  FPopupForm->setFont(font());
  FCheckList = new TCheckListBox(FPopupForm);
  FCheckList->SetName(QStringLiteral("CheckList"));
  FCheckList->SetParent(FPopupForm->ContainerWidget());
  FCheckList->SetAlign(alClient);
  // Hooked up last because FieldsChanged uses both the popup and the check list.
  FFieldsText->OnChange = [this](TObject *) { FieldsChanged(); };
  FFieldsName->OnChange = [this](TObject *) { FieldsChanged(); };
}

TDkFiltreMultiEdit::~TDkFiltreMultiEdit() {
  Destroying();
  // The handlers capture this, so they are removed before the members are torn down.
  FFieldsText->OnChange = nullptr;
  FFieldsName->OnChange = nullptr;
}

QString TDkFiltreMultiEdit::GetTanim() const {
  return DkFiltreTanim(QStringLiteral("Dolmatek TDkFiltreMultiEdit"), QStringLiteral("23.11.2012"));
}

QStringList TDkFiltreMultiEdit::CheckedFields() const {
  QStringList R;
  for (int I = 0; I < FCheckList->Items().Count() && I < FFieldsName->Count(); ++I)
    if (FCheckList->Checked(I))
      R << FFieldsName->Get(I);
  return R;
}

QString TDkFiltreMultiEdit::DK_GetCheckedValue() const {
  if (ComponentState().Contains(csDesigning))
    return QString();
  return CheckedFields().join(FValueSep);
}

void TDkFiltreMultiEdit::DK_SetCheckedValue(const QString &AValues) {
  // Names are compared untrimmed: "A, B" looks for "A" and " B". An empty text unchecks every line
  // that has a field name.
  const QStringList Fields = AValues.split(FValueSep);
  for (int I = 0; I < FCheckList->Items().Count(); ++I)
    FCheckList->SetChecked(I, I < FFieldsName->Count() && Fields.contains(FFieldsName->Get(I)));
}

void TDkFiltreMultiEdit::FieldsChanged() {
  if (FPopupForm->isVisible())
    FPopupForm->Close();
  // Must be read before Assign replaces the lines. The names are the current ones, so after a
  // change of DK_FieldsName a checked line stays checked under its new name.
  const QStringList Kept = CheckedFields();
  FCheckList->Items().Assign(FFieldsText.get());
  for (int I = 0; I < FCheckList->Items().Count(); ++I)
    FCheckList->SetChecked(I, I < FFieldsName->Count() && Kept.contains(FFieldsName->Get(I)));
}

void TDkFiltreMultiEdit::ButtonClick() {
  TDkBtnEdit::ButtonClick();
  DropDown();
}

void TDkFiltreMultiEdit::DropDown() {
  // At the lower left corner of the edit, as wide as the widest field (never narrower than
  // the edit) and as high as the fields.
  const QPoint P = mapToGlobal(QPoint(-2, height() - 2));
  const QFontMetrics FM(FCheckList->font());
  int W = 0;
  for (int I = 0; I < FCheckList->Items().Count(); ++I)
    W = std::max(W, FM.horizontalAdvance(FCheckList->Items().Get(I)));
  W = std::max(W + 30, width());
  // Three fields with a font height of 16 give 3 * 16 + 10 = 58 pixels.
  const int H = FCheckList->Items().Count() * FM.height() + 10;
  FPopupForm->ShowAt(QRect(P, QSize(W, H)));
  FCheckList->SetFocus();
}

QString TDkFiltreMultiEdit::FieldCode(const QString &AField, const QString &AText, bool AEngine) const {
  QString C = DkFiltreDegerKodu(AField, AText, FTextSep, DkEdit::FtString, FFilterType, sutYok, DkGenel::dbtFirebird);
  if (C.isEmpty())
    return C;
  const int W = FSQLCode->IndexOfName(AField);
  if (W >= 0) {
    // The wrapper holds the condition at "%V"; the search's own AND stays an AND.
    if (AEngine)
      C = ReplaceOutsideLiterals(C, QStringLiteral(" AND "), QStringLiteral(" AND2 "));
    // The wrapper is put in upper case before the condition goes in, so "%v" works as well and the
    // typed text keeps its case. A wrapper must bring its own leading " AND ", which GetFilterCode
    // later rewrites or cuts off.
    C = UpperCase(FSQLCode->ValueFromIndex(W)).replace(QStringLiteral("%V"), C);
  }
  return C;
}

QString TDkFiltreMultiEdit::GetFilterCode(const QString &AFiltreGrubu) const {
  if (FFilterGroup != AFiltreGrubu)
    return QString();
  const QString T = Trim(text());
  const QStringList Fields = CheckedFields();
  if (T.isEmpty() || Fields.isEmpty())
    return QString();
  if (FFilterStyle == fstNormal) {
    // The text matches in one of the fields.
    QString Part;
    // Only the first AND of each field is a joint between fields. " AND a" and " AND b" become "
    // OR a OR b"; mid(4) drops the first " OR ", leaving " AND (a OR b)".
    for (const QString &F : Fields) {
      const QString C = FieldCode(F, T, false);
      if (!C.isEmpty())
        Part += ReplaceOutsideLiterals(C, QStringLiteral(" AND "), QStringLiteral(" OR "), true);
    }
    return Part.isEmpty() ? QString() : QStringLiteral(" AND (") + Part.mid(4) + QLatin1Char(')');
  }
  // Every word matches in one of the fields.
  QString R;
  // Words are cut at DK_TextSep, a comma by default, not at blanks. "red,blue" gives two groups
  // joined by AND, each trying its word in all checked fields.
  for (const QString &Word : T.split(FTextSep)) {
    if (Trim(Word).isEmpty())
      continue;
    QString Part;
    for (const QString &F : Fields)
      Part += FieldCode(F, Word, true);
    if (Part.isEmpty())
      continue;
    // mid(5) drops the first " AND ", so " AND a AND b" becomes "a OR b". The AND2 marks inside
    // wrappers do not match " AND " and survive this pass; turning them back earlier would make
    // them OR as well.
    Part = ReplaceOutsideLiterals(Part.mid(5), QStringLiteral(" AND "), QStringLiteral(" OR "));
    Part = ReplaceOutsideLiterals(Part, QStringLiteral(" AND2 "), QStringLiteral(" AND "));
    R += QStringLiteral(" AND (") + Part + QLatin1Char(')');
  }
  return R;
}

std::unique_ptr<TDkFilterServiceCriteria> TDkFiltreMultiEdit::GetFilterCodeEx(const QString &AFieldName,
                                                                              const QString &AFilterGroup) {
  // AFieldName only labels the criteria; the fields searched are still the checked ones.
  return DkFiltreSQLKriter(GetFilterCode(AFilterGroup).mid(4), AFieldName);
}

// The translator's branch: the captions of the fields.
static const bool MultiEditTranslationRegistered =
    (DkFiltreRegisterTranslation(QStringLiteral("TDkFiltreMultiEdit"), QStringLiteral("DK_FieldsText")), true);
