// Two desks on one stay, on the private Firebird server: a departure date or time that the
// other desk saved after this card read the stay refuses this card's save with the
// program's conflict message, and the other desk's value stays; a change of another column
// at the other desk is kept beside this card's. A desk alone saves the same stay again and
// again (times with fractions of a millisecond, the quick check-out at the server's time)
// and is never refused, on the server and on the embedded engine.
#include "misafira/frontoffice/tests/K_RezKFixture.h"

#include "dklib/controls/DkDBEditU.h"
#include "dklib/controls/DkDBNavigatorU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "misafira/shell/D_GenelU.h"
#include "platform/db/ADQuery.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"
#include "testing/FreePort.h"
#include "testing/ModalWindow.h"
#include "testing/Screenshot.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QTest>

#include "testing/Keys.h"

#include <memory>

namespace {

using namespace K_RezKFixture;

const QString CCakisma = QStringLiteral("REZERVASYON (BLRZKODU = %1) kaydı siz okuduktan sonra başka bir kullanıcı "
                                        "tarafından değiştirildiği ya da silindiği için değişiklikleriniz kaydedilmedi; "
                                        "kaydı kapatıp yeniden açınız ve değişikliklerinizi yeniden yapınız.");

class K_RezKIkiMasaTesti : public K_RezKartTesti {
protected:
  void SetUp() override {
    K_RezKartTesti::SetUp();
    Oda101 = Oda(QStringLiteral("101"));
    Ali = Misafir(QStringLiteral("Ali"), QStringLiteral("Veli"));
    Calistir(QStringLiteral("UPDATE AYAR SET UCRETKONTROL=1, BAKIYEKONTROL=1, FATURAKONTROL=0, REZUCHESAPLA=0 "
                            "WHERE BLKODU=1"));
  }
  void TearDown() override {
    K_RezKartTesti::TearDown();
    if (!Hesap.isEmpty())
      try {
        auto S = SunucuBaglantisi();
        S->ExecSQL(QStringLiteral("DROP USER ") + Hesap);
        S->Commit();
      } catch (const std::exception &) {
        // never made
      }
  }

  // The workstation works on the private server (false: there is none); from here on the
  // database is reached through it only.
  bool SunucudaCalis() {
    const QString Host = qEnvironmentVariable("MISAFIRA_TEST_FB_SERVER");
    const QString Port = qEnvironmentVariable("MISAFIRA_TEST_FB_PORT");
    Parola = qEnvironmentVariable("MISAFIRA_TEST_FB_PASSWORD");
    if (Host.isEmpty() || Port.isEmpty() || Parola.isEmpty())
      return false;
    Sunucu = Host + QLatin1Char('/') + Port;
    TKPasswordData D;
    AnaF->DkKPassword1->IniYukle(D);
    D.ServerCalisma = true;
    D.DBServer = Sunucu;
    // The program server this desk becomes listens where no other test's does.
    D.ServerPort = QString::number(Testing::FreeTcpPort());
    D.GuncellemePortu = QString::number(Testing::FreeTcpPort());
    AnaF->DkKPassword1->IniKaydet(D);
    Hesap = QStringLiteral("IKIMASA_%1").arg(QCoreApplication::applicationPid());
    AnaF->DkKPassword1->UygulamaHesabi = Hesap;
    return true;
  }
  // A connection of another workstation (through the server when the desks work there).
  std::unique_ptr<TDkAdConnection> SunucuBaglantisi() { return Testing::OpenConnection(Yol, Sunucu, Testing::CUser, Parola); }
  QString Okunan(const QString &ASql) { return VarToStr(SunucuBaglantisi()->ExecSQLScalar(ASql)); }

