/*
 * Lets the user edit a personal list of menu commands that lives in an in-memory table shown
 * through a grid. Showing the form runs DosyaYukle, which fills the choice list from the main menu
 * and the table from the file; the choice panel, the side flip and Tasi then change rows, and
 * Kaydet numbers and writes them before the service is told. DegisiklikVar links the table's
 * handlers to the close question, and FIcSilme marks deletions made by the code. SetComponent has
 * to come before the form is shown, since the menu, the file name and the messages are reached
 * through that service.
 */
#include "dklib/navigation/K_PKFBenimMenumU.h"

#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/navigation/DkProjeKisayolFormU.h"

#include "platform/db/DataSource.h"
#include "platform/db/Fields.h"
#include "platform/db/MemData.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

#include <QCollator>
#include <QFile>

#include <algorithm>

namespace {
// Strips each ampersand, so "&Stok" gives "Stok"; the choice list holds captions in this form, and
// DosyaYukle looks table rows up against it.
QString BmIsaretsiz(const QString &A) {
  QString R = A;
  R.remove(QLatin1Char('&'));
  return R;
}
} // namespace

TK_PKFBenimMenumF::TK_PKFBenimMenumF(TComponent *AOwner) : TForm(AOwner) {
  SetName(QStringLiteral("K_PKFBenimMenumF"));
  SetCaption(QStringLiteral("Benim Menüm"));
  SetClientWidth(524);
  SetClientHeight(461);
  SetBorderStyle(bsSingle);

  DKFormHeader1 = new TDKFormHeader(this);
  DKFormHeader1->SetName(QStringLiteral("DKFormHeader1"));
  DKFormHeader1->SetParent(this);
  DKFormHeader1->SetAlign(alTop);
  DKFormHeader1->SetTitle(QStringLiteral("Benim Menüm"));

  RadioPZFL = new TRadioGroup(this);
  RadioPZFL->SetName(QStringLiteral("RadioPZFL"));
  RadioPZFL->SetParent(this);
  RadioPZFL->SetAlign(alTop);
  RadioPZFL->SetCaption(QStringLiteral("Pozisyon Filtre"));
  RadioPZFL->SetItemsList({QStringLiteral("Tümü"), QStringLiteral("Solda"), QStringLiteral("Sağda")});
  RadioPZFL->SetColumns(3);
  RadioPZFL->SetItemIndex(0);
  RadioPZFL->setFixedHeight(60);

  // The table has to exist before the data source and the grid bind to it; its filter handler
  // reads RadioPZFL, made just above.
  TabloOlustur();
  DataSource1 = new TDataSource(this);
  DataSource1->SetName(QStringLiteral("DataSource1"));
  DataSource1->SetDataSet(AnaMenu_T);

  auto *Alt = new TPanel(this);
  Alt->SetName(QStringLiteral("PanelAlt"));
  Alt->SetParent(this);
  Alt->SetAlign(alBottom);
  Alt->SetCaption(QString());
  Alt->setFixedHeight(40);
  // Captions go through fromUtf8 because they hold characters outside Latin-1, such as "▲" and
  // "ğ"; the component names are plain ASCII.
  auto Buton = [&](const char *AName, const char *ACaption, int ALeft, int AWidth) {
    auto *B = new TButton(this);
    B->SetName(QString::fromLatin1(AName));
    B->SetParent(Alt);
    B->SetCaption(QString::fromUtf8(ACaption));
    B->SetBounds(ALeft, 7, AWidth, 26);
    return B;
  };
  BtnYukari = Buton("BtnYukari", "▲", 4, 30);
  BtnYukari->SetHint(QStringLiteral("Yukarı taşı"));
  BtnAsagi = Buton("BtnAsagi", "▼", 38, 30);
  BtnAsagi->SetHint(QStringLiteral("Aşağı taşı"));
  BtnKaydet = Buton("BtnKaydet", "Değişiklikleri Kaydet", 200, 155);
  BtnKapat = Buton("BtnKapat", "Kaydetmeden Kapat", 360, 155);
  DBNavigator1 = new TDBNavigator(this);
  DBNavigator1->SetName(QStringLiteral("DBNavigator1"));
  DBNavigator1->SetParent(this);
  DBNavigator1->SetAlign(alBottom);
  DBNavigator1->SetDataSource(DataSource1);
  DBNavigator1->SetVisibleButtons(NavBtn(nbInsert) | NavBtn(nbDelete) | NavBtn(nbPost) | NavBtn(nbCancel));
  // The table's BeforeDelete asks its own question, so the navigator's is switched off here and
  // the grid's below; otherwise one deletion could ask twice.
  DBNavigator1->SetConfirmDelete(false);

  JvDBGrid1 = new TDBGrid(this);
  JvDBGrid1->SetName(QStringLiteral("JvDBGrid1"));
  JvDBGrid1->SetParent(this);
  JvDBGrid1->SetAlign(alClient);
  JvDBGrid1->SetDataSource(DataSource1);
  JvDBGrid1->SetOptions(JvDBGrid1->Options() & ~TDBGridOptions(dgConfirmDelete));
  {
    JvDBGrid1->Columns().Clear(); // only the two columns of the design
    TColumn *C = JvDBGrid1->Columns().Add();
    C->SetFieldName(QStringLiteral("CAPTION"));
    C->Title().SetCaption(QStringLiteral("Menü"));
    C->SetWidth(295);
    // Typing is barred because CAPTION and NAME must change together; VeriDegistirExecute writes
    // both.
    C->SetReadOnly(true);
    C->SetButtonStyle(cbsEllipsis);
    C = JvDBGrid1->Columns().Add();
    C->SetFieldName(QStringLiteral("MENU_POSITION"));
    C->Title().SetCaption(QStringLiteral("Pozisyon"));
    C->SetWidth(145);
    C->SetReadOnly(true);
    C->SetButtonStyle(cbsEllipsis);
  }
  JvDBGrid1->OnDblClick = [this](TObject *) { VeriDegistirExecute(); };

  // The panel gets no parent here and stays hidden until VeriDegistirExecute has it shown in a
  // form.
  PanelCOMBO = new TPanel(this);
  PanelCOMBO->SetName(QStringLiteral("PanelCOMBO"));
  PanelCOMBO->SetCaption(QString());
  PanelCOMBO->resize(320, 70);
  PanelCOMBO->SetVisible(false);
  ComboMENULIST = new TComboBox(this);
  ComboMENULIST->SetName(QStringLiteral("ComboMENULIST"));
  ComboMENULIST->SetParent(PanelCOMBO);
  ComboMENULIST->SetStyle(csDropDownList);
  ComboMENULIST->SetDropDownCount(16);
  ComboMENULIST->SetBounds(8, 8, 304, 24);
  BtnTamam = new TButton(this);
  BtnTamam->SetName(QStringLiteral("BtnTamam"));
  BtnTamam->SetParent(PanelCOMBO);
  BtnTamam->SetCaption(QStringLiteral("Tamam"));
  BtnTamam->SetBounds(232, 38, 80, 26);
  // window() is whatever top-level widget holds the panel at that moment; the cast fails
  // harmlessly when that is not a form.
  BtnTamam->OnClick = [this](TObject *) {
    if (TForm *F = dynamic_cast<TForm *>(PanelCOMBO->window()))
      F->SetModalResult(mrOk);
  };

  ActionList1 = new TActionList(this);
  ActionList1->SetName(QStringLiteral("ActionList1"));
  Kapat = new TAction(this);
  Kapat->SetName(QStringLiteral("Kapat"));
  Kapat->SetCaption(QStringLiteral("Kapat"));
  Kapat->SetShortCut(TextToShortCut(QStringLiteral("Esc")));
  Kapat->SetActionList(ActionList1);
  Kapat->OnExecute = [this](TObject *) { Close(); };
  VeriDegistir = new TAction(this);
  VeriDegistir->SetName(QStringLiteral("VeriDegistir"));
  VeriDegistir->SetCaption(QStringLiteral("Değiştir"));
  VeriDegistir->SetShortCut(TextToShortCut(QStringLiteral("F10")));
  VeriDegistir->SetActionList(ActionList1);
  VeriDegistir->OnExecute = [this](TObject *) { VeriDegistirExecute(); };

  BtnYukari->OnClick = [this](TObject *) { YukariTasi(); };
  BtnAsagi->OnClick = [this](TObject *) { AsagiTasi(); };
  // Kaydet clears DegisiklikVar, so the close that follows asks nothing. If BeforePost refuses the
  // pending row, its Abort leaves this handler before Close and the form stays open.
  BtnKaydet->OnClick = [this](TObject *) {
    Kaydet();
    Close();
  };
  // With the flag cleared, OnCloseQuery returns at once and nothing is written.
  BtnKapat->OnClick = [this](TObject *) {
    DegisiklikVar = false;
    Close();
  };
  // Going from "Solda" to "Sağda" would leave the filter on throughout, so it is switched off
  // first to have the rows judged again with the new choice.
  RadioPZFL->OnClick = [this](TObject *) {
    AnaMenu_T->SetFiltered(false);
    AnaMenu_T->SetFiltered(RadioPZFL->ItemIndex() > 0);
  };

  OnShow = [this](TObject *) { DosyaYukle(); };
  // Without a core component the answer counts as IDNO: the form closes and the changes are
  // dropped. IDCANCEL alone keeps it open.
  OnCloseQuery = [this](TObject *, bool &CanClose) {
    if (!DegisiklikVar)
      return;
    TDkGenelCmp *G = DkPKF1 ? DkPKF1->DkGenel() : nullptr;
    const int C = G ? G->MesajGosterONAY(DkGenel::mtFormClose, 256) : IDNO;
    if (C == IDYES)
      Kaydet();
    else if (C == IDCANCEL)
      CanClose = false;
  };
  // The service's pointer is cleared only while it still names this form, so a pointer to another
  // instance survives.
  OnClose = [this](TObject *, TCloseAction &Action) {
    Action = caFree;
    if (DkPKF1 && DkPKF1->K_BenimMenumF == this)
      DkPKF1->K_BenimMenumF = nullptr;
  };
  BeginLoading();
  EndLoading();
}

