/*
 * Finds a menu command by a stored macro or by part of its caption and runs it. A text change goes
 * through MetinDegisti, which either moves the shared table Makro_T to the macro's row and shows
 * LabelMENU, or fills the list and lets PopupAyarla drop it down. Enter reads that state: a
 * visible LabelMENU means the table's current row names the command, otherwise the selected list
 * entry holds it. The demonstration feeds the same box from Timer1 and ends in the same
 * EnterBasildi. FormKapat decides whether the form closes after a command.
 */
#include "dklib/navigation/K_PKFMakroBulU.h"

#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/controls/DkPopupU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/navigation/DkProjeKisayolFormU.h"
#include "dklib/navigation/K_PKFGenelU.h"

#include "platform/db/MemData.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/BalloonHint.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"
#include "platform/vcl/Timer.h"

#include <QApplication>
#include <QKeyEvent>
#include <QStyle>

#include <functional>

TK_PKFMakroBulF::TK_PKFMakroBulF(TComponent *AOwner) : TForm(AOwner) {
  SetName(QStringLiteral("K_PKFMakroBulF"));
  SetFormStyle(fsMDIChild);
  SetKeyPreview(true);
  SetClientWidth(382);
  SetClientHeight(111);
  if (TForm *Main = ApplicationMainForm())
    DkPKF1 = dynamic_cast<TDkProjeKisayolForm *>(Main->TComponent::FindComponent(QStringLiteral("DkPKF")));

  DKFormHeader1 = new TDKFormHeader(this);
  DKFormHeader1->SetName(QStringLiteral("DKFormHeader1"));
  DKFormHeader1->SetParent(this);
  DKFormHeader1->SetAlign(alTop);
  DKFormHeader1->SetTitle(QStringLiteral("Makro Çalıştır"));
  DKFormHeader1->SetImageIndex(114);

  Label1 = new TLabel(this);
  Label1->SetName(QStringLiteral("Label1"));
  Label1->SetParent(this);
  Label1->SetCaption(QStringLiteral("Makro "));
  Label1->SetBounds(10, 48, 50, 20);
  EditMAKRO = new TsComboEdit(this);
  EditMAKRO->SetName(QStringLiteral("EditMAKRO"));
  EditMAKRO->SetParent(this);
  EditMAKRO->SetBounds(60, 44, 280, 24);
  EditMAKRO->SetButtonHint(QStringLiteral("Yardım / Örnek göster"));
  EditMAKRO->OnButtonClick = [this](TObject *) { OrnekBaslat(true); };
  // Typed characters are upper-cased with the same DkUpperCase that the macro definition form
  // uses, so the text handed to Locate has the letter case of the macros made there.
  EditMAKRO->OnKeyPress = [](TObject *, QChar &Key) {
    Key = TDkGenelCmp::DkUpperCase(QString(Key)).at(0);
  };
  EditMAKRO->OnChange = [this](TObject *) { MetinDegisti(); };
  EditMAKRO->installEventFilter(this);
  sSpeedButton1 = new TSpeedButton(this);
  sSpeedButton1->SetName(QStringLiteral("sSpeedButton1"));
  sSpeedButton1->SetParent(this);
  sSpeedButton1->SetCaption(QStringLiteral("?"));
  sSpeedButton1->SetHint(QStringLiteral("Yardım / Örnek göster (Menü Arama)"));
  sSpeedButton1->SetBounds(346, 44, 26, 24);
  sSpeedButton1->OnClick = [this](TObject *) { OrnekBaslat(false); };
  LabelMENU = new TLabel(this);
  LabelMENU->SetName(QStringLiteral("LabelMENU"));
  LabelMENU->SetParent(this);
  LabelMENU->SetBounds(60, 74, 310, 20);
  LabelMENU->SetVisible(false);

  PanelArama = new TPanel(this);
  PanelArama->SetName(QStringLiteral("PanelArama"));
  PanelArama->SetParent(this);
  PanelArama->SetVisible(false);
  PanelArama->SetBounds(0, 0, EditMAKRO->Width(), 275);
  JvImageListBox1 = new TListBox(this);
  JvImageListBox1->SetName(QStringLiteral("JvImageListBox1"));
  JvImageListBox1->SetParent(PanelArama);
  JvImageListBox1->SetAlign(alClient);
  JvImageListBox1->setSortingEnabled(true);
  JvImageListBox1->OnDblClick = [this](TObject *) { EntryCalistir(JvImageListBox1->ItemIndex()); };
  JvImageListBox1->installEventFilter(this);
  DkPopup1 = new TDkPopup(this);
  DkPopup1->SetName(QStringLiteral("DkPopup1"));
  // The drop-down must not take the focus: the user goes on typing in the box while it is open,
  // and eventFilter moves the selection for Up and Down.
  DkPopup1->SetFocusOnShow(false);

  ActionList1 = new TActionList(this);
  ActionList1->SetName(QStringLiteral("ActionList1"));
  Kapat = new TAction(this);
  Kapat->SetName(QStringLiteral("Kapat"));
  Kapat->SetShortCut(TextToShortCut(QStringLiteral("Esc")));
  Kapat->SetActionList(ActionList1);
  Kapat->OnExecute = [this](TObject *) { Close(); };

  Timer1 = new TTimer(this);
  Timer1->SetName(QStringLiteral("Timer1"));
  Timer1->SetEnabled(false);
  Timer1->SetOnTimer([this](TObject *) { OrnekAdimi(); });

  OnClose = [this](TObject *, TCloseAction &Action) {
    // 9. Closing frees the finder while it is to close after a command.
    if (!FormKapat)
      return;
    DkPopup1->ClosePopup();
    Action = caFree;
    // The comparison leaves the pointer alone when it already refers to another finder.
    if (DkPKF1 && DkPKF1->K_MakroBulF == this)
      DkPKF1->K_MakroBulF = nullptr;
    if (TDkGenelCmp *G = DkPKF1 ? DkPKF1->DkGenel() : nullptr)
      if (auto *B = dynamic_cast<TBalloonHint *>(G->BalloonHint))
        B->HideHint();
  };
  BeginLoading();
  EndLoading();

  // 1. Low in the main form's client area, in the middle.
  if (TForm *Main = ApplicationMainForm()) {
    // The scroll bar's thickness and 30 pixels stay free below the form. For example, a client
    // area of 1200 by 800, a form of 400 by 150 and a 16 pixel bar give a left edge of 400 and a
    // top edge of 604.
    const int Scroll = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    SetBounds((Main->ClientWidth() - Width()) / 2, Main->ClientHeight() - Height() - Scroll - 30, Width(), Height());
  }
}

