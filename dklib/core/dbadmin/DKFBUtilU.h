#pragma once
// Structure-version check of the hotel database and the database maintenance: each
// chosen database file is backed up (".FBK", ".GBK" for other extensions), restored
// into "<file>2" and swapped in.
//
// The swap keeps the old file (renamed aside) until the restored copy is in place, so
// that a failed rename never leaves the folder without a database.
//
// DBBackupRestore shows the maintenance form through DKFBUtilFormHooks(), which the
// controls library fills when the program starts; a program without the forms runs the
// maintenance directly.
#include "platform/rtl/Classes.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/Events.h"

#include <QList>
#include <functional>

class TADConnection;
class TDkGenelCmp;
class TForm;

class TDKFBUtil : public TComponent {
public:
  explicit TDKFBUtil(TComponent *AOwner = nullptr);
  ~TDKFBUtil() override;
  QString ClassName() const override { return QStringLiteral("TDKFBUtil"); }

  // --- Published.
  TADConnection *Database() const { return FDatabase; }
  void SetDatabase(TADConnection *AValue);
  TNotifyEvent OnODSServer;
  TNotifyEvent OnODSClient;

  // --- Public fields: the lowest acceptable structure version.
  int ODSMajorVers = 11;
  int ODSMinorVers = 1;
  TComponentRef<TDkGenelCmp> DkGenel{this};

  // The server whose services run the maintenance ("localhost"; "host/port").
  QString ServerName = QStringLiteral("localhost");

  // Fires OnODSServer (AServer) or OnODSClient when the database is older than the
  // required structure version. A read error raises "Veritabanı versiyonu okunamadı."
  // with the engine's message on a second line.
  void CheckODS(bool Server, TDkGenelCmp *DkGenelA);
  // True when AMajor.AMinor is below the required version.
  bool ODSEski(int AMajor, int AMinor) const;

  // --- Maintenance.
  // The state of the maintenance form: the files offered and their check marks.
  struct TBakimDosya {
    QString Dosya;
    bool Secili = true;
  };
  using TActionEvent = std::function<void(TDKFBUtil *AForm, bool AFinished)>;
  // Runs the maintenance form's work. FileList: the files to offer (sorted); empty:
  // every "*.GDB" and "*.FDB" of DatabasePath. Returns the files still checked
  // (those whose maintenance did not complete).
  QStringList DBBackupRestore(const QString &DatabasePath, const QString &LogFile,
                              const QStringList &FileList = QStringList(), bool AAutoStart = false,
                              const TActionEvent &AActionEvent = nullptr);
  // The maintenance of the listed files (the form's button); AFiles' check marks are
  // cleared for every file done.
  void BakimYap(QList<TBakimDosya> &AFiles, TStringList &ALog);
  // The files the maintenance offers: FileList sorted, or when it is empty every "*.GDB"
  // and "*.FDB" file of DatabasePath.
  static QStringList BakimDosyalari(const QString &DatabasePath, const QStringList &FileList);
  // The whole run over AFiles ("Bakım İşlemlerine Başla"): the two questions unless
  // AAutoStart, AActionEvent(false), the services' login lines taken from Database,
  // BakimYap into ALog, the log saved to LogFile, the warning and the log opened when a
  // file is still checked, the closing message unless AAutoStart, AActionEvent(true).
  // False (nothing done) when a question was answered No.
  bool BakimCalistir(QList<TBakimDosya> &AFiles, const QString &LogFile, bool AAutoStart,
                     const TActionEvent &AActionEvent, TStringList &ALog);
  // The maintenance form while it shows (nullptr otherwise): AActionEvent's receiver
  // finds the form here.
  TForm *BakimFormu = nullptr;

  // "x.fdb" -> "x.FBK", other extensions -> ".GBK".
  static QString BakimYedekDosyasi(const QString &ADatabaseFile);

  // --- Hooks of the form's dialogs and of the file system.
  // Yes/No questions (true: Yes); without it the general component asks, else No.
  std::function<bool(const QString &AText)> OnSoru;
  // Messages; without it the general component shows them.
  std::function<void(const QString &AText)> OnMesaj;
  // Opens the saved log with the shell.
  std::function<void(const QString &APath)> OnLogAc;
  // Status line and gauge of the form.
  std::function<void(const QString &AText)> OnDurum;
  std::function<void(int APosition, int AMax, const QString &AFile)> OnIlerleme;
  // The stages of BakimCalistir that the form shows: the work starts (after the
  // questions and AActionEvent(false)), the log is saved, the run ends (before
  // AActionEvent(true)).
  std::function<void()> OnBakimBasladi;
  std::function<void()> OnLogKaydedildi;
  std::function<void()> OnBakimBitti;
  // Renames a file (the file system's rename; tests make it fail).
  std::function<bool(const QString &AFrom, const QString &ATo)> RenameFile;

protected:
  // Reads MON$ODS_MAJOR and MON$ODS_MINOR of the database (through the general
  // component's master connection when that is an IBX database, else Database).
  virtual void ReadODS(int &AMajor, int &AMinor);

private:
  QString T(const QString &AText) const;
  bool Sor(const QString &AText) const;
  void Mesaj(const QString &AText) const;
  void Durum(const QString &AText) const;
  // Puts ARestored in place of ADatabase; the old file waits aside until then.
  void Degistir(const QString &ADatabase, const QString &ARestored);

  TComponentRef<TADConnection> FDatabase{this};
  TStringList FServiceParams;
};

// The maintenance form, filled by the controls library when the program starts: shows
// the form modally for DBBackupRestore and returns the files still checked. While it is
// empty DBBackupRestore runs the maintenance without a form.
struct TDKFBUtilFormHooks {
  std::function<QStringList(TDKFBUtil *AUtil, const QString &DatabasePath, const QString &LogFile,
                            const QStringList &FileList, bool AAutoStart, const TDKFBUtil::TActionEvent &AActionEvent)>
      DBBackupRestore;
};
TDKFBUtilFormHooks &DKFBUtilFormHooks();
