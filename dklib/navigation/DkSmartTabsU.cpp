/*
 * Draws a bar of tabs and keeps it in step with the MDI child forms behind them. The geometry
 * class works out positions and hit tests from plain numbers, which the bar's CalcLayout
 * refreshes, so a hit test is as fresh as the last layout. A hook object owned by each form adds,
 * renames, activates and removes that form's tab; clicks go the other way, as messages posted to
 * the form or the MDI client. The bar also holds a menu search box that widens while in use and
 * lists its matches in a popup.
 */
#include "dklib/navigation/DkSmartTabsU.h"

#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/controls/DkPopupU.h"
#include "dklib/navigation/F_SmartTabsU.h"

#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Menus.h"
#include "platform/ui/SkinManager.h"
#include "platform/ui/StdCtrls.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLinearGradient>
#include <QListWidgetItem>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QToolTip>
#include <QWheelEvent>

#include <cmath>

// --- Geometry.

void TSmartTabsGeometry::CalcLayout() {
  // 1.
  const bool WasScroll = ScrollMode;
  // The mode is decided anew on each call; WasScroll keeps the previous answer so that step 8
  // reacts just to the change into scrolling.
  ScrollMode = false;
  // 2.
  int A = TabAreaWidth - (TabOverLap + 50);
  if (ShowButton)
    A -= 24;
  // 3.
  PinnedTabs = PinnedCount;
  const int U = Count - PinnedTabs;
  const int Pt = PT();
  // 4.
  int C = U > 0 ? (A - Pt) / U : 0;
  // C is now the even share of the free width: 500 pixels for 3 unpinned tabs give 166. Without
  // unpinned tabs it is 0 and no division takes place.
  if (C < SmartTabMinWidth)
    C = SmartTabMinWidth;
  // With unpinned tabs present, this holds only after the share was raised to the minimum, since
  // an unraised share fits by construction. Taking the maximum makes the overflow test of step 6
  // come out true.
  if (A - Pt < U * (C - TabOverLap))
    C = SmartTabMaxWidth;
  if (C > SmartTabMaxWidth)
    C = SmartTabMaxWidth;
  // 5.
  TabWidth = C + TabOverLap;
  BmPWidth = PinnedTabs > 0 ? Pt + TabOverLap : 0;
  // The 64 pixels are the 20 of the left arrow plus the 44 kept on the right, 20 for the other
  // arrow and 24 for the add button.
  BmTwidth = TabAreaWidth - BmPWidth - 64;
  // 6.
  if (U > 0 && Pt + U * C + TabOverLap > TabAreaWidth - 24) {
    // In scrolling mode the tabs get the minimum width and the rest is reached by moving the
    // strip. A bar 500 wide without pinned tabs has a viewport of 436, starting at 20.
    ScrollMode = true;
    TabWidth = SmartTabMinWidth + TabOverLap;
    BmTwidth = TabAreaWidth - (BmPWidth + 64);
    // ScrollView is a range stored in a point: x is the left end and y the right end of the
    // visible part, in strip coordinates.
    ScrollView = QPoint(ScrollOff, ScrollOff + BmTwidth);
    ScrollTabs = U;
    // Strip length less viewport. With an overlap of 15, ten tabs stepping by 100 and a viewport
    // of 436 this is 15 + 1000 - 436 = 579.
    ScrollMax = TabOverLap + U * (TabWidth - TabOverLap) - BmTwidth;
  }
  // 7.
  BmTabs = QRect(QPoint(BmPWidth + 20, 0), QPoint(TabAreaWidth - 44, Height));
  // 8.
  if (ScrollMode && !WasScroll && ActiveTab > PinnedTabs)
    ScrollTabIntoView(ActiveTab);
}

// Left edges advance by less than a tab's width, so neighbours share their slanted ends; the
// unpinned tabs start where the pinned block's steps end.
int TSmartTabsGeometry::TabLeft(int AIndex) const {
  if (AIndex < PinnedTabs)
    return TabOffset + AIndex * (SmartTabPinnedWidth - TabOverLap);
  return TabOffset + PT() + (AIndex - PinnedTabs) * Step();
}

// The outline runs from the bottom left corner over the top to the bottom right. The flat top
// spans X + 15 to X + W - 15, so a width under 30 would make the two slopes cross.
QPolygon TSmartTabsGeometry::TabPolygon(int X, int W, int T, int B) {
  QPolygon P;
  P << QPoint(X, B) << QPoint(X + 3, B - 4) << QPoint(X + 11, T + 3) << QPoint(X + 13, T + 1) << QPoint(X + 15, T)
    << QPoint(X + W - 15, T) << QPoint(X + W - 13, T + 1) << QPoint(X + W - 11, T + 3) << QPoint(X + W - 3, B - 4)
    << QPoint(X + W, B);
  return P;
}

QPolygon TSmartTabsGeometry::NormalPolygon(int AIndex) const {
  return TabPolygon(TabLeft(AIndex), TabWidthOf(AIndex), TabOffsetTop, ClientHeight - 1);
}

// These are strip coordinates: K counts from the first unpinned tab and the scroll offset is not
// included, so a point must be converted before it is tested against this shape.
QPolygon TSmartTabsGeometry::ScrollPolygon(int K) const {
  return TabPolygon(ScrollX(K), TabWidth, TabOffsetTop, Height - 1);
}

// Even-odd test: each edge crossed to the right of the point flips the answer. The comparison is
// strict on one side, so a corner shared by two edges is not counted twice, and the polygon's
// lowest row counts as outside.
bool TSmartTabsGeometry::PointInPolygon(const QPoint &P, const QPolygon &APoly) {
  bool Inside = false;
  const int N = static_cast<int>(APoly.size());
  for (int I = 0, J = N - 1; I < N; J = I++) {
    const QPoint &A = APoly[J], &B = APoly[I];
    if ((B.y() > P.y()) != (A.y() > P.y())) {
      // The division cannot be by zero, because the condition above holds only for edges whose
      // ends differ in y.
      const double Xc = A.x() + double(P.y() - A.y()) * (B.x() - A.x()) / double(B.y() - A.y());
      if (P.x() < Xc)
        Inside = !Inside;
    }
  }
  return Inside;
}

// Division gives a candidate index, and the polygons of it and its neighbours then decide, because
// overlapping tabs cover more than one step. The result is a tab index, or -1 for a point on no
// tab. The first branch handles the normal layout and the pinned block, the second the scrolled
// strip.
int TSmartTabsGeometry::GetTabAtXY(int X, int Y) const {
  const QPoint Pt(X, Y);
  if (!ScrollMode || X <= BmPWidth) {
    const int R = X - TabOffset;
    const int U = Count - PinnedTabs;
    if (Count == 0 || R > PT() + U * Step() + TabOverLap)
      return -1;
    // With a step of 100, an overlap of 15, no pinned tabs and no offset, X 205 gives candidate 2,
    // although tab 1 reaches to 215 and may still cover the point.
    const int Cand = (R > 0 && R < PT() + TabOverLap) ? R / (SmartTabPinnedWidth - TabOverLap)
                                                       : (R - PT()) / Step() + PinnedTabs;
    // In the scrolling mode the unpinned tabs are not here: only the pinned block counts.
    auto In = [&](int I) {
      if (I < 0 || I >= Count || (ScrollMode && I >= PinnedTabs))
        return false;
      return PointInPolygon(Pt, NormalPolygon(I));
    };
    // The tabs are painted from right to left, so in the shared part the left neighbour lies on
    // top and wins. The active tab is painted last, so as candidate it keeps the point if its own
    // shape contains it. In scrolling mode a candidate just past the pinned block also steps back
    // to the last pinned tab.
    bool Prev = Cand > 0 && (In(Cand - 1) || (ScrollMode && Cand == PinnedTabs));
    if (Prev && Cand == ActiveTab)
      Prev = !In(Cand);
    const bool Next = Cand < Count - 1 && In(Cand + 1);
    const int Res = Cand + (Next ? 1 : 0) - (Prev ? 1 : 0);
    if (Res < 0 || Res >= Count || !In(Res))
      return -1;
    return Res;
  }
  if (X >= BmPWidth + 20 && X <= TabAreaWidth - 44) {
    // Converts to strip coordinates. X 70 with an offset of 150 and no pinned block gives 70 + 150
    // - 20 = 200, which at a step of 100 is strip tab 2.
    const QPoint S(X + ScrollOff - BmPWidth - 20, Y);
    const int K = S.x() / Step();
    auto In = [&](int I) { return I >= 0 && I < ScrollTabs && PointInPolygon(S, ScrollPolygon(I)); };
    bool Prev = K > 0 && In(K - 1);
    if (Prev && K + PinnedTabs == ActiveTab)
      Prev = !In(K);
    const bool Next = K + PinnedTabs < Count - 1 && In(K + 1);
    const int Res = K + (Next ? 1 : 0) - (Prev ? 1 : 0);
    if (Res < 0 || Res >= ScrollTabs || !In(Res))
      return -1;
    // Strip tabs count from zero, so the pinned ones are added to get the index in the tab list.
    return Res + PinnedTabs;
  }
  return -1;
}

