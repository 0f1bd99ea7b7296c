// The online reservation channel: the gate of every channel action, the requests to the
// online hotel service, the import of its reservations, the availability push and the
// service's room types.
#include "dklib/controls/filter/K_FiltreFormU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "dklib/core/general/DkGenelU.h"
#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/D_GenelU.h"
#include "misafira/shell/GenelU.h"
#include "platform/db/Fields.h"
#include "platform/db/Params.h"
#include "platform/net/HttpClient.h"
#include "platform/net/PeerLimits.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Timer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QProgressBar>
#include <QSaveFile>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>

namespace {

const QString OnlineSinif = QStringLiteral("TD_Genel");

void OnlineLog(int ATur, const QString &AMetod, const QString &AMetin) {
  Genel::OnlineRezLogYaz(ATur, OnlineSinif, AMetod, AMetin);
}

// The request sent and waited for: on the program's main thread it runs on a thread of its
// own while the events go on (without user input), so that the program keeps drawing.
Net::THttpResult OnlineIstekGonder(const Net::THttpRequest &AIstek) {
  QCoreApplication *App = QCoreApplication::instance();
  if (!App || QThread::currentThread() != App->thread())
    return Net::HttpSend(AIstek);
  Net::THttpResult Sonuc;
  QEventLoop Dongu;
  std::unique_ptr<QThread> Is(QThread::create([&Sonuc, &AIstek] { Sonuc = Net::HttpSend(AIstek); }));
  QObject::connect(Is.get(), &QThread::finished, &Dongu, &QEventLoop::quit, Qt::QueuedConnection);
  Is->start();
  Dongu.exec(QEventLoop::ExcludeUserInputEvents);
  Is->wait();
  return Sonuc;
}

// A member of a reply as text: a number as its digits, null or missing as empty.
QString OnlineMetin(const QJsonValue &V) {
  if (V.isString())
    return V.toString();
  if (V.isDouble())
    return QString::number(V.toDouble(), 'g', 15);
  if (V.isBool())
    return V.toBool() ? QStringLiteral("true") : QStringLiteral("false");
  return QString();
}

// The member "data" of a reply, which must be an object holding an array there.
QJsonArray OnlineVeri(const QString &AReply) {
  QJsonParseError Hata;
  const QJsonDocument D = QJsonDocument::fromJson(AReply.trimmed().toUtf8(), &Hata);
  if (Hata.error != QJsonParseError::NoError || !D.isObject())
    throw Exception(QStringLiteral("Online otel servisinin cevabı okunamadı: %1").arg(AReply.left(200)));
  const QJsonValue V = D.object().value(QStringLiteral("data"));
  if (!V.isArray())
    throw Exception(QStringLiteral("Online otel servisinin cevabında \"data\" listesi yok: %1").arg(AReply.left(200)));
  return V.toArray();
}

qint64 OnlineGun(double ATarih) { return static_cast<qint64>(std::floor(ATarih)); }

// Runs the statements in one transaction of the hotel database; false (rolled back, the
// error's message in AHata) when one fails.
bool OnlineToplu(TDkZenvaraGenelCmp *G, TD_Genel *DM, const std::vector<std::function<void(TDkAdQuery &)>> &AIsler,
                 QString &AHata) {
  TDkAdQuery Q(nullptr);
  Q.SetConnection(DM->Ana_DB);
  Q.SetTransaction(DM->Ana_TR);
  try {
    G->TrsStart(DM->Ana_DB);
    for (const auto &Is : AIsler) {
      Q.Close();
      Is(Q);
      Q.ExecSQL();
    }
    G->TrsCommit(DM->Ana_DB);
    return true;
  } catch (const std::exception &E) {
    AHata = QString::fromUtf8(E.what());
    try {
      G->TrsRollBack(DM->Ana_DB);
    } catch (const std::exception &) {
    }
    return false;
  }
}

// One query on the hotel database for a read, outside the shared datasets.
std::unique_ptr<TDkAdQuery> OnlineSorgu(TD_Genel *DM, const QString &ASql) {
  auto Q = std::make_unique<TDkAdQuery>(nullptr);
  Q->SetConnection(DM->Ana_DB);
  Q->SQL()->SetText(ASql);
  return Q;
}

// The busy flag for the length of one channel action.
struct TOnlineMesgul {
  TOnlineMesgul() { gOnlineIslemMesgul = true; }
  ~TOnlineMesgul() { gOnlineIslemMesgul = false; }
};

} // namespace

const QString TD_Genel::OnlineRezervasyonYolu = QStringLiteral("/api/reservation/get_reservations");
const QString TD_Genel::OnlineRezervasyonDurumYolu = QStringLiteral("/api/reservation/update_reservationstate");
const QString TD_Genel::OnlineOdaTipYolu = QStringLiteral("/api/roomtype/get_roomtypes");
const QString TD_Genel::OnlineMusaitlikYolu = QStringLiteral("/api/roomtype/roomtype_availabilities");

bool TD_Genel::GetOnlineRzvDurumu() {
  // The channel is set up when its trigger exists; a query that fails (another kind of
  // database, no connection) counts as no channel.
  try {
    if (!Ana_DB || !Ana_DB->Connected())
      return false;
    TDkAdQuery Q(nullptr);
    Q.SetConnection(Ana_DB);
    Q.SetTransaction(Ana_TR);
    Q.SQL()->SetText(QStringLiteral("SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = :P1"));
    Q.ParamByName(QStringLiteral("P1"))->SetAsString(QStringLiteral("OTEL_REZERVASYON_ONLRZV"));
    Q.Open();
    const bool Var = Q.Fields().Fields(0)->AsInteger() > 0;
    Q.Close();
    return Var;
  } catch (const Exception &) {
    return false;
  }
}

QString TD_Genel::OnlineAdres() {
  try {
    TMemIniFile Ini(ProgramFolder() + QStringLiteral("Settings/Kurulum.ini"));
    QString A = Ini.ReadString(QStringLiteral("OnlineOtel"), QStringLiteral("Adres"), QString()).trimmed();
    while (A.endsWith(QLatin1Char('/')))
      A.chop(1);
    return A;
  } catch (const Exception &) {
    return QString();
  }
}

QString TD_Genel::OnlineToken() {
  auto Q = OnlineSorgu(this, QStringLiteral("SELECT OTELONLINE_TOKENID FROM AYAR"));
  Q->Open();
  const QString T = Q->IsEmpty() ? QString() : Q->Fields().Fields(0)->AsString();
  Q->Close();
  return T;
}

void TD_Genel::OnlineGenelBilgileriKontrolEt(TObject *Sender) {
  TDkZenvaraGenelCmp *G = Genel();
  // 1. Only the administrator, and only where the channel is set up.
  if (!G->Yetkili || !GetOnlineRzvDurumu())
    Abort();
  // 2. The token: the timers write why into the channel's log, everything else tells the user.
  if (!OnlineToken().trimmed().isEmpty())
    return;
  const bool Zamanlayici = AnaF && Sender &&
                           (Sender == AnaF->TimerOnlineOtelRzv_KontrolEt || Sender == AnaF->TimerOtelPrg_Musaitlik);
  if (Zamanlayici) {
    OnlineLog(1, QStringLiteral("OnlineGenelBilgileriKontrolEt"),
              QStringLiteral("\"Online Otel Token ID\" giriniz! \"Genel Ayarlar - Online Rez. Ayarları - Online Otel "
                             "Token ID\" belirtiniz."));
    Abort();
  }
  G->MesajBilgiExitB(true, G->_(QStringLiteral("\"Online Otel Token ID\" giriniz!")) + QStringLiteral("\r\n") +
                               G->_(QStringLiteral("\"Genel Ayarlar - Online Rez. Ayarları - Online Otel Token ID\" "
                                                   "belirtiniz.")));
  Abort();
}

