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
  if (B.startsWith("\xEF\xBB\xBF"))
    B.remove(0, 3);
  QStringList L = QString::fromUtf8(B).split(QStringLiteral("\r\n"));
  if (!L.isEmpty() && L.last().isEmpty())
    L.removeLast();
  return L;
}

QString Value(const QString &APath, const QString &AName) {
  for (const QString &S : FileLines(APath))
    if (S.startsWith(AName + QLatin1Char('=')))
      return S.mid(AName.size() + 1);
  return QStringLiteral("<yok>");
}

class Notes : public testing::Test {
protected:
  void SetUp() override {
    Main = std::make_unique<TForm>(nullptr);
    Main->SetCaption(QStringLiteral("Misafira"));
    Main->resize(500, 400);
    Main->Show();
    Testing::Settle();
    Genel.OnMessageHook = [this](bool &AAccept, DkGenel::TMesajHookType AType, const QString &AText, int &AResult) {
      Messages << AText;
      AAccept = true;
      AResult = AType == DkGenel::mhtMesajYesNo ? Answer : IDOK;
    };
    Dir = Testing::Home() + QStringLiteral("Notlar/");
    N.SetNotDizini(Dir);
    N.SetParentForm(Main.get());
    N.SetDkGenel(&Genel);
  }
  void TearDown() override {
    // The note windows go with the main form.
    Main.reset();
    Testing::Settle();
  }
  // A note file of the given lines, in the Windows code page as older files are.
  void WriteAnsi(const QString &AName, const QStringList &ALines) {
    QDir().mkpath(Dir);
    QFile F(Dir + AName);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(StringToCp1254(ALines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
  }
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
    F->ComboBox1->SetItemIndex(F->ComboBox1->Items().IndexOf(QStringLiteral("10")));
    F->ComboBox2->SetItemIndex(F->ComboBox2->Items().IndexOf(QStringLiteral("30")));
    F->CheckALARM->SetChecked(true);
    F->Memo1->SetText(QStringLiteral("Toplantı\r\nSalon B"));
    EXPECT_FALSE(Testing::SaveScreenshot(F->grab(), QStringLiteral("note_editor.png")).isEmpty());
    QTest::keyClick(F->Memo1, Qt::Key_F2);
  });
  N.YeniNotEkle(&Host);

  const QStringList Files = N.NotDosyalari();
  ASSERT_EQ(Files.size(), 1);
  const QString Ad = QFileInfo(Files.first()).fileName();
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
  EXPECT_EQ(W.first()->Label4->Caption(), QStringLiteral("10:30"));
  EXPECT_EQ(W.first()->Label5->Caption(), QStringLiteral("Toplantı\r\nSalon B"));
  EXPECT_FALSE(W.first()->Image1->isHidden());
  EXPECT_FALSE(Testing::SaveScreenshot(W.first()->grab(), QStringLiteral("note_window.png")).isEmpty());

  // Esc closes the editor without a file.
  WhenModal<TDkNot2F>([&](TDkNot2F *F) { QTest::keyClick(F->Memo1, Qt::Key_Escape); });
  N.YeniNotEkle(nullptr);
  EXPECT_EQ(N.NotDosyalari().size(), 1);
}

TEST_F(Notes, LoadingMakesOneWindowPerFileStoresPositionsAndKeepsUnknownLines) {
  const TDateTime Gun = EncodeDate(2024, 3, 1);
  QStringList A = NoteLines(99999, 20, Gun, 9, 5, QStringLiteral("True"), QStringLiteral("Görüşme^Mhazırlığı"));
  A << QStringLiteral("OZEL=değer");
  WriteAnsi(QStringLiteral("A.INI"), A);
  WriteAnsi(QStringLiteral("B.INI"), NoteLines(10, 10, Gun, 14, 0, QStringLiteral("False"), QStringLiteral("Gizli")));
  // An hour that is no time: no note.
  WriteAnsi(QStringLiteral("C.INI"), NoteLines(0, 0, Gun, 25, 0, QStringLiteral("True"), QStringLiteral("Bozuk")));
  N.NotlariYukle();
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
  EXPECT_EQ(Value(Dir + "A.INI", "D_GOSTER"), "False");
  EXPECT_EQ(Value(Dir + "B.INI", "D_GOSTER"), "False");
  N.NotlariGoster();
  EXPECT_TRUE(WA->isVisible() && WB->isVisible());
  EXPECT_EQ(Value(Dir + "A.INI", "D_GOSTER"), "True");
  EXPECT_EQ(Value(Dir + "B.INI", "D_GOSTER"), "True");
  EXPECT_EQ(Value(Dir + "A.INI", "OZEL"), QStringLiteral("değer"));
}

