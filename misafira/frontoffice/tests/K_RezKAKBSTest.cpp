// The stay card's identity-notification buttons (shown by the workstation's AKBS_KULLAN and
// the stay's state, their checks, the queue rows they leave), the print rows of the
// registration card with the guest choice, the agency list and the screenshots of a
// checked-in stay with its buttons.
#include "misafira/frontoffice/tests/K_RezKFixture.h"

#include "dklib/controls/DkDBEditU.h"
#include "dklib/controls/DkDBNavigatorU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "dklib/core/general/DkStorageU.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/win/Process.h"
#include "testing/ModalWindow.h"
#include "testing/Screenshot.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTest>

namespace {

using namespace K_RezKFixture;

// Adds to the stay card fixture a login with or without AKBS_KULLAN, guests complete enough to be
// notified, and a fixed view of the running processes. The tests open a stored stay with KartAc
// and read Mesajlar, Sorular and the OTEL_AKBS table to see what an action did.
class K_RezKAKBSTesti : public K_RezKartTesti {
protected:
  // No Tanitor of ours runs, whatever other tests on the machine start.
  void SetUp() override {
    K_RezKartTesti::SetUp();
    // Returning true with the list left empty means a snapshot that worked and found no process.
    // The outcome is then the same on every machine.
    SetProcessSnapshotSource([](QList<TProcessEntry> &) { return true; });
  }
  void TearDown() override {
    // The replacement is taken out again first, so it does not reach the tests that run after this
    // one.
    SetProcessSnapshotSource({});
    K_RezKartTesti::TearDown();
  }
  // The login comes first because the settings are written through AnaF. A failed login returns
  // false, which the tests assert on, and writes nothing. PARABIRIMI 'TL' is the currency the
  // print rows are later checked for.
  bool Giris(bool AAKBS) {
    if (!GirisYap())
      return false;
    AnaF->FSAyar->SetStoredValue(QStringLiteral("AKBS_KULLAN"), AAKBS ? QStringLiteral("True") : QStringLiteral("False"));
    AyarYaz(QStringLiteral("UCRETKONTROL=1, BAKIYEKONTROL=1, FATURAKONTROL=0, PARABIRIMI='TL'"));
    return true;
  }
  // A guest with every identity value a notification needs (and the further columns).
  qint64 TamMisafir(const QString &AAdi, const QString &ATcNo, const QVariantMap &ADiger = {}) {
    QVariantMap Degerler{{QStringLiteral("N_DOGTAR"), QDate(1985, 4, 3)},
                         {QStringLiteral("N_DOGUMYERI"), QStringLiteral("Bodrum")},
                         {QStringLiteral("N_BABAADI"), QStringLiteral("Mehmet")},
                         {QStringLiteral("N_ANAADI"), QStringLiteral("Fatma")},
                         {QStringLiteral("CINSIYET"), 0},
                         {QStringLiteral("UYRUGU"), QStringLiteral("TC")},
                         {QStringLiteral("HUVIYETTURU"), QStringLiteral("Nüfus Cüzdanı")}};
    // insert with a map overwrites equal keys, so a test can replace one of the default values
    // through ADiger as well as add columns such as PLAKA.
    Degerler.insert(ADiger);
    return Misafir(AAdi, QStringLiteral("Yılmaz"), ATcNo, Degerler);
  }
  static bool Gorunur(TButton *B) { return B->Visible(); }
  // A box entered with a click, its list opened with Alt+Down and closed with AKey, left
  // with Tab.
  static void ListeAcKapa(TDkDBComboBox *C, Qt::Key AKey) {
    QTest::mouseClick(C->lineEdit(), Qt::LeftButton);
    QTest::keyClick(C->lineEdit(), Qt::Key_Down, Qt::AltModifier);
    QAbstractItemView *L = C->view();
    ASSERT_TRUE(Testing::WaitFor([L] { return L->isVisible(); }));
    // The key goes to the open list and not to the edit line: Escape closes it without a choice,
    // Return takes the row it stands on.
    QTest::keyClick(L, AKey);
    ASSERT_TRUE(Testing::WaitFor([L] { return !L->isVisible(); }));
    QTest::keyClick(C->lineEdit(), Qt::Key_Tab);
  }
};

// Three nights with fixed days, so the print test can compare against literal dates. Tests that
// need a second stay for the same room shift both values.
const QDateTime CGelis = QDateTime(QDate(2026, 3, 10), QTime(14, 0));
const QDateTime CGidis = QDateTime(QDate(2026, 3, 13), QTime(12, 0));

TEST_F(K_RezKAKBSTesti, TheButtonsFollowTheStaysStateOnlyOnAWorkstationThatUsesThem) {
  ASSERT_TRUE(Giris(false));
  const qint64 Oda1 = Oda(QStringLiteral("101"));
  const qint64 Ali = TamMisafir(QStringLiteral("Ali"), QStringLiteral("10000000146"));
  // Both settings go through the same steps. With the setting off neither button may appear in any
  // state; with it on, the state alone decides which one does.
  for (const bool Kullan : {false, true}) {
    SCOPED_TRACE(Kullan);
    AnaF->FSAyar->SetStoredValue(QStringLiteral("AKBS_KULLAN"), Kullan ? QStringLiteral("True") : QStringLiteral("False"));
    // The first argument is the stay's REZERVE state: 0 is "Giriş Yaptı", 1 "Çıkış Yaptı" and 2
    // "Rezerve". The same numbers serve as indexes of the state list below.
    const qint64 Rez = Kayit(0, CGelis, CGidis, {{Ali, Oda1, 1, 1}});
    TK_RezKF *F = KartAc(Rez);
    ASSERT_TRUE(F);
    F->Show();
    Testing::Settle();
    EXPECT_EQ(Gorunur(F->ToolButAKBSGiris), Kullan);
    EXPECT_FALSE(Gorunur(F->ToolButAKBSCikis));
    if (Kullan) {
      EXPECT_FALSE(Testing::SaveScreenshot(F->MDIWindow()->grab(), QStringLiteral("K_RezK_AKBSGiris.png")).isEmpty());
    }
    // "Çıkış Yaptı" chosen in the state list: the check-out button before the save.
    F->DBComboREZERVE->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user.
    // Without this line the card would not be told of the choice the way it is in use.
    emit F->DBComboREZERVE->activated(1);
    Testing::Settle();
    EXPECT_FALSE(Gorunur(F->ToolButAKBSGiris));
    EXPECT_EQ(Gorunur(F->ToolButAKBSCikis), Kullan);
    if (Kullan) {
      EXPECT_FALSE(Testing::SaveScreenshot(F->MDIWindow()->grab(), QStringLiteral("K_RezK_AKBSCikis.png")).isEmpty());
      // Pressed before the save: the stay must be saved first.
      BalonTemizle();
      // The question list is emptied so that the check below proves the click was refused before
      // the notification question was asked.
      Sorular.clear();
      F->ToolButAKBSCikis->click();
      EXPECT_EQ(Mesajlar, QStringList{QStringLiteral("AKBS Çıkış İşlemini gerçekleştirebilmek için kayıt işlemini "
                                                     "tamamlamanız gerekmektedir!")});
      EXPECT_EQ(BalonKontrol(), F->DBNavigator1);
      EXPECT_TRUE(Sorular.isEmpty());
      // The refusal must come before the queue is written; a row here would announce a check-out
      // that is not stored yet.
      EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM OTEL_AKBS")).toInt(), 0);
    }
    // "Rezerve": neither.
    F->DBComboREZERVE->setCurrentIndex(2);
    emit F->DBComboREZERVE->activated(2);
    EXPECT_FALSE(Gorunur(F->ToolButAKBSGiris));
    EXPECT_FALSE(Gorunur(F->ToolButAKBSCikis));
    // The state change was never saved. It is given up before the card is deleted, so that no open
    // edit is left behind when the next pass opens its card.
    F->Rez_Ds->Cancel();
    delete K_RezKF;
  }
}

TEST_F(K_RezKAKBSTesti, EachCheckOfTheNotificationTellsWhatIsMissing) {
  ASSERT_TRUE(Giris(true));
  const qint64 Oda1 = Oda(QStringLiteral("101"));
  const qint64 Ali = TamMisafir(QStringLiteral("Ali"), QStringLiteral("10000000146"));
  // Each row breaks one condition for one direction. For example {true, 2, true, true} tries a
  // check-in on a stay that is only reserved, while {false, 1, true, false} has the right state
  // and a guest but no room.
  const struct {
    bool Giris;
    int Rezerve;
    bool Musterili, Odali;
    const char *Mesaj;
  } Durumlar[] = {
      {true, 2, true, true, "AKBS Giriş işlemi yapılabilmesi için rezervasyonun \"Giriş Yaptı\" olması gerekir."},
      {false, 0, true, true, "AKBS Çıkış işlemi yapılabilmesi için rezervasyonun \"Çıkış Yaptı\" olması gerekir."},
      {true, 0, false, true, "AKBS Giriş işlemi yapılabilmesi için Müşteri seçmeniz gerekmektedir."},
      {false, 1, false, true, "AKBS Çıkış işlemi yapılabilmesi için Müşteri seçmeniz gerekmektedir."},
      {true, 0, true, false, "AKBS Giriş işlemi yapılabilmesi için oda vermeniz gerekmektedir."},
      {false, 1, true, false, "AKBS Çıkış işlemi yapılabilmesi için oda olması gerekmektedir."},
  };
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Mesaj);
    // The stay is stored complete and the missing part is taken out by SQL before the card opens.
    // A missing guest is NULL here and a missing room is 0, so the checks have to recognise both
    // forms.
    const qint64 Rez = Kayit(D.Rezerve, CGelis, CGidis, {{Ali, Oda1, 1, 1}});
    if (!D.Musterili)
      Calistir(QStringLiteral("UPDATE REZERVASYON SET MUSTERIKODU=NULL WHERE BLRZKODU=?"), {Rez});
    if (!D.Odali)
      Calistir(QStringLiteral("UPDATE REZERVASYON SET ODAKODU=0 WHERE BLRZKODU=?"), {Rez});
    TK_RezKF *F = KartAc(Rez);
    ASSERT_TRUE(F);
    BalonTemizle();
    Sorular.clear();
    // Called directly and not by a click, because a stay in the wrong state does not show the
    // button whose check is tested.
    D.Giris ? F->AKBSGirisExecute() : F->AKBSCikisExecute();
    EXPECT_EQ(Mesajlar, QStringList{QString::fromUtf8(D.Mesaj)});
    // The balloon points at the button of the direction asked for, so the two directions must not
    // share one target.
    EXPECT_EQ(BalonKontrol(), D.Giris ? F->ToolButAKBSGiris : F->ToolButAKBSCikis);
    EXPECT_TRUE(Sorular.isEmpty());
    delete K_RezKF;
  }
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM OTEL_AKBS")).toInt(), 0);
}

