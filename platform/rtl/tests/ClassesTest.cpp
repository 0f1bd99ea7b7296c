/*
 * Checks TStringList and the file, memory and string streams by running them and comparing the
 * results with fixed values. List contents are compared through Lines, as one QStringList. File
 * tests work under Testing::Home(): PutFile lays down raw bytes and FileBytes reads them back, so
 * encodings are judged by what is on disk. Within a test the steps build on each other, so the
 * expected indexes and counts depend on the calls above them.
 */
#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"
#include "testing/TestHome.h"

#include <QBuffer>
#include <QFile>

#include <gtest/gtest.h>

namespace {

QStringList Lines(const TStrings &L) { return L.ToStringList(); }

// Uses EXPECT, since gtest's ASSERT needs a function returning void. After a failed open the
// failure is recorded and the result is empty.
QByteArray FileBytes(const QString &APath) {
  QFile F(APath);
  EXPECT_TRUE(F.open(QIODevice::ReadOnly));
  return F.readAll();
}

// A failed ASSERT leaves this helper alone; the calling test goes on.
void PutFile(const QString &APath, const QByteArray &ABytes) {
  QFile F(APath);
  ASSERT_TRUE(F.open(QIODevice::WriteOnly));
  F.write(ABytes);
}

// Adds one to the caller's int when destroyed, so that ownership can be checked as a number. The
// int must outlive the object.
class TCounted : public TObject {
public:
  explicit TCounted(int &ACounter) : FCounter(ACounter) {}
  ~TCounted() override { ++FCounter; }

private:
  int &FCounter;
};

} // namespace

TEST(StringList, AddInsertDeleteAndBounds) {
  TStringList L;
  EXPECT_EQ(L.Add("b"), 0);
  EXPECT_EQ(L.Add("c"), 1);
  L.Insert(0, "a");
  EXPECT_EQ(Lines(L), QStringList({"a", "b", "c"}));
  L.Delete(1);
  EXPECT_EQ(Lines(L), QStringList({"a", "c"}));
  L.SetStrings(1, "z");
  EXPECT_EQ(L[1], "z");
  L.Exchange(0, 1);
  EXPECT_EQ(Lines(L), QStringList({"z", "a"}));
  L.Add("m");
  // The second index is the place the line ends up in: {z, a, m} with 2 to 0 gives {m, z, a}.
  L.Move(2, 0);
  EXPECT_EQ(Lines(L), QStringList({"m", "z", "a"}));
  // Three lines make 0 to 2 the valid indexes, so 3 is the first one refused.
  EXPECT_THROW(L.Get(3), EListError);
  EXPECT_THROW(L.Delete(-1), EListError);
  EXPECT_THROW(L.Insert(5, "x"), EListError);
  QStringList Seen;
  for (const QString &S : L)
    Seen << S;
  EXPECT_EQ(Seen, Lines(L));
}

TEST(StringList, LookupsAreCaseBlindUnlessCaseSensitive) {
  TStringList L;
  L.Add("Kaydet");
  L.Add("DİZİN");
  L.Add("Database=x.fdb");
  EXPECT_EQ(L.IndexOf("KAYDET"), 0);
  // The Turkish I letters count as one letter whatever the casing.
  EXPECT_EQ(L.IndexOf("dizin"), 1);
  EXPECT_EQ(L.IndexOf("DIZIN"), 1);
  EXPECT_EQ(L.IndexOfName("DATABASE"), 2);
  EXPECT_EQ(L.IndexOf("yok"), -1);
  // The switch acts on lines already in the list: the same "Kaydet" is no longer found as
  // "KAYDET".
  L.SetCaseSensitive(true);
  EXPECT_EQ(L.IndexOf("KAYDET"), -1);
  EXPECT_EQ(L.IndexOf("Kaydet"), 0);
}

