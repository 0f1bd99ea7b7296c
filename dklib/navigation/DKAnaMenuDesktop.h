#pragma once
// TDKAnaMenuDesktop: the first-generation desktop menu. Main-menu commands as icons placed
// freely on a panel (no grid, no folders, no settings); a double click or Enter runs the
// command. The icon classes live in namespace DKAnaMenuDesktopU (the second generation has
// classes of the same names).
#include "dklib/navigation/DKAnaMenuDesktop2.h"
#include "platform/ui/ExtCtrls.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>

class QMimeData;
class TDkGenelCmp;
class TImageList;
class TMainMenu;
class TMenuItem;
class TDKAnaMenuDesktop;
class TK_DkAnaMenuDeskGenelF;

namespace DKAnaMenuDesktopU {

class TDKAnaMenuDesktopItem : public QWidget {
  Q_OBJECT
public:
  TDKAnaMenuDesktopItem(TDKAnaMenuDesktop *ADesktop, TMenuItem *AMenuItem);
  TMenuItem *MenuItem() const { return FMenuItem; }
  QString Caption;
  // Width from the desktop's item width, widened only for a word wider than it; the height
  // follows the caption wrapped at words.
  void Boyutlandir();

protected:
  void paintEvent(QPaintEvent *AEvent) override;
  void keyPressEvent(QKeyEvent *AEvent) override;
  void mouseDoubleClickEvent(QMouseEvent *AEvent) override;
  void mousePressEvent(QMouseEvent *AEvent) override;
  void mouseMoveEvent(QMouseEvent *AEvent) override;
  void mouseReleaseEvent(QMouseEvent *AEvent) override;
  void contextMenuEvent(QContextMenuEvent *AEvent) override;
  void focusInEvent(QFocusEvent *AEvent) override;
  void focusOutEvent(QFocusEvent *AEvent) override;
  void dragEnterEvent(QDragEnterEvent *AEvent) override;
  void dragMoveEvent(QDragMoveEvent *AEvent) override;
  void dropEvent(QDropEvent *AEvent) override;

private:
  TDKAnaMenuDesktop *FDesktop;
  QPointer<TMenuItem> FMenuItem;
  bool LeftButtonDown = false;
  QPoint GPoint;
};

} // namespace DKAnaMenuDesktopU

class TDKAnaMenuDesktop : public TPanel {
  Q_OBJECT
public:
  explicit TDKAnaMenuDesktop(TComponent *AOwner = nullptr);
  ~TDKAnaMenuDesktop() override;
  QString ClassName() const override { return QStringLiteral("TDKAnaMenuDesktop"); }

  using TItem = DKAnaMenuDesktopU::TDKAnaMenuDesktopItem;
  static constexpr const char *IconMime = "application/x-dkanamenu1-icon";

  // The companion form: the popup menu and the "Yeni Kısayol" panel.
  TK_DkAnaMenuDeskGenelF *K_DkAnaMenuDeskGenelF = nullptr;
  // The core component: translation, questions, posting; setting it translates the companion
  // form.
  TDkGenelCmp *DkGenel() const { return FDkGenel; }
  void SetDkGenel(TDkGenelCmp *AValue);
  TImageList *Dk_ImageList = nullptr;
  TMainMenu *Dk_MainMenu = nullptr;
  TComponent *KomutSahibi = nullptr; // the main menu's owner when none
  int FItemWidth = 75;
  // The desktop file (system code page); setting it frees the icons and loads the file.
  void SetDk_FileName(const QString &AValue);
  QString Dk_FileName() const { return FFileName; }

  // Only a visible command with a click handler gets an icon, at the point, kept inside.
  void AddShortCut(TMenuItem *AMenuItem, int ALeft, int ATop);
  // Always asks "Kısayol silinsin mi?".
  void DeleteShortCut(TItem *AItem);
  void SaveToFile();
  void LoadFromFile();
  int ItemCount() const { return FItemList.size(); }
  TItem *Item(int AIndex) const { return FItemList.value(AIndex); }
  TItem *FindItem(const QString &AName) const;
  // The icon that has the focus, or none.
  TItem *SelectedItem() const;
  // Background picture (scaled once, smoothly); stretched or proportional on black.
  TDesktopScaleMode ScaleMode = smStrect;
  void SetDk_MenuImage(const QImage &AImage);
  // The keys of a focused icon: Delete, Enter, the arrows (nearest icon that way) and
  // type-to-find.
  void ItemKey(TItem *AItem, QKeyEvent *AEvent);
  void CreateStartMenu(TMainMenu *AMainMenu, TPopupMenu *AStartMenu) const {
    DKAnaMenuDesktop2U::CreateStartMenu(AMainMenu, AStartMenu);
  }
  QString GetTanim() const { return DKAnaMenuDesktop2U::GetTanim(); }
  QString About() const { return QString::fromLatin1(DKAnaMenuDesktop2U::About); }
  // The clock of type-to-find, in milliseconds.
  std::function<std::int64_t()> Saat;
  // A tools-menu entry runs at once, any other command after the current event, through
  // the core component.
  void Calistir(TItem *AItem);
  QMimeData *IconVerisi(TItem *AItem, const QPoint &ADragPoint) const;
  bool Birak(const QMimeData *AData, const QPoint &ADesktopPoint, TItem *ATarget, bool AApply);

protected:
  void paintEvent(QPaintEvent *AEvent) override;
  void keyPressEvent(QKeyEvent *AEvent) override;
  void contextMenuEvent(QContextMenuEvent *AEvent) override;
  void dragEnterEvent(QDragEnterEvent *AEvent) override;
  void dragMoveEvent(QDragMoveEvent *AEvent) override;
  void dropEvent(QDropEvent *AEvent) override;

private:
  TComponent *Sahip() const;
  void YaziAra(QChar AKey);
  QList<QPointer<TItem>> FItemList;
  QString FFileName;
  TDkGenelCmp *FDkGenel = nullptr;
  QImage FMenuImage, FBitmap;
  DKAnaMenuDesktop2U::TYaziArama FYazi;
};
