// A new hotel's first day in the front office, typed and clicked as a newcomer does it on a
// program folder as the set-up leaves it (misafira/frontoffice/tests/IlkGunYolu.h): the
// sign-in with the company data, the room type and the rooms, the identity notifications
// switched on, a new stay on 101 from the rack with a new guest, checked in as it is saved,
// the check-in notification queued and the check-out. Every step's rows are read back by SQL
// and every form is photographed.
#include "misafira/frontoffice/tests/IlkGunYolu.h"

namespace {

using IlkGunTest::TIlkGunYolu;

class IlkGun : public TIlkGunYolu {};

TEST_F(IlkGun, FromTheFirstSignInToTheFirstCheckOut) {
  ASSERT_NO_FATAL_FAILURE(IlkGiris());
  ASSERT_NO_FATAL_FAILURE(OdaTipi());
  ASSERT_NO_FATAL_FAILURE(Odalar());
  ASSERT_NO_FATAL_FAILURE(KimlikBildirimiAc());
  TK_RezKF *K = RaftanYeniKonaklama();
  ASSERT_TRUE(K);
  ASSERT_NO_FATAL_FAILURE(YeniMisafir(K));
  Resim(K, QStringLiteral("IlkGun_7_konaklama.png"));
  // A new stay starts checked in (the settings' default state): saved, it is the guest's stay.
  KartiKaydet(K);
  EXPECT_EQ(Metin(QStringLiteral("SELECT R.GUNLUKUCRET, O.ODANO, M.ADI || ' ' || M.SOYADI FROM REZERVASYON R "
                                 "JOIN REZERVASYON_MUSTERI L ON L.BLREZERVASYONKODU = R.BLRZKODU "
                                 "JOIN ODA_KAYIT O ON O.ODABLKODU = L.BLODAKODU JOIN MUSTERI M ON M.BLKODU = L.BLMUSTERIKODU")),
            QStringLiteral("1500|101|Ayşe Öztürk"))
      << Mesajlari();
  Resim(K, QStringLiteral("IlkGun_9_konaklama_kayitli.png"));
  ASSERT_NO_FATAL_FAILURE(GirisBildirimi(K));
  // The check-out: "Çıkış Yaptı" chosen in "Durumu", the stay saved.
  ASSERT_NO_FATAL_FAILURE(DurumSec(K, QStringLiteral("Çıkış Yaptı")));
  Resim(K, QStringLiteral("IlkGun_10_cikis.png"));
  KartiKaydet(K);
  EXPECT_EQ(Metin(QStringLiteral("SELECT REZERVE FROM REZERVASYON")), QStringLiteral("1")) << Mesajlari();
}

} // namespace
