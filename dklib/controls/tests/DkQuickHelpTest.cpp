// The quick help button: the tagged texts it collects and the translator's branch for
// them, the page it builds (translations in place, the program folder, the Tahoma page
// around a fragment), the help window (its size, header, links handed out and other
// navigation refused), the form's own click handler, and the glyph by size.
#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/controls/DkQuickHelpBtnU.h"
#include "dklib/controls/DkQuickHelpFormU.h"

#include "dklib/core/general/FileSearchU.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/ui/Forms.h"
#include "testing/EventLoop.h"
#include "testing/Screenshot.h"
#include "testing/TestHome.h"

#include <QApplication>
#include <QDesktopServices>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Compared with the built page character by character, so the spaces at the inner ends count as
// well.
const QString Prefix = QStringLiteral("<html> <style type=\"text/css\"> body {font-family : \"Tahoma\";} </style> <body> ");
const QString Suffix = QStringLiteral(" </body> </html>");

// Form is declared before Btn because the button's initializer uses it. The button is made with
// the form as its owner, hence the plain pointer.
struct THelpForm {
  std::unique_ptr<TForm> Form{CreateForm<TForm>(nullptr)};
  TDkQuickHelpBtn *Btn = new TDkQuickHelpBtn(Form.get());
  THelpForm() {
    Btn->SetName(QStringLiteral("DkQuickHelpBtn1"));
    Btn->SetParent(Form.get());
    Btn->SetBounds(10, 10, 24, 24);
  }
};

// Runs ASteps on the help window once the button shows it.
void WithHelp(TDkQuickHelpBtn *ABtn, std::function<void(TDkQuickHelpFormF *)> ASteps) {
  // An ASSERT inside the lambda leaves the lambda alone, so this flag is what tells the caller
  // that the steps were reached.
  bool Ran = false;
  // The window is modal and the click does not return until it closes. The steps are therefore
  // queued first and run from the window's own event loop, while the captured locals are still
  // alive.
  QTimer::singleShot(0, [&] {
    TDkQuickHelpFormF *W = nullptr;
    // The timer can fire before the window is up. The cast gives null for no modal window or one
    // of another class, and the wait goes on.
    Testing::WaitFor([&] {
      W = dynamic_cast<TDkQuickHelpFormF *>(QApplication::activeModalWidget());
      return W && W->isVisible();
    });
    ASSERT_NE(W, nullptr);
    Testing::Settle();
    Ran = true;
    ASteps(W);
    // Steps may have closed the window already. If not, it must be closed here, or the click below
    // would never return.
    if (W->isVisible())
      W->Close();
  });
  QTest::mouseClick(ABtn, Qt::LeftButton);
  EXPECT_TRUE(Ran);
}

// QDesktopServices calls its handler by slot name, so this has to be a QObject with a slot called
// exactly "Open".
class TLinkCatcher : public QObject {
  Q_OBJECT
public:
  QList<QUrl> Urls;
public slots:
  void Open(const QUrl &AUrl) { Urls.append(AUrl); }
};

} // namespace

// Tags match in either case, even when the opening and closing ones differ. Four closed pairs give
// two entries, in order of first appearance; the unclosed one and the empty line give none.
TEST(DkQuickHelpBtn, TaggedTextsAreCollectedOnceAndTranslatedEverywhere) {
  THelpForm H;
  H.Btn->SetDk_Html({QStringLiteral("<p><LNG>Oda seçimi</lng> ve <b><lng>Fiyat</lng></b></p>"),
                     QStringLiteral("<p><lng>Oda seçimi</LNG> tekrar <lng>Fiyat</lng> <lng>açık"),
                     QStringLiteral("")});
  EXPECT_EQ(H.Btn->Dk_HtmlStrings(), QStringList({QStringLiteral("Oda seçimi"), QStringLiteral("Fiyat")}));
  EXPECT_EQ(H.Btn->OrjHtmlStrings(), H.Btn->Dk_HtmlStrings());
  // The translator's branch replaces the texts and the title.
  const QString Lng = Testing::Home() + QStringLiteral("english.lng");
  // After the first line, each line pairs an original text with its translation. The originals
  // must equal the tagged texts exactly.
  WriteTextFile(Lng, QStringLiteral("Dil\r\nOda seçimi=Room choice\r\nFiyat=Price\r\nYardım=Help\r\n"), TEncoding::UTF8);
  H.Btn->SetDk_Title(QStringLiteral("Yardım"));
  TFileSearch T;
  T.SetFilename(Lng);
  T.DilDosyasiYukle(H.Form.get(), true);
  EXPECT_EQ(H.Btn->Dk_HtmlStrings(), QStringList({QStringLiteral("Room choice"), QStringLiteral("Price")}));
  EXPECT_EQ(H.Btn->Dk_Title(), QStringLiteral("Help"));
  const QString Page = H.Btn->HelpPage();
  // The list holds each text once, yet the page has both of its occurrences replaced.
  EXPECT_EQ(Page.count(QStringLiteral("Room choice")), 2);
  EXPECT_EQ(Page.count(QStringLiteral("Price")), 2);
  EXPECT_FALSE(Page.contains(QStringLiteral("Oda seçimi")));
  // An opening tag with no closing one stays as written.
  EXPECT_TRUE(Page.contains(QStringLiteral("<lng>açık")));
}

