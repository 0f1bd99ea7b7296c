#pragma once
// TD_Genel: the one data module of the hotel program. The main block makes its single
// instance (D_Genel) before the main form; nothing is connected or opened then. It owns
// the hotel and file connections, the shared datasets that cards, lists and background
// routines borrow, and the rules of the settings record AYAR (one row, BLKODU 1).
//
// Every query is a TDkAdQuery with cached updates on, on the hotel connection Ana_DB and
// its transaction Ana_TR unless said otherwise; a save commits through the general
// component's TrsCommitA.
#include "misafira/shell/AnaFormListeler.h"
#include "platform/vcl/Component.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

class QWidget;
class TADTransaction;
class TCalcEdit;
class TControl;
class TDataSet;
class TDataSource;
class TDkAdConnection;
class TDkAdQuery;
class TDkMemoryData;
class TDkZenvaraGenelCmp;
class TField;
class TLabel;
class TStatusBar;
class TsSkinManagerDK;

// Program-wide amount formats, set by TD_Genel::HassasiyetAyarla from AYAR.PARA_HAS.
extern std::int16_t TutarHassasiyeti;
extern QString TutarFormati;
extern QString TutarEditFormati;

// What the data module's rules reach of the stay card: the card fills one while it is
// open and points gRezKarti at it, and sets gRezKarti back to nullptr when it closes
// (nullptr: the card is closed).
struct TRezKartiErisim {
  // The stay's invoice rows (table RZFATURA: KDV_ORAN, ARATOPLAM, KDV_TUTARI ...).
  TDataSet *RzFatura_Ds = nullptr;
  // The per-rate VAT totals (KDV_ORAN, ARATOPLAM, KDV_TUTARI) and the lines of the
  // collective invoice.
  TDkMemoryData *RxKDV = nullptr;
  TDkMemoryData *RxFaturaOzel = nullptr;
  // The VAT-rate edit of the invoice panel.
  QWidget *KdvOranEdit = nullptr;
};
extern TRezKartiErisim *gRezKarti;

// What the group rules reach of the group form and of the sub-group form: each form fills
// one while it is open and points gGrupFormu (gAltGrupFormu) at it, and sets it back to
// nullptr when it closes (nullptr: the form is closed). The rights checks and the
// empty-name check of the group rules run only while the form is open.
struct TGrupFormuErisim {
  // The name edit: a new row puts the focus there, a missing name is shown there.
  TControl *AdEdit = nullptr;
  // Panel 1 shows the number of rows of the form's kind (group).
  TStatusBar *StatusBar = nullptr;
};
extern TGrupFormuErisim *gGrupFormu;
extern TGrupFormuErisim *gAltGrupFormu;

// The current-account card while it is open (nullptr: closed): after a sub-group is saved
// the card refills its sub-group combo.
struct TCariKartiErisim {
  std::function<void()> AltGrupYenile;
};
extern TCariKartiErisim *gCariKarti;

// The cheque and note card while it is open (nullptr: closed): its movement lines.
struct TCekSenetKartiErisim {
  TDataSet *CSDt_Ds = nullptr;
};
extern TCekSenetKartiErisim *gCekSenetKarti;
// The cheque and note postings: true while a document's save runs them (a second save is
// refused), and the date of the operation they write (a TDateTime).
extern bool gEntegrasyonCalisiyor;
extern double gEntegrasyonTarihi;

