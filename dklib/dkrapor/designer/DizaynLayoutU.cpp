/*
 * Reads and writes the place of report components and builds the arranging commands on that. Rect
 * gives whole pixels or character cells from whichever form a component stores, and SetRect writes
 * the pixel properties together with Size in millimetres, so both forms stay in step. Align and
 * Nudge go through this pair, while RectMm and SetRectMm carry fractions of a millimetre. Targets
 * are changed in place, and the order of the list counts: the first target is the reference for
 * most alignments.
 */
#include "dklib/dkrapor/designer/DizaynLayoutU.h"

#include "dklib/dkrapor/engine/DkBandEngineU.h"
#include "dklib/dkrapor/files/DkrpModelU.h"

#include <algorithm>
#include <cmath>

namespace DizaynLayout {

namespace {

// Text components are in cells, so this answer overrides HasSize wherever both are asked.
bool IsText(const TDkrpComponent *C) {
  return dynamic_cast<const TZRPrintable *>(C) || dynamic_cast<const TZRBand *>(C) ||
         dynamic_cast<const TZReport *>(C);
}

bool HasSize(const TDkrpComponent *C) {
  return dynamic_cast<const TQRPrintable *>(C) || dynamic_cast<const TQRBand *>(C);
}

// Rounds to the nearest pixel: 25.4 mm gives 96, and 10 mm (37.795) gives 38.
int Px(double AMm) { return int(std::lround(AMm * PxPerMm)); }

// The printable width of a band page in millimetres and in pixels.
double PagePrintableWidthMm(const TQuickRep *P) {
  TDkrpPage *Pg = P->Page();
  double W = Pg->Width(), L = Pg->Length();
  // Sides are swapped only while the page is still stored upright, so one already stored wide is
  // not turned back. 210 x 297 in landscape with side margins of 10 gives 297 - 20 = 277 mm.
  if (Pg->Orientation() == QLatin1String("poLandscape") && W < L)
    std::swap(W, L);
  return W - Pg->LeftMargin() - Pg->RightMargin();
}
int PagePrintableWidth(const TQuickRep *P) { return Px(PagePrintableWidthMm(P)); }

} // namespace

QRect Rect(const TDkrpComponent *C) {
  // Size wins when stored, as in the run engine.
  if (IsText(C) || !HasSize(C) || (!C->Value(QStringLiteral("Size.Width")) && !C->Value(QStringLiteral("Size.Height"))))
    return QRect(C->Left(), C->Top(), C->Width(), C->Height());
  // One stored dimension is enough to get here, and parts that are not stored count as 0.
  // WriteSizeMm stores no left or top for a band, so those normally come out as 0.
  return QRect(Px(C->FloatProp(QStringLiteral("Size.Left"), 0)), Px(C->FloatProp(QStringLiteral("Size.Top"), 0)),
               Px(C->FloatProp(QStringLiteral("Size.Width"), 0)), Px(C->FloatProp(QStringLiteral("Size.Height"), 0)));
}

namespace {

// The place in millimetres (kept to a thousandth) that the run engine reads; a band keeps
// only its size.
void WriteSizeMm(TDkrpComponent *C, const QRectF &AMm) {
  // A thousandth of a millimetre is far below a pixel, so whole pixels survive the round trip: 38
  // px is stored as 10.054 mm, which converts to 37.999 and rounds to 38 again.
  auto Mm = [](double A) { return std::round(A * 1000.0) / 1000.0; };
  if (!dynamic_cast<TQRBand *>(C)) {
    C->SetFloatProp(QStringLiteral("Size.Left"), Mm(AMm.left()));
    C->SetFloatProp(QStringLiteral("Size.Top"), Mm(AMm.top()));
  }
  C->SetFloatProp(QStringLiteral("Size.Width"), Mm(AMm.width()));
  C->SetFloatProp(QStringLiteral("Size.Height"), Mm(AMm.height()));
}

} // namespace

void SetRect(TDkrpComponent *C, const QRect &R) {
  C->SetLeft(R.left());
  C->SetTop(R.top());
  C->SetWidth(R.width());
  C->SetHeight(R.height());
  if (IsText(C) || !HasSize(C))
    return;
  WriteSizeMm(C, QRectF(R.left() / PxPerMm, R.top() / PxPerMm, R.width() / PxPerMm, R.height() / PxPerMm));
}

bool HasMmPlace(const TDkrpComponent *C) { return !IsText(C) && HasSize(C); }

QRectF RectMm(const TDkrpComponent *C) { return DkrpRectMm(C); }

// Size is written whatever the class, so ask HasMmPlace first; a text component would get pixel
// counts as cells.
void SetRectMm(TDkrpComponent *C, const QRectF &R) {
  C->SetLeft(Px(R.left()));
  C->SetTop(Px(R.top()));
  C->SetWidth(Px(R.width()));
  C->SetHeight(Px(R.height()));
  WriteSizeMm(C, R);
}

QRectF PrintableOf(const TDkrpComponent *C) {
  const auto *Band = dynamic_cast<const TQRBand *>(C->Owner());
  if (!Band || IsText(C))
    return {};
  double W = RectMm(Band).width();
  // The page's width replaces the band's own when the band lies directly on a band page.
  if (const auto *Page = dynamic_cast<const TQuickRep *>(Band->Owner()))
    W = PagePrintableWidthMm(Page);
  return QRectF(0, 0, W, RectMm(Band).height());
}

QSize ParentSize(const TDkrpComponent *C) {
  const auto *Parent = dynamic_cast<const TDkrpComponent *>(C->Owner());
  if (!Parent)
    return {};
  if (const auto *Band = dynamic_cast<const TQRBand *>(Parent)) {
    int W = Rect(Band).width();
    // Here the band's own width comes first and the page only fills in when it is not positive,
    // the reverse of PrintableOf.
    if (W <= 0)
      if (const auto *P = dynamic_cast<const TQuickRep *>(Band->Owner()))
        W = PagePrintableWidth(P);
    return QSize(W, Rect(Band).height());
  }
  if (const auto *P = dynamic_cast<const TQuickRep *>(Parent))
    return QSize(Px(P->Page()->Width()), Px(P->Page()->Length()));
  if (const auto *Band = dynamic_cast<const TZRBand *>(Parent)) {
    // Text bands take their width from the report, in characters; without a TZReport as owner it
    // stays 0.
    int W = 0;
    if (const auto *Z = dynamic_cast<const TZReport *>(Band->Owner()))
      W = Z->PageWidth() - Z->Margins()->Left() - Z->Margins()->Right();
    return QSize(W, Band->Height());
  }
  if (const auto *Z = dynamic_cast<const TZReport *>(Parent))
    return QSize(Z->PageWidth(), Z->PageHeight());
  return QSize(Parent->Width(), Parent->Height());
}

namespace {

// Centres the targets' bounding box in the parent of the target with the right-most
// (bottom-most) edge.
void CentreInParent(const QList<TDkrpComponent *> &T, bool AHorizontal) {
  auto Pos = [&](const QRect &R) { return AHorizontal ? R.left() : R.top(); };
  auto Len = [&](const QRect &R) { return AHorizontal ? R.width() : R.height(); };
  int L = Pos(Rect(T.first()));
  for (TDkrpComponent *C : T)
    L = std::min(L, Pos(Rect(C)));
  // The far edge's target: the first in selection order, the last one when it holds the
  // largest value.
  int Far = 0;
  for (int I = 1; I < T.size(); ++I) {
    const QRect A = Rect(T[I]), B = Rect(T[Far]);
    if (Pos(A) + Len(A) > Pos(B) + Len(B))
      Far = I;
  }
  // On a tie the loop keeps the earliest target, but the last one in the selection takes
  // precedence. This matters because the chosen target supplies the parent size.
  const QRect Last = Rect(T.last()), FarR = Rect(T[Far]);
  if (Pos(Last) + Len(Last) == Pos(FarR) + Len(FarR))
    Far = int(T.size()) - 1;
  const QRect R = Rect(T[Far]);
  const QSize PS = ParentSize(T[Far]);
  const int P = AHorizontal ? PS.width() : PS.height();
  // The offset is subtracted from each position. A box from 20 to 80 in a parent of 200 gives 20 +
  // (60 - 200) / 2 = -50, so everything moves by 50 and the box spans 70 to 130.
  const int Offset = L + ((Pos(R) + Len(R) - L) - P) / 2;
  for (TDkrpComponent *C : T) {
    QRect X = Rect(C);
    if (AHorizontal)
      X.moveLeft(X.left() - Offset);
    else
      X.moveTop(X.top() - Offset);
    SetRect(C, X);
  }
}

void Space(const QList<TDkrpComponent *> &T, bool AHorizontal) {
  QList<TDkrpComponent *> S = T;
  auto Pos = [&](TDkrpComponent *C) { return AHorizontal ? Rect(C).left() : Rect(C).top(); };
  std::stable_sort(S.begin(), S.end(), [&](TDkrpComponent *A, TDkrpComponent *B) { return Pos(A) < Pos(B); });
  const int N = int(S.size());
  // Equal steps are between leading edges, not gaps, and the outermost two stay put. Positions 10,
  // 15 and 71 give a step of 61 / 2 = 30, so the middle one goes to 40 and the last interval keeps
  // the odd unit. Fewer than two targets would divide by zero or less; Align demands three.
  const int Step = (Pos(S.last()) - Pos(S.first())) / (N - 1);
  for (int K = 1; K <= N - 2; ++K) {
    QRect R = Rect(S[K]);
    const int V = Pos(S[K - 1]) + Step;
    if (AHorizontal)
      R.moveLeft(V);
    else
      R.moveTop(V);
    SetRect(S[K], R);
  }
}

} // namespace

bool Align(const QList<TDkrpComponent *> &T, TDzAlign ACommand) {
  const int N = int(T.size());
  int Minimum = 2;
  if (ACommand == dzHCentreInParent || ACommand == dzVCentreInParent)
    Minimum = 1;
  else if (ACommand == dzHSpace || ACommand == dzVSpace)
    Minimum = 3;
  // Checked before T.first() is read, so an empty selection changes nothing.
  if (N < Minimum)
    return false;
  switch (ACommand) {
  case dzHCentreInParent:
    CentreInParent(T, true);
    return true;
  case dzVCentreInParent:
    CentreInParent(T, false);
    return true;
  case dzHSpace:
    Space(T, true);
    return true;
  case dzVSpace:
    Space(T, false);
    return true;
  default:
    break;
  }
  // Taken once before the loop, so the reference stays fixed while the targets are rewritten, the
  // first one included.
  const QRect F = Rect(T.first());
  for (TDkrpComponent *C : T) {
    QRect R = Rect(C);
    switch (ACommand) {
    case dzLefts: R.moveLeft(F.left()); break;
    case dzHCentres: R.moveLeft(F.left() + F.width() / 2 - R.width() / 2); break;
    // Left plus width is used because QRect::right() is one less. A reference at 10 with width 30
    // puts a target of width 12 at 28, and both end at 40.
    case dzRights: R.moveLeft(F.left() + F.width() - R.width()); break;
    case dzSameWidth: R.setWidth(F.width()); break;
    case dzTops: R.moveTop(F.top()); break;
    case dzVCentres: R.moveTop(F.top() + F.height() / 2 - R.height() / 2); break;
    case dzBottoms: R.moveTop(F.top() + F.height() - R.height()); break;
    case dzSameHeight: R.setHeight(F.height()); break;
    default: break;
    }
    SetRect(C, R);
  }
  return true;
}

void Nudge(const QList<TDkrpComponent *> &T, int ADx, int ADy, bool ASize) {
  for (TDkrpComponent *C : T) {
    QRect R = Rect(C);
    if (ASize) {
      // Shrinking stops at zero, so no negative size is stored.
      R.setWidth(std::max(0, R.width() + ADx));
      R.setHeight(std::max(0, R.height() + ADy));
    } else
      R.translate(ADx, ADy);
    SetRect(C, R);
  }
}

bool AutoCharacterNumbers(const QList<TDkrpComponent *> &T) {
  if (T.size() < 2)
    return false;
  for (int K = 0; K < T.size(); ++K)
    T[K]->SetTag(K + 1);
  return true;
}

void BringToFront(TDkrpComponent *C) {
  // The last valid index; a component without an owner has no order and is left alone.
  if (C->Owner())
    C->SetComponentIndex(C->Owner()->ComponentCount() - 1);
}

void SendToBack(TDkrpComponent *C) {
  if (C->Owner())
    C->SetComponentIndex(0);
}

} // namespace DizaynLayout
