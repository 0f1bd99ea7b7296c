// The font configuration the start reads: the same fonts, and the same font chosen with the
// same rendering settings for every request, as fontconfig's own reading gives.
#include "misafira/shell/YaziTipiAyarlariU.h"

#include <QByteArray>
#include <QStringList>

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

struct TAyarSil {
  void operator()(FcConfig *C) const { FcConfigDestroy(C); }
};
using TAyar = std::unique_ptr<FcConfig, TAyarSil>;

QByteArray Metin(FcPattern *P) {
  FcChar8 *S = FcNameUnparse(P);
  const QByteArray B(reinterpret_cast<const char *>(S));
  FcStrFree(S);
  return B;
}

// The configuration's fonts, each as its whole pattern.
QStringList Fontlar(FcConfig *C) {
  QStringList L;
  if (FcFontSet *S = FcConfigGetFonts(C, FcSetSystem))
    for (int I = 0; I < S->nfont; ++I)
      L << QString::fromUtf8(Metin(S->fonts[I]));
  L.sort();
  return L;
}

// What the configuration chooses for a request given as a font name ("Tahoma-12:bold"): the
// best match with everything it renders with, then the families of the fallback order.
QByteArray Secim(FcConfig *C, const char *AIstek) {
  FcPattern *P = FcNameParse(reinterpret_cast<const FcChar8 *>(AIstek));
  FcConfigSubstitute(C, P, FcMatchPattern);
  FcDefaultSubstitute(P);
  FcResult R = FcResultNoMatch;
  QByteArray B;
  if (FcPattern *M = FcFontMatch(C, P, &R)) {
    if (FcPattern *Son = FcFontRenderPrepare(C, P, M)) {
      B = Metin(Son);
      FcPatternDestroy(Son);
    }
    FcPatternDestroy(M);
  }
  if (FcFontSet *S = FcFontSort(C, P, FcFalse, nullptr, &R)) {
    for (int I = 0; I < S->nfont; ++I) {
      FcChar8 *Aile = nullptr;
      if (FcPatternGetString(S->fonts[I], FC_FAMILY, 0, &Aile) == FcResultMatch)
        B += '|' + QByteArray(reinterpret_cast<const char *>(Aile));
    }
    FcFontSetDestroy(S);
  }
  FcPatternDestroy(P);
  return B;
}

TEST(YaziTipiAyarlari, ChoosesEveryFontAsFontconfigsOwnReadingDoes) {
  const TAyar Kendi(FcInitLoadConfigAndFonts());
  if (!Kendi || Fontlar(Kendi.get()).isEmpty())
    GTEST_SKIP() << "fontconfig finds no fonts on this machine";
  const TAyar Bizim(YaziTipiAyarlariOku());
  ASSERT_TRUE(Bizim) << "the configuration fontconfig reads could not be read";
  EXPECT_EQ(Fontlar(Bizim.get()), Fontlar(Kendi.get()));
  // The program's own fonts (Tahoma, not installed here), the generic names and the usual
  // families, in the sizes and styles the forms use.
  for (const char *Aile : {"Tahoma", "Sans Serif", "sans-serif", "serif", "monospace", "DejaVu Sans", "Arial",
                           "Times New Roman", "Courier New", "Verdana", "MS Sans Serif", "Segoe UI"})
    for (const char *Bicim : {"-8", "-9:bold", "-12", "-24:bold", "-26:italic"}) {
      const QByteArray Istek = QByteArray(Aile) + Bicim;
      EXPECT_EQ(Secim(Bizim.get(), Istek.constData()), Secim(Kendi.get(), Istek.constData())) << Istek.constData();
    }
}

TEST(YaziTipiAyarlari, AConfigurationThatCannotBeReadIsLeftToFontconfig) {
  const QByteArray Onceki = qgetenv("FONTCONFIG_FILE");
  const bool Vardi = qEnvironmentVariableIsSet("FONTCONFIG_FILE");
  qputenv("FONTCONFIG_FILE", "/nonexistent/misafira-fonts.conf");
  const TAyar Bizim(YaziTipiAyarlariOku());
  if (Vardi)
    qputenv("FONTCONFIG_FILE", Onceki);
  else
    qunsetenv("FONTCONFIG_FILE");
  EXPECT_FALSE(Bizim);
}

} // namespace
