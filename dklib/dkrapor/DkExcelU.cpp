/*
 * Reads a workbook's cells as texts into a map keyed by row and column, and writes and formats
 * cells through an office document. Opening goes by content: a zip workbook is parsed here,
 * another existing file is first converted to xlsx by LibreOffice, and a missing file becomes a
 * new office document. Reads are answered from the map until a write, a sheet selection or a save
 * loads the document, and from the document afterwards. The writers need an active object, because
 * WorkBook gives null while inactive.
 */
#include "dklib/dkrapor/DkExcelU.h"

#include "dklib/core/util/UtilsU.h"
#include "platform/office/OfficeCalcU.h"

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

// It never returns, so callers test an optional, call this and then use the value without an else
// branch. A reason, when given, goes on a second line.
[[noreturn]] void Okunamadi(const QString &AFile, const QString &AReason = QString()) {
  throw EInOutError(QStringLiteral("Excel dosyası okunamadı : %1").arg(AFile) +
                    (AReason.isEmpty() ? QString() : QStringLiteral("\r\n") + AReason));
}

// A zip archive opened for reading.
class TZipReader {
public:
  // A failed open does not throw: FZip stays null, Has says false and Read gives none, so the
  // caller asks IsOpen.
  explicit TZipReader(const QString &AFile) {
    int Error = 0;
    FZip = zip_open(QFile::encodeName(AFile).constData(), ZIP_RDONLY, &Error);
  }
  ~TZipReader() {
    // zip_discard closes the archive without writing anything back.
    if (FZip)
      zip_discard(FZip);
  }
  // A copy would discard the same handle a second time.
  TZipReader(const TZipReader &) = delete;
  TZipReader &operator=(const TZipReader &) = delete;
  bool IsOpen() const { return FZip != nullptr; }
  bool Has(const QString &AName) const {
    // Member names are compared without case, so "XL/Workbook.xml" is found as well.
    return FZip && zip_name_locate(FZip, AName.toUtf8().constData(), ZIP_FL_NOCASE) >= 0;
  }
  // The whole member AName; none when the archive lacks it or it cannot be read.
  std::optional<QByteArray> Read(const QString &AName) const {
    if (!FZip)
      return std::nullopt;
    const zip_int64_t Index = zip_name_locate(FZip, AName.toUtf8().constData(), ZIP_FL_NOCASE);
    zip_stat_t St;
    // The sign is tested before the cast: -1, for a name not found, would become a huge unsigned
    // index.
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
    // The loop ends with 0 at the end of the member and with a negative count on a read error. On
    // an error the bytes gathered so far are dropped, so a caller never parses half a member.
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
  // Infinity and NaN give an empty text, and the readers leave empty texts out of the map.
  if (!std::isfinite(AValue))
    return QString();
  return FloatToStr(AValue);
}

// A date and time as the program writes them: the date alone at midnight.
QString DateTimeText(TDateTime AValue, bool ATimeOnly) {
  if (ATimeOnly)
    return TimeToStr(AValue);
  const double Day = std::floor(AValue);
  // A day fraction is seldom exact, so anything less than half a millisecond after midnight counts
  // as midnight: 45000.000000001 is about 0.09 ms past it and is written as a date alone.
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
  // Matches do not overlap, which is what makes an escaped underscore work: in "_x005F_x000D_" the
  // first seven characters become "_" and the rest is copied as it is, giving the literal text
  // "_x000D_" and no carriage return.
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
    // Letters count in base 26 with A as 1, so "AB" is 1 × 26 + 2 = 28.
    Col = Col * 26 + (ARef[I].toUpper().unicode() - 'A' + 1);
    // "XFD" is 24 × 676 + 6 × 26 + 4 = 16384, the last column that passes. Testing inside the loop
    // also stops a long run of letters before the number can overflow; the row is guarded in the
    // same way.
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
  // Both parts must be present and nothing may follow, so "7", "C", "$C$7" and "C7:D9" are
  // refused. The outputs are set only on success; a caller's column and row survive a refusal.
  if (I != ARef.size() || Col == 0 || I == Digits || Row == 0)
    return false;
  AColumn = int(Col);
  ARow = int(Row);
  return true;
}

// A member's path inside the archive from a relationship target of the member AFrom.
QString ResolveTarget(const QString &AFrom, const QString &ATarget) {
  // A leading slash means the archive's root, and member names are stored without it. Other
  // targets start from the folder of AFrom: "worksheets/sheet1.xml" named by "xl/workbook.xml"
  // becomes "xl/worksheets/sheet1.xml", and cleanPath folds any "../" on the way.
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
// A missing relationships file gives an empty table, and broken XML gives the entries before the
// break. Neither is an error here; a caller notices when the part it looks up is not there.
QHash<QString, TRelation> ReadRelations(const TZipReader &AZip, const QString &AMember) {
  QHash<QString, TRelation> R;
  // "xl/workbook.xml" leads to "xl/_rels/workbook.xml.rels". An empty AMember stands for the
  // archive itself: the slash position is then -1, both halves are empty and the name becomes
  // "_rels/.rels".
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
      // An external target is an address outside the archive, so resolving it to a member path
      // would make no sense.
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
  // Depth counts the open elements, beginning with the one X is on, so the loop stops right after
  // that element's end tag. Skip counts the open phonetic elements, whose <t> children must not
  // join the text.
  int Depth = 1, Skip = 0;
  while (Depth > 0 && !X.atEnd()) {
    X.readNext();
    if (X.isStartElement()) {
      ++Depth;
      if (X.name() == QLatin1String("rPh") || X.name() == QLatin1String("phoneticPr"))
        ++Skip;
      else if (X.name() == QLatin1String("t") && Skip == 0) {
        // readElementText also consumes the end tag of <t>. The loop will not see that tag, so
        // Depth is taken back here; otherwise the reading would run on into the next item.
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
  // Built-in formats are recognised by their number, because a style sheet may use them without
  // giving a format code. Only a number outside these ranges is judged by ACode.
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
  // What remains after the removal decides. "[$-41F]d mmmm yyyy" leaves "d mmmm yyyy", a date;
  // "[Red]0.00" leaves "0.00", a plain number, although "Red" holds a d; "[h]:mm" keeps its
  // bracket through the lookahead and counts as a time.
  static const QRegularExpression Noise(QStringLiteral("\"[^\"]*\"|\\\\.|_.|\\*.|\\[(?![hms]+\\])[^\\]]*\\]"));
  Code.remove(Noise);
  Code = Code.toLower();
  const bool HasDate = Code.contains(QLatin1Char('d')) || Code.contains(QLatin1Char('y'));
  const bool HasTime = Code.contains(QLatin1Char('h')) || Code.contains(QLatin1Char('s'));
  // An m is a month or a minute. With h or s beside it and no d or y the format is a time only;
  // alone, as in "mmm", it counts as a month and so as a date.
  if (!HasDate && !HasTime && !Code.contains(QLatin1Char('m')))
    return {};
  if (Code.contains(QLatin1String("general")))
    return {};
  return {true, !HasDate && HasTime};
}

// The Office Open XML workbook.
class TXlsxReader {
public:
  // The archive is kept by reference and must outlive the reader. AFile is used only in messages,
  // so a converted copy can be reported under the user's own file name.
  TXlsxReader(const TZipReader &AZip, const QString &AFile) : FZip(AZip), FFile(AFile) {}

  void Read(int ASheet, TDkExcel::TCells &ACells, QStringList &ASheetNames) {
    // 1. The workbook part and its sheets, in the workbook's order.
    QString Workbook = QStringLiteral("xl/workbook.xml");
    // The archive's own relationships name the workbook part, and the usual path stands in when
    // they do not. Only the end of the type is compared, since the strict and the transitional
    // variants of the format begin it differently.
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
          // The relationship id is usually written r:id, but the prefix is the file's choice, so
          // the attribute is recognised by its local name and by having a namespace at all.
          for (const QXmlStreamAttribute &A : X.attributes())
            if (A.name() == QLatin1String("id") && !A.namespaceUri().isEmpty())
              Id = A.value().toString();
          ASheetNames << X.attributes().value(QLatin1String("name")).toString();
          // An id without a relationship still adds an empty target. This keeps the names and the
          // targets in step, so that one sheet number fits both lists.
          SheetTargets << Rels.value(Id).Target;
        }
      }
      if (X.hasError())
        Okunamadi(FFile, X.errorString());
    }
    // Sheet numbers start at 1. The check comes before ASheet - 1 is used as an index.
    if (ASheet < 1 || ASheet > SheetTargets.size())
      throw EInOutError(QStringLiteral("Excel dosyasında %1. sayfa bulunamadı : %2").arg(ASheet).arg(FFile));
    // 2. The shared texts and the number formats of the cell styles.
    for (const TRelation &R : Rels) {
      // Both tables must be filled before ReadSheet, because cells hold only positions in them.
      // The hash yields the parts in no fixed order, which does no harm, as neither table needs
      // the other.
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
      // Cells name a shared text by its position, so an item with an empty text must take its
      // place too; leaving it out would shift every later text.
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
    // xf elements also stand in the list of named styles (cellStyleXfs). Only those inside cellXfs
    // may be added, because a cell's style number is a position in that list.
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
          // The format codes come before cellXfs in a style sheet, so Codes is already filled
          // here. A number without a code looks up an empty text, and DateFormatOf then goes by
          // the number alone.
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
    // A value that is no number is shown as it stands rather than lost.
    if (!Ok)
      return AValue;
    // A style of -1, for a cell without one, or a position past the list means no date format, and
    // the value is written as a plain number.
    const TDateFormat F = AStyle >= 0 && AStyle < FStyles.size() ? FStyles[AStyle] : TDateFormat();
    if (!F.Date)
      return GeneralNumber(V);
    // Serial days from 1900 (whose false 29 February is day 60) or from 1904.
    double D = V;
    // The program's day 0 is 30 December 1899. Counted from 1904, serial 0 is 1 January 1904,
    // which is day 1462. Counted from 1900, serial 1 is 1 January 1900, which is day 2, so serials
    // before the false leap day move by one; serial 61, 1 March 1900, is day 61 already.
    if (F1904)
      D += 1462;
    else if (D < 60)
      D += 1;
    // A time format uses only the fraction of the day: 1.75 gives 0.75, which is 18:00.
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
        // Row and cell positions are optional in the file. A row without a number follows the one
        // before it, and a cell without a reference stands one column to the right of the last,
        // which is why Column goes back to 0 with each row.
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
        // The loop runs to the cell's own end tag and picks up only <v> and <is>. A formula's text
        // is passed over, so a formula cell yields its stored result.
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
        // The type says how <v> is meant. With "s" a value of 2 is the third shared text, and a
        // position past the table gives an empty text; with no known type the value is a number,
        // perhaps a date by its style. A cell without a value, there only for its format, is
        // skipped.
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
        // Positions outside the sheet limits and empty texts stay out of the map, so formatted but
        // empty cells do not widen the used area. When a position occurs twice, the later cell
        // replaces the earlier one.
        if (Row >= 1 && Row <= MaxRows && Column >= 1 && Column <= MaxColumns && !Text.isEmpty())
          ACells.insert(TDkExcel::CellKey(Column, Row), Text);
      }
    }
    if (X.hasError())
      Okunamadi(FFile, X.errorString());
  }

  const TZipReader &FZip;
  QString FFile;
  // Both lists are indexed by position and only ever appended to, so one reader object serves a
  // single Read.
  QStringList FShared;
  QList<TDateFormat> FStyles;
  // Set while the workbook part is read, which is before NumberText needs it.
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
      // All sheets stand in the one content.xml. ReadTable and skipCurrentElement each consume the
      // whole element, so a table nested inside a sheet is not counted as a sheet of its own.
      ++Sheet;
      ASheetNames << X.attributes().value(QLatin1String(TableNs), QLatin1String("name")).toString();
      if (Sheet == ASheet)
        ReadTable(X, ACells);
      else
        X.skipCurrentElement();
    }
    // The XML error is reported before the sheet number is checked: a broken file cuts the count
    // short and would otherwise look like a missing sheet. The check itself has to wait until
    // here, since the number of sheets is known only after the whole pass.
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
    // toInt gives 0 for a missing attribute, and anything below 2 means that the element stands
    // once.
    const int N = A.value(QLatin1String(TableNs), QLatin1String(AName)).toInt();
    return N > 1 ? N : 1;
  }

  // The text of a paragraph's content up to the end of the element X is on: spans and
  // links kept, spaces (text:s), tabs and line breaks written out, notes left out.
  static void ReadParagraph(QXmlStreamReader &X, QString &AText) {
    // Each call consumes exactly one end tag, that of the element it started on. Children are
    // either skipped whole or given a call of their own, so the first end tag met in this loop is
    // the right one to stop at.
    while (!X.atEnd()) {
      X.readNext();
      if (X.isEndElement())
        return;
      if (X.isCharacters()) {
        AText += X.text();
      } else if (X.isStartElement()) {
        if (X.namespaceUri() == QLatin1String(TextNs) && X.name() == QLatin1String("s")) {
          // Runs of spaces are written as an element with a count, and without a count it is one
          // space: a count of 3 between "a" and "b" gives "a   b".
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
    // The attributes are taken before the children are read, because X keeps only those of the
    // element it is on at the moment.
    const auto A = X.attributes();
    const QString Type = A.value(QLatin1String(OfficeNs), QLatin1String("value-type")).toString();
    QStringList Paragraphs;
    // Paragraphs are taken only as direct children of the cell. A cell's comment has paragraphs
    // too, but it is skipped whole and does not mix with the value.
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
      // The stored value is preferred to the text shown, which may be rounded or carry a currency
      // sign. If it cannot be read, the paragraphs at the end serve instead.
      if (Ok)
        return GeneralNumber(V);
    } else if (Type == QLatin1String("boolean")) {
      const auto B = A.value(QLatin1String(OfficeNs), QLatin1String("boolean-value"));
      return B.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ? QStringLiteral("TRUE")
                                                                         : QStringLiteral("FALSE");
    } else if (Type == QLatin1String("date")) {
      const QString V = A.value(QLatin1String(OfficeNs), QLatin1String("date-value")).toString();
      QDateTime D = QDateTime::fromString(V, Qt::ISODateWithMs);
      // A value refused as a date with a time is tried as a date alone. It gets midnight, which
      // DateTimeText then leaves out.
      if (!D.isValid())
        D = QDateTime(QDate::fromString(V, Qt::ISODate), QTime(0, 0));
      if (D.isValid())
        return DateTimeText(QDateTimeToDateTime(D), false);
    } else if (Type == QLatin1String("time")) {
      static const QRegularExpression Duration(
          QStringLiteral("^-?PT(?:(\\d+)H)?(?:(\\d+)M)?(?:(\\d+(?:\\.\\d+)?)S)?$"));
      const auto M = Duration.match(A.value(QLatin1String(OfficeNs), QLatin1String("time-value")).toString());
      if (M.hasMatch()) {
        // "PT08H30M00S" gives 8 × 3600 + 30 × 60 = 30600 seconds, or about 0.354 of a day. A part
        // that is left out captures an empty text and counts as 0.
        const double Seconds = M.captured(1).toDouble() * 3600 + M.captured(2).toDouble() * 60 + M.captured(3).toDouble();
        return DateTimeText(Seconds / 86400.0, true);
      }
    }
    return Paragraphs.join(QLatin1Char('\n'));
  }

  static void ReadTable(QXmlStreamReader &X, TDkExcel::TCells &ACells) {
    // Row is the number of rows already passed. It goes by reference through nested row groups, so
    // the rows after a group continue where the group ended.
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
    // The filled cells are collected first because every repetition of the row needs the same list
    // again.
    QList<QPair<int, QString>> Cells;
    int Column = 0;
    while (X.readNextStartElement()) {
      if (X.name() != QLatin1String("table-cell") && X.name() != QLatin1String("covered-table-cell")) {
        X.skipCurrentElement();
        continue;
      }
      // This must come before ReadCell, which moves X on to the end of the cell.
      const int ColRepeat = Repeated(X.attributes(), "number-columns-repeated");
      const QString Text = ReadCell(X);
      // Empty cells only move Column on. A row is often padded with one empty cell repeated to the
      // sheet's edge, and that costs no loop. A filled cell repeated 3 times after column 1 goes
      // to columns 2, 3 and 4, and Column becomes 4.
      if (!Text.isEmpty())
        for (int I = 0; I < ColRepeat && Column + I < MaxColumns; ++I)
          Cells.append({Column + I + 1, Text});
      // The sum is made in 64 bits because the repeat count comes from the file and could overflow
      // an int. The result is held at the last column, so later cells of the row are dropped.
      Column = int(std::min<qint64>(qint64(Column) + ColRepeat, MaxColumns));
    }
    // A row without text needs no loop over its repetitions, which may run to the end of the
    // sheet; only ARow moves on.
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
  // The members decide and not the file's extension, so an OpenDocument sheet saved under an xls
  // name is still read as one. The root relationships count too, because the workbook part need
  // not have its usual path.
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

// These four bytes begin a zip archive that has members. A shorter file yields fewer bytes and
// compares unequal, as does an old binary workbook, and Open then goes the way of conversion.
bool IsZipFile(const QString &APath) {
  QFile F(APath);
  return F.open(QIODevice::ReadOnly) && F.read(4) == QByteArrayLiteral("PK\x03\x04");
}

} // namespace

// The number formats and alignments by kind: Excel's texts and constants, Calc's format
// keys and paragraph adjustments.
const char *const DkExcelNumberFormats[6] = {"@", "@", "dd-mm-yyyy", "#,##0.00", "0.00", "@"};
// The position in the table is the integer value of THucreFormati, so the entries must keep the
// order of that enum. The paragraph adjustments below follow THucreHiza in the same way.
const int DkCalcNumberFormats[6] = {100, 100, 37, 106, 0, 100};
const int DkExcelHorizontalAlignments[4] = {-4131, -4131, -4108, -4152};
const int DkCalcParaAdjust[4] = {0, 0, 3, 1};

namespace {

// A colour as Calc takes it: red × 65536 + green × 256 + blue.
int DkExcelCalcRgb(TColor AColor) {
  // TColor keeps red in its lowest byte, so red and blue change places and green stays: 0xCC8844
  // becomes 0x4488CC. The top byte, which marks system colours, is dropped.
  return int(((AColor & 0xFF) << 16) | (AColor & 0xFF00) | ((AColor >> 16) & 0xFF));
}

// "3" and "7" → 3 and 7 (rows of a range text); 0 for anything else.
int DkExcelRowNumber(const QString &AText) {
  bool Ok = false;
  const int N = Trim(AText).toInt(&Ok);
  return Ok && N > 0 ? N : 0;
}

[[noreturn]] void DkExcelNotConnected() { throw Exception(QStringLiteral("Baglanti Kurulmadı...")); }

} // namespace

TDkExcel::TDkExcel(TComponent *AOwner) : TDkExcelBase(AOwner) {
  // This default look is what SetValue uses when no look is passed. The background is a system
  // colour and the font colour is 0; SetHucreOzellikleri with a record takes both as "leave the
  // colour alone".
  HucreOzellik.HucreFormati = hfGenel;
  HucreOzellik.HucreHiza = hhNone;
  HucreOzellik.Color = clWindow;
  HucreOzellik.Font.Name = QStringLiteral("Tahoma");
  HucreOzellik.Font.Size = 10;
  HucreOzellik.Font.Color = 0;
  HucreOzellik.Font.Style = 0;
}

TDkExcel::~TDkExcel() {
  if (FActive) {
    try {
      SetActive(false);
    } catch (...) {
    }
  }
  CloseOffice();
}

QString &TDkExcel::OfficeProgram() {
  // One name is shared by all TDkExcel objects, and the returned reference lets a caller put
  // another program in its place.
  static QString Program = QStringLiteral("soffice");
  return Program;
}

void TDkExcel::Clear() {
  FCells.clear();
  FSheetNames.clear();
  FUsedRows = 0;
  FUsedColumns = 0;
  FFirstUsedRow = 0;
  FActive = false;
}

void TDkExcel::CloseOffice() {
  // FActive and the cell map are left alone. After a failed save on an active object, reads
  // therefore come from the map again, that is from the cells as they were at opening.
  if (FDoc)
    FDoc->Close();
  FDoc.reset();
  FDocPath.clear();
  FActiveSheet = -1;
}

void TDkExcel::SetActive(bool AValue) {
  // The value it has: nothing to do, except that a sheet read without the office is read
  // again (the import sets the sheet number and activates again).
  if (AValue == FActive && (!AValue || FDoc))
    return;
  CloseOffice();
  // Clear also sets FActive to false, and Open sets it to true only at its very end. If Open
  // throws, the object stays inactive with no cells.
  Clear();
  if (AValue)
    Open();
}

void TDkExcel::OpenFile(const QString &AFileName, const QString &ADataPassword, int APageNumber,
                        TComponent *ADkGenel, TExcelTuru AExcelType) {
  // Closing comes first for two reasons: the new name and sheet must not be paired with the old
  // document, and SetActive(true) below would return at once if a document were still open.
  SetActive(false);
  FDosyaAdi = AFileName;
  FSayfaNo = APageNumber;
  DkGenel = ADkGenel;
  FExcelTuru = AExcelType;
  VeriSifre = ADataPassword;
  SetActive(true);
}

bool TDkExcel::IsActive() const {
  // It has no false result: an inactive object raises an exception, so a caller cannot use it as a
  // plain question.
  if (!FActive)
    throw Exception(QStringLiteral("Bağlantı Kurulamadı..."));
  return true;
}

void TDkExcel::RequireActive() const {
  if (!FActive)
    DkExcelNotConnected();
}

Office::TOfficeSpreadsheet *TDkExcel::WorkBook() {
  if (!FActive)
    return nullptr;
  // The document is loaded at the first call that needs it, and reading cells alone does not. From
  // then on FDoc is set and the reading methods ask the document instead of the map.
  if (!FDoc) {
    FDoc = Office::TOfficeSpreadsheet::Load(Office::OfficeConnect(), FDocPath, true);
    if (FWorkSheet < 0 || FWorkSheet >= FDoc->SheetCount()) {
      // The document is released before the exception leaves. Otherwise the next call would find
      // FDoc set, skip this check and work with a sheet that does not exist.
      CloseOffice();
      throw EInOutError(QStringLiteral("Excel dosyasında %1. sayfa bulunamadı : %2").arg(FSayfaNo).arg(FDosyaAdi));
    }
  }
  return FDoc.get();
}

int TDkExcel::ActiveSheetOf(bool AApplicationCells) {
  // With MSExcel a sheet chosen by SayfaSec counts only for calls that pass true, such as
  // SetDeger3, and the others stay on FWorkSheet: with SayfaNo 1 and the third sheet selected,
  // SetDeger3 writes to index 2 and SetDeger2 to index 0. With OOExcel SayfaSec moves FWorkSheet
  // itself, so both agree.
  if (AApplicationCells && ExcelTuru() == MSExcel && FActiveSheet >= 0)
    return FActiveSheet;
  return FWorkSheet;
}

QString TDkExcel::Cipher(const QString &AText) const {
  // A password that is empty or only blanks means that texts are stored as they are. Decipher
  // makes the same test, so the two stay each other's counterpart.
  if (Trim(VeriSifre).isEmpty())
    return AText;
  return TUtils::MadSifrele(AText, VeriSifre);
}

QString TDkExcel::Decipher(const QString &AText) const {
  if (Trim(VeriSifre).isEmpty())
    return AText;
  return TUtils::MadSifreCoz(AText, VeriSifre);
}

void TDkExcel::SayfaSec(const QString &ASayfaAdi) {
  // This guarantees that WorkBook below gives a document and not null.
  RequireActive();
  Office::TOfficeSpreadsheet *D = WorkBook();
  const int Index = D->SheetIndex(ASayfaAdi);
  if (Index < 0)
    throw Exception(QStringLiteral("Excel dosyasında %1 sayfası bulunamadı : %2").arg(ASayfaAdi, FDosyaAdi));
  D->SetActiveSheet(Index);
  if (ExcelTuru() == MSExcel)
    FActiveSheet = Index;
  else
    FWorkSheet = Index;
}

void TDkExcel::Open() {
  const QString Path = ResolveFilePath(FDosyaAdi);
  // A blank name is refused here; further down it would be taken for a missing file and start a
  // new workbook.
  if (Trim(FDosyaAdi).isEmpty() || QFileInfo(Path).isDir())
    throw EFOpenError(QStringLiteral("Excel dosyası bulunamadı : %1").arg(FDosyaAdi));
  // SayfaNo starts at 1 and the office's sheet index at 0.
  FWorkSheet = FSayfaNo - 1;
  FActiveSheet = -1;
  if (!QFileInfo(Path).isFile()) {
    // A missing file: a new workbook in the office; Calc stores it at once under the name,
    // Excel keeps it unsaved.
    try {
      FDoc = Office::TOfficeSpreadsheet::New(Office::OfficeConnect(), true);
      if (ExcelTuru() == OOExcel) {
        FDoc->StoreAs(Path);
        FDocPath = Path;
      }
      if (FWorkSheet < 0 || FWorkSheet >= FDoc->SheetCount())
        throw EInOutError(QStringLiteral("Excel dosyasında %1. sayfa bulunamadı : %2").arg(FSayfaNo).arg(FDosyaAdi));
      for (int I = 0; I < FDoc->SheetCount(); ++I)
        FSheetNames << FDoc->SheetName(I);
    } catch (...) {
      // The new document is closed on any failure, such as a sheet number it does not have, so no
      // ownerless document remains behind an inactive object.
      CloseOffice();
      FSheetNames.clear();
      throw;
    }
    FActive = true;
    return;
  }
  // WorkBook later loads this path. For a converted workbook it is the user's file and not the
  // temporary copy, which is gone by then.
  FDocPath = Path;
  // The reader fills local variables, and the fields get the result only when everything has
  // succeeded.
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
      // Only a plain suffix of up to eight letters and digits is kept. "liste.x ls" has the suffix
      // "x ls", fails the pattern and is copied as "kaynak.xls".
      QString Suffix = QFileInfo(Path).suffix().toLower();
      static const QRegularExpression Plain(QStringLiteral("^[a-z0-9]{1,8}$"));
      if (!Plain.match(Suffix).hasMatch())
        Suffix = QStringLiteral("xls");
      const QString Source = Temp.filePath(QStringLiteral("kaynak.") + Suffix);
      const QString OutDir = Temp.filePath(QStringLiteral("out"));
      if (!QFile::copy(Path, Source))
        Okunamadi(FDosyaAdi);
      // The conversion gets a profile of its own. With the default one, a LibreOffice the user
      // already has open would take over the command, and this process would end without having
      // converted anything.
      const QString Profile = QUrl::fromLocalFile(Temp.filePath(QStringLiteral("profile"))).toString();
      const QString Params = QStringList{QStringLiteral("--headless"), QStringLiteral("--norestore"),
                                         QStringLiteral("--nolockcheck"),
                                         ShellQuote(QStringLiteral("-env:UserInstallation=") + Profile),
                                         QStringLiteral("--convert-to"), QStringLiteral("xlsx"),
                                         QStringLiteral("--outdir"), ShellQuote(OutDir), ShellQuote(Source)}
                                 .join(QLatin1Char(' '));
      const int Code = ShellExecuteAndWait(OfficeProgram(), Params);
      const QString Converted = QDir(OutDir).filePath(QStringLiteral("kaynak.xlsx"));
      // The exit code alone does not prove that a workbook was written, so the file itself is
      // looked for as well.
      if (Code != 0 || !QFileInfo::exists(Converted))
        Okunamadi(FDosyaAdi, QStringLiteral("LibreOffice dosyayı çeviremedi."));
      // The converted copy is read before Temp goes out of scope, because the folder is removed
      // with it.
      if (!ReadZipWorkbook(Converted, FDosyaAdi, FSayfaNo, Cells, Names))
        Okunamadi(FDosyaAdi);
    }
  } catch (const Exception &) {
    // The program's own exceptions already carry a message for the user and pass unchanged. Other
    // standard exceptions are turned into the same read error below.
    throw;
  } catch (const std::exception &E) {
    Okunamadi(FDosyaAdi, QString::fromLocal8Bit(E.what()));
  }
  FCells = std::move(Cells);
  FSheetNames = Names;
  // A key holds the row in its upper 32 bits and the column in the lower ones: column 3, row 7 is
  // 7 × 2^32 + 3. The cells come in no promised order, so the highest and lowest are sought over
  // all of them; texts in rows 5 to 9 give FFirstUsedRow 5 and FUsedRows 9.
  for (auto It = FCells.cbegin(); It != FCells.cend(); ++It) {
    FUsedRows = std::max(FUsedRows, int(It.key() >> 32));
    FUsedColumns = std::max(FUsedColumns, int(It.key() & 0xFFFFFFFFu));
    const int Row = int(It.key() >> 32);
    FFirstUsedRow = FFirstUsedRow == 0 ? Row : std::min(FFirstUsedRow, Row);
  }
  FActive = true;
}


