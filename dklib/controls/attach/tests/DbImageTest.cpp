// The database picture panel on a copy of the file database, set up as the company logo
// is (DOSYA, BAGKODU, key BLKODU from DOSYA_GEN, FILEDATA): which row and decoder show,
// master changes, replacing with its question, removing, the camera, the full-size view.
#include "AttachTestUtil.h"

#include "dklib/controls/attach/DkDbImage.h"
#include "dklib/controls/attach/DkFotoCekU.h"
#include "platform/db/ADConnection.h"
#include "platform/db/DataSource.h"
#include "platform/db/IBDatabase.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"
#include "testing/EventLoop.h"
#include "testing/Screenshot.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

using namespace AttachTest;
using namespace DkDbImage;

namespace {

// Runs AUser on the next modal window of class T.
template <class T> void OnModal(std::function<void(T *)> AUser) {
  // Call this before the code that opens the window: that call blocks until the window closes, and
  // the timer fires inside the window's own event loop.
  QTimer::singleShot(0, [AUser] {
    T *W = nullptr;
    Testing::WaitFor([&] {
      W = qobject_cast<T *>(QApplication::activeModalWidget());
      return W && W->isVisible();
    });
    // If a different modal window came up instead, it is closed, so that the blocked call returns
    // and the test fails on its expectations rather than hanging.
    if (W)
      AUser(W);
    else if (QWidget *Other = QApplication::activeModalWidget())
      Other->close();
  });
}

// Labels without text, such as those that hold just a picture, are left out.
QStringList LabelTexts(QWidget *AWindow) {
  QStringList R;
  for (QLabel *L : AWindow->findChildren<QLabel *>())
    if (!L->text().isEmpty())
      R << L->text();
  return R;
}

// A camera with one device and a constant frame. Its 64 x 48 size is what the camera test
// recognises in the panel afterwards.
class TFrameCamera : public TDkCameraSource {
public:
  QStringList Devices() const override { return {QStringLiteral("Kamera")}; }
  void Select(int) override {}
  void Stop() override {}
  QImage CurrentFrame() const override {
    QImage Img(64, 48, QImage::Format_RGB32);
    Img.fill(Qt::darkGreen);
    return Img;
  }
};

class DbImageTest : public testing::Test {
protected:
  void SetUp() override {
    Home = Testing::Home();
    Path = Testing::FileDatabase();
    // The table is created in an Exec call of its own, so that it is committed before the inserts
    // use it.
    Exec(Path, {QStringLiteral("CREATE TABLE KART (KOD INTEGER NOT NULL PRIMARY KEY, ANAHTAR VARCHAR(30))")});
    // Two neighbouring records share CARI7 and the third differs, which gives one step without and
    // one step with a change of the match value.
    Exec(Path, {QStringLiteral("INSERT INTO KART VALUES (1, 'CARI7')"), QStringLiteral("INSERT INTO KART VALUES (2, 'CARI7')"),
                QStringLiteral("INSERT INTO KART VALUES (3, 'CARI8')")});
    Con = Testing::OpenConnection(Path);
    Trs = std::make_unique<TADTransaction>();
    Con->SetTransaction(Trs.get());
    Genel = std::make_unique<TDkGenelCmp>();
    Panel = std::make_unique<TDkDbImage>();
    Panel->SetComponent(Genel.get());
    Panel->SetDk_Image_Database(Con.get());
    Panel->Dk_Image_Table = QStringLiteral("DOSYA");
    Panel->Dk_Image_DataField = QStringLiteral("FILEDATA");
    Panel->Dk_MatchFieald = QStringLiteral("BAGKODU");
    Panel->Dk_Image_PKName = QStringLiteral("BLKODU");
    Panel->Dk_Image_GenName = QStringLiteral("DOSYA_GEN");
    // Loads counts the callback runs; the tests compare it before and after a step to see whether
    // the panel loaded again.
    Panel->OnDk_AfterLoadImage = [this](TImage *) { ++Loads; };
  }
  // The panel goes first because it was given plain pointers to the others, then the data source
  // before its query, and the connection before its transaction. The camera factory is global and
  // is cleared so that it does not reach the next test.
  void TearDown() override {
    Panel.reset();
    Source.reset();
    Master.reset();
    Genel.reset();
    Con.reset();
    Trs.reset();
    SetCameraSourceFactory({});
  }
  // The master: KART in key order, its ANAHTAR giving the match value.
  void WithMaster() {
    Master = std::make_unique<TADQuery>();
    Master->SetConnection(Con.get());
    Master->SQL()->SetText(QStringLiteral("SELECT * FROM KART ORDER BY KOD"));
    Master->Open();
    Source = std::make_unique<TDataSource>();
    Source->SetDataSet(Master.get());
    Panel->SetDk_Master_DataSource(Source.get());
    Panel->SetDk_Master_DataField(QStringLiteral("ANAHTAR"));
  }
  // Inserts through a separate connection and commits, so that the row can be seen from the
  // panel's connection. AKod also sets the age order: the row with the higher key counts as the
  // later one.
  void Store(int AKod, const QString &ABag, const QByteArray &AData) {
    auto C = Testing::OpenConnection(Path);
    TADQuery Q;
    Q.SetConnection(C.get());
    Q.SQL()->SetText(QStringLiteral("INSERT INTO DOSYA (BLKODU, BAGKODU, FILEDATA) VALUES (:K, :B, :F)"));
    Q.ParamByName(QStringLiteral("K"))->SetAsInteger(AKod);
    Q.ParamByName(QStringLiteral("B"))->SetAsString(ABag);
    Q.ParamByName(QStringLiteral("F"))->SetAsBlob(AData);
    Q.ExecSQL();
    C->Commit();
  }
  QImage Shown() const { return Panel->Dk_Image()->Picture().toImage(); }
  QString Home, Path;
  std::unique_ptr<TDkAdConnection> Con;
  std::unique_ptr<TADTransaction> Trs;
  std::unique_ptr<TDkGenelCmp> Genel;
  std::unique_ptr<TADQuery> Master;
  std::unique_ptr<TDataSource> Source;
  std::unique_ptr<TDkDbImage> Panel;
  int Loads = 0;
};

} // namespace

