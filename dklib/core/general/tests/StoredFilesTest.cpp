// Stored files of the general component on a copy of the file database: table DOSYA (no
// ZIPLI_DOSYA, so OZELKODU marks plain contents) and a documents table BELGE with the
// optional columns ZIPLI_DOSYA and DOSYA_KAPASITE. What is stored is read back through
// connections of their own; the shell is replaced by its launcher seam.
#include "TestFiles.h"
#include "UtilMessageCapture.h"

#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "dklib/core/general/DkGenelU.h"
#include "platform/db/ADQuery.h"
#include "platform/db/Fields.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/FileDialogs.h"
#include "platform/vcl/Application.h"
#include "platform/win/Shell.h"
#include "testing/DkTestConnection.h"
#include "testing/HotelDatabase.h"
#include "testing/TestHome.h"
#include "testing/ZlibBytes.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QImageReader>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

using namespace DkGenelTest;
using Testing::OpenConnection;

namespace {

// Sends files through the general component's store, show, save and edit calls on a copy of the
// file database, then checks the rows, the bytes and the files left on disk. A fixture test gets a
// live query from Table, hands its FILEDATA field over through Blob, and commits before Row looks
// at the result on a second connection, where uncommitted work would not show. The fixture's
// launcher notes program starts in Starts and passes them to Launched when a test has set it. The
// builders at the top make pictures in memory, and the two stub controls remember what they were
// told to load. The text tests at the end call static routines and need no fixture.
QByteArray PictureBytes(int AWidth, int AHeight, const char *AFormat, QColor AColor = Qt::darkCyan) {
  QImage Img(AWidth, AHeight, QImage::Format_RGB32);
  Img.fill(AColor);
  QByteArray Data;
  QBuffer B(&Data);
  B.open(QIODevice::WriteOnly);
  Img.save(&B, AFormat);
  return Data;
}

// A one-colour GIF (the image library writes none): 3-bit codes, a clear code before
// every two pixels so that the code size never grows.
QByteArray GifBytes(int AWidth, int AHeight) {
  QByteArray G("GIF89a");
  // GIF numbers are 16 bits with the low byte first: 400 (0x0190) goes out as 0x90, 0x01.
  auto Word = [&G](int V) { G.append(char(V & 0xFF)).append(char(V >> 8)); };
  Word(AWidth);
  Word(AHeight);
  G.append(char(0x80)).append('\0').append('\0');         // global table of 2 colours
  // The length is given because the first byte is zero, where an append of a plain C string would
  // stop.
  G.append("\x00\x80\x80\xFF\xFF\xFF", 6);              // teal, white
  G.append(',');
  Word(0);
  Word(0);
  Word(AWidth);
  Word(AHeight);
  G.append('\0').append('\x02');                          // no local table; code size 2
  QByteArray Codes;
  quint32 Acc = 0;
  int Bits = 0;
  // Packs codes from the lowest bit upwards, as GIF expects. The codes 4, 0, 0 make 9 bits: the
  // byte 0x04 goes out and one bit waits in Acc for the next code.
  auto Put = [&](int ACode) {
    Acc |= quint32(ACode) << Bits;
    Bits += 3;
    while (Bits >= 8) {
      Codes.append(char(Acc & 0xFF));
      Acc >>= 8;
      Bits -= 8;
    }
  };
  // With code size 2 the clear code is 4, the end code 5, and new table entries start at 6. Two
  // pixels after a clear add one entry, so 3 bits stay enough for every code.
  for (int I = 0; I < AWidth * AHeight; ++I) {
    if (I % 2 == 0)
      Put(4);
    Put(0);
  }
  // The end code closes the stream; the bits still in Acc are then written as a last byte padded
  // with zeros.
  Put(5);
  if (Bits > 0)
    Codes.append(char(Acc & 0xFF));
  // A GIF data block states its length in one byte, so the codes are cut into pieces of at most
  // 255. A 400 x 200 picture has 120001 codes, which make 45001 bytes in 177 blocks.
  for (qsizetype I = 0; I < Codes.size(); I += 255) {
    const QByteArray Part = Codes.mid(I, 255);
    G.append(char(Part.size())).append(Part);
  }
  // A block of length zero ends the picture data, and the semicolon ends the file.
  G.append('\0').append(';');
  return G;
}

// Data that cannot be decoded gives a null image of size 0 x 0, so a size check fails instead of
// the test breaking off.
QImage PictureOf(const QByteArray &AData) {
  QImage Img;
  Img.loadFromData(AData);
  return Img;
}

// A 32-bit picture control and a PDF viewer as the picture forms give them.
class TImage32Stub : public TComponent, public IDkImage32 {
public:
  // Keeps the path exactly as passed, so a test can check the name chosen by the component, and
  // loads the picture at once for Bitmap.
  void LoadFromFile(const QString &AFileName) override {
    Loaded = AFileName;
    FBitmap.load(AFileName);
  }
  QImage Bitmap() const override { return FBitmap; }
  void SetBitmap(const QImage &ABitmap) override { FBitmap = ABitmap; }
  QString Loaded;
  QImage FBitmap;
};

class TPdfViewerStub : public TComponent, public IDkPdfViewer {
public:
  // Reads the bytes during the call, so the comparison made later does not depend on the file
  // still being there.
  void LoadFromFile(const QString &AFileName) override {
    Loaded = AFileName;
    Content = ReadBytes(AFileName);
  }
  QString Loaded;
  QByteArray Content;
};

class StoredFilesTest : public testing::Test {
protected:
  void SetUp() override {
    Home = Testing::Home();
    FilePath = Testing::FileDatabase();
    {
      // The table is made on a connection that closes with this block, before Con is opened, so
      // the fixture's own connection starts with BELGE in place.
      auto Setup = OpenConnection(FilePath);
      Setup->ExecSQL(QStringLiteral(
          "CREATE TABLE BELGE (BLKODU BIGINT NOT NULL PRIMARY KEY, BAGKODU VARCHAR(30), DOSYAADI VARCHAR(75), "
          "OZELKODU VARCHAR(30), DOSYA_KAPASITE INTEGER, ZIPLI_DOSYA SMALLINT, FILEDATA BLOB SUB_TYPE 0)"));
    }
    Con = OpenConnection(FilePath);
    Trs = std::make_unique<TADTransaction>();
    // Con and the queries from Table share this one transaction, which is why a single Commit
    // publishes everything a test has stored.
    Con->SetTransaction(Trs.get());
    Genel = std::make_unique<TDkGenelCmp>();
    // Every start is recorded before Launched gets to act on it. Without Launched the answer is 0
    // and nothing is run.
    SetShellLauncher([this](const TShellStart &S) {
      Starts.push_back(S);
      return Launched ? Launched(S) : 0;
    });
  }
  // The launcher goes first because its lambda holds this fixture. The queries follow, since they
  // point to Con and Trs, and Con goes before the transaction it was given.
  void TearDown() override {
    SetShellLauncher({});
    Queries.clear();
    Genel.reset();
    Con.reset();
    Trs.reset();
  }

