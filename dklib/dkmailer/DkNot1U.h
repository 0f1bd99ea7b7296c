#pragma once
// TDkNot1F: the window of one desktop note: a small borderless, always-on-top window with
// the note's date and time, its text and, while its alarm is armed, the bell. Its caption
// (never shown) is the note's file name, its Tag 115. The user drags it by its surface;
// "Düzenle" opens the note in the editor and the delete button (or any other close of the
// window) asks "Not silinsin mi?" and on Yes deletes the note's file with the window.
// While the alarm rings the bell blinks (a second bell picture, Image3, toggled every
// 500 ms by Timer1); a click on either bell turns the alarm off and stores that.
#include "platform/ui/Forms.h"

#include <QPoint>

class TDkGenelCmp;
class TDkNot;
class TImage;
class TLabel;
class TSpeedButton;
class TStringList;
class TTimer;

class TDkNot1F : public TForm {
  Q_OBJECT
public:
  explicit TDkNot1F(TComponent *AOwner = nullptr);
  ~TDkNot1F() override;
  QString ClassName() const override { return QStringLiteral("TDkNot1F"); }

  TLabel *Label1 = nullptr; // "Tarih"
  TLabel *Label2 = nullptr; // "Saat"
  TLabel *Label6 = nullptr; // ":"
  TLabel *Label8 = nullptr; // ":"
  TLabel *Label3 = nullptr; // the date
  TLabel *Label4 = nullptr; // the time
  TLabel *Label5 = nullptr; // the text
  TLabel *Label7 = nullptr; // the drag handle under everything
  TLabel *sLabel1 = nullptr; // "Düzenle"
  TSpeedButton *SpeedButton1 = nullptr; // delete
  TImage *Image1 = nullptr; // the bell: visible while the alarm is armed
  TImage *Image3 = nullptr; // the blinking bell while the alarm rings
  TTimer *Timer1 = nullptr; // 500 ms: the blink

  TDkGenelCmp *DkGenel = nullptr;
  TDkNot *NotComp = nullptr;

  // The note's file name (the caption) and its full path in the notes folder.
  QString DosyaAdi() const { return Caption(); }
  QString DosyaYolu() const;
  // Date, time, text and bell from a note file's values (the date in the short date
  // format, the time in the long time format); false when they cannot be read.
  bool DegerleriGoster(const TStringList &AValues);
  // The "Düzenle" command; the delete command (the close question).
  void Duzenle();
  void NotuSil();
  // The bell click: the alarm stops and is stored off.
  void ZilKapat();
  // The alarm rings (the bell blinks).
  bool AlarmCaliyor() const;
  // Stops the blink and hides both bells.
  void AlarmDurdur();

protected:
  bool eventFilter(QObject *AObject, QEvent *AEvent) override;
  void paintEvent(QPaintEvent *AEvent) override;

private:
  void FormCloseQuery(TObject *Sender, bool &CanClose);
  // The warning of a note whose file is gone.
  void DosyaYokUyarisi();
  QPoint FDragStart;
  bool FDragging = false;
  bool FDeleting = false;
};
