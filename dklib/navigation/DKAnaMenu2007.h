#pragma once
// The menu page: a scrolling page of large, focusable, numbered main-menu entries with their
// pictures, either the top-level groups of a main menu or the commands under one menu item,
// in two columns (ordinary commands on the left, report commands on the right). The keys move
// between entries, columns and over to a partner page; typing picks entries by number or by
// text; Enter or a click runs the entry's command after the key or mouse handling has ended.
//
// The rules of the rows and of the type-ahead are plain functions, shared by the page and its
// checks.
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace DKAnaMenu2007U {

// Turkish folding of type-ahead: the apostrophe to the character 0, "ı" and "I" to "I",
// "i" and "İ" to "İ", a-z and ç ö ü ğ ş to their capitals; everything else stays.
QChar KarakterBuyut(QChar AChar);
QString MetinBuyut(const QString &AText);

// Where the entries of one page stand: the next top of each column while the page is built.
// A top of 0 means the column has no row yet (its first row is at LabelTop).
struct TSatirYerlesimi {
  int LabelTop = 0;
  int Yukseklik = 20; // entry height
  int RaporTag = 0;
  int MenuTop = 0, RaporTop = 0;
  bool SonSiradan = false; // the last entry made is an ordinary command
  bool MenuVar = false, RaporVar = false; // the column has its first row
  // The top of a new command entry with the menu item's Tag (its column follows from Tag).
  int Komut(long long ATag);
  // The top of a new group entry (Tag = RaporTag: the report column).
  int Grup(long long ATag);
  // A separator tagged 2 after a visible item: a blank row that aligns both columns.
  void BosSatir();
};

// The entry to focus for the typed text: a positive number first looks for the first caption
// beginning with it; then (or else) the first caption containing it, both folded. -1 when none.
int FiltreBul(const QStringList &ACaptions, const QString &AFilter);

// The typed text: after a pause of more than 999 ms it starts anew; Backspace takes back the
// last character.
struct TTusArama {
  QString Filter;
  std::int64_t LastTime = 0;
  void Tus(QChar AKey, std::int64_t ANow);
};

} // namespace DKAnaMenu2007U

// ---------------------------------------------------------------------------------------
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"

#include <QFont>
#include <QPointer>
#include <QWidget>

#include <functional>

class TDKAnaMenu2007;
class TDKAnaMenu2007Item;
class TDkGenelCmp;
class TImageList;
class TMainMenu;
class TMenuItem;

// The zero-width control that takes the keyboard focus on behalf of its entry.
class TDKAnaMenu2007ItemControl : public QWidget {
  Q_OBJECT
public:
  TDKAnaMenu2007ItemControl(QWidget *AParent, TDKAnaMenu2007Item *AGraphicControl);
  TDKAnaMenu2007Item *GraphicControl() const { return FGraphicControl; }

protected:
  void focusInEvent(QFocusEvent *AEvent) override;
  void focusOutEvent(QFocusEvent *AEvent) override;
  void keyPressEvent(QKeyEvent *AEvent) override;
  void wheelEvent(QWheelEvent *AEvent) override;
  bool event(QEvent *AEvent) override;

private:
  TDKAnaMenu2007Item *FGraphicControl;
};

// One entry: paints its line (picture and caption) and runs its menu item.
class TDKAnaMenu2007Item : public QWidget {
  Q_OBJECT
public:
  TDKAnaMenu2007Item(TDKAnaMenu2007 *APage, QWidget *AParent);
  ~TDKAnaMenu2007Item() override;

  TMenuItem *MenuItem() const { return FMenuItem; }
  void SetMenuItem(TMenuItem *AValue);
  bool MenuItemMi() const { return FMenuItemMi; }
  bool Root = false;
  QList<TDKAnaMenu2007Item *> *Liste = nullptr;
  QString Caption;
  int Index() const { return Liste ? int(Liste->indexOf(const_cast<TDKAnaMenu2007Item *>(this))) : -1; }
  int Count() const { return Liste ? int(Liste->size()) : -1; }
  TDKAnaMenu2007ItemControl *FocusControl() const { return FFocusControl; }
  bool Focused() const;
  void SetFocus();
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
  TDKAnaMenu2007 *Page() const { return FPage; }
  // Fires OnClick, then posts the menu item's click handler (sender the menu item).
  virtual void Click();
  TNotifyEvent OnClick;

protected:
  void paintEvent(QPaintEvent *AEvent) override;
  void mousePressEvent(QMouseEvent *AEvent) override;
  void mouseReleaseEvent(QMouseEvent *AEvent) override;
  // The wheel over an entry scrolls the page as over its focus control.
  void wheelEvent(QWheelEvent *AEvent) override;

private:
  TDKAnaMenu2007 *FPage;
  QPointer<TDKAnaMenu2007ItemControl> FFocusControl;
  QPointer<TMenuItem> FMenuItemGuard;
  TMenuItem *FMenuItem = nullptr;
  bool FMenuItemMi = true;
  bool FPressed = false;
};

