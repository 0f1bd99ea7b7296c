// The stay card in the running program: the defaults of a new stay and the requests that
// start one, the opening of a stored stay, the computed texts, the rights of a staff
// member, the guests of a stay (room owner, a guest added again, the in-house question,
// the block flag and the messages of the guest commands), the save and cancel of a stay,
// the guest and room list procedures of the hotel database, the menu item and the pages.
#include "misafira/frontoffice/A_MusteriAraU.h"
#include "misafira/frontoffice/K_MusteriU.h"
#include "misafira/frontoffice/K_RezKU.h"
#include "misafira/frontoffice/K_RezervasyonU.h"
#include "misafira/frontoffice/tests/K_OdaKartFixture.h"
#include "misafira/frontoffice/tests/K_RezKFixture.h"

#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "dklib/core/data/DkTranslateSQL.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Menus.h"
#include "testing/EventLoop.h"
#include "testing/ModalWindow.h"
#include "testing/Screenshot.h"

#include <QDate>
#include <QTime>

namespace {

using namespace K_RezKFixture;

// ---------------------------------------------------------------------------------------
// A new stay

TEST_F(K_RezKartTesti, ANewStayTakesItsDefaultsFromTheSettingsAndTheServer) {
  // The rows cross the two state defaults (2 and 0) with an empty and a set arrival time, over
  // three ways of opening the card. The text in Nasil is not just a label: the loop reads it to
  // pick the way, so renaming "menu" or dropping the word "unknown" would change what is run.
  const struct {
    int RezDurumu;
    QVariant GelisSaati; // AYAR.GELISSAATI
    const char *Nasil;   // how the card is opened
  } Durumlar[] = {{2, QVariant(), "menu"},
                  {0, QVariant(), "RezAc(0)"},
                  {2, QTime(14, 30), "RezAc(unknown)"},
                  {0, QTime(9, 15), "menu"}};
  ASSERT_TRUE(GirisYap());
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Nasil);
    Calistir(QStringLiteral("UPDATE AYAR SET REZ_DURUMU=?, GELISSAATI=?, UCRET_TURU=1 WHERE BLKODU=1"),
             {D.RezDurumu, D.GelisSaati});
    // The settings row was changed with plain SQL, which a dataset that is already open does not
    // notice. It is closed here so that the next read fetches this row's values and not those of
    // the previous turn of the loop.
    D_Genel->Ayar_Ds->Close();
    // GEN_ID with a step of 0 reads the generator without moving it. A generator does not go back
    // when a stay is cancelled, so its value is read anew in each turn, and the card must then
    // hold exactly the next number: one new stay takes one key.
    const qint64 Onceki = Oku(QStringLiteral("SELECT GEN_ID(REZERVASYON_GEN, 0) FROM RDB$DATABASE")).toLongLong();
    const QString Nasil = QString::fromLatin1(D.Nasil);
    // The key 987654 belongs to no stay here. Asking for it has to end as key 0 does, in a new
    // stay with the defaults, and not in an empty card in browse.
    TK_RezKF *F = Nasil == QLatin1String("menu") ? YeniKartAc() : KartAc(Nasil.contains("unknown") ? 987654 : 0);
    ASSERT_TRUE(F);
    EXPECT_EQ(F->Rez_Ds->State(), dsInsert);
    // The key of the stay to open is a global that the opening uses up. Left standing, it would
    // decide what the next opening of the card shows.
    EXPECT_EQ(AcilacakRezKodu, 0);
    EXPECT_EQ(R("REZERVE")->AsInteger(), D.RezDurumu);
    EXPECT_EQ(R("UCRET_TUR")->AsInteger(), 1);
    EXPECT_EQ(R("KAYDEDEN")->AsString(), QStringLiteral("SYSDBA"));
    EXPECT_EQ(R("BLRZKODU")->AsLargeInt(), Onceki + 1);
    EXPECT_EQ(R("SORUMLULUK")->AsInteger(), 0);
    EXPECT_EQ(R("UCRET")->AsFloat(), 0);
    EXPECT_EQ(R("GUNLUKUCRET")->AsFloat(), 0);
    const QDate Gelis = R("GELIS_TARIHI")->AsVariant().toDate();
    EXPECT_EQ(Gelis, QDate::currentDate());
    EXPECT_EQ(R("GIDIS_TARIHI")->AsVariant().toDate(), Gelis.addDays(1));
    const QTime Saat = R("GELIS_SAAT")->AsVariant().toTime();
    if (D.GelisSaati.isValid()) {
      EXPECT_EQ(Saat, D.GelisSaati.toTime());
    } else {
      // The server's time of day (the test's server is this machine).
      EXPECT_LE(std::abs(Saat.secsTo(QTime::currentTime())), 120) << Saat.toString().toStdString();
    }
    EXPECT_EQ(F->Caption(), QStringLiteral("Yeni Rezervasyon Kaydı"));
    // The guest lines are open although there are none yet. Starting a stay does not make a line
    // by itself; lines come from adding a guest or from a request of the chart.
    EXPECT_TRUE(F->RezMus_Ds->Active() && F->RezMus_Ds->IsEmpty());
    F->Rez_Ds->Cancel();
    delete K_RezKF;
  }
}

TEST_F(K_RezKartTesti, ANewStayArrivesOnTheWorkstationsDayWhileTheRackIsOpenElseOnTheServers) {
  ASSERT_TRUE(GirisYap());
  // A server whose day is not this machine's.
  const QDate SunucuGunu = QDate::currentDate().addDays(-5);
  // A date is a number of days with the time as its fraction, so the day and 10:00 (10/24 of a
  // day) are simply added. Five days lie between the two clocks, so a card that took the wrong one
  // misses the expected arrival clearly.
  gDkZenvaraGenel->ServerDate = EncodeDate(SunucuGunu.year(), SunucuGunu.month(), SunucuGunu.day()) +
                                EncodeTime(10, 0, 0, 0);
  // The order of the rows matters: the rack opened for the second row stays open to the end of the
  // test, so the row without a rack has to come first.
  const struct {
    bool RafAcik;
    QDate Gelis;
  } Durumlar[] = {{false, SunucuGunu}, {true, QDate::currentDate()}};
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.RafAcik ? "rack open" : "no rack");
    if (D.RafAcik) {
      Genel::FormAc(K_RezervasyonF);
      ASSERT_NE(K_RezervasyonF, nullptr);
    }
    TK_RezKF *F = YeniKartAc();
    ASSERT_TRUE(F);
    EXPECT_EQ(R("GELIS_TARIHI")->AsVariant().toDate(), D.Gelis);
    // The departure follows from the arrival that was chosen, one day after it, and not from a
    // clock of its own. With the server's day in use it therefore lies four days before this
    // machine's today.
    EXPECT_EQ(R("GIDIS_TARIHI")->AsVariant().toDate(), D.Gelis.addDays(1));
    F->Rez_Ds->Cancel();
    delete K_RezKF;
  }
  // An open rack changes the arrival day of a new stay, so it is taken down here and does not
  // reach into the tests that follow.
  delete K_RezervasyonF;
}

