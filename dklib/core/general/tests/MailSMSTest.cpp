// Mail and SMS: the number and text clean-ups, the address check, the SMS caption, the
// template filler, one SMS through a stand-in sender program, the queue row, and mails
// sent to a real SMTP server (Debian's aiosmtpd) on the loopback address.
#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/general/DkGenelMailSMS.h"

#include "dklib/core/general/tests/CommTestFiles.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/FileSearchU.h"
#include "dklib/core/general/tests/SQLExecTestDb.h"
#include "platform/db/MemData.h"
#include "platform/net/HttpClient.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/DateTime.h"
#include "testing/TestCertificates.h"
#include "testing/TestHome.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QTcpServer>
#include <QThread>
#include <gtest/gtest.h>

#include <utility>

using DkGenelTest::ClosedPort;
using DkGenelTest::ReadFile;
using DkGenelTest::WriteFile;

// --- Numbers, texts, addresses ---------------------------------------------------------------

TEST(MailSMS, MobileNumbersOfATurkishInterface) {
  // A good number comes back as 90, a three-digit prefix and seven digits, joined by hyphens.
  // "(0532) 444-55-66" has the digits 05324445566; without the leading zero they are 532 and
  // 4445566, which gives "90-532-4445566". A refused number gives twelve question marks, not an
  // empty text.
  TDkGenelCmp G; // no translator: a Turkish interface
  // The refused numbers include near misses. "0212 111 22 33" has the right length but does not
  // begin with 5 after the zero, "0500 111 22 3" is one digit short and "90 500 111 22 33 4" is
  // one digit too long.
  const std::vector<std::pair<QString, QString>> Cases = {
      {"0500 111 22 33", "90-500-1112233"},     {"500 111 22 33", "90-500-1112233"},
      {"+90 500 111 22 33", "90-500-1112233"},  {"(0532) 444-55-66", "90-532-4445566"},
      {"905321234567", "90-532-1234567"},       {"0212 111 22 33", "????????????"},
      {"", "????????????"},                     {"   ", "????????????"},
      {"0500 111 22 3", "????????????"},        {"90 500 111 22 33 4", "????????????"},
      {"abc", "????????????"},
  };
  for (const auto &[In, Out] : Cases)
    EXPECT_EQ(G.CepTelKontrol(In), Out) << In.toStdString();
}

TEST(MailSMS, MobileNumbersOfAnotherInterfaceAreTheirDigits) {
  TDkGenelCmp G;
  TFileSearch Fs;
  G.FileSearch = &Fs;
  // The name of the language file alone turns the interface away from Turkish here. The assertion
  // after it stops the test if that did not happen, since the Turkish rules would be applied to
  // the foreign number.
  Fs.SetFilename(QStringLiteral("English.lng"));
  ASSERT_FALSE(G.TurkceAraYuz());
  EXPECT_EQ(G.CepTelKontrol("+44 20 7946 0018"), "442079460018");
  // A text without a digit gives the same question marks as a refused Turkish number, so callers
  // have one marker to look for in either interface.
  EXPECT_EQ(G.CepTelKontrol("--"), "????????????");
  EXPECT_EQ(G.CepTelKontrol(""), "????????????");
}

TEST(MailSMS, InternationalNumbers) {
  // The digits are 05321234567. One leading zero goes and the country code is put in front: 90 and
  // 5321234567. The number without a zero in the next check ends up the same.
  EXPECT_EQ(TDkGenelCmp::CepTelKontrolInt("0 532 123 45 67", "90"), "905321234567");
  EXPECT_EQ(TDkGenelCmp::CepTelKontrolInt("532-123-45-67", "90"), "905321234567");
  // Only one leading zero goes.
  EXPECT_EQ(TDkGenelCmp::CepTelKontrolInt("00 44 20", "90"), "9004420");
  // A blank number comes back untouched, neither as a bare "90" nor as the question marks of
  // CepTelKontrol.
  EXPECT_EQ(TDkGenelCmp::CepTelKontrolInt("  ", "90"), "  ");
}

TEST(MailSMS, SmsTextCleanUpIsIdempotent) {
  // Tab, quotes and angle brackets become one blank each, so neighbouring ones leave two: the tab
  // and the quote before "b" give "a  b". An "&" that already begins "&#38;" is kept, and "^AMP"
  // is another spelling of the same character.
  const std::vector<std::pair<QString, QString>> Cases = {
      {QStringLiteral("Ş & Ç"), "S &#38; C"},
      {QStringLiteral("çöüğış ÇÖÜĞİŞ"), "cougis COUGIS"},
      {"a\t\"b'<c>", "a  b  c "},
      {"&#38; & &&", "&#38; &#38; &#38;&#38;"},
      {"x^AMPy", "x&#38;y"},
      {"", ""},
  };
  for (const auto &[In, Out] : Cases) {
    const QString Once = TDkGenelCmp::CepTelHarfDuzelt(In);
    EXPECT_EQ(Once, Out) << In.toStdString();
    // The second pass must change nothing. The replacement "&#38;" itself contains an "&", so a
    // plain replace would turn it into "&#38;#38;" when a text is cleaned twice.
    EXPECT_EQ(TDkGenelCmp::CepTelHarfDuzelt(Once), Once) << In.toStdString();
  }
}

