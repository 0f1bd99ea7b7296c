/*
 * Shows a menu as a page of clickable entries in two columns, ordinary commands and reports.
 * MenuOlustur empties the page and rebuilds it, either from the top-level groups or from the
 * flattened commands of one item; TSatirYerlesimi gives an entry its row and YeniItem makes it. An
 * entry paints itself and leaves the keyboard to a sibling widget of zero width, which passes keys
 * to TusIsle for movement and to TusBasildi for search by typed text. Two pages can be partners
 * through FTreeView, with Tab moving the focus between them.
 */
#include "dklib/navigation/DKAnaMenu2007.h"

#include "dklib/core/general/DkGenelU.h"

#include "platform/ui/ImgList.h"
#include "platform/ui/Menus.h"
#include "platform/ui/SkinManager.h"

#include <QDateTime>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>

namespace DKAnaMenu2007U {

QChar KarakterBuyut(QChar AChar) {
  const char16_t C = AChar.unicode();
  if (C == u'\'')
    return QChar(0);
  if (C == u'I' || C == u'ı')
    return QChar(u'I');
  // Must come before the a-z range, which would turn i into the dotless I; Turkish keeps the pairs
  // i/İ and ı/I apart.
  if (C == u'i' || C == u'İ')
    return QChar(u'İ');
  if (C >= u'a' && C <= u'z')
    return QChar(char16_t(C - 32));
  switch (C) {
  case u'ç':
    return QChar(u'Ç');
  case u'ö':
    return QChar(u'Ö');
  case u'ü':
    return QChar(u'Ü');
  case u'ğ':
    return QChar(u'Ğ');
  case u'ş':
    return QChar(u'Ş');
  default:
    return AChar;
  }
}

QString MetinBuyut(const QString &AText) {
  QString R = AText;
  for (QChar &C : R)
    C = KarakterBuyut(C);
  return R;
}

namespace {
int Ilerlet(int &ATop, bool &AVar, int ALabelTop, int AH) {
  ATop = AVar ? ATop + AH : ALabelTop;
  AVar = true;
  return ATop;
}
} // namespace

// The two columns advance separately, and RaporTag + 1 ties them together. With LabelTop 10 and
// height 20, two ordinary commands take 10 and 30, and a RaporTag + 1 after them shares row 30. A
// second one finds no ordinary command just before it, takes 50 and moves the ordinary column
// there too, so the next ordinary command gets 70.
int TSatirYerlesimi::Komut(long long ATag) {
  int Top;
  if (ATag == RaporTag) {
    Top = Ilerlet(RaporTop, RaporVar, LabelTop, Yukseklik);
    SonSiradan = false;
  } else if (ATag == RaporTag + 1) {
    if (SonSiradan) {
      RaporTop = MenuTop; // the row of the ordinary command made last
      RaporVar = true;
    } else {
      Ilerlet(RaporTop, RaporVar, LabelTop, Yukseklik);
      MenuTop = RaporTop;
      MenuVar = true;
    }
    Top = MenuTop;
    SonSiradan = false;
  } else {
    Top = Ilerlet(MenuTop, MenuVar, LabelTop, Yukseklik);
    SonSiradan = true;
  }
  return Top;
}

int TSatirYerlesimi::Grup(long long ATag) {
  Ilerlet(MenuTop, MenuVar, LabelTop, Yukseklik);
  return ATag == RaporTag ? RaporTop : MenuTop;
}

// Both columns end up on the same empty row, the lower of the two: from 50 and 30 with height 20
// they reach 70 and 50, then both 70, and the next command in either gets 90.
void TSatirYerlesimi::BosSatir() {
  MenuTop += Yukseklik;
  RaporTop += Yukseklik;
  MenuTop = RaporTop = std::max(MenuTop, RaporTop);
  MenuVar = RaporVar = true;
}

// A positive number is first tried as the start of a caption; after that the filter is searched as
// text inside the captions. With twelve numbered captions the filter "1" finds "10- ", not "01- ";
// with nine it finds "01- " through the text search. An empty filter or no match gives -1.
int FiltreBul(const QStringList &ACaptions, const QString &AFilter) {
  if (AFilter.isEmpty())
    return -1;
  bool Sayi = false;
  if (AFilter.toInt(&Sayi) > 0 && Sayi)
    for (int I = 0; I < ACaptions.size(); ++I)
      if (ACaptions.at(I).startsWith(AFilter))
        return I;
  const QString F = MetinBuyut(AFilter);
  for (int I = 0; I < ACaptions.size(); ++I)
    if (MetinBuyut(ACaptions.at(I)).contains(F))
      return I;
  return -1;
}

void TTusArama::Tus(QChar AKey, std::int64_t ANow) {
  // A pause of more than 999 ms starts a new search, a shorter one extends the text. The backspace
  // character takes off the last character and leaves an empty filter empty.
  if (ANow - LastTime > 999)
    Filter.clear();
  LastTime = ANow;
  if (AKey == QChar(8))
    Filter.chop(1);
  else
    Filter += AKey;
}

} // namespace DKAnaMenu2007U