// Repeats the pointer clean-up for a form destroyed without passing through OnClose. The table is
// owned by the form and outlives this body, so the handlers that use the form's members are
// detached first.
TK_PKFBenimMenumF::~TK_PKFBenimMenumF() {
  if (DkPKF1 && DkPKF1->K_BenimMenumF == this)
    DkPKF1->K_BenimMenumF = nullptr;
  AnaMenu_T->BeforePost = nullptr;
  AnaMenu_T->BeforeDelete = nullptr;
}

// Builds the table in memory and attaches its rules. MENU_POSITION is the side: true is left,
// false is right.
void TK_PKFBenimMenumF::TabloOlustur() {
  AnaMenu_T = new TADMemTable(this);
  AnaMenu_T->SetName(QStringLiteral("AnaMenu_T"));
  AnaMenu_T->FieldDefs().Add(QStringLiteral("NAME"), ftString, 100);
  AnaMenu_T->FieldDefs().Add(QStringLiteral("CAPTION"), ftString, 100);
  AnaMenu_T->FieldDefs().Add(QStringLiteral("MENU_POSITION"), ftBoolean);
  AnaMenu_T->FieldDefs().Add(QStringLiteral("SIRA_NO"), ftInteger);
  AnaMenu_T->CreateDataSet();
  AnaMenu_T->FieldByName(QStringLiteral("MENU_POSITION"))->OnGetText = [](TField *F, QString &Text, bool) {
    Text = F->IsNull() ? QString() : F->AsBoolean() ? QStringLiteral("Solda") : QStringLiteral("Sağda");
  };
  AnaMenu_T->OnNewRecord = [](TDataSet *D) { D->FieldByName(QStringLiteral("MENU_POSITION"))->SetAsBoolean(true); };
  // Choice 0 passes all rows. With choice 2, "index is 1" is false, so the row passes when
  // MENU_POSITION is false as well, that is, for the right side.
  AnaMenu_T->OnFilterRecord = [this](TDataSet *D, bool &Accept) {
    const bool Sol = D->FieldByName(QStringLiteral("MENU_POSITION"))->AsBoolean();
    Accept = RadioPZFL->ItemIndex() == 0 || (RadioPZFL->ItemIndex() == 1) == Sol;
  };
  // A row without a NAME is refused whether or not a core component is there to show the message.
  // The change flag is set only after that check, so a refused row does not count as a change.
  AnaMenu_T->BeforePost = [this](TDataSet *D) {
    if (D->FieldByName(QStringLiteral("NAME"))->AsString().trimmed().isEmpty()) {
      TDkGenelCmp *G = DkPKF1 ? DkPKF1->DkGenel() : nullptr;
      const QString Mesaj = G ? G->_(QStringLiteral("Eksik/Geçersiz bilgi girişi : ")) + G->_(QStringLiteral("Menü"))
                              : QStringLiteral("Eksik/Geçersiz bilgi girişi : Menü");
      if (G)
        G->MesajBilgi(Mesaj, G->MesajTipi, JvDBGrid1);
      Abort();
    }
    DegisiklikVar = true;
  };
  // The form's own deletions pass without a question and without setting the flag. For the user's
  // deletions, a missing core component counts as a refusal.
  AnaMenu_T->BeforeDelete = [this](TDataSet *) {
    if (FIcSilme)
      return;
    TDkGenelCmp *G = DkPKF1 ? DkPKF1->DkGenel() : nullptr;
    if (!G || G->MesajGosterONAY(DkGenel::mtKayitSil, 256) != IDYES)
      Abort();
    DegisiklikVar = true;
  };
}

