// The dataset helpers of the general component: the record navigation of the cards and the
// two-database delete on copies of the hotel and file databases (what is committed is
// checked through connections of their own), the XML form of a dataset (checked with
// xmllint), copying records and the small state and field helpers on memory tables.
#include "UtilMessageCapture.h"

#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "platform/db/ADQuery.h"
#include "platform/db/MemData.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "testing/DkTestConnection.h"
#include "testing/HotelDatabase.h"
#include "testing/TestHome.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <memory>

using namespace DkGenel;
using namespace DkGenelTest;
using Testing::OpenConnection;

namespace {

// A key cut to 32 bits would turn 3000000000 into -1294967296, so a step that narrows it lands on
// no seeded record and the key comparisons fail.
constexpr qint64 BigKey1 = 3000000000LL; // above the 32-bit range
constexpr qint64 BigKey2 = 3000000010LL;

// The buttons a card's navigator passes: the two whose messages are shown stand on a bar.
struct TCardButtons {
  // Bar is a member and so exists before the constructor body runs and passes it to the buttons.
  // The loop fills the four pointers through their addresses; none of them may be read before it
  // has run.
  TCardButtons() {
    for (TButton **B : {&First, &Prior, &Next, &Last})
      *B = new TButton(&Bar);
  }
  TPanel Bar;
  TButton *First, *Prior, *Next, *Last;
};

class DataSetHelpersTest : public testing::Test {
protected:
  // The rows are written through connections of the inner block, which are gone before Con and
  // FileCon open, so the tested connections begin with stored data and no open work. The groups
  // alternate with the rising keys (10 A, 20 B, 3000000000 A, 3000000010 B), which lets a group
  // condition skip a neighbour in either direction.
  void SetUp() override {
    HotelPath = Testing::HotelDatabase(Testing::THotelDbLevel::Base);
    FilePath = Testing::FileDatabase();
    {
      auto Setup = OpenConnection(HotelPath);
      for (const auto &[Key, Grubu] : QList<QPair<qint64, QString>>{
               {10, QStringLiteral("A")}, {20, QStringLiteral("B")}, {BigKey1, QStringLiteral("A")},
               {BigKey2, QStringLiteral("B")}})
        Setup->ExecSQL(QStringLiteral("INSERT INTO CARI (BLKODU, ADI, GRUBU) VALUES (?, ?, ?)"),
                       {Key, QStringLiteral("CARİ %1").arg(Key), Grubu});
      auto File = OpenConnection(FilePath);
      // BAGKODU joins table name and key, so 'CARI:20' ties this document to the card record 20.
      // The delete test removes the two together.
      File->ExecSQL(QStringLiteral("INSERT INTO DOSYA (BLKODU, BAGKODU, DOSYAADI) VALUES (7, 'CARI:20', 'sözleşme.pdf')"));
    }
    Con = OpenConnection(HotelPath);
    // The card's query shares Trs with the connection, so what the component does on Con and what
    // the card reads belong to one transaction. The file database has a transaction of its own,
    // and a delete over both therefore has two to commit or to undo.
    Trs = std::make_unique<TADTransaction>();
    Con->SetTransaction(Trs.get());
    FileCon = OpenConnection(FilePath);
    FileTrs = std::make_unique<TADTransaction>();
    FileCon->SetTransaction(FileTrs.get());
    Genel = std::make_unique<TDkGenelCmp>();
    Card = std::make_unique<TDkAdQuery>();
    Card->SetConnection(Con.get());
    Card->SetTransaction(Trs.get());
    // The single parameter is the key ShowCard passes. A key without a record gives an open but
    // empty card, which is how the list tests represent a record that is gone.
    Card->SQL()->SetText(QStringLiteral("SELECT BLKODU, ADI FROM CARI WHERE BLKODU = :BLKODU"));
  }
  // The order matters because the objects hold plain pointers to each other: the query goes before
  // its connection, and each connection before the transaction set on it. Left to the members' own
  // destruction, which runs against the order of declaration, the transactions would go before the
  // connections.
  void TearDown() override {
    Card.reset();
    Genel.reset();
    Con.reset();
    Trs.reset();
    FileCon.reset();
    FileTrs.reset();
  }

  // The first value of a statement as a connection of its own sees it.
  static QVariant Seen(const QString &APath, const QString &ASql) { return OpenConnection(APath)->ExecSQLScalar(ASql); }

  void ShowCard(qint64 AKey) { Genel->DataSetAcInt(Card.get(), {AKey}); }
  // An empty card reads as 0. The seeded keys are all positive, so 0 cannot be mistaken for a
  // record, and no field of an empty dataset is read.
  qint64 CardKey() const { return Card->IsEmpty() ? 0 : Card->FieldByName(QStringLiteral("BLKODU"))->AsLargeInt(); }

  // One step of the card, in table mode or (with AList) through the list.
  void Step(TButton *ASender, TDataSet *AList = nullptr, const QString &AEkSart = QString()) {
    // Prior and Next are passed twice, first among the four navigation buttons and then as the
    // places for messages, which is why the expected controls below are one of these two. AEkSart
    // is written as the continuation of a WHERE clause, with its leading space and AND.
    Genel->DsPriorNext(AList, Card.get(), ASender, Btn.First, Btn.Last, Btn.Prior, Btn.Next, Btn.Prior, Btn.Next,
                       QStringLiteral("CARI"), QStringLiteral("BLKODU"), AEkSart);
  }