TEST_F(K_RezKartTesti, TheChartRequestStartsAStayInTheChosenBedWithTheRoomsBlockFlag) {
  ASSERT_TRUE(GirisYap());
  // The save rules (a room charge, a room for a check-in) have tests of their own.
  AyarYaz(QStringLiteral("UCRETKONTROL=1, REZ_DURUMU=2"));
  // Both values are run because the line's flag has to be copied from the room: with 0 alone, a
  // line that just kept an empty flag would pass as well.
  for (const int Bloke : {0, 1}) {
    SCOPED_TRACE(Bloke);
    // The room's third bed is filled in through YTIP3 because the request below names bed 3. The
    // flag is also part of the room number (K0, K1), which keeps the two rooms apart.
    const qint64 OdaKodu = Oda(QStringLiteral("K%1").arg(Bloke), {{QStringLiteral("BLOKEAKTIF"), Bloke},
                                                                 {QStringLiteral("YTIP3"), QStringLiteral("1")}});
    // The request is a global record that the card reads while it opens, so its four values have
    // to be in place before FormAc. The card is opened plainly here, without asking for a new
    // stay: the request alone makes it start one.
    CizelgeRezIstegi.GelisTarihi = EncodeDate(2026, 3, 10);
    CizelgeRezIstegi.GidisTarihi = EncodeDate(2026, 3, 13);
    CizelgeRezIstegi.OdaKodu = double(OdaKodu);
    CizelgeRezIstegi.YatakNo = 3;
    Genel::FormAc(K_RezKF);
    Testing::Settle();
    ASSERT_TRUE(K_RezKF);
    EXPECT_EQ(K_RezKF->Rez_Ds->State(), dsInsert);
    EXPECT_EQ(R("GELIS_TARIHI")->AsVariant().toDate(), QDate(2026, 3, 10));
    EXPECT_EQ(R("GIDIS_TARIHI")->AsVariant().toDate(), QDate(2026, 3, 13));
    EXPECT_EQ(R("TOPLAM_SURE")->AsString(), QStringLiteral("3 Gün"));
    // The line of the chosen bed is begun but not posted, since it has no guest yet. This is why
    // the save further down has something to prove: it must take along a line that is still being
    // inserted.
    ASSERT_EQ(K_RezKF->RezMus_Ds->State(), dsInsert);
    EXPECT_EQ(M("BLODAKODU")->AsLargeInt(), OdaKodu);
    EXPECT_EQ(M("YATAKTIP")->AsInteger(), 3);
    EXPECT_EQ(M("BLOKE")->AsInteger(), Bloke);
    // The mark of the room owner belongs to a guest. This line has a room and a bed but nobody in
    // them, so it starts at 0, unlike the line of a first guest added by name.
    EXPECT_EQ(M("ODASAHIBI")->AsInteger(), 0);
    // A request serves one opening. If its values stayed, the next plain opening of the card would
    // start another stay in the same bed.
    EXPECT_EQ(CizelgeRezIstegi.OdaKodu, 0);
    EXPECT_EQ(CizelgeRezIstegi.YatakNo, 0);
    EXPECT_EQ(CizelgeRezIstegi.GelisTarihi, 0);
    // Saved before a guest is added (with the booker's name), the bed's line still belongs
    // to the stay.
    R("REZERVASYONYAPTIRAN")->SetAsString(QStringLiteral("Ayşe Kaya"));
    const qint64 Rez = R("BLRZKODU")->AsLargeInt();
    ASSERT_TRUE(Kaydet());
    // Room, bed and stay key are asked for in one condition, so the count is 1 only if a single
    // stored line carries all three. A line with the right room under another stay, or without the
    // bed, would give 0.
    EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM REZERVASYON_MUSTERI WHERE BLREZERVASYONKODU=? AND "
                                 "BLODAKODU=? AND YATAKTIP=3"),
                  {Rez, OdaKodu})
                  .toInt(),
              1);
    EXPECT_EQ(Oku(QStringLiteral("SELECT ODAKODU FROM REZERVASYON WHERE BLRZKODU=?"), {Rez}).toLongLong(), OdaKodu);
    // The count above does not see a further line written without a stay key. Such a line would
    // belong to no stay and show on no card, so it is looked for separately.
    EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM REZERVASYON_MUSTERI WHERE BLREZERVASYONKODU IS NULL")).toInt(),
              0);
    delete K_RezKF;
  }
  // A request that lacks one of its four values asks for nothing.
  CizelgeRezIstegi.GelisTarihi = EncodeDate(2026, 3, 10);
  // Dates and room are set again but YatakNo is not. The last complete request left it at 0, so
  // the bed is the value that is missing, and the card stays in browse.
  CizelgeRezIstegi.GidisTarihi = EncodeDate(2026, 3, 13);
  CizelgeRezIstegi.OdaKodu = 5;
  Genel::FormAc(K_RezKF);
  Testing::Settle();
  ASSERT_TRUE(K_RezKF);
  EXPECT_EQ(K_RezKF->Rez_Ds->State(), dsBrowse);
}

// ---------------------------------------------------------------------------------------
// A stored stay and its computed texts

TEST_F(K_RezKartTesti, RezAcShowsAStoredStayWithItsGuestsFolioAndInvoices) {
  ASSERT_TRUE(GirisYap());
  const qint64 Oda1 = Oda(QStringLiteral("101"));
  // The codes set here come back as texts on the guest line: N_MEDENIHAL 1 reads "Evli" and 2
  // "Bekar", CINSIYET 0 reads "Bay" and 1 "Bayan". The two guests differ in both, so a text that
  // does not follow its own guest shows up.
  const qint64 Ali = Misafir(QStringLiteral("Ali"), QStringLiteral("Veli"), QStringLiteral("11111111110"),
                             {{QStringLiteral("HITAP"), QStringLiteral("Bay")},
                              {QStringLiteral("N_MEDENIHAL"), 1},
                              {QStringLiteral("CINSIYET"), 0},
                              {QStringLiteral("N_DOGTAR"), QDate(1980, 5, 6)},
                              {QStringLiteral("HUVIYETTURU"), QStringLiteral("Nüfus Cüzdanı")}});
  const qint64 Ece = Misafir(QStringLiteral("Ece"), QStringLiteral("Su"), QVariant(),
                             {{QStringLiteral("N_MEDENIHAL"), 2}, {QStringLiteral("CINSIYET"), 1}});
  // Each line gives guest, room and owner mark, and room 0 stands for a guest without a room.
  // Ece's line is there for the empty room number and for the "Hayır" in the owner column.
  const qint64 Rez = Konaklama(2, QDateTime(QDate(2026, 3, 10), QTime(14, 0)), QDate(2026, 3, 13),
                               {{Ali, Oda1, 1}, {Ece, 0, 0}});
  // The folio names the stay in BLRZNO, the invoices in BLRZKODU. One row in each is enough to see
  // that opening the stay also opens both sets with the key of the stay.
  Calistir(QStringLiteral("INSERT INTO CARIHR (BLKODU, BLRZNO, KAYIT_TARIHI, BORC, ALACAK) VALUES (1, ?, ?, 300, 0)"),
           {Rez, QDate(2026, 3, 10)});
  Calistir(QStringLiteral("INSERT INTO RZFATURA (BLKODU, BLRZKODU, FATURANO, KDV_ORAN, ARATOPLAM, KDV_TUTARI) "
                          "VALUES (1, ?, 'F1', 18, 100, 18)"),
           {Rez});
  TK_RezKF *F = KartAc(Rez);
  ASSERT_TRUE(F);
  EXPECT_EQ(F->Rez_Ds->State(), dsBrowse);
  EXPECT_EQ(R("BLRZKODU")->AsLargeInt(), Rez);
  EXPECT_EQ(R("REZERVE_STR")->AsString(), QStringLiteral("Rezerve"));
  EXPECT_EQ(R("TOPLAM_SURE")->AsString(), QStringLiteral("3 Gün"));
  EXPECT_EQ(F->Odeme_Ds->RecordCount(), 1);
  EXPECT_EQ(F->RzFatura_Ds->RecordCount(), 1);
  EXPECT_EQ(F->RxKDV->RecordCount(), 1);
  ASSERT_EQ(F->RezMus_Ds->RecordCount(), 2);
  // M reads the line the set stands on, so the guest is located first. This also keeps the checks
  // free of the order in which the lines were loaded.
  ASSERT_TRUE(F->RezMus_Ds->Locate(QStringLiteral("BLMUSTERIKODU"), Variant(qlonglong(Ali))));
  EXPECT_EQ(M("ADI_SOYADI")->AsString(), QStringLiteral("Ali Veli"));
  EXPECT_EQ(M("HITAP")->AsString(), QStringLiteral("Bay"));
  EXPECT_EQ(M("TCKIMLIKNO")->AsString(), QStringLiteral("11111111110"));
  EXPECT_EQ(M("HUVIYET_TURU")->AsString(), QStringLiteral("Nüfus Cüzdanı"));
  EXPECT_EQ(M("DOGUMTARIHI")->AsVariant().toDate(), QDate(1980, 5, 6));
  EXPECT_EQ(M("MEDENIHAL")->AsString(), QStringLiteral("Evli"));
  EXPECT_EQ(M("CINSIYET")->AsString(), QStringLiteral("Bay"));
  EXPECT_EQ(M("ODANO_STR")->AsString(), QStringLiteral("101"));
  // The two flag columns are compared by their display text, which is what the grid shows, while
  // the columns before them are read as plain field values.
  EXPECT_EQ(M("ODASAHIBI_STR")->DisplayText(), QStringLiteral("Evet"));
  EXPECT_EQ(M("BLOKE_STR")->DisplayText(), QStringLiteral("-"));
  ASSERT_TRUE(F->RezMus_Ds->Locate(QStringLiteral("BLMUSTERIKODU"), Variant(qlonglong(Ece))));
  EXPECT_EQ(M("MEDENIHAL")->AsString(), QStringLiteral("Bekar"));
  EXPECT_EQ(M("CINSIYET")->AsString(), QStringLiteral("Bayan"));
  // A line without a room has no room number.
  EXPECT_EQ(M("ODANO_STR")->AsString(), QString());
  EXPECT_EQ(M("ODASAHIBI_STR")->DisplayText(), QStringLiteral("Hayır"));
  // A change keeps the stored dates and notes who changes it.
  F->Rez_Ds->Edit();
  // The dates are kept at the moment the edit begins, before anything is typed. They are the
  // stored 10 and 13 March, which can no longer be read from the fields once the user changes
  // them.
  EXPECT_EQ(F->FOldGelisTarihi, EncodeDate(2026, 3, 10));
  EXPECT_EQ(F->FOldGidisTarihi, EncodeDate(2026, 3, 13));
  EXPECT_EQ(R("DEGISTIREN")->AsString(), QStringLiteral("SYSDBA"));
  EXPECT_FALSE(R("DEGISTIRME_TARIHI")->IsNull());
}

