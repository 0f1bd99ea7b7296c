/*
 * Shows one report page and lets the user select, place, move, resize, copy and delete its
 * components. Layout flattens the page's tree into FRects, a list of components with surface
 * rectangles in paint order; painting walks it forwards and hit tests walk it backwards. A mouse
 * press picks the drag mode and keeps the starting rectangles, moves recompute places from them
 * through DizaynLayout, and the release ends the drag and reports it. SurfaceRect lays out only
 * when FRects is empty, so code that moves, adds or deletes components clears the list, while
 * painting and hit tests always lay out anew. The outside is told through optional callbacks.
 */
#include "dklib/dkrapor/designer/DizaynStageU.h"

#include "dklib/dkrapor/designer/DizaynLayoutU.h"
#include "dklib/dkrapor/engine/DkBandEngineU.h"
#include "dklib/dkrapor/engine/DkQrControlsU.h"
#include "dklib/dkrapor/files/DkrpModelU.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

int DzStagePx(double AMm) { return int(std::lround(AMm * DizaynLayout::PxPerMm)); }

// Print order of the bands on a band page.
int DzBandRank(const TDkrpComponent *B) {
  // Rank 5 lies between rbDetail (4) and rbGroupFooter (6); band types found in neither table
  // share it.
  if (dynamic_cast<const TQRSubDetail *>(B))
    return 5;
  static const char *Order[] = {"rbPageHeader", "rbTitle", "rbColumnHeader", "rbGroupHeader", "rbDetail",
                                "",             "rbGroupFooter", "rbSummary", "rbPageFooter"};
  const QString T = B->IdentProp(QStringLiteral("BandType"), QString());
  for (int I = 0; I < 9; ++I)
    if (T == QLatin1String(Order[I]) && Order[I][0])
      return I;
  // Text bands use the same ranks, so zbtHeader sorts like rbTitle (1) and zbtFooter like
  // rbSummary (7).
  static const char *ZOrder[] = {"zbtPageHeader", "zbtHeader", "zbtColumnHeader", "zbtGroupHeader", "zbtDetail",
                                 "",              "zbtGroupFooter", "zbtFooter", "zbtPageFooter"};
  for (int I = 0; I < 9; ++I)
    if (T == QLatin1String(ZOrder[I]) && ZOrder[I][0])
      return I;
  return 5;
}

bool DzIsBand(const TDkrpComponent *C) { return dynamic_cast<const TQRBand *>(C) || dynamic_cast<const TZRBand *>(C); }
bool DzIsPage(const TDkrpComponent *C) { return dynamic_cast<const TQuickRep *>(C) || dynamic_cast<const TZReport *>(C); }

QFont DzFontOf(const TDkrpComponent *C) {
  QFont F(C->TextProp(QStringLiteral("Font.Name")).isEmpty() ? QStringLiteral("Tahoma")
                                                             : C->TextProp(QStringLiteral("Font.Name")));
  const int Size = C->IntProp(QStringLiteral("Font.Size"), 8);
  // Qt needs a point size above zero, so zero or a negative stored size falls back to 8.
  F.setPointSizeF(Size > 0 ? Size : 8);
  const QStringList Style = C->SetProp(QStringLiteral("Font.Style"));
  F.setBold(Style.contains(QStringLiteral("fsBold")));
  F.setItalic(Style.contains(QStringLiteral("fsItalic")));
  F.setUnderline(Style.contains(QStringLiteral("fsUnderline")));
  return F;
}

// The text a control shows on the surface.
QString DzShownText(const TDkrpComponent *C) {
  // The first cast that succeeds decides the text. A class that is also a TQRCustomLabel has to be
  // tested above that cast, or its Caption would be shown instead.
  if (auto *M = dynamic_cast<const TQRMemo *>(C))
    return M->Lines().join(QLatin1Char('\n'));
  if (auto *D = dynamic_cast<const TQRDBText *>(C))
    return D->DataField().isEmpty() ? D->Name() : D->DataField();
  if (auto *E = dynamic_cast<const TQRExpr *>(C))
    return E->Expression().isEmpty() ? E->Name() : E->Expression();
  // Drops the three-letter prefix of the value, so qrsTime shows as (Time).
  if (auto *S = dynamic_cast<const TQRSysData *>(C))
    return QStringLiteral("(") + S->Data().mid(3) + QStringLiteral(")");
  if (auto *L = dynamic_cast<const TQRCustomLabel *>(C))
    return L->Caption();
  if (auto *Z = dynamic_cast<const TZRLabel *>(C))
    return Z->Caption();
  if (auto *Z = dynamic_cast<const TZRSystemLabel *>(C))
    return QStringLiteral("(") + Z->DataKind() + QStringLiteral(")");
  return QString();
}

} // namespace

TDizaynStage::TDizaynStage(QWidget *AParent) : QWidget(AParent) {
  setObjectName(QStringLiteral("DsnStage1"));
  setFocusPolicy(Qt::StrongFocus);
  // Without tracking, move events arrive only while a button is held, so mouseMoveEvent has no
  // hovering to handle.
  setMouseTracking(false);
}

QString TDizaynStage::ClipboardMime() { return QStringLiteral("application/x-misafira-dkrapor-components"); }