TEST(MailSMS, MailAddressCheck) {
  // A list is good only if every entry in it is. CR LF between two addresses counts as one
  // separator, whereas ";;" leaves a blank entry and makes the whole list invalid, as does a blank
  // after the last ";". Letters outside ASCII are refused in either case.
  const std::vector<std::pair<QString, bool>> Cases = {
      {"ali@example.com", true},
      {"ali.veli@mail.example.com.tr", true},
      {"ali@example.com;veli@example.org", true},
      {"ali@example.com\r\nveli@example.org", true},
      {"", false},
      {"ali@examplecom", false},      // no "." in the domain
      {"@example.com", false},        // starts with "@"
      {"ali@.example.com", false},    // "." right after the "@"
      {"ali@example.com.", false},    // ends with "."
      {"ali@veli@example.com", false}, // two "@"
      {"ali@example.com;;veli@example.org", false}, // a blank entry
      {"ali@example.com; ", false},
      {"ali veli@example.com", false},
      {QStringLiteral("ayşe@example.com"), false},
      {QStringLiteral("AYŞE@example.com"), false}, // lower-cased first
      {QStringLiteral("kadı@example.com"), false},
      {"ali(x)@example.com", false},
      {"ali@", false},
      {"ali@a", false},
  };
  for (const auto &[In, Ok] : Cases)
    EXPECT_EQ(TDkGenelCmp::ValidateEMail(In), Ok) << In.toStdString();
}

TEST(MailSMS, SmsLengthCaption) {
  TDkGenelCmp G;
  const QString Hundred(100, QLatin1Char('x'));
  EXPECT_FALSE(G.UzunSmsAktif());
  // With true as second argument 66 characters are added to the length: 100 + 66 = 166, and 160 -
  // 166 = -6. With false the 100 characters leave 60 of 160. As long as long SMS is off the
  // caption shows what is left, and it may go below zero.
  EXPECT_EQ(G.SmsMemoLabelCaption(Hundred, true), "-6/160");
  EXPECT_EQ(G.SmsMemoLabelCaption(Hundred, false), "60/160");
  // "True" exactly allows long SMS.
  WriteFile(G.ProgramDizini() + "smsayar.txt", "KARAKTERSAYISISERBEST=true\r\n");
  EXPECT_FALSE(G.UzunSmsAktif());
  WriteFile(G.ProgramDizini() + "smsayar.txt", "X=1\r\nKARAKTERSAYISISERBEST=True\r\n");
  // The same component now answers differently, so the setting is read from the file again and not
  // kept from the earlier calls. The key is also found when it is not on the first line.
  EXPECT_TRUE(G.UzunSmsAktif());
  // With long SMS allowed the caption changes its meaning: it shows the characters used and the
  // number of messages. 166 needs two messages, exactly 160 still fits in one, and an empty text
  // counts as none.
  EXPECT_EQ(G.SmsMemoLabelCaption(Hundred, true), "166 karakter 2 SMS");
  EXPECT_EQ(G.SmsMemoLabelCaption(QString(160, QLatin1Char('x')), false), "160 karakter 1 SMS");
  EXPECT_EQ(G.SmsMemoLabelCaption(QString(), false), "0 karakter 0 SMS");
  // The product-line component reads the file of the utilities folder.
  TDkZenvaraGenelCmp Z;
  // The file is removed in case an earlier run left one. The file in the program folder still says
  // "True" at this point, so an answer of false shows that this component does not look there.
  QFile::remove(Z.UtilsDizini() + "smsayar.txt");
  EXPECT_FALSE(Z.UzunSmsAktif());
}

// --- Templates -----------------------------------------------------------------------------------

class TemplateTest : public testing::Test {
protected:
  void SetUp() override {
    Cari.FieldDefs().Add("ADI", ftString, 40);
    Cari.FieldDefs().Add("BAKIYE", ftString, 20);
    Cari.CreateDataSet();
    // The name holds a text that looks like a placeholder. It shows whether inserted values are
    // searched again, which would let data from a record pull in other fields.
    Cari.AppendRecord({"Ali [CARI.BAKIYE]", "10,50"});
    Otel.FieldDefs().Add("UNVAN", ftString, 40);
    Otel.CreateDataSet();
    Otel.AppendRecord({"Deniz Otel"});
  }
  // Table names and data sets belong together by position. "otel" is given in lower case while the
  // templates write "OTEL", so a match depends on the names being compared without regard to case.
  QString Fill(const QString &ATemplate, bool ARaise = false, QChar AOpen = '[', QChar AClose = ']') {
    return G.MakeMailSMSSablon(ATemplate, {"CARI", "otel"}, {&Cari, &Otel}, ARaise, AOpen, AClose);
  }
  TDkGenelCmp G;
  TADMemTable Cari, Otel;
};

