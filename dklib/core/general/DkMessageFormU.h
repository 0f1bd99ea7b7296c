#pragma once
// The message form with a caller-given row of buttons, each closing the form with its
// own number.
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QLabel;
class QPushButton;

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