void TDizaynStage::SetPage(TDkrpComponent *APage) {
  FPage = APage;
  FTargets.clear();
  // The extra 20 pixels leave room for the page's shadow and for handles that stick out over its
  // edge. The selection is dropped without calling OnChangeSelected.
  resize(PageSize() + QSize(20, 20));
  update();
}

QSize TDizaynStage::BandPageSize(const TDkrpComponent *APage) {
  if (auto *Z = dynamic_cast<const TZReport *>(APage))
    return QSize(Z->PageWidth() * CharWidth, Z->PageHeight() * CharHeight);
  auto *Q = dynamic_cast<const TQuickRep *>(APage);
  if (!Q)
    return {};
  TDkrpPage *P = Q->Page();
  double W = P->Width(), L = P->Length();
  // The same turn as for the printable width: a landscape page of 210 x 297 mm becomes 1123 by 794
  // pixels.
  if (P->Orientation() == QLatin1String("poLandscape") && W < L)
    std::swap(W, L);
  return QSize(DzStagePx(W), DzStagePx(L));
}

QSize TDizaynStage::PageSize() const { return FPage ? BandPageSize(FPage) : QSize(); }

bool TDizaynStage::IsText() const { return dynamic_cast<TZReport *>(FPage) != nullptr; }

bool TDizaynStage::IsControl(const TDkrpComponent *C) const { return C && !DzIsBand(C) && !DzIsPage(C); }

// --- Layout.

void TDizaynStage::LayoutChildren(TDkrpComponent *AParent, const QPoint &AOrigin, bool AText) {
  for (TDkrpComponent *C : AParent->Children()) {
    // Bands are placed by Layout itself. Hidden controls and those with Tag -100 get no entry in
    // FRects, so they are neither painted nor hit.
    if (DzIsBand(C) || !C->Visible() || C->Tag() == -100)
      continue;
    QRect R = DizaynLayout::Rect(C);
    // Cells become pixels here, while the stored place stays in cells.
    if (AText)
      R = QRect(R.left() * CharWidth, R.top() * CharHeight, R.width() * CharWidth, R.height() * CharHeight);
    FRects.append({C, R.translated(AOrigin)});
  }
}

void TDizaynStage::Layout() {
  FRects.clear();
  if (!FPage)
    return;
  const QSize PS = PageSize();
  // The page goes in first, so that everything else paints over it and is found before it.
  FRects.append({FPage, QRect(QPoint(0, 0), PS)});
  QList<TDkrpComponent *> Bands;
  for (TDkrpComponent *C : FPage->Children())
    if (DzIsBand(C) && C->Tag() != -100)
      Bands.append(C);
  // The stable sort keeps bands of equal rank, such as several group headers, in the page's own
  // order.
  std::stable_sort(Bands.begin(), Bands.end(),
                   [](TDkrpComponent *A, TDkrpComponent *B) { return DzBandRank(A) < DzBandRank(B); });
  if (auto *Z = dynamic_cast<TZReport *>(FPage)) {
    const int X = Z->Margins()->Left() * CharWidth;
    int Y = Z->Margins()->Top() * CharHeight;
    const int W = (Z->PageWidth() - Z->Margins()->Left() - Z->Margins()->Right()) * CharWidth;
    for (TDkrpComponent *B : Bands) {
      // Bands are stacked by rank and their stored top is not used. A band of height 0 still takes
      // one line, so it can be seen and clicked.
      const QRect R(X, Y, W, std::max(1, B->Height()) * CharHeight);
      FRects.append({B, R});
      Y += R.height();
    }
    LayoutChildren(FPage, QPoint(0, 0), true);
    // Controls are added after all the bands, so one that hangs over into the next band is not
    // covered by it. FRects is no longer empty here, so SurfaceRect only looks the band up and
    // does not call Layout again.
    for (TDkrpComponent *B : Bands)
      LayoutChildren(B, SurfaceRect(B).topLeft(), true);
    return;
  }
  // A page that is not a TZReport is taken to be a TQuickRep without a check, so SetPage must be
  // given one of the two.
  auto *Q = static_cast<TQuickRep *>(FPage);
  const int X = DzStagePx(Q->Page()->LeftMargin());
  int Y = DzStagePx(Q->Page()->TopMargin());
  const int W = PS.width() - X - DzStagePx(Q->Page()->RightMargin());
  for (TDkrpComponent *B : Bands) {
    // At least one pixel per band, for the same reason as on text pages.
    const QRect R(X, Y, W, std::max(1, DizaynLayout::Rect(B).height()));
    FRects.append({B, R});
    Y += R.height();
  }
  // Controls lying directly on the page count from its corner, not from the margins.
  LayoutChildren(FPage, QPoint(0, 0), false);
  for (TDkrpComponent *B : Bands)
    LayoutChildren(B, SurfaceRect(B).topLeft(), false);
}

QRect TDizaynStage::SurfaceRect(const TDkrpComponent *AComponent) {
  if (FRects.isEmpty())
    Layout();
  for (const auto &E : FRects)
    if (E.first == AComponent)
      return E.second;
  // Components that Layout left out give a null rectangle, which paintEvent tests for.
  return {};
}

