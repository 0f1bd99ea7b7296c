// The INI value store: its section in the file, the encoded values and when it reads.
#include "dklib/core/general/DkStorageU.h"

#include "platform/rtl/CodePage.h"
#include "platform/rtl/IniFiles.h"
#include "testing/TestHome.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

TStoredValue *AddItem(TDkStorage &S, const QString &AName, const QString &AValue, bool AEncode = false) {
  TStoredValue *V = S.StoredValues()->Add();
  V->Name = AName;
  V->Value = AValue;
  V->Encode = AEncode;
  return V;
}

QString FileText(const QString &APath) { return ReadTextFile(APath); }

} // namespace

TEST(DkStorage, EncodedValueIsInvertedInMemoryAndFileAndReadsBack) {
  const QString Path = Testing::Home() + QStringLiteral("Settings/Ini/ayar.ini");
  {
    TDkStorage S;
    AddItem(S, QStringLiteral("SIFRE"), QString(), true);
    S.SetFileName(Path);
    S.SetStoredValue(QStringLiteral("sifre"), QStringLiteral("abc"));
    const QString Held = S.StoredValues()->Items(0)->Value;
    ASSERT_EQ(Held.size(), 3);
    EXPECT_EQ(Held.at(0).unicode(), 0xFF9E);
    EXPECT_EQ(Held.at(1).unicode(), 0xFF9D);
    EXPECT_EQ(Held.at(2).unicode(), 0xFF9C);
    EXPECT_EQ(S.GetStoredValue(QStringLiteral("SIFRE")).toString(), QStringLiteral("abc"));
    S.SaveValues(); // creates the missing folders
  }
  const QString Text = FileText(Path);
  EXPECT_TRUE(Text.contains(QStringLiteral("[DkStored]")));
  EXPECT_TRUE(Text.contains(QStringLiteral("SIFRE=") + QString(QChar(0xFF9E)) + QChar(0xFF9D) +
                            QChar(0xFF9C)));
  EXPECT_FALSE(Text.contains(QStringLiteral("abc")));

  TDkStorage Again;
  AddItem(Again, QStringLiteral("SIFRE"), QString(), true);
  Again.SetFileName(Path);
  EXPECT_EQ(Again.GetStoredValue(QStringLiteral("SIFRE")).toString(), QStringLiteral("abc"));
  EXPECT_EQ(TStoredValue::EnDeCrypt(TStoredValue::EnDeCrypt(QStringLiteral("Ağ İş"))),
            QStringLiteral("Ağ İş"));
}

namespace {

// Saves AValue as an encoded value in AFile and reads it back with another store.
QString ThroughTheFile(const QString &AFile, const QString &AValue) {
  {
    TDkStorage S;
    AddItem(S, QStringLiteral("SIFRE"), QString(), true);
    S.SetFileName(AFile);
    S.SetStoredValue(QStringLiteral("SIFRE"), AValue);
    S.SaveValues();
  }
  TDkStorage Again;
  AddItem(Again, QStringLiteral("SIFRE"), QString(), true);
  Again.SetFileName(AFile);
  return Again.GetStoredValue(QStringLiteral("SIFRE")).toString();
}

QString Units(std::initializer_list<char16_t> AUnits) {
  QString S;
  for (char16_t U : AUnits)
    S += QChar(U);
  return S;
}

} // namespace

// The inversion of U+2000-U+27FF is a lone surrogate, which UTF-8 cannot hold; a line
// break or a blank at either end of the value does not survive the INI file either.
// Every other unit keeps today's stored form.
TEST(DkStorage, EveryEncodedValueSurvivesTheFile) {
  const QString File = Testing::Home() + QStringLiteral("ayar.ini");
  const QString Issue = QStringLiteral("Şifre€–…•™x");
  EXPECT_EQ(ThroughTheFile(File, Issue), Issue);
  const QString Stored = TStoredValue::EncodeValue(Issue);
  EXPECT_TRUE(Stored.startsWith(TStoredValue::EnDeCrypt(QStringLiteral("Şifre"))));
  EXPECT_TRUE(Stored.endsWith(TStoredValue::EnDeCrypt(QStringLiteral("x"))));
  EXPECT_FALSE(Stored.contains(QStringLiteral("€")));

  // Every code unit but the surrogates, inside a value.
  QString All;
  for (char32_t U = 0; U <= 0xFFFF; ++U)
    if (!QChar::isSurrogate(U))
      All += QChar(char16_t(U));
  const QString Back = ThroughTheFile(File, All);
  ASSERT_EQ(Back.size(), All.size());
  for (qsizetype I = 0; I < All.size(); ++I)
    ASSERT_EQ(int(Back[I].unicode()), int(All[I].unicode())) << "U+" << std::hex << int(All[I].unicode());

  const struct {
    const char *Name;
    QString Value;
  } Cases[] = {
      {"blank inversion alone", Units({0xFFDF})},
      {"control inversions at both ends", Units({0xFFE5, u'1', 0xFFE0})},
      {"line break inversions", Units({u'a', 0xFFF2, 0xFFF5, u'b'})},
      {"dash alone", QStringLiteral("–")},
      {"kept inverted pair and lone halves", QStringLiteral("①– ① –")},
      {"supplementary characters", QStringLiteral("😀🏄ა")},
      {"lone surrogates of the value", Units({0xD83D, u'a', 0xDFC4, 0x10D0, 0xDE00})},
      {"the escape's own inversion", Units({0xDFC4, 0xEFEF})},
      {"empty", QString()},
  };
  for (const auto &C : Cases)
    EXPECT_EQ(ThroughTheFile(File, C.Value), C.Value) << C.Name;
}

