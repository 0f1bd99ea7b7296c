/*
 * Shows a copy of a form's grid over the whole screen, with adjustable font size and timed
 * refresh. The constructor builds the window with an idle timer; SetGrid then connects the copy to
 * the source grid's data and loads the kept size and minutes. From there the buttons go through
 * SetFontSize and the spin box through SpinEditChange, which drives TimerYenile. The destructor
 * writes both values back, using the key prefix and the settings list that SetGrid prepared.
 */
#include "dklib/controls/grid/K_DkRXDBGridTamEkranU.h"

#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/general/DkGenelU.h"
#include "platform/db/ADQuery.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/NewControl.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"
#include "platform/vcl/Timer.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace {

// The grid's font when no size was kept for it.
TFont DesignFont() {
  // Size 10 is also the starting point for the enlarge and reduce buttons, as the constructor puts
  // this font in the grid's model.
  TFont F;
  F.Name = QStringLiteral("Tahoma");
  F.Size = 10;
  return F;
}

TSpeedButton *NewFlatButton(TK_DkRXDBGridTamEkranF *AForm, QWidget *AParent, const char *AName,
                            const QString &ACaption, const QString &AHint, int ALeft, int AWidth) {
  auto *B = NewControl<TSpeedButton>(AForm, AParent, AName, ALeft, 2, AWidth, 26);
  B->SetFlat(true);
  B->SetCaption(ACaption);
  B->SetHint(AHint);
  B->SetShowHint(true);
  B->SetAlign(alRight);
  return B;
}

TPanel *NewSeparator(TK_DkRXDBGridTamEkranF *AForm, QWidget *AParent, const char *AName, int ALeft) {
  auto *P = NewControl<TPanel>(AForm, AParent, AName, ALeft, 0, 6, 30);
  P->SetBevelOuter(bvNone);
  P->SetAlign(alRight);
  // A lowered line in the middle.
  auto *Line = new QFrame(P);
  Line->setFrameShape(QFrame::VLine);
  Line->setFrameShadow(QFrame::Sunken);
  Line->setGeometry(2, 4, 2, 22);
  return P;
}

} // namespace

TK_DkRXDBGridTamEkranF::TK_DkRXDBGridTamEkranF(TComponent *AOwner) : TForm(AOwner) {
  SetName(QStringLiteral("K_DkRXDBGridTamEkranF"));
  QFont F(QStringLiteral("Tahoma"));
  F.setPixelSize(11);
  setFont(F);

  // The bottom panel: the refresh minutes at the left, the font and close buttons at the
  // right.
  PanelAlt = NewControl<TPanel>(this, this, "PanelAlt", 0, 570, 800, 30);
  PanelAlt->SetBevelOuter(bvNone);
  PanelAlt->SetAlign(alBottom);
  LabelYenileme = NewControl<TLabel>(this, PanelAlt, "LabelYenileme", 8, 8, 180, 16);
  LabelYenileme->SetCaption(QStringLiteral("Otomatik Yenileme Süresi (dakika)"));
  SpinEditYenileme =
      NewControl<TSpinEdit>(this, PanelAlt, "SpinEditYenileme", LabelYenileme->Left() + LabelYenileme->Width() + 8, 4, 56, 22);
  SpinEditYenileme->SetMinValue(0);
  SpinEditYenileme->SetMaxValue(30);
  SpinEditYenileme->SetValue(0);
  // Connected only after the starting value is set: SpinEditChange uses Timer1, which is created
  // further down.
  SpinEditYenileme->OnChange = [this](TObject *) { SpinEditChange(); };
  // Aligned to the right, the first made the rightmost: close, reduce, enlarge.
  BtnKapat = NewFlatButton(this, PanelAlt, "BtnKapat", QStringLiteral("Kapat"), QStringLiteral("Kapat"), 752, 60);
  BtnKapat->OnClick = [this](TObject *) { Close(); };
  Ayirac2 = NewSeparator(this, PanelAlt, "Ayirac2", 746);
  BtnKucult = NewFlatButton(this, PanelAlt, "BtnKucult", QStringLiteral("Küçült"), QStringLiteral("Yazıyı Küçült"), 676, 70);
  BtnKucult->OnClick = [this](TObject *) { FontKucult(); };
  Ayirac1 = NewSeparator(this, PanelAlt, "Ayirac1", 670);
  BtnBuyut = NewFlatButton(this, PanelAlt, "BtnBuyut", QStringLiteral("Büyüt"), QStringLiteral("Yazıyı Büyüt"), 600, 70);
  BtnBuyut->OnClick = [this](TObject *) { FontBuyut(); };

  DKRXDBGrid1 = NewControl<TDKRXDBGrid>(this, this, "DKRXDBGrid1", 0, 0, 800, 570);
  DKRXDBGrid1->SetAlign(alClient);
  // The widget and the model each hold a font, so both are set here and again in SetFontSize.
  DKRXDBGrid1->setFont(DesignFont().ToQFont());
  DKRXDBGrid1->Model()->SetDefaultFont(DesignFont());

  BtnVazgec = NewControl<TButton>(this, this, "BtnVazgec", 8, 8, 75, 25);
  BtnVazgec->SetCaption(QStringLiteral("Vazgeç"));
  BtnVazgec->SetCancel(true);
  BtnVazgec->SetModalResult(mrCancel);

  Timer1 = new TTimer(this);
  Timer1->SetName(QStringLiteral("Timer1"));
  Timer1->SetEnabled(false);
  Timer1->SetOnTimer([this](TObject *) { TimerYenile(); });

  // No border, over the whole screen; the cancel button out of sight.
  SetBorderStyle(bsNone);
  SetPosition(poDesigned);
  // Stands in as the window size when no primary screen is reported.
  QRect Area(0, 0, 800, 600);
  if (const QScreen *S = QGuiApplication::primaryScreen())
    Area = S->geometry();
  SetBounds(0, 0, Area.width(), Area.height());
  BtnVazgec->SetLeft(5000);
}

