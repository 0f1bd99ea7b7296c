#include "dklib/dkmailer/DKSurumKontrolU.h"

#include "dklib/core/general/DkGenelU.h"
#include "platform/net/HttpClient.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/Shell.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#ifndef MISAFIRA_VERSION_CHECK_PAGE
#define MISAFIRA_VERSION_CHECK_PAGE ""
#endif

namespace {

// The digits of a version text with every "." removed; 0 when that is no number.
qint64 VersionNumber(const QString &AText) {
  bool Ok = false;
  const qint64 N = QString(AText).remove(QLatin1Char('.')).toLongLong(&Ok);
  return Ok ? N : 0;
}

// The settings file's lines (empty when there is none or it cannot be read).
void AyarOku(const QString &AFile, TStringList &ALines) {
  ALines.Clear();
  if (AFile.isEmpty() || !FileExists(AFile))
    return;
  try {
    ALines.LoadFromFile(AFile);
  } catch (const Exception &) {
    ALines.Clear();
  }
}

int Aralik(const TStringList &ALines) {
  bool Ok = false;
  const int N = ALines.Values(QStringLiteral("ARALIK")).trimmed().toInt(&Ok);
  return Ok ? N : 7;
}

} // namespace

QString TDKSurumKontrol::AyarDosyasi() const {
  if (!DkGenel)
    return QString();
  return QStringLiteral("%1guncellemeayar_%2.ini").arg(DkGenel->IniDizini(), DkGenel->GetMachine());
}

void TDKSurumKontrol::OtoKontrolYap() {
  const QString Dosya = AyarDosyasi();
  if (Dosya.isEmpty())
    return;
  const TDateTime Simdi = Saat ? Saat() : Now();
  int Yil = 0, Ay = 0, Gun = 0;
  TStringList A;
  auto Bugun = [&] {
    DecodeDate(Simdi, Yil, Ay, Gun);
    A.SetValues(QStringLiteral("SONKONTROLGUN"), QString::number(Gun));
    A.SetValues(QStringLiteral("SONKONTROLAY"), QString::number(Ay));
    A.SetValues(QStringLiteral("SONKONTROLYIL"), QString::number(Yil));
  };
  // The first run on this computer only makes the file.
  if (!FileExists(Dosya)) {
    ForceDirectories(ExtractFilePath(Dosya));
    A.SetValues(QStringLiteral("OTOKONTROL"), QStringLiteral("True"));
    A.SetValues(QStringLiteral("ARALIK"), QStringLiteral("7"));
    Bugun();
    A.SaveToFile(Dosya);
    return;
  }
  AyarOku(Dosya, A);
  if (A.Values(QStringLiteral("OTOKONTROL")) != QLatin1String("True"))
    return;
  TDateTime Son = 0;
  if (!TryEncodeDate(StrToIntDef(A.Values(QStringLiteral("SONKONTROLYIL")), 1980),
                     StrToIntDef(A.Values(QStringLiteral("SONKONTROLAY")), 1),
                     StrToIntDef(A.Values(QStringLiteral("SONKONTROLGUN")), 1), Son))
    Son = EncodeDate(1980, 1, 1);
  if (static_cast<qint64>(Simdi - Son) < Aralik(A))
    return;
  Execute(true);
  // The window may have changed the switch and the interval: its file is read again.
  AyarOku(Dosya, A);
  Bugun();
  A.SaveToFile(Dosya);
}

TDKSurumKontrol::TDKSurumKontrol(TComponent *AOwner)
    : TDkSurumKontrolBase(AOwner), WebServicePage(DefaultWebServicePage()) {}

TDKSurumKontrol::~TDKSurumKontrol() = default;

QString TDKSurumKontrol::DefaultWebServicePage() { return QStringLiteral(MISAFIRA_VERSION_CHECK_PAGE); }

void TDKSurumKontrol::Register() {
  DkSurumKontrolMaker() = [](TComponent *AOwner) -> TDkSurumKontrolBase * { return new TDKSurumKontrol(AOwner); };
}

bool TDKSurumKontrol::Execute(bool GizliKontrol) {
  TSurumKontrolF Form(this);
  if (GizliKontrol) {
    Form.Kontrol();
    if (Form.YeniSurumVar)
      Form.exec();
  } else {
    QTimer::singleShot(100, &Form, [&Form] { Form.Kontrol(); });
    Form.exec();
  }
  return Form.YeniSurumVar;
}

