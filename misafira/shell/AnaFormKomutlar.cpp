// Menu commands of the main form that do more than open a form: the two reports that two
// items share in their modes, the cash card's transfer switches, the SMS program, the
// guest import, the about box and the version check.
#include "dklib/controls/DKAboutU.h"
#include "dklib/navigation/DkChromeTabsU.h"
#include "dklib/navigation/DkProjeGenelFormU.h"
#include "dklib/navigation/K_PGFMesajU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/dkmailer/DKSurumKontrolU.h"
#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/D_GenelU.h"
#include "misafira/shell/GenelU.h"
#include "platform/rtl/ProgramEnd.h"
#include "platform/ui/Menus.h"
#include "platform/vcl/Screen.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>

#include <memory>

bool CekSenetIslemModu = false;
QString BankaHrkRaporModu;
bool KasaBankaTransferi = false;
bool KasaTransferi2 = false;
bool KasaKartModu = false;

TMenuItem *TAnaF::MenuItem(const QString &AName) const {
  return dynamic_cast<TMenuItem *>(const_cast<TAnaF *>(this)->TComponent::FindComponent(AName));
}

namespace {

bool AyarBir(const char *AAlan) {
  if (!D_Genel || !D_Genel->Ana_DB->Connected() || !D_Genel->Ayar_Ds)
    return false;
  if (!D_Genel->Ayar_Ds->Active())
    D_Genel->Ayar_Ds->Open();
  TField *F = D_Genel->Ayar_Ds->FindField(QString::fromLatin1(AAlan));
  return F && F->AsInteger() == 1;
}

} // namespace

bool TAnaF::EFaturaKullan() { return AyarBir("EFATURA_KULLAN"); }
bool TAnaF::EArsivKullan() { return AyarBir("EARSIV_KULLAN"); }

TForm *TAnaF::AcikForm(const QString &AClassName) const {
  if (!Screen)
    return nullptr;
  for (int I = 0; I < Screen->FormCount(); ++I)
    if (auto *F = dynamic_cast<TForm *>(Screen->Forms(I)); F && F->ClassName() == AClassName)
      return F;
  return nullptr;
}

void TAnaF::ModluKomutlariBagla() {
  const struct {
    const char *Ad;
    void (TAnaF::*Click)(TObject *);
  } Komutlar[] = {{"YCekSenetListesi1", &TAnaF::YCekSenetListesi1Click},
                  {"YCekSenetIslemleri1", &TAnaF::YCekSenetIslemleri1Click},
                  {"YBankaHareketRaporu1", &TAnaF::YBankaHareketRaporu1Click},
                  {"YBankaLikitAkisi1", &TAnaF::YBankaLikitAkisi1Click},
                  {"YKasaHareketGirisi1", &TAnaF::YKasaHareketGirisi1Click},
                  {"YBankaKasaTransferi1", &TAnaF::YBankaKasaTransferi1Click},
                  {"YExeldenAktar1", &TAnaF::YExeldenAktar1Click}};
  // Only an item whose form exists gets its handler: the others stay without a command.
  for (const auto &K : Komutlar)
    if (TMenuItem *I = MenuItem(QString::fromLatin1(K.Ad)); I && KomutKayitli(I->Name())) {
      auto Click = K.Click;
      I->OnClick = [this, Click](TObject *Sender) { (this->*Click)(Sender); };
    }
}

// ---------------------------------------------------------------------------------------
// The cheque report: list mode and operations mode share one form.

bool TAnaF::FKCekSenetRaporu(bool AIslemModu) {
  if (!AcikForm(QStringLiteral("TF_CekSenetRaporuF")) || CekSenetIslemModu == AIslemModu)
    return true;
  TMenuItem *Acik = MenuItem(CekSenetIslemModu ? QStringLiteral("YCekSenetIslemleri1")
                                               : QStringLiteral("YCekSenetListesi1"));
  const QString Baslik = Acik ? TDkGenelCmp::AccellTemizle(Acik->Caption()) : QString();
  gDkZenvaraGenel->MesajBilgi(QStringLiteral("\"") + Baslik + QStringLiteral("\" ") +
                                  gDkZenvaraGenel->_(QStringLiteral("penceresi şu anda açık")) + QStringLiteral("\n") +
                                  gDkZenvaraGenel->_(QStringLiteral("Bu pencereyi kapattıktan sonra yeniden deneyin.")),
                              static_cast<std::uint16_t>(GenelMesajTipi), DkSmartTabs1);
  return false;
}

void TAnaF::YCekSenetListesi1Click(TObject *Sender) {
  if (!FKCekSenetRaporu(false))
    return;
  CekSenetIslemModu = false;
  KayitliKomutuCalistir(QStringLiteral("YCekSenetListesi1"), Sender);
}

void TAnaF::YCekSenetIslemleri1Click(TObject *Sender) {
  if (!FKCekSenetRaporu(true))
    return;
  CekSenetIslemModu = true;
  KayitliKomutuCalistir(QStringLiteral("YCekSenetIslemleri1"), Sender);
}

// ---------------------------------------------------------------------------------------
// The bank movement report: the movement report and the liquidity flow share one form.

namespace {

void BankaRaporuAc(const QString &AMod, const QString &AKomut, TObject *Sender) {
  // Open in the other mode: closed first (a form that refuses to close keeps its mode).
  for (int I = 0; Screen && I < Screen->FormCount(); ++I) {
    auto *F = dynamic_cast<TForm *>(Screen->Forms(I));
    if (!F || F->ClassName() != QStringLiteral("TF_BankaHrkRaporuF") || BankaHrkRaporModu == AMod)
      continue;
    QPointer<TForm> Acik(F);
    Acik->Close();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (Acik && Acik->isVisible())
      return;
    break;
  }
  BankaHrkRaporModu = AMod;
  KayitliKomutuCalistir(AKomut, Sender);
}

} // namespace

