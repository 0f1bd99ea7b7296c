// The stay card's save: the rules checked before a stay is written (each with its message
// and control), the overlap check of every save of a reserved or checked-in stay, the
// check-out balance of the room owner's account, the dirty-room question, the guest lines'
// state after a save, the room-charge and invoice offers; deleting a stay; the quick and
// the split check-out; two workstations saving into the same bed at the same moment.
#include "misafira/frontoffice/F_RezCakismaListesiU.h"
#include "misafira/frontoffice/tests/K_RezKFixture.h"

#include "dklib/controls/DkDBEditU.h"
#include "dklib/controls/DkDBNavigatorU.h"
#include "misafira/shell/D_GenelU.h"
#include "platform/db/ADQuery.h"
#include "platform/db/drivers/DbDriver.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"
#include "testing/ModalWindow.h"
#include "testing/Screenshot.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QTest>

#include <atomic>
#include <memory>
#include <thread>

namespace {

using namespace K_RezKFixture;

const QDateTime CGelis = QDateTime(QDate(2026, 3, 10), QTime(14, 0));
const QDateTime CGidis = QDateTime(QDate(2026, 3, 13), QTime(12, 0));

class K_RezKKayitTesti : public K_RezKartTesti {
protected:
  void SetUp() override {
    K_RezKartTesti::SetUp();
    Oda101 = Oda(QStringLiteral("101"), {{QStringLiteral("YCESIT1"), 0}, {QStringLiteral("YCESIT2"), 1}});
    Oda102 = Oda(QStringLiteral("102"));
    Ali = Misafir(QStringLiteral("Ali"), QStringLiteral("Veli"));
    Ece = Misafir(QStringLiteral("Ece"), QStringLiteral("Su"));
  }
  bool Giris() {
    if (!GirisYap())
      return false;
    AyarYaz(QStringLiteral("UCRETKONTROL=1, BAKIYEKONTROL=1, FATURAKONTROL=0, REZUCHESAPLA=0"));
    return true;
  }
  // The card on a stored stay, in edit.
  TK_RezKF *Duzenle(qint64 ARez) {
    TK_RezKF *F = KartAc(ARez);
    if (F) {
      F->Rez_Ds->Edit();
      BalonTemizle();
      Sorular.clear();
    }
    return F;
  }
  // A new reservation from 10 to 13 March on the card with these guests (guest, room and
  // bed of each line), in edit.
  TK_RezKF *YeniRezervasyon(const QList<TYatakSatiri> &ASatirlar) {
    TK_RezKF *F = YeniKartAc();
    if (!F)
      return nullptr;
    R("GELIS_TARIHI")->SetAsVariant(CGelis.date());
    R("GELIS_SAAT")->SetAsVariant(CGelis.time());
    R("GIDIS_TARIHI")->SetAsVariant(CGidis.date());
    R("GIDIS_SAAT")->SetAsVariant(CGidis.time());
    R("REZERVE")->SetAsInteger(2);
    for (const TYatakSatiri &S : ASatirlar) {
      F->MusteriAktar(double(S.Musteri), double(S.Oda));
      F->RezMus_Ds->Edit();
      M("BLODAKODU")->SetAsLargeInt(S.Oda);
      M("YATAKTIP")->SetAsInteger(S.Yatak);
      F->RezMus_Ds->Post();
    }
    BalonTemizle();
    Sorular.clear();
    return F;
  }
  // No stay left from a case before (the next would overlap it).
  void Temizle() {
    Calistir(QStringLiteral("DELETE FROM CARIHR"));
    Calistir(QStringLiteral("DELETE FROM RZFATURA"));
    Calistir(QStringLiteral("DELETE FROM REZERVASYON_MUSTERI"));
    Calistir(QStringLiteral("DELETE FROM REZERVASYON"));
  }
  qint64 Oda101 = 0, Oda102 = 0, Ali = 0, Ece = 0;
};


// ---------------------------------------------------------------------------------------
// The rules before the stay is written

TEST_F(K_RezKKayitTesti, EachRuleRefusesWithItsMessageOnItsControlAndKeepsTheStayInEdit) {
  ASSERT_TRUE(Giris());
  struct TDurum {
    const char *Ad;
    std::function<void(TK_RezKF *)> Degistir;
    int UcretKontrol;
    const char *Mesaj; // empty: saved
    std::function<QWidget *(TK_RezKF *)> Kontrol;
  };
  auto Alan = [](const char *A) { return R(A); };
  const TDurum Durumlar[] = {
      {"leaves 10 March 12:00, before the arrival at 14:00",
       [&](TK_RezKF *) {
         Alan("GIDIS_TARIHI")->SetAsVariant(QDate(2026, 3, 10));
         Alan("GIDIS_SAAT")->SetAsVariant(QTime(12, 0));
       },
       1, "Geliş tarihi Gidiş tarihinden büyük olmalıdır!", [](TK_RezKF *F) { return F->DBDateGIDIS_TARIHI; }},
      {"leaves 10 March 16:00, the same day later",
       [&](TK_RezKF *) {
         Alan("GIDIS_TARIHI")->SetAsVariant(QDate(2026, 3, 10));
         Alan("GIDIS_SAAT")->SetAsVariant(QTime(16, 0));
       },
       1, "", nullptr},
      {"no arrival date", [&](TK_RezKF *) { Alan("GELIS_TARIHI")->Clear(); }, 1,
       "Lütfen Geliş Tarihini ve saatini giriniz!", [](TK_RezKF *F) { return F->DBDateGELIS_TARIHI; }},
      {"no departure time", [&](TK_RezKF *) { Alan("GIDIS_SAAT")->Clear(); }, 1,
       "Lütfen Gidiş Tarihini ve saatini giriniz!", [](TK_RezKF *F) { return F->DBDateGIDIS_TARIHI; }},
      {"no state", [&](TK_RezKF *) { Alan("REZERVE")->Clear(); }, 1, "Rezervasyon Durumunu Seçiniz!",
       [](TK_RezKF *F) { return F->DBComboREZERVE; }},
      {"check-in while the current guest has no room (the header has one)",
       [&](TK_RezKF *F) {
         Alan("REZERVE")->SetAsInteger(0);
         ASSERT_TRUE(F->RezMus_Ds->Locate(QStringLiteral("BLMUSTERIKODU"), Variant(qlonglong(Ece))));
       },
       1, "Giriş yapabilmek için oda seçimi yapmalısınız!", [](TK_RezKF *F) { return F->btnOdaVer; }},
      {"no room charge while one is required", [&](TK_RezKF *) { Alan("UCRET")->SetAsFloat(0); }, 0,
       "0 tutarlı rezervasyon kaydı yapılamaz!!!", [](TK_RezKF *F) { return F->DBCalcGUNLUKUCRET; }},
      {"no room charge while none is required", [&](TK_RezKF *) { Alan("UCRET")->SetAsFloat(0); }, 1, "",
       nullptr},
  };
  for (const TDurum &D : Durumlar) {
    SCOPED_TRACE(D.Ad);
    AyarYaz(QStringLiteral("UCRETKONTROL=%1").arg(D.UcretKontrol));
    // Ali in room 101 (owner), Ece without a room yet.
    const qint64 Rez = Kayit(2, CGelis, CGidis, {{Ali, Oda101, 1, 1}, {Ece, 0, 1, 0}}, 900);
    TK_RezKF *F = Duzenle(Rez);
    ASSERT_TRUE(F);
    D.Degistir(F);
    const bool Kaydedildi = Kaydet();
    const QString Mesaj = QString::fromUtf8(D.Mesaj);
    if (Mesaj.isEmpty()) {
      EXPECT_TRUE(Kaydedildi) << Mesajlar.join('|').toStdString();
      EXPECT_EQ(F->Rez_Ds->State(), dsBrowse);
      EXPECT_TRUE(Sorular.isEmpty()) << Sorular.join('|').toStdString();
      EXPECT_EQ(Oku(QStringLiteral("SELECT GIDIS_SAAT FROM REZERVASYON WHERE BLRZKODU=?"), {Rez}).toTime(),
                R("GIDIS_SAAT")->AsVariant().toTime());
    } else {
      EXPECT_FALSE(Kaydedildi);
      EXPECT_EQ(Mesajlar, QStringList{Mesaj});
      EXPECT_EQ(BalonKontrol(), D.Kontrol(F));
      EXPECT_EQ(F->Rez_Ds->State(), dsEdit);
      // Nothing reached the database.
      EXPECT_EQ(Oku(QStringLiteral("SELECT GIDIS_SAAT FROM REZERVASYON WHERE BLRZKODU=?"), {Rez}).toTime(),
                QTime(12, 0));
    }
    F->Rez_Ds->Cancel();
    delete K_RezKF;
    Temizle();
  }
}

TEST_F(K_RezKKayitTesti, AChangeOfThePerPersonPricingWarnsAboutTheFolioAndSaves) {
  ASSERT_TRUE(Giris());
  const QString Uyari = QStringLiteral("\"Rezervasyon ücretini kişi başına hesapla\" bölümünde değişiklik yapıldığı "
                                       "için önceden oluşturulan \"Ödeme Bilgilerinde\" problemler meydana "
                                       "gelebilir.\r\nLütfen kontrol ediniz.");
  for (const int Yeni : {1, 0}) {
    SCOPED_TRACE(Yeni);
    const qint64 Rez = Kayit(2, CGelis, CGidis, {{Ali, Oda101, 1, 1}}, 900);
    TK_RezKF *F = Duzenle(Rez);
    ASSERT_TRUE(F);
    R("UCRET_TUR")->SetAsInteger(Yeni);
    ASSERT_TRUE(Kaydet()) << Mesajlar.join('|').toStdString();
    // Stored 0: a change to 1 is told of, none when it stays 0.
    EXPECT_EQ(Mesajlar, Yeni == 1 ? QStringList{Uyari} : QStringList());
    EXPECT_EQ(F->PageControl1->ActivePage(), Yeni == 1 ? F->TabOdeme : F->TabKayit);
    EXPECT_EQ(Oku(QStringLiteral("SELECT UCRET_TUR FROM REZERVASYON WHERE BLRZKODU=?"), {Rez}).toInt(), Yeni);
    delete K_RezKF;
    Temizle();
  }
}

TEST_F(K_RezKKayitTesti, AStayWithoutGuestsNeedsTheBookersName) {
  ASSERT_TRUE(Giris());
  for (const char *Yaptiran : {"  ", "Ayşe Kaya"}) {
    SCOPED_TRACE(Yaptiran);
    TK_RezKF *F = YeniKartAc();
    ASSERT_TRUE(F);
    BalonTemizle();
    R("REZERVE")->SetAsInteger(2);
    R("REZERVASYONYAPTIRAN")->SetAsString(QString::fromUtf8(Yaptiran));
    const qint64 Rez = R("BLRZKODU")->AsLargeInt();
    const bool Adli = QString::fromUtf8(Yaptiran).trimmed().size() > 0;
    EXPECT_EQ(Kaydet(), Adli);
    EXPECT_EQ(Mesajlar, Adli ? QStringList() : QStringList{QStringLiteral("Rezervasyon Yaptıranın Adını Soyadını Giriniz!")});
    if (!Adli) {
      EXPECT_EQ(BalonKontrol(), F->DBEditREZERVASYONYAPTIRAN);
    }
    EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM REZERVASYON WHERE BLRZKODU=?"), {Rez}).toInt(), Adli ? 1 : 0);
    if (F->Rez_Ds->State() != dsBrowse)
      F->Rez_Ds->Cancel();
    delete K_RezKF;
  }
}

TEST_F(K_RezKKayitTesti, AnotherReservationOfTheGuestInOtherRoomsIsAskedAbout) {
  ASSERT_TRUE(Giris());
  // Ali has a reservation in room 102 that arrives within this stay's dates.
  const qint64 Diger = Kayit(2, An(2026, 3, 11, 14), An(2026, 3, 15), {{Ali, Oda102, 1, 1}});
  // One that ends before and one that is checked in are no matter.
  Kayit(2, An(2026, 3, 1, 14), An(2026, 3, 5), {{Ali, Oda102, 1, 1}});
  Kayit(0, An(2026, 3, 11, 14), An(2026, 3, 12), {{Ali, Oda102, 2, 1}});
  for (const int Yanit : {7, 6}) {
    SCOPED_TRACE(Yanit);
    const qint64 Rez = Kayit(2, CGelis, CGidis, {{Ali, Oda101, 1, 1}}, 900);
    TK_RezKF *F = Duzenle(Rez);
    ASSERT_TRUE(F);
    R("NOT1")->SetAsString(QStringLiteral("değişti"));
    Cevap = Yanit;
    EXPECT_EQ(Kaydet(), Yanit == 6);
    EXPECT_EQ(Sorular, QStringList{QString::number(Ali) +
                                   QStringLiteral(" kodlu müşterinin bu tarihler arası Rezervasyonu mevcut! "
                                                  "Devam edilsin mi?")});
    EXPECT_EQ(Oku(QStringLiteral("SELECT NOT1 FROM REZERVASYON WHERE BLRZKODU=?"), {Rez}).toString(),
              Yanit == 6 ? QStringLiteral("değişti") : QString());
    if (F->Rez_Ds->State() != dsBrowse)
      F->Rez_Ds->Cancel();
    delete K_RezKF;
    Calistir(QStringLiteral("DELETE FROM REZERVASYON_MUSTERI WHERE BLREZERVASYONKODU=?"), {Rez});
    Calistir(QStringLiteral("DELETE FROM REZERVASYON WHERE BLRZKODU=?"), {Rez});
  }
  EXPECT_GT(Diger, 0);
}

TEST_F(K_RezKKayitTesti, AfterEverySaveTheGuestLinesTakeTheStaysStateAndAnOwnerIsMarked) {
  ASSERT_TRUE(Giris());
  // Lines whose state and owner went astray (written by hand).
  const qint64 Rez = Kayit(2, CGelis, CGidis, {{Ali, Oda101, 1, 0}, {Ece, Oda101, 2, 0}}, 900);
  Calistir(QStringLiteral("UPDATE REZERVASYON_MUSTERI SET DURUM=3 WHERE BLREZERVASYONKODU=?"), {Rez});
  TK_RezKF *F = KartAc(Rez);
  ASSERT_TRUE(F);
  Cevap = 7; // rooms stay clean at the check-out
  for (const int Durum : {0, 1, 3, 2}) {
    SCOPED_TRACE(Durum);
    F->Rez_Ds->Edit();
    R("REZERVE")->SetAsInteger(Durum);
    ASSERT_TRUE(Kaydet()) << Mesajlar.join('|').toStdString();
    EXPECT_EQ(SatirDurumlari(Rez), (QList<int>{Durum, Durum}));
    // One owner: the current line when none was marked.
    EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM REZERVASYON_MUSTERI WHERE BLREZERVASYONKODU=? AND ODASAHIBI=1"),
                  {Rez})
                  .toInt(),
              1);
  }
}