TSurumKontrolF::TSurumKontrolF(TDKSurumKontrol *AOwner, QWidget *AParent) : QDialog(AParent), FOwner(AOwner) {
  TDkGenelCmp *G = AOwner->DkGenel;
  auto T = [G](const char *AText) { return G ? G->_(QString::fromUtf8(AText)) : QString::fromUtf8(AText); };
  setWindowTitle(AOwner->Caption);
  FVersion = AOwner->ProgVers.mid(1);
  auto *Top = new QVBoxLayout(this);
  auto *Title = new QLabel(T("Sürüm Kontrol"), this);
  QFont F = Title->font();
  F.setBold(true);
  F.setPointSize(F.pointSize() + 4);
  Title->setFont(F);
  Top->addWidget(Title);
  auto *Grid = new QGridLayout;
  auto Row = [&](int ARow, const char *ACaption, QLabel *&AValue, const QString &AText) {
    Grid->addWidget(new QLabel(T(ACaption), this), ARow, 0);
    AValue = new QLabel(AText, this);
    Grid->addWidget(AValue, ARow, 1);
  };
  Row(0, "Programın Adı", LblProgAdi, AOwner->ProgName);
  Row(1, "Programın Kodu", LblProgKodu, AOwner->ProgKod);
  Row(2, "Programın Sürümü", LblSonSurum, QString());
  Row(3, "Kullanılan Sürüm", LblKullanilan, FVersion);
  Row(4, "Durum", LblDurum, T("Lütfen Bekleyiniz..."));
  Top->addLayout(Grid);
  // The automatic check: its switch and, while it is on, the interval.
  ChkOtoKontrol = new QCheckBox(T("Güncel Sürümü Otomatik Kontrol Et"), this);
  GrpAralik = new QGroupBox(T("Kontrol Aralığı (Gün)"), this);
  auto *AralikSatir = new QHBoxLayout(GrpAralik);
  TrkAralik = new QSlider(Qt::Horizontal, GrpAralik);
  TrkAralik->setRange(7, 30);
  LblAralik = new QLabel(GrpAralik);
  AralikSatir->addWidget(TrkAralik);
  AralikSatir->addWidget(LblAralik);
  Top->addWidget(ChkOtoKontrol);
  Top->addWidget(GrpAralik);
  connect(TrkAralik, &QSlider::valueChanged, this, [this](int V) { LblAralik->setText(QString::number(V)); });
  connect(ChkOtoKontrol, &QCheckBox::toggled, this, [this](bool On) { GrpAralik->setVisible(On); });
  TStringList A;
  AyarOku(AOwner->AyarDosyasi(), A);
  ChkOtoKontrol->setChecked(A.Count() == 0 || A.Values(QStringLiteral("OTOKONTROL")) == QLatin1String("True"));
  TrkAralik->setValue(Aralik(A));
  LblAralik->setText(QString::number(TrkAralik->value()));
  GrpAralik->setVisible(ChkOtoKontrol->isChecked());
  if (!AOwner->OtoKontrol) {
    ChkOtoKontrol->hide();
    GrpAralik->hide();
  }
  auto *Buttons = new QHBoxLayout;
  Buttons->addStretch();
  BtnGuncelle = new QPushButton(T("Güncelle"), this);
  BtnGuncelle->setToolTip(T("Güncelleme için siteye bağlan"));
  BtnKapat = new QPushButton(T("Kapat"), this);
  BtnKapat->setToolTip(T("Pencereyi kapat"));
  BtnTamam = new QPushButton(T("Tamam"), this);
  for (QPushButton *B : {BtnGuncelle, BtnKapat, BtnTamam}) {
    Buttons->addWidget(B);
    B->hide();
  }
  Top->addLayout(Buttons);
  connect(BtnGuncelle, &QPushButton::clicked, this, [this] { Guncelle(); });
  connect(BtnKapat, &QPushButton::clicked, this, &QDialog::reject);
  connect(BtnTamam, &QPushButton::clicked, this, &QDialog::accept);
}

