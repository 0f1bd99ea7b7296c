/*
 * Builds and runs a toolbar whose items sit in sections, each item in a section owning one button
 * on the bar. An item keeps its own visibility flag but reads its position from that button, so
 * saving, restoring and dragging work on the buttons' geometry. The skinned bar lays a second
 * button over each item, matched by position in the flattened item list, and hides the first.
 * Loading hooks the storage and builds those buttons; saving and customising take them away and
 * end by building them again. Mouse drags arrive through event filters, on the bar's buttons and
 * on the customisation window's list.
 */
#include "dklib/navigation/DkSpeedBar.h"

#include "platform/ui/Buttons.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/JvAppIniStorage.h"
#include "platform/ui/JvFormStorage.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Screen.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Dragging an item out of the customisation window's list onto the bar: the item is put
// where it is let go, on the grid, unless another button stands there.
class TSbListeSurukleyici : public QObject {
public:
  // The helper is a child of the list, so it goes when the list goes. The bar is held through a
  // QPointer because it could disappear while the list still exists.
  TSbListeSurukleyici(QListWidget *AListe, TJvSpeedBar *ABar, std::function<TJvSpeedItem *(int)> AItem)
      : QObject(AListe), FListe(AListe), FBar(ABar), FItem(std::move(AItem)) {
    AListe->viewport()->installEventFilter(this);
  }

protected:
  bool eventFilter(QObject *, QEvent *AEvent) override {
    const QEvent::Type T = AEvent->type();
    if (T != QEvent::MouseButtonPress && T != QEvent::MouseMove && T != QEvent::MouseButtonRelease)
      return false;
    auto *Olay = static_cast<QMouseEvent *>(AEvent);
    const QPoint G = Olay->globalPosition().toPoint();
    if (T == QEvent::MouseButtonPress) {
      // A press beside any row gives row -1, as does another mouse button, and the moves and the
      // release that follow are then ignored here. The press itself goes on to the list, so
      // selecting and ticking work as usual.
      FSatir = Olay->button() == Qt::LeftButton ? FListe->indexAt(Olay->position().toPoint()).row() : -1;
      FBaslangic = G;
      FSurukleniyor = false;
      return false;
    }
    if (FSatir < 0)
      return false;
    if (T == QEvent::MouseMove) {
      // Small movements stay a plain click. Once the start distance is passed, the moves are
      // swallowed so that the list does not act on them too.
      if (!FSurukleniyor && (G - FBaslangic).manhattanLength() >= QApplication::startDragDistance()) {
        FSurukleniyor = true;
        FListe->viewport()->setCursor(Screen->Cursors(crDrag));
      }
      return FSurukleniyor;
    }
    // The row is taken and reset before anything can return, so no path leaves a half-finished
    // drag for the next press.
    const int Satir = FSatir;
    FSatir = -1;
    if (!FSurukleniyor)
      return false;
    FSurukleniyor = false;
    FListe->viewport()->unsetCursor();
    TJvSpeedItem *I = FItem(Satir);
    const QPoint Nokta = FBar ? FBar->mapFromGlobal(G) : QPoint();
    if (!I || !FBar || !FBar->rect().contains(Nokta))
      return true;
    // The button is centred under the mouse before it is snapped to the grid. With the default
    // sizes, letting go at (150,40) gives a top left of (120,13), which rounds to column 2, row 0
    // and so to (124,4) on a bar wide enough for it.
    const QPoint Yer = FBar->GridPlace(Nokta - QPoint(FBar->BtnWidth / 2, FBar->BtnHeight / 2));
    if (FBar->ItemAt(Yer, I))
      return true; // the place is taken
    I->SetPosition(Yer.x(), Yer.y());
    I->SetVisible(true);
    if (QListWidgetItem *W = FListe->item(Satir)) {
      // Without the blocker the tick would raise itemChanged and run the window's show-and-hide
      // handler for an item already placed here.
      const QSignalBlocker Sus(FListe);
      W->setCheckState(Qt::Checked);
    }
    return true;
  }

private:
  QListWidget *FListe;
  QPointer<TJvSpeedBar> FBar;
  std::function<TJvSpeedItem *(int)> FItem;
  int FSatir = -1;
  QPoint FBaslangic;
  bool FSurukleniyor = false;
};

