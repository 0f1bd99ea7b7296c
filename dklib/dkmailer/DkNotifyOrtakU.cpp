/*
 * Runs a notice from request to release. Notify either opens it at once through the virtual
 * PopupGoster or parks the request in a list that a slow timer replays. Opening takes a cell,
 * fills the window and makes sure one fast timer runs, whose steps move the component's notices
 * through the states in FDurum. Whatever ends a notice passes through Closed and NoticeClosed,
 * where the count falls and a cell still held is given back. TakeCell and NoticeClosed must stay
 * paired, or MaxNotify would be compared with a wrong count.
 */
#include "dklib/dkmailer/DkNotifyOrtakU.h"

#include "dklib/controls/DkQtModulIntf.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/vcl/Timer.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QTimerEvent>
#include <QUrl>

#include <algorithm>
#include <memory>

// --- The cell table.

void TNotifySlots::Clear() {
  for (auto &Column : Busy)
    std::fill(std::begin(Column), std::end(Column), false);
}

bool TNotifySlots::Take(int Cols, int Rows, int &ACol, int &ARow) {
  Cols = std::min(Cols, Size);
  Rows = std::min(Rows, Size);
  // Rows run inside columns: with 6 columns and 5 rows the sixth notice goes to column 2, row 1. A
  // count of 0 skips the loops, and ACol and ARow then keep their values.
  for (int C = 1; C <= Cols; ++C)
    for (int R = 1; R <= Rows; ++R)
      if (!Busy[C - 1][R - 1]) {
        Busy[C - 1][R - 1] = true;
        ACol = C;
        ARow = R;
        return true;
      }
  return false;
}

void TNotifySlots::Free(int ACol, int ARow) {
  if (ACol >= 1 && ACol <= Size && ARow >= 1 && ARow <= Size)
    Busy[ACol - 1][ARow - 1] = false;
}

bool TNotifySlots::IsBusy(int ACol, int ARow) const {
  return ACol >= 1 && ACol <= Size && ARow >= 1 && ARow <= Size && Busy[ACol - 1][ARow - 1];
}

// --- Painting, work area, sounds.

void NotifyGradientFill(QPainter &APainter, const QRect &ARect, TColor AFrom, TColor ATo, int ABands) {
  if (ARect.isEmpty() || ABands < 1)
    return;
  const QColor From = ColorToQColor(AFrom), To = ColorToQColor(ATo);
  const int H = ARect.height();
  for (int I = 0; I < ABands; ++I) {
    // Band I covers its share of the height; its colour steps evenly from the first to the last.
    const int Y0 = ARect.top() + H * I / ABands;
    const int Y1 = ARect.top() + H * (I + 1) / ABands;
    if (Y1 <= Y0)
      continue;
    // The last band divides out to exactly ATo; the minimum of 1 avoids a division by zero when
    // there is a single band, which takes AFrom.
    const int D = std::max(ABands - 1, 1);
    const QColor C(From.red() + (To.red() - From.red()) * I / D, From.green() + (To.green() - From.green()) * I / D,
                   From.blue() + (To.blue() - From.blue()) * I / D);
    APainter.fillRect(QRect(ARect.left(), Y0, ARect.width(), Y1 - Y0), C);
  }
}

QRect NotifyDefaultWorkArea() {
  if (QScreen *S = QGuiApplication::primaryScreen())
    return S->availableGeometry();
  return QRect(0, 0, 1024, 768);
}

QString NotifyWaveResource(const QString &AName) {
  // Resources linked in from a static library are not registered by themselves; without this the
  // lookup below could miss them.
  Q_INIT_RESOURCE(DkNotifySounds);
  if (AName.isEmpty())
    return QString();
  const QString Path = QStringLiteral(":/dklib/dkmailer/sounds/%1.wav").arg(AName.toUpper());
  return QFile::exists(Path) ? Path : QString();
}

void NotifyDefaultPlaySound(const QString &ASound, bool AResource) {
  const QString Path = AResource ? NotifyWaveResource(ASound) : ASound;
  if (Path.isEmpty() || !QCoreApplication::instance())
    return;
  // Qt Multimedia is the Qt module's: without it the notice stays silent.
  if (IDkQtModul *M = DkQtModul())
    M->PlaySound(Path.startsWith(QLatin1Char(':')) ? QUrl(QStringLiteral("qrc") + Path) : QUrl::fromLocalFile(Path));
}

// --- The notifier.

