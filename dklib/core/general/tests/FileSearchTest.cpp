// The language-file search and the form translator.
#include "dklib/core/general/FileSearchU.h"

#include "platform/rtl/CodePage.h"
#include "testing/TestHome.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

// --- Components of a small form ------------------------------------------------

class TTestForm : public QWidget, public TComponent {
  Q_OBJECT
  Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
public:
  explicit TTestForm(TComponent *AOwner = nullptr) : TComponent(AOwner) {}
  QString Caption() const { return windowTitle(); }
  void SetCaption(const QString &S) { setWindowTitle(S); }
};

// Caption and Hint store nothing themselves: they pass through to the button's text and tool tip,
// so a translated property shows in the widget at once. The constructor takes a component owner
// and a parent widget, one for each base class.
class TTestButton : public QPushButton, public TComponent {
  Q_OBJECT
  Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
  Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
public:
  TTestButton(TComponent *AOwner, QWidget *AParent) : QPushButton(AParent), TComponent(AOwner) {}
  QString Caption() const { return text(); }
  void SetCaption(const QString &S) { setText(S); }
  QString Hint() const { return toolTip(); }
  void SetHint(const QString &S) { setToolTip(S); }
};

// Its caption is subject to the length limit of SetActCapMaxLen, which the caption of TTestButton
// is not.
class TToolButton : public QToolButton, public TComponent {
  Q_OBJECT
  Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
public:
  TToolButton(TComponent *AOwner, QWidget *AParent) : QToolButton(AParent), TComponent(AOwner) {}
  QString Caption() const { return text(); }
  void SetCaption(const QString &S) { setText(S); }
};

class TTestCombo : public QComboBox, public TComponent {
  Q_OBJECT
public:
  TTestCombo(TComponent *AOwner, QWidget *AParent) : QComboBox(AParent), TComponent(AOwner) {}
};

class TTestList : public QListWidget, public TComponent {
  Q_OBJECT
public:
  TTestList(TComponent *AOwner, QWidget *AParent) : QListWidget(AParent), TComponent(AOwner) {}
};

class TTestTree : public QTreeWidget, public TComponent {
  Q_OBJECT
public:
  TTestTree(TComponent *AOwner, QWidget *AParent) : QTreeWidget(AParent), TComponent(AOwner) {}
};

class TTestMemo : public QPlainTextEdit, public TComponent {
  Q_OBJECT
public:
  TTestMemo(TComponent *AOwner, QWidget *AParent) : QPlainTextEdit(AParent), TComponent(AOwner) {}
};

class TTestStatusBar : public QStatusBar, public TComponent {
  Q_OBJECT
public:
  TTestStatusBar(TComponent *AOwner, QWidget *AParent) : QStatusBar(AParent), TComponent(AOwner) {}
};

class TTestFrame : public QWidget, public TComponent {
  Q_OBJECT
public:
  TTestFrame(TComponent *AOwner, QWidget *AParent) : QWidget(AParent), TComponent(AOwner) {}
};

// A class the walk has no branch for: reached through the class handler registry.
class TTestHeader : public QWidget, public TComponent {
  Q_OBJECT
  Q_PROPERTY(QString Title READ Title WRITE SetTitle)
  Q_PROPERTY(QStringList Items READ Items WRITE SetItems)
public:
  TTestHeader(TComponent *AOwner, QWidget *AParent) : QWidget(AParent), TComponent(AOwner) {}
  QString Title() const { return FTitle; }
  void SetTitle(const QString &S) { FTitle = S; }
  QStringList Items() const { return FItems; }
  void SetItems(const QStringList &L) { FItems = L; }
  QString FTitle;
  QStringList FItems;
};

// Writes a language file (UTF-8 with a byte-order mark, CR LF line ends).
QString WriteLng(const QString &AName, const QStringList &ALines) {
  const QString Path = Testing::Home() + AName;
  WriteTextFile(Path, ALines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"), TEncoding::UTF8);
  return Path;
}

// A search over a text given directly.
struct TBufferSearch {
  // Text is a member because SetBuffer gets only a pointer and a length; the characters have to
  // stay in place as long as Search may use them.
  TBaseSearch Search;
  QString Text;
  explicit TBufferSearch(const QString &AText, bool ACaseSensitive = true) : Text(AText) {
    Search.SetCaseSensitive(ACaseSensitive);
    Search.SetBuffer(Text.constData(), static_cast<int>(Text.size()));
  }
};

} // namespace

// --- The search --------------------------------------------------------------