// The reservation overlap list as the data module's conflict check sees it. The list and its
// window live in the front office, which the shell does not link: the front office registers
// the maker of its list with RezCakismaListesiKaydet before the main form is made (the program
// does it first thing, tests before they check). Freeing the object frees its window.
class TRezCakismaListesi {
public:
  virtual ~TRezCakismaListesi() = default;
  // True when guest lines of other stays in the rooms OdaBLKodlari (a comma-separated list of
  // room keys) conflict with the period KucukTarih - BuyukTarih of the line being saved (room
  // CurrOdaBlKodu, bed CurrYatakNo); the list then holds every overlapping line.
  virtual bool CakismaVarmi(qint64 iCurrBlRzKodu, double KucukTarih, double BuyukTarih, qint64 CurrOdaBlKodu,
                            int CurrYatakNo, const QString &OdaBLKodlari) = 0;
  // The same for several lines being saved at once: each pair is the room and the bed of one
  // of them; a conflict is a blocked line or a line in any of these beds.
  virtual bool CakismaVarmi(qint64 iCurrBlRzKodu, double KucukTarih, double BuyukTarih,
                            const QList<QPair<qint64, int>> &AYataklar, const QString &OdaBLKodlari) = 0;
  // The keys (BLKODU) of the overlapping lines the last test found.
  virtual QList<qint64> Satirlar() const = 0;
  // Shows the list modally; the modal result (OK: the user lets the save go on).
  virtual int ShowModal() = 0;
};
// Makes a list owned by AOwner.
using TRezCakismaListesiYapici = std::function<std::unique_ptr<TRezCakismaListesi>(TComponent *AOwner)>;
// Registers the maker (an empty one: none registered).
void RezCakismaListesiKaydet(TRezCakismaListesiYapici AYapici);

class TD_Genel;

// The accounting rules as the data module reaches them: the side rows of current-account
// movements, the cheque and note postings and the guest's current account live in the
// accounting library, which the shell does not link; it registers them with
// MuhasebeKurallariKaydet before the data module is made (the program does it first thing,
// tests before they post). Without them the routines below refuse with an error.
class TMuhasebeKurallari {
public:
  virtual ~TMuhasebeKurallari() = default;
  virtual void BankaHrEkle(TD_Genel &ADM, bool Sil, TDataSet *DS) = 0;
  virtual void KasaHareketEkle(TD_Genel &ADM, TDataSet *DS, qint64 BlChKodu, const QStringList &KasaAlanlari,
                               const QStringList &CariAlanlari) = 0;
  virtual void CariHrEnt_DsBeforePost(TD_Genel &ADM, TDataSet *DataSet) = 0;
  virtual void CariHrEnt_DsBeforeDelete(TD_Genel &ADM, TDataSet *DataSet) = 0;
  virtual bool EntegrasyonAyarla(TD_Genel &ADM, TDataSet *Ds, TDataSet *DtDs) = 0;
  virtual void CariKartiOlustur(TD_Genel &ADM, qint64 BlMuskodu) = 0;
};
// Registers the rules (nullptr: none).
void MuhasebeKurallariKaydet(std::shared_ptr<TMuhasebeKurallari> AKurallar);

class TD_Genel : public QObject, public TComponent {
  Q_OBJECT
public:
  explicit TD_Genel(TComponent *AOwner = nullptr);
  ~TD_Genel() override;
  QString ClassName() const override { return QStringLiteral("TD_Genel"); }

  // --- Connections (driver IB, no login prompt; the sign-in sets the parameters).
  TDkAdConnection *Ana_DB = nullptr;
  TADTransaction *Ana_TR = nullptr;
  TDkAdConnection *Dosya_DB = nullptr;
  TADTransaction *Dosya_TR = nullptr;

