// The set-up's placing of the default report designs in the program folder: a design it
// placed and nobody changed follows the build, a design the hotel changed stays and the
// build's is put beside it in DefDesign/Yeni/.
#include "misafira/database/VarsayilanTasarimlarU.h"

#include "testing/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

void Yaz(const QString &AYol, const QByteArray &AVeri) {
  QDir().mkpath(QFileInfo(AYol).path());
  QFile F(AYol);
  ASSERT_TRUE(F.open(QIODevice::WriteOnly)) << AYol.toStdString();
  F.write(AVeri);
}

QByteArray Oku(const QString &AYol) {
  QFile F(AYol);
  return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray("(yok)");
}

} // namespace

TEST(VarsayilanTasarimlar, AnUneditedDesignFollowsTheBuildAndAnEditedOneIsKept) {
  Testing::NewHome();
  const QString Yapi = Testing::Home() + QStringLiteral("yapi/"), Program = Testing::Home() + QStringLiteral("program/");
  const QString Tasarim = Program + QStringLiteral("DefDesign/"), Yeni = Tasarim + QStringLiteral("Yeni/");
  using VarsayilanTasarimlar::Yerlestir;
  using L = QStringList;

  // A first build: every design placed, with its fingerprint.
  Yaz(Yapi + QStringLiteral("Fatura.dkrp"), "fatura 1");
  Yaz(Yapi + QStringLiteral("foliorap.dkrp"), "folio 1");
  Yaz(Yapi + QStringLiteral("Sablon.xlsx"), "sablon 1");
  auto R = Yerlestir(Yapi, Program);
  EXPECT_EQ(R.Yerlestirilen, (L{QStringLiteral("Fatura.dkrp"), QStringLiteral("Sablon.xlsx"), QStringLiteral("foliorap.dkrp")}));
  EXPECT_TRUE(R.Yenilenen.isEmpty() && R.Korunan.isEmpty());
  EXPECT_EQ(Oku(Tasarim + QStringLiteral("Fatura.dkrp")), "fatura 1");
  EXPECT_EQ(Oku(Tasarim + QStringLiteral("Tasarimlar.ini")).count('\n'), 3);

  // The hotel changes its folio; a new build brings both designs anew: the invoice, left as
  // placed, is replaced; the folio is kept and the build's lies beside it.
  Yaz(Tasarim + QStringLiteral("foliorap.dkrp"), "the hotel's folio");
  Yaz(Yapi + QStringLiteral("Fatura.dkrp"), "fatura 2");
  Yaz(Yapi + QStringLiteral("foliorap.dkrp"), "folio 2");
  R = Yerlestir(Yapi, Program);
  EXPECT_EQ(R.Yenilenen, L{QStringLiteral("Fatura.dkrp")});
  EXPECT_EQ(R.Korunan, L{QStringLiteral("foliorap.dkrp")});
  EXPECT_TRUE(R.Yerlestirilen.isEmpty());
  EXPECT_EQ(Oku(Tasarim + QStringLiteral("Fatura.dkrp")), "fatura 2");
  EXPECT_EQ(Oku(Tasarim + QStringLiteral("foliorap.dkrp")), "the hotel's folio");
  EXPECT_EQ(Oku(Yeni + QStringLiteral("foliorap.dkrp")), "folio 2");
  EXPECT_FALSE(QFile::exists(Yeni + QStringLiteral("Fatura.dkrp")));

  // The same build again changes nothing; a later one renews the copy beside the folio,
  // which stays the hotel's.
  R = Yerlestir(Yapi, Program);
  EXPECT_TRUE(R.Yerlestirilen.isEmpty() && R.Yenilenen.isEmpty());
  EXPECT_EQ(R.Korunan, L{QStringLiteral("foliorap.dkrp")});
  Yaz(Yapi + QStringLiteral("foliorap.dkrp"), "folio 3");
  Yerlestir(Yapi, Program);
  EXPECT_EQ(Oku(Tasarim + QStringLiteral("foliorap.dkrp")), "the hotel's folio");
  EXPECT_EQ(Oku(Yeni + QStringLiteral("foliorap.dkrp")), "folio 3");

  // The hotel takes the build's over (its own removed): the build's is placed and follows
  // later builds again; the copy beside it is gone.
  QFile::remove(Tasarim + QStringLiteral("foliorap.dkrp"));
  R = Yerlestir(Yapi, Program);
  EXPECT_EQ(R.Yerlestirilen, L{QStringLiteral("foliorap.dkrp")});
  EXPECT_EQ(Oku(Tasarim + QStringLiteral("foliorap.dkrp")), "folio 3");
  EXPECT_FALSE(QFile::exists(Yeni + QStringLiteral("foliorap.dkrp")));
  Yaz(Yapi + QStringLiteral("foliorap.dkrp"), "folio 4");
  R = Yerlestir(Yapi, Program);
  EXPECT_EQ(R.Yenilenen, L{QStringLiteral("foliorap.dkrp")});
  EXPECT_EQ(Oku(Tasarim + QStringLiteral("foliorap.dkrp")), "folio 4");
}

// A design there that no placing of the set-up put (an older set-up's, or the hotel's own)
// is the hotel's unless it is the build's very file.
TEST(VarsayilanTasarimlar, ADesignWithoutAFingerprintIsTheHotelsUnlessItIsTheBuilds) {
  Testing::NewHome();
  const QString Yapi = Testing::Home() + QStringLiteral("yapi/"), Program = Testing::Home() + QStringLiteral("program/");
  const QString Tasarim = Program + QStringLiteral("DefDesign/");
  Yaz(Yapi + QStringLiteral("Fatura.dkrp"), "fatura 1");
  Yaz(Yapi + QStringLiteral("CariHr.dkrp"), "makbuz 1");
  Yaz(Tasarim + QStringLiteral("Fatura.dkrp"), "an older build's invoice");
  Yaz(Tasarim + QStringLiteral("CariHr.dkrp"), "makbuz 1");
  const auto R = VarsayilanTasarimlar::Yerlestir(Yapi, Program);
  EXPECT_EQ(R.Korunan, QStringList{QStringLiteral("Fatura.dkrp")});
  EXPECT_TRUE(R.Yerlestirilen.isEmpty() && R.Yenilenen.isEmpty());
  EXPECT_EQ(Oku(Tasarim + QStringLiteral("Fatura.dkrp")), "an older build's invoice");
  EXPECT_EQ(Oku(Tasarim + QStringLiteral("Yeni/Fatura.dkrp")), "fatura 1");
  // The receipt that is the build's own is taken as placed: it follows the next build.
  Yaz(Yapi + QStringLiteral("CariHr.dkrp"), "makbuz 2");
  EXPECT_EQ(VarsayilanTasarimlar::Yerlestir(Yapi, Program).Yenilenen, QStringList{QStringLiteral("CariHr.dkrp")});
  EXPECT_EQ(Oku(Tasarim + QStringLiteral("CariHr.dkrp")), "makbuz 2");
}