void TSurumKontrolF::Kontrol() {
  if (FChecked)
    return;
  FChecked = true;
  TDkGenelCmp *G = FOwner->DkGenel;
  auto T = [G](const QString &AText) { return G ? G->_(AText) : TDkGenelCmp::LangStrDecode(AText); };
  YeniSurumVar = false;
  // The request: the page with the program code (encoded).
  Net::THttpRequest Q;
  Q.Url = FOwner->WebServicePage + QStringLiteral("?prg=") +
          QString::fromLatin1(QUrl::toPercentEncoding(FOwner->ProgKod));
  Q.Headers = {{"Content-Type", "text/html"},
               {"Accept", "text/html, */*"},
               {"User-Agent", "Mozilla/3.0 (compatible; Indy Library)"}};
  Q.ConnectTimeoutMs = 15000;
  Q.TimeoutMs = 30000;
  const Net::THttpResult R = Net::HttpSend(Q);
  if (!R.Ok) {
    if (isVisible() && G)
      G->MesajBilgi(T(QStringLiteral("İstek zaman aşımına uğradı.^MLütfen internet bağlantınızı kontrol ediniz.")), 1,
                    this);
    AyarKaydet();
    close();
    return;
  }
  QString Reply = Net::DecodeBody(R);
  Reply.replace(QLatin1String("<br>"), QLatin1String("\r\n"));
  TStringList Lines;
  Lines.SetText(Reply);
  const QString Latest = Lines.Values(QStringLiteral("SURUM"));
  FOwner->DwnlAdres = Lines.Values(QStringLiteral("DOWNLOADLINK"));
  // Newer when the running version, cut to the latest one's length, is a smaller number.
  YeniSurumVar = VersionNumber(FVersion.left(Latest.size())) < VersionNumber(Latest);
  LblSonSurum->setText(Latest);
  LblKullanilan->setText(FVersion);
  if (YeniSurumVar) {
    LblDurum->setText(T(QStringLiteral("Güncelleme Yapılmalı.")));
    if (FOwner->UpdateButtonVisible) {
      BtnGuncelle->show();
      BtnKapat->show();
    } else {
      BtnTamam->show();
      if (!FOwner->UpdateMessageText.isEmpty())
        LblDurum->setText(LblDurum->text() + QLatin1Char(' ') + FOwner->UpdateMessageText);
    }
  } else {
    LblDurum->setText(T(QStringLiteral("Şu anda programın son sürümünü kullanmaktasınız.")));
    BtnTamam->show();
  }
}

void TSurumKontrolF::AyarKaydet() {
  const QString Dosya = FOwner->AyarDosyasi();
  if (Dosya.isEmpty())
    return;
  try {
    TStringList A;
    AyarOku(Dosya, A);
    A.SetValues(QStringLiteral("OTOKONTROL"), ChkOtoKontrol->isChecked() ? QStringLiteral("True") : QStringLiteral("False"));
    A.SetValues(QStringLiteral("ARALIK"), QString::number(TrkAralik->value()));
    ForceDirectories(ExtractFilePath(Dosya));
    A.SaveToFile(Dosya);
  } catch (const Exception &) {
    // The settings are a convenience: the check itself is done.
  }
}

void TSurumKontrolF::done(int AResult) {
  AyarKaydet();
  QDialog::done(AResult);
}

QString TDKSurumKontrol::GuncelHaberSayfasi(const QString &AVersion) const {
  const QUrl Servis(WebServicePage);
  if (!Servis.isValid() || Servis.host().isEmpty())
    return QString();
  QUrl U = Servis.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment);
  U.setPath(QStringLiteral("/programlar/guncelhaber.php"));
  U.setQuery(QStringLiteral("id=%1&surum=%2")
                 .arg(QString::fromLatin1(QUrl::toPercentEncoding(GuncelProgKodu)),
                      QString::fromLatin1(QUrl::toPercentEncoding(AVersion.mid(2)))));
  return U.toString();
}

void TSurumKontrolF::Guncelle() {
  const QString Adres = FOwner->DwnlAdres.isEmpty() ? FOwner->GuncelHaberSayfasi(FVersion) : FOwner->DwnlAdres;
  // Only a web address is handed to the browser.
  const QUrl Url(Adres);
  if ((Url.scheme() == QLatin1String("http") || Url.scheme() == QLatin1String("https")) && !Url.host().isEmpty())
    ShellExecuteEx(Adres, QString(), 1, QStringLiteral("open"));
  accept();
}
