// The room card in the running program: its save rules and their messages, what a saved
// room holds, the copy of a room, the quick find, the beds and features, the rights of a
// staff member, the delete question, the opening on a chosen room and the close with
// pending changes.
#include "misafira/frontoffice/tests/K_OdaKartFixture.h"

#include "dklib/controls/DkDBEditU.h"
#include "dklib/controls/DkDBNavigatorU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"
#include "testing/EventLoop.h"
#include "testing/Screenshot.h"

#include <QApplication>
#include <QTest>

#include <functional>

namespace {

using OnBuroTest::TOnBuroKartTesti;

// These texts are compared whole with what the card shows, so a change in wording, or in the blank
// before the exclamation mark, has to be made here as well.
const QString CNumaraYok = QStringLiteral("Oda Numarasını Giriniz !");
const QString CYatakTipi = QStringLiteral("Lütfen Yatak Tipini Seçiniz");
const QString CKayitli = QStringLiteral("Girmiş olduğunuz oda numarası kayıtlıdır");

// The helpers work on the global K_OdaF, so OdaKartiAc has to come first in a test. They see the
// card's own buffer, pending changes included. OdaSatiri and Oku see what is committed, because
// they read on a connection of their own.
class K_OdaKartTesti : public TOnBuroKartTesti {
protected:
  TField *Alan(const QString &AName) const { return K_OdaF->Oda_Ds->FieldByName(AName); }
  // A null value goes through Clear, so the field becomes NULL and not "0" or 0. The bed tests
  // depend on that difference: kind 0 is a chosen kind, NULL is none.
  void Ata(const QString &AName, const QVariant &AValue) const {
    if (AValue.isNull())
      Alan(AName)->Clear();
    else
      Alan(AName)->SetValue(AValue);
  }
  // Posts the room; false when a rule refused it.
  bool Kaydet() const {
    // EAbort is how the card's rules refuse a post after showing their message. Other exceptions,
    // such as a database error, are not caught here, so they fail the test instead of passing for
    // a refusal.
    try {
      K_OdaF->Oda_Ds->Post();
      return true;
    } catch (const EAbort &) {
      return false;
    }
  }
  // This is the key of the room in the buffer. A copied room has a NULL key until it is posted, so
  // call this after a save or on an opened room.
  qint64 Kod() const { return Alan(QStringLiteral("ODABLKODU"))->AsLargeInt(); }
};

TEST_F(K_OdaKartTesti, ASaveIsRefusedWithItsMessageOnTheControlThatNeedsIt) {
  ASSERT_TRUE(GirisYap());
  // A1 and S5 exist for the last two cases: "a1" must meet A1, and "ş5" must meet S5, so the
  // number check has to ignore both letter case and the Turkish cedilla.
  Oda(QStringLiteral("A1"));
  Oda(QStringLiteral("S5"));
  TK_OdaF *F = OdaKartiAc();
  // Beds are numbered from 1 and DBComboYTipi from 0, so bed 3 is index 2. In the case with beds 7
  // and 3, bed 1 is ticked too but has kind 1, so it passes and bed 3 is the first to be refused.
  const struct {
    const char *Ad;
    QVariantMap Degerler;
    QString Mesaj;
    std::function<QWidget *()> Kontrol;
  } Durumlar[] = {
      {"no number", {{"ODANO", QString()}}, CNumaraYok, [F] { return F->DBEditODANO; }},
      {"blanks only", {{"ODANO", QStringLiteral("   ")}}, CNumaraYok, [F] { return F->DBEditODANO; }},
      // The number comes before the beds.
      {"no number and a bed without kind", {{"ODANO", QString()}, {"YTIP3", QStringLiteral("1")}}, CNumaraYok,
       [F] { return F->DBEditODANO; }},
      {"bed 3 ticked without a kind", {{"ODANO", QStringLiteral("305")}, {"YTIP3", QStringLiteral("1")}}, CYatakTipi,
       [F] { return F->DBComboYTipi[2]; }},
      // The first bed without a kind is the one shown.
      {"beds 7 and 3 without kinds",
       {{"ODANO", QStringLiteral("306")}, {"YTIP7", QStringLiteral("1")}, {"YTIP3", QStringLiteral("1")},
        {"YTIP1", QStringLiteral("1")}, {"YCESIT1", 1}},
       CYatakTipi, [F] { return F->DBComboYTipi[2]; }},
      {"the number of another room in other letters", {{"ODANO", QStringLiteral("a1")}}, CKayitli,
       [F] { return F->DBNavigator1; }},
      {"a Turkish letter against its Latin capital", {{"ODANO", QStringLiteral("ş5")}}, CKayitli,
       [F] { return F->DBNavigator1; }},
  };
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Ad);
    // Mesajlar and the balloon carry over from case to case. Without this, the exact list
    // comparison below would also see the message of the case before.
    BalonTemizle();
    F->Oda_Ds->Insert();
    // QVariantMap runs in key order, not in the order written in the table: YTIP3 is set before
    // YTIP7 although the table lists 7 first. The order of the entries in a case therefore has no
    // meaning.
    for (auto I = D.Degerler.cbegin(); I != D.Degerler.cend(); ++I)
      Ata(I.key(), I.value());
    EXPECT_FALSE(Kaydet());
    // A list with one entry also proves that checking stops at the first broken rule: the case
    // with neither number nor bed kind reports the number alone.
    EXPECT_EQ(Mesajlar, QStringList{D.Mesaj});
    EXPECT_EQ(Balon(), D.Mesaj);
    EXPECT_EQ(BalonKontrol(), D.Kontrol());
    // The room stays in edit, nothing is written.
    EXPECT_EQ(F->Oda_Ds->State(), dsInsert);
    // The refused record is still pending, so it is dropped here and the next Insert starts from a
    // browsing dataset with none of this case's values.
    F->Oda_Ds->Cancel();
  }
  // The two rooms are A1 and S5 from the start of the test. The count is read on another
  // connection, so it covers committed rows.
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM ODA_KAYIT")).toInt(), 2);
}