TEST_F(K_RezKartTesti, TheStateResponsibilityAndLengthTextsFollowTheStay) {
  ASSERT_TRUE(GirisYap());
  TK_RezKF *F = YeniKartAc();
  ASSERT_TRUE(F);
  // The length text is there for a departure after the arrival: 10 to 13 March gives "3 Gün" and
  // 31 December to 1 January "1 Gün", while the same day and a reversed order both leave it empty.
  // States 0 to 3 each have a text; for the responsibility 0 has none.
  const struct {
    QDate Gelis, Gidis;
    int Rezerve, Sorumluluk;
    const char *Sure, *Durum, *Sorumlu;
  } Durumlar[] = {
      {{2026, 3, 10}, {2026, 3, 13}, 0, 0, "3 Gün", "Giriş Yaptı", ""},
      {{2026, 3, 10}, {2026, 3, 10}, 1, 1, "", "Çıkış Yaptı", "Sadece Oda Ücretleri"},
      {{2026, 3, 13}, {2026, 3, 10}, 2, 2, "", "Rezerve", "Sadece Extralar"},
      {{2025, 12, 31}, {2026, 1, 1}, 3, 3, "1 Gün", "İptal", "Tüm Harcamalar"},
  };
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Sure);
    // The fields themselves take dates in the wrong order, as the third row shows. The stay is not
    // posted between the rows, so the texts must follow each change of a field straight away.
    R("GELIS_TARIHI")->SetAsVariant(D.Gelis);
    R("GIDIS_TARIHI")->SetAsVariant(D.Gidis);
    R("REZERVE")->SetAsInteger(D.Rezerve);
    R("SORUMLULUK")->SetAsInteger(D.Sorumluluk);
    EXPECT_EQ(R("TOPLAM_SURE")->AsString(), QString::fromUtf8(D.Sure));
    EXPECT_EQ(R("REZERVE_STR")->AsString(), QString::fromUtf8(D.Durum));
    EXPECT_EQ(R("SORUMLULUK_STR")->AsString(), QString::fromUtf8(D.Sorumlu));
  }
}

// ---------------------------------------------------------------------------------------
// Saving and cancelling

TEST_F(K_RezKartTesti, APostedStaySavesItsGuestLinesWithItAndACancelDropsBoth) {
  ASSERT_TRUE(GirisYap());
  // The save rules (a room charge, a room for a check-in) have tests of their own.
  AyarYaz(QStringLiteral("UCRETKONTROL=1, REZ_DURUMU=2"));
  const qint64 Oda1 = Oda(QStringLiteral("201"));
  const qint64 Ali = Misafir(QStringLiteral("Ali"), QStringLiteral("Veli"));
  const qint64 Ece = Misafir(QStringLiteral("Ece"), QStringLiteral("Su"));
  // Cancelled: nothing reaches the database.
  TK_RezKF *F = YeniKartAc();
  ASSERT_TRUE(F);
  // The new stay has its key before it is saved. It is kept here because after the cancel the card
  // no longer stands on that stay, and the database still has to be searched for it.
  const qint64 Bos = R("BLRZKODU")->AsLargeInt();
  // The second argument is the key of the room to give to the guest; -1, used for Ece below, adds
  // the guest without one.
  F->MusteriAktar(double(Ali), double(Oda1));
  F->Rez_Ds->Cancel();
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM REZERVASYON WHERE BLRZKODU=?"), {Bos}).toInt(), 0);
  // The guest line was posted on the card before the cancel. Cancelling the header has to drop it
  // too, otherwise it would be stored under a stay that does not exist.
  EXPECT_TRUE(KayitliSatirlar(Bos).isEmpty());
  delete K_RezKF;
  // Posted: the header with the room and guest of the last line, and both lines.
  F = YeniKartAc();
  const qint64 Rez = R("BLRZKODU")->AsLargeInt();
  F->MusteriAktar(double(Ali), double(Oda1));
  F->MusteriAktar(double(Ece), -1);
  ASSERT_TRUE(Kaydet());
  EXPECT_EQ(F->Rez_Ds->State(), dsBrowse);
  // The header takes its guest from the last line, but a line without a room does not clear the
  // room. Ece came last with no room, so MUSTERIKODU is hers while ODAKODU is still Ali's room.
  EXPECT_EQ(Oku(QStringLiteral("SELECT ODAKODU FROM REZERVASYON WHERE BLRZKODU=?"), {Rez}).toLongLong(), Oda1);
  EXPECT_EQ(Oku(QStringLiteral("SELECT MUSTERIKODU FROM REZERVASYON WHERE BLRZKODU=?"), {Rez}).toLongLong(), Ece);
  // The pairs are guest and owner mark as stored in the database, where the card's own record
  // count below speaks for what is left on the screen after the save.
  EXPECT_EQ(KayitliSatirlar(Rez), (QList<QPair<qint64, int>>{{Ali, 1}, {Ece, 0}}));
  EXPECT_EQ(F->RezMus_Ds->RecordCount(), 2);
}

