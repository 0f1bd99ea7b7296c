// The chart report of a grid: its definition file, the grouping of the grid's rows and
// the chart form of the preview.
#include "dklib/controls/grid/tests/GridDialogTestUtil.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/dkrapor/DkGrafikU.h"
#include "dklib/dkrapor/DkGridGrfRaporU.h"
#include "platform/db/MemData.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/ExtCtrls.h"
#include "testing/Screenshot.h"
#include "testing/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

using namespace DkGridGrfRapor;
using namespace GridDialogTest;

namespace {

// The definition-file tests and the previews that load a definition share this one path under the
// test home, so a test that depends on certain contents writes them first. The text is whatever
// the last writer left.
QString IniPath() { return Testing::Home() + QStringLiteral("Graphics/F_MisafirF_Grid1.ini"); }

// Replaces the whole definition file. Truncate drops what an earlier test left, and without the
// Text flag the "\r\n" ends go to disk as they stand on any platform. The ASSERT leaves only this
// helper when the file can't be opened; the calling test runs on.
void WriteIni(const QString &AText) {
  QDir().mkpath(Testing::Home() + QStringLiteral("Graphics"));
  QFile F(IniPath());
  ASSERT_TRUE(F.open(QIODevice::WriteOnly | QIODevice::Truncate));
  F.write(AText.toUtf8());
}

// A file that can't be opened reads as an empty text, so a check on the start of the text fails
// for it instead of passing.
QString ReadFileText(const QString &APath) {
  QFile F(APath);
  return F.open(QIODevice::ReadOnly) ? QString::fromUtf8(F.readAll()) : QString();
}

// A data item as "FIELD=kind=colour".
QStringList Items(const QList<TDkGridGrfRaporBase::TVeri> &AList) {
  // Turns the loaded items into plain texts so that one comparison checks their number, order,
  // field, kind and colour: field TUTAR, kind 1, colour 255 becomes "TUTAR=1=255".
  QStringList R;
  for (const auto &V : AList)
    R << QStringLiteral("%1=%2=%3").arg(V.FieldName).arg(V.Islem_Turu).arg(V.Color);
  return R;
}

// Each group as "label:value;value".
QStringList Groups(const QList<TGrfGrup> &AGroups) {
  // The groups keep the order they came in, so comparing with a fixed list checks the sorting as
  // well as the sums. QString::number gives six significant digits, enough for the amounts used
  // here: 175.5 and 3 under "2024-03" become "2024-03:175.5;3".
  QStringList R;
  for (const TGrfGrup &G : AGroups) {
    QStringList V;
    for (double D : G.Degerler)
      V << QString::number(D);
    R << G.Etiket + QLatin1Char(':') + V.join(QLatin1Char(';'));
  }
  return R;
}

// The reports stand in the section with the empty name, "[]". Each value repeats the report's
// name, then gives the group field, the data items as field=kind=colour and last the period under
// [ANALIZGUN]. The section Baska has a Doluluk of its own, which shows whether loading or deleting
// strays out of the nameless section.
const char *const DefinitionFile =
    "; chart reports of the guest list\r\n"
    "[]\r\n"
    "Doluluk=Doluluk=TARIH,TUTAR=1=255,KISI=2=65280,,[ANALIZGUN]=2\r\n"
    "Varsayilan=Varsayilan=SEHIR,TUTAR,KISI=2,,\r\n"
    "Bozuk=Bozuk=SEHIR,TUTAR=x=y,[ANALIZGUN]=z\r\n"
    "Bosluklu= Bosluklu = SEHIR , ,  TUTAR = 2 = 16711680 , [ANALIZGUN] = 7 \r\n"
    "alfa=alfa=SEHIR,TUTAR=1=255,\r\n"
    "Bos=\r\n"
    "[Baska]\r\n"
    "Doluluk=kalmalı\r\n";

} // namespace

// --- The definition file.

TEST(GrfRaporDefinition, LoadsEveryKindOfValueAndStartsEachLoadAfresh) {
  WriteIni(QString::fromUtf8(DefinitionFile));
  struct TCase {
    const char *Name;
    const char *Group;
    QStringList Veriler;
    int Analiz;
  };
  // Bozuk has letters where the kind, the colour and the period belong, while Varsayilan leaves
  // them out; both must end in the same defaults, so a conversion that raises on bad text would
  // break the first of them.
  const std::vector<TCase> Cases = {
      {"Doluluk", "TARIH", {"TUTAR=1=255", "KISI=2=65280"}, 2},
      // The kind and the colour left out or no number: 1 and 255; no period: -1.
      {"Varsayilan", "SEHIR", {"TUTAR=1=255", "KISI=2=255"}, -1},
      {"Bozuk", "SEHIR", {"TUTAR=1=255"}, -1},
      // Blanks around the parts and blank items.
      {"Bosluklu", "SEHIR", {"TUTAR=2=16711680"}, 7},
      // The key is found without regard to case.
      {"DOLULUK", "TARIH", {"TUTAR=1=255", "KISI=2=65280"}, 2},
      // A key the file lacks: an empty definition.
      {"Yok", "", {}, -1},
  };
  TDkGridGrfRapor R;
  // Loading a definition needs only the path, so the dataset, the grid and the general object are
  // left null here.
  R.SetComponent(nullptr, nullptr, IniPath(), nullptr);
  for (const TCase &C : Cases) {
    SCOPED_TRACE(C.Name);
    // What the report loaded before must not stay.
    R.IniFileYukle(QStringLiteral("Doluluk"));
    // Doluluk, loaded just before, has two items and the period 2. Were the lists not emptied
    // first, "Yok" would show those two items instead of none, and "Varsayilan" four instead of
    // two.
    R.IniFileYukle(QString::fromUtf8(C.Name));
    // The report's name is the one asked for, not the file's spelling: "DOLULUK" stays in
    // capitals, and "Yok" is kept although no such key exists.
    EXPECT_EQ(R.RaporAdi, QString::fromUtf8(C.Name));
    EXPECT_EQ(R.GroupField.GrupFieldName, QString::fromUtf8(C.Group));
    EXPECT_EQ(Items(R.VerilerList), C.Veriler);
    EXPECT_EQ(R.AnalizTipi, C.Analiz);
  }
}

