// The taxpayer query's answer record on a real hotel database: no integrator, an
// integrator chosen, and the document-kind texts of the notices.
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/edoc/common/DkEStateCustomerQueryOtelU.h"
#include "testing/DkTestConnection.h"
#include "testing/HotelDatabase.h"

#include <gtest/gtest.h>

using namespace DkEStateCustomerQueryOtelU;

TEST(DkEStateCustomerQueryKayit, DocumentKindText) {
  EXPECT_EQ(DocumentKindText(cdkEFatura), QStringLiteral("e-Fatura"));
  EXPECT_EQ(DocumentKindText(0), QStringLiteral("e-Fatura"));
  EXPECT_TRUE(DocumentKindText(cdkEArsiv).isEmpty());
  EXPECT_TRUE(DocumentKindText(7).isEmpty());
}

TEST(DkEStateCustomerQueryKayit, TheQueryIsNotSuccessfulAndSaysWhy) {
  auto Con = Testing::OpenConnection(Testing::HotelDatabase());
  TDkGenelCmp Genel;
  TIntegrator Entegrator;
  const struct {
    const char *Ne;
    const char *Sql; // run before the query
    const char *VergiNo;
    const char *Hata;
  } Durumlar[] = {
      {"no settings row", "", "1234567890",
       "e-Fatura ayarlarında entegratör seçilmemiş; çevrimiçi mükellef sorgulaması yapılamadı."},
      {"an empty number", "", "  ", "Sorgulanacak vergi numarası boş."},
      {"no integrator chosen", "INSERT INTO EFATURA_AYAR (BLKODU, ENTEGRATOR) VALUES (1, 0)", "1234567890",
       "e-Fatura ayarlarında entegratör seçilmemiş; çevrimiçi mükellef sorgulaması yapılamadı."},
      {"the integrator column empty", "UPDATE EFATURA_AYAR SET ENTEGRATOR=NULL", "1234567890",
       "e-Fatura ayarlarında entegratör seçilmemiş; çevrimiçi mükellef sorgulaması yapılamadı."},
      {"an integrator chosen", "UPDATE EFATURA_AYAR SET ENTEGRATOR=2", " 1234567890 ",
       "Çevrimiçi mükellef sorgulaması bu sürümde kullanılamıyor."},
  };
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Ne);
    if (*D.Sql) {
      Con->ExecSQL(QString::fromUtf8(D.Sql));
      Con->Commit();
    }
    for (bool EArsiv : {false, true}) {
      TCustomerQueryResult R;
      R.Success = R.Registered = true;
      R.ErrorMessage = QStringLiteral("eski");
      QueryCustomerToRecord(&Genel, EArsiv, QString::fromUtf8(D.VergiNo), R, Con.get(), Entegrator);
      EXPECT_FALSE(R.Success);
      EXPECT_FALSE(R.Registered);
      EXPECT_EQ(R.IdentityNo, QString::fromUtf8(D.VergiNo).trimmed());
      EXPECT_EQ(R.ErrorMessage, QString::fromUtf8(D.Hata));
    }
  }
}