QString TDkExcel::GetStrValue(int AColumn, int ARow) const {
  // An inactive object or a position below 1 reads as an empty text and raises nothing, which the
  // number readers below build on.
  if (!FActive || AColumn < 1 || ARow < 1)
    return QString();
  // The map holds the texts as stored in the file. They are deciphered at each read, so a changed
  // password takes effect without reading the file again.
  if (!FDoc)
    return Decipher(FCells.value(CellKey(AColumn, ARow)));
  // The same choice as ActiveSheetOf(true), written out because that method is not const.
  const int Sheet = ExcelTuru() == MSExcel && FActiveSheet >= 0 ? FActiveSheet : FWorkSheet;
  const Office::TOfficeCellContent C = FDoc->Cell(Sheet, AColumn - 1, ARow - 1);
  QString Text;
  // A logical result is also a number to the office, so it must be asked for before the plain
  // value, or TRUE would read as 1.
  if (C.ResultKind == Office::TOfficeCellContent::Value && C.IsLogical)
    Text = C.Number != 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
  else if (C.ResultKind == Office::TOfficeCellContent::Value)
    Text = C.IsDate ? DateTimeText(C.TimeOnly ? C.Number - std::floor(C.Number) : C.Number, C.TimeOnly)
                    : GeneralNumber(C.Number);
  else if (C.ResultKind == Office::TOfficeCellContent::Text)
    Text = C.String;
  return Decipher(Text);
}

