// The grid layout files: their names and fingerprint, the ".agr" text written,
// what loading applies (places, colours, defaults, the visibility list, the grid's own
// values), damaged and foreign files, the old binary layout's conversion, the design copy
// and the custom Enter order.
#include "dklib/controls/grid/DkGridFileU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"

#include "dklib/core/general/DkGenelU.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Forms.h"
#include "testing/TestHome.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// The form class the names are built from.
class TF_CariF : public TForm {
public:
  using TForm::TForm;
  // The layout file names begin with this text, so the expected names in the tests hold "TF_CariF"
  // literally.
  QString ClassName() const override { return QStringLiteral("TF_CariF"); }
};

// A file that cannot be opened gives an empty array, the same as an empty file. Tests that care
// about the difference ask QFileInfo::exists instead.
QByteArray ReadBytes(const QString &APath) {
  QFile F(APath);
  return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

// The helper returns void because ASSERT_TRUE needs that. A failed open leaves only this function,
// and the calling test runs on.
void WriteBytes(const QString &APath, const QByteArray &ABytes) {
  QFile F(APath);
  ASSERT_TRUE(F.open(QIODevice::WriteOnly));
  F.write(ABytes);
}

// An ".agr" file as a user's layout would hold it.
void WriteAgr(const QString &APath, const QString &AText) {
  WriteTextFile(APath, AText, TEncoding::UTF8);
}

// One record of the old binary layout.
struct TOldRecord {
  // The defaults are raw file values. The conversion test reads 0xFF000008 back as clWindowText,
  // 0xFF00000F as clBtnFace and 0x000000FF as clRed, so changing one here changes what is expected
  // there.
  QString TitleFontName = QStringLiteral("Arial");
  int TitleFontSize = 9;
  unsigned TitleFontStyle = 0;
  quint32 TitleFontColor = 0xFF000008;
  quint32 TitleColor = 0xFF00000F;
  QString TitleCaption;
  QString FontName = QStringLiteral("Tahoma");
  int FontSize = 8;
  quint32 FontColor = 0x000000FF;
  unsigned FontStyle = 0;
  quint32 Color = 0;
  qint32 Width = 64;
  bool Visible = true;
  QString FieldName;
  bool ReadOnly = false;
  int ButtonStyle = 0;

  QByteArray Bytes() const {
    // A record is 492 bytes whatever it holds: the last field begins at 238 and takes 254. Bytes
    // that no field covers, such as 51 and 55, stay zero.
    QByteArray B(492, '\0');
    // A text is stored as one length byte and then at most 50 bytes of Windows-1254, where each
    // letter takes one byte. The slot is therefore 51 bytes: the title caption at 64 ends at 114
    // and the font name starts at 115.
    auto Str = [&](int AAt, const QString &S) {
      const QByteArray A = StringToCp1254(S).left(50);
      B[AAt] = char(A.size());
      std::memcpy(B.data() + AAt + 1, A.constData(), size_t(A.size()));
    };
    // Low byte first, so a size of 9 is stored as 09 00.
    auto U16 = [&](int AAt, int V) {
      B[AAt] = char(V & 0xFF);
      B[AAt + 1] = char((V >> 8) & 0xFF);
    };
    // Low byte first here too: a width of 140 becomes 8C 00 00 00.
    auto U32 = [&](int AAt, quint32 V) {
      for (int I = 0; I < 4; ++I)
        B[AAt + I] = char((V >> (8 * I)) & 0xFF);
    };
    // The offsets are the file format itself and must not be moved together to close the gaps. The
    // numbers start at even or four-byte places, which is why 52 follows a text that ends at 50.
    Str(0, TitleFontName);
    U16(52, TitleFontSize);
    B[54] = char(TitleFontStyle);
    U32(56, TitleFontColor);
    U32(60, TitleColor);
    Str(64, TitleCaption);
    Str(115, FontName);
    U16(166, FontSize);
    U32(168, FontColor);
    B[172] = char(FontStyle);
    U32(176, Color);
    U32(180, quint32(Width));
    B[184] = Visible ? 1 : 0;
    Str(185, FieldName);
    B[236] = ReadOnly ? 1 : 0;
    B[237] = char(ButtonStyle);
    std::memset(B.data() + 238, 'x', 254); // the pick list area is not read
    return B;
  }
};

class GridLayout : public ::testing::Test {
protected:
  void SetUp() override {
    Genel.LoginUserName = QStringLiteral("AHMET");
    Form.reset(CreateForm<TF_CariF>(nullptr));
    Grid = NewGrid(QStringLiteral("DBGrid1"), {"KOD", "ADI", "ŞEHİR"});
    // The folder comes with its closing separator; the tests append file names to it directly.
    Dir = Genel.GridDizini();
  }
  // The fields are added in the order given, so their position in the list is the column's
  // starting index. The form owns the grid, and the pointer must not be used after the form is
  // gone.
  TDBGrid *NewGrid(const QString &AName, std::initializer_list<const char *> AFields) {
    auto *G = new TDBGrid(Form.get());
    G->SetName(AName);
    for (const char *F : AFields)
      G->Columns().Add()->SetFieldName(QString::fromUtf8(F));
    return G;
  }
  // Lists the field names by current column place. Hidden columns are listed as well, so hiding
  // one never changes the result.
  QStringList Order(TDBGrid *G = nullptr) const {
    G = G ? G : Grid;
    QStringList R;
    for (int I = 0; I < G->Columns().Count(); ++I)
      R << G->Columns().Items(I)->FieldName();
    return R;
  }
  // Finds the column by field and not by place, so it still gives the right one after a move. The
  // tests use the result unchecked; the field has to exist.
  TColumn *Col(const char *AField, TDBGrid *G = nullptr) const {
    return (G ? G : Grid)->Columns().ColumnByFieldName(QString::fromUtf8(AField));
  }
  // Reads Suffix at the moment of the call. A test that changes Suffix must do so before asking
  // for a name, and a name asked for earlier keeps the old suffix.
  QString Name(const QString &AMiddle, const QString &AEnd, TDBGrid *G = nullptr) const {
    return DkGridFile::LayoutFileName(&Genel, G ? *G : *Grid, Suffix, AMiddle, AEnd);
  }
  QString User(TDBGrid *G = nullptr) const { return Name(QString(), QStringLiteral(".ini"), G); }
  QString Orj() const { return Name(QString(), QStringLiteral("_o.ini")); }
  void Save(const QString &AFileName, TDBGrid *G = nullptr) { DkGridFile::Save(G ? *G : *Grid, AFileName); }
  // The same Visible list is handed to each load, so a test can see whether a load replaced,
  // emptied or kept what the previous one left in it.
  void Load(const QString &AFileName, TDBGrid *G = nullptr) { DkGridFile::Load(G ? *G : *Grid, AFileName, &Visible); }

  TDkGenelCmp Genel;
  std::unique_ptr<TF_CariF> Form;
  TDBGrid *Grid = nullptr;
  QString Dir;
  QString Suffix;
  TStringList Visible;
};

} // namespace


