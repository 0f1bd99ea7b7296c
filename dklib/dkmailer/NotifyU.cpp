#include "dklib/dkmailer/NotifyU.h"

#include "dklib/dkmailer/DkNotify.h"

#include "platform/ui/Buttons.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

#include <QFontDatabase>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

namespace {

// The close mark: a small dark cross.
QPixmap CloseMark() {
  QPixmap P(11, 11);
  P.fill(Qt::transparent);
  QPainter G(&P);
  G.setRenderHint(QPainter::Antialiasing);
  G.setPen(QPen(QColor(0x24, 0x2C, 0x35), 1.6));
  G.drawLine(QPointF(1.5, 1.5), QPointF(9.5, 9.5));
  G.drawLine(QPointF(9.5, 1.5), QPointF(1.5, 9.5));
  return P;
}

} // namespace

TNotifyForm::TNotifyForm(TDkNotify *AOwner) : TForm(AOwner), FNotify(AOwner) {
  SetName(QString());
  SetBorderStyle(bsNone);
  SetBorderIcons(biSystemMenu);
  SetFormStyle(fsStayOnTop);
  // A tool window (no task bar button) that never takes the focus.
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
  setAttribute(Qt::WA_ShowWithoutActivating, true);
  QFont F(QStringLiteral("Tahoma"));
  F.setPixelSize(11);
  setFont(F);
  resize(169, 150);
  // The texts take the face of the system's menu font.
  const QString Face = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
  const QColor TextColour = ColorToQColor(3484708);

  Image1 = new TImage(this);
  Image1->SetName(QStringLiteral("Image1"));
  Image1->SetParent(this);
  Image1->SetPicture(CloseMark());
  Image1->SetBounds(150, 8, 11, 11);
  Image1->SetCursor(crHandPoint);
  Image1->installEventFilter(this);

  LabelTitle = new TLabel(this);
  LabelTitle->SetName(QStringLiteral("LabelTitle"));
  LabelTitle->SetParent(this);
  LabelTitle->SetAutoSize(false);
  LabelTitle->SetWordWrap(true);
  LabelTitle->SetBounds(7, 4, 130, 23);
  QFont TF = LabelTitle->font();
  TF.setFamily(Face);
  TF.setBold(true);
  LabelTitle->setFont(TF);
  QPalette TP = LabelTitle->palette();
  TP.setColor(QPalette::WindowText, TextColour);
  LabelTitle->setPalette(TP);

  LabelNotify = new TLabel(this);
  LabelNotify->SetName(QStringLiteral("LabelNotify"));
  LabelNotify->SetParent(this);
  LabelNotify->SetAutoSize(false);
  LabelNotify->SetWordWrap(true);
  LabelNotify->SetAlignment(taCenter);
  LabelNotify->setAlignment(Qt::AlignCenter);
  LabelNotify->SetCursor(crHandPoint);
  QFont NF = LabelNotify->font();
  NF.setFamily(Face);
  NF.setBold(true);
  NF.setPixelSize(13);
  LabelNotify->setFont(NF);
  LabelNotify->setPalette(TP);
  LabelNotify->installEventFilter(this);

  ButtonSecenek = new TSpeedButton(this);
  ButtonSecenek->SetName(QStringLiteral("ButtonSecenek"));
  ButtonSecenek->SetParent(this);
  ButtonSecenek->SetCaption(QStringLiteral("Seçenekler"));
  ButtonSecenek->SetFlat(true);
  ButtonSecenek->SetHeight(19);
  ButtonSecenek->OnClick = [this](TObject *) {
    if (TPopupMenu *M = FNotify->PopupMenu()) {
      const QPoint P = ButtonSecenek->mapToGlobal(QPoint(0, ButtonSecenek->height()));
      M->SetPopupComponent(this);
      M->Popup(P.x(), P.y());
    }
  };

  FStay.setSingleShot(true);
  connect(&FStay, &QTimer::timeout, this, [this] { Close(); });
  OnClose = [this](TObject *, TCloseAction &A) {
    A = caFree;
    FStay.stop();
    if (!FClosing) {
      FClosing = true;
      FNotify->NoticeClosed();
    }
  };
}

