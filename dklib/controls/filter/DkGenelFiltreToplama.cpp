// The filter panel of a list form turned into SQL: the fragment of each filter control of
// a group, collected in the form's order; the panel's reset; sample values for trying a
// form; and the two rights that show or hide the record-audit columns and the database
// operations of a list form.
#include "dklib/core/general/DkGenelU.h"

#include "dklib/controls/filter/DkFiltreCalcEditU.h"
#include "dklib/controls/filter/DkFiltreCheckBoxU.h"
#include "dklib/controls/filter/DkFiltreComboBoxU.h"
#include "dklib/controls/filter/DkFiltreCustomU.h"
#include "dklib/controls/filter/DkFiltreDateEditU.h"
#include "dklib/controls/filter/DkFiltreEditU.h"
#include "dklib/controls/filter/DkFiltreLangComboU.h"
#include "dklib/controls/filter/DkFiltreLangEditU.h"
#include "dklib/controls/filter/DkFiltreMultiEditU.h"
#include "dklib/controls/filter/DkFiltreRadioGroupU.h"
#include "dklib/controls/filter/DkFiltreTimeEditU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/data/DkIBQueryU.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Forms.h"
#include "platform/vcl/TypInfo.h"

#include <QRandomGenerator>

namespace {

// The filter group of a control (AHas false for a component that has none).
QString GroupOf(TComponent *C, bool &AHas) {
  // Assumes a group until the end; only a component that matches no branch turns the flag off. An
  // empty group name with the flag on therefore still means a filter control, which TakesPart
  // tells apart from a component without a group.
  AHas = true;
  if (auto *E = dynamic_cast<TDkFiltreLangEdit *>(C))
    return E->DK_FilterGroup();
  if (auto *E = dynamic_cast<TDkFiltreMultiEdit *>(C))
    return E->DK_FilterGroup();
  if (auto *G = dynamic_cast<TDKRXDBGrid *>(C))
    return G->F_FilterGroup();
  if (auto *F = dynamic_cast<TDkFiltreAlani *>(C)) // the controls that filter one field
    return F->F_FiltreGrubu();
  if (auto *E = dynamic_cast<TDkFiltreRadioGroup *>(C))
    return E->F_FiltreGrubu();
  if (auto *E = dynamic_cast<TDkFiltreCheckBox *>(C))
    return E->F_FiltreGrubu();
  // Another control with the published group property.
  if (dynamic_cast<TControl *>(C) && IsPublishedProp(C, QStringLiteral("F_FiltreGrubu")))
    return GetPropValue(C, QStringLiteral("F_FiltreGrubu")).toString();
  AHas = false;
  return QString();
}

// Whether the component takes part in the collection of the group.
bool TakesPart(TComponent *C, const QString &AGroup) {
  // The typeid test matches the exact class, so such a control joins whatever group is asked for,
  // and receives the group name in CompFiltreKodu. A class derived from it goes on to the group
  // test below.
  if (C && typeid(*C) == typeid(TDkFiltreCustom))
    return true;
  bool Has = false;
  const QString G = GroupOf(C, Has);
  if (!Has)
    return false;
  // A blank group takes in every control that has a group property; otherwise the names must be
  // equal, case included, so "A" does not select "a".
  return AGroup.trimmed().isEmpty() || G == AGroup;
}

// The first cast that fits decides, so a class derived from an earlier one is reset by that
// earlier branch. A component that fits none is left as it is.
void ResetControl(TComponent *C) {
  if (auto *E = dynamic_cast<TDkFiltreEdit *>(C)) {
    E->SetText(QString());
  } else if (auto *M = dynamic_cast<TDkFiltreMultiEdit *>(C)) {
    M->SetText(QString());
  } else if (auto *Cb = dynamic_cast<TDkFiltreComboBox *>(C)) {
    if (Cb->Style() == csDropDown)
      Cb->SetText(QStringLiteral(" "));
    else
      Cb->SetItemIndex(0);
  } else if (auto *R = dynamic_cast<TDkFiltreRadioGroup *>(C)) {
    // A default of -1 is handed on like an item number, while anything lower, such as -2, leaves
    // the present choice untouched.
    if (R->F_DefaultIndex() >= -1)
      R->SetItemIndex(R->F_DefaultIndex());
  } else if (auto *K = dynamic_cast<TDkFiltreCheckBox *>(C)) {
    K->SetChecked(K->F_DefaultState());
  } else if (auto *D = dynamic_cast<TDkFiltreDateEdit *>(C)) {
    D->SetDate(0);
  } else if (auto *T = dynamic_cast<TDkFiltreTimeEdit *>(C)) {
    T->SetTime(1.0);
  } else if (auto *N = dynamic_cast<TDkFiltreCalcEdit *>(C)) {
    N->SetValue(0);
  } else if (auto *V = dynamic_cast<TDkFiltreLangCombo *>(C)) {
    // A preset index above zero is restored, for example 3; zero and negative presets both select
    // item 0.
    V->SetItemIndex(V->F_ItemIndex() > 0 ? V->F_ItemIndex() : 0);
  } else if (auto *L = dynamic_cast<TDkFiltreLangEdit *>(C)) {
    // Unchecks every item; the edit checks its default value again.
    L->DK_CheckClearSelection();
  }
}

// Applies two separate rights: Yetki_KaydDegs governs the tab and the audit columns,
// Yetki_VT_Islem the three named controls. Either pointer may be null. Columns are only taken away
// here, so calling it again after the right is granted does not bring them back.
void AuditColumns(TDkGenelCmp &AGenel, TTabSheet *ATabSheet, TDKRXDBGrid *AGrid, bool ARemove) {
  static const char *Audit[] = {"KAYDEDEN", "KAYIT_TARIHI", "DEGISTIREN", "DEGISTIRME_TARIHI"};
  if (ATabSheet)
    ATabSheet->SetTabVisible(AGenel.Yetki_KaydDegs);
  // Runs from the last column down because deleting shifts the later ones. If column 2 of 0..4
  // goes, the old 3 and 4 become 2 and 3, which have already been examined.
  if (!AGenel.Yetki_KaydDegs && AGrid)
    for (int I = AGrid->Columns().Count() - 1; I >= 0; --I) {
      const QString F = AGrid->Columns().Items(I)->FieldName();
      for (const char *A : Audit)
        if (F.compare(QLatin1String(A), Qt::CaseInsensitive) == 0) {
          if (ARemove)
            AGrid->Columns().Delete(I);
          else
            AGrid->Columns().Items(I)->SetVisible(false);
          break;
        }
    }
  // The form is reached through the tab sheet, so without one the database controls below keep
  // their visibility.
  if (!ATabSheet)
    return;
  TComponent *Form = ATabSheet->ParentForm();
  if (!Form)
    Form = ATabSheet->Owner();
  if (!Form)
    return;
  // The controls are looked up by name; a name that is absent or belongs to something other than a
  // control is skipped.
  for (const char *Name : {"CheckSHOWDELETE", "DkBtnYET1", "DkBtnYET2"})
    if (auto *C = dynamic_cast<TControl *>(TDkGenelCmp::FindComponent(Form, QLatin1String(Name))))
      C->SetVisible(AGenel.Yetki_VT_Islem);
}

} // namespace

