#pragma once
// The mechanics that the hotel program's pop-up notices (TDkNotify) and Tanitor's
// (TDkNotify2024) share: the table of screen cells, the queued request, the notifier base
// with its queue, 20 ms slide and the roads by which a notice closes, the notice window
// base with its click, hover and close mark, the banded gradient and the sound player.
//
// A notifier stacks its notices in cells of its own size counted from the bottom-right
// corner of the work area (column 1 rightmost, row 1 bottom). Every notice opens at height
// 0 and grows upward 4 pixels a step (state 1), stays its delay (state 2; -1: until it is
// closed), shrinks 4 pixels a step (state 3) and, at height 0, frees its cell and is sent a
// close request (state -1). When MaxNotify notices are open (-1: no limit) a request waits
// in the queue until the queue timer (every 10 s) finds room for it.
#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"
#include "platform/vcl/Component.h"

#include <QList>
#include <QObject>
#include <QRect>
#include <QString>

#include <cstdint>
#include <functional>

class QPainter;
class TImage;
class TLabel;
class TPopupMenu;
class TTimer;
class TNotifyFormBase;

// Fired at the end of every Notify call.
using TOnNotifyEvent = std::function<void(const QString &ATitle, const QString &AMesaj, const QString &ID, int ADelay,
                                          TColor AStartColor, TColor AEndColor, bool AShowPopup,
                                          const QString &ASoundRES)>;
// A notice was clicked: Sender is the notice window, ClickID its identifier.
using TDkNotifyEvent = std::function<void(TObject *Sender, const QString &ClickID)>;
// Plays a sound without waiting: a file path, or with AResource the name of a WAVE resource
// of the program.
using TNotifySoundPlayer = std::function<void(const QString &ASound, bool AResource)>;

// A table of 64 × 64 screen cells, each busy while a notice stands in it.
struct TNotifySlots {
  static constexpr int Size = 64;
  bool Busy[Size][Size] = {};
  void Clear();
  // Takes the first free cell of the first Cols columns and Rows rows (column by column,
  // bottom row first; never beyond the table). False when none is free.
  bool Take(int Cols, int Rows, int &ACol, int &ARow);
  // Frees a cell; a cell outside the table (0: the notice took none) is ignored.
  void Free(int ACol, int ARow);
  bool IsBusy(int ACol, int ARow) const;
};

// One queued request.
struct ANotifyPaket {
  QString Title;
  QString Mesaj;
  QString ID;
  int Delay = 0;
  TColor StartColor = 0;
  TColor EndColor = 0;
  bool ShowPopup = false;
  QString SoundRES;
};
using PNotifyPaket = ANotifyPaket *;

// Fills the rectangle with a vertical gradient from AFrom at the top to ATo at the bottom in
// ABands bands of one colour each.
void NotifyGradientFill(QPainter &APainter, const QRect &ARect, TColor AFrom, TColor ATo, int ABands = 50);
// The work area of the primary screen (its geometry without the task bars).
QRect NotifyDefaultWorkArea();
// Plays a sound file or WAVE resource without waiting; silent when it cannot be played (no
// such resource, no audio device).
void NotifyDefaultPlaySound(const QString &ASound, bool AResource);
// The path of the program's WAVE resource of that name (empty when there is none).
QString NotifyWaveResource(const QString &AName);
// A colour asked by a call: above 0 (not black, not a system colour).
inline bool NotifyCallColour(TColor AColor) { return static_cast<std::int32_t>(AColor) > 0; }

class TDkNotifyBase : public QObject, public TComponent {
  Q_OBJECT
public:
  ~TDkNotifyBase() override;

  TOnNotifyEvent OnNotify;
  TDkNotifyEvent OnDkNotifyClick;
  // The size of one notice and of one screen cell, pixels.
  int NotifyWidth() const { return FNotifyWidth; }
  void SetNotifyWidth(int AValue) { FNotifyWidth = AValue; }
  int NotifyHeight() const { return FNotifyHeight; }
  void SetNotifyHeight(int AValue) { FNotifyHeight = AValue; }
  // The gradient of a notice, top and bottom, where a call asks none.
  TColor StartColor = 15921131;
  TColor EndColor = 12093776;
  // Most notices open at once; -1: no limit.
  int MaxNotify = -1;
  // The menu of the notices' options (not owned).
  TPopupMenu *PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(TPopupMenu *AValue);
  // The notices open now.
  int NotifyCount() const { return FNotifyCount; }

  // The rectangle the notices stand in (the primary screen's work area when unset).
  std::function<QRect()> WorkArea;
  // Plays the notices' sounds (NotifyDefaultPlaySound when unset).
  TNotifySoundPlayer SoundPlayer;

  // Shows a notice (ID comes back with its click) or queues the request while MaxNotify
  // notices are open; fires OnNotify with the call's arguments in both cases.
  void Notify(const QString &Title, const QString &Mesaj, const QString &ID, int Delay, TColor AStartColor,
              TColor AEndColor, bool ShowPopup, const QString &SoundRES);
  // Sends every open notice with identifier ID ("-1": every notice) into its closing slide.
  void ClosePopup(const QString &ID);
  // True when an open notice has identifier ID ("-1": any notice).
  bool FindPopup(const QString &ID) const;
  // Discards every queued request and closes every notice.
  void NotifyListClear();