TEST_F(K_RezKartTesti, AStayIsDeletedWithItsGuestLinesOnlyWhenNothingIsBookedOnIt) {
  ASSERT_TRUE(GirisYap());
  const qint64 Ali = Misafir(QStringLiteral("Ali"), QStringLiteral("Veli"));
  const struct {
    const char *Bagli; // what is booked on the stay
    const char *Mesaj;
  } Durumlar[] = {
      {"CARIHR", "Silinmek istenen rezervasyona bağlı hareketler mevcut !\r\nÖncelikle bağlantılı hareketleri siliniz..."},
      {"RZFATURA", "Silinmek istenen rezervasyona bağlı fatura mevcut !\r\nÖncelikle bağlantılı faturayı siliniz..."},
      {"", ""}};
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Bagli);
    // A stay of its own for each row, because the first two are refused and stay in the database.
    // Its single guest line shows later whether the lines share the fate of the header.
    const qint64 Rez = Konaklama(2, QDateTime(QDate(2026, 3, 10), QTime(14, 0)), QDate(2026, 3, 13), {{Ali, 0, 1}});
    const QString Bagli = QString::fromLatin1(D.Bagli);
    // The new stay's key also serves as the key of the row booked on it, which spares a second
    // counter.
    if (Bagli == QLatin1String("CARIHR"))
      Calistir(QStringLiteral("INSERT INTO CARIHR (BLKODU, BLRZNO, BORC, ALACAK) VALUES (?, ?, 1, 0)"), {Rez, Rez});
    else if (Bagli == QLatin1String("RZFATURA"))
      Calistir(QStringLiteral("INSERT INTO RZFATURA (BLKODU, BLRZKODU, FATURANO) VALUES (?, ?, 'F')"), {Rez, Rez});
    TK_RezKF *F = KartAc(Rez);
    ASSERT_TRUE(F);
    BalonTemizle();
    Sorular.clear();
    // The answer is "Yes" in all three cases. A refused deletion is thus not held back by the
    // answer, and the check that no question was asked shows that the refusal comes before the
    // user is bothered with one.
    Cevap = 6;
    // A refusal may leave Delete through EAbort, the exception that carries no message for the
    // user. It is swallowed because the outcome is judged afterwards by the messages, the
    // questions and the rows that are left.
    try {
      F->Rez_Ds->Delete();
    } catch (const EAbort &) {
    }
    const bool Silinir = Bagli.isEmpty();
    EXPECT_EQ(Mesajlar, Silinir ? QStringList() : QStringList{QString::fromUtf8(D.Mesaj)});
    EXPECT_EQ(Sorular.size(), Silinir ? 1 : 0);
    EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM REZERVASYON WHERE BLRZKODU=?"), {Rez}).toInt(), Silinir ? 0 : 1);
    // The line count goes with the header in both directions: a deleted stay leaves no line
    // behind, and a refused deletion has not already removed the line.
    EXPECT_EQ(KayitliSatirlar(Rez).size(), Silinir ? 0 : 1);
    delete K_RezKF;
  }
}

// ---------------------------------------------------------------------------------------
// Rights

TEST_F(K_RezKartTesti, AStaffMemberWithoutTheRightsCanNeitherStartNorChangeAStay) {
  const qint64 Ali = Misafir(QStringLiteral("Ali"), QStringLiteral("Veli"));
  const qint64 Rez = Konaklama(2, QDateTime(QDate(2026, 3, 10), QTime(14, 0)), QDate(2026, 3, 13), {{Ali, 0, 1}});
  // The list holds the rights this person does have: stays in general and seeing them. REZEKLE and
  // REZDUZENLE are left out, which are the two the test is about.
  Personel(7, QStringLiteral("ahmet"), QStringLiteral("1234"),
           {QStringLiteral("REZERVASYON"), QStringLiteral("REZGORME")});
  ASSERT_TRUE(GirisYap(QStringLiteral("ahmet"), QStringLiteral("1234")));
  // No new stay without REZEKLE: not from a key, not from the guest search.
  TK_RezKF *F = KartAc(0);
  ASSERT_TRUE(F);
  EXPECT_EQ(F->Rez_Ds->State(), dsBrowse);
  // In browse and empty: the request for a new stay has neither begun one nor fallen back to
  // showing some other stay.
  EXPECT_TRUE(F->Rez_Ds->IsEmpty());
  // No change of a stored stay without REZDUZENLE, nor a guest added to it.
  F->RezAc(double(Rez));
  // The refusal leaves Edit as EAbort, so code behind a call of Edit is not reached when the right
  // is missing, and the set is still in browse.
  EXPECT_THROW(F->Rez_Ds->Edit(), EAbort);
  EXPECT_EQ(F->Rez_Ds->State(), dsBrowse);
  const qint64 Ece = Misafir(QStringLiteral("Ece"), QStringLiteral("Su"));
  // Adding a guest does not throw here, unlike Edit above. A caller cannot tell the refusal from
  // an exception, so it is read from the line count, the state and the stored lines.
  F->MusteriAktar(double(Ece), -1);
  EXPECT_EQ(F->RezMus_Ds->RecordCount(), 1);
  EXPECT_EQ(F->Rez_Ds->State(), dsBrowse);
  EXPECT_EQ(KayitliSatirlar(Rez), (QList<QPair<qint64, int>>{{Ali, 1}}));
  EXPECT_FALSE(Mesajlar.isEmpty());
}

// ---------------------------------------------------------------------------------------
// The guests of a stay

TEST_F(K_RezKartTesti, TheFirstGuestOwnsTheRoomAndAGuestAddedAgainKeepsItsOwnLine) {
  ASSERT_TRUE(GirisYap());
  const qint64 Oda1 = Oda(QStringLiteral("301"));
  const qint64 Oda2 = Oda(QStringLiteral("302"));
  const qint64 Ali = Misafir(QStringLiteral("Ali"), QStringLiteral("Veli"));
  const qint64 Ece = Misafir(QStringLiteral("Ece"), QStringLiteral("Su"));
  TK_RezKF *F = YeniKartAc();
  ASSERT_TRUE(F);
  const qint64 Rez = R("BLRZKODU")->AsLargeInt();
  // The owner mark goes to the first guest added, 1 for Ali and 0 for Ece. The lines carry the
  // stay's key at once, although the stay itself is not saved yet.
  F->MusteriAktar(double(Ali), double(Oda1));
  F->MusteriAktar(double(Ece), -1);
  EXPECT_EQ(Satirlar("BLMUSTERIKODU"), (QList<QVariant>{Ali, Ece}));
  EXPECT_EQ(Satirlar("ODASAHIBI"), (QList<QVariant>{1, 0}));
  EXPECT_EQ(Satirlar("BLREZERVASYONKODU"), (QList<QVariant>{Rez, Rez}));
  // Ece was added with -1, and her room column stays null. It is not 0, so code reading the line
  // has to expect an empty value.
  EXPECT_EQ(Satirlar("BLODAKODU"), (QList<QVariant>{Oda1, QVariant()}));
  // Ali again, with a pending room and bed: his line takes them, no third line.
  SecilenOdaKodu = Oda2;
  SecilenYatakNo = 2;
  // Two rooms compete here: the argument says room 301, the pending choice room 302. The pending
  // one wins, and its bed 2 comes with it.
  F->MusteriAktar(double(Ali), double(Oda1));
  EXPECT_EQ(Satirlar("BLMUSTERIKODU"), (QList<QVariant>{Ali, Ece}));
  EXPECT_EQ(Satirlar("BLODAKODU"), (QList<QVariant>{Oda2, QVariant()}));
  EXPECT_EQ(Satirlar("YATAKTIP"), (QList<QVariant>{2, QVariant()}));
  EXPECT_EQ(Satirlar("ODASAHIBI"), (QList<QVariant>{1, 0}));
  // The pending room and bed are globals and good for one guest. If they stayed, the next guest
  // added would land in Ali's bed.
  EXPECT_EQ(SecilenOdaKodu, 0);
  EXPECT_EQ(SecilenYatakNo, 0);
  // The lines have their keys, the header the last room and guest posted.
  for (const QVariant &K : Satirlar("BLKODU"))
    EXPECT_GT(K.toLongLong(), 0);
  // Ali's line was posted last this time, so the header moves back from Ece to him and takes his
  // new room. What counts is the order of posting, not the position in the list.
  EXPECT_EQ(R("ODAKODU")->AsLargeInt(), Oda2);
  EXPECT_EQ(R("MUSTERIKODU")->AsLargeInt(), Ali);
}