// Needs the definition file to be absent at the start. Neither listing, loading nor deleting may
// raise, and none of them may create the file as a side effect.
TEST(GrfRaporDefinition, AMissingFileGivesAnEmptyDefinitionAndNoReports) {
  TDkGridGrfRapor R;
  R.SetComponent(nullptr, nullptr, IniPath(), nullptr);
  EXPECT_EQ(R.RaporlarList.Count(), 0);
  R.IniFileYukle(QStringLiteral("Doluluk"));
  EXPECT_EQ(R.RaporAdi, QStringLiteral("Doluluk"));
  EXPECT_TRUE(R.GroupField.GrupFieldName.isEmpty());
  EXPECT_TRUE(R.VerilerList.isEmpty());
  EXPECT_EQ(R.AnalizTipi, -1);
  // Deleting from a file that doesn't exist must not write an empty one, which the check below
  // would find.
  R.RaporSil(QStringLiteral("Doluluk"));
  EXPECT_FALSE(QFileInfo::exists(IniPath()));
}

TEST(GrfRaporDefinition, ReadsBackTheValueTheGridMenuWrites) {
  // The grid menu's value: name, horizontal field, the data items each followed by ","
  // and the period.
  QString DataList;
  // Each item ends with its own comma and the format below adds one more, so the value has ",,"
  // before [ANALIZGUN]. The loader has to skip that empty item rather than make a third entry of
  // it.
  for (const auto &[Field, Kind, Color] : {std::tuple{"FIELD1", 1, 255}, std::tuple{"FIELD2", 2, 65280}})
    DataList += Format(QStringLiteral("%s=%d=%d"), QString::fromLatin1(Field), Kind, Color) + QLatin1Char(',');
  const QString Value = Format(QStringLiteral("%s=%s,%s,%s=%s"), QStringLiteral("Aylık Ciro"),
                               QStringLiteral("GRUPALAN"), DataList, QStringLiteral("[ANALIZGUN]"), QStringLiteral("2"));
  // Fixes the exact text first, so that a failure further down points at the loader and not at how
  // the value was put together.
  EXPECT_EQ(Value, QStringLiteral("Aylık Ciro=GRUPALAN,FIELD1=1=255,FIELD2=2=65280,,[ANALIZGUN]=2"));
  QDir().mkpath(Testing::Home() + QStringLiteral("Graphics"));
  {
    TMemIniFile Ini(IniPath());
    Ini.WriteString(QString(), QStringLiteral("Aylık Ciro"), Value);
    // TMemIniFile works in memory, and only UpdateFile brings the key to disk. This must happen
    // before SetComponent below, after which the list of reports is expected to be filled.
    Ini.UpdateFile();
  }
  TDkGridGrfRapor R;
  R.SetComponent(nullptr, nullptr, IniPath(), nullptr);
  EXPECT_EQ(R.RaporlarList.ToStringList(), QStringList{QStringLiteral("Aylık Ciro")});
  R.IniFileYukle(QStringLiteral("Aylık Ciro"));
  EXPECT_EQ(R.GroupField.GrupFieldName, QStringLiteral("GRUPALAN"));
  EXPECT_EQ(Items(R.VerilerList), (QStringList{QStringLiteral("FIELD1=1=255"), QStringLiteral("FIELD2=2=65280")}));
  EXPECT_EQ(R.AnalizTipi, 2);
}

TEST(GrfRaporDefinition, ListsTheSavedReportsSortedAndDeletesOneKeyOnly) {
  WriteIni(QString::fromUtf8(DefinitionFile));
  TDkGridGrfRapor R;
  // The list is ready as soon as the path is set, with no separate call. It has five names out of
  // six keys, because "Bos" has a blank value, and Doluluk of the section Baska isn't among them.
  R.SetComponent(nullptr, nullptr, IniPath(), nullptr);
  // A key with a blank value is no report; the list keeps the file's order.
  EXPECT_EQ(R.RaporlarList.ToStringList(),
            (QStringList{QStringLiteral("Doluluk"), QStringLiteral("Varsayilan"), QStringLiteral("Bozuk"),
                         QStringLiteral("Bosluklu"), QStringLiteral("alfa")}));
  TStringList Names;
  Names.Add(QStringLiteral("eski"));
  // The given list is replaced, not added to: "eski" must be gone afterwards. The sorting ignores
  // case, which puts "alfa" before "Bosluklu"; the report's own list keeps the file's order.
  R.RaporStringsYukle(&Names);
  EXPECT_EQ(Names.ToStringList(),
            (QStringList{QStringLiteral("alfa"), QStringLiteral("Bosluklu"), QStringLiteral("Bozuk"),
                         QStringLiteral("Doluluk"), QStringLiteral("Varsayilan")}));

  // The name is matched without regard to case, and the list in memory follows the file at once:
  // five names become four without a new SetComponent.
  R.RaporSil(QStringLiteral("doluluk"));
  EXPECT_EQ(R.RaporlarList.IndexOf(QStringLiteral("Doluluk")), -1);
  EXPECT_EQ(R.RaporlarList.Count(), 4);
  // A fresh object reads the file from disk, so these checks see what was really written. The
  // default "-" tells an absent key from one with an empty value.
  TMemIniFile Ini(IniPath());
  EXPECT_EQ(Ini.ReadString(QString(), QStringLiteral("Doluluk"), QStringLiteral("-")), QStringLiteral("-"));
  EXPECT_EQ(Ini.ReadString(QString(), QStringLiteral("Varsayilan"), QString()),
            QStringLiteral("Varsayilan=SEHIR,TUTAR,KISI=2,,"));
  // The key of the same name in the other section stays, and the comment line at the top of the
  // file survives the rewriting too.
  EXPECT_EQ(Ini.ReadString(QStringLiteral("Baska"), QStringLiteral("Doluluk"), QString()), QStringLiteral("kalmalı"));
  EXPECT_TRUE(ReadFileText(IniPath()).startsWith(QStringLiteral("; chart reports of the guest list")));
  // Written whole: nothing but the file itself in its folder.
  EXPECT_EQ(QDir(Testing::Home() + QStringLiteral("Graphics")).entryList(QDir::Files | QDir::Hidden),
            QStringList{QStringLiteral("F_MisafirF_Grid1.ini")});
}