// ---------------------------------------------------------------------------------------
// Overlaps: every save of a reserved or checked-in stay

TEST_F(K_RezKKayitTesti, ASaveIntoATakenBedShowsTheOverlapListAndStopsWhenItIsNotIgnored) {
  ASSERT_TRUE(Giris());
  // Room 101 bed 1 is Ali's from 10 to 13 March.
  Kayit(2, CGelis, CGidis, {{Ali, Oda101, 1, 1}}, 900);
  const struct {
    const char *Ad;
    int Rezerve;
    bool Yeni;            // a new stay, else only the room of a stored one changes
    bool Onemseme;        // the list's "Çakışmayı Önemseme"
    bool Liste, Kaydedilir;
  } Durumlar[] = {
      {"stored reservation moved into the bed", 2, false, false, true, false},
      {"the same, the overlap ignored", 2, false, true, true, true},
      {"new checked-in stay into the bed", 0, true, false, true, false},
      {"stored stay checked out into the bed", 1, false, false, false, true},
      {"cancelled", 3, false, false, false, true},
  };
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Ad);
    qint64 Rez = 0;
    TK_RezKF *F = nullptr;
    if (D.Yeni) {
      F = YeniKartAc();
      ASSERT_TRUE(F);
      Rez = R("BLRZKODU")->AsLargeInt();
      R("GELIS_TARIHI")->SetAsVariant(QDate(2026, 3, 11));
      R("GIDIS_TARIHI")->SetAsVariant(QDate(2026, 3, 12));
      F->MusteriAktar(double(Ece), double(Oda101));
      F->RezMus_Ds->Edit();
      M("YATAKTIP")->SetAsInteger(1);
      F->RezMus_Ds->Post();
    } else {
      // Ece in room 102 over the same days; only her room changes.
      Rez = Kayit(D.Rezerve, CGelis, CGidis, {{Ece, Oda102, 1, 1}}, 900);
      F = Duzenle(Rez);
      ASSERT_TRUE(F);
      F->RezMus_Ds->Edit();
      M("BLODAKODU")->SetAsLargeInt(Oda101);
      F->RezMus_Ds->Post();
    }
    R("REZERVE")->SetAsInteger(D.Rezerve);
    BalonTemizle();
    // Yes to the questions on the way (Ece's other reservations of the cases before, the
    // dirty rooms of a check-out).
    Cevap = 6;
    // The list is answered by a driver that lives for this case only (one left waiting
    // would act on a later case's list).
    bool Gosterildi = false;
    Testing::TModalDriver Liste([&Gosterildi, &D](QWidget *W) {
      auto *L = dynamic_cast<TF_RezCakismaListesiF *>(W);
      if (!L)
        return false;
      Gosterildi = true;
      // "Çakışmayı Önemseme" confirmed in its own box closes the list with OK.
      if (D.Onemseme)
        L->SetModalResult(mrOk);
      else
        L->BtnEngelleClick(L);
      return true;
    });
    const bool Kaydedildi = Kaydet();
    if (!D.Liste)
      Testing::Settle();
    EXPECT_EQ(Gosterildi, D.Liste);
    EXPECT_EQ(Kaydedildi, D.Kaydedilir);
    // Refused silently: the list was the message.
    EXPECT_TRUE(Mesajlar.isEmpty()) << Mesajlar.join('|').toStdString();
    EXPECT_EQ(F->Rez_Ds->State() == dsBrowse, D.Kaydedilir);
    EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM REZERVASYON_MUSTERI WHERE BLREZERVASYONKODU=? AND BLODAKODU=?"),
                  {Rez, Oda101})
                  .toInt(),
              D.Kaydedilir ? 1 : 0);
    if (F->Rez_Ds->State() != dsBrowse)
      F->Rez_Ds->Cancel();
    delete K_RezKF;
    // A list not shown must not hang about for the next case.
    Testing::WaitFor([] { return !QApplication::activeModalWidget(); }, 6000);
  }
}

