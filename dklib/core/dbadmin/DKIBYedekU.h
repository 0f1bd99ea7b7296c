#pragma once
// Backup and restore of the database files through the database server's backup and
// restore services. A backup run writes one backup file (".IBK") per database file
// into a dated set folder, and an info file ("BACKUP_<stamp>.IBD", five lines: kind,
// date, time, source folder, set folder) into the set folder and into the info folder.
//
// A restore never touches a database before its backup has proven whole: each backup
// file is first restored under a temporary name beside the database it is for (the
// database's name + ".geri-XXXXXXXX.tmp", which no scan for database files takes) and
// checked: the service ended well, the copy opens, the program's check of its kind and
// version (OnGeriYuklenenDenetle) and the engine's validation pass. Only when every
// copy of the set has passed, and nobody is attached to the databases they replace, the
// copies take their places, all of them or none: a small journal (GeriYukleme.gunluk
// in the databases' folder) names every database; each live database is moved aside
// (renamed in its folder, "<name>.canli-XXXXXXXX.tmp"), nobody may be attached to them
// there either, then each proven copy is renamed to its database's name; only then are
// the old databases removed. Any failure on the way puts every live database back, and
// the message names each database and what holds for it. A process killed on the way
// leaves the journal: the next restore, and the next opening of a database of that
// folder (TDkAdConnection), put every live database back first (YarimKalanGeriYukleme).
// Where the system refuses this process the renames (the data folder is the database
// server's own), the server restores each proven backup onto its database's name
// instead. The temporary copies are removed in every case, those a killed restore left
// at the next restore.
//
// Yedek, OtoYedek, GeriYukle and OtoGeriYukle show the component's forms through
// DKIBYedekFormHooks(), which the controls library fills when the program starts. A
// program without the forms runs the work directly; it reports through OnDurum (status
// line) and OnDurum2 (second status line). While a form shows, it shows these lines and
// passes each on to OnDurum and OnDurum2.
#include "platform/rtl/Classes.h"
#include "platform/rtl/DateTime.h"
#include "platform/vcl/Component.h"

#include <QList>
#include <functional>

class TDkGenelCmp;
namespace DbDriver {
class IDbConnection;
}

namespace DKIBYedek {
enum TYedeklemeTuru { ytTumDosyalar = 0, ytSecilenDosyalar = 1 };
} // namespace DKIBYedek

// One info file as the restore list shows it.
struct TYedekBilgi {
  QString Tip;         // "Manuel Yedekleme" / "Otomatik Yedekleme"
  QString Tarih;
  QString Saat;
  QString KaynakDizin; // where the restored files go
  QString HedefDizin;  // the set folder
  QString BilgiDosyasi; // the info file itself
};

class TDKIBYedek : public TComponent {
public:
  explicit TDKIBYedek(TComponent *AOwner = nullptr);
  ~TDKIBYedek() override;
  QString ClassName() const override { return QStringLiteral("TDKIBYedek"); }

  // --- Published properties.
  QString KaynakDizin;
  QString HedefDizin;
  bool UzerineYaz = false;
  QString Caption;
  QString YedekBilgiDizini;
  TStringList *Params() { return &FParams; }
  QString About() const { return QStringLiteral("1.05"); }
  void SetAbout(const QString &) {}
  QString DBUzanti = QStringLiteral("GDB");
  TStringList *DosyaListesi() { return &FDosyaListesi; }
  DKIBYedek::TYedeklemeTuru YedeklemeTuru = DKIBYedek::ytTumDosyalar;

  TDkGenelCmp *DkGenel = nullptr;
  // The server whose services run the work ("localhost"; "host/port" for another port).
  QString ServerName = QStringLiteral("localhost");

  // Progress display: the status line and the second status line.
  std::function<void(const QString &AText)> OnDurum;
  std::function<void(const QString &AText)> OnDurum2;
  // The warning box of the restore ("Dikkat"); without it the general component's
  // information message shows the text.
  std::function<void(const QString &ATitle, const QString &AText)> OnUyari;
  // The restore list's choice: the index of the set to restore, -1 for none. Until the
  // restore form exists GeriYukle asks this.
  std::function<int(const QList<TYedekBilgi> &AListe)> OnYedekSec;
  // The program's check of a restored copy (open on AConnection) that is to take the
  // place of the database file ALiveFile: why it may not, in Turkish (a database of
  // another kind, of a newer program version); empty when it may.
  std::function<QString(DbDriver::IDbConnection &AConnection, const QString &ALiveFile)> OnGeriYuklenenDenetle;
  // Renames AFrom to ATo in the restore's last step (a live database aside, a proven copy
  // to its database's name, a live database back); 0 or the system's error number. The
  // system's rename (SistemdeYerineKoy) unless a test fails it.
  std::function<int(const QString &AFrom, const QString &ATo)> YerineKoy;

  // --- Operations (the forms, see DKIBYedekFormHooks).
  void Yedek();
  void OtoYedek();
  void GeriYukle(const QList<TComponent *> &Databases);
  void OtoGeriYukle(const QString &KaynakDb, const QString &HedefDB);