TEST_F(K_OdaKartTesti, ANewRoomSavedUntouchedHasNoBedsAndCleanDefaults) {
  ASSERT_TRUE(GirisYap());
  TK_OdaF *F = OdaKartiAc();
  // GEN_ID with a step of 0 reads the generator without advancing it. If it stands at 7, the saved
  // room must get 8, which shows that opening, inserting and posting together use up one key.
  const qint64 Onceki = Oku(QStringLiteral("SELECT GEN_ID(ODA_GEN, 0) FROM RDB$DATABASE")).toLongLong();
  F->Oda_Ds->Insert();
  Ata(QStringLiteral("ODANO"), QStringLiteral("201"));
  ASSERT_TRUE(Kaydet()) << Mesajlar.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(F->Oda_Ds->State(), dsBrowse);
  EXPECT_EQ(Kod(), Onceki + 1);
  const QVariantMap R = OdaSatiri(Kod());
  ASSERT_FALSE(R.isEmpty());
  EXPECT_EQ(R[QStringLiteral("ODANO")].toString(), QStringLiteral("201"));
  // An unticked bed is stored as NULL in both columns, while an unticked feature below is stored
  // as "0". The two kinds of flag are not interchangeable in queries on ODA_KAYIT.
  for (int N = 1; N <= 10; ++N) {
    EXPECT_TRUE(R[QStringLiteral("YTIP%1").arg(N)].isNull()) << N;
    EXPECT_TRUE(R[QStringLiteral("YCESIT%1").arg(N)].isNull()) << N;
  }
  for (int N = 1; N <= 20; ++N)
    EXPECT_EQ(R[QStringLiteral("O%1").arg(N)].toString(), QStringLiteral("0")) << N;
  for (const char *C : {"TDURUM", "ARIZALI", "BLOKEAKTIF"}) {
    // The NULL check is needed beside the next one, because toInt of a null QVariant also gives 0
    // and would hide a missing default.
    EXPECT_FALSE(R[QString::fromLatin1(C)].isNull()) << C;
    EXPECT_EQ(R[QString::fromLatin1(C)].toInt(), 0) << C;
  }
  EXPECT_EQ(R[QStringLiteral("KAYDEDEN")].toString(), gDkZenvaraGenel->LoginUserName);
  // Without this, two empty names would satisfy the comparison above.
  EXPECT_FALSE(gDkZenvaraGenel->LoginUserName.isEmpty());
  // The comparison is by day, so the time of saving does not matter.
  EXPECT_EQ(R[QStringLiteral("KAYIT_TARIHI")].toDate(), DateTimeToQDate(gDkZenvaraGenel->ServerDate));
  EXPECT_TRUE(R[QStringLiteral("DEGISTIREN")].isNull());
}