// --- The grouping.

namespace {

// Stays in rows a to f, in another order than their dates.
class GrfGroupingTest : public testing::Test {
protected:
  // The rows go in unsorted, so a result in the right order can't come from the order of the
  // table. The letters a to f give the order by date.
  void SetUp() override {
    Table.FieldDefs().Add(QStringLiteral("TARIH"), ftDateTime);
    Table.FieldDefs().Add(QStringLiteral("SEHIR"), ftWideString, 30);
    Table.FieldDefs().Add(QStringLiteral("TUTAR"), ftFloat);
    Table.FieldDefs().Add(QStringLiteral("KISI"), ftInteger);
    Table.CreateDataSet();
    // A null Sehir is stored as a null value, not as an empty text, and an empty QVariant does the
    // same for the amount. The date and the time of day are added into one value, which the hourly
    // grouping needs.
    auto Add = [&](int Y, int M, int D, int H, int N, const char *Sehir, const QVariant &Tutar, int Kisi) {
      Table.AppendRecord({EncodeDate(Y, M, D) + EncodeTime(H, N, 0, 0),
                          Sehir ? QVariant(QString::fromUtf8(Sehir)) : QVariant(), Tutar, Kisi});
    };
    Add(2025, 1, 1, 23, 10, "İzmir", 1.0, 1);      // f: Wednesday
    Add(2024, 3, 10, 9, 30, "ankara", 50.0, 2);    // b: Sunday
    Add(2024, 7, 15, 14, 20, "Ankara", 10.0, 3);   // e: Monday
    Add(2024, 3, 4, 8, 15, "İzmir", 100.0, 4);     // a: Monday
    Add(2024, 4, 1, 14, 0, nullptr, QVariant(), 5); // d: Monday, no city, no amount
    Add(2024, 3, 11, 8, 45, "Çorum", 25.5, 6);     // c: Monday
    // Puts the table on a record that is neither the first nor the last, so a grouping that runs
    // through the rows without going back to its place is noticed.
    Table.SetRecNo(3);
  }
  // Takes the same field twice, once summed (kind 1) and once counted (kind 2). Each expected text
  // therefore reads "label:sum;count", and a row without an amount adds 0 to the sum but 1 to the
  // count.
  QList<TDkGridGrfRaporBase::TVeri> SumAndCount() const {
    return {{QStringLiteral("TUTAR"), 1, 255}, {QStringLiteral("TUTAR"), 2, 65280}};
  }
  TDkGenelCmp Genel;
  TADMemTable Table;
};

} // namespace

// Runs the same six rows through each period. The calendar periods keep the years apart, while the
// hour and the weekday merge rows of different dates: the four Mondays give 100 + 25.5 + 0 + 10 =
// 135.5 with a count of 4.
TEST_F(GrfGroupingTest, EveryPeriodOfADateFieldGroupsAndOrdersTheRows) {
  struct TCase {
    int Analiz;
    QStringList Expected;
  };
  // The week's label holds year, month and week number. 4 and 10 March 2024 are the Monday and the
  // Sunday of week 10, so they share a group with 100 + 50 = 150, and 11 March opens week 11.
  const std::vector<TCase> Cases = {
      {atGunluk,
       {DateToStr(EncodeDate(2024, 3, 4)) + ":100;1", DateToStr(EncodeDate(2024, 3, 10)) + ":50;1",
        DateToStr(EncodeDate(2024, 3, 11)) + ":25.5;1", DateToStr(EncodeDate(2024, 4, 1)) + ":0;1",
        DateToStr(EncodeDate(2024, 7, 15)) + ":10;1", DateToStr(EncodeDate(2025, 1, 1)) + ":1;1"}},
      // Monday to Sunday; the week of 1 January 2025 has its Thursday in 2025.
      {atHaftalik,
       {"2024-03-10.Hafta:150;2", "2024-03-11.Hafta:25.5;1", "2024-04-14.Hafta:0;1", "2024-07-29.Hafta:10;1",
        "2025-01-1.Hafta:1;1"}},
      {atAylik, {"2024-03:175.5;3", "2024-04:0;1", "2024-07:10;1", "2025-01:1;1"}},
      {at3Aylik, {"2024 - 1.Dönem:175.5;3", "2024 - 2.Dönem:0;1", "2024 - 3.Dönem:10;1", "2025 - 1.Dönem:1;1"}},
      {at6Aylik, {"2024 - 1.Dönem:175.5;4", "2024 - 2.Dönem:10;1", "2025 - 1.Dönem:1;1"}},
      {atYillik, {"2024:185.5;5", "2025:1;1"}},
      {atSaatlik, {"08:00 - 08:59:125.5;2", "09:00 - 09:59:50;1", "14:00 - 14:59:10;2", "23:00 - 23:59:1;1"}},
      {atHaftaninGunu, {"Pazartesi:135.5;4", "Çarşamba:1;1", "Pazar:50;1"}},
      // No period: by the day.
      {atYok,
       {DateToStr(EncodeDate(2024, 3, 4)) + ":100;1", DateToStr(EncodeDate(2024, 3, 10)) + ":50;1",
        DateToStr(EncodeDate(2024, 3, 11)) + ":25.5;1", DateToStr(EncodeDate(2024, 4, 1)) + ":0;1",
        DateToStr(EncodeDate(2024, 7, 15)) + ":10;1", DateToStr(EncodeDate(2025, 1, 1)) + ":1;1"}},
  };
  // The genel object and the table are shared by all cases, so each grouping also has to work
  // after the ones before it.
  for (const TCase &C : Cases) {
    SCOPED_TRACE(C.Analiz);
    EXPECT_EQ(Groups(GrfGrupla(&Table, QStringLiteral("TARIH"), SumAndCount(), C.Analiz, Genel)), C.Expected);
  }
  // The dataset stays where it was.
  EXPECT_EQ(Table.RecNo(), 3);
}

