// The small routines of unit Genel that carry a decision: durations, "=" parts, countries,
// the e-document filter lists, memory datasets and grid columns built at run time, the
// look-ups of rooms and users, the grid's select-all button and the text prompt.
#include "misafira/shell/GenelU.h"
#include "misafira/shell/tests/ShellTestDb.h"

#include "dklib/controls/DkButtonsU.h"
#include "dklib/controls/DkDBEditU.h"
#include "dklib/controls/filter/DkFiltreComboBoxU.h"
#include "dklib/controls/filter/DkFiltreLangEditU.h"
#include "dklib/controls/filter/DkFiltreMultiEditU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "dklib/core/general/DkStorageU.h"
#include "misafira/shell/AnaFormU.h"
#include "platform/db/DataSource.h"
#include "platform/db/Fields.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/StdCtrls.h"
#include "testing/EventLoop.h"
#include "testing/ModalWindow.h"
#include "testing/Screenshot.h"
#include "testing/TestHome.h"

#include <QDir>
#include <QFontMetrics>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A memory dataset with the fields given (name and type), open and empty.
std::unique_ptr<TDkMemoryData> Tablo(const QList<QPair<QString, TFieldType>> &AAlanlar) {
  // CreateFieldOfType returns an owning pointer; release() gives that ownership up before the
  // field is attached to the dataset by SetDataSet.
  auto T = std::make_unique<TDkMemoryData>();
  for (const auto &A : AAlanlar) {
    TField *F = CreateFieldOfType(A.second).release();
    F->SetFieldName(A.first);
    // Text fields alone take a length. The names stored by the tests are far shorter than 40
    // characters.
    if (A.second == ftString)
      F->Size = 40;
    F->SetDataSet(T.get());
  }
  // Opened after the last field is attached, so callers get a dataset whose fields are complete
  // and can append at once.
  T->Open();
  return T;
}

// Walks the dataset with its own cursor and leaves it past the last row. A caller that needs a
// certain current record must position it again afterwards.
QStringList Satirlar(TDataSet *ADs, const QString &AAlan) {
  QStringList R;
  for (ADs->First(); !ADs->Eof(); ADs->Next())
    R << ADs->FieldByName(AAlan)->AsString();
  return R;
}

} // namespace

TEST(GenelAraclar, DurationsAndEqualsParts) {
  // Weeks, days, hours and minutes are split off in turn, and a part that is zero is left out.
  // 1500 minutes are 1440 + 60, so one day and one hour; 3 * 10080 + 5 goes straight from weeks to
  // minutes. The week, day and hour parts are followed by a blank and the minutes are not, which
  // is why "1 Gün 1 Saat " ends in one. Zero and negative input give an empty text.
  const struct {
    qint64 Dakika;
    const char *Metin;
  } Sureler[] = {{1500, "1 Gün 1 Saat "},
                 {10080, "1 Hafta "},
                 {0, ""},
                 {-30, ""},
                 {59, "59 Dakika"},
                 {61, "1 Saat 1 Dakika"},
                 {10080 + 1440 + 60 + 1, "1 Hafta 1 Gün 1 Saat 1 Dakika"},
                 {3 * 10080 + 5, "3 Hafta 5 Dakika"}};
  for (const auto &S : Sureler) {
    // The result comes back through the parameter. Starting from "eski" shows that an empty result
    // is really written and not just left over from an empty variable.
    QString Metin = QStringLiteral("eski");
    Genel::SureMetni(S.Dakika, Metin);
    EXPECT_EQ(Metin, QString::fromUtf8(S.Metin)) << S.Dakika;
  }
  // N counts from 1, so N = 2 of "A=B=C" is "B". Blanks around a part are trimmed, and two signs
  // in a row enclose an empty part that still counts. An N of 0, or one past the last part, clears
  // the output instead of leaving the old text.
  const struct {
    const char *Metin;
    int N;
    const char *Parca;
  } Parcalar[] = {{"A=B=C", 2, "B"}, {"A=B=C", 4, ""}, {"A=B=C", 1, "A"}, {"A=B=C", 3, "C"}, {" A = B ", 2, "B"},
                  {"A=B=C", 0, ""},  {"", 1, ""},      {"A==C", 2, ""}};
  for (const auto &P : Parcalar) {
    QString Parca = QStringLiteral("eski");
    Genel::EsittirParcasi(QString::fromUtf8(P.Metin), P.N, Parca);
    EXPECT_EQ(Parca, QString::fromUtf8(P.Parca)) << P.Metin << " " << P.N;
  }
  EXPECT_EQ(Genel::AyAdlari.size(), 12);
  EXPECT_EQ(Genel::AyAdlari.first(), QStringLiteral("Ocak"));
  // The list counts from 0, so a month number has to be lowered by one: August, month 8, is at
  // index 7.
  EXPECT_EQ(Genel::AyAdlari.at(7), QStringLiteral("Ağustos"));
  EXPECT_EQ(Genel::AyAdlari.last(), QStringLiteral("Aralık"));
  EXPECT_EQ(Genel::GunAdlari, QStringList({"Pazartesi", "Salı", "Çarşamba", "Perşembe", "Cuma", "Cumartesi",
                                           "Pazar"}));
}

