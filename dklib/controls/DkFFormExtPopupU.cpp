/*
 * Builds the popup menu through which a list form's filter criteria are saved, loaded, deleted and
 * marked as default, all kept in one INI file per user. Each opening runs MenuHazirla, which
 * remembers the opener's owner as the current form and refills the criterion items from the file.
 * A click then works from that remembered form and from the item's hint, which holds the INI
 * section. The general component does the saving and loading of values, while deleting and marking
 * defaults edit the file here. SetComponent has to come first, since without the general component
 * there is no file and the criterion actions do nothing.
 */
#include "dklib/controls/DkFFormExtPopupU.h"

#include "dklib/core/general/DkGenelU.h"
#include "platform/db/ADQuery.h"
#include "platform/db/IBQuery.h"
#include "platform/rtl/IniFiles.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "platform/vcl/TypInfo.h"

#include <QWidget>

namespace {

// Items are appended, so the order of the calls is the order in the menu. AOwner owns the item;
// AParent only places it.
TMenuItem *NewItem(TComponent *AOwner, TMenuItem *AParent, const QString &AName) {
  auto *I = new TMenuItem(AOwner);
  I->SetName(AName);
  AParent->Add(I);
  return I;
}

// The default chooser: "Yok" and the criteria, the current default chosen. The index
// chosen (0 "Yok"), -1 when cancelled.
int ChooseDefault(TDkGenelCmp *AGenel, const QStringList &ACaptions, int ACurrent) {
  // F owns every control created below and is itself freed on return, so the chosen index is read
  // out before the function ends.
  auto F = std::make_unique<TForm>();
  F->SetName(QStringLiteral("DkVarsayilanKriterF"));
  F->SetBorderStyle(bsSingle);
  F->SetPosition(poScreenCenter);
  F->resize(250, 400);
  F->SetCaption(AGenel->_(QStringLiteral("Varsayılan Ayarla")));
  QFont Bold = F->Font();
  Bold.setBold(true);
  F->SetFont(Bold);
  auto *Bottom = new TPanel(F.get());
  Bottom->SetParent(F.get());
  Bottom->SetAlign(alBottom);
  Bottom->SetHeight(40);
  Bottom->SetCaption(QString());
  auto *List = new TListBox(F.get());
  List->SetName(QStringLiteral("ListBox1"));
  List->SetParent(F.get());
  List->SetAlign(alClient);
  QFont Big = List->Font();
  Big.setPointSize(12);
  List->SetFont(Big);
  List->Items().Add(AGenel->_(QStringLiteral("Yok")));
  for (const QString &C : ACaptions)
    List->Items().Add(TDkGenelCmp::AccellTemizle(C));
  List->SetItemIndex(ACurrent);
  auto *Ok = new TButton(F.get());
  Ok->SetName(QStringLiteral("BtnTamam"));
  Ok->SetParent(Bottom);
  Ok->SetCaption(AGenel->_(QStringLiteral("Tamam")));
  Ok->SetBounds(0, 8, 125, 25);
  Ok->SetModalResult(mrOk);
  auto *Cancel = new TButton(F.get());
  Cancel->SetName(QStringLiteral("BtnIptal"));
  Cancel->SetParent(Bottom);
  Cancel->SetCaption(AGenel->_(QStringLiteral("İptal")));
  Cancel->SetBounds(125, 8, 125, 25);
  Cancel->SetModalResult(mrCancel);
  if (F->ShowModal() != mrOk)
    return -1;
  return List->ItemIndex();
}

} // namespace