TEST_F(K_RezKartTesti, FindingAGuestOnAnEmptyCardStartsAStayWithThatGuest) {
  ASSERT_TRUE(GirisYap());
  const qint64 Ece = Misafir(QStringLiteral("Ece"), QStringLiteral("Su"), QStringLiteral("33333333330"));
  Genel::FormAc(K_RezKF);
  Testing::Settle();
  TK_RezKF *F = K_RezKF;
  ASSERT_TRUE(F);
  ASSERT_EQ(F->Rez_Ds->State(), dsBrowse);
  // The search closed without a choice: a new stay, but no guest line.
  {
    // KisiBulExecute does not return while the search window is open, so the driver has to exist
    // before the call. It answers false until the window is the search and its query is open, and
    // is asked again; the block ends its life before the next driver is made.
    Testing::TModalDriver Vazgec([](QWidget *W) {
      auto *A = dynamic_cast<TA_MusteriAraF *>(W);
      if (!A || !A->Arama_Q->Active())
        return false;
      A->Vazgec();
      return true;
    });
    F->KisiBulExecute();
  }
  EXPECT_EQ(F->Rez_Ds->State(), dsInsert);
  // The stay is begun before the search is answered, and giving up the search does not take it
  // back. The user is left on a new stay without guests.
  EXPECT_EQ(F->RezMus_Ds->RecordCount(), 0);
  EXPECT_EQ(SecilenBlKodu, 0);
  // The guest chosen: the stay's first line, its room owner.
  {
    // The row is located before it is taken, since SatiriAl takes the row the query stands on.
    // While the guest is not found the driver answers false and the window stays open.
    Testing::TModalDriver Sec([Ece](QWidget *W) {
      auto *A = dynamic_cast<TA_MusteriAraF *>(W);
      if (!A || !A->Arama_Q->Active() || !A->Arama_Q->Locate(QStringLiteral("BLKODU"), Variant(qlonglong(Ece))))
        return false;
      A->SatiriAl();
      return true;
    });
    F->KisiBulExecute();
  }
  EXPECT_EQ(Satirlar("BLMUSTERIKODU"), (QList<QVariant>{Ece}));
  EXPECT_EQ(Satirlar("ODASAHIBI"), (QList<QVariant>{1}));
  // The second search runs on the stay begun by the first. It adds its guest there and leaves the
  // state at insert.
  EXPECT_EQ(F->Rez_Ds->State(), dsInsert);
  EXPECT_EQ(SecilenBlKodu, 0);
}

TEST_F(K_RezKartTesti, ANewGuestCardWritesItsGuestIntoTheStayAndTheGuestsCardOpensOnHim) {
  ASSERT_TRUE(GirisYap());
  // The save rules (a room charge, a room for a check-in) have tests of their own.
  AyarYaz(QStringLiteral("UCRETKONTROL=1, REZ_DURUMU=2"));
  const qint64 Oda1 = Oda(QStringLiteral("401"));
  // No guest column is mandatory here.
  Calistir(QStringLiteral("UPDATE AYAR SET MISAFIR_ZORUNLUALAN='' WHERE BLKODU=1"));
  // The mandatory columns were emptied with plain SQL. The settings have to be reopened first and
  // the list of mandatory columns rebuilt from them after that; in the other order it would be
  // built from the old row.
  D_Genel->Ayar_Ds->Close();
  D_Genel->Ayar_Ds->Open();
  D_Genel->ZorunluAlanAyarla();
  Genel::FormAc(K_RezKF);
  Testing::Settle();
  TK_RezKF *F = K_RezKF;
  ASSERT_TRUE(F);
  // "Yeni Kart Aç" on an empty card: a new stay, and the guest saved on the card is its
  // first line and room owner, with the pending room.
  SecilenOdaKodu = Oda1;
  // The flag that the guest card was opened from a stay holds just while the card is up, so the
  // driver copies it from inside. After the command it has to be off again.
  bool RezdenAcik = false;
  QString Hata;
  Testing::TModalDriver Surucu([&RezdenAcik, &Hata](QWidget *W) {
    auto *M = dynamic_cast<TK_MusteriF *>(W);
    if (!M)
      return false;
    RezdenAcik = MisafirKartiRezden;
    // An exception must not travel through the event loop that runs the driver. Its text is kept
    // in Hata instead, and the test reports it once the command has returned.
    try {
      M->Musteri_Ds->Insert();
      M->Musteri_Ds->FieldByName(QStringLiteral("ADI"))->SetAsString(QStringLiteral("Deniz"));
      M->Musteri_Ds->FieldByName(QStringLiteral("SOYADI"))->SetAsString(QStringLiteral("Ak"));
      M->Musteri_Ds->FieldByName(QStringLiteral("UYRUGU"))->SetAsString(QStringLiteral("TC"));
      M->Musteri_Ds->Post();
    } catch (const Exception &E) {
      Hata = QString::fromUtf8(typeid(E).name()) + QLatin1Char(' ') + E.Message;
    } catch (const std::exception &E) {
      Hata = QString::fromUtf8(E.what());
    } catch (...) {
      Hata = QStringLiteral("?");
    }
    // Reached after a failure as well: without the close the card would stay open, and
    // YeniKartAcExecute would not return.
    M->Close();
    return true;
  });
  F->YeniKartAcExecute();
  EXPECT_TRUE(Hata.isEmpty()) << Hata.toStdString() << Mesajlar.join('|').toStdString();
  EXPECT_TRUE(RezdenAcik);
  EXPECT_FALSE(MisafirKartiRezden);
  EXPECT_EQ(SecilenOdaKodu, 0);
  // The guest has a row of its own as soon as the guest card posts it. The stay that refers to it
  // is still being inserted at this point.
  const qint64 Deniz = Oku(QStringLiteral("SELECT BLKODU FROM MUSTERI WHERE ADI='Deniz'")).toLongLong();
  ASSERT_GT(Deniz, 0);
  EXPECT_EQ(F->Rez_Ds->State(), dsInsert);
  EXPECT_EQ(Satirlar("BLMUSTERIKODU"), (QList<QVariant>{Deniz}));
  EXPECT_EQ(Satirlar("ODASAHIBI"), (QList<QVariant>{1}));
  EXPECT_EQ(Satirlar("BLODAKODU"), (QList<QVariant>{Oda1}));
  EXPECT_EQ(Satirlar("BLREZERVASYONKODU"), (QList<QVariant>{R("BLRZKODU")->AsLargeInt()}));
  // Saved, the guest's own card opens on him from the grid.
  ASSERT_TRUE(Kaydet());
  // The column name chooses what a click in the grid does: the name column opens the guest's card,
  // while the owner and block columns switch a flag. The card opened this way is not modal, so it
  // is found through its global after the events have settled.
  F->MisafirGridIslem(QStringLiteral("ADI_SOYADI"));
  Testing::Settle();
  ASSERT_TRUE(K_MusteriF);
  EXPECT_EQ(K_MusteriF->Musteri_Ds->FieldByName(QStringLiteral("BLKODU"))->AsLargeInt(), Deniz);
  EXPECT_FALSE(MisafirKartiRezden);
}