  // --- The work of the forms (ANow is the moment of the run).
  // Manual backup ("Yedekle"); true when files were backed up.
  bool ManuelYedekle(TDateTime ANow);
  // Automatic backup; true when files were backed up.
  bool OtomatikYedekle(TDateTime ANow);
  // The list page: every info file of YedekBilgiDizini whose set folder exists.
  QList<TYedekBilgi> YedekListesi();
  // "Geri Yükle" of the list page for the set ASet: closes the databases and restores
  // every ".IBK" file of the set into ASet.KaynakDizin. True on success.
  bool GeriYukleSet(const QList<TComponent *> &Databases, const TYedekBilgi &ASet);
  // "Geri Yükle" of the manual page: the info file chosen and the source folder shown.
  bool GeriYukleBilgiDosyasi(const QList<TComponent *> &Databases, const QString &ABilgiDosyasi,
                             const QString &AKaynakDizin);
  // "Tüm Yedekleme Bilgilerini Sıfırla": deletes every info file of YedekBilgiDizini.
  void TumYedekBilgileriniSil();
  // The automatic restore of the backup file KaynakDb into the database file HedefDB; an
  // error goes to the status line. True on success.
  bool OtomatikGeriYukle(const QString &KaynakDb, const QString &HedefDB);
  // Closes the given database connections (TADConnection or TIBDatabase).
  static void VeritabanlariniKapat(const QList<TComponent *> &Databases);

  // --- Names.
  static QString ManuelDamga(TDateTime ANow); // "yyyymmdd_hhnn"
  // The automatic set's stamp: "yyyymmdd_hhnn", with "_2", "_3" ... added while a set
  // folder or an info file of that name already exists.
  QString OtomatikDamga(TDateTime ANow) const;
  // "MISAFIRA.FDB" -> "MISAFIRA.IBK".
  static QString YedekDosyaAdi(const QString &ADatabaseFile);
  // The restored database of a backup file in a source folder.
  QString GeriYuklenecekDosya(const QString &AKaynakDizin, const QString &ABackupFile) const;
  // Reads an info file (empty fields for a missing one).
  static TYedekBilgi BilgiDosyasiOku(const QString &APath);

  // The temporary name of a restored copy of the database ALiveFile.
  static QString GeciciDosyaAdi(const QString &ALiveFile);
  // The name a live database ALiveFile waits under while the copy takes its place.
  static QString KenarAdi(const QString &ALiveFile);
  // The system's rename: 0 or its error number.
  static int SistemdeYerineKoy(const QString &AFrom, const QString &ATo);

  // A restore that was cut while its copies took their places (its journal in AFolder):
  // every live database is put back as it was before it (or, when every copy had gone
  // in, what was left of the old ones is removed). Bulundu: there was one; Duzeldi: it is
  // undone (false: a database could not be put back, and the journal stays); Metin names
  // every database and what holds for it (empty when nothing was undone). Holds the
  // folder while it works; looks only at the journal's name when there is none.
  struct TYarimKalan {
    bool Bulundu = false;
    bool Duzeldi = false;
    QString Metin;
  };
  static TYarimKalan YarimKalanGeriYukleme(const QString &AFolder);

private:
  struct TGeriYuklenen {
    QString Yedek;  // the backup file
    QString Canli;  // the database it is for
    QString Gecici; // its restored copy until it has proven whole
  };
  QString T(const QString &AText) const;
  void Durum(const QString &AText) const;
  void Durum2(const QString &AText) const;
  void Uyari(const QString &AText) const;
  void BackupFile(const QString &ADatabase, const QString &ABackup);
  void RestoreFile(const QString &ABackup, const QString &ADatabase);
  void BilgiDosyasiYaz(const QString &AKind, TDateTime ANow, const QString &AStamp, const QString &ASetFolder,
                       bool AInSetFolder);
  bool RestoreAll(const QList<TComponent *> &Databases, const QString &ASetFolder, const QString &AKaynakDizin);
  // Restores every backup of AIsler as the class comment says; raises what stops it.
  void GeriYukleDenetleyerek(const QList<TGeriYuklenen> &AIsler);
  void GeciciyiDenetle(const TGeriYuklenen &AIs);
  QString YedekAdi(const TGeriYuklenen &AIs) const; // "Yedek dosyası <file>: "
  void YerineKoyHepsi(const QList<TGeriYuklenen> &AIsler);
  // Raises the Turkish message when another connection is attached to AFile (the database
  // AName, under another name while it waits aside).
  void KimseBagliDegil(const QString &AFile, const QString &AName) const;
  void GeciciyiSil(const QString &APath) const;
  void KalanGecicileriSil(const QString &AFolder) const;

  TStringList FParams;
  TStringList FDosyaListesi;
};

// The forms of TDKIBYedek, filled by the controls library when the program starts. Each
// step shows its form modally and returns when it is closed; while a step is empty the
// operation of the same name runs its work without a form.
struct TDKIBYedekFormHooks {
  std::function<void(TDKIBYedek *AYedek)> Yedek;
  std::function<void(TDKIBYedek *AYedek)> OtoYedek;
  std::function<void(TDKIBYedek *AYedek, const QList<TComponent *> &Databases)> GeriYukle;
  std::function<void(TDKIBYedek *AYedek, const QString &KaynakDb, const QString &HedefDB)> OtoGeriYukle;
};
TDKIBYedekFormHooks &DKIBYedekFormHooks();