// Hands the group on to the control's own code builder, so the control has a say in whether the
// group concerns it. Null and components of other kinds give an empty string. The first matching
// cast wins, which matters when a class derives from one tested earlier.
QString TDkGenelCmp::CompFiltreKodu(TComponent *AComp, const QString &AFiltreGrubu) {
  if (!AComp)
    return QString();
  if (auto *E = dynamic_cast<TDkFiltreEdit *>(AComp)) // the button edit too
    return E->GetFilterCode(QString(), AFiltreGrubu);
  if (auto *E = dynamic_cast<TDkFiltreComboBox *>(AComp))
    return E->GetFilterCode(QString(), AFiltreGrubu);
  if (auto *E = dynamic_cast<TDkFiltreRadioGroup *>(AComp))
    return E->GetFilterCode(AFiltreGrubu);
  if (auto *E = dynamic_cast<TDkFiltreCheckBox *>(AComp))
    return E->GetFilterCode(AFiltreGrubu);
  if (auto *E = dynamic_cast<TDkFiltreDateEdit *>(AComp))
    return E->GetFilterCode(QString(), AFiltreGrubu);
  if (auto *E = dynamic_cast<TDkFiltreCalcEdit *>(AComp))
    return E->GetFilterCode(QString(), AFiltreGrubu);
  if (auto *E = dynamic_cast<TDkFiltreLangCombo *>(AComp))
    return E->GetFilterCode(QString(), AFiltreGrubu);
  if (auto *E = dynamic_cast<TDkFiltreTimeEdit *>(AComp))
    return E->GetFilterCode(QString(), AFiltreGrubu);
  if (auto *E = dynamic_cast<TDkFiltreLangEdit *>(AComp))
    return E->GetFilterCode(QString(), AFiltreGrubu);
  if (auto *E = dynamic_cast<TDkFiltreMultiEdit *>(AComp))
    return E->GetFilterCode(AFiltreGrubu);
  if (auto *E = dynamic_cast<TDkFiltreCustom *>(AComp))
    return E->GetFilterCode(AFiltreGrubu);
  if (auto *G = dynamic_cast<TDKRXDBGrid *>(AComp))
    return G->GetSelectedFilterCode(AFiltreGrubu);
  return QString();
}

