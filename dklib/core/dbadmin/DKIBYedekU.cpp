#include "dklib/core/dbadmin/DKIBYedekU.h"

#include "dklib/core/dbadmin/DkIBServiceU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/util/DkFindFileU.h"
#include "platform/db/ADConnection.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/drivers/DbDriver.h"
#include "platform/db/drivers/FbDatabaseTools.h"
#include "platform/rtl/SysErrors.h"
#include "platform/rtl/SysUtils.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace DKIBYedek;

namespace {

QString Joined(const QString &AFolder, const QString &AName) {
  if (AFolder.isEmpty())
    return AName;
  return AFolder.endsWith(QLatin1Char('/')) ? AFolder + AName : AFolder + QLatin1Char('/') + AName;
}

// The files of a folder matching a mask, full paths in name order.
QStringList FolderFiles(const QString &AFolder, const QString &AMask) {
  TDkFindFile Find;
  Find.CurDirectory = AFolder;
  Find.FileName = AMask;
  Find.ScanFiles(false, true);
  return Find.Files()->ToStringList();
}

// The restored copies wait beside their database under its name followed by this and
// eight hexadecimal digits and ".tmp".
const QString CGeciciEk = QStringLiteral(".geri-");
const QString CGeciciSon = QStringLiteral(".tmp");

// A live database waits beside its name under its name followed by this, eight
// hexadecimal digits and ".tmp" while a restore puts the proven copies in place (no scan
// for database files takes it, and the clean-up of restored copies never does).
const QString CKenarEk = QStringLiteral(".canli-");

// The journal of a restore that puts its copies in place, in the folder of the databases.
const QString CGunlukAdi = QStringLiteral("GeriYukleme.gunluk");
const QByteArray CGunlukBasligi = "MISAFIRA GERI YUKLEME 1";
const QByteArray CGunlukTamam = "TAMAM";

// Writes the folder's entries (a rename in it) to the disk; a failure only costs that.
void KlasoruDiskeYaz(const QString &AFolder) {
  const int Fd = ::open(QFile::encodeName(AFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (Fd >= 0) {
    ::fsync(Fd);
    ::close(Fd);
  }
}

QString SistemHatasi(int AErrno) { return QString::fromLocal8Bit(std::strerror(AErrno)); }

// Holds the data folder for as long as it lives, so that no other process's restore, its
// repair or the set-up (which holds the same folder so) works in it meanwhile; the lock
// goes with the process however it ends.
class TKlasorKilidi {
public:
  explicit TKlasorKilidi(const QString &AFolder)
      : FFd(::open(QFile::encodeName(AFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    while (FFd >= 0 && ::flock(FFd, LOCK_EX) != 0 && errno == EINTR) {
    }
  }
  ~TKlasorKilidi() {
    if (FFd >= 0)
      ::close(FFd);
  }
  TKlasorKilidi(const TKlasorKilidi &) = delete;
  TKlasorKilidi &operator=(const TKlasorKilidi &) = delete;

private:
  int FFd;
};

// One database of the journal: its name, where it waits while the copy goes in (empty
// when there was no database of that name), and the proven copy.
struct TGunlukSatiri {
  QString Canli, Kenar, Gecici;
};

// The journal's text: the heading, one line a database (its three names, tab-separated)
// and, once every copy is in place, the end mark.
QByteArray GunlukMetni(const QList<TGunlukSatiri> &ASatirlar, bool ATamam) {
  QByteArray R = CGunlukBasligi + '\n';
  for (const TGunlukSatiri &S : ASatirlar)
    R += (S.Canli + QLatin1Char('\t') + S.Kenar + QLatin1Char('\t') + S.Gecici).toUtf8() + '\n';
  if (ATamam)
    R += CGunlukTamam + '\n';
  return R;
}

// Writes the journal whole or not at all, and its folder entry to the disk.
void GunlukYaz(const QString &AFolder, const QList<TGunlukSatiri> &ASatirlar, bool ATamam) {
  QSaveFile F(QDir(AFolder).filePath(CGunlukAdi));
  if (!F.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
    throw Exception(QStringLiteral("Geri yükleme günlüğü yazılamadı: %1 (%2)").arg(F.fileName(), FileErrorText(F)));
  if (const QString Hata = WriteAndCommit(F, GunlukMetni(ASatirlar, ATamam)); !Hata.isEmpty())
    throw Exception(QStringLiteral("Geri yükleme günlüğü yazılamadı: %1 (%2)").arg(F.fileName(), Hata));
  KlasoruDiskeYaz(AFolder);
}

// The journal of a folder: its databases and whether every copy went in; false when the
// folder has none. A journal that is not whole (cut before its heading) holds nothing to
// do: it was written before anything was moved.
bool GunlukOku(const QString &AFolder, QList<TGunlukSatiri> &ASatirlar, bool &ATamam) {
  ASatirlar.clear();
  ATamam = false;
  QFile F(QDir(AFolder).filePath(CGunlukAdi));
  if (!F.exists())
    return false;
  if (!F.open(QIODevice::ReadOnly))
    throw Exception(QStringLiteral("Geri yükleme günlüğü okunamadı: %1 (%2)").arg(F.fileName(), F.errorString()));
  const QList<QByteArray> Satirlar = F.readAll().split('\n');
  if (Satirlar.value(0) != CGunlukBasligi)
    return true;
  for (qsizetype I = 1; I < Satirlar.size(); ++I) {
    if (Satirlar[I] == CGunlukTamam) {
      ATamam = true;
      break;
    }
    const QStringList P = QString::fromUtf8(Satirlar[I]).split(QLatin1Char('\t'));
    if (P.size() == 3)
      ASatirlar.append({P[0], P[1], P[2]});
  }
  return true;
}

} // namespace

TDKIBYedekFormHooks &DKIBYedekFormHooks() {
  static TDKIBYedekFormHooks Hooks;
  return Hooks;
}

void TDKIBYedek::VeritabanlariniKapat(const QList<TComponent *> &Databases) {
  for (TComponent *C : Databases) {
    if (auto *Ad = dynamic_cast<TADConnection *>(C))
      Ad->Close();
    else if (auto *Ib = dynamic_cast<TIBDatabase *>(C))
      Ib->Close();
  }
}

TDKIBYedek::TDKIBYedek(TComponent *AOwner) : TComponent(AOwner) { YerineKoy = &SistemdeYerineKoy; }

TDKIBYedek::~TDKIBYedek() = default;

QString TDKIBYedek::T(const QString &AText) const { return DkGenel ? DkGenel->_(AText) : AText; }

void TDKIBYedek::Durum(const QString &AText) const {
  if (OnDurum)
    OnDurum(AText);
  DkIBService::KeepUiAlive();
}

void TDKIBYedek::Durum2(const QString &AText) const {
  if (OnDurum2)
    OnDurum2(AText);
}

void TDKIBYedek::Uyari(const QString &AText) const {
  if (OnUyari)
    OnUyari(T(QStringLiteral("Dikkat")), AText);
  else if (DkGenel)
    DkGenel->MesajBilgi(AText, 1);
}

QString TDKIBYedek::ManuelDamga(TDateTime ANow) { return FormatDateTime(QStringLiteral("yyyymmdd_hhnn"), ANow); }

QString TDKIBYedek::OtomatikDamga(TDateTime ANow) const {
  // The stamp is padded so that it sorts by time and two moments never give the same
  // name; a second run within the same minute gets a suffix.
  const QString Base = FormatDateTime(QStringLiteral("yyyymmdd_hhnn"), ANow);
  auto Taken = [&](const QString &AStamp) {
    if (QFileInfo::exists(Joined(HedefDizin, AStamp)))
      return true;
    return !YedekBilgiDizini.isEmpty() &&
           QFileInfo::exists(Joined(YedekBilgiDizini, QStringLiteral("BACKUP_") + AStamp + QStringLiteral(".IBD")));
  };
  QString Stamp = Base;
  for (int N = 2; Taken(Stamp); ++N)
    Stamp = Base + QStringLiteral("_") + QString::number(N);
  return Stamp;
}

QString TDKIBYedek::YedekDosyaAdi(const QString &ADatabaseFile) {
  const QString Name = QFileInfo(ADatabaseFile).fileName();
  return Name.left(Name.length() - 4) + QStringLiteral(".IBK");
}

QString TDKIBYedek::GeriYuklenecekDosya(const QString &AKaynakDizin, const QString &ABackupFile) const {
  const QString Name = QFileInfo(ABackupFile).fileName();
  return Joined(AKaynakDizin, Name.left(Name.length() - 4) + QStringLiteral(".") + DBUzanti);
}

TYedekBilgi TDKIBYedek::BilgiDosyasiOku(const QString &APath) {
  TYedekBilgi B;
  if (!QFileInfo(APath).isFile())
    return B;
  TStringList L;
  L.LoadFromFile(APath);
  auto Line = [&](int I) { return I < L.Count() ? L[I] : QString(); };
  B.Tip = Line(0);
  B.Tarih = Line(1);
  B.Saat = Line(2);
  B.KaynakDizin = Line(3);
  B.HedefDizin = Line(4);
  B.BilgiDosyasi = APath;
  return B;
}

void TDKIBYedek::BackupFile(const QString &ADatabase, const QString &ABackup) {
  DkIBService::Backup(ServerName, FParams, ADatabase, ABackup, true, [this](const QString &ALine) { Durum(ALine); });
}

void TDKIBYedek::RestoreFile(const QString &ABackup, const QString &ADatabase) {
  DkIBService::Restore(ServerName, FParams, ABackup, ADatabase, T(QStringLiteral("Yedek dosyası kapatılıyor...")),
                       [this](const QString &ALine) { Durum(ALine); });
}

void TDKIBYedek::BilgiDosyasiYaz(const QString &AKind, TDateTime ANow, const QString &AStamp,
                                 const QString &ASetFolder, bool AInSetFolder) {
  TStringList L;
  L.Add(AKind);
  L.Add(DateToStr(ANow));
  L.Add(TimeToStr(ANow));
  L.Add(KaynakDizin);
  L.Add(ASetFolder);
  const QString Name = QStringLiteral("BACKUP_") + AStamp + QStringLiteral(".IBD");
  if (AInSetFolder && QFileInfo(ASetFolder).isDir())
    L.SaveToFile(Joined(ASetFolder, Name));
  if (!YedekBilgiDizini.isEmpty()) {
    QDir().mkpath(YedekBilgiDizini);
    L.SaveToFile(Joined(YedekBilgiDizini, Name));
  }
}

bool TDKIBYedek::ManuelYedekle(TDateTime ANow) {
  bool Done = false;
  try {
    const QString Stamp = ManuelDamga(ANow);
    const QString SetFolder = Joined(HedefDizin, Stamp);
    if (QFileInfo::exists(SetFolder) && !UzerineYaz) {
      Durum(T(QStringLiteral("Hedef dizin mevcut...")));
      return false;
    }
    if (!QDir().mkpath(SetFolder))
      throw Exception(T(QStringLiteral("Hedef dizin oluşturulamadı...")) + QStringLiteral(" ") + SetFolder);
    const QStringList Files = FolderFiles(KaynakDizin, QStringLiteral("*.") + DBUzanti);
    if (Files.isEmpty()) {
      Durum(T(QStringLiteral("Yedeklenecek dosya bulunamadı...")));
      return false;
    }
    for (const QString &F : Files)
      BackupFile(F, Joined(SetFolder, YedekDosyaAdi(F)));
    Done = true;
    BilgiDosyasiYaz(QStringLiteral("Manuel Yedekleme"), ANow, Stamp, SetFolder, true);
    Durum2(T(QStringLiteral("Yedekleme işlemi tamamlandı...")));
  } catch (const EAbort &) {
    throw;
  } catch (const Exception &E) {
    Durum(E.Message);
    Durum2(T(QStringLiteral("Yedekleme Sonlandı.")));
    return false;
  }
  return Done;
}

bool TDKIBYedek::OtomatikYedekle(TDateTime ANow) {
  try {
    const bool SourceIsFolder = QFileInfo(KaynakDizin).isDir();
    const QString Stamp = OtomatikDamga(ANow);
    const QString SetFolder = SourceIsFolder ? Joined(HedefDizin, Stamp) : HedefDizin;
    QDir().mkpath(SetFolder);
    QStringList Files;
    if (YedeklemeTuru == ytSecilenDosyalar && FDosyaListesi.Count() > 0) {
      Files = FDosyaListesi.ToStringList();
    } else if (SourceIsFolder) {
      Files = FolderFiles(KaynakDizin, QStringLiteral("*.") + DBUzanti);
    } else if (QFileInfo(KaynakDizin).isFile()) {
      Files << KaynakDizin;
    }
    if (Files.isEmpty()) {
      Durum(T(QStringLiteral("Yedeklenecek dosya bulunamadı...")));
      return false;
    }
    for (const QString &F : Files)
      BackupFile(F, Joined(SetFolder, YedekDosyaAdi(F)));
    BilgiDosyasiYaz(T(QStringLiteral("Otomatik Yedekleme")), ANow, Stamp, SetFolder, SourceIsFolder);
    Durum(T(QStringLiteral("Yedekleme işlemi tamamlandı...")));
    return true;
  } catch (const EAbort &) {
    throw;
  } catch (const Exception &E) {
    Durum(E.Message);
    return false;
  }
}

QList<TYedekBilgi> TDKIBYedek::YedekListesi() {
  QList<TYedekBilgi> R;
  try {
    for (const QString &F : FolderFiles(YedekBilgiDizini, QStringLiteral("*.IBD"))) {
      const TYedekBilgi B = BilgiDosyasiOku(F);
      if (!B.HedefDizin.isEmpty() && QFileInfo(B.HedefDizin).isDir())
        R << B;
    }
  } catch (const EAbort &) {
    throw;
  } catch (const Exception &E) {
    Uyari(T(QStringLiteral("Yedekleme dosyaları incelenirken hatayla karşılaşıldı!")) + QStringLiteral("\r\n") +
          E.Message);
  }
  return R;
}

QString TDKIBYedek::GeciciDosyaAdi(const QString &ALiveFile) {
  return ALiveFile + CGeciciEk + QString::number(QRandomGenerator::global()->generate(), 16).rightJustified(8, u'0') +
         CGeciciSon;
}

void TDKIBYedek::GeciciyiSil(const QString &APath) const {
  if (!QFileInfo::exists(APath) || QFile::remove(APath))
    return;
  // A copy the database server made in a folder that is its own: the server drops it.
  try {
    DbDriver::DropFirebirdDatabase(APath, ServerName, FParams.Values(QStringLiteral("user_name")),
                                   FParams.Values(QStringLiteral("password")));
  } catch (const Exception &) {
    // Left for the next restore, which tries again.
  }
}

void TDKIBYedek::KalanGecicileriSil(const QString &AFolder) const {
  const QDir Dir(AFolder);
  for (const QString &N : Dir.entryList({QStringLiteral("*") + CGeciciEk + QStringLiteral("*") + CGeciciSon},
                                        QDir::Files | QDir::Hidden))
    GeciciyiSil(Dir.filePath(N));
}

QString TDKIBYedek::YedekAdi(const TGeriYuklenen &AIs) const {
  return T(QStringLiteral("Yedek dosyası")) + QStringLiteral(" ") + AIs.Yedek + QStringLiteral(": ");
}

void TDKIBYedek::GeciciyiDenetle(const TGeriYuklenen &AIs) {
  const QString Kopya = YedekAdi(AIs);
  // It opens, and it is what the program may put in that place.
  {
    auto C = DbDriver::CreateDbConnection(QStringLiteral("IB"));
    DbDriver::TDbConnectParams P;
    P.Database = AIs.Gecici;
    P.Server = ServerName;
    P.UserName = FParams.Values(QStringLiteral("user_name"));
    P.Password = FParams.Values(QStringLiteral("password"));
    try {
      C->Open(P);
    } catch (const Exception &E) {
      throw Exception(Kopya + T(QStringLiteral("Geri yüklenen veritabanı açılamadı.")) + QStringLiteral("\r\n") +
                      E.Message);
    }
    if (OnGeriYuklenenDenetle) {
      const QString Sorun = OnGeriYuklenenDenetle(*C, AIs.Canli);
      if (!Sorun.isEmpty())
        throw Exception(Kopya + Sorun);
    }
    C->Close();
  }
  // The engine reads every page of it.
  try {
    DkIBService::Validate(ServerName, FParams, AIs.Gecici);
  } catch (const EAbort &) {
    throw;
  } catch (const Exception &E) {
    throw Exception(Kopya + T(QStringLiteral("Geri yüklenen veritabanı denetimden geçmedi.")) + QStringLiteral("\r\n") +
                    E.Message);
  }
}

QString TDKIBYedek::KenarAdi(const QString &ALiveFile) {
  return ALiveFile + CKenarEk + QString::number(QRandomGenerator::global()->generate(), 16).rightJustified(8, u'0') +
         CGeciciSon;
}

int TDKIBYedek::SistemdeYerineKoy(const QString &AFrom, const QString &ATo) {
  return std::rename(QFile::encodeName(AFrom).constData(), QFile::encodeName(ATo).constData()) == 0 ? 0 : errno;
}

void TDKIBYedek::KimseBagliDegil(const QString &AFile, const QString &AName) const {
  const int Baglanti = DbDriver::FirebirdOtherAttachments(AFile, ServerName, FParams.Values(QStringLiteral("user_name")),
                                                          FParams.Values(QStringLiteral("password")));
  if (Baglanti > 0)
    throw Exception(T(QStringLiteral("Veritabanı kullanımda: %1 (%2 bağlantı açık). Veritabanını kullanan bütün "
                                     "programları kapatıp yeniden deneyiniz."))
                        .arg(AName)
                        .arg(Baglanti));
}

namespace {

// Puts every database of the journal back as it was before the restore: a live one that
// waits beside its name takes its name again (over a copy that went in); a copy that went
// in where there was no database goes back to its temporary name (the clean-up of
// restored copies removes it). ARename renames (0 or the system's error number). One line
// a database says what holds now; false when one could not be put back (it is named
// where it waits, and the journal stays for the next try).
bool HepsiniGeriKoy(const QList<TGunlukSatiri> &ASatirlar, const std::function<int(const QString &, const QString &)> &ARename,
                    QStringList &ARapor) {
  bool Tamam = true;
  for (const TGunlukSatiri &S : ASatirlar) {
    if (!S.Kenar.isEmpty()) {
      if (QFileInfo::exists(S.Kenar) || QFileInfo(S.Kenar).isSymLink()) {
        if (const int Hata = ARename(S.Kenar, S.Canli); Hata != 0) {
          Tamam = false;
          ARapor << QStringLiteral("%1: yerine geri konamadı (%2); veritabanı şimdi %3 adıyla duruyor.")
                        .arg(S.Canli, SistemHatasi(Hata), S.Kenar);
          continue;
        }
      } else if (!QFileInfo::exists(S.Canli)) {
        Tamam = false;
        ARapor << QStringLiteral("%1: bulunamadı; %2 adıyla da yok.").arg(S.Canli, S.Kenar);
        continue;
      }
      ARapor << QStringLiteral("%1: geri yüklemeden önceki hâliyle yerinde.").arg(S.Canli);
    } else {
      if (!QFileInfo::exists(S.Gecici) && QFileInfo::exists(S.Canli)) {
        if (const int Hata = ARename(S.Canli, S.Gecici); Hata != 0) {
          Tamam = false;
          ARapor << QStringLiteral("%1: geri yüklemeden önce yoktu; yerine konan kopya kaldırılamadı (%2).")
                        .arg(S.Canli, SistemHatasi(Hata));
          continue;
        }
      }
      ARapor << QStringLiteral("%1: geri yüklemeden önce yoktu; yine yok.").arg(S.Canli);
    }
  }
  return Tamam;
}

} // namespace

TDKIBYedek::TYarimKalan TDKIBYedek::YarimKalanGeriYukleme(const QString &AFolder) {
  TYarimKalan R;
  if (!QFileInfo::exists(QDir(AFolder).filePath(CGunlukAdi)))
    return R;
  const TKlasorKilidi Kilit(AFolder);
  QList<TGunlukSatiri> Satirlar;
  bool Tamam = false;
  if (!GunlukOku(AFolder, Satirlar, Tamam))
    return R; // another process finished it meanwhile
  R.Bulundu = true;
  if (Tamam) {
    // Every copy had gone in: what is left of the old databases goes.
    for (const TGunlukSatiri &S : Satirlar)
      if (!S.Kenar.isEmpty())
        QFile::remove(S.Kenar);
  } else {
    QStringList Rapor;
    R.Duzeldi = HepsiniGeriKoy(Satirlar, &SistemdeYerineKoy, Rapor);
    R.Metin = QStringLiteral("Yarıda kalmış bir geri yükleme bulundu; veritabanları geri yüklemeden önceki "
                             "hâllerine döndürüldü:\r\n") +
              Rapor.join(QStringLiteral("\r\n"));
    if (!R.Duzeldi) {
      KlasoruDiskeYaz(AFolder);
      R.Metin = QStringLiteral("Yarıda kalmış bir geri yükleme bulundu; veritabanları yerlerine konamadı:\r\n") +
                Rapor.join(QStringLiteral("\r\n"));
      return R;
    }
  }
  R.Duzeldi = true;
  KlasoruDiskeYaz(AFolder);
  QFile::remove(QDir(AFolder).filePath(CGunlukAdi));
  KlasoruDiskeYaz(AFolder);
  return R;
}

void TDKIBYedek::YerineKoyHepsi(const QList<TGeriYuklenen> &AIsler) {
  // Nobody may be attached to a database that is replaced.
  for (const TGeriYuklenen &I : AIsler)
    if (QFileInfo::exists(I.Canli))
      KimseBagliDegil(I.Canli, I.Canli);
  const QString Klasor = QFileInfo(AIsler.first().Canli).absolutePath();
  // Where this process may rename nothing (the data folder is the database server's own),
  // the server restores each proven backup onto its database's name instead.
  const auto SunucuYuklesin = [&] {
    for (const TGeriYuklenen &I : AIsler) {
      GeciciyiSil(I.Gecici);
      RestoreFile(I.Yedek, I.Canli);
    }
  };
  if (::access(QFile::encodeName(Klasor).constData(), W_OK | X_OK) != 0 && (errno == EACCES || errno == EPERM)) {
    SunucuYuklesin();
    return;
  }
  const TKlasorKilidi Kilit(Klasor);
  QList<TGunlukSatiri> Satirlar;
  for (const TGeriYuklenen &I : AIsler)
    Satirlar.append({I.Canli, QFileInfo::exists(I.Canli) ? KenarAdi(I.Canli) : QString(), I.Gecici});
  // The journal first: a process killed from here on leaves what the next start or
  // restore needs to put every live database back.
  GunlukYaz(Klasor, Satirlar, false);
  // Ends the restore with every database as it was: the failure's words, then what holds
  // for each database.
  const auto GeriAl = [&](const QString &AHata) {
    QStringList Rapor;
    const bool Tamam = HepsiniGeriKoy(Satirlar, YerineKoy, Rapor);
    KlasoruDiskeYaz(Klasor);
    if (Tamam) {
      QFile::remove(QDir(Klasor).filePath(CGunlukAdi));
      KlasoruDiskeYaz(Klasor);
    } else {
      Rapor << T(QStringLiteral("Program yeniden açıldığında ya da bir sonraki geri yüklemede yerlerine konacaklar."));
    }
    throw Exception(AHata + QStringLiteral("\r\n") + Rapor.join(QStringLiteral("\r\n")));
  };
  // 1. Each live database aside, in its folder.
  int Kenarda = 0;
  for (const TGunlukSatiri &S : Satirlar) {
    if (S.Kenar.isEmpty())
      continue;
    const int Hata = YerineKoy(S.Canli, S.Kenar);
    if (Hata == 0) {
      ++Kenarda;
      continue;
    }
    if (Kenarda == 0 && (Hata == EACCES || Hata == EPERM)) {
      QFile::remove(QDir(Klasor).filePath(CGunlukAdi));
      KlasoruDiskeYaz(Klasor);
      SunucuYuklesin();
      return;
    }
    GeriAl(T(QStringLiteral("Veritabanı geri yükleme için kenara alınamadı: %1 (%2)")).arg(S.Canli, SistemHatasi(Hata)));
  }
  KlasoruDiskeYaz(Klasor);
  // 2. Nobody attached in between (a program that opened a database meanwhile holds it
  // under the name it waits under).
  try {
    for (const TGunlukSatiri &S : Satirlar)
      if (!S.Kenar.isEmpty())
        KimseBagliDegil(S.Kenar, S.Canli);
  } catch (const EAbort &) {
    throw;
  } catch (const Exception &E) {
    GeriAl(E.Message);
  }
  // 3. Each proven copy in its database's place.
  for (const TGunlukSatiri &S : Satirlar)
    if (const int Hata = YerineKoy(S.Gecici, S.Canli); Hata != 0)
      GeriAl(T(QStringLiteral("Geri yüklenen veritabanı yerine konamadı: %1 (%2)")).arg(S.Canli, SistemHatasi(Hata)));
  KlasoruDiskeYaz(Klasor);
  // 4. Every copy is in: the old databases go, and the journal with them.
  GunlukYaz(Klasor, Satirlar, true);
  Durum(T(QStringLiteral("Geri yüklenen veritabanları yerine kondu...")));
  for (const TGunlukSatiri &S : Satirlar)
    if (!S.Kenar.isEmpty())
      QFile::remove(S.Kenar);
  KlasoruDiskeYaz(Klasor);
  QFile::remove(QDir(Klasor).filePath(CGunlukAdi));
  KlasoruDiskeYaz(Klasor);
}

void TDKIBYedek::GeriYukleDenetleyerek(const QList<TGeriYuklenen> &AIsler) {
  QStringList Klasorler;
  for (const TGeriYuklenen &I : AIsler)
    if (const QString K = QFileInfo(I.Canli).absolutePath(); !Klasorler.contains(K))
      Klasorler << K;
  // The databases of one restore stand in one folder (the set's source folder): the
  // journal of its last step is there.
  if (Klasorler.size() > 1)
    throw Exception(T(QStringLiteral("Geri yüklenecek veritabanları tek bir klasörde olmalı: %1"))
                        .arg(Klasorler.join(QStringLiteral(", "))));
  // A restore that was cut on its last step is undone first, then the copies it left go.
  for (const QString &K : Klasorler) {
    const TYarimKalan Y = YarimKalanGeriYukleme(K);
    if (Y.Bulundu && !Y.Duzeldi)
      throw Exception(Y.Metin);
    if (!Y.Metin.isEmpty())
      Durum(Y.Metin);
    KalanGecicileriSil(K);
  }
  struct TTemizle {
    const TDKIBYedek *Y;
    const QList<TGeriYuklenen> &Isler;
    ~TTemizle() {
      for (const TGeriYuklenen &I : Isler)
        Y->GeciciyiSil(I.Gecici);
    }
  } Temizle{this, AIsler};
  for (const TGeriYuklenen &I : AIsler) {
    try {
      RestoreFile(I.Yedek, I.Gecici);
    } catch (const EAbort &) {
      throw;
    } catch (const Exception &E) {
      throw Exception(YedekAdi(I) + E.Message);
    }
    GeciciyiDenetle(I);
  }
  YerineKoyHepsi(AIsler);
}

bool TDKIBYedek::RestoreAll(const QList<TComponent *> &Databases, const QString &ASetFolder,
                            const QString &AKaynakDizin) {
  try {
    VeritabanlariniKapat(Databases);
    const QStringList Files = FolderFiles(ASetFolder, QStringLiteral("*.IBK"));
    if (Files.isEmpty()) {
      Durum(T(QStringLiteral("Geri yüklenecek dosya bulunamadı...")));
      return false;
    }
    QList<TGeriYuklenen> Isler;
    for (const QString &F : Files) {
      const QString Canli = GeriYuklenecekDosya(AKaynakDizin, F);
      Isler.append({F, Canli, GeciciDosyaAdi(Canli)});
    }
    GeriYukleDenetleyerek(Isler);
    Durum(T(QStringLiteral("Geri yükleme işlemi tamamlandı...")));
    return true;
  } catch (const EAbort &) {
    throw;
  } catch (const Exception &E) {
    Uyari(T(QStringLiteral("Geri yüklemede bir sorun ile karşılaşıldı...")) + QStringLiteral("\r\n") + E.Message);
    return false;
  }
}

bool TDKIBYedek::GeriYukleSet(const QList<TComponent *> &Databases, const TYedekBilgi &ASet) {
  return RestoreAll(Databases, ASet.HedefDizin, ASet.KaynakDizin);
}

bool TDKIBYedek::GeriYukleBilgiDosyasi(const QList<TComponent *> &Databases, const QString &ABilgiDosyasi,
                                       const QString &AKaynakDizin) {
  VeritabanlariniKapat(Databases);
  if (!QFileInfo(ABilgiDosyasi).isFile()) {
    Durum(T(QStringLiteral("Geri yükleme için hedef bilgi dosyası bulunamadı...")));
    return false;
  }
  return RestoreAll({}, QFileInfo(ABilgiDosyasi).absolutePath(), AKaynakDizin);
}

void TDKIBYedek::TumYedekBilgileriniSil() {
  for (const QString &F : FolderFiles(YedekBilgiDizini, QStringLiteral("*.IBD")))
    QFile::remove(F);
}

void TDKIBYedek::Yedek() {
  if (DKIBYedekFormHooks().Yedek)
    DKIBYedekFormHooks().Yedek(this);
  else
    ManuelYedekle(Now());
}

void TDKIBYedek::OtoYedek() {
  if (DKIBYedekFormHooks().OtoYedek)
    DKIBYedekFormHooks().OtoYedek(this);
  else
    OtomatikYedekle(Now());
}

void TDKIBYedek::GeriYukle(const QList<TComponent *> &Databases) {
  if (DKIBYedekFormHooks().GeriYukle) {
    DKIBYedekFormHooks().GeriYukle(this, Databases);
    return;
  }
  const QList<TYedekBilgi> List = YedekListesi();
  VeritabanlariniKapat(Databases);
  if (List.isEmpty()) {
    if (DkGenel)
      DkGenel->MesajBilgi(T(QStringLiteral("Geri yüklenecek yedekleme bulunamadı...")), 1);
    Durum(T(QStringLiteral("Geri yüklenecek yedekleme bulunamadı...")));
    return;
  }
  const int Index = OnYedekSec ? OnYedekSec(List) : -1;
  if (Index < 0 || Index >= List.size()) {
    Durum(T(QStringLiteral("Geri yükleme için yedeklemelerden birini seçmelisiniz...")));
    return;
  }
  GeriYukleSet(Databases, List[Index]);
}

void TDKIBYedek::OtoGeriYukle(const QString &KaynakDb, const QString &HedefDB) {
  if (DKIBYedekFormHooks().OtoGeriYukle)
    DKIBYedekFormHooks().OtoGeriYukle(this, KaynakDb, HedefDB);
  else
    OtomatikGeriYukle(KaynakDb, HedefDB);
}

bool TDKIBYedek::OtomatikGeriYukle(const QString &KaynakDb, const QString &HedefDB) {
  try {
    GeriYukleDenetleyerek({{KaynakDb, HedefDB, GeciciDosyaAdi(HedefDB)}});
    return true;
  } catch (const EAbort &) {
    throw;
  } catch (const Exception &E) {
    Durum(E.Message);
    return false;
  }
}