TEST_F(TemplateTest, PlaceholdersTakeTheCurrentRecordsTexts) {
  // Without ARaise an unknown table, an unknown field and a name without a dot each give an empty
  // text: "[YOK.ADI] / [CARI.YOK] / [CARI]" keeps just its two separators. The value "Ali
  // [CARI.BAKIYE]" must appear literally in the result, as inserted text is not filled in a second
  // time.
  const std::vector<std::pair<QString, QString>> Cases = {
      {"Sayın [CARI.ADI], bakiye [cari.BAKIYE] ([CARI.BAKIYE])", "Sayın Ali [CARI.BAKIYE], bakiye 10,50 (10,50)"},
      {"[OTEL.UNVAN]", "Deniz Otel"},
      {"[YOK.ADI] / [CARI.YOK] / [CARI]", " /  / "},
      {"a [ b", "a  b"},      // a lone opening character goes
      {"[[CARI.ADI]", ""}, // the table is "[CARI"
      {"", ""},
  };
  for (const auto &[In, Out] : Cases)
    EXPECT_EQ(Fill(In), Out) << In.toStdString();
  // Opening and closing character may be the same. The first "#" then opens a placeholder and the
  // next one closes it, so the blank between the two placeholders is kept as plain text.
  EXPECT_EQ(Fill("#OTEL.UNVAN# #CARI.BAKIYE#", false, '#', '#'), "Deniz Otel 10,50");
}

TEST_F(TemplateTest, UnknownNamesRaiseWhenAsked) {
  try {
    Fill("x [STOK.ADI] y", true);
    // FAIL leaves the test function by a return and not by an exception, so the handler below does
    // not catch it. The second half is then not run.
    FAIL() << "no error for an unknown table";
  } catch (const Exception &E) {
    EXPECT_EQ(E.Message, QStringLiteral("Tanımlanamayan Tablo Adı : \r\nSTOK"));
  }
  try {
    Fill("[CARI.ADRES]", true);
    FAIL() << "no error for an unknown field";
  } catch (const Exception &E) {
    // The message ends with the field name alone, without its table. The table was found here, so
    // the field error is the one raised.
    EXPECT_EQ(E.Message, QStringLiteral("Tanımlanamayan Alan Adı : \r\nADRES"));
  }
}

// --- One SMS through the sender program -------------------------------------------------------------

class SmsTest : public testing::Test {
protected:
  // App keeps its closing slash, because the tests and the sender build their paths by appending
  // file names to it.
  void SetUp() override {
    App = Testing::Home() + "smsapp/";
    QDir().mkpath(App);
  }
  // A stand-in sender program: records its arguments, then runs ABody (a shell text).
  void StandIn(const QByteArray &ABody) {
    // The script first changes to its own folder, so relative names such as args.txt and
    // SMS/smsok.txt land under App whatever the working directory of the caller is. Each argument
    // is written on a line of its own, which Args() relies on.
    WriteFile(App + "Sirvani",
              "#!/bin/sh\ncd \"$(dirname \"$0\")\"\nprintf '%s\\n' \"$@\" > args.txt\n" + ABody + "\n", true);
  }
  // Skipping empty parts drops the piece after the last line break. An empty argument would vanish
  // as well, so the size of the list counts non-empty arguments.
  QStringList Args() { return QString::fromUtf8(ReadFile(App + "args.txt")).split('\n', Qt::SkipEmptyParts); }
  // Both answer files must be gone after a call, whatever its result, or the next SMS could take
  // the old answer for its own.
  bool NoAnswers() { return !QFileInfo::exists(App + "SMS/smsok.txt") && !QFileInfo::exists(App + "SMS/smserror.txt"); }
  TDkGenelCmp G;
  QString App;
};

TEST_F(SmsTest, TheRequestFileAndASentAnswer) {
  // The second argument is the name of the request file in the SMS folder. Copying it from within
  // the script records what the program could read at its start, so the request must be complete
  // before the program is run.
  StandIn("cp \"SMS/$2\" request.txt; touch SMS/smsok.txt");
  // An answer of an earlier run is removed first.
  WriteFile(App + "SMS/smserror.txt", "DESCRIPTION=eski\r\n");
  EXPECT_EQ(G.OtomatikSMSGonder(App, "0532 123 45 67", QStringLiteral("Sayın Ayşe\r\n\"Oda\" & <hazır>\nİyi günler")),
            "");
  const QStringList A = Args();
  // An assertion and not an expectation, as the lines below index into the list.
  ASSERT_EQ(A.size(), 2);
  EXPECT_EQ(A[0], "TOPLUSMS_SILENT");
  EXPECT_TRUE(QRegularExpression("^\\d{17}\\.txt$").match(A[1]).hasMatch()) << A[1].toStdString();
  EXPECT_TRUE(QFileInfo::exists(App + "SMS/" + A[1]));
  // The request is one line of cleaned text and one line with the number twice, each followed by
  // "|", in code page 1254. The number stays as typed, not in the 90-532 form. CR LF becomes a
  // single blank; together with the blank for the quote that makes the two before "Oda".
  EXPECT_EQ(ReadFile(App + "request.txt"),
            StringToCp1254(QStringLiteral("Sayin Ayse  Oda  &#38;  hazir  Iyi gunler\r\n0532 123 45 67|0532 123 45 67|\r\n")));
  EXPECT_TRUE(NoAnswers());
}

