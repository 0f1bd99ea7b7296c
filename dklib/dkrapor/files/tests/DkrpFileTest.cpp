// The designed-report file: streams and values on disk, and the object model over them.
#include "dklib/dkrapor/files/DkrpModelU.h"
#include "dklib/dkrapor/files/DkrpStreamU.h"
#include "platform/vcl/TypInfo.h"
#include "testing/TestHome.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// A file that cannot be opened reads as an empty array, the same as an empty file, so a caller
// learns of it from its own checks on the data.
QByteArray ReadAll(const QString &AFileName) {
  QFile F(AFileName);
  return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

// The assertion returns from this helper only, so the calling test goes on after a failure. The
// local QFile closes when the function ends, which puts the bytes on disk before the loader opens
// the same name.
void WriteAll(const QString &AFileName, const QByteArray &AData) {
  QFile F(AFileName);
  ASSERT_TRUE(F.open(QIODevice::WriteOnly));
  F.write(AData);
}

// A band page with a page header band holding a label and a data field.
TQuickRep *MakePage(TComponent *AOwner, int ANo) {
  // Each constructor takes the parent: the page hangs on AOwner, the band on the page, both
  // controls on the band. That tree is what the tests later walk with Children().
  auto *Page = new TQuickRep(AOwner);
  Page->SetName(QStringLiteral("Report%1").arg(ANo));
  Page->Page()->SetLength(297);
  Page->Page()->SetTopMargin(12.5);
  Page->Bands()->SetHasPageHeader(true);
  Page->SetHintValue(QStringLiteral("HAREKETSAYISI"), QStringLiteral("20"));
  auto *Band = new TQRBand(Page);
  Band->SetName(QStringLiteral("PageHeaderBand%1").arg(ANo));
  Band->SetBandType(QStringLiteral("rbPageHeader"));
  Band->Size()->SetHeight(70);
  auto *Label = new TQRLabel(Band);
  Label->SetName(QStringLiteral("QRLabel%1").arg(ANo));
  // Three of the 13 letters need two bytes in UTF-8, so the text takes 16 bytes there against 26
  // in UTF-16.
  Label->SetCaption(QStringLiteral("Sayın Müşteri"));
  // The three numbers take three stored sizes: -128 still fits one byte, 200 is above 127 and
  // needs two, 40000 is above 32767 and needs four.
  Label->SetLeft(-128);
  Label->SetTop(200);
  Label->SetWidth(40000);
  Label->Font()->SetStyle({QStringLiteral("fsBold")});
  auto *Field = new TQRDBText(Band);
  Field->SetName(QStringLiteral("QRDBText%1").arg(ANo));
  Field->SetDataField(QStringLiteral("REZ.ADI"));
  Field->SetTag(2);
  return Page;
}

} // namespace

