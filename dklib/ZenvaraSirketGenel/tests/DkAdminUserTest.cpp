#include "dklib/ZenvaraSirketGenel/DkAdminUserU.h"
#include "dklib/core/general/DkGenelU.h"
#include "platform/rtl/IniFiles.h"
#include "testing/TestHome.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace DkAdminUser;
using namespace DkGenel;

namespace {
void WriteStore(const QString &AFileName, const QString &AText) {
  QDir().mkpath(QFileInfo(AFileName).absolutePath());
  QFile F(AFileName);
  ASSERT_TRUE(F.open(QIODevice::WriteOnly));
  F.write(AText.toUtf8());
}
} // namespace

TEST(DkAdminUser, AddLoadsTheStoredValueAndRefusesAKnownName) {
  const QString File = Testing::Home() + "AdminUser.dkf";
  WriteStore(File, "[DkAdminUser]\r\nFORMCREATE_TIMESTEP=1\r\nLIMIT=42\r\nNAME=Şube\r\n");
  TDkAdminUser A;
  A.SetFileName(File);
  bool Step = false;
  int Limit = 0;
  QString Name;
  double Missing = 2.5;
  TDkAdminUserItem *I = A.Add("FORMCREATE_TIMESTEP", "Form Açılış Zamanlarını Hesapla", &Step, auVtBoolean, false);
  ASSERT_NE(I, nullptr);
  EXPECT_TRUE(Step);
  EXPECT_EQ(I->Aciklama(), QStringLiteral("Form Açılış Zamanlarını Hesapla"));
  EXPECT_NE(A.Add("LIMIT", "", &Limit, auVtInteger, true), nullptr);
  EXPECT_EQ(Limit, 42);
  EXPECT_NE(A.Add("NAME", "", &Name, auVtString, true), nullptr);
  EXPECT_EQ(Name, QStringLiteral("Şube"));
  EXPECT_NE(A.Add("RATE", "", &Missing, auVtFloat, true), nullptr);
  EXPECT_DOUBLE_EQ(Missing, 2.5); // nothing stored: the variable keeps its value

  bool Other = false;
  EXPECT_EQ(A.Add("formcreate_timestep", "", &Other, auVtBoolean, false), nullptr);
  EXPECT_EQ(A.Count(), 4);
}

TEST(DkAdminUser, FileNameLoadsOnlyWhenItChanges) {
  const QString F1 = Testing::Home() + "a.dkf";
  const QString F2 = Testing::Home() + "b.dkf";
  WriteStore(F1, "[DkAdminUser]\r\nX=1\r\n");
  WriteStore(F2, "[DkAdminUser]\r\nX=0\r\n");
  TDkAdminUser A;
  bool X = false;
  A.Add("X", "", &X, auVtBoolean, true);
  EXPECT_FALSE(X);
  A.SetFileName(F1);
  EXPECT_TRUE(X);
  X = false;
  A.SetFileName(F1); // same name: not read again
  EXPECT_FALSE(X);
  A.SetFileName(F2);
  EXPECT_FALSE(X);
  A.SetFileName(F1);
  EXPECT_TRUE(X);
}

TEST(DkAdminUser, SaveKeepsOnlyTheSettingsMeantForTheFile) {
  const QString File = Testing::Home() + "Settings/Ini/s.dkf";
  TDkAdminUser A;
  A.SetFileName(File);
  bool Kept = true, NotKept = true;
  A.Add("KEPT", "", &Kept, auVtBoolean, true);
  A.Add("NOTKEPT", "", &NotKept, auVtBoolean, false);
  A.Save();
  TMemIniFile Back(File, TEncoding::UTF8);
  EXPECT_EQ(Back.ReadString("DkAdminUser", "KEPT", "?"), "1");
  EXPECT_EQ(Back.ReadString("DkAdminUser", "NOTKEPT", "?"), "?");
}

TEST(DkAdminUser, TheGeneralComponentBindsTheFormTimingSetting) {
  TDkZenvaraGenelCmp G;
  G.LoginUserName = "AHMET";
  WriteStore(G.IniDizini() + "AdminUser.dkf", "[DkAdminUser]\r\nFORMCREATE_TIMESTEP=1\r\n");
  TDkAdminUser A;
  G.SetComponent(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, dtTimeStamp, nullptr, &A);
  EXPECT_EQ(A.FileName(), Testing::Home() + "Settings/Ini/AHMET/AdminUser.dkf");
  EXPECT_TRUE(G.AU_FormCreateTimeStep);
  ASSERT_NE(A.Find("FORMCREATE_TIMESTEP"), nullptr);
  EXPECT_FALSE(A.Find("FORMCREATE_TIMESTEP")->IniSave());
}