// ARight is the tab's right edge in whichever coordinates the caller uses, the bar's or the
// strip's; the point tested must be in the same ones.
QRect TSmartTabsGeometry::CloseRect(int ARight) const {
  return QRect(QPoint(ARight - 27, TabOffsetTop + TabsHeight() / 2 - 4), QPoint(ARight - 15, TabOffsetTop + TabsHeight() / 2 + 8));
}

// Decides both the drawing of the cross and its hit test. Pinned tabs have none, the active tab
// has one whenever crosses are on, and in scrolling mode no other tab does.
bool TSmartTabsGeometry::CloseCrossShown(int AIndex) const {
  if (!ShowClose || AIndex < PinnedTabs)
    return false;
  if (AIndex == ActiveTab)
    return true;
  if (ScrollMode)
    return false;
  return !AutoHideClose || TabWidth > MinCloseWidth;
}

int TSmartTabsGeometry::GetCloseTabAtXY(int X, int Y) const {
  const int T = GetTabAtXY(X, Y);
  if (T < 0 || T < PinnedTabs || !CloseCrossShown(T))
    return -1;
  if (!ScrollMode)
    return CloseRect(TabLeft(T) + TabWidth).contains(X, Y) ? T : -1;
  const int K = T - PinnedTabs;
  // The strip tab's rectangle is in strip coordinates, so X goes through the same conversion as in
  // GetTabAtXY.
  return CloseRect(ScrollX(K) + TabWidth).contains(X + ScrollOff - BmPWidth - 20, Y) ? T : -1;
}

bool TSmartTabsGeometry::InAddButton(int X, int Y) const {
  if (!ShowButton)
    return false;
  if (ScrollMode)
    return QRect(QPoint(TabAreaWidth - 24, Height - 20), QPoint(TabAreaWidth - 6, Height - 4)).contains(X, Y);
  // These points are the outline DrawAddButton paints outside the scrolling mode, so the two have
  // to be changed together.
  const int T = TabOffsetTop, B = ClsBtnX;
  QPolygon P;
  P << QPoint(B + 3, T + 21) << QPoint(B, T + 19) << QPoint(B - 4, T + 8) << QPoint(B - 3, T + 6) << QPoint(B + 13, T + 6)
    << QPoint(B + 16, T + 8) << QPoint(B + 20, T + 19) << QPoint(B + 20, T + 21);
  return PointInPolygon(QPoint(X, Y), P);
}

// Returns 1 over the left arrow, 2 over the right one and 0 elsewhere, including whenever the bar
// is not scrolling.
int TSmartTabsGeometry::ScrollArea(int X, int Y) const {
  if (!ScrollMode || Y < 0 || Y > Height)
    return 0;
  if (X >= BmPWidth && X <= BmPWidth + 20)
    return 1;
  if (X >= TabAreaWidth - 44 && X <= TabAreaWidth - 24)
    return 2;
  return 0;
}

void TSmartTabsGeometry::ClampScroll() {
  // The upper limit comes first: should ScrollMax be negative, the second test still brings the
  // offset back to 0.
  if (ScrollOff > ScrollMax)
    ScrollOff = ScrollMax;
  if (ScrollOff < 0)
    ScrollOff = 0;
  // The visible range is rebuilt with the offset, because ScrollTabIntoView measures against it.
  ScrollView = QPoint(ScrollOff, ScrollOff + BmTwidth);
}

void TSmartTabsGeometry::ScrollStep(bool ALeft) {
  ScrollOff += ALeft ? -SmartTabMinWidth / 4 : SmartTabMinWidth / 4;
  ClampScroll();
}

// Moves the strip by the least amount that shows the tab. With a visible range of 0 to 400, a tab
// from 350 to 465 shifts it by 65. ScrollView must match ScrollOff on entry, or the shift is
// measured from an old range.
void TSmartTabsGeometry::ScrollTabIntoView(int AIndex) {
  const int L = (AIndex - PinnedTabs) * Step();
  if (L < ScrollOff)
    ScrollOff = L;
  else if (ScrollView.y() < L + TabWidth)
    ScrollOff += L + TabWidth - ScrollView.y();
  ClampScroll();
}

// --- The form hook.

namespace DkSmartTabsU {

// The hook of one form: owned by the form (freed with it). The tab goes when the form is
// freed; a form closed with caHide or caMinimize keeps it.
class TFormEventControl : public TComponent {
public:
  TFormEventControl(TForm *AOwner, TDkSmartTabs *DkSmartTabs) : TComponent(AOwner), FFrom(AOwner), FDkSmartTabs(DkSmartTabs) {
    // Hooks the form's events so that activating it selects its tab, closing it with caFree
    // removes the tab and showing it refreshes the caption.
    FActivate.Hook(AOwner, AOwner->OnActivate, [this](TObject *) { HookActivate(); });
    FClose.Hook(AOwner, AOwner->OnClose, [this](TObject *, TCloseAction &A) { HookClose(A); });
    FShow.Hook(AOwner, AOwner->OnShow, [this](TObject *) { UpdateTabCaption(); });
    // The header is looked up before the tab is added, because GetTabCaption takes the title from
    // it and falls back to the form's caption without one.
    FDkFormHeader = dynamic_cast<TDKFormHeader *>(AOwner->TComponent::FindComponent(QStringLiteral("DKFormHeader1")));
    if (FDkFormHeader)
      FDkFormHeader->OnTitleChange = [this](TObject *) { UpdateTabCaption(); };
    FDkSmartTabs->AddObject(GetTabCaption(), AOwner);
    FDkSmartTabs->ActiveTabObj(AOwner);
  }
  // Runs when the form frees its components. If HookClose has removed the tab already, the search
  // finds no index and nothing happens; if the bar went first, the QPointer is null.
  ~TFormEventControl() override {
    if (FDkSmartTabs)
      FDkSmartTabs->DeleteTab(FFrom);
  }
  QString ClassName() const override { return QStringLiteral("TFormEventControl"); }

private:
  QString GetTabCaption() const { return FDkFormHeader ? FDkFormHeader->Title() : FFrom->Caption(); }
  void UpdateTabCaption() {
    if (FDkSmartTabs)
      FDkSmartTabs->ReplaceTitle(GetTabCaption(), FFrom);
  }
  void HookActivate() {
    if (!FDkSmartTabs)
      return;
    // An exception raised while the tab is selected ends here and does not disturb the activation
    // of the form.
    try {
      FDkSmartTabs->ActiveTabObj(FFrom);
    } catch (...) {
    }
  }
  void HookClose(TCloseAction &Action) {
    if (Action == caFree && FDkSmartTabs)
      FDkSmartTabs->DeleteTab(FFrom);
  }

  TForm *FFrom;
  QPointer<TDkSmartTabs> FDkSmartTabs;
  TComponentRef<TDKFormHeader> FDkFormHeader{this};
  TEventHook<void(TObject *)> FActivate;
  TEventHook<void(TObject *, TCloseAction &)> FClose;
  TEventHook<void(TObject *)> FShow;
};

} // namespace DkSmartTabsU

// --- The bar.

TDkSmartTabs::TDkSmartTabs(TComponent *AOwner) : QWidget(nullptr), TControl(AOwner, this) {
  if (auto *P = dynamic_cast<QWidget *>(AOwner ? AOwner->QtObject() : nullptr))
    SetParent(P);
  // Without tracking, Qt reports moves only while a button is held, and the hot tab, hot cross and
  // hint would not follow the pointer.
  setMouseTracking(true);
  SetCursor(crHandPoint);
  resize(150, 30);
  setFixedHeight(FG.TabOffsetTop + 26);
  FG.ActiveTab = 0;
  // The clock is a function object, so HintTimerTick takes its time from whatever is set here.
  Now = [] { return QDateTime::currentMSecsSinceEpoch(); };
  ScrollTimer = new QTimer(this);
  ScrollTimer->setInterval(25);
  connect(ScrollTimer, &QTimer::timeout, this, [this] {
    // The timer repeats the arrow's step while the mouse button is held; it is started by a press
    // or a move over an arrow and stopped on release.
    ScrollStepDrag();
    update();
  });
  FHintTimer = new QTimer(this);
  FHintTimer->setInterval(20);
  connect(FHintTimer, &QTimer::timeout, this, [this] { HintTimerTick(); });
  FHintTimer->start();
  // The search box.
  FAramaBtnEdit = new TEdit(this);
  FAramaBtnEdit->SetName(QStringLiteral("DkSmartTabsAramaBtnEdit"));
  FAramaBtnEdit->SetParent(this);
  FAramaBtnEdit->SetText(QStringLiteral("Arama..."));
  FAramaBtnEdit->SetTabStop(false);
  FAramaBtnEdit->setStyleSheet(QStringLiteral("QLineEdit { color: #a6a6a6; font-weight: bold; }"));
  UpdateSearchVisibility();
  SetAlign(alTop);
  // Until here paintEvent draws nothing and FireTabChange stays silent, so neither meets a
  // half-built bar.
  InCreate = false;
}

TDkSmartTabs::~TDkSmartTabs() {
  Destroying();
  // The popup was created without an owner, so the bar frees the last one itself.
  delete FDefPopup;
}