// Builds a report in memory, saves it, checks the raw bytes stream by stream, then loads it under
// a second form and compares both trees and single property values.
TEST(DkrpFile, TwoPagesAndAScriptRoundTripAsThreeStreams) {
  Testing::NewHome();
  const QString Name = Testing::Home() + QStringLiteral("Fatura.dkrp");
  TComponent Form;
  QList<TDkrpComponent *> Top{MakePage(&Form, 1), MakePage(&Form, 2)};
  auto *Script = new TDkrpMemo(&Form);
  Script->SetName(QString::fromLatin1(DkrpScriptMemoName));
  Script->SetVisible(false);
  Script->SetLines(DkrpNewScriptText().split(QStringLiteral("\r\n")));
  Top.append(Script);
  // A template of the form is never stored.
  auto *Template = new TQRLabel(Top[0]->Children()[0]);
  Template->SetName(QStringLiteral("Dpst_TQRLabel"));
  Template->SetTag(-100);
  SaveDkrpReport(Name, Top);

  const QByteArray Data = ReadAll(Name);
  ASSERT_TRUE(Data.startsWith("TPF0"));
  // This alone would not prove the end mark, since the memo's stream already ends with two 0 bytes
  // of its own; the count after the loop does.
  EXPECT_TRUE(Data.endsWith(QByteArray(3, '\0')));
  // ReadDkrpStream moves Pos past the stream it read. A stream begins with 'T', so a 0 byte at Pos
  // means that no further one follows, and the end bytes keep Pos inside the data.
  qsizetype Pos = 0;
  QList<qsizetype> Starts;
  QList<TDkrpNode> Nodes;
  while (Data.at(Pos) != '\0') {
    Starts.append(Pos);
    Nodes.append(ReadDkrpStream(Data, Pos));
  }
  EXPECT_EQ(Starts.size(), 3);
  for (qsizetype S : Starts)
    EXPECT_EQ(Data.mid(S, 4), QByteArray("TPF0"));
  EXPECT_EQ(Data.size() - Pos, 3) << "three 0 bytes after the streams";
  // The script memo is a TDkrpMemo in the code but carries the class name TMemo in the file.
  EXPECT_EQ(Nodes[2].ClassName, QStringLiteral("TMemo"));

  // Read again, the same tree; and the values come back through the properties.
  TComponent Form2;
  // A second owner keeps the components read apart from the first set, which has the same names.
  const QList<TDkrpComponent *> Again = LoadDkrpReport(Name, &Form2);
  ASSERT_EQ(Again.size(), 3);
  // Top[0] still holds the template in memory, so the trees can only match if DkrpToNode leaves it
  // out just as saving does.
  for (int I = 0; I < 3; ++I)
    EXPECT_EQ(DkrpToNode(Again[I]), DkrpToNode(Top[I])) << I;
  auto *Page = dynamic_cast<TQuickRep *>(Again[0]);
  ASSERT_NE(Page, nullptr);
  EXPECT_DOUBLE_EQ(Page->Page()->TopMargin(), 12.5);
  EXPECT_EQ(Page->HintValue(QStringLiteral("hareketsayisi")), QStringLiteral("20"));
  ASSERT_NE(Page->BandOf(QStringLiteral("rbPageHeader")), nullptr);
  const QList<TDkrpComponent *> Controls = Page->BandOf(QStringLiteral("rbPageHeader"))->Children();
  ASSERT_EQ(Controls.size(), 2) << "the template was left out";
  EXPECT_EQ(GetPropValue(Controls[0], QStringLiteral("caption")).toString(), QStringLiteral("Sayın Müşteri"));
  // The field was added after the label, so this also checks that children keep their order.
  EXPECT_EQ(Controls[1]->Tag(), 2);
  EXPECT_EQ(dynamic_cast<TDkrpMemo *>(Again[2])->Lines().join(QStringLiteral("\r\n")), DkrpNewScriptText());
}