TEST(StringList, NamesAndValues) {
  TStringList L;
  // The indexes used below follow this text: 0 Database, 1 User, 2 plain, 3 Empty, 4 A. The last
  // line splits at its first "=", giving the name "A" and the value "b=c".
  L.SetText("Database=C:\\DB\\a.fdb\r\nUser = sysdba\r\nplain\r\nEmpty=\r\nA=b=c\r\n");
  EXPECT_EQ(L.Values("database"), "C:\\DB\\a.fdb");
  EXPECT_EQ(L.Values("User "), " sysdba"); // nothing is trimmed
  EXPECT_EQ(L.Values("plain"), "");
  EXPECT_EQ(L.Values("missing"), "");
  EXPECT_EQ(L.Values("A"), "b=c");
  EXPECT_EQ(L.Names(0), "Database");
  EXPECT_EQ(L.Names(2), "");
  EXPECT_EQ(L.ValueFromIndex(2), "");
  EXPECT_EQ(L.ValueFromIndex(4), "b=c");

  L.SetValues("DriverName", "IB"); // new name: appended
  EXPECT_EQ(L[L.Count() - 1], "DriverName=IB");
  L.SetValues("DATABASE", "b.fdb"); // existing: replaced in place, with the given name
  EXPECT_EQ(L[0], "DATABASE=b.fdb");
  const int N = L.Count();
  // The blank belongs to the name, as the line reads "User = sysdba"; without it this call would
  // not match that line.
  L.SetValues("user ", ""); // empty value removes the line
  EXPECT_EQ(L.Count(), N - 1);
  EXPECT_EQ(L.IndexOfName("User "), -1);

  L.SetNameValueSeparator(':');
  L.Add("Host:127.0.0.1");
  EXPECT_EQ(L.Values("host"), "127.0.0.1");
}

TEST(StringList, TextJoinsWithCrLfAndSplitsEveryLineBreak) {
  TStringList L;
  EXPECT_EQ(L.Text(), "");
  L.Add("a");
  L.Add("");
  L.Add("b");
  // Each line, the last one too, ends with CR LF, so the empty middle line shows as two breaks in
  // a row.
  EXPECT_EQ(L.Text(), "a\r\n\r\nb\r\n");

  struct {
    const char *Text;
    QStringList Lines;
  } Cases[] = {
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\r\n\r\n", {"a", ""}},
      {"a\n\rb", {"a", "", "b"}}, // LF CR is two breaks
      {"\r\n", {""}},
      {"", {}},
  };
  for (const auto &C : Cases) {
    // One list takes every case in turn, so the final empty text also proves that SetText drops
    // the lines of the case before.
    L.SetText(C.Text);
    EXPECT_EQ(Lines(L), C.Lines) << C.Text;
  }
  L.SetText("x\ny");
  // Leaves out the break after the last line and keeps the one between x and y.
  L.SetTrailingLineBreak(false);
  EXPECT_EQ(L.Text(), "x\r\ny");
}

TEST(StringList, CommaTextQuoting) {
  struct {
    QStringList Lines;
    const char *Comma;
  } Cases[] = {
      {{"a", "b", "c"}, "a,b,c"},
      {{"a b", "c"}, "\"a b\",c"},
      {{"x,y"}, "\"x,y\""},
      {{"say \"hi\""}, "\"say \"\"hi\"\"\""},
      {{"a", "", "b"}, "a,,b"},
      {{""}, "\"\""},
      {{}, ""},
      {{"Çağrı Şen", "ığ"}, "\"Çağrı Şen\",ığ"},
  };
  for (const auto &C : Cases) {
    TStringList L;
    L.AddStrings(C.Lines);
    EXPECT_EQ(L.CommaText(), QString::fromUtf8(C.Comma)) << C.Comma;
    TStringList Back;
    // Reading back what CommaText wrote holds quoting and parsing to each other. A single empty
    // line is written as a pair of quotes, which keeps it apart from a list without lines, written
    // as nothing.
    Back.SetCommaText(L.CommaText());
    EXPECT_EQ(Lines(Back), C.Lines.isEmpty() ? QStringList() : C.Lines) << C.Comma;
  }

  struct {
    const char *Comma;
    QStringList Lines;
  } Parses[] = {
      {"a b,c", {"a", "b", "c"}},           // blanks split without StrictDelimiter
      {"  a ,  b  ", {"a", "b"}},           // blanks around items dropped
      {"a,", {"a", ""}},                    // a final delimiter adds an empty item
      {"\"a,b\"c,d", {"a,b", "c", "d"}},    // text after a closing quote is an item
      {"\"open", {"open"}},                 // missing closing quote takes the rest
      {"\"\"\"\"", {"\""}},
      {",,", {"", "", ""}},
  };
  for (const auto &P : Parses) {
    TStringList L;
    // Four quotes read as one: the outer two enclose the item and the doubled inner pair stands
    // for a single quote. Two commas alone give three empty items, one on each side of each comma.
    L.SetCommaText(P.Comma);
    EXPECT_EQ(Lines(L), P.Lines) << P.Comma;
  }
}

