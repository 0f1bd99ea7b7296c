/*
 * Turns the visible columns and the records of a grid into spreadsheet text, a workbook, XML, an
 * HTML page or an HTML string for a mail. Each output first checks that the dataset is active,
 * collects its columns once and then hands a lambda to TGridWalk::Run, which moves the dataset's
 * own cursor and calls the lambda for each record. The text outputs gather their lines in memory
 * and write the file only after the walk, while the workbook grows under a temporary name until
 * Save. The walk lets messages run between records, so the dataset may close under it; it then
 * raises, and the writing step is not reached. A finished file is opened in a program, and the
 * user is told when that fails.
 */
#include "dklib/controls/grid/DkGridOutputU.h"

#include "dklib/controls/DKProgressU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/general/DkGenelU.h"
#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ComCtrls.h"
#include "platform/vcl/Application.h"
#include "platform/ui/Controls.h"
#include "platform/win/Shell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>

#include <xlsxwriter.h>

#include <functional>
#include <vector>

// ---------------------------------------------------------------------------------------
// The shared routines.

QString DkGridOutput::OfficeLockFileName(const QString &AFileName) {
  // "/home/a/rapor1.txt" gives "/home/a/.~lock.rapor1.txt#". A relative name is resolved against
  // the current folder.
  const QFileInfo Info(AFileName);
  return Info.absolutePath() + QStringLiteral("/.~lock.") + Info.fileName() + QLatin1Char('#');
}

// Only the existence of the lock file counts, so one left behind by a crash also marks the name as
// held.
bool DkGridOutput::HeldBySpreadsheet(const QString &AFileName) {
  // Linux has no file locks that keep a writer out; the office suite's lock file stands
  // for the spreadsheet holding the file open.
  return QFileInfo::exists(OfficeLockFileName(AFileName));
}

// Tries ABase with 1, 2 and so on up to AMaxNumber. An existing file that is writable and not held
// counts as free: with "rapor" and ".txt", rapor1.txt is used again for each export until the
// spreadsheet holds it, and then rapor2.txt is taken.
QString DkGridOutput::FirstFreeFileName(const QString &ABase, const QString &AExt, int AMaxNumber) {
  for (int N = 1; N <= AMaxNumber; ++N) {
    const QString Name = ABase + IntToStr(N) + AExt;
    if (HeldBySpreadsheet(Name))
      continue;
    QFile Probe(Name);
    const bool Existed = Probe.exists();
    // ReadWrite opens without truncating, so the probe leaves the content of an existing file
    // alone. A file that came into being only through the probe is removed again.
    if (Probe.open(QIODevice::ReadWrite)) {
      Probe.close();
      if (!Existed)
        Probe.remove();
      return Name;
    }
  }
  // Reached when no number fits, or when AMaxNumber is below 1. The message names the file with
  // number 1, whichever names were tried.
  throw EFCreateError(QStringLiteral("Cannot create file \"%1\".").arg(ABase + QStringLiteral("1") + AExt));
}

bool DkGridOutput::OpenInSpreadsheet(const QString &AFileName, bool AForEditing) {
  // "Excel.exe" and "scalc.exe" of Windows: the office suite's spreadsheet on the PATH.
  const QString Office = QStandardPaths::findExecutable(QStringLiteral("libreoffice"));
  // The parameters travel as one string, so the file name is quoted to stay a single argument when
  // it holds blanks. Without the suite the file goes to ShellExec, and AForEditing then has no
  // effect.
  if (!Office.isEmpty())
    return ShellExecuteEx(Office,
                          QStringLiteral("--calc ") + (AForEditing ? QStringLiteral("-o ") : QString()) +
                              ShellQuote(AFileName),
                          1, QStringLiteral("open"));
  return TDkGenelCmp::ShellExec(AFileName, QString());
}

