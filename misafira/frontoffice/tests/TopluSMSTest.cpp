// Bulk SMS inside the running program: the current accounts from the menu and the guest
// list's guests, marking, the counters and the sample, the request file and the SMS
// program's start (a stand-in records its arguments), and the message templates.
#include "misafira/frontoffice/tests/K_OdaKartFixture.h"

#include "dklib/controls/filter/DkFiltreComboBoxU.h"
#include "dklib/controls/filter/DkFiltreEditU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "dklib/controls/DkDBNavigatorU.h"
#include "dklib/dkmailer/F_TopluSMSU.h"
#include "dklib/dkmailer/K_MesajSablonU.h"
#include "misafira/frontoffice/F_MusteriU.h"
#include "misafira/shell/GenelU.h"
#include "dklib/controls/DkFormHeaderU.h"
#include "platform/db/Fields.h"
#include "platform/rtl/CodePage.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "testing/EventLoop.h"
#include "testing/Keys.h"
#include "testing/Screenshot.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// The forms under test are opened through the main menu or from one another, and each is reached
// by a global pointer that a test reads after the click. The mouse and key helpers let the event
// loop settle after each input, so a test can check the result on its next line.
class TopluSMSTesti : public OnBuroTest::TOnBuroKartTesti {
protected:
  // The template window goes first, then the SMS form, then the guest list: the reverse of the
  // order in which they open one another, and before the base fixture is torn down. Deleting a
  // null pointer does nothing, so a form that a test has already closed needs no check here.
  void TearDown() override {
    delete K_MesajSablonF;
    delete F_TopluSMSF;
    delete F_MusteriF;
    TOnBuroKartTesti::TearDown();
  }
  static void Tikla(QWidget *W) {
    QTest::mouseClick(W, Qt::LeftButton, {}, W->rect().center());
    Testing::Settle();
  }
  // The window is activated and the widget focused before the key is sent, because Qt matches
  // shortcuts against the active window and a form's key handling may depend on the focused
  // control.
  static void Tus(QWidget *AOdak, int AKey) {
    QApplication::setActiveWindow(AOdak->window());
    AOdak->setFocus();
    QTest::keyClick(AOdak, static_cast<Qt::Key>(AKey));
    Testing::Settle();
  }
  // The stand-in SMS program: its arguments, one a line, into sms_arg.txt.
  QString SirvaniKur() {
    const QString Program = Testing::Home() + "Sirvani";
    QFile F(Program);
    EXPECT_TRUE(F.open(QIODevice::WriteOnly));
    // The script writes to a .tmp name and renames it afterwards, so the waiting test can't read a
    // half-written argument list. Each argument ends with a newline, which gives "TOPLUSMS\n"
    // followed by the file name and "\n".
    F.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/sms_arg.tmp\" && mv \"$(dirname \"$0\")/sms_arg.tmp\" "
            "\"$(dirname \"$0\")/sms_arg.txt\"\n");
    F.close();
    // Without the owner's execute bit the script could not be started and no argument file would
    // appear.
    F.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return Testing::Home() + "sms_arg.txt";
  }
  static QStringList Istekler() {
    // The names are sorted, so the index stands for the order of sending: after two sendings L[0]
    // is the first request and L[1] the second.
    return QDir(Testing::Home() + "SMS").entryList({"*.txt"}, QDir::Files, QDir::Name);
  }
  // The request is decoded from code page 1254, and the file is opened without text mode so that
  // "\r\n" reaches the comparison unchanged. A file that can't be opened gives an empty string,
  // which fails the test's comparison.
  static QString Istek(const QString &AName) {
    QFile F(Testing::Home() + "SMS/" + AName);
    return F.open(QIODevice::ReadOnly) ? Cp1254ToString(F.readAll()) : QString();
  }
  // The SMS program runs as a process of its own, so its output is polled for up to ten seconds. A
  // missing or empty file means not yet; after the time limit the result is empty and the caller's
  // comparison fails.
  static QByteArray ArgumanBekle(const QString &ADosya) {
    QByteArray R;
    Testing::WaitFor([&] {
      QFile F(ADosya);
      if (F.open(QIODevice::ReadOnly))
        R = F.readAll();
      return !R.isEmpty();
    }, 10000);
    // Removed after reading, so that the next wait in the same test can't pick up the arguments of
    // the previous start.
    QFile::remove(ADosya);
    return R;
  }
  // The colour is taken from the model's background role for column 1, not from painted pixels, so
  // the row need not be visible or repainted.
  static QColor Zemin(TF_TopluSMSF *F, int ARow) {
    return F->DKRXDBGrid1->model()->index(ARow, 1).data(Qt::BackgroundRole).value<QBrush>().color();
  }
};