// Builds the fixed entries and their handlers once; captions and criterion items come later, in
// MenuHazirla.
TDkFFormExtPopup::TDkFFormExtPopup(TComponent *AOwner) : TComponent(AOwner), FPopupMenu(new TPopupMenu(this)) {
  FPopupMenu->SetName(QStringLiteral("PopupMenu"));
  TMenuItem *Root = FPopupMenu->Items();
  FKriterKaydet = NewItem(this, Root, QStringLiteral("FKriterKaydet"));
  FYeniKriter = NewItem(this, FKriterKaydet, QStringLiteral("FYeniKriter"));
  FVarsayilanAyarla = NewItem(this, FKriterKaydet, QStringLiteral("FVarsayilanAyarla"));
  // The separator is the third entry of this branch (index 2), so criterion items start at index
  // 3. MenuHazirla and VarsayilanAyarlaClick count from that 3; a further fixed entry here means
  // changing it there too.
  NewItem(this, FKriterKaydet, QString())->SetCaption(QStringLiteral("-"));
  FKriteriYukle = NewItem(this, Root, QStringLiteral("FKriteriYukle"));
  FKriteriSil = NewItem(this, Root, QStringLiteral("FKriteriSil"));
  FPopupBilgi = NewItem(this, Root, QStringLiteral("FPopupBilgi"));
  FSQLGoster = NewItem(this, Root, QStringLiteral("FSQLGoster"));
  // The empty section marks a new criterion; ItemKaydetClick passes an existing section instead.
  FYeniKriter->OnClick = [this](TObject *) {
    if (TComponent *Form = MenuForm(); Form && DkGenel())
      DkGenel()->FFormPopupKriteriKaydet(Form, KriterDosyasi(), QString());
  };
  FVarsayilanAyarla->OnClick = [this](TObject *) { VarsayilanAyarlaClick(); };
  // The event is looked up at each click, so it may be assigned after construction.
  FPopupBilgi->OnClick = [this](TObject *Sender) {
    if (BilgiItemOnClick)
      BilgiItemOnClick(Sender, GetBilgiMesaj());
  };
  FSQLGoster->OnClick = [this](TObject *Sender) {
    if (GetSQLItemOnClick)
      GetSQLItemOnClick(Sender, FormSQLMetni(MenuForm()));
  };
  // The form is taken to be the owner of the component that opened the menu. Without an opener the
  // form is null and the criterion branches come up empty and disabled.
  FPopupMenu->OnPopup = [this](TObject *) {
    TComponent *Opener = FPopupMenu->PopupComponent();
    MenuHazirla(Opener ? Opener->Owner() : nullptr);
  };
}

TDkFFormExtPopup::~TDkFFormExtPopup() = default;

void TDkFFormExtPopup::PopupUnder(QWidget *AButton) {
  if (!AButton)
    return;
  const QPoint P = AButton->mapToGlobal(QPoint(0, AButton->height()));
  // Must be set before Popup, because the OnPopup handler finds the form through it. A button that
  // is no TComponent gives null here.
  FPopupMenu->SetPopupComponent(dynamic_cast<TComponent *>(AButton));
  FPopupMenu->Popup(P.x(), P.y());
}

// Only the pointer to the user name is kept, so the string has to outlive its use here.
void TDkFFormExtPopup::SetComponent(TDkGenelCmp *ADkGenel, const QString *ALoginUserName) {
  FDkGenel = ADkGenel;
  FLoginUserName = ALoginUserName;
}

TDkGenelCmp *TDkFFormExtPopup::DkGenel() const { return FDkGenel.Get(); }

TComponent *TDkFFormExtPopup::MenuForm() const { return FForm.Get(); }

// For a user ALI the name ends in "FFormKriter_ALI.ini". It is joined straight onto IniDizini with
// no separator added. Empty without the general component.
QString TDkFFormExtPopup::KriterDosyasi() const {
  if (!DkGenel())
    return QString();
  return DkGenel()->IniDizini() + QStringLiteral("FFormKriter_") + (FLoginUserName ? *FLoginUserName : QString()) +
         QStringLiteral(".ini");
}

// A form of class TStokF with FormPrefix "X" gives "TStokFX|"; without that published property it
// gives "TStokF|".
QString TDkFFormExtPopup::FormSectionPrefix(TComponent *AForm) {
  if (!AForm)
    return QString();
  QString Prefix;
  if (IsPublishedProp(AForm, QStringLiteral("FormPrefix")))
    Prefix = GetPropValue(AForm, QStringLiteral("FormPrefix")).toString();
  return AForm->ClassName() + Prefix + QLatin1Char('|');
}

// Reads the file afresh on each call, so changes made since the last opening are seen. A section
// without "DefaultChecked" reads as 0 and is no default.
QList<std::pair<QString, bool>> TDkFFormExtPopup::Criteria(TComponent *AForm) const {
  QList<std::pair<QString, bool>> R;
  if (!AForm || !DkGenel())
    return R;
  TMemIniFile Ini(KriterDosyasi());
  TStringList Sections;
  Ini.ReadSections(&Sections);
  const QString Prefix = FormSectionPrefix(AForm);
  for (int I = 0; I < Sections.Count(); ++I)
    if (Sections.Get(I).contains(Prefix))
      R.append({Sections.Get(I), Ini.ReadInteger(Sections.Get(I), QStringLiteral("DefaultChecked"), 0) == 1});
  return R;
}

