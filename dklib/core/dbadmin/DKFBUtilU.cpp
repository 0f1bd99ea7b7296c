#include "dklib/core/dbadmin/DKFBUtilU.h"

#include "dklib/core/dbadmin/DkIBServiceU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/util/DkFindFileU.h"
#include "platform/db/ADConnection.h"
#include "platform/db/IBDatabase.h"
#include "platform/win/Shell.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QString CLineBreak = QStringLiteral("\r\n");

QStringList ScanDatabases(const QString &AFolder) {
  TDkFindFile Find;
  Find.CurDirectory = AFolder;
  TStringList All;
  for (const QString &Mask : {QStringLiteral("*.GDB"), QStringLiteral("*.FDB")}) {
    Find.FileName = Mask;
    Find.ScanFiles(false, true);
    All.AddStrings(Find.Files());
  }
  All.Sort();
  return All.ToStringList();
}

} // namespace

TDKFBUtilFormHooks &DKFBUtilFormHooks() {
  static TDKFBUtilFormHooks Hooks;
  return Hooks;
}

TDKFBUtil::TDKFBUtil(TComponent *AOwner) : TComponent(AOwner) {
  RenameFile = [](const QString &AFrom, const QString &ATo) { return QFile::rename(AFrom, ATo); };
}

TDKFBUtil::~TDKFBUtil() = default;

void TDKFBUtil::SetDatabase(TADConnection *AValue) { FDatabase = AValue; }

QString TDKFBUtil::T(const QString &AText) const {
  return DkGenel ? DkGenel->_(AText) : TDkGenelCmp::LangStrDecode(AText);
}

bool TDKFBUtil::Sor(const QString &AText) const {
  if (OnSoru)
    return OnSoru(AText);
  if (DkGenel)
    return DkGenel->MesajYESNO(AText, 0, 32) == 6;
  return false;
}

void TDKFBUtil::Mesaj(const QString &AText) const {
  if (OnMesaj)
    OnMesaj(AText);
  else if (DkGenel)
    DkGenel->MesajBilgi(AText, 1);
}

void TDKFBUtil::Durum(const QString &AText) const {
  if (OnDurum)
    OnDurum(AText);
  DkIBService::KeepUiAlive();
}

// --- Structure version.

bool TDKFBUtil::ODSEski(int AMajor, int AMinor) const {
  return AMajor < ODSMajorVers || (AMajor == ODSMajorVers && AMinor < ODSMinorVers);
}

void TDKFBUtil::ReadODS(int &AMajor, int &AMinor) {
  TADConnection *Con = FDatabase;
  if (DkGenel)
    if (auto *Ib = dynamic_cast<TIBDatabase *>(DkGenel->Master_DB))
      Con = Ib->Connection();
  if (!Con)
    throw EDatabaseError(QStringLiteral("Bağlantı yok."));
  AMajor = Con->ExecSQLScalar(QStringLiteral("SELECT MON$ODS_MAJOR FROM MON$DATABASE")).toInt();
  AMinor = Con->ExecSQLScalar(QStringLiteral("SELECT MON$ODS_MINOR FROM MON$DATABASE")).toInt();
}

void TDKFBUtil::CheckODS(bool Server, TDkGenelCmp *DkGenelA) {
  DkGenel = DkGenelA;
  int Major = 0, Minor = 0;
  try {
    ReadODS(Major, Minor);
  } catch (const EAbort &) {
    throw;
  } catch (const Exception &E) {
    throw Exception(QStringLiteral("Veritabanı versiyonu okunamadı.") + CLineBreak + E.Message);
  }
  if (!ODSEski(Major, Minor))
    return;
  if (Server) {
    if (OnODSServer)
      OnODSServer(this);
  } else if (OnODSClient) {
    OnODSClient(this);
  }
}

// --- Maintenance.

QString TDKFBUtil::BakimYedekDosyasi(const QString &ADatabaseFile) {
  const QFileInfo Info(ADatabaseFile);
  const QString Ext = Info.suffix().compare(QLatin1String("fdb"), Qt::CaseInsensitive) == 0 ? QStringLiteral(".FBK")
                                                                                            : QStringLiteral(".GBK");
  const QString Base = Info.suffix().isEmpty() ? ADatabaseFile : ADatabaseFile.left(ADatabaseFile.length() - Info.suffix().length() - 1);
  return Base + Ext;
}

void TDKFBUtil::Degistir(const QString &ADatabase, const QString &ARestored) {
  QString Aside = ADatabase + QStringLiteral(".old");
  for (int N = 2; QFileInfo::exists(Aside); ++N)
    Aside = ADatabase + QStringLiteral(".old") + QString::number(N);
  auto Failed = [&](const QString &AFrom, const QString &ATo) {
    return T(QStringLiteral("Dosya adı değiştirilemedi")) + QStringLiteral(": ") + AFrom + QStringLiteral(" -> ") + ATo;
  };
  if (!RenameFile(ADatabase, Aside))
    throw Exception(Failed(ADatabase, Aside));
  if (!RenameFile(ARestored, ADatabase)) {
    const QString Msg = Failed(ARestored, ADatabase);
    // The old database goes back to its place; the restored copy stays for the caller.
    if (!RenameFile(Aside, ADatabase))
      throw Exception(Msg + CLineBreak + Failed(Aside, ADatabase));
    throw Exception(Msg);
  }
  QFile::remove(Aside);
}

