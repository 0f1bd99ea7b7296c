#pragma once
// Panels, radio groups and images.
#include "platform/rtl/Classes.h"
#include "platform/ui/StdCtrls.h"

#include <QColor>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QList>
#include <QPixmap>
#include <QStackedWidget>

#include <memory>

enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
enum TBorderStyle { bsNoneBorder, bsSingleBorder };

// A container with an optional caption drawn in its middle and Delphi's bevels.
class TPanel : public QFrame, public TControl {
  Q_OBJECT
  VCL_CONTROL_PROPERTIES
  Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
  Q_PROPERTY(int BevelOuter READ BevelOuterInt WRITE SetBevelOuterInt)
  Q_PROPERTY(int BevelInner READ BevelInnerInt WRITE SetBevelInnerInt)
  Q_PROPERTY(QColor Color READ Color WRITE SetColor)
  Q_PROPERTY(QString SkinSection READ SkinSection WRITE SetSkinSection)
public:
  explicit TPanel(TComponent *AOwner = nullptr);
  QString ClassName() const override { return QStringLiteral("TPanel"); }
  QString Caption() const { return FCaption; }
  void SetCaption(const QString &AValue);
  TBevelCut BevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TBevelCut AValue);
  TBevelCut BevelInner() const { return FBevelInner; }
  void SetBevelInner(TBevelCut AValue);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle AValue);
  QColor Color() const;
  void SetColor(const QColor &AValue);
  void SetAlignment(TAlignment AValue);
  bool ParentBackground() const { return !autoFillBackground(); }
  void SetParentBackground(bool AValue) { setAutoFillBackground(!AValue); }
  // The section of the skin the skin manager paints the panel with ("" for the default).
  QString SkinSection() const { return FSkinSection; }
  void SetSkinSection(const QString &AValue);

protected:
  void paintEvent(QPaintEvent *AEvent) override;

private:
  int BevelOuterInt() const { return FBevelOuter; }
  void SetBevelOuterInt(int A) { SetBevelOuter(static_cast<TBevelCut>(A)); }
  int BevelInnerInt() const { return FBevelInner; }
  void SetBevelInnerInt(int A) { SetBevelInner(static_cast<TBevelCut>(A)); }
  void UpdateFrame();
  QString FCaption;
  TBevelCut FBevelOuter = bvRaised;
  TBevelCut FBevelInner = bvNone;
  TBorderStyle FBorderStyle = bsNoneBorder;
  TAlignment FAlignment = taCenter;
  QString FSkinSection;
};

// A group of radio buttons made from Items; ItemIndex is the checked one (-1: none).
class TRadioGroup : public QGroupBox, public TControl {
  Q_OBJECT
  VCL_CONTROL_PROPERTIES
  Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
  Q_PROPERTY(int ItemIndex READ ItemIndex WRITE SetItemIndex)
  Q_PROPERTY(int Columns READ Columns WRITE SetColumns)
  Q_PROPERTY(QStringList Items READ ItemsList WRITE SetItemsList)
public:
  explicit TRadioGroup(TComponent *AOwner = nullptr);
  ~TRadioGroup() override;
  QString ClassName() const override { return QStringLiteral("TRadioGroup"); }
  QString Caption() const { return title(); }
  void SetCaption(const QString &AValue) { setTitle(AValue); }
  TStringList &Items() { return FItems; }
  int ItemIndex() const { return FItemIndex; }
  void SetItemIndex(int AValue);
  int Columns() const { return FColumns; }
  void SetColumns(int AValue);
  // The radio button of a line.
  QRadioButton *Buttons(int AIndex) const { return FButtons.value(AIndex); }
  QStringList ItemsList() const { return FItems.ToStringList(); }
  void SetItemsList(const QStringList &AItems);
  // On: the parent's background shows through (the group paints none of its own).
  bool ParentBackground() const { return !autoFillBackground(); }
  void SetParentBackground(bool AValue) { setAutoFillBackground(!AValue); }
  TNotifyEvent OnClick;

protected:
  void resizeEvent(QResizeEvent *AEvent) override;
  // Asked before the user's choice takes effect (false keeps the checked item).
  virtual bool CanModify() { return true; }
  // The user checked another item (fires OnClick).
  virtual void Click();

private:
  void BuildButtons();
  void ArrangeButtons();
  TStringList FItems;
  QList<QRadioButton *> FButtons;
  int FItemIndex = -1;
  int FColumns = 1;
  bool FUpdating = false;
};

