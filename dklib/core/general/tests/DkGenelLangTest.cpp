/*
 * Checks how TDkGenelCmp translates interface texts, takes over the installer's language choice
 * and collects database field names from sort combos into a texts file. The translation tests call
 * _() with and without a TFileSearch. Collecting depends on a marker file, so those tests point
 * HOME at the test folder first. DkGenelLangBulk builds a main form whose menu items open list
 * forms; the run clicks an item, lets the form fill its combo, collects the new names and closes
 * the form. A work list on disk lets a stopped run go on.
 */
#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/general/DkMessagesU.h"
#include "dklib/core/general/DkStorageU.h"
#include "dklib/core/general/FileSearchU.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IniFiles.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "testing/Screenshot.h"
#include "testing/TestHome.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Replaces the whole file and creates its folder. ASSERT_TRUE leaves only this helper when the
// file cannot be opened; the calling test runs on.
void WriteUtf8(const QString &AFileName, const QString &AText) {
  QDir().mkpath(QFileInfo(AFileName).absolutePath());
  QFile F(AFileName);
  ASSERT_TRUE(F.open(QIODevice::WriteOnly));
  F.write(AText.toUtf8());
}

// A missing file reads as an empty string, so a test that must tell the two apart also needs
// QFile::exists. A byte order mark is dropped, so the expected text is the same with or without
// one.
QString ReadUtf8(const QString &AFileName) {
  QFile F(AFileName);
  if (!F.open(QIODevice::ReadOnly))
    return QString();
  QByteArray D = F.readAll();
  if (D.startsWith("\xEF\xBB\xBF"))
    D.remove(0, 3);
  return QString::fromUtf8(D);
}

// Both a real combo box and a TComponent, so that it can be owned by the plain TComponent used as
// the form and be found by its component name.
class TTestCombo : public QComboBox, public TComponent {
public:
  explicit TTestCombo(TComponent *AOwner) : TComponent(AOwner) {}
};

} // namespace

TEST(DkGenelLang, WithoutTranslatorTheTextIsDecoded) {
  TDkGenelCmp G;
  // Only the escapes are decoded; the accelerator stays for the caller's caption.
  EXPECT_EQ(G._("&Kaydet"), "&Kaydet");
  EXPECT_EQ(G._("a^Mb"), "a\r\nb");
  EXPECT_EQ(G._("Kayd^Tı sil"), "Kayd'ı sil");
  EXPECT_EQ(G._("a=b"), "a=b");
}

TEST(DkGenelLang, Escaping) {
  const std::vector<std::pair<QString, QString>> Encode = {
      {"&Kaydet", "Kaydet"},       {"&Kay&det", "Kaydet"},      {"a\r\nb", "a^Mb"},
      {"a\rb\nc", "a^Mb^Mc"},      {"O'nun", "O^Tnun"},         {"x=y", "x=y"},
      {"\r\n\r\n", "^M^M"},        {"", ""},
  };
  for (const auto &[In, Out] : Encode)
    EXPECT_EQ(TDkGenelCmp::LangStrEncode(In), Out) << In.toStdString();
  // Decoding knows ^M and ^T; another pair such as ^E stays as it is. Encoding cannot be fully
  // undone: the ampersands are gone, and a lone \r comes back as \r\n.
  EXPECT_EQ(TDkGenelCmp::LangStrDecode("a^Mb^Tc^Ed"), "a\r\nb'c^Ed");
}

TEST(DkGenelLang, WithTranslatorTheLanguageFileIsUsed) {
  const QString Lng = Testing::Home() + "Language/English.lng";
  WriteUtf8(Lng, QStringLiteral("Tamam=OK\r\nİptal=Cancel\r\nKaydet=Save\r\nSatır^Mİki=Line^MTwo\r\n"));
  TDkGenelCmp G;
  TFileSearch Fs;
  G.FileSearch = &Fs;
  // A translator without a language file: the texts come back decoded.
  EXPECT_EQ(G._("&Kaydet"), "Kaydet");
  Fs.SetFilename(Lng);
  // The text is encoded before the lookup, so "&Kaydet" is searched as "Kaydet" and the
  // accelerator is lost. The line break in the two-line text below likewise becomes ^M to match
  // its key, and the ^M of the translation is decoded on the way back.
  EXPECT_EQ(G._("&Kaydet"), "Save");
  EXPECT_EQ(G._(QStringLiteral("İptal")), "Cancel");
  EXPECT_EQ(G._("Tamam"), "Tamam"); // the first line is a header
  EXPECT_EQ(G._(QStringLiteral("Satır\r\nİki")), "Line\r\nTwo");
  EXPECT_EQ(G._("Yok^Mbu"), "Yok\r\nbu");
}