void TDkSmartTabs::CalcLayout() {
  // The search box and a 10 pixel margin are taken off the tab area. isVisibleTo answers for the
  // box's own setting, so the width is right even while the bar is not on screen.
  FG.TabAreaWidth = width() - (FAramaBtnEdit && FAramaBtnEdit->isVisibleTo(this) ? FAramaBtnEdit->width() + 10 : 0);
  FG.Height = height();
  FG.ClientHeight = height();
  FG.Count = Count();
  int P = 0;
  // Counting stops at the first unpinned tab, so the layout relies on the pinned tabs forming one
  // block at the front. InsertObj, PinTab, UnPinTab and dragging keep it so.
  while (P < Count() && TabPinned(P))
    ++P;
  FG.PinnedCount = P;
  FG.CalcLayout();
  // The add button follows the last tab, behind its slanted end.
  FG.ClsBtnX = FG.TabOffset + FG.PT() + (Count() - FG.PinnedTabs) * FG.Step() + FG.TabOverLap;
}

void TDkSmartTabs::FireTabChange() {
  if (!InCreate && OnTabChange)
    Guarded([&] { OnTabChange(this); });
}

void TDkSmartTabs::AddForm(TForm *AForm) {
  // A form that already has a tab gets no second hook. The new hook belongs to the form and adds
  // the tab in its constructor.
  if (AForm && FindTabIndex(AForm) == -1)
    new DkSmartTabsU::TFormEventControl(AForm, this);
}

int TDkSmartTabs::AddObject(const QString &ATab, TObject *AObject) {
  FTabs.append({ATab, AObject});
  FG.ActiveTab = Count() - 1;
  CalcLayout();
  // The view is first put back to the start, offset and range together, and then moved right just
  // far enough to show the new last tab.
  if (FG.ScrollMode && !TabPinned(FG.ActiveTab)) {
    FG.ScrollOff = 0;
    FG.ScrollView = QPoint(0, FG.BmTwidth);
    FG.ScrollTabIntoView(FG.ActiveTab);
  }
  FireTabChange();
  update();
  return FG.ActiveTab;
}

void TDkSmartTabs::InsertObj(int AIndex, const QString &ATab, TObject *AObject) {
  // The index must name an existing tab, so this neither appends nor fills an empty bar; AddObject
  // does that.
  if (AIndex < 0 || AIndex >= Count())
    return;
  FTabs.insert(AIndex, {ATab, AObject});
  int I = AIndex;
  // The pinned block stays in front: a pinned tab behind it goes to its end, an unpinned
  // one inside it to the first place after it.
  int Block = 0;
  // Block counts the pinned tabs other than the new one. With two of them, an unpinned tab
  // inserted at 0 moves to 2, and a pinned one inserted at 4 moves to 2 as well.
  for (int J = 0; J < Count(); ++J)
    if (J != I && TabPinned(J))
      ++Block;
  if (TabPinned(I) ? I > Block : I < Block) {
    FTabs.move(I, Block);
    I = Block;
  }
  CalcLayout();
  FG.ActiveTab = I;
  if (FG.ScrollMode && !TabPinned(I)) {
    // Resetting the position resets the visible part with it.
    if (I == Count() - 1)
      FG.ScrollOff = 0;
    FG.ClampScroll();
    FG.ScrollTabIntoView(I);
  }
  FireTabChange();
  update();
}

void TDkSmartTabs::DeleteTab(int AIndex) {
  if (AIndex < 0 || AIndex >= Count())
    return;
  FTabs.removeAt(AIndex);
  // An index past the end falls back to the last tab; removing the sole tab leaves -1, which
  // TabObject answers with nullptr.
  if (FG.ActiveTab >= Count())
    FG.ActiveTab = Count() - 1;
  FireTabChange();
  if (Count() == 0)
    FG.PinnedTabs = FG.PinnedCount = 0;
  CalcLayout();
  if (FG.ScrollMode && FG.ActiveTab >= 0 && !TabPinned(FG.ActiveTab)) {
    if (FG.ActiveTab == Count() - 1)
      FG.ScrollOff = 0;
    // ClampScroll renews the visible range before the tab is brought into view. With a viewport of
    // 400, an offset just reset from 300 to 0 and a tab ending at 900, the old range end of 700
    // would give a shift of 200 where 500 is needed.
    FG.ClampScroll();
    FG.ScrollTabIntoView(FG.ActiveTab);
  }
  update();
}

bool TDkSmartTabs::DeleteTab(TObject *AObject) {
  const int I = FindTabIndex(AObject);
  if (I < 0)
    return false;
  DeleteTab(I);
  return true;
}

// Objects are compared by address and not followed; the first match wins and -1 means none.
int TDkSmartTabs::FindTabIndex(TObject *AObject) const {
  for (int I = 0; I < Count(); ++I)
    if (FTabs[I].Object == AObject)
      return I;
  return -1;
}

QStringList TDkSmartTabs::Tabs() const {
  QStringList L;
  for (const TTab &T : FTabs)
    L << T.Caption;
  return L;
}

TObject *TDkSmartTabs::TabObject(int AIndex) const {
  return AIndex >= 0 && AIndex < Count() ? FTabs[AIndex].Object : nullptr;
}

bool TDkSmartTabs::ReplaceTitle(const QString &ATitle, TObject *AObject) {
  const int I = FindTabIndex(AObject);
  if (I < 0)
    return false;
  SetTabName(I, ATitle);
  return true;
}

bool TDkSmartTabs::ActiveTabObj(TObject *AObject) {
  const int I = FindTabIndex(AObject);
  if (I < 0)
    return false;
  SetActiveTab(I);
  return true;
}

QString TDkSmartTabs::GetTabName(int AIndex) const {
  if (AIndex < 0 || AIndex >= Count())
    return QString();
  return TabPinned(AIndex) ? FTabs[AIndex].Caption.mid(FPinnedStr.size()) : FTabs[AIndex].Caption;
}

void TDkSmartTabs::SetTabName(int AIndex, const QString &AName) {
  if (AIndex < 0 || AIndex >= Count())
    return;
  // The prefix is the pin mark itself, so a rename has to put it back or the tab would lose its
  // pinned state.
  FTabs[AIndex].Caption = TabPinned(AIndex) ? FPinnedStr + AName : AName;
  update();
}

// Pinned state is not stored apart: a tab is pinned when its caption starts with FPinnedStr. An
// empty prefix pins nothing, as otherwise each caption would match.
bool TDkSmartTabs::TabPinned(int AIndex) const {
  return AIndex >= 0 && AIndex < Count() && !FPinnedStr.isEmpty() && FTabs[AIndex].Caption.startsWith(FPinnedStr);
}

// Moves the tab to the end of the pinned block and then marks its caption.
void TDkSmartTabs::PinTab(int AIndex) {
  if (AIndex < 0 || AIndex >= Count() || TabPinned(AIndex))
    return;
  CalcLayout();
  const int Target = FG.PinnedTabs;
  const int Active = FG.ActiveTab;
  FTabs.move(AIndex, Target);
  FTabs[Target].Caption = FPinnedStr + FTabs[Target].Caption;
  // The active tab has to stay the same tab after the move. With one pinned tab, pinning index 3
  // moves it to 1, and an active tab at 2 becomes 3.
  if (Active == AIndex)
    FG.ActiveTab = Target;
  else if (Active >= Target && Active < AIndex)
    FG.ActiveTab = Active + 1;
  CalcLayout();
  update();
}

// The reverse of PinTab: the tab goes to the last pinned place and loses its mark there, which
// makes it the first unpinned tab and leaves no gap in the block.
void TDkSmartTabs::UnPinTab(int AIndex) {
  if (!TabPinned(AIndex))
    return;
  CalcLayout();
  const int Target = FG.PinnedTabs - 1;
  const int Active = FG.ActiveTab;
  FTabs.move(AIndex, Target);
  FTabs[Target].Caption = FTabs[Target].Caption.mid(FPinnedStr.size());
  // With three pinned tabs, unpinning index 0 moves it to 2, and an active tab at 1 becomes 0.
  if (Active == AIndex)
    FG.ActiveTab = Target;
  else if (Active > 0 && Active > AIndex && Active <= Target)
    FG.ActiveTab = Active - 1;
  CalcLayout();
  update();
}

int TDkSmartTabs::GetTabAtXY(int X, int Y) {
  CalcLayout();
  return FG.GetTabAtXY(X, Y);
}

// Selects the tab in the bar alone; the form behind it is brought forward by ActivateTabForm.
void TDkSmartTabs::SetActiveTab(int Value) {
  if (Value >= 0 && Value < Count()) {
    FG.ActiveTab = Value;
    CalcLayout();
    if (FG.ScrollMode && !TabPinned(Value)) {
      if (Value == Count() - 1)
        FG.ScrollOff = 0;
      FG.ClampScroll();
      FG.ScrollTabIntoView(Value);
    }
    update();
    FireTabChange();
  } else {
    // An index out of range selects tab 0 and, unlike a valid one, does not fire OnTabChange.
    FG.ActiveTab = 0;
    CalcLayout();
    if (FG.ScrollMode && FG.PinnedTabs == 0)
      FG.ScrollTabIntoView(0);
    update();
  }
}

