// Per-form filter settings of the list forms: the sort choice, the operators and
// separators the user's customisation gave the filter controls, the custom filter fields,
// and the per-user file of a form's placement storage. All files lie in IniDizini.
#include "dklib/core/general/DkGenelU.h"

#include "dklib/controls/DkDBEditU.h"
#include "dklib/controls/DkFFormExtPopupU.h"
#include "dklib/controls/filter/DkFiltreCalcEditU.h"
#include "dklib/controls/filter/DkFiltreComboBoxU.h"
#include "dklib/controls/filter/DkFiltreDateEditU.h"
#include "dklib/controls/filter/DkFiltreEditU.h"
#include "dklib/controls/filter/DkFiltreTimeEditU.h"
#include "dklib/controls/filter/FR_FiltreSiralamaU.h"
#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"
#include "platform/rtl/IniFiles.h"
#include "platform/ui/Forms.h"
#include "platform/ui/JvAppIniStorage.h"
#include "platform/ui/JvFormStorage.h"
#include "platform/ui/StdCtrls.h"
#include "platform/vcl/TypInfo.h"

#include <QScrollBar>

using namespace DkFiltre;

namespace {

// Tags of a custom filter box and of its first control.
constexpr int CBoxTag = 1111;
// FFormOzelKriterKaydet stores only controls with this tag, so a box of two or four controls still
// gives one entry.
constexpr int CFirstTag = 1112;

// The sort area of a form and its ten controls (absent ones are nullptr).
struct TSortControls {
  // Each list has five places, with control 1 at index 0. A missing control keeps its place, so a
  // combo and its check box share an index.
  QList<TDkLangComboBox *> Combos;
  QList<TCheckBox *> Checks;
};

// Looks inside the component FR_FilterSort1 when the form has one, else on the form itself.
// Callers take a first combo that is not null as the sign that there is a sort area.
TSortControls SortControls(TComponent *AForm) {
  TComponent *Area = AForm->FindComponent(QStringLiteral("FR_FilterSort1"));
  if (!Area)
    Area = AForm;
  TSortControls R;
  for (int I = 1; I <= 5; ++I) {
    R.Combos << dynamic_cast<TDkLangComboBox *>(Area->FindComponent(QStringLiteral("ComboSIRA") + QString::number(I)));
    R.Checks << dynamic_cast<TCheckBox *>(Area->FindComponent(QStringLiteral("CheckTERS") + QString::number(I)));
  }
  return R;
}

// A form without the published property counts as not loaded. FFormPopupKriteriYukle sets the
// property after loading a criterion, and FFormOzellestirmeKaydet then returns before it writes.
bool LoadedFromCriterion(TComponent *AForm) {
  return IsPublishedProp(AForm, QStringLiteral("NesneOzellestirmeYuklendi")) &&
         GetPropValue(AForm, QStringLiteral("NesneOzellestirmeYuklendi")).toBool();
}

// The custom box's name part of a field: "CARI.ADI" gives "CARI_ADI".
QString NamePart(const QString &AField) {
  QString F = AField;
  F.replace(QLatin1Char('.'), QLatin1Char('_'));
  return F;
}

// The name of the first control of a field's box ("" for kinds that get an empty box).
QString FirstControlName(const QString &AField, TFieldType AType) {
  // These names must match the ones FFormOzelFiltreCreate gives, because it looks for this name to
  // see whether a field already has its box. A timestamp box starts with its date edit, so
  // CARI.TARIH gives DkFiltreD_CARI_TARIH_1; only a pure time field is looked up under DkFiltreT_.
  const QString F = NamePart(AField);
  switch (AType) {
  case ftString:
  case ftSmallint:
  case ftWideString:
    return QStringLiteral("DkFiltre_") + F;
  case ftInteger:
  case ftFloat:
  case ftLargeint:
    return QStringLiteral("DkFiltreCalc_") + F + QStringLiteral("_1");
  case ftDate:
  case ftTimeStamp:
    return QStringLiteral("DkFiltreD_") + F + QStringLiteral("_1");
  case ftTime:
    return QStringLiteral("DkFiltreT_") + F + QStringLiteral("_1");
  default:
    return QString();
  }
}

// Qt hands a parent's palette down to its children, and the custom box uses navy for its caption.
// This sets the text of a control inside it back to black.
void BlackFont(TControl *C) {
  QPalette P = C->Widget()->palette();
  P.setColor(QPalette::Text, Qt::black);
  P.setColor(QPalette::WindowText, Qt::black);
  C->Widget()->setPalette(P);
}

} // namespace