TEST(FileSearch, FirstLineIsAHeaderAndNeverMatches) {
  TFileSearch Trs;
  Trs.SetFilename(WriteLng(QStringLiteral("a.lng"), {QStringLiteral("Tamam=OK")}));
  // A key is searched for with the line feed before it, and the first line has none. With true an
  // unfound key comes back unchanged, with false the result is empty.
  EXPECT_EQ(Trs.Find(QStringLiteral("Tamam"), true), QStringLiteral("Tamam"));
  EXPECT_EQ(Trs.Find(QStringLiteral("Tamam"), false), QString());

  Trs.SetFilename(WriteLng(QStringLiteral("b.lng"), {QStringLiteral("Dil"), QStringLiteral("Tamam=OK")}));
  EXPECT_EQ(Trs.Find(QStringLiteral("Tamam"), true), QStringLiteral("OK"));
  EXPECT_EQ(Trs.DonusDegeri(), QStringLiteral("OK"));
  EXPECT_EQ(Trs.Pattern(), QStringLiteral("\nTamam="));
}

TEST(FileSearch, MatchesWholeKeysOnlyAndTheFirstOccurrenceWins) {
  TFileSearch Trs;
  Trs.SetFilename(WriteLng(QStringLiteral("t.lng"),
                           {QStringLiteral("English"), QStringLiteral("XTamam=wrong1"),
                            QStringLiteral("Tamamlandı=Done"), QStringLiteral("Tamam=OK"),
                            QStringLiteral("Tamam=Second"), QStringLiteral("Boş=")}));
  // The pattern is "\nTamam=". In XTamam= an X stands before the T instead of the line feed, and
  // in Tamamlandı= an l follows instead of the equals sign, so neither matches. Of the two exact
  // lines the earlier one gives OK.
  EXPECT_EQ(Trs.Find(QStringLiteral("Tamam"), true), QStringLiteral("OK"));
  EXPECT_EQ(Trs.Find(QStringLiteral("Tamamlandı"), true), QStringLiteral("Done"));
  EXPECT_EQ(Trs.Find(QStringLiteral("amam"), true), QStringLiteral("amam"));
  // A line without a translation does not blank the text.
  EXPECT_EQ(Trs.Find(QStringLiteral("Boş"), true), QStringLiteral("Boş"));
  // The last line (no line break after it in memory either) is found.
  Trs.SetFilename(WriteLng(QStringLiteral("u.lng"), {QStringLiteral("h"), QStringLiteral("Son=Last")}));
  EXPECT_EQ(Trs.Find(QStringLiteral("Son"), true), QStringLiteral("Last"));
}

TEST(FileSearch, CaseBlindForLettersAToZOnly) {
  struct TCase {
    const char *Line;
    const char *Key;
    bool CaseSensitive;
    bool Found;
  };
  const TCase Cases[] = {
      {"tamam=OK", "Tamam", false, true},
      {"tamam=OK", "Tamam", true, false},
      {"TAMAM=OK", "tamam", false, true},
      {"iptal=Cancel", "Iptal", false, true},  // I and i are A-Z letters
      {"iptal=Cancel", "İptal", false, false}, // dotted capital I is compared exactly
      {"ıptal=Cancel", "Iptal", false, false}, // dotless small i too
      {"İptal=Cancel", "İptal", false, true},
      {"şube=Branch", "Şube", false, false},   // Turkish letters keep their case
  };
  for (const TCase &C : Cases) {
    TBufferSearch B(QStringLiteral("h\r\n") + QString::fromUtf8(C.Line) + QStringLiteral("\r\n"),
                    C.CaseSensitive);
    const QString Res = B.Search.Find(QString::fromUtf8(C.Key), false);
    EXPECT_EQ(!Res.isEmpty(), C.Found) << C.Line << " / " << C.Key;
  }
}

