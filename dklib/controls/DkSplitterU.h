#pragma once
// TDkSplitter: the library's splitter. Its face is a gradient from Dk_ColorA to Dk_ColorB
// with a grip of ten dots in the middle; a double click (or its Action) collapses the
// control beside it to HideMinSize and a second one gives it back the size it had when the
// form was loaded. Dragging works as the platform splitter's.
//
//   auto *S = new TDkSplitter(Form);   // aligned left, 7 pixels wide
//   S->SetParent(Panel);               // after the control it resizes
//   S->SetAction(ToggleAction);        // optional: the action's shortcut toggles too
//   Form->EndLoading();                // finds the neighbour (Loaded)
//
// The neighbour is found once, when the splitter is loaded at run time with Dk_AutoResize:
// the first visible and enabled control of the parent that lies just outside the splitter
// on its resizing side. Its width and height at that moment are the sizes a toggle gives
// back. Removing the action or the neighbour clears the reference.
#include "platform/ui/ExtCtrls.h"

#include <QColor>

class TAction;

class TDkSplitter : public TSplitter {
  Q_OBJECT
  Q_PROPERTY(int HideMinSize READ HideMinSize WRITE SetHideMinSize)
  Q_PROPERTY(QColor Dk_ColorA READ Dk_ColorA WRITE SetDk_ColorA)
  Q_PROPERTY(QColor Dk_ColorB READ Dk_ColorB WRITE SetDk_ColorB)
  Q_PROPERTY(bool Dk_AutoResize READ Dk_AutoResize WRITE SetDk_AutoResize)
  Q_PROPERTY(QString About READ About)
public:
  // Aligned left, 7 pixels wide, MinSize and HideMinSize 1, white to silver, no hints.
  explicit TDkSplitter(TComponent *AOwner = nullptr);
  ~TDkSplitter() override;
  QString ClassName() const override { return QStringLiteral("TDkSplitter"); }

  TAction *Action() const;
  void SetAction(TAction *AValue);
  // The size the neighbour collapses to.
  int HideMinSize() const { return FHideMinSize; }
  void SetHideMinSize(int AValue) { FHideMinSize = AValue; }
  QColor Dk_ColorA() const { return FColorA; }
  void SetDk_ColorA(const QColor &AValue);
  QColor Dk_ColorB() const { return FColorB; }
  void SetDk_ColorB(const QColor &AValue);
  // Finds the neighbour on loading and shows the grip and hand cursors.
  bool Dk_AutoResize() const { return FAutoResize; }
  void SetDk_AutoResize(bool AValue) { FAutoResize = AValue; }
  QString About() const;

  // The control a toggle collapses and restores (nullptr when none was found).
  TControl *ControlNeighbour() const;
  // The neighbour's size when it was found.
  int ControlWidth() const { return FControlWidth; }
  int ControlHeight() const { return FControlHeight; }
  // The grip's first and last pixel along the splitter (y for a vertical bar, x for a
  // horizontal one), as last painted.
  int GripStart() const { return FGripStart; }
  int GripEnd() const { return FGripEnd; }

  // Collapses the neighbour or gives its size back; the form's own double-click handler
  // runs first.
  void Toggle(TObject *Sender);

  // The form's double-click handler. After loading with a neighbour it is Toggle, and the
  // form's handler is kept and called from there.
  TNotifyEvent OnDblClick;

protected:
  void Loaded() override;
  void paintEvent(QPaintEvent *AEvent) override;
  void mousePressEvent(QMouseEvent *AEvent) override;
  void mouseMoveEvent(QMouseEvent *AEvent) override;
  void mouseDoubleClickEvent(QMouseEvent *AEvent) override;

private:
  bool Vertical() const; // a left or right splitter (a bar standing upright)
  void FindNeighbour();
  void UpdateCursor(const QPoint &APos);

  bool FDBState = false;
  int FControlWidth = 0;
  int FControlHeight = 0;
  int FHideMinSize = 1;
  TNotifyEvent FOldDblClick;
  // The action's own execute handler, given back when the splitter lets the action go.
  TNotifyEvent FOldActionExecute;
  bool FActionHooked = false;
  int FGripStart = 0;
  int FGripEnd = 0;
  QColor FColorA;
  QColor FColorB;
  bool FAutoResize = true;
  TComponentRef<TAction> FAction{this};
  TComponentRef<TControl> FControlNeighbour{this};
};
