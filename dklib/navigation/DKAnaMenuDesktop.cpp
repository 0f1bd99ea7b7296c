/*
 * Turns main-menu commands into icons that the user places freely on a panel, and keeps their
 * positions in an INI file between runs. The icons handle painting, mouse and drag start
 * themselves, but pass keys, running and drop decisions to the desktop, which holds the one list
 * of icons that drawing order, search and saving rely on. A drag travels as text naming an icon by
 * its place in that list, and one routine both tests and carries out the drop. The menu, its owner
 * and the image list should be set before the file name, because setting the name loads and sizes
 * the icons at once.
 */
#include "dklib/navigation/DKAnaMenuDesktop.h"

#include "dklib/core/general/DkGenelU.h"
#include "dklib/navigation/DKAnaMenuDesktop2.h"
#include "dklib/navigation/DkAraclar.h"
#include "dklib/navigation/K_DkAnaMenuDeskGenelU.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/IniFiles.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/Menus.h"

#include <QContextMenuEvent>
#include <QDrag>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QTimer>

namespace DKAnaMenuDesktopU {

// AMenuItem must not be null, since its caption is read here. The size is worked out once, from
// the desktop's item width and image list as they are now; after a change to either, Boyutlandir
// has to be called again.
TDKAnaMenuDesktopItem::TDKAnaMenuDesktopItem(TDKAnaMenuDesktop *ADesktop, TMenuItem *AMenuItem)
    : QWidget(ADesktop), FDesktop(ADesktop), FMenuItem(AMenuItem) {
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  setAcceptDrops(true);
  Caption = DKAnaMenuDesktop2U::IsaretKaldir(AMenuItem->Caption());
  Boyutlandir();
}

// With an item width of 75 the text is measured in x 1 to 73, and a caption that fits keeps the
// width 75. A single word 90 pixels wide ends at x 90, so the icon becomes 92 wide. Text 16 pixels
// high ends at y 16, which with a 32 pixel picture gives the height 16 + 1 + 32 + 5 = 54.
void TDKAnaMenuDesktopItem::Boyutlandir() {
  const int W = FDesktop->FItemWidth;
  const QString Text = DKAnaMenuDesktop2U::IsaretKaldir(Caption.isEmpty() && FMenuItem ? FMenuItem->Caption() : Caption);
  // Measured from the left edge at 1: a word wider than the icon widens it to the right, and
  // the caption keeps a pixel on either side.
  const QRect R = fontMetrics().boundingRect(QRect(1, 1, W - 2, 0), Qt::AlignLeft | Qt::TextWordWrap, Text);
  const int ImageH = FDesktop->Dk_ImageList ? FDesktop->Dk_ImageList->Height() : 32;
  resize(std::max(W, R.right() + 2), R.bottom() + 1 + ImageH + 5);
}

void TDKAnaMenuDesktopItem::paintEvent(QPaintEvent *) {
  QPainter P(this);
  TImageList *L = FDesktop->Dk_ImageList;
  const int ImageW = L ? L->Width() : 32, ImageH = L ? L->Height() : 32;
  // A black frame with a white one just inside it shows up on dark and light backgrounds alike.
  if (hasFocus()) {
    P.setPen(Qt::black);
    P.drawRect(rect().adjusted(0, 0, -1, -1));
    P.setPen(Qt::white);
    P.drawRect(rect().adjusted(1, 1, -2, -2));
  }
  // A menu item that is gone, or an index outside the image list, leaves the picture out; the
  // caption keeps its place below the empty area.
  const int Index = FMenuItem ? FMenuItem->ImageIndex() : -1;
  if (L && Index >= 0 && Index < L->Count())
    L->GetIcon(Index).paint(&P, QRect((width() - ImageW) / 2, 2, ImageW, ImageH));
  const QRect R(1, ImageH + 2, width() - 2, height() - ImageH - 2);
  // The black text, one pixel down and right, must be drawn first: it is the shadow that keeps the
  // white caption readable over a background picture.
  P.setPen(Qt::black);
  P.drawText(R.translated(1, 1), Qt::AlignHCenter | Qt::TextWordWrap, Caption);
  P.setPen(Qt::white);
  P.drawText(R, Qt::AlignHCenter | Qt::TextWordWrap, Caption);
}

void TDKAnaMenuDesktopItem::keyPressEvent(QKeyEvent *AEvent) { FDesktop->ItemKey(this, AEvent); }

void TDKAnaMenuDesktopItem::mouseDoubleClickEvent(QMouseEvent *) { FDesktop->Calistir(this); }

void TDKAnaMenuDesktopItem::mousePressEvent(QMouseEvent *AEvent) {
  if (AEvent->button() == Qt::LeftButton) {
    setFocus(Qt::MouseFocusReason);
    GPoint = AEvent->position().toPoint();
    LeftButtonDown = true;
  }
}

void TDKAnaMenuDesktopItem::mouseReleaseEvent(QMouseEvent *) { LeftButtonDown = false; }

// The drag starts at the first move to another pixel than the one pressed, with no minimum
// distance.
void TDKAnaMenuDesktopItem::mouseMoveEvent(QMouseEvent *AEvent) {
  const QPoint P = AEvent->position().toPoint();
  if (!LeftButtonDown || P == GPoint)
    return;
  // Cleared before exec, because the drag takes over the mouse and the release may not reach this
  // icon; a flag left set would start another drag at the next plain move.
  LeftButtonDown = false;
  // The drag picture is the icon as painted; its hot spot the point the drag began at.
  auto *Drag = new QDrag(this);
  // The same point P goes into the data and the hot spot, so the icon lands where its drag picture
  // was shown.
  Drag->setMimeData(FDesktop->IconVerisi(this, P));
  Drag->setPixmap(grab());
  Drag->setHotSpot(P);
  // Returns only when the drag has ended. The result is not needed, since the drop handler has
  // already moved the icon.
  Drag->exec(Qt::MoveAction);
}

void TDKAnaMenuDesktopItem::contextMenuEvent(QContextMenuEvent *AEvent) {
  // The icon's popup menu is the desktop's.
  FDesktop->K_DkAnaMenuDeskGenelF->PopupMenu1Popup(AEvent->globalPos());
  FDesktop->K_DkAnaMenuDeskGenelF->PopupMenu1->Popup(AEvent->globalPos().x(), AEvent->globalPos().y());
}

// The focus frame is part of paintEvent, so both gaining and losing the focus need a repaint.
void TDKAnaMenuDesktopItem::focusInEvent(QFocusEvent *) { update(); }
void TDKAnaMenuDesktopItem::focusOutEvent(QFocusEvent *) { update(); }

// Qt sends no move events to a widget that refused the enter event, so entering is judged by the
// same test as moving.
void TDKAnaMenuDesktopItem::dragEnterEvent(QDragEnterEvent *AEvent) { dragMoveEvent(AEvent); }

// Birak works in desktop coordinates: for an icon at (100, 50), a pointer at (10, 5) inside it
// becomes (110, 55). Passing this icon as the target refuses a drop on it unless it is the dragged
// one, which allows a short move overlapping its old place.
void TDKAnaMenuDesktopItem::dragMoveEvent(QDragMoveEvent *AEvent) {
  if (FDesktop->Birak(AEvent->mimeData(), mapTo(FDesktop, AEvent->position().toPoint()), this, false))
    AEvent->acceptProposedAction();
  else
    AEvent->ignore();
}

void TDKAnaMenuDesktopItem::dropEvent(QDropEvent *AEvent) {
  const QPoint P = mapTo(FDesktop, AEvent->position().toPoint());
  if (!FDesktop->Birak(AEvent->mimeData(), P, this, false))
    return AEvent->ignore();
  AEvent->acceptProposedAction();
  FDesktop->Birak(AEvent->mimeData(), P, this, true);
}

} // namespace DKAnaMenuDesktopU