TEST(FileSearch, HorspoolFindsEveryOccurrenceANaiveScanFinds) {
  // Random texts over a small alphabet, so that partial matches and shifts are many.
  QRandomGenerator Rnd(1234);
  // Keys are drawn from the first four characters only, so the pattern has a line feed at its
  // start, an equals sign at its end, and neither of them in between.
  const QString Alphabet = QStringLiteral("abAB=\n\r");
  // Folds A to Z only, by adding 32 to the code: A is 65 and becomes 97, which is a. The expected
  // list must use the same narrow rule as the search.
  auto Lower = [](QChar C) { return (C >= 'A' && C <= 'Z') ? QChar(C.unicode() + 32) : C; };
  for (int Round = 0; Round < 400; ++Round) {
    QString Text, Key;
    // The upper bound is excluded: texts have 0 to 199 characters and keys 0 to 3. An empty text
    // must give no hit, and an empty key gives the pattern "\n=".
    const int N = Rnd.bounded(0, 200);
    for (int I = 0; I < N; ++I)
      Text += Alphabet.at(Rnd.bounded(Alphabet.size()));
    const int K = Rnd.bounded(0, 4);
    for (int I = 0; I < K; ++I)
      Key += Alphabet.at(Rnd.bounded(4));
    const bool CaseSensitive = Round % 2 == 0;
    TBufferSearch B(Text, CaseSensitive);
    B.Search.SetPattern(Key);
    const QString Pat = QLatin1Char('\n') + Key + QLatin1Char('=');
    // Expected: successive non-overlapping occurrences.
    QList<int> Expected;
    for (int At = 0; At + Pat.size() <= Text.size();) {
      bool Eq = true;
      for (int J = 0; J < Pat.size() && Eq; ++J)
        Eq = CaseSensitive ? Text.at(At + J) == Pat.at(J) : Lower(Text.at(At + J)) == Lower(Pat.at(J));
      if (Eq) {
        Expected.append(At);
        // Occurrences cannot overlap, because the pattern has its line feed only at the start.
        // Stepping over the whole match therefore skips none.
        At += static_cast<int>(Pat.size());
      } else {
        ++At;
      }
    }
    QList<int> Got;
    // The result of this call is not used; the loop calls FindFrom(0) again, which must give the
    // first hit once more and not the one after it.
    B.Search.FindFrom(0);
    for (int At = B.Search.FindFrom(0); At >= 0; At = B.Search.FindNext())
      Got.append(At);
    ASSERT_EQ(Got, Expected) << Round;
  }
}

TEST(FileSearch, BufferTranslationEndAndSeparator) {
  // Positions count from 0: h is 0, the line feeds are at 1, 6, 10 and 15, and the text has 19
  // characters. A hit is reported as the position of the line feed, not of the key.
  TBufferSearch B(QStringLiteral("h\nA=1\r\nB=2\nC=3\r\nA=4"));
  EXPECT_EQ(B.Search.Find(QStringLiteral("A"), false), QStringLiteral("1"));
  EXPECT_EQ(B.Search.FindNext(), 15); // the line feed before the second "A="
  EXPECT_EQ(B.Search.DonusDegeri(), QStringLiteral("4")); // up to the buffer end
  // Only a carriage return ends a translation.
  EXPECT_EQ(B.Search.Find(QStringLiteral("B"), false), QStringLiteral("2\nC=3"));
  B.Search.SetPattern(QStringLiteral("A"));
  // The start position itself counts: from 1 the hit at 1 is found, from 2 the next one is at 15.
  EXPECT_EQ(B.Search.FindFrom(1), 1);
  EXPECT_EQ(B.Search.FindFrom(2), 15);
  EXPECT_EQ(B.Search.FindNext(), -1);
  // A null separator switches off the extraction. The key A is still found, so even with true the
  // result is empty and not the key; Z, which is not found, comes back as the key.
  B.Search.SetAyirac(QChar());
  EXPECT_EQ(B.Search.Find(QStringLiteral("A"), false), QString());
  EXPECT_EQ(B.Search.Find(QStringLiteral("A"), true), QString()); // found, nothing extracted
  EXPECT_EQ(B.Search.Find(QStringLiteral("Z"), true), QStringLiteral("Z"));

  // A null pointer counts as no buffer even when the length is 10, and so does a length of 0 with
  // a valid pointer.
  B.Search.SetBuffer(nullptr, 10);
  EXPECT_EQ(B.Search.FindFrom(0), -1);
  B.Search.SetBuffer(B.Text.constData(), 0);
  EXPECT_EQ(B.Search.FindNext(), -1);
}

// A pattern set while there is no buffer (a translator without a language file) is
// searched for in the buffer that comes later, from the start and from a position, also
// after another pattern was searched for before.
TEST(FileSearch, APatternSetBeforeTheBufferIsSearchedInIt) {
  // The line feeds before the keys are at 1, 9 and 14, so a search from 2 passes the first uzun
  // and, being case-blind, finds UZUN at 14.
  const QString Text = QStringLiteral("h\nuzun=1\r\nA=2\r\nUZUN=3");
  TBaseSearch S;
  S.SetCaseSensitive(false);
  EXPECT_EQ(S.Find(QStringLiteral("Uzun"), true), QStringLiteral("Uzun"));
  EXPECT_EQ(S.FindFrom(0), -1);
  S.SetBuffer(Text.constData(), static_cast<int>(Text.size()));
  EXPECT_EQ(S.FindFrom(2), 14);
  EXPECT_EQ(S.DonusDegeri(), QStringLiteral("3"));
  EXPECT_EQ(S.Find(QStringLiteral("a"), false), QStringLiteral("2"));

  S.SetBuffer(nullptr, 0);
  // The last pattern searched for in a buffer was that of "a". Setting the longer "uzun" while
  // there is no buffer must replace whatever was prepared for the shorter one.
  S.SetPattern(QStringLiteral("uzun"));
  EXPECT_EQ(S.FindFrom(2), -1);
  S.SetBuffer(Text.constData(), static_cast<int>(Text.size()));
  EXPECT_EQ(S.FindFrom(2), 14);
  EXPECT_EQ(S.FindNext(), -1);
  // A change of case sensitivity applies to the pattern already set: now uzun at 1 matches and
  // UZUN at 14 does not.
  S.SetCaseSensitive(true);
  EXPECT_EQ(S.FindFrom(0), 1);
  EXPECT_EQ(S.FindNext(), -1);
}

