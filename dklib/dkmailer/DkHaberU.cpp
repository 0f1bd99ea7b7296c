/*
 * Keeps the news settings, asks the news service for news in a worker thread and shows the link it
 * names. Execute loads the settings and either waits for news already stored or plans a
 * connection; MTimerTimer then acts on whichever time has come. HaberIstegi builds a new settings
 * list from the reply, saves it and posts a message to the hidden window, whose handler starts the
 * timer again. The settings list FAyar is shared by both threads under FKilit, and the times in it
 * are written to the file, so a plan outlives the program run.
 */
#include "dklib/dkmailer/DkHaberU.h"

#include "dklib/core/general/DkMessagesU.h"
#include "dklib/core/util/UtilsU.h"

#include "platform/net/HttpClient.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Timer.h"
#include "platform/win/Shell.h"

#include <QCryptographicHash>
#include <QMutexLocker>
#include <QRandomGenerator>
#include <QUrl>

#include <cmath>

namespace {

const QString CIsaret = QStringLiteral("DOLMATEKHABERAYAR");

const QString CUserAgent = QStringLiteral(
    "Mozilla/5.0 (Windows; U; Windows NT 5.1; en-US) AppleWebKit/534.16 (KHTML, like Gecko) "
    "Chrome/10.0.648.151 Safari/534.16");

// The whole text must be a number: " 12 " gives 12, while "" and "12a" give the default.
int Sayi(const QString &AText, int ADefault) {
  bool Ok = false;
  const int N = AText.trimmed().toInt(&Ok);
  return Ok ? N : ADefault;
}

} // namespace

THaberPenceresi &HaberPenceresi() {
  static THaberPenceresi P;
  return P;
}

TDkHaber::TDkHaber(TComponent *AOwner)
    : QObject(nullptr), TComponent(AOwner), FAyar(std::make_unique<TStringList>()) {
  AyarDosyasi = IncludeTrailingPathDelimiter(ProgramFolder()) + QStringLiteral("haberayar.ini");
  WebServisLink = QStringLiteral(MISAFIRA_NEWS_SERVICE_PAGE);
  FTimer = new TTimer(this);
  // Off until Execute, or the message posted after a reply, has something to wait for.
  FTimer->SetEnabled(false);
  FTimer->SetInterval(60000);
  FTimer->SetOnTimer([this](TObject *) { MTimerTimer(); });
  MessageWindowHandle = AllocateHWnd([this](TMessage &M) { HaberWndProc(M); });
}

TDkHaber::~TDkHaber() {
  // A running request is asked to stop and waited for.
  FDur = true;
  if (MThread.joinable())
    MThread.join();
  // The window goes after the join, since the worker posts to it.
  DeallocateHWnd(MessageWindowHandle);
  Destroying();
}

TDateTime TDkHaber::Simdi() const { return Saat ? Saat() : Now(); }

QString TDkHaber::Deger(const QString &AName) const {
  QMutexLocker L(&FKilit);
  return FAyar->Values(AName);
}

void TDkHaber::HaberWndProc(TMessage &Message) {
  if (Message.Msg == WM_DEFAULTAYARYUKLE)
    FTimer->SetEnabled(true);
}

// The value -1 marks a date or time as not set: Execute then takes the check as long overdue, and
// KayitliZaman takes the time as past. No lock is taken here; HaberAyarYukle calls it while
// holding FKilit.
void TDkHaber::VarsayilanAyar() {
  FAyar->Clear();
  FAyar->Add(CIsaret);
  for (const char *K : {"KONTROLYIL", "KONTROLAY", "KONTROLGUN"})
    FAyar->Add(QString::fromLatin1(K) + QStringLiteral("=-1"));
  FAyar->Add(QStringLiteral("KONTROLARALIK=3"));
  FAyar->Add(QStringLiteral("BAGLAN=0"));
  for (const char *K : {"BAGLANTIYIL", "BAGLANTIAY", "BAGLANTIGUN", "BAGLANTISAAT", "BAGLANTIDAKIKA"})
    FAyar->Add(QString::fromLatin1(K) + QStringLiteral("=-1"));
  FAyar->Add(QStringLiteral("GOSTER=0"));
  for (const char *K : {"GOSTERYIL", "GOSTERAY", "GOSTERGUN", "GOSTERSAAT", "GOSTERDAKIKA"})
    FAyar->Add(QString::fromLatin1(K) + QStringLiteral("=-1"));
  FAyar->Add(QStringLiteral("HABERSURUM=0"));
  FAyar->Add(QStringLiteral("HABERLINK="));
  FAyar->Add(QStringLiteral("HABERGENISLIK=650"));
  FAyar->Add(QStringLiteral("HABERYUKSEKLIK=400"));
}