TEST_F(K_RezKAKBSTesti, AConfirmedNotificationQueuesTheGuestsOfTheStay) {
  ASSERT_TRUE(Giris(true));
  const qint64 Oda1 = Oda(QStringLiteral("101"));
  const qint64 Ali = TamMisafir(QStringLiteral("Ali"), QStringLiteral("10000000146"));
  const qint64 Ece = TamMisafir(QStringLiteral("Ece"), QStringLiteral("10000000078"));
  // Yanit is the answer to the notification question, 6 for Yes and 7 for No. IslemTuru is the
  // kind stored in the queue row, 1 for check-in and 2 for check-out.
  const struct {
    bool Giris;
    int Rezerve;
    int Yanit;
    int IslemTuru;
  } Durumlar[] = {{true, 0, 7, 1}, {true, 0, 6, 1}, {false, 1, 6, 2}};
  // Tanitor is not started from the test (the question about it is answered No).
  auto Kanca = gDkZenvaraGenel->OnMessageHook;
  gDkZenvaraGenel->OnMessageHook = [this, Kanca](bool &AAccept, DkGenel::TMesajHookType AKind, const QString &AText,
                                                 int &AResult) {
    // Cevap holds one answer for all questions, so a Yes to the notification would also be a Yes
    // to starting Tanitor. This question is therefore picked out by its text and answered 7, but
    // still recorded in Sorular.
    if (AKind == DkGenel::mhtMesajYesNo && AText.contains(QStringLiteral("Çalıştırmak"))) {
      Sorular << AText;
      AResult = 7;
      AAccept = true;
      return;
    }
    Kanca(AAccept, AKind, AText, AResult);
  };
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(QStringLiteral("%1 %2").arg(D.Giris).arg(D.Yanit).toStdString());
    const qint64 Rez = Kayit(D.Rezerve, CGelis, CGidis, {{Ali, Oda1, 1, 1}, {Ece, Oda1, 2, 0}});
    TK_RezKF *F = KartAc(Rez);
    ASSERT_TRUE(F);
    BalonTemizle();
    Sorular.clear();
    Cevap = D.Yanit;
    D.Giris ? F->AKBSGirisExecute() : F->AKBSCikisExecute();
    ASSERT_FALSE(Sorular.isEmpty());
    // Only the first question is compared, since the one about starting Tanitor can follow it in
    // the list.
    EXPECT_EQ(Sorular.first(), D.Giris ? QStringLiteral("AKBS Giriş Bildirimi Yapılsınmı.")
                                       : QStringLiteral("AKBS Çıkış Bildirimi Yapılsınmı."));
    // Counted per stay and kind, because rows queued by an earlier pass are still in the table.
    // Each pass stores its own stay, so the Yes after the No starts from zero.
    const int Satir = Oku(QStringLiteral("SELECT COUNT(*) FROM OTEL_AKBS WHERE BLREZERVASYONKODU=? AND ISLEM_TURU=?"),
                          {Rez, D.IslemTuru})
                          .toInt();
    if (D.Yanit == 6) {
      // One row per guest: Ali and Ece give 2.
      EXPECT_EQ(Satir, 2);
      EXPECT_TRUE(Mesajlar.contains(QStringLiteral("İşlem tamamlandı."))) << Mesajlar.join('|').toStdString();
    } else {
      // After a No the card stays silent: no row and no message, not even the one about
      // completion.
      EXPECT_EQ(Satir, 0);
      EXPECT_TRUE(Mesajlar.isEmpty());
    }
    delete K_RezKF;
  }
}

