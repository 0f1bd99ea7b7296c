// The start and the end of the registered-taxpayer query: the integrator parameters, the
// program code, the developer marker and the cache.
#include "dklib/edoc/common/DkEStateCustomerQueryOtelU.h"

#include "platform/rtl/DateTime.h"
#include "platform/rtl/ProgramFolder.h"
#include "testing/TestHome.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace DkEStateCustomerQueryOtelU;

TEST(Integrator, IsCreatedWithoutAnIntegrator) {
  TIntegrator I;
  EXPECT_EQ(I.IntegratorType, DkEGenelU::IT_None);
  EXPECT_TRUE(I.IntegratorName.isEmpty() && I.CompanyCode.isEmpty() && I.IdNumber.isEmpty() &&
              I.UserName.isEmpty() && I.UserPass.isEmpty());
  TCacheItem C;
  EXPECT_TRUE(C.JSonData.isEmpty());
  EXPECT_EQ(C.DateTime, 0);
}

TEST(CustomerQuery, InitMakesTheCacheAndDoneFreesItWithItsItems) {
  // The program folder one level below the test's folder, so that its parent is ours.
  const QByteArray Saved = qgetenv("MISAFIRA_HOME");
  qputenv("MISAFIRA_HOME", (Testing::Home() + QStringLiteral("Program")).toUtf8());
  EXPECT_EQ(CustomerCache(), nullptr);

  InitCustomerQuery(QStringLiteral("MSF"));
  ASSERT_NE(CustomerCache(), nullptr);
  EXPECT_TRUE(CustomerCache()->empty());
  EXPECT_EQ(ProgramKodu(), QStringLiteral("MSF"));
  EXPECT_FALSE(ProgramciDosyasiVar());

  auto Item = std::make_unique<TCacheItem>();
  Item->JSonData = QStringLiteral("{\"unvan\":\"Deniz Otel\"}");
  Item->DateTime = Now();
  (*CustomerCache())[QStringLiteral("efatura1234567890")] = std::move(Item);

  // A second start keeps the cache and its items; it notes the marker anew.
  QFile Marker(Testing::Home() + QStringLiteral("programci_dil_dosyasi.txt"));
  ASSERT_TRUE(Marker.open(QIODevice::WriteOnly));
  Marker.close();
  InitCustomerQuery(QStringLiteral("MSF2"));
  EXPECT_EQ(ProgramKodu(), QStringLiteral("MSF2"));
  EXPECT_TRUE(ProgramciDosyasiVar());
  ASSERT_EQ(CustomerCache()->size(), 1u);
  EXPECT_EQ(CustomerCache()->at(QStringLiteral("efatura1234567890"))->JSonData,
            QStringLiteral("{\"unvan\":\"Deniz Otel\"}"));

  DoneCustomerQuery();
  EXPECT_EQ(CustomerCache(), nullptr);
  DoneCustomerQuery();
  // Made again, empty.
  InitCustomerQuery(QStringLiteral("MSF"));
  ASSERT_NE(CustomerCache(), nullptr);
  EXPECT_TRUE(CustomerCache()->empty());
  DoneCustomerQuery();
  qputenv("MISAFIRA_HOME", Saved);
}
