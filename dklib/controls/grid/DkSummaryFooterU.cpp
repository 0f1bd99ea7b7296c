/*
 * Fills a strip on a data grid with one box per numeric column, each showing a sum, average,
 * count, maximum or minimum over the dataset's records. The strip puts its own handlers on five
 * dataset events; they call the kept handlers first and then recalculate. SetPositionRefresh makes
 * the boxes and lines them up with their columns, and Calc can only fill boxes that exist by then.
 * One walk through the dataset feeds all boxes, and each then shows the figure its calculation
 * type selects. A box keeps the user's choice of calculation in its own ini file.
 */
#include "dklib/controls/grid/DkSummaryFooterU.h"

#include "dklib/controls/grid/DkRxDBGridPopupU.h"
#include "dklib/controls/grid/K_DkRxDBGridGenelU.h"
#include "platform/ui/ImgList.h"

#include "dklib/core/general/DkGenelU.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/SysUtils.h"

#include <QDir>
#include <QHeaderView>
#include <QToolButton>

#include <algorithm>

using namespace DKRXDBGrid;

namespace {

bool IsNumeric(const TField *AField) { return dynamic_cast<const TNumericField *>(AField) != nullptr; }

// Puts a value back on scope exit (also when the scan fails).
template <class F> class TFinally {
public:
  explicit TFinally(F AProc) : FProc(std::move(AProc)) {}
  ~TFinally() { FProc(); }
  TFinally(const TFinally &) = delete;
  TFinally &operator=(const TFinally &) = delete;

private:
  F FProc;
};

} // namespace

// TDkFooterCalcEdit ----------------------------------------------------------------------------

TDkFooterCalcEdit::TDkFooterCalcEdit(TComponent *AOwner, TDKRXDBGrid *AGrid)
    : QLineEdit(nullptr), TControl(AOwner, this), FGrid(AGrid), FLink(std::make_unique<TFieldDataLink>()),
      FButton(new QToolButton(this)) {
  setReadOnly(true);
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  setFrame(false);
  setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid #a0a0a0; border-top-color: #ffffff; "
                               "border-left-color: #ffffff; background: white; }"));
  QFont F = font();
  F.setPointSize(8);
  F.setBold(false);
  F.setItalic(false);
  setFont(F);
  SetTop(0);
  FButton->setCursor(Qt::PointingHandCursor);
  FButton->setAutoRaise(true);
  FButton->setText(QStringLiteral("…"));
  FButton->setFocusPolicy(Qt::NoFocus);
  SetShowHint(true);
  connect(FButton, &QToolButton::clicked, this, [this] {
    if (OnButtonClick && FGrid && FGrid->Dk_SummaryFooterEnabled())
      CallGuarded(this, [&] { OnButtonClick(this); });
  });
  FLink->Control = this;
  FLink->OnDataChange = [this](TObject *) { DataChange(); };
  UpdateGlyph();
}

TDkFooterCalcEdit::~TDkFooterCalcEdit() {
  // The user's choice is kept when it differs from the box's default.
  if (FIni && FField && FMathType != FDefault) {
    try {
      FIni->WriteInteger(QString(), QStringLiteral("MathType"), int(FMathType));
      FIni->UpdateFile();
    } catch (...) {
      // A settings folder that cannot be written only loses the choice.
    }
  }
  // The link goes first, while the members its OnDataChange handler reads still exist.
  FLink.reset();
}

void TDkFooterCalcEdit::resizeEvent(QResizeEvent *AEvent) {
  QLineEdit::resizeEvent(AEvent);
  // The button is a square at the right end, and the text margin keeps the number clear of it: in
  // a box 25 pixels high the last 25 pixels belong to the button. A hidden button takes no room.
  const int B = FButton->isVisible() ? height() : 0;
  FButton->setGeometry(width() - B, 0, B, height());
  setTextMargins(0, 0, B, 0);
}

QString TDkFooterCalcEdit::SettingsFile() const { return FIni ? FIni->FileName() : QString(); }

void TDkFooterCalcEdit::SetMathType(TMathType AValue) {
  FMathType = AValue;
  UpdateGlyph();
}

