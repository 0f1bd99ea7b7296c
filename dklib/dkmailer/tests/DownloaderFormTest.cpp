// The downloader form against HTTP servers on 127.0.0.1: the window, the retry question
// of a failed download, and the zip mode with its archive check and extraction.
#include "dklib/dkmailer/K_DownloaderU.h"

#include "dklib/core/general/DkGenelU.h"
#include "platform/rtl/CodePage.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/vcl/Application.h"
#include "testing/EventLoop.h"
#include "testing/LoopbackHttpServer.h"
#include "testing/ModalWindow.h"
#include "testing/Screenshot.h"
#include "testing/TestHome.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTimer>
#include <QApplication>

#include <zip.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A zip archive of the entries (name, content; a name ending in "/" is a folder), stored
// without compression so that a test can spoil a byte of a content.
QByteArray ZipBytes(const QList<QPair<QByteArray, QByteArray>> &AEntries) {
  const QString Path = Testing::Home() + "olusturulan.zip";
  QFile::remove(Path);
  int Err = 0;
  zip_t *Zip = zip_open(QFile::encodeName(Path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &Err);
  EXPECT_NE(Zip, nullptr);
  if (!Zip)
    return {};
  for (const auto &[Name, Data] : AEntries) {
    if (Name.endsWith('/')) {
      EXPECT_GE(zip_dir_add(Zip, Name.constData(), ZIP_FL_ENC_UTF_8), 0);
      continue;
    }
    zip_source_t *Src = zip_source_buffer(Zip, Data.constData(), zip_uint64_t(Data.size()), 0);
    const zip_int64_t I = zip_file_add(Zip, Name.constData(), Src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    EXPECT_GE(I, 0) << Name.constData();
    zip_set_file_compression(Zip, zip_uint64_t(I), ZIP_CM_STORE, 0);
  }
  EXPECT_EQ(zip_close(Zip), 0);
  const QByteArray Bytes = ReadFileBytes(Path);
  QFile::remove(Path);
  return Bytes;
}

// The texts of a message box of the forms layer.
struct TBox {
  QString Caption, Text;
  QString DefaultButton;
  QStringList Buttons;
  QImage Icon;
};

TBox ReadBox(TForm *M) {
  TBox B;
  B.Caption = M->Caption();
  if (auto *L = M->findChild<TLabel *>(QStringLiteral("Message")))
    B.Text = L->Caption();
  if (auto *I = M->findChild<TImage *>(QStringLiteral("Image")))
    B.Icon = I->Picture().toImage();
  for (auto *Btn : M->findChildren<TButton *>()) {
    B.Buttons << Btn->Name();
    if (Btn->Default())
      B.DefaultButton = Btn->Name();
  }
  return B;
}

// The files below a folder, relative, with their contents.
QMap<QString, QByteArray> Tree(const QString &AFolder) {
  QMap<QString, QByteArray> R;
  QDirIterator It(AFolder, QDir::Files, QDirIterator::Subdirectories);
  while (It.hasNext()) {
    const QString P = It.next();
    R[QDir(AFolder).relativeFilePath(P)] = ReadFileBytes(P);
  }
  return R;
}

// A file with its folders.
void Put(const QString &APath, const QByteArray &ABytes) {
  QDir().mkpath(QFileInfo(APath).absolutePath());
  WriteFileBytes(APath, ABytes);
}

// Files of the program folder named like a zip-mode download.
QStringList TimeNamedFiles() {
  static const QRegularExpression Name(QStringLiteral("^\\d{4}_\\d{2}_\\d{2}_\\d{2}_\\d{2}_\\d{2}_\\d{3}$"));
  QStringList R;
  for (const QString &F : QDir(Testing::Home()).entryList(QDir::Files))
    if (Name.match(F).hasMatch())
      R << F;
  return R;
}

class DownloaderFormTest : public testing::Test {
protected:
  void SetUp() override {
    SavedTitle = Application->Title();
    Application->SetTitle(QStringLiteral("Misafira Deneme"));
  }
  void TearDown() override { Application->SetTitle(SavedTitle); }

  // Drives the message box that comes over the form: records it and presses AButton.
  std::unique_ptr<Testing::TModalDriver> AnswerBox(TK_DownloaderF &AForm, const QString &AButton,
                                                   std::function<void(TForm *)> ALook = {}) {
    return std::make_unique<Testing::TModalDriver>([&AForm, AButton, ALook, this](QWidget *W) {
      auto *M = dynamic_cast<TForm *>(W);
      if (!M || M == &AForm || !M->isVisible())
        return false;
      Boxes << ReadBox(M);
      if (ALook)
        ALook(M);
      if (auto *B = M->findChild<TButton *>(AButton))
        B->Click();
      return true;
    });
  }

  QString SavedTitle;
  QList<TBox> Boxes;
  Testing::TLoopbackHttpServer Http;
  const QString Target = Testing::Home() + "hedef";
};

} // namespace

TEST_F(DownloaderFormTest, TheWindowShowsTheTitleAndTheGaugeOrTheRunningBarWhileDownloading) {
  // A server that takes the connection and never answers: the download stays running
  // until the window is closed.
  QTcpServer Silent;
  ASSERT_TRUE(Silent.listen(QHostAddress::LocalHost, 0));
  for (bool Percentage : {true, false}) {
    SCOPED_TRACE(Percentage);
    TK_DownloaderF F;
    EXPECT_EQ(F.Caption(), QStringLiteral("Dosya İndirme Yöneticisi"));
    EXPECT_EQ(F.ClientWidth(), 660);
    EXPECT_EQ(F.ClientHeight(), 70);
    EXPECT_TRUE(F.font().bold());
    EXPECT_EQ(F.font().family(), QStringLiteral("Tahoma"));
    EXPECT_EQ(F.BorderIcons(), TBorderIcons(biSystemMenu));
    EXPECT_TRUE(F.DownloadProgress());
    EXPECT_FALSE(F.SSL());
    EXPECT_EQ(F.FileStream(), nullptr);
    EXPECT_EQ(F.GaugeDownload->maximum(), 100);
    EXPECT_EQ(F.GaugeDownload->value(), 0);
    F.SetDownloadProgress(Percentage);
    bool Gauge = false, Bar = false;
    QString Title;
    Testing::TModalDriver Look([&](QWidget *W) {
      if (W != &F || !F.DownloadTH || !F.DownloadTH->isRunning())
        return false;
      Title = F.LabelAciklama->Caption();
      Gauge = F.GaugeDownload->isVisible();
      Bar = F.ProgressBar1->isVisible();
      Testing::SaveScreenshot(F.grab(), Percentage ? "downloader_indiriyor.png" : "downloader_indiriyor_serit.png");
      F.Close();
      return true;
    });
    const QString File = Testing::Home() + "sessiz.bin";
    EXPECT_FALSE(F.StartDownload(QStringLiteral("Paket indiriliyor"),
                                 QStringLiteral("http://127.0.0.1:%1/paket").arg(Silent.serverPort()), File));
    EXPECT_TRUE(Look.Acted);
    EXPECT_EQ(Title, QStringLiteral("Paket indiriliyor"));
    EXPECT_EQ(Gauge, Percentage);
    EXPECT_EQ(Bar, !Percentage);
    // Closing ended the transfer: no thread left running behind the window.
    EXPECT_TRUE(!F.DownloadTH || !F.DownloadTH->isRunning());
  }
}

TEST_F(DownloaderFormTest, AFailedDownloadAsksToTryAgainAndNoEndsIt) {
  const QString File = Testing::Home() + "paket.bin";
  for (bool WithGeneral : {false, true}) {
    SCOPED_TRACE(WithGeneral);
    Boxes.clear();
    std::unique_ptr<TDkGenelCmp> G;
    if (WithGeneral)
      G = std::make_unique<TDkGenelCmp>();
    TK_DownloaderF F;
    auto Driver = AnswerBox(F, QStringLiteral("No"), [&](TForm *M) {
      if (!WithGeneral)
        Testing::SaveScreenshot(M->grab(), "downloader_tekrar_sorusu.png");
    });
    EXPECT_FALSE(F.StartDownload(QStringLiteral("Paket indiriliyor"), Http.Url("/yok"), File));
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_EQ(Boxes[0].Caption, QStringLiteral("Misafira Deneme Soru"));
    EXPECT_EQ(Boxes[0].Text, QStringLiteral("HTTP/1.1 404 X\nİndirme işlemini tekrar dene."));
    EXPECT_EQ(Boxes[0].Buttons, (QStringList{QStringLiteral("Yes"), QStringLiteral("No")}));
    EXPECT_EQ(Boxes[0].DefaultButton, QStringLiteral("No"));
    EXPECT_EQ(Boxes[0].Icon, MsgDlgIcon(mtConfirmation).toImage());
    EXPECT_FALSE(F.isVisible());
    EXPECT_EQ(Http.Requests(), WithGeneral ? 2 : 1);
  }
}

TEST_F(DownloaderFormTest, YesFetchesAgainAndASecondSuccessEndsTheWindow) {
  const QString File = Testing::Home() + "paket.bin";
  const QByteArray Body(120000, 'p');
  Http.Route("/paket", 503, "meşgul");
  TK_DownloaderF F;
  auto Driver = AnswerBox(F, QStringLiteral("Yes"), [&](TForm *) {
    Http.Route("/paket", 200, Body, "application/octet-stream");
  });
  EXPECT_TRUE(F.StartDownload(QStringLiteral("Paket indiriliyor"), Http.Url("/paket"), File));
  ASSERT_EQ(Boxes.size(), 1);
  EXPECT_EQ(Boxes[0].Text, QStringLiteral("HTTP/1.1 503 X\nİndirme işlemini tekrar dene."));
  EXPECT_EQ(Http.Requests(), 2);
  EXPECT_EQ(ReadFileBytes(File), Body);
  EXPECT_EQ(F.GaugeDownload->maximum(), Body.size());
  EXPECT_EQ(F.GaugeDownload->value(), Body.size());
  EXPECT_EQ(F.ModalResult(), mrOk);
}

TEST_F(DownloaderFormTest, AStreamOfTheCallerTakesTheDownloadInPlaceOfTheFile) {
  Http.Route("/paket", 200, "akış içeriği", "application/octet-stream");
  QBuffer Stream;
  Stream.open(QIODevice::WriteOnly);
  TK_DownloaderF F;
  F.SetFileStream(&Stream);
  const QString File = Testing::Home() + "paket.bin";
  EXPECT_TRUE(F.StartDownload(QStringLiteral("Paket"), Http.Url("/paket"), File));
  EXPECT_EQ(Stream.data(), QByteArray("akış içeriği"));
  EXPECT_FALSE(QFile::exists(File));
}

TEST_F(DownloaderFormTest, ZipModeExtractsNestedFoldersIntoTheEmptiedTarget) {
  const QByteArray Zip = ZipBytes({{"kok.txt", "kök"},
                                   {"locales/", ""},
                                   {"locales/tr.pak", QByteArray(70000, 't')},
                                   {"a/b/c/derin.bin", "derin"}});
  Http.Route("/chlib.zip", 200, Zip, "application/zip");
  Put(Target + "/eski/kalan.txt", "eski");
  for (const QString &Hash : {QString(), QString::fromLatin1(QCryptographicHash::hash(Zip, QCryptographicHash::Sha256)
                                                                 .toHex()
                                                                 .toUpper())}) {
    SCOPED_TRACE(Hash.toStdString());
    TK_DownloaderF F;
    F.SetZipSHA256(Hash);
    // Any box that comes up is recorded and closed.
    QTimer Boxer;
    QObject::connect(&Boxer, &QTimer::timeout, [&] {
      auto *M = dynamic_cast<TForm *>(QApplication::activeModalWidget());
      if (M && M != &F) {
        Boxes << ReadBox(M);
        M->SetModalResult(mrOk);
      }
    });
    Boxer.start(10);
    EXPECT_TRUE(F.StartDownloadExtractZip(QStringLiteral("Kütüphane indiriliyor"), Http.Url("/chlib.zip"), Target));
    EXPECT_EQ(Tree(Target), (QMap<QString, QByteArray>{{"kok.txt", "kök"},
                                                       {"locales/tr.pak", QByteArray(70000, 't')},
                                                       {"a/b/c/derin.bin", "derin"}}));
    EXPECT_EQ(F.LabelAciklama->Caption(), QStringLiteral("Sıkıştırılmış dosya ayrıştırılıyor"));
    EXPECT_EQ(F.GaugeDownload->value(), 100);
    EXPECT_FALSE(F.ZipExtractState);
    EXPECT_TRUE(TimeNamedFiles().isEmpty());
    EXPECT_TRUE(Boxes.isEmpty());
    // The downloaded file was named by the time in the program folder.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("/\\d{4}_\\d{2}_\\d{2}_\\d{2}_\\d{2}_\\d{2}_\\d{3}$"))
                    .match(F.OutFileName)
                    .hasMatch())
        << F.OutFileName.toStdString();
    EXPECT_TRUE(F.OutFileName.startsWith(Testing::Home()));
  }
}