void TDkHaber::HaberAyarYukle() {
  QMutexLocker L(&FKilit);
  FAyar->Clear();
  try {
    if (FileExists(AyarDosyasi)) {
      TStringList Dosya;
      Dosya.LoadFromFile(AyarDosyasi, TEncoding::Default);
      if (Dosya.Count() == 2 &&
          TUtils::MD5(Dosya.Strings(1) + QStringLiteral("\r\n")) == Dosya.Strings(0)) {
        const QByteArray Metin = QByteArray::fromBase64(Dosya.Strings(1).toLatin1());
        FAyar->SetText(Cp1254ToString(Metin));
        if (FAyar->Count() == 0 || FAyar->Strings(0) != CIsaret)
          FAyar->Clear();
      }
    }
  } catch (const Exception &) {
    FAyar->Clear();
  }
  // Each way of failing above leaves the list empty and ends here, so the list has content after a
  // load.
  if (FAyar->Count() == 0)
    VarsayilanAyar();
}

void TDkHaber::HaberAyarKaydet() {
  QMutexLocker L(&FKilit);
  // Base64 puts the whole text on one line, whatever line breaks it holds, which keeps the file at
  // the two lines the loader asks for.
  const QString Satir = QString::fromLatin1(StringToCp1254(FAyar->Text()).toBase64());
  TStringList Dosya;
  Dosya.Add(TUtils::MD5(Satir + QStringLiteral("\r\n")));
  Dosya.Add(Satir);
  Dosya.SaveToFile(AyarDosyasi, TEncoding::Default);
}

void TDkHaber::Execute(const QString &ProgramKodu, const QString &ProgramSurumu, const QString &Dil) {
  if (ExecuteOK)
    return;
  ExecuteOK = true;
  HaberAyarYukle();
  FProgramKodu = ProgramKodu;
  FProgramSurumu = ProgramSurumu;
  FDil = Dil;
  // 1. News to show: the timer waits for its time.
  if (Deger(QStringLiteral("GOSTER")) == QLatin1String("1")) {
    // No connection is planned while news waits to be shown.
    FTimer->SetEnabled(true);
    return;
  }
  // 2. A connection once the interval since the last check has passed.
  const TDateTime Bugun = std::floor(Simdi());
  TDateTime Son = 0;
  const int Y = Sayi(Deger(QStringLiteral("KONTROLYIL")), -1);
  const int A = Sayi(Deger(QStringLiteral("KONTROLAY")), -1);
  const int G = Sayi(Deger(QStringLiteral("KONTROLGUN")), -1);
  // An unset or impossible date, such as 31 February, counts as 100 days ago, which makes a check
  // due at the usual intervals.
  if (Y == -1 || A == -1 || G == -1 || !TryEncodeDate(Y, A, G, Son))
    Son = Bugun - 100;
  int Aralik = Sayi(Deger(QStringLiteral("KONTROLARALIK")), 3);
  // An interval of 0 would be met again on the day of the last check; 1 holds it to the next day.
  // With 3, a check on 10 March makes the next one due from 13 March.
  if (Aralik == 0)
    Aralik = 1;
  if (Bugun - Son >= Aralik && !WebServisLink.trimmed().isEmpty()) {
    // A connection still planned from an earlier run is kept, and the timer waits for that one.
    BaglantiPlanla();
    FTimer->SetEnabled(true);
  }
}

