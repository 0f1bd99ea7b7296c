/*
 * Shows a time chart whose bars are child widgets, with a row strip at the left, a date strip on
 * top and two red pointer marks. All positions come from Geometri, so changing the range, rows or
 * sizes means placing the bars again. A bar added by CubukEkle is only a record in FBekleyenler,
 * with a null at the same index of FBars, until it comes into sight or Bars() is called. Bars out
 * of sight wait in the hidden FDepo, and cleared ones go to FHavuz for reuse. A finished drag asks
 * OnProgressResizeEvent, then Yerlestir puts the bar where its accepted or old moments say.
 */
#include "dklib/controls/MasaCizelgeU.h"

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Menus.h"

#include <QAbstractScrollArea>
#include <QCursor>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The chart made last: every bar brings its strips back to the front through it.
TGanttPanel *GGanttSonPanel = nullptr;

QColor GgRenk(TColor A) { return ColorToQColor(A); }

// The gradient is tied to the corners of R, not to the part being repainted, so a partial repaint
// gives the same colours. AYatay runs it left to right, otherwise top to bottom.
void GgGradyan(QPainter &P, const QRect &R, TColor AFrom, TColor ATo, bool AYatay) {
  QLinearGradient G(R.topLeft(), AYatay ? R.topRight() : R.bottomLeft());
  G.setColorAt(0, GgRenk(AFrom));
  G.setColorAt(1, GgRenk(ATo));
  P.fillRect(R, G);
}

