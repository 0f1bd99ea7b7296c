/*
 * Shows the fixed and the user-defined tools in one list and lets the user add, edit and delete
 * entries. The host sets Araclar and then calls ListeDoldur. From there on, a row number is the
 * only link between the list box and the two collections, so the rows must keep the same order as
 * the items. Adding and editing go through a modal dialog followed by a refill, while deleting
 * removes the item and its row directly. Every change of the rows ends in ListBox1Click, which
 * decides whether "Kaldır" is available.
 */
#include "dklib/navigation/K_DkAracMenuU.h"

#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/navigation/DkAraclar.h"
#include "dklib/navigation/K_DkAracEkleU.h"

#include "platform/ui/ActnList.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

TK_DkAracMenuF::TK_DkAracMenuF(TComponent *AOwner) : TForm(AOwner) {
  SetName(QStringLiteral("K_DkAracMenuF"));
  SetBorderStyle(bsSingle);
  SetPosition(poMainFormCenter);
  SetClientWidth(420);
  SetClientHeight(360);
  if (TForm *M = ApplicationMainForm())
    SetCaption(M->Caption());

  DKFormHeader1 = new TDKFormHeader(this);
  DKFormHeader1->SetName(QStringLiteral("DKFormHeader1"));
  DKFormHeader1->SetParent(this);
  DKFormHeader1->SetAlign(alTop);
  DKFormHeader1->SetTitle(QStringLiteral("Araçlar Menüsünü Düzenle"));

  Panel1 = new TPanel(this);
  Panel1->SetName(QStringLiteral("Panel1"));
  Panel1->SetParent(this);
  Panel1->SetAlign(alRight);
  Panel1->SetWidth(110);
  Panel1->SetCaption(QString());
  Panel1->SetBevelOuter(bvNone);
  // The reference parameter stores the new button in its member; the click handlers are attached
  // separately below.
  auto Button = [this](TButton *&AButton, const char *AName, const char *ACaption, int ATop) {
    AButton = new TButton(this);
    AButton->SetName(QString::fromLatin1(AName));
    AButton->SetParent(Panel1);
    AButton->SetBounds(8, ATop, 94, 30);
    AButton->SetCaption(QString::fromUtf8(ACaption));
  };
  Button(BtnEkle, "BtnEkle", "Ekle", 20);
  Button(BtnDuzenle, "BtnDuzenle", "Düzenle", 56);
  Button(BtnKaldir, "BtnKaldir", "Kaldır", 92);
  Button(BtnKapat, "BtnKapat", "Kapat", 180);
  // Nothing is selected at the start, and only a user item may be deleted.
  BtnKaldir->SetEnabled(false);
  BtnEkle->OnClick = [this](TObject *) { BtnDuzenleClick(true); };
  BtnDuzenle->OnClick = [this](TObject *) { BtnDuzenleClick(false); };
  BtnKaldir->OnClick = [this](TObject *) { BtnKaldirClick(); };
  BtnKapat->OnClick = [this](TObject *) { Close(); };

  GroupBox1 = new TGroupBox(this);
  GroupBox1->SetName(QStringLiteral("GroupBox1"));
  GroupBox1->SetParent(this);
  GroupBox1->SetAlign(alClient);
  GroupBox1->SetCaption(QStringLiteral("Araçlar Menüsü Elemanları"));
  ListBox1 = new TListBox(this);
  ListBox1->SetName(QStringLiteral("ListBox1"));
  ListBox1->SetParent(GroupBox1);
  ListBox1->SetAlign(alClient);
  ListBox1->OnClick = [this](TObject *) { ListBox1Click(); };

  auto *Actions = new TActionList(this);
  Actions->SetName(QStringLiteral("ActionList1"));
  auto *Kapat = new TAction(this);
  Kapat->SetName(QStringLiteral("Kapat"));
  Kapat->SetShortCut(TextToShortCut(QStringLiteral("Esc")));
  Kapat->SetActionList(Actions);
  Kapat->OnExecute = [this](TObject *) { Close(); };
  BeginLoading();
  EndLoading();
}

TK_DkAracMenuF::~TK_DkAracMenuF() = default;

// Works without Araclar or its core component too; the text is then returned as it is.
QString TK_DkAracMenuF::Tr(const QString &AText) const {
  return Araclar && Araclar->DkGenel ? Araclar->DkGenel->_(AText) : AText;
}

