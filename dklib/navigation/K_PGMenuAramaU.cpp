#include "dklib/navigation/K_PGMenuAramaU.h"

#include "dklib/controls/DkPopupU.h"
#include "dklib/core/general/DkGenelU.h"

#include "platform/rtl/Classes.h"
#include "platform/ui/EasyListview.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/ToolEdit.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Timer.h"

#include <QKeyEvent>

namespace {

// The one search form of the run.
QPointer<TK_PGMenuAramaF> gMenuAramaF;

} // namespace

TK_PGMenuAramaF::TK_PGMenuAramaF(TComponent *AOwner) : TForm(AOwner) {
  SetName(QStringLiteral("K_PGMenuAramaF"));
  FGrupList = new TStringList;

  PanelMenuArama = new TPanel(this);
  PanelMenuArama->SetName(QStringLiteral("PanelMenuArama"));
  PanelMenuArama->SetParent(this);
  PanelMenuArama->SetBevelOuter(bvNone);
  PanelMenuArama->SetColor(Qt::white);
  PanelMenuArama->SetBounds(0, 0, 250, 250);

  EditGenelMenuArama = new TsComboEdit(this);
  EditGenelMenuArama->SetName(QStringLiteral("EditGenelMenuArama"));
  EditGenelMenuArama->SetParent(PanelMenuArama);
  EditGenelMenuArama->SetAlign(alTop);
  EditGenelMenuArama->SetButtonWidth(0);
  EditGenelMenuArama->OnButtonClick = [this](TObject *) {
    if (FAyarlarNot)
      FAyarlarNot(this);
  };
  EditGenelMenuArama->OnChange = [this](TObject *) { AramaDegisti(); };
  EditGenelMenuArama->installEventFilter(this);

  EList = new TEasyListview(this);
  EList->SetName(QStringLiteral("EList"));
  EList->SetParent(PanelMenuArama);
  EList->SetAlign(alClient);
  EList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  EList->SetCellSize(QSize(230, 35));
  EList->installEventFilter(this);
  EList->viewport()->installEventFilter(this);
  connect(EList, &QAbstractItemView::clicked, this, [this](const QModelIndex &AIndex) {
    PostMessage(Handle(), WM_MENUSEC, WPARAM(EList->ItemOf(AIndex)), 0);
  });
  connect(EList, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &AIndex) {
    if (EList->ItemOf(AIndex) >= 0)
      PostMessage(Handle(), WM_MENUCALISTIR, 0, 0);
  });

  DkPopup1 = new TDkPopup(this);
  DkPopup1->SetName(QStringLiteral("DkPopup1"));
  // The popup window lets the desk show through a little (230 of 255).
  DkPopup1->OnPopupCreate = [](TObject *Sender) {
    if (auto *W = dynamic_cast<QWidget *>(Sender))
      W->setWindowOpacity(230.0 / 255.0);
  };

  Timer1 = new TTimer(this);
  Timer1->SetName(QStringLiteral("Timer1"));
  Timer1->SetEnabled(false);
  Timer1->SetInterval(150);
  Timer1->SetOnTimer([this](TObject *) {
    Timer1->SetEnabled(false);
    Ara();
  });
}

TK_PGMenuAramaF::~TK_PGMenuAramaF() { delete FGrupList; }

void TK_PGMenuAramaF::SetDkGenel(TDkGenelCmp *AValue) { FDkGenel = AValue; }

void TK_PGMenuAramaF::AramaDegisti() {
  if (!AramaEnabled)
    return;
  // 1. The pause before the search is longer when the host searches too.
  Timer1->SetEnabled(false);
  Timer1->SetInterval(FAfterItemArama ? 350 : 150);
  Timer1->SetEnabled(true);
  EdiTextUP = TDkGenelCmp::DkUpperCase(EditGenelMenuArama->Text()).remove(QLatin1Char(' '));
}

void TK_PGMenuAramaF::Ara() {
  // 1. and 2. The menu's group, then the host's groups in their order.
  for (TGrup &G : FGruplar) {
    for (auto &R : G.Results)
      delete R.second;
    delete G.Item;
  }
  FGruplar.clear();
  auto Grup = [this](const QString &AKey, const QString &ACaption) {
    TGrup G;
    G.Key = AKey;
    G.Caption = ACaption;
    G.Item = new TAramaItem(this);
    G.Item->ItemType = K_PGMenuAramaU::ITGroup;
    G.Item->Prefix = AKey;
    FGruplar.append(G);
  };
  TDkGenelCmp *G = DkGenel();
  const QString Menu = QStringLiteral("Menü Arama Sonuçları");
  Grup(QStringLiteral("MENU"), G ? G->_(Menu) : Menu);
  for (int I = 0; I < FGrupList->Count(); ++I)
    Grup(FGrupList->Names(I), FGrupList->ValueFromIndex(I));
  // 3. The menu, then the host.
  if (!EdiTextUP.trimmed().isEmpty()) {
    MenuAra();
    if (FAfterItemArama)
      FAfterItemArama(EditGenelMenuArama->Text(), this);
  }
  // 4. Only groups with results; the first entry selected.
  ListeyiKur();
}