using namespace DKAnaMenu2007U;

namespace {
QString Am2007IlkIsaretsiz(const QString &A) {
  QString R = A;
  const int I = R.indexOf(QLatin1Char('&'));
  if (I >= 0)
    R.remove(I, 1);
  return R;
}
} // namespace

// --- The focus carrier.

TDKAnaMenu2007ItemControl::TDKAnaMenu2007ItemControl(QWidget *AParent, TDKAnaMenu2007Item *AGraphicControl)
    : QWidget(AParent), FGraphicControl(AGraphicControl) {
  Q_ASSERT_X(AGraphicControl, "TDKAnaMenu2007ItemControl",
             "Cannot create a FocusControl with unassigned GraphicControl.");
  setFocusPolicy(Qt::StrongFocus);
}

void TDKAnaMenu2007ItemControl::focusInEvent(QFocusEvent *AEvent) {
  QWidget::focusInEvent(AEvent);
  FGraphicControl->Page()->ensureVisible(FGraphicControl->x() + 1, FGraphicControl->y() + FGraphicControl->height() / 2,
                                         1, FGraphicControl->height());
  FGraphicControl->update();
  FGraphicControl->Page()->ItemFocused(FGraphicControl);
}

void TDKAnaMenu2007ItemControl::focusOutEvent(QFocusEvent *AEvent) {
  QWidget::focusOutEvent(AEvent);
  FGraphicControl->update();
}

bool TDKAnaMenu2007ItemControl::event(QEvent *AEvent) {
  // Tab and Backtab are the entry's own keys, not the dialog's focus chain.
  if (AEvent->type() == QEvent::KeyPress) {
    auto *K = static_cast<QKeyEvent *>(AEvent);
    // QWidget::event would use these keys to change the focus before keyPressEvent saw them, so
    // they are caught here. Both are passed on as Key_Tab, so Shift makes no difference.
    if (K->key() == Qt::Key_Tab || K->key() == Qt::Key_Backtab) {
      QPointer<TDKAnaMenu2007ItemControl> Ben(this);
      FGraphicControl->Page()->TusIsle(FGraphicControl, Qt::Key_Tab);
      return true;
    }
  }
  return QWidget::event(AEvent);
}

void TDKAnaMenu2007ItemControl::keyPressEvent(QKeyEvent *AEvent) {
  TDKAnaMenu2007 *P = FGraphicControl->Page();
  switch (AEvent->key()) {
  case Qt::Key_Left:
  case Qt::Key_Right:
  case Qt::Key_Up:
  case Qt::Key_Down:
  case Qt::Key_Home:
  case Qt::Key_End:
    P->TusIsle(FGraphicControl, AEvent->key());
    return;
  default:
    break;
  }
  const bool Enter = AEvent->key() == Qt::Key_Return || AEvent->key() == Qt::Key_Enter;
  const QString T = AEvent->text();
  if (!Enter && (T.isEmpty() || T == QLatin1String(" "))) {
    QWidget::keyPressEvent(AEvent);
    return;
  }
  // TusIsle can move the focus, which runs OnSelectItem, and such a handler might rebuild the
  // page; the guard keeps Click from reaching a deleted entry.
  QPointer<TDKAnaMenu2007Item> Item(FGraphicControl);
  if (Enter)
    P->TusIsle(FGraphicControl, Qt::Key_Return); // a group page hands over to its partner
  else
    for (const QChar C : T)
      P->TusBasildi(C);
  if (Enter && Item)
    Item->Click();
}

