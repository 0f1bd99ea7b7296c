// Set-up program: creates the hotel database MISAFIRA.FDB and the file database
// DOSYA.FDB in a data folder with the embedded engine, from the schema scripts built
// into the program, and brings them to the current version with the schema update
// runner: the update blocks, then the stored procedures of the procedure pack
// mtsFBPRC.azt, which lives in the program's folder. The update log is written to
// DBUpdate/ in the data folder. A database that exists is checked; one that is not
// whole makes the program end with exit code 1, and the file stays as it is. With
// --program-klasoru it also writes the installation's settings file there (the factory
// password of the sign-in's hint), and with --tasarimlar places the build's default report
// designs in its DefDesign/ (misafira/database/VarsayilanTasarimlarU.h: a design the hotel
// changed is kept, the build's beside it in DefDesign/Yeni/).
#include "misafira/database/DatabaseSetup.h"
#include "misafira/database/VarsayilanTasarimlarU.h"
#include "platform/db/drivers/DbDriver.h"
#include "platform/rtl/Exceptions.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

namespace {

void Out(FILE *AStream, const QString &AText) {
  std::fputs(AText.toLocal8Bit().constData(), AStream);
  std::fputc('\n', AStream);
  std::fflush(AStream);
}

void Usage() {
  Out(stderr, QStringLiteral("Kullanım: misafira_dbsetup [--kullanici AD] [--parola-ortam DEĞİŞKEN] "
                             "[--program-klasoru KLASÖR [--tasarimlar KLASÖR]] <veri klasörü>\n"
                             "  Veri klasöründe MISAFIRA.FDB ve DOSYA.FDB veritabanlarını oluşturur.\n"
                             "  Var olan bir veritabanı dosyası denetlenir, değiştirilmez.\n"
                             "  --kullanici      veritabanı kullanıcısı (varsayılan: derleme ayarı)\n"
                             "  --parola-ortam   parolanın okunacağı ortam değişkeni (varsayılan: derleme ayarı)\n"
                             "  --program-klasoru  kurulum ayarlarının (Settings/Kurulum.ini) yazılacağı program klasörü\n"
                             "  --tasarimlar     program klasörünün DefDesign/ klasörüne yerleştirilecek varsayılan\n"
                             "                   rapor tasarımlarının klasörü (değiştirilmiş bir tasarım korunur,\n"
                             "                   yenisi DefDesign/Yeni/ klasörüne konur)"));
}

} // namespace

int main(int argc, char *argv[]) {
  DbDriver::TClientShutdown ClientShutdown; // after everything else, on every way out
  QCoreApplication App(argc, argv);
  const QStringList Args = App.arguments().mid(1);
  DatabaseSetup::TSetupOptions O;
  QString Folder;
  QString ProgramFolder;
  QString Designs;
  for (qsizetype I = 0; I < Args.size(); ++I) {
    const QString &A = Args[I];
    if (A == QLatin1String("-h") || A == QLatin1String("--help") || A == QLatin1String("--yardim")) {
      Usage();
      return 0;
    }
    if (A == QLatin1String("--program-klasoru") && I + 1 < Args.size()) {
      ProgramFolder = Args[++I];
      continue;
    }
    if (A == QLatin1String("--tasarimlar") && I + 1 < Args.size()) {
      Designs = Args[++I];
      continue;
    }
    if ((A == QLatin1String("--kullanici") || A == QLatin1String("--parola-ortam")) && I + 1 < Args.size()) {
      const QString V = Args[++I];
      if (A == QLatin1String("--kullanici"))
        O.UserName = V;
      else {
        O.Password = qEnvironmentVariable(V.toLocal8Bit().constData());
        if (O.Password.isEmpty()) {
          Out(stderr, QStringLiteral("Hata: %1 ortam değişkeninde parola yok.").arg(V));
          return 2;
        }
      }
      continue;
    }
    if (A.startsWith(QLatin1String("--")) || !Folder.isEmpty()) {
      Out(stderr, QStringLiteral("Hata: anlaşılmayan parametre: %1").arg(A));
      Usage();
      return 2;
    }
    Folder = A;
  }
  if (Folder.isEmpty()) {
    Out(stderr, QStringLiteral("Hata: veri klasörü verilmedi."));
    Usage();
    return 2;
  }
  if (!Designs.isEmpty() && ProgramFolder.isEmpty()) {
    Out(stderr, QStringLiteral("Hata: --tasarimlar için --program-klasoru da verilmelidir."));
    Usage();
    return 2;
  }
  O.OnMessage = [](const QString &T) { Out(stdout, T); };
  O.PackPath = QCoreApplication::applicationDirPath() + QStringLiteral("/mtsFBPRC.azt");
  try {
    // The designs first: they do not wait for the databases.
    if (!Designs.isEmpty()) {
      const VarsayilanTasarimlar::TSonuc R = VarsayilanTasarimlar::Yerlestir(Designs, ProgramFolder);
      for (const QString &Ad : R.Korunan)
        Out(stdout, QStringLiteral("Değiştirilmiş tasarım korundu: DefDesign/%1 (bu sürümünkü: DefDesign/%2/%1)")
                        .arg(Ad, QLatin1String(VarsayilanTasarimlar::YeniKlasoru)));
    }
    DatabaseSetup::SetupDataFolder(Folder, O);
    if (!ProgramFolder.isEmpty())
      DatabaseSetup::WriteInstallSettings(ProgramFolder, O);
  } catch (const Exception &E) {
    Out(stderr, QStringLiteral("Hata: ") + E.Message);
    return 1;
  } catch (const std::exception &E) {
    Out(stderr, QStringLiteral("Hata: ") + QString::fromLocal8Bit(E.what()));
    return 1;
  }
  Out(stdout, QStringLiteral("Veritabanları hazır: %1").arg(Folder));
  return 0;
}
