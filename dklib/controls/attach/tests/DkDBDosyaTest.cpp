// The attachment store on a copy of the file database: what an add writes (zlib content,
// record codes from DOSYA_GEN or an IBX generator, the size limit), deleting with the
// detail rows, counting, and loading pictures by owner key, by code and by extension.
#include "AttachTestUtil.h"

#include "dklib/core/data/DkAdQueryU.h"
#include "platform/db/IBDatabase.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/ImgList.h"

#include <QRandomGenerator>

using namespace AttachTest;

namespace {

// Adds nothing to the fixture and only gives these tests their group name. Store, Genel, Path,
// Home and Source, used throughout, come from StoreFixture.
class DkDBDosyaTest : public StoreFixture {};

// A picture target of the report kind: takes what it is given.
class TGraphicTarget : public TComponent, public IDkGraphicTarget {
public:
  void AssignGraphic(const QImage &AGraphic) override {
    Graphic = AGraphic;
    ++Calls;
  }
  QImage Graphic;
  // Counts the hand-overs, so a test can tell a null picture that was delivered from a target that
  // was never called.
  int Calls = 0;
};

// Random bytes whose zlib stream (default level) is exactly ASize bytes long.
QByteArray CompressingTo(int ASize) {
  // Random bytes hardly compress, so the stream comes out slightly longer than its input and the
  // wanted prefix is a little shorter than ASize. The fixed seed gives the same bytes, and so the
  // same sizes, on each run.
  QByteArray Pool(ASize + 4096, '\0');
  QRandomGenerator Rnd(42);
  for (char &B : Pool)
    B = char(Rnd.bounded(256));
  int Lo = ASize / 2, Hi = ASize + 4096;
  // The bisection relies on the stream growing with the prefix. Lo starts at half of ASize, far
  // too short for random data, and Hi at the whole pool, which is long enough.
  while (Lo < Hi) { // the smallest prefix that compresses to ASize or more
    const int Mid = (Lo + Hi) / 2;
    if (Zlib(Pool.left(Mid)).size() < ASize)
      Lo = Mid + 1;
    else
      Hi = Mid;
  }
  const QByteArray R = Pool.left(Lo);
  // The search ends at the first prefix that reaches ASize, which could still overshoot it by a
  // byte. This check reports that instead of letting a size test run on a wrong length.
  EXPECT_EQ(Zlib(R).size(), ASize);
  return R;
}

} // namespace

TEST_F(DkDBDosyaTest, AnAddStoresOneZlibStreamUnderConsecutiveCodesAndCommits) {
  const QByteArray Text = QByteArray("Oda 101: iki kişilik, deniz manzaralı.\n").repeated(50);
  Store->DosyaEkle(File(QStringLiteral("not.txt"), Text), QStringLiteral("CARI_5"));
  // The record query was opened empty for the add.
  EXPECT_EQ(Store->KayitQuery()->ParamByName(QStringLiteral("P1"))->AsString(), QStringLiteral("NULLVALUE"));
  Store->DosyaEkle(File(QStringLiteral("ikinci.txt"), "kısa"), QStringLiteral("CARI_5"));

  // Sorting by code puts the first add in R[0] and the second in R[1], because the codes rise with
  // each add.
  const auto R = Rows(QStringLiteral("SELECT BLKODU, BAGKODU, DOSYAADI, OZELKODU, FILEDATA FROM DOSYA ORDER BY BLKODU"));
  ASSERT_EQ(R.size(), 2);
  EXPECT_GT(R[0][0].toLongLong(), 0);
  EXPECT_EQ(R[1][0].toLongLong(), R[0][0].toLongLong() + 1);
  EXPECT_EQ(R[0][1].toString(), QStringLiteral("CARI_5"));
  EXPECT_EQ(R[0][2].toString(), QStringLiteral("not.txt"));
  // A compressed row leaves OZELKODU null. The picture test below writes "UNZIPPED" there for
  // content stored raw.
  EXPECT_TRUE(R[0][3].isNull());
  const QByteArray Stored = R[0][4].toByteArray();
  ASSERT_GE(Stored.size(), 2);
  // 78 9C is the zlib header for the default level. A length prefix such as qCompress puts before
  // its stream would show up here.
  EXPECT_EQ(Stored.left(2), QByteArray("\x78\x9C", 2));
  EXPECT_EQ(Inflate(Stored), Text);
  EXPECT_EQ(Inflate(R[1][4].toByteArray()), QByteArray("kısa"));
  // The codes are DOSYA_GEN's.
  EXPECT_EQ(Rows(QStringLiteral("SELECT GEN_ID(DOSYA_GEN, 0) FROM RDB$DATABASE"))[0][0].toLongLong(),
            R[1][0].toLongLong());
}