// The file is already saved when this is called, so a failed opening is only a message and no
// exception. The global component stands in when the grid has none; without either, nothing is
// shown.
void DkGridOutput::TellUnopened(bool AOpened, const QString &AFileName, TDkGenelCmp *AGenel) {
  TDkGenelCmp *G = AGenel ? AGenel : gDkGenelCmp;
  if (AOpened || !G)
    return;
  G->MesajBilgi(G->_(QStringLiteral("Dosya kaydedildi, ancak açacak bir program bulunamadı:")) + QLatin1Char(' ') +
                    QDir::toNativeSeparators(AFileName),
                1);
}

// Keeps only the decimals of the display format, behind a fixed leading zero. "#,##0.00" has its
// dot at index 5, gives "0,00" and after the swap "0.00"; "0.00;-0.00" is cut at the semicolon and
// gives "0.00" as well. An empty format gives an empty string, which ExcelAktar takes as no number
// format.
QString DkGridOutput::ExcelNumberFormat(const QString &ADisplayFormat) {
  if (ADisplayFormat.isEmpty())
    return QString();
  const qsizetype Dot = ADisplayFormat.indexOf(QLatin1Char('.'));
  // A display format without decimals: whole numbers.
  if (Dot < 0)
    return QStringLiteral("0");
  QString Local = (QStringLiteral("0,") + ADisplayFormat.mid(Dot + 1)).left(10);
  const qsizetype Semi = Local.indexOf(QLatin1Char(';'));
  if (Semi >= 0)
    Local.truncate(Semi);
  // The Turkish notation swaps the decimal and the thousands separator of the workbook's.
  QString Result;
  for (QChar C : Local)
    Result += C == QLatin1Char(',') ? QLatin1Char('.') : C == QLatin1Char('.') ? QLatin1Char(',') : C;
  return Result;
}

// The sequence that ends a CDATA section cannot stand inside one, so it is split over two
// sections. A parser joins them again and reads the original text.
QString DkGridOutput::CData(const QString &AText) {
  QString T = AText;
  T.replace(QStringLiteral("]]>"), QStringLiteral("]]]]><![CDATA[>"));
  return QStringLiteral("<![CDATA[") + T + QStringLiteral("]]>");
}

QString DkGridOutput::HtmlEscape(const QString &AText) {
  QString T = AText;
  // The ampersand has to come first: after the other two it would also change the entities they
  // insert, and "<" would end as "&amp;lt;".
  T.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
  T.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
  T.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
  return T;
}

// The book is written under a name with "~" in front, in the same folder: "/a/rapor0.xlsx" is
// built as "/a/~rapor0.xlsx". The final rename therefore stays within one folder, and a remainder
// of that temporary name is deleted first.
DkGridOutput::TWorkbookFile::TWorkbookFile(const QString &AFileName)
    : FFileName(AFileName), FTempName(ExtractFilePath(AFileName) + QStringLiteral("~") + ExtractFileName(AFileName)) {
  QFile::remove(FTempName);
  FBook = workbook_new(QFile::encodeName(FTempName).constData());
  if (!FBook)
    throw EFCreateError(QStringLiteral("Cannot create file \"%1\".").arg(FFileName));
}

DkGridOutput::TWorkbookFile::~TWorkbookFile() {
  // FBook is still set here only when Save was not called, for example because a cell could not be
  // written. workbook_close frees the book but also writes the temporary file, so the file is
  // removed after it.
  if (FBook) {
    workbook_close(FBook);
    QFile::remove(FTempName);
  }
}

void DkGridOutput::TWorkbookFile::Save() {
  lxw_workbook *B = FBook;
  // Cleared before closing, because workbook_close frees the book even when it reports an error.
  // If FBook were still set when the exception leaves, the destructor would close it a second
  // time.
  FBook = nullptr;
  const lxw_error Closed = workbook_close(B);
  if (Closed != LXW_NO_ERROR) {
    QFile::remove(FTempName);
    throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(FFileName, QString::fromUtf8(lxw_strerror(Closed))));
  }
  // QFile::rename does not replace an existing file, so the old workbook has to go first. This
  // happens only after the new one has been closed without an error.
  QFile::remove(FFileName);
  if (!QFile::rename(FTempName, FFileName)) {
    QFile::remove(FTempName);
    throw EFCreateError(QStringLiteral("Cannot create file \"%1\".").arg(FFileName));
  }
}