  // The other desk saves the stay as a card does: read with its cached updates, the columns
  // set, the change stamped, saved through the program's save of a card.
  void DigerMasa(qint64 ARez, const std::function<void(TDataSet *)> &ADegistir) {
    auto C = SunucuBaglantisi();
    TADTransaction T;
    T.SetConnection(C.get());
    C->SetTransaction(&T);
    TDkAdQuery Q;
    Q.SetConnection(C.get());
    Q.SetTransaction(&T);
    Q.SetCachedUpdates(true);
    Q.SQL()->SetText(QStringLiteral("SELECT * FROM REZERVASYON WHERE BLRZKODU=%1").arg(ARez));
    Q.Open();
    Q.Edit();
    ADegistir(&Q);
    Q.FieldByName(QStringLiteral("DEGISTIREN"))->SetAsString(QStringLiteral("SYSDBA"));
    Q.FieldByName(QStringLiteral("DEGISTIRME_TARIHI"))->SetAsDateTime(Now());
    Q.Post();
    gDkZenvaraGenel->TrsCommitA(C.get(), {&Q}, {}, false, true);
  }

  // A date typed into a date edit of the card and left with Tab.
  static void TarihYaz(TK_RezKF *F, TDBDateEdit *AEdit, const QString &AGunAyYil) {
    Odakla(F, AEdit);
    QTest::keyClick(AEdit, Qt::Key_Home);
    QTest::keyClicks(AEdit, AGunAyYil);
    QTest::keyClick(AEdit, Qt::Key_Tab);
    Testing::Settle();
  }
  static void SaatYaz(TK_RezKF *F, TDkDBTimeEdit *AEdit, const QString &ASaatDakika) {
    Odakla(F, AEdit);
    AEdit->setCursorPosition(0);
    QTest::keyClicks(AEdit, ASaatDakika);
    QTest::keyClick(AEdit, Qt::Key_Tab);
    Testing::Settle();
  }
  static void Odakla(TK_RezKF *F, QWidget *AKontrol) {
    F->window()->activateWindow();
    ASSERT_TRUE(Testing::WaitFor([F] { return QApplication::activeWindow() == F->window(); }));
    AKontrol->setFocus();
    ASSERT_TRUE(Testing::WaitFor([AKontrol] { return AKontrol->hasFocus(); }));
  }
  // The navigator's save; the texts of the message boxes it brought up (each closed).
  QStringList Kaydet(TK_RezKF *F, const QString &AResim = QString()) {
    QStringList Kutular;
    Testing::TModalDriver Kutu([&](QWidget *W) {
      QStringList Yazilar;
      for (QLabel *L : W->findChildren<QLabel *>())
        if (!L->text().isEmpty())
          Yazilar << L->text();
      Kutular << Yazilar.join('|');
      if (!AResim.isEmpty())
        Testing::SaveScreenshot(W->grab(), AResim);
      Testing::CloseModalWindow(W);
      return true;
    });
    QTest::mouseClick(F->DBNavigator1->Buttons(nbPost), Qt::LeftButton);
    Testing::Settle();
    return Kutular;
  }

  void TekMasa(bool ASunucuda);

