// The desktop notes: the editor writing a note's file, the note windows made from the
// files of the notes folder, shown, hidden and stored, the list of all notes, and the
// note window's own commands.
#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/dkmailer/DkNot1U.h"
#include "dklib/dkmailer/DkNot2U.h"
#include "dklib/dkmailer/DkNotU.h"
#include "dklib/dkmailer/NotListeU.h"

#include "dklib/core/data/DkMemoryDataU.h"
#include "platform/db/Fields.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"
#include "testing/EventLoop.h"
#include "testing/ModalWindow.h"
#include "testing/Screenshot.h"
#include "testing/TestHome.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

namespace {

using Testing::WaitFor;
using Testing::WhenModal;

// The lines of a note file as they are stored (the byte-order mark taken off).
QStringList FileLines(const QString &APath) {
  QFile F(APath);
  if (!F.open(QIODevice::ReadOnly))
    return {};
  QByteArray B = F.readAll();
  // The mark is three bytes long. Left in place, it would stick to the first name, and D_UST would
  // not be found.
  if (B.startsWith("\xEF\xBB\xBF"))
    B.remove(0, 3);
  // The text is decoded as UTF-8, but WriteAnsi stores code page bytes. Turkish letters therefore
  // compare equal only once the component has written the file anew; the plain ASCII names and
  // numbers can be read either way.
  QStringList L = QString::fromUtf8(B).split(QStringLiteral("\r\n"));
  if (!L.isEmpty() && L.last().isEmpty())
    L.removeLast();
  return L;
}

// The "=" is part of the comparison, so a name does not match a longer one that begins alike. A
// missing line gives "<yok>", which keeps it apart from a line with an empty value.
QString Value(const QString &APath, const QString &AName) {
  for (const QString &S : FileLines(APath))
    if (S.startsWith(AName + QLatin1Char('=')))
      return S.mid(AName.size() + 1);
  return QStringLiteral("<yok>");
}

// Each test works on a notes folder below the test home, with a main form as the parent of the
// note windows. Messages are answered by a hook and never wait for a user.
class Notes : public testing::Test {
protected:
  void SetUp() override {
    Main = std::make_unique<TForm>(nullptr);
    Main->SetCaption(QStringLiteral("Misafira"));
    Main->resize(500, 400);
    Main->Show();
    Testing::Settle();
    // The hook accepts each message, keeps its text and answers it: a yes/no question gets Answer,
    // which a test can change beforehand, anything else gets OK.
    Genel.OnMessageHook = [this](bool &AAccept, DkGenel::TMesajHookType AType, const QString &AText, int &AResult) {
      Messages << AText;
      AAccept = true;
      AResult = AType == DkGenel::mhtMesajYesNo ? Answer : IDOK;
    };
    // The closing slash matters, as the tests join file names straight onto Dir.
    Dir = Testing::Home() + QStringLiteral("Notlar/");
    N.SetNotDizini(Dir);
    N.SetParentForm(Main.get());
    N.SetDkGenel(&Genel);
  }
  void TearDown() override {
    // The note windows go with the main form.
    Main.reset();
    // Deletions that were only queued are carried out here, while N and Genel still exist.
    Testing::Settle();
  }
  // A note file of the given lines, in the Windows code page as older files are.
  void WriteAnsi(const QString &AName, const QStringList &ALines) {
    QDir().mkpath(Dir);
    QFile F(Dir + AName);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(StringToCp1254(ALines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
  }
  // The order of the lines counts: tests replace the hour at index 3, the minute at 4 and the
  // alarm at 5. The alarm is written as 0, so a note is unarmed unless a test exchanges that line.
  static QStringList NoteLines(int AUst, int ASol, TDateTime ATarih, int AHour, int AMin, const QString &AGoster,
                               const QString &ANot) {
    return {QStringLiteral("D_UST=%1").arg(AUst),    QStringLiteral("D_SOL=%1").arg(ASol),
            QStringLiteral("D_TARIH=") + FloatToStr(ATarih), QStringLiteral("D_SAAT1=%1").arg(AHour),
            QStringLiteral("D_SAAT2=%1").arg(AMin),   QStringLiteral("D_ALARM=0"),
            QStringLiteral("D_NOT=") + ANot,          QStringLiteral("D_GOSTER=") + AGoster};
  }
  std::unique_ptr<TForm> Main;
  TDkGenelCmp Genel;
  TDkNot N;
  QString Dir;
  QStringList Messages;
  int Answer = IDYES;
};

} // namespace

TEST_F(Notes, ANewNoteIsWrittenInItsFileAndGetsItsWindow) {
  const TDateTime Gun = EncodeDate(2024, 5, 17);
  TDKFormHeader Host;
  Host.SetStartColor(0xFF8000);
  Host.SetEndColor(0xFFFF80);
  // The callback is registered first, because YeniNotEkle does not return until the editor is
  // closed. All that is done in here happens inside that later call.
  WhenModal<TDkNot2F>([&](TDkNot2F *F) {
    EXPECT_EQ(F->DKFormHeader1->Title(), QStringLiteral("Not Kayıt"));
    EXPECT_EQ(F->DKFormHeader1->StartColor(), 0xFF8000);
    EXPECT_TRUE(F->CheckGOSTER->isHidden());
    // Hours from 08 round to 07, minutes in steps of five.
    EXPECT_EQ(F->ComboBox1->Items().Count(), 24);
    EXPECT_EQ(F->ComboBox1->Items().Strings(0), QStringLiteral("08"));
    EXPECT_EQ(F->ComboBox1->Items().Strings(23), QStringLiteral("07"));
    EXPECT_EQ(F->ComboBox2->Items().Count(), 12);
    EXPECT_EQ(F->ComboBox2->Items().Strings(11), QStringLiteral("55"));
    F->DateTimePicker1->SetDate(Gun);
    // Chosen by text, since the position is not the hour: the list starts at "08", so "10" stands
    // at index 2.
    F->ComboBox1->SetItemIndex(F->ComboBox1->Items().IndexOf(QStringLiteral("10")));
    F->ComboBox2->SetItemIndex(F->ComboBox2->Items().IndexOf(QStringLiteral("30")));
    F->CheckALARM->SetChecked(true);
    F->Memo1->SetText(QStringLiteral("Toplantı\r\nSalon B"));
    EXPECT_FALSE(Testing::SaveScreenshot(F->grab(), QStringLiteral("note_editor.png")).isEmpty());
    // F2 saves and closes the editor, and only that lets YeniNotEkle return.
    QTest::keyClick(F->Memo1, Qt::Key_F2);
  });
  N.YeniNotEkle(&Host);

  const QStringList Files = N.NotDosyalari();
  ASSERT_EQ(Files.size(), 1);
  const QString Ad = QFileInfo(Files.first()).fileName();
  // The name is made up at run time, so only its form can be checked: digits in three groups, and
  // the extension in capitals.
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{8}_\\d{6}\\d{2,3}_\\d+\\.INI$")).match(Ad).hasMatch()) << Ad.toStdString();
  // The values in their order; the line breaks of the text as "^M"; a new note is visible.
  EXPECT_EQ(FileLines(Files.first()),
            (QStringList{"D_UST=0", "D_SOL=0", "D_TARIH=" + FloatToStr(Gun), "D_SAAT1=10", "D_SAAT2=30", "D_ALARM=-1",
                         QStringLiteral("D_NOT=Toplantı^MSalon B"), "D_GOSTER=-1"}));
  // Its window at the top-left corner, linked to the file by its caption.
  const QList<TDkNot1F *> W = N.NotPencereleri();
  ASSERT_EQ(W.size(), 1);
  EXPECT_EQ(W.first()->Tag(), CDkNotPencereTag);
  EXPECT_EQ(W.first()->Caption(), Ad);
  EXPECT_EQ(W.first()->Left(), 0);
  EXPECT_EQ(W.first()->Top(), 0);
  EXPECT_TRUE(W.first()->isVisible());
  EXPECT_EQ(W.first()->Label3->Caption(), DateToStr(Gun));
  // The new note shows hour and minute as picked in the editor, while a loaded one shows the long
  // time format, as the next test checks.
  EXPECT_EQ(W.first()->Label4->Caption(), QStringLiteral("10:30"));
  EXPECT_EQ(W.first()->Label5->Caption(), QStringLiteral("Toplantı\r\nSalon B"));
  EXPECT_FALSE(W.first()->Image1->isHidden());
  EXPECT_FALSE(Testing::SaveScreenshot(W.first()->grab(), QStringLiteral("note_window.png")).isEmpty());

  // Esc closes the editor without a file.
  WhenModal<TDkNot2F>([&](TDkNot2F *F) { QTest::keyClick(F->Memo1, Qt::Key_Escape); });
  // Without a header to take colours from, the editor still opens. Leaving it with Esc must not
  // add a file, so the count stays at 1.
  N.YeniNotEkle(nullptr);
  EXPECT_EQ(N.NotDosyalari().size(), 1);
}

TEST_F(Notes, LoadingMakesOneWindowPerFileStoresPositionsAndKeepsUnknownLines) {
  const TDateTime Gun = EncodeDate(2024, 3, 1);
  // A top of 99999 lies below any screen, and the text carries its line break in the stored form.
  // The extra OZEL line is one the component does not know and has to carry along.
  QStringList A = NoteLines(99999, 20, Gun, 9, 5, QStringLiteral("True"), QStringLiteral("Görüşme^Mhazırlığı"));
  A << QStringLiteral("OZEL=değer");
  WriteAnsi(QStringLiteral("A.INI"), A);
  WriteAnsi(QStringLiteral("B.INI"), NoteLines(10, 10, Gun, 14, 0, QStringLiteral("False"), QStringLiteral("Gizli")));
  // An hour that is no time: no note.
  WriteAnsi(QStringLiteral("C.INI"), NoteLines(0, 0, Gun, 25, 0, QStringLiteral("True"), QStringLiteral("Bozuk")));
  N.NotlariYukle();
  // The second load must find the windows already there: two valid files still give two windows.
  N.NotlariYukle();
  QList<TDkNot1F *> W = N.NotPencereleri();
  ASSERT_EQ(W.size(), 2);
  TDkNot1F *WA = N.NotPenceresi(QStringLiteral("A.INI"));
  TDkNot1F *WB = N.NotPenceresi(QStringLiteral("B.INI"));
  ASSERT_TRUE(WA && WB);
  EXPECT_EQ(N.NotPenceresi(QStringLiteral("C.INI")), nullptr);
  EXPECT_TRUE(WA->isVisible());
  EXPECT_FALSE(WB->isVisible());
  // The text in the code page, its line breaks back; the time in the long format.
  EXPECT_EQ(WA->Label5->Caption(), QStringLiteral("Görüşme\r\nhazırlığı"));
  EXPECT_EQ(WA->Label4->Caption(), TimeToStr(EncodeTime(9, 5, 0, 0)));
  EXPECT_TRUE(WA->Image1->isHidden());
  // A window below the screen comes up into it.
  const QRect Screen = QGuiApplication::primaryScreen()->geometry();
  // The window is moved up so that 5 pixels stay free below it. With a screen 1080 high and a
  // window 200 high the top becomes 875. The left side was within the screen and stays at 20.
  EXPECT_EQ(WA->Top(), Screen.height() - WA->Height() - 5);
  EXPECT_EQ(WA->Left(), 20);

  // The positions stored; the file's other lines stay.
  WA->SetBounds(30, 40, WA->Width(), WA->Height());
  N.TumNotlariKaydet();
  EXPECT_EQ(Value(Dir + "A.INI", "D_UST"), "40");
  EXPECT_EQ(Value(Dir + "A.INI", "D_SOL"), "30");
  EXPECT_EQ(Value(Dir + "A.INI", "OZEL"), QStringLiteral("değer"));
  EXPECT_EQ(Value(Dir + "A.INI", "D_NOT"), QStringLiteral("Görüşme^Mhazırlığı"));
  EXPECT_EQ(Value(Dir + "B.INI", "D_UST"), "10");

  // Hidden and shown, and stored so.
  N.NotlariGizle();
  EXPECT_FALSE(WA->isVisible());
  // This path stores the words "False" and "True", while the editor stores -1 and the list 0.
  // Reading has to understand all of these spellings.
  EXPECT_EQ(Value(Dir + "A.INI", "D_GOSTER"), "False");
  EXPECT_EQ(Value(Dir + "B.INI", "D_GOSTER"), "False");
  N.NotlariGoster();
  // B was hidden from the start, so showing the notes does not merely restore the state before
  // hiding: it makes each of them visible.
  EXPECT_TRUE(WA->isVisible() && WB->isVisible());
  EXPECT_EQ(Value(Dir + "A.INI", "D_GOSTER"), "True");
  EXPECT_EQ(Value(Dir + "B.INI", "D_GOSTER"), "True");
  EXPECT_EQ(Value(Dir + "A.INI", "OZEL"), QStringLiteral("değer"));
}

TEST_F(Notes, TheListIsInDateOrderAndADoubleClickShowsOrHidesANote) {
  // The file names run against the dates, so an order by name would fail. Files 2 and 3 share 1
  // June and differ in their time alone: 8:45 comes before 15:30.
  WriteAnsi(QStringLiteral("1.INI"), NoteLines(0, 0, EncodeDate(2024, 6, 2), 9, 0, "True", "Üçüncü"));
  WriteAnsi(QStringLiteral("2.INI"), NoteLines(0, 0, EncodeDate(2024, 6, 1), 15, 30, "True", "İkinci"));
  WriteAnsi(QStringLiteral("3.INI"), NoteLines(0, 0, EncodeDate(2024, 6, 1), 8, 45, "True", "Birinci"));
  N.NotlariYukle();
  ASSERT_TRUE(N.NotPenceresi(QStringLiteral("3.INI"))->isVisible());
  QStringList Order;
  // Starts as true, the opposite of what is expected, so that a callback that never ran would be
  // noticed.
  bool GosterAfter = true;
  WhenModal<TNotListeF>([&](TNotListeF *F) {
    EXPECT_EQ(N.FNotListeForm, F);
    EXPECT_EQ(F->DKFormHeader1->Title(), QStringLiteral("Not Listesi"));
    // The form's five columns (the file path is not shown).
    QStringList Titles;
    for (int I = 0; I < F->DKRXDBGrid1->model()->columnCount(); ++I)
      Titles << F->DKRXDBGrid1->model()->headerData(I, Qt::Horizontal).toString();
    EXPECT_EQ(Titles, (QStringList{"Görünsün", "Alarm", "Tarih", "Saat", "Not"}));
    for (F->Not_T->First(); !F->Not_T->Eof(); F->Not_T->Next())
      Order << F->Not_T->FieldByName(QStringLiteral("NOT"))->AsString();
    // The loop above left the data at its end; the first row has to be current again before it is
    // clicked.
    F->Not_T->First();
    EXPECT_FALSE(Testing::SaveScreenshot(F->grab(), QStringLiteral("note_list.png")).isEmpty());
    // A double click on the first row's "Görünsün" cell.
    const QRect Cell = F->DKRXDBGrid1->visualRect(F->DKRXDBGrid1->model()->index(0, 0));
    QTest::mouseClick(F->DKRXDBGrid1->viewport(), Qt::LeftButton, {}, Cell.center());
    QTest::mouseDClick(F->DKRXDBGrid1->viewport(), Qt::LeftButton, {}, Cell.center());
    // Read while the list is still open, because the form and its data are gone once Esc has
    // closed it.
    GosterAfter = F->Not_T->FieldByName(QStringLiteral("GOSTER"))->AsBoolean();
    QTest::keyClick(F->DKRXDBGrid1, Qt::Key_Escape);
  });
  N.NotlariListele(nullptr);
  // The pointer to the open list is cleared when it closes; left standing, it would point to a
  // destroyed form.
  EXPECT_EQ(N.FNotListeForm, nullptr);
  EXPECT_EQ(Order, (QStringList{"Birinci", "İkinci", "Üçüncü"}));
  EXPECT_FALSE(GosterAfter);
  EXPECT_EQ(Value(Dir + "3.INI", "D_GOSTER"), "0");
  EXPECT_FALSE(N.NotPenceresi(QStringLiteral("3.INI"))->isVisible());
  EXPECT_TRUE(N.NotPenceresi(QStringLiteral("2.INI"))->isVisible());
}

TEST_F(Notes, TheNoteWindowEditsItsNoteAndDeletesItAfterTheQuestion) {
  WriteAnsi(QStringLiteral("N.INI"), NoteLines(50, 60, EncodeDate(2024, 6, 1), 11, 15, "True", "Eski metin"));
  N.NotlariYukle();
  TDkNot1F *W = N.NotPenceresi(QStringLiteral("N.INI"));
  ASSERT_TRUE(W);
  // "Düzenle": the editor with the note's values; saved into the same file.
  QString Hour, Text;
  // The values of the boxes are copied into locals of the test, since the editor no longer exists
  // when they are compared.
  WhenModal<TDkNot2F>([&](TDkNot2F *F) {
    Hour = F->ComboBox1->Text() + QLatin1Char(':') + F->ComboBox2->Text();
    Text = F->Memo1->Text();
    F->Memo1->SetText(QStringLiteral("Yeni metin"));
    QTest::keyClick(F->Memo1, Qt::Key_F2);
  });
  // The click opens the editor and returns only after F2 has closed it, so the file and the window
  // can be checked right away.
  QTest::mouseClick(W->sLabel1, Qt::LeftButton);
  EXPECT_EQ(Hour, QStringLiteral("11:15"));
  EXPECT_EQ(Text, QStringLiteral("Eski metin"));
  // Editing writes into the same file, and the window's stored position of 50 must survive it.
  EXPECT_EQ(N.NotDosyalari().size(), 1);
  EXPECT_EQ(Value(Dir + "N.INI", "D_NOT"), QStringLiteral("Yeni metin"));
  EXPECT_EQ(Value(Dir + "N.INI", "D_UST"), "50");
  EXPECT_EQ(W->Label5->Caption(), QStringLiteral("Yeni metin"));

  // Delete: No keeps the note, Yes deletes its file and its window.
  QPointer<TDkNot1F> P = W;
  Answer = IDNO;
  W->NotuSil();
  // Gives a queued deletion the chance to run, so that a window still alive after "No" proves
  // something.
  Testing::Settle();
  EXPECT_EQ(Messages.last(), QStringLiteral("Not silinsin mi?"));
  ASSERT_TRUE(P);
  EXPECT_TRUE(QFile::exists(Dir + "N.INI"));
  Answer = IDYES;
  W->NotuSil();
  EXPECT_TRUE(WaitFor([&] { return P.isNull(); }));
  EXPECT_FALSE(QFile::exists(Dir + "N.INI"));
  EXPECT_TRUE(N.NotPencereleri().isEmpty());
}

TEST_F(Notes, EveryOperationNeedsTheParentForm) {
  // This component has a notes folder but no parent form, so the missing form is the only thing
  // left to complain about.
  TDkNot Bos;
  Bos.SetNotDizini(Dir);
  for (const std::function<void()> &Op :
       std::initializer_list<std::function<void()>>{[&] { Bos.NotlariYukle(); }, [&] { Bos.YeniNotEkle(nullptr); },
                                                    [&] { Bos.NotlariGoster(); }, [&] { Bos.NotlariGizle(); },
                                                    [&] { Bos.NotlariListele(nullptr); },
                                                    [&] { Bos.TumNotlariKaydet(); }}) {
    try {
      Op();
      // Reached only when the operation came back without an exception. Each operation has its own
      // try, so one failure does not keep the others from being checked.
      ADD_FAILURE() << "no exception";
    } catch (const Exception &E) {
      EXPECT_EQ(E.Message, QStringLiteral("ParentForm belirtilmemiş..."));
    }
  }
  // The line-break coding needs nothing.
  EXPECT_EQ(TDkNot::EncodeLineBreak(QStringLiteral("a\r\nb\rc\nd")), QStringLiteral("a^Mb^Mc^Md"));
  EXPECT_EQ(TDkNot::DecodeLineBreak(QStringLiteral("a^Mb")), QStringLiteral("a\r\nb"));
}

namespace {

// A note file of the older format: records of 288 bytes.
QByteArray EskiKayit(quint16 ATop, quint16 ALeft, double ATarih, double ASaat, bool AAlarm, const QByteArray &AMetin) {
  // Top and left take two bytes each from 0, date and time eight bytes each from 8 and 16, the
  // alarm flag is at 25, the length of the text at 26 and the text from 27 on. Bytes not set stay
  // zero.
  QByteArray R(288, '\0');
  // The low byte comes first: a left of 300 is 0x012C and is stored as 2C 01.
  R[0] = static_cast<char>(ATop & 0xFF);
  R[1] = static_cast<char>(ATop >> 8);
  R[2] = static_cast<char>(ALeft & 0xFF);
  R[3] = static_cast<char>(ALeft >> 8);
  auto Float = [&R](int AAt, double AValue) {
    quint64 Bits = 0;
    // Copies the bit pattern of the number and not its value. The shifts then lay it down low byte
    // first, whatever the byte order of the machine.
    std::memcpy(&Bits, &AValue, sizeof Bits);
    for (int I = 0; I < 8; ++I)
      R[AAt + I] = static_cast<char>((Bits >> (8 * I)) & 0xFF);
  };
  Float(8, ATarih);
  Float(16, ASaat);
  R[24] = 1;
  R[25] = AAlarm ? 1 : 0;
  // The length is a single byte, so a text may have at most 255 bytes in the code page; 27 + 255 =
  // 282 still fits into the 288.
  R[26] = static_cast<char>(AMetin.size());
  for (int I = 0; I < AMetin.size(); ++I)
    R[27 + I] = AMetin[I];
  return R;
}

} // namespace

TEST_F(Notes, AnArmedNoteRingsFromItsDayAndTimeUntilItsBellIsClicked) {
  const TDateTime Gun = EncodeDate(2030, 4, 12);
  QStringList A = NoteLines(0, 0, Gun, 7, 55, QStringLiteral("False"), QStringLiteral("Kahvaltı"));
  // "-1" here and "True" for B are two spellings of an armed alarm, and both must ring. A also
  // starts hidden, so its appearance later can only come from the alarm.
  A.replace(5, QStringLiteral("D_ALARM=-1"));
  WriteAnsi(QStringLiteral("A.INI"), A);
  // B was due three days earlier and rings in each pass. Its sound shows that a check has taken
  // place, which makes the silence of A meaningful.
  QStringList B = NoteLines(0, 0, Gun - 3, 6, 0, QStringLiteral("True"), QStringLiteral("Erken"));
  B.replace(5, QStringLiteral("D_ALARM=True"));
  WriteAnsi(QStringLiteral("B.INI"), B);
  // Not armed: never rings.
  WriteAnsi(QStringLiteral("C.INI"), NoteLines(0, 0, Gun - 3, 6, 0, QStringLiteral("True"), QStringLiteral("Sessiz")));
  N.NotlariYukle();
  TDkNot1F *WA = N.NotPenceresi(QStringLiteral("A.INI"));
  TDkNot1F *WB = N.NotPenceresi(QStringLiteral("B.INI"));
  TDkNot1F *WC = N.NotPenceresi(QStringLiteral("C.INI"));
  ASSERT_TRUE(WA && WB && WC);
  ASSERT_FALSE(WA->isVisible());
  TDateTime Simdi = 0;
  QStringList Sounds;
  // The clock and the sound are replaced by functions that refer to locals of this test, while N
  // lives on in the fixture. The checks must therefore be switched off before the test ends.
  N.Saat = [&Simdi] { return Simdi; };
  N.SesCal = [&Sounds](const QString &ASound, bool AResource) {
    Sounds << (AResource ? QStringLiteral("res:") : QStringLiteral("file:")) + ASound;
  };
  EXPECT_EQ(N.KontrolAraligi(), 30000);
  N.SetKontrolAraligi(20);
  N.SetActive(true);
  // Each check waits for the timer.
  auto Check = [&](TDateTime AAt) {
    // Sets the time and waits up to 300 ms for a new sound, some fifteen intervals of 20 ms. False
    // means that no pass made a sound in that time.
    Simdi = AAt;
    const int Before = Sounds.size();
    const bool Rang = WaitFor([&] { return Sounds.size() > Before; }, 300);
    Testing::Settle();
    return Rang;
  };
  // The day before, and on the day before 07:55: A is not due (B rings from the start).
  for (const TDateTime At : {Gun - 1 + EncodeTime(23, 59, 0, 0), Gun + EncodeTime(7, 50, 0, 0),
                             Gun + EncodeTime(7, 54, 59, 999)}) {
    // B is silenced and its bell made visible again, which arms it for the next pass. The last of
    // the three times is one millisecond before A is due.
    WB->AlarmDurdur();
    WB->Image1->SetVisible(true);
    EXPECT_TRUE(Check(At));
    EXPECT_FALSE(WA->AlarmCaliyor()) << DateTimeToStr(At).toStdString();
    EXPECT_FALSE(WA->isVisible());
    EXPECT_TRUE(WB->AlarmCaliyor());
  }
  // From 07:55 it rings: its window shows itself and says so in its file; one sound a pass.
  Sounds.clear();
  // The minute itself already counts as due: at exactly 07:55 the note has to ring.
  ASSERT_TRUE(Check(Gun + EncodeTime(7, 55, 0, 0)));
  EXPECT_TRUE(WA->AlarmCaliyor());
  EXPECT_TRUE(WA->isVisible());
  EXPECT_EQ(Value(Dir + "A.INI", "D_GOSTER"), "-1");
  EXPECT_FALSE(WC->AlarmCaliyor());
  EXPECT_EQ(Sounds.first(), QStringLiteral("res:NOTWAV"));
  // The checks are stopped before the sounds are counted, so that the two numbers cannot drift
  // apart. The note goes on ringing, and its bell blinks without further checks.
  N.SetActive(false);
  Testing::Settle();
  const int Passes = Sounds.size();
  EXPECT_EQ(Sounds.count(QStringLiteral("res:NOTWAV")), Passes);
  // The bell blinks.
  ASSERT_TRUE(WaitFor([&] { return !WA->Image3->isHidden(); }, 2000));
  EXPECT_FALSE(Testing::SaveScreenshot(WA->grab(), QStringLiteral("note_ringing.png")).isEmpty());
  ASSERT_TRUE(WaitFor([&] { return WA->Image3->isHidden(); }, 2000));
  // A click on the bell: silent, unarmed, stored.
  QTest::mouseClick(WA->Image1, Qt::LeftButton);
  EXPECT_FALSE(WA->AlarmCaliyor());
  EXPECT_TRUE(WA->Image1->isHidden());
  EXPECT_TRUE(WA->Image3->isHidden());
  EXPECT_EQ(Value(Dir + "A.INI", "D_ALARM"), "False");
  // The next day before 07:55 nothing of A rings, only B; with the session closed nothing.
  WB->AlarmDurdur();
  WB->Image1->SetVisible(true);
  N.SetActive(true);
  // 09:00 is past the alarm time of A, which stays silent because the click has unarmed it.
  EXPECT_TRUE(Check(Gun + 1 + EncodeTime(9, 0, 0, 0)));
  EXPECT_FALSE(WA->AlarmCaliyor());
  EXPECT_TRUE(WB->AlarmCaliyor());
  // The component looks at a label of this name on the main form. With the caption for a closed
  // session the pass makes no sound, although B is still ringing. The main form owns the label and
  // deletes it.
  auto *Durum = new TLabel(Main.get());
  Durum->SetName(QStringLiteral("Label1"));
  Durum->SetCaption(QStringLiteral("Oturum Kapalı"));
  EXPECT_FALSE(Check(Gun + 1 + EncodeTime(9, 1, 0, 0)));
  // The sound file of the component, when there is one.
  Durum->SetCaption(QStringLiteral("Oturum Açık"));
  // No sound is really played, so four bytes are enough: the file only has to exist to be
  // preferred to the built-in sound.
  N.NotifySoundFile = Testing::Home() + QStringLiteral("zil.wav");
  QFile Zil(N.NotifySoundFile);
  ASSERT_TRUE(Zil.open(QIODevice::WriteOnly));
  Zil.write("RIFF");
  Zil.close();
  Sounds.clear();
  EXPECT_TRUE(Check(Gun + 1 + EncodeTime(9, 2, 0, 0)));
  EXPECT_EQ(Sounds.first(), QStringLiteral("file:") + N.NotifySoundFile);
  // Simdi and Sounds end with this test, so no timer may call the two functions afterwards.
  N.SetActive(false);
}

TEST_F(Notes, UncheckingTheAlarmInTheEditorStopsTheRinging) {
  QStringList A = NoteLines(0, 0, EncodeDate(2024, 1, 1), 8, 0, QStringLiteral("True"), QStringLiteral("Rapor"));
  // The editor's boxes know "08" and "00" only.
  A.replace(3, QStringLiteral("D_SAAT1=08"));
  A.replace(4, QStringLiteral("D_SAAT2=00"));
  A.replace(5, QStringLiteral("D_ALARM=-1"));
  WriteAnsi(QStringLiteral("A.INI"), A);
  N.NotlariYukle();
  TDkNot1F *W = N.NotPenceresi(QStringLiteral("A.INI"));
  ASSERT_TRUE(W);
  N.SesCal = [](const QString &, bool) {};
  // A check at 09:00 of the note's day, past its alarm time whatever the clock says.
  N.Saat = [] { return EncodeDate(2024, 1, 1) + EncodeTime(9, 0, 0, 0); };
  N.SetActive(true);
  // The check is called directly, so the test does not have to wait for the usual interval of 30
  // seconds.
  N.KontrolTimerTimer();
  ASSERT_TRUE(W->AlarmCaliyor());
  WhenModal<TDkNot2F>([&](TDkNot2F *F) {
    EXPECT_TRUE(F->CheckALARM->Checked());
    // The click goes close to the left edge at half height, where the box of the control is. The
    // check before it makes sure that it unticks and does not tick.
    QTest::mouseClick(F->CheckALARM, Qt::LeftButton, {}, QPoint(5, F->CheckALARM->height() / 2));
    EXPECT_FALSE(F->CheckALARM->Checked());
    QTest::mouseClick(F->BtnKaydet, Qt::LeftButton);
  });
  QTest::mouseClick(W->sLabel1, Qt::LeftButton);
  // Saving a note without its alarm has to stop one that is already ringing, not just change the
  // file.
  EXPECT_FALSE(W->AlarmCaliyor());
  EXPECT_TRUE(W->Image1->isHidden());
  EXPECT_TRUE(W->Image3->isHidden());
  EXPECT_EQ(Value(Dir + "A.INI", "D_ALARM"), "0");
  N.SetActive(false);
}

TEST_F(Notes, TypedLineMarksReadBackAsLineBreaksAndTheScanIgnoresLetterCase) {
  WhenModal<TDkNot2F>([&](TDkNot2F *F) {
    QTest::mouseClick(F->Memo1, Qt::LeftButton);
    // "^" and "M" are typed as two ordinary characters. The file cannot tell them from a coded
    // line break, so the note reads them back as one. The click before gives the text box the
    // focus.
    QTest::keyClicks(F->Memo1, QStringLiteral("Oda 12^Mtemizlik"));
    QTest::keyClick(F->Memo1, Qt::Key_F2);
  });
  N.YeniNotEkle(nullptr);
  ASSERT_EQ(N.NotDosyalari().size(), 1);
  // A file of lower-case extension, and one beyond the right edge of the screen.
  WriteAnsi(QStringLiteral("kucuk.ini"), NoteLines(10, 99999, EncodeDate(2024, 2, 2), 9, 0, "True", "Sağda"));
  N.NotlariYukle();
  // Two windows: the note just typed and kucuk.ini, whose lower-case extension must not keep it
  // out.
  ASSERT_EQ(N.NotPencereleri().size(), 2);
  TDkNot1F *Yeni = N.NotPenceresi(QFileInfo(N.NotDosyalari().first()).fileName());
  TDkNot1F *Kucuk = N.NotPenceresi(QStringLiteral("kucuk.ini"));
  ASSERT_TRUE(Yeni && Kucuk);
  EXPECT_EQ(Yeni->Label5->Caption(), QStringLiteral("Oda 12\r\ntemizlik"));
  const QRect Screen = QGuiApplication::primaryScreen()->geometry();
  // As at the bottom, 5 pixels stay free at the right: on a screen 1920 wide a window of 250 goes
  // to 1665.
  EXPECT_EQ(Kucuk->Left(), Screen.width() - Kucuk->Width() - 5);
  EXPECT_EQ(Kucuk->Top(), 10);
}

TEST_F(Notes, ANoteFileOfTheOlderFormatBecomesOneNoteFilePerRecord) {
  QDir().mkpath(Dir);
  // The old file lies beside the notes folder, not in it.
  const QString Eski = Testing::Home() + QStringLiteral("Notlar.dat");
  QFile F(Eski);
  ASSERT_TRUE(F.open(QIODevice::WriteOnly));
  F.write(EskiKayit(120, 300, EncodeDate(2023, 11, 5), EncodeTime(14, 35, 0, 0), true, StringToCp1254("Çay ısmarla\r\nsaat 3")));
  F.write(EskiKayit(5, 6, EncodeDate(2023, 12, 24), EncodeTime(9, 0, 0, 0), false, "Bayram"));
  // A cut-off record at the end is no note.
  F.write(QByteArray(100, 'x'));
  // All bytes have to be on the disk before the conversion: two records of 288 and the rest of
  // 100, together 676. The rest is shorter than a record and is passed over.
  F.close();
  N.EskiNotKaydet(Eski);
  EXPECT_FALSE(QFile::exists(Eski));
  const QStringList Files = N.NotDosyalari();
  ASSERT_EQ(Files.size(), 2);
  QStringList Notes;
  for (const QString &P : Files) {
    // The older format says nothing of visibility, so no D_GOSTER line is written; loading takes
    // its absence as visible.
    EXPECT_EQ(Value(P, "D_GOSTER"), "<yok>");
    Notes << Value(P, "D_UST") + "|" + Value(P, "D_SOL") + "|" + Value(P, "D_TARIH") + "|" + Value(P, "D_SAAT1") + ":" +
                 Value(P, "D_SAAT2") + "|" + Value(P, "D_ALARM") + "|" + Value(P, "D_NOT");
  }
  // The names of the new files are made up, so their order is not relied on. Sorted as text, "120"
  // comes before "5". The hour is written as "09", the form that the editor's box knows.
  Notes.sort();
  EXPECT_EQ(Notes, (QStringList{QStringLiteral("120|300|%1|14:35|-1|Çay ısmarla^Msaat 3").arg(FloatToStr(EncodeDate(2023, 11, 5))),
                                QStringLiteral("5|6|%1|09:00|0|Bayram").arg(FloatToStr(EncodeDate(2023, 12, 24)))}));
  // They load as visible notes.
  N.NotlariYukle();
  ASSERT_EQ(N.NotPencereleri().size(), 2);
  for (TDkNot1F *W : N.NotPencereleri())
    EXPECT_TRUE(W->isVisible());
  // A missing file is nothing to convert.
  N.EskiNotKaydet(Eski);
  // The first conversion removed the old file, so a second call adds nothing and raises nothing.
  EXPECT_EQ(N.NotDosyalari().size(), 2);
}

TEST_F(Notes, AnOpenListIsRefilledAfterTheAlarmCheck) {
  QStringList A = NoteLines(0, 0, EncodeDate(2024, 1, 1), 8, 0, QStringLiteral("False"), QStringLiteral("Gizli not"));
  A.replace(5, QStringLiteral("D_ALARM=-1"));
  WriteAnsi(QStringLiteral("A.INI"), A);
  N.NotlariYukle();
  N.SesCal = [](const QString &, bool) {};
  N.Saat = [] { return EncodeDate(2024, 1, 1) + EncodeTime(9, 0, 0, 0); };
  N.SetActive(true);
  // Both start as the opposite of what is expected, so the test fails if the callback never runs.
  bool Before = true, After = false;
  WhenModal<TNotListeF>([&](TNotListeF *F) {
    Before = F->Not_T->FieldByName(QStringLiteral("GOSTER"))->AsBoolean();
    // The check shows the hidden note and the list says so.
    N.KontrolTimerTimer();
    // Refilling may leave the data on another row, so the first one is made current before it is
    // read.
    F->Not_T->First();
    After = F->Not_T->FieldByName(QStringLiteral("GOSTER"))->AsBoolean();
    QTest::keyClick(F->DKRXDBGrid1, Qt::Key_Escape);
  });
  N.NotlariListele(nullptr);
  EXPECT_FALSE(Before);
  EXPECT_TRUE(After);
  EXPECT_TRUE(N.NotPenceresi(QStringLiteral("A.INI"))->isVisible());
  // Ends the checks before the fixture is taken apart.
  N.SetActive(false);
}