// 32767 characters is the most a workbook cell holds; the library refuses a longer string, which
// CheckXlsx would turn into an exception. The result is a temporary, so c_str() on it is valid
// only within the calling statement.
std::string DkGridOutput::XlsxText(const QString &AText) { return AText.left(32767).toStdString(); }

// Turns a library error code into an exception. Leaving ExcelAktar that way destroys the unsaved
// TWorkbookFile, which removes its temporary file.
void DkGridOutput::CheckXlsx(int AError) {
  if (AError != LXW_NO_ERROR)
    throw Exception(QString::fromUtf8(lxw_strerror(lxw_error(AError))));
}

namespace {

using namespace DkGridOutput;

const QString Tab = QStringLiteral("\t");
const QString CrLf = QStringLiteral("\r\n");

// A grid without a general component gets the text untranslated.
QString Tr(const TDKRXDBGrid &AGrid, const QString &AText) {
  return AGrid.DkGenel1() ? AGrid.DkGenel1()->_(AText) : AText;
}

// A column of the output: the grid's column and its field.
struct TOutColumn {
  TColumn *Column;
  // May be nullptr for a column without a field; code that uses it has to allow for that.
  TField *Field;
};

// Hidden columns are left out and the grid's order is kept. The result holds plain pointers that
// the outputs use during the whole walk, so the grid's columns must not be deleted before it ends.
std::vector<TOutColumn> OutputColumns(TDKRXDBGrid &AGrid) {
  std::vector<TOutColumn> R;
  for (int I = 0; I < AGrid.Columns().Count(); ++I) {
    TColumn *C = AGrid.Columns().Items(I);
    if (C->Visible())
      R.push_back({C, C->Field()});
  }
  return R;
}

// The cell text: the display text (blob and memo fields: the whole text), TABs as blanks.
QString CellText(const TField *AField) {
  if (!AField)
    return QString();
  QString T = dynamic_cast<const TBlobField *>(AField) ? AField->AsString() : AField->DisplayText();
  // A TAB separates the cells of the spreadsheet text, so one inside a value would push the rest
  // of its line one column on. XML and HTML use the same text and get the blank too.
  T.replace(QLatin1Char('\t'), QLatin1Char(' '));
  return T;
}

// Decided by the field's class. A null pointer gives false, since dynamic_cast passes null
// through.
bool IsNumber(const TField *AField) {
  return dynamic_cast<const TFloatField *>(AField) || dynamic_cast<const TIntegerField *>(AField);
}

// A timestamp column gives two cells in the spreadsheet text: a date-time field (a
// database TIMESTAMP) that is no custom field column.
bool IsStamp(const TField *AField) {
  return AField && (AField->DataType() == ftDateTime || AField->DataType() == ftTimeStamp) &&
         !AField->FieldName().contains(QStringLiteral("OZELALANTANIM_"));
}

// The walk over every record, with the progress bar on the grid's status bar.
class TGridWalk {
public:
  // No statement: no progress bar.
  TGridWalk(TDKRXDBGrid &AGrid, const QString &AStatement) {
    FDataSet = AGrid.DataSet();
    TStatusBar *Bar = AGrid.StatusBar();
    if (!Bar || AStatement.isEmpty())
      return;
    // Set only when a progress bar is made, so the destructor leaves the status bar alone for a
    // silent walk.
    FBar = Bar;
    FProgress = new TDKProgress(nullptr);
    TDkGenelCmp::SBarProgressOlst(FProgress, Bar, 230, Tr(AGrid, AStatement));
    // The first 230 pixels stay free for the statement. On a bar 1000 wide the progress bar takes
    // 768 and ends 2 pixels before the right edge.
    FProgress->SetBounds(230, 2, Bar->Width() - 232, Bar->Height() - 2);
    FProgress->SetForeColor(ColorToQColor(0x00FF0000));
    FProgress->SetPosition(0);
    // The maximum is the number shown in the second panel; without that panel, or with other text
    // in it, it is 0.
    FProgress->SetMax(Bar->PanelCount() > 1 ? StrToIntDef(Trim(Bar->Panels(1)->Text()), 0) : 0);
    FProgress->SetVisible(true);
  }
  // Both pointers are QPointers because the form may go while messages run. A progress bar that
  // was already destroyed reads as null, and deleting null does nothing.
  ~TGridWalk() {
    // The progress bar goes and the status bar's first part shows its text again.
    delete FProgress.data();
    if (TStatusBar *Bar = FBar) {
      if (Bar->PanelCount() > 0)
        Bar->Panels(0)->SetText(Bar->Panels(0)->Text());
      else
        Bar->SetSimpleText(QString());
    }
  }
  TGridWalk(const TGridWalk &) = delete;
  TGridWalk &operator=(const TGridWalk &) = delete;

