// The arrivals and overnight statistics: the guests and nights of a month by nationality
// (a stay over the month's end in both months, a same-day stay and a cancelled one never),
// a new facility record's defaults and its exclusive choices, the ten other
// countries, the default country positions and the three table files kept over a close.
#include "misafira/frontoffice/tests/K_RezKFixture.h"

#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/controls/DkDBEditU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "misafira/frontoffice/F_GirisGecelemeU.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "testing/EventLoop.h"
#include "testing/ModalWindow.h"
#include "testing/Screenshot.h"

#include "dklib/dkrapor/DkExcelU.h"
#include "testing/TestHome.h"

#include <QApplication>
#include <QMenu>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

using namespace K_RezKFixture;

// Drives the arrivals and overnight form as a user would, from the main menu to its tool bar, and
// checks the datasets, the stored files and the filled workbook it leaves. A test stores its
// nationalities, rooms, guests and stays first and then opens the form with Ac. Keys and clicks go
// to an activated window, and the event loop is settled before results are read. The workbook
// tests put their own opener on the PATH, press the tool bar button and read the written copy back
// cell by cell. Messages, questions and the prepared answer are shared state of the base fixture,
// so they are cleared or set before the step they belong to. Closing the form clears its global
// pointer, so the form must be fetched again afterwards.
class F_GirisGecelemeTesti : public K_RezKartTesti {
protected:
  // The form goes before the base fixture is torn down. After a test that closed the form the
  // pointer is null, and deleting null does nothing.
  void TearDown() override {
    delete F_GirisGecelemeF;
    K_RezKartTesti::TearDown();
  }
  // Qt gives a widget the keyboard focus only while its window is active, so the window is
  // activated first. The wait is spent only when the active window really changes.
  static void Etkin(QWidget *AKontrol) {
    if (QApplication::activeWindow() != AKontrol->window()) {
      QApplication::setActiveWindow(AKontrol->window());
      Testing::Settle();
    }
    AKontrol->setFocus();
  }
  // Goes through the real menu item and reads the global pointer after the events have run. A form
  // that did not open shows up as null, so callers assert on the result.
  TF_GirisGecelemeF *Ac() {
    AnaF->MenuItem(QStringLiteral("YGirisVeGecelemeRaporu1"))->Click();
    Testing::Settle();
    return F_GirisGecelemeF;
  }
  // The month chosen as the user does: the year typed into its list, the month by arrows.
  static void AySec(TF_GirisGecelemeF *F, int AYil, int AAy) {
    Etkin(F->ComboYIL);
    QTest::keyClicks(F->ComboYIL, QString::number(AYil));
    Etkin(F->ComboAY);
    // Home puts the list on its first month whatever was chosen before, so AAy - 1 steps down
    // reach the wanted one: for 3, two steps from Ocak to Mart.
    QTest::keyClick(F->ComboAY, Qt::Key_Home);
    for (int I = 1; I < AAy; ++I)
      QTest::keyClick(F->ComboAY, Qt::Key_Down);
    Testing::Settle();
  }
  // "Ülke|giriş|geceleme" per statistics row.
  static QStringList Satirlar(TF_GirisGecelemeF *F) {
    // Walks the form's own query and leaves its cursor at the end. The rows keep the query's
    // order, so comparing the lists checks the sorting too.
    QStringList L;
    TDataSet *Q = F->Konaklama_Q;
    for (Q->First(); !Q->Eof(); Q->Next())
      L << QStringLiteral("%1|%2|%3")
               .arg(Q->FieldByName(QStringLiteral("TANIM"))->AsString())
               .arg(Q->FieldByName(QStringLiteral("GIRIS_SAYISI"))->AsLargeInt())
               .arg(Q->FieldByName(QStringLiteral("GECELEME_SAYISI"))->AsLargeInt());
    return L;
  }
  // Returns void because ASSERT_NE needs it. A failed assertion leaves only this helper and the
  // calling test goes on, so later checks may fail as a consequence.
  static void NavTikla(TF_GirisGecelemeF *F, const char *ANav, TNavigateBtn AButon) {
    auto *N = dynamic_cast<TDBNavigator *>(F->FindComponent(QString::fromLatin1(ANav)));
    ASSERT_NE(N, nullptr);
    QWidget *B = N->Buttons(AButon);
    Etkin(B);
    QTest::mouseClick(B, Qt::LeftButton);
    Testing::Settle();
  }
  // A nationality of its own (the hotel database may hold the country list already).
  void Uyruk(int, const char *AKodu, const char *ATanim) {
    // The next free key is one above the highest, or 1 in an empty table, so rows that are already
    // there do not collide with the new one.
    const qint64 Kod = Oku(QStringLiteral("SELECT COALESCE(MAX(BLKODU), 0) + 1 FROM OTEL_GENEL")).toLongLong();
    Calistir(QStringLiteral("INSERT INTO OTEL_GENEL (BLKODU, KOD, TANIM, TIP) VALUES (?, ?, ?, 'UYRUK')"),
             {Kod, QString::fromLatin1(AKodu), QString::fromUtf8(ATanim)});
  }
  // Counts the stored rows instead of using a fixed number, because the list may hold more
  // nationalities than the test added.
  int UyrukSayisi() { return Oku(QStringLiteral("SELECT COUNT(*) FROM OTEL_GENEL WHERE TIP='UYRUK'")).toInt(); }
};

} // namespace

