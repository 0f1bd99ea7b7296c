// The SQL log file: its switch, its two modes and size limit, the entry layout, the
// parameter values written into the statement, and the masking of secrets.
#include "dklib/core/data/DkSQLLogU.h"
#include "platform/rtl/SysUtils.h"
#include "testing/SqlLogClock.h"
#include "testing/TestHome.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace DkSQLLog;

namespace {

// Replaces whatever the file held. ASSERT_TRUE needs a void function, and when it fails it leaves
// just this helper: the calling test runs on, with the failure recorded.
void WriteFile(const QString &APath, const QByteArray &AData) {
  QFile F(APath);
  ASSERT_TRUE(F.open(QIODevice::WriteOnly | QIODevice::Truncate));
  F.write(AData);
}

// Opened without text mode, so "\r\n" reaches the checks unchanged. A file that cannot be opened
// reads as an empty string, so a check that some text is absent also holds for a log that is not
// there; the tests pair it with one for text that must be present.
QString ReadFile(const QString &APath) {
  QFile F(APath);
  if (!F.open(QIODevice::ReadOnly))
    return QString();
  return QString::fromUtf8(F.readAll());
}

qint64 FileSize(const QString &APath) { return QFileInfo(APath).size(); }

// Worked out at each call, since Testing::NewHome() can change the folder in the middle of a test.
// The name is joined on directly, so Home() has to end with its separator.
QString LogPath() { return Testing::Home() + QStringLiteral("sqlquery.txt"); }
// The file being there turns the log on; its content only selects the mode. Switch("") therefore
// means Last, not off.
void Switch(const QByteArray &AContent) { WriteFile(Testing::Home() + QStringLiteral("sqldebug.txt"), AContent); }

} // namespace

// Counts on a program folder without a switch file at the start. The old entry has to survive
// unchanged, which shows that the log is neither appended to nor emptied while the switch is
// missing.
TEST(DkSQLLog, NothingIsWrittenWithoutTheSwitchFile) {
  WriteFile(LogPath(), "old entry\r\n");
  TParams P;
  WriteSqlLog(LogPath(), QStringLiteral("SELECT 1 FROM RDB$DATABASE"), P);
  EXPECT_EQ(ReadFile(LogPath()), QStringLiteral("old entry\r\n"));
  EXPECT_EQ(SqlLogMode(), TSqlLogMode::None);
  // and no log appears where there was none
  QFile::remove(LogPath());
  WriteSqlLog(LogPath(), QStringLiteral("SELECT 1 FROM RDB$DATABASE"), P);
  EXPECT_FALSE(QFile::exists(LogPath()));
}

TEST(DkSQLLog, ModeComesFromTheAllSqlValue) {
  struct {
    QByteArray Content;
    TSqlLogMode Mode;
  } Cases[] = {
      {"ALLSQL=1\r\n", TSqlLogMode::All},
      {"X=2\nALLSQL=1\n", TSqlLogMode::All},
      {"allsql=1\n", TSqlLogMode::All}, // names compared without regard to case
      {"ALLSQL=0\n", TSqlLogMode::Last},
      {"ALLSQL= 1\n", TSqlLogMode::Last}, // exactly "1"
      {"ALLSQL=11\n", TSqlLogMode::Last},
      {"", TSqlLogMode::Last},
  };
  for (const auto &C : Cases) {
    // Each pass overwrites the same switch file, so the mode has to follow the new content and not
    // the value read in the pass before.
    Switch(C.Content);
    EXPECT_EQ(SqlLogMode(), C.Mode) << C.Content.toStdString();
  }
  // the switch is found whatever the letter case of its name
  QFile::remove(Testing::Home() + QStringLiteral("sqldebug.txt"));
  // The lower-case file is removed first. Where file names differ by case both would otherwise
  // stay, and the mode could come from either one; where they do not, the old spelling would be
  // kept.
  WriteFile(Testing::Home() + QStringLiteral("SQLDebug.TXT"), "ALLSQL=1\n");
  EXPECT_EQ(SqlLogMode(), TSqlLogMode::All);
}