namespace {

Net::THttpRequest OnlineIstek(TD_Genel *DM, const QByteArray &AMetot, const QString &AURL, const QStringList &AParams) {
  Net::THttpRequest R;
  R.Method = AMetot;
  R.Url = TD_Genel::OnlineAdres() + AURL + QLatin1Char('?') + AParams.join(QLatin1Char('&'));
  R.Headers << qMakePair(QByteArray("Token"), DM->OnlineToken().toUtf8());
  R.ContentType = "application/json";
  R.Headers << qMakePair(QByteArray("Content-Type"), QByteArray("application/json"));
  // 10 s to connect, a minute in all.
  R.ConnectTimeoutMs = 10000;
  R.TimeoutMs = 60000;
  return R;
}

void OnlineCrLfSil(QString &A) { A.remove(QStringLiteral("\r\n")); }

} // namespace

void TD_Genel::GetDataToServer(const QString &URL, const QStringList &Params, QString &Reply) {
  try {
    if (OnlineAdres().isEmpty())
      throw Exception(QStringLiteral("Online otel servisinin adresi tanımlı değil (Settings/Kurulum.ini [OnlineOtel] "
                                     "Adres)."));
    Net::THttpRequest Istek = OnlineIstek(this, "GET", URL, Params);
    // A reply past the bound of every peer's answer is refused unread.
    Istek.MaxBodySize = Net::CPeerAnswerMaxSize;
    const Net::THttpResult R = OnlineIstekGonder(Istek);
    if (!R.Ok)
      throw Exception(R.Error);
    Reply = Net::DecodeBody(R);
    OnlineCrLfSil(Reply);
  } catch (const std::exception &E) {
    Reply = QString::fromUtf8(E.what());
    OnlineLog(1, QStringLiteral("GetDataToServer"), Reply);
  }
}

void TD_Genel::PostDataToServer(const QString &URL, const QStringList &Params, QString &Reply,
                                const QStringList &Body) {
  QString Metin = Body.join(QStringLiteral("\r\n")).trimmed();
  OnlineCrLfSil(Metin);
  Reply.clear();
  if (Metin.isEmpty() || Metin == QStringLiteral("{\"rooms\":["))
    return;
  try {
    if (OnlineAdres().isEmpty())
      throw Exception(QStringLiteral("Online otel servisinin adresi tanımlı değil (Settings/Kurulum.ini [OnlineOtel] "
                                     "Adres)."));
    Net::THttpRequest R = OnlineIstek(this, "POST", URL, Params);
    R.Body = Metin.toUtf8();
    const Net::THttpResult A = OnlineIstekGonder(R);
    if (!A.Ok)
      throw Exception(A.Error);
    Reply = Net::DecodeBody(A);
    // Accepted only with success true and exactly this message.
    const QJsonDocument D = QJsonDocument::fromJson(Reply.trimmed().toUtf8());
    if (D.isObject() && D.object().value(QStringLiteral("success")).toBool(false) &&
        D.object().value(QStringLiteral("message")).isString() &&
        D.object().value(QStringLiteral("message")).toString() == QStringLiteral("İşlem Başarılı"))
      Reply = QStringLiteral("ok");
  } catch (const std::exception &E) {
    Reply = QString::fromUtf8(E.what());
    OnlineLog(1, QStringLiteral("PostDataToServer"), Reply);
  }
}

TDateTime TD_Genel::OnlineTarih(const QString &ATarih) {
  // "yyyy-mm-dd", anything after the tenth character ignored.
  bool Y = false, M = false, D = false;
  const int Yil = ATarih.mid(0, 4).toInt(&Y), Ay = ATarih.mid(5, 2).toInt(&M), Gun = ATarih.mid(8, 2).toInt(&D);
  TDateTime T = 0;
  if (!Y || !M || !D || !TryEncodeDate(Yil, Ay, Gun, T))
    ConvertError(TConvertKind::Date, ATarih);
  return T;
}

QString TD_Genel::OnlineTarihMetni(TDateTime ATarih) { return FormatDateTime(QStringLiteral("yyyy-mm-dd"), ATarih); }

// ---------------------------------------------------------------------------------------
// Reservation import

void TD_Genel::OnlineRezervasyonlariAl() {
  TOnlineMesgul Mesgul;
  QString Reply;
  GetDataToServer(OnlineRezervasyonYolu, {}, Reply);
  RezervasyonKayitKontrol(Reply);
}