// The holders of a bed over 10-13 March: checked-in and reserved lines of any stay.
int Tutanlar(const QString &AYol, qint64 AOda, int AYatak) {
  auto C = Testing::OpenConnection(AYol);
  return C->ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM REZERVASYON_MUSTERI RM JOIN REZERVASYON R ON "
                                         "R.BLRZKODU=RM.BLREZERVASYONKODU WHERE RM.BLODAKODU=? AND RM.YATAKTIP=? "
                                         "AND R.REZERVE IN (0,2)"),
                          {AOda, AYatak})
      .toInt();
}

// Whether another connection can lock a room's row at once (no wait).
bool OdaSerbest(const QString &AYol, qint64 AOda) {
  auto C = Testing::OpenConnection(AYol);
  C->Close();
  C->Params()->Add(QStringLiteral("LockTimeout=0"));
  C->Open();
  try {
    C->StartTransaction();
    C->ExecSQLScalar(QStringLiteral("SELECT ODABLKODU FROM ODA_KAYIT WHERE ODABLKODU=%1 WITH LOCK").arg(AOda));
    C->Rollback();
    return true;
  } catch (const std::exception &) {
    return false;
  }
}

TEST_F(K_RezKKayitTesti, TheSaveChecksTheBedOfEveryGuestLineAgainstOtherStays) {
  ASSERT_TRUE(Giris());
  const qint64 Can = Misafir(QStringLiteral("Can"), QStringLiteral("Er"));
  const qint64 Oya = Misafir(QStringLiteral("Oya"), QStringLiteral("Ak"));
  struct TYer {
    qint64 *Oda;
    int Yatak;
  };
  const struct {
    const char *Ad;
    QList<TYer> Baskasi;     // the other stay's lines (Can, Oya) over the same days
    bool BaskasiBloke;       // the other stay's lines are blocked
    QList<TYer> Bizimki;     // this stay's lines: Ali, then Ece (the first gives the header's room)
    int Guncel;              // the line current when saving (0 Ali, 1 Ece)
    bool Onemseme;           // the overlap list's "Çakışmayı Önemseme"
    bool Liste, Kaydedilir;
    TYer Sayilan;            // the bed whose holders are counted afterwards
    int Tutan;
  } Durumlar[] = {
      {"the line not current sits in a taken bed", {{&Oda101, 2}}, false, {{&Oda101, 2}, {&Oda101, 1}}, 1, false,
       true, false, {&Oda101, 2}, 1},
      {"the same, the overlap ignored", {{&Oda101, 2}}, false, {{&Oda101, 2}, {&Oda101, 1}}, 1, true, true, true,
       {&Oda101, 2}, 2},
      // (The header's room is 102, the last line's; the current line is Ali's in 101 bed 1.)
      {"two rooms: the other stay's bed of 102 is not ours", {{&Oda102, 1}}, false, {{&Oda101, 1}, {&Oda102, 2}}, 0,
       false, false, true, {&Oda102, 1}, 1},
      {"two rooms: our bed of 102 is taken", {{&Oda102, 2}}, false, {{&Oda102, 2}, {&Oda101, 1}}, 0, false, true,
       false, {&Oda102, 2}, 1},
      {"a blocked line of another stay in one of the rooms", {{&Oda102, 1}}, true, {{&Oda101, 2}, {&Oda102, 2}}, 0,
       false, true, false, {&Oda102, 2}, 0},
      {"no other stay in these beds", {{&Oda101, 1}}, false, {{&Oda101, 2}, {&Oda102, 1}}, 1, false, false, true,
       {&Oda101, 2}, 1},
  };
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Ad);
    Temizle();
    QList<TYatakSatiri> Baskasi;
    const qint64 Kisiler[] = {Can, Oya};
    for (int I = 0; I < D.Baskasi.size(); ++I)
      Baskasi << TYatakSatiri{Kisiler[I], *D.Baskasi[I].Oda, D.Baskasi[I].Yatak, I == 0};
    const qint64 Diger = Kayit(2, CGelis, CGidis, Baskasi, 900);
    if (D.BaskasiBloke)
      Calistir(QStringLiteral("UPDATE REZERVASYON_MUSTERI SET BLOKE=1 WHERE BLREZERVASYONKODU=?"), {Diger});
    const qint64 Bizimkiler[] = {Ali, Ece};
    TK_RezKF *F = YeniRezervasyon({{Ali, *D.Bizimki[0].Oda, D.Bizimki[0].Yatak},
                                   {Ece, *D.Bizimki[1].Oda, D.Bizimki[1].Yatak}});
    ASSERT_TRUE(F);
    ASSERT_TRUE(F->RezMus_Ds->Locate(QStringLiteral("BLMUSTERIKODU"), Bizimkiler[D.Guncel]));
    // The list is answered by a driver that lives for this case only; while it waits no
    // room is locked.
    bool Gosterildi = false, Serbest = false;
    Testing::TModalDriver Liste([&](QWidget *W) {
      auto *L = dynamic_cast<TF_RezCakismaListesiF *>(W);
      if (!L)
        return false;
      Gosterildi = true;
      Serbest = OdaSerbest(Yol, Oda101) && OdaSerbest(Yol, Oda102);
      if (D.Onemseme)
        L->SetModalResult(mrOk);
      else
        QTest::mouseClick(L->BtnEngelle, Qt::LeftButton);
      return true;
    });
    Cevap = 6;
    QTest::mouseClick(F->DBNavigator1->Buttons(nbPost), Qt::LeftButton);
    Testing::Settle();
    EXPECT_EQ(Gosterildi, D.Liste);
    if (D.Liste) {
      EXPECT_TRUE(Serbest);
    }
    EXPECT_EQ(F->Rez_Ds->State() == dsBrowse, D.Kaydedilir);
    EXPECT_TRUE(Mesajlar.isEmpty()) << Mesajlar.join('|').toStdString();
    EXPECT_EQ(Tutanlar(Yol, *D.Sayilan.Oda, D.Sayilan.Yatak), D.Tutan);
    // Refused or saved, no room stays locked.
    EXPECT_TRUE(OdaSerbest(Yol, Oda101) && OdaSerbest(Yol, Oda102));
    if (F->Rez_Ds->State() != dsBrowse)
      F->Rez_Ds->Cancel();
    delete K_RezKF;
    Testing::WaitFor([] { return !QApplication::activeModalWidget(); }, 6000);
  }
}

