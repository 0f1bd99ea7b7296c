/*
 * Drives the INI classes through real files in the test home, comparing exact bytes or what a
 * fresh object reads back. TMemIniFile keeps its changes in memory, so a test that looks at the
 * disk calls UpdateFile first; TIniFile reaches the disk with each write and sees other writers'
 * changes. The helpers move raw bytes, so encodings and CR LF are compared as they lie in the
 * file.
 */
#include "platform/rtl/IniFiles.h"
#include "testing/TestHome.h"

#include <QFile>

#include <gtest/gtest.h>

#include <memory>

namespace {

// ASSERT_TRUE cannot stand in a function that returns a value, so a failed open is only recorded
// and the caller compares against empty bytes.
QByteArray FileBytes(const QString &APath) {
  QFile F(APath);
  EXPECT_TRUE(F.open(QIODevice::ReadOnly)) << APath.toStdString();
  return F.readAll();
}

// Opening for writing truncates, so a call replaces the whole file. A failed ASSERT leaves this
// helper only; the calling test runs on.
void PutFile(const QString &APath, const QByteArray &ABytes) {
  QFile F(APath);
  ASSERT_TRUE(F.open(QIODevice::WriteOnly));
  F.write(ABytes);
}

QStringList Lines(const TStrings &L) { return L.ToStringList(); }

// Windows-1254 has all these letters too, so the same text can pass through each encoding tested
// below.
const QString Turkish = QString::fromUtf8("ŞĞÜİÖÇ ışığ");

} // namespace

TEST(MemIniFile, RoundTripKeepsOrderEmptySectionAndTurkishText) {
  const QString Path = Testing::Home() + "ayar.ini";
  {
    TMemIniFile Ini(Path);
    Ini.WriteString("Zeta", "b", "2");
    Ini.WriteString("Zeta", "a", "1");
    // An empty section name is a section like the others and is written as [].
    Ini.WriteString("", "LANGUAGEFILE", "Türkçe.lng");
    Ini.WriteString("Alfa", "Metin", Turkish);
    // Zeta gets this key after two other sections were begun; it must join the first block, not
    // open a second [Zeta].
    Ini.WriteString("Zeta", "c", "3");
    Ini.UpdateFile();
  }
  // UTF-8 without a mark, CR LF line ends, sections and keys in writing order.
  EXPECT_EQ(FileBytes(Path), QString::fromUtf8("[Zeta]\r\nb=2\r\na=1\r\nc=3\r\n[]\r\n"
                                               "LANGUAGEFILE=Türkçe.lng\r\n[Alfa]\r\nMetin=") +
                                 Turkish.toUtf8() + "\r\n");
  TMemIniFile Back(Path);
  TStringList Sections, Keys, Values;
  Back.ReadSections(&Sections);
  EXPECT_EQ(Lines(Sections), QStringList({"Zeta", "", "Alfa"}));
  Back.ReadSection("zeta", &Keys);
  EXPECT_EQ(Lines(Keys), QStringList({"b", "a", "c"}));
  Back.ReadSectionValues("ZETA", &Values);
  EXPECT_EQ(Lines(Values), QStringList({"b=2", "a=1", "c=3"}));
  EXPECT_EQ(Back.ReadString("alfa", "METIN", ""), Turkish);
  EXPECT_EQ(Back.ReadString("", "languagefile", ""), QString::fromUtf8("Türkçe.lng"));
  EXPECT_TRUE(Back.SectionExists(""));
  EXPECT_FALSE(Back.SectionExists("Beta"));
}