TDkrpComponent *TDizaynStage::ComponentAt(const QPoint &APos) {
  Layout();
  // Goes from the back so that the topmost control wins. The extra pixel at the right and bottom
  // lets a control of zero width or height, such as a thin line, still be hit.
  for (int I = int(FRects.size()) - 1; I >= 0; --I)
    if (IsControl(FRects[I].first) && FRects[I].second.adjusted(0, 0, 1, 1).contains(APos))
      return FRects[I].first;
  // With no control at the point, the answer is the band, then the page, then null outside the
  // page.
  return ContainerAt(APos);
}

TDkrpComponent *TDizaynStage::ContainerAt(const QPoint &APos) {
  Layout();
  for (int I = int(FRects.size()) - 1; I >= 0; --I)
    if (DzIsBand(FRects[I].first) && FRects[I].second.contains(APos))
      return FRects[I].first;
  if (FPage && QRect(QPoint(0, 0), PageSize()).contains(APos))
    return FPage;
  return nullptr;
}

QList<QRect> TDizaynStage::Handles(const QRect &R) const {
  const int S = 5;
  auto H = [&](int X, int Y) { return QRect(X - S / 2, Y - S / 2, S, S); };
  const int Cx = R.left() + R.width() / 2, Cy = R.top() + R.height() / 2;
  // The far edges are left plus width and top plus height, one beyond QRect::right() and bottom().
  // A control at 10 with width 40 has its right handles centred on 50, covering 48 to 52.
  const int Rx = R.left() + R.width(), By = R.top() + R.height();
  // The order is clockwise from the top left: 0 top left, 2 top right, 4 bottom right, 6 bottom
  // left, with the side middles between them. HandleAt and the resize code in mouseMoveEvent rely
  // on these numbers.
  return {H(R.left(), R.top()), H(Cx, R.top()), H(Rx, R.top()), H(Rx, Cy),
          H(Rx, By),            H(Cx, By),      H(R.left(), By), H(R.left(), Cy)};
}

int TDizaynStage::HandleAt(const QPoint &APos) {
  // Only a single target can be resized, and a page never.
  if (FTargets.size() != 1 || DzIsPage(FTargets.first()))
    return -1;
  const QList<QRect> H = Handles(SurfaceRect(FTargets.first()));
  // Each handle is a pixel larger on every side than it is drawn. A band answers only to handle 5,
  // its bottom middle, because Layout decides its place and width.
  for (int I = 0; I < H.size(); ++I)
    if (H[I].adjusted(-1, -1, 1, 1).contains(APos))
      return DzIsBand(FTargets.first()) && I != 5 ? -1 : I;
  return -1;
}

// --- Selection.

void TDizaynStage::Select(TDkrpComponent *AComponent) {
  FTargets.clear();
  // A null component just empties the selection; the callback runs in either case, even when
  // nothing changed.
  if (AComponent)
    FTargets.append(AComponent);
  update();
  if (OnChangeSelected)
    OnChangeSelected();
}

void TDizaynStage::AddSelect(TDkrpComponent *AComponent) {
  // Null and repeated components are ignored. New ones go to the end, so the first one selected
  // stays the reference for alignment.
  if (!AComponent || FTargets.contains(AComponent))
    return;
  FTargets.append(AComponent);
  update();
  if (OnChangeSelected)
    OnChangeSelected();
}

void TDizaynStage::ClearSelection() {
  // Unlike Select, this stays silent when there was nothing to clear.
  if (FTargets.isEmpty())
    return;
  FTargets.clear();
  update();
  if (OnChangeSelected)
    OnChangeSelected();
}

// --- Names and copies.

TDkrpComponent *TDizaynStage::FindDocComponent(const QString &AName) const {
  if (!Document || AName.isEmpty())
    return nullptr;
  // Searches depth first and ignores case. A std::function is used because the lambda has to call
  // itself. A component that is not a TDkrpComponent is passed over with all it owns.
  std::function<TDkrpComponent *(TComponent *)> Find = [&](TComponent *O) -> TDkrpComponent * {
    for (int I = 0; I < O->ComponentCount(); ++I) {
      auto *C = dynamic_cast<TDkrpComponent *>(O->Components(I));
      if (!C)
        continue;
      if (C->Name().compare(AName, Qt::CaseInsensitive) == 0)
        return C;
      if (TDkrpComponent *R = Find(C))
        return R;
    }
    return nullptr;
  };
  return Find(Document);
}

QString TDizaynStage::UniqueName(const QString &ABase) const {
  // Takes the lowest free number: with Label1 and Label3 in use, the base Label gives Label2. The
  // name is not reserved, so a second call before it is used returns the same one.
  for (int N = 1;; ++N) {
    const QString Name = ABase + QString::number(N);
    if (!FindDocComponent(Name))
      return Name;
  }
}

namespace {
// Gives a node and its children names that the document does not use yet.
void DzRenameNode(TDizaynStage *S, TDkrpNode &N, QStringList &Taken) {
  // Taken holds names already given in this batch, which FindDocComponent cannot see until their
  // components are created.
  auto Used = [&](const QString &Name) {
    return Name.isEmpty() || S->FindDocComponent(Name) || Taken.contains(Name, Qt::CaseInsensitive);
  };
  if (Used(N.Name)) {
    // A free name is kept. Otherwise the class name without its leading T gets the lowest free
    // number, so a TQRLabel becomes QRLabel1.
    const QString Base = N.ClassName.startsWith(QLatin1Char('T')) ? N.ClassName.mid(1) : N.ClassName;
    for (int I = 1;; ++I)
      if (!Used(Base + QString::number(I))) {
        N.Name = Base + QString::number(I);
        break;
      }
  }
  // Recorded before going down, so that no child can take its parent's name.
  Taken.append(N.Name);
  for (TDkrpNode &C : N.Children)
    DzRenameNode(S, C, Taken);
}
} // namespace