TK_DkRXDBGridTamEkranF::~TK_DkRXDBGridTamEkranF() {
  // A folder that cannot be written costs only the kept size and minutes.
  try {
    // An exception leaving a destructor would end the program, so a failed save is swallowed.
    WriteSettings();
  } catch (...) {
  }
}

// The folder and the file name are joined as they are, so GridDizini has to end with a separator.
// Without the component the name is empty.
QString TK_DkRXDBGridTamEkranF::SettingsFileName() const {
  return FDkGenel ? FDkGenel->GridDizini() + QStringLiteral("GridFullScreen.Ini") : QString();
}

// Call it once the form is built and before it is shown. A null grid leaves the copy without data,
// and a null aDkGenel still shows the data but keeps no settings.
void TK_DkRXDBGridTamEkranF::SetGrid(TDKRXDBGrid *aGrid, TDkGenelCmp *aDkGenel) {
  FGrid = aGrid;
  FDkGenel = aDkGenel;
  if (!aGrid)
    return;
  // 1. The copy: aGrid's colouring, data and columns, its title clicks, read-only, no
  //    menu; its layout files under this form's class; aGrid's footer when shown.
  TDKRXDBGrid *G = DKRXDBGrid1;
  G->OnGetCellParams = aGrid->OnGetCellParams;
  // Both grids share one dataset, so a refresh by the timer also reloads the data of the original
  // grid.
  G->SetDataSource(aGrid->DataSource());
  G->Columns().Assign(aGrid->Columns());
  G->SetTitleButtons(true);
  G->OnTitleBtnClick = aGrid->OnTitleBtnClick;
  G->SetDefaultPopupMenu(false);
  G->SetPopupMenu(nullptr);
  G->SetReadOnly(true);
  G->SetDkGenel1(aDkGenel);
  if (aGrid->Dk_SummaryFooter())
    G->SetDk_SummaryFooter(true);

  // 2. aGrid's kept minutes and font size.
  const TForm *Holder = aGrid->ParentForm();
  // A grid named Grid1 on a form of class TSiparisF gives "TSiparisF_Grid1"; without a parent form
  // the prefix is "_Grid1". Changing this form loses the kept values.
  FKeyPrefix = (Holder ? Holder->ClassName() : QString()) + QLatin1Char('_') + aGrid->Name();
  FFontSize = G->Model()->DefaultFont().Size;
  if (!aDkGenel)
    return;
  // Created before the file is looked for, so that WriteSettings also works the first time, when
  // no file exists yet.
  FSettings = std::make_unique<TStringList>();
  const QString File = SettingsFileName();
  if (!QFileInfo::exists(File))
    return;
  // The file holds the values of other grids too; all lines are loaded so that saving the list
  // keeps them.
  FSettings->LoadFromFile(File);
  SpinEditYenileme->SetValue(StrToIntDef(FSettings->Values(IntervalName()).trimmed(), 0));
  const int Default = G->Columns().Count() > 0 ? G->Model()->DefaultFont().Size : 12;
  const int Size = StrToIntDef(FSettings->Values(FontSizeName()).trimmed(), Default);
  // Missing or unreadable text already became Default above; this also replaces a kept size of 0
  // or less.
  SetFontSize(Size > 0 ? Size : Default);
  // Called directly so that the timer matches the minutes even if setting the value raised no
  // change event.
  SpinEditChange();
}

