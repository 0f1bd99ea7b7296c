// Group bands, the aggregates of expression labels, stretching memos, AlignToBand and the
// frames of bands: reports written by the model's writer, run through TDkRapor over memory
// tables and read back from the PDF (poppler); the places checked in the prepared pages.
#include "dklib/dkrapor/DkRaporU.h"
#include "dklib/dkrapor/engine/DkBandEngineU.h"
#include "dklib/dkrapor/engine/DkRaporExprU.h"
#include "dklib/dkrapor/engine/DkRaporPreparedU.h"
#include "dklib/dkrapor/files/DkrpModelU.h"
#include "platform/db/Fields.h"
#include "platform/db/MemData.h"
#include "platform/ui/Forms.h"
#include "testing/Screenshot.h"
#include "testing/TestHome.h"

#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace BandGroupsTest {

// Belongs in the test body itself: GTEST_SKIP() returns from the function it stands in, so inside
// a helper it would leave only the helper. T must be a string literal, because QStringLiteral
// takes nothing else.
#define GROUPS_REQUIRE_TOOL(T)                                                                     \
  if (QStandardPaths::findExecutable(QStringLiteral(T)).isEmpty())                                 \
  GTEST_SKIP() << T " is not installed (scripts/install-deps.sh)"

// Neither the exit code nor the error output is looked at. A tool that is missing or fails gives
// empty or partial text, and the callers notice that by its content. The wait ends after 60
// seconds.
QString ToolOutput(const QString &AProgram, const QStringList &AArgs) {
  QProcess P;
  P.start(AProgram, AArgs);
  P.waitForFinished(60000);
  return QString::fromUtf8(P.readAllStandardOutput());
}

// A line such as "Pages: 3" gives 3. Output without that line gives -1, so a PDF that could not be
// read fails the page count check instead of passing for an empty report.
int Pages(const QString &APdf) {
  const QRegularExpressionMatch M =
      QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(ToolOutput(QStringLiteral("pdfinfo"), {APdf}));
  return M.hasMatch() ? M.captured(1).toInt() : -1;
}

// The words of a page, one line of the page a line (blanks between columns made single).
QStringList PageLines(const QString &APdf, int APage) {
  // The layout mode keeps controls that stand side by side on one line, which the expected lines
  // rely on. First and last page are the same number, and the final dash sends the text to the
  // standard output.
  const QString T = ToolOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"),
                                                      QString::number(APage), QStringLiteral("-l"),
                                                      QString::number(APage), APdf, QStringLiteral("-")});
  QStringList R;
  for (const QString &L : T.split(QLatin1Char('\n'))) {
    // simplified() also removes the form feed that ends a page's text, so what is left of that
    // line is empty and gets dropped.
    const QString S = L.simplified();
    if (!S.isEmpty())
      R.append(S);
  }
  return R;
}

// A page of the PDF at 100 dpi, kept to be looked at.
void KeepPage(const QString &APdf, int APage, const QString &AName) {
  // With -singlefile the picture is named exactly Stem plus ".png", without a page number. Each
  // call overwrites the last picture, so it is loaded and saved under AName at once.
  const QString Stem = Testing::Home() + QStringLiteral("sayfa_goruntu");
  ToolOutput(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-png"),
                                          QStringLiteral("-singlefile"), QStringLiteral("-f"), QString::number(APage),
                                          QStringLiteral("-l"), QString::number(APage), APdf, Stem});
  Testing::SaveScreenshot(QPixmap(Stem + QStringLiteral(".png")), AName);
}

// Builds a one-page report in memory. Root owns the page, the page its bands and a band its
// controls, so the pointers handed out hold as long as the builder lives, and an engine made over
// Page must not outlive it.
struct TBuilder {
  TComponent Root;
  TQuickRep *Page = nullptr;
  explicit TBuilder(const QString &AKey) {
    Page = new TQuickRep(&Root);
    Page->SetName(QStringLiteral("Report1"));
    Page->SetTextProp(QStringLiteral("Font.Name"), QStringLiteral("DejaVu Sans"));
    Page->SetIntProp(QStringLiteral("Font.Size"), 10);
    // An empty key leaves the page without a DATASET hint. The tests that pass one have no records
    // or bind their tables through the engine's DataSetOf.
    if (!AKey.isEmpty())
      Page->SetHintValue(QStringLiteral("DATASET"), AKey);
  }
  template <class T = TQRBand> T *Band(const QString &AName, const QString &AType, double AHeight) {
    auto *B = new T(Page);
    B->SetName(AName);
    B->SetBandType(AType);
    B->Size()->SetHeight(AHeight);
    // 190 mm is the printable width, from 10 to 200 mm, that AlignToBandAndFrames counts with.
    B->Size()->SetWidth(190);
    return B;
  }
  // Places are in millimetres from the parent's corner: a left of 70 in a band prints at 80 mm
  // when the page's margin is 10.
  template <class T> T *Control(TDkrpComponent *AParent, const QString &AName, double ALeft, double ATop,
                                double AWidth = 60, double AHeight = 6) {
    auto *C = new T(AParent);
    C->SetName(AName);
    C->Size()->SetLeft(ALeft);
    C->Size()->SetTop(ATop);
    C->Size()->SetWidth(AWidth);
    C->Size()->SetHeight(AHeight);
    return C;
  }
  // The binding is written in two forms, as hints and as a dotted name: key SATIR and field AD
  // also give the data field "SATIR.AD". The tests that bind through DataSetOf set a bare field
  // name instead and do not use this helper.
  TQRDBText *Field(TDkrpComponent *AParent, const QString &AName, const QString &AKey, const QString &AField,
                   double ALeft) {
    auto *T = Control<TQRDBText>(AParent, AName, ALeft, 1);
    T->SetHintValue(QStringLiteral("DATASET"), AKey);
    T->SetHintValue(QStringLiteral("DATAFIELD"), AField);
    T->SetDataField(AKey + QLatin1Char('.') + AField);
    return T;
  }
  // AReset decides what an aggregate in the label covers: true starts it again after each print,
  // as a group's or a page's sum needs, and false lets it run on through the report.
  TQRExpr *Expr(TDkrpComponent *AParent, const QString &AName, const QString &AExpression, double ALeft,
                bool AReset = false) {
    auto *E = Control<TQRExpr>(AParent, AName, ALeft, 1, 80);
    E->SetExpression(AExpression);
    E->SetResetAfterPrint(AReset);
    return E;
  }
  // Writing the file leaves the page usable: the stretching memo test goes on changing and
  // preparing the same page after it was saved.
  QString Save(const QString &AName) {
    const QString F = Testing::Home() + AName;
    SaveDkrpReport(F, {Page});
    return F;
  }
};