void TDkSmartTabs::ActivateTabForm() {
  if (ComponentState().Contains(csDesigning))
    return;
  auto *F = dynamic_cast<TForm *>(TabObject(FG.ActiveTab));
  TForm *Main = ApplicationMainForm();
  if (!F || !Main || !Main->MDIClient())
    return;
  // A minimized child needs a restore, since activating it would leave it minimized. The message
  // is posted, so the form changes after the current mouse or menu event has finished.
  PostMessage(Main->ClientHandle(), F->WindowState() == wsMinimized ? WM_MDIRESTORE : WM_MDIACTIVATE,
              static_cast<WPARAM>(F->Handle()), 0);
}

// Posts WM_CLOSE, so the form's own close rules decide later from the message loop. The tab is not
// removed here; the form's hook does that once the form is really going.
void TDkSmartTabs::CloseTabForm(int Index, bool &Close) {
  if (auto *F = dynamic_cast<TForm *>(TabObject(Index)))
    PostMessage(F->Handle(), WM_CLOSE, 0, 0);
  Close = false;
}

void TDkSmartTabs::SelectTab(int AIndex) {
  if (AIndex < 0 || AIndex >= Count())
    return;
  SetActiveTab(AIndex);
  ActivateTabForm();
  // SetActiveTab has reported the change already; this second report comes after the activation
  // was posted.
  FireTabChange();
  update();
}

// --- Painting.

namespace {

QColor C(TColor A, int AAlpha = 255) {
  QColor Q = ColorToQColor(A);
  Q.setAlpha(AAlpha);
  return Q;
}

// Gradient stops of a tab by state (top colour first).
std::pair<QColor, QColor> TabGradient(TabState S) {
  switch (S) {
  case stHot:
    return {C(4227072), C(8454016)};
  case stSelected:
    return {C(16313833), C(14857895)};
  default:
    return {C(0xFFFFFF), C(15790320)};
  }
}

} // namespace

// Returns -1 for no picture. Pinned tabs skip the ShowImages and width tests, because DrawTab
// gives them no text and the picture is what identifies them.
int TDkSmartTabs::ImageIndexOf(int AIndex, bool APinned) const {
  if (!OnGetImageIndex || !FImages)
    return -1;
  if (!APinned && (!FShowImages || (FImageHide && FG.TabWidth <= 80)))
    return -1;
  int Index = -1;
  // The handler takes a non-const sender, hence the cast in this const method.
  OnGetImageIndex(const_cast<TDkSmartTabs *>(this), AIndex, Index);
  return Index;
}

// Paints one tab in the order background, body, picture, cross, text, custom drawing. X and
// AHeight are in the coordinates of the painter passed in, which is the bar's image or the
// scrolled strip; a null ABack skips the background step.
void TDkSmartTabs::DrawTab(QPainter &P, int AIndex, int X, int W, TabState AState, bool AWithClose,
                           const QImage &ABack, bool AClearLeft, bool AClearRight, int AHeight, bool ASolid) {
  const int T = FG.TabOffsetTop, B = AHeight - 1;
  const bool Pinned = AIndex < FG.PinnedTabs;
  // The neighbour under this tab's ends gives way to the background, so that a translucent
  // fill never shows another tab through it.
  if (!FSeeThruTabs && !ABack.isNull()) {
    const QPolygon Poly = TSmartTabsGeometry::TabPolygon(X, W, T, B);
    P.save();
    QPainterPath Path;
    Path.addPolygon(Poly);
    P.setClipPath(Path);
    // Source mode replaces the pixels under the ends instead of blending, so nothing of the
    // neighbour remains beneath the translucent fill.
    P.setCompositionMode(QPainter::CompositionMode_Source);
    if (AClearLeft)
      P.drawImage(QRect(X, 0, FG.TabOverLap, AHeight), ABack, QRect(X, 0, FG.TabOverLap, AHeight));
    if (AClearRight)
      P.drawImage(QRect(X + W - FG.TabOverLap, 0, FG.TabOverLap, AHeight), ABack,
                  QRect(X + W - FG.TabOverLap, 0, FG.TabOverLap, AHeight));
    P.restore();
  }
  const int Level = FLevel[AState];
  P.setPen(QPen(C(FColorBrd[AState]), 1));
  if (ASolid) {
    // The pinned block of the scrolling mode: the state's tab colour at the state's opacity.
    P.setBrush(C(FColorTab[AState], Level));
  } else {
    auto [Top, Bottom] = TabGradient(AState);
    Top.setAlpha(Level);
    Bottom.setAlpha(Level);
    QLinearGradient G(0, T, 0, T + 27);
    G.setColorAt(0, Top);
    G.setColorAt(1, Bottom);
    P.setBrush(G);
  }
  P.drawPolygon(TSmartTabsGeometry::TabPolygon(X, W, T, B));

  QRect Text(QPoint(X + FG.TabOverLap, T), QPoint(X + W - FG.TabOverLap, AHeight - 1));
  // An index at or beyond the image count draws nothing, so a handler may return one without harm.
  if (const int Img = ImageIndexOf(AIndex, Pinned); Img != -1 && Img < FImages->Count()) {
    const int Y = T + (AHeight - T) / 2 - 8;
    // A pinned tab's picture is centred. Otherwise it sits at the left, and the text starts 16
    // pixels further on.
    const int Ix = Pinned ? Text.left() + (Text.width() - 16) / 2 : Text.left() - 3;
    P.drawPixmap(Ix, Y, FImages->GetBitmap(Img).scaled(16, 16));
    Text.setLeft(Text.left() + 16);
  }
  if (AWithClose && !Pinned) {
    // The cross starts 24 pixels from the right edge, inside the area CloseRect tests, which runs
    // from 27 to 15 pixels before that edge. Moving one means moving the other.
    const int X0 = X + W - 24, Y1 = FG.TabsHeight() / 2 + T + 4;
    const bool Hot = FTabX == AIndex && FHotClose;
    if (Hot) {
      P.setPen(Qt::NoPen);
      P.setBrush(FCloseDown ? QColor(52, 52, 52) : QColor(192, 52, 52));
      P.drawEllipse(QRect(X0 - 3, Y1 - 9, 12, 12));
    }
    P.setPen(QPen(Hot ? QColor(Qt::white) : C(FCloseBtnColor), 1.6));
    P.drawLine(QPointF(X0, Y1 - 6), QPointF(X0 + 6, Y1));
    P.drawLine(QPointF(X0 + 6, Y1 - 6), QPointF(X0, Y1));
    // The text gives up 10 pixels so that a long caption is clipped before it reaches the cross.
    Text.setRight(Text.right() - 10);
  }
  if (!Pinned) {
    P.save();
    const int Flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    if (FGdiPTExt)
      Text.setBottom(AHeight - 5);
    P.setClipRect(Text);
    P.setFont(font());
    if (FOutline && !FGdiPTExt) {
      // Four times in the state's outline colour, one pixel left, right, down and up.
      P.setPen(C(FColorOut[AState]));
      for (const QPoint &D : {QPoint(-1, 0), QPoint(1, 0), QPoint(0, 1), QPoint(0, -1)})
        P.drawText(Text.translated(D), Flags, GetTabName(AIndex));
    }
    P.setPen(C(FColorTxt[AState]));
    P.drawText(Text, Flags, GetTabName(AIndex));
    P.restore();
  }
  if (OnCustomDraw) {
    // The painter's state is saved around the handler, so a pen, brush or clip it leaves behind
    // does not reach the next tab.
    P.save();
    Guarded([&] { OnCustomDraw(this, P, QRect(QPoint(X, T), QPoint(X + W, B)), GetTabName(AIndex), AState, AIndex); });
    P.restore();
  }
}

void TDkSmartTabs::DrawArrow(QPainter &P, int K, int M, bool ARight, bool AHighlighted) {
  // S mirrors the shape around K, so one list of points serves both arrows. M is the lowest row
  // and the arrow rises 13 pixels above it.
  const int S = ARight ? -1 : 1;
  QPolygon Poly;
  Poly << QPoint(K, M) << QPoint(K - 6 * S, M - 6) << QPoint(K - 6 * S, M - 7) << QPoint(K, M - 13)
       << QPoint(K + 2 * S, M - 11) << QPoint(K - 2 * S, M - 7) << QPoint(K - 2 * S, M - 6) << QPoint(K + 2 * S, M - 2);
  QLinearGradient G(0, M - 13, 0, M - 5);
  G.setColorAt(0, QColor(0, 0, 0, 94));
  G.setColorAt(1, QColor(48, 48, 48, 88));
  P.setPen(QPen(QBrush(G), 0.5));
  // An arrow that can scroll: the active tab's fill (brush 2); else the inactive one's.
  P.setBrush(AHighlighted ? C(FColorTab[stSelected], FLevel[stSelected]) : C(FColorTab[stNormal], FLevel[stNormal]));
  P.drawPolygon(Poly);
}