TEST_F(K_RezKartTesti, AGuestCheckedInElsewhereUnderTheSameIdentityNumberIsAskedAbout) {
  ASSERT_TRUE(GirisYap());
  const qint64 Oda102 = Oda(QStringLiteral("102"));
  const qint64 Oda105 = Oda(QStringLiteral("105"));
  const QDate Bugun = QDate::currentDate();
  // The check looks back to 1 December of the previous year. For a day in 2026 that is 1 December
  // 2025: an arrival at 0:00 of that day still counts, one at noon on 30 November does not. The
  // two rows of the table sit on either side of this limit.
  const QDate SinirOncesi = QDate(Bugun.year() - 1, 11, 30);
  // The first row is the case that asks. The others change the state or the arrival, one of them
  // at a time, so a wrong answer points to the condition that failed.
  const struct {
    int Rezerve;
    QDateTime Gelis;
    bool Sorar;
    const char *Neden;
  } Durumlar[] = {
      {0, Simdi().addSecs(-3600), true, "checked in, arrived an hour ago"},
      {0, QDateTime(QDate(Bugun.year() - 1, 12, 1), QTime(0, 0)), true, "checked in since 1 December last year"},
      {1, Simdi().addSecs(-3600), false, "checked out"},
      {2, Simdi().addSecs(-3600), false, "reserved"},
      {3, Simdi().addSecs(-3600), false, "cancelled"},
      {0, Simdi().addSecs(3 * 3600), false, "checked in, arriving later"},
      {0, QDateTime(SinirOncesi, QTime(12, 0)), false, "checked in before 1 December last year"},
  };
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Neden);
    // The stays of the row before are removed, lines first. A checked-in stay left over from it
    // would raise the question in rows that expect none.
    Calistir(QStringLiteral("DELETE FROM REZERVASYON_MUSTERI"));
    Calistir(QStringLiteral("DELETE FROM REZERVASYON"));
    // The same person has two guest records with one identity number. The first is in the hotel
    // and the second is added to the new stay, so a comparison of guest keys would find nothing;
    // the number has to match.
    const qint64 Ayse1 = Misafir(QStringLiteral("Ayşe"), QStringLiteral("Demir"), QStringLiteral("12345678950"));
    const qint64 Ayse2 = Misafir(QStringLiteral("Ayşe"), QStringLiteral("Demir"), QStringLiteral("12345678950"));
    const qint64 Baska = Misafir(QStringLiteral("Can"), QStringLiteral("Er"), QStringLiteral("99999999990"));
    // Can Er shares the stay in room 105, which is why the question names both rooms though Ayşe
    // sleeps in 102. The departure is five days after the arrival: for the stay of 1 December it
    // is long past, and the question still comes, because the state decides and not the departure.
    Konaklama(D.Rezerve, D.Gelis, D.Gelis.date().addDays(5), {{Ayse1, Oda102, 1}, {Baska, Oda105, 0}});
    // 7 is the answer "No" and 6 is "Yes". Each gets a new card, so the line count starts from
    // zero both times.
    for (const int Cevabi : {7, 6}) {
      Sorular.clear();
      Cevap = Cevabi;
      TK_RezKF *F = YeniKartAc();
      ASSERT_TRUE(F);
      F->MusteriAktar(double(Ayse2), -1);
      if (D.Sorar) {
        ASSERT_EQ(Sorular.size(), 1);
        EXPECT_EQ(Sorular.first(), QStringLiteral("Giriş yapmak İstediğiniz Müşteri Ayşe Demir Otelimizde 102, 105 "
                                                  "Numaralı Oda da Konaklamaktadır\r\nDevam Etmek İstiyormusunuz ?"));
        // "No" writes nothing, "Yes" the line.
        EXPECT_EQ(F->RezMus_Ds->RecordCount(), Cevabi == 6 ? 1 : 0);
      } else {
        EXPECT_TRUE(Sorular.isEmpty());
        EXPECT_EQ(F->RezMus_Ds->RecordCount(), 1);
      }
      F->Rez_Ds->Cancel();
      delete K_RezKF;
    }
  }
  // A guest without an identity number is not taken for another one without it.
  Calistir(QStringLiteral("DELETE FROM REZERVASYON_MUSTERI"));
  const qint64 Yabanci1 = Misafir(QStringLiteral("John"), QStringLiteral("Smith"), QStringLiteral(""));
  const qint64 Yabanci2 = Misafir(QStringLiteral("Anna"), QStringLiteral("Berg"), QStringLiteral(""));
  // Apart from the identity number this stay has what the first row of the table has: checked in,
  // and arrived an hour ago.
  Konaklama(0, Simdi().addSecs(-3600), Bugun.addDays(2), {{Yabanci1, Oda102, 1}});
  Sorular.clear();
  TK_RezKF *F = YeniKartAc();
  F->MusteriAktar(double(Yabanci2), -1);
  EXPECT_TRUE(Sorular.isEmpty());
  EXPECT_EQ(F->RezMus_Ds->RecordCount(), 1);
}

TEST_F(K_RezKartTesti, MarkingAnotherGuestAsRoomOwnerUnmarksTheFirst) {
  ASSERT_TRUE(GirisYap());
  const qint64 Ali = Misafir(QStringLiteral("Ali"), QStringLiteral("Veli"));
  const qint64 Ece = Misafir(QStringLiteral("Ece"), QStringLiteral("Su"));
  const qint64 Can = Misafir(QStringLiteral("Can"), QStringLiteral("Er"));
  TK_RezKF *F = YeniKartAc();
  ASSERT_TRUE(F);
  F->MusteriAktar(double(Ali), -1);
  F->MusteriAktar(double(Ece), -1);
  F->MusteriAktar(double(Can), -1);
  EXPECT_EQ(Satirlar("ODASAHIBI"), (QList<QVariant>{1, 0, 0}));
  // Ece marked on the grid's owner column: only she owns the room, her line stays current.
  ASSERT_TRUE(F->RezMus_Ds->Locate(QStringLiteral("BLMUSTERIKODU"), Variant(qlonglong(Ece))));
  F->MisafirGridIslem(QStringLiteral("ODASAHIBI_STR"));
  EXPECT_EQ(Satirlar("ODASAHIBI"), (QList<QVariant>{0, 1, 0}));
  // Giving the mark to Ece also changes Ali's line. The set has to be brought back to hers
  // afterwards, since the next click works on the line it stands on.
  EXPECT_EQ(M("BLMUSTERIKODU")->AsLargeInt(), Ece);
  // Unmarked again: nobody owns it until the stay is saved.
  F->MisafirGridIslem(QStringLiteral("ODASAHIBI_STR"));
  EXPECT_EQ(Satirlar("ODASAHIBI"), (QList<QVariant>{0, 0, 0}));
  // The block column toggles the block flag of the current line only.
  F->MisafirGridIslem(QStringLiteral("BLOKE_STR"));
  // The click before this one left Ece's line current, so the flag appears in the middle. The
  // lines of Ali and Can keep their 0.
  EXPECT_EQ(Satirlar("BLOKE"), (QList<QVariant>{0, 1, 0}));
  EXPECT_EQ(M("BLOKE_STR")->DisplayText(), QStringLiteral("Bloke"));
  F->MisafirGridIslem(QStringLiteral("BLOKE_STR"));
  EXPECT_EQ(Satirlar("BLOKE"), (QList<QVariant>{0, 0, 0}));
}

