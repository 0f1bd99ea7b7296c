// The data module's conflict check as it reaches the front office's overlap list, the balance
// displays of a current account and of one stay's movements, and the cheque and note kinds.
#include "misafira/shell/D_GenelU.h"
#include "misafira/shell/tests/ShellTestDb.h"

#include "dklib/controls/DkDBEditU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "misafira/shell/AnaFormU.h"
#include "platform/db/ADConnection.h"
#include "platform/db/Fields.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"
#include "testing/EventLoop.h"
#include "testing/ModalWindow.h"
#include "testing/Screenshot.h"

#include <QPointer>

#include <memory>
#include <optional>

namespace {

// ---------------------------------------------------------------------------------------
// The conflict check with a list that the test stands in for.

struct TSahteListe : TRezCakismaListesi {
  // Bulmaz makes the check answer false, Bulur makes it answer true, and Hata makes it throw
  // instead of answering.
  enum TDavranis { Bulmaz, Bulur, Hata };
  TDavranis Davranis = Bulmaz;
  int Cevap = mrNone;
  // These point at variables of the test, which can still be read once the list is destroyed. The
  // destructor, the check and ShowModal write through them without a null test, so the factory
  // must set all three before handing the list over.
  bool *Serbest = nullptr;
  bool *Gosterildi = nullptr;
  QStringList *Cagrilar = nullptr;
  ~TSahteListe() override { *Serbest = true; }
  // Notes its arguments as one line of text, for example "5 45000.50 45002.25 3 2 -1,3,4", so that
  // a test can compare a whole call at once. The dates are written with two decimals.
  bool CakismaVarmi(qint64 iCurrBlRzKodu, double KucukTarih, double BuyukTarih, qint64 CurrOdaBlKodu,
                    int CurrYatakNo, const QString &OdaBLKodlari) override {
    *Cagrilar << QStringLiteral("%1 %2 %3 %4 %5 %6")
                     .arg(iCurrBlRzKodu)
                     .arg(KucukTarih, 0, 'f', 2)
                     .arg(BuyukTarih, 0, 'f', 2)
                     .arg(CurrOdaBlKodu)
                     .arg(CurrYatakNo)
                     .arg(OdaBLKodlari);
    // Thrown after the call has been recorded, so the raising case can expect the same single
    // entry in Cagrilar as the others.
    if (Davranis == Hata)
      throw Exception(QStringLiteral("bağlantı koptu"));
    return Davranis == Bulur;
  }
  // The check of a save's lines, recorded as the check of its first line.
  bool CakismaVarmi(qint64 iCurrBlRzKodu, double KucukTarih, double BuyukTarih,
                    const QList<QPair<qint64, int>> &AYataklar, const QString &OdaBLKodlari) override {
    // An empty list is recorded as room 0 and bed 0 instead of reading a first element that does
    // not exist.
    const QPair<qint64, int> Ilk = AYataklar.isEmpty() ? QPair<qint64, int>() : AYataklar.first();
    // Passing the first line on to the other overload gives the record one format, whichever
    // overload the data module calls.
    return CakismaVarmi(iCurrBlRzKodu, KucukTarih, BuyukTarih, Ilk.first, Ilk.second, OdaBLKodlari);
  }
  QList<qint64> Satirlar() const override { return {}; }
  // Opens no window: it notes that the list would have been shown and returns the prepared answer
  // at once.
  int ShowModal() override {
    *Gosterildi = true;
    return Cevap;
  }
};

class D_GenelCakisma : public testing::Test {
protected:
  // The registration is made through a free function and not on DM, and the factory captures
  // locals of the test by reference. Clearing it here keeps a later test from calling a factory
  // whose variables are gone.
  void TearDown() override { RezCakismaListesiKaydet({}); }
  TD_Genel DM;
};

TEST_F(D_GenelCakisma, WithoutARegisteredListNothingConflicts) {
  RezCakismaListesiKaydet({});
  EXPECT_FALSE(DM.CakismalariKontrolEt(5, 45000.5, 45002.5, 3, 1, QStringLiteral("-1,3")));
}

// The result is true only where a conflict was found and the list was closed with something other
// than mrOk. mrCancel, mrNone and mrYes therefore count alike, and without a conflict the list is
// not shown at all.
TEST_F(D_GenelCakisma, TheListsAnswerDecidesAndTheListIsFreedInEveryCase) {
  const struct {
    const char *Ad;
    TSahteListe::TDavranis Davranis;
    int Cevap;
    bool Gosterilir;
    std::optional<bool> Sonuc; // none: raises
  } Durumlar[] = {{"no conflict", TSahteListe::Bulmaz, mrOk, false, false},
                  {"conflict, OK", TSahteListe::Bulur, mrOk, true, false},
                  {"conflict, Cancel", TSahteListe::Bulur, mrCancel, true, true},
                  {"conflict, closed", TSahteListe::Bulur, mrNone, true, true},
                  {"conflict, another result", TSahteListe::Bulur, mrYes, true, true},
                  {"the check raises", TSahteListe::Hata, mrOk, false, std::nullopt}};
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Ad);
    bool Serbest = false, Gosterildi = false;
    QStringList Cagrilar;
    TComponent *Sahip = nullptr;
    // Registered anew in each round, because the factory writes to that round's Serbest,
    // Gosterildi, Cagrilar and Sahip.
    RezCakismaListesiKaydet([&](TComponent *AOwner) {
      Sahip = AOwner;
      auto L = std::make_unique<TSahteListe>();
      L->Davranis = D.Davranis;
      L->Cevap = D.Cevap;
      L->Serbest = &Serbest;
      L->Gosterildi = &Gosterildi;
      L->Cagrilar = &Cagrilar;
      // Ownership goes to the caller with the returned pointer. The list's destructor then sets
      // Serbest, which is how the test sees that it was released.
      return L;
    });
    if (D.Sonuc) {
      EXPECT_EQ(DM.CakismalariKontrolEt(5, 45000.5, 45002.25, 3, 2, QStringLiteral("-1,3,4")), *D.Sonuc);
    } else {
      EXPECT_THROW(DM.CakismalariKontrolEt(5, 45000.5, 45002.25, 3, 2, QStringLiteral("-1,3,4")), Exception);
    }
    EXPECT_EQ(Sahip, &DM);
    EXPECT_EQ(Cagrilar, QStringList{QStringLiteral("5 45000.50 45002.25 3 2 -1,3,4")});
    EXPECT_EQ(Gosterildi, D.Gosterilir);
    // Checked after the raising case as well: the list must also be released when the exception
    // leaves the check.
    EXPECT_TRUE(Serbest);
  }
}