struct TRows {
  TADMemTable T;
  TRows(const QString &AName, const QList<QPair<QString, TFieldType>> &AFields) {
    // Only string fields carry a size, 60 characters here. The definitions have to be complete
    // before CreateDataSet() builds the table from them.
    T.SetName(AName);
    for (const auto &F : AFields)
      T.FieldDefs().Add(F.first, F.second, F.second == ftWideString ? 60 : 0);
    T.CreateDataSet();
  }
};

// Runs a saved report through the report component. Sets holds plain pointers, so the tables have
// to outlive the export; the tests declare them before the runner.
struct TRunner {
  TDkRapor R;
  QHash<QString, TDataSet *> Sets;
  TRunner() {
    // The key is looked up in upper case, so Sets must be filled with upper-case keys. An unknown
    // key gives null. The lambda keeps this runner's address, so a runner must not be copied or
    // moved.
    R.OnGetDataSet = [this](TObject *, const QString &Key, TDataSet *&D) { D = Sets.value(Key.toUpper()); };
  }
  QString Pdf(const QString &AReport, const QString &AName) {
    const QString Out = Testing::Home() + AName;
    R.ExportReport(AReport, Out, QStringLiteral("PDF"));
    return Out;
  }
};

// Matches the whole text, so "Satir1" does not find "Satir10". The pointers lead into APage's own
// items and hold only while the prepared report they came from exists.
QList<const TDkPrepItem *> Texts(const TDkPrepPage &APage, const QString &AText) {
  QList<const TDkPrepItem *> R;
  for (const TDkPrepItem &I : APage.Items)
    if (I.Kind == TDkPrepItem::ikText && I.Text == AText)
      R.append(&I);
  return R;
}

class BandGroups : public ::testing::Test {
protected:
  // Runs before each test of the fixture, since those tests write or may write under
  // Testing::Home(). BandAggregates at the end evaluates expressions alone and does without it.
  void SetUp() override { Testing::NewHome(); }
};

// The designer of the run: its current file is what runs.
class TFakeDesigner : public TForm {
  Q_OBJECT
  Q_PROPERTY(QString Filename MEMBER Filename)
public:
  using TForm::TForm;
  // The report component does not know this class, so it can reach the name only through the Qt
  // property declared above. That is why the class needs Q_OBJECT, and the .moc include at the end
  // of the file.
  QString Filename;
};

} // namespace BandGroupsTest

using namespace BandGroupsTest;