TEST_F(K_RezKartTesti, TheGuestCommandsTellWhatIsMissingFirst) {
  ASSERT_TRUE(GirisYap());
  const qint64 Ali = Misafir(QStringLiteral("Ali"), QStringLiteral("Veli"));
  const qint64 Bos = Konaklama(2, QDateTime(QDate(2026, 3, 10), QTime(14, 0)), QDate(2026, 3, 13), {});
  const qint64 Dolu = Konaklama(2, QDateTime(QDate(2026, 3, 10), QTime(14, 0)), QDate(2026, 3, 13), {{Ali, 0, 1}});
  TK_RezKF *F = KartAc(Bos);
  ASSERT_TRUE(F);
  // The commands hold the pointer to the card. This works because the loop changes stays with
  // RezAc on the same card and does not open a new one.
  const struct {
    const char *Komut;
    std::function<void()> Calistir;
    bool DuzenlemedeUyarir; // refused while the stay is being edited
  } Komutlar[] = {{"Kişi Kartını Aç", [F] { F->KisiKartiAcExecute(); }, true},
                  {"Bloke Et", [F] { F->BlokeEtExecute(); }, true},
                  {"Kişi Sil", [F] { F->KisiSilExecute(); }, false}};
  for (const auto &K : Komutlar) {
    SCOPED_TRACE(K.Komut);
    // A stay without guests.
    F->RezAc(double(Bos));
    BalonTemizle();
    K.Calistir();
    EXPECT_EQ(Mesajlar, QStringList{CKisiEkle});
    // A stay being edited.
    F->RezAc(double(Dolu));
    F->Rez_Ds->Edit();
    BalonTemizle();
    Sorular.clear();
    // "Kişi Sil" is not refused during an edit, it asks. The answer "No" keeps the guest, so the
    // line count of 1 holds for all three commands.
    Cevap = 7;
    K.Calistir();
    if (K.DuzenlemedeUyarir)
      EXPECT_EQ(Mesajlar, QStringList{CKaydiTamamla});
    else
      EXPECT_TRUE(Mesajlar.isEmpty());
    EXPECT_EQ(F->RezMus_Ds->RecordCount(), 1);
    F->Rez_Ds->Cancel();
  }
  // On a saved stay "Bloke Et" toggles the line's block flag.
  F->RezAc(double(Dolu));
  BalonTemizle();
  F->BlokeEtExecute();
  EXPECT_TRUE(Mesajlar.isEmpty());
  EXPECT_EQ(M("BLOKE")->AsInteger(), 1);
  // "Kişi Sil" asks first; "Yes" removes the line.
  F->Rez_Ds->Cancel();
  Sorular.clear();
  Cevap = 6;
  F->KisiSilExecute();
  EXPECT_EQ(Sorular.size(), 1);
  EXPECT_EQ(F->RezMus_Ds->RecordCount(), 0);
  // Removing a guest puts the saved stay into edit. The line is gone from the card, but the change
  // still waits for the stay to be saved or cancelled.
  EXPECT_EQ(F->Rez_Ds->State(), dsEdit);
}

// ---------------------------------------------------------------------------------------
// The guest and room lists of a stay in the hotel database

TEST_F(K_RezKartTesti, TheGuestAndRoomListsOfAStayJoinTheirNames) {
  ASSERT_TRUE(GirisYap());
  // The first guest gets the higher room number. ODALIST must then give "108, 110", sorted by room
  // and not in the order of the lines.
  const qint64 Oda1 = Oda(QStringLiteral("110"));
  const qint64 Oda2 = Oda(QStringLiteral("108"));
  const qint64 Ali = Misafir(QStringLiteral("Ali"), QStringLiteral("Veli"), QStringLiteral("11111111110"));
  const qint64 Ece = Misafir(QStringLiteral("Ece"), QStringLiteral("Su"), QStringLiteral("22222222220"));
  const qint64 Rez =
      Konaklama(0, Simdi(), QDate::currentDate().addDays(1), {{Ali, Oda1, 1}, {Ece, Oda2, 0}});
  const qint64 Bos = Konaklama(0, Simdi(), QDate::currentDate().addDays(1), {});
  // A connection of its own to the same database file. It is declared before the query because
  // locals are destroyed in reverse order, and the query must go before the connection it uses.
  auto C = Testing::OpenConnection(Yol);
  TADQuery Q;
  Q.SetConnection(C.get());
  // MISAFIRLIST gives a row for each guest: his own identity number, and next to it the names of
  // the whole stay, which are the same in both rows. ODALIST below gives the stay a single row.
  // The in-house question reads its identity numbers and rooms from these two.
  Q.SQL()->SetText(QStringLiteral("SELECT TCKIMLIK, SONUC FROM MISAFIRLIST(%1)").arg(Rez));
  Q.Open();
  QStringList Kimlikler;
  for (; !Q.Eof(); Q.Next()) {
    Kimlikler << Q.Fields()[0]->AsString();
    EXPECT_EQ(Q.Fields()[1]->AsString(), QStringLiteral("Ali Veli, Ece Su"));
  }
  Q.Close();
  EXPECT_EQ(Kimlikler, (QStringList{QStringLiteral("11111111110"), QStringLiteral("22222222220")}));
  Q.SQL()->SetText(QStringLiteral("SELECT SONUC FROM ODALIST(%1)").arg(Rez));
  Q.Open();
  ASSERT_EQ(Q.RecordCount(), 1);
  EXPECT_EQ(Q.Fields()[0]->AsString(), QStringLiteral("108, 110"));
  Q.Close();
  Q.SQL()->SetText(QStringLiteral("SELECT COUNT(*) FROM MISAFIRLIST(%1)").arg(Bos));
  Q.Open();
  // A stay without guests gives no row at all, not one row with an empty text. A search for an
  // identity number therefore has nothing in it to match.
  EXPECT_EQ(Q.Fields()[0]->AsInteger(), 0);
}

// ---------------------------------------------------------------------------------------
// The menu item and the pages

TEST_F(K_RezKartTesti, TheMenuItemOpensANewStayForTheAdministrator) {
  ASSERT_TRUE(GirisYap());
  ASSERT_TRUE(AnaF->YRezervasyonKayit1);
  EXPECT_EQ(AnaF->YRezervasyonKayit1->Caption(), QStringLiteral("Yeni Rezervasyon Kaydı"));
  EXPECT_TRUE(AnaF->YRezervasyonKayit1->Visible());
  AnaF->YRezervasyonKayit1->Click();
  Testing::Settle();
  ASSERT_TRUE(K_RezKF);
  EXPECT_EQ(K_RezKF->Rez_Ds->State(), dsInsert);
  EXPECT_EQ(AcilacakRezKodu, 0);
  // Opened again, the card is only brought forward: the new stay stays as it is.
  const qint64 Kod = R("BLRZKODU")->AsLargeInt();
  TK_RezKF *Ilk = K_RezKF;
  AnaF->YRezervasyonKayit1->Click();
  Testing::Settle();
  // The form must be the same object and the key the same number. A second stay begun on the same
  // form would keep the pointer but take another key.
  EXPECT_EQ(K_RezKF, Ilk);
  EXPECT_EQ(R("BLRZKODU")->AsLargeInt(), Kod);
}

