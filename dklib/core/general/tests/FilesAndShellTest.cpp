// Pictures, archives, ciphers, file helpers and shell calls of the general component.
// The shell is replaced by its launcher seam; the picture window is shown offscreen and
// photographed.
#include "UtilMessageCapture.h"

#include "dklib/core/general/DkGenelU.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/ImgList.h"
#include "platform/vcl/Application.h"
#include "platform/win/Shell.h"
#include "testing/Screenshot.h"
#include "testing/TestHome.h"

#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

using namespace DkGenel;
using namespace DkGenelTest;

namespace {

// Exercises picture conversion, scaling and display, zip archives, text ciphers, small file
// helpers and shell calls. Inputs are written as bytes under the test home, handed to the
// component, and the files, pixels or return codes that come back are compared. Calls that would
// start a program end in a captured launcher, so what counts there is the recorded start request,
// not an effect on the system. Several tests build on their own earlier steps, such as an icon
// cached by a previous call or a file written further up, so the order of statements matters.
QByteArray ReadBytes(const QString &APath) {
  QFile F(APath);
  return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

// Missing parent folders are made first, so callers can name nested paths directly. The ASSERT
// leaves only this helper; the calling test goes on after a failed open.
void WriteBytes(const QString &APath, const QByteArray &AData) {
  QDir().mkpath(QFileInfo(APath).absolutePath());
  QFile F(APath);
  ASSERT_TRUE(F.open(QIODevice::WriteOnly));
  F.write(AData);
}

// The left half is opaque blue and the right half stays transparent, so a test can tell by the x
// position what became of the alpha. The unnamed painter dies at the end of its statement, which
// finishes the painting before the image is saved.
QByteArray PictureBytes(int AWidth, int AHeight, const char *AFormat) {
  QImage Img(AWidth, AHeight, QImage::Format_ARGB32);
  Img.fill(Qt::transparent);
  QPainter(&Img).fillRect(0, 0, AWidth / 2, AHeight, Qt::blue);
  QByteArray Data;
  QBuffer B(&Data);
  B.open(QIODevice::WriteOnly);
  Img.save(&B, AFormat);
  return Data;
}

// Stands in for the file store: it answers with a count the test sets and records each key it was
// asked for.
class TStoreCount : public IDkFileCount {
public:
  int GetRecordCount(const QString &BagKodu) override {
    Asked << BagKodu;
    return Count;
  }
  int Count = 0;
  QStringList Asked;
};

// While it lives, shell starts are recorded instead of carried out. The launcher holds a pointer
// to this object, so it must stay where it was built; the destructor takes the launcher out again.
// Result is read at each start, so a test can change it between calls.
class TShellCapture {
public:
  TShellCapture() {
    SetShellLauncher([this](const TShellStart &S) {
      Starts.push_back(S);
      return Result;
    });
  }
  ~TShellCapture() { SetShellLauncher({}); }
  std::vector<TShellStart> Starts;
  int Result = 0;
};

} // namespace

TEST(PicturesTest, ConversionScalingAndStreamsGiveThePicturesAsked) {
  TMessageCapture Msg;
  TDkGenelCmp Genel;
  const QString Home = Testing::Home();
  WriteBytes(Home + "saydam.png", PictureBytes(60, 40, "PNG"));
  WriteBytes(Home + "resim.tif", "II*\0");

  // JPEG of a transparent PNG: the transparent half becomes white.
  Genel.ConvertToJPG2(Home + "saydam.png", Home + "saydam.jpg");
  QImage Jpg(Home + "saydam.jpg");
  ASSERT_EQ(Jpg.size(), QSize(60, 40));
  // x = 50 lies in the transparent half, which begins at 30. JPEG is lossy, so both colours are
  // checked against a limit and not for equality.
  EXPECT_GT(qGray(Jpg.pixel(50, 20)), 240);
  EXPECT_LT(qRed(Jpg.pixel(5, 20)), 30);
  // What cannot be converted is told.
  QImage Out;
  // Three calls fail but two messages are expected: the two calls with the missing file produce
  // just one between them.
  Genel.ConvertToJPG(Home + "resim.tif", Out);
  Genel.ConvertToJPG(Home + "yok.png", Out);
  Genel.ConvertToJPG2(Home + "yok.png", Home + "yok.jpg");
  EXPECT_TRUE(Out.isNull());
  EXPECT_FALSE(QFile::exists(Home + "yok.jpg"));
  EXPECT_EQ(Msg.Messages, (QStringList{"Tanınmayan resim formatı.", "Resim dosyası bulunamadı."}));
  EXPECT_EQ(Msg.Kinds, (QList<int>{1, 1}));

  // Scaling: the output in the input's format, handed to the picture holders.
  TImage Image;
  QImage Picture;
  // 60x40 is enlarged to fit 300x300: the factors are 5 and 7.5, the smaller one wins, and the
  // result is 300x200.
  ASSERT_TRUE(TDkGenelCmp::SaveScaledImage(300, 300, Home + "saydam.png", Home + "b.png", &Image, false, &Picture));
  EXPECT_EQ(QImage(Home + "b.png").size(), QSize(300, 200));
  EXPECT_EQ(Image.Picture().size(), QSize(300, 200));
  EXPECT_EQ(Picture.size(), QSize(300, 200));
  // The output may be the input itself; a side never goes below 50 pixels.
  WriteBytes(Home + "ince.jpg", PictureBytes(400, 20, "JPG"));
  // Fitting 400x20 into 100x100 gives a factor of 0.25 and thus 100x5; the height is then raised
  // to 50, giving up the proportions. Both picture holders can be left out.
  ASSERT_TRUE(TDkGenelCmp::SaveScaledImage(100, 100, Home + "ince.jpg", Home + "ince.jpg", nullptr, false));
  EXPECT_EQ(QImage(Home + "ince.jpg").size(), QSize(100, 50));
  // Refused at once, failing quietly, or raising when asked.
  EXPECT_FALSE(TDkGenelCmp::SaveScaledImage(0, 100, Home + "saydam.png", Home + "c.png", nullptr, true));
  EXPECT_FALSE(TDkGenelCmp::SaveScaledImage(100, 100, Home + "a.gif", Home + "c.gif", nullptr, true));
  WriteBytes(Home + "bozuk.png", "PNG değil");
  // The same damaged file is tried twice with only the flag changed: false gives a quiet failure,
  // true an exception.
  EXPECT_FALSE(TDkGenelCmp::SaveScaledImage(100, 100, Home + "bozuk.png", Home + "c.png", nullptr, false));
  EXPECT_THROW(TDkGenelCmp::SaveScaledImage(100, 100, Home + "bozuk.png", Home + "c.png", nullptr, true), Exception);

  // Pictures from streams, whatever their kind; nothing for other bytes.
  for (const char *Format : {"JPG", "PNG", "BMP", "ICO"}) {
    QBuffer B;
    // The data has to be set before the buffer is opened, because QBuffer ignores setData while
    // open.
    B.setData(PictureBytes(16, 16, Format));
    B.open(QIODevice::ReadOnly);
    // Leaves the stream in the middle of the picture's header; the whole picture must still be
    // found from there.
    B.seek(5);
    EXPECT_EQ(TDkGenelCmp::GraphicFromStream(B).size(), QSize(16, 16)) << Format;
  }
  QBuffer None;
  None.setData("düz metin");
  None.open(QIODevice::ReadOnly);
  EXPECT_TRUE(TDkGenelCmp::GraphicFromStream(None).isNull());

  // The decision rests on the extension in whatever case. A bare "jpg" has no dot and therefore no
  // extension, and .tif is left out although it is an image format.
  for (const auto &[Name, Is] : QList<QPair<QString, bool>>{
           {"a.JPG", true}, {"a.jpeg", true}, {"a.bmp", true}, {"a.Gif", true}, {"a.wmf", true}, {"a.png", true},
           {"a.pdf", false}, {"a.tif", false}, {"jpg", false}})
    EXPECT_EQ(TDkGenelCmp::FileIsPicture(Name), Is) << Name.toStdString();
}

TEST(PicturesTest, ThePictureWindowFitsThePictureWithinItsLimitsAndEscCloses) {
  QWidget Main;
  Main.setWindowTitle("Misafira - Ön Büro");
  Application->SetMainForm(&Main);
  TImage Image;
  QImage Pic(120, 500, QImage::Format_RGB32);
  Pic.fill(Qt::darkGreen);
  QPainter(&Pic).fillRect(10, 10, 100, 100, Qt::yellow);
  Image.SetPicture(QPixmap::fromImage(Pic));
  QString Title;
  QSize Size;
  // FotoGoster blocks in a modal loop, so the check is queued beforehand and runs inside that
  // loop. Title and size are copied out because they are compared after the window has closed, and
  // the Escape key is what lets FotoGoster return.
  QTimer::singleShot(50, [&] {
    auto *Dlg = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    ASSERT_NE(Dlg, nullptr);
    Title = Dlg->windowTitle();
    Size = Dlg->size();
    Testing::SaveScreenshot(Dlg->grab(), "FotoGoster.png");
    QTest::keyClick(Dlg, Qt::Key_Escape);
  });
  TDkGenelCmp::FotoGoster(&Image);
  // Main is a local widget, so the application must let go of it before the test ends.
  Application->SetMainForm(nullptr);
  EXPECT_EQ(Title, "Misafira - Ön Büro");
  // The picture is 120x500: the width is raised to 300, while the height of 500 is kept.
  EXPECT_EQ(Size, QSize(300, 500));
}

TEST(PicturesTest, TheAttachmentIconShowsTheCountOnceMadePerCount) {
  TDkGenelCmp Genel;
  TImageList Images;
  Images.SetSize(32, 32);
  QPixmap Clip(32, 32);
  Clip.fill(Qt::lightGray);
  Images.Add(Clip);
  TAction Action;
  TStoreCount Store;

  // No files: the default image; the store is asked for the owner key.
  Genel.MakeFileImageIcon(&Store, "CARI42", &Action, &Images, 0, 0);
  EXPECT_EQ(Action.ImageIndex(), 0);
  EXPECT_EQ(Store.Asked, QStringList{"CARI42"});
  // Three files: a new image with the red badge, reused for the next three.
  Store.Count = 3;
  // The count comes from the store here; the last argument is 0. The new image is appended behind
  // the default one, hence index 1.
  Genel.MakeFileImageIcon(&Store, "CARI42", &Action, &Images, 0, 0);
  EXPECT_EQ(Action.ImageIndex(), 1);
  ASSERT_EQ(Images.Count(), 2);
  const QImage Badge = Images.GetBitmap(1).toImage();
  Testing::SaveScreenshot(Images.GetBitmap(1), "DosyaSayisi.png");
  // One point inside the badge must be red, and one at the lower left must still show the grey of
  // the default image.
  EXPECT_EQ(Badge.pixelColor(20, 7).red(), 255);
  EXPECT_EQ(Badge.pixelColor(20, 7).green(), 0);
  EXPECT_EQ(Badge.pixelColor(5, 25), QColor(Qt::lightGray));
  TAction Other;
  // Without a store the last argument is the count. Three was drawn before, so index 1 is reused
  // and the list stays at two images.
  Genel.MakeFileImageIcon(nullptr, QString(), &Other, &Images, 0, 3);
  EXPECT_EQ(Other.ImageIndex(), 1);
  EXPECT_EQ(Images.Count(), 2);
  // The cache maps the count as text to the image index, here "3" to "1".
  EXPECT_EQ(Genel.FileImageIconList->Values("3"), "1");
  // A count with a wide text gets a wider badge; a missing default image falls back.
  Genel.MakeFileImageIcon(nullptr, QString(), &Other, &Images, 0, 1234);
  EXPECT_EQ(Other.ImageIndex(), 2);
  EXPECT_EQ(Images.GetBitmap(2).toImage().pixelColor(12, 7).red(), 255);
  // The list has no image 7, so there is nothing to draw a badge on and the index passed in is
  // handed back as it is.
  Genel.MakeFileImageIcon(nullptr, QString(), &Other, &Images, 7, 5);
  EXPECT_EQ(Other.ImageIndex(), 7);

  // A painted control as PNG in Base64 lines.
  QLabel Bar("||| |||");
  Bar.resize(120, 40);
  const QString B64 = TDkGenelCmp::StBarCodeToBase64(&Bar);
  EXPECT_EQ(B64.split("\r\n").first().size(), 76);
  // fromBase64 skips characters outside its alphabet by default, so the line breaks need not be
  // removed first.
  EXPECT_EQ(QImage::fromData(QByteArray::fromBase64(B64.toLatin1()), "PNG").size(), QSize(120, 40));
}

TEST(ArchivesTest, ZipFilesAndZipFileExtrKeepFoldersAndPasswords) {
  const QString Home = Testing::Home();
  WriteBytes(Home + "kaynak/a.txt", "birinci");
  WriteBytes(Home + "kaynak/alt/b.txt", "ikinci");
  WriteBytes(Home + "kaynak/c.log", "günlük");
  QDir().mkpath(Home + "kaynak/bos");

  // File names only, with a mask and a file; encrypted.
  ASSERT_EQ(TDkGenelCmp::ZipFiles({Home + "kaynak/*.txt", Home + "kaynak/c.log"}, Home + "duz.zip", "gizli", false), 0);
  // With the wrong password the call reports a nonzero code and leaves no a.txt behind.
  EXPECT_NE(TDkGenelCmp::ZipFileExtr(Home + "duz.zip", Home + "yanlis", "baska", false), 0);
  EXPECT_FALSE(QFile::exists(Home + "yanlis/a.txt"));
  WriteBytes(Home + "cikan/a.txt", "eski");
  ASSERT_EQ(TDkGenelCmp::ZipFileExtr(Home + "duz.zip", Home + "cikan", "gizli", false), 0);
  EXPECT_EQ(ReadBytes(Home + "cikan/a.txt"), "birinci"); // overwritten
  EXPECT_EQ(ReadBytes(Home + "cikan/c.log"), "günlük");
  EXPECT_FALSE(QFile::exists(Home + "cikan/b.txt"));

  // A folder with its folder names and the empty folder; no password.
  ASSERT_EQ(TDkGenelCmp::ZipFiles({Home + "kaynak"}, Home + "agac.zip", QString(), true), 0);
  ASSERT_EQ(TDkGenelCmp::ZipFileExtr(Home + "agac.zip", Home + "agac", QString(), true), 0);
  // Stored names keep the full path without its leading slash. With a home of /tmp/t/ the files
  // come out under agac/tmp/t/kaynak/.
  const QString Root = Home + "agac/" + QDir::cleanPath(Home).mid(1) + "/kaynak/";
  EXPECT_EQ(ReadBytes(Root + "alt/b.txt"), "ikinci");
  EXPECT_TRUE(QFileInfo(Root + "bos").isDir());
  // Without folder names everything lands in the folder itself.
  ASSERT_EQ(TDkGenelCmp::ZipFileExtr(Home + "agac.zip", Home + "yassi", QString(), false), 0);
  EXPECT_EQ(ReadBytes(Home + "yassi/b.txt"), "ikinci");
  EXPECT_NE(TDkGenelCmp::ZipFileExtr(Home + "yok.zip", Home + "x", QString(), false), 0);
}

TEST(FileHelpersTest, HeadersValuesCiphersAndFolders) {
  const QString Home = Testing::Home();
  // The first bytes and the encoding they announce.
  for (const auto &[Bytes, Header] : QList<QPair<QByteArray, TDkFileHeader>>{
           {"\xEF\xBB\xBF" "metin", fhUTF8}, {QByteArray("\xFE\xFF\0a", 4), fhUTF8_BI},
           {QByteArray("\xFF\xFE" "a\0", 4), fhUTF8_LI},
           {"\xEF\xBB", fhAscii}, {"düz", fhAscii}, {"", fhAscii}}) {
    WriteBytes(Home + "h.txt", Bytes);
    EXPECT_EQ(TDkGenelCmp::GetFileHeader(Home + "h.txt"), Header) << Bytes.toHex().toStdString();
  }
  // A missing file raises; it is not reported as fhAscii.
  EXPECT_THROW(TDkGenelCmp::GetFileHeader(Home + "yok.txt"), EInOutError);

  TDkGenelCmp::StringSaveToFile("ADI=Ali\r\nADRES=Cad. No=5\r\nBOS=", Home + "ayar.txt");
  // The line is cut at its first equals sign, so the value may contain further ones.
  EXPECT_EQ(TDkGenelCmp::FileLoadToString(Home + "ayar.txt", "ADRES"), "Cad. No=5");
  EXPECT_EQ(TDkGenelCmp::FileLoadToString(Home + "ayar.txt", "YOK"), "");
  EXPECT_EQ(TDkGenelCmp::FileLoadToString(Home + "yok.txt", "ADI"), "");

  const QString Text = "Şifre ğüİı 123";
  const QString Crypted = TDkGenelCmp::EnDeCrypt(Text);
  EXPECT_NE(Crypted, Text);
  // The cipher inverts the bits of a UTF-16 unit: Ş is 0x015E and becomes 0xFEA1. Inverting twice
  // restores the text, so one function serves both directions.
  EXPECT_EQ(Crypted.at(0).unicode(), char16_t(~QChar(u'Ş').unicode()));
  EXPECT_EQ(TDkGenelCmp::EnDeCrypt(Crypted), Text);
  const QString Mad = TDkGenelCmp::MadSifrele("müşteri listesi", "parola");
  EXPECT_EQ(TDkGenelCmp::MadSifreCoz(Mad, "parola"), "müşteri listesi");

  WriteBytes(Home + "silinecek/alt/dosya.txt", "x");
  TDkGenelCmp::DeleteFolder(Home + "silinecek");
  EXPECT_FALSE(QFileInfo::exists(Home + "silinecek"));
  TDkGenelCmp::DeleteFolder(Home + "yok"); // nothing to say
}

TEST(ShellCallsTest, ShellExecSpoolFileAndHelpGoThroughTheShell) {
  const QString Home = Testing::Home();
  TShellCapture Shell;
  WriteBytes(Home + "yardim.chm", "ITSF");
  WriteBytes(Home + "rapor.prn", "RAW");

  EXPECT_TRUE(TDkGenelCmp::ShellExec(Home + "yardim.chm", QString()));
  ASSERT_EQ(Shell.Starts.size(), 1u);
  EXPECT_EQ(Shell.Starts[0].Document, QUrl::fromLocalFile(Home + "yardim.chm"));
  EXPECT_EQ(Shell.Starts[0].Verb, "open");
  EXPECT_FALSE(TDkGenelCmp::ShellExec(Home + "yok.exe", QString()));

  // The spooler: lp with the printer and the raw file, waited for; its exit code.
  const QString Bin = Home + "bin/";
  // These stubs are not run, since the launcher is captured. They only have to be found on the
  // PATH and be executable.
  for (const char *Program : {"lp", "hh"}) {
    WriteBytes(Bin + Program, "#!/bin/sh\n");
    QFile::setPermissions(Bin + Program, QFile::permissions(Bin + Program) | QFileDevice::ExeOwner);
  }
  const QByteArray OldPath = qgetenv("PATH");
  // Bin goes in front so that its lp is found before one installed on the system.
  qputenv("PATH", QFile::encodeName(Bin) + ":" + OldPath);
  Shell.Starts.clear();
  EXPECT_EQ(TDkGenelCmp::SpoolFile(Home + "rapor.prn", "Ön Büro Yazıcısı"), 0);
  Shell.Result = 1;
  EXPECT_EQ(TDkGenelCmp::SpoolFile(Home + "rapor.prn", QString()), 1);
  // The missing file answers 2 without reaching the launcher, so just two starts are recorded.
  EXPECT_EQ(TDkGenelCmp::SpoolFile(Home + "yok.prn", QString()), 2);
  ASSERT_EQ(Shell.Starts.size(), 2u);
  EXPECT_TRUE(Shell.Starts[0].Wait);
  EXPECT_EQ(Shell.Starts[0].Program, Bin + "lp");
  EXPECT_EQ(Shell.Starts[0].Arguments, (QStringList{"-d", "Ön Büro Yazıcısı", "-o", "raw", Home + "rapor.prn"}));
  // Without a printer name the -d pair is left out altogether.
  EXPECT_EQ(Shell.Starts[1].Arguments, (QStringList{"-o", "raw", Home + "rapor.prn"}));

  // Help: the topic of the active form's class, else the file itself.
  Shell.Result = 0;
  Shell.Starts.clear();
  TStringList Topics;
  Topics.SetText("TCariKartF=cari.htm\r\nTStokKartF=stok.htm");
  // Builds a component that reports any class name wanted. The temporary returned lives until the
  // end of the full statement, so the raw pointer from get() is valid throughout the RunCHMFile
  // call.
  auto FormOf = [](const QString &AClass) {
    struct TFormStub : TComponent {
      QString Cls;
      QString ClassName() const override { return Cls; }
    };
    auto F = std::make_unique<TFormStub>();
    F->Cls = AClass;
    return F;
  };
  EXPECT_TRUE(TDkGenelCmp::RunCHMFile(Home + "yardim.chm", FormOf("TCariKartF").get(), &Topics));
  // The class is not among the topics, so hh gets the file with an empty topic, "::/". With no
  // form at all, as in the next call, the file is opened as a document instead.
  EXPECT_TRUE(TDkGenelCmp::RunCHMFile(Home + "yardim.chm", FormOf("TBaskaF").get(), &Topics));
  EXPECT_TRUE(TDkGenelCmp::RunCHMFile(Home + "yardim.chm", nullptr, &Topics));
  // PATH belongs to the whole process, so the old value is put back for whatever runs afterwards.
  qputenv("PATH", OldPath);
  ASSERT_EQ(Shell.Starts.size(), 3u);
  EXPECT_EQ(Shell.Starts[0].Program, Bin + "hh");
  EXPECT_EQ(Shell.Starts[0].Arguments, QStringList{Home + "yardim.chm::/cari.htm"});
  EXPECT_EQ(Shell.Starts[1].Arguments, QStringList{Home + "yardim.chm::/"});
  EXPECT_EQ(Shell.Starts[2].Document, QUrl::fromLocalFile(Home + "yardim.chm"));
}