TEST(FileSearch, CustomerReplacementsApplyToTheResult) {
  TFileSearch Trs;
  Trs.SetFilename(WriteLng(QStringLiteral("e.lng"), {QStringLiteral("h"), QStringLiteral("Kaydet=Save")}));
  TStringList Cust;
  // The left side is matched against the translated text and without regard to case: Kaydet gives
  // Save from the file, and save=Store turns that into Store.
  Cust.Add(QStringLiteral("save=Store"));
  Cust.Add(QStringLiteral("Misafir=Guest"));
  Trs.SList_LangCust = &Cust;
  EXPECT_EQ(Trs.Find(QStringLiteral("Kaydet"), true), QStringLiteral("Store"));
  EXPECT_EQ(Trs.DonusDegeri(), QStringLiteral("Store"));
  // Misafir is not in the file, so the key itself is the result and the replacement list is
  // applied to it.
  EXPECT_EQ(Trs.Find(QStringLiteral("Misafir"), true), QStringLiteral("Guest"));
  EXPECT_EQ(Trs.Find(QStringLiteral("Oda"), true), QStringLiteral("Oda"));
}

TEST(FileSearch, KeyEscapesAndTheirDecoding) {
  struct TCase {
    QString Text, Key;
  };
  // A CR LF pair becomes one ^M, and so does a lone CR or LF. The equals sign needs its escape
  // because the search pattern ends with one. In the last case only the first ampersand is
  // dropped; the double one and the one after it stay.
  const TCase Cases[] = {
      {QStringLiteral("a\r\nb"), QStringLiteral("a^Mb")},
      {QStringLiteral("a\rb\nc"), QStringLiteral("a^Mb^Mc")},
      {QStringLiteral("Müşteri'nin"), QStringLiteral("Müşteri^Tnin")},
      {QStringLiteral("KDV=%18"), QStringLiteral("KDV^E%18")},
      {QStringLiteral("&Kaydet && &Çık"), QStringLiteral("Kaydet && &Çık")},
  };
  for (const TCase &C : Cases)
    EXPECT_EQ(TFileSearch::TrsEncode(C.Text), C.Key) << C.Text.toStdString();
  // Decoding writes CR LF for each ^M, so a text with a lone CR or LF does not come back exactly
  // as it was.
  EXPECT_EQ(TFileSearch::TrsDecode(QStringLiteral("a^Mb^Tc^Ed")), QStringLiteral("a\r\nb'c=d"));

  TFileSearch Trs;
  Trs.SetFilename(WriteLng(QStringLiteral("x.lng"),
                           {QStringLiteral("h"), QStringLiteral("Satır 1^MSatır 2=Line 1^MLine 2"),
                            QStringLiteral("KDV^E%18=VAT^E18%")}));
  EXPECT_EQ(TFileSearch::TrsDecode(Trs.Find(TFileSearch::TrsEncode(QStringLiteral("Satır 1\nSatır 2")), true)),
            QStringLiteral("Line 1\r\nLine 2"));
  EXPECT_EQ(TFileSearch::TrsDecode(Trs.Find(TFileSearch::TrsEncode(QStringLiteral("KDV=%18")), true)),
            QStringLiteral("VAT=18%"));
}

TEST(FileSearch, FilenameLoadsUtf8AndMissingFileEmptiesTheBuffer) {
  TFileSearch Trs;
  EXPECT_EQ(Trs.About(), QStringLiteral("s1.01"));
  EXPECT_FALSE(Trs.GetTanim().isEmpty());
  // Byte-order mark, Turkish letters, and a file name in other letter case.
  const QString Path = WriteLng(QStringLiteral("English.lng"), {QStringLiteral("h"), QStringLiteral("Çıkış=Exit")});
  Trs.SetFilename(Testing::Home() + QStringLiteral("ENGLISH.lng"));
  EXPECT_EQ(Trs.Find(QStringLiteral("Çıkış"), true), QStringLiteral("Exit"));
  // The missing name is kept in Filename, but the text of the earlier file must go; otherwise
  // Çıkış would still give Exit.
  Trs.SetFilename(Testing::Home() + QStringLiteral("none.lng"));
  EXPECT_EQ(Trs.Filename(), Testing::Home() + QStringLiteral("none.lng"));
  EXPECT_EQ(Trs.Find(QStringLiteral("Çıkış"), true), QStringLiteral("Çıkış"));
  Trs.SetFilename(Path);
  Trs.SetFilename(QStringLiteral("  "));
  EXPECT_EQ(Trs.Find(QStringLiteral("Çıkış"), false), QString());
}