TDkNotifyBase::TDkNotifyBase(TComponent *AOwner, TNotifySlots &ASlots, int AWidth, int AHeight)
    : QObject(nullptr), TComponent(AOwner), FSlots(ASlots), FNotifyWidth(AWidth), FNotifyHeight(AHeight) {
  FSlots.Clear();
  FQueueTimer = new TTimer(this);
  FQueueTimer->SetInterval(10000);
  FQueueTimer->SetOnTimer([this](TObject *) { QueueTimerTimer(); });
  FQueueTimer->SetEnabled(true);
}

TDkNotifyBase::~TDkNotifyBase() {
  // Marks the component as being destroyed first, so that NoticeClosed leaves the count alone
  // while the notices are deleted below.
  Destroying();
  FQueueTimer->SetEnabled(false);
  qDeleteAll(FNotifyPList);
  FNotifyPList.clear();
  // The slide step runs in the UI thread and calls out to nobody, so no step is at work
  // now: waiting for one here could only hang.
  StopSlide();
  // The notices still open go now, while their cells can still be given back.
  for (TNotifyFormBase *F : Notices())
    delete F;
}

void TDkNotifyBase::SetPopupMenu(TPopupMenu *AValue) { FPopupMenu = AValue; }

QList<TNotifyFormBase *> TDkNotifyBase::Notices() const {
  // The result is a snapshot, so callers may delete or close notices while they walk it.
  QList<TNotifyFormBase *> L;
  for (int I = 0; I < ComponentCount(); ++I)
    if (auto *F = dynamic_cast<TNotifyFormBase *>(Components(I)))
      L.append(F);
  return L;
}

QRect TDkNotifyBase::CurrentWorkArea() const { return WorkArea ? WorkArea() : NotifyDefaultWorkArea(); }

void TDkNotifyBase::PlaySound(const QString &ASound, bool AResource) {
  if (SoundPlayer)
    SoundPlayer(ASound, AResource);
  else
    NotifyDefaultPlaySound(ASound, AResource);
}

void TDkNotifyBase::Notify(const QString &Title, const QString &Mesaj, const QString &ID, int Delay,
                           TColor AStartColor, TColor AEndColor, bool ShowPopup, const QString &SoundRES) {
  NotifySound(SoundRES);
  // With MaxNotify 3 and three notices open, a fourth request is queued. The list owns the packet
  // until it is replayed or cleared.
  if (MaxNotify == -1 || FNotifyCount < MaxNotify) {
    OpenSound(SoundRES);
    PopupGoster(Title, Mesaj, ID, Delay, AStartColor, AEndColor, ShowPopup);
  } else {
    FNotifyPList.append(new ANotifyPaket{Title, Mesaj, ID, Delay, AStartColor, AEndColor, ShowPopup, SoundRES});
    FQueueTimer->SetEnabled(true);
  }
  if (OnNotify)
    OnNotify(Title, Mesaj, ID, Delay, AStartColor, AEndColor, ShowPopup, SoundRES);
}

void TDkNotifyBase::QueueTimerTimer() {
  // The count is read again on each turn because every replayed Notify raises it through TakeCell,
  // which ends the loop when the room is used up. A replay is a full Notify call, so OnNotify
  // fires for it again.
  while (FNotifyCount < MaxNotify && !FNotifyPList.isEmpty()) {
    std::unique_ptr<ANotifyPaket> P(FNotifyPList.takeFirst());
    Notify(P->Title, P->Mesaj, P->ID, P->Delay, P->StartColor, P->EndColor, P->ShowPopup, P->SoundRES);
  }
}

void TDkNotifyBase::ClosePopup(const QString &ID) {
  const bool All = ID == QStringLiteral("-1");
  for (TNotifyFormBase *F : Notices())
    if (All || F->FId == ID) {
      // The notice shrinks from whatever height it has now, even if it was still opening.
      F->FCounter = F->FBekleme;
      F->FDurum = 3;
    }
}

bool TDkNotifyBase::FindPopup(const QString &ID) const {
  const bool All = ID == QStringLiteral("-1");
  for (TNotifyFormBase *F : Notices())
    if (All || F->FId == ID)
      return true;
  return false;
}

void TDkNotifyBase::NotifyListClear() {
  qDeleteAll(FNotifyPList);
  FNotifyPList.clear();
  ClosePopup(QStringLiteral("-1"));
}

bool TDkNotifyBase::TakeCell(const QRect &AWork, int &ACol, int &ARow) {
  // A size of 0 or less gives no columns or rows instead of a division by zero. A 1024 × 768 area
  // with 150 pixel cells gives 6 columns and 5 rows, so 30 cells.
  const int Cols = FNotifyWidth > 0 ? AWork.width() / FNotifyWidth : 0;
  const int Rows = FNotifyHeight > 0 ? AWork.height() / FNotifyHeight : 0;
  // Counted even when no cell is free, since NoticeClosed lowers the count for such a notice too.
  ++FNotifyCount;
  if (FSlots.Take(Cols, Rows, ACol, ARow))
    return true;
  ACol = ARow = 1;
  return false;
}

