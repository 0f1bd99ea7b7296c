/*
 * Lays one report page component out into prepared pages of drawing items measured in millimetres.
 * Prepare runs the whole layout twice, first to learn the page count and then to keep the items.
 * RunPass walks the records, and each band goes through PrintBand, which fires the events,
 * measures the stretch, breaks columns or pages and hands the band to PlaceBand and PrintControl.
 * The position (FY, FColumn, FBottom), the open groups and the aggregates are members shared by
 * these steps. A page break prints further bands from inside PrintBand, so the order in which
 * these members are changed matters.
 */
#include "dklib/dkrapor/engine/DkBandEngineU.h"

#include "dklib/dkrapor/engine/DkQrControlsU.h"
#include "dklib/dkrapor/files/DkrpModelU.h"
#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"
#include "platform/rtl/ProgramEnd.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Graphics.h"

#include <QDateTime>
#include <QBuffer>
#include <QFontMetricsF>

namespace {

// A pixel at 96 dpi is about 0.2646 mm, so 96 pixels make 25.4 mm.
constexpr double DkMmPerPx = 25.4 / 96.0;

using TDkEngFont = TDkEngFontKey;

// The font of a component over its parent's font: the parent's (ParentFont), or what the
// component stores of its own over it.
TDkEngFont DkEngFontOver(TDkrpComponent *C, const TDkEngFont &AParent) {
  // Starts from the parent's font and replaces only the parts the component stores, so a control
  // with just a colour keeps the parent's name and size.
  TDkEngFont F = AParent;
  const TDkrpValue *Name = C->Value(QStringLiteral("Font.Name"));
  const TDkrpValue *Size = C->Value(QStringLiteral("Font.Size"));
  const TDkrpValue *Height = C->Value(QStringLiteral("Font.Height"));
  const TDkrpValue *Style = C->Value(QStringLiteral("Font.Style"));
  const TDkrpValue *Color = C->Value(QStringLiteral("Font.Color"));
  const bool HasOwnFont = Name || Size || Height || Style || Color;
  // ParentFont wins over stored values: a control with both a Font.Name and ParentFont set still
  // prints in the parent's font.
  if (!HasOwnFont || C->BoolProp(QStringLiteral("ParentFont"), false))
    return F;
  if (Name && !Name->Text.isEmpty())
    F.Name = Name->Text;
  // A positive size in points wins. Otherwise the height is turned from pixels into points and its
  // sign is dropped, so a height of -16 gives 16 * 72 / 96 = 12 points.
  if (Size && C->IntProp(QStringLiteral("Font.Size"), 0) > 0)
    F.Size = C->IntProp(QStringLiteral("Font.Size"), 0);
  else if (Height && C->IntProp(QStringLiteral("Font.Height"), 0) != 0)
    F.Size = qAbs(C->IntProp(QStringLiteral("Font.Height"), 0)) * 72.0 / 96.0; // pixels at 96 dpi
  // A stored style replaces the parent's as a whole, so a stored empty set takes the parent's bold
  // away.
  if (Style) {
    const QStringList St = C->SetProp(QStringLiteral("Font.Style"));
    F.Style = (St.contains(QStringLiteral("fsBold")) ? int(fsBold) : 0) |
              (St.contains(QStringLiteral("fsItalic")) ? int(fsItalic) : 0) |
              (St.contains(QStringLiteral("fsUnderline")) ? int(fsUnderline) : 0) |
              (St.contains(QStringLiteral("fsStrikeOut")) ? int(fsStrikeOut) : 0);
  }
  // A colour that does not convert to a valid one prints black and does not fall back to the
  // parent's.
  if (Color) {
    const QColor Col = DkrpColor(C->IntProp(QStringLiteral("Font.Color"), 0));
    F.Color = Col.isValid() ? Col : QColor(Qt::black);
  }
  return F;
}

// The root of the font chain: page over this, band over page, control over band.
TDkEngFont DkEngDefaultFont() {
  TDkEngFont F;
  F.Name = QStringLiteral("DejaVu Sans");
  return F;
}

QFont DkEngQFont(const TDkEngFont &F) { return DkPrepLayoutFont(F.Name, F.Size, F.Style); }

// The classes PrintControl prints as text. After its own branches for shapes, pictures and codes,
// a class that is not in this list prints nothing.
bool DkEngIsLabelLike(const QString &K) {
  return K == QLatin1String("TQRLabel") || K == QLatin1String("TQRPLabel") || K == QLatin1String("TDkQrLabel") ||
         K == QLatin1String("TQRDBText") || K == QLatin1String("TQRPDBText") || K == QLatin1String("TDkQrDBText") ||
         K == QLatin1String("TQRExpr") || K == QLatin1String("TQRSysData") || K == QLatin1String("TQRMemo");
}

} // namespace

// A null field becomes an empty string and not zero. Accumulate skips empty strings for everything
// but COUNT, so such a value changes neither an average nor a minimum.
TDkExprValue DkrpFieldValue(TField *F) {
  if (F->IsNull())
    return TDkExprValue::Str(QString());
  switch (F->DataType()) {
  case ftSmallint:
  case ftInteger:
  case ftWord:
  case ftLargeint:
  case ftAutoInc:
    // Whole numbers stay integers here, which lets a SUM over them stay an integer too (see AllInt
    // in Accumulate).
    return TDkExprValue::Int(F->AsLargeInt());
  case ftFloat:
  case ftCurrency:
  case ftBCD:
  case ftFMTBcd:
    return TDkExprValue::Float(F->AsFloat());
  case ftBoolean:
    return TDkExprValue::Bool(F->AsBoolean());
  default:
    return TDkExprValue::Str(F->AsString());
  }
}



// The bytes hold a length byte, a class name of that length and then the picture data. With
// "TBitmap" the length is 7, the data starts at byte 8, and four more bytes are skipped before the
// bitmap itself, so decoding starts at byte 12.
QImage DkrpPictureImage(const TDkrpValue &AValue) {
  const QByteArray &B = AValue.Bytes;
  if (B.isEmpty())
    return QImage();
  const int N = quint8(B[0]);
  // The length must fit inside the bytes. If it does not, or the data after the name gives no
  // picture, the whole value is tried as a plain image file.
  if (N > 0 && N + 1 <= B.size()) {
    const QByteArray Class = B.mid(1, N);
    QByteArray Data = B.mid(1 + N);
    if (Class == "TBitmap" && Data.size() > 4)
      Data = Data.mid(4);
    const QImage I = QImage::fromData(Data);
    if (!I.isNull())
      return I;
  }
  return QImage::fromData(B);
}

// Writes the layout DkrpPictureImage reads: the length 9, "TPngImage", then the PNG data from byte
// 10 on.
TDkrpValue DkrpPictureValue(const QImage &AImage) {
  QByteArray Png;
  QBuffer Buf(&Png);
  Buf.open(QIODevice::WriteOnly);
  AImage.save(&Buf, "PNG");
  const QByteArray Class("TPngImage");
  TDkrpValue V;
  V.Type = TDkrpType::Binary;
  V.Bytes = char(Class.size()) + Class + Png;
  return V;
}

QColor DkrpColor(int AColor) { return ColorToQColor(TColor(quint32(AColor))); }