TEST(MemIniFile, LookupsAreCaseBlindWithTheTurkishI) {
  TMemIniFile Ini(Testing::Home() + "x.ini");
  Ini.WriteString("FormSetting", "Dizin", "a");
  // The four letters I, ı, İ and i count as one: the stored name has a dotted i, yet each spelling
  // finds it.
  for (const char *S : {"FORMSETTING", "formsetting", "FORMSETTİNG", "formsettıng"})
    EXPECT_EQ(Ini.ReadString(QString::fromUtf8(S), "DİZİN", "-"), "a") << S;
  EXPECT_EQ(Ini.ReadString("FormSetting", "DIZIN", "-"), "a");
  // Writing with other casing replaces the value and keeps the first spelling.
  Ini.WriteString("FORMSETTING", "dizin", "b");
  TStringList Keys, Sections;
  Ini.ReadSection("FormSetting", &Keys);
  Ini.ReadSections(&Sections);
  EXPECT_EQ(Lines(Keys), QStringList({"Dizin"}));
  EXPECT_EQ(Lines(Sections), QStringList({"FormSetting"}));
  EXPECT_EQ(Ini.ReadString("formsetting", "Dizin", ""), "b");
  EXPECT_TRUE(Ini.ValueExists("FORMSETTING", "dizin"));

  // With the last argument true, casing counts: section "a" is not "A", so the default comes back.
  TMemIniFile Exact(Testing::Home() + "y.ini", TEncoding::UTF8NoBOM, true);
  Exact.WriteString("A", "Key", "1");
  EXPECT_EQ(Exact.ReadString("a", "Key", "-"), "-");
  EXPECT_EQ(Exact.ReadString("A", "Key", "-"), "1");
}

TEST(MemIniFile, ParsingTrimsAndKeepsCommentsAndBlankLines) {
  const QString Path = Testing::Home() + "c.ini";
  PutFile(Path, "; header comment\r\n"
                "\r\n"
                "[ Genel ]\r\n"
                "  Ad =  Otel Deniz  \r\n"
                "; a comment in the section\r\n"
                "Quoted=\"  q  \"\r\n"
                "NoEquals\r\n"
                "Dup=first\r\n"
                "Dup=second\r\n"
                "\r\n"
                "[Other]\r\n"
                "x=1\r\n"
                "[genel]\r\n"
                "Later=joins the first section\r\n");
  TMemIniFile Ini(Path);
  EXPECT_EQ(Ini.ReadString("Genel", "Ad", ""), "Otel Deniz");
  EXPECT_EQ(Ini.ReadString("Genel", "Quoted", ""), "\"  q  \""); // quotes stay
  // Of two lines with one key the first wins, though ReadSection below lists both. NoEquals has no
  // equals sign and is not listed as a key.
  EXPECT_EQ(Ini.ReadString("Genel", "Dup", ""), "first");
  EXPECT_EQ(Ini.ReadString("Genel", "Later", ""), "joins the first section");
  TStringList Keys;
  Ini.ReadSection("Genel", &Keys);
  EXPECT_EQ(Lines(Keys), QStringList({"Ad", "Quoted", "Dup", "Dup", "Later"}));

  Ini.WriteString("Genel", "Yeni", "v");
  // One call removes both Dup lines; removing just the first would bring "second" to light.
  Ini.DeleteKey("Genel", "Dup");
  Ini.EraseSection("Other");
  Ini.UpdateFile();
  // The new key goes before the blank line that closes the section; comments stay.
  EXPECT_EQ(FileBytes(Path), "; header comment\r\n"
                             "\r\n"
                             "[Genel]\r\n"
                             "Ad=Otel Deniz\r\n"
                             "; a comment in the section\r\n"
                             "Quoted=\"  q  \"\r\n"
                             "NoEquals\r\n"
                             "\r\n"
                             "Later=joins the first section\r\n"
                             "Yeni=v\r\n");
}