namespace {

// The highest price of a night, the longest stay and the years of the stays the channel
// takes.
constexpr double COnlineEnYuksekFiyat = 10000000;
constexpr int COnlineEnUzunKonaklama = 365;
constexpr int COnlineIlkYil = 2000, COnlineSonYil = 2100;

// A code of the channel that names something: blank and the text "null" name nothing.
bool OnlineKodVar(const QString &AKod) {
  const QString K = AKod.trimmed();
  return !K.isEmpty() && K != QStringLiteral("null");
}
// The savepoint of one reservation's rows in the import's transaction.
const QString COnlineKayitNoktasi = QStringLiteral("ONLINE_REZ");

// A member of a reply as it came, for a log line.
QString OnlineHam(const QJsonValue &V) {
  if (V.isUndefined())
    return QStringLiteral("(yok)");
  const QString T = QString::fromUtf8(QJsonDocument(QJsonArray{V}).toJson(QJsonDocument::Compact));
  return T.mid(1, T.size() - 2).left(100);
}

// The price of one night: a number (or the text of one), not negative and at most
// COnlineEnYuksekFiyat; else false with the reason.
bool OnlineFiyat(const QJsonValue &V, double &AFiyat, QString &ANeden) {
  bool Ok = V.isDouble();
  double D = V.toDouble();
  if (!Ok && V.isString())
    D = V.toString().trimmed().toDouble(&Ok);
  if (!Ok || !std::isfinite(D))
    ANeden = QStringLiteral("Gecelik fiyat sayı değil: %1").arg(OnlineHam(V));
  else if (D < 0)
    ANeden = QStringLiteral("Gecelik fiyat eksi olamaz: %1").arg(OnlineHam(V));
  else if (D > COnlineEnYuksekFiyat)
    ANeden = QStringLiteral("Gecelik fiyat 10.000.000'dan büyük olamaz: %1").arg(OnlineHam(V));
  else
    AFiyat = D;
  return ANeden.isEmpty();
}

// The lines of one channel action, written to the channel's log together (the log file is
// read and written once, not once a line); what is left is written when it goes.
class TOnlineLogTamponu {
public:
  explicit TOnlineLogTamponu(QString AMetot) : FMetot(std::move(AMetot)) {}
  ~TOnlineLogTamponu() {
    try {
      Yaz();
    } catch (const std::exception &) {
      // The action's own end counts; a log that cannot be written loses its lines.
    }
  }
  TOnlineLogTamponu(const TOnlineLogTamponu &) = delete;
  TOnlineLogTamponu &operator=(const TOnlineLogTamponu &) = delete;
  void Bilgi(const QString &AMetin) { FSatirlar.append({0, OnlineSinif, FMetot, AMetin}); }
  void Hata(const QString &AMetin) { FSatirlar.append({1, OnlineSinif, FMetot, AMetin}); }
  void Yaz() {
    const QList<Genel::TOnlineRezLogSatiri> S = std::exchange(FSatirlar, {});
    Genel::OnlineRezLogYaz(S);
  }

private:
  QString FMetot;
  QList<Genel::TOnlineRezLogSatiri> FSatirlar;
};

// The progress of a long import on the program's wait form: its gauge, shown once the work
// takes longer than a moment (the form itself too when nothing showed it). Meanwhile the
// events go on a few times a second without user input, so that the window draws and the
// gauge moves.
class TOnlineIlerleme {
public:
  TOnlineIlerleme(TDkZenvaraGenelCmp *G, int AToplam)
      : FG(G), FForm(dynamic_cast<TK_FiltreFormF *>(G->K_FiltreForm)), FToplam(std::max(1, AToplam)) {
    FSaat.start();
  }
  ~TOnlineIlerleme() {
    if (!FGauge || !FForm)
      return;
    FForm->GaugeVisibility(false, 0, QString());
    if (FGosterdi)
      FG->FFormFiltreBitir(AnaF, nullptr);
  }
  TOnlineIlerleme(const TOnlineIlerleme &) = delete;
  TOnlineIlerleme &operator=(const TOnlineIlerleme &) = delete;
  // AYapilan of the whole done.
  void Git(int AYapilan) {
    if (FSaat.elapsed() - FSon < CAralik)
      return;
    FSon = FSaat.elapsed();
    if (FForm && !FGauge) {
      if (!FForm->isVisible()) {
        FG->FFormFiltreBasla(AnaF, nullptr,
                             FG->_(QStringLiteral("Rezervasyonlar Kontrol Ediliyor.")) + QStringLiteral("\r\n") +
                                 FG->_(QStringLiteral("Lütfen Bekleyiniz...")));
        FGosterdi = true;
      }
      FForm->GaugeVisibility(true, FToplam, QString());
      FGauge = true;
    }
    if (FForm)
      FForm->sGauge1()->setValue(std::min(AYapilan, FToplam));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }

private:
  static constexpr qint64 CAralik = 50;
  TDkZenvaraGenelCmp *FG;
  TK_FiltreFormF *FForm;
  int FToplam;
  QElapsedTimer FSaat;
  qint64 FSon = 0;
  bool FGauge = false;
  bool FGosterdi = false;
};

} // namespace

