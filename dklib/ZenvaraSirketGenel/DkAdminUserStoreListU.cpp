/*
 * Copies the named items of a store into an in-memory table, lets the user change the values in a
 * grid, and writes them back on "Tamam". Doldur fills the table. A double-click or a typed
 * character on the value column reaches DegerDuzenle, which shows the editor that suits the row's
 * type. PopupKapat or a radio click then passes the new text to DegerYaz. FPopupTipi links these
 * steps: it holds the type being edited and is -1 once the pop-up has been dealt with. Edits stay
 * in the table until TamamClick, so "İptal" leaves the store as it was, while VarsayilanClick
 * resets the store itself.
 */
#include "dklib/ZenvaraSirketGenel/DkAdminUserStoreListU.h"

#include "dklib/ZenvaraSirketGenel/DkAdminUserU.h"
#include "platform/db/DataSource.h"
#include "platform/db/Fields.h"
#include "platform/db/MemData.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/vcl/Application.h"

#include <QDoubleValidator>
#include <QKeyEvent>
#include <QRegularExpressionValidator>

using namespace DkAdminUser;

namespace {
// Indexed by VARTYPE, so the order must follow the numbers of the type constants. A new type needs
// a name here and a wider range test in OnCalcFields.
const char *const CTipAdlari[] = {"String", "Boolean", "Integer", "Int64", "Extended"};
}