// Text that starts with an html tag, in any case, is passed through; anything else is wrapped.
// Each line gains a line break, and every #FPATH# becomes the program folder with forward slashes.
TEST(DkQuickHelpBtn, ThePageAroundTheText) {
  THelpForm H;
  struct {
    QString Html, Page;
  } Cases[] = {
      {QStringLiteral("Kısa <b>yardım</b>"), Prefix + QStringLiteral(" Kısa <b>yardım</b>\r\n ") + Suffix},
      {QStringLiteral("<HTML><body>x</body></HTML>"), QStringLiteral("<HTML><body>x</body></HTML>\r\n")},
      {QStringLiteral("<Html><p>y</p>"), QStringLiteral("<Html><p>y</p>\r\n")},
      {QStringLiteral("<html>#FPATH#logo.png #FPATH#"),
       QStringLiteral("<html>%1logo.png %1\r\n").arg(QString(ProgramFolder()).replace(QLatin1Char('\\'), QLatin1Char('/')))},
  };
  for (const auto &C : Cases) {
    H.Btn->SetDk_Html({C.Html});
    EXPECT_EQ(H.Btn->HelpPage(), C.Page) << C.Html.toStdString();
  }
  // The closing slash is what lets "#FPATH#logo.png" work without a separator of its own.
  EXPECT_TRUE(ProgramFolder().endsWith(QLatin1Char('/')));
}

TEST(DkQuickHelpBtn, TheHelpWindowKeepsItsPageAndHandsLinksOut) {
  THelpForm H;
  H.Btn->SetDk_Html({QStringLiteral("<p>Ayrıntılar için <a href=\"https://example.org/yardim\">siteye</a> bakınız.</p>")});
  // With resizing off the window stays at 600 x 490 however long its text is.
  H.Btn->SetDk_PanelResize(false);
  TLinkCatcher Links;
  // Catches https links in the list instead of starting a browser. The registration is global and
  // points at a local object, so it is removed before the test ends.
  QDesktopServices::setUrlHandler(QStringLiteral("https"), &Links, "Open");
  int OwnClicks = 0;
  H.Btn->OnClick = [&](TObject *) { ++OwnClicks; };
  WithHelp(H.Btn, [&](TDkQuickHelpFormF *W) {
    EXPECT_EQ(H.Btn->HelpForm(), W);
    // Already 1 while the window is up: the form's handler runs before the window is shown.
    EXPECT_EQ(OwnClicks, 1);
    EXPECT_EQ(W->size(), QSize(600, 490));
    EXPECT_EQ(W->minimumSize(), QSize(600, 490));
    EXPECT_FALSE(W->DKFormHeader1->isVisible());
    const QString Before = W->EmbeddedWB1->toHtml();
    // A link goes outside; the page stays.
    emit W->EmbeddedWB1->anchorClicked(QUrl(QStringLiteral("https://example.org/yardim")));
    EXPECT_EQ(Links.Urls, QList<QUrl>({QUrl(QStringLiteral("https://example.org/yardim"))}));
    // Any navigation but "about:blank" is refused while the window shows.
    W->EmbeddedWB1->setSource(QUrl(QStringLiteral("https://example.org/baska")));
    EXPECT_EQ(W->EmbeddedWB1->toHtml(), Before);
    // An empty source shows that the refused address was not even recorded, besides the text being
    // unchanged.
    EXPECT_TRUE(W->EmbeddedWB1->source().isEmpty());
    W->EmbeddedWB1->setSource(QUrl(QStringLiteral("about:blank")));
    EXPECT_EQ(W->EmbeddedWB1->source(), QUrl(QStringLiteral("about:blank")));
    // Esc closes.
    QTest::keyClick(W, Qt::Key_Escape);
    // The result can be read here because the window object outlives the key press; leaving mrNone
    // is what ends the modal loop.
    EXPECT_NE(W->ModalResult(), mrNone);
  });
  QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
  EXPECT_EQ(H.Btn->HelpForm(), nullptr);
}