TEST_F(GridLayout, NamesAndFingerprint) {
  EXPECT_TRUE(DkGridFile::LayoutFileName(nullptr, *Grid, QString(), QString(), QStringLiteral(".ini")).isEmpty())
      << "no names without the general component";
  // The names are joined without a separator. \xDE and \xDD are Ş and İ in Windows-1254. The
  // literal is split after \xDE because a hex escape takes every hex digit that follows, and the
  // "E" of "EH" would become part of it.
  const QString Md5 = QString::fromLatin1(
      QCryptographicHash::hash(QByteArray("KODADI\xDE" "EH\xDDR"), QCryptographicHash::Md5).toHex().toUpper());
  EXPECT_EQ(DkGridFile::ColumnsMD5(*Grid), Md5) << "over the ANSI bytes of the joined names";
  // The suffix goes right after the grid's name and before the ending, as in "DBGrid1" + "Alt" +
  // "_o.ini". The fingerprint goes before the grid's name.
  struct TCase {
    QString Suffix, User, Orj, Md5Name, TabOrder;
  } Cases[] = {
      {QString(), "TF_CariF_DBGrid1.ini", "TF_CariF_DBGrid1_o.ini", "TF_CariF_" + Md5 + "_DBGrid1.ini",
       "TF_CariF_DBGrid1_TabOrder.ini"},
      {QStringLiteral("Alt"), "TF_CariF_DBGrid1Alt.ini", "TF_CariF_DBGrid1Alt_o.ini",
       "TF_CariF_" + Md5 + "_DBGrid1Alt.ini", "TF_CariF_DBGrid1Alt_TabOrder.ini"},
  };
  for (const TCase &C : Cases) {
    Suffix = C.Suffix;
    EXPECT_EQ(User(), Dir + C.User);
    EXPECT_EQ(Orj(), Dir + C.Orj);
    EXPECT_EQ(Name(Md5 + QLatin1Char('_'), QStringLiteral(".ini")), Dir + C.Md5Name);
    EXPECT_EQ(Name(QString(), QStringLiteral("_TabOrder.ini")), Dir + C.TabOrder);
  }
  // Hidden columns count; another order or another column is another fingerprint.
  Col("ADI")->SetVisible(false);
  EXPECT_EQ(DkGridFile::ColumnsMD5(*Grid), Md5);
  // Now ADI, KOD, ŞEHİR. Moving ADI back to 1 below must give the first fingerprint again, so it
  // depends on the present order and not on the moves made.
  Col("ADI")->SetIndex(0);
  EXPECT_NE(DkGridFile::ColumnsMD5(*Grid), Md5);
  Col("ADI")->SetIndex(1);
  EXPECT_EQ(DkGridFile::ColumnsMD5(*Grid), Md5);
  Grid->Columns().Add()->SetFieldName(QStringLiteral("TEL"));
  EXPECT_NE(DkGridFile::ColumnsMD5(*Grid), Md5);
}

