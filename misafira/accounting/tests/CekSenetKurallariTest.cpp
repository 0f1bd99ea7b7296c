// The cheque and note postings: a document's registration and state changes write the
// account's movements, cash rows and history rows with their fixed texts, on the card's road
// (the account chosen in the search dialog) and on the list's (the module's document
// dataset); an action refused anywhere leaves nothing of it.
#include "misafira/accounting/tests/MuhasebeTestDb.h"

#include "dklib/controls/DkDBEditU.h"
#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/GenelU.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/StdCtrls.h"

using MuhasebeTest::TMuhasebeTesti;

namespace {

// Documents reach the posting rules on two roads. KartlaKaydet saves through Kart, whose events
// call EntegrasyonAyarla before the post and MuhasebeKaydet after it; ListedenDegistir edits the
// module's CekSenEnt_Ds. The tests then read the newest CARIHR, KASAHR and CEK_SENET_DT rows, and
// compare Satirlar before and after where nothing may be written.
class CekSenetKurallari : public TMuhasebeTesti {
protected:
  void SetUp() override {
    TMuhasebeTesti::SetUp();
    // Account 7 has a title and a phone, account 8 only a name and surname, so the tests can tell
    // which of them ends up in TICARI_UNVANI.
    Calistir(QStringLiteral("INSERT INTO CARI (BLKODU, CARIKODU, UNVANI, ADI, TEL1) VALUES (7, 'X01', 'Xkent', 'Ali', '1')"));
    Calistir(QStringLiteral("INSERT INTO CARI (BLKODU, CARIKODU, ADI, SOYADI) VALUES (8, 'Y01', 'Yusuf', 'Yıl')"));
    AnaF = new TAnaF(nullptr);
    // The cheque card's document dataset, as the card saves it.
    Kart = std::make_unique<TDkAdQuery>(nullptr);
    Kart->SetName(QStringLiteral("CekSenet_Ds"));
    Kart->SetConnection(DM->Ana_DB);
    Kart->SetTransaction(DM->Ana_TR);
    // With cached updates Post alone does not send the row to the database; it stays in the
    // dataset until the updates are applied.
    Kart->SetCachedUpdates(true);
    Kart->SQL()->SetText(QStringLiteral("SELECT * FROM CEK_SENET WHERE BLKODU=:PARAM1"));
    Kart->BeforePost = [this](TDataSet *D) {
      // Key and document number are given only to a new row, so an edit keeps both. The number is
      // the key padded to eight digits, 12 giving CS00000012, and must be there before
      // EntegrasyonAyarla, since the movement texts carry it.
      if (D->State() == dsInsert) {
        D->FieldByName(QStringLiteral("BLKODU"))->SetAsLargeInt(DM->IslemKodu(QStringLiteral("CEK_SENET_GEN")));
        D->FieldByName(QStringLiteral("EVRAK_NO"))
            ->SetAsString(QStringLiteral("CS%1").arg(D->FieldByName(QStringLiteral("BLKODU"))->AsLargeInt(), 8, 10,
                                                     QLatin1Char('0')));
      }
      TD_Genel::TMuhasebeIslemi Islem(*DM);
      // Abort raises EAbort, which stops the post before AfterPost is reached. The dataset then
      // stays in its insert or edit state until the caller cancels it.
      if (!DM->EntegrasyonAyarla(D, DM->CSDtEnt_Ds))
        Abort();
    };
    Kart->AfterPost = [this](TDataSet *D) { DM->MuhasebeKaydet(D); };
    // Takes the place of the account search on the card road. Secilen is read at each call, so a
    // test can change the answer between two saves; 0 means that no account was chosen.
    Kurallar->CariSec = [this] { return Secilen; };
    // This day differs from the document's date, 1 March, and its due date, 1 April, so a check on
    // a date also tells where it came from.
    gEntegrasyonTarihi = EncodeDate(2026, 3, 5);
  }
  void TearDown() override {
    // Kart uses the module's connection and transaction, and its events call the module, so it
    // goes before the base class tears down.
    Kart.reset();
    delete AnaF;
    AnaF = nullptr;
    // SecilenBlKodu outlives the fixture; an endorsee left in it would reach the next test.
    SecilenBlKodu = 0;
    TMuhasebeTesti::TearDown();
  }