TEST_F(GrfGroupingTest, AnyOtherFieldGroupsByItsValueWhateverThePeriod) {
  // The same field may appear twice with different kinds, and the values keep the order of this
  // list. İzmir has the rows 1.0 with 1 and 100.0 with 4, hence 101, 5 and a count of 2.
  const QList<TDkGridGrfRaporBase::TVeri> Veriler{
      {QStringLiteral("TUTAR"), 1, 255}, {QStringLiteral("KISI"), 1, 255}, {QStringLiteral("KISI"), 2, 255}};
  // The row without a city is a group of its own, first; texts in the Turkish order
  // without regard to case, "ankara" and "Ankara" two groups in the order met.
  const QStringList Expected{":0;5;1", "ankara:50;2;1", "Ankara:10;3;1", "Çorum:25.5;6;1", "İzmir:101;5;2"};
  // A period has a meaning for date fields only. For a text field the monthly and the weekday
  // setting must give the same groups as no period at all.
  for (int Analiz : {atYok, atAylik, atHaftaninGunu}) {
    SCOPED_TRACE(Analiz);
    EXPECT_EQ(Groups(GrfGrupla(&Table, QStringLiteral("SEHIR"), Veriler, Analiz, Genel)), Expected);
  }
  // A number field: ordered by value, labelled by its text.
  EXPECT_EQ(Groups(GrfGrupla(&Table, QStringLiteral("KISI"), {{QStringLiteral("TUTAR"), 2, 255}}, atYok, Genel)),
            (QStringList{"1:1", "2:1", "3:1", "4:1", "5:1", "6:1"}));
}

// Three ways to find a field: by its Origin without regard to case, by the part after the dot when
// no Origin matches, and not at all. The lookup then returns null, whereas the grouping turns the
// same failure into an exception.
TEST_F(GrfGroupingTest, FieldsAreFoundByOriginAndAMissingFieldRaises) {
  Table.FieldByName(QStringLiteral("SEHIR"))->Origin = QStringLiteral("MUSTERI.IL");
  EXPECT_EQ(GrfAlanBul(&Table, QStringLiteral("musteri.il")), Table.FieldByName(QStringLiteral("SEHIR")));
  EXPECT_EQ(GrfAlanBul(&Table, QStringLiteral("K.TUTAR")), Table.FieldByName(QStringLiteral("TUTAR")));
  EXPECT_EQ(GrfAlanBul(&Table, QStringLiteral("YOK")), nullptr);
  // Only the number of groups is checked: the five city values, null among them, show that the
  // grouping resolves names with a table prefix just as the lookup does.
  EXPECT_EQ(Groups(GrfGrupla(&Table, QStringLiteral("MUSTERI.IL"), {{QStringLiteral("K.KISI"), 1, 255}}, atYok, Genel))
                .size(),
            5);
  // Both kinds of name are checked: an unknown group field raises, and so does an unknown data
  // field under a valid group field.
  EXPECT_THROW(GrfGrupla(&Table, QStringLiteral("YOK"), SumAndCount(), atYok, Genel), Exception);
  EXPECT_THROW(GrfGrupla(&Table, QStringLiteral("SEHIR"), {{QStringLiteral("YOK"), 1, 255}}, atYok, Genel), Exception);
}

// --- The preview.

TEST(GrfRaporPreview, ShowsTheChartOfTheGridsDataWithTheColumnTitles) {
  TDkGenelCmp Genel;
  TGuestF Form(nullptr);
  // Two guests more in Ankara; amounts 10 to 60 (one each) by city.
  Form.Table->AppendRecord({7, QStringLiteral("Deniz Su"), QStringLiteral("Ankara"), 5.0, EncodeDate(2026, 2, 3)});
  Form.Table->AppendRecord({8, QStringLiteral("Ada Gül"), QStringLiteral("Ankara"), 7.0, EncodeDate(2026, 2, 4)});
  Form.Show();
  WriteIni(QStringLiteral("[]\r\nŞehirler=Şehirler=SEHIR,TUTAR=1=255,BLKODU=2=32768,,[ANALIZGUN]=-1\r\n"));
  TDkGridGrfRapor R(&Form);
  R.SetComponent(&Genel, Form.Table, IniPath(), Form.Grid);
  R.IniFileYukle(QStringLiteral("Şehirler"));

  QString Caption, GridTitles, Legend;
  QStringList Rows;
  QColor SumBar, CountBar;
  QString Shot;
  bool Maximised = false;
  // The step is set up before the preview opens, because the preview is modal and returns only
  // after the form closes. Everything wanted from the form is copied out here, while it still
  // exists.
  TModalSteps Steps{On<TDkGrafikF>([&](TDkGrafikF *F) {
    Maximised = F->WindowState() == wsMaximized;
    Caption = F->Caption();
    for (int I = 0; I < F->GrfTable->FieldCount(); ++I)
      GridTitles += F->Grid->Columns().Items(I)->Title().Caption() + QLatin1Char('|');
    for (F->GrfTable->First(); !F->GrfTable->Eof(); F->GrfTable->Next())
      Rows << F->GrfTable->Fields()[0]->AsString() + QLatin1Char(':') + F->GrfTable->Fields()[1]->DisplayText() +
                  QLatin1Char(';') + F->GrfTable->Fields()[2]->DisplayText();
    // The loop left the table at its end; going back to the first record restores the state before
    // the chart is painted and grabbed.
    F->GrfTable->First();
    for (const auto &S : F->Chart->Seriler())
      Legend += S.Title + QLatin1Char('|');
    // The bars are painted in the colours of their data items.
    const QImage Image = F->Chart->grab().toImage();
    // BarRect takes the group, then the series. The sum is defined first but stands second, as the
    // series are ordered by title ("Kodu", "Tutar"), so its bar is (0, 1).
    SumBar = Image.pixelColor(F->Chart->BarRect(0, 1).center());
    CountBar = Image.pixelColor(F->Chart->BarRect(0, 0).center());
    Shot = Testing::SaveScreenshot(F->grab(), QStringLiteral("GrfRaporPreview.png"));
    F->SetModalResult(mrOk);
  })};
  R.Onizleme(nullptr);
  EXPECT_TRUE(Steps.Done());
  EXPECT_FALSE(Steps.TimedOut);
  EXPECT_TRUE(Maximised);
  EXPECT_EQ(Caption, QStringLiteral("Şehirler"));
  // The series in the order of their titles.
  EXPECT_EQ(GridTitles, QStringLiteral("Şehir|Kodu|Tutar|"));
  EXPECT_EQ(Legend, QStringLiteral("Kodu|Tutar|"));
  EXPECT_EQ(Rows, (QStringList{QStringLiteral("Ankara:3;22"), QStringLiteral("Antalya:1;50"),
                               QStringLiteral("Bursa:1;30"), QStringLiteral("İSTANBUL:1;40"),
                               QStringLiteral("istanbul:1;60"), QStringLiteral("İzmir:1;20")}));
  // The colour numbers hold red in the lowest byte, then green, then blue: 255 is pure red, and
  // 32768, which is 128 * 256, is a green of 128.
  EXPECT_EQ(SumBar, QColor(255, 0, 0));
  EXPECT_EQ(CountBar, QColor(0, 128, 0));
  EXPECT_FALSE(Shot.isEmpty());
}