  // One step of the slide timer (every 20 ms while the component owns notices).
  void SlideStep();
  // The queue timer's tick: replays queued requests while there is room.
  void QueueTimerTimer();
  // The notices the component owns, the first created first.
  QList<TNotifyFormBase *> Notices() const;
  int QueuedCount() const { return static_cast<int>(FNotifyPList.size()); }
  TTimer *QueueTimer() const { return FQueueTimer; }
  bool SlideTimerRunning() const { return FMMResult != 0; }

protected:
  // Clears the cell table the notifier stands in (every constructor does).
  TDkNotifyBase(TComponent *AOwner, TNotifySlots &ASlots, int AWidth, int AHeight);
  // Opens one notice.
  virtual void PopupGoster(const QString &Title, const QString &Mesaj, const QString &ID, int Delay,
                           TColor AStartColor, TColor AEndColor, bool ShowPopup) = 0;
  // The sound of a call, before it is shown or queued.
  virtual void NotifySound(const QString &) {}
  // The sound of a request that opens now.
  virtual void OpenSound(const QString &) {}
  void PlaySound(const QString &ASound, bool AResource);
  QRect CurrentWorkArea() const;
  // The steps that every notice's opening shares: the first free cell of the work area,
  // taken, and the count. With no free cell the notice stands over cell 1,1 without taking
  // it (false).
  bool TakeCell(const QRect &AWork, int &ACol, int &ARow);
  // The notice's cell, texts, identifier (also its hint), delay, full size and colours (the
  // call's when above 0, else the component's).
  void FillNotice(TNotifyFormBase *F, const QString &Title, const QString &Mesaj, const QString &ID, int Delay,
                  TColor AStartColor, TColor AEndColor, int ACol, int ARow, bool ACellHeld);
  // Shows the placed notice top-most without activation and starts the slide when none runs.
  void StartNotice(TNotifyFormBase *F, int ALeft, int ATop);

  void timerEvent(QTimerEvent *AEvent) override;

private:
  friend class TNotifyFormBase;
  void NoticeClosed(TNotifyFormBase *F);
  void StopSlide();

  TNotifySlots &FSlots;
  int FNotifyWidth;
  int FNotifyHeight;
  int FNotifyCount = 0;
  TComponentRef<TPopupMenu> FPopupMenu{this};
  // The running slide timer (0 when none runs) and the mark of a slide step at work.
  int FMMResult = 0;
  bool FInProcess = false;
  QList<PNotifyPaket> FNotifyPList;
  TTimer *FQueueTimer = nullptr;
};

// One notice window: borderless and top-most, shown without activation. It frees itself
// when it closes, by whatever road (close mark, click, close request, Close), and then
// gives back its cell and its place in the count.
class TNotifyFormBase : public TForm {
  Q_OBJECT
public:
  ~TNotifyFormBase() override;

  TImage *Image1 = nullptr;
  TLabel *LabelTitle = nullptr;
  TLabel *LabelNotify = nullptr;

  QString FMesaj;
  QString FBaslik;
  QString FId;
  int FActualHeight = 0;
  int FActualWidth = 0;
  int FNotifyRow = 0;
  int FNotifyCol = 0;
  // How long the notice stays, milliseconds (-1: until closed).
  int FBekleme = 0;
  // 1 opening, 2 shown, 3 closing, -1 closed (the close request is posted).
  int FDurum = 0;
  int FTop1 = 0;
  // Milliseconds shown so far.
  int FCounter = 0;
  TColor FStartColor = 0;
  TColor FEndColor = 0;

  // The notice's place and height as the slide has them (a window of height 0 is hidden).
  int SlideTop() const { return FSlideTop; }
  int SlideHeight() const { return FSlideHeight; }

  // The notice was clicked: the owner hears of it, then the notice closes unless it is
  // closing already.
  void NoticeClick();
  // The close mark: closes the notice at once unless it is closing already.
  void CloseMarkClick();

protected:
  TNotifyFormBase(TDkNotifyBase *AOwner, int AWidth, int AHeight);
  // A label of the notice: word-wrapped, not sized to its text, in the face of the system's
  // menu font, APixelSize high, in the notices' text colour $352C24.
  TLabel *NoticeLabel(const QString &AName, const QRect &ABounds, int APixelSize, bool ABold);
  // A picture of the notice at its own size, drawn over what lies below it.
  TImage *NoticePicture(const QString &AName, const QPixmap &APicture, int ALeft, int ATop);
  // Wires the close mark and the message label once the form has built them.
  void WireControls();
  void mousePressEvent(QMouseEvent *AEvent) override;
  bool eventFilter(QObject *AObject, QEvent *AEvent) override;

private:
  friend class TDkNotifyBase;
  void Place(int ALeft, int ATop, int AHeight);
  void Closed();
  TDkNotifyBase *FNotify;
  int FSlideLeft = 0;
  int FSlideTop = 0;
  int FSlideHeight = 0;
  bool FCellHeld = false;
  bool FClosed = false;
};