  // A document registered on the card with the account Secilen; its key.
  qint64 KartlaKaydet(int ATur, double ATutar) {
    Kart->Close();
    // No document has the key -2, so the dataset opens empty but with its columns, ready for
    // Append.
    Kart->ParamByName(QStringLiteral("PARAM1"))->SetAsLargeInt(-2);
    Kart->Open();
    Kart->Append();
    Yaz(Kart.get(), "EVRAK_TURU", ATur);
    // The first state of a kind is its number followed by 1: kind 1 starts at 11, kind 3 at 31.
    Yaz(Kart.get(), "EVRAK_DURUMU", ATur * 10 + 1);
    Yaz(Kart.get(), "TUTARI", ATutar);
    Yaz(Kart.get(), "TARIHI", QDate(2026, 3, 1));
    Yaz(Kart.get(), "VADESI", QDate(2026, 4, 1));
    Kart->Post();
    return Kart->FieldByName(QStringLiteral("BLKODU"))->AsLargeInt();
  }
  // A change of the document on the list road (the module's document dataset).
  void ListedenDegistir(qint64 AKod, const std::function<void(TDataSet *)> &ADegistir) {
    TDkAdQuery *Q = DM->CekSenEnt_Ds;
    Q->Close();
    Q->ParamByName(QStringLiteral("PARAM1"))->SetAsLargeInt(AKod);
    Q->Open();
    Q->Edit();
    // The change is made between Edit and Post, so the posting rules can compare the old field
    // values with the new ones. If the post is refused, the dataset is left in edit state and the
    // test has to cancel it.
    ADegistir(Q);
    Q->Post();
  }
  void DurumDegistir(qint64 AKod, int ADurum) {
    ListedenDegistir(AKod, [ADurum](TDataSet *D) { Yaz(D, "EVRAK_DURUMU", ADurum); });
  }
  // Keys rise with each insert, so the highest one is the row the last action wrote.
  QVariantMap SonDt(qint64 AKod) {
    return Satir(QStringLiteral("SELECT * FROM CEK_SENET_DT WHERE BLCSKODU=%1 ORDER BY BLKODU DESC").arg(AKod));
  }
  QVariantMap SonCariHr() { return Satir(QStringLiteral("SELECT * FROM CARIHR ORDER BY BLKODU DESC")); }
  QString Bakiye(qint64 ACari) {
    TLabel B, A, K, T;
    DM->CariBakiyeGoster(ACari, &B, &A, &K, &T, false);
    return K.Caption() + QStringLiteral(" ") + T.Caption();
  }
  // One sum over the movements, cash rows, history rows and documents. RDB$DATABASE has exactly
  // one row, which makes it the usual Firebird source for a query of plain expressions.
  int Satirlar() {
    return Say(QStringLiteral("SELECT (SELECT COUNT(*) FROM CARIHR) + (SELECT COUNT(*) FROM KASAHR) + "
                              "(SELECT COUNT(*) FROM CEK_SENET_DT) + (SELECT COUNT(*) FROM CEK_SENET) FROM RDB$DATABASE"));
  }