// A node built by hand is written to bytes, loaded into components and saved again, and both byte
// arrays must be equal. That needs the model to keep the unknown properties with their stored
// type, their value and their place among the others.
TEST(DkrpFile, APropertyTheModelDoesNotKnowSurvivesByteForByte) {
  Testing::NewHome();
  const QString Name = Testing::Home() + QStringLiteral("Eski.dkrp");
  // Every value type, kept under names the model has no property for; Left is known.
  TDkrpNode Page;
  Page.ClassName = QStringLiteral("TQuickRep");
  Page.Name = QStringLiteral("Report1");
  // V is passed by value, so the caller can reuse its own. Each new case first resets it with {},
  // or a field of the previous type would stay in the next value.
  auto Add = [&](const char *AName, TDkrpValue V) { Page.Props.append({QString::fromLatin1(AName), V}); };
  TDkrpValue V;
  V.Type = TDkrpType::Extended;
  // The raw ten bytes are kept in Ext because a double has 53 bits of mantissa against 64 here; a
  // trip through Float would round the value and change the bytes.
  V.Ext = QByteArray::fromHex("cdccccccccccccccfb3f"); // 0.1 in 80 bits, not a double's value
  Add("PrinterSettings.Extra", V);
  V = {};
  V.Type = TDkrpType::Binary;
  V.Bytes = QByteArray::fromHex("00ff10");
  Add("Picture.Data", V);
  V = {};
  V.Type = TDkrpType::Collection;
  // One item has a property and the next has none, so an empty item must be kept as well.
  V.CollectionItems.append({{QStringLiteral("Width"), TDkrpValue::MakeInt(5)}});
  V.CollectionItems.append(QList<TDkrpProperty>());
  Add("Columns", V);
  V = {};
  V.Type = TDkrpType::WString;
  V.Text = QStringLiteral("abc"); // stored wider than the writer would
  Add("Comment", V);
  V = {};
  // The type is set directly because MakeInt would choose one byte for 3.
  V.Type = TDkrpType::Int32;
  V.Int = 3; // a small number in four bytes
  Add("Left", V);
  for (TDkrpType T : {TDkrpType::Single, TDkrpType::Double, TDkrpType::Date}) {
    V = {};
    V.Type = T;
    // 1.5 is exact even in single precision, so no rounding can hide a wrong conversion.
    V.Float = 1.5;
    Add(T == TDkrpType::Single ? "S" : T == TDkrpType::Double ? "D" : "Dt", V);
  }
  V = {};
  V.Type = TDkrpType::Currency;
  // Currency travels as a whole number in Int, not in Float.
  V.Int = 12345;
  Add("Money", V);
  V = {};
  V.Type = TDkrpType::Nil;
  Add("Ref", V);
  V = {};
  V.Type = TDkrpType::Int64;
  // The cast comes before the shift, since 1 << 40 does not fit a 32-bit int.
  V.Int = qint64(1) << 40;
  Add("Big", V);
  Add("Options", [] {
    TDkrpValue S;
    S.Type = TDkrpType::Set;
    S.Names = {QStringLiteral("FirstPageHeader"), QStringLiteral("LastPageFooter")};
    return S;
  }());
  // Both header fields are part of the byte comparison below, so the model has to carry them
  // through load and save too.
  Page.Flags = 2;
  Page.ChildPos = 1;
  // The expected bytes come from the same writer, so this test proves that the model loses
  // nothing, not that the layout is right.
  const QByteArray Original = WriteDkrpFile({Page});
  WriteAll(Name, Original);

  TComponent Form;
  QList<TDkrpComponent *> Pages = LoadDkrpReport(Name, &Form);
  ASSERT_EQ(Pages.size(), 1);
  EXPECT_EQ(Pages[0]->Left(), 3);
  // Were the value written afresh, 3 would shrink from four bytes to one and the file would be
  // three bytes shorter.
  Pages[0]->SetLeft(3); // the same value: its bytes stay
  SaveDkrpReport(Name, Pages);
  EXPECT_EQ(ReadAll(Name), Original);
  // Props[0] is the extended value, added first. Only Ext was set above, so reading must also have
  // filled Float, rounded to a double; hence the tolerance.
  EXPECT_NEAR(ReadDkrpFile(Original)[0].Props[0].Value.Float, 0.1, 1e-15);
}

