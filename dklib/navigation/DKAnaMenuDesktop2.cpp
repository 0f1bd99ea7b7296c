/*
 * Shows menu commands as icons on a desktop panel, with folders that group them, and works out
 * grid positions, type-ahead matches and picture sizes in free functions that touch no widget.
 * Icons forward keys, double clicks and drops to the desktop, which owns the icon list. Drops pass
 * through one routine that first answers whether a drop is allowed and, on a second call, carries
 * it out. Positions, folder membership and settings live in three files sharing a base name;
 * membership and icon size must be loaded before the icons, because placing them depends on both.
 */
#include "dklib/navigation/DKAnaMenuDesktop2.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace DKAnaMenuDesktop2U {

int YuvarlaCift(double AValue) {
  const double F = std::floor(AValue);
  const double D = AValue - F;
  if (D > 0.5)
    return int(F) + 1;
  if (D < 0.5)
    return int(F);
  return (std::int64_t(F) % 2 == 0) ? int(F) : int(F) + 1;
}

// Number of cells along one axis, from the length less 40 pixels of margin and at least 10 pixels
// of gap per item. It is rounded, not truncated: 1000 and 90 give 960 / 100 = 9.6, so 10. A
// desktop with no size yet gives 0, which callers must test before dividing.
int HucreSayisi(int ADesktop, int AItem) { return std::max(0, YuvarlaCift(double(ADesktop - 40) / (AItem + 10))); }

int Pay(int ADesktop, int AItem) {
  const int N = HucreSayisi(ADesktop, AItem);
  if (N == 0)
    return 0;
  // What the items and margins leave over is shared among the cells: 1000 - 90 * 10 - 40 = 60, so
  // 6 each. The result can be negative when the cell count was rounded up.
  return YuvarlaCift(double(ADesktop - AItem * N - 40) / N);
}

// Snaps one coordinate to the grid. With desktop 1000 and item 90 the cell pitch is 6 + 90 = 96,
// so 200 lies nearest to cell 2 and becomes 2 * 96 + 20 = 212.
int Yasla(int AValue, int ADesktop, int AItem) {
  if (HucreSayisi(ADesktop, AItem) == 0)
    return 20;
  const int Hucre = Pay(ADesktop, AItem) + AItem;
  // A negative gap can shrink the pitch; this keeps the division below from seeing zero or a
  // negative divisor.
  if (Hucre <= 0)
    return 20;
  // The lower bound of 20 puts negative coordinates in the first cell.
  return std::max(20, Hucre * YuvarlaCift(double(AValue) / Hucre) + 20);
}

// Moves the rectangle without resizing it, on the chosen axes only. The far edge is checked last
// and therefore wins: an item 100 wide on a desktop 80 wide ends at left = -20.
QRect SinirIcinde(const QRect &AItem, const QSize &ADesktop, bool ALeft, bool ATop) {
  QRect R = AItem;
  if (ALeft) {
    if (R.left() < 0)
      R.moveLeft(0);
    // left + width is one past the last pixel; QRect::right() would be one less.
    if (R.left() + R.width() > ADesktop.width())
      R.moveLeft(ADesktop.width() - R.width());
  }
  if (ATop) {
    if (R.top() < 0)
      R.moveTop(0);
    if (R.top() + R.height() > ADesktop.height())
      R.moveTop(ADesktop.height() - R.height());
  }
  return R;
}

// The new place must lie wholly inside the client area. Overlap with other icons counts only when
// AOwnParent is set; icons that merely touch share no pixel and do not block each other.
bool YerUygun(const QRect &ANew, const QRect &AClient, const QList<QRect> &AOthers, bool AOwnParent) {
  if (!AClient.contains(ANew))
    return false;
  if (AOwnParent)
    for (const QRect &O : AOthers)
      if (O.intersects(ANew))
        return false;
  return true;
}

// Upper-cases with Turkish rules, independent of the system locale, so that both sides of a search
// compare alike. Only ASCII letters and the letters listed here change; the length stays the same.
QString BuyukHarf(const QString &AText) {
  QString S = AText;
  for (QChar &C : S) {
    const char16_t U = C.unicode();
    // Must come before the a..z range, which would turn i into a dotless I.
    if (U == u'i')
      C = QChar(u'İ');
    else if (U >= u'a' && U <= u'z')
      C = QChar(U - 32);
    else
      switch (U) {
      case u'i':
      case u'İ':
        C = QChar(u'İ');
        break;
      case u'ı':
        C = QChar(u'I');
        break;
      case u'ç':
        C = QChar(u'Ç');
        break;
      case u'ö':
        C = QChar(u'Ö');
        break;
      case u'ü':
        C = QChar(u'Ü');
        break;
      case u'ğ':
        C = QChar(u'Ğ');
        break;
      case u'ş':
        C = QChar(u'Ş');
        break;
      // An apostrophe becomes a null character rather than being removed, in the caption and the
      // filter alike, so the two still match.
      case u'\'':
        C = QChar(0);
        break;
      default:
        break;
      }
  }
  return S;
}

// Returns the index of the first visible caption that matches, or -1. The index refers to
// ACaptions, so hidden entries must stay in the list and be marked in AVisible.
int YaziIleBul(const QStringList &ACaptions, const QList<bool> &AVisible, const QString &AFilter) {
  if (AFilter.isEmpty())
    return -1;
  // Captions beyond the end of AVisible count as visible.
  auto Gorunur = [&](int I) { return I < AVisible.size() ? AVisible[I] : true; };
  bool Sayi = false;
  const qlonglong N = AFilter.toLongLong(&Sayi);
  // A positive number is first tried as a prefix: with "3-112" and "12 Rapor", the filter 12 finds
  // the second, though the first contains it too. If no caption starts with it, the search below
  // still runs.
  if (Sayi && N > 0)
    for (int I = 0; I < ACaptions.size(); ++I)
      if (Gorunur(I) && ACaptions[I].startsWith(AFilter))
        return I;
  const QString F = BuyukHarf(AFilter);
  for (int I = 0; I < ACaptions.size(); ++I)
    if (Gorunur(I) && BuyukHarf(ACaptions[I]).contains(F))
      return I;
  return -1;
}

