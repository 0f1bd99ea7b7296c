/*
 * Lays a text report out as pages of character lines and turns them into the line list for a
 * dot-matrix printer. Prepare calls Run twice, first to count the pages and then to draw them. Run
 * walks the data sets, adds up the sums and passes bands to PlaceBand, which breaks pages and lets
 * DrawBand write the labels into the last page of FPages. FLine is the next free row of that page.
 * DkTextPrint then wraps the pages in control codes, from which the printer bytes and the text
 * export are made.
 */
#include "dklib/dkrapor/engine/DkTextEngineU.h"

#include "dklib/dkrapor/files/DkrpModelU.h"
#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"
#include "platform/rtl/ProgramEnd.h"
#include "platform/rtl/SysUtils.h"

#include <QDateTime>

namespace {

bool DkTxtIsNumber(TFieldType T) {
  switch (T) {
  case ftSmallint: case ftInteger: case ftWord: case ftFloat: case ftCurrency: case ftBCD: case ftAutoInc:
  case ftLargeint: case ftFMTBcd:
    return true;
  default:
    return false;
  }
}

bool DkTxtIsDate(TFieldType T) { return T == ftDate || T == ftTime || T == ftDateTime || T == ftTimeStamp; }

// The labels of a band, in their order (labels of nested bands excluded).
QList<TDkrpComponent *> DkTxtPrintables(TDkrpComponent *ABand) {
  QList<TDkrpComponent *> L;
  // A Tag of -100 takes a label out of the report; Run skips detail and sub-detail bands by the
  // same mark.
  for (TDkrpComponent *C : ABand->Children())
    if (dynamic_cast<TZRPrintable *>(C) && C->Tag() != -100)
      L.append(C);
  return L;
}

// Writes AText into the line at AColumn (the line grows with blanks).
void DkTxtPut(QString &ALine, int AColumn, const QString &AText) {
  if (AColumn < 0 || AText.isEmpty())
    return;
  // The line is padded to the end of the new text first: "AB" with "XYZ" at column 4 grows to 7
  // cells and becomes "AB  XYZ". Text already in those cells is overwritten, so of two overlapping
  // labels the later one wins.
  if (ALine.size() < AColumn + AText.size())
    ALine = ALine.leftJustified(AColumn + int(AText.size()), QLatin1Char(' '));
  ALine.replace(AColumn, AText.size(), AText);
}

} // namespace

QString DkTextFoldTurkish(const QString &AText, bool ANoBreakSpace) {
  // From and To pair up by position and must stay equally long. Each letter is replaced by one
  // letter, so the text keeps its width in cells.
  static const QString From = QStringLiteral("ÇÖÜçöüĞğİıŞş");
  static const QString To = QStringLiteral("COUcouGgIiSs");
  QString R = AText;
  for (QChar &C : R) {
    const qsizetype I = From.indexOf(C);
    if (I >= 0)
      C = To[I];
    else if (ANoBreakSpace && C == QChar(0xA0))
      C = QLatin1Char(' ');
  }
  return R;
}

QString DkTextFieldText(TField *AField, const QString &AMask) {
  if (!AField)
    return QString();
  // A null field skips the mask, which would otherwise format it as a number or date it does not
  // hold.
  if (AMask.isEmpty() || AField->IsNull())
    return AField->DisplayText();
  if (DkTxtIsNumber(AField->DataType()))
    return FormatFloat(AMask, AField->AsFloat());
  if (DkTxtIsDate(AField->DataType()))
    return FormatDateTime(AMask, AField->AsDateTime());
  // A time held as text ("12:30:15") keeps its text.
  return AField->DisplayText();
}

TDkTextEngine::TDkTextEngine(TZReport *APage) : Page(APage) {}

// The first match wins, whatever the case of the name. The pointer goes into the Variables list,
// so adding or removing variables can make it invalid.
const TDkTextVariable *TDkTextEngine::FindVariable(const QString &AName) const {
  for (const TDkTextVariable &V : Variables)
    if (V.Name.compare(AName, Qt::CaseInsensitive) == 0)
      return &V;
  return nullptr;
}

