#include "dklib/navigation/DKAnaMenuDesktop.h"

#include "dklib/core/general/DkGenelU.h"
#include "dklib/navigation/DKAnaMenuDesktop2.h"
#include "dklib/navigation/DkAraclar.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/IniFiles.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/Menus.h"

#include <QDrag>
#include <QDropEvent>
#include <QFile>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QTimer>

namespace DKAnaMenuDesktopU {

TDKAnaMenuDesktopItem::TDKAnaMenuDesktopItem(TDKAnaMenuDesktop *ADesktop, TMenuItem *AMenuItem)
    : QWidget(ADesktop), FDesktop(ADesktop), FMenuItem(AMenuItem) {
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  setAcceptDrops(true);
  Caption = DKAnaMenuDesktop2U::IsaretKaldir(AMenuItem->Caption());
  Boyutlandir();
}

void TDKAnaMenuDesktopItem::Boyutlandir() {
  const int W = FDesktop->FItemWidth;
  const QString Text = DKAnaMenuDesktop2U::IsaretKaldir(Caption.isEmpty() && FMenuItem ? FMenuItem->Caption() : Caption);
  const QRect R = fontMetrics().boundingRect(QRect(1, 1, W - 2, 0), Qt::AlignHCenter | Qt::TextWordWrap, Text);
  const int ImageH = FDesktop->Dk_ImageList ? FDesktop->Dk_ImageList->Height() : 32;
  resize(std::max(W, R.right() + 1), R.bottom() + 1 + ImageH + 5);
}

void TDKAnaMenuDesktopItem::paintEvent(QPaintEvent *) {
  QPainter P(this);
  TImageList *L = FDesktop->Dk_ImageList;
  const int ImageW = L ? L->Width() : 32, ImageH = L ? L->Height() : 32;
  if (hasFocus()) {
    P.setPen(Qt::black);
    P.drawRect(rect().adjusted(0, 0, -1, -1));
    P.setPen(Qt::white);
    P.drawRect(rect().adjusted(1, 1, -2, -2));
  }
  const int Index = FMenuItem ? FMenuItem->ImageIndex() : -1;
  if (L && Index >= 0 && Index < L->Count())
    L->GetIcon(Index).paint(&P, QRect((width() - ImageW) / 2, 2, ImageW, ImageH));
  const QRect R(1, ImageH + 2, width() - 2, height() - ImageH - 2);
  P.setPen(Qt::black);
  P.drawText(R.translated(1, 1), Qt::AlignHCenter | Qt::TextWordWrap, Caption);
  P.setPen(Qt::white);
  P.drawText(R, Qt::AlignHCenter | Qt::TextWordWrap, Caption);
}

void TDKAnaMenuDesktopItem::keyPressEvent(QKeyEvent *AEvent) {
  if (AEvent->key() == Qt::Key_Delete)
    FDesktop->DeleteShortCut(this);
  else if (AEvent->key() == Qt::Key_Return || AEvent->key() == Qt::Key_Enter)
    FDesktop->Calistir(this);
  else
    QWidget::keyPressEvent(AEvent);
}

void TDKAnaMenuDesktopItem::mouseDoubleClickEvent(QMouseEvent *) { FDesktop->Calistir(this); }

void TDKAnaMenuDesktopItem::mousePressEvent(QMouseEvent *AEvent) {
  if (AEvent->button() == Qt::LeftButton)
    setFocus(Qt::MouseFocusReason);
}

void TDKAnaMenuDesktopItem::dragEnterEvent(QDragEnterEvent *AEvent) { dragMoveEvent(AEvent); }

void TDKAnaMenuDesktopItem::dragMoveEvent(QDragMoveEvent *AEvent) {
  if (FDesktop->Birak(AEvent->mimeData(), mapTo(FDesktop, AEvent->position().toPoint()), this, false))
    AEvent->acceptProposedAction();
  else
    AEvent->ignore();
}

void TDKAnaMenuDesktopItem::dropEvent(QDropEvent *AEvent) {
  const QPoint P = mapTo(FDesktop, AEvent->position().toPoint());
  if (!FDesktop->Birak(AEvent->mimeData(), P, this, false))
    return AEvent->ignore();
  AEvent->acceptProposedAction();
  FDesktop->Birak(AEvent->mimeData(), P, this, true);
}

} // namespace DKAnaMenuDesktopU



TDKAnaMenuDesktop::TDKAnaMenuDesktop(TComponent *AOwner) : TPanel(AOwner) {
  SetCaption(QString());
  setAcceptDrops(true);
}

TDKAnaMenuDesktop::~TDKAnaMenuDesktop() {
  // The desktop file is always written when the desktop goes.
  try {
    SaveToFile();
  } catch (...) {
  }
  for (const QPointer<TItem> &I : FItemList)
    delete I.data();
}

TComponent *TDKAnaMenuDesktop::Sahip() const {
  if (KomutSahibi)
    return KomutSahibi;
  if (Dk_MainMenu && Dk_MainMenu->Owner())
    return Dk_MainMenu->Owner();
  return ApplicationMainForm();
}

void TDKAnaMenuDesktop::SetDk_FileName(const QString &AValue) {
  if (AValue == FFileName)
    return;
  FFileName = AValue;
  for (const QPointer<TItem> &I : FItemList)
    delete I.data();
  FItemList.clear();
  LoadFromFile();
}