long double TDkExcel::GetExtValue(int ASutun, int ASatir) const {
  const QChar Separator = FormatSettings.DecimalSeparator;
  QString Kept;
  // Only digits, minus signs and the decimal separator are kept. With a comma as separator,
  // "1.234,50 TL" becomes "1234,50" and reads as 1234.5; whatever still cannot be parsed gives 0.
  for (const QChar Ch : GetStrValue(ASutun, ASatir))
    if (Ch == QLatin1Char('-') || (Ch >= QLatin1Char('0') && Ch <= QLatin1Char('9')) || Ch == Separator)
      Kept += Ch;
  double V = 0;
  if (!TryStrToFloat(Kept, V, FormatSettings))
    return 0;
  return V;
}

int TDkExcel::GetIntValue(int ASutun, int ASatir) const {
  const QChar Separator = FormatSettings.DecimalSeparator;
  QString Digits;
  for (const QChar Ch : GetStrValue(ASutun, ASatir)) {
    if (Ch == Separator)
      continue;
    if (Ch >= QLatin1Char('0') && Ch <= QLatin1Char('9'))
      Digits += Ch;
    else
      break;
  }
  // A text that does not begin with a number leaves Digits empty, and a run of digits too long for
  // an int fails to convert; both give 0.
  bool Ok = false;
  const int V = Digits.toInt(&Ok);
  return Ok ? V : 0;
}