TDKAnaMenuDesktop::TDKAnaMenuDesktop(TComponent *AOwner) : TPanel(AOwner) {
  SetCaption(QString());
  setFocusPolicy(Qt::StrongFocus);
  setAcceptDrops(true);
  K_DkAnaMenuDeskGenelF = new TK_DkAnaMenuDeskGenelF(this);
  // The timer is shared by all desktops and starts at the first call. Only differences between
  // readings matter, and a change of the system time does not disturb them.
  Saat = [] {
    static QElapsedTimer T;
    if (!T.isValid())
      T.start();
    return T.elapsed();
  };
}

// Saving comes first because it reads the positions from the living icons. An exception must not
// leave a destructor, so a failed save is dropped.
TDKAnaMenuDesktop::~TDKAnaMenuDesktop() {
  // The desktop file is always written when the desktop goes.
  try {
    SaveToFile();
  } catch (...) {
  }
  for (const QPointer<TItem> &I : FItemList)
    delete I.data();
  delete K_DkAnaMenuDeskGenelF;
}

// The component whose children are searched for the saved command names: the explicit owner, then
// the main menu's owner, then the main form. It can be null, which LoadFromFile allows for.
TComponent *TDKAnaMenuDesktop::Sahip() const {
  if (KomutSahibi)
    return KomutSahibi;
  if (Dk_MainMenu && Dk_MainMenu->Owner())
    return Dk_MainMenu->Owner();
  return ApplicationMainForm();
}

