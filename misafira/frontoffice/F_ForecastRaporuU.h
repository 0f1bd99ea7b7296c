#pragma once
// TF_ForecastRaporuF: "Forecast Raporu", for every day of a date range the hotel's free,
// reserved, occupied, blocked and out-of-order rooms and beds: sixteen fixed rows ("Otel
// Özeti") and one column per day, in the report table Rapor_M made anew at every run.
// It writes nothing.
//
// F_ForecastRaporuF holds the open form (nullptr once it is closed).
#include "misafira/shell/ListeFormuU.h"

#include <QDate>

class TComboBox;
class TDkMemoryData;
class TDateEdit;

class TF_ForecastRaporuF : public TListeFormu {
  Q_OBJECT
public:
  explicit TF_ForecastRaporuF(TComponent *AOwner = nullptr);
  ~TF_ForecastRaporuF() override;
  QString ClassName() const override { return QStringLiteral("TF_ForecastRaporuF"); }

  TTabSheet *TabFILTRE = nullptr;
  TDateEdit *DateBASLANGIC = nullptr, *DateBITIS = nullptr;
  // "Ay": a blank item and the twelve months; month m sets the range to m of this year.
  TComboBox *ComboAY = nullptr;
  TDkMemoryData *Rapor_M = nullptr;
  TDataSource *Rapor_S = nullptr;

  // The hotel's totals over ODA_KAYIT.
  struct TOtelToplam {
    qint64 TekYatak = 0, CiftYatak = 0, Yatak = 0, ArizaliTek = 0, ArizaliCift = 0, ArizaliOda = 0, Oda = 0;
  };
  TOtelToplam Toplam;

  // Runs the report ("Filtrele", F2, Enter in the start date).
  void Filtrele() override;
  void OtelToplamlariOku();
  // The field name of a day column.
  static QString GunAlani(const QDate &AGun);

protected:
  QStringList TabanSatirlari() const override;
  void TemizleEk() override;
  void AyarlarYuklendi() override;
  QWidget *IlkKontrol() const override;

private:
  void AySecildi();
  // The program sets the dates (the month choice stays).
  bool FTarihAyarlaniyor = false;
  // Rooms taken on the night AGun by the stays in the states ADurumlar.
  qint64 DoluOda(const QDate &AGun, const QString &ADurumlar);
};

extern TF_ForecastRaporuF *F_ForecastRaporuF;
