#pragma once
// The speed bar: buttons in sections (one speed item per button), laid out freely on a bar
// of its own, with a customisation window that shows and hides the items, and a layout that
// its placement storage keeps.
//
// The buttons stand on a grid of the button size from the offsets. While dragging is
// allowed, a button dragged with the mouse moves to the grid place where it is let go (a
// button standing there takes its old place); an item dragged out of the customisation
// window onto the bar is put on it where it is let go, unless another button stands there.
// A move on the bar ends with the customise notification, as a customisation does.
//
// TDkSpeedBar follows the program's skin: it hides the bar's own buttons and puts skinned
// buttons (skin section "BUTTON") with the same picture, caption, hint, cursor, click
// handler, visibility and bounds in their place. Before the layout is customised or saved
// the bar's own buttons come back, so that the customisation and the storage work on the
// real items; afterwards the skinned buttons are built again.
#include "platform/ui/ExtCtrls.h"

#include <QList>
#include <QPointer>

class TImageList;
class TJvFormStorage;
class TJvSpeedBar;
class TSpeedButton;

// One button of the bar.
class TJvSpeedItem : public QObject, public TComponent {
  Q_OBJECT
public:
  explicit TJvSpeedItem(TComponent *AOwner = nullptr);
  ~TJvSpeedItem() override;
  QString ClassName() const override { return QStringLiteral("TJvSpeedItem"); }

  QString Caption;    // the item's name in the customisation window
  QString BtnCaption; // the text on the button
  QString Hint;
  int ImageIndex = -1;
  TCursor Cursor = crDefault;
  TNotifyEvent OnClick;
  bool Visible() const { return FVisible; }
  void SetVisible(bool AValue);
  int Left() const;
  int Top() const;
  void SetPosition(int ALeft, int ATop);
  // The bar's own button of the item.
  TSpeedButton *Button() const { return FButton; }
  TJvSpeedBar *SpeedBar() const { return FBar; }

private:
  friend class TJvSpeedBar;
  TJvSpeedBar *FBar = nullptr;
  TSpeedButton *FButton = nullptr;
  bool FVisible = false;
};

struct TJvSpeedBarSection {
  QString Caption;
  QList<TJvSpeedItem *> Items;
};

class TJvSpeedBar : public TPanel {
  Q_OBJECT
public:
  explicit TJvSpeedBar(TComponent *AOwner = nullptr);
  ~TJvSpeedBar() override;
  QString ClassName() const override { return QStringLiteral("TJvSpeedBar"); }

  int BtnWidth = 60, BtnHeight = 55, BtnOffsetHorz = 4, BtnOffsetVert = 4;
  TImageList *Images() const { return FImages; }
  void SetImages(TImageList *AValue);

  int SectionCount() const { return int(FSections.size()); }
  TJvSpeedBarSection *Sections(int AIndex) const { return FSections.at(AIndex); }
  int AddSection(const QString &ACaption);
  // The item joins the section (the bar owns it from then on), hidden.
  void AddItem(int ASection, TJvSpeedItem *AItem);
  void RemoveAllSections();
  TJvSpeedItem *FindItem(const QString &AName) const;
  QList<TJvSpeedItem *> AllItems() const;

  // The storage that keeps the layout (path "<form path>\<bar name>"); the layout is written
  // while it saves and read when it restores.
  TJvFormStorage *Storage() const { return FStorage; }
  void SetStorage(TJvFormStorage *AValue);
  void SaveLayout();
  void RestoreLayout();
  // True when the storage holds a layout of the bar.
  bool LayoutStored() const;

  // The customisation window (modal); afterwards the customise notification.
  void Customize(int AHelpCtx);
  TNotifyEvent OnCustomize;
  // True while the customisation window is open.
  bool Customizing() const { return FCustomizing; }

  // Buttons may be dragged to other places (the bar's drag option).
  bool AllowDrag = true;
  // The grid place for a button whose top left would stand at ATopLeft (bar coordinates),
  // kept inside the bar.
  QPoint GridPlace(QPoint ATopLeft) const;
  // The visible item standing at the grid place APlace, other than AExcept; nullptr when free.
  TJvSpeedItem *ItemAt(QPoint APlace, const TJvSpeedItem *AExcept = nullptr) const;

protected:
  // Fires OnCustomize.
  virtual void Customized();
  // The item a button of the bar stands for (its own button; the skinned bar adds its own).
  virtual TJvSpeedItem *ItemOfButton(QObject *AButton) const;
  // An item's place changed (the skinned bar moves its skinned button with it).
  virtual void ItemMoved(TJvSpeedItem *) {}
  void mouseDoubleClickEvent(QMouseEvent *AEvent) override;
  bool eventFilter(QObject *AObject, QEvent *AEvent) override;

public:
  TNotifyEvent OnDblClick;

private:
  QString LayoutPath() const;
  void DragEnd(QMouseEvent *AEvent);
  QList<TJvSpeedBarSection *> FSections;
  bool FCustomizing = false;
  // The button being dragged on the bar.
  QPointer<TSpeedButton> FDragButton;
  QPointer<TJvSpeedItem> FDragItem;
  QPoint FDragStart, FDragGrab, FDragFrom;
  bool FDragging = false;
  TComponentRef<TImageList> FImages{this};
  TComponentRef<TJvFormStorage> FStorage{this};
};

class TDkSpeedBar : public TJvSpeedBar {
  Q_OBJECT
public:
  explicit TDkSpeedBar(TComponent *AOwner = nullptr);
  ~TDkSpeedBar() override;
  QString ClassName() const override { return QStringLiteral("TDkSpeedBar"); }

  // The skinned buttons, one per item, built by InitSkinComponents.
  QList<TSpeedButton *> SkinComponents;
  // The items that were visible when the skinned buttons were built.
  QList<TJvSpeedItem *> OriginalSpeedItems;
  bool SkinComponentsInstalled = false;

  void InitSkinComponents();
  void RestoreOriginal();
  void Customize2();
  void ImageListChange();

protected:
  void Loaded() override;
  void Customized() override;
  TJvSpeedItem *ItemOfButton(QObject *AButton) const override;
  void ItemMoved(TJvSpeedItem *AItem) override;

private:
  // Puts the bar in its storage's way: its own handlers before and after a save, the
  // previous ones called after them.
  void StorageHook();
  TNotifyEvent FBeforeSavePlacement, FAfterSavePlacement;
};