TEST_F(K_OdaKartTesti, AnEditedRoomKeepsItsNumberAndDropsTheKindsOfBedsItHasNot) {
  ASSERT_TRUE(GirisYap());
  const qint64 Kod101 = Oda(QStringLiteral("101"), {{"YTIP1", QStringLiteral("1")}, {"YCESIT1", 1}});
  TK_OdaF *F = OdaKartiAc(Kod101);
  ASSERT_EQ(Alan(QStringLiteral("ODANO"))->AsString(), QStringLiteral("101"));
  F->Oda_Ds->Edit();
  Ata(QStringLiteral("ACIKLAMA"), QStringLiteral("Köşe oda"));
  // Bed 3 got a kind but is not ticked; bed 2 is ticked with a kind.
  Ata(QStringLiteral("YCESIT3"), 1);
  // The flag is set to "0", yet the row must hold NULL: the save turns an unticked bed into NULL
  // and clears the kind that was left on it.
  Ata(QStringLiteral("YTIP3"), QStringLiteral("0"));
  Ata(QStringLiteral("YTIP2"), QStringLiteral("1"));
  // Kind 0 is a valid choice. The save must neither refuse bed 2 for it nor clear it, which is why
  // the row is checked for not being NULL before its number is compared.
  Ata(QStringLiteral("YCESIT2"), 0);
  // Its own number again: not a number "in use".
  ASSERT_TRUE(Kaydet()) << Mesajlar.join(QLatin1Char('|')).toStdString();
  const QVariantMap R = OdaSatiri(Kod101);
  EXPECT_EQ(R[QStringLiteral("ACIKLAMA")].toString(), QStringLiteral("Köşe oda"));
  EXPECT_TRUE(R[QStringLiteral("YTIP3")].isNull());
  EXPECT_TRUE(R[QStringLiteral("YCESIT3")].isNull());
  EXPECT_EQ(R[QStringLiteral("YTIP1")].toString(), QStringLiteral("1"));
  EXPECT_EQ(R[QStringLiteral("YCESIT1")].toInt(), 1);
  EXPECT_EQ(R[QStringLiteral("YTIP2")].toString(), QStringLiteral("1"));
  EXPECT_FALSE(R[QStringLiteral("YCESIT2")].isNull());
  EXPECT_EQ(R[QStringLiteral("YCESIT2")].toInt(), 0);
  EXPECT_EQ(R[QStringLiteral("DEGISTIREN")].toString(), gDkZenvaraGenel->LoginUserName);
  EXPECT_EQ(R[QStringLiteral("DEGISTIRME_TARIHI")].toDate(), DateTimeToQDate(gDkZenvaraGenel->ServerDate));
}

