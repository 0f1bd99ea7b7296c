#include "platform/ui/ComCtrls.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTabBar>

// --- TTabSheet.

TTabSheet::TTabSheet(TComponent *AOwner) : QWidget(nullptr), TControl(AOwner, this) {}

TTabSheet::~TTabSheet() {
  if (FPageControl)
    FPageControl->RemovePage(this);
}

void TTabSheet::SetPageControl(TPageControl *APageControl) {
  if (FPageControl == APageControl)
    return;
  if (FPageControl)
    FPageControl->RemovePage(this);
  if (APageControl)
    APageControl->InsertPage(this);
}

void TTabSheet::SetCaption(const QString &AValue) {
  FCaption = AValue;
  if (FPageControl)
    FPageControl->UpdateTab(this);
}

void TTabSheet::SetTabVisible(bool AValue) {
  FTabVisible = AValue;
  if (FPageControl)
    FPageControl->UpdateTab(this);
}

int TTabSheet::PageIndex() const { return FPageControl ? static_cast<int>(FPageControl->FPages.indexOf(const_cast<TTabSheet *>(this))) : -1; }

void TTabSheet::SetPageIndex(int AValue) {
  if (!FPageControl)
    return;
  const int Old = PageIndex();
  AValue = std::clamp(AValue, 0, FPageControl->PageCount() - 1);
  if (Old == AValue)
    return;
  FPageControl->FSettingPage = true;
  FPageControl->FPages.move(Old, AValue);
  FPageControl->tabBar()->moveTab(Old, AValue);
  FPageControl->FSettingPage = false;
}

int TTabSheet::TabIndex() const {
  if (!FPageControl || !FTabVisible)
    return -1;
  int N = 0;
  for (TTabSheet *P : FPageControl->FPages) {
    if (P == this)
      return N;
    if (P->FTabVisible)
      ++N;
  }
  return -1;
}

// --- TPageControl.

TPageControl::TPageControl(TComponent *AOwner) : QTabWidget(nullptr), TControl(AOwner, this) {
  resize(289, 193);
  tabBar()->installEventFilter(this);
  connect(this, &QTabWidget::currentChanged, this, [this](int AIndex) {
    QWidget *Old = FLastPage.data();
    FLastPage = widget(AIndex);
    Guarded([&] {
      if (auto *S = dynamic_cast<TTabSheet *>(Old); S && S->OnHide)
        S->OnHide(S);
      if (auto *S = dynamic_cast<TTabSheet *>(widget(AIndex)); S && S->OnShow)
        S->OnShow(S);
      if (!FSettingPage && OnChange)
        OnChange(this);
    });
  });
}

TPageControl::~TPageControl() {
  for (TTabSheet *P : FPages)
    P->FPageControl = nullptr;
}

void TPageControl::InsertPage(TTabSheet *APage) {
  FSettingPage = true;
  APage->FPageControl = this;
  FPages.append(APage);
  addTab(APage, APage->FCaption);
  UpdateTab(APage);
  if (!FLastPage)
    FLastPage = currentWidget();
  FSettingPage = false;
}

void TPageControl::RemovePage(TTabSheet *APage) {
  FSettingPage = true;
  const int I = indexOf(APage);
  if (I >= 0)
    removeTab(I);
  FPages.removeOne(APage);
  APage->FPageControl = nullptr;
  FSettingPage = false;
}

void TPageControl::UpdateTab(TTabSheet *APage) {
  const int I = indexOf(APage);
  if (I < 0)
    return;
  setTabText(I, APage->FCaption);
  setTabVisible(I, APage->FTabVisible);
}

TTabSheet *TPageControl::ActivePage() const { return dynamic_cast<TTabSheet *>(currentWidget()); }

void TPageControl::SetActivePage(TTabSheet *APage) {
  if (APage && APage->FPageControl != this)
    return;
  FSettingPage = true;
  if (APage)
    setCurrentWidget(APage);
  else
    setCurrentIndex(-1);
  FSettingPage = false;
}

int TPageControl::ActivePageIndex() const {
  TTabSheet *P = ActivePage();
  return P ? P->PageIndex() : -1;
}

void TPageControl::SetActivePageIndex(int AValue) { SetActivePage(Pages(AValue)); }