TEST_F(TopluSMSTesti, MarkedAccountsWithAUsableNumberGoToTheRequestAndTheProgramStarts) {
  ASSERT_TRUE(GirisYap());
  Calistir("INSERT INTO CARI (BLKODU, ADI, SOYADI, UNVANI, CEPTEL1) VALUES (1, 'Ali', 'Veli', 'Firma', '5321234567')");
  // Five digits make no usable number. This account is listed and can be marked like the first,
  // but it must not reach the request file.
  Calistir("INSERT INTO CARI (BLKODU, ADI, SOYADI, UNVANI, CEPTEL1) VALUES (2, 'Can', 'Kaya', 'Ofis', '12345')");
  const QString Arg = SirvaniKur();
  Genel::IlIlceTablosuYukle();
  AnaF->MenuItem(QStringLiteral("YTopluSMSGonder1"))->Click();
  Testing::Settle();
  TF_TopluSMSF *F = F_TopluSMSF;
  ASSERT_NE(F, nullptr);
  EXPECT_EQ(F->DKFormHeader1->Title(), QStringLiteral("Toplu SMS Gönder"));
  EXPECT_TRUE(F->PanelFILTRELE->isVisible());
  // Turkey has 81 provinces, so more than 80 entries shows that the province table loaded above
  // has reached the combo.
  EXPECT_GT(F->ComboIL->Items().Count(), 80);
  // F2 with the filters left empty lists both accounts.
  Tus(F->EditCARIKODU1, Qt::Key_F2);
  ASSERT_EQ(F->SMS_T->RecordCount(), 2);
  F->SMS_T->First();
  // The ten digits 5321234567 are normalised to country code, three digits and seven digits:
  // 90-532-1234567.
  EXPECT_EQ(F->SMS_T->FieldByName("DUZGUN_CEPTEL")->AsString(), "90-532-1234567");
  EXPECT_FALSE(F->SMS_T->FieldByName("SMS_GONDER")->AsBoolean());
  EXPECT_EQ(Zemin(F, 0), QColor(0xAE, 0xFF, 0xD7));
  // The row colour tells the two cases apart: pale green for the account with a usable number,
  // pale red for the one with 12345.
  EXPECT_EQ(Zemin(F, 1), QColor(0xFF, 0xCA, 0xCA));
  // The message: two lines; the counter counts the line break as two characters.
  F->MemoMesaj->setFocus();
  Testing::TypeText(F->MemoMesaj, QStringLiteral("Sayın #2"));
  QTest::keyClick(F->MemoMesaj, Qt::Key_Return);
  Testing::TypeText(F->MemoMesaj, QStringLiteral("Hoş geldiniz"));
  Testing::Settle();
  // "Sayın #2" has 8 characters, the line break counts 2 and "Hoş geldiniz" has 12, so 22 are used
  // and 160 - 22 = 138 remain. The placeholder counts as typed here, not by the length of the
  // name.
  EXPECT_EQ(F->LabelSayac->Caption(), "138/160");
  // The sample is filled from the current account: #2 becomes the ADI value, and the Turkish
  // letters are reduced to plain ones (ı to i, ş to s). That makes 9 + 2 + 12 = 23 characters,
  // which leaves 137.
  EXPECT_EQ(F->MemoOrnek->Text(), "Sayin Ali\r\nHos geldiniz");
  EXPECT_EQ(F->LabelOrnekSayac->Caption(), "137/160");
  // Marking: every row, then a double click in "X" takes the first back and gives it again.
  Tikla(F->findChild<TButton *>("BtnHepsiniIsaretle"));
  F->SMS_T->First();
  F->DKRXDBGrid1->setCurrentIndex(F->DKRXDBGrid1->model()->index(0, 0));
  // The cell rectangle is in viewport coordinates, so the double click has to go to the viewport
  // and not to the grid itself.
  QTest::mouseDClick(F->DKRXDBGrid1->viewport(), Qt::LeftButton, {},
                     F->DKRXDBGrid1->visualRect(F->DKRXDBGrid1->model()->index(0, 0)).center());
  Testing::Settle();
  // Fields are read from the dataset's current record, so the cursor is put back on the first row
  // before its mark is checked.
  F->SMS_T->First();
  EXPECT_FALSE(F->SMS_T->FieldByName("SMS_GONDER")->AsBoolean());
  QTest::mouseDClick(F->DKRXDBGrid1->viewport(), Qt::LeftButton, {},
                     F->DKRXDBGrid1->visualRect(F->DKRXDBGrid1->model()->index(0, 0)).center());
  Testing::Settle();
  F->SMS_T->First();
  EXPECT_TRUE(F->SMS_T->FieldByName("SMS_GONDER")->AsBoolean());
  EXPECT_EQ(F->DKRXDBGrid1->model()->index(0, 0).data().toString(), "X");
  Testing::SaveScreenshot(F->grab(), "toplu_sms.png");
  Tikla(F->BtnGonder);
  QStringList L = Istekler();
  ASSERT_EQ(L.size(), 1);
  EXPECT_TRUE(QRegularExpression("^\\d{14}\\.txt$").match(L[0]).hasMatch()) << L[0].toStdString();
  // Both rows are marked here, yet just account 1 is written, since 12345 gave no usable number.
  // The line break of the message becomes a space, so the message keeps to the first line and the
  // recipients follow one a line. Unlike the sample, the request keeps the Turkish letters and the
  // #2.
  EXPECT_EQ(Istek(L[0]), QStringLiteral("Sayın #2 Hoş geldiniz\r\n90-532-1234567|Ali Veli Firma|Firma|Ali|Veli\r\n"));
  // The program receives a command word and the bare file name without its folder.
  EXPECT_EQ(ArgumanBekle(Arg), "TOPLUSMS\n" + L[0].toUtf8() + "\n");
  // No marked row: the message line alone, and the program still starts; a second sending
  // within the same second gets a name of its own.
  Tikla(F->findChild<TButton *>("BtnHepsiniKaldir"));
  Tikla(F->BtnGonder);
  L = Istekler();
  ASSERT_EQ(L.size(), 2);
  EXPECT_EQ(Istek(L[1]), QStringLiteral("Sayın #2 Hoş geldiniz\r\n"));
  EXPECT_EQ(ArgumanBekle(Arg), "TOPLUSMS\n" + L[1].toUtf8() + "\n");
  // Without the program: the file is written, then the message.
  QFile::remove(Testing::Home() + "Sirvani");
  // The balloon state is reset before the click, so that the control found below is the one this
  // sending reported on.
  BalonTemizle();
  Tikla(F->BtnGonder);
  EXPECT_EQ(Istekler().size(), 3);
  EXPECT_EQ(BalonKontrol(), F->BtnGonder);
  EXPECT_EQ(Mesajlar, QStringList{QStringLiteral("Sirvani.exe programı bulunamadı.\r\nBu programı Cd nizdeki "
                                                 "DK_ARAC klasöründen veya internet sitemizden edinebilirsiniz.")});
}