// A page size of zero or less falls back to 80 columns and 66 lines.
int TDkTextEngine::Width() const { return Page->PageWidth() > 0 ? Page->PageWidth() : 80; }
int TDkTextEngine::Length() const { return Page->PageHeight() > 0 ? Page->PageHeight() : 66; }

int TDkTextEngine::FooterHeight() const {
  TZRBand *F = Page->BandOf(QStringLiteral("zbtPageFooter"));
  return F ? qMax(0, F->Height()) : 0;
}

// Both passes must break pages alike, or the printed page count would be wrong. The data sets are
// read twice, but OnLabelBeforePrint runs in the second pass alone, because DrawBand returns early
// in the first.
QList<QStringList> TDkTextEngine::Prepare() {
  // The counting pass, then the pages.
  FDraw = false;
  FPageCount = 0;
  Run();
  const int Count = int(FPages.size());
  FDraw = true;
  FPageCount = Count;
  Run();
  return FPages;
}

void TDkTextEngine::Run() {
  FPages.clear();
  FPageNumber = 0;
  FRecordNumber = 0;
  // Without this the second pass would go on adding to the sums of the first.
  for (TDkTextVariable &V : Variables)
    V.Sum = 0;
  NewPage();
  if (TZRBand *T = Page->BandOf(QStringLiteral("zbtTitle")))
    PlaceBand(T);
  QList<TZRSubDetail *> Subs;
  for (TDkrpComponent *C : Page->Children())
    if (auto *S = dynamic_cast<TZRSubDetail *>(C); S && S->Tag() != -100)
      Subs.append(S);
  TZRBand *Detail = nullptr;
  // With several detail bands the last one is used.
  for (TDkrpComponent *C : Page->Children())
    if (auto *B = dynamic_cast<TZRBand *>(C); B && !dynamic_cast<TZRSubDetail *>(C) && B->Tag() != -100 &&
                                              B->BandType().compare(QLatin1String("zbtDetail"), Qt::CaseInsensitive) == 0)
      Detail = B;
  auto Record = [&] {
    // The end of the program breaks a long run off between two records.
    if (ProgramEndRequested())
      Abort();
    // The sums are raised before the band is drawn, so a running total in the detail includes the
    // current record.
    Accumulate(Page);
    if (Detail)
      PlaceBand(Detail);
    for (TZRSubDetail *S : Subs) {
      TDataSet *D = DataSetOf ? DataSetOf(S) : nullptr;
      if (!D || !D->Active())
        continue;
      // The sub-detail's data set is walked from start to end for each master record; nothing here
      // filters it by the master.
      for (D->First(); !D->Eof(); D->Next()) {
        Accumulate(S);
        PlaceBand(S);
      }
    }
  };
  // No data set at all prints one record; a data set that is closed prints none.
  TDataSet *D = DataSetOf ? DataSetOf(Page) : nullptr;
  if (D && D->Active()) {
    // Puts the page's data set back on its record after the run, so the caller's position is kept.
    const TBookmark Mark = D->GetBookmark();
    for (D->First(); !D->Eof(); D->Next()) {
      Record();
      ++FRecordNumber;
    }
    if (!Mark.isEmpty())
      D->GotoBookmark(Mark);
  } else if (!D) {
    Record();
  }
  // The loop leaves the number one past the last record. After 3 records it goes from 3 to 2, so
  // the summary and last footer print 3, not 4.
  if (FRecordNumber > 0)
    --FRecordNumber;
  if (TZRBand *S = Page->BandOf(QStringLiteral("zbtSummary")))
    PlaceBand(S);
  EndPage();
}