// Two levels of groups over the page's records: headers where a value changes, footers
// with the group's sums (reset after printing), running sums in the detail, the totals of
// the whole report in the summary; the group expression reaches its data set by its key.
TEST_F(BandGroups, HeadersFootersAndTheirAggregates) {
  GROUPS_REQUIRE_TOOL("pdftotext");
  TRows Rows(QStringLiteral("Satirlar"), {{QStringLiteral("BOLUM"), ftWideString},
                                           {QStringLiteral("GRUP"), ftWideString},
                                           {QStringLiteral("AD"), ftWideString},
                                           {QStringLiteral("TUTAR"), ftInteger}});
  // Kalem3 and Kalem4 share the group B but not the section, so between them only the outer value
  // changes. The sums are 35 for X (10 + 20 + 5), 22 for Y (5 + 5 + 12) and 57 in all.
  const QList<QVariantList> Data = {{"X", "A", "Kalem1", 10}, {"X", "A", "Kalem2", 20}, {"X", "B", "Kalem3", 5},
                                    {"Y", "B", "Kalem4", 5},  {"Y", "B", "Kalem5", 5},  {"Y", "C", "Kalem6", 12}};
  for (const QVariantList &D : Data)
    Rows.T.AppendRecord(D);
  TBuilder B(QStringLiteral("SATIR"));
  auto *Outer = B.Band<TQRGroup>(QStringLiteral("BolumBaslik"), QStringLiteral("rbGroupHeader"), 7);
  Outer->SetExpression(QStringLiteral("SATIR.BOLUM"));
  // The footer band is given by name, and no band of that name exists yet at this point; it is
  // added further down.
  Outer->SetFooterBand(QStringLiteral("BolumAlt"));
  B.Field(Outer, QStringLiteral("BolumAdi"), QStringLiteral("SATIR"), QStringLiteral("BOLUM"), 0);
  auto *Inner = B.Band<TQRGroup>(QStringLiteral("GrupBaslik"), QStringLiteral("rbGroupHeader"), 7);
  // The outer group names its field in the short dotted form and this one through GETDATASET, so
  // both ways of writing a group expression are run.
  Inner->SetExpression(QStringLiteral("GETDATASET(SATIR).GRUP"));
  Inner->SetFooterBand(QStringLiteral("GrupAlt"));
  B.Field(Inner, QStringLiteral("GrupAdi"), QStringLiteral("SATIR"), QStringLiteral("GRUP"), 10);
  TQRBand *Detail = B.Band(QStringLiteral("Detay"), QStringLiteral("rbDetail"), 7);
  B.Field(Detail, QStringLiteral("Ad"), QStringLiteral("SATIR"), QStringLiteral("AD"), 20);
  // Not reset, so the sum runs on over group borders: 10, 30, 35, 40, 45, 57. The resets in the
  // footers must not touch it, as every label keeps an aggregate of its own.
  B.Expr(Detail, QStringLiteral("Yuruyen"), QStringLiteral("'Yuruyen ' + SUM(GETDATASET(SATIR).TUTAR)"), 90);
  TQRBand *InnerFoot = B.Band(QStringLiteral("GrupAlt"), QStringLiteral("rbGroupFooter"), 7);
  // Reset after printing, so each footer covers its own group: 30, 5, 10 and 12. COUNT stands here
  // without parentheses and in the summary with them; both forms have to count records.
  B.Expr(InnerFoot, QStringLiteral("GrupToplam"),
         QStringLiteral("'Grup ' + GETDATASET(SATIR).GRUP + ' toplam ' + SUM(GETDATASET(SATIR).TUTAR) + ' adet ' + COUNT"),
         10, true);
  TQRBand *OuterFoot = B.Band(QStringLiteral("BolumAlt"), QStringLiteral("rbGroupFooter"), 7);
  B.Expr(OuterFoot, QStringLiteral("BolumToplam"), QStringLiteral("'Bolum toplam ' + SUM(GETDATASET(SATIR).TUTAR)"), 0,
         true);
  TQRBand *Summary = B.Band(QStringLiteral("Ozet"), QStringLiteral("rbSummary"), 7);
  // Over the six records: 57 in all, 20 the largest, 5 the smallest, and 57 / 6 = 9.5 the average.
  B.Expr(Summary, QStringLiteral("Genel"),
         QStringLiteral("'Genel ' + SUM(GETDATASET(SATIR).TUTAR) + ' en cok ' + MAX(GETDATASET(SATIR).TUTAR) + "
                        "' en az ' + MIN(GETDATASET(SATIR).TUTAR) + ' ortalama ' + AVERAGE(GETDATASET(SATIR).TUTAR) + "
                        "' adet ' + COUNT()"),
         0)
      ->SetWidth(180);
  // Expr() makes labels 80 mm wide, too narrow for this long line. The summary's last child is the
  // label just added, and it gets 180 mm.
  Summary->Children().last()->SetFloatProp(QStringLiteral("Size.Width"), 180);
  const QString File = B.Save(QStringLiteral("gruplar.dkrp"));

  TRunner R;
  R.Sets.insert(QStringLiteral("SATIR"), &Rows.T);
  const QString Pdf = R.Pdf(File, QStringLiteral("gruplar.pdf"));
  ASSERT_EQ(Pages(Pdf), 1);
  const QStringList Expected = {
      QStringLiteral("X"),
      QStringLiteral("A"),
      QStringLiteral("Kalem1 Yuruyen 10"),
      QStringLiteral("Kalem2 Yuruyen 30"),
      QStringLiteral("Grup A toplam 30 adet 2"),
      QStringLiteral("B"),
      QStringLiteral("Kalem3 Yuruyen 35"),
      QStringLiteral("Grup B toplam 5 adet 1"),
      QStringLiteral("Bolum toplam 35"),
      QStringLiteral("Y"),
      QStringLiteral("B"), // the inner group starts again with the outer one
      QStringLiteral("Kalem4 Yuruyen 40"),
      QStringLiteral("Kalem5 Yuruyen 45"),
      QStringLiteral("Grup B toplam 10 adet 2"),
      QStringLiteral("C"),
      QStringLiteral("Kalem6 Yuruyen 57"),
      QStringLiteral("Grup C toplam 12 adet 1"),
      QStringLiteral("Bolum toplam 22"),
      QStringLiteral("Genel 57 en cok 20 en az 5 ortalama 9.5 adet 6"),
  };
  EXPECT_EQ(PageLines(Pdf, 1), Expected);
  KeepPage(Pdf, 1, QStringLiteral("rapor_gruplar.png"));
}