void TAnaF::YBankaHareketRaporu1Click(TObject *Sender) {
  BankaRaporuAc(QString(), QStringLiteral("YBankaHareketRaporu1"), Sender);
}

void TAnaF::YBankaLikitAkisi1Click(TObject *Sender) {
  BankaRaporuAc(QStringLiteral("LIKIT_AKISI"), QStringLiteral("YBankaLikitAkisi1"), Sender);
}

void TAnaF::YBankaBakiyelerListesi1Click(TObject *Sender) {
  KayitliKomutuCalistir(QStringLiteral("YBankaBakiyelerListesi1"), Sender);
}

// ---------------------------------------------------------------------------------------
// The cash card and the group forms.

void TAnaF::YKasaHareketGirisi1Click(TObject *Sender) {
  KasaKartModu = false;
  KayitliKomutuCalistir(QStringLiteral("YKasaHareketGirisi1"), Sender);
}

void TAnaF::YBankaKasaTransferi1Click(TObject *Sender) {
  KasaBankaTransferi = true;
  KasaTransferi2 = false;
  KasaKartModu = true;
  KayitliKomutuCalistir(QStringLiteral("YBankaKasaTransferi1"), Sender);
  KasaBankaTransferi = false;
}

void TAnaF::YCariGrupKayit1Click(TObject *Sender) { KayitliKomutuCalistir(QStringLiteral("YCariGrupKayit1"), Sender); }

void TAnaF::YKasaGrupKayit1Click(TObject *Sender) { KayitliKomutuCalistir(QStringLiteral("YKasaGrupKayit1"), Sender); }

// ---------------------------------------------------------------------------------------
// The SMS program: a separate program in the program folder, started with one argument.

void TAnaF::SMSProgramiCalistir(const QString &AParametre) {
  const QString Program = gDkZenvaraGenel->ProgramDizini() + QStringLiteral("Sirvani");
  const QFileInfo Bilgi(Program);
  if (!Bilgi.isFile() || !Bilgi.isExecutable()) {
    gDkZenvaraGenel->MesajBilgi(
        TDkGenelCmp::LangStrDecode(gDkZenvaraGenel->_(
            QStringLiteral("Sirvani.exe programı bulunamadı.^MBu programı Cd nizdeki DK_ARAC klasöründen veya "
                           "internet sitemizden edinebilirsiniz."))),
        1);
    return;
  }
  const TEndSignalsOpen Signals;
  QProcess::startDetached(Program, {AParametre}, gDkZenvaraGenel->ProgramDizini());
}

void TAnaF::YTekSMSGonder1Click(TObject *) { SMSProgramiCalistir(QStringLiteral("TEKSMS")); }
void TAnaF::YKontrolBilgisiAl1Click(TObject *) { SMSProgramiCalistir(QStringLiteral("KONTOR")); }
void TAnaF::YTopluSMSIletimRaporuAl1Click(TObject *) { SMSProgramiCalistir(QStringLiteral("RAPOR")); }
void TAnaF::YSMSKullaniciHesabi1Click(TObject *) { SMSProgramiCalistir(QStringLiteral("AYAR")); }

// ---------------------------------------------------------------------------------------
// The guest import, the about box and the version check.

void TAnaF::YExeldenAktar1Click(TObject *Sender) {
  if (AcikForm(QStringLiteral("TK_MusteriF"))) {
    gDkZenvaraGenel->MesajBilgi(gDkZenvaraGenel->_(QStringLiteral("Lütfen Misafir Kayıt Formunu Kapatınız")), 2);
    return;
  }
  KayitliKomutuCalistir(QStringLiteral("YExeldenAktar1"), Sender);
}

void TAnaF::YHakkinda1Click(TObject *) {
  DKAbout1->SetCaption(Caption());
  DKAbout1->SetDkGenel(gDkZenvaraGenel);
  DKAbout1->SetProgramName(ProgramAdi());
  DKAbout1->SetProgramVersion(ProgramSurumu());
  DKAbout1->Execute();
}

void TAnaF::YProgramsurumunukontrolet1Click(TObject *) {
  std::unique_ptr<TDKSurumKontrol> S(new TDKSurumKontrol(this));
  S->DkGenel = gDkZenvaraGenel;
  S->Caption = Caption();
  S->SaveFileName = gDkZenvaraGenel->IniDizini() + QStringLiteral("Vers.dkk");
  S->ProgName = ProgramAdi();
  S->ProgKod = ProgramKodu();
  S->ProgVers = ProgramSurumu();
  S->Execute(false);
}

// ---------------------------------------------------------------------------------------
// The filter-extension menu's two texts.

namespace {

void SistemMesajiGoster(const QString &AMetin) {
  if (!gDkProjeGenel || !gDkProjeGenel->K_MesajF)
    return;
  gDkProjeGenel->K_MesajF->MesajAyarla(AMetin);
  gDkProjeGenel->K_MesajF->ShowModal();
}

} // namespace

void TAnaF::DkExtPopup1BilgiItemOnClick(TObject *, const QString &BilgiMesaj) { SistemMesajiGoster(BilgiMesaj); }

void TAnaF::DkExtPopup1GetSQLItemOnClick(TObject *, const QString &SQLStr) { SistemMesajiGoster(SQLStr); }
