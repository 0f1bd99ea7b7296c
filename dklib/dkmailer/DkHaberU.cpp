#include "dklib/dkmailer/DkHaberU.h"

#include "dklib/core/util/UtilsU.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/Shell.h"

#include <QUrl>

namespace {

const QString CIsaret = QStringLiteral("DOLMATEKHABERAYAR");

} // namespace

TDkHaber::TDkHaber(TComponent *AOwner)
    : QObject(nullptr), TComponent(AOwner), FAyar(std::make_unique<TStringList>()) {
  AyarDosyasi = IncludeTrailingPathDelimiter(ProgramFolder()) + QStringLiteral("haberayar.ini");
  WebServisLink = QStringLiteral(MISAFIRA_NEWS_SERVICE_PAGE);
}

TDkHaber::~TDkHaber() = default;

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
  if (FAyar->Count() == 0)
    VarsayilanAyar();
}

void TDkHaber::HaberAyarKaydet() {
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
}

bool TDkHaber::HaberDurum() {
  if (FAyar->Count() == 0)
    HaberAyarYukle();
  return !FAyar->Values(QStringLiteral("HABERLINK")).isEmpty();
}

void TDkHaber::HaberGoster() {
  if (FAyar->Count() == 0)
    HaberAyarYukle();
  const QString Link = FAyar->Values(QStringLiteral("HABERLINK")).trimmed();
  if (Link.isEmpty())
    return;
  // Only a web address is handed to the desktop: a settings file can name anything.
  const QUrl U(Link, QUrl::StrictMode);
  if (!U.isValid() || (U.scheme() != QLatin1String("http") && U.scheme() != QLatin1String("https")) ||
      U.host().isEmpty())
    return;
  ShellExecuteEx(U.toString(), QString(), 1, QStringLiteral("open"));
}