int TK_PGMenuAramaF::ItemEkle(const QString &ACaption, const QString &APrefix, const QString &AGrupPrefix,
                              int AImageIndex, TObject *AData) {
  Q_UNUSED(AImageIndex);
  for (int I = int(FGruplar.size()) - 1; I >= 0; --I) {
    TGrup &Gr = FGruplar[I];
    if (Gr.Key != AGrupPrefix)
      continue;
    auto *A = new TAramaItem(this);
    A->ItemType = K_PGMenuAramaU::ITItem;
    A->Prefix = APrefix;
    A->GrupPrefix = AGrupPrefix;
    A->Data = AData;
    Gr.Results.append({ACaption, A});
    return int(Gr.Results.size()) - 1;
  }
  return -1;
}

void TK_PGMenuAramaF::MenuAra() {
  if (!FMainMenu)
    return;
  const QString Aranan = EdiTextUP.trimmed();
  int Sayac = 0;
  // The initials: the first character of every word that is no punctuation.
  auto BasHarfler = [](const QString &ACaption) {
    QString Text = TDkGenelCmp::DkUpperCase(QString(ACaption).remove(QLatin1Char('&')).trimmed());
    QString R;
    static const QString Atla = QStringLiteral("&()*-/?_");
    for (const QString &Word : Text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
      for (const QChar C : Word)
        if (!Atla.contains(C)) {
          R += C;
          break;
        }
    return R;
  };
  std::function<bool(TMenuItem *)> Gez = [&](TMenuItem *AParent) {
    for (int I = 0; I < AParent->Count(); ++I) {
      TMenuItem *Item = AParent->Items(I);
      const QString Sikisik =
          TDkGenelCmp::DkUpperCase(QString(Item->Caption()).remove(QLatin1Char(' ')).remove(QLatin1Char('&')));
      const bool Uyar = Item->Visible() && ((Aranan.size() >= 3 && Sikisik.contains(Aranan)) ||
                                            BasHarfler(Item->Caption()).contains(Aranan));
      if (Uyar && TDkGenelCmp::MenuItemParentKontrol(Item) && Item->OnClick) {
        TMenuItem *Ust = Item;
        while (Ust->Parent() && Ust->Parent() != FMainMenu->Items())
          Ust = Ust->Parent();
        const QString Caption =
            QStringLiteral("%1 - (%2)").arg(Item->Caption(), Ust->Caption()).remove(QLatin1Char('&'));
        ItemEkle(Caption, QStringLiteral("MENU"), QStringLiteral("MENU"), Item->ImageIndex(), Item);
        if (++Sayac >= 10)
          return false;
      }
      if (!Gez(Item))
        return false;
    }
    return true;
  };
  Gez(FMainMenu->Items());
}

void TK_PGMenuAramaF::ListeyiKur() {
  EList->BeginUpdate();
  EList->Groups()->Clear();
  FEntries.clear();
  for (int I = int(FGruplar.size()) - 1; I >= 0; --I)
    if (FGruplar[I].Results.isEmpty()) {
      delete FGruplar[I].Item;
      FGruplar.removeAt(I);
    }
  for (const TGrup &Gr : std::as_const(FGruplar)) {
    const int GI = EList->Groups()->Add(Gr.Caption);
    for (const auto &R : Gr.Results) {
      EList->Items()->Add(GI, R.first, R.second);
      FEntries.append(R.second);
    }
  }
  EList->EndUpdate();
  if (!FEntries.isEmpty())
    EList->setCurrentIndex(EList->IndexOfItem(0));
}

TAramaItem *TK_PGMenuAramaF::EntryItem(int AIndex) const {
  return AIndex >= 0 && AIndex < FEntries.size() ? FEntries.at(AIndex) : nullptr;
}

QStringList TK_PGMenuAramaF::ResultCaptions() const {
  QStringList L;
  for (int I = 0; I < EList->Items()->Count(); ++I)
    L << EList->Items()->Caption(I);
  return L;
}

bool TK_PGMenuAramaF::eventFilter(QObject *AObject, QEvent *AEvent) {
  // The one column of results takes the list's whole width: the width its viewport has
  // now (the list's own resize comes before the viewport follows it).
  if (AObject == EList->viewport() && AEvent->type() == QEvent::Resize) {
    const int W = static_cast<QResizeEvent *>(AEvent)->size().width() - 4;
    if (W > 0 && W != EList->CellSize().width())
      EList->SetCellSize(QSize(W, 35));
  }
  if (AEvent->type() != QEvent::KeyPress)
    return TForm::eventFilter(AObject, AEvent);
  auto *K = static_cast<QKeyEvent *>(AEvent);
  if (AObject == EditGenelMenuArama) {
    // Down: a waiting search runs now and the list takes the focus.
    if (K->key() == Qt::Key_Down) {
      if (Timer1->Enabled()) {
        Timer1->SetEnabled(false);
        Ara();
      }
      EList->SetFocus();
      return true;
    }
    // Enter: the first result of the list as it stands.
    if (K->key() == Qt::Key_Return || K->key() == Qt::Key_Enter) {
      if (!FEntries.isEmpty()) {
        EList->setCurrentIndex(EList->IndexOfItem(0));
        PostMessage(Handle(), WM_MENUCALISTIR, 0, 0);
      }
      return true;
    }
  } else if (AObject == EList) {
    if (K->key() == Qt::Key_Up && (FEntries.isEmpty() || EList->FocusedItem() <= 0)) {
      EditGenelMenuArama->SetFocus();
      return true;
    }
    // Up and Down go from result to result, over the group bands.
    if (K->key() == Qt::Key_Up || K->key() == Qt::Key_Down) {
      const int N = EList->FocusedItem() + (K->key() == Qt::Key_Down ? 1 : -1);
      if (N >= 0 && N < FEntries.size())
        EList->setCurrentIndex(EList->IndexOfItem(N));
      return true;
    }
    if (K->key() == Qt::Key_Return || K->key() == Qt::Key_Enter) {
      if (EList->FocusedItem() >= 0)
        PostMessage(Handle(), WM_MENUCALISTIR, 0, 0);
      return true;
    }
  }
  return TForm::eventFilter(AObject, AEvent);
}

void TK_PGMenuAramaF::WndProc(TMessage &Message) {
  if (Message.Msg == WM_MENUSEC) {
    if (const int I = int(Message.WParam); I >= 0 && I < FEntries.size())
      EList->setCurrentIndex(EList->IndexOfItem(I));
    return;
  }
  if (Message.Msg == WM_MENUCALISTIR) {
    Calistir();
    return;
  }
  TForm::WndProc(Message);
}

void TK_PGMenuAramaF::Calistir() {
  TAramaItem *A = EntryItem(EList->FocusedItem());
  if (!A)
    return;
  DkPopup1->ClosePopup();
  if (A->Prefix == QStringLiteral("MENU")) {
    if (auto *Item = dynamic_cast<TMenuItem *>(A->Data); Item && Item->OnClick)
      Item->OnClick(Item);
  } else if (FItemExecute) {
    FItemExecute(A);
  }
}

void TGenelArama::AramaKisayolOlustur(TDkGenelCmp *ADkGenel, TAfterItemArama AAfterItemArama,
                                      TItemExecute AItemExecute, TNotifyEvent AAyarlarEvent) {
  if (!gMenuAramaF)
    gMenuAramaF = CreateForm<TK_PGMenuAramaF>(Application);
  TK_PGMenuAramaF *F = gMenuAramaF;
  F->SetDkGenel(ADkGenel);
  F->FAfterItemArama = std::move(AAfterItemArama);
  F->FItemExecute = std::move(AItemExecute);
  F->FAyarlarNot = std::move(AAyarlarEvent);
  F->EditGenelMenuArama->SetButtonWidth(F->FAyarlarNot ? 21 : 0);
}

void TGenelArama::Execute(TControl *AButton, TMainMenu *AMainMenu, const QStringList &AGrupKeys,
                          const QStringList &AGrupCaptions) {
  // 1. The form, with the host's groups.
  if (!gMenuAramaF)
    gMenuAramaF = CreateForm<TK_PGMenuAramaF>(Application);
  TK_PGMenuAramaF *F = gMenuAramaF;
  F->FGrupList->Clear();
  for (int I = 0; I < AGrupKeys.size(); ++I)
    F->FGrupList->Add(AGrupKeys.at(I) + QLatin1Char('=') + AGrupCaptions.value(I));
  // 2. The menu; the panel under the button's bar, as wide as the bar; an empty list.
  F->FMainMenu = AMainMenu;
  TControl *Yer = AButton;
  if (AButton)
    if (auto *P = dynamic_cast<TControl *>(AButton->Parent()); P && !dynamic_cast<TForm *>(P))
      Yer = P;
  F->PanelMenuArama->SetHeight(250);
  if (Yer)
    F->PanelMenuArama->SetWidth(Yer->Width());
  F->EList->SetCellSize(QSize(std::max(F->PanelMenuArama->Width() - 20, 100), 35));
  F->EList->Groups()->Clear();
  // 3. The prompt, set without searching.
  TDkGenelCmp *G = F->DkGenel();
  F->AramaEnabled = false;
  F->EditGenelMenuArama->SetText((G ? G->_(QStringLiteral("Arama")) : QStringLiteral("Arama")) +
                                 QStringLiteral("..."));
  F->AramaEnabled = true;
  // 5. Shown as a popup under the bar, the prompt selected for typing over.
  if (Yer)
    F->DkPopup1->ShowPopup(F->PanelMenuArama, Yer, 2);
  F->EditGenelMenuArama->SetFocus();
  F->EditGenelMenuArama->selectAll();
}

TK_PGMenuAramaF *TGenelArama::Form() { return gMenuAramaF; }