TEST(StringList, DelimitedTextWithStrictDelimiter) {
  TStringList L;
  L.SetDelimiter(';');
  // Strict splitting cuts at the delimiter alone, so "PC 1" stays one item and the blank after the
  // last ";" is kept.
  L.SetStrictDelimiter(true);
  L.SetDelimitedText("SERVERNAME;PC 1;INSTANCENAME; SQLEXPRESS");
  EXPECT_EQ(Lines(L), QStringList({"SERVERNAME", "PC 1", "INSTANCENAME", " SQLEXPRESS"}));
  EXPECT_EQ(L.DelimitedText(), "SERVERNAME;PC 1;INSTANCENAME; SQLEXPRESS");
  // This line holds the delimiter, so DelimitedText puts it in quotes. CommaText writes it bare,
  // as ";" means nothing there, but quotes the lines with blanks.
  L.Add("a;b");
  EXPECT_TRUE(L.DelimitedText().endsWith(";\"a;b\""));
  // CommaText keeps its own rules whatever the list's delimiter.
  EXPECT_EQ(L.CommaText(), "SERVERNAME,\"PC 1\",INSTANCENAME,\" SQLEXPRESS\",a;b");
  L.SetStrictDelimiter(false);
  L.SetDelimitedText("a b;c");
  EXPECT_EQ(Lines(L), QStringList({"a", "b", "c"}));
}

TEST(StringList, SortedListsAndDuplicates) {
  TStringList L;
  // Set before the lines are added, so each Add must find its own place.
  L.SetSorted(true);
  for (const char *S : {"Zeynep", "ahmet", "Çetin", "Cem", "Şule", "Ömer", "Sema", "Ali"})
    L.Add(QString::fromUtf8(S));
  // Turkish alphabetic order, case-blind.
  EXPECT_EQ(Lines(L), QStringList({"ahmet", "Ali", "Cem", "Çetin", "Ömer", "Sema", "Şule",
                                   "Zeynep"}));
  int Index = -1;
  EXPECT_TRUE(L.Find("CEM", Index));
  EXPECT_EQ(Index, 2);
  EXPECT_FALSE(L.Find("Can", Index));
  // On a miss Index is the place where the text would go: "Can" sorts after "Ali" at 1 and before
  // "Cem" at 2.
  EXPECT_EQ(Index, 2);
  EXPECT_EQ(L.IndexOf("zeynep"), 7);
  EXPECT_EQ(L.IndexOf("şULE"), 6);

  // dupIgnore: the line already there answers.
  EXPECT_EQ(L.Add("AHMET"), 0);
  EXPECT_EQ(L.Count(), 8);
  L.SetDuplicates(dupError);
  EXPECT_THROW(L.Add("ali"), EListError);
  EXPECT_EQ(L.Count(), 8);
  L.SetDuplicates(dupAccept);
  // An accepted duplicate goes behind its equal: "Ali" stays at 1 and "ALI" lands at 2.
  EXPECT_EQ(L.Add("ALI"), 2);
  EXPECT_EQ(L.Count(), 9);
  // Both calls name a position themselves, which could break the sort order, so a sorted list
  // refuses them.
  EXPECT_THROW(L.Insert(0, "x"), EListError);
  EXPECT_THROW(L.SetStrings(0, "x"), EListError);

  // An unsorted list keeps duplicates whatever Duplicates says.
  TStringList U;
  U.SetDuplicates(dupError);
  U.Add("a");
  U.Add("a");
  EXPECT_EQ(U.Count(), 2);
  U.Add("B");
  U.Add("c");
  // The callback gets two indexes and fetches the lines itself; the minus sign turns the order
  // round. "B" between "c" and "a" shows a case-blind comparison, as by character code it would
  // come last.
  U.CustomSort([](TStringList *List, int I1, int I2) {
    return -Classes::ListCompareText(List->Get(I1), List->Get(I2));
  });
  EXPECT_EQ(Lines(U), QStringList({"c", "B", "a", "a"}));
}

