#pragma once
// The front office's cards inside the running program: the front office registered with the
// main form, a program folder with its databases, company data and room feature names, and
// a sign-in as the administrator or as a staff member with given rights. After the sign-in
// the information messages are recorded and shown as balloons (so the control they point
// at can be checked), the questions are recorded and answered with Cevap (or CevapSec).
#include "misafira/frontoffice/K_ArizaU.h"
#include "misafira/frontoffice/K_OdaTipiU.h"
#include "misafira/frontoffice/K_OdaU.h"
#include "misafira/frontoffice/OnBuroU.h"
#include "misafira/shell/tests/AnaFormFixture.h"

#include "dklib/ZenvaraSirketGenel/ALK_PasswordU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/util/UtilsU.h"
#include "misafira/database/DatabaseSetup.h"
#include "misafira/shell/GenelU.h"
#include "platform/db/ADQuery.h"
#include "platform/db/Fields.h"
#include "platform/ui/BalloonHint.h"
#include "testing/DkTestConnection.h"
#include "testing/HotelDatabase.h"
#include "testing/TestHome.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QVariantMap>

#include <functional>

namespace OnBuroTest {

inline const QString CFabrikaSifresi = QStringLiteral("qopwiruxe");

// The program folder as the set-up leaves it: the hotel and file databases, the procedure
// pack and the installation settings, with the workstation settings AAyarIni; the hotel
// database's path.
inline QString ProgramKlasoruHazirla(const QByteArray &AAyarIni) {
  QDir().mkpath(Testing::Home() + QStringLiteral("Database_FB"));
  const QString Yol =
      Testing::HotelDatabase(Testing::THotelDbLevel::Current, QStringLiteral("Database_FB/MISAFIRA.FDB"));
  Testing::FileDatabase(QStringLiteral("Database_FB/DOSYA.FDB"));
  QFile::copy(Testing::ProcedurePackPath(), Testing::Home() + QStringLiteral("mtsFBPRC.azt"));
  DatabaseSetup::WriteInstallSettings(Testing::Home());
  QDir().mkpath(Testing::Home() + QStringLiteral("Settings/Ini"));
  QFile Ayar(Testing::Home() + QStringLiteral("Settings/Ini/ayar.ini"));
  if (Ayar.open(QIODevice::WriteOnly))
    Ayar.write(AAyarIni);
  return Yol;
}

class TOnBuroKartTesti : public ShellTest::TAnaFormTesti {
protected:
  void SetUp() override {
    OnBuro::OnBuroKaydet();
    // The workstation makes no automatic backup at the sign-in (the backup's own tests
    // switch it on): every card test would otherwise copy both databases first.
    Yol = ProgramKlasoruHazirla("[DkStored]\r\nOTOYEDEK=False\r\n");
    // Company data complete (no settings form at the sign-in); of the room features only
    // 1-3 and 5 have names.
    QString Ozellikler;
    for (int N = 6; N <= 20; ++N)
      Ozellikler += QStringLiteral(", OZELLIK%1=NULL").arg(N);
    Calistir(QStringLiteral("UPDATE AYAR SET KISAADI='Deniz Otel', TICARIUNVANI='Deniz Turizm A.Ş.', "
                            "YETKILISI='Ayşe Kaya', ADRES='Sahil Yolu 5', ILI='MUĞLA', ILCESI='BODRUM', "
                            "TELEFON='0252 000 00 00', OZELLIK1='Klima', OZELLIK2='Minibar', OZELLIK3='Balkon', "
                            "OZELLIK4=NULL, OZELLIK5='Deniz Manzarası'") +
             Ozellikler + QStringLiteral(" WHERE BLKODU=1"));
    TAnaFormTesti::SetUp();
  }

  void TearDown() override {
    // The cards go with the test, whatever they hold.
    delete K_ArizaF;
    delete K_OdaTipiF;
    delete K_OdaF;
    ShellTest::TGirisSurucusu::Kapat();
    TAnaFormTesti::TearDown();
    GenelMesajTipi = 1;
    SecilenBlKodu = 0;
  }