TEST_F(K_RezKKayitTesti, ASaveOverAChangeAnotherDeskMadeMeanwhileIsRefusedAndTheCardKeepsItsEdits) {
  ASSERT_TRUE(Giris());
  const qint64 Rez = Kayit(2, CGelis, CGidis, {{Ali, Oda101, 1, 1}}, 900);
  const struct {
    const char *Ad;
    const char *Diger;   // what the other desk saved after the card read the stay
    bool Reddedilir;
  } Durumlar[] = {{"the other desk changed the charge too", "UCRET=1200", true},
                  {"the other desk changed only the booker's name", "REZERVASYONYAPTIRAN='Deniz Tur'", false}};
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Ad);
    Calistir(QStringLiteral("UPDATE REZERVASYON SET UCRET=900, REZERVASYONYAPTIRAN=NULL WHERE BLRZKODU=?"), {Rez});
    TK_RezKF *F = Duzenle(Rez);
    ASSERT_TRUE(F);
    Calistir(QStringLiteral("UPDATE REZERVASYON SET %1 WHERE BLRZKODU=?").arg(QLatin1String(D.Diger)), {Rez});
    // The card's charge typed over.
    // The card in the active window, so that its edits can have the focus.
    F->window()->activateWindow();
    ASSERT_TRUE(Testing::WaitFor([F] { return QApplication::activeWindow() == F->window(); }));
    for (QWidget *W = F->DBCalcUCRET; W; W = W->parentWidget())
      if (auto *Sayfa = dynamic_cast<TTabSheet *>(W))
        F->PageControl1->SetActivePage(Sayfa);
    F->DBCalcUCRET->setFocus();
    ASSERT_TRUE(Testing::WaitFor([F] { return F->DBCalcUCRET->Focused(); }));
    QTest::keyClick(F->DBCalcUCRET, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(F->DBCalcUCRET, QStringLiteral("750"));
    // An error of the save comes in the program's message box: its text is read and the
    // box closed.
    QStringList Kutular;
    Testing::TModalDriver Kutu([&Kutular](QWidget *W) {
      if (dynamic_cast<TF_RezCakismaListesiF *>(W))
        return false;
      QStringList Yazilar;
      for (QLabel *L : W->findChildren<QLabel *>())
        if (!L->text().isEmpty())
          Yazilar << L->text();
      Kutular << Yazilar.join('|');
      Testing::CloseModalWindow(W);
      return true;
    });
    QTest::mouseClick(F->DBNavigator1->Buttons(nbPost), Qt::LeftButton);
    Testing::Settle();
    const double Ucret = Oku(QStringLiteral("SELECT UCRET FROM REZERVASYON WHERE BLRZKODU=?"), {Rez}).toDouble();
    if (D.Reddedilir) {
      EXPECT_EQ(Kutular, QStringList{QStringLiteral("REZERVASYON (BLRZKODU = %1) kaydı siz okuduktan sonra başka bir "
                                                    "kullanıcı tarafından değiştirildiği ya da silindiği için "
                                                    "değişiklikleriniz kaydedilmedi; kaydı kapatıp yeniden açınız "
                                                    "ve değişikliklerinizi yeniden yapınız.")
                                         .arg(Rez)});
      EXPECT_EQ(Ucret, 1200.0);
      EXPECT_EQ(F->Rez_Ds->State(), dsEdit);
      EXPECT_EQ(R("UCRET")->AsFloat(), 750.0);
      F->Rez_Ds->Cancel();
    } else {
      EXPECT_TRUE(Kutular.isEmpty()) << Kutular.join('|').toStdString();
      EXPECT_EQ(Ucret, 750.0);
      EXPECT_EQ(Oku(QStringLiteral("SELECT REZERVASYONYAPTIRAN FROM REZERVASYON WHERE BLRZKODU=?"), {Rez}).toString(),
                QStringLiteral("Deniz Tur"));
    }
    delete K_RezKF;
    Testing::Settle();
  }
}

// The overlap list as the card shows it, answered by the test: each showing calls Cevapla
// with the lines it holds.
class TCevaplananListe : public TRezCakismaListesi {
public:
  TCevaplananListe(TComponent *AOwner, std::function<int(const QList<qint64> &)> ACevapla)
      : FListe(RezCakismaListesiYap(AOwner)), FCevapla(std::move(ACevapla)) {}
  bool CakismaVarmi(qint64 R, double K, double B, qint64 O, int Y, const QString &L) override {
    return FListe->CakismaVarmi(R, K, B, O, Y, L);
  }
  bool CakismaVarmi(qint64 R, double K, double B, const QList<QPair<qint64, int>> &Y, const QString &L) override {
    return FListe->CakismaVarmi(R, K, B, Y, L);
  }
  QList<qint64> Satirlar() const override { return FListe->Satirlar(); }
  int ShowModal() override { return FCevapla(FListe->Satirlar()); }

private:
  std::unique_ptr<TRezCakismaListesi> FListe;
  std::function<int(const QList<qint64> &)> FCevapla;
};

TEST_F(K_RezKKayitTesti, AnOverlapIgnoredIsLookedAtAgainWithTheLockAndANewOneShowsTheListAgain) {
  ASSERT_TRUE(Giris());
  const qint64 Can = Misafir(QStringLiteral("Can"), QStringLiteral("Er"));
  const qint64 Oya = Misafir(QStringLiteral("Oya"), QStringLiteral("Ak"));
  // Can holds 101 bed 2; this stay puts Ali there and Ece into bed 1.
  Kayit(2, CGelis, CGidis, {{Can, Oda101, 2, 1}}, 900);
  TK_RezKF *F = YeniRezervasyon({{Ali, Oda101, 2}, {Ece, Oda101, 1}});
  ASSERT_TRUE(F);
  QList<QList<qint64>> Gosterimler;
  RezCakismaListesiKaydet([&](TComponent *AOwner) {
    return std::make_unique<TCevaplananListe>(AOwner, [&](const QList<qint64> &ASatirlar) {
      Gosterimler << ASatirlar;
      if (Gosterimler.size() > 1)
        return int(mrCancel);
      // While the user reads the list another desk puts Oya into bed 1 (it can: the room
      // is not locked) and commits; then the user lets the save go on.
      auto C = Testing::OpenConnection(Yol);
      const qint64 Kod = C->ExecSQLScalar(QStringLiteral("SELECT GEN_ID(REZERVASYON_GEN, 1) FROM RDB$DATABASE"))
                             .toLongLong();
      C->StartTransaction();
      C->ExecSQLScalar(QStringLiteral("SELECT ODABLKODU FROM ODA_KAYIT WHERE ODABLKODU=%1 WITH LOCK").arg(Oda101));
      C->ExecSQL(QStringLiteral("INSERT INTO REZERVASYON (BLRZKODU, GELIS_TARIHI, GELIS_SAAT, GIDIS_TARIHI, "
                                "GIDIS_SAAT, REZERVE, UCRET, ODAKODU) VALUES (?, ?, '14:00', ?, '12:00', 2, 900, ?)"),
                 {Kod, QDate(2026, 3, 10), QDate(2026, 3, 13), Oda101});
      C->ExecSQL(QStringLiteral("INSERT INTO REZERVASYON_MUSTERI (BLKODU, BLREZERVASYONKODU, BLMUSTERIKODU, BLODAKODU, "
                                "YATAKTIP, ODASAHIBI, BLOKE, DURUM) VALUES (GEN_ID(REZERVASYON_MUSTERI_GEN, 1), ?, ?, "
                                "?, 1, 1, 0, 2)"),
                 {Kod, Oya, Oda101});
      C->Commit();
      return int(mrOk);
    });
  });
  Cevap = 6;
  QTest::mouseClick(F->DBNavigator1->Buttons(nbPost), Qt::LeftButton);
  Testing::Settle();
  // The list came again with Oya's line, and its "Çakışmayı Engelle" stopped the save.
  ASSERT_EQ(Gosterimler.size(), 2);
  EXPECT_EQ(Gosterimler[0].size(), 1);
  EXPECT_EQ(Gosterimler[1].size(), 2);
  EXPECT_NE(F->Rez_Ds->State(), dsBrowse);
  EXPECT_EQ(Tutanlar(Yol, Oda101, 1), 1);
  EXPECT_EQ(Tutanlar(Yol, Oda101, 2), 1);
  EXPECT_TRUE(OdaSerbest(Yol, Oda101));
  F->Rez_Ds->Cancel();
}

