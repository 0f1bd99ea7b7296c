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

#include <QList>
#include <QPair>
#include <QString>
#include <memory>

class TADConnection;
class TADTransaction;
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
  // The test for several lines saved together: AYataklar holds the room and bed of each;
  // true when an overlapping line is blocked or lies in any of those beds.
  bool CakismaVarmi(qint64 iCurrBlRzKodu, double KucukTarih, double BuyukTarih,
                    const QList<QPair<qint64, int>> &AYataklar, const QString &OdaBLKodlari);
  // The keys (BLKODU) of the overlapping lines IBQuery1 holds.
  QList<qint64> Satirlar() const;

  void BtnEngelleClick(TObject *Sender);
  void BtnOnemsemeClick(TObject *Sender);
  void FormClose(TObject *Sender, TCloseAction &Action);

private:
  void Olustur();
  QList<qint64> FSatirlar;
};

// The save of guest lines into rooms and beds, in the hotel connection's transaction (which
// it starts): the rows of the rooms AOdaListesi ("-1,12,15") are locked, so that a second
// workstation saving into the same rooms waits, and the overlaps of the period ABas - ABit
// with the beds AYataklar (room, bed) are looked for. The lock is dropped (the transaction
// rolled back) while the overlap list waits for the user, and taken again, with a new test,
// when the user lets the save go on. Serbest: the save goes on and commits (or rolls back)
// the transaction, which ends the lock; Cakisma: the user stopped it; Kilitli: another
// workstation holds a room (both rolled back, the caller tells the user).
enum class TOdaKontrolu { Serbest, Cakisma, Kilitli };
TOdaKontrolu RezOdaKontrolu(qint64 ARezKodu, double ABas, double ABit, const QList<QPair<qint64, int>> &AYataklar,
                            const QString &AOdaListesi);
// What the user is told when another workstation holds a room.
QString RezOdaKilitliMesaji();
// The steps of that check on any connection (another workstation runs the same): the lock
// of the rooms' rows in ATransaction (the connection's own when null), which waits for a
// workstation holding them and raises the engine's error on a conflict; the overlap query
// of CakismaVarmi opened on AQ; and its test for the beds AYataklar, with the keys of the
// overlapping lines in ASatirlar.
void RezOdalariKilitle(TADConnection *AConnection, TADTransaction *ATransaction, const QString &AOdaListesi);
void RezCakismaSorgusu(TDkAdQuery *AQ, qint64 iCurrBlRzKodu, double KucukTarih, double BuyukTarih,
                       const QString &OdaBLKodlari);
bool RezCakismaBul(TDkAdQuery *AQ, const QList<QPair<qint64, int>> &AYataklar, QList<qint64> *ASatirlar = nullptr);

// The list as the data module's conflict check uses it: a new form owned by AOwner, freed with
// the object (OnBuro::OnBuroKaydet registers it with RezCakismaListesiKaydet).
std::unique_ptr<TRezCakismaListesi> RezCakismaListesiYap(TComponent *AOwner);