// Collects keys into Filter. A pause of 999 ms still continues the word, 1000 ms starts a new one.
// Started keeps the very first key from being compared with a LastTime that was never set.
void TYaziArama::Tus(QChar AKey, std::int64_t ANow) {
  if (!Started || ANow - LastTime > 999)
    Filter.clear();
  Started = true;
  LastTime = ANow;
  // Character 8 stands for Backspace; on an empty filter chop does nothing.
  if (AKey == QChar(8))
    Filter.chop(1);
  else
    Filter += AKey;
}

// Without AProportional the picture takes the desktop's size. Otherwise the smaller of the two
// ratios is used so that the whole picture fits: 800x600 on 1600x900 scales by 1.5 to 1200x900. An
// empty picture or desktop gives 0x0.
QSize ArkaPlanBoyutu(const QSize &APicture, const QSize &ADesktop, bool AProportional) {
  if (!AProportional)
    return ADesktop;
  if (APicture.width() <= 0 || APicture.height() <= 0 || ADesktop.width() <= 0 || ADesktop.height() <= 0)
    return QSize(0, 0);
  const double Olcek =
      std::min(double(ADesktop.width()) / APicture.width(), double(ADesktop.height()) / APicture.height());
  return QSize(qRound(APicture.width() * Olcek), qRound(APicture.height() * Olcek));
}

int SatirSayisi(int AItemWidth, int ACaptionWidth) {
  // At 10 pixels or less the loop's condition could never be met, since the 10 pixel margin alone
  // fills the width.
  if (AItemWidth <= 10)
    return std::max(1, ACaptionWidth);
  int N = 1;
  // Finds the smallest line count whose share of the caption plus 10 pixels is narrower than the
  // item. Width 90 and caption 200 try 210, 110 and 76.7, giving 3. It is an estimate by width
  // that ignores word boundaries.
  while (!(AItemWidth > double(ACaptionWidth) / N + 10))
    ++N;
  return N;
}

// Removes just the first ampersand, the menu's accelerator mark: "&Dosya" becomes "Dosya", and
// "&&" leaves one.
QString IsaretKaldir(const QString &ACaption) {
  QString S = ACaption;
  const int I = S.indexOf(QLatin1Char('&'));
  if (I >= 0)
    S.remove(I, 1);
  return S;
}

} // namespace DKAnaMenuDesktop2U

// The desktop ---------------------------------------------------------------------------------

#include "dklib/controls/DkPopupU.h"
#include "dklib/controls/DkSkinManagerU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/navigation/K_DkAnaMenuDeskGenel2U.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/IniFiles.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/Menus.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QListWidget>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

using namespace DKAnaMenuDesktop2U;

TDKAnaMenuDesktopItem::TDKAnaMenuDesktopItem(TDKAnaMenuDesktop2 *ADesktop, TMenuItem *AMenuItem, TItemType AType)
    : QWidget(ADesktop), FDesktop(ADesktop), FMenuItem(AMenuItem), FItemType(AType) {
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  setAttribute(Qt::WA_TranslucentBackground);
  Caption = IsaretKaldir(AMenuItem->Caption());
  setToolTip(AMenuItem->Caption());
}

void TDKAnaMenuDesktopItem::paintEvent(QPaintEvent *) {
  QPainter P(this);
  P.setRenderHint(QPainter::Antialiasing);
  QString Text = IsaretKaldir(Caption);
  // Repeats until no double space is left, because one pass turns four spaces into two. Otherwise
  // the split at spaces further down would yield empty words.
  while (Text.contains(QStringLiteral("  ")))
    Text.replace(QStringLiteral("  "), QStringLiteral(" "));
  Text = Text.trimmed();
  QFont F = FDesktop->font();
  F.setPointSize(FDesktop->FontSize);
  P.setFont(F);
  const int Satir = SatirSayisi(width(), P.fontMetrics().horizontalAdvance(Text));
  // A one-line caption leaves room below, so the picture and text both move down 8 pixels.
  const int Ofset = Satir == 1 ? 8 : 0;
  // 1. Background: a grey box while captured, else a translucent rounded rectangle.
  if (TasimaIsl) {
    P.fillRect(rect(), QColor(0xC0, 0xC0, 0xC0));
    return;
  }
  P.setOpacity(102.0 / 255.0);
  P.setPen(QColor(0x51, 0x51, 0x51));
  P.setBrush(hasFocus() ? QColor(0x00, 0x80, 0xFF) : QColor(0xC0, 0xC0, 0xC0));
  // The half-pixel inset puts the one-pixel outline on pixel centres, which keeps it sharp under
  // antialiasing and inside the widget.
  P.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
  // Only the background is translucent; the picture and caption need full opacity again.
  P.setOpacity(1.0);
  // 2. Picture: the command's from the menu images, a folder's from the folder pictures.
  TImageList *L = FDesktop->Dk_ImageList();
  // Without an image list 32x32 is still reserved, so the caption keeps its place.
  const int ImageW = L ? L->Width() : 32;
  const int ImageH = L ? L->Height() : 32;
  TImageList *Kaynak = FItemType == itFolder ? FDesktop->FolderImages() : L;
  const int Index = FItemType == itFolder ? FolderIconIndex : (FMenuItem ? FMenuItem->ImageIndex() : -1);
  // The range check matters because a folder's index can come from the saved file; an index out of
  // range simply draws no picture.
  if (Kaynak && Index >= 0 && Index < Kaynak->Count())
    Kaynak->GetIcon(Index).paint(&P, QRect((width() - ImageW) / 2, Ofset + 2, ImageW, ImageH));
  // 3. Caption in the desktop's font colour, broken at words.
  P.setPen(FDesktop->FontColor);
  // Keeps 5 pixels free at the sides and bottom: a 90x90 icon with a 32 pixel picture and offset 8
  // gives a text area of 80x40 at (5, 45).
  const QRect R(5, ImageH + Ofset + 5, width() - 10, height() - ImageH - Ofset - 10);
  QStringList Kelimeler = Text.split(QLatin1Char(' '));
  // Word wrap cannot break inside a word, so each word wider than the text area is shortened by
  // itself with an ellipsis.
  for (QString &K : Kelimeler)
    K = P.fontMetrics().elidedText(K, Qt::ElideRight, R.width());
  Text = Kelimeler.join(QLatin1Char(' '));
  P.drawText(R, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, Text);
}