// ---------------------------------------------------------------------------------------
// Opening and closing a list form

void TDkGenelCmp::FFormAyarYukle(TComponent *Form, const QStringList &TableNames, const QStringList &FilterGroups,
                                 TDataSet *Query, TKeyPressEvent KeyPress, const QString &Prefix) {
  if (!Form)
    return;
  const TSortControls Sort = SortControls(Form);
  // The order matters. The sort combos are filled first because FFormOzelKriterYukle takes the
  // captions of the custom boxes from the first one. The customisation follows, since it can reach
  // the custom controls only once they exist.
  if (Sort.Combos[0]) {
    FFormSiralamaComboAktar(Query, Sort.Combos);
    FFormSiralamaYukle(Form, Sort.Combos, Sort.Checks, Prefix);
  }
  // Without a sort area the first combo is nullptr. FFormOzelKriterYukle accepts that, but then
  // creates no box, because each box needs its caption from the combo.
  FFormOzelKriterYukle(Form, Sort.Combos[0], TableNames, Query, KeyPress, FilterGroups);
  FFormOzellestirmeYukle(Form, Prefix);
  if (auto *Popup = dynamic_cast<TDkFFormExtPopup *>(FLastFilterExtPopup))
    Popup->SetDefaultFormValue(Form);
}

void TDkGenelCmp::FFormAyarKaydet(TComponent *Form, const QString &Prefix) {
  if (!Form)
    return;
  const TSortControls Sort = SortControls(Form);
  if (Sort.Combos[0])
    FFormSiralamaKaydet(Form, Sort.Combos, Sort.Checks, Prefix);
  // Both savers walk the form's components, so they have to run before FFormFiltreFree deletes the
  // custom boxes.
  FFormOzellestirmeKaydet(Form, Prefix);
  // With an empty prefix the call above erases the form's section in FilterCustCriter.ini, and
  // this one may write the ComboOZEL value into that same section. In the reverse order the value
  // would be lost.
  FFormOzelKriterKaydet(Form);
  FFormFiltreFree(Form);
}

// ---------------------------------------------------------------------------------------
// Customisation: operators and separators

void TDkGenelCmp::FFormOzellestirmeKaydet(TComponent *Form, const QString &FileEkParam) {
  if (!Form || LoadedFromCriterion(Form))
    return;
  // The suffix keeps the sets apart: an empty one gives FilterCustCriter.ini, "2" gives
  // FilterCustCriter2.ini, which the saved criteria use.
  TMemIniFile Ini(IniDizini() + QStringLiteral("FilterCustCriter") + FileEkParam + QStringLiteral(".ini"));
  const QString Section = Form->ClassName();
  const QString SepSection = Section + QStringLiteral("_Ayirac");
  // Erasing first drops the entries of controls that are gone or no longer customised. The
  // sections of other forms stay in the file.
  Ini.EraseSection(Section);
  Ini.EraseSection(SepSection);
  WalkComponents(Form, [&](TComponent *C) {
    // -1 and a null character mean that there is nothing to store for the control.
    int Type = -1;
    QChar Sep;
    if (auto *E = dynamic_cast<TDkFiltreEdit *>(C)) {
      Type = E->F_Customized() ? int(E->F_FilterType()) : -1;
      Sep = E->F_Ayirac();
    } else if (auto *Cb = dynamic_cast<TDkFiltreComboBox *>(C)) {
      Type = Cb->F_Customized() ? int(Cb->F_FilterType()) : -1;
      Sep = Cb->F_Ayirac();
    } else if (auto *D = dynamic_cast<TDkFiltreDateEdit *>(C)) {
      Type = D->F_Customized() ? int(D->F_FilterType()) : -1;
    } else if (auto *N = dynamic_cast<TDkFiltreCalcEdit *>(C)) {
      Type = N->F_Customized() ? int(N->F_FilterType()) : -1;
    } else {
      return;
    }
    if (Type >= 0)
      Ini.WriteInteger(Section, C->Name(), Type);
    // The separator is stored as its character code, ";" as 59. It is written whether or not the
    // control is customised, but loading gives it to customised controls only.
    if (!Sep.isNull())
      Ini.WriteInteger(SepSection, C->Name(), Sep.unicode());
  });
  // TMemIniFile holds its changes in memory; nothing is in the file before this call.
  Ini.UpdateFile();
}

