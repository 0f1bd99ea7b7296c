#pragma once
// What the login tests share: the general component with its messages caught, the login
// component named as the hotel's main form names it, the user's data-protection key in
// the test's own folder, and connections made the way the host makes them.
#include "dklib/ZenvaraSirketGenel/DkKPasswordU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/util/UtilsU.h"
#include "platform/db/ADConnection.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IniFiles.h"
#include "platform/win/DataProtection.h"
#include "testing/TestHome.h"

#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace KPasswordTestUtil {

inline const QString CVarsayilanSifre = QStringLiteral(MISAFIRA_DB_DEFAULT_PASSWORD);

// The staff table as the hotel's main form describes it.
inline TPersonelTabloInfoRec PersonelTablosu() {
  return {QStringLiteral("PERSONEL"), QStringLiteral("USERNAME"), QStringLiteral("USERPWD"),
          QStringLiteral("ADI"),      QStringLiteral("SOYADI"),   QStringLiteral("BLPERKODU")};
}

inline QString DosyaMetni(const QString &APath) {
  QFile F(APath);
  return F.open(QIODevice::ReadOnly) ? QString::fromUtf8(F.readAll()) : QString();
}

class TLoginFixture : public testing::Test {
protected:
  void SetUp() override {
    SetDataProtectionKeyFileName(Testing::Home() + QStringLiteral("keys/DataProtection.key"));
    Genel = std::make_unique<TDkGenelCmp>();
    Genel->DBCollate = QStringLiteral("PXW_TURK_CI_AI");
    Genel->DBCharSet = QStringLiteral("WIN1254");
    Genel->OnMessageHook = [this](bool &AAccept, DkGenel::TMesajHookType, const QString &AText, int &) {
      Messages << AText;
      AAccept = true;
    };
    K = std::make_unique<TDkKPassword>();
    K->SetName(QStringLiteral("DkKPassword1"));
    K->SetDkGenel(Genel.get());
    // What the hotel's main form sets before the first sign-in.
    K->VarsayilanAyarlar.ServerPort = QStringLiteral("3060");
    K->VarsayilanAyarlar.GuncellemePortu = QStringLiteral("3061");
    K->VarsayilanAyarlar.ServerCalisma = true;
    K->VarsayilanAyarlar.SifremiHatirla = false;
    K->VarsayilanAyarlar.OtoGizlen = false;
  }
  void TearDown() override {
    Connections.clear();
    K.reset();
    Genel.reset();
    // Nothing of a later test reads this test's key.
    SetDataProtectionKeyFileName(Testing::Home() + QStringLiteral("keys/none.key"));
  }

  QString IniPath() const { return Testing::Home() + QStringLiteral("Settings/Ini/DkKPassword1.ini"); }

  // The host's connection steps in server mode: location, parameters, connect.
  TADConnection *HostBaglan(const TKPasswordData &AData, const QString &AAlias = QStringLiteral("MISAFIRA.FDB")) {
    QString Server, DataBase;
    K->DBYolAyariYap(AData, Server, DataBase, AAlias, Testing::Home());
    auto C = std::make_unique<TDkAdConnection>();
    C->LoginPrompt = false;
    K->SetDBParameters(C.get(), AData, Server, DataBase);
    C->Open();
    Connections.push_back(std::move(C));
    return Connections.back().get();
  }

  // The typed login as the dialog's OK gives it.
  static TKPasswordData Giris(const QString &AUser, const QString &APassword, bool AServerCalisma = true) {
    TKPasswordData D;
    D.KullaniciAdi = AUser;
    D.LoginKullaniciAdi = AUser;
    D.KullaniciSifresi = APassword;
    D.LoginKullaniciSifresi = APassword;
    D.ServerCalisma = AServerCalisma;
    return D;
  }

  std::unique_ptr<TDkGenelCmp> Genel;
  std::unique_ptr<TDkKPassword> K;
  std::vector<std::unique_ptr<TDkAdConnection>> Connections;
  QStringList Messages;
};

inline const QString CKontrolEdin = QStringLiteral("Kullanıcı adınızı ve şifrenizi kontrol edin.");

} // namespace KPasswordTestUtil
