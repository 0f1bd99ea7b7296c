// The main form's report catalogue as the report designer reads it: every data set of a
// line (the shared lines name several through parallel comma lists) is a data set of its
// module with its caption, holding exactly the fields the lines give it, each once.
#include "dklib/dkrapor/designer/DatabaseEditorU.h"
#include "misafira/shell/RaporKatalogU.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QSet>

TEST(RaporKatalogu, TheDesignerReadsEveryDataSetOfTheSharedLinesWithItsFieldsOnce) {
  const QStringList Satirlar = RaporAlanSatirlari();
  // The fields by module and data set, read line by line.
  QMap<QPair<QString, QString>, QStringList> Beklenen;
  for (const QString &S : Satirlar) {
    if (S.startsWith(QStringLiteral("//")) || S.trimmed().isEmpty())
      continue;
    const QStringList P = S.split(QLatin1Char('|'));
    ASSERT_EQ(P.size(), 7) << S.toStdString();
    const QStringList Moduller = P[0].split(QLatin1Char(',')), ModulBasliklari = P[1].split(QLatin1Char(','));
    const QStringList Veriler = P[2].split(QLatin1Char(',')), VeriBasliklari = P[3].split(QLatin1Char(','));
    ASSERT_EQ(Moduller.size(), Veriler.size()) << S.toStdString();
    ASSERT_EQ(VeriBasliklari.size(), Veriler.size()) << S.toStdString();
    ASSERT_EQ(ModulBasliklari.size(), Moduller.size()) << S.toStdString();
    for (int I = 0; I < Veriler.size(); ++I)
      Beklenen[{Moduller[I], Veriler[I]}] << P[4];
  }
  ASSERT_GE(Beklenen.size(), 40);
  TDzCatalogue K;
  K.Load(Satirlar, [](const QString &A) { return A; });
  for (auto I = Beklenen.cbegin(); I != Beklenen.cend(); ++I) {
    const QString Modul = I.key().first, Veri = I.key().second;
    SCOPED_TRACE((Modul + QLatin1Char('/') + Veri).toStdString());
    bool Var = false;
    for (const auto &[Anahtar, Baslik] : K.Tables(Modul))
      if (Anahtar == Veri) {
        Var = true;
        EXPECT_FALSE(Baslik.trimmed().isEmpty());
      }
    EXPECT_TRUE(Var);
    QStringList Alanlar;
    for (const auto &[Alan, Baslik] : K.Fields(Modul, Veri)) {
      Alanlar << Alan;
      EXPECT_FALSE(Baslik.trimmed().isEmpty()) << Alan.toStdString();
    }
    QStringList Sirali = I.value();
    Sirali.sort();
    Alanlar.sort();
    EXPECT_EQ(Alanlar, Sirali);
    EXPECT_EQ(QSet<QString>(Sirali.cbegin(), Sirali.cend()).size(), Sirali.size()) << "a field listed twice";
  }
}