  // Connections, transactions, component and card are joined through get(), so ownership stays
  // here and TearDown decides who goes first.
  QString HotelPath, FilePath;
  std::unique_ptr<TDkAdConnection> Con, FileCon;
  std::unique_ptr<TADTransaction> Trs, FileTrs;
  std::unique_ptr<TDkGenelCmp> Genel;
  std::unique_ptr<TDkAdQuery> Card;
  TCardButtons Btn;
};

// The list a card was opened from: its keys in list order, owned by AOwner.
std::unique_ptr<TADMemTable> KeyList(TComponent *AOwner, const QList<qint64> &AKeys) {
  // The owner is what makes the component accept the list, but the returned pointer frees it.
  // Declare the owner before the list in a test, so that the list goes first and the owner has
  // nothing left to free.
  auto L = std::make_unique<TADMemTable>(AOwner);
  L->FieldDefs().Add(QStringLiteral("BLKODU"), ftLargeint);
  L->CreateDataSet();
  // Appending leaves the list on its last row. A test that needs another starting row has to
  // locate it, and the edited-card test counts on standing on row 2 of 2.
  for (qint64 K : AKeys)
    L->AppendRecord({K});
  return L;
}

} // namespace

// The steps form one chain: each starts from the key the step before it left, beginning at 20.
// Inserting or reordering a row changes the expected keys of those after it.
TEST_F(DataSetHelpersTest, TableModeStepsThroughTheKeysOfTheTableAlsoAboveTheIntegerRange) {
  TMessageCapture Msg;
  ShowCard(20);
  // A table of steps: the sender, the extra condition, the key the card shows afterwards
  // and the message (at which button) when there is nowhere to go.
  struct TCase {
    // An empty Message means that the step must stay silent, and At is then not looked at. From
    // 3000000000, Prior with GRUBU='A' must pass over 20, which is in group B, and reach 10. Last
    // with the same condition stops at 3000000000 although 3000000010 is higher, because that key
    // is in group B.
    TButton *Sender;
    QString EkSart;
    qint64 Key;
    QString Message;
    QWidget *At;
  } Cases[] = {
      {Btn.Next, {}, BigKey1, {}, nullptr},
      {Btn.Next, {}, BigKey2, {}, nullptr},
      {Btn.Next, {}, BigKey2, QStringLiteral("Şu an son kayıttasınız."), Btn.Next},
      {Btn.Prior, {}, BigKey1, {}, nullptr},
      {Btn.Prior, QStringLiteral(" AND GRUBU='A'"), 10, {}, nullptr},
      {Btn.Prior, {}, 10, QStringLiteral("Şu an ilk kayıttasınız."), Btn.Prior},
      {Btn.Next, QStringLiteral(" AND GRUBU='B'"), 20, {}, nullptr},
      {Btn.Last, QStringLiteral(" AND GRUBU='A'"), BigKey1, {}, nullptr},
      {Btn.First, {}, 10, {}, nullptr},
      {Btn.Last, {}, BigKey2, {}, nullptr},
      // No key at all: the first and last buttons give the end-of-table message.
      {Btn.First, QStringLiteral(" AND GRUBU='YOK'"), BigKey2, QStringLiteral("Şu an son kayıttasınız."), Btn.Next},
  };
  for (const TCase &C : Cases) {
    // Messages and controls gather over calls, so both are emptied before each step. Otherwise the
    // message of an earlier step would fail a silent one.
    Msg.Messages.clear();
    Msg.Controls.clear();
    Step(C.Sender, nullptr, C.EkSart);
    EXPECT_EQ(CardKey(), C.Key) << C.EkSart.toStdString();
    if (C.Message.isEmpty())
      EXPECT_TRUE(Msg.Messages.isEmpty()) << Msg.Messages.join(QStringLiteral("|")).toStdString();
    else {
      // This must be an ASSERT: it ends the test on a missing message, before first() is called on
      // a list that may be empty.
      ASSERT_EQ(Msg.Messages, QStringList{C.Message});
      EXPECT_EQ(Msg.Controls.first(), C.At);
    }
  }
  // A list without an owner is no list: the card steps through the table.
  auto Orphan = KeyList(nullptr, {20});
  // The card still shows 3000000010 from the last case. Stepping through the table gives
  // 3000000000, while the one-row list has nothing before its row and would leave the card where
  // it is.
  Step(Btn.Prior, Orphan.get());
  EXPECT_EQ(CardKey(), BigKey1);
}

// A pending edit blocks navigation before anything moves: the card keeps its state and its unsaved
// text, and the list keeps its row. This is checked without a list and with one, since the two
// modes move by different means.
TEST_F(DataSetHelpersTest, AnEditedCardDoesNotMoveAndIsToldAtTheNavigator) {
  TMessageCapture Msg;
  TComponent ListForm;
  auto List = KeyList(&ListForm, {10, 20});
  ShowCard(20);
  Card->Edit();
  Card->FieldByName(QStringLiteral("ADI"))->SetAsString(QStringLiteral("YARIM"));
  // The casts give both entries the same type, which the braced list needs. The null entry runs
  // the table mode, the other the list mode.
  for (TDataSet *L : {static_cast<TDataSet *>(nullptr), static_cast<TDataSet *>(List.get())}) {
    Msg.Messages.clear();
    Msg.Controls.clear();
    Step(Btn.Prior, L);
    ASSERT_EQ(Msg.Messages, QStringList{QStringLiteral("Öncelikle kaydı tamamlayınız.")});
    // This message stands at the bar that carries the buttons, unlike the first and last record
    // messages, which stand at a single button.
    EXPECT_EQ(Msg.Controls.first(), &Btn.Bar);
    EXPECT_EQ(Card->State(), dsEdit);
    EXPECT_EQ(Card->FieldByName(QStringLiteral("ADI"))->AsString(), QStringLiteral("YARIM"));
  }
  // The list was left on its second and last row when it was filled. A step that moved the list
  // before looking at the card's state would leave it on row 1.
  EXPECT_EQ(List->RecNo(), 2);
}