void TD_Genel::RezervasyonKayitKontrol(const QString &AStr) {
  TDkZenvaraGenelCmp *G = Genel();
  const QString Metot = QStringLiteral("RezervasyonKayitKontrol");
  TOnlineLogTamponu Log(Metot);
  // 1. The arrival and departure times of every imported row.
  TDateTime GelisSaat = 0, CikisSaat = 0;
  {
    auto Q = OnlineSorgu(this, QStringLiteral("SELECT GELISSAATI, CIKISSAATI FROM AYAR"));
    Q->Open();
    if (!Q->IsEmpty()) {
      GelisSaat = std::fmod(Q->Fields().Fields(0)->AsDateTime(), 1.0);
      CikisSaat = std::fmod(Q->Fields().Fields(1)->AsDateTime(), 1.0);
    }
    Q->Close();
  }
  // 2. The reservations.
  const QJsonArray Veri = OnlineVeri(AStr);
  // 3. Nothing new: no state update either.
  if (Veri.isEmpty()) {
    Log.Bilgi(QStringLiteral("Yeni rezervasyon kaydı bulunmamaktadır."));
    return;
  }
  // 4. The reply kept, written whole.
  {
    const QString Klasor = G->ProgramDizini() + QStringLiteral("OnlineOtelRezervasyon/");
    QDir().mkpath(Klasor);
    QString Damga = DateTimeToStr(Now());
    Damga.remove(QLatin1Char(' ')).remove(QLatin1Char('.')).remove(QLatin1Char(':'));
    QSaveFile F(Klasor + QStringLiteral("Rez-") + Damga + QStringLiteral(".txt"));
    if (F.open(QIODevice::WriteOnly)) {
      F.write(AStr.toUtf8());
      F.commit();
    }
  }
  const int N = int(Veri.size());
  TOnlineIlerleme Ilerleme(G, 2 * N);
  // The import works on a connection of its own: its one transaction is written whole or
  // not at all, whatever the events let through meanwhile do on the program's connection.
  TDkAdConnection Baglanti;
  Baglanti.SetDriverName(Ana_DB->DriverName());
  Baglanti.Params()->Assign(Ana_DB->Params());
  Baglanti.LoginPrompt = false;
  Baglanti.Open();
  // The lengths of the columns the texts go to.
  int YaptiranBoyu = 50, TelBoyu = 20, KodBoyu = 50, OzelKodBoyu = 50;
  {
    TDkAdQuery Q(nullptr);
    Q.SetConnection(&Baglanti);
    Q.SQL()->SetText(QStringLiteral("SELECT REZERVASYONYAPTIRAN, REZERVASYONTEL, OZELKOD1, OZELKOD2 FROM REZERVASYON "
                                    "WHERE 1=0"));
    Q.Open();
    for (auto [Alan, Boy] : {std::pair{"REZERVASYONYAPTIRAN", &YaptiranBoyu}, std::pair{"REZERVASYONTEL", &TelBoyu},
                             std::pair{"OZELKOD1", &KodBoyu}, std::pair{"OZELKOD2", &OzelKodBoyu}})
      if (TField *F = Q.FindField(QString::fromLatin1(Alan)); F && F->Size > 0)
        *Boy = F->Size;
    Q.Close();
  }
  // 5. Each booked room becomes one row (OZELKOD1 the reservation's code, OZELKOD2 the
  // room's): a new one is inserted, a known one updated. Each reservation is checked on its
  // own before it is taken: a refused one is logged once with its reason (not again at the
  // next runs) and writes nothing. The same reservation, or the same room, twice in one
  // reply is one reservation, one row: the later data stand.
  struct TOda {
    bool Yeni;
    qint64 Kod;
    QString OzelKod, OdaTipi, Yaptiran, Tel, Not1, Not2;
    TDateTime Gelis, Gidis;
    int Durum;
    double Gunluk, Toplam;
    // No price came (a cancellation): an update keeps the stored ones.
    bool FiyatYok = false;
  };
  struct TRez {
    // The channel's code, and the code as the column holds it.
    QString Kod, KodDb;
    std::vector<TOda> Odalar;
    // A room of it was not taken (no code, an unknown type): it is not acknowledged.
    bool Durdu = false;
    // Why it is refused as a whole (nothing of it is written).
    QString Red;
    bool Yazildi = false;
    // The keys of its stored rooms without a code of their own, in order (read once).
    std::optional<QList<qint64>> Kodsuzlar;
  };
  std::vector<TRez> Rezler;
  QHash<QString, size_t> RezSirasi;
  const QString KullaniciAdi = G->LoginUserName;
  auto Reddet = [this, &Log](const QString &AKod, const QString &ANeden) {
    const QString Anahtar = AKod + QLatin1Char('\n') + ANeden;
    if (FOnlineReddedilenler.contains(Anahtar))
      return;
    FOnlineReddedilenler.insert(Anahtar);
    Log.Hata(QStringLiteral("\"%1\" nolu rezervasyon Otel programına alınmadı: %2").arg(AKod, ANeden));
  };
  QHash<QString, QString> Tipler;
  TDkAdQuery TipQ(nullptr);
  TipQ.SetConnection(&Baglanti);
  TipQ.SQL()->SetText(QStringLiteral("SELECT TANIMI FROM ODA_TIP WHERE ONLINE_ODAKODU = :KOD"));
  auto TipAdi = [&Tipler, &TipQ](const QString &AKod) {
    if (AKod.trimmed().isEmpty())
      return QString();
    const auto It = Tipler.constFind(AKod);
    if (It != Tipler.cend())
      return It.value();
    TipQ.Close();
    TipQ.ParamByName(QStringLiteral("KOD"))->SetAsString(AKod);
    TipQ.Open();
    const QString T = TipQ.IsEmpty() ? QString() : TipQ.Fields().Fields(0)->AsString();
    TipQ.Close();
    Tipler.insert(AKod, T);
    return T;
  };
  TDkAdQuery SayiQ(nullptr);
  SayiQ.SetConnection(&Baglanti);
  SayiQ.SQL()->SetText(QStringLiteral("SELECT COUNT(*) FROM REZERVASYON WHERE OZELKOD1 = :K1 AND OZELKOD2 = :K2"));
  auto Sayi = [&SayiQ](const QString &AKod, const QString &AOzel) {
    try {
      SayiQ.Close();
      SayiQ.ParamByName(QStringLiteral("K1"))->SetAsString(AKod);
      SayiQ.ParamByName(QStringLiteral("K2"))->SetAsString(AOzel);
      SayiQ.Open();
      const int Adet = SayiQ.Fields().Fields(0)->AsInteger();
      SayiQ.Close();
      return Adet;
    } catch (const Exception &) {
      return 0;
    }
  };
  TDkAdQuery KodsuzQ(nullptr);
  KodsuzQ.SetConnection(&Baglanti);
  KodsuzQ.SQL()->SetText(QStringLiteral("SELECT BLRZKODU FROM REZERVASYON WHERE OZELKOD1 = :K1 AND "
                                        "COALESCE(TRIM(OZELKOD2), '') IN ('', 'null') ORDER BY BLRZKODU"));
  auto Kodsuzlar = [&KodsuzQ](const QString &AKod) {
    QList<qint64> L;
    KodsuzQ.Close();
    KodsuzQ.ParamByName(QStringLiteral("K1"))->SetAsString(AKod);
    KodsuzQ.Open();
    for (; !KodsuzQ.Eof(); KodsuzQ.Next())
      L << KodsuzQ.Fields().Fields(0)->AsLargeInt();
    KodsuzQ.Close();
    return L;
  };
  // A text of the reply as the column it goes to holds it.
  auto Sutun = [&Baglanti](const char *ASutun, const QString &AMetin) {
    return Baglanti.ColumnText(QStringLiteral("REZERVASYON"), QString::fromLatin1(ASutun), AMetin);
  };
  for (int Sira = 0; Sira < N; ++Sira) {
    Ilerleme.Git(Sira);
    const QJsonValue RV = Veri.at(Sira);
    if (!RV.isObject()) {
      Reddet(QString(), QStringLiteral("Okunamayan rezervasyon: %1").arg(OnlineHam(RV)));
      continue;
    }
    const QJsonObject R = RV.toObject();
    // 5.1 The code: blank or "null" counts as none.
    const QString Kod = OnlineMetin(R.value(QStringLiteral("rese_code")));
    const bool KodYok = !OnlineKodVar(Kod);
    const QString KodDb = Sutun("OZELKOD1", Kod);
    const QString DurumMetni = OnlineMetin(R.value(QStringLiteral("rese_state"))).trimmed();
    const int Durum = DurumMetni == QStringLiteral("Reserved") ? 2 : DurumMetni == QStringLiteral("Canceled") ? 3 : -1;
    const QJsonArray Rooms = R.value(QStringLiteral("rooms")).toArray();
    // A state the program does not know: the reservation waits, untouched and not
    // acknowledged.
    if (!KodYok && Durum < 0) {
      Reddet(Kod, QStringLiteral("Durumu (\"%1\") tanınmıyor.").arg(DurumMetni));
      continue;
    }
    // The reservation's own data: its dates, its stay, its code.
    QString Red;
    TDateTime Gelis = 0, Gidis = 0;
    if (!KodYok) {
      try {
        Gelis = OnlineTarih(OnlineMetin(R.value(QStringLiteral("rese_startdate"))));
        Gidis = OnlineTarih(OnlineMetin(R.value(QStringLiteral("rese_enddate"))));
        const qint64 Gece = OnlineGun(Gidis) - OnlineGun(Gelis);
        if (Gelis < EncodeDate(COnlineIlkYil, 1, 1) || Gidis >= EncodeDate(COnlineSonYil + 1, 1, 1))
          Red = QStringLiteral("Konaklama tarihleri %1 ile %2 yılları arasında olmalı: %3 - %4.")
                    .arg(COnlineIlkYil)
                    .arg(COnlineSonYil)
                    .arg(OnlineTarihMetni(Gelis), OnlineTarihMetni(Gidis));
        else if (Gece < 0)
          Red = QStringLiteral("Çıkış tarihi giriş tarihinden önce.");
        else if (Gece > COnlineEnUzunKonaklama)
          Red = QStringLiteral("Konaklama %1 geceden uzun olamaz (%2 gece).").arg(COnlineEnUzunKonaklama).arg(Gece);
      } catch (const EConvertError &E) {
        Red = QStringLiteral("Tarih okunamadı: ") + E.Message;
      }
      if (Red.isEmpty() && KodDb.size() > KodBoyu)
        Red = QStringLiteral("Rezervasyon numarası %1 karakterden uzun.").arg(KodBoyu);
      // A reservation without rooms books nothing: it is refused, not acknowledged.
      if (Red.isEmpty() && Rooms.isEmpty())
        Red = QStringLiteral("Rezervasyonda oda bilgisi yok.");
    } else if (Rooms.isEmpty()) {
      Log.Hata(QStringLiteral("Online Otel Rezervasyon tarafından gelen rezervasyonda rezervasyon numarası "
                              "bulunmamaktadır. (Rez No : %1)")
                   .arg(Kod));
    }
    // 5.2-5.3 A room without a code or of an unknown type stops this reservation's later
    // rooms; the checks and their log lines still run for them. Such a reservation is not
    // acknowledged, so that the service sends it again once its types are known.
    bool Durdu = false;
    std::vector<TOda> Yeniler;
    int OdaSirasi = 0;
    for (const QJsonValue &OV : Rooms) {
      ++OdaSirasi;
      const QJsonObject O = OV.toObject();
      const QString TipKodu = OnlineMetin(O.value(QStringLiteral("roomtype_code")));
      const QString Tip = TipAdi(TipKodu);
      if (KodYok) {
        Log.Hata(QStringLiteral("Online Otel Rezervasyon tarafından gelen rezervasyonda rezervasyon numarası "
                                "bulunmamaktadır. (Rez No : %1)")
                     .arg(Kod));
        Durdu = true;
        continue;
      }
      if (Tip.isEmpty()) {
        Log.Hata(QStringLiteral("Online Otel Rezervasyon tarafından gelen Oda Tipleri Otel programında mevcut "
                                "değildir. Lütfen Oda Tiplerini kontrol ediniz. (Rez No : %1)")
                     .arg(Kod));
        Durdu = true;
        continue;
      }
      if (Durdu || !Red.isEmpty())
        continue;
      TOda Oda;
      // A room without a code of its own is stored with none: each such room is a row.
      const QString OzelKod = OnlineMetin(O.value(QStringLiteral("special_code")));
      Oda.OzelKod = OnlineKodVar(OzelKod) ? Sutun("OZELKOD2", OzelKod) : QString();
      if (Oda.OzelKod.size() > OzelKodBoyu) {
        Red = QStringLiteral("\"%1\" oda kodu %2 karakterden uzun.").arg(Oda.OzelKod.left(OzelKodBoyu)).arg(OzelKodBoyu);
        continue;
      }
      Oda.OdaTipi = Tip;
      Oda.Durum = Durum;
      Oda.Gelis = Gelis;
      Oda.Gidis = Gidis;
      // 5.5 The first night's price and the sum of all nights at that price; every night's
      // price must be one.
      const QJsonArray Fiyatlar = O.value(QStringLiteral("prices")).toArray();
      // A booked room without a price would be stored as free of charge; a cancelled one
      // needs none (a stored row keeps its prices).
      Oda.FiyatYok = Fiyatlar.isEmpty();
      if (Oda.FiyatYok && Durum != 3) {
        Red = QStringLiteral("%1. odanın (\"%2\") fiyatı yok.").arg(OdaSirasi).arg(Oda.OzelKod);
        continue;
      }
      Oda.Gunluk = 0;
      for (int F = 0; F < Fiyatlar.size() && Red.isEmpty(); ++F) {
        double Fiyat = 0;
        if (OnlineFiyat(Fiyatlar.at(F).toObject().value(QStringLiteral("amount")), Fiyat, Red) && F == 0)
          Oda.Gunluk = Fiyat;
      }
      if (!Red.isEmpty())
        continue;
      Oda.Toplam = Oda.Gunluk * Fiyatlar.size();
      // A name or a phone longer than its column is cut to it, as the note is cut to its two.
      // Letters the columns' character set lacks are written as it holds them (a Cyrillic
      // name in Latin letters, else "?"); the reply as it came is kept in its file.
      Oda.Yaptiran =
          Sutun("REZERVASYONYAPTIRAN", OnlineMetin(R.value(QStringLiteral("customer_fullname"))).trimmed()).left(YaptiranBoyu);
      Oda.Tel = Sutun("REZERVASYONTEL", OnlineMetin(R.value(QStringLiteral("customer_phone"))).trimmed()).left(TelBoyu);
      const QString Not = Sutun("NOT1", OnlineMetin(R.value(QStringLiteral("rese_note"))).trimmed());
      Oda.Not1 = Not.mid(0, 145);
      Oda.Not2 = Not.mid(145, 145);
      Oda.Yeni = true;
      Oda.Kod = 0;
      Yeniler.push_back(Oda);
    }
    if (KodYok)
      continue;
    // The reservation's entry: the first of its code, or the one before of the same code.
    auto It = RezSirasi.constFind(Kod);
    if (It == RezSirasi.cend()) {
      It = RezSirasi.insert(Kod, Rezler.size());
      Rezler.push_back(TRez{Kod, KodDb, {}, false, QString(), false, std::nullopt});
    }
    TRez &Rez = Rezler[It.value()];
    Rez.Durdu = Rez.Durdu || Durdu;
    if (!Red.isEmpty()) {
      Rez.Red = Red;
      Rez.Odalar.clear();
      Reddet(Kod, Red);
      continue;
    }
    if (!Rez.Red.isEmpty())
      continue;
    // 5.6-5.8 Known rows are updated, new ones inserted; a room met before in this reply
    // takes the later data into its row. A room with a code is known by it; the rooms
    // without one are taken in their order: the n-th of them is the n-th such room met
    // before in this reply, else the n-th such row stored.
    int Kodsuz = 0;
    for (TOda &Oda : Yeniler) {
      auto Onceki = Rez.Odalar.end();
      if (!Oda.OzelKod.isEmpty()) {
        Onceki = std::find_if(Rez.Odalar.begin(), Rez.Odalar.end(),
                              [&Oda](const TOda &AOda) { return AOda.OzelKod == Oda.OzelKod; });
      } else {
        int Kalan = Kodsuz++;
        Onceki = std::find_if(Rez.Odalar.begin(), Rez.Odalar.end(),
                              [&Kalan](const TOda &AOda) { return AOda.OzelKod.isEmpty() && Kalan-- == 0; });
      }
      if (Onceki != Rez.Odalar.end()) {
        Oda.Yeni = Onceki->Yeni;
        Oda.Kod = Onceki->Kod;
        *Onceki = Oda;
      } else if (!Oda.OzelKod.isEmpty()) {
        Oda.Yeni = Sayi(Rez.KodDb, Oda.OzelKod) == 0;
        Rez.Odalar.push_back(Oda);
      } else {
        if (!Rez.Kodsuzlar)
          Rez.Kodsuzlar = Kodsuzlar(Rez.KodDb);
        const auto Sirasi = std::count_if(Rez.Odalar.begin(), Rez.Odalar.end(),
                                          [](const TOda &AOda) { return AOda.OzelKod.isEmpty(); });
        Oda.Yeni = Sirasi >= Rez.Kodsuzlar->size();
        Oda.Kod = Oda.Yeni ? 0 : Rez.Kodsuzlar->at(Sirasi);
        Rez.Odalar.push_back(Oda);
      }
      Log.Bilgi((Oda.Yeni ? QStringLiteral("\"%1 - %2\" nolu rezervasyon Otel programına kayıt edilmek üzere listeye "
                                           "alındı.")
                          : QStringLiteral("\"%1 - %2\" nolu rezervasyon Otel programında güncellenmek üzere listeye "
                                           "alındı."))
                    .arg(Kod, Oda.OzelKod));
    }
  }
  Log.Yaz();
  // The keys of the new rows, taken from the generator as one block.
  int YeniAdet = 0;
  for (const TRez &Rez : Rezler)
    YeniAdet += int(std::count_if(Rez.Odalar.begin(), Rez.Odalar.end(), [](const TOda &O) { return O.Yeni; }));
  if (YeniAdet > 0) {
    const qint64 Son = G->NewKodu(&Baglanti, QStringLiteral("REZERVASYON_GEN"), YeniAdet);
    if (Son < YeniAdet)
      throw Exception(QStringLiteral("REZERVASYON_GEN sayacından yeni rezervasyon numarası alınamadı."));
    qint64 Kod = Son - YeniAdet;
    for (TRez &Rez : Rezler)
      for (TOda &O : Rez.Odalar)
        if (O.Yeni)
          O.Kod = ++Kod;
  }
  // 6.-7. The inserts and the updates in one transaction, every value a parameter; each
  // reservation's rows under a savepoint, so that one the database refuses (its message
  // logged) takes only its own rows back.
  TDkAdQuery Ekle(nullptr), Guncelle(nullptr), KoduylaGuncelle(nullptr);
  Ekle.SetConnection(&Baglanti);
  Guncelle.SetConnection(&Baglanti);
  KoduylaGuncelle.SetConnection(&Baglanti);
  Ekle.SQL()->SetText(QStringLiteral(
      "INSERT INTO REZERVASYON (BLRZKODU, GELIS_TARIHI, GIDIS_TARIHI, GELIS_SAAT, GIDIS_SAAT, REZERVE, "
      "GUNLUKUCRET, UCRET, REZERVASYONYAPTIRAN, REZERVASYONTEL, NOT1, NOT2, OZELKOD1, OZELKOD2, ODATIPI, "
      "KAYDEDEN) VALUES (:BLRZKODU, :GELIS_TARIHI, :GIDIS_TARIHI, :GELIS_SAAT, :GIDIS_SAAT, :REZERVE, "
      ":GUNLUKUCRET, :UCRET, :REZERVASYONYAPTIRAN, :REZERVASYONTEL, :NOT1, :NOT2, :OZELKOD1, :OZELKOD2, "
      ":ODATIPI, :KULLANICI)"));
  const QString Degistir = QStringLiteral(
      "UPDATE REZERVASYON SET GELIS_TARIHI = :GELIS_TARIHI, GIDIS_TARIHI = :GIDIS_TARIHI, GELIS_SAAT = "
      ":GELIS_SAAT, GIDIS_SAAT = :GIDIS_SAAT, REZERVE = :REZERVE, GUNLUKUCRET = COALESCE(:GUNLUKUCRET, GUNLUKUCRET), "
      "UCRET = COALESCE(:UCRET, UCRET), REZERVASYONYAPTIRAN = :REZERVASYONYAPTIRAN, REZERVASYONTEL = :REZERVASYONTEL, "
      "NOT1 = :NOT1, NOT2 = :NOT2, DEGISTIREN = :KULLANICI, DEGISTIRME_TARIHI = :DEGISTIRME_TARIHI ");
  Guncelle.SQL()->SetText(Degistir + QStringLiteral("WHERE OZELKOD1 = :OZELKOD1 AND OZELKOD2 = :OZELKOD2"));
  // A stored room without a code of its own, by its key.
  KoduylaGuncelle.SQL()->SetText(Degistir + QStringLiteral("WHERE BLRZKODU = :BLRZKODU"));
  auto Yaz = [&](const QString &AKod, const TOda &O) {
    TDkAdQuery &Q = O.Yeni ? Ekle : O.Kod > 0 ? KoduylaGuncelle : Guncelle;
    Q.ParamByName(QStringLiteral("GELIS_TARIHI"))->SetAsDate(O.Gelis);
    Q.ParamByName(QStringLiteral("GIDIS_TARIHI"))->SetAsDate(O.Gidis);
    Q.ParamByName(QStringLiteral("GELIS_SAAT"))->SetAsTime(GelisSaat);
    Q.ParamByName(QStringLiteral("GIDIS_SAAT"))->SetAsTime(CikisSaat);
    Q.ParamByName(QStringLiteral("REZERVE"))->SetAsInteger(O.Durum);
    for (auto [Ad, Deger] : {std::pair{"GUNLUKUCRET", O.Gunluk}, std::pair{"UCRET", O.Toplam}}) {
      TParam *P = Q.ParamByName(QString::fromLatin1(Ad));
      if (O.FiyatYok && !O.Yeni)
        P->Clear();
      else
        P->SetAsFloat(Deger);
    }
    Q.ParamByName(QStringLiteral("REZERVASYONYAPTIRAN"))->SetAsString(O.Yaptiran);
    Q.ParamByName(QStringLiteral("REZERVASYONTEL"))->SetAsString(O.Tel);
    Q.ParamByName(QStringLiteral("NOT1"))->SetAsString(O.Not1);
    Q.ParamByName(QStringLiteral("NOT2"))->SetAsString(O.Not2);
    if (&Q != &KoduylaGuncelle) {
      Q.ParamByName(QStringLiteral("OZELKOD1"))->SetAsString(AKod);
      Q.ParamByName(QStringLiteral("OZELKOD2"))->SetAsString(O.OzelKod);
    }
    Q.ParamByName(QStringLiteral("KULLANICI"))->SetAsString(KullaniciAdi);
    if (O.Kod > 0)
      Q.ParamByName(QStringLiteral("BLRZKODU"))->SetAsLargeInt(O.Kod);
    if (O.Yeni)
      Q.ParamByName(QStringLiteral("ODATIPI"))->SetAsString(O.OdaTipi);
    else
      Q.ParamByName(QStringLiteral("DEGISTIRME_TARIHI"))->SetAsDateTime(Now());
    Q.ExecSQL();
  };
  int Eklenen = 0, Guncellenen = 0;
  try {
    // The reads above run in the connection's transaction already.
    if (!Baglanti.InTransaction())
      Baglanti.StartTransaction();
    for (size_t I = 0; I < Rezler.size(); ++I) {
      Ilerleme.Git(N + int(qint64(I) * N / qint64(Rezler.size())));
      TRez &Rez = Rezler[I];
      if (!Rez.Red.isEmpty() || Rez.Odalar.empty())
        continue;
      Baglanti.ExecSQL(QStringLiteral("SAVEPOINT ") + COnlineKayitNoktasi);
      try {
        for (const TOda &O : Rez.Odalar)
          Yaz(Rez.KodDb, O);
      } catch (const std::exception &E) {
        // Only this reservation's rows go back; the transaction goes on.
        Baglanti.ExecSQL(QStringLiteral("ROLLBACK TO SAVEPOINT ") + COnlineKayitNoktasi);
        Baglanti.ExecSQL(QStringLiteral("RELEASE SAVEPOINT ") + COnlineKayitNoktasi + QStringLiteral(" ONLY"));
        Rez.Red = QStringLiteral("Veritabanı kaydı kabul etmedi: ") + QString::fromUtf8(E.what()).simplified();
        Reddet(Rez.Kod, Rez.Red);
        continue;
      }
      Baglanti.ExecSQL(QStringLiteral("RELEASE SAVEPOINT ") + COnlineKayitNoktasi + QStringLiteral(" ONLY"));
      Rez.Yazildi = true;
      for (const TOda &O : Rez.Odalar)
        ++(O.Yeni ? Eklenen : Guncellenen);
    }
    Baglanti.Commit();
  } catch (const std::exception &E) {
    try {
      Baglanti.Rollback();
    } catch (const std::exception &) {
    }
    const QString Hata = QStringLiteral("\r\n") + QString::fromUtf8(E.what());
    if (YeniAdet > 0)
      Log.Hata(QStringLiteral("Kayıt listesine alınan rezervasyonlar Otel programına kayıt edilirken hata meydana geldi.") +
               Hata);
    if (std::any_of(Rezler.begin(), Rezler.end(), [](const TRez &R) {
          return std::any_of(R.Odalar.begin(), R.Odalar.end(), [](const TOda &O) { return !O.Yeni; });
        }))
      Log.Hata(QStringLiteral("Güncelleme listesine alınan rezervasyonlar Otel programında güncellenirken hata meydana "
                              "geldi.") +
               Hata);
    for (TRez &Rez : Rezler)
      Rez.Yazildi = false;
    Eklenen = Guncellenen = 0;
  }
  if (Eklenen > 0)
    Log.Bilgi(QStringLiteral("Kayıt listesine alınan rezervasyonlar Otel programına kayıt edildi."));
  if (Guncellenen > 0)
    Log.Bilgi(QStringLiteral("Güncelleme listesine alınan rezervasyonlar Otel programında güncellendi."));
  Log.Yaz();
  Baglanti.Close();
  // 8. The service is told which reservations the program took: a code only when every
  // room of it was stored.
  QJsonArray Liste;
  for (const TRez &Rez : Rezler)
    if (Rez.Yazildi && !Rez.Durdu)
      Liste.append(Rez.Kod);
  if (Liste.isEmpty())
    return;
  const QString Govde = QString::fromUtf8(
      QJsonDocument(QJsonObject{{QStringLiteral("reservations"), Liste}}).toJson(QJsonDocument::Compact));
  QString Reply;
  PostDataToServer(OnlineRezervasyonDurumYolu, {}, Reply, {Govde});
}

