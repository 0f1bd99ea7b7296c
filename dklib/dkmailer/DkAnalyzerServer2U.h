#pragma once
// TDkAnalyzerServer2: the upload of the usage statistics. On a schedule the maker's
// statistics service sets for each installation (a period of UPDATE_INTERVAL days, the
// slot RANDOM_MINUTE minutes after a period's start) it sends the aggregates of the user's
// CUSTOMER_LOG rows (distinct values, and counters summed per day) as two XML documents,
// and deletes the rows once the service has taken them. After every upload, and every
// 5 minutes while the service has given no schedule, it fetches its settings (schedule and
// switches) into the key-data store under "TDkAnalyzerServer2_<user>" and tells its owner
// (OnGetSettingsChange).
//
// The service's addresses are settings: the statistics host of the build (none by
// default, and then no request is made), or the values SETTINGS and POST of the file
// "analyzer_server.txt" in the program folder. Every request is a multipart form post
// through the program's HTTP client (HttpDataTransfer), whose reply lines are NAME=VALUE;
// a failed request gives an empty reply. Errors of the timer never reach the user.
#include "platform/rtl/DateTime.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/Events.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TADConnection;
class TDkAdQuery;
class TDkGenelCmp;
class TDkKeyData;
class TTimer;

// A one-off value queued for the next upload.
struct TLogData {
  QString PROPERTY_NAME;
  QString PROPERTY_VALUE;
  QString PRGKODU;
};

class TDkAnalyzerServer2 : public QObject, public TComponent {
  Q_OBJECT
  Q_PROPERTY(bool Active READ Active WRITE SetActive)
public:
  explicit TDkAnalyzerServer2(TComponent *AOwner = nullptr);
  ~TDkAnalyzerServer2() override;
  QString ClassName() const override { return QStringLiteral("TDkAnalyzerServer2"); }

  // Binds the core component, the connection and the user; reads the schedule and the
  // switches from the key-data store and starts the 5-minute timer.
  void SetComponent(TDkGenelCmp *DkGenelCmp, TADConnection *AConnection, const QString &AUserName);
  // Queues a value for the next upload.
  void AddUniqueLog(const QString &APrgKodu, const QString &APropertyName, const QString &APropertyValue);

  // The aggregate query of the user's rows written before ATarih.
  void OpenQuery(TDateTime ATarih);
  // One upload: true when everything found was taken by the service (and deleted here).
  bool HttpPostData();
  // Fetches the settings; ALineNumber tells the service where the fetch comes from.
  void HttpGetSettings(int ALineNumber);
  // The timer's work: the settings while there is no schedule, else the upload when due.
  void OnTimer();

  bool Active() const { return FActive; }
  void SetActive(bool AValue) { FActive = AValue; }
  bool Unique() const { return FUnique; }
  bool Counter() const { return FCounter; }
  QString AnaPrgKodu;
  TNotifyEvent OnSendData;
  TNotifyEvent OnGetSettingsChange;

  // The service's addresses (empty: nothing is asked).
  QString SettingsAdres;
  QString DataAdres;
  // The address of a path on the build's statistics host ("" when the build has none).
  static QString StatistikAdresi(const QString &APath);

  // A multipart form post of the fields ("name=value", split at the first "="); the
  // reply with "<br>" and "^M" as line breaks, trimmed; empty when the request failed.
  static QString HttpDataTransfer(const QString &AUrl, const QStringList &AFields);

  // The upload slot of the period a moment belongs to.
  static TDateTime GonderimZamani(TDateTime AZaman, int ARandomMinute, int AUpdateInterval);

  // Test seams: the clock (empty: the computer's) and the millisecond tick count.
  std::function<TDateTime()> Saat;
  std::function<quint64()> TickCount;
  TTimer *UpdateTimer() const { return FUpdateTimer; }
  TDkKeyData *KeyData() const { return FKeyData.get(); }
  int GonderimDenemesi() const { return FGonderimDenemesi; }
  const QList<TLogData> &LogData() const { return FLogData; }
  int RandomMinute() const { return FRandomMinute; }
  int UpdateInterval() const { return FUpdateInterval; }
  TDateTime SonGonderimZamani() const { return FSonGonderimZamani; }

private:
  // The connection was freed: so is the query over it.
  void ConnectionGone();
  TDateTime Simdi() const;
  quint64 Tick() const;
  // Unique, Counter and UPDATE_INTERVAL from the store.
  void AyarlariYukle();
  // The read time of an upload: the database server's clock.
  TDateTime OkumaZamani() const;
  // Sends one document; true when the service answered SONUC=OK.
  bool Gonder(int ALogType, const QString &AXml);

  TComponentRef<TDkGenelCmp> FDkGenelCmp{this};
  TComponentRef<TADConnection> FConnection{this, [this] { ConnectionGone(); }};
  std::unique_ptr<TDkAdQuery> FCustomerLogQ;
  int FRandomMinute = 0;
  TDateTime FSonGonderimZamani = 0;
  TTimer *FUpdateTimer = nullptr;
  QString FUserName;
  bool FActive = false;
  int FGonderimDenemesi = 0;
  QList<TLogData> FLogData;
  TDateTime FServerDate = 0;
  bool FUnique = true;
  bool FCounter = true;
  int FUpdateInterval = 0;
  int FHttpGetSettingsCnt = 0;
  quint64 StartCnt = 0;
  bool FHataLoguGonder = false;
  // The fetch after the diagnostic text stopped the timer for this run.
  bool FDurduruldu = false;
  std::unique_ptr<TDkKeyData> FKeyData;
};