TEST_F(F_GirisGecelemeTesti, GuestsAndNightsOfAMonthByNationality) {
  ASSERT_TRUE(GirisYap());
  Uyruk(1, "X1", "ALMANYA (deneme)");
  Uyruk(2, "X2", "TÜRKİYE (deneme)");
  const qint64 Oda101 = Oda(QStringLiteral("101"));
  const qint64 Hans = Misafir(QStringLiteral("Hans"), QStringLiteral("Müller"), QVariant(), {{QStringLiteral("UYRUGU"), QStringLiteral("X1")}});
  const qint64 Ali = Misafir(QStringLiteral("Ali"), QStringLiteral("Veli"), QVariant(), {{QStringLiteral("UYRUGU"), QStringLiteral("X2")}});
  // No OTEL_GENEL row is added for X9, so this guest must land in the row with the empty name.
  const qint64 Yok = Misafir(QStringLiteral("Jan"), QStringLiteral("Kowalski"), QVariant(), {{QStringLiteral("UYRUGU"), QStringLiteral("X9")}});
  // Over the month's end: 4 nights in January, 2 in February.
  Kayit(1, An(2026, 1, 28), An(2026, 2, 3), {{Hans, Oda101, 1, 1}});
  // Checked in, reserved and checked out in January count (2, 1 and 3 nights); a
  // cancelled stay never took place; a same-day stay never counts.
  Kayit(0, An(2026, 1, 10), An(2026, 1, 12), {{Ali, Oda101, 1, 1}});
  Kayit(2, An(2026, 1, 20), An(2026, 1, 21), {{Ali, Oda101, 1, 1}});
  Kayit(1, An(2026, 1, 1), An(2026, 1, 4), {{Hans, Oda101, 1, 1}});
  Kayit(3, An(2026, 1, 10), An(2026, 1, 17), {{Hans, Oda101, 1, 1}});
  // The second cancelled stay lies in February, so that month proves the rule as well: counted, it
  // would add a TÜRKİYE row there.
  Kayit(3, An(2026, 2, 10), An(2026, 2, 17), {{Ali, Oda101, 1, 1}});
  // Arrival and departure on one day make zero nights. Counted as an arrival, it would raise
  // TÜRKİYE from 2 to 3 in January.
  Kayit(0, An(2026, 1, 15), An(2026, 1, 15), {{Ali, Oda101, 1, 1}});
  // A nationality without a row: the group without a name.
  Kayit(0, An(2026, 1, 5), An(2026, 1, 6), {{Yok, Oda101, 1, 1}});
  TF_GirisGecelemeF *F = Ac();
  ASSERT_NE(F, nullptr);
  // The form opens on the current year, so the test has to choose 2026 itself to give the same
  // result in any year.
  EXPECT_EQ(F->ComboYIL->Text(), QString::number(QDate::currentDate().year()));
  EXPECT_EQ(F->ComboTURU->Text(), QStringLiteral("Microsoft Excel"));
  AySec(F, 2026, 1);
  ASSERT_EQ(F->ComboAY->Text(), QStringLiteral("Ocak"));
  // ALMANYA has 4 nights from 28 to 31 January and 3 from the stay of 1 to 4 January, 7 in two
  // arrivals. TÜRKİYE has 2 + 1 nights. The departure day is not a night.
  EXPECT_EQ(Satirlar(F), (QStringList{QStringLiteral("|1|1"), QStringLiteral("ALMANYA (deneme)|2|7"),
                                      QStringLiteral("TÜRKİYE (deneme)|2|3")}));
  AySec(F, 2026, 2);
  ASSERT_EQ(F->ComboAY->Text(), QStringLiteral("Şubat"));
  // The stay that began on 28 January counts as an arrival again in February, with the nights of
  // the 1st and the 2nd only.
  EXPECT_EQ(Satirlar(F), QStringList{QStringLiteral("ALMANYA (deneme)|1|2")});
  F->PageControl1->SetActivePage(F->TabKONAKLAMA);
  F->resize(900, 600);
  Testing::Settle();
  EXPECT_FALSE(Testing::SaveScreenshot(F->grab(), QStringLiteral("F_GirisGeceleme.png")).isEmpty());
}