// In list mode the list gives the next key and the card tries to load it; an empty card means
// going one row further in the same direction. Card and list must end on the same record, so key
// and row number are checked side by side.
TEST_F(DataSetHelpersTest, ListModeStepsThroughTheListSkippingRowsWhoseKeyDoesNotLoad) {
  TMessageCapture Msg;
  TComponent ListForm;
  // 999 and 998 are rows of the list whose records are gone from the table.
  auto List = KeyList(&ListForm, {10, 999, 20, 998, BigKey1});
  // The list has to stand on the card's record before the first step, because the step is counted
  // from the list's row and not from the card's key. Key 20 is row 3 here.
  ASSERT_TRUE(List->Locate(QStringLiteral("BLKODU"), 20));
  ShowCard(20);

  // Row 2 holds 999, which loads nothing, so the step goes on to row 1 with key 10. No message may
  // come from the skipped row.
  Step(Btn.Prior, List.get());
  EXPECT_EQ(CardKey(), 10);
  EXPECT_EQ(List->RecNo(), 1);
  EXPECT_TRUE(Msg.Messages.isEmpty());
  // At the first row: the message at the previous button, and the card stays.
  Step(Btn.Prior, List.get());
  EXPECT_EQ(CardKey(), 10);
  ASSERT_EQ(Msg.Messages, QStringList{QStringLiteral("Şu an ilk kayıttasınız.")});
  EXPECT_EQ(Msg.Controls.first(), Btn.Prior);

  // The last row holds 3000000000, which does load, so the card goes straight there from key 10.
  Step(Btn.Last, List.get());
  EXPECT_EQ(CardKey(), BigKey1);
  // The first-record message from above is still stored and would otherwise be counted with the
  // one expected next.
  Msg.Messages.clear();
  Msg.Controls.clear();
  Step(Btn.Next, List.get());
  EXPECT_EQ(CardKey(), BigKey1);
  ASSERT_EQ(Msg.Messages, QStringList{QStringLiteral("Şu an son kayıttasınız.")});
  EXPECT_EQ(Msg.Controls.first(), Btn.Next);
  // From row 5 the step passes row 4, where 998 loads nothing, and ends on row 3 with key 20.
  Step(Btn.Prior, List.get());
  EXPECT_EQ(CardKey(), 20);
  EXPECT_EQ(List->RecNo(), 3);
  Step(Btn.First, List.get());
  EXPECT_EQ(CardKey(), 10);
}

// Both neighbours of 20 are gone, so a step in either direction runs out of rows with an empty
// card. The key shown before the step then has to be loaded again and located in the list, or the
// user would be left with an empty card.
TEST_F(DataSetHelpersTest, ListModeGoesBackToTheRememberedKeyWhenTheCardEndsEmpty) {
  TMessageCapture Msg;
  TComponent ListForm;
  auto List = KeyList(&ListForm, {999, 20, 998});
  ASSERT_TRUE(List->Locate(QStringLiteral("BLKODU"), 20));
  ShowCard(20);
  // Backwards only a gone record, then the beginning: the card and the list come back to 20.
  Step(Btn.Prior, List.get());
  EXPECT_EQ(Msg.Messages, QStringList{QStringLiteral("Şu an ilk kayıttasınız.")});
  EXPECT_EQ(CardKey(), 20);
  EXPECT_EQ(List->FieldByName(QStringLiteral("BLKODU"))->AsLargeInt(), 20);
  // The last row's record is gone too.
  Step(Btn.Last, List.get());
  EXPECT_EQ(CardKey(), 20);
  EXPECT_EQ(List->RecNo(), 2);
}

