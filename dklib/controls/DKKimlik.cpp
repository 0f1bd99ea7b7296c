#include "dklib/controls/DKKimlik.h"

#include "dklib/core/general/DkGenelU.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/ProgramEnd.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStringDecoder>
#include <QThread>
#include <QTimer>

namespace {

QString Satir(const QStringList &L, int I) { return I < L.size() ? L.at(I) : QString(); }

} // namespace

TDKKimlik::TDKKimlik(TComponent *AOwner) : TComponent(AOwner) {
  Timer1 = new QTimer();
  Timer1->setInterval(25000);
  Timer1->setSingleShot(true);
  QObject::connect(Timer1, &QTimer::timeout, [this] { ZamanAsimi(); });
}

TDKKimlik::~TDKKimlik() {
  if (FProcess) {
    FProcess->kill();
    FProcess->waitForFinished(1000);
    delete FProcess;
  }
  delete Timer1;
}

QStringList TDKKimlik::SatirlariOku(const QString &ADosya) {
  QFile F(ADosya);
  if (!F.open(QIODevice::ReadOnly))
    throw std::runtime_error("result file missing");
  const QByteArray B = F.readAll();
  QString Metin;
  if (auto Kod = QStringConverter::encodingForData(B)) {
    QStringDecoder D(*Kod);
    Metin = D(B);
    if (Metin.startsWith(QChar(0xFEFF)))
      Metin.remove(0, 1);
  } else {
    Metin = Cp1254ToString(B);
  }
  Metin.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QStringList L = Metin.split(QLatin1Char('\n'));
  if (!L.isEmpty() && L.last().isEmpty())
    L.removeLast();
  return L;
}

void TDKKimlik::IlIlceAyir(const QString &ASatir, QString &AIl, QString &AIlce) {
  const QChar Ayirac = ASatir.contains(QLatin1Char('-')) ? QLatin1Char('-') : QLatin1Char('/');
  const qsizetype P = ASatir.indexOf(Ayirac);
  if (P < 0) {
    AIl.clear();
    AIlce = ASatir;
    return;
  }
  AIl = ASatir.left(P);
  AIlce = ASatir.mid(P + 1);
}

void TDKKimlik::Scan(TScanTipi Tarama) {
  try {
    TaramaTipi = Tarama;
    if (Tarama == kmNone)
      Secim();
    else if (Scanner == str821)
      ProgramTarama(Tarama);
    else
      ArsivTarama(Tarama);
  } catch (...) {
    // An error outside a reading: the scanner this component started is stopped.
    if (FProcess)
      FProcess->kill();
    Timer1->stop();
  }
}

