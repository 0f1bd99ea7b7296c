#include "platform/rtl/CodePage.h"

#include "platform/rtl/SysErrors.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ProgramFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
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
  // The code page's lower half is ASCII: such bytes need no converter.
  if (std::all_of(ABytes.cbegin(), ABytes.cend(), [](char C) { return static_cast<uchar>(C) < 0x80; }))
    return QString::fromLatin1(ABytes);
  if (QtHasCp1254()) {
    QStringDecoder Decoder("windows-1254");
    QString Result = Decoder(ABytes);
    if (!Decoder.hasError())
      return Result;
  }
  return TableDecode(ABytes);
}

QByteArray StringToCp1254(const QString &AText) {
  if (std::all_of(AText.cbegin(), AText.cend(), [](QChar C) { return C.unicode() < 0x80; }))
    return AText.toLatin1();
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

namespace {

// Cyrillic letters in Latin ones by the table of machine-readable passports (ICAO 9303),
// as capitals: U+0400..U+040F (Serbian, Macedonian, Ukrainian, Belarusian letters) ...
constexpr const char *CyrillicExtra[16] = {"E", "E", "D",  "G",  "IE", "DZ", "I", "I",
                                           "J", "LJ", "NJ", "C", "K",  "I",  "U", "DZ"};
// ... and U+0410..U+042F (А to Я); the soft sign is left out.
constexpr const char *CyrillicBasic[32] = {"A", "B", "V", "G",  "D",  "E",  "ZH", "Z",    "I",  "I", "K",
                                           "L", "M", "N", "O",  "P",  "R",  "S",  "T",    "U",  "F", "KH",
                                           "TS", "CH", "SH", "SHCH", "IE", "Y", "", "E", "IU", "IA"};
// Greek capitals U+0391..U+03A9 by ELOT 743 (U+03A2 is no letter).
constexpr const char *GreekBasic[25] = {"A", "V", "G", "D", "E", "Z", "I", "TH", "I",  "K", "L", "M", "N",
                                        "X", "O", "P", "R", "",  "S", "T", "Y",  "F",  "CH", "PS", "O"};

// A Greek letter without its accent, as a small letter (0 for any other character).
char32_t GreekBase(char32_t C) {
  if (C < 0x0370 || C > 0x03FF)
    return 0;
  const QList<uint> D = QString::fromUcs4(&C, 1).normalized(QString::NormalizationForm_D).toUcs4();
  char32_t B = D.isEmpty() ? C : char32_t(D.front());
  if (B >= 0x0391 && B <= 0x03A9)
    B += 0x20;
  return B >= 0x03B1 && B <= 0x03C9 ? B : 0;
}

// The Latin capitals of a Cyrillic or Greek letter, nullptr for any other character.
const char *CyrillicOrGreekLatin(char32_t C, bool &ASmall) {
  ASmall = false;
  if (C >= 0x0400 && C <= 0x040F)
    return CyrillicExtra[C - 0x0400];
  if (C >= 0x0410 && C <= 0x042F)
    return CyrillicBasic[C - 0x0410];
  ASmall = true;
  if (C >= 0x0450 && C <= 0x045F)
    return CyrillicExtra[C - 0x0450];
  if (C >= 0x0430 && C <= 0x044F)
    return CyrillicBasic[C - 0x0430];
  if (C == 0x0490 || C == 0x0491) {
    ASmall = C == 0x0491;
    return "G";
  }
  const char32_t B = GreekBase(C);
  if (!B)
    return nullptr;
  ASmall = QChar::isLower(C);
  return B == 0x03C2 ? "S" : GreekBasic[B - 0x03B1];
}

// Latin letters without a decomposition whose plain letters stand in for them, as capitals.
const char *LatinStandIn(char32_t C) {
  switch (C) {
  case 0x0110: case 0x0111: case 0x00D0: case 0x00F0: return "D"; // Đ đ Ð ð
  case 0x0126: case 0x0127: return "H";                             // Ħ ħ
  case 0x0141: case 0x0142: return "L";                             // Ł ł
  case 0x014A: case 0x014B: return "N";                             // Ŋ ŋ
  case 0x0166: case 0x0167: return "T";                             // Ŧ ŧ
  case 0x018F: case 0x0259: return "A";                             // Ə ə (Azerbaijani)
  case 0x00DE: case 0x00FE: return "TH";                            // Þ þ
  case 0x0138: return "K";                                          // ĸ
  default: return nullptr;
  }
}

bool IsMark(char32_t C) {
  const QChar::Category K = QChar::category(C);
  return K == QChar::Mark_NonSpacing || K == QChar::Mark_SpacingCombining || K == QChar::Mark_Enclosing;
}

// Which characters a character set holds.
class TCharacterSetCheck {
public:
  explicit TCharacterSetCheck(const QString &ASet) : FCp1254(ASet == QLatin1String("WIN1254")) {
    if (FCp1254)
      return;
    FEncoder = QStringEncoder(CharacterSetCodecName(ASet).constData());
  }
  bool Valid() const { return FCp1254 || FEncoder.isValid(); }
  bool Holds(const QString &AText) {
    if (FCp1254)
      return IsCp1254Encodable(AText);
    FEncoder.resetState();
    (void)FEncoder.encode(AText);
    return !FEncoder.hasError();
  }
  bool Holds(char32_t C) {
    if (FCp1254)
      return C <= 0xFFFF && ReverseTable()[C] >= 0;
    return Holds(QString::fromUcs4(&C, 1));
  }

private:
  bool FCp1254;
  QStringEncoder FEncoder;
};

// A character the set lacks, other than a letter of the tables: its compatibility
// decomposition without marks when the set holds that, nothing for a mark on its own,
// else "?".
QString Folded(char32_t C, TCharacterSetCheck &ASet) {
  if (IsMark(C))
    return QString();
  QString Plain;
  for (uint D : QString::fromUcs4(&C, 1).normalized(QString::NormalizationForm_KD).toUcs4())
    if (!IsMark(D))
      Plain += QString::fromUcs4(reinterpret_cast<const char32_t *>(&D), 1);
  if (!Plain.isEmpty() && Plain != QString::fromUcs4(&C, 1) && ASet.Holds(Plain))
    return Plain;
  return QStringLiteral("?");
}

// Latin capitals in the case of the letter they stand for: small for a small one; for a
// capital, a capital and small letters before a small letter ("Zhukov"), else capitals
// ("ZHUKOV").
QString Cased(const QString &ALatin, bool ASmall, char32_t ANext) {
  if (ASmall)
    return ALatin.toLower();
  if (ALatin.size() > 1 && ANext && QChar::isLower(ANext))
    return ALatin.left(1) + ALatin.mid(1).toLower();
  return ALatin;
}

} // namespace

QByteArray CharacterSetCodecName(const QString &ACharacterSet) {
  const QString Name = ACharacterSet.trimmed().toUpper();
  if (Name.startsWith(QLatin1String("WIN")))
    return "windows-" + Name.mid(3).toLatin1();
  if (Name.startsWith(QLatin1String("ISO8859_")))
    return "ISO-8859-" + Name.mid(8).toLatin1();
  return Name.toLatin1();
}

QString FitToCharacterSet(const QString &AText, const QString &ACharacterSet) {
  const QString Set = ACharacterSet.trimmed().toUpper();
  if (Set.isEmpty() || Set == QLatin1String("UTF8") || Set == QLatin1String("UNICODE_FSS") ||
      Set == QLatin1String("NONE") || Set == QLatin1String("OCTETS"))
    return AText;
  TCharacterSetCheck Has(Set);
  // A set the program does not know: the database decides.
  if (!Has.Valid() || Has.Holds(AText))
    return AText;
  const QList<uint> C = AText.normalized(QString::NormalizationForm_C).toUcs4();
  const auto At = [&C](qsizetype I) { return I < C.size() ? char32_t(C[I]) : char32_t(0); };
  QString Out;
  Out.reserve(AText.size());
  for (qsizetype I = 0; I < C.size(); ++I) {
    const char32_t Ch = C[I];
    if (Has.Holds(Ch)) {
      Out += QString::fromUcs4(&Ch, 1);
      continue;
    }
    bool Small = false;
    const char *L = CyrillicOrGreekLatin(Ch, Small);
    if (!L && (L = LatinStandIn(Ch)))
      Small = QChar::isLower(Ch);
    if (!L) {
      Out += Folded(Ch, Has);
      continue;
    }
    QString Latin = QString::fromLatin1(L);
    qsizetype Used = 1;
    // ELOT 743's letter pairs: ου, αυ/ευ/ηυ (v before a vowel or a voiced consonant, f
    // elsewhere), γγ, γξ, γχ.
    if (const char32_t B = GreekBase(Ch)) {
      const char32_t N = At(I + 1), NB = GreekBase(N);
      const bool Upsilon = N == 0x03C5 || N == 0x03A5 || N == 0x03CD || N == 0x038E;
      if (B == 0x03BF && Upsilon) {
        Latin = QStringLiteral("OU");
        Used = 2;
      } else if ((B == 0x03B1 || B == 0x03B5 || B == 0x03B7) && Upsilon) {
        const char32_t Then = GreekBase(At(I + 2));
        const bool Voiced = Then && QStringView(u"αβγδεζηιλμνορυω").contains(QChar(char16_t(Then)));
        Latin += Voiced ? QLatin1Char('V') : QLatin1Char('F');
        Used = 2;
      } else if (B == 0x03B3 && (NB == 0x03B3 || NB == 0x03BE || NB == 0x03C7)) {
        Latin = NB == 0x03B3 ? QStringLiteral("NG") : NB == 0x03BE ? QStringLiteral("NX") : QStringLiteral("NCH");
        Used = 2;
      }
    }
    Out += Cased(Latin, Small, At(I + Used));
    I += Used - 1;
  }
  return Out;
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
