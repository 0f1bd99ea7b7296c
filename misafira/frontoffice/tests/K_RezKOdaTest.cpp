// The stay card's room and bed choice ("Oda Ver (F8)" with the bed picker and the card's
// bed-sharing rule) and the room charge of a stay with what recomputes it: the date edits,
// the night price typed, the per-person box, a guest removed.
#include "misafira/frontoffice/YatakSecU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "misafira/frontoffice/tests/K_RezKFixture.h"

#include "platform/rtl/DateTime.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"
#include "testing/EventLoop.h"
#include "testing/ModalWindow.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QTest>
#include <QPointer>

namespace {

using namespace K_RezKFixture;

class K_RezKOdaTesti : public K_RezKartTesti {
protected:
  void TearDown() override {
    delete YatakSecF;
    YatakSecimNo = 0;
    K_RezKartTesti::TearDown();
  }
  // A new stay on the card from 10 to 13 March with the guests given (in room Oda, when
  // above 0).
  TK_RezKF *Konakla(const QList<qint64> &AMisafirler, qint64 AOda = 0) {
    TK_RezKF *F = YeniKartAc();
    if (!F)
      return nullptr;
    R("GELIS_TARIHI")->SetAsVariant(QDate(2026, 3, 10));
    R("GIDIS_TARIHI")->SetAsVariant(QDate(2026, 3, 13));
    for (const qint64 K : AMisafirler)
      F->MusteriAktar(double(K), AOda > 0 ? double(AOda) : -1);
    BalonTemizle();
    return F;
  }
  // "Oda Ver" with the picker answering: room and bed (0: cancelled), dates changed in it.
  void OdaVer(TK_RezKF *F, qint64 AOda, int AYatak, const QDate &AGelis = QDate(), const QDate &AGidis = QDate()) {
    Testing::WhenModal<TYatakSecF>([=, this](TYatakSecF *S) {
      Verilen.FOdaTipi = S->FOdaTipi;
      Verilen.Odalar.clear();
      Testing::Settle();
      for (int R = 0; R < S->DKRXDBGrid1->model()->rowCount(); ++R)
        Verilen.Odalar << S->DKRXDBGrid1->model()->index(R, 0).data().toString();
      Verilen.FGelisTarihi = S->FGelisTarihi;
      Verilen.FGidisTarihi = S->FGidisTarihi;
      Verilen.FRezerveID = S->FRezerveID;
      Verilen.SeciliOdaNo = S->SeciliOdaNo;
      Verilen.Etiket = S->sLabelFX2 ? S->sLabelFX2->Caption() : QString();
      Secici = S;
      if (AGelis.isValid()) {
        S->FGelisTarihi = EncodeDate(AGelis.year(), AGelis.month(), AGelis.day());
        S->FGidisTarihi = EncodeDate(AGidis.year(), AGidis.month(), AGidis.day());
      }
      if (AYatak > 0) {
        SecilenBlKodu = AOda;
        YatakSecimNo = AYatak;
        S->SetModalResult(mrOk);
      } else {
        S->SetModalResult(mrCancel);
      }
    });
    F->OdaVerExecute();
  }
  struct {
    double FGelisTarihi = 0, FGidisTarihi = 0;
    qint64 FRezerveID = 0;
    QString SeciliOdaNo, Etiket, FOdaTipi;
    QStringList Odalar; // the rooms the picker lists
  } Verilen;