TEST_F(GridLayout, SaveWritesASectionPerColumnThenTheGrid) {
  Grid->Columns().Add(); // no field: not written
  // A default font is assigned explicitly; in the expected text it appears as MS Sans Serif, size
  // 8, clWindowText and four styles at 0.
  TFont D;
  for (const char *F : {"KOD", "ŞEHİR"})
    Col(F)->SetFont(D);
  Col("KOD")->SetWidth(40);
  Col("ADI")->SetWidth(120);
  // This colour has no name, so it is written as the number $00FFE9D2, while clRed and clWindow
  // are written by name.
  Col("ADI")->SetColor(0x00FFE9D2);
  TFont F;
  F.Name = QStringLiteral("Tahoma");
  F.Size = 10;
  // Two of the four styles are set, so each FONT_ key shows its own flag: bold and strikeout 1,
  // italic and underline 0.
  F.Style = fsBold | fsStrikeOut;
  F.Color = clRed;
  Col("ADI")->SetFont(F);
  Col("ŞEHİR")->SetWidth(80);
  Col("ŞEHİR")->SetVisible(false);
  Grid->SetFixedCols(1);
  Grid->SetRowsHeight(21);
  const QString Path = Testing::Home() + QStringLiteral("a.agr");
  // A section of a column the grid no longer has stays in the file.
  WriteAgr(Path, QStringLiteral("[ESKI]\r\nINDEX=4\r\n"));
  // The file already exists here. Saving adds its sections behind the old one, which is why the
  // old text is expected in front.
  Save(Path);
  const QByteArray Bytes = ReadBytes(Path);
  // The file starts with the three-byte UTF-8 mark; mid(3) below cuts it off before the text is
  // compared.
  ASSERT_TRUE(Bytes.startsWith("\xEF\xBB\xBF"));
  const QString Old = QStringLiteral("[ESKI]\r\nINDEX=4\r\n");
  const QString Expected = QStringLiteral(
      "[KOD]\r\nINDEX=0\r\nCOLOR=clWindow\r\nVISIBLE=1\r\nWIDTH=40\r\nFONT_NAME=MS Sans Serif\r\n"
      "FONT_COLOR=clWindowText\r\nFONT_SIZE=8\r\nFONT_BOLD=0\r\nFONT_ITALIC=0\r\nFONT_UNDERLINE=0\r\n"
      "FONT_STRIKEOUT=0\r\n"
      "[ADI]\r\nINDEX=1\r\nCOLOR=$00FFE9D2\r\nVISIBLE=1\r\nWIDTH=120\r\nFONT_NAME=Tahoma\r\n"
      "FONT_COLOR=clRed\r\nFONT_SIZE=10\r\nFONT_BOLD=1\r\nFONT_ITALIC=0\r\nFONT_UNDERLINE=0\r\n"
      "FONT_STRIKEOUT=1\r\n"
      "[ŞEHİR]\r\nINDEX=2\r\nCOLOR=clWindow\r\nVISIBLE=0\r\nWIDTH=80\r\nFONT_NAME=MS Sans Serif\r\n"
      "FONT_COLOR=clWindowText\r\nFONT_SIZE=8\r\nFONT_BOLD=0\r\nFONT_ITALIC=0\r\nFONT_UNDERLINE=0\r\n"
      "FONT_STRIKEOUT=0\r\n"
      "[SELFGRID]\r\nFIXEDCOLS=1\r\nROWSHEIGHT=21\r\n");
  EXPECT_EQ(QString::fromUtf8(Bytes.mid(3)), Old + Expected);

  // Saving under an ".ini" name deletes that file and writes the ".agr" beside it.
  const QString Ini = Testing::Home() + QStringLiteral("b.ini");
  // The content does not matter, only that a file of that name exists before the save.
  WriteBytes(Ini, "old");
  Save(Ini);
  EXPECT_FALSE(QFileInfo::exists(Ini));
  EXPECT_EQ(QString::fromUtf8(ReadBytes(Testing::Home() + QStringLiteral("b.agr")).mid(3)), Expected);
  // A folder that is not there: nothing written, nothing raised.
  Save(Testing::Home() + QStringLiteral("yok/c.agr"));
  EXPECT_FALSE(QFileInfo::exists(Testing::Home() + QStringLiteral("yok/c.agr")));
}