// The second preview: the columns, their titles and the horizontal field's title come from
// its arguments; the chart form is shown, heard after it and freed; the grid's form is
// given back. Without GrfShowing the form is only heard; without Sort the groups keep the
// order in which they came.
TEST(GrfRaporPreview, TheSecondPreviewTakesItsColumnsShowsAndFreesTheChart) {
  TDkGenelCmp Genel;
  TGuestF Form(nullptr);
  Form.Show();
  struct TCase {
    bool Showing, Sort;
    QStringList Labels;
  };
  const QStringList Sorted{QStringLiteral("Ankara"),   QStringLiteral("Antalya"),  QStringLiteral("Bursa"),
                           QStringLiteral("İSTANBUL"), QStringLiteral("istanbul"), QStringLiteral("İzmir")};
  const QStringList Arrived{QStringLiteral("Ankara"),   QStringLiteral("İzmir"),   QStringLiteral("Bursa"),
                            QStringLiteral("İSTANBUL"), QStringLiteral("Antalya"), QStringLiteral("istanbul")};
  // Covers shown and sorted, heard only, and shown but unsorted. Each round makes its own report,
  // so no setting carries over to the next.
  for (const TCase &C : {TCase{true, true, Sorted}, TCase{false, true, Sorted}, TCase{true, false, Arrived}}) {
    // Gives each case its own number in a failure message: 11, 1 and 10.
    SCOPED_TRACE(C.Showing * 10 + C.Sort);
    TDkGridGrfRapor R;
    R.SetComponent(&Genel, Form.Table, IniPath(), Form.Grid);
    R.GrfShowing = C.Showing;
    R.Sort = C.Sort;
    QString Caption, Titles, Legend;
    QStringList Labels;
    int Shown = 0;
    bool FormDisabled = false;
    // Runs only if the form is really shown modally. In the case without GrfShowing it stays
    // unused, so Shown remains 0 and the Steps object isn't asked whether it is done.
    TModalSteps Steps{On<TDkGrafikF>([&](TDkGrafikF *F) {
      ++Shown;
      FormDisabled = !Form.isEnabled();
      F->SetModalResult(mrOk);
    })};
    TDkGrafikF *Heard = nullptr;
    // The form is freed before the preview returns, so the texts are copied here. Heard is kept
    // only for the comparison with null and must not be followed afterwards.
    R.OnAfterGrfForm = [&](TDkGrafikF *F) {
      Heard = F;
      Caption = F->Caption();
      for (int I = 0; I < F->GrfTable->FieldCount(); ++I)
        Titles += F->Grid->Columns().Items(I)->Title().Caption() + QLatin1Char('|');
      for (const auto &S : F->Chart->Seriler())
        Legend += S.Title + QLatin1Char('|');
      for (const TGrfGrup &G : F->Chart->Gruplar())
        Labels << G.Etiket;
    };
    // The columns are given as "Kişi", then "Ciro", but appear the other way round in all three
    // cases: Sort concerns the groups, while the series always follow their titles.
    R.Onizleme(QStringLiteral("İller"), atYok, nullptr,
               {{QStringLiteral("Kişi"), Form.Table->FieldByName(QStringLiteral("BLKODU")), 2, 32768},
                {QStringLiteral("Ciro"), Form.Table->FieldByName(QStringLiteral("TUTAR")), 1, 255}},
               QStringLiteral("İl"), Form.Table->FieldByName(QStringLiteral("SEHIR")));
    EXPECT_EQ(Shown, C.Showing ? 1 : 0);
    EXPECT_FALSE(FormDisabled);
    EXPECT_NE(Heard, nullptr);
    EXPECT_EQ(R.DkGrafikF(), nullptr);
    EXPECT_EQ(Caption, QStringLiteral("İller"));
    EXPECT_EQ(Titles, QStringLiteral("İl|Ciro|Kişi|"));
    EXPECT_EQ(Legend, QStringLiteral("Ciro|Kişi|"));
    EXPECT_EQ(Labels, C.Labels);
    // The wait indication is gone and the grid's form works again.
    EXPECT_TRUE(Form.isEnabled());
    EXPECT_EQ(Form.FindComponent(QStringLiteral("PanelFILTRE")), nullptr);
  }
}

