// The main form's queue worker: the transfer tick, the reload of the pending rows with
// their validation, the claim of a row, the hand-over to the chosen road, the results,
// the purge of old rows and the failure notice; the transfer list's grid and its actions.
#include "tanitor/AnaFormU.h"

#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/dkmailer/DkChromium2U.h"
#include "platform/db/ADConnection.h"
#include "platform/db/DataSource.h"
#include "platform/db/Fields.h"
#include "platform/db/drivers/DbDriver.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/NewControl.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"
#include "platform/vcl/Timer.h"
#include "tanitor/AkbsListesiU.h"
#include "tanitor/AktarimYoluU.h"
#include "tanitor/D_GenelU.h"
#include "tanitor/DkNotify2024.h"
#include "tanitor/TanitorGenelU.h"
#include "tanitor/jandarma/SrvShsYtkTml.h"

#include <QDateTime>
#include <QEventLoop>
#include <QHash>
#include <QThread>

#include <algorithm>
#include <exception>
#include <memory>

namespace {

// The police codes in the order of their ids (blank-separated).
const char16_t *const CPolisKodlari =
    u"TC KKTC AFG ALB DZA ASM AND AGO AIA ATA ATG ARG ARM ABW AUS AUT AZE BHS BHR BGD BRB BLR BEL BLZ "
    u"BEN BMU BTN BOL BIH BWA BVT BRA IOT BRN BGR BFA BDI KHM CMR CAN CPV CYM CAF TCD CHL CHN CXR CCK "
    u"COL COM COG COD COK CRI CIV HRV CUB CYP CZE DNK DJI DMA DOM ECU EGY SLV GNQ ERI EST ETH FRO FLK "
    u"FJI FIN FRA GUF PYF ATF GAB GMB GEO DEU GHA GIB GRC GRL GRD GLP GUM GTM GBG GIN GNB GUY HTI HMD "
    u"HND HKG HUN ISL IND IDN IRN IRQ IRL ISR ITA JAM JPN GBJ JOR KAZ KEN KIR PRK KOR KWT KGZ LAO LVA "
    u"LBN LSO LBR LBY LIE LTU LUX MAC MKD MDG MWI MYS MDV MLI MLT MHL MTQ MRT MUS MYT MEX FSM MDA MCO "
    u"MNG MSR MAR MOZ MMR NAM NRU NPL NLD ANT NCL NZL NIC NER NGA NIU NFK MNP NOR OMN PAK PLW PSE PAN "
    u"PNG PRY PER PHL PCN POL PRT PRI QAT REU ROU RUS RWA SHN KNA LCA SPM VCT WSM SMR STP SAU SEN SCG "
    u"SYC SLE SGP SVK SVN SLB SOM ZAF SGS ESP LKA SDN SUR SJM SWZ SWE CHE SYR TWN TJK TZA THA TLS TGO "
    u"TKL TON TTO TUN TKM TCA TUV UGA UKR ARE GBR USA UMI URY UZB VUT VAT VEN VNM VGB VIR WLF ESH YEM "
    u"ZMB ZIM KS";

// The fixed numbers of the worker's diagnostic lines.
constexpr int CLogAyarYok = 1031;
constexpr int CLogTikHatasi = 1032;
constexpr int CLogSonucYazilamadi = 1033;
constexpr int CLogBekleyenYazildi = 1034;

// OTEL_AKBS.ISLEM_MESAJ: VARCHAR(500) of the database's code page WIN1254.
constexpr int CMesajUzunlugu = 500;

const QString CAyarYok = QStringLiteral("Ayarlar - Giriş Bilgileri Yok");
// The reason the listed rows wait while "Durdur" holds the worker.
const QString CDurduruldu = QStringLiteral("Aktarım durduruldu (\"Başlat\" ile sürer).");
const QString CSecili = QStringLiteral("Seçili kayıt silinsin mi?");
const QString CSilindi = QStringLiteral("Kullanıcı tarafından silindi.");

// The engine's refusal of a row another transaction holds: the lock conflict, and the
// update conflict (reported as a deadlock with the update conflict beneath it).
bool KilitCakismasi(const DbDriver::EDbEngineError &E) { return E.IsLockConflict(); }

// Ends the connection's transaction without raising (a lost connection has none left).
void SessizGeriAl(TADConnection *C) {
  try {
    if (C && C->Connected() && C->InTransaction())
      C->Rollback();
  } catch (const std::exception &) {
  }
}

const QString CUpdateSonuc = QStringLiteral("UPDATE OTEL_AKBS SET ISLEM_SONUC = :ISLEM_SONUC, ISLEM_MESAJ = "
                                            ":ISLEM_MESAJ, ISLEM_ZAMANI = :ISLEM_ZAMANI WHERE BLKODU = :BLKODU");

} // namespace