// A group that starts a page, its header again on the pages it runs over, page footers
// that sum their own page's records, and a group of a sub-detail's records.
TEST_F(BandGroups, NewPagesReprintedHeadersAndPageSums) {
  GROUPS_REQUIRE_TOOL("pdftotext");
  TRows Rows(QStringLiteral("Satirlar"), {{QStringLiteral("BOLUM"), ftWideString},
                                           {QStringLiteral("AD"), ftWideString},
                                           {QStringLiteral("TUTAR"), ftInteger}});
  // Three records of 1 and eight of 2, so each page has a sum of its own: 3 on the first, 6 x 2 =
  // 12 on the second and 2 x 2 = 4 on the third.
  for (int I = 1; I <= 3; ++I)
    Rows.T.AppendRecord({QStringLiteral("X"), QStringLiteral("K%1").arg(I), 1});
  for (int I = 4; I <= 11; ++I)
    Rows.T.AppendRecord({QStringLiteral("Y"), QStringLiteral("K%1").arg(I), 2});
  TBuilder B(QStringLiteral("SATIR"));
  // 100 x 100 mm, 10 mm margins, a 10 mm page footer: 70 mm for the bands, seven of 10 mm.
  B.Page->Page()->SetLength(100);
  B.Page->Page()->SetWidth(100);
  B.Page->Page()->SetPaperSize(QStringLiteral("Custom"));
  auto *G = B.Band<TQRGroup>(QStringLiteral("Bolum"), QStringLiteral("rbGroupHeader"), 10);
  G->SetExpression(QStringLiteral("SATIR.BOLUM"));
  // The first group must not push out an empty page: three pages are expected, with "Bolum X" at
  // the top of the first.
  G->SetForceNewPage(true);
  // The repeated header takes one of the seven places of a page. Y's eight records therefore split
  // into six and two, with "Bolum Y" above both parts.
  G->SetReprintOnNewPage(true);
  auto *Head = B.Expr(G, QStringLiteral("BolumAdi"), QStringLiteral("'Bolum ' + GETDATASET(SATIR).BOLUM"), 0);
  Q_UNUSED(Head);
  TQRBand *Detail = B.Band(QStringLiteral("Detay"), QStringLiteral("rbDetail"), 10);
  B.Field(Detail, QStringLiteral("Ad"), QStringLiteral("SATIR"), QStringLiteral("AD"), 0);
  TQRBand *Foot = B.Band(QStringLiteral("Alt"), QStringLiteral("rbPageFooter"), 10);
  // The reset makes this a sum of the page. Without it the second page would show 3 + 12 = 15
  // instead of 12.
  B.Expr(Foot, QStringLiteral("SayfaToplam"), QStringLiteral("'Sayfa toplam ' + SUM(GETDATASET(SATIR).TUTAR)"), 0,
         true);
  const QString File = B.Save(QStringLiteral("sayfalar.dkrp"));

  TRunner R;
  R.Sets.insert(QStringLiteral("SATIR"), &Rows.T);
  const QString Pdf = R.Pdf(File, QStringLiteral("sayfalar.pdf"));
  ASSERT_EQ(Pages(Pdf), 3);
  // Page 1: X's three records; page 2 (a new page for Y): its header and six records;
  // page 3: the header again and the last two.
  EXPECT_EQ(PageLines(Pdf, 1), (QStringList{"Bolum X", "K1", "K2", "K3", "Sayfa toplam 3"}));
  EXPECT_EQ(PageLines(Pdf, 2), (QStringList{"Bolum Y", "K4", "K5", "K6", "K7", "K8", "K9", "Sayfa toplam 12"}));
  EXPECT_EQ(PageLines(Pdf, 3), (QStringList{"Bolum Y", "K10", "K11", "Sayfa toplam 4"}));
}

TEST_F(BandGroups, GroupsOfASubDetailAndANewColumn) {
  TRows Master(QStringLiteral("Faturalar"), {{QStringLiteral("NO"), ftWideString}});
  Master.T.AppendRecord({QStringLiteral("F1")});
  TRows Lines(QStringLiteral("Kalemler"), {{QStringLiteral("TUR"), ftWideString}, {QStringLiteral("AD"), ftWideString}});
  // The record count is read before the row is added, so the rows are named L1, L2 and L3, with L1
  // and L2 in the group "a" and L3 in "b".
  for (const char *T : {"a", "a", "b"})
    Lines.T.AppendRecord({QString::fromLatin1(T), QStringLiteral("L%1").arg(Lines.T.RecordCount() + 1)});
  TBuilder B(QString{});
  // The 190 mm of printable width less the 10 mm gap make two columns of 90 mm. The second starts
  // at 10 + 90 + 10 = 110 mm, the left expected for everything in group "a".
  B.Page->Page()->SetColumns(2);
  B.Page->Page()->SetColumnSpace(10);
  TQRBand *Detail = B.Band(QStringLiteral("Detay"), QStringLiteral("rbDetail"), 10);
  auto *No = B.Control<TQRDBText>(Detail, QStringLiteral("No"), 0, 0, 30, 5);
  No->SetDataField(QStringLiteral("NO"));
  auto *Sub = B.Band<TQRSubDetail>(QStringLiteral("Kalem"), QStringLiteral("rbSubDetail"), 10);
  auto *Ad = B.Control<TQRDBText>(Sub, QStringLiteral("Ad"), 0, 0, 30, 5);
  Ad->SetDataField(QStringLiteral("AD"));
  auto *G = B.Band<TQRGroup>(QStringLiteral("Tur"), QStringLiteral("rbGroupHeader"), 10);
  // The master ties the group to the records of the sub-detail instead of the page's, which has
  // the single record F1 and would never change the value.
  G->SetMaster(QStringLiteral("Kalem"));
  G->SetExpression(QStringLiteral("Kalemler.TUR"));
  G->SetForceNewColumn(true);
  G->SetFooterBand(QStringLiteral("TurAlt"));
  auto *TurE = B.Control<TQRExpr>(G, QStringLiteral("TurAdi"), 0, 0, 60, 5);
  TurE->SetExpression(QStringLiteral("'Tur ' + Kalemler.TUR"));
  TQRBand *Foot = B.Band(QStringLiteral("TurAlt"), QStringLiteral("rbGroupFooter"), 10);
  auto *Count = B.Control<TQRExpr>(Foot, QStringLiteral("Adet"), 0, 0, 60, 5);
  Count->SetExpression(QStringLiteral("'Adet ' + COUNT"));
  // COUNT names no data set, so the label's Master says whose records it counts. Together with the
  // reset this gives 2 for "a" and 1 for "b".
  Count->SetIdentProp(QStringLiteral("Master"), QStringLiteral("Kalem"));
  Count->SetResetAfterPrint(true);

  TDkBandEngine E(B.Page);
  // The engine is used here without the report component, so the test itself says which table each
  // component reads. Components that read no field get null.
  E.DataSetOf = [&](TDkrpComponent *C) -> TDataSet * {
    if (C == B.Page || C == No)
      return &Master.T;
    return C == Sub || C == Ad ? &Lines.T : nullptr;
  };
  // Answers the one name that the group and its header use, in upper or lower case. Returning
  // false reports any other name as unknown.
  E.ExprEnv.Identifier = [&](const QString &AName, TDkExprValue &V) {
    if (AName.compare(QLatin1String("Kalemler.TUR"), Qt::CaseInsensitive) != 0)
      return false;
    V = DkrpFieldValue(Lines.T.FieldByName(QStringLiteral("TUR")));
    return true;
  };
  std::unique_ptr<TDkPreparedReport> P = E.Prepare();
  // Column 1: F1; column 2 (a new column for the group "a"): its header at the column's
  // top, L1, L2 and its count; page 2 (no column left for "b"): its header, L3, its count.
  ASSERT_EQ(P->PageCount(), 2);
  EXPECT_EQ(E.PageCount(), 2) << "the counting pass knew it";
  const TDkPrepPage &P1 = P->Pages[0], &P2 = P->Pages[1];
  struct TPlace {
    const TDkPrepPage *Page;
    const char *Text;
    double Left, Top;
  };
  for (const TPlace &C : {TPlace{&P1, "F1", 10, 10}, TPlace{&P1, "Tur a", 110, 10}, TPlace{&P1, "L1", 110, 20},
                          TPlace{&P1, "L2", 110, 30}, TPlace{&P1, "Adet 2", 110, 40}, TPlace{&P2, "Tur b", 10, 10},
                          TPlace{&P2, "L3", 10, 20}, TPlace{&P2, "Adet 1", 10, 30}}) {
    const QList<const TDkPrepItem *> Found = Texts(*C.Page, QString::fromLatin1(C.Text));
    // Exactly one match is asked for, so a header or footer printed twice fails as well as a
    // missing one. The tops go up in steps of 10 mm, the height of every band here.
    ASSERT_EQ(Found.size(), 1) << C.Text;
    EXPECT_NEAR(Found[0]->Rect.left(), C.Left, 0.01) << C.Text;
    EXPECT_NEAR(Found[0]->Rect.top(), C.Top, 0.01) << C.Text;
  }
}

