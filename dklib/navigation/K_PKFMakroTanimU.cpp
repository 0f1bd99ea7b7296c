/*
 * Edits the macro and the button caption of menu commands in a grid over Makro_T, a table held by
 * K_PKFGenelF and also read by the macro finder. MakroYukle rebuilds the rows from the main menu
 * and lays the values of two name=value files over them; MakroKaydet writes these files when the
 * form closes. Showing the form only binds the grid, so rows appear only if the table has been
 * loaded. Bagla hangs the form's handlers on the shared table and takes them off again, and
 * MemTableInsert lets new rows through during the load alone.
 */
#include "dklib/navigation/K_PKFMakroTanimU.h"

#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/navigation/DkProjeKisayolFormU.h"
#include "dklib/navigation/DkSmartTabsU.h"
#include "dklib/navigation/K_PKFGenelU.h"

#include "platform/db/DataSource.h"
#include "platform/db/MemData.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/BalloonHint.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QValidator>

namespace {

constexpr int CButonBasligiUzunlugu = 10;

// Typed macro letters become upper-case ones (Turkish dotted and dotless i included).
class TBuyukHarf : public QValidator {
public:
  using QValidator::QValidator;
  // The edit passes its whole text by reference and takes over the altered string, so a small
  // letter is replaced as it is typed. The validator converts and refuses nothing.
  State validate(QString &AInput, int &) const override {
    AInput = TDkGenelCmp::DkUpperCase(AInput);
    return Acceptable;
  }
};

// A grid whose macro column takes typed letters upper-cased.
class TMakroGrid : public TDBGrid {
public:
  using TDBGrid::TDBGrid;

protected:
  // The editor exists only after the base call has opened it, so the validator is added
  // afterwards, once per editor. It is a child of the editor and is destroyed with it. The column
  // is recognised by its field name, so the columns may change places.
  bool edit(const QModelIndex &AIndex, EditTrigger ATrigger, QEvent *AEvent) override {
    const bool R = TDBGrid::edit(AIndex, ATrigger, AEvent);
    if (R && Columns().Items(AIndex.column())->FieldName() == QStringLiteral("MAKRO_ADI"))
      if (auto *E = qobject_cast<QLineEdit *>(indexWidget(AIndex)); E && !E->validator())
        E->setValidator(new TBuyukHarf(E));
    return R;
  }
};

} // namespace

TK_PKFMakroTanimF::TK_PKFMakroTanimF(TComponent *AOwner) : TForm(AOwner), FList(std::make_unique<TStringList>()) {
  SetName(QStringLiteral("K_PKFMakroTanimF"));
  SetBorderStyle(bsSingle);
  SetPosition(poMainFormCenter);
  SetClientWidth(692);
  SetClientHeight(489);

  DKFormHeader1 = new TDKFormHeader(this);
  DKFormHeader1->SetName(QStringLiteral("DKFormHeader1"));
  DKFormHeader1->SetParent(this);
  DKFormHeader1->SetAlign(alTop);
  DKFormHeader1->SetTitle(QStringLiteral("Makro Tanımları"));
  DKFormHeader1->SetImageIndex(113);

  EditArama = new TEdit(this);
  EditArama->SetName(QStringLiteral("EditArama"));
  EditArama->SetParent(this);
  EditArama->SetAlign(alTop);
  EditArama->SetText(QStringLiteral("Arama"));
  // Switching the filter off and on makes the table test its rows again with the new text. The
  // handler is set after the starting text, so that text does not act as a search.
  EditArama->OnChange = [this](TObject *) {
    if (DkPKF1) {
      TDataSet *T = DkPKF1->K_PKFGenelF->Makro_T;
      T->SetFiltered(false);
      T->SetFiltered(!EditArama->Text().trimmed().isEmpty());
    }
  };

  DkWinButton2 = new TButton(this);
  DkWinButton2->SetName(QStringLiteral("DkWinButton2"));
  DkWinButton2->SetParent(this);
  DkWinButton2->SetAlign(alBottom);
  DkWinButton2->SetHeight(32);
  DkWinButton2->SetCaption(QStringLiteral("Varsayılanı Yükle"));
  DkWinButton2->OnClick = [this](TObject *) {
    TDkGenelCmp *G = DkPKF1 ? DkPKF1->DkGenel() : nullptr;
    const QString Soru = QStringLiteral("Varsayılan kısayollar yüklensin mi?");
    if (!G || MessageDlg(G->_(Soru), mtConfirmation, mbYesNo, 0) != mrYes)
      return;
    // Without the two files MakroYukle falls back to the initials of the captions and to the menu
    // hints, so the user's own values are given up here.
    QFile::remove(G->KisayolDizini() + QStringLiteral("MainMenu_Macro.ini"));
    QFile::remove(G->KisayolDizini() + QStringLiteral("MainMenu_SpdBtnCaption.ini"));
    MakroYukle();
  };

  DataSource1 = new TDataSource(this);
  DataSource1->SetName(QStringLiteral("DataSource1"));
  DKRXDBGrid1 = new TMakroGrid(this);
  DKRXDBGrid1->SetName(QStringLiteral("DKRXDBGrid1"));
  DKRXDBGrid1->SetParent(this);
  DKRXDBGrid1->SetAlign(alClient);
  DKRXDBGrid1->SetDataSource(DataSource1);
  DKRXDBGrid1->SetOptions(DKRXDBGrid1->Options() & ~TDBGridOptions(dgConfirmDelete));
  // The caption is read-only because it comes from the menu at each load and is not saved.
  const struct {
    const char *Field, *Title;
    int Width;
    bool ReadOnly;
  } Kolonlar[] = {{"CAPTION", "Menü", 250, true},
                  {"MAKRO_ADI", "Makro Tanımı", 200, false},
                  {"SPDBTN_CAPTION", "Buton Başlığı (10 Karakter)", 180, false}};
  for (const auto &K : Kolonlar) {
    TColumn *C = DKRXDBGrid1->Columns().Add();
    C->SetFieldName(QString::fromLatin1(K.Field));
    C->Title().SetCaption(QString::fromUtf8(K.Title));
    C->SetWidth(K.Width);
    C->SetReadOnly(K.ReadOnly);
  }

  ActionList1 = new TActionList(this);
  ActionList1->SetName(QStringLiteral("ActionList1"));
  Kapat = new TAction(this);
  Kapat->SetName(QStringLiteral("Kapat"));
  Kapat->SetCaption(QStringLiteral("Kapat"));
  Kapat->SetShortCut(TextToShortCut(QStringLiteral("Esc")));
  Kapat->SetActionList(ActionList1);
  Kapat->OnExecute = [this](TObject *) { Close(); };

  OnShow = [this](TObject *) { FormShow(); };
  OnClose = [this](TObject *, TCloseAction &) { FormClose(); };
  BeginLoading();
  EndLoading();
}