void TDkHaber::BaglantiPlanla() {
  if (Deger(QStringLiteral("BAGLAN")) != QLatin1String("0"))
    return;
  // bounded(359) gives 0 to 358, so the delay is 1 to 359 minutes. A TDateTime counts in days,
  // hence the division by 1440: 90 minutes are 0.0625.
  const int Dakika = 1 + static_cast<int>(QRandomGenerator::global()->bounded(359));
  const TDateTime Zaman = Simdi() + Dakika / 1440.0;
  // Seconds are decoded but not stored, so the planned time falls back to the start of its minute.
  int Y = 0, A = 0, G = 0, S = 0, D = 0, Sn = 0, Ms = 0;
  DecodeDateTime(Zaman, Y, A, G, S, D, Sn, Ms);
  {
    QMutexLocker L(&FKilit);
    FAyar->SetValues(QStringLiteral("BAGLAN"), QStringLiteral("1"));
    FAyar->SetValues(QStringLiteral("BAGLANTIYIL"), QString::number(Y));
    FAyar->SetValues(QStringLiteral("BAGLANTIAY"), QString::number(A));
    FAyar->SetValues(QStringLiteral("BAGLANTIGUN"), QString::number(G));
    FAyar->SetValues(QStringLiteral("BAGLANTISAAT"), QString::number(S));
    FAyar->SetValues(QStringLiteral("BAGLANTIDAKIKA"), QString::number(D));
  }
  HaberAyarKaydet();
}

TDateTime TDkHaber::KayitliZaman(const QString &APrefix) const {
  const TDateTime Simdiki = Simdi();
  const TDateTime BirSaatOnce = Simdiki - 1.0 / 24;
  // Held over all five reads, so that they belong to one state of the settings. Deger locks again
  // inside, which needs the recursive mutex.
  QMutexLocker L(&FKilit);
  const int Y = Sayi(Deger(APrefix + QStringLiteral("YIL")), -1);
  const int A = Sayi(Deger(APrefix + QStringLiteral("AY")), -1);
  const int G = Sayi(Deger(APrefix + QStringLiteral("GUN")), -1);
  const int S = Sayi(Deger(APrefix + QStringLiteral("SAAT")), -1);
  const int D = Sayi(Deger(APrefix + QStringLiteral("DAKIKA")), -1);
  if (Y == -1 || A == -1 || G == -1 || S == -1 || D == -1)
    return BirSaatOnce;
  // This local Saat is the time of day and hides the clock member of the same name.
  TDateTime Tarih = 0, Saat = 0;
  if (!TryEncodeDate(Y, A, G, Tarih) || !TryEncodeTime(S, D, 0, 0, Saat))
    return BirSaatOnce;
  // Date and time of day add up as whole days and a fraction. At noon on 10 March, a stored 11
  // March 11:00 is 23 hours ahead and is waited for; 11 March 13:00 is 25 hours ahead and counts
  // as due.
  const TDateTime Z = Tarih + Saat;
  // More than a day away, before or after: due.
  if (std::fabs(Z - Simdiki) > 1.0)
    return BirSaatOnce;
  return Z;
}

void TDkHaber::MTimerTimer() {
  // Stopped first, so that no tick arrives while this one is at work. The paths that go on waiting
  // start it again.
  FTimer->SetEnabled(false);
  // 1. The news is due.
  if (Deger(QStringLiteral("GOSTER")) == QLatin1String("1") && Simdi() > KayitliZaman(QStringLiteral("GOSTER"))) {
    {
      QMutexLocker L(&FKilit);
      FAyar->SetValues(QStringLiteral("GOSTER"), QStringLiteral("0"));
    }
    // Saved before the window opens, so that the same news does not come up again at the next
    // start.
    HaberAyarKaydet();
    HaberGoster();
    return;
  }
  // 2. No connection scheduled: wait on.
  if (Deger(QStringLiteral("BAGLAN")) != QLatin1String("1")) {
    // News whose time has not come also passes through here and is tested again at the next tick.
    FTimer->SetEnabled(true);
    return;
  }
  // 3. The connection is due: the worker makes it.
  if (Simdi() > KayitliZaman(QStringLiteral("BAGLANTI"))) {
    {
      QMutexLocker L(&FKilit);
      // Cleared before the request is made, so a failed one is not repeated by the timer. The date
      // of the last check stays as it was, and a later Execute can plan a new connection.
      FAyar->SetValues(QStringLiteral("BAGLAN"), QStringLiteral("0"));
    }
    HaberAyarKaydet();
    // Assigning to a std::thread that is still joinable would end the program, even if its work is
    // done.
    if (MThread.joinable())
      MThread.join();
    // Set before the thread starts, so that IstekSuruyor does not answer false in between.
    FCalisiyor = true;
    MThread = std::thread([this] {
      HaberIstegi();
      FCalisiyor = false;
    });
    return;
  }
  FTimer->SetEnabled(true);
}