// Takes over one size everywhere: widget font, model default, every column and the row height.
// Sizes below 1 become 1.
void TK_DkRXDBGridTamEkranF::SetFontSize(int ASize) {
  ASize = std::max(1, ASize);
  TDKRXDBGrid *G = DKRXDBGrid1;
  G->Columns().BeginUpdate();
  TFont Default = G->Model()->DefaultFont();
  Default.Size = ASize;
  G->setFont(Default.ToQFont());
  G->Model()->SetDefaultFont(Default);
  for (int I = 0; I < G->Columns().Count(); ++I) {
    TColumn *C = G->Columns().Items(I);
    // Only the size is replaced, so a column keeps its own font name and style.
    TFont Own = C->Font();
    Own.Size = ASize;
    C->SetFont(Own);
  }
  G->Columns().EndUpdate();
  // The rows grow and shrink with the grid's font.
  G->SetRowsHeight(QFontMetrics(Default.ToQFont()).height() + 3);
  // This is the size WriteSettings stores, so it has to follow each change.
  FFontSize = ASize;
}

// Starts from the model's default size, which SetFontSize updates, so repeated clicks go 10, 11,
// 12.
void TK_DkRXDBGridTamEkranF::FontBuyut() {
  if (DKRXDBGrid1->Columns().Count() > 0)
    SetFontSize(DKRXDBGrid1->Model()->DefaultFont().Size + 1);
}

// At size 1 this asks for 0, which SetFontSize raises back to 1.
void TK_DkRXDBGridTamEkranF::FontKucult() {
  if (DKRXDBGrid1->Columns().Count() > 0)
    SetFontSize(DKRXDBGrid1->Model()->DefaultFont().Size - 1);
}

// 5 minutes give 300000 ms; the upper limit of 30 gives 1800000, well within an int. At 0 the
// timer stops.
void TK_DkRXDBGridTamEkranF::SpinEditChange() {
  const int Minutes = SpinEditYenileme->Value();
  Timer1->SetInterval(Minutes * 60000);
  Timer1->SetEnabled(Minutes > 0);
}

void TK_DkRXDBGridTamEkranF::TimerYenile() {
  TDataSet *D = DKRXDBGrid1->DataSet();
  if (!D)
    return;
  // Only a TADQuery has its parameters kept here; other datasets are simply closed and opened.
  auto *Q = dynamic_cast<TADQuery *>(D);
  if (!Q) {
    D->Close();
    D->Open();
    return;
  }
  // The close may clear or change the parameters (the forms' handlers): their values
  // before it go back before the open.
  TParams Kept;
  // A real copy is needed: a reference to Params would show whatever the close left in them.
  Kept.Assign(Q->Params());
  Q->Close();
  Q->Params().AssignValues(Kept);
  Q->Open();
}

// FSettings is null until SetGrid got both a grid and a component, and then nothing is written.
// Otherwise this grid's two values are replaced or added and the whole list is saved.
void TK_DkRXDBGridTamEkranF::WriteSettings() {
  if (!FSettings)
    return;
  FSettings->SetValues(IntervalName(), IntToStr(SpinEditYenileme->Value()));
  FSettings->SetValues(FontSizeName(), IntToStr(FFontSize));
  FSettings->SaveToFile(SettingsFileName());
}