  QPointer<TYatakSecF> Secici;
};

// ---------------------------------------------------------------------------------------
// The room charge

TEST_F(K_RezKOdaTesti, TheRoomChargeCountsNightsPersonsAndTheNightPrice) {
  ASSERT_TRUE(GirisYap());
  const qint64 Oda1 = Oda(QStringLiteral("101"), {{QStringLiteral("FIYAT"), 150}});
  const qint64 Ali = Misafir(QStringLiteral("Ali"), QStringLiteral("Veli"));
  const qint64 Ece = Misafir(QStringLiteral("Ece"), QStringLiteral("Su"));
  const struct {
    const char *Ad;
    int OdadanFiyat; // AYAR.REZUCHESAPLA
    QDate Gelis, Gidis;
    int KisiBasi;
    int Misafir;  // guest lines
    bool Odali;   // the guests have room 101
    double Gunluk; // typed night price
    double Ucret, GunlukSonra;
  } Durumlar[] = {
      {"per person, typed price", 0, {2026, 3, 10}, {2026, 3, 13}, 1, 2, true, 150, 900, 150},
      {"per person, the room card's price", 1, {2026, 3, 10}, {2026, 3, 13}, 1, 2, true, 0, 900, 300},
      {"the same day is one night", 0, {2026, 3, 10}, {2026, 3, 10}, 0, 2, true, 150, 150, 150},
      {"over the new year", 0, {2025, 12, 31}, {2026, 1, 2}, 0, 1, true, 150, 300, 150},
      {"per person without guests", 0, {2026, 3, 10}, {2026, 3, 13}, 1, 0, false, 150, 0, 150},
      // (A night price there before: the room card's price, 0 without a room, replaces it.)
      {"the room card's price without a room keeps the total", 1, {2026, 3, 10}, {2026, 3, 13}, 0, 1, false, 120, 77,
       0},
      {"no night price keeps the total", 0, {2026, 3, 10}, {2026, 3, 13}, 0, 1, true, 0, 77, 0},
  };
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Ad);
    AyarYaz(QStringLiteral("REZUCHESAPLA=%1").arg(D.OdadanFiyat));
    QList<qint64> Misafirler;
    for (int I = 0; I < D.Misafir; ++I)
      Misafirler << (I == 0 ? Ali : Ece);
    TK_RezKF *F = Konakla(Misafirler, D.Odali ? Oda1 : 0);
    ASSERT_TRUE(F);
    R("UCRET_TUR")->SetAsInteger(D.KisiBasi);
    R("GUNLUKUCRET")->SetAsFloat(D.Gunluk);
    R("UCRET")->SetAsFloat(77);
    F->DBDateGELIS_TARIHI->SetDate(EncodeDate(D.Gelis.year(), D.Gelis.month(), D.Gelis.day()));
    F->DBDateGIDIS_TARIHI->SetDate(EncodeDate(D.Gidis.year(), D.Gidis.month(), D.Gidis.day()));
    F->OdaUcretHesapla();
    EXPECT_DOUBLE_EQ(R("UCRET")->AsFloat(), D.Ucret);
    EXPECT_DOUBLE_EQ(R("GUNLUKUCRET")->AsFloat(), D.GunlukSonra);
    EXPECT_EQ(R("GELIS_TARIHI")->AsVariant().toDate(), D.Gelis);
    EXPECT_EQ(R("GIDIS_TARIHI")->AsVariant().toDate(), D.Gidis);
    EXPECT_TRUE(Mesajlar.isEmpty()) << Mesajlar.join('|').toStdString();
    F->Rez_Ds->Cancel();
    delete K_RezKF;
  }
}