void TDKAnaMenu2007ItemControl::wheelEvent(QWheelEvent *AEvent) {
  QScrollBar *B = FGraphicControl->Page()->verticalScrollBar();
  B->setValue(B->value() + (AEvent->angleDelta().y() > 0 ? -30 : 30));
  AEvent->accept();
}

// --- The entry.

TDKAnaMenu2007Item::TDKAnaMenu2007Item(TDKAnaMenu2007 *APage, QWidget *AParent) : QWidget(AParent), FPage(APage) {
  setCursor(Qt::PointingHandCursor);
  setAttribute(Qt::WA_TranslucentBackground);
  // The focus carrier is a child of the container, not of the entry, so the entry has to delete it
  // itself.
  FFocusControl = new TDKAnaMenu2007ItemControl(AParent, this);
  FFocusControl->resize(0, 0);
}

TDKAnaMenu2007Item::~TDKAnaMenu2007Item() { delete FFocusControl; }

void TDKAnaMenu2007Item::SetMenuItem(TMenuItem *AValue) {
  FMenuItem = AValue;
  FMenuItemGuard = AValue;
  // Entries tagged RaporTag or RaporTag + 1 belong to the report column, others and a null item to
  // the ordinary one. The flag is fixed here, so the page's RaporTag must be set before.
  FMenuItemMi = !AValue || (AValue->Tag() != FPage->RaporTag && AValue->Tag() != FPage->RaporTag + 1);
}

bool TDKAnaMenu2007Item::Focused() const { return FFocusControl->hasFocus(); }

void TDKAnaMenu2007Item::SetFocus() {
  if (FFocusControl->isEnabled() && FFocusControl->isVisibleTo(window()))
    FFocusControl->setFocus(Qt::OtherFocusReason);
}

void TDKAnaMenu2007Item::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  setGeometry(ALeft, ATop, AWidth, AHeight);
  FFocusControl->setGeometry(ALeft, ATop, 0, AHeight);
  update();
}

void TDKAnaMenu2007Item::Click() {
  if (OnClick)
    OnClick(nullptr);
  if (!FMenuItemGuard || !FMenuItem->OnClick)
    return;
  TMenuItem *M = FMenuItem;
  if (FPage->DkGenel) {
    FPage->DkGenel->PostCallProcRec(M->OnClick, M);
  } else {
    // The zero timer runs the handler once the current mouse or key event is done. The lambda
    // keeps a guarded pointer to the menu item and nothing of the entry, so the entry may be gone
    // by then.
    QPointer<TMenuItem> G(M);
    QTimer::singleShot(0, [G] {
      if (G && G->OnClick)
        G->OnClick(G.data());
    });
  }
}

void TDKAnaMenu2007Item::mousePressEvent(QMouseEvent *AEvent) {
  if (AEvent->button() == Qt::LeftButton) {
    FPressed = true;
    SetFocus();
  }
  QWidget::mousePressEvent(AEvent);
}

void TDKAnaMenu2007Item::mouseReleaseEvent(QMouseEvent *AEvent) {
  const bool Tik = FPressed && AEvent->button() == Qt::LeftButton && rect().contains(AEvent->position().toPoint());
  FPressed = false;
  QWidget::mouseReleaseEvent(AEvent);
  if (Tik)
    Click();
}

