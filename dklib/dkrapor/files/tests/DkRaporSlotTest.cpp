// The report slot file: reading its settings and rows, writing it from the chooser's rows.
#include "dklib/dkrapor/files/DkRaporSlotU.h"
#include "platform/rtl/CodePage.h"
#include "testing/QtPrinters.h"
#include "testing/TestHome.h"

#include <QCryptographicHash>
#include <QFile>

#include <gtest/gtest.h>

namespace {
void WriteSlot(const QString &AFileName, const QString &AText) {
  QFile F(AFileName);
  ASSERT_TRUE(F.open(QIODevice::WriteOnly));
  F.write(StringToCp1254(AText));
}
QByteArray ReadSlotBytes(const QString &AFileName) {
  QFile F(AFileName);
  return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}
} // namespace

TEST(DkRaporSlot, TheReportKeyIsTheMd5OfTheCodePageBytes) {
  // printf %s 'DefDesign/Fatura.dkrp' | md5sum
  EXPECT_EQ(DkRaporKey(QStringLiteral("DefDesign/Fatura.dkrp")),
            QString::fromLatin1(QCryptographicHash::hash("DefDesign/Fatura.dkrp", QCryptographicHash::Md5).toHex())
                .toUpper());
  EXPECT_EQ(DkRaporKey(QStringLiteral("DefDesign/Fatura.dkrp")), QStringLiteral("084DCFCFE0BAC3658C961F603175A489"));
  // "ı" is one byte (0xFD) in the code page, not its two UTF-8 bytes.
  EXPECT_EQ(DkRaporKey(QStringLiteral("Yazıcı.dkrp")),
            QString::fromLatin1(QCryptographicHash::hash("Yaz\xFD" "c\xFD.dkrp", QCryptographicHash::Md5).toHex()).toUpper());
  // The spelling counts.
  EXPECT_NE(DkRaporKey(QStringLiteral("a/b.dkrp")), DkRaporKey(QStringLiteral("a//b.dkrp")));
}

TEST(DkRaporSlot, SettingsAndRowsAreReadAsWritten) {
  Testing::NewHome();
  const QString Name = Testing::Home() + QStringLiteral("Slot.ini");
  const QString K1 = DkRaporKey(QStringLiteral("C:/R/a.dkrp"));
  WriteSlot(Name, QStringLiteral("C:/R/a.dkrp|Fatura\r\n"
                                 "[def]C:/R/b.dkrp\r\n"
                                 "C:/R/a.dkrp|Fatura kopya\r\n"
                                 "[*]printer=Epson\r\n"
                                 "[*]PRINTER=HP\r\n"
                                 "[*]COPY=abc\r\n"
                                 "[*]PRINTER_%1=Zebra\r\n"
                                 "[*]DATA_FIELD_%1=MIKTARI_2\r\n")
                      .arg(K1));
  const TDkRaporSlot S = TDkRaporSlot::Load(Name);
  ASSERT_TRUE(S.Exists);
  // A lower-case unkeyed printer line is still the unkeyed printer, and the first wins.
  EXPECT_EQ(S.Value(QStringLiteral("[*]PRINTER")), QStringLiteral("Epson"));
  EXPECT_EQ(S.Value(QStringLiteral("[*]COPY")), QStringLiteral("abc"));
  EXPECT_FALSE(S.ShowOptions());
  // "[def]" and a path without "|": that whole path.
  EXPECT_EQ(S.DefaultReport(QStringLiteral("D.dkrp")), QStringLiteral("C:/R/b.dkrp"));
  int Def = -1;
  const QList<TDkRaporSlotRow> Rows = S.Rows(QStringLiteral("DefDesign/x.dkrp"), &Def);
  ASSERT_EQ(Rows.size(), 4);
  EXPECT_EQ(Def, 2);
  EXPECT_EQ(Rows[0], (TDkRaporSlotRow{QStringLiteral("Varsayılan"), QStringLiteral("DefDesign/x.dkrp"),
                                      QStringLiteral("Epson"), QStringLiteral("abc"), {}, {}, {}}));
  EXPECT_EQ(Rows[2].Path, QStringLiteral("C:/R/b.dkrp"));
  EXPECT_EQ(Rows[2].Caption, QString());
  // Two rows of one path share one set of keyed settings.
  for (int I : {1, 3}) {
    EXPECT_EQ(Rows[I].Printer, QStringLiteral("Zebra"));
    EXPECT_EQ(Rows[I].DataField, QStringLiteral("MIKTARI_2"));
  }
  // The flag is found anywhere, with its letter case.
  WriteSlot(Name, QStringLiteral("x|y\r\n[*]RAPORSECENEKLERINIGOSTER\r\n"));
  EXPECT_TRUE(TDkRaporSlot::Load(Name).ShowOptions());
  WriteSlot(Name, QStringLiteral("[*]raporsecenekleringoster\r\n"));
  EXPECT_FALSE(TDkRaporSlot::Load(Name).ShowOptions());
  // No "[def]": the caller's default.
  EXPECT_EQ(TDkRaporSlot::Load(Name).DefaultReport(QStringLiteral("D.dkrp")), QStringLiteral("D.dkrp"));
  EXPECT_FALSE(TDkRaporSlot::Load(Testing::Home() + QStringLiteral("none.ini")).Exists);
}