void TDkHaber::HaberIstegi() {
  if (FDur || Kontrol)
    return;
  // Not set back afterwards: a component gets one attempt at a request.
  Kontrol = true;
  TStringList Eski;
  {
    QMutexLocker L(&FKilit);
    // The request works from this copy, so the lock is not held during the network call and the UI
    // thread can go on reading settings.
    Eski.Assign(FAyar.get());
  }
  if (WebServisLink.trimmed().isEmpty())
    return;
  const QString Link = Eski.Values(QStringLiteral("HABERLINK"));
  const QStringList Alanlar{
      QStringLiteral("komut=HABER"),
      QStringLiteral("programkodu=") + FProgramKodu,
      QStringLiteral("programsurumu=") + FProgramSurumu,
      QStringLiteral("haberlink=") +
          QString::fromLatin1(QCryptographicHash::hash(StringToCp1254(Link), QCryptographicHash::Md5).toHex()).toUpper(),
      QStringLiteral("habersurum=") + Eski.Values(QStringLiteral("HABERSURUM")),
      QStringLiteral("dil=") + FDil,
      QStringLiteral("dataversiyon=") + PostDataVersion};
  Net::THttpRequest Q;
  Q.Method = "POST";
  Q.Url = WebServisLink;
  Q.Headers = {{"User-Agent", CUserAgent.toLatin1()}};
  for (const QString &F : Alanlar) {
    // Split at the first equals sign only, so a value may contain more of them: "dil=a=b" gives
    // the name "dil" and the value "a=b".
    const qsizetype Esit = F.indexOf(QLatin1Char('='));
    Q.Form.append(Net::THttpFormPart{F.left(Esit).toUtf8(), F.mid(Esit + 1).toUtf8(), QString()});
  }
  Q.ConnectTimeoutMs = 30000;
  Q.ReadTimeoutMs = 30000;
  const Net::THttpResult R = Net::HttpSend(Q);
  // A failed transfer takes the same text as an error reply, and the test below refuses both.
  QString Cevap = R.Ok ? Net::DecodeBody(R) : QStringLiteral("ERROR");
  // The reply parts its lines with <br>; they must become real lines before the list can find
  // NAME=VALUE pairs.
  Cevap.replace(QLatin1String("<br>"), QLatin1String("\r\n"));
  // Tested again because the component may have begun to close during the request. The reply is
  // then dropped and the settings stay.
  if (FDur)
    return;
  // The reply is taken only when the service says so.
  TStringList C;
  C.SetText(Cevap);
  if (Cevap.isEmpty() || Cevap.left(5) == QLatin1String("ERROR") || C.Values(QStringLiteral("DURUM")) != QLatin1String("OK"))
    return;
  // The default stands in only for a name the reply lacks; a name sent with an empty value stays
  // empty.
  auto Ya = [&C](const char *AName, const QString &ADefault) {
    const QString N = QString::fromLatin1(AName);
    return C.IndexOfName(N) >= 0 ? C.Values(N) : ADefault;
  };
  int Y = 0, A = 0, G = 0;
  DecodeDate(Simdi(), Y, A, G);
  TStringList Yeni;
  // The marker must come first, or the next load discards the settings.
  Yeni.Add(CIsaret);
  Yeni.Add(QStringLiteral("KONTROLYIL=%1").arg(Y));
  Yeni.Add(QStringLiteral("KONTROLAY=%1").arg(A));
  Yeni.Add(QStringLiteral("KONTROLGUN=%1").arg(G));
  Yeni.Add(QStringLiteral("KONTROLARALIK=") + Ya("KONTROLARALIK", QStringLiteral("3")));
  // With BAGLAN at 0 the zeros after it are not read; BaglantiPlanla fills them when it plans the
  // next connection.
  for (const char *K : {"BAGLAN", "BAGLANTIYIL", "BAGLANTIAY", "BAGLANTIGUN", "BAGLANTISAAT", "BAGLANTIDAKIKA"})
    Yeni.Add(QString::fromLatin1(K) + QStringLiteral("=0"));
  const QString Goster = Ya("GOSTER", QStringLiteral("0"));
  Yeni.Add(QStringLiteral("GOSTER=") + Goster);
  for (const char *K : {"GOSTERYIL", "GOSTERAY", "GOSTERGUN", "GOSTERSAAT", "GOSTERDAKIKA"})
    Yeni.Add(QString::fromLatin1(K) + QLatin1Char('=') + Ya(K, QStringLiteral("-1")));
  // Without news to show, the earlier link, version and size are carried over, so HaberDurum and
  // HaberGoster still have the last known news.
  if (C.Values(QStringLiteral("GOSTER")) == QLatin1String("1")) {
    Yeni.Add(QStringLiteral("HABERSURUM=") + Ya("HABERSURUM", QStringLiteral("0")));
    Yeni.Add(QStringLiteral("HABERLINK=") + Ya("HABERLINK", QString()));
    Yeni.Add(QStringLiteral("HABERGENISLIK=") + Ya("HABERGENISLIK", QStringLiteral("650")));
    Yeni.Add(QStringLiteral("HABERYUKSEKLIK=") + Ya("HABERYUKSEKLIK", QStringLiteral("400")));
  } else {
    for (const char *K : {"HABERSURUM", "HABERLINK", "HABERGENISLIK", "HABERYUKSEKLIK"})
      Yeni.Add(QString::fromLatin1(K) + QLatin1Char('=') + Eski.Values(QString::fromLatin1(K)));
  }
  {
    QMutexLocker L(&FKilit);
    FAyar->Assign(&Yeni);
  }
  // An exception leaving a thread function ends the program, so a failed write is caught here.
  try {
    HaberAyarKaydet();
  } catch (const Exception &) {
    return;
  }
  // The timer starts again on the UI thread.
  if (Goster == QLatin1String("1"))
    PostMessage(MessageWindowHandle, WM_DEFAULTAYARYUKLE);
}