// Stored Size values are already millimetres and are used as they are; otherwise the pixel bounds
// are converted. One of Size.Width and Size.Height is enough to choose the first way, and the
// missing one then counts as 0. The result is relative to the parent.
QRectF DkrpRectMm(const TDkrpComponent *C) {
  if (C->Value(QStringLiteral("Size.Width")) || C->Value(QStringLiteral("Size.Height")))
    return QRectF(C->FloatProp(QStringLiteral("Size.Left"), 0), C->FloatProp(QStringLiteral("Size.Top"), 0),
                  C->FloatProp(QStringLiteral("Size.Width"), 0), C->FloatProp(QStringLiteral("Size.Height"), 0));
  return QRectF(C->Left() * DkMmPerPx, C->Top() * DkMmPerPx, C->Width() * DkMmPerPx, C->Height() * DkMmPerPx);
}

TDkBandEngine::TDkBandEngine(TQuickRep *APage) : FPage(APage) {}

TDkBandEngine::~TDkBandEngine() = default;

void TDkBandEngine::ReadPageSetUp() {
  TDkrpPage *P = FPage->Page();
  double W = P->Width(), L = P->Length();
  // Sides are swapped only while the page is still upright: 210 x 297 becomes 297 x 210, and a
  // page stored as 297 x 210 is not turned back.
  if (P->Orientation() == QLatin1String("poLandscape") && W < L)
    std::swap(W, L);
  FPageSize = QSizeF(W, L);
  FPrintable = QRectF(P->LeftMargin(), P->TopMargin(), W - P->LeftMargin() - P->RightMargin(),
                      L - P->TopMargin() - P->BottomMargin());
  // At least one column, since ColumnWidth divides by this number.
  FColumns = qMax(1, P->Columns());
  FColumnSpace = P->ColumnSpace();
}

// The gaps lie between the columns only: a printable width of 190 with two columns and a space of
// 10 gives (190 - 10) / 2 = 90.
double TDkBandEngine::ColumnWidth() const { return (FPrintable.width() - (FColumns - 1) * FColumnSpace) / FColumns; }

// The first band of the type. Sub-details and groups are passed over whatever type they carry,
// because PrintSubDetails and GroupsOf find those by their master.
TQRBand *TDkBandEngine::Band(const QString &AType) const {
  for (TQRBand *B : FBands)
    if (B->BandType() == AType && B->ClassName() != QLatin1String("TQRSubDetail") && !dynamic_cast<TQRGroup *>(B))
      return B;
  return nullptr;
}

// An empty name finds nothing, so an unset header or footer band never matches a band without a
// name.
TQRBand *TDkBandEngine::BandByName(const QString &AName) const {
  if (AName.isEmpty())
    return nullptr;
  for (TQRBand *B : FBands)
    if (B->Name().compare(AName, Qt::CaseInsensitive) == 0)
      return B;
  return nullptr;
}

// Tells whether a band flows through the columns or takes the full width. A child band follows its
// parent, and one that names itself as its parent counts as full width.
bool TDkBandEngine::IsColumnBand(TQRBand *B) const {
  const QString T = B->BandType();
  if (T == QLatin1String("rbChild")) {
    TQRBand *P = BandByName(B->IdentProp(QStringLiteral("ParentBand"), QString()));
    return P && P != B && IsColumnBand(P);
  }
  if (dynamic_cast<TQRGroup *>(B))
    return true;
  return T == QLatin1String("rbDetail") || T == QLatin1String("rbSubDetail") || T == QLatin1String("rbGroupHeader") ||
         T == QLatin1String("rbGroupFooter") || T == QLatin1String("rbColumnHeader") ||
         B->ClassName() == QLatin1String("TQRSubDetail");
}

// The handlers for the report and the bands run in both passes, so state they keep is driven twice
// per Prepare. The caller owns the returned report.
std::unique_ptr<TDkPreparedReport> TDkBandEngine::Prepare() {
  FBands.clear();
  // Bands tagged -100 are left out of the run altogether; controls with that tag are skipped in
  // the same way below.
  for (TDkrpComponent *C : FPage->Children())
    if (auto *B = dynamic_cast<TQRBand *>(C); B && B->Tag() != -100)
      FBands.append(B);
  // The expression labels that aggregate, and per band the controls that stretch and the
  // labels that reset after printing.
  FAggControls.clear();
  FStretchers.clear();
  FResetters.clear();
  FAlignedToBand.clear();
  FFramedBands.clear();
  auto Framed = [](TDkrpComponent *C) {
    return C->BoolProp(QStringLiteral("Frame.DrawTop"), false) || C->BoolProp(QStringLiteral("Frame.DrawBottom"), false) ||
           C->BoolProp(QStringLiteral("Frame.DrawLeft"), false) || C->BoolProp(QStringLiteral("Frame.DrawRight"), false);
  };
  FPageFramed = Framed(FPage);
  // These properties are looked up once here, because PrintBand and PlaceBand run again for every
  // record.
  for (TQRBand *B : FBands) {
    if (Framed(B))
      FFramedBands.insert(B);
    for (TDkrpComponent *C : B->Children()) {
      if (C->Tag() == -100)
        continue;
      if (C->BoolProp(QStringLiteral("AlignToBand"), false))
        FAlignedToBand.insert(C);
      // Only expressions with an aggregate are gathered, so Accumulate does not evaluate the other
      // labels for each record.
      if (C->ClassName() == QLatin1String("TQRExpr") && DkExprHasAggregate(C->TextProp(QStringLiteral("Expression"))))
        FAggControls.append(C);
      if (Stretches(C))
        FStretchers[B].append(C);
      if (C->BoolProp(QStringLiteral("ResetAfterPrint"), false))
        FResetters[B].append(C);
    }
  }
  auto Result = std::make_unique<TDkPreparedReport>();
  Result->Title = ReportTitle.isEmpty() ? FPage->ReportTitle() : ReportTitle;
  // 1. The counting pass.
  FPageCount = 0;
  FFinal = false;
  {
    // The pages of this pass are thrown away with the local report; only their number is kept.
    TDkPreparedReport Count;
    FOut = &Count;
    RunPass();
    FPageCount = Count.PageCount();
  }
  // 2. The final pass, with the page count known.
  FFinal = true;
  // From here on the items go to the report that is returned.
  FOut = Result.get();
  RunPass();
  // Both pointers lead into the result, which now passes to the caller, so they are dropped.
  FOut = nullptr;
  FCur = nullptr;
  return Result;
}

// Everything the first pass moved is set back here, so the final pass starts from the same state
// and breaks its pages on the same ground.
void TDkBandEngine::RunPass() {
  FPageNumber = 0;
  FDetailNo = 0;
  FCur = nullptr;
  FNewPageRequested = false;
  FAggs.clear();
  FOpenGroups.clear();
  TDataSet *Data = DataSetOf ? DataSetOf(FPage) : nullptr;
  // The rewind lets the second pass read the records again from the first one, and it comes before
  // the report event.
  if (Data && Data->Active())
    Data->First();
  if (OnReportBeforePrint)
    OnReportBeforePrint();
  ReadPageSetUp();
  StartPage();
  if (FBands.isEmpty()) {
    // A page without bands prints its own controls once, in page coordinates.
    if (!Data) {
      ++FDetailNo;
      const QRectF Whole(QPointF(0, 0), FCur->SizeMm);
      const TDkEngFont PageFont = DkEngFontOver(FPage, DkEngDefaultFont());
      for (TDkrpComponent *C : FPage->Children())
        if (C->Tag() != -100 && C->Enabled() && C->Visible())
          PrintControl(C, Whole, PageFont);
    }
    EndPage();
    return;
  }
  TQRBand *D = Band(QStringLiteral("rbDetail"));
  // Without a data set the detail band prints once, as a single record. With an active one the
  // records are walked if there is a detail band or at least one group to print.
  if (!Data) {
    if (D) {
      ++FDetailNo;
      PrintDetail(FPage, D);
    }
    PrintSubDetails(FPage);
  } else if (Data->Active() && (D || !GroupsOf(FPage).isEmpty())) {
    PrintRecords(FPage, Data, D);
  }
  // The summary, and after it the sub-details whose master it is (the rows of a totals
  // data set of their own).
  if (TQRBand *S = Band(QStringLiteral("rbSummary")); S && PrintBand(S))
    PrintSubDetails(S);
  EndPage();
}