TEST_F(SmsTest, TheReasonOfAFailedSms) {
  StandIn("printf 'CODE=7\\r\\nDESCRIPTION=Bakiye yetersiz\\r\\n' > SMS/smserror.txt");
  // The result is the value of DESCRIPTION alone; the CODE line is not part of it. An empty result
  // means sent, so any other text is an error to show.
  EXPECT_EQ(G.OtomatikSMSGonder(App, "5321234567", "x"), "Bakiye yetersiz");
  EXPECT_TRUE(NoAnswers());
  // This program ends without writing either answer file. That counts as a failure with a general
  // message, not as a sent SMS.
  StandIn("exit 3");
  EXPECT_EQ(G.OtomatikSMSGonder(App, "5321234567", "x"), QStringLiteral("Mesaj gönderilemedi."));
  // A description of 20 MB (returned whole, it reached a message box) is cut to 500
  // characters.
  StandIn("{ printf 'CODE=9\\r\\nDESCRIPTION=Ağ hatası '; head -c 20000000 /dev/zero | tr '\\0' x; printf '\\r\\n'; } "
          "> SMS/smserror.txt");
  const QString Uzun = G.OtomatikSMSGonder(App, "5321234567", "x");
  // The 500 characters include the ellipsis: 499 from the description and the sign U+2026 as the
  // last one. The start must survive with its Turkish letters, as that is where the reason stands.
  EXPECT_EQ(Uzun.size(), 500);
  EXPECT_TRUE(Uzun.startsWith(QStringLiteral("Ağ hatası xxx"))) << Uzun.left(40).toStdString();
  EXPECT_TRUE(Uzun.endsWith(QChar(0x2026)));
  EXPECT_TRUE(NoAnswers());
}

TEST_F(SmsTest, ABadNumberOrAMissingProgram) {
  // The number is refused with its original text in the message, so the user sees what was typed
  // and not the question marks of the check.
  EXPECT_EQ(G.OtomatikSMSGonder(App, "0212 111 22 33", "x"),
            QStringLiteral("Cep telefonu numarası girilmemiş veya hatalı - 0212 111 22 33"));
  // There is an old success answer but no program in the folder, as this test never calls StandIn.
  // The result must be the message about the missing program, and the old answer must be gone too.
  WriteFile(App + "SMS/smsok.txt", "");
  EXPECT_EQ(G.OtomatikSMSGonder(App, "05321234567", "x"),
            QStringLiteral("Sirvani.exe programı bulunamadı. Bu programı Cd nizdeki DK_ARAC klasöründen veya internet "
                           "sitemizden edinebilirsiniz."));
  EXPECT_TRUE(NoAnswers());
}

// The number goes into the request file as given: one with a line break (whose digits
// pass the check) would add lines to it. A number or a text with a control character is
// refused before anything is written and the program is not started.
TEST_F(SmsTest, ControlCharactersNeverReachTheRequestFile) {
  StandIn("touch SMS/smsok.txt");
  const QString Kotu = QStringLiteral("Cep telefonu numarası girilmemiş veya hatalı - ");
  // The message repeats the number with a blank for each control character: CR LF gives two
  // blanks, and the NUL at the end leaves one trailing blank. The NUL is added as a QChar to make
  // it a real character of the string.
  const struct {
    const char *Ad;
    QString Numara, Metin, Sonuc;
  } Durumlar[] = {
      {"CR LF in the number", QStringLiteral("05321234567\r\n05559998877|05559998877|"), QStringLiteral("x"),
       Kotu + QStringLiteral("05321234567  05559998877|05559998877|")},
      {"LF in the number", QStringLiteral("0532123\n4567"), QStringLiteral("x"), Kotu + QStringLiteral("0532123 4567")},
      {"NUL in the number", QStringLiteral("05321234567") + QChar(0), QStringLiteral("x"), Kotu + QStringLiteral("05321234567 ")},
      {"a tab in the number", QStringLiteral("0532\t1234567"), QStringLiteral("x"), Kotu + QStringLiteral("0532 1234567")},
      {"a vertical tab in the text", QStringLiteral("05321234567"), QStringLiteral("a\vb"),
       QStringLiteral("Mesaj metninde kullanılamayan kontrol karakterleri var.")},
      {"a C1 control in the text", QStringLiteral("05321234567"), QStringLiteral("a") + QChar(0x85) + QStringLiteral("b"),
       QStringLiteral("Mesaj metninde kullanılamayan kontrol karakterleri var.")},
  };
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Ad);
    EXPECT_EQ(G.OtomatikSMSGonder(App, D.Numara, D.Metin), D.Sonuc);
    // No text file at all may be in the SMS folder, neither a request nor an answer. This holds
    // only while nothing has been sent, so the accepted SMS has to come after the loop.
    EXPECT_TRUE(QDir(App + "SMS").entryList({QStringLiteral("*.txt")}, QDir::Files).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(App + "args.txt"));
  }
  // Line breaks and tabs of the text itself become blanks, as before.
  EXPECT_EQ(G.OtomatikSMSGonder(App, "05321234567", QStringLiteral("a\r\nb\tc")), "");
  EXPECT_TRUE(QFileInfo::exists(App + "args.txt"));
}