  // --- Shared datasets (hotel database unless said).
  TDkAdQuery *Ayar_Ds = nullptr;      // SELECT * FROM AYAR
  TDkAdQuery *Genel_Q = nullptr;      // scratch queries that routines fill and open
  TDkAdQuery *Genel_Q2 = nullptr;
  TDkAdQuery *Mesaj_Q = nullptr;      // SELECT * FROM MUSTERI; commits after post and delete
  TDkAdQuery *DosyaKayit_Ds = nullptr; // file database: SELECT * FROM DOSYA
  TDkAdQuery *OzelGrup_Q = nullptr;   // custom-field groups, opened after connect
  TDkAdQuery *OzelAlan_Q = nullptr;   // custom-field definitions, opened after connect
  TDkAdQuery *OtelGenel_Ds = nullptr; // code lists OTEL_GENEL
  TDkAdQuery *GenelGrup_Ds = nullptr; // groups and sub-groups of one kind (P1, P2)
  TDkAdQuery *GenelGrupAlt_Ds = nullptr;
  TDkAdQuery *SayacTanim_Ds = nullptr; // document counters SAYAC_TANIM
  TDkMemoryData *MZorunluAlan = nullptr; // the mandatory guest fields being edited
  TDkAdQuery *DelLog_Ds = nullptr;    // the delete log DELETE_LOG
  // Posting datasets of the current-account, cash, bank and cheque movements.
  TDkAdQuery *CariHrEnt_Ds = nullptr;
  TDkAdQuery *KasaHrE_Ds = nullptr;
  TDkAdQuery *BankaHr_Ds = nullptr;
  TDkAdQuery *CekSenEnt_Ds = nullptr;
  TDkAdQuery *CSDtEnt_Ds = nullptr;
  TDkAdQuery *Pos_Q = nullptr;
  TDkAdQuery *Cari_Q = nullptr;
  // The registered taxpayers (VERGI_NO, TICARI_UNVANI, POSTA_KUTUSU, OLUSTURMA_ZAMANI,
  // SILINDI; index on OLUSTURMA_ZAMANI;SILINDI).
  TDkMemoryData *EFatTemp_T = nullptr;
  // Online channel.
  TDkAdQuery *OdaTipKapasitesi_Q = nullptr;
  TDkAdQuery *OnlineRez_Q = nullptr;
  TDkAdQuery *OnlineGenel_Q = nullptr;
  TDkMemoryData *MMusaitlik = nullptr;

  // Inactive; the built-in skin.
  TsSkinManagerDK *sSkinManager1 = nullptr;

  // --- Data sources.
  TDataSource *Ayar_S = nullptr;
  TDataSource *DosyaKayit_S = nullptr;
  TDataSource *GenelGrup_S = nullptr;
  TDataSource *GenelGrupAlt_S = nullptr;
  TDataSource *DelLog_S = nullptr;
  TDataSource *CariHrEnt_S = nullptr;
  TDataSource *MZorunluAlan_S = nullptr;
  TDataSource *SayacTanim_S = nullptr;
  TDataSource *DataSource1 = nullptr; // EFatTemp_T

  // The mandatory guest fields counted by the last save (the main form resets the total
  // on close).
  int EklenenAlanSay = 0;
  int EklenenAlanToplam = 0;

  // --- The settings record.
  // Sets TutarHassasiyeti, TutarFormati and TutarEditFormati from AYAR.PARA_HAS.
  void HassasiyetAyarla();
  // Appends and posts the default row when AYAR has none.
  void AyarVarsayilan();
  // Empty when the company data are complete, else "<caption>=<settings-form control>".
  void AyarDsEksikBilgiStr(QString &Text);
  // Refreshes Ayar_Ds; true when the short name, the responsible person or the address
  // is missing.
  bool FirmaBilgiKontrol();
  // AYAR.KONAKLAMA_VERGISI_KULLAN = 1.
  bool KonaklamaVergisiKullan();
  // The per-rate VAT totals of the open stay card: RxKDV gets one row per VAT rate of
  // the invoice rows with the rounded sums of their net amounts and VAT amounts.
  // Nothing while the card is closed.
  void FarklıKdvHesapla();

  // --- Periods of stays: a stay keeps its dates and times in separate DATE and TIME columns.
  // outKucukZaman := the calendar date of aBasTarih with the time of day of aBasSaat (to the
  // millisecond); outBuyukZaman := the date of aBitTarih with the time of aBitSaat.
  static void SetTarihveSaattenTarihliSaat(double aBasTarih, double aBasSaat, double aBitTarih, double aBitSaat,
                                           double &outKucukZaman, double &outBuyukZaman);