// The two databases have separate transactions, so the deletions may be committed only after the
// statements of both lists have succeeded. The first call fails in the second database after
// deletions in both, the second call succeeds, and the third works with one database.
TEST_F(DataSetHelpersTest, DsKayitSilDeletesInBothDatabasesOrInNeither) {
  ShowCard(20);
  TStringList Hotel, Files;
  Hotel.Add(QStringLiteral("DELETE FROM CARI WHERE BLKODU = 20"));
  Files.Add(QStringLiteral("DELETE FROM DOSYA WHERE BAGKODU = 'CARI:20'"));
  // The failing statement stands last on purpose: by then the card record and its document are
  // already deleted inside the open transactions, so there is real work to undo on both sides.
  Files.Add(QStringLiteral("DELETE FROM YOK_TABLO"));
  QString Expected;
  try {
    // The same statement is run alone to learn the driver's own error text. Comparing its first 40
    // characters avoids writing that text into the test and still allows the component to put
    // other text around it.
    OpenConnection(FilePath)->ExecSQL(QStringLiteral("DELETE FROM YOK_TABLO"));
  } catch (const std::exception &E) {
    Expected = ExceptionMessage(E);
  }
  try {
    Genel->DsKayitSil(Card.get(), Con.get(), FileCon.get(), &Hotel, &Files);
    FAIL() << "no error";
  } catch (const Exception &E) {
    EXPECT_TRUE(E.Message.contains(Expected.left(40))) << E.Message.toStdString();
  }
  // A failed delete leaves the card open on its record, while the successful one further down
  // closes it.
  EXPECT_TRUE(Card->Active());
  // Both deletions are undone: also a later commit of either connection stores nothing.
  Genel->TrsCommit(Con.get());
  Genel->TrsCommit(FileCon.get());
  // Seen opens a new connection, so it finds committed data only. Reading through Con could show
  // the state of the still open transaction instead.
  EXPECT_EQ(Seen(HotelPath, QStringLiteral("SELECT COUNT(*) FROM CARI WHERE BLKODU = 20")).toInt(), 1);
  EXPECT_EQ(Seen(FilePath, QStringLiteral("SELECT COUNT(*) FROM DOSYA WHERE BAGKODU = 'CARI:20'")).toInt(), 1);

  // The lists are filled afresh because the call empties them even when it fails. A remaining
  // DELETE FROM YOK_TABLO would make the second call fail like the first.
  Hotel.Add(QStringLiteral("DELETE FROM CARI WHERE BLKODU = 20"));
  Files.Add(QStringLiteral("DELETE FROM DOSYA WHERE BAGKODU = 'CARI:20'"));
  Genel->DsKayitSil(Card.get(), Con.get(), FileCon.get(), &Hotel, &Files);
  EXPECT_FALSE(Card->Active());
  EXPECT_EQ(Seen(HotelPath, QStringLiteral("SELECT COUNT(*) FROM CARI WHERE BLKODU = 20")).toInt(), 0);
  EXPECT_EQ(Seen(FilePath, QStringLiteral("SELECT COUNT(*) FROM DOSYA WHERE BAGKODU = 'CARI:20'")).toInt(), 0);
  // Four cards were seeded and one is deleted, so three remain. This catches a delete that reaches
  // further than its condition.
  EXPECT_EQ(Seen(HotelPath, QStringLiteral("SELECT COUNT(*) FROM CARI")).toInt(), 3);

  // Without the second database only the first one is touched.
  ShowCard(10);
  Hotel.Add(QStringLiteral("DELETE FROM CARI WHERE BLKODU = 10"));
  // Null stands for both the second connection and its list, so neither may be touched unless it
  // was given.
  Genel->DsKayitSil(Card.get(), Con.get(), nullptr, &Hotel, nullptr);
  EXPECT_EQ(Seen(HotelPath, QStringLiteral("SELECT COUNT(*) FROM CARI WHERE BLKODU = 10")).toInt(), 0);
}

// Switching the indexes changes the database structure inside the caller's transaction. The test
// commits it itself after each switch, and only then do the new connections of Seen find the new
// state.
TEST_F(DataSetHelpersTest, IndexesOfTheDatabaseAreSwitchedOffAndOnAgain) {
  // The system table marks a switched-off index with 1 in RDB$INDEX_INACTIVE. Counting the two
  // names gives 2 when both are off and 0 when both are on, so a half-done switch shows as 1.
  const QString Inactive = QStringLiteral(
      "SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME IN ('IX_DOSYA_BAGKODU', 'IX_DOSYA_DETAY_MAS') "
      "AND RDB$INDEX_INACTIVE = 1");
  Genel->DBIndexSetEnabled(FileCon.get(), false);
  Genel->TrsCommit(FileCon.get());
  EXPECT_EQ(Seen(FilePath, Inactive).toInt(), 2);
  // The primary keys (unique) stay.
  EXPECT_EQ(Seen(FilePath, QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$UNIQUE_FLAG = 1 AND "
                                          "RDB$INDEX_INACTIVE = 1"))
                .toInt(),
            0);
  Genel->DBIndexSetEnabled(FileCon.get(), true);
  Genel->TrsCommit(FileCon.get());
  EXPECT_EQ(Seen(FilePath, Inactive).toInt(), 0);
}

// ---------------------------------------------------------------------------------------
// XML

namespace {

// A table with a column of each kind the XML form tells apart.
std::unique_ptr<TADMemTable> KindsTable() {
  // The two records complement each other: where one has an amount the other has zero, and only
  // the first has a date. Each column that can become NULL is thus seen in both forms.
  auto T = std::make_unique<TADMemTable>();
  T->FieldDefs().Add(QStringLiteral("ADI"), ftWideString, 40);
  T->FieldDefs().Add(QStringLiteral("ADET"), ftInteger);
  T->FieldDefs().Add(QStringLiteral("KOD"), ftLargeint);
  T->FieldDefs().Add(QStringLiteral("TUTAR"), ftFloat);
  T->FieldDefs().Add(QStringLiteral("PARA"), ftCurrency);
  T->FieldDefs().Add(QStringLiteral("ORAN"), ftSingle);
  T->FieldDefs().Add(QStringLiteral("TARIH"), ftDateTime);
  T->FieldDefs().Add(QStringLiteral("NOTLAR"), ftMemo);
  T->CreateDataSet();
  // The text carries the characters XML must escape, together with quotes and Turkish letters.
  // 9:05:07 has single-digit minutes and seconds, which shows whether leading zeros are written,
  // and 2.6 in the ftSingle column shows rounding.
  T->AppendRecord({QStringLiteral("Çağrı <&> 'İş'"), 5, BigKey1, 12.5, 0.0, 2.6,
                   EncodeDateTime(2024, 3, 5, 9, 5, 7, 0), QStringLiteral("a\nb")});
  T->AppendRecord({QString(), 0, 0, 0.0, 1234.75, 0.0, 0.0, QString()});
  return T;
}

// True means that xmllint ran to a normal end with exit code 0. A file that cannot be written, a
// crash, a run over 30 seconds and malformed XML all give false. The file is closed before the
// process starts, so that xmllint finds the whole text on disk.
bool XmllintAccepts(const QString &AXml) {
  const QString Path = Testing::Home() + QStringLiteral("items.xml");
  QFile F(Path);
  if (!F.open(QIODevice::WriteOnly | QIODevice::Truncate))
    return false;
  F.write(AXml.toUtf8());
  F.close();
  QProcess P;
  P.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), Path});
  return P.waitForFinished(30000) && P.exitStatus() == QProcess::NormalExit && P.exitCode() == 0;
}

} // namespace

