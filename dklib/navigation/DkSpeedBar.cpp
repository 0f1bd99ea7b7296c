#include "dklib/navigation/DkSpeedBar.h"

#include "platform/ui/Buttons.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/JvAppIniStorage.h"
#include "platform/ui/JvFormStorage.h"
#include "platform/vcl/Application.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

// --- Items.

TJvSpeedItem::TJvSpeedItem(TComponent *AOwner) : TComponent(AOwner) {}

TJvSpeedItem::~TJvSpeedItem() { delete FButton; }

void TJvSpeedItem::SetVisible(bool AValue) {
  FVisible = AValue;
  if (FButton)
    FButton->setVisible(AValue);
}

int TJvSpeedItem::Left() const { return FButton ? FButton->x() : 0; }
int TJvSpeedItem::Top() const { return FButton ? FButton->y() : 0; }

void TJvSpeedItem::SetPosition(int ALeft, int ATop) {
  if (FButton)
    FButton->move(ALeft, ATop);
}

// --- The bar.

TJvSpeedBar::TJvSpeedBar(TComponent *AOwner) : TPanel(AOwner) {
  SetCaption(QString());
  SetBevelOuter(bvNone);
}

TJvSpeedBar::~TJvSpeedBar() { RemoveAllSections(); }

void TJvSpeedBar::SetImages(TImageList *AValue) {
  FImages = AValue;
  for (TJvSpeedItem *I : AllItems())
    I->FButton->SetGlyph(AValue && I->ImageIndex >= 0 && I->ImageIndex < AValue->Count() ? AValue->GetBitmap(I->ImageIndex)
                                                                                        : QPixmap());
}

int TJvSpeedBar::AddSection(const QString &ACaption) {
  FSections.append(new TJvSpeedBarSection{ACaption, {}});
  return FSections.size() - 1;
}

void TJvSpeedBar::AddItem(int ASection, TJvSpeedItem *AItem) {
  AItem->FBar = this;
  AItem->FButton = new TSpeedButton(nullptr);
  TSpeedButton *B = AItem->FButton;
  B->setParent(this);
  B->setObjectName(AItem->Name());
  B->SetFlat(true);
  B->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  B->SetCaption(AItem->BtnCaption);
  B->SetHint(AItem->Hint);
  B->setToolTip(AItem->Hint);
  B->SetCursor(AItem->Cursor);
  B->setGeometry(BtnOffsetHorz, BtnOffsetVert, BtnWidth, BtnHeight);
  if (FImages && AItem->ImageIndex >= 0 && AItem->ImageIndex < FImages->Count())
    B->SetGlyph(FImages->GetBitmap(AItem->ImageIndex));
  QPointer<TJvSpeedItem> G(AItem);
  B->OnClick = [G](TObject *) {
    if (G && G->OnClick)
      G->OnClick(G.data());
  };
  B->setVisible(AItem->FVisible);
  FSections.at(ASection)->Items.append(AItem);
}

void TJvSpeedBar::RemoveAllSections() {
  for (TJvSpeedBarSection *S : FSections) {
    for (TJvSpeedItem *I : S->Items)
      delete I;
    delete S;
  }
  FSections.clear();
}

TJvSpeedItem *TJvSpeedBar::FindItem(const QString &AName) const {
  for (TJvSpeedItem *I : AllItems())
    if (I->Name().compare(AName, Qt::CaseInsensitive) == 0)
      return I;
  return nullptr;
}

QList<TJvSpeedItem *> TJvSpeedBar::AllItems() const {
  QList<TJvSpeedItem *> R;
  for (TJvSpeedBarSection *S : FSections)
    R += S->Items;
  return R;
}

void TJvSpeedBar::SetStorage(TJvFormStorage *AValue) {
  FStorage = AValue;
  if (!AValue)
    return;
  QPointer<TJvSpeedBar> Ben(this);
  AValue->OnSavePlacement = [Ben](TObject *) {
    if (Ben)
      Ben->SaveLayout();
  };
  AValue->OnRestorePlacement = [Ben](TObject *) {
    if (Ben)
      Ben->RestoreLayout();
  };
}

QString TJvSpeedBar::LayoutPath() const {
  return FStorage ? FStorage->StoragePath() + QLatin1Char('\\') + Name() + QLatin1Char('\\') : QString();
}

bool TJvSpeedBar::LayoutStored() const {
  return FStorage && FStorage->AppStorage() && FStorage->AppStorage()->ValueStored(LayoutPath() + QStringLiteral("Count"));
}