// Embedded: no window is shown; the chart form, with its result, stands in the parent
// control and stays until the report goes (storing its options), or goes with the parent.
TEST(GrfRaporPreview, AnEmbeddedChartStandsInItsControlUntilTheReportGoes) {
  TDkGenelCmp Genel;
  TGuestF Form(nullptr);
  const QString Options = Genel.IniDizini() + QStringLiteral("TF_MisafirF_PanelGrafik.ini");
  // Removes a file left by an earlier run; otherwise its existence further down wouldn't prove
  // that this report stored its options.
  QFile::remove(Options);
  for (const bool ParentFirst : {false, true}) {
    SCOPED_TRACE(ParentFirst);
    auto *Panel = new TPanel(&Form);
    // The name matters: it forms the last part of the options file's name checked below.
    Panel->SetName(QStringLiteral("PanelGrafik"));
    Panel->SetParent(&Form);
    int Shown = 0;
    TModalSteps Never{On<TDkGrafikF>([&](TDkGrafikF *F) {
      ++Shown;
      F->SetModalResult(mrOk);
    })};
    // Starts as the panel itself, so the check that the two differ also fails if the handler is
    // never called.
    QWidget *ParentWhenHeard = Panel;
    // Held by pointer so that the test chooses when the report goes, before the panel or after it.
    auto R = std::make_unique<TDkGridGrfRapor>();
    R->SetComponent(&Genel, Form.Table, IniPath(), Form.Grid);
    // Notes the parent at the moment of the call: the handler runs while the form isn't in the
    // panel yet, and the form is placed there afterwards.
    R->OnAfterGrfForm = [&](TDkGrafikF *F) { ParentWhenHeard = F->parentWidget(); };
    R->Onizleme(QStringLiteral("İller"), atYok, Panel,
                {{QStringLiteral("Ciro"), Form.Table->FieldByName(QStringLiteral("TUTAR")), 1, 255}},
                QString(), Form.Table->FieldByName(QStringLiteral("SEHIR")));
    EXPECT_EQ(Shown, 0);
    ASSERT_NE(R->DkGrafikF(), nullptr);
    EXPECT_NE(ParentWhenHeard, Panel);
    EXPECT_EQ(R->DkGrafikF()->parentWidget(), Panel);
    EXPECT_TRUE(R->DkGrafikF()->ParentKontrol());
    EXPECT_EQ(R->DkGrafikF()->Chart->Gruplar().size(), 6);
    if (ParentFirst) {
      // Deleting the panel takes the embedded form with it. The report has to notice this and give
      // null from then on; otherwise its own end, next, would touch a form already freed.
      delete Panel;
      EXPECT_EQ(R->DkGrafikF(), nullptr);
      R.reset();
    } else {
      // In the other order the report frees the form itself and writes the options file. The panel
      // is still whole then and is deleted last.
      R.reset();
      EXPECT_TRUE(QFileInfo::exists(Options));
      delete Panel;
    }
  }
}

TEST(GrfRaporPreview, AGridWithoutRecordsGetsAMessageAndNoChart) {
  TDkGenelCmp Genel;
  TGuestF Form(nullptr);
  while (!Form.Table->IsEmpty())
    Form.Table->Delete();
  WriteIni(QStringLiteral("[]\r\nŞehirler=Şehirler=SEHIR,TUTAR=1=255,,[ANALIZGUN]=-1\r\n"));
  TDkGridGrfRapor R;
  R.SetComponent(&Genel, Form.Table, IniPath(), Form.Grid);
  R.IniFileYukle(QStringLiteral("Şehirler"));
  QString Message;
  bool Chart = false;
  TModalSteps Steps{OnMessageBox([&](TForm *W, const QString &AText) {
    Message = AText;
    W->SetModalResult(mrOk);
  })};
  // Closes a chart that should never appear, so that a wrong preview ends in a failed check
  // instead of a modal form waiting for input.
  TModalSteps Never{On<TDkGrafikF>([&](TDkGrafikF *F) {
    Chart = true;
    F->SetModalResult(mrOk);
  })};
  R.Onizleme(nullptr);
  EXPECT_TRUE(Steps.Done());
  EXPECT_EQ(Message, QStringLiteral("Listelenmiş kayıt bulunamadı."));
  EXPECT_FALSE(Chart);
}

TEST(GrfRaporPreview, ADateFieldIsShownByItsPeriod) {
  // The guests came on 1 to 6 January 2026, a Thursday to a Tuesday.
  struct TCase {
    int Analiz;
    QString Titles;
    QStringList Rows;
  };
  // By month all six amounts fall together, 10 + 20 + 30 + 40 + 50 + 60 = 210. By weekday Monday 5
  // January comes first with 50, and Wednesday, which has no guest, gets no empty group. The first
  // column is then titled "Gruplama" instead of the field's caption.
  const std::vector<TCase> Cases = {
      {atAylik, QStringLiteral("Tarih|Tutar|"), {QStringLiteral("2026-01:210")}},
      {atHaftaninGunu,
       QStringLiteral("Gruplama|Tutar|"),
       {QStringLiteral("Pazartesi:50"), QStringLiteral("Salı:60"), QStringLiteral("Perşembe:10"),
        QStringLiteral("Cuma:20"), QStringLiteral("Cumartesi:30"), QStringLiteral("Pazar:40")}},
  };
  TDkGenelCmp Genel;
  TGuestF Form(nullptr);
  for (const TCase &C : Cases) {
    SCOPED_TRACE(C.Analiz);
    // The period goes into the file as a number, so each round also passes through the loader
    // before the chart is built.
    WriteIni(QStringLiteral("[]\r\nGünler=Günler=TARIH,TUTAR=1=16711680,,[ANALIZGUN]=%1\r\n").arg(C.Analiz));
    TDkGridGrfRapor R;
    R.SetComponent(&Genel, Form.Table, IniPath(), Form.Grid);
    R.IniFileYukle(QStringLiteral("Günler"));
    QString Titles;
    QStringList Rows;
    TModalSteps Steps{On<TDkGrafikF>([&](TDkGrafikF *F) {
      for (int I = 0; I < F->GrfTable->FieldCount(); ++I)
        Titles += F->Grid->Columns().Items(I)->Title().Caption() + QLatin1Char('|');
      for (F->GrfTable->First(); !F->GrfTable->Eof(); F->GrfTable->Next())
        Rows << F->GrfTable->Fields()[0]->AsString() + QLatin1Char(':') + F->GrfTable->Fields()[1]->DisplayText();
      F->SetModalResult(mrOk);
    })};
    R.Onizleme(nullptr);
    EXPECT_TRUE(Steps.Done());
    EXPECT_EQ(Titles, C.Titles);
    EXPECT_EQ(Rows, C.Rows);
  }
}