TEST(DkGenelLang, TurkceAraYuzLowersOnlyAToZ) {
  TDkGenelCmp G;
  EXPECT_TRUE(G.TurkceAraYuz()); // no translator
  TFileSearch Fs;
  G.FileSearch = &Fs;
  // Only the file name counts, after either kind of slash. With A to Z alone lowered, "TURKCE.LNG"
  // becomes "turkce.lng" and matches, while "TÜRKÇE.LNG" becomes "tÜrkÇe.lng" and does not.
  const std::vector<std::pair<QString, bool>> Cases = {
      {QStringLiteral("Türkçe.lng"), true},  {"TURKCE.LNG", true},
      {QStringLiteral("TÜRKÇE.LNG"), false}, {"English.lng", false},
      {QStringLiteral("/opt/m/Language/türkçe.lng"), true},
      {QStringLiteral("C:\\Prog\\Language\\Turkce.lng"), true},
      // No language file loaded: the program's own texts.
      {QString(), true},
  };
  for (const auto &[Name, Turkce] : Cases) {
    Fs.SetFilename(Name);
    EXPECT_EQ(G.TurkceAraYuz(), Turkce) << Name.toStdString();
  }
}

TEST(DkGenelLang, InstallerLanguageGoesIntoAnIniFile) {
  TDkGenelCmp G;
  const QString Sel = Testing::Home() + "SelectedLang.Ini";
  WriteUtf8(Sel, "LANGUAGEFILE=English\r\n");
  const QString AyarName = Testing::Home() + "ayar.ini";
  {
    // The scope ends this object before Back opens the same file, so the value checked below comes
    // from disk. The default "?" would show a missing key.
    TMemIniFile Ini(AyarName, TEncoding::UTF8);
    G.IlkCalistirmaDilAyarla(&Ini, "DIL");
  }
  EXPECT_FALSE(QFile::exists(Sel));
  TMemIniFile Back(AyarName, TEncoding::UTF8);
  EXPECT_EQ(Back.ReadString("", "DIL", "?"), "English");
}

TEST(DkGenelLang, InstallerLanguageGoesIntoAStorage) {
  TDkGenelCmp G;
  // The name is in lower case here and in mixed case in the test before: the installer's file is
  // found either way. LANGUAGEFILE is also found below another line.
  WriteUtf8(Testing::Home() + "selectedlang.ini", "X=1\r\nLANGUAGEFILE=Deutsch\r\n");
  TDkStorage St;
  St.SetFileName(Testing::Home() + "Settings/Ini/ayar.ini");
  G.IlkCalistirmaDilAyarla(&St, "LANGUAGE");
  EXPECT_FALSE(QFile::exists(Testing::Home() + "selectedlang.ini"));
  EXPECT_EQ(St.GetStoredValue("LANGUAGE").toString(), "Deutsch");
  // St is still alive and the test never calls SaveValues, so the value must have reached the file
  // during the calls above.
  TMemIniFile Back(Testing::Home() + "Settings/Ini/ayar.ini", TEncoding::UTF8);
  EXPECT_EQ(Back.ReadString("DkStored", "LANGUAGE", "?"), "Deutsch");
}

TEST(DkGenelLang, WithoutTheInstallerFileNothingChanges) {
  TDkGenelCmp G;
  TDkStorage St;
  G.IlkCalistirmaDilAyarla(&St, "LANGUAGE");
  EXPECT_EQ(St.GetStoredValue("LANGUAGE").toString(), "");
  // Counted after the read, so this also shows that asking for an unknown name adds no item.
  EXPECT_EQ(St.StoredValues()->Count(), 0);
}