int TDkExcel::UsedRows() const {
  if (!FActive)
    return 0;
  if (!FDoc)
    return FUsedRows;
  const int Sheet = FSayfaNo - 1;
  // The two programs count differently. With content in rows 5 to 9, OOExcel gives 9, counted from
  // the top of the sheet, and MSExcel gives 5, the height of the filled block. Before the document
  // is loaded the highest row of the map, 9, is given for both.
  if (ExcelTuru() == OOExcel)
    return FDoc->UsedAreaFromStart(Sheet).LastRow + 1;
  const Office::TOfficeUsedArea A = FDoc->ContentArea(Sheet);
  return A.FirstRow < 0 ? 0 : A.LastRow - A.FirstRow + 1;
}

int TDkExcel::UsedColums() const {
  // Unlike UsedRows, which answers 0, an inactive object raises an exception here.
  RequireActive();
  if (!FDoc)
    return FUsedColumns;
  const int Sheet = FSayfaNo - 1;
  if (ExcelTuru() == OOExcel)
    return FDoc->UsedAreaFromStart(Sheet).LastColumn + 1;
  const Office::TOfficeUsedArea A = FDoc->ContentArea(Sheet);
  return A.FirstColumn < 0 ? 0 : A.LastColumn - A.FirstColumn + 1;
}

