// The bulk mail form: the user's road over a hotel database's accounts to a real SMTP
// server on the loopback address, the address mode of the report preview, the merge and
// path rules, and the failures that keep the message files for the unsent list (the mail
// library's stand-in counts what is sent there).
#include "dklib/dkmailer/DkMailer.h"
#include "dklib/dkmailer/MailFormU.h"

#include "dklib/controls/DKProgressU.h"
#include "dklib/controls/DkDBEditU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/dkmailer/toplu/tests/TopluTestOrtak.h"
#include "platform/db/Fields.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "testing/DkTestConnection.h"
#include "testing/EventLoop.h"
#include "testing/HotelDatabase.h"
#include "testing/Keys.h"
#include "testing/ModalWindow.h"
#include "testing/Screenshot.h"
#include "testing/SmtpTestServer.h"
#include "testing/TestCertificates.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QJsonArray>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTcpServer>
#include <QTextBrowser>
#include <QTest>
#include <gtest/gtest.h>

using TopluTest::DosyaYaz;
using TopluTest::KayitciCagrilari;

namespace {

// A real mouse click instead of a direct call, so the widget's own enabled state and handlers take
// part.
void Tikla(QWidget *W) { QTest::mouseClick(W, Qt::LeftButton, {}, W->rect().center()); }

void Yaz(TEdit *E, const QString &AText) {
  E->setFocus();
  E->selectAll();
  // The old text is deleted by a key of its own, because an empty AText types nothing and would
  // leave it in place.
  QTest::keyClick(E, Qt::Key_Delete);
  Testing::TypeText(E, AText);
}

void SayfaSec(TMailFormF *F, TTabSheet *S) {
  const int I = F->PageControl1->indexOf(S);
  // The page is changed by a click on its tab, so whatever the form does on a page change runs
  // too.
  QTest::mouseClick(F->PageControl1->tabBar(), Qt::LeftButton, {}, F->PageControl1->tabBar()->tabRect(I).center());
}

void EditorSec(TMailFormF *F, int AModu) {
  // The button is found by its caption, since the order of the child widgets need not be that of
  // the items. AModu is the index into Items.
  const QList<QRadioButton *> R = F->RadioEditor->findChildren<QRadioButton *>();
  for (QRadioButton *B : R)
    if (B->text() == F->RadioEditor->Items().Strings(AModu))
      Tikla(B);
}

} // namespace

class MailFormu : public testing::Test {
protected:
  void SetUp() override {
    // Accepting keeps the message from opening a window that would block the test. A yes/no
    // question takes the next answer from Cevaplar, where the tests put 6 to go on; with none
    // waiting it gets 7.
    G.OnMessageHook = [this](bool &AAccept, DkGenel::TMesajHookType ATur, const QString &AText, int &AResult) {
      Mesajlar << AText;
      AAccept = true;
      if (ATur == DkGenel::mhtMesajYesNo)
        AResult = Cevaplar.isEmpty() ? 7 : Cevaplar.takeFirst();
    };
    M.DkGenel = &G;
    M.OnBitti = [this](const QStringList &AListe, const QStringList &ABasarili) {
      // One entry in each list for every run of the sending, so {0, 2} means two runs with none
      // and two mails sent.
      Listeler << AListe.size();
      Basarililar << ABasarili.size();
    };
    TopluTest::KayitciTemizle();
  }
  void TearDown() override {
    // The clock and the wait are shared by all mailers, and the tests replace them with lambdas
    // that refer to their own locals. They are put back before another test could call into those.
    TDkMailer::Saat = [] { return QDateTime::currentMSecsSinceEpoch(); };
    TDkMailer::Bekle = [](unsigned AMs) { TDkGenelCmp::DkDelay(AMs); };
    qunsetenv("DK_MAIL_KAYITCI_HATA");
    qunsetenv("DK_MAIL_KAYITCI_HATALI");
    qunsetenv("SSL_CERT_FILE");
  }

