#pragma once
// The desktop of main-menu icons: the arithmetic the desktop and its icons use, kept as
// plain functions so that it is the same for the desktop and for its checks. The grid has
// a margin of 20 pixels; its columns (rows) are round((width - 40) / (icon size + 10)) with
// halves rounded to the even neighbour, and the gap between them spreads the rest evenly.
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace DKAnaMenuDesktop2U {

// Rounding to the nearest integer, halves to the even neighbour.
int YuvarlaCift(double AValue);

// Columns (rows) of a desktop side for an icon side; 0 when the desktop is narrower.
int HucreSayisi(int ADesktop, int AItem);
// The gap between columns (rows): PayWidth, PayHeight; 0 when there is no column.
int Pay(int ADesktop, int AItem);
// A coordinate snapped to the grid: cell = gap + icon side, cell x round(x / cell) + 20,
// never less than 20; without a column every icon stands at 20.
int Yasla(int AValue, int ADesktop, int AItem);
// An icon rectangle kept inside the desktop along the chosen axes: a negative left (top)
// becomes 0, one reaching past the right (bottom) edge is moved back onto it.
QRect SinirIcinde(const QRect &AItem, const QSize &ADesktop, bool ALeft, bool ATop);
// The place test: the new rectangle lies wholly in the client area and, on the icon's own
// desktop, overlaps none of the other icons.
bool YerUygun(const QRect &ANew, const QRect &AClient, const QList<QRect> &AOthers, bool AOwnParent);

// The desktop's upper-case form of type-to-find: a-z to A-Z, i and İ to İ, ı and I to I,
// ç ö ü ğ ş to Ç Ö Ü Ğ Ş, the apostrophe to the character 0; every other character stays.
QString BuyukHarf(const QString &AText);
// The icon to focus for a search text among the captions (only visible ones take part):
// a positive whole number first looks for a caption beginning with it; then (or else) the
// first caption containing it in the upper-case form. -1 when none.
int YaziIleBul(const QStringList &ACaptions, const QList<bool> &AVisible, const QString &AFilter);

// The text typed so far: a pause of more than 999 ms starts a new one; Backspace deletes
// the last character.
struct TYaziArama {
  QString Filter;
  std::int64_t LastTime = 0;
  bool Started = false;
  void Tus(QChar AKey, std::int64_t ANow);
};

// The background's size: the desktop's in stretch mode; in proportional mode the largest
// size of the picture's proportions that fits (0 by 0 for a desktop or picture of no size).
QSize ArkaPlanBoyutu(const QSize &APicture, const QSize &ADesktop, bool AProportional);

// Caption lines of an icon: the smallest n from 1 for which the icon's width is greater
// than caption width / n + 10 (an icon of 10 pixels or less gives as many lines as the
// caption has pixels, at least 1).
int SatirSayisi(int AItemWidth, int ACaptionWidth);

// A caption's first "&" removed.
QString IsaretKaldir(const QString &ACaption);

} // namespace DKAnaMenuDesktop2U

// ---------------------------------------------------------------------------------------
// The desktop itself: main-menu commands as icons on a background picture, on a grid, with
// folders; runs a command after the key or mouse handling has ended.
#include "platform/ui/ExtCtrls.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class TDKAnaMenuDesktop2;
class TDkGenelCmp;
class TImageList;
class TK_DkAnaMenuDeskGenel2F;
class QMimeData;
class TMainMenu;
class TMenuItem;
class TStringList;

class TPopupMenu;

namespace DKAnaMenuDesktop2U {

// Copies the whole tree of AMainMenu into AStartMenu (after what it holds): each copy is a
// new item owned by the start menu with the source's click handler, caption, checked state,
// hint, picture and shortcut, named after the source with "S" appended.
void CreateStartMenu(TMainMenu *AMainMenu, TPopupMenu *AStartMenu);
// The desktop menus' version and description.
inline constexpr const char *About = "s1.02.01";
QString GetTanim();

} // namespace DKAnaMenuDesktop2U