void TJvSpeedBar::SaveLayout() {
  TJvAppIniFileStorage *S = FStorage ? FStorage->AppStorage() : nullptr;
  if (!S)
    return;
  const QString P = LayoutPath();
  S->DeleteSubTree(P.chopped(1));
  const QList<TJvSpeedItem *> L = AllItems();
  int N = 0;
  for (TJvSpeedItem *I : L)
    if (I->Visible())
      S->WriteString(P + QStringLiteral("Item%1").arg(N++),
                     QStringLiteral("%1,%2,%3").arg(I->Name()).arg(I->Left()).arg(I->Top()));
  S->WriteString(P + QStringLiteral("Count"), QString::number(N));
}

void TJvSpeedBar::RestoreLayout() {
  TJvAppIniFileStorage *S = FStorage ? FStorage->AppStorage() : nullptr;
  if (!S || !LayoutStored())
    return;
  const QString P = LayoutPath();
  for (TJvSpeedItem *I : AllItems())
    I->SetVisible(false);
  const int N = S->ReadString(P + QStringLiteral("Count")).toInt();
  for (int K = 0; K < N; ++K) {
    const QStringList V = S->ReadString(P + QStringLiteral("Item%1").arg(K)).split(QLatin1Char(','));
    if (V.size() != 3)
      continue;
    if (TJvSpeedItem *I = FindItem(V.at(0))) {
      I->SetPosition(V.at(1).toInt(), V.at(2).toInt());
      I->SetVisible(true);
    }
  }
}

void TJvSpeedBar::mouseDoubleClickEvent(QMouseEvent *AEvent) {
  TPanel::mouseDoubleClickEvent(AEvent);
  if (OnDblClick)
    OnDblClick(this);
}

void TJvSpeedBar::Customized() {
  if (OnCustomize)
    OnCustomize(this);
}

void TJvSpeedBar::Customize(int) {
  // Sections on the left, their items on the right: a checked item is on the bar.
  QDialog D(window());
  D.setObjectName(QStringLiteral("SpeedbarSetupWindow"));
  D.setWindowTitle(QStringLiteral("Buton Düzenle"));
  auto *Bolumler = new QListWidget(&D);
  Bolumler->setObjectName(QStringLiteral("SectionList"));
  auto *Ogeler = new QListWidget(&D);
  Ogeler->setObjectName(QStringLiteral("ButtonsList"));
  for (TJvSpeedBarSection *S : FSections)
    Bolumler->addItem(S->Caption);
  auto Doldur = [&, this] {
    Ogeler->clear();
    const int S = Bolumler->currentRow();
    if (S < 0 || S >= FSections.size())
      return;
    for (TJvSpeedItem *I : FSections.at(S)->Items) {
      auto *W = new QListWidgetItem(I->Caption, Ogeler);
      W->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
      W->setCheckState(I->Visible() ? Qt::Checked : Qt::Unchecked);
    }
  };
  QObject::connect(Bolumler, &QListWidget::currentRowChanged, &D, Doldur);
  QObject::connect(Ogeler, &QListWidget::itemChanged, &D, [&, this](QListWidgetItem *W) {
    const int S = Bolumler->currentRow();
    const int R = Ogeler->row(W);
    if (S < 0 || R < 0 || R >= FSections.at(S)->Items.size())
      return;
    TJvSpeedItem *I = FSections.at(S)->Items.at(R);
    const bool Goster = W->checkState() == Qt::Checked;
    if (Goster && !I->Visible()) {
      // A button put on the bar takes the first free place of the first row.
      int X = BtnOffsetHorz;
      for (TJvSpeedItem *O : AllItems())
        if (O->Visible() && O->Top() == BtnOffsetVert)
          X = std::max(X, O->Left() + BtnWidth);
      I->SetPosition(X, BtnOffsetVert);
    }
    I->SetVisible(Goster);
  });
  auto *Kutu = new QDialogButtonBox(QDialogButtonBox::Close, &D);
  QObject::connect(Kutu, &QDialogButtonBox::rejected, &D, &QDialog::reject);
  auto *Yatay = new QHBoxLayout;
  Yatay->addWidget(Bolumler);
  Yatay->addWidget(Ogeler);
  auto *Dikey = new QVBoxLayout(&D);
  Dikey->addWidget(new QLabel(QStringLiteral("Butonu çubuğa koymak için işaretleyiniz, kaldırmak için işareti kaldırınız."), &D));
  Dikey->addLayout(Yatay);
  Dikey->addWidget(Kutu);
  if (!FSections.isEmpty())
    Bolumler->setCurrentRow(0);
  D.exec();
  Customized();
}

