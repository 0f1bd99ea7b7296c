// The front desk from end to end on a real hotel database, as a receptionist works: a guest
// is checked into a room's bed on the stay card ("Oda Ver" through the bed picker), the room
// rack and the room status engine show the room taken, the guest checks out through the
// state list, and the rack and the engine show the room free and dirty.
#include "misafira/frontoffice/YatakSecU.h"
#include "misafira/frontoffice/tests/K_RezKFixture.h"
#include "misafira/frontoffice/tests/RafTestAraclari.h"

#include "dklib/controls/DkDBNavigatorU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "misafira/shell/D_GenelU.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/StdCtrls.h"
#include "testing/ModalWindow.h"
#include "testing/Screenshot.h"

#include <QImage>
#include <QTest>

namespace {

using K_RezKFixture::K_RezKartTesti;
using RafTest::KutuRengi;

const QString CKirliSoru = QStringLiteral("Oda Temizlik Durumları \"Kirli\" olarak değiştirilsinmi ?");

class OnBuroUcaUc : public K_RezKartTesti {
protected:
  void TearDown() override {
    delete K_RezervasyonF;
    delete YatakSecF;
    K_RezKartTesti::TearDown();
  }

  // Bed 1 of the room in the bed picker's window: the engine's bed column of that room.
  QString YatakDurumu(qint64 AOda, double AGelis, double AGidis) {
    Genel::FormAcModal(YatakSecF, false);
    EXPECT_TRUE(YatakSecF);
    if (!YatakSecF)
      return {};
    TYatakSecF *F = YatakSecF;
    F->FGelisTarihi = DateOf(AGelis);
    F->FGelisSaat = TimeOf(AGelis);
    F->FGidisTarihi = DateOf(AGidis);
    F->FGidisSaat = TimeOf(AGidis);
    // Dirty and faulty rooms in sight too.
    F->cbKirliGizle->SetChecked(false);
    F->cbArizaliGizle->SetChecked(false);
    F->ListeyiYenileExecute();
    QString Durum;
    TDkMemoryData *T = F->RxMemoryData1;
    for (int I = 0; I < T->RecordCount(); ++I)
      T->ReadRow(I, [&] {
        if (T->FieldByName(QStringLiteral("ODANO"))->AsLargeInt() == AOda)
          Durum = T->FieldByName(QStringLiteral("Y1"))->AsString();
      });
    delete YatakSecF;
    YatakSecF = nullptr;
    return Durum;
  }