void TDkNotifyBase::FillNotice(TNotifyFormBase *F, const QString &Title, const QString &Mesaj, const QString &ID,
                               int Delay, TColor AStartColor, TColor AEndColor, int ACol, int ARow, bool ACellHeld) {
  F->FNotifyCol = ACol;
  F->FNotifyRow = ARow;
  F->FCellHeld = ACellHeld;
  F->FMesaj = Mesaj;
  F->FBaslik = Title;
  F->FId = ID;
  F->SetHint(ID);
  F->FBekleme = Delay;
  F->FActualHeight = FNotifyHeight;
  F->FActualWidth = FNotifyWidth;
  F->FStartColor = NotifyCallColour(AStartColor) ? AStartColor : StartColor;
  F->FEndColor = NotifyCallColour(AEndColor) ? AEndColor : EndColor;
}

void TDkNotifyBase::StartNotice(TNotifyFormBase *F, int ALeft, int ATop) {
  F->FTop1 = ATop;
  F->FCounter = 0;
  F->FDurum = 1;
  // At height 0 the window stays hidden; the first slide step shows it.
  F->Place(ALeft, ATop, 0);
  // One timer serves all notices of the component. It is precise because delays are measured by
  // counting its steps, not by reading a clock.
  if (FMMResult == 0)
    FMMResult = startTimer(20, Qt::PreciseTimer);
}

void TDkNotifyBase::timerEvent(QTimerEvent *AEvent) {
  if (AEvent->timerId() == FMMResult)
    SlideStep();
  else
    QObject::timerEvent(AEvent);
}

void TDkNotifyBase::StopSlide() {
  if (FMMResult != 0)
    killTimer(FMMResult);
  FMMResult = 0;
}

void TDkNotifyBase::SlideStep() {
  // Keeps a nested call from moving the notices twice within one step.
  if (FInProcess)
    return;
  FInProcess = true;
  const QList<TNotifyFormBase *> L = Notices();
  for (auto It = L.rbegin(); It != L.rend(); ++It) {
    TNotifyFormBase *F = *It;
    switch (F->FDurum) {
    case 1:
      // The top rises by what the height gains, so the bottom edge stands still. A height of 150
      // is passed at 152, after 38 steps.
      if (F->FSlideHeight < FNotifyHeight)
        F->Place(F->FSlideLeft, F->FSlideTop - 4, F->FSlideHeight + 4);
      else
        F->FDurum = 2;
      break;
    case 2:
      // A delay of 50 counts 20, 40, 60 and starts closing on the step after. With -1 neither
      // branch applies and the notice stays.
      if (F->FCounter < F->FBekleme)
        F->FCounter += 20;
      else if (F->FBekleme != -1)
        F->FDurum = 3;
      break;
    case 3:
      if (F->FSlideHeight > 0)
        F->Place(F->FSlideLeft, F->FSlideTop + 4, F->FSlideHeight - 4);
      else {
        F->FDurum = -1;
        // The cell is free for a new notice before this window is gone. Clearing the flag stops
        // NoticeClosed from freeing it again under its next holder.
        if (F->FCellHeld) {
          FSlots.Free(F->FNotifyCol, F->FNotifyRow);
          F->FCellHeld = false;
        }
        // Posted, so the window closes only after this walk over the list has ended. With F as
        // context the call is dropped if the notice is destroyed first.
        QTimer::singleShot(0, F, [F] { F->Close(); });
      }
      break;
    default: break;
    }
  }
  FInProcess = false;
  // The timer stops on the first step that finds no notices; StartNotice starts it again.
  if (L.isEmpty())
    StopSlide();
}

void TDkNotifyBase::NoticeClosed(TNotifyFormBase *F) {
  if (F->FCellHeld) {
    FSlots.Free(F->FNotifyCol, F->FNotifyRow);
    F->FCellHeld = false;
  }
  if (!ComponentState().Contains(csDestroying))
    --FNotifyCount;
}

// --- The notice window.

TNotifyFormBase::TNotifyFormBase(TDkNotifyBase *AOwner, int AWidth, int AHeight) : TForm(AOwner), FNotify(AOwner) {
  // Several notices can share one owner, and an empty name cannot clash with a sibling's.
  SetName(QString());
  SetBorderStyle(bsNone);
  SetFormStyle(fsStayOnTop);
  setAttribute(Qt::WA_ShowWithoutActivating, true);
  QFont F(QStringLiteral("Tahoma"));
  F.setPixelSize(11);
  setFont(F);
  resize(AWidth, AHeight);
  OnClose = [this](TObject *, TCloseAction &A) {
    A = caFree;
    Closed();
  };
}

