#pragma once
// TD_Genel: the one data module of the hotel program. The main block makes its single
// instance (D_Genel) before the main form; nothing is connected or opened then. It owns
// the hotel and file connections, the shared datasets that cards, lists and background
// routines borrow, and the rules of the settings record AYAR.
#include "platform/vcl/Component.h"

#include <QObject>
#include <QString>
#include <cstdint>

class TADTransaction;
class TDataSet;
class TDataSource;
class TDkAdConnection;
class TDkAdQuery;
class TDkMemoryData;
class TField;
class TsSkinManagerDK;

// Program-wide amount formats, set by TD_Genel::HassasiyetAyarla from AYAR.PARA_HAS.
extern std::int16_t TutarHassasiyeti;
extern QString TutarFormati;
extern QString TutarEditFormati;

class TD_Genel : public QObject, public TComponent {
  Q_OBJECT
public:
  explicit TD_Genel(TComponent *AOwner = nullptr);
  ~TD_Genel() override;
  QString ClassName() const override { return QStringLiteral("TD_Genel"); }

  // --- Connections.
  TDkAdConnection *Ana_DB = nullptr;
  TADTransaction *Ana_TR = nullptr;
  TDkAdConnection *Dosya_DB = nullptr;
  TADTransaction *Dosya_TR = nullptr;

  // --- Shared datasets (hotel database unless said).
  TDkAdQuery *Ayar_Ds = nullptr;
  TDkAdQuery *Genel_Q = nullptr;
  TDkAdQuery *Genel_Q2 = nullptr;
  TDkAdQuery *Mesaj_Q = nullptr;
  TDkAdQuery *DosyaKayit_Ds = nullptr; // file database
  TDkAdQuery *OzelGrup_Q = nullptr;
  TDkAdQuery *OzelAlan_Q = nullptr;
  TDkAdQuery *OtelGenel_Ds = nullptr;
  TDkAdQuery *GenelGrup_Ds = nullptr;
  TDkAdQuery *GenelGrupAlt_Ds = nullptr;
  TDkAdQuery *SayacTanim_Ds = nullptr;
  TDkMemoryData *MZorunluAlan = nullptr;
  TDkAdQuery *DelLog_Ds = nullptr;
  // Posting datasets of the current-account, cash, bank and cheque movements.
  TDkAdQuery *CariHrEnt_Ds = nullptr;
  TDkAdQuery *KasaHrE_Ds = nullptr;
  TDkAdQuery *BankaHr_Ds = nullptr;
  TDkAdQuery *CekSenEnt_Ds = nullptr;
  TDkAdQuery *CSDtEnt_Ds = nullptr;
  TDkAdQuery *Pos_Q = nullptr;
  TDkAdQuery *Cari_Q = nullptr;
  TDkMemoryData *EFatTemp_T = nullptr;
  // Online channel.
  TDkAdQuery *OdaTipKapasitesi_Q = nullptr;
  TDkAdQuery *OnlineRez_Q = nullptr;
  TDkAdQuery *OnlineGenel_Q = nullptr;
  TDkMemoryData *MMusaitlik = nullptr;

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
  TDataSource *DataSource1 = nullptr;

  // The total of the mandatory guest fields added (the main form resets it on close).
  int EklenenAlanToplam = 0;

  // --- The settings record.
  // Sets TutarHassasiyeti, TutarFormati and TutarEditFormati from AYAR.PARA_HAS.
  void HassasiyetAyarla();
  // Appends and posts the default row when AYAR has none.
  void AyarVarsayilan();
  // Empty when the company data are complete, else "<caption>=<settings-form control>".
  void AyarDsEksikBilgiStr(QString &Text);
  // Refreshes Ayar_Ds; true when KISAADI, YETKILISI or ADRES is null.
  bool FirmaBilgiKontrol();
  // AYAR.KONAKLAMA_VERGISI_KULLAN = 1.
  bool KonaklamaVergisiKullan();

  // After-connect of Ana_DB.
  void Ana_DBAfterConnect(TObject *Sender);
};

extern TD_Genel *D_Genel;