class TDKAnaMenu2007 : public TScrollBox {
  Q_OBJECT
public:
  explicit TDKAnaMenu2007(TComponent *AOwner = nullptr);
  ~TDKAnaMenu2007() override;
  QString ClassName() const override { return QStringLiteral("TDKAnaMenu2007"); }

  int LabelTop = 0, MenuLeft = 0, RaporLeft = 0, RaporTag = 0;
  // The fonts (with their colours) of ordinary and report entries; the selected font is only
  // kept (drawing does not use it). A change repaints the entries.
  const TFont &MenuFont() const { return FMenuFont; }
  void SetMenuFont(const TFont &AValue);
  const TFont &RaporFont() const { return FRaporFont; }
  void SetRaporFont(const TFont &AValue);
  const TFont &SelectedFont() const { return FSelectedFont; }
  void SetSelectedFont(const TFont &AValue);
  // The background of the focused entry (16711680).
  QColor SelectedColor() const { return FSelectedColor; }
  void SetSelectedColor(const QColor &AValue);
  // The page's section of the skin: under an active skin the entries take its font colour.
  QString SkinSection = QStringLiteral("PANEL_LOW");
  // The page's font; under an active skin with the font colour of the page's section (the
  // skin's general one when it has no such section), unless the skin gives none.
  TFont GetSkinFont() const;
  static QString About() { return QStringLiteral("s1.02.01"); }
  TDkGenelCmp *DkGenel = nullptr;
  // Fired with the entry whenever an entry receives the focus.
  std::function<void(TDKAnaMenu2007Item *)> OnSelectItem;
  TImage *MenuImage = nullptr;
  TDKAnaMenu2007Item *LastItem = nullptr;     // the last group entry that had the focus
  TDKAnaMenu2007Item *LastItemMenu = nullptr; // the last command entry that had the focus
  // The clock of the type-ahead (milliseconds); replaceable for tests.
  std::function<std::int64_t()> Saat;

  // Groups of AMainMenu (AMenuItem nullptr) or the commands under AMenuItem; ATreeView is
  // the partner the Tab key goes to.
  void MenuOlustur(TMainMenu *AMainMenu, TMenuItem *AMenuItem, QWidget *ATreeView);
  void MenuTemizle(bool AVisibleChange);
  int GetItemHeight() const;
  TImageList *ImageList() const { return FImageList; }
  QWidget *TreeView() const { return FTreeView; }
  const QList<TDKAnaMenu2007Item *> &MenuList() const { return FMenuList; }
  const QList<TDKAnaMenu2007Item *> &RaporList() const { return FRaporList; }
  // Every entry in tab order (ordinary column, then report column).
  QList<TDKAnaMenu2007Item *> SiraliListe() const { return FMenuList + FRaporList; }
  QString GetTanim() const;

  // The type-ahead of a key typed on an entry (not Enter).
  void TusBasildi(QChar AKey);
  // Moves the focus for a key on an entry; true when the key was taken.
  bool TusIsle(TDKAnaMenu2007Item *AItem, int AKey);
  void ItemFocused(TDKAnaMenu2007Item *AItem);

private:
  void AnaMenuOlustur(TMainMenu *AMainMenu);
  void AltMenuOlustur(TMenuItem *AMenuItem, int &ASayac);
  TDKAnaMenu2007Item *YeniItem(TMenuItem *AItem, int ATop, const QString &ACaption);
  void OrtakSatirOdakla(TDKAnaMenu2007Item *AItem, bool ARapor);
  void Yenile();
  TFont FMenuFont, FRaporFont, FSelectedFont;
  QColor FSelectedColor{Qt::blue};
  DKAnaMenu2007U::TSatirYerlesimi FYer;
  QList<TDKAnaMenu2007Item *> FMenuList, FRaporList;
  QList<TDKAnaMenu2007Item *> FOlusturma; // every entry in creation order
  TComponentRef<TImageList> FImageList{this};
  QPointer<QWidget> FTreeView;
  DKAnaMenu2007U::TTusArama FArama;
  bool FGrupSayfasi = false;
};