TEST(GenelAraclar, CountriesByCodeAndByName) {
  // The code is trimmed but compared with its case, so " DEU " is found and "tc" is not. Unlike
  // EsittirParcasi, a miss leaves the caller's text as it was, so callers must set a sensible
  // value beforehand.
  const struct {
    const char *Kod;
    const char *Ad; // "eski": not found, the text unchanged
  } Ulkeler[] = {{"TC", "TÜRKİYE"},
                 {" DEU ", "GERMANY"},
                 {"KKTC", "KUZEY KIBRIS TURK CUMHURİYETİ"},
                 {"tc", "eski"},
                 {"XYZ", "eski"},
                 {"", "eski"}};
  for (const auto &U : Ulkeler) {
    QString Ad = QStringLiteral("eski");
    Genel::UlkeAdiBul(QString::fromUtf8(U.Kod), Ad);
    EXPECT_EQ(Ad, QString::fromUtf8(U.Ad)) << U.Kod;
  }
  // The reverse look-up keeps the same rules: outer blanks are dropped, the case must match
  // ("Germany" misses GERMANY), and an unknown name does not touch the output.
  const struct {
    const char *Ad;
    const char *Kod;
  } Adlar[] = {{"GERMANY", "DEU"}, {"  TÜRKİYE ", "TC"}, {"KUZEY KIBRIS TURK CUMHURİYETİ", "KKTC"},
               {"Germany", "eski"}, {"ATLANTIS", "eski"}};
  for (const auto &A : Adlar) {
    QString Kod = QStringLiteral("eski");
    Genel::UlkeKoduBul(QString::fromUtf8(A.Ad), Kod);
    EXPECT_EQ(Kod, QString::fromUtf8(A.Kod)) << A.Ad;
  }
}

