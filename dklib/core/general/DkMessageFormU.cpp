/*
 * Builds a fixed-size message dialog from the caller's text, captions and result numbers. The
 * builder function measures the text with the form's font, derives margins and button sizes from
 * it, then creates the icon, message and buttons as children of the form. A click ends in done()
 * with the button's number, and dismissing the form goes through reject() to the same call. The
 * form keeps its buttons in a list, from which the clipboard text is later assembled. The form
 * comes back unshown.
 */
#include "dklib/core/general/DkMessageFormU.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace {

QString DisplayText(const QString &AText) {
  QString S = AText;
  // Pairs go first; otherwise each CR LF would turn into two line breaks.
  S.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  S.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return S;
}

// A type outside 0 to 3 yields a null icon, which makes the builder leave out the image and its
// space.
QIcon DialogIcon(int ADlgType) {
  QStyle *Style = QApplication::style();
  switch (ADlgType) {
  case 0:
    return Style->standardIcon(QStyle::SP_MessageBoxWarning);
  case 1:
    return Style->standardIcon(QStyle::SP_MessageBoxCritical);
  case 2:
    return Style->standardIcon(QStyle::SP_MessageBoxInformation);
  case 3:
    return Style->standardIcon(QStyle::SP_MessageBoxQuestion);
  default:
    return QIcon();
  }
}

} // namespace

// ---------------------------------------------------------------------------------------
// The message form

TMessageForm::TMessageForm(QWidget *AParent) : QDialog(AParent) {
  setObjectName(QStringLiteral("MessageForm"));
}

// QDialog's own reject would give 0, the number that marks a button as not closing the form.
void TMessageForm::reject() { done(-1); }

QString TMessageForm::TextBlock() const {
  const QString Dashes(27, QLatin1Char('-'));
  QStringList Captions;
  // The ampersand is removed from a copy, so the button keeps its shortcut. "&Evet" and "&Hayır"
  // end up as "Evet   Hayır   ".
  for (const QPushButton *B : FButtons)
    Captions << B->text().remove(QLatin1Char('&'));
  return Dashes + QStringLiteral("\r\n") + windowTitle() + QStringLiteral("\r\n") + Dashes +
         QStringLiteral("\r\n") + (Message ? Message->text() : QString()) + QStringLiteral("\r\n") +
         Dashes + QStringLiteral("\r\n") + Captions.join(QStringLiteral("   ")) + QStringLiteral("   \r\n") +
         Dashes + QStringLiteral("\r\n");
}

void TMessageForm::keyPressEvent(QKeyEvent *AEvent) {
  if (AEvent->matches(QKeySequence::Copy)) {
    QApplication::beep();
    QApplication::clipboard()->setText(TextBlock());
    return;
  }
  QDialog::keyPressEvent(AEvent);
}

