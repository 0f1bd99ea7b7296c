// The online reservation channel: the gate of every channel action, the requests to the
// online hotel service, the import of its reservations, the availability push and the
// service's room types.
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
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Timer.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QSaveFile>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <memory>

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

double OnlineSayi(const QJsonValue &V) {
  if (V.isDouble())
    return V.toDouble();
  bool Ok = false;
  const double D = OnlineMetin(V).trimmed().toDouble(&Ok);
  return Ok ? D : 0;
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
    const Net::THttpResult R = OnlineIstekGonder(OnlineIstek(this, "GET", URL, Params));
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

void TD_Genel::RezervasyonKayitKontrol(const QString &AStr) {
  TDkZenvaraGenelCmp *G = Genel();
  const QString Metot = QStringLiteral("RezervasyonKayitKontrol");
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
    OnlineLog(0, Metot, QStringLiteral("Yeni rezervasyon kaydı bulunmamaktadır."));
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
  // 5. Each booked room becomes one row (OZELKOD1 the reservation's code, OZELKOD2 the
  // room's): a new one is inserted, a known one updated. Everything is read before anything
  // is written, so that a reply that cannot be read writes nothing.
  struct TOda {
    bool Yeni;
    qint64 Kod;
    QString RezKodu, OzelKod, OdaTipi, Yaptiran, Tel, Not1, Not2;
    TDateTime Gelis, Gidis;
    int Durum;
    double Gunluk, Toplam;
  };
  std::vector<TOda> Odalar;
  QStringList Kodlar;
  const QString KullaniciAdi = G->LoginUserName;
  auto TipAdi = [this](const QString &AKod) {
    if (AKod.trimmed().isEmpty())
      return QString();
    auto Q = OnlineSorgu(this, QStringLiteral("SELECT TANIMI FROM ODA_TIP WHERE ONLINE_ODAKODU = :KOD"));
    Q->ParamByName(QStringLiteral("KOD"))->SetAsString(AKod);
    Q->Open();
    const QString T = Q->IsEmpty() ? QString() : Q->Fields().Fields(0)->AsString();
    Q->Close();
    return T;
  };
  auto Sayi = [this](const QString &AKod, const QString &AOzel) {
    try {
      auto Q = OnlineSorgu(this, QStringLiteral("SELECT COUNT(*) FROM REZERVASYON WHERE OZELKOD1 = :K1 AND OZELKOD2 = :K2"));
      Q->ParamByName(QStringLiteral("K1"))->SetAsString(AKod);
      Q->ParamByName(QStringLiteral("K2"))->SetAsString(AOzel);
      Q->Open();
      const int N = Q->Fields().Fields(0)->AsInteger();
      Q->Close();
      return N;
    } catch (const Exception &) {
      return 0;
    }
  };
  for (const QJsonValue &RV : Veri) {
    if (!RV.isObject())
      throw Exception(QStringLiteral("Online otel servisinin cevabında okunamayan rezervasyon: %1")
                          .arg(QString::fromUtf8(QJsonDocument(QJsonArray{RV}).toJson(QJsonDocument::Compact))));
    const QJsonObject R = RV.toObject();
    // 5.1 The code: blank or "null" counts as none.
    const QString Kod = OnlineMetin(R.value(QStringLiteral("rese_code")));
    const bool KodYok = Kod.trimmed().isEmpty() || Kod.trimmed() == QStringLiteral("null");
    const QString DurumMetni = OnlineMetin(R.value(QStringLiteral("rese_state"))).trimmed();
    const int Durum = DurumMetni == QStringLiteral("Reserved") ? 2 : DurumMetni == QStringLiteral("Canceled") ? 3 : -1;
    const QJsonArray Rooms = R.value(QStringLiteral("rooms")).toArray();
    // A state the program does not know: the reservation waits, untouched and not
    // acknowledged.
    if (!KodYok && Durum < 0) {
      OnlineLog(1, Metot,
                QStringLiteral("\"%1\" nolu rezervasyonun durumu (\"%2\") tanınmıyor; rezervasyon alınmadı.")
                    .arg(Kod, DurumMetni));
      continue;
    }
    // 5.2-5.3 A room without a code or of an unknown type stops this reservation's later
    // rooms; the checks and their log lines still run for them. Such a reservation is not
    // acknowledged, so that the service sends it again once its types are known.
    bool Durdu = false;
    int Alinan = 0;
    for (const QJsonValue &OV : Rooms) {
      const QJsonObject O = OV.toObject();
      const QString TipKodu = OnlineMetin(O.value(QStringLiteral("roomtype_code")));
      const QString Tip = TipAdi(TipKodu);
      if (KodYok) {
        OnlineLog(1, Metot,
                  QStringLiteral("Online Otel Rezervasyon tarafından gelen rezervasyonda rezervasyon numarası "
                                 "bulunmamaktadır. (Rez No : %1)")
                      .arg(Kod));
        Durdu = true;
        continue;
      }
      if (Tip.isEmpty()) {
        OnlineLog(1, Metot,
                  QStringLiteral("Online Otel Rezervasyon tarafından gelen Oda Tipleri Otel programında mevcut "
                                 "değildir. Lütfen Oda Tiplerini kontrol ediniz. (Rez No : %1)")
                      .arg(Kod));
        Durdu = true;
        continue;
      }
      if (Durdu)
        continue;
      TOda Oda;
      Oda.RezKodu = Kod;
      Oda.OzelKod = OnlineMetin(O.value(QStringLiteral("special_code")));
      Oda.OdaTipi = Tip;
      Oda.Durum = Durum;
      Oda.Gelis = OnlineTarih(OnlineMetin(R.value(QStringLiteral("rese_startdate"))));
      Oda.Gidis = OnlineTarih(OnlineMetin(R.value(QStringLiteral("rese_enddate"))));
      // 5.5 The first night's price and the sum of all nights at that price.
      const QJsonArray Fiyatlar = O.value(QStringLiteral("prices")).toArray();
      Oda.Gunluk = Fiyatlar.isEmpty() ? 0 : OnlineSayi(Fiyatlar.first().toObject().value(QStringLiteral("amount")));
      Oda.Toplam = Oda.Gunluk * Fiyatlar.size();
      Oda.Yaptiran = OnlineMetin(R.value(QStringLiteral("customer_fullname"))).trimmed();
      Oda.Tel = OnlineMetin(R.value(QStringLiteral("customer_phone"))).trimmed();
      const QString Not = OnlineMetin(R.value(QStringLiteral("rese_note"))).trimmed();
      Oda.Not1 = Not.mid(0, 145);
      Oda.Not2 = Not.mid(145, 145);
      // 5.6-5.8 Known rows are updated, a new one gets its key now.
      Oda.Yeni = Sayi(Kod, Oda.OzelKod) == 0;
      Oda.Kod = Oda.Yeni ? G->NewKodu(Ana_DB, QStringLiteral("REZERVASYON_GEN"), 1) : 0;
      OnlineLog(0, Metot,
                (Oda.Yeni ? QStringLiteral("\"%1 - %2\" nolu rezervasyon Otel programına kayıt edilmek üzere listeye "
                                           "alındı.")
                          : QStringLiteral("\"%1 - %2\" nolu rezervasyon Otel programında güncellenmek üzere listeye "
                                           "alındı."))
                    .arg(Kod, Oda.OzelKod));
      Odalar.push_back(Oda);
      ++Alinan;
    }
    // 5.9 Acknowledged once, in the order first met.
    if (!KodYok && !Durdu && Alinan > 0 && !Kodlar.contains(Kod))
      Kodlar << Kod;
  }
  // 6.-7. The inserts, then the updates, each in one transaction with every value a
  // parameter. The codes of a script that failed are not acknowledged.
  auto Ortak = [](TDkAdQuery &Q, const TOda &O) {
    Q.ParamByName(QStringLiteral("GELIS_TARIHI"))->SetAsDate(O.Gelis);
    Q.ParamByName(QStringLiteral("GIDIS_TARIHI"))->SetAsDate(O.Gidis);
    Q.ParamByName(QStringLiteral("REZERVE"))->SetAsInteger(O.Durum);
    Q.ParamByName(QStringLiteral("GUNLUKUCRET"))->SetAsFloat(O.Gunluk);
    Q.ParamByName(QStringLiteral("UCRET"))->SetAsFloat(O.Toplam);
    Q.ParamByName(QStringLiteral("REZERVASYONYAPTIRAN"))->SetAsString(O.Yaptiran);
    Q.ParamByName(QStringLiteral("REZERVASYONTEL"))->SetAsString(O.Tel);
    Q.ParamByName(QStringLiteral("NOT1"))->SetAsString(O.Not1);
    Q.ParamByName(QStringLiteral("NOT2"))->SetAsString(O.Not2);
  };
  for (const bool Yeni : {true, false}) {
    std::vector<std::function<void(TDkAdQuery &)>> Isler;
    QStringList Etkilenen;
    for (const TOda &O : Odalar) {
      if (O.Yeni != Yeni)
        continue;
      Etkilenen << O.RezKodu;
      Isler.push_back([&O, Yeni, &Ortak, &KullaniciAdi, GelisSaat, CikisSaat](TDkAdQuery &Q) {
        if (Yeni)
          Q.SQL()->SetText(QStringLiteral(
              "INSERT INTO REZERVASYON (BLRZKODU, GELIS_TARIHI, GIDIS_TARIHI, GELIS_SAAT, GIDIS_SAAT, REZERVE, "
              "GUNLUKUCRET, UCRET, REZERVASYONYAPTIRAN, REZERVASYONTEL, NOT1, NOT2, OZELKOD1, OZELKOD2, ODATIPI, "
              "KAYDEDEN) VALUES (:BLRZKODU, :GELIS_TARIHI, :GIDIS_TARIHI, :GELIS_SAAT, :GIDIS_SAAT, :REZERVE, "
              ":GUNLUKUCRET, :UCRET, :REZERVASYONYAPTIRAN, :REZERVASYONTEL, :NOT1, :NOT2, :OZELKOD1, :OZELKOD2, "
              ":ODATIPI, :KULLANICI)"));
        else
          Q.SQL()->SetText(QStringLiteral(
              "UPDATE REZERVASYON SET GELIS_TARIHI = :GELIS_TARIHI, GIDIS_TARIHI = :GIDIS_TARIHI, GELIS_SAAT = "
              ":GELIS_SAAT, GIDIS_SAAT = :GIDIS_SAAT, REZERVE = :REZERVE, GUNLUKUCRET = :GUNLUKUCRET, UCRET = :UCRET, "
              "REZERVASYONYAPTIRAN = :REZERVASYONYAPTIRAN, REZERVASYONTEL = :REZERVASYONTEL, NOT1 = :NOT1, NOT2 = "
              ":NOT2, DEGISTIREN = :KULLANICI, DEGISTIRME_TARIHI = :DEGISTIRME_TARIHI WHERE OZELKOD1 = :OZELKOD1 "
              "AND OZELKOD2 = :OZELKOD2"));
        Ortak(Q, O);
        Q.ParamByName(QStringLiteral("GELIS_SAAT"))->SetAsTime(GelisSaat);
        Q.ParamByName(QStringLiteral("GIDIS_SAAT"))->SetAsTime(CikisSaat);
        Q.ParamByName(QStringLiteral("OZELKOD1"))->SetAsString(O.RezKodu);
        Q.ParamByName(QStringLiteral("OZELKOD2"))->SetAsString(O.OzelKod);
        Q.ParamByName(QStringLiteral("KULLANICI"))->SetAsString(KullaniciAdi);
        if (Yeni) {
          Q.ParamByName(QStringLiteral("BLRZKODU"))->SetAsLargeInt(O.Kod);
          Q.ParamByName(QStringLiteral("ODATIPI"))->SetAsString(O.OdaTipi);
        } else {
          Q.ParamByName(QStringLiteral("DEGISTIRME_TARIHI"))->SetAsDateTime(Now());
        }
      });
    }
    if (Isler.empty())
      continue;
    QString Hata;
    if (OnlineToplu(G, this, Isler, Hata)) {
      OnlineLog(0, Metot,
                Yeni ? QStringLiteral("Kayıt listesine alınan rezervasyonlar Otel programına kayıt edildi.")
                     : QStringLiteral("Güncelleme listesine alınan rezervasyonlar Otel programında güncellendi."));
    } else {
      OnlineLog(1, Metot,
                (Yeni ? QStringLiteral("Kayıt listesine alınan rezervasyonlar Otel programına kayıt edilirken hata "
                                       "meydana geldi.")
                      : QStringLiteral("Güncelleme listesine alınan rezervasyonlar Otel programında güncellenirken "
                                       "hata meydana geldi.")) +
                    QStringLiteral("\r\n") + Hata);
      for (const QString &K : Etkilenen)
        Kodlar.removeAll(K);
    }
  }
  // 8. The service is told which reservations the program took.
  if (Kodlar.isEmpty())
    return;
  QJsonArray Liste;
  for (const QString &K : Kodlar)
    Liste.append(K);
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
