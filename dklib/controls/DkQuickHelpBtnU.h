#pragma once
// TDkQuickHelpBtn: a small help button beside a field or an option. Its help text is HTML
// kept in the form (Dk_Html); a click shows it in a modal help window (TDkQuickHelpFormF),
// after the form's own click handler.
//
// Texts that need translation are tagged "<lng>...</lng>" (tags in any case): setting
// Dk_Html collects them, each once, in order of first appearance, into Dk_HtmlStrings (the
// form translator replaces them with their translations) and into the untranslated list.
// When the help shows, every tagged occurrence of an untranslated text becomes its entry
// of Dk_HtmlStrings without the tags, "#FPATH#" becomes the program folder written with
// "/", and a text without "<html>" is wrapped in a page whose body is in Tahoma.
//
// The glyph is the 16-pixel help picture while the button is narrower or lower than 32
// pixels, else the 32-pixel one. The help window starts at Dk_PanelMinWidth x
// Dk_PanelMinHeight (600 x 490), which are also its least size; with Dk_PanelResize it
// grows to the document; a non-blank Dk_Title shows in its header while Dk_TitlePanel is
// on.
#include "platform/rtl/Classes.h"
#include "platform/ui/Buttons.h"

class TDkQuickHelpFormF;

class TDkQuickHelpBtn : public TSpeedButton {
  Q_OBJECT
  Q_PROPERTY(QStringList Dk_Html READ Dk_Html WRITE SetDk_Html)
  Q_PROPERTY(QStringList Dk_HtmlStrings READ Dk_HtmlStrings WRITE SetDk_HtmlStrings)
  Q_PROPERTY(QString Dk_Title READ Dk_Title WRITE SetDk_Title)
  Q_PROPERTY(bool Dk_TitlePanel READ Dk_TitlePanel WRITE SetDk_TitlePanel)
  Q_PROPERTY(bool Dk_PanelResize READ Dk_PanelResize WRITE SetDk_PanelResize)
  Q_PROPERTY(int Dk_PanelMinWidth READ Dk_PanelMinWidth WRITE SetDk_PanelMinWidth)
  Q_PROPERTY(int Dk_PanelMinHeight READ Dk_PanelMinHeight WRITE SetDk_PanelMinHeight)
public:
  explicit TDkQuickHelpBtn(TComponent *AOwner = nullptr);
  ~TDkQuickHelpBtn() override;
  QString ClassName() const override { return QStringLiteral("TDkQuickHelpBtn"); }

  QStringList Dk_Html() const { return FHtml.ToStringList(); }
  // Stores the HTML and collects its tagged texts.
  void SetDk_Html(const QStringList &AValue);
  QStringList Dk_HtmlStrings() const { return FHtmlStr.ToStringList(); }
  // Only copies the list (the translations).
  void SetDk_HtmlStrings(const QStringList &AValue);
  // The untranslated texts, parallel to Dk_HtmlStrings.
  QStringList OrjHtmlStrings() const { return FOrjHtmlStr.ToStringList(); }
  QString Dk_Title() const { return FTitle; }
  void SetDk_Title(const QString &AValue) { FTitle = AValue; }
  bool Dk_TitlePanel() const { return FTitlePanelVisible; }
  void SetDk_TitlePanel(bool AValue) { FTitlePanelVisible = AValue; }
  bool Dk_PanelResize() const { return FPanelResize; }
  void SetDk_PanelResize(bool AValue) { FPanelResize = AValue; }
  int Dk_PanelMinWidth() const { return FPanelMinWidth; }
  void SetDk_PanelMinWidth(int AValue) { FPanelMinWidth = AValue; }
  int Dk_PanelMinHeight() const { return FPanelMinHeight; }
  void SetDk_PanelMinHeight(int AValue) { FPanelMinHeight = AValue; }
  // The glyph size in use: 16 or 32.
  int IconSize() const { return FIconSize; }

  // Collects the tagged texts of Dk_Html again.
  void HtmlExtractStr();
  // The page the help window shows (the steps of Execute before the window).
  QString HelpPage() const;
  // Shows the help window modally.
  void Execute();
  // The help window while it shows (nullptr otherwise).
  TDkQuickHelpFormF *HelpForm() const { return FHelpForm; }

  // The form's own click handler runs inside Execute, before the window shows.
  void Click() override;

protected:
  void Loaded() override;
  void resizeEvent(QResizeEvent *AEvent) override;

private:
  void LoadGlyph();
  TStringList FHtml;
  TStringList FHtmlStr;
  TStringList FOrjHtmlStr;
  QString FTitle;
  int FIconSize = 0;
  TNotifyEvent FFormClick;
  bool FClickMoved = false;
  bool FTitlePanelVisible = true;
  bool FPanelResize = true;
  int FPanelMinWidth = 600;
  int FPanelMinHeight = 490;
  TDkQuickHelpFormF *FHelpForm = nullptr;
};
