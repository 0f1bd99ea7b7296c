// The enciphered string list, the dataset walking, the threads, the XML walking and
// the zip extraction of the utilities.
#include "dklib/core/util/DataSetHelperU.h"
#include "dklib/core/util/StringsCipherU.h"
#include "dklib/core/util/ThreadsU.h"
#include "dklib/core/util/UtilsU.h"

#include "platform/db/Fields.h"
#include "platform/db/MemData.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/Shell.h"
#include "testing/EventLoop.h"
#include "testing/TestHome.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <zip.h>

#include <functional>

#include <gtest/gtest.h>

namespace {

// The same file is read twice: with the cipher the lines return, without it the load still
// succeeds but yields scrambled text. A list opened with the wrong setting therefore reports no
// error.
TEST(TStringsCipherTest, EncipheredFileRoundTripsAndReadsScrambledWithoutCipher) {
  const QString File = Testing::Home() + "liste.dat";
  {
    TStringsCipher L(true);
    L.Add(QStringLiteral("Sunucu=127.0.0.1"));
    L.Add(QStringLiteral("Kullanıcı=şule"));
    L.SaveToFile(File, TEncoding::UTF8);
  }
  EXPECT_FALSE(ReadFileBytes(File).contains("Sunucu"));

  // This constructor loads the file at once and remembers its name in FLastLoadFile.
  TStringsCipher Same(File, true);
  EXPECT_EQ(Same.Count(), 2);
  EXPECT_EQ(Same.Get(1), QStringLiteral("Kullanıcı=şule"));
  EXPECT_EQ(Same.FLastLoadFile, File);

  TStringsCipher Plain(false);
  EXPECT_TRUE(Plain.LoadFile(File));
  EXPECT_FALSE(Plain.Text().contains(QStringLiteral("Sunucu")));
  EXPECT_FALSE(Plain.Text().isEmpty());
}

TEST(TStringsCipherTest, LoadErrorsKeepTheLinesAndSaveFollowsItsRules) {
  const QString Home = Testing::Home();
  TStringsCipher L(false);
  L.Add("eski");
  // LoadFromFile passes over a missing file in silence and keeps the old lines; LoadFile tells the
  // same case by returning false.
  L.LoadFromFile(Home + "yok.txt");
  EXPECT_EQ(L.Text(), "eski\r\n");
  EXPECT_FALSE(L.LoadFile(Home + "yok.txt"));
  EXPECT_FALSE(L.Save(true)); // nothing was loaded

  const QString File = Home + "ayar.txt";
  WriteTextFile(File, "a=1\r\n", TEncoding::UTF8);
  ASSERT_TRUE(L.LoadFile(File));
  L.Add("b=2");
  // Save takes no name: it writes to the file last loaded, which is why the call before any
  // successful load had to fail.
  EXPECT_TRUE(L.Save(false));
  EXPECT_EQ(ReadTextFile(File), "a=1\r\nb=2\r\n");

  // Without ACreate a file that is gone is not made again, nor is blank text written.
  QFile::remove(File);
  EXPECT_FALSE(L.Save(false));
  EXPECT_FALSE(QFile::exists(File));
  // Making the file again also prepares the blank text check below, which needs an existing file
  // to show that its content is left alone.
  EXPECT_TRUE(L.Save(true));
  EXPECT_TRUE(QFile::exists(File));
  L.Clear();
  L.Add("   ");
  EXPECT_FALSE(L.Save(false));
  EXPECT_EQ(ReadTextFile(File), "a=1\r\nb=2\r\n");
}

// Notes each call of the DOEvent hook, so that the test can check both the number and the order of
// the events.
class TCountingList : public TStringsCipher {
public:
  using TStringsCipher::TStringsCipher;
  QStringList Events;

protected:
  void DOEvent(bool AIsLoad) override { Events << (AIsLoad ? "load" : "save"); }
};

TEST(TStringsCipherTest, DescendantsHearEveryLoadAndSave) {
  const QString File = Testing::Home() + "olay.txt";
  TCountingList L(true);
  L.Add("x");
  L.SaveToFile(File);
  L.LoadFromFile(File);
  // Add raises no event; the save and the load raise exactly one each.
  EXPECT_EQ(L.Events, QStringList({"save", "load"}));
  EXPECT_EQ(L.Get(0), "x");
}

// Builds an in-memory table with the records A, B and C. The last append leaves the cursor on C,
// so a test that needs another position has to move it first.
std::unique_ptr<TADMemTable> Letters() {
  auto T = std::make_unique<TADMemTable>();
  T->FieldDefs().Add(QStringLiteral("AD"), ftWideString, 10);
  T->CreateDataSet();
  for (const char *V : {"A", "B", "C"})
    T->AppendRecord({QString::fromLatin1(V)});
  return T;
}

TEST(DataSetWalkTest, ListJoinsInReverseOrder) {
  auto T = Letters();
  // The list comes out last record first.
  EXPECT_EQ(_List(T.get(), "AD"), "C,B,A");
  // The function is applied to each value before joining, and the last argument replaces the
  // comma.
  EXPECT_EQ(_List(T.get(), "AD", [](const QString &V) { return V.toLower(); }, ";"), "c;b;a");
  TADMemTable Empty;
  Empty.FieldDefs().Add(QStringLiteral("AD"), ftWideString, 10);
  Empty.CreateDataSet();
  EXPECT_EQ(_List(&Empty, "AD"), "");
}

// The walk starts from the first record wherever the cursor stands, and puts the cursor back
// afterwards. B is chosen because it is neither the first nor the last record, so a walk that
// merely stopped at one end would be noticed.
TEST(DataSetWalkTest, ForEachRecordKeepsThePositionAndEnablesTheControls) {
  auto T = Letters();
  T->First();
  T->Next(); // on B
  QStringList Seen;
  ForEachRecord(T.get(), [&](TDataSet *D) {
    EXPECT_TRUE(D->ControlsDisabled());
    Seen << FieldAsString(D, "AD");
  });
  EXPECT_EQ(Seen, QStringList({"A", "B", "C"}));
  EXPECT_EQ(FieldAsString(T.get(), "AD"), "B");
  EXPECT_FALSE(T->ControlsDisabled());

  // An exception from the callback reaches the caller, but the controls must be enabled again on
  // that way out too, or the bound controls would stay frozen.
  EXPECT_THROW(ForEachRecord(T.get(), [](TDataSet *) { throw Exception("dur"); }), Exception);
  EXPECT_FALSE(T->ControlsDisabled());

  // With false as the last argument the position is not restored, so the cursor stays past the
  // last record.
  ForEachRecord(T.get(), [](TDataSet *) {}, false);
  EXPECT_TRUE(T->Eof());
}

TEST(ThreadsTest, WaitKeepsTheEventsGoing) {
  TThreadRec::Wait(0);
  bool Ran = false;
  // A queued call runs only when the event loop turns, so Ran can become true only if Wait
  // processes events while it waits.
  QMetaObject::invokeMethod(qApp, [&] { Ran = true; }, Qt::QueuedConnection);
  QElapsedTimer Clock;
  Clock.start();
  TThreadRec::Wait(1);
  EXPECT_TRUE(Ran);
  // The argument is in seconds; the limit of 900 ms leaves some room for timer inaccuracy.
  EXPECT_GE(Clock.elapsed(), 900);
}

TEST(ThreadsTest, ScheduleRunsItsCallbacksOnTheUiThread) {
  QThread *Ui = QThread::currentThread();
  QThread *BeforeThread = nullptr, *AfterThread = nullptr;
  int Order = 0, BeforeAt = 0, AfterAt = 0;
  // The callbacks stand in the reverse of their running order: the first one passed runs second.
  // The time is a date value in days, so 0.2 / 86400 means a fifth of a second from now.
  TThreadRec::ScheCdule(
      Now() + 0.2 / 86400,
      [&] {
        AfterThread = QThread::currentThread();
        AfterAt = ++Order;
        return true;
      },
      [&] {
        BeforeThread = QThread::currentThread();
        BeforeAt = ++Order;
        return true;
      });
  ASSERT_TRUE(Testing::WaitFor([&] { return AfterAt != 0; }, 5000));
  EXPECT_EQ(BeforeThread, Ui);
  EXPECT_EQ(AfterThread, Ui);
  EXPECT_EQ(BeforeAt, 1);
  EXPECT_EQ(AfterAt, 2);
  // The schedule can still be pending for a moment after its last callback, so its end is waited
  // for separately. The callbacks hold references to locals of this test and must not outlive it.
  ASSERT_TRUE(Testing::WaitFor([] { return TThreadRec::PendingCount() == 0; }, 2000));
}

TEST(ThreadsTest, RepeatingScheduleStopsWhenAFunctionSaysNo) {
  int Runs = 0;
  // The function returns true for runs 1 and 2 and false for run 3, which ends the repetition.
  TThreadRec::ScheCdule(0.1 / 60, true, [&] { return ++Runs < 3; });
  ASSERT_TRUE(Testing::WaitFor([&] { return Runs >= 3 && TThreadRec::PendingCount() == 0; }, 8000));
  // Gives a wrongly scheduled fourth run the chance to show itself before the count is checked.
  Testing::Settle();
  EXPECT_EQ(Runs, 3);

  int Afters = 0;
  // Here the second function says no from the start. The first one still runs in that round, and
  // no further round follows.
  TThreadRec::ScheCdule(0.1 / 60, true, [&] { return ++Afters > 0; }, [] { return false; });
  ASSERT_TRUE(Testing::WaitFor([&] { return Afters == 1 && TThreadRec::PendingCount() == 0; }, 5000));
  EXPECT_EQ(Afters, 1);
}

TEST(ThreadsTest, CancelledSchedulesDoNotCallBack) {
  bool Called = false;
  // A minute ahead is far longer than the test lasts, so the callback could only run if cancelling
  // itself set it off.
  TThreadRec::ScheCdule(Now() + 60.0 / 86400, [&] { return Called = true; });
  TThreadRec::CancelAll();
  EXPECT_EQ(TThreadRec::PendingCount(), 0);
  Testing::Settle();
  EXPECT_FALSE(Called);
}

// The line breaks and indents between the elements are kept as text nodes, so walking from one
// KAYIT to the next has to step over them. Each name must appear once, none skipped and none
// repeated.
TEST(XmlWalkTest, ForEachOverAnIndentedFileVisitsEveryElementOnce) {
  const QString File = Testing::Home() + "liste.xml";
  WriteTextFile(File,
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<LISTE>\n  <KAYIT><AD>Ali</AD></KAYIT>\n"
                "  <KAYIT><AD>Ayşe</AD></KAYIT>\n  <KAYIT><AD>Can</AD></KAYIT>\n</LISTE>\n",
                TEncoding::UTF8NoBOM);
  QStringList Names;
  TUtils::XmlForEach(File, "LISTE\\KAYIT", [&](const QDomNode &N) {
    Names << N.toElement().firstChildElement("AD").text();
  });
  EXPECT_EQ(Names, QStringList({"Ali", QStringLiteral("Ayşe"), "Can"}));

  QDomDocument Doc;
  ASSERT_TRUE(TUtils::LoadXmlKeepingWhiteSpace(Doc, ReadFileBytes(File)));
  QDomNode Node;
  EXPECT_TRUE(TUtils::XmlFindNode(Doc, "LISTE\\KAYIT\\AD", Node));
  EXPECT_EQ(Node.toElement().text(), "Ali");
  // True does not mean the node was found: when only the last name of the path is missing the
  // result is true with a null node, so callers have to test isNull as well. A name missing
  // earlier gives false.
  EXPECT_TRUE(TUtils::XmlFindNode(Doc, "LISTE\\YOK", Node)); // the last name missing
  EXPECT_TRUE(Node.isNull());
  EXPECT_FALSE(TUtils::XmlFindNode(Doc, "YOK\\KAYIT", Node));
  EXPECT_FALSE(TUtils::XmlForEach(Doc, "LISTE\\YOK", [](const QDomNode &) {}));
  // A node without children is passed once.
  int Count = 0;
  QDomDocument Leaf;
  ASSERT_TRUE(TUtils::LoadXmlKeepingWhiteSpace(Leaf, "<A>\n <B/>\n <B/>\n</A>"));
  EXPECT_TRUE(TUtils::XmlForEach(Leaf, "A\\B", [&](const QDomNode &) { ++Count; }));
  EXPECT_EQ(Count, 1);
  // Tags that do not match make the load return false.
  EXPECT_FALSE(TUtils::LoadXmlKeepingWhiteSpace(Leaf, "<A><B></A>"));
}

TEST(ShellTest, ShellExecExStartsAProgramWithItsParameters) {
  const QString Home = Testing::Home();
  const QString Script = Home + "yaz.sh";
  // The script writes its first two parameters, parted by a bar, to the file named by the third,
  // so the output shows how the parameter text was split.
  WriteFileBytes(Script, "#!/bin/sh\necho \"$1|$2\" > \"$3\"\n");
  QFile::setPermissions(Script, QFile::permissions(Script) | QFileDevice::ExeOwner);
  // The quotes must hold "iki kelime" together as one parameter, and ShellQuote does the same for
  // a path that may contain spaces.
  ASSERT_TRUE(TUtils::ShellExecEx(Script, "\"iki kelime\" tek " + ShellQuote(Home + "cikti.txt")));
  // The shell creates the output file before echo writes to it, so waiting for its existence alone
  // could read it while still empty.
  ASSERT_TRUE(Testing::WaitFor([&] { return QFile::exists(Home + "cikti.txt") && QFile(Home + "cikti.txt").size() > 0; }, 5000));
  EXPECT_EQ(ReadFileBytes(Home + "cikti.txt"), "iki kelime|tek\n");
  EXPECT_FALSE(TUtils::ShellExecEx(Home + "olmayan-program"));
  EXPECT_FALSE(TUtils::ShellExecEx(""));
}

// Adds one file entry. libzip reads the buffer only at zip_close, when the caller's QByteArray may
// be gone, so a copy is handed over. The last argument 1 lets libzip release it with free, so it
// has to come from malloc. The ASSERT leaves only this helper, not the calling test.
void AddEntry(zip_t *Z, const char *AName, const QByteArray &AData) {
  auto *Copy = static_cast<char *>(malloc(size_t(AData.size())));
  memcpy(Copy, AData.constData(), size_t(AData.size()));
  zip_source_t *S = zip_source_buffer(Z, Copy, zip_uint64_t(AData.size()), 1);
  ASSERT_GE(zip_file_add(Z, AName, S, ZIP_FL_OVERWRITE), 0);
}

TEST(ZipUnpackTest, ExtractsMatchingEntriesAndNothingOutsideTheFolder) {
  const QString Home = Testing::Home();
  const QString ZipFile = Home + "paket.zip";
  int Err = 0;
  zip_t *Z = zip_open(QFile::encodeName(ZipFile).constData(), ZIP_CREATE | ZIP_TRUNCATE, &Err);
  ASSERT_TRUE(Z);
  AddEntry(Z, "Misafira.exe", "program");
  AddEntry(Z, "dil/turkce.lng", "dil");
  AddEntry(Z, "oku.txt", "metin");
  AddEntry(Z, "../disari.txt", "kacak");
  ASSERT_EQ(zip_close(Z), 0);

  EXPECT_FALSE(TUtils::ZipUnpack(Home + "yok.zip", Home + "hedef"));
  // The masks are separated by commas, and "*.lng" also matches an entry inside a folder. Without
  // an option argument the folders of the entries are kept.
  ASSERT_TRUE(TUtils::ZipUnpack(ZipFile, Home + "hedef", "*.exe,*.lng"));
  EXPECT_EQ(ReadFileBytes(Home + "hedef/Misafira.exe"), "program");
  EXPECT_EQ(ReadFileBytes(Home + "hedef/dil/turkce.lng"), "dil");
  EXPECT_FALSE(QFile::exists(Home + "hedef/oku.txt"));

  ASSERT_TRUE(TUtils::ZipUnpack(ZipFile, Home + "hepsi", "*", 0));
  EXPECT_TRUE(QFile::exists(Home + "hepsi/turkce.lng")); // folders dropped
  EXPECT_TRUE(QFile::exists(Home + "hepsi/oku.txt"));
  // Seen from the target folder "hepsi", the entry "../disari.txt" points here.
  EXPECT_FALSE(QFile::exists(Home + "disari.txt"));

  // Without overwrite an existing file stays.
  WriteFileBytes(Home + "hepsi/oku.txt", "yerel");
  ASSERT_TRUE(TUtils::ZipUnpack(ZipFile, Home + "hepsi", "oku.txt", 0));
  EXPECT_EQ(ReadFileBytes(Home + "hepsi/oku.txt"), "yerel");
  ASSERT_TRUE(TUtils::ZipUnpack(ZipFile, Home + "hepsi", "oku.txt", UtilsU::ExtrOverWrite));
  EXPECT_EQ(ReadFileBytes(Home + "hepsi/oku.txt"), "metin");
}

TEST(ZipUnpackTest, ExtractionReportsItsBytesAndTheFirstFailureByEntry) {
  const QString Home = Testing::Home();
  const QString ZipFile = Home + "paket.zip";
  int Err = 0;
  zip_t *Z = zip_open(QFile::encodeName(ZipFile).constData(), ZIP_CREATE | ZIP_TRUNCATE, &Err);
  ASSERT_TRUE(Z);
  // The sizes 200000, 5 and 7 differ, so the byte counts below show which entries were counted.
  AddEntry(Z, "buyuk.bin", QByteArray(200000, 'b'));
  AddEntry(Z, "a", "dosya");
  AddEntry(Z, "a/b", "altinda");
  ASSERT_GE(zip_dir_add(Z, "a/klasor", 0), 0);
  ASSERT_EQ(zip_close(Z), 0);
  qint64 Last = -1, Total = 0;
  bool Growing = true;
  // Old text put in on purpose, to show that the call replaces it.
  QString Error = QStringLiteral("eski");
  EXPECT_EQ(TUtils::ZipExtract(ZipFile, Home + "hedef", QString(), UtilsU::ExtrDirNames | UtilsU::ExtrOverWrite,
                               [&](qint64 ADone, qint64 ATotal) {
                                 // Each report must be higher than the one before; starting from
                                 // -1 lets a first report of 0 pass.
                                 Growing = Growing && ADone > Last;
                                 Last = ADone;
                                 Total = ATotal;
                               },
                               &Error),
            ZIP_ER_WRITE);
  EXPECT_TRUE(Growing);
  // The total covers every file entry, also the one that can't be written. The bytes done leave
  // out the 7 of "a/b", so after a failure the two do not meet.
  EXPECT_EQ(Total, 200000 + 5 + 7);
  EXPECT_EQ(Last, 200000 + 5);
  // The file "a" is in the way of "a/b" and of the folder "a/klasor": the first is told.
  EXPECT_TRUE(Error.startsWith(QStringLiteral("a/b: "))) << Error.toStdString();
  EXPECT_EQ(ReadFileBytes(Home + "hedef/a"), "dosya");
  // A whole extraction clears the text.
  EXPECT_EQ(TUtils::ZipExtract(ZipFile, Home + "hedef2", QString(), UtilsU::ExtrOverWrite, {}, &Error), 0);
  EXPECT_EQ(Error, QString());
  EXPECT_NE(TUtils::ZipExtract(Home + "yok.zip", Home + "hedef3", QString(), 0, {}, &Error), 0);
  // When the archive itself can't be opened, the text begins with its path instead of an entry's
  // name.
  EXPECT_TRUE(Error.startsWith(Home + "yok.zip: ")) << Error.toStdString();
}

// What a folder holds, for comparisons: every path below it with a file's bytes.
QMap<QString, QByteArray> FolderContent(const QString &AFolder) {
  QMap<QString, QByteArray> R;
  QDirIterator It(AFolder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (It.hasNext()) {
    const QString P = It.next();
    R.insert(P.mid(AFolder.size()), QFileInfo(P).isFile() ? ReadFileBytes(P) : QByteArray("<klasör>"));
  }
  return R;
}

// A link that stands in the target folder before the extraction (a link at an entry's
// name, or at a folder on its way) never makes an entry land outside the folder: a link
// at the name is replaced by the entry (or, without overwrite, left as an existing
// file), one on the way stops that entry, and the rest is extracted.
TEST(ZipUnpackTest, ALinkPlantedInTheTargetFolderNeverTakesAnEntryOutside) {
  const QString Home = Testing::Home();
  const QString ZipFile = Home + "paket.zip";
  int Err = 0;
  zip_t *Z = zip_open(QFile::encodeName(ZipFile).constData(), ZIP_CREATE | ZIP_TRUNCATE, &Err);
  ASSERT_TRUE(Z);
  AddEntry(Z, "oku.txt", "metin");
  AddEntry(Z, "dil/turkce.lng", "dil");
  ASSERT_GE(zip_dir_add(Z, "dil/alt", 0), 0);
  AddEntry(Z, "a/b/c.txt", "derin");
  ASSERT_EQ(zip_close(Z), 0);

  // Both options are named, so that a case can leave out the overwriting alone.
  const int All = UtilsU::ExtrDirNames | UtilsU::ExtrOverWrite;
  struct TCase {
    const char *Name;
    // Plants the link in the target folder T, pointing into the outside folder O.
    std::function<void(const QString &T, const QString &O)> Plant;
    int Opt;
    const char *FirstFailure; // "" when every entry is written
    bool NameIsFile;          // T/oku.txt is a file with the entry afterwards (else still the link)
  };
  const TCase Cases[] = {
      {"a link at an entry's name", [](const QString &T, const QString &O) { QFile::link(O + "oku.txt", T + "oku.txt"); },
       All, "", true},
      {"the same without overwrite",
       [](const QString &T, const QString &O) { QFile::link(O + "oku.txt", T + "oku.txt"); }, UtilsU::ExtrDirNames, "",
       false},
      {"a dangling link at an entry's name",
       [](const QString &T, const QString &O) { QFile::link(O + "yeni.txt", T + "oku.txt"); }, All, "", true},
      {"a dangling link without overwrite",
       [](const QString &T, const QString &O) { QFile::link(O + "yeni.txt", T + "oku.txt"); }, UtilsU::ExtrDirNames, "",
       false},
      {"a link at a folder on the way", [](const QString &T, const QString &O) { QFile::link(O.chopped(1), T + "dil"); },
       All, "dil/turkce.lng: ", true},
      {"a link deeper on the way",
       [](const QString &T, const QString &O) {
         // The folder "a" is a real one, so the link is met only at the second level; checking
         // just the first folder of the path would miss it.
         QDir().mkpath(T + "a");
         QFile::link(O.chopped(1), T + "a/b");
       },
       All, "a/b/c.txt: ", true},
  };
  int N = 0;
  for (const TCase &C : Cases) {
    SCOPED_TRACE(C.Name);
    // Each case gets its own pair of folders. N is raised only in the next line, so both names
    // carry the same number.
    const QString T = Home + QStringLiteral("hedef%1/").arg(N);
    const QString O = Home + QStringLiteral("disari%1/").arg(N++);
    QDir().mkpath(T);
    QDir().mkpath(O);
    // The outside file has a text of its own, so writing through a link would change it. The
    // dangling links point to "yeni.txt", which does not exist, so there a write would create a
    // file instead.
    WriteFileBytes(O + "oku.txt", "eski");
    C.Plant(T, O);
    const auto Outside = FolderContent(O);

    QString Error;
    const int Code = TUtils::ZipExtract(ZipFile, T, QString(), C.Opt, {}, &Error);
    EXPECT_EQ(FolderContent(O), Outside);
    if (*C.FirstFailure) {
      EXPECT_EQ(Code, ZIP_ER_WRITE);
      // The message has to name the entry and also say that a link ("bağlantı") was the cause.
      EXPECT_TRUE(Error.startsWith(QString::fromUtf8(C.FirstFailure)) && Error.contains(QStringLiteral("bağlantı")))
          << Error.toStdString();
    } else {
      EXPECT_EQ(Code, 0) << Error.toStdString();
    }
    const QFileInfo Name(T + "oku.txt");
    // isSymLink looks at the link itself and not at its target, so it tells a replaced link from
    // one that was left.
    EXPECT_EQ(Name.isSymLink(), !C.NameIsFile);
    if (C.NameIsFile) {
      EXPECT_EQ(ReadFileBytes(T + "oku.txt"), "metin");
    }
    // What no link stands in the way of is extracted.
    if (QByteArray(C.FirstFailure) != "a/b/c.txt: ") {
      EXPECT_EQ(ReadFileBytes(T + "a/b/c.txt"), "derin");
    }
  }

  // The mask road takes the same care.
  const QString T = Home + "maske/", O = Home + "maske-disari/";
  QDir().mkpath(T);
  QDir().mkpath(O);
  WriteFileBytes(O + "oku.txt", "eski");
  QFile::link(O.chopped(1), T + "dil");
  QFile::link(O + "oku.txt", T + "oku.txt");
  // The result is true although "dil" is a link, so it does not tell that an entry was stopped;
  // the comparison of the outside folder does.
  ASSERT_TRUE(TUtils::ZipUnpack(ZipFile, T, "*.lng,*.txt"));
  EXPECT_EQ(FolderContent(O), (QMap<QString, QByteArray>{{"oku.txt", "eski"}}));
  EXPECT_EQ(ReadFileBytes(T + "oku.txt"), "metin");
}

// A file the extraction replaces keeps its permissions (an updated program stays
// executable), and no temporary file is left beside it.
TEST(ZipUnpackTest, AReplacedFileKeepsItsPermissionsAndNothingIsLeftBeside) {
  const QString Home = Testing::Home();
  const QString ZipFile = Home + "paket.zip";
  int Err = 0;
  zip_t *Z = zip_open(QFile::encodeName(ZipFile).constData(), ZIP_CREATE | ZIP_TRUNCATE, &Err);
  ASSERT_TRUE(Z);
  AddEntry(Z, "bin/Tanitor", "yeni program");
  ASSERT_EQ(zip_close(Z), 0);
  const QString Program = Home + "hedef/bin/Tanitor";
  QDir().mkpath(Home + "hedef/bin");
  WriteFileBytes(Program, "eski program");
  const auto Mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                    QFileDevice::ExeGroup;
  ASSERT_TRUE(QFile::setPermissions(Program, Mode));
  // Without an option argument the folders are kept and an existing file is replaced, as this test
  // depends on both.
  EXPECT_EQ(TUtils::ZipExtract(ZipFile, Home + "hedef", QString()), 0);
  EXPECT_EQ(ReadFileBytes(Program), "yeni program");
  // Qt also reports the rights of the current user in the User flags. They were not part of Mode
  // and are masked out before comparing.
  EXPECT_EQ(QFile::permissions(Program) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
            Mode);
  // Hidden entries are listed too, so a leftover temporary file with a leading dot would be found.
  EXPECT_EQ(QDir(Home + "hedef/bin").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{"Tanitor"});
}

} // namespace