TEST_F(DbImageTest, TheLastMatchingRowShowsThroughTheFirstDecoderThatReadsIt) {
  struct TCase {
    const char *Name;
    QByteArray Data;
    bool Zip;
    QSize Size; // empty: nothing shows
  };
  QImage Icon = Quarters(32, 32);
  // The sizes differ from the 5 x 5 of the older row, so a wrong row would be noticed. The final
  // two cases expect nothing: inflated text is no picture, and plain PNG bytes are not tried as
  // they are while Dk_UseZip is on.
  const TCase Cases[] = {
      {"zlib PNG", Zlib(PictureBytes(Quarters(40, 20), "PNG")), true, QSize(40, 20)},
      {"plain PNG", PictureBytes(Quarters(40, 20), "PNG"), false, QSize(40, 20)},
      {"zlib JPEG", Zlib(PictureBytes(Quarters(30, 10), "JPG")), true, QSize(30, 10)},
      {"zlib bitmap", Zlib(PictureBytes(Quarters(12, 8), "BMP")), true, QSize(12, 8)},
      {"zlib icon", Zlib(PictureBytes(Icon, "ICO")), true, QSize(32, 32)},
      {"unreadable", Zlib("kein Bild"), true, QSize()},
      {"plain content read as zlib", PictureBytes(Quarters(40, 20), "PNG"), true, QSize()},
  };
  // Case n stores its rows under the keys n * 10 and n * 10 + 1 with the match value "Kn", so the
  // cases do not see each other's rows.
  int Kod = 0;
  for (const TCase &C : Cases) {
    SCOPED_TRACE(C.Name);
    const QString Bag = QStringLiteral("K%1").arg(++Kod);
    Store(Kod * 10, Bag, Zlib(PictureBytes(Quarters(5, 5), "PNG"))); // an older row first
    Store(Kod * 10 + 1, Bag, C.Data);
    Panel->Dk_UseZip = C.Zip;
    Panel->OnDk_GetMatchValue = [Bag](TObject *, QString &V) { V = Bag; };
    const int Before = Loads;
    Panel->Execute();
    // The callback is expected once per Execute even when no decoder can read the content; a row
    // with an empty column, tested below, does not run it.
    EXPECT_EQ(Loads, Before + 1);
    EXPECT_EQ(Panel->PictureShown(), C.Size.isValid());
    EXPECT_EQ(Panel->Dk_Image()->isVisibleTo(Panel.get()), C.Size.isValid());
    if (C.Size.isValid()) {
      EXPECT_EQ(Shown().size(), C.Size);
    }
  }
  // An empty picture column: nothing shows and no callback runs.
  Exec(Path, {QStringLiteral("INSERT INTO DOSYA (BLKODU, BAGKODU) VALUES (500, 'BOS')")});
  Panel->OnDk_GetMatchValue = [](TObject *, QString &V) { V = QStringLiteral("BOS"); };
  const int Before = Loads;
  Panel->Execute();
  EXPECT_EQ(Loads, Before);
  EXPECT_FALSE(Panel->PictureShown());
  // Numbers compare as numbers.
  Panel->Dk_MatchFieald = QStringLiteral("BLKODU");
  // Key 51 is the newer row of the fifth case, the zlib icon, hence 32 x 32. The blanks around the
  // number must not prevent the match.
  Panel->Dk_Match_Kind = StInteger;
  Panel->Dk_UseZip = true;
  Panel->OnDk_GetMatchValue = [](TObject *, QString &V) { V = QStringLiteral(" 51 "); };
  Panel->Execute();
  EXPECT_EQ(Shown().size(), QSize(32, 32));
}

