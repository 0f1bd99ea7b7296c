#pragma once
// "Benim Menüm": the user picks main-menu commands into a personal list, orders them and puts
// each on the left or the right side. The list is kept per user in "MyMenus.Ini"; saving
// rebuilds the user's menu through the shortcut service (BenimMenumYukle).
#include "platform/ui/Forms.h"

class TADMemTable;
class TAction;
class TActionList;
class TButton;
class TComboBox;
class TDBGrid;
class TDBNavigator;
class TDKFormHeader;
class TDataSource;
class TDkProjeKisayolForm;
class TPanel;
class TRadioGroup;

class TK_PKFBenimMenumF : public TForm {
  Q_OBJECT
public:
  explicit TK_PKFBenimMenumF(TComponent *AOwner = nullptr);
  ~TK_PKFBenimMenumF() override;
  QString ClassName() const override { return QStringLiteral("TK_PKFBenimMenumF"); }

  TDKFormHeader *DKFormHeader1 = nullptr;
  TRadioGroup *RadioPZFL = nullptr;
  TADMemTable *AnaMenu_T = nullptr;
  TDataSource *DataSource1 = nullptr;
  TDBGrid *JvDBGrid1 = nullptr;
  TDBNavigator *DBNavigator1 = nullptr;
  TButton *BtnYukari = nullptr, *BtnAsagi = nullptr, *BtnKaydet = nullptr, *BtnKapat = nullptr;
  TPanel *PanelCOMBO = nullptr;
  TComboBox *ComboMENULIST = nullptr;
  TButton *BtnTamam = nullptr;
  TActionList *ActionList1 = nullptr;
  TAction *Kapat = nullptr, *VeriDegistir = nullptr;

  QString MName, MCaption;
  bool MPosition = true;
  bool DegisiklikVar = false;
  TDkProjeKisayolForm *DkPKF1 = nullptr;
  int FormResult = 0;

  void SetComponent(TDkProjeKisayolForm *ADkPKF1);
  // The choice list from the menu and the table from "MyMenus.Ini" (rows whose command is
  // not in the list are dropped).
  void DosyaYukle();
  // Renumbers and writes the table, then rebuilds the user's menu.
  void Kaydet();
  void YukariTasi();
  void AsagiTasi();
  // The choice panel for CAPTION, or the side flipped for MENU_POSITION.
  void VeriDegistirExecute();
  QString DosyaAdi() const;

private:
  void Tasi(bool AYukari);
  void TabloOlustur();
  bool FIcSilme = false; // deletions made by the form ask nothing
};