// The check-in of a stay with one guest, by the card's button, leaves the guest's row in the
// queue as Tanitor reads it. Tanitor's end-to-end test runs this test as a child process
// with MISAFIRA_UCTAN_UCA_VT naming a file: the database with the queued row is copied
// there once the program has closed it, and Tanitor sends the row from that copy.
class K_RezKAKBSKuyrukTesti : public K_RezKAKBSTesti {
protected:
  // The base class runs first because the database must be closed before its file is copied.
  // Without the environment variable, as in an ordinary run, nothing is copied; after a failure
  // the target file is left as it was.
  void TearDown() override {
    K_RezKAKBSTesti::TearDown();
    const QString Hedef = qEnvironmentVariable("MISAFIRA_UCTAN_UCA_VT");
    if (Hedef.isEmpty() || HasFailure())
      return;
    // QFile::copy does not overwrite an existing file, so a copy from an earlier run would make it
    // fail.
    QFile::remove(Hedef);
    ASSERT_TRUE(QFile::copy(Yol, Hedef)) << Hedef.toStdString();
  }
};

TEST_F(K_RezKAKBSKuyrukTesti, ACheckedInStayQueuesItsGuestForTanitor) {
  ASSERT_TRUE(Giris(true));
  const qint64 Oda1 = Oda(QStringLiteral("101"));
  const qint64 Ali = TamMisafir(QStringLiteral("Ali"), QStringLiteral("12345678901"),
                                {{QStringLiteral("PLAKA"), QStringLiteral("34 ABC 12")}});
  // Two nights from today, checked in.
  const QDate Bugun = QDate::currentDate();
  const qint64 Rez =
      Kayit(0, QDateTime(Bugun, QTime(14, 0)), QDateTime(Bugun.addDays(2), QTime(12, 0)), {{Ali, Oda1, 1, 1}});
  // "AKBS Giriş İşlemi", Yes; Tanitor runs already (the question about starting it: No).
  CevapSec = [](const QString &AText) { return AText.contains(QStringLiteral("Çalıştırmak")) ? 7 : 6; };
  TK_RezKF *F = KartAc(Rez);
  ASSERT_TRUE(F);
  F->Show();
  Testing::Settle();
  // The click below goes through the real button, so the card must show it for this state first.
  ASSERT_TRUE(Gorunur(F->ToolButAKBSGiris));
  F->ToolButAKBSGiris->click();
  Testing::Settle();
  EXPECT_TRUE(Sorular.contains(QStringLiteral("AKBS Giriş Bildirimi Yapılsınmı."))) << Sorular.join('|').toStdString();
  // A connection of its own reads what the card has really stored, not what the card's datasets
  // hold in memory.
  auto C = Testing::OpenConnection(Yol);
  TADQuery Q;
  Q.SetConnection(C.get());
  Q.SQL()->SetText(QStringLiteral("SELECT TC_NO, ODA_NO, PLAKA, ISLEM_TURU, ISLEM_SONUC, GIRIS_TARIHI, CIKIS_TARIHI, "
                                  "ISLEM_ZAMANI FROM OTEL_AKBS WHERE BLREZERVASYONKODU=%1").arg(Rez));
  Q.Open();
  // An ASSERT, because the field checks below mean nothing without exactly one row.
  ASSERT_EQ(Q.RecordCount(), 1);
  EXPECT_EQ(Q.FieldByName(QStringLiteral("TC_NO"))->AsString(), QStringLiteral("12345678901"));
  EXPECT_EQ(Q.FieldByName(QStringLiteral("ODA_NO"))->AsString(), QStringLiteral("101"));
  EXPECT_EQ(Q.FieldByName(QStringLiteral("PLAKA"))->AsString(), QStringLiteral("34 ABC 12"));
  EXPECT_EQ(Q.FieldByName(QStringLiteral("ISLEM_TURU"))->AsInteger(), 1);
  // A newly queued row has result 0 and, as checked further down, an empty ISLEM_ZAMANI.
  EXPECT_EQ(Q.FieldByName(QStringLiteral("ISLEM_SONUC"))->AsInteger(), 0);
  // The queue keeps only the day: the stay starts at 14:00, but the stored value equals midnight
  // of that day. The departure loses its 12:00 in the same way.
  EXPECT_EQ(Q.FieldByName(QStringLiteral("GIRIS_TARIHI"))->AsDateTime(), QDateToDateTime(Bugun));
  EXPECT_EQ(Q.FieldByName(QStringLiteral("CIKIS_TARIHI"))->AsDateTime(), QDateToDateTime(Bugun.addDays(2)));
  EXPECT_TRUE(Q.FieldByName(QStringLiteral("ISLEM_ZAMANI"))->IsNull());
  // The query is closed before the connection it points to is released. Both must let go of the
  // database here, since TearDown may copy the file.
  Q.Close();
  C.reset();
  delete K_RezKF;
}