void TDkSmartTabs::DrawAddButton(QPainter &P) {
  const TabState S = FButtonDown ? stSelected : FHotButton ? stHot : stNormal;
  QLinearGradient G(0, FG.TabOffsetTop + 6, 0, FG.TabOffsetTop + 29);
  G.setColorAt(0, S == stSelected ? C(16744448) : S == stHot ? C(4227072) : C(0xFFFFFF));
  G.setColorAt(1, S == stSelected ? C(13986304) : S == stHot ? C(8454016) : C(12632256));
  P.setBrush(G);
  P.setPen(QPen(C(12632256), 1));
  int X, T;
  if (FG.ScrollMode) {
    X = FG.TabAreaWidth - 24;
    T = FG.TabOffsetTop + 4;
    P.drawRoundedRect(QRect(X, T, 17, 17), 1, 1);
  } else {
    X = FG.ClsBtnX;
    T = FG.TabOffsetTop + 6;
    QPolygon Poly;
    Poly << QPoint(X + 3, T + 15) << QPoint(X, T + 13) << QPoint(X - 4, T + 2) << QPoint(X - 3, T) << QPoint(X + 13, T)
         << QPoint(X + 16, T + 2) << QPoint(X + 20, T + 13) << QPoint(X + 20, T + 15);
    P.drawPolygon(Poly);
  }
  P.setPen(QPen(QColor(0, 0, 0, 64), 0.5));
  P.setBrush(Qt::white);
  const int Px = X + 4, Py = T + (FG.ScrollMode ? 4 : 3);
  // Two bars of 3 by 9 and 9 by 3 pixels cross in the middle and form the plus sign.
  P.drawRect(QRect(Px + 3, Py, 3, 9));
  P.drawRect(QRect(Px, Py + 3, 9, 3));
}

// Composes the whole bar in an image, which paintEvent then copies to the screen in one step.
QImage TDkSmartTabs::PaintTabs() {
  QImage Bmp(qMax(1, width()), qMax(1, height()), QImage::Format_ARGB32_Premultiplied);
  // Background: the parent's pixels behind the bar, else the background colour.
  if (FTransparent && parentWidget()) {
    Bmp.fill(Qt::transparent);
    QPainter BP(&Bmp);
    // DrawWindowBackground without DrawChildren leaves the child widgets out. Drawing them would
    // include this bar and call its painting again.
    parentWidget()->render(&BP, QPoint(), QRegion(geometry()), QWidget::DrawWindowBackground);
  } else {
    Bmp.fill(C(FColorBackground));
  }
  // The untouched background is kept for DrawTab, which restores it under overlapping tab ends.
  const QImage Back = Bmp.copy();
  if (Count() > 0) {
    CalcLayout();
    QPainter P(&Bmp);
    P.setRenderHint(QPainter::Antialiasing);
    P.setRenderHint(QPainter::TextAntialiasing);
    const int H = height();
    auto StateOf = [&](int I) {
      return I == FG.ActiveTab ? stSelected : I == FHotIdx ? stHot : stNormal;
    };
    if (!FG.ScrollMode) {
      // From right to left, so each tab lies over the start of its right neighbour, and the active
      // one comes last on top of both. GetTabAtXY resolves overlaps in the same order.
      for (int I = Count() - 1; I >= 0; --I) {
        if (I == FG.ActiveTab)
          continue;
        DrawTab(P, I, FG.TabLeft(I), FG.TabWidthOf(I), StateOf(I), FG.CloseCrossShown(I), Back, false,
                I < Count() - 1, H);
      }
      if (FG.ActiveTab >= 0 && FG.ActiveTab < Count()) {
        // A dragged tab is painted at the pointer's position, and its ends are then not cleared,
        // as its neighbours are no longer where the layout puts them.
        const int X = FDragging ? FDragX : FG.TabLeft(FG.ActiveTab);
        DrawTab(P, FG.ActiveTab, X, FG.TabWidthOf(FG.ActiveTab), stSelected, FG.CloseCrossShown(FG.ActiveTab), Back,
                !FDragging, !FDragging, H);
      }
    } else {
      // Pinned block.
      for (int I = FG.PinnedTabs - 1; I >= 0; --I)
        if (I != FG.ActiveTab)
          DrawTab(P, I, FG.TabLeft(I), SmartTabPinnedWidth, StateOf(I), false, Back, false, true, H, true);
      if (FG.ActiveTab >= 0 && FG.ActiveTab < FG.PinnedTabs)
        DrawTab(P, FG.ActiveTab, FG.TabLeft(FG.ActiveTab), SmartTabPinnedWidth, stSelected, false, Back, true, true, H,
                true);
      const int M = H - 7;
      DrawArrow(P, FG.BmPWidth + 12, M, false, FG.ScrollOff > 0);
      // The viewport: the unpinned tabs in scroll coordinates on a strip of their own.
      const int StripW = FG.TabOverLap + FG.ScrollTabs * FG.Step() + 1;
      QImage Strip(qMax(1, StripW), H, QImage::Format_ARGB32_Premultiplied);
      Strip.fill(Qt::transparent);
      {
        // The inner scope ends this painter before the strip is drawn into the bar's image.
        QPainter SP(&Strip);
        SP.setRenderHint(QPainter::Antialiasing);
        // Only tabs near the viewport are drawn. A range of 250 to 650 at a step of 100 gives
        // strip tabs 1 to 6; the extra one on the left is there because its overlapping end may
        // still show.
        const int First = qMax(0, FG.ScrollView.x() / FG.Step() - 1);
        const int Last = qMin(FG.ScrollTabs - 1, FG.ScrollView.y() / FG.Step());
        const QImage None;
        for (int K = Last; K >= First; --K) {
          const int I = K + FG.PinnedTabs;
          if (I != FG.ActiveTab)
            DrawTab(SP, I, FG.ScrollX(K), FG.TabWidth, StateOf(I), false, None, false, false, H);
        }
        if (FG.ActiveTab >= FG.PinnedTabs && FG.ActiveTab < Count()) {
          const int K = FG.ActiveTab - FG.PinnedTabs;
          // -1972 marks a drag that has no position yet; the tab is then drawn in its regular
          // place.
          int X = FDragging && FDragX != -1972 ? FDragX : FG.ScrollX(K);
          // Keeps the dragged tab within the strip; qMax guards the bound when the strip is
          // narrower than a tab.
          X = qBound(0, X, qMax(0, StripW - FG.TabWidth));
          DrawTab(SP, FG.ActiveTab, X, FG.TabWidth, stSelected, true, None, false, false, H);
        }
      }
      // Copies the visible part of the strip between the arrows, which is where the scroll offset
      // takes effect.
      P.drawImage(QRect(FG.BmTabs.left(), 0, FG.BmTwidth, H), Strip, QRect(FG.ScrollOff, 0, FG.BmTwidth, H));
      DrawArrow(P, FG.BmPWidth + 20 + FG.BmTwidth + 7, M, true, FG.ScrollOff < FG.ScrollMax);
    }
    if (FG.ShowButton)
      DrawAddButton(P);
  }
  QPainter L(&Bmp);
  L.setPen(C(10066329));
  L.drawLine(0, 27, width(), 27);
  return Bmp;
}

void TDkSmartTabs::paintEvent(QPaintEvent *) {
  if (InCreate)
    return;
  QPainter P(this);
  P.drawImage(0, 0, PaintTabs());
}

void TDkSmartTabs::resizeEvent(QResizeEvent *AEvent) {
  QWidget::resizeEvent(AEvent);
  PlaceSearchBox();
  CalcLayout();
}

// --- Mouse.

void TDkSmartTabs::mousePressEvent(QMouseEvent *AEvent) {
  QWidget::mousePressEvent(AEvent);
  const QPoint Pos = AEvent->position().toPoint();
  const int X = Pos.x(), Y = Pos.y();
  CalcLayout();
  // Each press starts from a clean state, so nothing of an earlier press or drag can reach the
  // release handler.
  FTabX = -1;
  FCloseDown = false;
  FDragging = false;
  FDragPoint = QPoint(-1, -1);
  FPressButton = AEvent->button();
  const bool Left = AEvent->button() == Qt::LeftButton, Middle = AEvent->button() == Qt::MiddleButton;
  if (AEvent->button() == Qt::RightButton) {
    PopUpTab = FG.GetTabAtXY(X, Y);
    ShowTabsPopup(AEvent->globalPosition().toPoint());
    return;
  }
  if (!Left && !Middle)
    return;
  if (!FG.ScrollMode) {
    // The left button must hit the cross, while the middle button takes the tab anywhere. Either
    // just marks the tab here; closing waits for the release. With ShowClose off both buttons
    // select instead.
    FTabX = Left ? FG.GetCloseTabAtXY(X, Y) : FG.GetTabAtXY(X, Y);
    if (FTabX >= 0 && FG.ShowClose) {
      FCloseDown = true;
    } else {
      FTabX = -1;
      const int T = FG.GetTabAtXY(X, Y);
      if (T >= 0) {
        SelectTab(T);
        FDragTab = T;
        // Remembering the press point arms a drag; mouseMoveEvent ignores movement while it is
        // (-1, -1).
        FDragPoint = Pos;
      }
    }
  } else {
    const int T = FG.GetTabAtXY(X, Y);
    if (T >= 0) {
      FTabClose = T;
      if (Middle)
        FTabX = T;
      else if (T == FG.ActiveTab && FG.GetCloseTabAtXY(X, Y) == T)
        FTabX = T;
      if (FTabX == -1) {
        SelectTab(T);
        FDragTab = T;
        FDragPoint = Pos;
      } else {
        FCloseDown = true;
      }
    }
    if (const int Area = FG.ScrollArea(X, Y)) {
      ScrollLeft = Area == 1;
      // The first step comes at once, so a short click on an arrow scrolls too; the timer adds
      // further steps while the button stays down.
      ScrollStepDrag();
      ScrollTimer->start();
    }
  }
  if (FG.ShowButton)
    FButtonDown = FG.InAddButton(X, Y);
  update();
}