void TDKAnaMenuDesktop::AddShortCut(TMenuItem *AMenuItem, int ALeft, int ATop) {
  if (!AMenuItem || !AMenuItem->Visible() || !AMenuItem->OnClick)
    return;
  auto *I = new TItem(this, AMenuItem);
  I->setGeometry(
      DKAnaMenuDesktop2U::SinirIcinde(QRect(QPoint(ALeft, ATop), I->size()), size(), true, true));
  I->show();
  FItemList.append(I);
}

void TDKAnaMenuDesktop::DeleteShortCut(TItem *AItem) {
  if (!AItem || !DkGenel ||
      DkGenel->MesajYESNO(DkGenel->_(QStringLiteral("Kısayol silinsin mi?")), MB_DEFBUTTON1, MB_ICONQUESTION) != IDYES)
    return;
  FItemList.removeAll(AItem);
  AItem->deleteLater();
  AItem->hide();
}

TDKAnaMenuDesktop::TItem *TDKAnaMenuDesktop::FindItem(const QString &AName) const {
  for (const QPointer<TItem> &I : FItemList)
    if (I && I->MenuItem() && I->MenuItem()->Name() == AName)
      return I;
  return nullptr;
}

void TDKAnaMenuDesktop::SaveToFile() {
  if (FFileName.isEmpty())
    return;
  QFile::remove(FFileName);
  TMemIniFile Ini(FFileName, TEncoding::Default);
  for (const QPointer<TItem> &I : FItemList)
    if (I && I->MenuItem()) {
      Ini.WriteInteger(I->MenuItem()->Name(), QStringLiteral("LEFT"), I->x());
      Ini.WriteInteger(I->MenuItem()->Name(), QStringLiteral("TOP"), I->y());
    }
  Ini.UpdateFile();
}

void TDKAnaMenuDesktop::LoadFromFile() {
  if (FFileName.isEmpty() || !QFile::exists(FFileName))
    return;
  TMemIniFile Ini(FFileName, TEncoding::Default);
  TStringList Sections;
  Ini.ReadSections(&Sections);
  TComponent *Sahibi = Sahip();
  for (int I = 0; I < Sections.Count(); ++I)
    if (auto *M = Sahibi ? dynamic_cast<TMenuItem *>(Sahibi->FindComponent(Sections[I])) : nullptr)
      AddShortCut(M, Ini.ReadInteger(Sections[I], QStringLiteral("LEFT"), 0),
                  Ini.ReadInteger(Sections[I], QStringLiteral("TOP"), 0));
}

void TDKAnaMenuDesktop::Calistir(TItem *AItem) {
  TMenuItem *M = AItem ? AItem->MenuItem() : nullptr;
  if (!M || !M->OnClick)
    return;
  if (dynamic_cast<TAraclarMenuItem *>(M)) {
    M->OnClick(M);
    return;
  }
  if (DkGenel)
    DkGenel->PostCallProcRec(M->OnClick, DkGenel);
}

QMimeData *TDKAnaMenuDesktop::IconVerisi(TItem *AItem, const QPoint &ADragPoint) const {
  auto *D = new QMimeData;
  D->setData(QString::fromLatin1(IconMime), QStringLiteral("%1;%2;%3")
                                                .arg(FItemList.indexOf(AItem))
                                                .arg(ADragPoint.x())
                                                .arg(ADragPoint.y())
                                                .toLatin1());
  return D;
}

bool TDKAnaMenuDesktop::Birak(const QMimeData *AData, const QPoint &ADesktopPoint, TItem *ATarget, bool AApply) {
  if (!AData || !AData->hasFormat(QString::fromLatin1(IconMime)))
    return false;
  const QList<QByteArray> P = AData->data(QString::fromLatin1(IconMime)).split(';');
  TItem *Item = P.size() == 3 ? FItemList.value(P[0].toInt()) : nullptr;
  if (!Item || (ATarget && ATarget != Item))
    return false; // over another icon: refused
  const QRect Yeni(ADesktopPoint - QPoint(P[1].toInt(), P[2].toInt()), Item->size());
  QList<QRect> Diger;
  for (const QPointer<TItem> &I : FItemList)
    if (I && I != Item)
      Diger << I->geometry();
  if (!DKAnaMenuDesktop2U::YerUygun(Yeni, rect(), Diger, true))
    return false;
  if (AApply)
    Item->move(Yeni.topLeft()); // exactly where dropped
  return true;
}

void TDKAnaMenuDesktop::dragEnterEvent(QDragEnterEvent *AEvent) { dragMoveEvent(AEvent); }

void TDKAnaMenuDesktop::dragMoveEvent(QDragMoveEvent *AEvent) {
  if (Birak(AEvent->mimeData(), AEvent->position().toPoint(), nullptr, false))
    AEvent->acceptProposedAction();
  else
    AEvent->ignore();
}

void TDKAnaMenuDesktop::dropEvent(QDropEvent *AEvent) {
  const QPoint P = AEvent->position().toPoint();
  if (!Birak(AEvent->mimeData(), P, nullptr, false))
    return AEvent->ignore();
  AEvent->acceptProposedAction();
  Birak(AEvent->mimeData(), P, nullptr, true);
}