  // The rack as a reload shows it ("Temizle": every room, "Hepsi").
  TK_RezervasyonF *RafYenile() {
    if (!K_RezervasyonF)
      Genel::FormAc(K_RezervasyonF);
    Testing::Settle();
    if (K_RezervasyonF)
      K_RezervasyonF->TemizleExecute();
    Testing::Settle();
    return K_RezervasyonF;
  }
};

TEST_F(OnBuroUcaUc, AGuestChecksIntoABedAndOutAgainAndTheRackAndTheEngineFollow) {
  ASSERT_TRUE(GirisYap());
  // The night price comes from the room card; a check-out is asked about the room charge.
  AyarYaz(QStringLiteral("REZUCHESAPLA=1, UCRETKONTROL=0, BAKIYEKONTROL=0, REZ_DURUMU=0"));
  const qint64 Oda101 = Oda(QStringLiteral("101"), {{QStringLiteral("KAT"), 1},
                                                   {QStringLiteral("FIYAT"), 150},
                                                   {QStringLiteral("YTIP1"), QStringLiteral("1")},
                                                   {QStringLiteral("YCESIT1"), 0}});
  const qint64 Ali = Misafir(QStringLiteral("Ali"), QStringLiteral("Kaya"), QStringLiteral("12345678901"));

  // 1. A new stay from the menu: the guest, arriving today at midnight (so that the
  // check-out below is later), departing tomorrow, checked in ("Giriş Yaptı").
  TK_RezKF *K = YeniKartAc();
  ASSERT_TRUE(K);
  ASSERT_EQ(K->Rez_Ds->State(), dsInsert);
  K->MusteriAktar(double(Ali), -1);
  R("GELIS_SAAT")->SetAsDateTime(0);
  const double Gelis = R("GELIS_TARIHI")->AsDateTime();
  EXPECT_EQ(R("GIDIS_TARIHI")->AsDateTime(), Gelis + 1);
  EXPECT_EQ(R("REZERVE")->AsInteger(), 0);

  // 2. "Oda Ver (F8)": in the bed picker, a double click on bed 1 of room 101.
  QString Dugme;
  Testing::WhenModal<TYatakSecF>([&](TYatakSecF *P) {
    ASSERT_GE(P->RxMemoryData1->RecordCount(), 1);
    const QModelIndex Hucre = P->DKRXDBGrid1->model()->index(0, 1);
    const QPoint Nokta = P->DKRXDBGrid1->visualRect(Hucre).center();
    QTest::mouseClick(P->DKRXDBGrid1->viewport(), Qt::LeftButton, {}, Nokta);
    Dugme = P->btnSecimikaydet->Caption();
    Testing::SaveScreenshot(P->grab(), QStringLiteral("OnBuroUcaUc_yatak_secimi.png"));
    QTest::mouseDClick(P->DKRXDBGrid1->viewport(), Qt::LeftButton, {}, Nokta);
  });
  K->OdaVer->Execute();
  Testing::Settle();
  EXPECT_EQ(Dugme, QStringLiteral("[ 101 : Y-1 ] Kaydet"));
  EXPECT_EQ(M("BLODAKODU")->AsLargeInt(), Oda101);
  EXPECT_EQ(M("YATAKTIP")->AsInteger(), 1);
  // One night at the room's price for one guest.
  EXPECT_DOUBLE_EQ(R("UCRET")->AsFloat(), 150);

  // 3. Saved from the navigator; no room charge posted now.
  CevapSec = [](const QString &) { return IDNO; };
  K->DsPost->Execute();
  Testing::Settle();
  ASSERT_NE(K->Rez_Ds->State(), dsInsert) << Mesajlar.join(QStringLiteral(" | ")).toStdString();
  const qint64 Rez = R("BLRZKODU")->AsLargeInt();
  EXPECT_EQ(SatirDurumlari(Rez), QList<int>{0});
  Testing::SaveScreenshot(K->grab(), QStringLiteral("OnBuroUcaUc_giris.png"));

  // 4. The rack shows the room taken and clean with the guest's line; the engine's bed
  // column for the stay's window reads taken.
  TK_RezervasyonF *F = RafYenile();
  ASSERT_TRUE(F);
  EXPECT_EQ(KutuRengi(F, QStringLiteral("101")), ColorToQColor(0xFCE5B3)); // "Dolu Temiz Oda"
  POdalar P = F->FOdaDurum->GetOdaBilgi(Oda101);
  ASSERT_TRUE(P);
  EXPECT_EQ(TK_RezervasyonF::KutuSatirlari(P), QStringList{QStringLiteral("1 Ali Kaya")});
  const double GelisAni = Gelis;
  const double GidisAni = R("GIDIS_TARIHI")->AsDateTime() + TimeOf(R("GIDIS_SAAT")->AsDateTime());
  EXPECT_EQ(YatakDurumu(Oda101, GelisAni, GidisAni), QStringLiteral(" Dolu Tek"));

  // 5. Check-out: "Çıkış Yaptı" in the state list puts now into the departure; saved with
  // Yes to the dirty rooms and No to the room charge.
  K->Show();
  Testing::Settle();
  K->DBComboREZERVE->setCurrentIndex(1);
  emit K->DBComboREZERVE->activated(1);
  Testing::Settle();
  ASSERT_TRUE(K->RezDuzenleniyor());
  EXPECT_EQ(R("REZERVE")->AsInteger(), 1);
  const double Cikis = R("GIDIS_TARIHI")->AsDateTime() + TimeOf(R("GIDIS_SAAT")->AsDateTime());
  EXPECT_EQ(DateOf(Cikis), Date());
  Sorular.clear();
  CevapSec = [](const QString &ASoru) { return ASoru == CKirliSoru ? IDYES : IDNO; };
  K->DsPost->Execute();
  Testing::Settle();
  ASSERT_FALSE(K->RezDuzenleniyor()) << Mesajlar.join(QStringLiteral(" | ")).toStdString();
  EXPECT_TRUE(Sorular.contains(CKirliSoru)) << Sorular.join(QStringLiteral(" | ")).toStdString();

  // 6. The room is dirty, the guest line checked out, the bed free from the departure on,
  // and the rack's tile "Boş Kirli Oda".
  EXPECT_EQ(Oku(QStringLiteral("SELECT TDURUM FROM ODA_KAYIT WHERE ODABLKODU=?"), {Oda101}).toInt(), 1);
  EXPECT_EQ(SatirDurumlari(Rez), QList<int>{1});
  EXPECT_EQ(YatakDurumu(Oda101, Cikis, Cikis + 1), QStringLiteral("Boş Tek"));
  F = RafYenile();
  ASSERT_TRUE(F);
  EXPECT_EQ(KutuRengi(F, QStringLiteral("101")), ColorToQColor(0xC3F4F0));
  const QString Resim = Testing::SaveScreenshot(F->MDIWindow()->grab(), QStringLiteral("OnBuroUcaUc_raf.png"));
  EXPECT_FALSE(Resim.isEmpty());
}

} // namespace