void TDKAnaMenu2007Item::paintEvent(QPaintEvent *) {
  QPainter P(this);
  TImageList *L = FPage->ImageList();
  int X = 1;
  if (L) {
    // Groups use the first two images of the list, 0 ordinary and 1 when focused; commands use
    // their own image index.
    if (Root) {
      const int I = Focused() ? 1 : 0;
      if (I < L->Count())
        P.drawPixmap(0, 1, L->GetBitmap(I));
    } else if (FMenuItemGuard && FMenuItem->ImageIndex() >= 0 && FMenuItem->ImageIndex() < L->Count()) {
      P.drawPixmap(0, 1, L->GetBitmap(FMenuItem->ImageIndex()));
    }
    X = L->Width() + 5;
  }
  // Under an active skin the page's skin font; else the menu font (focused or ordinary) or
  // the report font.
  const TFont F = SkinManagerActive()        ? FPage->GetSkinFont()
                  : FMenuItemMi || Focused() ? FPage->MenuFont()
                                             : FPage->RaporFont();
  const QFont Q = F.ToQFont();
  P.setFont(Q);
  const QFontMetrics M(Q);
  const int Y = ((L ? L->Height() : height()) - M.height()) / 2;
  if (Focused()) {
    P.fillRect(QRect(X, 0, width() - X, height()), FPage->SelectedColor());
    P.setPen(Qt::white);
  } else {
    P.setPen(ColorToQColor(F.Color));
  }
  P.drawText(X, Y + M.ascent(), Caption);
}

void TDKAnaMenu2007Item::wheelEvent(QWheelEvent *AEvent) {
  QScrollBar *B = FPage->verticalScrollBar();
  B->setValue(B->value() + (AEvent->angleDelta().y() > 0 ? -30 : 30));
  AEvent->accept();
}

// --- The page.

TDKAnaMenu2007::TDKAnaMenu2007(TComponent *AOwner) : TScrollBox(AOwner) {
  FMenuFont = FRaporFont = TFont::FromQFont(font(), clWindowText);
  FSelectedFont = TFont::FromQFont(font(), clWhite);
  MenuImage = new TImage(nullptr);
  MenuImage->setParent(ContainerWidget());
  MenuImage->SetCenter(true);
  MenuImage->setAttribute(Qt::WA_TransparentForMouseEvents);
  MenuImage->SetAlign(alClient);
  verticalScrollBar()->setSingleStep(20);
  Saat = [] { return QDateTime::currentMSecsSinceEpoch(); };
}

// Deletes the entries while the container still exists, so that each takes its focus carrier along
// before Qt deletes the container's children.
TDKAnaMenu2007::~TDKAnaMenu2007() { MenuTemizle(false); }

void TDKAnaMenu2007::Yenile() {
  for (TDKAnaMenu2007Item *I : FMenuList + FRaporList)
    I->update();
}

void TDKAnaMenu2007::SetMenuFont(const TFont &AValue) {
  if (FMenuFont == AValue)
    return;
  FMenuFont = AValue;
  Yenile();
}

void TDKAnaMenu2007::SetRaporFont(const TFont &AValue) {
  if (FRaporFont == AValue)
    return;
  FRaporFont = AValue;
  Yenile();
}

void TDKAnaMenu2007::SetSelectedFont(const TFont &AValue) {
  if (FSelectedFont == AValue)
    return;
  FSelectedFont = AValue;
  Yenile();
}

void TDKAnaMenu2007::SetSelectedColor(const QColor &AValue) {
  if (FSelectedColor == AValue)
    return;
  FSelectedColor = AValue;
  Yenile();
}

TFont TDKAnaMenu2007::GetSkinFont() const {
  TFont F = TFont::FromQFont(font(), QColorToColor(palette().color(QPalette::WindowText)));
  if (SkinManagerActive())
    if (const TColor C = DefaultManager()->SectionFontColor(SkinSection); C != clFuchsia)
      F.Color = C;
  return F;
}

int TDKAnaMenu2007::GetItemHeight() const { return FImageList ? FImageList->Height() + 1 : 20; }

QString TDKAnaMenu2007::GetTanim() const { return QStringLiteral("DKAnaMenu2007 s1.02.01: menü sayfası"); }

void TDKAnaMenu2007::MenuTemizle(bool AVisibleChange) {
  LastItem = LastItemMenu = nullptr;
  for (TDKAnaMenu2007Item *I : FMenuList + FRaporList) {
    if (AVisibleChange)
      I->hide();
    delete I;
  }
  FMenuList.clear();
  FRaporList.clear();
  FOlusturma.clear();
  FYer = TSatirYerlesimi();
}