TEST(DkGenelLang, DeveloperCollectsTheSortComboItems) {
  const QByteArray SavedHome = qgetenv("HOME");
  qputenv("HOME", Testing::Home().toUtf8());
  TDkGenelCmp G;
  TComponent Form;
  auto *Combo = new TTestCombo(&Form);
  Combo->SetName("ComboSIRA2");
  Combo->addItems({"Seçiniz", "CARI.ADI", "CARI.SOYADI", "OZELALANTANIM_X.Y", "TUTAR"});
  const QString Out = Testing::Home() + "dil.lng";
  WriteUtf8(Out, "Başlık=Header\r\nTUTAR=Amount\r\n");

  G.VeritabaniDilDosyasiCikarTek(Out, &Form); // without the marker file: nothing
  EXPECT_EQ(ReadUtf8(Out), "Başlık=Header\r\nTUTAR=Amount\r\n");

  WriteUtf8(TDkGenelCmp::DeveloperLangMarkerFile(), "");
  G.VeritabaniDilDosyasiCikarTek(Out, &Form);
  qputenv("HOME", SavedHome);
  // The first entry is a prompt and is left out. CARI.ADI adds itself and then its table CARI;
  // CARI.SOYADI adds only itself because CARI is already there. The OZELALANTANIM_ entry is
  // skipped, and TUTAR keeps its existing translation. New names get a single blank as their
  // value.
  EXPECT_EQ(ReadUtf8(Out), QStringLiteral("Başlık=Header\r\nTUTAR=Amount\r\nCARI.ADI= \r\nCARI= \r\n"
                                          "CARI.SOYADI= \r\n"));
}

// ---------------------------------------------------------------------------------------
// The developer's bulk run over the main form's menu

namespace {

class DkGenelLangBulk : public testing::Test {
protected:
  void SetUp() override {
    SavedHome = qgetenv("HOME");
    qputenv("HOME", Testing::Home().toUtf8());
    WriteUtf8(TDkGenelCmp::DeveloperLangMarkerFile(), "");
    QDir().mkpath(Testing::Home() + "Language");
    Main.reset(CreateForm<TForm>(nullptr));
    Main->SetName(QStringLiteral("AnaForm"));
    Main->resize(800, 500);
    Main->SetFormStyle(fsMDIForm);
    Menu = new TMainMenu(Main.get());
    Application->SetMainForm(Main.get());
    Main->Show();
    // Answers the messages in place of a user and keeps their texts, so that ExpectFinished can
    // require exactly one, the closing message.
    G.OnMessageHook = [this](bool &AAccept, DkGenel::TMesajHookType AKind, const QString &AText, int &) {
      Shown << AText;
      EXPECT_EQ(AKind, DkGenel::mhtMesajBilgi);
      AAccept = true;
    };
  }
  void TearDown() override {
    // The application must let go of the main form before the form is destroyed, or it would keep
    // a dangling pointer.
    Application->SetMainForm(nullptr);
    Main.reset();
    qputenv("HOME", SavedHome);
  }

  // A menu item of the main form under AParent (the menu bar when nullptr); without AClick
  // it has no click handler.
  TMenuItem *Item(const QString &AName, const std::function<void()> &AClick, TMenuItem *AParent = nullptr) {
    auto *I = new TMenuItem(Main.get());
    I->SetName(AName);
    I->SetCaption(AName);
    if (AClick)
      I->OnClick = [this, AName, AClick](TObject *) {
        // Recorded before AClick runs, so an item whose handler throws still counts as clicked.
        // AName and AClick are captured by value because the handler outlives this call.
        Clicked << AName;
        FlagDuringClicks = FlagDuringClicks && G.VeritabaniDilIslemi;
        WorkListAtClick << ReadUtf8(TDkGenelCmp::VeritabaniDilIsListesi());
        AClick();
      };
    (AParent ? AParent : Menu->Items())->Add(I);
    return I;
  }