TEST_F(K_OdaKartTesti, ACopyIsAnUnsavedRoomWithEverythingButTheNumberAndTheFreeText) {
  ASSERT_TRUE(GirisYap());
  // KAYDEDEN and KAYIT_TARIHI differ on purpose from the signed-in user and the current date. A
  // copied value can so be told from one that the save has stamped.
  const QVariantMap Kaynak{{"FIYAT", 1500.5},
                           {"BUYUKLUK", 25},
                           {"TELEFON", QStringLiteral("2101")},
                           {"KAT", 1},
                           {"OZELLIK", QStringLiteral("deniz tarafı")},
                           {"TDURUM", 1},
                           {"ACIKLAMA", QStringLiteral("Geniş oda")},
                           {"ODA_TIP", QStringLiteral("Standart")},
                           {"KAYDEDEN", QStringLiteral("AYSE")},
                           {"DEGISTIREN", QStringLiteral("MEHMET")},
                           {"KAYIT_TARIHI", QDate(2025, 5, 1)},
                           {"DEGISTIRME_TARIHI", QDate(2025, 6, 2)},
                           {"O1", QStringLiteral("1")},
                           {"O3", QStringLiteral("1")},
                           {"YTIP1", QStringLiteral("1")},
                           {"YCESIT1", 1},
                           {"YTIP2", QStringLiteral("1")},
                           {"YCESIT2", 0},
                           {"BLOKEAKTIF", 1}};
  const qint64 Kod101 = Oda(QStringLiteral("101"), Kaynak);
  TK_OdaF *F = OdaKartiAc(Kod101);
  F->Kopyala->Execute();
  ASSERT_EQ(F->Oda_Ds->State(), dsInsert);
  EXPECT_TRUE(Alan(QStringLiteral("ODANO"))->IsNull());
  EXPECT_TRUE(Alan(QStringLiteral("OZELLIK"))->IsNull());
  EXPECT_TRUE(Alan(QStringLiteral("ODABLKODU"))->IsNull());
  // The change date is not copied (the buffer has none), everything else is.
  EXPECT_TRUE(Alan(QStringLiteral("DEGISTIRME_TARIHI"))->IsNull());
  // The two skipped fields are checked for NULL above. The others are read through the accessor
  // that fits the type of the source value, so 1500.5 is compared as a double and the dates by
  // day.
  for (auto I = Kaynak.cbegin(); I != Kaynak.cend(); ++I) {
    if (I.key() == QLatin1String("OZELLIK") || I.key() == QLatin1String("DEGISTIRME_TARIHI"))
      continue;
    const std::string Ad = I.key().toStdString();
    if (I.value().userType() == QMetaType::QDate) {
      EXPECT_EQ(DateTimeToQDate(Alan(I.key())->AsDateTime()), I.value().toDate()) << Ad;
    } else if (I.value().userType() == QMetaType::Double) {
      EXPECT_DOUBLE_EQ(Alan(I.key())->AsFloat(), I.value().toDouble()) << Ad;
    } else if (I.value().userType() == QMetaType::Int) {
      EXPECT_EQ(Alan(I.key())->AsInteger(), I.value().toInt()) << Ad;
    } else {
      EXPECT_EQ(Alan(I.key())->AsString(), I.value().toString()) << Ad;
    }
  }
  // Beds the source has not stay without.
  for (int N = 3; N <= 10; ++N)
    EXPECT_TRUE(Alan(QStringLiteral("YTIP%1").arg(N))->IsNull()) << N;
  // Oda writes "0" to all twenty feature flags but leaves unnamed beds NULL. The copy has to carry
  // both over as they are.
  EXPECT_EQ(Alan(QStringLiteral("O2"))->AsString(), QStringLiteral("0"));
  EXPECT_EQ(Balon(), QStringLiteral("Değişiklikleri uygulayıp kaydediniz"));
  EXPECT_EQ(BalonKontrol(), F->DBEditODANO);
  EXPECT_EQ(AnaF->JvBalloonHint1->Title(), QStringLiteral("Bilgi"));
  EXPECT_EQ(AnaF->JvBalloonHint1->Icon(), biInfo);
  EXPECT_EQ(AnaF->JvBalloonHint1->HideAfter(), 5000);
  // Saving needs a number that is not in use.
  EXPECT_FALSE(Kaydet());
  EXPECT_EQ(Balon(), CNumaraYok);
  // All three saves work on the same pending copy: without a number, with 101, which the source
  // room still holds, and with 102, which is free. A refusal must leave the record open for the
  // next try.
  Ata(QStringLiteral("ODANO"), QStringLiteral("101"));
  EXPECT_FALSE(Kaydet());
  EXPECT_EQ(Balon(), CKayitli);
  Ata(QStringLiteral("ODANO"), QStringLiteral("102"));
  ASSERT_TRUE(Kaydet());
  // After the post, Kod() gives the new room's key, so the two rows read here are the copy and its
  // source.
  const QVariantMap Yeni = OdaSatiri(Kod());
  const QVariantMap Eski = OdaSatiri(Kod101);
  EXPECT_EQ(Yeni[QStringLiteral("ODANO")].toString(), QStringLiteral("102"));
  EXPECT_TRUE(Yeni[QStringLiteral("OZELLIK")].isNull());
  // KAYDEDEN and KAYIT_TARIHI are in this list: the copy is saved with AYSE and the source's date,
  // not with the user who copied it. YTIP3 and YCESIT3 are NULL on both sides and compare equal.
  for (const char *C : {"FIYAT", "BUYUKLUK", "TELEFON", "KAT", "TDURUM", "ACIKLAMA", "ODA_TIP", "KAYDEDEN",
                        "KAYIT_TARIHI", "O1", "O2", "O3", "YTIP1", "YCESIT1", "YTIP2", "YCESIT2", "YTIP3", "YCESIT3",
                        "ARIZALI", "BLOKEAKTIF"})
    EXPECT_EQ(Yeni[QString::fromLatin1(C)], Eski[QString::fromLatin1(C)]) << C;
  EXPECT_EQ(Eski[QStringLiteral("ODANO")].toString(), QStringLiteral("101"));
  EXPECT_EQ(Eski[QStringLiteral("OZELLIK")].toString(), QStringLiteral("deniz tarafı"));
}

TEST_F(K_OdaKartTesti, CopyAndFaultsWaitForASavedRoom) {
  ASSERT_TRUE(GirisYap());
  const qint64 Kod101 = Oda(QStringLiteral("101"));
  TK_OdaF *F = OdaKartiAc();
  const struct {
    const char *Ad;
    bool Oda, Duzenle;
    TAction *Aksiyon;
    QString Mesaj;
    TButton *Buton;
  } Durumlar[] = {
      {"copy of an empty card", false, false, F->Kopyala, QStringLiteral("Öncelikle odanın kaydı yapınız"),
       F->btnKopyala},
      {"copy while editing", true, true, F->Kopyala, QStringLiteral("Öncelikle odanın kaydını tamamlayınız"),
       F->btnKopyala},
      {"faults of an empty card", false, false, F->Ariza, QStringLiteral("Öncelikle oda kaydı yapınız"), F->btnAriza},
      {"faults while editing", true, true, F->Ariza, QStringLiteral("Öncelikle odanın kaydını tamamlayınız"),
       F->btnAriza},
  };
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Ad);
    BalonTemizle();
    // The card stays open through the cases and its dataset is reopened by key. Key 0 belongs to
    // no room and gives the empty card.
    gDkZenvaraGenel->DataSetAcInt(F->Oda_Ds, {D.Oda ? Kod101 : 0});
    if (D.Duzenle) {
      F->Oda_Ds->Edit();
      Ata(QStringLiteral("ACIKLAMA"), QStringLiteral("yarım"));
    }
    // The state is taken before the action and must be the same after it: browsing on the empty
    // card, editing in the other cases. A refused action may neither post nor cancel the pending
    // edit.
    const TDataSetState Durum = F->Oda_Ds->State();
    D.Aksiyon->Execute();
    Testing::Settle();
    EXPECT_EQ(Balon(), D.Mesaj);
    EXPECT_EQ(BalonKontrol(), D.Buton);
    EXPECT_EQ(F->Oda_Ds->State(), Durum);
    // The fault card's global stays null, so the refusal came before that form was created.
    EXPECT_EQ(K_ArizaF, nullptr);
    if (D.Duzenle) {
      EXPECT_EQ(Alan(QStringLiteral("ACIKLAMA"))->AsString(), QStringLiteral("yarım"));
    }
    if (F->Oda_Ds->State() != dsBrowse)
      F->Oda_Ds->Cancel();
  }
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM ODA_KAYIT")).toInt(), 1);
}