TEST_F(DkDBDosyaTest, TheSizeLimitCountsWholeKilobytesOfTheCompressedContent) {
  TMessages Msg(Genel.get());
  struct TCase {
    int Compressed;
    bool Stored;
  };
  // The compressed size is cut down to whole kilobytes and refused when that exceeds 100. 100 *
  // 1024 + 921 = 103321 bytes is about 100.9 KB, counts as 100 and is stored; rounding to nearest
  // would make it 101 and refuse it. 101 * 1024 bytes counts as 101 and is refused.
  const TCase Cases[] = {{100 * 1024 + 921, true}, {101 * 1024, false}, {99 * 1024, true}};
  int Expected = 0;
  for (const TCase &C : Cases) {
    SCOPED_TRACE(C.Compressed);
    Msg.Shown.clear();
    Store->DosyaEkle(File(QStringLiteral("veri.bin"), CompressingTo(C.Compressed)), QStringLiteral("SINIR_1"), 100);
    // All cases share the owner SINIR_1, so the count accumulates: 1 after the first case, still 1
    // after the refused one, 2 after the last.
    Expected += C.Stored ? 1 : 0;
    EXPECT_EQ(Store->GetRecordCount(QStringLiteral("SINIR_1")), Expected);
    if (C.Stored)
      EXPECT_TRUE(Msg.Shown.isEmpty()) << Msg.Shown.join('|').toStdString();
    else
      EXPECT_EQ(Msg.Shown, QStringList{QStringLiteral("Maksimum 100 KB boyutunda dosya ekleyebilirsiniz.")});
  }
}

TEST_F(DkDBDosyaTest, CodesComeFromTheIbxGeneratorOnlyWhileTheLastAddGaveBoth) {
  TIBDatabase Db;
  TIBTransaction IbTrs;
  OpenIbx(Db, IbTrs, Path);
  // The two generators start far apart so that a code tells its source: 11 and up come from
  // DOSYA_GEN, 501 and up from DOSYA_DETAY_GEN.
  Exec(Path, {QStringLiteral("SET GENERATOR DOSYA_GEN TO 10"), QStringLiteral("SET GENERATOR DOSYA_DETAY_GEN TO 500")});

  const QString F = File(QStringLiteral("a.txt"), "a");
  Store->DosyaEkle(F, QStringLiteral("K"), 0, QStringLiteral("DOSYA_DETAY_GEN"), &IbTrs);
  Store->DosyaEkle(F, QStringLiteral("K"));                                          // both replaced by empty ones
  Store->DosyaEkle(F, QStringLiteral("K"), 0, QStringLiteral("DOSYA_DETAY_GEN"));    // no transaction
  Store->DosyaEkle(F, QStringLiteral("K"), 0, QString(), &IbTrs);                     // no generator name
  // With name and transaction both given again, the IBX generator is back in use and continues at
  // 502. The three adds between did not advance it.
  Store->DosyaEkle(F, QStringLiteral("K"), 0, QStringLiteral("DOSYA_DETAY_GEN"), &IbTrs);
  QList<qint64> Codes;
  for (const auto &Row : Rows(QStringLiteral("SELECT BLKODU FROM DOSYA ORDER BY BLKODU")))
    Codes << Row[0].toLongLong();
  // The list is sorted by code, not by time: 501 belongs to the first add, 11 to 13 to the three
  // in the middle, 502 to the last.
  EXPECT_EQ(Codes, (QList<qint64>{11, 12, 13, 501, 502}));
}

