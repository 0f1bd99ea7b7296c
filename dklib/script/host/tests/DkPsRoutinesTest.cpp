// The library's routines as scripts call them.
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/dkrapor/engine/DkBandEngineU.h"
#include "dklib/dkrapor/engine/DkQrControlsU.h"
#include "dklib/dkrapor/files/DkrpModelU.h"
#include "dklib/script/engine/ScriptEngine.h"
#include "dklib/script/host/DkPascalScriptU.h"
#include "platform/db/Fields.h"
#include "platform/db/MemData.h"
#include "platform/ui/Clipbrd.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/win/Shell.h"
#include "testing/EventLoop.h"

#include <QApplication>
#include <QClipboard>
#include <QTimer>

#include <gtest/gtest.h>

using Script::TValue;

namespace {

// A form class of the program with its state code.
class TKartForm : public TForm {
  Q_OBJECT
  Q_PROPERTY(int FormDurumKodu MEMBER FormDurumKodu)
public:
  // GetFindForm is asked for this class name, in either letter case.
  QString ClassName() const override { return QStringLiteral("TKartForm"); }
  // Declared as a Qt property, so that code which knows only the name can read it: GetFindForm
  // compares it with the wanted state, and GetPropValue fetches it. The Q_OBJECT macro this needs
  // is why the .moc file is included at the end.
  int FormDurumKodu = 0;
};

// Turns one script expression into a function F, runs it and hands back the result as text, which
// lets a test state each case in one line. Longer scripts are compiled through Script directly.
struct TRoutineHost {
  TDkPascalScript Script;
  QString Run(const QString &AExpression, const QString &AType = QStringLiteral("string")) {
    // Both places are filled by a single call of arg, so a percent sign with a digit inside the
    // expression would not be taken for a placeholder.
    const TCompileResult R = Script.Compile(QStringLiteral("function F: %1; begin Result := %2; end;").arg(AType, AExpression));
    EXPECT_TRUE(R.Compile) << R.HataMsg.toStdString();
    // After a failed compilation there is no F to call; the failure is recorded above and an empty
    // text is returned.
    return R.Compile ? Script.PSScript()->Call(QStringLiteral("F")).AsString() : QString();
  }
};

TEST(DkPsRoutines, TextAndNumberRoutines) {
  TRoutineHost H;
  struct TCase {
    const char *Expression, *Type, *Result;
  };
  // Results of two calls are joined to check both at once: Ceil(1.2) is 2 and Floor(-1.2) is -2,
  // which reads "2-2". The year 2026 plus the month 12 gives 2038. RandomRange with equal bounds
  // can only give that bound, so the case is repeatable. Base64Decode skips a line break inside
  // the code, and StringToLineText puts breaks only between items, so one item has none.
  for (const TCase &K : std::vector<TCase>{
           {"FloatToStr(Min(3, 3))", "string", "3"},
           {"FloatToStr(Max(2, -1)) + FloatToStr(Min(-1, 2))", "string", "2-1"},
           {"IntToStr(Ceil(1.2)) + IntToStr(Floor(-1.2))", "string", "2-2"},
           {"IfThenStr(False, 'a', 'b') + IntToStr(IfThen(True, 4, 5))", "string", "b4"},
           {"Base64Encode('Şişli Çağrı')", "string", "xZ5pxZ9saSDDh2HEn3LEsQ=="},
           {"Base64Decode(Base64Encode('Şişli Çağrı'))", "string", "Şişli Çağrı"},
           {"Base64Decode('xZ5p' + #13#10 + 'xZ9s')", "string", "Şişl"},
           {"StringToLineText([])", "string", ""},
           {"StringToLineText(['tek'])", "string", "tek"},
           {"StringToLineText(['a', 'b'])", "string", "a\r\nb"},
           {"OrdToChar(350)", "string", "Ş"},
           {"IntToStr(YearOf(EncodeDate(2026, 12, 19)) + MonthOf(EncodeDate(2026, 12, 19)))", "string", "2038"},
           {"IntToStr(RandomRange(4, 4))", "string", "4"},
           {"IntToStr(WeekOf(EncodeDate(2026, 1, 1)))", "string", "1"},
       })
    EXPECT_EQ(H.Run(QString::fromUtf8(K.Expression), QLatin1String(K.Type)), QString::fromUtf8(K.Result)) << K.Expression;
  // Each Turkish letter is two UTF-8 bytes.
  EXPECT_EQ(QByteArray::fromBase64(H.Run(QStringLiteral("Base64Encode('ş')")).toLatin1()), QByteArray("\xC5\x9F"));
}

// Rights are the product-line component's; a plain core component knows no users: every
// right passes and nobody is the administrator. A panel that is none is refused.
TEST(DkPsRoutines, RightsOfAPlainCoreComponentAndAPanelThatIsNone) {
  TDkGenelCmp Genel;
  TRoutineHost H;
  H.Script.SetComponent(&Genel, nullptr);
  // IfThenStr turns the Boolean into a letter, because Run compares texts.
  EXPECT_EQ(H.Run(QStringLiteral("IfThenStr(YetkiKontrol('REZGORME', True), 'e', 'h')")), QStringLiteral("e"));
  EXPECT_EQ(H.Run(QStringLiteral("IfThenStr(YetkilimiFunc, 'e', 'h')")), QStringLiteral("h"));
  // The nil panel is accepted by the compiler and refused only when F runs, so compiling and
  // calling are checked apart.
  const TCompileResult R = H.Script.Compile(QStringLiteral("function F: Integer; begin Result := PanelFormGoster(nil, 'x', False, True); end;"));
  ASSERT_TRUE(R.Compile) << R.HataMsg.toStdString();
  // An exception raised by a routine leaves the script and reaches the C++ caller of Call.
  EXPECT_THROW(H.Script.PSScript()->Call(QStringLiteral("F")), Exception);
}

TEST(DkPsRoutines, GetFindFormTakesTheFirstFormOfTheClass) {
  TKartForm A, B;
  // Both forms have the same class and differ only in this code and their name, so the name tells
  // which one was found.
  A.FormDurumKodu = 1;
  B.FormDurumKodu = 2;
  A.SetName(QStringLiteral("Kart1"));
  B.SetName(QStringLiteral("Kart2"));
  A.Show();
  B.Show();
  TRoutineHost H;
  // With -1 the state code does not matter and the first form is taken; the class name matches in
  // another letter case.
  EXPECT_EQ(H.Run(QStringLiteral("TForm(GetFindForm('tkartform', -1)).Name")), QStringLiteral("Kart1"));
  // The code 2 passes over Kart1, whose code is 1. The next two lines give nil, one for a code
  // that no form has and one for an unknown class.
  EXPECT_EQ(H.Run(QStringLiteral("TForm(GetFindForm('TKartForm', 2)).Name")), QStringLiteral("Kart2"));
  EXPECT_EQ(H.Run(QStringLiteral("IfThenStr(GetFindForm('TKartForm', 3) = nil, 'yok', 'var')")), QStringLiteral("yok"));
  EXPECT_EQ(H.Run(QStringLiteral("IfThenStr(GetFindForm('TBaska', -1) = nil, 'yok', 'var')")), QStringLiteral("yok"));
  // Published properties by name.
  EXPECT_EQ(H.Run(QStringLiteral("VarToStr(GetPropValue(GetFindForm('TKartForm', 2), 'FormDurumKodu', False))")), QStringLiteral("2"));
}

TEST(DkPsRoutines, FieldsMadeAndFormattedByName) {
  TComponent Owner;
  auto *Ds = new TADMemTable(&Owner);
  // This field is made by hand and attached to the table, so the formatting routines have
  // something to find. CreateField makes the others.
  auto *Tutar = new TFloatField(&Owner);
  Tutar->SetFieldName(QStringLiteral("TUTAR"));
  Tutar->SetDataSet(Ds);
  TRoutineHost H;
  H.Script.AddVariableObject(QStringLiteral("Ds"), QStringLiteral("TDataSet"), Ds);
  // 'YOK' stands before 'tutar' in the list to show that a name without a field is skipped and the
  // rest still handled; 'tutar' finds TUTAR despite its letter case. Dene2 passes the field
  // objects themselves instead of names.
  ASSERT_TRUE(H.Script.Compile(QStringLiteral(
                                   "procedure Dene;\n"
                                   "begin\n"
                                   "  FieldHassAyarla1(Ds, ['YOK', 'tutar'], '#,##0.00', '0.00');\n"
                                   "  CreateField(Ds, 'TYokField', 'A', 10, False);\n"
                                   "  CreateField(Ds, 'TStringField', 'ADI', 30, False);\n"
                                   "  CreateField(Ds, 'TIntegerField', 'SAYI', 30, True);\n"
                                   "end;\n"
                                   "procedure Dene2; begin FieldHassAyarla([Ds.FieldByName('TUTAR')], '0.000', '0.0'); end;\n"))
                  .Compile);
  H.Script.PSScript()->Call(QStringLiteral("Dene"));
  // The first format given is the one for display, the second the one for editing.
  EXPECT_EQ(Tutar->DisplayFormat, QStringLiteral("#,##0.00"));
  EXPECT_EQ(Tutar->EditFormat, QStringLiteral("0.00"));
  EXPECT_EQ(Ds->FindField(QStringLiteral("YOK")), nullptr);
  EXPECT_EQ(Ds->FindField(QStringLiteral("A")), nullptr); // an unknown type makes nothing
  TField *Adi = Ds->FindField(QStringLiteral("ADI"));
  ASSERT_NE(Adi, nullptr);
  EXPECT_EQ(Adi->Size, 30);
  // The new field belongs to the owner of the table, not to the table.
  EXPECT_EQ(Adi->Owner(), &Owner);
  TField *Sayi = Ds->FindField(QStringLiteral("SAYI"));
  ASSERT_NE(Sayi, nullptr);
  // The True at the end of the call makes a calculated field; ADI was made with False.
  EXPECT_EQ(Sayi->FieldKind, fkCalculated);
  EXPECT_NE(Sayi->Size, 30); // no size for a numeric field
  H.Script.PSScript()->Call(QStringLiteral("Dene2"));
  EXPECT_EQ(Tutar->DisplayFormat, QStringLiteral("0.000"));
  EXPECT_EQ(Tutar->EditFormat, QStringLiteral("0.0"));
}

TEST(DkPsRoutines, WindowMessagesReachTheProgramsOwnWindowsAndShellStartsGoThroughTheLauncher) {
  TRoutineHost H;
  QList<int> Got;
  // Only the first of the two message parameters arrives here: 7 out of 7 and 3.
  H.Script.WMessage = [&Got](int AValue) { Got << AValue; };
  EXPECT_EQ(H.Run(QStringLiteral("IntToStr(SendMessage(Handle, 5142, 7, 3))")), QStringLiteral("0"));
  // A sent message is handled before SendMessage returns, so the value is there without waiting.
  EXPECT_EQ(Got, QList<int>{7});
  // The two results are joined: 1 for the message posted to the script's own handle, 0 for the
  // foreign number.
  EXPECT_EQ(H.Run(QStringLiteral("IntToStr(PostMessage(Handle, 5142, 8, 3)) + IntToStr(PostMessage(123456, 5142, 9, 3))")),
            QStringLiteral("10")); // a handle that is no window of the program posts nothing
  // A posted message is handled only when the event loop runs, so the test has to wait for it.
  ASSERT_TRUE(Testing::WaitFor([&Got] { return Got.size() == 2; }));
  EXPECT_EQ(Got.at(1), 8);

  QList<TShellStart> Starts;
  // Takes the place of the real launcher, so no program is started. It records the request and
  // returns 0, which the script sees as True.
  SetShellLauncher([&Starts](const TShellStart &AStart) {
    Starts << AStart;
    return 0;
  });
  EXPECT_EQ(H.Run(QStringLiteral("BoolToStr(ShellExecAndWait('/bin/true', '-a \"b c\"'), True)")), QStringLiteral("True"));
  // Taken out before the assertions, because the launcher refers to the local list Starts and a
  // failed assertion would leave the test at once.
  SetShellLauncher({});
  ASSERT_EQ(Starts.size(), 1);
  EXPECT_TRUE(Starts.at(0).Wait);
  // The argument text is split at spaces, but quotes keep a part together and are then dropped: -a
  // "b c" becomes two arguments, not three.
  EXPECT_EQ(Starts.at(0).Arguments, (QStringList{QStringLiteral("-a"), QStringLiteral("b c")}));
}

TEST(DkPsRoutines, DataSetCloneCopiesIntoANewMemoryTable) {
  TDkGenelCmp Genel;
  auto *Src = new TADMemTable(&Genel);
  Src->FieldDefs().Add(QStringLiteral("ADI"), ftString, 20);
  Src->FieldDefs().Add(QStringLiteral("NOT_"), ftString, 20);
  Src->CreateDataSet();
  Src->AppendRecord({QStringLiteral("Ayşe"), QStringLiteral("x")});
  Src->AppendRecord({QStringLiteral("Can"), QStringLiteral("y")});
  TRoutineHost H;
  H.Script.SetComponent(&Genel, nullptr);
  H.Script.AddVariableObject(QStringLiteral("Src"), QStringLiteral("TDataSet"), Src);
  // Bilinir is compiled but not called: it proves that the script knows both routines, while
  // calling it would open a message box and wait for an answer.
  ASSERT_TRUE(H.Script.Compile(QStringLiteral(
                                   "function Kopya: TDataSet; begin Result := DataSetClone(Src, nil, True, True, ['NOT_']); end;\n"
                                   "procedure Bilinir; begin MessageBox('a', 'b', 0); FFormFiltreBitir(nil); end;\n"))
                  .Compile);
  // The test takes ownership of the new table and frees it at the end, before the script host and
  // the source table go.
  std::unique_ptr<TObject> Copy(H.Script.PSScript()->Call(QStringLiteral("Kopya")).AsObject());
  // The script returns a plain object, so the cast also checks that it is a data set.
  auto *D = dynamic_cast<TDataSet *>(Copy.get());
  ASSERT_NE(D, nullptr);
  EXPECT_EQ(D->RecordCount(), 2);
  EXPECT_NE(D->FindField(QStringLiteral("ADI")), nullptr);
}

TEST(DkPsRoutines, GridColumnsAreMadeInTheOrderOfTheirFieldNames) {
  TForm Form;
  auto *Grid = new TDKRXDBGrid(&Form);
  // This column is there first, so the count of two after Kur proves that old columns are replaced
  // and not added to.
  Grid->Columns().Add()->SetFieldName(QStringLiteral("ESKI"));
  TRoutineHost H;
  H.Script.AddVariableObject(QStringLiteral("Grid"), QStringLiteral("TObject"), Grid);
  ASSERT_TRUE(H.Script.Compile(QStringLiteral(
                                   "procedure Kur; begin GridColumnsCreate(Grid, ['ADI', 'SOYADI'], ['Adı', 'Soyadı'], [80, 120]); end;\n"
                                   "procedure Kisa; begin GridColumnsCreate(Grid, ['ADI', 'SOYADI'], ['Adı'], [80, 120]); end;\n"))
                  .Compile);
  H.Script.PSScript()->Call(QStringLiteral("Kur"));
  ASSERT_EQ(Grid->Columns().Count(), 2);
  // Entries at the same place in the three lists belong together: the second column gets 'SOYADI',
  // 'Soyadı' and 120.
  EXPECT_EQ(Grid->Columns().Items(0)->FieldName(), QStringLiteral("ADI"));
  EXPECT_EQ(Grid->Columns().Items(1)->Title().Caption(), QStringLiteral("Soyadı"));
  EXPECT_EQ(Grid->Columns().Items(1)->Width(), 120);
  // Too short a caption list raises into the script and leaves the columns.
  EXPECT_THROW(H.Script.PSScript()->Call(QStringLiteral("Kisa")), Exception);
  EXPECT_EQ(Grid->Columns().Count(), 2);
}

TEST(DkPsRoutines, ColumnsAreAddedAndFoundByTheirFieldNames) {
  TForm Form;
  auto *Grid = new TDKRXDBGrid(&Form);
  TRoutineHost H;
  TDkGenelCmp Genel(nullptr);
  H.Script.SetComponent(&Genel, nullptr);
  H.Script.AddVariableObject(QStringLiteral("Grid"), QStringLiteral("TDBGrid"), Grid);
  // GridColumnAdd returns the grid's own column: Ekle changes its title afterwards, and sets
  // Visible straight on the result of the second call. Bul joins the name, title and index of the
  // column it found, or gives '-' for nil. Yok checks that no grid gives no column.
  ASSERT_TRUE(H.Script.Compile(QStringLiteral(
                                   "function Ekle: Integer; var C: TColumn; begin\n"
                                   "  C := GridColumnAdd(Grid, 'ADI', 'Adı', 90);\n"
                                   "  C.Title.Caption := C.Title.Caption + '*';\n"
                                   "  GridColumnAdd(Grid, 'SEHIR', 'Şehir', 60).Visible := False;\n"
                                   "  Result := C.Width; end;\n"
                                   "function Bul(N: string): string; var C: TColumn; begin\n"
                                   "  C := GriddeAlanBulCol(Grid, N);\n"
                                   "  if C = nil then Result := '-' else Result := C.FieldName + '/' + C.Title.Caption + '/' + IntToStr(C.Index); end;\n"
                                   "function Yok: Boolean; begin Result := GridColumnAdd(nil, 'X', 'X', 1) = nil; end;\n"))
                  .Compile);
  EXPECT_EQ(H.Script.PSScript()->Call(QStringLiteral("Ekle")).AsInt(), 90);
  ASSERT_EQ(Grid->Columns().Count(), 2);
  // Visible was set by the script on the returned column, and the grid shows the change.
  EXPECT_FALSE(Grid->Columns().Items(1)->Visible());
  // The first column of that field name, in its letter case only.
  for (const auto &[Name, Found] : std::vector<std::pair<QString, QString>>{
           {QStringLiteral("ADI"), QStringLiteral("ADI/Adı*/0")},
           {QStringLiteral("SEHIR"), QStringLiteral("SEHIR/Şehir/1")},
           {QStringLiteral("adi"), QStringLiteral("-")},
           {QStringLiteral("YOK"), QStringLiteral("-")}})
    EXPECT_EQ(H.Script.PSScript()->Call(QStringLiteral("Bul"), {TValue(Name)}).AsString(), Found) << Name.toStdString();
  EXPECT_TRUE(H.Script.PSScript()->Call(QStringLiteral("Yok")).AsBool());
}

TEST(DkPsRoutines, PointAndClipboard) {
  TRoutineHost H;
  EXPECT_EQ(H.Run(QStringLiteral("IntToStr(Point(12, -3).X) + ',' + IntToStr(Point(12, -3).Y)")), QStringLiteral("12,-3"));
  ASSERT_TRUE(H.Script.Compile(QStringLiteral("procedure Koy(S: string); begin Clipboard.AsText := S; end;\n"
                                              "function Al: string; begin Result := Clipboard.AsText; end;\n"
                                              "procedure Bosalt; begin Clipboard.Clear; end;\n"))
                  .Compile);
  H.Script.PSScript()->Call(QStringLiteral("Koy"), {TValue(QStringLiteral("Oda 101 - Çıkış"))});
  // Read through Qt and not through the script, so the text has really reached the clipboard of
  // the application. The lines after it test the other direction.
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Oda 101 - Çıkış"));
  QGuiApplication::clipboard()->setText(QStringLiteral("dışarıdan"));
  EXPECT_EQ(H.Script.PSScript()->Call(QStringLiteral("Al")).AsString(), QStringLiteral("dışarıdan"));
  H.Script.PSScript()->Call(QStringLiteral("Bosalt"));
  EXPECT_FALSE(Clipboard()->HasText());
}

// Runs AWork once the message box of that title is shown (the box runs its own loop).
void WhenBoxShown(TForm &AOwner, const QString &ATitle, std::function<void()> AWork) {
  // The timer belongs to the form, so it is freed with it even if the box never appears.
  auto *Poll = new QTimer(&AOwner);
  // Title and work are captured by value, because this function has returned before the timer
  // first fires.
  QObject::connect(Poll, &QTimer::timeout, Poll, [Poll, ATitle, AWork] {
    if (!FindDialogWindow(ATitle))
      return;
    // Stopped before the work starts: the work may run an event loop of its own, and a timer still
    // running would then start it again. deleteLater is used because the timer is still inside its
    // own signal here.
    Poll->stop();
    Poll->deleteLater();
    AWork();
  });
  // An interval of 0 fires on each turn of the event loop, and so also in the loop of the open
  // box.
  Poll->start(0);
}

TEST(DkPsRoutines, FindWindowMessageClosesTheMessageBoxOfThatTitle) {
  TForm Owner;
  TRoutineHost H;
  ASSERT_TRUE(H.Script.Compile(QStringLiteral(
                                   "function Gonder(T: string): Boolean; begin Result := FindWindowMessage(T, $0010); end;\n"))
                  .Compile);
  // No box of that title: nothing is posted.
  EXPECT_FALSE(H.Script.PSScript()->Call(QStringLiteral("Gonder"), {TValue(QStringLiteral("Uyarı"))}).AsBool());
  // While the box "Uyarı" waits for an answer, the script finds it (the title in any
  // letter case) and its WM_CLOSE answers as the close box: IDOK for a box with OK alone.
  bool Sent = false;
  // Set up before MessageBox is called, since that call blocks until the box is answered. The
  // references to local variables stay valid because the work runs during that call.
  WhenBoxShown(Owner, QStringLiteral("Uyarı"), [&] {
    Sent = H.Script.PSScript()->Call(QStringLiteral("Gonder"), {TValue(QStringLiteral("uyarı"))}).AsBool();
    // Had the message not closed it, the box would answer Cancel here instead of hanging.
    TForm *Box = FindDialogWindow(QStringLiteral("Uyarı"));
    if (!Testing::WaitFor([Box] { return Box->ModalResult() != 0; }))
      Box->SetModalResult(IDCANCEL);
  });
  // IDOK can come only from the close message: had that failed, the work above would have answered
  // IDCANCEL.
  EXPECT_EQ(MessageBox(QStringLiteral("Oda temizlenmedi."), QStringLiteral("Uyarı"), MB_OK), IDOK);
  EXPECT_TRUE(Sent);
  // A Yes/No box has no close answer: the message leaves it open until a button is pressed.
  bool OpenAfterClose = false;
  WhenBoxShown(Owner, QStringLiteral("Soru"), [&] {
    H.Script.PSScript()->Call(QStringLiteral("Gonder"), {TValue(QStringLiteral("Soru"))});
    // The look at the box is put off to a later turn of the loop, so that the posted close message
    // is handled first. Checked at once, the box would be open in either case.
    QTimer::singleShot(0, [&] {
      TForm *Box = FindDialogWindow(QStringLiteral("Soru"));
      OpenAfterClose = Box != nullptr;
      // The box is answered with No here, because nothing else would end it and MessageBox would
      // not return.
      if (Box)
        Box->SetModalResult(IDNO);
    });
  });
  EXPECT_EQ(MessageBox(QStringLiteral("Silinsin mi?"), QStringLiteral("Soru"), MB_YESNO), IDNO);
  EXPECT_TRUE(OpenAfterClose);
}

TEST(DkPsRoutines, ABarcodeIsPaintedOntoAReportPicture) {
  TStBarCode Barcode;
  Barcode.SetBarcodeType(QStringLiteral("bcCode128"));
  Barcode.SetCode(QStringLiteral("ODA101"));
  TQRImage Picture;
  Picture.SetWidth(200);
  Picture.SetHeight(60);
  TRoutineHost H;
  // Both objects are registered under general types, so Ciz needs no casts, and the routine has to
  // find out for itself what it was given.
  H.Script.AddVariableObject(QStringLiteral("B"), QStringLiteral("TControl"), &Barcode);
  H.Script.AddVariableObject(QStringLiteral("I"), QStringLiteral("TWinControl"), &Picture);
  ASSERT_TRUE(H.Script.Compile(QStringLiteral("procedure Ciz; begin BarcodePaintQrImage(B, I); end;\n"
                                              "procedure Ters; begin BarcodePaintQrImage(TControl(I), TWinControl(B)); end;\n"))
                  .Compile);
  // The wrong way round changes nothing.
  H.Script.PSScript()->Call(QStringLiteral("Ters"));
  // The picture has no data yet, so the data found after Ciz can only come from that call.
  EXPECT_EQ(Picture.Value(QStringLiteral("Picture.Data")), nullptr);
  H.Script.PSScript()->Call(QStringLiteral("Ciz"));
  const TDkrpValue *V = Picture.Value(QStringLiteral("Picture.Data"));
  ASSERT_NE(V, nullptr);
  // The stored picture is the code stretched over the control's client rectangle.
  const QImage Stored = DkrpPictureImage(*V);
  // An assertion, because pixels are read by position further down.
  ASSERT_EQ(Stored.size(), QSize(200, 60));
  // The reference is drawn directly from the same code type and text, then stretched in the same
  // way below.
  const QImage Code = DkBarcodeImage(DkStBarcodeSymbology(QStringLiteral("bcCode128")), QStringLiteral("ODA101"), true);
  ASSERT_FALSE(Code.isNull());
  // Images of different formats do not compare as equal, so both are converted first. The fast
  // scaling takes existing pixels without blending; smooth scaling would give other colours at the
  // edges of the bars.
  EXPECT_EQ(Stored.convertToFormat(QImage::Format_RGB32),
            Code.scaled(200, 60, Qt::IgnoreAspectRatio, Qt::FastTransformation).convertToFormat(QImage::Format_RGB32));
  // Counts the dark pixels in row 10. Two blank images would pass the comparison above, but more
  // than 40 dark pixels out of 200 show that bars were drawn.
  int Dark = 0;
  for (int X = 0; X < 200; ++X)
    Dark += qGray(Stored.pixel(X, 10)) < 128;
  EXPECT_GT(Dark, 40);
}

} // namespace

#include "DkPsRoutinesTest.moc"
