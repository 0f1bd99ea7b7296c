// The balance list's sums against the procedure pack's rounding: for every precision the
// program offers, the list statement's rounded debit and credit of each account are the
// very doubles SAYIYUVARLA gives for the account's sum (sums of whole amounts with the
// floating point's residue, halves and the snap just below them, both signs, tiny and huge
// sums, values at the edge of the plain road and spread values), and so are its balance and
// side.
#include "misafira/accounting/F_CariBakiyeU.h"
#include "misafira/shell/tests/ShellTestDb.h"
#include "platform/db/ADQuery.h"
#include "platform/db/Fields.h"
#include "testing/DkTestConnection.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QRandomGenerator>

#include <cmath>
#include <cstring>

namespace {

class F_CariBakiyeTesti : public ShellTest::TVeriModuluTesti {};

// The bits of a double (+0 and -0 differ).
quint64 Bitler(double A) {
  quint64 B;
  std::memcpy(&B, &A, sizeof B);
  return B;
}

TEST_F(F_CariBakiyeTesti, TheListsRoundedSumsAreTheRoundingFunctionsToTheBit) {
  // The movements of each account: its sum is the case.
  QList<QList<double>> Hesaplar = {
      {100.10, 25.25, 0.15},       {0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1},
      {7.30, 7.30, 7.30},          {1.005},
      {2.675},                     {-2.675},
      {1.00499},                   {1.0049},
      {0.004},                     {0.005},
      {0.0049},                    {-0.005},
      {1e-7},                      {-1e-7},
      {0},                         {0.125},
      {0.5},                       {2.5},
      {-2.5},                      {1.4999999},
      {1234567.89},                {9999999.99},
      {12345678.91},               {123456789.12},
      {1.00000000999},             {1.0000000101},
      {0.99999999},                {-1234.565},
      {0.3, -0.1, -0.2},           {1e12 + 0.01},
      {-0.0049999},                {0.0050001}};
  QRandomGenerator R(97);
  for (int I = 0; I < 120; ++I) {
    QList<double> L;
    const double Olcek = std::pow(10.0, R.bounded(-3, 8));
    for (int K = 0; K < 1 + R.bounded(6); ++K)
      L << (R.generateDouble() - 0.3) * Olcek;
    Hesaplar << L;
  }
  {
    auto C = Testing::OpenConnection(Yol);
    C->StartTransaction();
    int Hr = 0;
    for (int A = 0; A < Hesaplar.size(); ++A) {
      C->ExecSQL(QStringLiteral("INSERT INTO CARI (BLKODU, CARIKODU, ADI) VALUES (?, ?, 'Hesap')"),
                 {A + 1, QStringLiteral("C%1").arg(A + 1)});
      // The credit side takes the same amounts with the sign turned.
      for (double V : Hesaplar[A])
        C->ExecSQL(QStringLiteral("INSERT INTO CARIHR (BLKODU, BLCRKODU, BORC, ALACAK) VALUES (?, ?, ?, ?)"),
                   {++Hr, A + 1, V, -V});
    }
    C->Commit();
  }
  auto C = Testing::OpenConnection(Yol);
  for (int H = 0; H <= 5; ++H) {
    SCOPED_TRACE(H);
    // What the function gives for each account's sums.
    QMap<qint64, std::pair<double, double>> Beklenen;
    {
      TADQuery Q;
      Q.SetConnection(C.get());
      Q.Open(QStringLiteral("SELECT BLCRKODU, SAYIYUVARLA(SUM(COALESCE(BORC, 0)), %1), "
                            "SAYIYUVARLA(SUM(COALESCE(ALACAK, 0)), %1) FROM CARIHR GROUP BY BLCRKODU")
                 .arg(H));
      for (; !Q.Eof(); Q.Next())
        Beklenen[Q.Fields()[0]->AsLargeInt()] = {Q.Fields()[1]->AsFloat(), Q.Fields()[2]->AsFloat()};
    }
    ASSERT_EQ(Beklenen.size(), Hesaplar.size());
    TADQuery Q;
    Q.SetConnection(C.get());
    Q.Open(TF_CariBakiyeF::BakiyeSatirlari(H).join(QLatin1Char('\n')));
    int Satir = 0;
    for (; !Q.Eof(); Q.Next(), ++Satir) {
      const qint64 K = Q.FieldByName(QStringLiteral("BLCRKODU"))->AsLargeInt();
      SCOPED_TRACE(K);
      const double Borc = Q.FieldByName(QStringLiteral("BORC"))->AsFloat();
      const double Alacak = Q.FieldByName(QStringLiteral("ALACAK"))->AsFloat();
      EXPECT_EQ(Bitler(Borc), Bitler(Beklenen[K].first)) << Borc << " " << Beklenen[K].first;
      EXPECT_EQ(Bitler(Alacak), Bitler(Beklenen[K].second)) << Alacak << " " << Beklenen[K].second;
      EXPECT_EQ(Bitler(Q.FieldByName(QStringLiteral("BAKIYE"))->AsFloat()),
                Bitler(std::fabs(Beklenen[K].first - Beklenen[K].second)));
      const QString Taraf = Beklenen[K].first > Beklenen[K].second   ? QStringLiteral("Borç")
                            : Beklenen[K].first < Beklenen[K].second ? QStringLiteral("Alacak")
                                                                     : QStringLiteral("Sıfır");
      EXPECT_EQ(Q.FieldByName(QStringLiteral("BTR"))->AsString(), Taraf);
    }
    EXPECT_EQ(Satir, Hesaplar.size());
  }
}

} // namespace
