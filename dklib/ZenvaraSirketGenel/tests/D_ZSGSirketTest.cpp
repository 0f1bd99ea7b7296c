// The company register on an embedded Firebird database: the working years and branches
// a user sees of the current company, following the company query as it scrolls.
#include "dklib/ZenvaraSirketGenel/D_ZSGSirketU.h"

#include "dklib/ZenvaraSirketGenel/K_ZSGWarningLastYearsU.h"
#include "dklib/ZenvaraSirketGenel/ZenvaraSirketGenelBaseU.h"
#include "dklib/ZenvaraSirketGenel/tests/KontrolPaneliTestUtil.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "platform/db/Fields.h"
#include "platform/db/drivers/FbDatabaseTools.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/StdCtrls.h"
#include "testing/EventLoop.h"
#include "testing/HookedDbConnection.h"
#include "testing/DkTestConnection.h"
#include "testing/TestHome.h"

#include <QFile>
#include <QSet>
#include <QTimer>
#include <gtest/gtest.h>

namespace ZsgSirketTest {

// Runs the company register's data module against a fresh Firebird file for each test. SetUp
// builds the file, wires the settings object, the register base and the module together by raw
// pointers, and fills two companies with years and branches. A test changes the user, generation
// or mode on Genel, writes rights with Hak, and then calls Ac, because the years and branches are
// read again only when the company list is opened or scrolled. Sutun reads the resulting rows, and
// the active choice is checked on Z.
class ZsgSirket : public testing::Test {
protected:
  void SetUp() override {
    const QString Yol = Testing::Home() + QStringLiteral("sirket.fdb");
    // The file left by the test before goes first, so that no test sees another's rows or altered
    // tables.
    QFile::remove(Yol);
    DbDriver::CreateFirebirdDatabase(Yol, QString(), Testing::CUser, Testing::CPassword, 8192, QStringLiteral("UTF8"));
    Genel = std::make_unique<TDkZenvaraGenelCmp>();
    Genel->ZenvaraVersion = DkGenel::ZenVrs9;
    Genel->LoginUserName = QStringLiteral("AHMET");
    Genel->PersonelBlKodu = QStringLiteral("7");
    Z = std::make_unique<TZenvaraSirketGenelBase>();
    Z->DkGenel = Genel.get();
    D = std::make_unique<TD_ZSGSirket>();
    D->DkZSG = Z.get();
    TDkAdConnection *C = D->Sirket_DB;
    C->SetDriverName(QStringLiteral("IB"));
    C->LoginPrompt = false;
    C->Params()->Add(QStringLiteral("Database=") + Yol);
    C->Params()->Add(QStringLiteral("User_Name=") + Testing::CUser);
    C->Params()->Add(QStringLiteral("Password=") + Testing::CPassword);
    C->Params()->Add(QStringLiteral("CharacterSet=UTF8"));
    // The register's settings open with the connection: the tables come first.
    TDkAdConnection Kur;
    Kur.SetDriverName(QStringLiteral("IB"));
    Kur.LoginPrompt = false;
    // Copying the parameters of C makes the helper connection reach the same file as the same
    // user.
    Kur.Params()->SetText(C->Params()->Text());
    Kur.Open();
    for (const char *S : {
             "CREATE TABLE AYAR (BLKODU BIGINT, YETKI_BLOB BLOB SUB_TYPE TEXT, SMSLI_LOGIN SMALLINT)",
             "INSERT INTO AYAR VALUES (1, '', 0)"})
      Kur.ExecSQL(QString::fromUtf8(S));
    Kur.Close();
    C->Open();
    ZsgTest::SirketTablolariKur(C);
    for (const char *S : {
             "CREATE TABLE PERSONEL_YETKI (BLPERSONELKODU BIGINT, BLSIRKETKODU BIGINT, "
             "YETKILER BLOB SUB_TYPE TEXT, CALISMA_YILI_YETKISI VARCHAR(100))"})
      C->ExecSQL(QString::fromUtf8(S));
    // Company 1 has the years 2022 to 2024 and three branches: 01 names AHMET and MEHMET, 02 only
    // MEHMET, and 03 names AHMET but has AKTIF 0. Company 2 has only 2024 and one branch, which
    // names MEHMET. Names end with a bar and personnel codes stand in parentheses; the permission
    // tests depend on exactly these separators.
    for (const char *S : {"INSERT INTO SIRKET (BLKODU, SIRKETKODU, KISA_ADI) VALUES (1, 'ABC', 'Abc Otel')",
                          "INSERT INTO SIRKET (BLKODU, SIRKETKODU, KISA_ADI) VALUES (2, 'XYZ', 'Xyz Otel')",
                          "INSERT INTO SIRKET_YIL (BLKODU, BLMASKODU, CALISMA_YILI) VALUES (1, 1, 2022)",
                          "INSERT INTO SIRKET_YIL (BLKODU, BLMASKODU, CALISMA_YILI) VALUES (2, 1, 2023)",
                          "INSERT INTO SIRKET_YIL (BLKODU, BLMASKODU, CALISMA_YILI) VALUES (3, 1, 2024)",
                          "INSERT INTO SIRKET_YIL (BLKODU, BLMASKODU, CALISMA_YILI) VALUES (4, 2, 2024)",
                          "INSERT INTO SUBE (BLKODU, BLSRKODU, SUBE_KODU, SUBE_ADI, KULLANICILAR, "
                          "KULLANICILAR_OFFLINE, AKTIF) VALUES (1, 1, '01', 'Merkez', 'AHMET|MEHMET|', '(7)(12)', 1)",
                          "INSERT INTO SUBE (BLKODU, BLSRKODU, SUBE_KODU, SUBE_ADI, KULLANICILAR, "
                          "KULLANICILAR_OFFLINE, AKTIF) VALUES (2, 1, '02', 'Sahil', 'MEHMET|', '(12)', 1)",
                          "INSERT INTO SUBE (BLKODU, BLSRKODU, SUBE_KODU, SUBE_ADI, KULLANICILAR, "
                          "KULLANICILAR_OFFLINE, AKTIF) VALUES (3, 1, '03', 'Eski', 'AHMET|', '(7)', 0)",
                          "INSERT INTO SUBE (BLKODU, BLSRKODU, SUBE_KODU, SUBE_ADI, KULLANICILAR, "
                          "KULLANICILAR_OFFLINE, AKTIF) VALUES (4, 2, '01', 'Tek', 'MEHMET|', '', 1)"})
      C->ExecSQL(QString::fromUtf8(S));
  }
  // Gives a person one rights row for a company. The old row is deleted first, so repeated calls
  // replace the years instead of adding a second row. AYillar may be null, empty, one year or a
  // comma list. Open queries do not change by this; call Ac afterwards.
  void Hak(qint64 APer, qint64 ASirket, const QVariant &AYillar) {
    D->Sirket_DB->ExecSQL(QStringLiteral("DELETE FROM PERSONEL_YETKI WHERE BLPERSONELKODU=? AND BLSIRKETKODU=?"),
                          {APer, ASirket});
    D->Sirket_DB->ExecSQL(QStringLiteral("INSERT INTO PERSONEL_YETKI VALUES (?, ?, 'ZE_OTEL' || ASCII_CHAR(10), ?)"),
                          {APer, ASirket, AYillar});
  }
  // Opens both companies in BLKODU order, so company 1 is current, and then asks for its years and
  // branches explicitly. Whatever the test set on Genel must be set before this call, since the
  // queries are built from it here.
  void Ac() {
    D->Sirket_Q->Close();
    D->Sirket_Q->SQL()->SetText(QStringLiteral("SELECT * FROM SIRKET ORDER BY BLKODU"));
    D->Sirket_Q->Open();
    D->SirketDegisti();
  }
  // Collects one column over all rows and puts the cursor back where it stood. RecNo counts from
  // 1, so from row 3 the walk back is First and two Next. A closed query gives an empty list just
  // as an empty one does. On Sirket_Q the walk also scrolls the companies, and with them the years
  // and branches.
  QStringList Sutun(TDkAdQuery *Q, const QString &AAd) {
    QStringList L;
    if (!Q->Active())
      return L;
    const int Yer = Q->RecNo();
    for (Q->First(); !Q->Eof(); Q->Next())
      L << Q->FieldByName(AAd)->AsString();
    Q->First();
    for (int I = 1; I < Yer; ++I)
      Q->Next();
    return L;
  }
  // Members are destroyed in reverse order: D goes before Z, and Z before Genel, so no object
  // outlives one it points to. Keep this order when adding members.
  std::unique_ptr<TDkZenvaraGenelCmp> Genel;
  std::unique_ptr<TZenvaraSirketGenelBase> Z;
  std::unique_ptr<TD_ZSGSirket> D;
};

TEST_F(ZsgSirket, TheYearsAUserMayOpenNewestCurrent) {
  struct TCase {
    bool Yonetici;
    QVariant Hak;
    QStringList Yillar;
  };
  // An empty text and a null both mean no limit, so all three years show. A comma list lets
  // through just its own years, and the administrator sees them all although his rights row says
  // 2023.
  const TCase Cases[] = {
      {false, QStringLiteral("2023"), {QStringLiteral("2023")}},
      {false, QStringLiteral(""), {QStringLiteral("2022"), QStringLiteral("2023"), QStringLiteral("2024")}},
      {false, QVariant(), {QStringLiteral("2022"), QStringLiteral("2023"), QStringLiteral("2024")}},
      {false, QStringLiteral("2022,2024"), {QStringLiteral("2022"), QStringLiteral("2024")}},
      {true, QStringLiteral("2023"), {QStringLiteral("2022"), QStringLiteral("2023"), QStringLiteral("2024")}},
  };
  for (const TCase &C : Cases) {
    Genel->Yetkili = C.Yonetici;
    Hak(7, 1, C.Hak);
    Ac();
    EXPECT_EQ(Sutun(D->Yil_Q, QStringLiteral("CALISMA_YILI")), C.Yillar) << C.Hak.toString().toStdString();
    // Works because Sutun restored the cursor: the current row is still the one the module chose.
    // The expected lists ascend, so their last entry is the newest year, 2024 for the right
    // "2022,2024".
    EXPECT_EQ(D->Yil_Q->FieldByName(QStringLiteral("CALISMA_YILI"))->AsString(), C.Yillar.last());
    // The last year is measured among the years the user sees. With the right "2023" the answer is
    // true, although the company also has 2024.
    EXPECT_TRUE(D->SonCalismaYilinda());
  }
  // Without a rights row of the company no year shows; an older year is not the last.
  D->Sirket_DB->ExecSQL(QStringLiteral("DELETE FROM PERSONEL_YETKI"));
  Genel->Yetkili = false;
  Ac();
  EXPECT_TRUE(Sutun(D->Yil_Q, QStringLiteral("CALISMA_YILI")).isEmpty());
  Genel->Yetkili = true;
  // The administrator needs no rights row, so the three years are back and First lands on 2022.
  Ac();
  D->Yil_Q->First();
  EXPECT_FALSE(D->SonCalismaYilinda());
}

TEST_F(ZsgSirket, TheBranchesFollowTheCompanyAndTheUser) {
  // Only company 1 gets a rights row; the empty year list of company 2 further down rests on that.
  Hak(7, 1, QString());
  Ac();
  // AHMET: the branch in use that names him (not "03", out of use), all three for the list.
  EXPECT_EQ(Sutun(D->Sube_Q, QStringLiteral("SUBE_KODU")), QStringList{QStringLiteral("01")});
  EXPECT_EQ(Z->SubeList, QStringList{QStringLiteral("01")});
  EXPECT_EQ(Z->SubeListAll, (QStringList{QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03")}));
  // The count covers all branches of the company, including those not his and the one out of use,
  // so it can be larger than the rows of Sube_Q.
  EXPECT_EQ(D->SubeSayisi, 3);
  // Scrolling to the other company: its one branch is not his.
  D->Sirket_Q->Next();
  EXPECT_EQ(Sutun(D->Yil_Q, QStringLiteral("CALISMA_YILI")), QStringList());
  EXPECT_TRUE(Sutun(D->Sube_Q, QStringLiteral("SUBE_KODU")).isEmpty());
  EXPECT_EQ(D->SubeSayisi, 1);
  EXPECT_EQ(Z->SubeListAll, QStringList{QStringLiteral("01")});

  // A part of another user's name is no permission.
  Genel->LoginUserName = QStringLiteral("MET");
  Ac();
  EXPECT_TRUE(Sutun(D->Sube_Q, QStringLiteral("SUBE_KODU")).isEmpty());
  // The administrator: every branch in use; the first generation knows no AKTIF.
  Genel->Yetkili = true;
  Ac();
  EXPECT_EQ(Sutun(D->Sube_Q, QStringLiteral("SUBE_KODU")), (QStringList{QStringLiteral("01"), QStringLiteral("02")}));
  // For the administrator the full list is the same as his own, so it holds 01 and 02 and leaves
  // out 03, unlike the full list of AHMET above.
  EXPECT_EQ(Z->SubeListAll, Z->SubeList);
  Genel->ZenvaraVersion = DkGenel::ZenVrs7;
  Ac();
  EXPECT_EQ(Sutun(D->Sube_Q, QStringLiteral("SUBE_KODU")).size(), 3);
  // Offline: the record code in parentheses, whole ("(1)" is not in "(12)").
  Genel->ZenvaraVersion = DkGenel::ZenVrs9;
  Genel->OffLineMode = true;
  Genel->Yetkili = false;
  // The login name is still MET, which no branch names. Both branches found below therefore come
  // from the code: "(12)" stands in "(7)(12)" of 01 and in "(12)" of 02.
  Genel->PersonelBlKodu = QStringLiteral("12");
  Hak(12, 1, QString());
  Ac();
  EXPECT_EQ(Sutun(D->Sube_Q, QStringLiteral("SUBE_KODU")), (QStringList{QStringLiteral("01"), QStringLiteral("02")}));
  Genel->PersonelBlKodu = QStringLiteral("1");
  Ac();
  EXPECT_TRUE(Sutun(D->Sube_Q, QStringLiteral("SUBE_KODU")).isEmpty());
}

TEST_F(ZsgSirket, AfterBrowsingTheActiveChoiceComesBack) {
  Genel->Yetkili = true;
  Ac();
  Z->AktifSirketBlKodu = 1;
  Z->AktifSubeKodu = QStringLiteral("02");
  Z->AktifCalismaYili = QStringLiteral("2023");
  // Moves the three queries to the choice stored on Z. The company must be found before the branch
  // and the year, because a change of company reads both of those again.
  D->AktifSirketiSec();
  // Leaves company 1, so its branch and year rows are gone; the second call has to find 02 and
  // 2023 anew and not just keep a cursor.
  D->Sirket_Q->Next();
  EXPECT_EQ(D->Sirket_Q->FieldByName(QStringLiteral("BLKODU"))->AsLargeInt(), 2);
  D->AktifSirketiSec();
  EXPECT_EQ(D->Sirket_Q->FieldByName(QStringLiteral("BLKODU"))->AsLargeInt(), 1);
  EXPECT_EQ(D->Sube_Q->FieldByName(QStringLiteral("SUBE_KODU"))->AsString(), QStringLiteral("02"));
  EXPECT_EQ(D->Yil_Q->FieldByName(QStringLiteral("CALISMA_YILI"))->AsString(), QStringLiteral("2023"));
  EXPECT_FALSE(D->SonCalismaYilinda());
}

} // namespace ZsgSirketTest

namespace ZsgSirketTest {

TEST_F(ZsgSirket, AnOlderYearAsksAndBlinksUntilTheLastYearIsChosen) {
  // 7 answers No and 6 answers Yes. The hook holds this variable by reference, so a later
  // assignment changes the next answer.
  int Cevap = 7;
  QStringList Sorular;
  // Only yes/no questions are recorded and answered. Other messages return with AAccept untouched,
  // so they are not counted in Sorular.
  Genel->OnMessageHook = [&](bool &AAccept, DkGenel::TMesajHookType ATur, const QString &AText, int &ASonuc) {
    if (ATur != DkGenel::mhtMesajYesNo)
      return;
    Sorular << AText;
    ASonuc = Cevap;
    AAccept = true;
  };
  Genel->Yetkili = true;
  Ac();
  D->Yil_Q->First();
  // No: the operation stops, nothing shows.
  EXPECT_THROW(D->SonCalismaYiliKontrol(), EAbort);
  ASSERT_EQ(Sorular.size(), 1);
  EXPECT_EQ(Sorular.first(), QStringLiteral("Dikkat : Seçtiğiniz çalışma yılı son çalışma yılı değil.\r\nSon çalışma "
                                            "yılı haricinde veri girişi yapılmamalıdır.\r\nDevam etmek istiyor musunuz?"));
  EXPECT_EQ(TK_ZSGWarningLastYearsF::Instance(), nullptr);
  // Yes: the blinking window, one for the program.
  Cevap = 6;
  D->SonCalismaYiliKontrol();
  TK_ZSGWarningLastYearsF *W = TK_ZSGWarningLastYearsF::Instance();
  ASSERT_NE(W, nullptr);
  EXPECT_TRUE(W->isVisible());
  EXPECT_EQ(W->Label1->Caption(), QStringLiteral("Son çalışma yılında değilsiniz!!!"));
  EXPECT_EQ(W->Timer1->interval(), 1500);
  EXPECT_FALSE(Z->IsLastYear);
  // The label may be shown or hidden at this moment, so the test waits for a change from the
  // present state and not for a fixed one. The limit of 4000 leaves room for two intervals of
  // 1500.
  const bool Gorunur = W->Label1->isVisible();
  ASSERT_TRUE(Testing::WaitFor([&] { return W->Label1->isVisible() != Gorunur; }, 4000));
  // Asks again, as the year is still an old one, but reuses the open window.
  D->SonCalismaYiliKontrol();
  EXPECT_EQ(TK_ZSGWarningLastYearsF::Instance(), W);
  // The last year frees it without a question.
  D->Yil_Q->Last();
  D->SonCalismaYiliKontrol();
  EXPECT_EQ(TK_ZSGWarningLastYearsF::Instance(), nullptr);
  EXPECT_TRUE(Z->IsLastYear);
  // One question was answered No and two Yes; the call on the last year added none.
  EXPECT_EQ(Sorular.size(), 3);
}

} // namespace ZsgSirketTest

namespace ZsgSirketTest {

TEST_F(ZsgSirket, TheSearchBoxListsTheCompaniesContainingTheText) {
  // Each company matches "abc" by another way: company 1 by its code and short name, K1 inside its
  // short name, K2 only in its title.
  D->Sirket_DB->ExecSQL(QStringLiteral("UPDATE SIRKET SET TICARI_UNVANI='Deniz Turizm' WHERE BLKODU=1"));
  D->Sirket_DB->ExecSQL(QStringLiteral("INSERT INTO SIRKET (BLKODU, SIRKETKODU, KISA_ADI, TICARI_UNVANI) "
                                       "VALUES (3, 'K1', 'Kabc Pansiyon', 'İnci Ltd')"));
  D->Sirket_DB->ExecSQL(QStringLiteral("INSERT INTO SIRKET (BLKODU, SIRKETKODU, KISA_ADI, TICARI_UNVANI) "
                                       "VALUES (4, 'K2', 'Dağ Evi', 'Yıldız abc A.Ş.')"));
  // Company 3 gets a branch but no year row, so its year list is empty even for the administrator.
  D->Sirket_DB->ExecSQL(QStringLiteral("INSERT INTO SUBE (BLKODU, BLSRKODU, SUBE_KODU, SUBE_ADI, KULLANICILAR, "
                                       "KULLANICILAR_OFFLINE, AKTIF) VALUES (5, 3, '01', 'Tek', '', '', 1)"));
  Genel->Yetkili = true;
  Ac();
  struct TCase {
    QString Metin;
    QStringList Kodlar;
  };
  // "inci" must find "İnci" and "TURİZM" must find "Turizm", which needs Turkish case rules for
  // the dotted and dotless i. The empty text comes after a search with no hits, so it also shows
  // that the filter is lifted completely.
  const TCase Cases[] = {
      {QStringLiteral("abc"), {QStringLiteral("ABC"), QStringLiteral("K1"), QStringLiteral("K2")}},
      {QStringLiteral("inci"), {QStringLiteral("K1")}},
      {QStringLiteral("TURİZM"), {QStringLiteral("ABC")}},
      {QStringLiteral("yok"), {}},
      {QString(), {QStringLiteral("ABC"), QStringLiteral("XYZ"), QStringLiteral("K1"), QStringLiteral("K2")}},
  };
  for (const TCase &C : Cases) {
    D->HizliAra(C.Metin);
    EXPECT_EQ(Sutun(D->Sirket_Q, QStringLiteral("SIRKETKODU")), C.Kodlar) << C.Metin.toStdString();
  }
  // The years and branches follow the company the filter leaves current.
  D->HizliAra(QStringLiteral("inci"));
  EXPECT_EQ(D->SubeSayisi, 1);
  EXPECT_TRUE(Sutun(D->Yil_Q, QStringLiteral("CALISMA_YILI")).isEmpty());
}

} // namespace ZsgSirketTest

namespace ZsgSirketTest {

TEST_F(ZsgSirket, TamamTakesTheChoiceOrSaysWhyNot) {
  QStringList Mesajlar;
  // Yes/no questions get 6 and other messages 1. The stop message is recorded but not accepted, so
  // it goes on to be shown as information and passes through here a second time.
  Genel->OnMessageHook = [&](bool &AAccept, DkGenel::TMesajHookType ATur, const QString &AText, int &ASonuc) {
    Mesajlar << AText;
    ASonuc = ATur == DkGenel::mhtMesajYesNo ? 6 : 1;
    AAccept = ATur != DkGenel::mhtMesajBilgiExit;
  };
  // Row 3 is the year 2024 of company 1. Company 2's year keeps no transfer date, which is what
  // the 0 further down stands for.
  D->Sirket_DB->ExecSQL(QStringLiteral("UPDATE SIRKET_YIL SET DEVIR_TARIHI='2024-01-05' WHERE BLKODU=3"));
  Z->SubeSecimiYap = true;
  Hak(7, 1, QString());
  Hak(7, 2, QString());
  // AHMET on ABC: his branch 01 and the last year.
  Ac();
  // Copies the current company, branch and year rows to the active fields on Z; true means the
  // choice was taken.
  ASSERT_TRUE(D->SecimiAl(false));
  EXPECT_EQ(Z->AktifSirketBlKodu, 1);
  EXPECT_EQ(Z->AktifSirketKodu, QStringLiteral("ABC"));
  EXPECT_EQ(Z->AktifCalismaYili, QStringLiteral("2024"));
  EXPECT_EQ(Z->AktifSubeKodu, QStringLiteral("01"));
  EXPECT_GT(Z->CalismaYiliDevirTarihi, 0);
  EXPECT_TRUE(Mesajlar.isEmpty());
  // XYZ has one branch, not his: signed in without a branch.
  D->Sirket_Q->Next();
  ASSERT_TRUE(D->SecimiAl(false));
  EXPECT_EQ(Z->AktifSirketKodu, QStringLiteral("XYZ"));
  EXPECT_EQ(Z->AktifSubeKodu, QString());
  EXPECT_EQ(Z->CalismaYiliDevirTarihi, 0);
  // MET on ABC: three branches, none his.
  Genel->LoginUserName = QStringLiteral("MET");
  Ac();
  EXPECT_THROW(D->SecimiAl(false), EAbort);
  // (offered to the hook as the stop and then as the information it shows)
  ASSERT_FALSE(Mesajlar.isEmpty());
  // The same text arrives twice, once as the stop and once as the information, so one distinct
  // message is expected.
  Mesajlar.removeDuplicates();
  ASSERT_EQ(Mesajlar.size(), 1) << Mesajlar.join(QStringLiteral(" / ")).toStdString();
  EXPECT_TRUE(Mesajlar.first().startsWith(QStringLiteral("Dikkat : Şube kaydı yapılmamış yada\r\nkullanabileceğiniz")))
      << Mesajlar.first().toStdString();
  // The refusal comes before anything is stored, so the earlier choice of XYZ is still whole.
  EXPECT_EQ(Z->AktifSirketKodu, QStringLiteral("XYZ"));
  // Another company's choice takes nothing.
  ASSERT_TRUE(D->SecimiAl(true));
  EXPECT_EQ(Z->AktifSirketKodu, QStringLiteral("XYZ"));
  // A company without a working year the user may open.
  D->Sirket_DB->ExecSQL(QStringLiteral("DELETE FROM PERSONEL_YETKI"));
  Mesajlar.clear();
  Ac();
  // MET still has no branch here, yet only the message about the year appears: the year is checked
  // before the branch. This refusal returns false and does not throw.
  EXPECT_FALSE(D->SecimiAl(false));
  EXPECT_EQ(Mesajlar, QStringList{QStringLiteral("Bu şirket için geçerli çalışma yılı bulunamadı...")});
}

} // namespace ZsgSirketTest

namespace ZsgSirketTest {

TEST_F(ZsgSirket, TheUsersRightsOfTheActiveCompanyAndTheCatalogue) {
  // Two lines are well formed and two are not. The second part becomes the name and the fourth the
  // value, giving "ZE_OTEL=1" and, with no fourth part, "ZE_RAPOR=". The lines "bozuk" and "A|B"
  // are dropped.
  D->Sirket_DB->ExecSQL(QStringLiteral("UPDATE AYAR SET YETKI_BLOB=?"),
                        {QStringLiteral("M|ZE_OTEL|Otel|1\r\nM|ZE_RAPOR|Rapor\r\nbozuk\r\nA|B\r\n")});
  // The catalogue is read from the settings as the connection brought them.
  Z->AktifSirketBlKodu = 1;
  D->PersonelYetkiYukle();
  // Ayar_Q was opened in SetUp, when the blob was still empty, so the update just made is not seen
  // until the connection is opened again.
  EXPECT_EQ(Genel->PersonelYetkiZ9->Count(), 0);
  D->Sirket_DB->Close();
  D->Sirket_DB->Open();
  EXPECT_TRUE(D->Ayar_Q->Active());
  D->Sirket_DB->ExecSQL(QStringLiteral("INSERT INTO PERSONEL_YETKI VALUES (7, 1, ?, '')"),
                        {QStringLiteral("ZE_OTEL\nZEO\n")});
  D->Sirket_DB->ExecSQL(QStringLiteral("INSERT INTO PERSONEL_YETKI VALUES (7, 2, ?, '')"), {QStringLiteral("ZE_X\n")});
  Z->AktifSirketBlKodu = 1;
  D->PersonelYetkiYukle();
  // The third generation adds the line ZE to the two stored ones. The second generation, at the
  // end of this test, gives just the two. The company comes from AktifSirketBlKodu; the company
  // query is never opened here.
  EXPECT_EQ(Genel->PersonelYetkiList->Text(), QStringLiteral("ZE_OTEL\r\nZEO\r\nZE\r\n"));
  EXPECT_EQ(Genel->PersonelYetkiZ9->Count(), 2);
  EXPECT_EQ(Genel->PersonelYetkiZ9->Strings(0), QStringLiteral("ZE_OTEL=1"));
  EXPECT_EQ(Genel->PersonelYetkiZ9->Strings(1), QStringLiteral("ZE_RAPOR="));
  Z->AktifSirketBlKodu = 2;
  D->PersonelYetkiYukle();
  EXPECT_EQ(Genel->PersonelYetkiList->Count(), 1);
  // The administrator keeps no list; the second generation reads no catalogue.
  Genel->Yetkili = true;
  D->PersonelYetkiYukle();
  // The list of the call before must be emptied, not left standing, when the user becomes
  // administrator.
  EXPECT_EQ(Genel->PersonelYetkiList->Count(), 0);
  EXPECT_EQ(Genel->PersonelYetkiZ9->Count(), 2);
  Genel->Yetkili = false;
  Genel->ZenvaraVersion = DkGenel::ZenVrs8;
  Z->AktifSirketBlKodu = 1;
  D->PersonelYetkiYukle();
  EXPECT_EQ(Genel->PersonelYetkiList->Count(), 2);
  EXPECT_EQ(Genel->PersonelYetkiZ9->Count(), 0);
}

} // namespace ZsgSirketTest

namespace ZsgSirketTest {

TEST_F(ZsgSirket, TheLoginCodeIsQueuedOnlyWhenTheRegisterAsksForIt) {
  for (const char *S :
       {"CREATE TABLE PERSONEL (BLKODU BIGINT, CEP_TEL VARCHAR(20))", "INSERT INTO PERSONEL VALUES (7, '5321112233')",
        "INSERT INTO PERSONEL VALUES (8, '  ')",
        "CREATE TABLE MAILSMS_KUYRUK (BLKODU BIGINT, MODUL VARCHAR(20), KAYDEDEN VARCHAR(50), GONDERIM_TIPI SMALLINT, "
        "ALICI_ADRES VARCHAR(100), SABLON BLOB SUB_TYPE TEXT, KAYIT_TARIHI TIMESTAMP)",
        "CREATE GENERATOR MAILSMS_KUYRUK_GEN"})
    D->Sirket_DB->ExecSQL(QString::fromUtf8(S));
  const auto Satir = [&] { return D->Sirket_DB->ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM MAILSMS_KUYRUK")).toInt(); };
  QString Kod;
  // SMSLI_LOGIN 0: none.
  EXPECT_FALSE(D->LoginSMSKuyrugaYaz(Kod));
  // No reconnect follows, yet the later call succeeds: this flag is read when the code is asked
  // for, unlike the catalogue of rights.
  D->Sirket_DB->ExecSQL(QStringLiteral("UPDATE AYAR SET SMSLI_LOGIN=1"));
  // Never for the administrator; not without a mobile number.
  Genel->Yetkili = true;
  EXPECT_FALSE(D->LoginSMSKuyrugaYaz(Kod));
  Genel->Yetkili = false;
  // Person 8 has a number made of blanks only, which counts as none.
  Genel->PersonelBlKodu = QStringLiteral("8");
  EXPECT_FALSE(D->LoginSMSKuyrugaYaz(Kod));
  // The three refusals must leave no row behind, not merely return false.
  EXPECT_EQ(Satir(), 0);
  Genel->PersonelBlKodu = QStringLiteral("7");
  ASSERT_TRUE(D->LoginSMSKuyrugaYaz(Kod));
  EXPECT_EQ(Satir(), 1);
  EXPECT_GE(Kod.toInt(), 100000);
  EXPECT_LE(Kod.toInt(), 999998);
  TDkAdQuery *Q = D->Genel_Q;
  Q->SQL()->SetText(QStringLiteral("SELECT * FROM MAILSMS_KUYRUK"));
  Q->Open();
  EXPECT_GT(Q->FieldByName(QStringLiteral("BLKODU"))->AsLargeInt(), 0);
  EXPECT_EQ(Q->FieldByName(QStringLiteral("MODUL"))->AsString(), QStringLiteral("LOGIN"));
  EXPECT_EQ(Q->FieldByName(QStringLiteral("KAYDEDEN"))->AsString(), QStringLiteral("AHMET"));
  EXPECT_EQ(Q->FieldByName(QStringLiteral("GONDERIM_TIPI"))->AsInteger(), 2);
  EXPECT_EQ(Q->FieldByName(QStringLiteral("ALICI_ADRES"))->AsString(), QStringLiteral("5321112233"));
  // The code handed back in Kod and the code in the queued text must be the same, or the user
  // could not sign in with what he receives.
  EXPECT_EQ(Q->FieldByName(QStringLiteral("SABLON"))->AsString(), QStringLiteral("Tek kullanımlık SMS şifreniz : ") + Kod);
  EXPECT_FALSE(Q->FieldByName(QStringLiteral("KAYIT_TARIHI"))->IsNull());
  Q->Close();
  // The codes stay in their range and vary.
  QSet<int> Farkli;
  // The range holds 899,999 codes, so 2000 even draws repeat only about twice. The bound of 1900
  // lets chance repeats pass and still catches a generator that is stuck or too narrow.
  for (int I = 0; I < 2000; ++I) {
    const int K = TD_ZSGSirket::SMSKoduUret();
    ASSERT_GE(K, 100000);
    ASSERT_LE(K, 999998);
    Farkli.insert(K);
  }
  EXPECT_GT(Farkli.size(), 1900);
}

} // namespace ZsgSirketTest

namespace ZsgSirketTest {

TEST_F(ZsgSirket, TheCurrentCompanysAccountant) {
  D->Sirket_DB->ExecSQL(
      QStringLiteral("INSERT INTO MUHASEBECI (BLKODU, ADI_SOYADI, MUHASEBECI_TIPI) VALUES (1, 'Ayşe Kaya', 2)"));
  // The company names its accountant by text, which is looked up in ADI_SOYADI. "Bilinmeyen" of
  // company 2 has no such row, so the search there returns false.
  D->Sirket_DB->ExecSQL(QStringLiteral("UPDATE SIRKET SET MUHASEBECI='Ayşe Kaya' WHERE BLKODU=1"));
  D->Sirket_DB->ExecSQL(QStringLiteral("UPDATE SIRKET SET MUHASEBECI='Bilinmeyen' WHERE BLKODU=2"));
  Genel->Yetkili = true;
  Ac();
  ASSERT_TRUE(D->LocateCurrentAccountant());
  EXPECT_EQ(Z->GetAccountantType(D->Muhasebeci_Q->FieldByName(QStringLiteral("MUHASEBECI_TIPI"))->AsInteger()),
            QStringLiteral("SMMM"));
  D->Sirket_Q->Next();
  EXPECT_FALSE(D->LocateCurrentAccountant());
}

} // namespace ZsgSirketTest

namespace ZsgSirketTest {

TEST_F(ZsgSirket, TheUnfilteredCompanyListFollowsTheCompanyQuery) {
  D->Sirket_DB->ExecSQL(QStringLiteral("UPDATE SIRKET SET AKTIF=1"));
  Genel->Yetkili = true;
  Ac();
  // Ac never opens this query itself: opening Sirket_Q opens the copy with the same text.
  ASSERT_TRUE(D->SirketTumu_Q->Active());
  EXPECT_EQ(D->SirketTumu_Q->SQL()->Text(), D->Sirket_Q->SQL()->Text());
  // The search box filters the company query only; the copy stays on its company.
  D->HizliAra(QStringLiteral("xyz"));
  EXPECT_EQ(D->Sirket_Q->RecordCount(), 1);
  EXPECT_EQ(D->SirketTumu_Q->RecordCount(), 2);
  EXPECT_EQ(D->SirketTumu_Q->FieldByName(QStringLiteral("SIRKETKODU"))->AsString(), QStringLiteral("XYZ"));
  D->HizliAra(QString());
  D->Sirket_Q->First();
  EXPECT_EQ(D->SirketTumu_Q->FieldByName(QStringLiteral("SIRKETKODU"))->AsString(), QStringLiteral("ABC"));
  // The user's list: the same text and the same values.
  Genel->Yetkili = false;
  // Only company 2 has a rights row, and Hak writes ZE_OTEL into it, the right the list is opened
  // for. So one company remains.
  Hak(7, 2, QString());
  D->SirketListesiAc(QStringLiteral("ZE_OTEL"));
  EXPECT_EQ(D->Sirket_Q->RecordCount(), 1);
  // The copy must take over the parameter values along with the text, or it would not show the
  // same single company.
  EXPECT_EQ(D->SirketTumu_Q->RecordCount(), 1);
  EXPECT_EQ(D->SirketTumu_Q->FieldByName(QStringLiteral("SIRKETKODU"))->AsString(), QStringLiteral("XYZ"));
  D->Sirket_Q->Close();
  EXPECT_FALSE(D->SirketTumu_Q->Active());
}

TEST_F(ZsgSirket, ALostRegisterConnectionEndsTheProgramOtherErrorsGoToTheCaller) {
  auto &H = DkGenelServerHooks();
  // The hooks and the driver seam go back however the test ends.
  struct TGeriAl {
    TDkGenelServerHooks Onceki = DkGenelServerHooks();
    ~TGeriAl() {
      DkGenelServerHooks() = Onceki;
      TADConnection::DriverFactory = nullptr;
    }
  } GeriAl;
  QStringList Gosterilen;
  int Bitti = 0;
  H.MesajBilgi = [&](TDkGenelCmp *, const QString &, const QString &AText) { Gosterilen << AText; };
  // Counting replaces ending, otherwise the test program itself would stop.
  H.EndProcess = [&] { ++Bitti; };
  QString Hata;
  // Wraps the real driver connection. While Hata holds a text, preparing a statement that mentions
  // SIRKET_YIL fails with it, so the company query itself still works and the error strikes during
  // the change of company.
  TADConnection::DriverFactory = [&](const QString &ADriver) -> std::unique_ptr<DbDriver::IDbConnection> {
    auto C = std::make_unique<Testing::THookedDbConnection>(DbDriver::CreateDbConnection(ADriver));
    C->OnPrepare = [&](QString &ASql) {
      if (!Hata.isEmpty() && ASql.contains(QLatin1String("SIRKET_YIL")))
        throw DbDriver::EDbEngineError(Hata);
    };
    return C;
  };
  // The connection from SetUp was made before the factory was set; only a new one gets the
  // wrapper.
  D->Sirket_DB->Close();
  D->Sirket_DB->Open();
  Genel->Yetkili = true;
  Ac();
  // Another error on a company change reaches the caller; nothing ends.
  Hata = QStringLiteral("Dynamic SQL Error");
  EXPECT_THROW(D->Sirket_Q->Next(), EDatabaseError);
  EXPECT_EQ(Bitti, 0);
  EXPECT_TRUE(Gosterilen.isEmpty());
  // A lost connection: told, and the program ends.
  Hata.clear();
  D->Sirket_Q->First();
  // The failure is raised at the same place as before and only its text differs, so the text is
  // what marks the connection as lost.
  Hata = QStringLiteral("Error reading data from the connection. Connection lost to database");
  // The error still reaches the caller here, as the replaced EndProcess returns.
  EXPECT_THROW(D->Sirket_Q->Next(), EDatabaseError);
  EXPECT_EQ(Bitti, 1);
  EXPECT_EQ(Gosterilen,
            QStringList{QStringLiteral("Dikkat : Veritabanı bağlantısı koptu!.\r\nŞimdi program kapatılacaktır.")});
  // The register's settings open with the connection: without AYAR it does not connect.
  Hata.clear();
  D->Sirket_DB->Close();
  {
    // The inner block closes this helper before the register tries to connect, and D was closed
    // before it so that no open query holds AYAR during the drop.
    TDkAdConnection Kur;
    Kur.SetDriverName(QStringLiteral("IB"));
    Kur.LoginPrompt = false;
    Kur.Params()->SetText(D->Sirket_DB->Params()->Text());
    Kur.Open();
    Kur.ExecSQL(QStringLiteral("DROP TABLE AYAR"));
  }
  EXPECT_THROW(D->Sirket_DB->Open(), EDatabaseError);
  // A failed connect is no lost connection: the count stays at the one from above.
  EXPECT_EQ(Bitti, 1);
}

} // namespace ZsgSirketTest

namespace ZsgSirketTest {

TEST_F(ZsgSirket, TheRegistersQueriesReadTheirColumnsAsPersistentFieldsOfTheGeneration) {
  D->Sirket_DB->ExecSQL(QStringLiteral("ALTER TABLE SIRKET ADD EK_ALAN VARCHAR(10)"));
  D->Sirket_DB->ExecSQL(QStringLiteral("UPDATE SIRKET SET NACE_KODU='55.10.01', EADISYON_KULLAN=1, EK_ALAN='x' "
                                       "WHERE BLKODU=1"));
  D->Sirket_DB->ExecSQL(QStringLiteral("UPDATE SIRKET SET MUHASEBECI='Ayşe Kaya'"));
  D->Sirket_DB->ExecSQL(
      QStringLiteral("INSERT INTO MUHASEBECI (BLKODU, ADI_SOYADI, MUHASEBECI_TIPI) VALUES (1, 'Ayşe Kaya', 3)"));
  Genel->Yetkili = true;
  // A data module of the generation, on this register.
  auto Modul = [&](DkGenel::TZenvaraVersion AVersiyon, TZenvaraSirketGenelBase &AZ, TDkZenvaraGenelCmp &AG) {
    AG.ZenvaraVersion = AVersiyon;
    AG.Yetkili = true;
    AZ.DkGenel = &AG;
    auto M = std::make_unique<TD_ZSGSirket>();
    M->DkZSG = &AZ;
    M->Sirket_DB->SetDriverName(QStringLiteral("IB"));
    M->Sirket_DB->LoginPrompt = false;
    M->Sirket_DB->Params()->SetText(D->Sirket_DB->Params()->Text());
    M->Sirket_DB->Open();
    M->Sirket_Q->SQL()->SetText(QStringLiteral("SELECT * FROM SIRKET ORDER BY BLKODU"));
    M->Sirket_Q->Open();
    return M;
  };
  // Ikinci marks columns found from the second generation on, Ucuncu those of the third alone.
  // NaceBoyu is the field width of NACE_KODU, 6 in the first generation and 64 later.
  struct TCase {
    DkGenel::TZenvaraVersion Versiyon;
    int NaceBoyu;
    bool Ikinci, Ucuncu;
  } Cases[] = {{DkGenel::ZenVrs9, 64, true, true},
               {DkGenel::ZenVrs8, 64, true, false},
               {DkGenel::ZenVrs7, 6, false, false}};
  for (const TCase &C : Cases) {
    SCOPED_TRACE(static_cast<int>(C.Versiyon));
    TDkZenvaraGenelCmp G;
    TZenvaraSirketGenelBase Z2;
    auto M = Modul(C.Versiyon, Z2, G);
    TDkAdQuery *Q = M->Sirket_Q;
    // The listed columns with their widths; a column the program does not read is no field.
    TField *Kisa = Q->FieldByName(QStringLiteral("KISA_ADI"));
    EXPECT_EQ(Kisa->Size, 30);
    // The field name is the query's name followed directly by the column's: Sirket_Q and KISA_ADI.
    EXPECT_EQ(Kisa->Name(), QStringLiteral("Sirket_QKISA_ADI"));
    EXPECT_EQ(Kisa->Origin, QStringLiteral("KISA_ADI"));
    EXPECT_EQ(Kisa->AsString(), QStringLiteral("Abc Otel"));
    // SELECT * does bring this column, but a query with persistent fields offers only the fields
    // made for it.
    EXPECT_EQ(Q->FindField(QStringLiteral("EK_ALAN")), nullptr);
    EXPECT_EQ(Q->FieldByName(QStringLiteral("NACE_KODU"))->Size, C.NaceBoyu);
    EXPECT_EQ(Q->FindField(QStringLiteral("MERSIS_NO")) != nullptr, C.Ikinci);
    EXPECT_EQ(Q->FindField(QStringLiteral("OZEL_MALIYIL_KULLAN")) != nullptr, C.Ikinci);
    EXPECT_EQ(M->Yil_Q->FindField(QStringLiteral("DEVIR_TARIHI")) != nullptr, C.Ikinci);
    EXPECT_EQ(M->Sube_Q->FindField(QStringLiteral("ULKESI")) != nullptr, C.Ikinci);
    ASSERT_EQ(Q->FindField(QStringLiteral("EADISYON_KULLAN")) != nullptr, C.Ucuncu);
    if (C.Ucuncu) {
      EXPECT_EQ(Q->FieldByName(QStringLiteral("EADISYON_KULLAN"))->AsInteger(), 1);
    }
    // The accountant's type as text.
    ASSERT_TRUE(M->LocateCurrentAccountant());
    EXPECT_EQ(M->Muhasebeci_Q->FieldByName(QStringLiteral("MUHASEBECI_TIPI_C"))->AsString(), QStringLiteral("YMM"));
    EXPECT_EQ(M->Muhasebeci_Q->FindField(QStringLiteral("SMM_APIKEY")) != nullptr, C.Ikinci);
  }
  // On a Unicode database a text field is a wide one.
  Ac();
  Genel->SetDBIsUnicode(true);
  // A field can be added only while the query is closed.
  D->Sirket_Q->Close();
  // The flag is read during this call to pick the field class, so it can be switched back at once.
  TField *W = D->CreateTField(D->Sirket_Q, QStringLiteral("EK_ALAN"), ftString, 10);
  Genel->SetDBIsUnicode(false);
  EXPECT_NE(dynamic_cast<TWideStringField *>(W), nullptr);
  EXPECT_EQ(W->Size, 10);
  D->Sirket_Q->Open();
  // The same column that was no field in the loop is readable now, because it was given a
  // persistent one.
  EXPECT_EQ(D->Sirket_Q->FieldByName(QStringLiteral("EK_ALAN"))->AsString(), QStringLiteral("x"));
}

} // namespace ZsgSirketTest