void TDkTextEngine::Accumulate(TDkrpComponent *AMaster) {
  for (TDkTextVariable &V : Variables) {
    if (!V.Total)
      continue;
    // A sum takes its field and its master from the source variable. It grows just for records of
    // that master, and a null value adds nothing.
    const TDkTextVariable *S = FindVariable(V.Source);
    if (!S || S->Master != AMaster || !S->DataSet)
      continue;
    if (TField *F = S->DataSet->FindField(S->FieldName); F && !F->IsNull())
      V.Sum += F->AsFloat();
  }
}

void TDkTextEngine::NewPage() {
  FPages.append(QStringList());
  ++FPageNumber;
  FLine = qMax(0, Page->Margins() ? Page->Margins()->Top() : 0);
  // The headers go through PlaceBand, which exempts them from the page break; otherwise a header
  // that does not fit would call NewPage without end.
  if (TZRBand *H = Page->BandOf(QStringLiteral("zbtPageHeader")))
    PlaceBand(H);
  if (TZRBand *H = Page->BandOf(QStringLiteral("zbtColumnHeader")))
    PlaceBand(H);
}

void TDkTextEngine::EndPage() {
  QStringList &P = FPages.last();
  if (TZRBand *F = Page->BandOf(QStringLiteral("zbtPageFooter"))) {
    const int Bottom = Length() - (Page->Margins() ? qMax(0, Page->Margins()->Bottom()) : 0);
    // The footer sits at the bottom: with 66 lines, a bottom margin of 2 and a footer of 3 it
    // starts at row 61. If the content already runs lower, it follows the content.
    DrawBand(F, qMax(FLine, Bottom - FooterHeight()));
  }
  while (P.size() < Length())
    P.append(QString());
  for (QString &L : P) {
    while (L.endsWith(QLatin1Char(' ')))
      L.chop(1);
  }
}

void TDkTextEngine::PlaceBand(TZRBand *ABand) {
  const int H = qMax(0, ABand->Height());
  const int Bottom = Length() - (Page->Margins() ? qMax(0, Page->Margins()->Bottom()) : 0) - FooterHeight();
  const bool Header = ABand->BandType() == QLatin1String("zbtPageHeader") ||
                      ABand->BandType() == QLatin1String("zbtColumnHeader");
  // With 66 lines, no margins and a footer of 3, Bottom is 63: at row 60 a band of 3 lines still
  // fits and one of 4 moves to a new page. The check is made once, so a band taller than a page is
  // still placed.
  if (!Header && FLine + H > Bottom) {
    EndPage();
    NewPage();
  }
  DrawBand(ABand, FLine);
  FLine += H;
}

QString TDkTextEngine::VariableText(const QString &AName) const {
  const TDkTextVariable *V = FindVariable(AName);
  if (!V)
    return QString();
  if (V->Total) {
    if (!V->Mask.isEmpty())
      return FormatFloat(V->Mask, V->Sum);
    // Fifteen digits hide binary rounding: 0.1 + 0.2 prints as 0.3.
    return QString::number(V->Sum, 'g', 15);
  }
  if (!V->DataSet || !V->DataSet->Active())
    return QString();
  return DkTextFieldText(V->DataSet->FindField(V->FieldName), V->Mask);
}