// ---------------------------------------------------------------------------------------
// Writing and formatting.

void TDkExcel::SetDeger2(int ASutun, int ASatir, const QString &AValue) {
  // Columns and rows start at 1 in this class and at 0 in the office, hence the - 1 here and in
  // the calls below.
  WorkBook()->SetCellString(FWorkSheet, ASutun - 1, ASatir - 1, Cipher(AValue));
}

void TDkExcel::SetDeger3(int ASutun, int ASatir, const QString &AValue) {
  // The text is written without Cipher and to the sheet SayfaSec selected, whereas SetDeger2
  // ciphers it and stays on FWorkSheet.
  WorkBook()->SetCellString(ActiveSheetOf(true), ASutun - 1, ASatir - 1, AValue);
}

void TDkExcel::SetDeger(int ASutun, int ASatir, const QString &ADeger, THucreFormati AHucreFormati, int AFontSize,
                        const QString &AFontName, TColor AFontColor, TColor ABackcolor, THucreHiza AHucreHiza,
                        int AFontBold, int AFontItalic, int AFontUnderline) {
  SetDeger2(ASutun, ASatir, ADeger);
  if (AHucreFormati != hfNone)
    SetHucreFormati(ASutun, ASatir, AHucreFormati);
  if (AFontSize >= 0)
    SetFontSize(ASutun, ASatir, AFontSize);
  if (!AFontName.isEmpty())
    SetFontName(ASutun, ASatir, AFontName);
  // Black (0) and the system colours (negative as signed values) leave the colour alone.
  if (qint32(AFontColor) > 0)
    SetFontColor(ASutun, ASatir, AFontColor);
  if (qint32(ABackcolor) > 0)
    SetBackColor(ASutun, ASatir, ABackcolor);
  if (AHucreHiza != hhNone)
    SetHucreHiza(ASutun, ASatir, AHucreHiza);
  // The three font switches have three states: a negative number leaves the cell as it is, 1 turns
  // the style on and any other number, such as 0, turns it off.
  if (AFontBold >= 0)
    SetFontBold(ASutun, ASatir, AFontBold == 1);
  if (AFontItalic >= 0)
    SetFontItalic(ASutun, ASatir, AFontItalic == 1);
  if (AFontUnderline >= 0)
    SetFontUnderline(ASutun, ASatir, AFontUnderline == 1);
}