TEST_F(DkDBDosyaTest, DeletingAnOwnerRemovesTheDetailRowsFirstAndLeavesOtherOwners) {
  // A foreign key makes the order show: files before their details would be refused.
  Exec(Path, {QStringLiteral("ALTER TABLE DOSYA_DETAY ADD CONSTRAINT FK_DETAY_DOSYA FOREIGN KEY (BLMASKODU) "
                             "REFERENCES DOSYA (BLKODU)")});
  const QString F = File(QStringLiteral("a.txt"), "a");
  // The apostrophe would end a string literal early if the key were pasted into the SQL unescaped.
  // The repeated key gives that owner two files, so one delete has to cover several rows.
  for (const char *Key : {"O'NEIL_1", "O'NEIL_1", "BASKA_2"})
    Store->DosyaEkle(F, QString::fromUtf8(Key));
  const auto Files = Rows(QStringLiteral("SELECT BLKODU FROM DOSYA ORDER BY BLKODU"));
  ASSERT_EQ(Files.size(), 3);
  TStringList Sql;
  // Detail I + 1 belongs to file I: D1 and D2 go to the two O'NEIL_1 files, D3 to the BASKA_2
  // file. E4, added after the loop, gives the first file a second detail.
  for (int I = 0; I < 3; ++I) {
    Sql.Clear();
    Sql.Add(QStringLiteral("INSERT INTO DOSYA_DETAY (BLKODU, BLMASKODU, DETAY_KODU)"));
    Sql.Add(QStringLiteral("VALUES (%1, %2, 'D%1')").arg(I + 1).arg(Files[I][0].toLongLong()));
    Store->DosyaDetayEkle(&Sql);
  }
  Sql.Clear();
  Sql.Add(QStringLiteral("INSERT INTO DOSYA_DETAY (BLKODU, BLMASKODU, DETAY_KODU) VALUES (4, %1, 'E4')")
              .arg(Files[0][0].toLongLong()));
  Store->DosyaDetayEkle(&Sql);
  TStringList List;
  // An entry placed beforehand shows that DosyaDetayList appends to the list and does not clear
  // it.
  List.Add(QStringLiteral("önceki"));
  Store->DosyaDetayList(Files[0][0].toLongLong(), &List);
  EXPECT_EQ(List.ToStringList(), (QStringList{QStringLiteral("önceki"), QStringLiteral("D1"), QStringLiteral("E4")}));

  // One file's details only.
  Store->DosyaDetaySil(QString(), Files[1][0].toLongLong());
  // Four details were inserted and the second file had just D2, so D1, D3 and E4 remain.
  EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM DOSYA_DETAY"))[0][0].toInt(), 3);

  Store->DosyaSil(QStringLiteral("O'NEIL_1"));
  // Deleting the owner takes both O'NEIL_1 files together with D1 and E4. The BASKA_2 file and its
  // D3 stay.
  EXPECT_EQ(Rows(QStringLiteral("SELECT BAGKODU FROM DOSYA")), (QVector<QVariantList>{{QStringLiteral("BASKA_2")}}));
  EXPECT_EQ(Rows(QStringLiteral("SELECT DETAY_KODU FROM DOSYA_DETAY")), (QVector<QVariantList>{{QStringLiteral("D3")}}));
  EXPECT_EQ(Store->GetRecordCount(QStringLiteral("O'NEIL_1")), 0);
  EXPECT_EQ(Store->GetRecordCount(QStringLiteral("BASKA_2")), 1);
  EXPECT_EQ(Store->GetRecordCount(QStringLiteral("YOK")), 0);
}