// For each value this checks the type the Make function chose, the exact size of the stream and
// that reading gives the same node back.
TEST(DkrpFile, ValuesTakeTheSmallestType) {
  struct Case {
    TDkrpValue Value;
    TDkrpType Type;
    // Bytes after the type byte, with the length prefix of a text included: one byte for String,
    // four for the longer kinds.
    qsizetype Payload;
  };
  // 300 characters are more than the 255 that a one-byte length can count.
  const QString Ascii300(300, QLatin1Char('x'));
  // "Kaş" takes 4 bytes in UTF-8 against 6 in UTF-16, so UTF-8 wins. "ş" takes 2 in both, and a
  // tie goes to UTF-16. "日本" takes 6 against 4.
  const QList<Case> Cases = {
      {TDkrpValue::MakeInt(-128), TDkrpType::Int8, 1},
      {TDkrpValue::MakeInt(127), TDkrpType::Int8, 1},
      {TDkrpValue::MakeInt(200), TDkrpType::Int16, 2},
      {TDkrpValue::MakeInt(-32768), TDkrpType::Int16, 2},
      {TDkrpValue::MakeInt(40000), TDkrpType::Int32, 4},
      {TDkrpValue::MakeInt(qint64(1) << 40), TDkrpType::Int64, 8},
      {TDkrpValue::MakeText(QStringLiteral("Rapor")), TDkrpType::String, 1 + 5},
      {TDkrpValue::MakeText(Ascii300), TDkrpType::LString, 4 + 300},
      {TDkrpValue::MakeText(QStringLiteral("Kaş")), TDkrpType::Utf8String, 4 + 4},
      // UTF-8 is not shorter than UTF-16: "ş" alone, or CJK.
      {TDkrpValue::MakeText(QStringLiteral("ş")), TDkrpType::WString, 4 + 2},
      {TDkrpValue::MakeText(QStringLiteral("日本")), TDkrpType::WString, 4 + 4},
      {TDkrpValue::MakeFloat(2.5), TDkrpType::Extended, 10},
  };
  for (const Case &C : Cases) {
    EXPECT_EQ(C.Value.Type, C.Type) << C.Value.Text.toStdString() << " " << C.Value.Int;
    TDkrpNode N;
    N.ClassName = QStringLiteral("TQRLabel");
    N.Name = QStringLiteral("L");
    N.Props.append({QStringLiteral("P"), C.Value});
    // For -128 the sum is 4 + 9 + 2 + 2 + 1 + 1 + 2 = 21 bytes; each name costs its letters and
    // one length byte.
    const QByteArray S = WriteDkrpStream(N);
    // "TPF0", class, name, "P", type byte, payload, end of properties, end of children.
    EXPECT_EQ(S.size(), 4 + 9 + 2 + 2 + 1 + C.Payload + 2) << int(C.Type);
    qsizetype Pos = 0;
    EXPECT_EQ(ReadDkrpStream(S, Pos), N);
  }
  // The extended float reads back exactly.
  for (double D : {0.0, -5.25, 297.0, 0.1, 1e300, -1e-300}) {
    // Plain equality is right here: the 64-bit mantissa of an extended holds all 53 bits of a
    // double, so nothing is rounded either way.
    TDkrpNode N;
    N.ClassName = QStringLiteral("X");
    N.Props.append({QStringLiteral("F"), TDkrpValue::MakeFloat(D)});
    qsizetype Pos = 0;
    EXPECT_EQ(ReadDkrpStream(WriteDkrpStream(N), Pos).Props[0].Value.Float, D);
  }
}

