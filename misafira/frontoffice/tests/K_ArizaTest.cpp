// The fault periods of a room, opened from the room card: an open period is stored, the
// room's fault flag is left alone, deleting asks first, and a staff member's rights are
// told at the room card's navigator.
#include "misafira/frontoffice/tests/K_OdaKartFixture.h"

#include "dklib/controls/DkDBEditU.h"
#include "dklib/controls/DkDBNavigatorU.h"
#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "testing/EventLoop.h"
#include "testing/ModalWindow.h"
#include "testing/Screenshot.h"

#include <QApplication>

#include <functional>

namespace {

using OnBuroTest::TOnBuroKartTesti;

// Adds to the room card fixture the way into the fault card, plus direct SQL on ARIZA_KAYIT, so a
// test can compare what the card shows with what the table holds.
class K_ArizaKartTesti : public TOnBuroKartTesti {
protected:
  // Runs AIcinde on the fault card that the room card's "Arıza" opens, then closes it;
  // false when no card came up.
  bool ArizaKartinda(const std::function<void(TK_ArizaF *)> &AIcinde) {
    bool Acildi = false;
    // The handler has to be registered before Execute, because the card is modal and the test's
    // body can only run while it is up. Without a card Acildi stays false, and the caller's
    // ASSERT_TRUE reports it.
    Testing::WhenModal<TK_ArizaF>([&](TK_ArizaF *F) {
      Acildi = true;
      AIcinde(F);
      // A body may end with a record still in insert or edit, for instance after a failed check;
      // it is dropped so that closing does not meet a pending record.
      if (F->Ariza_Ds->State() != dsBrowse)
        F->Ariza_Ds->Cancel();
      F->Close();
    });
    // Goes through the global K_OdaF, so OdaKartiAc must have run first.
    K_OdaF->Ariza->Execute();
    Testing::Settle();
    return Acildi;
  }
  // Writes the row past the card and its rights checks. The key comes from ARIZA_GEN and advances
  // it, and no end is given, so the period is open.
  void ArizaKaydi(qint64 AOdaKodu, const QString &AAciklama) {
    Calistir(QStringLiteral("INSERT INTO ARIZA_KAYIT (BLARZKODU, ODAKODU, BAS_TARIH, BAS_SAAT, ACIKLAMA) "
                            "VALUES (GEN_ID(ARIZA_GEN, 1), ?, '2026-03-01', '08:00', ?)"),
             {AOdaKodu, AAciklama});
  }
  // Counts the periods of all rooms, not just the one under test.
  int ArizaSayisi() { return Oku(QStringLiteral("SELECT COUNT(*) FROM ARIZA_KAYIT")).toInt(); }
};

TEST_F(K_ArizaKartTesti, AnOpenPeriodIsStoredForTheRoomAndTheRoomIsNotMarkedFaulty) {
  ASSERT_TRUE(GirisYap());
  const qint64 Kod101 = Oda(QStringLiteral("101"));
  const qint64 Kod102 = Oda(QStringLiteral("102"));
  // A period on 102 makes the empty list on 101 meaningful: a card that did not filter by room
  // would show this row.
  ArizaKaydi(Kod102, QStringLiteral("başka oda"));
  OdaKartiAc(Kod101);
  // GEN_ID with step 0 reads the generator without advancing it. It is read after the SQL row
  // above took its number: if that row got 7, Onceki is 7 and the card's record is expected as 8.
  const qint64 Onceki = Oku(QStringLiteral("SELECT GEN_ID(ARIZA_GEN, 0) FROM RDB$DATABASE")).toLongLong();
  ASSERT_TRUE(ArizaKartinda([&](TK_ArizaF *F) {
    EXPECT_EQ(F->DkFormHeader1->Title(), QStringLiteral("Ariza Kayıtları"));
    EXPECT_EQ(F->LabelOdaNo->text(), QStringLiteral("Oda Numarası :  "));
    // Only the room's own periods: none yet.
    EXPECT_TRUE(F->Ariza_Ds->Active());
    EXPECT_TRUE(F->Ariza_Ds->IsEmpty());
    EXPECT_EQ(F->DBTimeBAS_SAAT->EditMask(), QStringLiteral("!99:99;1;_"));
    EXPECT_EQ(F->DBTimeBITIS_SAAT->EditMask(), QStringLiteral("!99:99;1;_"));
    EXPECT_TRUE(F->DBNavigator1->Dk_UserButton()->isVisible());
    EXPECT_EQ(F->ActiveControl(), F->DBDateBAS_TARIH);
    F->Ariza_Ds->Insert();
    // Only the start and the description are filled in; the room and the end are left out on
    // purpose and checked in the table afterwards.
    F->Ariza_Ds->FieldByName(QStringLiteral("BAS_TARIH"))->SetAsDateTime(EncodeDate(2026, 3, 10));
    F->Ariza_Ds->FieldByName(QStringLiteral("BAS_SAAT"))->SetAsDateTime(EncodeTime(14, 30, 0, 0));
    F->Ariza_Ds->FieldByName(QStringLiteral("ACIKLAMA"))->SetAsString(QStringLiteral("Klima su akıtıyor"));
    F->Ariza_Ds->Post();
    EXPECT_EQ(F->DBTextODANO->text(), QStringLiteral("101"));
    EXPECT_EQ(F->DBGrid1->DataSource()->DataSet()->RecordCount(), 1);
    F->resize(640, 430);
    Testing::Settle();
    EXPECT_FALSE(Testing::SaveScreenshot(F->grab(), QStringLiteral("K_Ariza_kart.png")).isEmpty());
  }));
  EXPECT_EQ(K_ArizaF, nullptr);
  const qint64 Yeni = Onceki + 1;
  // The test never set ODAKODU, so this shows that the new record got the room of the card it was
  // opened from.
  EXPECT_EQ(Oku(QStringLiteral("SELECT ODAKODU FROM ARIZA_KAYIT WHERE BLARZKODU=?"), {Yeni}).toLongLong(), Kod101);
  EXPECT_TRUE(Oku(QStringLiteral("SELECT BITIS_TARIH FROM ARIZA_KAYIT WHERE BLARZKODU=?"), {Yeni}).isNull());
  EXPECT_TRUE(Oku(QStringLiteral("SELECT BITIS_SAAT FROM ARIZA_KAYIT WHERE BLARZKODU=?"), {Yeni}).isNull());
  EXPECT_EQ(Oku(QStringLiteral("SELECT BAS_SAAT FROM ARIZA_KAYIT WHERE BLARZKODU=?"), {Yeni}).toTime(), QTime(14, 30));
  EXPECT_EQ(Oku(QStringLiteral("SELECT ARIZALI FROM ODA_KAYIT WHERE ODABLKODU=?"), {Kod101}).toInt(), 0);
  // Opened again, the stored period is listed.
  ASSERT_TRUE(ArizaKartinda([&](TK_ArizaF *F) {
    EXPECT_EQ(F->Ariza_Ds->RecordCount(), 1);
    EXPECT_EQ(F->Ariza_Ds->FieldByName(QStringLiteral("ACIKLAMA"))->AsString(), QStringLiteral("Klima su akıtıyor"));
    EXPECT_EQ(F->DBTextODANO->text(), QStringLiteral("101"));
  }));
}

TEST_F(K_ArizaKartTesti, DeletingAPeriodAsksAndNoKeepsIt) {
  ASSERT_TRUE(GirisYap());
  const qint64 Kod101 = Oda(QStringLiteral("101"));
  ArizaKaydi(Kod101, QStringLiteral("kapı kilidi"));
  OdaKartiAc(Kod101);
  // An ASSERT that fails in here leaves only the lambda; ArizaKartinda still closes the card.
  ASSERT_TRUE(ArizaKartinda([&](TK_ArizaF *F) {
    ASSERT_EQ(F->Ariza_Ds->RecordCount(), 1);
    Cevap = mrNo;
    // Answering no ends the deletion with EAbort, so code after Delete is not reached by a plain
    // return.
    EXPECT_THROW(F->Ariza_Ds->Delete(), EAbort);
    EXPECT_EQ(Sorular, QStringList{QStringLiteral("Bu kaydı silmek istediğinizden emin misiniz?")});
    EXPECT_EQ(F->Ariza_Ds->RecordCount(), 1);
  }));
  EXPECT_EQ(ArizaSayisi(), 1);
  ASSERT_TRUE(ArizaKartinda([&](TK_ArizaF *F) {
    Cevap = mrYes;
    F->Ariza_Ds->Delete();
    EXPECT_TRUE(F->Ariza_Ds->IsEmpty());
  }));
  EXPECT_EQ(ArizaSayisi(), 0);
}

TEST_F(K_ArizaKartTesti, AStaffMemberIsToldAtTheRoomCardWhatHeMayNotDo) {
  Personel(5, QStringLiteral("AHMET"), QStringLiteral("ahmet1"), {QStringLiteral("ODAGORME")});
  const qint64 Kod101 = Oda(QStringLiteral("101"));
  ArizaKaydi(Kod101, QStringLiteral("perde"));
  ASSERT_TRUE(GirisYap(QStringLiteral("AHMET"), QStringLiteral("ahmet1")));
  // This local hides the fixture's method Oda from here on, which is why Kod101 is fetched
  // earlier.
  TK_OdaF *Oda = OdaKartiAc(Kod101);
  ASSERT_TRUE(ArizaKartinda([&](TK_ArizaF *F) {
    // Each action is wrapped in a function so that it runs inside EXPECT_THROW and not while the
    // table is built.
    const struct {
      const char *Ad;
      std::function<void()> Islem;
      QString Neden;
    } Durumlar[] = {
        {"insert", [F] { F->Ariza_Ds->Insert(); }, QStringLiteral("Kayıt eklemek için yetkiniz yok.")},
        {"edit", [F] { F->Ariza_Ds->Edit(); }, QStringLiteral("Kayıt düzenlemek için yetkiniz yok.")},
        {"delete", [F] { F->Ariza_Ds->Delete(); }, QStringLiteral("Kayıt silmek için yetkiniz yok.")},
    };
    for (const auto &D : Durumlar) {
      SCOPED_TRACE(D.Ad);
      // Cleared each round, so a balloon left from the previous action cannot satisfy the checks.
      BalonTemizle();
      EXPECT_THROW(D.Islem(), EAbort);
      // The refusal comes before the data set changes state, so the next case starts from browsing
      // too.
      EXPECT_EQ(F->Ariza_Ds->State(), dsBrowse);
      EXPECT_TRUE(Balon().endsWith(D.Neden)) << Balon().toStdString();
      // The balloon points at the navigator of the room card behind, not at the fault card's own.
      EXPECT_EQ(BalonKontrol(), Oda->DBNavigator1);
    }
    // The missing right stops the deletion before the confirmation question is asked.
    EXPECT_TRUE(Sorular.isEmpty());
  }));
  EXPECT_EQ(ArizaSayisi(), 1);
}

} // namespace