  // A live query on the table; new rows take the next key.
  TDkAdQuery *Table(const QString &ATable, const QString &AWhere = QString()) {
    auto Q = std::make_unique<TDkAdQuery>();
    Q->SetConnection(Con.get());
    Q->SetTransaction(Trs.get());
    Q->SQL()->SetText(QStringLiteral("SELECT * FROM ") + ATable + AWhere + QStringLiteral(" ORDER BY BLKODU"));
    // NextKey is raised before use, so with its start value of 100 the first new row gets key 101,
    // the number the tests look up.
    Q->OnNewRecord = [this](TDataSet *D) { D->FieldByName(QStringLiteral("BLKODU"))->SetAsLargeInt(++NextKey); };
    Q->Open();
    // The fixture owns the query until TearDown. Growth of the vector moves the owning pointers
    // but not the queries, so pointers returned earlier stay valid.
    Queries.push_back(std::move(Q));
    return Queries.back().get();
  }
  // Gives null when FILEDATA is not a blob field, as dynamic_cast does for a pointer of another
  // type.
  static TBlobField *Blob(TDataSet *ADs) { return dynamic_cast<TBlobField *>(ADs->FieldByName(QStringLiteral("FILEDATA"))); }
  void Commit() { Trs->Commit(); }
  // A row as a connection of its own sees it.
  QVariantList Row(const QString &ASql) {
    auto Other = OpenConnection(FilePath);
    TADQuery Q;
    Q.SetConnection(Other.get());
    Q.SQL()->SetText(ASql);
    Q.Open();
    // Without a matching row the list stays empty, so check its size before indexing unless the
    // statement is sure to return a row, as COUNT does. Null columns come back as invalid variants
    // and blobs as their raw bytes, still compressed if stored so.
    QVariantList R;
    if (!Q.IsEmpty())
      for (TField *F : Q.Fields())
        R << (F->IsNull() ? QVariant() : F->DataType() == ftBlob ? QVariant(F->AsBytes()) : F->AsVariant());
    return R;
  }
  // The files in a folder (names only).
  static QStringList FilesIn(const QString &AFolder) { return QDir(AFolder).entryList(QDir::Files, QDir::Name); }

  QString Home, FilePath;
  std::unique_ptr<TDkAdConnection> Con;
  std::unique_ptr<TADTransaction> Trs;
  std::unique_ptr<TDkGenelCmp> Genel;
  std::vector<std::unique_ptr<TDkAdQuery>> Queries;
  std::vector<TShellStart> Starts;
  // Set by a test to play the started program; its result is what the launcher returns to the
  // component.
  std::function<int(const TShellStart &)> Launched;
  // The last key handed out, not the next free one.
  qint64 NextKey = 100;
};

} // namespace