// The rows of a totals table under the summary: a sub-detail whose master is the summary
// band prints once, after it, with its header and footer; an empty list prints its summary
// (the record count there 0) and the totals' rows all the same.
TEST_F(BandGroups, ASubDetailOfTheSummaryPrintsItsRowsAfterIt) {
  TRows List(QStringLiteral("Liste"), {{QStringLiteral("AD"), ftWideString}});
  for (const char *A : {"Kalem1", "Kalem2"})
    List.T.AppendRecord({QString::fromLatin1(A)});
  TRows Totals(QStringLiteral("Toplamlar"), {{QStringLiteral("TUR"), ftWideString}});
  for (const char *T : {"Nakit", "Pos", "Genel Toplam"})
    Totals.T.AppendRecord({QString::fromLatin1(T)});
  TBuilder B(QStringLiteral("LISTE"));
  TQRBand *Detail = B.Band(QStringLiteral("Detay"), QStringLiteral("rbDetail"), 6);
  auto *Ad = B.Control<TQRDBText>(Detail, QStringLiteral("Ad"), 0, 0, 30, 5);
  Ad->SetDataField(QStringLiteral("AD"));
  TQRBand *Summary = B.Band(QStringLiteral("Ozet"), QStringLiteral("rbSummary"), 6);
  B.Control<TQRExpr>(Summary, QStringLiteral("Adet"), 0, 0, 60, 5)
      ->SetExpression(QStringLiteral("IF(COUNT = 0, 'Yok', 'Adet ' + COUNT)"));
  TQRBand *Head = B.Band(QStringLiteral("ToplamBaslik"), QStringLiteral("rbGroupHeader"), 6);
  B.Control<TQRLabel>(Head, QStringLiteral("Baslik"), 0, 0, 30, 5)->SetCaption(QStringLiteral("Toplamlar"));
  auto *Sub = B.Band<TQRSubDetail>(QStringLiteral("Toplam"), QStringLiteral("rbSubDetail"), 6);
  // The master is the name of a band and not of a data set: this is what places the rows under the
  // summary instead of under each detail record.
  Sub->SetMaster(QStringLiteral("Ozet"));
  // The header is a plain band of the group header type without an expression. It prints because
  // the sub-detail names it, once above the three rows.
  Sub->SetHeaderBand(QStringLiteral("ToplamBaslik"));
  auto *Tur = B.Control<TQRDBText>(Sub, QStringLiteral("Tur"), 0, 0, 30, 5);
  Tur->SetDataField(QStringLiteral("TUR"));

  TDkBandEngine E(B.Page);
  E.DataSetOf = [&](TDkrpComponent *C) -> TDataSet * {
    if (C == B.Page || C == Ad)
      return &List.T;
    return C == Sub || C == Tur ? &Totals.T : nullptr;
  };
  // Each call prepares the report anew, so it shows what the tables hold at that moment. value(0)
  // returns a copy of the first page, which the loop can go on reading after the prepared report
  // itself is gone, and an empty page if there is none.
  auto Lines = [&] {
    QStringList L;
    for (const TDkPrepItem &I : E.Prepare()->Pages.value(0).Items)
      if (I.Kind == TDkPrepItem::ikText)
        L.append(I.Text);
    return L;
  };
  EXPECT_EQ(Lines(), (QStringList{"Kalem1", "Kalem2", "Adet 2", "Toplamlar", "Nakit", "Pos", "Genel Toplam"}));
  // No step to the next record is needed, since deleting one makes a neighbour the current record.
  // The loop ends when the table is empty.
  for (List.T.First(); !List.T.IsEmpty();)
    List.T.Delete();
  EXPECT_EQ(Lines(), (QStringList{"Yok", "Toplamlar", "Nakit", "Pos", "Genel Toplam"}));
}

