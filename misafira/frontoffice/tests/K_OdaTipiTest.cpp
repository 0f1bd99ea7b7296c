// The room type card: the name it needs, the room card that offers a saved type at once,
// the group-refresh broadcast when it closes after a change, the record count, the delete
// question and the online channel's action.
#include "misafira/frontoffice/tests/K_OdaKartFixture.h"

#include "dklib/controls/DkDBNavigatorU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/general/DkMessagesU.h"
#include "dklib/core/general/DkStorageU.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "testing/EventLoop.h"
#include "testing/Screenshot.h"

#include <functional>

namespace {

using OnBuroTest::TOnBuroKartTesti;

// An open form that counts the group-refresh messages it gets.
class TF_OdaTipiSayacF : public TForm {
  Q_OBJECT
public:
  // The handler captures this and adds one to Sayi for each WM_BIRIMLERIYENILE that reaches the
  // form. caFree makes a close free the form, and the destructor then clears the global pointer.
  explicit TF_OdaTipiSayacF(TComponent *AOwner) : TForm(AOwner) {
    SetName(QStringLiteral("F_OdaTipiSayacF"));
    resize(240, 160);
    SetMessageHandler(WM_BIRIMLERIYENILE, [this](TMessage &) { ++Sayi; });
    OnClose = [](TObject *, TCloseAction &Action) { Action = caFree; };
  }
  ~TF_OdaTipiSayacF() override;
  QString ClassName() const override { return QStringLiteral("TF_OdaTipiSayacF"); }
  int Sayi = 0;
};
// Genel::FormAc opens the form through this pointer. The destructor sets it back to null, so the
// delete in TearDown does nothing once the form is already gone.
TF_OdaTipiSayacF *F_OdaTipiSayacF = nullptr;
TF_OdaTipiSayacF::~TF_OdaTipiSayacF() {
  // Only the instance the pointer holds may clear it; a second instance going away leaves the
  // pointer to the first one intact.
  if (F_OdaTipiSayacF == this)
    F_OdaTipiSayacF = nullptr;
}

// Opens the room type card through its global pointer, writes types straight into the table and
// turns a refused save into a bool. The tests build on the room card fixture, so both cards can be
// open against the same database.
class K_OdaTipiKartTesti : public TOnBuroKartTesti {
protected:
  void TearDown() override {
    // The counter form goes before the base class takes down the surroundings it was opened in. In
    // a test that never opened it the pointer is null and the delete has no effect.
    delete F_OdaTipiSayacF;
    TOnBuroKartTesti::TearDown();
  }
  // Returns the global after the event loop has settled, not the result of FormAc. The callers
  // assert that it is not null before they use it.
  TK_OdaTipiF *TipKartiAc() {
    Genel::FormAc(K_OdaTipiF);
    Testing::Settle();
    return K_OdaTipiF;
  }
  // Writes the row with a key chosen by the test and past the card's dataset, so the card does not
  // count it as a change of its own. The tests call it before the card opens.
  void Tip(int AKod, const QString &ATanimi) {
    Calistir(QStringLiteral("INSERT INTO ODA_TIP (BLOTKODU, TANIMI) VALUES (?, ?)"), {AKod, ATanimi});
  }
  // A refused save arrives as EAbort and becomes false. Any other exception passes through and
  // fails the test, so a database error cannot be taken for the expected refusal.
  static bool Kaydet(TDataSet *D) {
    try {
      D->Post();
      return true;
    } catch (const EAbort &) {
      return false;
    }
  }
};

TEST_F(K_OdaTipiKartTesti, ATypeWithoutANameIsNotSavedAndStaysInEdit) {
  ASSERT_TRUE(GirisYap());
  TK_OdaTipiF *F = TipKartiAc();
  ASSERT_NE(F, nullptr);
  // An empty name and one of three blanks must both be refused, so a check for an empty string
  // alone would not pass.
  for (const QString &Ad : {QString(), QStringLiteral("   ")}) {
    SCOPED_TRACE(Ad.toStdString());
    // The check below compares the whole message list, so each pass has to start without the
    // message of the pass before.
    BalonTemizle();
    F->OdaTip_Ds->Insert();
    F->OdaTip_Ds->FieldByName(QStringLiteral("TANIMI"))->SetAsString(Ad);
    F->OdaTip_Ds->FieldByName(QStringLiteral("ACIKLAMA"))->SetAsString(QStringLiteral("adı yok"));
    EXPECT_FALSE(Kaydet(F->OdaTip_Ds));
    EXPECT_EQ(Mesajlar, QStringList{QStringLiteral("Oda Tip Tanımını Giriniz !")});
    EXPECT_EQ(BalonKontrol(), F->DBEditTANIMI);
    // The refused row stays open for the user to complete. Cancel then drops it, so the next pass
    // can insert from a clean state.
    EXPECT_EQ(F->OdaTip_Ds->State(), dsInsert);
    F->OdaTip_Ds->Cancel();
  }
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM ODA_TIP")).toInt(), 0);
  // Refused and cancelled rows do not count as a change, so closing the card now would have
  // nothing to announce.
  EXPECT_FALSE(F->GruplarDegisti());
}

TEST_F(K_OdaTipiKartTesti, TheButtonBesideTheRoomTypeOpensTheCardAndASavedTypeIsOfferedAtOnce) {
  ASSERT_TRUE(GirisYap());
  Tip(7, QStringLiteral("Standart"));
  TK_OdaF *Oda = OdaKartiAc();
  // The list starts with an empty entry for "no type", so the first real type is at index 1.
  ASSERT_EQ(Oda->DBComboODA_TIP->Items().ToStringList(), (QStringList{QString(), QStringLiteral("Standart")}));
  Oda->btnOdaTipi->click();
  Testing::Settle();
  TK_OdaTipiF *F = K_OdaTipiF;
  ASSERT_NE(F, nullptr);
  EXPECT_TRUE(F->isVisible());
  EXPECT_EQ(F->OdaTip_Ds->RecordCount(), 1);
  // An increment of 0 reads the generator without moving it. The type saved below must take the
  // next value: if this gives 0, its BLOTKODU is 1. The row with key 7 brought its own key and has
  // no part in this.
  const qint64 Onceki = Oku(QStringLiteral("SELECT GEN_ID(ODATIP_GEN, 0) FROM RDB$DATABASE")).toLongLong();
  F->OdaTip_Ds->Insert();
  F->OdaTip_Ds->FieldByName(QStringLiteral("TANIMI"))->SetAsString(QStringLiteral("Suit"));
  F->OdaTip_Ds->FieldByName(QStringLiteral("ACIKLAMA"))->SetAsString(QStringLiteral("Salonlu oda"));
  F->OdaTip_Ds->FieldByName(QStringLiteral("ONLINE_ODAKODU"))->SetAsString(QStringLiteral("STE"));
  ASSERT_TRUE(Kaydet(F->OdaTip_Ds)) << Mesajlar.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(Oku(QStringLiteral("SELECT TANIMI FROM ODA_TIP WHERE BLOTKODU=?"), {Onceki + 1}).toString(),
            QStringLiteral("Suit"));
  EXPECT_EQ(Oku(QStringLiteral("SELECT ONLINE_ODAKODU FROM ODA_TIP WHERE BLOTKODU=?"), {Onceki + 1}).toString(),
            QStringLiteral("STE"));
  // The type card is still open here, so the new entry comes from the save itself and not from the
  // message sent on closing.
  EXPECT_EQ(Oda->DBComboODA_TIP->Items().ToStringList(),
            (QStringList{QString(), QStringLiteral("Standart"), QStringLiteral("Suit")}));
  EXPECT_TRUE(F->GruplarDegisti());
  F->OdaTip_Ds->First();
  F->MDIWindow()->resize(F->width(), F->height());
  Testing::Settle();
  EXPECT_FALSE(Testing::SaveScreenshot(F->MDIWindow()->grab(), QStringLiteral("K_OdaTipi_kart.png")).isEmpty());
}

TEST_F(K_OdaTipiKartTesti, ClosingAfterAChangeMakesEveryOpenFormReloadItsGroups) {
  ASSERT_TRUE(GirisYap());
  // Each case changes the type list in its own way and names how many refresh messages the close
  // must send. The order matters: the last case deletes the "Aile" that the case before it saved.
  const struct {
    const char *Ad;
    std::function<void(TDataSet *)> Degisiklik;
    int Beklenen;
  } Durumlar[] = {
      {"nothing changed", [](TDataSet *) {}, 0},
      {"an insert given up",
       [](TDataSet *D) {
         D->Insert();
         D->FieldByName(QStringLiteral("TANIMI"))->SetAsString(QStringLiteral("Vazgeçilen"));
         D->Cancel();
       },
       0},
      {"a type saved",
       [](TDataSet *D) {
         D->Insert();
         D->FieldByName(QStringLiteral("TANIMI"))->SetAsString(QStringLiteral("Aile"));
         D->Post();
       },
       1},
      {"a type deleted",
       [this](TDataSet *D) {
         // The delete asks first; without a Yes it would end in EAbort and leave the row.
         Cevap = mrYes;
         // A failed ASSERT leaves only this lambda; the loop below carries on with its checks.
         ASSERT_TRUE(D->Locate(QStringLiteral("TANIMI"), QStringLiteral("Aile")));
         D->Delete();
       },
       1},
  };
  // The room card and the counter open once and stay open through all cases, since they are the
  // forms that must hear the message.
  TK_OdaF *Oda = OdaKartiAc();
  Genel::FormAc(F_OdaTipiSayacF);
  ASSERT_NE(F_OdaTipiSayacF, nullptr);
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Ad);
    TK_OdaTipiF *F = TipKartiAc();
    ASSERT_NE(F, nullptr);
    D.Degisiklik(F->OdaTip_Ds);
    // A type written elsewhere meanwhile: the room card shows it once it reloads.
    const QString Baska = QStringLiteral("Başka %1").arg(D.Ad);
    Calistir(QStringLiteral("INSERT INTO ODA_TIP (BLOTKODU, TANIMI) VALUES (GEN_ID(ODATIP_GEN, 1), ?)"), {Baska});
    // Reset right before the close, so that only messages caused by closing are counted and not
    // those a save or delete may have sent.
    F_OdaTipiSayacF->Sayi = 0;
    F->Close();
    Testing::Settle();
    EXPECT_EQ(K_OdaTipiF, nullptr);
    EXPECT_EQ(F_OdaTipiSayacF->Sayi, D.Beklenen);
    // IndexOf gives -1 for a missing name and 0 is the empty entry, so a listed type is above 0.
    // With Beklenen 0 the name must still be missing, which shows that the room card did not
    // reload without need.
    EXPECT_EQ(Oda->DBComboODA_TIP->Items().IndexOf(Baska) > 0, D.Beklenen > 0);
  }
}

