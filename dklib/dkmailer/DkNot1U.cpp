/*
 * Shows one note as a small frameless sheet that stays on top, with date, time, text and an alarm
 * bell. The note file is the source of what is shown: DegerleriGoster fills the labels from its
 * values, Duzenle reads it again after the editor, and ZilKapat writes the alarm flag back. Mouse
 * input on the labels and bells arrives in eventFilter, which starts editing, silences the bell or
 * drags the window. Closing the window means deleting the note, after a question. A running Timer1
 * is what marks the alarm as ringing.
 */
#include "dklib/dkmailer/DkNot1U.h"

#include "dklib/core/general/DkGenelU.h"
#include "dklib/dkmailer/DkNot2U.h"
#include "dklib/dkmailer/DkNotU.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Timer.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <memory>

namespace {

// The note's paper and its ink.
const QColor CKagit(0xF8, 0xEB, 0x92);
const QColor CMurekkep(0x24, 0x2C, 0x35);

// Drawn in code, so no image file is needed; ACaliyor gives the ringing look.
QPixmap Zil(bool ACaliyor = false) {
  QPixmap P(32, 32);
  P.fill(Qt::transparent);
  QPainter G(&P);
  G.setRenderHint(QPainter::Antialiasing);
  QPainterPath B;
  B.moveTo(16, 4);
  B.cubicTo(8, 4, 8, 12, 8, 18);
  B.lineTo(5, 24);
  B.lineTo(27, 24);
  B.lineTo(24, 18);
  B.cubicTo(24, 12, 24, 4, 16, 4);
  G.setPen(QPen(QColor(0x8A, 0x5A, 0x00), 1.5));
  G.setBrush(ACaliyor ? QColor(0xE8, 0x4A, 0x1D) : QColor(0xF2, 0xB5, 0x1D));
  G.drawPath(B);
  G.drawEllipse(QPointF(16, 27), 3, 3);
  if (ACaliyor) {
    // The strokes of a ringing bell on both sides.
    G.setPen(QPen(QColor(0xE8, 0x4A, 0x1D), 1.5));
    // QPainter counts angles in sixteenths of a degree: this arc runs from 100 to 260 degrees, the
    // left side, and the next from -80 to 80, the right.
    G.drawArc(QRectF(0.5, 6, 6, 12), 100 * 16, 160 * 16);
    G.drawArc(QRectF(25.5, 6, 6, 12), -80 * 16, 160 * 16);
  }
  return P;
}

TLabel *Etiket(TDkNot1F *AForm, const char *AName, const QString &ACaption, int ALeft, int ATop, bool ABold = true) {
  auto *L = new TLabel(AForm);
  L->SetName(QString::fromLatin1(AName));
  L->SetParent(AForm);
  // The font first: the label takes the size of its caption in it.
  QFont F = L->font();
  F.setBold(ABold);
  L->setFont(F);
  L->SetCaption(ACaption);
  L->SetLeft(ALeft);
  L->SetTop(ATop);
  QPalette P = L->palette();
  P.setColor(QPalette::WindowText, CMurekkep);
  L->setPalette(P);
  return L;
}

} // namespace