void TDkFooterCalcEdit::UpdateGlyph() {
  // The glyph of the calculation from the settings form's 16-pixel images.
  static const int Glyphs[] = {5, 0, 1, 2, 3, 4};
  TK_DkRxDBGridGenelF *S = DkRxDBGridGenelF();
  const QIcon Icon = S ? S->ImageList16->GetIcon(Glyphs[int(FMathType)]) : QIcon();
  FButton->setIcon(Icon);
  FButton->setText(Icon.isNull() ? QStringLiteral("…") : QString());
}

void TDkFooterCalcEdit::SetField(TField *AValue) {
  FField = AValue;
  if (!AValue)
    return;
  if (IsNumeric(AValue))
    FDisplayFormat = AValue->DisplayFormat;
  if (AValue->DataSet() && FGrid->DataSource()) {
    FLink->SetDataSource(FGrid->DataSource());
    FLink->SetFieldName(AValue->FieldName());
  }
  // The ini file is opened once per box, and its name joins the class of the grid's owner, the
  // grid's name and the field name, so equal fields of different grids keep separate choices.
  // Without the general component there is no folder, and the box neither loads nor saves a
  // choice.
  if (!FIni && gDkGenelCmp) {
    const QString Dir = gDkGenelCmp->IniDizini() + QStringLiteral("Grid_SummaryFooter/");
    QDir().mkpath(Dir);
    const QString FormClass = FGrid->Owner() ? FGrid->Owner()->ClassName() : QString();
    FIni = std::make_unique<TMemIniFile>(Dir + FormClass + QLatin1Char('_') + FGrid->Name() + QLatin1Char('_') +
                                         AValue->FieldName() + QStringLiteral(".ini"));
    const int Stored = FIni->ReadInteger(QString(), QStringLiteral("MathType"), -1);
    TMathType Design = mtnone;
    TDk_SummaryFooterCollection &MT = FGrid->Dk_SummaryFooterMT();
    for (int I = 0; I < MT.Count(); ++I)
      if (MT.Items(I)->FieldName() == AValue->FieldName()) {
        Design = MT.Items(I)->MathType;
        break;
      }
    // A calculation set in the grid's design wins over the stored one. The stored number counts
    // only when it lies in the range of the type and the design has none; -1 stands for a missing
    // key. The default then stays mtnone, so a loaded choice still differs from it and is written
    // again by the destructor.
    if (Stored < 0 || Stored > int(mtmin) || Design != mtnone) {
      FDefault = Design;
      SetMathType(Design);
    } else {
      SetMathType(TMathType(Stored));
      FDefault = mtnone;
    }
  }
  if (TColumn *C = FGrid->Columns().ColumnByFieldName(AValue->FieldName()))
    FButton->setToolTip(C->Title().Caption());
}

void TDkFooterCalcEdit::SetValue(double AValue) {
  // The bare number is kept beside the text so that DataChange can write it again in another
  // format.
  FValue = AValue;
  setText(FDisplayFormat.isEmpty() ? FloatToStr(AValue) : FormatFloat(FDisplayFormat, AValue));
}

void TDkFooterCalcEdit::Reset() {
  clear();
  FSum = FCount = FMax = FMin = 0;
  FMinSeen = FMaxSeen = false;
  FValue = 0;
}

// An empty value counts as a record and adds 0 to the sum, but does not touch the two ends. For
// 10, empty and 20 the sum is 30, the count 3, the average 10, the minimum 10 and the maximum 20.
void TDkFooterCalcEdit::Accumulate(TField *AField) {
  FCount += 1;
  const bool Empty = AField->IsNull();
  const long double V = Empty ? 0.0L : static_cast<long double>(AField->AsFloat());
  FSum += V;
  if (Empty)
    return;
  // Empty values are skipped for both ends: a column of negative values shows its maximum.
  if (!FMaxSeen || V > FMax)
    FMax = V;
  FMaxSeen = true;
  if (!FMinSeen || V < FMin)
    FMin = V;
  FMinSeen = true;
}

void TDkFooterCalcEdit::ShowResult() {
  switch (FMathType) {
  case mtnone: SetValue(0); break;
  case mttoplami: SetValue(double(FSum)); break;
  case mtortlamasi:
    // Without records the text stays as it is, which avoids a division by zero.
    if (FCount > 0)
      SetValue(double(FSum / FCount));
    break;
  case mtsayisi: SetValue(double(FCount)); break;
  case mtmax: SetValue(double(FMax)); break;
  case mtmin: SetValue(double(FMin)); break;
  }
}