void TK_PKFBenimMenumF::SetComponent(TDkProjeKisayolForm *ADkPKF1) { DkPKF1 = ADkPKF1; }

// Empty without a core component; DosyaYukle and Kaydet take that as "no file" and skip reading or
// writing.
QString TK_PKFBenimMenumF::DosyaAdi() const {
  TDkGenelCmp *G = DkPKF1 ? DkPKF1->DkGenel() : nullptr;
  return G ? G->IniDizini() + QStringLiteral("MyMenus.Ini") : QString();
}

// The choice list is built first because the last step checks the loaded rows against it.
void TK_PKFBenimMenumF::DosyaYukle() {
  // 1. The commands below the visible top-level menus tagged 2 (not the first one).
  ComboMENULIST->Items().Clear();
  QList<QPair<QString, TMenuItem *>> Secenekler;
  TMainMenu *Menu = DkPKF1 ? DkPKF1->MainMenu() : nullptr;
  // A hidden item takes its whole branch out. An item with children is only walked through, and a
  // leaf counts only when it has a click handler.
  std::function<void(TMenuItem *)> Topla = [&](TMenuItem *P) {
    for (int I = 0; I < P->Count(); ++I) {
      TMenuItem *C = P->Items(I);
      if (!C->Visible())
        continue;
      if (C->Count() > 0)
        Topla(C);
      else if (C->OnClick)
        Secenekler.append({BmIsaretsiz(C->Caption()), C});
    }
  };
  for (int I = 1; Menu && I < Menu->Items()->Count(); ++I) {
    TMenuItem *U = Menu->Items()->Items(I);
    if (U->Tag() == 2 && U->Visible())
      Topla(U);
  }
  QCollator Sira;
  Sira.setCaseSensitivity(Qt::CaseInsensitive);
  // The sort is stable, so commands with equal captions stay in menu order.
  std::stable_sort(Secenekler.begin(), Secenekler.end(),
                   [&](const auto &A, const auto &B) { return Sira.compare(A.first, B.first) < 0; });
  // Each entry carries its menu item, which VeriDegistirExecute reads back to get the command's
  // name.
  for (const auto &S : Secenekler)
    ComboMENULIST->Items().AddObject(S.first, S.second);
  // 2. The table from the file.
  TADMemTable *T = AnaMenu_T;
  // Stays set until the stale rows are gone too, so neither the emptying nor the clean-up asks the
  // user or counts as a change.
  FIcSilme = true;
  // With a filter on, IsEmpty could report true while rows of the other side remained.
  T->SetFiltered(false);
  while (!T->IsEmpty()) {
    T->First();
    T->Delete();
  }
  const QString Dosya = DosyaAdi();
  // The handler is taken off while the file is loaded, so loaded rows are neither checked nor
  // counted as changes, and is put back afterwards.
  auto Post = T->BeforePost;
  T->BeforePost = nullptr;
  if (!Dosya.isEmpty() && QFile::exists(Dosya))
    TDkGenelCmp::JvMemoryLoadFromFile(T, Dosya, QString(), true);
  T->BeforePost = Post;
  DegisiklikVar = false;
  // 3. Rows whose command is not in the list go.
  T->First();
  // Delete leaves the cursor on the following row, so Next is called only for a kept row; calling
  // it in both cases would skip one.
  while (!T->Eof()) {
    if (ComboMENULIST->Items().IndexOf(T->FieldByName(QStringLiteral("CAPTION"))->AsString()) < 0)
      T->Delete();
    else
      T->Next();
  }
  FIcSilme = false;
  T->First();
  // Brings the radio group back in line with the filter switched off above.
  RadioPZFL->SetItemIndex(0);
}

