// The sign-in of the main form, tried as the hotel's users would: the login dialog on a
// program folder with its databases in Database_FB/, the administrator with the factory
// password, staff members with their rights, the company data asked for, the schema update
// of a version-0 database, and the menus and timers afterwards.
#include "misafira/shell/tests/AnaFormFixture.h"
#include "misafira/shell/tests/GirisMetinleri.h"

#include "dklib/ZenvaraSirketGenel/ALK_PasswordU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkStorageU.h"
#include "dklib/core/util/DkKeyDataU.h"
#include "dklib/core/util/UtilsU.h"
#include "dklib/dkmailer/DkAnalyzerClient2U.h"
#include "dklib/dkmailer/DkAnalyzerServer2U.h"
#include "dklib/dkmailer/DkNotU.h"
#include "misafira/database/DatabaseScripts.h"
#include "misafira/database/DatabaseSetup.h"
#include "misafira/shell/GenelU.h"
#include "misafira/shell/K_PrgAyarU.h"
#include "misafira/shell/tests/GirisSurucusu.h"
#include "platform/db/drivers/FbClientGecikmeli.h"
#include "platform/db/Fields.h"
#include "platform/rtl/IniFiles.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Timer.h"
#include "testing/DatabasePages.h"
#include "testing/DkTestConnection.h"
#include "testing/HotelDatabase.h"
#include "testing/Keys.h"
#include "testing/ModalWindow.h"
#include "testing/Screenshot.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidgetItem>

using ShellTest::CFabrikaSifresi;
using ShellTest::CHataliGiris;

namespace {

using ShellTest::TGirisSurucusu;


// Closes the settings form should it open while the test runs, and says so.
struct TAyarFormuGozcusu {
  TAyarFormuGozcusu() {
    Timer.setInterval(5);
    QObject::connect(&Timer, &QTimer::timeout, [this] {
      if (K_PrgAyarF && K_PrgAyarF->isVisible()) {
        Acildi = true;
        K_PrgAyarF->Close();
      }
    });
    Timer.start();
  }
  QTimer Timer;
  bool Acildi = false;
};

// The program folder as the set-up leaves it: both databases in Database_FB/, the
// procedure pack and the installation settings.
class TGirisTesti : public ShellTest::TAnaFormTesti {
protected:
  void SetUp() override {
    Hazirla(Testing::THotelDbLevel::Current);
    // The system log list comes with the e-document side: a stand-in gives its item a command.
    MenuKomutuKaydet(QStringLiteral("SistemLoglar1"), [](TObject *) {});
    TAnaFormTesti::SetUp();
  }

  void Hazirla(Testing::THotelDbLevel ASeviye) {
    QDir().mkpath(Testing::Home() + QStringLiteral("Database_FB"));
    Yol = Testing::HotelDatabase(ASeviye, QStringLiteral("Database_FB/MISAFIRA.FDB"));
    DosyaYol = Testing::FileDatabase(QStringLiteral("Database_FB/DOSYA.FDB"));
    QFile::copy(Testing::ProcedurePackPath(), Testing::Home() + QStringLiteral("mtsFBPRC.azt"));
    DatabaseSetup::WriteInstallSettings(Testing::Home());
  }

  void TearDown() override {
    TGirisSurucusu::Kapat();
    TAnaFormTesti::TearDown();
  }

