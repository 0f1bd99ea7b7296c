#include "dklib/dkrapor/DkExcelU.h"

#include "platform/rtl/CodePage.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/Shell.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QUrl>
#include <QXmlStreamReader>

#include <zip.h>

#include <cmath>
#include <memory>
#include <optional>

namespace {

// The largest sheet the spreadsheet programs make.
constexpr int MaxRows = 1048576;
constexpr int MaxColumns = 16384;

[[noreturn]] void Okunamadi(const QString &AFile, const QString &AReason = QString()) {
  throw EInOutError(QStringLiteral("Excel dosyası okunamadı : %1").arg(AFile) +
                    (AReason.isEmpty() ? QString() : QStringLiteral("\r\n") + AReason));
}

// A zip archive opened for reading.
class TZipReader {
public:
  explicit TZipReader(const QString &AFile) {
    int Error = 0;
    FZip = zip_open(QFile::encodeName(AFile).constData(), ZIP_RDONLY, &Error);
  }
  ~TZipReader() {
    if (FZip)
      zip_discard(FZip);
  }
  TZipReader(const TZipReader &) = delete;
  TZipReader &operator=(const TZipReader &) = delete;
  bool IsOpen() const { return FZip != nullptr; }
  bool Has(const QString &AName) const {
    return FZip && zip_name_locate(FZip, AName.toUtf8().constData(), ZIP_FL_NOCASE) >= 0;
  }
  // The whole member AName; none when the archive lacks it or it cannot be read.
  std::optional<QByteArray> Read(const QString &AName) const {
    if (!FZip)
      return std::nullopt;
    const zip_int64_t Index = zip_name_locate(FZip, AName.toUtf8().constData(), ZIP_FL_NOCASE);
    zip_stat_t St;
    if (Index < 0 || zip_stat_index(FZip, zip_uint64_t(Index), 0, &St) != 0)
      return std::nullopt;
    zip_file_t *F = zip_fopen_index(FZip, zip_uint64_t(Index), 0);
    if (!F)
      return std::nullopt;
    QByteArray Data;
    char Buffer[65536];
    zip_int64_t N;
    while ((N = zip_fread(F, Buffer, sizeof(Buffer))) > 0)
      Data.append(Buffer, qsizetype(N));
    zip_fclose(F);
    if (N < 0)
      return std::nullopt;
    return Data;
  }

private:
  zip_t *FZip = nullptr;
};

// A number as a cell's value reads as text: whole numbers without decimals, others with
// 15 significant digits and the program's decimal separator (the import sets the fields'
// texts with it).
QString GeneralNumber(double AValue) {
  if (!std::isfinite(AValue))
    return QString();
  return FloatToStr(AValue);
}

// A date and time as the program writes them: the date alone at midnight.
QString DateTimeText(TDateTime AValue, bool ATimeOnly) {
  if (ATimeOnly)
    return TimeToStr(AValue);
  const double Day = std::floor(AValue);
  if (std::abs(AValue - Day) * 86400000.0 < 0.5)
    return DateToStr(Day);
  return DateTimeToStr(AValue);
}

// "_x000D_" and the other escaped characters of Office Open XML texts.
QString DecodeOoxml(const QString &AText) {
  if (!AText.contains(QLatin1String("_x")))
    return AText;
  static const QRegularExpression Escape(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
  QString R;
  qsizetype Last = 0;
  auto It = Escape.globalMatch(AText);
  while (It.hasNext()) {
    const auto M = It.next();
    R += AText.mid(Last, M.capturedStart() - Last);
    R += QChar(char16_t(M.captured(1).toUShort(nullptr, 16)));
    Last = M.capturedEnd();
  }
  return R + AText.mid(Last);
}

// "C7" → column 3, row 7; false for anything else.
bool ParseCellRef(QStringView ARef, int &AColumn, int &ARow) {
  qsizetype I = 0;
  qint64 Col = 0, Row = 0;
  while (I < ARef.size() && ARef[I].isLetter() && ARef[I].unicode() < 128) {
    Col = Col * 26 + (ARef[I].toUpper().unicode() - 'A' + 1);
    if (Col > MaxColumns)
      return false;
    ++I;
  }
  const qsizetype Digits = I;
  while (I < ARef.size() && ARef[I].isDigit()) {
    Row = Row * 10 + (ARef[I].unicode() - '0');
    if (Row > MaxRows)
      return false;
    ++I;
  }
  if (I != ARef.size() || Col == 0 || I == Digits || Row == 0)
    return false;
  AColumn = int(Col);
  ARow = int(Row);
  return true;
}

// A member's path inside the archive from a relationship target of the member AFrom.
QString ResolveTarget(const QString &AFrom, const QString &ATarget) {
  if (ATarget.startsWith(QLatin1Char('/')))
    return ATarget.mid(1);
  const QString Dir = AFrom.contains(QLatin1Char('/')) ? AFrom.left(AFrom.lastIndexOf(QLatin1Char('/')) + 1)
                                                       : QString();
  return QDir::cleanPath(Dir + ATarget);
}

// The relationships file of a member: id → (type, member path).
struct TRelation {
  QString Type;
  QString Target;
};
QHash<QString, TRelation> ReadRelations(const TZipReader &AZip, const QString &AMember) {
  QHash<QString, TRelation> R;
  const qsizetype Slash = AMember.lastIndexOf(QLatin1Char('/'));
  const QString RelsName = AMember.left(Slash + 1) + QStringLiteral("_rels/") + AMember.mid(Slash + 1) +
                           QStringLiteral(".rels");
  const auto Data = AZip.Read(RelsName);
  if (!Data)
    return R;
  QXmlStreamReader X(*Data);
  while (!X.atEnd()) {
    X.readNext();
    if (X.isStartElement() && X.name() == QLatin1String("Relationship")) {
      const auto A = X.attributes();
      if (A.value(QLatin1String("TargetMode")) == QLatin1String("External"))
        continue;
      R.insert(A.value(QLatin1String("Id")).toString(),
               {A.value(QLatin1String("Type")).toString(),
                ResolveTarget(AMember, A.value(QLatin1String("Target")).toString())});
    }
  }
  return R;
}

// The text of the element X is on (its <t> children, rich text runs joined, phonetic
// runs left out), read up to its end.
QString ReadStringItem(QXmlStreamReader &X) {
  QString Text;
  int Depth = 1, Skip = 0;
  while (Depth > 0 && !X.atEnd()) {
    X.readNext();
    if (X.isStartElement()) {
      ++Depth;
      if (X.name() == QLatin1String("rPh") || X.name() == QLatin1String("phoneticPr"))
        ++Skip;
      else if (X.name() == QLatin1String("t") && Skip == 0) {
        Text += X.readElementText(QXmlStreamReader::IncludeChildElements);
        --Depth;
      }
    } else if (X.isEndElement()) {
      --Depth;
      if (X.name() == QLatin1String("rPh") || X.name() == QLatin1String("phoneticPr"))
        --Skip;
    }
  }
  return DecodeOoxml(Text);
}

// Whether a number format shows a date or a time, and whether only a time.
struct TDateFormat {
  bool Date = false;
  bool TimeOnly = false;
};
TDateFormat DateFormatOf(int ANumFmtId, const QString &ACode) {
  if ((ANumFmtId >= 14 && ANumFmtId <= 17) || ANumFmtId == 22 || (ANumFmtId >= 27 && ANumFmtId <= 36) ||
      (ANumFmtId >= 50 && ANumFmtId <= 58))
    return {true, false};
  if ((ANumFmtId >= 18 && ANumFmtId <= 21) || (ANumFmtId >= 45 && ANumFmtId <= 47))
    return {true, true};
  if (ACode.isEmpty())
    return {};
  // Quoted texts, escaped characters and bracketed parts (colours, locales) say nothing;
  // [h], [m] and [s] are elapsed times.
  QString Code = ACode;
  static const QRegularExpression Noise(QStringLiteral("\"[^\"]*\"|\\\\.|_.|\\*.|\\[(?![hms]+\\])[^\\]]*\\]"));
  Code.remove(Noise);
  Code = Code.toLower();
  const bool HasDate = Code.contains(QLatin1Char('d')) || Code.contains(QLatin1Char('y'));
  const bool HasTime = Code.contains(QLatin1Char('h')) || Code.contains(QLatin1Char('s'));
  if (!HasDate && !HasTime && !Code.contains(QLatin1Char('m')))
    return {};
  if (Code.contains(QLatin1String("general")))
    return {};
  return {true, !HasDate && HasTime};
}

// The Office Open XML workbook.
class TXlsxReader {
public:
  TXlsxReader(const TZipReader &AZip, const QString &AFile) : FZip(AZip), FFile(AFile) {}

  void Read(int ASheet, TDkExcel::TCells &ACells, QStringList &ASheetNames) {
    // 1. The workbook part and its sheets, in the workbook's order.
    QString Workbook = QStringLiteral("xl/workbook.xml");
    for (const TRelation &R : ReadRelations(FZip, QString()))
      if (R.Type.endsWith(QLatin1String("/officeDocument")))
        Workbook = R.Target;
    const auto WbData = FZip.Read(Workbook);
    if (!WbData)
      Okunamadi(FFile);
    const QHash<QString, TRelation> Rels = ReadRelations(FZip, Workbook);
    QStringList SheetTargets;
    {
      QXmlStreamReader X(*WbData);
      while (!X.atEnd()) {
        X.readNext();
        if (!X.isStartElement())
          continue;
        if (X.name() == QLatin1String("workbookPr"))
          F1904 = IsTrue(X.attributes().value(QLatin1String("date1904")));
        else if (X.name() == QLatin1String("sheet")) {
          QString Id;
          for (const QXmlStreamAttribute &A : X.attributes())
            if (A.name() == QLatin1String("id") && !A.namespaceUri().isEmpty())
              Id = A.value().toString();
          ASheetNames << X.attributes().value(QLatin1String("name")).toString();
          SheetTargets << Rels.value(Id).Target;
        }
      }
      if (X.hasError())
        Okunamadi(FFile, X.errorString());
    }
    if (ASheet < 1 || ASheet > SheetTargets.size())
      throw EInOutError(QStringLiteral("Excel dosyasında %1. sayfa bulunamadı : %2").arg(ASheet).arg(FFile));
    // 2. The shared texts and the number formats of the cell styles.
    for (const TRelation &R : Rels) {
      if (R.Type.endsWith(QLatin1String("/sharedStrings")))
        ReadSharedStrings(R.Target);
      else if (R.Type.endsWith(QLatin1String("/styles")))
        ReadStyles(R.Target);
    }
    // 3. The sheet.
    const auto Sheet = FZip.Read(SheetTargets[ASheet - 1]);
    if (!Sheet)
      throw EInOutError(QStringLiteral("Excel dosyasında %1. sayfa bulunamadı : %2").arg(ASheet).arg(FFile));
    ReadSheet(*Sheet, ACells);
  }

private:
  static bool IsTrue(QStringView AValue) {
    return AValue == QLatin1String("1") || AValue.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
  }

  void ReadSharedStrings(const QString &AMember) {
    const auto Data = FZip.Read(AMember);
    if (!Data)
      return;
    QXmlStreamReader X(*Data);
    while (!X.atEnd()) {
      X.readNext();
      if (X.isStartElement() && X.name() == QLatin1String("si"))
        FShared << ReadStringItem(X);
    }
    if (X.hasError())
      Okunamadi(FFile, X.errorString());
  }

  void ReadStyles(const QString &AMember) {
    const auto Data = FZip.Read(AMember);
    if (!Data)
      return;
    QHash<int, QString> Codes;
    QXmlStreamReader X(*Data);
    bool InCellXfs = false;
    while (!X.atEnd()) {
      X.readNext();
      if (X.isStartElement()) {
        const auto A = X.attributes();
        if (X.name() == QLatin1String("numFmt"))
          Codes.insert(A.value(QLatin1String("numFmtId")).toInt(), A.value(QLatin1String("formatCode")).toString());
        else if (X.name() == QLatin1String("cellXfs"))
          InCellXfs = true;
        else if (InCellXfs && X.name() == QLatin1String("xf")) {
          const int Id = A.value(QLatin1String("numFmtId")).toInt();
          FStyles << DateFormatOf(Id, Codes.value(Id));
        }
      } else if (X.isEndElement() && X.name() == QLatin1String("cellXfs")) {
        InCellXfs = false;
      }
    }
  }

  QString NumberText(const QString &AValue, int AStyle) const {
    bool Ok = false;
    const double V = AValue.toDouble(&Ok);
    if (!Ok)
      return AValue;
    const TDateFormat F = AStyle >= 0 && AStyle < FStyles.size() ? FStyles[AStyle] : TDateFormat();
    if (!F.Date)
      return GeneralNumber(V);
    // Serial days from 1900 (whose false 29 February is day 60) or from 1904.
    double D = V;
    if (F1904)
      D += 1462;
    else if (D < 60)
      D += 1;
    return DateTimeText(F.TimeOnly ? D - std::floor(D) : D, F.TimeOnly);
  }

  void ReadSheet(const QByteArray &AData, TDkExcel::TCells &ACells) {
    QXmlStreamReader X(AData);
    int Row = 0, Column = 0;
    while (!X.atEnd()) {
      X.readNext();
      if (!X.isStartElement())
        continue;
      if (X.name() == QLatin1String("row")) {
        const int R = X.attributes().value(QLatin1String("r")).toInt();
        Row = R > 0 ? R : Row + 1;
        Column = 0;
      } else if (X.name() == QLatin1String("c")) {
        const auto A = X.attributes();
        int C = 0, R = 0;
        if (ParseCellRef(A.value(QLatin1String("r")), C, R)) {
          Column = C;
          Row = R;
        } else {
          ++Column;
        }
        const QString Type = A.value(QLatin1String("t")).toString();
        const int Style = A.hasAttribute(QLatin1String("s")) ? A.value(QLatin1String("s")).toInt() : -1;
        QString Value, Inline;
        bool HasValue = false, HasInline = false;
        while (!X.atEnd()) {
          X.readNext();
          if (X.isEndElement() && X.name() == QLatin1String("c"))
            break;
          if (!X.isStartElement())
            continue;
          if (X.name() == QLatin1String("v")) {
            Value = X.readElementText();
            HasValue = true;
          } else if (X.name() == QLatin1String("is")) {
            Inline = ReadStringItem(X);
            HasInline = true;
          }
        }
        QString Text;
        if (Type == QLatin1String("inlineStr"))
          Text = HasInline ? Inline : Value;
        else if (!HasValue)
          continue;
        else if (Type == QLatin1String("s"))
          Text = FShared.value(Value.trimmed().toInt());
        else if (Type == QLatin1String("b"))
          Text = IsTrue(Value.trimmed()) ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        else if (Type == QLatin1String("str") || Type == QLatin1String("e"))
          Text = DecodeOoxml(Value);
        else if (Type == QLatin1String("d")) {
          const QDateTime D = QDateTime::fromString(Value.trimmed(), Qt::ISODateWithMs);
          Text = D.isValid() ? DateTimeText(QDateTimeToDateTime(D), false) : Value;
        } else
          Text = NumberText(Value.trimmed(), Style);
        if (Row >= 1 && Row <= MaxRows && Column >= 1 && Column <= MaxColumns && !Text.isEmpty())
          ACells.insert(TDkExcel::CellKey(Column, Row), Text);
      }
    }
    if (X.hasError())
      Okunamadi(FFile, X.errorString());
  }

  const TZipReader &FZip;
  QString FFile;
  QStringList FShared;
  QList<TDateFormat> FStyles;
  bool F1904 = false;
};

// The OpenDocument spreadsheet.
class TOdsReader {
public:
  TOdsReader(const TZipReader &AZip, const QString &AFile) : FZip(AZip), FFile(AFile) {}

  void Read(int ASheet, TDkExcel::TCells &ACells, QStringList &ASheetNames) {
    const auto Data = FZip.Read(QStringLiteral("content.xml"));
    if (!Data)
      Okunamadi(FFile);
    QXmlStreamReader X(*Data);
    int Sheet = 0;
    while (!X.atEnd()) {
      X.readNext();
      if (!X.isStartElement() || X.name() != QLatin1String("table") ||
          X.namespaceUri() != QLatin1String(TableNs))
        continue;
      ++Sheet;
      ASheetNames << X.attributes().value(QLatin1String(TableNs), QLatin1String("name")).toString();
      if (Sheet == ASheet)
        ReadTable(X, ACells);
      else
        X.skipCurrentElement();
    }
    if (X.hasError())
      Okunamadi(FFile, X.errorString());
    if (ASheet < 1 || ASheet > Sheet)
      throw EInOutError(QStringLiteral("Excel dosyasında %1. sayfa bulunamadı : %2").arg(ASheet).arg(FFile));
  }

private:
  static constexpr const char *TableNs = "urn:oasis:names:tc:opendocument:xmlns:table:1.0";
  static constexpr const char *OfficeNs = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
  static constexpr const char *TextNs = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";

  static int Repeated(const QXmlStreamAttributes &A, const char *AName) {
    const int N = A.value(QLatin1String(TableNs), QLatin1String(AName)).toInt();
    return N > 1 ? N : 1;
  }

  // The text of a paragraph's content up to the end of the element X is on: spans and
  // links kept, spaces (text:s), tabs and line breaks written out, notes left out.
  static void ReadParagraph(QXmlStreamReader &X, QString &AText) {
    while (!X.atEnd()) {
      X.readNext();
      if (X.isEndElement())
        return;
      if (X.isCharacters()) {
        AText += X.text();
      } else if (X.isStartElement()) {
        if (X.namespaceUri() == QLatin1String(TextNs) && X.name() == QLatin1String("s")) {
          const int C = X.attributes().value(QLatin1String(TextNs), QLatin1String("c")).toInt();
          AText += QString(C > 1 ? C : 1, QLatin1Char(' '));
          X.skipCurrentElement();
        } else if (X.name() == QLatin1String("tab")) {
          AText += QLatin1Char('\t');
          X.skipCurrentElement();
        } else if (X.name() == QLatin1String("line-break")) {
          AText += QLatin1Char('\n');
          X.skipCurrentElement();
        } else if (X.name() == QLatin1String("note") || X.name() == QLatin1String("annotation")) {
          X.skipCurrentElement();
        } else {
          ReadParagraph(X, AText);
        }
      }
    }
  }

  // The value of the cell element X is on, read up to its end.
  static QString ReadCell(QXmlStreamReader &X) {
    const auto A = X.attributes();
    const QString Type = A.value(QLatin1String(OfficeNs), QLatin1String("value-type")).toString();
    QStringList Paragraphs;
    while (X.readNextStartElement()) {
      if (X.namespaceUri() == QLatin1String(TextNs) && X.name() == QLatin1String("p")) {
        QString P;
        ReadParagraph(X, P);
        Paragraphs << P;
      } else {
        X.skipCurrentElement();
      }
    }
    if (Type == QLatin1String("float") || Type == QLatin1String("percentage") ||
        Type == QLatin1String("currency")) {
      bool Ok = false;
      const double V = A.value(QLatin1String(OfficeNs), QLatin1String("value")).toDouble(&Ok);
      // LibreOffice keeps a boolean of a workbook it imported as the number 1 or 0 in a
      // boolean format: the text shown tells it.
      if (Ok && (V == 0 || V == 1) && Paragraphs.size() == 1) {
        const QString Shown = AnsiUpperCase(Paragraphs[0].trimmed());
        if (Shown == QLatin1String("TRUE") || Shown == QStringLiteral("DOĞRU"))
          return QStringLiteral("TRUE");
        if (Shown == QLatin1String("FALSE") || Shown == QStringLiteral("YANLIŞ"))
          return QStringLiteral("FALSE");
      }
      if (Ok)
        return GeneralNumber(V);
    } else if (Type == QLatin1String("boolean")) {
      const auto B = A.value(QLatin1String(OfficeNs), QLatin1String("boolean-value"));
      return B.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ? QStringLiteral("TRUE")
                                                                         : QStringLiteral("FALSE");
    } else if (Type == QLatin1String("date")) {
      const QString V = A.value(QLatin1String(OfficeNs), QLatin1String("date-value")).toString();
      QDateTime D = QDateTime::fromString(V, Qt::ISODateWithMs);
      if (!D.isValid())
        D = QDateTime(QDate::fromString(V, Qt::ISODate), QTime(0, 0));
      if (D.isValid())
        return DateTimeText(QDateTimeToDateTime(D), false);
    } else if (Type == QLatin1String("time")) {
      static const QRegularExpression Duration(
          QStringLiteral("^-?PT(?:(\\d+)H)?(?:(\\d+)M)?(?:(\\d+(?:\\.\\d+)?)S)?$"));
      const auto M = Duration.match(A.value(QLatin1String(OfficeNs), QLatin1String("time-value")).toString());
      if (M.hasMatch()) {
        const double Seconds = M.captured(1).toDouble() * 3600 + M.captured(2).toDouble() * 60 + M.captured(3).toDouble();
        return DateTimeText(Seconds / 86400.0, true);
      }
    }
    return Paragraphs.join(QLatin1Char('\n'));
  }

  static void ReadTable(QXmlStreamReader &X, TDkExcel::TCells &ACells) {
    int Row = 0;
    ReadRows(X, ACells, Row);
  }

  // The rows inside the element X is on, from row ARow on; row groups and header rows
  // hold rows too, other parts (columns, shapes) are passed over.
  static void ReadRows(QXmlStreamReader &X, TDkExcel::TCells &ACells, int &ARow) {
    while (X.readNextStartElement()) {
      if (X.name() == QLatin1String("table-row"))
        ReadRow(X, ACells, ARow);
      else if (X.name() == QLatin1String("table-row-group") || X.name() == QLatin1String("table-header-rows") ||
               X.name() == QLatin1String("table-rows"))
        ReadRows(X, ACells, ARow);
      else
        X.skipCurrentElement();
    }
  }

  // The row X is on, as row ARow + 1 and its repetitions.
  static void ReadRow(QXmlStreamReader &X, TDkExcel::TCells &ACells, int &ARow) {
    const int RowRepeat = Repeated(X.attributes(), "number-rows-repeated");
    QList<QPair<int, QString>> Cells;
    int Column = 0;
    while (X.readNextStartElement()) {
      if (X.name() != QLatin1String("table-cell") && X.name() != QLatin1String("covered-table-cell")) {
        X.skipCurrentElement();
        continue;
      }
      const int ColRepeat = Repeated(X.attributes(), "number-columns-repeated");
      const QString Text = ReadCell(X);
      if (!Text.isEmpty())
        for (int I = 0; I < ColRepeat && Column + I < MaxColumns; ++I)
          Cells.append({Column + I + 1, Text});
      Column = int(std::min<qint64>(qint64(Column) + ColRepeat, MaxColumns));
    }
    if (!Cells.isEmpty())
      for (int I = 0; I < RowRepeat && ARow + I < MaxRows; ++I)
        for (const auto &C : Cells)
          ACells.insert(TDkExcel::CellKey(C.first, ARow + I + 1), C.second);
    ARow = int(std::min<qint64>(qint64(ARow) + RowRepeat, MaxRows));
  }

  const TZipReader &FZip;
  QString FFile;
};

// Reads a zip workbook by what it holds; false when it is neither kind.
bool ReadZipWorkbook(const QString &APath, const QString &AShown, int ASheet, TDkExcel::TCells &ACells,
                     QStringList &ASheetNames) {
  TZipReader Zip(APath);
  if (!Zip.IsOpen())
    return false;
  if (Zip.Has(QStringLiteral("xl/workbook.xml")) || Zip.Has(QStringLiteral("_rels/.rels"))) {
    TXlsxReader(Zip, AShown).Read(ASheet, ACells, ASheetNames);
    return true;
  }
  if (Zip.Has(QStringLiteral("content.xml"))) {
    TOdsReader(Zip, AShown).Read(ASheet, ACells, ASheetNames);
    return true;
  }
  return false;
}

bool IsZipFile(const QString &APath) {
  QFile F(APath);
  return F.open(QIODevice::ReadOnly) && F.read(4) == QByteArrayLiteral("PK\x03\x04");
}

} // namespace

TDkExcel::TDkExcel(TComponent *AOwner) : TDkExcelBase(AOwner) {}

TDkExcel::~TDkExcel() = default;

QString &TDkExcel::OfficeProgram() {
  static QString Program = QStringLiteral("soffice");
  return Program;
}

void TDkExcel::Clear() {
  FCells.clear();
  FSheetNames.clear();
  FUsedRows = 0;
  FUsedColumns = 0;
  FActive = false;
}

void TDkExcel::SetActive(bool AValue) {
  Clear();
  if (AValue)
    Open();
}

void TDkExcel::Open() {
  const QString Path = ResolveFilePath(FDosyaAdi);
  if (FDosyaAdi.isEmpty() || !QFileInfo(Path).isFile())
    throw EFOpenError(QStringLiteral("Excel dosyası bulunamadı : %1").arg(FDosyaAdi));
  TCells Cells;
  QStringList Names;
  try {
    if (IsZipFile(Path)) {
      if (!ReadZipWorkbook(Path, FDosyaAdi, FSayfaNo, Cells, Names))
        Okunamadi(FDosyaAdi);
    } else {
      // An old binary workbook (or another file LibreOffice reads): converted to a
      // workbook in a folder of its own. The file goes there under a plain name first,
      // so that no part of the user's file name reaches the command line.
      QTemporaryDir Temp(QDir(GetTempDir()).filePath(QStringLiteral("DkExcel-XXXXXX")));
      if (!Temp.isValid())
        Okunamadi(FDosyaAdi, Temp.errorString());
      QString Suffix = QFileInfo(Path).suffix().toLower();
      static const QRegularExpression Plain(QStringLiteral("^[a-z0-9]{1,8}$"));
      if (!Plain.match(Suffix).hasMatch())
        Suffix = QStringLiteral("xls");
      const QString Source = Temp.filePath(QStringLiteral("kaynak.") + Suffix);
      const QString OutDir = Temp.filePath(QStringLiteral("out"));
      if (!QFile::copy(Path, Source))
        Okunamadi(FDosyaAdi);
      const QString Profile = QUrl::fromLocalFile(Temp.filePath(QStringLiteral("profile"))).toString();
      const QString Params = QStringList{QStringLiteral("--headless"), QStringLiteral("--norestore"),
                                         QStringLiteral("--nolockcheck"),
                                         ShellQuote(QStringLiteral("-env:UserInstallation=") + Profile),
                                         QStringLiteral("--convert-to"), QStringLiteral("xlsx"),
                                         QStringLiteral("--outdir"), ShellQuote(OutDir), ShellQuote(Source)}
                                 .join(QLatin1Char(' '));
      const int Code = ShellExecuteAndWait(OfficeProgram(), Params);
      const QString Converted = QDir(OutDir).filePath(QStringLiteral("kaynak.xlsx"));
      if (Code != 0 || !QFileInfo::exists(Converted))
        Okunamadi(FDosyaAdi, QStringLiteral("LibreOffice dosyayı çeviremedi."));
      if (!ReadZipWorkbook(Converted, FDosyaAdi, FSayfaNo, Cells, Names))
        Okunamadi(FDosyaAdi);
    }
  } catch (const Exception &) {
    throw;
  } catch (const std::exception &E) {
    Okunamadi(FDosyaAdi, QString::fromLocal8Bit(E.what()));
  }
  FCells = std::move(Cells);
  FSheetNames = Names;
  for (auto It = FCells.cbegin(); It != FCells.cend(); ++It) {
    FUsedRows = std::max(FUsedRows, int(It.key() >> 32));
    FUsedColumns = std::max(FUsedColumns, int(It.key() & 0xFFFFFFFFu));
  }
  FActive = true;
}

QString TDkExcel::GetStrValue(int AColumn, int ARow) const {
  if (AColumn < 1 || ARow < 1)
    return QString();
  return FCells.value(CellKey(AColumn, ARow));
}