QString TDkFFormExtPopup::GetBilgiMesaj() const {
  TDkGenelCmp *G = DkGenel();
  auto Tr = [G](const QString &S) { return G ? G->_(S) : S; };
  return Tr(QStringLiteral("Filtreleme formlarında sürekli kullandığınız filtreleme kriterlerini, bu bölüm sayesinde "
                           "kaydedebilir, daha sonra tekrar çağırabilirsiniz.")) +
         QStringLiteral("\r\n") +
         Tr(QStringLiteral("Not : Tarih filtrelemelerinde günün tarihini atmak için, tarih nesnelerine; "
                           "\"11.11.1111\" şeklinde giriş yapmalısınız."));
}

// Should the file mark several defaults, they are loaded one after another, the last one on top.
void TDkFFormExtPopup::SetDefaultFormValue(TComponent *aForm) {
  if (!aForm || !DkGenel())
    return;
  for (const auto &[Section, Default] : Criteria(aForm))
    if (Default)
      DkGenel()->FFormPopupKriteriYukle(aForm, KriterDosyasi(), Section);
}

// Looks only at components the form owns directly. Each query adds its name, "1" or "0" for
// active, its SQL and a blank line; a null form gives an empty text.
QString TDkFFormExtPopup::FormSQLMetni(TComponent *AForm) {
  QString Text;
  if (!AForm)
    return Text;
  for (int I = 0; I < AForm->ComponentCount(); ++I) {
    TComponent *C = AForm->Components(I);
    const TStrings *Sql = nullptr;
    bool Active = false;
    if (auto *Q = dynamic_cast<TADQuery *>(C)) {
      Sql = Q->SQL();
      Active = Q->Active();
    } else if (auto *IB = dynamic_cast<TIBQuery *>(C)) {
      Sql = IB->SQL();
      Active = IB->Active();
    } else {
      continue;
    }
    Text += C->Name() + QStringLiteral(": - Active : ") + (Active ? QStringLiteral("1") : QStringLiteral("0")) +
            QStringLiteral("\r\n") + Sql->Text() + QStringLiteral("\r\n\r\n");
  }
  return Text;
}

// Takes the first hidden item from AFirst on. A reused item keeps the handler it was created with
// and AClick is dropped, so handlers must read the criterion from the item's hint and never
// capture it. The caller has to show the item before asking for the next one in the same branch,
// or it gets the same item again.
TMenuItem *TDkFFormExtPopup::CriterionItem(TMenuItem *ABranch, int AFirst, std::function<void(TMenuItem *)> AClick) {
  for (int I = AFirst; I < ABranch->Count(); ++I)
    if (!ABranch->Items(I)->Visible())
      return ABranch->Items(I);
  auto *Item = new TMenuItem(this);
  Item->OnClick = [Item, AClick](TObject *) { AClick(Item); };
  ABranch->Add(Item);
  return Item;
}