TEST_F(K_RezKartTesti, TheMenuItemIsHiddenWithoutTheRightToSeeStays) {
  // Compared with the person who may look at stays, REZGORME is missing here. The general right to
  // the reservation part is not enough to show the item.
  Personel(8, QStringLiteral("mehmet"), QStringLiteral("1234"), {QStringLiteral("REZERVASYON")});
  ASSERT_TRUE(GirisYap(QStringLiteral("mehmet"), QStringLiteral("1234")));
  EXPECT_FALSE(AnaF->YRezervasyonKayit1->Visible());
}

TEST_F(K_RezKartTesti, ThePagesOfTheCard) {
  ASSERT_TRUE(GirisYap());
  const qint64 Oda1 = Oda(QStringLiteral("101"));
  const qint64 Ali = Misafir(QStringLiteral("Ali"), QStringLiteral("Veli"), QStringLiteral("11111111110"),
                             {{QStringLiteral("HITAP"), QStringLiteral("Bay")}});
  const qint64 Ece = Misafir(QStringLiteral("Ece"), QStringLiteral("Su"));
  const qint64 Rez = Konaklama(2, QDateTime(QDate(2026, 3, 10), QTime(14, 0)), QDate(2026, 3, 13),
                               {{Ali, Oda1, 1}, {Ece, Oda1, 0}});
  // The folio and invoice rows are filled further than the checks need, with document number,
  // item, quantity and totals, so that the pictures of these pages show rows with content.
  Calistir(QStringLiteral("INSERT INTO CARIHR (BLKODU, BLRZNO, KAYIT_TARIHI, EVRAK_NO, OZEL_KODU, BORC, ALACAK) "
                          "VALUES (1, ?, ?, 'CH000001', 'Oda Ücreti', 300, 0)"),
           {Rez, QDate(2026, 3, 10)});
  Calistir(QStringLiteral("INSERT INTO RZFATURA (BLKODU, BLRZKODU, FATURANO, FATURA_KALEMI, MIKTAR, KDV_ORAN, "
                          "ARATOPLAM, KDV_TUTARI, TOPLAMTUTAR) VALUES (1, ?, 'F1', 'Konaklama', 3, 18, 100, 18, 118)"),
           {Rez});
  TK_RezKF *F = KartAc(Rez);
  ASSERT_TRUE(F);
  // The programmer's pages are never offered.
  EXPECT_FALSE(F->TabProgramci->TabVisible());
  EXPECT_FALSE(F->TabProgramci2->TabVisible());
  EXPECT_TRUE(F->TabFatura->TabVisible());
  EXPECT_EQ(F->Kontrol, 1);
  const struct {
    TTabSheet *Sayfa;
    const char *Dosya;
  } Sayfalar[] = {{F->TabKayit, "K_RezK_kayit.png"},
                  {F->TabOdeme, "K_RezK_odeme.png"},
                  {F->TabFatura, "K_RezK_fatura.png"}};
  for (const auto &S : Sayfalar) {
    // The page is made active and the events are run before the grab, so that the picture shows
    // this page. The check is on the path the helper returns, which is empty when no file was
    // written; the picture itself is not compared.
    F->PageControl1->SetActivePage(S.Sayfa);
    Testing::Settle();
    EXPECT_FALSE(Testing::SaveScreenshot(F->MDIWindow()->grab(), QString::fromLatin1(S.Dosya)).isEmpty());
  }
}

TEST_F(K_RezKartTesti, TheInvoicePageNeedsItsOwnRight) {
  // REZEKLE is granted here, so the card does open on a new stay and the payments page is there.
  // The invoice page alone is held back.
  Personel(9, QStringLiteral("ayse"), QStringLiteral("1234"),
           {QStringLiteral("REZERVASYON"), QStringLiteral("REZGORME"), QStringLiteral("REZEKLE")});
  ASSERT_TRUE(GirisYap(QStringLiteral("ayse"), QStringLiteral("1234")));
  TK_RezKF *F = YeniKartAc();
  ASSERT_TRUE(F);
  EXPECT_FALSE(F->TabFatura->TabVisible());
  EXPECT_TRUE(F->TabOdeme->TabVisible());
  EXPECT_EQ(F->Rez_Ds->State(), dsInsert);
}

// The in-house check's statement as each dialect runs it: the table and procedure names
// mapped to the aliases (the pairs kept in the alias list), then rewritten for the driver.
// No SQL Server exists here, so its form is checked as text.
TEST(K_RezKSorguMetni, TheInHouseCheckNamesItsProceduresThroughTheirAliasesOnBothDialects) {
  // A plain TEST without the fixture: the query has no owner and no connection, because its
  // statement is built and compared but not run. KonaklayanSorgusu is static, so no card is needed
  // either.
  TDkAdQuery Q(nullptr);
  TK_RezKF::KonaklayanSorgusu(&Q);
  EXPECT_EQ(Q.AliasList->ToStringList(),
            (QStringList{QStringLiteral("REZERVASYON=R"), QStringLiteral("ODALIST=O"), QStringLiteral("MISAFIRLIST=M")}));
  const QString Metin = Q.SQL()->ToStringList().join(QLatin1Char('\n'));
  // The names are searched with the dot behind them. ODALIST and MISAFIRLIST may still stand in
  // the text as calls, with a bracket, but no column may be qualified by the full name once an
  // alias has taken its place.
  for (const char *Ad : {"REZERVASYON.", "ODALIST.", "MISAFIRLIST."})
    EXPECT_FALSE(Metin.contains(QString::fromLatin1(Ad))) << Ad;
  // The two forms differ in one place, FIRST 1 against TOP 1. Date and time of arrival are added
  // up before the comparison with the present, which leaves out a guest due three hours from now,
  // and :TARIH carries the lower limit of the arrival.
  const struct {
    const char *Surucu, *Beklenen;
  } Durumlar[] = {
      {"IB", "SELECT R.BLRZKODU, (SELECT FIRST 1 O.SONUC FROM ODALIST(R.BLRZKODU) O) AS ODALAR\n"
             "FROM REZERVASYON R\n"
             "WHERE R.REZERVE=0 AND (R.GELIS_TARIHI + R.GELIS_SAAT) <= CURRENT_TIMESTAMP\n"
             "AND R.GELIS_TARIHI >= :TARIH\n"
             "AND EXISTS (SELECT 1 FROM MISAFIRLIST(R.BLRZKODU) M WHERE M.TCKIMLIK=:TCKIMLIK)\n"
             "ORDER BY R.BLRZKODU"},
      {"MSSQL", "SELECT R.BLRZKODU, (SELECT TOP 1 O.SONUC FROM ODALIST(R.BLRZKODU) O) AS ODALAR\n"
                "FROM REZERVASYON R\n"
                "WHERE R.REZERVE=0 AND (R.GELIS_TARIHI + R.GELIS_SAAT) <= CURRENT_TIMESTAMP\n"
                "AND R.GELIS_TARIHI >= :TARIH\n"
                "AND EXISTS (SELECT 1 FROM MISAFIRLIST(R.BLRZKODU) M WHERE M.TCKIMLIK=:TCKIMLIK)\n"
                "ORDER BY R.BLRZKODU"},
  };
  for (const auto &D : Durumlar)
    EXPECT_EQ(TranslateSQL(QString::fromLatin1(D.Surucu), Metin), QString::fromLatin1(D.Beklenen)) << D.Surucu;
}

} // namespace