// Groups in band order, which is also their nesting order: the first is the outermost. A group
// without a master, or with the page's name as master, belongs to the page.
QList<TQRGroup *> TDkBandEngine::GroupsOf(TDkrpComponent *AMaster) const {
  QList<TQRGroup *> R;
  for (TQRBand *B : FBands)
    if (auto *G = dynamic_cast<TQRGroup *>(B)) {
      const QString M = G->Master();
      if (AMaster == FPage ? M.isEmpty() || M.compare(FPage->Name(), Qt::CaseInsensitive) == 0
                           : M.compare(AMaster->Name(), Qt::CaseInsensitive) == 0)
        R.append(G);
    }
  return R;
}

// Walks one data set from its current record to the end; the caller has rewound it. The page and
// each sub-detail use this same loop, so groups and nested sub-details work alike at every level.
void TDkBandEngine::PrintRecords(TDkrpComponent *AMaster, TDataSet *AData, TQRBand *ADetail) {
  const QList<TQRGroup *> Groups = GroupsOf(AMaster);
  auto Values = [&] {
    // The group expressions are evaluated on the current record and compared as text.
    QStringList V;
    for (TQRGroup *G : Groups)
      V.append(Evaluate(G->Expression()).Text());
    return V;
  };
  // The first level whose value differs (the number of groups when none does).
  auto FirstChange = [&](const QStringList &A, const QStringList &B) {
    // Going from (A, 1) to (A, 2) gives 1, so the outer group stays open. Going from (A, 1) to (B,
    // 1) gives 0, so the inner group starts again too although its own value is equal.
    for (int I = 0; I < Groups.size(); ++I)
      if (A.value(I) != B.value(I))
        return I;
    return int(Groups.size());
  };
  QStringList Current;
  bool First = true;
  while (!AData->Eof()) {
    // The end of the program breaks a long run off between two records.
    if (ProgramEndRequested())
      Abort();
    // 1. The headers of the groups that start with this record, outer first.
    const QStringList Now = Values();
    // The first record opens every group. Later ones open from the outermost changed level inward.
    for (int I = First ? 0 : FirstChange(Current, Now); I < Groups.size(); ++I) {
      PrintBand(Groups[I]);
      // The group counts as open only after its header has printed. Otherwise a page break made by
      // that header would have StartPage print it a second time.
      FOpenGroups.append(Groups[I]);
    }
    Current = Now;
    First = false;
    // 2. The record.
    if (AMaster == FPage)
      ++FDetailNo;
    PrintDetail(AMaster, ADetail);
    // Sub-details whose master is this level print under each of its records, each through its own
    // PrintRecords.
    PrintSubDetails(AMaster);
    AData->Next();
    // 3. The footers of the groups that end with it, inner first, printed on it.
    const int Ends = AData->Eof() ? 0 : FirstChange(Current, Values());
    // At the end of the data Ends is 0, so all groups close. Otherwise only the changed level and
    // those inside it do.
    if (Ends < Groups.size()) {
      const bool Back = !AData->Eof();
      // The change shows only after stepping to the next record, so the data set steps back while
      // the footers print and they read the last record of their group. At the end of the data no
      // step is taken.
      if (Back)
        AData->Prior();
      for (int I = int(Groups.size()) - 1; I >= Ends; --I) {
        // Closed before the footer prints, so a page break made by the footer does not repeat the
        // header of a group that has ended.
        FOpenGroups.removeAll(Groups[I]);
        if (TQRBand *F = BandByName(Groups[I]->FooterBand()); F && F != Groups[I])
          PrintBand(F);
      }
      // Undoes the step back, so that the loop goes on with the record it had already reached.
      if (Back)
        AData->Next();
    }
  }
}

void TDkBandEngine::PrintDetail(TDkrpComponent *AMaster, TQRBand *ADetail) {
  // The record counts where its band prints (after a page break it makes), so a page
  // footer's aggregate holds the records of its page.
  FAccumulateBand = ADetail;
  FAccumulateMaster = AMaster;
  if (ADetail)
    PrintBand(ADetail);
  // Still set when there is no detail band, or when the band is disabled and PrintBand returned
  // early. The record is counted here then, so it is counted once either way.
  if (FAccumulateMaster)
    Accumulate(AMaster);
  FAccumulateBand = nullptr;
  FAccumulateMaster = nullptr;
}

// Does nothing for bands other than the detail being printed, such as a page header printed by a
// break in the middle.
void TDkBandEngine::AccumulateFor(TQRBand *ABand) {
  if (ABand && ABand == FAccumulateBand && FAccumulateMaster) {
    TDkrpComponent *M = FAccumulateMaster;
    // Cleared before gathering, so the second call at the end of PrintBand does not count the
    // record again.
    FAccumulateBand = nullptr;
    FAccumulateMaster = nullptr;
    Accumulate(M);
  }
}

// Evaluates each aggregate expression of this master once for the current record. Only the
// callback's effect on the states matters; the value of the expression is dropped.
void TDkBandEngine::Accumulate(TDkrpComponent *AMaster) {
  for (TDkrpComponent *C : FAggControls) {
    // The same rule as for groups: no master, or the page's name, means the page's records.
    const QString M = C->IdentProp(QStringLiteral("Master"), QString());
    const bool Mine = AMaster == FPage ? M.isEmpty() || M.compare(FPage->Name(), Qt::CaseInsensitive) == 0
                                       : M.compare(AMaster->Name(), Qt::CaseInsensitive) == 0;
    if (!Mine)
      continue;
    // A reference into FAggs, so nothing may add to or remove from that hash while the expression
    // is being evaluated.
    QList<TDkAggState> &States = FAggs[C];
    TDkExprEnv Env = ExprEnv;
    Env.Aggregate = [&States](int AIndex, const QString &AName, const TDkExprValue &AArg) {
      // An expression can hold several aggregates, and each index has its own state; the list
      // grows when a higher index first appears.
      while (States.size() <= AIndex)
        States.append(TDkAggState());
      TDkAggState &S = States[AIndex];
      // COUNT takes every record, whatever its argument is.
      if (AName == QLatin1String("COUNT")) {
        ++S.Count;
      } else if (!AArg.IsError() && AArg.Kind != TDkExprValue::vkNull &&
                 !(AArg.Kind == TDkExprValue::vkString && AArg.S.isEmpty())) {
        // The other aggregates skip errors, nulls and empty strings. For the values 10, empty and
        // 20 the count is 2 and the sum 30, so AVERAGE gives 15 and not 10.
        ++S.Count;
        if (AArg.IsNumber()) {
          S.Sum += AArg.AsFloat();
          // The integer sum runs beside the floating one. One value that is not an integer clears
          // AllInt, and SUM then answers with Sum, which has held all the numbers from the start.
          if (AArg.Kind == TDkExprValue::vkInt)
            S.IntSum += AArg.I;
          else
            S.AllInt = false;
        }
        // Two numbers compare by value and anything else as text, where "10" comes before "9".
        auto Less = [](const TDkExprValue &A, const TDkExprValue &B) {
          if (A.IsNumber() && B.IsNumber())
            return A.AsFloat() < B.AsFloat();
          return A.Text() < B.Text();
        };
        // The first value becomes both the maximum and the minimum, since Seen is still false for
        // both tests.
        if (!S.Seen || Less(S.Max, AArg))
          S.Max = AArg;
        if (!S.Seen || Less(AArg, S.Min))
          S.Min = AArg;
        S.Seen = true;
      }
      return TDkExprValue::Int(0);
    };
    DkEvalExpression(C->TextProp(QStringLiteral("Expression")), Env);
  }
}