void TDKAnaMenuDesktopItem::keyPressEvent(QKeyEvent *AEvent) { FDesktop->ItemKey(this, AEvent); }

void TDKAnaMenuDesktopItem::mouseDoubleClickEvent(QMouseEvent *) { FDesktop->Calistir(this); }

void TDKAnaMenuDesktopItem::mousePressEvent(QMouseEvent *AEvent) {
  if (AEvent->button() == Qt::LeftButton) {
    setFocus(Qt::MouseFocusReason);
    // Only remembers the grip point; the drag begins with the first move away from it, so a plain
    // click or double click does not start one.
    GPoint = AEvent->position().toPoint();
    LeftButtonDown = true;
  }
}

void TDKAnaMenuDesktopItem::mouseReleaseEvent(QMouseEvent *) { LeftButtonDown = false; }

void TDKAnaMenuDesktopItem::mouseMoveEvent(QMouseEvent *AEvent) {
  const QPoint P = AEvent->position().toPoint();
  if (!LeftButtonDown || P == GPoint)
    return;
  // Cleared before the drag runs, so that later move events do not start a second one.
  LeftButtonDown = false;
  // The drag picture is the icon's grey capture; its hot spot the point the drag began at.
  TasimaIsl = true;
  const QPixmap Resim = grab();
  TasimaIsl = false;
  update();
  auto *Drag = new QDrag(this);
  Drag->setMimeData(FDesktop->IconVerisi(this, P));
  Drag->setPixmap(Resim);
  Drag->setHotSpot(P);
  Drag->exec(Qt::MoveAction);
}

void TDKAnaMenuDesktopItem::dragEnterEvent(QDragEnterEvent *AEvent) {
  // The position is converted to desktop coordinates, which Birak expects. The last argument false
  // makes it a question that changes nothing.
  if (FDesktop->Birak(AEvent->mimeData(), mapTo(FDesktop, AEvent->position().toPoint()), this, false))
    AEvent->acceptProposedAction();
  else
    AEvent->ignore();
}

void TDKAnaMenuDesktopItem::dragMoveEvent(QDragMoveEvent *AEvent) {
  if (FDesktop->Birak(AEvent->mimeData(), mapTo(FDesktop, AEvent->position().toPoint()), this, false))
    AEvent->acceptProposedAction();
  else
    AEvent->ignore();
}

void TDKAnaMenuDesktopItem::dropEvent(QDropEvent *AEvent) {
  const QPoint P = mapTo(FDesktop, AEvent->position().toPoint());
  // Asks first and applies second; the drop is accepted once the question is answered with yes.
  if (FDesktop->Birak(AEvent->mimeData(), P, this, false)) {
    AEvent->acceptProposedAction();
    FDesktop->Birak(AEvent->mimeData(), P, this, true);
  } else
    AEvent->ignore();
}

void TDKAnaMenuDesktopItem::contextMenuEvent(QContextMenuEvent *AEvent) {
  TK_DkAnaMenuDeskGenel2F *G = FDesktop->K_DkAnaMenuDeskGenel2F;
  // The icon is handed over before the menu opens, so the menu can be prepared for it.
  G->PopupMenuItemPopup(this);
  G->PopupMenuItem->Popup(AEvent->globalPos().x(), AEvent->globalPos().y());
}

// The background colour depends on the focus, so gaining or losing it needs a repaint.
void TDKAnaMenuDesktopItem::focusInEvent(QFocusEvent *) { update(); }
void TDKAnaMenuDesktopItem::focusOutEvent(QFocusEvent *) { update(); }