  // ARecord for every record from the first to the last.
  void Run(const std::function<void()> &ARecord) {
    TDataSet *D = FDataSet;
    if (!D)
      return;
    // The scroll handler is taken off and the controls are disabled, so that neither follows each
    // step of the walk. Restore puts both back and calls the handler once for the record where the
    // cursor then stands; the walk does not return to the record it started from.
    TDataSetNotifyEvent KeptAfterScroll = std::move(D->AfterScroll);
    D->AfterScroll = nullptr;
    D->DisableControls();
    auto Restore = [&] {
      // D is a plain pointer, so FDataSet is asked first whether the dataset still exists.
      if (!FDataSet)
        return;
      D->EnableControls();
      D->AfterScroll = std::move(KeptAfterScroll);
      if (D->AfterScroll)
        D->AfterScroll(D);
    };
    try {
      int Done = 0;
      D->First();
      while (!D->Eof()) {
        ARecord();
        if (FProgress)
          FProgress->SetPosition(++Done);
        D->Next();
        // Keeps the window responsive, but handlers run here may close or destroy the dataset. The
        // test below must therefore come before the loop touches D again. Abort goes through the
        // catch block, so the handler and the controls are restored before the exception reaches
        // the output method.
        Application->ProcessMessages();
        // The dataset went while the messages ran: nothing half-written is kept.
        if (!FDataSet || !FDataSet->Active())
          Abort();
      }
    } catch (...) {
      Restore();
      throw;
    }
    Restore();
  }

private:
  TComponentRef<TDataSet> FDataSet{nullptr};
  QPointer<TStatusBar> FBar;
  QPointer<TDKProgress> FProgress;
};

bool Active(TDKRXDBGrid &AGrid) {
  TDataSet *D = AGrid.DataSet();
  return D && D->Active();
}

// A name without a folder part needs nothing created.
void MakeFolder(const QString &AFileName) {
  const QString Dir = ExtractFilePath(AFileName);
  if (!Dir.isEmpty())
    ForceDirectories(Dir);
}

// The spreadsheet text: the carriage returns (with the character after each) and the
// line feeds of a cell become blanks, its double quotes go.
QString SpreadsheetCell(QString AText) {
  // A line break of CR and LF becomes one blank, because the step after CR skips the LF: "a", CR,
  // LF, "b" gives "a b". Double quotes have to go because ExcelAktar may wrap the cell in ="...",
  // which an inner quote would end early.
  QString R;
  R.reserve(AText.size());
  for (qsizetype I = 0; I < AText.size(); ++I) {
    const QChar C = AText.at(I);
    if (C == QLatin1Char('\r')) {
      R += QLatin1Char(' ');
      ++I;
    } else if (C == QLatin1Char('\n'))
      R += QLatin1Char(' ');
    else if (C != QLatin1Char('"'))
      R += C;
  }
  return R;
}

QString HtmlBlanks(const QString &AText) {
  // The blanks are replaced after the escaping; the other way round, the ampersand of each
  // inserted entity would be escaped too.
  return HtmlEscape(AText).replace(QLatin1Char(' '), QStringLiteral("&nbsp"));
}

} // namespace