  // --- Conflict check and balances (D_GenelBakiye.cpp).
  // The check before a stay's period is saved: true means do not save. The overlap list
  // looks for guest lines of other stays in the rooms OdaBLKodlari that conflict with the
  // period (a blocked line in any of them, or any line in the room and bed of the line being
  // saved); when it finds one it shows them and the user stops the save or lets it go on.
  // The list is freed in every case, also when the check raises.
  bool CakismalariKontrolEt(qint64 iCurrBlRzKodu, double KucukTarih, double BuyukTarih, qint64 CurrOdaBlKOdu,
                            int CurrYatakNo, const QString &OdaBLKodlari);
  // The same for every line of a save (AYataklar: room and bed of each). AListedenOnce runs
  // before the list waits for the user (the caller drops the rooms' lock there), and after
  // the user has let the save go on AOnaydanSonra runs (the caller locks again) and the test
  // is made again: lines the user has not seen show the list once more.
  bool CakismalariKontrolEt(qint64 iCurrBlRzKodu, double KucukTarih, double BuyukTarih,
                            const QList<QPair<qint64, int>> &AYataklar, const QString &OdaBLKodlari,
                            const std::function<void()> &AListedenOnce, const std::function<void()> &AOnaydanSonra);
  // The balance of the current account BlCrKodu (nothing below 1): with BFormGoster the main
  // form's balance pop-up titled "<account> (Bakiyesi)", else debit, credit and the absolute
  // balance in the labels as amounts and the side ("Borç", "Alacak", "Sıfır") in BBakiyeStr.
  // A database error reaches the caller.
  void CariBakiyeGoster(double BlCrKodu, TLabel *BBorc, TLabel *BAlacak, TLabel *BBakiye, TLabel *BBakiyeStr,
                        bool BFormGoster);
  // As CariBakiyeGoster for the movements of the stay RezNo on the account BlCrKodu, read in
  // the caller's transaction Tr (so that what it posted and has not committed counts); without
  // the pop-up the values go into the calculator edits as numbers.
  void RezBakiyeGoster(TADTransaction *Tr, double RezNo, double BlCrKodu, TCalcEdit *BBorc, TCalcEdit *BAlacak,
                       TCalcEdit *BBakiye, TLabel *BBakiyeStr, bool BFormGoster);
  // The movement-kind text of a cheque or note kind: 1 and 3 (customer's and own cheque) the
  // main form's kind "Çek", every other the kind "Senet".
  QString CSIsimBul(int Value);

  // --- Mandatory guest fields, code lists, counters and groups (D_GenelTanimlar.cpp).
  // Rebuilds MZorunluAlan: one row per line of the guest-field catalogue (the main form's
  // list "MisafirZorunluAlan"), ZORUNLU_DRM 1 for the columns AYAR.MISAFIR_ZORUNLUALAN
  // names (",ADRES,TEL1,").
  void ZorunluAlanAyarla();
  // Writes the columns marked mandatory into AYAR.MISAFIR_ZORUNLUALAN and posts AYAR;
  // EklenenAlanToplam becomes their number. When the walk or the save fails nothing is
  // posted, the count stays and the error reaches the caller.
  void ZorunluAlanKaydet();
  // Fills OTEL_GENEL with the country list (kind "UYRUK"): every country in one
  // transaction, so that a fill cut short leaves no part of the list (the sign-in fills it
  // only while the table is empty); a failure writes nothing and reaches the caller.
  void UlkeleriEkle();
  // Sets CARIHR.CEK_ODENDI to Value for the current-account movement that the current
  // cheque or note line (BAG_NO: two letters and the movement's key) points to. DataSet
  // nullptr: the movement lines of the open cheque and note card. Nothing without lines
  // or with an empty Value.
  void MusteriEvrakCHDurumDegistir(const QString &Value, TDataSet *DataSet = nullptr);

