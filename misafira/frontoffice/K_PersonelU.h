#pragma once
// TK_PersonelF: the staff card ("Personel Kayıt", table PERSONEL). Each staff member is a
// user of the program: his user name (typed as ASCII capitals) and the digest of his
// password (typed as lower case) are what the sign-in compares. The card works on one
// record at a time: opened from the menu it is empty until "Kullanıcı Bul" or a new record;
// a list asks for a record through AcilacakKayitKodu. Saving and deleting are committed at
// once. A user name is one staff member's only, and never the database administrator's.
//
// K_PersonelF holds the open card (nullptr once it is closed).
#include "dklib/controls/DkFormBaseU.h"

#include <QString>

class TAction;
class TActionList;
class TButton;
class TDataSet;
class TDataSource;
class TDBCheckBox;
class TDBComboBox;
class TDBDateEdit;
class TDBEdit;
class TDBText;
class TDKFormHeader;
class TDkAdQuery;
class TDkDBComboBox;
class TDkDBNavigator;
class TEdit;
class TGroupBox;
class TLabel;
class TPageControl;
class TPanel;
class TTabSheet;

class TK_PersonelF : public TDkFormBaseKytF {
  Q_OBJECT
public:
  explicit TK_PersonelF(TComponent *AOwner = nullptr);
  ~TK_PersonelF() override;
  QString ClassName() const override { return QStringLiteral("TK_PersonelF"); }

  TDKFormHeader *DkFormHeader1 = nullptr;
  // "SELECT * FROM PERSONEL WHERE BLPERKODU=:P1", cached updates on Ana_DB.
  TDkAdQuery *Personel_Ds = nullptr;
  TDataSource *Personel_S = nullptr;

  TActionList *ActionList1 = nullptr;
  TAction *KullaniciBul = nullptr;   // "Kullanıcı Bul" (F5)
  TAction *Yetkilendirme = nullptr;  // "Yetkilendirme"
  TAction *Kapat = nullptr;          // "Kapat" (Esc)
  TAction *DsPrior = nullptr, *DsNext = nullptr, *DsInsert = nullptr, *DsDelete = nullptr, *DsPost = nullptr,
          *DsCancel = nullptr, *DsRefresh = nullptr;

  TPanel *PanelButon = nullptr;
  TButton *btnKullaniciBul = nullptr, *btnYetkilendirme = nullptr, *btnKapat = nullptr;
  // The header strip: "Adı : " and "Soyadı : " of the record.
  TPanel *PanelBaslik = nullptr;
  TDBText *DBTextADI = nullptr, *DBTextSOYADI = nullptr;
  TPanel *PanelNav = nullptr;
  TDkDBNavigator *DBNavigator1 = nullptr;

  TPageControl *PageControl1 = nullptr;
  TTabSheet *TabGenel = nullptr; // "Genel Bilgiler"
  TTabSheet *TabOzel = nullptr;  // "Özel Bilgiler"
  TDBEdit *DBEditBLPERKODU = nullptr, *DBEditADI = nullptr, *DBEditSOYADI = nullptr, *DBEditBABA_ADI = nullptr,
          *DBEditSICIL_NO = nullptr, *DBEditTELEFONU = nullptr, *DBEditDOG_YERI = nullptr, *DBEditADRES1 = nullptr, *DBEditADRES2 = nullptr, *DBEditDAHILINO = nullptr,
          *DBEditOZELKODU = nullptr;
  TDBDateEdit *DBEditDOG_TARIHI = nullptr;  // "Doğum Tarihi": typed through the mask "!99/99/9999;1; "
  TDkDBComboBox *DBComboDURUMU = nullptr;   // "Aktif" 1, "Pasif" 0
  TDkDBComboBox *DBComboCINSIYET = nullptr; // "Bay" 0, "Bayan" 1
  TDBComboBox *DBComboDEPARTMAN = nullptr;  // free text, offered from PERSONEL_DEPARTMAN
  TButton *btnGrupKaydi = nullptr;          // "Grup Kaydı": the departments
  TButton *btnOzelKod = nullptr;
  TDBCheckBox *DBCheckARAC_KULLANMA = nullptr; // "Araç Kullanabilir"
  TDBEdit *DBEditCEP_TEL = nullptr, *DBEditE_MAIL = nullptr, *DBEditBANKA_ADI = nullptr, *DBEditBANKA_NO = nullptr,
          *DBEditACIKLAMA1 = nullptr, *DBEditACIKLAMA2 = nullptr, *DBEditACIKLAMA3 = nullptr;
  TButton *btnMail = nullptr; // beside E-Mail: the mail program on the address
  // "Sistem Bilgileri": the user name and the password box (not bound: it shows the stored
  // digest and lower-cases what is typed).
  TGroupBox *GroupSistem = nullptr;
  TDBEdit *DBEditUSERNAME = nullptr; // "Kullanıcı Adı"
  TEdit *EditPAROLA = nullptr;       // "Parola"
  TLabel *LabelParolaNotu = nullptr; // beside it: the password is kept in small letters

  // The department names into the Departman list.
  void DepartmanlariDoldur();
  // The heading of a staff row in the rights editor: "<", ADI, a blank, SOYADI, "> " and
  // "adlı kullanıcının" (the card's calculated field YETKI_CAPTION).
  static QString YetkiBasligi(TDataSet *ADataSet);
  void KullaniciBulExecute();
  void YetkilendirmeExecute();

  void FormShow(TObject *Sender);
  void FormCloseQuery(TObject *Sender, bool &CanClose);
  void FormClose(TObject *Sender, TCloseAction &Action);

  // Rules of Personel_Ds.
  void Personel_DsAfterInsert(TDataSet *DataSet);
  void Personel_DsBeforePost(TDataSet *DataSet);
  void Personel_DsAfterPost(TDataSet *DataSet);
  void Personel_DsAfterCancel(TDataSet *DataSet);
  void Personel_DsBeforeDelete(TDataSet *DataSet);
  void Personel_DsAfterDelete(TDataSet *DataSet);

private:
  void Olustur();
  // The table's columns as the dataset's own fields (from an opening that fetches nothing)
  // beside the calculated YETKI_CAPTION; once, before the dataset first opens.
  void AlanlariHazirla();
  bool FAlanlarHazir = false;
  // The record shown: the password box takes the stored digest, not as a change.
  void ParolaGoster();
  bool FParolaGosteriliyor = false;
};

extern TK_PersonelF *K_PersonelF;
