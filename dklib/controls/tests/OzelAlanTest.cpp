// Custom field columns: the fields of each kind, their grid columns, the module's
// definitions only, nothing twice, and a dataset that shows them in the grid.
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "dklib/core/general/DkGenelU.h"
#include "platform/db/DataSource.h"
#include "testing/DkTestConnection.h"
#include "testing/HotelDatabase.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Shared ground of the custom field tests: a connection of its own to the hotel database, filled
// with definitions, and the component that turns these into dataset fields and grid columns. A
// test hands OzelAlanTanimCreate the connection, a dataset, a module code and perhaps a grid, then
// looks at what the dataset and grid hold. Fields are found again by the definition's key, so the
// keys seeded here and those in the tests must agree.
class OzelAlan : public ::testing::Test {
protected:
  // The tens of a definition's key tell its group: 10 to 18 belong to CARI, 20 to STOK, 30 to
  // O'NEIL. CARI has one row for each kind from 0 to 6, and for 8 and 9; the other two groups have
  // one text field each, so that a field of the wrong module is noticed.
  void SetUp() override {
    Con = Testing::OpenConnection(Testing::HotelDatabase());
    // ASCII_CHAR(13) and ASCII_CHAR(10) put a line break between "Muaf" and "Tam", which makes
    // them two choices in the pick list. The doubled apostrophe stores the module code as O'NEIL.
    for (const char *Sql : {
             "INSERT INTO OZELALANGRUP (BLKODU, MODUL, BASLIK, AKTIF, SIRALAMA) VALUES (1, 'CARI', 'Ek', 1, 1)",
             "INSERT INTO OZELALANGRUP (BLKODU, MODUL, BASLIK, AKTIF, SIRALAMA) VALUES (2, 'STOK', 'Ek', 1, 1)",
             "INSERT INTO OZELALANGRUP (BLKODU, MODUL, BASLIK, AKTIF, SIRALAMA) VALUES (3, 'O''NEIL', 'Ek', 1, 1)",
             "INSERT INTO OZELALANTANIM (BLKODU, BLGRUPKODU, BASLIK, VERITIPI, UZUNLUK, SECENEKLER) "
             "VALUES (10, 1, 'Vergi Notu', 1, 40, 'Muaf' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'Tam')",
             "INSERT INTO OZELALANTANIM (BLKODU, BLGRUPKODU, BASLIK, VERITIPI, UZUNLUK) VALUES (11, 1, 'Adet', 2, 0)",
             "INSERT INTO OZELALANTANIM (BLKODU, BLGRUPKODU, BASLIK, VERITIPI, UZUNLUK) VALUES (12, 1, 'Oran', 3, 0)",
             "INSERT INTO OZELALANTANIM (BLKODU, BLGRUPKODU, BASLIK, VERITIPI, UZUNLUK) VALUES (13, 1, 'Sözleşme', 4, 0)",
             "INSERT INTO OZELALANTANIM (BLKODU, BLGRUPKODU, BASLIK, VERITIPI, UZUNLUK) VALUES (14, 1, 'Saat', 5, 0)",
             "INSERT INTO OZELALANTANIM (BLKODU, BLGRUPKODU, BASLIK, VERITIPI, UZUNLUK) VALUES (15, 1, 'Sıra', 6, 0)",
             "INSERT INTO OZELALANTANIM (BLKODU, BLGRUPKODU, BASLIK, VERITIPI, UZUNLUK) VALUES (16, 1, 'Not', 8, 12)",
             "INSERT INTO OZELALANTANIM (BLKODU, BLGRUPKODU, BASLIK, VERITIPI, UZUNLUK) VALUES (17, 1, 'Boş', 0, 5)",
             "INSERT INTO OZELALANTANIM (BLKODU, BLGRUPKODU, BASLIK, VERITIPI, UZUNLUK) VALUES (18, 1, 'Yeni', 9, 5)",
             "INSERT INTO OZELALANTANIM (BLKODU, BLGRUPKODU, BASLIK, VERITIPI, UZUNLUK) VALUES (20, 2, 'Raf', 1, 10)",
             "INSERT INTO OZELALANTANIM (BLKODU, BLGRUPKODU, BASLIK, VERITIPI, UZUNLUK) VALUES (30, 3, 'Kod', 1, 7)",
         })
      Con->ExecSQL(QString::fromUtf8(Sql));
  }
  // Null when the dataset has no field for the key; the tests use this to prove that a definition
  // was left out.
  TField *Field(TDataSet &ADs, int AKey) {
    return ADs.FindField(QStringLiteral("OZELALANTANIM_") + QString::number(AKey));
  }
  std::unique_ptr<TDkAdConnection> Con;
  TDkGenelCmp Genel;
};

} // namespace

