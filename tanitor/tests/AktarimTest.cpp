// The queue worker of the main form against a hotel database: one row a tick in key
// order, the current row the road gets, the country check of both roads, the results in
// the list and in OTEL_AKBS, the purge of old rows, the failure notice, the user's
// actions on the list, the row colours, and two copies of the program on one queue (the
// second copy is this test program run again as a child process).
#include "tanitor/tests/AktarimFixture.h"

#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "dklib/dkmailer/DkChromium2U.h"
#include "platform/db/Fields.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/ComCtrls.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Timer.h"
#include "tanitor/AkbsListesiU.h"
#include "testing/ChildTest.h"
#include "testing/LoopbackHttpServer.h"
#include "testing/ModalWindow.h"
#include "testing/SlowTransactionStart.h"
#include "testing/TestCertificates.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <iostream>
#include <string>

namespace {

using TanitorTest::TKuyrukSatiri;

// Adds to the fixture a way into the worker's own list, Musteri_M. The fixture's Deger reads
// OTEL_AKBS over a second connection, so a test can compare what the form shows with what has been
// committed; the two differ on purpose when a result could not be written yet.
class AktarimTest : public TanitorTest::TAktarimTesti {
protected:
  // The list row of the key (the list's current row afterwards).
  TField *Alan(qint64 ABlKodu, const char *AField) {
    // A missing key is reported but does not stop the test. The field handed back then stands on
    // some other row, so a wrong value printed after this failure for the same key says nothing
    // about the worker.
    EXPECT_TRUE(F->Musteri_M->Locate(QStringLiteral("BLKODU"), Variant(ABlKodu))) << ABlKodu;
    return F->Musteri_M->FieldByName(QString::fromLatin1(AField));
  }
  // Sets a list row's result as a recorded one would (check-out rows: no country check).
  void ListeSonucu(qint64 ABlKodu, int AKod, const QString &AMesaj) {
    // Called for the move alone: it makes the wanted row current, and the Edit below works on the
    // current row. The returned field is not needed.
    Alan(ABlKodu, "ISLEM_SONUC");
    // The change is made in the list between Edit and Post and no SQL is run here, so a test can
    // give a row a previous result while the table still holds what Ekle wrote.
    F->Musteri_M->Edit();
    F->Musteri_M->FieldByName(QStringLiteral("ISLEM_SONUC"))->SetAsInteger(AKod);
    F->Musteri_M->FieldByName(QStringLiteral("ISLEM_MESAJ"))->SetAsString(AMesaj);
    F->Musteri_M->Post();
  }
};

TEST_F(AktarimTest, OneRowATickInKeyOrderWithItsFieldsAndTheHotelSexCodesAs1And2) {
  TKuyrukSatiri Erkek;
  Erkek.BLKODU = 10;
  Erkek.CINSIYET = 0;
  TKuyrukSatiri Bayan;
  Bayan.BLKODU = 11;
  Bayan.CINSIYET = 1;
  Bayan.ADI = QStringLiteral("Ayşe");
  Bayan.SOYADI = QStringLiteral("O'Neil");
  Bayan.ISLEM_TURU = 2;
  // The higher key goes in first. Were the rows sent in the order of insertion, 11 would reach the
  // road before 10 and the first check below would fail.
  Ekle(Bayan);
  Ekle(Erkek);
  TikYap();
  ASSERT_EQ(Polis->Kodlar(), QList<qint64>({10}));
  EXPECT_EQ(Jandarma->Gelenler.size(), 0);
  // The count is taken when the tick lists the pending rows, before the road answers, so the row
  // sent in this tick is still in it: 2 now, 1 at the next tick, 0 after that.
  EXPECT_EQ(Sayim(), QStringLiteral("Toplam Kayıt Sayısı : 2"));
  const TanitorTest::TGelenKayit &K = Polis->Gelenler[0];
  // Ekle derives the papers from the key: 10 padded with zeros to eleven digits gives
  // "00000000010", and "P" before the key gives "P10". A field taken from the wrong row would show
  // here.
  EXPECT_EQ(K.TC_NO, QStringLiteral("00000000010"));
  EXPECT_EQ(K.BELGE_NO, QStringLiteral("P10"));
  EXPECT_EQ(K.ADI, QStringLiteral("Hans"));
  EXPECT_EQ(K.SOYADI, QStringLiteral("Müller"));
  EXPECT_EQ(K.BABA_ADI, QStringLiteral("Otto"));
  EXPECT_EQ(K.ANNE_ADI, QStringLiteral("Eva"));
  EXPECT_EQ(K.DOGUM_TARIHI, EncodeDate(1980, 5, 17));
  EXPECT_EQ(K.DOGUM_YERI, QStringLiteral("Bremen"));
  EXPECT_EQ(K.ULKE_KODU, QStringLiteral("DEU"));
  EXPECT_EQ(K.PLAKA, QStringLiteral("34 AB 12"));
  EXPECT_EQ(K.ODA_NO, QStringLiteral("101"));
  EXPECT_EQ(K.ISLEM_TURU, 1);
  // DEU is 82 on the police road. The same id is handed over twice, as text in ULKE_ID and as a
  // number in JAN_ULKE_ID; on the gendarmerie road both come from another numbering, where DEU is
  // 81.
  EXPECT_EQ(K.ULKE_ID, QStringLiteral("82"));
  EXPECT_EQ(K.JAN_ULKE_ID, 82);
  // The queue holds 0 for this guest and the road gets 1; the second guest's 1 arrives as 2 in the
  // next tick. The list's text is worked out from the hotel's value and not from the shifted one.
  EXPECT_EQ(K.CINSIYET, 1);
  EXPECT_EQ(K.GIRIS_TARIHI, EncodeDate(2026, 3, 1));
  EXPECT_EQ(K.CIKIS_TARIHI, EncodeDate(2026, 3, 4));
  EXPECT_EQ(K.MEDENI_HALI, 1);
  // The list shows the calculated texts; the hotel's 0 is "Erkek", 1 "Bayan".
  EXPECT_EQ(Alan(10, "CINSIYET_STR")->AsString(), QStringLiteral("Erkek"));
  EXPECT_EQ(Alan(10, "ISLEM_TURU_STR")->AsString(), QStringLiteral("Giriş"));
  EXPECT_EQ(Alan(10, "MEDENI_HALI_STR")->AsString(), QStringLiteral("Evli"));
  EXPECT_EQ(Alan(11, "CINSIYET_STR")->AsString(), QStringLiteral("Bayan"));
  EXPECT_EQ(Alan(11, "ISLEM_TURU_STR")->AsString(), QStringLiteral("Çıkış"));
  // The result is in the database, the claim is over, the timer runs.
  EXPECT_EQ(Deger(10, "ISLEM_SONUC").toInt(), 1);
  // Read over the fixture's own connection, which sees committed changes only, so these checks
  // also show that the worker ended its transaction. Row 11 must still be pending: a tick handles
  // one row.
  EXPECT_EQ(Deger(10, "ISLEM_MESAJ").toString(), QStringLiteral("Girişi Yapıldı."));
  EXPECT_EQ(Deger(10, "ISLEM_ZAMANI").toDate(), QDate::currentDate());
  EXPECT_EQ(Deger(11, "ISLEM_SONUC").toInt(), 0);
  EXPECT_EQ(F->TalepEdilenKayit(), 0);
  EXPECT_TRUE(F->TimerMusteriAktar->Enabled());

  TikYap();
  ASSERT_EQ(Polis->Kodlar(), QList<qint64>({10, 11}));
  EXPECT_EQ(Sayim(), QStringLiteral("Toplam Kayıt Sayısı : 1"));
  EXPECT_EQ(Polis->Gelenler[1].CINSIYET, 2);
  // The apostrophe has to pass through unchanged, both on the way into the queue and from there to
  // the road.
  EXPECT_EQ(Polis->Gelenler[1].SOYADI, QStringLiteral("O'Neil"));
  EXPECT_EQ(Polis->Gelenler[1].ISLEM_TURU, 2);
  EXPECT_EQ(Deger(11, "ISLEM_SONUC").toInt(), 1);

  // Nothing left: the road is not handed anything.
  TikYap();
  EXPECT_EQ(Polis->Gelenler.size(), 2);
  EXPECT_EQ(Sayim(), QStringLiteral("Toplam Kayıt Sayısı : 0"));
}

TEST_F(AktarimTest, TheCalculatedTextsOfBothRoads) {
  TDkMemoryData D;
  // The three stored fields are defined and created first, then the calculated ones are added, and
  // the dataset is opened last. The calculated texts read the stored fields by their codes, so
  // these have to exist.
  for (const char *N : {"ISLEM_TURU", "CINSIYET", "MEDENI_HALI"})
    D.FieldDefs().Add(QString::fromLatin1(N), ftInteger, 0);
  D.CreateFields();
  Tanitor::AkbsHesapliAlanlarEkle(&D);
  D.CreateDataSet();
  // The hotel codes the sexes 0 and 1, the other mode 1 and 2, so the code 1 is "Bayan" in the
  // first and "Erkek" in the second. A code outside the pair gives an empty text. ISLEM_TURU has
  // no empty text: 1 is "Giriş", while 2, 0 and null all give "Çıkış".
  const struct {
    bool Otel;
    QVariant Tur, Cinsiyet, Medeni;
    const char *TurS, *CinsiyetS, *MedeniS;
  } Cases[] = {
      {true, 1, 0, 1, "Giriş", "Erkek", "Evli"},   {true, 2, 1, 2, "Çıkış", "Bayan", "Bekar"},
      {true, 0, 2, 0, "Çıkış", "", ""},            {true, QVariant(), QVariant(), QVariant(), "Çıkış", "", ""},
      {false, 1, 1, 3, "Giriş", "Erkek", ""},      {false, 1, 2, 1, "Giriş", "Bayan", "Evli"},
      {false, 1, 0, 2, "Giriş", "", "Bekar"},
  };
  for (const auto &C : Cases) {
    // The mode is a global that the calculated texts depend on, so it is set before the row is
    // appended and posted; the texts are then read while the same mode still stands.
    gMisafiraModu = C.Otel;
    D.Append();
    D.FieldByName(QStringLiteral("ISLEM_TURU"))->SetValue(C.Tur);
    D.FieldByName(QStringLiteral("CINSIYET"))->SetValue(C.Cinsiyet);
    D.FieldByName(QStringLiteral("MEDENI_HALI"))->SetValue(C.Medeni);
    D.Post();
    // Names the case in a failure message by its three codes and its mode, for example "1/0/1
    // otel". A null code leaves its place empty, so the row of nulls shows as "// otel".
    const QString Satir = C.Tur.toString() + QLatin1Char('/') + C.Cinsiyet.toString() + QLatin1Char('/') +
                          C.Medeni.toString() + (C.Otel ? " otel" : " sirket");
    EXPECT_EQ(D.FieldByName(QStringLiteral("ISLEM_TURU_STR"))->AsString(), QString::fromUtf8(C.TurS)) << qPrintable(Satir);
    EXPECT_EQ(D.FieldByName(QStringLiteral("CINSIYET_STR"))->AsString(), QString::fromUtf8(C.CinsiyetS)) << qPrintable(Satir);
    EXPECT_EQ(D.FieldByName(QStringLiteral("MEDENI_HALI_STR"))->AsString(), QString::fromUtf8(C.MedeniS)) << qPrintable(Satir);
  }
  // The last case leaves the mode at false. As a global it outlives this test, so it goes back to
  // the hotel's mode that the queue tests count on.
  gMisafiraModu = true;
}

TEST_F(AktarimTest, ARoadThatRaisesOrGivesNoResultLeavesTheRowPendingAndTheTimerRunning) {
  Ekle({10, 11});
  // Two ways to end without a result: an exception out of the road, whose text the tick must catch
  // and show in the status bar, and a plain return, which must leave the status bar empty.
  const struct {
    const char *Ad;
    std::function<void(TAnaF *)> Davranis;
    bool Hata;
  } Cases[] = {
      {"raises", [](TAnaF *) { throw Exception(QStringLiteral("Sayfa açılamadı")); }, true},
      {"no result", [](TAnaF *) {}, false},
  };
  for (const auto &C : Cases) {
    Polis->Gelenler.clear();
    Polis->Davranis = C.Davranis;
    // Emptied for each case, since the text left by the road that raised would otherwise be found
    // again in the case that expects none.
    F->StatusBar1->Panels(0)->SetText(QString());
    TikYap();
    EXPECT_EQ(Polis->Kodlar(), QList<qint64>({10})) << C.Ad;
    EXPECT_TRUE(F->TimerMusteriAktar->Enabled()) << C.Ad;
    EXPECT_EQ(F->TalepEdilenKayit(), 0) << C.Ad;
    EXPECT_EQ(Deger(10, "ISLEM_SONUC").toInt(), 0) << C.Ad;
    EXPECT_TRUE(Deger(10, "ISLEM_ZAMANI").isNull()) << C.Ad;
    EXPECT_EQ(F->StatusBar1->Panels(0)->Text(), C.Hata ? QStringLiteral("Sayfa açılamadı") : QString()) << C.Ad;
    // The claim is given back: another connection changes the row without waiting.
    auto Diger = Testing::OpenConnection(Yol);
    // The parameter takes effect when a connection is opened, hence the Close and Open around it.
    // With a timeout of 0 an update that meets a lock fails at once instead of waiting for it to
    // go.
    Diger->Params()->Add(QStringLiteral("LockTimeout=0"));
    Diger->Close();
    Diger->Open();
    // Setting PLAKA to itself changes no data but still needs the row's lock, so it throws if the
    // worker kept its claim after the failed send.
    EXPECT_NO_THROW(Diger->ExecSQL(QStringLiteral("UPDATE OTEL_AKBS SET PLAKA = PLAKA WHERE BLKODU = 10"))) << C.Ad;
    // Gives up the lock this update has just taken. The next pass has to claim row 10 again and
    // would otherwise find it held by the test itself.
    Diger->Rollback();
  }
  // The row is sent at the next tick.
  Polis->Gelenler.clear();
  Polis->Davranis = [](TAnaF *A) { A->IslemSonucYaz(QStringLiteral("Girişi Yapıldı."), 1); };
  TikYap();
  EXPECT_EQ(Polis->Kodlar(), QList<qint64>({10}));
  EXPECT_EQ(Deger(10, "ISLEM_SONUC").toInt(), 1);
}

TEST_F(AktarimTest, AnEmptyQueueCountsZeroSendsNothingAndShowsNoNotice) {
  TikYap();
  EXPECT_EQ(Sayim(), QStringLiteral("Toplam Kayıt Sayısı : 0"));
  EXPECT_TRUE(Polis->Gelenler.isEmpty());
  EXPECT_TRUE(Bildirimler.isEmpty());
  EXPECT_TRUE(F->TimerMusteriAktar->Enabled());
}

// Whatever holds the worker back, the pending rows are listed with the reason they wait
// (under the list, beside the count) and nothing is sent: the settings incomplete, the
// worker paused, the police road without its site or its sign-in, a road not ready.
TEST_F(AktarimTest, IncompleteSettingsPausedWorkerOrRoadNotReadyListTheRowsWithTheReasonAndSendNothing) {
  Ekle({10});
  const QString CAyarYok = QStringLiteral("Ayarlar - Giriş Bilgileri Yok");
  // The order of the cases is the order of the worker's questions. Missing settings and the pause
  // are settled before the road is asked, so Hazir is not called; from "no police site" on it is
  // called once. A password of two blanks counts as missing. "no police site" must stay ahead of
  // the cases that write an address, because AdresYaz is not undone between them.
  const struct {
    const char *Ad;
    std::function<void()> Kur;
    bool YolaSorulur;
    QString Neden;
  } Cases[] = {
      {"no user", [this] { F->EditKullaniciAdi->SetText(QString()); }, false, CAyarYok},
      {"no password", [this] { F->EditKullaniciSifresi->SetText(QStringLiteral("  ")); }, false, CAyarYok},
      {"no T.C.", [this] { F->EditKullaniciTCNo->SetText(QString()); }, false, CAyarYok},
      {"paused", [this] { F->TimerMusteriAktar->SetTag(1); }, false,
       QStringLiteral("Aktarım durduruldu (\"Başlat\" ile sürer).")},
      {"no police site", [this] { F->KBSisLogin = false; }, true,
       QStringLiteral("Polis uygulamasının adresi tanımlı değil.")},
      {"a police site over http",
       [this] {
         // The refused address is repeated in the reason shown to the user, so the text expected
         // below has to match the one written here.
         AdresYaz(QStringLiteral("POLIS"), QStringLiteral("http://polis.example"));
         F->KBSisLogin = false;
       },
       true, QStringLiteral("Polis uygulamasının adresi https ile başlamalıdır: http://polis.example")},
      {"home page not reached",
       [this] {
         AdresYaz(QStringLiteral("POLIS"), QStringLiteral("https://polis.example"));
         F->KBSisLogin = false;
       },
       true, QStringLiteral("Polis uygulamasında oturum açılması bekleniyor.")},
      {"road not ready", [this] { Polis->HazirCevabi = false; }, true, QString()},
  };
  for (const auto &C : Cases) {
    SCOPED_TRACE(C.Ad);
    // Every setting a case may have spoiled is put back first, so that each case has one reason to
    // wait and the worker cannot stop at an earlier one.
    F->EditKullaniciAdi->SetText(QStringLiteral("polis1"));
    F->EditKullaniciSifresi->SetText(QStringLiteral("gizli"));
    F->EditKullaniciTCNo->SetText(QStringLiteral("10000000146"));
    F->TimerMusteriAktar->SetTag(0);
    F->KBSisLogin = true;
    Polis->HazirCevabi = true;
    Polis->HazirSorulari = 0;
    // The list is emptied and the count blanked, so the one row and the "1" found afterwards must
    // come from this tick and not from the case before.
    F->Musteri_M->EmptyDataSet();
    F->LabelToplamKayit->SetCaption(QString());
    // A mark the worker does not write. In the last case the expected reason is empty, and without
    // the mark an untouched label would pass for one the tick had cleared.
    F->LabelBeklemeNedeni->SetCaption(QStringLiteral("?"));
    C.Kur();
    TikYap();
    EXPECT_TRUE(Polis->Gelenler.isEmpty());
    EXPECT_EQ(F->Musteri_M->RecordCount(), 1);
    EXPECT_EQ(Sayim(), QStringLiteral("Toplam Kayıt Sayısı : 1"));
    EXPECT_EQ(F->LabelBeklemeNedeni->Caption(), C.Neden);
    EXPECT_EQ(Polis->HazirSorulari, C.YolaSorulur ? 1 : 0);
  }
  EXPECT_EQ(Deger(10, "ISLEM_SONUC").toInt(), 0);
  // A tick that sends says nothing; with an empty list there is nothing to explain.
  F->KBSisLogin = true;
  Polis->HazirCevabi = true;
  TikYap();
  EXPECT_EQ(Polis->Kodlar(), QList<qint64>({10}));
  EXPECT_EQ(F->LabelBeklemeNedeni->Caption(), QString());
  // Settings are incomplete again, but row 10 has been recorded by now and the list is empty, so
  // the label stays blank although the worker could not send.
  F->EditKullaniciTCNo->SetText(QString());
  TikYap();
  EXPECT_EQ(Sayim(), QStringLiteral("Toplam Kayıt Sayısı : 0"));
  EXPECT_EQ(F->LabelBeklemeNedeni->Caption(), QString());
}

TEST_F(AktarimTest, DurdurPausesWithBaslatAndResumingLoadsThePoliceSiteRoot) {
  // The server needs a certificate because the police address is accepted over https only; over
  // plain http the worker would give the address as its reason to wait and send nothing.
  const Testing::TTestCertificates &Sertifika = Testing::TestCertificates();
  ASSERT_TRUE(Sertifika.Error.isEmpty()) << Sertifika.Error.toStdString();
  Testing::TLoopbackHttpServer Sunucu(Sertifika.ServerCertPem, Sertifika.ServerKeyPem);
  Sunucu.Route("/", 200, "<html><body>polis</body></html>", "text/html");
  AdresYaz(QStringLiteral("POLIS"), Sunucu.Url(QString()));
  F->DkChromium1->Initialized();
  Ekle({10});
  // Looks the tool button up by its name. Its caption and picture are checked next to those of the
  // action, since the button has to follow the action at each change.
  auto Dugme = [this] { return dynamic_cast<TToolButton *>(F->FindComponent(QStringLiteral("BtnDurdur"))); };
  ASSERT_NE(Dugme(), nullptr);
  EXPECT_EQ(F->actDurdur->ImageIndex(), 0);
  // The same action pauses and resumes. The pause is kept in the timer's Tag, 1 for paused and 0
  // for running, while Enabled is left to the steps of a tick.
  F->actDurdur->Execute();
  EXPECT_EQ(F->TimerMusteriAktar->Tag(), 1);
  EXPECT_EQ(F->actDurdur->Caption(), QStringLiteral("Başlat"));
  EXPECT_EQ(F->actDurdur->ImageIndex(), 1);
  EXPECT_EQ(Dugme()->Caption(), QStringLiteral("Başlat"));
  EXPECT_EQ(Dugme()->ImageIndex(), 1);
  // The tick it ran at once, and the ticks while paused, list the row and send nothing.
  EXPECT_EQ(F->Musteri_M->RecordCount(), 1);
  const QString Durduruldu = QStringLiteral("Aktarım durduruldu (\"Başlat\" ile sürer).");
  EXPECT_EQ(F->LabelBeklemeNedeni->Caption(), Durduruldu);
  TikYap();
  EXPECT_TRUE(Polis->Gelenler.isEmpty());
  // A paused worker does not even ask the road whether it is ready; the count would be 1 or more
  // if the pause were looked at after the road.
  EXPECT_EQ(Polis->HazirSorulari, 0);
  EXPECT_EQ(F->LabelBeklemeNedeni->Caption(), Durduruldu);

  F->actDurdur->Execute();
  EXPECT_EQ(F->TimerMusteriAktar->Tag(), 0);
  EXPECT_EQ(F->actDurdur->Caption(), QStringLiteral("Durdur"));
  EXPECT_EQ(Dugme()->Caption(), QStringLiteral("Durdur"));
  EXPECT_EQ(Dugme()->ImageIndex(), 0);
  EXPECT_EQ(F->LabelBeklemeNedeni->Caption(), QString());
  // The page is loaded while messages run, so its request may reach the server some time after
  // Execute has returned. The wait ends as soon as the request is there and gives up after 15
  // seconds.
  EXPECT_TRUE(Testing::WaitFor(
      [&] {
        // Looks for the root among all requests received, so anything else the browser asks the
        // server for neither satisfies the wait nor disturbs it.
        for (const auto &R : Sunucu.Received())
          if (R.Path == "/")
            return true;
        return false;
      },
      15000));
  // Resuming runs no tick of its own; the next one sends.
  EXPECT_TRUE(Polis->Gelenler.isEmpty());
  TikYap();
  EXPECT_EQ(Polis->Kodlar(), QList<qint64>({10}));
}

TEST_F(AktarimTest, CountryCheckOfCheckInsOnBothRoadsNeverHoldsTheRowBack) {
  // Each row gives the id and the message expected on the police road, then the same two for the
  // gendarmerie. The roads differ in their numbers (DEU is 82 and 81) and in how they compare:
  // "tc" is found by the police road and is unknown to the other, which wants "TC". Blanks around
  // a code are dropped, so " KS " is found, and a code of blanks alone counts as missing.
  const struct {
    const char *Kod;
    int Tur;
    const char *Polis, *PolisMesaj, *Jandarma, *JandarmaMesaj;
  } Cases[] = {
      {"tc", 1, "1", "", "", "Hatalı Ülke Kodu"},
      {"TC", 1, "1", "", "1", ""},
      {"kkTC", 1, "2", "", "", "Hatalı Ülke Kodu"},
      {"KKTC", 1, "2", "", "117", ""},
      {"DEU", 1, "82", "", "81", ""},
      {"ZAF", 1, "200", "", "201", ""},
      {"SGS", 1, "202", "", "202", ""},
      {" KS ", 1, "244", "", "178", ""},
      {"ZIM", 1, "243", "", "243", ""},
      {"", 1, "", "Ülke Kodu Yok", "", "Ülke Kodu Yok"},
      {"   ", 1, "", "Ülke Kodu Yok", "", "Ülke Kodu Yok"},
      {"XYZ", 1, "", "Hatalı Ülke Kodu", "", "Hatalı Ülke Kodu"},
      {"TANIMSIZ", 1, "", "Hatalı Ülke Kodu", "", "Hatalı Ülke Kodu"},
      // Check-outs are not checked.
      {"XYZ", 2, "", "", "", ""},
      {"", 2, "", "", "", ""},
  };
  qint64 Kod = 100;
  for (const auto &C : Cases) {
    TKuyrukSatiri S;
    S.BLKODU = Kod++;
    S.ULKE_KODU = QString::fromUtf8(C.Kod);
    S.ISLEM_TURU = C.Tur;
    Ekle(S);
  }
  // The same rows are listed once for each road, since the id and the message are worked out while
  // the list is loaded. The gendarmerie comes last and stays selected, which the tick after the
  // loops depends on.
  for (const bool PolisYolu : {true, false}) {
    F->RadioGrup_BildirimTuru->SetItemIndex(PolisYolu ? 0 : 1);
    F->AktarimListesiYukle();
    ASSERT_EQ(F->Musteri_M->RecordCount(), int(std::size(Cases)));
    Kod = 100;
    for (const auto &C : Cases) {
      const QString Ad = QStringLiteral("'%1' %2 %3").arg(QString::fromUtf8(C.Kod)).arg(C.Tur).arg(PolisYolu ? "P" : "J");
      EXPECT_EQ(Alan(Kod, "ULKE_ID")->AsString(), QString::fromUtf8(PolisYolu ? C.Polis : C.Jandarma)) << qPrintable(Ad);
      EXPECT_EQ(Alan(Kod, "ISLEM_MESAJ")->AsString(), QString::fromUtf8(PolisYolu ? C.PolisMesaj : C.JandarmaMesaj))
          << qPrintable(Ad);
      ++Kod;
    }
  }
  // A finding does not stop the row: the road gets it with what it has (the first row,
  // "tc", on the gendarmerie road: no id, 0).
  Jandarma->Davranis = nullptr;
  // With no Davranis the road records what it was handed and gives no result, so row 100 stays
  // pending and the database is left as it was.
  TikYap();
  ASSERT_EQ(Jandarma->Kodlar(), QList<qint64>({100}));
  EXPECT_EQ(Jandarma->Gelenler[0].ULKE_ID, QString());
  EXPECT_EQ(Jandarma->Gelenler[0].JAN_ULKE_ID, 0);
  // Marks the keys 100 to 108 as done, which makes 109, the row with the empty country code, the
  // first one waiting for the police road.
  Calistir(QStringLiteral("UPDATE OTEL_AKBS SET ISLEM_SONUC = 1 WHERE BLKODU < 109"));
  F->RadioGrup_BildirimTuru->SetItemIndex(0);
  Polis->Davranis = nullptr;
  TikYap();
  ASSERT_EQ(Polis->Kodlar(), QList<qint64>({109}));
  EXPECT_EQ(Polis->Gelenler[0].ULKE_ID, QString());
  EXPECT_EQ(Polis->Gelenler[0].JAN_ULKE_ID, 0);
}

TEST_F(AktarimTest, ARecordedResultAppendsToTheListAndWritesOnlyTheNewTextByParameters) {
  TKuyrukSatiri S;
  for (qint64 K : {10, 11, 12, 13}) {
    S.BLKODU = K;
    S.ISLEM_TURU = 2;
    Ekle(S);
  }
  // Loads the four rows without a tick, so nothing is claimed or sent and each result below is
  // recorded by a direct call.
  F->AktarimListesiYukle();
  // A row that came after the reload is not in the list: nothing is written for it.
  S.BLKODU = 14;
  Ekle(S);
  // The previous code decides how the new text joins the old one in the list. After a failure, 3
  // or 4, a line break comes between them: code 3 with "Önceki" becomes "Önceki", a new line, then
  // the new text. After 0 or 1 the new text follows directly.
  const struct {
    qint64 BlKodu;
    int Onceki;
    int Kod;
    const char *Mesaj;
    const char *Liste;
  } Cases[] = {
      {10, 0, 2, "Çıkışı Yapıldı.", "ÖncekiÇıkışı Yapıldı."},
      {11, 3, 2, "Müşteri çıkış işlemi yapıldı.", "Önceki\r\nMüşteri çıkış işlemi yapıldı."},
      {12, 4, 3, "O'Brien - hata", "Önceki\r\nO'Brien - hata"},
      {13, 1, 5, "Kullanıcı tarafından silindi.", "ÖncekiKullanıcı tarafından silindi."},
  };
  for (const auto &C : Cases) {
    ListeSonucu(C.BlKodu, C.Onceki, QStringLiteral("Önceki"));
    // Switched off as during a send, so that finding the timer running afterwards shows that
    // recording the result started it again.
    F->TimerMusteriAktar->SetEnabled(false);
    // IslemSonucYaz takes no key: the row it records for is the one in the form's BLKODU, which
    // has to be set before the call.
    F->BLKODU = C.BlKodu;
    F->IslemSonucYaz(QString::fromUtf8(C.Mesaj), C.Kod);
    EXPECT_EQ(Alan(C.BlKodu, "ISLEM_MESAJ")->AsString(), QString::fromUtf8(C.Liste)) << C.BlKodu;
    EXPECT_EQ(Alan(C.BlKodu, "ISLEM_SONUC")->AsInteger(), C.Kod) << C.BlKodu;
    EXPECT_EQ(Deger(C.BlKodu, "ISLEM_SONUC").toInt(), C.Kod) << C.BlKodu;
    // The database gets the new text alone, without "Önceki", although the list shows both. The
    // joined text is for the eye and must not be written back.
    EXPECT_EQ(Deger(C.BlKodu, "ISLEM_MESAJ").toString(), QString::fromUtf8(C.Mesaj)) << C.BlKodu;
    EXPECT_EQ(Deger(C.BlKodu, "ISLEM_ZAMANI").toDate(), QDate::currentDate()) << C.BlKodu;
    EXPECT_TRUE(F->TimerMusteriAktar->Enabled()) << C.BlKodu;
  }
  F->TimerMusteriAktar->SetEnabled(false);
  F->BLKODU = 14;
  F->IslemSonucYaz(QStringLiteral("Çıkışı Yapıldı."), 2);
  // Row 14 is pending in the table but was not listed, so its result is dropped without a trace.
  // The timer must start again even so, or the worker would stand still after such a call.
  EXPECT_EQ(Deger(14, "ISLEM_SONUC").toInt(), 0);
  EXPECT_EQ(Deger(14, "ISLEM_MESAJ").toString(), QString());
  EXPECT_TRUE(Deger(14, "ISLEM_ZAMANI").isNull());
  EXPECT_TRUE(F->TimerMusteriAktar->Enabled());
}

TEST(AkbsSonucMetni, ACharacterTheColumnLacksBecomesOneQuestionMarkAndTheTextIsCutTo500) {
  const QString Uzun = QStringLiteral("Ç").repeated(600);
  // 499 letters, then a character made of two UTF-16 units, then "b". The character becomes one
  // "?" and takes the 500th place, and "b" falls away.
  const QString Sinirda = QStringLiteral("a").repeated(499) + QStringLiteral("😀b");
  // In the first text each of the four Cyrillic letters gives one "?", the emoji one although it
  // has two units, and the arrow one. Letters with a separate combining mark are joined before
  // they are looked up: "I" with a dot above becomes "İ" and not "I?".
  const struct {
    QString Metin, Beklenen;
  } Cases[] = {
      {QStringLiteral("Kayıt mevcut: Иван 😀 →"), QStringLiteral("Kayıt mevcut: ???? ? ?")},
      // What the code page has stays, also its punctuation.
      {QStringLiteral("ÇĞİÖŞÜ çğıöşü âîû €‰ — “x” ‘y’ …"), QStringLiteral("ÇĞİÖŞÜ çğıöşü âîû €‰ — “x” ‘y’ …")},
      {QStringLiteral("satır\r\nsonu\tsekme"), QStringLiteral("satır\r\nsonu\tsekme")},
      // A letter written with its combining mark is the code page's letter.
      {QStringLiteral("I\u0307stanbul Gu\u0308l"), QStringLiteral("İstanbul Gül")},
      // The code page's undefined places, and half a character.
      {QStringLiteral("a\u0081b\u009dc"), QStringLiteral("a?b?c")},
      {QString(QChar(0xD83D)) + QStringLiteral("x"), QStringLiteral("?x")},
      {Uzun, Uzun.left(500)},
      // A character outside the basic plane counts as the one "?" it becomes.
      {Sinirda, QStringLiteral("a").repeated(499) + QLatin1Char('?')},
      {QString(), QString()},
  };
  for (const auto &C : Cases)
    EXPECT_EQ(Tanitor::SonucMetniSigdir(C.Metin), C.Beklenen) << C.Metin.toStdString();
}

TEST_F(AktarimTest, AResultTextTheColumnCannotHoldIsStoredFittedAndTheRowIsSentOnce) {
  Ekle({10});
  const QString Metin = QStringLiteral("Kayıt mevcut: Иван 😀 → ÇĞİÖŞÜ €");
  const QString Sigan = QStringLiteral("Kayıt mevcut: ???? ? ? ÇĞİÖŞÜ €");
  Polis->Davranis = [&](TAnaF *A) { A->IslemSonucYaz(Metin, 4); };
  TikYap();
  // A text that the column refuses would leave the row pending, and the guest would be sent again
  // at every tick. The fitted text is stored at the first try, so no result is kept back for
  // later.
  EXPECT_EQ(Deger(10, "ISLEM_SONUC").toInt(), 4);
  EXPECT_EQ(Deger(10, "ISLEM_MESAJ").toString(), Sigan);
  // The list takes the same fitted text as the table, so the user sees what has been stored and
  // not what the road reported.
  EXPECT_EQ(Alan(10, "ISLEM_MESAJ")->AsString(), Sigan);
  EXPECT_EQ(F->BekleyenSonucSayisi(), 0);
  TikYap();
  TikYap();
  EXPECT_EQ(Polis->Kodlar(), QList<qint64>({10}));
}

TEST_F(AktarimTest, AResultThatCannotBeWrittenIsKeptAndWrittenLaterWithoutSendingTheRowAgain) {
  // The database refuses every refused check-in for now.
  auto Engelle = [this] {
    // The trigger refuses an update that sets the code 4 and lets others pass. That is why the
    // result 1 of row 11 and the code 5 written by hand further down go through while the refusal
    // is in force.
    Calistir(QStringLiteral("CREATE TRIGGER T_AKBS_TEST FOR OTEL_AKBS BEFORE UPDATE AS BEGIN IF (NEW.ISLEM_SONUC = 4) "
                            "THEN EXCEPTION E_AKBS_TEST; END"));
  };
  auto Birak = [this] { Calistir(QStringLiteral("DROP TRIGGER T_AKBS_TEST")); };
  // Created before the trigger, whose body names this exception. It stays for the whole test,
  // while the trigger is dropped and made again.
  Calistir(QStringLiteral("CREATE EXCEPTION E_AKBS_TEST 'Yazılamaz.'"));
  Engelle();
  Ekle({10, 11});
  Polis->Davranis = [](TAnaF *A) {
    if (A->BLKODU == 10)
      A->IslemSonucYaz(QStringLiteral("Ret →"), 4);
    else
      A->IslemSonucYaz(QStringLiteral("Girişi Yapıldı."), 1);
  };
  TikYap();
  // The answer is kept: the list shows it, the database still has the row pending.
  EXPECT_EQ(Polis->Kodlar(), QList<qint64>({10}));
  EXPECT_EQ(Deger(10, "ISLEM_SONUC").toInt(), 0);
  EXPECT_EQ(F->BekleyenSonucSayisi(), 1);
  // The claim is given up even though the write failed. What keeps row 10 from being sent again is
  // the kept answer and not a lock held on the row.
  EXPECT_EQ(F->TalepEdilenKayit(), 0);
  EXPECT_TRUE(F->TimerMusteriAktar->Enabled());
  // The beginning alone is compared, because the reason for the failed write follows after the
  // colon.
  EXPECT_TRUE(F->StatusBar1->Panels(0)->Text().startsWith(
      QStringLiteral("İşlem sonucu veritabanına yazılamadı; yazma tekrar denenecek:")))
      << F->StatusBar1->Panels(0)->Text().toStdString();
  EXPECT_EQ(Bildirimler.size(), 1);
  // Still refused: the next tick writes it again in vain and sends the next row, not this.
  TikYap();
  EXPECT_EQ(Polis->Kodlar(), QList<qint64>({10, 11}));
  EXPECT_EQ(Deger(10, "ISLEM_SONUC").toInt(), 0);
  EXPECT_EQ(Deger(11, "ISLEM_SONUC").toInt(), 1);
  // The table still says pending, and this tick has listed the row again from there. The kept
  // answer is laid over it, so the user sees the result and the worker passes the row by.
  EXPECT_EQ(Alan(10, "ISLEM_SONUC")->AsInteger(), 4);
  EXPECT_EQ(Alan(10, "ISLEM_MESAJ")->AsString(), QStringLiteral("Ret ?"));
  EXPECT_EQ(F->BekleyenSonucSayisi(), 1);
  // Accepted again: written as it came, once.
  Birak();
  TikYap();
  EXPECT_EQ(Deger(10, "ISLEM_SONUC").toInt(), 4);
  EXPECT_EQ(Deger(10, "ISLEM_MESAJ").toString(), QStringLiteral("Ret ?"));
  EXPECT_EQ(Deger(10, "ISLEM_ZAMANI").toDate(), QDate::currentDate());
  EXPECT_EQ(F->BekleyenSonucSayisi(), 0);
  // Once the kept answer is written the message about the failed write has to leave the status
  // bar, or it would go on announcing a retry that is done.
  EXPECT_EQ(F->StatusBar1->Panels(0)->Text(), QString());
  TikYap();
  EXPECT_EQ(Polis->Kodlar(), QList<qint64>({10, 11}));

  // A kept answer gives way to a result recorded meanwhile by another copy or the user.
  Engelle();
  Ekle({12});
  Polis->Davranis = [](TAnaF *A) { A->IslemSonucYaz(QStringLiteral("Ret"), 4); };
  TikYap();
  EXPECT_EQ(F->BekleyenSonucSayisi(), 1);
  // Someone else settles row 12 while the answer 4 is still waiting. With the trigger gone that
  // answer could now be written, so the 5 found afterwards shows that the worker looked at the row
  // first and let its own answer go.
  Calistir(QStringLiteral("UPDATE OTEL_AKBS SET ISLEM_SONUC = 5, ISLEM_MESAJ = 'Başka masa' WHERE BLKODU = 12"));
  Birak();
  TikYap();
  EXPECT_EQ(F->BekleyenSonucSayisi(), 0);
  EXPECT_EQ(Deger(12, "ISLEM_SONUC").toInt(), 5);
  EXPECT_EQ(Deger(12, "ISLEM_MESAJ").toString(), QStringLiteral("Başka masa"));
  EXPECT_EQ(Polis->Kodlar(), QList<qint64>({10, 11, 12}));
}

TEST_F(AktarimTest, OldRowsAreNeverSentAndGoRightAfterTheFirstResultAfterStartUp) {
  Ekle({10, 11, 20, 21});
  // Four rows around the age limit: 10 is pending and 20 done, both 100 days old; 11 is pending
  // and 21 done, both 89 days old. The first pair must go and the second stay, whatever the result
  // code.
  Calistir(QStringLiteral("UPDATE OTEL_AKBS SET ISLEM_ZAMANI = DATEADD(-100 DAY TO CURRENT_DATE) WHERE BLKODU = 10"));
  Calistir(QStringLiteral("UPDATE OTEL_AKBS SET ISLEM_SONUC = 1, ISLEM_ZAMANI = DATEADD(-100 DAY TO CURRENT_DATE) "
                          "WHERE BLKODU = 20"));
  Calistir(QStringLiteral("UPDATE OTEL_AKBS SET ISLEM_SONUC = 1, ISLEM_ZAMANI = DATEADD(-89 DAY TO CURRENT_DATE) "
                          "WHERE BLKODU = 21"));
  Calistir(QStringLiteral("UPDATE OTEL_AKBS SET ISLEM_ZAMANI = DATEADD(-89 DAY TO CURRENT_DATE) WHERE BLKODU = 11"));
  // What the start-up sequence does.
  EXPECT_TRUE(F->EskiKayitVarmi());
  // The switch is global and asks for one purge. It is set here by hand, as the test does not go
  // through the program's start, and the purge has to clear it again.
  gEskiKayitSil = F->EskiKayitVarmi();
  bool OnceVardi = false;
  Polis->Davranis = [&](TAnaF *A) {
    // Taken while the road is working: both old rows must still be there, since the purge comes
    // after the result has been recorded and not before the send.
    OnceVardi = Var(10) && Var(20);
    A->IslemSonucYaz(QStringLiteral("Girişi Yapıldı."), 1);
  };
  TikYap();
  // Row 10 is pending by its code but too old, so it is left out of the list already and the count
  // shows row 11 alone.
  EXPECT_EQ(Sayim(), QStringLiteral("Toplam Kayıt Sayısı : 1"));
  EXPECT_EQ(Polis->Kodlar(), QList<qint64>({11}));
  EXPECT_TRUE(OnceVardi);
  EXPECT_FALSE(Var(10));
  EXPECT_FALSE(Var(20));
  EXPECT_TRUE(Var(11));
  EXPECT_TRUE(Var(21));
  EXPECT_FALSE(gEskiKayitSil);
  EXPECT_FALSE(F->EskiKayitVarmi());
}

TEST_F(AktarimTest, AFailedResultShowsOneNoticeAfterTheTick) {
  // The expected text is the notice as the fixture writes it down: title, message, id, delay, the
  // two colours, popup and sound, with bars between. Codes 3 and 4 are failures and give a notice;
  // 1, 2 and 5 give none.
  const struct {
    int Kod;
    const char *Bildirim;
  } Cases[] = {
      {3, "AKBS Çıkış İşlemleri|Bazı müşterilerin çıkış işlemi yapılamadı. Lütfen kontrol ediniz.|AKBSISLEM|20000|0|0|0|"},
      {4, "AKBS Giriş İşlemleri|Bazı müşterilerin giriş işlemi yapılamadı. Lütfen kontrol ediniz.|AKBSISLEM|20000|0|0|0|"},
      {1, nullptr},
      {2, nullptr},
      {5, nullptr},
  };
  qint64 Kod = 10;
  for (const auto &C : Cases) {
    // Two rows wait but the tick sends one. The whole list of notices is compared below, so a
    // second notice for the same tick would fail as well.
    Ekle({Kod, Kod + 1});
    Bildirimler.clear();
    Polis->Davranis = [&](TAnaF *A) { A->IslemSonucYaz(QStringLiteral("Sonuç"), C.Kod); };
    TikYap();
    EXPECT_EQ(Bildirimler, C.Bildirim ? QStringList{QString::fromUtf8(C.Bildirim)} : QStringList()) << C.Kod;
    // Clears the table so that a failed row of this case cannot bring up a notice in the next one,
    // which begins with keys of its own.
    Calistir(QStringLiteral("DELETE FROM OTEL_AKBS"));
    Kod += 10;
  }
  // The list keeps its place.
  Ekle({50, 51, 52});
  Polis->Davranis = nullptr;
  TikYap();
  ListeSonucu(52, 4, QString());
  // ListeSonucu has left the list on row 52. Moving to 51 gives HataBildir a place to keep that is
  // neither the failed row nor the end of the list.
  F->Musteri_M->Locate(QStringLiteral("BLKODU"), Variant(qint64(51)));
  Bildirimler.clear();
  F->HataBildir();
  EXPECT_EQ(F->Musteri_M->FieldByName(QStringLiteral("BLKODU"))->AsLargeInt(), 51);
  EXPECT_EQ(Bildirimler.size(), 1);
}

TEST_F(AktarimTest, DeletingTheSelectedRowAsksWithNoAsDefaultAndYesRecordsCode5) {
  Ekle({10, 11});
  Polis->Davranis = nullptr;
  TikYap();
  ASSERT_EQ(F->Musteri_M->RecordCount(), 2);
  // The real question box.
  gDkZenvaraGenel->OnMessageHook = nullptr;
  // "No" comes first because it must leave row 11 pending, which the second pass needs in order to
  // delete it.
  for (const int Cevap : {mrNo, mrYes}) {
    F->Musteri_M->Locate(QStringLiteral("BLKODU"), Variant(qint64(11)));
    QString Metin, Varsayilan;
    bool Simge = false;
    // Set up before the click, since the click does not return until the box is closed; the
    // function reads the box and then presses the button that ends it.
    Testing::WhenModal<QWidget>([&](QWidget *W) {
      if (auto *L = W->findChild<QLabel *>(QStringLiteral("Message")))
        Metin = L->text();
      Simge = W->findChild<QLabel *>(QStringLiteral("Image")) != nullptr;
      for (auto *B : W->findChildren<QPushButton *>())
        if (B->isDefault())
          Varsayilan = B->objectName();
      Testing::SaveScreenshot(W->grab(), QStringLiteral("tanitor_secili_kaydi_sil.png"));
      W->findChild<QPushButton *>(Cevap == mrYes ? QStringLiteral("Yes") : QStringLiteral("No"))->click();
    });
    F->BtnSeciliKaydiSil->click();
    EXPECT_EQ(Metin, QStringLiteral("Seçili kayıt silinsin mi?"));
    EXPECT_EQ(Varsayilan, QStringLiteral("No"));
    EXPECT_TRUE(Simge);
    EXPECT_TRUE(F->TimerMusteriAktar->Enabled());
    EXPECT_EQ(Deger(11, "ISLEM_SONUC").toInt(), Cevap == mrYes ? 5 : 0) << Cevap;
  }
  EXPECT_EQ(Deger(11, "ISLEM_MESAJ").toString(), QStringLiteral("Kullanıcı tarafından silindi."));
  EXPECT_EQ(Alan(11, "ISLEM_SONUC")->AsInteger(), 5);
  EXPECT_EQ(Deger(10, "ISLEM_SONUC").toInt(), 0);
  // Code 5 is no longer pending, so the next listing leaves row 11 out and counts row 10 alone.
  // The row itself stays in the table with its message.
  TikYap();
  EXPECT_EQ(Sayim(), QStringLiteral("Toplam Kayıt Sayısı : 1"));
  EXPECT_FALSE(F->Musteri_M->Locate(QStringLiteral("BLKODU"), Variant(qint64(11))));
}

TEST_F(AktarimTest, DeletingAnotherRowWhileTheRoadWorksKeepsTheRoadsRow) {
  // The road waits for its page (messages run) while the user deletes row 11.
  Ekle({10, 11});
  // The answer is laid down in advance for the fixture's message hook, so no box opens inside the
  // road and the question can be checked afterwards.
  Mesaj.Cevap = mrYes;
  Polis->Davranis = [&](TAnaF *A) {
    A->Musteri_M->Locate(QStringLiteral("BLKODU"), Variant(qint64(11)));
    A->BtnSeciliKaydiSil->click();
    // Recording a result normally starts the timer. Here the deletion records one while the road
    // is still busy, and a running timer could begin another tick in the middle of the send.
    EXPECT_FALSE(A->TimerMusteriAktar->Enabled());
    // The deletion records code 5 through the same current-row field. It has to put back the
    // road's key, or the result on the next line would be written to row 11 and row 10 would be
    // sent again.
    EXPECT_EQ(A->BLKODU, 10);
    A->IslemSonucYaz(QStringLiteral("Girişi Yapıldı."), 1);
  };
  TikYap();
  EXPECT_EQ(Mesaj.Sorular, QStringList{QStringLiteral("Seçili kayıt silinsin mi?")});
  EXPECT_EQ(Deger(10, "ISLEM_SONUC").toInt(), 1);
  EXPECT_EQ(Deger(11, "ISLEM_SONUC").toInt(), 5);
  EXPECT_TRUE(F->TimerMusteriAktar->Enabled());
}

TEST_F(AktarimTest, ADoubleClickOnAMessageShowsItWithItsFirstCommaAsALineBreak) {
  Ekle({10, 11});
  Calistir(QStringLiteral("UPDATE OTEL_AKBS SET ISLEM_MESAJ = 'Hata 12, tekrar deneyin, sonra' WHERE BLKODU = 10"));
  Polis->Davranis = nullptr;
  TikYap();
  F->Show();
  Testing::Settle();
  const int MesajSutunu = F->DKRXDBGrid1->Columns().Count() - 1;
  const int AdSutunu = 3;
  auto CiftTikla = [&](int ASatir, int ASutun) {
    // The cell is scrolled into view first, because a click lands at a point of the viewport and a
    // column beyond its edge has none.
    static_cast<QAbstractItemView *>(F->DKRXDBGrid1)->scrollTo(F->DKRXDBGrid1->model()->index(ASatir, ASutun));
    Testing::Settle();
    // CellRect counts from the corner of the grid while the mouse functions count from the
    // viewport, so the viewport's offset is taken off.
    const QRect R = F->DKRXDBGrid1->CellRect(ASatir, ASutun).translated(-F->DKRXDBGrid1->viewport()->pos());
    QTest::mouseClick(F->DKRXDBGrid1->viewport(), Qt::LeftButton, {}, R.center());
    QTest::mouseDClick(F->DKRXDBGrid1->viewport(), Qt::LeftButton, {}, R.center());
  };
  // Run once with the worker active and once paused, to show that closing the box puts back the
  // Tag that stood before and does not simply clear it.
  const struct {
    int Tag;
    bool Acik;
  } Durumlar[] = {{0, true}, {1, true}};
  for (const auto &D : Durumlar) {
    F->TimerMusteriAktar->SetTag(D.Tag);
    F->TimerMusteriAktar->SetEnabled(D.Acik);
    QString Metin;
    int TagIcinde = -1;
    bool AcikIcinde = true;
    Testing::WhenModal<QWidget>([&](QWidget *W) {
      if (auto *L = W->findChild<QLabel *>(QStringLiteral("Message")))
        Metin = L->text();
      // Read while the box is open: the worker must be paused and its timer off then, whatever
      // they were before the double click.
      TagIcinde = F->TimerMusteriAktar->Tag();
      AcikIcinde = F->TimerMusteriAktar->Enabled();
      W->findChild<QPushButton *>(QStringLiteral("OK"))->click();
    });
    CiftTikla(0, MesajSutunu);
    ASSERT_TRUE(Testing::WaitFor([&] { return !Metin.isEmpty(); }, 5000)) << D.Tag;
    // The comma itself is replaced, so the blank after it stays at the start of the second line,
    // and the later comma is left alone: "Hata 12, tekrar" becomes "Hata 12", a line break, then "
    // tekrar".
    EXPECT_EQ(Metin, QStringLiteral("Hata 12\n tekrar deneyin, sonra"));
    EXPECT_EQ(TagIcinde, 1);
    EXPECT_FALSE(AcikIcinde);
    EXPECT_EQ(F->TimerMusteriAktar->Tag(), D.Tag);
    EXPECT_TRUE(F->TimerMusteriAktar->Enabled());
  }
  // An empty message, or another column: no box.
  F->TimerMusteriAktar->SetTag(0);
  bool Kutu = false;
  {
    // A watcher that ends with this block: none is left looking when no box comes.
    Testing::TModalDriver Kutucu([&](QWidget *W) {
      Kutu = true;
      W->close();
      return true;
    });
    // Grid row 1 is key 11, whose message is empty. The next click goes to row 0, which has a
    // message, but into the name column.
    CiftTikla(1, MesajSutunu);
    CiftTikla(0, AdSutunu);
    Testing::Settle();
    QTest::qWait(200);
  }
  EXPECT_FALSE(Kutu);
}

TEST_F(AktarimTest, RowColoursByResultInTheGridAndAScreenshotOfThePage) {
  const QStringList Adlar{"Ahmet", "Mehmet", "Zeynep", "Elif", "Can", "Deniz", "Ece"};
  qint64 Kod = 10;
  for (const QString &A : Adlar) {
    TKuyrukSatiri S;
    // Kod is already one ahead of the key in the lines below. For key 10 it is 11, giving sex 1
    // and a check-in; for key 11 it is 12, which divides by 3 and gives sex 0 and a check-out.
    S.BLKODU = Kod++;
    S.ADI = A;
    S.SOYADI = QStringLiteral("Yılmaz");
    S.ULKE_KODU = QStringLiteral("TC");
    S.CINSIYET = int(Kod % 2);
    S.ISLEM_TURU = Kod % 3 ? 1 : 2;
    Ekle(S);
  }
  Polis->Davranis = nullptr;
  TikYap();
  const struct {
    qint64 BlKodu;
    int Kod;
    const char *Mesaj;
    TColor Renk;
  } Cases[] = {
      {10, 1, "Girişi Yapıldı.", Tanitor::RenkTamamlanan},
      {11, 2, "Çıkışı Yapıldı.", Tanitor::RenkTamamlanan},
      {12, 3, "Müşteriye ait giriş kaydı bulunamadığı için çıkış yapılamadı.", Tanitor::RenkHatali},
      {13, 4, "Müşteriye ait giriş kaydı olduğu için tekrar giriş yapılamadı.", Tanitor::RenkHatali},
      {14, 5, "Kullanıcı tarafından silindi.", Tanitor::RenkSilinen},
      {15, 0, "", clWindow},
  };
  for (const auto &C : Cases) {
    F->BLKODU = C.BlKodu;
    // The last case has code 0 and records nothing, so row 15 keeps the plain window colour as the
    // one to compare with.
    if (C.Kod)
      F->IslemSonucYaz(QString::fromUtf8(C.Mesaj), C.Kod);
  }
  // The uncoloured row is current; only its selected cell takes the highlight.
  F->Musteri_M->First();
  F->Musteri_M->Locate(QStringLiteral("BLKODU"), Variant(qint64(15)));
  F->Show();
  Testing::Settle();
  const QImage Resim = F->DKRXDBGrid1->viewport()->grab().toImage();
  const int Sutun = 4; // "Soyadı": a short text, the right end of the cell is background
  for (int I = 0; I < int(std::size(Cases)); ++I) {
    // The case's index serves as the grid row, which holds because the list is in key order and
    // the cases name the keys from 10 upwards without a gap.
    const QRect R = F->DKRXDBGrid1->CellRect(I, Sutun).translated(-F->DKRXDBGrid1->viewport()->pos());
    // Four pixels in from the right edge and at half height, clear of the cell's border and beyond
    // the end of the short surname.
    const QColor Piksel = Resim.pixelColor(R.right() - 4, R.center().y());
    EXPECT_EQ(Piksel, ColorToQColor(Cases[I].Renk)) << Cases[I].BlKodu;
  }
  Testing::SaveScreenshot(F->grab(), QStringLiteral("tanitor_aktarimlar.png"));
}

// --- Two copies on one queue.

// The child's side: a copy whose road holds the row it claimed until the parent says
// "DEVAM" (or kills it); runs only when the parent starts it.
class AktarimCocukTest : public TanitorTest::TAktarimTesti {};

TEST_F(AktarimCocukTest, RoadHoldsItsRowUntilTold) {
  // The variable names the database shared with the parent. In an ordinary run it is empty and the
  // test steps aside, since nobody would answer the road waiting on its input.
  if (qEnvironmentVariableIsEmpty(TanitorTest::CCocukVeritabani))
    GTEST_SKIP() << "the second copy of the two-copy tests";
  Polis->Davranis = [](TAnaF *A) {
    // The line tells the parent which row is claimed. std::endl flushes it, which matters because
    // the next step blocks on input and a buffered line would leave both processes waiting.
    std::cout << "HAZIR " << A->BLKODU << std::endl;
    std::string Satir;
    std::getline(std::cin, Satir);
    // If the input ends without the word, the road returns with no result and the row stays
    // pending.
    if (Satir == "DEVAM")
      A->IslemSonucYaz(QStringLiteral("Çocuk gönderdi."), 1);
  };
  TikYap();
  std::cout << "BITTI " << Polis->Gelenler.size() << std::endl;
}

class AktarimIkiKopyaTest : public TanitorTest::TAktarimTesti {
protected:
  // Starts the second copy; true once its road holds a row (its key in ABlKodu).
  bool CocukBaslat(QProcess &P, qint64 &ABlKodu) {
    QProcessEnvironment E = QProcessEnvironment::systemEnvironment();
    // The child's SetUp opens the database of this path instead of making a new one, and that puts
    // both copies on the same queue.
    E.insert(QString::fromLatin1(TanitorTest::CCocukVeritabani), Yol);
    P.setProcessEnvironment(E);
    P.setProcessChannelMode(QProcess::SeparateChannels);
    P.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=AktarimCocukTest.*")});
    if (!P.waitForStarted(10000))
      return false;
    return Bekle(P, "HAZIR ", ABlKodu);
  }
  // Reads the child's output up to a line that begins with the prefix and takes the number after
  // it: "HAZIR 10" gives 10. Other lines, such as those of the test framework, are passed over but
  // kept in FCikti for the failure message. False means that the child ended or that 60 seconds
  // went by.
  bool Bekle(QProcess &P, const QByteArray &AOnEk, qint64 &ADeger) {
    QElapsedTimer T;
    T.start();
    while (T.elapsed() < 60000) {
      while (P.canReadLine()) {
        const QByteArray L = P.readLine().trimmed();
        FCikti += L + '\n';
        if (L.startsWith(AOnEk)) {
          ADeger = L.mid(AOnEk.size()).toLongLong();
          return true;
        }
      }
      // Looked at after the complete lines have been read, so that a child which wrote its line
      // and then ended is still heard.
      if (P.state() == QProcess::NotRunning)
        return false;
      // A short wait, so the loop comes back at least every 200 ms or so to look at the child's
      // state and the time limit even when nothing is written.
      P.waitForReadyRead(200);
    }
    return false;
  }
  QByteArray FCikti;
};

TEST_F(AktarimIkiKopyaTest, EachRowReachesARoadOnceAndACopyFindingItsRowClaimedTakesTheNext) {
  Ekle({10, 11});
  QProcess Cocuk;
  qint64 CocukKaydi = 0;
  ASSERT_TRUE(CocukBaslat(Cocuk, CocukKaydi)) << FCikti.constData() << Cocuk.readAllStandardError().constData();
  EXPECT_EQ(CocukKaydi, 10);
  // This copy loads both rows, finds 10 held and sends 11.
  TikYap();
  // The child's claim is not a recorded result: row 10 still reads as pending here and is listed
  // and counted, and the worker finds out that it is taken when it tries to claim it.
  EXPECT_EQ(Sayim(), QStringLiteral("Toplam Kayıt Sayısı : 2"));
  EXPECT_EQ(Polis->Kodlar(), QList<qint64>({11}));
  EXPECT_EQ(Deger(11, "ISLEM_SONUC").toInt(), 1);
  // The newline completes the getline in the child's road. Closing the channel afterwards ends its
  // input, so a further read there could not block.
  Cocuk.write("DEVAM\n");
  Cocuk.closeWriteChannel();
  qint64 Gonderilen = -1;
  ASSERT_TRUE(Bekle(Cocuk, "BITTI ", Gonderilen)) << FCikti.constData();
  // The child's single tick sent one row. Together with the one sent here this accounts for both
  // keys, each with its own text in the table.
  EXPECT_EQ(Gonderilen, 1);
  EXPECT_TRUE(Cocuk.waitForFinished(60000));
  EXPECT_EQ(Cocuk.exitCode(), 0) << Cocuk.readAllStandardOutput().constData();
  EXPECT_EQ(Deger(10, "ISLEM_SONUC").toInt(), 1);
  EXPECT_EQ(Deger(10, "ISLEM_MESAJ").toString(), QStringLiteral("Çocuk gönderdi."));
  // Nothing is sent twice.
  TikYap();
  EXPECT_EQ(Polis->Kodlar(), QList<qint64>({11}));
}

TEST_F(AktarimIkiKopyaTest, ACopyKilledWhileItsRoadHoldsTheRowLeavesItPendingForTheOther) {
  Ekle({10});
  QProcess Cocuk;
  qint64 CocukKaydi = 0;
  ASSERT_TRUE(CocukBaslat(Cocuk, CocukKaydi)) << FCikti.constData() << Cocuk.readAllStandardError().constData();
  EXPECT_EQ(CocukKaydi, 10);
  // Held: this copy has nothing to send. The claim waits for the other copy's lock; the
  // window's timers run meanwhile.
  int Vurus = 0;
  QTimer Saat;
  // At 20 ms a beat the counter moves during the wait for the lock if the tick lets the event loop
  // run, and stays at 0 if it blocks the window.
  Saat.setInterval(20);
  QObject::connect(&Saat, &QTimer::timeout, [&Vurus] { ++Vurus; });
  Saat.start();
  TikYap();
  EXPECT_TRUE(Polis->Gelenler.isEmpty());
  EXPECT_GT(Vurus, 0);
  ::kill(pid_t(Cocuk.processId()), SIGKILL);
  EXPECT_TRUE(Cocuk.waitForFinished(10000));
  // The child was killed before it could record anything, so its claim leaves no mark in the row's
  // committed state.
  EXPECT_EQ(Deger(10, "ISLEM_SONUC").toInt(), 0);
  // The engine gives the dead copy's claim back once it has found its owner gone (its own
  // scan, some seconds later): the ticks send the row then.
  QElapsedTimer Sure;
  Sure.start();
  // The count so far, to show below that the timers also ran during the later ticks and not just
  // in the first one.
  const int Once = Vurus;
  // How soon the lock goes is up to the engine, so ticks are repeated until the road gets the row;
  // the limit of 60 seconds turns a lock that stays into a failure instead of an endless loop.
  while (Polis->Gelenler.isEmpty() && Sure.elapsed() < 60000)
    TikYap();
  EXPECT_GT(Vurus, Once);
  EXPECT_EQ(Polis->Kodlar(), QList<qint64>({10}));
  EXPECT_EQ(Deger(10, "ISLEM_SONUC").toInt(), 1);
  EXPECT_EQ(Deger(10, "ISLEM_MESAJ").toString(), QStringLiteral("Girişi Yapıldı."));
}

// The end of the session while the queue worker's tick waits on a long statement (a busy
// server): the child, a copy of this test program, runs the program's loop with the end
// signals armed as Tanitor's main does and ticks in it; the parent sends SIGTERM once the
// tick's statement is in the engine.
class AktarimSinyalCocukTest : public TanitorTest::TAktarimTesti {};

TEST_F(AktarimSinyalCocukTest, TickInTheProgramsLoop) {
  if (qEnvironmentVariableIsEmpty(TanitorTest::CCocukVeritabani))
    GTEST_SKIP() << "the child of the end-signal test";
  // Put in before the slow start is armed, since this insert needs a transaction of its own and
  // would otherwise be the one held up.
  Ekle({10});
  Testing::ArmSlowTransactionStart(Yol);
  Application->EndOnSignals();
  // Queued now but run once the loop below is going, so the signal meets the tick inside the
  // program's loop as it would in Tanitor.
  QTimer::singleShot(0, [this] { TikYap(); });
  const int Sonuc = Application->Run();
  std::cout << "BITTI " << Sonuc << std::endl;
  // An end by signal has to leave the loop in the ordinary way with code 0, and the tick that was
  // cut short must not go on to hand its row to a road.
  EXPECT_EQ(Sonuc, 0);
  EXPECT_TRUE(Polis->Gelenler.isEmpty());
  EXPECT_TRUE(Jandarma->Gelenler.isEmpty());
}

TEST(AktarimSinyalTest, SigtermWhileTheTickWaitsOnALongStatementEndsTheProgramAtOnce) {
  const QString Yol = Testing::HotelDatabase();
  // Prepared by the parent before the child exists, so that the child has only to arm it once its
  // own set-up is through.
  Testing::MakeTransactionStartSlow(Yol, false);
  QProcessEnvironment E = QProcessEnvironment::systemEnvironment();
  E.insert(QString::fromLatin1(TanitorTest::CCocukVeritabani), Yol);
  Testing::TChildTest Cocuk(QStringLiteral("AktarimSinyalCocukTest.*"), E);
  ASSERT_TRUE(Cocuk.Started());
  // The signal must come while the statement is running. Sent earlier it would end the child
  // before the tick had begun, and the test would pass without having tried the wait.
  ASSERT_TRUE(Testing::WaitForSlowTransactionStart(Yol, 120000)) << Cocuk.P.readAllStandardOutput().constData();
  ASSERT_TRUE(Cocuk.Running());
  Cocuk.Terminate();
  // The child has 20 seconds to end with code 0, which rules out both an end by the raw signal and
  // waiting on for a statement that takes longer.
  Cocuk.ExpectEndsWithZero(20000);
  // The row is still pending, for the next start.
  auto W = Testing::OpenWatchingConnection(Yol);
  // The table's rows are removed and committed over the watching connection first, so that the
  // ordinary connection opened next can start its transaction without the delay.
  W->ExecSQL(QStringLiteral("DELETE FROM YAVAS_ACIK"));
  W->Commit();
  W.reset();
  auto C = Testing::OpenConnection(Yol);
  EXPECT_EQ(C->ExecSQLScalar(QStringLiteral("SELECT COALESCE(ISLEM_SONUC, 0) FROM OTEL_AKBS WHERE BLKODU = 10")).toInt(), 0);
}

} // namespace
