#include "platform/ui/DBCtrls.h"

#include "platform/db/Fields.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ImgList.h"

#include <QFont>

namespace {

// The glyph of a button without an image.
const char *const DefaultGlyphs[NavButtonCount] = {"|◀", "◀", "▶", "▶|", "+", "−", "▲", "✓", "✕", "↻"};

const char *const DefaultHints[NavButtonCount] = {"İlk kayıt",      "Önceki kayıt", "Sonraki kayıt", "Son kayıt",
                                                  "Kayıt ekle",     "Kaydı sil",    "Kaydı düzenle", "Kaydet",
                                                  "Değişikliklerden vazgeç", "Yenile"};

bool ValidIndex(int AIndex) { return AIndex >= 0 && AIndex < NavButtonCount; }

} // namespace

// --- TNavButton.

TNavButton::TNavButton(TDBNavigator *ANavigator, TNavigateBtn AIndex)
    : QToolButton(nullptr), TControl(ANavigator, this), FNavigator(ANavigator), FIndex(AIndex) {
  setAutoRaise(false);
  setFocusPolicy(Qt::NoFocus);
  SetShowHint(true);
  SetHint(QString::fromUtf8(DefaultHints[AIndex]));
  connect(this, &QToolButton::clicked, this, [this] { Guarded([&] { Click(); }); });
}

void TNavButton::SetCaption(const QString &AValue) {
  FCaption = AValue;
  UpdateShown();
}

void TNavButton::Click() {
  if (!isEnabled())
    return;
  if (OnClick)
    OnClick(this);
  else
    FNavigator->BtnClick(FIndex);
}

void TNavButton::UpdateShown() {
  const bool HasIcon = !icon().isNull();
  if (FNavigator->ShowCaptions() && !FCaption.isEmpty()) {
    setText(FCaption);
    setToolButtonStyle(HasIcon ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonTextOnly);
  } else if (HasIcon) {
    setText(FCaption);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
  } else {
    setText(QString::fromUtf8(DefaultGlyphs[FIndex]));
    setToolButtonStyle(Qt::ToolButtonTextOnly);
  }
}

// --- TDBNavigator.

class TDBNavigator::TNavDataLink : public TDataLink {
public:
  explicit TNavDataLink(TDBNavigator *ANavigator) : FNavigator(ANavigator) {}

protected:
  void ActiveChanged() override { FNavigator->UpdateButtons(); }
  void EditingChanged() override { FNavigator->UpdateButtons(); }
  void DataSetChanged() override { FNavigator->UpdateButtons(); }
  void RecordChanged(TField *) override { FNavigator->UpdateButtons(); }

private:
  TDBNavigator *FNavigator;
};

TDBNavigator::TDBNavigator(TComponent *AOwner)
    : QFrame(nullptr), TControl(AOwner, this), FDataLink(std::make_unique<TNavDataLink>(this)) {
  for (int I = 0; I < NavButtonCount; ++I) {
    FButtons[I] = new TNavButton(this, static_cast<TNavigateBtn>(I));
    FButtons[I]->SetParent(this);
  }
  resize(240, 25);
  UpdateImages();
  ArrangeButtons();
  UpdateButtons();
}

TDBNavigator::~TDBNavigator() {
  // The link goes first: the buttons it updates are freed with the navigator's components.
  FDataLink.reset();
}

TDataSource *TDBNavigator::DataSource() const { return FDataLink->DataSource(); }

void TDBNavigator::SetDataSource(TDataSource *AValue) {
  FDataLink->SetDataSource(AValue);
  UpdateButtons();
}

TNavButton *TDBNavigator::Buttons(int AIndex) const { return ValidIndex(AIndex) ? FButtons[AIndex] : nullptr; }

void TDBNavigator::SetVisibleButtons(TNavButtonSet AValue) {
  FVisibleButtons = AValue & nbAllButtons;
  for (int I = 0; I < NavButtonCount; ++I)
    FButtons[I]->SetVisible((FVisibleButtons & (1u << I)) != 0);
  ArrangeButtons();
}

void TDBNavigator::SetShowCaptions(bool AValue) {
  if (AValue == FShowCaptions)
    return;
  FShowCaptions = AValue;
  for (TNavButton *B : FButtons)
    B->UpdateShown();
}

QString TDBNavigator::ButtonCaption(int AIndex) const {
  return ValidIndex(AIndex) ? FButtons[AIndex]->Caption() : QString();
}

void TDBNavigator::SetButtonCaption(int AIndex, const QString &ACaption) {
  if (ValidIndex(AIndex))
    FButtons[AIndex]->SetCaption(ACaption);
}

void TDBNavigator::SetImages(TImageList *AValue) {
  FImages = AValue;
  UpdateImages();
}

void TDBNavigator::SetFirstImageIndex(int AValue) {
  FFirstImageIndex = AValue;
  UpdateImages();
}

void TDBNavigator::UpdateImages() {
  for (int I = 0; I < NavButtonCount; ++I) {
    const int Index = FFirstImageIndex + I;
    // The list gives no icon for an index past its end.
    FButtons[I]->setIcon(FImages && FFirstImageIndex >= 0 ? FImages->GetIcon(Index) : QIcon());
    if (FImages)
      FButtons[I]->setIconSize(QSize(FImages->Width(), FImages->Height()));
    FButtons[I]->UpdateShown();
  }
}