void TDkExcel::SetDegerExt(int ASutun, int ASatir, long double AValue, const QString &ADisplayFormat) {
  Q_UNUSED(ADisplayFormat); // Calc keeps the cell's format
  WorkBook()->SetCellValue(FWorkSheet, ASutun - 1, ASatir - 1, double(AValue));
}

void TDkExcel::SetValue(int ASutun, int ASatir, const QString &AValue) {
  THucreOzellikRec Rec;
  AssignHucreOzellikleri(Rec);
  QString Value = AValue;
  bool Yazilsin = true;
  // The handler works on copies of the default look and of the value. It may change both or clear
  // Yazilsin, and then the cell gets neither the value nor the look.
  if (OnSetValue)
    OnSetValue(ASutun, ASatir, Rec, Value, Yazilsin);
  if (!Yazilsin)
    return;
  SetHucreOzellikleri(ASutun, ASatir, Rec);
  WorkBook()->SetCellString(ActiveSheetOf(true), ASutun - 1, ASatir - 1, Value);
}

void TDkExcel::SetValue(int ASutun, int ASatir, const QString &AValue, const THucreOzellikRec &AHucreOzellik) {
  // A copy, so that what the handler changes does not reach the caller's record.
  THucreOzellikRec Rec = AHucreOzellik;
  QString Value = AValue;
  bool Yazilsin = true;
  if (OnSetValue)
    OnSetValue(ASutun, ASatir, Rec, Value, Yazilsin);
  if (!Yazilsin)
    return;
  SetValueEncrypt(ASutun, ASatir, Value);
  SetHucreOzellikleri(ASutun, ASatir, Rec);
}