// Another workstation's save, on a connection and a thread of its own, with the card's
// steps: lock the room's row and look for an overlap in the bed (the card's own routines),
// write the stay, commit.
class TDigerMasa {
public:
  TDigerMasa(const QString &AYol, qint64 AOda) : FYol(AYol), FOda(AOda) {}
  ~TDigerMasa() {
    if (FIs.joinable())
      FIs.join();
  }
  // Starts the save; ABekle: after writing, wait for Devam before committing.
  void Baslat(bool ABekle) {
    FIs = std::thread([this, ABekle] { Calis(ABekle); });
  }
  void Bitir() {
    if (FIs.joinable())
      FIs.join();
  }
  std::atomic<qint64> Baglanti{0}; // its attachment
  std::atomic<bool> Yazdi{false};  // locked, checked and written, not committed
  std::atomic<bool> Devam{false};
  std::atomic<bool> Bitti{false};
  std::atomic<qint64> Rez{0};      // the stay it committed (0: none)
  QString Sonuc;                   // "saved", "overlap" or the engine's refusal

private:
  void Calis(bool ABekle) {
    try {
      auto C = Testing::OpenConnection(FYol);
      Baglanti = C->ExecSQLScalar(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE")).toLongLong();
      C->StartTransaction();
      try {
        const QString Odalar = QStringLiteral("-1,%1").arg(FOda);
        RezOdalariKilitle(C.get(), nullptr, Odalar);
        TDkAdQuery Q(nullptr);
        Q.SetConnection(C.get());
        RezCakismaSorgusu(&Q, 0, EncodeDateTime(2026, 3, 10, 14, 0, 0, 0), EncodeDateTime(2026, 3, 13, 12, 0, 0, 0),
                          Odalar);
        const bool Cakisan = RezCakismaBul(&Q, {{FOda, 1}});
        Q.Close();
        if (Cakisan) {
          Sonuc = QStringLiteral("overlap");
          C->Rollback();
        } else {
          const qint64 Kod = C->ExecSQLScalar(QStringLiteral("SELECT GEN_ID(REZERVASYON_GEN, 1) FROM RDB$DATABASE"))
                                 .toLongLong();
          C->ExecSQL(QStringLiteral("INSERT INTO REZERVASYON (BLRZKODU, GELIS_TARIHI, GELIS_SAAT, GIDIS_TARIHI, "
                                    "GIDIS_SAAT, REZERVE, UCRET, ODAKODU) VALUES (?, ?, '14:00', ?, '12:00', 2, 900, ?)"),
                     {Kod, QDate(2026, 3, 10), QDate(2026, 3, 13), FOda});
          C->ExecSQL(QStringLiteral("INSERT INTO REZERVASYON_MUSTERI (BLKODU, BLREZERVASYONKODU, BLODAKODU, YATAKTIP, "
                                    "ODASAHIBI, BLOKE, DURUM) VALUES (GEN_ID(REZERVASYON_MUSTERI_GEN, 1), ?, ?, 1, 1, "
                                    "0, 2)"),
                     {Kod, FOda});
          Yazdi = true;
          while (ABekle && !Devam)
            std::this_thread::yield();
          C->Commit();
          Rez = Kod;
          Sonuc = QStringLiteral("saved");
        }
      } catch (const DbDriver::EDbEngineError &E) {
        Sonuc = QStringLiteral("engine %1").arg(E.ErrorCode);
        C->Rollback();
      }
    } catch (const std::exception &E) {
      Sonuc = QString::fromUtf8(E.what());
    }
    Bitti = true;
  }
  QString FYol;
  qint64 FOda;
  std::thread FIs;
};

// Whether an attachment is running a statement that locks rows (waiting for them).
bool KilitBekliyor(const QString &AYol, qint64 ABaglanti) {
  auto C = Testing::OpenConnection(AYol);
  return C->ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM MON$STATEMENTS WHERE MON$ATTACHMENT_ID=? AND "
                                         "MON$STATE=1 AND MON$SQL_TEXT CONTAINING 'WITH LOCK'"),
                          {ABaglanti})
             .toInt() > 0;
}