TEST(GrfRaporDefinition, TheDesignFormsLineWithColumnOriginsLoads) {
  // The design form's line over a query with the alias R, and the same with the value
  // columns' operation and colour left out.
  WriteIni(QStringLiteral("[]\r\nGelir=Gelir=R.TARIH,R.TUTAR=1=255,,[ANALIZGUN]=2\r\n"
                          "Eksik=Eksik=R.TARIH,R.TUTAR,R.KISI=2,R.ADET==,,[ANALIZGUN]=2\r\n"));
  TDkGridGrfRapor R;
  R.SetComponent(nullptr, nullptr, IniPath(), nullptr);
  EXPECT_EQ(R.RaporlarList.ToStringList(), (QStringList{QStringLiteral("Gelir"), QStringLiteral("Eksik")}));
  R.IniFileYukle(QStringLiteral("Gelir"));
  // The prefix is kept as written; a name such as "R.TARIH" is matched to a field only when the
  // grouping needs it.
  EXPECT_EQ(R.GroupField.GrupFieldName, QStringLiteral("R.TARIH"));
  EXPECT_EQ(Items(R.VerilerList), QStringList{QStringLiteral("R.TUTAR=1=255")});
  EXPECT_EQ(R.AnalizTipi, atAylik);
  R.IniFileYukle(QStringLiteral("Eksik"));
  // "R.ADET==" has both signs but nothing after them, and gives the same defaults as "R.TUTAR"
  // with no sign at all.
  EXPECT_EQ(Items(R.VerilerList), (QStringList{QStringLiteral("R.TUTAR=1=255"), QStringLiteral("R.KISI=2=255"),
                                               QStringLiteral("R.ADET=1=255")}));
  EXPECT_EQ(R.AnalizTipi, atAylik);
}

TEST(GrfRaporDefinition, DeletingAReportKeepsEveryOtherKeyAsItWas) {
  WriteIni(QString::fromUtf8(DefinitionFile));
  // Reads the file anew on each call, so it compares what is on disk. The section stands before
  // the slash: "/Bosluklu=..." for the nameless one, "Baska/Doluluk=..." for the other, which
  // keeps equal keys apart.
  auto Keys = [] {
    TMemIniFile Ini(IniPath());
    QStringList L;
    for (const QString &Section : {QString(), QStringLiteral("Baska")}) {
      TStringList Lines;
      Ini.ReadSectionValues(Section, &Lines);
      for (int I = 0; I < Lines.Count(); ++I)
        L << Section + QLatin1Char('/') + Lines[I];
    }
    return L;
  };
  QStringList Expected = Keys();
  // Six keys in the nameless section, "Bos" with its blank value included, and one in Baska. The
  // second ASSERT makes sure that exactly one line was taken out of the expectation.
  ASSERT_EQ(Expected.size(), 7);
  Expected.removeIf([](const QString &L) { return L.startsWith(QStringLiteral("/Bosluklu=")); });
  ASSERT_EQ(Expected.size(), 6) << Expected.join(QLatin1Char('\n')).toStdString();
  TDkGridGrfRapor R;
  R.SetComponent(nullptr, nullptr, IniPath(), nullptr);
  R.RaporSil(QStringLiteral("Bosluklu"));
  EXPECT_EQ(Keys(), Expected);
  // A name the file lacks changes nothing.
  R.RaporSil(QStringLiteral("Yok"));
  EXPECT_EQ(Keys(), Expected);
}

TEST(GrfRaporPreview, TheSeriesComeInTheOrderOfTheirTitles) {
  // The counted amount is titled "Sayı" and the summed code "Adet", defined in that order.
  TDkGenelCmp Genel;
  TGuestF Form(nullptr);
  // Column 0 shows the code and column 3 the amount. The new captions reverse the order of the
  // definition, where the amount comes first.
  Form.Grid->Columns().Items(0)->Title().SetCaption(QStringLiteral("Adet"));
  Form.Grid->Columns().Items(3)->Title().SetCaption(QStringLiteral("Sayı"));
  WriteIni(QStringLiteral("[]\r\nSayilar=Sayilar=SEHIR,TUTAR=2=255,BLKODU=1=32768,,[ANALIZGUN]=-1\r\n"));
  TDkGridGrfRapor R;
  R.SetComponent(&Genel, Form.Table, IniPath(), Form.Grid);
  R.IniFileYukle(QStringLiteral("Sayilar"));
  QString Legend, GridTitles;
  QStringList Rows;
  QColor First, Second;
  TModalSteps Steps{On<TDkGrafikF>([&](TDkGrafikF *F) {
    for (const auto &S : F->Chart->Seriler())
      Legend += S.Title + QLatin1Char('|');
    for (int I = 0; I < F->GrfTable->FieldCount(); ++I)
      GridTitles += F->Grid->Columns().Items(I)->Title().Caption() + QLatin1Char('|');
    for (F->GrfTable->First(); !F->GrfTable->Eof(); F->GrfTable->Next())
      Rows << F->GrfTable->Fields()[0]->AsString() + QLatin1Char(':') + F->GrfTable->Fields()[1]->DisplayText() +
                  QLatin1Char(';') + F->GrfTable->Fields()[2]->DisplayText();
    const QImage Image = F->Chart->grab().toImage();
    // The first series is now the code with 32768, the second the amount with 255. Sorting the
    // titles without moving the colours and values along would swap these two.
    First = Image.pixelColor(F->Chart->BarRect(0, 0).center());
    Second = Image.pixelColor(F->Chart->BarRect(0, 1).center());
    F->SetModalResult(mrOk);
  })};
  R.Onizleme(nullptr);
  ASSERT_TRUE(Steps.Done());
  EXPECT_EQ(Legend, QStringLiteral("Adet|Sayı|"));
  EXPECT_EQ(GridTitles, QStringLiteral("Şehir|Adet|Sayı|"));
  // Each series keeps its values and its colour.
  EXPECT_EQ(Rows, (QStringList{QStringLiteral("Ankara:1;1"), QStringLiteral("Antalya:5;1"), QStringLiteral("Bursa:3;1"),
                               QStringLiteral("İSTANBUL:4;1"), QStringLiteral("istanbul:6;1"),
                               QStringLiteral("İzmir:2;1")}));
  EXPECT_EQ(First, QColor(0, 128, 0));
  EXPECT_EQ(Second, QColor(255, 0, 0));
}