// The folder is looked at once a second at most: a switch file made while the program
// runs counts within that second, one removed counts at once, and another program folder
// is looked at at once.
TEST(DkSQLLog, SwitchIsLookedForAtMostOnceASecond) {
  Testing::TSqlLogTestClock Clock;
  const QString Home = Testing::Home();
  TParams P;
  // This call does the first look and finds nothing; the second is counted from here.
  EXPECT_FALSE(SqlLogActive());
  Switch("ALLSQL=1\n");
  Clock.Pass(999);
  // 999 ms after that look the answer "no switch" is still in use, although the file exists by
  // now. WriteSqlLog goes by the same answer, so it makes no log either.
  EXPECT_FALSE(SqlLogActive());
  WriteSqlLog(LogPath(), QStringLiteral("SELECT 1 FROM A"), P);
  EXPECT_FALSE(QFile::exists(LogPath()));
  // 999 + 1 makes the full second since the first look. The calls in between must not start the
  // wait again, or this step of 1 ms would not be enough.
  Clock.Pass(1);
  EXPECT_TRUE(SqlLogActive());
  EXPECT_EQ(SqlLogMode(), TSqlLogMode::All);
  WriteSqlLog(LogPath(), QStringLiteral("SELECT 2 FROM B"), P);
  EXPECT_TRUE(ReadFile(LogPath()).contains(QStringLiteral("FROM B")));

  QFile::remove(Home + QStringLiteral("sqldebug.txt"));
  // No time passes before this check: a switch that was found has to be checked for existence at
  // every call, so that deleting it stops the log at once.
  EXPECT_FALSE(SqlLogActive());
  EXPECT_EQ(SqlLogMode(), TSqlLogMode::None);
  // A new file after the removal waits for the next look like the first one did. It is empty,
  // which is enough to make the log active.
  WriteFile(Home + QStringLiteral("SQLDEBUG.TXT"), "");
  EXPECT_FALSE(SqlLogActive());
  Clock.Pass();
  EXPECT_TRUE(SqlLogActive());
  // The name comes back as it is spelled in the folder, not in the lower case used earlier in the
  // test.
  EXPECT_EQ(SqlDebugFileName(), Home + QStringLiteral("SQLDEBUG.TXT"));

  Testing::NewHome();
  // The first call in the new folder looks there at once and finds nothing. That look starts a new
  // second, which is why the switch made next is not seen until the clock has passed.
  EXPECT_FALSE(SqlLogActive());
  Switch("");
  EXPECT_FALSE(SqlLogActive());
  Clock.Pass();
  EXPECT_EQ(SqlLogMode(), TSqlLogMode::Last);
}

// In Last mode each write replaces the file, so after two statements only the second can be found.
TEST(DkSQLLog, LastModeKeepsOnlyTheLastStatement) {
  Switch("ALLSQL=0\n");
  TParams P;
  WriteSqlLog(LogPath(), QStringLiteral("SELECT 1 FROM A"), P);
  WriteSqlLog(LogPath(), QStringLiteral("SELECT 2 FROM B"), P);
  const QString Log = ReadFile(LogPath());
  EXPECT_FALSE(Log.contains(QStringLiteral("FROM A")));
  EXPECT_TRUE(Log.contains(QStringLiteral("FROM B")));
}

TEST(DkSQLLog, AllModeAppendsUpToTwentyMillionBytes) {
  Switch("ALLSQL=1\n");
  TParams P;
  // exactly at the limit: appended to
  WriteFile(LogPath(), QByteArray(CSqlLogMaxSize, 'x'));
  // The limit is compared with the size before the write, so a file of exactly CSqlLogMaxSize
  // bytes still takes one more entry and ends up above the limit.
  WriteSqlLog(LogPath(), QStringLiteral("SELECT 1 FROM A"), P);
  EXPECT_GT(FileSize(LogPath()), CSqlLogMaxSize);
  {
    QFile F(LogPath());
    ASSERT_TRUE(F.open(QIODevice::ReadOnly));
    // The leading x bytes show that the old content was kept, and reading from CSqlLogMaxSize
    // onwards shows that the entry was added behind it.
    EXPECT_EQ(F.read(10), QByteArray(10, 'x'));
    F.seek(CSqlLogMaxSize);
    EXPECT_TRUE(QString::fromUtf8(F.readAll()).contains(QStringLiteral("SELECT 1 FROM A")));
  }
  // one byte more: the log starts anew
  WriteFile(LogPath(), QByteArray(CSqlLogMaxSize + 1, 'x'));
  WriteSqlLog(LogPath(), QStringLiteral("SELECT 2 FROM B"), P);
  // What is left is one entry of about 150 bytes: a header of 22 + 107 characters, the 15 of the
  // statement, and three line breaks of two bytes each.
  EXPECT_LT(FileSize(LogPath()), 1000);
  EXPECT_TRUE(ReadFile(LogPath()).contains(QStringLiteral("SELECT 2 FROM B")));
  // small logs grow
  WriteSqlLog(LogPath(), QStringLiteral("SELECT 3 FROM C"), P);
  const QString Log = ReadFile(LogPath());
  EXPECT_TRUE(Log.contains(QStringLiteral("FROM B")) && Log.contains(QStringLiteral("FROM C")));
}