// With the room cards' prices each guest line's room is paid at its own price: every room of
// the stay once a night, or every guest at his room's price when the charge is per person (a
// line without a room at the stay's room); a night price typed stays the stay's. The
// departure typed anew recomputes; the stay's room is its first line's and its room type the
// types of its rooms. An early check-out charges the nights stayed, room by room.
TEST_F(K_RezKOdaTesti, EachGuestLinesRoomIsPaidAtItsOwnPriceANight) {
  ASSERT_TRUE(GirisYap());
  const qint64 O202 = Oda(QStringLiteral("202"), {{QStringLiteral("FIYAT"), 2500}, {QStringLiteral("ODA_TIP"), QStringLiteral("Standart")}});
  const qint64 O301 = Oda(QStringLiteral("301"), {{QStringLiteral("FIYAT"), 4000}, {QStringLiteral("ODA_TIP"), QStringLiteral("Suit")}});
  const qint64 Ayse = Misafir(QStringLiteral("Ayşe"), QStringLiteral("Yılmaz"));
  const qint64 Mehmet = Misafir(QStringLiteral("Mehmet"), QStringLiteral("Demir"));
  const qint64 Can = Misafir(QStringLiteral("Can"), QStringLiteral("Er"));
  const struct {
    const char *Ad;
    int OdadanFiyat, KisiBasi;
    QList<TYatakSatiri> Satirlar;
    double Yazilan; // the night price typed before
    double Ucret, Gunluk;
    qint64 Oda;
    const char *Tip;
  } Durumlar[] = {
      {"two rooms", 1, 0, {{Ayse, O202, 1, 1}, {Mehmet, O301, 1, 0}}, 0, 19500, 6500, O202, "Standart|Suit"},
      {"per person", 1, 1, {{Ayse, O202, 1, 1}, {Can, O202, 2, 0}, {Mehmet, O301, 1, 0}}, 0, 27000, 9000, O202,
       "Standart|Suit"},
      {"one room", 1, 0, {{Ayse, O202, 1, 1}, {Can, O202, 2, 0}}, 0, 7500, 2500, O202, "Standart"},
      {"a line without a room", 1, 1, {{Ayse, 0, 1, 1}, {Mehmet, O301, 1, 0}}, 0, 24000, 8000, O301, "Suit"},
      {"a night price typed", 0, 0, {{Ayse, O202, 1, 1}, {Mehmet, O301, 1, 0}}, 1000, 3000, 1000, O202,
       "Standart|Suit"},
  };
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Ad);
    AyarYaz(QStringLiteral("REZUCHESAPLA=%1").arg(D.OdadanFiyat));
    const qint64 Rez = Kayit(2, An(2026, 3, 10, 14), An(2026, 3, 12, 12), D.Satirlar, 1);
    Calistir(QStringLiteral("UPDATE REZERVASYON SET UCRET_TUR=?, GUNLUKUCRET=? WHERE BLRZKODU=?"),
             {D.KisiBasi, D.Yazilan, Rez});
    TK_RezKF *F = KartAc(Rez);
    ASSERT_TRUE(F);
    F->Show();
    TarihYaz(F->DBDateGIDIS_TARIHI, QDate(2026, 3, 13));
    EXPECT_EQ(R("TOPLAM_SURE")->AsString().toStdString(), "3 Gün");
    EXPECT_DOUBLE_EQ(R("UCRET")->AsFloat(), D.Ucret);
    EXPECT_DOUBLE_EQ(R("GUNLUKUCRET")->AsFloat(), D.Gunluk);
    EXPECT_EQ(R("ODAKODU")->AsLargeInt(), D.Oda);
    EXPECT_EQ(R("ODATIPI")->AsString().toStdString(), D.Tip);
    EXPECT_TRUE(Mesajlar.isEmpty()) << Mesajlar.join('|').toStdString();
    F->Rez_Ds->Cancel();
    delete K_RezKF;
  }

  // Checked in two days ago for five nights, checked out today: two nights of both rooms.
  AyarYaz(QStringLiteral("REZUCHESAPLA=1"));
  const QDate Bugun = DateTimeToQDate(gDkZenvaraGenel->ServerDate > 0 ? gDkZenvaraGenel->ServerDate : Now());
  const qint64 Rez = Kayit(0, QDateTime(Bugun.addDays(-2), QTime(14, 0)), QDateTime(Bugun.addDays(3), QTime(12, 0)),
                           {{Ayse, O202, 1, 1}, {Mehmet, O301, 1, 0}}, 5 * 6500);
  TK_RezKF *F = KartAc(Rez);
  ASSERT_TRUE(F);
  F->Show();
  DurumSec(F, 1);
  EXPECT_EQ(R("GIDIS_TARIHI")->AsVariant().toDate(), Bugun);
  EXPECT_DOUBLE_EQ(R("UCRET")->AsFloat(), 2 * 6500);
  F->Rez_Ds->Cancel();
}