namespace Tanitor {

QString SonucMetniSigdir(const QString &AMetin) {
  // Composed forms first: a letter written with a combining mark is one letter of the
  // code page ("I" and U+0307 are "İ").
  const QString Metin = AMetin.normalized(QString::NormalizationForm_C);
  QString R;
  R.reserve(qMin<qsizetype>(Metin.size(), CMesajUzunlugu));
  for (qsizetype I = 0; I < Metin.size() && R.size() < CMesajUzunlugu; ++I) {
    const QChar C = Metin.at(I);
    if (C.isHighSurrogate() && I + 1 < Metin.size() && Metin.at(I + 1).isLowSurrogate()) {
      // A character outside the basic plane is one character the column lacks.
      R += QLatin1Char('?');
      ++I;
      continue;
    }
    // The code page's undefined places (shown as C1 controls) are no characters of it.
    const bool Var = !C.isSurrogate() && !(C.unicode() >= 0x80 && C.unicode() <= 0x9F) && IsCp1254Encodable(QString(C));
    R += Var ? C : QLatin1Char('?');
  }
  return R;
}

} // namespace Tanitor

// ---------------------------------------------------------------------------------------
// The transfer list.

void TAnaF::CreateAktarimListesi() {
  UlkeListeleriniHazirla();
  // Under the grid: the delete button and the number of rows of the last load.
  auto *PanelAlt = new TPanel(this);
  PanelAlt->SetName(QStringLiteral("PanelAktarimAlt"));
  PanelAlt->SetParent(GroupBoxAktarim);
  PanelAlt->SetAlign(alBottom);
  PanelAlt->SetHeight(34);
  PanelAlt->SetCaption(QString());
  PanelAlt->SetBevelOuter(bvNone);
  BtnSeciliKaydiSil = NewControl<TButton>(this, PanelAlt, "BtnSeciliKaydiSil", 4, 4, 130, 26);
  BtnSeciliKaydiSil->SetCaption(QStringLiteral("Seçili Kaydı Sil"));
  BtnSeciliKaydiSil->OnClick = [this](TObject *Sender) { BtnSeciliKaydiSilClick(Sender); };
  LabelToplamKayit = NewControl<TLabel>(this, PanelAlt, "LabelToplamKayit", 150, 9, 200, 16);
  LabelToplamKayit->SetCaption(QStringLiteral("Toplam Kayıt Sayısı : "));
  LabelBeklemeNedeni = NewControl<TLabel>(this, PanelAlt, "LabelBeklemeNedeni", 360, 2, 620, 30);
  LabelBeklemeNedeni->setStyleSheet(QStringLiteral("color: #B00000; font-weight: bold;"));
  // The reason is read whole: it reaches the list's right edge and breaks into lines there
  // (the bar grows for them), and its tool tip holds it too.
  LabelBeklemeNedeni->SetWordWrap(true);
  LabelBeklemeNedeni->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  PanelAlt->OnResize = [this](TObject *) { BeklemeNedeniYerlestir(); };

  DKRXDBGrid1 = new TDKRXDBGrid(this);
  DKRXDBGrid1->SetName(QStringLiteral("DKRXDBGrid1"));
  DKRXDBGrid1->SetParent(GroupBoxAktarim);
  DKRXDBGrid1->SetAlign(alClient);
  DKRXDBGrid1->SetReadOnly(true);
  DKRXDBGrid1->SetDataSource(Musteri_S);
  const struct {
    const char *Field;
    const char *Caption;
    int Width;
  } Sutunlar[] = {{"ISLEM_TURU_STR", "İşlem Türü", 72}, {"TC_NO", "T.C.", 90},
                  {"BELGE_NO", "Belge No", 80},          {"ADI", "Adı", 90},
                  {"SOYADI", "Soyadı", 90},              {"CINSIYET_STR", "Cinsiyet", 60},
                  {"BABA_ADI", "Baba Adı", 80},          {"ANNE_ADI", "Anne Adı", 80},
                  {"DOGUM_TARIHI", "Doğum Tarihi", 84},  {"DOGUM_YERI", "Doğum Yeri", 80},
                  {"ULKE_KODU", "Ülke Kodu", 64},        {"PLAKA", "Plaka", 70},
                  {"ODA_NO", "Oda No", 54},              {"GIRIS_TARIHI", "Giriş Tarihi", 84},
                  {"CIKIS_TARIHI", "Çıkış Tarihi", 84},  {"MEDENI_HALI_STR", "Medeni Hali", 72},
                  {"ISLEM_MESAJ", "İşlem Mesajı", 360}};
  DKRXDBGrid1->Columns().BeginUpdate();
  for (const auto &S : Sutunlar) {
    TColumn *C = DKRXDBGrid1->Columns().Add();
    C->SetFieldName(QString::fromLatin1(S.Field));
    C->Title().SetCaption(QString::fromUtf8(S.Caption));
    C->SetWidth(S.Width);
  }
  DKRXDBGrid1->Columns().EndUpdate();
  DKRXDBGrid1->OnGetCellParams = [this](TObject *, TField *, TFont &AFont, TColor &ABackground, bool AHighlight) {
    Tanitor::AkbsSatirRengi(Musteri_M, AFont, ABackground, AHighlight);
  };
  DKRXDBGrid1->OnDblClick = [this](TObject *Sender) { DKRXDBGrid1DblClick(Sender); };
}