TEST(MemIniFile, ReadsEveryEncodingAndKeepsMarkedOnesOnRewrite) {
  const QString Path = Testing::Home() + "e.ini";
  const QString Text = "[Otel]\r\nAd=" + Turkish + "\r\n";
  struct {
    QByteArray Bytes;
    // A QByteArray made from a literal ends at its first zero byte, so the Unicode case compares
    // three bytes: FF FE 5B.
    QByteArray Prefix; // how the rewrite starts
  } Cases[] = {
      {Text.toUtf8(), "[Otel]"},
      {"\xEF\xBB\xBF" + Text.toUtf8(), "\xEF\xBB\xBF["},
      {EncodeText(Text, TEncoding::Unicode), "\xFF\xFE[\0"},
      {StringToCp1254(Text), "[Otel]\r\nAd=\xDE\xD0"},
  };
  // The last case has no mark and is not valid UTF-8, so it must be read as Windows-1254. Its
  // rewrite must keep DE D0 for ŞĞ, where UTF-8 would take four bytes.
  for (const auto &C : Cases) {
    PutFile(Path, C.Bytes);
    TMemIniFile Ini(Path);
    EXPECT_EQ(Ini.ReadString("OTEL", "ad", ""), Turkish);
    Ini.WriteString("Otel", "Yeni", "1");
    Ini.UpdateFile();
    EXPECT_TRUE(FileBytes(Path).startsWith(C.Prefix)) << FileBytes(Path).toHex().toStdString();
    TMemIniFile Back(Path);
    EXPECT_EQ(Back.ReadString("Otel", "Ad", ""), Turkish);
    EXPECT_EQ(Back.ReadInteger("Otel", "Yeni", 0), 1);
  }
  // A chosen encoding wins over the file's.
  TMemIniFile Ini(Path, TEncoding::UTF8);
  // The loop left a Windows-1254 file here. No value is changed, yet UpdateFile rewrites it in the
  // encoding given to the constructor.
  Ini.UpdateFile();
  EXPECT_TRUE(FileBytes(Path).startsWith("\xEF\xBB\xBF[Otel]"));
}