TEST(GenelAraclar, EDocumentFilterListsOfEveryKindOfControl) {
  const QStringList Hepsi = {"Tümü", "Hayır", "e-Fatura", "e-Arşiv"};
  // Items and Values run in parallel, so both must have the same length. Hayir matters only
  // together with EArsiv: the third row passes false and still gets "Hayır" with value "0". IlkBos
  // puts an empty item with an empty value in front, which is why the last row has two empty
  // values, one for the blank and one for "Tümü".
  const struct {
    const char *Ne;
    bool EArsiv, Hayir, IlkBos;
    QStringList Items, Values;
  } Durumlar[] = {
      {"with e-archive and no", true, true, false, Hepsi, {"", "0", "1", "2"}},
      {"with e-archive, without no", true, false, false, {"Tümü", "e-Fatura", "e-Arşiv"}, {"", "1", "2"}},
      {"without e-archive no is always there", false, false, false, {"Tümü", "Hayır", "e-Fatura"}, {"", "0", "1"}},
      {"an empty first entry", true, true, true, {"", "Tümü", "Hayır", "e-Fatura", "e-Arşiv"}, {"", "", "0", "1", "2"}},
  };
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Ne);
    TDkFiltreComboBox Filtre;
    // Old entries in both lists must be gone afterwards, so the filling replaces the contents and
    // does not append to them.
    Filtre.Items().Add(QStringLiteral("eski"));
    Filtre.Values().Add(QStringLiteral("x"));
    Genel::EBelgeFiltreDoldur(true, D.EArsiv, &Filtre, D.Hayir, D.IlkBos);
    EXPECT_EQ(Filtre.Items().ToStringList(), D.Items);
    EXPECT_EQ(Filtre.Values().ToStringList(), D.Values);

    TDkLangComboBox Dil;
    // The same call finds out the kind of control by itself. For this one the values belong in
    // FieldList, for the others in a list of values.
    Genel::EBelgeFiltreDoldur(true, D.EArsiv, &Dil, D.Hayir, D.IlkBos);
    EXPECT_EQ(Dil.Items().ToStringList(), D.Items);
    EXPECT_EQ(Dil.FieldList().ToStringList(), D.Values);

    TDkFiltreLangEdit Edit(nullptr, false);
    Genel::EBelgeFiltreDoldur(true, D.EArsiv, &Edit, D.Hayir, D.IlkBos);
    EXPECT_EQ(Edit.DK_Items().ToStringList(), D.Items);
    EXPECT_EQ(Edit.DK_Values().ToStringList(), D.Values);

    TDkDBComboBox Veri;
    Genel::EBelgeFiltreDoldur(true, D.EArsiv, &Veri, D.Hayir, D.IlkBos);
    EXPECT_EQ(Veri.Items().ToStringList(), D.Items);
    EXPECT_EQ(Veri.Values().ToStringList(), D.Values);

    // A plain combo has only its items.
    TComboBox Duz;
    Genel::EBelgeFiltreDoldur(true, D.EArsiv, &Duz, D.Hayir, D.IlkBos);
    EXPECT_EQ(Duz.Items().ToStringList(), D.Items);
  }
  // Not asked to fill, or a control without lists: nothing changes.
  TDkFiltreComboBox Filtre;
  Filtre.Items().Add(QStringLiteral("eski"));
  Genel::EBelgeFiltreDoldur(false, true, &Filtre, true, true);
  EXPECT_EQ(Filtre.Items().ToStringList(), QStringList{"eski"});
  TEdit Yazi;
  Genel::EBelgeFiltreDoldur(true, true, &Yazi, true, true);
  EXPECT_TRUE(Yazi.Text().isEmpty());
  // There is no result to compare for a null control; the check is that the call returns normally.
  Genel::EBelgeFiltreDoldur(true, true, nullptr, true, true);
}