// The dataset has neither a connection nor SQL and is never opened: the fields come from the
// definitions alone, read through the connection passed in the call.
TEST_F(OzelAlan, EachKindGetsItsFieldAndColumn) {
  TDkAdQuery Ds;
  Ds.SetName(QStringLiteral("Cari_Ds"));
  TDKRXDBGrid Grid;
  Genel.OzelAlanTanimCreate(Con.get(), &Ds, QStringLiteral("CARI"), &Grid);

  // One row for each definition that must give a field. Key 14, for example, is of kind 5: a time
  // stamp field whose column is 55 wide and drops down 99 rows, where the other kinds keep 7.
  struct TCase {
    int Key;
    TFieldType Type;
    int Size; // text fields only
    const char *Caption;
    int Width; // -1: the column's own
    int DropDownRows;
  } Cases[] = {
      {10, ftString, 40, "Vergi Notu", -1, 7}, {11, ftInteger, 0, "Adet", -1, 7},
      {12, ftFloat, 0, "Oran", -1, 7},         {13, ftTimeStamp, 0, "Sözleşme", 70, 7},
      {14, ftTimeStamp, 0, "Saat", 55, 99},    {15, ftSmallint, 0, "Sıra", -1, 7},
      {16, ftString, 12, "Not", -1, 7},
  };
  // CARI has nine definitions; 17 (kind 0) and 18 (kind 9) make nothing, which leaves seven. The
  // exact count also rules out columns of other modules.
  ASSERT_EQ(Grid.Columns().Count(), int(std::size(Cases)));
  for (const TCase &C : Cases) {
    SCOPED_TRACE(C.Key);
    TField *F = Field(Ds, C.Key);
    ASSERT_NE(F, nullptr);
    EXPECT_EQ(F->DataType(), C.Type);
    if (C.Type == ftString) {
      EXPECT_EQ(F->Size, C.Size);
    }
    EXPECT_EQ(F->FieldKind, fkData);
    EXPECT_EQ(F->DisplayLabel(), QString::fromUtf8(C.Caption));
    EXPECT_EQ(F->Owner(), &Ds);
    // The component name is the dataset's name followed by the field name, here
    // Cari_DsOZELALANTANIM_10 for the first row.
    EXPECT_EQ(F->Name(), QStringLiteral("Cari_DsOZELALANTANIM_") + QString::number(C.Key));
    TColumn *Col = Grid.Columns().ColumnByFieldName(F->FieldName());
    ASSERT_NE(Col, nullptr);
    EXPECT_EQ(Col->Title().Caption(), QString::fromUtf8(C.Caption));
    if (C.Width >= 0) {
      EXPECT_EQ(Col->Width(), C.Width);
    }
    EXPECT_EQ(Col->DropDownRows(), C.DropDownRows);
  }
  // The choices are the column's pick list.
  EXPECT_EQ(Grid.Columns().ColumnByFieldName(QStringLiteral("OZELALANTANIM_10"))->PickList().ToStringList(),
            (QStringList{QStringLiteral("Muaf"), QStringLiteral("Tam")}));
  // Definition 11 was stored without SECENEKLER, so its pick list must stay empty and not hold one
  // blank choice.
  EXPECT_EQ(Grid.Columns().ColumnByFieldName(QStringLiteral("OZELALANTANIM_11"))->PickList().Count(), 0);
  // Kind 0 and unknown kinds make nothing; other modules' fields stay out.
  for (int Key : {17, 18, 20, 30})
    EXPECT_EQ(Field(Ds, Key), nullptr) << Key;

  // A second call finds every field there: nothing new, no second column.
  const int Fields = Ds.Fields().Count();
  Genel.OzelAlanTanimCreate(Con.get(), &Ds, QStringLiteral("CARI"), &Grid);
  EXPECT_EQ(Ds.Fields().Count(), Fields);
  EXPECT_EQ(Grid.Columns().Count(), int(std::size(Cases)));
}