// The form works on AStore itself, not on a copy, so the store must outlive the form.
TK_AdminUserStoreListF::TK_AdminUserStoreListF(TDkAdminUser *AStore) : TForm(nullptr), FStore(AStore) {
  SetName(QStringLiteral("K_AdminUserStoreListF"));
  SetCaption(QStringLiteral("Dolmatek Admin Ayarları"));
  SetPosition(poScreenCenter);
  SetClientWidth(640);
  SetClientHeight(420);

  Store_T = new TADMemTable(this);
  Store_T->SetName(QStringLiteral("Store_T"));
  Store_T->FieldDefs().Add(QStringLiteral("NAME"), ftWideString, 100);
  Store_T->FieldDefs().Add(QStringLiteral("ACIKLAMA"), ftWideString, 500);
  Store_T->FieldDefs().Add(QStringLiteral("VALUE"), ftWideString, 4000);
  Store_T->FieldDefs().Add(QStringLiteral("VARTYPE"), ftSmallint, 0);
  // A dataset with field objects added by hand makes no default ones, so the four stored columns
  // get theirs here, ahead of the calculated VARTYPE_STR.
  for (int I = 0; I < Store_T->FieldDefs().Count(); ++I)
    Store_T->FieldDefs().Items(I).CreateFieldObject().release()->SetDataSet(Store_T);
  auto *TipStr = new TStringField(this);
  TipStr->SetFieldName(QStringLiteral("VARTYPE_STR"));
  TipStr->Size = 10;
  TipStr->FieldKind = fkCalculated;
  TipStr->SetDataSet(Store_T);
  // The range test guards the array: 4 gives "Extended", while 5 or -1 gives an empty text.
  Store_T->OnCalcFields = [](TDataSet *D) {
    const int T = D->FieldByName(QStringLiteral("VARTYPE"))->AsInteger();
    D->FieldByName(QStringLiteral("VARTYPE_STR"))
        ->SetAsString(T >= 0 && T <= 4 ? QString::fromLatin1(CTipAdlari[T]) : QString());
  };
  // A row posted without a name goes.
  Store_T->AfterPost = [](TDataSet *D) {
    if (D->FieldByName(QStringLiteral("NAME"))->AsString().trimmed().isEmpty())
      D->Delete();
  };
  Store_S = new TDataSource(this);
  Store_S->SetDataSet(Store_T);

  PanelButon = new TPanel(this);
  PanelButon->SetName(QStringLiteral("PanelButon"));
  PanelButon->SetParent(this);
  PanelButon->SetAlign(alBottom);
  PanelButon->SetHeight(36);
  PanelButon->SetBevelOuter(bvNone);
  PanelButon->SetCaption(QString());
  auto Buton = [this](const char *AName, const QString &ACaption, int ALeft, int AWidth) {
    auto *B = new TButton(this);
    B->SetName(QString::fromLatin1(AName));
    B->SetParent(PanelButon);
    B->SetCaption(ACaption);
    B->SetBounds(ALeft, 5, AWidth, 26);
    return B;
  };
  // "Tamam" takes half the panel.
  btnTamam = Buton("btnTamam", QStringLiteral("Tamam"), 4, 316);
  btnIptal = Buton("btnIptal", QStringLiteral("İptal"), 324, 100);
  btnVarsayilan = Buton("btnVarsayilan", QStringLiteral("Varsayılan Değerleri Yükle"), 428, 208);
  btnTamam->OnClick = [this](TObject *) { TamamClick(); };
  btnIptal->SetCancel(true);
  btnIptal->SetModalResult(mrCancel);
  btnVarsayilan->OnClick = [this](TObject *) { VarsayilanClick(); };

  // The value pop-up under the grid.
  PanelDeger = new TPanel(this);
  PanelDeger->SetName(QStringLiteral("PanelDeger"));
  PanelDeger->SetParent(this);
  PanelDeger->SetAlign(alBottom);
  PanelDeger->SetHeight(110);
  PanelDeger->SetCaption(QString());
  PanelDeger->SetVisible(false);
  MemoDeger = new TMemo(this);
  MemoDeger->SetName(QStringLiteral("MemoDeger"));
  MemoDeger->SetParent(PanelDeger);
  MemoDeger->SetBounds(4, 4, 540, 100);
  btnMemoTamam = new TButton(this);
  btnMemoTamam->SetName(QStringLiteral("btnMemoTamam"));
  btnMemoTamam->SetParent(PanelDeger);
  btnMemoTamam->SetCaption(QStringLiteral("Tamam"));
  btnMemoTamam->SetBounds(552, 4, 80, 26);
  btnMemoTamam->OnClick = [this](TObject *) { PopupKapat(); };
  RadioTrue = new TRadioButton(this);
  RadioTrue->SetName(QStringLiteral("RadioTrue"));
  RadioTrue->SetParent(PanelDeger);
  RadioTrue->setText(QStringLiteral("True"));
  RadioTrue->SetBounds(8, 8, 100, 22);
  RadioFalse = new TRadioButton(this);
  RadioFalse->SetName(QStringLiteral("RadioFalse"));
  RadioFalse->SetParent(PanelDeger);
  RadioFalse->setText(QStringLiteral("False"));
  RadioFalse->SetBounds(8, 34, 100, 22);
  // A click on either button is the whole edit: it writes the value and hides the panel without
  // PopupKapat. FPopupTipi goes to -1 so that a later PopupKapat, such as the one in TamamClick,
  // finds nothing to do. The clicked signal comes from the user and not from setChecked, so
  // preselecting a button in DegerDuzenle writes nothing.
  for (TRadioButton *R : {RadioTrue, RadioFalse})
    connect(R, &QRadioButton::clicked, this, [this, R] {
      DegerYaz(R == RadioTrue ? QStringLiteral("True") : QStringLiteral("False"));
      FPopupTipi = -1;
      PanelDeger->SetVisible(false);
      DBGrid1->setFocus();
    });
  EditSayi = new TEdit(this);
  EditSayi->SetName(QStringLiteral("EditSayi"));
  EditSayi->SetParent(PanelDeger);
  EditSayi->SetBounds(8, 8, 200, 22);
  btnSayiTamam = new TButton(this);
  btnSayiTamam->SetName(QStringLiteral("btnSayiTamam"));
  btnSayiTamam->SetParent(PanelDeger);
  btnSayiTamam->SetCaption(QStringLiteral("Tamam"));
  btnSayiTamam->SetBounds(214, 6, 80, 26);
  btnSayiTamam->OnClick = [this](TObject *) { PopupKapat(); };
  EditSayi->installEventFilter(this);
  MemoDeger->installEventFilter(this);

  GroupStore = new TGroupBox(this);
  GroupStore->SetName(QStringLiteral("GroupStore"));
  GroupStore->SetParent(this);
  GroupStore->SetCaption(QStringLiteral("Store Listesi"));
  GroupStore->SetAlign(alClient);
  DBGrid1 = new TDBGrid(this);
  DBGrid1->SetName(QStringLiteral("DBGrid1"));
  DBGrid1->SetParent(GroupStore);
  DBGrid1->SetAlign(alClient);
  // Without dgEditing the cells can't be typed into, so a value changes only through the pop-up,
  // which knows its type.
  DBGrid1->SetOptions(DBGrid1->Options() & ~dgEditing);
  DBGrid1->SetDataSource(Store_S);
  // The order matters: the double-click and key handlers recognise the value column by its index,
  // 2.
  const struct {
    const char *Alan, *Baslik;
    int Genislik;
  } Kolonlar[] = {{"NAME", "ADI", 150}, {"ACIKLAMA", "AÇIKLAMA", 220}, {"VALUE", "DEĞERİ", 150},
                  {"VARTYPE_STR", "VAR TYPE", 70}};
  for (const auto &K : Kolonlar) {
    TColumn *C = DBGrid1->Columns().Add();
    C->SetFieldName(QString::fromLatin1(K.Alan));
    C->Title().SetCaption(QString::fromUtf8(K.Baslik));
    C->SetWidth(K.Genislik);
  }
  DBGrid1->OnDblClick = [this](TObject *) {
    if (DBGrid1->SelectedIndex() == 2)
      DegerDuzenle();
  };
  DBGrid1->installEventFilter(this);

  // Runs last because it needs the fields, the calculation handler and the grid's data source in
  // place.
  Doldur();
}

