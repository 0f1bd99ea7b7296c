#pragma once
// TF_RezCakismaListesiF: the reservation overlap list ("Rezervasyon Çakışma Listesi"). Before a
// stay's new period is saved, CakismaVarmi looks for the checked-in and reserved guest lines of
// other stays in the rooms being saved that overlap the period; when one of them blocks its
// room or sits in the room and bed of the line being saved, the period conflicts and the
// caller shows the list with every overlapping line. "Çakışmayı Engelle" closes it with
// Cancel (the save stops), "Çakışmayı Önemseme" after a confirmation with OK (the save goes
// on); closing the window otherwise stops the save too.
//
// TD_Genel::CakismalariKontrolEt makes one for each check (through the maker the front office
// registers, RezCakismaListesiYap), runs the test, shows it and frees it.
#include "platform/ui/Forms.h"

#include <QString>
#include <memory>

class TButton;
class TDKRXDBGrid;
class TDataSource;
class TDkAdQuery;
class TLabel;
class TPanel;
class TRezCakismaListesi;

class TF_RezCakismaListesiF : public TForm {
  Q_OBJECT
public:
  explicit TF_RezCakismaListesiF(TComponent *AOwner = nullptr);
  ~TF_RezCakismaListesiF() override;
  QString ClassName() const override { return QStringLiteral("TF_RezCakismaListesiF"); }

  TPanel *PanelUst = nullptr;
  TLabel *LabelBaslik = nullptr;   // "TARİH ARALIĞI ÇAKIŞMASI"
  TLabel *LabelAciklama = nullptr; // what was found
  // One row per overlapping guest line (no order): the guest's name (CONCATENATION), ODANO,
  // YATAKNO, GELISTARIHI, GELISSAATI, GIDISTARIHI, GIDISSAATI, BLOKE, DURUM, ODASAHIBI,
  // BLKODU, BLREZERVASYONKODU, BLMUSTERIKODU, BLODAKODU; on the hotel connection.
  TDkAdQuery *IBQuery1 = nullptr;
  TDataSource *DataSource1 = nullptr;
  TDKRXDBGrid *DKRXDBGrid1 = nullptr;
  TPanel *PanelAlt = nullptr;
  TButton *BtnEngelle = nullptr;   // "Çakışmayı Engelle": modal result Cancel
  TButton *BtnOnemseme = nullptr;  // "Çakışmayı Önemseme": confirmed, modal result OK

  // The test. iCurrBlRzKodu is the stay being saved (its own lines never conflict), KucukTarih
  // and BuyukTarih the start and end of its period (date with time), CurrOdaBlKodu and
  // CurrYatakNo the room and bed of the line being saved, OdaBLKodlari the keys of the rooms
  // to examine, integers separated by commas ("-1,12,15"; an item that is not an integer
  // raises EConvertError). A line of another stay overlaps the period [K, B] when, with s its
  // arrival and e its departure (date and time): s <= K < e, s <= B <= e, s <= K and B <= e,
  // or K <= s and e <= B. True when an overlapping line is blocked (BLOKE 1) or lies in the
  // room and bed being saved. IBQuery1 stays open on every overlapping line either way.
  bool CakismaVarmi(qint64 iCurrBlRzKodu, double KucukTarih, double BuyukTarih, qint64 CurrOdaBlKodu,
                    int CurrYatakNo, const QString &OdaBLKodlari);

  void BtnEngelleClick(TObject *Sender);
  void BtnOnemsemeClick(TObject *Sender);
  void FormClose(TObject *Sender, TCloseAction &Action);

private:
  void Olustur();
};

// The list as the data module's conflict check uses it: a new form owned by AOwner, freed with
// the object (OnBuro::OnBuroKaydet registers it with RezCakismaListesiKaydet).
std::unique_ptr<TRezCakismaListesi> RezCakismaListesiYap(TComponent *AOwner);