  // Rules of OtelGenel_Ds.
  void OtelGenel_DsBeforePost(TDataSet *DataSet);
  void OtelGenel_DsAfterPost(TDataSet *DataSet);
  void OtelGenel_DsAfterDelete(TDataSet *DataSet);
  void OtelGenel_DsAfterCancel(TDataSet *DataSet);
  // Rules of SayacTanim_Ds (its BeforeRefresh is Ayar_DsBeforeRefresh).
  void SayacTanim_DsBeforePost(TDataSet *DataSet);
  void SayacTanim_DsAfterPost(TDataSet *DataSet);
  void SayacTanim_DsAfterDelete(TDataSet *DataSet);
  void SayacTanim_DsAfterCancel(TDataSet *DataSet);
  void SayacTanim_DsAfterScroll(TDataSet *DataSet);
  void SayacTanim_DsCalcFields(TDataSet *DataSet);
  // Rules of GenelGrup_Ds.
  void GenelGrup_DsBeforeInsert(TDataSet *DataSet);
  void GenelGrup_DsAfterInsert(TDataSet *DataSet);
  void GenelGrup_DsBeforeEdit(TDataSet *DataSet);
  void GenelGrup_DsBeforePost(TDataSet *DataSet);
  void GenelGrup_DsBeforeDelete(TDataSet *DataSet);
  void GenelGrup_DsAfterPost(TDataSet *DataSet);
  void GenelGrup_DsAfterDelete(TDataSet *DataSet);
  void GenelGrup_DsAfterCancel(TDataSet *DataSet);
  // Rules of GenelGrupAlt_Ds.
  void GenelGrupAlt_DsBeforeInsert(TDataSet *DataSet);
  void GenelGrupAlt_DsAfterInsert(TDataSet *DataSet);
  void GenelGrupAlt_DsBeforeEdit(TDataSet *DataSet);
  void GenelGrupAlt_DsBeforePost(TDataSet *DataSet);
  void GenelGrupAlt_DsBeforeDelete(TDataSet *DataSet);
  void GenelGrupAlt_DsAfterPost(TDataSet *DataSet);
  void GenelGrupAlt_DsAfterDelete(TDataSet *DataSet);
  void GenelGrupAlt_DsAfterCancel(TDataSet *DataSet);
  // Rules of MZorunluAlan.
  void MZorunluAlanNewRecord(TDataSet *DataSet);
  void MZorunluAlanCalcFields(TDataSet *DataSet);

  // The online reservation channel is set up in the hotel database (its trigger
  // OTEL_REZERVASYON_ONLRZV exists); false when that cannot be read.
  bool GetOnlineRzvDurumu();

  // --- The online reservation channel (D_GenelOnline.cpp). The service's base address
  // (scheme and host) is the installation's Settings/Kurulum.ini [OnlineOtel] Adres; the
  // four paths are fixed. Every request carries the header "Token" (AYAR.OTELONLINE_TOKENID
  // as stored) and "Content-Type: application/json", gives up after 10 s without a
  // connection and after a minute in all, and runs on a thread of its own while the
  // program's events go on (user input excepted). The certificate and name of the server
  // are always verified.
  static const QString OnlineRezervasyonYolu;      // GET, the new reservations
  static const QString OnlineRezervasyonDurumYolu; // POST, the codes taken
  static const QString OnlineOdaTipYolu;           // GET, the service's room types
  static const QString OnlineMusaitlikYolu;        // POST, free rooms per type and day
  static QString OnlineAdres();
  // AYAR.OTELONLINE_TOKENID as committed.
  QString OnlineToken();
  // The gate every channel action passes first, with the object that started it: a silent
  // abort unless the administrator signed in on a database with the channel; without a
  // token the main form's two online timers write why into the channel's log, any other
  // Sender shows it; then a silent abort.
  void OnlineGenelBilgileriKontrolEt(TObject *Sender);
  // The GET of URL: the reply with every CR LF removed. Never raises: an error's message
  // becomes the reply and is logged.
  void GetDataToServer(const QString &URL, const QStringList &Params, QString &Reply);
  // The POST of Body's text (trimmed, CR LF removed; empty or "{\"rooms\":[" sends nothing
  // and gives ""): "ok" when the service answers success true with the message "İşlem
  // Başarılı", else its reply; an error's message becomes the reply and is logged.
  void PostDataToServer(const QString &URL, const QStringList &Params, QString &Reply, const QStringList &Body);
  // The import of a get_reservations reply: each booked room one REZERVASYON row (OZELKOD1
  // the reservation's code, OZELKOD2 the room's), updated when it is there; then the codes of
  // the reservations taken whole are acknowledged. A reply that cannot be read raises before
  // anything is written. Each reservation is checked on its own (its dates, a stay of at
  // most 365 nights, prices that are numbers from 0 to 10,000,000 a night, codes that fit
  // their columns; a name or phone is cut to its column): a refused one is logged once with
  // its reason and the others are taken. The same reservation twice in a reply is one. The
  // rows are written in one transaction on a connection of the import's own, each
  // reservation's under a savepoint; the wait form shows the progress meanwhile.
  void RezervasyonKayitKontrol(const QString &AStr);
  // One import run (without the gate): the busy flag set meanwhile, the GET and the import.
  void OnlineRezervasyonlariAl();
  // The availability push of the queue OTEL_ONLINE_RZV through MMusaitlik; the queue rows
  // read are deleted once the service accepts it. Sets and clears gOnlineIslemMesgul.
  void ZOtelMusaitlikKontrolEt();
  // Opens OdaTipKapasitesi_Q (the rooms per type), restricted to AOdaTipi when given.
  void QueryAc_OdaTipKapasite(const QString &AOdaTipi);
  // The push body from MMusaitlik ("" when it is empty); a type without an online code
  // stops the push with its message.
  void JSonOlustur(QString &Body);
  // The service's room types (code, name); a reply that cannot be read raises.
  QList<QPair<QString, QString>> OnlineOdaTipleri();
  // A channel date "yyyy-mm-dd..." as a date (EConvertError when it is none), and back.
  static double OnlineTarih(const QString &ATarih);
  static QString OnlineTarihMetni(double ATarih);