// --- The form walk -----------------------------------------------------------

namespace {

struct TFormFixture : public ::testing::Test {
  std::unique_ptr<TTestForm> Form = std::make_unique<TTestForm>();
  TTestButton *Save = nullptr, *Ok = nullptr;
  TToolButton *Tool = nullptr;
  TTestCombo *Combo = nullptr, *ComboLang = nullptr;
  TTestList *List = nullptr;
  TTestTree *Tree = nullptr;
  TTestMemo *Memo = nullptr;
  TTestStatusBar *Bar = nullptr;
  QLabel *Panel = nullptr;
  TTestFrame *Frame = nullptr;
  TTestButton *FrameButton = nullptr;
  QTreeWidgetItem *Child = nullptr;

  void SetUp() override {
    QWidget *W = Form.get();
    Form->SetName(QStringLiteral("FormMusteri"));
    Form->SetCaption(QStringLiteral("Müşteriler"));
    Save = new TTestButton(Form.get(), W);
    Save->SetName(QStringLiteral("BtnKaydet"));
    // The ampersand marks the shortcut letter and is not part of the key, so the file lists the
    // text as Kaydet.
    Save->SetCaption(QStringLiteral("&Kaydet"));
    Save->SetHint(QStringLiteral("Kaydı sakla"));
    Ok = new TTestButton(Form.get(), W);
    Ok->SetName(QStringLiteral("BtnTamam"));
    Ok->SetCaption(QStringLiteral("Tamam"));
    Tool = new TToolButton(Form.get(), W);
    Tool->SetName(QStringLiteral("TbRapor"));
    Tool->SetCaption(QStringLiteral("Rapor"));
    Combo = new TTestCombo(Form.get(), W);
    Combo->SetName(QStringLiteral("ComboTur"));
    Combo->addItems({QStringLiteral("Bireysel"), QStringLiteral("Müşteri'nin"), QStringLiteral("Acente")});
    Combo->setCurrentIndex(1);
    // Its only item also has a translation in the English file, so an unchanged text shows that
    // this list was passed over.
    ComboLang = new TTestCombo(Form.get(), W);
    ComboLang->SetName(QStringLiteral("ComboLANG"));
    ComboLang->addItems({QStringLiteral("Bireysel")});
    List = new TTestList(Form.get(), W);
    List->SetName(QStringLiteral("ListOda"));
    List->addItems({QStringLiteral("Tek"), QStringLiteral("Çift")});
    List->setCurrentRow(1);
    Tree = new TTestTree(Form.get(), W);
    Tree->SetName(QStringLiteral("TreeMenu"));
    auto *Root = new QTreeWidgetItem(Tree, {QStringLiteral("Tanımlar")});
    Child = new QTreeWidgetItem(Root, {QStringLiteral("Odalar")});
    Memo = new TTestMemo(Form.get(), W);
    Memo->SetName(QStringLiteral("MemoNot"));
    Memo->setPlainText(QStringLiteral("Satır 1\nSatır 2"));
    Bar = new TTestStatusBar(Form.get(), W);
    Bar->SetName(QStringLiteral("StatusBar1"));
    Bar->showMessage(QStringLiteral("Hazır"));
    // The label has no TComponent owner and is reached through the status bar, which becomes its
    // parent in addWidget.
    Panel = new QLabel(QStringLiteral("Kullanıcı"));
    Bar->addWidget(Panel);
    Frame = new TTestFrame(Form.get(), W);
    Frame->SetName(QStringLiteral("FrameAlt"));
    // Frame, not Form, owns this button, so a walk that starts at Form has to go into Frame to
    // translate it.
    FrameButton = new TTestButton(Frame, Frame);
    FrameButton->SetName(QStringLiteral("BtnSil"));
    FrameButton->SetCaption(QStringLiteral("Sil"));
  }