TEST_F(DkDBDosyaTest, PicturesLoadByOwnerKeyByCodeAndByExtensionAsWritten) {
  // The PNG and the JPEG differ in size, so the size of the loaded picture tells which row it came
  // from.
  const QByteArray Png = PictureBytes(Quarters(40, 20), "PNG");
  const QByteArray Jpg = PictureBytes(Quarters(30, 30), "JPG");
  // A plain PNG row (OZELKODU "UNZIPPED"), a zlib JPEG with a capital extension, and two
  // rows under one key.
  auto Con = Testing::OpenConnection(Path);
  TADQuery Q;
  Q.SetConnection(Con.get());
  Q.SQL()->SetText(QStringLiteral("INSERT INTO DOSYA (BLKODU, BAGKODU, DOSYAADI, OZELKODU, FILEDATA) "
                                  "VALUES (:K, :B, :A, :O, :F)"));
  struct TRow {
    int Kod;
    const char *Bag, *Adi, *Ozel;
    QByteArray Data;
  };
  const TRow Rows[] = {{1, "LOGO", "logo.png", "UNZIPPED", Png},
                       {2, "CARI7", "FOTO.JPG", "", Zlib(Jpg)},
                       {3, "CARI7", "foto2.png", "", Zlib(Png)},
                       {4, "CARI7", "foto.jpg", "", Zlib(Jpg)}};
  for (const TRow &R : Rows) {
    Q.ParamByName(QStringLiteral("K"))->SetAsInteger(R.Kod);
    Q.ParamByName(QStringLiteral("B"))->SetAsString(QString::fromUtf8(R.Bag));
    Q.ParamByName(QStringLiteral("A"))->SetAsString(QString::fromUtf8(R.Adi));
    Q.ParamByName(QStringLiteral("O"))->SetAsString(QString::fromUtf8(R.Ozel));
    Q.ParamByName(QStringLiteral("F"))->SetAsBlob(R.Data);
    Q.ExecSQL();
  }
  // The rows are written through a connection of the test's own, so they must be committed before
  // the store can see them.
  Con->Commit();

  TImage Image;
  EXPECT_TRUE(Store->ResimOku(QStringLiteral("LOGO"), &Image));
  EXPECT_EQ(Image.Picture().size(), QSize(40, 20)); // loaded raw
  // Two or more rows: cleared, false.
  EXPECT_FALSE(Store->ResimOku(QStringLiteral("CARI7"), &Image));
  EXPECT_TRUE(Image.Picture().isNull());
  TGraphicTarget Report;
  EXPECT_FALSE(Store->ResimOku(QStringLiteral("YOK"), &Report));
  // An unknown key still calls the target once, with a null picture, so a report does not keep
  // showing the previous one.
  EXPECT_EQ(Report.Calls, 1);
  EXPECT_TRUE(Report.Graphic.isNull());

  EXPECT_TRUE(Store->ResimOku2(3, &Image));
  EXPECT_EQ(Image.Picture().size(), QSize(40, 20));
  EXPECT_FALSE(Store->ResimOku2(99, &Image));
  EXPECT_TRUE(Image.Picture().isNull());

  // Extensions compare as written: ".JPG" is not ".jpg".
  const QStringList Pictures{QStringLiteral(".bmp"), QStringLiteral(".jpg"), QStringLiteral(".jpeg"),
                             QStringLiteral(".png"), QStringLiteral(".pneg")};
  // Rows 2 to 4 belong to CARI7. FOTO.JPG is passed over because of its capitals, which makes row
  // 3 the first match.
  EXPECT_TRUE(Store->ResimOku3(QStringLiteral("CARI7"), &Image, Pictures));
  EXPECT_EQ(Image.Picture().size(), QSize(40, 20)); // foto2.png, the first match
  EXPECT_TRUE(Store->ResimOku3(QStringLiteral("CARI7"), &Image, {QStringLiteral(".jpg")}));
  EXPECT_EQ(Image.Picture().size(), QSize(30, 30)); // foto.jpg, not FOTO.JPG
  // The record query is left on the row whose picture was loaded, so a caller can read its other
  // fields.
  EXPECT_EQ(Store->KayitQuery()->FieldByName(QStringLiteral("BLKODU"))->AsInteger(), 4);
  EXPECT_FALSE(Store->ResimOku3(QStringLiteral("CARI7"), &Image, {QStringLiteral(".gif")}));
  EXPECT_TRUE(Image.Picture().isNull());

  EXPECT_TRUE(Store->FiltreKonumlan(QStringLiteral("CARI7")));
  EXPECT_EQ(Store->FiltreQuery()->RecordCount(), 3);
  EXPECT_FALSE(Store->FiltreKonumlan(QStringLiteral("YOK")));
}

TEST_F(DkDBDosyaTest, TheAttachmentIconCountsThroughTheStore) {
  const QString F = File(QStringLiteral("a.txt"), "a");
  Store->DosyaEkle(F, QStringLiteral("ODA_3"));
  Store->DosyaEkle(F, QStringLiteral("ODA_3"));
  TImageList Images;
  Images.SetSize(32, 32);
  QPixmap Clip(32, 32);
  Clip.fill(Qt::white);
  // The list starts with one image at index 0, so the badge drawn for two files becomes index 1.
  Images.Add(Clip);
  TAction Act;
  Genel->MakeFileImageIcon(Store.get(), QStringLiteral("ODA_3"), &Act, &Images, 0, 0);
  EXPECT_EQ(Images.Count(), 2); // the badge "2"
  EXPECT_EQ(Act.ImageIndex(), 1);
  // ODA_4 has no files, so the action goes back from the badge to image 0.
  Genel->MakeFileImageIcon(Store.get(), QStringLiteral("ODA_4"), &Act, &Images, 0, 0);
  EXPECT_EQ(Act.ImageIndex(), 0);
}

TEST_F(DkDBDosyaTest, OpeningAMissingDatabaseConnectedSaysWhichOne) {
  TDkDBResDosya Other;
  const QString Missing = Home + QStringLiteral("YOK.FDB");
  try {
    Other.Open(Source.get(), Genel.get(), Missing, true);
    FAIL() << "no error";
  } catch (const Exception &E) {
    // Just the start of the message is compared; whatever text follows it is left open.
    EXPECT_TRUE(E.Message.startsWith(QStringLiteral("Veritabanı : ") + Missing + QStringLiteral(" Bağlantısı Başarısız!")))
        << E.Message.toStdString();
  }
  // A failed open must not leave the connection marked as connected.
  EXPECT_FALSE(Other.AdConnection()->Connected());
}