void TDkGenelCmp::FFormOzellestirmeYukle(TComponent *Form, const QString &FileEkParam) {
  if (!Form)
    return;
  TMemIniFile Ini(IniDizini() + QStringLiteral("FilterCustCriter") + FileEkParam + QStringLiteral(".ini"));
  const QString Section = Form->ClassName();
  const QString SepSection = Section + QStringLiteral("_Ayirac");
  if (!Ini.SectionExists(Section))
    return;
  const bool LikeYY = Yetki_SQLLikeYY;
  // A stored text operator as the user may use it; -1 for none to restore.
  auto TextType = [&](const QString &AName) {
    const int V = Ini.ReadInteger(Section, AName, -1);
    // The file can hold any number, so the range is tested before the value is cast to the enum. A
    // new operator is restored only if it lies between ftEsit and ftSQLCode. The null and empty
    // tests are never brought back, so a form does not open with one of them from the file.
    if (V < ftEsit || V > ftSQLCode || V == ftIsNull || V == ftIsNotNull || V == ftEmpty)
      return -1;
    // The user's present right counts, not the one held when the file was written: without it the
    // two wider operators come back as ftLike1 and ftNotLike1.
    if (!LikeYY && V == ftLike2)
      return int(ftLike1);
    if (!LikeYY && V == ftNotLike2)
      return int(ftNotLike1);
    return V;
  };
  // Serves the date edits and the calc edits alike, as both take a TDateFilterType.
  auto DateType = [&](const QString &AName) {
    const int V = Ini.ReadInteger(Section, AName, -1);
    if (V < dftEsit || V > dftEmpty || V == dftIsNull || V == dftIsNotNull || V == dftEmpty)
      return -1;
    return V;
  };
  auto Separator = [&](const QString &AName) {
    // A QChar holds one UTF-16 unit, so a value outside 1 to 65535 gives the null character, and
    // the callers then leave the separator alone.
    const int V = Ini.ReadInteger(SepSection, AName, -1);
    return V > 0 && V <= 0xFFFF ? QChar(char16_t(V)) : QChar();
  };
  WalkComponents(Form, [&](TComponent *C) {
    try {
      // The customised test is part of each condition, so a control with a fixed operator stays as
      // the form set it, even if the file names it.
      if (auto *E = dynamic_cast<TDkFiltreEdit *>(C); E && E->F_Customized()) {
        if (const int V = TextType(C->Name()); V >= 0)
          E->SetF_FilterType(static_cast<TFilterType>(V));
        if (const QChar S = Separator(C->Name()); !S.isNull())
          E->SetF_Ayirac(S);
      } else if (auto *Cb = dynamic_cast<TDkFiltreComboBox *>(C); Cb && Cb->F_Customized()) {
        if (const int V = TextType(C->Name()); V >= 0)
          Cb->SetF_FilterType(static_cast<TFilterType>(V));
        if (const QChar S = Separator(C->Name()); !S.isNull())
          Cb->SetF_Ayirac(S);
      } else if (auto *D = dynamic_cast<TDkFiltreDateEdit *>(C); D && D->F_Customized()) {
        if (const int V = DateType(C->Name()); V >= 0)
          D->SetF_FilterType(static_cast<TDateFilterType>(V));
      } else if (auto *N = dynamic_cast<TDkFiltreCalcEdit *>(C); N && N->F_Customized()) {
        if (const int V = DateType(C->Name()); V >= 0)
          N->SetF_FilterType(static_cast<TDateFilterType>(V));
      }
    } catch (const Exception &) {
      // this control keeps its form-time setting; the others go on
    }
  });
}

// ---------------------------------------------------------------------------------------
// Custom filter fields