TDKAnaMenuDesktop2::TDKAnaMenuDesktop2(TComponent *AOwner) : TPanel(AOwner), FFolderItemList(new TStringList) {
  SetBevelOuter(bvNone);
  SetCaption(QString());
  setFocusPolicy(Qt::StrongFocus);
  setAcceptDrops(true);
  K_DkAnaMenuDeskGenel2F = new TK_DkAnaMenuDeskGenel2F(this);
  // The folder pictures: 60 folders in as many hues; 53 is the default.
  FKlasorResimleri = new TImageList(this);
  FKlasorResimleri->SetSize(32, 32);
  for (int I = 0; I < 60; ++I) {
    QPixmap P(32, 32);
    P.fill(Qt::transparent);
    QPainter G(&P);
    G.setRenderHint(QPainter::Antialiasing);
    // Steps of 6 degrees spread 60 hues over the full circle without a repeat; picture 53 has hue
    // 318.
    const QColor C = QColor::fromHsv((I * 6) % 360, 160, 235);
    G.setPen(C.darker(150));
    G.setBrush(C.darker(115));
    G.drawRoundedRect(QRectF(2, 5, 12, 6), 2, 2);
    G.setBrush(C);
    G.drawRoundedRect(QRectF(2, 8, 28, 20), 3, 3);
    // The painter must let go of the pixmap before the pixmap is passed on.
    G.end();
    FKlasorResimleri->Add(P);
  }
  FFolderImages = FKlasorResimleri;
  // Millisecond clock for the type-ahead pause. It counts from its first call and is monotonic, so
  // changing the system time does not disturb the filter. The timer is static and thus shared by
  // all desktops.
  Saat = [] {
    static QElapsedTimer T;
    if (!T.isValid())
      T.start();
    return T.elapsed();
  };
}

TDKAnaMenuDesktop2::~TDKAnaMenuDesktop2() {
  // The desktop and its folders reach the disk when the desktop goes.
  if (FDkGenel && !FFileName.isEmpty()) {
    try {
      SaveToFile();
      FFolderItemList->SaveToFile(FFileNameFolder, TEncoding::Default);
    } catch (...) {
    }
  }
  MenuTemizle();
  // Folder commands have no owner and are freed here, after the icons that point to them.
  qDeleteAll(FFolders);
  delete K_DkAnaMenuDeskGenel2F;
}

void TDKAnaMenuDesktop2::SetDkGenel(TDkGenelCmp *AValue) {
  FDkGenel = AValue;
  if (AValue)
    AValue->ControlDilYukle(K_DkAnaMenuDeskGenel2F);
}

void TDKAnaMenuDesktop2::contextMenuEvent(QContextMenuEvent *AEvent) {
  K_DkAnaMenuDeskGenel2F->PopupMenu1Popup(AEvent->globalPos());
  K_DkAnaMenuDeskGenel2F->PopupMenu1->Popup(AEvent->globalPos().x(), AEvent->globalPos().y());
}

// Returns the text unchanged while FDkGenel is not set.
QString TDKAnaMenuDesktop2::Tr(const QString &AText) const { return FDkGenel ? FDkGenel->_(AText) : AText; }

// The component in which commands are looked up by name: KomutSahibi if set, else the main menu's
// owner, else the main form. The result can be null, and callers check for that.
TComponent *TDKAnaMenuDesktop2::Sahip() const {
  if (KomutSahibi)
    return KomutSahibi;
  if (FMainMenu && FMainMenu->Owner())
    return FMainMenu->Owner();
  return ApplicationMainForm();
}