void TDkExcel::SetHucreOzellikleri(int ASutun, int ASatir, const THucreOzellikRec &AHucreOzellik) {
  const THucreFontRec &F = AHucreOzellik.Font;
  if (AHucreOzellik.Format != hfNone)
    SetHucreFormati(ASutun, ASatir, AHucreOzellik.Format);
  if (F.Size >= 0)
    SetFontSize(ASutun, ASatir, F.Size);
  if (!F.Name.isEmpty())
    SetFontName(ASutun, ASatir, F.Name);
  if (qint32(F.Color) > 0)
    SetFontColor(ASutun, ASatir, F.Color);
  if (qint32(F.BackColor) > 0)
    SetBackColor(ASutun, ASatir, F.BackColor);
  if (AHucreOzellik.Hiza != hhNone)
    SetHucreHiza(ASutun, ASatir, AHucreOzellik.Hiza);
  // A style without flags cannot mean "leave alone", as an empty name or a negative size does. The
  // three styles are therefore always written, and a flag that is not set turns its style off.
  SetFontBold(ASutun, ASatir, (F.Style & fsBold) != 0);
  SetFontItalic(ASutun, ASatir, (F.Style & fsItalic) != 0);
  SetFontUnderline(ASutun, ASatir, (F.Style & fsUnderline) != 0);
}

void TDkExcel::SetHucreOzellikleri(int ASutun, int ASatir, const THucreOzellikClass &AHucreOzellik) {
  // Here no value means "leave alone": each property is written as it stands, unlike in the
  // overload for the record.
  SetHucreFormati(ASutun, ASatir, AHucreOzellik.HucreFormati);
  SetFontSize(ASutun, ASatir, AHucreOzellik.Font.Size);
  SetFontName(ASutun, ASatir, AHucreOzellik.Font.Name);
  SetBackColor(ASutun, ASatir, AHucreOzellik.Color);
  SetFontColor(ASutun, ASatir, AHucreOzellik.Font.Color);
  SetHucreHiza(ASutun, ASatir, AHucreOzellik.HucreHiza);
  SetFontBold(ASutun, ASatir, (AHucreOzellik.Font.Style & fsBold) != 0);
  SetFontItalic(ASutun, ASatir, (AHucreOzellik.Font.Style & fsItalic) != 0);
  SetFontUnderline(ASutun, ASatir, (AHucreOzellik.Font.Style & fsUnderline) != 0);
}

void TDkExcel::AssignHucreOzellikleri(THucreOzellikRec &AHucreOzellikRec) const {
  AHucreOzellikRec.Font.Name = HucreOzellik.Font.Name;
  AHucreOzellikRec.Format = HucreOzellik.HucreFormati;
  AHucreOzellikRec.Font.Size = HucreOzellik.Font.Size;
  AHucreOzellikRec.Font.Color = HucreOzellik.Font.Color;
  // The class keeps the cell's background in Color, while the record keeps it with the font. The
  // overload that goes from record to class crosses back in the same way.
  AHucreOzellikRec.Font.BackColor = HucreOzellik.Color;
  AHucreOzellikRec.Font.Style = HucreOzellik.Font.Style;
  AHucreOzellikRec.Hiza = HucreOzellik.HucreHiza;
}

void TDkExcel::AssignHucreOzellikleri(const THucreOzellikClass *AKaynak, THucreOzellikClass *AHedef) {
  if (AKaynak && AHedef)
    *AHedef = *AKaynak;
}

void TDkExcel::AssignHucreOzellikleri(const THucreOzellikRec &AHucreOzellikRec, THucreOzellikClass *AHedef) {
  if (!AHedef)
    return;
  AHedef->HucreFormati = AHucreOzellikRec.Format;
  AHedef->HucreHiza = AHucreOzellikRec.Hiza;
  AHedef->Font.Name = AHucreOzellikRec.Font.Name;
  AHedef->Font.Size = AHucreOzellikRec.Font.Size;
  AHedef->Font.Color = AHucreOzellikRec.Font.Color;
  AHedef->Font.Style = AHucreOzellikRec.Font.Style;
  AHedef->Color = AHucreOzellikRec.Font.BackColor;
}

void TDkExcel::SetBackColor(int ASutun, int ASatir, TColor AValue) {
  WorkBook()->SetCellProperty(FWorkSheet, ASutun - 1, ASatir - 1, QStringLiteral("CellBackColor"),
                              DkExcelCalcRgb(AValue));
}

void TDkExcel::SetFontColor(int ASutun, int ASatir, TColor AValue) {
  WorkBook()->SetCellProperty(FWorkSheet, ASutun - 1, ASatir - 1, QStringLiteral("CharColor"), DkExcelCalcRgb(AValue));
}

void TDkExcel::SetFontName(int ASutun, int ASatir, const QString &AValue) {
  WorkBook()->SetCellProperty(FWorkSheet, ASutun - 1, ASatir - 1, QStringLiteral("CharFontName"), AValue);
}

void TDkExcel::SetFontSize(int ASutun, int ASatir, int AValue) {
  // The office's properties are typed: CharHeight and CharWeight are floats and CharUnderline is a
  // short, so the values are passed in just those types and not as int.
  WorkBook()->SetCellProperty(FWorkSheet, ASutun - 1, ASatir - 1, QStringLiteral("CharHeight"), float(AValue));
}

void TDkExcel::SetHucreHiza(int ASutun, int ASatir, THucreHiza AHucreHiza) {
  // An enum value outside the table is moved to its nearest end, so the lookup stays inside the
  // array. SetHucreFormati guards its table of six in the same way.
  WorkBook()->SetCellParaAdjust(FWorkSheet, ASutun - 1, ASatir - 1, DkCalcParaAdjust[std::clamp(int(AHucreHiza), 0, 3)]);
}