void TDkTextEngine::DrawBand(TZRBand *ABand, int ALine) {
  if (!FDraw)
    return;
  QStringList &P = FPages.last();
  const int Left = Page->Margins() ? qMax(0, Page->Margins()->Left()) : 0;
  for (TDkrpComponent *C : DkTxtPrintables(ABand)) {
    QString Text;
    if (auto *S = dynamic_cast<TZRSystemLabel *>(C)) {
      const QString K = S->DataKind().toLower();
      const QDateTime Now = QDateTime::currentDateTime();
      // The order of the tests matters: "pagecount" also contains "page", and a kind with both
      // date and time would match either one alone.
      if (K.contains(QLatin1String("pagecount")))
        Text = QString::number(FPageCount);
      else if (K.contains(QLatin1String("page")))
        Text = QString::number(FPageNumber);
      else if (K.contains(QLatin1String("record")))
        Text = QString::number(FRecordNumber + 1);
      else if (K.contains(QLatin1String("date")) && K.contains(QLatin1String("time")))
        Text = Now.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
      else if (K.contains(QLatin1String("time")))
        Text = Now.toString(QStringLiteral("hh:mm:ss"));
      else if (K.contains(QLatin1String("date")))
        Text = Now.toString(QStringLiteral("dd.MM.yyyy"));
    } else if (auto *L = dynamic_cast<TZRLabel *>(C)) {
      // A label naming an unknown variable prints its caption.
      Text = L->Variable().isEmpty() || !FindVariable(L->Variable()) ? L->Caption() : VariableText(L->Variable());
    }
    bool DoPrint = true;
    // The handler gets the text before it is cut and aligned, so what it changes is still fitted
    // to the label's width.
    if (OnLabelBeforePrint)
      OnLabelBeforePrint(C, Text, DoPrint);
    if (!DoPrint)
      continue;
    // A label fills one row, so line breaks become blanks.
    Text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const int W = C->Width();
    if (W > 0) {
      // For a width of 10, "12.50" gets 5 blanks before it when right-aligned and 2 when centred;
      // longer text loses its end. A width of 0 leaves the text as it is.
      const QString A = static_cast<TZRPrintable *>(C)->Alignment().toLower();
      if (Text.size() > W)
        Text.truncate(W);
      else if (A.contains(QLatin1String("right")))
        Text = Text.rightJustified(W, QLatin1Char(' '));
      else if (A.contains(QLatin1String("center")))
        Text = QString(int((W - Text.size()) / 2), QLatin1Char(' ')) + Text;
    }
    const int Row = ALine + qMax(0, C->Top());
    // Rows below the page are dropped, which keeps the page at Length lines.
    if (Row >= Length())
      continue;
    while (P.size() <= Row)
      P.append(QString());
    DkTxtPut(P[Row], Left + qMax(0, C->Left()), Text);
  }
}

QByteArray TDkTextPrinter::Bytes() const {
  QByteArray R;
  for (int I = 0; I < Lines.size(); ++I) {
    if (I > 0)
      R += "\r\n";
    R += Lines[I].toLatin1();
  }
  return R;
}

QByteArray TDkTextPrinter::TxtExport() const {
  QStringList Out{QStringLiteral("***WIDTH=%1").arg(Width), QStringLiteral("***HEIGHT=%1").arg(Length),
                  QStringLiteral("***PAGECOUNT=%1").arg(PageCount)};
  // Starts at 1 to leave out the printer's start line.
  for (int I = 1; I < Lines.size(); ++I) {
    QString L = Lines[I];
    L.remove(QStringLiteral("\x1bG")).remove(QStringLiteral("\x1bH")).remove(QStringLiteral("\\="));
    if (L == QLatin1String("\f"))
      continue;
    Out.append(L);
  }
  return Out.join(QStringLiteral("\r\n")).toLatin1();
}

TDkTextPrinter DkTextPrint(const QList<QStringList> &APages, int AWidth, int ALength) {
  TDkTextPrinter P;
  P.Width = AWidth;
  P.Length = ALength;
  P.PageCount = int(APages.size());
  const bool Condensed = AWidth > 150;
  // The page length travels as a single byte, hence the mask; 66 lines are sent as character 66.
  P.Lines.append(QStringLiteral("\x1b@\x1b") + QLatin1Char('C') + QChar(ALength & 0xFF) +
                 (Condensed ? QString(QChar(15)) : QString()));
  // Every page is PageHeight lines, so the printer's page length (ESC "C") moves to the
  // next page by the lines; the report finish ejects the last one, whose blank lines at
  // the end are not sent.
  for (const QStringList &Page : APages)
    P.Lines.append(Page);
  // Stops at the start line, so a report of blank pages still keeps its reset codes.
  while (P.Lines.size() > 1 && P.Lines.last().isEmpty())
    P.Lines.removeLast();
  P.Lines.append((Condensed ? QString(QChar(18)) : QString()) + QLatin1Char('\f'));
  return P;
}