// Reads what Accumulate gathered without adding to it. A control that has gathered nothing yet, or
// was just reset, reads a fresh state.
TDkExprValue TDkBandEngine::AggregateValue(TDkrpComponent *AControl, int AIndex, const QString &AName) const {
  const TDkAggState S = FAggs.value(AControl).value(AIndex);
  if (AName == QLatin1String("COUNT"))
    return TDkExprValue::Int(S.Count);
  if (AName == QLatin1String("SUM"))
    return S.AllInt ? TDkExprValue::Int(S.IntSum) : TDkExprValue::Float(S.Sum);
  // Without a counted value the answer is 0, which avoids a division by zero; MAX and MIN do the
  // same below.
  if (AName == QLatin1String("AVERAGE"))
    return S.Count ? TDkExprValue::Float(S.Sum / S.Count) : TDkExprValue::Int(0);
  if (!S.Seen)
    return TDkExprValue::Int(0);
  return AName == QLatin1String("MAX") ? S.Max : S.Min;
}

// For each sub-detail of this master, prints the header band, the rows and the footer band. It
// runs once for each record of the master, so the rows are read from the first one each time.
void TDkBandEngine::PrintSubDetails(TDkrpComponent *AMaster) {
  for (TQRBand *B : FBands) {
    auto *Sub = dynamic_cast<TQRSubDetail *>(B);
    if (!Sub)
      continue;
    const QString M = Sub->Master();
    if (!(M.isEmpty() ? AMaster == FPage : M.compare(AMaster->Name(), Qt::CaseInsensitive) == 0))
      continue;
    TDataSet *D = DataSetOf ? DataSetOf(Sub) : nullptr;
    if (!D || !D->Active())
      continue;
    D->First();
    // With PrintIfEmpty an empty data set still gets its header and footer; PrintRecords then
    // finds no row to print.
    if (D->Eof() && !Sub->PrintIfEmpty())
      continue;
    if (TQRBand *H = BandByName(Sub->HeaderBand()))
      PrintBand(H);
    // The sub-detail is both the master and the detail band of its own loop, so sub-details that
    // name it as their master nest below it.
    PrintRecords(Sub, D, Sub);
    if (TQRBand *F = BandByName(Sub->FooterBand()))
      PrintBand(F);
  }
}

// Opens a page and prints what stands at its top: page header, title on the first page, column
// header, then the repeated group headers. Each band moves FY down for the next.
void TDkBandEngine::StartPage() {
  ++FPageNumber;
  FOut->Pages.append(TDkPrepPage());
  // Taken anew after each append, because growing the list can move the pages in memory.
  FCur = &FOut->Pages.last();
  FCur->SizeMm = FPageSize;
  const QRectF R = Printable();
  FY = R.top();
  FColumn = 0;
  FBottom = R.bottom();
  // The page footer's designed height is kept free at the bottom: with the printable area ending
  // at 287 and a footer of 10, the bands stop at 277 and EndPage prints the footer there.
  if (TQRBand *F = Band(QStringLiteral("rbPageFooter")))
    FBottom -= DkrpRectMm(F).height();
  // While this is set PrintBand treats a column header as a page band, so it cannot break the page
  // that is just being opened.
  FInPageBand = true;
  if (TQRBand *H = Band(QStringLiteral("rbPageHeader")))
    PrintBand(H);
  FInPageBand = false;
  // The title opens the first page, under its page header.
  if (FPageNumber == 1)
    if (TQRBand *T = Band(QStringLiteral("rbTitle")))
      PrintBand(T);
  FInPageBand = true;
  // The height to which the later columns go back: below the page header and title, and above the
  // column header, which NextColumn places again.
  FColTop = FY;
  if (TQRBand *C = Band(QStringLiteral("rbColumnHeader")))
    PrintBand(C);
  FInPageBand = false;
  // The headers of the open groups that print again on every page.
  if (!FReprinting) {
    // A repeated header that itself breaks the page would come back here and start the repeats
    // over; the flag stops that second round.
    FReprinting = true;
    const QList<TQRGroup *> Open = FOpenGroups;
    for (TQRGroup *G : Open)
      if (G->ReprintOnNewPage())
        PrintBand(G);
    FReprinting = false;
  }
}

void TDkBandEngine::EndPage() {
  if (TQRBand *F = Band(QStringLiteral("rbPageFooter"))) {
    FInPageBand = true;
    // The footer stands at the reserved place however far the bands above it reached.
    FY = FBottom;
    PrintBand(F);
    FInPageBand = false;
  }
  // The page's frame around its printable area.
  if (FFinal && FPageFramed)
    FrameLines(FPage, Printable());
}

// Columns count from 0, so with three columns this succeeds from 0 and 1 and fails at 2, where the
// caller has to take a new page.
bool TDkBandEngine::NextColumn() {
  if (FColumn + 1 >= FColumns)
    return false;
  ++FColumn;
  FY = FColTop;
  // The column header heads the new column too.
  if (TQRBand *C = Band(QStringLiteral("rbColumnHeader"))) {
    const double H = DkrpRectMm(C).height();
    // Placed directly and not through PrintBand, so the header of a later column fires no band
    // events and keeps its designed height.
    PlaceBand(C, ColumnLeft(), FY, ColumnWidth(), H, false);
    FY += H;
  }
  return true;
}

// With the left margin at 10, columns of 90 and a space of 10, the second column starts at 10 + 1
// * 100 = 110.
double TDkBandEngine::ColumnLeft() const {
  return FPrintable.left() + FColumn * (ColumnWidth() + FColumnSpace);
}

void TDkBandEngine::NextColumnOrPage(TQRBand *ABand) {
  // A band that takes the full width always goes on to a new page, even when columns are left.
  if (!(IsColumnBand(ABand) && NextColumn())) {
    EndPage();
    StartPage();
  }
}

