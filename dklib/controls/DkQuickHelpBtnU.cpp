/*
 * Turns the HTML kept on a help button into a finished page and shows it in a modal window.
 * Setting the HTML fills two parallel lists with its tagged texts; the translator replaces the
 * entries of one, and HelpPage pairs both by index. Execute runs the form's click handler before
 * it reads the title and builds the page, so the handler can still change them.
 */
#include "dklib/controls/DkQuickHelpBtnU.h"

#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/controls/DkQuickHelpFormU.h"

#include "dklib/core/general/FileSearchU.h"
#include "platform/rtl/ProgramFolder.h"

#include <QResizeEvent>

#include <memory>

namespace {

const QString OpenTag = QStringLiteral("<lng>");
const QString CloseTag = QStringLiteral("</lng>");

} // namespace

TDkQuickHelpBtn::TDkQuickHelpBtn(TComponent *AOwner) : TSpeedButton(AOwner) {
  SetCursor(crHandPoint);
  LoadGlyph();
}

TDkQuickHelpBtn::~TDkQuickHelpBtn() = default;

void TDkQuickHelpBtn::LoadGlyph() {
  const int Size = width() < 32 || height() < 32 ? 16 : 32;
  if (Size == FIconSize)
    return;
  FIconSize = Size;
  SetGlyph(QPixmap(QStringLiteral(":/dklib/controls/help_png%1.png").arg(Size)));
}

void TDkQuickHelpBtn::resizeEvent(QResizeEvent *AEvent) {
  TSpeedButton::resizeEvent(AEvent);
  LoadGlyph();
}

void TDkQuickHelpBtn::Loaded() {
  TSpeedButton::Loaded();
  if (ComponentState().Contains(csDesigning))
    return;
  // The form's own click handler runs from Execute.
  FFormClick = OnClick;
  OnClick = nullptr;
  // Makes Execute use FFormClick even when it is empty. A button that never went through Loaded
  // keeps using OnClick.
  FClickMoved = true;
}

void TDkQuickHelpBtn::Click() { Execute(); }

void TDkQuickHelpBtn::SetDk_Html(const QStringList &AValue) {
  FHtml.Assign(AValue);
  if (!ComponentState().Contains(csDesigning))
    HtmlExtractStr();
}

void TDkQuickHelpBtn::SetDk_HtmlStrings(const QStringList &AValue) { FHtmlStr.Assign(AValue); }

void TDkQuickHelpBtn::HtmlExtractStr() {
  FHtmlStr.Clear();
  FOrjHtmlStr.Clear();
  const QString Text = FHtml.Text();
  int Open = Text.indexOf(OpenTag, 0, Qt::CaseInsensitive);
  while (Open >= 0) {
    const int Start = Open + OpenTag.size();
    const int End = Text.indexOf(CloseTag, Start, Qt::CaseInsensitive);
    // An opening tag without a closing one ends the search; the texts found before it stay.
    if (End < 0)
      break;
    const QString S = Text.mid(Start, End - Start);
    // Both lists grow together or not at all, which keeps their indexes paired. Tagged texts Ad,
    // Soyad, Ad give Ad and Soyad in each.
    if (FHtmlStr.IndexOf(S) < 0) {
      FHtmlStr.Add(S);
      FOrjHtmlStr.Add(S);
    }
    Open = Text.indexOf(OpenTag, Start, Qt::CaseInsensitive);
  }
}

QString TDkQuickHelpBtn::HelpPage() const {
  QString Html = FHtml.Text();
  // 4. The translations in place of the tagged texts.
  for (int I = 0; I < FOrjHtmlStr.Count(); ++I) {
    const QString Orj = FOrjHtmlStr.Strings(I);
    // A blank text is left in the page together with its tags.
    if (Orj.trimmed().isEmpty())
      continue;
    // When the translated list is shorter, the original text stands in, so the tags still
    // disappear.
    const QString Tr = I < FHtmlStr.Count() ? FHtmlStr.Strings(I) : Orj;
    Html.replace(OpenTag + Orj + CloseTag, Tr, Qt::CaseInsensitive);
  }
  // 5. Pictures beside the program.
  QString Folder = ProgramFolder();
  Folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
  Html.replace(QStringLiteral("#FPATH#"), Folder);
  // 6. A fragment gets a page.
  if (!Html.contains(QStringLiteral("<html>"), Qt::CaseInsensitive))
    Html = QStringLiteral("<html> <style type=\"text/css\"> body {font-family : \"Tahoma\";} </style> <body> ") +
           QLatin1Char(' ') + Html + QLatin1Char(' ') + QStringLiteral(" </body> </html>");
  return Html;
}

void TDkQuickHelpBtn::Execute() {
  // 1. A new window.
  std::unique_ptr<TDkQuickHelpFormF> F(CreateForm<TDkQuickHelpFormF>(this));
  F->AutoResize = FPanelResize;
  F->SetPanelSize(FPanelMinWidth, FPanelMinHeight);
  // 2. The form's own click handler.
  QPointer<TDkQuickHelpBtn> Self(this);
  if (const TNotifyEvent &Own = FClickMoved ? FFormClick : OnClick)
    Own(this);
  // The handler may have freed the button, and the steps below read its members.
  if (!Self)
    return;
  // 3. The header with the title.
  if (!FTitle.trimmed().isEmpty() && FTitlePanelVisible) {
    F->DKFormHeader1->SetTitle(FTitle);
    F->DKFormHeader1->Show();
  }
  // 4.-7.
  F->EmbeddedWB1->SetHtmlCode(HelpPage());
  FHelpForm = F.get();
  F->ShowModal();
  if (Self)
    Self->FHelpForm = nullptr;
}

// The form translator's branch: the tagged texts and the title.
extern const bool gDkQuickHelpBtnTranslation;
// The initialiser registers the translation handler as static objects are set up, so no other code
// has to call it.
const bool gDkQuickHelpBtnTranslation = [] {
  TTrsClassHandler H;
  H.Translate = [](TComponent *AComponent, const TTrsContext &AContext) {
    auto *B = dynamic_cast<TDkQuickHelpBtn *>(AComponent);
    if (!B || !AContext.Translator)
      return false;
    // With TurkceOnly set nothing is changed, yet the answer is still true.
    if (!AContext.TurkceOnly) {
      // The setter of Dk_HtmlStrings leaves the untranslated list alone, and HelpPage needs that
      // list to find the tagged texts.
      AContext.Translator->TranslateStringsProp(B, QStringLiteral("Dk_HtmlStrings"), AContext.Recorder);
      AContext.Translator->TranslateStrProp(B, QStringLiteral("Dk_Title"), AContext.Recorder);
    }
    return true;
  };
  TFileSearch::RegisterClassHandler(QStringLiteral("TDkQuickHelpBtn"), H);
  return true;
}();