TEST_F(TopluSMSTesti, TheSampleIsCutAt160AndTheRequestKeepsThePlaceholders) {
  ASSERT_TRUE(GirisYap());
  const QString Uzun = QString(140, QLatin1Char('F'));
  // The number starts with a 0 here and still comes out as 90-532-1234567 below. SOYADI is left
  // null on purpose, to show how a missing part appears in the request.
  Calistir("INSERT INTO CARI (BLKODU, ADI, UNVANI, CEPTEL1) VALUES (1, 'Ali', ?, '05321234567')", {Uzun});
  SirvaniKur();
  AnaF->MenuItem(QStringLiteral("YTopluSMSGonder1"))->Click();
  Testing::Settle();
  TF_TopluSMSF *F = F_TopluSMSF;
  ASSERT_NE(F, nullptr);
  Tus(F->EditCARIKODU1, Qt::Key_Return);
  ASSERT_EQ(F->SMS_T->RecordCount(), 1);
  F->MemoMesaj->setFocus();
  Testing::TypeText(F->MemoMesaj, "#1 ve #1 <b>");
  Testing::Settle();
  // Both #1 are replaced by the 140-letter title, so the text would begin with 140 + 4 + 140
  // characters. The cut leaves the first title, " ve " and 16 letters of the second, and the
  // counter stands at 0 instead of going negative.
  EXPECT_EQ(F->MemoOrnek->Text(), (Uzun + " ve " + Uzun).left(160));
  EXPECT_EQ(F->LabelOrnekSayac->Caption(), "0/160");
  Tikla(F->findChild<TButton *>("BtnHepsiniIsaretle"));
  Tikla(F->BtnGonder);
  const QStringList L = Istekler();
  ASSERT_EQ(L.size(), 1);
  // The 160 limit cuts the sample alone. The first line of the request is the text as typed, and
  // "<b>" goes through as ordinary characters.
  EXPECT_EQ(Istek(L[0]).section("\r\n", 0, 0), "#1 ve #1 <b>");
  // The empty surname still leaves its separator, hence the two spaces between "Ali" and the title
  // in the joined name.
  EXPECT_TRUE(Istek(L[0]).section("\r\n", 1, 1).startsWith("90-532-1234567|Ali  " + Uzun + "|" + Uzun + "|Ali|"));
}

