#pragma once
// TK_ZSGSirketSecF: the company, working-year and branch choice of the company login
// (generations 0 and 1; TK_ZSGSirketSec9F is the third generation's look). The grid lists
// the companies the user may open; the boxes below follow the current company; the search
// box filters the list as it is typed.
#include "platform/ui/Forms.h"

#include <QString>

#include <functional>

class TAction;
class TActionList;
class TButton;
class TCheckBox;
class TComboBox;
class TDataSource;
class TDataSet;
class TDBGrid;
class TEdit;
class TLabel;
class TPanel;
class TStatusBar;
class TZenvaraSirketGenel;

class TK_ZSGSirketSecF : public TForm {
  Q_OBJECT
public:
  explicit TK_ZSGSirketSecF(TComponent *AOwner = nullptr, bool AGen9 = false);
  ~TK_ZSGSirketSecF() override;
  QString ClassName() const override { return QStringLiteral("TK_ZSGSirketSecF"); }

  // Binds the grid and the boxes to the register of ADkZSG (before the form shows).
  void Bagla(TZenvaraSirketGenel *ADkZSG);
  // "Tamam": the choice is taken (the form closes with OK) or a message keeps it open.
  void TamamClick();
  // "Kapat" (Esc): clears the search box when it has the focus and a text, else closes.
  void KapatExecute();

  qint64 Secilen_SirketBlKodu = 0;
  QString Secilen_CalismaYili, Secilen_SubeKodu;
  TZenvaraSirketGenel *DkZSG = nullptr;
  bool DigerSirketSec = false;

  TPanel *PanelBaslik = nullptr;
  TLabel *LabelBaslik = nullptr;
  TLabel *LabelArama = nullptr;
  TEdit *EditArama = nullptr;
  TDBGrid *DBGrid1 = nullptr;
  TLabel *LabelYil = nullptr;
  TComboBox *ComboYil = nullptr;
  TLabel *LabelSube = nullptr;
  TComboBox *ComboSube = nullptr;
  TCheckBox *CheckVarsayilan = nullptr;
  TButton *BtnTamam = nullptr;
  TButton *BtnVazgec = nullptr;
  TStatusBar *StatusBar1 = nullptr;
  // Generation 2: the default company's block and the close image.
  TPanel *PanelVarsayilan = nullptr;
  TLabel *LabelVarsayilanSirket = nullptr;
  TLabel *LabelVarsayilanYil = nullptr;
  TLabel *LabelVarsayilanSube = nullptr;
  TButton *ImageKapat = nullptr;
  TActionList *ActionList1 = nullptr;
  TAction *Kapat = nullptr;
  TAction *SirketAra = nullptr;
  TAction *VarsayilanYap = nullptr;
  TDataSource *Sirket_S = nullptr;

protected:
  void DoShow() override;
  void DoClose(TCloseAction &Action) override;
  void mousePressEvent(QMouseEvent *AEvent) override;
  void mouseMoveEvent(QMouseEvent *AEvent) override;

private:
  // The year and branch boxes from the current rows.
  void KutulariDoldur();
  bool FGen9;
  bool FDolduruluyor = false;
  QPoint FSurukle;
  bool FSuruklaniyor = false;
  std::function<void(TDataSet *)> FEskiKaydirma;
};