// The picture above the caption (setting either makes the button lay them out anew).
void SbPictureAbove(TSpeedButton *AButton) { AButton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon); }

} // namespace

// --- Items.

TJvSpeedItem::TJvSpeedItem(TComponent *AOwner) : TComponent(AOwner) {}

// The button is also a Qt child of the bar; deleting it here detaches it from its parent, so it is
// not deleted twice. An item that was not added to a bar has a null button, which delete accepts.
TJvSpeedItem::~TJvSpeedItem() { delete FButton; }

// The flag is kept apart from the button's own visibility, because the skinned bar hides the
// button of an item that still counts as visible.
void TJvSpeedItem::SetVisible(bool AValue) {
  FVisible = AValue;
  if (FButton)
    FButton->setVisible(AValue);
}

int TJvSpeedItem::Left() const { return FButton ? FButton->x() : 0; }
int TJvSpeedItem::Top() const { return FButton ? FButton->y() : 0; }

// The position lives in the button alone, so before AddItem has made one a position set here is
// lost and Left and Top give 0.
void TJvSpeedItem::SetPosition(int ALeft, int ATop) {
  if (FButton)
    FButton->move(ALeft, ATop);
}

// --- The bar.

TJvSpeedBar::TJvSpeedBar(TComponent *AOwner) : TPanel(AOwner) {
  SetCaption(QString());
  SetBevelOuter(bvNone);
}

// The items, and with them their buttons, go while the bar is still a whole widget, before Qt
// deletes its remaining children.
TJvSpeedBar::~TJvSpeedBar() { RemoveAllSections(); }

void TJvSpeedBar::SetImages(TImageList *AValue) {
  FImages = AValue;
  for (TJvSpeedItem *I : AllItems()) {
    // An index outside the list, including the default -1, clears the picture. This loop reaches
    // the items' own buttons; the skinned ones are refreshed by ImageListChange.
    I->FButton->SetGlyph(AValue && I->ImageIndex >= 0 && I->ImageIndex < AValue->Count() ? AValue->GetBitmap(I->ImageIndex)
                                                                                        : QPixmap());
    SbPictureAbove(I->FButton);
  }
}

// The returned index is the one AddItem expects.
int TJvSpeedBar::AddSection(const QString &ACaption) {
  FSections.append(new TJvSpeedBarSection{ACaption, {}});
  return FSections.size() - 1;
}

// The item's texts, cursor and picture are copied now, so they must be set before the call; later
// changes to those fields do not reach this button. ASection must be a valid index, and the button
// starts at the first grid place until SetPosition moves it.
void TJvSpeedBar::AddItem(int ASection, TJvSpeedItem *AItem) {
  AItem->FBar = this;
  AItem->FButton = new TSpeedButton(nullptr);
  TSpeedButton *B = AItem->FButton;
  B->setParent(this);
  B->setObjectName(AItem->Name());
  B->SetFlat(true);
  B->SetCaption(AItem->BtnCaption);
  B->SetHint(AItem->Hint);
  B->setToolTip(AItem->Hint);
  B->SetCursor(AItem->Cursor);
  B->setGeometry(BtnOffsetHorz, BtnOffsetVert, BtnWidth, BtnHeight);
  if (FImages && AItem->ImageIndex >= 0 && AItem->ImageIndex < FImages->Count())
    B->SetGlyph(FImages->GetBitmap(AItem->ImageIndex));
  // This comes after the caption and the picture, since setting either one lays the button out
  // anew.
  SbPictureAbove(B);
  QPointer<TJvSpeedItem> G(AItem);
  // The handler looks up the item's OnClick at click time, so it may be assigned after the item
  // has been added.
  B->OnClick = [G](TObject *) {
    if (G && G->OnClick)
      G->OnClick(G.data());
  };
  B->setVisible(AItem->FVisible);
  B->installEventFilter(this);
  FSections.at(ASection)->Items.append(AItem);
}

