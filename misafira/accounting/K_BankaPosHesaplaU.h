#pragma once
// TK_BankaPosHesaplaF: the POS plan table ("Pos Hesap Tablosu"). For an amount it lists
// every POS plan of the banks' POS-enabled open accounts with the commission and the
// remainder each gives, and hands the line the user chooses back to the caller: a payment
// card sets it up with DurumAyarla(htPos, amount), shows it modally and, on OK, reads the
// current row of Hesap_T. The main menu opens it as a calculator (htPosMenu).
#include "dklib/controls/DkFormBaseU.h"

class TButton;
class TCalcEdit;
class TComboBox;
class TDataSet;
class TDataSource;
class TDKRXDBGrid;
class TDkMemoryData;
class TEdit;
class TLabel;
class TPanel;

namespace K_BankaPosHesaplaU {
// What the table is for: a payment's commission (the amount fixed), the menu's calculator,
// or the maturity difference to add to a sale.
enum THesapTipi { htPos = 0, htPosMenu = 1, htVadeFarki = 2 };
} // namespace K_BankaPosHesaplaU

class TK_BankaPosHesaplaF : public TDkFormBaseKytF {
  Q_OBJECT
public:
  explicit TK_BankaPosHesaplaF(TComponent *AOwner = nullptr);
  ~TK_BankaPosHesaplaF() override;
  QString ClassName() const override { return QStringLiteral("TK_BankaPosHesaplaF"); }

  // Sets the mode, reloads the plan lines, puts Value into the amount editor (which
  // computes every row) and shows "İptal".
  void DurumAyarla(K_BankaPosHesaplaU::THesapTipi AHesapTipi, double Value);
  K_BankaPosHesaplaU::THesapTipi HesapTipi() const { return FHesapTipi; }
  // Fills Hesap_T and the POS list from the plans of the open POS-enabled accounts.
  void BankaAktar();
  // The commission and the remainder of every row that the filters let through.
  void Hesapla();

  TDkMemoryData *Hesap_T = nullptr;
  TDataSource *Hesap_S = nullptr;
  TPanel *PanelUst = nullptr;
  TLabel *LabelISLEMTUTARI = nullptr;
  TCalcEdit *EditISLEMTUTARI = nullptr;
  TLabel *LabelPOSTANIMI = nullptr;
  TComboBox *ComboPOSTANIMI = nullptr;
  TLabel *LabelBANKAADI = nullptr;
  TEdit *EditBANKAADI = nullptr;
  TDKRXDBGrid *DKRXDBGrid1 = nullptr;
  TPanel *PanelAlt = nullptr;
  TButton *BtnTamam = nullptr;
  TButton *BtnIptal = nullptr;
  TButton *BtnKapat = nullptr;

private:
  void Olustur();
  // "Tamam", a double click or Enter on a row: OK (a maturity line only with a difference).
  void Sec(bool AButon);
  bool SatirGecer(TDataSet *ADataSet) const;
  K_BankaPosHesaplaU::THesapTipi FHesapTipi = K_BankaPosHesaplaU::htPosMenu;
};

extern TK_BankaPosHesaplaF *K_BankaPosHesaplaF;