// Setting the same name again does not reload. The icons of the former file are freed without
// being saved, so call SaveToFile first to keep their latest positions.
void TDKAnaMenuDesktop::SetDk_FileName(const QString &AValue) {
  if (AValue == FFileName)
    return;
  FFileName = AValue;
  for (const QPointer<TItem> &I : FItemList)
    delete I.data();
  FItemList.clear();
  LoadFromFile();
}

void TDKAnaMenuDesktop::AddShortCut(TMenuItem *AMenuItem, int ALeft, int ATop) {
  if (!AMenuItem || !AMenuItem->Visible() || !AMenuItem->OnClick)
    return;
  auto *I = new TItem(this, AMenuItem);
  // The icon already has its final size from the constructor, which is needed to keep the whole of
  // it inside the desktop.
  I->setGeometry(
      DKAnaMenuDesktop2U::SinirIcinde(QRect(QPoint(ALeft, ATop), I->size()), size(), true, true));
  // A child added to a parent already on screen stays hidden until it is shown explicitly.
  I->show();
  FItemList.append(I);
}

// Without the core component the question cannot be asked, and nothing is deleted.
void TDKAnaMenuDesktop::DeleteShortCut(TItem *AItem) {
  if (!AItem || !FDkGenel ||
      FDkGenel->MesajYESNO(FDkGenel->_(QStringLiteral("Kısayol silinsin mi?")), MB_DEFBUTTON1, MB_ICONQUESTION) != IDYES)
    return;
  FItemList.removeAll(AItem);
  // The call can come from the icon's own key handler, so the icon may be destroyed only after
  // that handler returns. It leaves the list and the screen at once, so that searching and saving
  // no longer meet it.
  AItem->deleteLater();
  AItem->hide();
}

// Finds the icon by the component name of its command, which is also its section name in the file.
// Icons whose menu item has been destroyed are skipped.
TDKAnaMenuDesktop::TItem *TDKAnaMenuDesktop::FindItem(const QString &AName) const {
  for (const QPointer<TItem> &I : FItemList)
    if (I && I->MenuItem() && I->MenuItem()->Name() == AName)
      return I;
  return nullptr;
}

void TDKAnaMenuDesktop::SetDkGenel(TDkGenelCmp *AValue) {
  FDkGenel = AValue;
  if (AValue)
    AValue->ControlDilYukle(K_DkAnaMenuDeskGenelF);
}

TDKAnaMenuDesktop::TItem *TDKAnaMenuDesktop::SelectedItem() const {
  for (const QPointer<TItem> &I : FItemList)
    if (I && I->hasFocus())
      return I;
  return nullptr;
}

void TDKAnaMenuDesktop::contextMenuEvent(QContextMenuEvent *AEvent) {
  K_DkAnaMenuDeskGenelF->PopupMenu1Popup(AEvent->globalPos());
  K_DkAnaMenuDeskGenelF->PopupMenu1->Popup(AEvent->globalPos().x(), AEvent->globalPos().y());
}