TEST_F(SmsTest, AProgramThatHangsIsEndedAloneAndTheAnswerRead) {
  // It answers at once and then hangs; a sibling process of the same name is left alone.
  // The waits are shorter than the program's (two seconds, then rounds of half a second),
  // still time enough for the stand-in to answer.
  const DkGenelSMS::TProgramBeklemesi Program = std::exchange(DkGenelSMS::ProgramBeklemesi, {300, 40});
  const auto Geri = qScopeGuard([Program] { DkGenelSMS::ProgramBeklemesi = Program; });
  // Program holds the values that were in force before the exchange, so these two checks pin the
  // normal waits and not the shortened ones.
  EXPECT_EQ(Program.Ilk, 2000);
  EXPECT_EQ(Program.Tur, 500);
  // With exec the sleep takes the place of the shell in the same process. Ending that process ends
  // the sleep as well, and no child is left running for the rest of the minute.
  StandIn("touch SMS/smsok.txt; exec sleep 60");
  QProcess Other;
  Other.start(App + "Sirvani", {"OTHER"});
  ASSERT_TRUE(Other.waitForStarted());
  // The sibling writes smsok.txt too. It gets time to do so before the SMS is sent, since an
  // answer arriving later could be mistaken for that of the program under test.
  QThread::msleep(300);
  StandIn("touch SMS/smsok.txt; exec sleep 60");
  QElapsedTimer T;
  T.start();
  // The answer counts even though the program had to be ended: the success file was there, so the
  // result is empty.
  EXPECT_EQ(G.OtomatikSMSGonder(App, "05321234567", "x"), "");
  // The first wait and the 20 rounds passed; the program, which sleeps a minute, was ended.
  EXPECT_GE(T.elapsed(), 300 + 20 * 40);
  // The lower bound is 300 + 20 * 40 = 1100 ms. The upper one leaves room for a slow machine but
  // stays far below the 60 seconds of the sleep, so the call cannot have waited for the program to
  // end by itself.
  EXPECT_LT(T.elapsed(), 20000);
  EXPECT_EQ(Other.state(), QProcess::Running);
  Other.kill();
  Other.waitForFinished();
}

// --- The queue row -----------------------------------------------------------------------------------

class MailSmsQueueTest : public DkGenelTest::CompanyDbTest {
protected:
  // The base class goes first, as the table is created in the database at its Path.
  void SetUp() override {
    CompanyDbTest::SetUp();
    auto Setup = Testing::OpenConnection(Path);
    Setup->ExecSQL(QStringLiteral(
        "CREATE TABLE MAILSMS_KUYRUK (BLKODU BIGINT NOT NULL PRIMARY KEY, SIRKETKODU VARCHAR(20), "
        "CALISMA_YILI INTEGER, MODUL VARCHAR(40), KAYDEDEN VARCHAR(40), GONDERIM_TIPI INTEGER, "
        "ALICI_ADRES VARCHAR(200), KONU VARCHAR(200), KAYIT_TARIHI TIMESTAMP, SABLON BLOB SUB_TYPE TEXT)"));
    Setup->ExecSQL(QStringLiteral("CREATE SEQUENCE MAILSMS_KUYRUK_GEN"));
    // From this start the first row gets code 42 and the second 43. A code counted from the rows
    // of the empty table would be 1, so the numbers show that the sequence is used.
    Setup->ExecSQL(QStringLiteral("ALTER SEQUENCE MAILSMS_KUYRUK_GEN RESTART WITH 41"));
  }
};

TEST_F(MailSmsQueueTest, OneCommittedRowWithTheNewCode) {
  TDkZenvaraGenelCmp Z;
  Z.LoginUserName = "RESEPSIYON";
  // A fixed time is set so that the row can be compared with it: KAYIT_TARIHI comes from
  // ServerDate and not from the clock at the moment of sending.
  Z.ServerDate = EncodeDateTime(2026, 12, 17, 9, 30, 0, 0);
  const qint64 Kod = Z.SendMailSMS(Con.get(), "01", 2026, "LOGIN", 2, "905321234567", QStringLiteral("Giriş kodu"),
                                   QStringLiteral("Kodunuz: 4711 ş"));
  EXPECT_EQ(Kod, 42);
  // A second connection sees only committed rows. Reading through Con could also show a row whose
  // transaction is still open, and a separate reader of the queue would not find that one.
  auto Other = Testing::OpenConnection(Path);
  TADQuery Q;
  Q.SetConnection(Other.get());
  Q.SQL()->SetText("SELECT * FROM MAILSMS_KUYRUK");
  Q.Open();
  ASSERT_EQ(Q.RecordCount(), 1);
  EXPECT_EQ(Q.FieldByName("BLKODU")->AsLargeInt(), 42);
  EXPECT_EQ(Q.FieldByName("SIRKETKODU")->AsString(), "01");
  EXPECT_EQ(Q.FieldByName("CALISMA_YILI")->AsInteger(), 2026);
  EXPECT_EQ(Q.FieldByName("MODUL")->AsString(), "LOGIN");
  EXPECT_EQ(Q.FieldByName("KAYDEDEN")->AsString(), "RESEPSIYON");
  EXPECT_EQ(Q.FieldByName("GONDERIM_TIPI")->AsInteger(), 2);
  EXPECT_EQ(Q.FieldByName("ALICI_ADRES")->AsString(), "905321234567");
  EXPECT_EQ(Q.FieldByName("KONU")->AsString(), QStringLiteral("Giriş kodu"));
  // Both times are compared as floating-point days, with the few units of rounding that
  // EXPECT_DOUBLE_EQ allows.
  EXPECT_DOUBLE_EQ(double(Q.FieldByName("KAYIT_TARIHI")->AsDateTime()), double(Z.ServerDate));
  // The text is queued unchanged, with its "ş"; the SMS clean-up is not applied at this point.
  EXPECT_EQ(Q.FieldByName("SABLON")->AsString(), QStringLiteral("Kodunuz: 4711 ş"));
  EXPECT_EQ(Z.SendMailSMS(Con.get(), "01", 2026, "LOGIN", 1, "a@b.com", "", ""), 43);
}

