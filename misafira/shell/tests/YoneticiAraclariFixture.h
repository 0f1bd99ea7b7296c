/*
 * Prepares a home folder with two databases, a procedure pack and settings, and only then lets the
 * base fixture start on it. A test adds staff with Personel, signs in through GirisYap and
 * afterwards reads what the program said from Mesajlar and Sorular. Calistir and Oku go to the
 * database at Yol over connections of their own, apart from the program's Ana_DB.
 */
#pragma once
// The administrator's tools inside the running program: their commands registered with the
// main form, a program folder with its databases, and a sign-in as the administrator or as
// a staff member with given rights. After the sign-in the information messages are
// recorded (not shown), the questions recorded and answered with Cevap (or
// CevapSec by their text).
#include "misafira/shell/tests/AnaFormFixture.h"
#include "misafira/shell/tests/GirisMetinleri.h"

#include "dklib/ZenvaraSirketGenel/ALK_PasswordU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/util/UtilsU.h"
#include "misafira/database/DatabaseSetup.h"
#include "misafira/shell/GenelU.h"
#include "misafira/shell/YoneticiAraclariU.h"
#include "platform/ui/BalloonHint.h"
#include "testing/DkTestConnection.h"
#include "testing/HotelDatabase.h"
#include "testing/TestHome.h"

#include <QDir>
#include <QFile>

#include <functional>

namespace ShellTest {

class TYoneticiAraciTesti : public TAnaFormTesti {
protected:
  // The base SetUp comes last, so that whatever it starts finds the commands, databases and
  // settings in place.
  void SetUp() override {
    YoneticiAraclari::Kaydet();
    QDir().mkpath(Testing::Home() + QStringLiteral("Database_FB"));
    Yol = Testing::HotelDatabase(Testing::THotelDbLevel::Current, QStringLiteral("Database_FB/MISAFIRA.FDB"));
    DosyaYol = Testing::FileDatabase(QStringLiteral("Database_FB/DOSYA.FDB"));
    QFile::copy(Testing::ProcedurePackPath(), Testing::Home() + QStringLiteral("mtsFBPRC.azt"));
    DatabaseSetup::WriteInstallSettings(Testing::Home());
    QDir().mkpath(Testing::Home() + QStringLiteral("Settings/Ini"));
    QFile Ayar(Testing::Home() + QStringLiteral("Settings/Ini/ayar.ini"));
    if (Ayar.open(QIODevice::WriteOnly))
      Ayar.write("[DkStored]\r\nOTOYEDEK=False\r\n");
    Ayar.close();
    Calistir(QStringLiteral("UPDATE AYAR SET KISAADI='Deniz Otel', TICARIUNVANI='Deniz Turizm A.Ş.', "
                            "YETKILISI='Ayşe Kaya', ADRES='Sahil Yolu 5', ILI='MUĞLA', ILCESI='BODRUM', "
                            "TELEFON='0252 000 00 00' WHERE BLKODU=1"));
    TAnaFormTesti::SetUp();
  }

  // GenelMesajTipi goes back to 1 because a successful GirisYap leaves it at 2, which would carry
  // over into the next test.
  void TearDown() override {
    TGirisSurucusu::Kapat();
    TAnaFormTesti::TearDown();
    GenelMesajTipi = 1;
  }

  // The commit makes the change visible to the program's own connection.
  void Calistir(const QString &ASql, const QVariantList &AParams = {}) {
    auto C = Testing::OpenConnection(Yol);
    C->ExecSQL(ASql, AParams);
    C->Commit();
  }
  Variant Oku(const QString &ASql, const QVariantList &AParams = {}) {
    auto C = Testing::OpenConnection(Yol);
    return C->ExecSQLScalar(ASql, AParams);
  }
  // A staff member with his rights (one key a line).
  void Personel(int AKod, const QString &AUser, const QString &APassword, const QStringList &AYetkiler) {
    // AKod is the key of both the staff row and the rights row, so each call needs a code not used
    // before. The password is stored as its MD5 text, while GirisYap takes the plain one.
    Calistir(QStringLiteral("INSERT INTO PERSONEL (BLPERKODU, USERNAME, USERPWD, ADI, SOYADI, DURUMU) "
                            "VALUES (?, ?, ?, 'Ahmet', 'Yılmaz', 1)"),
             {AKod, AUser, TUtils::MD5(APassword)});
    // The last key gets a line end too: the rights A and B are stored as "A\r\nB\r\n".
    Calistir(QStringLiteral("INSERT INTO PERSONEL_YETKI (BLKODU, BLPERSONELKODU, YETKILER) VALUES (?, ?, ?)"),
             {AKod, AKod, AYetkiler.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")});
  }

  // Shows the main form and signs in; true when it worked.
  bool GirisYap(const QString &AUser = QStringLiteral("SYSDBA"), const QString &APassword = CFabrikaSifresi) {
    bool Tamam = false;
    Giris.Eylem = [&](TALK_PasswordF *F) {
      Giris.Eylem = nullptr;
      F->EditUser->SetText(AUser);
      F->EditPass->SetText(APassword);
      try {
        F->BtnTamamClick();
      } catch (...) {
        // An error raised by the button goes to the application's handler, so the outcome is still
        // read from ModalResult below.
        Application->HandleException(F);
      }
      Tamam = F->ModalResult() == mrOk;
      // A refused sign-in leaves its form open; it is closed here so that the wait below can end.
      if (!Tamam)
        AnaF->DkKPassword1->Close();
    };
    AnaF->Show();
    // The wait is over when a sign-in was counted, the action was used up and no sign-in form is
    // open any more.
    EXPECT_TRUE(Testing::WaitFor([this] { return Giris.Sayisi > 0 && !Giris.Eylem && !TGirisSurucusu::Acik(); }));
    Testing::Settle();
    if (!Tamam || !D_Genel->Ana_DB->Connected())
      return false;
    // Messages from the sign-in itself are dropped, so Mesajlar starts with what the test causes.
    GenelMesajTipi = 2;
    Mesajlar.clear();
    // AAccept marks a message as dealt with. CevapSec, when set, takes precedence over the fixed
    // Cevap, and message kinds not named here pass through untouched.
    gDkZenvaraGenel->OnMessageHook = [this](bool &AAccept, DkGenel::TMesajHookType AKind, const QString &AText,
                                            int &AResult) {
      if (AKind == DkGenel::mhtMesajBilgi) {
        Mesajlar << AText;
        AAccept = true;
      } else if (AKind == DkGenel::mhtMesajYesNo || AKind == DkGenel::mhtMesajOnay) {
        Sorular << AText;
        AResult = CevapSec ? CevapSec(AText) : Cevap;
        AAccept = true;
      }
    };
    return true;
  }

  QString Son() const { return Mesajlar.isEmpty() ? QString() : Mesajlar.last(); }

  QString Yol, DosyaYol;
  QStringList Sorular;
  std::function<int(const QString &)> CevapSec;
};

} // namespace ShellTest