// Keeps the original and makes a copy scaled for the present size. ScaleMode is read here, so set
// it before the picture. While the desktop has no size the copy stays null and paintEvent calls
// this again.
void TDKAnaMenuDesktop::SetDk_MenuImage(const QImage &AImage) {
  FMenuImage = AImage;
  const QSize S = DKAnaMenuDesktop2U::ArkaPlanBoyutu(AImage.size(), size(), ScaleMode == smProportinal);
  FBitmap = AImage.isNull() || S.isEmpty() ? QImage()
                                          : AImage.scaled(S, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  update();
}

void TDKAnaMenuDesktop::paintEvent(QPaintEvent *AEvent) {
  if (FMenuImage.isNull())
    return TPanel::paintEvent(AEvent);
  // The picture is resampled once; a later resize only re-stretches or re-centres it.
  if (FBitmap.isNull() && !size().isEmpty())
    SetDk_MenuImage(FMenuImage); // the picture came before the desktop had its size
  QPainter P(this);
  if (ScaleMode == smProportinal) {
    P.fillRect(rect(), Qt::black);
    // A copy 600 wide on a desktop 800 wide starts at x 100; if the desktop shrinks to 500 it
    // starts at -50 and is cut equally on both sides.
    P.drawImage(QPoint((width() - FBitmap.width()) / 2, (height() - FBitmap.height()) / 2), FBitmap);
  } else
    P.drawImage(rect(), FBitmap);
}

void TDKAnaMenuDesktop::ItemKey(TItem *AItem, QKeyEvent *AEvent) {
  const int Key = AEvent->key();
  if (Key == Qt::Key_Delete) {
    DeleteShortCut(AItem);
    return;
  }
  if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
    Calistir(AItem);
    return;
  }
  if (Key == Qt::Key_Left || Key == Qt::Key_Right || Key == Qt::Key_Up || Key == Qt::Key_Down) {
    // The nearest icon that way, among all icons.
    TItem *Secilen = nullptr;
    int Uzaklik = 0;
    for (const QPointer<TItem> &I : FItemList) {
      if (!I || I == AItem)
        continue;
      // An icon counts as lying that way if it is strictly beyond the focused one on that axis,
      // however far off it is on the other.
      const bool Yon = (Key == Qt::Key_Down && I->y() > AItem->y()) || (Key == Qt::Key_Up && I->y() < AItem->y()) ||
                       (Key == Qt::Key_Right && I->x() > AItem->x()) || (Key == Qt::Key_Left && I->x() < AItem->x());
      if (!Yon)
        continue;
      // Half the sum of both offsets: from (10, 10), Right finds (90, 20) at 45 and (60, 100) at
      // 70, so the first is chosen although it lies further right.
      const int D = (std::abs(I->y() - AItem->y()) + std::abs(I->x() - AItem->x())) / 2;
      if (!Secilen || D < Uzaklik || Uzaklik == 0) {
        Secilen = I;
        Uzaklik = D;
      }
    }
    if (Secilen)
      Secilen->setFocus(Qt::OtherFocusReason);
    // With no icon that way the focus stays, and the key still counts as used.
    return;
  }
  // Keys without printable text are ignored here, so Qt hands them on to the desktop's
  // keyPressEvent.
  const QString T = AEvent->text();
  if (Key == Qt::Key_Backspace)
    YaziAra(QChar(8));
  else if (!T.isEmpty() && T[0].isPrint())
    YaziAra(T[0]);
  else
    AEvent->ignore();
}

void TDKAnaMenuDesktop::keyPressEvent(QKeyEvent *AEvent) {
  const QString T = AEvent->text();
  if (AEvent->key() == Qt::Key_Backspace)
    YaziAra(QChar(8));
  else if (!T.isEmpty() && T[0].isPrint())
    YaziAra(T[0]);
  else
    TPanel::keyPressEvent(AEvent);
}

void TDKAnaMenuDesktop::YaziAra(QChar AKey) {
  // Every icon takes part.
  FYazi.Tus(AKey, Saat());
  QStringList Captions;
  QList<bool> Visible;
  // Icons that are gone still add an empty, invisible entry, so that the index found is also the
  // index in FItemList.
  for (const QPointer<TItem> &I : FItemList) {
    Captions << (I ? I->Caption : QString());
    Visible << bool(I);
  }
  const int Bulunan = DKAnaMenuDesktop2U::YaziIleBul(Captions, Visible, FYazi.Filter);
  if (Bulunan >= 0)
    FItemList[Bulunan]->setFocus(Qt::OtherFocusReason);
}

void TDKAnaMenuDesktop::SaveToFile() {
  if (FFileName.isEmpty())
    return;
  // The old file goes before the INI object reads it; otherwise sections of deleted icons would
  // survive and bring them back at the next load.
  QFile::remove(FFileName);
  TMemIniFile Ini(FFileName, TEncoding::Default);
  for (const QPointer<TItem> &I : FItemList)
    if (I && I->MenuItem()) {
      Ini.WriteInteger(I->MenuItem()->Name(), QStringLiteral("LEFT"), I->x());
      Ini.WriteInteger(I->MenuItem()->Name(), QStringLiteral("TOP"), I->y());
    }
  // The values are held in memory until this call writes the file.
  Ini.UpdateFile();
}