TEST(StringList, OwnsObjectsFreesDeletedAndRemaining) {
  int Freed = 0;
  {
    TStringList L(true);
    L.AddObject("a", new TCounted(Freed));
    L.AddObject("b", new TCounted(Freed));
    L.AddObject("c", new TCounted(Freed));
    L.Move(0, 2); // moving keeps the object
    EXPECT_EQ(Freed, 0);
    // After the move the lines are b, c, a, and the object found at 2 is still the one that came
    // with "a".
    EXPECT_EQ(L.IndexOfObject(L.Objects(2)), 2);
    L.Delete(0);
    EXPECT_EQ(Freed, 1);
  }
  // Delete freed one object and the list's destructor frees the two that remain: 1 + 2 = 3.
  EXPECT_EQ(Freed, 3);
  TStringList NotOwning;
  // Kept lives on the stack, so a list that deleted it would corrupt memory. Its own destructor
  // raises Freed after the last check.
  TCounted Kept(Freed);
  NotOwning.AddObject("k", &Kept);
  NotOwning.Clear();
  EXPECT_EQ(Freed, 3);
}

TEST(StringList, ChangeEventsFollowUpdates) {
  TStringList L;
  int Changes = 0, Changings = 0;
  L.OnChange = [&](TObject *Sender) {
    EXPECT_EQ(Sender, &L);
    ++Changes;
  };
  L.OnChanging = [&](TObject *) { ++Changings; };
  L.Add("a");
  EXPECT_EQ(Changes, 1);
  EXPECT_EQ(Changings, 1);
  // Three edits inside the bracket count as one change, reported at EndUpdate: Changes goes from 1
  // to 2.
  L.BeginUpdate();
  L.Add("b");
  L.Add("c");
  L.Delete(0);
  EXPECT_EQ(Changes, 1);
  L.EndUpdate();
  EXPECT_EQ(Changes, 2);
  EXPECT_EQ(Changings, 2);
  // Replacing the whole text with two lines is also a single change, from 2 to 3.
  L.SetText("x\ny");
  EXPECT_EQ(Changes, 3);
}

TEST(StringList, AssignAndAddStrings) {
  TStringList Src;
  Src.SetSorted(true);
  Src.SetDelimiter(';');
  Src.Add("b");
  Src.Add("a");
  TStringList Dst;
  Dst.Add("old");
  // Assign replaces "old" and brings over the sorting and the delimiter along with the lines.
  Dst.Assign(&Src);
  EXPECT_EQ(Lines(Dst), QStringList({"a", "b"}));
  EXPECT_TRUE(Dst.Sorted());
  EXPECT_EQ(Dst.Delimiter(), ';');
  TStringList Self;
  Self.Add("x");
  // The source grows while it is read here, so a loop running to its live Count would not end. One
  // line must become exactly two.
  Self.AddStrings(&Self);
  EXPECT_EQ(Lines(Self), QStringList({"x", "x"}));
  EXPECT_TRUE(Dst.Equals(&Src));
}

