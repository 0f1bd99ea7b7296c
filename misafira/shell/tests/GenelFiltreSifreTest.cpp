// On a real hotel database: the password change of the project-form service writing
// PERSONEL, and the custom filter criteria of a list over CARI through Genel.
#include "misafira/shell/tests/ShellTestDb.h"

#include "dklib/controls/DkDBEditU.h"
#include "dklib/controls/filter/DkFiltreEditU.h"
#include "dklib/navigation/DkProjeGenelFormU.h"
#include "dklib/navigation/K_PGFFiltreOzelKriterU.h"
#include "dklib/navigation/K_PGFSifreDegistirU.h"
#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/GenelU.h"
#include "platform/db/DataSource.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/StdCtrls.h"
#include "testing/EventLoop.h"
#include "testing/Keys.h"
#include "testing/ModalWindow.h"

#include <QCryptographicHash>
#include <QTest>

#include <memory>

namespace ShellTest {
namespace {

using Testing::WaitFor;

class SifreDegistir : public TVeriModuluTesti {
protected:
  void SetUp() override {
    TVeriModuluTesti::SetUp();
    DM->Ana_DB->SetConnected(true);
    Calistir(QStringLiteral("INSERT INTO PERSONEL (BLPERKODU, USERNAME, USERPWD) VALUES (1, 'test', 'ESKI')"));
    Calistir(QStringLiteral("INSERT INTO PERSONEL (BLPERKODU, USERNAME, USERPWD) VALUES (2, 'diger', 'DIGER')"));
    G->LoginUserName = QStringLiteral("test");
    G->LoginUserPass = QStringLiteral("pw");
    Service = std::make_unique<TDkProjeGenelForm>();
    Service->SetComponent(G, nullptr, 3, 4, DM->Ana_DB);
  }
  void TearDown() override {
    Service.reset();
    TVeriModuluTesti::TearDown();
  }
  // Types the three passwords and clicks "Tamam"; the message it showed ("" for none) and
  // whether the form is still open.
  std::pair<QString, bool> Dene(TK_PGFSifreDegistirF *F, const QString &AEski, const QString &AYeni1,
                                const QString &AYeni2) {
    for (auto [E, T] : {std::pair{F->EditEski, AEski}, {F->EditYeni1, AYeni1}, {F->EditYeni2, AYeni2}}) {
      E->SetText(QString());
      Testing::TypeText(E, T);
    }
    Mesajlar.clear();
    QTest::mouseClick(F->Button1, Qt::LeftButton);
    Testing::Settle();
    // The form has closed once its modal result is set.
    return {Mesajlar.value(Mesajlar.size() - 1), F->isVisible() && F->ModalResult() == mrNone};
  }
  QString Sifre(int ABlKodu) {
    return Oku(QStringLiteral("SELECT USERPWD FROM PERSONEL WHERE BLPERKODU=?"), {ABlKodu}).toString();
  }
  std::unique_ptr<TDkProjeGenelForm> Service;
};

TEST_F(SifreDegistir, EachCheckStopsWithItsTextAndTheNewPasswordIsStoredAsItsDigest) {
  const struct {
    const char *Eski, *Yeni1, *Yeni2, *Mesaj;
  } Cases[] = {
      {"", "", "", "Eksik/Geçersiz bilgi girişi : Eski Kullanıcı Şifreniz"},
      // The old password is compared exactly: letter case counts.
      {"PW", "yeni", "yeni", "Eski şifreniz yanlış"},
      {"pw", "", "", "Yeni şifrenizi giriniz."},
      {"pw", "yeni", "", "Eksik/Geçersiz bilgi girişi : Yeni Şifre Tekrarı"},
      {"pw", "yeni", "yeni2", "Girmiş olduğunuz yeni şifreler aynı olmalıdır."},
  };
  QStringList Gorulen;
  bool HepAcik = true;
  std::pair<QString, bool> Son;
  Testing::WhenModal<TK_PGFSifreDegistirF>([&](TK_PGFSifreDegistirF *F) {
    EXPECT_EQ(Service->K_SifreDegistirF, F);
    for (const auto &C : Cases) {
      const auto R = Dene(F, QString::fromUtf8(C.Eski), QString::fromUtf8(C.Yeni1), QString::fromUtf8(C.Yeni2));
      Gorulen << R.first;
      HepAcik = HepAcik && R.second;
    }
    Son = Dene(F, QStringLiteral("pw"), QStringLiteral("yeni"), QStringLiteral("yeni"));
  });
  Service->ExecuteZenvaraKulSifreDegistirForm();
  for (size_t I = 0; I < std::size(Cases); ++I)
    EXPECT_EQ(Gorulen.value(int(I)), QString::fromUtf8(Cases[I].Mesaj)) << I;
  EXPECT_TRUE(HepAcik);
  EXPECT_EQ(Son.first, QStringLiteral("Şifre değiştirme işlemi tamamlandı"));
  EXPECT_FALSE(Son.second);
  // The digest of the bytes of "yeni", upper-case hex; the other user's row is untouched.
  const QString Beklenen = QString::fromLatin1(QCryptographicHash::hash("yeni", QCryptographicHash::Md5).toHex()).toUpper();
  EXPECT_EQ(Sifre(1), Beklenen);
  EXPECT_EQ(Sifre(2), QStringLiteral("DIGER"));
  // The password given at sign-in stays.
  EXPECT_EQ(G->LoginUserPass, QStringLiteral("pw"));
}

TEST_F(SifreDegistir, AFailingStatementOrNoConnectionReportsTheFailureAndKeepsTheForm) {
  Calistir(QStringLiteral("CREATE EXCEPTION E_SIFRE 'Personel kilitli'"));
  Calistir(QStringLiteral("CREATE TRIGGER T_SIFRE FOR PERSONEL BEFORE UPDATE AS BEGIN EXCEPTION E_SIFRE; END"));
  std::pair<QString, bool> Hata, Baglantisiz;
  Testing::WhenModal<TK_PGFSifreDegistirF>([&](TK_PGFSifreDegistirF *F) {
    Hata = Dene(F, QStringLiteral("pw"), QStringLiteral("yeni"), QStringLiteral("yeni"));
    Service->SetComponent(G, nullptr, 3, 4, nullptr);
    Baglantisiz = Dene(F, QStringLiteral("pw"), QStringLiteral("yeni"), QStringLiteral("yeni"));
    QTest::keyClick(F->EditEski, Qt::Key_Escape);
  });
  Service->ExecuteZenvaraKulSifreDegistirForm();
  const QString Basi = QStringLiteral("Şifre değiştirme işlemi sırasında problemle karşılaşıldı.\r\n");
  EXPECT_TRUE(Hata.first.startsWith(Basi)) << Hata.first.toStdString();
  EXPECT_TRUE(Hata.first.contains(QStringLiteral("Personel kilitli"))) << Hata.first.toStdString();
  EXPECT_TRUE(Hata.second);
  EXPECT_EQ(Baglantisiz.first, Basi + QStringLiteral("Şirket bağlantısı yok."));
  EXPECT_TRUE(Baglantisiz.second);
  EXPECT_EQ(Sifre(1), QStringLiteral("ESKI"));
}

TEST_F(SifreDegistir, TheAuthorisedUserIsSentToTheControlPanel) {
  G->Yetkili = true;
  Testing::TModalDriver Herhangi([](QWidget *W) {
    Testing::CloseModalWindow(W);
    return true;
  });
  Service->ExecuteZenvaraKulSifreDegistirForm();
  Testing::Settle();
  EXPECT_FALSE(Herhangi.Acted);
  EXPECT_EQ(Mesajlar, QStringList{QStringLiteral(
                          "Yetkili şifresini değiştirmek için Zenvara Kontrol Paneli programını kullanınız.")});
  G->Yetkili = false;
}

// A list form over CARI with its scroll box of custom criteria.
class TCariListeF : public TForm {
public:
  TCariListeF(TComponent *AOwner, TADConnection *AConnection) : TForm(AOwner) {
    SetName(QStringLiteral("F_CariListeF"));
    resize(400, 300);
    ScrollBoxOZEL = new TScrollBox(this);
    ScrollBoxOZEL->SetName(QStringLiteral("ScrollBoxOZEL"));
    ScrollBoxOZEL->SetParent(this);
    ScrollBoxOZEL->SetBounds(0, 0, 300, 280);
    Liste_Q = new TADQuery(this);
    Liste_Q->SetConnection(AConnection);
    Liste_Q->SQL()->SetText(
        QStringLiteral("SELECT BLKODU, CARIKODU, ADI, SOYADI, ADI || SOYADI AS TAM FROM CARI WHERE 1=0"));
    Liste_Q->Open();
  }
  TScrollBox *ScrollBoxOZEL = nullptr;
  TADQuery *Liste_Q = nullptr;
};

class OzelKriter : public TVeriModuluTesti {
protected:
  void SetUp() override {
    TVeriModuluTesti::SetUp();
    DM->Ana_DB->SetConnected(true);
    gDkProjeGenel = new TDkProjeGenelForm(nullptr);
    gDkProjeGenel->SetComponent(G, nullptr, 3, 4, nullptr);
    Liste.reset(CreateForm<TCariListeF>(nullptr, DM->Ana_DB));
    Liste->Show();
  }
  void TearDown() override {
    Liste.reset();
    delete gDkProjeGenel;
    gDkProjeGenel = nullptr;
    TVeriModuluTesti::TearDown();
  }
  // Opens the add form (or, with ASil, the remove form) and runs AProc on it.
  QStringList Ac(bool ASil, TDkLangComboBox *ACombo, const std::function<void(TK_PGFFiltreOzelKriterF *)> &AProc) {
    QStringList Alanlar;
    Testing::WhenModal<TK_PGFFiltreOzelKriterF>([&](TK_PGFFiltreOzelKriterF *F) {
      Alanlar = F->Alanlar();
      AProc(F);
    });
    if (ASil)
      Genel::FiltreOzelKriterSil(Liste->ScrollBoxOZEL);
    else
      Genel::FiltreOzelKriterEkle(Liste->Liste_Q, Liste->ScrollBoxOZEL, ACombo, {}, {}, {},
                                  {QStringLiteral("SOYADI")});
    Testing::Settle();
    return Alanlar;
  }
  std::unique_ptr<TCariListeF> Liste;
};

TEST_F(OzelKriter, AFieldWithABoxIsNotOfferedUntilTheBoxIsRemoved) {
  // The leave-out name and the computed column are never offered.
  const QStringList Hepsi{QStringLiteral("CARI.ADI"), QStringLiteral("CARI.BLKODU"), QStringLiteral("CARI.CARIKODU")};
  // The user types ADI in the list (the search box takes it) and adds the field.
  EXPECT_EQ(Ac(false, nullptr,
               [](TK_PGFFiltreOzelKriterF *F) {
                 Testing::TypeText(F->DKRXDBGrid1, QStringLiteral("ADI"));
                 EXPECT_EQ(F->EditLOCATE->Text(), QStringLiteral("ADI"));
                 EXPECT_EQ(F->Alanlar(), QStringList{QStringLiteral("CARI.ADI")});
                 QTest::mouseClick(F->DkWinButton1, Qt::LeftButton);
               }),
            Hepsi);
  TDkFiltreEdit *Bulunan = nullptr;
  for (int I = 0; I < Liste->ComponentCount(); ++I)
    if (auto *E = dynamic_cast<TDkFiltreEdit *>(Liste->Components(I)); E && E->Tag() == 1112)
      Bulunan = E;
  ASSERT_NE(Bulunan, nullptr);
  EXPECT_EQ(Bulunan->F_FieldName(), QStringLiteral("CARI.ADI"));
  // Now it has a box: not offered again.
  EXPECT_EQ(Ac(false, nullptr, [](TK_PGFFiltreOzelKriterF *F) { F->Close(); }),
            (QStringList{QStringLiteral("CARI.BLKODU"), QStringLiteral("CARI.CARIKODU")}));
  // "Sil" lists the box by its caption and removes it; the field is offered again.
  EXPECT_EQ(Ac(true, nullptr,
               [](TK_PGFFiltreOzelKriterF *F) {
                 EXPECT_EQ(F->DkWinButton1->Caption(), QStringLiteral("Sil"));
                 QTest::mouseClick(F->DkWinButton1, Qt::LeftButton);
               }),
            QStringList{QStringLiteral("CARI.ADI")});
  EXPECT_EQ(Ac(false, nullptr, [](TK_PGFFiltreOzelKriterF *F) { F->Close(); }), Hepsi);
}

TEST_F(OzelKriter, ASortComboOffersOnlyItsFieldsUnderItsTextsAndAnEmptyListRefusesEkle) {
  TDkLangComboBox Combo;
  Combo.Items().Add(QStringLiteral("Cari Kodu"));
  Combo.Items().Add(QStringLiteral("Soyadı"));
  Combo.Items().Add(QStringLiteral("Adı"));
  Combo.FieldList().Add(QStringLiteral("CARI.CARIKODU"));
  Combo.FieldList().Add(QStringLiteral("CARI.SOYADI"));
  Combo.FieldList().Add(QStringLiteral("CARI.ADI"));
  EXPECT_EQ(Ac(false, &Combo, [](TK_PGFFiltreOzelKriterF *F) { F->Close(); }),
            (QStringList{QStringLiteral("Adı"), QStringLiteral("Cari Kodu")}));

  // A combo listing none of the fields: nothing to add.
  TDkLangComboBox Bos;
  Bos.Items().Add(QStringLiteral("Unvanı"));
  Bos.FieldList().Add(QStringLiteral("CARI.UNVANI"));
  bool Acik = false;
  EXPECT_TRUE(Ac(false, &Bos,
                 [&](TK_PGFFiltreOzelKriterF *F) {
                   Mesajlar.clear();
                   QTest::mouseClick(F->DkWinButton1, Qt::LeftButton);
                   Acik = F->isVisible();
                   F->Close();
                 })
                  .isEmpty());
  EXPECT_TRUE(Acik);
  EXPECT_EQ(Mesajlar, QStringList{QStringLiteral("Öncelikle alanı seçmelisiniz.")});
}

TEST_F(OzelKriter, TheCustomisationOpensOnlyForAUserAddedFilterControl) {
  auto *Sabit = new TDkFiltreEdit(Liste.get());
  Sabit->SetParent(Liste.get());
  Sabit->SetF_FieldName(QStringLiteral("CARI.ADI"));
  {
    Testing::TModalDriver Herhangi([](QWidget *W) {
      Testing::CloseModalWindow(W);
      return true;
    });
    Genel::FiltreOzellestir(Sabit);
    Testing::Settle();
    EXPECT_FALSE(Herhangi.Acted);
  }
  // Added by the user: the form opens, with the service's OK and Cancel images 3 and 4.
  Sabit->SetF_Customized(true);
  gDkProjeGenel->IconIndexOK = 0;
  bool Acildi = false;
  Testing::WhenModal<TForm>([&](TForm *F) {
    Acildi = F->ClassName() == QStringLiteral("TK_PGFFiltreCutomizeF");
    F->Close();
  });
  Genel::FiltreOzellestir(Sabit);
  Testing::Settle();
  EXPECT_TRUE(Acildi);
  EXPECT_EQ(gDkProjeGenel->IconIndexOK, 3);
  EXPECT_EQ(gDkProjeGenel->IconIndexCANCEL, 4);
}

} // namespace
} // namespace ShellTest
