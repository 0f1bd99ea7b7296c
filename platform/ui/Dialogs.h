#pragma once
// Message boxes and message dialogs, shown modally as forms of this layer.
//
// MessageBox(text, caption, flags) answers as the system message box: the MB_ button set,
// an MB_ICON, MB_DEFBUTTON1..3 (the default button has the focus), and the ID of the pressed
// button. Esc and the close box give IDCANCEL when the box has a Cancel button, IDOK for a
// box with OK alone, and do nothing for Yes/No and Abort/Retry/Ignore (their close box is
// disabled). It is also the box Application->MessageBox shows.
//
// MessageDlg/CreateMessageDialog build the VCL's message dialog: an icon by TMsgDlgType,
// the text, the buttons of the set in the VCL's order (Yes, No, OK, Cancel, Abort, Retry,
// Ignore, All, NoToAll, YesToAll, Help, Close), named as the VCL names them ("Yes", "OK"
// ...), a default button (given, else OK, Yes or Retry) with the focus; Esc presses Cancel,
// else No, else OK; the close box gives mrCancel.
#include "platform/rtl/Classes.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"

#include <QString>

#include <memory>

// Button sets, icons and default buttons of MessageBox.
constexpr int MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_ABORTRETRYIGNORE = 0x2, MB_YESNOCANCEL = 0x3,
              MB_YESNO = 0x4, MB_RETRYCANCEL = 0x5;
constexpr int MB_ICONHAND = 0x10, MB_ICONQUESTION = 0x20, MB_ICONEXCLAMATION = 0x30,
              MB_ICONASTERISK = 0x40;
constexpr int MB_ICONERROR = MB_ICONHAND, MB_ICONSTOP = MB_ICONHAND, MB_ICONWARNING = MB_ICONEXCLAMATION,
              MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr int MB_DEFBUTTON1 = 0x0, MB_DEFBUTTON2 = 0x100, MB_DEFBUTTON3 = 0x200;
constexpr int MB_APPLMODAL = 0x0, MB_SYSTEMMODAL = 0x1000, MB_TASKMODAL = 0x2000, MB_TOPMOST = 0x40000;
// Answers.
constexpr int IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7,
              IDCLOSE = 8;

// Shows the box and returns the answer. The caption defaults to the application title. Esc
// and the close box answer Cancel where the box has it, No on a Yes/No question and OK on a
// box with OK alone; Abort/Retry/Ignore has no such answer and keeps them off.
int MessageBox(const QString &AText, const QString &ACaption, int AFlags);
// The box as a form, for callers that look at it before showing it (ShowModal returns the
// answer); the caller frees it.
TForm *CreateMessageBox(const QString &AText, const QString &ACaption, int AFlags);
// The shown message box of MessageBox (the system's dialog window class) whose caption is
// ATitle, compared case-blind as the system compares window titles; nullptr when none. A
// WM_CLOSE it receives acts as its close box.
TForm *FindDialogWindow(const QString &ATitle);

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn {
  mbYes,
  mbNo,
  mbOK,
  mbCancel,
  mbAbort,
  mbRetry,
  mbIgnore,
  mbAll,
  mbNoToAll,
  mbYesToAll,
  mbHelp,
  mbClose
};
// A set of TMsgDlgBtn: bit (1 << button).
using TMsgDlgButtons = unsigned;
constexpr TMsgDlgButtons MsgDlgBtn(TMsgDlgBtn B) { return 1u << B; }
constexpr TMsgDlgButtons mbYesNo = (1u << mbYes) | (1u << mbNo);
constexpr TMsgDlgButtons mbYesNoCancel = (1u << mbYes) | (1u << mbNo) | (1u << mbCancel);
constexpr TMsgDlgButtons mbOKCancel = (1u << mbOK) | (1u << mbCancel);
constexpr TMsgDlgButtons mbAbortRetryIgnore = (1u << mbAbort) | (1u << mbRetry) | (1u << mbIgnore);
constexpr TMsgDlgButtons mbYesAllNoAllCancel =
    (1u << mbYes) | (1u << mbYesToAll) | (1u << mbNo) | (1u << mbNoToAll) | (1u << mbCancel);
// "No default button given": the dialog picks OK, Yes or Retry.
constexpr int mbDefault = -1;