TEST_F(F_GirisGecelemeTesti, ANewFacilityTheOtherCountriesThePositionsAndTheFiles) {
  ASSERT_TRUE(GirisYap());
  Uyruk(1, "X1", "ALMANYA (deneme)");
  Uyruk(2, "X2", "FRANSA (deneme)");
  // Beds of the first four places only: 1 + 1 and 1 + 0 + 1; the fifth place is not counted.
  Oda(QStringLiteral("101"), {{QStringLiteral("YTIP1"), QStringLiteral("1")}, {QStringLiteral("YCESIT1"), 1},
                              {QStringLiteral("YTIP5"), QStringLiteral("1")}});
  Oda(QStringLiteral("102"), {{QStringLiteral("YTIP1"), QStringLiteral("1")}, {QStringLiteral("YCESIT1"), 0},
                              {QStringLiteral("YTIP2"), QStringLiteral("1")}});
  // The nationalities must be stored before this point, because MKonum is checked right after
  // opening and already has to hold one row for each of them.
  TF_GirisGecelemeF *F = Ac();
  ASSERT_NE(F, nullptr);
  // The country positions from the nationality list, without positions.
  EXPECT_EQ(F->MKonum->RecordCount(), UyrukSayisi());
  // Looked up by code and not by row number, since other nationalities may stand before it.
  ASSERT_TRUE(F->MKonum->Locate(QStringLiteral("KOD"), QStringLiteral("X2")));
  EXPECT_EQ(F->MKonum->FieldByName(QStringLiteral("TANIM"))->AsString(), QStringLiteral("FRANSA (deneme)"));
  EXPECT_EQ(F->MKonum->FieldByName(QStringLiteral("SATIR"))->AsInteger(), 0);

  // A new facility record.
  F->PageControl1->SetActivePage(F->TabGENEL);
  NavTikla(F, "DBNavigatorTESIS", nbInsert);
  ASSERT_EQ(F->MTesis->State(), dsInsert);
  EXPECT_EQ(F->MTesis->FieldByName(QStringLiteral("ODASAYISI"))->AsInteger(), 2);
  // Room 101 gives 2 and room 102 gives 2. Were the fifth place of 101 included, the sum would be
  // above 4.
  EXPECT_EQ(F->MTesis->FieldByName(QStringLiteral("YATAKSAYISI"))->AsInteger(), 4);
  EXPECT_TRUE(F->MTesis->FieldByName(QStringLiteral("DEVAMLIACIK"))->AsBoolean());
  EXPECT_TRUE(F->MTesis->FieldByName(QStringLiteral("GECELEMEYAPANEVET"))->AsBoolean());
  // "B) Sezonluk açık" unticks A; "Hayır" unticks "Evet" and hides the statistics page.
  auto *Sezon = dynamic_cast<QAbstractButton *>(F->FindComponent(QStringLiteral("CheckSEZONLUKACIK")));
  auto *Hayir = dynamic_cast<QAbstractButton *>(F->FindComponent(QStringLiteral("CheckHAYIR")));
  ASSERT_TRUE(Sezon && Hayir);
  for (QAbstractButton *B : {Sezon, Hayir}) {
    Etkin(B);
    // The click lands at the left edge, on the tick itself. The middle of a wide check box can lie
    // beyond its label, where a click has no effect.
    QTest::mouseClick(B, Qt::LeftButton, {}, QPoint(6, B->height() / 2));
    Testing::Settle();
  }
  // Read while the record is still being inserted: the boxes change the fields, and the page
  // hides, before anything is posted.
  EXPECT_FALSE(F->MTesis->FieldByName(QStringLiteral("DEVAMLIACIK"))->AsBoolean());
  EXPECT_TRUE(F->MTesis->FieldByName(QStringLiteral("SEZONLUKACIK"))->AsBoolean());
  EXPECT_FALSE(F->MTesis->FieldByName(QStringLiteral("GECELEMEYAPANEVET"))->AsBoolean());
  EXPECT_FALSE(F->TabKONAKLAMA->TabVisible());
  auto *Belge = dynamic_cast<QLineEdit *>(F->FindComponent(QStringLiteral("DBEditISLETMEBELGENUMARASI")));
  ASSERT_NE(Belge, nullptr);
  Etkin(Belge);
  QTest::keyClicks(Belge, QStringLiteral("B-123"));
  NavTikla(F, "DBNavigatorTESIS", nbPost);
  EXPECT_EQ(F->MTesis->FieldByName(QStringLiteral("ISLETMEBELGENUMARASI"))->AsString(), QStringLiteral("B-123"));
  F->resize(900, 600);
  Testing::Settle();
  EXPECT_FALSE(Testing::SaveScreenshot(F->grab(), QStringLiteral("F_GirisGeceleme_genel.png")).isEmpty());

  // Ten other countries; the eleventh is refused.
  F->MTesis->Edit();
  // Set through the dataset and not by a click. The statistics page was hidden by "Hayır" and has
  // to be back before it can be chosen below.
  F->MTesis->FieldByName(QStringLiteral("GECELEMEYAPANEVET"))->SetAsBoolean(true);
  F->MTesis->Post();
  F->PageControl1->SetActivePage(F->TabKONAKLAMA);
  Testing::Settle();
  // Nothing is typed between insert and post, so empty rows are accepted and their row and column
  // numbers must come from the form.
  for (int I = 0; I < 10; ++I) {
    NavTikla(F, "DBNavigatorDIGER", nbInsert);
    NavTikla(F, "DBNavigatorDIGER", nbPost);
  }
  ASSERT_EQ(F->MKonaklama->RecordCount(), 10);
  // Rows 33 to 42 of column 9.
  QList<int> Satirlar;
  for (F->MKonaklama->First(); !F->MKonaklama->Eof(); F->MKonaklama->Next()) {
    Satirlar << F->MKonaklama->FieldByName(QStringLiteral("SATIR"))->AsInteger();
    EXPECT_EQ(F->MKonaklama->FieldByName(QStringLiteral("SUTUN"))->AsInteger(), 9);
  }
  // Sorted because the order of the rows in the table is not part of the check. With ten rows, the
  // ends 33 and 42 leave exactly one number for each if none repeats.
  std::sort(Satirlar.begin(), Satirlar.end());
  EXPECT_EQ(Satirlar.first(), 33);
  EXPECT_EQ(Satirlar.last(), 42);
  // Cleared so that the comparison sees the refusal's message alone.
  Mesajlar.clear();
  NavTikla(F, "DBNavigatorDIGER", nbInsert);
  EXPECT_EQ(Mesajlar, QStringList{QStringLiteral("Maksimum 10 kayıt girebilirsiniz.")});
  EXPECT_EQ(F->MKonaklama->RecordCount(), 10);
  // The refusal must also end the insert; a half-open row would otherwise remain in the table.
  EXPECT_NE(F->MKonaklama->State(), dsInsert);

  // Closed and opened again: the three tables come back from their files.
  F->Close();
  Testing::Settle();
  // From here on F points to a form that is gone, so it must not be used until Ac has returned the
  // new one.
  ASSERT_EQ(F_GirisGecelemeF, nullptr);
  EXPECT_TRUE(QFile::exists(gDkZenvaraGenel->DataDizini() + QStringLiteral("Ini/F_GirisGecelemeFMTesis.XML")));
  F = Ac();
  ASSERT_NE(F, nullptr);
  EXPECT_EQ(F->MKonaklama->RecordCount(), 10);
  // Still one row for each nationality: reading the file must not add to the list a second time.
  EXPECT_EQ(F->MKonum->RecordCount(), UyrukSayisi());
  ASSERT_EQ(F->MTesis->RecordCount(), 1);
  EXPECT_EQ(F->MTesis->FieldByName(QStringLiteral("ISLETMEBELGENUMARASI"))->AsString(), QStringLiteral("B-123"));
  EXPECT_TRUE(F->MTesis->FieldByName(QStringLiteral("SEZONLUKACIK"))->AsBoolean());
}