void TDKAnaMenuDesktop2::SetDk_MenuImage(const QImage &AImage) {
  // The original is kept so the picture can be scaled again from full quality; FBitmap holds only
  // the scaled copy, and stays null while the desktop has no size.
  FMenuImage = AImage;
  const QSize S = ArkaPlanBoyutu(AImage.size(), size(), ScaleMode == smProportinal);
  FBitmap = AImage.isNull() || S.isEmpty() ? QImage()
                                          : AImage.scaled(S, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  update();
}

void TDKAnaMenuDesktop2::paintEvent(QPaintEvent *AEvent) {
  if (FMenuImage.isNull())
    return TPanel::paintEvent(AEvent);
  if (FBitmap.isNull() && !size().isEmpty())
    SetDk_MenuImage(FMenuImage); // the picture came before the desktop had its size
  QPainter P(this);
  if (ScaleMode == smProportinal) {
    // The proportional picture may not cover the panel, so the strips beside it are filled black.
    P.fillRect(rect(), Qt::black);
    P.drawImage(QPoint((width() - FBitmap.width()) / 2, (height() - FBitmap.height()) / 2), FBitmap);
  } else
    P.drawImage(rect(), FBitmap);
}

// Switches to another set of files: "Menu" gives Menu.ini, MenuFolder.ini and MenuSettings.ini.
// The same base again does nothing, so the current layout is not reloaded.
void TDKAnaMenuDesktop2::SetDk_FileName(const QString &ABase) {
  if (ABase + QStringLiteral(".ini") == FFileName)
    return;
  FFileName = ABase + QStringLiteral(".ini");
  FFileNameFolder = ABase + QStringLiteral("Folder.ini");
  FSettingsFileName = ABase + QStringLiteral("Settings.ini");
  MenuTemizle();
  FFolderItemList->Clear();
  if (QFile::exists(FFileNameFolder))
    FFolderItemList->LoadFromFile(FFileNameFolder, TEncoding::Default);
  // Settings come first because they set the icon size from which LoadFromFile computes the grid;
  // the folder list above must already be there too, to decide which commands stay off the
  // desktop.
  LoadSettings();
  LoadFromFile();
}

void TDKAnaMenuDesktop2::Yerlestir(TDKAnaMenuDesktopItem *AItem, int ALeft, int ATop) {
  const int X = Yasla(ALeft, width(), FItem_Width);
  const int Y = Yasla(ATop, height(), FItem_Height);
  // Only the horizontal position is clamped; vertically an icon may end up below the visible area.
  AItem->setGeometry(SinirIcinde(QRect(X, Y, AItem->width(), AItem->height()), size(), true, false));
}

TDKAnaMenuDesktopItem *TDKAnaMenuDesktop2::AddShortCut(TMenuItem *AMenuItem, int ALeft, int ATop,
                                                       TItemType AItemType) {
  // 1. Only a command with a click handler gets an icon; it is visible when the command is.
  if (!AMenuItem || !AMenuItem->OnClick)
    return nullptr;
  auto *I = new TDKAnaMenuDesktopItem(this, AMenuItem, AItemType);
  // The size must be set before placing, which reads it to keep the icon inside.
  I->resize(FItem_Width, FItem_Height);
  I->Gorunur = AMenuItem->Visible();
  I->setAcceptDrops(true);
  // 2. Snapped on the grid and kept inside horizontally.
  Yerlestir(I, ALeft, ATop);
  I->setVisible(I->Gorunur);
  // A hidden icon stays in the list, and so in the saved file, but must not take the focus.
  if (!I->Gorunur)
    I->setFocusPolicy(Qt::NoFocus);
  FItemList.append(I);
  return I;
}

// The FOLDER_ prefix is what LoadFromFile uses to tell folders from commands. Should the
// millisecond stamp already be taken, _2, _3 and so on are appended.
QString TDKAnaMenuDesktop2::GetNewFolderName() const {
  const QString Base = QStringLiteral("FOLDER_") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmsszzz"));
  auto Var = [this](const QString &AName) {
    for (TMenuItem *M : FFolders)
      if (M->Name() == AName)
        return true;
    return false;
  };
  QString Name = Base;
  for (int N = 2; Var(Name); ++N)
    Name = Base + QStringLiteral("_%1").arg(N);
  return Name;
}

TDKAnaMenuDesktopItem *TDKAnaMenuDesktop2::KlasorOlustur(const QString &AName, const QString &ACaption, int ALeft,
                                                         int ATop, int AIconIndex) {
  auto *M = new TMenuItem(nullptr);
  // A blank name asks for a new one; loading passes the saved name so that the folder list still
  // refers to it.
  M->SetName(AName.trimmed().isEmpty() ? GetNewFolderName() : AName);
  M->SetCaption(ACaption);
  M->SetImageIndex(-1);
  // Must be set before AddShortCut, which returns null for a command without a handler, and the
  // result is used below unchecked.
  M->OnClick = [this](TObject *) { K_DkAnaMenuDeskGenel2F->FolderOnClick(); };
  FFolders.append(M);
  TDKAnaMenuDesktopItem *I = AddShortCut(M, ALeft, ATop, itFolder);
  I->setAcceptDrops(true);
  I->FolderIconIndex = AIconIndex;
  I->update();
  return I;
}

// Removes the icon, never the command behind it. When a question is wanted but FDkGenel is
// missing, nothing is deleted.
void TDKAnaMenuDesktop2::DeleteShortCut(TDKAnaMenuDesktopItem *AItem, bool ASoruSor) {
  if (!AItem)
    return;
  if (ASoruSor &&
      (!FDkGenel || FDkGenel->MesajYESNO(Tr(QStringLiteral("Kısayol silinsin mi?")), MB_DEFBUTTON1, MB_ICONQUESTION) != IDYES))
    return;
  // Deleting a folder also drops the list lines that put commands into it. The loop runs backwards
  // so that a deletion does not shift lines still to be checked.
  if (AItem->ItemType() == itFolder && AItem->MenuItem())
    for (int I = FFolderItemList->Count() - 1; I >= 0; --I)
      if (FFolderItemList->ValueFromIndex(I) == AItem->MenuItem()->Name())
        FFolderItemList->Delete(I);
  // Must precede the delete: afterwards the guarded pointer in the list would be null and no
  // longer match.
  FItemList.removeAll(AItem);
  delete AItem;
}

void TDKAnaMenuDesktop2::MenuTemizle() {
  for (const QPointer<TDKAnaMenuDesktopItem> &I : FItemList)
    delete I.data();
  FItemList.clear();
}

TDKAnaMenuDesktopItem *TDKAnaMenuDesktop2::FindItem(const QString &AItemName) const {
  for (const QPointer<TDKAnaMenuDesktopItem> &I : FItemList)
    if (I && I->MenuItem() && I->MenuItem()->Name() == AItemName)
      return I;
  return nullptr;
}

// Selection is simply keyboard focus, so this is null while the focus is elsewhere.
TDKAnaMenuDesktopItem *TDKAnaMenuDesktop2::SelectedItem() const {
  for (const QPointer<TDKAnaMenuDesktopItem> &I : FItemList)
    if (I && I->hasFocus())
      return I;
  return nullptr;
}

void TDKAnaMenuDesktop2::SaveToFile() {
  if (FFileName.isEmpty())
    return;
  // The old file goes first; otherwise sections of icons deleted since would survive.
  QFile::remove(FFileName);
  TMemIniFile Ini(FFileName, TEncoding::UTF8);
  for (const QPointer<TDKAnaMenuDesktopItem> &I : FItemList) {
    if (!I || !I->MenuItem())
      continue;
    const QString S = I->MenuItem()->Name();
    // One section per icon, named after its command. Membership of folders is not written here but
    // in the folder list's own file.
    Ini.WriteInteger(S, QStringLiteral("LEFT"), I->x());
    Ini.WriteInteger(S, QStringLiteral("TOP"), I->y());
    if (I->ItemType() == itFolder) {
      Ini.WriteString(S, QStringLiteral("CAPTION"), I->Caption);
      Ini.WriteInteger(S, QStringLiteral("ICONINDEX"), I->FolderIconIndex);
    }
  }
  Ini.UpdateFile();
}

void TDKAnaMenuDesktop2::LoadFromFile() {
  if (FFileName.isEmpty() || !QFile::exists(FFileName))
    return;
  TMemIniFile Ini(FFileName, TEncoding::UTF8);
  TStringList Sections;
  Ini.ReadSections(&Sections);
  // 1. Folders first.
  QStringList Klasorler;
  for (int I = 0; I < Sections.Count(); ++I) {
    const QString S = Sections[I];
    if (!S.contains(QStringLiteral("FOLDER_")))
      continue;
    // Saved coordinates pass through the grid again, so icons adapt when the desktop or icon size
    // has changed.
    KlasorOlustur(S, Ini.ReadString(S, QStringLiteral("CAPTION"), QString()), Ini.ReadInteger(S, QStringLiteral("LEFT"), 0),
                  Ini.ReadInteger(S, QStringLiteral("TOP"), 0), Ini.ReadInteger(S, QStringLiteral("ICONINDEX"), 53));
    Klasorler << S;
  }
  // 2. Commands, unless they sit in a folder that exists; unknown names are skipped.
  TComponent *Sahibi = Sahip();
  for (int I = 0; I < Sections.Count(); ++I) {
    const QString S = Sections[I];
    if (S.contains(QStringLiteral("FOLDER_")))
      continue;
    // A line reads command=folder. If the folder has no section in this file, the command gets its
    // icon on the desktop instead of disappearing.
    const int K = FFolderItemList->IndexOfName(S);
    if (K >= 0 && Klasorler.contains(FFolderItemList->ValueFromIndex(K)))
      continue;
    // The cast also yields null when a component of that name is not a menu item.
    auto *M = Sahibi ? dynamic_cast<TMenuItem *>(Sahibi->FindComponent(S)) : nullptr;
    if (M)
      AddShortCut(M, Ini.ReadInteger(S, QStringLiteral("LEFT"), 0), Ini.ReadInteger(S, QStringLiteral("TOP"), 0),
                  itMenuItem);
  }
}

void TDKAnaMenuDesktop2::LoadSettings() {
  if (FSettingsFileName.isEmpty() || !QFile::exists(FSettingsFileName))
    return;
  TStringList L;
  L.LoadFromFile(FSettingsFileName);
  bool Ok = false;
  const int Size = L.Values(QStringLiteral("SIZE")).toInt(&Ok);
  // A missing or non-numeric entry keeps the current value. A valid size is limited to 70..140 and
  // used for both width and height, so icons are square.
  if (Ok)
    FItem_Width = FItem_Height = std::clamp(Size, 70, 140);
  const int Font = L.Values(QStringLiteral("FONT_SIZE")).toInt(&Ok);
  if (Ok && Font > 0)
    FontSize = Font;
  const qlonglong Renk = L.Values(QStringLiteral("FONT_COLOR")).toLongLong(&Ok);
  // Red is in the low byte: 33023 is 128 * 256 + 255, so red 255, green 128, blue 0. SaveSetting
  // packs it the same way.
  if (Ok)
    FontColor = QColor(int(Renk & 0xFF), int((Renk >> 8) & 0xFF), int((Renk >> 16) & 0xFF)); // Windows order
  RefreshSize();
}

void TDKAnaMenuDesktop2::SaveSetting() {
  if (FSettingsFileName.isEmpty())
    return;
  TStringList L;
  // Reads the existing file first so that entries other than these three are preserved.
  if (QFile::exists(FSettingsFileName))
    L.LoadFromFile(FSettingsFileName);
  L.SetValues(QStringLiteral("SIZE"), QString::number(FItem_Width));
  L.SetValues(QStringLiteral("FONT_SIZE"), QString::number(FontSize));
  L.SetValues(QStringLiteral("FONT_COLOR"),
             QString::number(FontColor.red() | (FontColor.green() << 8) | (FontColor.blue() << 16)));
  L.SaveToFile(FSettingsFileName);
}

// Changes sizes only; icons already placed keep their positions.
void TDKAnaMenuDesktop2::RefreshSize() {
  for (const QPointer<TDKAnaMenuDesktopItem> &I : FItemList)
    if (I)
      I->resize(FItem_Width, FItem_Height);
}

void TDKAnaMenuDesktop2::Calistir(TDKAnaMenuDesktopItem *AItem) {
  // Posted: the command runs after the key or mouse handling, and only while visible.
  QPointer<TMenuItem> M = AItem ? AItem->MenuItem() : nullptr;
  if (!M)
    return;
  // The guarded pointer is tested again inside, as the command may be deleted or hidden before the
  // event loop gets there. With this as context the call is dropped if the desktop goes first.
  QTimer::singleShot(0, this, [M] {
    if (M && M->Visible() && M->OnClick)
      M->OnClick(M.data());
  });
}

void TDKAnaMenuDesktop2::ItemKey(TDKAnaMenuDesktopItem *AItem, QKeyEvent *AEvent) {
  const int Key = AEvent->key();
  if (Key == Qt::Key_Delete) {
    DeleteShortCut(AItem, true);
    return;
  }
  if (Key == Qt::Key_Left || Key == Qt::Key_Right || Key == Qt::Key_Up || Key == Qt::Key_Down) {
    TDKAnaMenuDesktopItem *Secilen = nullptr;
    int Uzaklik = 0;
    for (const QPointer<TDKAnaMenuDesktopItem> &I : FItemList) {
      if (!I || I == AItem || !I->isVisible())
        continue;
      // Only the axis of the key is compared, so an icon far off to the side still qualifies; the
      // distance decides among them.
      const bool Yon = (Key == Qt::Key_Down && I->y() > AItem->y()) || (Key == Qt::Key_Up && I->y() < AItem->y()) ||
                       (Key == Qt::Key_Right && I->x() > AItem->x()) || (Key == Qt::Key_Left && I->x() < AItem->x());
      if (!Yon)
        continue;
      // Half the sum of both offsets. From (20, 20) with Right, (116, 20) scores 48 and (116, 116)
      // scores 96, so the one in the same row wins.
      const int D = (std::abs(I->y() - AItem->y()) + std::abs(I->x() - AItem->x())) / 2;
      if (!Secilen || D < Uzaklik || Uzaklik == 0) {
        Secilen = I;
        Uzaklik = D;
      }
    }
    if (Secilen)
      Secilen->setFocus(Qt::OtherFocusReason);
    return;
  }
  if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
    Calistir(AItem);
    return;
  }
  const QString T = AEvent->text();
  // Backspace is tested before the text because its character is not printable.
  if (Key == Qt::Key_Backspace)
    YaziAra(QChar(8));
  else if (!T.isEmpty() && T[0].isPrint())
    YaziAra(T[0]);
}