TEST(DkrpFile, DamagedOrEmptyFilesFailWithAMessage) {
  Testing::NewHome();
  TDkrpNode Ok;
  Ok.ClassName = QStringLiteral("TQuickRep");
  Ok.Name = QStringLiteral("Report1");
  // The file takes 4 + 10 + 8 bytes, two 0 bytes that end the component and three that end the
  // file, 27 in all. Cutting off four therefore also takes one of the component's own end bytes.
  const QByteArray Good = WriteDkrpFile({Ok});
  // Each says in Turkish what is wrong with the file.
  const struct {
    const char *What;
    // Data with 0 bytes inside needs its length given, as the 13 of the last case: made from the
    // bare literal, the array would stop at the first 0 byte.
    QByteArray Data;
    // Only the start of the message is compared, so the cases ending in a colon leave the detail
    // after it open.
    const char *Says;
  } Cases[] = {
      {"empty", QByteArray(), "Rapor dosyası boş ya da bir rapor dosyası değil: içinde rapor bileşeni yok."},
      {"only the end byte", QByteArray(1, '\0'),
       "Rapor dosyası boş ya da bir rapor dosyası değil: içinde rapor bileşeni yok."},
      {"no signature", QByteArray("XXXX\x09TQuickRep"),
       "Rapor dosyası bozuk ya da bir rapor dosyası değil: 0. baytta rapor bileşeni başlamıyor."},
      {"cut short", Good.left(Good.size() - 4), "Rapor dosyası bozuk: "},
      {"unknown type byte", QByteArray("TPF0\x01X\x01Y\x01P\x63\x00\x00", 13), "Rapor dosyası bozuk: "},
  };
  for (const auto &[What, Data, Says] : Cases) {
    const QString Name = Testing::Home() + QStringLiteral("bad.dkrp");
    // The name is the same in each round; opening for writing empties the file first.
    WriteAll(Name, Data);
    TComponent Form;
    try {
      LoadDkrpReport(Name, &Form);
      ADD_FAILURE() << What << " was read";
    } catch (const EReadError &E) {
      EXPECT_TRUE(E.Message.startsWith(QString::fromUtf8(Says))) << What << ": " << E.Message.toStdString();
    }
    // Components made before the error must be gone from the owner again.
    EXPECT_EQ(Form.ComponentCount(), 0) << What;
  }
  // A class the report does not know.
  TDkrpNode Unknown = Ok;
  // The unknown class sits inside a known page, so the count below also proves that its parent is
  // not left behind.
  Unknown.Children.append(TDkrpNode());
  Unknown.Children[0].ClassName = QStringLiteral("TFooBar");
  const QString Name = Testing::Home() + QStringLiteral("unknown.dkrp");
  WriteAll(Name, WriteDkrpFile({Unknown}));
  TComponent Form;
  try {
    LoadDkrpReport(Name, &Form);
    ADD_FAILURE() << "an unknown class was read";
  } catch (const EReadError &E) {
    EXPECT_EQ(E.Message, QStringLiteral("Class TFooBar not found"));
  }
  EXPECT_EQ(Form.ComponentCount(), 0);
  // A missing file.
  EXPECT_THROW(LoadDkrpReport(Testing::Home() + QStringLiteral("none.dkrp"), &Form), EFOpenError);
}

TEST(DkrpModel, PropertiesAreReachedByNameAndWriteTheStream) {
  TComponent Form;
  auto *Page = new TQuickRep(&Form);
  // The sub-object's properties by name, as the inspector reaches them.
  QObject *PageSub = GetPropValue(Page, QStringLiteral("Page")).value<QObject *>();
  ASSERT_NE(PageSub, nullptr);
  // Nothing has been set yet, so 297 is the length a new page starts with.
  EXPECT_DOUBLE_EQ(GetPropValue(PageSub, QStringLiteral("Length")).toDouble(), 297.0);
  SetPropValue(PageSub, QStringLiteral("Length"), 148.5);
  // The length is set before the paper name, and 148.5 is still expected below although A5 is 210
  // mm long: naming a paper must not change the length.
  SetPropValue(PageSub, QStringLiteral("PaperSize"), QStringLiteral("A5"));
  const TDkrpNode N = DkrpToNode(Page);
  // A sub-object has no node of its own; its properties are stored on the page under dotted names.
  ASSERT_NE(N.Find(QStringLiteral("Page.Length")), nullptr);
  EXPECT_EQ(N.Find(QStringLiteral("Page.Length"))->Value.Type, TDkrpType::Extended);
  EXPECT_DOUBLE_EQ(N.Find(QStringLiteral("Page.Length"))->Value.Float, 148.5);
  EXPECT_EQ(N.Find(QStringLiteral("Page.PaperSize"))->Value.Type, TDkrpType::Ident);
  EXPECT_EQ(DkrpPaperSize(Page->Page()->PaperSize()), QPageSize::A5);
  EXPECT_EQ(DkrpPaperSize(QStringLiteral("Fanfold")), QPageSize::Custom);

  auto *Memo = new TQRMemo(Page);
  SetPropValue(Memo, QStringLiteral("Lines"), QStringList{QStringLiteral("a"), QStringLiteral("ğ")});
  // The property is called Lines, but in the stream it is Lines.Strings with one item for each
  // line.
  EXPECT_EQ(DkrpToNode(Memo).Find(QStringLiteral("Lines.Strings"))->Value.Items.size(), 2);
  EXPECT_TRUE(IsPublishedProp(Memo, QStringLiteral("Transparent")));
  EXPECT_FALSE(IsPublishedProp(Memo, QStringLiteral("DataField")));

  // Every class of the list is made by its name and answers with it.
  for (const QString &C : DkrpClassNames()) {
    // With no owner given, the unique_ptr is what frees the component.
    std::unique_ptr<TDkrpComponent> X(CreateDkrpComponent(C, nullptr));
    ASSERT_NE(X, nullptr) << C.toStdString();
    EXPECT_EQ(X->ClassName(), C);
  }
  // Hint lines: set, replaced, removed.
  Page->SetHintValue(QStringLiteral("DATASET"), QStringLiteral("REZ"));
  Page->SetHintValue(QStringLiteral("DATAFIELD"), QStringLiteral("ADI"));
  // The key matches whatever its case. The line keeps its place, and takes over the new spelling
  // along with the new value.
  Page->SetHintValue(QStringLiteral("dataset"), QStringLiteral("KONAKLAYAN"));
  EXPECT_EQ(Page->Hint(), QStringLiteral("dataset=KONAKLAYAN\r\nDATAFIELD=ADI"));
  // An empty value removes the whole line with its line break.
  Page->SetHintValue(QStringLiteral("DATASET"), QString());
  EXPECT_EQ(Page->Hint(), QStringLiteral("DATAFIELD=ADI"));
}