TMessageForm *MesajFormuOlustur(const QString &AMsg, int ADlgType, const QString &ACaption,
                                const QStringList &AButtons, const QList<int> &AResults,
                                int ADefaultButton) {
  // The active window, if there is one, becomes the parent and would delete the form along with
  // itself.
  auto *Form = new TMessageForm(QApplication::activeWindow());
  Form->setWindowTitle(ACaption);
  Form->setLayoutDirection(QApplication::layoutDirection());
  const QFontMetrics FM(Form->font());
  const QString Letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  // Average letter width, rounded: 26 is half of the 52 letters measured.
  const int CharW = (FM.horizontalAdvance(Letters) + 26) / 52;
  const int CharH = FM.height();
  // Converts dialog units to pixels with rounding: a horizontal unit is a quarter of the average
  // letter width, a vertical one an eighth of the font height. With CharW 6, the 50 units of a
  // button give 75 pixels.
  auto MulDiv = [](int A, int B, int C) { return (A * B + C / 2) / C; };
  const int HMargin = MulDiv(8, CharW, 4), VMargin = MulDiv(8, CharH, 8);
  const int HSpacing = MulDiv(10, CharW, 4), VSpacing = MulDiv(10, CharH, 8);
  const int ButtonH = MulDiv(14, CharH, 8), ButtonSpacing = MulDiv(4, CharW, 4);
  int ButtonW = MulDiv(50, CharW, 4);
  // The widest caption sets the width of every button in the row.
  for (const QString &C : AButtons)
    ButtonW = std::max(ButtonW, FM.horizontalAdvance(QString(C).remove(QLatin1Char('&'))) + 20);

  const QString Text = DisplayText(AMsg);
  int ScreenW = 1024;
  if (QScreen *S = QApplication::primaryScreen())
    ScreenW = S->availableGeometry().width();
  // Wraps at half the available screen width; the zero height lets the measured rectangle grow
  // downwards.
  const QRect TextRect =
      FM.boundingRect(QRect(0, 0, ScreenW / 2, 0), Qt::TextWordWrap | Qt::TextExpandTabs, Text);
  int IconTextW = TextRect.width(), IconTextH = TextRect.height();
  const QIcon Icon = DialogIcon(ADlgType);
  if (!Icon.isNull()) {
    IconTextW += 32 + HSpacing;
    IconTextH = std::max(IconTextH, 32);
  }
  const int N = int(AButtons.size());
  // Two 75-pixel buttons with a 6-pixel gap take 156. The max keeps the gap count from going
  // negative when there are no buttons.
  const int RowW = N * ButtonW + std::max(0, N - 1) * ButtonSpacing;
  const int ClientW = std::max(IconTextW, RowW) + 2 * HMargin;
  const int ClientH = IconTextH + ButtonH + VSpacing + 2 * VMargin;
  Form->setFixedSize(ClientW, ClientH);

  if (!Icon.isNull()) {
    Form->Image = new QLabel(Form);
    Form->Image->setObjectName(QStringLiteral("Image"));
    Form->Image->setPixmap(Icon.pixmap(32, 32));
    Form->Image->setGeometry(HMargin, VMargin, 32, 32);
  }
  Form->Message = new QLabel(Form);
  Form->Message->setObjectName(QStringLiteral("Message"));
  Form->Message->setWordWrap(true);
  // Keeps markup in the message literal, matching the plain text that was measured.
  Form->Message->setTextFormat(Qt::PlainText);
  Form->Message->setText(Text);
  // The difference is 0 without an icon and 32 plus HSpacing with one, which moves the text to the
  // right of the image.
  Form->Message->setGeometry(IconTextW - TextRect.width() + HMargin, VMargin, TextRect.width() + 1,
                             TextRect.height());

  const int Y = IconTextH + VMargin + VSpacing;
  int X = (ClientW - RowW) / 2;
  for (int I = 0; I < N; ++I) {
    auto *B = new QPushButton(AButtons[I], Form);
    // A caption without a matching number gets 0, and so does not close the form.
    const int Result = I < AResults.size() ? AResults[I] : 0;
    B->setObjectName(QStringLiteral("Button%1").arg(I + 1));
    B->setGeometry(X, Y, ButtonW, ButtonH);
    // Buttons in a QDialog are auto-default otherwise, and Enter would follow the focus instead of
    // the chosen default.
    B->setAutoDefault(false);
    QObject::connect(B, &QPushButton::clicked, Form, [Form, Result] {
      if (Result != 0)
        Form->done(Result);
    });
    // Matched by number, not position: with results 6 and 7, a default of 7 selects the second
    // button.
    if (Result == ADefaultButton) {
      B->setDefault(true);
      B->setFocus();
    }
    Form->FButtons << B;
    X += ButtonW + ButtonSpacing;
  }
  // Centred on the screen.
  if (QScreen *S = QApplication::primaryScreen())
    Form->move(S->availableGeometry().center() - QPoint(ClientW / 2, ClientH / 2));
  return Form;
}