TEST(DataSetToXmlTest, WritesEveryRecordAsWellFormedXmlWithTheValueFormsOfEachKind) {
  // Without this check a missing tool would look like malformed XML, since XmllintAccepts gives
  // false for both.
  ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty()) << "xmllint (libxml2-utils)";
  TDkGenelCmp Genel;
  auto T = KindsTable();
  // The date form depends on two inputs: DBDateType of the component decides whether the time is
  // written, and the database type passed to the call decides its separator, 9.5.7 for Firebird
  // and 9:5:7 for SQL Server.
  struct TCase {
    TFiltreDateType DateType;
    TDatabaseType Db;
    QString Date;
  } Cases[] = {
      {dtTimeStamp, dbtFirebird, QStringLiteral("5.Mar.2024 9.5.7")},
      {dtTimeStamp, dbtSQLServer, QStringLiteral("5.Mar.2024 9:5:7")},
      {dtDateOrTime, dbtFirebird, QStringLiteral("5.Mar.2024")},
  };
  for (const TCase &C : Cases) {
    Genel.DBDateType = C.DateType;
    TStringList Xml;
    // Starting on the last record proves that the export goes to the first one by itself. Without
    // that move the first record's values would be missing below.
    T->Last();
    ASSERT_TRUE(Genel.DataSetToXml(T.get(), &Xml, C.Db));
    EXPECT_TRUE(XmllintAccepts(Xml.Text())) << Xml.Text().toStdString();
    EXPECT_EQ(Xml.Get(0), QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>"));
    const QString Text = Xml.Text();
    // The kinds differ in form: integers are written bare, 12.5 and 1234.75 are quoted, and 2.6
    // comes out as the rounded 3. A zero amount becomes NULL, but a zero in the integer column
    // ADET stays 0.
    for (const QString &Part : {
             QStringLiteral("<ITEMS>"), QStringLiteral("<ADI>Çağrı &lt;&amp;&gt; 'İş'</ADI>"),
             QStringLiteral("<ADET>5</ADET>"), QStringLiteral("<KOD>3000000000</KOD>"),
             QStringLiteral("<TUTAR>'12.5'</TUTAR>"), QStringLiteral("<PARA>NULL</PARA>"),
             QStringLiteral("<ORAN>3</ORAN>"), QStringLiteral("<TARIH>") + C.Date + QStringLiteral("</TARIH>"),
             // The second record: zero amounts and no date are NULL, the other amount quoted.
             QStringLiteral("<TUTAR>NULL</TUTAR>"), QStringLiteral("<PARA>'1234.75'</PARA>"),
             QStringLiteral("<TARIH>NULL</TARIH>"), QStringLiteral("<ADET>0</ADET>")})
      EXPECT_TRUE(Text.contains(Part)) << Part.toStdString() << "\n" << Text.toStdString();
    // The closing bracket belongs to the searched text, so the enclosing <ITEMS> is not counted
    // and the result is the number of records.
    EXPECT_EQ(Text.count(QStringLiteral("<ITEM>")), 2);
    EXPECT_EQ(T->RecNo(), 1);
    EXPECT_FALSE(T->ControlsDisabled());
  }
}

// The caller's list is changed only by a complete export. A closed dataset, an open one without
// records and a reading error in the middle all leave the earlier line in place, so a caller can
// keep using its old content.
TEST(DataSetToXmlTest, AnEmptyOrClosedDatasetGivesFalseAndAFailureStillEndsOnTheFirstRecord) {
  TDkGenelCmp Genel;
  TStringList Xml;
  Xml.Add(QStringLiteral("önceki"));
  TADMemTable Empty;
  Empty.FieldDefs().Add(QStringLiteral("A"), ftInteger);
  EXPECT_FALSE(Genel.DataSetToXml(&Empty, &Xml, dbtFirebird));
  // Until here the table has field definitions but is closed. From here it is open without a
  // record, which is the second way to get false.
  Empty.CreateDataSet();
  EXPECT_FALSE(Genel.DataSetToXml(&Empty, &Xml, dbtFirebird));
  EXPECT_EQ(Xml.Text().trimmed(), QStringLiteral("önceki"));

  // Reading the third record fails: the dataset is back on its first one, controls on.
  auto T = KindsTable();
  T->AppendRecord({QStringLiteral("BOZUK"), 1, 1, 1.0, 1.0, 1.0, 1.0, QString()});
  // The handler is set after the append, because the append itself moves to the new record and
  // would already raise. First and Next below touch records 1 and 2 only, so the error comes from
  // inside the export.
  T->AfterScroll = [](TDataSet *D) {
    if (D->FieldByName(QStringLiteral("ADI"))->AsString() == QStringLiteral("BOZUK"))
      throw Exception(QStringLiteral("okunamadı"));
  };
  T->First();
  T->Next();
  // The error reaches the caller, but position and controls are put right on the way out.
  // Otherwise a grid bound to the table would stay frozen after a failed export.
  EXPECT_THROW(Genel.DataSetToXml(T.get(), &Xml, dbtFirebird), Exception);
  EXPECT_EQ(T->RecNo(), 1);
  EXPECT_FALSE(T->ControlsDisabled());
  EXPECT_EQ(Xml.Text().trimmed(), QStringLiteral("önceki"));
}

// ---------------------------------------------------------------------------------------
// Copying records and the small helpers

