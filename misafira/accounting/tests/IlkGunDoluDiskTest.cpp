// The first day's roads on a full disk. The program folder and the user's cache
// folder stand on a small file system of their own (a memory file system
// mounted for the test, in a mount namespace of the child's own where the
// system allows one), the runtime folder elsewhere, as on a desk whose data
// disk ran full. The child signs in, makes the rooms and checks a guest in
// while there is room, then fills the disk to its last byte and walks the roads
// that write: the stay card saved, a payment, an invoice, a backup, a report
// saved as PDF. Each ends in its Turkish message or in its rows (the engine
// found room in its pages), never in a crash; with room again each road goes
// through, nothing written before is lost, and the engine's full validation
// finds both databases whole.
#include "misafira/accounting/MuhasebeU.h"
#include "misafira/frontoffice/tests/IlkGunYolu.h"

#include "dklib/controls/dbadmin/DKIBYedekFormU.h"
#include "dklib/core/dbadmin/DkIBServiceU.h"
#include "dklib/core/general/DkStorageU.h"
#include "dklib/dkrapor/files/DkrpModelU.h"
#include "misafira/shell/F_DeleteLogU.h"
#include "misafira/shell/GenelU.h"
#include "testing/ChildTest.h"
#include "testing/EventLoop.h"
#include "testing/Screenshot.h"
#include "misafira/shell/tests/RaporMenusu.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPixmap>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

using IlkGunTest::TIlkGunYolu;

// Words of every message of a full disk (the system's cause above a file's or
// the engine's error, "Diskte yer kalmadı; ...", and the general component's
// "... diskte yer kalmadığı için ...").
const QString CDiskDolu = QStringLiteral("iskte yer kalmad");

class IlkGunDoluDisk : public TIlkGunYolu {
protected:
  void SetUp() override {
    Muhasebe::MuhasebeKaydet();
    TIlkGunYolu::SetUp();
    Resimler = false;
    FSure.start();
  }
  void TearDown() override {
    delete F_DeleteLogF;
    TIlkGunYolu::TearDown();
    MuhasebeKurallariKaydet(nullptr);
  }