// Lets type-ahead work while the panel itself has the focus; other keys go on to the base class.
void TDKAnaMenuDesktop2::keyPressEvent(QKeyEvent *AEvent) {
  const QString T = AEvent->text();
  if (AEvent->key() == Qt::Key_Backspace)
    YaziAra(QChar(8));
  else if (!T.isEmpty() && T[0].isPrint())
    YaziAra(T[0]);
  else
    TPanel::keyPressEvent(AEvent);
}

void TDKAnaMenuDesktop2::YaziAra(QChar AKey) {
  FYazi.Tus(AKey, Saat());
  QStringList Captions;
  QList<bool> Visible;
  for (const QPointer<TDKAnaMenuDesktopItem> &I : FItemList) {
    // Deleted icons still add an empty, invisible entry, so the index found matches FItemList and
    // never points at a null icon.
    Captions << (I ? I->Caption : QString());
    Visible << (I && I->isVisible());
  }
  const int Bulunan = YaziIleBul(Captions, Visible, FYazi.Filter);
  if (Bulunan >= 0)
    FItemList[Bulunan]->setFocus(Qt::OtherFocusReason);
}

// Drag and drop --------------------------------------------------------------------------------

QMimeData *TDKAnaMenuDesktop2::IconVerisi(TDKAnaMenuDesktopItem *AItem, const QPoint &ADragPoint) const {
  auto *D = new QMimeData;
  // The payload is list index and grip point, such as "3;12;40". The index holds only while
  // FItemList is unchanged, that is, for the length of the drag.
  D->setData(QString::fromLatin1(IconMime), QStringLiteral("%1;%2;%3")
                                                .arg(FItemList.indexOf(AItem))
                                                .arg(ADragPoint.x())
                                                .arg(ADragPoint.y())
                                                .toLatin1());
  return D;
}