namespace {

// The spreadsheet opener of the test: a stand-in "libreoffice" on the PATH that writes its
// arguments into a file; the PATH comes back at the end.
class TAcici {
public:
  // The old PATH is saved in the initialiser, before the body replaces it. With AVar false the
  // directory stays empty, so no opener can be found.
  explicit TAcici(bool AVar) : FEskiPath(qgetenv("PATH")) {
    if (AVar) {
      QFile S(FDizin.path() + QStringLiteral("/libreoffice"));
      if (S.open(QIODevice::WriteOnly))
        S.write(QStringLiteral("#!/bin/sh\necho \"$@\" > '%1/args.txt'\n").arg(FDizin.path()).toUtf8());
      // Closing writes the buffered text out, so the script is complete before it is made
      // executable and run.
      S.close();
      S.setPermissions(S.permissions() | QFileDevice::ExeOwner);
    }
    // The PATH is replaced, not extended, so a real libreoffice on the machine cannot be started.
    // The script still runs, as its shell has an absolute path and echo is built into it.
    qputenv("PATH", FDizin.path().toUtf8());
  }
  // The temporary directory goes with the object, and the arguments file with it. Argumanlar must
  // therefore be read while the object lives.
  ~TAcici() { qputenv("PATH", FEskiPath); }
  // Empty while the file is missing, and also in the moment when the shell has created it but echo
  // has not yet written. Callers poll until it is not empty.
  QString Argumanlar() const {
    QFile F(FDizin.path() + QStringLiteral("/args.txt"));
    return F.open(QIODevice::ReadOnly) ? QString::fromUtf8(F.readAll()).trimmed() : QString();
  }

private:
  QTemporaryDir FDizin;
  QByteArray FEskiPath;
};

// "Aç" on the tool bar, clicked.
void AcTikla(TF_GirisGecelemeF *F) {
  auto *B = dynamic_cast<QWidget *>(F->FindComponent(QStringLiteral("ToolButtonAcA")));
  ASSERT_NE(B, nullptr);
  QApplication::setActiveWindow(B->window());
  QTest::mouseClick(B, Qt::LeftButton);
  Testing::Settle();
}

// A sheet of the written copy, cell by cell ("" for an empty one).
class TSayfa {
public:
  // The file is opened once to learn its sheet names. Sheet numbers start at 1, so the first name
  // gives 0 + 1; an unknown name gives -1 + 1 = 0 and no second load is made.
  TSayfa(const QString &ADosya, const QString &AAd) {
    FOkuyucu.FDosyaAdi = ADosya;
    FOkuyucu.SetActive(true);
    FOkuyucu.FSayfaNo = int(FOkuyucu.SheetNames().indexOf(AAd)) + 1;
    if (FOkuyucu.FSayfaNo > 0)
      FOkuyucu.SetActive(true);
  }
  // Takes row then column, as the form writes its cells ("14|18" is row 14, column 18), while the
  // reader wants the column first.
  QString operator()(int ASatir, int ASutun) const { return FOkuyucu.GetStrValue(ASutun, ASatir); }

private:
  TDkExcel FOkuyucu;
};

} // namespace