void TAnaF::UlkeListeleriniHazirla() {
  PolisUlkeleri = std::make_unique<TStringList>();
  for (const QString &K : QString::fromUtf16(CPolisKodlari).split(QLatin1Char(' '), Qt::SkipEmptyParts))
    PolisUlkeleri->Add(K);
  JandarmaUlkeleri = std::make_unique<TStringList>();
  // The members of the service's country list with the code each stands for.
  for (const QString &S : SrvShsYtkTml::UlkeSatirlari())
    JandarmaUlkeleri->Add(S);
  // Every check-in row of a reload is looked up: by a table, not by walking the lists.
  for (int K = 0; K < PolisUlkeleri->Count(); ++K)
    FPolisSirasi.insert(PolisUlkeleri->Strings(K).toUpper(), K);
  for (int K = 0; K < JandarmaUlkeleri->Count(); ++K) {
    const QStringList Parca = JandarmaUlkeleri->Strings(K).split(QLatin1Char('='));
    // The first line has no code and never matches; the first line of a code decides.
    if (!Parca.value(0).isEmpty() && !FJandarmaKimligi.contains(Parca.value(0)))
      FJandarmaKimligi.insert(Parca.value(0), Parca.value(2));
  }
}

// ---------------------------------------------------------------------------------------
// The tick.

void TAnaF::TimerMusteriAktarTimer(TObject *) {
  // 1. Only with complete settings and while not paused. The pending rows are listed all
  // the same (from the first start of a new desk on), with the reason they wait; a road
  // waiting for its pages keeps the list it works on.
  const bool Tamam = AyarlarTamam();
  if (!Tamam || TimerMusteriAktar->Tag() == 1) {
    LogYaz(CLogAyarYok, CAyarYok);
    if (!FTikSuruyor && D_Genel && D_Genel->Zenvara_DB->Connected()) {
      try {
        AktarimListesiYukle();
        BekleyenSonuclariGoster();
      } catch (const std::exception &E) {
        DurumYaz(ExceptionMessage(E));
        LogYaz(CLogTikHatasi, ExceptionMessage(E));
      }
    }
    BeklemeNedeniYaz(Tamam ? CDurduruldu : CAyarYok);
    return;
  }
  // A road waiting for its pages lets messages run: no tick starts inside a tick.
  if (FTikSuruyor)
    return;
  FTikSuruyor = true;
  TimerMusteriAktar->SetEnabled(false);
  QString Hata;
  try {
    // Results kept from an earlier tick go to the database before the rows are read.
    BekleyenSonuclariYaz();
    AktarimListesiYukle();
    BekleyenSonuclariGoster();
    // The road tells anew why the rows wait.
    BeklemeNedeniYaz(QString());
    AktarimYap();
    HataBildir();
  } catch (const EAbort &) {
  } catch (const std::exception &E) {
    Hata = ExceptionMessage(E);
  } catch (...) {
    Hata = QStringLiteral("?");
  }
  FTikSuruyor = false;
  // 2. The timer runs again in every case; an error is not put in a box every 30
  // seconds: the status bar and the diagnostic log show it, the next tick tries again.
  TimerMusteriAktar->SetEnabled(true);
  if (!Hata.isEmpty()) {
    DurumYaz(Hata);
    LogYaz(CLogTikHatasi, Hata);
  }
}

void TAnaF::ZamanlayiciAc() {
  if (!FTikSuruyor)
    TimerMusteriAktar->SetEnabled(true);
}

void TAnaF::BeklemeNedeniYaz(const QString &AMetin) {
  const QString Metin = Musteri_M->Active() && !Musteri_M->IsEmpty() ? AMetin : QString();
  LabelBeklemeNedeni->SetCaption(Metin);
  LabelBeklemeNedeni->setToolTip(Metin);
  BeklemeNedeniYerlestir();
}

void TAnaF::BeklemeNedeniYerlestir() {
  auto *Alt = dynamic_cast<TPanel *>(LabelBeklemeNedeni->parentWidget());
  if (!Alt)
    return;
  const int Sol = LabelBeklemeNedeni->Left();
  const int Genislik = std::max(80, Alt->Width() - Sol - 6);
  const int Yukseklik = std::max(30, LabelBeklemeNedeni->heightForWidth(Genislik));
  LabelBeklemeNedeni->SetBounds(Sol, 2, Genislik, Yukseklik);
  if (Alt->Height() != Yukseklik + 4)
    Alt->SetHeight(std::max(34, Yukseklik + 4));
}