TEST_F(StoredFilesTest, TheSizeLimitCountsTheStoredContentAndHoldsOnInsertOnly) {
  TMessageCapture Msg;
  // 300 KB, half of it incompressible: about 150 KB compressed.
  QByteArray Data(300 * 1024, '\0');
  // The fixed seed gives the same bytes on every run, so the compressed size does not wander
  // around the limit.
  QRandomGenerator Rnd(7);
  for (int I = 0; I < 150 * 1024; ++I)
    Data[I] = char(Rnd.bounded(256));
  const QString File = Home + "rapor.dat";
  WriteBytes(File, Data);
  TDkAdQuery *Q = Table("BELGE");

  // The first true asks for a new row, 200 is the limit in KB and the second true asks for
  // compression. The calls further down vary these arguments.
  Genel->GDBAddEditFile(File, "CARI:1", Blob(Q), true, 200, true, QString(), 0, true);
  Commit();
  ASSERT_TRUE(Msg.Messages.isEmpty()) << Msg.Messages.join("|").toStdString();
  QVariantList R = Row("SELECT BAGKODU, DOSYAADI, DOSYA_KAPASITE, ZIPLI_DOSYA, FILEDATA FROM BELGE WHERE BLKODU = 101");
  ASSERT_EQ(R.size(), 5);
  EXPECT_EQ(R[0].toString(), "CARI:1");
  EXPECT_EQ(R[1].toString(), "rapor.dat");
  // DOSYA_KAPASITE takes the size of the original file, 307200 bytes, while the blob itself is
  // smaller than the limit of 204800.
  EXPECT_EQ(R[2].toInt(), 300 * 1024);
  EXPECT_EQ(R[3].toInt(), 1);
  EXPECT_LT(R[4].toByteArray().size(), 200 * 1024);
  EXPECT_EQ(Inflate(R[4].toByteArray()), Data);

  // Uncompressed it is over the limit: told, nothing stored.
  Genel->GDBAddEditFile(File, "CARI:1", Blob(Q), true, 200, false, QString(), 0, true);
  Commit();
  // The original has 300 KB, so storing it plain goes over 200 KB, though the same file passed
  // when compressed.
  EXPECT_EQ(Msg.Messages, QStringList{"Maksimum 200 KB boyutunda dosya ekleyebilirsiniz."});
  EXPECT_EQ(Msg.Kinds, QList<int>{1});
  EXPECT_EQ(Row("SELECT COUNT(*) FROM BELGE")[0].toInt(), 1);
  // The refusal must not leave the query inside a half-made new record, or the edit that follows
  // would work on that one instead of row 101.
  EXPECT_NE(Q->State(), dsInsert);

  // Editing is not limited: the row now holds the plain content, marked so.
  Genel->GDBAddEditFile(File, QString(), Blob(Q), false, 200, false, QString(), 0, true);
  Commit();
  R = Row("SELECT BAGKODU, DOSYA_KAPASITE, ZIPLI_DOSYA, FILEDATA FROM BELGE WHERE BLKODU = 101");
  // The edit passed an empty link, and the row keeps the one it had.
  EXPECT_EQ(R[0].toString(), "CARI:1");
  EXPECT_EQ(R[2].toInt(), 0);
  EXPECT_EQ(R[3].toByteArray(), Data);
  // Still the one message from the refused insert: the edit went through without a further one.
  EXPECT_EQ(Msg.Messages.size(), 1);
  // And it saves back as it was.
  Genel->GDBFileSaveAs("rapor.dat", Blob(Q), Home + "geri.dat");
  EXPECT_EQ(ReadBytes(Home + "geri.dat"), Data);
}

