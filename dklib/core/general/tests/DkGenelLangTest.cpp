#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/general/DkStorageU.h"
#include "dklib/core/general/FileSearchU.h"
#include "platform/rtl/IniFiles.h"
#include "testing/TestHome.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

void WriteUtf8(const QString &AFileName, const QString &AText) {
  QDir().mkpath(QFileInfo(AFileName).absolutePath());
  QFile F(AFileName);
  ASSERT_TRUE(F.open(QIODevice::WriteOnly));
  F.write(AText.toUtf8());
}

QString ReadUtf8(const QString &AFileName) {
  QFile F(AFileName);
  if (!F.open(QIODevice::ReadOnly))
    return QString();
  QByteArray D = F.readAll();
  if (D.startsWith("\xEF\xBB\xBF"))
    D.remove(0, 3);
  return QString::fromUtf8(D);
}

class TTestCombo : public QComboBox, public TComponent {
public:
  explicit TTestCombo(TComponent *AOwner) : TComponent(AOwner) {}
};

} // namespace

TEST(DkGenelLang, WithoutTranslatorTheTextIsDecoded) {
  TDkGenelCmp G;
  // Only the escapes are decoded; the accelerator stays for the caller's caption.
  EXPECT_EQ(G._("&Kaydet"), "&Kaydet");
  EXPECT_EQ(G._("a^Mb"), "a\r\nb");
  EXPECT_EQ(G._("Kayd^Tı sil"), "Kayd'ı sil");
  EXPECT_EQ(G._("a=b"), "a=b");
}

TEST(DkGenelLang, Escaping) {
  const std::vector<std::pair<QString, QString>> Encode = {
      {"&Kaydet", "Kaydet"},       {"&Kay&det", "Kaydet"},      {"a\r\nb", "a^Mb"},
      {"a\rb\nc", "a^Mb^Mc"},      {"O'nun", "O^Tnun"},         {"x=y", "x=y"},
      {"\r\n\r\n", "^M^M"},        {"", ""},
  };
  for (const auto &[In, Out] : Encode)
    EXPECT_EQ(TDkGenelCmp::LangStrEncode(In), Out) << In.toStdString();
  EXPECT_EQ(TDkGenelCmp::LangStrDecode("a^Mb^Tc^Ed"), "a\r\nb'c^Ed");
}

TEST(DkGenelLang, WithTranslatorTheLanguageFileIsUsed) {
  const QString Lng = Testing::Home() + "Language/English.lng";
  WriteUtf8(Lng, QStringLiteral("Tamam=OK\r\nİptal=Cancel\r\nKaydet=Save\r\nSatır^Mİki=Line^MTwo\r\n"));
  TDkGenelCmp G;
  TFileSearch Fs;
  G.FileSearch = &Fs;
  // A translator without a language file: the texts come back decoded.
  EXPECT_EQ(G._("&Kaydet"), "Kaydet");
  Fs.SetFilename(Lng);
  EXPECT_EQ(G._("&Kaydet"), "Save");
  EXPECT_EQ(G._(QStringLiteral("İptal")), "Cancel");
  EXPECT_EQ(G._("Tamam"), "Tamam"); // the first line is a header
  EXPECT_EQ(G._(QStringLiteral("Satır\r\nİki")), "Line\r\nTwo");
  EXPECT_EQ(G._("Yok^Mbu"), "Yok\r\nbu");
}

TEST(DkGenelLang, TurkceAraYuzLowersOnlyAToZ) {
  TDkGenelCmp G;
  EXPECT_TRUE(G.TurkceAraYuz()); // no translator
  TFileSearch Fs;
  G.FileSearch = &Fs;
  const std::vector<std::pair<QString, bool>> Cases = {
      {QStringLiteral("Türkçe.lng"), true},  {"TURKCE.LNG", true},
      {QStringLiteral("TÜRKÇE.LNG"), false}, {"English.lng", false},
      {QStringLiteral("/opt/m/Language/türkçe.lng"), true},
      {QStringLiteral("C:\\Prog\\Language\\Turkce.lng"), true},
  };
  for (const auto &[Name, Turkce] : Cases) {
    Fs.SetFilename(Name);
    EXPECT_EQ(G.TurkceAraYuz(), Turkce) << Name.toStdString();
  }
}

TEST(DkGenelLang, InstallerLanguageGoesIntoAnIniFile) {
  TDkGenelCmp G;
  const QString Sel = Testing::Home() + "SelectedLang.Ini";
  WriteUtf8(Sel, "LANGUAGEFILE=English\r\n");
  const QString AyarName = Testing::Home() + "ayar.ini";
  {
    TMemIniFile Ini(AyarName, TEncoding::UTF8);
    G.IlkCalistirmaDilAyarla(&Ini, "DIL");
  }
  EXPECT_FALSE(QFile::exists(Sel));
  TMemIniFile Back(AyarName, TEncoding::UTF8);
  EXPECT_EQ(Back.ReadString("", "DIL", "?"), "English");
}

TEST(DkGenelLang, InstallerLanguageGoesIntoAStorage) {
  TDkGenelCmp G;
  WriteUtf8(Testing::Home() + "selectedlang.ini", "X=1\r\nLANGUAGEFILE=Deutsch\r\n");
  TDkStorage St;
  St.SetFileName(Testing::Home() + "Settings/Ini/ayar.ini");
  G.IlkCalistirmaDilAyarla(&St, "LANGUAGE");
  EXPECT_FALSE(QFile::exists(Testing::Home() + "selectedlang.ini"));
  EXPECT_EQ(St.GetStoredValue("LANGUAGE").toString(), "Deutsch");
  TMemIniFile Back(Testing::Home() + "Settings/Ini/ayar.ini", TEncoding::UTF8);
  EXPECT_EQ(Back.ReadString("DkStored", "LANGUAGE", "?"), "Deutsch");
}

TEST(DkGenelLang, WithoutTheInstallerFileNothingChanges) {
  TDkGenelCmp G;
  TDkStorage St;
  G.IlkCalistirmaDilAyarla(&St, "LANGUAGE");
  EXPECT_EQ(St.GetStoredValue("LANGUAGE").toString(), "");
  EXPECT_EQ(St.StoredValues()->Count(), 0);
}

TEST(DkGenelLang, DeveloperCollectsTheSortComboItems) {
  const QByteArray SavedHome = qgetenv("HOME");
  qputenv("HOME", Testing::Home().toUtf8());
  TDkGenelCmp G;
  TComponent Form;
  auto *Combo = new TTestCombo(&Form);
  Combo->SetName("ComboSIRA2");
  Combo->addItems({"Seçiniz", "CARI.ADI", "CARI.SOYADI", "OZELALANTANIM_X.Y", "TUTAR"});
  const QString Out = Testing::Home() + "dil.lng";
  WriteUtf8(Out, "Başlık=Header\r\nTUTAR=Amount\r\n");

  G.VeritabaniDilDosyasiCikarTek(Out, &Form); // without the marker file: nothing
  EXPECT_EQ(ReadUtf8(Out), "Başlık=Header\r\nTUTAR=Amount\r\n");

  WriteUtf8(TDkGenelCmp::DeveloperLangMarkerFile(), "");
  G.VeritabaniDilDosyasiCikarTek(Out, &Form);
  qputenv("HOME", SavedHome);
  EXPECT_EQ(ReadUtf8(Out), QStringLiteral("Başlık=Header\r\nTUTAR=Amount\r\nCARI.ADI= \r\nCARI= \r\n"
                                          "CARI.SOYADI= \r\n"));
}