  std::unique_ptr<TDkAdQuery> Kart;
  qint64 Secilen = 7;
};

// The document goes through 11, 14, 11 and 13: registered from account 7, endorsed to 8, returned,
// and collected in cash.
TEST_F(CekSenetKurallari, OneCustomerChequesLife) {
  // Registered from X on the card; the principal debtor is not X.
  Cevap = mrNo;
  const qint64 K = KartlaKaydet(1, 100);
  const QString No = QStringLiteral("CS%1").arg(K, 8, 10, QLatin1Char('0'));
  // One question is asked, about the principal debtor. The No answered here leaves ODKS_CARIKODU
  // null, as checked below.
  EXPECT_EQ(Sorular.size(), 1);
  QVariantMap H = SonCariHr();
  EXPECT_EQ(H.value("BLCRKODU").toLongLong(), 7);
  EXPECT_EQ(H.value("ISLEM_TURU").toInt(), 3);
  EXPECT_DOUBLE_EQ(H.value("ALACAK").toDouble(), 100);
  EXPECT_EQ(H.value("ENTEGRASYON").toString(), QStringLiteral("CEKSEN"));
  EXPECT_EQ(H.value("ACIKLAMA1").toString(), QStringLiteral("Çek(Müşteri) - Evrak No : ") + No);
  EXPECT_EQ(H.value("KAYIT_TARIHI").toDate(), QDate(2026, 3, 1));
  EXPECT_EQ(H.value("VADE_TARIHI").toDate(), QDate(2026, 4, 1));
  QVariantMap Dt = SonDt(K);
  EXPECT_EQ(Dt.value("ISLEM_TIPI").toString(), QStringLiteral("Müşteriden -> Portföye"));
  // A registration has no earlier state, so the history starts from 0.
  EXPECT_EQ(Dt.value("CS_DURUMU").toInt(), 0);
  EXPECT_EQ(Dt.value("CS_DURUMU_YENI").toInt(), 11);
  // BAG_NO ties the history row to its money row: CH and the key for an account movement, KH and
  // the key for a cash row.
  EXPECT_EQ(Dt.value("BAG_NO").toString(), QStringLiteral("CH") + H.value("BLKODU").toString());
  EXPECT_EQ(Dt.value("EVRAK_NO").toString(), H.value("EVRAK_NO").toString());
  EXPECT_EQ(Dt.value("ISLEM_KODU").toString(), QStringLiteral("X01"));
  EXPECT_EQ(Dt.value("TICARI_UNVANI").toString(), QStringLiteral("Xkent"));
  EXPECT_EQ(Oku(QStringLiteral("SELECT BLCRKODU FROM CEK_SENET WHERE BLKODU=%1").arg(K)).toLongLong(), 7);
  EXPECT_TRUE(Oku(QStringLiteral("SELECT ODKS_CARIKODU FROM CEK_SENET WHERE BLKODU=%1").arg(K)).isNull());

  // Endorsed to Y from the list, which names the endorsee before the post.
  SecilenBlKodu = 8;
  // The endorsee is written before the state, so that it is already on the document when the post
  // runs the endorsement rule.
  ListedenDegistir(K, [](TDataSet *D) {
    Yaz(D, "CIROBLCRKODU", 8);
    Yaz(D, "EVRAK_DURUMU", 14);
  });
  H = SonCariHr();
  EXPECT_EQ(H.value("BLCRKODU").toLongLong(), 8);
  EXPECT_DOUBLE_EQ(H.value("BORC").toDouble(), 100);
  EXPECT_EQ(H.value("ACIKLAMA1").toString(), No + QStringLiteral(" Nolu Müşteri evrağının cirolanması"));
  EXPECT_EQ(H.value("CEK_ODENDI").toString(), QStringLiteral("2"));
  // A state change is dated with gEntegrasyonTarihi, while the registration above took the
  // document's own date.
  EXPECT_EQ(H.value("KAYIT_TARIHI").toDate(), QDate(2026, 3, 5));
  Dt = SonDt(K);
  EXPECT_EQ(Dt.value("ISLEM_TIPI").toString(), QStringLiteral("Portföyden -> Ciro Edildi"));
  EXPECT_EQ(Dt.value("ISLEM_KODU").toString(), QStringLiteral("Y01"));
  // Account 8 has no title, so the name and surname are joined instead.
  EXPECT_EQ(Dt.value("TICARI_UNVANI").toString(), QStringLiteral("Yusuf Yıl"));
  EXPECT_EQ(Oku(QStringLiteral("SELECT CIROBLCRKODU FROM CEK_SENET WHERE BLKODU=%1").arg(K)).toLongLong(), 8);

  // The endorsement comes back.
  SecilenBlKodu = 0;
  // SecilenBlKodu is 0 by now, so the account to credit can only come from the endorsement already
  // recorded.
  DurumDegistir(K, 11);
  H = SonCariHr();
  EXPECT_EQ(H.value("BLCRKODU").toLongLong(), 8);
  EXPECT_DOUBLE_EQ(H.value("ALACAK").toDouble(), 100);
  EXPECT_EQ(H.value("ACIKLAMA1").toString(), QStringLiteral("Çek ciro iadesi - Evrak No : ") + No);
  EXPECT_EQ(H.value("CEK_ODENDI").toString(), QStringLiteral("0"));
  EXPECT_EQ(SonDt(K).value("ISLEM_TIPI").toString(), QStringLiteral("Ciro Edildi -> Portföye"));

  // Collected in cash.
  const QVariantMap OdendiOnce =
      Satir(QStringLiteral("SELECT LIST(COALESCE(CEK_ODENDI, '-'), ',') AS L FROM (SELECT CEK_ODENDI FROM CARIHR ORDER BY BLKODU)"));
  // The paid marks of all movements were noted just before this step, so that the comparison below
  // can show that a cash collection leaves them alone.
  DurumDegistir(K, 13);
  const QVariantMap Kasa = Satir(QStringLiteral("SELECT * FROM KASAHR WHERE BLCSKODU=%1").arg(K));
  EXPECT_DOUBLE_EQ(Kasa.value("GLTUT").toDouble(), 100);
  EXPECT_EQ(Kasa.value("ACIKLAMA").toString(), QStringLiteral("Çek Tahsilatı - Evrak No : ") + No);
  EXPECT_EQ(Kasa.value("ENTEGRASYON").toString(), QStringLiteral("CEKSEN"));
  EXPECT_EQ(Kasa.value("EVRAK_NO").toString(),
            QStringLiteral("KH%1").arg(Kasa.value("BLKODU").toLongLong(), 8, 10, QLatin1Char('0')));
  EXPECT_EQ(Kasa.value("TARIHI").toDate(), QDate(2026, 3, 5));
  Dt = SonDt(K);
  // The text speaks of clearing although the document comes from 11; the collection rule writes
  // the same words for 11 and for 16.
  EXPECT_EQ(Dt.value("ISLEM_TIPI").toString(), QStringLiteral("Takastan -> Tahsil Edildi"));
  EXPECT_EQ(Dt.value("ACIKLAMA").toString(), QStringLiteral("Takastaki evrak tahsil edildi"));
  EXPECT_EQ(Dt.value("TICARI_UNVANI").toString(), QStringLiteral("Kasa Hareket Entegrasyonu"));
  EXPECT_EQ(Dt.value("BAG_NO").toString(), QStringLiteral("KH") + Kasa.value("BLKODU").toString());
  EXPECT_EQ(Dt.value("EVRAK_NO").toString(), Kasa.value("EVRAK_NO").toString());
  // LIST skips nulls, so COALESCE puts a dash for them; without it a mark turning null could shift
  // the list unnoticed.
  EXPECT_EQ(Satir(QStringLiteral("SELECT LIST(COALESCE(CEK_ODENDI, '-'), ',') AS L FROM (SELECT CEK_ODENDI FROM CARIHR "
                                 "ORDER BY BLKODU)")),
            OdendiOnce);

  // Account 7 was credited 100 once. Account 8 was debited 100 by the endorsement and credited 100
  // by its return, which leaves zero. The collection went to the cash rows and touches neither.
  EXPECT_EQ(Bakiye(7), QStringLiteral("100,00 Alacak"));
  EXPECT_EQ(Bakiye(8), QStringLiteral("0,00 Sıfır"));
  EXPECT_EQ(Say(QStringLiteral("SELECT COUNT(*) FROM CEK_SENET_DT WHERE BLCSKODU=%1").arg(K)), 4);
}

// Answering Yes copies the code, title and phone of account 7 into the document's ODKS_ fields.
TEST_F(CekSenetKurallari, ThePrincipalDebtorTakenFromTheAccount) {
  Cevap = mrYes;
  const qint64 K = KartlaKaydet(1, 100);
  const QVariantMap C = Satir(QStringLiteral("SELECT * FROM CEK_SENET WHERE BLKODU=%1").arg(K));
  EXPECT_EQ(C.value("ODKS_CARIKODU").toString(), QStringLiteral("X01"));
  EXPECT_EQ(C.value("ODKS_UNVANI").toString(), QStringLiteral("Xkent"));
  EXPECT_EQ(C.value("ODKS_TEL").toString(), QStringLiteral("1"));
}

TEST_F(CekSenetKurallari, OwnDocumentsDebitTheSupplier) {
  // Kinds 3 and 4 are the house's own cheque and note: the amount goes to BORC with ALACAK left
  // null, and the principal debtor question is not asked.
  const struct {
    int Tur;
    int HrTur;
    const char *Islem, *Metin;
  } Durumlar[] = {{3, 3, "Çek Kesildi -> Satıcıya", "Çek - Evrak No : "},
                  {4, 4, "Senet Verildi -> Satıcıya", "Senet - Evrak No : "}};
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Tur);
    Sorular.clear();
    const qint64 K = KartlaKaydet(D.Tur, 250);
    const QVariantMap H = SonCariHr();
    EXPECT_EQ(H.value("ISLEM_TURU").toInt(), D.HrTur);
    EXPECT_DOUBLE_EQ(H.value("BORC").toDouble(), 250);
    EXPECT_TRUE(H.value("ALACAK").isNull());
    EXPECT_EQ(H.value("ACIKLAMA1").toString(),
              QString::fromUtf8(D.Metin) + QStringLiteral("CS%1").arg(K, 8, 10, QLatin1Char('0')));
    EXPECT_EQ(SonDt(K).value("ISLEM_TIPI").toString(), QString::fromUtf8(D.Islem));
    EXPECT_TRUE(Sorular.isEmpty());
  }
}

