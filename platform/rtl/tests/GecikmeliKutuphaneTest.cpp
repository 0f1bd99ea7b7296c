// A library loaded at the first call of one of its functions: found, missing, or missing
// the function asked for.
#include "platform/rtl/GecikmeliKutuphane.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace {

// As a library's unit holds it: one object for the program.
TGecikmeliKutuphane &Zlib() {
  static TGecikmeliKutuphane K("libz.so.1");
  return K;
}

TEST(GecikmeliKutuphaneTest, AFunctionIsTheLibrarysOwnAndALibraryIsLoadedOnce) {
  TGecikmeliKutuphane &Z = Zlib();
  EXPECT_FALSE(Z.Yuklu());
  const char *Surum = DK_GECIKMELI(Zlib(), zlibVersion)();
  ASSERT_TRUE(Z.Yuklu());
  // The same library as the one the header describes.
  EXPECT_EQ(QByteArray(Surum).left(2), QByteArray(ZLIB_VERSION).left(2));
  void *Ilk = Z.Tutamak();
  EXPECT_EQ(Z.Tutamak(), Ilk);
  EXPECT_TRUE(Z.Hata().isEmpty());
}

TEST(GecikmeliKutuphaneTest, AMissingLibraryOrFunctionIsSaidInTheUsersWordsAtTheCall) {
  TGecikmeliKutuphane Yok("libmisafira-olmayan-kitaplik.so.9");
  try {
    Yok.Fonksiyon("herhangi");
    FAIL() << "no exception";
  } catch (const EGecikmeliKutuphane &E) {
    EXPECT_TRUE(E.Message.startsWith(QStringLiteral("libmisafira-olmayan-kitaplik.so.9 kitaplığı yüklenemedi;")))
        << E.Message.toStdString();
    // The loader's own words follow.
    EXPECT_TRUE(E.Message.contains(QStringLiteral("libmisafira-olmayan-kitaplik.so.9: cannot open")))
        << E.Message.toStdString();
  }
  EXPECT_EQ(Yok.Tutamak(), nullptr);
  EXPECT_FALSE(Yok.Hata().isEmpty());

  TGecikmeliKutuphane Z("libz.so.1");
  try {
    Z.Fonksiyon("misafira_olmayan_islev");
    FAIL() << "no exception";
  } catch (const EGecikmeliKutuphane &E) {
    EXPECT_TRUE(E.Message.startsWith(QStringLiteral("libz.so.1 kitaplığında misafira_olmayan_islev işlevi bulunamadı;")))
        << E.Message.toStdString();
  }
  // The library itself stays usable.
  EXPECT_NE(reinterpret_cast<decltype(&zlibVersion)>(Z.Fonksiyon("zlibVersion"))(), nullptr);
}

} // namespace