TDkNot1F::TDkNot1F(TComponent *AOwner) : TForm(AOwner) {
  SetName(QString());
  SetBorderStyle(bsNone);
  SetBorderIcons(0);
  SetFormStyle(fsStayOnTop);
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  QFont F(QStringLiteral("Tahoma"));
  F.setPixelSize(11);
  setFont(F);
  SetClientWidth(140);
  SetClientHeight(160);
  SetTag(CDkNotPencereTag);
  // The note's shape: a sheet with rounded corners.
  QPainterPath Sekil;
  // The same 140 x 160 as the client size and Label7; a new size has to be set in all three
  // places.
  Sekil.addRoundedRect(QRectF(0, 0, 140, 160), 6, 6);
  setMask(QRegion(Sekil.toFillPolygon().toPolygon()));

  // An empty label over the whole sheet that serves as the drag handle. It is made first so that
  // the controls created later lie above it and get their own clicks.
  Label7 = new TLabel(this);
  Label7->SetName(QStringLiteral("Label7"));
  Label7->SetParent(this);
  Label7->SetAutoSize(false);
  Label7->SetCaption(QString());
  Label7->SetBounds(0, 0, 140, 160);
  Label7->SetCursor(crSizeAll);
  Label7->installEventFilter(this);

  Label1 = Etiket(this, "Label1", QStringLiteral("Tarih"), 8, 10);
  Label6 = Etiket(this, "Label6", QStringLiteral(":"), 40, 10);
  Label3 = Etiket(this, "Label3", QString(), 46, 10, false);
  Label2 = Etiket(this, "Label2", QStringLiteral("Saat"), 8, 26);
  Label8 = Etiket(this, "Label8", QStringLiteral(":"), 40, 26);
  Label4 = Etiket(this, "Label4", QString(), 46, 26, false);
  // The colons and the values after the longer of the two names, whatever the font.
  const int Ayrac = std::max(Label1->Left() + Label1->Width(), Label2->Left() + Label2->Width()) + 3;
  for (TLabel *L : {Label6, Label8})
    L->SetLeft(Ayrac);
  for (TLabel *L : {Label3, Label4})
    L->SetLeft(Ayrac + Label6->Width() + 3);
  Label5 = Etiket(this, "Label5", QString(), 5, 48, false);
  Label5->SetAutoSize(false);
  Label5->SetWordWrap(true);
  Label5->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Fits between the line painted at 44 and the bells at 112: 48 + 61 = 109.
  Label5->SetBounds(5, 48, 131, 61);
  QFont TF(QStringLiteral("Arial"));
  TF.setPixelSize(12);
  Label5->setFont(TF);
  // Presses on these texts fall through to Label7, so the note can be dragged by them too.
  for (TLabel *L : {Label1, Label2, Label3, Label4, Label5, Label6, Label8})
    L->setAttribute(Qt::WA_TransparentForMouseEvents, true);

  Image1 = new TImage(this);
  Image1->SetName(QStringLiteral("Image1"));
  Image1->SetParent(this);
  Image1->SetPicture(Zil());
  Image1->SetBounds(100, 112, 32, 32);
  Image1->SetCursor(crHandPoint);
  Image1->installEventFilter(this);
  Image3 = new TImage(this);
  Image3->SetName(QStringLiteral("Image3"));
  Image3->SetParent(this);
  Image3->SetPicture(Zil(true));
  // The same place as Image1: the ringing bell covers the quiet one.
  Image3->SetBounds(100, 112, 32, 32);
  Image3->SetCursor(crHandPoint);
  Image3->SetVisible(false);
  Image3->installEventFilter(this);
  Timer1 = new TTimer(this);
  Timer1->SetName(QStringLiteral("Timer1"));
  Timer1->SetInterval(500);
  Timer1->SetEnabled(false);
  // isHidden tells the image's own state. isVisible would be false whenever the note itself is
  // hidden, and the blinking would lose its rhythm.
  Timer1->SetOnTimer([this](TObject *) { Image3->SetVisible(Image3->isHidden()); });

  sLabel1 = Etiket(this, "sLabel1", QStringLiteral("Düzenle"), 8, 138);
  QFont UF = sLabel1->font();
  UF.setUnderline(true);
  sLabel1->setFont(UF);
  // The caption is set anew so that the label takes its size in the underlined font; the empty
  // text between makes the second call a real change.
  sLabel1->SetCaption(QString());
  sLabel1->SetCaption(QStringLiteral("Düzenle"));
  sLabel1->SetCursor(crHandPoint);
  sLabel1->installEventFilter(this);

  SpeedButton1 = new TSpeedButton(this);
  SpeedButton1->SetName(QStringLiteral("SpeedButton1"));
  SpeedButton1->SetParent(this);
  SpeedButton1->SetCaption(QStringLiteral("X"));
  SpeedButton1->SetHint(QStringLiteral("Notu sil"));
  SpeedButton1->SetShowHint(true);
  SpeedButton1->SetFlat(true);
  SpeedButton1->SetBounds(116, 4, 20, 20);
  SpeedButton1->OnClick = [this](TObject *) { NotuSil(); };

  OnCloseQuery = [this](TObject *S, bool &C) { FormCloseQuery(S, C); };
  // The form frees itself once closed, so it must be created on the heap and its pointer not used
  // afterwards.
  OnClose = [](TObject *, TCloseAction &A) { A = caFree; };
  OnShow = [this](TObject *) {
    // Read at show time, so DkGenel may be assigned after construction.
    if (DkGenel)
      DkGenel->ControlDilYukle(this);
  };
}