enum TItemType { itMenuItem, itFolder };
enum TDesktopScaleMode { smStrect, smProportinal };

// An icon: a small widget painted with QPainter. It takes the keyboard focus itself.
class TDKAnaMenuDesktopItem : public QWidget {
  Q_OBJECT
public:
  TDKAnaMenuDesktopItem(TDKAnaMenuDesktop2 *ADesktop, TMenuItem *AMenuItem, TItemType AType);
  TMenuItem *MenuItem() const { return FMenuItem; }
  TItemType ItemType() const { return FItemType; }
  QString Caption;
  int FolderIconIndex = 53;
  bool TasimaIsl = false; // painted as a grey box while captured for a drag
  // The command's visibility when the icon was made.
  bool Gorunur = true;

protected:
  void paintEvent(QPaintEvent *AEvent) override;
  void keyPressEvent(QKeyEvent *AEvent) override;
  void mouseDoubleClickEvent(QMouseEvent *AEvent) override;
  void mousePressEvent(QMouseEvent *AEvent) override;
  void contextMenuEvent(QContextMenuEvent *AEvent) override;
  void mouseMoveEvent(QMouseEvent *AEvent) override;
  void mouseReleaseEvent(QMouseEvent *AEvent) override;
  void dragEnterEvent(QDragEnterEvent *AEvent) override;
  void dragMoveEvent(QDragMoveEvent *AEvent) override;
  void dropEvent(QDropEvent *AEvent) override;
  void focusInEvent(QFocusEvent *AEvent) override;
  void focusOutEvent(QFocusEvent *AEvent) override;

private:
  TDKAnaMenuDesktop2 *FDesktop;
  QPointer<TMenuItem> FMenuItem;
  TItemType FItemType;
  bool LeftButtonDown = false;
  QPoint GPoint;
};

class TDKAnaMenuDesktop2 : public TPanel {
  Q_OBJECT
public:
  explicit TDKAnaMenuDesktop2(TComponent *AOwner = nullptr);
  ~TDKAnaMenuDesktop2() override;
  QString ClassName() const override { return QStringLiteral("TDKAnaMenuDesktop2"); }

  TDkGenelCmp *DkGenel() const { return FDkGenel; }
  // Setting the core component translates the companion form.
  void SetDkGenel(TDkGenelCmp *AValue);
  TImageList *Dk_ImageList() const { return FImageList; }
  void SetDk_ImageList(TImageList *AValue) { FImageList = AValue; }
  TImageList *FolderImages() const { return FFolderImages; }
  void SetFolderImages(TImageList *AValue) { FFolderImages = AValue; }
  TMainMenu *Dk_MainMenu() const { return FMainMenu; }
  void SetDk_MainMenu(TMainMenu *AValue) { FMainMenu = AValue; }
  // The component whose children the desktop file names (the main menu's owner when none).
  TComponent *KomutSahibi = nullptr;
  // Background picture (scaled once, smoothly).
  void SetDk_MenuImage(const QImage &AImage);
  TDesktopScaleMode ScaleMode = smStrect;
  // File base: "<folder>MainMenuDesktop," + suffix; sets the three files and loads them.
  void SetDk_FileName(const QString &ABase);
  QString FileName() const { return FFileName; }
  QString FileNameFolder() const { return FFileNameFolder; }
  QString SettingsFileName() const { return FSettingsFileName; }

  int FItem_Width = 70;
  int FItem_Height = 70;
  std::unique_ptr<TStringList> FFolderItemList; // member=folder
  // The tick clock of type-to-find (milliseconds).
  std::function<std::int64_t()> Saat;