// A memo that stretches: its band grows, the next band follows it, and a memo taller than
// the rest of the page goes on at the top of the next page; one that does not stretch
// keeps its box.
TEST_F(BandGroups, StretchingMemoGrowsItsBandAndGoesOverPages) {
  GROUPS_REQUIRE_TOOL("pdftotext");
  TRows Rows(QStringLiteral("Satirlar"), {{QStringLiteral("AD"), ftWideString}});
  Rows.T.AppendRecord({QStringLiteral("Birinci")});
  TBuilder B(QStringLiteral("SATIR"));
  // 100 x 100 mm, 10 mm margins, a page header and a page footer of 10 mm: 60 mm between.
  B.Page->Page()->SetLength(100);
  B.Page->Page()->SetWidth(100);
  B.Page->Page()->SetPaperSize(QStringLiteral("Custom"));
  TQRBand *Header = B.Band(QStringLiteral("Ust"), QStringLiteral("rbPageHeader"), 10);
  B.Control<TQRLabel>(Header, QStringLiteral("UstYazi"), 0, 1)->SetCaption(QStringLiteral("Ust"));
  TQRBand *Footer = B.Band(QStringLiteral("Alt"), QStringLiteral("rbPageFooter"), 10);
  B.Control<TQRSysData>(Footer, QStringLiteral("No"), 0, 1)->SetData(QStringLiteral("qrsPageNumber"));
  TQRBand *Detail = B.Band(QStringLiteral("Detay"), QStringLiteral("rbDetail"), 10);
  // Placed at 50 mm, beside the memo that takes the first 40, so the extracted text has the name
  // on the same line as the memo's first line.
  B.Field(Detail, QStringLiteral("Ad"), QStringLiteral("SATIR"), QStringLiteral("AD"), 50);
  auto *Memo = B.Control<TQRMemo>(Detail, QStringLiteral("Not"), 0, 2, 40, 6);
  QStringList L;
  for (int I = 1; I <= 20; ++I)
    L.append(QStringLiteral("Satir%1").arg(I));
  Memo->SetLines(L);
  Memo->SetAutoStretch(true);
  auto *Fixed = B.Control<TQRMemo>(Detail, QStringLiteral("Sabit"), 50, 8, 40, 6);
  // Three lines in a box of 6 mm without stretching: the box keeps its height, and the third line
  // must not come out on either page.
  Fixed->SetLines({QStringLiteral("Sabit1"), QStringLiteral("Sabit2"), QStringLiteral("Sabit3")});
  TQRBand *Summary = B.Band(QStringLiteral("Ozet"), QStringLiteral("rbSummary"), 8);
  B.Control<TQRLabel>(Summary, QStringLiteral("Son"), 0, 1)->SetCaption(QStringLiteral("Son"));
  const QString File = B.Save(QStringLiteral("memo.dkrp"));

  TRunner R;
  R.Sets.insert(QStringLiteral("SATIR"), &Rows.T);
  const QString Pdf = R.Pdf(File, QStringLiteral("memo.pdf"));
  ASSERT_EQ(Pages(Pdf), 2);
  KeepPage(Pdf, 1, QStringLiteral("rapor_memo1.png"));
  KeepPage(Pdf, 2, QStringLiteral("rapor_memo2.png"));
  const QStringList P1 = PageLines(Pdf, 1), P2 = PageLines(Pdf, 2);
  // Every line once, in order, between the page bands of each page; the band's other
  // controls on the first page only; the summary after the memo's last line.
  QStringList Memos;
  // Neighbouring controls share a line in the extracted text, so the lines are split into words
  // and only the memo's are kept. Comparing the list with L finds lost, doubled and misplaced
  // lines at the page break.
  for (const QString &S : P1 + P2)
    for (const QString &W : S.split(QLatin1Char(' ')))
      if (W.startsWith(QLatin1String("Satir")))
        Memos.append(W);
  EXPECT_EQ(Memos, L);
  ASSERT_GE(P1.size(), 3);
  ASSERT_GE(P2.size(), 4);
  EXPECT_EQ(P1.first(), QStringLiteral("Ust"));
  // The blank after "Satir1" keeps Satir10 to Satir19 from matching, and it requires something to
  // follow on that line.
  EXPECT_TRUE(P1[1].startsWith(QLatin1String("Satir1 ")) && P1[1].contains(QLatin1String("Birinci"))) << P1[1].toStdString();
  EXPECT_EQ(P1.last(), QStringLiteral("1"));
  EXPECT_EQ(P2.first(), QStringLiteral("Ust"));
  EXPECT_TRUE(P2[1].startsWith(QLatin1String("Satir")));
  EXPECT_EQ(P2[P2.size() - 2], QStringLiteral("Son"));
  EXPECT_EQ(P2.last(), QStringLiteral("2"));
  EXPECT_FALSE(P2.join(QLatin1Char(' ')).contains(QLatin1String("Birinci")));
  EXPECT_FALSE((P1 + P2).join(QLatin1Char(' ')).contains(QLatin1String("Sabit3"))) << "the fixed memo is clipped";

  // The places: the lines follow each other down to the page footer (at 80 mm), the rest
  // starts under the next page's header, the summary right under the last line.
  TDkBandEngine E(B.Page);
  E.DataSetOf = [&](TDkrpComponent *C) -> TDataSet * {
    // The first child of the detail band is the field Ad, because it was added before the two
    // memos.
    return C == B.Page || C == Detail->Children().first() ? &Rows.T : nullptr;
  };
  std::unique_ptr<TDkPreparedReport> Prep = E.Prepare();
  ASSERT_EQ(Prep->PageCount(), 2);
  const TDkPrepItem *First = Texts(Prep->Pages[0], QStringLiteral("Satir1")).value(0);
  const TDkPrepItem *Second = Texts(Prep->Pages[0], QStringLiteral("Satir2")).value(0);
  ASSERT_TRUE(First && Second);
  // The line height depends on the font, so it is measured from two neighbouring lines and the
  // later places are worked out from it.
  const double Line = Second->Rect.top() - First->Rect.top();
  // 10 mm of margin, 10 mm of page header and the memo's own top of 2 mm.
  EXPECT_NEAR(First->Rect.top(), 22, 0.01);
  int OnFirst = 0;
  for (const QString &S : L)
    OnFirst += !Texts(Prep->Pages[0], S).isEmpty();
  // Whole lines that fit between 22 and 80 mm. A line of 4 mm, for example, would give 58 / 4 =
  // 14.5 and so 14 lines. The small addition keeps an exact fit from being rounded down to one
  // line fewer.
  EXPECT_EQ(OnFirst, int((80 - 22) / Line + 1e-6));
  // L counts from 0, so the index OnFirst is the first line that did not fit: after 14 lines it is
  // Satir15. It starts at 20 mm, right under the page header, without the memo's 2 mm offset.
  const TDkPrepItem *Cont = Texts(Prep->Pages[1], L[OnFirst]).value(0);
  ASSERT_TRUE(Cont);
  EXPECT_NEAR(Cont->Rect.top(), 20, 0.01);
  const TDkPrepItem *Last = Texts(Prep->Pages[1], L.last()).value(0);
  const TDkPrepItem *Son = Texts(Prep->Pages[1], QStringLiteral("Son")).value(0);
  ASSERT_TRUE(Last && Son);
  EXPECT_NEAR(Son->Rect.top(), Last->Rect.bottom() + 1, 0.01);

  // A stretched band whose own height does not fit under the last one moves to the next
  // page whole: 30 mm stretched to 2 + 8 lines, twice.
  Rows.T.AppendRecord({QStringLiteral("Ikinci")});
  QStringList Eight;
  for (int I = 1; I <= 8; ++I)
    Eight.append(QStringLiteral("Tek%1").arg(I));
  Memo->SetLines(Eight);
  Detail->Size()->SetHeight(30);
  // Makes sure the memo really stretches the band beyond its 30 mm. The first band then leaves
  // less than 30 of the 60 mm between the page bands, so the second, at its own height, has to
  // move to the next page.
  ASSERT_GT(2 + 8 * Line, 30);
  std::unique_ptr<TDkPreparedReport> Two = E.Prepare();
  ASSERT_EQ(Two->PageCount(), 2);
  for (int Pg = 0; Pg < 2; ++Pg)
    for (const QString &T : Eight)
      EXPECT_EQ(Texts(Two->Pages[Pg], T).size(), 1) << "page " << Pg + 1 << " " << T.toStdString();
  EXPECT_NEAR(Texts(Two->Pages[1], QStringLiteral("Tek1"))[0]->Rect.top(), 22, 0.01);
  // Page header end, the memo's top, eight lines, then the summary label's own top of 1 mm.
  EXPECT_NEAR(Texts(Two->Pages[1], QStringLiteral("Son"))[0]->Rect.top(), 20 + 2 + 8 * Line + 1, 0.01);
}