TEST_F(CekSenetKurallari, StateChangesThatWriteNothingOrRunTheCashRule) {
  const qint64 K = KartlaKaydet(1, 100);
  DurumDegistir(K, 13);
  // Counted after the collection, so the cash and history rows of 11 to 13 are already in it.
  const int Once = Satirlar();
  // 13 back to 11 writes nothing.
  DurumDegistir(K, 11);
  EXPECT_EQ(Satirlar(), Once);
  // 16 to 13 runs the cash rule with the clearing texts.
  Calistir(QStringLiteral("UPDATE CEK_SENET SET EVRAK_DURUMU=16 WHERE BLKODU=%1").arg(K));
  // State 16 was set with plain SQL, which runs no posting rule and so adds no history row; the
  // second cash row expected below comes from this change alone.
  DurumDegistir(K, 13);
  EXPECT_EQ(Say(QStringLiteral("SELECT COUNT(*) FROM KASAHR WHERE BLCSKODU=%1").arg(K)), 2);
  EXPECT_EQ(SonDt(K).value("ISLEM_TIPI").toString(), QStringLiteral("Takastan -> Tahsil Edildi"));
  EXPECT_EQ(SonDt(K).value("CS_DURUMU").toInt(), 16);
}

// While the registration is the only history row, changing 100 to 150 also moves the account's
// credit to 150. The move to 12 adds a second history row, and the later change to 175 leaves the
// credit at 150.
TEST_F(CekSenetKurallari, AnAmountChangeFollowsOnlyWhileTheDocumentHasItsRegistrationAlone) {
  const qint64 K = KartlaKaydet(1, 100);
  ListedenDegistir(K, [](TDataSet *D) { Yaz(D, "TUTARI", 150); });
  EXPECT_DOUBLE_EQ(Oku(QStringLiteral("SELECT ALACAK FROM CARIHR WHERE BLCRKODU=7")).toDouble(), 150);
  DurumDegistir(K, 12);
  ListedenDegistir(K, [](TDataSet *D) { Yaz(D, "TUTARI", 175); });
  EXPECT_DOUBLE_EQ(Oku(QStringLiteral("SELECT ALACAK FROM CARIHR WHERE BLCRKODU=7")).toDouble(), 150);
}

