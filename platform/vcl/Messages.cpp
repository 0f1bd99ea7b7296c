#include "platform/vcl/Messages.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QThread>

#include <exception>
#include <mutex>
#include <unordered_map>

namespace {

struct TWindowEntry {
  TMessageReceiver *Receiver = nullptr;
  // Set when the receiver is a QObject: then the receiver is reached through the object,
  // so that a receiver whose Qt part is being destroyed gets nothing.
  QPointer<QObject> Object;
  bool IsQObject = false;
};

std::mutex GWindowsLock;
std::unordered_map<HWND, TWindowEntry> GWindows;
HWND GNextHandle = 0x100;
TPostedMessageHook GPostedHook = nullptr;

HWND RegisterReceiver(TMessageReceiver *AReceiver) {
  TWindowEntry E;
  E.Receiver = AReceiver;
  if (QObject *O = dynamic_cast<QObject *>(AReceiver)) {
    E.Object = O;
    E.IsQObject = true;
  }
  std::lock_guard<std::mutex> G(GWindowsLock);
  const HWND H = GNextHandle++;
  GWindows.emplace(H, E);
  return H;
}

void UnregisterReceiver(HWND AHandle) {
  std::lock_guard<std::mutex> G(GWindowsLock);
  GWindows.erase(AHandle);
}

// Main thread only.
TMessageReceiver *ResolveReceiver(HWND AHandle) {
  std::lock_guard<std::mutex> G(GWindowsLock);
  auto It = GWindows.find(AHandle);
  if (It == GWindows.end())
    return nullptr;
  if (!It->second.IsQObject)
    return It->second.Receiver;
  QObject *O = It->second.Object.data();
  return O ? dynamic_cast<TMessageReceiver *>(O) : nullptr;
}

// The hidden window of AllocateHWnd.
class TMessageWindow : public QObject, public TMessageReceiver {
public:
  explicit TMessageWindow(TWndMethod AMethod) : FMethod(std::move(AMethod)) {}
  void WndProc(TMessage &Message) override {
    ++FDepth;
    struct TLeave {
      TMessageWindow *W;
      ~TLeave() { --W->FDepth; }
    } Leave{this};
    if (FMethod)
      FMethod(Message);
    else
      DefaultHandler(Message);
  }
  int FDepth = 0;
  bool FReleased = false;

private:
  TWndMethod FMethod;
};

std::unordered_map<HWND, TMessageWindow *> &MessageWindows() {
  static std::unordered_map<HWND, TMessageWindow *> W;
  return W;
}

// Receives the posted messages on the main thread and hands them on.
class TMessageQueue : public QObject {
public:
  using QObject::QObject;
  bool event(QEvent *E) override {
    if (E->type() == TPostedMessageEvent::EventType()) {
      DeliverPostedMessage(static_cast<TPostedMessageEvent *>(E)->Message);
      return true;
    }
    return QObject::event(E);
  }
};

QPointer<TMessageQueue> GQueue;

bool OnMainThread() {
  QCoreApplication *App = QCoreApplication::instance();
  return App && QThread::currentThread() == App->thread();
}

} // namespace

// ---------------------------------------------------------------------------------------

TMessageReceiver::~TMessageReceiver() {
  if (FHandle)
    UnregisterReceiver(FHandle);
}

HWND TMessageReceiver::Handle() const {
  if (!FHandle)
    FHandle = RegisterReceiver(const_cast<TMessageReceiver *>(this));
  return FHandle;
}

void TMessageReceiver::WndProc(TMessage &Message) { Dispatch(Message); }

void TMessageReceiver::Dispatch(TMessage &Message) {
  auto It = FMessageHandlers.find(Message.Msg);
  if (It != FMessageHandlers.end() && It->second) {
    // A copy: the handler may replace itself.
    TWndMethod H = It->second;
    H(Message);
  } else
    DefaultHandler(Message);
}

void TMessageReceiver::DefaultHandler(TMessage &Message) { Message.Result = 0; }

LRESULT TMessageReceiver::Perform(UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  TMessage M;
  M.Msg = AMsg;
  M.WParam = AWParam;
  M.LParam = ALParam;
  M.Hwnd = FHandle;
  WndProc(M);
  return M.Result;
}

void TMessageReceiver::SetMessageHandler(UINT AMsg, TWndMethod AHandler) {
  if (AHandler)
    FMessageHandlers[AMsg] = std::move(AHandler);
  else
    FMessageHandlers.erase(AMsg);
}

TPostedMessageEvent::TPostedMessageEvent(const TMessage &AMessage)
    : QEvent(EventType()), Message(AMessage) {}

QEvent::Type TPostedMessageEvent::EventType() {
  static const QEvent::Type T = static_cast<QEvent::Type>(QEvent::registerEventType());
  return T;
}

// ---------------------------------------------------------------------------------------

HWND AllocateHWnd(TWndMethod AMethod) {
  InitMessageQueue();
  auto *W = new TMessageWindow(std::move(AMethod));
  const HWND H = W->Handle();
  MessageWindows().emplace(H, W);
  return H;
}

void DeallocateHWnd(HWND AHandle) {
  auto &Map = MessageWindows();
  auto It = Map.find(AHandle);
  if (It == Map.end())
    return;
  TMessageWindow *W = It->second;
  Map.erase(It);
  UnregisterReceiver(AHandle);
  if (W->FDepth > 0)
    W->deleteLater(); // released from inside its own procedure
  else
    delete W;
}

bool IsWindow(HWND AHandle) {
  if (!AHandle)
    return false;
  std::lock_guard<std::mutex> G(GWindowsLock);
  return GWindows.count(AHandle) != 0;
}

LRESULT SendMessage(HWND AHandle, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  if (!AHandle)
    return 0;
  if (!OnMainThread()) {
    // Another thread waits until the main thread has run the message.
    if (!GQueue || !IsWindow(AHandle))
      return 0;
    LRESULT R = 0;
    std::exception_ptr Error;
    QMetaObject::invokeMethod(
        GQueue.data(),
        [&] {
          try {
            R = SendMessage(AHandle, AMsg, AWParam, ALParam);
          } catch (...) {
            Error = std::current_exception();
          }
        },
        Qt::BlockingQueuedConnection);
    if (Error)
      std::rethrow_exception(Error);
    return R;
  }
  TMessageReceiver *R = ResolveReceiver(AHandle);
  if (!R)
    return 0;
  TMessage M;
  M.Msg = AMsg;
  M.WParam = AWParam;
  M.LParam = ALParam;
  M.Hwnd = AHandle;
  R->WndProc(M);
  return M.Result;
}

bool PostMessage(HWND AHandle, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  if (OnMainThread())
    InitMessageQueue();
  if (!GQueue)
    return false;
  if (AHandle && !IsWindow(AHandle))
    return false;
  TMessage M;
  M.Msg = AMsg;
  M.WParam = AWParam;
  M.LParam = ALParam;
  M.Hwnd = AHandle;
  QCoreApplication::postEvent(GQueue.data(), new TPostedMessageEvent(M));
  return true;
}

void SetPostedMessageHook(TPostedMessageHook AHook) { GPostedHook = AHook; }

void DeliverPostedMessage(TMessage &AMessage) {
  if (GPostedHook && GPostedHook(AMessage))
    return;
  if (!AMessage.Hwnd)
    return;
  if (TMessageReceiver *R = ResolveReceiver(AMessage.Hwnd))
    R->WndProc(AMessage);
}

void InitMessageQueue() {
  if (GQueue || !OnMainThread())
    return;
  // A child of the application object, so it goes with it.
  GQueue = new TMessageQueue(QCoreApplication::instance());
}