void TDkExcel::SetHucreFormati(int ASutun, int ASatir, THucreFormati AHucreFormati) {
  WorkBook()->SetCellProperty(FWorkSheet, ASutun - 1, ASatir - 1, QStringLiteral("NumberFormat"),
                              DkCalcNumberFormats[std::clamp(int(AHucreFormati), 0, 5)]);
}

void TDkExcel::SetFontBold(int ASutun, int ASatir, bool AValue) {
  // The office's weight 0 is "unknown": off is the normal weight.
  WorkBook()->SetCellProperty(FWorkSheet, ASutun - 1, ASatir - 1, QStringLiteral("CharWeight"),
                              float(AValue ? 150 : 100));
}

void TDkExcel::SetFontItalic(int ASutun, int ASatir, bool AValue) {
  WorkBook()->SetCellItalic(FWorkSheet, ASutun - 1, ASatir - 1, AValue);
}

void TDkExcel::SetFontUnderline(int ASutun, int ASatir, bool AValue) {
  WorkBook()->SetCellProperty(FWorkSheet, ASutun - 1, ASatir - 1, QStringLiteral("CharUnderline"),
                              QVariant::fromValue<short>(AValue ? 1 : 0));
}

void TDkExcel::SetColumsAutoWidth(int ASutun) {
  WorkBook()->SetColumnProperty(FWorkSheet, ASutun - 1, QStringLiteral("OptimalWidth"), true);
}

void TDkExcel::SetColumsWidth(int ASutun, int ABoyut) {
  // The office measures in hundredths of a millimetre, and the factor is about 28.37 for each unit
  // of ABoyut: 100 gives 2836, the fraction being cut off. SetRowsHeight uses the same factor.
  WorkBook()->SetColumnProperty(FWorkSheet, ASutun - 1, QStringLiteral("Width"), int(ABoyut * 4000.0 / 141.0));
}

void TDkExcel::SetRowsHeight(int ASatir, int ABoyut) {
  WorkBook()->SetRowProperty(FWorkSheet, ASatir - 1, QStringLiteral("Height"), int(ABoyut * 4000.0 / 141.0));
}

void TDkExcel::SetAutoWidth() {
  // The count is taken once, before the loop: the first SetColumsAutoWidth may load the document,
  // and UsedColums would then answer from there instead of from the map.
  const int N = UsedColums();
  for (int C = 1; C <= N; ++C)
    SetColumsAutoWidth(C);
}

void TDkExcel::SelectRows(const QString &AIlkSatir, const QString &ASonsatir) {
  WorkBook()->SelectRange(AIlkSatir + QLatin1Char(':') + ASonsatir);
}

void TDkExcel::SatirGruplandir(const QString &AIlkSatir, const QString &ASonsatir) {
  SelectRows(AIlkSatir, ASonsatir);
  const int First = DkExcelRowNumber(AIlkSatir), Last = DkExcelRowNumber(ASonsatir);
  // "3" and "7" group the rows with the indexes 2 to 6. A text that is no row number gives 0, and
  // then, as with a reversed range, the rows are selected but not grouped.
  if (First > 0 && Last >= First)
    WorkBook()->GroupRows(FWorkSheet, First - 1, Last - 1);
}

void TDkExcel::SetHucreBirlestir(const QString &AIlkHucre, const QString &ASonHucre) {
  const QString Range = AIlkHucre + QLatin1Char(':') + ASonHucre;
  Office::TOfficeSpreadsheet *D = WorkBook();
  D->SelectRange(Range);
  D->MergeRange(FWorkSheet, Range, true);
}

void TDkExcel::AddSheet(const QString &ASheetName) {
  if (ExcelTuru() != MSExcel)
    return;
  // Excel adds the sheet before the active one; item SayfaNo is then the new sheet.
  Office::TOfficeSpreadsheet *D = WorkBook();
  // The upper limit is the count itself, so that a sheet can be added at the end. With 3 sheets
  // and SayfaNo 5 the new one goes to index 3; the count is then 4, and the next line gives index
  // 3 again, the new sheet.
  D->InsertSheet(ASheetName, std::clamp(FSayfaNo - 1, 0, D->SheetCount()));
  FWorkSheet = std::clamp(FSayfaNo - 1, 0, D->SheetCount() - 1);
}

void TDkExcel::DeleteSheet(int ASheetIndex) {
  Office::TOfficeSpreadsheet *D = WorkBook();
  // ASheetIndex starts at 1 with MSExcel and at 0 otherwise, so 2 removes the second sheet in one
  // case and the third in the other.
  if (ExcelTuru() == MSExcel) {
    D->RemoveSheet(ASheetIndex - 1);
    if (D->SheetCount() > 0)
      FWorkSheet = 0;
  } else {
    D->RemoveSheet(ASheetIndex);
    // If the last sheet was the current one, FWorkSheet moves back to the new last: with 3 sheets
    // and index 2, removing one gives min(2, 1) = 1.
    FWorkSheet = std::min(FWorkSheet, D->SheetCount() - 1);
  }
}

void TDkExcel::Save() {
  try {
    Office::TOfficeSpreadsheet *D = WorkBook();
    if (!D)
      DkExcelNotConnected();
    // A new workbook made for MSExcel has no path until SaveAs has given it one, so SaveAs has to
    // come first there.
    if (FDocPath.isEmpty())
      throw Exception(QStringLiteral("Excel dosyasının adı yok : %1").arg(FDosyaAdi));
    D->Store();
  } catch (const Exception &E) {
    // The office is ended and the references released; Active keeps its value.
    CloseOffice();
    // Only the message is carried on. The caller gets a plain Exception, whatever more specific
    // type was raised inside.
    throw Exception(E.Message);
  }
}

void TDkExcel::SaveAs(const QString &ADosyaAdi) {
  try {
    Office::TOfficeSpreadsheet *D = WorkBook();
    if (!D)
      DkExcelNotConnected();
    D->StoreAs(ADosyaAdi);
    // The path changes only after the document has been stored, so a failed SaveAs does not
    // redirect a later load to a file that was never written.
    FDocPath = ADosyaAdi;
  } catch (const Exception &E) {
    CloseOffice();
    throw Exception(E.Message);
  }
}