TDKAnaMenu2007Item *TDKAnaMenu2007::YeniItem(TMenuItem *AItem, int ATop, const QString &ACaption) {
  auto *I = new TDKAnaMenu2007Item(this, ContainerWidget());
  // Comes first because the item's tag decides the font, the column and the list used below.
  I->SetMenuItem(AItem);
  I->Caption = ACaption;
  // With 16-pixel icons the text starts at 21 and the width is the text plus 23, which leaves 2
  // pixels on the right.
  const int W = QFontMetrics((I->MenuItemMi() ? FMenuFont : FRaporFont).ToQFont()).horizontalAdvance(ACaption) +
                (FImageList ? FImageList->Width() + 7 : 2);
  I->SetBounds(I->MenuItemMi() ? MenuLeft : RaporLeft, ATop, W, GetItemHeight());
  I->show();
  // SetFocus refuses a hidden carrier, and Qt does not by itself show a child added to a visible
  // parent.
  I->FocusControl()->show();
  I->Liste = I->MenuItemMi() ? &FMenuList : &FRaporList;
  I->Liste->append(I);
  FOlusturma.append(I);
  return I;
}

void TDKAnaMenu2007::MenuOlustur(TMainMenu *AMainMenu, TMenuItem *AMenuItem, QWidget *ATreeView) {
  hide();
  if (AMenuItem) {
    FImageList = AMainMenu ? AMainMenu->Images() : nullptr;
  } else {
    TComponent *Sahip = Owner();
    while (Sahip && !dynamic_cast<TForm *>(Sahip))
      Sahip = Sahip->Owner();
    FImageList = Sahip ? dynamic_cast<TImageList *>(Sahip->FindComponent(QStringLiteral("imagelist16"))) : nullptr;
  }
  FTreeView = ATreeView;
  MenuTemizle(false);
  // MenuTemizle has reset the row layout, so its settings have to be entered again after it and
  // before the first entry.
  FYer.LabelTop = LabelTop;
  FYer.Yukseklik = GetItemHeight();
  FYer.RaporTag = RaporTag;
  FGrupSayfasi = !AMenuItem;
  if (AMenuItem) {
    int Sayac = 0;
    AltMenuOlustur(AMenuItem, Sayac);
  } else if (AMainMenu) {
    AnaMenuOlustur(AMainMenu);
  }
  // Tab order: the ordinary column, then the report column.
  QWidget *Onceki = nullptr;
  for (TDKAnaMenu2007Item *I : SiraliListe()) {
    if (Onceki)
      QWidget::setTabOrder(Onceki, I->FocusControl());
    Onceki = I->FocusControl();
  }
  MenuImage->lower();
  int Alt = 0;
  for (TDKAnaMenu2007Item *I : SiraliListe())
    Alt = std::max(Alt, I->geometry().bottom() + 1);
  ContainerWidget()->setMinimumHeight(Alt);
  UpdateScrollRange();
  show();
}

void TDKAnaMenu2007::AnaMenuOlustur(TMainMenu *AMainMenu) {
  TMenuItem *Kok = AMainMenu->Items();
  for (int K = 0; K < Kok->Count(); ++K) {
    TMenuItem *M = Kok->Items(K);
    if (!M->Visible() || M->IsLine() || M->Tag() == -1)
      continue;
    const int Top = FYer.Grup(M->Tag());
    TDKAnaMenu2007Item *I = YeniItem(M, Top, Am2007IlkIsaretsiz(M->Caption()));
    I->Root = true;
  }
}

// Flattens the whole submenu depth first; ASayac is passed by reference so that the numbers run on
// across levels. An item with a handler and children is listed itself and then its children, one
// without a handler gives just its children, and a hidden item hides all below it.
void TDKAnaMenu2007::AltMenuOlustur(TMenuItem *AMenuItem, int &ASayac) {
  for (int K = 0; K < AMenuItem->Count(); ++K) {
    TMenuItem *M = AMenuItem->Items(K);
    if (M->Visible() && !M->IsLine() && M->Tag() != -1) {
      if (M->OnClick) {
        const int Top = FYer.Komut(M->Tag());
        ++ASayac;
        // Pads to two digits, 3 becoming "03- "; the caption is added after arg, so a % sign in it
        // stays as it is.
        YeniItem(M, Top, QStringLiteral("%1- ").arg(ASayac, 2, 10, QLatin1Char('0')) + Am2007IlkIsaretsiz(M->Caption()));
      }
      if (M->Count() > 0)
        AltMenuOlustur(M, ASayac);
    } else if (M->IsLine() && M->Tag() == 2) {
      if (TDkGenelCmp::MenuItemChildVisibleCount(AMenuItem, M) > 0)
        FYer.BosSatir();
    }
  }
}

