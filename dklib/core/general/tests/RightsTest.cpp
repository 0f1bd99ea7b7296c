// Rights checks of the product-line general component: right keys, the check a card runs
// before insert, edit and delete (with the refusal shown at the card's control), records
// of other users, other branches and offline data, and the port check.
#include "dklib/core/general/DkGenelU.h"

#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"
#include "platform/db/MemData.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/BalloonHint.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "platform/vcl/Application.h"

#include <QApplication>
#include <QHostAddress>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace DkGenel;

namespace {

// The first line is built from the PersonelAdi and PersonelSoyadi that SetUp assigns, so a change
// of either name there must be made here too.
const QString CDigerKullanici = QStringLiteral("Kullanıcı : Ayşe Yılmaz\nDiğer kullanıcılara ait kayıtları\nd"
                                               "üzenleme/silme yetkiniz yok.");

// Each test runs a check on G with the edit as its control, then reads the refusal back through
// Shown(). Gtest builds a new fixture for every test, so rights and flags set in one test do not
// reach the next.
class RightsTest : public ::testing::Test {
protected:
  void SetUp() override {
    G.PersonelAdi = QStringLiteral("Ayşe");
    G.PersonelSoyadi = QStringLiteral("Yılmaz");
    // Record owners are compared with this login name, while the messages show the first name and
    // surname above; RecordsOfOtherUsers relies on "AYSE" being the user's own record.
    G.LoginUserName = QStringLiteral("AYSE");
    G.BalloonHint = &Balloon;
    G.MesajTipi = 0;
    Form.show();
  }
  // The text of the balloon shown at the edit since the last call ("" for none).
  QString Shown() {
    // A balloon at another control reads as an empty string, so a refusal shown at the wrong place
    // fails the comparison with its expected text.
    const QString S = Balloon.ShowingHint() && Balloon.Control() == &Edit ? Balloon.Description() : QString();
    // Hidden after reading, so that an allowed case following a refused one in a loop does not
    // read the old text again.
    Balloon.HideHint();
    return S;
  }