void TDkSmartTabs::mouseMoveEvent(QMouseEvent *AEvent) {
  QWidget::mouseMoveEvent(AEvent);
  const QPoint Pos = AEvent->position().toPoint();
  FCursor = Pos;
  CalcLayout();
  if (!FDragging) {
    FHotIdx = FG.GetTabAtXY(Pos.x(), Pos.y());
    // While a close press is held, FTabX stays with the pressed tab, so the cross lights up again
    // only when the pointer returns to it.
    if (!FCloseDown)
      FTabX = FG.GetCloseTabAtXY(Pos.x(), Pos.y());
    FHotClose = FTabX >= 0 && FG.GetCloseTabAtXY(Pos.x(), Pos.y()) == FTabX;
    FHotButton = FG.InAddButton(Pos.x(), Pos.y());
    // A drag starts once the pointer has moved 10 pixels or more from the press point.
    if ((AEvent->buttons() & Qt::LeftButton) && FCanDrag && FDragPoint != QPoint(-1, -1)) {
      const QPoint D = Pos - FDragPoint;
      // The distance is rounded: a move of 7 by 7 pixels is 9.9 and starts the drag, 6 by 7 is 9.2
      // and does not.
      if (std::lround(std::sqrt(double(D.x() * D.x() + D.y() * D.y()))) >= 10) {
        FDragging = true;
        FDragPoint = QPoint(-1, -1);
        FDragTab = FG.ActiveTab;
        if (FG.ScrollMode && FDragTab >= FG.PinnedTabs) {
          // FDragOff is the distance from the tab's left edge to the pointer, in strip coordinates
          // here. Grabbed 30 pixels in, the tab stays 30 pixels behind the pointer and does not
          // jump.
          FDragOff = Pos.x() + FG.ScrollOff - FG.BmPWidth - 20 - FG.ScrollX(FDragTab - FG.PinnedTabs);
          FDragX = -1972;
        } else {
          FDragOff = Pos.x() - FG.TabLeft(FDragTab);
        }
      }
    }
  }
  if (FDragging) {
    // The hit test uses half the height, so moving up or down does not interrupt the drag. Tabs
    // change places only within their own group, which keeps the pinned block whole.
    const int Target = FG.GetTabAtXY(Pos.x(), FG.ClientHeight / 2);
    if (Target >= 0 && Target != FDragTab && TabPinned(Target) == TabPinned(FDragTab)) {
      FTabs.move(FDragTab, Target);
      FDragTab = Target;
      FG.ActiveTab = Target;
    }
    if (FG.ScrollMode && FDragTab >= FG.PinnedTabs) {
      FDragX = Pos.x() + FG.ScrollOff - FG.BmPWidth - 20 - FDragOff;
    } else {
      // A pinned tab stays in the pinned block while scrolling. qMax keeps the upper limit from
      // falling below the lower one, as qBound requires.
      const int Max = FG.ScrollMode ? FG.BmPWidth - FG.TabWidthOf(FDragTab) : FG.TabAreaWidth - FG.TabWidthOf(FDragTab);
      FDragX = qBound(FG.TabOffset, Pos.x() - FDragOff, qMax(FG.TabOffset, Max));
    }
  }
  if (FG.ScrollMode && (AEvent->buttons() & Qt::LeftButton)) {
    const int Area = FG.ScrollArea(Pos.x(), Pos.y());
    // Over an arrow a dragged unpinned tab keeps the strip moving; a pinned one does not, since it
    // has no place in the strip.
    if (Area && (!FDragging || FDragTab >= FG.PinnedTabs)) {
      ScrollLeft = Area == 1;
      if (!ScrollTimer->isActive())
        ScrollTimer->start();
    } else {
      ScrollTimer->stop();
    }
  }
  update();
}

void TDkSmartTabs::mouseReleaseEvent(QMouseEvent *AEvent) {
  QWidget::mouseReleaseEvent(AEvent);
  const QPoint Pos = AEvent->position().toPoint();
  ScrollTimer->stop();
  CalcLayout();
  if (FDragging) {
    FDragging = false;
    FDragOff = 0;
    // Selecting the tab again brings it fully into view at its new place and reports the change.
    if (FG.ScrollMode)
      SetActiveTab(FG.ActiveTab);
  }
  // The button counts as clicked only when both the press and the release were on it.
  if (FG.ShowButton && FButtonDown && FG.InAddButton(Pos.x(), Pos.y()) && OnAddClick)
    Guarded([&] { OnAddClick(this); });
  const bool MiddleUsed = AEvent->button() == Qt::MiddleButton;
  // A left release closes only over the cross that was pressed, so moving away cancels. A middle
  // release closes the pressed tab wherever the pointer is.
  if (FG.ShowClose && FCloseDown && FTabX >= 0 &&
      (MiddleUsed || FG.GetCloseTabAtXY(Pos.x(), Pos.y()) == FTabX)) {
    bool Close = true;
    if (OnCloseTab)
      Guarded([&] { OnCloseTab(this, FTabX, Close); });
    CloseTabForm(FTabX, Close);
  }
  FButtonDown = FHotButton = FCloseDown = FHotClose = false;
  FTabX = -1;
  FDragPoint = QPoint(-1, -1);
  update();
}

void TDkSmartTabs::wheelEvent(QWheelEvent *AEvent) {
  CalcLayout();
  if (!isVisible() || !FG.ScrollMode) {
    QWidget::wheelEvent(AEvent);
    return;
  }
  // A negative wheel delta steps left and a positive one right; outside the scrolling mode the
  // event goes to the base class.
  FG.ScrollStep(AEvent->angleDelta().y() < 0);
  AEvent->accept();
  update();
}

void TDkSmartTabs::ScrollStepDrag() {
  FG.ScrollStep(ScrollLeft);
  if (!FDragging || FDragTab < FG.PinnedTabs)
    return;
  // The tab now at the viewport's edge takes the dragged tab's place.
  const int Edge = ScrollLeft ? FG.BmPWidth + 21 : FG.TabAreaWidth - 45;
  const int Target = FG.GetTabAtXY(Edge, FG.ClientHeight / 2);
  if (Target >= FG.PinnedTabs && Target < Count() && Target != FDragTab) {
    FTabs.move(FDragTab, Target);
    FDragTab = Target;
    FG.ActiveTab = Target;
  }
  // The dragged tab stays under the pointer while the strip moves beneath it.
  if (FCursor.x() >= 0)
    FDragX = FCursor.x() + FG.ScrollOff - FG.BmPWidth - 20 - FDragOff;
}

void TDkSmartTabs::enterEvent(QEnterEvent *AEvent) {
  QWidget::enterEvent(AEvent);
  if (OnMouseEnter)
    Guarded([&] { OnMouseEnter(this); });
}

void TDkSmartTabs::leaveEvent(QEvent *AEvent) {
  QWidget::leaveEvent(AEvent);
  FHotIdx = -1;
  FHotButton = false;
  // A held close press keeps its tab when the pointer leaves, so returning to the cross and
  // releasing still closes it.
  if (!FCloseDown)
    FTabX = -1;
  update();
  if (OnMouseLeave)
    Guarded([&] { OnMouseLeave(this); });
}

// --- The tab list popup.

void TDkSmartTabs::ShowTabsPopup(const QPoint &AGlobal) {
  // The previous popup is freed when the next one opens, so its items stay alive while their own
  // click handlers run.
  delete FDefPopup;
  FDefPopup = new TPopupMenu(nullptr);
  if (PopUpTab != -1) {
    auto *Line = new TMenuItem(FDefPopup);
    Line->SetCaption(QStringLiteral("-"));
    FDefPopup->Items()->Add(Line);
  }
  for (int I = 0; I < Count(); ++I) {
    auto *Item = new TMenuItem(FDefPopup);
    Item->SetCaption(GetTabName(I));
    // The item codes lie above the tab range, clear of the pin, unpin and add codes.
    Item->SetTag(1000 + I);
    Item->SetChecked(I == FG.ActiveTab);
    // The index is fixed when the popup is built: tab 3 carries code 1003, and PopupItemClick
    // takes the 1000 off again.
    Item->OnClick = [this, I](TObject *) { PopupItemClick(1000 + I); };
    FDefPopup->Items()->Add(Item);
  }
  FDefPopup->Popup(AGlobal.x(), AGlobal.y());
}

