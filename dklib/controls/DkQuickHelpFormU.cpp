/*
 * Builds the help window in code and feeds it from TDkHelpView, a text browser whose decisions are
 * left to three callbacks. SetHtmlCode renders a text at once but reports completion from the
 * event loop, and the form answers that report by scrolling to the start and, if asked, resizing
 * itself. The view is not aligned by the platform: PlaceView computes its rectangle and has to run
 * whenever the form or the header changes size or visibility.
 */
#include "dklib/controls/DkQuickHelpFormU.h"

#include "dklib/controls/DkFormHeaderU.h"
#include "platform/rtl/ProgramEnd.h"

#include "platform/ui/ActnList.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/Menus.h"
#include "platform/vcl/Application.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QtMath>

#include <algorithm>

// --- The help view.

TDkHelpView::TDkHelpView(QWidget *AParent) : QTextBrowser(AParent) {
  setFrameShape(QFrame::NoFrame);
  // With openLinks off the browser only emits anchorClicked, so a click does not reach doSetSource
  // by itself.
  setOpenLinks(false);
  setOpenExternalLinks(false);
  connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl &U) {
    if (LinkClicked)
      LinkClicked(U);
  });
}

void TDkHelpView::SetHtmlCode(const QString &AHtml) {
  FHtml = AHtml;
  // setHtml bypasses doSetSource, so BeforeNavigate is not asked and a new text can be shown even
  // while the window is visible.
  setHtml(AHtml);
  // Complete once the layout has run.
  QTimer::singleShot(0, this, [this] {
    // Gives the document the size that ScrollSize reports, so it has to come before the callback.
    // The view is the timer's context object: if it is destroyed first, the call is dropped.
    document()->adjustSize();
    if (DocumentComplete)
      DocumentComplete();
  });
}

QSize TDkHelpView::ScrollSize() const {
  // The layout size is fractional and is rounded up so that the last partial pixel still fits:
  // 300.2 becomes 301.
  const QSizeF S = document()->size();
  return QSize(qCeil(S.width()), qCeil(S.height()));
}

void TDkHelpView::doSetSource(const QUrl &AName, QTextDocument::ResourceType AType) {
  // Without a callback every navigation is allowed. A refusal returns before the base class loads
  // anything, which leaves the current document in place.
  if (BeforeNavigate && !BeforeNavigate(AName))
    return;
  QTextBrowser::doSetSource(AName, AType);
}

// --- The window.

TDkQuickHelpFormF::TDkQuickHelpFormF(TComponent *AOwner) : TForm(AOwner) {
  SetName(QStringLiteral("DkQuickHelpFormF"));
  SetBorderStyle(bsSizeable);
  SetBorderIcons(biSystemMenu | biMaximize);
  SetPosition(poScreenCenter);
  QFont F(QStringLiteral("Tahoma"));
  F.setPixelSize(11);
  setFont(F);
  SetClientWidth(584);
  SetClientHeight(452);
  if (Application)
    SetCaption(Application->Title());

  ImageList1 = new TImageList(this);
  ImageList1->SetName(QStringLiteral("ImageList1"));
  ImageList1->SetSize(32, 32);
  ImageList1->Add(QPixmap(QStringLiteral(":/dklib/controls/help_png32.png")));

  DKFormHeader1 = new TDKFormHeader(this);
  DKFormHeader1->SetName(QStringLiteral("DKFormHeader1"));
  DKFormHeader1->SetParent(ContainerWidget());
  DKFormHeader1->SetAlign(alTop);
  DKFormHeader1->SetHeight(54);
  DKFormHeader1->SetSkinSection(QStringLiteral("TOOLBAR"));
  QFont HF(QStringLiteral("MS Sans Serif"));
  HF.setPixelSize(19);
  DKFormHeader1->SetTitleFont(HF);
  DKFormHeader1->SetTitleFontColor(Qt::white);
  DKFormHeader1->SetImageList(ImageList1);
  DKFormHeader1->SetImageIndex(0);
  // Hidden before the event filter is installed, so this change cannot reach PlaceView while
  // EmbeddedWB1 is still null.
  DKFormHeader1->Hide();
  DKFormHeader1->installEventFilter(this);

  EmbeddedWB1 = new TDkHelpView(ContainerWidget());
  EmbeddedWB1->setObjectName(QStringLiteral("EmbeddedWB1"));
  // The page stays: while the window shows, only "about:blank" is followed.
  EmbeddedWB1->BeforeNavigate = [this](const QUrl &U) {
    // Both scroll bars go back to the start even when the navigation is then refused.
    EmbeddedWB1->verticalScrollBar()->setValue(0);
    EmbeddedWB1->horizontalScrollBar()->setValue(0);
    return !isVisible() || U.toString() == QLatin1String("about:blank");
  };
  EmbeddedWB1->LinkClicked = [](const QUrl &U) {
    // Lives until the handler returns, so it spans the openUrl call.
    const TEndSignalsOpen Signals;
    QDesktopServices::openUrl(U);
  };
  EmbeddedWB1->DocumentComplete = [this] { DocumentComplete(); };

  ActionList1 = new TActionList(this);
  ActionList1->SetName(QStringLiteral("ActionList1"));
  Kapat = new TAction(this);
  Kapat->SetName(QStringLiteral("Kapat"));
  Kapat->SetCaption(QStringLiteral("Kapat"));
  Kapat->SetShortCut(TextToShortCut(QStringLiteral("Esc")));
  Kapat->SetActionList(ActionList1);
  Kapat->OnExecute = [this](TObject *) { Close(); };
}