TEST_F(K_OdaTipiKartTesti, TheCountGoesToTheSecondPanelAndADeleteNeedsAYes) {
  ASSERT_TRUE(GirisYap());
  Tip(1, QStringLiteral("Standart"));
  Tip(2, QStringLiteral("Aile"));
  Tip(3, QStringLiteral("Suit"));
  TK_OdaTipiF *F = TipKartiAc();
  // Listed by name.
  QStringList Adlar;
  // The keys run Standart 1, Aile 2, Suit 3, so the expected order Aile, Standart, Suit can't come
  // from the key order.
  for (F->OdaTip_Ds->First(); !F->OdaTip_Ds->Eof(); F->OdaTip_Ds->Next())
    Adlar << F->OdaTip_Ds->FieldByName(QStringLiteral("TANIMI"))->AsString();
  EXPECT_EQ(Adlar, (QStringList{QStringLiteral("Aile"), QStringLiteral("Standart"), QStringLiteral("Suit")}));
  F->btnKayitSayisi->click();
  EXPECT_EQ(F->StatusBar1->Panels(1)->Text(), QStringLiteral("3"));
  // No keeps the row.
  F->OdaTip_Ds->First();
  Cevap = mrNo;
  // A No ends the delete with EAbort before the row is touched, which is why the count stays 3 and
  // no group change is noted.
  EXPECT_THROW(F->OdaTip_Ds->Delete(), EAbort);
  EXPECT_EQ(Sorular, QStringList{QStringLiteral("Bu kaydı silmek istediğinizden emin misiniz?")});
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM ODA_TIP")).toInt(), 3);
  EXPECT_FALSE(F->GruplarDegisti());
  // Yes deletes; the count follows only where lists count their rows.
  const struct {
    const char *Ayar;
    QString Panel;
  } Durumlar[] = {{"False", QString()}, {"True", QStringLiteral("1")}};
  Cevap = mrYes;
  // Each pass deletes the first row by name: "Aile" leaves two rows, "Standart" leaves one. With
  // the setting off the panel is emptied; with it on the panel shows "1".
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Ayar);
    AnaF->FSAyar->SetStoredValue(QStringLiteral("PERF_KAYIT_SAYISI"), QString::fromLatin1(D.Ayar));
    // The stale text proves that the delete writes the panel in both cases; an untouched panel
    // would still read "eski".
    F->StatusBar1->Panels(1)->SetText(QStringLiteral("eski"));
    F->OdaTip_Ds->First();
    F->OdaTip_Ds->Delete();
    EXPECT_EQ(F->StatusBar1->Panels(1)->Text(), D.Panel);
  }
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM ODA_TIP")).toInt(), 1);
  EXPECT_TRUE(F->GruplarDegisti());
}

