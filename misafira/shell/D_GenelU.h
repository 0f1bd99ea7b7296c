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

#include <QObject>
#include <QString>
#include <cstdint>

class QWidget;
class TADTransaction;
class TDataSet;
class TDataSource;
class TDkAdConnection;
class TDkAdQuery;
class TDkMemoryData;
class TDkZenvaraGenelCmp;
class TField;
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
  // Rebuilds the mandatory-field table MZorunluAlan (opened and emptied; the rows of the
  // guest-field catalogue come with the mandatory-field editing of the settings form).
  void ZorunluAlanAyarla();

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

private:
  // The program's general component; raises when there is none.
  TDkZenvaraGenelCmp *Genel() const;
  TDkAdQuery *NewQuery(const char *AName, TDkAdConnection *AConnection, TADTransaction *ATransaction,
                       const QString &ASql);
  TDataSource *NewSource(const char *AName, TDataSet *ADataSet);
};

extern TD_Genel *D_Genel;
