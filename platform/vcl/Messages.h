#pragma once
// Numbered window messages. The library's forms and components talk through message
// numbers (WM_USER + n) with two pointer-sized arguments. A receiver is any object deriving
// from TMessageReceiver; its Handle() names it in SendMessage/PostMessage. Handles are
// numbers, never reused, so posting to a receiver that is gone is safe and does nothing.
//
// PostMessage queues a custom QEvent (Qt's user event range) that runs after the current
// event, in post order; the application's message hooks (TApplication::OnMessage,
// TApplicationEvents) see it before its target. SendMessage calls the target's WndProc at
// once and returns its Result (from another thread it waits for the main thread).
// AllocateHWnd gives a hidden message window that hands every message to a procedure.
#include <QEvent>
#include <cstdint>
#include <functional>
#include <map>

using WPARAM = intptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using UINT = unsigned int;
// A window handle: 0 is no window.
using HWND = uintptr_t;

constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_NOTIFY = 0x004E;
constexpr UINT WM_USER = 0x0400;
// A control's colour changed: it repaints.
constexpr UINT CM_COLORCHANGED = 0xB009;

struct TMessage {
  UINT Msg = 0;
  WPARAM WParam = 0;
  LPARAM LParam = 0;
  LRESULT Result = 0;
  // The window the message was posted or sent to (0: the application's queue).
  HWND Hwnd = 0;
};

// The header of a WM_NOTIFY record (LParam points to it): the window that sends it, its id
// and the notification code.
struct TNMHdr {
  HWND hwndFrom = 0;
  uintptr_t idFrom = 0;
  int code = 0;
};

using TWndMethod = std::function<void(TMessage &)>;

// Mix-in for anything that receives numbered messages (forms, controls, message windows).
// A QObject receiver must have this class as a public base beside its Qt class.
class TMessageReceiver {
public:
  TMessageReceiver() = default;
  TMessageReceiver(const TMessageReceiver &) = delete;
  TMessageReceiver &operator=(const TMessageReceiver &) = delete;
  virtual ~TMessageReceiver();

  // The receiver's window handle, made on first use.
  HWND Handle() const;
  bool HandleAllocated() const { return FHandle != 0; }

  // The window procedure: the default dispatches by message number.
  virtual void WndProc(TMessage &Message);
  // Runs the handler registered for the number, else DefaultHandler.
  void Dispatch(TMessage &Message);
  // Result := 0.
  virtual void DefaultHandler(TMessage &Message);
  // Calls WndProc directly and returns the Result (Delphi's Perform).
  LRESULT Perform(UINT AMsg, WPARAM AWParam = 0, LPARAM ALParam = 0);

  // Registers a handler for one message number (in place of Delphi's "message" methods);
  // an empty handler removes it.
  void SetMessageHandler(UINT AMsg, TWndMethod AHandler);

private:
  mutable HWND FHandle = 0;
  std::map<UINT, TWndMethod> FMessageHandlers;
};

// The event that carries a posted message through Qt's queue.
class TPostedMessageEvent : public QEvent {
public:
  explicit TPostedMessageEvent(const TMessage &AMessage);
  static QEvent::Type EventType();
  TMessage Message;
};

// Hidden message windows.
HWND AllocateHWnd(TWndMethod AMethod);
void DeallocateHWnd(HWND AHandle);

// Synchronous: runs the target's WndProc and returns its Result; 0 for an unknown handle.
LRESULT SendMessage(HWND AHandle, UINT AMsg, WPARAM AWParam = 0, LPARAM ALParam = 0);
// Queued after the current event. False for an unknown handle (nothing is posted).
// Handle 0 posts to the application's queue: only the message hooks see it.
bool PostMessage(HWND AHandle, UINT AMsg, WPARAM AWParam = 0, LPARAM ALParam = 0);
// True while the handle names a live receiver.
bool IsWindow(HWND AHandle);

// The hook that sees every posted message before its target; returning true marks it
// handled (the target does not get it). TApplication installs it.
using TPostedMessageHook = bool (*)(TMessage &);
void SetPostedMessageHook(TPostedMessageHook AHook);
// Delivers one posted message (hook, then target). Called by the message queue object.
void DeliverPostedMessage(TMessage &AMessage);
// Makes sure the main thread's message queue object exists (call on the main thread).
void InitMessageQueue();