TEST(StringList, LoadDetectsEncodingAndSaveKeepsIt) {
  const QString Turkish = QString::fromUtf8("ŞĞÜİÖÇ ışığ");
  const QString Dir = Testing::Home();
  struct {
    QByteArray Bytes;
    TEncoding Expected;
  } Cases[] = {
      {QByteArray("\xEF\xBB\xBF") + Turkish.toUtf8() + "\r\nb", TEncoding::UTF8},
      {Turkish.toUtf8() + "\nb", TEncoding::UTF8NoBOM},
      {EncodeText(Turkish + "\r\nb", TEncoding::Unicode), TEncoding::Unicode},
      {EncodeText(Turkish + "\r\nb", TEncoding::BigEndianUnicode), TEncoding::BigEndianUnicode},
      {StringToCp1254(Turkish + "\r\nb"), TEncoding::Default},
  };
  // The second and the last case carry no byte order mark. The Turkish letters decide there: their
  // CP1254 bytes are not valid UTF-8, so that file is read as Default.
  for (const auto &C : Cases) {
    const QString Path = Dir + "t.txt";
    PutFile(Path, C.Bytes);
    TStringList L;
    L.LoadFromFile(Path);
    EXPECT_EQ(Lines(L), QStringList({Turkish, "b"})) << int(C.Expected);
    EXPECT_EQ(L.Encoding(), C.Expected);
    // Saving without an encoding writes the file back in the encoding it came in.
    L.SaveToFile(Path);
    TStringList Back;
    Back.LoadFromFile(Path);
    EXPECT_EQ(Lines(Back), Lines(L));
    EXPECT_EQ(Back.Encoding(), C.Expected);
  }

  // A new list saves ANSI unless told otherwise; plain ASCII tells nothing.
  TStringList L;
  L.Add(Turkish);
  L.SaveToFile(Dir + "ansi.txt");
  EXPECT_EQ(FileBytes(Dir + "ansi.txt"), StringToCp1254(Turkish) + "\r\n");
  L.SaveToFile(Dir + "u8.txt", TEncoding::UTF8);
  EXPECT_EQ(FileBytes(Dir + "u8.txt"), "\xEF\xBB\xBF" + Turkish.toUtf8() + "\r\n");
  L.SetWriteBOM(false);
  L.SaveToFile(Dir + "u16.txt", TEncoding::Unicode);
  // With the mark switched off, the first two bytes must be the first letter itself.
  EXPECT_EQ(FileBytes(Dir + "u16.txt").left(2), EncodeText(Turkish, TEncoding::Unicode, false).left(2));
  PutFile(Dir + "ascii.txt", "plain\r\n");
  TStringList A;
  A.SetDefaultEncoding(TEncoding::UTF8NoBOM);
  A.LoadFromFile(Dir + "ascii.txt");
  // ASCII bytes are the same in CP1254 and UTF-8, so loading settles no encoding and Encoding
  // answers with the default set above.
  EXPECT_FALSE(A.HasEncoding());
  EXPECT_EQ(A.Encoding(), TEncoding::UTF8NoBOM);

  // Streams and byte buffers take the same road.
  QBuffer Buf;
  Buf.open(QIODevice::ReadWrite);
  L.SaveToStream(Buf, TEncoding::UTF8NoBOM);
  // Saving leaves the buffer at its end, so it is wound back before being read.
  Buf.seek(0);
  TStringList FromStream;
  FromStream.LoadFromStream(Buf);
  EXPECT_EQ(Lines(FromStream), QStringList({Turkish}));
}

TEST(StringList, MissingFileRaisesNamingIt) {
  TStringList L;
  L.Add("kept");
  const QString Path = Testing::Home() + "yok/none.txt";
  try {
    L.LoadFromFile(Path);
    // Reached when the load raises nothing, which would otherwise pass unnoticed.
    FAIL() << "no exception";
  } catch (const EFOpenError &E) {
    EXPECT_TRUE(E.Message.contains(Path)) << E.Message.toStdString();
  }
  // The failed load must leave the earlier lines alone, so the list may not be emptied before the
  // file is open.
  EXPECT_EQ(Lines(L), QStringList({"kept"}));
  EXPECT_THROW(L.SaveToFile(Path), EFCreateError);
}