TDkQuickHelpFormF::~TDkQuickHelpFormF() = default;

void TDkQuickHelpFormF::PlaceView() {
  const QRect C = ClientRect();
  // isVisibleTo ignores whether the form itself is on screen, so the header counts before the
  // first show too. With a 584 by 452 client area and a 54 pixel header the view starts at 54 and
  // is 398 high; a client area lower than the header gives height 0, not a negative one.
  const int Top = DKFormHeader1->isVisibleTo(this) ? DKFormHeader1->Height() : 0;
  EmbeddedWB1->setGeometry(C.x(), C.y() + Top, C.width(), std::max(C.height() - Top, 0));
}

void TDkQuickHelpFormF::resizeEvent(QResizeEvent *AEvent) {
  TForm::resizeEvent(AEvent);
  PlaceView();
}

bool TDkQuickHelpFormF::eventFilter(QObject *AObject, QEvent *AEvent) {
  // Qt sends these events after the header's visibility flag or geometry has changed, so PlaceView
  // already reads the new state. The event is passed on, not consumed.
  if (AObject == DKFormHeader1 &&
      (AEvent->type() == QEvent::Show || AEvent->type() == QEvent::Hide || AEvent->type() == QEvent::Resize))
    PlaceView();
  return TForm::eventFilter(AObject, AEvent);
}

void TDkQuickHelpFormF::SetPanelSize(int AWidth, int AHeight) {
  MinWidth = AWidth;
  MinHeight = AHeight;
  // The minimum equals the size set next, so from here the window can be enlarged but not made
  // smaller.
  setMinimumSize(AWidth, AHeight);
  resize(AWidth, AHeight);
}

void TDkQuickHelpFormF::DocumentComplete() {
  EmbeddedWB1->verticalScrollBar()->setValue(0);
  EmbeddedWB1->horizontalScrollBar()->setValue(0);
  if (!AutoResize)
    return;
  // Room for the document, within the screen's work area, centred in it.
  const QSize Doc = EmbeddedWB1->ScrollSize();
  const int HeaderH = DKFormHeader1->isVisibleTo(this) ? DKFormHeader1->Height() : 0;
  // Starts from the current size and is only raised below, so a short document does not shrink the
  // window. A 700 by 500 document under a 54 pixel header asks for 755 by 609.
  int W = width(), H = height();
  if (ClientHeight() < HeaderH + Doc.height() + 55)
    H = HeaderH + Doc.height() + 55;
  if (ClientWidth() < Doc.width() + 55)
    W = Doc.width() + 55;
  // With no screen at all the area is the window's own size, which makes the limits below do
  // nothing.
  QScreen *S = screen() ? screen() : QGuiApplication::primaryScreen();
  const QRect Area = S ? S->availableGeometry() : QRect(0, 0, W, H);
  W = std::min(W, Area.width());
  H = std::min(H, Area.height());
  resize(W, H);
  // Adding the area's origin keeps the window on its own monitor. In a 1920 by 1040 area at 0, 0 a
  // 755 by 609 window goes to 582, 215.
  move(Area.x() + (Area.width() - W) / 2, Area.y() + (Area.height() - H) / 2);
}
