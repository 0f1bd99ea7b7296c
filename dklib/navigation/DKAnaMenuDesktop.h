#pragma once
// TDKAnaMenuDesktop: the first-generation desktop menu. Main-menu commands as icons placed
// freely on a panel (no grid, no folders, no settings); a double click or Enter runs the
// command. The icon classes live in namespace DKAnaMenuDesktopU (the second generation has
// classes of the same names).
#include "platform/ui/ExtCtrls.h"

#include <QPointer>
#include <QWidget>

class QMimeData;
class TDkGenelCmp;
class TImageList;
class TMainMenu;
class TMenuItem;
class TDKAnaMenuDesktop;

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
  void dragEnterEvent(QDragEnterEvent *AEvent) override;
  void dragMoveEvent(QDragMoveEvent *AEvent) override;
  void dropEvent(QDropEvent *AEvent) override;

private:
  TDKAnaMenuDesktop *FDesktop;
  QPointer<TMenuItem> FMenuItem;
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

  TDkGenelCmp *DkGenel = nullptr;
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
  // A tools-menu entry runs at once, any other command after the current event, through
  // the core component.
  void Calistir(TItem *AItem);
  QMimeData *IconVerisi(TItem *AItem, const QPoint &ADragPoint) const;
  bool Birak(const QMimeData *AData, const QPoint &ADesktopPoint, TItem *ATarget, bool AApply);

protected:
  void dragEnterEvent(QDragEnterEvent *AEvent) override;
  void dragMoveEvent(QDragMoveEvent *AEvent) override;
  void dropEvent(QDropEvent *AEvent) override;

private:
  TComponent *Sahip() const;
  QList<QPointer<TItem>> FItemList;
  QString FFileName;
};