// Groups and commands are remembered apart, and TusIsle goes back to LastItem alone. Commands do
// not set it, so Tab into a command page starts at its first entry, while Tab back to a group page
// returns to the group focused last.
void TDKAnaMenu2007::ItemFocused(TDKAnaMenu2007Item *AItem) {
  if (AItem->Root)
    LastItem = AItem;
  else
    LastItemMenu = AItem;
  if (OnSelectItem)
    OnSelectItem(AItem);
}

// Characters typed in quick succession extend one filter, so 1 and then 2 lead to "12- ". Without
// a match the focus stays where it is and the filter is kept.
void TDKAnaMenu2007::TusBasildi(QChar AKey) {
  FArama.Tus(AKey, Saat());
  if (FArama.Filter.isEmpty())
    return;
  // Entries in creation order: the numbers follow it.
  const QList<TDKAnaMenu2007Item *> Sira = FOlusturma;
  QStringList Basliklar;
  for (TDKAnaMenu2007Item *I : Sira)
    Basliklar << I->Caption;
  const int I = FiltreBul(Basliklar, FArama.Filter);
  if (I >= 0)
    Sira.at(I)->SetFocus();
}

void TDKAnaMenu2007::OrtakSatirOdakla(TDKAnaMenu2007Item *AItem, bool ARapor) {
  for (TDKAnaMenu2007Item *I : ARapor ? FRaporList : FMenuList)
    if (I->y() == AItem->y()) {
      I->SetFocus();
      return;
    }
}

bool TDKAnaMenu2007::TusIsle(TDKAnaMenu2007Item *AItem, int AKey) {
  const QList<TDKAnaMenu2007Item *> Sira = SiraliListe();
  const int Yer = int(Sira.indexOf(AItem));
  auto Adim = [&](int ADelta) {
    if (Sira.isEmpty() || Yer < 0)
      return;
    // Adding the size before the remainder keeps the index from going negative: with 5 entries, Up
    // on entry 0 gives (0 - 1 + 5) % 5 = 4.
    Sira.at((Yer + ADelta + Sira.size()) % Sira.size())->SetFocus();
  };
  switch (AKey) {
  case Qt::Key_Return:
    if (!FGrupSayfasi)
      return false;
    [[fallthrough]];
  case Qt::Key_Tab:
    if (auto *P = qobject_cast<TDKAnaMenu2007 *>(FTreeView.data())) {
      if (P->LastItem && AKey == Qt::Key_Tab)
        P->LastItem->SetFocus();
      else if (!P->SiraliListe().isEmpty())
        P->SiraliListe().first()->SetFocus(); // the Tab sent into the partner page
      else
        P->setFocus();
    } else if (FTreeView) {
      FTreeView->setFocus();
    }
    return true;
  case Qt::Key_Left:
    // From a report entry Left jumps to the command on the same row, if there is one; from a
    // command it steps back in the list. Right mirrors this.
    if (!AItem->MenuItemMi())
      OrtakSatirOdakla(AItem, false);
    else
      Adim(-1);
    return true;
  case Qt::Key_Right:
    if (AItem->MenuItemMi())
      OrtakSatirOdakla(AItem, true);
    else
      Adim(1);
    return true;
  case Qt::Key_Up:
    Adim(-1);
    return true;
  case Qt::Key_Down:
    Adim(1);
    return true;
  case Qt::Key_End:
    if (!FRaporList.isEmpty())
      FRaporList.last()->SetFocus();
    else if (!FMenuList.isEmpty())
      FMenuList.last()->SetFocus();
    return true;
  case Qt::Key_Home:
    if (!FMenuList.isEmpty())
      FMenuList.first()->SetFocus();
    else if (!FRaporList.isEmpty())
      FRaporList.first()->SetFocus();
    return true;
  default:
    return false;
  }
}