void TDkGenelCmp::FFormOzelFiltreCreate(const QString &GoruntuAdi, const QString &FieldName, TFieldType FieldTyp,
                                        TScrollBox *ParentC, TKeyPressEvent KeyPress, const QString &FiltreGrubu) {
  if (!ParentC)
    return;
  // The form is where an existing box is searched for. A scroll box without a parent form falls
  // back to its owner.
  TComponent *Form = ParentC->ParentForm();
  if (!Form)
    Form = ParentC->Owner();
  const QString FirstName = FirstControlName(FieldName, FieldTyp);
  // A field that already has its box gets no second one; the first control stands for the whole
  // box. Kinds without a first control have no name to look for, so each call adds another empty
  // box for them.
  if (Form && !FirstName.isEmpty() && FindComponent(Form, FirstName))
    return;
  // The box and its controls all get the scroll box's own owner; the box is only their visual
  // parent.
  TComponent *Owner = ParentC->Owner();
  const QString F = NamePart(FieldName);
  // The widths below derive from this one. With 300, a text edit starts at 10, is 260 wide and
  // ends 30 short of the right edge.
  const int W = ParentC->Width();

  auto *Box = new TGroupBox(Owner);
  Box->SetParent(ParentC);
  // Boxes aligned to the top stack in the order of their tops, so the large value, set before the
  // alignment, puts the new box below the existing ones.
  Box->SetTop(15000);
  Box->SetAlign(alTop);
  Box->SetHeight(45);
  Box->SetCaption(GoruntuAdi);
  QFont BoxFont = Box->Font();
  BoxFont.setBold(true);
  Box->SetFont(BoxFont);
  QPalette BoxPal = Box->palette();
  BoxPal.setColor(QPalette::WindowText, QColor(0, 0, 128));
  Box->setPalette(BoxPal);
  Box->SetTag(CBoxTag);

  // What every control of the box gets.
  auto Place = [&](TEdit *C, int ALeft, int ATop, int AWidth) {
    // The parent comes first: the bounds are relative to it, and the font and palette set
    // afterwards replace what the box hands down.
    C->SetParent(Box);
    C->SetBounds(ALeft, ATop, AWidth, C->Height());
    C->SetVisible(true);
    C->OnKeyPress = KeyPress;
    BlackFont(C);
    QFont Normal = C->Font();
    Normal.setBold(false);
    C->SetFont(Normal);
  };

  switch (FieldTyp) {
  case ftString:
  case ftSmallint:
  case ftWideString: {
    auto *E = new TDkFiltreEdit(Owner);
    E->SetName(FirstName);
    Place(E, 10, 15, W - 40);
    E->SetF_Collate(DBCollate);
    E->SetF_Customized(true);
    E->SetF_FieldName(FieldName);
    E->SetF_FiltreGrubu(FiltreGrubu);
    E->SetText(QString());
    E->SetTag(CFirstTag);
    // A smallint is entered in the same edit as a text, so the edit has to be told here that the
    // field is a number.
    if (FieldTyp == ftSmallint) {
      E->SetF_FieldType(DkEdit::ftInteger);
      E->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    break;
  }
  case ftInteger:
  case ftFloat:
  case ftLargeint: {
    // The rows filter the same field and differ in operator, dftBuyukEsit above and dftKucukEsit
    // below. Only the first is tagged, so the pair is stored as one field.
    for (int Row = 0; Row < 2; ++Row) {
      auto *N = new TDkFiltreCalcEdit(Owner);
      N->SetName(QStringLiteral("DkFiltreCalc_") + F + (Row == 0 ? QStringLiteral("_1") : QStringLiteral("_2")));
      Place(N, 10, Row == 0 ? 15 : 38, W - 40);
      N->SetF_FilterType(Row == 0 ? dftBuyukEsit : dftKucukEsit);
      N->SetF_Customized(true);
      N->SetF_FieldName(FieldName);
      N->SetF_FiltreGrubu(FiltreGrubu);
      N->SetDecimalPlacesAlwaysShown(true);
      N->SetFormatOnEditing(true);
      N->SetButtonWidth(0);
      if (FieldTyp == ftFloat) {
        N->SetDecimalPlaces(2);
        N->SetDisplayFormat(QStringLiteral(",0.00"));
      } else {
        N->SetDecimalPlaces(0);
      }
      N->SetValue(0);
      if (Row == 0)
        N->SetTag(CFirstTag);
    }
    // The second row starts at 38, which would leave it 7 of the 45 pixels of a one-row box; 63
    // leaves it 25.
    Box->SetHeight(63);
    break;
  }
  case ftDate:
  case ftTime:
  case ftTimeStamp: {
    // A timestamp sets both flags and gets a date edit and a time edit in each row, four controls
    // in all.
    const bool HasDate = FieldTyp != ftTime;
    const bool HasTime = FieldTyp != ftDate;
    for (int Row = 0; Row < 2; ++Row) {
      const int Top = Row == 0 ? 15 : 38;
      const QString Suffix = Row == 0 ? QStringLiteral("_1") : QStringLiteral("_2");
      const TDateFilterType Type = Row == 0 ? dftBuyukEsit : dftKucukEsit;
      // Declared inside the loop so that a time edit is linked to the date edit of its own row. It
      // stays null for a pure time field.
      TDkFiltreDateEdit *D = nullptr;
      if (HasDate) {
        D = new TDkFiltreDateEdit(Owner);
        D->SetName(QStringLiteral("DkFiltreD_") + F + Suffix);
        // With a width of 300 the date edit beside a time edit runs from 10 to 220, and the time
        // edit from 225 to 270.
        Place(D, 10, Top, HasTime ? W - 90 : W - 40);
        D->SetF_FilterType(Type);
        D->SetF_Customized(true);
        D->SetF_FieldName(FieldName);
        D->SetF_FiltreGrubu(FiltreGrubu);
        D->SetDatabaseType(DatabaseType);
        D->SetF_FieldType(DBDateType);
        D->SetDate(0);
        if (Row == 0)
          D->SetTag(CFirstTag);
      }
      if (HasTime) {
        auto *T = new TDkFiltreTimeEdit(Owner);
        T->SetName(QStringLiteral("DkFiltreT_") + F + Suffix);
        if (HasDate)
          Place(T, W - 75, Top, 45);
        else
          Place(T, 10, Top, W - 45);
        T->SetF_FilterType(Type);
        T->SetF_Customized(true);
        T->SetF_FieldName(FieldName);
        T->SetF_FiltreGrubu(FiltreGrubu);
        T->SetTime(1.0);
        // A linked time edit writes no condition of its own, so the row does not filter the field
        // twice. The second call returns at once if the first has already linked back.
        if (D) {
          D->SetF_DkFltTimeEdit(T);
          T->SetF_DkFltDateEdit(D);
        } else if (Row == 0) {
          // In a timestamp box the date edit carries the tag; a second tag would store the field
          // twice.
          T->SetTag(CFirstTag);
        }
      }
    }
    Box->SetHeight(63);
    break;
  }
  default:
    break; // an empty captioned box
  }
  Box->SetVisible(true);
  // The new box shows in place after the existing ones.
  ParentC->UpdateScrollRange();
  // Setting 0 on a bar that already stands at 0 changes nothing in Qt. Going by way of 1 makes the
  // value change, and the list ends at its top.
  ParentC->verticalScrollBar()->setValue(1);
  ParentC->verticalScrollBar()->setValue(0);
  ParentC->Repaint();
}

void TDkGenelCmp::FFormOzelKriterKaydet(TComponent *Form) {
  if (!Form)
    return;
  const QString Section = Form->ClassName();
  // A form keeps its custom fields either as boxes in SCRL_OZEL or as one choice in ComboOZEL, and
  // the scroll box wins. Its section is rewritten as a whole, so removed boxes drop out.
  if (Form->FindComponent(QStringLiteral("SCRL_OZEL"))) {
    TMemIniFile Ini(IniDizini() + QStringLiteral("FilterCustField.ini"));
    Ini.EraseSection(Section);
    WalkComponents(Form, [&](TComponent *C) {
      // The tagged control can be a text, number, date or time edit, so the field name is read as
      // a property and not through a class. An entry reads DkFiltre_CARI_ADI=CARI.ADI; the value
      // is needed because the name has lost the dot.
      if (C->Tag() == CFirstTag && IsPublishedProp(C, QStringLiteral("F_FieldName")))
        Ini.WriteString(Section, C->Name(), GetPropValue(C, QStringLiteral("F_FieldName")).toString());
    });
    Ini.UpdateFile();
  } else if (auto *Combo = dynamic_cast<TDkLangComboBox *>(Form->FindComponent(QStringLiteral("ComboOZEL")));
             Combo && Combo->ItemIndex() >= 0) {
    // The section is not erased here, since it can also hold the operators written by
    // FFormOzellestirmeKaydet.
    TMemIniFile Ini(IniDizini() + QStringLiteral("FilterCustCriter.ini"));
    Ini.WriteString(Section, QStringLiteral("Value"), Combo->GetValue());
    Ini.UpdateFile();
  }
}

void TDkGenelCmp::FFormOzelKriterYukle(TComponent *Form, TDkLangComboBox *SortCombo, const QStringList &TableNames,
                                       TDataSet *Query, TKeyPressEvent KeyPress, const QStringList &FilterGroups) {
  if (!Form)
    return;
  const QString Section = Form->ClassName();
  if (auto *Scroll = dynamic_cast<TScrollBox *>(Form->FindComponent(QStringLiteral("SCRL_OZEL")))) {
    TMemIniFile Ini(IniDizini() + QStringLiteral("FilterCustField.ini"));
    TStringList Keys;
    Ini.ReadSectionValues(Section, &Keys);
    for (int K = 0; K < Keys.Count(); ++K) {
      // Only the value counts when loading; the control names are built anew from the field.
      const QString Field = Keys.ValueFromIndex(K);
      QString Group;
      // The table is the part before the first dot, and its position picks the group: with the
      // tables STOK and CARI, the field CARI.ADI gets the second group. An unknown table leaves
      // the group empty.
      const int T = TableNames.indexOf(Field.section(QLatin1Char('.'), 0, 0));
      if (T >= 0 && T < FilterGroups.size())
        Group = FilterGroups[T];
      TField *QF = nullptr;
      // The data type, which decides the kind of box, comes from the query field with this origin.
      // Without a query no box is made.
      if (Query)
        for (TField *Q : Query->Fields())
          if (GetOrigin(Q->Origin).compare(Field, Qt::CaseInsensitive) == 0) {
            QF = Q;
            break;
          }
      // The combo's field list and captions run parallel, so the position of the field gives its
      // caption. A stored field unknown to the query or the combo is skipped.
      const int Item = SortCombo ? SortCombo->FieldList().IndexOf(Field) : -1;
      if (QF && Item >= 0)
        FFormOzelFiltreCreate(SortCombo->Items().Get(Item), Field, QF->DataType(), Scroll, KeyPress, Group);
    }
  } else if (auto *Combo = dynamic_cast<TDkLangComboBox *>(Form->FindComponent(QStringLiteral("ComboOZEL")))) {
    try {
      if (SortCombo) {
        QStringList Items = SortCombo->Items().ToStringList(), Values = SortCombo->FieldList().ToStringList();
        // The sort combo's first entry is not offered here. Captions and values both lose it so
        // that they stay parallel, and the empty tests are needed because removeFirst requires an
        // element.
        if (!Items.isEmpty())
          Items.removeFirst();
        if (!Values.isEmpty())
          Values.removeFirst();
        Combo->Items().Assign(Items);
        Combo->FieldList().Assign(Values);
      }
      TMemIniFile Ini(IniDizini() + QStringLiteral("FilterCustCriter.ini"));
      const QString Stored = Ini.ReadString(Section, QStringLiteral("Value"), QString());
      // With nothing stored, or a value no longer in the list, the index becomes -1.
      Combo->SetItemIndex(Stored.isEmpty() ? -1 : Combo->FieldList().IndexOf(Stored));
      // Called for each resulting index, -1 included, with the form as sender.
      if (Combo->OnChange)
        Combo->OnChange(Form);
    } catch (const Exception &) {
      // the combo stays as it is
    }
  }
}

void TDkGenelCmp::FFormFiltreFree(TComponent *Form) {
  if (!Form)
    return;
  for (int I = Form->ComponentCount() - 1; I >= 0; --I) {
    // Deleting a box can shorten the list by more than one entry, so the index is tested again. If
    // 10 components become 5, the indexes 8 to 5 are passed over and 4 is next.
    if (I >= Form->ComponentCount())
      continue;
    auto *Box = dynamic_cast<TGroupBox *>(Form->Components(I));
    if (Box && Box->Tag() == CBoxTag)
      delete Box;
  }
}

// ---------------------------------------------------------------------------------------
// Placement storage

void TDkGenelCmp::CreateJvStorage(TForm *Form, TJvFormStorage *AJvFormStorage) {
  if (!Form || !AJvFormStorage)
    return;
  // The form owns the storage and frees it.
  auto *Storage = new TJvAppIniFileStorage(Form);
  try {
    Storage->SetName(QStringLiteral("JvAppIniFileStorage1"));
  } catch (const Exception &) {
    // a name the form already uses: the storage stays unnamed
  }
  Storage->SetLocation(flCustom);
  Storage->SetFileName(FormAyarDizini() + Form->ClassName() + QStringLiteral(".ini"));
  // The path drops the first letter of the class name, the file name keeps it: TListeF gives
  // TListeF.ini and the path ListeF\.
  AJvFormStorage->SetAppStoragePath(Form->ClassName().mid(1) + QLatin1Char('\\'));
  AJvFormStorage->SetAppStorage(Storage);
  // The file has to be chosen and read before the placement is restored from it.
  Storage->Reload();
  AJvFormStorage->RestoreFormPlacement();
}