TEST_F(StoredFilesTest, PicturesAreConvertedAndScaledAndTheTemporaryFilesGoOnEveryPath) {
  const QString Folder = Home + "resimler/";
  WriteBytes(Folder + "Fotoğraf.bmp", PictureBytes(400, 200, "BMP"));
  WriteBytes(Folder + "küçük.png", PictureBytes(40, 30, "PNG"));
  WriteBytes(Folder + "hareket.gif", GifBytes(400, 200));
  WriteBytes(Folder + "dikey.jpg", PictureBytes(90, 300, "JPG"));
  // Taken before anything is stored. Comparing the folder with this list later shows both a
  // temporary file left behind and an original that was lost.
  const QStringList Originals = FilesIn(Folder);
  TDkAdQuery *Q = Table("DOSYA");

  // The file, the box, the stored name and the size of the stored picture.
  struct TCase {
    QString File;
    // The longest side allowed, with 0 for no scaling. A box of 120 takes 400 x 200 by 120 / 400 =
    // 0.3 to 120 x 60, and a box of 100 takes 40 x 30 by 2.5 to 100 x 75.
    int Box;
    QString Name;
    QSize Size;
    // The format is read from the stored bytes, so a BMP that was merely renamed to .jpg would be
    // noticed.
    QByteArray Format;
  } Cases[] = {
      {"Fotoğraf.bmp", 120, "Fotoğraf.jpg", {120, 60}, "jpeg"},
      {"Fotoğraf.bmp", 0, "Fotoğraf.jpg", {400, 200}, "jpeg"},
      {"küçük.png", 100, "küçük.png", {100, 75}, "png"},   // enlarged too
      {"hareket.gif", 100, "hareket.gif", {400, 200}, "gif"}, // never scaled
      {"dikey.jpg", 150, "dikey.jpg", {50, 150}, "jpeg"},
  };
  // Runs in step with NextKey: both rise by one per stored picture, so ++Key in the query below
  // names the row just inserted.
  qint64 Key = NextKey;
  for (const TCase &C : Cases) {
    SCOPED_TRACE(C.File.toStdString() + " " + std::to_string(C.Box));
    Genel->GDBAddEditFile(Folder + C.File, "RESIM", Blob(Q), true, 0, true, QString(), C.Box, true);
    Commit();
    const QVariantList R = Row(QStringLiteral("SELECT DOSYAADI, FILEDATA, OZELKODU FROM DOSYA WHERE BLKODU = %1").arg(++Key));
    ASSERT_EQ(R.size(), 3);
    EXPECT_EQ(R[0].toString(), C.Name);
    // DOSYA marks plain contents only, so a compressed picture leaves OZELKODU null.
    EXPECT_TRUE(R[2].isNull());
    const QByteArray Stored = Inflate(R[1].toByteArray());
    // QBuffer wants a non-const pointer, but the image reader opens it for reading, so Stored is
    // not changed.
    QBuffer B(const_cast<QByteArray *>(&Stored));
    EXPECT_EQ(QImageReader(&B).format(), C.Format);
    EXPECT_EQ(PictureOf(Stored).size(), C.Size);
    EXPECT_EQ(FilesIn(Folder), Originals);
  }

  // A failing save (the key left empty) passes its error on and leaves no file behind.
  Q->OnNewRecord = nullptr;
  EXPECT_THROW(Genel->GDBAddEditFile(Folder + "Fotoğraf.bmp", "RESIM", Blob(Q), true, 0, true, QString(), 120, true),
               std::exception);
  EXPECT_EQ(FilesIn(Folder), Originals);
  // Drops what the failed insert left pending, so the next call starts from a settled query.
  Q->Cancel();

  // A user's file that bears a temporary name is neither overwritten nor removed.
  QStringList Stamps;
  // A temporary name may be built from the time, and the clock can move on before the call below.
  // Occupying three seconds in a row covers that; one second is 1 / 86400 of a day in TDateTime.
  for (int S = 0; S < 3; ++S) {
    Stamps << FormatDateTime("yyyymmddhhnnss", Now() + S / 86400.0);
    WriteBytes(Folder + Stamps.last() + ".jpg", "kullanıcının dosyası");
  }
  Q->OnNewRecord = [this](TDataSet *D) { D->FieldByName("BLKODU")->SetAsLargeInt(++NextKey); };
  // Lines the two counters up again, so the next row is Key + 1, which the last check reads.
  NextKey = Key;
  Genel->GDBAddEditFile(Folder + "Fotoğraf.bmp", "RESIM", Blob(Q), true, 0, true, QString(), 0, true);
  Commit();
  // The user's files must keep their text, whichever of the three seconds the call fell in.
  for (const QString &Stamp : Stamps)
    EXPECT_EQ(ReadBytes(Folder + Stamp + ".jpg"), "kullanıcının dosyası");
  EXPECT_EQ(PictureOf(Inflate(Row(QStringLiteral("SELECT FILEDATA FROM DOSYA WHERE BLKODU = %1").arg(Key + 1))[0].toByteArray())).size(),
            QSize(400, 200));
}

TEST_F(StoredFilesTest, ALongNameKeepsItsExtensionAndAPlainContentIsMarkedInDosya) {
  const QString Long = QString(76, QLatin1Char('x')) + ".pdf"; // 80 characters
  WriteBytes(Home + Long, "%PDF-1.4 belge");
  WriteBytes(Home + "kısa.txt", "düz metin");
  TDkAdQuery *Q = Table("DOSYA");
  Genel->GDBAddEditFile(Home + Long, "B1", Blob(Q), true, 0, true, QString(), 0, true);
  Genel->GDBAddEditFile(Home + "kısa.txt", "B1", Blob(Q), true, 0, false, QString(), 0, true);
  Commit();
  // The name is cut to 75 characters by shortening the part before the extension: 71 letters and
  // the 4 of ".pdf".
  QVariantList R = Row("SELECT DOSYAADI FROM DOSYA WHERE BLKODU = 101");
  EXPECT_EQ(R[0].toString(), QString(71, QLatin1Char('x')) + ".pdf");
  // DOSYA has no ZIPLI_DOSYA: the plain content is marked and reads back as stored.
  R = Row("SELECT DOSYAADI, OZELKODU, FILEDATA FROM DOSYA WHERE BLKODU = 102");
  EXPECT_EQ(R[0].toString(), "kısa.txt");
  EXPECT_EQ(R[1].toString(), "UNZIPPED");
  EXPECT_EQ(R[2].toByteArray(), QByteArray("düz metin"));
  // The query still stands on row 102, the last one inserted, so this saves the plain text file.
  Genel->GDBFileSaveAs("kısa.txt", Blob(Q), Home + "geri.txt");
  EXPECT_EQ(ReadBytes(Home + "geri.txt"), QByteArray("düz metin"));
  // Stored compressed again, the mark goes.
  Genel->GDBAddEditFile(Home + "kısa.txt", QString(), Blob(Q), false, 0, true, QString(), 0, false);
  Commit();
  R = Row("SELECT OZELKODU, FILEDATA FROM DOSYA WHERE BLKODU = 102");
  // A mark left behind would make the compressed bytes pass for plain content on the next read.
  EXPECT_TRUE(R[0].isNull());
  EXPECT_EQ(Inflate(R[1].toByteArray()), QByteArray("düz metin"));
}