void TJvSpeedBar::RemoveAllSections() {
  for (TJvSpeedBarSection *S : FSections) {
    for (TJvSpeedItem *I : S->Items)
      delete I;
    delete S;
  }
  FSections.clear();
}

// Names compare without regard to case, and the first match in section order wins when two items
// share a name.
TJvSpeedItem *TJvSpeedBar::FindItem(const QString &AName) const {
  for (TJvSpeedItem *I : AllItems())
    if (I->Name().compare(AName, Qt::CaseInsensitive) == 0)
      return I;
  return nullptr;
}

// The order is section by section, then item by item. TDkSpeedBar uses positions in this list as
// indexes into SkinComponents, so changing the order here breaks that pairing.
QList<TJvSpeedItem *> TJvSpeedBar::AllItems() const {
  QList<TJvSpeedItem *> R;
  for (TJvSpeedBarSection *S : FSections)
    R += S->Items;
  return R;
}

void TJvSpeedBar::SetStorage(TJvFormStorage *AValue) {
  FStorage = AValue;
  if (!AValue)
    return;
  QPointer<TJvSpeedBar> Ben(this);
  // Both handlers are assigned outright, replacing whatever the storage held in them. They hold a
  // QPointer because the storage may outlive the bar.
  AValue->OnSavePlacement = [Ben](TObject *) {
    if (Ben)
      Ben->SaveLayout();
  };
  AValue->OnRestorePlacement = [Ben](TObject *) {
    if (Ben)
      Ben->RestoreLayout();
  };
}

QString TJvSpeedBar::LayoutPath() const {
  return FStorage ? FStorage->StoragePath() + QLatin1Char('\\') + Name() + QLatin1Char('\\') : QString();
}

// The Count entry marks a stored layout, so a bar saved with no visible items (Count 0) still
// counts as stored and comes back empty.
bool TJvSpeedBar::LayoutStored() const {
  return FStorage && FStorage->AppStorage() && FStorage->AppStorage()->ValueStored(LayoutPath() + QStringLiteral("Count"));
}

void TJvSpeedBar::SaveLayout() {
  TJvAppIniFileStorage *S = FStorage ? FStorage->AppStorage() : nullptr;
  if (!S)
    return;
  const QString P = LayoutPath();
  // The old entries go first; otherwise saving three items over five would leave Item3 and Item4
  // behind. The chop takes off the path's trailing backslash.
  S->DeleteSubTree(P.chopped(1));
  const QList<TJvSpeedItem *> L = AllItems();
  int N = 0;
  // Hidden items are left out and the numbering stays dense. A visible item Foo at (64,4) that
  // comes first is written as Item0 with the value Foo,64,4.
  for (TJvSpeedItem *I : L)
    if (I->Visible())
      S->WriteString(P + QStringLiteral("Item%1").arg(N++),
                     QStringLiteral("%1,%2,%3").arg(I->Name()).arg(I->Left()).arg(I->Top()));
  S->WriteString(P + QStringLiteral("Count"), QString::number(N));
}

void TJvSpeedBar::RestoreLayout() {
  TJvAppIniFileStorage *S = FStorage ? FStorage->AppStorage() : nullptr;
  if (!S || !LayoutStored())
    return;
  const QString P = LayoutPath();
  // Everything is hidden first, so an item the stored layout does not mention ends up off the bar.
  // The check for a stored layout above keeps this from emptying a bar that was not saved yet.
  for (TJvSpeedItem *I : AllItems())
    I->SetVisible(false);
  const int N = S->ReadString(P + QStringLiteral("Count")).toInt();
  for (int K = 0; K < N; ++K) {
    const QStringList V = S->ReadString(P + QStringLiteral("Item%1").arg(K)).split(QLatin1Char(','));
    // A malformed entry is skipped, as is a name that matches no item, and the rest of the layout
    // is still applied.
    if (V.size() != 3)
      continue;
    if (TJvSpeedItem *I = FindItem(V.at(0))) {
      I->SetPosition(V.at(1).toInt(), V.at(2).toInt());
      I->SetVisible(true);
    }
  }
}