TDkrpComponent *TDizaynStage::CopyComponent(const TDkrpComponent *ASource, TDkrpComponent *AParent,
                                            const QPoint &APos) {
  TDkrpNode N = DkrpToNode(ASource);
  // An empty name counts as used, which forces a new name on the copy itself; its children keep
  // theirs where they are free.
  N.Name.clear();
  QStringList Taken;
  DzRenameNode(this, N, Taken);
  TDkrpComponent *C = DkrpFromNode(N, AParent);
  // Layout skips Tag -100, so a copy of a component tagged that way would otherwise stay off the
  // surface.
  C->SetTag(0);
  QRect R = DizaynLayout::Rect(C);
  // APos is in the units of DizaynLayout::Rect: cells for text components, pixels for others.
  R.moveTopLeft(APos);
  DizaynLayout::SetRect(C, R);
  return C;
}

void TDizaynStage::CopySelection() {
  QList<TDkrpNode> Nodes;
  for (TDkrpComponent *C : FTargets)
    if (!DzIsPage(C))
      Nodes.append(DkrpToNode(C));
  // With nothing but pages selected the clipboard keeps its former content.
  if (Nodes.isEmpty())
    return;
  auto *M = new QMimeData;
  M->setData(ClipboardMime(), WriteDkrpFile(Nodes));
  // The clipboard takes ownership of the mime data, so it is not deleted here.
  QApplication::clipboard()->setMimeData(M);
}

void TDizaynStage::CutSelection() {
  // Copying comes first because deletion frees the components. One that OnDeleteQuery refuses to
  // delete has still been copied.
  CopySelection();
  DeleteSelection();
}

void TDizaynStage::PasteClipboard() {
  const QMimeData *M = QApplication::clipboard()->mimeData();
  if (!FPage || !M || !M->hasFormat(ClipboardMime()))
    return;
  QList<TDkrpNode> Nodes;
  try {
    // Data that cannot be read raises an exception, and the paste then ends with document and
    // selection unchanged.
    Nodes = ReadDkrpFile(M->data(ClipboardMime()));
  } catch (const Exception &) {
    return;
  }
  // Controls go into the selected band (or the band of the selected control); bands into
  // the page.
  TDkrpComponent *Into = FTargets.isEmpty() ? nullptr : FTargets.first();
  if (Into && IsControl(Into))
    Into = dynamic_cast<TDkrpComponent *>(Into->Owner());
  // Without a band to go by, the first band in the page's own list is used, not the first in print
  // order; a page without bands takes the controls itself.
  if (!Into || DzIsPage(Into)) {
    Into = FPage;
    for (TDkrpComponent *C : FPage->Children())
      if (DzIsBand(C) && C->Tag() != -100) {
        Into = C;
        break;
      }
  }
  QList<TDkrpComponent *> Pasted;
  QStringList Taken;
  for (TDkrpNode N : Nodes) {
    // A throwaway instance tells whether the class is a band or a page before anything joins the
    // document. Unknown classes and pages are skipped.
    TDkrpComponent *Probe = CreateDkrpComponent(N.ClassName, nullptr);
    if (!Probe)
      continue;
    const bool Band = DzIsBand(Probe), Page = DzIsPage(Probe);
    delete Probe;
    if (Page)
      continue;
    // Taken is shared by the whole paste, so two pasted nodes cannot end up with the same name.
    DzRenameNode(this, N, Taken);
    Pasted.append(DkrpFromNode(N, Band ? FPage : Into));
  }
  FRects.clear();
  FTargets = Pasted;
  update();
  // The callbacks run after all components exist and are selected, so a handler sees the finished
  // paste.
  for (TDkrpComponent *C : Pasted)
    if (OnControlCreate)
      OnControlCreate(C);
  if (OnChangeSelected)
    OnChangeSelected();
}

void TDizaynStage::DeleteSelection() {
  // Works on a copy of the list, because FTargets is emptied and refilled with the components that
  // stay.
  const QList<TDkrpComponent *> T = FTargets;
  QList<QPointer<QObject>> Gone;
  // A QPointer turns null when its object is destroyed. If a band and a label in it are both
  // selected and the band goes first, the label's entry is null and is not deleted twice.
  for (TDkrpComponent *C : T)
    Gone.append(QPointer<QObject>(C));
  FTargets.clear();
  for (int I = 0; I < T.size(); ++I) {
    if (!Gone[I])
      continue; // went with its parent
    // A refused component stays in the document and selected.
    if (OnDeleteQuery && !OnDeleteQuery(T[I])) {
      FTargets.append(T[I]);
      continue;
    }
    if (T[I] == FPage)
      FPage = nullptr;
    delete T[I];
  }
  // The list still points at the deleted components, so it has to go before the next lookup.
  FRects.clear();
  update();
  if (OnChangeSelected)
    OnChangeSelected();
}

// --- Mouse.