TK_AdminUserStoreListF::~TK_AdminUserStoreListF() = default;

void TK_AdminUserStoreListF::Doldur() {
  // One row per named item, by name, the first selected.
  Store_T->CreateDataSet();
  TDkStoreCollection &S = FStore->DkStore();
  for (int I = 0; I < S.Count(); ++I) {
    TDkStoreCollectionItem *It = S.Items(I);
    // A nameless item would be deleted again by AfterPost, and TamamClick looks items up by name.
    if (It->Name().trimmed().isEmpty())
      continue;
    Store_T->Append();
    Store_T->FieldByName(QStringLiteral("NAME"))->SetAsString(It->Name());
    Store_T->FieldByName(QStringLiteral("ACIKLAMA"))->SetAsString(It->Aciklama());
    Store_T->FieldByName(QStringLiteral("VALUE"))
        ->SetAsString(TDkStoreCollectionItem::ValueText(It->GetValue(), It->VarType()));
    Store_T->FieldByName(QStringLiteral("VARTYPE"))->SetAsInteger(It->VarType());
    Store_T->Post();
  }
  // The appends leave the last added row current, so First is needed after the sort to select the
  // lowest name.
  Store_T->SetIndexFieldNames(QStringLiteral("NAME"));
  Store_T->First();
}

bool TK_AdminUserStoreListF::eventFilter(QObject *AObject, QEvent *AEvent) {
  if (AEvent->type() == QEvent::KeyPress) {
    auto *K = static_cast<QKeyEvent *>(AEvent);
    if (AObject == DBGrid1) {
      // Tab on the last row moves to "Tamam"; Enter posts a pending edit; another key on
      // the value column opens the pop-up.
      if (K->key() == Qt::Key_Tab && Store_T->RecNo() == Store_T->RecordCount()) {
        btnTamam->setFocus();
        return true;
      }
      // Enter is consumed even when no edit is pending, so it never reaches the grid's own
      // handling.
      if (K->key() == Qt::Key_Return || K->key() == Qt::Key_Enter) {
        if (Store_T->State() == dsEdit || Store_T->State() == dsInsert)
          Store_T->Post();
        return true;
      }
      if (DBGrid1->SelectedIndex() == 2 && K->key() != Qt::Key_Backspace && K->key() != Qt::Key_Tab &&
          !K->text().isEmpty() && K->text().at(0).isPrint()) {
        // The typed character goes along so that it can start the new value instead of being lost.
        DegerDuzenle(K->text().at(0));
        return true;
      }
    } else if (AObject == EditSayi && (K->key() == Qt::Key_Return || K->key() == Qt::Key_Enter)) {
      PopupKapat();
      return true;
    }
  } else if (AEvent->type() == QEvent::FocusOut && AObject == MemoDeger && FPopupTipi == auVtString) {
    // Leaving the memo closes the pop-up, except for its own button.
    if (QApplication::focusWidget() != btnMemoTamam)
      PopupKapat();
  }
  return TForm::eventFilter(AObject, AEvent);
}

// Opens the editor for the current row. A null AKey, as from a double-click, keeps the old value
// for editing; a typed one may replace it.
void TK_AdminUserStoreListF::DegerDuzenle(QChar AKey) {
  if (Store_T->IsEmpty())
    return;
  const int Tip = Store_T->FieldByName(QStringLiteral("VARTYPE"))->AsInteger();
  const QString Deger = Store_T->FieldByName(QStringLiteral("VALUE"))->AsString();
  // A digit or an ASCII letter replaces the old text. Any other character, such as "ş" or "-",
  // only opens the memo with the old text in it.
  const bool Karakter = !AKey.isNull() && (AKey.isDigit() || (AKey.unicode() < 128 && AKey.isLetter()));
  FPopupTipi = Tip;
  // The editors share one panel and overlap, so all are hidden before those of this type are
  // shown.
  for (QWidget *W : std::initializer_list<QWidget *>{MemoDeger, btnMemoTamam, RadioTrue, RadioFalse, EditSayi,
                                                     btnSayiTamam})
    W->setVisible(false);
  PanelDeger->SetVisible(true);
  switch (Tip) {
  case auVtString:
    MemoDeger->setPlainText(Karakter ? QString(AKey) : Deger);
    MemoDeger->setVisible(true);
    btnMemoTamam->setVisible(true);
    MemoDeger->setFocus();
    MemoDeger->moveCursor(QTextCursor::End);
    break;
  case auVtBoolean:
    // Only "True", in any letter case, selects the first button; an empty or other text selects
    // "False".
    RadioTrue->setVisible(true);
    RadioFalse->setVisible(true);
    (Deger.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 ? RadioTrue : RadioFalse)->setChecked(true);
    (RadioTrue->isChecked() ? RadioTrue : RadioFalse)->setFocus();
    break;
  default: {
    EditSayi->setVisible(true);
    btnSayiTamam->setVisible(true);
    const bool Ondalik = Tip == auVtExtended;
    if (Ondalik) {
      auto *V = new QDoubleValidator(EditSayi);
      V->setDecimals(2);
      // The C locale makes the point the decimal sign, matching the text that is put into the box
      // below.
      V->setLocale(QLocale::c());
      EditSayi->setValidator(V);
    } else {
      EditSayi->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]*")), EditSayi));
    }
    bool Ok = false;
    QString D = Deger.trimmed();
    D.replace(QLatin1Char(','), QLatin1Char('.'));
    const double N = D.toDouble(&Ok);
    // With the comma already turned into a point, "12,75" shows as 12.75 for an extended value and
    // as 12 for a whole one, since the cast cuts the fraction off. Unreadable or empty text shows
    // as zero.
    const QString Sayi = Ondalik ? QString::number(Ok ? N : 0.0, 'f', 2) : QString::number(Ok ? qint64(N) : 0);
    EditSayi->SetText(AKey.isDigit() ? QString(AKey) : Sayi);
    EditSayi->setFocus();
    // The cursor goes behind the text with nothing selected, so typing 4 and then 2 on the grid
    // gives 42.
    EditSayi->end(false);
    break;
  }
  }
}

