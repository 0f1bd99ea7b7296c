/*
 * Builds the script editor window: a plain text edit with coloured Pascal and numbered lines, a
 * status line and three buttons below it. SetText loads a text with bare line feeds and marks it
 * unmodified; Text gives it back with CR LF, and Derle hands that form to the report component.
 * The document's modified flag ties the parts together: typing sets it, SetText and Kaydet clear
 * it, and OnCloseQuery reads it to decide whether to ask. The window ends with a modal result,
 * mrOk to keep the text and mrCancel to drop it.
 */
#include "dklib/dkrapor/designer/K_ScriptEditorU.h"

#include "dklib/dkrapor/DkRaporU.h"
#include "dklib/dkrapor/RaporDialogsCommon.h"
#include "platform/ui/Dialogs.h"
#include "platform/vcl/Application.h"

#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QVBoxLayout>

using namespace DkRaporDialogs;

namespace {

// Colours the script's Pascal: key words bold, strings, numbers and comments.
class TDzPascalHighlighter : public QSyntaxHighlighter {
public:
  explicit TDzPascalHighlighter(QTextDocument *ADoc) : QSyntaxHighlighter(ADoc) {
    FKeyword.setFontWeight(QFont::Bold);
    FKeyword.setForeground(QColor(0, 0, 128));
    FString.setForeground(QColor(0, 0, 255));
    FNumber.setForeground(QColor(0, 128, 128));
    FComment.setForeground(QColor(0, 128, 0));
    FComment.setFontItalic(true);
  }

protected:
  // Scans one line in three passes, and a later setFormat replaces an earlier one: key words,
  // numbers, then strings and comments. A begin or a 12 inside a string thus ends in the string's
  // colour.
  void highlightBlock(const QString &AText) override {
    static const QRegularExpression Word(QStringLiteral("\\b[A-Za-z_][A-Za-z0-9_]*\\b"));
    static const QStringList Keys = {
        "and",  "array", "begin",  "case",     "const",  "div",     "do",       "downto",    "else",   "end",
        "except", "finally", "for", "function", "if",    "in",      "mod",      "nil",       "not",    "of",
        "or",   "procedure", "program", "record", "repeat", "then",  "to",       "try",       "type",   "until",
        "uses", "var",   "while",  "with",     "xor",    "true",    "false",    "exit",      "break",  "continue"};
    for (auto M = Word.globalMatch(AText); M.hasNext();) {
      const auto W = M.next();
      if (Keys.contains(W.captured().toLower()))
        setFormat(int(W.capturedStart()), int(W.capturedLength()), FKeyword);
    }
    // The word boundary leaves digits inside names alone, as in Label1. 12.5 is one match, but
    // 1..10 gives 1 and 10 apart, as the fraction needs a digit right after its point.
    static const QRegularExpression Number(QStringLiteral("\\b\\d+(\\.\\d+)?\\b|\\$[0-9A-Fa-f]+"));
    for (auto M = Number.globalMatch(AText); M.hasNext();) {
      const auto N = M.next();
      setFormat(int(N.capturedStart()), int(N.capturedLength()), FNumber);
    }
    // Strings and comments, left to right; { } and (* *) comments run over lines.
    int I = 0;
    // Qt reports -1 for the first line, which counts as outside a comment just like 0.
    int State = previousBlockState(); // 1: inside { }, 2: inside (* *)
    setCurrentBlockState(0);
    while (I < AText.size()) {
      if (State == 1 || State == 2) {
        const int End = State == 1 ? int(AText.indexOf(QLatin1Char('}'), I)) : int(AText.indexOf(QStringLiteral("*)"), I));
        if (End < 0) {
          setFormat(I, int(AText.size()) - I, FComment);
          setCurrentBlockState(State);
          return;
        }
        const int Len = End - I + (State == 1 ? 1 : 2);
        setFormat(I, Len, FComment);
        I += Len;
        State = 0;
        continue;
      }
      const QChar C = AText[I];
      if (C == QLatin1Char('\'')) {
        // A string left open ends with its line. A doubled quote needs no case of its own: 'a''b'
        // is coloured as two strings side by side.
        int End = int(AText.indexOf(QLatin1Char('\''), I + 1));
        if (End < 0)
          End = int(AText.size()) - 1;
        setFormat(I, End - I + 1, FString);
        I = End + 1;
      } else if (C == QLatin1Char('/') && I + 1 < AText.size() && AText[I + 1] == QLatin1Char('/')) {
        setFormat(I, int(AText.size()) - I, FComment);
        return;
      } else if (C == QLatin1Char('{')) {
        State = 1;
      } else if (C == QLatin1Char('(') && I + 1 < AText.size() && AText[I + 1] == QLatin1Char('*')) {
        State = 2;
      } else
        ++I;
    }
  }

private:
  QTextCharFormat FKeyword, FString, FNumber, FComment;
};

// The editor with a gutter of line numbers.
class TDzCodeEdit : public QPlainTextEdit {
public:
  explicit TDzCodeEdit(QWidget *AParent) : QPlainTextEdit(AParent), FGutter(new TGutter(this)) {
    connect(this, &QPlainTextEdit::blockCountChanged, this, [this] { UpdateWidth(); });
    // A scroll by Dy shifts the gutter's pixels with the text; other repaints redraw only the same
    // rows.
    connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect &R, int Dy) {
      if (Dy)
        FGutter->scroll(0, Dy);
      else
        FGutter->update(0, R.y(), FGutter->width(), R.height());
    });
    UpdateWidth();
  }
  // Room for four digits of the editor's font plus 12 pixels. The viewport margin and the gutter's
  // geometry both take it, so that the numbers stay clear of the text.
  int GutterWidth() const { return 12 + fontMetrics().horizontalAdvance(QLatin1Char('9')) * 4; }
  void PaintGutter(QPaintEvent *E) {
    QPainter P(FGutter);
    P.fillRect(E->rect(), QColor(0xE8, 0xE8, 0xE8));
    QFont F(QStringLiteral("Terminal"));
    F.setStyleHint(QFont::TypeWriter);
    F.setPixelSize(12);
    P.setFont(F);
    P.setPen(Qt::darkGray);
    // Walks from the first visible line to the end of the area being repainted, so the cost does
    // not grow with the script. Block numbers count from 0, hence the 1 added.
    for (QTextBlock B = firstVisibleBlock(); B.isValid(); B = B.next()) {
      const QRectF G = blockBoundingGeometry(B).translated(contentOffset());
      if (G.top() > E->rect().bottom())
        break;
      P.drawText(0, int(G.top()), FGutter->width() - 4, int(G.height()), Qt::AlignRight | Qt::AlignVCenter,
                 QString::number(B.blockNumber() + 1));
    }
  }