// Labels aligned to their band, and the lines of band and page frames in the PDF.
TEST_F(BandGroups, AlignToBandAndFrames) {
  GROUPS_REQUIRE_TOOL("pdftoppm");
  TBuilder B(QString{});
  B.Page->SetBoolProp(QStringLiteral("Frame.DrawLeft"), true);
  TQRBand *Title = B.Band(QStringLiteral("Baslik"), QStringLiteral("rbTitle"), 30);
  Title->SetBoolProp(QStringLiteral("Frame.DrawBottom"), true);
  Title->SetIntProp(QStringLiteral("Frame.Width"), 4);
  // Colours are stored with red in the lowest byte, so this value is a pure red, and the pixel
  // check below expects a high red and a low green.
  Title->SetIntProp(QStringLiteral("Frame.Color"), 0x0000FF); // clRed
  struct TCase {
    const char *Name, *Alignment;
    double Left; // where it prints (the printable area is 10 .. 200 mm)
  };
  // The labels are 40 mm wide, which gives 160, 85 and 10 mm. All are placed at 70 and would print
  // at 80 if the alignment to the band had no effect.
  const TCase Cases[] = {{"Sag", "taRightJustify", 200 - 40}, {"Orta", "taCenter", 10 + (190 - 40) / 2.0},
                         {"Sol", "taLeftJustify", 10}};
  double Top = 2;
  for (const TCase &C : Cases) {
    auto *L = B.Control<TQRLabel>(Title, QString::fromLatin1(C.Name), 70, Top, 40, 6);
    L->SetCaption(QString::fromLatin1(C.Name));
    L->SetAlignment(QString::fromLatin1(C.Alignment));
    // With automatic sizing the box could follow its text, and the expected places count on its 40
    // mm.
    L->SetAutoSize(false);
    L->SetBoolProp(QStringLiteral("AlignToBand"), true);
    Top += 8;
  }
  // The counter-case: justified to the right but not aligned to the band, so only the text inside
  // the box may move and the box stays at 70 + 10 = 80 mm.
  auto *Stays = B.Control<TQRLabel>(Title, QStringLiteral("Yerinde"), 70, 2, 40, 6);
  Stays->SetCaption(QStringLiteral("Yerinde"));
  Stays->SetAlignment(QStringLiteral("taRightJustify"));
  Stays->SetAutoSize(false);

  TDkBandEngine E(B.Page);
  std::unique_ptr<TDkPreparedReport> P = E.Prepare();
  ASSERT_EQ(P->PageCount(), 1);
  for (const TCase &C : Cases) {
    const TDkPrepItem *I = Texts(P->Pages[0], QString::fromLatin1(C.Name)).value(0);
    ASSERT_TRUE(I) << C.Name;
    EXPECT_NEAR(I->Rect.left(), C.Left, 0.01) << C.Name;
  }
  EXPECT_NEAR(Texts(P->Pages[0], QStringLiteral("Yerinde")).value(0)->Rect.left(), 80, 0.01);

  // In the PDF: the title's red bottom line at 10 + 30 mm, the page's black left line at
  // 10 mm, nothing at the band's top.
  const QString File = B.Save(QStringLiteral("cerceve.dkrp"));
  TRunner R;
  const QString Pdf = R.Pdf(File, QStringLiteral("cerceve.pdf"));
  ToolOutput(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
                                   QStringLiteral("-singlefile"), Pdf, Testing::Home() + QStringLiteral("cerceve")});
  const QImage Img(Testing::Home() + QStringLiteral("cerceve.png"));
  ASSERT_FALSE(Img.isNull());
  // Turns millimetres into pixels at the 300 dpi used above: 40 mm is 40 / 25.4 x 300 = 472.4, so
  // row 472. The resolution here and in the tool's call must stay the same.
  auto Px = [&](double XMm, double YMm) { return Img.pixelColor(qRound(XMm / 25.4 * 300), qRound(YMm / 25.4 * 300)); };
  const QColor Bottom = Px(150, 40);
  // Limits instead of exact values, since smoothing at a line's edge can mix its colour with the
  // white around it.
  EXPECT_GT(Bottom.red(), 200) << Bottom.name().toStdString();
  EXPECT_LT(Bottom.green(), 80) << Bottom.name().toStdString();
  EXPECT_LT(Px(10, 150).lightness(), 80) << "the page's left line";
  EXPECT_EQ(Px(150, 10), QColor(Qt::white)) << "no top line";
  KeepPage(Pdf, 1, QStringLiteral("rapor_cerceve.png"));
}

