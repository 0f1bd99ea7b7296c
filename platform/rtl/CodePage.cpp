#include "platform/rtl/CodePage.h"

#include "platform/rtl/SysErrors.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ProgramFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <array>

namespace {

// Windows-1254 from 0x80 to 0x9F; 0 marks the undefined bytes, which Windows maps
// to the control character of the same number. 0xA0 to 0xFF are Latin-1 except
// the six Turkish letters handled in Cp1254Upper.
constexpr std::array<char16_t, 32> Cp1254Low = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0,      0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0,      0x0178};

char16_t Cp1254Char(unsigned char B) {
  if (B < 0x80)
    return B;
  if (B < 0xA0)
    return Cp1254Low[B - 0x80] ? Cp1254Low[B - 0x80] : char16_t(B);
  switch (B) {
  case 0xD0: return 0x011E; // Ğ
  case 0xDD: return 0x0130; // İ
  case 0xDE: return 0x015E; // Ş
  case 0xF0: return 0x011F; // ğ
  case 0xFD: return 0x0131; // ı
  case 0xFE: return 0x015F; // ş
  default: return B;
  }
}

// The reverse map, built once from the forward one.
const std::array<int, 65536> &ReverseTable() {
  static const std::array<int, 65536> Table = [] {
    std::array<int, 65536> T;
    T.fill(-1);
    for (int B = 0; B < 256; ++B)
      T[Cp1254Char(static_cast<unsigned char>(B))] = B;
    return T;
  }();
  return Table;
}

QString TableDecode(const QByteArray &ABytes) {
  QString Result(ABytes.size(), Qt::Uninitialized);
  QChar *Out = Result.data();
  for (qsizetype I = 0; I < ABytes.size(); ++I)
    Out[I] = QChar(Cp1254Char(static_cast<unsigned char>(ABytes[I])));
  return Result;
}

QByteArray TableEncode(const QString &AText) {
  const auto &Rev = ReverseTable();
  QByteArray Result;
  Result.reserve(AText.size());
  for (qsizetype I = 0; I < AText.size(); ++I) {
    const char16_t C = AText[I].unicode();
    // A surrogate pair is one character the code page lacks: one '?'.
    if (QChar::isHighSurrogate(C) && I + 1 < AText.size() &&
        QChar::isLowSurrogate(AText[I + 1].unicode()))
      ++I;
    const int B = Rev[C];
    Result.append(B < 0 ? '?' : static_cast<char>(B));
  }
  return Result;
}

// Qt's converter is used when the Qt build has the code page (ICU builds do); the
// table above stands in otherwise. Both give the same bytes for defined characters.
bool QtHasCp1254() {
  static const bool Has = QStringDecoder("windows-1254").isValid() &&
                          QStringEncoder("windows-1254").isValid();
  return Has;
}

QString Utf16Decode(const QByteArray &ABytes, qsizetype AStart, bool ABigEndian) {
  const qsizetype Units = (ABytes.size() - AStart) / 2;
  QString Result(Units, Qt::Uninitialized);
  QChar *Out = Result.data();
  const auto *P = reinterpret_cast<const unsigned char *>(ABytes.constData()) + AStart;
  for (qsizetype I = 0; I < Units; ++I, P += 2)
    Out[I] = QChar(ABigEndian ? char16_t(P[0] << 8 | P[1]) : char16_t(P[1] << 8 | P[0]));
  return Result;
}

QByteArray Utf16Encode(const QString &AText, bool ABigEndian) {
  QByteArray Result(AText.size() * 2, Qt::Uninitialized);
  char *Out = Result.data();
  for (qsizetype I = 0; I < AText.size(); ++I) {
    const char16_t C = AText[I].unicode();
    const char Hi = static_cast<char>(C >> 8), Lo = static_cast<char>(C & 0xFF);
    Out[2 * I] = ABigEndian ? Hi : Lo;
    Out[2 * I + 1] = ABigEndian ? Lo : Hi;
  }
  return Result;
}

} // namespace

QString Cp1254ToString(const QByteArray &ABytes) {
  if (QtHasCp1254()) {
    QStringDecoder Decoder("windows-1254");
    QString Result = Decoder(ABytes);
    if (!Decoder.hasError())
      return Result;
  }
  return TableDecode(ABytes);
}

QByteArray StringToCp1254(const QString &AText) {
  if (QtHasCp1254()) {
    QStringEncoder Encoder("windows-1254");
    QByteArray Result = Encoder(AText);
    // Qt marks a missing character with a substitute byte; the table gives '?'
    // instead, as Windows does, so such texts go through the table.
    if (!Encoder.hasError())
      return Result;
  }
  return TableEncode(AText);
}

bool IsCp1254Encodable(const QString &AText) {
  const auto &Rev = ReverseTable();
  for (QChar C : AText)
    if (Rev[C.unicode()] < 0)
      return false;
  return true;
}

bool IsValidUtf8(const QByteArray &ABytes) {
  const auto *P = reinterpret_cast<const unsigned char *>(ABytes.constData());
  const auto *End = P + ABytes.size();
  while (P < End) {
    const unsigned char B = *P;
    if (B < 0x80) {
      ++P;
      continue;
    }
    int Follow;
    char32_t Code, Min;
    if ((B & 0xE0) == 0xC0) {
      Follow = 1, Code = B & 0x1F, Min = 0x80;
    } else if ((B & 0xF0) == 0xE0) {
      Follow = 2, Code = B & 0x0F, Min = 0x800;
    } else if ((B & 0xF8) == 0xF0) {
      Follow = 3, Code = B & 0x07, Min = 0x10000;
    } else {
      return false;
    }
    if (End - P <= Follow)
      return false;
    for (int I = 1; I <= Follow; ++I) {
      if ((P[I] & 0xC0) != 0x80)
        return false;
      Code = Code << 6 | (P[I] & 0x3F);
    }
    if (Code < Min || Code > 0x10FFFF || (Code >= 0xD800 && Code <= 0xDFFF))
      return false;
    P += Follow + 1;
  }
  return true;
}