TEST_F(CekSenetKurallari, WithoutAnAccountNothingIsWritten) {
  // On the card: the message, and the card's post stops.
  Secilen = 0;
  // EntegrasyonAyarla gives its message and returns false, and BeforePost turns that into EAbort.
  EXPECT_THROW(KartlaKaydet(1, 100), EAbort);
  EXPECT_EQ(Mesajlar, QStringList{QStringLiteral("Müşteri/Satıcı carisini belirlemelisiniz.")});
  EXPECT_EQ(Satirlar(), 0);
  // The refused row is still being inserted in Kart and has to be dropped before the card is used
  // again below.
  Kart->Cancel();
  // On the list road the module's dataset refuses the post.
  SecilenBlKodu = 0;
  TDkAdQuery *Q = DM->CekSenEnt_Ds;
  Q->Close();
  Q->ParamByName(QStringLiteral("PARAM1"))->SetAsLargeInt(-2);
  Q->Open();
  Q->Append();
  Yaz(Q, "EVRAK_TURU", 2);
  Yaz(Q, "EVRAK_DURUMU", 21);
  Yaz(Q, "TUTARI", 100);
  // Written out instead of EXPECT_THROW because the text matters: this road raises an exception
  // with its own message, where the card stops with EAbort.
  try {
    Q->Post();
    ADD_FAILURE() << "saved";
  } catch (const Exception &E) {
    EXPECT_EQ(E.Message, QStringLiteral("Entegrasyon tamamlanamadi."));
  }
  Q->Cancel();
  EXPECT_EQ(Satirlar(), 0);
  // An endorsement without an endorsee writes nothing.
  Secilen = 7;
  const qint64 K = KartlaKaydet(1, 100);
  // The document itself is registered properly first, so the count holds its rows and only the
  // refused endorsement is measured.
  const int Once = Satirlar();
  Mesajlar.clear();
  EXPECT_THROW(DurumDegistir(K, 14), Exception);
  EXPECT_EQ(Mesajlar, QStringList{QStringLiteral("Satıcı carisini belirlemelisiniz.")});
  // Drops the pending change to 14 from the module's dataset, which the refused post left in edit
  // state.
  DM->CekSenEnt_Ds->Cancel();
  EXPECT_EQ(Satirlar(), Once);
}