TEST_F(TopluSMSTesti, TheGuestListsSMSButtonOpensTheFormOnItsListedGuests) {
  ASSERT_TRUE(GirisYap());
  // Guest 1 carries a trade title and a province to check the field mapping, guest 2 has no phone
  // number, and guest 4 lies outside the code range used below.
  Calistir("INSERT INTO MUSTERI (BLKODU, ADI, SOYADI, TICARI_UNVAN, CEPTEL1, N_IL) VALUES (1, 'Ayşe', 'Kaya', 'Kaya Ltd', "
           "'5551112233', 'İZMİR')");
  Calistir("INSERT INTO MUSTERI (BLKODU, ADI, SOYADI, CEPTEL1) VALUES (2, 'Mert', 'Can', NULL)");
  Calistir("INSERT INTO MUSTERI (BLKODU, ADI, SOYADI, CEPTEL1) VALUES (3, 'Alp', 'Er', '5059998877')");
  Calistir("INSERT INTO MUSTERI (BLKODU, ADI, SOYADI, CEPTEL1) VALUES (4, 'Zeki', 'Su', '5051112233')");
  AnaF->MenuItem(QStringLiteral("YMisafirListesi1"))->Click();
  Testing::Settle();
  ASSERT_NE(F_MusteriF, nullptr);
  // With nothing listed the button says so.
  BalonTemizle();
  Tikla(F_MusteriF->findChild<QWidget *>("ToolButtonSMSGonder"));
  EXPECT_EQ(F_TopluSMSF, nullptr);
  EXPECT_EQ(Mesajlar, QStringList{QStringLiteral("Listelenmiş Kayıt Bulunamadı.")});
  // Three guests listed: exactly those three.
  QApplication::setActiveWindow(F_MusteriF->window());
  F_MusteriF->EditBLKODU2->setFocus();
  // Just the upper end of the code range is typed, so the search gives codes 1 to 3 and leaves
  // guest 4 out.
  QTest::keyClicks(F_MusteriF->EditBLKODU2, "3");
  Tus(F_MusteriF->EditBLKODU2, Qt::Key_F2);
  ASSERT_EQ(F_MusteriF->Arama_Q->RecordCount(), 3);
  Tikla(F_MusteriF->findChild<QWidget *>("ToolButtonSMSGonder"));
  TF_TopluSMSF *F = F_TopluSMSF;
  ASSERT_NE(F, nullptr);
  // The recipients come from the guest list, so the form's own filter panel is hidden.
  EXPECT_FALSE(F->PanelFILTRELE->isVisible());
  ASSERT_EQ(F->SMS_T->RecordCount(), 3);
  QStringList Adlar;
  for (F->SMS_T->First(); !F->SMS_T->Eof(); F->SMS_T->Next())
    Adlar << F->SMS_T->FieldByName("ADI")->AsString();
  // Sorted before comparing, so the test doesn't depend on the order in which the rows were taken
  // over.
  Adlar.sort();
  EXPECT_EQ(Adlar, QStringList({"Alp", QStringLiteral("Ayşe"), "Mert"}));
  EXPECT_TRUE(F->SMS_T->Locate("BLKODU", 1));
  // The guest table's TICARI_UNVAN arrives in UNVANI and its N_IL in IL, the names the SMS table
  // uses for accounts as well.
  EXPECT_EQ(F->SMS_T->FieldByName("UNVANI")->AsString(), "Kaya Ltd");
  EXPECT_EQ(F->SMS_T->FieldByName("IL")->AsString(), QStringLiteral("İZMİR"));
  EXPECT_EQ(F->SMS_T->FieldByName("DUZGUN_CEPTEL")->AsString(), "90-555-1112233");
  EXPECT_TRUE(F->SMS_T->Locate("BLKODU", 2));
  // A guest without a number is listed all the same, with question marks in place of the formatted
  // number.
  EXPECT_EQ(F->SMS_T->FieldByName("DUZGUN_CEPTEL")->AsString(), "????????????");
}

