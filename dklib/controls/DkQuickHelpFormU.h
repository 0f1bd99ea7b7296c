#pragma once
// TDkQuickHelpFormF: the window of a quick help text (TDkQuickHelpBtn). It shows an HTML
// text in a help view with the form header on top (hidden unless the button gives a
// title); Esc ("Kapat") closes it.
//
// The help view (TDkHelpView) renders the text it is given; while the window is visible
// it follows no navigation but "about:blank", so the help page stays, and a clicked link
// is handed to the desktop to open (the user's browser or the program for the file).
// When the document is complete the scroll bars go to 0 and, with AutoResize, the window
// grows to the document (its scroll size + 55, plus the header's height when the header
// shows), is kept within the screen's work area and is centred in it.
#include "platform/ui/Forms.h"

#include <QTextBrowser>

class TAction;
class TActionList;
class TDKFormHeader;
class TImageList;

// The help view: renders a string, reports when the document is complete and its scroll
// sizes, lets a navigation be refused and hands clicked links over.
class TDkHelpView : public QTextBrowser {
  Q_OBJECT
public:
  explicit TDkHelpView(QWidget *AParent = nullptr);
  // Shows AHtml; DocumentComplete fires once it is laid out.
  void SetHtmlCode(const QString &AHtml);
  QString HtmlCode() const { return FHtml; }
  // The document's scroll width and height.
  QSize ScrollSize() const;
  // Asked before every navigation: false refuses it.
  std::function<bool(const QUrl &AUrl)> BeforeNavigate;
  std::function<void()> DocumentComplete;
  std::function<void(const QUrl &AUrl)> LinkClicked;

protected:
  void doSetSource(const QUrl &AName, QTextDocument::ResourceType AType) override;

private:
  QString FHtml;
};

class TDkQuickHelpFormF : public TForm {
  Q_OBJECT
public:
  explicit TDkQuickHelpFormF(TComponent *AOwner = nullptr);
  ~TDkQuickHelpFormF() override;
  QString ClassName() const override { return QStringLiteral("TDkQuickHelpFormF"); }

  bool AutoResize = false;
  int MinWidth = 0;
  int MinHeight = 0;

  TDkHelpView *EmbeddedWB1 = nullptr;
  TDKFormHeader *DKFormHeader1 = nullptr;
  TImageList *ImageList1 = nullptr;
  TActionList *ActionList1 = nullptr;
  TAction *Kapat = nullptr;

  // Sets the size limits and the window size.
  void SetPanelSize(int AWidth, int AHeight);

protected:
  void resizeEvent(QResizeEvent *AEvent) override;
  bool eventFilter(QObject *AObject, QEvent *AEvent) override;

private:
  void DocumentComplete();
  // The help view fills the client area below the header.
  void PlaceView();
};
