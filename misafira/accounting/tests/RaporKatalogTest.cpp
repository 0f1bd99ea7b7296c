// The report catalogue's accounting lines against the data sets the accounting forms give
// the reports: every field it names for the account, movement, bank, cheque and cash data
// sets is a column of the data set served under that name, and every such key is tried.
#include "misafira/accounting/F_BankaBakiyeU.h"
#include "misafira/accounting/F_BankaHrkRaporuU.h"
#include "misafira/accounting/F_BankaProvizyonU.h"
#include "misafira/accounting/F_CariBakiyeU.h"
#include "misafira/accounting/F_CariHrU.h"
#include "misafira/accounting/F_CariU.h"
#include "misafira/accounting/F_CekSenetRaporuU.h"
#include "misafira/accounting/F_KasaHrRapU.h"
#include "misafira/accounting/F_KasaHrU.h"
#include "misafira/accounting/K_CariHrU.h"
#include "misafira/accounting/K_KasaHrU.h"
#include "misafira/accounting/MuhasebeU.h"
#include "misafira/frontoffice/tests/K_OdaKartFixture.h"
#include "misafira/shell/tests/RaporKatalogOku.h"

#include "dklib/dkrapor/DkRaporU.h"
#include "platform/ui/Menus.h"

#include <QMap>
#include <QSet>