TEST_F(GridLayout, LoadAppliesPlacesColoursFontsAndTheGridsValues) {
  const QString Path = Testing::Home() + QStringLiteral("u.agr");
  // The sections are worked through in file order. ŞEHİR goes to 0, giving ŞEHİR, KOD, ADI. [YOK]
  // and [kod] are passed over but still count as positions 1 and 2, so ADI without an INDEX gets
  // position 3, which is cut to the last place, 2.
  WriteAgr(Path, QStringLiteral("[ŞEHİR]\r\nINDEX=0\r\nCOLOR=clBlack\r\nWIDTH=90\r\nFONT_NAME=Arial\r\n"
                                "FONT_COLOR=clBlue\r\nFONT_SIZE=11\r\nFONT_BOLD=1\r\nFONT_ITALIC=1\r\n"
                                "FONT_UNDERLINE=1\r\nFONT_STRIKEOUT=2\r\n"
                                "[YOK]\r\nINDEX=0\r\n"
                                "[kod]\r\nINDEX=2\r\nVISIBLE=0\r\n"
                                "[ADI]\r\nCOLOR=$00000000\r\nVISIBLE=0\r\n"
                                "[SELFGRID]\r\nFIXEDCOLS=2\r\nROWSHEIGHT=25\r\n"));
  // Set before loading because the ADI section has no WIDTH; the value must survive.
  Col("ADI")->SetWidth(77);
  Load(Path);
  // ŞEHİR to the front; ADI (no INDEX, fourth section) to the last place; the unknown
  // section and the one whose name differs in letter case are skipped.
  EXPECT_EQ(Order(), (QStringList{QStringLiteral("ŞEHİR"), QStringLiteral("KOD"), QStringLiteral("ADI")}));
  // The skipped [kod] section said VISIBLE=0, so a match that ignored letter case would have
  // hidden the column.
  EXPECT_TRUE(Col("KOD")->Visible());
  EXPECT_EQ(Col("ŞEHİR")->Color(), clWindow) << "black stands for the window colour";
  EXPECT_EQ(Col("ADI")->Color(), clWindow);
  EXPECT_EQ(Col("ŞEHİR")->Width(), 90);
  const TFont F = Col("ŞEHİR")->Font();
  EXPECT_EQ(F.Name, QStringLiteral("Arial"));
  EXPECT_EQ(F.Color, clBlue);
  EXPECT_EQ(F.Size, 11);
  EXPECT_EQ(F.Style, TFontStyles(fsBold | fsItalic | fsUnderline)) << "only 1 sets a style";
  // Missing keys: visible, the current width, the default font.
  EXPECT_TRUE(Col("ŞEHİR")->Visible());
  EXPECT_FALSE(Col("ADI")->Visible());
  EXPECT_EQ(Col("ADI")->Width(), 77);
  const TFont D = Col("ADI")->Font();
  EXPECT_EQ(D.Name, QStringLiteral("MS Sans Serif"));
  EXPECT_EQ(D.Size, 8);
  EXPECT_EQ(D.Color, clWindow);
  EXPECT_EQ(D.Style, 0u);
  EXPECT_EQ(Grid->FixedCols(), 2);
  EXPECT_EQ(Grid->RowsHeight(), 25);
  // A height of 25 from the file differs from the grid's own, so it is applied and automatic row
  // sizing goes off.
  EXPECT_FALSE(Grid->AutoSizeRows());
  // The columns the user's file names, seen or not.
  EXPECT_EQ(Visible.ToStringList(), (QStringList{QStringLiteral("ŞEHİR=1"), QStringLiteral("ADI=0")}));
}

TEST_F(GridLayout, IndexBeyondTheLastColumnMovesToTheLastPlace) {
  // Adds F3 to F9 to the three columns of the fixture, so the valid places are 0 to 9.
  for (int I = 3; I < 10; ++I)
    Grid->Columns().Add()->SetFieldName(QStringLiteral("F%1").arg(I));
  ASSERT_EQ(Grid->Columns().Count(), 10);
  // Places are cut to the valid range: 99 becomes 9 and -3 becomes 0, and text that is not a
  // number counts as 0. The grid is not rebuilt between the cases, so KOD goes from 0 to 9, stays,
  // then moves to 4 and back to 0.
  struct TCase {
    const char *Index;
    int Place;
  } Cases[] = {{"99", 9}, {"9", 9}, {"4", 4}, {"-3", 0}, {"x", 0}};
  const QString Path = Testing::Home() + QStringLiteral("i.agr");
  for (const TCase &C : Cases) {
    SCOPED_TRACE(C.Index);
    WriteAgr(Path, QStringLiteral("[KOD]\r\nINDEX=%1\r\n").arg(QString::fromLatin1(C.Index)));
    Load(Path);
    EXPECT_EQ(Col("KOD")->Index(), C.Place);
    EXPECT_EQ(Grid->Columns().Count(), 10);
  }
}

TEST_F(GridLayout, RowHeightAndFixedColumnsStayWithoutTheGridsValues) {
  // The starting values that each of the three files must leave alone. They have no grid section,
  // a height of 0, and a height equal to the present one; none of these may switch automatic row
  // sizing off.
  Grid->SetRowsHeight(17);
  Grid->SetFixedCols(1);
  const QString Path = Testing::Home() + QStringLiteral("r.agr");
  for (const char *Text : {"[KOD]\r\nWIDTH=50\r\n", "[SELFGRID]\r\nFIXEDCOLS=1\r\nROWSHEIGHT=0\r\n",
                           "[SELFGRID]\r\nFIXEDCOLS=1\r\nROWSHEIGHT=17\r\n"}) {
    SCOPED_TRACE(Text);
    WriteAgr(Path, QString::fromLatin1(Text));
    Load(Path);
    EXPECT_EQ(Grid->RowsHeight(), 17);
    EXPECT_TRUE(Grid->AutoSizeRows());
    EXPECT_EQ(Grid->FixedCols(), 1);
  }
  // A grid section without FIXEDCOLS means none.
  WriteAgr(Path, QStringLiteral("[SELFGRID]\r\n"));
  Load(Path);
  // The value 1 from before is replaced by 0. Leaving the whole section out keeps it, leaving only
  // the key out does not.
  EXPECT_EQ(Grid->FixedCols(), 0);
}