TEST_F(DbImageTest, AMasterRecordWithTheSameValueDoesNotReload) {
  Store(1, QStringLiteral("CARI7"), Zlib(PictureBytes(Quarters(40, 20), "PNG")));
  Store(2, QStringLiteral("CARI8"), Zlib(PictureBytes(Quarters(10, 10), "PNG")));
  WithMaster();
  // Lets pending events run, so that a load they trigger is finished before the picture is
  // checked.
  Testing::Settle();
  ASSERT_TRUE(Panel->PictureShown());
  EXPECT_EQ(Shown().size(), QSize(40, 20));
  // Taken after the setup, since the number of loads while the master is being connected is not
  // part of this test.
  const int First = Loads;
  Master->Next(); // KOD 2, CARI7 again
  EXPECT_EQ(Loads, First);
  EXPECT_TRUE(Panel->PictureShown());
  Master->Next(); // CARI8
  EXPECT_EQ(Loads, First + 1);
  EXPECT_EQ(Shown().size(), QSize(10, 10));
  // Switching off hides the picture at once. Prior then moves from KOD 3 to KOD 2 without a load,
  // and switching on again loads for the record now current, CARI7 with 40 x 20.
  Panel->SetDk_AutoLoad(false);
  EXPECT_FALSE(Panel->PictureShown());
  Master->Prior(); // not loaded while off
  EXPECT_FALSE(Panel->PictureShown());
  Panel->SetDk_AutoLoad(true);
  EXPECT_EQ(Shown().size(), QSize(40, 20));
}