// --- The skinned bar.

TDkSpeedBar::TDkSpeedBar(TComponent *AOwner) : TJvSpeedBar(AOwner) {}

TDkSpeedBar::~TDkSpeedBar() {
  qDeleteAll(SkinComponents);
  SkinComponents.clear();
}

void TDkSpeedBar::InitSkinComponents() {
  // 1-2. Away with the old skinned buttons.
  if (SkinComponentsInstalled) {
    for (int I = SkinComponents.size() - 1; I >= 0; --I)
      delete SkinComponents.at(I);
    SkinComponents.clear();
    SkinComponentsInstalled = false;
  }
  OriginalSpeedItems.clear();
  SkinComponents.clear();
  // 3. One skinned button per item, in section order, where the item's own button stands.
  for (int K = 0; K < SectionCount(); ++K) {
    for (TJvSpeedItem *Item : Sections(K)->Items) {
      auto *B = new TSpeedButton(nullptr);
      B->setParent(this);
      B->setObjectName(Item->Name() + QStringLiteral("_Skin"));
      B->setProperty("SkinSection", QStringLiteral("BUTTON"));
      B->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
      B->setGeometry(Item->Button()->geometry());
      if (Images() && Item->ImageIndex >= 0 && Item->ImageIndex < Images()->Count())
        B->SetGlyph(Images()->GetBitmap(Item->ImageIndex));
      B->SetHint(Item->Hint);
      B->setToolTip(Item->Hint);
      B->SetCaption(Item->BtnCaption);
      B->SetCursor(Item->Cursor);
      QPointer<TJvSpeedItem> G(Item);
      B->OnClick = [G](TObject *) {
        if (G && G->OnClick)
          G->OnClick(G.data());
      };
      B->setVisible(Item->Visible());
      SkinComponents.append(B);
      if (Item->Visible())
        OriginalSpeedItems.append(Item);
      Item->Button()->setVisible(false); // the item keeps its Visible; only its button hides
    }
  }
  SkinComponentsInstalled = true;
}

void TDkSpeedBar::RestoreOriginal() {
  for (int I = SkinComponents.size() - 1; I >= 0; --I)
    delete SkinComponents.at(I);
  SkinComponents.clear();
  SkinComponentsInstalled = false;
  for (TJvSpeedItem *I : OriginalSpeedItems)
    I->Button()->setVisible(I->Visible());
}

void TDkSpeedBar::Customize2() {
  RestoreOriginal();
  Customize(0);
}

void TDkSpeedBar::ImageListChange() {
  QList<TJvSpeedItem *> L = AllItems();
  for (int I = 0; I < SkinComponents.size() && I < L.size(); ++I) {
    const int X = L.at(I)->ImageIndex;
    SkinComponents.at(I)->SetGlyph(Images() && X >= 0 && X < Images()->Count() ? Images()->GetBitmap(X) : QPixmap());
  }
}

void TDkSpeedBar::Loaded() {
  TJvSpeedBar::Loaded();
  if (!ComponentState().Contains(csDesigning)) {
    StorageHook();
    InitSkinComponents();
  }
}

void TDkSpeedBar::Customized() {
  TJvSpeedBar::Customized();
  InitSkinComponents();
}

void TDkSpeedBar::StorageHook() {
  TJvFormStorage *S = Storage();
  if (!S || !dynamic_cast<TForm *>(Owner()))
    return;
  FBeforeSavePlacement = S->OnBeforeSavePlacement;
  FAfterSavePlacement = S->OnAfterSavePlacement;
  QPointer<TDkSpeedBar> Ben(this);
  S->OnBeforeSavePlacement = [Ben](TObject *Sender) {
    if (!Ben)
      return;
    try {
      Ben->RestoreOriginal();
    } catch (...) {
      Application->HandleException(Sender);
    }
    if (Ben->FBeforeSavePlacement)
      Ben->FBeforeSavePlacement(Sender);
  };
  S->OnAfterSavePlacement = [Ben](TObject *Sender) {
    if (!Ben)
      return;
    try {
      Ben->InitSkinComponents();
    } catch (...) {
    }
    if (Ben->FAfterSavePlacement)
      Ben->FAfterSavePlacement(Sender);
  };
}