// ---------------------------------------------------------------------------------------
// The grid's outputs.

void TDKRXDBGrid::ExcelAktar(const QString &DosyaAdi, double MMSize, int DosyaDurum, const QString &ExcelSifreStr) {
  // DosyaAdi is a base name without an extension. With DosyaDurum 1 or 3 the result is tabbed
  // text, named with a number from 1 to 100 and ".txt", and 3 opens it for editing; other values
  // give a workbook named with "0.xlsx". The password takes part only in the text.
  Q_UNUSED(MMSize);
  if (!Active(*this))
    return;
  MakeFolder(DosyaAdi);
  const std::vector<TOutColumn> Cols = OutputColumns(*this);

  if (DosyaDurum == 1 || DosyaDurum == 3) {
    // Spreadsheet text.
    const QString Password = Trim(ExcelSifreStr);
    // A password of blanks alone counts as none, because it is trimmed first.
    const bool Cipher = !Password.isEmpty();
    const QString Tarihi = Tr(*this, QStringLiteral("Tarihi")), Saati = Tr(*this, QStringLiteral("Saati"));
    QStringList Lines;
    // 1. The titles, a timestamp column's twice; with a password the check value and the
    //    marker.
    QStringList Titles;
    // A timestamp column needs two titles because its records give two cells. "Kayıt Tarihi" is
    // followed by "Kayıt Saati"; a title without the translated word simply appears twice.
    for (const TOutColumn &C : Cols) {
      const QString Title = SpreadsheetCell(C.Column->Title().Caption());
      Titles << Title;
      if (IsStamp(C.Field))
        Titles << QString(Title).replace(Tarihi, Saati);
    }
    // These two cells stand behind the last title and only in this line, so the record lines still
    // match their titles.
    if (Cipher)
      Titles << TDkGenelCmp::MadSifrele(ExcelSifreKontrolDegeri(), Password) << ExcelSifreIsareti();
    Lines << Titles.join(Tab);
    // 2. One line per record.
    TGridWalk Walk(*this, QStringLiteral("Excel e Aktarılıyor... "));
    Walk.Run([&] {
      QStringList Cells;
      // AKeepZeros is set for string fields: "007" is written as ="007", a formula whose result is
      // text, so the spreadsheet does not turn it into the number 7. Ciphered cells are not
      // wrapped.
      auto Add = [&](const QString &AText, bool AKeepZeros) {
        QString T = SpreadsheetCell(AText);
        // The cipher works on the ANSI text, which has no "₺": it becomes "TL" first, as
        // it does in the plain text.
        if (Cipher)
          T = TDkGenelCmp::MadSifrele(T.replace(QStringLiteral("₺"), QStringLiteral("TL")), Password);
        else if (AKeepZeros && T.startsWith(QLatin1Char('0')))
          T = QStringLiteral("=\"") + T + QLatin1Char('"');
        Cells << T;
      };
      for (const TOutColumn &C : Cols) {
        // Must use the same test as the titles, or the columns would shift. An empty timestamp
        // still adds two empty cells for that reason. Dates are added without the zero protection,
        // so "05.03.2024" stays a plain value and not a text formula.
        if (IsStamp(C.Field)) {
          const TDateTime V = C.Field->IsNull() ? 0 : C.Field->AsDateTime();
          Add(V > 0 ? FormatDateTime(FormatSettings.ShortDateFormat, V) : QString(), false);
          Add(V > 0 ? FormatDateTime(FormatSettings.ShortTimeFormat, V) : QString(), false);
        } else
          Add(CellText(C.Field), dynamic_cast<const TStringField *>(C.Field) != nullptr);
      }
      Lines << Cells.join(Tab);
    });
    QString Text = Lines.join(CrLf) + CrLf;
    // Covers the titles and the plain cells; in ciphered cells the sign was replaced before the
    // cipher.
    Text.replace(QStringLiteral("₺"), QStringLiteral("TL"));
    // 3. The first name that can be written and that the spreadsheet does not hold.
    const QString FileName = FirstFreeFileName(DosyaAdi, QStringLiteral(".txt"), 100);
    // The name was chosen only after the walk, so an aborted walk leaves no file and the lock is
    // checked just before the writing.
    WriteTextFile(FileName, Text, TEncoding::Unicode, true);
    // 4. The spreadsheet opens it.
    TellUnopened(OpenInSpreadsheet(FileName, DosyaDurum == 3), FileName, DkGenel1());
    return;
  }

  // A workbook.
  const QString FileName = DosyaAdi + QStringLiteral("0.xlsx");
  const TCursorGuard Wait(crHourGlass);
  // If a cell or the walk raises, Book is destroyed without Save and an older workbook of this
  // name stays as it was.
  TWorkbookFile Book(FileName);
  lxw_worksheet *Sheet = workbook_add_worksheet(Book.Book(), nullptr);
  // The sheet and the formats belong to the book and are freed with it, so they are not released
  // here and must not be used after Save.
  lxw_format *TitleFormat = workbook_add_format(Book.Book());
  format_set_bold(TitleFormat);
  format_set_align(TitleFormat, LXW_ALIGN_CENTER);
  // 2. Row 1: the titles; number columns take their number format.
  std::vector<lxw_format *> Formats;
  std::vector<int> Widths;
  // Formats and Widths run parallel to Cols, and the index is also the sheet column. Each pass has
  // to add exactly one entry to both, with a null format for a column that needs none.
  for (size_t I = 0; I < Cols.size(); ++I) {
    const QString Title = Cols[I].Column->Title().Caption();
    CheckXlsx(worksheet_write_string(Sheet, 0, lxw_col_t(I), XlsxText(Title).c_str(), TitleFormat));
    Widths.push_back(int(Title.size()));
    lxw_format *F = nullptr;
    const TField *Field = Cols[I].Field;
    if (IsNumber(Field)) {
      const QString Format = ExcelNumberFormat(Field->DisplayFormat);
      if (!Format.isEmpty()) {
        F = workbook_add_format(Book.Book());
        format_set_num_format(F, XlsxText(Format).c_str());
      }
    } else if (Field && IsDateTimeType(Field->DataType())) {
      // Dates are written as plain numbers further down, so without a format the cell would show a
      // day count.
      F = workbook_add_format(Book.Book());
      format_set_num_format(F, Field->DataType() == ftDate   ? "dd.mm.yyyy"
                               : Field->DataType() == ftTime ? "hh:mm:ss"
                                                             : "dd.mm.yyyy hh:mm:ss");
    }
    Formats.push_back(F);
  }
  // 3. The values from row 2: a number 0 leaves its cell empty.
  lxw_row_t Row = 0;
  TGridWalk Walk(*this, QStringLiteral("Excel e Aktarılıyor... "));
  Walk.Run([&] {
    // Row 0 holds the titles, so the first record goes to index 1, the sheet's second row.
    // Counting at the start keeps a row for a record whose cells are all empty.
    ++Row;
    for (size_t I = 0; I < Cols.size(); ++I) {
      const TField *F = Cols[I].Field;
      if (!F || F->IsNull())
        continue;
      const lxw_col_t Col = lxw_col_t(I);
      QString Shown;
      if (IsNumber(F)) {
        const double V = F->AsFloat();
        if (V == 0)
          continue;
        CheckXlsx(worksheet_write_number(Sheet, Row, Col, V, Formats[I]));
        Shown = F->DisplayText();
      } else if (F->DataType() == ftBoolean) {
        CheckXlsx(worksheet_write_boolean(Sheet, Row, Col, F->AsBoolean() ? 1 : 0, nullptr));
        Shown = F->DisplayText();
      } else if (IsDateTimeType(F->DataType())) {
        // The date-time value is a day count with the time as its fraction, which is also how a
        // workbook stores dates: 45000.5 shows as 15.03.2023 12:00:00.
        CheckXlsx(worksheet_write_number(Sheet, Row, Col, F->AsDateTime(), Formats[I]));
        Shown = F->DisplayText();
      } else {
        Shown = F->AsString();
        CheckXlsx(worksheet_write_string(Sheet, Row, Col, XlsxText(Shown).c_str(), nullptr));
      }
      // Collects the longest text of the column in characters, the title included. A title of 5
      // and a longest value of 8 give a width of 10 below; 255 is the widest a sheet column can
      // be.
      Widths[I] = std::max(Widths[I], int(Shown.size()));
    }
  });
  // 4. Every column fitted to its texts; the file replaces the old one whole.
  for (size_t I = 0; I < Cols.size(); ++I)
    CheckXlsx(worksheet_set_column(Sheet, lxw_col_t(I), lxw_col_t(I), std::min(255, Widths[I] + 2), nullptr));
  // Has to come after the last use of Sheet and before the opening. It raises when the file cannot
  // be replaced, and then nothing is opened.
  Book.Save();
  TellUnopened(OpenInSpreadsheet(FileName, false), FileName, DkGenel1());
}