// ---------------------------------------------------------------------------------------
// Reload and validation.

void TAnaF::AktarimListesiYukle() {
  // 1. An empty list that does not repaint while it fills.
  Musteri_M->DisableControls();
  struct TYenidenCiz {
    TDataSet *D;
    ~TYenidenCiz() { D->EnableControls(); }
  } Ciz{Musteri_M};
  Musteri_M->EmptyDataSet();
  // 2. The pending rows younger than 90 days, in key order.
  std::unique_ptr<TDkAdQuery> Q(gDkZenvaraGenel->QueryCreate(
      D_Genel->Zenvara_DB,
      QStringLiteral("SELECT * FROM OTEL_AKBS WHERE COALESCE(ISLEM_SONUC,0)=0 AND (DATEDIFF(DAY, ISLEM_ZAMANI, "
                     "CURRENT_TIMESTAMP) < 90 OR ISLEM_ZAMANI IS NULL) ORDER BY BLKODU ASC"),
      true, gDkZenvaraGenel));
  // 3. Every row into the list, loaded as a whole (the calculated texts are worked out for
  // the rows read afterwards), each check-in row with the country check its post would
  // make.
  TField *Tur = Q->FieldByName(QStringLiteral("ISLEM_TURU"));
  TField *Sonuc = Q->FieldByName(QStringLiteral("ISLEM_SONUC"));
  TField *Ulke = Q->FieldByName(QStringLiteral("ULKE_KODU"));
  TField *KaynakMesaj = Q->FieldByName(QStringLiteral("ISLEM_MESAJ"));
  TField *KaynakUlkeId = Q->FindField(QStringLiteral("ULKE_ID"));
  TField *Mesaj = Musteri_M->FieldByName(QStringLiteral("ISLEM_MESAJ"));
  TField *UlkeId = Musteri_M->FieldByName(QStringLiteral("ULKE_ID"));
  TADMemTable::TRowLoader Yukle(*Musteri_M, *Q);
  int Sayi = 0;
  for (; !Q->Eof(); Q->Next()) {
    if (!FDogrulamaKapali && Tur->AsInteger() == 1) {
      const TUlkeBulgusu B = UlkeDenetle(Sonuc->AsInteger(), Ulke->AsString(), KaynakMesaj->AsString(),
                                         KaynakUlkeId ? KaynakUlkeId->AsString() : QString());
      if (B.UlkeDegisti)
        Yukle.Set(UlkeId, B.UlkeId);
      if (B.MesajDegisti)
        Yukle.Set(Mesaj, B.Mesaj);
    }
    Yukle.Append();
    ++Sayi;
  }
  Yukle.Finish();
  Q.reset();
  Musteri_M->First();
  // 4. The count of the load.
  LabelToplamKayit->SetCaption(QStringLiteral("Toplam Kayıt Sayısı : %1").arg(Sayi));
}

void TAnaF::Musteri_MBeforePost(TDataSet *D) {
  // Results are recorded without the check; check-outs carry no country check.
  if (FDogrulamaKapali || D->FieldByName(QStringLiteral("ISLEM_TURU"))->AsInteger() != 1)
    return;
  TField *Mesaj = D->FieldByName(QStringLiteral("ISLEM_MESAJ"));
  TField *UlkeId = D->FieldByName(QStringLiteral("ULKE_ID"));
  const TUlkeBulgusu B = UlkeDenetle(D->FieldByName(QStringLiteral("ISLEM_SONUC"))->AsInteger(),
                                     D->FieldByName(QStringLiteral("ULKE_KODU"))->AsString(), Mesaj->AsString(),
                                     UlkeId->AsString());
  if (B.UlkeDegisti)
    UlkeId->SetAsString(B.UlkeId);
  if (B.MesajDegisti)
    Mesaj->SetAsString(B.Mesaj);
}