TEST(GenelAraclar, FieldsAndColumnsBuiltAtRunTime) {
  Genel::TCreateDataSetField Alanlar;
  int Sayi = 0;
  // Two inputs are changed on the way. A width of 0 becomes 64, while 120, 50 and 40 are kept. A
  // caption of blanks hides the column even when it is asked to be visible, as for GIZLI; the
  // caption itself stays as given.
  const struct {
    const char *Ad;
    TFieldType Tur;
    int Boyut;
    const char *Baslik;
    int Genislik;
    bool Gorunur;
    int BeklenenGenislik;
    bool BeklenenGorunur;
  } Girdiler[] = {
      {"ODANO", ftString, 10, "Oda No", 0, true, 64, true},
      {"TUTAR", ftFloat, 0, "Tutar", 120, true, 120, true},
      {"GIZLI", ftInteger, 0, "   ", 50, true, 50, false},
      {"KAPALI", ftString, 5, "Kapalı", 40, false, 40, false},
  };
  for (const auto &G : Girdiler) {
    // Each call appends one entry and raises Sayi by one. The reference points into Alanlar, so it
    // is used within this pass alone: the next append may move the entries.
    Genel::TDataSetField &A =
        Genel::DinamikAlanEkle(Alanlar, Sayi, G.Tur, QString::fromLatin1(G.Ad), G.Boyut, QString::fromUtf8(G.Baslik),
                               G.Genislik, clYellow, taCenter, taRightJustify, G.Gorunur);
    SCOPED_TRACE(G.Ad);
    EXPECT_EQ(A.FieldName, QString::fromLatin1(G.Ad));
    EXPECT_EQ(A.Tag, 0);
    // Fatal on purpose, since the lines below go through this pointer.
    ASSERT_NE(A.Colums, nullptr);
    EXPECT_EQ(A.Colums->Width(), G.BeklenenGenislik);
    EXPECT_EQ(A.Colums->Visible(), G.BeklenenGorunur);
    EXPECT_EQ(A.Colums->Title().Caption(), QString::fromUtf8(G.Baslik));
    EXPECT_EQ(A.Colums->Color(), clYellow);
    // The two alignments follow each other in the argument list and are easily swapped. The first,
    // taCenter, is for the heading and the second, taRightJustify, for the cells; different values
    // make a mix-up show.
    EXPECT_EQ(A.Colums->Alignment(), taRightJustify);
    EXPECT_EQ(A.Colums->Title().Alignment(), taCenter);
  }
  EXPECT_EQ(Sayi, 4);
  ASSERT_EQ(Alanlar.size(), 4u);
  // The templates survive the array growing.
  EXPECT_EQ(Alanlar[0].Colums->Title().Caption(), QStringLiteral("Oda No"));

  // Dataset, source and grid are declared in this order so that they are destroyed in reverse: the
  // grid goes before the source it reads from, and the source before the dataset.
  TDkMemoryData Tablo;
  TDataSource Kaynak;
  Kaynak.SetDataSet(&Tablo);
  TDKRXDBGrid Grid;
  Grid.SetDataSource(&Kaynak);
  // The fields are made while the dataset is still closed, and Open follows. Nothing exists yet in
  // the dataset or the grid, so clearing is not asked for.
  Genel::DinamikAlanlariOlustur(&Tablo, &Grid, Alanlar, false);
  Tablo.Open();
  // A wrong count ends the test here, before the indexed reads below could go out of range.
  ASSERT_EQ(Tablo.FieldCount(), 4);
  EXPECT_EQ(Tablo.Fields()[0]->FieldName(), QStringLiteral("ODANO"));
  EXPECT_EQ(Tablo.Fields()[0]->DataType(), ftString);
  EXPECT_EQ(Tablo.Fields()[0]->Size, 10);
  EXPECT_EQ(Tablo.Fields()[1]->DataType(), ftFloat);
  ASSERT_EQ(Grid.Columns().Count(), 4);
  EXPECT_EQ(Grid.Columns()[1]->FieldName(), QStringLiteral("TUTAR"));
  EXPECT_EQ(Grid.Columns()[1]->Width(), 120);
  EXPECT_FALSE(Grid.Columns()[2]->Visible());

  // Built again from a shorter list, clearing first: only its fields and columns remain.
  Genel::TCreateDataSetField Yeni;
  int YeniSayi = 0;
  Genel::DinamikAlanEkle(Yeni, YeniSayi, ftInteger, QStringLiteral("ADET"), 0, QStringLiteral("Adet"), 30, clWindow,
                         taLeftJustify, taLeftJustify, true);
  // The dataset is still open from the first round. The call closes it to rebuild the fields and
  // does not open it again, so that is left to the caller.
  Genel::DinamikAlanlariOlustur(&Tablo, &Grid, Yeni, true);
  EXPECT_FALSE(Tablo.Active());
  Tablo.Open();
  ASSERT_EQ(Tablo.FieldCount(), 1);
  EXPECT_EQ(Tablo.Fields()[0]->FieldName(), QStringLiteral("ADET"));
  ASSERT_EQ(Grid.Columns().Count(), 1);
  EXPECT_EQ(Grid.Columns()[0]->Title().Caption(), QStringLiteral("Adet"));
}

