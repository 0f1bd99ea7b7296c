// Merging a module's custom fields into a report's field list.
#include "dklib/core/util/DkOzelAlanU.h"

#include "platform/db/MemData.h"
#include "platform/rtl/Classes.h"

#include <gtest/gtest.h>

namespace {

// Two in-memory tables stand in for the groups and their fields, joined by BLGRUPKODU. For module
// ADRES only fields 12 and 16 qualify: 13 is inactive, 14 belongs to the inactive group 2, and 15
// to a group of module STOK.
class OzelAlanTest : public testing::Test {
protected:
  void SetUp() override {
    Groups.FieldDefs().Add("BLKODU", ftInteger);
    Groups.FieldDefs().Add("MODUL", ftWideString, 30);
    Groups.FieldDefs().Add("AKTIF", ftSmallint);
    Groups.CreateDataSet();
    Fields.FieldDefs().Add("BLKODU", ftInteger);
    Fields.FieldDefs().Add("BLGRUPKODU", ftInteger);
    Fields.FieldDefs().Add("BASLIK", ftWideString, 50);
    Fields.FieldDefs().Add("AKTIF", ftSmallint);
    Fields.CreateDataSet();
    Groups.AppendRecord({1, "ADRES", 1});
    Groups.AppendRecord({2, "ADRES", 0});
    Groups.AppendRecord({3, "STOK", 1});
    Fields.AppendRecord({12, 1, QStringLiteral("Oda Notu"), 1});
    Fields.AppendRecord({13, 1, QStringLiteral("Kapalı"), 0});
    Fields.AppendRecord({14, 2, QStringLiteral("Pasif Grup"), 1});
    Fields.AppendRecord({15, 3, QStringLiteral("Stok Alanı"), 1});
    Fields.AppendRecord({16, 1, QStringLiteral("Araç"), 1});
  }
  // The two lists are read in pairs, giving the sections GENEL/KAYITLISTE and GENEL/ETIKET.
  void Merge(TStrings &AList) {
    OzelAlanListesiBirlestir(&AList, "ADRES", {"GENEL", "GENEL"}, &Fields, &Groups, {"KAYITLISTE", "ETIKET"});
  }
  TADMemTable Groups, Fields;
};

TEST_F(OzelAlanTest, EntriesPerSectionForActiveFieldsOfActiveGroups) {
  TStringList L;
  L.Add("GENEL||KAYITLISTE||ADI|Adı");
  L.Add("GENEL||KAYITLISTE||OZELALANTANIM_99|Stok|[KAYITLISTE_STOK]");
  Merge(L);
  // Two fields in two sections give four new entries, grouped by section. Entry 99 stays because
  // its last part names STOK, not the merged module.
  const QStringList Expected = {
      "GENEL||KAYITLISTE||ADI|Adı",
      "GENEL||KAYITLISTE||OZELALANTANIM_99|Stok|[KAYITLISTE_STOK]",
      "GENEL||KAYITLISTE||OZELALANTANIM_12|Oda Notu|[KAYITLISTE_ADRES]",
      QStringLiteral("GENEL||KAYITLISTE||OZELALANTANIM_16|Araç|[KAYITLISTE_ADRES]"),
      "GENEL||ETIKET||OZELALANTANIM_12|Oda Notu|[ETIKET_ADRES]",
      QStringLiteral("GENEL||ETIKET||OZELALANTANIM_16|Araç|[ETIKET_ADRES]"),
  };
  QStringList Got;
  for (const QString &S : L)
    Got << S;
  EXPECT_EQ(Got, Expected);

  // Merging again must give the same list, without doubled entries or a changed order.
  Merge(L);
  QStringList Again;
  for (const QString &S : L)
    Again << S;
  EXPECT_EQ(Again, Expected);
}

TEST_F(OzelAlanTest, AFieldThatWentInactiveLosesItsEntries) {
  TStringList L;
  Merge(L);
  ASSERT_EQ(L.Count(), 4);
  // The first record is field 12. Switching it off removes its entry from both sections, so 4
  // entries become 2.
  Fields.First();
  Fields.Edit();
  Fields.FieldByName("AKTIF")->SetAsInteger(0);
  Fields.Post();
  Merge(L);
  ASSERT_EQ(L.Count(), 2);
  EXPECT_FALSE(L.Text().contains("OZELALANTANIM_12"));
  // Group 1 owns the last active field, 16, so switching the group off empties the list although
  // the field itself is still active.
  Groups.First();
  Groups.Edit();
  Groups.FieldByName("AKTIF")->SetAsInteger(0);
  Groups.Post();
  Merge(L);
  EXPECT_EQ(L.Count(), 0);
}

} // namespace