TK_PKFMakroBulF::~TK_PKFMakroBulF() {
  if (DkPKF1 && DkPKF1->K_MakroBulF == this)
    DkPKF1->K_MakroBulF = nullptr;
}

// The entry keeps the menu item's address as a number in its user data and does not own the item,
// so the pointer is valid only while the menu item lives. An index without an entry, such as -1,
// gives nullptr.
TMenuItem *TK_PKFMakroBulF::EntryItem(int AIndex) const {
  QListWidgetItem *I = JvImageListBox1->item(AIndex);
  return I ? reinterpret_cast<TMenuItem *>(I->data(Qt::UserRole).value<quintptr>()) : nullptr;
}

void TK_PKFMakroBulF::MetinDegisti() {
  const QString Metin = EditMAKRO->Text();
  // Locate leaves Makro_T on the found row, and EnterBasildi later reads NAME from that row.
  // Moving the table's cursor in between would make Enter run another command.
  TADMemTable *T = DkPKF1 ? DkPKF1->K_PKFGenelF->Makro_T : nullptr;
  // 3. A stored macro: its command's caption under the box.
  if (T && T->Active() && !Metin.isEmpty() && T->Locate(QStringLiteral("MAKRO_ADI"), Metin)) {
    LabelMENU->SetCaption(T->FieldByName(QStringLiteral("CAPTION"))->AsString());
    LabelMENU->SetVisible(true);
    DkPopup1->ClosePopup();
    return;
  }
  // Else the menu commands whose caption holds the text.
  LabelMENU->SetVisible(false);
  JvImageListBox1->clear();
  TMainMenu *Menu = DkPKF1 ? DkPKF1->MainMenu() : nullptr;
  const QString Aranan = TDkGenelCmp::DkUpperCase(Metin);
  // Gez is a std::function so that the lambda can call itself for submenus. It goes into the
  // children of each item, matched or not, since a submenu with another caption can still hold a
  // fitting command.
  std::function<void(TMenuItem *)> Gez = [&](TMenuItem *AParent) {
    for (int I = 0; I < AParent->Count(); ++I) {
      TMenuItem *Item = AParent->Items(I);
      if (Item->Enabled() && Item->Visible() && Item->OnClick &&
          TDkGenelCmp::DkUpperCase(Item->Caption()).contains(Aranan)) {
        auto *L = new QListWidgetItem(TDkGenelCmp::AccellTemizle(Item->Caption()));
        L->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(Item)));
        JvImageListBox1->addItem(L);
      }
      Gez(Item);
    }
  };
  // An empty text is contained in any caption and would list the whole menu, so blank input skips
  // the walk and the list stays empty.
  if (Menu && !Metin.trimmed().isEmpty())
    Gez(Menu->Items());
  if (JvImageListBox1->count() > 0)
    JvImageListBox1->SetItemIndex(0);
  PopupAyarla();
}