  // A staff member with his rights (one key a line).
  void Personel(int AKod, const QString &AUser, const QString &APassword, const QStringList &AYetkiler) {
    Calistir(QStringLiteral("INSERT INTO PERSONEL (BLPERKODU, USERNAME, USERPWD, ADI, SOYADI, DURUMU) "
                            "VALUES (?, ?, ?, 'Ahmet', 'Yılmaz', 1)"),
             {AKod, AUser, TUtils::MD5(APassword)});
    Calistir(QStringLiteral("INSERT INTO PERSONEL_YETKI (BLKODU, BLPERSONELKODU, YETKILER) VALUES (?, ?, ?)"),
             {AKod, AKod, AYetkiler.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")});
  }

  // Shows the main form and signs in; true when it worked. From then on the messages are
  // recorded (information as balloons, questions answered with Cevap).
  bool GirisYap(const QString &AUser = QStringLiteral("SYSDBA"), const QString &APassword = CFabrikaSifresi) {
    bool Tamam = false;
    Giris.Eylem = [&](TALK_PasswordF *F) {
      Giris.Eylem = nullptr;
      F->EditUser->SetText(AUser);
      F->EditPass->SetText(APassword);
      try {
        F->BtnTamamClick();
      } catch (...) {
        Application->HandleException(F);
      }
      Tamam = F->ModalResult() == mrOk;
      if (!Tamam)
        AnaF->DkKPassword1->Close();
    };
    AnaF->Show();
    EXPECT_TRUE(Testing::WaitFor([this] { return Giris.Sayisi > 0 && !Giris.Eylem && !ShellTest::TGirisSurucusu::Acik(); }));
    Testing::Settle();
    if (!Tamam || !D_Genel->Ana_DB->Connected())
      return false;
    GenelMesajTipi = 2;
    Mesajlar.clear();
    gDkZenvaraGenel->OnMessageHook = [this](bool &AAccept, DkGenel::TMesajHookType AKind, const QString &AText,
                                            int &AResult) {
      if (AKind == DkGenel::mhtMesajBilgi) {
        Mesajlar << AText;
      } else if (AKind == DkGenel::mhtMesajYesNo || AKind == DkGenel::mhtMesajOnay) {
        Sorular << AText;
        AResult = CevapSec ? CevapSec(AText) : Cevap;
        AAccept = true;
      }
    };
    return true;
  }

  // After the sign-in: the information messages are recorded and also taken, so that no
  // box or balloon shows.
  void BilgiMesajlariniAl() {
    auto Onceki = gDkZenvaraGenel->OnMessageHook;
    gDkZenvaraGenel->OnMessageHook = [Onceki](bool &AAccept, DkGenel::TMesajHookType AKind, const QString &AText,
                                              int &AResult) {
      Onceki(AAccept, AKind, AText, AResult);
      if (AKind == DkGenel::mhtMesajBilgi)
        AAccept = true;
    };
  }

  // The online query of the registered e-invoice users is off (its marker file in the
  // program folder): the stored list decides. False when the marker could not be written.
  bool EDevletSorgusunuKapat() {
    QFile F(Testing::Home() + QStringLiteral("NotEStateCustomerQuery.txt"));
    return F.open(QIODevice::WriteOnly);
  }

  // The balloon's text and the control it points at.
  QString Balon() const { return AnaF->JvBalloonHint1->Description(); }
  QWidget *BalonKontrol() const { return AnaF->JvBalloonHint1->Control(); }
  // The window as the clerk sees it: with the balloon drawn over it while one shows.
  QPixmap BalonluResim(QWidget *AWindow) const {
    QPixmap Resim = AWindow->grab();
    if (QWidget *B = AnaF->JvBalloonHint1->Window(); B && B->isVisible()) {
      QPainter P(&Resim);
      P.drawPixmap(AWindow->mapFromGlobal(B->mapToGlobal(QPoint(0, 0))), B->grab());
    }
    return Resim;
  }
  void BalonTemizle() {
    AnaF->JvBalloonHint1->HideHint();
    AnaF->JvBalloonHint1->SetDescription(QString());
    Mesajlar.clear();
  }

  // Opens the room card (as the menu does) on the room with that key (0: none).
  TK_OdaF *OdaKartiAc(qint64 AKod = 0) {
    SecilenBlKodu = AKod;
    Genel::FormAc(K_OdaF);
    Testing::Settle();
    return K_OdaF;
  }

  // A room as the card saves one: beds and features as given ("1" set, "" NULL).
  qint64 Oda(const QString &AOdaNo, const QVariantMap &ADegerler = {}) {
    const qint64 Kod = Oku(QStringLiteral("SELECT GEN_ID(ODA_GEN, 1) FROM RDB$DATABASE")).toLongLong();
    QStringList Kolonlar{QStringLiteral("ODABLKODU"), QStringLiteral("ODANO"), QStringLiteral("TDURUM"),
                         QStringLiteral("ARIZALI"), QStringLiteral("BLOKEAKTIF")};
    QVariantList Degerler{Kod, AOdaNo, 0, 0, 0};
    for (int N = 1; N <= 20; ++N) {
      Kolonlar << QStringLiteral("O%1").arg(N);
      Degerler << QStringLiteral("0");
    }
    for (auto I = ADegerler.cbegin(); I != ADegerler.cend(); ++I) {
      const qsizetype Yer = Kolonlar.indexOf(I.key());
      if (Yer >= 0) {
        Degerler[Yer] = I.value();
      } else {
        Kolonlar << I.key();
        Degerler << I.value();
      }
    }
    QStringList Yerler;
    for (int I = 0; I < Kolonlar.size(); ++I)
      Yerler << QStringLiteral("?");
    Calistir(QStringLiteral("INSERT INTO ODA_KAYIT (%1) VALUES (%2)").arg(Kolonlar.join(','), Yerler.join(',')),
             Degerler);
    return Kod;
  }

  void Calistir(const QString &ASql, const QVariantList &AParams = {}) {
    auto C = Testing::OpenConnection(Yol);
    C->ExecSQL(ASql, AParams);
    C->Commit();
  }
  // What is committed: the first value of a query on a connection of its own.
  Variant Oku(const QString &ASql, const QVariantList &AParams = {}) {
    auto C = Testing::OpenConnection(Yol);
    return C->ExecSQLScalar(ASql, AParams);
  }
  // What is committed: the first row of a query, column by column (empty when there is none).
  QVariantMap IlkSatir(const QString &ASql) {
    auto C = Testing::OpenConnection(Yol);
    TADQuery Q;
    Q.SetConnection(C.get());
    Q.SQL()->SetText(ASql);
    Q.Open();
    QVariantMap M;
    if (!Q.IsEmpty())
      for (TField *F : Q.Fields())
        M[F->FieldName()] = F->IsNull() ? QVariant() : F->Value();
    return M;
  }
  // The committed row of a room.
  QVariantMap OdaSatiri(qint64 AKod) {
    return IlkSatir(QStringLiteral("SELECT * FROM ODA_KAYIT WHERE ODABLKODU=%1").arg(AKod));
  }

  QStringList Sorular;
  // The answer to each question by its text (unset: every question gets Cevap).
  std::function<int(const QString &)> CevapSec;
  QString Yol;
};

} // namespace OnBuroTest