TEST_F(K_OdaKartTesti, TheQuickFindOpensARoomByItsNumberButNeverLeavesAPendingChange) {
  ASSERT_TRUE(GirisYap());
  const qint64 Kod101 = Oda(QStringLiteral("101"));
  const qint64 Kod102 = Oda(QStringLiteral("102"));
  TK_OdaF *F = OdaKartiAc();
  ASSERT_TRUE(F->Oda_Ds->IsEmpty());
  // The order matters. "999" empties the card, the second "101" shows that a room can be found
  // again after a miss, and the blank text must then leave that room open instead of searching. "
  // 102 " shows that blanks around the number are ignored.
  const struct {
    const char *Metin;
    qint64 Kod; // 0: an empty card
  } Durumlar[] = {{"101", Kod101}, {" 102 ", Kod102}, {"999", 0}, {"101", Kod101}, {"   ", Kod101}};
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Metin);
    // No key is pressed here: the change of the text alone starts the search.
    F->txtOdaNo->SetText(QString::fromLatin1(D.Metin));
    if (D.Kod) {
      EXPECT_EQ(Kod(), D.Kod);
    } else {
      EXPECT_TRUE(F->Oda_Ds->IsEmpty());
    }
  }
  // While the room is being edited every keystroke is refused and the edit stays.
  F->Oda_Ds->Edit();
  Ata(QStringLiteral("ACIKLAMA"), QStringLiteral("yarım"));
  F->Show();
  QApplication::setActiveWindow(AnaF);
  F->txtOdaNo->setFocus();
  BalonTemizle();
  F->txtOdaNo->SetText(QString());
  QTest::keyClicks(F->txtOdaNo, QStringLiteral("102"));
  // Three messages come from three keystrokes, "1", "0" and "2". Emptying the box just before is
  // part of the same recording and must add none.
  EXPECT_EQ(Mesajlar, QStringList(3, QStringLiteral("Lütfen Kayıdı tamamlayınız!")));
  EXPECT_EQ(BalonKontrol(), F->DBNavigator1);
  EXPECT_EQ(F->Oda_Ds->State(), dsEdit);
  EXPECT_EQ(Kod(), Kod101);
  EXPECT_EQ(Alan(QStringLiteral("ACIKLAMA"))->AsString(), QStringLiteral("yarım"));
  // Saved, Enter in the quick find finds.
  ASSERT_TRUE(Kaydet());
  // Nothing is typed again: the refused keystrokes left "102" in the box, and Enter searches for
  // what stands there.
  QTest::keyClick(F->txtOdaNo, Qt::Key_Return);
  EXPECT_EQ(Kod(), Kod102);
}

TEST_F(K_OdaKartTesti, PreviousAndNextWalkTheRoomsOfTheTable) {
  ASSERT_TRUE(GirisYap());
  const qint64 Kod1 = Oda(QStringLiteral("101"));
  const qint64 Kod2 = Oda(QStringLiteral("102"));
  const qint64 Kod3 = Oda(QStringLiteral("103"));
  TK_OdaF *F = OdaKartiAc(Kod2);
  // Each step starts where the one before ended: from 102 to 103, back to 102, then to 101. The
  // opening on the middle room leaves space in both directions.
  const struct {
    const char *Ad;
    TAction *Adim;
    qint64 Sonra;
  } Adimlar[] = {{"next", F->DsNext, Kod3}, {"previous", F->DsPrior, Kod2}, {"previous again", F->DsPrior, Kod1}};
  for (const auto &A : Adimlar) {
    SCOPED_TRACE(A.Ad);
    A.Adim->Execute();
    EXPECT_EQ(Kod(), A.Sonra);
    // The dataset holds just the room shown, so a step has to load the neighbour from the table.
    // Moving the cursor within the dataset would find nothing.
    EXPECT_EQ(F->Oda_Ds->RecordCount(), 1);
  }
  // A pending change is not left behind.
  F->Oda_Ds->Edit();
  Ata(QStringLiteral("ACIKLAMA"), QStringLiteral("yarım"));
  BalonTemizle();
  F->DsNext->Execute();
  EXPECT_EQ(Kod(), Kod1);
  EXPECT_EQ(F->Oda_Ds->State(), dsEdit);
  EXPECT_EQ(Mesajlar, QStringList{QStringLiteral("Öncelikle kaydı tamamlayınız.")});
}