// The picker lists the rooms of the type the stay asks for (several names joined by "|": a
// room of any of them); a type that only names the stay's own rooms asks for nothing, so the
// next guest of the stay may go into a room of another type.
TEST_F(K_RezKOdaTesti, ThePickerIsLimitedByTheRoomTypeAskedForOnly) {
  ASSERT_TRUE(GirisYap());
  AyarYaz(QStringLiteral("REZUCHESAPLA=1"));
  const QVariantMap Yatak{{QStringLiteral("YTIP1"), QStringLiteral("1")}, {QStringLiteral("YCESIT1"), 0}};
  const auto TipliOda = [&](const char *ANo, const char *ATip) {
    QVariantMap M = Yatak;
    M.insert(QStringLiteral("ODA_TIP"), QString::fromLatin1(ATip));
    return Oda(QString::fromLatin1(ANo), M);
  };
  const qint64 O202 = TipliOda("202", "Standart");
  TipliOda("301", "Suit");
  TipliOda("401", "Aile");
  const qint64 Ayse = Misafir(QStringLiteral("Ayşe"), QStringLiteral("Yılmaz"));
  const qint64 Mehmet = Misafir(QStringLiteral("Mehmet"), QStringLiteral("Demir"));
  const struct {
    const char *Ad, *Tip;
    bool OdaVar; // Ayşe in 202
    const char *Istenen;
    QStringList Odalar;
  } Durumlar[] = {
      {"asked for", "Suit", false, "Suit", {QStringLiteral("301")}},
      {"two asked for", "Suit|Aile", false, "Suit|Aile", {QStringLiteral("301"), QStringLiteral("401")}},
      {"the stay's own room's", "Standart", true, "",
       {QStringLiteral("202"), QStringLiteral("301"), QStringLiteral("401")}},
  };
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Ad);
    const qint64 Rez = Kayit(2, An(2026, 3, 10, 14), An(2026, 3, 12, 12),
                             {{Ayse, D.OdaVar ? O202 : 0, 1, 1}, {Mehmet, 0, 1, 0}}, 1);
    Calistir(QStringLiteral("UPDATE REZERVASYON SET ODATIPI=? WHERE BLRZKODU=?"), {QString::fromLatin1(D.Tip), Rez});
    TK_RezKF *F = KartAc(Rez);
    ASSERT_TRUE(F);
    ASSERT_TRUE(F->RezMus_Ds->Locate(QStringLiteral("BLMUSTERIKODU"), Variant(qlonglong(Mehmet))));
    OdaVer(F, 0, 0);
    EXPECT_EQ(Verilen.FOdaTipi.toStdString(), D.Istenen);
    EXPECT_EQ(Verilen.Odalar, D.Odalar);
    F->Rez_Ds->Cancel();
    delete K_RezKF;
  }
}

