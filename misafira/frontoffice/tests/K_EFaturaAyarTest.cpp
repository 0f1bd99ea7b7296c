// "e-Fatura Ayarları" inside the running program: the passwords written only when changed
// and always as bound parameters, the 25-character limit, the integrator-dependent layout,
// the stored templates, the search of the registered users, the connection test against
// the loopback DTP service and what closing does to the program-wide component.
#include "misafira/frontoffice/K_EFaturaAyarU.h"
#include "misafira/frontoffice/tests/K_OdaKartFixture.h"

#include "dklib/controls/DkDBEditU.h"
#include "dklib/controls/DkDBNavigatorU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/edoc/efatura/DkEFatura_DTPU.h"
#include "dklib/edoc/efatura/DkEFatura_OtelU.h"
#include "dklib/edoc/efatura/tests/OtelEFaturaFixture.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "testing/EventLoop.h"
#include "testing/ModalWindow.h"
#include "testing/Screenshot.h"
#include "testing/SqlLogClock.h"
#include "testing/ZlibBytes.h"

#include <QApplication>
#include <QDirIterator>
#include <QFileDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>

namespace {

using OnBuroTest::TOnBuroKartTesti;

// Fixture for the tests below. A test first inserts the rows it needs, then signs in, then opens
// the form through its menu item, because the program-wide component checked by some tests already
// exists right after the sign-in. The form is reached through the global K_EFaturaAyarF, which is
// null again once the form has closed, so a local copy of the pointer must not be used after a
// save or Esc.
class TEFaturaAyarTesti : public TOnBuroKartTesti {
protected:
  void SetUp() override {
    TOnBuroKartTesti::SetUp();
    // Both switches are set before any test signs in. This is an UPDATE, so it relies on the base
    // fixture having supplied the AYAR row with BLKODU 1; without that row it would change
    // nothing.
    Calistir(QStringLiteral("UPDATE AYAR SET EFATURA_KULLAN=1, EARSIV_KULLAN=1, VERGINO='1234567890' WHERE BLKODU=1"));
  }
  void TearDown() override {
    // Removes a form that a failed or unfinished test left open, before the base fixture takes
    // down what it stands on. After a normal close the pointer is null and the delete does
    // nothing.
    delete K_EFaturaAyarF;
    TOnBuroKartTesti::TearDown();
  }
  // Stores both passwords enciphered with ENDECRYPT and 8, which Cozulmus() undoes with -8.
  // AEntegrator is one more than the index of the radio item: the default 1 is item 0, and item 1
  // is saved as 2.
  void AyarSatiri(int AEntegrator = 1) {
    Calistir(QStringLiteral("INSERT INTO EFATURA_AYAR (BLKODU, ENTEGRATOR, FIRMA_KODU, WS_USER, WS_PWD, PORTAL_USER, "
                            "PORTAL_PWD) VALUES (1, ?, 'FIRMA1', 'otel', ENDECRYPT('Gizli-42', 8), 'portal', "
                            "ENDECRYPT('Portal-7', 8))"),
             {AEntegrator});
  }
  // Returns the global pointer after pending events have run, null if the click opened no form;
  // callers assert on it before going on.
  TK_EFaturaAyarF *Ac() {
    AnaF->MenuItem(QStringLiteral("YEFaturaAyarlari1"))->Click();
    Testing::Settle();
    return K_EFaturaAyarF;
  }
  // A tab by a click on its title.
  void Sekme(TTabSheet *ASayfa) {
    QTabBar *B = K_EFaturaAyarF->PageControl1->tabBar();
    const int I = ASayfa->TabIndex();
    QTest::mouseClick(B, Qt::LeftButton, {}, B->tabRect(I).center());
    Testing::Settle();
  }
  void Tikla(QWidget *AWidget) {
    QTest::mouseClick(AWidget, Qt::LeftButton);
    Testing::Settle();
  }
  // A radio item by a click on its indicator.
  void Secim(QWidget *AButon) {
    // A radio button reacts only over its indicator and label. In a wide button with a short label
    // the default click at the centre can fall into the empty part beside them, so the click is
    // placed 8 pixels from the left edge at half height.
    QTest::mouseClick(AButon, Qt::LeftButton, {}, QPoint(8, AButon->height() / 2));
    Testing::Settle();
  }
  // Replaces the content of a line edit: with everything selected, the first key overwrites the
  // old text. Any other kind of widget gets the text added at its cursor, and an empty AText
  // leaves the content as it was.
  void Yaz(QWidget *AEdit, const QString &AText) {
    AEdit->setFocus();
    if (auto *E = qobject_cast<QLineEdit *>(AEdit))
      E->selectAll();
    QTest::keyClicks(AEdit, AText);
    Testing::Settle();
  }
  // The column name is put into the statement as text because an identifier cannot be a bound
  // parameter. A NULL result also comes back as an empty string, so a test that must tell the two
  // apart needs its own isNull() check.
  QString Cozulmus(const char *AKolon) {
    return Oku(QStringLiteral("SELECT ENDECRYPT(%1, -8) FROM EFATURA_AYAR").arg(QString::fromLatin1(AKolon)))
        .toString();
  }
  // Reads the column without deciphering it, so a password comes back exactly as it lies in the
  // table and can be compared before and after a save.
  QString Saklanan(const char *AKolon) {
    return Oku(QStringLiteral("SELECT %1 FROM EFATURA_AYAR").arg(QString::fromLatin1(AKolon))).toString();
  }
  void Resim(const QString &AName) {
    EXPECT_FALSE(Testing::SaveScreenshot(K_EFaturaAyarF->grab(), AName).isEmpty());
  }
};

} // namespace