// Changes the table's current row only, so the row must still be the one the pop-up was opened
// for.
void TK_AdminUserStoreListF::DegerYaz(const QString &AValue) {
  Store_T->Edit();
  Store_T->FieldByName(QStringLiteral("VALUE"))->SetAsString(AValue);
  Store_T->Post();
}

// Takes over the open editor's value and hides the panel; does nothing when no edit is open, so
// callers needn't check first.
void TK_AdminUserStoreListF::PopupKapat() {
  if (FPopupTipi < 0)
    return;
  const int Tip = FPopupTipi;
  // Cleared before the panel is hidden: hiding the focused memo raises FocusOut, which would
  // otherwise come back here and write a second time.
  FPopupTipi = -1;
  if (Tip == auVtString) {
    DegerYaz(MemoDeger->toPlainText());
  } else if (Tip != auVtBoolean) {
    QString T = EditSayi->Text().trimmed();
    T.replace(QLatin1Char(','), QLatin1Char('.'));
    bool Ok = false;
    const double N = T.toDouble(&Ok);
    // An extended value loses its trailing zeros, so "2,50" is stored as "2.5"; an empty box gives
    // "0".
    DegerYaz(Tip == auVtExtended ? QString::number(Ok ? N : 0.0, 'g', 15) : QString::number(Ok ? qint64(N) : 0));
  }
  PanelDeger->SetVisible(false);
  DBGrid1->setFocus();
}

void TK_AdminUserStoreListF::TamamClick() {
  // A value still in an open pop-up isn't in the table yet, so it is taken over before the rows
  // are read.
  PopupKapat();
  if (Store_T->State() == dsEdit || Store_T->State() == dsInsert)
    Store_T->Post();
  for (Store_T->First(); !Store_T->Eof(); Store_T->Next()) {
    const QString Ad = Store_T->FieldByName(QStringLiteral("NAME"))->AsString().trimmed();
    if (Ad.isEmpty())
      continue;
    TDkStoreCollectionItem *It = FStore->DkStore().FindItem(Ad);
    if (!It)
      continue;
    // Yeni holds text whatever the item's type. The handler runs before SetValue, so GetValue
    // still gives it the old value; it is called for unchanged rows too.
    QVariant Yeni = Store_T->FieldByName(QStringLiteral("VALUE"))->AsString();
    if (FStore->OnStoreChangeValue)
      FStore->OnStoreChangeValue(It, It->GetValue(), Yeni);
    It->SetValue(Yeni);
  }
  // Saved once, after all the items have their new values.
  FStore->SaveStore();
  SetModalResult(mrOk);
}

// "No" is the default button, so a hasty Enter doesn't reset the store.
void TK_AdminUserStoreListF::VarsayilanClick() {
  const QString Baslik = (Application ? Application->Title() : QString()) + QStringLiteral(" Soru");
  if (MessageBox(QStringLiteral("Varsayılan değerler yüklenecektir.\r\nDevam etmek istiyor musunuz?"), Baslik,
                 MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
    return;
  FStore->Sifirla();
  ShowMessage(QStringLiteral("Ayarların geçerli olabilmesi için programı yeniden başlatınız."));
  // Closing with mrCancel bypasses TamamClick, which would write the grid's old values over the
  // fresh defaults.
  SetModalResult(mrCancel);
}