TEST(DkSQLLog, EntryIsHeaderLinesAndAnEmptyLine) {
  Switch("");
  TParams P;
  // The statement mixes "\n" and "\r\n" on purpose; both have to come out as "\r\n", or the split
  // below would give fewer lines.
  WriteSqlLog(LogPath(), QStringLiteral("SELECT *\nFROM CARI\r\nWHERE 1=1"), P);
  const QStringList Lines = ReadFile(LogPath()).split(QStringLiteral("\r\n"));
  // One header, three statement lines, the empty line, and the empty piece that split() gives
  // after the last break: 6. It is an ASSERT because the lines are indexed below.
  ASSERT_EQ(Lines.size(), 6) << ReadFile(LogPath()).toStdString();
  const QRegularExpression Header(QStringLiteral("^(\\d\\d\\.\\d\\d\\.\\d{4}) (\\d\\d:\\d\\d:\\d\\d) : (-+)$"));
  const QRegularExpressionMatch M = Header.match(Lines[0]);
  ASSERT_TRUE(M.hasMatch()) << Lines[0].toStdString();
  EXPECT_EQ(M.captured(3).size(), 107);
  EXPECT_EQ(M.captured(1), FormatDateTime(QStringLiteral("dd.mm.yyyy"), Now()));
  EXPECT_EQ(Lines[1], QStringLiteral("SELECT *"));
  EXPECT_EQ(Lines[2], QStringLiteral("FROM CARI"));
  EXPECT_EQ(Lines[3], QStringLiteral("WHERE 1=1"));
  EXPECT_EQ(Lines[4], QString());
  EXPECT_EQ(Lines[5], QString()); // the file ends with the line break of the empty line
}

TEST(DkSQLLog, HeaderFollowsTheFormatSettings) {
  // FormatSettings is global to the program, so it is put back before the first expectation; later
  // tests compare with the default layout.
  const TFormatSettings Saved = FormatSettings;
  FormatSettings.ShortDateFormat = QStringLiteral("yyyy/mm/dd");
  // A "/" in a date format stands for DateSeparator, so "yyyy/mm/dd" comes out as 2024-02-29. The
  // dots of the time format are plain text, and "nn" is the minutes.
  FormatSettings.DateSeparator = QLatin1Char('-');
  FormatSettings.LongTimeFormat = QStringLiteral("hh.nn.ss");
  const QString H = LogHeaderLine(EncodeDate(2024, 2, 29) + EncodeTime(13, 5, 9, 0));
  FormatSettings = Saved;
  EXPECT_EQ(H, QStringLiteral("2024-02-29 13.05.09 : ") + QString(107, QLatin1Char('-')));
  // The same moment after the settings are restored: they are read at each call, not kept from an
  // earlier one.
  EXPECT_EQ(LogHeaderLine(EncodeDate(2024, 2, 29) + EncodeTime(13, 5, 9, 0)),
            QStringLiteral("29.02.2024 13:05:09 : ") + QString(107, QLatin1Char('-')));
}

TEST(DkSQLLog, ParametersGoInFromTheLastToTheFirst) {
  TParams P;
  P.CreateParam(ftInteger, QStringLiteral("ID"))->SetValue(5);
  P.CreateParam(ftInteger, QStringLiteral("ID2"))->SetValue(77);
  // ":ID" is also the beginning of ":ID2". Put in first, ID would turn ":ID2" into "52"; going
  // from the last parameter to the first, 77 is in place before ":ID" is replaced.
  EXPECT_EQ(SubstituteParams(QStringLiteral("SELECT * FROM T WHERE ID=:ID AND ID2=:ID2"), P),
            QStringLiteral("SELECT * FROM T WHERE ID=5 AND ID2=77"));
  // strings quoted with their quotes doubled; other types as their text
  TParams Q;
  Q.CreateParam(ftWideString, QStringLiteral("ADI"))->SetValue(QStringLiteral("O'NEİL"));
  Q.CreateParam(ftString, QStringLiteral("KOD"))->SetValue(QStringLiteral("''"));
  Q.CreateParam(ftFloat, QStringLiteral("TUTAR"))->SetValue(12.5);
  Q.CreateParam(ftInteger, QStringLiteral("BOS"))->SetValue(Null());
  // The value of KOD is two quotes: doubled they are four, with the enclosing pair six. ":kod"
  // finds KOD whatever the case, and a null leaves nothing after "X=". FloatToStr builds the
  // expected number because the decimal separator depends on the settings.
  EXPECT_EQ(SubstituteParams(QStringLiteral("UPDATE T SET ADI=:ADI, KOD=:kod, TUTAR=:TUTAR, X=:BOS"), Q),
            QStringLiteral("UPDATE T SET ADI='O''NEİL', KOD='''''', TUTAR=") + FloatToStr(12.5) +
                QStringLiteral(", X="));
}