// ---------------------------------------------------------------------------------------
// Balances.

class D_GenelBakiye : public ShellTest::TVeriModuluTesti {
protected:
  void SetUp() override {
    TVeriModuluTesti::SetUp();
    DM->Ana_DB->Open();
    // Accounts: 7 a person, 8 a company (no first name), 9 without movements.
    Calistir(QStringLiteral("INSERT INTO CARI (BLKODU, ADI, SOYADI, UNVANI) VALUES (7, 'Ayşe', 'Şahin', 'Şahin Ltd')"));
    Calistir(QStringLiteral("INSERT INTO CARI (BLKODU, UNVANI) VALUES (8, 'Deniz Turizm A.Ş.')"));
    Calistir(QStringLiteral("INSERT INTO CARI (BLKODU, ADI, SOYADI) VALUES (9, 'Ali', 'Kaya')"));
    // AnaF is a global that PopupGoster reads the balance controls from, so it must exist before a
    // test shows the pop-up.
    AnaF = new TAnaF(nullptr);
  }
  void TearDown() override {
    delete AnaF;
    // Cleared so that the global does not keep pointing at the deleted form during the base
    // class's tear-down and in the next test.
    AnaF = nullptr;
    TVeriModuluTesti::TearDown();
  }

  // Posts one movement: its key, the account, the stay, then the debit and the credit. The tests
  // pass 0 as ARez where no stay is involved.
  void Hareket(qint64 AKod, qint64 ACari, qint64 ARez, double ABorc, double AAlacak) {
    Calistir(QStringLiteral("INSERT INTO CARIHR (BLKODU, BLCRKODU, BLRZNO, BORC, ALACAK) VALUES (?, ?, ?, ?, ?)"),
             {AKod, ACari, ARez, ABorc, AAlacak});
  }