TEST(GrfRaporPreview, ADataSetThatIsNoQueryIsGroupedInMemoryCountingNullsToo) {
  // Five rows on Monday 4 March 2024, two of them without an amount, and one on a Sunday.
  TADMemTable Table;
  Table.FieldDefs().Add(QStringLiteral("TARIH"), ftDateTime);
  Table.FieldDefs().Add(QStringLiteral("TUTAR"), ftFloat);
  Table.CreateDataSet();
  // The two empty QVariants are null amounts. With kind 2 they still count, so Monday gets 5, not
  // 3.
  for (const auto &[Day, Hour, Tutar] : {std::tuple{4, 8, QVariant(10.0)}, std::tuple{4, 9, QVariant()},
                                        std::tuple{4, 10, QVariant(20.0)}, std::tuple{4, 11, QVariant()},
                                        std::tuple{4, 12, QVariant(5.0)}, std::tuple{10, 12, QVariant(7.0)}})
    Table.AppendRecord({EncodeDate(2024, 3, Day) + EncodeTime(Hour, 0, 0, 0), Tutar});
  TDkGenelCmp Genel;
  WriteIni(QStringLiteral("[]\r\nGunler=Gunler=TARIH,TUTAR=2=255,,[ANALIZGUN]=7\r\n"));
  TDkGridGrfRapor R;
  // No grid is given: the preview must manage with the dataset alone.
  R.SetComponent(&Genel, &Table, IniPath(), nullptr);
  R.IniFileYukle(QStringLiteral("Gunler"));
  QStringList Shown;
  TModalSteps Steps{On<TDkGrafikF>([&](TDkGrafikF *F) {
    for (const TGrfGrup &G : F->Chart->Gruplar())
      Shown << G.Etiket + QLatin1Char(':') + QString::number(G.Degerler.value(0));
    F->SetModalResult(mrOk);
  })};
  R.Onizleme(nullptr);
  ASSERT_TRUE(Steps.Done());
  EXPECT_EQ(Shown, (QStringList{QStringLiteral("Pazartesi:5"), QStringLiteral("Pazar:1")}));
  // Monday is day 1, Sunday day 7.
  const QList<TGrfGrup> G = GrfGrupla(&Table, QStringLiteral("TARIH"), R.VerilerList, atHaftaninGunu, Genel);
  ASSERT_EQ(G.size(), 2);
  EXPECT_EQ(G[0].Sira.toInt(), 1);
  EXPECT_EQ(G[1].Sira.toInt(), 7);
}

TEST(GrfRaporPreview, AColumnsTitleIsTheCaptionOfTheFirstGridColumnShowingIt) {
  TDkGenelCmp Genel;
  TGuestF Form(nullptr);
  // A second column of the amount, a blank caption for the code, and the name's column
  // gone (its field keeps a display label of its own).
  Form.Grid->Columns().Add()->SetFieldName(QStringLiteral("TUTAR"));
  // The new column is the sixth, index 5, behind the five of the form. Its caption must lose to
  // that of the earlier column of the same field.
  Form.Grid->Columns().Items(5)->Title().SetCaption(QStringLiteral("İkinci"));
  Form.Grid->Columns().Items(0)->Title().SetCaption(QString());
  Form.Table->FieldByName(QStringLiteral("ADI"))->SetDisplayLabel(QStringLiteral("Misafir"));
  // Deleted last, since this shifts the columns after it and the indices used above would then
  // mean others.
  Form.Grid->Columns().Delete(1);
  TDkGridGrfRapor R;
  R.SetComponent(&Genel, Form.Table, IniPath(), Form.Grid);
  // A blank caption is returned as it is, not replaced by the field name. With no column left, ADI
  // falls back to the field name and not to its display label "Misafir".
  const std::vector<std::pair<QString, QString>> Cases = {
      {QStringLiteral("TUTAR"), QStringLiteral("Tutar")},
      {QStringLiteral("K.TUTAR"), QStringLiteral("Tutar")},
      {QStringLiteral("BLKODU"), QString()},
      {QStringLiteral("ADI"), QStringLiteral("ADI")},
  };
  for (const auto &[Name, Title] : Cases)
    EXPECT_EQ(R.AlanBaslik(Name), Title) << Name.toStdString();
  // Without a grid: the field name.
  TDkGridGrfRapor NoGrid;
  NoGrid.SetComponent(&Genel, Form.Table, IniPath(), nullptr);
  EXPECT_EQ(NoGrid.AlanBaslik(QStringLiteral("TUTAR")), QStringLiteral("TUTAR"));
}