TEST_F(MailSmsQueueTest, AnErrorRaises) {
  TDkZenvaraGenelCmp Z;
  Testing::OpenConnection(Path)->ExecSQL(QStringLiteral("DROP TABLE MAILSMS_KUYRUK"));
  // Unlike the direct SMS and mail calls, which return their error as text, queueing lets the
  // exception through. A caller has to catch it.
  EXPECT_THROW(Z.SendMailSMS(Con.get(), "01", 2026, "LOGIN", 2, "x", "", ""), std::exception);
}

// --- Mail over SMTP ----------------------------------------------------------------------------------

namespace {

// An SMTP server of the test: aiosmtpd run by the system's Python. Every mail it takes is
// written to Out as mailN.eml with mailN.json (envelope, TLS, login); every login try
// adds a line to auth.txt.
class TSmtpServer {
public:
  // ATls: STARTTLS offered and required, and the login required after it (user "posta",
  // password "gizli"). ACert/AKey: the server's certificate files.
  TSmtpServer(bool ATls, const QString &ACert = {}, const QString &AKey = {}) {
    // Each server gets a folder of its own through the shared counter. The script numbers mails by
    // the .eml files it finds there, so the first mail of every server is number 0.
    Out = Testing::Home() + QStringLiteral("smtp-%1/").arg(++Count);
    QDir().mkpath(Out);
    const QString Script = Testing::Home() + "smtpd.py";
    WriteFile(Script, R"PY(
import asyncio, json, os, socket, ssl, sys, time
from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult

out, tls = sys.argv[1], sys.argv[2] == "tls"

class Handler:
    async def handle_DATA(self, server, session, envelope):
        n = len([f for f in os.listdir(out) if f.endswith(".eml")])
        with open(os.path.join(out, "mail%d.eml" % n), "wb") as f:
            f.write(envelope.original_content)
        with open(os.path.join(out, "mail%d.json" % n), "w") as f:
            json.dump({"from": envelope.mail_from, "rcpt": envelope.rcpt_tos,
                       "tls": session.ssl is not None, "authenticated": bool(session.authenticated)}, f)
        return "250 OK"

def authenticator(server, session, envelope, mechanism, auth_data):
    ok = auth_data.login == b"posta" and auth_data.password == b"gizli"
    with open(os.path.join(out, "auth.txt"), "a") as f:
        f.write("%s %s %s\n" % (mechanism, "tls" if session.ssl is not None else "plain", "ok" if ok else "refused"))
    return AuthResult(success=ok)

s = socket.socket(); s.bind(("127.0.0.1", 0)); port = s.getsockname()[1]; s.close()
kw = dict(authenticator=authenticator, auth_require_tls=False)
if tls:
    ctx = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    ctx.load_cert_chain(sys.argv[3], sys.argv[4])
    kw.update(tls_context=ctx, require_starttls=True, auth_required=True, auth_require_tls=True)
c = Controller(Handler(), hostname="127.0.0.1", port=port, **kw)
c.start()
print(port, flush=True)
sys.stdin.read()
c.stop()
)PY");
    QStringList Args = {Script, Out, ATls ? "tls" : "plain"};
    // The script reads the two certificate paths only in its "tls" mode, as its third and fourth
    // arguments, so their order matters.
    if (ATls)
      Args << ACert << AKey;
    P.start(QStringLiteral("/usr/bin/python3"), Args);
    // The script picks a free port and prints it after the server has started. Waiting for that
    // line therefore also waits until connections are possible, and no fixed port can collide with
    // another process.
    if (P.waitForStarted() && P.waitForReadyRead(20000))
      Port = P.readLine().trimmed().toInt();
    // Port 0 marks a server that did not start. The tests assert on it first and print Error,
    // which then holds what Python wrote, for example about a module it could not import.
    if (!Port)
      Error = QString::fromUtf8(P.readAllStandardError());
  }
  ~TSmtpServer() {
    // The script blocks reading its standard input. Closing that channel ends the read and lets it
    // stop the server in order; it is killed only if this takes more than five seconds.
    P.closeWriteChannel();
    if (!P.waitForFinished(5000)) {
      P.kill();
      P.waitForFinished();
    }
  }
  QByteArray Mail(int N) const { return ReadFile(Out + QStringLiteral("mail%1.eml").arg(N)); }
  // If there is no such mail the text is not valid JSON and the object comes back empty. Tests use
  // that to check that nothing was delivered.
  QJsonObject Meta(int N) const {
    return QJsonDocument::fromJson(ReadFile(Out + QStringLiteral("mail%1.json").arg(N))).object();
  }
  // One line per login try: the mechanism, "tls" or "plain", then "ok" or "refused". Empty means
  // that no login reached the check.
  QByteArray Auth() const { return ReadFile(Out + "auth.txt"); }