void TK_DkAracMenuF::BasligiAl(TDKFormHeader *AHeader) {
  if (!AHeader)
    return;
  DKFormHeader1->SetTitleFontColor(AHeader->TitleFontColor());
  DKFormHeader1->SetStartColor(AHeader->StartColor());
  DKFormHeader1->SetEndColor(AHeader->EndColor());
}

// Has to be called again whenever the collections change outside this form, since the rows are
// copies of the captions.
void TK_DkAracMenuF::ListeDoldur() {
  // Read before the list is cleared, because clearing loses the selection.
  const int Index = ListBox1->ItemIndex();
  ListBox1->Items().Clear();
  if (!Araclar)
    return;
  // Fixed items must come first: TanimSecili, BtnKaldirClick and the edit dialog all subtract
  // their count from the row number to reach a user item.
  for (int I = 0; I < Araclar->Sabitler.Count(); ++I)
    ListBox1->Items().Add(Tr(Araclar->Sabitler.GetItem(I).Caption));
  for (int I = 0; I < Araclar->Tanimlar.Count(); ++I)
    ListBox1->Items().Add(Araclar->Tanimlar.GetItem(I).Caption);
  // The selection is restored by position, not by item. An index past the end of a shorter list is
  // dropped, leaving no selection.
  if (Index >= 0 && Index < ListBox1->Items().Count())
    ListBox1->SetItemIndex(Index);
  // Called directly, so the button is right even when the selection was lost or set from code.
  ListBox1Click();
}

// With 3 fixed items, row 2 gives false and row 3 gives true. No selection is -1 and gives false
// even when there are no fixed items.
bool TK_DkAracMenuF::TanimSecili() const {
  return Araclar && ListBox1->ItemIndex() >= Araclar->Sabitler.Count();
}

void TK_DkAracMenuF::ListBox1Click() { BtnKaldir->SetEnabled(TanimSecili()); }

void TK_DkAracMenuF::BtnKaldirClick() {
  TDkGenelCmp *G = Araclar ? Araclar->DkGenel : nullptr;
  const int Index = ListBox1->ItemIndex();
  if (Index < 0) {
    if (G)
      G->MesajBilgi(Tr(QStringLiteral("Düzenlenecek elemanı seçiniz")), 1);
    return;
  }
  // A second guard beside the disabled button: for a fixed item the subtraction below would give a
  // negative index.
  if (!TanimSecili())
    return;
  // The caption is put in after translation, so the translated text must keep the %s mark.
  const QString Soru = Tr(QStringLiteral("%s menüsünü silmek istiyor musunuz?"))
                           .replace(QStringLiteral("%s"), ListBox1->Items()[Index]);
  // Without the core component there is no one to ask: nothing is deleted.
  if (!G || G->MesajYESNO(Soru, MB_DEFBUTTON2, MB_ICONQUESTION) != IDYES)
    return;
  // With 3 fixed items, row 5 deletes user item 2. The row goes right after it, so list and
  // collection stay in step.
  Araclar->Tanimlar.Delete(Index - Araclar->Sabitler.Count());
  ListBox1->Items().Delete(Index);
  // The deleted row may have been the selected one, so the button's state is worked out again.
  ListBox1Click();
}

// Adding needs no selection; editing without one only shows a message and returns.
void TK_DkAracMenuF::BtnDuzenleClick(bool AEkle) {
  const int Index = ListBox1->ItemIndex();
  if (!AEkle && Index < 0) {
    if (Araclar && Araclar->DkGenel)
      Araclar->DkGenel->MesajBilgi(Tr(QStringLiteral("Düzenlenecek elemanı seçiniz")), 1);
    return;
  }
  {
    // The dialog lives in this block only and is gone before the list is refilled. It takes over
    // the current header colours, so both windows look alike.
    TK_DkAracEkleF F(this);
    F.DKFormHeader1->SetTitleFontColor(DKFormHeader1->TitleFontColor());
    F.DKFormHeader1->SetStartColor(DKFormHeader1->StartColor());
    F.DKFormHeader1->SetEndColor(DKFormHeader1->EndColor());
    // The row's text is read only for editing, because in add mode Index may be -1.
    F.Hazirla(Araclar, AEkle, Index, AEkle ? QString() : ListBox1->Items()[Index]);
    F.ShowModal();
  }
  // The modal result is not looked at: after a cancel the refill simply shows the same items
  // again.
  ListeDoldur();
}