// Works in two modes. Without a dataset the fragments come back as one text; with one they are
// appended to its SQL and the result is empty. The caller must therefore put the start of the
// statement into the query first, and a second call appends the fragments again.
QString TDkGenelCmp::FFormSQLKodAktar(TDataSet *Ds, TComponent *Form, const QString &FiltreGrubu) {
  TStringList List;
  TStrings *Target = &List;
  if (auto *Q = dynamic_cast<TDkAdQuery *>(Ds))
    Target = Q->SQL();
  else if (auto *IB = dynamic_cast<TDkIBQuery *>(Ds))
    Target = IB->SQL();
  else if (Ds)
    Target = nullptr; // fragments of a dataset of another kind are dropped
  if (!Form)
    return QString();
  WalkComponents(Form, [&](TComponent *C) {
    if (!TakesPart(C, FiltreGrubu))
      return;
    // Blank fragments are left out, so a control without a condition adds no empty line.
    const QString Code = CompFiltreKodu(C, FiltreGrubu);
    if (!Code.trimmed().isEmpty() && Target)
      Target->Add(Code);
  });
  if (Ds)
    return QString();
  // Each fragment ends with a line break, the last one too: "X" and "Y" become "X\r\nY\r\n".
  QString Result;
  for (int I = 0; I < List.Count(); ++I)
    Result += List.Get(I) + QStringLiteral("\r\n");
  return Result;
}

// Uses the same membership test as the collection, so a group is reset by the name it is collected
// by. Disabled controls keep their values, and grids are passed over although their selection can
// contribute a fragment.
void TDkGenelCmp::FFormTemizle(TComponent *Form, const QString &FiltreGrubu) {
  if (!Form)
    return;
  WalkComponents(Form, [&](TComponent *C) {
    auto *Ctl = dynamic_cast<TControl *>(C);
    if (!Ctl || !Ctl->Enabled() || dynamic_cast<TDKRXDBGrid *>(C) || !TakesPart(C, FiltreGrubu))
      return;
    ResetControl(C);
  });
}

// A null control or a class that does not publish the property counts as not customized.
bool TDkGenelCmp::DkFiltreCompCustomized(TComponent *Control) {
  if (!Control || !IsPublishedProp(Control, QStringLiteral("F_Customized")))
    return false;
  return GetPropValue(Control, QStringLiteral("F_Customized")).toBool();
}

// Hides the audit columns but keeps them in the grid, where code can still find them.
void TDkGenelCmp::FFormYetkiliDuzenle(TTabSheet *TabSheet, TDKRXDBGrid *Grid) {
  AuditColumns(*this, TabSheet, Grid, false);
}

// Deletes the audit columns from the grid, so column indexes held from before the call may no
// longer fit.
void TDkGenelCmp::FFormYetkiliDuzenleA(TTabSheet *TabSheet, TDKRXDBGrid *Grid) {
  AuditColumns(*this, TabSheet, Grid, true);
}

// Fills only the components that the form itself owns, without regard to group or enabled state.
void TDkGenelCmp::FFormRasgeleVeriDoldur(TComponent *AForm) {
  if (!AForm)
    return;
  QRandomGenerator *Random = QRandomGenerator::global();
  for (int I = 0; I < AForm->ComponentCount(); ++I) {
    TComponent *C = AForm->Components(I);
    // The multi-field search edit is no text edit and is left as it is.
    if (auto *E = dynamic_cast<TDkFiltreEdit *>(C)) {
      E->SetText(QStringLiteral("123"));
    } else if (auto *R = dynamic_cast<TDkFiltreRadioGroup *>(C)) {
      R->SetItemIndex(1);
    } else if (auto *Cb = dynamic_cast<TDkFiltreComboBox *>(C)) {
      // The text comes first; a list-only combo then gets its second item as the final choice.
      Cb->SetText(QStringLiteral("123"));
      if (Cb->Style() == csDropDownList)
        Cb->SetItemIndex(1);
    } else if (auto *L = dynamic_cast<TDkFiltreLangEdit *>(C)) {
      const TStringList &V = L->DK_Values();
      // Checks the first two values, so "1", "2", "3" gives "1,2". With fewer than two values an
      // empty string is passed.
      L->DK_SetCheckedValue(V.Count() > 1 ? V.Get(0) + QLatin1Char(',') + V.Get(1) : QString());
    } else if (auto *N = dynamic_cast<TDkFiltreCalcEdit *>(C)) {
      // The upper bound is exclusive, giving 1 to 99.
      N->SetValue(Random->bounded(1, 100));
    } else if (auto *D = dynamic_cast<TDkFiltreDateEdit *>(C)) {
      // Takes today as a whole day number and goes back 1 to 100 days, so the date is always in
      // the past.
      D->SetDate(double(int(Date())) - Random->bounded(1, 101));
    } else if (auto *K = dynamic_cast<TDkFiltreCheckBox *>(C)) {
      // Flips the present state, so a second run turns it back.
      K->SetChecked(!K->Checked());
    }
  }
}