// The selected column decides: on MENU_POSITION the side flips, elsewhere the choice panel opens.
// The row is left in edit state, to be posted by the user, Tasi or Kaydet.
void TK_PKFBenimMenumF::VeriDegistirExecute() {
  TADMemTable *T = AnaMenu_T;
  TColumn *C = JvDBGrid1->SelectedIndex() >= 0 ? JvDBGrid1->Columns().Items(JvDBGrid1->SelectedIndex()) : nullptr;
  if (C && C->FieldName() == QLatin1String("MENU_POSITION")) {
    // An empty table has no side to flip, unless a new row is just being entered.
    if (T->IsEmpty() && T->State() != dsInsert)
      return;
    if (T->State() == dsBrowse)
      T->Edit();
    TField *F = T->FieldByName(QStringLiteral("MENU_POSITION"));
    F->SetAsBoolean(!F->AsBoolean());
    return;
  }
  TDkGenelCmp *G = DkPKF1 ? DkPKF1->DkGenel() : nullptr;
  if (!G)
    return;
  // Preselects the row's present command; an unknown caption gives -1, no selection.
  ComboMENULIST->SetItemIndex(ComboMENULIST->Items().IndexOf(T->FieldByName(QStringLiteral("CAPTION"))->AsString()));
  G->PanelFormGoster(PanelCOMBO, G->_(QStringLiteral("Menü Seçimi")), true, false, false);
  const int I = ComboMENULIST->ItemIndex();
  if (I < 0)
    return;
  auto *M = dynamic_cast<TMenuItem *>(ComboMENULIST->Items().Objects(I));
  if (!M)
    return;
  // A row already being edited or inserted is used as it is. From browse state, an empty table
  // gets a new row and otherwise the current one is changed.
  if (T->State() == dsBrowse) {
    if (T->IsEmpty())
      T->Append();
    else
      T->Edit();
  }
  T->FieldByName(QStringLiteral("NAME"))->SetAsString(M->Name());
  T->FieldByName(QStringLiteral("CAPTION"))->SetAsString(G->_(BmIsaretsiz(M->Caption())));
}