void TDkFooterCalcEdit::DataChange() {
  if (ComponentState().Contains(csDestroying) || !FField)
    return;
  // The link reports more than format changes; only a new display format rewrites the text, from
  // the kept value and without reading records.
  if (FField->DisplayFormat != FDisplayFormat) {
    FDisplayFormat = FField->DisplayFormat;
    SetValue(FValue);
  }
}

// TDkSummaryFooter --------------------------------------------------------------------------------

TDkSummaryFooter::TDkSummaryFooter(TDKRXDBGrid *AGrid) : QFrame(nullptr), TControl(nullptr, this), FGrid(AGrid) {
  SetParent(AGrid);
  setFrameShape(QFrame::NoFrame);
  setAutoFillBackground(true);
  QPalette P = palette();
  P.setColor(QPalette::Window, ColorToQColor(0x00E6E6E6));
  setPalette(P);
  SetHeight(25);
}

TDkSummaryFooter::~TDkSummaryFooter() {
  Destroying();
  // The handlers on the dataset capture this strip, so they have to be off before it goes.
  UnhookDataSet();
  FreeBoxes();
}

void TDkSummaryFooter::HookDataSet() {
  // Hooking twice without this would keep the strip's own handlers as the previous ones, and they
  // would then call themselves without end.
  UnhookDataSet();
  TDataSet *D = FGrid->DataSet();
  if (!D)
    return;
  FDataSet = D;
  FAfterOpen = D->AfterOpen;
  FAfterPost = D->AfterPost;
  FAfterDelete = D->AfterDelete;
  FAfterClose = D->AfterClose;
  FAfterRefresh = D->AfterRefresh;
  auto Recalc = [this](TDataSetNotifyEvent TDkSummaryFooter::*AKept) {
    return [this, AKept](TDataSet *ADataSet) {
      if (this->*AKept)
        (this->*AKept)(ADataSet);
      // A post can change values while the record count stays the same, so the count alone would
      // not start a new scan.
      FComputed = false;
      Calc();
    };
  };
  D->AfterOpen = Recalc(&TDkSummaryFooter::FAfterOpen);
  D->AfterPost = Recalc(&TDkSummaryFooter::FAfterPost);
  D->AfterDelete = Recalc(&TDkSummaryFooter::FAfterDelete);
  D->AfterRefresh = Recalc(&TDkSummaryFooter::FAfterRefresh);
  D->AfterClose = [this](TDataSet *ADataSet) {
    if (FAfterClose)
      FAfterClose(ADataSet);
    Calc();
  };
}

void TDkSummaryFooter::UnhookDataSet() {
  if (TDataSet *D = FDataSet) {
    D->AfterOpen = FAfterOpen;
    D->AfterPost = FAfterPost;
    D->AfterDelete = FAfterDelete;
    D->AfterClose = FAfterClose;
    D->AfterRefresh = FAfterRefresh;
  }
  FAfterOpen = FAfterPost = FAfterDelete = FAfterClose = FAfterRefresh = nullptr;
  FDataSet = nullptr;
}

void TDkSummaryFooter::FreeBoxes() {
  std::vector<TDkFooterCalcEdit *> Boxes;
  // The list is emptied before the first delete, so nothing reached from a box's destructor meets
  // a freed box in it.
  Boxes.swap(FBoxes);
  for (TDkFooterCalcEdit *B : Boxes)
    delete B;
}

void TDkSummaryFooter::CloseDataSet() {
  FreeBoxes();
  // The next boxes start with empty totals; a count of 0 makes Calc scan again as soon as there
  // are records.
  FLastRecordCount = 0;
}

TDkFooterCalcEdit *TDkSummaryFooter::BoxOfField(TField *AField) const {
  for (TDkFooterCalcEdit *B : FBoxes)
    if (B->Field() == AField)
      return B;
  return nullptr;
}