TEST(GenelAraclar, MemoryDataCopiesRowsAsText) {
  // The two tables differ on purpose. YAS is a number here and text in the target, so 30 must
  // arrive as "30"; FAZLA has no partner in the target and must be passed over without an error.
  auto Kaynak = Tablo({{"ADI", ftString}, {"YAS", ftInteger}, {"FAZLA", ftString}});
  for (const auto &[Ad, Yas] : {std::pair{"Ali", 30}, std::pair{"Ece", 25}, std::pair{"Can", 41}}) {
    Kaynak->Append();
    Kaynak->FieldByName(QStringLiteral("ADI"))->SetAsString(QString::fromLatin1(Ad));
    Kaynak->FieldByName(QStringLiteral("YAS"))->SetAsInteger(Yas);
    Kaynak->Post();
  }
  auto Hedef = Tablo({{"ADI", ftString}, {"YAS", ftString}, {"YALNIZ_HEDEF", ftString}});
  Hedef->Close();

  // Every row, the closed target opened; the target's own field stays empty.
  Genel::MemoryDataVeriAktar(Kaynak.get(), Hedef.get(), false, true);
  ASSERT_TRUE(Hedef->Active());
  EXPECT_EQ(Satirlar(Hedef.get(), QStringLiteral("ADI")), QStringList({"Ali", "Ece", "Can"}));
  EXPECT_EQ(Satirlar(Hedef.get(), QStringLiteral("YAS")), QStringList({"30", "25", "41"}));
  EXPECT_EQ(Hedef->State(), dsBrowse);
  // Again without emptying: appended.
  Genel::MemoryDataVeriAktar(Kaynak.get(), Hedef.get(), false, true);
  // Three rows from the first transfer and three from this one, with no check for duplicates.
  EXPECT_EQ(Hedef->RecordCount(), 6);
  // Emptied, one row for the current record, left for the caller to post.
  Kaynak->First();
  // The cursor chooses the row to be copied, so it is moved to the second one, "Ece". The first or
  // last row could also be hit by a transfer that ignores the current record.
  Kaynak->Next();
  // The third argument empties the target first, so the six earlier rows are gone and the count
  // after Post is 1. With the last argument false, the new row is left in insert state and is not
  // stored until the caller posts it.
  Genel::MemoryDataVeriAktar(Kaynak.get(), Hedef.get(), true, false);
  EXPECT_EQ(Hedef->State(), dsInsert);
  EXPECT_EQ(Hedef->FieldByName(QStringLiteral("ADI"))->AsString(), QStringLiteral("Ece"));
  Hedef->Post();
  EXPECT_EQ(Hedef->RecordCount(), 1);

  // Null entries in the list are skipped. The datasets are emptied and left open, not closed.
  Genel::MemoryDataSifirla({Hedef.get(), Kaynak.get(), nullptr});
  EXPECT_TRUE(Hedef->Active() && Kaynak->Active());
  EXPECT_EQ(Hedef->RecordCount(), 0);
  EXPECT_EQ(Kaynak->RecordCount(), 0);
}

TEST(GenelAraclar, AverageCharacterAndTheTextPrompt) {
  QFont Yazi(QStringLiteral("DejaVu Sans"), 9);
  QSize Boyut;
  Genel::OrtalamaKarakterBoyu(Yazi, Boyut);
  const QFontMetrics M(Yazi);
  // The average covers the 52 Latin letters in both cases and is a whole number, so the division
  // rounds down.
  EXPECT_EQ(Boyut.width(), M.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 52);
  EXPECT_EQ(Boyut.height(), M.height());
  EXPECT_GT(Boyut.width(), 0);

  const struct {
    const char *Buton;
    bool Sonuc;
    const char *Deger;
  } Durumlar[] = {{"BtnTamam", true, "Yeni değer"}, {"BtnVazgec", false, "Eski"}};
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Buton);
    // This variable is both the text offered and the result. With BtnVazgec it must still read
    // "Eski", although the edit was changed before the click.
    QString Deger = QStringLiteral("Eski");
    bool Secili = false;
    int Uzunluk = 0;
    QString Resim;
    // The driver has to exist before MetinSor is called, because that call does not return until
    // its window is closed. What the window shows is copied into the outer variables and checked
    // after the call.
    Testing::TModalDriver Surucu([&](QWidget *W) {
      auto *Edit = W->findChild<TEdit *>(QStringLiteral("EditDeger"));
      auto *Buton = W->findChild<TButton *>(QString::fromLatin1(D.Buton));
      if (!Edit || !Buton)
        return false;
      // Lets pending events run first, so that the selection is read as the user would find it.
      Testing::Settle();
      // Must be read before SetText below replaces the text. The old value is selected on opening,
      // so typing overwrites it.
      Secili = Edit->selectedText() == QStringLiteral("Eski");
      Uzunluk = Edit->maxLength();
      Edit->SetText(QStringLiteral("Yeni değer"));
      Resim = Testing::SaveScreenshot(W->grab(), QStringLiteral("GenelAraclarMetinSor.png"));
      // Comes last in the driver, since the click ends the prompt and the edit should not be used
      // after it.
      Buton->Click();
      return true;
    });
    EXPECT_EQ(Genel::MetinSor(QStringLiteral("Oda Notu"), QStringLiteral("Odanın notunu yazınız:"), Deger), D.Sonuc);
    EXPECT_TRUE(Surucu.Acted);
    EXPECT_EQ(Deger, QString::fromUtf8(D.Deger));
    EXPECT_TRUE(Secili);
    EXPECT_EQ(Uzunluk, 255);
    EXPECT_FALSE(Resim.isEmpty());
  }
}

