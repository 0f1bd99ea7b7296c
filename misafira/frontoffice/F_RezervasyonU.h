#pragma once
// TF_RezervasyonF: the reservation list "Rezervasyon Listesi": one row per guest of a stay
// (a stay without guests gives one row), filtered by state with the pseudo-state "Mevcut
// Konaklayanlar" (99: checked in and arrived by the server's now), coloured by the stay's
// state, the current-account movements of the selected stay below, and "Bilgi Guncelle",
// the update of chosen fields of the selected stays in one transaction. A departure moved
// into another stay's bed refuses the whole update.
//
// FormHazir is set at the end of the default-settings message; the menu commands wait for
// it before they preset the filters. F_RezervasyonF holds the open list.
#include "misafira/shell/ListeFormuU.h"

class TDateEdit;
class TDkFiltreBtnEdit;
class TDkFiltreCheckBox;
class TDkFiltreEdit;
class TDkSpeedButton;
class TEdit;
class TComboBox;
class QLabel;
class QProgressBar;

class TF_RezervasyonF : public TListeFormu {
  Q_OBJECT
public:
  explicit TF_RezervasyonF(TComponent *AOwner = nullptr);
  ~TF_RezervasyonF() override;
  QString ClassName() const override { return QStringLiteral("TF_RezervasyonF"); }

  bool FormHazir = false;

  TTabSheet *TabFILTRE = nullptr, *TabDIGER = nullptr, *TabFILTRE2 = nullptr;
  TDkFiltreMultiEdit *EditDURUMU = nullptr;
  TDkFiltreComboBox *ComboODATIP = nullptr, *ComboACENTA = nullptr;
  TDkFiltreBtnEdit *DkFiltreBtnEdit1 = nullptr, *DkFiltreBtnEdit2 = nullptr, *DkFiltreBtnEdit3 = nullptr;
  TDkFiltreEdit *EditRYADI = nullptr, *EditMALI = nullptr, *EditODANO = nullptr, *EditBLKODU1 = nullptr,
                *EditBLKODU2 = nullptr;
  TEdit *EditADISOYADI = nullptr;
  TDkFiltreCheckBox *CheckODASAHIBI = nullptr;
  TDkFiltreDateEdit *DateCIKIS1 = nullptr, *DateCIKIS2 = nullptr, *DateGIRIS1 = nullptr, *DateGIRIS2 = nullptr,
                    *DateGELIS1 = nullptr, *DateGELIS2 = nullptr;
  TDateEdit *DateKONAKLAMA = nullptr;
  TDkAdQuery *Alt_Q = nullptr;
  TDataSource *Alt_S = nullptr;
  TDKRXDBGrid *DKRXDBGridALT = nullptr;
  TDkSpeedButton *BtnTumunuSec = nullptr;
  TAction *BilgiGuncelle = nullptr;
  // "Rzv. Kontrol Et" (F6): the online channel's reservations imported, then the list
  // filtered again; offered only where the channel is set up.
  TAction *OnlineOtelRezervasyonlariKontrolEt = nullptr;
  TToolButton *ToolButtonRzvKontrol = nullptr;
  void OnlineRezervasyonKontrolEt(TObject *Sender);
  // "Özel Yazdır" (F5): the second report menu, on its own slot (ToolButtonYazdir1).
  TAction *Yazdir1 = nullptr;
  TToolButton *ToolButtonYazdir1 = nullptr;
  // The bulk-update panel "Güncellenecek Alanları doldurunuz".
  TPanel *PanelGUNCELLE = nullptr;
  TComboBox *ComboGACENTA = nullptr, *ComboGDURUM = nullptr;
  TEdit *EditGRYADI = nullptr, *EditGRYTEL = nullptr, *EditGOZEL1 = nullptr, *EditGOZEL2 = nullptr,
        *EditGOZEL3 = nullptr, *EditGNOT1 = nullptr, *EditGNOT2 = nullptr;
  TDateEdit *DateGGIDIS = nullptr;
  TButton *BtnGUNCELLE = nullptr;
  QProgressBar *ProgressGUNCELLE = nullptr;
  // The row colours' legend in the status bar (in the order the colours are tested).
  QList<QLabel *> RenkAciklamalari;

  // The row colour of a stay's state (TColor, $00BBGGRR) at the moment ASimdi.
  static unsigned SatirRengi(int ARezerve, double AGidis, double ASimdi);
  // "Seçilen Kayıtları Güncelle": the update of the selected stays (the questions first).
  void SecilenleriGuncelle();
  // The update itself, without questions; raises on a refusal or an error (rolled back).
  void GuncellemeYap(const QList<qint64> &AStaylar);
  QList<qint64> SeciliKonaklamalar() const;

protected:
  QStringList TabanSatirlari() const override;
  QStringList SabitSartlar() const override;
  void ParametreAta(TDkAdQuery *AQuery) override;
  void SorguyuDuzenle(TDkAdQuery *AQuery) override;
  void HesapliAlanlariEkle() override;
  void HesapliAlanlar(TDataSet *D) override;
  void TemizleEk() override;
  void KartiniAcExecute() override;
  QList<TField *> TutarAlanlari() const override;
  QWidget *IlkKontrol() const override;
  void AyarlarYuklendi() override;
  void Gosteriliyor() override;

private:
  void BilgiGuncelleExecute();
  void AltSorguAc();
  double FSimdi = 0;
};

extern TF_RezervasyonF *F_RezervasyonF;