TEST_F(K_OdaTipiKartTesti, TheOnlineImportIsOfferedOnlyWhereTheChannelIsSetUp) {
  ASSERT_TRUE(GirisYap());
  const struct {
    const char *Ad;
    bool Kanal;
  } Durumlar[] = {{"channel set up", true}, {"no channel", false}};
  // The case with the channel has to come first, because dropping the trigger is not undone within
  // the test.
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Ad);
    if (!D.Kanal)
      Calistir(QStringLiteral("DROP TRIGGER OTEL_REZERVASYON_ONLRZV"));
    ASSERT_EQ(D_Genel->GetOnlineRzvDurumu(), D.Kanal);
    TK_OdaTipiF *F = TipKartiAc();
    ASSERT_NE(F, nullptr);
    EXPECT_EQ(F->OnlineOdaTipAktar->Visible(), D.Kanal);
    EXPECT_EQ(F->OnlineOdaTipAktar->Enabled(), D.Kanal);
    // isVisibleTo asks whether the button would show if the card did, so the result does not
    // depend on the card being on screen.
    EXPECT_EQ(F->btnOnlineAktar->isVisibleTo(F), D.Kanal);
    // The card goes before the next pass, so that TipKartiAc opens one after the trigger has been
    // dropped.
    delete F;
  }
}

} // namespace

#include "K_OdaTipiTest.moc"