// The password boxes are loaded with the enciphered text. If a save took that for a newly typed
// password, it would encipher it a second time, and WS_PWD would no longer decipher to Gizli-42.
TEST_F(TEFaturaAyarTesti, UntouchedPasswordsStayAsStoredAndOnlyTheUserChanges) {
  AyarSatiri();
  const QString Ws = Saklanan("WS_PWD"), Portal = Saklanan("PORTAL_PWD");
  ASSERT_TRUE(GirisYap());
  TDkEFatura_Otel *Onceki = EFaturaOtel;
  ASSERT_NE(Onceki, nullptr);
  // A mark that a component made anew would not carry.
  Onceki->KPBHASds = QStringLiteral("işaret");
  ASSERT_NE(Ac(), nullptr);
  // The boxes show the stored texts, masked.
  EXPECT_EQ(K_EFaturaAyarF->EditWsPwd->Text(), Ws);
  EXPECT_EQ(K_EFaturaAyarF->EditWsPwd->echoMode(), QLineEdit::Password);
  Sekme(K_EFaturaAyarF->TabKullanici);
  Yaz(K_EFaturaAyarF->DBEditWS_USER, QStringLiteral("otel2"));
  // F2 goes to the form itself, not to the edit that has the focus; it saves and closes, which is
  // why the pointer is null right after.
  QTest::keyClick(K_EFaturaAyarF, Qt::Key_F2);
  Testing::Settle();
  EXPECT_EQ(K_EFaturaAyarF, nullptr);
  EXPECT_EQ(Saklanan("WS_USER"), QStringLiteral("otel2"));
  EXPECT_EQ(Saklanan("WS_PWD"), Ws);
  EXPECT_EQ(Saklanan("PORTAL_PWD"), Portal);
  EXPECT_EQ(Cozulmus("WS_PWD"), QStringLiteral("Gizli-42"));
  // Only the user changed: the program-wide component stays.
  EXPECT_EQ(EFaturaOtel, Onceki);
  // Comparing addresses is not enough, since a new component could be given the memory of the
  // deleted one; the mark rules that out.
  EXPECT_EQ(EFaturaOtel->KPBHASds, QStringLiteral("işaret"));
}