TEST(DkQuickHelpBtn, TitleHeaderGrowingToTheDocumentAndTheFormsClickHandler) {
  THelpForm H;
  QStringList Long;
  // Forty paragraphs make the document taller than the starting 490, so the window has a reason to
  // grow.
  for (int I = 0; I < 40; ++I)
    Long << QStringLiteral("<p>Satır %1: rezervasyon ayarlarının açıklaması.</p>").arg(I);
  H.Btn->SetDk_Html(Long);
  H.Btn->SetDk_Title(QStringLiteral("Online Rezervasyon"));
  // Loaded moves the form's handler aside; it still runs once per click, before the window.
  int OwnClicks = 0;
  H.Btn->OnClick = [&](TObject *) { ++OwnClicks; };
  H.Btn->BeginLoading();
  H.Btn->EndLoading();
  // The property is empty after loading, yet the count below still rises with each click.
  EXPECT_FALSE(H.Btn->OnClick);
  WithHelp(H.Btn, [&](TDkQuickHelpFormF *W) {
    EXPECT_EQ(OwnClicks, 1);
    EXPECT_TRUE(W->DKFormHeader1->isVisible());
    EXPECT_EQ(W->DKFormHeader1->Title(), QStringLiteral("Online Rezervasyon"));
    EXPECT_EQ(W->DKFormHeader1->Height(), 54);
    const QSize Doc = W->EmbeddedWB1->ScrollSize();
    // The growth comes after the window is shown, so it is waited for rather than read at once.
    ASSERT_TRUE(Testing::WaitFor([&] { return W->height() > 490; }));
    const int Want = 54 + Doc.height() + 55;
    // The wanted height is capped by the screen, with 60 pixels of slack below. For a document of
    // 1000, 54 + 1000 + 55 = 1109; with 768 available, anything from 708 to 768 passes.
    EXPECT_GE(W->height(), std::min(Want, W->screen()->availableGeometry().height()) - 60);
    EXPECT_LE(W->height(), W->screen()->availableGeometry().height());
    Testing::SaveScreenshot(W->grab(), QStringLiteral("quick_help.png"));
  });
  // The title is still set, so it is this switch alone that hides the header.
  H.Btn->SetDk_TitlePanel(false);
  WithHelp(H.Btn, [](TDkQuickHelpFormF *W) { EXPECT_FALSE(W->DKFormHeader1->isVisible()); });
  EXPECT_EQ(OwnClicks, 2);
}

TEST(DkQuickHelpBtn, TheGlyphFollowsTheButtonsSize) {
  THelpForm H;
  H.Form->Show();
  Testing::Settle();
  EXPECT_EQ(H.Btn->IconSize(), 16);
  EXPECT_EQ(H.Btn->Glyph().size(), QSize(16, 16));
  H.Btn->SetBounds(10, 10, 40, 40);
  EXPECT_EQ(H.Btn->IconSize(), 32);
  EXPECT_EQ(H.Btn->Glyph().size(), QSize(32, 32));
  // One pixel short of 32 in height brings the small glyph back, although the width is still 40.
  H.Btn->SetBounds(10, 10, 40, 31);
  EXPECT_EQ(H.Btn->IconSize(), 16);
}

#include "DkQuickHelpTest.moc"