// ---------------------------------------------------------------------------------------
// Availability push

void TD_Genel::QueryAc_OdaTipKapasite(const QString &AOdaTipi) {
  TDkAdQuery *Q = OdaTipKapasitesi_Q;
  Q->Close();
  QString Sql = QStringLiteral(
      "SELECT ODA_TIP.ONLINE_ODAKODU, ODA_KAYIT.ODA_TIP AS ODATIPI, COUNT(*) AS KAPASITE\r\n"
      "FROM ODA_KAYIT\r\n"
      "LEFT JOIN ODA_TIP ON ODA_TIP.TANIMI = ODA_KAYIT.ODA_TIP\r\n"
      "WHERE ODA_KAYIT.ODABLKODU > 0 AND ODA_TIP.ONLINE_ODAKODU IS NOT NULL\r\n");
  const bool Tip = !AOdaTipi.trimmed().isEmpty();
  if (Tip)
    Sql += QStringLiteral("AND ODA_KAYIT.ODA_TIP = :ODATIPI\r\n");
  Sql += QStringLiteral("GROUP BY ODA_KAYIT.ODA_TIP, ODA_TIP.ONLINE_ODAKODU");
  Q->SQL()->SetText(Sql);
  if (Tip)
    Q->ParamByName(QStringLiteral("ODATIPI"))->SetAsString(AOdaTipi);
  Q->Open();
  Q->Last();
  Q->First();
}

