// The logs of the main form as the user works with them: the transfer log listed by its
// filters on a real hotel database, results corrected by hand, rows put back into the
// queue, the row colours, and the diagnostic lines of the page "Log". Also the two text
// routines of unit Genel.
#include "tanitor/tests/AnaFormFixture.h"

#include "dklib/controls/filter/DkFiltreLangComboU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "platform/db/Fields.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"
#include "tanitor/AkbsListesiU.h"
#include "tanitor/GenelU.h"
#include "testing/DkTestConnection.h"
#include "testing/HotelDatabase.h"

#include <QDate>
#include <QFile>
#include <QImage>
#include <QSet>

namespace {

// The tables call both routines directly, with no form and no database, so a failure here lies in
// the routine or in its expected text.
TEST(TanitorGenelU, EnglishMonthDateAndTextBetweenTwoMarks) {
  // TDateTime counts days and holds the time of day as the fraction: 29 February 2024 plus 0.75 is
  // six in the evening, and the text must still carry the date alone. The day has no leading zero.
  // Zero and negative values give back the fallback text that the caller passes in, here "yok".
  const struct {
    TDateTime Tarih;
    const char *Beklenen;
  } Tarihler[] = {{EncodeDate(2026, 12, 1), "1.Dec.2026"},
                  {EncodeDate(2026, 1, 31), "31.Jan.2026"},
                  {EncodeDate(2024, 2, 29) + 0.75, "29.Feb.2024"},
                  {0, "yok"},
                  {-3, "yok"}};
  for (const auto &T : Tarihler)
    EXPECT_EQ(GenelU::TarihIngilizceAy(QStringLiteral("yok"), T.Tarih), QString::fromLatin1(T.Beklenen)) << T.Tarih;

  // In "x] [a] [b]" the first "]" stands at index 1, before the "[" at index 3, so the search for
  // the end must begin behind the start mark and stops at index 5, which gives "[a]". With two
  // quotes as marks, a search from the start mark itself would find the same quote again. Trimming
  // takes the outer blanks and leaves those between the marks. A missing mark gives an empty text,
  // not the rest of the input.
  const struct {
    const char *Metin, *Bas, *Son, *Beklenen;
  } Parcalar[] = {
      // Both marks found ignoring case; the end mark is kept.
      {"<tr><TD>12******901</td></tr>", "<td>", "</TD>", "<TD>12******901</td>"},
      // The first start, and the first end behind it (an earlier end does not count).
      {"x] [a] [b]", "[", "]", "[a]"},
      // Alike marks do not meet in one place.
      {"ad=\"Ali\" soyad=\"Veli\"", "\"", "\"", "\"Ali\""},
      // Trimmed.
      {"  [ a b ]  ", "[", "]", "[ a b ]"},
      {"no start here]", "[", "]", ""},
      {"[no end here", "[", "]", ""},
      {"", "[", "]", ""},
  };
  for (const auto &P : Parcalar)
    EXPECT_EQ(GenelU::IkiMetinArasi(QString::fromUtf8(P.Metin), QString::fromUtf8(P.Bas), QString::fromUtf8(P.Son)),
              QString::fromUtf8(P.Beklenen))
        << P.Metin;
}

// The main form on a hotel database with processed and pending rows of OTEL_AKBS.
class AnaFormLogTest : public TanitorTest::TAnaFormTesti {
protected:
  // The tests compare whole lists of keys, so they rely on the database bringing no processed rows
  // of its own in OTEL_AKBS.
  void SetUp() override {
    TAnaFormTesti::SetUp();
    Yol = Testing::HotelDatabase();
  }