TEST_F(K_RezKKayitTesti, TwoWorkstationsSavingIntoTheSameBedAtOnceSaveOnlyOneStay) {
  ASSERT_TRUE(Giris());
  auto Sayi = [this] {
    return Oku(QStringLiteral("SELECT COUNT(*) FROM REZERVASYON_MUSTERI RM JOIN REZERVASYON R ON "
                              "R.BLRZKODU=RM.BLREZERVASYONKODU WHERE RM.BLODAKODU=? AND RM.YATAKTIP=1 AND "
                              "R.REZERVE IN (0,2)"),
               {Oda101})
        .toInt();
  };
  const qint64 Kart = D_Genel->Ana_DB->ExecSQLScalar(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"))
                          .toLongLong();
  // The card: a new reservation of room 101 bed 1 from 10 to 13 March.
  auto KartHazirla = [this]() -> TK_RezKF * {
    TK_RezKF *F = YeniKartAc();
    if (!F)
      return nullptr;
    R("GELIS_TARIHI")->SetAsVariant(QDate(2026, 3, 10));
    R("GIDIS_TARIHI")->SetAsVariant(QDate(2026, 3, 13));
    R("REZERVE")->SetAsInteger(2);
    F->MusteriAktar(double(Ali), double(Oda101));
    F->RezMus_Ds->Edit();
    M("YATAKTIP")->SetAsInteger(1);
    F->RezMus_Ds->Post();
    BalonTemizle();
    return F;
  };
  {
    SCOPED_TRACE("the card locks first; the other desk waits on the lock until the card has committed");
    TK_RezKF *F = KartHazirla();
    ASSERT_TRUE(F);
    TDigerMasa Diger(Yol, Oda101);
    bool Bekledi = false;
    F->KayitKontrolSonrasi = [&] {
      // Checked and locked: the other desk starts its save now and comes to wait.
      Diger.Baslat(false);
      Bekledi = Testing::WaitFor([&] { return Diger.Baglanti > 0 && KilitBekliyor(Yol, Diger.Baglanti); }, 20000);
      EXPECT_FALSE(Diger.Bitti);
    };
    EXPECT_TRUE(Kaydet()) << Mesajlar.join('|').toStdString();
    F->KayitKontrolSonrasi = nullptr;
    EXPECT_TRUE(Bekledi);
    ASSERT_TRUE(Testing::WaitFor([&] { return bool(Diger.Bitti); }, 20000));
    Diger.Bitir();
    // The other desk was refused by the engine or found the card's stay.
    EXPECT_EQ(Diger.Rez, 0) << Diger.Sonuc.toStdString();
    EXPECT_NE(Diger.Sonuc, QStringLiteral("saved"));
    EXPECT_EQ(Sayi(), 1);
    delete K_RezKF;
  }
  Calistir(QStringLiteral("DELETE FROM REZERVASYON_MUSTERI"));
  Calistir(QStringLiteral("DELETE FROM REZERVASYON"));
  {
    SCOPED_TRACE("the other desk locks first and commits while the card waits on the lock");
    TK_RezKF *F = KartHazirla();
    ASSERT_TRUE(F);
    TDigerMasa Diger(Yol, Oda101);
    Diger.Baslat(true);
    ASSERT_TRUE(Testing::WaitFor([&] { return bool(Diger.Yazdi); }, 20000)) << Diger.Sonuc.toStdString();
    // A watcher lets the other desk commit once the card waits on the lock.
    std::atomic<bool> Gordu{false};
    std::thread Gozcu([&] {
      // (A card that never waits must not hang the test: after half a minute it goes on.)
      QElapsedTimer Sure;
      Sure.start();
      while (!Gordu && Sure.elapsed() < 30000)
        Gordu = KilitBekliyor(Yol, Kart);
      Diger.Devam = true;
    });
    // The list's driver lives for this case only: the engine may refuse the lock instead.
    bool Gosterildi = false;
    Testing::TModalDriver Liste([&Gosterildi](QWidget *W) {
      auto *L = dynamic_cast<TF_RezCakismaListesiF *>(W);
      if (!L)
        return false;
      Gosterildi = true;
      L->BtnEngelleClick(L);
      return true;
    });
    const bool Kaydedildi = Kaydet();
    Gozcu.join();
    Diger.Bitir();
    EXPECT_TRUE(Gordu);
    EXPECT_FALSE(Kaydedildi);
    EXPECT_EQ(Diger.Sonuc, QStringLiteral("saved"));
    // Firebird refuses the lock of a row changed meanwhile: the card says so; had it got
    // the lock, the overlap list would have stopped it.
    if (!Gosterildi) {
      EXPECT_EQ(Mesajlar, QStringList{QStringLiteral("Oda kaydı başka bir kullanıcı tarafından değiştiriliyor. "
                                                     "Lütfen tekrar deneyiniz.")});
      EXPECT_EQ(BalonKontrol(), F->DBNavigator1);
    }
    // The card's stay stays in edit with its values.
    EXPECT_EQ(F->Rez_Ds->State(), dsInsert);
    EXPECT_EQ(M("BLODAKODU")->AsLargeInt(), Oda101);
    EXPECT_EQ(R("GELIS_TARIHI")->AsVariant().toDate(), QDate(2026, 3, 10));
    EXPECT_EQ(Sayi(), 1);
    // The lock went with the refusal: the other stay's room can be locked again at once.
    auto C = Testing::OpenConnection(Yol);
    C->Close();
    C->Params()->Add(QStringLiteral("LockTimeout=0")); // no wait: a held lock is an error at once
    C->Open();
    EXPECT_NO_THROW(
        C->ExecSQLScalar(QStringLiteral("SELECT ODABLKODU FROM ODA_KAYIT WHERE ODABLKODU=%1 WITH LOCK").arg(Oda101)));
    F->Rez_Ds->Cancel();
    Testing::Settle();
  }
}

// ---------------------------------------------------------------------------------------
// Check-out

TEST_F(K_RezKKayitTesti, ACheckOutIsRefusedWhileTheRoomOwnersAccountHasABalanceOnTheStay) {
  ASSERT_TRUE(Giris());
  AyarYaz(QStringLiteral("BAKIYEKONTROL=0"));
  const struct {
    double Borc, Alacak;
    bool SahibinHesabi; // the movements are on the owner's account, else on the other guest's
    bool Kaydedilir;
  } Haller[] = {{0, 0, true, true}, {100, 100, true, true}, {100, 0, true, false}, {0, 50, true, false},
                {100, 0, false, true}};
  for (const auto &D : Haller) {
    SCOPED_TRACE(QStringLiteral("%1/%2 %3").arg(D.Borc).arg(D.Alacak).arg(D.SahibinHesabi).toStdString());
    Temizle();
    // Sahip owns the room on the second line; Konuk, on the first, is the stay's guest
    // (MUSTERIKODU): neither the first line nor the stay's guest is the owner.
    const qint64 Sahip = Misafir(QStringLiteral("Sahip"), QStringLiteral("Bir"));
    const qint64 Konuk = Misafir(QStringLiteral("Konuk"), QStringLiteral("İki"));
    const qint64 SahipCari = CariHesap(Sahip);
    const qint64 KonukCari = CariHesap(Konuk);
    const qint64 Rez = Kayit(0, CGelis, CGidis, {{Konuk, Oda101, 2, 0}, {Sahip, Oda101, 1, 1}}, 900);
    Calistir(QStringLiteral("UPDATE REZERVASYON SET MUSTERIKODU=? WHERE BLRZKODU=?"), {Konuk, Rez});
    ASSERT_EQ(Oku(QStringLiteral("SELECT MUSTERIKODU FROM REZERVASYON WHERE BLRZKODU=?"), {Rez}).toLongLong(), Konuk);
    if (D.Borc > 0 || D.Alacak > 0)
      Hareket(Rez, D.SahibinHesabi ? SahipCari : KonukCari, D.Borc, D.Alacak, QStringLiteral("Bar"));
    TK_RezKF *F = Duzenle(Rez);
    ASSERT_TRUE(F);
    R("REZERVE")->SetAsInteger(1);
    Cevap = 7;
    EXPECT_EQ(Kaydet(), D.Kaydedilir) << Mesajlar.join('|').toStdString();
    if (D.Kaydedilir) {
      EXPECT_TRUE(Mesajlar.isEmpty()) << Mesajlar.join('|').toStdString();
      EXPECT_EQ(SatirDurumlari(Rez), (QList<int>{1, 1}));
    } else {
      EXPECT_EQ(Mesajlar, QStringList{QStringLiteral("Çıkış yapmak istediğiniz müşterinin bakiyesi mevcuttur!")});
      EXPECT_EQ(F->PageControl1->ActivePage(), F->TabOdeme);
      EXPECT_EQ(F->Rez_Ds->State(), dsEdit);
      EXPECT_EQ(Oku(QStringLiteral("SELECT REZERVE FROM REZERVASYON WHERE BLRZKODU=?"), {Rez}).toInt(), 0);
    }
    if (F->Rez_Ds->State() != dsBrowse)
      F->Rez_Ds->Cancel();
    delete K_RezKF;
  }
}

TEST_F(K_RezKKayitTesti, TheDirtyRoomQuestionOfACheckOutMarksTheRoomsOnYes) {
  ASSERT_TRUE(Giris());
  const QString Soru = QStringLiteral("Oda Temizlik Durumları \"Kirli\" olarak değiştirilsinmi ?");
  const struct {
    int Once, Sonra, Yanit;
    bool Sorulur;
    int TDurum;
  } Durumlar[] = {{0, 1, 6, true, 1}, {0, 1, 7, true, 0}, {1, 1, 6, false, 0}, {0, 3, 6, false, 0}};
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(QStringLiteral("%1->%2 %3").arg(D.Once).arg(D.Sonra).arg(D.Yanit).toStdString());
    Temizle();
    Calistir(QStringLiteral("UPDATE ODA_KAYIT SET TDURUM=0"));
    const qint64 Rez = Kayit(D.Once, CGelis, CGidis, {{Ali, Oda101, 1, 1}, {Ece, Oda102, 1, 0}}, 900);
    TK_RezKF *F = Duzenle(Rez);
    ASSERT_TRUE(F);
    R("REZERVE")->SetAsInteger(D.Sonra);
    R("NOT1")->SetAsString(QStringLiteral("x"));
    Cevap = D.Yanit;
    ASSERT_TRUE(Kaydet()) << Mesajlar.join('|').toStdString();
    EXPECT_EQ(Sorular, D.Sorulur ? QStringList{Soru} : QStringList());
    for (const qint64 O : {Oda101, Oda102})
      EXPECT_EQ(OdaSatiri(O).value(QStringLiteral("TDURUM")).toInt(), D.TDurum);
    delete K_RezKF;
  }
}