TEST(DkSQLLog, SecretsAreMasked) {
  // Some statements appear twice with different parameters, to show that only the right one is
  // masked. In "VALUES (:ID, HASH(:P, 1), :U)" the comma inside the call must not count: :P
  // belongs to the second column, USERPWD, and :U to the third, USERNAME.
  struct {
    const char *Sql;
    const char *Param;
    bool Secret;
  } Cases[] = {
      // by the parameter's name
      {"SELECT * FROM KULLANICI WHERE KOD=:PASSWORD", "PASSWORD", true},
      {"SELECT * FROM KULLANICI WHERE KOD=:YeniPwd", "YeniPwd", true},
      {"SELECT * FROM KULLANICI WHERE KOD=:ESKI_SIFRE", "ESKI_SIFRE", true},
      {"SELECT * FROM KULLANICI WHERE KOD=:şifre", "şifre", true},
      {"SELECT * FROM KULLANICI WHERE KOD=:PAROLA1", "PAROLA1", true},
      // by the column it goes to
      {"UPDATE KULLANICI SET USERPWD=:P WHERE ID=:ID", "P", true},
      {"UPDATE KULLANICI SET USERPWD = UPPER(:P) WHERE ID=:ID", "P", true},
      {"SELECT ID FROM KULLANICI WHERE K.USERPWD=:P", "P", true},
      {"SELECT ID FROM KULLANICI WHERE :P = USERPWD", "P", true},
      {"INSERT INTO KULLANICI (ID, USERNAME, USERPWD) VALUES (:ID, :U, :P)", "P", true},
      {"INSERT INTO KULLANICI (ID, USERPWD, USERNAME) VALUES (:ID, HASH(:P, 1), :U)", "P", true},
      {"INSERT INTO KULLANICI (ID, USERPWD) SELECT :ID, :P FROM RDB$DATABASE", "P", true},
      {"UPDATE OR INSERT INTO KULLANICI (ID, USERPWD) VALUES (:ID, :P) MATCHING (ID)", "P", true},
      // tokens, keys and secrets by name and column
      {"UPDATE AYAR SET OTELONLINE_TOKENID=:OTELONLINE_TOKENID", "OTELONLINE_TOKENID", true},
      {"UPDATE AYAR SET OTELONLINE_TOKENID=:P1", "P1", true},
      {"UPDATE AYAR SET X=:ApiKey", "APIKEY", true},
      {"INSERT INTO AYARLAR (KOD, SECRET_KEY) VALUES (:KOD, :V)", "V", true},
      {"SELECT * FROM T WHERE CLIENT_SECRET=:S", "S", true},
      // the identity number columns
      {"UPDATE MUSTERI SET N_TCKIMLIKNO=:N_TCKIMLIKNO WHERE BLKODU=:OLD_BLKODU", "N_TCKIMLIKNO", true},
      {"INSERT INTO OTEL_AKBS (BLKODU, TC_NO) VALUES (:B, :T)", "T", true},
      {"SELECT * FROM MUSTERI WHERE N_TCNO=:P", "P", true},
      {"SELECT * FROM MUSTERI WHERE N_KIMLIKNO=:P", "P", true},
      {"SELECT * FROM MUSTERI WHERE MUSTERI.N_TCKIMLIKNO LIKE :P AND ADI=:A", "P", true},
      {"SELECT * FROM MUSTERI WHERE MUSTERI.N_TCKIMLIKNO LIKE :P AND ADI=:A", "A", false},
      {"SELECT * FROM MUSTERI WHERE N_TCKIMLIKNO IN (:P1, :P2)", "P2", true},
      {"SELECT * FROM MUSTERI WHERE N_TCKIMLIKNO STARTING WITH :P", "P", true},
      // not secrets
      {"UPDATE MUSTERI SET N_TCKIMLIKNO=:N_TCKIMLIKNO WHERE BLKODU=:OLD_BLKODU", "OLD_BLKODU", false},
      {"UPDATE KULLANICI SET USERPWD=:P WHERE ID=:ID", "ID", false},
      {"INSERT INTO KULLANICI (ID, USERNAME, USERPWD) VALUES (:ID, :U, :P)", "U", false},
      {"INSERT INTO KULLANICI (ID, USERPWD, USERNAME) VALUES (:ID, HASH(:P, 1), :U)", "U", false},
      {"SELECT * FROM PASAPORT WHERE NO=:NO", "NO", false},
      {"SELECT * FROM KULLANICI WHERE USERPWD IS NULL AND ID=:ID", "ID", false},
  };
  for (const auto &C : Cases) {
    const QString Sql = QString::fromUtf8(C.Sql);
    TParams P;
    CreateParamsFromSql(P, Sql);
    // Each value carries its parameter's name, so the logged text tells whose value got through.
    for (const auto &Q : P)
      Q->SetValue(QStringLiteral("v-") + Q->Name);
    const QString Name = QString::fromUtf8(C.Param);
    const QString Logged = SubstituteParams(Sql, P);
    // SecretParams answers names in upper case, hence toUpper(). The next check looks at the
    // result: a secret value must be gone, and any other must still be readable, so masking too
    // much fails as well.
    EXPECT_EQ(SecretParams(Sql, P).contains(Name.toUpper()), C.Secret) << C.Sql << " / " << C.Param;
    EXPECT_EQ(Logged.contains(QStringLiteral("v-") + Name), !C.Secret) << Logged.toStdString();
  }
  // text literals for a password column
  EXPECT_EQ(MaskSecretLiterals(QStringLiteral("UPDATE KULLANICI SET USERPWD='gizli', AD='Ali' WHERE USERPWD<>'x'")),
            QStringLiteral("UPDATE KULLANICI SET USERPWD='*****', AD='Ali' WHERE USERPWD<>'*****'"));
  // The doubled quote is part of the literal. Taken for its end, it would leave the rest of the
  // password in the text.
  EXPECT_EQ(MaskSecretLiterals(QStringLiteral("CREATE USER BOB PASSWORD 'it''s'")),
            QStringLiteral("CREATE USER BOB PASSWORD '*****'"));
}