TEST(StringList, LoadFindsAFileWrittenInOtherCase) {
  PutFile(Testing::Home() + "Ayar.INI", "a=1\r\n");
  TStringList L;
  // On a case-sensitive file system these are two different names, so a plain open of "ayar.ini"
  // would miss the file.
  L.LoadFromFile(Testing::Home() + "ayar.ini");
  EXPECT_EQ(L.Values("a"), "1");
}

// --- Streams.

TEST(Streams, FileModesOpenMakeAndKeepAFileAsDelphiDoes) {
  const QString Path = Testing::Home() + "akis.bin";
  // Opening a file that is not there fails for reading and for writing alike.
  EXPECT_THROW(TFileStream(Path, fmOpenRead), EFOpenError);
  EXPECT_THROW(TFileStream(Path, fmOpenWrite), EFOpenError);
  // QFile's own WriteOnly mode would create the file; the refused fmOpenWrite must leave nothing
  // behind.
  EXPECT_FALSE(QFile::exists(Path));
  EXPECT_THROW(TFileStream(Testing::Home() + "yok/akis.bin", fmCreate), EFCreateError);
  {
    TFileStream F(Path, fmCreate | fmShareDenyWrite);
    F.WriteBuffer("123456789");
  }
  {
    // Writing over the start keeps the rest.
    TFileStream F(Path, fmOpenWrite);
    F.WriteBuffer("ab");
  }
  // The block above has ended, so the stream is closed before the file is read here. The same
  // holds for the later blocks.
  EXPECT_EQ(FileBytes(Path), QByteArray("ab3456789"));
  {
    TFileStream F(Path, fmOpenReadWrite);
    // The file has 9 bytes, so three before the end is 6. Read(10) then returns the 3 bytes left,
    // while ReadBuffer raises when it cannot get its full count.
    EXPECT_EQ(F.Seek(-3, soEnd), 6);
    EXPECT_EQ(F.Read(10), QByteArray("789"));
    EXPECT_THROW(F.ReadBuffer(1), EReadError);
    // The reads have left the position at the end, so this appends.
    F.WriteBuffer("X");
  }
  EXPECT_EQ(FileBytes(Path), QByteArray("ab3456789X"));
  {
    // fmCreate empties a file that is there.
    TFileStream F(Path, fmCreate);
    EXPECT_EQ(F.Size(), 0);
  }
  EXPECT_EQ(FileBytes(Path), QByteArray());
}

TEST(Streams, MemoryStreamsResizeCopyAndSaveWhole) {
  TMemoryStream M;
  M.WriteBuffer("abcdef");
  // Writing left the position at 6; cutting the stream to 3 bytes pulls it back to 3, where the
  // copy below goes on.
  M.SetSize(3);
  EXPECT_EQ(M.Memory(), QByteArray("abc"));
  EXPECT_EQ(M.Position(), 3);
  TStringStream S(QStringLiteral("çay"));
  // The count is in bytes: "ç" takes two in UTF-8, so "çay" makes 4.
  EXPECT_EQ(M.CopyFrom(S, 0), 4); // the whole source, from its start
  EXPECT_EQ(M.Memory(), QByteArray("abc") + QStringLiteral("çay").toUtf8());
  const QString Path = Testing::Home() + "bellek.bin";
  M.SaveToFile(Path);
  TMemoryStream Back;
  Back.LoadFromFile(Path);
  EXPECT_EQ(Back.Memory(), M.Memory());
  // Loading leaves the position at the start, ready for reading.
  EXPECT_EQ(Back.Position(), 0);
  EXPECT_THROW(M.SaveToFile(Testing::Home() + "yok/bellek.bin"), EFCreateError);
  EXPECT_THROW(Back.LoadFromFile(Testing::Home() + "yok.bin"), EFOpenError);
}