  qint64 Oda101 = 0, Ali = 0;
  QString Sunucu, Parola, Hesap;
};

TEST_F(K_RezKIkiMasaTesti, OnTheServerTheSecondDeskChangingTheDepartureDateOrTimeGetsTheConflictMessage) {
  const struct {
    const char *Ad;
    std::function<void(TDataSet *)> Diger;        // what the other desk saves meanwhile
    std::function<void(TK_RezKF *)> Bu;           // what this desk types
    const char *Sorgu;                            // the stored stay afterwards
    const char *Sonuc;
    bool Reddedilir;
  } Durumlar[] = {
      {"both change the departure date",
       [](TDataSet *D) { D->FieldByName(QStringLiteral("GIDIS_TARIHI"))->SetAsDateTime(EncodeDate(2026, 3, 14)); },
       [](TK_RezKF *F) { TarihYaz(F, F->DBDateGIDIS_TARIHI, QStringLiteral("15032026")); },
       "GIDIS_TARIHI", "2026-03-14", true},
      {"both change the departure time",
       [](TDataSet *D) { D->FieldByName(QStringLiteral("GIDIS_SAAT"))->SetAsDateTime(EncodeTime(11, 0, 0, 0)); },
       [](TK_RezKF *F) { SaatYaz(F, F->DBTimeGIDIS_SAAT, QStringLiteral("1030")); },
       "SUBSTRING(CAST(GIDIS_SAAT AS VARCHAR(20)) FROM 1 FOR 5)", "11:00", true},
      {"the other desk changes the notes, this one the departure date",
       [](TDataSet *D) { D->FieldByName(QStringLiteral("NOT1"))->SetAsString(QStringLiteral("Geç çıkış")); },
       [](TK_RezKF *F) { TarihYaz(F, F->DBDateGIDIS_TARIHI, QStringLiteral("15032026")); },
       "NOT1 || ' ' || GIDIS_TARIHI", "Geç çıkış 2026-03-15", false},
  };
  // The stays, each in a room of its own, written before the server holds the database.
  QList<qint64> Rezler;
  for (size_t I = 0; I < std::size(Durumlar); ++I)
    Rezler << Kayit(2, QDateTime(QDate(2026, 3, 10), QTime(14, 0)), QDateTime(QDate(2026, 3, 13), QTime(12, 0)),
                    {{Ali, I == 0 ? Oda101 : Oda(QStringLiteral("10%1").arg(I + 1)), 1, 1}}, 900);
  // Last changed by this user, at two desks now: each save stamps only the time of the change.
  Calistir(QStringLiteral("UPDATE REZERVASYON SET DEGISTIREN='SYSDBA', DEGISTIRME_TARIHI='2026-03-01 09:00:00.1234'"));
  if (!SunucudaCalis())
    GTEST_SKIP() << "No Firebird test server: start one with scripts/firebird-test-server.sh and export "
                    "MISAFIRA_TEST_FB_SERVER, _PORT and _PASSWORD (./test.sh does).";
  ASSERT_TRUE(GirisYap(QStringLiteral("SYSDBA"), Parola)) << Mesajlar.join('|').toStdString();
  ASSERT_FALSE(D_Genel->Ana_DB->Params()->Values(QStringLiteral("Server")).isEmpty());
  for (size_t I = 0; I < std::size(Durumlar); ++I) {
    const auto &D = Durumlar[I];
    SCOPED_TRACE(D.Ad);
    const qint64 Rez = Rezler[int(I)];
    TK_RezKF *F = KartAc(Rez);
    ASSERT_TRUE(F);
    // This desk has read the stay; the other one saves its change now.
    DigerMasa(Rez, D.Diger);
    D.Bu(F);
    ASSERT_EQ(F->Rez_Ds->State(), dsEdit);
    const QStringList Kutular = Kaydet(F, D.Reddedilir ? QStringLiteral("RezK_IkiMasa_cakisma.png") : QString());
    EXPECT_EQ(Okunan(QStringLiteral("SELECT %1 FROM REZERVASYON WHERE BLRZKODU=%2").arg(QLatin1String(D.Sorgu)).arg(Rez)),
              QString::fromUtf8(D.Sonuc));
    if (D.Reddedilir) {
      EXPECT_EQ(Kutular.join('|').toStdString(), CCakisma.arg(Rez).toStdString());
      // The card keeps what was typed, for the user to look at and cancel.
      EXPECT_EQ(F->Rez_Ds->State(), dsEdit);
      F->Rez_Ds->Cancel();
    } else {
      EXPECT_EQ(Kutular.join('|').toStdString(), "");
      EXPECT_EQ(F->Rez_Ds->State(), dsBrowse);
    }
    delete K_RezKF;
    Testing::Settle();
  }
}

// A desk alone: the stay's times were written with fractions of a millisecond (as another
// program or the engine's own clock writes them); the card saves the departure time, the
// arrival time, the departure date and the notes one after the other, each from what it
// saved before, and never meets the conflict message.
void K_RezKIkiMasaTesti::TekMasa(bool ASunucuda) {
  const qint64 Rez = Kayit(0, QDateTime(QDate(2026, 3, 10), QTime(14, 0)), QDateTime(QDate(2026, 3, 13), QTime(12, 0)),
                           {{Ali, Oda101, 1, 1}}, 900);
  Calistir(QStringLiteral("UPDATE REZERVASYON SET GELIS_SAAT='14:00:00.1234', GIDIS_SAAT='12:00:00.5678', "
                          "DEGISTIRME_TARIHI='2026-03-10 14:00:00.4321' WHERE BLRZKODU=?"),
           {Rez});
  if (ASunucuda && !SunucudaCalis())
    GTEST_SKIP() << "No Firebird test server: start one with scripts/firebird-test-server.sh and export "
                    "MISAFIRA_TEST_FB_SERVER, _PORT and _PASSWORD (./test.sh does).";
  ASSERT_TRUE(GirisYap(QStringLiteral("SYSDBA"), ASunucuda ? Parola : OnBuroTest::CFabrikaSifresi))
      << Mesajlar.join('|').toStdString();
  TK_RezKF *F = KartAc(Rez);
  ASSERT_TRUE(F);
  const struct {
    const char *Ad;
    std::function<void()> Degistir;
    const char *Sorgu;
    const char *Sonuc;
  } Adimlar[] = {
      {"the departure time", [F] { SaatYaz(F, F->DBTimeGIDIS_SAAT, QStringLiteral("1015")); },
       "SUBSTRING(CAST(GIDIS_SAAT AS VARCHAR(20)) FROM 1 FOR 5)", "10:15"},
      {"the arrival time", [F] { SaatYaz(F, F->DBTimeGELIS_SAAT, QStringLiteral("1345")); },
       "SUBSTRING(CAST(GELIS_SAAT AS VARCHAR(20)) FROM 1 FOR 5)", "13:45"},
      {"the departure date", [F] { TarihYaz(F, F->DBDateGIDIS_TARIHI, QStringLiteral("14032026")); }, "GIDIS_TARIHI",
       "2026-03-14"},
      {"the notes",
       [F] {
         Odakla(F, F->DBEditNOT1);
         Testing::TypeText(F->DBEditNOT1, QStringLiteral("Geç çıkış"));
         QTest::keyClick(F->DBEditNOT1, Qt::Key_Tab);
       },
       "NOT1", "Geç çıkış"},
      {"the departure time again", [F] { SaatYaz(F, F->DBTimeGIDIS_SAAT, QStringLiteral("1120")); },
       "SUBSTRING(CAST(GIDIS_SAAT AS VARCHAR(20)) FROM 1 FOR 5)", "11:20"},
  };
  for (const auto &A : Adimlar) {
    SCOPED_TRACE(A.Ad);
    A.Degistir();
    ASSERT_EQ(F->Rez_Ds->State(), dsEdit);
    EXPECT_EQ(Kaydet(F).join('|').toStdString(), "");
    EXPECT_EQ(F->Rez_Ds->State(), dsBrowse);
    EXPECT_EQ(Okunan(QStringLiteral("SELECT %1 FROM REZERVASYON WHERE BLRZKODU=%2").arg(QLatin1String(A.Sorgu)).arg(Rez)),
              QString::fromUtf8(A.Sonuc));
  }
}

TEST_F(K_RezKIkiMasaTesti, ADeskAloneSavingAStayAgainAndAgainIsNeverRefused) { TekMasa(false); }

TEST_F(K_RezKIkiMasaTesti, ADeskAloneOnTheServerSavingAStayAgainAndAgainIsNeverRefused) { TekMasa(true); }

} // namespace