void TDKRXDBGrid::ExportToXML(const QString &DosyaAdi) {
  if (!Active(*this))
    return;
  MakeFolder(DosyaAdi);
  const std::vector<TOutColumn> Cols = OutputColumns(*this);
  QStringList Lines{QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"),
                    QStringLiteral("<ROWS>")};
  TGridWalk Walk(*this, QStringLiteral("XML e Aktarılıyor..."));
  Walk.Run([&] {
    Lines << QStringLiteral("<ROW>");
    for (const TOutColumn &C : Cols) {
      // The field name itself becomes the element name, and only the value goes through CData. A
      // column without a field still gets its element, with an empty section, so the rows all have
      // the same elements.
      const QString Name = C.Column->FieldName();
      Lines << QLatin1Char('<') + Name + QLatin1Char('>') + CData(CellText(C.Field)) + QStringLiteral("</") + Name +
                   QLatin1Char('>');
    }
    Lines << QStringLiteral("</ROW>");
  });
  Lines << QStringLiteral("</ROWS>");
  // No number is added, so a repeated export uses the same name.
  const QString FileName = DosyaAdi + QStringLiteral(".xml");
  WriteTextFile(FileName, Lines.join(CrLf) + CrLf, TEncoding::UTF8, true);
  TellUnopened(TDkGenelCmp::ShellExec(FileName, QString()), FileName, DkGenel1());
}

