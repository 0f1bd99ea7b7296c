#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exceptions.h"
#include "testing/TestHome.h"

#include <QFile>

#include <gtest/gtest.h>

TEST(CodePage, Cp1254TurkishLettersAndSpecials) {
  struct {
    unsigned char Byte;
    char16_t Char;
  } Cases[] = {
      {0xD0, 0x011E}, {0xDD, 0x0130}, {0xDE, 0x015E}, {0xF0, 0x011F}, {0xFD, 0x0131},
      {0xFE, 0x015F}, {0xC7, 0x00C7}, {0xE7, 0x00E7}, {0xD6, 0x00D6}, {0xFC, 0x00FC},
      {0x80, 0x20AC}, {0x9F, 0x0178}, {0x41, 0x0041}, {0x81, 0x0081},
  };
  for (const auto &C : Cases) {
    const QByteArray B(1, static_cast<char>(C.Byte));
    EXPECT_EQ(Cp1254ToString(B), QString(QChar(C.Char))) << int(C.Byte);
    EXPECT_EQ(StringToCp1254(QString(QChar(C.Char))), B) << int(C.Byte);
  }
  const QString Turkish = QString::fromUtf8("ŞĞÜİÖÇ ışığ");
  EXPECT_EQ(StringToCp1254(Turkish), QByteArray("\xDE\xD0\xDC\xDD\xD6\xC7 \xFD\xFE\xFD\xF0"));
  // Characters the code page lacks become one '?' each (a surrogate pair too).
  EXPECT_EQ(StringToCp1254(QString::fromUtf8("a\u4e00b😀c")), "a?b?c");
  EXPECT_FALSE(IsCp1254Encodable(QString::fromUtf8("Ж")));
  EXPECT_TRUE(IsCp1254Encodable(Turkish));
  // The lower half, every byte with the control characters and NUL, is ASCII both ways; one
  // letter above it sends a whole text through the code page.
  QByteArray Alt;
  QString AltMetin;
  for (int B = 0; B < 0x80; ++B) {
    Alt.append(static_cast<char>(B));
    AltMetin.append(QChar(B));
  }
  EXPECT_EQ(Cp1254ToString(Alt), AltMetin);
  EXPECT_EQ(StringToCp1254(AltMetin), Alt);
  EXPECT_EQ(Cp1254ToString(Alt + "\xFD"), AltMetin + QChar(0x0131));
  EXPECT_EQ(StringToCp1254(AltMetin + QChar(0x0131)), Alt + "\xFD");
}

