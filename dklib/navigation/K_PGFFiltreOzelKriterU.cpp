/*
 * Offers a searchable list of names and applies the chosen one to a target that the caller
 * supplied. One of AlanEkle, AlanEkleGrup or AlanSil has to run before the user picks: it refills
 * the memory table Liste_T and records in ListeDrm, ScrollBax and CheckListBox what is to happen
 * and where. The grid shows Liste_T, and EditLOCATE narrows it through the table's filter. Button,
 * double click and Enter all end in Ekle, which reads the current row, acts on the recorded target
 * and closes the form with mrOk.
 */
#include "dklib/navigation/K_PGFFiltreOzelKriterU.h"

#include "dklib/controls/DkDBEditU.h"
#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/navigation/DkProjeGenelFormU.h"

#include "platform/db/DataSource.h"
#include "platform/db/MemData.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/CheckLst.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/vcl/TypInfo.h"

#include <QKeyEvent>

namespace {

// The tag of a custom filter box's edit, whose F_FieldName is the field's origin.
constexpr int COzelKutuTag = 1112;

// Whether the control stands right in the scroll box (in its inner area).
bool KutudaMi(const QWidget *AControl, const TScrollBox *AScrollBox) {
  // The scroll box holds its children in an inner widget, so the parent is compared with that one
  // and not with the scroll box itself. Controls nested deeper do not count, and a null argument
  // gives false.
  return AControl && AScrollBox && AControl->parentWidget() == AScrollBox->ContainerWidget();
}

} // namespace

TK_PGFFiltreOzelKriterF::TK_PGFFiltreOzelKriterF(TComponent *AOwner) : TForm(AOwner) {
  SetName(QStringLiteral("K_PGFFiltreOzelKriterF"));
  SetBorderStyle(bsSingle);
  SetPosition(poMainFormCenter);
  SetClientWidth(321);
  SetClientHeight(454);

  DKFormHeader1 = new TDKFormHeader(this);
  DKFormHeader1->SetName(QStringLiteral("DKFormHeader1"));
  DKFormHeader1->SetParent(this);
  DKFormHeader1->SetAlign(alTop);
  DKFormHeader1->SetTitle(QStringLiteral("Filtre Kriter Ekle"));

  GroupBox1 = new TGroupBox(this);
  GroupBox1->SetName(QStringLiteral("GroupBox1"));
  GroupBox1->SetParent(this);
  GroupBox1->SetCaption(QStringLiteral("Geçerli Alanlar"));
  GroupBox1->SetBounds(6, 46, 309, 356);
  auto *Ara = new TLabel(this);
  Ara->SetName(QStringLiteral("Label1"));
  Ara->SetParent(GroupBox1);
  Ara->SetCaption(QStringLiteral("Ara"));
  Ara->SetBounds(10, 24, 30, 18);
  EditLOCATE = new TEdit(this);
  EditLOCATE->SetName(QStringLiteral("EditLOCATE"));
  EditLOCATE->SetParent(GroupBox1);
  EditLOCATE->SetBounds(44, 20, 255, 24);
  EditLOCATE->OnChange = [this](TObject *) {
    // The filter goes off first so that turning it on is a real change and the rows are tested
    // against the new text. Blank text leaves it off and shows the whole list.
    Liste_T->SetFiltered(false);
    Liste_T->SetFiltered(!EditLOCATE->Text().trimmed().isEmpty());
  };
  EditLOCATE->OnKeyPress = [this](TObject *, QChar &Key) {
    if (Key == QLatin1Char('\r')) {
      // Clearing the character keeps the edit from handling Enter itself.
      Key = QChar();
      Ekle();
    }
  };

  Liste_T = new TADMemTable(this);
  Liste_T->SetName(QStringLiteral("Liste_T"));
  // F_NAME finds the field in the data set, F_ORIGIN names its source as table and column, and
  // F_GORUNTU is what the user sees, searches and sorts by. AlanSil fills F_GORUNTU alone.
  Liste_T->FieldDefs().Add(QStringLiteral("F_NAME"), ftString, 100);
  Liste_T->FieldDefs().Add(QStringLiteral("F_ORIGIN"), ftString, 100);
  Liste_T->FieldDefs().Add(QStringLiteral("F_GORUNTU"), ftString, 100);
  Liste_T->OnFilterRecord = [this](TDataSet *D, bool &Accept) {
    // Both sides pass through the same upper-casing, so case does not matter, and a match anywhere
    // in the name is enough. The search text is not trimmed here, so a space typed after a word
    // counts.
    Accept = TDkGenelCmp::DkUpperCase(D->FieldByName(QStringLiteral("F_GORUNTU"))->AsString())
                 .contains(TDkGenelCmp::DkUpperCase(EditLOCATE->Text()));
  };
  Liste_T->CreateDataSet();
  DataSource1 = new TDataSource(this);
  DataSource1->SetName(QStringLiteral("DataSource1"));
  DataSource1->SetDataSet(Liste_T);
  DKRXDBGrid1 = new TDBGrid(this);
  DKRXDBGrid1->SetName(QStringLiteral("DKRXDBGrid1"));
  DKRXDBGrid1->SetParent(GroupBox1);
  DKRXDBGrid1->SetBounds(10, 50, 289, 296);
  DKRXDBGrid1->SetDataSource(DataSource1);
  DKRXDBGrid1->SetReadOnly(true);
  DKRXDBGrid1->SetOptions((DKRXDBGrid1->Options() | dgRowSelect) & ~TDBGridOptions(dgEditing));
  TColumn *C = DKRXDBGrid1->Columns().Add();
  C->SetFieldName(QStringLiteral("F_GORUNTU"));
  C->Title().SetCaption(QStringLiteral("Alanlar"));
  C->SetWidth(270);
  DKRXDBGrid1->OnDblClick = [this](TObject *) { Ekle(); };
  // Typed characters go to the search box.
  DKRXDBGrid1->installEventFilter(this);

  DkWinButton1 = new TButton(this);
  DkWinButton1->SetName(QStringLiteral("DkWinButton1"));
  DkWinButton1->SetParent(this);
  DkWinButton1->SetCaption(QStringLiteral("Ekle"));
  DkWinButton1->SetBounds(110, 412, 100, 32);
  DkWinButton1->OnClick = [this](TObject *) { Ekle(); };
  DkWinButton2 = new TButton(this);
  DkWinButton2->SetName(QStringLiteral("DkWinButton2"));
  DkWinButton2->SetParent(this);
  DkWinButton2->SetBounds(215, 412, 100, 32);

  ActionList1 = new TActionList(this);
  ActionList1->SetName(QStringLiteral("ActionList1"));
  Kapat = new TAction(this);
  Kapat->SetName(QStringLiteral("Kapat"));
  Kapat->SetCaption(QStringLiteral("İptal"));
  Kapat->SetShortCut(TextToShortCut(QStringLiteral("Esc")));
  Kapat->SetActionList(ActionList1);
  Kapat->OnExecute = [this](TObject *) { Close(); };
  // This button has no caption or click handler of its own; it takes both from the action, which
  // also binds Esc.
  DkWinButton2->SetAction(Kapat);

  OnShow = [this](TObject *) {
    if (TForm *Main = ApplicationMainForm())
      SetCaption(Main->Caption());
  };
  BeginLoading();
  EndLoading();
}