void TDkSmartTabs::PopupItemClick(int ATag) {
  if (ATag == 95 && PopUpTab != -1)
    PinTab(PopUpTab);
  else if (ATag == 96 && PopUpTab != -1)
    UnPinTab(PopUpTab);
  else if (ATag == 99) {
    if (OnAddClick)
      OnAddClick(this);
  } else if (ATag >= 1000) {
    SetActiveTab(ATag - 1000);
    if (OnClick)
      OnClick(this);
    ActivateTabForm();
  }
  update();
}

// --- The hint.

void TDkSmartTabs::HintTimerTick() {
  if (!isVisible() || ComponentState().Contains(csDesigning))
    return;
  // A drag hides the hint and forgets the tab, so the waiting time starts over afterwards.
  if (FDragging) {
    QToolTip::hideText();
    FHintShown.clear();
    OldHintIndex = -1;
    return;
  }
  const QPoint Cur = FCursor;
  int I = rect().contains(Cur) ? FG.GetTabAtXY(Cur.x(), Cur.y()) : -1;
  // A pointer that moved more than 2 pixels since the last tick is treated as being on no tab,
  // which restarts the wait. Once the hint is shown, sideways movement on the same tab no longer
  // does this, but vertical movement does.
  if (OldPoint != QPoint(-1, -1)) {
    if (std::abs(Cur.y() - OldPoint.y()) > 2)
      I = -1;
    else if (std::abs(Cur.x() - OldPoint.x()) > 2 && I == OldHintIndex && I != ShowHintIndex)
      I = -1;
  }
  // The pointer must have rested on the same tab for more than 450 ms; at a tick of 20 ms the hint
  // comes at about 460. This test has to precede the update of OldHintIndex below.
  if (I >= 0 && I == OldHintIndex && I != ShowHintIndex && Now() - OldHintTime > 450) {
    FHintShown = GetTabName(I);
    QToolTip::showText(mapToGlobal(Cur + QPoint(0, 20)), FHintShown, this);
    LastHintIndex = ShowHintIndex = I;
  }
  if (I != OldHintIndex) {
    QToolTip::hideText();
    FHintShown.clear();
    OldHintTime = Now();
    ShowHintIndex = -1;
  }
  OldPoint = Cur;
  OldHintIndex = I;
}

// --- The menu search box.

void TDkSmartTabs::PlaceSearchBox() {
  if (FAramaBtnEdit)
    FAramaBtnEdit->setGeometry(width() - FAramaBtnEdit->width() - 10, 3, FAramaBtnEdit->width(), 22);
}

bool TDkSmartTabs::eventFilter(QObject *AObject, QEvent *AEvent) {
  // A press into the box starts the search, also while it has the focus already.
  if (AObject == FAramaBtnEdit && AEvent->type() == QEvent::MouseButtonPress)
    AramaDurumAyarla(true);
  // The event is passed on, so the box still places its caret from the press.
  return QWidget::eventFilter(AObject, AEvent);
}

void TDkSmartTabs::SetDk_MainMenu(TMainMenu *AValue) {
  FMainMenu = AValue;
  UpdateSearchVisibility();
}

void TDkSmartTabs::SetDk_AramaVisible(bool AValue) {
  FAramaVisible = AValue;
  UpdateSearchVisibility();
}

void TDkSmartTabs::UpdateSearchVisibility() {
  const bool V = FAramaVisible && FMainMenu;
  FAramaBtnEdit->setVisible(V);
  // The box starts at its closed width of 80, or at 0 when hidden; SearchBarTimer grows it from
  // there.
  FAramaBtnEdit->resize(V ? 80 : 0, 22);
  PlaceSearchBox();
  update();
}

void TDkSmartTabs::SetSearchPlaceholder() {
  FAramaBtnEdit->SetText(gDkGenelCmp ? gDkGenelCmp->_(QStringLiteral("Arama")) + QStringLiteral("...")
                                     : QStringLiteral("Arama..."));
}

void TDkSmartTabs::RefreshData() {
  if (gDkGenelCmp) {
    const QString F = gDkGenelCmp->KisayolDizini() + QStringLiteral("MainMenu_Macro.ini");
    // Without the file the list loaded earlier stays as it is.
    if (QFileInfo::exists(F)) {
      TStringList L;
      L.LoadFromFile(F);
      MainMenu_MacroList.clear();
      for (int I = 0; I < L.Count(); ++I)
        MainMenu_MacroList << L[I];
    }
  }
  SetSearchPlaceholder();
}

void TDkSmartTabs::Loaded() {
  TControl::Loaded();
  if (ComponentState().Contains(csDesigning))
    return;
  // 1.
  FAramaBtnEdit->OnEnter = [this](TObject *) { AramaDurumAyarla(true); };
  FAramaBtnEdit->OnExit = [this](TObject *) { AramaDurumAyarla(false); };
  FAramaBtnEdit->OnChange = [this](TObject *) { SearchChange(); };
  FAramaBtnEdit->OnKeyPress = [this](TObject *, QChar &K) { SearchKeyPress(K); };
  FAramaBtnEdit->installEventFilter(this);
  // 2.
  FTimerAramaBar = new QTimer(this);
  FTimerAramaBar->setInterval(1);
  connect(FTimerAramaBar, &QTimer::timeout, this, [this] { SearchBarTimer(); });
  FTimerAramaBar->start();
  // 3. - 5.
  FResultForm = CreateForm<TF_SmartTabsF>(this);
  FResultForm->FDkSmartTabs = this;
  DkPopupArama = new TDkPopup(this);
  // The popup must not take the focus, as the user goes on typing in the box while the results are
  // open.
  DkPopupArama->SetFocusOnShow(false);
  if (TForm *F = GetParentForm(this)) {
    // The old value is read before KeyPreview is switched on, because the next lines depend on it.
    FOldKeyPreview = F->KeyPreview();
    F->SetKeyPreview(true);
    // The form's own key handler is kept in front only if KeyPreview was on already. Without it,
    // keys typed in the form's controls did not reach that handler, and chaining it now would
    // change the form's behaviour.
    FOldKeyDownSet = FOldKeyPreview && F->OnKeyDown;
    FFormOldShortCut.Hook(F, F->OnShortCut, [this](TWMKey &M, bool &H) { ParentFormShortCut(M, H); });
    FFormOldOnKeyDown.Hook(F, F->OnKeyDown, [this](TObject *, WORD &K, TShiftState S) { ParentFormKeyDown(K, S); },
                           FOldKeyDownSet ? THookOrder::PreviousFirst : THookOrder::Replace);
  }
  // 6.
  SetSearchPlaceholder();
}

void TDkSmartTabs::AramaDurumAyarla(bool AEnable) {
  // AramaDurum runs opposite to the argument: false while the box is opening or open, true while
  // it is closing or closed. The width itself is changed by SearchBarTimer.
  if (AEnable) {
    AramaDurum = false;
    return;
  }
  HideResults();
  AramaDurum = true;
  // When the box still has the focus, it goes back to the control the user was working with in the
  // active child form.
  if (FAramaBtnEdit->hasFocus())
    if (TForm *Main = ApplicationMainForm())
      if (TForm *Child = Main->ActiveMDIChild(); Child && Child->ActiveControl())
        Child->ActiveControl()->SetFocus();
}

void TDkSmartTabs::SearchBarTimer() {
  if (!isVisible() || !FResultForm || !FAramaBtnEdit->isVisible())
    return;
  const int W = FAramaBtnEdit->width();
  // The focus within the bar's window: while the result popup holds the activation for a
  // moment, the window's focus is still the box's.
  const QWidget *Focus = window()->focusWidget();
  // Focus elsewhere closes a fully open box. The width test is needed because the box gets the
  // focus only on reaching 240, and would otherwise be closed while still growing.
  if (W >= 240 && Focus != FAramaBtnEdit && Focus != FResultForm->JvImageListBox1)
    AramaDurum = true;
  if ((!AramaDurum && W >= 240) || (AramaDurum && W <= 80))
    return;
  int NewW;
  if (SkinManagerActive()) {
    NewW = AramaDurum ? 80 : 240;
  } else {
    if (!AramaDurum)
      FAramaBtnEdit->SetText(QString());
    // The step depends on the width: opening goes 80, 90, 100, 110, 130 and on by 20 to 230, where
    // qMin stops it at 240; closing goes down by 20 to 100 and then by 10 to 80.
    const int S = W < 0 ? 0 : W <= 10 ? 5 : W <= 100 ? 10 : 20;
    NewW = AramaDurum ? qMax(80, W - S) : qMin(240, W + S);
  }
  FAramaBtnEdit->resize(NewW, 22);
  PlaceSearchBox();
  // Runs once on reaching full width, since the test above returns on later ticks. The result
  // panel takes the same width as the box.
  if (!AramaDurum && NewW >= 240) {
    FAramaBtnEdit->setStyleSheet(QStringLiteral("QLineEdit { color: #0080ff; font-weight: bold; }"));
    if (!window()->isActiveWindow())
      window()->activateWindow();
    FAramaBtnEdit->SetFocus();
    FResultForm->PanelPopupAramaSonuc->resize(NewW, 275);
  }
  if (AramaDurum && NewW <= 80) {
    // The prompt is ordinary text in the box. AramaDurum is true here, so SearchChange does not
    // take it for a search.
    SetSearchPlaceholder();
    HideResults();
    FAramaBtnEdit->setStyleSheet(QStringLiteral("QLineEdit { color: #a6a6a6; font-weight: bold; }"));
    FAramaBtnEdit->setCursorPosition(0);
  }
  update();
}