  TDkZenvaraGenelCmp G;
  TBalloonHint Balloon;
  QWidget Form;
  // The parent form owns and deletes the edit, so the fixture must not; Form has to stay declared
  // before it.
  QLineEdit &Edit = *new QLineEdit(&Form);
};

TEST_F(RightsTest, TheAdministratorPassesEveryCheckSilently) {
  G.Yetkili = true;
  // The key is in no list and the record is VELI's under a right that is not held. Either would
  // refuse an ordinary user, so the pass comes from Yetkili.
  EXPECT_TRUE(G.DataSetYetkiKontrol(dytSil, QStringLiteral("HICBIRLISTEDEYOK"), &Edit, QStringLiteral("DIGER"),
                                    QStringLiteral("VELI"), QStringLiteral("VELI")));
  EXPECT_EQ(Shown(), QString());
  struct TCase {
    bool Yetkili, Duzeyi, Result;
  };
  // Either flag alone makes YetkilimiFunc true.
  for (const TCase C : {TCase{false, false, false}, TCase{true, false, true}, TCase{false, true, true}}) {
    G.Yetkili = C.Yetkili;
    G.YetkiliDuzeyi = C.Duzeyi;
    EXPECT_EQ(G.YetkilimiFunc(), C.Result) << C.Yetkili << C.Duzeyi;
  }
}

TEST_F(RightsTest, RightKeysAreMatchedWithoutRegardToCase) {
  G.PersonelYetkiList->Add(QStringLiteral("REZEKLE"));
  G.PersonelYetkiList->Add(QStringLiteral("ARIZADUZENLE"));
  struct TCase {
    const char *Key;
    bool Yetkili, Dahil, Result;
  };
  // A listed key passes in any letter case, whatever Dahil is. Yetkili replaces a missing key just
  // when Dahil is true: REZSILME with Yetkili set fails with Dahil false and passes with Dahil
  // true. An empty key is refused.
  const TCase Cases[] = {
      {"rezekle", false, false, true},       {"RezEkle", false, true, true},
      {"REZSILME", false, false, false},     {"arizaduzenle", false, false, true},
      {"REZSILME", true, false, false},      {"REZSILME", true, true, true},
      {"", false, false, false},
  };
  for (const TCase &C : Cases) {
    G.Yetkili = C.Yetkili;
    EXPECT_EQ(G.YetkiKontrol(QString::fromUtf8(C.Key), C.Dahil), C.Result) << C.Key << C.Yetkili << C.Dahil;
  }
  // A user of administrator level holds only the rights of his list.
  G.Yetkili = false;
  G.YetkiliDuzeyi = true;
  EXPECT_FALSE(G.YetkiKontrol(QStringLiteral("REZSILME"), true));
}

TEST_F(RightsTest, AMissingRightIsRefusedWithTheUsersNameAndTheOperation) {
  G.PersonelYetkiList->Add(QStringLiteral("ARIZAEKLE"));
  struct TCase {
    TDsYetkiKontrol Drm;
    const char *Key;
    const char *Reason; // "" when allowed
  };
  // The reason follows the operation passed, not the key's name. REZEKLE is refused although
  // ARIZAEKLE is held: a right to add under one key does not cover another.
  const TCase Cases[] = {
      {dytEkle, "ARIZAEKLE", ""},
      {dytEkle, "REZEKLE", "Kayıt eklemek için yetkiniz yok."},
      {dytDuzenle, "ARIZADUZENLE", "Kayıt düzenlemek için yetkiniz yok."},
      {dytSil, "ARIZASILME", "Kayıt silmek için yetkiniz yok."},
  };
  for (const TCase &C : Cases) {
    SCOPED_TRACE(C.Key);
    // An empty reason marks the allowed case and decides both expectations: the result, and
    // whether a balloon appears.
    const bool Allowed = QByteArray(C.Reason).isEmpty();
    EXPECT_EQ(G.DataSetYetkiKontrol(C.Drm, QString::fromUtf8(C.Key), &Edit), Allowed);
    EXPECT_EQ(Shown(), Allowed ? QString() : QStringLiteral("Kullanıcı : Ayşe Yılmaz\n") + QString::fromUtf8(C.Reason));
  }
}

TEST_F(RightsTest, ACardWithoutTheDeleteRightKeepsItsRecord) {
  TADMemTable Ariza;
  Ariza.FieldDefs().Add(QStringLiteral("ACIKLAMA"), ftWideString, 40);
  Ariza.CreateDataSet();
  Ariza.AppendRecord({QStringLiteral("Musluk damlatıyor")});
  // Abort raises EAbort before the row is removed, so Delete leaves the table as it was. The
  // handler captures G by reference, so a right added later counts at the next Delete without
  // assigning the handler again.
  Ariza.BeforeDelete = [&](TDataSet *) {
    if (!G.DataSetYetkiKontrol(dytSil, QStringLiteral("ARIZASILME"), &Edit))
      Abort();
  };
  EXPECT_THROW(Ariza.Delete(), EAbort);
  EXPECT_EQ(Ariza.RecordCount(), 1);
  EXPECT_EQ(Shown(), QStringLiteral("Kullanıcı : Ayşe Yılmaz\nKayıt silmek için yetkiniz yok."));
  G.PersonelYetkiList->Add(QStringLiteral("arizasilme"));
  Ariza.Delete();
  EXPECT_EQ(Ariza.RecordCount(), 0);
}

TEST_F(RightsTest, RecordsOfOtherUsers) {
  // Grants the operation itself, so that the refusals in the table come from the record's owner.
  // DIGERKUL is held and DIGERSIL is not, which gives the last three cases their contrast.
  G.PersonelYetkiList->Add(QStringLiteral("REZDUZENLE"));
  G.PersonelYetkiList->Add(QStringLiteral("DIGERKUL"));
  struct TCase {
    const char *Name;
    QStringList Kayd, Degs;
    const char *Diger, *Kaydeden, *Degistiren;
    bool Allowed;
  };
  const QStringList Ali{QStringLiteral("ALI")};
  // Kaydeden is checked against the Kayd list and Degistiren against the Degs list; an empty list
  // restricts nobody. With Kayd holding ALI, VELI is refused, while ALI, the user's own AYSE and a
  // blank name pass. A Diger key that is not held refuses VELI's record but not the user's own.
  const TCase Cases[] = {
      {"saved by a user outside the list", Ali, {}, "", "VELI", "", false},
      {"saved by a user of the list", Ali, {}, "", "ALI", "", true},
      {"list membership ignores case", Ali, {}, "", "ali", "", true},
      {"saved by the user himself", Ali, {}, "", "AYSE", "", true},
      {"saved by nobody", Ali, {}, "", "", "", true},
      {"saved by blanks", Ali, {}, "", "   ", "", true},
      {"no list: anybody's record", {}, {}, "", "VELI", "", true},
      {"changed by a user outside the list", {}, Ali, "", "", "VELI", false},
      {"changed by a user of the list", {}, Ali, "", "", "ALI", true},
      {"the right for others' records is held", {}, {}, "DIGERKUL", "VELI", "", true},
      {"the right for others' records is missing", {}, {}, "DIGERSIL", "VELI", "", false},
      {"the right for others' records, own record", {}, {}, "DIGERSIL", "AYSE", "", true},
  };
  for (const TCase &C : Cases) {
    SCOPED_TRACE(C.Name);
    // Replaces the whole list; joining an empty list gives empty text, so names from the previous
    // case do not remain.
    G.Yetki_Kayd_Personeller->SetText(C.Kayd.join(QLatin1Char('\n')));
    G.Yetki_Degs_Personeller->SetText(C.Degs.join(QLatin1Char('\n')));
    EXPECT_EQ(G.DataSetYetkiKontrol(dytDuzenle, QStringLiteral("REZDUZENLE"), &Edit, QString::fromUtf8(C.Diger),
                                    QString::fromUtf8(C.Kaydeden), QString::fromUtf8(C.Degistiren)),
              C.Allowed);
    EXPECT_EQ(Shown(), C.Allowed ? QString() : CDigerKullanici);
  }
}

TEST_F(RightsTest, RecordsOfAnotherBranch) {
  QStringList Said;
  QList<TMesajHookType> Kinds;
  int Answer = 0;
  // The information is taken at the hook; the exit check itself is left to the routine.
  G.OnMessageHook = [&](bool &AAccept, TMesajHookType AKind, const QString &AText, int &AResult) {
    // Returning before AAccept is set leaves this kind unanswered and out of Said, which must hold
    // exactly the one expected text or nothing.
    if (AKind == mhtMesajBilgiExit)
      return;
    Said << AText;
    Kinds << AKind;
    AAccept = true;
    AResult = Answer;
  };
  const QString Only = QStringLiteral("Sadece aktif şubeye ait kayıtlarda işlem yapabilirsiniz.");
  const QString Ask =
      QStringLiteral("Farklı bir şubenin kaydı düzenlemeye alınacaktır!\r\nDevam etmek istiyor musunuz?");
  struct TCase {
    const char *VT, *Aktif;
    bool DigerSube;
    int Answer;
    bool Aborts;
    QString Said;
    TMesajHookType Kind;
  };
  // An empty active branch switches the check off. Otherwise a differing record branch, an empty
  // one included, aborts with the information when DigerSube is false. When it is true the user is
  // asked: for SUBE2 against SUBE1, IDYES goes on and IDNO aborts.
  const TCase Cases[] = {
      {"MERKEZ", "", false, 0, false, QString(), mhtMesajBilgi},
      {"", "", false, 0, false, QString(), mhtMesajBilgi},
      {"SUBE1", "SUBE1", false, 0, false, QString(), mhtMesajBilgi},
      {"SUBE2", "SUBE1", false, 0, true, Only, mhtMesajBilgi},
      {"", "SUBE1", false, 0, true, Only, mhtMesajBilgi},
      {"SUBE2", "SUBE1", true, IDYES, false, Ask, mhtMesajYesNo},
      {"SUBE2", "SUBE1", true, IDNO, true, Ask, mhtMesajYesNo},
  };
  for (const TCase &C : Cases) {
    SCOPED_TRACE(std::string(C.VT) + "/" + C.Aktif);
    Said.clear();
    Kinds.clear();
    // The hook is installed once and reads Answer by reference, so it has to be set before the
    // call.
    Answer = C.Answer;
    bool Aborted = false;
    try {
      G.SubeKayitKontrol(QString::fromUtf8(C.VT), QString::fromUtf8(C.Aktif), &Edit, C.DigerSube);
    } catch (const EAbort &) {
      Aborted = true;
    }
    EXPECT_EQ(Aborted, C.Aborts);
    EXPECT_EQ(Said, C.Said.isEmpty() ? QStringList() : QStringList{C.Said});
    // Kind is a mere filler in the silent cases, so it is compared just where a message is
    // expected.
    if (!C.Said.isEmpty()) {
      EXPECT_EQ(Kinds, QList<TMesajHookType>{C.Kind});
    }
  }
}

TEST_F(RightsTest, TheBranchQuestionDefaultsToNo) {
  // The real question box: Enter takes its default button.
  QString Text;
  QTimer Press;
  // The question box blocks inside SubeKayitKontrol, so the key press has to come from a timer
  // that fires in the box's own event loop.
  QObject::connect(&Press, &QTimer::timeout, [&] {
    auto *M = dynamic_cast<TForm *>(QApplication::activeModalWidget());
    // The timer repeats, so a tick that comes before the box is visible does nothing and a later
    // one presses the key.
    if (!M || !M->isVisible())
      return;
    if (auto *L = dynamic_cast<TLabel *>(M->FindComponent(QStringLiteral("Message"))))
      Text = L->Caption();
    QTest::keyClick(M->ActiveControl() ? M->ActiveControl()->Widget() : M, Qt::Key_Return);
  });
  Press.start(20);
  // No hook is set here, so the real box opens; EAbort shows that Enter chose No.
  EXPECT_THROW(G.SubeKayitKontrol(QStringLiteral("SUBE2"), QStringLiteral("SUBE1"), &Edit, true), EAbort);
  // The label gives a plain \n where the hook in RecordsOfAnotherBranch receives \r\n.
  EXPECT_EQ(Text, QStringLiteral("Farklı bir şubenin kaydı düzenlemeye alınacaktır!\nDevam etmek istiyor musunuz?"));
}

TEST_F(RightsTest, OfflineData) {
  TADMemTable Ds;
  Ds.FieldDefs().Add(QStringLiteral("OFFLINE_DURUM"), ftInteger);
  Ds.CreateDataSet();
  TADMemTable NoField;
  NoField.FieldDefs().Add(QStringLiteral("ADI"), ftWideString, 10);
  NoField.CreateDataSet();
  NoField.AppendRecord({QStringLiteral("x")});
  const QString Giris = QStringLiteral("Offline modda iken bu bölümde veri girişi/silme işlemi yapılamaz.");
  const QString Gelen = QStringLiteral("Merkezden gelen veriler üzerinde düzenleme/silme işlemi yapılamaz.");
  const QString Giden = QStringLiteral("Merkeze gönderilmiş veriler üzerinde düzenleme/silme işlemi yapılamaz.");
  struct TCase {
    bool Offline;
    TDataSet *Set;
    QVariant Durum;
    bool InsYetkiYok;
    QString Said; // "" when allowed
  };
  // Outside offline mode everything passes. Offline, InsYetkiYok refuses first, even with status 0
  // or no dataset. Without it the record's OFFLINE_DURUM decides: 10 gives Gelen and 20 gives
  // Giden, while 0, 30, null, a missing field and a missing dataset pass.
  const TCase Cases[] = {
      {false, &Ds, 10, true, QString()},  {true, &Ds, 0, true, Giris},     {true, nullptr, QVariant(), true, Giris},
      {true, &Ds, 10, false, Gelen},      {true, &Ds, 20, false, Giden},   {true, &Ds, 0, false, QString()},
      {true, &Ds, 30, false, QString()},  {true, &Ds, QVariant(), false, QString()},
      {true, &NoField, QVariant(), false, QString()}, {true, nullptr, QVariant(), false, QString()},
  };
  for (const TCase &C : Cases) {
    SCOPED_TRACE(C.Said.toStdString() + " " + C.Durum.toString().toStdString());
    G.OffLineMode = C.Offline;
    // Leaves one row, which is the current record whose status the check reads.
    Ds.EmptyDataSet();
    Ds.AppendRecord({C.Durum});
    bool Aborted = false;
    try {
      G.OfflineDataKontrol(C.Set, &Edit, C.InsYetkiYok);
    } catch (const EAbort &) {
      Aborted = true;
    }
    EXPECT_EQ(Aborted, !C.Said.isEmpty());
    // A refusal must do both: show its text at the edit and raise EAbort.
    EXPECT_EQ(Shown(), C.Said);
  }
}

TEST(Portkontrol, APortHeldByAListeningSocketIsTaken) {
  // Held on every interface and on the loopback address alone.
  for (const QHostAddress &Where : {QHostAddress(QHostAddress::AnyIPv4), QHostAddress(QHostAddress::LocalHost)}) {
    SCOPED_TRACE(Where.toString().toStdString());
    QTcpServer Holder;
    // Port 0 lets the system choose a free port, so the test depends on no fixed number; the
    // number can be read once listening has begun.
    ASSERT_TRUE(Holder.listen(Where, 0));
    const QString Port = QString::number(Holder.serverPort());
    EXPECT_FALSE(TDkZenvaraGenelCmp::Portkontrol(Port));
    Holder.close();
    EXPECT_TRUE(TDkZenvaraGenelCmp::Portkontrol(Port));
    // The check itself gives the port back: a second check finds it free again.
    EXPECT_TRUE(TDkZenvaraGenelCmp::Portkontrol(Port));
  }
  // Text that is no port number gives false instead of an exception; 70000 lies above the highest
  // port, 65535.
  for (const char *Bad : {"", "abc", "70000", "-1"})
    EXPECT_FALSE(TDkZenvaraGenelCmp::Portkontrol(QString::fromUtf8(Bad))) << Bad;
}

} // namespace