TEST_F(K_RezKKayitTesti, QuickCheckOutThroughTheStateListLeavesNowByTheServersClock) {
  ASSERT_TRUE(Giris());
  const QDate Bugun = QDate::currentDate();
  const qint64 Rez = Kayit(0, QDateTime(Bugun.addDays(-2), QTime(14, 0)), QDateTime(Bugun.addDays(5), QTime(12, 0)),
                           {{Ali, Oda101, 1, 1}}, 700);
  TK_RezKF *F = KartAc(Rez);
  ASSERT_TRUE(F);
  F->Rez_Ds->Edit();
  R("GUNLUKUCRET")->SetAsFloat(100);
  F->Rez_Ds->Post();
  F->DBComboREZERVE->setCurrentIndex(1);
  emit F->DBComboREZERVE->activated(1);
  Testing::Settle();
  EXPECT_TRUE(F->RezDuzenleniyor());
  EXPECT_EQ(R("GIDIS_TARIHI")->AsVariant().toDate(), Bugun);
  EXPECT_LE(std::abs(R("GIDIS_SAAT")->AsVariant().toTime().secsTo(QTime::currentTime())), 120);
  EXPECT_EQ(R("REZERVE")->AsInteger(), 1);
  EXPECT_EQ(F->DBComboREZERVE->Text(), QStringLiteral("Çıkış Yaptı"));
  // Two nights now, at the night price.
  EXPECT_EQ(R("TOPLAM_SURE")->AsString(), QStringLiteral("2 Gün"));
  EXPECT_EQ(F->DBTextTOPLAM_SURE->Caption(), QStringLiteral("2 Gün"));
  EXPECT_DOUBLE_EQ(R("UCRET")->AsFloat(), 200);
  // Nothing is saved yet.
  EXPECT_EQ(Oku(QStringLiteral("SELECT REZERVE FROM REZERVASYON WHERE BLRZKODU=?"), {Rez}).toInt(), 0);
  F->Rez_Ds->Cancel();
}

// ---------------------------------------------------------------------------------------
// After the save: the offers

// The accounting rules as far as the folio's quick entry needs them here: the guests'
// accounts are stored by the test.
struct TCariKartlariHazir : TMuhasebeKurallari {
  void BankaHrEkle(TD_Genel &, bool, TDataSet *) override {}
  void KasaHareketEkle(TD_Genel &, TDataSet *, qint64, const QStringList &, const QStringList &) override {}
  void CariHrEnt_DsBeforePost(TD_Genel &, TDataSet *) override {}
  void CariHrEnt_DsBeforeDelete(TD_Genel &, TDataSet *) override {}
  bool EntegrasyonAyarla(TD_Genel &, TDataSet *, TDataSet *) override { return true; }
  void CariKartiOlustur(TD_Genel &, qint64) override {}
};

TEST_F(K_RezKKayitTesti, TheRoomChargeOfferAsksForWhatIsNotPostedYet) {
  ASSERT_TRUE(Giris());
  AyarYaz(QStringLiteral("UCRETKONTROL=0"));
  MuhasebeKurallariKaydet(std::make_shared<TCariKartlariHazir>());
  struct TKurallarGider {
    ~TKurallarGider() { MuhasebeKurallariKaydet(nullptr); }
  } KurallarGider;
  const struct {
    double Islenen; // posted as "Oda Ücreti"
    const char *Soru;
    double Fark;
  } Durumlar[] = {
      {0, "Oda ücretini harekete işlemek istiyor musunuz?", 900},
      {600, "Oda ücreti ile ödeme ücreti arasında fark bulunmaktadır.\r\nKalan farkı harekete işlemek istiyor musunuz?",
       300},
      {900, "", 0},
      {1000, "", 0},
  };
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Islenen);
    Temizle();
    const qint64 Rez = Kayit(0, CGelis, CGidis, {{Ali, Oda101, 1, 1}}, 900);
    if (D.Islenen > 0)
      Hareket(Rez, CariHesap(Ali), D.Islenen, 0, QStringLiteral("Oda Ücreti"));
    // Something else, posted as another charge, is not the room's.
    Hareket(Rez, CariHesap(Ece), 50, 0, QStringLiteral("Bar"));
    TK_RezKF *F = Duzenle(Rez);
    ASSERT_TRUE(F);
    R("NOT1")->SetAsString(QStringLiteral("x"));
    Cevap = 6;
    F->FOnerilenOdaUcreti = 0;
    // The Yes opens the folio's quick entry of the room charge with the difference.
    double Hizli = 0;
    auto Surucu = std::make_unique<Testing::TModalDriver>([&](QWidget *W) {
      if (!W->isAncestorOf(F->PanelHizliOdeme))
        return false;
      Hizli = F->CalcHarcama->Value();
      QTest::mouseClick(F->DkWinButton16, Qt::LeftButton);
      return true;
    });
    ASSERT_TRUE(Kaydet()) << Mesajlar.join('|').toStdString();
    Testing::Settle();
    const QString Soru = QString::fromUtf8(D.Soru);
    EXPECT_EQ(Sorular, Soru.isEmpty() ? QStringList() : QStringList{Soru});
    EXPECT_DOUBLE_EQ(F->FOnerilenOdaUcreti, D.Fark);
    EXPECT_DOUBLE_EQ(Hizli, D.Fark);
    EXPECT_EQ(Surucu->Acted, D.Fark > 0);
    EXPECT_FALSE(F->Odeme_Ds->UpdatesPending());
    EXPECT_EQ(F->PageControl1->ActivePage(), Soru.isEmpty() ? F->TabKayit : F->TabOdeme);
    delete K_RezKF;
  }
}

TEST_F(K_RezKKayitTesti, TheInvoiceOfferFollowsACheckOutWithoutInvoiceAndTheFolioJoinsTheInvoice) {
  ASSERT_TRUE(Giris());
  AyarYaz(QStringLiteral("FATURAKONTROL=1"));
  const QString Soru = QStringLiteral("Fatura kaydını oluşturmak istiyor musunuz?");
  const struct {
    int Rezerve;
    bool Faturali;
    bool Sorulur;
  } Durumlar[] = {{1, false, true}, {1, true, false}, {0, false, false}};
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(QStringLiteral("%1 %2").arg(D.Rezerve).arg(D.Faturali).toStdString());
    Temizle();
    const qint64 Rez = Kayit(0, CGelis, CGidis, {{Ali, Oda101, 1, 1}}, 900);
    Hareket(Rez, CariHesap(Ali), 0, 0, QStringLiteral("Bar"));
    qint64 Fatura = 0;
    if (D.Faturali) {
      Fatura = Oku(QStringLiteral("SELECT GEN_ID(RZFATURA_GEN, 1) FROM RDB$DATABASE")).toLongLong();
      Calistir(QStringLiteral("INSERT INTO RZFATURA (BLKODU, BLRZKODU, FATURANO) VALUES (?, ?, 'F1')"), {Fatura, Rez});
    }
    TK_RezKF *F = Duzenle(Rez);
    ASSERT_TRUE(F);
    R("REZERVE")->SetAsInteger(D.Rezerve);
    Cevap = 6;
    // The Yes opens a new invoice row of the stay's charge in "Fatura Bilgileri".
    double Fiyat = -1;
    auto Surucu = std::make_unique<Testing::TModalDriver>([&](QWidget *W) {
      if (!W->isAncestorOf(F->PanelFaturaBilgi))
        return false;
      Fiyat = F->RzFatura_Ds->State() == dsInsert ? F->RzFatura_Ds->FieldByName(QStringLiteral("FIYAT"))->AsFloat() : -2;
      Testing::CloseModalWindow(W);
      return true;
    });
    ASSERT_TRUE(Kaydet()) << Mesajlar.join('|').toStdString();
    Sorular.removeAll(QStringLiteral("Oda Temizlik Durumları \"Kirli\" olarak değiştirilsinmi ?"));
    EXPECT_EQ(Sorular, D.Sorulur ? QStringList{Soru} : QStringList());
    EXPECT_EQ(Surucu->Acted, D.Sorulur);
    if (D.Sorulur) {
      EXPECT_EQ(F->PageControl1->ActivePage(), F->TabFatura);
      EXPECT_DOUBLE_EQ(Fiyat, 900);
      F->RzFatura_Ds->Cancel();
    }
    EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM CARIHR WHERE BLRZNO=? AND BLFTKODU=?"), {Rez, Fatura}).toInt(),
              D.Faturali ? 1 : 0);
    delete K_RezKF;
  }
}