// Moves a row by copying it, deleting it and inserting the copy. With rows A B C D, moving B down
// (P = 2) leaves A C D; row P + 1 = 3 is D, and inserting before it gives A C B D. Moving C down
// leaves three rows, P + 1 = 4 is past the end, and the copy is appended.
void TK_PKFBenimMenumF::Tasi(bool AYukari) {
  TADMemTable *T = AnaMenu_T;
  // A pending edit is stored first, so the values and row number read below are those of a stored
  // row; a refused post ends the move here.
  if (T->State() != dsBrowse)
    T->Post();
  if (T->IsEmpty() || (AYukari && T->RecNo() <= 1) || (!AYukari && T->RecNo() >= T->RecordCount()))
    return;
  // SIRA_NO is not carried over, because Kaydet numbers the rows afresh.
  MName = T->FieldByName(QStringLiteral("NAME"))->AsString();
  MCaption = T->FieldByName(QStringLiteral("CAPTION"))->AsString();
  MPosition = T->FieldByName(QStringLiteral("MENU_POSITION"))->AsBoolean();
  const int P = T->RecNo();
  // Suppresses the delete question; the Post at the end sets DegisiklikVar for the move.
  FIcSilme = true;
  T->Delete();
  FIcSilme = false;
  // Before the row that was above, or after the row that was below (appended when last).
  if (AYukari) {
    T->SetRecNo(P - 1);
    T->Insert();
  } else if (P + 1 <= T->RecordCount()) {
    T->SetRecNo(P + 1);
    T->Insert();
  } else {
    T->Append();
  }
  T->FieldByName(QStringLiteral("NAME"))->SetAsString(MName);
  T->FieldByName(QStringLiteral("CAPTION"))->SetAsString(MCaption);
  T->FieldByName(QStringLiteral("MENU_POSITION"))->SetAsBoolean(MPosition);
  T->Post();
}

