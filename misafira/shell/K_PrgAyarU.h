#pragma once
// TK_PrgAyarF: the program settings form, the editor of the settings record AYAR (header
// title "Genel Ayarlar"). Its edits are bound to the data module's Ayar_S; the data
// module's save rules check the company data only while this form is open and put the
// focus on the edit of the missing item. The three special-code caption edits hold the
// workstation values OZEL_KOD_1 .. OZEL_KOD_3 of ayar.ini.
//
// The form sets K_PrgAyarF when it is created and clears it when it closes or goes.
#include "platform/ui/Forms.h"

#include <QString>

class TAction;
class TActionList;
class TButton;
class TDBCheckBox;
class TDBComboBox;
class TDBEdit;
class TDBMemo;
class TDKFormHeader;
class TEdit;
class TLabel;
class TTreeView;

class TK_PrgAyarF : public TForm {
  Q_OBJECT
public:
  explicit TK_PrgAyarF(TComponent *AOwner = nullptr);
  ~TK_PrgAyarF() override;
  QString ClassName() const override { return QStringLiteral("TK_PrgAyarF"); }

  TDKFormHeader *DkFormHeader1 = nullptr;
  TActionList *ActionList1 = nullptr;
  TAction *DataSetPost1 = nullptr;   // "Kaydet": posts AYAR
  TAction *DataSetCancel1 = nullptr; // "Vazgeç": cancels the edit of AYAR
  TAction *Kapat = nullptr;
  // The pages: the selected node's text is the header title.
  TTreeView *TreeView1 = nullptr;

  // Company data.
  TDBEdit *DBEdit1 = nullptr;  // KISAADI
  TDBEdit *DBEdit2 = nullptr;  // TICARIUNVANI
  TDBEdit *DBEdit3 = nullptr;  // YETKILISI
  TDBEdit *DBEdit4 = nullptr;  // VERGIDAIRESI
  TDBEdit *DBEdit5 = nullptr;  // VERGINO
  TDBEdit *DBEdit6 = nullptr;  // SICILNO
  TDBEdit *DBEdit7 = nullptr;  // ODASAYISI
  TDBEdit *DBEdit8 = nullptr;  // TESISKODU
  TDBEdit *DBEdit9 = nullptr;  // ILCESI
  TDBEdit *DBEdit10 = nullptr; // ILI
  TDBEdit *DBEdit11 = nullptr; // FAX
  TDBEdit *DBEdit12 = nullptr; // TELEFON
  TDBMemo *DBMemo1 = nullptr;  // ADRES
  TDBEdit *DBEditULKESI = nullptr;
  // Address of the e-documents.
  TDBEdit *DBEditADR_CADDE = nullptr;
  TDBEdit *DBEditADR_MAHALLE = nullptr;
  TDBEdit *DBEditADR_BINA_NO = nullptr;
  TDBEdit *DBEditADR_KAPI_NO = nullptr;
  TDBEdit *DBEditPOSTA_KODU = nullptr;
  TDBCheckBox *DBCheckBoxEFATURA_KULLAN = nullptr;
  TDBCheckBox *DBCheckBoxEARSIV_KULLAN = nullptr;
  // Accommodation tax.
  TDBCheckBox *DBCheckBoxKONAKLAMA_VERGISI_KULLAN = nullptr;
  TDBEdit *DBEditKONAKLAMA_VERGI_ORANI = nullptr;
  // Captions of the special codes (ayar.ini OZEL_KOD_1 .. OZEL_KOD_3).
  TEdit *Edit1 = nullptr;
  TEdit *Edit2 = nullptr;
  TEdit *Edit3 = nullptr;
  // Saves the mandatory-field list.
  TButton *btnKaydet = nullptr;
  TButton *btnAyarKaydet = nullptr;
  TButton *btnAyarVazgec = nullptr;
  TButton *btnKapat = nullptr;
  // Counter page: the module of the current counter row and its "Basıma Hazır No".
  TDBComboBox *DBComboBoxMODUL = nullptr;
  TDBEdit *DBEditOTONO = nullptr;

  // Reloads the three special-code caption edits from ayar.ini.
  void OzelAlanReset();

  void FormCreate(TObject *Sender);
  void FormClose(TObject *Sender, TCloseAction &Action);

private:
  TLabel *NewLabel(const QString &ACaption, int ALeft, int ATop);
  TDBEdit *NewDBEdit(const char *AName, const char *AField, const QString &ACaption, int ALeft, int ATop,
                     int AWidth = 180);
  TDBCheckBox *NewDBCheckBox(const char *AName, const char *AField, const QString &ACaption, int ALeft, int ATop);
  TEdit *NewEdit(const char *AName, const QString &ACaption, int ALeft, int ATop);
  TButton *NewButton(const char *AName, const QString &ACaption, int ALeft, int ATop);
};

// The open settings form (nullptr while it is closed).
extern TK_PrgAyarF *K_PrgAyarF;