namespace {

// The four columns stand for the cases the copy helpers treat differently: a key that is usually
// excluded, plain text, a timestamp that may be empty, and a memo.
std::unique_ptr<TADMemTable> PersonTable() {
  auto T = std::make_unique<TADMemTable>();
  T->FieldDefs().Add(QStringLiteral("BLKODU"), ftLargeint);
  T->FieldDefs().Add(QStringLiteral("ADI"), ftWideString, 30);
  T->FieldDefs().Add(QStringLiteral("GIRIS"), ftTimeStamp);
  T->FieldDefs().Add(QStringLiteral("NOTLAR"), ftMemo);
  T->CreateDataSet();
  return T;
}

} // namespace

TEST(AssignDsRecordTest, CopiesIntoAnEditedRecordOnlyAndLeavesExcludedReadOnlyAndEmptyTimestamps) {
  auto Source = PersonTable();
  // The timestamp 0.0 means no date, and the memo has text while the target's memo is empty. Each
  // of the two would leave a visible trace in the target if it were copied.
  Source->AppendRecord({5, QStringLiteral("AYŞE"), 0.0, QStringLiteral("not")});
  auto Dest = PersonTable();
  const TDateTime Kept = EncodeDateTime(2024, 1, 2, 3, 4, 5, 0);
  Dest->AppendRecord({1, QStringLiteral("ESKİ"), Kept, QString()});
  Dest->FieldByName(QStringLiteral("NOTLAR"))->ReadOnly = true;

  // Browsing: nothing is copied.
  TDkGenelCmp::AssignDsRecord(Source.get(), Dest.get(), {});
  EXPECT_EQ(Dest->FieldByName(QStringLiteral("ADI"))->AsString(), QStringLiteral("ESKİ"));
  EXPECT_EQ(Dest->State(), dsBrowse);

  Dest->Edit();
  // The exclusion compares exactly: "blkodu" excludes nothing.
  TDkGenelCmp::AssignDsRecord(Source.get(), Dest.get(), {QStringLiteral("blkodu")});
  // The key was copied in spite of the lower-case name. It is set back to 1 next, so that the
  // following call, with the exact name, can show that the key is left alone.
  EXPECT_EQ(Dest->FieldByName(QStringLiteral("BLKODU"))->AsLargeInt(), 5);
  Dest->FieldByName(QStringLiteral("BLKODU"))->SetAsLargeInt(1);
  TDkGenelCmp::AssignDsRecord(Source.get(), Dest.get(), {QStringLiteral("BLKODU")});
  EXPECT_EQ(Dest->FieldByName(QStringLiteral("BLKODU"))->AsLargeInt(), 1);
  EXPECT_EQ(Dest->FieldByName(QStringLiteral("ADI"))->AsString(), QStringLiteral("AYŞE"));
  // The empty timestamp of the source does not overwrite the target's date, so a copy cannot be
  // used to clear such a field.
  EXPECT_EQ(Dest->FieldByName(QStringLiteral("GIRIS"))->AsDateTime(), Kept);
  EXPECT_TRUE(Dest->FieldByName(QStringLiteral("NOTLAR"))->AsString().isEmpty());
}

// The first flag chooses between all records and the current one, the second whether the copied
// record is posted. Without a target a new table is made and returned, and here the test owns it
// because no owner was given.
TEST(DataSetCloneTest, CopiesTheAcceptedRecordsIntoANewTableAndKeepsTheSourcePosition) {
  TDkGenelCmp Genel;
  auto Source = PersonTable();
  for (int I = 1; I <= 4; ++I)
    Source->AppendRecord({I, QStringLiteral("KİŞİ %1").arg(I), EncodeDateTime(2024, 5, I, 0, 0, 0, 0), QString()});
  Source->FieldByName(QStringLiteral("ADI"))->SetDisplayLabel(QStringLiteral("Adı"));
  Source->SetRecNo(3);
  int Assigned = 0;
  std::unique_ptr<TDataSet> Copy(Genel.DataSetClone(
      Source.get(), nullptr, true, false, {QStringLiteral("NOTLAR")},
      [&](TDataSet *, TDataSet *D) {
        // The callback runs once for each accepted record, after its fields are copied and while
        // it can still be written: it reads the copied name and adds a star. Record 2 is refused,
        // so it runs for 1, 3 and 4.
        ++Assigned;
        D->FieldByName(QStringLiteral("ADI"))->SetAsString(D->FieldByName(QStringLiteral("ADI"))->AsString() + "*");
      },
      [](TDataSet *S, bool &Accept) { Accept = S->FieldByName(QStringLiteral("BLKODU"))->AsInteger() != 2; }));
  ASSERT_NE(Copy, nullptr);
  // Four source fields less the excluded NOTLAR leave three. An excluded field is left out of the
  // new table's structure altogether, not merely left empty.
  EXPECT_EQ(Copy->FieldCount(), 3);
  EXPECT_EQ(Copy->FindField(QStringLiteral("NOTLAR")), nullptr);
  EXPECT_EQ(Copy->FieldByName(QStringLiteral("ADI"))->DisplayLabel(), QStringLiteral("Adı"));
  EXPECT_EQ(Copy->RecordCount(), 3);
  EXPECT_EQ(Assigned, 3);
  // The copy stands on its first record and the source is back on record 3, although the copying
  // passed through all four.
  EXPECT_EQ(Copy->RecNo(), 1);
  EXPECT_EQ(Copy->FieldByName(QStringLiteral("ADI"))->AsString(), QStringLiteral("KİŞİ 1*"));
  EXPECT_EQ(Source->RecNo(), 3);
  EXPECT_FALSE(Source->ControlsDisabled());
  EXPECT_FALSE(Copy->ControlsDisabled());

  // The current record only, into a record being edited, posted when asked.
  Genel.DataSetClone(Source.get(), Copy.get(), false, true, {QStringLiteral("BLKODU")});
  // Copy was only browsing, so the call opened the record for editing by itself and posted it.
  // Record 1 keeps its key because BLKODU is excluded, but takes the name of source record 3.
  EXPECT_EQ(Copy->State(), dsBrowse);
  EXPECT_EQ(Copy->FieldByName(QStringLiteral("BLKODU"))->AsInteger(), 1);
  EXPECT_EQ(Copy->FieldByName(QStringLiteral("ADI"))->AsString(), QStringLiteral("KİŞİ 3"));
}