class TImage : public QLabel, public TControl {
  Q_OBJECT
  VCL_CONTROL_PROPERTIES
  Q_PROPERTY(bool Stretch READ Stretch WRITE SetStretch)
public:
  explicit TImage(TComponent *AOwner = nullptr);
  QString ClassName() const override { return QStringLiteral("TImage"); }
  QPixmap Picture() const { return FPicture; }
  void SetPicture(const QPixmap &APicture);
  bool Stretch() const { return hasScaledContents(); }
  void SetStretch(bool AValue) { setScaledContents(AValue); }
  void SetCenter(bool AValue) { setAlignment(AValue ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop); }

private:
  QPixmap FPicture;
};

// A bar between aligned controls: dragging it resizes the control aligned on the same side
// just before it (never below MinSize), then the parent lays out again.
class TSplitter : public QWidget, public TControl {
  Q_OBJECT
  VCL_CONTROL_PROPERTIES
  Q_PROPERTY(int MinSize READ MinSize WRITE SetMinSize)
public:
  // Aligned left and 3 pixels wide, as Delphi's.
  explicit TSplitter(TComponent *AOwner = nullptr);
  QString ClassName() const override { return QStringLiteral("TSplitter"); }
  int MinSize() const { return FMinSize; }
  void SetMinSize(int AValue) { FMinSize = AValue; }
  // The control the splitter resizes (nullptr when none touches it).
  TControl *ResizedControl() const;
  TNotifyEvent OnMoved;

protected:
  void mousePressEvent(QMouseEvent *AEvent) override;
  void mouseMoveEvent(QMouseEvent *AEvent) override;
  void mouseReleaseEvent(QMouseEvent *AEvent) override;

private:
  int FMinSize = 30;
  QPoint FDownPos;
  int FDownSize = -1;
  TControl *FTarget = nullptr;
};

// A page of a notebook: a container with a caption (its line in the notebook's Pages).
class TPage : public QWidget, public TControl {
  Q_OBJECT
  VCL_CONTROL_PROPERTIES
  Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
public:
  explicit TPage(TComponent *AOwner = nullptr);
  QString ClassName() const override { return QStringLiteral("TPage"); }
  QString Caption() const { return FCaption; }
  void SetCaption(const QString &AValue) { FCaption = AValue; }

private:
  QString FCaption;
};

// Pages lying on each other, one of them shown (PageIndex, or ActivePage by its caption).
// Pages lists the captions with the pages as objects: a line added adds a page, a line
// deleted deletes its page. A new notebook has one page, "Default".
class TNotebook : public QStackedWidget, public TControl {
  Q_OBJECT
  VCL_CONTROL_PROPERTIES
  Q_PROPERTY(int PageIndex READ PageIndex WRITE SetPageIndex)
  Q_PROPERTY(QString ActivePage READ ActivePage WRITE SetActivePage)
public:
  explicit TNotebook(TComponent *AOwner = nullptr);
  ~TNotebook() override;
  QString ClassName() const override { return QStringLiteral("TNotebook"); }
  TStrings *Pages() const { return FPages.get(); }
  int PageIndex() const { return currentIndex(); }
  void SetPageIndex(int AValue);
  // The caption of the page shown; setting a caption no page has changes nothing.
  QString ActivePage() const;
  void SetActivePage(const QString &AValue);
  TNotifyEvent OnPageChanged;

private:
  std::unique_ptr<TStrings> FPages;
};
