#pragma once
// TK_BankaTransferF: the bank transfer form ("Banka Transferi"): moves an amount from one
// bank account of the hotel to another as bank movements tied by the key of the first row
// (BLTRSKODU): a credit on the source, an optional credit for the fee on the source and a
// debit on the target, all saved in one transaction. It never shows an existing movement.
//
// K_BankaTransferF holds the open form (nullptr once it is closed).
#include "dklib/controls/DkFormBaseU.h"

#include <QString>

class TAction;
class TActionList;
class TButton;
class TCalcEdit;
class TComboBox;
class TDateEdit;
class TDKFormHeader;
class TDkAdQuery;
class TEdit;
class TsComboEdit;

class TK_BankaTransferF : public TDkFormBaseF {
  Q_OBJECT
public:
  explicit TK_BankaTransferF(TComponent *AOwner = nullptr);
  ~TK_BankaTransferF() override;
  QString ClassName() const override { return QStringLiteral("TK_BankaTransferF"); }

  TDKFormHeader *DkFormHeader1 = nullptr;
  TDkAdQuery *BankaHr_Ds = nullptr; // SELECT * FROM BANKAHR WHERE BLKODU=:PARAM1 ORDER BY BLKODU

  TActionList *ActionKS = nullptr;
  TAction *TransferiUygulaA = nullptr; // "Transferi Uygula"
  TAction *KaynakSec = nullptr;        // F5
  TAction *HedefSec = nullptr;         // F6
  TAction *Kapat = nullptr;            // "Kapat" (Esc)

  TDateEdit *EditTARIHI = nullptr;
  TComboBox *ComboISLEM_TURU = nullptr; // "Dekont" 4, "Nakit" 2
  TsComboEdit *EditKaynakBanka = nullptr, *EditHedefBanka = nullptr, *EditOZEL_KODU = nullptr;
  TCalcEdit *EditTUTAR = nullptr, *EditUCRET = nullptr;
  TEdit *EditACIKLAMA = nullptr;
  TButton *btnUygula = nullptr, *btnKapat = nullptr;

  // The chosen banks and accounts (0: none).
  qint64 BlBank1Kodu = 0, BlBank2Kodu = 0, KaynakHesap = 0, HedefHesap = 0;

  // The form as it opens: today, "Dekont", no banks, the special code "Banka Transferi".
  void Sifirla();
  // The account search for the source (AKaynak) or the target.
  void BankaSec(bool AKaynak);
  // "Transferi Uygula": false when a check refused it.
  bool TransferiUygula();

  void FormShow(TObject *Sender);
  void FormClose(TObject *Sender, TCloseAction &Action);

private:
  void Olustur();
  // The next transfer chooses its date, kind and both accounts again.
  void Temizle();
};

extern TK_BankaTransferF *K_BankaTransferF;