TEST(DataSetHelperTest, StatesPostCancelDuplicateAndBlocks) {
  TMessageCapture Msg;
  TDkGenelCmp Genel;
  auto T = PersonTable();
  // The memo holds one named block: an opening tag line, the content and a closing tag line.
  // BlobGetPart and BlobSetPart further down find it by the name ADRES.
  T->AppendRecord({1, QStringLiteral("ALİ"), 0.0, QStringLiteral("<[ADRES]>\r\nEski\r\n</[ADRES]>")});

  EXPECT_FALSE(TDkGenelCmp::DsKontrol(T.get(), dksEditInsert));
  TDkGenelCmp::DsPost(T.get()); // browsing: nothing
  EXPECT_TRUE(Genel.DataSetDeleteEditKontrol(T.get(), nullptr));
  T->Edit();
  EXPECT_TRUE(TDkGenelCmp::DsKontrol(T.get(), dksEdit));
  EXPECT_FALSE(TDkGenelCmp::DsKontrol(T.get(), dksInsert));
  // While a record is being edited, deleting is refused with a message. A record in browse state
  // passes above, and one in insert state passes further down, both without a message.
  EXPECT_FALSE(Genel.DataSetDeleteEditKontrol(T.get(), nullptr));
  EXPECT_EQ(Msg.Messages, QStringList{QStringLiteral("Öncelikle kaydı tamamlayınız.")});
  T->FieldByName(QStringLiteral("ADI"))->SetAsString(QStringLiteral("VELİ"));
  TDkGenelCmp::DsCancel(T.get());
  EXPECT_EQ(T->FieldByName(QStringLiteral("ADI"))->AsString(), QStringLiteral("ALİ"));

  // The old value before an edit; an empty one gives the current value with -1.
  T->Edit();
  T->FieldByName(QStringLiteral("BLKODU"))->SetAsInteger(9);
  // The field already shows 9, but the value from before the edit is 1. The second argument is a
  // fallback and is not needed here.
  EXPECT_EQ(TDkGenelCmp::FieldOldValueInt(T->FieldByName(QStringLiteral("BLKODU")), -1), 1);
  TDkGenelCmp::DsPost(T.get());
  EXPECT_EQ(T->State(), dsBrowse);

  // A copy of the record, its key left out, waits in insert state.
  TDkGenelCmp::DuplicateDsRecord(T.get(), {QStringLiteral("BLKODU")});
  EXPECT_TRUE(TDkGenelCmp::DsKontrol(T.get(), dksInsert));
  EXPECT_TRUE(Genel.DataSetDeleteEditKontrol(T.get(), nullptr));
  EXPECT_TRUE(T->FieldByName(QStringLiteral("BLKODU"))->IsNull());
  EXPECT_EQ(T->FieldByName(QStringLiteral("ADI"))->AsString(), QStringLiteral("ALİ"));
  // A new record has no old value and its key was left out of the copy, so there is no number to
  // return and the given 4 comes back.
  EXPECT_EQ(TDkGenelCmp::FieldOldValueInt(T->FieldByName(QStringLiteral("BLKODU")), 4), 4);
  T->Cancel();

  // Blocks of a text field: read, replaced at the end, the record put into edit state.
  TField *Notes = T->FieldByName(QStringLiteral("NOTLAR"));
  // The line breaks next to the tags belong to the block's frame and are not part of the returned
  // text.
  EXPECT_EQ(TDkGenelCmp::BlobGetPart(Notes, QStringLiteral("ADRES")), QStringLiteral("Eski"));
  TDkGenelCmp::BlobSetPart(Notes, QStringLiteral("ADRES"), QStringLiteral("Yeni"));
  // BlobSetPart opened the record for editing but did not post it, so the caller has to post or
  // cancel.
  EXPECT_EQ(T->State(), dsEdit);
  EXPECT_EQ(TDkGenelCmp::BlobGetPart(Notes, QStringLiteral("ADRES")), QStringLiteral("Yeni"));
  EXPECT_EQ(TDkGenelCmp::BlobGetPart(Notes, QStringLiteral("YOK")), QString());
  T->Post();

  // Dates: 0 and below are no date.
  EXPECT_TRUE(VarIsNull(TDkGenelCmp::DBDateValueAktar(0)));
  EXPECT_EQ(TDkGenelCmp::DBDateValueAktar(45000.5).toDouble(), 45000.5);
  T->Edit();
  TDkGenelCmp::DBDateValueAktar2(T->FieldByName(QStringLiteral("GIRIS")), 45000.5);
  EXPECT_EQ(T->FieldByName(QStringLiteral("GIRIS"))->AsDateTime(), 45000.5);
  TDkGenelCmp::DBDateValueAktar2(T->FieldByName(QStringLiteral("GIRIS")), -1);
  EXPECT_TRUE(T->FieldByName(QStringLiteral("GIRIS"))->IsNull());
  T->Cancel();
}