TEST_F(GridLayout, ADamagedFileLeavesTheColumnsAsFarAsItGot) {
  const QString Path = Testing::Home() + QStringLiteral("d.agr");
  // ADI is read completely: it moves to the front and gets width 99. KOD stops at its COLOR,
  // before WIDTH=55 is reached. ŞEHİR comes after the stop, so its INDEX=0 is never applied and it
  // stays last.
  WriteAgr(Path, QStringLiteral("[ADI]\r\nINDEX=0\r\nWIDTH=99\r\n[KOD]\r\nCOLOR=kırmızı\r\nWIDTH=55\r\n"
                                "[ŞEHİR]\r\nINDEX=0\r\n"));
  // Taken before loading, since the width KOD must keep is the grid's default and not a number set
  // by this test.
  const int KodWidth = Col("KOD")->Width();
  Load(Path);
  EXPECT_EQ(Order(), (QStringList{QStringLiteral("ADI"), QStringLiteral("KOD"), QStringLiteral("ŞEHİR")}));
  EXPECT_EQ(Col("ADI")->Width(), 99);
  EXPECT_EQ(Col("KOD")->Width(), KodWidth) << "stopped at the colour it could not read";
  // The update block has to be closed even when loading breaks off halfway, otherwise the grid
  // would stay in its updating state.
  EXPECT_FALSE(Grid->Columns().Updating());
  // A missing file changes nothing (and empties the visibility list).
  Visible.Add(QStringLiteral("X=1"));
  Load(Testing::Home() + QStringLiteral("yok.agr"));
  EXPECT_EQ(Order(), (QStringList{QStringLiteral("ADI"), QStringLiteral("KOD"), QStringLiteral("ŞEHİR")}));
  EXPECT_EQ(Visible.Count(), 0);
}

TEST_F(GridLayout, TheUsersFileAndTheDesignCopyGiveTheirLayoutsBack) {
  // The design copy has to be saved before the columns are changed; it is the state the later load
  // goes back to.
  Save(Orj());
  Col("ŞEHİR")->SetIndex(0);
  Col("KOD")->SetVisible(false);
  Col("ADI")->SetWidth(150);
  TFont F = Col("ADI")->Font();
  F.Style = fsItalic;
  Col("ADI")->SetFont(F);
  // The name ends in ".ini", but the text is written to the ".agr" beside it. Loading by the same
  // ".ini" name finds it there.
  Save(User());
  EXPECT_TRUE(QFileInfo::exists(Dir + QStringLiteral("TF_CariF_DBGrid1.agr")));
  const QStringList User0 = {QStringLiteral("ŞEHİR=1"), QStringLiteral("KOD=0"), QStringLiteral("ADI=1")};
  Load(User());
  EXPECT_EQ(Visible.ToStringList(), User0);
  // The design copy puts the columns back and keeps the visibility list.
  Load(Orj());
  EXPECT_EQ(Order(), (QStringList{QStringLiteral("KOD"), QStringLiteral("ADI"), QStringLiteral("ŞEHİR")}));
  EXPECT_TRUE(Col("KOD")->Visible());
  // In the design copy KOD is visible. If that load had filled the list, it would say KOD=1 and
  // the columns would be in design order.
  EXPECT_EQ(Visible.ToStringList(), User0);
  Load(User());
  EXPECT_EQ(Order(), (QStringList{QStringLiteral("ŞEHİR"), QStringLiteral("KOD"), QStringLiteral("ADI")}));
  EXPECT_FALSE(Col("KOD")->Visible());
  EXPECT_EQ(Col("ADI")->Width(), 150);
  EXPECT_EQ(Col("ADI")->Font().Style, TFontStyles(fsItalic));
}

TEST_F(GridLayout, TwoGridsOfOneFormClassWithDifferentSuffixesKeepTheirOwnFiles) {
  // A second form of the same class with a grid of the same name.
  std::unique_ptr<TF_CariF> Other(CreateForm<TF_CariF>(nullptr));
  // Form class and grid name are the same as in the fixture, so without a suffix both grids would
  // get one and the same file name.
  auto *G2 = new TDBGrid(Other.get());
  G2->SetName(QStringLiteral("DBGrid1"));
  for (const char *F : {"KOD", "ADI", "ŞEHİR"})
    G2->Columns().Add()->SetFieldName(QString::fromUtf8(F));
  // Each name is built while its suffix is set and then kept, because a later call would use
  // whatever suffix is current.
  Suffix = QStringLiteral("A");
  const QString A = User();
  Suffix = QStringLiteral("B");
  const QString B = User(G2);
  ASSERT_NE(A, B);
  Col("ADI")->SetIndex(0);
  Save(A);
  Col("ŞEHİR", G2)->SetIndex(0);
  Save(B, G2);
  // Both grids are moved away from what was saved, to KOD, ADI, ŞEHİR and KOD, ŞEHİR, ADI. Only
  // the files can bring the two expected orders back.
  Col("KOD")->SetIndex(0);
  Col("KOD", G2)->SetIndex(0);
  Load(A);
  Load(B, G2);
  EXPECT_EQ(Order(), (QStringList{QStringLiteral("ADI"), QStringLiteral("KOD"), QStringLiteral("ŞEHİR")}));
  EXPECT_EQ(Order(G2), (QStringList{QStringLiteral("ŞEHİR"), QStringLiteral("KOD"), QStringLiteral("ADI")}));
}