void TDKKimlik::Secim() {
  // 1.-4. The dialog with the kinds; "Tara" reads the chosen one, "Vazgec" leaves.
  Kontrol = true;
  TForm F(nullptr);
  F.SetName(QStringLiteral("KimlikOkuma"));
  F.SetCaption(DialogCaption);
  F.SetBorderStyle(bsDialog);
  F.SetPosition(poScreenCenter);
  F.SetClientWidth(500);
  F.SetClientHeight(150);
  QFont Yazi(QStringLiteral("MS Sans Serif"));
  Yazi.setPointSize(8);
  Yazi.setBold(true);
  F.setFont(Yazi);
  auto *R = new TRadioGroup(&F);
  R->SetName(QStringLiteral("RadioGroup1"));
  R->SetParent(&F);
  R->SetCaption(QStringLiteral("Secenekler"));
  R->SetBounds(8, 8, 485, 80);
  R->SetColumns(3);
  const bool Arsiv = Scanner == tr550;
  R->Items().Assign(Arsiv ? QStringList{QStringLiteral("Kimlik On"), QStringLiteral("Kimlik Arka"),
                                        QStringLiteral("Pasaport"), QStringLiteral("Normal Tarama")}
                          : QStringList{QStringLiteral("Kimlik On"), QStringLiteral("Kimlik Arka"),
                                        QStringLiteral("Ehliyet On"), QStringLiteral("Ehliyet Arka"),
                                        QStringLiteral("Normal Tarama")});
  R->SetItemIndex(0);
  auto *Tara = new TButton(&F);
  Tara->SetName(QStringLiteral("BtnTara"));
  Tara->SetParent(&F);
  Tara->SetCaption(QStringLiteral("Tara"));
  Tara->SetBounds(330, 100, 75, 25);
  Tara->SetTabOrder(0);
  auto *Vazgec = new TButton(&F);
  Vazgec->SetName(QStringLiteral("BtnVazgec"));
  Vazgec->SetParent(&F);
  Vazgec->SetCaption(QStringLiteral("Vazgec"));
  Vazgec->SetBounds(415, 100, 75, 25);
  Dialog = &F;
  RadioGroup = R;
  Tara->OnClick = [this, &F, R, Arsiv](TObject *) {
    // 5. The chosen kind is read, with the dialog disabled.
    F.SetEnabled(false);
    const int I = R->ItemIndex();
    if (I >= 0) {
      TScanTipi T = static_cast<TScanTipi>(I);
      if (Arsiv && I == 2)
        T = kmPasoport;
      else if (Arsiv && I == 3)
        T = kmNormal;
      KimlikTuru = T;
      if (Scanner == str821)
        ProgramTarama(T);
      else
        ArsivTarama(T);
    }
    F.SetEnabled(true);
    F.Close();
  };
  Vazgec->OnClick = [this, &F](TObject *) {
    Kontrol = true;
    F.Close();
  };
  F.ShowModal();
  Dialog = nullptr;
  RadioGroup = nullptr;
  // 7. Left without a reading.
  if (Kontrol)
    KimlikTuru = kmNone;
}

void TDKKimlik::ProgramTarama(TScanTipi Tarama) {
  if (Tarama > kmNormal || Tarama == kmNone)
    return;
  // 1. The picture's name, the time-out.
  ResimDosyasi = QStringLiteral("Dolmatek");
  Kontrol = false;
  TaramaTipi = Tarama;
  Timer1->start();
  // 2. The program with the kind's items; the wait processes the messages, every 10 ms.
  static const char *const A[] = {"0", "0", "1", "1", "0"};
  static const char *const B[] = {"0", "1", "0", "1", "0"};
  FProcess = new QProcess();
  FProcess->setProgram(FileExe);
  FProcess->setArguments({QStringLiteral("Dolmatek"), QString::fromLatin1(A[Tarama]), QString::fromLatin1(B[Tarama])});
  {
    const TEndSignalsOpen Signals;
    FProcess->start();
  }
  if (FProcess->waitForStarted(5000)) {
    while (FProcess->state() != QProcess::NotRunning) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      FProcess->waitForFinished(10);
    }
  }
  delete FProcess;
  FProcess = nullptr;
  // 3.-4. The result lines, then the picture; an error ends the reading where it stands.
  try {
    Doldur(Tarama, SatirlariOku(BilgiDosyasi));
    FileResim = QImage(ResimDosyasiYol + ResimDosyasi + QStringLiteral(".jpg"));
  } catch (...) {
  }
  Timer1->stop();
}

void TDKKimlik::ZamanAsimi() {
  // Only the scanner this component started.
  Timer1->stop();
  if (FProcess && FProcess->state() != QProcess::NotRunning)
    FProcess->kill();
}

void TDKKimlik::Doldur(TScanTipi Tarama, const QStringList &L) {
  switch (Tarama) {
  case kmKimlikon:
  case kmNormal:
    No = Satir(L, 0), Seri = Satir(L, 1), TcNo = Satir(L, 2), Soyadi = Satir(L, 3), BabaAdi = Satir(L, 4);
    AnaAdi = Satir(L, 5), Adi = Satir(L, 6), DogumYeri = Satir(L, 7), DogTarihi = Satir(L, 8);
    break;
  case kmKimlikarka:
    Medeni = Satir(L, 0), Il = Satir(L, 1), Ilce = Satir(L, 2), Mahalle = Satir(L, 3), Ciltno = Satir(L, 4);
    Ailesirano = Satir(L, 5), Sirano = Satir(L, 6), Verildigiyer = Satir(L, 7), Verilisnedeni = Satir(L, 8);
    Kayit = Satir(L, 9), Verilistarihi = Satir(L, 10);
    break;
  case kmEhliyeton:
    Ehadi = Satir(L, 0), EhSoyadi = Satir(L, 1), EhVerildigiyer = Satir(L, 2), EhBelgeNo = Satir(L, 3);
    EhVerilistarihi = Satir(L, 4);
    break;
  case kmEhliyetarka:
    IlIlceAyir(Satir(L, 0), Il, EhIlce);
    EhMahalle = Satir(L, 1), EhCiltno = Satir(L, 2), EhSirano = Satir(L, 3), EhAilesirano = Satir(L, 4);
    EhBaba = Satir(L, 5), EhAna = Satir(L, 6), EhDogumYeri = Satir(L, 7), Verilisnedeni = Satir(L, 8);
    break;
  default:
    break;
  }
}