  // A list form in the MDI client. Its sort combo gets AItems only when the form loads its
  // default settings (WM_DEFAULTAYARYUKLE); AInFilterPanel puts the combo on the filter panel.
  TForm *ListForm(const QString &AName, const QStringList &AItems, bool AInFilterPanel) {
    auto *F = CreateForm<TForm>(Main.get());
    F->SetName(AName);
    F->SetCaption(AName);
    F->resize(380, 140);
    TComboBox *Combo = nullptr;
    if (AInFilterPanel) {
      auto *Panel = new TPanel(F);
      Panel->SetName(QStringLiteral("FR_FilterSort1"));
      Panel->SetParent(F);
      Panel->SetAlign(alTop);
      // Owned by the panel and not by the form, so the collector has to look inside the filter
      // panel to find it.
      Combo = new TComboBox(Panel);
      Combo->SetParent(Panel);
    } else {
      Combo = new TComboBox(F);
      Combo->SetParent(F);
    }
    Combo->SetName(QStringLiteral("ComboSIRA2"));
    Combo->SetBounds(8, 8, 240, 24);
    // The names can reach the texts file only if the run sends this message before it reads the
    // combo. The handler also takes the test's one screenshot, at the first form that gets here.
    F->SetMessageHandler(WM_DEFAULTAYARYUKLE, [this, F, Combo, AItems](TMessage &) {
      Combo->addItems(AItems);
      if (Screenshot.isEmpty())
        Screenshot = Testing::SaveScreenshot(Main->grab(), QStringLiteral("dil_toplu_") + F->Name() + ".png");
    });
    // With caFree a close destroys the form, which turns its QPointer in Opened null;
    // ExpectFinished relies on that.
    F->OnClose = [](TObject *, TCloseAction &A) { A = caFree; };
    F->SetFormStyle(fsMDIChild);
    Opened << F;
    return F;
  }

  // The bulk run, the menu in the main form's menu bar.
  void Run(const QString &ADosyaAdi) {
    Main->SetMenu(Menu);
    G.VeritabaniDilDosyasiCikarToplu(ADosyaAdi);
  }

  QString Lng() const { return Testing::Home() + "Language/Database.lng"; }
  QString Ekler() const { return Testing::Home() + "Language/Database_Ekler.lng"; }

  // The run is over: the flag is down, the work list gone, every list form closed and the
  // end was told.
  void ExpectFinished() {
    EXPECT_FALSE(G.VeritabaniDilIslemi);
    EXPECT_FALSE(QFile::exists(TDkGenelCmp::VeritabaniDilIsListesi()));
    EXPECT_EQ(Main->MDIChildCount(), 0);
    for (const QPointer<TForm> &F : Opened)
      EXPECT_TRUE(F.isNull()) << "a list form stays open";
    EXPECT_EQ(Shown, QStringList({QStringLiteral("İşlem tamamlandı.")}));
  }

  QByteArray SavedHome;
  TDkGenelCmp G;
  std::unique_ptr<TForm> Main;
  TMainMenu *Menu = nullptr;
  QStringList Shown, Clicked, WorkListAtClick;
  QList<QPointer<TForm>> Opened;
  // Starts true and is and-ed at each click, so one click with the flag down leaves it false for
  // good. It also stays true when nothing is clicked, so it means something only next to a check
  // of Clicked.
  bool FlagDuringClicks = true;
  QString Screenshot;
};

// ODA.NO is in both lists on purpose: the second form must not add it again.
const QStringList RezItems = {QStringLiteral("Seçiniz"), "REZERVASYON.GIRIS", "REZERVASYON.CIKIS",
                              "OZELALANTANIM_REZ.RENK", "ODA.NO"};
const QStringList OdaItems = {QStringLiteral("Seçiniz"), "ODA.NO", "ODA.TIP", "FIYAT"};

} // namespace

TEST_F(DkGenelLangBulk, EveryListFormOfTheMenuIsCollected) {
  TMenuItem *Listeler = Item("YListeler1", nullptr);
  Item("YRezervasyonListesi1", [this] { ListForm("RezListeF", RezItems, true); }, Listeler);
  Item("YYeniUretimYapParcalama1", [this] { ListForm("UretimF", {"x", "URETIM.KOD"}, false); }, Listeler);
  Item("YOdaListesi1", [this] { ListForm("OdaListeF", OdaItems, false); }, Listeler);
  // A texts file of an earlier run goes; the texts added by hand close the new one.
  WriteUtf8(Lng(), "ESKI.ALAN= \r\n");
  WriteUtf8(Ekler(), QStringLiteral("Kayıt Tarihi=Kayıt Tarihi\r\nTOPLAM= \r\n"));

  Run(Lng());

  // The run goes down into the submenu and clicks in menu order. The parent without a handler is
  // not recorded, and YYeniUretimYapParcalama1 is passed over although it has one, so URETIM.KOD
  // must not appear in the file.
  EXPECT_EQ(Clicked, QStringList({"YRezervasyonListesi1", "YOdaListesi1"}));
  EXPECT_TRUE(FlagDuringClicks) << "the forms open while the flag is up";
  // The work list is on disk before each form opens: what is left, the current one first.
  EXPECT_EQ(WorkListAtClick, QStringList({"YRezervasyonListesi1\r\nYOdaListesi1\r\n", "YOdaListesi1\r\n"}));
  // The first form gives its two REZERVASYON fields with their table, then ODA.NO and ODA. The
  // second adds only ODA.TIP and FIYAT; FIYAT has no dot and therefore no table line. The
  // hand-written lines follow unchanged.
  EXPECT_EQ(ReadUtf8(Lng()), QStringLiteral("REZERVASYON.GIRIS= \r\nREZERVASYON= \r\nREZERVASYON.CIKIS= \r\n"
                                            "ODA.NO= \r\nODA= \r\nODA.TIP= \r\nFIYAT= \r\n"
                                            "Kayıt Tarihi=Kayıt Tarihi\r\nTOPLAM= \r\n"));
  ExpectFinished();
  ASSERT_FALSE(Screenshot.isEmpty());
}