// ---------------------------------------------------------------------------------------
// Delete and the split check-out

TEST_F(K_RezKKayitTesti, ADeletedStayTakesItsGuestLinesAndLeavesADeleteLogRow) {
  ASSERT_TRUE(Giris());
  const qint64 Rez = Kayit(2, CGelis, CGidis, {{Ali, Oda101, 1, 1}, {Ece, Oda101, 2, 0}}, 900);
  Hareket(Rez, CariHesap(Ali), 100, 0, QStringLiteral("Bar"));
  TK_RezKF *F = KartAc(Rez);
  ASSERT_TRUE(F);
  BalonTemizle();
  Cevap = 6;
  EXPECT_THROW(F->Rez_Ds->Delete(), EAbort);
  EXPECT_EQ(Mesajlar, QStringList{QStringLiteral("Silinmek istenen rezervasyona bağlı hareketler mevcut !\r\n"
                                                 "Öncelikle bağlantılı hareketleri siliniz...")});
  EXPECT_EQ(KayitliSatirlar(Rez).size(), 2);
  // The movement gone, the stay goes with its lines.
  Calistir(QStringLiteral("DELETE FROM CARIHR WHERE BLRZNO=?"), {Rez});
  BalonTemizle();
  F->Rez_Ds->Delete();
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM REZERVASYON WHERE BLRZKODU=?"), {Rez}).toInt(), 0);
  EXPECT_TRUE(KayitliSatirlar(Rez).isEmpty());
  EXPECT_TRUE(F->RezMus_Ds->IsEmpty());
  auto C = Testing::OpenConnection(Yol);
  TADQuery Q;
  Q.SetConnection(C.get());
  Q.SQL()->SetText(QStringLiteral("SELECT TABLO, ISLEM, KODU, ACIKLAMA, USERNAME FROM DELETE_LOG"));
  Q.Open();
  ASSERT_FALSE(Q.IsEmpty());
  EXPECT_EQ(Q.FieldByName(QStringLiteral("TABLO"))->AsString(), QStringLiteral("REZERVASYON"));
  EXPECT_EQ(Q.FieldByName(QStringLiteral("ISLEM"))->AsString(), QStringLiteral("REZERVASYON"));
  EXPECT_EQ(Q.FieldByName(QStringLiteral("KODU"))->AsString(), QString::number(Rez));
  EXPECT_EQ(Q.FieldByName(QStringLiteral("ACIKLAMA"))->AsString(), QStringLiteral("Rezervasyon Silindi"));
  Q.Next();
  EXPECT_TRUE(Q.Eof());
}

TEST_F(K_RezKKayitTesti, TheSplitCheckOutMovesOneGuestIntoACheckedOutStayOfHisOwn) {
  ASSERT_TRUE(Giris());
  const qint64 Can = Misafir(QStringLiteral("Can"), QStringLiteral("Er"));
  const qint64 Tek = Kayit(0, CGelis, CGidis, {{Ali, Oda101, 1, 1}}, 900);
  const qint64 Rez = Kayit(0, CGelis, CGidis, {{Ali, Oda101, 1, 1}, {Ece, Oda101, 2, 0}, {Can, Oda102, 1, 0}}, 900);
  const qint64 Bos = Kayit(0, CGelis, CGidis, {}, 900);
  const struct {
    qint64 Rez;
    qint64 Misafir;
    bool Duzenle;
    const char *Mesaj;
  } Reddedilenler[] = {
      {Bos, 0, false, "Listelenmiş kayıt bulunamadı."},
      {Tek, Ali, false, "Tek kişiyi ayıramazsınız."},
      {Rez, Ali, false, "Oda sahibini ayıramazsınız."},
      {Rez, Ece, true, "Öncelikle kaydı tamamlayınız."},
  };
  for (const auto &D : Reddedilenler) {
    SCOPED_TRACE(D.Mesaj);
    TK_RezKF *F = KartAc(D.Rez);
    ASSERT_TRUE(F);
    if (D.Misafir) {
      ASSERT_TRUE(F->RezMus_Ds->Locate(QStringLiteral("BLMUSTERIKODU"), Variant(qlonglong(D.Misafir))));
    }
    if (D.Duzenle)
      F->Rez_Ds->Edit();
    BalonTemizle();
    F->RezAyirCikisExecute();
    EXPECT_EQ(Mesajlar, QStringList{QString::fromUtf8(D.Mesaj)});
    EXPECT_EQ(R("BLRZKODU")->AsLargeInt(), D.Rez);
    if (F->RezDuzenleniyor())
      F->Rez_Ds->Cancel();
    delete K_RezKF;
  }
  // Ece leaves on her own.
  TK_RezKF *F = KartAc(Rez);
  ASSERT_TRUE(F);
  ASSERT_TRUE(F->RezMus_Ds->Locate(QStringLiteral("BLMUSTERIKODU"), Variant(qlonglong(Ece))));
  BalonTemizle();
  Sorular.clear();
  Cevap = 7;
  const qint64 Onceki = Oku(QStringLiteral("SELECT GEN_ID(REZERVASYON_GEN, 0) FROM RDB$DATABASE")).toLongLong();
  F->RezAyirCikisExecute();
  EXPECT_EQ(Mesajlar, QStringList{QStringLiteral("İşlem tamamlandı.")});
  EXPECT_EQ(Sorular, QStringList{QStringLiteral("Oda Temizlik Durumları \"Kirli\" olarak değiştirilsinmi ?")});
  const qint64 Yeni = Onceki + 1;
  EXPECT_EQ(R("BLRZKODU")->AsLargeInt(), Yeni);
  EXPECT_EQ(F->Rez_Ds->State(), dsBrowse);
  EXPECT_EQ(KayitliSatirlar(Yeni), (QList<QPair<qint64, int>>{{Ece, 1}}));
  EXPECT_EQ(SatirDurumlari(Yeni), QList<int>{1});
  auto Deger = [this](const char *AKolon, qint64 ARez) {
    return Oku(QStringLiteral("SELECT %1 FROM REZERVASYON WHERE BLRZKODU=?").arg(QLatin1String(AKolon)), {ARez});
  };
  EXPECT_EQ(Deger("REZERVE", Yeni).toInt(), 1);
  EXPECT_EQ(Deger("UCRET", Yeni).toDouble(), 900);
  EXPECT_EQ(Deger("GELIS_TARIHI", Yeni).toDate(), QDate(2026, 3, 10));
  EXPECT_EQ(Deger("GIDIS_TARIHI", Yeni).toDate(), QDate(2026, 3, 13));
  EXPECT_EQ(Deger("KAYDEDEN", Yeni).toString(), QStringLiteral("SYSDBA"));
  // The first stay keeps the others, its state and its price.
  EXPECT_EQ(KayitliSatirlar(Rez), (QList<QPair<qint64, int>>{{Ali, 1}, {Can, 0}}));
  EXPECT_EQ(SatirDurumlari(Rez), (QList<int>{0, 0}));
  EXPECT_EQ(Deger("REZERVE", Rez).toInt(), 0);
  // A split given up returns the guest to his stay.
  delete K_RezKF;
  F = KartAc(Rez);
  ASSERT_TRUE(F->RezMus_Ds->Locate(QStringLiteral("BLMUSTERIKODU"), Variant(qlonglong(Can))));
  AyarYaz(QStringLiteral("UCRETKONTROL=0"));
  Calistir(QStringLiteral("UPDATE REZERVASYON SET UCRET=0 WHERE BLRZKODU=?"), {Rez});
  BalonTemizle();
  F->RezAyirCikisExecute(); // refused: no room charge
  EXPECT_EQ(Mesajlar, QStringList{QStringLiteral("0 tutarlı rezervasyon kaydı yapılamaz!!!")});
  EXPECT_TRUE(F->RezDuzenleniyor());
  EXPECT_EQ(M("BLMUSTERIKODU")->AsLargeInt(), Can);
  F->Rez_Ds->Cancel();
  EXPECT_EQ(KayitliSatirlar(Rez), (QList<QPair<qint64, int>>{{Ali, 1}, {Can, 0}}));
}

} // namespace