  // Shows the balance pop-up through AGoster and notes what it shows; "Tamam" closes it.
  void PopupGoster(const std::function<void()> &AGoster, const QString &AResim = QString()) {
    Baslik.clear();
    // No case expects -1, so a value left from an earlier call, or one that was not read, cannot
    // pass as a result.
    Borc = Alacak = Bakiye = -1;
    Taraf.clear();
    Genislik = 0;
    // The driver has to exist before AGoster runs, because the modal pop-up holds that call until
    // it is closed. Returning false passes over a window that does not hold the balance panel or
    // is not visible yet.
    Testing::TModalDriver Surucu([&](QWidget *W) {
      if (AnaF->PanelBAKIYE->window() != W || !W->isVisible())
        return false;
      Testing::Settle();
      // The header is looked up by its object name. If it is not found, Baslik stays empty and the
      // comparison of the title fails.
      if (auto *H = W->findChild<QWidget *>(QStringLiteral("DKFormHeader1")))
        Baslik = H->property("Title").toString();
      Borc = AnaF->CalcBRC->Value();
      Alacak = AnaF->CalcALC->Value();
      Bakiye = AnaF->CalcBKY->Value();
      Taraf = AnaF->LabelBTR->Caption();
      Genislik = AnaF->PanelBAKIYE->Width();
      if (!AResim.isEmpty())
        Testing::SaveScreenshot(W->grab(), AResim);
      // Clicked last: closing the pop-up puts the panel back on the main form, so title, amounts
      // and width have to be read before.
      AnaF->DkWinButton2->Click();
      return true;
    });
    AGoster();
    // Without this check, a pop-up that did not appear would show up only as wrong values in the
    // calling test.
    EXPECT_TRUE(Surucu.Acted);
    EXPECT_FALSE(Surucu.TimedOut);
  }

  // What the latest PopupGoster call read from the pop-up, kept here for the test to compare after
  // the window has closed.
  QString Baslik, Taraf;
  double Borc = 0, Alacak = 0, Bakiye = 0;
  int Genislik = 0;
};

// The balance is shown without a sign and the fourth label names the side. Account 7 has 150 - 200
// = -50, shown as "50,00" and "Alacak"; account 8 has 1234.5 - 34.5 = 1200, shown as "1.200,00"
// and "Borç".
TEST_F(D_GenelBakiye, TheAccountsBalanceInTheCallersLabels) {
  Hareket(1, 7, 0, 150, 0);
  Hareket(2, 7, 0, 0, 200);
  Hareket(3, 8, 0, 1234.5, 0);
  Hareket(4, 8, 0, 0, 34.5);
  Hareket(5, 8, 0, 0, 0);
  const struct {
    double Cari;
    const char *Borc, *Alacak, *Bakiye, *Taraf;
  } Durumlar[] = {{7, "150,00", "200,00", "50,00", "Alacak"},
                  {8, "1.234,50", "34,50", "1.200,00", "Borç"},
                  {9, "0,00", "0,00", "0,00", "Sıfır"}};
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Cari);
    TLabel B, A, K, T;
    DM->CariBakiyeGoster(D.Cari, &B, &A, &K, &T, false);
    EXPECT_EQ(B.Caption(), QString::fromUtf8(D.Borc));
    EXPECT_EQ(A.Caption(), QString::fromUtf8(D.Alacak));
    EXPECT_EQ(K.Caption(), QString::fromUtf8(D.Bakiye));
    EXPECT_EQ(T.Caption(), QString::fromUtf8(D.Taraf));
  }
}