TEST_F(K_RezKAKBSTesti, ThePrintRowsCarryEveryGuestAndTheChoiceSetsTheAnswer) {
  ASSERT_TRUE(Giris(false));
  const qint64 Oda1 = Oda(QStringLiteral("101"));
  const qint64 Ali = TamMisafir(QStringLiteral("Ali"), QStringLiteral("10000000146"));
  const qint64 Ece = TamMisafir(QStringLiteral("Ece"), QStringLiteral("10000000078"));
  // The third value of each guest is the bed, 1 for Ali and 2 for Ece, which the rows are checked
  // for below. The 900 is the price of the whole stay.
  const qint64 Rez = Kayit(0, CGelis, CGidis, {{Ali, Oda1, 1, 1}, {Ece, Oda1, 2, 0}}, 900);
  // The daily price of 150 is deliberately not 900 divided by three nights, which would be 300. A
  // row that worked the price out instead of reading the column would fail.
  Calistir(QStringLiteral("UPDATE REZERVASYON SET ACENTAKODU='Tur', NOT1='n1', GUNLUKUCRET=150 WHERE BLRZKODU=?"),
           {Rez});
  for (const bool Surekli : {false, true}) {
    SCOPED_TRACE(Surekli);
    TK_RezKF *F = KartAc(Rez);
    ASSERT_TRUE(F);
    // Set before SetRxYazdir, because the rows take their "Yazdir" value from this box while they
    // are filled.
    F->CheckSurekliTumu->SetChecked(Surekli);
    F->SetRxYazdir();
    TDkMemoryData *Y = F->RxYazdir;
    ASSERT_EQ(Y->RecordCount(), 2);
    QStringList Adlar;
    for (Y->First(); !Y->Eof(); Y->Next()) {
      // Reads a column of the row the dataset stands on, so its result changes with each Next.
      auto A = [Y](const char *N) { return Y->FieldByName(QString::fromLatin1(N)); };
      Adlar << A("ADI")->AsString();
      EXPECT_EQ(A("Yazdir")->AsBoolean(), Surekli);
      EXPECT_EQ(A("ODA_NO")->AsString(), QStringLiteral("101"));
      EXPECT_EQ(A("HUVIYETTURU")->AsString(), QStringLiteral("Nüfus Cüzdanı"));
      EXPECT_EQ(A("DOGUMYERI")->AsString(), QStringLiteral("Bodrum"));
      // The guest was stored with CINSIYET 0; the print row must carry the word for it and not the
      // number.
      EXPECT_EQ(A("CINSIYET")->AsString(), QStringLiteral("Bay"));
      EXPECT_EQ(A("ACENTA")->AsString(), QStringLiteral("Tur"));
      EXPECT_EQ(A("GIRISTARIHI")->AsVariant().toDate(), QDate(2026, 3, 10));
      EXPECT_EQ(A("CIKISTARIHI")->AsVariant().toDate(), QDate(2026, 3, 13));
      EXPECT_DOUBLE_EQ(A("UCRET")->AsFloat(), 900);
      EXPECT_DOUBLE_EQ(A("GUNLUK_UCRET")->AsFloat(), 150);
      EXPECT_EQ(A("NOT1")->AsString(), QStringLiteral("n1"));
      EXPECT_EQ(A("PARABIRIM")->AsString(), QStringLiteral("TL"));
      EXPECT_EQ(A("YATAKNO")->AsInteger(), A("ADI")->AsString() == QLatin1String("Ali") ? 1 : 2);
    }
    // Sorted before the comparison, since the order of the print rows is not part of what is
    // tested.
    Adlar.sort();
    EXPECT_EQ(Adlar, (QStringList{QStringLiteral("Ali"), QStringLiteral("Ece")}));
    // "Tümünü İşaretle / Kaldır" gives every row its state.
    F->CheckTumunuIsaretle->SetChecked(!Surekli);
    F->CheckTumunuIsaretle->OnClick(F->CheckTumunuIsaretle);
    for (Y->First(); !Y->Eof(); Y->Next())
      EXPECT_EQ(Y->FieldByName(QStringLiteral("Yazdir"))->AsBoolean(), !Surekli);
    // "Tamam" and "Vazgeç" give the answer.
    YazdirOnay = false;
    F->btnYazdirTamam->click();
    EXPECT_TRUE(YazdirOnay);
    F->btnYazdirVazgec->click();
    EXPECT_FALSE(YazdirOnay);
    delete K_RezKF;
  }
}