void TK_PKFMakroBulF::PopupAyarla() {
  // 4. The list drops down exactly while it has entries for a text and no macro matched.
  const bool Goster =
      JvImageListBox1->count() > 0 && !LabelMENU->Visible() && !EditMAKRO->Text().trimmed().isEmpty();
  if (Goster && !DkPopup1->PopupShowing()) {
    PanelArama->SetWidth(EditMAKRO->Width());
    PanelArama->SetHeight(275);
    DkPopup1->ShowPopup(PanelArama, EditMAKRO, 2);
  } else if (!Goster) {
    DkPopup1->ClosePopup();
  }
  EditMAKRO->SetFocus();
  EditMAKRO->setCursorPosition(int(EditMAKRO->Text().size()));
}

void TK_PKFMakroBulF::EnterBasildi() {
  // 5. The macro's command, found on the main form by the row's name.
  if (LabelMENU->Visible()) {
    // The current row is the one MetinDegisti found when it made the label visible. A name that
    // leads to no menu item runs nothing, but the closing below still takes place.
    TADMemTable *T = DkPKF1 ? DkPKF1->K_PKFGenelF->Makro_T : nullptr;
    TForm *Main = ApplicationMainForm();
    if (T && Main)
      if (auto *Item = dynamic_cast<TMenuItem *>(
              Main->TComponent::FindComponent(T->FieldByName(QStringLiteral("NAME"))->AsString()));
          Item && Item->OnClick)
        Item->OnClick(Item);
    if (FormKapat)
      Close();
    else
      LabelMENU->SetVisible(false);
    return;
  }
  if (DkPopup1->PopupShowing() && JvImageListBox1->count() > 0)
    EntryCalistir(JvImageListBox1->ItemIndex());
}

void TK_PKFMakroBulF::EntryCalistir(int AIndex) {
  TMenuItem *Item = EntryItem(AIndex);
  if (!Item)
    return;
  // 6. The list goes first, then the command runs.
  DkPopup1->ClosePopup();
  if (Item->OnClick)
    Item->OnClick(Item);
  if (FormKapat)
    Close();
}