// What today's form kept reads back as before, and is still written the same way; its
// pairs are not mistaken for the longer forms.
TEST(DkStorage, ValuesInTodaysFormStillReadBack) {
  const QString File = Testing::Home() + QStringLiteral("eski.ini");
  const QString Texts[] = {
      QStringLiteral("abc"), QStringLiteral("Ağ İş 123"), QStringLiteral("①–"), QStringLiteral("😀"),
      // U+1F3C4 inverts to U+27C3 U+203B, followed by the inversion of a Georgian letter
      QStringLiteral("🏄ა"), QString(),
  };
  for (const QString &T : Texts) {
    const QString Today = TStoredValue::EnDeCrypt(T);
    EXPECT_EQ(TStoredValue::EncodeValue(T), Today) << qPrintable(T);
    WriteTextFile(File, QStringLiteral("[DkStored]\r\nSIFRE=") + Today + QStringLiteral("\r\n"), TEncoding::UTF8);
    TDkStorage S;
    AddItem(S, QStringLiteral("SIFRE"), QString(), true);
    S.SetFileName(File);
    EXPECT_EQ(S.GetStoredValue(QStringLiteral("SIFRE")).toString(), T);
  }
}

TEST(DkStorage, UnknownNameReadsEmptyAndNewNameIsSavedNextTime) {
  const QString Path = Testing::Home() + QStringLiteral("s.ini");
  TDkStorage S;
  EXPECT_EQ(S.GetStoredValue(QStringLiteral("YOK")).toString(), QString());
  // Set by name before any file is read: appended as a plain item.
  S.SetStoredValue(QStringLiteral("DILDOSYASI"), QStringLiteral("English.lng"));
  S.SetStoredValue(QStringLiteral("SAYI"), 42);
  ASSERT_EQ(S.StoredValues()->Count(), 2);
  EXPECT_FALSE(S.StoredValues()->Items(0)->Encode);
  S.SetFileName(Path); // the file does not exist: the values stay
  EXPECT_EQ(S.GetStoredValue(QStringLiteral("dildosyasi")).toString(), QStringLiteral("English.lng"));
  S.SaveValues();

  TMemIniFile Ini(Path);
  EXPECT_EQ(Ini.ReadString(QStringLiteral("DkStored"), QStringLiteral("DILDOSYASI"), QString()),
            QStringLiteral("English.lng"));
  EXPECT_EQ(Ini.ReadString(QStringLiteral("DkStored"), QStringLiteral("SAYI"), QString()),
            QStringLiteral("42"));
}

TEST(DkStorage, FileNameChangeRereadsAndSameNameDoesNot) {
  const QString A = Testing::Home() + QStringLiteral("a.ini");
  const QString B = Testing::Home() + QStringLiteral("b.ini");
  WriteTextFile(A, QStringLiteral("[DkStored]\r\nX=a-x\r\nY=a-y\r\n"), TEncoding::UTF8);
  WriteTextFile(B, QStringLiteral("[DkStored]\r\nX=b-x\r\n"), TEncoding::UTF8);

  TDkStorage S;
  AddItem(S, QStringLiteral("X"), QStringLiteral("d-x"));
  AddItem(S, QStringLiteral("Y"), QStringLiteral("d-y"));
  S.SetFileName(A);
  EXPECT_EQ(S.GetStoredValue(QStringLiteral("X")).toString(), QStringLiteral("a-x"));

  WriteTextFile(A, QStringLiteral("[DkStored]\r\nX=changed\r\n"), TEncoding::UTF8);
  S.SetFileName(A);
  EXPECT_EQ(S.GetStoredValue(QStringLiteral("X")).toString(), QStringLiteral("a-x"));

  // B has X but no Y: Y keeps the value read from A.
  S.SetFileName(B);
  EXPECT_EQ(S.GetStoredValue(QStringLiteral("X")).toString(), QStringLiteral("b-x"));
  EXPECT_EQ(S.GetStoredValue(QStringLiteral("Y")).toString(), QStringLiteral("a-y"));
}