TEST_F(OzelAlan, InMemoryTablesTakeDatesAndTimes_UnicodeDatabasesWideText_NoGridNoColumns) {
  // The switch is on for this one call. It turns the text field from ftString to ftWideString and
  // leaves its length at 40; the date and time types below come from the dataset being an
  // in-memory one, since a query gets ftTimeStamp for both kinds.
  Genel.SetDBIsUnicode(true);
  TDkMemoryData Mem;
  Genel.OzelAlanTanimCreate(Con.get(), &Mem, QStringLiteral("CARI"), nullptr);
  Genel.SetDBIsUnicode(false);
  EXPECT_EQ(Field(Mem, 13)->DataType(), ftDate);
  EXPECT_EQ(Field(Mem, 14)->DataType(), ftTime);
  EXPECT_EQ(Field(Mem, 10)->DataType(), ftWideString);
  EXPECT_EQ(Field(Mem, 10)->Size, 40);
  // A module code with an apostrophe is one literal.
  TDkMemoryData Other;
  Genel.OzelAlanTanimCreate(Con.get(), &Other, QStringLiteral("O'NEIL"), nullptr);
  // Only definition 30 belongs to this module, so a count of one shows that the apostrophe neither
  // broke the query nor let other groups in.
  EXPECT_EQ(Other.Fields().Count(), 1);
  EXPECT_NE(Field(Other, 30), nullptr);
}

TEST_F(OzelAlan, TheFieldsCarryTheValuesTheGridShows) {
  // The form's query selects the custom columns under the names the fields were given.
  Con->ExecSQL(QStringLiteral("CREATE TABLE OZEL_LISTE (BLKODU BIGINT, OZELALANTANIM_10 VARCHAR(40))"));
  Con->ExecSQL(QStringLiteral("INSERT INTO OZEL_LISTE VALUES (1, 'Muaf')"));
  TDkAdQuery Ds;
  // Unlike in the other tests this dataset is really opened, so it needs the connection and the
  // SQL as well.
  Ds.SetConnection(Con.get());
  Ds.SQL()->SetText(QStringLiteral("SELECT BLKODU, OZELALANTANIM_10 FROM OZEL_LISTE"));
  TDataSource Src;
  Src.SetDataSet(&Ds);
  TDKRXDBGrid Grid;
  Grid.SetDataSource(&Src);
  // Only kind 1 has a column in the table: the others are created for a dataset that has them.
  Con->ExecSQL(QStringLiteral("DELETE FROM OZELALANTANIM WHERE BLKODU <> 10"));
  Genel.OzelAlanTanimCreate(Con.get(), &Ds, QStringLiteral("CARI"), &Grid);
  // BLKODU gets its field by hand beside the generated one, so that both selected columns have a
  // field before Open.
  TField *BlKodu = new TLargeintField(&Ds);
  BlKodu->SetFieldName(QStringLiteral("BLKODU"));
  BlKodu->SetDataSet(&Ds);
  Ds.Open();
  EXPECT_EQ(Ds.FieldByName(QStringLiteral("OZELALANTANIM_10"))->AsString(), QStringLiteral("Muaf"));
  // The column's index in the grid is also its column number in the model, which the next two
  // checks read for the cell and the header.
  const int Col = Grid.Columns().ColumnByFieldName(QStringLiteral("OZELALANTANIM_10"))->Index();
  EXPECT_EQ(Grid.Model()->data(Grid.Model()->index(0, Col)).toString(), QStringLiteral("Muaf"));
  EXPECT_EQ(Grid.Model()->headerData(Col, Qt::Horizontal).toString(), QStringLiteral("Vergi Notu"));
}