void TJvSpeedBar::mouseDoubleClickEvent(QMouseEvent *AEvent) {
  TPanel::mouseDoubleClickEvent(AEvent);
  if (OnDblClick)
    OnDblClick(this);
}

void TJvSpeedBar::Customized() {
  if (OnCustomize)
    OnCustomize(this);
}

// --- Dragging the buttons.

QPoint TJvSpeedBar::GridPlace(QPoint ATopLeft) const {
  // This is the last column that fits whole: a width of 250 gives (250 - 4) / 60 - 1 = 3. The
  // lower bound of 0 keeps the clamp range valid on a bar too small for one button. BtnWidth and
  // BtnHeight must not be zero.
  const int Kolon = std::max(0, (width() - BtnOffsetHorz) / BtnWidth - 1);
  const int Satir = std::max(0, (height() - BtnOffsetVert) / BtnHeight - 1);
  // Rounding picks the nearest column, so an x of 130 gives 126 / 60 = 2.1, column 2, and a left
  // edge of 124.
  const int X = std::clamp(int(std::lround(double(ATopLeft.x() - BtnOffsetHorz) / BtnWidth)), 0, Kolon);
  const int Y = std::clamp(int(std::lround(double(ATopLeft.y() - BtnOffsetVert) / BtnHeight)), 0, Satir);
  return {BtnOffsetHorz + X * BtnWidth, BtnOffsetVert + Y * BtnHeight};
}

// The test is overlap, not equal position, because stored positions need not lie on the grid: a
// button at x 30 blocks the places at both 4 and 64. Neighbouring grid places share no pixel and
// do not block each other.
TJvSpeedItem *TJvSpeedBar::ItemAt(QPoint APlace, const TJvSpeedItem *AExcept) const {
  const QRect Yer(APlace, QSize(BtnWidth, BtnHeight));
  for (TJvSpeedItem *I : AllItems())
    if (I != AExcept && I->Visible() && QRect(I->Left(), I->Top(), BtnWidth, BtnHeight).intersects(Yer))
      return I;
  return nullptr;
}

TJvSpeedItem *TJvSpeedBar::ItemOfButton(QObject *AButton) const {
  for (TJvSpeedItem *I : AllItems())
    if (I->Button() == AButton)
      return I;
  return nullptr;
}

// A press is remembered but passed on, so the button still looks pressed. Moves count as a drag
// once the start distance is passed, and from then on the moves and the release are kept from the
// button.
bool TJvSpeedBar::eventFilter(QObject *AObject, QEvent *AEvent) {
  const QEvent::Type T = AEvent->type();
  if (T != QEvent::MouseButtonPress && T != QEvent::MouseMove && T != QEvent::MouseButtonRelease)
    return TPanel::eventFilter(AObject, AEvent);
  auto *Olay = static_cast<QMouseEvent *>(AEvent);
  auto *B = qobject_cast<TSpeedButton *>(AObject);
  if (T == QEvent::MouseButtonPress) {
    FDragging = false;
    FDragButton = nullptr;
    FDragItem = nullptr;
    if (B && AllowDrag && Olay->button() == Qt::LeftButton)
      if (TJvSpeedItem *I = ItemOfButton(B)) {
        FDragButton = B;
        FDragItem = I;
        // Three reference points are kept: the mouse on the screen for measuring the distance, the
        // grab point inside the button so it does not jump under the mouse, and the button's old
        // place for a drop outside the bar.
        FDragStart = Olay->globalPosition().toPoint();
        FDragGrab = Olay->position().toPoint();
        FDragFrom = B->pos();
      }
    return false;
  }
  // FDragButton is a QPointer, so if the button is deleted during a drag, for instance when the
  // skinned buttons are rebuilt, later events from other buttons fail this test.
  if (!B || B != FDragButton || !FDragItem)
    return false;
  if (T == QEvent::MouseMove) {
    if (!(Olay->buttons() & Qt::LeftButton))
      return false;
    const QPoint G = Olay->globalPosition().toPoint();
    if (!FDragging) {
      if ((G - FDragStart).manhattanLength() < QApplication::startDragDistance())
        return false;
      // The button leaves its place: it follows the mouse and runs nothing.
      FDragging = true;
      B->setDown(false);
      B->raise();
      B->setCursor(Screen->Cursors(crDrag));
    }
    // With the bar's corner at screen (100,200), a grab point of (10,8) and the mouse at
    // (250,230), the button moves to (140,22).
    B->move(mapFromGlobal(G) - FDragGrab);
    return true;
  }
  // A press that did not become a drag goes through to the button as an ordinary click.
  if (!FDragging) {
    FDragButton = nullptr;
    return false;
  }
  DragEnd(Olay);
  return true;
}