TEST_F(StoredFilesTest, ZipliDosyaElseOzelKoduDecidesForShowingAndSavingAlike) {
  const QByteArray Png = PictureBytes(64, 48, "PNG", Qt::red);
  auto Con2 = OpenConnection(FilePath);
  // Key, table, OZELKODU, ZIPLI_DOSYA (-1: none), stored bytes.
  struct TCase {
    int Key;
    QString Table, OzelKodu;
    // Also picks the table: -1 sends the row to DOSYA, which has no such column, and 0 or 1 sends
    // it to BELGE.
    int Zipli;
    QByteArray Stored;
  } Cases[] = {
      {1, "DOSYA", "UNZIPPED", -1, Png},
      {2, "DOSYA", "", -1, Zlib(Png)},
      {3, "DOSYA", "BAŞKA", -1, Zlib(Png)},
      {4, "BELGE", "UNZIPPED", 1, Zlib(Png)}, // ZIPLI_DOSYA decides
      {5, "BELGE", "", 0, Png},
  };
  for (const TCase &C : Cases) {
    if (C.Zipli < 0)
      Con2->ExecSQL("INSERT INTO DOSYA (BLKODU, DOSYAADI, OZELKODU, FILEDATA) VALUES (?, 'resim.png', ?, ?)",
                    {C.Key, C.OzelKodu.isEmpty() ? QVariant() : QVariant(C.OzelKodu), C.Stored});
    else
      Con2->ExecSQL("INSERT INTO BELGE (BLKODU, DOSYAADI, OZELKODU, ZIPLI_DOSYA, FILEDATA) VALUES (?, 'resim.png', ?, ?, ?)",
                    {C.Key, C.OzelKodu.isEmpty() ? QVariant() : QVariant(C.OzelKodu), C.Zipli, C.Stored});
  }
  // The rows are written on a separate connection, which is closed before the component's queries
  // open on Con.
  Con2.reset();
  for (const TCase &C : Cases) {
    SCOPED_TRACE(C.Key);
    TDkAdQuery *Q = Table(C.Table, QStringLiteral(" WHERE BLKODU = %1").arg(C.Key));
    TImage Image;
    Genel->GDBFileLoad("resim.png", &Image, Blob(Q), false, false, QString());
    EXPECT_EQ(Image.Picture().size(), QSize(64, 48));
    // PNG is lossless, so the colour can be compared exactly.
    EXPECT_EQ(Image.Picture().toImage().pixelColor(5, 5), QColor(Qt::red));
    Genel->GDBFileSaveAs("resim.png", Blob(Q), Home + "kayit.png");
    // Equality with the original bytes shows that saving unpacks the content but does not encode
    // the picture anew.
    EXPECT_EQ(ReadBytes(Home + "kayit.png"), Png);
    // Another blob field receives the plain bytes.
    TDkMemoryData Copy;
    Copy.FieldDefs().Add("RESIM", ftBlob);
    Copy.CreateDataSet();
    // The memory table needs a record in edit for its blob field to be filled; Cancel drops that
    // record after the check.
    Copy.Append();
    Genel->GDBFileLoad("resim.png", Copy.FieldByName("RESIM"), Blob(Q), false, false, QString());
    EXPECT_EQ(Copy.FieldByName("RESIM")->AsBytes(), Png);
    Copy.Cancel();
  }
}