void TDizaynStage::mousePressEvent(QMouseEvent *E) {
  setFocus();
  if (E->button() != Qt::LeftButton || !FPage)
    return;
  const QPoint Pos = E->position().toPoint();
  FPressPos = FLastPos = Pos;
  FMoved = false;
  if (ArmedTemplate) {
    TDkrpComponent *Into = ContainerAt(Pos);
    // A click outside the page places nothing and leaves the template armed.
    if (!Into)
      return;
    const bool Band = DzIsBand(ArmedTemplate);
    // Bands belong to the page wherever the click fell; Layout stacks them by rank, so no position
    // is worked out for them.
    if (Band)
      Into = FPage;
    // A band-report control goes to the grid point at the left of and above the click (with
    // its template's size), a text-page control to the cell clicked.
    QPoint At;
    QPointF AtMm;
    if (!Band) {
      const QPoint Rel = Pos - SurfaceRect(Into).topLeft();
      // Rounds down to the grid. The 1e-6 keeps a point already on a grid line from dropping a
      // whole step through floating-point error. With a 5 mm grid, a click 50 px in is 13.23 mm
      // and goes to 10 mm, or 38 px.
      const auto Down = [this](double AMm) { return GridMm > 0 ? std::floor(AMm / GridMm + 1e-6) * GridMm : AMm; };
      AtMm = QPointF(Down(Rel.x() / DizaynLayout::PxPerMm), Down(Rel.y() / DizaynLayout::PxPerMm));
      At = IsText() ? QPoint(Rel.x() / CharWidth, Rel.y() / CharHeight)
                    : QPoint(int(std::lround(AtMm.x() * DizaynLayout::PxPerMm)),
                             int(std::lround(AtMm.y() * DizaynLayout::PxPerMm)));
    }
    TDkrpComponent *C = CopyComponent(ArmedTemplate, Into, At);
    // CopyComponent places by whole pixels, which would store 38 px as 10.054 mm. Writing the
    // place again in millimetres keeps it exactly on the grid at 10.
    if (!Band && !IsText() && DizaynLayout::HasMmPlace(C)) {
      QRectF R = DizaynLayout::RectMm(C);
      R.moveTopLeft(AtMm);
      DizaynLayout::SetRectMm(C, R);
    }
    // One arming places one component; it is disarmed before the callbacks run.
    ArmedTemplate = nullptr;
    FRects.clear();
    if (OnControlCreate)
      OnControlCreate(C);
    if (OnPlaced)
      OnPlaced();
    update();
    return;
  }
  // Handles are tested before components because they lie partly outside their control, where the
  // click would otherwise select something else.
  FHandle = HandleAt(Pos);
  if (FHandle >= 0) {
    FDrag = dgResize;
    // Both forms are kept: the resize uses whole units for text components and millimetres for the
    // others.
    FStartRects = {DizaynLayout::Rect(FTargets.first())};
    FStartRectsMm = {DizaynLayout::RectMm(FTargets.first())};
    return;
  }
  // A plain click on a component already selected leaves the selection as it is, so that a group
  // can be dragged by any of its controls.
  TDkrpComponent *C = ComponentAt(Pos);
  if (E->modifiers() & Qt::ShiftModifier) {
    // Shift toggles the component under the mouse. On a control it starts no drag; on a band or
    // the page it starts the rubber band.
    if (FTargets.contains(C)) {
      FTargets.removeAll(C);
      update();
      if (OnChangeSelected)
        OnChangeSelected();
    } else
      AddSelect(C);
    FDrag = IsControl(C) ? dgNone : dgRubber;
  } else if (!FTargets.contains(C))
    Select(C);
  if (IsControl(C) && !(E->modifiers() & Qt::ShiftModifier)) {
    FDrag = dgMove;
    FStartRects.clear();
    FStartRectsMm.clear();
    // The start rectangles run parallel to FTargets, and the move code pairs them by index.
    for (TDkrpComponent *T : FTargets) {
      FStartRects.append(DizaynLayout::Rect(T));
      FStartRectsMm.append(DizaynLayout::RectMm(T));
    }
  } else if (!IsControl(C)) {
    FDrag = dgRubber;
    FRubber = QRect(Pos, Pos);
  }
}

// Goes to the nearest grid line, unlike placing, which rounds down: on a 5 mm grid 12.4 gives 10
// and 12.6 gives 15. A grid of 0 or less switches snapping off.
double TDizaynStage::Snap(double AMm) const { return GridMm > 0 ? std::round(AMm / GridMm) * GridMm : AMm; }