  static QString EnglishFile() {
    // Acente and Tek have no entry and must stay as they are. Keys with an apostrophe or a line
    // break are written in their escaped form, since that is how the search receives them.
    return WriteLng(QStringLiteral("English.lng"),
                    {QStringLiteral("[English]"), QStringLiteral("Müşteriler=Customers"),
                     QStringLiteral("Kaydet=&Save"), QStringLiteral("Kaydı sakla=Store the record"),
                     QStringLiteral("Tamam=OK"), QStringLiteral("Rapor=Report of the day"),
                     QStringLiteral("Bireysel=Individual"), QStringLiteral("Müşteri^Tnin=Customer^Ts"),
                     QStringLiteral("Çift=Double"), QStringLiteral("Tanımlar=Definitions"),
                     QStringLiteral("Odalar=Rooms"), QStringLiteral("Satır 1^MSatır 2=Line 1^MLine 2"),
                     QStringLiteral("Hazır=Ready"), QStringLiteral("Kullanıcı=User"),
                     QStringLiteral("Sil=Delete"), QStringLiteral("Başlık=Heading")});
  }

  QStringList ComboItems() const {
    QStringList R;
    for (int I = 0; I < Combo->count(); ++I)
      R << Combo->itemText(I);
    return R;
  }
};

} // namespace

TEST_F(TFormFixture, WithoutLanguageFileOnlyAmpersandsAndLineBreaksChange) {
  TFileSearch Trs;
  Trs.DilDosyasiYukle(Form.get(), true);
  // No file means no translation, but the caption still goes through the key form and back, and
  // there the ampersand is lost. Apostrophe and line break are restored by the decoding, so those
  // texts look unchanged.
  EXPECT_EQ(Save->Caption(), QStringLiteral("Kaydet"));
  EXPECT_EQ(Ok->Caption(), QStringLiteral("Tamam"));
  EXPECT_EQ(Combo->itemText(1), QStringLiteral("Müşteri'nin"));
  EXPECT_EQ(Memo->toPlainText(), QStringLiteral("Satır 1\nSatır 2"));
  auto *Rec = dynamic_cast<TFormTrsObject *>(Form->FindComponent(QStringLiteral("TranslatedObject1")));
  ASSERT_NE(Rec, nullptr);
  ASSERT_EQ(Rec->Count(), 1); // the ampersand caption only
  EXPECT_EQ(Rec->Items(0).RefPropValue, QStringLiteral("&Kaydet"));
}

// An editable list showing a text that is none of its items (a province typed by hand)
// keeps it through the Turkish pass, a translation and the restore of the originals.
TEST_F(TFormFixture, AnEditableListKeepsATextThatIsNoneOfItsItems) {
  auto *Il = new TTestCombo(Form.get(), Form.get());
  Il->SetName(QStringLiteral("ComboIl"));
  Il->setEditable(true);
  Il->addItems({QStringLiteral("Bireysel"), QStringLiteral("Acente")});
  // A combo box makes its first item current when items are added to an empty list, so the
  // selection has to be cleared before the free text is set.
  Il->setCurrentIndex(-1);
  Il->setEditText(QStringLiteral("ANKARA"));
  // The two files take different ways: the Turkish one translates combo items only, the English
  // one runs the whole walk. Both have an entry for Bireysel, so an item changes each time.
  for (const QString &File : {WriteLng(QStringLiteral("Türkçe.lng"), {QStringLiteral("[Türkçe]"),
                                                                      QStringLiteral("Bireysel=Bireysel Müşteri")}),
                              EnglishFile()}) {
    TFileSearch Trs;
    Trs.SetFilename(File);
    Trs.DilDosyasiYukle(Form.get(), true);
    EXPECT_EQ(Il->currentText(), QStringLiteral("ANKARA")) << File.toStdString();
    EXPECT_EQ(Il->currentIndex(), -1);
    Trs.ReLoadOrginal(Form.get());
    EXPECT_EQ(Il->currentText(), QStringLiteral("ANKARA")) << File.toStdString();
  }
}