// A stored name may carry folders in either slash style. A name without a usable last part, such
// as one ending in a slash or a bare "..", becomes "dosya", so there is still a file to write.
TEST_F(StoredFilesTest, AStoredNameIsWrittenOutUnderItsBaseNameOnly) {
  const QByteArray Png = PictureBytes(20, 10, "PNG");
  const QByteArray Pdf = "%PDF-1.4 içerik";
  {
    auto Con2 = OpenConnection(FilePath);
    Con2->ExecSQL("INSERT INTO DOSYA (BLKODU, DOSYAADI, FILEDATA) VALUES (1, '../../kaçak/resim.png', ?)", {Zlib(Png)});
    Con2->ExecSQL("INSERT INTO DOSYA (BLKODU, DOSYAADI, FILEDATA) VALUES (2, '..\\..\\kaçak\\belge.pdf', ?)", {Zlib(Pdf)});
  }
  const QString Temp = Genel->TempFileDizini();
  // The stored name and the name it is written out under.
  for (const auto &[Stored, Base] : QList<QPair<QString, QString>>{{"../../kaçak/resim.png", "resim.png"},
                                                                   {"..\\..\\kaçak\\belge.pdf", "belge.pdf"},
                                                                   {"C:\\belge.pdf", "belge.pdf"},
                                                                   {"/etc/passwd", "passwd"},
                                                                   {"klasör/", "dosya"},
                                                                   {"..", "dosya"},
                                                                   {"düz ad.txt", "düz ad.txt"}})
    EXPECT_EQ(TDkGenelCmp::GDBSafeFileName(Stored), Base) << Stored.toStdString();

  // The query is ordered by BLKODU, so it opens on the picture and one Next leads to the PDF.
  TDkAdQuery *Q = Table("DOSYA");
  const QString Picture = Q->FieldByName("DOSYAADI")->AsString();
  // Opened: the copy lands in the opened-files folder and goes to the shell.
  Genel->GDBFileLoad(Picture, nullptr, Blob(Q), false, true, "open");
  // Stops the test here when nothing was started, as Starts[0] would then not exist.
  ASSERT_EQ(Starts.size(), 1u);
  EXPECT_EQ(Starts[0].Document, QUrl::fromLocalFile(Temp + "resim.png"));
  EXPECT_EQ(ReadBytes(Temp + "resim.png"), Png);
  // The 32-bit picture control loads "imgtemp" with the extension.
  TImage32Stub Image32;
  Genel->GDBFileLoad(Picture, &Image32, Blob(Q), false, false, QString());
  EXPECT_EQ(Image32.Loaded, Temp + "imgtemp.png");
  EXPECT_EQ(Image32.Bitmap().size(), QSize(20, 10));
  // The PDF viewer loads the file under its base name.
  Q->Next();
  TPdfViewerStub Viewer;
  Genel->GDBFileLoad(Q->FieldByName("DOSYAADI")->AsString(), &Viewer, Blob(Q), false, false, QString());
  EXPECT_EQ(Viewer.Loaded, Temp + "belge.pdf");
  EXPECT_EQ(Viewer.Content, Pdf);
  EXPECT_FALSE(QFileInfo::exists(Home + "kaçak"));
  EXPECT_FALSE(QFileInfo::exists(QFileInfo(Temp).absolutePath() + "/../kaçak"));

  // Saving asks with the base name, in the user's documents folder (not where the program
  // was started), then in the folder chosen last; the dialog's answer decides where it goes.
  Testing::TUserHome User;
  // An earlier dialog in the same process may have left its folder behind, and the first dialog
  // here is expected to open in the documents folder.
  ForgetFileDialogFolder();
  QString Offered, Folder;
  // Call this before the save. The dialog blocks in its own event loop, and the zero timer set
  // here fires inside that loop to read and answer it.
  auto Answer = [&](bool AAccept) {
    // AAccept is captured by value because the parameter is gone by the time the timer fires; the
    // other captures live as long as the test.
    QTimer::singleShot(0, [&, AAccept] {
      auto *Dlg = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
      ASSERT_NE(Dlg, nullptr);
      Offered = Dlg->findChild<QLineEdit *>("fileNameEdit")->text();
      // Both sides of the folder checks are cleaned paths, so a trailing slash, as in Home, makes
      // no difference.
      Folder = QDir::cleanPath(Dlg->directory().absolutePath());
      if (!AAccept) {
        Dlg->reject();
        return;
      }
      Dlg->setDirectory(Home);
      Dlg->selectFile(Offered);
      // accept is protected in QFileDialog but public in QDialog, so it is called through the base
      // and still reaches the dialog's own version.
      static_cast<QDialog *>(Dlg)->accept();
    });
  };
  Answer(false);
  // An empty target path is what brings up the dialog.
  Genel->GDBFileSaveAs(Q->FieldByName("DOSYAADI")->AsString(), Blob(Q), QString());
  EXPECT_EQ(Offered, "belge.pdf");
  EXPECT_EQ(Folder, User.Documents());
  // A rejected dialog must not write anything.
  EXPECT_FALSE(QFileInfo::exists(Home + "belge.pdf"));
  Answer(true);
  Genel->GDBFileSaveAs(Q->FieldByName("DOSYAADI")->AsString(), Blob(Q), QString());
  EXPECT_EQ(ReadBytes(Home + "belge.pdf"), Pdf);
  // Opened for a third time just to see where it starts: in Home, where the accepted save went.
  Answer(false);
  Genel->GDBFileSaveAs(Q->FieldByName("DOSYAADI")->AsString(), Blob(Q), QString());
  EXPECT_EQ(Folder, QDir::cleanPath(Home));
}