TEST(MemIniFile, TypedValues) {
  TMemIniFile Ini(Testing::Home() + "t.ini");
  struct {
    const char *Stored;
    // The default is -1, so most rows with -1 are texts that do not parse: a trailing blank,
    // letters, or a number past 32 bits. Eight hex digits fill the 32 bits and wrap into the sign:
    // $FFFFFFFE is 4294967294 - 4294967296 = -2. That row is needed because $FFFFFFFF gives -1
    // whether it is read or refused.
    int Int;
  } Ints[] = {{"42", 42}, {"-7", -7}, {"$1F", 31}, {"0x10", 16}, {" 5", 5}, {"5 ", -1},
              {"abc", -1}, {"", -1}, {"99999999999", -1}, {"$FFFFFFFF", -1},
              {"$FFFFFFFE", -2}, {"x10", 16}, {"$100000000", -1}};
  for (const auto &C : Ints) {
    Ini.WriteString("S", "I", C.Stored);
    EXPECT_EQ(Ini.ReadInteger("S", "I", -1), C.Int) << C.Stored;
  }
  EXPECT_EQ(Ini.ReadInteger("S", "missing", 9), 9);
  Ini.WriteInt64("S", "Big", 1234567890123LL);
  EXPECT_EQ(Ini.ReadInt64("S", "Big", 0), 1234567890123LL);

  Ini.WriteBool("S", "B", true);
  EXPECT_EQ(Ini.ReadString("S", "B", ""), "1");
  EXPECT_TRUE(Ini.ReadBool("S", "B", false));
  Ini.WriteBool("S", "B", false);
  EXPECT_EQ(Ini.ReadString("S", "B", ""), "0");
  EXPECT_FALSE(Ini.ReadBool("S", "B", true));
  Ini.WriteString("S", "B", "True"); // not a number: the default
  // Both defaults are tried, since with true alone a text read as true would look the same.
  EXPECT_TRUE(Ini.ReadBool("S", "B", true));
  EXPECT_FALSE(Ini.ReadBool("S", "B", false));

  struct {
    // The text has a decimal comma and is rounded: 0.1 + 0.2 is 0.30000000000000004 as a double
    // but is stored as 0,3. Exponents appear for 1e20 and 1.5e-7, while 0.00001 is still written
    // out.
    double Value;
    const char *Text;
  } Floats[] = {{1.5, "1,5"},       {-0.25, "-0,25"},  {1234567.125, "1234567,125"},
                {0.1 + 0.2, "0,3"}, {100, "100"},      {1e20, "1E20"},
                {1.5e-7, "1,5E-7"}, {0.00001, "0,00001"}};
  for (const auto &F : Floats) {
    Ini.WriteFloat("S", "F", F.Value);
    EXPECT_EQ(Ini.ReadString("S", "F", ""), F.Text);
    // Rounding loses the last bits, so the tolerance scales with the value: about 3e-15 for 0.3,
    // but a million for 1e20.
    EXPECT_NEAR(Ini.ReadFloat("S", "F", 0), F.Value, std::abs(F.Value) * 1e-14);
  }
  // Reading is wider than writing: point or comma, a plus sign, blanks around the number and
  // either case of E all give 2.5.
  for (const char *S : {"2.5", "2,5", " 2,5 ", "+2.5", "25e-1", "0,25E1"}) {
    Ini.WriteString("S", "F", S);
    EXPECT_DOUBLE_EQ(Ini.ReadFloat("S", "F", 0), 2.5) << S;
  }
  // These give the default: both separators together, trailing letters, an empty text, an exponent
  // without digits, and 1e999, which overflows a double.
  for (const char *S : {"1.234,5", "abc", "", "2,5x", "1e999", "2,5E"}) {
    Ini.WriteString("S", "F", S);
    EXPECT_DOUBLE_EQ(Ini.ReadFloat("S", "F", -1), -1) << S;
  }

  const TDateTime Day = EncodeDate(2024, 3, 5);
  const TDateTime Stamp = Day + EncodeTime(9, 5, 7, 0);
  // WriteDate drops the time of day, so the stamp 45356.3786 reads back as exactly 45356.
  Ini.WriteDate("S", "D", Stamp);
  EXPECT_EQ(Ini.ReadString("S", "D", ""), "05.03.2024");
  EXPECT_DOUBLE_EQ(Ini.ReadDate("S", "D", 0), Day);
  Ini.WriteDateTime("S", "DT", Stamp);
  EXPECT_EQ(Ini.ReadString("S", "DT", ""), "05.03.2024 09:05:07");
  // A time is a fraction of a day and rarely exact in binary; 1e-9 of a day is under 0.1
  // milliseconds.
  EXPECT_NEAR(Ini.ReadDateTime("S", "DT", 0), Stamp, 1e-9);
  // At midnight the time is left out of the text, and ReadDateTime must accept the date alone.
  Ini.WriteDateTime("S", "DT", Day);
  EXPECT_EQ(Ini.ReadString("S", "DT", ""), "05.03.2024");
  EXPECT_DOUBLE_EQ(Ini.ReadDateTime("S", "DT", 0), Day);
  Ini.WriteTime("S", "T", Stamp);
  EXPECT_EQ(Ini.ReadString("S", "T", ""), "09:05:07");
  EXPECT_NEAR(Ini.ReadTime("S", "T", 0), EncodeTime(9, 5, 7, 0), 1e-9);
  // One-digit days and months are accepted, and the two-digit year 24 is read as 2024.
  Ini.WriteString("S", "D", "5.3.24");
  EXPECT_DOUBLE_EQ(Ini.ReadDate("S", "D", 0), Day);
  Ini.WriteString("S", "D", "31.02.2024");
  EXPECT_DOUBLE_EQ(Ini.ReadDate("S", "D", -1), -1);
}

TEST(MemIniFile, DestructorDoesNotWriteAndStringsRoundTrip) {
  const QString Path = Testing::Home() + "m.ini";
  {
    TMemIniFile Ini(Path);
    Ini.WriteString("A", "k", "v");
  }
  EXPECT_FALSE(QFile::exists(Path));

  TMemIniFile Ini(Path);
  TStringList L;
  L.SetText("[A]\nk=v\n[]\nx=1\n");
  // SetStrings parses the lines as if they came from a file, including the empty section name; no
  // file exists at this point.
  Ini.SetStrings(&L);
  EXPECT_EQ(Ini.ReadString("", "x", ""), "1");
  TStringList Out;
  Ini.GetStrings(&Out);
  EXPECT_EQ(Lines(Out), QStringList({"[A]", "k=v", "[]", "x=1"}));
  Ini.Clear();
  Ini.ReadSections(&Out);
  EXPECT_EQ(Out.Count(), 0);

  PutFile(Testing::Home() + "other.ini", "[B]\r\ny=2\r\n");
  // With true the new file is read at once, so B appears without a new object.
  Ini.Rename(Testing::Home() + "other.ini", true);
  EXPECT_EQ(Ini.ReadString("B", "y", ""), "2");
  EXPECT_EQ(Ini.FileName(), Testing::Home() + "other.ini");
}