TEST_F(F_GirisGecelemeTesti, TheWorkbookTakesTheFrontPageTheCountriesByPositionAndByName) {
  ASSERT_TRUE(GirisYap());
  const QString Sablon = QDir(Testing::SourceDir()).filePath(QStringLiteral("misafira/frontoffice/DefDesign/TesisGirisGeceleme.xlsx"));
  ASSERT_TRUE(QFile::exists(Sablon)) << Sablon.toStdString();
  QDir().mkpath(gDkZenvaraGenel->DefDizaynDizini());
  const QString Hedef = gDkZenvaraGenel->DefDizaynDizini() + QStringLiteral("TesisGirisGeceleme.xlsx");
  // QFile::copy does not overwrite, so a template left by an earlier test has to go first.
  QFile::remove(Hedef);
  ASSERT_TRUE(QFile::copy(Sablon, Hedef)) << Hedef.toStdString();
  // ALMANYA has a position (row 30, column 5) although its name stands in the template;
  // İTALYA of the template begins two names: the first in name order takes it.
  Uyruk(1, "X1", "ALMANYA");
  Uyruk(2, "X2", "İTALYA A");
  Uyruk(3, "X3", "İTALYA B");
  const qint64 Oda101 = Oda(QStringLiteral("101"));
  QList<qint64> Misafirler;
  // Each guest gets a stay of his own, 10 to 13 March, which is 3 nights. X1 and X3 then have 1
  // arrival and 3 nights, X2 has 2 arrivals and 6 nights.
  for (const char *U : {"X1", "X2", "X2", "X3"})
    Misafirler << Misafir(QStringLiteral("M"), QString::fromLatin1(U), QVariant(),
                          {{QStringLiteral("UYRUGU"), QString::fromLatin1(U)}});
  for (qint64 M : Misafirler)
    Kayit(1, An(2026, 3, 10), An(2026, 3, 13), {{M, Oda101, 1, 1}});
  TF_GirisGecelemeF *F = Ac();
  ASSERT_NE(F, nullptr);
  ASSERT_TRUE(F->MKonum->Locate(QStringLiteral("KOD"), QStringLiteral("X1")));
  // The position is that of the name cell. The arrivals go one column to its right and the nights
  // two, here to columns 6 and 7 of row 30.
  F->MKonum->Edit();
  F->MKonum->FieldByName(QStringLiteral("SATIR"))->SetAsInteger(30);
  F->MKonum->FieldByName(QStringLiteral("SUTUN"))->SetAsInteger(5);
  F->MKonum->Post();
  // The facility: seasonal from 5 March, its certificate and name; one other country.
  F->PageControl1->SetActivePage(F->TabGENEL);
  NavTikla(F, "DBNavigatorTESIS", nbInsert);
  auto *Sezon = dynamic_cast<QAbstractButton *>(F->FindComponent(QStringLiteral("CheckSEZONLUKACIK")));
  ASSERT_NE(Sezon, nullptr);
  Etkin(Sezon);
  QTest::mouseClick(Sezon, Qt::LeftButton, {}, QPoint(6, Sezon->height() / 2));
  for (const auto &[Ad, Metin] : {std::pair{"DBEditISLETMEBELGENUMARASI", "B-123"}, std::pair{"DBEditTESISADI", "Deniz Otel"},
                                  std::pair{"DateSBASTARIHI", "05.03.2026"}}) {
    auto *E = dynamic_cast<QLineEdit *>(F->FindComponent(QString::fromLatin1(Ad)));
    ASSERT_NE(E, nullptr) << Ad;
    Etkin(E);
    // With everything selected, the typed text replaces what the edit shows instead of being added
    // to it.
    E->selectAll();
    QTest::keyClicks(E, QString::fromUtf8(Metin));
  }
  NavTikla(F, "DBNavigatorTESIS", nbPost);
  F->PageControl1->SetActivePage(F->TabKONAKLAMA);
  Testing::Settle();
  NavTikla(F, "DBNavigatorDIGER", nbInsert);
  // The fields are filled while the new row is still in insert state. As the first other country
  // it is expected in row 33, column 9 of the back page.
  F->MKonaklama->FieldByName(QStringLiteral("ULKE"))->SetAsString(QStringLiteral("PERU"));
  F->MKonaklama->FieldByName(QStringLiteral("GIRISSAYISI"))->SetAsInteger(2);
  F->MKonaklama->FieldByName(QStringLiteral("GECELEMESAYISI"))->SetAsInteger(5);
  NavTikla(F, "DBNavigatorDIGER", nbPost);
  AySec(F, 2026, 3);
  Etkin(F->ComboTURU);
  // End picks the last entry, so the form calls libreoffice, the one program the test puts on the
  // PATH.
  QTest::keyClick(F->ComboTURU, Qt::Key_End);
  ASSERT_EQ(F->ComboTURU->Text(), QStringLiteral("OpenOffice Calc"));

  // The form fills a copy of the same name in the temporary directory; the checks below read that
  // copy and not the template.
  const QString Kopya = gDkZenvaraGenel->TempDizini() + QStringLiteral("TesisGirisGeceleme.xlsx");
  {
    TAcici Acici(true);
    AcTikla(F);
    // The opener is a process of its own and the click does not wait for it, hence the polling for
    // up to five seconds.
    EXPECT_TRUE(Testing::WaitFor([&] { return !Acici.Argumanlar().isEmpty(); }, 5000));
    EXPECT_EQ(Acici.Argumanlar(), QStringLiteral("--calc ") + Kopya);
  }
  EXPECT_TRUE(Mesajlar.isEmpty()) << Mesajlar.join('|').toStdString();
  {
    TSayfa On(Kopya, QStringLiteral("ÖNYÜZ"));
    EXPECT_EQ(On(14, 18), QStringLiteral("B-123"));
    EXPECT_EQ(On(16, 7), QStringLiteral("Deniz Otel"));
    // The start date 05.03.2026 is split over three neighbouring cells, day and month keeping
    // their leading zero.
    EXPECT_EQ(On(36, 15), QStringLiteral("05"));
    EXPECT_EQ(On(36, 16), QStringLiteral("03"));
    EXPECT_EQ(On(36, 17), QStringLiteral("2026"));
    // The seasonal box marks row 35. Row 34 is the cell of the "all year" box, and it must stay
    // empty because the two choices exclude each other.
    EXPECT_EQ(On(35, 12), QStringLiteral("X"));
    EXPECT_EQ(On(34, 12), QString());
    EXPECT_EQ(On(12, 24), QStringLiteral("2026"));
    EXPECT_EQ(On(12, 33), QStringLiteral("Mart"));
    // The template's own texts stay.
    EXPECT_EQ(On(16, 2), QStringLiteral("Tesis Adı"));
    TSayfa Arka(Kopya, QStringLiteral("ARKA YÜZ"));
    EXPECT_EQ(Arka(3, 1), QStringLiteral("YIL : 2026"));
    EXPECT_EQ(Arka(3, 3), QStringLiteral("Mart"));
    EXPECT_EQ(Arka(3, 7), QStringLiteral("B-123"));
    EXPECT_EQ(Arka(3, 10), QStringLiteral("Deniz Otel"));
    // ALMANYA at its position only; "İTALYA" (row 7, column 5 of the template) takes İTALYA A.
    EXPECT_EQ(Arka(6, 1), QStringLiteral("ALMANYA"));
    // The cell beside the template's own ALMANYA stays empty: a country with a position is not
    // written a second time by its name.
    EXPECT_EQ(Arka(6, 2), QString());
    EXPECT_EQ(Arka(30, 6), QStringLiteral("1"));
    EXPECT_EQ(Arka(30, 7), QStringLiteral("3"));
    int IR = 0, IC = 0;
    // Rows and columns start at 1, so 0 means not found. The break leaves only the inner loop, and
    // the test on IR stops the outer one.
    for (int R = 1; R <= 43 && !IR; ++R)
      for (int C = 1; C <= 11; ++C)
        if (Arka(R, C) == QStringLiteral("İTALYA")) {
          IR = R;
          IC = C;
          break;
        }
    ASSERT_GT(IR, 0);
    // Two guests of three nights each. If İTALYA B were added to the same cells, they would show 3
    // and 9.
    EXPECT_EQ(Arka(IR, IC + 1), QStringLiteral("2"));
    EXPECT_EQ(Arka(IR, IC + 2), QStringLiteral("6"));
    // The other country in column 9 from row 33.
    EXPECT_EQ(Arka(33, 9), QStringLiteral("PERU"));
    EXPECT_EQ(Arka(33, 10), QStringLiteral("2"));
    EXPECT_EQ(Arka(33, 11), QStringLiteral("5"));
  }

  // "Hayır": the back page as in the template.
  F->MTesis->Edit();
  // Set directly in the record, since only its effect on the next workbook is of interest here.
  F->MTesis->FieldByName(QStringLiteral("GECELEMEYAPANHAYIR"))->SetAsBoolean(true);
  F->MTesis->Post();
  {
    // A new object has a new, empty directory, so the arguments of the first run cannot end this
    // wait too early.
    TAcici Acici(true);
    AcTikla(F);
    EXPECT_TRUE(Testing::WaitFor([&] { return !Acici.Argumanlar().isEmpty(); }, 5000));
  }
  {
    TSayfa Arka(Kopya, QStringLiteral("ARKA YÜZ"));
    // The year is missing again and the figures are gone, which shows that the copy was made
    // afresh from the template and not filled over the previous one.
    EXPECT_EQ(Arka(3, 1), QStringLiteral("YIL : "));
    EXPECT_EQ(Arka(30, 6), QString());
    TSayfa On(Kopya, QStringLiteral("ÖNYÜZ"));
    EXPECT_EQ(On(42, 15), QStringLiteral("X"));
  }

  // Without an opener; without the template (No stops).
  {
    TAcici Acici(false);
    AcTikla(F);
  }
  EXPECT_EQ(Mesajlar, QStringList{QStringLiteral("Sistemde Microsoft Excel paketi yüklü değil.")});
  // Only the template in the design directory is removed. The copy of the earlier runs remains and
  // must not be opened in its place.
  ASSERT_TRUE(QFile::remove(Hedef));
  Mesajlar.clear();
  // The answer has to be ready before the click, because the question comes up while the click is
  // being handled.
  Cevap = mrNo;
  {
    TAcici Acici(true);
    AcTikla(F);
    Testing::Settle();
    EXPECT_TRUE(Acici.Argumanlar().isEmpty());
  }
  // For an empty list the index is -1, and value() then returns an empty string, so a missing
  // question fails the comparison instead of reading outside the list.
  EXPECT_EQ(Sorular.value(Sorular.size() - 1),
            QStringLiteral("Excel dökümanı bulunamadı. Excel dökümanını elle seçmek ister misiniz?"));
  EXPECT_TRUE(Mesajlar.isEmpty());
}