void TDkFFormExtPopup::MenuHazirla(TComponent *AForm) {
  // Kept for the click handlers, which run after the menu has opened and get no form of their own.
  FForm = AForm;
  TDkGenelCmp *G = DkGenel();
  auto Tr = [G](const QString &S) { return G ? G->_(S) : S; };
  FKriterKaydet->SetCaption(Tr(QStringLiteral("Filtreleme Kriterlerini Kaydet")));
  FYeniKriter->SetCaption(Tr(QStringLiteral("Yeni Kriter")));
  FVarsayilanAyarla->SetCaption(Tr(QStringLiteral("Varsayılan Ayarla")));
  FKriteriYukle->SetCaption(Tr(QStringLiteral("Filtreleme Kriteri Yükle")));
  FKriteriSil->SetCaption(Tr(QStringLiteral("Filtreleme Kriteri Sil")));
  FPopupBilgi->SetCaption(Tr(QStringLiteral("Bilgi")));
  FSQLGoster->SetCaption(Tr(QStringLiteral("Filtre Formunda Kullanılan SQL ler")));
  // The first branch's own three entries stay; every criterion item is hidden.
  for (int I = 3; I < FKriterKaydet->Count(); ++I) {
    // Hidden items are the stock CriterionItem draws from, so hiding has to come before the
    // filling below. The check mark is cleared as well, since only this branch shows one.
    FKriterKaydet->Items(I)->SetVisible(false);
    FKriterKaydet->Items(I)->SetChecked(false);
  }
  for (TMenuItem *B : {FKriteriYukle, FKriteriSil})
    for (int I = 0; I < B->Count(); ++I)
      B->Items(I)->SetVisible(false);
  const auto List = Criteria(AForm);
  for (const auto &[Section, Default] : List) {
    // Cuts at the first "|": "TStokF|Aylık" shows as "Aylık", and a name such as "A|B" stays
    // whole.
    const QString Name = Section.mid(Section.indexOf(QLatin1Char('|')) + 1);
    TMenuItem *Items[3] = {CriterionItem(FKriterKaydet, 3, [this](TMenuItem *I) { ItemKaydetClick(I); }),
                           CriterionItem(FKriteriYukle, 0, [this](TMenuItem *I) { ItemYukleClick(I); }),
                           CriterionItem(FKriteriSil, 0, [this](TMenuItem *I) { ItemSilClick(I); })};
    for (TMenuItem *I : Items) {
      I->SetCaption(Name);
      // The hint carries the full section name, which the click handlers hand on as the key into
      // the file.
      I->SetHint(Section);
      I->SetVisible(true);
    }
    Items[0]->SetChecked(Default);
  }
  FKriteriYukle->SetEnabled(!List.isEmpty());
  FKriteriSil->SetEnabled(!List.isEmpty());
}

void TDkFFormExtPopup::ItemKaydetClick(TMenuItem *AItem) {
  if (TComponent *Form = MenuForm(); Form && DkGenel())
    DkGenel()->FFormPopupKriteriKaydet(Form, KriterDosyasi(), AItem->Hint());
}

void TDkFFormExtPopup::ItemYukleClick(TMenuItem *AItem) {
  if (TComponent *Form = MenuForm(); Form && DkGenel())
    DkGenel()->FFormPopupKriteriYukle(Form, KriterDosyasi(), AItem->Hint());
}

// Needs no form, as the section alone identifies the criterion. The menu item itself goes away at
// the next opening, when the file is read again.
void TDkFFormExtPopup::ItemSilClick(TMenuItem *AItem) {
  TDkGenelCmp *G = DkGenel();
  if (!G)
    return;
  if (G->MesajYESNO(G->_(QStringLiteral("Seçilen kayıt silinsin mi?")), 0, MB_ICONQUESTION) == IDNO)
    return;
  TMemIniFile Ini(KriterDosyasi());
  Ini.EraseSection(AItem->Hint());
  // TMemIniFile changes only its copy in memory; without this call the file would keep the
  // section.
  Ini.UpdateFile();
}

// Works from the items left by the last MenuHazirla, not from the file. Captions and Sections are
// filled in step, so one index serves both.
void TDkFFormExtPopup::VarsayilanAyarlaClick() {
  TDkGenelCmp *G = DkGenel();
  if (!G)
    return;
  // The criteria the menu lists (visible first-branch items).
  QStringList Captions, Sections;
  int Current = 0;
  for (int I = 3; I < FKriterKaydet->Count(); ++I) {
    TMenuItem *Item = FKriterKaydet->Items(I);
    if (!Item->Visible())
      continue;
    Captions << Item->Caption();
    Sections << Item->Hint();
    // The size after appending equals the criterion's row in the chooser: with the second of three
    // checked, Current is 2. With none checked it stays 0, "Yok".
    if (Item->Checked())
      Current = int(Captions.size());
  }
  const int Chosen = ChooseDefault(G, Captions, Current);
  if (Chosen < 0)
    return;
  TMemIniFile Ini(KriterDosyasi());
  // Every listed section is written, which clears the former default. Choosing row 2 of three
  // criteria writes 0, 1, 0; choosing "Yok" writes 0 to all.
  for (int I = 0; I < Sections.size(); ++I)
    Ini.WriteInteger(Sections[I], QStringLiteral("DefaultChecked"), I + 1 == Chosen ? 1 : 0);
  Ini.UpdateFile();
}
