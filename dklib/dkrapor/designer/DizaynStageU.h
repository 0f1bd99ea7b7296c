#pragma once
// The design surface of the report designer: shows one page of the report (a band page
// with its bands stacked in print order, or a text page in character cells) with the real
// model components, and lets the user select, place, move and resize them.
//
// Selection: a click selects a control, band or the page; Shift adds or removes; a drag on
// a band or the page draws a rubber band (grey, pen 2) that selects the controls it meets.
// Dragging a selected control moves every target, the eight handles of a single target
// resize it, both on the grid. While a toolbox template is armed, a click places a
// copy of it. The clipboard holds the selection as component streams under a private MIME
// type.
#include <QList>
#include <QPointer>
#include <QRect>
#include <QRectF>
#include <QWidget>

#include <functional>

class TComponent;
class TDkrpComponent;

class TDizaynStage : public QWidget {
  Q_OBJECT
public:
  explicit TDizaynStage(QWidget *AParent = nullptr);

  // The MIME type of copied components.
  static QString ClipboardMime();
  // Character cell of text pages, in pixels.
  static constexpr int CharWidth = 8;
  static constexpr int CharHeight = 16;

  // The page shown (nullptr: none).
  TDkrpComponent *Page() const { return FPage; }
  void SetPage(TDkrpComponent *APage);
  // The owner in which names must be unique (the document).
  TComponent *Document = nullptr;

  // The grid of band pages in millimetres (0: none): a drag or a placing puts the edges it
  // moves on its lines, so places and sizes stay whole steps of it. Text pages move by
  // whole character cells.
  double GridMm = 1;
  // Snaps a length in millimetres to the grid.
  double Snap(double AMm) const;
  // The ruler along the band page's top and left edge.
  bool ShowRuler = true;
  // The template a click places (nullptr: selection mode).
  TDkrpComponent *ArmedTemplate = nullptr;

  // --- Selection (targets in selection order).
  const QList<TDkrpComponent *> &Targets() const { return FTargets; }
  void Select(TDkrpComponent *AComponent);
  void AddSelect(TDkrpComponent *AComponent);
  void ClearSelection();
  // Redraws the marks after the targets changed place.
  void UpdateSelection() { update(); }

  // --- Clipboard and delete (every deletion asks OnDeleteQuery for each target).
  void CopySelection();
  void CutSelection();
  void PasteClipboard();
  void DeleteSelection();

  // A copy of a template (or of any component) into AParent at APos, named uniquely,
  // tag 0.
  TDkrpComponent *CopyComponent(const TDkrpComponent *ASource, TDkrpComponent *AParent, const QPoint &APos);
  // A name not used in the document: ABase followed by the smallest number from 1.
  QString UniqueName(const QString &ABase) const;
  // The component of that name anywhere in the document (case-blind), or nullptr.
  TDkrpComponent *FindDocComponent(const QString &AName) const;

  // The place of a component on the surface (empty when it is not shown).
  QRect SurfaceRect(const TDkrpComponent *AComponent);
  // The band (or the page) under a surface point.
  TDkrpComponent *ContainerAt(const QPoint &APos);
  // The pixel size of the shown page.
  QSize PageSize() const;
  // The page size in pixels (band pages; the stored height when one is stored).
  static QSize BandPageSize(const TDkrpComponent *APage);

  // Events.
  std::function<void(TDkrpComponent *)> OnControlCreate;
  std::function<void()> OnChangeSelected;
  std::function<void()> OnMoveResize;
  // Whether a component may be deleted.
  std::function<bool(TDkrpComponent *)> OnDeleteQuery;
  // After the armed template was placed (the toolbox goes back to selection mode).
  std::function<void()> OnPlaced;

protected:
  void paintEvent(QPaintEvent *) override;
  void mousePressEvent(QMouseEvent *) override;
  void mouseMoveEvent(QMouseEvent *) override;
  void mouseReleaseEvent(QMouseEvent *) override;

private:
  TDkrpComponent *FPage = nullptr;
  QList<TDkrpComponent *> FTargets;
  // Surface rectangles of the shown components, rebuilt by Layout().
  QList<QPair<TDkrpComponent *, QRect>> FRects;
  enum TDrag { dgNone, dgMove, dgResize, dgRubber } FDrag = dgNone;
  QPoint FPressPos, FLastPos;
  int FHandle = -1;
  QList<QRect> FStartRects;
  QList<QRectF> FStartRectsMm;
  QRect FRubber;
  bool FMoved = false;

  void Layout();
  void LayoutChildren(TDkrpComponent *AParent, const QPoint &AOrigin, bool AText);
  TDkrpComponent *ComponentAt(const QPoint &APos);
  // The handle of the single target under the point (0..7, -1 none).
  int HandleAt(const QPoint &APos);
  QList<QRect> Handles(const QRect &R) const;
  bool IsControl(const TDkrpComponent *C) const;
  bool IsText() const;
  void PaintComponent(class QPainter &P, TDkrpComponent *C, const QRect &R);
};