// The agency box of a stored stay shows the stay's agency as the card opens and keeps it
// when a click into the box fills its list with the active agencies in name order; a
// choice from that list is what the saved stay keeps; an agency no longer active still
// shows as it is stored.
TEST_F(K_RezKAKBSTesti, TheAgencyBoxShowsTheStoredAgencyAndOffersTheActiveOnes) {
  ASSERT_TRUE(Giris(false));
  int Kod = 0;
  // The names go in out of alphabetical order with keys 1 to 4, so the order expected in the list
  // can't be the order of entry. "Eski Tur" is the one that is not active.
  for (const auto &[Ad, Aktif] : {std::pair{"Zeytin Tur", 1}, {"Ada Tur", 1}, {"Tatil Tur", 1}, {"Eski Tur", 0}})
    Calistir(QStringLiteral("INSERT INTO ACENTA (BLACKODU, KISA_ADI, ACENTAAKTIF) VALUES (?, ?, ?)"),
             {++Kod, QString::fromUtf8(Ad), Aktif});
  const qint64 Oda1 = Oda(QStringLiteral("101"));
  const qint64 Ali = TamMisafir(QStringLiteral("Ali"), QStringLiteral("10000000146"));
  const qint64 Rez = Kayit(2, CGelis, CGidis, {{Ali, Oda1, 1, 1}});
  // A week later than the first stay, which lasts three nights, so the same guest and room do not
  // overlap.
  const qint64 Eski = Kayit(2, CGelis.addDays(7), CGidis.addDays(7), {{Ali, Oda1, 1, 1}});
  Calistir(QStringLiteral("UPDATE REZERVASYON SET ACENTAKODU='Tatil Tur' WHERE BLRZKODU=?"), {Rez});
  Calistir(QStringLiteral("UPDATE REZERVASYON SET ACENTAKODU='Eski Tur' WHERE BLRZKODU=?"), {Eski});
  // Returns null if the card did not open, which the caller asserts on. The window is made active
  // because the edit line can't take the focus in an inactive one.
  auto Ac = [this](qint64 AKod) {
    TK_RezKF *F = KartAc(AKod);
    if (!F)
      return F;
    F->Show();
    QApplication::setActiveWindow(F->window());
    Testing::Settle();
    return F;
  };
  auto Tikla = [](TDkDBComboBox *C) {
    QTest::mouseClick(C->lineEdit(), Qt::LeftButton);
    Testing::Settle();
  };
  TK_RezKF *F = Ac(Rez);
  ASSERT_TRUE(F);
  TDkDBComboBox *C = F->DBComboACENTAKODU;
  ASSERT_TRUE(C->lineEdit());
  EXPECT_EQ(C->currentText(), QStringLiteral("Tatil Tur"));
  Tikla(C);
  EXPECT_TRUE(C->lineEdit()->hasFocus());
  // "Eski Tur" is missing because it is not active, and there is no empty entry at the top. The
  // rows are thus Ada Tur 0, Tatil Tur 1 and Zeytin Tur 2.
  EXPECT_EQ(C->Items().ToStringList(),
            (QStringList{QStringLiteral("Ada Tur"), QStringLiteral("Tatil Tur"), QStringLiteral("Zeytin Tur")}));
  // Filling the list replaces the items under the shown text; neither the text nor the field may
  // be lost by it.
  EXPECT_EQ(C->currentText(), QStringLiteral("Tatil Tur"));
  EXPECT_EQ(R("ACENTAKODU")->AsString(), QStringLiteral("Tatil Tur"));
  EXPECT_EQ(F->Rez_Ds->State(), dsBrowse) << "entering the box is no change";
  EXPECT_FALSE(Testing::SaveScreenshot(F->GroupRez->grab(), QStringLiteral("K_RezK_acenta.png")).isEmpty());

  // The list opened with Alt+Down, "Zeytin Tur" taken with the arrow keys and Enter, saved.
  QTest::keyClick(C->lineEdit(), Qt::Key_Down, Qt::AltModifier);
  QAbstractItemView *Liste = C->view();
  ASSERT_TRUE(Testing::WaitFor([Liste] { return Liste->isVisible(); }));
  // Row 2 is "Zeytin Tur". Pressing until the row is reached works from any earlier row; from
  // "Tatil Tur" at 1 it takes one press.
  while (Liste->currentIndex().row() < 2)
    QTest::keyClick(Liste, Qt::Key_Down);
  QTest::keyClick(Liste, Qt::Key_Return);
  ASSERT_TRUE(Testing::WaitFor([Liste] { return !Liste->isVisible(); }));
  Testing::Settle();
  EXPECT_EQ(C->currentText(), QStringLiteral("Zeytin Tur"));
  EXPECT_EQ(R("ACENTAKODU")->AsString(), QStringLiteral("Zeytin Tur"));
  // Entering the box again while the stay is being edited leaves the choice as it is.
  QTest::mouseClick(F->DBEditREZERVASYONYAPTIRAN, Qt::LeftButton);
  Tikla(C);
  EXPECT_EQ(C->currentText(), QStringLiteral("Zeytin Tur"));
  EXPECT_EQ(R("ACENTAKODU")->AsString(), QStringLiteral("Zeytin Tur"));
  // Saved with the navigator's own button, as a user would, and then read back from the table to
  // show that the choice was stored and not merely displayed.
  QTest::mouseClick(F->DBNavigator1->Buttons(nbPost), Qt::LeftButton);
  Testing::Settle();
  EXPECT_EQ(F->Rez_Ds->State(), dsBrowse) << Mesajlar.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(Oku(QStringLiteral("SELECT ACENTAKODU FROM REZERVASYON WHERE BLRZKODU=%1").arg(Rez)).toString(),
            QStringLiteral("Zeytin Tur"));

  // The other stay: its agency is no longer active, and still shows as stored.
  F->RezAc(double(Eski));
  Testing::Settle();
  EXPECT_EQ(C->currentText(), QStringLiteral("Eski Tur"));
  // The click fills the list with active agencies, none of which is "Eski Tur". The stored name
  // has to survive although the list does not offer it.
  Tikla(C);
  EXPECT_EQ(C->currentText(), QStringLiteral("Eski Tur"));
  EXPECT_EQ(R("ACENTAKODU")->AsString(), QStringLiteral("Eski Tur"));
  delete K_RezKF;
}

