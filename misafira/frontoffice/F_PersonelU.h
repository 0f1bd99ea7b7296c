#pragma once
// TF_PersonelF: the staff list ("Personel Listesi"): the staff rows that match the filter
// boxes and the state choices, in a grid. "Kartını Aç" opens the current row on the staff
// card, "Yetkilendirme" its rights in the rights editor.
//
// F_PersonelF holds the open list (nullptr once it is closed).
#include "dklib/controls/DkFormBaseU.h"

#include <QString>

class TAction;
class TActionList;
class TButton;
class TDataSource;
class TDKFormHeader;
class TDKRXDBGrid;
class TDkAdQuery;
class TDkFiltreEdit;
class TDkFiltreRadioGroup;
class TPanel;
class TStatusBar;

class TF_PersonelF : public TDkFormBaseF {
  Q_OBJECT
public:
  explicit TF_PersonelF(TComponent *AOwner = nullptr);
  ~TF_PersonelF() override;
  QString ClassName() const override { return QStringLiteral("TF_PersonelF"); }

  TDKFormHeader *DkFormHeader1 = nullptr;
  TDkAdQuery *Personel_Q = nullptr; // "SELECT * FROM PERSONEL" and the filter's lines
  TDataSource *Personel_S = nullptr;
  TActionList *ActionList1 = nullptr;
  TAction *Filtrele = nullptr;      // "Filtrele" (F2)
  TAction *Temizle = nullptr;       // "Temizle" (F3)
  TAction *KartiniAc = nullptr;     // "Kartını Aç" (F8, double click, Enter in the grid)
  TAction *Yetkilendirme = nullptr; // "Yetkilendirme"
  TAction *Kapat = nullptr;         // "Kapat" (Esc)
  TAction *PersonelBul = nullptr;   // "Personel Bul (F5)": the search dialog's pick into the key range
  TPanel *PanelFiltre = nullptr;
  TDkFiltreEdit *EditADI = nullptr, *EditSOYADI = nullptr, *EditDEPARTMAN = nullptr, *EditSICIL_NO = nullptr,
                *EditUSERNAME = nullptr, *EditOZELKODU = nullptr, *EditBABA_ADI = nullptr, *EditTELEFONU = nullptr,
                *EditCEP_TEL = nullptr, *EditADRES1 = nullptr, *EditADRES2 = nullptr, *EditDAHILINO = nullptr;
  // "Per Bilg.Kodu" from - to ("ile").
  TDkFiltreEdit *EditBLPERKODU1 = nullptr, *EditBLPERKODU2 = nullptr;
  TDkFiltreRadioGroup *RadioDURUMU = nullptr; // "Aktif", "Pasif", "Tümü"
  TDkFiltreRadioGroup *RadioARAC = nullptr;   // "Kullanabilir", "Kullanamaz", "Tümü"
  TButton *btnFiltrele = nullptr, *btnTemizle = nullptr, *btnKartiniAc = nullptr, *btnYetkilendirme = nullptr,
          *btnKapat = nullptr, *btnPersonelBul = nullptr;
  TDKRXDBGrid *DBGrid1 = nullptr;
  TStatusBar *StatusBar1 = nullptr;
  TButton *btnKayitSayisi = nullptr; // "?": the number of listed rows into panel 1

  void KayitSayisiGoster();

  void FiltreleExecute();
  void TemizleExecute();
  void KartiniAcExecute();
  void YetkilendirmeExecute();
  void PersonelBulExecute();

private:
  void Olustur();
  // The grid is empty: says so on the grid; true then.
  bool ListeBos();
};

extern TF_PersonelF *F_PersonelF;