  // Creates the form first and then points the program's shared connection at the file in Yol. The
  // old parameters are cleared because Add appends, and leftovers would stay beside the new
  // entries. The tests here write their rows before they call it.
  TAnaF *Ac() {
    TAnaF *F = FormYap();
    TDkAdConnection *C = D_Genel->Zenvara_DB;
    C->SetDriverName(QStringLiteral("IB"));
    C->Params()->Clear();
    C->Params()->Add(QStringLiteral("Database=") + Yol);
    C->Params()->Add(QStringLiteral("User_Name=") + Testing::CUser);
    C->Params()->Add(QStringLiteral("Password=") + Testing::CPassword);
    // Names, messages and expected texts hold Turkish letters such as "ı" and "ş"; another
    // character set on this connection could change them on the way.
    C->Params()->Add(QStringLiteral("CharacterSet=UTF8"));
    C->Open();
    return F;
  }

  // One row of OTEL_AKBS as a test writes it; the columns left out here get the same constants for
  // each row in Ekle. Tur is 1 for a check-in and 2 for a check-out.
  struct TSatir {
    qint64 Kod;
    int Tur;
    // A QVariant, so that a row can hold NULL. NULL and 0 are both pending, 1 and 2 done, 3 and 4
    // failed, 5 removed.
    QVariant Sonuc;
    const char *Oda;
    const char *Adi;
    const char *Soyadi;
    QDate Giris, Cikis;
    // An empty text is stored as NULL, as on a row that has no message yet.
    const char *Mesaj = "";
  };

  // Writes over a connection of its own, apart from the form's. The nine question marks take the
  // values in the order of the columns, and because they are bound, a name such as O'Neil needs no
  // quoting.
  void Ekle(const TSatir &S) {
    auto C = Testing::OpenConnection(Yol);
    C->ExecSQL(QStringLiteral("INSERT INTO OTEL_AKBS (BLKODU, ISLEM_TURU, ISLEM_SONUC, ODA_NO, ADI, SOYADI, "
                              "GIRIS_TARIHI, CIKIS_TARIHI, ISLEM_MESAJ, ISLEM_ZAMANI, TC_NO, ULKE_KODU) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, CURRENT_DATE, '12345678901', 'TC')"),
               {S.Kod, S.Tur, S.Sonuc, QString::fromUtf8(S.Oda), QString::fromUtf8(S.Adi),
                QString::fromUtf8(S.Soyadi), S.Giris, S.Cikis,
                *S.Mesaj ? QVariant(QString::fromUtf8(S.Mesaj)) : QVariant()});
    // Without the commit the form's connection would not see the row.
    C->Commit();
  }

  // Reads one field over a fresh connection, so the tests see what the form has committed and not
  // what merely stands in its list.
  Variant Deger(qint64 AKod, const char *AAlan) {
    auto C = Testing::OpenConnection(Yol);
    // A column name cannot be bound as a parameter, so it is put into the text; the key is bound.
    return C->ExecSQLScalar(QStringLiteral("SELECT %1 FROM OTEL_AKBS WHERE BLKODU = ?").arg(QLatin1String(AAlan)),
                            {AKod});
  }

  // The keys the log lists, in its order.
  QList<qint64> Listelenen(TAnaF *F) {
    QList<qint64> L;
    // The walk moves the form's own cursor. A row chosen with Sec before this call is no longer
    // the current one afterwards, since the cursor is left on the first row.
    F->LogSrc_M->First();
    while (!F->LogSrc_M->Eof()) {
      L << F->LogSrc_M->FieldByName(QStringLiteral("BLKODU"))->AsLargeInt();
      F->LogSrc_M->Next();
    }
    F->LogSrc_M->First();
    return L;
  }

  // Makes the row current, as a click in the grid would, and the menu items then work on it. False
  // means that the key is not listed, which the tests also use to show that a row has left the
  // list.
  static bool Sec(TAnaF *F, qint64 AKod) {
    return F->LogSrc_M->Locate(QStringLiteral("BLKODU"), qlonglong(AKod), 0);
  }