TDkNot1F::~TDkNot1F() = default;

// Joined without a separator, so NotDizini has to end with one. Without NotComp the bare file name
// is used.
QString TDkNot1F::DosyaYolu() const { return NotComp ? NotComp->NotDizini() + DosyaAdi() : DosyaAdi(); }

// Missing time values count as 8:00. An impossible time, such as D_SAAT1 = 25, returns false
// before any label is touched, so the note keeps showing its former values.
bool TDkNot1F::DegerleriGoster(const TStringList &AValues) {
  auto Int = [&](const char *AName, int ADefault) {
    return StrToIntDef(AValues.Values(QString::fromLatin1(AName)), ADefault);
  };
  const double Tarih = StrToFloatDef(AValues.Values(QStringLiteral("D_TARIH")), 0);
  TDateTime Saat = 0;
  if (!TryEncodeTime(Int("D_SAAT1", 8), Int("D_SAAT2", 0), 0, 0, Saat))
    return false;
  Label3->SetCaption(DateToStr(Tarih));
  Label4->SetCaption(TimeToStr(Saat));
  Label5->SetCaption(TDkNot::DecodeLineBreak(AValues.Values(QStringLiteral("D_NOT"))));
  Image1->SetVisible(TDkNot::NotBool(AValues.Values(QStringLiteral("D_ALARM"))));
  return true;
}

// Tells by DkGenel, else by Application; with neither of them the warning is skipped.
void TDkNot1F::DosyaYokUyarisi() {
  auto T = [this](const QString &S) { return DkGenel ? DkGenel->_(S) : S; };
  const QString Mesaj = T(QStringLiteral("Not dosyası bulunamadı. Silinmiş olabilir!.."));
  const QString Baslik = T(QStringLiteral("Dikkat"));
  if (DkGenel)
    DkGenel->MesajKutusu(Mesaj, Baslik, MB_OK | MB_ICONWARNING);
  else if (Application)
    Application->MessageBox(Mesaj, Baslik, MB_OK | MB_ICONWARNING);
}

void TDkNot1F::Duzenle() {
  const QString Yol = DosyaYolu();
  if (!FileExists(Yol)) {
    DosyaYokUyarisi();
    return;
  }
  TStringList Values;
  TDkNot::DosyaOku(Yol, Values);
  // Freed at the end of this method, which lets the alarm check below still read the editor's box
  // after the dialog has closed.
  std::unique_ptr<TDkNot2F> E(CreateForm<TDkNot2F>(NotComp));
  E->DkGenel = DkGenel;
  E->NotComp = NotComp;
  E->DsyAdi = DosyaAdi();
  E->Duzenleme = true;
  E->DegerleriDoldur(Values);
  if (E->ShowModal() != mrOk)
    return;
  // Read again because Values still holds the state from before the editor.
  TDkNot::DosyaOku(Yol, Values);
  DegerleriGoster(Values);
  if (TDkNot::NotBool(Values.Values(QStringLiteral("D_GOSTER"))))
    ShowNoActivate();
  else
    Hide();
  // The alarm unchecked in the editor stops the ringing.
  if (AlarmCaliyor() && !E->CheckALARM->Checked())
    AlarmDurdur();
}