TAnaF::TUlkeBulgusu TAnaF::UlkeDenetle(int ASonuc, const QString &AKod, const QString &AMesaj,
                                       const QString &AUlkeId) const {
  TUlkeBulgusu B;
  auto Ekle = [&](const QString &ABulgu) {
    B.Mesaj = AMesaj + ((ASonuc == 3 || ASonuc == 4) ? QStringLiteral(",") : QString()) + ABulgu;
    B.MesajDegisti = true;
  };
  const QString Kod = AKod.trimmed();
  if (Kod.isEmpty()) {
    Ekle(QStringLiteral("Ülke Kodu Yok"));
    return B;
  }
  if (PolisYolu()) {
    // Letter case does not count; id 201 is not given.
    const int I = FPolisSirasi.value(Kod.toUpper(), -1);
    if (I < 0)
      Ekle(QStringLiteral("Hatalı Ülke Kodu"));
    else {
      B.UlkeId = QString::number(I < 200 ? I + 1 : I + 2);
      B.UlkeDegisti = true;
    }
    return B;
  }
  // The code as it stands.
  QString UlkeId = AUlkeId;
  if (const auto It = FJandarmaKimligi.constFind(Kod); It != FJandarmaKimligi.constEnd()) {
    UlkeId = B.UlkeId = It.value();
    B.UlkeDegisti = true;
  }
  if (UlkeId.isEmpty())
    Ekle(QStringLiteral("Hatalı Ülke Kodu"));
  return B;
}

// ---------------------------------------------------------------------------------------
// The road.

void TAnaF::AktarimYap() {
  const bool Polis = PolisYolu();
  TAktarimYolu *Yol = AktarimYolu(Polis);
  if (!Yol)
    return;
  if (!Yol->Hazir(this)) {
    BeklemeNedeniYaz(Yol->HazirDegilNedeni(this));
    return;
  }
  // The police road sends only after its home page was reached.
  if (Polis && !KBSisLogin) {
    BeklemeNedeniYaz(Tanitor::PolisGirisiBekleniyor());
    return;
  }
  if (Musteri_M->IsEmpty()) {
    Yol->Bosta(this);
    return;
  }
  // The first pending row that no other copy holds and whose answer is not kept unwritten;
  // one row a tick.
  for (Musteri_M->First(); !Musteri_M->Eof(); Musteri_M->Next()) {
    if (Musteri_M->FieldByName(QStringLiteral("ISLEM_SONUC"))->AsInteger() >= 3)
      continue;
    const qint64 Kod = Musteri_M->FieldByName(QStringLiteral("BLKODU"))->AsLargeInt();
    if (SonucBekliyor(Kod) || KayitTalepEt(Kod) != TTalep::Alindi)
      continue;
    // The claim let events run: the row is found again by its key.
    if (!Musteri_M->Locate(QStringLiteral("BLKODU"), Variant(Kod))) {
      TalebiBirak();
      return;
    }
    AktifKayitAl();
    try {
      Yol->Aktar(this);
    } catch (...) {
      TalebiBirak();
      throw;
    }
    // Without a result the row stays pending for a later tick.
    TalebiBirak();
    return;
  }
}

TAnaF::TTalep TAnaF::KayitTalepEt(qint64 AKod) {
  if (!FTalepDB) {
    FTalepDB = new TDkAdConnection(this);
    FTalepDB->SetName(QStringLiteral("Talep_DB"));
  }
  if (!FTalepDB->Connected()) {
    // Zenvara_DB's database and user. A row another copy holds is refused after a wait of
    // one second: only a waiting request makes the engine look for lock owners whose
    // process has died, so that the claim of a copy killed on its row is given back
    // here and the row sent (without any wait the dead claim would hold the row).
    FTalepDB->SetDriverName(D_Genel->Zenvara_DB->DriverName());
    FTalepDB->LoginPrompt = false;
    FTalepDB->Params()->Clear();
    for (int I = 0; I < D_Genel->Zenvara_DB->Params()->Count(); ++I) {
      const QString S = D_Genel->Zenvara_DB->Params()->Strings(I);
      if (!S.trimmed().startsWith(QLatin1String("LockTimeout"), Qt::CaseInsensitive))
        FTalepDB->Params()->Add(S);
    }
    FTalepDB->Params()->Add(QStringLiteral("LockTimeout=1"));
    FTalepDB->Open();
  }
  SessizGeriAl(FTalepDB);
  FTalepDB->StartTransaction();
  // The update waits for a row another copy holds: the lock wait, and for the row of a
  // copy that died until the engine has found its owner gone (a deadlock scan, some
  // seconds later). It runs on a thread of its own meanwhile: the window keeps painting
  // and its timers run. The user's input waits until the claim is decided, as an action of
  // the user's on the very row would wait for this claim's lock on the form's own thread.
  qint64 Satir = 0;
  std::exception_ptr Hata;
  TADConnection *C = FTalepDB;
  {
    QEventLoop Dongu;
    std::unique_ptr<QThread> Is(QThread::create([&Satir, &Hata, C, AKod] {
      try {
        Satir = C->ExecSQL(QStringLiteral("UPDATE OTEL_AKBS SET ISLEM_SONUC = 0 WHERE BLKODU = :BLKODU AND "
                                          "COALESCE(ISLEM_SONUC, 0) = 0"),
                           {AKod});
      } catch (...) {
        Hata = std::current_exception();
      }
    }));
    QObject::connect(Is.get(), &QThread::finished, &Dongu, &QEventLoop::quit, Qt::QueuedConnection);
    Is->start();
    Dongu.exec(QEventLoop::ExcludeUserInputEvents);
    Is->wait();
  }
  if (Hata) {
    SessizGeriAl(FTalepDB);
    try {
      std::rethrow_exception(Hata);
    } catch (const DbDriver::EDbEngineError &E) {
      if (KilitCakismasi(E))
        return TTalep::Tutuluyor;
      throw;
    }
  }
  if (Satir != 1) {
    // Done by another copy since the reload.
    SessizGeriAl(FTalepDB);
    return TTalep::Bitmis;
  }
  FTalepKodu = AKod;
  return TTalep::Alindi;
}