TEST(MemIniFile, ValuesWithLineBreaksCannotMakeKeysOfTheirOwn) {
  const QString Path = Testing::Home() + "n.ini";
  TMemIniFile Ini(Path);
  Ini.WriteString("A", "Not", "x\r\n[Yetki]\r\nYetkili=1");
  Ini.UpdateFile();
  TMemIniFile Back(Path);
  EXPECT_FALSE(Back.SectionExists("Yetki"));
  // CR and LF each become one blank, hence two between the parts. Written as they were, the next
  // load would take [Yetki] for a section header.
  EXPECT_EQ(Back.ReadString("A", "Not", ""), "x  [Yetki]  Yetkili=1");
}

TEST(MemIniFile, UnwritableFileRaises) {
  TMemIniFile Ini(Testing::Home() + "no/such/folder/a.ini");
  Ini.WriteString("A", "k", "v");
  // The missing folder is noticed only here, as WriteString touches memory alone.
  EXPECT_THROW(Ini.UpdateFile(), EFCreateError);
}

TEST(IniFile, WritesThroughAndStripsQuotes) {
  const QString Path = Testing::Home() + "DSA.ini";
  TIniFile Ini(Path);
  Ini.WriteBool("DSA", "Uyari1", false);
  EXPECT_TRUE(QFile::exists(Path));
  {
    TMemIniFile Other(Path);
    EXPECT_FALSE(Other.ReadBool("dsa", "UYARI1", true));
  }
  // The quotes are taken off on reading, and only as a matching pair, single or double. Blanks
  // inside them survive; a lone opening quote stays part of the value.
  Ini.WriteString("DSA", "Q1", "\"  spaced  \"");
  Ini.WriteString("DSA", "Q2", "'x'");
  Ini.WriteString("DSA", "Q3", "\"unbalanced");
  EXPECT_EQ(Ini.ReadString("DSA", "Q1", ""), "  spaced  ");
  EXPECT_EQ(Ini.ReadString("DSA", "Q2", ""), "x");
  EXPECT_EQ(Ini.ReadString("DSA", "Q3", ""), "\"unbalanced");
  TStringList Values;
  Ini.ReadSectionValues("DSA", &Values);
  EXPECT_EQ(Values.Values("Q2"), "x");

  // Another writer's change is seen by the next read.
  {
    // This object loads the file as it stands now, so its rewrite keeps the keys written through
    // Ini.
    TMemIniFile Other(Path);
    Other.WriteString("DSA", "FromOther", Turkish);
    Other.UpdateFile();
  }
  EXPECT_EQ(Ini.ReadString("DSA", "FromOther", ""), Turkish);
  Ini.DeleteKey("DSA", "Q3");
  // Erasing a section that does not exist is no error.
  Ini.EraseSection("Nothing");
  {
    TMemIniFile Other(Path);
    EXPECT_FALSE(Other.ValueExists("DSA", "Q3"));
    EXPECT_TRUE(Other.ValueExists("DSA", "FromOther"));
  }
  Ini.EraseSection("dsa");
  TStringList Sections;
  TMemIniFile(Path).ReadSections(&Sections);
  EXPECT_EQ(Sections.Count(), 0);

  TIniFile Bad(Testing::Home() + "no/such/folder/a.ini");
  EXPECT_THROW(Bad.WriteString("A", "k", "v"), EIniFileException);
  // Reading from a file that cannot be there gives the default, while writing to it raises.
  EXPECT_EQ(Bad.ReadString("A", "k", "d"), "d");
}
