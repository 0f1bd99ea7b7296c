#include "dklib/dkmailer/DkNotU.h"

#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/util/DkFindFileU.h"
#include "dklib/core/util/UtilsU.h"
#include "dklib/dkmailer/DkNot1U.h"
#include "dklib/dkmailer/DkNot2U.h"
#include "dklib/dkmailer/DkNotifyOrtakU.h"
#include "dklib/dkmailer/NotListeU.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/vcl/Timer.h"

#include <QDateTime>
#include <QFile>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QScreen>

#include <cmath>
#include <cstring>
#include <memory>

namespace {

// Colours a form's header like the host's.
void BaslikRenkleri(TDKFormHeader *AHedef, const TDKFormHeader *AKaynak) {
  if (!AHedef || !AKaynak)
    return;
  AHedef->SetTitleFontColor(AKaynak->TitleFontColor());
  AHedef->SetStartColor(AKaynak->StartColor());
  AHedef->SetEndColor(AKaynak->EndColor());
}

QRect EkranAlani() {
  if (QScreen *S = QGuiApplication::primaryScreen())
    return S->geometry();
  return QRect(0, 0, 1024, 768);
}

} // namespace

TDkNot::TDkNot(TComponent *AOwner) : QObject(nullptr), TComponent(AOwner) {
  FKontrolTimer = new TTimer(this);
  FKontrolTimer->SetInterval(30000);
  FKontrolTimer->SetEnabled(false);
  FKontrolTimer->SetOnTimer([this](TObject *) { KontrolTimerTimer(); });
}

void TDkNot::SetActive(bool AValue) {
  FActive = AValue;
  FKontrolTimer->SetEnabled(AValue);
}

int TDkNot::KontrolAraligi() const { return FKontrolTimer->Interval(); }

void TDkNot::SetKontrolAraligi(int AValue) {
  if (AValue == FKontrolTimer->Interval())
    return;
  FKontrolTimer->SetEnabled(false);
  FKontrolTimer->SetInterval(AValue);
  FKontrolTimer->SetEnabled(true);
}

void TDkNot::KontrolTimerTimer() {
  if (!FActive || !FParentForm)
    return;
  try {
    const TDateTime Simdi = Saat ? Saat() : Now();
    const qint64 Bugun = static_cast<qint64>(std::floor(Simdi));
    const qint64 GunMs = std::llround((Simdi - std::floor(Simdi)) * 86400000.0);
    // A closed session rings nothing.
    if (auto *Durum = dynamic_cast<TLabel *>(FParentForm->FindComponent(QStringLiteral("Label1")));
        Durum && Durum->Caption() == QStringLiteral("Oturum Kapalı"))
      return;
    bool Ilk = true;
    for (TDkNot1F *W : NotPencereleri()) {
      if (W->Image1->isHidden())
        continue;
      // 1. Its day and its time of day (text that is no date is today; no time, never).
      TDateTime Tarih = 0, Zaman = 0;
      const qint64 Gun = TryStrToDate(W->Label3->Caption(), Tarih) ? static_cast<qint64>(std::floor(Tarih)) : Bugun;
      if (!TryStrToTime(W->Label4->Caption(), Zaman))
        continue;
      if (Bugun < Gun || GunMs < std::llround((Zaman - std::floor(Zaman)) * 86400000.0))
        continue;
      // 3. A hidden note shows itself.
      if (!W->isVisible()) {
        W->ShowNoActivate();
        DegerKaydet(W->DosyaYolu(), QStringLiteral("D_GOSTER"), QStringLiteral("-1"));
      }
      // 4. The bell blinks.
      W->Timer1->SetEnabled(true);
      // 5. One sound for the pass.
      if (Ilk) {
        Ilk = false;
        const bool Dosya = !NotifySoundFile.isEmpty() && FileExists(NotifySoundFile);
        const QString Ses = Dosya ? NotifySoundFile : QStringLiteral("NOTWAV");
        if (SesCal)
          SesCal(Ses, !Dosya);
        else
          NotifyDefaultPlaySound(Ses, !Dosya);
      }
    }
    if (FNotListeForm)
      FNotListeForm->ListeDoldur();
  } catch (const Exception &) {
    // The check ends silently.
  }
}