  void Calistir(const QString &ASql, const QVariantList &AParams = {}) {
    auto C = Testing::OpenConnection(Yol);
    C->ExecSQL(ASql, AParams);
    C->Commit();
  }
  Variant Oku(const QString &ASql, const QVariantList &AParams = {}) {
    auto C = Testing::OpenConnection(Yol);
    return C->ExecSQLScalar(ASql, AParams);
  }
  // Company data complete, so that the sign-in asks for nothing.
  void FirmaBilgileri(const QString &AEk = QString()) {
    Calistir(QStringLiteral("UPDATE AYAR SET KISAADI='Deniz Otel', TICARIUNVANI='Deniz Turizm A.Ş.', "
                            "YETKILISI='Ayşe Kaya', ADRES='Sahil Yolu 5', ILI='MUĞLA', ILCESI='BODRUM', "
                            "TELEFON='0252 000 00 00'") +
             AEk + QStringLiteral(" WHERE BLKODU=1"));
  }
  // A staff member with his rights (one key a line).
  void Personel(int AKod, const QString &AUser, const QString &APassword, int ADurumu, const QStringList &AYetkiler) {
    Calistir(QStringLiteral("INSERT INTO PERSONEL (BLPERKODU, USERNAME, USERPWD, ADI, SOYADI, DURUMU) "
                            "VALUES (?, ?, ?, 'Ahmet', 'Yılmaz', ?)"),
             {AKod, AUser, TUtils::MD5(APassword), ADurumu});
    Calistir(QStringLiteral("INSERT INTO PERSONEL_YETKI (BLKODU, BLPERSONELKODU, YETKILER) VALUES (?, ?, ?)"),
             {AKod, AKod, AYetkiler.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")});
  }

  // Shows the main form and runs AEylem on its login dialog (the dialog's own loop runs
  // meanwhile); returns once the dialog is gone.
  void Goster(std::function<void(TALK_PasswordF *)> AEylem) {
    Giris.Eylem = [this, AEylem](TALK_PasswordF *F) {
      Giris.Eylem = nullptr;
      AEylem(F);
      // A dialog the test left open is closed, so that the test goes on.
      if (F->ModalResult() == mrNone)
        AnaF->DkKPassword1->Close();
    };
    AnaF->Show();
    EXPECT_TRUE(Testing::WaitFor([this] { return Giris.Sayisi > 0 && !Giris.Eylem && !TGirisSurucusu::Acik(); }));
    Testing::Settle();
  }
  // Types the user and password and presses "Tamam"; true when the dialog closes with
  // the sign-in done, false when it stays.
  static bool Dene(TALK_PasswordF *F, const QString &AUser, const QString &APassword) {
    for (auto [Edit, Metin] : {std::pair{F->EditUser, AUser}, std::pair{F->EditPass, APassword}}) {
      QTest::mouseClick(Edit, Qt::LeftButton);
      QTest::keyClick(Edit, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClick(Edit, Qt::Key_Backspace);
      Testing::TypeText(Edit, Metin);
    }
    QTest::mouseClick(F->BtnTamam, Qt::LeftButton);
    return F->ModalResult() == mrOk;
  }
  // Shows the main form and signs in; true when it worked.
  bool GirisYap(const QString &AUser, const QString &APassword) {
    bool Tamam = false;
    Goster([&](TALK_PasswordF *F) {
      Tamam = Dene(F, AUser, APassword);
      if (!Tamam)
        AnaF->DkKPassword1->Close();
    });
    return Tamam && D_Genel->Ana_DB->Connected();
  }

  QString Kullanici() const { return AnaF->BtnKullanici()->Text(); }
  static bool Ulasilir(TMenuItem *AItem) { return AItem->Visible() && TDkGenelCmp::MenuItemParentKontrol(AItem); }

  QString Yol;
  QString DosyaYol;
};

TEST_F(TGirisTesti, ANewcomerEntersTheCompanyDataThenSignsInAsTheAdministrator) {
  // The factory password of the hint; the settings form asks for the company data. Closed
  // without them, the dialog stays; at the next OK the newcomer types them page by page,
  // going to another page and back on the way, and once they are saved the sign-in goes on.
  int FormGorundu = 0;
  QStringList FormdakiMesajlar;
  std::function<void(TK_PrgAyarF *)> Doldur;
  QPointer<TK_PrgAyarF> Son;
  QTimer Gozcu;
  QObject::connect(&Gozcu, &QTimer::timeout, [&] {
    auto *F = dynamic_cast<TK_PrgAyarF *>(QApplication::activeModalWidget());
    if (!F || !F->isVisible() || F == Son)
      return;
    Son = F;
    Gozcu.stop();
    if (++FormGorundu == 1) {
      Testing::Settle();
      QTest::mouseClick(F->btnKapat, Qt::LeftButton);
    } else {
      Doldur(F);
    }
    Gozcu.start();
  });
  Gozcu.start(5);
  Doldur = [&](TK_PrgAyarF *F) {
    FormdakiMesajlar = Mesajlar;
    Testing::Settle();
    // The first page is on the screen with its short-name edit.
    EXPECT_TRUE(F->DBEdit1->isVisible());
    Testing::SaveScreenshot(F->grab(), QStringLiteral("Genel_Ayarlar_ilk.png"));
    auto Yaz = [](QWidget *AEdit, const QString &AText) {
      QTest::mouseClick(AEdit, Qt::LeftButton);
      QTest::keyClick(AEdit, Qt::Key_A, Qt::ControlModifier);
      Testing::TypeText(AEdit, AText);
    };
    auto Sayfa = [F](int AIndex) {
      QTreeWidgetItem *N = F->TreeView1->Items()->Item(AIndex)->QtItem();
      QTest::mouseClick(F->TreeView1->viewport(), Qt::LeftButton, {}, F->TreeView1->visualItemRect(N).center());
      Testing::Settle();
    };
    Yaz(F->DBEdit1, QStringLiteral("Deniz Otel"));
    // Another page and back: the edits still take what is typed, the number edit of the
    // customer page too.
    Sayfa(1);
    EXPECT_TRUE(F->DBEditCEK_HATIRLATSURE->isVisible());
    Yaz(F->DBEditCEK_HATIRLATSURE, QStringLiteral("30"));
    EXPECT_EQ(F->DBEditCEK_HATIRLATSURE->text(), QStringLiteral("30"));
    Sayfa(0);
    EXPECT_TRUE(F->DBEdit2->isVisible());
    const struct {
      TDBEdit *Edit;
      const char *Deger;
    } Bilgiler[] = {{F->DBEdit2, "Deniz Turizm A.Ş."}, {F->DBEdit3, "Ayşe Kaya"}};
    for (const auto &B : Bilgiler) {
      Yaz(B.Edit, QString::fromUtf8(B.Deger));
      EXPECT_EQ(B.Edit->text(), QString::fromUtf8(B.Deger));
    }
    QTabBar *Sekmeler = F->PageControlFirma->findChild<QTabBar *>();
    ASSERT_TRUE(Sekmeler);
    QTest::mouseClick(Sekmeler, Qt::LeftButton, {}, Sekmeler->tabRect(1).center());
    Testing::Settle();
    ASSERT_TRUE(F->DBMemo1->isVisible());
    QTest::mouseClick(F->DBMemo1->viewport(), Qt::LeftButton);
    Testing::TypeText(F->DBMemo1, QStringLiteral("Sahil Yolu 5"));
    EXPECT_EQ(F->DBMemo1->toPlainText(), QStringLiteral("Sahil Yolu 5"));
    const struct {
      TDBEdit *Edit;
      const char *Deger;
    } Iletisim[] = {{F->DBEdit10, "MUĞLA"}, {F->DBEdit9, "BODRUM"}, {F->DBEdit12, "0252 000 00 00"}};
    for (const auto &B : Iletisim) {
      Yaz(B.Edit, QString::fromUtf8(B.Deger));
      EXPECT_EQ(B.Edit->text(), QString::fromUtf8(B.Deger));
    }
    Testing::SaveScreenshot(F->grab(), QStringLiteral("Genel_Ayarlar_dolu.png"));
    QTest::mouseClick(F->btnAyarKaydet, Qt::LeftButton);
    QTest::mouseClick(F->btnKapat, Qt::LeftButton);
  };
  bool Ilk = true, Ikinci = false;
  Goster([&](TALK_PasswordF *F) {
    EXPECT_TRUE(F->LabelVarsayilanKullanici->Caption().endsWith(QStringLiteral("SYSDBA")));
    EXPECT_TRUE(F->LabelVarsayilanSifre->Caption().contains(CFabrikaSifresi));
    Testing::SaveScreenshot(F->grab(), QStringLiteral("Giris_yeni_kurulum.png"));
    // Closed without the company data: the dialog stays, with the password typed.
    Ilk = Dene(F, QStringLiteral("SYSDBA"), CFabrikaSifresi);
    EXPECT_TRUE(F->isVisible());
    EXPECT_EQ(F->EditPass->Text(), CFabrikaSifresi);
    // The next OK opens the form again; saved complete, the sign-in goes on at once.
    Ikinci = Dene(F, QStringLiteral("SYSDBA"), CFabrikaSifresi);
  });
  Gozcu.stop();
  EXPECT_FALSE(Ilk);
  EXPECT_EQ(FormGorundu, 2);
  EXPECT_TRUE(FormdakiMesajlar.contains(QStringLiteral("Eksik/Geçersiz bilgi girişi : Genel bilgileri giriniz.")));
  ASSERT_TRUE(Ikinci);
  EXPECT_EQ(Giris.Sayisi, 1);
  // What was typed is stored, the number of the customer page too.
  EXPECT_EQ(Oku(QStringLiteral("SELECT KISAADI || '|' || TICARIUNVANI || '|' || YETKILISI || '|' || "
                               "CAST(ADRES AS VARCHAR(100)) || '|' || ILI || '|' || ILCESI || '|' || TELEFON || '|' || "
                               "CEK_HATIRLATSURE FROM AYAR WHERE BLKODU=1"))
                .toString(),
            QStringLiteral("Deniz Otel|Deniz Turizm A.Ş.|Ayşe Kaya|Sahil Yolu 5|MUĞLA|BODRUM|0252 000 00 00|30"));
  EXPECT_TRUE(gDkZenvaraGenel->Yetkili);
  EXPECT_EQ(Kullanici(), QStringLiteral("  Kullanıcı : Yetkili "));
  EXPECT_TRUE(Ulasilir(AnaF->SistemLoglar1));
  EXPECT_TRUE(Ulasilir(AnaF->YYedekleme1));
  EXPECT_TRUE(Ulasilir(AnaF->YGeriYukleme1));
  EXPECT_TRUE(Ulasilir(AnaF->YGenelAyarlar1));
  EXPECT_EQ(AnaF->YYedekleme1->Caption(), QStringLiteral("Yedekleme"));
  EXPECT_EQ(AnaF->YGeriYukleme1->Caption(), QStringLiteral("Geri Yükleme"));
  // The menu bar holds no window list after the sign-in.
  EXPECT_FALSE(AnaF->YPencere1->Visible());
  AnaF->SetMenu(AnaF->MainMenu1);
  AnaF->resize(1024, 700);
  Testing::Settle();
  Testing::SaveScreenshot(AnaF->grab(), QStringLiteral("AnaF_yetkili_girisi.png"));
}

TEST_F(TGirisTesti, EmptyEntriesAndAWrongAdministratorPasswordKeepTheDialog) {
  FirmaBilgileri();
  const struct {
    const char *User, *Password, *Mesaj;
  } Durumlar[] = {
      {"", "qopwiruxe", "Kullanıcı adını giriniz."},
      {"SYSDBA", "", "Şifrenizi giriniz."},
      {"SYSDBA", "masterkey", "Kullanıcı adınızı ve şifrenizi kontrol edin."},
      // The administrator is "SYSDBA" as written.
      {"sysdba", "qopwiruxe", "Kullanıcı adınızı ve şifrenizi kontrol edin."},
  };
  const QString Ini = gDkZenvaraGenel->DataDizini() + QStringLiteral("Ini/DkKPassword1.ini");
  bool Sonunda = false;
  Goster([&](TALK_PasswordF *F) {
    for (const auto &D : Durumlar) {
      Mesajlar.clear();
      EXPECT_FALSE(Dene(F, QString::fromUtf8(D.User), QString::fromUtf8(D.Password))) << D.User << "/" << D.Password;
      EXPECT_TRUE(Mesajlar.contains(QString::fromUtf8(D.Mesaj)))
          << D.User << "/" << D.Password << ": " << Mesajlar.join(QStringLiteral(" | ")).toStdString();
      EXPECT_FALSE(gDkZenvaraGenel->Yetkili);
      // Nothing is remembered of a refused sign-in.
      EXPECT_FALSE(QFileInfo::exists(Ini));
    }
    // The right password after all that signs in.
    Sonunda = Dene(F, QStringLiteral("SYSDBA"), CFabrikaSifresi);
  });
  EXPECT_TRUE(Sonunda);
  EXPECT_TRUE(gDkZenvaraGenel->Yetkili);
  EXPECT_TRUE(QFileInfo::exists(Ini));
}

// A program folder that was never set up: the missing hotel database is named in
// Turkish, the dialog stays, the engine's English text does not come.
TEST_F(TGirisTesti, AProgramFolderWithoutItsHotelDatabaseIsNamedAndTheDialogStays) {
  ASSERT_TRUE(QFile::remove(Yol));
  EXPECT_FALSE(GirisYap(QStringLiteral("SYSDBA"), CFabrikaSifresi));
  ASSERT_FALSE(Mesajlar.isEmpty());
  EXPECT_TRUE(Mesajlar.last().startsWith(QStringLiteral("Otel veritabanı bulunamadı: ")))
      << Mesajlar.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(Mesajlar.last().contains(QStringLiteral("Database_FB/MISAFIRA.FDB")));
  EXPECT_FALSE(Mesajlar.join(QLatin1Char(' ')).contains(QStringLiteral("No such file")));
  EXPECT_FALSE(D_Genel->Ana_DB->Connected());
}

// A hotel database the engine cannot use is named for what it is, in Turkish, with the
// engine's text below; the dialog stays.
TEST_F(TGirisTesti, ADamagedHotelDatabaseIsNamedInTurkish) {
  QFile Bozuk(Yol);
  ASSERT_TRUE(Bozuk.open(QIODevice::WriteOnly | QIODevice::Truncate));
  Bozuk.write(QByteArray(64 * 1024, char(0x2A)));
  Bozuk.close();
  EXPECT_FALSE(GirisYap(QStringLiteral("SYSDBA"), CFabrikaSifresi));
  const QString Hepsi = Mesajlar.join(QStringLiteral(" | "));
  EXPECT_TRUE(Hepsi.contains(QStringLiteral("Dosya geçerli bir veritabanı değil.\r\n"))) << Hepsi.toStdString();
  EXPECT_TRUE(Hepsi.contains(QStringLiteral("is not a valid database"))) << Hepsi.toStdString();
  EXPECT_FALSE(D_Genel->Ana_DB->Connected());
}

// A database that a newer version of the program updated is refused at sign-in with the
// set-up's words, and neither the administrator's nor a staff member's sign-in writes to it.
TEST_F(TGirisTesti, ADatabaseOfANewerProgramVersionIsRefusedAndLeftAsItIs) {
  FirmaBilgileri();
  Personel(7, QStringLiteral("AHMET"), QStringLiteral("ahmet1"), 1, {QStringLiteral("RKONTROLGORME")});
  auto Dosyasi = [](const QString &APath) {
    QFile F(APath);
    EXPECT_TRUE(F.open(QIODevice::ReadOnly));
    return F.readAll();
  };
  // Sets a database's version, then reads every row of every table (the system's too)
  // once, so that the engine has collected the old versions of the rows written here
  // before the file is compared.
  auto Surum = [](const QString &APath, int AVersion) {
    auto C = Testing::OpenConnection(APath);
    C->ExecSQL(QStringLiteral("ALTER SEQUENCE VERSION_ID_GEN RESTART WITH %1").arg(AVersion));
    C->Commit();
    C->Close();
    C = Testing::OpenConnection(APath);
    const QString Tablolar = C->ExecSQLScalar(QStringLiteral(
        "SELECT LIST(TRIM(RDB$RELATION_NAME), ',') FROM RDB$RELATIONS WHERE RDB$VIEW_BLR IS NULL "
        "AND COALESCE(RDB$RELATION_TYPE, 0) = 0")).toString();
    for (const QString &T : Tablolar.split(QLatin1Char(',')))
      C->ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM ") + T);
    C->Commit();
  };
  struct TCase {
    const char *Ad;
    bool Otel; // the hotel database is the newer one, else the file database
    const char *User, *Password;
  } Durumlar[] = {{"hotel database, administrator", true, "SYSDBA", "qopwiruxe"},
                  {"hotel database, staff", true, "AHMET", "ahmet1"},
                  {"file database, administrator", false, "SYSDBA", "qopwiruxe"}};
  bool Sonunda = false;
  Goster([&](TALK_PasswordF *F) {
    for (const TCase &D : Durumlar) {
      SCOPED_TRACE(D.Ad);
      const QString Yeni = D.Otel ? Yol : DosyaYol;
      const int Kurulu = D.Otel ? DatabaseSetup::HotelSchemaVersion() : DatabaseSetup::FileSchemaVersion();
      Surum(Yeni, 999);
      const QByteArray OnceOtel = Dosyasi(Yol), OnceDosya = Dosyasi(DosyaYol);
      Mesajlar.clear();
      EXPECT_FALSE(Dene(F, QString::fromLatin1(D.User), QString::fromLatin1(D.Password)));
      const QString Beklenen = DkDBUpdate::UnusableDatabaseText(
          D.Otel ? QStringLiteral("Otel veritabanı") : QStringLiteral("Dosya veritabanı"), Yeni,
          QStringLiteral("Veritabanı sürümü 999; bu kurulumun sürümü %1. Veritabanını programın daha yeni bir "
                         "sürümü güncellemiş; bu sürümle kullanılamaz.")
              .arg(Kurulu));
      EXPECT_TRUE(Mesajlar.contains(Beklenen)) << Mesajlar.join(QStringLiteral(" | ")).toStdString();
      EXPECT_FALSE(D_Genel->Ana_DB->Connected());
      EXPECT_FALSE(D_Genel->Dosya_DB->Connected());
      // Only what opening a database writes (its header and transaction pages) differs.
      EXPECT_EQ(Testing::ChangedDatabasePages(OnceOtel, Dosyasi(Yol)), QStringList());
      EXPECT_EQ(Testing::ChangedDatabasePages(OnceDosya, Dosyasi(DosyaYol)), QStringList());
      Surum(Yeni, Kurulu);
    }
    Testing::SaveScreenshot(F->grab(), QStringLiteral("Giris_yeni_surum_reddedildi.png"));
    // At this installation's version the administrator signs in.
    Sonunda = Dene(F, QStringLiteral("SYSDBA"), CFabrikaSifresi);
  });
  EXPECT_TRUE(Sonunda);
}

TEST_F(TGirisTesti, TheAdministratorPasswordSetLaterReplacesTheFactoryOne) {
  FirmaBilgileri(QStringLiteral(", ADMINPASSWORD='") + TUtils::MD5(QStringLiteral("Deniz.2026")) +
                 QStringLiteral("'"));
  bool Fabrika = true, Yeni = false;
  Goster([&](TALK_PasswordF *F) {
    Fabrika = Dene(F, QStringLiteral("SYSDBA"), CFabrikaSifresi);
    EXPECT_TRUE(Mesajlar.contains(CHataliGiris));
    Yeni = Dene(F, QStringLiteral("SYSDBA"), QStringLiteral("Deniz.2026"));
  });
  EXPECT_FALSE(Fabrika);
  EXPECT_TRUE(Yeni);
  EXPECT_TRUE(gDkZenvaraGenel->Yetkili);
}

TEST_F(TGirisTesti, AStaffMemberSignsInWithHisRightsAndWithoutTheAdministratorsTools) {
  // The online channel is on in the settings; staff never run its timers.
  FirmaBilgileri(QStringLiteral(", REZERVASYON_KONTROL=1, MUSAITLIK_KONTROL=1"));
  Personel(5, QStringLiteral("AHMET"), QStringLiteral("ahmet1"), 1, {QStringLiteral("RKONTROLGORME")});
  const QString Log = gDkZenvaraGenel->DataDizini() + QStringLiteral("DBUpdate/MISAFIRA.Log");
  bool Yanlis = true, Dogru = false;
  Goster([&](TALK_PasswordF *F) {
    // A wrong password: the same message as for an unknown user.
    Yanlis = Dene(F, QStringLiteral("AHMET"), QStringLiteral("ahmet2"));
    EXPECT_TRUE(Mesajlar.contains(CHataliGiris));
    Dogru = Dene(F, QStringLiteral("AHMET"), QStringLiteral("ahmet1"));
  });
  EXPECT_FALSE(Yanlis);
  ASSERT_TRUE(Dogru);
  EXPECT_FALSE(gDkZenvaraGenel->Yetkili);
  EXPECT_EQ(gDkZenvaraGenel->PersonelBlKodu, QStringLiteral("5"));
  EXPECT_EQ(Kullanici(), QStringLiteral("  Kullanıcı : Ahmet Yılmaz"));
  EXPECT_FALSE(QFileInfo::exists(Log)); // no schema update
  EXPECT_FALSE(AnaF->SistemLoglar1->Visible());
  EXPECT_FALSE(Ulasilir(AnaF->YYedekleme1));
  EXPECT_FALSE(Ulasilir(AnaF->YGeriYukleme1));
  EXPECT_FALSE(Ulasilir(AnaF->YGenelAyarlar1));
  EXPECT_FALSE(AnaF->TimerOnlineOtelRzv_KontrolEt->Enabled());
  EXPECT_FALSE(AnaF->TimerOtelPrg_Musaitlik->Enabled());
  // His one right: "Rezervasyon" holds a command he may run.
  EXPECT_TRUE(Ulasilir(AnaF->YRezervasyonKontrolRaporu1));
  EXPECT_TRUE(gDkZenvaraGenel->YetkiKontrol(QStringLiteral("RKONTROLGORME"), true));
  EXPECT_FALSE(gDkZenvaraGenel->YetkiKontrol(QStringLiteral("MISAFIRA_ADMIN"), true));
  EXPECT_FALSE(gDkZenvaraGenel->Yetki_KaydDegs);
}

TEST_F(TGirisTesti, TheAdministratorArmsTheOnlineTimersTheSettingsSwitchOn) {
  // The current database has the channel's trigger.
  const struct {
    int Rezervasyon, Musaitlik;
  } Durumlar[] = {{1, 0}, {0, 1}, {2, 0}};
  FirmaBilgileri();
  ASSERT_TRUE(GirisYap(QStringLiteral("SYSDBA"), CFabrikaSifresi));
  ASSERT_TRUE(D_Genel->GetOnlineRzvDurumu());
  for (const auto &D : Durumlar) {
    TDataSet *A = D_Genel->Ayar_Ds;
    A->Edit();
    A->FieldByName(QStringLiteral("REZERVASYON_KONTROL"))->SetAsInteger(D.Rezervasyon);
    A->FieldByName(QStringLiteral("MUSAITLIK_KONTROL"))->SetAsInteger(D.Musaitlik);
    A->Post();
    AnaF->FOtoSure = -1;
    AnaF->FOtoZaman = -1;
    AnaF->OtomatikSureAyarla(TAnaF::satOnlineRzv);
    AnaF->OtomatikSureAyarla(TAnaF::satMusaitlik);
    EXPECT_EQ(AnaF->TimerOnlineOtelRzv_KontrolEt->Enabled(), D.Rezervasyon == 1) << D.Rezervasyon;
    EXPECT_EQ(AnaF->TimerOtelPrg_Musaitlik->Enabled(), D.Musaitlik == 1) << D.Musaitlik;
    // The time of day is taken while the check is not off.
    EXPECT_EQ(AnaF->FOtoSure >= 0, D.Rezervasyon != 0);
    EXPECT_EQ(AnaF->FOtoZaman >= 0, D.Musaitlik != 0);
    EXPECT_LT(AnaF->FOtoSure, 1.0);
  }
  // Without the channel's trigger no timer runs.
  D_Genel->Ana_DB->Close();
  D_Genel->Dosya_DB->Close();
  Calistir(QStringLiteral("DROP TRIGGER OTEL_REZERVASYON_ONLRZV"));
  D_Genel->Ana_DB->Open();
  EXPECT_FALSE(D_Genel->GetOnlineRzvDurumu());
  AnaF->OtomatikSureAyarla(TAnaF::satMusaitlik);
  EXPECT_FALSE(AnaF->TimerOtelPrg_Musaitlik->Enabled());
}

TEST_F(TGirisTesti, PassiveStaffAndStaffWithoutTheSettingsRightAreRefused) {
  Personel(7, QStringLiteral("AHMET"), QStringLiteral("ahmet1"), 0, {});
  FirmaBilgileri();
  TAyarFormuGozcusu Ayarlar;
  bool Pasif = true, Eksik = true;
  QStringList EksikMesajlari;
  Goster([&](TALK_PasswordF *F) {
    Pasif = Dene(F, QStringLiteral("AHMET"), QStringLiteral("ahmet1"));
    EXPECT_TRUE(Mesajlar.contains(CHataliGiris));
    // Active, but the company data are missing: the message, no settings form, refused.
    Calistir(QStringLiteral("UPDATE PERSONEL SET DURUMU=1 WHERE BLPERKODU=7"));
    Calistir(QStringLiteral("UPDATE AYAR SET KISAADI=NULL WHERE BLKODU=1"));
    Mesajlar.clear();
    Eksik = Dene(F, QStringLiteral("AHMET"), QStringLiteral("ahmet1"));
    EksikMesajlari = Mesajlar;
  });
  EXPECT_FALSE(Pasif);
  EXPECT_FALSE(Eksik);
  EXPECT_TRUE(EksikMesajlari.contains(QStringLiteral("Eksik/Geçersiz bilgi girişi : Genel bilgileri giriniz.")));
  EXPECT_FALSE(Ayarlar.Acildi);
}

TEST_F(TGirisTesti, WithoutASettingsRowStaffGetTheDefaultRowAndNoSettingsForm) {
  // The dialog's OK as the login component hands it over (the main form is not shown:
  // its start-up step would end the program for a staff member while the company data
  // are missing).
  Personel(7, QStringLiteral("AHMET"), QStringLiteral("ahmet1"), 1, {});
  Calistir(QStringLiteral("DELETE FROM AYAR"));
  TAyarFormuGozcusu Ayarlar;
  TKPasswordData D = AnaF->DkKPassword1->VarsayilanAyarlar;
  D.KullaniciAdi = D.LoginKullaniciAdi = QStringLiteral("AHMET");
  D.KullaniciSifresi = D.LoginKullaniciSifresi = QStringLiteral("ahmet1");
  D.ServerCalisma = true;
  AnaF->DkKPassword1Ok(D);
  Testing::Settle();
  EXPECT_FALSE(Ayarlar.Acildi);
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM AYAR")).toInt(), 1);
  EXPECT_EQ(Kullanici(), QStringLiteral("  Kullanıcı : Ahmet Yılmaz"));
}

class TSifirSurumGirisTesti : public TGirisTesti {
protected:
  void SetUp() override {
    Hazirla(Testing::THotelDbLevel::Base);
    ShellTest::TAnaFormTesti::SetUp();
  }
};

TEST_F(TSifirSurumGirisTesti, TheAdministratorBringsAVersionZeroDatabaseUpAndSeedsItsListsOnce) {
  FirmaBilgileri();
  ASSERT_TRUE(GirisYap(QStringLiteral("SYSDBA"), CFabrikaSifresi));
  // Every numbered block once, in the update log of the settings folder (the repeating one
  // is logged only when it fails).
  const int Bloklar = DatabaseScripts::LastBlockNumber(DatabaseScripts::AnaUpdateBlocks());
  QFile Log(Testing::Home() + QStringLiteral("Settings/DBUpdate/MISAFIRA.Log"));
  ASSERT_TRUE(Log.open(QIODevice::ReadOnly));
  const QString Metin = QString::fromUtf8(Log.readAll());
  EXPECT_EQ(Metin.count(QRegularExpression(QStringLiteral("Update Database Version : \\d+ \\("))), Bloklar);
  EXPECT_EQ(Oku(QStringLiteral("SELECT GEN_ID(VERSION_ID_GEN, 0) FROM RDB$DATABASE")).toInt(), Bloklar);
  // The two document counters.
  for (const QString &M : {QStringLiteral("CR"), QStringLiteral("FT")}) {
    auto C = Testing::OpenConnection(Yol);
    TADQuery Q;
    Q.SetConnection(C.get());
    Q.SQL()->SetText(QStringLiteral("SELECT * FROM SAYAC_TANIM WHERE MODUL='%1'").arg(M));
    Q.Open();
    ASSERT_EQ(Q.RecordCount(), 1) << M.toStdString();
    EXPECT_EQ(Q.FieldByName(QStringLiteral("BASEK"))->AsString(), M);
    EXPECT_EQ(Q.FieldByName(QStringLiteral("BSMKSAYI"))->AsInteger(), 7);
    EXPECT_EQ(Q.FieldByName(QStringLiteral("OTONO"))->AsFloat(), 1.0);
    EXPECT_EQ(Q.FieldByName(QStringLiteral("OTOVER"))->AsInteger(), 1);
  }
  // The country list.
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM OTEL_GENEL WHERE TIP='UYRUK'")).toInt(), 245);
  EXPECT_EQ(Oku(QStringLiteral("SELECT KOD FROM OTEL_GENEL WHERE BLKODU=(SELECT MIN(BLKODU) FROM OTEL_GENEL)")).toString(),
            QStringLiteral("TC"));
  EXPECT_EQ(Oku(QStringLiteral("SELECT TANIM FROM OTEL_GENEL WHERE KOD='TC'")).toString(), QStringLiteral("TÜRKİYE"));
  // A second sign-in (after a log-off) adds nothing.
  const int Once = Giris.Sayisi;
  bool Yine = false;
  Giris.Eylem = [&](TALK_PasswordF *F) {
    Giris.Eylem = nullptr;
    Yine = Dene(F, QStringLiteral("SYSDBA"), CFabrikaSifresi);
  };
  AnaF->YOturumuKapat1Click(AnaF);
  EXPECT_EQ(Giris.Sayisi, Once + 1);
  EXPECT_TRUE(Yine);
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM OTEL_GENEL")).toInt(), 245);
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM SAYAC_TANIM")).toInt(), 2);
  EXPECT_EQ(Oku(QStringLiteral("SELECT GEN_ID(VERSION_ID_GEN, 0) FROM RDB$DATABASE")).toInt(), Bloklar);
}

} // namespace

TEST_F(TGirisTesti, TheServerWorkstationSendsUsageStatisticsUntilTheLogOff) {
  FirmaBilgileri();
  ASSERT_TRUE(GirisYap(QStringLiteral("SYSDBA"), CFabrikaSifresi));
  // The notes ring from now on.
  EXPECT_TRUE(AnaF->DkNot1->Active());
  // The uploader of the signed-in user, active on the server workstation, and the
  // collector with its switches and the distinct values of the workstation.
  TDkAnalyzerServer2 *U = AnaF->DkAnalyzerServer;
  ASSERT_TRUE(U);
  EXPECT_TRUE(U->Active());
  EXPECT_EQ(U->AnaPrgKodu, ProgramKodu());
  EXPECT_EQ(U->KeyData()->FPrefix, QStringLiteral("TDkAnalyzerServer2_SYSDBA"));
  EXPECT_TRUE(AnaF->DkAnalyzerClient->Counter());
  EXPECT_TRUE(AnaF->DkAnalyzerClient->Unique());
  EXPECT_EQ(AnaF->DkAnalyzerClient->UserName(), QStringLiteral("SYSDBA"));
  // The word size and the identity-notification switch (forms opened meanwhile count too).
  EXPECT_GE(AnaF->DkAnalyzerClient->CollectedCount(), 2);
  // The upload's data event queues the versions.
  U->OnSendData(U);
  ASSERT_EQ(U->LogData().size(), 2);
  EXPECT_EQ(U->LogData().at(0).PROPERTY_NAME, QStringLiteral("WIN_VERSION"));
  EXPECT_FALSE(U->LogData().at(0).PROPERTY_VALUE.isEmpty());
  EXPECT_EQ(U->LogData().at(1).PROPERTY_NAME, QStringLiteral("PRG_VERSION"));
  EXPECT_EQ(U->LogData().at(1).PROPERTY_VALUE, QString(ProgramSurumu()).remove(QLatin1Char('s')));
  EXPECT_EQ(U->LogData().at(1).PRGKODU, ProgramKodu());
  // No statistics host in this build: the settings event asks nothing and writes nothing.
  U->OnGetSettingsChange(U);
  EXPECT_FALSE(QFile::exists(gDkZenvaraGenel->DataDizini() + QStringLiteral("Ini/ServerSettings.ini")));

  // The log-off: the uploader stays, inactive for the rest of the run, and so does the
  // collection after the next sign-in.
  Giris.Girise(QStringLiteral("SYSDBA"), CFabrikaSifresi);
  AnaF->YOturumuKapat1->Click();
  ASSERT_TRUE(Testing::WaitFor([this] { return Giris.Sayisi >= 2 && !TGirisSurucusu::Acik(); }));
  Testing::Settle();
  EXPECT_EQ(AnaF->DkAnalyzerServer, U);
  EXPECT_FALSE(U->Active());
  EXPECT_FALSE(AnaF->DkAnalyzerClient->Counter());
  EXPECT_FALSE(AnaF->DkAnalyzerClient->Unique());
}

TEST_F(TGirisTesti, AWorkstationWithoutTheServerSwitchCollectsNothing) {
  FirmaBilgileri();
  AnaF->FSAyar->SetStoredValue(QStringLiteral("SERVER"), QStringLiteral("False"));
  ASSERT_TRUE(GirisYap(QStringLiteral("SYSDBA"), CFabrikaSifresi));
  ASSERT_TRUE(AnaF->DkAnalyzerServer);
  EXPECT_FALSE(AnaF->DkAnalyzerServer->Active());
  EXPECT_FALSE(AnaF->DkAnalyzerClient->Counter());
  EXPECT_FALSE(AnaF->DkAnalyzerClient->Unique());
  AnaF->DkAnalyzerClient->AddLogCounter(QStringLiteral("TK_RezKF"), 1);
  EXPECT_EQ(AnaF->DkAnalyzerClient->CollectedCount(), 0);
}

namespace {

// A desk whose Firebird client cannot be loaded (its file is missing): the program folder
// as the set-up leaves it, with a hotel database file the engine never reads here. Nothing
// of the test may load the client before the sign-in (ctest runs the suite on its own).
class TIstemcisizGirisTesti : public TGirisTesti {
protected:
  void SetUp() override {
    QDir().mkpath(Testing::Home() + QStringLiteral("Database_FB"));
    Yol = Testing::Home() + QStringLiteral("Database_FB/MISAFIRA.FDB");
    QFile Dosya(Yol);
    ASSERT_TRUE(Dosya.open(QIODevice::WriteOnly | QIODevice::Truncate));
    Dosya.write(QByteArray(64 * 1024, char(0x2A)));
    Dosya.close();
    QFile::copy(Testing::ProcedurePackPath(), Testing::Home() + QStringLiteral("mtsFBPRC.azt"));
    DatabaseSetup::WriteInstallSettings(Testing::Home());
    MenuKomutuKaydet(QStringLiteral("SistemLoglar1"), [](TObject *) {});
    ShellTest::TAnaFormTesti::SetUp();
  }
  void TearDown() override {
    DbDriver::FbClientKitapligi().Yerine(nullptr);
    TGirisTesti::TearDown();
  }
};

} // namespace

// The sign-in's connection is the first call of the client: without it the clerk reads
// which library could not be loaded, in Turkish, and the dialog stays; once the client is
// there, the next attempt reaches the engine (which names the file that is no database).
TEST_F(TIstemcisizGirisTesti, AMissingFirebirdClientIsToldAndTheNextAttemptReachesTheEngine) {
  const testing::UnitTest *U = testing::UnitTest::GetInstance();
  if (DbDriver::FbClientKitapligi().Yuklu()) {
    if (U->successful_test_count() + U->failed_test_count() + U->skipped_test_count() > 0)
      GTEST_SKIP() << "An earlier test of this process loaded the Firebird client; the suite runs on its own "
                      "under ctest.";
    FAIL() << "The Firebird client was loaded before the sign-in.";
  }
  TGecikmeliKutuphane Eksik("libfbclient-kurulu-degil.so.2");
  DbDriver::FbClientKitapligi().Yerine(&Eksik);
  bool Tamam = true, AcikKaldi = false, SonraTamam = true;
  QString Once, Sonra;
  Goster([&](TALK_PasswordF *F) {
    Tamam = Dene(F, QStringLiteral("SYSDBA"), CFabrikaSifresi);
    AcikKaldi = F->isVisible();
    Once = Mesajlar.join(QStringLiteral(" | "));
    Mesajlar.clear();
    // The client is installed meanwhile; the same dialog tries again.
    DbDriver::FbClientKitapligi().Yerine(nullptr);
    SonraTamam = Dene(F, QStringLiteral("SYSDBA"), CFabrikaSifresi);
    Sonra = Mesajlar.join(QStringLiteral(" | "));
  });
  EXPECT_FALSE(Tamam);
  EXPECT_TRUE(AcikKaldi);
  EXPECT_TRUE(Once.contains(QStringLiteral("libfbclient-kurulu-degil.so.2 kitaplığı yüklenemedi; bu işlem için "
                                           "gereken paket kurulu olmayabilir.")))
      << Once.toStdString();
  EXPECT_FALSE(SonraTamam);
  EXPECT_TRUE(Sonra.contains(QStringLiteral("Dosya geçerli bir veritabanı değil.\r\n"))) << Sonra.toStdString();
  EXPECT_FALSE(Sonra.contains(QStringLiteral("kitaplığı yüklenemedi"))) << Sonra.toStdString();
  EXPECT_FALSE(D_Genel->Ana_DB->Connected());
}