// The trigger refuses only the history row, yet the expected total is 0: the document and the
// account movement of the same save must be undone with it.
TEST_F(CekSenetKurallari, ARefusedHistoryRowLeavesNoRowOfTheSave) {
  Calistir(QStringLiteral("CREATE EXCEPTION TEST_RED 'Kayıt reddedildi'"));
  Calistir(QStringLiteral("CREATE TRIGGER TEST_RED FOR CEK_SENET_DT BEFORE INSERT AS BEGIN EXCEPTION TEST_RED; END"));
  DM->Ana_DB->Close();
  DM->Ana_DB->Open();
  EXPECT_THROW(KartlaKaydet(1, 100), Exception);
  EXPECT_EQ(Satirlar(), 0);
}

// Each state change writes its history row with its texts, and the money row its rule names.
TEST_F(CekSenetKurallari, EachStateChangeWritesItsHistoryAndMoney) {
  const struct {
    int Tur, Eski, Yeni;
    const char *Islem, *Aciklama, *Unvan;
    const char *Para; // "" none; "BORC"/"ALACAK" a movement of the account; "GLTUT"/"GDTUT" a cash row
    const char *ParaMetni;
    const char *Odendi; // the paid mark of that movement ("-": none)
  } Durumlar[] = {
      {1, 11, 12, "Portföyden -> Takasa", "Evrak bankaya takasa konuldu", "YENI BANKA", "", "", "-"},
      {1, 11, 16, "Portföyden -> Banka Kredisi", "Evrak banka kredisi için kullanıldı.", "YENI BANKA", "", "", "-"},
      {1, 12, 17, "Takastan -> Banka Tahsili", "Takastaki evrak banka tarafından tahsil edildi", "ESKI BANKA", "", "", "-"},
      {1, 11, 17, "Portföyden -> Banka Tahsili", "Portföydeki evrak banka tarafından tahsil edildi", "ESKI BANKA", "",
       "", "-"},
      {1, 12, 11, "Takastan -> Portföye", "Evrak takastan iade alındı", "YENI BANKA", "", "", "-"},
      {2, 27, 21, "Banka Tahsilinden -> Portföye", "Evrak Banka Tahsilinden iade alındı", "YENI BANKA", "", "", "-"},
      {1, 16, 11, "Banka Kredisinden -> Portföye", "Evrak banka kredisinden iade alındı", "YENI BANKA", "", "", "-"},
      {1, 17, 13, "Bankadan -> Tahsil Edildi", "Bankadaki evrak tahsil edildi", "Kasa Hareket Entegrasyonu", "GLTUT",
       "Çek Tahsilatı - Evrak No : ", "-"},
      {1, 11, 15, "Portföyden -> İade Edildi", "", "Xkent", "BORC", "Çek iadesi - Evrak No : ", "1"},
      {3, 31, 32, "Ödenmedi -> Bankadan ödendi", "Evrak bankadan Ödendi", "", "", "", "-"},
      {4, 41, 43, "Ödenmedi -> Kasadan Ödendi", "Senet Tediyesi", "Kasa Hareket Entegrasyonu", "GDTUT",
       "Senet Tediyesi - Evrak No : ", "-"},
      {3, 31, 34, "Ödenmedi -> İade Alındı", "", "Xkent", "ALACAK", "Çek iadesi - Evrak No : ", ""},
  };
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(QStringLiteral("%1: %2 -> %3").arg(D.Tur).arg(D.Eski).arg(D.Yeni).toStdString());
    const qint64 K = KartlaKaydet(D.Tur, 100);
    const QString No = QStringLiteral("CS%1").arg(K, 8, 10, QLatin1Char('0'));
    // The starting state is set with SQL so that no rule runs for it, and the bank is one that the
    // edit below replaces.
    Calistir(QStringLiteral("UPDATE CEK_SENET SET EVRAK_DURUMU=?, BANKA_ADI='ESKI BANKA' WHERE BLKODU=?"), {D.Eski, K});
    const int HrOnce = Say(QStringLiteral("SELECT COUNT(*) FROM CARIHR"));
    const int KasaOnce = Say(QStringLiteral("SELECT COUNT(*) FROM KASAHR"));
    // State and bank change in one post, which lets the texts show which bank a rule takes: a move
    // to 17 names ESKI BANKA, the value before the edit, while a move to 12 or 16 names YENI
    // BANKA.
    ListedenDegistir(K, [&](TDataSet *Ds) {
      Yaz(Ds, "EVRAK_DURUMU", D.Yeni);
      Yaz(Ds, "BANKA_ADI", QStringLiteral("YENI BANKA"));
    });
    const QVariantMap Dt = SonDt(K);
    EXPECT_EQ(Dt.value("ISLEM_TIPI").toString(), QString::fromUtf8(D.Islem));
    EXPECT_EQ(Dt.value("ACIKLAMA").toString(), QString::fromUtf8(D.Aciklama));
    EXPECT_EQ(Dt.value("TICARI_UNVANI").toString(), QString::fromUtf8(D.Unvan));
    EXPECT_EQ(Dt.value("CS_DURUMU").toInt(), D.Eski);
    EXPECT_EQ(Dt.value("CS_DURUMU_YENI").toInt(), D.Yeni);
    EXPECT_EQ(Dt.value("TARIHI").toDate(), QDate(2026, 3, 5));
    const QString Para = QString::fromLatin1(D.Para);
    const bool Hareket = Para == QLatin1String("BORC") || Para == QLatin1String("ALACAK");
    const bool Kasa = Para == QLatin1String("GLTUT") || Para == QLatin1String("GDTUT");
    // Exact counts also catch a row too many: a rule writes one movement, one cash row, or
    // neither.
    EXPECT_EQ(Say(QStringLiteral("SELECT COUNT(*) FROM CARIHR")), HrOnce + (Hareket ? 1 : 0));
    EXPECT_EQ(Say(QStringLiteral("SELECT COUNT(*) FROM KASAHR")), KasaOnce + (Kasa ? 1 : 0));
    if (Hareket) {
      const QVariantMap H = SonCariHr();
      EXPECT_DOUBLE_EQ(H.value(Para).toDouble(), 100);
      EXPECT_EQ(H.value("ACIKLAMA1").toString(), QString::fromUtf8(D.ParaMetni) + No);
      // Returning a customer's cheque marks the movement 1, and taking back an own cheque leaves
      // the mark empty. The dash in the table stands in rows without a movement and is not
      // compared.
      EXPECT_EQ(H.value("CEK_ODENDI").toString(), QString::fromLatin1(D.Odendi));
      EXPECT_EQ(Dt.value("BAG_NO").toString(), QStringLiteral("CH") + H.value("BLKODU").toString());
    } else if (Kasa) {
      const QVariantMap C = Satir(QStringLiteral("SELECT * FROM KASAHR WHERE BLCSKODU=%1").arg(K));
      EXPECT_DOUBLE_EQ(C.value(Para).toDouble(), 100);
      EXPECT_EQ(C.value("ACIKLAMA").toString(), QString::fromUtf8(D.ParaMetni) + No);
      EXPECT_EQ(Dt.value("BAG_NO").toString(), QStringLiteral("KH") + C.value("BLKODU").toString());
    } else {
      // Without a money row there is nothing to point to, so the link stays empty.
      EXPECT_TRUE(Dt.value("BAG_NO").toString().isEmpty());
    }
    // Back to the portfolio from a bank, the document's bank goes; the history keeps it.
    if (D.Yeni % 10 == 1) {
      EXPECT_TRUE(Oku(QStringLiteral("SELECT BANKA_ADI FROM CEK_SENET WHERE BLKODU=%1").arg(K)).isNull());
      EXPECT_EQ(Dt.value("BANKA_ADI").toString(), QStringLiteral("YENI BANKA"));
    }
  }
}