bool TDkHaber::HaberDurum() {
  // A load leaves at least the defaults, so this also works before Execute.
  if (FAyar->Count() == 0)
    HaberAyarYukle();
  return !Deger(QStringLiteral("HABERLINK")).isEmpty();
}

void TDkHaber::HaberGoster() {
  if (FAyar->Count() == 0)
    HaberAyarYukle();
  const QString Link = Deger(QStringLiteral("HABERLINK")).trimmed();
  if (Link.isEmpty())
    return;
  // Only a web address is handed to the desktop: a settings file can name anything.
  const QUrl U(Link, QUrl::StrictMode);
  if (!U.isValid() || (U.scheme() != QLatin1String("http") && U.scheme() != QLatin1String("https")) ||
      U.host().isEmpty())
    return;
  if (HaberPenceresi()) {
    int W = 0, H = 0;
    {
      // One lock for both values, so width and height come from the same news. It is released
      // before the window opens, so the worker does not wait for it.
      QMutexLocker L(&FKilit);
      W = Sayi(Deger(QStringLiteral("HABERGENISLIK")), 650);
      H = Sayi(Deger(QStringLiteral("HABERYUKSEKLIK")), 400);
    }
    HaberPenceresi()(U.toString(), W, H);
    return;
  }
  ShellExecuteEx(U.toString(), QString(), 1, QStringLiteral("open"));
}
