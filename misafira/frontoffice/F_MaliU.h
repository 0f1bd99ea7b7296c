#pragma once
// TF_MaliF: "Mali Günlük Müşteri Listesi", for one report day every stay present on that day
// with the day's charges by kind, the day's payments by kind, the day's balance, the balance
// brought forward and the total balance, and one general totals row (Toplam_T). Reports read
// the list query as MALI. It writes nothing.
//
// F_MaliF holds the open list (nullptr once it is closed).
#include "misafira/shell/ListeFormuU.h"
#include "platform/rtl/DateTime.h"

class TCheckBox;
class TDateEdit;
class TDkMemoryData;

class TF_MaliF : public TListeFormu {
  Q_OBJECT
public:
  explicit TF_MaliF(TComponent *AOwner = nullptr);
  ~TF_MaliF() override;
  QString ClassName() const override { return QStringLiteral("TF_MaliF"); }

  TTabSheet *TabFILTRE = nullptr;
  TDateEdit *DateRAPOR = nullptr; // "Rapor Tarihi"; empty: the server's date
  TCheckBox *CheckCIKIS = nullptr, *CheckREZERVASYON = nullptr;
  TDkMemoryData *Toplam_T = nullptr; // "Genel Toplamlar"
  TDataSource *Toplam_S = nullptr;
  TGroupBox *GroupGENEL = nullptr;
  TDKRXDBGrid *DKRXDBGridGENEL = nullptr;

  // The report day of the last run.
  TDateTime RaporGunu() const { return FGun; }

protected:
  QStringList TabanSatirlari() const override;
  bool KontrollerYerine(TDkAdQuery *) override { return true; }
  void ParametreAta(TDkAdQuery *AQuery) override;
  void SorguyuDuzenle(TDkAdQuery *AQuery) override;
  void FiltreOncesi() override;
  void HesapliAlanlariEkle() override;
  void HesapliAlanlar(TDataSet *ADataSet) override;
  void AltToplamAl() override;
  void KartiniAcExecute() override;
  void TemizleEk() override;
  void AyarlarYuklendi() override;
  void Gosteriliyor() override;
  QList<TField *> TutarAlanlari() const override;
  QWidget *IlkKontrol() const override;

private:
  TDateTime FGun = 0;
  bool FTarihVerildi = false; // the report date was given (not the server's)
};

extern TF_MaliF *F_MaliF;