void TAnaF::TalebiBirak() {
  if (FTalepKodu == 0)
    return;
  FTalepKodu = 0;
  SessizGeriAl(FTalepDB);
}

void TAnaF::AktifKayitAl() {
  auto F = [this](const char *AName) { return Musteri_M->FieldByName(QString::fromLatin1(AName)); };
  BLKODU = F("BLKODU")->AsLargeInt();
  TC_NO = F("TC_NO")->AsString();
  BELGE_NO = F("BELGE_NO")->AsString();
  ADI = F("ADI")->AsString();
  SOYADI = F("SOYADI")->AsString();
  BABA_ADI = F("BABA_ADI")->AsString();
  ANNE_ADI = F("ANNE_ADI")->AsString();
  DOGUM_TARIHI = F("DOGUM_TARIHI")->AsDateTime();
  DOGUM_YERI = F("DOGUM_YERI")->AsString();
  ULKE_KODU = F("ULKE_KODU")->AsString();
  PLAKA = F("PLAKA")->AsString();
  ODA_NO = F("ODA_NO")->AsString();
  ISLEM_TURU = F("ISLEM_TURU")->AsInteger();
  ULKE_ID = F("ULKE_ID")->AsString();
  CINSIYET = F("CINSIYET")->AsInteger();
  // The hotel stores 0 for men and 1 for women; both roads carry 1 and 2.
  if (gMisafiraModu && !F("CINSIYET")->IsNull() && (CINSIYET == 0 || CINSIYET == 1))
    ++CINSIYET;
  GIRIS_TARIHI = F("GIRIS_TARIHI")->AsDateTime();
  CIKIS_TARIHI = F("CIKIS_TARIHI")->AsDateTime();
  MEDENI_HALI = F("MEDENI_HALI")->AsInteger();
  bool Sayi = false;
  JAN_ULKE_ID = ULKE_ID.trimmed().toInt(&Sayi);
  if (!Sayi)
    JAN_ULKE_ID = 0;
}

// ---------------------------------------------------------------------------------------
// Results.

void TAnaF::IslemSonucYaz(const QString &AMesaj, int Kod) {
  // The text as the result column can hold it, in the list as in the database.
  const QString Mesaj = Tanitor::SonucMetniSigdir(AMesaj);
  // 1. No tick meanwhile.
  TimerMusteriAktar->SetEnabled(false);
  // 2. A row no longer in the list is not written.
  if (!Musteri_M->Locate(QStringLiteral("BLKODU"), Variant(BLKODU))) {
    ZamanlayiciAc();
    return;
  }
  // 3. The list row: a result after a failure goes on a new line.
  {
    FDogrulamaKapali = true;
    struct TGeri {
      bool &B;
      ~TGeri() { B = false; }
    } Geri{FDogrulamaKapali};
    TField *MesajF = Musteri_M->FieldByName(QStringLiteral("ISLEM_MESAJ"));
    TField *SonucF = Musteri_M->FieldByName(QStringLiteral("ISLEM_SONUC"));
    const int Onceki = SonucF->AsInteger();
    Musteri_M->Edit();
    MesajF->SetAsString(MesajF->AsString() + ((Onceki == 3 || Onceki == 4) ? QStringLiteral("\r\n") : QString()) +
                        Mesaj);
    SonucF->SetAsInteger(Kod);
    Musteri_M->Post();
  }
  // The row's submission is settled by this result.
  FCevapsizGonderimler.remove(BLKODU);
  // 4. The row in the database: in the claim's transaction when this is the claimed row,
  // as a transaction of its own otherwise.
  const QDateTime Zaman = QDateTime::currentDateTime();
  if (FTalepKodu != 0 && FTalepKodu == BLKODU) {
    try {
      TalepliSonucuYaz(BLKODU, Kod, Mesaj, Zaman);
    } catch (const std::exception &E) {
      // The answer is in hand: it is kept and written at the next ticks; the guest is not
      // sent again for it.
      FBekleyenSonuclar.append(TBekleyenSonuc{BLKODU, Kod, Mesaj, Zaman});
      const QString Metin = QStringLiteral("İşlem sonucu veritabanına yazılamadı; yazma tekrar denenecek: %1")
                                .arg(ExceptionMessage(E));
      DurumYaz(Metin);
      LogYaz(CLogSonucYazilamadi, Metin);
      ZamanlayiciAc();
      return;
    }
  } else {
    TADConnection *C = D_Genel->Zenvara_DB;
    try {
      if (!C->InTransaction())
        C->StartTransaction();
      C->ExecSQL(CUpdateSonuc, {Kod, Mesaj, Zaman, BLKODU});
      C->Commit();
    } catch (...) {
      SessizGeriAl(C);
      ZamanlayiciAc();
      throw;
    }
  }
  // 5. The transfer log of today shows it (listed once the result is in the database).
  if (DateEditGirisTarihi->Date() == Date() && DateEditCikisTarihi->Date() == Date())
    LogListele();
  // 6. The rows of 90 days or more, once after a start-up that found them.
  if (gEskiKayitSil) {
    TADConnection *Z = D_Genel->Zenvara_DB;
    try {
      if (!Z->InTransaction())
        Z->StartTransaction();
      Z->ExecSQL(QStringLiteral("DELETE FROM OTEL_AKBS WHERE DATEDIFF(DAY, ISLEM_ZAMANI, CURRENT_TIMESTAMP) >= 90"));
      Z->Commit();
    } catch (...) {
      // The flag stays: the next result tries again.
      SessizGeriAl(Z);
      ZamanlayiciAc();
      throw;
    }
    gEskiKayitSil = false;
  }
  // 7. The timer runs again.
  ZamanlayiciAc();
}