namespace {

// The pop-up menu of a control, opened with a right click on it, and its item clicked.
void KonumMenusu(TF_GirisGecelemeF *F, QWidget *AKontrol, const QString &AOge) {
  // The right click goes to the native window in window coordinates, so that Qt derives the
  // context menu request from it as from real input. A mouse event sent straight to the widget
  // brings no such request.
  QApplication::setActiveWindow(AKontrol->window());
  AKontrol->setFocus();
  Testing::Settle();
  QWidget *Pencere = AKontrol->window();
  QTest::mouseClick(Pencere->windowHandle(), Qt::RightButton, {}, AKontrol->mapTo(Pencere, AKontrol->rect().center()));
  QMenu *M = F->PopupKONUM->QtMenu();
  // The menu opens through the event loop, so its items have no place to click until it is
  // visible.
  ASSERT_TRUE(Testing::WaitFor([M] { return M->isVisible(); })) << AKontrol->objectName().toStdString();
  // The "&" that marks a shortcut letter is dropped from the text before comparing, so callers
  // pass the caption as the user sees it.
  for (QAction *A : M->actions())
    if (A->text().remove(QLatin1Char('&')) == AOge) {
      QTest::mouseClick(M, Qt::LeftButton, {}, M->actionGeometry(A).center());
      Testing::Settle();
      return;
    }
  ADD_FAILURE() << "no item " << AOge.toStdString();
}

// "Excel Konumunu Ayarla" on a control: the preset row and column read, the new ones typed
// and "Tamam" clicked (empty texts: the panel is closed with Esc).
QString KonumAyarla(TF_GirisGecelemeF *F, QWidget *AKontrol, const QString &ASatir, const QString &ASutun,
                    const char *APng = nullptr) {
  QString Onceki;
  // Installed before the menu item is clicked, because the panel then runs as a modal window and
  // only this callback can reach it. Returning false passes over a window that does not hold the
  // visible panel.
  Testing::TModalDriver Surucu([&](QWidget *W) {
    if (!W->isAncestorOf(F->PanelEXCELKONUMU) || !F->PanelEXCELKONUMU->isVisible())
      return false;
    // Read before anything is typed, as this preset is what the function returns: "16|7", or "0|0"
    // for a control without a cell.
    Onceki = F->EditSATIR->Text() + QLatin1Char('|') + F->EditSUTUN->Text();
    if (APng) {
      EXPECT_FALSE(Testing::SaveScreenshot(W->grab(), QString::fromLatin1(APng)).isEmpty());
    }
    if (ASatir.isEmpty()) {
      QTest::keyClick(F->EditSATIR, Qt::Key_Escape);
      return true;
    }
    for (auto [E, V] : {std::pair{F->EditSATIR, ASatir}, std::pair{F->EditSUTUN, ASutun}}) {
      E->setFocus();
      E->selectAll();
      QTest::keyClicks(E, V);
    }
    QTest::mouseClick(F->BtnKonumTamam, Qt::LeftButton);
    return true;
  });
  KonumMenusu(F, AKontrol, QStringLiteral("Excel Konumunu Ayarla"));
  Testing::Settle();
  // Without this check a panel that never appeared would show up only as an empty return value.
  EXPECT_TRUE(Surucu.Acted);
  return Onceki;
}

} // namespace