TEST_F(TopluSMSTesti, TemplatesLoadSaveTransferAndADeleteAnsweredNoKeepsTheRow) {
  ASSERT_TRUE(GirisYap());
  AnaF->MenuItem(QStringLiteral("YTopluSMSGonder1"))->Click();
  Testing::Settle();
  TF_TopluSMSF *F = F_TopluSMSF;
  ASSERT_NE(F, nullptr);
  // None yet: "Aktar" says so.
  QFile::remove(TK_MesajSablonF::SablonDosyasi());
  Tus(F->MemoMesaj, Qt::Key_F8);
  ASSERT_NE(K_MesajSablonF, nullptr);
  Mesajlar.clear();
  Tikla(K_MesajSablonF->findChild<TButton *>("BtnAktar"));
  EXPECT_EQ(Mesajlar, QStringList{QStringLiteral("Aktarılacak mesaj şablonu yok.")});
  K_MesajSablonF->Close();
  Testing::Settle();
  // Closing resets the global pointer. The next F8 therefore builds a new window, which reads the
  // template file again.
  ASSERT_EQ(K_MesajSablonF, nullptr);
  // Two templates in the file.
  {
    QFile S(TK_MesajSablonF::SablonDosyasi());
    ASSERT_TRUE(S.open(QIODevice::WriteOnly));
    // One section per row, numbered from 1, with the field name as the key. The surrounding block
    // closes the file, and so flushes it, before the window reads it.
    S.write(QStringLiteral("[RecNo1]\r\nMESAJ=İyi bayramlar #2\r\n[RecNo2]\r\nMESAJ=Doğum gününüz kutlu olsun\r\n").toUtf8());
  }
  Tus(F->MemoMesaj, Qt::Key_F8);
  TK_MesajSablonF *T = K_MesajSablonF;
  ASSERT_NE(T, nullptr);
  ASSERT_EQ(T->Sablon_T->RecordCount(), 2);
  // Delete answered No keeps the row.
  Cevap = 7;
  Sorular.clear();
  // The second template is made current: the delete is tried on it, and since the row stays, the
  // transfer further down takes its text.
  T->Sablon_T->Last();
  Tikla(T->DkDBNavigator1->Buttons(nbDelete));
  EXPECT_EQ(Sorular.size(), 1);
  EXPECT_EQ(T->Sablon_T->RecordCount(), 2);
  // "Aktar" puts the current template into the message and closes.
  Tikla(T->findChild<TButton *>("BtnAktar"));
  EXPECT_EQ(K_MesajSablonF, nullptr);
  EXPECT_EQ(F->MemoMesaj->Text(), QStringLiteral("Doğum gününüz kutlu olsun"));
  // Saved on close in the core's table text (UTF-8, one section per row), and read back the same.
  {
    QFile S(TK_MesajSablonF::SablonDosyasi());
    ASSERT_TRUE(S.open(QIODevice::ReadOnly));
    const QString Metin = QString::fromUtf8(S.readAll());
    EXPECT_TRUE(Metin.contains(QStringLiteral("[RecNo1]\r\nMESAJ=İyi"))) << Metin.toStdString();
    EXPECT_TRUE(Metin.contains(QStringLiteral("[RecNo2]\r\nMESAJ=Doğum"))) << Metin.toStdString();
  }
  Tus(F->MemoMesaj, Qt::Key_F8);
  // The earlier window is gone, so T has to be taken from the global again before it is used.
  T = K_MesajSablonF;
  ASSERT_NE(T, nullptr);
  QStringList Okunan;
  for (T->Sablon_T->First(); !T->Sablon_T->Eof(); T->Sablon_T->Next())
    Okunan << T->Sablon_T->FieldByName("MESAJ")->AsString();
  EXPECT_EQ(Okunan, QStringList({QStringLiteral("İyi bayramlar #2"), QStringLiteral("Doğum gününüz kutlu olsun")}));
}

} // namespace