void TDkNot::EskiNotKaydet(const QString &EskiDosya) {
  if (!FileExists(EskiDosya))
    return;
  QFile F(EskiDosya);
  if (!F.open(QIODevice::ReadOnly))
    return;
  const QByteArray B = F.readAll();
  F.close();
  constexpr int CKayit = 288;
  auto U16 = [](const char *P) { return static_cast<int>(static_cast<quint8>(P[0]) | (static_cast<quint8>(P[1]) << 8)); };
  auto F64 = [](const char *P) {
    quint64 Bits = 0;
    for (int I = 7; I >= 0; --I)
      Bits = (Bits << 8) | static_cast<quint8>(P[I]);
    double D = 0;
    std::memcpy(&D, &Bits, sizeof D);
    return D;
  };
  ForceDirectories(FNotDizini);
  // Every record becomes a note of its own; the old file goes once all are written.
  for (qsizetype Bas = 0; Bas + CKayit <= B.size(); Bas += CKayit) {
    const char *R = B.constData() + Bas;
    const double Tarih = F64(R + 8);
    const double Zaman = F64(R + 16);
    const int Uzunluk = static_cast<quint8>(R[26]);
    const QString Metin = Cp1254ToString(QByteArray(R + 27, Uzunluk));
    int Sa = 0, Dk = 0, Sn = 0, Ms = 0;
    DecodeTime(Zaman, Sa, Dk, Sn, Ms);
    TStringList V;
    V.SetValues(QStringLiteral("D_UST"), QString::number(U16(R)));
    V.SetValues(QStringLiteral("D_SOL"), QString::number(U16(R + 2)));
    V.SetValues(QStringLiteral("D_TARIH"), FloatToStr(Tarih));
    V.SetValues(QStringLiteral("D_SAAT1"), QStringLiteral("%1").arg(Sa, 2, 10, QLatin1Char('0')));
    V.SetValues(QStringLiteral("D_SAAT2"), QStringLiteral("%1").arg(Dk, 2, 10, QLatin1Char('0')));
    V.SetValues(QStringLiteral("D_ALARM"), R[25] ? QStringLiteral("-1") : QStringLiteral("0"));
    V.SetValues(QStringLiteral("D_NOT"), EncodeLineBreak(Metin));
    DosyaYaz(FNotDizini + YeniDosyaAdi(), V);
  }
  DeleteFile(EskiDosya);
}

TDkNot::~TDkNot() { Destroying(); }

void TDkNot::SetParentForm(TForm *AValue) { FParentForm = AValue; }

void TDkNot::SetDkGenel(TDkGenelCmp *AValue) { FDkGenel = AValue; }

void TDkNot::ParentFormKontrol() const {
  if (!FParentForm)
    throw Exception(QStringLiteral("ParentForm belirtilmemiş..."));
}

QString TDkNot::EncodeLineBreak(const QString &Value) {
  QString S = Value;
  S.replace(QStringLiteral("\r\n"), QStringLiteral("^M"));
  S.replace(QLatin1Char('\r'), QStringLiteral("^M"));
  S.replace(QLatin1Char('\n'), QStringLiteral("^M"));
  return S;
}

QString TDkNot::DecodeLineBreak(const QString &Value) { return TUtils::DecodeLineBreak(Value, QStringLiteral("^M")); }