TEST_F(TFormFixture, TranslatesEveryBranchAndRestoresTheOriginals) {
  TFileSearch Trs;
  Trs.SetCaseSensitive(false);
  Trs.SetFilename(EnglishFile());
  Trs.DilDosyasiYukle(Form.get(), true);

  // The ampersand comes from the translation "&Save"; the one of the original caption was removed
  // before the search.
  EXPECT_EQ(Save->Caption(), QStringLiteral("&Save"));
  EXPECT_EQ(Save->Hint(), QStringLiteral("Store the record"));
  EXPECT_EQ(Ok->Caption(), QStringLiteral("OK"));
  EXPECT_EQ(Tool->Caption(), QStringLiteral("Report of the day")); // no limit set
  EXPECT_EQ(ComboItems(), (QStringList{"Individual", "Customer's", "Acente"}));
  EXPECT_EQ(Combo->currentIndex(), 1);
  EXPECT_EQ(ComboLang->itemText(0), QStringLiteral("Bireysel"));
  EXPECT_EQ(List->item(1)->text(), QStringLiteral("Double"));
  EXPECT_EQ(List->currentRow(), 1);
  EXPECT_EQ(Tree->topLevelItem(0)->text(0), QStringLiteral("Definitions"));
  EXPECT_EQ(Child->text(0), QStringLiteral("Rooms"));
  EXPECT_EQ(Memo->toPlainText(), QStringLiteral("Line 1\nLine 2"));
  EXPECT_EQ(Bar->currentMessage(), QStringLiteral("Ready"));
  EXPECT_EQ(Panel->text(), QStringLiteral("User"));
  EXPECT_EQ(FrameButton->Caption(), QStringLiteral("Delete"));
  EXPECT_EQ(Form->Caption(), QStringLiteral("Müşteriler")); // the form's own caption is not walked
  // With this file loaded and LngFontName not set, the walk gives Tahoma. The family returned is
  // the one asked for, so the font need not be installed.
  EXPECT_EQ(Save->font().family(), QStringLiteral("Tahoma"));

  Trs.ReLoadOrginal(Form.get());
  EXPECT_EQ(Save->Caption(), QStringLiteral("&Kaydet"));
  EXPECT_EQ(Save->Hint(), QStringLiteral("Kaydı sakla"));
  EXPECT_EQ(Ok->Caption(), QStringLiteral("Tamam"));
  EXPECT_EQ(Tool->Caption(), QStringLiteral("Rapor"));
  EXPECT_EQ(ComboItems(), (QStringList{"Bireysel", "Müşteri'nin", "Acente"}));
  EXPECT_EQ(Combo->currentIndex(), 1);
  EXPECT_EQ(List->item(1)->text(), QStringLiteral("Çift"));
  EXPECT_EQ(Tree->topLevelItem(0)->text(0), QStringLiteral("Tanımlar"));
  EXPECT_EQ(Child->text(0), QStringLiteral("Odalar"));
  EXPECT_EQ(Memo->toPlainText(), QStringLiteral("Satır 1\nSatır 2"));
  EXPECT_EQ(Bar->currentMessage(), QStringLiteral("Hazır"));
  EXPECT_EQ(Panel->text(), QStringLiteral("Kullanıcı"));
  EXPECT_EQ(FrameButton->Caption(), QStringLiteral("Sil"));

  // A second recorded run starts a fresh record list on the same component.
  auto *Rec = dynamic_cast<TFormTrsObject *>(Form->FindComponent(QStringLiteral("TranslatedObject1")));
  ASSERT_NE(Rec, nullptr);
  // The count is saved here because the calls below empty the list.
  const int Recorded = Rec->Count();
  Trs.DilDosyasiYukle(Form.get(), true);
  // Asking for the record list gives the existing component, not a second one, and clears it. The
  // stored originals are lost with that, so a restore after this has nothing to write back.
  EXPECT_EQ(Trs.CreateTranslatedObject(Form.get()), Rec);
  EXPECT_EQ(Rec->Count(), 0);
  Trs.DilDosyasiYukle(Form.get(), false); // nothing recorded
  EXPECT_EQ(Rec->Count(), 0);
  EXPECT_GT(Recorded, 10);
}

TEST_F(TFormFixture, RestoreSkipsObjectsThatAreGone) {
  TFileSearch Trs;
  Trs.SetFilename(EnglishFile());
  Trs.DilDosyasiYukle(Form.get(), true);
  // The records were made while the tree and the button still existed. The restore must pass over
  // both and go on, which the caption of Save shows.
  delete Tree;
  delete Ok;
  Trs.ReLoadOrginal(Form.get());
  EXPECT_EQ(Save->Caption(), QStringLiteral("&Kaydet"));
}

TEST_F(TFormFixture, OnlyAFormGetsARecordList) {
  TFileSearch Trs;
  Trs.SetFilename(EnglishFile());
  // Recording is asked for, but the root is a frame. Its button is translated and no list is made,
  // neither on the frame nor on the form that owns it.
  Trs.DilDosyasiYukle(Frame, true);
  EXPECT_EQ(FrameButton->Caption(), QStringLiteral("Delete"));
  EXPECT_EQ(Frame->FindComponent(QStringLiteral("TranslatedObject1")), nullptr);
  EXPECT_EQ(Form->FindComponent(QStringLiteral("TranslatedObject1")), nullptr);
  Trs.ReLoadOrginal(Frame); // nothing recorded: nothing to do
  EXPECT_EQ(FrameButton->Caption(), QStringLiteral("Delete"));
}