TForm *CreateMessageDialog(const QString &AMsg, TMsgDlgType ADlgType, TMsgDlgButtons AButtons,
                           int ADefaultButton = mbDefault);
int MessageDlg(const QString &AMsg, TMsgDlgType ADlgType, TMsgDlgButtons AButtons, int AHelpCtx,
               int ADefaultButton = mbDefault);
// An information box with OK, captioned with the application title.
void ShowMessage(const QString &AMsg);
// Asks for one line of text in a modal box captioned ACaption ("OK" and "Cancel", the
// prompt above the edit "Edit"); AValue is the edit's first text and, on OK, its answer.
// False (AValue unchanged) when cancelled.
bool InputQuery(const QString &ACaption, const QString &APrompt, QString &AValue);

// The texts of the dialog buttons and titles (Turkish by default); the translation layer
// may replace them.
QString MsgDlgButtonCaption(TMsgDlgBtn AButton);
void SetMsgDlgButtonCaption(TMsgDlgBtn AButton, const QString &ACaption);
QString MsgDlgTitle(TMsgDlgType AType);
void SetMsgDlgTitle(TMsgDlgType AType, const QString &ATitle);

// The standard icon of a dialog type (a null pixmap for mtCustom), 32 x 32.
QPixmap MsgDlgIcon(TMsgDlgType AType);

// --- The common dialogs: components whose Execute shows the dialog modally and returns
// true when the user confirmed it (the values then hold the choice).

class TCommonDialog : public TComponent {
public:
  using TComponent::TComponent;
  QString ClassName() const override { return QStringLiteral("TCommonDialog"); }
  virtual bool Execute() = 0;
  // The window title ("" for the dialog's own).
  QString Title;
};

// The options of the file dialogs (bits by TOpenOption's order).
enum TOpenOption {
  ofReadOnly, ofOverwritePrompt, ofHideReadOnly, ofNoChangeDir, ofShowHelp, ofNoValidate, ofAllowMultiSelect,
  ofExtensionDifferent, ofPathMustExist, ofFileMustExist, ofCreatePrompt, ofShareAware, ofNoReadOnlyReturn,
  ofNoTestFileCreate, ofNoNetworkButton, ofNoLongNames, ofOldStyleDialog, ofNoDereferenceLinks, ofEnableIncludeNotify,
  ofEnableSizing, ofDontAddToRecent, ofForceShowHidden
};
using TOpenOptions = unsigned;

// Choosing a file to open. Filter is Delphi's: "Text|*.txt|All|*.*" (descriptions and
// patterns by turns, several patterns of one entry joined by ';'); FilterIndex counts from 1.
// With ofAllowMultiSelect, Files holds every chosen file (FileName the first).
class TOpenDialog : public TCommonDialog {
public:
  explicit TOpenDialog(TComponent *AOwner = nullptr);
  ~TOpenDialog() override;
  QString ClassName() const override { return QStringLiteral("TOpenDialog"); }
  bool Execute() override;
  QString FileName;
  QString Filter;
  int FilterIndex = 1;
  QString InitialDir;
  // Added to a chosen name without extension (without the dot: "txt").
  QString DefaultExt;
  TOpenOptions Options = (1u << ofHideReadOnly) | (1u << ofEnableSizing);
  TStringList *Files() const { return FFiles.get(); }

protected:
  virtual bool Saving() const { return false; }

private:
  std::unique_ptr<TStringList> FFiles;
};

// Choosing the name of a file to write; ofOverwritePrompt asks before a file that is there.
class TSaveDialog : public TOpenDialog {
public:
  using TOpenDialog::TOpenDialog;
  QString ClassName() const override { return QStringLiteral("TSaveDialog"); }

protected:
  bool Saving() const override { return true; }
};

// Choosing a colour.
class TColorDialog : public TCommonDialog {
public:
  using TCommonDialog::TCommonDialog;
  QString ClassName() const override { return QStringLiteral("TColorDialog"); }
  bool Execute() override;
  TColor Color = clBlack;
};

// Choosing a font (name, size, style) and, with the effects, its colour.
class TFontDialog : public TCommonDialog {
public:
  using TCommonDialog::TCommonDialog;
  QString ClassName() const override { return QStringLiteral("TFontDialog"); }
  bool Execute() override;
  TFont Font;
};