  // The sender's settings typed into the form.
  static void Ayarla(TMailFormF *F, int APort, const QString &AParola, const QString &AKonu) {
    // EditALICI is not filled here: in list mode the receivers come from the dataset, and in
    // address mode each test gives them itself.
    Yaz(F->EditHOST, "127.0.0.1");
    Yaz(F->EditPORT, QString::number(APort));
    Yaz(F->EditSENDER, "otel@x.example");
    Yaz(F->EditDISPLAY, "Deniz Otel");
    Yaz(F->EditUSER, "posta");
    Yaz(F->EditPASS, AParola);
    Yaz(F->EditKONU, AKonu);
  }
  // "Gönder" and the run inside the sending panel; the panel closes itself at the end.
  void Gonder(TMailFormF *F) {
    // Cleared first, so that the expectations see the messages of this run alone.
    Mesajlar.clear();
    Tikla(F->BtnGonder);
    Testing::Settle();
  }
  // Each sending gets a folder of its own below this one; an empty root means that nothing is left
  // unsent.
  QDir MailKoku() const { return QDir(G.TempDizini() + "Mail"); }

  TDkGenelCmp G;
  TDkMailer M;
  QStringList Mesajlar;
  QList<int> Cevaplar;
  QList<int> Listeler, Basarililar;
};

