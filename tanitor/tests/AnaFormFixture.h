#pragma once
// Tanitor's main form in a test: the data module and the form made as the program makes
// them on the road the test chooses, the core's messages recorded, the end of the
// process counted instead of done, and the modal windows driven step by step as a user
// would answer them.
#include "dklib/ZenvaraSirketGenel/ALK_PasswordU.h"
#include "dklib/ZenvaraSirketGenel/DkKPasswordU.h"
#include "dklib/core/general/DkGenelU.h"
#include "misafira/shell/tests/MesajKaydi.h"
#include "platform/rtl/IniFiles.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "platform/vcl/Application.h"
#include "platform/win/DataProtection.h"
#include "tanitor/AktarimYoluU.h"
#include "tanitor/AnaFormU.h"
#include "tanitor/D_GenelU.h"
#include "tanitor/TanitorGenelU.h"
#include "testing/EventLoop.h"
#include "testing/Screenshot.h"
#include "testing/TestHome.h"

#include <QApplication>
#include <QDir>
#include <QList>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <gtest/gtest.h>

namespace TanitorTest {

// The modal windows that come up, each answered by the next step whose window it is.
class TPencereSurucusu {
public:
  struct TAdim {
    QString Ad;
    std::function<bool(QWidget *)> Pencere;
    std::function<void(QWidget *)> Yap;
  };

  TPencereSurucusu() {
    FTimer.setInterval(5);
    QObject::connect(&FTimer, &QTimer::timeout, [this] {
      QWidget *W = QApplication::activeModalWidget();
      // A window already answered may stay up a moment longer: it is not answered twice.
      if (!W || !W->isVisible() || W == FSon || FAdimlar.isEmpty() || !FAdimlar.first().Pencere(W))
        return;
      FSon = W;
      const TAdim A = FAdimlar.takeFirst();
      Yapilanlar << A.Ad;
      A.Yap(W);
    });
    FTimer.start();
  }
  void Ekle(const QString &AAd, std::function<bool(QWidget *)> APencere, std::function<void(QWidget *)> AYap) {
    FAdimlar.append({AAd, std::move(APencere), std::move(AYap)});
  }
  bool Bitti() const { return FAdimlar.isEmpty(); }
  QStringList Yapilanlar;

private:
  QList<TAdim> FAdimlar;
  QPointer<QWidget> FSon;
  QTimer FTimer;
};

// A road that only counts how often a tick asked it to send.
class TSayacYolu : public TAktarimYolu {
public:
  explicit TSayacYolu(int &ASayac) : FSayac(ASayac) {}
  bool Hazir(TAnaF *) override {
    ++FSayac;
    return false;
  }
  void Aktar(TAnaF *) override {}

private:
  int &FSayac;
};

// Which window is which.
inline bool GirisPenceresi(QWidget *W) { return dynamic_cast<TALK_PasswordF *>(W) != nullptr; }
inline bool UyariPenceresi(QWidget *W) { return AnaF && AnaF->PanelUyari->window() == W; }
inline bool AyarPenceresi(QWidget *W) { return AnaF && AnaF->PanelLogin->window() == W; }

class TAnaFormTesti : public testing::Test {
protected:
  void SetUp() override {
    FAnahtarDosyasi = DataProtectionKeyFileName();
    SetDataProtectionKeyFileName(Testing::Home() + QStringLiteral("keys/DataProtection.key"));
    gMisafiraModu = true;
    gPelorinModu = false;
    gZenvaraSurumTipi = 1;
    gIlkAktivasyon = true;
    gUyariGizli = true;
    gEskiKayitSil = false;
    DkGenelMesajHooks().ApplicationTerminate = [this] { ++Bitis; };
    // The core's own messages before the form's recording starts.
    DkGenelUtilHooks().MesajBilgi = [this](TDkGenelCmp *, const QString &AText, int, QWidget *) {
      CekirdekMesajlari << AText;
    };
    D_Genel = new TD_Genel(nullptr);
  }

  void TearDown() override {
    FormuKapat();
    delete D_Genel;
    D_Genel = nullptr;
    DkGenelMesajHooks().ApplicationTerminate = nullptr;
    DkGenelUtilHooks().MesajBilgi = nullptr;
    SetDataProtectionKeyFileName(FAnahtarDosyasi);
    Testing::Settle();
  }

  // The address of a road in the settings ([Adres] POLIS or JANDARMA of Tanitor.ini).
  static void AdresYaz(const QString &AYol, const QString &AAdres) {
    QDir().mkpath(Testing::Home() + QStringLiteral("Settings/Ini"));
    TIniFile(Testing::Home() + QStringLiteral("Settings/Ini/Tanitor.ini"))
        .WriteString(QStringLiteral("Adres"), AYol, AAdres);
  }

  // Makes the main form as the program does (with the company login on the company road).
  TAnaF *FormYap(TZenvaraSirketGenel *ASirket = nullptr) {
    FormuKapat();
    gIlkAktivasyon = true;
    FForm = new TAnaF(nullptr);
    FForm->SetDkZSG(ASirket);
    FForm->AfterConstruction();
    Mesaj.Mesajlar.clear();
    Mesaj.Kaydet(gDkZenvaraGenel);
    // Every tick that gets past its settings check asks the chosen road whether it can
    // send: these roads count the questions in Tik and never send.
    FForm->SetAktarimYolu(true, std::make_unique<TSayacYolu>(Tik));
    FForm->SetAktarimYolu(false, std::make_unique<TSayacYolu>(Tik));
    // Showing the form starts no login unless the test asks for it (Goster).
    gIlkAktivasyon = false;
    return FForm;
  }

  void FormuKapat() {
    if (!FForm)
      return;
    // Whatever the test left open closes first.
    if (FForm->DkKPasswordAKBS->K_Password())
      FForm->DkKPasswordAKBS->Close();
    delete FForm.data();
    FForm = nullptr;
    Testing::Settle();
  }

  // Shows the form; its first activation starts the login.
  void Goster() {
    gIlkAktivasyon = true;
    FForm->Show();
    FForm->activateWindow();
    if (!FForm->isActiveWindow())
      FForm->FormActivate(FForm);
  }

  static void Tikla(TButton *B) {
    try {
      B->click();
    } catch (...) {
      Application->HandleException(B);
    }
  }

  // The login dialog's OK with the user and password, on the program server's side when
  // ASunucu; an error goes to the application's handler, as the button's would.
  static void GirisDene(QWidget *W, const QString &AUser, const QString &APassword, bool ASunucu) {
    auto *F = dynamic_cast<TALK_PasswordF *>(W);
    if (ASunucu) {
      F->BtnSunucuAyarlari->click();
      F->CheckBoxServer->SetChecked(true);
      F->BtnKullaniciAyarlari->click();
    }
    F->EditUser->SetText(AUser);
    F->EditPass->SetText(APassword);
    try {
      F->BtnTamamClick();
    } catch (...) {
      Application->HandleException(F);
    }
  }

  ShellTest::TMesajKaydi Mesaj;
  TPencereSurucusu Surucu;
  int Bitis = 0;
  QStringList CekirdekMesajlari;
  int Tik = 0;
  QPointer<TAnaF> FForm;

private:
  QString FAnahtarDosyasi;
};

} // namespace TanitorTest