TEST_F(DbImageTest, ReplacingAsksFirstAndNoKeepsTheOldPicture) {
  TMessages Msg(Genel.get());
  Panel->OnDk_GetMatchValue = [](TObject *, QString &V) { V = QStringLiteral("FIRMALOGO"); };
  // The hook stores the same value that the match callback returns, so the inserted row is the one
  // the panel looks up.
  Panel->OnDk_BeforePost = [](TDataSet *D) { D->FieldByName(QStringLiteral("BAGKODU"))->SetAsString(QStringLiteral("FIRMALOGO")); };
  QList<TDkImageAction> Actions;
  Panel->OnAction = [&](TDkImageAction A) { Actions << A; };
  // With the generator at 70 the first picture gets key 71, which makes the keys below
  // predictable.
  Exec(Path, {QStringLiteral("SET GENERATOR DOSYA_GEN TO 70")});
  const QString Logo = Home + QStringLiteral("logo.png");
  WriteBytes(Logo, PictureBytes(Quarters(60, 30), "PNG"));
  const QString Other = Home + QStringLiteral("yeni.png");
  WriteBytes(Other, PictureBytes(Quarters(16, 16), "PNG"));
  // Prepares the answer to the next file dialog, so it has to run before each AddPicture that is
  // to choose a file.
  auto Choose = [](const QString &AFile) {
    OnModal<QFileDialog>([AFile](QFileDialog *D) {
      D->selectFile(AFile);
      if (auto *Edit = D->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
        Edit->setText(AFile);
      // QFileDialog::accept is protected, so it is called by name through the meta object.
      QMetaObject::invokeMethod(D, "accept");
    });
  };

  // The first picture: no question.
  Choose(Logo);
  Panel->AddPicture(false);
  EXPECT_TRUE(Msg.Shown.isEmpty());
  ASSERT_TRUE(Panel->PictureShown());
  auto R = Rows(Path, QStringLiteral("SELECT BLKODU, BAGKODU, FILEDATA FROM DOSYA"));
  ASSERT_EQ(R.size(), 1);
  EXPECT_EQ(R[0][0].toLongLong(), 71);
  EXPECT_EQ(R[0][1].toString(), QStringLiteral("FIRMALOGO"));
  // The column holds the file's bytes compressed; inflated they equal the chosen file, so the
  // picture was not encoded again.
  EXPECT_EQ(Inflate(R[0][2].toByteArray()), ReadBytes(Logo));

  // Another one, answered No: the old stays, nothing is added.
  Msg.Answer = IDNO;
  // Msg.Answer is set before the dialog is prepared, because the question comes up while
  // AddPicture is still running.
  Choose(Other);
  Panel->AddPicture(false);
  EXPECT_EQ(Msg.Shown, QStringList{QStringLiteral("Bu fotoğrafı silmek istediğinizden emin misiniz?")});
  EXPECT_EQ(Msg.Kinds, QList<DkGenel::TMesajHookType>{DkGenel::mhtMesajYesNo});
  EXPECT_EQ(Shown().size(), QSize(60, 30));
  EXPECT_EQ(Rows(Path, QStringLiteral("SELECT BLKODU FROM DOSYA")).size(), 1);

  // Yes: replaced.
  Msg.Answer = IDYES;
  Choose(Other);
  Panel->AddPicture(false);
  R = Rows(Path, QStringLiteral("SELECT BLKODU, FILEDATA FROM DOSYA"));
  ASSERT_EQ(R.size(), 1);
  // Key 72 follows directly on 71, so the attempt answered with No took no value from the
  // generator. The single row shows that the old picture was deleted.
  EXPECT_EQ(R[0][0].toLongLong(), 72);
  EXPECT_EQ(Inflate(R[0][1].toByteArray()), ReadBytes(Other));
  EXPECT_EQ(Shown().size(), QSize(16, 16));
  Testing::SaveScreenshot(Panel->grab(), QStringLiteral("db-image.png"));

  // Removed.
  Panel->RemovePicture();
  EXPECT_FALSE(Panel->PictureShown());
  EXPECT_TRUE(Rows(Path, QStringLiteral("SELECT BLKODU FROM DOSYA")).isEmpty());
  for (TDkImageAction A : Actions)
    EXPECT_EQ(A, AAInsert);
  // Actions has collected since the start of the test, through adding, refusing, replacing and
  // removing. The count is a lower bound, while the kind must be AAInsert for each entry.
  EXPECT_GE(Actions.size(), 4);
}

TEST_F(DbImageTest, TheCameraAddsItsPictureAndTheFileGoesAfterwards) {
  SetCameraSourceFactory([] { return std::make_unique<TFrameCamera>(); });
  Panel->OnDk_GetMatchValue = [](TObject *, QString &V) { V = QStringLiteral("CARI3"); };
  Panel->OnDk_BeforePost = [](TDataSet *D) { D->FieldByName(QStringLiteral("BAGKODU"))->SetAsString(QStringLiteral("CARI3")); };
  // Acts as the user in the camera window: the picture is taken first and then handed over. It is
  // prepared before WebCam, which opens that window.
  OnModal<TDkFotoCekF>([](TDkFotoCekF *F) {
    F->FotoCek();
    F->Aktar();
  });
  Panel->WebCam();
  ASSERT_TRUE(Panel->PictureShown());
  EXPECT_EQ(Shown().size(), QSize(64, 48));
  // The picture passes through a file in the temporary folder, which must be gone once the row is
  // stored.
  EXPECT_FALSE(QFileInfo::exists(Genel->TempDizini() + QStringLiteral("WebCam.jpg")));
  EXPECT_EQ(Rows(Path, QStringLiteral("SELECT COUNT(*) FROM DOSYA WHERE BAGKODU = 'CARI3'"))[0][0].toInt(), 1);
}

TEST_F(DbImageTest, TheFullSizeViewShowsThePictureOrSaysThereIsNone) {
  QStringList Said;
  // The window's type does not matter here, so the handler takes any QWidget. The texts are read
  // before closing, while the labels still exist.
  OnModal<QWidget>([&Said](QWidget *W) {
    Said = LabelTexts(W);
    W->close();
  });
  Panel->ShowFullSize();
  EXPECT_TRUE(Said.contains(QStringLiteral("Resim eklenmemiş."))) << Said.join('|').toStdString();

  Store(1, QStringLiteral("FOTO"), Zlib(PictureBytes(Quarters(120, 80), "PNG")));
  Panel->OnDk_GetMatchValue = [](TObject *, QString &V) { V = QStringLiteral("FOTO"); };
  Panel->Execute();
  Panel->Dk_LigthBox = true;
  QSize Size;
  bool Shade = false;
  // Size and shade are recorded inside the handler, because both windows may be gone when
  // ShowFullSize returns. The shade is a top-level window of its own, found by its object name.
  OnModal<QDialog>([&](QDialog *D) {
    Size = D->size();
    for (QWidget *W : QApplication::topLevelWidgets())
      Shade = Shade || (W->objectName() == QLatin1String("LightBox") && W->isVisible());
    // An ordinary key has to end the view; the test would otherwise stay inside ShowFullSize.
    QTest::keyClick(D, Qt::Key_A);
  });
  Panel->ShowFullSize();
  // The 120 x 80 picture gets 16 pixels of extra width and 38 of extra height.
  EXPECT_EQ(Size, QSize(136, 118));
  EXPECT_TRUE(Shade);
}

TEST_F(DbImageTest, WithoutItsSettingsOrOnAnotherConnectionNothingIsRead) {
  Store(1, QStringLiteral("X"), Zlib(PictureBytes(Quarters(8, 8), "PNG")));
  Panel->OnDk_GetMatchValue = [](TObject *, QString &V) { V = QStringLiteral("X"); };
  Panel->Dk_Image_Table.clear();
  Panel->Execute();
  EXPECT_FALSE(Panel->PictureShown());
  EXPECT_EQ(Loads, 0);
  // The table name is put back first, so that the next Execute can fail on the connection alone.
  Panel->Dk_Image_Table = QStringLiteral("DOSYA");
  TComponent NotAConnection;
  Panel->SetDk_Image_Database(&NotAConnection);
  Panel->Execute();
  EXPECT_FALSE(Panel->PictureShown());
  EXPECT_EQ(Loads, 0);
  // An IBX database reads the same row.
  TIBDatabase Db;
  TIBTransaction IbTrs;
  OpenIbx(Db, IbTrs, Path);
  Panel->SetDk_Image_Database(&Db);
  Panel->Execute();
  EXPECT_EQ(Shown().size(), QSize(8, 8));
  // Db is local and ends before TearDown deletes the panel, so the panel is detached from it here.
  Panel->SetDk_Image_Database(nullptr);
}