TEST_F(D_GenelBakiye, AKeyBelowOneLeavesTheControlsAsTheyAre) {
  Hareket(1, 7, 0, 150, 0);
  // 0.5 is in the list because it is above zero and still below one: the limit is 1, not 0.
  for (double Kod : {0.0, -7.0, 0.5}) {
    SCOPED_TRACE(Kod);
    TLabel B, A, K, T;
    for (TLabel *L : {&B, &A, &K, &T})
      L->SetCaption(QStringLiteral("önce"));
    DM->CariBakiyeGoster(Kod, &B, &A, &K, &T, false);
    for (TLabel *L : {&B, &A, &K, &T})
      EXPECT_EQ(L->Caption(), QStringLiteral("önce"));
    TCalcEdit EB, EA, EK;
    for (TCalcEdit *E : {&EB, &EA, &EK})
      E->SetValue(99);
    T.SetCaption(QStringLiteral("önce"));
    // The stay number 1 is a valid one here, so it is the account key alone that makes the call
    // leave the controls untouched.
    DM->RezBakiyeGoster(DM->Ana_TR, 1, Kod, &EB, &EA, &EK, &T, false);
    for (TCalcEdit *E : {&EB, &EA, &EK})
      EXPECT_EQ(E->Value(), 99);
    EXPECT_EQ(T.Caption(), QStringLiteral("önce"));
    // Nor is the pop-up shown.
    bool Gosterildi = false;
    // The assignment is also the callback's return value, so any window offered to the driver sets
    // the flag.
    Testing::TModalDriver Surucu([&](QWidget *) { return Gosterildi = true; });
    DM->CariBakiyeGoster(Kod, nullptr, nullptr, nullptr, nullptr, true);
    Testing::Settle();
    EXPECT_FALSE(Gosterildi);
  }
}

TEST_F(D_GenelBakiye, AStaysBalanceCountsWhatTheCallersTransactionPostedAndNothingElse) {
  Hareket(1, 7, 50, 300, 0);  // the stay's
  Hareket(2, 7, 51, 999, 0);  // another stay's on the same account
  Hareket(3, 8, 50, 0, 777);  // the stay's on another account
  // The stay card's transaction posts a payment it has not committed yet.
  TADTransaction Tr;
  Tr.SetConnection(DM->Ana_DB);
  Tr.StartTransaction();
  {
    TDkAdQuery Q;
    Q.SetConnection(DM->Ana_DB);
    // Puts the insert into Tr, the transaction handed to RezBakiyeGoster below. The test depends
    // on the row being visible there and not yet committed.
    Q.SetTransaction(&Tr);
    Q.SQL()->SetText(QStringLiteral("INSERT INTO CARIHR (BLKODU, BLCRKODU, BLRZNO, BORC, ALACAK) "
                                    "VALUES (4, 7, 50, 0, 120)"));
    Q.ExecSQL();
  }
  TCalcEdit B, A, K;
  TLabel T;
  // A movement counts only if both stay and account match, which leaves out the 999 of stay 51 and
  // the 777 on account 8. What remains is 300 - 120 = 180.
  DM->RezBakiyeGoster(&Tr, 50, 7, &B, &A, &K, &T, false);
  EXPECT_EQ(B.Value(), 300);
  EXPECT_EQ(A.Value(), 120);
  EXPECT_EQ(K.Value(), 180);
  EXPECT_EQ(T.Caption(), QStringLiteral("Borç"));
  // The payment is not committed: another connection does not see it.
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM CARIHR WHERE BLKODU = 4")).toInt(), 0);
  // Takes the payment of 120 back, so the next call, now in the module's own transaction, finds no
  // credit and a balance of 300.
  Tr.Rollback();
  DM->RezBakiyeGoster(DM->Ana_TR, 50, 7, &B, &A, &K, &T, false);
  EXPECT_EQ(A.Value(), 0);
  EXPECT_EQ(K.Value(), 300);
  // A stay without movements on the account.
  DM->RezBakiyeGoster(DM->Ana_TR, 52, 7, &B, &A, &K, &T, false);
  EXPECT_EQ(B.Value(), 0);
  EXPECT_EQ(A.Value(), 0);
  EXPECT_EQ(K.Value(), 0);
  EXPECT_EQ(T.Caption(), QStringLiteral("Sıfır"));
}

