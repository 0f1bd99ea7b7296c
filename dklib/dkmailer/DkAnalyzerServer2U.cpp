#include "dklib/dkmailer/DkAnalyzerServer2U.h"

#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/util/DkKeyDataU.h"

#include "platform/db/Fields.h"
#include "platform/db/Params.h"
#include "platform/net/HttpClient.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Timer.h"

#include <QSet>
#include <QUrl>

#include <cmath>

#ifndef MISAFIRA_STATISTICS_HOST
#define MISAFIRA_STATISTICS_HOST ""
#endif

namespace {

constexpr int CZamanlayici = 300000;
constexpr quint64 CBirGun = 86400000;

QString XmlMetin(const QString &A) { return A.toHtmlEscaped(); }

// One ITEM of an upload document: its children only with a text.
QString Item(const QString &AName, const QString &AValue, const QString &ACount, const QString &APrgKodu,
             const QString &ATarih) {
  QString S = QStringLiteral("<ITEM>");
  auto Cocuk = [&S](const char *ATag, const QString &AText) {
    if (AText.trimmed().isEmpty())
      return;
    const QString T = QString::fromLatin1(ATag);
    S += QLatin1Char('<') + T + QLatin1Char('>') + XmlMetin(AText) + QStringLiteral("</") + T + QLatin1Char('>');
  };
  Cocuk("PRP_N", AName);
  Cocuk("PRP_V", AValue);
  Cocuk("UNIQUE_CNT", ACount);
  Cocuk("PRGKODU", APrgKodu);
  Cocuk("TARIHI", ATarih);
  return S + QStringLiteral("</ITEM>");
}

// "5.Jan.2026": the day, the English month abbreviation, the year.
QString Tarihi(TDateTime ATarih) {
  static const char *const CAylar[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  int Y = 0, M = 0, D = 0;
  DecodeDate(ATarih, Y, M, D);
  return QStringLiteral("%1.%2.%3").arg(D).arg(QString::fromLatin1(CAylar[M - 1])).arg(Y);
}

QString Belge(const QString &AItems) {
  return QStringLiteral("<?xml version=\"1.0\"?><LOG>") + AItems + QStringLiteral("</LOG>");
}

QString Kodla(const QString &A) { return QString::fromLatin1(QUrl::toPercentEncoding(A)); }

} // namespace

TDkAnalyzerServer2::TDkAnalyzerServer2(TComponent *AOwner) : QObject(nullptr), TComponent(AOwner) {
  SettingsAdres = StatistikAdresi(QStringLiteral("log_service/getanalyzersettings.php"));
  DataAdres = StatistikAdresi(QStringLiteral("log_service/setanalyzerdata.php"));
  // The installation's own addresses.
  const QString Dosya = IncludeTrailingPathDelimiter(ProgramFolder()) + QStringLiteral("analyzer_server.txt");
  if (FileExists(Dosya)) {
    TStringList L;
    try {
      L.LoadFromFile(Dosya);
    } catch (const Exception &) {
    }
    SettingsAdres = L.Values(QStringLiteral("SETTINGS")).trimmed();
    DataAdres = L.Values(QStringLiteral("POST")).trimmed();
  }
}

TDkAnalyzerServer2::~TDkAnalyzerServer2() { Destroying(); }

void TDkAnalyzerServer2::ConnectionGone() { FCustomerLogQ.reset(); }

QString TDkAnalyzerServer2::StatistikAdresi(const QString &APath) {
  const QString Host = QStringLiteral(MISAFIRA_STATISTICS_HOST);
  if (Host.trimmed().isEmpty())
    return QString();
  return (Host.endsWith(QLatin1Char('/')) ? Host : Host + QLatin1Char('/')) + APath;
}

TDateTime TDkAnalyzerServer2::Simdi() const { return Saat ? Saat() : Now(); }

quint64 TDkAnalyzerServer2::Tick() const { return TickCount ? TickCount() : GetTickCount64(); }

void TDkAnalyzerServer2::SetComponent(TDkGenelCmp *DkGenelCmp, TADConnection *AConnection, const QString &AUserName) {
  FDkGenelCmp = DkGenelCmp;
  FConnection = AConnection;
  FUserName = AUserName;
  FKeyData = std::make_unique<TDkKeyData>(nullptr, DkGenelCmp, AConnection, ClassName() + QLatin1Char('_') + AUserName);
  FRandomMinute = FKeyData->Data(QStringLiteral("RANDOM_MINUTE"), 0)->AsInteger();
  FUpdateInterval = FKeyData->Data(QStringLiteral("UPDATE_INTERVAL"), 0)->AsInteger();
  FSonGonderimZamani = FKeyData->Data(QStringLiteral("UPDATE_TIME"), 0)->AsDateTime();
  AyarlariYukle();
  if (!FUpdateTimer) {
    FUpdateTimer = new TTimer(this);
    FUpdateTimer->SetInterval(CZamanlayici);
    FUpdateTimer->SetOnTimer([this](TObject *) { OnTimer(); });
  }
  FUpdateTimer->SetEnabled(true);
  StartCnt = Tick();
}

void TDkAnalyzerServer2::AyarlariYukle() {
  if (!FKeyData)
    return;
  FUnique = FKeyData->Data(QStringLiteral("UNIQUE_STATE"), 1)->AsInteger() == 1;
  FCounter = FKeyData->Data(QStringLiteral("COUNTER_STATE"), 1)->AsInteger() == 1;
  FUpdateInterval = FKeyData->Data(QStringLiteral("UPDATE_INTERVAL"), 0)->AsInteger();
}

void TDkAnalyzerServer2::AddUniqueLog(const QString &APrgKodu, const QString &APropertyName,
                                      const QString &APropertyValue) {
  FLogData.append(TLogData{APropertyName, APropertyValue, APrgKodu});
}

QString TDkAnalyzerServer2::HttpDataTransfer(const QString &AUrl, const QStringList &AFields) {
  if (AUrl.trimmed().isEmpty())
    return QString();
  Net::THttpRequest Q;
  Q.Method = "POST";
  Q.Url = AUrl;
  for (const QString &F : AFields) {
    const qsizetype Esit = F.indexOf(QLatin1Char('='));
    Net::THttpFormPart P;
    P.Name = (Esit < 0 ? F : F.left(Esit)).toUtf8();
    P.Data = (Esit < 0 ? QString() : F.mid(Esit + 1)).toUtf8();
    Q.Form.append(P);
  }
  Q.ConnectTimeoutMs = 10000;
  Q.ReadTimeoutMs = 30000;
  Q.FollowRedirects = true;
  const Net::THttpResult R = Net::HttpSend(Q);
  if (!R.Ok)
    return QString();
  QString Cevap = Net::DecodeBody(R);
  Cevap.replace(QLatin1String("<br>"), QLatin1String("\r\n"));
  Cevap.replace(QLatin1String("^M"), QLatin1String("\r\n"));
  return Cevap.trimmed();
}

TDateTime TDkAnalyzerServer2::GonderimZamani(TDateTime AZaman, int ARandomMinute, int AUpdateInterval) {
  if (AUpdateInterval < 1)
    return 0;
  const qint64 D = ARandomMinute / 1440;
  const TDateTime T = (ARandomMinute % 1440) / 1440.0 + 1.0 / 86400000.0;
  const qint64 Gun = static_cast<qint64>(std::floor(AZaman));
  qint64 K = Gun / AUpdateInterval;
  if (Gun % AUpdateInterval > 0)
    ++K;
  return static_cast<TDateTime>(AUpdateInterval * (K - 1) + D) + T;
}

TDateTime TDkAnalyzerServer2::OkumaZamani() const {
  // The rows carry the server's time: so do the query and the deletion.
  TDateTime T = 0;
  if (FDkGenelCmp && FConnection)
    T = FDkGenelCmp->GetServerDate(static_cast<TADConnection *>(FConnection));
  if (T == 0 && FDkGenelCmp)
    T = FDkGenelCmp->ServerDate;
  return T != 0 ? T : Simdi();
}

void TDkAnalyzerServer2::OpenQuery(TDateTime ATarih) {
  FCustomerLogQ.reset(FDkGenelCmp->QueryCreate(FConnection, QString(), false, FDkGenelCmp));
  FCustomerLogQ->SQL()->SetText(QStringLiteral(
      "SELECT LOG_TYPE, PROPERTY_NAME, PROPERTY_VALUE, PRGKODU, CAST(NULL AS TIMESTAMP) AS TARIHI, UNIQUE_CNT "
      "FROM CUSTOMER_LOG WHERE LOG_TYPE = 1 AND USERNAME = :USERNAME AND KAYIT_TARIHI < :TARIH "
      "GROUP BY LOG_TYPE, PROPERTY_NAME, PROPERTY_VALUE, PRGKODU, UNIQUE_CNT "
      "UNION ALL "
      "SELECT LOG_TYPE, PROPERTY_NAME, CAST(SUM(COALESCE(CAST(PROPERTY_VALUE AS BIGINT), 0)) AS VARCHAR(200)), "
      "PRGKODU, #001KAYIT_TARIHI#001, CAST(0 AS BIGINT) "
      "FROM CUSTOMER_LOG WHERE LOG_TYPE = 2 AND USERNAME = :USERNAME2 AND KAYIT_TARIHI < :TARIH2 "
      "GROUP BY LOG_TYPE, PROPERTY_NAME, PRGKODU, #001KAYIT_TARIHI#001"));
  FCustomerLogQ->ParamByName(QStringLiteral("USERNAME"))->SetAsString(FUserName);
  FCustomerLogQ->ParamByName(QStringLiteral("TARIH"))->SetAsDateTime(ATarih);
  FCustomerLogQ->ParamByName(QStringLiteral("USERNAME2"))->SetAsString(FUserName);
  FCustomerLogQ->ParamByName(QStringLiteral("TARIH2"))->SetAsDateTime(ATarih);
  FCustomerLogQ->Open();
}

bool TDkAnalyzerServer2::Gonder(int ALogType, const QString &AXml) {
  TStringList Cevap;
  Cevap.SetText(HttpDataTransfer(DataAdres, {QStringLiteral("logtype=%1").arg(ALogType),
                                             QStringLiteral("xmldata=") + Kodla(AXml),
                                             QStringLiteral("aprgkodu=") + Kodla(AnaPrgKodu)}));
  return Cevap.Values(QStringLiteral("SONUC")).trimmed() == QLatin1String("OK");
}

bool TDkAnalyzerServer2::HttpPostData() {
  // 1. The owner queues the current values anew.
  FLogData.clear();
  if (OnSendData)
    OnSendData(this);
  // 2. The read time first: the query and the deletion both stop at it.
  const TDateTime Okuma = OkumaZamani();
  OpenQuery(Okuma);
  TDkAdQuery *Q = FCustomerLogQ.get();
  // 3. Nothing to send.
  if (Q->Eof() && FLogData.isEmpty()) {
    Q->Close();
    return true;
  }
  // 4. The rows into their documents.
  FServerDate = Okuma;
  QString Tekil, Sayac;
  bool TekilVar = false, SayacVar = false;
  QSet<QString> Bulunan;
  for (; !Q->Eof(); Q->Next()) {
    TField *Tarih = Q->FieldByName(QStringLiteral("TARIHI"));
    const QString Ad = Q->FieldByName(QStringLiteral("PROPERTY_NAME"))->AsString();
    const QString Kod = Q->FieldByName(QStringLiteral("PRGKODU"))->AsString();
    const QString I = Item(Ad, Q->FieldByName(QStringLiteral("PROPERTY_VALUE"))->AsString(),
                           Q->FieldByName(QStringLiteral("UNIQUE_CNT"))->AsString(), Kod,
                           Tarih->IsNull() ? QString() : Tarihi(Tarih->AsDateTime()));
    Bulunan.insert(Kod + QLatin1Char('\n') + Ad);
    if (Q->FieldByName(QStringLiteral("LOG_TYPE"))->AsInteger() == 1) {
      Tekil += I;
      TekilVar = TekilVar || FUnique;
    } else {
      Sayac += I;
      SayacVar = SayacVar || FCounter;
    }
  }
  Q->Close();
  // 5. The queued values that the table does not hold.
  if (FUnique)
    for (const TLogData &L : FLogData)
      if (!Bulunan.contains(L.PRGKODU + QLatin1Char('\n') + L.PROPERTY_NAME)) {
        Tekil += Item(L.PROPERTY_NAME, L.PROPERTY_VALUE, QStringLiteral("0"), L.PRGKODU, QString());
        TekilVar = true;
      }
  // 6. The distinct values, then the counters; the rows go once both were taken.
  if (TekilVar && !Gonder(1, Belge(Tekil)))
    return false;
  if (SayacVar && !Gonder(2, Belge(Sayac)))
    return false;
  std::unique_ptr<TDkAdQuery> Sil(FDkGenelCmp->QueryCreate(FConnection, QString(), false, FDkGenelCmp));
  Sil->SQL()->SetText(QStringLiteral("DELETE FROM CUSTOMER_LOG WHERE USERNAME = :USERNAME AND KAYIT_TARIHI < :TARIH"));
  Sil->ParamByName(QStringLiteral("USERNAME"))->SetAsString(FUserName);
  Sil->ParamByName(QStringLiteral("TARIH"))->SetAsDateTime(Okuma);
  FDkGenelCmp->TrsStart(FConnection);
  try {
    Sil->ExecSQL();
    FDkGenelCmp->TrsCommit(FConnection);
  } catch (...) {
    try {
      FDkGenelCmp->TrsRollBack(FConnection);
    } catch (const std::exception &) {
    }
    throw;
  }
  return true;
}

void TDkAnalyzerServer2::HttpGetSettings(int ALineNumber) {
  // 1. The diagnostic text went with the last fetch: the uploader stops for this run.
  if (FHataLoguGonder) {
    FActive = false;
    FDurduruldu = true;
    if (FUpdateTimer)
      FUpdateTimer->SetEnabled(false);
    return;
  }
  // 2. Five replies within a day of the start: something is wrong with the schedule.
  if (Tick() - StartCnt < CBirGun && FHttpGetSettingsCnt >= 5)
    FHataLoguGonder = true;
  // 3.
  int BVersion = 0;
  if (FKeyData)
    BVersion = FKeyData->Data(QStringLiteral("BALANCE_VERSION"), 0)->AsInteger();
  QStringList Alanlar{QStringLiteral("uinterval=%1").arg(FUpdateInterval), QStringLiteral("bversion=%1").arg(BVersion),
                      QStringLiteral("linenumber=%1").arg(ALineNumber),
                      QStringLiteral("randomminute=%1").arg(FRandomMinute)};
  if (FHataLoguGonder)
    Alanlar << QStringLiteral("hatalog=") +
                   QStringLiteral("FRandomMinute=%1,FUpdateInterval=%2,FSonGonderimZamani=%3,FServerDate=%4,"
                                  "FGonderimDenemesi=%5,ALineNumber=%6,")
                       .arg(FRandomMinute)
                       .arg(FUpdateInterval)
                       .arg(DateTimeToStr(FSonGonderimZamani), DateTimeToStr(FServerDate))
                       .arg(FGonderimDenemesi)
                       .arg(ALineNumber);
  // 4.
  const QString Cevap = HttpDataTransfer(SettingsAdres, Alanlar);
  if (!Cevap.isEmpty())
    ++FHttpGetSettingsCnt;
  TStringList L;
  L.SetText(Cevap);
  // 5., 6. The reply's values, each under its name.
  const int RM = StrToIntDef(L.Values(QStringLiteral("RANDOM_MINUTE")).trimmed(), 0);
  if (RM > 0)
    FRandomMinute = RM;
  if (FKeyData)
    for (int I = 0; I < L.Count(); ++I) {
      const QString Ad = L.Names(I).trimmed();
      if (!Ad.isEmpty())
        FKeyData->Data(Ad, 0)->SetAsInteger(StrToIntDef(L.ValueFromIndex(I).trimmed(), 0));
    }
  // 7., 8.
  AyarlariYukle();
  if (OnGetSettingsChange)
    OnGetSettingsChange(this);
}

void TDkAnalyzerServer2::OnTimer() {
  try {
    // 1. No schedule yet: ask for one.
    if (FRandomMinute < 1 || FUpdateInterval < 1) {
      HttpGetSettings(285);
      return;
    }
    // 2.
    if (!FActive || !(FUnique || FCounter) || !FConnection || !FConnection->Connected())
      return;
    const TDateTime Simdiki = Simdi();
    const TDateTime S = GonderimZamani(Simdiki, FRandomMinute, FUpdateInterval);
    const qint64 L = static_cast<qint64>(std::floor(FSonGonderimZamani));
    const qint64 SonSlot =
        static_cast<qint64>(std::floor(GonderimZamani(FSonGonderimZamani, FRandomMinute, FUpdateInterval)));
    const bool Zamani = L < SonSlot || (Simdiki > S && L != static_cast<qint64>(std::floor(S)));
    if (!Zamani)
      return;
    FUpdateTimer->SetEnabled(false);
    bool Tamam = false;
    try {
      Tamam = HttpPostData();
    } catch (const std::exception &) {
      Tamam = false;
    }
    if (Tamam) {
      FGonderimDenemesi = 0;
      FSonGonderimZamani = S;
      if (FKeyData)
        FKeyData->Data(QStringLiteral("UPDATE_TIME"), 0)->SetAsDateTime(S);
    } else if (++FGonderimDenemesi >= 10) {
      FActive = false;
    }
    HttpGetSettings(327);
    if (FUpdateTimer && !FDurduruldu)
      FUpdateTimer->SetEnabled(true);
  } catch (const std::exception &) {
    // The statistics never trouble the user.
  }
}