TEST_F(StoredFilesTest, AFileEditedWithItsProgramGoesBackIntoTheRecord) {
  {
    auto Con2 = OpenConnection(FilePath);
    Con2->ExecSQL("INSERT INTO DOSYA (BLKODU, BAGKODU, DOSYAADI, FILEDATA) VALUES (1, 'B9', 'not.txt', ?)",
                  {Zlib("ilk hali")});
  }
  // Serves as the main form, so the test can see it disabled while the program runs and enabled
  // again afterwards.
  QWidget Main;
  Application->SetMainForm(&Main);
  // Starts as true so that the check below fails if the launcher is never reached.
  bool MainEnabledDuringWait = true;
  // Plays the editor by overwriting the written-out copy. The path is the last argument when a
  // program was resolved, otherwise the document itself.
  Launched = [&](const TShellStart &S) {
    MainEnabledDuringWait = Main.isEnabled();
    WriteBytes(S.Arguments.isEmpty() ? S.Document.toLocalFile() : S.Arguments.last(), "düzenlenmiş hali");
    return 0;
  };
  // The desktop's program for text files, so that the wait has a process.
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(Home + "config"));
  qputenv("XDG_DATA_HOME", QFile::encodeName(Home + "data"));
  // These two files form a small desktop setup: the first maps text/plain to duzenle.desktop, and
  // the second names sh as its program, with %f standing for the file's path.
  WriteBytes(Home + "config/mimeapps.list", "[Default Applications]\ntext/plain=duzenle.desktop\n");
  WriteBytes(Home + "data/applications/duzenle.desktop", "[Desktop Entry]\nExec=sh %f\n");
  TDkAdQuery *Q = Table("DOSYA");
  Genel->GDBFileLoad("not.txt", nullptr, Blob(Q), true, true, "edit");
  Commit();
  // The environment and the main form are global to the process. They are reset before the first
  // ASSERT, which could leave the test early, and Main lives on this stack.
  qunsetenv("XDG_CONFIG_HOME");
  qunsetenv("XDG_DATA_HOME");
  Application->SetMainForm(nullptr);
  ASSERT_EQ(Starts.size(), 1u);
  EXPECT_TRUE(Starts[0].Wait);
  EXPECT_EQ(Starts[0].Verb, "edit");
  EXPECT_TRUE(Starts[0].Program.endsWith("/sh"));
  EXPECT_FALSE(MainEnabledDuringWait);
  EXPECT_TRUE(Main.isEnabled());
  const QVariantList R = Row("SELECT BAGKODU, DOSYAADI, FILEDATA FROM DOSYA WHERE BLKODU = 1");
  // Only the content was edited, so link and name must be as they were inserted.
  EXPECT_EQ(R[0].toString(), "B9");
  EXPECT_EQ(R[1].toString(), "not.txt");
  // The edited text went back in compressed form, like the content it replaced.
  EXPECT_EQ(Inflate(R[2].toByteArray()), QByteArray("düzenlenmiş hali"));
}

TEST(StoredFilesTextTest, StreamToBase64BreaksTheLineAfterEvery57Bytes) {
  // Bytes, start position, expected text.
  const QByteArray B57(57, 'a'), B58(58, 'a');
  struct TCase {
    QByteArray Data;
    int Start;
    QString Text;
  } Cases[] = {
      {QByteArray(1, '\x01'), 0, "AQ=="},
      {B57, 0, QString::fromLatin1(B57.toBase64()) + "\r\n"},
      {B58, 0, QString::fromLatin1(B57.toBase64()) + "\r\n" + "YQ=="},
      {"xyz" + B57, 3, QString::fromLatin1(B57.toBase64()) + "\r\n"},
      {QByteArray(), 0, ""},
  };
  for (const TCase &C : Cases) {
    QBuffer B;
    B.setData(C.Data);
    B.open(QIODevice::ReadOnly);
    // Encoding starts at the current position of the stream, so the case with start 3 skips "xyz".
    B.seek(C.Start);
    EXPECT_EQ(TDkGenelCmp::StreamToBase64(B), C.Text) << C.Data.size();
  }
  EXPECT_EQ(TDkGenelCmp::StreamToBase64(*TDkGenelCmp::Base64ToDecodeStream("YQ==")), "YQ==");
  // 58 bytes encode to 80 characters. The line break put in at 76 must be passed over by the
  // decoder.
  auto Decoded = TDkGenelCmp::Base64ToDecodeStream(QString(QString::fromLatin1(B58.toBase64()).insert(76, "\r\n")).toLatin1());
  // The stream is handed back at its start, ready to be read.
  EXPECT_EQ(Decoded->pos(), 0);
  EXPECT_EQ(Decoded->readAll(), B58);
  // Without a named encoding each byte outside ASCII becomes a question mark, so the two UTF-8
  // bytes of "ü" give two.
  EXPECT_EQ(TDkGenelCmp::BytesToString("abc\xC3\xBC"), "abc??");
  EXPECT_EQ(TDkGenelCmp::BytesToString("abc\xC3\xBC", "UTF-8"), QString::fromUtf8("abcü"));
}