// Texts brought into the database's Turkish character set: Turkish letters and everything
// else Windows-1254 holds stay, Cyrillic and Greek names come in Latin letters by the
// passports' (ICAO 9303) and ELOT 743's tables, Latin letters lose marks the code page
// lacks, the rest becomes one "?" a character; a Unicode set keeps the text whole.
TEST(CodePage, FitToCharacterSetKeepsTurkishAndRomanisesWhatItCan) {
  const struct {
    const char *In;
    const char *Set;
    const char *Out;
  } Cases[] = {
      {"Şükrü Çağlayan İĞÖ ıüö € “x”", "WIN1254", "Şükrü Çağlayan İĞÖ ıüö € “x”"},
      {"Иван Петров", "WIN1254", "Ivan Petrov"},
      {"Жуков ЖУКОВ Щукин Юлия Яна Хабаров Цой Чехов Шолохов Подъячев Ильич Ёлкин", "WIN1254",
       "Zhukov ZHUKOV Shchukin Iuliia Iana Khabarov Tsoi Chekhov Sholokhov Podieiachev Ilich Elkin"},
      {"Її Ґанна Євген Ђорђе Љубица Џон Ўладзімір", "WIN1254", "Ii Ganna Ievgen Dorde Ljubitsa Dzon Uladzimir"},
      {"Νίκος Παπαδόπουλος", "WIN1254", "Nikos Papadopoulos"},
      {"Ευάγγελος Αύγουστος Θεοφάνης ΧΡΗΣΤΟΣ Ψάλτης Ζευς", "WIN1254", "Evangelos Avgoustos Theofanis CHRISTOS Psaltis Zefs"},
      {"Łukasz Dvořák Ōsaka Þór Đorđe Əliyev ﬁne", "WIN1254", "Lukasz Dvorák Osaka Thór Dorde Aliyev fine"},
      {"e\u0301te\u0304", "WIN1254", "éte"},
      {"✓ И", "WIN1254", "? I"},
      {"李小龍 😀", "WIN1254", "??? ?"},
      {"Иван ✓ 😀", "UTF8", "Иван ✓ 😀"},
      {"Иван ✓", "", "Иван ✓"},
      {"Иван Ωμέγα", "win1254", "Ivan Omega"},
  };
  for (const auto &C : Cases)
    EXPECT_EQ(FitToCharacterSet(QString::fromUtf8(C.In), QString::fromLatin1(C.Set)).toStdString(), C.Out) << C.In;
  // A lone surrogate is one "?", as a character without a stand-in is.
  EXPECT_EQ(FitToCharacterSet(QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b"), QStringLiteral("WIN1254")),
            QStringLiteral("a?b"));
  // What comes out the code page holds, byte for byte.
  for (const auto &C : Cases) {
    if (QByteArray(C.Set).toUpper() == "WIN1254") {
      EXPECT_TRUE(IsCp1254Encodable(FitToCharacterSet(QString::fromUtf8(C.In), QStringLiteral("WIN1254")))) << C.In;
    }
  }
}

TEST(CodePage, Utf8Validity) {
  struct {
    QByteArray Bytes;
    bool Valid;
  } Cases[] = {
      {"plain", true},
      {QString::fromUtf8("ışık €").toUtf8(), true},
      {"\xF0\x9F\x98\x80", true},
      {"\xC0\xAF", false},          // overlong
      {"\xED\xA0\x80", false},      // surrogate
      {"\xE2\x82", false},          // cut short
      {"\xFD\xFE\xFD\xF0", false},  // CP1254 "ışığ"
      {"\xF4\x90\x80\x80", false},  // above U+10FFFF
  };
  for (const auto &C : Cases)
    EXPECT_EQ(IsValidUtf8(C.Bytes), C.Valid) << C.Bytes.toHex().toStdString();
}

TEST(CodePage, DecodeDetectsMarksUtf8AndFallsBackToAnsi) {
  const QString T = QString::fromUtf8("Güneş ışığı");
  struct {
    QByteArray Bytes;
    TEncoding Encoding;
    bool Determined;
    QString Text;
  } Cases[] = {
      {"\xEF\xBB\xBF" + T.toUtf8(), TEncoding::UTF8, true, T},
      {T.toUtf8(), TEncoding::UTF8NoBOM, true, T},
      {EncodeText(T, TEncoding::Unicode), TEncoding::Unicode, true, T},
      {EncodeText(T, TEncoding::BigEndianUnicode), TEncoding::BigEndianUnicode, true, T},
      {StringToCp1254(T), TEncoding::Default, true, T},
      {"abc", TEncoding::Default, false, "abc"},
      {"", TEncoding::Default, false, ""},
  };
  for (const auto &C : Cases) {
    TEncoding Found = TEncoding::UTF8;
    bool Determined = !C.Determined;
    EXPECT_EQ(DecodeText(C.Bytes, &Found, &Determined), C.Text);
    EXPECT_EQ(Found, C.Encoding);
    EXPECT_EQ(Determined, C.Determined);
  }
  // A forced encoding skips its own mark only.
  EXPECT_EQ(DecodeText("\xEF\xBB\xBF" "a", TEncoding::UTF8NoBOM), "a");
  EXPECT_EQ(DecodeText("\xDE", TEncoding::Default), QString::fromUtf8("Ş"));
}

TEST(CodePage, TextFilesRoundTripAndReportErrors) {
  const QString Path = Testing::Home() + "x.txt";
  const QString T = QString::fromUtf8("ŞĞÜİÖÇ ışığ\r\n");
  for (TEncoding E : {TEncoding::Default, TEncoding::UTF8, TEncoding::UTF8NoBOM,
                      TEncoding::Unicode, TEncoding::BigEndianUnicode}) {
    WriteTextFile(Path, T, E);
    TEncoding Found;
    EXPECT_EQ(ReadTextFile(Path, &Found), T);
    EXPECT_EQ(Found, E);
  }
  QFile F(Path);
  ASSERT_TRUE(F.open(QIODevice::ReadOnly));
  EXPECT_TRUE(F.readAll().startsWith("\xFE\xFF"));
  EXPECT_THROW(ReadTextFile(Testing::Home() + "none.txt"), EFOpenError);
  EXPECT_THROW(WriteTextFile(Testing::Home() + "no/such/dir.txt", T, TEncoding::UTF8),
               EFCreateError);
}