// No settings row is inserted here, so the form has to create it. The refused save comes first and
// must leave the table without even a row that lacks the password.
TEST_F(TEFaturaAyarTesti, ANewRowGetsBothPasswordsAndTheLimitKeepsEverythingUnsaved) {
  // The SQL log is on from the start.
  QFile Anahtar(Testing::Home() + QStringLiteral("sqldebug.txt"));
  // The switch file has to be complete and closed before the sign-in, so that the statements of
  // the whole run can reach the log.
  ASSERT_TRUE(Anahtar.open(QIODevice::WriteOnly));
  Anahtar.write("ALLSQL=1\r\n");
  Anahtar.close();
  Testing::TSqlLogTestClock Saat;
  Saat.Pass();
  ASSERT_TRUE(GirisYap());
  ASSERT_NE(Ac(), nullptr);
  Sekme(K_EFaturaAyarF->TabKullanici);
  // 26 characters: the message, nothing saved, the form stays.
  Yaz(K_EFaturaAyarF->EditWsPwd, QString(26, QLatin1Char('x')));
  QTest::keyClick(K_EFaturaAyarF, Qt::Key_F2);
  Testing::Settle();
  ASSERT_NE(K_EFaturaAyarF, nullptr);
  EXPECT_TRUE(Mesajlar.contains(QStringLiteral("Web servisi şifresi en fazla 25 karakter olabilir."))) << Mesajlar.join('|').toStdString();
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM EFATURA_AYAR")).toInt(), 0);

  // 25 characters are taken; the empty portal box is written too, enciphered. No file of
  // the SQL log holds the typed text.
  const QString Sifre = QStringLiteral("Y\"e\\n'i-Sifre-25-karakter").left(25);
  // The 26 characters are still in the box; Yaz() selects them first, so the box ends with exactly
  // 25 and not 51. The quote, backslash and apostrophe in the text would break a statement that
  // had the password pasted into it.
  Yaz(K_EFaturaAyarF->EditWsPwd, Sifre);
  QTest::keyClick(K_EFaturaAyarF, Qt::Key_F2);
  Testing::Settle();
  EXPECT_EQ(K_EFaturaAyarF, nullptr);
  EXPECT_EQ(Oku(QStringLiteral("SELECT BLKODU FROM EFATURA_AYAR")).toInt(), 1);
  EXPECT_EQ(Cozulmus("WS_PWD"), Sifre);
  // Needed beside the next check, because a NULL column would read as an empty password too.
  EXPECT_FALSE(Oku(QStringLiteral("SELECT PORTAL_PWD FROM EFATURA_AYAR")).isNull());
  EXPECT_EQ(Cozulmus("PORTAL_PWD"), QString());
  // Guards against an empty success: if no log were written, no file could contain the password
  // and the loop would prove nothing. The switch file is also matched by *.txt but does not
  // mention EFATURA_AYAR, so it cannot set this flag.
  bool LogVar = false;
  QDirIterator It(Testing::Home(), {QStringLiteral("*.txt"), QStringLiteral("*.log"), QStringLiteral("*.xml")},
                  QDir::Files, QDirIterator::Subdirectories);
  while (It.hasNext()) {
    QFile F(It.next());
    ASSERT_TRUE(F.open(QIODevice::ReadOnly));
    const QByteArray Icerik = F.readAll();
    LogVar = LogVar || Icerik.contains("EFATURA_AYAR");
    EXPECT_FALSE(Icerik.contains(Sifre.toUtf8())) << It.filePath().toStdString();
  }
  EXPECT_TRUE(LogVar) << "the SQL log wrote nothing";
}

