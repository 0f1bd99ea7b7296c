// The form translator on data grids: titles the language file knows are translated and
// take the language font with their cells; the originals come back; the Turkish file
// leaves titles and fonts alone.
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/general/FileSearchU.h"
#include "platform/rtl/CodePage.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Forms.h"
#include "testing/TestHome.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Form is declared before Grid because members are initialised in declaration order and the grid
// is built from Form.get(). The grid belongs to the form, so the raw pointer is good only while
// Form lives.
struct TGridForm {
  std::unique_ptr<TForm> Form{CreateForm<TForm>(nullptr)};
  TDBGrid *Grid = new TDBGrid(Form.get());
  TGridForm() {
    Grid->SetName(QStringLiteral("DBGrid1"));
    for (const auto &[F, T] : {std::pair{"ADI", "Adı"}, std::pair{"SEHIR", "Şehir"}, std::pair{"KOD", "Kod"}}) {
      TColumn *C = Grid->Columns().Add();
      C->SetFieldName(QString::fromUtf8(F));
      C->Title().SetCaption(QString::fromUtf8(T));
    }
  }
  TColumn *Col(int I) const { return Grid->Columns().Items(I); }
};

// Writes one fixed dictionary under the given name, so what differs between callers' files is the
// name alone. The entry "Kodu" is close to the grid's title "Kod" but not equal to it, which makes
// the third column the unknown title.
QString Lng(const QString &AName) {
  const QString Path = Testing::Home() + AName;
  WriteTextFile(Path, QStringLiteral("Dil\r\nAdı=Name\r\nŞehir=City\r\nKodu=Code\r\n"), TEncoding::UTF8);
  return Path;
}

} // namespace

TEST(GridTranslation, FoundTitlesAreTranslatedAndTakeTheLanguageFont) {
  TGridForm F;
  TFileSearch T;
  T.SetFilename(Lng(QStringLiteral("english.lng")));
  // The blanks around the name must be dropped: the fonts are compared with plain "Verdana" below.
  T.LngFontName = QStringLiteral(" Verdana ");
  const TFont Before = F.Col(2)->Font();
  T.DilDosyasiYukle(F.Form.get(), true);
  EXPECT_EQ(F.Col(0)->Title().Caption(), QStringLiteral("Name"));
  EXPECT_EQ(F.Col(1)->Title().Caption(), QStringLiteral("City"));
  EXPECT_EQ(F.Col(2)->Title().Caption(), QStringLiteral("Kod"));
  for (int I : {0, 1}) {
    EXPECT_EQ(F.Col(I)->Font().Name, QStringLiteral("Verdana")) << I;
    EXPECT_EQ(F.Col(I)->Title().Font().Name, QStringLiteral("Verdana")) << I;
  }
  EXPECT_EQ(F.Col(2)->Font(), Before) << "a title the file does not know keeps its font";
  EXPECT_FALSE(F.Col(2)->FontAssigned());
  // The form's record puts the titles back.
  T.ReLoadOrginal(F.Form.get());
  EXPECT_EQ(F.Col(0)->Title().Caption(), QStringLiteral("Adı"));
  EXPECT_EQ(F.Col(1)->Title().Caption(), QStringLiteral("Şehir"));
  // A column that went meanwhile is not touched.
  T.DilDosyasiYukle(F.Form.get(), true);
  // Deleting column 0 moves "Şehir" from place 1 to place 0. A restore that went by place would
  // now write "Adı" on it.
  F.Grid->Columns().Delete(0);
  T.ReLoadOrginal(F.Form.get());
  EXPECT_EQ(F.Col(0)->Title().Caption(), QStringLiteral("Şehir"));
}

TEST(GridTranslation, TheTurkishFileLeavesTitlesAndFonts) {
  TGridForm F;
  TFileSearch T;
  // The content is the same as in the English file, so the titles would change if the file's name
  // were not taken into account.
  T.SetFilename(Lng(QStringLiteral("Türkçe.lng")));
  T.DilDosyasiYukle(F.Form.get(), true);
  EXPECT_EQ(F.Col(0)->Title().Caption(), QStringLiteral("Adı"));
  EXPECT_EQ(F.Col(1)->Title().Caption(), QStringLiteral("Şehir"));
  for (int I = 0; I < 3; ++I)
    EXPECT_FALSE(F.Col(I)->FontAssigned()) << I;
}

TEST(GridTranslation, TheProgramsGridTakesTheSameBranch) {
  std::unique_ptr<TForm> Form(CreateForm<TForm>(nullptr));
  auto *Grid = new TDKRXDBGrid(Form.get());
  TColumn *C = Grid->Columns().Add();
  C->SetFieldName(QStringLiteral("SEHIR"));
  C->Title().SetCaption(QStringLiteral("Şehir"));
  TFileSearch T;
  T.SetFilename(Lng(QStringLiteral("english.lng")));
  T.DilDosyasiYukle(Form.get(), false);
  EXPECT_EQ(C->Title().Caption(), QStringLiteral("City"));
  // No LngFontName is set in this test, and the translated title is still expected in Tahoma.
  EXPECT_EQ(C->Title().Font().Name, QStringLiteral("Tahoma"));
}
