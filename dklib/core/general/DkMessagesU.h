#pragma once
// The private window messages of the library and of the forms built on it.
#include "platform/vcl/Messages.h"

// Load default settings (sent to every new form).
constexpr UINT WM_DEFAULTAYARYUKLE = WM_USER + 4096; // 5120
// Locate the record whose key the caller left for the form (posted to a form shown again).
constexpr UINT WM_DATASETLOCATE = WM_USER + 4097; // 5121
// Start a new bank movement for the bank key in wParam.
constexpr UINT WM_YENIKAYIT = WM_USER + 4099; // 5123
// Reload group lists (posted to every MDI child).
constexpr UINT WM_BIRIMLERIYENILE = WM_USER + 4100; // 5124
// To the main form; no action.
constexpr UINT WM_ALERTWINDOW = WM_USER + 4101; // 5125
// Run the form's start-up work once it is on screen (posted by a form to itself).
constexpr UINT WM_PROGRAMYUKLE = WM_USER + 4117; // 5141
// Special operations, meaning by receiver.
constexpr UINT WM_OZELISLEMLER = WM_USER + 4118; // 5142
// Deferred call of a routine (object in wParam, code address in lParam).
constexpr UINT WM_CALLPROC = WM_USER + 4119; // 5143
// Run the skin manager's customise step.
constexpr UINT WM_SKINCUSTOMIZE = WM_USER + 4120; // 5144
// Enlarge the message box shown next for touch screens.
constexpr UINT WM_DOKUNMATIKDIYALOG = WM_USER + 4123; // 5147
// Deferred call from a heap record {code, object, sender}, freed after the call.
constexpr UINT WM_CALLPROCREC = WM_USER + 4128; // 5152
// Close the settings panel of the program settings form.
constexpr UINT WM_PANELKAPAT = WM_USER + 4140; // 5164
// Switch the debug trace on / off (to the application's queue).
constexpr UINT WM_DEBUGTRACEAC = WM_USER + 6549;    // 7573
constexpr UINT WM_DEBUGTRACEKAPAT = WM_USER + 6550; // 7574
// Run the chosen search result after the popup closed (posted by the search forms to themselves).
constexpr UINT WM_MENUCALISTIR = WM_USER + 8192; // 9216
// Set the caret of the tab bar's search box.
constexpr UINT WM_ARAMAIMLEC = WM_USER + 8193; // 9217

static_assert(WM_DEFAULTAYARYUKLE == 5120 && WM_CALLPROC == 5143 && WM_SKINCUSTOMIZE == 5144 &&
              WM_DOKUNMATIKDIYALOG == 5147 && WM_CALLPROCREC == 5152 && WM_PANELKAPAT == 5164 &&
              WM_DEBUGTRACEAC == 7573 && WM_MENUCALISTIR == 9216 && WM_ARAMAIMLEC == 9217);