TEST_F(DownloaderFormTest, AnArchiveThatFailsTheCheckIsNotExtracted) {
  const QByteArray Content = "ABCDEFGHIJ0123456789";
  QByteArray BadCrc = ZipBytes({{"veri.txt", Content}});
  const qsizetype At = BadCrc.indexOf(Content);
  ASSERT_GE(At, 0);
  BadCrc[At + 3] = 'x';
  const QByteArray Good = ZipBytes({{"veri.txt", Content}});
  struct TCase {
    const char *Name;
    QByteArray Zip;
    QString Hash;
  };
  const TCase Cases[] = {
      {"crc", BadCrc, ""},
      {"yukari", ZipBytes({{"iyi.txt", "iyi"}, {"../x", "kaçak"}}), ""},
      {"derin-yukari", ZipBytes({{"a/../../x", "kaçak"}}), ""},
      {"mutlak", ZipBytes({{"/tmp/x", "kaçak"}}), ""},
      {"yanlis-ozet", Good, QString(64, QLatin1Char('0'))},
      {"zip-degil", "bu bir zip değil", ""},
  };
  for (const TCase &C : Cases) {
    SCOPED_TRACE(C.Name);
    Boxes.clear();
    QDir(Target).removeRecursively();
    Put(Target + "/eski.txt", "eski");
    Http.Route("/paket.zip", 200, C.Zip, "application/zip");
    TK_DownloaderF F;
    F.SetZipSHA256(C.Hash);
    auto Driver = AnswerBox(F, QStringLiteral("OK"));
    EXPECT_FALSE(F.StartDownloadExtractZip(QStringLiteral("Paket"), Http.Url("/paket.zip"), Target));
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_EQ(Boxes[0].Caption, QStringLiteral("Misafira Deneme - Bilgi"));
    EXPECT_EQ(Boxes[0].Text, QStringLiteral("İndirilen zip dosyası doğrulanamadı; dosyalar çıkartılmadı."));
    EXPECT_EQ(Boxes[0].Icon, MsgDlgIcon(mtInformation).toImage());
    EXPECT_EQ(Tree(Target), (QMap<QString, QByteArray>{{"eski.txt", "eski"}}));
    EXPECT_FALSE(QFile::exists(Testing::Home() + "x"));
    EXPECT_TRUE(TimeNamedFiles().isEmpty());
  }
}

