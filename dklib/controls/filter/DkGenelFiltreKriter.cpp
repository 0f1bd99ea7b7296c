// Saved filter criteria: the values of a list form's filter panel written under a name of
// the user's own into the criteria file, and loaded again (with the customisation that was
// saved beside them, file suffix "2").
#include "dklib/core/general/DkGenelU.h"

#include "dklib/controls/DkFFormExtPopupU.h"
#include "dklib/controls/filter/DkFiltreCalcEditU.h"
#include "dklib/controls/filter/DkFiltreCheckBoxU.h"
#include "dklib/controls/filter/DkFiltreComboBoxU.h"
#include "dklib/controls/filter/DkFiltreDateEditU.h"
#include "dklib/controls/filter/DkFiltreEditU.h"
#include "dklib/controls/filter/DkFiltreLangComboU.h"
#include "dklib/controls/filter/DkFiltreLangEditU.h"
#include "dklib/controls/filter/DkFiltreRadioGroupU.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/vcl/TypInfo.h"

namespace {

// The text a date edit shows for "today" ("11.11.1111" with the system's date separator).
QString TodayMarker() {
  const QString S(FormatSettings.DateSeparator);
  return QStringLiteral("11") + S + QStringLiteral("11") + S + QStringLiteral("1111");
}

// A day number with "." as decimal separator.
QString DayNumber(double AValue) { return QString::number(AValue, 'g', 17); }

double ReadNumber(const QString &AText, double ADefault) {
  bool Ok = false;
  const double V = AText.trimmed().toDouble(&Ok);
  return Ok ? V : ADefault;
}

// A text that is no whole number gives the caller's default: "2" reads as 2, "2.5" and an empty
// text as ADefault.
int ReadIndex(const QString &AText, int ADefault) {
  bool Ok = false;
  const int V = AText.trimmed().toInt(&Ok);
  return Ok ? V : ADefault;
}

} // namespace

void TDkGenelCmp::FFormPopupKriteriKaydet(TComponent *Form, const QString &IniFileName, const QString &SectionName) {
  if (!Form)
    return;
  QString Section = SectionName;
  if (!Section.isEmpty()) {
    // 1. Over an existing criterion.
    if (MesajYESNO(_(QStringLiteral("Seçilen kayıt değiştirilsin mi?")), 0, MB_ICONQUESTION) == IDNO)
      return;
  } else {
    // 2. A new one.
    TForm *Main = ApplicationMainForm();
    QString Name;
    if (!InputQuery(Main ? Main->Caption() : QString(), _(QStringLiteral("Kayıt Adı")), Name))
      return;
    // Refusing, cancelling and a blank name all return before the file is opened, so the stored
    // criteria stay untouched.
    if (Name.trimmed().isEmpty()) {
      MesajBilgi(_(QStringLiteral("Geçersiz kayıt adı.")), 1);
      return;
    }
    Section = TDkFFormExtPopup::FormSectionPrefix(Form) + Name;
  }
  // 3. The values; the default mark of the criterion survives its rewrite.
  TMemIniFile Ini(IniFileName);
  // The mark lies in the section that is erased next, so it has to be read first.
  const QString Default = Ini.ReadString(Section, QStringLiteral("DefaultChecked"), QString());
  Ini.EraseSection(Section);
  if (!Default.isEmpty())
    Ini.WriteString(Section, QStringLiteral("DefaultChecked"), Default);
  // Each value is stored under its control's name, by which FFormPopupKriteriYukle finds the
  // control again; renaming a control cuts it off from its saved values. Index and state controls
  // are stored in every case, since -1 and unchecked are choices too.
  WalkComponents(Form, [&](TComponent *C) {
    const QString Key = C->Name();
    if (auto *E = dynamic_cast<TDkFiltreEdit *>(C)) {
      if (!E->Text().trimmed().isEmpty())
        Ini.WriteString(Section, Key, E->Text());
    } else if (auto *Cb = dynamic_cast<TDkFiltreComboBox *>(C)) {
      // A pure list is stored as a position, other styles as text. Loading makes the same test, so
      // after a change of style an old entry is read the other way.
      if (Cb->Style() == csDropDownList)
        Ini.WriteInteger(Section, Key, Cb->ItemIndex());
      else if (!Cb->Text().trimmed().isEmpty())
        Ini.WriteString(Section, Key, Cb->Text());
    } else if (auto *V = dynamic_cast<TDkFiltreLangCombo *>(C)) {
      Ini.WriteInteger(Section, Key, V->ItemIndex());
    } else if (auto *R = dynamic_cast<TDkFiltreRadioGroup *>(C)) {
      Ini.WriteInteger(Section, Key, R->ItemIndex());
    } else if (auto *K = dynamic_cast<TDkFiltreCheckBox *>(C)) {
      Ini.WriteInteger(Section, Key, int(K->State()));
    } else if (auto *N = dynamic_cast<TDkFiltreCalcEdit *>(C)) {
      if (N->Value() > 0)
        Ini.WriteString(Section, Key, SQLSayiCevir(N->Value()));
    } else if (auto *D = dynamic_cast<TDkFiltreDateEdit *>(C)) {
      // Tested before the day number, because the word stored here stands for the day of loading,
      // not the day of saving.
      if (D->Text() == TodayMarker())
        Ini.WriteString(Section, Key, QStringLiteral("Date"));
      else if (D->Date() > 0)
        Ini.WriteString(Section, Key, DayNumber(D->Date()));
    } else if (auto *L = dynamic_cast<TDkFiltreLangEdit *>(C)) {
      // Quotes are taken out, so 'A','B' would be stored as A,B.
      QString Checked = L->DK_GetCheckedValue();
      Checked.remove(QLatin1Char('\''));
      Ini.WriteString(Section, Key, Checked);
    }
  });
  Ini.UpdateFile();
  // 4.
  FFormOzellestirmeKaydet(Form, QStringLiteral("2"));
}