TEST(DkStorage, SaveLeavesOtherSectionsAndInactiveStoreTouchesNoFile) {
  const QString Path = Testing::Home() + QStringLiteral("ayar.ini");
  WriteTextFile(Path,
                QStringLiteral("[Genel]\r\n; yorum\r\nSUNUCU=127.0.0.1\r\n[DkStored]\r\nA=1\r\n"),
                TEncoding::UTF8);
  TDkStorage S;
  AddItem(S, QStringLiteral("A"), QStringLiteral("0"));
  S.SetFileName(Path);
  EXPECT_EQ(S.GetStoredValue(QStringLiteral("A")).toString(), QStringLiteral("1"));
  S.SetStoredValue(QStringLiteral("A"), QStringLiteral("2"));
  S.SaveValues();
  const QString Text = FileText(Path);
  EXPECT_TRUE(Text.startsWith(QStringLiteral("[Genel]\r\n; yorum\r\nSUNUCU=127.0.0.1\r\n")));
  TMemIniFile Ini(Path);
  EXPECT_EQ(Ini.ReadString(QStringLiteral("DkStored"), QStringLiteral("A"), QString()), QStringLiteral("2"));

  // Switched off, the store neither reads nor writes its file.
  S.SetActive(false);
  S.SetStoredValue(QStringLiteral("A"), QStringLiteral("3"));
  S.SaveValues();
  EXPECT_EQ(TMemIniFile(Path).ReadString(QStringLiteral("DkStored"), QStringLiteral("A"), QString()),
            QStringLiteral("2"));
  S.RestoreValues();
  EXPECT_EQ(S.GetStoredValue(QStringLiteral("A")).toString(), QStringLiteral("3"));
  // Switched on again, the values are read from the file.
  S.SetActive(true);
  EXPECT_EQ(S.GetStoredValue(QStringLiteral("A")).toString(), QStringLiteral("2"));
}

TEST(DkStorage, CollectionLookupAndDisplayNames) {
  TDkStorage S;
  TStoredValues *L = S.StoredValues();
  L->Add()->Name = QStringLiteral("Şehir");
  L->Add();
  L->Insert(0)->Name = QStringLiteral("Ilk");
  EXPECT_EQ(L->IndexOf(QStringLiteral("şehir")), 1);
  EXPECT_EQ(L->IndexOf(QStringLiteral("yok")), -1);
  EXPECT_EQ(L->Items(2)->DisplayName(), QStringLiteral("Item 2"));
  EXPECT_EQ(L->Items(1)->DisplayName(), QStringLiteral("Şehir"));
  EXPECT_THROW(L->Items(3), EListError);
  L->Clear();
  EXPECT_EQ(L->Count(), 0);
}

// The lookup by name follows every change of the collection between lookups: a name
// changed through the item's field (in place or by assignment), items added at the end,
// put before others, deleted, and names that fold to one (the first item wins).
TEST(DkStorage, LookupFollowsTheCollectionsChanges) {
  TDkStorage S;
  TStoredValues *L = S.StoredValues();
  L->Add()->Name = QStringLiteral("Dizin");
  L->Add()->Name = QStringLiteral("Yazıcı");
  L->Add()->Name = QStringLiteral("DİZİN"); // folds to the first one's name
  struct TCase {
    const char *Name;
    int Index;
  };
  auto Bak = [L](std::initializer_list<TCase> ACases) {
    for (const TCase &C : ACases)
      EXPECT_EQ(L->IndexOf(QString::fromUtf8(C.Name)), C.Index) << C.Name;
  };
  Bak({{"dizin", 0}, {"DIZIN", 0}, {"dızın", 0}, {"YAZICI", 1}, {"yazici", 1}, {"Yok", -1}});

  // Renamed in place and by assignment.
  L->Items(0)->Name.append(QStringLiteral("2"));
  L->Items(1)->Name = QStringLiteral("Kasa");
  Bak({{"dizin", 2}, {"Dizin2", 0}, {"Yazıcı", -1}, {"kasa", 1}});

  // Added at the end, with its name given after the lookup that came before it.
  TStoredValue *Yeni = L->Add();
  Bak({{"", 3}});
  Yeni->Name = QStringLiteral("Son");
  Bak({{"son", 3}, {"", -1}});

  // Put before the others, then deleted again.
  L->Insert(0)->Name = QStringLiteral("Kasa");
  Bak({{"kasa", 0}, {"dizin2", 1}, {"dizin", 3}, {"son", 4}});
  L->Delete(0);
  L->Delete(0);
  Bak({{"kasa", 0}, {"dizin", 1}, {"dizin2", -1}, {"son", 2}});

  // Named values go the same road.
  S.SetStoredValue(QStringLiteral("SON"), QStringLiteral("x"));
  S.SetStoredValue(QStringLiteral("Yeni"), QStringLiteral("y"));
  EXPECT_EQ(L->Count(), 4);
  EXPECT_EQ(L->Items(2)->Value, QStringLiteral("x"));
  EXPECT_EQ(S.GetStoredValue(QStringLiteral("yenı")).toString(), QStringLiteral("y"));
  L->Clear();
  Bak({{"kasa", -1}, {"yeni", -1}});
}