TEST_F(Notes, TheListIsInDateOrderAndADoubleClickShowsOrHidesANote) {
  WriteAnsi(QStringLiteral("1.INI"), NoteLines(0, 0, EncodeDate(2024, 6, 2), 9, 0, "True", "Üçüncü"));
  WriteAnsi(QStringLiteral("2.INI"), NoteLines(0, 0, EncodeDate(2024, 6, 1), 15, 30, "True", "İkinci"));
  WriteAnsi(QStringLiteral("3.INI"), NoteLines(0, 0, EncodeDate(2024, 6, 1), 8, 45, "True", "Birinci"));
  N.NotlariYukle();
  ASSERT_TRUE(N.NotPenceresi(QStringLiteral("3.INI"))->isVisible());
  QStringList Order;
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
    F->Not_T->First();
    EXPECT_FALSE(Testing::SaveScreenshot(F->grab(), QStringLiteral("note_list.png")).isEmpty());
    // A double click on the first row's "Görünsün" cell.
    const QRect Cell = F->DKRXDBGrid1->visualRect(F->DKRXDBGrid1->model()->index(0, 0));
    QTest::mouseClick(F->DKRXDBGrid1->viewport(), Qt::LeftButton, {}, Cell.center());
    QTest::mouseDClick(F->DKRXDBGrid1->viewport(), Qt::LeftButton, {}, Cell.center());
    GosterAfter = F->Not_T->FieldByName(QStringLiteral("GOSTER"))->AsBoolean();
    QTest::keyClick(F->DKRXDBGrid1, Qt::Key_Escape);
  });
  N.NotlariListele(nullptr);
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
  WhenModal<TDkNot2F>([&](TDkNot2F *F) {
    Hour = F->ComboBox1->Text() + QLatin1Char(':') + F->ComboBox2->Text();
    Text = F->Memo1->Text();
    F->Memo1->SetText(QStringLiteral("Yeni metin"));
    QTest::keyClick(F->Memo1, Qt::Key_F2);
  });
  QTest::mouseClick(W->sLabel1, Qt::LeftButton);
  EXPECT_EQ(Hour, QStringLiteral("11:15"));
  EXPECT_EQ(Text, QStringLiteral("Eski metin"));
  EXPECT_EQ(N.NotDosyalari().size(), 1);
  EXPECT_EQ(Value(Dir + "N.INI", "D_NOT"), QStringLiteral("Yeni metin"));
  EXPECT_EQ(Value(Dir + "N.INI", "D_UST"), "50");
  EXPECT_EQ(W->Label5->Caption(), QStringLiteral("Yeni metin"));

  // Delete: No keeps the note, Yes deletes its file and its window.
  QPointer<TDkNot1F> P = W;
  Answer = IDNO;
  W->NotuSil();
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
  TDkNot Bos;
  Bos.SetNotDizini(Dir);
  for (const std::function<void()> &Op :
       std::initializer_list<std::function<void()>>{[&] { Bos.NotlariYukle(); }, [&] { Bos.YeniNotEkle(nullptr); },
                                                    [&] { Bos.NotlariGoster(); }, [&] { Bos.NotlariGizle(); },
                                                    [&] { Bos.NotlariListele(nullptr); },
                                                    [&] { Bos.TumNotlariKaydet(); }}) {
    try {
      Op();
      ADD_FAILURE() << "no exception";
    } catch (const Exception &E) {
      EXPECT_EQ(E.Message, QStringLiteral("ParentForm belirtilmemiş..."));
    }
  }
  // The line-break coding needs nothing.
  EXPECT_EQ(TDkNot::EncodeLineBreak(QStringLiteral("a\r\nb\rc\nd")), QStringLiteral("a^Mb^Mc^Md"));
  EXPECT_EQ(TDkNot::DecodeLineBreak(QStringLiteral("a^Mb")), QStringLiteral("a\r\nb"));
}