void TDkSmartTabs::SearchChange() {
  if (!FResultForm || !FMainMenu || AramaDurum)
    return;
  const QString T = FAramaBtnEdit->Text().trimmed();
  if (T.isEmpty())
    return;
  QString K = FAramaBtnEdit->Text();
  // Spaces are removed from both the search text and the captions, and both pass through FUPEng,
  // so they are compared in the same form.
  K.remove(QLatin1Char(' '));
  K = TDkGenelCmp::FUPEng(K);
  FResultForm->JvImageListBox1->setUpdatesEnabled(false);
  FResultForm->JvImageListBox1->Items().Clear();
  if (TImageList *Images = FMainMenu->Images())
    FResultForm->JvImageListBox1->setIconSize(QSize(Images->Width(), Images->Height()));
  SearchMenuItems(FMainMenu->Items(), K);
  FResultForm->JvImageListBox1->setUpdatesEnabled(true);
  // Results wait for the full width, as the popup is sized to it.
  if (FAramaBtnEdit->width() >= 240)
    ShowResults();
}

// Walks the whole menu depth first and adds the items that match K, which the caller has already
// converted.
void TDkSmartTabs::SearchMenuItems(TMenuItem *AParent, const QString &K) {
  for (int I = 0; I < AParent->Count(); ++I) {
    TMenuItem *Item = AParent->Items(I);
    QString C = Item->Caption();
    C.remove(QLatin1Char(' '));
    C.remove(QLatin1Char('&'));
    // The abbreviation is tested first because AddResultItem refuses duplicates: an item matching
    // both ways then keeps its place at the top.
    if (gDkGenelCmp && TDkGenelCmp::FUPEng(ItemAbbreviation(Item)) == K)
      AddResultItem(Item, true);
    if (TDkGenelCmp::FUPEng(C).contains(K))
      AddResultItem(Item, false);
    SearchMenuItems(Item, K);
  }
}

// An entry of the form name=text in the macro list wins. If it is blank or not there, the first
// letters of the caption's words are used.
QString TDkSmartTabs::ItemAbbreviation(TMenuItem *Item) const {
  QString M;
  const QString Prefix = Item->Name() + QLatin1Char('=');
  for (const QString &L : MainMenu_MacroList)
    if (L.startsWith(Prefix, Qt::CaseInsensitive)) {
      M = TDkGenelCmp::FUPEng(L.mid(Prefix.size()));
      break;
    }
  if (!M.trimmed().isEmpty())
    return M;
  M.clear();
  QString W = Item->Caption();
  // Marks become spaces so that words behind them count too: "Cari Hesap (Liste)" gives the
  // initials C, H and L.
  for (QChar Ch : {QLatin1Char('/'), QLatin1Char('-'), QLatin1Char('('), QLatin1Char(')')})
    W.replace(Ch, QLatin1Char(' '));
  for (const QString &Word : W.split(QLatin1Char(' '), Qt::SkipEmptyParts))
    M += TDkGenelCmp::DkUpperCase(Word.left(1));
  return M;
}

void TDkSmartTabs::AddResultItem(TMenuItem *Item, bool First) {
  // A command counts as unavailable when it or a menu above it is disabled or hidden. The root has
  // no parent and is not tested.
  for (TMenuItem *P = Item; P; P = P->Parent())
    if (P->Parent() && (!P->Enabled() || !P->Visible()))
      return;
  // Items without a handler, such as headings of submenus, could not be run from the list.
  if (!Item->OnClick)
    return;
  TStrings &L = FResultForm->JvImageListBox1->Items();
  for (int I = 0; I < L.Count(); ++I)
    if (L.Objects(I) == Item)
      return;
  int I = L.AddObject(TDkGenelCmp::AccellTemizle(Item->Caption()), Item);
  if (First && I > 0) {
    L.Delete(I);
    I = 0;
    L.InsertObject(I, TDkGenelCmp::AccellTemizle(Item->Caption()), Item);
  }
  // The item's picture from the menu's images.
  TImageList *Images = FMainMenu ? FMainMenu->Images() : nullptr;
  if (QListWidgetItem *Row = FResultForm->JvImageListBox1->item(I);
      Row && Images && Item->ImageIndex() >= 0 && Item->ImageIndex() < Images->Count())
    Row->setIcon(Images->GetIcon(Item->ImageIndex()));
  // The top row is selected, so Enter runs the best match straight away.
  FResultForm->JvImageListBox1->SetItemIndex(0);
}

// PopupShowing alone is not enough: HideResults hides the popup's window without closing the
// popup, so the window's visibility is checked as well.
bool TDkSmartTabs::ResultsVisible() const {
  return DkPopupArama && DkPopupArama->PopupShowing() && DkPopupArama->PopupWindow() &&
         DkPopupArama->PopupWindow()->isVisible();
}

void TDkSmartTabs::ShowResults() {
  if (FResultForm->JvImageListBox1->Count() > 0 && !FAramaBtnEdit->Text().trimmed().isEmpty()) {
    if (!DkPopupArama->PopupShowing()) {
      DkPopupArama->ShowPopup(FResultForm->PanelPopupAramaSonuc, FAramaBtnEdit, 2);
      DkPopupArama->NotClosePopup = true;
    } else if (DkPopupArama->PopupWindow() && !DkPopupArama->PopupWindow()->isVisible()) {
      // A popup that was hidden earlier is shown again in place, without taking the activation.
      DkPopupArama->PopupWindow()->ShowNoActivate();
    }
  } else {
    HideResults();
  }
  if (!AramaDurum) {
    // The popup window must not keep the activation: the typing goes on in the box.
    if (!window()->isActiveWindow())
      window()->activateWindow();
    FAramaBtnEdit->SetFocus();
    FAramaBtnEdit->setCursorPosition(FAramaBtnEdit->Text().size());
  }
}

void TDkSmartTabs::HideResults() {
  if (DkPopupArama && DkPopupArama->PopupShowing() && DkPopupArama->PopupWindow())
    DkPopupArama->PopupWindow()->Hide();
}

void TDkSmartTabs::SearchKeyPress(QChar &Key) {
  // Letters go into the box in upper case. A conversion that does not yield exactly one character
  // leaves the key as typed.
  if (const QString U = TDkGenelCmp::DkUpperCase(QString(Key)); U.size() == 1)
    Key = U.at(0);
  if (Key == QChar(13)) {
    // Enter runs the selected result as a double click would; without visible results it selects
    // the text, ready to be typed over.
    if (ResultsVisible() && FResultForm->JvImageListBox1->Count() > 0)
      FResultForm->JvImageListBox1DblClick();
    else
      FAramaBtnEdit->selectAll();
    Key = QChar();
  } else if (Key == QChar(27)) {
    HideResults();
    Key = QChar();
  }
}

void TDkSmartTabs::ParentFormShortCut(TWMKey &Msg, bool &Handled) {
  // Plain Escape in the open box closes the search, and Handled keeps the key from going further.
  if (Msg.CharCode == VK_ESCAPE && Msg.Shift.Bits() == 0 && FAramaBtnEdit->hasFocus() && !AramaDurum) {
    AramaDurumAyarla(false);
    Handled = true;
  }
}

// Lets the user move through the results while the focus stays in the box. Once the list itself
// has the focus it handles its own keys.
void TDkSmartTabs::ParentFormKeyDown(WORD &Key, TShiftState Shift) {
  if (!ResultsVisible() || FResultForm->JvImageListBox1->Count() == 0 || FResultForm->JvImageListBox1->hasFocus())
    return;
  const bool Ctrl = Shift.Contains(ssCtrl);
  // Home and End need Ctrl here, because alone they move the caret in the box.
  if (Key == VK_UP || Key == VK_DOWN || Key == VK_PRIOR || Key == VK_NEXT || (Ctrl && (Key == VK_END || Key == VK_HOME))) {
    TListBox *L = FResultForm->JvImageListBox1;
    const int N = L->Count();
    int I = L->ItemIndex();
    // With no row selected the index is -1, and both Up and Down then lead to row 0.
    if (Key == VK_UP)
      I = qMax(0, I - 1);
    else if (Key == VK_DOWN)
      I = qMin(N - 1, I + 1);
    else if (Key == VK_PRIOR || Key == VK_HOME)
      I = 0;
    else
      I = N - 1;
    L->SetItemIndex(I);
    // The caret stays where it was.
    const int Caret = FAramaBtnEdit->cursorPosition();
    // The position is set again after the current key event has been processed. The box is the
    // timer's context object, so the call is dropped if the box is destroyed first.
    QTimer::singleShot(0, FAramaBtnEdit, [E = FAramaBtnEdit, Caret] { E->setCursorPosition(Caret); });
    Key = 0;
  }
}