// Adds to the icons already present, so the caller clears the list first, as SetDk_FileName does.
// Names that no longer belong to a menu item are passed over, and AddShortCut drops hidden
// commands and those without a handler.
void TDKAnaMenuDesktop::LoadFromFile() {
  if (FFileName.isEmpty() || !QFile::exists(FFileName))
    return;
  TMemIniFile Ini(FFileName, TEncoding::Default);
  TStringList Sections;
  Ini.ReadSections(&Sections);
  TComponent *Sahibi = Sahip();
  for (int I = 0; I < Sections.Count(); ++I)
    if (auto *M = Sahibi ? dynamic_cast<TMenuItem *>(Sahibi->FindComponent(Sections[I])) : nullptr)
      AddShortCut(M, Ini.ReadInteger(Sections[I], QStringLiteral("LEFT"), 0),
                  Ini.ReadInteger(Sections[I], QStringLiteral("TOP"), 0));
}

// The direct call needs no core component; any other command is not run without one.
void TDKAnaMenuDesktop::Calistir(TItem *AItem) {
  TMenuItem *M = AItem ? AItem->MenuItem() : nullptr;
  if (!M || !M->OnClick)
    return;
  if (dynamic_cast<TAraclarMenuItem *>(M)) {
    M->OnClick(M);
    return;
  }
  if (FDkGenel)
    FDkGenel->PostCallProcRec(M->OnClick, FDkGenel);
}

// For the fourth icon grabbed at (12, 8) the text is "3;12;8". The list must keep its order while
// the drag lasts, as the index is looked up again at the drop. The caller owns the result, and
// QDrag takes it over.
QMimeData *TDKAnaMenuDesktop::IconVerisi(TItem *AItem, const QPoint &ADragPoint) const {
  auto *D = new QMimeData;
  D->setData(QString::fromLatin1(IconMime), QStringLiteral("%1;%2;%3")
                                                .arg(FItemList.indexOf(AItem))
                                                .arg(ADragPoint.x())
                                                .arg(ADragPoint.y())
                                                .toLatin1());
  return D;
}

// With AApply false it only answers whether the drop is allowed, so the pointer shown during the
// drag agrees with what the drop will do.
bool TDKAnaMenuDesktop::Birak(const QMimeData *AData, const QPoint &ADesktopPoint, TItem *ATarget, bool AApply) {
  if (!AData || !AData->hasFormat(QString::fromLatin1(IconMime)))
    return false;
  const QList<QByteArray> P = AData->data(QString::fromLatin1(IconMime)).split(';');
  TItem *Item = P.size() == 3 ? FItemList.value(P[0].toInt()) : nullptr;
  if (!Item || (ATarget && ATarget != Item))
    return false; // over another icon: refused
  // Dropping at (200, 150) an icon held at (12, 8) puts its top left corner at (188, 142).
  const QRect Yeni(ADesktopPoint - QPoint(P[1].toInt(), P[2].toInt()), Item->size());
  // The dragged icon is left out, or its own old place would block a short move.
  QList<QRect> Diger;
  for (const QPointer<TItem> &I : FItemList)
    if (I && I != Item)
      Diger << I->geometry();
  if (!DKAnaMenuDesktop2U::YerUygun(Yeni, rect(), Diger, true))
    return false;
  if (AApply)
    Item->move(Yeni.topLeft()); // exactly where dropped
  return true;
}

void TDKAnaMenuDesktop::dragEnterEvent(QDragEnterEvent *AEvent) { dragMoveEvent(AEvent); }

// The pointer is over the bare desktop, so there is no target icon and the position needs no
// mapping.
void TDKAnaMenuDesktop::dragMoveEvent(QDragMoveEvent *AEvent) {
  if (Birak(AEvent->mimeData(), AEvent->position().toPoint(), nullptr, false))
    AEvent->acceptProposedAction();
  else
    AEvent->ignore();
}

void TDKAnaMenuDesktop::dropEvent(QDropEvent *AEvent) {
  const QPoint P = AEvent->position().toPoint();
  if (!Birak(AEvent->mimeData(), P, nullptr, false))
    return AEvent->ignore();
  AEvent->acceptProposedAction();
  Birak(AEvent->mimeData(), P, nullptr, true);
}
