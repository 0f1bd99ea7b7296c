#pragma once
// The screen object: the program-wide cursor (as an override cursor of the whole
// application) and the cursors registered by number. Screen cursor 1 is the program's
// wait cursor; until one is registered it is the system's busy cursor.
#include "platform/vcl/Component.h"

#include <QCursor>
#include <QList>
#include <QMap>
#include <QWidget>

using TCursor = int;

constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSizeNESW = -6;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeNWSE = -8;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crUpArrow = -10;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crDrag = -12;
constexpr TCursor crNoDrop = -13;
constexpr TCursor crHSplit = -14;
constexpr TCursor crVSplit = -15;
constexpr TCursor crMultiDrag = -16;
constexpr TCursor crSQLWait = -17;
constexpr TCursor crNo = -18;
constexpr TCursor crAppStart = -19;
constexpr TCursor crHelp = -20;
constexpr TCursor crHandPoint = -21;
constexpr TCursor crSizeAll = -22;
// The program's own wait cursor.
constexpr TCursor crDkWait = 1;

class TScreen : public TComponent {
public:
  explicit TScreen(TComponent *AOwner = nullptr);
  ~TScreen() override;

  QString ClassName() const override { return QStringLiteral("TScreen"); }

  // The cursor shown over the whole program; crDefault lets every control show its own.
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor AValue);

  // The cursor for a number: the registered one, the standard shape for the built-in
  // numbers, else the arrow.
  QCursor Cursors(TCursor AIndex) const;
  void SetCursors(TCursor AIndex, const QCursor &ACursor);

  // The active top-level window of the program (nullptr when another program is active).
  QWidget *ActiveForm() const;

  // The program's forms (MDI children too): the one activated last first, then the ones
  // activated before it, then those never activated in the order they were made. The
  // forms layer reports each form's making, activation and end.
  int FormCount() const;
  QWidget *Forms(int AIndex) const; // nullptr out of range
  void AddForm(QWidget *AForm);
  void FormActivated(QWidget *AForm);
  void RemoveForm(QWidget *AForm);

private:
  QList<QWidget *> FForms;
  TCursor FCursor = crDefault;
  bool FOverride = false;
  QMap<TCursor, QCursor> FCursors;
};

// The screen object (made and freed with the application object).
extern TScreen *Screen;