// The exact key state of a mouse event: the buttons held and Shift/Ctrl/Alt.
bool GgTam(const QMouseEvent *E, Qt::MouseButtons AButtons, Qt::KeyboardModifiers AKeys) {
  // Equality, not a bit test: Ctrl with Shift does not pass for Ctrl, nor do two buttons for one.
  return E->buttons() == AButtons &&
         (E->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == AKeys;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Strips and marks

TCanvasPanel::TCanvasPanel(TGanttPanel *AChart, bool AUst) : QWidget(AChart), FChart(AChart), FUst(AUst) {}

void TCanvasPanel::paintEvent(QPaintEvent *AEvent) {
  QPainter P(this);
  if (FUst)
    FChart->UstPanelCiz(P, AEvent->rect());
  else
    FChart->SolPanelCiz(P, AEvent->rect());
}

void TGanttPosCizgi::paintEvent(QPaintEvent *) {
  QPainter P(this);
  P.fillRect(rect(), Qt::red);
}

// ---------------------------------------------------------------------------------------
// Bars

// A new bar waits in the store until the chart shows it.
TGanttProgress::TGanttProgress(TGanttPanel *AOwner)
    : QWidget(AOwner ? (AOwner->FDepo ? AOwner->FDepo : static_cast<QWidget *>(AOwner)) : nullptr),
      ParentGanttPanel(AOwner) {
  // Without tracking, moves arrive only while a button is held, and the cursor could not change
  // over the edges beforehand.
  setMouseTracking(true);
}

bool TGanttProgress::event(QEvent *AEvent) {
  // A bar in the store is polished when the chart shows it (thousands of bars wait there).
  if (AEvent->type() == QEvent::PolishRequest && ParentGanttPanel && parentWidget() != ParentGanttPanel)
    return true;
  return QWidget::event(AEvent);
}

// Makes a bar from the pool forget its former use. The handlers and the menu go too, or a reused
// bar would still call those set for the bar it was before.
void TGanttProgress::Sifirla() {
  FTezgahAdi.clear();
  FCaption.clear();
  FAciklama.clear();
  FStartValue = FEndValue = 0;
  FStartColor = FEndColor = clWhite;
  FBoyutYeri = BYNone;
  FTasima = FTiklandi = false;
  X_MouseDown = FOldWidth = FOldLeft = 0;
  PopupMenu = nullptr;
  DURUMU = 0;
  SList.clear();
  OnProgressResizeEvent = nullptr;
  OnClick = nullptr;
  OnDblClick = nullptr;
  OnMouseDown = nullptr;
  // The cursor stays: the bar sets it anew as the pointer moves over it.
}

void TGanttProgress::SetTezgahAdi(const QString &AValue) {
  FTezgahAdi = AValue;
  Yerlestir();
}
void TGanttProgress::SetStartValue(double AValue) {
  FStartValue = AValue;
  Yerlestir();
}
void TGanttProgress::SetEndValue(double AValue) {
  FEndValue = AValue;
  Yerlestir();
}
void TGanttProgress::SetStartColor(TColor AValue) {
  FStartColor = AValue;
  update();
}
void TGanttProgress::SetEndColor(TColor AValue) {
  FEndColor = AValue;
  update();
}
void TGanttProgress::SetCaption(const QString &AValue) {
  FCaption = AValue;
  // A bar without a caption goes behind its siblings.
  if (FCaption.isEmpty())
    lower();
  update();
}

// Puts the bar where its row key and moments say. CubukYatay leaves L and W untouched when it
// returns false, so a bar without valid moments keeps its present place across and only its row is
// set. While FYerlestirmeBekliyor is on, the call does nothing.
void TGanttProgress::Yerlestir() {
  TGanttPanel *C = ParentGanttPanel;
  if (!C || FYerlestirmeBekliyor)
    return;
  const TGanttGeometri &G = C->Geometri;
  // 1. Across, when the range and both moments are set; 2. down: its row, or below the last
  // one (moved once).
  int L = x(), W = width();
  G.CubukYatay(FStartValue, FEndValue, L, W);
  // With a top margin of 0 and rows of 15, row 2 gives top 32 and height 12, which leaves the row
  // lines visible. An unknown key counts as the row after the last.
  setGeometry(L, G.CubukTop(FTezgahAdi), W, G.CubukYukseklik());
  // 3. The strips over the bars (only while they stand on the chart: in the owner's panels
  // they are no siblings of the bars; nor are they of a bar in the store).
  if (GGanttSonPanel && parentWidget() == C) {
    for (QWidget *S : {static_cast<QWidget *>(GGanttSonPanel->SolPanel), static_cast<QWidget *>(GGanttSonPanel->UstPanel)})
      if (S && S->parentWidget() == GGanttSonPanel)
        S->raise();
  }
}

void TGanttProgress::paintEvent(QPaintEvent *) {
  QPainter P(this);
  const int H = height() / 2;
  GgGradyan(P, QRect(0, 0, width(), H), FStartColor, FEndColor, false);
  // The lower half takes the remainder, so an odd height leaves no gap: 13 is split into 6 and 7.
  GgGradyan(P, QRect(0, H, width(), height() - H), FEndColor, FStartColor, false);
  if (ParentGanttPanel && ParentGanttPanel->SelGanttProgress == this) {
    P.setPen(QPen(Qt::black, 2));
    // A 2-pixel pen straddles its line; drawn on the outer edge, half of the frame would be cut
    // off.
    P.drawRect(rect().adjusted(1, 1, -1, -1));
  }
  if (!FCaption.isEmpty()) {
    QFont F = font();
    F.setBold(true);
    P.setFont(F);
    P.setPen(Qt::black);
    P.drawText(rect(), Qt::AlignCenter, FCaption);
  }
}

// Decides what the following moves will do: resize at an edge, shift the whole bar with Ctrl, or
// nothing, in which case the release may count as a click.
void TGanttProgress::mousePressEvent(QMouseEvent *E) {
  const int X = int(E->position().x());
  if (E->button() == Qt::RightButton) {
    // Right press: selected first, then the owner's handler and the popup menu.
    if (ParentGanttPanel)
      ParentGanttPanel->Sec(this);
    if (OnMouseDown)
      OnMouseDown(nullptr, mbRight, TShiftState(), X, int(E->position().y()));
    if (PopupMenu) {
      const QPoint G = E->globalPosition().toPoint();
      PopupMenu->SetPopupComponent(nullptr);
      PopupMenu->Popup(G.x(), G.y());
    }
    return;
  }
  if (E->button() != Qt::LeftButton)
    return;
  const bool Shift = GgTam(E, Qt::LeftButton, Qt::ShiftModifier);
  // On a bar 100 wide, X 1 to 4 takes the left edge and 96 to 99 the right; with Shift each half
  // takes its own edge. Left is tested first, so it wins where the two zones overlap on a very
  // narrow bar.
  if ((X > 0 && X < 5) || (Shift && X < width() / 2))
    FBoyutYeri = BYLeft;
  else if ((X > width() - 5 && X < width()) || (Shift && X >= width() / 2))
    FBoyutYeri = BYRigth;
  else
    FBoyutYeri = BYNone;
  if (FBoyutYeri != BYNone) {
    // The release compares against these to tell whether the drag changed anything.
    FOldWidth = width();
    FOldLeft = x();
  }
  if (GgTam(E, Qt::LeftButton, Qt::ControlModifier)) {
    // Ctrl at an edge sets both modes; mouseMoveEvent tests the edge first, so the bar is then
    // resized and not shifted.
    FTasima = true;
    X_MouseDown = X;
    FOldWidth = width();
    FOldLeft = x();
  }
  // Stands until a move with the left button held clears it, so only a press without movement ends
  // as a click.
  FTiklandi = true;
  if (OnMouseDown)
    OnMouseDown(nullptr, mbLeft, TShiftState(), X, int(E->position().y()));
}

void TGanttProgress::mouseMoveEvent(QMouseEvent *E) {
  const int X = int(E->position().x());
  const bool ShiftTek = (E->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) ==
                        Qt::ShiftModifier;
  // The same 5-pixel edges as in mousePressEvent; the two must be changed together or the cursor
  // promises the wrong action.
  setCursor((X > 0 && X < 5) || (X > width() - 5 && X < width()) || ShiftTek ? Qt::SizeHorCursor
                                                                              : Qt::PointingHandCursor);
  if (!(E->buttons() & Qt::LeftButton))
    return;
  FTiklandi = false;
  if (FBoyutYeri == BYRigth) {
    // X is measured from the bar's left side, so it is the new width itself. Widths of 5 or less
    // are refused, which keeps the bar large enough to grab.
    if (X > 5)
      resize(X, height());
  } else if (FBoyutYeri == BYLeft) {
    if (width() - X > 5)
      setGeometry(this->x() + X, y(), width() - X, height());
  } else if (FTasima && GgTam(E, Qt::LeftButton, Qt::ControlModifier)) {
    // Keeps the grabbed point under the pointer: taken at 20 and now at 27, the bar moves 7, after
    // which the pointer is at 20 within it again.
    move(this->x() + X - X_MouseDown, y());
  }
}

void TGanttProgress::mouseReleaseEvent(QMouseEvent *E) {
  if (E->button() != Qt::LeftButton)
    return;
  // The drag state is copied and cleared before any handler runs, so a handler that throws or lets
  // further mouse events in does not leave a drag going.
  const TBoyutYeri Yer = FBoyutYeri;
  const bool Tasiniyor = FTasima;
  FBoyutYeri = BYNone;
  FTasima = false;
  if ((Yer != BYNone || Tasiniyor) && (width() != FOldWidth || x() != FOldLeft) && ParentGanttPanel) {
    double Bas = 0, Bit = 0;
    // Oneri gives whole days for both ends. When only one edge was dragged, the other end takes
    // back its exact moment, time of day included.
    ParentGanttPanel->Geometri.Oneri(x(), width(), Bas, Bit);
    if (Yer == BYRigth)
      Bas = FStartValue;
    else if (Yer == BYLeft)
      Bit = FEndValue;
    // Refusal is the default: with no handler attached the bar returns to its old place.
    bool Tamam = false;
    try {
      if (OnProgressResizeEvent)
        OnProgressResizeEvent(this, Bas, Bit, Tamam);
    } catch (...) {
      // The bar is put back before the exception travels on, otherwise it would stay where it was
      // dropped with moments that say something else.
      Yerlestir();
      throw;
    }
    if (Tamam) {
      FStartValue = Bas;
      FEndValue = Bit;
    }
    // A refused change springs back.
    Yerlestir();
    return;
  }
  if (FTiklandi) {
    FTiklandi = false;
    if (ParentGanttPanel) {
      ParentGanttPanel->Sec(this);
      ParentGanttPanel->PosCizgiGoster();
    }
    if (OnClick)
      OnClick(nullptr);
  }
}

// QWidget's own version would pass this on to mousePressEvent. Leaving it out means the second
// press starts no drag, and its release raises no second OnClick, as FTiklandi was cleared by the
// first one.
void TGanttProgress::mouseDoubleClickEvent(QMouseEvent *E) {
  if (E->button() == Qt::LeftButton && OnDblClick)
    OnDblClick(nullptr);
}

// ---------------------------------------------------------------------------------------
// The chart

TGanttPanel::TGanttPanel(QWidget *AParent) : QWidget(AParent), FDepo(new QWidget(this)) {
  // The store: hidden, and disabled of its own, so that enabling the form (as after every
  // load) passes it by; polished empty, so that polishing the chart passes it by too.
  FDepo->setGeometry(0, 0, 0, 0);
  FDepo->hide();
  FDepo->setEnabled(false);
  FDepo->ensurePolished();
  resize(QWidget::screen() ? QWidget::screen()->size().width() : 1024, 50);
  Geometri.ItemHeight = 15;
  Geometri.TopMargin = 150;
  Geometri.LeftMargin = 150;
  Geometri.LevelWidth = 15;
  Geometri.LevelStep = 1;
  SolPanel = new TCanvasPanel(this, false);
  SolPanel->setGeometry(0, 0, Geometri.LeftMargin, 50);
  UstPanel = new TCanvasPanel(this, true);
  UstPanel->setGeometry(0, 0, width(), 45);
  // Guarded pointers, because UstSolPanel can move the strips to other parents, which may delete
  // them before the chart goes.
  FParcalar << SolPanel << UstPanel;
  GGanttSonPanel = this;
  // Without a parent there is nowhere to put the marks yet; changeEvent tries again when the chart
  // gets one.
  if (AParent)
    PosCizgiOlustur();
}

TGanttPanel::~TGanttPanel() {
  if (GGanttSonPanel == this)
    GGanttSonPanel = nullptr;
  // Parts standing on other widgets would outlive the chart they point to. Those already deleted
  // read as null here, and deleting null does nothing.
  for (const QPointer<QWidget> &P : FParcalar)
    delete P.data();
}

void TGanttPanel::changeEvent(QEvent *AEvent) {
  if (AEvent->type() == QEvent::ParentChange && !GPCizgiX)
    PosCizgiOlustur();
  QWidget::changeEvent(AEvent);
}

void TGanttPanel::PosCizgiOlustur() {
  // On the grandparent: the panel that holds the scroll box and the two strip panels (in
  // a scroll area the chart stands on its inner widget: the area's parent then).
  QWidget *Ust = parentWidget() ? parentWidget()->parentWidget() : nullptr;
  for (QWidget *W = parentWidget(); W; W = W->parentWidget())
    if (qobject_cast<QAbstractScrollArea *>(W)) {
      Ust = W->parentWidget();
      break;
    }
  // With no fitting ancestor the marks stay null, which PosCizgiGoster and Bosalt both allow for.
  // The second test prevents a second pair.
  if (!Ust || GPCizgiX)
    return;
  GPCizgiX = new TGanttPosCizgi(Ust);
  GPCizgiY = new TGanttPosCizgi(Ust);
  FParcalar << GPCizgiX << GPCizgiY;
  GPCizgiX->setGeometry(0, 0, 0, 0);
  GPCizgiY->setGeometry(0, 0, 0, 0);
  GPCizgiX->hide();
  GPCizgiY->hide();
}

void TGanttPanel::SetItemHeight(int AValue) {
  // At least 1, since the painting and SatirAt divide by it.
  Geometri.ItemHeight = std::max(1, AValue);
  TezgahListChange();
  BoyutAyarla();
}
void TGanttPanel::SetLevelWidth(int AValue) {
  Geometri.LevelWidth = std::max(1, AValue);
  BoyutAyarla();
}
void TGanttPanel::SetLeftmargin(int AValue) {
  Geometri.LeftMargin = std::max(0, AValue);
  SolPanel->resize(Geometri.LeftMargin, SolPanel->height());
  // Once the strip has been moved into an owner's panel, that panel's fixed width has to follow or
  // it would clip the strip or leave a gap.
  if (SolPanel->parentWidget() != this)
    SolPanel->parentWidget()->setFixedWidth(Geometri.LeftMargin);
  BoyutAyarla();
}

// Moves the strips out of the chart into the owner's panels. setParent hides a widget, hence each
// show(). From then on their parent is not the chart, so the places that raise them above the bars
// pass them by.
void TGanttPanel::UstSolPanel(QWidget *AUst, QWidget *ASol) {
  UstPanel->setParent(AUst);
  UstPanel->show();
  AUst->setFixedHeight(UstPanel->height());
  SolPanel->setParent(ASol);
  SolPanel->show();
  ASol->setFixedWidth(SolPanel->width());
}

void TGanttPanel::SetValue(double AStartValue, double AEndValue, int ALevelWidth, int ALevelStep, int AZamanTuru,
                           double AMesaiBasla, double AMesaiBitis) {
  Geometri.SetValue(AStartValue, AEndValue, ALevelWidth, ALevelStep, AZamanTuru, AMesaiBasla, AMesaiBitis);
  // Called once the columns are built, so the handler can read the widened step. For example 4000
  // one-day columns of 15 pixels make 60000; 2133.3 columns fit in 32000, and 4000 / 2133.3
  // rounded up gives a step of 2.
  if (Geometri.LevelStepChange && OnLevelStepChange)
    OnLevelStepChange(nullptr);
  TezgahListChange();
  BoyutAyarla();
  update();
}

// Rows belong in before their bars: this resizes the chart but does not place bars again, so a bar
// added earlier stays below the last row until its next Yerlestir.
void TGanttPanel::TezgahEkle(const QString &ATezgahAdi, const QString &TezgahKodu) {
  // Split again at the first "=", so a key may contain one but a label may not. Passing both texts
  // to one arg() call keeps a "%2" inside a label from being filled in.
  Geometri.TezgahList << QStringLiteral("%1=%2").arg(ATezgahAdi, TezgahKodu);
  TezgahListChange();
  update();
}

// Gives a filled and placed bar, from the pool when it has one. The bar is still hidden and not
// yet in FBars; the caller enters it and decides whether it is shown.
TGanttProgress *TGanttPanel::CubukHazirla(const QString &ATezgah, const QString &ACaption,
                                          const QString &AAciklama, double AStartValue, double AEndValue,
                                          TColor AStartColor, TColor AEndColor) {
  TGanttProgress *B = nullptr;
  if (FHavuz.isEmpty())
    B = new TGanttProgress(this);
  else {
    B = FHavuz.takeLast();
    B->Sifirla();
  }
  // Row key, start and end each place the bar: once is enough.
  B->FYerlestirmeBekliyor = true;
  B->SetCaption(ACaption);
  B->SetTezgahAdi(ATezgah);
  B->SetStartValue(AStartValue);
  B->SetEndValue(AEndValue);
  B->SetAciklama(AAciklama);
  B->SetStartColor(AStartColor);
  B->SetEndColor(AEndColor);
  B->FYerlestirmeBekliyor = false;
  B->Yerlestir();
  return B;
}

TGanttProgress *TGanttPanel::AddGanttProgress(const QString &ATezgah, const QString &ACaption,
                                              const QString &AAciklama, double AStartValue, double AEndValue,
                                              TColor AStartColor, TColor AEndColor, TPopupMenu *APopupMenu) {
  TGanttProgress *B = CubukHazirla(ATezgah, ACaption, AAciklama, AStartValue, AEndValue, AStartColor, AEndColor);
  B->PopupMenu = APopupMenu;
  FBars << B;
  // An empty record, so that both lists keep the same length and index.
  FBekleyenler.append(TBekleyenCubuk());
  // On the chart the newest bar stands in front, one without a caption at the back.
  if (CubukGoster(B, FGorusAlani.isEmpty() || FGorusAlani.intersects(B->geometry()))) {
    if (B->FCaption.isEmpty())
      B->lower();
    else
      B->raise();
    for (QWidget *S : {static_cast<QWidget *>(SolPanel), static_cast<QWidget *>(UstPanel)})
      if (S && S->parentWidget() == this)
        S->raise();
  }
  return B;
}

// Stores only the data, which is far cheaper than a widget. The index returned is the one
// OnCubukYapildi later gets with the finished bar. FBekleyenSayisi counts the nulls in FBars and
// must stay in step with them.
qsizetype TGanttPanel::CubukEkle(const QString &ATezgah, const QString &ACaption, const QString &AAciklama,
                                 double AStartValue, double AEndValue, TColor AStartColor, TColor AEndColor) {
  FBars << nullptr;
  FBekleyenler.append(TBekleyenCubuk{ATezgah, ACaption, AAciklama, AStartValue, AEndValue, AStartColor, AEndColor});
  ++FBekleyenSayisi;
  return FBars.size() - 1;
}

QRect TGanttPanel::BekleyenYeri(const TBekleyenCubuk &ABar) const {
  // Across from a new child widget's place (0, 0, 100 wide) when the moments do not say (see
  // TGanttProgress::Yerlestir).
  int L = 0, W = 100;
  Geometri.CubukYatay(ABar.Start, ABar.End, L, W);
  return QRect(L, Geometri.CubukTop(ABar.Tezgah), W, Geometri.CubukYukseklik());
}

// Turns the record at ANo into a bar. The entry in FBars must still be null: a second call would
// lose the first bar from the list and count it twice. The exchange empties the record, so its
// texts are not kept twice.
TGanttProgress *TGanttPanel::CubukYap(qsizetype ANo) {
  const TBekleyenCubuk V = std::exchange(FBekleyenler[ANo], TBekleyenCubuk());
  TGanttProgress *B = CubukHazirla(V.Tezgah, V.Caption, V.Aciklama, V.Start, V.End, V.StartColor, V.EndColor);
  FBars[ANo] = B;
  --FBekleyenSayisi;
  // Told last, when the bar already stands in the list and the count is right.
  if (OnCubukYapildi)
    OnCubukYapildi(B, ANo);
  return B;
}

void TGanttPanel::HepsiniYap() {
  bool Geldi = false;
  for (qsizetype I = 0; I < FBars.size() && FBekleyenSayisi > 0; ++I)
    if (!FBars[I]) {
      TGanttProgress *B = CubukYap(I);
      // CubukGoster stands before the ||, so it runs for each bar even after Geldi has become
      // true.
      Geldi = CubukGoster(B, FGorusAlani.isEmpty() || FGorusAlani.intersects(B->geometry())) || Geldi;
    }
  if (Geldi)
    CubuklariSirala();
}

// Callers never see the null places: the waiting bars are all made first. That undoes the saving
// of CubukEkle, so the chart's own code walks FBars directly and skips nulls.
const QList<TGanttProgress *> &TGanttPanel::Bars() const {
  if (FBekleyenSayisi > 0)
    const_cast<TGanttPanel *>(this)->HepsiniYap();
  return FBars;
}

void TGanttPanel::GanttProgressClear() {
  // The selected bar goes to the pool too and could come back as a different one.
  SelGanttProgress = nullptr;
  // Hidden where they stand (moving them costs more than keeping them); made anew, they
  // stand as new bars.
  for (TGanttProgress *B : FBars)
    if (B) {
      if (!B->isHidden())
        B->hide();
      // The widgets live on in the pool, so a bar pointer kept from before the clear may later
      // stand for another bar.
      FHavuz << B;
    }
  FBars.clear();
  FBekleyenler.clear();
  FBekleyenSayisi = 0;
}

void TGanttPanel::Bosalt() {
  GanttProgressClear();
  Geometri = TGanttGeometri();
  Geometri.ItemHeight = 15;
  Geometri.TopMargin = 150;
  Geometri.LeftMargin = 150;
  Geometri.LevelWidth = 15;
  Geometri.LevelStep = 1;
  SelectedDateTime = 0;
  SelectedKodu.clear();
  // A point no click inside can give, so the next click shows the marks even at the spot of the
  // last one.
  FSonIsaret = QPoint(-1, -1);
  for (QWidget *C : {static_cast<QWidget *>(GPCizgiX), static_cast<QWidget *>(GPCizgiY)})
    if (C) {
      C->hide();
      C->setGeometry(0, 0, 0, 0);
    }
  update();
}

// Moves the bar between chart and store. The result is true only when it has newly come into view,
// which tells the caller that the stacking order must be set again.
bool TGanttPanel::CubukGoster(TGanttProgress *ABar, bool AGoster) {
  if (!AGoster) {
    if (!ABar->isHidden())
      ABar->hide();
    // Its place is kept (a widget keeps it when it changes parents).
    if (ABar->parentWidget() != FDepo)
      ABar->setParent(FDepo);
    return false;
  }
  const bool Geldi = ABar->parentWidget() != this;
  if (Geldi)
    ABar->setParent(this);
  // isHidden() reads the bar's own flag, so the answer is right even while the chart itself is out
  // of sight.
  if (!ABar->isHidden())
    return Geldi;
  ABar->show();
  return true;
}

// Gives the order that adding the bars one by one would give: with captions, the later in front;
// without, the later further back. The strips are raised last, or the bars raised before would
// cover them.
void TGanttPanel::CubuklariSirala() {
  for (TGanttProgress *B : FBars)
    if (B && B->parentWidget() == this && !B->FCaption.isEmpty())
      B->raise();
  for (TGanttProgress *B : FBars)
    if (B && B->parentWidget() == this && B->FCaption.isEmpty())
      B->lower();
  for (QWidget *S : {static_cast<QWidget *>(SolPanel), static_cast<QWidget *>(UstPanel)})
    if (S && S->parentWidget() == this)
      S->raise();
}

// With 10 rows of 15 and a top margin of 0 the chart becomes 155 high and the row strip 150.
void TGanttPanel::TezgahListChange() {
  resize(width(), Geometri.Yukseklik());
  SolPanel->resize(Geometri.LeftMargin, Geometri.TezgahList.size() * Geometri.ItemHeight + Geometri.TopMargin);
}

void TGanttPanel::BoyutAyarla() {
  // With 30 columns of 15 and a left margin of 150 the chart becomes 610 wide and the date strip
  // 600.
  resize(Geometri.Genislik(), height());
  UstPanel->resize(int(Geometri.LevelList.size()) * Geometri.LevelWidth + Geometri.LeftMargin, UstPanel->height());
  // Bars moved on a chart in sight each recount the overlaps of all their siblings: the
  // chart is out of sight while they move.
  const bool Gorunur = isVisible() && !FBars.isEmpty();
  if (Gorunur)
    hide();
  // (A bar not made yet is placed when it is made.)
  for (TGanttProgress *B : FBars)
    if (B)
      B->Yerlestir();
  if (Gorunur)
    show();
  update();
  SolPanel->update();
  UstPanel->update();
}

// Shows the bars that touch AAlan and stores the others; an empty area means no limit. The area is
// remembered, so bars added later are judged by it as well. A waiting record is tested by its
// computed place, without making a widget.
void TGanttPanel::CubuklariGoster(const QRect &AAlan) {
  FGorusAlani = AAlan;
  bool Geldi = false;
  for (qsizetype I = 0; I < FBars.size(); ++I) {
    TGanttProgress *B = FBars[I];
    if (!B) {
      // Made when it comes into sight.
      if (!AAlan.isEmpty() && !AAlan.intersects(BekleyenYeri(FBekleyenler[I])))
        continue;
      B = CubukYap(I);
    }
    const bool Goster = AAlan.isEmpty() || AAlan.intersects(B->geometry());
    // Nothing to do for most bars: hidden in the store, or shown on the chart.
    if (Goster ? B->parentWidget() == this && !B->isHidden() : B->parentWidget() == FDepo)
      continue;
    Geldi = CubukGoster(B, Goster) || Geldi;
  }
  if (Geldi)
    CubuklariSirala();
}

// Selects ABar, or nothing when null. The former bar is repainted to lose its frame, and the row
// strip because it shows the selected bar's row in red.
void TGanttPanel::Sec(TGanttProgress *ABar) {
  TGanttProgress *Onceki = SelGanttProgress;
  SelGanttProgress = ABar;
  if (Onceki && Onceki != ABar)
    Onceki->update();
  if (ABar)
    ABar->update();
  SolPanel->update();
}

void TGanttPanel::PosCizgiGoster() {
  if (!GPCizgiX || !GPCizgiY)
    return;
  QWidget *Ust = GPCizgiX->parentWidget();
  // The marks are placed in their parent's coordinates, so the pointer is taken there and not in
  // the chart, which may be scrolled.
  const QPoint P = Ust->mapFromGlobal(QCursor::pos());
  if (!Ust->rect().contains(P)) {
    GPCizgiX->hide();
    GPCizgiY->hide();
    return;
  }
  if (P == FSonIsaret)
    return;
  FSonIsaret = P;
  // One mark runs across the row strip at the pointer's height, the other down the date strip at
  // its x.
  GPCizgiX->setGeometry(0, P.y(), SolPanel->width() - 1, 2);
  GPCizgiY->setGeometry(P.x(), 0, 2, UstPanel->height() - 1);
  GPCizgiX->raise();
  GPCizgiY->raise();
  GPCizgiX->show();
  GPCizgiY->show();
  update();
}

// Records the day and row under the pointer. A press above the rows gives a day without a key; one
// below the last row leaves both empty.
void TGanttPanel::mousePressEvent(QMouseEvent *E) {
  QWidget::mousePressEvent(E);
  const int X = int(E->position().x()), Y = int(E->position().y());
  SelectedDateTime = 0;
  SelectedKodu.clear();
  if (Geometri.TezgahList.isEmpty())
    return;
  if (Y > Geometri.TopMargin) {
    const int I = Geometri.SatirAt(Y);
    if (I < 0)
      return;
    SelectedKodu = Geometri.TezgahKodu(I);
  }
  // With one-day columns of 15 pixels, X 47 lies in column 3 and gives the start day plus 3.
  SelectedDateTime = Geometri.GunAt(X);
}

void TGanttPanel::mouseReleaseEvent(QMouseEvent *E) {
  QWidget::mouseReleaseEvent(E);
  if (E->button() != Qt::LeftButton)
    return;
  // A left click beside the bars drops the selection.
  Sec(nullptr);
  PosCizgiGoster();
}

void TGanttPanel::mouseDoubleClickEvent(QMouseEvent *E) {
  // The second press of a double click selects as a press does.
  mousePressEvent(E);
  // The selection is set by now, so the handler can read the day and row that were hit.
  if (E->button() == Qt::LeftButton && OnDblClick)
    OnDblClick(nullptr);
}

void TGanttPanel::paintEvent(QPaintEvent *AEvent) {
  QPainter P(this);
  const QRect Alan = AEvent->rect();
  const TGanttGeometri &G = Geometri;
  // 1. Background (the gradient over the whole chart, filled where it is painted).
  QLinearGradient Zemin(QPointF(0, 0), QPointF(width(), 0));
  Zemin.setColorAt(0, GgRenk(PanelColorFrom));
  Zemin.setColorAt(1, GgRenk(PanelColorTo));
  P.fillRect(Alan, Zemin);
  // 3. Row lines.
  P.setPen(GgRenk(LineColor));
  // Runs one past the last row, which draws the line that closes it.
  for (int A = 0; A <= G.TezgahList.size(); ++A) {
    const int Y = G.TopMargin + A * G.ItemHeight;
    if (Y >= Alan.top() && Y <= Alan.bottom())
      P.drawLine(Alan.left(), Y, Alan.right(), Y);
  }
  // 5. Column lines in sight; 6. the last line.
  const int K0 = std::max(0, Alan.left() / std::max(1, G.LevelWidth));
  for (int A = K0; A <= int(G.LevelList.size()); ++A) {
    // The line takes the last pixel of the column before: with a width of 15, A 2 is drawn at x
    // 29.
    const int X = A * G.LevelWidth - 1;
    if (X > Alan.right())
      break;
    P.drawLine(X, Alan.top(), X, Alan.bottom());
  }
  P.drawLine(G.LeftMargin + int(G.LevelList.size()) * G.LevelWidth - 1, Alan.top(),
             G.LeftMargin + int(G.LevelList.size()) * G.LevelWidth - 1, Alan.bottom());
}

void TGanttPanel::SolPanelCiz(QPainter &P, const QRect &AAlan) {
  const TGanttGeometri &G = Geometri;
  const QRect R(0, 0, SolPanel->width(), SolPanel->height());
  GgGradyan(P, R, SolPanelColorFrom, SolPanelColorTo, true);
  P.setPen(GgRenk(LineColor));
  P.drawRect(R.adjusted(0, 0, -1, -1));
  QFont F = P.font();
  F.setBold(true);
  P.setFont(F);
  const int H = P.fontMetrics().height();
  // What a bar holds here is compared with row keys below, not with labels.
  const QString Secili = SelGanttProgress ? SelGanttProgress->TezgahAdi() : QString();
  // Only the rows in the area.
  const int Ilk = std::max(0, (AAlan.top() - G.TopMargin) / std::max(1, G.ItemHeight) - 1);
  // One row to spare on both sides: with rows of 15 and no top margin, an area from 100 to 130
  // draws rows 5 to 9. Index size() is allowed, as only its closing line is drawn.
  const int Son = std::min<int>(int(G.TezgahList.size()), (AAlan.bottom() - G.TopMargin) / std::max(1, G.ItemHeight) + 1);
  for (int A = Ilk; A <= Son; ++A) {
    const int Y = G.TopMargin + A * G.ItemHeight;
    P.setPen(GgRenk(LineColor));
    P.drawLine(0, Y, R.width(), Y);
    if (A == G.TezgahList.size())
      break;
    P.setPen(!Secili.isEmpty() && G.TezgahKodu(A) == Secili ? QColor(Qt::red) : GgRenk(TextColor));
    // drawText takes the baseline, so the ascent is added to the top of the centred text.
    P.drawText(10, Y + (G.ItemHeight - H) / 2 + P.fontMetrics().ascent(), G.TezgahAdi(A));
  }
}

void TGanttPanel::UstPanelCiz(QPainter &P, const QRect &AAlan) {
  const TGanttGeometri &G = Geometri;
  const QRect R(0, 0, UstPanel->width(), UstPanel->height());
  GgGradyan(P, R, UstPanelColorFrom, UstPanelColorTo, false);
  QFont F = P.font();
  F.setBold(true);
  P.setFont(F);
  const int H = P.fontMetrics().height();
  // A GanttDate of 0 leaves the date invalid, and no column is marked.
  const QDate Bugun = GanttDate > 0 ? QDate(1899, 12, 30).addDays(qint64(std::floor(GanttDate))) : QDate();
  // Only the columns in the area.
  const int Ilk = std::max(0, (AAlan.left() - G.LeftMargin) / std::max(1, G.LevelWidth) - 1);
  // Son is exclusive here, hence 2: with a margin of 150 and columns of 15, an area from 300 to
  // 344 draws columns 9 to 13.
  const int Son = std::min<int>(int(G.LevelList.size()), (AAlan.right() - G.LeftMargin) / std::max(1, G.LevelWidth) + 2);
  for (int A = Ilk; A < Son; ++A) {
    const int X = G.LeftMargin + A * G.LevelWidth;
    P.setPen(GgRenk(LineColor));
    P.drawLine(X - 1, 0, X - 1, R.height());
    const double Gun = G.LevelList[size_t(A)];
    const QDate D = QDate(1899, 12, 30).addDays(qint64(std::floor(Gun)));
    if (Bugun.isValid() && D.day() == Bugun.day() && D.month() == Bugun.month()) {
      // Two mirrored gradients meet in the middle of the column; a width of 15 is split into 7 and
      // 8.
      const int Yari = G.LevelWidth / 2;
      GgGradyan(P, QRect(X, 0, Yari, R.height()), UstPanelColorFrom, UstPanelColorTo, true);
      GgGradyan(P, QRect(X + Yari, 0, G.LevelWidth - Yari, R.height()), UstPanelColorTo, UstPanelColorFrom, true);
    }
    P.setPen(GgRenk(TextColor));
    // The program's own month and day names.
    const QString Satirlar[] = {QString::number(D.day()), FormatDateTime(QStringLiteral("mmm"), Gun),
                                FormatDateTime(QStringLiteral("ddd"), Gun)};
    // The three texts are stacked upwards from y 45, the strip's height: with a line height of 13
    // they begin at 6, 19 and 32.
    for (int S = 0; S < 3; ++S)
      P.drawText(QRect(X, 45 - (3 - S) * H, G.LevelWidth, H), Qt::AlignHCenter | Qt::AlignTop, Satirlar[S]);
  }
}