// The endorsee chosen on the card road, in the search dialog.
TEST_F(CekSenetKurallari, OnTheCardTheEndorseeIsChosenInTheDialog) {
  const qint64 K = KartlaKaydet(1, 100);
  // Changed only after the registration, so account 7 gives the cheque and 8 receives it.
  Secilen = 8;
  Kart->Edit();
  Yaz(Kart.get(), "EVRAK_DURUMU", 14);
  // The test never writes CIROBLCRKODU itself; the 8 found in the document at the end was put
  // there by the rule from the chosen account.
  Kart->Post();
  const QVariantMap H = SonCariHr();
  EXPECT_EQ(H.value("BLCRKODU").toLongLong(), 8);
  EXPECT_EQ(H.value("CEK_ODENDI").toString(), QStringLiteral("2"));
  EXPECT_EQ(SonDt(K).value("ISLEM_KODU").toString(), QStringLiteral("Y01"));
  EXPECT_EQ(Oku(QStringLiteral("SELECT CIROBLCRKODU FROM CEK_SENET WHERE BLKODU=%1").arg(K)).toLongLong(), 8);
}

TEST_F(CekSenetKurallari, TheMainFormListsTheStatesInTheirOrder) {
  TDkDBComboBox *C = AnaF->ComboCSEVRDRM;
  // An ASSERT, because the lines below use the pointer and must not run on null.
  ASSERT_NE(C, nullptr);
  EXPECT_FALSE(C->isVisible());
  // Values holds the stored codes and Items their captions at the same index, so both lists have
  // to keep one order: index 3 is 17 in one and Banka Tahsili in the other.
  EXPECT_EQ(C->Values().Strings(3), QStringLiteral("17"));
  EXPECT_EQ(C->Items().Strings(3), QStringLiteral("Banka Tahsili"));
  EXPECT_EQ(C->Values().Count(), 20);
  EXPECT_EQ(DM->CSIsimBul(2), QStringLiteral("Senet"));
}

} // namespace