TEST_F(K_RezKOdaTesti, TheDateEditsRecomputeAndAWrongOrderChangesNothing) {
  ASSERT_TRUE(GirisYap());
  AyarYaz(QStringLiteral("REZUCHESAPLA=0"));
  const qint64 Ali = Misafir(QStringLiteral("Ali"), QStringLiteral("Veli"));
  TK_RezKF *F = Konakla({Ali});
  ASSERT_TRUE(F);
  R("UCRET_TUR")->SetAsInteger(0);
  R("GUNLUKUCRET")->SetAsFloat(100);
  // The departure edit changed: the stay's date, its length and its charge follow.
  F->DBDateGIDIS_TARIHI->SetDate(EncodeDate(2026, 3, 15));
  EXPECT_EQ(R("GIDIS_TARIHI")->AsVariant().toDate(), QDate(2026, 3, 15));
  EXPECT_EQ(R("TOPLAM_SURE")->AsString(), QStringLiteral("5 Gün"));
  EXPECT_DOUBLE_EQ(R("UCRET")->AsFloat(), 500);
  // A departure before the arrival: the rule leaves the stay, the computation refuses.
  F->DBDateGIDIS_TARIHI->SetDate(EncodeDate(2026, 3, 8));
  EXPECT_EQ(R("GIDIS_TARIHI")->AsVariant().toDate(), QDate(2026, 3, 15));
  EXPECT_DOUBLE_EQ(R("UCRET")->AsFloat(), 500);
  EXPECT_THROW(F->OdaUcretHesapla(), EAbort);
  EXPECT_EQ(Mesajlar, QStringList{QStringLiteral("Geliş Tarihi Gidiş Tarihinden Küçük Olamaz")});
  EXPECT_EQ(BalonKontrol(), F->DBDateGIDIS_TARIHI);
  EXPECT_DOUBLE_EQ(R("UCRET")->AsFloat(), 500);
  // No date at all.
  BalonTemizle();
  F->DBDateGELIS_TARIHI->SetText(QString());
  EXPECT_THROW(F->OdaUcretHesapla(), EAbort);
  EXPECT_EQ(Mesajlar, QStringList{QStringLiteral("Geliş ve Gidiş tarihleri boş geçilemez!")});
  EXPECT_EQ(BalonKontrol(), F->DBDateGELIS_TARIHI);
  F->Rez_Ds->Cancel();
  // A stay in browse is not recomputed.
  const double Once = R("UCRET")->AsFloat();
  F->OdaUcretHesapla();
  EXPECT_FALSE(F->RezDuzenleniyor());
  EXPECT_DOUBLE_EQ(R("UCRET")->AsFloat(), Once);
}

TEST_F(K_RezKOdaTesti, WhatTheUserTypesRecomputesAndAGuestRemovedLowersThePerPersonCharge) {
  ASSERT_TRUE(GirisYap());
  AyarYaz(QStringLiteral("REZUCHESAPLA=0"));
  const qint64 Ali = Misafir(QStringLiteral("Ali"), QStringLiteral("Veli"));
  const qint64 Ece = Misafir(QStringLiteral("Ece"), QStringLiteral("Su"));
  TK_RezKF *F = Konakla({Ali, Ece});
  ASSERT_TRUE(F);
  F->Show();
  // The card in the active window, so that its edits can have the focus.
  F->window()->activateWindow();
  ASSERT_TRUE(Testing::WaitFor([F] { return QApplication::activeWindow() == F->window(); }));
  R("UCRET_TUR")->SetAsInteger(1);
  R("UCRET")->SetAsFloat(10);
  // The program's own change of the night price leaves the total.
  F->DBCalcGUNLUKUCRET->SetValue(150);
  EXPECT_DOUBLE_EQ(R("UCRET")->AsFloat(), 10);
  // Typed: 150 a night for two guests over three nights; 0 empties the total.
  F->DBCalcGUNLUKUCRET->setFocus();
  ASSERT_TRUE(Testing::WaitFor([F] { return F->DBCalcGUNLUKUCRET->Focused(); }));
  F->DBCalcGUNLUKUCRET->SetText(QStringLiteral("150"));
  EXPECT_DOUBLE_EQ(R("UCRET")->AsFloat(), 900);
  F->DBCalcGUNLUKUCRET->SetText(QStringLiteral("0"));
  EXPECT_DOUBLE_EQ(R("UCRET")->AsFloat(), 0);
  F->DBCalcGUNLUKUCRET->SetText(QStringLiteral("150"));
  EXPECT_DOUBLE_EQ(R("UCRET")->AsFloat(), 900);
  // The per-person box clicked by the user: per room now.
  F->DBCheckUCRET_TUR->setFocus();
  ASSERT_TRUE(Testing::WaitFor([F] { return F->DBCheckUCRET_TUR->Focused(); }));
  F->DBCheckUCRET_TUR->click();
  EXPECT_FALSE(F->DBCheckUCRET_TUR->Checked());
  EXPECT_DOUBLE_EQ(R("UCRET")->AsFloat(), 450);
  F->DBCheckUCRET_TUR->click();
  EXPECT_DOUBLE_EQ(R("UCRET")->AsFloat(), 900);
  // A guest removed: the charge of one.
  Cevap = 6;
  F->KisiSilExecute();
  EXPECT_EQ(F->RezMus_Ds->RecordCount(), 1);
  EXPECT_DOUBLE_EQ(R("UCRET")->AsFloat(), 450);
  F->Rez_Ds->Cancel();
}