TEST_F(GridLayout, TheOldBinaryLayoutIsConvertedOnceAndDeleted) {
  // The old binary layout lies under the ".ini" name itself, and the converted text goes to the
  // ".agr" of the same name.
  const QString Ini = User();
  TOldRecord A, B, C;
  A.FieldName = QStringLiteral("ADI");
  A.TitleCaption = QStringLiteral("Adı Soyadı");
  A.TitleFontStyle = fsBold;
  A.FontStyle = fsItalic | fsUnderline;
  A.Width = 140;
  A.Color = 0x00C0FFFF;
  A.ReadOnly = true;
  // The three records cover the three stored button styles: 1 is read as cbsEllipsis, 2 as
  // cbsNone, and the default 0 as cbsAuto.
  A.ButtonStyle = 1;
  B.FieldName = QStringLiteral("KOD");
  B.Visible = false;
  B.Color = 0; // black: the window colour
  B.ButtonStyle = 2;
  C.FieldName = QStringLiteral("ŞEHİR");
  C.TitleFontName = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZ"); // 52: cut to 50
  // Three records of 492 bytes for a grid of three columns. The counts must agree, or the layout
  // is not applied.
  WriteBytes(Ini, A.Bytes() + B.Bytes() + C.Bytes());
  Load(Ini);
  EXPECT_FALSE(QFileInfo::exists(Ini));
  EXPECT_TRUE(QFileInfo::exists(ChangeFileExt(Ini, QStringLiteral(".agr"))));
  // Record i went to column i, field name included.
  EXPECT_EQ(Order(), (QStringList{QStringLiteral("ADI"), QStringLiteral("KOD"), QStringLiteral("ŞEHİR")}));
  // Looked up only after loading. Column 0 was KOD and now carries the field ADI, so a pointer
  // fetched earlier by the name ADI would now point to the column that became KOD.
  TColumn *Adi = Col("ADI");
  EXPECT_EQ(Adi->Title().Caption(), QStringLiteral("Adı Soyadı"));
  EXPECT_EQ(Adi->Title().Font().Name, QStringLiteral("Arial"));
  EXPECT_EQ(Adi->Title().Font().Size, 9);
  EXPECT_EQ(Adi->Title().Font().Style, TFontStyles(fsBold));
  EXPECT_EQ(Adi->Title().Font().Color, clWindowText);
  EXPECT_EQ(Adi->Title().Color(), clBtnFace);
  EXPECT_EQ(Adi->Font().Name, QStringLiteral("Tahoma"));
  EXPECT_EQ(Adi->Font().Style, TFontStyles(fsItalic | fsUnderline));
  EXPECT_EQ(Adi->Font().Color, clRed);
  EXPECT_EQ(Adi->Color(), TColor(0x00C0FFFF));
  EXPECT_EQ(Adi->Width(), 140);
  EXPECT_TRUE(Adi->ReadOnly());
  EXPECT_EQ(Adi->ButtonStyle(), cbsEllipsis);
  EXPECT_EQ(Col("KOD")->Color(), clWindow);
  EXPECT_FALSE(Col("KOD")->Visible());
  EXPECT_EQ(Col("KOD")->ButtonStyle(), cbsNone);
  EXPECT_EQ(Col("ŞEHİR")->ButtonStyle(), cbsAuto);
  EXPECT_EQ(Col("ŞEHİR")->Title().Font().Name, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWX"));
  EXPECT_EQ(Visible.ToStringList(), (QStringList{QStringLiteral("ADI=1"), QStringLiteral("KOD=0"), QStringLiteral("ŞEHİR=1")}));
  // The ".agr" now holds what the records said.
  Adi->SetWidth(10);
  Load(User());
  EXPECT_EQ(Col("ADI")->Width(), 140);
}

TEST_F(GridLayout, AnOldBinaryLayoutOfAnotherColumnSetIsDeletedUnapplied) {
  const QString Ini = User();
  TOldRecord A;
  A.FieldName = QStringLiteral("ADI");
  A.Width = 300;
  // One record too few and one too many: 492 and 1968 bytes, where three columns need 1476.
  for (int Records : {1, 4}) {
    SCOPED_TRACE(Records);
    QByteArray Data;
    for (int I = 0; I < Records; ++I)
      Data += A.Bytes();
    WriteBytes(Ini, Data);
    Load(Ini);
    EXPECT_FALSE(QFileInfo::exists(Ini));
    EXPECT_EQ(Order(), (QStringList{QStringLiteral("KOD"), QStringLiteral("ADI"), QStringLiteral("ŞEHİR")}));
    // The records name ADI with width 300, a field this grid does have. A matching name is not
    // enough when the number of records is wrong.
    EXPECT_NE(Col("ADI")->Width(), 300);
    // The current columns were written as the ".agr".
    EXPECT_TRUE(QString::fromUtf8(ReadBytes(ChangeFileExt(Ini, QStringLiteral(".agr"))))
                    .contains(QStringLiteral("[ŞEHİR]\r\nINDEX=2\r\n")));
  }
}

TEST_F(GridLayout, TheCustomEnterOrderFile) {
  const QString Path = Dir + QStringLiteral("TF_CariF_DBGrid1_TabOrder.ini");
  // The order is on only when the first line is "1"; "0" and other text mean off. The names after
  // it are read in either case, and an empty or missing file gives no names.
  struct TCase {
    const char *Text; // nullptr: no file
    bool On;
    QStringList Order;
  } Cases[] = {
      {"1\r\nŞEHİR\r\nKOD\r\n", true, {QStringLiteral("ŞEHİR"), QStringLiteral("KOD")}},
      {"0\r\nŞEHİR\r\nKOD\r\n", false, {QStringLiteral("ŞEHİR"), QStringLiteral("KOD")}},
      {"evet\r\nKOD\r\n", false, {QStringLiteral("KOD")}},
      {"", false, {}},
      {nullptr, false, {}},
  };
  TStringList Order;
  // A leftover entry, which the first load has to clear. The list is shared by all cases, so later
  // ones start with the names of the case before.
  Order.Add(QStringLiteral("eski"));
  for (const TCase &C : Cases) {
    SCOPED_TRACE(C.Text ? C.Text : "(none)");
    // Removed for every case, so that the one without a file does not find the text of the case
    // before it.
    QFile::remove(Path);
    if (C.Text)
      WriteTextFile(Path, QString::fromUtf8(C.Text), TEncoding::UTF8);
    EXPECT_EQ(DkGridFile::LoadTabOrder(Path, Order), C.On);
    EXPECT_EQ(Order.ToStringList(), C.Order);
  }
}

// --- The grid's own operations over these files.

namespace {

// Here the grid does the file work itself. SetUp does not give it the general component, because
// that call already reads the files; each test first lays out the files it needs and then calls
// SetDkGenel1.
class GridLayoutOps : public ::testing::Test {
protected:
  void SetUp() override {
    Genel.LoginUserName = QStringLiteral("AHMET");
    Form.reset(CreateForm<TF_CariF>(nullptr));
    Grid = new TDKRXDBGrid(Form.get());
    Grid->SetName(QStringLiteral("DBGrid1"));
    for (const char *F : {"KOD", "ADI", "ŞEHİR"})
      Grid->Columns().Add()->SetFieldName(QString::fromUtf8(F));
    // Attached before the general component is set, so the very first loading is counted as well.
    Grid->OnCustomize = [this](TObject *Sender) {
      EXPECT_EQ(Sender, Grid);
      ++Customized;
    };
    Dir = Genel.GridDizini();
  }
  QStringList Order() const {
    QStringList R;
    for (int I = 0; I < Grid->Columns().Count(); ++I)
      R << Grid->Columns().Items(I)->FieldName();
    return R;
  }
  TColumn *Col(const char *AField) const { return Grid->Columns().ColumnByFieldName(QString::fromUtf8(AField)); }
  // Members are destroyed in reverse order. Genel stands before Form, so it outlives the form and
  // the grid that was given its address.
  TDkGenelCmp Genel;
  std::unique_ptr<TF_CariF> Form;
  TDKRXDBGrid *Grid = nullptr;
  QString Dir;
  int Customized = 0;
};

} // namespace

TEST_F(GridLayoutOps, PreparingWritesTheDesignCopyAndAppliesTheUsersLayout) {
  EXPECT_TRUE(Grid->GetIniFileNameUser().isEmpty()) << "no names before the form is prepared";
  // The user's file from an earlier run names a column the form has no more.
  WriteAgr(Dir + QStringLiteral("TF_CariF_DBGrid1.agr"),
           QStringLiteral("[TEL]\r\nINDEX=0\r\n[ADI]\r\nINDEX=0\r\nWIDTH=200\r\n"));
  // This one call sets off the whole chain: the design copy is written, the user's layout is
  // applied over it and OnCustomize fires once. The user's file must therefore be on disk already.
  Grid->SetDkGenel1(&Genel);
  EXPECT_EQ(Grid->GetIniFileNameUser(), Dir + QStringLiteral("TF_CariF_DBGrid1.ini"));
  EXPECT_EQ(Grid->GetIniFileNameOrj(), Dir + QStringLiteral("TF_CariF_DBGrid1_o.ini"));
  EXPECT_EQ(Grid->GetIniFileNameMD5(), Dir + QStringLiteral("TF_CariF_") + Grid->GetColumnsMD5() +
                                           QStringLiteral("_DBGrid1.ini"));
  EXPECT_EQ(Customized, 1);
  EXPECT_EQ(Order(), (QStringList{QStringLiteral("ADI"), QStringLiteral("KOD"), QStringLiteral("ŞEHİR")}));
  EXPECT_EQ(Col("ADI")->Width(), 200);
  // The [TEL] section leaves no entry, since the grid has no such column.
  EXPECT_EQ(Grid->UserColVisibleList().ToStringList(), (QStringList{QStringLiteral("ADI=1")}));
  // The design copy has the columns as the form made them.
  const QString Orj = QString::fromUtf8(ReadBytes(Dir + QStringLiteral("TF_CariF_DBGrid1_o.agr")).mid(3));
  // KOD still has index 0 although ADI is first on the screen now, so the copy was written before
  // the user's layout moved the columns.
  EXPECT_TRUE(Orj.startsWith(QStringLiteral("[KOD]\r\nINDEX=0\r\n"))) << Orj.toStdString();
  EXPECT_TRUE(Orj.contains(QStringLiteral("[ADI]\r\nINDEX=1\r\n")));

  // A new suffix: the design layout comes back first, then the files of the new suffix.
  WriteAgr(Dir + QStringLiteral("TF_CariF_DBGrid1Alt.agr"), QStringLiteral("[ŞEHİR]\r\nINDEX=0\r\n"));
  // The order shows that the design layout came back in between. From KOD, ADI, ŞEHİR, moving
  // ŞEHİR to the front gives ŞEHİR, KOD, ADI; from the user's order it would have given ŞEHİR,
  // ADI, KOD.
  Grid->SetDK_IniEkParam(QStringLiteral("Alt"));
  EXPECT_EQ(Order(), (QStringList{QStringLiteral("ŞEHİR"), QStringLiteral("KOD"), QStringLiteral("ADI")}));
  // KOD was never resized, so its width stands for the design width that ADI had before it was set
  // to 200.
  EXPECT_EQ(Col("ADI")->Width(), Col("KOD")->Width()) << "the design width is back";
  EXPECT_EQ(Customized, 2);
  EXPECT_TRUE(QFileInfo::exists(Dir + QStringLiteral("TF_CariF_DBGrid1Alt_o.agr")));
  Grid->SetDK_IniEkParam(QStringLiteral("Alt"));
  EXPECT_EQ(Customized, 2) << "the same suffix changes nothing";
}

TEST_F(GridLayoutOps, TheFingerprintedLayoutIsFoundOnlyForTheSameColumns) {
  Grid->SetDkGenel1(&Genel);
  Col("KOD")->SetWidth(33);
  Grid->Save(Grid->GetIniFileNameMD5());
  EXPECT_TRUE(QFileInfo::exists(ChangeFileExt(Grid->GetIniFileNameMD5(), QStringLiteral(".agr"))));
  // Changed after saving, so that 33 can only come from the file.
  Col("KOD")->SetWidth(10);
  // Setting the general component has already raised the counter.
  Customized = 0;
  Grid->LoadMD5();
  EXPECT_EQ(Col("KOD")->Width(), 33);
  EXPECT_EQ(Customized, 1);
  // A column more: another fingerprint, no file, the columns stay.
  Col("KOD")->SetWidth(10);
  // The name is worked out from the columns as they are at the time of the call. With TEL added it
  // leads to a file that was never written.
  Grid->Columns().Add()->SetFieldName(QStringLiteral("TEL"));
  Grid->LoadMD5();
  EXPECT_EQ(Col("KOD")->Width(), 10);
  // OnCustomize fires even though no file was found, so a handler must not conclude that a layout
  // was applied.
  EXPECT_EQ(Customized, 2);
}

TEST_F(GridLayoutOps, AZeroFirstLineKeepsTheCustomOrderOffEvenWhenTheGridAllowsIt) {
  // The grid's switch is set before the general component, whose setting reads the order file.
  // Both must agree: the switch on and "1" in the first line.
  Grid->SetDk_CustomTabOrder(true);
  const QString Path = Dir + QStringLiteral("TF_CariF_DBGrid1_TabOrder.ini");
  WriteTextFile(Path, QStringLiteral("0\r\nŞEHİR\r\nKOD\r\n"), TEncoding::UTF8);
  Grid->SetDkGenel1(&Genel);
  EXPECT_FALSE(Grid->GetIsCustomTabOrder());
  // The names are loaded even though the order is off.
  EXPECT_EQ(Grid->TabOrderList().ToStringList(), (QStringList{QStringLiteral("ŞEHİR"), QStringLiteral("KOD")}));
  WriteTextFile(Path, QStringLiteral("1\r\nKOD\r\n"), TEncoding::UTF8);
  // Rewriting the file has no effect by itself; the grid has to be told to read it again.
  Grid->LoadCustomTabOrder();
  EXPECT_TRUE(Grid->GetIsCustomTabOrder());
  // The file still says 1 and is not read again. Turning the grid's switch off is enough to end
  // the custom order.
  Grid->SetDk_CustomTabOrder(false);
  EXPECT_FALSE(Grid->GetIsCustomTabOrder());
}