// While a designer is open, the run takes the designer's current file.
TEST_F(BandGroups, RunTakesTheDesignersCurrentFile) {
  GROUPS_REQUIRE_TOOL("pdftotext");
  // The builder ends with the lambda, so only the saved file is left. The two reports differ in
  // nothing but their caption, which tells which one was run.
  auto Report = [](const QString &ACaption, const QString &AName) {
    TBuilder B(QString{});
    TQRBand *T = B.Band(QStringLiteral("Baslik"), QStringLiteral("rbTitle"), 10);
    B.Control<TQRLabel>(T, QStringLiteral("Yazi"), 0, 0)->SetCaption(ACaption);
    return B.Save(AName);
  };
  const QString Given = Report(QStringLiteral("Verilen"), QStringLiteral("verilen.dkrp"));
  const QString Designed = Report(QStringLiteral("Tasarlanan"), QStringLiteral("tasarlanan.dkrp"));
  TRunner R;
  TFakeDesigner Designer;
  Designer.Filename = Designed;
  // Both exports are given the same file, so the designer alone makes the difference. The pointer
  // is cleared again before the second export, and since Designer is destroyed before R, the
  // runner is not left pointing at a form that is gone.
  R.R.FDizaynForm = &Designer;
  EXPECT_TRUE(PageLines(R.Pdf(Given, QStringLiteral("d1.pdf")), 1).contains(QStringLiteral("Tasarlanan")));
  R.R.FDizaynForm = nullptr;
  EXPECT_TRUE(PageLines(R.Pdf(Given, QStringLiteral("d2.pdf")), 1).contains(QStringLiteral("Verilen")));
}

TEST(BandAggregates, ExpressionsAnswerThroughTheEnvironment) {
  // Which calls are aggregates, and in which order they are asked.
  struct TCase {
    const char *Expression;
    bool Has;
  };
  // The name counts in any letter case, with or without parentheses, and with a blank before them.
  // It does not count as a field after a dot, as in A.COUNT, nor as the start of a longer name
  // such as SUMMA.
  for (const TCase &C : {TCase{"SUM(A.B)", true}, TCase{"'x' + count", true}, TCase{"COUNT()", true},
                         TCase{"average (1)", true}, TCase{"A.COUNT", false}, TCase{"SUMMA(1)", false},
                         TCase{"STRINGREPLACE('a','b','c')", false}})
    EXPECT_EQ(DkExprHasAggregate(QString::fromLatin1(C.Expression)), C.Has) << C.Expression;
  TDkExprEnv Env;
  QStringList Asked;
  Env.Aggregate = [&](int I, const QString &N, const TDkExprValue &A) {
    Asked.append(QStringLiteral("%1:%2:%3").arg(I).arg(N, A.Text()));
    return TDkExprValue::Int(I + 1);
  };
  EXPECT_EQ(DkEvalExpression(QStringLiteral("SUM(2 * 3) + MAX('a') + COUNT + MIN(1/0)"), Env).Text(),
            QStringLiteral("10"));
  // COUNT without an argument and the failed 1/0 both hand over the error value. It does not end
  // the evaluation: the callback's answer replaces it, and the sum still comes to 10.
  EXPECT_EQ(Asked, (QStringList{"0:SUM:6", "1:MAX:a", "2:COUNT:#HATA", "3:MIN:#HATA"}));
  // Without an environment that answers they are the error result.
  EXPECT_TRUE(DkEvalExpression(QStringLiteral("SUM(1)"), TDkExprEnv()).IsError());
}

#include "DkBandGroupsTest.moc"