TEST(DkRaporSlot, SavingRebuildsTheFileInItsOrder) {
  Testing::NewHome();
  const QString Name = Testing::Home() + QStringLiteral("Yeni/Klasor/Slot.ini");
  TDkRaporSlotRow Top{QStringLiteral("Varsayılan"), QStringLiteral("DefDesign/x.dkrp"), {}, {}, {}, {}, {}};
  // Only the top row: the two unkeyed lines, empty; the flag before them when ticked.
  ASSERT_TRUE(SaveDkRaporSlot(Name, {Top}, 0, false));
  EXPECT_EQ(ReadSlotBytes(Name), QByteArray("[*]PRINTER=\r\n[*]COPY=\r\n"));
  ASSERT_TRUE(SaveDkRaporSlot(Name, {Top}, 0, true));
  EXPECT_EQ(ReadSlotBytes(Name), QByteArray("[*]RAPORSECENEKLERINIGOSTER\r\n[*]PRINTER=\r\n[*]COPY=\r\n"));

  const QString A = QStringLiteral("R/Şablon.dkrp"), B = QStringLiteral("R/b.prn");
  const QString KA = DkRaporKey(A), KB = DkRaporKey(B);
  Top.Printer = QStringLiteral("HP");
  Top.Copies = QStringLiteral("2");
  const QList<TDkRaporSlotRow> Rows = {
      Top,
      {QStringLiteral("Fiş"), A, QStringLiteral("Epson"), QStringLiteral("3"), {}, {}, {}},
      {QStringLiteral("Etiket"), B, {}, {}, QStringLiteral("STOK"), QStringLiteral("STOKKART"), QStringLiteral("MIKTARI_2")},
      // The same path again: its values win; the printer back to the default drops the line.
      {QStringLiteral("Fiş 2"), A, {}, QStringLiteral("4"), {}, {}, {}},
  };
  ASSERT_TRUE(SaveDkRaporSlot(Name, Rows, 2, false));
  const QStringList Expected = {
      QStringLiteral("R/Şablon.dkrp|Fiş"),
      QStringLiteral("[def]R/b.prn|Etiket"),
      QStringLiteral("R/Şablon.dkrp|Fiş 2"),
      QStringLiteral("[*]PRINTER=HP"),
      QStringLiteral("[*]COPY=2"),
      QStringLiteral("[*]COPY_") + KA + QStringLiteral("=4"),
      QStringLiteral("[*]DATA_GRUP_") + KB + QStringLiteral("=STOK"),
      QStringLiteral("[*]DATA_TABLE_") + KB + QStringLiteral("=STOKKART"),
      QStringLiteral("[*]DATA_FIELD_") + KB + QStringLiteral("=MIKTARI_2"),
  };
  EXPECT_EQ(ReadSlotBytes(Name), StringToCp1254(Expected.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
  // Read back, the rows come again (the shared key now holds the later row's values).
  int Def = -1;
  const QList<TDkRaporSlotRow> Again = TDkRaporSlot::Load(Name).Rows(Top.Path, &Def);
  EXPECT_EQ(Def, 2);
  ASSERT_EQ(Again.size(), 4);
  EXPECT_EQ(Again[2], Rows[2]);
  EXPECT_EQ(Again[1].Copies, QStringLiteral("4"));
  EXPECT_EQ(Again[1].Printer, QString());
  // The top row as the default: no "[def]" at all.
  ASSERT_TRUE(SaveDkRaporSlot(Name, Rows, 0, false));
  EXPECT_FALSE(ReadSlotBytes(Name).contains("[def]"));
}