void TD_Genel::ZOtelMusaitlikKontrolEt() {
  TDkZenvaraGenelCmp *G = Genel();
  const QString Metot = QStringLiteral("ZOtelMusaitlikKontrolEt");
  TOnlineMesgul Mesgul;
  struct TKapat {
    TD_Genel *DM;
    ~TKapat() {
      DM->OnlineRez_Q->Close();
      DM->OdaTipKapasitesi_Q->Close();
      DM->OnlineGenel_Q->Close();
    }
  } Kapat{this};
  // 1. The queue as it stands now.
  if (!MMusaitlik->Active())
    MMusaitlik->Open();
  MMusaitlik->EmptyDataSet();
  OnlineRez_Q->Close();
  OnlineRez_Q->SQL()->SetText(QStringLiteral("SELECT * FROM OTEL_ONLINE_RZV WHERE 1=1"));
  OnlineRez_Q->Open();
  struct TGun {
    qint64 Kod, Kuyruk;
    QString Tip;
    qint64 Gun;
    int Musaitlik;
    bool Dustu;
  };
  std::vector<TGun> Gunler;
  QHash<QString, int> Sira; // "type|day" -> index
  QList<qint64> Okunan;
  QHash<QString, int> Kapasiteler;
  int Bugun = 0;
  {
    auto Q = OnlineSorgu(this, QStringLiteral("SELECT CURRENT_DATE FROM RDB$DATABASE"));
    Q->Open();
    Bugun = static_cast<int>(OnlineGun(Q->Fields().Fields(0)->AsDateTime()));
    Q->Close();
  }
  // 3. Rooms of a type, 0 below the threshold when it is on.
  int EsikAcik = 0, Esik = 0;
  {
    auto Q = OnlineSorgu(this, QStringLiteral("SELECT MUSAITLIK_ADET_KONTROL, MUSAITLIK_ADET_KONTROL_ADETI FROM AYAR"));
    Q->Open();
    if (!Q->IsEmpty()) {
      EsikAcik = Q->Fields().Fields(0)->AsInteger();
      Esik = Q->Fields().Fields(1)->AsInteger();
    }
    Q->Close();
  }
  auto Kapasite = [&](const QString &ATip) {
    auto It = Kapasiteler.constFind(ATip);
    if (It != Kapasiteler.constEnd())
      return *It;
    QueryAc_OdaTipKapasite(ATip);
    int N = OdaTipKapasitesi_Q->IsEmpty() ? 0 : OdaTipKapasitesi_Q->FieldByName(QStringLiteral("KAPASITE"))->AsInteger();
    OdaTipKapasitesi_Q->Close();
    if (EsikAcik == 1 && Esik > 0 && N < Esik)
      N = 0;
    Kapasiteler.insert(ATip, N);
    return N;
  };
  // 2. Every night of every queued range from today on, once per type and day (the
  // departure day is not a night of the range).
  for (OnlineRez_Q->First(); !OnlineRez_Q->Eof(); OnlineRez_Q->Next()) {
    const qint64 Kuyruk = OnlineRez_Q->FieldByName(QStringLiteral("BLKODU"))->AsLargeInt();
    Okunan << Kuyruk;
    const qint64 Giris = OnlineGun(OnlineRez_Q->FieldByName(QStringLiteral("GIRISTARIHI"))->AsDateTime());
    const qint64 Cikis = OnlineGun(OnlineRez_Q->FieldByName(QStringLiteral("CIKISTARIHI"))->AsDateTime());
    const QStringList Tipler = OnlineRez_Q->FieldByName(QStringLiteral("ODA_TIPI"))->AsString().split(QLatin1Char('|'));
    for (const QString &T0 : Tipler) {
      const QString T = T0.trimmed();
      if (T.isEmpty())
        continue;
      for (qint64 Gun = Giris; Gun < Cikis; ++Gun) {
        const QString Anahtar = T + QLatin1Char('|') + QString::number(Gun);
        if (Gun < Bugun || Sira.contains(Anahtar))
          continue;
        Sira.insert(Anahtar, static_cast<int>(Gunler.size()));
        Gunler.push_back({static_cast<qint64>(Gunler.size()) + 1, Kuyruk, T, Gun, Kapasite(T), false});
      }
    }
  }
  OnlineRez_Q->Close();
  if (Okunan.isEmpty())
    return;
  // 4. The rooms the stays of each day take, 40 days to a statement. A stay that leaves on
  // a day still holds its room that day; a stay that lists a type twice takes two rooms.
  QList<qint64> Tarihler;
  for (const TGun &Gn : Gunler)
    if (!Tarihler.contains(Gn.Gun))
      Tarihler << Gn.Gun;
  std::sort(Tarihler.begin(), Tarihler.end());
  auto Calistir = [&](const QList<qint64> &AParti) {
    QStringList Secimler;
    for (qint64 Gun : AParti) {
      const QString D = QStringLiteral("DATE '%1'").arg(OnlineTarihMetni(static_cast<double>(Gun)));
      // Every stay gives its own row (UNION ALL): two stays of the same types on a day take
      // two rooms.
      Secimler << QStringLiteral("SELECT %1 AS TARIH, COALESCE(ODATIPI,'') AS ODATIPLERI FROM REZERVASYON "
                                 "WHERE BLRZKODU > 0 AND REZERVE IN (0,1,2) AND GELIS_TARIHI <= %1 AND "
                                 "GIDIS_TARIHI >= %1")
                          .arg(D);
    }
    OnlineGenel_Q->Close();
    OnlineGenel_Q->SQL()->SetText(Secimler.join(QStringLiteral("\r\nUNION ALL\r\n")));
    OnlineGenel_Q->Open();
    for (; !OnlineGenel_Q->Eof(); OnlineGenel_Q->Next()) {
      const qint64 Gun = OnlineGun(OnlineGenel_Q->Fields().Fields(0)->AsDateTime());
      for (const QString &T0 : OnlineGenel_Q->Fields().Fields(1)->AsString().split(QLatin1Char('|'))) {
        const QString T = T0.trimmed();
        if (T.isEmpty())
          continue;
        auto It = Sira.constFind(T + QLatin1Char('|') + QString::number(Gun));
        if (It == Sira.constEnd())
          continue;
        TGun &Gn = Gunler[static_cast<size_t>(*It)];
        --Gn.Musaitlik;
        Gn.Dustu = true;
        OnlineLog(0, QStringLiteral("OdaRezervasyonBilgileri"),
                  QStringLiteral("\"%1\" oda tipi \"%2\" tarihi için \"%3\" müsaitlik bilgisi ile güncellenmek üzere "
                                 "listeye alındı")
                      .arg(T, DateToStr(static_cast<double>(Gun)), QString::number(Gn.Musaitlik)));
      }
    }
    OnlineGenel_Q->Close();
  };
  for (int I = 0; I < Tarihler.size(); I += 40)
    Calistir(Tarihler.mid(I, 40));
  // The work table as the push sends it.
  for (const TGun &Gn : Gunler) {
    MMusaitlik->Append();
    MMusaitlik->FieldByName(QStringLiteral("BLKODU"))->SetAsLargeInt(Gn.Kod);
    MMusaitlik->FieldByName(QStringLiteral("BLONLKODU"))->SetAsLargeInt(Gn.Kuyruk);
    MMusaitlik->FieldByName(QStringLiteral("ODATIPI"))->SetAsString(Gn.Tip);
    MMusaitlik->FieldByName(QStringLiteral("TARIHI"))->SetAsDateTime(static_cast<double>(Gn.Gun));
    MMusaitlik->FieldByName(QStringLiteral("MUSAITLIK"))->SetAsInteger(Gn.Musaitlik);
    if (Gn.Dustu)
      MMusaitlik->FieldByName(QStringLiteral("ISLEM_DURUMU"))->SetAsInteger(1);
    MMusaitlik->Post();
  }
  // 5.-6. The body, sent when there is one.
  QString Reply;
  if (!Gunler.empty()) {
    QString Govde;
    JSonOlustur(Govde);
    PostDataToServer(OnlineMusaitlikYolu, {}, Reply, {Govde});
  }
  // 7. Accepted (or nothing left to send): the rows read are done with; rows the trigger
  // added meanwhile stay for the next push.
  if (Reply != QStringLiteral("ok") && !Gunler.empty())
    return;
  OnlineLog(0, Metot, QStringLiteral("Güncelleme listesine alınan müsaitlik bilgileri güncellendi."));
  std::vector<std::function<void(TDkAdQuery &)>> Isler;
  for (qint64 K : Okunan)
    Isler.push_back([K](TDkAdQuery &Q) {
      Q.SQL()->SetText(QStringLiteral("DELETE FROM OTEL_ONLINE_RZV WHERE BLKODU = :KOD"));
      Q.ParamByName(QStringLiteral("KOD"))->SetAsLargeInt(K);
    });
  QString Hata;
  if (!OnlineToplu(G, this, Isler, Hata))
    throw Exception(Hata);
}