// The order is the before event, forced breaks, stretch, a break for lack of room, counting,
// placing, the after event and last the child bands. Returns whether the band printed, which
// RunPass uses to decide on the summary's sub-details.
bool TDkBandEngine::PrintBand(TQRBand *ABand) {
  if (!ABand->Enabled())
    return false;
  const QString Type = ABand->BandType();
  // Page bands never break a page, as they print while one is being opened or closed.
  const bool PageBand = !dynamic_cast<TQRGroup *>(ABand) &&
                        (Type == QLatin1String("rbPageHeader") || Type == QLatin1String("rbPageFooter") ||
                         (Type == QLatin1String("rbColumnHeader") && FInPageBand));
  bool Print = true;
  // Fired before the break tests, so a new page requested during the handler still comes before
  // this band. The handler can also clear Print, which skips the placing and the child bands but
  // not a requested or forced page.
  if (OnBandBeforePrint)
    OnBandBeforePrint(ABand, Print);
  // ForceNewPage acts only once FY has moved below FColTop; a direct request does not depend on
  // that.
  if (!PageBand && (FNewPageRequested || (ABand->ForceNewPage() && FY > FColTop + 1e-6))) {
    // Cleared first, because closing and opening the page print bands through this same method and
    // would meet the request again.
    FNewPageRequested = false;
    EndPage();
    StartPage();
  } else if (!PageBand && FY > FColTop + 1e-6 && dynamic_cast<TQRGroup *>(ABand) &&
             static_cast<TQRGroup *>(ABand)->ForceNewColumn()) {
    NextColumnOrPage(ABand);
  }
  if (Print) {
    const bool Col = IsColumnBand(ABand) && FColumns > 1;
    const double W = Col ? ColumnWidth() : Printable().width();
    const double Designed = DkrpRectMm(ABand).height();
    // Measured before the tests for room, since they need the height with its wrapped text.
    const double H = StretchBand(ABand, Designed);
    // The band's stretch state is its own: the bands a page break prints use the members.
    QHash<TDkrpComponent *, TDkStretch> Stretch = std::move(FStretch);
    QHash<TDkrpComponent *, QString> Texts = std::move(FTexts);
    FStretch.clear();
    FTexts.clear();
    // Lends the stretch state to PlaceBand through the members and takes it back with the line
    // counters moved on, so the next part continues where this one stopped. The members are left
    // empty for bands printed in between.
    auto Place = [&](double AX, double AWidth, double AHeight, bool AContinued) {
      FStretch = std::move(Stretch);
      FTexts = std::move(Texts);
      PlaceBand(ABand, AX, FY, AWidth, AHeight, AContinued);
      Stretch = std::move(FStretch);
      Texts = std::move(FTexts);
      FStretch.clear();
      FTexts.clear();
    };
    // Takes up rounding, so a band that fills the page exactly is not moved to the next one.
    constexpr double Eps = 1e-6;
    // A stretched band whose own height fits goes on here and over the next pages.
    bool Split = !PageBand && H > Designed + Eps && FY + H > FBottom + Eps && FY + Designed <= FBottom + Eps;
    // Take a bottom of 277, FY at 250 and a stretched height of 60. A designed height of 10 ends
    // at 260, so the band starts here with 27 mm and goes on later. A designed height of 30 would
    // end at 280, so the band moves to the next column or page first.
    if (!PageBand && !Split && FY + H > FBottom + Eps) {
      NextColumnOrPage(ABand);
      // On the new place it is split only if its stretched height is still too much there.
      Split = H > Designed + Eps && FY + H > FBottom + Eps;
    }
    // Counted after any break and before placing: the footer of the page just closed leaves this
    // record out, while the band's own totals include it.
    AccumulateFor(ABand);
    if (!Split) {
      Place(Col ? ColumnLeft() : Printable().left(), W, H, false);
      FY += H;
    } else {
      Place(Col ? ColumnLeft() : Printable().left(), W, FBottom - FY, false);
      FY = FBottom;
      // The rest of the stretched lines, at the top of the next columns or pages.
      for (;;) {
        // The tallest remainder of all stretched controls decides: 12 lines with 7 printed, at 5
        // mm each, leave 25 mm.
        double Rest = 0;
        for (auto It = Stretch.cbegin(); It != Stretch.cend(); ++It)
          Rest = qMax(Rest, (It->Lines.size() - It->Next) * It->LineMm);
        if (Rest <= Eps)
          break;
        NextColumnOrPage(ABand);
        // The last part takes only what is left, so the following band can start right below it.
        const double Seg = qMin(Rest, FBottom - FY);
        const bool C2 = IsColumnBand(ABand) && FColumns > 1;
        Place(C2 ? ColumnLeft() : Printable().left(), C2 ? ColumnWidth() : Printable().width(), Seg, true);
        FY += Seg;
      }
    }
    // Expression labels that reset after printing start their aggregates again.
    for (TDkrpComponent *C : FResetters.value(ABand))
      FAggs.remove(C);
  }
  // Catches a band whose handler cleared Print, as it skipped the call above: its record still
  // counts in the totals. For a printed band this does nothing.
  AccumulateFor(ABand);
  if (OnBandAfterPrint)
    OnBandAfterPrint(ABand, Print);
  // Children follow only a parent that printed. Each goes through PrintBand itself, so a child may
  // have children of its own.
  if (Print)
    for (TQRBand *C : FBands)
      if (C != ABand && C->BandType() == QLatin1String("rbChild") &&
          C->IdentProp(QStringLiteral("ParentBand"), QString()).compare(ABand->Name(), Qt::CaseInsensitive) == 0)
        PrintBand(C);
  return Print;
}

// Rotated labels never stretch, and neither does a control with word wrap turned off.
bool TDkBandEngine::Stretches(TDkrpComponent *C) const {
  const QString K = C->ClassName();
  return DkEngIsLabelLike(K) && K != QLatin1String("TDkQrLabel") && K != QLatin1String("TDkQrDBText") &&
         C->BoolProp(QStringLiteral("AutoStretch"), false) && C->BoolProp(QStringLiteral("WordWrap"), true);
}

// A text that StretchBand has already fetched is used again, so its label event does not fire
// twice for one print.
QString TDkBandEngine::PrintText(TDkrpComponent *C) {
  if (auto It = FTexts.constFind(C); It != FTexts.constEnd())
    return *It;
  QString Text = ControlText(C);
  if (OnLabelPrint)
    OnLabelPrint(C, Text);
  return Text;
}