// ---------------------------------------------------------------------------------------
// "Oda Ver"

TEST_F(K_RezKOdaTesti, ThePickerGetsTheStayAndItsChoiceFollowsTheBedSharingRule) {
  ASSERT_TRUE(GirisYap());
  AyarYaz(QStringLiteral("REZUCHESAPLA=0"));
  // Bed 1 single, bed 2 double; the room is blocked.
  const qint64 Oda1 = Oda(QStringLiteral("101"), {{QStringLiteral("YCESIT1"), 0},
                                                 {QStringLiteral("YCESIT2"), 1},
                                                 {QStringLiteral("BLOKEAKTIF"), 1}});
  const qint64 Ali = Misafir(QStringLiteral("Ali"), QStringLiteral("Veli"));
  const qint64 Ece = Misafir(QStringLiteral("Ece"), QStringLiteral("Su"));
  const qint64 Can = Misafir(QStringLiteral("Can"), QStringLiteral("Er"));
  TK_RezKF *F = Konakla({Ali, Ece, Can});
  ASSERT_TRUE(F);
  R("ODATIPI")->SetAsString(QStringLiteral("Deniz"));
  const QString Red = QStringLiteral("Seçtiğiniz yatak tipine ait kayıt mevcuttur.Tekrar Yatak Seçiniz!");
  const struct {
    qint64 Misafir;
    int Yatak;
    bool Verilir;
  } Adimlar[] = {
      {Ali, 1, true},  // the single bed
      {Ali, 1, false}, // again for the guest who holds it
      {Ece, 1, false}, // a second guest in the single bed
      {Ece, 2, true},  // the double bed
      {Can, 2, true},  // its second guest
      {Ali, 2, false}, // a third
  };
  for (const auto &A : Adimlar) {
    SCOPED_TRACE(QStringLiteral("%1 bed %2").arg(A.Misafir).arg(A.Yatak).toStdString());
    ASSERT_TRUE(F->RezMus_Ds->Locate(QStringLiteral("BLMUSTERIKODU"), Variant(qlonglong(A.Misafir))));
    const qint64 OncekiOda = M("BLODAKODU")->AsLargeInt();
    const int OncekiYatak = M("YATAKTIP")->AsInteger();
    BalonTemizle();
    OdaVer(F, Oda1, A.Yatak);
    EXPECT_EQ(Mesajlar, A.Verilir ? QStringList() : QStringList{Red});
    EXPECT_EQ(M("BLMUSTERIKODU")->AsLargeInt(), A.Misafir);
    EXPECT_EQ(M("BLODAKODU")->AsLargeInt(), A.Verilir ? Oda1 : OncekiOda);
    EXPECT_EQ(M("YATAKTIP")->AsInteger(), A.Verilir ? A.Yatak : OncekiYatak);
    if (A.Verilir) {
      EXPECT_EQ(M("BLOKE")->AsInteger(), 1);
    }
    // The picker had the stay, and it is gone.
    EXPECT_EQ(Verilen.FRezerveID, R("BLRZKODU")->AsLargeInt());
    EXPECT_EQ(Verilen.FGelisTarihi, EncodeDate(2026, 3, 10));
    EXPECT_EQ(Verilen.FGidisTarihi, EncodeDate(2026, 3, 13));
    EXPECT_EQ(Verilen.Etiket, QStringLiteral("Misafir : ") + M("ADI_SOYADI")->AsString());
    EXPECT_EQ(Verilen.SeciliOdaNo, OncekiOda > 0 ? QStringLiteral("101") : QString());
    Testing::Settle();
    EXPECT_TRUE(Secici.isNull());
    EXPECT_EQ(YatakSecF, nullptr);
  }
  EXPECT_EQ(R("ODAKODU")->AsLargeInt(), Oda1);
  F->Rez_Ds->Cancel();
}