void TDizaynStage::mouseMoveEvent(QMouseEvent *E) {
  const QPoint Pos = E->position().toPoint();
  // Measured from the press and applied to the starting rectangles, so rounding and snapping do
  // not add up over many move events.
  const QPoint D = Pos - FPressPos;
  const bool Text = IsText();
  // Text pages: whole cells; band pages: millimetres, the edges moved put on the grid.
  const int Dx = D.x() / CharWidth, Dy = D.y() / CharHeight;
  const double DxMm = D.x() / DizaynLayout::PxPerMm, DyMm = D.y() / DizaynLayout::PxPerMm;
  switch (FDrag) {
  case dgMove:
    for (int I = 0; I < FTargets.size() && I < FStartRects.size(); ++I) {
      // Selected bands stay where they are, since their place comes from Layout.
      if (!IsControl(FTargets[I]))
        continue;
      if (Text || !DizaynLayout::HasMmPlace(FTargets[I])) {
        DizaynLayout::SetRect(FTargets[I], FStartRects[I].translated(Text ? Dx : D.x(), Text ? Dy : D.y()));
        continue;
      }
      QRectF R = FStartRectsMm[I];
      // Each control snaps its own corner, so distances within a group can change when it was off
      // the grid. On a 5 mm grid, lefts of 11 and 13 moved by 5 become 15 and 20.
      R.moveTopLeft(QPointF(Snap(R.left() + DxMm), Snap(R.top() + DyMm)));
      DizaynLayout::SetRectMm(FTargets[I], R);
    }
    // Once set it stays set for the whole drag, even if the mouse returns to the start. On text
    // pages less than a full cell does not count.
    FMoved = FMoved || (Text ? Dx || Dy : D.x() || D.y());
    FRects.clear();
    update();
    break;
  case dgResize: {
    const int H = FHandle;
    TDkrpComponent *T = FTargets.first();
    if (Text || !DizaynLayout::HasMmPlace(T)) {
      QRect R = FStartRects.first();
      const int X = Text ? Dx : D.x(), Y = Text ? Dy : D.y();
      // Handles 0, 6 and 7 hold the left edge, 2 to 4 the right, 0 to 2 the top and 4 to 6 the
      // bottom; a corner is in two groups and moves both of its edges. The limits keep an edge
      // from passing the opposite one, so at least one unit remains.
      if (H == 0 || H == 6 || H == 7)
        R.setLeft(std::min(R.left() + X, R.right()));
      if (H == 2 || H == 3 || H == 4)
        R.setRight(std::max(R.right() + X, R.left()));
      if (H == 0 || H == 1 || H == 2)
        R.setTop(std::min(R.top() + Y, R.bottom()));
      if (H == 4 || H == 5 || H == 6)
        R.setBottom(std::max(R.bottom() + Y, R.top()));
      DizaynLayout::SetRect(T, R);
    } else {
      // The edges held keep their place; the edge moved goes to a grid line, at least one
      // step (or a millimetre without a grid) from the other edge.
      const QRectF S = FStartRectsMm.first();
      const double Min = GridMm > 0 ? GridMm : 1;
      double L = S.left(), R = S.right(), Tp = S.top(), B = S.bottom();
      // With a left edge at 10, a right edge at 40 and a 5 mm grid, dragging the left edge 33 mm
      // to the right snaps 43 to 45, but 40 - 5 = 35 is the limit and wins.
      if (H == 0 || H == 6 || H == 7)
        L = std::min(Snap(L + DxMm), R - Min);
      if (H == 2 || H == 3 || H == 4)
        R = std::max(Snap(R + DxMm), L + Min);
      if (H == 0 || H == 1 || H == 2)
        Tp = std::min(Snap(Tp + DyMm), B - Min);
      if (H == 4 || H == 5 || H == 6)
        B = std::max(Snap(B + DyMm), Tp + Min);
      DizaynLayout::SetRectMm(T, QRectF(QPointF(L, Tp), QPointF(R, B)));
    }
    FMoved = FMoved || (Text ? Dx || Dy : D.x() || D.y());
    FRects.clear();
    update();
    break;
  }
  case dgRubber:
    // Normalized so that dragging up or to the left still gives a positive size, which the release
    // tests for.
    FRubber = QRect(FPressPos, Pos).normalized();
    update();
    break;
  default:
    break;
  }
  FLastPos = Pos;
}

void TDizaynStage::mouseReleaseEvent(QMouseEvent *E) {
  const TDrag Was = FDrag;
  FDrag = dgNone;
  // A rubber band of two pixels or less either way counts as a plain click, and the selection made
  // on the press stands.
  if (Was == dgRubber && FRubber.width() > 2 && FRubber.height() > 2) {
    Layout();
    QList<TDkrpComponent *> Hit;
    // Touching a control is enough; it need not lie wholly inside.
    for (const auto &P : FRects)
      if (IsControl(P.first) && P.second.intersects(FRubber))
        Hit.append(P.first);
    FRubber = QRect();
    // With no hit, the band or page picked on the press stays selected. With hits and no Shift,
    // that pick is replaced by the controls found.
    if (!Hit.isEmpty()) {
      if (!(E->modifiers() & Qt::ShiftModifier))
        FTargets.clear();
      for (TDkrpComponent *C : Hit)
        if (!FTargets.contains(C))
          FTargets.append(C);
      if (OnChangeSelected)
        OnChangeSelected();
    }
    update();
    return;
  }
  FRubber = QRect();
  update();
  // Reported once at the end of a drag, and not for a click that moved nothing.
  if ((Was == dgMove || Was == dgResize) && FMoved && OnMoveResize)
    OnMoveResize();
}

// --- Paint.