TEST_F(DownloaderFormTest, AnExtractionErrorIsToldAndLeavesTheTargetAsExtracted) {
  Http.Route("/paket.zip", 200, ZipBytes({{"a", "dosya"}, {"a/b", "altında"}}), "application/zip");
  Put(Target + "/eski.txt", "eski");
  TK_DownloaderF F;
  auto Driver = AnswerBox(F, QStringLiteral("OK"), [](TForm *M) {
    Testing::SaveScreenshot(M->grab(), "downloader_cikartma_hatasi.png");
  });
  EXPECT_FALSE(F.StartDownloadExtractZip(QStringLiteral("Paket"), Http.Url("/paket.zip"), Target));
  ASSERT_EQ(Boxes.size(), 1);
  EXPECT_EQ(Boxes[0].Caption, QStringLiteral("Misafira Deneme - Bilgi"));
  const QStringList Lines = Boxes[0].Text.split(QLatin1Char('\n'));
  ASSERT_EQ(Lines.size(), 2) << Boxes[0].Text.toStdString();
  EXPECT_TRUE(Lines[0].startsWith(QStringLiteral("a/b: "))) << Lines[0].toStdString();
  EXPECT_EQ(Lines[1], QStringLiteral("Zip dosyasından çıkartılırken bazı hatalar oluştu."));
  EXPECT_EQ(Boxes[0].Icon, MsgDlgIcon(mtInformation).toImage());
  // Emptied first, then what could be written.
  EXPECT_EQ(Tree(Target), (QMap<QString, QByteArray>{{"a", "dosya"}}));
  EXPECT_TRUE(TimeNamedFiles().isEmpty());
  EXPECT_FALSE(F.ZipExtractState);
}

TEST_F(DownloaderFormTest, NoToTheRetryInZipModeLeavesTheTargetAlone) {
  Put(Target + "/eski.txt", "eski");
  TK_DownloaderF F;
  auto Driver = AnswerBox(F, QStringLiteral("No"));
  EXPECT_FALSE(F.StartDownloadExtractZip(QStringLiteral("Paket"), Http.Url("/yok.zip"), Target));
  EXPECT_EQ(Boxes.size(), 1);
  EXPECT_EQ(Tree(Target), (QMap<QString, QByteArray>{{"eski.txt", "eski"}}));
  EXPECT_FALSE(F.ZipExtractState);
}