TEST_F(TFormFixture, ToolButtonCaptionsAreShortenedToTheLimit) {
  TFileSearch Trs;
  Trs.SetFilename(WriteLng(QStringLiteral("d.lng"),
                           {QStringLiteral("h"), QStringLiteral("Rapor=Günlük raporum"), // 14 characters
                            QStringLiteral("Tamam=Günlük raporum")}));
  // The limit includes the two dots: 10 leaves 8 characters, so "Günlük raporum" becomes "Günlük
  // r" plus "..".
  Trs.SetActCapMaxLen(10);
  Trs.DilDosyasiYukle(Form.get(), false);
  EXPECT_EQ(Tool->Caption(), QStringLiteral("Günlük r.."));
  EXPECT_EQ(Ok->Caption(), QStringLiteral("Günlük raporum")); // not a tool button
}

TEST_F(TFormFixture, TurkishFileTranslatesOnlyComboItems) {
  TFileSearch Trs;
  Trs.SetFilename(WriteLng(QStringLiteral("Türkçe.lng"),
                           {QStringLiteral("h"), QStringLiteral("Tamam=Tamam!"),
                            QStringLiteral("Bireysel=Şahıs")}));
  EXPECT_TRUE(Trs.IsTurkceFile());
  Trs.DilDosyasiYukle(Form.get(), true);
  // The ampersand is still there because the button was not visited; the whole walk would have
  // removed it, as the end of this test shows.
  EXPECT_EQ(Save->Caption(), QStringLiteral("&Kaydet"));
  EXPECT_EQ(Ok->Caption(), QStringLiteral("Tamam"));
  EXPECT_EQ(Combo->itemText(0), QStringLiteral("Şahıs"));
  EXPECT_EQ(Combo->currentIndex(), 1);
  EXPECT_NE(Save->font().family(), QStringLiteral("Tahoma"));
  EXPECT_EQ(Form->FindComponent(QStringLiteral("TranslatedObject1")), nullptr);

  // With customer replacements the whole walk runs.
  TStringList Cust;
  // The steps are chained: the caption Tamam gives Tamam! from the file, and the replacement list
  // turns that into Peki.
  Cust.Add(QStringLiteral("Tamam!=Peki"));
  Trs.SList_LangCust = &Cust;
  Trs.DilDosyasiYukle(Form.get(), false);
  EXPECT_EQ(Ok->Caption(), QStringLiteral("Peki"));
  EXPECT_EQ(Save->Caption(), QStringLiteral("Kaydet"));
}

TEST_F(TFormFixture, LanguageFontGoesToEveryFontProperty) {
  TFileSearch Trs;
  Trs.LngFontName = QStringLiteral(" DejaVu Sans ");
  Trs.DilDosyasiYukle(Form.get(), false);
  EXPECT_EQ(Ok->font().family(), QStringLiteral("DejaVu Sans"));
  EXPECT_EQ(Memo->font().family(), QStringLiteral("DejaVu Sans"));
  Trs.LngFontName = QString();
  Ok->setFont(QFont(QStringLiteral("Courier")));
  Trs.SetFontsNameCharset(Ok);
  EXPECT_EQ(Ok->font().family(), QStringLiteral("Courier"));
}

TEST_F(TFormFixture, RegisteredClassHandlersTakeTheirClass) {
  auto *Header = new TTestHeader(Form.get(), Form.get());
  Header->SetName(QStringLiteral("DKFormHeader1"));
  Header->SetTitle(QStringLiteral("Başlık"));
  Header->SetItems({QStringLiteral("Tamam"), QStringLiteral("Yok")});
  int After = 0;
  TTrsClassHandler H;
  // Passing Ctx.Recorder on stores the old items; without it ReLoadOrginal could not bring them
  // back. Title is not touched here and is left to the general step, which runs although the
  // handler returns true.
  H.Translate = [](TComponent *C, const TTrsContext &Ctx) {
    Ctx.Translator->TranslateStringsProp(C->QtObject(), QStringLiteral("Items"), Ctx.Recorder);
    return true;
  };
  H.AfterTranslate = [&After](TComponent *, const TTrsContext &) { ++After; };
  TFileSearch::RegisterClassHandler(QStringLiteral("TTestHeader"), H);

  TFileSearch Trs;
  Trs.SetFilename(EnglishFile());
  Trs.DilDosyasiYukle(Form.get(), true);
  // The registry is reached through static calls and the handler refers to the local After, so the
  // entry must be removed before the test ends. The restore below works without the handler, from
  // the records alone.
  TFileSearch::UnregisterClassHandler(QStringLiteral("TTestHeader"));
  EXPECT_EQ(Header->Items(), (QStringList{"OK", "Yok"}));
  EXPECT_EQ(Header->Title(), QStringLiteral("Heading")); // the generic "Title" step
  EXPECT_EQ(After, 1);

  Trs.ReLoadOrginal(Form.get());
  EXPECT_EQ(Header->Items(), (QStringList{"Tamam", "Yok"}));
  EXPECT_EQ(Header->Title(), QStringLiteral("Başlık"));
}

#include "FileSearchTest.moc"
