#pragma once
// The program's own message boxes: the standard box driven by message-box style flags
// (buttons, icon, default button) and the message form with a caller-given row of
// buttons, each closing the form with its own number.
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QLabel;
class QPushButton;

// Message-box style flags and answers, as the message routines pass them.
namespace DkMsgBox {
constexpr int OK = 0x0, OKCancel = 0x1, AbortRetryIgnore = 0x2, YesNoCancel = 0x3, YesNo = 0x4,
              RetryCancel = 0x5;
constexpr int IconError = 0x10, IconQuestion = 0x20, IconWarning = 0x30, IconInformation = 0x40;
constexpr int DefButton2 = 0x100, DefButton3 = 0x200;
constexpr int IdOk = 1, IdCancel = 2, IdAbort = 3, IdRetry = 4, IdIgnore = 5, IdYes = 6, IdNo = 7;
} // namespace DkMsgBox

// Shows the standard box modally and answers the identifier of the button pressed (Esc
// and the close box answer Cancel where there is one). "\r\n" in the text is a line break.
int DkMessageBox(const QString &AText, const QString &ACaption, int AFlags);

// The message form: icon, word-wrapped message, buttons in one row. A button numbered 0
// does not close the form; the close box and Esc give -1.
class TMessageForm : public QDialog {
  Q_OBJECT
public:
  explicit TMessageForm(QWidget *AParent = nullptr);
  // The buttons in the row, in the callers' order.
  QList<QPushButton *> Buttons() const { return FButtons; }
  QLabel *Message = nullptr;
  QLabel *Image = nullptr;
  void reject() override;
  // The form's text block for the clipboard (Ctrl+C).
  QString TextBlock() const;

protected:
  void keyPressEvent(QKeyEvent *AEvent) override;

private:
  friend TMessageForm *MesajFormuOlustur(const QString &, int, const QString &, const QStringList &,
                                         const QList<int> &, int);
  QList<QPushButton *> FButtons;
};

// Builds (does not show) the message form. ADlgType: 0 warning, 1 error, 2 information,
// 3 confirmation, 4 custom (no icon). The button whose number is ADefaultButton is the
// default button and has the focus when shown. The caller frees the form.
TMessageForm *MesajFormuOlustur(const QString &AMsg, int ADlgType, const QString &ACaption,
                                const QStringList &AButtons, const QList<int> &AResults,
                                int ADefaultButton);