// The picture control of the report codes: a new data field is its caption too; it is
// stored under its own class name and read back as one.
TEST(DkrpModel, TheCodePictureShowsItsDataFieldAndKeepsItsClassInTheFile) {
  TComponent Form;
  auto *Page = new TQuickRep(&Form);
  Page->SetName(QStringLiteral("Report1"));
  auto *Band = new TQRBand(Page);
  Band->SetName(QStringLiteral("DetailBand1"));
  auto *Code = new TDkQrBarcodeImage(Band);
  Code->SetName(QStringLiteral("Karekod1"));
  Code->SetTextProp(QStringLiteral("Caption"), QStringLiteral("elle"));
  Code->SetDataField(QString()); // the same (empty) value: nothing changes
  EXPECT_EQ(Code->TextProp(QStringLiteral("Caption")), QStringLiteral("elle"));
  // A data field that really changes overwrites even a caption typed by hand.
  Code->SetDataField(QStringLiteral("ODA.BARKOD"));
  EXPECT_EQ(Code->DataField(), QStringLiteral("ODA.BARKOD"));
  EXPECT_EQ(Code->TextProp(QStringLiteral("Caption")), QStringLiteral("ODA.BARKOD"));
  Code->SetDataSet(QStringLiteral("Odalar"));
  EXPECT_TRUE(IsPublishedProp(Code, QStringLiteral("DataField")));
  EXPECT_TRUE(IsPublishedProp(Code, QStringLiteral("Stretch")));

  const QString Name = Testing::Home() + QStringLiteral("karekod.dkrp");
  SaveDkrpReport(Name, {Page});
  // LoadDkrpFile gives the bare nodes without making components, so the stored class name is
  // checked apart from the model.
  const QList<TDkrpNode> Nodes = LoadDkrpFile(Name);
  ASSERT_EQ(Nodes.size(), 1);
  ASSERT_EQ(Nodes[0].Children.size(), 1);
  ASSERT_EQ(Nodes[0].Children[0].Children.size(), 1);
  EXPECT_EQ(Nodes[0].Children[0].Children[0].ClassName, QStringLiteral("TDkQrBarcodeImage"));
  TComponent Read;
  const QList<TDkrpComponent *> Back = LoadDkrpReport(Name, &Read);
  ASSERT_EQ(Back.size(), 1);
  // The cast proves that the component was made as its own class and not as a plainer picture.
  auto *Again = dynamic_cast<TDkQrBarcodeImage *>(Back[0]->Children().value(0)->Children().value(0));
  ASSERT_TRUE(Again);
  EXPECT_EQ(Again->DataField(), QStringLiteral("ODA.BARKOD"));
  EXPECT_EQ(Again->DataSet(), QStringLiteral("Odalar"));
}