protected:
  void resizeEvent(QResizeEvent *E) override {
    QPlainTextEdit::resizeEvent(E);
    const QRect C = contentsRect();
    FGutter->setGeometry(C.left(), C.top(), GutterWidth(), C.height());
  }

private:
  class TGutter : public QWidget {
  public:
    explicit TGutter(TDzCodeEdit *AEdit) : QWidget(AEdit), FEdit(AEdit) {}

  protected:
    void paintEvent(QPaintEvent *E) override { FEdit->PaintGutter(E); }

  private:
    TDzCodeEdit *FEdit;
  };
  TGutter *FGutter;
  void UpdateWidth() { setViewportMargins(GutterWidth(), 0, 0, 0); }
};

} // namespace

TK_ScriptEditor::TK_ScriptEditor(TDkRapor *ARapor, TComponent *AOwner) : TForm(AOwner), FRapor(ARapor) {
  SetName(QStringLiteral("K_ScriptEditor"));
  SetPosition(poScreenCenter);
  resize(900, 600);
  auto *L = new QVBoxLayout(this);
  LblUyari = new QLabel(QStringLiteral("BU BÖLÜM TEST AŞAMASINDADIR. SON KULLANICILAR TARAFINDAN DEĞİŞTİRİLMESİ "
                                       "UYGUN DEĞİLDİR."),
                        this);
  LblUyari->setObjectName(QStringLiteral("LblUyari"));
  QFont WF = LblUyari->font();
  WF.setBold(true);
  LblUyari->setFont(WF);
  LblUyari->setStyleSheet(QStringLiteral("color: red"));
  L->addWidget(LblUyari);
  ed = new TDzCodeEdit(this);
  ed->setObjectName(QStringLiteral("ed"));
  QFont F(QStringLiteral("Courier New"));
  F.setStyleHint(QFont::TypeWriter);
  F.setPixelSize(15);
  ed->setFont(F);
  ed->setLineWrapMode(QPlainTextEdit::NoWrap);
  // Two spaces wide, measured in the font set above, so it has to follow setFont.
  ed->setTabStopDistance(ed->fontMetrics().horizontalAdvance(QLatin1Char(' ')) * 2);
  // The document is the highlighter's parent and deletes it.
  new TDzPascalHighlighter(ed->document());
  L->addWidget(ed, 1);
  LblDurum = new QLabel(this);
  LblDurum->setObjectName(QStringLiteral("LblDurum"));
  L->addWidget(LblDurum);
  auto *Buttons = new QHBoxLayout;
  // mrNone keeps the window open on a click; the handlers below decide what happens. Kapat closes
  // by its own mrCancel.
  auto *BtnDerle = DlgButton(this, "BtnDerle", QStringLiteral("Derle"), 0, 0, mrNone);
  auto *BtnKaydet = DlgButton(this, "BtnKaydet", QStringLiteral("Kaydet"), 0, 0, mrNone);
  auto *BtnKapat = DlgButton(this, "BtnKapat", QStringLiteral("Kapat"), 0, 0, mrCancel);
  Buttons->addStretch(1);
  Buttons->addWidget(BtnDerle);
  Buttons->addWidget(BtnKaydet);
  Buttons->addWidget(BtnKapat);
  L->addLayout(Buttons);
  BtnKaydet->OnClick = [this](TObject *) { Kaydet(); };
  BtnDerle->OnClick = [this](TObject *) { Derle(); };
  // Ctrl+S and F9 through the form's key handler.
  SetKeyPreview(true);
  // Key set to 0 marks the stroke as used, so the edit does not handle it as well.
  OnKeyDown = [this](TObject *, WORD &Key, TShiftState Shift) {
    if (Key == 'S' && Shift.Contains(ssCtrl)) {
      Key = 0;
      Kaydet();
    } else if (Key == VK_F1 + 8 && !Shift.Contains(ssCtrl)) { // F9
      Key = 0;
      Derle();
    }
  };
  SetText(QStringLiteral("Program Report;\nbegin\nend."));
  // Without edits the result already set stands. Otherwise the answer replaces it: Yes turns even
  // the mrCancel of Kapat into mrOk, No gives mrCancel, and Cancel keeps the window open.
  OnCloseQuery = [this](TObject *, bool &CanClose) {
    if (!ed->document()->isModified())
      return;
    const int A = MessageBox(QStringLiteral("Yaptığınız değişiklikleri kaydetmek istiyor musunuz ?"), Caption(),
                             MB_YESNOCANCEL | MB_ICONINFORMATION);
    if (A == IDCANCEL)
      CanClose = false;
    else if (A == IDYES) {
      ed->document()->setModified(false);
      SetModalResult(mrOk);
    } else
      SetModalResult(mrCancel);
  };
  if (Application && Application->MainForm())
    SetCaption(Application->MainForm()->windowTitle());
  setWindowState(Qt::WindowMaximized);
}

void TK_ScriptEditor::SetText(const QString &AText) {
  ed->setPlainText(QString(AText).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  ed->document()->setModified(false);
}

// Every line feed becomes CR LF, so a text loaded with bare line feeds comes back with CR LF too.
QString TK_ScriptEditor::Text() const { return ed->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")); }

void TK_ScriptEditor::Kaydet() {
  // Cleared before the modal result, or OnCloseQuery would ask about the text just taken.
  ed->document()->setModified(false);
  SetModalResult(mrOk);
}

bool TK_ScriptEditor::Derle() {
  if (!FRapor) {
    LblDurum->setText(QString());
    return false;
  }
  const bool Ok = FRapor->CompileScript(Text());
  LblDurum->setText(Ok ? QStringLiteral("Derlendi.") : QStringLiteral("Derleme hatası."));
  return Ok;
}
