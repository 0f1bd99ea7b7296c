#pragma once
// TF_GirisGecelemeF: "Giriş Ve Geceleme Raporu", the hotel's monthly arrivals and overnight
// stays by nationality (Konaklama_Q), with the facility's own data (MTesis), the countries
// written by hand (MKonaklama, at most ten) and the back page's country positions (MKonum),
// each kept on the workstation in the memory-table text form.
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
class TDkMemoryData;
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
  // The three table files (the workstation's settings folder).
  QString DosyaAdi(const char *ATablo) const;
  void TablolariKaydet();

private:
  void Olustur();
  void VarsayilanAyarYukle();
  void YeniTesis(TDataSet *ADataSet);
  bool FYukleniyor = false;
};

extern TF_GirisGecelemeF *F_GirisGecelemeF;