// Decides on, and with AApply performs, a drop at a point in desktop coordinates. ATarget is the
// icon under the pointer, or null for the bare desktop. Two formats are handled: a command's name
// dragged out of a folder, and an icon of this desktop.
bool TDKAnaMenuDesktop2::Birak(const QMimeData *AData, const QPoint &ADesktopPoint, TDKAnaMenuDesktopItem *ATarget,
                               bool AApply) {
  if (!AData)
    return false;
  TK_DkAnaMenuDeskGenel2F *G = K_DkAnaMenuDeskGenel2F;
  // A folder entry: always accepted; it becomes an icon or moves into another folder.
  if (AData->hasFormat(QString::fromLatin1(KlasorMime))) {
    const QString Ad = QString::fromUtf8(AData->data(QString::fromLatin1(KlasorMime)));
    if (!AApply)
      return true;
    TComponent *Sahibi = Sahip();
    auto *M = Sahibi ? dynamic_cast<TMenuItem *>(Sahibi->FindComponent(Ad)) : nullptr;
    if (!M)
      return false;
    // The old membership is removed first, so the command is not listed under two folders.
    const int Satir = FFolderItemList->IndexOfName(Ad);
    if (Satir >= 0)
      FFolderItemList->Delete(Satir);
    // Takes the entry out of the open folder's list as well. takeItem hands over ownership, hence
    // the delete; going backwards keeps the remaining rows valid.
    for (int I = G->EasyListview1->count() - 1; I >= 0; --I)
      if (G->EasyListview1->item(I)->data(Qt::UserRole).toString() == Ad)
        delete G->EasyListview1->takeItem(I);
    // Centres the icon on the drop point: for width 90, 45 pixels are subtracted before snapping.
    if (!ATarget)
      AddShortCut(M, ADesktopPoint.x() - YuvarlaCift(FItem_Width / 2.0), ADesktopPoint.y() - YuvarlaCift(FItem_Height / 2.0),
                  itMenuItem);
    else if (ATarget->ItemType() == itFolder)
      FFolderItemList->Add(Ad + QLatin1Char('=') + ATarget->MenuItem()->Name());
    else {
      // Place and name are copied now because the target icon is deleted further down.
      const QPoint Yer = ATarget->pos();
      const QString Hedef = ATarget->MenuItem()->Name();
      G->DkPopup1->ClosePopup();
      TDKAnaMenuDesktopItem *K = KlasorOlustur(QString(), Tr(QStringLiteral("Yeni Grup")), Yer.x(), Yer.y(), 53);
      FFolderItemList->Add(Ad + QLatin1Char('=') + K->MenuItem()->Name());
      FFolderItemList->Add(Hedef + QLatin1Char('=') + K->MenuItem()->Name());
      DeleteShortCut(ATarget, false);
      // The new folder must be set as PopupItem before KlasorSeceneklerClick is called.
      G->PopupItem = K;
      K->setFocus(Qt::OtherFocusReason);
      G->KlasorSeceneklerClick();
    }
    return true;
  }
  if (!AData->hasFormat(QString::fromLatin1(IconMime)))
    return false;
  const QList<QByteArray> P = AData->data(QString::fromLatin1(IconMime)).split(';');
  if (P.size() != 3)
    return false;
  // value() returns a null entry for an index out of range, so a stale index is refused below.
  TDKAnaMenuDesktopItem *Item = FItemList.value(P[0].toInt());
  const QPoint DragPoint(P[1].toInt(), P[2].toInt());
  if (!Item)
    return false;
  // Over the desktop or over the icon itself: the place test; over another icon: grouping.
  if (!ATarget || ATarget == Item) {
    // Subtracting the grip point gives the icon's corner: pointer (300, 200) and grip (10, 15)
    // give (290, 185). This unsnapped place is what gets tested.
    const QRect Yeni(ADesktopPoint - DragPoint, Item->size());
    QList<QRect> Diger;
    for (const QPointer<TDKAnaMenuDesktopItem> &I : FItemList)
      if (I && I != Item && I->isVisible())
        Diger << I->geometry();
    if (!YerUygun(Yeni, rect(), Diger, true))
      return false;
    if (AApply)
      Yerlestir(Item, Yeni.left(), Yeni.top());
    return true;
  }
  // The test comes before the target's type is looked at, so a folder over a command is refused as
  // well.
  if (Item->ItemType() == itFolder)
    return false; // a folder is never put into another
  if (!AApply)
    return true;
  const QString Surukle = Item->MenuItem()->Name();
  if (ATarget->ItemType() == itFolder) {
    // The name was read beforehand, since the icon is deleted next. Deleting a command's icon
    // leaves folder lines alone, so the new line survives.
    FFolderItemList->Add(Surukle + QLatin1Char('=') + ATarget->MenuItem()->Name());
    DeleteShortCut(Item, false);
    ATarget->setFocus(Qt::OtherFocusReason);
    return true;
  }
  // Two commands make a new folder at the target's place, holding both.
  const QPoint Yer = ATarget->pos();
  const QString Hedef = ATarget->MenuItem()->Name();
  TDKAnaMenuDesktopItem *K = KlasorOlustur(QString(), Tr(QStringLiteral("Yeni Grup")), Yer.x(), Yer.y(), 53);
  FFolderItemList->Add(Hedef + QLatin1Char('=') + K->MenuItem()->Name());
  DeleteShortCut(ATarget, false);
  FFolderItemList->Add(Surukle + QLatin1Char('=') + K->MenuItem()->Name());
  DeleteShortCut(Item, false);
  G->DkPopup1->ClosePopup();
  G->PopupItem = K;
  K->setFocus(Qt::OtherFocusReason);
  G->KlasorSeceneklerClick();
  return true;
}