// The handlers on the table capture this form, so they must be gone before it is; otherwise the
// table could call into a destroyed object.
TK_PKFMakroTanimF::~TK_PKFMakroTanimF() { Bagla(false); }

void TK_PKFMakroTanimF::Bagla(bool ABagla) {
  if (!DkPKF1)
    return;
  TADMemTable *T = DkPKF1->K_PKFGenelF->Makro_T;
  if (ABagla) {
    // Rows come from the load alone; the search looks at every field.
    T->BeforeInsert = [this](TDataSet *) {
      if (!MemTableInsert)
        Abort();
    };
    // The search also covers fields that the grid does not show, such as NAME. An empty search
    // text is contained in any value, so the first field already accepts the row.
    T->OnFilterRecord = [this](TDataSet *D, bool &Accept) {
      const QString Aranan = TDkGenelCmp::DkUpperCase(EditArama->Text().trimmed());
      Accept = false;
      for (int I = 0; I < D->FieldCount() && !Accept; ++I)
        Accept = TDkGenelCmp::DkUpperCase(D->Fields()[I]->AsString()).contains(Aranan);
    };
  } else {
    T->BeforeInsert = nullptr;
    T->OnFilterRecord = nullptr;
    T->SetFiltered(false);
  }
}

// Takes the first letter of each word, with slash, hyphen and brackets counting as blanks: "Stok
// Giriş/Çıkış (Yeni)" splits into four words and gives "SGÇY". A caption without words gives an
// empty macro.
QString TK_PKFMakroTanimF::MakroAdiOlustur(const QString &ACaption) {
  QString S = ACaption;
  for (const QChar C : {QLatin1Char('/'), QLatin1Char('-'), QLatin1Char('('), QLatin1Char(')')})
    S.replace(C, QLatin1Char(' '));
  QString R;
  for (const QString &Word : S.split(QLatin1Char(' '), Qt::SkipEmptyParts))
    R += TDkGenelCmp::DkUpperCase(Word.left(1));
  return R;
}