  // After-connect of Ana_DB.
  void Ana_DBAfterConnect(TObject *Sender);

  // --- Rules of Ayar_Ds (BeforeRefresh also serves SayacTanim_Ds).
  void Ayar_DsAfterOpen(TDataSet *DataSet);
  void Ayar_DsAfterInsert(TDataSet *DataSet);
  void Ayar_DsAfterEdit(TDataSet *DataSet);
  void Ayar_DsBeforePost(TDataSet *DataSet);
  void Ayar_DsAfterPost(TDataSet *DataSet);
  void Ayar_DsAfterCancel(TDataSet *DataSet);
  void Ayar_DsAfterDelete(TDataSet *DataSet);
  void Ayar_DsBeforeRefresh(TDataSet *DataSet);

  // --- Rules of the delete log DelLog_Ds (GenelSayacLog.cpp).
  void DelLog_DsBeforePost(TDataSet *DataSet);
  void DelLog_DsAfterPost(TDataSet *DataSet);
  void DelLog_DsAfterDelete(TDataSet *DataSet);

  // --- The accounting rules (D_GenelMuhasebe.cpp; the rules themselves come from the
  // accounting library, see TMuhasebeKurallari). One user action is one transaction: the
  // rules write their rows on the transaction of the row that caused them and leave the
  // commit to that row's own save, so that a failure anywhere leaves none of them.
  // The bank row of a movement of kind 2 (Dekont) or 8 (Pos) of DS: written (Sil false) or
  // deleted (Sil true).
  void BankaHrEkle(bool Sil, TDataSet *DS);
  // The cash row of a movement of kind 1 (Nakit): the columns KasaAlanlari take the values
  // of CariAlanlari pairwise; empty lists delete it.
  void KasaHareketEkle(TDataSet *DS, qint64 BlChKodu, const QStringList &KasaAlanlari,
                       const QStringList &CariAlanlari);
  // The cheque and note postings of the document Ds being posted, with its history rows in
  // DtDs; false when an account had to be chosen and was not.
  bool EntegrasyonAyarla(TDataSet *Ds, TDataSet *DtDs);
  // The guest's current account, made or refreshed from the guest card.
  void CariKartiOlustur(qint64 BlMuskodu);
  // The two column lists of a movement's cash row (cash columns, movement columns).
  static const QStringList &KasaAlanlari();
  static const QStringList &CariAlanlari();
  // Rules of the posting datasets.
  void CariHrEnt_DsAfterInsert(TDataSet *DataSet);
  void CariHrEnt_DsAfterEdit(TDataSet *DataSet);
  void CariHrEnt_DsBeforePost(TDataSet *DataSet);
  void CariHrEnt_DsBeforeDelete(TDataSet *DataSet);
  // A movement's document number is no other movement's, in any letter case; else the save
  // stops with its message at AKontrol.
  void CariHrEvrakNoKontrol(TDataSet *DataSet, QWidget *AKontrol);
  void KasaHrE_DsAfterInsert(TDataSet *DataSet);
  void KasaHrE_DsBeforePost(TDataSet *DataSet);
  void BankaHr_DsAfterInsert(TDataSet *DataSet);
  void BankaHr_DsBeforePost(TDataSet *DataSet);
  void CekSenEnt_DsAfterInsert(TDataSet *DataSet);
  void CekSenEnt_DsBeforePost(TDataSet *DataSet);
  void CSDtEnt_DsBeforePost(TDataSet *DataSet);
  // After-edit of every posting dataset: the editor and the day.
  void Muhasebe_DsAfterEdit(TDataSet *DataSet);
  // After a post or delete of a posting dataset (and of the delete log): inside a rule the
  // change is written on the open transaction, else it is written and committed.
  void MuhasebeKaydet(TDataSet *DataSet);
  // While one lives, the rules of one action run: the posting datasets write without
  // committing; the row that caused them commits when its own save ends.
  class TMuhasebeIslemi {
  public:
    explicit TMuhasebeIslemi(TD_Genel &ADM) : FDM(ADM) { ++FDM.FMuhasebeIslemi; }
    ~TMuhasebeIslemi() { --FDM.FMuhasebeIslemi; }
    TMuhasebeIslemi(const TMuhasebeIslemi &) = delete;
    TMuhasebeIslemi &operator=(const TMuhasebeIslemi &) = delete;