// Moving code inside these helpers must not set off the scroll handler at each step, because in a
// form it may reload details. The handler is therefore taken off, put back, and called once at the
// end.
TEST(DataSetHelperTest, LocateHoldsBackTheScrollHandlerAndDetailDeletionAsksNothing) {
  TDkGenelCmp Genel;
  auto T = PersonTable();
  for (int I = 1; I <= 3; ++I)
    T->AppendRecord({I, QStringLiteral("K%1").arg(I), 0.0, QString()});
  int Scrolls = 0;
  T->AfterScroll = [&](TDataSet *) { ++Scrolls; };
  EXPECT_TRUE(TDkGenelCmp::DsLocate(T.get(), QStringLiteral("BLKODU;ADI"), false, {2, QStringLiteral("K2")}));
  EXPECT_EQ(T->RecNo(), 2);
  EXPECT_EQ(Scrolls, 1);
  EXPECT_FALSE(TDkGenelCmp::DsLocate(T.get(), QStringLiteral("BLKODU"), false, {7}));
  // An unsuccessful search also calls the handler once, which takes the count from 1 to 2.
  EXPECT_EQ(Scrolls, 2);

  // The first/last pair: controls off and the handler away meanwhile, then all back.
  TDkGenelCmp::DataSetFirstBasla(T.get(), true);
  EXPECT_TRUE(T->ControlsDisabled());
  EXPECT_EQ(T->RecNo(), 1);
  // A second DisableControls makes the lock two levels deep. The closing call has to undo both,
  // since the controls must be on again afterwards.
  T->DisableControls();
  T->Next();
  EXPECT_EQ(Scrolls, 2);
  // The handler is passed in again by the caller and is called once on return: 2 from before plus
  // 10 gives 12. The Next in between added nothing.
  TDkGenelCmp::DataSetFirstBitir(T.get(), [&](TDataSet *) { Scrolls += 10; }, true);
  EXPECT_EQ(Scrolls, 12);
  EXPECT_FALSE(T->ControlsDisabled());

  bool AskedWhileDeleting = true;
  // The flag starts true and turns false at a deletion that finds SoruSor off. If the handler had
  // not run at all, it would still be true and the check below would fail.
  T->BeforeDelete = [&](TDataSet *) { AskedWhileDeleting = AskedWhileDeleting && Genel.SoruSor; };
  Genel.DetayDsTemizle(T.get(), true);
  EXPECT_TRUE(T->IsEmpty());
  EXPECT_FALSE(AskedWhileDeleting);
  // SoruSor is shared by the whole component, so it has to be on again afterwards or later
  // deletions would ask nothing.
  EXPECT_TRUE(Genel.SoruSor);
}

// The exchange takes place while the dataset is closed and already has its field objects. The new
// field keeps the name and position of the old one, so code that finds it by either still works.
TEST(DataSetHelperTest, TimestampFieldsBecomeFieldsOfTheClassGivenInTheirPlace) {
  TDkGenelCmp Genel;
  TADMemTable T;
  T.FieldDefs().Add(QStringLiteral("BLKODU"), ftLargeint);
  T.FieldDefs().Add(QStringLiteral("GIRIS"), ftTimeStamp);
  T.FieldDefs().Add(QStringLiteral("ADI"), ftWideString, 10);
  // The fields of a form's dataset, made before it opens.
  for (int I = 0; I < T.FieldDefs().Count(); ++I)
    T.FieldDefs()[I].CreateFieldObject().release()->SetDataSet(&T);
  Genel.DataSetTimeStampToDate(&T, TFieldClass::TDateTimeField);
  TField *F = T.FieldByName(QStringLiteral("GIRIS"));
  EXPECT_EQ(F->DataType(), ftDateTime);
  EXPECT_EQ(F->Index(), 1);
  // The dataset owns the new field and frees it with its own fields; the caller has nothing to
  // release.
  EXPECT_EQ(F->Owner(), &T);
  T.CreateDataSet();
  T.AppendRecord({1, 45000.25, QStringLiteral("A")});
  // A quarter of a day is 6:00, so the time part also survives in the new field class.
  EXPECT_EQ(T.FieldByName(QStringLiteral("GIRIS"))->AsDateTime(), 45000.25);

  // Amount formats reach the numeric fields only.
  TDkGenelCmp::FieldHassAyarla({T.FieldByName(QStringLiteral("BLKODU")), T.FieldByName(QStringLiteral("ADI"))},
                               QStringLiteral("#,0.00"), QStringLiteral("0.00"));
  EXPECT_EQ(T.FieldByName(QStringLiteral("BLKODU"))->DisplayFormat, QStringLiteral("#,0.00"));
  EXPECT_EQ(T.FieldByName(QStringLiteral("BLKODU"))->EditFormat, QStringLiteral("0.00"));
  EXPECT_TRUE(T.FieldByName(QStringLiteral("ADI"))->DisplayFormat.isEmpty());
}

TEST_F(DataSetHelpersTest, ActiveAssignDsRecordAppendsTheRecordOfAStatement) {
  auto T = PersonTable();
  Genel->ActiveAssignDsRecord(Con.get(), T.get(), {QStringLiteral("BLKODU")},
                              QStringLiteral("SELECT BLKODU, ADI FROM CARI WHERE BLKODU = 20"));
  // The record is appended but not posted, so the caller can still fill in the excluded key. The
  // statement gives two of the table's four columns, and this is enough for the copy.
  EXPECT_EQ(T->State(), dsInsert);
  EXPECT_TRUE(T->FieldByName(QStringLiteral("BLKODU"))->IsNull());
  EXPECT_EQ(T->FieldByName(QStringLiteral("ADI"))->AsString(), QStringLiteral("CARİ 20"));
}
