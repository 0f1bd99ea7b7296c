#pragma once
// TFR_FiltreSiralama: the sort frame of the list forms (242 x 162). Five value combos
// ComboSIRA1..ComboSIRA5 (drop-down lists; items the captions, FieldList the field
// origins, item 0 "Yok" for no field), each with a check box CheckTERS1..CheckTERS5
// "Ters" (descending) beside it, under the title "Sıralanacak Alanlar". The frame owns
// them, so the form walks them as the frame's components. The general component fills
// and reads them (FFormSiralamaComboAktar, FFormSiralamaSQLAktar, FFormSiralamaKaydet,
// FFormSiralamaYukle).
#include "platform/ui/Controls.h"
#include "platform/ui/ExtCtrls.h"

#include <array>

class TCheckBox;
class TDkLangComboBox;
class TLabel;

class TFR_FiltreSiralama : public TPanel {
  Q_OBJECT
public:
  explicit TFR_FiltreSiralama(TComponent *AOwner = nullptr);
  QString ClassName() const override { return QStringLiteral("TFR_FiltreSiralama"); }

  TLabel *Label1() const { return FLabel1; }
  // Combo and check box of row I (0..4).
  TDkLangComboBox *ComboSIRA(int I) const { return FCombos.at(I); }
  TCheckBox *CheckTERS(int I) const { return FChecks.at(I); }

  // The key handler of the ten controls (each key that types a character, Enter included).
  void SetKeyPress(TKeyPressEvent AKeyPress) { FKeyPress = std::move(AKeyPress); }

protected:
  bool eventFilter(QObject *AObject, QEvent *AEvent) override;

private:
  TLabel *FLabel1;
  std::array<TDkLangComboBox *, 5> FCombos{};
  std::array<TCheckBox *, 5> FChecks{};
  TKeyPressEvent FKeyPress;
};
