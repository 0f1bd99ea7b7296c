#include "dklib/dkrapor/engine/DkBandEngineU.h"

#include "dklib/dkrapor/engine/DkQrControlsU.h"
#include "dklib/dkrapor/files/DkrpModelU.h"
#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Graphics.h"

#include <QDateTime>
#include <QFontMetricsF>

namespace {

constexpr double DkMmPerPx = 25.4 / 96.0;

using TDkEngFont = TDkEngFontKey;

// The font of a component over its parent's font: the parent's (ParentFont), or what the
// component stores of its own over it.
TDkEngFont DkEngFontOver(TDkrpComponent *C, const TDkEngFont &AParent) {
  TDkEngFont F = AParent;
  const TDkrpValue *Name = C->Value(QStringLiteral("Font.Name"));
  const TDkrpValue *Size = C->Value(QStringLiteral("Font.Size"));
  const TDkrpValue *Height = C->Value(QStringLiteral("Font.Height"));
  const TDkrpValue *Style = C->Value(QStringLiteral("Font.Style"));
  const TDkrpValue *Color = C->Value(QStringLiteral("Font.Color"));
  const bool HasOwnFont = Name || Size || Height || Style || Color;
  if (!HasOwnFont || C->BoolProp(QStringLiteral("ParentFont"), false))
    return F;
  if (Name && !Name->Text.isEmpty())
    F.Name = Name->Text;
  if (Size && C->IntProp(QStringLiteral("Font.Size"), 0) > 0)
    F.Size = C->IntProp(QStringLiteral("Font.Size"), 0);
  else if (Height && C->IntProp(QStringLiteral("Font.Height"), 0) != 0)
    F.Size = qAbs(C->IntProp(QStringLiteral("Font.Height"), 0)) * 72.0 / 96.0; // pixels at 96 dpi
  if (Style) {
    const QStringList St = C->SetProp(QStringLiteral("Font.Style"));
    F.Style = (St.contains(QStringLiteral("fsBold")) ? int(fsBold) : 0) |
              (St.contains(QStringLiteral("fsItalic")) ? int(fsItalic) : 0) |
              (St.contains(QStringLiteral("fsUnderline")) ? int(fsUnderline) : 0) |
              (St.contains(QStringLiteral("fsStrikeOut")) ? int(fsStrikeOut) : 0);
  }
  if (Color) {
    const QColor Col = DkrpColor(C->IntProp(QStringLiteral("Font.Color"), 0));
    F.Color = Col.isValid() ? Col : QColor(Qt::black);
  }
  return F;
}

TDkEngFont DkEngDefaultFont() {
  TDkEngFont F;
  F.Name = QStringLiteral("DejaVu Sans");
  return F;
}

QFont DkEngQFont(const TDkEngFont &F) {
  // Measured in hundredths of a millimetre, as the prepared pages draw.
  QFont Q(F.Name);
  Q.setPixelSize(qMax(1, qRound(F.Size * 25.4 / 72.0 * 100)));
  Q.setBold(F.Style & fsBold);
  Q.setItalic(F.Style & fsItalic);
  Q.setStyleStrategy(QFont::PreferNoShaping);
  return Q;
}

bool DkEngIsLabelLike(const QString &K) {
  return K == QLatin1String("TQRLabel") || K == QLatin1String("TQRPLabel") || K == QLatin1String("TDkQrLabel") ||
         K == QLatin1String("TQRDBText") || K == QLatin1String("TQRPDBText") || K == QLatin1String("TDkQrDBText") ||
         K == QLatin1String("TQRExpr") || K == QLatin1String("TQRSysData") || K == QLatin1String("TQRMemo");
}

} // namespace

