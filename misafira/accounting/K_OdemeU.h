#pragma once
// TK_OdemeF: the stay payment card ("Ödeme Girişi", table CARIHR): the movements of one stay
// (BLRZNO) on the record card frame, its header the stay's room holder and his account. A
// new payment goes, by the stay's responsibility, to the room holder's account or to the
// stay's responsible account; the list shows every movement of the stay, whichever account
// it went to, and names the responsible account on its rows. The kinds are those of the
// movement card; its side rows come from the posting rules in the same transaction. After a
// save or a delete the open stay card shows the new balance and folio.
//
// K_OdemeF holds the open card (nullptr once it is closed).
#include "dklib/controls/DkFormBaseU.h"

#include <QHash>
#include <QString>

#include <memory>

class TAction;
class TActionList;
class TButton;
class TCalcEdit;
class TDataSet;
class TDataSource;
class TDBEdit;
class TDKFormHeader;
class TDKRXDBGrid;
class TDkAdQuery;
class TDkDBComboBox;
class TDkDBNavigator;
class TGroupBox;
class TKayitKarti;
class TLabel;
class TPageControl;
class TPanel;
class TStatusBar;
class TTabSheet;

class TK_OdemeF : public TDkFormBaseF {
  Q_OBJECT
public:
  explicit TK_OdemeF(TComponent *AOwner = nullptr);
  ~TK_OdemeF() override;
  QString ClassName() const override { return QStringLiteral("TK_OdemeF"); }

  TDKFormHeader *DkFormHeader1 = nullptr;
  // The stay's room holder and his account (BLRZKODU, BLMALISORUMLU, SORUMLULUK, BLKODU,
  // CARIKODU, ADI, SOYADI, TICARI_UNVAN).
  TDkAdQuery *Cari_Q = nullptr;
  // Every movement of the stay, with ADISOYADI ("Sorumlu Cari :" and the account's name on a
  // movement of another account than the room holder's) and ISLEM_TURU_C computed.
  TDkAdQuery *Odeme_Ds = nullptr;
  TDataSource *Odeme_S = nullptr;

  TActionList *ActionKS = nullptr;
  TAction *CariBul = nullptr; // "Rez. Bul"
  TAction *Kapat = nullptr;   // "Kapat" (Esc)
  TAction *Yazdir = nullptr;  // "Yazdır" (F4): the report menu of btnYazdir
  TAction *Kisayollar = nullptr; // "Kısayollar" (F12)
  TAction *DsPrior = nullptr, *DsNext = nullptr, *DsInsert = nullptr, *DsDelete = nullptr, *DsPost = nullptr,
          *DsCancel = nullptr, *DsRefresh = nullptr;

  TPanel *PanelCari = nullptr, *PanelNav = nullptr, *PanelBakiye = nullptr;
  TLabel *LabelRZKODU = nullptr, *LabelADI = nullptr, *LabelSOYADI = nullptr, *LabelUNVANI = nullptr,
         *LabelCARIKODU = nullptr;
  // Debit, credit and balance of the holder's account within the stay, and the balance's side.
  TCalcEdit *RxCalcBRC = nullptr, *RxCalcALC = nullptr, *RxCalcBKY = nullptr;
  TLabel *LabelBakiyeDurum = nullptr;
  TButton *btnCariBul = nullptr, *btnYazdir = nullptr, *btnKapat = nullptr, *btnBanka = nullptr,
          *btnKisayollar = nullptr;
  TDkDBNavigator *DBNavigator1 = nullptr;
  TStatusBar *StatusBar1 = nullptr; // the second panel: the number of movements
  TPageControl *PageControl1 = nullptr;
  TTabSheet *TabKayit = nullptr;      // "Kayıt"
  TTabSheet *TabHareketler = nullptr; // "Hareketler"
  TDKRXDBGrid *GridHareketler = nullptr;
  TDBEdit *DBEditKAYIT_TARIHI = nullptr, *DBEditVADE_TARIHI = nullptr, *DBEditEVRAK_NO = nullptr,
          *DBEditBORC = nullptr, *DBEditALACAK = nullptr, *DBEditACIKLAMA1 = nullptr, *DBEditACIKLAMA2 = nullptr,
          *DBEditBANKA_ADI = nullptr;
  TDkDBComboBox *DBComboOZEL_KODU = nullptr, *DBComboISLEM_TURU = nullptr, *DBComboPOS_DETAY = nullptr,
                *DBComboKKARTI_DETAY = nullptr;
  TLabel *LabelADISOYADI = nullptr, *LabelENTEGRASYON = nullptr;
  TGroupBox *GroupBanka = nullptr, *GroupPos = nullptr, *GroupKKarti = nullptr;

  TKayitKarti *Kart() const { return FKart.get(); }

  // "Rez. Bul": with AArayarak the reservation search first and a new payment after it;
  // otherwise the stay of SecilenBlKodu is opened as it stands.
  void CariBulExecute(bool AArayarak);
  // Moves to the movement with that key (false when the stay has none such).
  bool HareketBul(qint64 ABlKodu);
  void Cari_QAfterScroll();
  void IslemTuruDegisti();
  void BankaSecExecute();
  qint64 RezKodu() const { return FRez; }

  void FormShow(TObject *Sender);
  void FormCloseQuery(TObject *Sender, bool &CanClose);
  void FormClose(TObject *Sender, TCloseAction &Action);

private:
  void Olustur();
  void HareketleriAc(qint64 ABulunacak);
  // The bank groups for the kind ATur (-1: the movement's); ATemizle: a kind chosen.
  void Gruplar(bool ATemizle, int ATur = -1);
  // A typed amount: ABorc the debit editor.
  void TutarYazildi(bool ABorc);
  void BeforePost(TDataSet *DataSet);
  void BeforeEdit(TDataSet *DataSet);
  void CalcFields(TDataSet *DataSet);
  // The open stay card follows a save or a delete: its folio and balance.
  void RezKartiYenile();
  qint64 SahipCari() const;

  std::unique_ptr<TKayitKarti> FKart;
  qint64 FRez = 0;
  bool FGrupAyarlaniyor = false;
  QHash<qint64, QString> FCariAdlari;
};

extern TK_OdemeF *K_OdemeF;