// A value that is a T.C. identity number is masked wherever it goes, as a parameter or
// a literal; an 11-digit phone number with its leading 0 stays readable even when its
// digits would pass the check, and so does an 11-digit number that does not pass it.
TEST(DkSQLLog, IdentityNumbersAreMaskedByTheirValue) {
  // The tenth digit is (7 * 25 - 20) mod 10 = 5, from the sums of the odd and even places among
  // the first nine; the eleventh is the sum of the first ten, 50, mod 10 = 0.
  EXPECT_TRUE(IsIdentityNumber(QStringLiteral("12345678950")));
  EXPECT_TRUE(IsIdentityNumber(QStringLiteral(" 12345678950 ")));
  // Here 7 * 12 - 13 = 71 gives 1 and the sum 26 gives 6, so both check digits fit and only the
  // leading 0 rules it out.
  EXPECT_FALSE(IsIdentityNumber(QStringLiteral("05321234516"))) << "a phone number: its digits pass, its 0 does not";
  EXPECT_FALSE(IsIdentityNumber(QStringLiteral("12345678951")));
  EXPECT_FALSE(IsIdentityNumber(QStringLiteral("1234567895")));
  // Eleven characters, but one is a sign: length alone is not enough, all have to be digits.
  EXPECT_FALSE(IsIdentityNumber(QStringLiteral("+2345678950")));
  EXPECT_TRUE(HoldsIdentityNumber(QStringLiteral("%12345678950%")));
  EXPECT_TRUE(HoldsIdentityNumber(QStringLiteral("T.C. 12345678950, Ankara")));
  // The valid number is the tail of a run of 13 digits. Only a run of exactly 11 counts, so parts
  // of longer numbers are not masked.
  EXPECT_FALSE(HoldsIdentityNumber(QStringLiteral("9012345678950")));
  EXPECT_FALSE(HoldsIdentityNumber(QStringLiteral("0532 123 45 16")));
  const QString Sql = QStringLiteral("UPDATE MUSTERI SET ACIKLAMA=:ACIKLAMA, CEPTEL=:CEPTEL, NO=:NO, ADI=:ADI WHERE BLKODU=:B");
  TParams P;
  P.CreateParam(ftWideString, QStringLiteral("ACIKLAMA"))->SetValue(QStringLiteral("12345678950"));
  P.CreateParam(ftWideString, QStringLiteral("CEPTEL"))->SetValue(QStringLiteral("05321234516"));
  // Too large for 32 bits, hence ftLargeint. As a number it is written without quotes, and so is
  // its mask: NO=*****, against '*****' for text.
  P.CreateParam(ftLargeint, QStringLiteral("NO"))->SetValue(qint64(12345678950));
  P.CreateParam(ftWideString, QStringLiteral("ADI"))->SetValue(QStringLiteral("12345678951"));
  P.CreateParam(ftInteger, QStringLiteral("B"))->SetValue(7);
  EXPECT_EQ(SubstituteParams(Sql, P), QStringLiteral("UPDATE MUSTERI SET ACIKLAMA='*****', CEPTEL='05321234516', NO=*****, "
                                                     "ADI='12345678951' WHERE BLKODU=7"));
  EXPECT_EQ(MaskSecretLiterals(QStringLiteral("SELECT * FROM MUSTERI WHERE ACIKLAMA='12345678950' OR NO=12345678950 OR "
                                              "CEPTEL='05321234516' OR X=12345678951")),
            QStringLiteral("SELECT * FROM MUSTERI WHERE ACIKLAMA='*****' OR NO=***** OR CEPTEL='05321234516' OR "
                           "X=12345678951"));
  // The filter of a list form: a pattern on an identity column.
  EXPECT_EQ(MaskSecretLiterals(QStringLiteral("SELECT * FROM MUSTERI WHERE MUSTERI.N_TCKIMLIKNO LIKE '%1234%' AND "
                                              "CEPTEL1 LIKE '%0532%'")),
            QStringLiteral("SELECT * FROM MUSTERI WHERE MUSTERI.N_TCKIMLIKNO LIKE '*****' AND CEPTEL1 LIKE '%0532%'"));
  Switch("ALLSQL=1\n");
  // The second log writer has to mask by value too. The number is in two parameters, as text and
  // as an integer, and neither name is secret, so one missing check would show it.
  WriteIBSqlLog(Testing::Home() + QStringLiteral("ib.txt"), Sql, P);
  const QString Log = ReadFile(Testing::Home() + QStringLiteral("ib.txt"));
  EXPECT_FALSE(Log.contains(QStringLiteral("12345678950"))) << Log.toStdString();
  EXPECT_TRUE(Log.contains(QStringLiteral("05321234516")));
  EXPECT_TRUE(Log.contains(QStringLiteral("12345678951")));
}