// The release does not reach the button, so its pressed look is undone here and no click runs. The
// drag fields are cleared first, with the button and item kept in locals.
void TJvSpeedBar::DragEnd(QMouseEvent *AEvent) {
  TSpeedButton *B = FDragButton;
  TJvSpeedItem *I = FDragItem;
  FDragging = false;
  FDragButton = nullptr;
  FDragItem = nullptr;
  B->setDown(false);
  B->setCursor(Screen->Cursors(I->Cursor));
  const QPoint Nokta = mapFromGlobal(AEvent->globalPosition().toPoint());
  if (!rect().contains(Nokta)) {
    // Let go off the bar: back to its place.
    B->move(FDragFrom);
    return;
  }
  const QPoint Eski(I->Left(), I->Top());
  const QPoint Yeni = GridPlace(Nokta - FDragGrab);
  if (TJvSpeedItem *Diger = ItemAt(Yeni, I)) {
    Diger->SetPosition(Eski.x(), Eski.y());
    ItemMoved(Diger);
  }
  I->SetPosition(Yeni.x(), Yeni.y());
  // On the skinned bar the dragged button is not the item's own, so both have to be moved; on the
  // plain bar they are the same button.
  B->move(Yeni);
  ItemMoved(I);
  if (FCustomizing)
    return; // the window's end brings the notification
  // The notification may build the buttons anew: after this mouse event has been handled.
  QPointer<TJvSpeedBar> Ben(this);
  QMetaObject::invokeMethod(
      this,
      [Ben] {
        if (Ben)
          Ben->Customized();
      },
      Qt::QueuedConnection);
}