void TDKRXDBGrid::HTMLAktar(const QString &DosyaAdi) {
  if (!Active(*this))
    return;
  MakeFolder(DosyaAdi);
  const std::vector<TOutColumn> Cols = OutputColumns(*this);
  QStringList Lines{
      QStringLiteral("<HTML>"),
      QStringLiteral("<STYLE TYPE=\"TEXT/CSS\"> TD {HEIGHT:12PX;FONT-FAMILY:TAHOMA;FONT-SIZE:12PX;BORDER-RIGHT:#000000 "
                     "1px Solid;BORDER-BOTTOM:#000000 1px Solid}  .ALIGNRIGHT {TEXT-ALIGN : RIGHT} .ALIGNCENTER "
                     "{TEXT-ALIGN:CENTER} </STYLE>"),
      QStringLiteral("<title>Rapor</title>"),
      QStringLiteral("<BODY>"),
      QStringLiteral("<TABLE BORDER= \"0\" CELLSPACING=\"0\" CELLPADDING=\"3\" style=\"BORDER-LEFT:#000000 1px "
                     "Solid;BORDER-TOP:#000000 1px Solid\">")};
  QString Title = QStringLiteral("<TR style=\"BACKGROUND=silver; color:black\">");
  for (const TOutColumn &C : Cols)
    Title += QStringLiteral("<TD><strong>") + HtmlBlanks(C.Column->Title().Caption()) + QStringLiteral("</strong></TD>");
  Lines << Title + QStringLiteral("</TR>");
  TGridWalk Walk(*this, QStringLiteral("HTML e Aktarılıyor..."));
  Walk.Run([&] {
    QString Line = QStringLiteral("<TR>");
    for (const TOutColumn &C : Cols) {
      const QString Text = CellText(C.Field);
      // A cell of blanks alone counts as empty too; it gets one fixed blank, and its alignment
      // plays no part.
      if (Trim(Text).isEmpty()) {
        Line += QStringLiteral("<TD>&nbsp</TD>");
        continue;
      }
      // The column's alignment decides, not the field's type. Left alignment needs no class.
      const TAlignment A = C.Column->Alignment();
      Line += A == taRightJustify ? QStringLiteral("<TD class=ALIGNRIGHT>")
              : A == taCenter     ? QStringLiteral("<TD class=ALIGNCENTER>")
                                  : QStringLiteral("<TD>");
      Line += HtmlBlanks(Text) + QStringLiteral("</TD>");
    }
    // Removes the double quotes of the values and of the markup alike, which is why the class
    // attributes above are written without quotes. The title row does not pass through here and
    // keeps its quoted style.
    Line.remove(QLatin1Char('"'));
    Lines << Line + QStringLiteral("</TR>");
  });
  Lines << QStringLiteral("</TABLE>") << QStringLiteral("</BODY> </HTML>");
  const QString FileName = DosyaAdi + QStringLiteral(".html");
  WriteTextFile(FileName, Lines.join(CrLf) + CrLf, TEncoding::UTF8, true);
  TellUnopened(TDkGenelCmp::ShellExec(FileName, QString()), FileName, DkGenel1());
}