TEST(DkSQLLog, SecretsNeverReachTheFile) {
  Switch("ALLSQL=1\n");
  const QString Sql = QStringLiteral("UPDATE KULLANICI SET USERPWD=:P, ADI=:ADI WHERE SIFRE=:SIFRE");
  TParams P;
  // P is secret only through its column USERPWD, while SIFRE is secret by its own name; ADI is the
  // readable value for comparison.
  P.CreateParam(ftWideString, QStringLiteral("P"))->SetValue(QStringLiteral("Gizli123"));
  P.CreateParam(ftWideString, QStringLiteral("ADI"))->SetValue(QStringLiteral("Ali"));
  P.CreateParam(ftWideString, QStringLiteral("SIFRE"))->SetValue(QStringLiteral("Eski456"));
  WriteSqlLog(LogPath(), Sql, P);
  WriteIBSqlLog(Testing::Home() + QStringLiteral("ib.txt"), Sql, P);
  for (const QString &Log : {ReadFile(LogPath()), ReadFile(Testing::Home() + QStringLiteral("ib.txt"))}) {
    EXPECT_FALSE(Log.contains(QStringLiteral("Gizli123"))) << Log.toStdString();
    EXPECT_FALSE(Log.contains(QStringLiteral("Eski456"))) << Log.toStdString();
    // Shows that values are logged at all; without it, a file with no parameters would pass the
    // two checks above.
    EXPECT_TRUE(Log.contains(QStringLiteral("Ali")));
    EXPECT_TRUE(Log.contains(CSecretMask));
  }
  // Asked only of the log of WriteSqlLog, which puts the values into the statement itself.
  EXPECT_TRUE(ReadFile(LogPath()).contains(QStringLiteral("USERPWD='*****', ADI='Ali' WHERE SIFRE='*****'")));
}