  // Fills the disk of the program folder to its last byte with files of its
  // own.
  void Doldur() {
    int N = 0;
    for (const qint64 Parca : {qint64(1) << 20, qint64(4096), qint64(1)}) {
      const QByteArray Bos(int(Parca), '\0');
      for (;;) {
        const QByteArray Ad = QFile::encodeName(Testing::Home() + QStringLiteral("doldur-%1.bin").arg(++N));
        const int Fd = ::open(Ad.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (Fd < 0)
          break;
        bool Doldu = false;
        while (!Doldu)
          Doldu = ::write(Fd, Bos.constData(), size_t(Bos.size())) != Parca;
        ::fsync(Fd);
        ::close(Fd);
        if (QFileInfo(QString::fromLocal8Bit(Ad)).size() == 0)
          break;
      }
    }
  }
  // Room again on the disk.
  void Bosalt() {
    for (const QString &F : QDir(Testing::Home()).entryList({QStringLiteral("doldur-*.bin")}, QDir::Files))
      QFile::remove(Testing::Home() + F);
  }

  // One road on the full disk: AYol walks it; ASonuc reads whether its rows (or
  // its file) are there. It ends in a message of the full disk or in its
  // result, the program going on; when it ended in the message, with room again
  // the clerk's next try (AYeniden) goes through.
  void Yol(const char *AAd, const std::function<void()> &AYol, const std::function<bool()> &ASonuc,
           const std::function<void()> &AYeniden, const std::function<QString()> &AEkMesaj = {}) {
    SCOPED_TRACE(AAd);
    Doldur();
    Mesajlar.clear();
    AYol();
    const QString Mesaj = Mesajlar.join(QLatin1Char('|')) + (AEkMesaj ? QLatin1Char('|') + AEkMesaj() : QString());
    const bool Oldu = ASonuc();
    std::printf("YOL %s: %s (%lld ms) %s\n", AAd, Oldu ? "yazildi" : "yazilmadi", FSure.elapsed(), qPrintable(Mesaj));
    std::fflush(stdout);
    if (!Oldu) {
      EXPECT_TRUE(Mesaj.contains(CDiskDolu)) << Mesaj.toStdString();
      Bosalt();
      Mesajlar.clear();
      AYeniden();
      EXPECT_TRUE(ASonuc()) << "with room again: " << Mesajlar.join(QLatin1Char('|')).toStdString();
    }
    Bosalt();
  }
  QElapsedTimer FSure;
};

// The child (run by the test below on the small disk).
TEST_F(IlkGunDoluDisk, DISABLED_DiskDoluyken) {
  // While there is room: the day up to the check-in, and a report design for
  // the PDF.
  ASSERT_NO_FATAL_FAILURE(IlkGiris());
  ASSERT_NO_FATAL_FAILURE(OdaTipi());
  ASSERT_NO_FATAL_FAILURE(Odalar());
  TK_RezKF *K = RaftanYeniKonaklama();
  ASSERT_TRUE(K);
  ASSERT_NO_FATAL_FAILURE(YeniMisafir(K));
  ASSERT_NO_FATAL_FAILURE(DurumSec(K, QStringLiteral("Giriş Yaptı")));
  Cevap = mrYes;
  {
    auto Panel = HizliPanel(K, [] {});
    KartiKaydet(K);
    EXPECT_TRUE(Panel->Acted);
  }
  Cevap = mrNo;
  ASSERT_EQ(Metin(QStringLiteral("SELECT REZERVE FROM REZERVASYON")), QStringLiteral("0")) << Mesajlari();
  ASSERT_EQ(Metin(QStringLiteral("SELECT SUM(BORC) FROM CARIHR")), QStringLiteral("1500")) << Mesajlari();
  const QString Dizayn = gDkZenvaraGenel->DefDizaynDizini();
  QDir().mkpath(Dizayn);
  {
    TComponent Sahip;
    auto *Sayfa = new TQuickRep(&Sahip);
    Sayfa->SetName(QStringLiteral("Report1"));
    auto *Bant = new TQRBand(Sayfa);
    Bant->SetName(QStringLiteral("Baslik"));
    Bant->SetBandType(QStringLiteral("rbTitle"));
    Bant->Size()->SetHeight(10);
    auto *Etiket = new TQRLabel(Bant);
    Etiket->SetName(QStringLiteral("Etiket"));
    Etiket->SetCaption(QStringLiteral("Silinen kayıtlar"));
    Etiket->Size()->SetWidth(60);
    Etiket->Size()->SetHeight(6);
    SaveDkrpReport(Dizayn + QStringLiteral("SilinenKayitLog.dkrp"), {Sayfa});
  }
  AnaF->FSAyar->SetStoredValue(QStringLiteral("YEDEKDIZIN"), Testing::Home() + QStringLiteral("Yedekler"));

  // The stay card saved: its note.
  Yol(
      "card",
      [&] {
        Etkinlestir(K->window());
        Sayfa(K->PageControl1, K->TabKayit);
        Yaz(K->DBEditNOT1, QStringLiteral("Geç çıkış"));
        KartiKaydet(K);
      },
      [&] { return Metin(QStringLiteral("SELECT NOT1 FROM REZERVASYON")) == QStringLiteral("Geç çıkış"); },
      [&] { KartiKaydet(K); });
  // A payment in cash of the room charge.
  Yol(
      "payment", [&] { OdemeAl(K); },
      [&] { return Metin(QStringLiteral("SELECT SUM(GLTUT) FROM KASAHR")) == QStringLiteral("1500"); },
      [&] { OdemeAl(K); });
  // An invoice; tried again from its panel.
  Yol(
      "invoice", [&] { FaturaKes(K); },
      [&] { return Metin(QStringLiteral("SELECT COUNT(*) FROM RZFATURA")) == QStringLiteral("1"); },
      [&] {
        auto Bilgi = std::make_unique<Testing::TModalDriver>([K](QWidget *W) {
          if (!W->isAncestorOf(K->PanelFaturaBilgi))
            return false;
          Tikla(K->btnFaturaTamam);
          return true;
        });
        Tikla(K->btnFaturaBilgi);
        Testing::Settle();
      });
  // A backup through "Yetkili" > "Veritabanı İşlemleri" > "Yedekleme"; tried again over the
  // set of the same minute.
  QString Durum;
  QPixmap YedekResmi;
  const auto Yedekle = [&](bool AUzerine) {
    Testing::WhenModal<TDKIBYedekF>([&, AUzerine](TDKIBYedekF *F) {
      if (AUzerine && !F->ChkUzerineYaz->Checked())
        Tikla(F->ChkUzerineYaz);
      Tikla(F->BtnYedekle);
      Testing::Settle();
      Durum = F->LblDurum->Caption() + QLatin1Char('|') + F->LblDurum2->Caption();
      if (YedekResmi.isNull())
        YedekResmi = F->grab();
      Tikla(F->BtnKapat);
    });
    MenudenSec({AnaF->YYetkili1, AnaF->YVeritabaniIslemleri1, AnaF->YYedekleme1});
    Testing::Settle();
  };
  Yol(
      "backup", [&] { Yedekle(false); },
      [&] { return Durum.contains(QStringLiteral("Yedekleme işlemi tamamlandı...")); }, [&] { Yedekle(true); },
      [&] { return Durum; });
  // A report saved as PDF from the delete log's print button; the report's
  // message box is read and closed as the clerk does.
  const QString Pdf = Testing::Home() + QStringLiteral("silinenler.pdf");
  QStringList Kutular;
  QTimer Kapatici;
  QObject::connect(&Kapatici, &QTimer::timeout, [&] {
    auto *W = dynamic_cast<TForm *>(QApplication::activeModalWidget());
    if (!W || !W->isVisible() || W->findChildren<QLabel *>().isEmpty())
      return;
    QString Metin;
    for (QLabel *L : W->findChildren<QLabel *>())
      Metin += L->text();
    Kutular << Metin;
    Testing::CloseModalWindow(W);
  });
  Kapatici.start(20);
  const auto PdfKaydet = [&] {
    QFile::remove(Pdf);
    Genel::FormAc(F_DeleteLogF);
    Testing::Settle();
    Testing::WhenModal<QFileDialog>([Pdf](QFileDialog *D) {
      D->selectFile(Pdf);
      static_cast<QDialog *>(D)->accept();
    });
    TControl *B = F_DeleteLogF->btnYazdir;
    QApplication::setActiveWindow(B->Widget()->window());
    QTest::mouseClick(B->Widget(), Qt::LeftButton, {}, QPoint(4, B->Widget()->height() / 2));
    ShellTest::RaporMenusundenSec(QStringLiteral("PDF Olarak Kaydet"));
    Testing::Settle();
  };
  Yol(
      "pdf", PdfKaydet, [&] { return QFileInfo(Pdf).size() > 0; }, PdfKaydet, [&] { return Kutular.join('|'); });
  Kapatici.stop();
  // The backup form as the clerk saw it on the full disk (saved once there is
  // room).
  EXPECT_FALSE(Testing::SaveScreenshot(YedekResmi, QStringLiteral("DoluDisk_Yedekleme.png")).isEmpty());

  // Nothing written before the disk ran full is lost, and the engine finds both
  // databases whole once nobody is attached.
  EXPECT_EQ(Metin(QStringLiteral("SELECT ADI, SOYADI FROM MUSTERI")), QStringLiteral("Ayşe|Öztürk"));
  EXPECT_EQ(Metin(QStringLiteral("SELECT COUNT(*) FROM ODA_KAYIT")), QStringLiteral("2"));
  // Every connection of the program goes (the counter's probe beside the hotel
  // one too).
  const std::function<void(TComponent *)> Kapat = [&Kapat](TComponent *C) {
    for (int I = 0; I < C->ComponentCount(); ++I)
      Kapat(C->Components(I));
    if (auto *B = dynamic_cast<TADConnection *>(C))
      B->Close();
  };
  Kapat(D_Genel);
  Kapat(AnaF);
  TStringList Giris;
  Giris.Add(QStringLiteral("user_name=SYSDBA"));
  Giris.Add(QStringLiteral("password=masterkey"));
  for (const QString &Db : {QStringLiteral("MISAFIRA.FDB"), QStringLiteral("DOSYA.FDB")}) {
    SCOPED_TRACE(Db.toStdString());
    EXPECT_NO_THROW(DkIBService::Validate(QString(), Giris, Testing::Home() + QStringLiteral("Database_FB/") + Db));
  }
}

// The parent: a memory file system of 48 MiB for the child's program folder and
// cache folder, mounted in a mount namespace of the child's own (unshare) or,
// as root, for the child's run.
TEST(IlkGunDoluDiskDisi, OnAFullDiskEveryRoadEndsInATurkishMessageOrGoesThroughAndTheDatabasesStayWhole) {
  const QString Disk = Testing::Home() + QStringLiteral("disk"), Calisma = Testing::Home() + QStringLiteral("run");
  QDir().mkpath(Disk);
  QDir().mkpath(Calisma);
  QFile::setPermissions(Calisma, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  const QStringList Cocuk = {QCoreApplication::applicationFilePath(), QStringLiteral("--gtest_also_run_disabled_tests"),
                             QStringLiteral("--gtest_filter=IlkGunDoluDisk.DISABLED_DiskDoluyken")};
  const QString Takma = QStringLiteral("mount -t tmpfs -o size=48m tmpfs \"$0\" && mkdir "
                                       "\"$0/tmp\" \"$0/cache\" && "
                                       "exec \"$@\"");
  QString Program;
  QStringList Args;
  const QString Unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
  bool Ayri =
      !Unshare.isEmpty() && QProcess::execute(Unshare, {QStringLiteral("--user"), QStringLiteral("--map-root-user"),
                                                        QStringLiteral("--mount"), QStringLiteral("true")}) == 0;
  if (Ayri) {
    Program = Unshare;
    Args = QStringList{QStringLiteral("--user"),
                       QStringLiteral("--map-root-user"),
                       QStringLiteral("--mount"),
                       QStringLiteral("sh"),
                       QStringLiteral("-c"),
                       Takma,
                       Disk} +
           Cocuk;
  } else if (::getuid() == 0) {
    Program = QStringLiteral("sh");
    Args = QStringList{QStringLiteral("-c"), Takma, Disk} + Cocuk;
  } else {
    GTEST_SKIP() << "no small file system can be made here: unshare --user "
                    "--mount is refused and the test is not root";
  }
  QProcess P;
  QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
  Env.insert(QStringLiteral("TMPDIR"), Disk + QStringLiteral("/tmp"));
  Env.insert(QStringLiteral("XDG_CACHE_HOME"), Disk + QStringLiteral("/cache"));
  Env.insert(QStringLiteral("MISAFIRA_TEST_CACHE"), Disk + QStringLiteral("/cache"));
  Env.insert(QStringLiteral("XDG_RUNTIME_DIR"), Calisma);
  Env.remove(QStringLiteral("FIREBIRD"));
  Env.remove(QStringLiteral("FIREBIRD_LOCK"));
  P.setProcessEnvironment(Env);
  P.start(Program, Args);
  ASSERT_TRUE(P.waitForStarted(10000));
  const bool Bitti = P.waitForFinished(55000);
  if (!Bitti) {
    P.kill();
    P.waitForFinished(10000);
  }
  const QString Cikti = QString::fromUtf8(P.readAllStandardOutput()),
                Hata = QString::fromUtf8(P.readAllStandardError());
  if (!Ayri) {
    QProcess::execute(QStringLiteral("umount"), {Disk});
  }
  ASSERT_TRUE(Bitti) << "the child did not end\n" << Cikti.toStdString();
  // Ended by itself (no SIGBUS from the engine's files), its test passed.
  EXPECT_EQ(P.exitStatus(), QProcess::NormalExit) << Cikti.toStdString() << Hata.toStdString();
  EXPECT_EQ(P.exitCode(), 0) << Cikti.toStdString() << Hata.toStdString();
  EXPECT_TRUE(Cikti.contains(QStringLiteral("[  PASSED  ] 1 test"))) << Cikti.toStdString() << Hata.toStdString();
  for (const char *Y : {"card", "payment", "invoice", "backup", "pdf"})
    EXPECT_TRUE(Cikti.contains(QStringLiteral("YOL %1: ").arg(QLatin1String(Y)))) << Y << "\n" << Cikti.toStdString();
}

} // namespace