TEST_F(K_OdaKartTesti, FeaturesFollowTheSettingsNamesAndBedKindsFollowTheirBeds) {
  ASSERT_TRUE(GirisYap());
  const qint64 Kod101 = Oda(QStringLiteral("101"), {{"YTIP1", QStringLiteral("1")}, {"YCESIT1", 1}});
  TK_OdaF *F = OdaKartiAc(Kod101);
  // Features: named ones shown with their names, the others hidden.
  const QStringList Adlar{QStringLiteral("Klima"), QStringLiteral("Minibar"), QStringLiteral("Balkon"), QString(),
                          QStringLiteral("Deniz Manzarası")};
  for (int N = 1; N <= 20; ++N) {
    const QString Ad = N <= Adlar.size() ? Adlar[N - 1] : QString();
    // isVisibleTo asks whether the box would show if the card did, so the answer does not depend
    // on the card being on screen. Feature 4 has an empty name and 6 to 20 are beyond the list, so
    // both groups must be hidden.
    EXPECT_EQ(F->DBCheckBox[size_t(N - 1)]->isVisibleTo(F), !Ad.isEmpty()) << N;
    if (!Ad.isEmpty()) {
      EXPECT_EQ(F->DBCheckBox[size_t(N - 1)]->text(), Ad) << N;
    }
  }
  // Beds: the kind and its label only for a ticked bed.
  for (int I = 0; I < 10; ++I) {
    EXPECT_EQ(F->DBComboYTipi[size_t(I)]->isEnabled(), I == 0) << I;
    EXPECT_EQ(F->LabelKisilik[size_t(I)]->isEnabled(), I == 0) << I;
    EXPECT_EQ(F->DBCheckYatak[size_t(I)]->text(), QStringLiteral("%1.Yatak").arg(I + 1));
  }
  // A real click is used instead of Ata, so that the control itself puts the dataset into edit and
  // the kind box of bed 5 follows.
  F->DBCheckYatak[4]->click();
  EXPECT_EQ(F->Oda_Ds->State(), dsEdit);
  EXPECT_TRUE(F->DBCheckYatak[4]->isChecked());
  EXPECT_TRUE(F->DBComboYTipi[4]->isEnabled());
  EXPECT_TRUE(F->LabelKisilik[4]->isEnabled());
  // Bed 1 is unticked without touching its kind. The save has to clear YCESIT1 along with YTIP1,
  // as checked at the end.
  F->DBCheckYatak[0]->click();
  EXPECT_FALSE(F->DBComboYTipi[0]->isEnabled());
  EXPECT_FALSE(F->LabelKisilik[0]->isEnabled());
  // A hidden feature's flag is saved all the same.
  Ata(QStringLiteral("O4"), QStringLiteral("1"));
  // Bed 5 was ticked above and needs a kind, or the save would be refused. 0 is enough, since it
  // counts as a kind.
  Ata(QStringLiteral("YCESIT5"), 0);
  ASSERT_TRUE(Kaydet()) << Mesajlar.join(QLatin1Char('|')).toStdString();
  const QVariantMap R = OdaSatiri(Kod101);
  EXPECT_EQ(R[QStringLiteral("O4")].toString(), QStringLiteral("1"));
  EXPECT_EQ(R[QStringLiteral("YTIP5")].toString(), QStringLiteral("1"));
  EXPECT_TRUE(R[QStringLiteral("YTIP1")].isNull());
  EXPECT_TRUE(R[QStringLiteral("YCESIT1")].isNull());
}