TEST_F(F_GirisGecelemeTesti, TheFrontPageCellsAreSetFromThePopUpKeptPerUserAndReset) {
  ASSERT_TRUE(GirisYap());
  const QString Sablon = QDir(Testing::SourceDir()).filePath(QStringLiteral("misafira/frontoffice/DefDesign/TesisGirisGeceleme.xlsx"));
  QDir().mkpath(gDkZenvaraGenel->DefDizaynDizini());
  const QString Hedef = gDkZenvaraGenel->DefDizaynDizini() + QStringLiteral("TesisGirisGeceleme.xlsx");
  QFile::remove(Hedef);
  ASSERT_TRUE(QFile::copy(Sablon, Hedef));
  const QString Ini = gDkZenvaraGenel->FormAyarDizini() + QStringLiteral("TF_GirisGecelemeF.ini");
  // Cells kept by an earlier run would replace the defaults checked below.
  QFile::remove(Ini);
  TF_GirisGecelemeF *F = Ac();
  ASSERT_NE(F, nullptr);
  // F is captured by reference because the test assigns it anew after each reopening. A copy would
  // go on searching the form that was closed.
  auto Kontrol = [&F](const char *AAd) {
    auto *W = dynamic_cast<QWidget *>(F->FindComponent(QString::fromLatin1(AAd)));
    EXPECT_NE(W, nullptr) << AAd;
    return W;
  };
  F->PageControl1->SetActivePage(F->TabGENEL);
  Testing::Settle();
  // The default cells; the certificate number and the A/B boxes have no pop-up.
  const struct {
    const char *Kontrol, *Konum;
    bool Menulu;
  } Varsayilanlar[] = {{"DBEditISLETMEBELGENUMARASI", "14|18", false}, {"DBEditTESISADI", "16|7", true},
                       {"DBComboIL", "17|7", true},      {"DBEditYATAKSAYISI", "21|25", true},
                       {"DBEditTELEFON", "23|26", true}, {"CheckDEVAMLIACIK", "34|12", false},
                       {"DateSBITTARIHI", "37|15", true}, {"DBEditTKA12", "38|35", true},
                       {"CheckHAYIR", "42|15", true},    {"ComboAY", "12|33", true},
                       {"ComboTURU", "", true}};
  for (const auto &V : Varsayilanlar) {
    SCOPED_TRACE(V.Kontrol);
    QWidget *W = Kontrol(V.Kontrol);
    ASSERT_NE(W, nullptr);
    // ComboTURU has the menu but no cell of its own, so its text is not written to the workbook
    // until the user sets one.
    EXPECT_EQ(TF_GirisGecelemeF::ExcelKonumu(W), QString::fromLatin1(V.Konum));
    auto *T = dynamic_cast<TControl *>(W);
    ASSERT_NE(T, nullptr);
    EXPECT_EQ(T->PopupMenu() == F->PopupKONUM, V.Menulu);
  }

  // "Excel Konumunu Ayarla": preset from the cell (0 without one), Esc keeps it.
  EXPECT_EQ(KonumAyarla(F, Kontrol("DBEditTESISADI"), QStringLiteral("20"), QStringLiteral("9"),
                        "F_GirisGeceleme_excel_konumu.png"), QStringLiteral("16|7"));
  EXPECT_EQ(TF_GirisGecelemeF::ExcelKonumu(Kontrol("DBEditTESISADI")), QStringLiteral("20|9"));
  EXPECT_EQ(KonumAyarla(F, Kontrol("ComboTURU"), QStringLiteral("5"), QStringLiteral("5")), QStringLiteral("0|0"));
  // Valid for this opening only: the workbook below takes 30|2, but after reopening the cell is
  // 17|7 again.
  EXPECT_EQ(KonumAyarla(F, Kontrol("DBComboIL"), QStringLiteral("30"), QStringLiteral("2")), QStringLiteral("17|7"));
  EXPECT_EQ(KonumAyarla(F, Kontrol("DBEditSOKAK"), QString(), QString()), QStringLiteral("24|7"));
  EXPECT_EQ(TF_GirisGecelemeF::ExcelKonumu(Kontrol("DBEditSOKAK")), QStringLiteral("24|7"));

  // "İl" offers the provinces; "İlçe" the chosen province's districts on entry.
  NavTikla(F, "DBNavigatorTESIS", nbInsert);
  auto *Il = F->DBComboIL;
  auto *Ilce = F->DBComboILCE;
  EXPECT_EQ(Il->Items().Count(), 81);
  // The order matters: the province must be entered first, because the district list is filled
  // from it at the moment the focus arrives there.
  Etkin(Il);
  QTest::keyClicks(Il, QStringLiteral("ANKARA"));
  Etkin(Ilce);
  Testing::Settle();
  EXPECT_TRUE(Ilce->Items().IndexOf(QStringLiteral("ÇANKAYA")) >= 0) << Ilce->Items().Count();
  QTest::keyClicks(Ilce, QStringLiteral("ÇANKAYA"));
  auto *Ad = dynamic_cast<QLineEdit *>(Kontrol("DBEditTESISADI"));
  Etkin(Ad);
  QTest::keyClicks(Ad, QStringLiteral("Deniz Otel"));
  NavTikla(F, "DBNavigatorTESIS", nbPost);
  EXPECT_EQ(F->MTesis->FieldByName(QStringLiteral("IL"))->AsString(), QStringLiteral("ANKARA"));
  EXPECT_EQ(F->MTesis->FieldByName(QStringLiteral("ILCE"))->AsString(), QStringLiteral("ÇANKAYA"));
  // Entering "İlçe" again keeps the district; a blank province empties the list.
  Etkin(Ilce);
  Testing::Settle();
  EXPECT_EQ(Ilce->Text(), QStringLiteral("ÇANKAYA"));
  NavTikla(F, "DBNavigatorTESIS", nbEdit);
  Etkin(Il);
  Il->lineEdit()->selectAll();
  QTest::keyClick(Il, Qt::Key_Delete);
  Etkin(Ilce);
  Testing::Settle();
  EXPECT_EQ(Ilce->Items().Count(), 0);
  // The cancel takes back the emptied province; the workbook and the reopened form below still
  // expect ANKARA.
  NavTikla(F, "DBNavigatorTESIS", nbCancel);

  // The workbook takes the cells as set.
  Etkin(F->ComboTURU);
  QTest::keyClick(F->ComboTURU, Qt::Key_End);
  const QString Kopya = gDkZenvaraGenel->TempDizini() + QStringLiteral("TesisGirisGeceleme.xlsx");
  {
    TAcici Acici(true);
    AcTikla(F);
    EXPECT_TRUE(Testing::WaitFor([&] { return !Acici.Argumanlar().isEmpty(); }, 5000));
  }
  {
    TSayfa On(Kopya, QStringLiteral("ÖNYÜZ"));
    EXPECT_EQ(On(20, 9), QStringLiteral("Deniz Otel"));
    // The old cell must be empty: the name moves to row 20, column 9 and is not written at both
    // places.
    EXPECT_EQ(On(16, 7), QString());
    EXPECT_EQ(On(30, 2), QStringLiteral("ANKARA"));
    // The district was never moved, so it stands at its own default cell beside the controls that
    // were.
    EXPECT_EQ(On(18, 7), QStringLiteral("ÇANKAYA"));
    EXPECT_EQ(On(5, 5), QStringLiteral("OpenOffice Calc"));
  }

  // Closed and opened again: the kept cells come back from the user's file, the others not.
  F->Close();
  Testing::Settle();
  ASSERT_EQ(F_GirisGecelemeF, nullptr);
  // The cells are written to the file when the form closes, so the file is looked for only after
  // that.
  EXPECT_TRUE(QFile::exists(Ini)) << Ini.toStdString();
  F = Ac();
  ASSERT_NE(F, nullptr);
  EXPECT_EQ(TF_GirisGecelemeF::ExcelKonumu(Kontrol("DBEditTESISADI")), QStringLiteral("20|9"));
  EXPECT_EQ(TF_GirisGecelemeF::ExcelKonumu(Kontrol("ComboTURU")), QStringLiteral("5|5"));
  EXPECT_EQ(TF_GirisGecelemeF::ExcelKonumu(Kontrol("DBComboIL")), QStringLiteral("17|7"));
  EXPECT_EQ(F->MTesis->FieldByName(QStringLiteral("IL"))->AsString(), QStringLiteral("ANKARA"));
  EXPECT_EQ(F->DBComboIL->Text(), QStringLiteral("ANKARA"));
  EXPECT_EQ(F->DBComboILCE->Text(), QStringLiteral("ÇANKAYA"));

  // "Ön Sayfa Excel Konumlarını Sıfırla": No keeps everything; Yes deletes the file, and the
  // positions of this opening are not saved at close.
  F->PageControl1->SetActivePage(F->TabGENEL);
  Testing::Settle();
  // No must leave the file alone; the same item is then chosen again with Yes.
  Cevap = mrNo;
  Sorular.clear();
  KonumMenusu(F, Kontrol("DBEditTESISADI"), QStringLiteral("Ön Sayfa Excel Konumlarını Sıfırla"));
  EXPECT_EQ(Sorular, QStringList{QStringLiteral("Konumları Sıfırlanacak.\r\nDevam etmek istiyor musunuz?")});
  EXPECT_TRUE(QFile::exists(Ini));
  Cevap = mrYes;
  Mesajlar.clear();
  KonumMenusu(F, Kontrol("DBEditTESISADI"), QStringLiteral("Ön Sayfa Excel Konumlarını Sıfırla"));
  EXPECT_FALSE(QFile::exists(Ini));
  EXPECT_EQ(Mesajlar, QStringList{QStringLiteral(
                          "İşlem tamamlandı.\r\nAyarların geçerli olabilimesi için formu kapatıp tekrar açınız.")});
  // Without a store now: the note only.
  Mesajlar.clear();
  Sorular.clear();
  KonumMenusu(F, Kontrol("DBEditTESISADI"), QStringLiteral("Ön Sayfa Excel Konumlarını Sıfırla"));
  // With the file already deleted there is nothing to confirm, so no question may come.
  EXPECT_TRUE(Sorular.isEmpty());
  EXPECT_EQ(Mesajlar, QStringList{QStringLiteral("Ayarların geçerli olabilimesi için formu kapatıp tekrar açınız.")});
  F->Close();
  Testing::Settle();
  // The form still held 20|9 and 5|5 in memory. Had closing saved them as usual, the file would be
  // back and the reset undone.
  EXPECT_FALSE(QFile::exists(Ini));
  F = Ac();
  ASSERT_NE(F, nullptr);
  // Only a newly opened form shows the defaults again: 16|7 for the name and no cell for
  // ComboTURU.
  EXPECT_EQ(TF_GirisGecelemeF::ExcelKonumu(Kontrol("DBEditTESISADI")), QStringLiteral("16|7"));
  EXPECT_EQ(TF_GirisGecelemeF::ExcelKonumu(Kontrol("ComboTURU")), QString());
  F->PageControl1->SetActivePage(F->TabGENEL);
  F->resize(900, 600);
  Testing::Settle();
  EXPECT_FALSE(Testing::SaveScreenshot(F->grab(), QStringLiteral("F_GirisGeceleme_il.png")).isEmpty());
}