// Entering and leaving the agency box of a saved stay, opening its list and closing it again,
// or choosing the agency it already holds changes nothing: the stay stays saved and "Kapat"
// asks nothing.
TEST_F(K_RezKAKBSTesti, TheAgencyBoxEnteredAndLeftLeavesTheSavedStayAsItIs) {
  ASSERT_TRUE(Giris(false));
  Calistir(QStringLiteral("INSERT INTO ACENTA (BLACKODU, KISA_ADI, ACENTAAKTIF) VALUES (1, 'Ada Tur', 1)"));
  const qint64 Oda1 = Oda(QStringLiteral("101"));
  const qint64 Ali = TamMisafir(QStringLiteral("Ali"), QStringLiteral("10000000146"));
  // Acenta is the agency stored beforehand, or null to leave the column unset. The last case needs
  // one, because Return has to choose the same agency the stay already holds.
  const struct {
    const char *Ad;
    const char *Acenta; // stored
    std::function<void(TDkDBComboBox *)> Eylem;
  } Durumlar[] = {
      {"entered and left with Tab", nullptr,
       [](TDkDBComboBox *C) {
         QTest::mouseClick(C->lineEdit(), Qt::LeftButton);
         QTest::keyClick(C->lineEdit(), Qt::Key_Tab);
       }},
      {"the list opened and closed with Esc", nullptr, [](TDkDBComboBox *C) { ListeAcKapa(C, Qt::Key_Escape); }},
      {"its own agency chosen again", "Ada Tur", [](TDkDBComboBox *C) { ListeAcKapa(C, Qt::Key_Return); }},
  };
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Ad);
    const qint64 Rez = Kayit(2, CGelis, CGidis, {{Ali, Oda1, 1, 1}});
    if (D.Acenta)
      Calistir(QStringLiteral("UPDATE REZERVASYON SET ACENTAKODU=? WHERE BLRZKODU=?"),
               {QString::fromLatin1(D.Acenta), Rez});
    TK_RezKF *F = KartAc(Rez);
    ASSERT_TRUE(F);
    F->Show();
    // The focus moves of the actions, above all leaving the box with Tab, need an active window.
    Testing::ActivateWindow(F->window());
    Testing::Settle();
    D.Eylem(F->DBComboACENTAKODU);
    Testing::Settle();
    EXPECT_EQ(F->Rez_Ds->State(), dsBrowse);
    // A stay without an agency must show an empty box, even after its list was open with "Ada Tur"
    // in it.
    EXPECT_EQ(F->DBComboACENTAKODU->currentText().toStdString(), D.Acenta ? D.Acenta : "");
    // Emptied right before the card is closed, so that a question about unsaved changes would be
    // the only entry.
    Sorular.clear();
    Testing::ActivateWindow(F->window());
    QTest::keyClick(F, Qt::Key_Escape);
    Testing::Settle();
    EXPECT_FALSE(K_RezKF);
    EXPECT_TRUE(Sorular.isEmpty()) << Sorular.join('|').toStdString();
    // After a proper close the pointer is null and this does nothing. If the card stayed open it
    // is removed here, so the next case does not start with it.
    delete K_RezKF;
  }
}