TEST(GenelAraclar, TheSelectAllButtonTogglesTheWholeGrid) {
  auto T = Tablo({{"ADI", ftString}});
  for (const char *Ad : {"Ali", "Ece", "Can"})
    T->AppendRecord({QString::fromLatin1(Ad)});
  TDataSource Kaynak;
  Kaynak.SetDataSet(T.get());
  TDKRXDBGrid Grid;
  // Without dgMultiSelect the grid could not hold the three selected rows that the test counts.
  Grid.SetOptions(Grid.Options() | dgRowSelect | dgMultiSelect);
  Grid.SetDataSource(&Kaynak);
  TImageList Resimler;
  TDkSpeedButton Buton;
  // The last two arguments are image numbers: 4 for the button when nothing is selected and 5 when
  // everything is. The routine sets the image list on the button as well, so the button needs no
  // preparation.
  Genel::GridTumunuSec(&Buton, &Grid, &Resimler, 4, 5);
  EXPECT_EQ(Grid.SelectedRows().size(), 3u);
  EXPECT_EQ(Buton.ImageIndex(), 5);
  EXPECT_EQ(Buton.ImageList(), &Resimler);
  // The same call now clears, because all three rows are selected. What it does follows from the
  // state of the grid, so the caller keeps no flag.
  Genel::GridTumunuSec(&Buton, &Grid, &Resimler, 4, 5);
  EXPECT_TRUE(Grid.SelectedRows().empty());
  EXPECT_EQ(Buton.ImageIndex(), 4);
  // Some rows selected: all of them again.
  Grid.selectRow(1);
  Genel::GridTumunuSec(&Buton, &Grid, &Resimler, 4, 5);
  EXPECT_EQ(Grid.SelectedRows().size(), 3u);
}

TEST(GenelAraclar, FoldersAreMadeUnderTheProgramFolder) {
  QString Dizin;
  Genel::AyarIniDizini(Dizin);
  // The path ends with a slash, so a file name can be appended directly.
  EXPECT_TRUE(Dizin.endsWith(QStringLiteral("Settings/Ini/")));
  EXPECT_TRUE(QDir(Dizin).exists());
  TDkZenvaraGenelCmp G;
  // The PDF folder is built from the global object's TempDizini, so the global has to be set
  // before the call.
  gDkZenvaraGenel = &G;
  G.LoginUserName = QStringLiteral("RESEPSIYON");
  Genel::EFaturaPDFDizini(Dizin);
  // The global points to a local object and must be reset before that goes out of scope. Keep
  // ASSERT checks, which leave the test early, out of the lines between setting and resetting it.
  gDkZenvaraGenel = nullptr;
  EXPECT_EQ(Dizin, G.TempDizini() + QStringLiteral("EFatura_PDF/"));
  EXPECT_TRUE(QDir(Dizin).exists());
}

namespace {

class GenelAraclarVeri : public ShellTest::TVeriModuluTesti {
protected:
  void SetUp() override {
    // The base class must run first, as DM is used directly after it.
    TVeriModuluTesti::SetUp();
    DM->Ana_DB->Open();
  }
  void TearDown() override {
    // The form goes before the base class takes down the rest. Tests that create no form pass
    // through here too, as deleting a null pointer does nothing; resetting AnaF keeps the next
    // test from seeing a freed form.
    delete AnaF;
    AnaF = nullptr;
    TVeriModuluTesti::TearDown();
  }
};

} // namespace

TEST_F(GenelAraclarVeri, RoomBlockFlagByKey) {
  Calistir(QStringLiteral("INSERT INTO ODA_KAYIT (ODABLKODU, BLOKEAKTIF) VALUES (5, 1)"));
  Calistir(QStringLiteral("INSERT INTO ODA_KAYIT (ODABLKODU, BLOKEAKTIF) VALUES (6, NULL)"));
  Calistir(QStringLiteral("INSERT INTO ODA_KAYIT (ODABLKODU, BLOKEAKTIF) VALUES (7, 0)"));
  // The key is trimmed, so " 5 " finds room 5. A NULL flag, an unknown key and an empty one are
  // all answered with 0. "5 OR 1=1" gives 0 as well: taken as part of the condition it would match
  // every row, room 5 included.
  const struct {
    const char *Kod;
    int Sonuc;
  } Durumlar[] = {{"5", 1}, {" 5 ", 1}, {"6", 0}, {"7", 0}, {"99", 0}, {"", 0}, {"5 OR 1=1", 0}};
  for (const auto &D : Durumlar)
    EXPECT_EQ(Genel::OdaBlokeAktifMi(QString::fromUtf8(D.Kod)), D.Sonuc) << D.Kod;
}