TTabSheet *TPageControl::FindNextPage(TTabSheet *ACurrent, bool AGoForward, bool ACheckTabVisible) const {
  const int N = PageCount();
  if (N == 0)
    return nullptr;
  int Start = ACurrent ? static_cast<int>(FPages.indexOf(ACurrent)) : -1;
  if (Start < 0)
    Start = AGoForward ? N - 1 : 0;
  int I = Start;
  for (int Step = 0; Step < N; ++Step) {
    I = AGoForward ? (I + 1) % N : (I + N - 1) % N;
    if (!ACheckTabVisible || FPages.at(I)->FTabVisible)
      return FPages.at(I);
  }
  return nullptr;
}

bool TPageControl::UserChange(int AIndex) {
  if (AIndex < 0 || AIndex == currentIndex())
    return true;
  bool Allow = true;
  if (OnChanging)
    Guarded([&] { OnChanging(this, Allow); });
  if (!Allow)
    return false;
  setCurrentIndex(AIndex);
  return true;
}

void TPageControl::SelectNextPage(bool AGoForward) {
  if (TTabSheet *P = FindNextPage(ActivePage(), AGoForward, true))
    UserChange(indexOf(P));
}

bool TPageControl::eventFilter(QObject *AObject, QEvent *AEvent) {
  if (AObject == tabBar()) {
    if (AEvent->type() == QEvent::MouseButtonPress) {
      auto *M = static_cast<QMouseEvent *>(AEvent);
      const int Tab = tabBar()->tabAt(M->position().toPoint());
      if (M->button() == Qt::LeftButton && Tab >= 0 && Tab != currentIndex()) {
        UserChange(Tab);
        return true;
      }
    } else if (AEvent->type() == QEvent::KeyPress) {
      auto *K = static_cast<QKeyEvent *>(AEvent);
      if (K->key() == Qt::Key_Left || K->key() == Qt::Key_Right) {
        SelectNextPage(K->key() == Qt::Key_Right);
        return true;
      }
    } else if (AEvent->type() == QEvent::Wheel)
      return true;
  }
  return QTabWidget::eventFilter(AObject, AEvent);
}

// --- TStatusBar.

QString TStatusPanel::Text() const { return FLabel->text(); }
void TStatusPanel::SetText(const QString &AValue) { FLabel->setText(AValue); }
int TStatusPanel::Width() const { return FLabel->minimumWidth(); }
void TStatusPanel::SetWidth(int AValue) {
  FLabel->setMinimumWidth(AValue);
  FLabel->setMaximumWidth(AValue);
}
void TStatusPanel::SetAlignment(Qt::Alignment AValue) { FLabel->setAlignment(AValue | Qt::AlignVCenter); }

TStatusBar::TStatusBar(TComponent *AOwner) : QStatusBar(nullptr), TControl(AOwner, this) {
  setSizeGripEnabled(false);
  resize(300, 19);
  SetAlign(alBottom);
}

TStatusBar::~TStatusBar() { qDeleteAll(FPanels); }

TStatusPanel *TStatusBar::Panels(int AIndex) const {
  if (AIndex < 0 || AIndex >= FPanels.size())
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(AIndex));
  return FPanels.at(AIndex);
}

TStatusPanel *TStatusBar::AddPanel(const QString &AText, int AWidth) {
  auto *P = new TStatusPanel;
  P->FIndex = static_cast<int>(FPanels.size());
  P->FLabel = new QLabel(AText, this);
  P->FLabel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  P->SetWidth(AWidth);
  addWidget(P->FLabel);
  FPanels.append(P);
  UpdateShown();
  return P;
}

void TStatusBar::ClearPanels() {
  for (TStatusPanel *P : FPanels) {
    removeWidget(P->FLabel);
    delete P->FLabel;
    delete P;
  }
  FPanels.clear();
}

void TStatusBar::SetSimpleText(const QString &AValue) {
  FSimpleText = AValue;
  UpdateShown();
}

void TStatusBar::SetSimplePanel(bool AValue) {
  FSimplePanel = AValue;
  UpdateShown();
}

void TStatusBar::UpdateShown() {
  for (TStatusPanel *P : FPanels)
    P->FLabel->setVisible(!FSimplePanel);
  if (FSimplePanel)
    showMessage(FSimpleText);
  else
    clearMessage();
}