bool TDkNot::NotBool(const QString &AValue) {
  const QString V = AValue.trimmed();
  if (V.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
    return false;
  if (V.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
    return true;
  bool Ok = false;
  const double N = V.toDouble(&Ok);
  if (Ok)
    return N != 0;
  return true;
}

void TDkNot::DosyaOku(const QString &APath, TStringList &AValues) {
  AValues.Clear();
  try {
    AValues.LoadFromFile(APath);
  } catch (const Exception &) {
    AValues.Clear();
  }
}

void TDkNot::DosyaYaz(const QString &APath, const TStringList &AValues) {
  // The whole content under a temporary name, then put in the file's place: a note file
  // is never left half written.
  QSaveFile F(APath);
  if (!F.open(QIODevice::WriteOnly) || F.write(AValues.SaveToBytes(TEncoding::UTF8)) < 0 || !F.commit())
    throw EFCreateError(QStringLiteral("Not dosyası yazılamadı: %1").arg(APath));
}

void TDkNot::DegerKaydet(const QString &APath, const QString &AName, const QString &AValue) {
  if (!FileExists(APath))
    return;
  TStringList V;
  V.LoadFromFile(APath);
  V.SetValues(AName, AValue);
  DosyaYaz(APath, V);
}

QList<TDkNot1F *> TDkNot::NotPencereleri() const {
  QList<TDkNot1F *> L;
  if (!FParentForm)
    return L;
  TForm *P = FParentForm;
  for (int I = 0; I < P->ComponentCount(); ++I)
    if (auto *W = dynamic_cast<TDkNot1F *>(P->Components(I)); W && W->Tag() == CDkNotPencereTag)
      L.append(W);
  return L;
}

TDkNot1F *TDkNot::NotPenceresi(const QString &ADosyaAdi) const {
  for (TDkNot1F *W : NotPencereleri())
    if (W->Caption() == ADosyaAdi)
      return W;
  return nullptr;
}

QString TDkNot::YeniDosyaAdi() const {
  // Two notes of one millisecond would share a name: the random part is drawn again until
  // no file of the folder has it.
  for (;;) {
    const QDateTime N = QDateTime::currentDateTime();
    const int Ms = N.time().msec();
    const QString Ad = N.toString(QStringLiteral("yyyyMMdd_HHmmss")) +
                       (Ms < 10 ? QStringLiteral("0%1").arg(Ms) : QString::number(Ms)) + QLatin1Char('_') +
                       QString::number(QRandomGenerator::global()->bounded(10000)) + QStringLiteral(".INI");
    if (!FileExists(FNotDizini + Ad))
      return Ad;
  }
}

QStringList TDkNot::NotDosyalari() const {
  TDkFindFile F;
  F.CurDirectory = FNotDizini;
  F.FileName = QStringLiteral("*.INI");
  F.ScanFiles(false, true);
  QStringList L;
  for (int I = 0; I < F.Files()->Count(); ++I)
    if (FileExists(F.Files()->Strings(I)))
      L.append(F.Files()->Strings(I));
  return L;
}

void TDkNot::NotlariYukle() {
  ParentFormKontrol();
  // 1. The windows there are go first.
  for (TDkNot1F *W : NotPencereleri())
    delete W;
  // 2., 3. A window for every note file, in the order of the names.
  const QRect Ekran = EkranAlani();
  for (const QString &Yol : NotDosyalari()) {
    TStringList V;
    TDkNot::DosyaOku(Yol, V);
    auto *W = CreateForm<TDkNot1F>(FParentForm);
    W->DkGenel = FDkGenel;
    W->NotComp = this;
    if (!W->DegerleriGoster(V)) {
      delete W;
      continue;
    }
    int Top = StrToIntDef(V.Values(QStringLiteral("D_UST")), 0);
    int Left = StrToIntDef(V.Values(QStringLiteral("D_SOL")), 0);
    if (Top > Ekran.height() - W->Height())
      Top = Ekran.height() - W->Height() - 5;
    if (Left > Ekran.width() - W->Width())
      Left = Ekran.width() - W->Width() - 5;
    W->SetBounds(Left, Top, W->Width(), W->Height());
    W->SetCaption(ExtractFileName(Yol));
    W->SetTag(CDkNotPencereTag);
    if (NotBool(V.Values(QStringLiteral("D_GOSTER"))))
      W->ShowNoActivate();
    else
      W->Hide();
  }
}

void TDkNot::YeniNotEkle(TDKFormHeader *DkHeader) {
  ParentFormKontrol();
  std::unique_ptr<TDkNot2F> E(CreateForm<TDkNot2F>(this));
  E->DkGenel = FDkGenel;
  E->NotComp = this;
  BaslikRenkleri(E->DKFormHeader1, DkHeader);
  // A new note is visible.
  E->CheckGOSTER->SetVisible(false);
  E->ShowModal();
}

void TDkNot::NotlariGoster() {
  ParentFormKontrol();
  try {
    for (TDkNot1F *W : NotPencereleri())
      if (!W->isVisible()) {
        W->ShowNoActivate();
        DegerKaydet(W->DosyaYolu(), QStringLiteral("D_GOSTER"), QStringLiteral("True"));
      }
  } catch (const Exception &) {
    // The step ends silently.
  }
}

void TDkNot::NotlariGizle() {
  ParentFormKontrol();
  try {
    for (TDkNot1F *W : NotPencereleri())
      if (W->isVisible()) {
        W->Hide();
        DegerKaydet(W->DosyaYolu(), QStringLiteral("D_GOSTER"), QStringLiteral("False"));
      }
  } catch (const Exception &) {
  }
}

void TDkNot::NotlariListele(TDKFormHeader *DkHeader) {
  ParentFormKontrol();
  std::unique_ptr<TNotListeF> L(CreateForm<TNotListeF>(FParentForm));
  L->DkGenel = FDkGenel;
  L->NotComp = this;
  BaslikRenkleri(L->DKFormHeader1, DkHeader);
  FNotListeForm = L.get();
  try {
    L->ShowModal();
  } catch (...) {
    FNotListeForm = nullptr;
    throw;
  }
  FNotListeForm = nullptr;
}

void TDkNot::TumNotlariKaydet() {
  ParentFormKontrol();
  try {
    for (TDkNot1F *W : NotPencereleri()) {
      const QString Yol = W->DosyaYolu();
      if (!FileExists(Yol))
        continue;
      TStringList V;
      V.LoadFromFile(Yol);
      V.SetValues(QStringLiteral("D_UST"), QString::number(W->Top()));
      V.SetValues(QStringLiteral("D_SOL"), QString::number(W->Left()));
      DosyaYaz(Yol, V);
    }
  } catch (const Exception &) {
  }
}