// Wraps the text of the band's stretching controls into FStretch and returns the height the band
// needs, never less than the designed one. A control at 2 mm with 4 lines of 5 mm asks for 22 mm.
double TDkBandEngine::StretchBand(TQRBand *ABand, double AHeight) {
  FStretch.clear();
  FTexts.clear();
  double H = AHeight;
  const auto Stretchers = FStretchers.constFind(ABand);
  if (Stretchers == FStretchers.constEnd())
    return H;
  const TDkEngFont BandFont = DkEngFontOver(ABand, DkEngFontOver(FPage, DkEngDefaultFont()));
  for (TDkrpComponent *C : *Stretchers) {
    // A hidden or disabled control must not make the band grow.
    if (!C->Enabled() || !C->Visible())
      continue;
    // The text once per print: the label event runs in the final pass only.
    QString Text = ControlText(C);
    if (FFinal && OnLabelPrint)
      OnLabelPrint(C, Text);
    FTexts.insert(C, Text);
    const TDkEngFont Font = DkEngFontOver(C, BandFont);
    const QRectF R = DkrpRectMm(C);
    TDkStretch S;
    // The metrics are in hundredths of a millimetre, hence the division here and in PrintControl.
    S.LineMm = Metrics(Font).height() / 100.0;
    const QFont QF = DkEngQFont(Font);
    // Both kinds of line end are brought to one, so no carriage return stays at the end of a line.
    const QStringList Paras = QString(Text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(QLatin1Char('\n'));
    for (const QString &Para : Paras) {
      // An empty paragraph keeps its place as a blank line.
      if (Para.isEmpty()) {
        S.Lines.append(QString());
        continue;
      }
      S.Lines.append(DkPrepWrapLines(Para, QF, R.width()));
    }
    // An empty text keeps the control's own height.
    if (Text.isEmpty())
      S.Lines.clear();
    H = qMax(H, R.top() + S.Lines.size() * S.LineMm);
    FStretch.insert(C, S);
  }
  return H;
}

// Adds one part of a band to the current page: background, then controls, then frame, in drawing
// order. It does not move FY; the caller does.
void TDkBandEngine::PlaceBand(TQRBand *ABand, double AX, double AY, double AWidth, double AHeight, bool AContinued) {
  const QRectF R(AX, AY, AWidth, AHeight);
  const QColor Back = DkrpColor(ABand->Color());
  // White counts as no background. A transparent band is still filled if a Color value is stored
  // on it.
  if (Back.isValid() && Back != QColor(Qt::white) && (!ABand->TransparentBand() || ABand->Value(QStringLiteral("Color")))) {
    // A band coloured at run time (or by its file) shows its colour.
    TDkPrepItem I;
    I.Kind = TDkPrepItem::ikFill;
    I.Rect = R;
    I.Color = Back;
    FCur->Items.append(I);
  }
  // The lines of the stretched controls that fit in this part of the band.
  FLineRanges.clear();
  for (auto It = FStretch.begin(); It != FStretch.end(); ++It) {
    TDkStretch &S = *It;
    // In the first part the text starts at the control's own top; in a continued part it starts at
    // the top of the part.
    const double Top = AContinued ? AY : AY + DkrpRectMm(It.key()).top();
    TDkLineRange L;
    L.From = S.Next;
    L.Top = Top;
    // (A continued part takes one line at least, so that a line taller than a page goes on.)
    while (S.Next < S.Lines.size()) {
      // The number of lines if this one is taken too. From a top of 252 with lines of 5 mm and a
      // bottom of 277, the fifth still fits and the sixth waits for the next part.
      const int Count = S.Next - L.From + 1;
      if (Top + Count * S.LineMm > R.bottom() + 1e-6 && !(AContinued && Count == 1))
        break;
      ++S.Next;
    }
    L.To = S.Next;
    FLineRanges.insert(It.key(), L);
  }
  // The counting pass needs the bands' places only.
  if (!FFinal)
    return;
  // The band's font once per print (events may have changed it), over the page's.
  const TDkEngFont BandFont = DkEngFontOver(ABand, DkEngFontOver(FPage, DkEngDefaultFont()));
  // A continued part prints only the stretched controls; the others belong to the first part and
  // would otherwise repeat on each page.
  for (TDkrpComponent *C : ABand->Children())
    if (C->Tag() != -100 && C->Enabled() && C->Visible() && (!AContinued || FLineRanges.contains(C)))
      PrintControl(C, R, BandFont);
  if (FFramedBands.contains(ABand))
    FrameLines(ABand, R);
}

void TDkBandEngine::FrameLines(TDkrpComponent *C, const QRectF &R) {
  const QColor FC = DkrpColor(C->IntProp(QStringLiteral("Frame.Color"), 0));
  // A width of 0 or less is drawn as one pixel, about 0.26 mm.
  const double W = qMax(1, C->IntProp(QStringLiteral("Frame.Width"), 1)) * DkMmPerPx;
  auto Line = [&](QPointF A, QPointF B) {
    TDkPrepItem I;
    I.Kind = TDkPrepItem::ikLine;
    // The rectangle carries the two end points of the line, so its width or height is 0 here.
    I.Rect = QRectF(A, B);
    I.Color = FC.isValid() ? FC : QColor(Qt::black);
    I.PenWidth = W;
    FCur->Items.append(I);
  };
  if (C->BoolProp(QStringLiteral("Frame.DrawTop"), false))
    Line(R.topLeft(), R.topRight());
  if (C->BoolProp(QStringLiteral("Frame.DrawBottom"), false))
    Line(R.bottomLeft(), R.bottomRight());
  if (C->BoolProp(QStringLiteral("Frame.DrawLeft"), false))
    Line(R.topLeft(), R.bottomLeft());
  if (C->BoolProp(QStringLiteral("Frame.DrawRight"), false))
    Line(R.topRight(), R.bottomRight());
}

const QFontMetricsF &TDkBandEngine::Metrics(const TDkEngFontKey &AFont) {
  return FTextMetrics.Of(AFont.Name, AFont.Size, AFont.Style);
}

TDkExprValue TDkBandEngine::Evaluate(const QString &AExpression) {
  // The page's number and the report's page count (known from the first pass) are names of
  // every expression.
  TDkExprEnv Env = ExprEnv;
  // The two page names are tested first and win over a name of the program's own. All other names
  // go to the identifier function of ExprEnv, if one is set.
  Env.Identifier = [this](const QString &AName, TDkExprValue &AValue) {
    if (AName.compare(QLatin1String("PAGENUMBER"), Qt::CaseInsensitive) == 0) {
      AValue = TDkExprValue::Int(FPageNumber);
      return true;
    }
    if (AName.compare(QLatin1String("PAGECOUNT"), Qt::CaseInsensitive) == 0) {
      // In the counting pass the total is still 0, so the current page number stands in for it.
      AValue = TDkExprValue::Int(FPageCount > 0 ? FPageCount : FPageNumber);
      return true;
    }
    return ExprEnv.Identifier && ExprEnv.Identifier(AName, AValue);
  };
  return DkEvalExpression(AExpression, Env);
}

// Gives a control's text for the current record and page, before the label event has had its
// chance to change it.
QString TDkBandEngine::ControlText(TDkrpComponent *C) {
  const QString K = C->ClassName();
  if (K == QLatin1String("TQRDBText") || K == QLatin1String("TQRPDBText") || K == QLatin1String("TDkQrDBText")) {
    TDataSet *D = DataSetOf ? DataSetOf(C) : nullptr;
    QString Field = C->TextProp(QStringLiteral("DataField"));
    // Only the part after the last dot is the field name: "Orders.Total" looks up "Total".
    if (Field.contains(QLatin1Char('.')))
      Field = Field.mid(Field.lastIndexOf(QLatin1Char('.')) + 1);
    if (D && D->Active() && !D->IsEmpty())
      if (TField *F = D->FindField(Field)) {
        // A mask formats a number.
        const QString Mask = C->TextProp(QStringLiteral("Mask"));
        // A null number skips the mask, so that it is not printed as a formatted zero.
        if (!Mask.isEmpty() && !F->IsNull() && dynamic_cast<TNumericField *>(F))
          return FormatFloat(Mask, F->AsFloat());
        return F->DisplayText();
      }
    // Without a usable field the rotated database label shows its caption, and the other two print
    // nothing.
    return K == QLatin1String("TDkQrDBText") ? C->TextProp(QStringLiteral("Caption")) : QString();
  }
  if (K == QLatin1String("TQRExpr")) {
    // Its aggregates answer with what they gathered.
    ExprEnv.Aggregate = [this, C](int AIndex, const QString &AName, const TDkExprValue &) {
      return AggregateValue(C, AIndex, AName);
    };
    // The same expression text was evaluated in Accumulate, so the aggregate indexes point to the
    // states gathered there.
    const TDkExprValue V = Evaluate(C->TextProp(QStringLiteral("Expression")));
    // Removed at once, so that a later evaluation, such as a group's expression, does not read
    // this control's totals.
    ExprEnv.Aggregate = nullptr;
    const QString Mask = C->TextProp(QStringLiteral("Mask"));
    if (!Mask.isEmpty() && V.IsNumber())
      return FormatFloat(Mask, V.AsFloat());
    return V.Text();
  }
  if (K == QLatin1String("TQRSysData")) {
    // A control without a stored Data value shows the time.
    const QString Data = C->IdentProp(QStringLiteral("Data"), QStringLiteral("qrsTime"));
    QString V;
    const QDateTime Now = QDateTime::currentDateTime();
    if (Data == QLatin1String("qrsPageNumber"))
      V = QString::number(FPageNumber);
    else if (Data == QLatin1String("qrsDate"))
      V = Now.toString(QStringLiteral("dd.MM.yyyy"));
    else if (Data == QLatin1String("qrsTime"))
      V = Now.toString(QStringLiteral("HH:mm:ss"));
    else if (Data == QLatin1String("qrsDateTime"))
      V = Now.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    else if (Data == QLatin1String("qrsReportTitle"))
      V = FPage->ReportTitle();
    else if (Data == QLatin1String("qrsDetailNo"))
      V = QString::number(FDetailNo);
    else if (Data == QLatin1String("qrsDetailCount")) {
      TDataSet *D = DataSetOf ? DataSetOf(FPage) : nullptr;
      V = QString::number(D && D->Active() ? D->RecordCount() : 0);
    }
    // The stored text goes in front of the value: "Page " with page 3 prints "Page 3".
    return C->TextProp(QStringLiteral("Text")) + V;
  }
  if (K == QLatin1String("TQRMemo"))
    return C->LinesProp(QStringLiteral("Lines")).join(QStringLiteral("\r\n"));
  return C->TextProp(QStringLiteral("Caption"));
}

void TDkBandEngine::PrintControl(TDkrpComponent *C, const QRectF &ABandRect, const TDkEngFontKey &AParentFont) {
  const QString K = C->ClassName();
  // Control positions are relative to the band, so a control at 3 mm in a band placed at 120
  // prints at 123.
  QRectF R = DkrpRectMm(C).translated(ABandRect.topLeft());
  // Frame lines of printable controls.
  auto Frame = [&] { FrameLines(C, R); };
  auto Picture = [&](const QImage &AImage, bool AStretch, bool AModules) {
    if (AImage.isNull())
      return;
    TDkPrepItem I;
    I.Kind = TDkPrepItem::ikImage;
    I.Image = AImage;
    if (AStretch)
      I.Rect = R;
    else if (AModules) {
      // A code symbol at its own module size, at the top left.
      const double Mm = qMax(1, C->IntProp(QStringLiteral("Module"), 3)) * DkMmPerPx;
      // Each image pixel is one module: with a module of 3 pixels it measures 0.79375 mm, so a
      // symbol 20 modules wide takes 15.875 mm whatever the control's width is.
      I.Rect = QRectF(R.topLeft(), QSizeF(AImage.width() * Mm, AImage.height() * Mm));
    } else
      I.Rect = QRectF(R.topLeft(), QSizeF(AImage.width() * DkMmPerPx, AImage.height() * DkMmPerPx));
    FCur->Items.append(I);
  };

  if (K == QLatin1String("TQRShape")) {
    const QString S = C->IdentProp(QStringLiteral("Shape"), QStringLiteral("qrsRectangle"));
    const QColor Pen = DkrpColor(C->IntProp(QStringLiteral("Pen.Color"), 0));
    const QColor Brush = DkrpColor(C->IntProp(QStringLiteral("Brush.Color"), 0xFFFFFF));
    const double W = qMax(1, C->IntProp(QStringLiteral("Pen.Width"), 1)) * DkMmPerPx;
    auto Line = [&](QPointF A, QPointF B) {
      TDkPrepItem I;
      I.Kind = TDkPrepItem::ikLine;
      I.Rect = QRectF(A, B);
      I.Color = Pen.isValid() ? Pen : QColor(Qt::black);
      I.PenWidth = W;
      FCur->Items.append(I);
    };
    if (S == QLatin1String("qrsRectangle") || S == QLatin1String("qrsRoundRect")) {
      // The fill goes in before the outline so that the lines stay on top. A white brush or one
      // that is not solid adds no fill.
      if (C->IdentProp(QStringLiteral("Brush.Style"), QStringLiteral("bsSolid")) == QLatin1String("bsSolid") &&
          Brush.isValid() && Brush != QColor(Qt::white)) {
        TDkPrepItem I;
        I.Kind = TDkPrepItem::ikFill;
        I.Rect = R;
        I.Color = Brush;
        FCur->Items.append(I);
      }
      Line(R.topLeft(), R.topRight());
      Line(R.bottomLeft(), R.bottomRight());
      Line(R.topLeft(), R.bottomLeft());
      Line(R.topRight(), R.bottomRight());
    } else if (S == QLatin1String("qrsCircle")) {
      TDkPrepItem I;
      I.Kind = TDkPrepItem::ikEllipse;
      I.Rect = R;
      I.Color = Pen.isValid() ? Pen : QColor(Qt::black);
      I.PenWidth = W;
      FCur->Items.append(I);
    } else if (S == QLatin1String("qrsHorLine")) {
      Line(QPointF(R.left(), R.center().y()), QPointF(R.right(), R.center().y()));
    } else if (S == QLatin1String("qrsVertLine")) {
      Line(QPointF(R.center().x(), R.top()), QPointF(R.center().x(), R.bottom()));
    } else if (S == QLatin1String("qrsTopAndBottom")) {
      Line(R.topLeft(), R.topRight());
      Line(R.bottomLeft(), R.bottomRight());
    } else if (S == QLatin1String("qrsRightAndLeft")) {
      Line(R.topLeft(), R.bottomLeft());
      Line(R.topRight(), R.bottomRight());
    }
    return;
  }
  if (K == QLatin1String("TQRImage") || K == QLatin1String("TQRDBImage")) {
    // Pictures tagged -1250 stand for a bar code control and always fill their box.
    if (PictureOf)
      Picture(PictureOf(C), C->BoolProp(QStringLiteral("Stretch"), false) || C->Tag() == -1250, false);
    Frame();
    return;
  }
  if (K == QLatin1String("TQrDataMatrixBarcode") || K == QLatin1String("TQrDBDataMatrixBarcode")) {
    const bool Db = K == QLatin1String("TQrDBDataMatrixBarcode");
    QString Text;
    bool Draw = true;
    if (Db) {
      TDataSet *D = DataSetOf ? DataSetOf(C) : nullptr;
      QString Field = C->TextProp(QStringLiteral("BarcodeDataField"));
      // BarcodeDataField comes first, and DataField is used only when that is empty.
      if (Field.isEmpty())
        Field = C->TextProp(QStringLiteral("DataField"));
      TField *F = D && D->Active() && !D->IsEmpty() ? D->FindField(Field) : nullptr;
      // Only text fields are drawn as codes. A missing field, an empty data set or another field
      // type leads to the fallback picture below.
      if (F && (F->DataType() == ftString || F->DataType() == ftWideString || F->DataType() == ftMemo ||
                F->DataType() == ftWideMemo || F->DataType() == ftFixedChar)) {
        Text = F->AsString();
        if (OnLabelPrint)
          OnLabelPrint(C, Text);
      } else
        Draw = false;
    } else {
      const QString E = C->TextProp(QStringLiteral("Expression"));
      // An expression wins over the fixed Barcode text.
      Text = E.isEmpty() ? C->TextProp(QStringLiteral("Barcode")) : Evaluate(E).Text();
    }
    const int Kind = DkQr2DSymbology(C->IdentProp(QStringLiteral("QrBarcodeType"), QString()));
    QImage Img;
    if (Draw) {
      // The field control draws only a text (an empty one leaves the picture white).
      Img = Db && Text.isEmpty() ? QImage() : DkBarcodeImage(Kind, Text);
      // A null picture is remembered too, so after an empty text a record without a usable field
      // prints nothing instead of the sample.
      FLastCodes.insert(C, Img);
    } else if (FLastCodes.contains(C)) {
      // A field code control without a text prints its last picture, or its sample.
      Img = FLastCodes.value(C);
    } else {
      Img = DkBarcodeImage(Kind, QStringLiteral("DOLMATEK"));
    }
    Picture(Img, C->BoolProp(QStringLiteral("Stretch"), false), true);
    return;
  }
  if (K == QLatin1String("TStBarCode") || K == QLatin1String("TStDbBarCode"))
    return; // printed by its picture (tag -1250)
  if (!DkEngIsLabelLike(K))
    return;

  const TDkEngFont Font = DkEngFontOver(C, AParentFont);
  const QColor Back = DkrpColor(C->IntProp(QStringLiteral("Color"), 0xFFFFFF));
  const QString Al = C->IdentProp(QStringLiteral("Alignment"), QStringLiteral("taLeftJustify"));
  // 0 is left, 1 is right and 2 is centre, the order DkQrLabelOrigin is given as well.
  const int Align = Al == QLatin1String("taRightJustify") ? 1 : Al == QLatin1String("taCenter") ? 2 : 0;
  const bool Rotated = K == QLatin1String("TDkQrLabel") || K == QLatin1String("TDkQrDBText");
  // A control aligned to its band takes its place by its alignment: at the band's left,
  // its right, or its middle.
  if (!Rotated && FAlignedToBand.contains(C)) {
    // Only the left edge moves and the width stays: a centred control of 40 in a band at 10 with a
    // width of 190 starts at 10 + 75 = 85.
    if (Align == 1)
      R.moveRight(ABandRect.right());
    else if (Align == 2)
      R.moveLeft(ABandRect.left() + (ABandRect.width() - R.width()) / 2);
    else
      R.moveLeft(ABandRect.left());
  }
  auto TextItem = [&](const QString &AText, const QRectF &ARect) {
    TDkPrepItem I;
    I.Kind = TDkPrepItem::ikText;
    I.Text = AText;
    I.FontName = Font.Name;
    I.FontSize = Font.Size;
    I.FontStyle = Font.Style;
    I.Color = Font.Color;
    I.Rect = ARect;
    I.Align = (Align == 1 ? Qt::AlignRight : Align == 2 ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop;
    return I;
  };
  auto Fill = [&] {
    // A background needs a stored Color value, a colour other than white and a control that is not
    // transparent.
    if (!C->BoolProp(QStringLiteral("Transparent"), false) && Back.isValid() && Back != QColor(Qt::white) &&
        C->Value(QStringLiteral("Color"))) {
      TDkPrepItem F;
      F.Kind = TDkPrepItem::ikFill;
      F.Rect = R;
      F.Color = Back;
      FCur->Items.append(F);
    }
  };
  // A stretched control prints the lines of its text that fall in this part of the band,
  // one under the other; its box grows with them.
  if (auto Range = FLineRanges.constFind(C); Range != FLineRanges.constEnd()) {
    // FStretch is filled only while PlaceBand runs, which is when this branch is reached.
    const TDkStretch S = FStretch.value(C);
    const bool FirstPart = Range->From == 0;
    // The first part is at least as tall as the designed control; later parts are just as tall as
    // their lines.
    R = QRectF(R.left(), Range->Top, R.width(),
               qMax(FirstPart ? R.height() : 0.0, (Range->To - Range->From) * S.LineMm));
    if (Range->To > Range->From || FirstPart)
      Fill();
    for (int L = Range->From; L < Range->To; ++L)
      FCur->Items.append(TextItem(S.Lines[L], QRectF(R.left(), Range->Top + (L - Range->From) * S.LineMm,
                                                     R.width(), S.LineMm)));
    if (Range->To > Range->From || FirstPart)
      Frame();
    return;
  }
  const QString Text = PrintText(C);
  // Labels size themselves to their text unless told otherwise; a memo keeps its box.
  const bool AutoSize = C->BoolProp(QStringLiteral("AutoSize"), K != QLatin1String("TQRMemo"));

  TDkPrepItem I = TextItem(Text, R);
  if (Rotated) {
    // A rotated label is placed by its text's size.
    const QFontMetricsF &FM = Metrics(Font);
    const double Tw = FM.horizontalAdvance(Text) / 100.0, Th = FM.height() / 100.0;
    const TDkLabelDir Dir = DkQrLabelDirection(C);
    const int Esc = DkQrLabelEscapment(C);
    // The origin table is in pixels of the control (96 dpi); the extents are one larger.
    const int cw = qRound(R.width() / DkMmPerPx), ch = qRound(R.height() / DkMmPerPx);
    // A text 25.4 mm wide measures 96 pixels and is passed on as 97.
    const int tw = qRound(Tw / DkMmPerPx) + 1, th = qRound(Th / DkMmPerPx) + 1;
    // Text running up or down swaps its sides, so the box is as wide as the text is high.
    if (AutoSize && !C->BoolProp(QStringLiteral("AlignToBand"), false)) {
      if (Dir == fldLeftRight || Dir == fldRightLeft)
        R.setSize(QSizeF(tw * DkMmPerPx, th * DkMmPerPx));
      else
        R.setSize(QSizeF(th * DkMmPerPx, tw * DkMmPerPx));
    }
    // The box may just have been resized, so its pixel size is worked out again for the origin.
    const QPoint O = DkQrLabelOrigin(Dir, Align, qRound(R.width() / DkMmPerPx), qRound(R.height() / DkMmPerPx), tw, th);
    Q_UNUSED(cw);
    Q_UNUSED(ch);
    I.Rect = R;
    I.Origin = QPointF(O.x() * DkMmPerPx, O.y() * DkMmPerPx);
    // The escapement is in tenths of a degree: 900 means 90.
    I.Angle = Esc / 10.0;
    // Text that is not turned has its origin added to the box and prints as plain text from the
    // top left, since the origin already accounts for the alignment.
    if (I.Angle == 0) {
      I.Angle = 0;
      I.Align = Qt::AlignLeft | Qt::AlignTop;
      I.Rect = QRectF(R.left() + I.Origin.x(), R.top() + I.Origin.y(), R.width(), R.height());
    }
  } else {
    I.Rect = R;
    I.Align = (Align == 1 ? Qt::AlignRight : Align == 2 ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop;
    // Only a box of fixed size wraps its text and cuts off what does not fit.
    I.WordWrap = !AutoSize && C->BoolProp(QStringLiteral("WordWrap"), true);
    I.Clip = !AutoSize;
    // An auto-sized label at the left is as wide as its text (measured where its box is
    // needed, not here: most texts are drawn at their baseline).
    I.FitWidth = AutoSize && Align == 0;
  }
  // Items are drawn in the order they are added, so the background goes under the text and the
  // frame on top.
  Fill();
  FCur->Items.append(I);
  Frame();
}