void TDKAnaMenuDesktop2::dragEnterEvent(QDragEnterEvent *AEvent) {
  if (Birak(AEvent->mimeData(), AEvent->position().toPoint(), nullptr, false))
    AEvent->acceptProposedAction();
  else
    AEvent->ignore();
}

void TDKAnaMenuDesktop2::dragMoveEvent(QDragMoveEvent *AEvent) {
  if (Birak(AEvent->mimeData(), AEvent->position().toPoint(), nullptr, false))
    AEvent->acceptProposedAction();
  else
    AEvent->ignore();
}

// Tests again before applying, since the position of the drop decides whether it fits.
void TDKAnaMenuDesktop2::dropEvent(QDropEvent *AEvent) {
  const QPoint P = AEvent->position().toPoint();
  if (!Birak(AEvent->mimeData(), P, nullptr, false))
    return AEvent->ignore();
  AEvent->acceptProposedAction();
  Birak(AEvent->mimeData(), P, nullptr, true);
  update();
}

// Not a pure getter: with a matching skin manager it also replaces FontColor, which the icons use
// for their captions. With another manager, or none, the colour stays.
QFont TDKAnaMenuDesktop2::GetSkinFont() {
  if (auto *S = dynamic_cast<TsSkinManagerDK *>(DefaultManager()))
    FontColor = S->GetSkinFont(QStringLiteral("PANEL"), FontColor);
  QFont F = font();
  F.setPointSize(FontSize);
  return F;
}

namespace DKAnaMenuDesktop2U {

// Copies the main menu with all its submenus into the start menu. The copies belong to AStartMenu
// and show the state at the time of the call; later changes to the originals do not reach them.
void CreateStartMenu(TMainMenu *AMainMenu, TPopupMenu *AStartMenu) {
  if (!AMainMenu || !AStartMenu)
    return;
  // A std::function is needed because the lambda calls itself for each submenu.
  std::function<void(TMenuItem *, TMenuItem *)> Kopyala = [&](TMenuItem *AKaynak, TMenuItem *AHedef) {
    for (int I = 0; I < AKaynak->Count(); ++I) {
      TMenuItem *K = AKaynak->Items(I);
      auto *M = new TMenuItem(AStartMenu);
      // The added S keeps a copy's name apart from the original's; unnamed items stay unnamed.
      if (!K->Name().isEmpty())
        M->SetName(K->Name() + QLatin1Char('S'));
      // The copy shares the handler, so it runs the same command as the original.
      M->OnClick = K->OnClick;
      M->SetCaption(K->Caption());
      M->SetChecked(K->Checked());
      M->SetHint(K->Hint());
      M->SetImageIndex(K->ImageIndex());
      M->SetShortCut(K->ShortCut());
      AHedef->Add(M);
      Kopyala(K, M);
    }
  };
  Kopyala(AMainMenu->Items(), AStartMenu->Items());
}

QString GetTanim() {
  return QStringLiteral("Ana menü komutlarını masaüstünde simge olarak gösterir; simgeler sürüklenip "
                        "bırakılır, çift tık veya Enter ile çalıştırılır.");
}

} // namespace DKAnaMenuDesktop2U