TNotifyForm::~TNotifyForm() {
  // A notice freed without closing (its component counts no more once it is going).
  if (!FClosing && !FNotify->ComponentState().Contains(csDestroying)) {
    FClosing = true;
    FNotify->NoticeClosed();
  }
}

void TNotifyForm::Goster(int ALeft, int ATop) {
  const int W = FActualWidth, H = FActualHeight;
  Image1->SetLeft(W - 20);
  LabelTitle->SetWidth(Image1->Left() - 15);
  LabelTitle->SetCaption(FBaslik);
  LabelNotify->SetCaption(FMesaj);
  LabelNotify->SetWidth(W - 10);
  LabelNotify->SetHeight(H - 58);
  LabelNotify->SetLeft((W - LabelNotify->Width()) / 2);
  LabelNotify->SetTop((H - LabelNotify->Height()) / 2);
  ButtonSecenek->SetBounds(10, H - ButtonSecenek->Height() - 10, W - 20, ButtonSecenek->Height());
  setToolTip(FId);
  SetBounds(ALeft, ATop, W, H);
  // Shown without activation (the attribute set once for good).
  SetVisible(true);
  raise();
  if (FBekleme >= 0)
    FStay.start(FBekleme);
}

void TNotifyForm::NoticeClick() {
  if (FClosing)
    return;
  if (FNotify->OnDkNotifyClick) {
    const QString Id = FId;
    FNotify->OnDkNotifyClick(this, Id);
  }
  Close();
}

void TNotifyForm::paintEvent(QPaintEvent *) {
  QPainter P(this);
  const int W = width(), H = height();
  P.fillRect(rect(), palette().window());
  // The gradient inside a 4-pixel margin, outlined in grey.
  const QRect Inner(4, 4, W - 8, H - 8);
  QLinearGradient G(Inner.topLeft(), Inner.bottomLeft());
  G.setColorAt(0, ColorToQColor(FStartColor));
  G.setColorAt(1, ColorToQColor(FEndColor));
  P.fillRect(Inner, G);
  P.setPen(QColor(0x80, 0x80, 0x80));
  P.setBrush(Qt::NoBrush);
  P.drawRect(Inner.adjusted(0, 0, -1, -1));
  // The frame: light outer lines top and left, shaded inner lines.
  P.setPen(QColor(0xC0, 0xC0, 0xC0));
  P.drawLine(0, 0, W - 1, 0);
  P.drawLine(0, 0, 0, H - 1);
  P.setPen(Qt::white);
  P.drawLine(1, 1, W - 2, 1);
  P.drawLine(1, 1, 1, H - 2);
  P.setPen(QColor(0x80, 0x80, 0x80));
  P.drawLine(3, 3, W - 4, 3);
  P.drawLine(3, 3, 3, H - 4);
  P.setPen(Qt::white);
  P.drawLine(3, H - 4, W - 4, H - 4);
  P.drawLine(W - 4, 3, W - 4, H - 4);
  P.setPen(QColor(0xC0, 0xC0, 0xC0));
  P.drawLine(2, H - 3, W - 3, H - 3);
  P.drawLine(W - 3, 2, W - 3, H - 3);
}

void TNotifyForm::mousePressEvent(QMouseEvent *AEvent) {
  if (AEvent->button() == Qt::LeftButton) {
    Guarded([&] { NoticeClick(); });
    return;
  }
  TForm::mousePressEvent(AEvent);
}

bool TNotifyForm::eventFilter(QObject *AObject, QEvent *AEvent) {
  if (AEvent->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent *>(AEvent)->button() == Qt::LeftButton) {
    if (AObject == Image1) {
      Guarded([&] { Close(); });
      return true;
    }
    if (AObject == LabelNotify) {
      Guarded([&] { NoticeClick(); });
      return true;
    }
  }
  return TForm::eventFilter(AObject, AEvent);
}
