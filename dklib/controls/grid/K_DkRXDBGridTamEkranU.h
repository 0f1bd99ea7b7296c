#pragma once
// TK_DkRXDBGridTamEkranF: a grid shown full screen. A borderless window over the whole
// screen holds a read-only copy of a form's grid on the same data (the same columns,
// cell colouring and title-click handler), in a font the user makes bigger or smaller,
// optionally refreshed every few minutes. The font size and the refresh minutes are
// kept per grid in "GridFullScreen.Ini" of the grid folder, name=value lines
// "<form class>_<grid name>_Interval" and "..._FontSize": read when the grid is set,
// written when the form goes. Esc (the off-screen cancel button) and the close button
// close it.
#include "platform/rtl/Classes.h"
#include "platform/ui/Forms.h"

#include <memory>

class TButton;
class TDKRXDBGrid;
class TDkGenelCmp;
class TLabel;
class TPanel;
class TSpeedButton;
class TSpinEdit;
class TTimer;

class TK_DkRXDBGridTamEkranF : public TForm {
  Q_OBJECT
public:
  explicit TK_DkRXDBGridTamEkranF(TComponent *AOwner = nullptr);
  ~TK_DkRXDBGridTamEkranF() override;
  QString ClassName() const override { return QStringLiteral("TK_DkRXDBGridTamEkranF"); }

  // Shows aGrid's data: the copy takes its columns and handlers, and the settings of
  // aGrid are read from the grid folder of aDkGenel.
  void SetGrid(TDKRXDBGrid *aGrid, TDkGenelCmp *aDkGenel);

  // Every column's font and the grids' default font get ASize points; the rows follow
  // the font's height.
  void SetFontSize(int ASize);
  int FontSize() const { return FFontSize; }
  // One point bigger or smaller than the first column's default font (nothing without
  // columns; never below 1).
  void FontBuyut();
  void FontKucult();

  // The settings file and the names of aGrid's two values in it.
  QString SettingsFileName() const;
  QString IntervalName() const { return FKeyPrefix + QStringLiteral("_Interval"); }
  QString FontSizeName() const { return FKeyPrefix + QStringLiteral("_FontSize"); }

  TDKRXDBGrid *DKRXDBGrid1;
  TPanel *PanelAlt;
  TLabel *LabelYenileme;
  TSpinEdit *SpinEditYenileme;
  TSpeedButton *BtnBuyut;
  TSpeedButton *BtnKucult;
  TSpeedButton *BtnKapat;
  TPanel *Ayirac1;
  TPanel *Ayirac2;
  // Off-screen (Left 5000): Esc clicks it and the form closes with result 2.
  TButton *BtnVazgec;
  TTimer *Timer1;

private:
  // The timer follows the minutes (minutes × 60000 ms, running above 0).
  void SpinEditChange();
  // Closes and reopens the dataset with the same parameter values.
  void TimerYenile();
  void WriteSettings();

  int FFontSize = 0;
  std::unique_ptr<TStringList> FSettings;
  QString FKeyPrefix;
  TComponentRef<TDKRXDBGrid> FGrid{this};
  TComponentRef<TDkGenelCmp> FDkGenel{this};
};