void TDKFBUtil::BakimYap(QList<TBakimDosya> &AFiles, TStringList &ALog) {
  const QString Sep = QStringLiteral(" : ");
  for (int I = 0; I < AFiles.size(); ++I) {
    TBakimDosya &F = AFiles[I];
    if (OnIlerleme)
      OnIlerleme(I, static_cast<int>(AFiles.size()) - 1, F.Dosya);
    DkIBService::KeepUiAlive();
    if (!F.Secili)
      continue;
    const QString Backup = BakimYedekDosyasi(F.Dosya);
    const QString Restored = F.Dosya + QStringLiteral("2");
    QString Step = T(QStringLiteral("Yedekleniyor"));
    ALog.Add(F.Dosya);
    const auto OnLine = [this](const QString &L) { Durum(L); };
    try {
      DkIBService::Backup(ServerName, FServiceParams, F.Dosya, Backup, false, OnLine);
      ALog.Add(Step + Sep + T(QStringLiteral("OK")) + QStringLiteral("..."));
      Step = T(QStringLiteral("Geri Yükleniyor"));
      DkIBService::Restore(ServerName, FServiceParams, Backup, Restored, T(QStringLiteral("Yedek dosyası kapatılıyor...")),
                           OnLine);
      Degistir(F.Dosya, Restored);
      QFile::remove(Backup);
      QFile::remove(Restored);
      ALog.Add(Step + Sep + T(QStringLiteral("OK")) + QStringLiteral("..."));
      F.Secili = false;
    } catch (const EAbort &) {
      throw;
    } catch (const Exception &E) {
      ALog.Add(Step + Sep + E.Message);
      // Clean up only while the database is in its place: otherwise the restored copy
      // and the backup are what is left of it.
      if (QFileInfo::exists(F.Dosya)) {
        QFile::remove(Backup);
        QFile::remove(Restored);
      }
    }
  }
}

QStringList TDKFBUtil::BakimDosyalari(const QString &DatabasePath, const QStringList &FileList) {
  QStringList Names = FileList;
  if (Names.isEmpty())
    Names = ScanDatabases(DatabasePath);
  else
    Names.sort(Qt::CaseInsensitive);
  return Names;
}

bool TDKFBUtil::BakimCalistir(QList<TBakimDosya> &AFiles, const QString &LogFile, bool AAutoStart,
                              const TActionEvent &AActionEvent, TStringList &ALog) {
  // 1. The two questions.
  const QString Devam = CLineBreak + T(QStringLiteral("Devam etmek istiyor musunuz?"));
  if (!AAutoStart) {
    if (!Sor(T(QStringLiteral("Veritabanı bakımına başlanılacaktır.")) + Devam))
      return false;
    if (!Sor(T(QStringLiteral("Bu işlemi yapmadan önce diğer kullanıcıların bağlı olmadıklarından emin "
                              "olun!..^MAksi takdirde problemle karşılaşabilirsiniz.")) +
             Devam))
      return false;
  }
  // 2. The work starts.
  if (AActionEvent)
    AActionEvent(this, false);
  if (OnBakimBasladi)
    OnBakimBasladi();

  // 3. The services log in as the database does.
  FServiceParams.Clear();
  if (FDatabase)
    for (int I = 0; I < FDatabase->Params()->Count(); ++I) {
      const QString L = (*FDatabase->Params())[I];
      if (L.contains(QLatin1String("sysdba"), Qt::CaseInsensitive) ||
          L.contains(QLatin1String("password"), Qt::CaseInsensitive))
        FServiceParams.Add(L);
    }

  // 4. Every checked file; 5. the log.
  BakimYap(AFiles, ALog);
  try {
    ALog.SaveToFile(LogFile);
  } catch (const Exception &E) {
    Mesaj(E.Message);
  }
  if (OnLogKaydedildi)
    OnLogKaydedildi();

  // 6. The files left; 7. the closing message.
  bool Left = false;
  for (const TBakimDosya &F : AFiles)
    Left = Left || F.Secili;
  if (Left) {
    Mesaj(T(QStringLiteral("Dikkat : Bazı veritabanlarının bakımı tamamlanamadı.^MLütfen yetkili satıcınızla "
                           "irtibat kurunuz.")));
    if (OnLogAc)
      OnLogAc(LogFile);
    else
      ShellExecuteEx(LogFile, QString(), 1, QStringLiteral("open"));
  }
  if (!AAutoStart)
    Mesaj(T(QStringLiteral("Veritabanı bakımı işlemi tamamlandı.^MBakım log dosyası \"%s\" olarak kaydedildi."))
              .replace(QLatin1String("%s"), LogFile));
  // 8. The end.
  if (OnBakimBitti)
    OnBakimBitti();
  if (AActionEvent)
    AActionEvent(this, true);
  return true;
}

QStringList TDKFBUtil::DBBackupRestore(const QString &DatabasePath, const QString &LogFile,
                                       const QStringList &FileList, bool AAutoStart,
                                       const TActionEvent &AActionEvent) {
  if (DKFBUtilFormHooks().DBBackupRestore)
    return DKFBUtilFormHooks().DBBackupRestore(this, DatabasePath, LogFile, FileList, AAutoStart, AActionEvent);
  QList<TBakimDosya> Files;
  for (const QString &N : BakimDosyalari(DatabasePath, FileList))
    Files.append({N, true});
  TStringList Log;
  BakimCalistir(Files, LogFile, AAutoStart, AActionEvent, Log);
  QStringList Left;
  for (const TBakimDosya &F : Files)
    if (F.Secili)
      Left << F.Dosya;
  return Left;
}