// The agency list opened with nothing to choose from says why: agencies whose "Şirket Aktif"
// is not ticked are named; without any agency the list says there is none.
TEST_F(K_RezKAKBSTesti, AnEmptyAgencyListSaysWhy) {
  ASSERT_TRUE(Giris(false));
  const qint64 Ali = TamMisafir(QStringLiteral("Ali"), QStringLiteral("10000000146"));
  // Room 0 stores the stay without a room, which the agency box does not need.
  const qint64 Rez = Kayit(2, CGelis, CGidis, {{Ali, 0, 1, 1}});
  auto Ac = [&] {
    TK_RezKF *F = KartAc(Rez);
    // EXPECT and not ASSERT, because the lambda returns a value and a fatal assertion can only be
    // used where nothing is returned. The callers assert on the result.
    EXPECT_TRUE(F);
    if (!F)
      return F;
    F->Show();
    Testing::ActivateWindow(F->window());
    // Cleared after the card is shown, so that only messages caused by opening the list are
    // compared.
    Mesajlar.clear();
    QTest::mouseClick(F->DBComboACENTAKODU->lineEdit(), Qt::LeftButton);
    QTest::keyClick(F->DBComboACENTAKODU->lineEdit(), Qt::Key_Down, Qt::AltModifier);
    Testing::Settle();
    return F;
  };
  TK_RezKF *F = Ac();
  ASSERT_TRUE(F);
  EXPECT_EQ(Mesajlar, QStringList{QStringLiteral("Kayıtlı turizm şirketi bulunmamaktadır.")});
  EXPECT_EQ(BalonKontrol(), F->DBComboACENTAKODU);
  delete K_RezKF;
  Testing::Settle();
  Calistir(QStringLiteral("INSERT INTO ACENTA (BLACKODU, KISA_ADI, ACENTAAKTIF) VALUES (1, 'Eski Tur', 0)"));
  // A NULL in ACENTAAKTIF counts as not ticked, just like the 0 of "Eski Tur". The message names
  // both in alphabetical order, although "Eski Tur" was entered first.
  Calistir(QStringLiteral("INSERT INTO ACENTA (BLACKODU, KISA_ADI, ACENTAAKTIF) VALUES (2, 'Ada Tur', NULL)"));
  F = Ac();
  ASSERT_TRUE(F);
  EXPECT_EQ(Mesajlar, QStringList{QStringLiteral("Listelenecek aktif turizm şirketi bulunmamaktadır. \"Şirket Aktif\" "
                                                 "seçeneği işaretli olmayan şirketler listelenmez: Ada Tur, Eski Tur")});
  EXPECT_FALSE(Testing::SaveScreenshot(F->GroupRez->window()->grab(), QStringLiteral("K_RezK_acenta_bos.png")).isEmpty());
  // Being told that there is nothing to choose must not put the stay into edit.
  EXPECT_EQ(F->Rez_Ds->State(), dsBrowse);
  delete K_RezKF;
}