void TK_PKFMakroTanimF::MakroYukle() {
  if (!DkPKF1)
    return;
  TDkGenelCmp *G = DkPKF1->DkGenel();
  TMainMenu *Menu = DkPKF1->MainMenu();
  TADMemTable *T = DkPKF1->K_PKFGenelF->Makro_T;
  Bagla(true);
  // 1. An empty table that only this routine fills.
  if (!T->Active())
    T->CreateDataSet();
  // With the search filter still on, the delete loop would see only the matching rows, and old
  // rows would remain beside the new ones.
  T->SetFiltered(false);
  T->DisableControls();
  MemTableInsert = true;
  while (!T->IsEmpty()) {
    T->First();
    T->Delete();
  }
  const QString Dizin = G ? G->KisayolDizini() : QString();
  const QString MakroDosya = Dizin + QStringLiteral("MainMenu_Macro.ini");
  const QString ButonDosya = Dizin + QStringLiteral("MainMenu_SpdBtnCaption.ini");
  const bool MakroVar = G && QFileInfo::exists(MakroDosya);
  const bool ButonVar = G && QFileInfo::exists(ButonDosya);
  // 2. The reachable commands of the main menu (not the window list; not the tools menu
  // while its file exists).
  QList<TMenuItem *> Adaylar;
  TComponent *Owner = DkPKF1->Owner();
  for (int I = 0; Owner && Menu && I < Owner->ComponentCount(); ++I) {
    auto *Item = dynamic_cast<TMenuItem *>(Owner->Components(I));
    if (Item && Item->GetParentMenu() == Menu && TDkGenelCmp::MenuItemParentKontrol(Item) && Item->OnClick &&
        Item->Name() != QStringLiteral("Pencere1"))
      Adaylar << Item;
  }
  // 3. One row per command with its macro.
  FList->Clear();
  if (MakroVar)
    FList->LoadFromFile(MakroDosya);
  for (TMenuItem *Item : std::as_const(Adaylar)) {
    if ((MakroVar && Item->Name() == QStringLiteral("Araclar1")) ||
        T->Locate(QStringLiteral("NAME"), Item->Name()))
      continue;
    const QString Caption = TDkGenelCmp::AccellTemizle(Item->Caption());
    // A command that is missing from the file or has a blank value gets the generated macro, so a
    // command new to the menu needs no entry.
    QString Makro = MakroVar ? FList->Values(Item->Name()) : QString();
    if (Makro.trimmed().isEmpty())
      Makro = MakroAdiOlustur(Caption);
    T->Append();
    T->FieldByName(QStringLiteral("NAME"))->SetAsString(Item->Name());
    T->FieldByName(QStringLiteral("CAPTION"))->SetAsString(G ? G->_(Caption) : Caption);
    T->FieldByName(QStringLiteral("MAKRO_ADI"))->SetAsString(Makro);
    T->Post();
  }
  // 4. The button captions, ten characters at most.
  FList->Clear();
  if (ButonVar)
    FList->LoadFromFile(ButonDosya);
  for (TMenuItem *Item : std::as_const(Adaylar)) {
    if ((ButonVar && Item->Name() == QStringLiteral("Araclar1")) || !T->Locate(QStringLiteral("NAME"), Item->Name()))
      continue;
    QString Baslik = ButonVar ? FList->Values(Item->Name()) : QString();
    if (Baslik.trimmed().isEmpty())
      Baslik = Item->Hint();
    T->Edit();
    // The cut applies to values from the file as well as to hints: "Stok Kartları" has 13
    // characters and is stored as "Stok Kartl".
    T->FieldByName(QStringLiteral("SPDBTN_CAPTION"))->SetAsString(Baslik.left(CButonBasligiUzunlugu));
    T->Post();
  }
  // 5. Sorted by caption, on the first row.
  MemTableInsert = false;
  T->SetIndexFieldNames(QStringLiteral("CAPTION"));
  T->First();
  T->EnableControls();
}

void TK_PKFMakroTanimF::MakroKaydet() {
  TDkGenelCmp *G = DkPKF1 ? DkPKF1->DkGenel() : nullptr;
  if (!G)
    return;
  TADMemTable *T = DkPKF1->K_PKFGenelF->Makro_T;
  // Closes a cell edit that is still open, so that the last typed value reaches the files as well.
  T->CheckBrowseMode();
  T->SetFiltered(false);
  // One line per row with a value, in table order, for each of the two files.
  for (const auto &[Alan, Dosya] : {std::pair{QStringLiteral("MAKRO_ADI"), QStringLiteral("MainMenu_Macro.ini")},
                                    std::pair{QStringLiteral("SPDBTN_CAPTION"),
                                              QStringLiteral("MainMenu_SpdBtnCaption.ini")}}) {
    FList->Clear();
    for (T->First(); !T->Eof(); T->Next()) {
      const QString Deger = T->FieldByName(Alan)->AsString();
      // An empty value gets no line. The next load then finds nothing for that name and fills in
      // the generated macro or the hint, so clearing a cell brings back its default.
      if (!Deger.isEmpty())
        FList->Add(T->FieldByName(QStringLiteral("NAME"))->AsString() + QLatin1Char('=') + Deger);
    }
    FList->SaveToFile(G->KisayolDizini() + Dosya, TEncoding::UTF8);
  }
  T->First();
  // The smart tab bar's search takes the new macros at once.
  if (auto *Bar = dynamic_cast<TDkSmartTabs *>(G->TabMenu))
    Bar->RefreshData();
}

void TK_PKFMakroTanimF::FormShow() {
  if (TForm *Main = ApplicationMainForm())
    SetCaption(Main->Caption());
  if (!DkPKF1)
    return;
  // FormClose takes the handlers off, so each showing has to hook them again.
  Bagla(true);
  TADMemTable *T = DkPKF1->K_PKFGenelF->Makro_T;
  DataSource1->SetDataSet(T);
  if (T->Active())
    T->First();
}

void TK_PKFMakroTanimF::FormClose() {
  if (!DkPKF1)
    return;
  TADMemTable *T = DkPKF1->K_PKFGenelF->Makro_T;
  // A table that was not opened has nothing to save, and the files then stay as they are.
  const bool Acik = T->Active();
  Bagla(false);
  if (Acik)
    MakroKaydet();
  if (TDkGenelCmp *G = DkPKF1->DkGenel())
    if (auto *B = dynamic_cast<TBalloonHint *>(G->BalloonHint))
      B->HideHint();
}
