/*
 * Checks which folder paths TDkGenelCmp and TDkZenvaraGenelCmp build from the program home and
 * LoginUserName, and which of these folders a getter creates on the way. Expected paths are built
 * on Testing::Home(), which ends with a slash; the root-folder test sets MISAFIRA_HOME itself
 * instead. LoginUserName takes effect at the getter call, so a test may set or change it after
 * construction.
 */
#include "dklib/core/general/DkGenelU.h"
#include "testing/TestHome.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {
bool Exists(const QString &AFolder) { return QFileInfo(AFolder).isDir(); }
} // namespace

TEST(DkGenelFolders, BeforeSignInTheSharedFoldersAreUsed) {
  TDkGenelCmp G;
  const QString H = Testing::Home();
  EXPECT_EQ(G.ProgramDizini(), H);
  EXPECT_EQ(G.DataDizini(), H + "Settings/");
  EXPECT_EQ(G.IniDizini(), H + "Settings/Ini/");
  EXPECT_EQ(G.TempDizini(), H + "TEMP/ADMIN/");
  EXPECT_EQ(G.TempFileDizini(), H + "TEMP/ADMIN/FileTemp/");
  EXPECT_TRUE(Exists(H + "Settings/Ini/"));
  EXPECT_TRUE(Exists(H + "TEMP/ADMIN/FileTemp/"));
}

TEST(DkGenelFolders, AfterSignInThePerUserFoldersAreMade) {
  TDkGenelCmp G;
  G.LoginUserName = "AHMET";
  const QString Ini = Testing::Home() + "Settings/Ini/AHMET/";
  // The folder must be missing beforehand, or the check after the getter would not show that the
  // getter made it.
  ASSERT_FALSE(Exists(Ini + "FormSetting/"));
  EXPECT_EQ(G.FormAyarDizini(), Ini + "FormSetting/");
  EXPECT_TRUE(Exists(Ini + "FormSetting/"));

  // Each per-user getter, and that it creates its folder.
  const std::vector<std::pair<QString, QString>> Cases = {
      {G.IniDizini(), Ini},
      {G.KisayolDizini(), Ini + "ShortCuts/"},
      {G.RaporIniDizini(), Ini + "Report/"},
      {G.GridDizini(), Ini + "Grid/"},
      {G.TempDizini(), Testing::Home() + "TEMP/AHMET/"},
      {G.TempFileDizini(), Testing::Home() + "TEMP/AHMET/FileTemp/"},
  };
  for (const auto &[Got, Want] : Cases) {
    EXPECT_EQ(Got, Want);
    EXPECT_TRUE(Exists(Want)) << Want.toStdString();
  }
}

TEST(DkGenelFolders, FoldersOutsideTheOwnTreeAreNotCreated) {
  TDkGenelCmp G;
  const QString H = Testing::Home();
  // The trailing slash goes first: QFileInfo takes "/a/home/" as an entry with an empty name and
  // would return "/a/home" instead of "/a".
  QString Parent = QFileInfo(H.chopped(1)).absolutePath();
  // absolutePath() ends without a slash except for the root itself, so a home such as "/home1"
  // already yields "/".
  if (!Parent.endsWith('/'))
    Parent += '/';
  EXPECT_EQ(G.RaporDizini(), H + "Reports/");
  EXPECT_EQ(G.DefDizaynDizini(), H + "DefDesign/");
  EXPECT_EQ(G.CommonDataDizini(), Parent + "CommonData/");
  EXPECT_EQ(G.UtilsDizini(), Parent + "Utils/");
  EXPECT_FALSE(Exists(H + "Reports/"));
  EXPECT_FALSE(Exists(H + "DefDesign/"));
  EXPECT_TRUE(G.WindowsTempDizini().endsWith('/'));
}

TEST(DkGenelFolders, CommonDataOfAProgramInTheRootFolder) {
  const QByteArray Saved = qgetenv("MISAFIRA_HOME");
  qputenv("MISAFIRA_HOME", "/");
  TDkGenelCmp G;
  const QString Common = G.CommonDataDizini();
  const QString Utils = G.UtilsDizini();
  // The variable is process-wide, so it is put back before the checks; both paths were taken while
  // it was "/".
  qputenv("MISAFIRA_HOME", Saved);
  EXPECT_EQ(Common, "/CommonData/");
  EXPECT_EQ(Utils, "/Utils/");
}

TEST(DkGenelFolders, AUserNameCannotLeadOutOfTheSettingsTree) {
  TDkGenelCmp G;
  G.LoginUserName = "../../x";
  const QString Ini = G.IniDizini();
  EXPECT_TRUE(Ini.startsWith(Testing::Home() + "Settings/Ini/"));
  EXPECT_FALSE(Ini.contains("/../"));
  // Equal slash counts mean that "../../x" yields a single folder level, just as "x" does.
  EXPECT_EQ(Ini.count('/'), (Testing::Home() + "Settings/Ini/x/").count('/'));
  G.LoginUserName = "..";
  EXPECT_EQ(G.TempDizini(), Testing::Home() + "TEMP/_/");
}

TEST(DkZenvaraGenelFolders, EDocumentFoldersLieInTheTempFolder) {
  TDkZenvaraGenelCmp G;
  G.LoginUserName = "AYSE";
  const QString T = Testing::Home() + "TEMP/AYSE/";
  const std::vector<std::pair<QString, QString>> Cases = {
      {G.EFaturaPDFDizini(), T + "EFatura_PDF/"},       {G.EFaturaXMLDizini(), T + "EFatura_Gelen/"},
      {G.EIrsaliyePDFDizini(), T + "EIrsaliye_PDF/"}, {G.EIrsaliyeXMLDizini(), T + "EIrsaliye_Gelen/"},
      {G.EAdisyonPDFDizini(), T + "EAdisyon_PDF/"},   {G.EAdisyonXMLDizini(), T + "EAdisyon_Gelen/"},
  };
  for (const auto &[Got, Want] : Cases) {
    EXPECT_EQ(Got, Want);
    EXPECT_TRUE(Exists(Want)) << Want.toStdString();
  }
}