QByteArray EncodingPreamble(TEncoding AEncoding) {
  switch (AEncoding) {
  case TEncoding::UTF8: return QByteArray("\xEF\xBB\xBF", 3);
  case TEncoding::Unicode: return QByteArray("\xFF\xFE", 2);
  case TEncoding::BigEndianUnicode: return QByteArray("\xFE\xFF", 2);
  default: return QByteArray();
  }
}

QString DecodeText(const QByteArray &ABytes, TEncoding *ADetected, bool *ADetermined) {
  TEncoding Found = TEncoding::Default;
  bool Determined = true;
  QString Result;
  if (ABytes.startsWith("\xEF\xBB\xBF")) {
    Found = TEncoding::UTF8;
    Result = QString::fromUtf8(ABytes.constData() + 3, ABytes.size() - 3);
  } else if (ABytes.startsWith("\xFF\xFE")) {
    Found = TEncoding::Unicode;
    Result = Utf16Decode(ABytes, 2, false);
  } else if (ABytes.startsWith("\xFE\xFF")) {
    Found = TEncoding::BigEndianUnicode;
    Result = Utf16Decode(ABytes, 2, true);
  } else {
    bool Ascii = true;
    for (char C : ABytes)
      if (static_cast<unsigned char>(C) >= 0x80) {
        Ascii = false;
        break;
      }
    if (Ascii) {
      Determined = false;
      Result = QString::fromLatin1(ABytes);
    } else if (IsValidUtf8(ABytes)) {
      Found = TEncoding::UTF8NoBOM;
      Result = QString::fromUtf8(ABytes);
    } else {
      Result = Cp1254ToString(ABytes);
    }
  }
  if (ADetected)
    *ADetected = Found;
  if (ADetermined)
    *ADetermined = Determined;
  return Result;
}

QString DecodeText(const QByteArray &ABytes, TEncoding AEncoding) {
  switch (AEncoding) {
  case TEncoding::Default: return Cp1254ToString(ABytes);
  case TEncoding::UTF8:
  case TEncoding::UTF8NoBOM:
    if (ABytes.startsWith("\xEF\xBB\xBF"))
      return QString::fromUtf8(ABytes.constData() + 3, ABytes.size() - 3);
    return QString::fromUtf8(ABytes);
  case TEncoding::Unicode: return Utf16Decode(ABytes, ABytes.startsWith("\xFF\xFE") ? 2 : 0, false);
  case TEncoding::BigEndianUnicode:
    return Utf16Decode(ABytes, ABytes.startsWith("\xFE\xFF") ? 2 : 0, true);
  }
  return QString();
}

QByteArray EncodeText(const QString &AText, TEncoding AEncoding, bool AWriteBOM) {
  QByteArray Result = AWriteBOM ? EncodingPreamble(AEncoding) : QByteArray();
  switch (AEncoding) {
  case TEncoding::Default: Result += StringToCp1254(AText); break;
  case TEncoding::UTF8:
  case TEncoding::UTF8NoBOM: Result += AText.toUtf8(); break;
  case TEncoding::Unicode: Result += Utf16Encode(AText, false); break;
  case TEncoding::BigEndianUnicode: Result += Utf16Encode(AText, true); break;
  }
  return Result;
}

QString ResolveFilePath(const QString &APath) {
  if (APath.isEmpty() || QFileInfo::exists(APath))
    return APath;
  const QFileInfo Info(APath);
  const QString Found = FindFileIgnoringCase(Info.path(), Info.fileName());
  return QFileInfo::exists(Found) ? Found : APath;
}

QByteArray ReadFileBytes(const QString &APath) {
  QFile File(ResolveFilePath(APath));
  if (APath.isEmpty() || !File.open(QIODevice::ReadOnly))
    throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2")
                          .arg(APath, APath.isEmpty() ? QStringLiteral("No file name")
                                                      : File.errorString()));
  return File.readAll();
}

QString ReadTextFile(const QString &APath, TEncoding *ADetected, bool *ADetermined) {
  return DecodeText(ReadFileBytes(APath), ADetected, ADetermined);
}

void WriteFileBytes(const QString &APath, const QByteArray &ABytes) {
  QSaveFile File(ResolveFilePath(APath));
  File.setDirectWriteFallback(true);
  auto Failed = [&](const QString &AWhy) {
    throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(APath, AWhy));
  };
  if (APath.isEmpty())
    Failed(QStringLiteral("No file name"));
  // Unbuffered: a write that fails at the end of the disk is seen, and nothing is committed.
  if (!File.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
    Failed(FileErrorText(File));
  if (const QString Why = WriteAndCommit(File, ABytes); !Why.isEmpty())
    Failed(Why);
}

void WriteTextFile(const QString &APath, const QString &AText, TEncoding AEncoding,
                   bool AWriteBOM) {
  WriteFileBytes(APath, EncodeText(AText, AEncoding, AWriteBOM));
}