namespace {

// Compares the field names in the report catalogue with the data sets that the open accounting
// forms serve. Each form is opened through its menu entry or FormAc, and the main form's report
// component is then asked for a data set by key. The answer depends on which form is open and
// active, so each key is tried right after its form was opened.
class RaporKatalogTesti : public OnBuroTest::TOnBuroKartTesti {
protected:
  void SetUp() override {
    Muhasebe::MuhasebeKaydet();
    TOnBuroKartTesti::SetUp();
  }
  void TearDown() override {
    // Forms that a test never opened are null here, and deleting null does nothing.
    for (TForm *F : std::initializer_list<TForm *>{F_CariF, F_CariBakiyeF, F_CariHrF, F_KasaHrF, F_BankaBakiyeF,
                                                   F_BankaHrkRaporuF, F_BankaProvizyonF, F_KasaHrRapF,
                                                   F_CekSenetRaporuF, K_KasaHrF, K_CariHrF})
      delete F;
    TOnBuroKartTesti::TearDown();
    MuhasebeKurallariKaydet(nullptr);
  }
  static void Ac(const char *AMenu) {
    AnaF->MenuItem(QString::fromLatin1(AMenu))->Click();
    Testing::Settle();
  }
};

TEST_F(RaporKatalogTesti, EveryAccountingFieldOfTheCatalogueIsAColumnOfTheDataSetItNames) {
  ASSERT_TRUE(GirisYap());
  Calistir(QStringLiteral("INSERT INTO CARI (BLKODU, CARIKODU, ADI, SOYADI, UNVANI) "
                          "VALUES (900, 'F900', 'Ali', 'Veli', 'Firma')"));
  // The catalogue's accounting fields by data set key.
  const QStringList Muhasebe{QStringLiteral("CARI"), QStringLiteral("BANKA"), QStringLiteral("CEKSENET")};
  // The keys are chosen by module, CARI, BANKA or CEKSENET, and the cash keys by their prefix
  // KASAHR, whatever module they stand under.
  const QMap<QString, QStringList> Alanlar = RaporKatalogTest::KatalogAlanlari(
      *AnaF->DkRapor->FieldList(), [&](const QString &M, const QString &K) { return Muhasebe.contains(M) || K.startsWith(QStringLiteral("KASAHR")); });
  ASSERT_FALSE(Alanlar.isEmpty());
  QSet<QString> Denenen;
  // Tries one key: the data set must be served and open, and must have every field the catalogue
  // names for it. A failed ASSERT leaves only this lambda, so the key is not added to Denenen and
  // the comparison at the end reports it too.
  auto Dene = [&](const char *AKey) {
    const QString Key = QString::fromLatin1(AKey);
    SCOPED_TRACE(AKey);
    TDataSet *D = nullptr;
    AnaF->DkRapor->DoGetDataSet(Key, D);
    ASSERT_NE(D, nullptr);
    ASSERT_TRUE(D->Active());
    // Without this check, a key the catalogue does not know would pass, as the loop below would
    // have nothing to look at.
    EXPECT_FALSE(Alanlar.value(Key).isEmpty());
    for (const QString &A : Alanlar.value(Key))
      EXPECT_NE(D->FindField(A), nullptr) << A.toStdString();
    Denenen << Key;
  };
  // The lists, each while it is the active form.
  struct TListe {
    const char *Menu;
    // A function and not a pointer, because the form variable is filled only when the menu entry
    // opens the form. A pointer copied while the table is built would still hold the old value.
    std::function<TListeFormu *()> Form;
    std::initializer_list<const char *> Anahtarlar;
  };
  const TListe Listeler[] = {
      {"YCariListe1", [] { return static_cast<TListeFormu *>(F_CariF); }, {"CARILISTE"}},
      {"YCariBakiyeListesi1", [] { return static_cast<TListeFormu *>(F_CariBakiyeF); }, {"CARIBAKIYE", "CARIBAKIYEALT"}},
      {"YCariHareketListesi1", [] { return static_cast<TListeFormu *>(F_CariHrF); },
       {"CARIHRLISTE", "CARIHRLISTEALT", "CARIHRLISTECARI"}},
      {"YHareketIslemRaporu1", [] { return static_cast<TListeFormu *>(F_KasaHrF); },
       {"KASAHRLISTE", "KASAHRLISTEALT", "KASAHRLISTECARI"}},
      {"YBankaBakiyelerListesi1", [] { return static_cast<TListeFormu *>(F_BankaBakiyeF); },
       {"BANKABAKIYE", "BANKABAKIYEALT"}},
      {"YBankaHareketRaporu1", [] { return static_cast<TListeFormu *>(F_BankaHrkRaporuF); },
       {"BANKAHAREKET", "BANKAALTTOPLAM"}},
      {"YPosveProvizyonRaporu1", [] { return static_cast<TListeFormu *>(F_BankaProvizyonF); },
       {"BANKAPROVIZYON", "PROVIZYONALT"}},
      {"YKasaHareketRaporu1", [] { return static_cast<TListeFormu *>(F_KasaHrRapF); },
       {"KASAHR", "KASAHRALT", "KASAHRUST"}},
      {"YCekSenetListesi1", [] { return static_cast<TListeFormu *>(F_CekSenetRaporuF); },
       {"CEKSENETRAPORU", "CEKSENETRAPORUALT"}},
  };
  for (const TListe &Liste : Listeler) {
    SCOPED_TRACE(Liste.Menu);
    Ac(Liste.Menu);
    TListeFormu *F = Liste.Form();
    ASSERT_NE(F, nullptr);
    // Filtering fills the list's data sets before they are asked for; Dene requires them to be
    // active.
    F->Filtrele();
    for (const char *K : Liste.Anahtarlar)
      Dene(K);
  }
  // The cash card's movement while it is the active form (it replaces the cash report's).
  Ac("YKasaHareketGirisi1");
  ASSERT_NE(K_KasaHrF, nullptr);
  // KASAHR was already tried on the cash report. The same key must now come from the cash card, so
  // the card has to be the active form first.
  ASSERT_EQ(AnaF->ActiveMDIChild(), K_KasaHrF);
  Dene("KASAHR");
  // The movement card on an account: its account and its movement.
  Genel::FormAc(K_CariHrF);
  Testing::Settle();
  ASSERT_NE(K_CariHrF, nullptr);
  // The account is handed over through the global SecilenBlKodu, which must be set before
  // AdresBulExecute is called. It stands in for a choice in the account search.
  SecilenBlKodu = 900;
  K_CariHrF->AdresBulExecute(false);
  Testing::Settle();
  Dene("CARIHRCARI");
  Dene("CARIHR");
  QStringList Tum = Alanlar.keys(), Dn = Denenen.values();
  Tum.sort();
  Dn.sort();
  // The test is complete only if the keys tried are exactly the keys in the catalogue. A new
  // catalogue key without a Dene call fails here, and so does a tried key that the catalogue
  // lacks. Both lists are sorted because a QSet has no fixed order, and joined so that a failure
  // shows them side by side.
  EXPECT_EQ(Dn.join(QLatin1Char(' ')).toStdString(), Tum.join(QLatin1Char(' ')).toStdString());
}

} // namespace