TNotifyFormBase::~TNotifyFormBase() { Closed(); }

void TNotifyFormBase::Closed() {
  // Both OnClose and the destructor come here; without the flag one notice would lower the count
  // twice.
  if (FClosed)
    return;
  FClosed = true;
  FNotify->NoticeClosed(this);
}

TLabel *TNotifyFormBase::NoticeLabel(const QString &AName, const QRect &ABounds, int APixelSize, bool ABold) {
  auto *L = new TLabel(this);
  L->SetName(AName);
  L->SetParent(this);
  // Auto-sizing goes off before the bounds are set, so that the text cannot change them.
  L->SetAutoSize(false);
  L->SetWordWrap(true);
  L->SetBounds(ABounds.x(), ABounds.y(), ABounds.width(), ABounds.height());
  QFont F = L->font();
  F.setFamily(QApplication::font("QMenu").family());
  F.setPixelSize(APixelSize);
  F.setBold(ABold);
  L->setFont(F);
  QPalette P = L->palette();
  P.setColor(QPalette::WindowText, ColorToQColor(3484708));
  L->setPalette(P);
  return L;
}

TImage *TNotifyFormBase::NoticePicture(const QString &AName, const QPixmap &APicture, int ALeft, int ATop) {
  auto *I = new TImage(this);
  I->SetName(AName);
  I->SetParent(this);
  I->SetPicture(APicture);
  I->SetBounds(ALeft, ATop, APicture.width(), APicture.height());
  I->setAttribute(Qt::WA_TranslucentBackground, true);
  return I;
}

void TNotifyFormBase::WireControls() {
  // Both members must be set before this call. Presses on these two child controls are handled in
  // eventFilter, those on the background in mousePressEvent.
  Image1->installEventFilter(this);
  LabelNotify->installEventFilter(this);
}

void TNotifyFormBase::Place(int ALeft, int ATop, int AHeight) {
  FSlideLeft = ALeft;
  FSlideTop = ATop;
  FSlideHeight = std::max(AHeight, 0);
  // A window of no height is not shown (the window system wants at least one pixel).
  if (FSlideHeight == 0) {
    move(ALeft, ATop);
    if (isVisible())
      SetVisible(false);
    return;
  }
  SetBounds(ALeft, ATop, FActualWidth, FSlideHeight);
  if (!isVisible())
    SetVisible(true);
}

void TNotifyFormBase::NoticeClick() {
  // The click handler may destroy the notice. The guarded pointer shows that before any member is
  // read, and the local copy keeps the identifier valid during the call.
  QPointer<TNotifyFormBase> Self(this);
  if (FNotify->OnDkNotifyClick) {
    const QString Id = FId;
    FNotify->OnDkNotifyClick(this, Id);
  }
  // If the handler called ClosePopup for this notice, the state is already 3 and the slide is left
  // to finish.
  if (Self && FDurum != 3 && FDurum != -1 && !FClosed)
    Close();
}

void TNotifyFormBase::CloseMarkClick() {
  if (FDurum != 3 && FDurum != -1 && !FClosed)
    Close();
}

void TNotifyFormBase::mousePressEvent(QMouseEvent *AEvent) {
  if (AEvent->button() == Qt::LeftButton) {
    Guarded([&] { NoticeClick(); });
    return;
  }
  TForm::mousePressEvent(AEvent);
}

bool TNotifyFormBase::eventFilter(QObject *AObject, QEvent *AEvent) {
  if (AObject == LabelNotify && (AEvent->type() == QEvent::Enter || AEvent->type() == QEvent::Leave)) {
    // The message is underlined while the pointer is over it.
    QFont Fn = LabelNotify->font();
    Fn.setUnderline(AEvent->type() == QEvent::Enter);
    LabelNotify->setFont(Fn);
  }
  if (AEvent->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent *>(AEvent)->button() == Qt::LeftButton) {
    if (AObject == Image1) {
      Guarded([&] { CloseMarkClick(); });
      // The press ends here, so using the close mark is not also reported as a click on the
      // notice.
      return true;
    }
    if (AObject == LabelNotify) {
      Guarded([&] { NoticeClick(); });
      return true;
    }
  }
  // Hover events come through here as well, so the label still receives them after the underline
  // has changed.
  return TForm::eventFilter(AObject, AEvent);
}
