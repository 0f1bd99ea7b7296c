// The office bridge on the real office: documents made, searched, filled with tables,
// copied between documents, stored in both formats and read back; the office process the
// test started ends with the last holder.
#include "platform/office/OfficeU.h"

#include "testing/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

using namespace Office;

namespace {

// The text of an .odt's content.xml, without the markup (xmllint).
QString OdtText(const QString &AFile) {
  QProcess Unzip;
  Unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), AFile, QStringLiteral("content.xml")});
  Unzip.waitForFinished(60000);
  const QByteArray Xml = Unzip.readAllStandardOutput();
  QProcess Lint;
  Lint.start(QStringLiteral("xmllint"), {QStringLiteral("--xpath"), QStringLiteral("string(/)"), QStringLiteral("-")});
  Lint.write(Xml);
  Lint.closeWriteChannel();
  Lint.waitForFinished(60000);
  return QString::fromUtf8(Lint.readAllStandardOutput());
}

} // namespace

TEST(Office, DocumentsAreFilledStoredInBothFormatsAndReadBack) {
  const QString Dir = Testing::Home() + QStringLiteral("office/");
  QDir().mkpath(Dir);
  qint64 Pid = 0;
  {
    TOfficeConnectionRef C = OfficeConnect();
    Pid = C->ProcessId();
    ASSERT_GT(Pid, 0);
    EXPECT_TRUE(OfficeStartedProcessIds().contains(Pid));
    // A second holder gets the same connection.
    EXPECT_EQ(OfficeConnect().get(), C.get());

    auto D = TOfficeDocument::NewText(C, true);
    D->AppendParagraph(QStringLiteral("Sayın [CARI.UNVANI], iyi günler [CARI.UNVANI]"));
    D->AppendParagraph(QStringLiteral("ikinci satır"));
    EXPECT_TRUE(D->Text().contains(QStringLiteral("ikinci satır")));
    // Replacing the first occurrence twice reaches both; nothing is left for a third.
    EXPECT_TRUE(D->ReplaceFirst(QStringLiteral("[CARI.UNVANI]"), QStringLiteral("Ağaoğlu")));
    EXPECT_TRUE(D->Text().contains(QStringLiteral("[CARI.UNVANI]")));
    EXPECT_EQ(D->ReplaceAll(QStringLiteral("[cari.unvani]"), QStringLiteral("X")), 1);
    EXPECT_FALSE(D->ReplaceFirst(QStringLiteral("[CARI.UNVANI]"), QStringLiteral("Y")));
    EXPECT_EQ(D->Text().section(QLatin1Char('\n'), 0, 0), QStringLiteral("Sayın Ağaoğlu, iyi günler X"));

    // A table at the found text; cells by position and by name.
    ASSERT_TRUE(D->Search(QStringLiteral("ikinci")));
    EXPECT_EQ(D->SelectionText(), QStringLiteral("ikinci"));
    TOfficeTable T = D->InsertTable(2, 3, QStringLiteral("REZ"), 0, QStringLiteral("NoSuchFormat"));
    ASSERT_FALSE(T.IsNull());
    EXPECT_EQ(T.Name(), QStringLiteral("REZ"));
    EXPECT_EQ(T.RowCount(), 2);
    EXPECT_EQ(T.ColCount(), 3);
    EXPECT_TRUE(T.InsertIntoCell(0, 0, QStringLiteral("a1")));
    EXPECT_TRUE(T.InsertIntoCell(QStringLiteral("C2"), QStringLiteral("c2")));
    EXPECT_FALSE(T.InsertIntoCell(QStringLiteral("Z9"), QStringLiteral("none")));
    EXPECT_EQ(T.CellText(2, 1), QStringLiteral("c2"));
    EXPECT_EQ(D->TableCount(), 1);
    EXPECT_FALSE(D->TableByName(QStringLiteral("REZ")).IsNull());

    // The cursor in a cell names its table and row.
    ASSERT_TRUE(D->Search(QStringLiteral("c2")));
    int Index = -2, Row = -2;
    EXPECT_FALSE(D->SelectionTable(&Index, &Row).IsNull());
    EXPECT_EQ(Index, 0);
    EXPECT_EQ(Row, 1);

    const QString Odt = Dir + QStringLiteral("a.odt");
    const QString Doc = Dir + QStringLiteral("a.doc");
    EXPECT_TRUE(D->StoreAs(Odt));
    EXPECT_TRUE(D->StoreAs(Doc, QStringLiteral("MS Word 97")));
    // Under a file no folder can be made.
    EXPECT_FALSE(D->StoreAs(Odt + QStringLiteral("/x.odt")));
    D.reset();

    const QString Xml = OdtText(Odt);
    EXPECT_TRUE(Xml.contains(QStringLiteral("Sayın Ağaoğlu, iyi günler X"))) << Xml.toStdString();
    EXPECT_TRUE(Xml.contains(QStringLiteral("a1"))) << Xml.toStdString();
    QFile DocFile(Doc);
    ASSERT_TRUE(DocFile.open(QIODevice::ReadOnly));
    // The Word 97 format is a compound file.
    EXPECT_TRUE(DocFile.read(8).startsWith("\xD0\xCF\x11\xE0"));
    DocFile.close();

    // Read back: the .doc holds the same text and table.
    auto W = TOfficeDocument::Load(C, Doc, true);
    EXPECT_TRUE(W->Text().contains(QStringLiteral("Ağaoğlu")));
    EXPECT_EQ(W->TableCount(), 1);
    EXPECT_THROW(TOfficeDocument::Load(C, Dir + QStringLiteral("missing.odt"), true), EOfficeError);

    // Copy a selection into another document; insert a file at the cursor.
    ASSERT_TRUE(W->Search(QStringLiteral("Ağaoğlu")));
    EXPECT_TRUE(W->CopySelection());
    auto N = TOfficeDocument::NewText(C, true);
    N->AppendParagraph(QStringLiteral("Başlık"));
    N->ViewGotoEnd(false);
    EXPECT_TRUE(N->Paste());
    EXPECT_TRUE(N->InsertFile(Odt));
    const QString NText = N->Text();
    EXPECT_TRUE(NText.contains(QStringLiteral("Ağaoğlu"))) << NText.toStdString();
    EXPECT_TRUE(NText.contains(QStringLiteral("iyi günler X"))) << NText.toStdString();
    EXPECT_EQ(N->TableCount(), 1);
    // Cut removes the selection.
    ASSERT_TRUE(N->Search(QStringLiteral("Başlık")));
    EXPECT_TRUE(N->CutSelection());
    EXPECT_FALSE(N->Text().contains(QStringLiteral("Başlık")));
  }
  // The last holder let go: the process the test started has ended.
  EXPECT_FALSE(OfficeProcessRunning(Pid));
  for (qint64 P : OfficeStartedProcessIds())
    EXPECT_FALSE(OfficeProcessRunning(P)) << P;
}