QStringList TDBNavigator::Hints() const {
  QStringList L;
  for (TNavButton *B : FButtons)
    L.append(B->Hint());
  return L;
}

void TDBNavigator::SetHints(const QStringList &AValue) {
  for (int I = 0; I < NavButtonCount; ++I)
    FButtons[I]->SetHint(I < AValue.size() && !AValue[I].isEmpty() ? AValue[I] : QString::fromUtf8(DefaultHints[I]));
}

QString TDBNavigator::ButtonHint(int AIndex) const { return ValidIndex(AIndex) ? FButtons[AIndex]->Hint() : QString(); }

void TDBNavigator::SetButtonHint(int AIndex, const QString &AHint) {
  if (ValidIndex(AIndex))
    FButtons[AIndex]->SetHint(AHint);
}

void TDBNavigator::UpdateButtons() {
  // A disabled navigator disables its buttons through Qt; their own state stays by the data.
  TDataSet *D = FDataLink->Active() ? FDataLink->DataSet() : nullptr;
  const bool On = D != nullptr;
  const bool Editing = On && FDataLink->Editing();
  const bool CanModify = On && D->CanModify();
  const bool Up = On && !D->Bof();
  const bool Down = On && !D->Eof();
  const bool Enabled[NavButtonCount] = {
      Up, Up, Down, Down,                     // first, prior, next, last
      CanModify,                              // insert
      CanModify && !(D->Bof() && D->Eof()),   // delete: not on an empty dataset
      CanModify && !Editing,                  // edit
      CanModify && Editing, CanModify && Editing, // post, cancel
      On && !Editing,                         // refresh
  };
  for (int I = 0; I < NavButtonCount; ++I)
    FButtons[I]->setEnabled(Enabled[I]);
}

void TDBNavigator::BtnClick(TNavigateBtn AIndex) {
  TDataSet *D = FDataLink->Active() ? FDataLink->DataSet() : nullptr;
  if (!D || !ValidIndex(AIndex))
    return;
  if (BeforeAction)
    BeforeAction(this, AIndex);
  switch (AIndex) {
  case nbFirst:
    D->First();
    break;
  case nbPrior:
    D->Prior();
    break;
  case nbNext:
    D->Next();
    break;
  case nbLast:
    D->Last();
    break;
  case nbInsert:
    D->Insert();
    break;
  case nbDelete:
    if (!FConfirmDelete || MessageDlg(QStringLiteral("Kayıt silinsin mi?"), mtConfirmation, mbOKCancel, 0) == mrOk)
      D->Delete();
    break;
  case nbEdit:
    D->Edit();
    break;
  case nbPost:
    D->Post();
    break;
  case nbCancel:
    D->Cancel();
    break;
  case nbRefresh:
    D->Refresh();
    break;
  }
  if (OnClick)
    OnClick(this, AIndex);
}

void TDBNavigator::ArrangeButtons() {
  QList<TNavButton *> Shown;
  for (TNavButton *B : FButtons)
    if (B->Visible())
      Shown.append(B);
  if (Shown.isEmpty())
    return;
  const int Border = frameWidth();
  const int W = std::max(0, width() - 2 * Border);
  const int H = std::max(0, height() - 2 * Border);
  const int N = static_cast<int>(Shown.size());
  const int Each = W / N;
  int Extra = W % N;
  int X = Border;
  for (TNavButton *B : Shown) {
    const int BW = Each + (Extra > 0 ? 1 : 0);
    if (Extra > 0)
      --Extra;
    B->setGeometry(X, Border, BW, H);
    X += BW;
  }
}

void TDBNavigator::Resize() {
  ArrangeButtons();
  TControl::Resize();
}

void TDBNavigator::showEvent(QShowEvent *AEvent) {
  ArrangeButtons();
  QFrame::showEvent(AEvent);
}

// --- TDBText.

TDBText::TDBText(TComponent *AOwner)
    : QLabel(nullptr), TControl(AOwner, this), FDataLink(std::make_unique<TFieldDataLink>()) {
  FDataLink->Control = this;
  FDataLink->OnDataChange = [this](TObject *) { DataChange(); };
  FDataLink->OnActiveChange = [this](TObject *) { DataChange(); };
  resize(65, 17);
}

TDBText::~TDBText() { FDataLink.reset(); }

TDataSource *TDBText::DataSource() const { return FDataLink->DataSource(); }

void TDBText::SetDataSource(TDataSource *AValue) {
  FDataLink->SetDataSource(AValue);
  DataChange();
}

QString TDBText::DataField() const { return FDataLink->FieldName(); }

void TDBText::SetDataField(const QString &AValue) {
  FDataLink->SetFieldName(AValue);
  DataChange();
}

TField *TDBText::Field() const { return FDataLink->Field(); }

void TDBText::DataChange() {
  const bool Active = FDataLink->Active();
  if (TField *F = Active ? FDataLink->Field() : nullptr)
    setText(F->DisplayText());
  else if (FWasActive || Active)
    setText(QString());
  FWasActive = Active;
}