TEST(StoredFilesTextTest, TableTextKeepsLineBreaksBlanksAndValuesButLosesAmpersands) {
  // Source and destination need the same fields, because loading matches the keys of the text with
  // the field names.
  auto MakeTable = [] {
    auto T = std::make_unique<TDkMemoryData>();
    T->FieldDefs().Add("ADI", ftWideString, 40);
    T->FieldDefs().Add("NOTLAR", ftWideMemo);
    T->FieldDefs().Add("TUTAR", ftFloat);
    T->FieldDefs().Add("AKTIF", ftBoolean);
    T->FieldDefs().Add("TARIH", ftDateTime);
    T->FieldDefs().Add("ADET", ftInteger);
    T->CreateDataSet();
    return T;
  };
  auto Source = MakeTable();
  const TDateTime When = EncodeDate(2026, 3, 5) + EncodeTime(14, 30, 0, 0);
  Source->AppendRecord({"Ali  Veli", "satır 1\r\n  satır 2 & son", 12.5, true, When, 3});
  Source->AppendRecord({"İkinci", QVariant(), -0.25, false, QVariant(), QVariant()});
  Source->First();
  // Moves off the first record, so that the check of RecNo can tell a restored position from a
  // reset one.
  Source->Next();
  const QString File = Testing::Home() + "Tablo.ini";
  const QString Text = TDkGenelCmp::JvMemorySaveToFile(Source.get(), File, true);
  EXPECT_EQ(Source->RecNo(), 2); // the position is kept
  EXPECT_TRUE(Text.contains("[RecNo1]\r\nADI=Ali^B^BVeli\r\nNOTLAR=satır^B1^M^B^Bsatır^B2^B^Bson\r\nTUTAR=12.5\r\n"
                            "AKTIF=1\r\n"))
      << Text.toStdString();
  EXPECT_TRUE(Text.contains("[RecNo2]\r\nADI=İkinci\r\nNOTLAR=\r\nTUTAR=-0.25\r\nAKTIF=0\r\nTARIH=\r\nADET=\r\n"));
  // The file begins with the UTF-8 byte order mark.
  EXPECT_TRUE(ReadBytes(File).startsWith("\xEF\xBB\xBF[RecNo1]"));

  auto Dest = MakeTable();
  // A leftover record that loading with emptying must remove: 2 records are expected afterwards,
  // not 3.
  Dest->AppendRecord({"eski", QVariant(), 1.0, true, QVariant(), 1});
  TDkGenelCmp::JvMemoryLoadFromFile(Dest.get(), File, QString(), true);
  ASSERT_EQ(Dest->RecordCount(), 2);
  EXPECT_EQ(Dest->RecNo(), 1);
  EXPECT_EQ(Dest->FieldByName("ADI")->AsString(), "Ali  Veli");
  // The ampersand was dropped on saving, while the blanks on both sides of it survive as two.
  EXPECT_EQ(Dest->FieldByName("NOTLAR")->AsString(), "satır 1\r\n  satır 2  son");
  EXPECT_DOUBLE_EQ(Dest->FieldByName("TUTAR")->AsFloat(), 12.5);
  EXPECT_TRUE(Dest->FieldByName("AKTIF")->AsBoolean());
  // The tolerance of 1e-8 day is a little under a millisecond.
  EXPECT_NEAR(Dest->FieldByName("TARIH")->AsDateTime(), When, 1e-8);
  EXPECT_EQ(Dest->FieldByName("ADET")->AsInteger(), 3);
  Dest->Next();
  EXPECT_DOUBLE_EQ(Dest->FieldByName("TUTAR")->AsFloat(), -0.25);
  EXPECT_FALSE(Dest->FieldByName("AKTIF")->AsBoolean());
  // An empty value in the text leaves the field null rather than filled with an empty string.
  EXPECT_TRUE(Dest->FieldByName("NOTLAR")->IsNull());
  EXPECT_TRUE(Dest->FieldByName("TARIH")->IsNull());

  // Text in place of the file: unknown keys, empty and unreadable values are passed over;
  // without emptying, the records are appended. Only the current record is written.
  TDkGenelCmp::JvMemoryLoadFromFile(Dest.get(), Testing::Home() + "yok.ini",
                                    "[Herhangi]\nYOK=1\nADI=Üç\nTUTAR=abc\nTARIH=bozuk\nADET=\n", false);
  ASSERT_EQ(Dest->RecordCount(), 3);
  Dest->Last();
  EXPECT_EQ(Dest->FieldByName("ADI")->AsString(), "Üç");
  EXPECT_TRUE(Dest->FieldByName("TUTAR")->IsNull());
  EXPECT_TRUE(Dest->FieldByName("TARIH")->IsNull());
  // Without a file name the text is still returned, and false limits it to the current record,
  // which keeps its own number 3.
  const QString One = TDkGenelCmp::JvMemorySaveToFile(Dest.get(), QString(), false);
  EXPECT_TRUE(One.startsWith("[RecNo3]\r\nADI=Üç\r\n")) << One.toStdString();
  EXPECT_FALSE(One.contains("RecNo1"));
  // A missing file and no text: nothing happens.
  TDkGenelCmp::JvMemoryLoadFromFile(Dest.get(), Testing::Home() + "yok.ini", QString(), false);
  EXPECT_EQ(Dest->RecordCount(), 3);
}