TEST_F(K_OdaKartTesti, TheCardOpensOnTheChosenRoomWithTheRoomTypesAndThePriceFormat) {
  ASSERT_TRUE(GirisYap());
  // Standart is inserted first with the lower key, but the list is expected as blank, Aile,
  // Standart: sorted by name, with an empty entry in front for no type.
  Calistir(QStringLiteral("INSERT INTO ODA_TIP (BLOTKODU, TANIMI) VALUES (1, 'Standart')"));
  Calistir(QStringLiteral("INSERT INTO ODA_TIP (BLOTKODU, TANIMI) VALUES (2, 'Aile')"));
  const qint64 Kod101 = Oda(QStringLiteral("101"), {{"ODA_TIP", QStringLiteral("Aile")}, {"FIYAT", 1250.5}});
  const struct {
    const char *Ad;
    qint64 Secilen;
    bool Bos;
  } Durumlar[] = {{"a chosen room", Kod101, false}, {"nothing chosen", 0, true}, {"a key of no room", 99999, true}};
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Ad);
    TK_OdaF *F = OdaKartiAc(D.Secilen);
    ASSERT_NE(F, nullptr);
    EXPECT_TRUE(F->Oda_Ds->Active());
    EXPECT_EQ(F->Oda_Ds->IsEmpty(), D.Bos);
    EXPECT_EQ(F->PageControl1->ActivePage(), F->TabKayit);
    EXPECT_EQ(F->DBComboODA_TIP->Items().ToStringList(),
              (QStringList{QString(), QStringLiteral("Aile"), QStringLiteral("Standart")}));
    // Values equal to the items mean that a room stores the name of its type in ODA_TIP, not the
    // key BLOTKODU.
    EXPECT_EQ(F->DBComboODA_TIP->Values().ToStringList(), F->DBComboODA_TIP->Items().ToStringList());
    EXPECT_EQ(F->DBCalcFIYAT->DisplayFormat(), TutarFormati);
    EXPECT_EQ(F->DBCalcFIYAT->DecimalPlaces(), TutarHassasiyeti);
    if (!D.Bos) {
      EXPECT_EQ(F->DBComboODA_TIP->currentText(), QStringLiteral("Aile"));
    }
    // The next case needs a newly built card, since the checks are about opening. K_OdaF must not
    // be left pointing at the deleted form, because TearDown deletes it as well.
    delete F;
  }
}

TEST_F(K_OdaKartTesti, EnterMovesOnAndTheCardIsLaidOutForWork) {
  ASSERT_TRUE(GirisYap());
  Calistir(QStringLiteral("INSERT INTO ODA_TIP (BLOTKODU, TANIMI) VALUES (1, 'Deluxe')"));
  // This local Kod hides the Kod() helper for the rest of the test, just as the local Yol further
  // down hides the fixture's database path.
  const qint64 Kod = Oda(QStringLiteral("204"), {{"KAT", 2},
                                                 {"ODA_TIP", QStringLiteral("Deluxe")},
                                                 {"BUYUKLUK", 32},
                                                 {"TELEFON", QStringLiteral("2204")},
                                                 {"FIYAT", 2400},
                                                 {"TDURUM", 1},
                                                 {"ACIKLAMA", QStringLiteral("Deniz manzaralı köşe oda")},
                                                 {"BLOKEAKTIF", 1},
                                                 {"YTIP1", QStringLiteral("1")},
                                                 {"YCESIT1", 1},
                                                 {"YTIP2", QStringLiteral("1")},
                                                 {"YCESIT2", 0},
                                                 {"YTIP3", QStringLiteral("1")},
                                                 {"YCESIT3", 0},
                                                 {"O1", QStringLiteral("1")},
                                                 {"O3", QStringLiteral("1")},
                                                 {"O5", QStringLiteral("1")}});
  TK_OdaF *F = OdaKartiAc(Kod);
  AnaF->resize(1100, 800);
  F->MDIWindow()->move(0, 0);
  QApplication::setActiveWindow(AnaF);
  Testing::Settle();
  F->DBEditODANO->setFocus();
  // The focus has to have arrived before Enter is sent, otherwise the move to DBEditKAT could not
  // be put down to the key.
  ASSERT_TRUE(Testing::WaitFor([F] { return F->DBEditODANO->hasFocus(); }));
  QTest::keyClick(F->DBEditODANO, Qt::Key_Return);
  Testing::Settle();
  EXPECT_TRUE(F->DBEditKAT->hasFocus());
  EXPECT_EQ(F->DBComboODA_TIP->currentText(), QStringLiteral("Deluxe"));
  // The lists show words for the stored numbers: TDURUM 1 is "Kirli", ARIZALI 0, which Oda sets by
  // default, is "Yok", and YCESIT1 1 is "Çift".
  EXPECT_EQ(F->DBComboTDURUM->currentText(), QStringLiteral("Kirli"));
  EXPECT_EQ(F->DBComboARIZALI->currentText(), QStringLiteral("Yok"));
  EXPECT_EQ(F->DBComboYTipi[0]->currentText(), QStringLiteral("Çift"));
  EXPECT_TRUE(F->DBCheckBLOKEAKTIF->isChecked());
  const QString Yol = Testing::SaveScreenshot(F->MDIWindow()->grab(), QStringLiteral("K_Oda_kart.png"));
  EXPECT_FALSE(Yol.isEmpty());
}