void TJvSpeedBar::Customize(int) {
  // Sections on the left, their items on the right: a checked item is on the bar.
  QDialog D(window());
  D.setObjectName(QStringLiteral("SpeedbarSetupWindow"));
  D.setWindowTitle(QStringLiteral("Buton Düzenle"));
  auto *Bolumler = new QListWidget(&D);
  Bolumler->setObjectName(QStringLiteral("SectionList"));
  auto *Ogeler = new QListWidget(&D);
  Ogeler->setObjectName(QStringLiteral("ButtonsList"));
  for (TJvSpeedBarSection *S : FSections)
    Bolumler->addItem(S->Caption);
  // Rows are added in the order of the section's items, and both the tick handler and the drag
  // helper rely on a row number being the item's index.
  auto Doldur = [&, this] {
    // Filling the list changes no item (the check marks show the bar as it stands).
    const QSignalBlocker Sus(Ogeler);
    Ogeler->clear();
    const int S = Bolumler->currentRow();
    if (S < 0 || S >= FSections.size())
      return;
    for (TJvSpeedItem *I : FSections.at(S)->Items) {
      auto *W = new QListWidgetItem(I->Caption, Ogeler);
      W->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
      W->setCheckState(I->Visible() ? Qt::Checked : Qt::Unchecked);
    }
  };
  QObject::connect(Bolumler, &QListWidget::currentRowChanged, &D, Doldur);
  QObject::connect(Ogeler, &QListWidget::itemChanged, &D, [&, this](QListWidgetItem *W) {
    const int S = Bolumler->currentRow();
    const int R = Ogeler->row(W);
    if (S < 0 || R < 0 || R >= FSections.at(S)->Items.size())
      return;
    TJvSpeedItem *I = FSections.at(S)->Items.at(R);
    const bool Goster = W->checkState() == Qt::Checked;
    // Just a hidden item gets a new place; one already on the bar keeps its position when its row
    // changes.
    if (Goster && !I->Visible()) {
      // A button put on the bar takes the first free place of the first row.
      int X = BtnOffsetHorz;
      // X ends at the right edge of the rightmost visible button in the first row, so gaps are not
      // filled: buttons at 4 and 124 give 184, not 64.
      for (TJvSpeedItem *O : AllItems())
        if (O->Visible() && O->Top() == BtnOffsetVert)
          X = std::max(X, O->Left() + BtnWidth);
      I->SetPosition(X, BtnOffsetVert);
    }
    I->SetVisible(Goster);
  });
  new TSbListeSurukleyici(Ogeler, this, [&, this](int ARow) -> TJvSpeedItem * {
    const int S = Bolumler->currentRow();
    return S >= 0 && S < FSections.size() && ARow >= 0 && ARow < FSections.at(S)->Items.size()
               ? FSections.at(S)->Items.at(ARow)
               : nullptr;
  });
  auto *Kutu = new QDialogButtonBox(QDialogButtonBox::Close, &D);
  Kutu->button(QDialogButtonBox::Close)->setText(QStringLiteral("Kapat"));
  QObject::connect(Kutu, &QDialogButtonBox::rejected, &D, &QDialog::reject);
  auto *Yatay = new QHBoxLayout;
  Yatay->addWidget(Bolumler);
  Yatay->addWidget(Ogeler);
  auto *Dikey = new QVBoxLayout(&D);
  Dikey->addWidget(new QLabel(QStringLiteral("Butonu çubuğa koymak için işaretleyiniz ya da çubuğa sürükleyiniz, "
                                             "kaldırmak için işareti kaldırınız."),
                              &D));
  Dikey->addLayout(Yatay);
  Dikey->addWidget(Kutu);
  // The signal is already connected, so selecting the first section also fills the item list.
  if (!FSections.isEmpty())
    Bolumler->setCurrentRow(0);
  // The flag is up while the window runs, so DragEnd leaves the notification to the single call
  // below. That call is virtual and comes however the window was closed, which is how the skinned
  // bar gets its buttons back.
  FCustomizing = true;
  D.exec();
  FCustomizing = false;
  Customized();
}

// --- The skinned bar.

TDkSpeedBar::TDkSpeedBar(TComponent *AOwner) : TJvSpeedBar(AOwner) {}

TDkSpeedBar::~TDkSpeedBar() {
  qDeleteAll(SkinComponents);
  SkinComponents.clear();
}

// Safe to call repeatedly, as each call discards the previous set and builds a new one. Hidden
// items get a hidden skinned button too, because the lists must stay the same length and order for
// the index lookups.
void TDkSpeedBar::InitSkinComponents() {
  // 1-2. Away with the old skinned buttons.
  if (SkinComponentsInstalled) {
    for (int I = SkinComponents.size() - 1; I >= 0; --I)
      delete SkinComponents.at(I);
    SkinComponents.clear();
    SkinComponentsInstalled = false;
  }
  OriginalSpeedItems.clear();
  SkinComponents.clear();
  // 3. One skinned button per item, in section order, where the item's own button stands.
  for (int K = 0; K < SectionCount(); ++K) {
    for (TJvSpeedItem *Item : Sections(K)->Items) {
      auto *B = new TSpeedButton(nullptr);
      B->setParent(this);
      B->setObjectName(Item->Name() + QStringLiteral("_Skin"));
      B->setProperty("SkinSection", QStringLiteral("BUTTON"));
      B->setGeometry(Item->Button()->geometry());
      if (Images() && Item->ImageIndex >= 0 && Item->ImageIndex < Images()->Count())
        B->SetGlyph(Images()->GetBitmap(Item->ImageIndex));
      B->SetHint(Item->Hint);
      B->setToolTip(Item->Hint);
      B->SetCaption(Item->BtnCaption);
      SbPictureAbove(B);
      B->SetCursor(Item->Cursor);
      QPointer<TJvSpeedItem> G(Item);
      B->OnClick = [G](TObject *) {
        if (G && G->OnClick)
          G->OnClick(G.data());
      };
      B->setVisible(Item->Visible());
      B->installEventFilter(this);
      SkinComponents.append(B);
      if (Item->Visible())
        OriginalSpeedItems.append(Item);
      Item->Button()->setVisible(false); // the item keeps its Visible; only its button hides
    }
  }
  SkinComponentsInstalled = true;
}