void TAnaF::TalepliSonucuYaz(qint64 AKod, int ASonuc, const QString &AMesaj, const QDateTime &AZaman) {
  try {
    if (!FTalepDB->InTransaction())
      FTalepDB->StartTransaction();
    FTalepDB->ExecSQL(CUpdateSonuc, {ASonuc, AMesaj, AZaman, AKod});
    FTalepDB->Commit();
  } catch (...) {
    SessizGeriAl(FTalepDB);
    FTalepKodu = 0;
    throw;
  }
  FTalepKodu = 0;
}

bool TAnaF::SonucBekliyor(qint64 AKod) const {
  for (const TBekleyenSonuc &S : FBekleyenSonuclar)
    if (S.BlKodu == AKod)
      return true;
  return false;
}

void TAnaF::BekleyenSonuclariYaz() {
  bool Yazildi = false;
  for (qsizetype I = 0; I < FBekleyenSonuclar.size();) {
    const TBekleyenSonuc S = FBekleyenSonuclar.at(I);
    // Written in a claim of its row, as a row to send is: while another copy holds the row
    // it waits; a result recorded meanwhile (by another copy or by the user) stays.
    const TTalep T = KayitTalepEt(S.BlKodu);
    if (T == TTalep::Tutuluyor) {
      ++I;
      continue;
    }
    if (T == TTalep::Bitmis) {
      FBekleyenSonuclar.removeAt(I);
      continue;
    }
    try {
      TalepliSonucuYaz(S.BlKodu, S.Kod, S.Mesaj, S.Zaman);
    } catch (const std::exception &E) {
      const QString Metin = QStringLiteral("İşlem sonucu veritabanına yazılamadı; yazma tekrar denenecek: %1")
                                .arg(ExceptionMessage(E));
      DurumYaz(Metin);
      LogYaz(CLogSonucYazilamadi, Metin);
      ++I;
      continue;
    }
    FBekleyenSonuclar.removeAt(I);
    Yazildi = true;
    LogYaz(CLogBekleyenYazildi, QStringLiteral("Bekleyen işlem sonucu yazıldı (kayıt %1).").arg(S.BlKodu));
  }
  if (Yazildi) {
    DurumYaz(QString());
    if (DateEditGirisTarihi->Date() == Date() && DateEditCikisTarihi->Date() == Date())
      LogListele();
  }
}

void TAnaF::BekleyenSonuclariGoster() {
  if (FBekleyenSonuclar.isEmpty())
    return;
  FDogrulamaKapali = true;
  struct TGeri {
    bool &B;
    ~TGeri() { B = false; }
  } Geri{FDogrulamaKapali};
  for (const TBekleyenSonuc &S : FBekleyenSonuclar) {
    if (!Musteri_M->Locate(QStringLiteral("BLKODU"), Variant(S.BlKodu)))
      continue;
    TField *MesajF = Musteri_M->FieldByName(QStringLiteral("ISLEM_MESAJ"));
    Musteri_M->Edit();
    MesajF->SetAsString(MesajF->AsString() + S.Mesaj);
    Musteri_M->FieldByName(QStringLiteral("ISLEM_SONUC"))->SetAsInteger(S.Kod);
    Musteri_M->Post();
  }
  Musteri_M->First();
}