  TDKAnaMenuDesktopItem *AddShortCut(TMenuItem *AMenuItem, int ALeft, int ATop, TItemType AItemType);
  TDKAnaMenuDesktopItem *KlasorOlustur(const QString &AName, const QString &ACaption, int ALeft, int ATop,
                                        int AIconIndex);
  // With ASoruSor asks "Kısayol silinsin mi?"; a folder forgets its members.
  void DeleteShortCut(TDKAnaMenuDesktopItem *AItem, bool ASoruSor);
  void SaveToFile();
  void LoadFromFile();
  void LoadSettings();
  void SaveSetting();
  void RefreshSize();
  void MenuTemizle();
  TDKAnaMenuDesktopItem *FindItem(const QString &AItemName) const;
  int ItemCount() const { return FItemList.size(); }
  TDKAnaMenuDesktopItem *Item(int AIndex) const { return FItemList.value(AIndex); }
  TDKAnaMenuDesktopItem *SelectedItem() const;
  QString GetNewFolderName() const;
  int PayWidth() const { return DKAnaMenuDesktop2U::Pay(width(), FItem_Width); }
  int PayHeight() const { return DKAnaMenuDesktop2U::Pay(height(), FItem_Height); }
  // Snaps an icon to the grid at the point and keeps it inside horizontally.
  void Yerlestir(TDKAnaMenuDesktopItem *AItem, int ALeft, int ATop);
  // Runs the icon's command after the current event has been handled (when still visible).
  void Calistir(TDKAnaMenuDesktopItem *AItem);
  // Keys of a focused icon: Delete, arrows, type-to-find, Enter.
  void ItemKey(TDKAnaMenuDesktopItem *AItem, QKeyEvent *AEvent);
  void YaziAra(QChar AKey);
  QColor FontColor{Qt::white};
  int FontSize = 8;
  // Drag and drop. A dragged icon's data: its position in the icon list and the point inside
  // it where the drag began; a folder entry's: the member's name.
  static constexpr const char *IconMime = "application/x-dkanamenu-icon";
  static constexpr const char *KlasorMime = "application/x-dkanamenu-folder-entry";
  QMimeData *IconVerisi(TDKAnaMenuDesktopItem *AItem, const QPoint &ADragPoint) const;
  // The drop rules; ATarget nullptr is the desktop. AApply false only tests acceptance.
  bool Birak(const QMimeData *AData, const QPoint &ADesktopPoint, TDKAnaMenuDesktopItem *ATarget, bool AApply);
  // The desktop's font and caption colour, the colour taken from the program's skin manager
  // while it is active (section "PANEL").
  QFont GetSkinFont();
  void CreateStartMenu(TMainMenu *AMainMenu, TPopupMenu *AStartMenu) const {
    DKAnaMenuDesktop2U::CreateStartMenu(AMainMenu, AStartMenu);
  }
  QString GetTanim() const { return DKAnaMenuDesktop2U::GetTanim(); }
  QString About() const { return QString::fromLatin1(DKAnaMenuDesktop2U::About); }
  // The component whose children are the commands.
  TComponent *KomutSahibiAl() const { return Sahip(); }
  // The companion form: popup menus, the "Yeni Kısayol" window, folder popups.
  TK_DkAnaMenuDeskGenel2F *K_DkAnaMenuDeskGenel2F = nullptr;

protected:
  void paintEvent(QPaintEvent *AEvent) override;
  void keyPressEvent(QKeyEvent *AEvent) override;
  void contextMenuEvent(QContextMenuEvent *AEvent) override;
  void dragEnterEvent(QDragEnterEvent *AEvent) override;
  void dragMoveEvent(QDragMoveEvent *AEvent) override;
  void dropEvent(QDropEvent *AEvent) override;

private:
  QString Tr(const QString &AText) const;
  TComponent *Sahip() const;
  QList<QPointer<TDKAnaMenuDesktopItem>> FItemList;
  QList<TMenuItem *> FFolders; // folder menu items, owned by the desktop
  TDkGenelCmp *FDkGenel = nullptr;
  TImageList *FImageList = nullptr;
  TImageList *FFolderImages = nullptr;
  TImageList *FKlasorResimleri = nullptr; // the 60 folder pictures of the desktop
  TMainMenu *FMainMenu = nullptr;
  QImage FMenuImage;
  QImage FBitmap;
  QString FFileName, FFileNameFolder, FSettingsFileName;
  DKAnaMenuDesktop2U::TYaziArama FYazi;
  bool FYukleniyor = false;
};