void TDkGenelCmp::FFormPopupKriteriYukle(TComponent *Form, const QString &IniFileName, const QString &SectionName) {
  if (!Form)
    return;
  TMemIniFile Ini(IniFileName);
  TStringList Values;
  Ini.ReadSectionValues(SectionName, &Values);
  // The form's own reset first.
  if (auto *Reset = dynamic_cast<TAction *>(Form->FindComponent(QStringLiteral("TemizleA"))); Reset && Reset->OnExecute)
    Reset->OnExecute(Reset);
  // Only stored entries are visited; a control left out when saving keeps what the reset gave it.
  // DefaultChecked comes along in the list and is passed over unless a component has that name.
  for (int I = 0; I < Values.Count(); ++I) {
    TComponent *C = FindComponent(Form, Values.Names(I));
    if (!C)
      continue;
    const QString V = Values.ValueFromIndex(I);
    if (auto *E = dynamic_cast<TDkFiltreEdit *>(C)) {
      E->SetText(V);
    } else if (auto *Cb = dynamic_cast<TDkFiltreComboBox *>(C)) {
      if (Cb->Style() == csDropDownList)
        Cb->SetItemIndex(ReadIndex(V, -1));
      else
        Cb->SetText(V);
    } else if (auto *Lc = dynamic_cast<TDkFiltreLangCombo *>(C)) {
      // An unreadable index falls back to the control's own default, here and for the radio group.
      Lc->SetItemIndex(ReadIndex(V, Lc->F_ItemIndex()));
    } else if (auto *R = dynamic_cast<TDkFiltreRadioGroup *>(C)) {
      R->SetItemIndex(ReadIndex(V, R->F_DefaultIndex()));
    } else if (auto *K = dynamic_cast<TDkFiltreCheckBox *>(C)) {
      // The file can hold any number, so it is tested before the cast; one outside the three
      // states gives unchecked.
      const int S = ReadIndex(V, 0);
      K->SetState(S >= cbUnchecked && S <= cbGrayed ? static_cast<TCheckBoxState>(S) : cbUnchecked);
    } else if (auto *N = dynamic_cast<TDkFiltreCalcEdit *>(C)) {
      N->SetValue(ReadNumber(V, 0));
    } else if (auto *D = dynamic_cast<TDkFiltreDateEdit *>(C)) {
      // An unreadable day number gives 0, the same value a new custom date edit starts with.
      D->SetDate(V.trimmed() == QStringLiteral("Date") ? TDateTime(Date()) : ReadNumber(V, 0));
    } else if (auto *L = dynamic_cast<TDkFiltreLangEdit *>(C)) {
      // Saving writes this entry even when it is empty, so an empty value has to be expected here.
      L->DK_SetCheckedValue(V.isEmpty() ? QStringLiteral("0") : V);
    }
  }
  // This set is kept by form class and not by criterion, so the criteria of one form share it. It
  // comes after the reset, which could otherwise touch the operators again.
  FFormOzellestirmeYukle(Form, QStringLiteral("2"));
  // From now on FFormOzellestirmeKaydet leaves the customisation files alone for this form.
  if (IsPublishedProp(Form, QStringLiteral("NesneOzellestirmeYuklendi")))
    SetPropValue(Form, QStringLiteral("NesneOzellestirmeYuklendi"), true);
}