TEST_F(K_RezKAKBSTesti, ASpecialCodeButtonOffersTheCodesOfTheStaysOwnColumn) {
  ASSERT_TRUE(Giris(false));
  const qint64 Ali = TamMisafir(QStringLiteral("Ali"), QStringLiteral("10000000146"));
  // Two other stays supply the codes. Both also carry 'Başka' in OZELKOD1, which would turn up in
  // the list if the button read the wrong column.
  for (const char *Kod : {"Grup", "Acente"}) {
    const qint64 Rez = Kayit(2, CGelis, CGidis, {{Ali, 0, 1, 1}});
    Calistir(QStringLiteral("UPDATE REZERVASYON SET OZELKOD2=?, OZELKOD1='Başka' WHERE BLRZKODU=?"),
             {QString::fromUtf8(Kod), Rez});
  }
  const qint64 Rez = Kayit(2, CGelis, CGidis, {{Ali, 0, 1, 1}});
  TK_RezKF *F = KartAc(Rez);
  ASSERT_TRUE(F);
  QStringList Liste;
  // Set up before the click, because the click does not return until the dialog is closed. The
  // function returns false for a window without the list and the button, and true once it has made
  // the choice.
  Testing::TModalDriver Surucu([&Liste](QWidget *W) {
    auto *L = W->findChild<TListBox *>(QStringLiteral("ListOZELKOD"));
    auto *B = W->findChild<TButton *>(QStringLiteral("BtnOZELKODTAMAM"));
    if (!L || !B)
      return false;
    Testing::Settle();
    Liste = L->Items().ToStringList();
    // Index 1 of "Acente", "Grup" is "Grup". Taking the second entry shows that the selection
    // counts and not simply the first row.
    L->SetItemIndex(1);
    B->Click();
    return true;
  });
  F->DBEditOZELKOD2->DkWinButton()->click();
  EXPECT_TRUE(Surucu.Acted);
  EXPECT_EQ(Liste, (QStringList{QStringLiteral("Acente"), QStringLiteral("Grup")}));
  // The choice writes the field and leaves the stay in edit. Nothing was saved, so Cancel below
  // puts the old value back.
  EXPECT_EQ(F->Rez_Ds->State(), dsEdit);
  EXPECT_EQ(R("OZELKOD2")->AsString(), QStringLiteral("Grup"));
  F->Rez_Ds->Cancel();
}

TEST_F(K_RezKAKBSTesti, ACheckedInStayOnTheCard) {
  ASSERT_TRUE(Giris(true));
  const qint64 Oda1 = Oda(QStringLiteral("101"));
  const qint64 Ali = TamMisafir(QStringLiteral("Ali"), QStringLiteral("10000000146"));
  const qint64 Ece = TamMisafir(QStringLiteral("Ece"), QStringLiteral("10000000078"));
  const qint64 Rez = Kayit(2, CGelis, CGidis, {{Ali, Oda1, 1, 1}, {Ece, Oda1, 2, 0}}, 900);
  TK_RezKF *F = KartAc(Rez);
  ASSERT_TRUE(F);
  F->Show();
  // Checked in through the state list and saved.
  F->Rez_Ds->Edit();
  // The stay was stored as 2, "Rezerve"; 0 makes it checked in. Setting the field and saving must
  // carry the state on to everything the card shows and stores.
  R("REZERVE")->SetAsInteger(0);
  R("REZERVASYONYAPTIRAN")->SetAsString(QStringLiteral("Ayşe Kaya"));
  ASSERT_TRUE(Kaydet()) << Mesajlar.join('|').toStdString();
  Testing::Settle();
  // Both guest rows of the stay must take the new state, one 0 each for Ali and Ece, and not just
  // the row the card stands on.
  EXPECT_EQ(SatirDurumlari(Rez), (QList<int>{0, 0}));
  EXPECT_TRUE(F->ToolButAKBSGiris->Visible());
  EXPECT_EQ(F->DBComboREZERVE->Text(), QStringLiteral("Giriş Yaptı"));
  EXPECT_FALSE(Testing::SaveScreenshot(F->MDIWindow()->grab(), QStringLiteral("K_RezK_GirisYapti.png")).isEmpty());
}

} // namespace