TEST_F(TEFaturaAyarTesti, TheIntegratorDecidesTheFieldsAndItsChangeRebuildsTheComponent) {
  AyarSatiri();
  ASSERT_TRUE(GirisYap());
  ASSERT_NE(EFaturaOtel, nullptr);
  EFaturaOtel->KPBHASds = QStringLiteral("işaret");
  ASSERT_NE(Ac(), nullptr);
  K_EFaturaAyarF->resize(660, 600);
  Resim(QStringLiteral("EFaturaAyar_Genel.png"));
  Sekme(K_EFaturaAyarF->TabVarsayilan);
  Resim(QStringLiteral("EFaturaAyar_Varsayilan.png"));
  // The fields checked below lie on this page, and isVisible() is true only while all parents are
  // shown too; on another page each of them would report false.
  Sekme(K_EFaturaAyarF->TabKullanici);
  TK_EFaturaAyarF *F = K_EFaturaAyarF;
  EXPECT_TRUE(F->DBEditFIRMA_KODU->isVisible());
  EXPECT_FALSE(F->DBComboEFATURA_XSLT_NAME->isVisible());
  // The order makes each click a real change: the stored row starts on item 0, so the cases go 1,
  // 2 and back to 0. Item 0 shows the company code, item 2 the template name and item 1 neither.
  const struct {
    int Secim;
    bool FirmaKodu, SablonAdi;
  } Durumlar[] = {{1, false, false}, {2, false, true}, {0, true, false}};
  for (const auto &D : Durumlar) {
    Secim(F->DBRadioGroupEntegrator->Buttons(D.Secim));
    EXPECT_EQ(F->DBEditFIRMA_KODU->isVisible(), D.FirmaKodu) << D.Secim;
    EXPECT_EQ(F->LabelFirmaKodu->isVisible(), D.FirmaKodu) << D.Secim;
    EXPECT_EQ(F->DBComboEFATURA_XSLT_NAME->isVisible(), D.SablonAdi) << D.Secim;
    EXPECT_EQ(F->LabelSablonAdi->isVisible(), D.SablonAdi) << D.Secim;
    if (D.Secim == 2)
      Resim(QStringLiteral("EFaturaAyar_Kullanici.png"));
  }
  // EDM saved: the component is made anew for it.
  Secim(F->DBRadioGroupEntegrator->Buttons(1));
  // Saves and closes the form, so F is not used from here on.
  Tikla(F->btnTamam);
  EXPECT_EQ(K_EFaturaAyarF, nullptr);
  // Item index 1 is stored as 2, and the program-wide EntegratorTipi must follow without a new
  // sign-in.
  EXPECT_EQ(Oku(QStringLiteral("SELECT ENTEGRATOR FROM EFATURA_AYAR")).toInt(), 2);
  EXPECT_EQ(EntegratorTipi, 2);
  ASSERT_NE(EFaturaOtel, nullptr);
  EXPECT_NE(EFaturaOtel->KPBHASds, QStringLiteral("işaret"));
  EXPECT_EQ(EFaturaOtel->IntegratorType(), DkEGenelU::IT_EDM);
}