  // Today's rows with every result code, and the pending ones the log never shows.
  void SonuclarEkle() {
    // The date filters of the form start on today, so rows with other dates would be missing from
    // a listing with the default filters.
    const QDate B = QDate::currentDate();
    Ekle({1, 1, QVariant(), "101", "Ali", "Yıldız", B, B});
    Ekle({2, 1, 0, "102", "Ayşe", "Kaya", B, B});
    Ekle({3, 1, 1, "103", "Can", "Demir", B, B, "Girişi Yapıldı."});
    Ekle({4, 2, 2, "104", "Deniz", "Ak", B, B, "Çıkışı Yapıldı."});
    Ekle({5, 2, 3, "105", "Ece", "Sarı", B, B, "Müşteri çıkış işlemi yapılamadı.\r\nE12 - Kayıt yok"});
    Ekle({6, 1, 4, "106", "Filiz", "Kara", B, B, "Hatalı Ülke Kodu"});
    Ekle({7, 1, 5, "107", "Gül", "Tan", B, B, "Kullanıcı tarafından silindi."});
  }

  // Path of the database file, set in SetUp and shared by the form's connection and the short ones
  // that the tests open.
  QString Yol;
};

// The value behind an entry of the combo box is the list of result codes it selects. The "0" of
// "Tümü" does not mean result 0: it lists the codes 1 to 5, and keys 1 and 2, with NULL and 0,
// appear in none of the four lists.
TEST_F(AnaFormLogTest, KindsListProcessedRowsOnlyAndNeverPendingOnes) {
  SonuclarEkle();
  TAnaF *F = Ac();
  ASSERT_EQ(F->ComboTur->Items().Count(), 4);
  EXPECT_EQ(F->ComboTur->Text(), QStringLiteral("Tümü"));
  const struct {
    int Index;
    const char *Text;
    const char *Value;
    QList<qint64> Keys;
  } Cases[] = {{0, "Tümü", "0", {3, 4, 5, 6, 7}},
               {1, "Tamamlanan İşlemler", "1,2", {3, 4}},
               {2, "Hatalı İşlemler", "3,4", {5, 6}},
               {3, "Silinen İşlemler", "5", {7}}};
  for (const auto &C : Cases) {
    F->ComboTur->SetItemIndex(C.Index);
    EXPECT_EQ(F->ComboTur->Text(), QString::fromUtf8(C.Text));
    EXPECT_EQ(F->ComboTur->GetValue(), QString::fromLatin1(C.Value));
    // "Listele (F2)" is the action of the button and of F2.
    F->actListele->Execute();
    EXPECT_EQ(Listelenen(F), C.Keys) << C.Text;
  }
  EXPECT_EQ(F->actListele->ShortCut(), TextToShortCut(QStringLiteral("F2")));
  // The calculated texts and the selected row's message.
  ASSERT_TRUE(Sec(F, 7));
  // The loop ended on the removed rows, so key 7 is the one row listed. Its kind 1 reads "Giriş"
  // although its result is 5: the text follows ISLEM_TURU, not the result.
  EXPECT_EQ(F->LogSrc_M->FieldByName(QStringLiteral("ISLEM_TURU_STR"))->AsString(), QStringLiteral("Giriş"));
  EXPECT_EQ(F->MemoAciklama->Text(), QStringLiteral("Kullanıcı tarafından silindi."));
}

TEST_F(AnaFormLogTest, RoomNameAndDateFiltersSelectAsTyped) {
  const QDate B = QDate::currentDate();
  // Far enough back that key 14 drops out while the date filters stand on today and comes in once
  // they are cleared.
  const QDate Eski(2020, 3, 10);
  Ekle({11, 1, 1, "101", "Ali", "Yılmaz", B, B});
  Ekle({12, 1, 1, "1010", "Veli", "Öztürk", B, B});
  Ekle({13, 1, 1, "10", "Seyit Ali", "O'Neil", B, B});
  Ekle({14, 2, 2, "101", "Mehmet", "Kaya", Eski, Eski});
  TAnaF *F = Ac();
  // Both dates on today (the defaults): only today's stays.
  F->LogListele();
  EXPECT_EQ(Listelenen(F), (QList<qint64>{11, 12, 13}));
  // Room "101" must find neither "1010" nor "10". The name " ali " finds "Ali" and "Seyit Ali" but
  // not "Veli". The surname that begins with a quote is searched for as typed, and as no row
  // contains it the list stays empty even with the dates cleared; the last case shows that four
  // rows were there to be found.
  const struct {
    const char *Oda, *Adi, *Soyadi;
    bool Tarihsiz;
    QList<qint64> Keys;
  } Cases[] = {
      // The room is matched whole.
      {"101", "", "", false, {11}},
      // Cleared dates list any date.
      {"101", "", "", true, {11, 14}},
      // A part of the name, ignoring case, trimmed.
      {"", " ali ", "", false, {11, 13}},
      // A quote in the name is only a character.
      {"", "", "o'neil", false, {13}},
      {"", "", "' OR 1=1 --", true, {}},
      {"", "", "", true, {11, 12, 13, 14}},
  };
  for (const auto &C : Cases) {
    F->EditOdaNo->SetText(QString::fromUtf8(C.Oda));
    F->EditAdi->SetText(QString::fromUtf8(C.Adi));
    F->EditSoyadi->SetText(QString::fromUtf8(C.Soyadi));
    // Zero empties the date field. Both dates are set again in each case because the filters keep
    // what the case before left in them.
    F->DateEditGirisTarihi->SetDate(C.Tarihsiz ? 0 : Date());
    F->DateEditCikisTarihi->SetDate(C.Tarihsiz ? 0 : Date());
    F->LogListele();
    EXPECT_EQ(Listelenen(F), C.Keys) << C.Oda << "|" << C.Adi << "|" << C.Soyadi << "|" << C.Tarihsiz;
  }
}

// The range runs from 1 to 31 December. Key 22 leaves on 2 December, inside it, but arrives on 30
// November, one day too early, so key 21 alone remains.
TEST_F(AnaFormLogTest, DatesEnterTheStatementWithTheEnglishMonth) {
  Ekle({21, 1, 1, "101", "Ali", "Yılmaz", QDate(2026, 12, 1), QDate(2026, 12, 3)});
  Ekle({22, 1, 1, "102", "Veli", "Kaya", QDate(2026, 11, 30), QDate(2026, 12, 2)});
  // The statement log of the query components keeps every statement while its switch
  // file is in the program folder.
  {
    // The switch file is written before the form exists, so the first listing is already logged.
    // The braces close the file, and with that its content is on the disk before the program looks
    // for it.
    QFile S(Testing::Home() + QStringLiteral("sqldebug.txt"));
    ASSERT_TRUE(S.open(QIODevice::WriteOnly));
    S.write("ALLSQL=1\r\n");
  }
  TAnaF *F = Ac();
  F->DateEditGirisTarihi->SetDate(EncodeDate(2026, 12, 1));
  F->DateEditCikisTarihi->SetDate(EncodeDate(2026, 12, 31));
  F->LogListele();
  EXPECT_EQ(Listelenen(F), (QList<qint64>{21}));
  QFile L(Testing::Home() + QStringLiteral("sqlquery.txt"));
  ASSERT_TRUE(L.open(QIODevice::ReadOnly));
  const QString Log = QString::fromUtf8(L.readAll());
  EXPECT_TRUE(Log.contains(QStringLiteral(">='1.Dec.2026'"))) << Log.toStdString();
  EXPECT_TRUE(Log.contains(QStringLiteral("<='31.Dec.2026'"))) << Log.toStdString();
}

TEST_F(AnaFormLogTest, AListingErrorLeavesAnEmptyListAndNoMessage) {
  SonuclarEkle();
  TAnaF *F = Ac();
  F->LogListele();
  // Without rows in the first listing, the empty list after the error would prove nothing.
  ASSERT_FALSE(F->LogSrc_M->IsEmpty());
  // Closed and pointed at a file that does not exist, the connection cannot serve the next
  // listing. The rows of the listing before must not stay on the screen as if they were current.
  D_Genel->Zenvara_DB->Close();
  D_Genel->Zenvara_DB->Params()->SetValues(QStringLiteral("Database"), Testing::Home() + QStringLiteral("yok.fdb"));
  EXPECT_NO_THROW(F->LogListele());
  EXPECT_TRUE(F->LogSrc_M->IsEmpty());
  EXPECT_TRUE(Mesaj.Mesajlar.isEmpty());
}

TEST_F(AnaFormLogTest, ResultSubmenuOffersTheRowsKindAndWritesItsFixedText) {
  SonuclarEkle();
  TAnaF *F = Ac();
  F->LogListele();
  // Opening the submenu on a check-in row, then on a check-out row.
  ASSERT_TRUE(Sec(F, 6));
  // Click runs the handler that opening the submenu runs. Key 6 is a check-in, so the two check-in
  // results are offered and the two check-out results hidden.
  F->N1->Click();
  EXPECT_TRUE(F->G1->Visible());
  EXPECT_TRUE(F->G2->Visible());
  EXPECT_FALSE(F->N2->Visible());
  EXPECT_FALSE(F->N3->Visible());
  ASSERT_TRUE(Sec(F, 5));
  // The second time the real menus are opened, parent first, to show that the handler also runs
  // when Qt opens the submenu, and that it follows the row chosen since.
  F->PopupMenuLog->Items()->QtMenu()->popup(QPoint(0, 0));
  F->N1->QtMenu()->popup(QPoint(0, 0));
  Testing::Settle();
  EXPECT_FALSE(F->G1->Visible());
  EXPECT_FALSE(F->G2->Visible());
  EXPECT_TRUE(F->N2->Visible());
  EXPECT_TRUE(F->N3->Visible());
  F->N1->QtMenu()->hide();
  F->PopupMenuLog->Items()->QtMenu()->hide();
  // The Tag of an item is the result code that it writes, as the cases below confirm in the
  // database.
  EXPECT_EQ(F->G1->Tag(), 1);
  EXPECT_EQ(F->N2->Tag(), 2);
  EXPECT_EQ(F->N3->Tag(), 3);
  EXPECT_EQ(F->G2->Tag(), 4);

  // Keys 6 and 3 are check-ins and take G1 and G2; keys 5 and 4 are check-outs and take N2 and N3.
  // Rows already done can be corrected too: key 4 goes from 2 to 3 and key 3 from 1 to 4. The
  // submenu is not opened again in between, and Click works even on an item that the last opening
  // hid.
  const struct {
    qint64 Kod;
    TMenuItem *Oge;
    int Sonuc;
    const char *Metin;
  } Cases[] = {{6, F->G1, 1, "Girişi Yapıldı."},
               {5, F->N2, 2, "Çıkışı Yapıldı."},
               {4, F->N3, 3, "Müşteriye ait giriş kaydı bulunamadığı için çıkış yapılamadı."},
               {3, F->G2, 4, "Müşteriye ait giriş kaydı olduğu için tekrar giriş yapılamadı."}};
  for (const auto &C : Cases) {
    ASSERT_TRUE(Sec(F, C.Kod));
    C.Oge->Click();
    EXPECT_EQ(Deger(C.Kod, "ISLEM_SONUC").toInt(), C.Sonuc);
    EXPECT_EQ(Deger(C.Kod, "ISLEM_MESAJ").toString(), QString::fromUtf8(C.Metin));
    EXPECT_EQ(Deger(C.Kod, "ISLEM_ZAMANI").toDate(), QDate::currentDate());
    // Listed again: the row shows its new result.
    ASSERT_TRUE(Sec(F, C.Kod));
    EXPECT_EQ(F->LogSrc_M->FieldByName(QStringLiteral("ISLEM_SONUC"))->AsInteger(), C.Sonuc);
  }

  // An empty list changes nothing.
  F->ComboTur->SetItemIndex(3);
  // Listing the removed rows first makes key 7 the current row. The next listing, for a room that
  // no row has, comes out empty, and a handler that still held the old key would change key 7.
  F->LogListele();
  F->ComboTur->SetItemIndex(2);
  F->EditOdaNo->SetText(QStringLiteral("999"));
  F->LogListele();
  ASSERT_TRUE(F->LogSrc_M->IsEmpty());
  F->G2->Click();
  F->T1->Click();
  EXPECT_EQ(Deger(7, "ISLEM_SONUC").toInt(), 5);
}

TEST_F(AnaFormLogTest, BackToTheQueueOnlyForFailedOrRemovedRows) {
  SonuclarEkle();
  {
    // All times are put back ten days, so that a new time stamp of today can be told from an
    // untouched one.
    auto C = Testing::OpenConnection(Yol);
    C->ExecSQL(QStringLiteral("UPDATE OTEL_AKBS SET ISLEM_ZAMANI = DATEADD(-10 DAY TO CURRENT_DATE)"));
    C->Commit();
  }
  TAnaF *F = Ac();
  F->LogListele();
  const struct {
    qint64 Kod;
    bool Tasinir;
  } Cases[] = {{3, false}, {4, false}, {5, true}, {6, true}, {7, true}};
  for (const auto &C : Cases) {
    const int Once = Deger(C.Kod, "ISLEM_SONUC").toInt();
    ASSERT_TRUE(Sec(F, C.Kod));
    F->T1->Click();
    if (C.Tasinir) {
      // Back in the queue means result 0, no message and today's time. As a pending row it also
      // drops out of the list, so Sec no longer finds it.
      EXPECT_EQ(Deger(C.Kod, "ISLEM_SONUC").toInt(), 0) << C.Kod;
      EXPECT_TRUE(Deger(C.Kod, "ISLEM_MESAJ").isNull()) << C.Kod;
      EXPECT_EQ(Deger(C.Kod, "ISLEM_ZAMANI").toDate(), QDate::currentDate()) << C.Kod;
      EXPECT_FALSE(Sec(F, C.Kod)) << C.Kod;
    } else {
      // The time still lies ten days back, which shows that the row was not written at all, not
      // merely given the same result again.
      EXPECT_EQ(Deger(C.Kod, "ISLEM_SONUC").toInt(), Once) << C.Kod;
      EXPECT_EQ(Deger(C.Kod, "ISLEM_ZAMANI").toDate(), QDate::currentDate().addDays(-10)) << C.Kod;
      EXPECT_TRUE(Sec(F, C.Kod)) << C.Kod;
    }
  }
  EXPECT_EQ(Listelenen(F), (QList<qint64>{3, 4}));
}

TEST_F(AnaFormLogTest, RowsAreColouredByTheirResult) {
  SonuclarEkle();
  TAnaF *F = Ac();
  // The grid shows the log's own columns, in their order.
  QStringList Basliklar;
  for (int I = 0; I < F->DKRXDBGrid2->Columns().Count(); ++I)
    Basliklar << F->DKRXDBGrid2->Columns().Items(I)->Title().Caption();
  EXPECT_EQ(Basliklar.join(QLatin1Char('|')),
            QStringLiteral("İşlem Türü|İşlem Zamanı|T.C.|Belge No|Adı|Soyadı|Baba Adı|Anne Adı|Doğum Tarihi|"
                           "Doğum Yeri|Ülke Kodu|Plaka|Oda No"));
  // The colours are read from a picture of the grid, so the form has to be shown with the log page
  // in front before the grid is drawn.
  F->Show();
  F->PageControl->SetActivePage(F->TabSheetAktarimLoglari);
  F->LogListele();
  Testing::Settle();
  F->resize(1100, 700);
  // The cursor on the first row: the selected row shows the highlight colours.
  ASSERT_TRUE(Sec(F, 3));
  F->DKRXDBGrid2->setFocus();
  Testing::Settle();
  const QImage G = F->DKRXDBGrid2->viewport()->grab().toImage();
  const struct {
    qint64 Kod;
    TColor Renk;
  } Cases[] = {{4, Tanitor::RenkTamamlanan}, {5, Tanitor::RenkHatali}, {6, Tanitor::RenkHatali},
               {7, Tanitor::RenkSilinen}};
  // Key 3 holds the cursor in row 0 and is painted in the highlight colours, so the comparison
  // starts with key 4 in row 1 and ends with key 7 in row 4.
  int Satir = 1;
  for (const auto &C : Cases) {
    // The sample is taken three pixels below the top edge of the row, at x 300, or in the middle
    // when the grid is 340 pixels wide or less.
    const int Y = F->DKRXDBGrid2->rowViewportPosition(Satir++) + 3;
    EXPECT_EQ(G.pixelColor(G.width() - 40 > 300 ? 300 : G.width() / 2, Y), ColorToQColor(C.Renk)) << C.Kod;
  }
  // The legend shows the same three colours.
  EXPECT_EQ(F->ShapeTamamlanan->Color(), ColorToQColor(8454016));
  EXPECT_EQ(F->ShapeHatali->Color(), ColorToQColor(7434751));
  EXPECT_EQ(F->ShapeSilinen->Color(), ColorToQColor(6460927));
  Testing::SaveScreenshot(F->grab(), QStringLiteral("tanitor_aktarim_loglari.png"));
}

TEST_F(AnaFormLogTest, DiagnosticLinesOnlyWithTheSwitchFileNewestFirst) {
  for (bool Anahtar : {false, true}) {
    SCOPED_TRACE(Anahtar);
    QFile A(Testing::Home() + QStringLiteral("akbslog.txt"));
    // The file stays empty: its presence is the switch. It has to be there before the form is
    // created, because the page is shown or hidden at that moment.
    if (Anahtar) {
      ASSERT_TRUE(A.open(QIODevice::WriteOnly));
      A.close();
    } else {
      A.remove();
    }
    TAnaF *F = FormYap();
    EXPECT_EQ(F->TabSheetLog->TabVisible(), Anahtar);
    // Without the switch the same two calls must leave the memo empty. With it the later call,
    // number 27, is expected in the first line.
    F->LogYaz(1, QStringLiteral("Ayarlar - Giriş Bilgileri Yok"));
    F->LogYaz(27, QStringLiteral("ikinci"));
    const QStringList L = F->MemoLog->Lines();
    if (!Anahtar) {
      EXPECT_TRUE(F->MemoLog->Text().isEmpty());
      continue;
    }
    ASSERT_EQ(L.size(), 2);
    const QString Adres = Tanitor::PolisAdresi();
    // The address is escaped because its dots would otherwise match any character. The two arg
    // calls below fill %1 with the number and %2 with the text.
    const QString Desen = QStringLiteral("Saat: (.+) - Satır Numarası: %1 : %2 - URL : ") + QRegularExpression::escape(Adres);
    const QRegularExpression Yeni(QStringLiteral("^") + Desen.arg(27).arg(QStringLiteral("ikinci")) + QStringLiteral("$"));
    const QRegularExpression Eski(QStringLiteral("^") + Desen.arg(1).arg(QStringLiteral("Ayarlar - Giriş Bilgileri Yok")) +
                                  QStringLiteral("$"));
    // The pattern is anchored at both ends, so anything extra in the line fails. The captured time
    // is compared by length, since the clock may have moved on between the two readings.
    const auto M = Yeni.match(L[0]);
    ASSERT_TRUE(M.hasMatch()) << L[0].toStdString();
    EXPECT_TRUE(Eski.match(L[1]).hasMatch()) << L[1].toStdString();
    // The time in the system's long time format.
    EXPECT_EQ(M.captured(1).size(), FormatDateTime(FormatSettings.LongTimeFormat, Now()).size());
  }
}

} // namespace