bool TDkNot1F::AlarmCaliyor() const { return Timer1->Enabled(); }

void TDkNot1F::AlarmDurdur() {
  // A timer left running would show Image3 again at its next tick.
  Timer1->SetEnabled(false);
  Image1->SetVisible(false);
  Image3->SetVisible(false);
}

void TDkNot1F::ZilKapat() {
  // Comes before the file check, so the ringing ends even when the note's file is gone.
  AlarmDurdur();
  const QString Yol = DosyaYolu();
  if (!FileExists(Yol)) {
    DosyaYokUyarisi();
    return;
  }
  // Without this the next DegerleriGoster would bring the bell back.
  TDkNot::DegerKaydet(Yol, QStringLiteral("D_ALARM"), QStringLiteral("False"));
}

// The question and the deletion are in FormCloseQuery, so other ways of closing pass through them
// too. Hide is the way to put a note away and keep it.
void TDkNot1F::NotuSil() { Close(); }

void TDkNot1F::FormCloseQuery(TObject *, bool &CanClose) {
  auto T = [this](const QString &S) { return DkGenel ? DkGenel->_(S) : S; };
  // The answer when there is nobody to ask: the note stays.
  int Cevap = IDNO;
  // MB_DEFBUTTON2 puts the default on "No", so a hasty Enter deletes nothing.
  if (DkGenel)
    Cevap = DkGenel->MesajYESNO(T(QStringLiteral("Not silinsin mi?")), MB_DEFBUTTON2, MB_ICONQUESTION);
  else if (Application)
    Cevap = Application->MessageBox(T(QStringLiteral("Not silinsin mi?")), Application->Title(),
                                    MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION);
  CanClose = Cevap == IDYES;
  if (CanClose)
    DeleteFile(DosyaYolu());
}

void TDkNot1F::paintEvent(QPaintEvent *) {
  QPainter P(this);
  P.fillRect(rect(), CKagit);
  P.setPen(QColor(0xC8, 0xA8, 0x3C));
  // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle, hence the -1.
  P.drawRect(rect().adjusted(0, 0, -1, -1));
  P.drawLine(5, 44, width() - 6, 44);
}

bool TDkNot1F::eventFilter(QObject *AObject, QEvent *AEvent) {
  if (AObject == sLabel1 && AEvent->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent *>(AEvent)->button() == Qt::LeftButton) {
    Guarded([&] { Duzenle(); });
    return true;
  }
  if ((AObject == Image1 || AObject == Image3) && AEvent->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent *>(AEvent)->button() == Qt::LeftButton) {
    // Works on the quiet bell as well: a click on it turns the coming alarm off.
    Guarded([&] { ZilKapat(); });
    return true;
  }
  if (AObject == Label7 && (AEvent->type() == QEvent::MouseButtonPress || AEvent->type() == QEvent::MouseMove ||
                            AEvent->type() == QEvent::MouseButtonRelease)) {
    auto *M = static_cast<QMouseEvent *>(AEvent);
    switch (AEvent->type()) {
    case QEvent::MouseButtonPress:
      if (M->button() == Qt::LeftButton) {
        FDragging = true;
        // The cursor's offset inside the note. A note at (300, 200) pressed at (310, 215) gives
        // (10, 15); moving to (350, 260) then puts it at (340, 245). Global positions are needed
        // because the label moves along with the window.
        FDragStart = M->globalPosition().toPoint() - BoundsRect().topLeft();
        return true;
      }
      break;
    case QEvent::MouseMove:
      if (FDragging) {
        const QPoint P = M->globalPosition().toPoint() - FDragStart;
        SetBounds(P.x(), P.y(), Width(), Height());
        return true;
      }
      break;
    case QEvent::MouseButtonRelease:
      // The release of whichever button ends the drag; the event then goes on to TForm.
      FDragging = false;
      break;
    default:
      break;
    }
  }
  return TForm::eventFilter(AObject, AEvent);
}