TEST_F(TEFaturaAyarTesti, ATemplateIsStoredCompressedAndRemovedOnYes) {
  AyarSatiri();
  const QByteArray Xslt = "<?xml version=\"1.0\"?><xsl:stylesheet version=\"1.0\" "
                          "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\"><!-- Şablon --></xsl:stylesheet>";
  const QString Dosya = Testing::Home() + QStringLiteral("sablon.xslt");
  {
    // The inner block closes the file, so its bytes are on disk before the program reads them.
    QFile F(Dosya);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(Xslt);
  }
  ASSERT_TRUE(GirisYap());
  ASSERT_NE(Ac(), nullptr);
  TK_EFaturaAyarF *F = K_EFaturaAyarF;
  EXPECT_EQ(F->ComboEditSablonDosyasi->Text(), QStringLiteral("Yok"));
  // Registered before the click, because the dialog runs its own modal loop and Tikla() does not
  // return until it is closed.
  Testing::WhenModal<QFileDialog>([Dosya](QFileDialog *D) {
    D->selectFile(Dosya);
    if (auto *Edit = D->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
      Edit->setText(Dosya);
    // accept() is protected in QFileDialog, so it is called by name through the meta object.
    QMetaObject::invokeMethod(D, "accept");
  });
  // One button does both jobs: while the box says "Yok" it asks for a file, and while it says
  // "Var" it offers to remove the stored template.
  Tikla(F->btnSablonDosyasi);
  EXPECT_EQ(F->ComboEditSablonDosyasi->Text(), QStringLiteral("Var"));
  EXPECT_EQ(F->ComboEditSablonDosyasiEArsiv->Text(), QStringLiteral("Yok"));
  EXPECT_TRUE(Mesajlar.contains(QStringLiteral("İşlem tamamlandı.")));
  {
    // Read over a connection of its own, so the template is found only if it was committed at
    // once, before the form is saved. The local name Saklanan hides the fixture's method inside
    // this block.
    auto C = Testing::OpenConnection(Yol);
    const QByteArray Saklanan = C->ExecSQLScalar(QStringLiteral("SELECT EFATURA_SABLON FROM EFATURA_AYAR")).toByteArray();
    EXPECT_EQ(Inflate(Saklanan), Xslt);
  }
  // The passwords were not touched by that save.
  EXPECT_EQ(Cozulmus("WS_PWD"), QStringLiteral("Gizli-42"));

  // No keeps it, Yes removes it.
  Cevap = mrNo;
  Tikla(F->btnSablonDosyasi);
  // value(0) gives an empty string if no question was asked, so the check fails instead of reading
  // past an empty list.
  EXPECT_EQ(Sorular.value(0), QStringLiteral("Şablon silinecek.\r\nDevam etmek istiyor musunuz?"));
  EXPECT_EQ(F->ComboEditSablonDosyasi->Text(), QStringLiteral("Var"));
  Cevap = mrYes;
  Tikla(F->btnSablonDosyasi);
  EXPECT_EQ(F->ComboEditSablonDosyasi->Text(), QStringLiteral("Yok"));
  EXPECT_TRUE(Oku(QStringLiteral("SELECT EFATURA_SABLON FROM EFATURA_AYAR")).isNull());
  // A later save does not bring it back.
  Tikla(F->btnTamam);
  EXPECT_TRUE(Oku(QStringLiteral("SELECT EFATURA_SABLON FROM EFATURA_AYAR")).isNull());
}

TEST_F(TEFaturaAyarTesti, TheSearchFindsThePlainTextOnly) {
  ASSERT_TRUE(EDevletSorgusunuKapat());
  // Each wrong row catches one way of misreading the search text a'%_. As wildcards, % and _ would
  // also match rows 2 and 4; row 4 still matches if only _ is left as a wildcard; row 3 would come
  // up if the apostrophe were lost. Only row 1 holds the four characters as they are.
  const struct {
    int Kod;
    const char *Unvan;
  } Satirlar[] = {{1, "Deniz a'%_ Turizm"}, {2, "a'b Otelcilik"}, {3, "ab Turizm"}, {4, "a'%X Ltd"}};
  for (const auto &S : Satirlar)
    Calistir(QStringLiteral("INSERT INTO EFATURA_FIRMA (BLKODU, VERGI_NO, TICARI_UNVANI, POSTA_KUTUSU) "
                            "VALUES (?, '1111111111', ?, 'urn:mail:defaultpk@x')"),
             {S.Kod, QString::fromUtf8(S.Unvan)});
  ASSERT_TRUE(GirisYap());
  ASSERT_NE(Ac(), nullptr);
  TK_EFaturaAyarF *F = K_EFaturaAyarF;
  ASSERT_TRUE(F->TabMukellef->TabVisible());
  Sekme(F->TabMukellef);
  EXPECT_EQ(F->Mukellef_Q->RecordCount(), 4);
  Yaz(F->EditMukArama, QStringLiteral("a'%_"));
  // Typing alone starts the search, so the test waits for the count to leave 4. Active() is asked
  // first because a closed query has no count worth comparing.
  ASSERT_TRUE(Testing::WaitFor([F] { return F->Mukellef_Q->Active() && F->Mukellef_Q->RecordCount() != 4; }));
  EXPECT_EQ(F->Mukellef_Q->RecordCount(), 1);
  EXPECT_EQ(F->Mukellef_Q->FieldByName(QStringLiteral("BLKODU"))->AsInteger(), 1);
  F->resize(660, 600);
  Resim(QStringLiteral("EFaturaAyar_Mukellef.png"));
}

TEST_F(TEFaturaAyarTesti, TheConnectionTestUsesTheSavedPasswordAndTamamStoresTheNewOne) {
  ASSERT_TRUE(Testing::TestCertificates().Error.isEmpty());
  // The loopback service presents a certificate from the test authority, which must be trusted
  // before the first connection is made.
  Net::SetAdditionalTrustedCertificates(Testing::TestCertificates().CaPem);
  Testing::TLoopbackSoapServer Server{TDkEFatura_DTP::ServiceNamespace()};
  OtelEFaturaTest::Replies(Server);
  QFile S(Testing::Home() + QStringLiteral("efatura_server.txt"));
  ASSERT_TRUE(S.open(QIODevice::WriteOnly));
  // This file points the program to the loopback address; it is written and closed before the
  // sign-in.
  S.write(("dtp=" + Server.Url()).toUtf8());
  S.close();
  AyarSatiri();
  ASSERT_TRUE(GirisYap());
  ASSERT_NE(Ac(), nullptr);
  TK_EFaturaAyarF *F = K_EFaturaAyarF;
  Sekme(F->TabKullanici);
  // The new password is only in the box at this point. The test button must send the stored one,
  // deciphered, and must not save what was typed.
  Yaz(F->EditWsPwd, QStringLiteral("Yeni-99"));
  Tikla(F->DkSpeedButton21);
  EXPECT_TRUE(Mesajlar.contains(QStringLiteral("Entegratör bağlantısı başarılı."))) << Mesajlar.join('|').toStdString();
  bool Giris = false;
  // Searches the bodies of all recorded requests, since the order of the calls does not matter
  // here, only that one of them carried the stored password in plain form.
  for (const auto &C : Server.Calls())
    if (C.Body.contains("Gizli-42"))
      Giris = true;
  EXPECT_TRUE(Giris) << Server.Operations().join(',').toStdString();
  EXPECT_EQ(Cozulmus("WS_PWD"), QStringLiteral("Gizli-42"));
  QTest::keyClick(F, Qt::Key_F2);
  Testing::Settle();
  EXPECT_EQ(Cozulmus("WS_PWD"), QStringLiteral("Yeni-99"));
  // Saving one password leaves the other alone: the portal box was not touched, so its column
  // still deciphers to the old text.
  EXPECT_EQ(Cozulmus("PORTAL_PWD"), QStringLiteral("Portal-7"));
}

TEST_F(TEFaturaAyarTesti, TheListIsEditedWithItsNavigatorAndKapatDropsTheEdits) {
  AyarSatiri();
  // The next key is one above the generator's value, so the row added below must get 41.
  Calistir(QStringLiteral("SET GENERATOR EFATURA_FIRMA_GEN TO 40"));
  ASSERT_TRUE(GirisYap());
  // The list tab after the sign-in (with the marker there the sign-in would start the list
  // thread, whose own tests are elsewhere).
  ASSERT_TRUE(EDevletSorgusunuKapat());
  ASSERT_NE(Ac(), nullptr);
  TK_EFaturaAyarF *F = K_EFaturaAyarF;
  Sekme(F->TabMukellef);
  TDataSet *Q = F->Mukellef_Q;
  // A new row by the navigator: the key from the generator, committed at once.
  Tikla(F->DBNavigatorMukellef->Buttons(nbInsert));
  ASSERT_EQ(Q->State(), dsInsert);
  // Typed into the grid's cells.
  F->window()->activateWindow();
  // Activation takes effect only later, and without an active window focusWidget() is null, so the
  // keys sent below would have no target.
  ASSERT_TRUE(Testing::WaitFor([F] { return F->window()->isActiveWindow(); }));
  F->DBGridMukellef->setFocus();
  // The first key opens the cell's editor, which takes the rest.
  QTest::keyClicks(F->DBGridMukellef, QStringLiteral("2"));
  // The first 2 went to the grid and became the first character in the editor; these nine complete
  // the ten digits that the query below looks for.
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("222222222"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Yeni Turizm"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  Testing::Settle();
  // The row is read back right after posting, while the form is still open and its own save has
  // not run.
  Tikla(F->DBNavigatorMukellef->Buttons(nbPost));
  EXPECT_EQ(Oku(QStringLiteral("SELECT BLKODU FROM EFATURA_FIRMA WHERE VERGI_NO='2222222222'")).toInt(), 41);
  // Delete: No keeps it, Yes removes it.
  Cevap = mrNo;
  // Works on the current row, the one just posted and the only one in the table, so the count
  // stays 1 after No and falls to 0 after Yes.
  Tikla(F->DBNavigatorMukellef->Buttons(nbDelete));
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM EFATURA_FIRMA")).toInt(), 1);
  Cevap = mrYes;
  Tikla(F->DBNavigatorMukellef->Buttons(nbDelete));
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM EFATURA_FIRMA")).toInt(), 0);

  // A changed user and a typed password, then Esc: nothing is stored.
  Sekme(F->TabKullanici);
  Yaz(F->DBEditWS_USER, QStringLiteral("baska"));
  Yaz(F->EditWsPwd, QStringLiteral("Yeni-1"));
  // Esc must drop both kinds of edit: the user name sits in a data-bound control, the password in
  // a plain box that only a save would write.
  QTest::keyClick(F, Qt::Key_Escape);
  Testing::Settle();
  EXPECT_EQ(K_EFaturaAyarF, nullptr);
  EXPECT_EQ(Saklanan("WS_USER"), QStringLiteral("otel"));
  EXPECT_EQ(Cozulmus("WS_PWD"), QStringLiteral("Gizli-42"));
}
