// The agency, lost-property and complaint cards: what a new row holds, the rules of their
// save, the agency's change stamp and its search, opening empty from the menu or on a key
// from a list, and deleting only with the right and a Yes.
#include "misafira/frontoffice/tests/K_OdaKartFixture.h"

#include "dklib/controls/DkDBNavigatorU.h"
#include "dklib/controls/DkDBEditU.h"
#include "dklib/core/general/DkGenelU.h"
#include "misafira/frontoffice/A_AcentaAraU.h"
#include "misafira/frontoffice/K_AcentaU.h"
#include "misafira/frontoffice/K_KayipU.h"
#include "misafira/frontoffice/K_SikayetU.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "testing/EventLoop.h"
#include "testing/ModalWindow.h"
#include "testing/Screenshot.h"

#include <QDate>
#include <QTest>
#include <QTime>

#include <functional>

namespace {

using OnBuroTest::TOnBuroKartTesti;

// Fixture for the three small cards. Each card lives in a global form pointer that is filled when
// it opens, from the menu or through Genel::FormAc. The tests work on the card as a user would,
// then read the table with Oku, so they check what reached the database and not only what the form
// shows. Cevap is set before a question may come; Sorular and Mesajlar are read afterwards.
class K_KisaKartTesti : public TOnBuroKartTesti {
protected:
  // Deleting a null pointer does nothing, so a test that opened one card, or stopped before
  // opening any, can share this clean-up. The forms go before the base class takes down what they
  // were opened on.
  void TearDown() override {
    delete A_AcentaAraF;
    delete K_AcentaF;
    delete K_KayipF;
    delete K_SikayetF;
    TOnBuroKartTesti::TearDown();
  }
  // The ASSERT leaves only this helper, not the calling test, so callers check the form pointer
  // themselves before they use it. Settle lets the pending events run, so the card is up on
  // return.
  static void MenuTikla(const char *AAd) {
    auto *I = dynamic_cast<TMenuItem *>(AnaF->TComponent::FindComponent(QString::fromLatin1(AAd)));
    ASSERT_NE(I, nullptr) << AAd;
    I->Click();
    Testing::Settle();
  }
  // Types into an edit of a card as the user does (plain letters: the key simulation knows
  // no others).
  static void Yaz(QWidget *AEdit, const QString &AMetin) {
    // The keys are meant for the focused control, so focus comes first. On a stored row the typing
    // itself starts the edit; no edit action is run before it.
    AEdit->setFocus();
    QTest::keyClicks(AEdit, AMetin);
  }
  // Turns the EAbort of a refused action into false, so that a test can expect a refusal. Other
  // exceptions pass through and fail the test. This name hides the base's overload for SQL, which
  // the using line at the end of the class brings back.
  static bool Calistir(TAction *A) {
    try {
      A->Execute();
      return true;
    } catch (const EAbort &) {
      return false;
    }
  }
  void Acenta(qint64 AKod, const QString &AKisaAdi) {
    // Written straight to the table, so neither the card's save rules nor its defaults apply; that
    // is why ACENTAAKTIF is given here.
    Calistir(QStringLiteral("INSERT INTO ACENTA (BLACKODU, KISA_ADI, ACENTAAKTIF) VALUES (?, ?, 1)"), {AKod, AKisaAdi});
  }
  using TOnBuroKartTesti::Calistir;
};

// The three steps work on one record and depend on their order: the row refused in step 1 is
// completed in step 2 and edited in step 3.
TEST_F(K_KisaKartTesti, ANewAgencyIsActiveItsShortNameIsNeededAndAnEditIsStamped) {
  ASSERT_TRUE(GirisYap());
  MenuTikla("YAcentaKayit1");
  TK_AcentaF *F = K_AcentaF;
  ASSERT_NE(F, nullptr);
  // With no record chosen beforehand the data set is open but has no rows; a closed one would not
  // accept the insert below.
  EXPECT_TRUE(F->Acenta_DS->Active());
  EXPECT_TRUE(F->Acenta_DS->IsEmpty());

  // 1. A new agency without a short name is not saved.
  ASSERT_TRUE(Calistir(F->DsInsert));
  // Ticked before anything is saved, so the default is set on the insert and the user sees it.
  EXPECT_TRUE(F->DBCheckACENTAAKTIF->isChecked());
  Yaz(F->DBEditTICARI_UNVANI, QStringLiteral("Mavi Tur AS"));
  EXPECT_FALSE(Calistir(F->DsPost));
  EXPECT_EQ(Mesajlar, QStringList{QStringLiteral("Acenta Kısa Adı Tanımını Giriniz !")});
  EXPECT_EQ(BalonKontrol(), F->DBEditKISA_ADI);
  // The refusal leaves the row in insert state with its input. Step 2 relies on this: it only adds
  // the short name and posts again, without a second DsInsert.
  EXPECT_EQ(F->Acenta_DS->State(), dsInsert);
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM ACENTA")).toInt(), 0);

  // 2. With it, the row is committed active and signed by the user.
  Yaz(F->DBEditKISA_ADI, QStringLiteral("MAVI"));
  ASSERT_TRUE(Calistir(F->DsPost)) << Mesajlar.join('|').toStdString();
  // The key is read after the post and ties the queries below to this row.
  const qint64 Kod = F->Acenta_DS->FieldByName(QStringLiteral("BLACKODU"))->AsLargeInt();
  EXPECT_GT(Kod, 0);
  EXPECT_EQ(Oku(QStringLiteral("SELECT ACENTAAKTIF FROM ACENTA WHERE BLACKODU=?"), {Kod}).toInt(), 1);
  EXPECT_EQ(Oku(QStringLiteral("SELECT KAYDEDEN FROM ACENTA WHERE BLACKODU=?"), {Kod}).toString(),
            gDkZenvaraGenel->LoginUserName);
  // The change stamp belongs to edits; a first save must leave it null, or step 3 would prove
  // nothing.
  EXPECT_TRUE(Oku(QStringLiteral("SELECT DEGISTIREN FROM ACENTA WHERE BLACKODU=?"), {Kod}).isNull());

  // 3. An edit names the user and the server's date.
  Yaz(F->DBEditTEL1, QStringLiteral("0312"));
  // Typing into the phone number was enough to take the posted row from browse to edit.
  EXPECT_EQ(F->Acenta_DS->State(), dsEdit);
  ASSERT_TRUE(Calistir(F->DsPost));
  EXPECT_EQ(Oku(QStringLiteral("SELECT DEGISTIREN FROM ACENTA WHERE BLACKODU=?"), {Kod}).toString(),
            gDkZenvaraGenel->LoginUserName);
  // Compared with the program's ServerDate and not with the local clock, and by the date alone, as
  // the time of the save isn't known to the test.
  EXPECT_EQ(Oku(QStringLiteral("SELECT DEGISTIRME_TARIHI FROM ACENTA WHERE BLACKODU=?"), {Kod}).toDateTime().date(),
            DateTimeToQDateTime(gDkZenvaraGenel->ServerDate).date());
  EXPECT_EQ(Oku(QStringLiteral("SELECT TEL1 FROM ACENTA WHERE BLACKODU=?"), {Kod}).toString(), QStringLiteral("0312"));

  // The window takes the card's own size so that the picture shows it whole. An empty result from
  // SaveScreenshot counts as a failure.
  F->MDIWindow()->resize(F->width(), F->height());
  Testing::Settle();
  EXPECT_FALSE(Testing::SaveScreenshot(F->MDIWindow()->grab(), QStringLiteral("K_Acenta_kart.png")).isEmpty());
}

// Opens the card on agency 5 and lets the search bring it to agency 6, so a changed name proves
// that the card loaded the new choice.
TEST_F(K_KisaKartTesti, FindReopensTheAgencyCardOnTheChosenAgency) {
  ASSERT_TRUE(GirisYap());
  Acenta(5, QStringLiteral("ALFA"));
  Acenta(6, QStringLiteral("BETA"));
  // The key of the wanted record is handed over in this global, so it has to be set before FormAc
  // opens the card.
  SecilenBlKodu = 5;
  Genel::FormAc(K_AcentaF);
  Testing::Settle();
  TK_AcentaF *F = K_AcentaF;
  ASSERT_NE(F, nullptr);
  EXPECT_EQ(F->DBEditKISA_ADI->text(), QStringLiteral("ALFA"));
  // Set up before the click, because the search is modal and holds up the click until it is
  // closed. The function returns false while the window isn't the search, its query is still
  // closed or row 6 isn't there. Locate also moves the cursor to row 6, so the button then takes
  // BETA.
  Testing::TModalDriver Surucu([](QWidget *W) {
    auto *A = dynamic_cast<TA_AcentaAraF *>(W);
    if (!A || !A->Arama_Q->Active() || !A->Arama_Q->Locate(QStringLiteral("BLACKODU"), 6))
      return false;
    QTest::mouseClick(A->BtnTamam, Qt::LeftButton);
    return true;
  });
  F->btnBul->click();
  Testing::Settle();
  EXPECT_TRUE(Surucu.Acted);
  // The search reuses the open card; a second form would leave F pointing at the wrong one.
  EXPECT_EQ(K_AcentaF, F);
  EXPECT_EQ(F->DBEditKISA_ADI->text(), QStringLiteral("BETA"));
  // The handed-over key is used up, so it can't decide what a later card opens on.
  EXPECT_EQ(SecilenBlKodu, 0);
}

// First the defaults of a new report, then an edit of the same row in which one field's value
// changes another on saving.
TEST_F(K_KisaKartTesti, ANewLostItemIsReportedTodayAndAnItemHandedBackIsSavedAsFound) {
  ASSERT_TRUE(GirisYap());
  MenuTikla("YKayipEsyaKayit1");
  TK_KayipF *F = K_KayipF;
  ASSERT_NE(F, nullptr);
  EXPECT_TRUE(F->Kayip_Ds->IsEmpty());
  ASSERT_TRUE(Calistir(F->DsInsert));
  EXPECT_EQ(F->DBComboKAYIP_BULUNAN->currentText(), QStringLiteral("Kayıp Bildirimi"));
  EXPECT_FALSE(F->DBCheckTESLIMEDILDI->isChecked());
  Yaz(F->DBEditESYA, QStringLiteral("Semsiye"));
  ASSERT_TRUE(Calistir(F->DsPost));
  const qint64 Kod = F->Kayip_Ds->FieldByName(QStringLiteral("BLKODU"))->AsLargeInt();
  EXPECT_EQ(Oku(QStringLiteral("SELECT TARIHI FROM KAYIP_ESYA WHERE BLKODU=?"), {Kod}).toDateTime().date(),
            QDate::currentDate());
  // Both fields are stored as numbers: 0 is not handed back, and 0 is also "Kayıp Bildirimi" in
  // the kind of report.
  EXPECT_EQ(Oku(QStringLiteral("SELECT TESLIMEDILDI FROM KAYIP_ESYA WHERE BLKODU=?"), {Kod}).toInt(), 0);
  EXPECT_EQ(Oku(QStringLiteral("SELECT KAYIP_BULUNAN FROM KAYIP_ESYA WHERE BLKODU=?"), {Kod}).toInt(), 0);

  // Ticked as handed back while still "Kayıp Bildirimi": saved as found.
  QTest::mouseClick(F->DBCheckTESLIMEDILDI, Qt::LeftButton, {}, QPoint(6, F->DBCheckTESLIMEDILDI->height() / 2));
  // The tick alone leaves the kind as it was. This is checked before the post, so the 1 read from
  // KAYIP_BULUNAN below can only come from the save.
  EXPECT_EQ(F->DBComboKAYIP_BULUNAN->currentText(), QStringLiteral("Kayıp Bildirimi"));
  ASSERT_TRUE(Calistir(F->DsPost));
  EXPECT_EQ(Oku(QStringLiteral("SELECT TESLIMEDILDI FROM KAYIP_ESYA WHERE BLKODU=?"), {Kod}).toInt(), 1);
  EXPECT_EQ(Oku(QStringLiteral("SELECT KAYIP_BULUNAN FROM KAYIP_ESYA WHERE BLKODU=?"), {Kod}).toInt(), 1);
}

TEST_F(K_KisaKartTesti, ANewComplaintIsAFirstRecordOfFirstPriorityNow) {
  ASSERT_TRUE(GirisYap());
  MenuTikla("YSikayetveArizaKayit1");
  TK_SikayetF *F = K_SikayetF;
  ASSERT_NE(F, nullptr);
  EXPECT_TRUE(F->Sikayet_Ds->IsEmpty());
  // Lower limit for the stored time, taken before the insert and one second early to allow for
  // rounding. An insert at 10:15:30 may be stored from 10:15:29 on.
  const QTime Once = QTime::currentTime().addSecs(-1);
  ASSERT_TRUE(Calistir(F->DsInsert));
  EXPECT_EQ(F->DBComboDURUMU->currentText(), QStringLiteral("İlk Kayıt"));
  EXPECT_EQ(F->DBComboONCELIK->currentText(), QStringLiteral("1.Öncelik"));
  Yaz(F->DBEditKONU, QStringLiteral("Klima calismiyor"));
  ASSERT_TRUE(Calistir(F->DsPost));
  const qint64 Kod = F->Sikayet_Ds->FieldByName(QStringLiteral("BLKODU"))->AsLargeInt();
  EXPECT_EQ(Oku(QStringLiteral("SELECT DURUMU FROM SIKAYET WHERE BLKODU=?"), {Kod}).toInt(), 0);
  // The lists are stored by position from 0, so "1.Öncelik" is 0 and not 1.
  EXPECT_EQ(Oku(QStringLiteral("SELECT ONCELIK FROM SIKAYET WHERE BLKODU=?"), {Kod}).toInt(), 0);
  EXPECT_EQ(Oku(QStringLiteral("SELECT TARIH FROM SIKAYET WHERE BLKODU=?"), {Kod}).toDateTime().date(),
            QDate::currentDate());
  // The server turns the time of day into seconds since midnight, which compares as a plain
  // number: 10:15:30 gives 36930.
  const int Saniye =
      Oku(QStringLiteral("SELECT DATEDIFF(SECOND FROM TIME '00:00:00' TO SAAT) FROM SIKAYET WHERE BLKODU=?"), {Kod})
          .toInt();
  EXPECT_GE(Saniye, QTime(0, 0).secsTo(Once));
  EXPECT_LE(Saniye, QTime(0, 0).secsTo(QTime::currentTime()) + 1);
  EXPECT_EQ(Oku(QStringLiteral("SELECT KONU FROM SIKAYET WHERE BLKODU=?"), {Kod}).toString(),
            QStringLiteral("Klima calismiyor"));
}

// Each card by its table, key column and a row of its own.
struct TKart {
  // Names the card in the trace, so a failure inside a loop tells which one it was.
  const char *Ad;
  // Opens the card and returns its data set, or null if the form was not created. SecilenBlKodu
  // must be set before the call.
  std::function<TDataSet *()> Ac;
  // A function and not a pointer, since the navigator exists only once Ac has opened the card;
  // calling it earlier would go through a null form.
  std::function<TDkDBNavigator *()> Gezgin;
  // Metin holds letters such as the ü of "Cüzdan" and is read as UTF-8; the others are plain
  // names. Gorme is the right needed to see the card.
  const char *Tablo, *Anahtar, *Metin, *Kolon, *Gorme;
};

// The functions look at the form globals when they are called, so this table can be built before
// any form exists. Note that the agency's key column is BLACKODU and not BLKODU.
const TKart Kartlar[] = {
    {"agency",
     [] {
       Genel::FormAc(K_AcentaF);
       return K_AcentaF ? static_cast<TDataSet *>(K_AcentaF->Acenta_DS) : nullptr;
     },
     [] { return K_AcentaF->DBNavigator1; }, "ACENTA", "BLACKODU", "OMEGA", "KISA_ADI", "ACENTAGORME"},
    {"lost property",
     [] {
       Genel::FormAc(K_KayipF);
       return K_KayipF ? static_cast<TDataSet *>(K_KayipF->Kayip_Ds) : nullptr;
     },
     [] { return K_KayipF->DBNavigator1; }, "KAYIP_ESYA", "BLKODU", "Cüzdan", "ESYA", "KAYIPGORME"},
    {"complaint",
     [] {
       Genel::FormAc(K_SikayetF);
       return K_SikayetF ? static_cast<TDataSet *>(K_SikayetF->Sikayet_Ds) : nullptr;
     },
     [] { return K_SikayetF->DBNavigator1; }, "SIKAYET", "BLKODU", "Gürültü", "KONU", "SIKAYETGORME"},
};

// Runs the same course on each card: store row 7, open the card on it, refuse the delete with No,
// then carry it out with Yes.
TEST_F(K_KisaKartTesti, FromAListTheCardShowsTheRowAndADeleteNeedsAYes) {
  ASSERT_TRUE(GirisYap());
  for (const TKart &K : Kartlar) {
    SCOPED_TRACE(K.Ad);
    // Table and column names can't be bound as parameters, so they are put into the text; only the
    // value goes through the placeholder.
    Calistir(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (7, ?)").arg(K.Tablo, K.Anahtar, K.Kolon),
             {QString::fromUtf8(K.Metin)});
    SecilenBlKodu = 7;
    TDataSet *D = K.Ac();
    Testing::Settle();
    ASSERT_NE(D, nullptr);
    // The delete below acts on the current row, so the test stops here unless the card holds just
    // the chosen one.
    ASSERT_EQ(D->RecordCount(), 1);
    EXPECT_EQ(D->FieldByName(QString::fromLatin1(K.Kolon))->AsString(), QString::fromUtf8(K.Metin));
    if (QString::fromLatin1(K.Tablo) != QStringLiteral("ACENTA")) {
      EXPECT_EQ(SecilenBlKodu, 0);
    }
    Sorular.clear();
    Cevap = mrNo;
    // A No ends the delete with EAbort before the row is touched; the count below confirms it in
    // the table.
    EXPECT_THROW(D->Delete(), EAbort);
    EXPECT_EQ(Sorular, QStringList{QStringLiteral("Bu kaydı silmek istediğinizden emin misiniz?")});
    const QString Say = QStringLiteral("SELECT COUNT(*) FROM %1").arg(K.Tablo);
    EXPECT_EQ(Oku(Say).toInt(), 1);
    Cevap = mrYes;
    D->Delete();
    EXPECT_EQ(Oku(Say).toInt(), 0);
  }
}

// The staff member may see and add but has neither the delete nor the edit right, so this also
// shows that the right to add doesn't bring the other two.
TEST_F(K_KisaKartTesti, WithoutTheDeleteRightNothingIsDeleted) {
  QStringList Yetkiler;
  // The right to see each card comes from the table above; without it Ac would return null and the
  // test would stop before the delete.
  for (const TKart &K : Kartlar)
    Yetkiler << QString::fromLatin1(K.Gorme);
  Yetkiler << QStringLiteral("ODAYONETIMIMENU") << QStringLiteral("KAYIPMENU") << QStringLiteral("SIKAYETMENU");
  Yetkiler << QStringLiteral("ACENTAEKLE") << QStringLiteral("KAYIPEKLE") << QStringLiteral("SIKAYETEKLE");
  Personel(5, QStringLiteral("AHMET"), QStringLiteral("ahmet1"), Yetkiler);
  ASSERT_TRUE(GirisYap(QStringLiteral("AHMET"), QStringLiteral("ahmet1")));
  for (const TKart &K : Kartlar) {
    SCOPED_TRACE(K.Ad);
    Calistir(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (8, ?)").arg(K.Tablo, K.Anahtar, K.Kolon),
             {QString::fromUtf8(K.Metin)});
    SecilenBlKodu = 8;
    TDataSet *D = K.Ac();
    Testing::Settle();
    ASSERT_NE(D, nullptr);
    ASSERT_EQ(D->RecordCount(), 1);
    BalonTemizle();
    Sorular.clear();
    // The answer is set to Yes on purpose: if the question were asked after all, it would not save
    // the row, and the count would show it.
    Cevap = mrYes;
    EXPECT_THROW(D->Delete(), EAbort);
    // Only the end is compared, since the balloon may have other text before the reason.
    EXPECT_TRUE(Balon().endsWith(QStringLiteral("Kayıt silmek için yetkiniz yok."))) << Balon().toStdString();
    EXPECT_EQ(BalonKontrol(), K.Gezgin());
    // The right is checked before the user is asked, so no question may have been recorded.
    EXPECT_TRUE(Sorular.isEmpty());
    // Nor edited without the edit right.
    EXPECT_THROW(D->Edit(), EAbort);
    EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM %1").arg(K.Tablo)).toInt(), 1);
  }
}

} // namespace