TEST_F(K_RezKOdaTesti, DatesChangedInThePickerBecomeTheStaysAndACancelWritesNothing) {
  ASSERT_TRUE(GirisYap());
  AyarYaz(QStringLiteral("REZUCHESAPLA=0"));
  const qint64 Oda1 = Oda(QStringLiteral("101"));
  const qint64 Ali = Misafir(QStringLiteral("Ali"), QStringLiteral("Veli"));
  TK_RezKF *F = Konakla({Ali});
  ASSERT_TRUE(F);
  R("UCRET_TUR")->SetAsInteger(0);
  R("GUNLUKUCRET")->SetAsFloat(100);
  R("REZERVE")->SetAsInteger(2);
  AyarYaz(QStringLiteral("UCRETKONTROL=1"));
  // Saved first: "Oda Ver" puts a stay in browse into edit.
  ASSERT_TRUE(Kaydet()) << Mesajlar.join('|').toStdString();
  Cevap = 7;
  OdaVer(F, Oda1, 0);
  EXPECT_EQ(F->Rez_Ds->State(), dsEdit);
  EXPECT_EQ(M("BLODAKODU")->AsLargeInt(), 0);
  EXPECT_DOUBLE_EQ(R("UCRET")->AsFloat(), 300);
  OdaVer(F, Oda1, 1, QDate(2026, 3, 11), QDate(2026, 3, 16));
  EXPECT_EQ(M("BLODAKODU")->AsLargeInt(), Oda1);
  EXPECT_EQ(R("GELIS_TARIHI")->AsVariant().toDate(), QDate(2026, 3, 11));
  EXPECT_EQ(R("GIDIS_TARIHI")->AsVariant().toDate(), QDate(2026, 3, 16));
  EXPECT_EQ(R("TOPLAM_SURE")->AsString(), QStringLiteral("5 Gün"));
  EXPECT_DOUBLE_EQ(R("UCRET")->AsFloat(), 500);
  F->Rez_Ds->Cancel();
  // Without a guest the picker is not opened.
  delete K_RezKF;
  F = YeniKartAc();
  ASSERT_TRUE(F);
  BalonTemizle();
  F->OdaVerExecute();
  EXPECT_EQ(Mesajlar, QStringList{CKisiEkle});
  EXPECT_EQ(BalonKontrol(), F->btnOdaVer);
  EXPECT_EQ(YatakSecF, nullptr);
}

TEST_F(K_RezKOdaTesti, AGuestAddedToAStoredStayKeepsThePendingRoomAndBed) {
  // The room owner's bed is looked up in the list of a picker that is not shown, which
  // is empty: the pending room and bed stand.
  ASSERT_TRUE(GirisYap());
  const qint64 Oda1 = Oda(QStringLiteral("101"));
  const qint64 Oda2 = Oda(QStringLiteral("102"));
  const qint64 Ali = Misafir(QStringLiteral("Ali"), QStringLiteral("Veli"));
  const qint64 Ece = Misafir(QStringLiteral("Ece"), QStringLiteral("Su"));
  const qint64 Rez = Kayit(2, An(2026, 3, 10, 14), An(2026, 3, 13), {{Ali, Oda1, 1, 1}});
  TK_RezKF *F = KartAc(Rez);
  ASSERT_TRUE(F);
  F->Rez_Ds->Edit();
  SecilenOdaKodu = Oda2;
  SecilenYatakNo = 3;
  F->MusteriAktar(double(Ece), -1);
  ASSERT_TRUE(F->RezMus_Ds->Locate(QStringLiteral("BLMUSTERIKODU"), Variant(qlonglong(Ece))));
  EXPECT_EQ(M("BLODAKODU")->AsLargeInt(), Oda2);
  EXPECT_EQ(M("YATAKTIP")->AsInteger(), 3);
  EXPECT_EQ(YatakSecF, nullptr);
  F->Rez_Ds->Cancel();
}

} // namespace