void TDKKimlik::Bilgi(const QString &AMetin) {
  if (DkGenel)
    DkGenel->MesajBilgi(DkGenel->_(AMetin), 1, nullptr);
  else
    ShowMessage(AMetin);
}

void TDKKimlik::ArsivTarama(TScanTipi Tarama) {
  const QString T = QStringLiteral("Lütfen scanner üzeriden \"%1\" tuşuna basınız ve tarama bittikten sonra \"Ok\" "
                                   "butonuna basınız.");
  if (Tarama == kmKimlikon || Tarama == kmNormal)
    ArsivOku(QStringLiteral("KIMLIKF"), T.arg(QStringLiteral("Custom")), Tarama);
  else if (Tarama == kmKimlikarka)
    ArsivOku(QStringLiteral("KIMLIKB"), T.arg(QStringLiteral("OCR")), Tarama);
  else if (Tarama == kmPasoport)
    ArsivOku(QStringLiteral("Passport"), T.arg(QStringLiteral("Scan")), Tarama);
}

void TDKKimlik::ArsivOku(const QString &ABaz, const QString &ATalimat, TScanTipi Tarama) {
  // 1.-2. The old result and picture go; 3. the user scans; 4. the new result is read.
  Kontrol = false;
  ResimDosyasi = QStringLiteral("/") + ABaz;
  const QString Klasor = Dizin + QStringLiteral("/Images/Archive/");
  QFile::remove(Klasor + ABaz + QStringLiteral(".txt"));
  QFile::remove(ResimDosyasiYol + ResimDosyasi + QStringLiteral(".jpg"));
  Bilgi(ATalimat);
  try {
    QStringList L = SatirlariOku(Klasor + ABaz + QStringLiteral(".txt"));
    for (QString &S : L) {
      const qsizetype P = S.indexOf(QLatin1Char('/'));
      S = P < 0 ? QString() : S.mid(P + 1).trimmed();
    }
    if (Tarama == kmKimlikarka) {
      Medeni = Satir(L, 0), Dini = Satir(L, 1), Il = Satir(L, 2), Ilce = Satir(L, 3), Mahalle = Satir(L, 4);
      Ciltno = Satir(L, 5), Ailesirano = Satir(L, 6), Sirano = Satir(L, 7), Verildigiyer = Satir(L, 8);
      Verilisnedeni = Satir(L, 9), Kayit = Satir(L, 10), Verilistarihi = Satir(L, 11);
    } else if (Tarama == kmPasoport) {
      PasaportNo = Satir(L, 1), Soyadi = Satir(L, 2), Adi = Satir(L, 3), UlkeKodu = Satir(L, 4);
      DogTarihi = Satir(L, 5), KimlikNo = Satir(L, 6), Cinsiyet = Satir(L, 7), GecerlilikTarihi = Satir(L, 8);
    } else {
      Seri = Satir(L, 0), No = Satir(L, 1), TcNo = Satir(L, 2), Soyadi = Satir(L, 3), Adi = Satir(L, 4);
      BabaAdi = Satir(L, 5), AnaAdi = Satir(L, 6), DogumYeri = Satir(L, 7), DogTarihi = Satir(L, 8);
    }
    FileResim = QImage(ResimDosyasiYol + ResimDosyasi + QStringLiteral(".jpg"));
  } catch (...) {
  }
}