TEST_F(DkGenelLangBulk, AStoppedRunGoesOnWhereItStopped) {
  Item("YRezervasyonListesi1", [this] { ListForm("RezListeF", RezItems, true); });
  Item("YOdaListesi1", [this] { ListForm("OdaListeF", OdaItems, false); });
  // An existing work list marks a stopped run: only the items named in it are clicked, and the
  // texts file is kept and extended instead of started anew.
  WriteUtf8(TDkGenelCmp::VeritabaniDilIsListesi(), "YOdaListesi1\r\n");
  WriteUtf8(Lng(), "REZERVASYON.GIRIS= \r\nODA= \r\n");

  Run(Lng());

  EXPECT_EQ(Clicked, QStringList({"YOdaListesi1"}));
  // ODA was already in the file, so ODA.NO is added without a second table line.
  EXPECT_EQ(ReadUtf8(Lng()), "REZERVASYON.GIRIS= \r\nODA= \r\nODA.NO= \r\nODA.TIP= \r\nFIYAT= \r\n");
  ExpectFinished();
}

TEST_F(DkGenelLangBulk, AFormThatFailsToOpenIsSkipped) {
  Item("YBozukListe1", [] { throw Exception(QStringLiteral("Form açılamadı")); });
  // Fails after its form came up: the form is still collected and closed.
  Item("YYarimListe1", [this] {
    ListForm("YarimListeF", {"-", "FATURA.NO"}, false);
    throw Exception(QStringLiteral("Veri açılamadı"));
  });
  Item("YOdaListesi1", [this] { ListForm("OdaListeF", OdaItems, false); });

  // Errors from a click handler stay inside the run. They are not shown either, since
  // ExpectFinished accepts no message but the closing one.
  EXPECT_NO_THROW(Run(Lng()));

  EXPECT_EQ(Clicked, QStringList({"YBozukListe1", "YYarimListe1", "YOdaListesi1"}));
  EXPECT_EQ(ReadUtf8(Lng()), "FATURA.NO= \r\nFATURA= \r\nODA.NO= \r\nODA= \r\nODA.TIP= \r\nFIYAT= \r\n");
  ExpectFinished();
}

TEST_F(DkGenelLangBulk, AnErrorThatBreaksTheRunOffLowersTheFlag) {
  Item("YRezervasyonListesi1", [this] { ListForm("RezListeF", RezItems, true); });
  Item("YOdaListesi1", [this] { ListForm("OdaListeF", OdaItems, false); });
  // The texts file cannot be written: its folder is missing.
  const QString Lost = Testing::Home() + "Yok/Database.lng";

  // Unlike an error while a form opens, a failed write reaches the caller.
  EXPECT_THROW(Run(Lost), Exception);

  EXPECT_FALSE(G.VeritabaniDilIslemi) << "the main form would keep every later error to itself";
  // Only the first item was clicked, so the names are written after each form and not once at the
  // end. ExpectFinished does not fit here, because the work list has to remain.
  EXPECT_EQ(Clicked, QStringList({"YRezervasyonListesi1"}));
  // The work list stays, the broken item first, for the run that goes on.
  EXPECT_EQ(ReadUtf8(TDkGenelCmp::VeritabaniDilIsListesi()), "YRezervasyonListesi1\r\nYOdaListesi1\r\n");
  EXPECT_TRUE(Shown.isEmpty());
}