TK_PGFFiltreOzelKriterF::~TK_PGFFiltreOzelKriterF() {
  // The service's pointer is cleared only while it still points at this form, so a form created
  // later is not forgotten when this one goes.
  if (DkPGF && DkPGF->K_FiltreOzelKriterF == this)
    DkPGF->K_FiltreOzelKriterF = nullptr;
}

bool TK_PGFFiltreOzelKriterF::eventFilter(QObject *AObject, QEvent *AEvent) {
  if (AObject == DKRXDBGrid1 && AEvent->type() == QEvent::KeyPress) {
    auto *K = static_cast<QKeyEvent *>(AEvent);
    if (K->key() == Qt::Key_Return || K->key() == Qt::Key_Enter) {
      Ekle();
      return true;
    }
    // Handled by hand because the focus stays in the grid. Chopping an empty text leaves it empty,
    // and the filtering itself is left to OnChange of the edit.
    if (K->key() == Qt::Key_Backspace) {
      QString T = EditLOCATE->Text();
      T.chop(1);
      EditLOCATE->SetText(T);
      return true;
    }
    const QString T = K->text();
    // Codes up to 30 are control characters such as Tab (9) and Esc (27); a space (32) passes.
    // Arrow keys carry no text and Ctrl or Alt combinations are excluded, so both still reach the
    // grid and the shortcuts.
    if (T.size() == 1 && T.at(0).unicode() > 30 && !(K->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
      EditLOCATE->SetText(EditLOCATE->Text() + T);
      return true;
    }
  }
  return TForm::eventFilter(AObject, AEvent);
}

// Without a service or its translator the text comes back unchanged. DkPGF therefore has to be set
// before a list is filled, or its names stay untranslated.
QString TK_PGFFiltreOzelKriterF::Tr(const QString &AText) const {
  TDkGenelCmp *G = DkPGF ? DkPGF->DkGenel() : nullptr;
  return G ? G->_(AText) : AText;
}

void TK_PGFFiltreOzelKriterF::ListeHazirla() {
  // With the filter on, IsEmpty would see only the matching rows, and the hidden ones would
  // survive the loop. The rows that follow are also added unfiltered.
  Liste_T->SetFiltered(false);
  while (!Liste_T->IsEmpty()) {
    Liste_T->First();
    Liste_T->Delete();
  }
}

void TK_PGFFiltreOzelKriterF::Satir(const QString &AName, const QString &AOrigin, const QString &AGoruntu) {
  Liste_T->Append();
  Liste_T->FieldByName(QStringLiteral("F_NAME"))->SetAsString(AName);
  Liste_T->FieldByName(QStringLiteral("F_ORIGIN"))->SetAsString(AOrigin);
  Liste_T->FieldByName(QStringLiteral("F_GORUNTU"))->SetAsString(AGoruntu);
  Liste_T->Post();
}

void TK_PGFFiltreOzelKriterF::AlanEkle(TDataSet *Ds, TScrollBox *ScrBox, TDkLangComboBox *ComboSira,
                                       TKeyPressEvent AKeyPres, const QStringList &ATableDizi,
                                       const QStringList &AFiltreGrupDizi, const QStringList &AHaric) {
  // 1. The arrays.
  TableDizi = ATableDizi;
  // This list runs parallel to TableDizi: the group at a position belongs to the table at the same
  // position. Ekle reads both later.
  FiltreGrupDizi = AFiltreGrupDizi;
  // 2. The fields with an origin and no box yet.
  ListeHazirla();
  // The boxes' edits are looked up among the components of the scroll box's owner; without a
  // scroll box no field counts as taken.
  TComponent *Form = ScrBox ? ScrBox->Owner() : nullptr;
  auto KutusuVar = [Form](const QString &AOrigin) {
    for (int I = 0; Form && I < Form->ComponentCount(); ++I) {
      TComponent *C = Form->Components(I);
      auto *O = dynamic_cast<QObject *>(C);
      // A tag is just a number that any component may carry, so the control must also publish
      // F_FieldName before its value is compared.
      if (C->Tag() == COzelKutuTag && O && IsPublishedProp(O, QStringLiteral("F_FieldName")) &&
          O->property("F_FieldName").toString() == AOrigin)
        return true;
    }
    return false;
  };
  for (int I = 0; Ds && I < Ds->FieldCount(); ++I) {
    TField *F = Ds->Fields()[I];
    if (F->FieldKind == fkCalculated)
      continue;
    const QString Origin = TDkGenelCmp::GetOrigin(F->Origin);
    // The origin is checked as the field gives it and as GetOrigin returns it, so a box recorded
    // under either form keeps the field out.
    if (KutusuVar(F->Origin) || KutusuVar(Origin) || AHaric.contains(F->FieldName(), Qt::CaseInsensitive) ||
        Origin.trimmed().isEmpty())
      continue;
    QString Goruntu;
    if (ComboSira) {
      // FieldList and Items run parallel: an origin found at position 2 is shown with the text of
      // Items[2]. A field the combo does not list, or lists without a text, is not offered.
      const int K = ComboSira->FieldList().IndexOf(Origin);
      if (K < 0 || K >= ComboSira->Items().Count())
        continue;
      Goruntu = ComboSira->Items()[K];
    } else {
      Goruntu = Tr(Origin);
    }
    Satir(F->FieldName(), Origin, Goruntu);
  }
  // 3. Sorted, on the first row; what "Ekle" needs.
  Liste_T->SetIndexFieldNames(QStringLiteral("F_GORUNTU"));
  Liste_T->First();
  ScrollBax = ScrBox;
  ComboSr = ComboSira;
  DsS = Ds;
  KeyPres = std::move(AKeyPres);
  // Ekle falls back to the check list when ScrollBax is null, so a target left from an earlier
  // AlanEkleGrup must not remain.
  CheckListBox = nullptr;
  ListeDrm = 1;
}

void TK_PGFFiltreOzelKriterF::AlanEkleGrup(TDataSet *Ds, TCheckListBox *CListBox, TDkLangComboBox *ComboSira) {
  ListeHazirla();
  for (int I = 0; Ds && I < Ds->FieldCount(); ++I) {
    TField *F = Ds->Fields()[I];
    if (F->FieldKind == fkCalculated)
      continue;
    const QString Origin = TDkGenelCmp::GetOrigin(F->Origin);
    if (Origin.trimmed().isEmpty() || (CListBox && CListBox->Items().IndexOf(Tr(Origin)) >= 0))
      continue;
    QString Goruntu = Tr(Origin);
    if (ComboSira) {
      const int K = ComboSira->FieldList().IndexOf(Origin);
      if (K < 0 || K >= ComboSira->Items().Count())
        continue;
      Goruntu = ComboSira->Items()[K];
    }
    Satir(F->FieldName(), Origin, Goruntu);
  }
  Liste_T->SetIndexFieldNames(QStringLiteral("F_GORUNTU"));
  Liste_T->First();
  DsS = Ds;
  ComboSr = ComboSira;
  // Ekle tests ScrollBax first in mode 1; a leftover scroll box would receive a filter box instead
  // of the check list getting its item.
  ScrollBax = nullptr;
  CheckListBox = CListBox;
  ListeDrm = 1;
}

// Rows carry just the caption, since Ekle finds the box to remove by its caption. CheckListBox can
// stay as it is because mode 2 does not read it.
void TK_PGFFiltreOzelKriterF::AlanSil(TScrollBox *ScrBox) {
  ListeHazirla();
  TComponent *Form = ScrBox ? ScrBox->Owner() : nullptr;
  for (int I = 0; Form && I < Form->ComponentCount(); ++I)
    if (auto *B = dynamic_cast<TGroupBox *>(Form->Components(I)); KutudaMi(B, ScrBox))
      Satir(QString(), QString(), B->Caption());
  Liste_T->SetIndexFieldNames(QStringLiteral("F_GORUNTU"));
  Liste_T->First();
  ScrollBax = ScrBox;
  ListeDrm = 2;
  DkWinButton1->SetCaption(Tr(QStringLiteral("Sil")));
}

void TK_PGFFiltreOzelKriterF::TranslateFields(const QString &aTableName) {
  for (Liste_T->First(); !Liste_T->Eof(); Liste_T->Next()) {
    Liste_T->Edit();
    // For the table "STOK" and F_NAME "KOD" the key is "STOK.KOD"; without a translator that key
    // itself becomes the display name.
    Liste_T->FieldByName(QStringLiteral("F_GORUNTU"))
        ->SetAsString(Tr(aTableName + QLatin1Char('.') + Liste_T->FieldByName(QStringLiteral("F_NAME"))->AsString()));
    Liste_T->Post();
  }
  Liste_T->First();
}

// Although const, this moves the table's cursor and leaves it on the first row, so a row the user
// had selected is lost.
QStringList TK_PGFFiltreOzelKriterF::Alanlar() const {
  QStringList L;
  for (Liste_T->First(); !Liste_T->Eof(); Liste_T->Next())
    L << Liste_T->FieldByName(QStringLiteral("F_GORUNTU"))->AsString();
  Liste_T->First();
  return L;
}

void TK_PGFFiltreOzelKriterF::Ekle() {
  TDkGenelCmp *G = DkPGF ? DkPGF->DkGenel() : nullptr;
  // 1. A row must be chosen.
  if (Liste_T->IsEmpty()) {
    if (G)
      G->MesajBilgi(G->_(QStringLiteral("Öncelikle alanı seçmelisiniz.")), G->MesajTipi, DkWinButton1);
    // Leaving before the modal result is set keeps the form open for another try, for instance
    // when the search matches nothing.
    return;
  }
  const QString Goruntu = Liste_T->FieldByName(QStringLiteral("F_GORUNTU"))->AsString();
  if (ListeDrm == 1 && ScrollBax) {
    // 2. A filter box of the field in the scroll box, in the group of its table.
    const QString Origin = Liste_T->FieldByName(QStringLiteral("F_ORIGIN"))->AsString();
    const QString Ad = Liste_T->FieldByName(QStringLiteral("F_NAME"))->AsString();
    TField *F = DsS ? DsS->FindField(Ad) : nullptr;
    // With origin "STOK.KOD" the table is "STOK"; if TableDizi holds it at position 1, the group
    // is FiltreGrupDizi[1]. An unlisted table or a shorter group list gives an empty group.
    const QString Tablo = Origin.section(QLatin1Char('.'), 0, 0);
    const int I = TableDizi.indexOf(Tablo);
    const QString Grup = I >= 0 && I < FiltreGrupDizi.size() ? FiltreGrupDizi.at(I) : QString();
    if (G)
      G->FFormOzelFiltreCreate(Goruntu, Origin, F ? F->DataType() : ftString, ScrollBax, KeyPres, Grup);
  } else if (ListeDrm == 1 && CheckListBox) {
    const int I = CheckListBox->Items().Add(Goruntu);
    CheckListBox->SetChecked(I, true);
  } else if (ListeDrm == 2 && ScrollBax) {
    // 3. The box of that caption goes with what it owns.
    TComponent *Form = ScrollBax->Owner();
    for (int I = 0; Form && I < Form->ComponentCount(); ++I)
      if (auto *B = dynamic_cast<TGroupBox *>(Form->Components(I));
          KutudaMi(B, ScrollBax) && B->Caption() == Goruntu) {
        // Deleting the box changes the component list being walked, so the loop has to stop here.
        // When two boxes share a caption, the first one found goes.
        delete B;
        break;
      }
  }
  // 4. Done.
  SetModalResult(mrOk);
}