void TDizaynStage::PaintComponent(QPainter &P, TDkrpComponent *C, const QRect &R) {
  const bool Text = IsText();
  if (DzIsPage(C)) {
    P.fillRect(R.translated(4, 4), QColor(160, 160, 160));
    P.fillRect(R, Qt::white);
    P.setPen(Qt::black);
    // Qt draws a rectangle's outline one pixel beyond its width and height, hence the reduction to
    // stay inside.
    P.drawRect(R.adjusted(0, 0, -1, -1));
    if (ShowRuler && !Text) {
      // Centimetre ticks along the top and the left edge.
      P.setPen(QColor(128, 128, 128));
      // A tick every 5 mm, longer at full centimetres. Each one is converted from its own
      // millimetre value, so rounding does not build up along the edge.
      for (int Mm = 0; Mm * DizaynLayout::PxPerMm < R.width(); Mm += 5) {
        const int X = R.left() + DzStagePx(Mm);
        P.drawLine(X, R.top(), X, R.top() + (Mm % 10 == 0 ? 6 : 3));
      }
      for (int Mm = 0; Mm * DizaynLayout::PxPerMm < R.height(); Mm += 5) {
        const int Y = R.top() + DzStagePx(Mm);
        P.drawLine(R.left(), Y, R.left() + (Mm % 10 == 0 ? 6 : 3), Y);
      }
    }
    return;
  }
  if (DzIsBand(C)) {
    // A band counts as transparent unless the property is stored as false.
    if (!Text && !C->BoolProp(QStringLiteral("TransparentBand"), true))
      P.fillRect(R, DkrpColor(C->IntProp(QStringLiteral("Color"), 0xFFFFFF)));
    P.setPen(QPen(QColor(150, 150, 150), 1, Qt::DashLine));
    P.drawRect(R.adjusted(0, 0, -1, -1));
    QFont F(QStringLiteral("Tahoma"));
    F.setPointSize(7);
    P.setFont(F);
    P.setPen(QColor(120, 120, 120));
    QString Type = C->IdentProp(QStringLiteral("BandType"), QString());
    if (dynamic_cast<TQRSubDetail *>(C))
      Type = QStringLiteral("SubDetail");
    // Text bands are a line high: their name goes to the right end.
    P.drawText(R.adjusted(2, 0, -2, -1), (Text ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignBottom,
               C->Name() + QStringLiteral(" (") + Type + ')');
    return;
  }
  P.save();
  // Keeps long text inside its control; the extra pixel lets lines on the far edges show. The
  // saved painter state is restored on both ways out below.
  P.setClipRect(R.adjusted(0, 0, 1, 1));
  if (Text) {
    P.setPen(QColor(0, 0, 160));
    P.drawRect(R.adjusted(0, 0, -1, -1));
    QFont F(QStringLiteral("DejaVu Sans Mono"));
    F.setPixelSize(CharHeight - 3);
    P.setFont(F);
    P.setPen(Qt::black);
    P.drawText(R.adjusted(1, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, DzShownText(C));
    P.restore();
    return;
  }
  const bool Transparent = C->BoolProp(QStringLiteral("Transparent"), false);
  // Filled only when a colour is stored, so a control without one shows what lies beneath.
  if (!Transparent && C->Value(QStringLiteral("Color")))
    P.fillRect(R, DkrpColor(C->IntProp(QStringLiteral("Color"), 0xFFFFFF)));
  if (auto *S = dynamic_cast<TQRShape *>(C)) {
    QPen Pen(DkrpColor(S->Pen()->Color()), std::max(1, S->Pen()->Width()));
    P.setPen(Pen);
    P.setBrush(S->Brush()->Style() == QLatin1String("bsClear") ? QBrush() : QBrush(DkrpColor(S->Brush()->Color())));
    const QRect A = R.adjusted(0, 0, -1, -1);
    const QString Kind = S->Shape();
    if (Kind == QLatin1String("qrsCircle"))
      P.drawEllipse(A);
    else if (Kind == QLatin1String("qrsVertLine"))
      P.drawLine(A.center().x(), A.top(), A.center().x(), A.bottom());
    else if (Kind == QLatin1String("qrsHorLine"))
      P.drawLine(A.left(), A.center().y(), A.right(), A.center().y());
    else if (Kind == QLatin1String("qrsTopAndBottom")) {
      P.drawLine(A.topLeft(), A.topRight());
      P.drawLine(A.bottomLeft(), A.bottomRight());
    } else if (Kind == QLatin1String("qrsRightAndLeft")) {
      P.drawLine(A.topLeft(), A.bottomLeft());
      P.drawLine(A.topRight(), A.bottomRight());
    } else
      P.drawRect(A);
  } else if (auto *B = dynamic_cast<TStBarCode *>(C)) {
    // A data-bound bar code has no value while designing, so sample digits stand in for it.
    const QString Code = dynamic_cast<TStDbBarCode *>(B) ? QStringLiteral("123456789012") : B->Code();
    const QImage I = DkBarcodeImage(DkStBarcodeSymbology(B->BarcodeType()), Code, B->ShowCode());
    // When no image can be made for the code, its text is shown instead.
    if (!I.isNull())
      P.drawImage(R, I);
    else
      P.drawText(R, Qt::AlignCenter, Code);
  } else if (auto *Q = dynamic_cast<TQrDataMatrixBarcode *>(C)) {
    const QString Code = Q->Caption().isEmpty() ? QStringLiteral("DOLMATEK") : Q->Caption();
    const QImage I = DkBarcodeImage(DkQr2DSymbology(Q->QrBarcodeType()), Code);
    if (!I.isNull()) {
      // These codes are drawn square, with the shorter side of the control, from its top left.
      const int S = std::min(R.width(), R.height());
      P.drawImage(QRect(R.topLeft(), QSize(S, S)), I);
    }
  } else if (dynamic_cast<TQRImage *>(C)) {
    QImage I;
    if (const TDkrpValue *V = C->Value(QStringLiteral("Picture.Data")))
      I = DkrpPictureImage(*V);
    // Without Stretch the picture keeps its own pixel size and the clipping cuts off what does not
    // fit; without a picture, a dotted box with a caption marks the place.
    if (!I.isNull())
      P.drawImage(C->BoolProp(QStringLiteral("Stretch"), false) ? R : QRect(R.topLeft(), I.size()), I);
    else {
      P.setPen(QPen(QColor(128, 128, 128), 1, Qt::DotLine));
      P.drawRect(R.adjusted(0, 0, -1, -1));
      P.drawText(R, Qt::AlignCenter, dynamic_cast<TQRDBImage *>(C) ? QStringLiteral("DB Resim") : C->Name());
    }
  } else {
    P.setFont(DzFontOf(C));
    P.setPen(DkrpColor(C->IntProp(QStringLiteral("Font.Color"), 0)));
    const QString A = C->IdentProp(QStringLiteral("Alignment"), QStringLiteral("taLeftJustify"));
    int Flags = A == QLatin1String("taRightJustify") ? Qt::AlignRight : A == QLatin1String("taCenter") ? Qt::AlignHCenter
                                                                                                      : Qt::AlignLeft;
    Flags |= Qt::AlignTop;
    if (C->BoolProp(QStringLiteral("WordWrap"), false))
      Flags |= Qt::TextWordWrap;
    // Rotated labels: Degree (the program's labels) or Angle, in tenths of a degree.
    const int Tenths = C->Value(QStringLiteral("Degree")) ? C->IntProp(QStringLiteral("Degree"), 0)
                                                          : C->IntProp(QStringLiteral("Angle"), 0);
    // Full turns are drawn like unrotated text.
    if (Tenths % 3600 != 0) {
      P.save();
      P.translate(R.center());
      // Qt turns clockwise for positive angles, so the sign is reversed: 900 tenths turns the text
      // 90 degrees counter-clockwise.
      P.rotate(-Tenths / 10.0);
      // Odd quarter turns swap width and height, as the text then runs along the control's height.
      // A control 20 wide and 100 high at 900 gets a text box of 100 by 20; at 1800 the quotient
      // is 2 and the sides stay.
      const bool Across = (Tenths / 900) % 2 != 0;
      const QSize S = Across ? QSize(R.height(), R.width()) : R.size();
      P.drawText(QRect(QPoint(-S.width() / 2, -S.height() / 2), S), Flags, DzShownText(C));
      P.restore();
    } else
      P.drawText(R, Flags, DzShownText(C));
    // A dotted outline for controls that would be invisible.
    P.setPen(QPen(QColor(180, 180, 180), 1, Qt::DotLine));
    P.setBrush(Qt::NoBrush);
    P.drawRect(R.adjusted(0, 0, -1, -1));
  }
  // The frame's sides.
  if (C->Value(QStringLiteral("Frame.DrawTop")) || C->Value(QStringLiteral("Frame.DrawBottom")) ||
      C->Value(QStringLiteral("Frame.DrawLeft")) || C->Value(QStringLiteral("Frame.DrawRight"))) {
    // Reached when any side is stored, even as false; each side is then drawn only if it is true.
    P.setPen(QPen(DkrpColor(C->IntProp(QStringLiteral("Frame.Color"), 0)), C->IntProp(QStringLiteral("Frame.Width"), 1)));
    const QRect A = R.adjusted(0, 0, -1, -1);
    if (C->BoolProp(QStringLiteral("Frame.DrawTop"), false))
      P.drawLine(A.topLeft(), A.topRight());
    if (C->BoolProp(QStringLiteral("Frame.DrawBottom"), false))
      P.drawLine(A.bottomLeft(), A.bottomRight());
    if (C->BoolProp(QStringLiteral("Frame.DrawLeft"), false))
      P.drawLine(A.topLeft(), A.bottomLeft());
    if (C->BoolProp(QStringLiteral("Frame.DrawRight"), false))
      P.drawLine(A.topRight(), A.bottomRight());
  }
  P.restore();
}

void TDizaynStage::paintEvent(QPaintEvent *) {
  QPainter P(this);
  P.fillRect(rect(), QColor(0xF0, 0xF0, 0xF0));
  // Laid out anew on each paint, so changes made to components elsewhere show up after a plain
  // update().
  Layout();
  for (const auto &E : FRects)
    PaintComponent(P, E.first, E.second);
  // Selection marks.
  for (TDkrpComponent *T : FTargets) {
    const QRect R = SurfaceRect(T);
    // A selected component that is not laid out, such as a hidden one, gets no marks.
    if (R.isNull())
      continue;
    // Black handles mark a single target; grey ones show a group, for which HandleAt offers no
    // resizing.
    const bool Single = FTargets.size() == 1;
    const QList<QRect> H = Handles(R);
    for (int I = 0; I < H.size(); ++I)
      P.fillRect(H[I], Single ? Qt::black : QColor(128, 128, 128));
  }
  if (!FRubber.isNull()) {
    P.setPen(QPen(QColor(128, 128, 128), 2)); // clGray, pen width 2
    P.setBrush(Qt::NoBrush);
    P.drawRect(FRubber);
  }
}