// Returns the page as a string and writes no file; an inactive dataset gives an empty string. The
// styles stand in each cell, since many mail programs ignore a style block.
QString TDKRXDBGrid::MailHTMLAktar() {
  if (!Active(*this))
    return QString();
  const std::vector<TOutColumn> Cols = OutputColumns(*this);
  // Ends with the quote and bracket that close the tag, so further style text, such as the
  // alignment, must be put before it.
  const QString CellStyle =
      QStringLiteral("height:12px;font-family:Tahoma;font-size:12px;border-right:#000000 1px solid;border-bottom:#000000 "
                     "1px solid\">");
  QStringList Lines{QStringLiteral("<html>"), QStringLiteral("<title>Rapor</title>"), QStringLiteral("<body>"),
                    QStringLiteral("<table border= \"0\" cellspacing=\"0\" cellpadding=\"3\" style=\"border-left:#000000 "
                                   "1px solid;border-top:#000000 1px solid\">")};
  QString Title = QStringLiteral("<tr style=\"background: silver; color:black;font-weight: bold\">");
  for (const TOutColumn &C : Cols)
    Title += QStringLiteral("<td style=\"") + CellStyle + HtmlEscape(C.Column->Title().Caption()) + QStringLiteral("</td>");
  Lines << Title + QStringLiteral("</tr>");
  // The empty statement means no progress bar; the records are walked and messages run as in the
  // other outputs.
  TGridWalk Walk(*this, QString());
  Walk.Run([&] {
    QString Line = QStringLiteral("<tr>");
    for (const TOutColumn &C : Cols) {
      const TAlignment A = C.Column->Alignment();
      // The blank before the closing tag keeps the cell from being empty when the field has no
      // text.
      Line += QStringLiteral("<td style=\"") +
              (A == taRightJustify ? QStringLiteral("text-align:right;")
               : A == taCenter     ? QStringLiteral("text-align:center;")
                                   : QString()) +
              CellStyle + HtmlEscape(CellText(C.Field)) + QStringLiteral(" </td>");
    }
    Lines << Line;
  });
  Lines << QStringLiteral("</table></body> </html>");
  return Lines.join(CrLf);
}
