#include "dklib/core/dbadmin/DKIBYedekU.h"

#include "dklib/core/dbadmin/DkIBServiceU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/util/DkFindFileU.h"
#include "platform/db/ADConnection.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/drivers/DbDriver.h"
#include "platform/db/drivers/FbDatabaseTools.h"
#include "platform/rtl/SysUtils.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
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

// Writes the folder's entries (a rename in it) to the disk; a failure only costs that.
void KlasoruDiskeYaz(const QString &AFolder) {
  const int Fd = ::open(QFile::encodeName(AFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (Fd >= 0) {
    ::fsync(Fd);
    ::close(Fd);
  }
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

TDKIBYedek::TDKIBYedek(TComponent *AOwner) : TComponent(AOwner) {
  YerineKoy = [](const QString &AFrom, const QString &ATo) {
    return std::rename(QFile::encodeName(AFrom).constData(), QFile::encodeName(ATo).constData()) == 0 ? 0 : errno;
  };
}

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

void TDKIBYedek::YerineKoyHepsi(const QList<TGeriYuklenen> &AIsler) {
  // Nobody may be attached to a database that is replaced.
  for (const TGeriYuklenen &I : AIsler) {
    if (!QFileInfo::exists(I.Canli))
      continue;
    const int Baglanti = DbDriver::FirebirdOtherAttachments(I.Canli, ServerName,
                                                            FParams.Values(QStringLiteral("user_name")),
                                                            FParams.Values(QStringLiteral("password")));
    if (Baglanti > 0)
      throw Exception(T(QStringLiteral("Veritabanı kullanımda: %1 (%2 bağlantı açık). Veritabanını kullanan bütün "
                                       "programları kapatıp yeniden deneyiniz."))
                          .arg(I.Canli)
                          .arg(Baglanti));
  }
  for (const TGeriYuklenen &I : AIsler) {
    const int Hata = YerineKoy(I.Gecici, I.Canli);
    if (Hata == 0) {
      KlasoruDiskeYaz(QFileInfo(I.Canli).absolutePath());
      continue;
    }
    if (Hata != EACCES && Hata != EPERM)
      throw Exception(T(QStringLiteral("Geri yüklenen veritabanı yerine konamadı: %1 (%2)"))
                          .arg(I.Canli, QString::fromLocal8Bit(std::strerror(Hata))));
    // The folder is the server's own: the server restores the proven backup in place.
    GeciciyiSil(I.Gecici);
    RestoreFile(I.Yedek, I.Canli);
  }
}

void TDKIBYedek::GeriYukleDenetleyerek(const QList<TGeriYuklenen> &AIsler) {
  QStringList Klasorler;
  for (const TGeriYuklenen &I : AIsler)
    if (const QString K = QFileInfo(I.Canli).absolutePath(); !Klasorler.contains(K))
      Klasorler << K;
  for (const QString &K : Klasorler)
    KalanGecicileriSil(K);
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
