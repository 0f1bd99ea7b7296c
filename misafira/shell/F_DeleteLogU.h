#pragma once
// TF_DeleteLogF: the deleted-record log ("Silinen Kayıt Logları"): the rows of DELETE_LOG
// that the record cards write when they delete, filtered and sorted, in a grid. A user
// with LOGSILME may delete the listed rows; without DELETELOG_ARAMATUMU a user sees only
// his own deletions.
//
// F_DeleteLogF holds the open list (nullptr once it is closed).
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
class TDkFiltreDateEdit;
class TDkFiltreEdit;
class TDkFiltreRadioGroup;
class TDkFiltreTimeEdit;
class TPageControl;
class TPanel;
class TTabSheet;
class TStatusBar;

class TF_DeleteLogF : public TDkFormBaseF {
  Q_OBJECT
public:
  explicit TF_DeleteLogF(TComponent *AOwner = nullptr);
  ~TF_DeleteLogF() override;
  QString ClassName() const override { return QStringLiteral("TF_DeleteLogF"); }

  TDKFormHeader *DkFormHeader1 = nullptr;
  TDkAdQuery *DeleteLog_Q = nullptr; // "SELECT * FROM DELETE_LOG", "WHERE 1=1" and the filter's lines
  TDataSource *DeleteLog_S = nullptr;
  TActionList *ActionList1 = nullptr;
  TAction *Filtrele = nullptr;        // "Filtrele" (F2; Enter in a filter control)
  TAction *Temizle = nullptr;         // "Temizle" (F3)
  TAction *LoglariSil = nullptr;      // "Listelenen Logları Sil"
  TAction *Yazdir = nullptr;          // "Yazdır": hidden until the report popup is attached
  TAction *Kisayollar = nullptr;      // "Kısayollar"
  TAction *FiltrelemeOzellestir = nullptr; // "Filtreleme Özelleştir" (F7)
  TAction *Kapat = nullptr;           // "Kapat" (Esc)
  TPageControl *PageControl1 = nullptr;
  TTabSheet *TabFiltre = nullptr; // "Filtreleme"
  TTabSheet *TabSIRA = nullptr;   // "Sıralama"
  TPanel *PanelFiltre = nullptr;
  TDkFiltreEdit *EditBLKODU1 = nullptr, *EditBLKODU2 = nullptr; // "Bilg.Kodu" from - to
  TDkFiltreEdit *EditADI = nullptr, *EditSOYADI = nullptr, *EditACIKLAMA = nullptr;
  TDkFiltreEdit *EditKODU1 = nullptr, *EditKODU2 = nullptr; // "Kodu" from - to
  TDkFiltreComboBox *ComboUSERNAME = nullptr;   // "Kullanıcı Adı"
  TDkFiltreComboBox *ComboMAKINA_ADI = nullptr; // "Makine Adı"
  TDkFiltreDateEdit *DateTARIHI1 = nullptr, *DateTARIHI2 = nullptr; // "Tarihinden", "Tarihine"
  TDkFiltreTimeEdit *TimeSAATI1 = nullptr, *TimeSAATI2 = nullptr;
  TDkFiltreRadioGroup *RadioISLEM = nullptr; // "Silme İşlemi"
  TButton *btnFiltrele = nullptr, *btnTemizle = nullptr, *btnLoglariSil = nullptr, *btnYazdir = nullptr,
          *btnKapat = nullptr;
  TDKRXDBGrid *DBGrid1 = nullptr;
  TStatusBar *StatusBar1 = nullptr;
  TButton *btnKayitSayisi = nullptr; // "?": the number of listed rows into panel 1

  // The text of a kind of deleted record ("" for a kind without one).
  static QString IslemMetni(const QString &AIslem);

  void FiltreleExecute();
  void TemizleExecute();
  void LoglariSilExecute();
  void KayitSayisiGoster();

private:
  void Olustur();
  void VarsayilanlariYukle();
  // The table's columns and the two calculated texts (once).
  void AlanlariHazirla();
  void HesapliAlanlar(TDataSet *ADataSet);
  void FiltreTusu(TObject *Sender, QChar &Key);
  bool FAlanlarHazir = false;
};

extern TF_DeleteLogF *F_DeleteLogF;