// The own buttons reappear according to the items' present Visible flags, so an item hidden since
// the build stays hidden. OriginalSpeedItems is kept until the next build.
void TDkSpeedBar::RestoreOriginal() {
  for (int I = SkinComponents.size() - 1; I >= 0; --I)
    delete SkinComponents.at(I);
  SkinComponents.clear();
  SkinComponentsInstalled = false;
  for (TJvSpeedItem *I : OriginalSpeedItems)
    I->Button()->setVisible(I->Visible());
}

// An object that is no skinned button is not found in the list, and the search falls back to the
// items' own buttons.
TJvSpeedItem *TDkSpeedBar::ItemOfButton(QObject *AButton) const {
  const int I = SkinComponents.indexOf(qobject_cast<TSpeedButton *>(AButton));
  const QList<TJvSpeedItem *> L = AllItems();
  return I >= 0 && I < L.size() ? L.at(I) : TJvSpeedBar::ItemOfButton(AButton);
}

void TDkSpeedBar::ItemMoved(TJvSpeedItem *AItem) {
  const int I = AllItems().indexOf(AItem);
  if (SkinComponentsInstalled && I >= 0 && I < SkinComponents.size())
    SkinComponents.at(I)->setGeometry(AItem->Button()->geometry());
}

// Customize ends in Customized, whose override builds the skinned buttons again, so nothing
// further is needed here.
void TDkSpeedBar::Customize2() {
  RestoreOriginal();
  Customize(0);
}

void TDkSpeedBar::ImageListChange() {
  QList<TJvSpeedItem *> L = AllItems();
  for (int I = 0; I < SkinComponents.size() && I < L.size(); ++I) {
    const int X = L.at(I)->ImageIndex;
    SkinComponents.at(I)->SetGlyph(Images() && X >= 0 && X < Images()->Count() ? Images()->GetBitmap(X) : QPixmap());
    SbPictureAbove(SkinComponents.at(I));
  }
}

// The storage must be set before loading ends, because StorageHook runs from here and does nothing
// without one. At design time the bar keeps its plain buttons.
void TDkSpeedBar::Loaded() {
  TJvSpeedBar::Loaded();
  if (!ComponentState().Contains(csDesigning)) {
    StorageHook();
    InitSkinComponents();
  }
}

// OnCustomize runs first, so changes its handler makes to the items are copied into the new
// skinned buttons.
void TDkSpeedBar::Customized() {
  TJvSpeedBar::Customized();
  InitSkinComponents();
}

// Must run once per storage: a second call would save this bar's own handlers as the previous
// ones, and they would then call themselves without end.
void TDkSpeedBar::StorageHook() {
  TJvFormStorage *S = Storage();
  if (!S || !dynamic_cast<TForm *>(Owner()))
    return;
  FBeforeSavePlacement = S->OnBeforeSavePlacement;
  FAfterSavePlacement = S->OnAfterSavePlacement;
  QPointer<TDkSpeedBar> Ben(this);
  S->OnBeforeSavePlacement = [Ben](TObject *Sender) {
    if (!Ben)
      return;
    // A failure here is reported but does not stop the earlier handler from being called.
    try {
      Ben->RestoreOriginal();
    } catch (...) {
      Application->HandleException(Sender);
    }
    if (Ben->FBeforeSavePlacement)
      Ben->FBeforeSavePlacement(Sender);
  };
  S->OnAfterSavePlacement = [Ben](TObject *Sender) {
    if (!Ben)
      return;
    try {
      Ben->InitSkinComponents();
    } catch (...) {
    }
    if (Ben->FAfterSavePlacement)
      Ben->FAfterSavePlacement(Sender);
  };
}
