// The SQL monitor opened from the menu and typed into as the user does: queries and their
// refusals, the read-only query transaction, the access word of the execute command (on a
// clock the test turns), the question of "Yeni" and the SQL folder.
#include "misafira/shell/tests/YoneticiAraclariFixture.h"

#include "dklib/core/data/DkAdQueryU.h"
#include "misafira/shell/D_GenelU.h"
#include "misafira/shell/K_SQLMonitorWU.h"
#include "platform/db/Fields.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/vcl/Application.h"
#include "testing/Keys.h"
#include "testing/ModalWindow.h"
#include "testing/Screenshot.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTest>

namespace {

class TSQLMonitorTesti : public ShellTest::TYoneticiAraciTesti {
protected:
  void SetUp() override {
    TYoneticiAraciTesti::SetUp();
    TK_SQLMonitorWF::TusSaati = [this] { return Saat; };
    Application->OnException = [this](TObject *, const Exception &E) { Hatalar << E.Message; };
  }
  void TearDown() override {
    delete K_SQLMonitorWF;
    Application->OnException = nullptr;
    TK_SQLMonitorWF::TusSaati = [] { return GetTickCount64(); };
    TYoneticiAraciTesti::TearDown();
  }
  TK_SQLMonitorWF *Ac() {
    KayitliKomutuCalistir(QStringLiteral("YSQLMonitor1"));
    Testing::Settle();
    return K_SQLMonitorWF;
  }
  // The text typed into the editor, each key a tenth of a second after the one before.
  void Yaz(TK_SQLMonitorWF *F, const QString &AText) {
    for (const QChar C : AText) {
      Saat += 100;
      Testing::TypeText(F->SQLEdit, QString(C));
    }
  }
  void Enter(TK_SQLMonitorWF *F) {
    Saat += 100;
    QTest::keyClick(F->SQLEdit, Qt::Key_Return);
  }
  void Sorgu(TK_SQLMonitorWF *F, const QString &ASql) {
    F->SQLEdit->setPlainText(ASql);
    QTest::mouseClick(F->btnSorguAc, Qt::LeftButton);
    Testing::Settle();
  }
  bool CalistirGorunur(TK_SQLMonitorWF *F) { return F->btnCalistir->isVisibleTo(F); }
  bool TabloVar(const QString &ATablo) {
    return Oku(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?"), {ATablo}).toInt() == 1;
  }

  quint64 Saat = 50000;
  QStringList Hatalar;
};

TEST_F(TSQLMonitorTesti, QueriesOpenAndChangingStatementsAreRefused) {
  ASSERT_TRUE(GirisYap());
  TMenuItem *M = AnaF->MenuItem(QStringLiteral("YSQLMonitor1"));
  ASSERT_TRUE(M && M->Visible());
  M->Click();
  Testing::Settle();
  TK_SQLMonitorWF *F = K_SQLMonitorWF;
  ASSERT_NE(F, nullptr);
  EXPECT_EQ(F->LabelDosya->Caption(), QStringLiteral("..."));
  EXPECT_FALSE(CalistirGorunur(F));

  // "?" before any query.
  QTest::mouseClick(F->btnKayitSayisi, Qt::LeftButton);
  EXPECT_EQ(Son(), QStringLiteral("Listelenmiş kayıt bulunamadı."));
  // An empty text, a text with a changing word (here only in a table name).
  Sorgu(F, QStringLiteral("  \n "));
  EXPECT_EQ(Son(), QStringLiteral("Eksik/Geçersiz bilgi girişi : SQL Cümlesi"));
  Sorgu(F, QStringLiteral("SELECT * FROM DELETE_LOG"));
  EXPECT_EQ(Son(), QStringLiteral("SQL Monitör bölümünden sadece sorgulama yapabilirsiniz."));
  EXPECT_FALSE(F->Sonuc_Q->Active());

  Sorgu(F, QStringLiteral("SELECT * FROM AYAR"));
  ASSERT_TRUE(F->Sonuc_Q->Active());
  TField *Kdv = F->Sonuc_Q->FieldByName(QStringLiteral("RZFATURAKDVORAN"));
  ASSERT_TRUE(dynamic_cast<TFloatField *>(Kdv));
  EXPECT_EQ(Kdv->DisplayFormat, TutarFormati);
  EXPECT_FALSE(TutarFormati.isEmpty());
  QTest::mouseClick(F->btnKayitSayisi, Qt::LeftButton);
  EXPECT_EQ(F->StatusBar1->Panels(1)->Text(), QStringLiteral("1"));

  // The table lists, and the completion list with the table names after the keywords.
  EXPECT_GE(F->ListTablolar->Items().IndexOf(QStringLiteral("AYAR")), 0);
  F->ListTablolar->SetItemIndex(F->ListTablolar->Items().IndexOf(QStringLiteral("DELETE_LOG")));
  EXPECT_EQ(F->ListAlanlar->Items().Strings(0), QStringLiteral("BLKODU"));
  F->SQLEdit->setPlainText(QStringLiteral("SELECT * FROM DELE"));
  F->SQLEdit->moveCursor(QTextCursor::End);
  F->SQLEdit->setFocus();
  QTest::keyClick(F->SQLEdit, Qt::Key_Space, Qt::ShiftModifier);
  QAbstractItemView *Liste = F->Tamamlayici->popup();
  ASSERT_TRUE(Testing::WaitFor([Liste] { return Liste->isVisible(); }));
  EXPECT_EQ(Liste->windowTitle(), QStringLiteral("SQL Kelimeleri"));
  EXPECT_EQ(F->Tamamlayici->currentCompletion(), QStringLiteral("DELETE"));
  QTest::keyClick(Liste, Qt::Key_Escape);
  EXPECT_FALSE(Liste->isVisible());
  EXPECT_TRUE(F->isVisible()); // Esc closed the list, not the window

  // F2 in the editor runs the query.
  F->SQLEdit->setPlainText(QStringLiteral("SELECT BLKODU, KISAADI, RZFATURAKDVORAN FROM AYAR"));
  F->SQLEdit->setFocus();
  QTest::keyClick(F->SQLEdit, Qt::Key_F2);
  Testing::Settle();
  ASSERT_TRUE(F->Sonuc_Q->Active());
  EXPECT_EQ(F->Sonuc_Q->FieldCount(), 3);
  EXPECT_FALSE(Testing::SaveScreenshot(F->grab(), QStringLiteral("SQLMonitor.png")).isEmpty());
}

// A statement typed as a query runs in a read-only transaction: the engine refuses it and
// the table stays.
TEST_F(TSQLMonitorTesti, AStatementRunAsAQueryChangesNothing) {
  ASSERT_TRUE(GirisYap());
  TK_SQLMonitorWF *F = Ac();
  ASSERT_NE(F, nullptr);
  Sorgu(F, QStringLiteral("DROP TABLE OTEL_GENEL"));
  ASSERT_EQ(Hatalar.size(), 1);
  EXPECT_TRUE(Hatalar.first().contains(QStringLiteral("read-only"), Qt::CaseInsensitive)) << Hatalar.first().toStdString();
  EXPECT_TRUE(TabloVar(QStringLiteral("OTEL_GENEL")));
  // The window still works afterwards.
  Sorgu(F, QStringLiteral("SELECT * FROM AYAR"));
  EXPECT_TRUE(F->Sonuc_Q->Active());
}

// The access word: a pause of a second between two letters starts anew; typed in capitals
// without a pause and followed by Enter it reveals the execute command, which is hidden
// again at the next showing; the Enter is swallowed.
TEST_F(TSQLMonitorTesti, TheAccessWordRevealsTheExecuteCommand) {
  ASSERT_TRUE(GirisYap());
  TK_SQLMonitorWF *F = Ac();
  ASSERT_NE(F, nullptr);
  F->SQLEdit->setFocus();
  Yaz(F, QStringLiteral("kwpra"));
  Saat += 1000;
  Yaz(F, QStringLiteral("duzo"));
  Enter(F);
  EXPECT_FALSE(CalistirGorunur(F));
  // With a Backspace on the way, in capitals.
  Saat += 5000;
  F->SQLEdit->clear();
  Yaz(F, QStringLiteral("KWPRADX"));
  Saat += 100;
  QTest::keyClick(F->SQLEdit, Qt::Key_Backspace);
  Yaz(F, QStringLiteral("UZO"));
  Enter(F);
  EXPECT_TRUE(CalistirGorunur(F));
  EXPECT_EQ(F->SQLEdit->toPlainText(), QStringLiteral("KWPRADUZO")); // no line break: Enter swallowed

  // The command runs any statement after its question, and commits.
  F->SQLEdit->setPlainText(QStringLiteral("UPDATE AYAR SET KISAADI='Yeni Ad' WHERE BLKODU=1"));
  Cevap = 7;
  QTest::mouseClick(F->btnCalistir, Qt::LeftButton);
  EXPECT_EQ(Oku(QStringLiteral("SELECT KISAADI FROM AYAR WHERE BLKODU=1")).toString(), QStringLiteral("Deniz Otel"));
  Cevap = 6;
  QTest::mouseClick(F->btnCalistir, Qt::LeftButton);
  EXPECT_EQ(Sorular.last(), QStringLiteral("Devam etmek istiyor musunuz?"));
  EXPECT_EQ(Oku(QStringLiteral("SELECT KISAADI FROM AYAR WHERE BLKODU=1")).toString(), QStringLiteral("Yeni Ad"));

  F->Hide();
  F->Show();
  Testing::Settle();
  EXPECT_FALSE(CalistirGorunur(F));
}

TEST_F(TSQLMonitorTesti, StaffWithoutTheAdministratorRightNeverSeeTheExecuteCommand) {
  Personel(7, QStringLiteral("AHMET"), QStringLiteral("a1"), {QStringLiteral("LOGGORME")});
  ASSERT_TRUE(GirisYap(QStringLiteral("AHMET"), QStringLiteral("a1")));
  // The shortcut and search services reach the window without the menu.
  TK_SQLMonitorWF *F = Ac();
  ASSERT_NE(F, nullptr);
  F->SQLEdit->setFocus();
  Yaz(F, QStringLiteral("kwpraduzo"));
  Enter(F);
  EXPECT_FALSE(CalistirGorunur(F));
  // The command itself refuses while hidden.
  F->SQLEdit->setPlainText(QStringLiteral("DROP TABLE OTEL_GENEL"));
  F->CalistirExecute();
  EXPECT_TRUE(TabloVar(QStringLiteral("OTEL_GENEL")));
}

// The installation's own word replaces the built-in one.
TEST_F(TSQLMonitorTesti, TheInstallationSettingReplacesTheAccessWord) {
  {
    TMemIniFile Ini(Testing::Home() + QStringLiteral("Settings/Kurulum.ini"));
    Ini.WriteString(QStringLiteral("Kurulum"), QStringLiteral("SQLMonitorErisim"), QStringLiteral("baskaerisim"));
    Ini.UpdateFile();
  }
  ASSERT_TRUE(GirisYap());
  TK_SQLMonitorWF *F = Ac();
  ASSERT_NE(F, nullptr);
  F->SQLEdit->setFocus();
  Yaz(F, QStringLiteral("kwpraduzo"));
  Enter(F);
  EXPECT_FALSE(CalistirGorunur(F));
  Saat += 2000;
  Yaz(F, QStringLiteral("baskaerisim"));
  Enter(F);
  EXPECT_TRUE(CalistirGorunur(F));
}

// "Yeni" after an edit asks in a box titled "Soru"; Cancel keeps the text, Yes saves into
// a file of the SQL folder first.
TEST_F(TSQLMonitorTesti, NewAsksToSaveAndFilesGoToTheSqlFolder) {
  ASSERT_TRUE(GirisYap());
  TK_SQLMonitorWF *F = Ac();
  ASSERT_NE(F, nullptr);
  const QString Klasor = gDkZenvaraGenel->IniDizini() + QStringLiteral("SQL/");
  EXPECT_EQ(F->SqlDizini(), Klasor);
  F->SQLEdit->setFocus();
  Yaz(F, QStringLiteral("SELECT 1 FROM RDB$DATABASE"));

  QString Baslik, Metin;
  Testing::WhenModal<TForm>([&](TForm *B) {
    Baslik = B->Caption();
    for (QLabel *L : B->findChildren<QLabel *>())
      Metin += L->text();
    QTest::keyClick(B, Qt::Key_Escape);
  });
  QTest::mouseClick(F->btnYeni, Qt::LeftButton);
  Testing::Settle();
  EXPECT_EQ(Baslik, QStringLiteral("Soru"));
  EXPECT_TRUE(Metin.contains(QStringLiteral("Değişikliği kaydetmek istiyor musunuz?")));
  EXPECT_EQ(F->SQLEdit->toPlainText(), QStringLiteral("SELECT 1 FROM RDB$DATABASE"));

  // Yes: the save dialog opens in the SQL folder; the file gets the default extension.
  QString DiyalogKlasoru;
  Testing::WhenModal<TForm>([](TForm *B) { B->SetModalResult(IDYES); });
  Testing::WhenModal<QFileDialog>([&](QFileDialog *D) {
    DiyalogKlasoru = D->directory().absolutePath() + QLatin1Char('/');
    D->selectFile(Klasor + QStringLiteral("deneme"));
    static_cast<QDialog *>(D)->accept();
  });
  QTest::mouseClick(F->btnYeni, Qt::LeftButton);
  Testing::Settle();
  EXPECT_EQ(DiyalogKlasoru, Klasor);
  QFile Dosya(Klasor + QStringLiteral("deneme.SQL"));
  ASSERT_TRUE(Dosya.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(Dosya.readAll()), QStringLiteral("SELECT 1 FROM RDB$DATABASE"));
  EXPECT_TRUE(F->SQLEdit->toPlainText().isEmpty());
  EXPECT_EQ(F->LabelDosya->Caption(), QStringLiteral("..."));

  // Loading it back shows its name; an unchanged text closes without a question.
  Testing::WhenModal<QFileDialog>([&](QFileDialog *D) {
    D->selectFile(Klasor + QStringLiteral("deneme.SQL"));
    static_cast<QDialog *>(D)->accept();
  });
  QTest::mouseClick(F->btnYukle, Qt::LeftButton);
  Testing::Settle();
  EXPECT_EQ(F->SQLEdit->toPlainText(), QStringLiteral("SELECT 1 FROM RDB$DATABASE"));
  EXPECT_EQ(F->LabelDosya->Caption(), Klasor + QStringLiteral("deneme.SQL"));
  QTest::mouseClick(F->btnKapat, Qt::LeftButton);
  Testing::Settle();
  EXPECT_EQ(K_SQLMonitorWF, nullptr);
}

} // namespace

namespace {

// Closing with unsaved changes asks the same question: Cancel, or a Yes whose save dialog is
// cancelled, keeps the window; No closes it.
TEST_F(TSQLMonitorTesti, ClosingWithChangesAsksFirst) {
  ASSERT_TRUE(GirisYap());
  TK_SQLMonitorWF *F = Ac();
  ASSERT_NE(F, nullptr);
  F->SQLEdit->setFocus();
  Yaz(F, QStringLiteral("SELECT 1"));
  Testing::WhenModal<TForm>([](TForm *B) { QTest::keyClick(B, Qt::Key_Escape); });
  QTest::mouseClick(F->btnKapat, Qt::LeftButton);
  Testing::Settle();
  ASSERT_EQ(K_SQLMonitorWF, F);
  Testing::WhenModal<TForm>([](TForm *B) {
    Testing::WhenModal<QFileDialog>([](QFileDialog *D) { static_cast<QDialog *>(D)->reject(); });
    B->SetModalResult(IDYES);
  });
  QTest::mouseClick(F->btnKapat, Qt::LeftButton);
  Testing::Settle();
  ASSERT_EQ(K_SQLMonitorWF, F);
  Testing::WhenModal<TForm>([](TForm *B) { B->SetModalResult(IDNO); });
  QTest::mouseClick(F->btnKapat, Qt::LeftButton);
  Testing::Settle();
  EXPECT_EQ(K_SQLMonitorWF, nullptr);
}

// "Yetkili" holds "Oturumu Kapat", which needs no key: a clerk without the administrator
// level finds it in the menu bar and signs off with a click, while the SQL monitor (every
// desk's statements) and the administrator's items stay hidden under it; the administrator
// level sees the monitor.
TEST_F(TSQLMonitorTesti, EveryUserSignsOffThroughYetkiliAndOnlyTheAdministratorLevelSeesTheMonitor) {
  Personel(7, QStringLiteral("AHMET"), QStringLiteral("a1"), {QStringLiteral("REZLISTESI")});
  Personel(8, QStringLiteral("MEHMET"), QStringLiteral("m1"), {QStringLiteral("MISAFIRA_ADMIN")});
  ASSERT_TRUE(GirisYap(QStringLiteral("AHMET"), QStringLiteral("a1")));
  AnaF->SetMenu(AnaF->MainMenu1);
  AnaF->resize(1024, 700);
  Testing::Settle();
  QMenuBar *Bar = AnaF->findChild<QMenuBar *>();
  ASSERT_NE(Bar, nullptr);
  // The captions of the visible entries of a menu.
  auto Gorunenler = [](const QList<QAction *> &AActions) {
    QStringList L;
    for (QAction *A : AActions)
      if (A->isVisible() && !A->isSeparator())
        L << A->text().remove(QLatin1Char('&'));
    return L;
  };
  ASSERT_TRUE(Gorunenler(Bar->actions()).contains(QStringLiteral("Yetkili"))) << Gorunenler(Bar->actions()).join(',').toStdString();
  QMenu *Yetkili = AnaF->YYetkili1->QtMenu();
  ASSERT_NE(Yetkili, nullptr);
  const QStringList Kalemler = Gorunenler(Yetkili->actions());
  EXPECT_TRUE(Kalemler.contains(QStringLiteral("Oturumu Kapat"))) << Kalemler.join(',').toStdString();
  for (const char *Gizli : {"SQL Monitör", "Personel", "Genel Ayarlar", "Upgrade", "Silinen Kayıt Logları"})
    EXPECT_FALSE(Kalemler.contains(QString::fromUtf8(Gizli))) << Gizli;
  // The click on "Oturumu Kapat" brings the sign-in; the administrator level signs in.
  const int Once = Giris.Sayisi;
  Giris.Girise(QStringLiteral("MEHMET"), QStringLiteral("m1"));
  QAction *Kapat = AnaF->YOturumuKapat1->QtAction();
  const QRect Yer = Bar->actionGeometry(AnaF->YYetkili1->QtAction());
  QTest::mouseClick(Bar, Qt::LeftButton, {}, Yer.center());
  ASSERT_TRUE(Testing::WaitFor([&] { return Yetkili->isVisible(); }));
  QPixmap Resim = AnaF->grab();
  {
    QPainter P(&Resim);
    P.drawPixmap(AnaF->mapFromGlobal(Yetkili->pos()), Yetkili->grab());
  }
  Testing::SaveScreenshot(Resim, QStringLiteral("Yetkili_Personel.png"));
  QTest::mouseClick(Yetkili, Qt::LeftButton, {}, Yetkili->actionGeometry(Kapat).center());
  ASSERT_TRUE(Testing::WaitFor([&] { return Giris.Sayisi > Once && !ShellTest::TGirisSurucusu::Acik(); }));
  Testing::Settle();
  EXPECT_EQ(gDkZenvaraGenel->LoginUserName, QStringLiteral("MEHMET"));
  EXPECT_TRUE(Gorunenler(Yetkili->actions()).contains(QStringLiteral("SQL Monitör")))
      << Gorunenler(Yetkili->actions()).join(',').toStdString();
}

} // namespace