void TK_PKFBenimMenumF::YukariTasi() { Tasi(true); }
void TK_PKFBenimMenumF::AsagiTasi() { Tasi(false); }

void TK_PKFBenimMenumF::Kaydet() {
  if (!DegisiklikVar)
    return;
  // 1. The pending edit, all rows.
  FormResult = 1;
  TADMemTable *T = AnaMenu_T;
  // The handler is still attached here, so an incomplete row aborts the save before anything is
  // numbered or written.
  if (T->State() != dsBrowse)
    T->Post();
  RadioPZFL->SetItemIndex(0);
  // Rows hidden by the side filter must be numbered and saved as well.
  T->SetFiltered(false);
  // 2. Left rows first, then the right ones, each in table order.
  auto Post = T->BeforePost;
  // The numbering posts are not user changes, so they bypass the check and the flag.
  T->BeforePost = nullptr;
  int No = 0;
  // Two passes over the table give one running number: for left L1, right R1, left L2 the result
  // is L1 = 1, L2 = 2, R1 = 3.
  for (const bool Sol : {true, false}) {
    T->First();
    while (!T->Eof()) {
      if (T->FieldByName(QStringLiteral("MENU_POSITION"))->AsBoolean() == Sol) {
        T->Edit();
        T->FieldByName(QStringLiteral("SIRA_NO"))->SetAsInteger(++No);
        T->Post();
      }
      T->Next();
    }
  }
  T->BeforePost = Post;
  // 3. The file, then the menu.
  DegisiklikVar = false;
  if (!DosyaAdi().isEmpty())
    TDkGenelCmp::JvMemorySaveToFile(T, DosyaAdi(), true);
  // Comes last, once the numbered rows have been written.
  if (DkPKF1)
    DkPKF1->BenimMenumYukle();
}