TDkExprValue DkrpFieldValue(TField *F) {
  if (F->IsNull())
    return TDkExprValue::Str(QString());
  switch (F->DataType()) {
  case ftSmallint:
  case ftInteger:
  case ftWord:
  case ftLargeint:
  case ftAutoInc:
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



QImage DkrpPictureImage(const TDkrpValue &AValue) {
  const QByteArray &B = AValue.Bytes;
  if (B.isEmpty())
    return QImage();
  const int N = quint8(B[0]);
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

QColor DkrpColor(int AColor) { return ColorToQColor(TColor(quint32(AColor))); }

QRectF DkrpRectMm(const TDkrpComponent *C) {
  if (C->Value(QStringLiteral("Size.Width")) || C->Value(QStringLiteral("Size.Height")))
    return QRectF(C->FloatProp(QStringLiteral("Size.Left"), 0), C->FloatProp(QStringLiteral("Size.Top"), 0),
                  C->FloatProp(QStringLiteral("Size.Width"), 0), C->FloatProp(QStringLiteral("Size.Height"), 0));
  return QRectF(C->Left() * DkMmPerPx, C->Top() * DkMmPerPx, C->Width() * DkMmPerPx, C->Height() * DkMmPerPx);
}

TDkBandEngine::TDkBandEngine(TQuickRep *APage) : FPage(APage) {}

TDkBandEngine::~TDkBandEngine() = default;

QRectF TDkBandEngine::Printable() const {
  TDkrpPage *P = FPage->Page();
  double W = P->Width(), L = P->Length();
  if (P->Orientation() == QLatin1String("poLandscape") && W < L)
    std::swap(W, L);
  return QRectF(P->LeftMargin(), P->TopMargin(), W - P->LeftMargin() - P->RightMargin(),
                L - P->TopMargin() - P->BottomMargin());
}

double TDkBandEngine::ColumnWidth() const {
  const int Cols = qMax(1, FPage->Page()->Columns());
  return (Printable().width() - (Cols - 1) * FPage->Page()->ColumnSpace()) / Cols;
}

TQRBand *TDkBandEngine::Band(const QString &AType) const {
  for (TQRBand *B : FBands)
    if (B->BandType() == AType && B->ClassName() != QLatin1String("TQRSubDetail"))
      return B;
  return nullptr;
}

TQRBand *TDkBandEngine::BandByName(const QString &AName) const {
  if (AName.isEmpty())
    return nullptr;
  for (TQRBand *B : FBands)
    if (B->Name().compare(AName, Qt::CaseInsensitive) == 0)
      return B;
  return nullptr;
}

bool TDkBandEngine::IsColumnBand(TQRBand *B) const {
  const QString T = B->BandType();
  if (T == QLatin1String("rbChild")) {
    TQRBand *P = BandByName(B->IdentProp(QStringLiteral("ParentBand"), QString()));
    return P && P != B && IsColumnBand(P);
  }
  return T == QLatin1String("rbDetail") || T == QLatin1String("rbSubDetail") || T == QLatin1String("rbGroupHeader") ||
         T == QLatin1String("rbGroupFooter") || T == QLatin1String("rbColumnHeader") ||
         B->ClassName() == QLatin1String("TQRSubDetail");
}

std::unique_ptr<TDkPreparedReport> TDkBandEngine::Prepare() {
  FBands.clear();
  for (TDkrpComponent *C : FPage->Children())
    if (auto *B = dynamic_cast<TQRBand *>(C); B && B->Tag() != -100)
      FBands.append(B);
  auto Result = std::make_unique<TDkPreparedReport>();
  Result->Title = ReportTitle.isEmpty() ? FPage->ReportTitle() : ReportTitle;
  // 1. The counting pass.
  FPageCount = 0;
  FFinal = false;
  {
    TDkPreparedReport Count;
    FOut = &Count;
    RunPass();
    FPageCount = Count.PageCount();
  }
  // 2. The final pass, with the page count known.
  FFinal = true;
  FOut = Result.get();
  RunPass();
  FOut = nullptr;
  FCur = nullptr;
  return Result;
}

void TDkBandEngine::RunPass() {
  FPageNumber = 0;
  FDetailNo = 0;
  FCur = nullptr;
  FNewPageRequested = false;
  TDataSet *Data = DataSetOf ? DataSetOf(FPage) : nullptr;
  if (Data && Data->Active())
    Data->First();
  if (OnReportBeforePrint)
    OnReportBeforePrint();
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
  if (TQRBand *D = Band(QStringLiteral("rbDetail"))) {
    if (!Data) {
      ++FDetailNo;
      PrintBand(D);
      PrintSubDetails(FPage);
    } else if (Data->Active()) {
      while (!Data->Eof()) {
        ++FDetailNo;
        PrintBand(D);
        PrintSubDetails(FPage);
        Data->Next();
      }
    }
  } else if (!Data) {
    PrintSubDetails(FPage);
  }
  if (TQRBand *S = Band(QStringLiteral("rbSummary")))
    PrintBand(S);
  EndPage();
}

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
    if (D->Eof() && !Sub->PrintIfEmpty())
      continue;
    if (TQRBand *H = BandByName(Sub->HeaderBand()))
      PrintBand(H);
    while (!D->Eof()) {
      PrintBand(Sub);
      PrintSubDetails(Sub);
      D->Next();
    }
    if (TQRBand *F = BandByName(Sub->FooterBand()))
      PrintBand(F);
  }
}

void TDkBandEngine::StartPage() {
  ++FPageNumber;
  FOut->Pages.append(TDkPrepPage());
  FCur = &FOut->Pages.last();
  TDkrpPage *P = FPage->Page();
  double W = P->Width(), L = P->Length();
  if (P->Orientation() == QLatin1String("poLandscape") && W < L)
    std::swap(W, L);
  FCur->SizeMm = QSizeF(W, L);
  const QRectF R = Printable();
  FY = R.top();
  FColumn = 0;
  FBottom = R.bottom();
  if (TQRBand *F = Band(QStringLiteral("rbPageFooter")))
    FBottom -= DkrpRectMm(F).height();
  FInPageBand = true;
  if (TQRBand *H = Band(QStringLiteral("rbPageHeader")))
    PrintBand(H);
  FInPageBand = false;
  // The title opens the first page, under its page header.
  if (FPageNumber == 1)
    if (TQRBand *T = Band(QStringLiteral("rbTitle")))
      PrintBand(T);
  FInPageBand = true;
  FColTop = FY;
  if (TQRBand *C = Band(QStringLiteral("rbColumnHeader")))
    PrintBand(C);
  FInPageBand = false;
}

void TDkBandEngine::EndPage() {
  if (TQRBand *F = Band(QStringLiteral("rbPageFooter"))) {
    FInPageBand = true;
    FY = FBottom;
    PrintBand(F);
    FInPageBand = false;
  }
}

bool TDkBandEngine::PrintBand(TQRBand *ABand) {
  if (!ABand->Enabled())
    return false;
  const QString Type = ABand->BandType();
  const bool PageBand = Type == QLatin1String("rbPageHeader") || Type == QLatin1String("rbPageFooter") ||
                        (Type == QLatin1String("rbColumnHeader") && FInPageBand);
  bool Print = true;
  if (OnBandBeforePrint)
    OnBandBeforePrint(ABand, Print);
  if (!PageBand && (FNewPageRequested || (ABand->ForceNewPage() && FY > FColTop + 1e-6))) {
    FNewPageRequested = false;
    EndPage();
    StartPage();
  }
  if (Print) {
    const double H = DkrpRectMm(ABand).height();
    const bool Col = IsColumnBand(ABand);
    if (!PageBand && FY + H > FBottom + 1e-6) {
      const int Cols = qMax(1, FPage->Page()->Columns());
      if (Col && FColumn + 1 < Cols) {
        ++FColumn;
        FY = FColTop;
        // The column header heads the new column too.
        TQRBand *C = Band(QStringLiteral("rbColumnHeader"));
        if (C && C != ABand) {
          PlaceBand(C, Printable().left() + FColumn * (ColumnWidth() + FPage->Page()->ColumnSpace()), FY,
                    ColumnWidth());
          FY += DkrpRectMm(C).height();
        }
      } else {
        EndPage();
        StartPage();
      }
    }
    const QRectF P = Printable();
    if (Col && FPage->Page()->Columns() > 1)
      PlaceBand(ABand, P.left() + FColumn * (ColumnWidth() + FPage->Page()->ColumnSpace()), FY, ColumnWidth());
    else
      PlaceBand(ABand, P.left(), FY, P.width());
    FY += H;
  }
  if (OnBandAfterPrint)
    OnBandAfterPrint(ABand, Print);
  if (Print)
    for (TQRBand *C : FBands)
      if (C != ABand && C->BandType() == QLatin1String("rbChild") &&
          C->IdentProp(QStringLiteral("ParentBand"), QString()).compare(ABand->Name(), Qt::CaseInsensitive) == 0)
        PrintBand(C);
  return Print;
}

void TDkBandEngine::PlaceBand(TQRBand *ABand, double AX, double AY, double AWidth) {
  const QRectF R(AX, AY, AWidth, DkrpRectMm(ABand).height());
  const QColor Back = DkrpColor(ABand->Color());
  if (!ABand->TransparentBand() && Back.isValid() && Back != QColor(Qt::white)) {
    TDkPrepItem I;
    I.Kind = TDkPrepItem::ikFill;
    I.Rect = R;
    I.Color = Back;
    FCur->Items.append(I);
  } else if (Back.isValid() && Back != QColor(Qt::white) && ABand->Value(QStringLiteral("Color"))) {
    // A band coloured at run time (or by its file) shows its colour.
    TDkPrepItem I;
    I.Kind = TDkPrepItem::ikFill;
    I.Rect = R;
    I.Color = Back;
    FCur->Items.append(I);
  }
  // The counting pass needs the bands' places only.
  if (!FFinal)
    return;
  // The band's font once per print (events may have changed it), over the page's.
  const TDkEngFont BandFont = DkEngFontOver(ABand, DkEngFontOver(FPage, DkEngDefaultFont()));
  for (TDkrpComponent *C : ABand->Children())
    if (C->Tag() != -100 && C->Enabled() && C->Visible())
      PrintControl(C, R, BandFont);
}

const QFontMetricsF &TDkBandEngine::Metrics(const TDkEngFontKey &AFont) {
  const QString Key = AFont.Name + QLatin1Char('/') + QString::number(AFont.Size) + QLatin1Char('/') +
                      QString::number(AFont.Style);
  auto It = FMetrics.find(Key);
  if (It == FMetrics.end())
    It = FMetrics.emplace(Key, std::make_unique<QFontMetricsF>(DkEngQFont(AFont))).first;
  return *It->second;
}

TDkExprValue TDkBandEngine::Evaluate(const QString &AExpression) {
  return DkEvalExpression(AExpression, ExprEnv);
}

QString TDkBandEngine::ControlText(TDkrpComponent *C) {
  const QString K = C->ClassName();
  if (K == QLatin1String("TQRDBText") || K == QLatin1String("TQRPDBText") || K == QLatin1String("TDkQrDBText")) {
    TDataSet *D = DataSetOf ? DataSetOf(C) : nullptr;
    QString Field = C->TextProp(QStringLiteral("DataField"));
    if (Field.contains(QLatin1Char('.')))
      Field = Field.mid(Field.lastIndexOf(QLatin1Char('.')) + 1);
    if (D && D->Active() && !D->IsEmpty())
      if (TField *F = D->FindField(Field)) {
        // A mask formats a number.
        const QString Mask = C->TextProp(QStringLiteral("Mask"));
        if (!Mask.isEmpty() && !F->IsNull() && dynamic_cast<TNumericField *>(F))
          return FormatFloat(Mask, F->AsFloat());
        return F->DisplayText();
      }
    return K == QLatin1String("TDkQrDBText") ? C->TextProp(QStringLiteral("Caption")) : QString();
  }
  if (K == QLatin1String("TQRExpr")) {
    const TDkExprValue V = Evaluate(C->TextProp(QStringLiteral("Expression")));
    const QString Mask = C->TextProp(QStringLiteral("Mask"));
    if (!Mask.isEmpty() && V.IsNumber())
      return FormatFloat(Mask, V.AsFloat());
    return V.Text();
  }
  if (K == QLatin1String("TQRSysData")) {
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
    return C->TextProp(QStringLiteral("Text")) + V;
  }
  if (K == QLatin1String("TQRMemo"))
    return C->LinesProp(QStringLiteral("Lines")).join(QStringLiteral("\r\n"));
  return C->TextProp(QStringLiteral("Caption"));
}

void TDkBandEngine::PrintControl(TDkrpComponent *C, const QRectF &ABandRect, const TDkEngFontKey &AParentFont) {
  const QString K = C->ClassName();
  QRectF R = DkrpRectMm(C).translated(ABandRect.topLeft());
  // Frame lines of printable controls.
  auto Frame = [&] {
    const QColor FC = DkrpColor(C->IntProp(QStringLiteral("Frame.Color"), 0));
    const double W = qMax(1, C->IntProp(QStringLiteral("Frame.Width"), 1)) * DkMmPerPx;
    auto Line = [&](QPointF A, QPointF B) {
      TDkPrepItem I;
      I.Kind = TDkPrepItem::ikLine;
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
  };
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
      if (Field.isEmpty())
        Field = C->TextProp(QStringLiteral("DataField"));
      TField *F = D && D->Active() && !D->IsEmpty() ? D->FindField(Field) : nullptr;
      if (F && (F->DataType() == ftString || F->DataType() == ftWideString || F->DataType() == ftMemo ||
                F->DataType() == ftWideMemo || F->DataType() == ftFixedChar)) {
        Text = F->AsString();
        if (OnLabelPrint)
          OnLabelPrint(C, Text);
      } else
        Draw = false;
    } else {
      const QString E = C->TextProp(QStringLiteral("Expression"));
      Text = E.isEmpty() ? C->TextProp(QStringLiteral("Barcode")) : Evaluate(E).Text();
    }
    const int Kind = DkQr2DSymbology(C->IdentProp(QStringLiteral("QrBarcodeType"), QString()));
    QImage Img;
    if (Draw) {
      // The field control draws only a text (an empty one leaves the picture white).
      Img = Db && Text.isEmpty() ? QImage() : DkBarcodeImage(Kind, Text);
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

  QString Text = ControlText(C);
  if (OnLabelPrint)
    OnLabelPrint(C, Text);
  const TDkEngFont Font = DkEngFontOver(C, AParentFont);
  const QColor Back = DkrpColor(C->IntProp(QStringLiteral("Color"), 0xFFFFFF));
  const bool AutoSize = C->BoolProp(QStringLiteral("AutoSize"), K != QLatin1String("TQRMemo"));
  const QString Al = C->IdentProp(QStringLiteral("Alignment"), QStringLiteral("taLeftJustify"));
  const int Align = Al == QLatin1String("taRightJustify") ? 1 : Al == QLatin1String("taCenter") ? 2 : 0;
  const QFontMetricsF &FM = Metrics(Font);
  const double Tw = FM.horizontalAdvance(Text) / 100.0, Th = FM.height() / 100.0;

  TDkPrepItem I;
  I.Kind = TDkPrepItem::ikText;
  I.Text = Text;
  I.FontName = Font.Name;
  I.FontSize = Font.Size;
  I.FontStyle = Font.Style;
  I.Color = Font.Color;
  const bool Rotated = K == QLatin1String("TDkQrLabel") || K == QLatin1String("TDkQrDBText");
  if (Rotated) {
    const TDkLabelDir Dir = DkQrLabelDirection(C);
    const int Esc = DkQrLabelEscapment(C);
    // The origin table is in pixels of the control (96 dpi); the extents are one larger.
    const int cw = qRound(R.width() / DkMmPerPx), ch = qRound(R.height() / DkMmPerPx);
    const int tw = qRound(Tw / DkMmPerPx) + 1, th = qRound(Th / DkMmPerPx) + 1;
    if (AutoSize && !C->BoolProp(QStringLiteral("AlignToBand"), false)) {
      if (Dir == fldLeftRight || Dir == fldRightLeft)
        R.setSize(QSizeF(tw * DkMmPerPx, th * DkMmPerPx));
      else
        R.setSize(QSizeF(th * DkMmPerPx, tw * DkMmPerPx));
    }
    const QPoint O = DkQrLabelOrigin(Dir, Align, qRound(R.width() / DkMmPerPx), qRound(R.height() / DkMmPerPx), tw, th);
    Q_UNUSED(cw);
    Q_UNUSED(ch);
    I.Rect = R;
    I.Origin = QPointF(O.x() * DkMmPerPx, O.y() * DkMmPerPx);
    I.Angle = Esc / 10.0;
    if (I.Angle == 0) {
      I.Angle = 0;
      I.Align = Qt::AlignLeft | Qt::AlignTop;
      I.Rect = QRectF(R.left() + I.Origin.x(), R.top() + I.Origin.y(), R.width(), R.height());
    }
  } else {
    I.Rect = R;
    I.Align = (Align == 1 ? Qt::AlignRight : Align == 2 ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop;
    I.WordWrap = !AutoSize && C->BoolProp(QStringLiteral("WordWrap"), true);
    I.Clip = !AutoSize;
    if (AutoSize && Align == 0 && Tw > R.width())
      I.Rect.setWidth(Tw);
  }
  if (!C->BoolProp(QStringLiteral("Transparent"), false) && Back.isValid() && Back != QColor(Qt::white) &&
      C->Value(QStringLiteral("Color"))) {
    TDkPrepItem Fill;
    Fill.Kind = TDkPrepItem::ikFill;
    Fill.Rect = R;
    Fill.Color = Back;
    FCur->Items.append(Fill);
  }
  FCur->Items.append(I);
  Frame();
}
