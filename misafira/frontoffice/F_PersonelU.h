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
class TDataSet;
class TDataSource;
class TDKFormHeader;
class TDKRXDBGrid;
class TDkAdQuery;
class TDkFiltreComboBox;
class TDkFiltreEdit;
class TDkFiltreRadioGroup;
class TPageControl;
class TPanel;
class TScrollBox;
class TTabSheet;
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
  // "Kısayollar" and "Filtreleme Özelleştir" (F7): hidden and disabled until the form
  // services' shortcut and customisation forms are part of the program.
  TAction *Kisayollar = nullptr;
  TAction *FiltrelemeOzellestir = nullptr;
  TPageControl *PageControl1 = nullptr;
  TTabSheet *TabFiltre = nullptr; // "Filtreleme"
  TTabSheet *TabOzel = nullptr;   // "Özel": the user's own filter fields
  TTabSheet *TabSIRA = nullptr;   // "Sıralama": five sort fields, each with "Ters"
  TScrollBox *SCRL_OZEL = nullptr;
  // "Ekle" and "Sil" of the own fields: hidden until the custom-criteria form is part of
  // the program (the fields already saved are loaded and filter all the same).
  TButton *btnOzelEkle = nullptr, *btnOzelSil = nullptr;
  TPanel *PanelFiltre = nullptr;
  TDkFiltreComboBox *ComboDEPARTMAN = nullptr; // the department names
  TDkFiltreEdit *EditADI = nullptr, *EditSOYADI = nullptr, *EditSICIL_NO = nullptr,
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
  // 1. Load defaults: the row fields beside the calculated ones, the department names, the
  // filters cleared, the saved settings and own fields.
  void VarsayilanlariYukle();
  // The list's own fields: the table's columns (from an opening that fetches nothing) and
  // the calculated Durumu and Araç columns.
  void AlanlariHazirla();
  void HesapliAlanlar(TDataSet *ADataSet);
  bool FAlanlarHazir = false;
  // The grid is empty: says so on the grid; true then.
  bool ListeBos();
  // The key handler of the filter controls, the sort page and the own fields: Enter filters.
  void FiltreTusu(TObject *Sender, QChar &Key);
};

extern TF_PersonelF *F_PersonelF;