void TDkSummaryFooter::SetPositionRefresh() {
  const TDBGridColumns &Cols = FGrid->Columns();
  // The cells start after the indicator, where the grid's viewport starts.
  const int Origin = FGrid->viewport()->mapTo(FGrid, QPoint(0, 0)).x() - x();
  for (int I = 0; I < Cols.Count(); ++I) {
    TColumn *C = Cols.Items(I);
    TField *F = C->Field();
    // A column without a field fails this test too, since the cast of a null pointer gives null,
    // so F can be used below.
    if (!IsNumeric(F))
      continue;
    // 1. Which columns get a box.
    if (!FGrid->Dk_SummaryFooterEnabled() && !FGrid->Dk_SummaryFooterMT().FindItem(F->FieldName().toUpper()))
      continue;
    // 2. The box of the field, made when missing.
    TDkFooterCalcEdit *B = BoxOfField(F);
    if (!B) {
      B = new TDkFooterCalcEdit(nullptr, FGrid);
      B->SetParent(this);
      B->SetVisible(false);
      B->SetField(F);
      // With the footer enabled the user may change the calculation; a box that exists only
      // through the Dk_SummaryFooterMT list shows no button.
      B->FButton->setVisible(FGrid->Dk_SummaryFooterEnabled());
      if (FGrid->Dk_SummaryFooterEnabled())
        B->OnButtonClick = [this, B](TObject *) {
          if (TK_DkRxDBGridGenelF *S = DkRxDBGridGenelF())
            S->SummaryTypeAc(FGrid, B);
        };
      FBoxes.push_back(B);
    }
    // 3. Under its column; a column scrolled off to the left or hidden hides its box.
    const int X = FGrid->columnViewportPosition(I);
    if (!C->Visible() || FGrid->isColumnHidden(I) || X < 0) {
      B->SetVisible(false);
      continue;
    }
    // Column positions count from the viewport, box positions from the strip. With an origin of
    // 30, a column at 80 and 100 wide gets a box at 110 that is 99 wide, leaving a pixel between
    // neighbours.
    B->SetBounds(Origin + X, 0, std::max(1, FGrid->columnWidth(I) - 1), Height());
    B->SetVisible(true);
  }
}

void TDkSummaryFooter::Calc() {
  TDataSet *D = FDataSet;
  if (!D || !Visible())
    return;
  // 1. While the dataset's controls are disabled the rows are not read.
  FControlsDisabled = D->ControlsDisabled();
  if (!FControlsDisabled && D->Active()) {
    const bool Any = std::any_of(FBoxes.begin(), FBoxes.end(), [](TDkFooterCalcEdit *B) { return B->MathType() != mtnone; });
    const int Count = D->RecordCount();
    // A scan is needed only when some box calculates and the totals are out of date. It fills all
    // figures of all boxes, so switching a box from sum to maximum just shows another figure.
    if (Any && (Count != FLastRecordCount || !FComputed)) {
      // 2. One pass fills every box's accumulators.
      for (TDkFooterCalcEdit *B : FBoxes)
        B->Reset();
      if (Count > 0) {
        D->DisableControls();
        const TBookmark Mark = D->GetBookmark();
        // The scroll handlers are off during the walk, otherwise they would run for each record.
        TDataSetNotifyEvent Before = std::move(D->BeforeScroll), After = std::move(D->AfterScroll);
        D->BeforeScroll = nullptr;
        D->AfterScroll = nullptr;
        // Runs also when the walk fails. The totals are marked as done even then, so a failing
        // dataset is not walked again on each call, and before EnableControls, so a Calc started
        // by the refresh does not scan once more. The handlers return only after the bookmark
        // jump, which therefore does not fire them.
        TFinally Restore([&] {
          FLastRecordCount = Count;
          FComputed = true;
          try {
            if (D->BookmarkValid(Mark))
              D->GotoBookmark(Mark);
          } catch (...) {
          }
          D->BeforeScroll = std::move(Before);
          D->AfterScroll = std::move(After);
          D->EnableControls();
        });
        try {
          for (D->First(); !D->Eof(); D->Next())
            for (TDkFooterCalcEdit *B : FBoxes)
              if (B->Field())
                B->Accumulate(B->Field());
        } catch (...) {
          // What was read is shown.
        }
      }
    }
  }
  // 3. The results, when there are records.
  if (D->Active() && D->RecordCount() > 0)
    for (TDkFooterCalcEdit *B : FBoxes)
      B->ShowResult();
}