bool TK_PKFMakroBulF::eventFilter(QObject *AObject, QEvent *AEvent) {
  if (AEvent->type() == QEvent::KeyPress) {
    auto *K = static_cast<QKeyEvent *>(AEvent);
    if (K->key() == Qt::Key_Return || K->key() == Qt::Key_Enter) {
      if (AObject == EditMAKRO)
        EnterBasildi();
      else if (AObject == JvImageListBox1 && JvImageListBox1->ItemIndex() >= 0)
        EntryCalistir(JvImageListBox1->ItemIndex());
      // Enter is consumed even when it ran nothing, so the control's own handling of the key does
      // not follow.
      return true;
    }
    // 7. Up and Down move in the dropped list while the box has the focus.
    if (AObject == EditMAKRO && (K->key() == Qt::Key_Up || K->key() == Qt::Key_Down) && DkPopup1->PopupShowing() &&
        JvImageListBox1->count() > 0) {
      // The new index is held within the list: with three entries, Down on index 2 gives 3 and is
      // brought back to 2, and Up on index 0 gives -1 and becomes 0.
      const int I = JvImageListBox1->ItemIndex() + (K->key() == Qt::Key_Down ? 1 : -1);
      JvImageListBox1->SetItemIndex(std::clamp(I, 0, JvImageListBox1->count() - 1));
      return true;
    }
  }
  return TForm::eventFilter(AObject, AEvent);
}

void TK_PKFMakroBulF::OrnekBaslat(bool AMakro) {
  // 1. A cleared box and the first pause.
  EditMAKRO->SetText(QString());
  MakroHintMsj = AMakro;
  TimerCalisiyor = false;
  OrnekStr.clear();
  Timer1->SetEnabled(false);
  Timer1->SetInterval(AMakro ? OrnekMakroBekleme : OrnekMenuBekleme);
  Timer1->SetEnabled(true);
  // 2. What the demonstration shows.
  if (TDkGenelCmp *G = DkPKF1 ? DkPKF1->DkGenel() : nullptr) {
    const QString Mesaj =
        AMakro ? G->_(QStringLiteral("Öncelikle Yetkili->Kullanıcıya Özel Tanımlar->Makro Tanımları^Mbölümünden gerekli "
                                     "düzenlemeleri yapmalısınız."))
                         .replace(QStringLiteral("^M"), QStringLiteral("\r\n")) +
                     QStringLiteral("\r\n") + G->_(QStringLiteral("Daha sonra makro tanımını giriniz."))
               : G->_(QStringLiteral("Bu alana aramak istediğiniz menünün adını giriniz."));
    G->MesajBilgi(Mesaj, 2, EditMAKRO);
  }
}

// FSayac is the 1-based position of the next character. For a sample of three letters, tick 1
// fetches it, ticks 2 to 4 type it, and tick 6 raises FSayac to 6, the length plus three, and runs
// the command. An empty sample types nothing and ends at tick 3.
void TK_PKFMakroBulF::OrnekAdimi() {
  // 3. The first tick takes the sample; the others type it.
  if (!TimerCalisiyor) {
    TimerCalisiyor = true;
    TADMemTable *T = DkPKF1 ? DkPKF1->K_PKFGenelF->Makro_T : nullptr;
    if (T && T->Active() && T->Locate(QStringLiteral("NAME"), QStringLiteral("Kisayollar1")))
      OrnekStr = T->FieldByName(MakroHintMsj ? QStringLiteral("MAKRO_ADI") : QStringLiteral("CAPTION"))->AsString();
    FSayac = 1;
    Timer1->SetEnabled(false);
    Timer1->SetInterval(OrnekAdim);
    Timer1->SetEnabled(true);
    return;
  }
  // 4. One character a tick: the macro as keys, the caption appended.
  if (FSayac <= OrnekStr.size()) {
    const QString C = OrnekStr.mid(FSayac - 1, 1);
    if (MakroHintMsj) {
      // Key_unknown keeps eventFilter from taking the event for Enter or an arrow key, while the
      // text C brings the character to the box as a typed key would.
      QKeyEvent Press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, C);
      QCoreApplication::sendEvent(EditMAKRO, &Press);
    } else {
      EditMAKRO->SetText(EditMAKRO->Text() + C);
    }
  }
  ++FSayac;
  // 5. Three ticks after the last character the command runs; the finder stays.
  if (FSayac >= OrnekStr.size() + 3) {
    Timer1->SetEnabled(false);
    TimerCalisiyor = false;
    // EnterBasildi would close the finder after the command, so FormKapat is lowered just around
    // the call. It has to be true again afterwards, because OnClose does its clean-up and freeing
    // only then.
    FormKapat = false;
    EnterBasildi();
    EditMAKRO->SetText(QString());
    FormKapat = true;
    BringToFront();
  }
}
