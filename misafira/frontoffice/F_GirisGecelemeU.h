#pragma once
// TF_GirisGecelemeF: "Giriş Ve Geceleme Raporu", the hotel's monthly arrivals and overnight
// stays by nationality (Konaklama_Q), with the facility's own data (MTesis), the countries
// written by hand (MKonaklama, at most ten) and the back page's country positions (MKonum),
// each kept on the workstation in the memory-table text form. Every control written to the
// front page carries its cell ("row|column"); the kept ones are stored per user in the form's
// state store, and the pop-up menu of a control sets or resets them.
//
// F_GirisGecelemeF holds the open form (nullptr once it is closed).
#include "dklib/controls/DkFormBaseU.h"

#include <QHash>

class TAction;
class TActionList;
class TButton;
class TComboBox;
class TDataSource;
class TDataSet;
class TDKFormHeader;
class TDKRXDBGrid;
class TDkAdQuery;
class TDkDBComboBox;
class TDkMemoryData;
class TEdit;
class TJvFormStorage;
class TMenuItem;
class TPanel;
class TPopupMenu;
class TPageControl;
class TTabSheet;
class TToolBar;

class TF_GirisGecelemeF : public TDkFormBaseF {
  Q_OBJECT
public:
  explicit TF_GirisGecelemeF(TComponent *AOwner = nullptr);
  ~TF_GirisGecelemeF() override;
  QString ClassName() const override { return QStringLiteral("TF_GirisGecelemeF"); }

  TDKFormHeader *DKFormHeader1 = nullptr;
  TToolBar *ToolBar1 = nullptr;
  TActionList *ActionList1 = nullptr;
  TAction *Kapat = nullptr, *Kisayollar = nullptr, *AcA = nullptr;
  TComboBox *ComboYIL = nullptr, *ComboAY = nullptr, *ComboTURU = nullptr;
  TPageControl *PageControl1 = nullptr;
  TTabSheet *TabGENEL = nullptr, *TabKONAKLAMA = nullptr, *TabKONUM = nullptr;
  TDkMemoryData *MTesis = nullptr, *MKonaklama = nullptr, *MKonum = nullptr;
  TDataSource *DSTesis = nullptr, *DSKonaklama = nullptr, *DSKonum = nullptr, *DSKonaklamaQ = nullptr;
  TDkAdQuery *Konaklama_Q = nullptr;
  TDKRXDBGrid *GridKONAKLAMA = nullptr, *GridDIGER = nullptr, *GridKONUM = nullptr;
  TButton *BtnKonumSifirla = nullptr;
  TDkDBComboBox *DBComboIL = nullptr, *DBComboILCE = nullptr; // "İl", "İlçe"
  // The kept front-page cells (TF_GirisGecelemeF.ini of the user's form settings).
  TJvFormStorage *FormStorage1 = nullptr;
  TPopupMenu *PopupKONUM = nullptr;
  TMenuItem *ExcelKonumunuAyarla1 = nullptr, *OnSayfaExcelKonumlariniSifirla1 = nullptr;
  // "Excel Konumu": "Satır", "Sütun", "Tamam".
  TPanel *PanelEXCELKONUMU = nullptr;
  TEdit *EditSATIR = nullptr, *EditSUTUN = nullptr;
  TButton *BtnKonumTamam = nullptr;

  // The statistics of the chosen month.
  void Hesapla();
  // The country positions from the nationality list, without positions.
  void KonumlariDoldur();
  // "Aç": the month written into a copy of the template TesisGirisGeceleme.xlsx of the
  // default designs folder, then opened by the program "Türü" names.
  void ExcelAc();
  // The cells written: (row, column) to text, the sheet's 1-based number first.
  using THucreler = QHash<quint64, QString>;
  void OnYuzDoldur(THucreler &AHucreler);
  void ArkaYuzDoldur(const THucreler &ASablon, THucreler &AHucreler);
  // A control's front-page cell as "row|column" (empty: none).
  static QString ExcelKonumu(const QObject *AKontrol);
  static void SetExcelKonumu(QObject *AKontrol, const QString &AKonum);
  // "Excel Konumunu Ayarla": the panel preset from the control's cell; "Tamam" sets it.
  void ExcelKonumunuAyarla(QWidget *AKontrol);
  // "Ön Sayfa Excel Konumlarını Sıfırla": the state store dropped and its file deleted.
  void OnSayfaKonumlariniSifirla(QWidget *AKontrol);
  // The three table files (the workstation's settings folder).
  QString DosyaAdi(const char *ATablo) const;
  void TablolariKaydet();

private:
  void Olustur();
  void VarsayilanAyarYukle();
  void YeniTesis(TDataSet *ADataSet);
  void KonumlariHazirla();
  void KonumMesaji(const QString &AMesaj, QWidget *AKontrol);
  bool FYukleniyor = false;
};

extern TF_GirisGecelemeF *F_GirisGecelemeF;
