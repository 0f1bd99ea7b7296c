// The class catalogue: the name hash, lookups by name and the grouping of overloads.
#include "dklib/script/host/DkPsClassesU.h"

#include <gtest/gtest.h>

using namespace DkPsClasses;

namespace {

// Does not look for an existing method of that name: adding it twice is how the tests build
// overloads. The list owns the record from here on.
void AddMethod(TClassInfo &AInfo, const QString &AName, int AParams) {
  auto M = std::make_unique<TMethods>();
  M->MethodName = AName;
  M->ParamsCount = AParams;
  AInfo.Methods.push_back(std::move(M));
}

// Turns each group into one line such as "Add/1 Add/2", keeping the order of the groups and of
// their members, so that comparing the lines checks both. The groups hold plain pointers, so the
// class info they were made from must still exist.
QStringList Describe(const TMethodSimilars &AGroups) {
  QStringList L;
  for (const auto &G : AGroups) {
    QStringList One;
    for (const TMethods *M : G)
      One << QStringLiteral("%1/%2").arg(M->MethodName).arg(M->ParamsCount);
    L << One.join(u' ');
  }
  return L;
}

TEST(DkPsClasses, TheNameHashFoldsOnlyAsciiLetters) {
  EXPECT_EQ(DkNameHash(QStringLiteral("TForm")), DkNameHash(QStringLiteral("tform")));
  EXPECT_EQ(DkNameHash(QStringLiteral("TForm")), DkNameHash(QStringLiteral("TFORM")));
  // A Turkish letter is hashed with its own byte: its case counts, and it differs from
  // the ASCII letter it resembles.
  EXPECT_NE(DkNameHash(QStringLiteral("TFORM")), DkNameHash(QStringLiteral("TFÖRM")));
  // ö and Ö give different hashes, so such a name is found only in its exact spelling.
  EXPECT_NE(DkNameHash(QStringLiteral("TFÖRM")), DkNameHash(QStringLiteral("TFöRM")));
  // h := rol(h, 7) + byte, kept as a signed 32-bit value.
  EXPECT_EQ(DkNameHash(QStringLiteral("AB")), (65 << 7) + 66);
  // An empty name leaves the starting value 0. From there A gives 65, and AB gives 65 * 128 + 66 =
  // 8386.
  EXPECT_EQ(DkNameHash(QString()), 0);
  // Each letter rotates by 7 bits, so from the fifth on bits wrap around the 32. The folding must
  // still hold there, and a hash can come out negative.
  const int Long = DkNameHash(QStringLiteral("TDkPascalScriptWithALongName"));
  EXPECT_EQ(Long, DkNameHash(QStringLiteral("tdkpascalscriptwithalongname")));
}

TEST(DkPsClasses, LookupsIgnoreLetterCaseAndGiveNilForUnknownNames) {
  TClassInfo I;
  AddMethod(I, QStringLiteral("Create"), 1);
  AddMethod(I, QStringLiteral("Free"), 0);
  auto P = std::make_unique<TProperty>();
  P->PropertyName = QStringLiteral("Caption");
  I.Propertys.push_back(std::move(P));
  auto E = std::make_unique<TEnumList>();
  E->EnumName = QStringLiteral("TAlign");
  I.Enums.push_back(std::move(E));
  // An ASSERT because the next line dereferences the result of looking up the same name.
  ASSERT_NE(I.FindMethod(QStringLiteral("create")), nullptr);
  EXPECT_EQ(I.FindMethod(QStringLiteral("CREATE"))->ParamsCount, 1);
  EXPECT_EQ(I.FindMethod(QStringLiteral("Destroy")), nullptr);
  EXPECT_NE(I.FindPropertys(QStringLiteral("CAPTION")), nullptr);
  EXPECT_EQ(I.FindPropertys(QStringLiteral("Text")), nullptr);
  EXPECT_NE(I.FindEnum(QStringLiteral("talign")), nullptr);
  // Caption exists here, but as a property. Each kind of member has its own list, and a lookup
  // does not search the others.
  EXPECT_EQ(I.FindFields(QStringLiteral("Caption")), nullptr);
}

TEST(DkPsClasses, OverloadsGroupByNameOrderedByTheTextOfTheirCounts) {
  // In the first case the counts sort as text, so 10 comes before 2. The method spelled create
  // joins the group of Create and keeps its own spelling in the result.
  struct Case {
    std::vector<std::pair<QString, int>> Methods;
    // One line for each expected group. It is empty in the second case, because a name that occurs
    // once forms no group.
    QStringList Groups;
  } Cases[] = {
      {{{QStringLiteral("Create"), 0}, {QStringLiteral("Create"), 2}, {QStringLiteral("create"), 10}},
       {QStringLiteral("Create/0 create/10 Create/2")}},
      {{{QStringLiteral("Open"), 0}, {QStringLiteral("Close"), 0}, {QStringLiteral("Post"), 1}}, {}},
      {{{QStringLiteral("Add"), 2}, {QStringLiteral("Find"), 1}, {QStringLiteral("Find"), 0}, {QStringLiteral("Add"), 1}},
       {QStringLiteral("Add/1 Add/2"), QStringLiteral("Find/0 Find/1")}},
  };
  for (const Case &C : Cases) {
    // A fresh class info for each case, declared before Groups because the groups point to the
    // methods it owns.
    TClassInfo I;
    for (const auto &[N, P] : C.Methods)
      AddMethod(I, N, P);
    TMethodSimilars Groups;
    SimilarMethods(I.Methods, Groups);
    EXPECT_EQ(Describe(Groups), C.Groups);
  }
}

TEST(DkPsClasses, ADataTypeNameCarriesItsHash) {
  TDataType D;
  D.SetName(QStringLiteral("TNotifyEvent"));
  // SetName works out the hash along with the name, so a type should be renamed through it. The
  // hash ignores ASCII case like any other name hash.
  EXPECT_EQ(D.Hash, DkNameHash(QStringLiteral("tnotifyevent")));
  // These two checks pin the place and the exact letter case of the entries: integer is in small
  // letters, UnicodeString is not.
  EXPECT_EQ(BaseTypeNames[0], QStringLiteral("integer"));
  EXPECT_EQ(BaseTypeNames[9], QStringLiteral("UnicodeString"));
}

} // namespace