TEST_F(GenelAraclarVeri, UserFilterListsOnlyForTheAdministrator) {
  Calistir(QStringLiteral("INSERT INTO PERSONEL (BLPERKODU, USERNAME) VALUES (1, 'AYSE')"));
  Calistir(QStringLiteral("INSERT INTO PERSONEL (BLPERKODU, USERNAME) VALUES (2, 'MEHMET')"));
  TComboBox A, B;
  A.Items().Add(QStringLiteral("eski"));
  // Without this right the call does nothing at all; old entries stay and are not cleared.
  G->Yetkili = false;
  Genel::KullaniciFiltreDoldur({&A, &B});
  EXPECT_EQ(A.Items().ToStringList(), QStringList{"eski"});
  G->Yetkili = true;
  // The second round fills the same combos again. The size of 4 therefore also shows that the
  // entries of the first round were replaced, and the null in the list that such entries are
  // skipped.
  for (auto Tur : {DkGenel::dbtFirebird, DkGenel::dbtSQLServer}) {
    G->DatabaseType = Tur;
    Genel::KullaniciFiltreDoldur({&A, nullptr, &B});
    const QString Yonetici = Tur == DkGenel::dbtFirebird ? QStringLiteral("SYSDBA") : QStringLiteral("sa");
    for (TComboBox *C : {&A, &B}) {
      QStringList Liste = C->Items().ToStringList();
      ASSERT_EQ(Liste.size(), 4);
      // The first entry is a single blank, not an empty string, followed by the administrator
      // login of the database type.
      EXPECT_EQ(Liste.mid(0, 2), QStringList({" ", Yonetici}));
      Liste = Liste.mid(2);
      // The order of the users is not part of the check, so they are sorted before comparing.
      Liste.sort();
      EXPECT_EQ(Liste, QStringList({"AYSE", "MEHMET"}));
    }
  }
  // The loop ends on SQL Server; the type is set back before the teardown runs.
  G->DatabaseType = DkGenel::dbtFirebird;
}

// The three lines of a multi-choice filter edit.
void Alanlar(TDkFiltreMultiEdit &AEdit) {
  TStringList Metin, Ad;
  Metin.Assign(QStringList{"Bir", "İki", "Üç"});
  Ad.Assign(QStringList{"BIR", "IKI", "UC"});
  AEdit.SetDK_FieldsText(Metin);
  AEdit.SetDK_FieldsName(Ad);
}

TEST_F(GenelAraclarVeri, FilterChecksAreKeptInTheLocalSettings) {
  AnaF = new TAnaF(nullptr);
  AnaF->FSAyar->SetFileName(Testing::Home() + QStringLiteral("ayar.ini"));
  TDkFiltreMultiEdit Edit;
  Alanlar(Edit);
  Edit.DK_SetCheckedValue(QStringLiteral("BIR") + Edit.DK_ValueSep() + QStringLiteral("UC"));
  // The expected value is taken from the edit itself, so the test does not depend on how the
  // choice is written.
  const QString Kayitli = Edit.DK_GetCheckedValue();
  ASSERT_FALSE(Kayitli.isEmpty());
  // The second argument is the direction: 0 stores the checks under the name, and 1, used further
  // down, brings them back.
  Genel::FiltreDegeriSakla(&Edit, 0, QStringLiteral("ODA_DURUM"));
  // Written to the file: read back through a store of its own.
  TDkStorage Okuyucu;
  // The name starts out with an empty value, so a match can come from the file alone.
  Okuyucu.SetStoredValue(QStringLiteral("ODA_DURUM"), QString());
  Okuyucu.SetFileName(Testing::Home() + QStringLiteral("ayar.ini"));
  Okuyucu.RestoreValues();
  EXPECT_EQ(Okuyucu.GetStoredValue(QStringLiteral("ODA_DURUM")).toString(), Kayitli);

  // Nothing is checked in this new edit, so the final match shows that the checks were restored.
  TDkFiltreMultiEdit Yeni;
  Alanlar(Yeni);
  Genel::FiltreDegeriSakla(&Yeni, 1, QStringLiteral("ODA_DURUM"));
  EXPECT_EQ(Yeni.DK_GetCheckedValue(), Kayitli);
}