bool TAnaF::EskiKayitVarmi() {
  const Variant V = gDkZenvaraGenel->SQLCalistir1(
      D_Genel->Zenvara_DB,
      QStringLiteral("SELECT COUNT(BLKODU) FROM OTEL_AKBS WHERE DATEDIFF(DAY, ISLEM_ZAMANI, CURRENT_TIMESTAMP) >= 90"),
      Variant(0));
  return V.toLongLong() > 0;
}

void TAnaF::HataBildir() {
  if (!Musteri_M->Active() || Musteri_M->IsEmpty())
    return;
  // The first failed row decides the notice; the list keeps its place.
  const TBookmark Yer = Musteri_M->GetBookmark();
  Musteri_M->DisableControls();
  int Kod = 0;
  for (Musteri_M->First(); !Musteri_M->Eof() && Kod == 0; Musteri_M->Next()) {
    const int S = Musteri_M->FieldByName(QStringLiteral("ISLEM_SONUC"))->AsInteger();
    if (S == 3 || S == 4)
      Kod = S;
  }
  if (Musteri_M->BookmarkValid(Yer))
    Musteri_M->GotoBookmark(Yer);
  Musteri_M->EnableControls();
  if (Kod == 3)
    DkNotify1->Notify(QStringLiteral("AKBS Çıkış İşlemleri"),
                      QStringLiteral("Bazı müşterilerin çıkış işlemi yapılamadı. Lütfen kontrol ediniz."),
                      QStringLiteral("AKBSISLEM"), 20000, 0, 0, false, QString());
  else if (Kod == 4)
    DkNotify1->Notify(QStringLiteral("AKBS Giriş İşlemleri"),
                      QStringLiteral("Bazı müşterilerin giriş işlemi yapılamadı. Lütfen kontrol ediniz."),
                      QStringLiteral("AKBSISLEM"), 20000, 0, 0, false, QString());
}

// ---------------------------------------------------------------------------------------
// The user's actions.

void TAnaF::BtnSeciliKaydiSilClick(TObject *) {
  if (!Musteri_M->Active() || Musteri_M->IsEmpty())
    return;
  TimerMusteriAktar->SetEnabled(false);
  AktifKayitAl();
  try {
    if (gDkZenvaraGenel->MesajYESNO(CSecili, 256, 32) == 6)
      IslemSonucYaz(CSilindi, 5);
  } catch (...) {
    ZamanlayiciAc();
    throw;
  }
  // A road still working on its row (waiting for a page) finds its own row current again.
  if (FTalepKodu != 0 && Musteri_M->Locate(QStringLiteral("BLKODU"), Variant(FTalepKodu)))
    AktifKayitAl();
  ZamanlayiciAc();
}

void TAnaF::DKRXDBGrid1DblClick(TObject *) {
  TField *F = DKRXDBGrid1->SelectedField();
  if (!F || F->FieldName() != QLatin1String("ISLEM_MESAJ") || F->AsString().isEmpty())
    return;
  // No tick while the message is read; the worker is left as it was (a paused one stays
  // paused).
  const int Tag = TimerMusteriAktar->Tag();
  const bool Acik = TimerMusteriAktar->Enabled();
  TimerMusteriAktar->SetEnabled(false);
  TimerMusteriAktar->SetTag(1);
  QString Metin = F->AsString();
  const qsizetype Virgul = Metin.indexOf(QLatin1Char(','));
  if (Virgul >= 0)
    Metin.replace(Virgul, 1, QStringLiteral("\n"));
  ShowMessage(Metin);
  TimerMusteriAktar->SetTag(Tag);
  TimerMusteriAktar->SetEnabled(Acik || Tag == 0);
}

void TAnaF::actDurdurExecute(TObject *) {
  if (TimerMusteriAktar->Tag() != 1) {
    // Paused: the tick at once only writes its diagnostic line.
    TimerMusteriAktar->SetTag(1);
    actDurdur->SetCaption(QStringLiteral("Başlat"));
    actDurdur->SetImageIndex(1);
    TimerMusteriAktarTimer(actDurdur);
    return;
  }
  PolisSayfasiAc();
  TimerMusteriAktar->SetTag(0);
  actDurdur->SetCaption(QStringLiteral("Durdur"));
  actDurdur->SetImageIndex(0);
  BeklemeNedeniYaz(QString());
}

// ---------------------------------------------------------------------------------------
// Roads.

void TAnaF::SetAktarimYolu(bool APolis, std::unique_ptr<TAktarimYolu> AYol) {
  (APolis ? FPolisYolu : FJandarmaYolu) = std::move(AYol);
}

TAktarimYolu *TAnaF::AktarimYolu(bool APolis) const { return (APolis ? FPolisYolu : FJandarmaYolu).get(); }