  QProcess P;
  QString Out;
  int Port = 0;
  QString Error;
  static inline int Count = 0;
};

// Parses a received mail with Python's mail parser into a flat description: one line per
// part "content-type|filename|payload", the headers first.
QString Describe(const QByteArray &AMail) {
  const QString Eml = Testing::Home() + "describe.eml";
  WriteFile(Eml, AMail);
  QProcess P;
  P.start("/usr/bin/python3", {"-c", R"PY(
import email, sys
from email import policy
m = email.message_from_binary_file(open(sys.argv[1], "rb"), policy=policy.default)
for h in ("From", "Reply-To", "To", "Subject"):
    print("%s: %s" % (h, m[h]))
for p in m.walk():
    ct = p.get_content_type()
    if p.get("Content-Type", "").find("type=") >= 0 and ct == "multipart/related":
        ct += ";type=" + p.get_param("type")
    cs = p.get_content_charset() or ""
    body = ""
    if not p.is_multipart():
        body = p.get_payload(decode=True).decode("utf-8", "backslashreplace")
    print("%s|%s|%s|%s" % (ct, cs, p.get_filename() or "", body.replace("\r", "\\r").replace("\n", "\\n")))
)PY", Eml});
  P.waitForFinished(20000);
  // A part line has four fields: content type, character set, file name and payload, with an empty
  // field where one is missing. Line breaks in the payload are written as escapes, so a part stays
  // on one line. Python's error output is appended so that a parser failure shows in the test
  // message.
  return QString::fromUtf8(P.readAllStandardOutput()) + QString::fromUtf8(P.readAllStandardError());
}

} // namespace

class SmtpTest : public testing::Test {
protected:
  // The additional certificates apply to the whole process. Without the reset a later test would
  // start with the test authority already trusted, and its expected refusal would not happen.
  void TearDown() override { Net::SetAdditionalTrustedCertificates(QByteArray()); }
  TDkGenelCmp G;
};

TEST_F(SmtpTest, APlainMailWithAttachmentsArrivesWithoutLogin) {
  TSmtpServer S(false);
  ASSERT_GT(S.Port, 0) << S.Error.toStdString();
  const QString A1 = Testing::Home() + "fatura.pdf", A2 = Testing::Home() + QStringLiteral("oda listesi.txt");
  // The length is given because the data contains a zero byte, where a plain C string would end:
  // nine bytes of text and line break plus three binary ones make 12.
  WriteFile(A1, QByteArray("%PDF-1.4\n\x00\x01\xff", 12));
  WriteFile(A2, QStringLiteral("101 boş\n").toUtf8());
  // User and password are passed although SSL is off; they must not be used then. The receivers
  // are one text split at ";", and an entry may carry a display name.
  EXPECT_EQ(G.OtmMailGonder("127.0.0.1", "Deniz Otel", "rezervasyon@deniz.example", "posta", "gizli",
                            "ali@example.com; Veli Bey <veli@example.org>", QStringLiteral("Rezervasyonunuz hazır"),
                            QStringLiteral("Sayın Ali,\r\nodanız hazır."), S.Port, false, {A1, A2}),
            "");
  const QJsonObject M = S.Meta(0);
  EXPECT_EQ(M["from"].toString(), "rezervasyon@deniz.example");
  // The envelope takes the bare addresses, while the To header checked below keeps the display
  // name "Veli Bey".
  EXPECT_EQ(M["rcpt"].toVariant().toStringList(), QStringList({"ali@example.com", "veli@example.org"}));
  EXPECT_FALSE(M["tls"].toBool());
  EXPECT_FALSE(M["authenticated"].toBool());
  EXPECT_TRUE(S.Auth().isEmpty()) << S.Auth().constData(); // no login without SSL
  const QString D = Describe(S.Mail(0));
  EXPECT_TRUE(D.contains("From: Deniz Otel<rezervasyon@deniz.example>\n") ||
              D.contains("From: Deniz Otel <rezervasyon@deniz.example>\n"))
      << D.toStdString();
  EXPECT_TRUE(D.contains("Reply-To: rezervasyon@deniz.example\n")) << D.toStdString();
  EXPECT_TRUE(D.contains("To: ali@example.com, Veli Bey <veli@example.org>\n")) << D.toStdString();
  EXPECT_TRUE(D.contains(QStringLiteral("Subject: Rezervasyonunuz hazır\n"))) << D.toStdString();
  // The parts are nested: mixed holds related and the attachments, related holds alternative, and
  // alternative holds the text. The walk goes depth first, so the attachments come after the text.
  EXPECT_TRUE(D.contains(QStringLiteral("multipart/mixed|||\n"
                                        "multipart/related;type=multipart/alternative|||\n"
                                        "multipart/alternative|||\n"
                                        "text/plain|utf-8||Sayın Ali,\\r\\nodanız hazır.\n"
                                        "application/octet-stream||fatura.pdf|%PDF-1.4\\n")))
      << D.toStdString();
  EXPECT_TRUE(D.contains(QStringLiteral("\napplication/octet-stream||oda listesi.txt|101 boş\\n\n")))
      << D.toStdString();
}

TEST_F(SmtpTest, AnHtmlMailHasATextPartBesideIt) {
  TSmtpServer S(false);
  ASSERT_GT(S.Port, 0) << S.Error.toStdString();
  // No argument says that the text is HTML; it is recognised from the text itself, here with the
  // tag in capitals. The empty sender name must give a From header with the address alone.
  EXPECT_EQ(G.OtmMailGonder("127.0.0.1", "", "a@b.example", "", "", "c@d.example", "Bülten",
                            "<HTML><body>Merhaba <b>Ayşe</b></body></HTML>", S.Port, false, {}),
            "");
  const QString D = Describe(S.Mail(0));
  EXPECT_TRUE(D.contains("From: a@b.example\n")) << D.toStdString();
  // The plain part is a fixed short text, not the HTML without its tags. It stands before the HTML
  // because in multipart/alternative the last part a reader can show is the preferred one.
  EXPECT_TRUE(D.contains(QStringLiteral("multipart/mixed|||\nmultipart/related;type=multipart/alternative|||\n"
                                        "multipart/alternative|||\ntext/plain|utf-8||HTML MESSAGE\n"
                                        "text/html|utf-8||<HTML><body>Merhaba <b>Ayşe</b></body></HTML>\n")))
      << D.toStdString();
}

TEST_F(SmtpTest, WithSslTheSessionIsEncryptedBeforeTheLogin) {
  const Testing::TTestCertificates &C = Testing::TestCertificates();
  ASSERT_TRUE(C.Error.isEmpty()) << C.Error.toStdString();
  TSmtpServer S(true, C.ServerCertFile(), C.ServerKeyFile());
  ASSERT_GT(S.Port, 0) << S.Error.toStdString();
  // The test authority is not trusted yet: the server's certificate is refused.
  const QString Refused = G.OtmMailGonder("127.0.0.1", "Otel", "a@b.example", "posta", "gizli", "c@d.example", "k",
                                          "m", S.Port, true, {});
  EXPECT_TRUE(Refused.startsWith("Hata : ")) << Refused.toStdString();
  // The refused try left no mail, so the one sent after the authority is trusted is still number 0
  // and is read with the same index below.
  EXPECT_TRUE(S.Meta(0).isEmpty());
  Net::SetAdditionalTrustedCertificates(C.CaPem);
  EXPECT_EQ(G.OtmMailGonder("127.0.0.1", "Otel", "a@b.example", "posta", "gizli", "c@d.example", "k", "m", S.Port,
                            true, {}),
            "");
  EXPECT_TRUE(S.Meta(0)["tls"].toBool());
  EXPECT_TRUE(S.Meta(0)["authenticated"].toBool());
  // Only the end of the log is compared, which leaves the login mechanism open. It says that the
  // last login try came over TLS and was accepted.
  EXPECT_TRUE(S.Auth().endsWith(" tls ok\n")) << S.Auth().constData();
}

TEST_F(SmtpTest, AnUntrustedCertificateIsRefused) {
  const Testing::TTestCertificates &C = Testing::TestCertificates();
  ASSERT_TRUE(C.Error.isEmpty()) << C.Error.toStdString();
  // The authority is trusted here, so the refusal must come from the server's own certificate and
  // not from a missing authority as in the test before.
  Net::SetAdditionalTrustedCertificates(C.CaPem);
  TSmtpServer S(true, C.UntrustedCertFile(), C.UntrustedKeyFile());
  ASSERT_GT(S.Port, 0) << S.Error.toStdString();
  const QString R = G.OtmMailGonder("127.0.0.1", "Otel", "a@b.example", "posta", "gizli", "c@d.example", "k", "m",
                                    S.Port, true, {});
  EXPECT_TRUE(R.startsWith("Hata : ")) << R.toStdString();
  // The connection has to be given up before the login: no try is logged, so user name and
  // password were not handed to this server.
  EXPECT_TRUE(S.Auth().isEmpty());
}

TEST_F(SmtpTest, AStoppedServerGivesTheErrorText) {
  const QString R = G.OtmMailGonder("127.0.0.1", "Otel", "a@b.example", "", "", "c@d.example", "k", "m",
                                    ClosedPort(), false, {});
  // The error text is "Hata : ", the date and time as dd.mm.yyyy:hh:mm, a blank and then a reason,
  // of which only the first visible character is required because its wording depends on the
  // system.
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^Hata : \\d\\d\\.\\d\\d\\.\\d{4}:\\d\\d:\\d\\d \\S")).match(R).hasMatch())
      << R.toStdString();
}

TEST_F(SmtpTest, HeaderTextCannotAddHeaders) {
  TSmtpServer S(false);
  ASSERT_GT(S.Port, 0) << S.Error.toStdString();
  // Sender name and subject each carry a line break followed by a Bcc line. Written into the
  // headers as they are, these would end the header and begin a new one.
  EXPECT_EQ(G.OtmMailGonder("127.0.0.1", "Otel\r\nBcc: x@evil.example", "a@b.example", "", "", "c@d.example",
                            "Konu\r\nBcc: y@evil.example", "m", S.Port, false, {}),
            "");
  const QByteArray Mail = S.Mail(0);
  // The search includes the line break, so it finds "Bcc:" only at the start of a line. The words
  // may still appear inside the From or Subject value, where they are plain text.
  EXPECT_FALSE(Mail.contains("\nBcc:")) << Mail.constData();
  EXPECT_EQ(S.Meta(0)["rcpt"].toVariant().toStringList(), QStringList({"c@d.example"}));
}