TEST_F(D_GenelBakiye, ThePopUpShowsTheBalanceUnderTheAccountsName) {
  Hareket(1, 7, 50, 150, 0);
  Hareket(2, 7, 50, 0, 200);
  Hareket(3, 8, 0, 80, 0);
  const struct {
    const char *Ad;
    std::function<void(TD_Genel *)> Goster;
    const char *Baslik;
    double Borc, Alacak, Bakiye;
    const char *Taraf;
    const char *Resim;
  } Durumlar[] = {
      {"account with a name", [](TD_Genel *D) { D->CariBakiyeGoster(7, nullptr, nullptr, nullptr, nullptr, true); },
       "Ayşe Şahin (Bakiyesi)", 150, 200, 50, "Alacak", "D_GenelBakiyePopup.png"},
      {"company", [](TD_Genel *D) { D->CariBakiyeGoster(8, nullptr, nullptr, nullptr, nullptr, true); },
       "Deniz Turizm A.Ş. (Bakiyesi)", 80, 0, 80, "Borç", ""},
      {"no movements", [](TD_Genel *D) { D->CariBakiyeGoster(9, nullptr, nullptr, nullptr, nullptr, true); },
       " (Bakiyesi)", 0, 0, 0, "Sıfır", ""},
      {"a stay's movements",
       [](TD_Genel *D) { D->RezBakiyeGoster(D->Ana_TR, 50, 7, nullptr, nullptr, nullptr, nullptr, true); },
       "Ayşe Şahin (Bakiyesi)", 150, 200, 50, "Alacak", ""}};
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Ad);
    // Only the first case names a picture. An empty name makes PopupGoster skip the screenshot.
    PopupGoster([&] { D.Goster(DM); }, QString::fromLatin1(D.Resim));
    EXPECT_EQ(Baslik, QString::fromUtf8(D.Baslik));
    EXPECT_EQ(Borc, D.Borc);
    EXPECT_EQ(Alacak, D.Alacak);
    EXPECT_EQ(Bakiye, D.Bakiye);
    EXPECT_EQ(Taraf, QString::fromUtf8(D.Taraf));
    // 500 pixels wide (the window stretches it by its margin) and so again afterwards.
    EXPECT_EQ(Genislik, 505);
    // The cases share one AnaF, so a panel left at 505 pixels, or left in the closed window, would
    // carry over into the next case.
    EXPECT_EQ(AnaF->PanelBAKIYE->Width(), 500);
    // The panel is back on the main form, hidden.
    EXPECT_EQ(AnaF->PanelBAKIYE->Parent(), AnaF->ContainerWidget());
    EXPECT_FALSE(AnaF->PanelBAKIYE->isVisible());
  }
}

TEST_F(D_GenelBakiye, ADatabaseErrorReachesTheCaller) {
  DM->Ana_DB->ExecSQL(QStringLiteral("ALTER TABLE CARIHR DROP ALACAK"));
  // Firebird applies a change of a table's structure when its transaction commits. Until then the
  // balance query could still find the column.
  DM->Ana_TR->Commit();
  TLabel B, A, K, T;
  B.SetCaption(QStringLiteral("önce"));
  EXPECT_THROW(DM->CariBakiyeGoster(7, &B, &A, &K, &T, false), Exception);
  // The failing call must not have written to the labels: the caller keeps the old text and not
  // half a balance.
  EXPECT_EQ(B.Caption(), QStringLiteral("önce"));
}

// 1 and 3 give "Çek". Every other number tried gives "Senet", including 0, 5 and -1, which lie
// outside the range 1 to 4.
TEST_F(D_GenelBakiye, ChequesAndNotesByTheirKind) {
  const std::pair<int, const char *> Durumlar[] = {{1, "Çek"},   {3, "Çek"},   {2, "Senet"}, {4, "Senet"},
                                                   {0, "Senet"}, {5, "Senet"}, {-1, "Senet"}};
  for (const auto &[Tur, Metin] : Durumlar)
    EXPECT_EQ(DM->CSIsimBul(Tur), QString::fromUtf8(Metin)) << Tur;
  // The main form's movement kinds with their values, hidden.
  TDkDBComboBox *C = AnaF->ComboISTURU;
  EXPECT_EQ(C->Items().ToStringList(),
            (QStringList{QStringLiteral("Nakit"), QStringLiteral("Dekont"), QStringLiteral("Çek"), QStringLiteral("Senet"),
                         QStringLiteral("Kredi Kartı"), QStringLiteral("Fatura"), QStringLiteral("Evrak"),
                         QStringLiteral("Pos")}));
  // Items and values belong together by position, from "Nakit" with 1 to "Pos" with 8. An entry
  // added or moved in one list has to be added or moved in the other.
  EXPECT_EQ(C->Values().ToStringList(),
            (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                         QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8")}));
  // The form is not shown in this test, so isVisible() would be false in any case. isVisibleTo
  // asks whether the box would appear if the form were shown.
  EXPECT_FALSE(C->isVisibleTo(AnaF));
}

} // namespace
