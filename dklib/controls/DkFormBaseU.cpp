/*
 * Keeps the state code and prefix text of the program's forms and adjusts how they appear when
 * shown. Setters store the value first and then call the change hook, so a descendant's override
 * reads the new value. Creation sets a starting state code before TForm::DoCreate runs, so
 * DurumKoduChange can run ahead of the inherited creation step. The two bases differ in that only
 * TDkFormBaseF ignores an unchanged state code.
 */
#include "dklib/controls/DkFormBaseU.h"

#include "dklib/core/general/DkGenelU.h"
#include "platform/vcl/Application.h"

using namespace DkGenel;

// --- TDkFormBaseF

TDkFormBaseF::TDkFormBaseF(TComponent *AOwner) : TForm(AOwner) {}

// No comparison here: PrefixChange runs even when the same text is set again.
void TDkFormBaseF::SetFormPrefix(const QString &AValue) {
  FFormPrefix = AValue;
  PrefixChange();
}

void TDkFormBaseF::SetFormDurumKodu(qint16 AValue) {
  if (AValue == FFormDurumKodu)
    return;
  FFormDurumKodu = AValue;
  DurumKoduChange();
}

void TDkFormBaseF::DoCreate() {
  // The stored code starts at 0, so this runs DurumKoduChange once.
  SetFormDurumKodu(-1);
  DkFormLoaded = false;
  FNesneOzellestirmeYuklendi = false;
  TForm::DoCreate();
}

void TDkFormBaseF::DoShow() {
  // Forms shown fitted with their caption hidden lose the caption bar.
  if (DkGenelB && DkGenelB->FormGosterimTipi == afgtSigdirBaslikGizle) {
    QWidget *Frame = MDIWindow() ? static_cast<QWidget *>(MDIWindow()) : this;
    // Qt hides a widget when its window flags change, so the flag is set only once and before
    // TForm::DoShow.
    if (!(Frame->windowFlags() & Qt::FramelessWindowHint))
      Frame->setWindowFlag(Qt::FramelessWindowHint, true);
  }
  TForm::DoShow();
}

TComponent *TDkFormBaseF::GetComboSIRA() const {
  const QString Combo = QStringLiteral("ComboSIRA1");
  if (TComponent *Panel = FindComponent(QStringLiteral("FR_FilterSort1")))
    if (TComponent *C = Panel->FindComponent(Combo))
      return C;
  return FindComponent(Combo);
}

// --- TDkFormBaseKytF

TDkFormBaseKytF::TDkFormBaseKytF(TComponent *AOwner) : TForm(AOwner) {}

void TDkFormBaseKytF::SetFromPrefix(const QString &AValue) {
  FFromPrefix = AValue;
  PrefixChange();
}

void TDkFormBaseKytF::SetFormDurumKodu(qint16 AValue) {
  FFormDurumKodu = AValue;
  DurumKoduChange();
}

void TDkFormBaseKytF::DoCreate() {
  // The code is 0 already unless set earlier, yet DurumKoduChange still runs, as this setter does
  // not compare.
  SetFormDurumKodu(0);
  DkFormLoaded = false;
  TForm::DoCreate();
}

// A 400 x 300 card in a 1000 x 700 client area with 60 of top controls goes to (300, 170).
QPoint TDkFormBaseKytF::CenteredInMainClient(int AMainClientWidth, int AMainClientHeight,
                                             int ATopControlsHeight, int AFormWidth, int AFormHeight) {
  // C++ integer division truncates towards zero, as the halving must.
  return QPoint((AMainClientWidth - AFormWidth) / 2,
                (AMainClientHeight - ATopControlsHeight - AFormHeight) / 2);
}

void TDkFormBaseKytF::DoShow() {
  TForm::DoShow();
  // Any other style or position keeps the place TForm::DoShow gave it.
  if (FormStyle() != fsMDIChild || (Position() != poDesigned && Position() != poDefault))
    return;
  TForm *Main = ApplicationMainForm();
  if (!Main || !MDIWindow())
    return;
  int TopHeight = 0;
  const QObjectList Children = Main->children();
  for (QObject *O : Children) {
    auto *W = qobject_cast<QWidget *>(O);
    auto *C = dynamic_cast<TControl *>(O);
    if (W && C && C != Main && C->Align() == alTop && C->Visible())
      TopHeight += C->Height();
  }
  const QPoint P = CenteredInMainClient(Main->ClientWidth(), Main->ClientHeight(), TopHeight,
                                        MDIWindow()->width(), MDIWindow()->height());
  MDIWindow()->move(P);
}