TEST_F(MailFormu, ListModeSendsEveryRowItsMergedMailThroughTheServer) {
  const Testing::TTestCertificates &C = Testing::TestCertificates();
  ASSERT_TRUE(C.Error.isEmpty()) << C.Error.toStdString();
  TopluTest::TestOtoritesiniGuven(C.CaPem);
  Testing::TSmtpTestServer S(Testing::TSmtpTestServer::kMaildir, C.ServerCertFile(), C.ServerKeyFile());
  ASSERT_GT(S.Port, 0) << S.Error.toStdString();
  auto Con = Testing::OpenConnection(Testing::HotelDatabase());
  Con->ExecSQL("INSERT INTO CARI (BLKODU, ADI, EMAIL) VALUES (1, 'Ali', 'ali@x.example')");
  Con->ExecSQL("INSERT INTO CARI (BLKODU, ADI, EMAIL) VALUES (2, 'Veli', 'veli@x.example')");
  Con->ExecSQL("INSERT INTO CARI (BLKODU, ADI, EMAIL) VALUES (3, 'Ayşe', 'ayse@x.example')");
  Con->Commit();
  TDkAdQuery Q;
  // The query runs on the connection that inserted the rows and starts on the first of them, Ali,
  // whom the preview shows later.
  Q.SetConnection(Con.get());
  Q.SQL()->SetText("SELECT BLKODU, ADI, EMAIL FROM CARI ORDER BY BLKODU");
  Q.Open();
  TDkLangComboBox Alanlar;
  // Items and FieldList run in parallel: the shown name and the field behind it. The empty first
  // pair gives no row, hence one record in the form's field list.
  Alanlar.Items().Add("");
  Alanlar.FieldList().Add("");
  Alanlar.Items().Add(QStringLiteral("Adı"));
  Alanlar.FieldList().Add("ADI");
  const QString Logo = Testing::Home() + "logo.png", Ek = Testing::Home() + "fiyatlar.pdf";
  {
    QImage Resim(24, 24, QImage::Format_RGB32);
    Resim.fill(Qt::darkCyan);
    ASSERT_TRUE(Resim.save(Logo, "PNG"));
  }
  DosyaYaz(Ek, "%PDF-1.4 fiyatlar");

  bool Goruldu = false;
  // Set up before Execute, which does not return until the form is closed; a look registered
  // afterwards would come too late.
  Testing::WhenModal<TMailFormF>([&](TMailFormF *F) {
    Goruldu = true;
    EXPECT_EQ(F->Caption(), "Toplu Mail");
    EXPECT_FALSE(F->PanelAdres->isVisible());
    EXPECT_TRUE(F->GroupSpam->isVisible());
    // The subject is not merged with this placeholder: the mails below carry "[ADI]" exactly as
    // typed.
    Ayarla(F, S.Port, "gizli", QStringLiteral("Kampanya [ADI]"));
    // The body as HTML text; the field list pastes the row's placeholder at the caret.
    QApplication::setActiveWindow(F);
    EditorSec(F, 1);
    EXPECT_TRUE(F->MemoHTML->isVisible());
    EXPECT_FALSE(F->XHtmlEditor->isVisible());
    // The focus and the typed word come before the double click, because the placeholder goes in
    // where the caret stands.
    F->MemoHTML->setFocus();
    Testing::TypeText(F->MemoHTML, "Merhaba ");
    ASSERT_EQ(F->RxFieldList->RecordCount(), 1);
    // The click goes to the grid's viewport, whose coordinates visualRect uses. The row pastes
    // [CARI.ADI], the field's origin in the query, not the shown name.
    QTest::mouseDClick(F->GridAlanlar->viewport(), Qt::LeftButton, {}, F->GridAlanlar->visualRect(F->GridAlanlar->model()->index(0, 0)).center());
    Testing::Settle();
    Testing::TypeText(F->MemoHTML, " <img src='file://" + Logo + "'>");
    EXPECT_EQ(F->MemoHTML->toPlainText(), "Merhaba [CARI.ADI] <img src='file://" + Logo + "'>");
    // One attachment through the file dialog.
    SayfaSec(F, F->TabEkler);
    // A modal look inside another one. It too has to be ready before the click that opens the
    // dialog.
    Testing::WhenModal<QFileDialog>([&](QFileDialog *D) {
      // The name is that of the file line in Qt's own dialog; other dialogs may not have it, so
      // selectFile is called as well.
      if (auto *E = D->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
        E->setText(Ek);
      D->selectFile(Ek);
      // accept is protected in QFileDialog, so it is called by name through the meta object.
      QMetaObject::invokeMethod(D, "accept", Qt::DirectConnection);
    });
    Tikla(F->BtnEkEkle);
    EXPECT_EQ(F->Ekler_T->RecordCount(), 1);
    SayfaSec(F, F->TabOnizleme);
    // The preview merges the text with the row the query stands on, the first one.
    EXPECT_TRUE(F->Onizleme->toPlainText().startsWith("Merhaba Ali")) << F->Onizleme->toPlainText().toStdString();
    SayfaSec(F, F->TabMesaj);
    Testing::SaveScreenshot(F->grab(), "toplu_mail.png");
    Gonder(F);
    EXPECT_TRUE(Mesajlar.contains(QStringLiteral("Gönderim tamamlandı."))) << Mesajlar.join("|").toStdString();
    F->Close();
  });
  // The last argument picks the mode: false takes the receivers from the EMAIL field of the rows,
  // true from typed addresses.
  M.Execute(&Alanlar, &Q, "EMAIL", 3, false);
  ASSERT_TRUE(Goruldu);

  const QList<QByteArray> Mails = S.Mails();
  ASSERT_EQ(Mails.size(), 3);
  QStringList Alicilar;
  for (const QByteArray &Mail : Mails) {
    const QString D = TopluTest::Describe(Mail);
    // The rest of the first "To: " line, which is the bare address.
    const QString Alici = D.section("To: ", 1).section('\n', 0, 0);
    Alicilar << Alici;
    // The order in which the server lists the mails is not relied on, so the name is derived from
    // the receiver, and the addresses are sorted before they are compared.
    const QString Ad = Alici == "ali@x.example" ? "Ali" : Alici == "veli@x.example" ? "Veli" : QStringLiteral("Ayşe");
    EXPECT_TRUE(D.contains(QStringLiteral("Subject: Kampanya [ADI]\n"))) << D.toStdString();
    // The path in the image source has become the content id of the embedded image, and the text
    // is wrapped in a paragraph.
    EXPECT_TRUE(D.contains("text/html|utf-8|||<p>Merhaba " + Ad + " <img src=\"cid:logo.png\"></p>\n")) << D.toStdString();
    // The same mail as plain text: the image is gone, and the space that stood before it remains.
    EXPECT_TRUE(D.contains("text/plain|utf-8|||Merhaba " + Ad + " \n")) << D.toStdString();
    EXPECT_TRUE(D.contains("|logo.png|<logo.png>|\\x89PNG")) << D.toStdString();
    EXPECT_TRUE(D.contains("application/octet-stream||fiyatlar.pdf||%PDF-1.4 fiyatlar")) << D.toStdString();
    EXPECT_TRUE(D.contains("From: Deniz Otel <otel@x.example>\n")) << D.toStdString();
  }
  Alicilar.sort();
  EXPECT_EQ(Alicilar, QStringList({"ali@x.example", "ayse@x.example", "veli@x.example"}));
  // One run, three mails sent.
  EXPECT_EQ(Basarililar, QList<int>{3});
  // The message files and their folder are gone.
  EXPECT_TRUE(MailKoku().entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(MailFormu, TheReportPreviewsCallMailsEveryTypedAddressAndTheSender) {
  M.KutuphaneDizini = QStringLiteral(DK_MAIL_KAYITCI_DIR);
  // The semicolon at the end adds no empty receiver.
  M.AliciMail = "a@x.example;b@x.example;";
  M.Konu = "Rapor";
  M.EklenecekDosya = Testing::Home() + "rapor.pdf";
  DosyaYaz(M.EklenecekDosya, "%PDF");
  bool Goruldu = false;
  Testing::WhenModal<TMailFormF>([&](TMailFormF *F) {
    Goruldu = true;
    EXPECT_TRUE(F->SrkMail);
    EXPECT_TRUE(F->PanelAdres->isVisible());
    EXPECT_FALSE(F->GroupSpam->isVisible());
    EXPECT_FALSE(F->GridAlanlar->isVisible());
    EXPECT_EQ(F->EditKONU->Text(), "Rapor");
    // The third choice of the editor group; the text is typed into MemoHTML in this mode too.
    EXPECT_EQ(F->EditorModu(), 2);
    EXPECT_EQ(F->Ekler_T->RecordCount(), 1);
    Ayarla(F, 25, "gizli", "Rapor");
    // This box adds the sender's own address to the receivers, after the typed ones.
    Tikla(F->CheckCOPY);
    F->MemoHTML->setFocus();
    Testing::TypeText(F->MemoHTML, "Ekte");
    Gonder(F);
    F->Close();
  });
  M.Execute(nullptr, nullptr, "", 0, true);
  ASSERT_TRUE(Goruldu);
  QStringList Alicilar, Kayitlar;
  for (const QJsonObject &O : KayitciCagrilari()) {
    if (O["call"] == "Send") {
      Alicilar << O["receiver"].toString();
      // Every composed mail has the same subject, the one attachment and the sender as
      // "name<address>".
      EXPECT_EQ(O["subject"].toString(), "Rapor");
      EXPECT_EQ(O["files"].toArray().size(), 1);
      EXPECT_EQ(O["display"].toString(), "Deniz Otel<otel@x.example>");
    }
    if (O["call"] == "IdMessageSaveToFile")
      Kayitlar << QFileInfo(O["file"].toString()).fileName();
  }
  EXPECT_EQ(Alicilar, QStringList({"a@x.example", "b@x.example", "otel@x.example"}));
  // The message file is named after its receiver, which is how the later tests tell whose mail was
  // kept.
  EXPECT_EQ(Kayitlar, QStringList({"a@x.example.msg", "b@x.example.msg", "otel@x.example.msg"}));
  EXPECT_EQ(Basarililar, QList<int>{3});
}

TEST_F(MailFormu, WithoutTheLibraryNothingOpens) {
  // The home folder has no mail library in it.
  M.KutuphaneDizini = Testing::Home();
  bool Acildi = false;
  // Catches any modal window, so the test notices if the form opens after all.
  Testing::TModalDriver D([&](QWidget *) {
    Acildi = true;
    return true;
  });
  M.Execute(nullptr, nullptr, "", 0, true);
  EXPECT_FALSE(Acildi);
  // The whole list is compared: one message and no other.
  EXPECT_EQ(Mesajlar, QStringList{QStringLiteral("\"DkMail.so\" Bulunamadı")});
  EXPECT_TRUE(KayitciCagrilari().isEmpty());
}

TEST(MailFormKurallari, PlaceholdersMergeByOriginOrNameInExactCase) {
  TMailFormF F;
  TDkMemoryData T;
  T.FieldDefs().Add("ADI", ftWideString, 30);
  T.FieldDefs().Add("SOYADI", ftWideString, 30);
  T.CreateDataSet();
  // ADI gets an origin and SOYADI gets none, which makes the difference in the next expectation.
  T.FieldByName("ADI")->Origin = "CARI.ADI";
  T.Append();
  T.FieldByName("ADI")->SetAsString("Ali");
  T.FieldByName("SOYADI")->SetAsString("Veli");
  T.Post();
  F.Ds = &T;
  // A field with an origin answers to it alone, so [CARI.ADI] is filled and [ADI] stays. SOYADI
  // has none and answers to its name. The wrong case matches nothing, and what does not match
  // stays in the text.
  EXPECT_EQ(F.MesajAlanDoldur("[ADI] [CARI.ADI] [adi] [SOYADI] [soyadi]"), "[ADI] Ali [adi] Veli [soyadi]");
  // In address mode there are no rows to merge, so even a name that matched above is left as
  // typed.
  F.SrkMail = true;
  EXPECT_EQ(F.MesajAlanDoldur("[SOYADI]"), "[SOYADI]");
}

TEST(MailFormKurallari, ALocalImageSourceGivesItsFileAndContentId) {
  // A path with a drive letter loses the slash before it and gets backslashes; another keeps its
  // slashes. %20 becomes a space, and %C3%A7 is read as UTF-8 and gives one letter. The scheme
  // counts in capitals too.
  const struct {
    const char *Src, *Yol, *Id;
  } Durumlar[] = {
      {"file:///C:/My%20Pics/logo.png", "C:\\My Pics\\logo.png", "logo.png"},
      {"file:///tmp/resim%20ler/a.gif", "/tmp/resim ler/a.gif", "a.gif"},
      {"file:///home/otel/%C3%A7i%C3%A7ek.png", "/home/otel/çiçek.png", "çiçek.png"},
      {"FILE:///D:/x.jpg", "D:\\x.jpg", "x.jpg"},
  };
  for (const auto &D : Durumlar) {
    EXPECT_EQ(TMailFormF::YerelResimYolu(QString::fromUtf8(D.Src)), QString::fromUtf8(D.Yol)) << D.Src;
    // The content id is what follows the last separator, be it a slash or a backslash.
    EXPECT_EQ(TMailFormF::IcerikKimligi(QString::fromUtf8(D.Yol)), QString::fromUtf8(D.Id)) << D.Src;
  }
}

// --- Failures and the unsent list ---------------------------------------------------------------------

TEST_F(MailFormu, ARefusedLoginKeepsTheFilesForTheUnsentListWhichSendsThemLater) {
  const Testing::TTestCertificates &C = Testing::TestCertificates();
  ASSERT_TRUE(C.Error.isEmpty()) << C.Error.toStdString();
  TopluTest::TestOtoritesiniGuven(C.CaPem);
  // Two servers for the two halves of the test: the first refuses the login, the second takes the
  // mails.
  Testing::TSmtpTestServer Ret(Testing::TSmtpTestServer::kAuthRefused, C.ServerCertFile(), C.ServerKeyFile());
  Testing::TSmtpTestServer S(Testing::TSmtpTestServer::kMaildir, C.ServerCertFile(), C.ServerKeyFile());
  ASSERT_GT(Ret.Port, 0) << Ret.Error.toStdString();
  ASSERT_GT(S.Port, 0) << S.Error.toStdString();
  const QDateTime Damga(QDate(2026, 3, 14), QTime(9, 26, 53));
  // A fixed time, because the folder name below contains it to the second.
  TDkMailer::Saat = [Damga] { return Damga.toMSecsSinceEpoch(); };
  M.AliciMail = "a@x.example;b@x.example";
  bool Goruldu = false;
  Testing::WhenModal<TMailFormF>([&](TMailFormF *F) {
    Goruldu = true;
    // The slash cannot stand in a folder name and shows up as "_" from here on.
    Ayarla(F, Ret.Port, "yanlis", "Duyuru/Mart");
    Testing::TypeText(F->MemoHTML, "Bahar fiyatlari");
    Gonder(F);
    EXPECT_TRUE(Mesajlar.contains(QStringLiteral("Geçersiz kullanıcı adı veya parolası."))) << Mesajlar.join("|").toStdString();
    EXPECT_TRUE(F->MemoHata->toPlainText().contains("Authorization failed")) << F->MemoHata->toPlainText().toStdString();
    const QString Klasor = MailKoku().filePath("[Duyuru_Mart] [2026_03_14_09_26_53]");
    // The refused login stopped the run, so both mails are kept, not just the first.
    EXPECT_EQ(QDir(Klasor).entryList({"*.msg"}, QDir::Files), QStringList({"a@x.example.msg", "b@x.example.msg"}));
    // The unsent page lists the sending.
    SayfaSec(F, F->TabGonderilemeyen);
    // The same button sends something else on this page, so its caption changes with it.
    EXPECT_EQ(F->BtnGonder->text(), QStringLiteral("Seçili Gönderilemeyen Mailleri Gönder"));
    EXPECT_TRUE(F->BtnTemizle->isVisible());
    ASSERT_EQ(F->Gonderilmeyen_M->RecordCount(), 1);
    // The subject, the number and the time are those of the folder: its changed name, its two
    // files and its stamp.
    EXPECT_EQ(F->Gonderilmeyen_M->FieldByName("KONU")->AsString(), "Duyuru_Mart");
    EXPECT_EQ(F->Gonderilmeyen_M->FieldByName("ADET")->AsInteger(), 2);
    EXPECT_EQ(F->Gonderilmeyen_M->FieldByName("TARIH")->AsDateTime(), QDateTimeToDateTime(Damga));
    Testing::SaveScreenshot(F->grab(), "toplu_mail_gonderilemeyenler.png");
    // With the right password, from the unsent list.
    Yaz(F->EditPORT, QString::number(S.Port));
    Yaz(F->EditPASS, "gizli");
    SayfaSec(F, F->TabGonderilemeyen);
    // The answer has to wait in the list before the double click, which asks the question at once.
    Cevaplar = {6};
    Mesajlar.clear();
    QTest::mouseDClick(F->GridGonderilmeyen->viewport(), Qt::LeftButton, {},
                       F->GridGonderilmeyen->visualRect(F->GridGonderilmeyen->model()->index(0, 0)).center());
    Testing::Settle();
    EXPECT_TRUE(Mesajlar.contains(QStringLiteral("Duyuru_Mart konulu gönderilemeyen mailler gönderilecektir.\r\nDevam etmek istiyor musunuz?")))
        << Mesajlar.join("|").toStdString();
    // The subject in the form is now the one from the list, with "_" in place of the slash.
    EXPECT_EQ(F->EditKONU->Text(), "Duyuru_Mart");
    SayfaSec(F, F->TabGonderilemeyen);
    EXPECT_EQ(F->Gonderilmeyen_M->RecordCount(), 0);
    F->Close();
  });
  M.Execute(nullptr, nullptr, "", 0, true);
  ASSERT_TRUE(Goruldu);
  EXPECT_EQ(S.Mails().size(), 2);
  // The first run sent none, the one from the list sent both. The emptied folder is removed as
  // well.
  EXPECT_EQ(Basarililar, QList<int>({0, 2}));
  EXPECT_TRUE(MailKoku().entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(MailFormu, AConnectionFailureOnTheThirdMailKeepsItAndTheRest) {
  M.KutuphaneDizini = QStringLiteral(DK_MAIL_KAYITCI_DIR);
  // The form recognises a lost connection by "Socket Error" and shows its own message for it.
  qputenv("DK_MAIL_KAYITCI_HATA", "Socket Error # 10061\r\nConnection refused.");
  // The other receivers succeed, so the failure comes in the middle of the run.
  qputenv("DK_MAIL_KAYITCI_HATALI", "c@x.example");
  M.AliciMail = "a@x.example;b@x.example;c@x.example;d@x.example";
  Testing::WhenModal<TMailFormF>([&](TMailFormF *F) {
    Ayarla(F, 25, "gizli", "Konu");
    Gonder(F);
    F->Close();
  });
  M.Execute(nullptr, nullptr, "", 0, true);
  EXPECT_TRUE(Mesajlar.contains(QStringLiteral("Mail sunucusuna bağlanılamadı."))) << Mesajlar.join("|").toStdString();
  const QStringList Klasorler = MailKoku().entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  ASSERT_EQ(Klasorler.size(), 1);
  // The files of a and b went once they were sent. c failed and d was no longer tried, so both
  // stay.
  EXPECT_EQ(QDir(MailKoku().filePath(Klasorler[0])).entryList({"*.msg"}, QDir::Files),
            QStringList({"c@x.example.msg", "d@x.example.msg"}));
  EXPECT_EQ(Basarililar, QList<int>{2});
}

// A dataset of ACount rows with addresses.
static std::unique_ptr<TDkMemoryData> Adresler(int ACount) {
  auto T = std::make_unique<TDkMemoryData>();
  T->FieldDefs().Add("BLKODU", ftInteger, 0);
  T->FieldDefs().Add("EMAIL", ftWideString, 50);
  T->CreateDataSet();
  for (int I = 1; I <= ACount; ++I) {
    T->Append();
    T->FieldByName("BLKODU")->SetAsInteger(I);
    // Two digits with a leading zero, m01 to m20, so each row has a different address and each
    // mail its own file.
    T->FieldByName("EMAIL")->SetAsString(QStringLiteral("m%1@x.example").arg(I, 2, 10, QLatin1Char('0')));
    T->Post();
  }
  return T;
}

TEST_F(MailFormu, TheSpamPauseFollowsEveryBatchButTheLastAndCancellingInItStops) {
  M.KutuphaneDizini = QStringLiteral(DK_MAIL_KAYITCI_DIR);
  auto Ds = Adresler(20);
  std::int64_t Simdi = 1'000'000;
  // The form's time moves only when Bekle below adds the wait to it, so the pause of 30 seconds
  // passes without real waiting.
  TDkMailer::Saat = [&Simdi] { return Simdi; };
  QList<int> Duraklamalar; // mails sent when a pause began
  int Bekleme = 0;
  auto Gonderilen = [] {
    int N = 0;
    for (const QJsonObject &O : KayitciCagrilari())
      N += O["call"] == "Send2";
    return N;
  };
  TDkMailer::Bekle = [&](unsigned AMs) {
    // The first call alone notes how many mails had been sent. A second pause would not add to
    // this list but would show in Bekleme.
    if (Bekleme++ == 0)
      Duraklamalar << Gonderilen();
    Simdi += AMs;
  };
  Testing::WhenModal<TMailFormF>([&](TMailFormF *F) {
    Ayarla(F, 25, "gizli", "Bulten");
    // Batches of ten mails with a pause of 30 seconds; twenty rows make two batches.
    Yaz(F->EditSPAMADET, "10");
    Yaz(F->EditBEKLEME, "30");
    Testing::TypeText(F->MemoHTML, "Merhaba");
    Gonder(F);
    // 30 s in 500 ms steps: one pause after the tenth mail, none after the twentieth.
    EXPECT_EQ(Duraklamalar, QList<int>{10});
    // 30 000 ms in steps of 500 are 60 waits, and one more call is expected. A pause after the
    // second batch as well would give about twice as many.
    EXPECT_EQ(Bekleme, 61);
    EXPECT_EQ(Gonderilen(), 20);
    // Cancelled in the pause: nothing more is sent.
    TopluTest::KayitciTemizle();
    // The record and both counters start again, so the numbers of the second run stand alone.
    Bekleme = 0;
    Duraklamalar.clear();
    // The new wait does what a user would do in the pause: on its first call it puts the answer in
    // place and clicks the cancel button, which asks at once.
    TDkMailer::Bekle = [&](unsigned AMs) {
      if (Bekleme++ == 0) {
        Duraklamalar << Gonderilen();
        Cevaplar = {6};
        Tikla(F->BtnIptal);
      }
      Simdi += AMs;
    };
    Gonder(F);
    EXPECT_EQ(Duraklamalar, QList<int>{10});
    EXPECT_EQ(Gonderilen(), 10);
    EXPECT_TRUE(Mesajlar.contains(QStringLiteral("Mail gönderimi iptal edilecektir.\r\nDevam etmek istiyor musunuz?")));
    F->Close();
  });
  M.Execute(nullptr, Ds.get(), "EMAIL", 20, false);
  // Twenty in the first run, and the first batch of ten in the cancelled one.
  EXPECT_EQ(Basarililar, QList<int>({20, 10}));
  // The ten not sent stay for the unsent list.
  const QStringList Klasorler = MailKoku().entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  ASSERT_EQ(Klasorler.size(), 1);
  EXPECT_EQ(QDir(MailKoku().filePath(Klasorler[0])).entryList({"*.msg"}, QDir::Files).size(), 10);
}

TEST_F(MailFormu, TheSettingsFileKeepsThePasswordProtectedAndThePlacementStorageNone) {
  M.KutuphaneDizini = QStringLiteral(DK_MAIL_KAYITCI_DIR);
  M.StorageFileName = Testing::Home() + "mailayar.ini";
  Testing::WhenModal<TMailFormF>([&](TMailFormF *F) {
    Ayarla(F, 587, "Gizli-Parola", "Konu");
    Tikla(F->CheckSSL);
    // "Çok satırda yaz": one address a line, joined back with ";".
    Yaz(F->EditALICI, "a@x.example; b@x.example");
    // Registered before the click on BtnCokSatir, which opens the window with the lines.
    Testing::WhenModal<QWidget>([&](QWidget *) {
      EXPECT_EQ(F->MemoAdresler->Lines(), QStringList({"a@x.example", "b@x.example"}));
      F->MemoAdresler->setFocus();
      // The caret goes to the end first, so the new address gets a line of its own after b.
      QTest::keyClick(F->MemoAdresler, Qt::Key_End, Qt::ControlModifier);
      QTest::keyClick(F->MemoAdresler, Qt::Key_Return);
      Testing::TypeText(F->MemoAdresler, "c@x.example;");
      Tikla(F->BtnAdresTamam);
    });
    Tikla(F->BtnCokSatir);
    // The semicolon typed after c is not doubled when the lines are joined.
    EXPECT_EQ(F->EditALICI->Text(), "a@x.example;b@x.example;c@x.example;");
    F->Close();
  });
  M.Execute(nullptr, nullptr, "", 0, true);
  const QString Ayar = QString::fromUtf8(TopluTest::DosyaOku(M.StorageFileName));
  EXPECT_TRUE(Ayar.contains("HOST=127.0.0.1")) << Ayar.toStdString();
  EXPECT_TRUE(Ayar.contains("PORT=587")) << Ayar.toStdString();
  EXPECT_TRUE(Ayar.contains("SSL=True")) << Ayar.toStdString();
  // The key is there, but its value is not the readable password.
  EXPECT_TRUE(Ayar.contains("USER_PASS=")) << Ayar.toStdString();
  EXPECT_FALSE(Ayar.contains("Gizli-Parola")) << Ayar.toStdString();
  const QString Yerlesim = QString::fromUtf8(TopluTest::DosyaOku(G.IniDizini() + "MailFormF.ini"));
  // The placement file does store the contents of edits, as the port shows, so the missing
  // password below is an exception made for it and not the sign of an empty file.
  EXPECT_TRUE(Yerlesim.contains("587")) << Yerlesim.toStdString();
  EXPECT_FALSE(Yerlesim.contains("Gizli")) << Yerlesim.toStdString();
  // The next opening reads them back.
  Testing::WhenModal<TMailFormF>([&](TMailFormF *F) {
    // The stored value has to turn back into the same password, or the next sending would fail at
    // the login.
    EXPECT_EQ(F->EditPASS->Text(), "Gizli-Parola");
    EXPECT_EQ(F->EditPORT->Text(), "587");
    EXPECT_TRUE(F->CheckSSL->Checked());
    F->Close();
  });
  M.Execute(nullptr, nullptr, "", 0, true);
}

TEST_F(MailFormu, EachMissingSettingStopsTheSendingWithItsMessageAtItsEdit) {
  M.KutuphaneDizini = QStringLiteral(DK_MAIL_KAYITCI_DIR);
  M.AliciMail = "a@x.example";
  Testing::WhenModal<TMailFormF>([&](TMailFormF *F) {
    // An edit reports the focus only in the active window, and the loop below asks for it.
    QApplication::setActiveWindow(F);
    const struct {
      // Each row pairs the edit left empty with the message it has to bring.
      TEdit *Kutu;
      const char *Mesaj;
    } Durumlar[] = {{F->EditHOST, "Mail sunucu adresini giriniz."},  {F->EditSENDER, "Mail adresinizi giriniz."},
                    {F->EditUSER, "Kullanıcı adınızı giriniz."},     {F->EditPASS, "Kullanıcı parolanızı giriniz."},
                    {F->EditKONU, "Mail konusunu giriniz."},         {F->EditALICI, "Alıcı Mail adresini giriniz."}};
    for (const auto &D : Durumlar) {
      // All fields are filled anew in every turn and then one is emptied, so exactly one is
      // missing. The receiver is typed separately because Ayarla leaves it out.
      Ayarla(F, 25, "gizli", "Konu");
      Yaz(F->EditALICI, "a@x.example");
      Yaz(D.Kutu, "");
      Gonder(F);
      // One message and no second: the checks stop at the first missing value.
      EXPECT_EQ(Mesajlar, QStringList{QString::fromUtf8(D.Mesaj)});
      EXPECT_TRUE(D.Kutu->hasFocus()) << D.Mesaj;
    }
    F->Close();
  });
  M.Execute(nullptr, nullptr, "", 0, true);
  // Nothing was composed.
  for (const QJsonObject &O : KayitciCagrilari())
    EXPECT_NE(O["call"].toString(), "Send");
}