void TD_Genel::JSonOlustur(QString &Body) {
  TDkZenvaraGenelCmp *G = Genel();
  Body.clear();
  if (!MMusaitlik->Active() || MMusaitlik->IsEmpty())
    return;
  // Rows of one type together (by name, case-blind), each type's days in order.
  MMusaitlik->SetIndexFieldNames(QStringLiteral("ODATIPI:N;TARIHI"));
  QJsonArray Rooms;
  QJsonObject Oda;
  QJsonArray Gunler;
  QString Tip;
  bool Ilk = true;
  auto Bitir = [&] {
    if (Ilk)
      return;
    Oda.insert(QStringLiteral("availabilities"), Gunler);
    Rooms.append(Oda);
  };
  auto OnlineKod = [this](const QString &ATip) {
    auto Q = OnlineSorgu(this, QStringLiteral("SELECT ONLINE_ODAKODU FROM ODA_TIP WHERE TANIMI = :TANIMI"));
    Q->ParamByName(QStringLiteral("TANIMI"))->SetAsString(ATip);
    Q->Open();
    const QString K = Q->IsEmpty() ? QString() : Q->Fields().Fields(0)->AsString();
    Q->Close();
    return K;
  };
  for (MMusaitlik->First(); !MMusaitlik->Eof(); MMusaitlik->Next()) {
    const QString T = MMusaitlik->FieldByName(QStringLiteral("ODATIPI"))->AsString().trimmed();
    if (Ilk || T != Tip) {
      const QString Kod = OnlineKod(T);
      G->MesajBilgiExitB(Kod.trimmed().isEmpty(),
                         G->_(QStringLiteral("%1 oda tipi online otel rezervasyon oda tipleri ile eşleşmiyor.")).arg(T));
      Bitir();
      Oda = QJsonObject{{QStringLiteral("roomtype_code"), Kod}};
      Gunler = QJsonArray();
      Tip = T;
      Ilk = false;
    }
    const int N = MMusaitlik->FieldByName(QStringLiteral("MUSAITLIK"))->AsInteger();
    Gunler.append(QJsonObject{
        {QStringLiteral("date"), OnlineTarihMetni(MMusaitlik->FieldByName(QStringLiteral("TARIHI"))->AsDateTime())},
        {QStringLiteral("available_roomcount"), QString::number(std::max(N, 0))}});
  }
  Bitir();
  MMusaitlik->SetIndexFieldNames(QString());
  Body = QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("rooms"), Rooms}}).toJson(QJsonDocument::Compact));
}

// ---------------------------------------------------------------------------------------
// Room types of the service

QList<QPair<QString, QString>> TD_Genel::OnlineOdaTipleri() {
  QString Reply;
  GetDataToServer(OnlineOdaTipYolu, {}, Reply);
  QList<QPair<QString, QString>> L;
  for (const QJsonValue &V : OnlineVeri(Reply)) {
    const QJsonObject O = V.toObject();
    L << qMakePair(OnlineMetin(O.value(QStringLiteral("code"))), OnlineMetin(O.value(QStringLiteral("name"))));
  }
  return L;
}