  private:
    TD_Genel &FDM;
  };
  bool MuhasebeIslemiVar() const { return FMuhasebeIslemi > 0; }
  // The next value of the generator, read on Ana_TR without committing it.
  qint64 IslemKodu(const QString &AGenerator);
  // A query of the accounting rules on Ana_DB (on Ana_TR until told otherwise) whose text is
  // ASql and stays so: made at its first use and kept, so that its statement is prepared
  // once for the connection and not at every posting.
  TDkAdQuery *KuralSorgusu(const QString &ASql);

private:
  // The online import's refusals already logged (code and reason): each once a run of the
  // program, though the service sends a refused reservation again at every import.
  QSet<QString> FOnlineReddedilenler;
  // The accounting datasets' texts and rules (D_GenelMuhasebe.cpp).
  void MuhasebeKurallariniKur();
  // The rules' queries by their text (KuralSorgusu), owned by the module.
  QHash<QString, TDkAdQuery *> FKuralSorgulari;
  int FMuhasebeIslemi = 0;
  bool FUlkelerEkleniyor = false; // the country list is filled: OtelGenel_Ds commits at its end
  // The program's general component; raises when there is none.
  TDkZenvaraGenelCmp *Genel() const;
  // The fields and rules of the definition datasets (D_GenelTanimlar.cpp).
  void TanimKurallariniKur();
  // After a group or sub-group is saved or deleted: runs the statements queued for it and
  // commits; a failing statement undoes the whole save and reaches the caller.
  void GrupKaydiniTamamla(TDataSet *DataSet, bool Silindi);
  // Panel 1 of a group form's status bar: the number of rows of the dataset's query (when
  // the main form counts rows), else empty.
  void GrupSayisiGoster(TGrupFormuErisim *Form, TDkAdQuery *DataSet, const char *Tablo, const char *Kod);
  TDkAdQuery *NewQuery(const char *AName, TDkAdConnection *AConnection, TADTransaction *ATransaction,
                       const QString &ASql);
  TDataSource *NewSource(const char *AName, TDataSet *ADataSet);
  // The balance display of CariBakiyeGoster and RezBakiyeGoster: the query in ATransaction
  // with ASart, then the pop-up, or the values handed to AGoster (debit, credit, absolute
  // balance, side).
  void BakiyeGoster(TADTransaction *ATransaction, const QString &ASart, bool BFormGoster,
                    const std::function<void(double, double, double, const QString &)> &AGoster);
};

extern TD_Genel *D_Genel;