TEST_F(K_OdaKartTesti, AStaffMemberWithoutTheRightsCannotAddEditOrDeleteRooms) {
  // The staff member must be in the table before GirisYap, which signs in with this name and
  // password. The one right given lets the card open but covers none of the three changes.
  Personel(5, QStringLiteral("AHMET"), QStringLiteral("ahmet1"), {QStringLiteral("ODAGORME")});
  const qint64 Kod101 = Oda(QStringLiteral("101"));
  ASSERT_TRUE(GirisYap(QStringLiteral("AHMET"), QStringLiteral("ahmet1")));
  TK_OdaF *F = OdaKartiAc(Kod101);
  const struct {
    const char *Ad;
    std::function<void()> Islem;
    QString Neden;
  } Durumlar[] = {
      {"insert", [F] { F->Oda_Ds->Insert(); }, QStringLiteral("Kayıt eklemek için yetkiniz yok.")},
      {"edit", [F] { F->Oda_Ds->Edit(); }, QStringLiteral("Kayıt düzenlemek için yetkiniz yok.")},
      {"delete", [F] { F->Oda_Ds->Delete(); }, QStringLiteral("Kayıt silmek için yetkiniz yok.")},
  };
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Ad);
    BalonTemizle();
    // The refusal stops the operation with EAbort, so callers of Insert, Edit and Delete have to
    // expect it. The dataset must still be browsing afterwards.
    EXPECT_THROW(D.Islem(), EAbort);
    EXPECT_EQ(F->Oda_Ds->State(), dsBrowse);
    // The start names the person by first and last name from PERSONEL, not by the sign-in name
    // AHMET. What stands between the start and the reason is not checked.
    EXPECT_TRUE(Balon().startsWith(QStringLiteral("Kullanıcı : Ahmet Yılmaz"))) << Balon().toStdString();
    EXPECT_TRUE(Balon().endsWith(D.Neden)) << Balon().toStdString();
    EXPECT_EQ(BalonKontrol(), F->DBNavigator1);
    // The right is checked before the delete question, so a user without it is not asked at all.
    EXPECT_TRUE(Sorular.isEmpty());
  }
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM ODA_KAYIT")).toInt(), 1);
  EXPECT_EQ(Kod(), Kod101);
}

TEST_F(K_OdaKartTesti, DeletingAsksFirstAndNoKeepsTheRoom) {
  ASSERT_TRUE(GirisYap());
  const qint64 Kod101 = Oda(QStringLiteral("101"));
  TK_OdaF *F = OdaKartiAc(Kod101);
  Cevap = mrNo;
  // The answer no also ends in EAbort, so a caller cannot tell it from a missing right by the
  // exception alone.
  EXPECT_THROW(F->Oda_Ds->Delete(), EAbort);
  EXPECT_EQ(Sorular, QStringList{QStringLiteral("Bu kaydı silmek istediğinizden emin misiniz?")});
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM ODA_KAYIT")).toInt(), 1);
  Cevap = mrYes;
  F->Oda_Ds->Delete();
  EXPECT_TRUE(F->Oda_Ds->IsEmpty());
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM ODA_KAYIT")).toInt(), 0);
}

TEST_F(K_OdaKartTesti, ClosingWithAPendingChangeSavesDropsOrStaysAsAnswered) {
  ASSERT_TRUE(GirisYap());
  const qint64 Kod101 = Oda(QStringLiteral("101"));
  // The cases share one room and their order matters: cancel and no leave ACIKLAMA empty in the
  // database, and yes fills it. With yes earlier, the cases after it would find the saved text.
  const struct {
    const char *Ad;
    int Cevap;
    bool Kapandi;
    QString Kayitli; // ACIKLAMA as committed
  } Durumlar[] = {{"cancel keeps the card", mrCancel, false, QString()},
                  {"no drops the change", mrNo, true, QString()},
                  {"yes saves it", mrYes, true, QStringLiteral("kapanırken")}};
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Ad);
    TK_OdaF *F = OdaKartiAc(Kod101);
    ASSERT_NE(F, nullptr);
    F->Oda_Ds->Edit();
    Ata(QStringLiteral("ACIKLAMA"), QStringLiteral("kapanırken"));
    Sorular.clear();
    Cevap = D.Cevap;
    F->Close();
    // The close has to be finished before K_OdaF is looked at, since a card that really closed is
    // recognised by its global being null.
    Testing::Settle();
    EXPECT_EQ(Sorular, QStringList{QStringLiteral("Kart üzerindeki değişiklikleri kaydetmek ister misiniz?")});
    EXPECT_EQ(K_OdaF == nullptr, D.Kapandi);
    EXPECT_EQ(Oku(QStringLiteral("SELECT ACIKLAMA FROM ODA_KAYIT WHERE ODABLKODU=?"), {Kod101}).toString(),
              D.Kayitli);
    // This is the case answered with cancel: the card is still there and still editing. The change
    // is dropped and the form deleted, so the next case opens a card of its own on the stored
    // room.
    if (K_OdaF) {
      EXPECT_EQ(K_OdaF->Oda_Ds->State(), dsEdit);
      K_OdaF->Oda_Ds->Cancel();
      delete K_OdaF;
    }
  }
}

} // namespace