namespace {

TEST_F(TopluSMSTesti, GroupsFilterTheAccountsTheCountButtonCountsAndEscCloses) {
  ASSERT_TRUE(GirisYap());
  // Groups 1 and 3 belong to accounts and group 2 to stock, so "Stok" must not be offered. The
  // codes run against the alphabet, which lets the check tell sorting by name from sorting by
  // code.
  Calistir("INSERT INTO GENEL_GRUP (BLGRKODU, GRUP_ADI, ENTEGRASYON) VALUES (1, 'Tur', 'CARI')");
  Calistir("INSERT INTO GENEL_GRUP (BLGRKODU, GRUP_ADI, ENTEGRASYON) VALUES (2, 'Stok', 'STOK')");
  Calistir("INSERT INTO GENEL_GRUP (BLGRKODU, GRUP_ADI, ENTEGRASYON) VALUES (3, 'Acenta', 'CARI')");
  Calistir("INSERT INTO GENEL_ALTGRUP (BLKODU, ALT_GRUP_ADI, GRUP_ADI, ENTEGRASYON) VALUES (1, 'Yurt içi', 'Tur', 'CARI')");
  Calistir("INSERT INTO GENEL_ALTGRUP (BLKODU, ALT_GRUP_ADI, GRUP_ADI, ENTEGRASYON) VALUES (2, 'Kurumsal', 'Acenta', 'CARI')");
  Calistir("INSERT INTO CARI (BLKODU, ADI, GRUBU, CEPTEL1) VALUES (1, 'Ali', 'Tur', '5321234567')");
  Calistir("INSERT INTO CARI (BLKODU, ADI, GRUBU, CEPTEL1) VALUES (2, 'Can', 'Acenta', '5321234568')");
  // Efe is in the right group but has no phone, and Can has a phone but is in the other group. Ali
  // alone meets both conditions.
  Calistir("INSERT INTO CARI (BLKODU, ADI, GRUBU) VALUES (3, 'Efe', 'Tur')");
  AnaF->MenuItem(QStringLiteral("YTopluSMSGonder1"))->Click();
  Testing::Settle();
  TF_TopluSMSF *F = F_TopluSMSF;
  ASSERT_NE(F, nullptr);
  QApplication::setActiveWindow(F->window());
  // Entering the group combo lists the account groups by name; the sub-groups follow the group.
  QTest::mouseClick(F->ComboGRUBU, Qt::LeftButton);
  Testing::Settle();
  QStringList Gruplar;
  for (int I = 0; I < F->ComboGRUBU->count(); ++I)
    Gruplar << F->ComboGRUBU->itemText(I);
  EXPECT_EQ(Gruplar, QStringList({" ", "Acenta", "Tur"})); // the core's blank item
  if (QWidget *P = QApplication::activePopupWidget())
    P->close();
  // Index 2 is "Tur", after the blank item and "Acenta". The sub-group list must then offer "Yurt
  // içi" and leave out "Kurumsal", which belongs to "Acenta". An open popup would take the next
  // mouse click, so each one is closed first.
  F->ComboGRUBU->setCurrentIndex(2);
  QTest::mouseClick(F->ComboALTGRUBU, Qt::LeftButton);
  Testing::Settle();
  QStringList Alt;
  for (int I = 0; I < F->ComboALTGRUBU->count(); ++I)
    Alt << F->ComboALTGRUBU->itemText(I);
  EXPECT_EQ(Alt, QStringList({"", QStringLiteral("Yurt içi")}));
  if (QWidget *P = QApplication::activePopupWidget())
    P->close();
  // "Sadece Cep Telefonu Olanlar" and the group together.
  QTest::mouseClick(F->PageControl1->tabBar(), Qt::LeftButton, {},
                    F->PageControl1->tabBar()->tabRect(F->PageControl1->indexOf(F->TabFILTRE2)).center());
  Tikla(F->CheckCEPTEL);
  // The group was chosen on another page of the filters and still counts when F2 is pressed here.
  Tus(F->CheckCEPTEL, Qt::Key_F2);
  ASSERT_EQ(F->SMS_T->RecordCount(), 1);
  F->SMS_T->First();
  EXPECT_EQ(F->SMS_T->FieldByName("ADI")->AsString(), "Ali");
  Tikla(F->BtnKAYIT_SAYI);
  EXPECT_EQ(F->StatusBar1->Panels(1)->Text(), "1");
  // Esc from the grid closes the form and resets its global pointer, so F must not be used after
  // this line.
  Tus(F->DKRXDBGrid1, Qt::Key_Escape);
  EXPECT_EQ(F_TopluSMSF, nullptr);
}

} // namespace
