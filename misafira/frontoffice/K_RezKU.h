#pragma once
// TK_RezKF: the stay card (header "Yeni Rezervasyon Kaydı"), the one window in which a
// reservation or a stay (table REZERVASYON) and its guests (REZERVASYON_MUSTERI: which guest
// sleeps in which room and bed) are created, changed and cancelled. Besides the stay and
// its guest lines it shows the stay's folio (CARIHR rows with the stay's key in BLRZNO) on
// "Ödeme Bilgileri" and its invoices (RZFATURA) on "Fatura Basımı".
//
// Opening: Genel::FormAc creates the card, which then handles the load-defaults message
// (5120): the stay query opens on SecilenBlKodu, a chart request (CizelgeRezIstegi) or a
// new-stay request (AcilacakRezKodu -2) starts a new stay. For an existing stay the caller
// then calls RezAc(key); a key that matches no stay starts a new one.
//
// The stay and its guest lines stay pending in their datasets (cached updates on the
// data module's hotel connection) until the stay is posted, which commits both in one
// transaction, or cancelled, which drops both.
//
// The card's source is split by topic: K_RezKU.cpp (building, opening, the datasets'
// rules and the guests), K_RezKOda.cpp (room and bed choice, the room charge and what
// recomputes it), K_RezKKayit.cpp (the rules of saving, deleting, the check-outs) and
// K_RezKAKBS.cpp (the identity-notification buttons, the print rows, the small commands).
//
// K_RezKF holds the open card (nullptr once it is closed).
#include "dklib/controls/DkFormBaseU.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>

class TAction;
class TActionList;
class TButton;
class TCalcEdit;
class TCheckBox;
class TDkDBBtnEdit;
class TDataSet;
class TDataSource;
class TDBCalcEdit;
class TDBCheckBox;
class TDBDateEdit;
class TDBEdit;
class TDBText;
class TDKFormHeader;
class TDKRXDBGrid;
class TDkAdQuery;
class TDkDBComboBox;
class TDkDBNavigator;
class TDkDBTimeEdit;
class TDkMemoryData;
class TDkZenvaraGenelCmp;
class TEdit;
class TField;
class TGroupBox;
class TJvFormStorage;
class TLabel;
class TPageControl;
class TPanel;
class TStrings;
class TTabSheet;
struct TRezKartiErisim;

// The answer of the guest choice of the registration-card print: set by its "Tamam",
// cleared by its "Vazgeç".
extern bool YazdirOnay;

// Small shared routines of the card's source files.
namespace K_RezKYardim {
TDkZenvaraGenelCmp *G();
QString Cevir(const QString &AText);
TField *Alan(TDataSet *ADataSet, const QString &AName);
bool Duzenlemede(const TDataSet *ADataSet);
// A column of the settings record AYAR (nullptr without one).
TField *AyarAlani(const char *AName);
int AyarInt(const char *AName);
// The server's date and time as the general component keeps it.
double SunucuZamani();
} // namespace K_RezKYardim

class TK_RezKF : public TDkFormBaseKytF {
  Q_OBJECT
public:
  // The night price and the type of a room (its card, ODA_KAYIT): rooms without a row have
  // 0 and no type.
  struct TOdaKarti {
    double Fiyat = 0;
    QString Tip;
  };
  explicit TK_RezKF(TComponent *AOwner = nullptr);
  ~TK_RezKF() override;
  QString ClassName() const override { return QStringLiteral("TK_RezKF"); }

  TDKFormHeader *DkFormHeader1 = nullptr;

  // The stay: "SELECT * FROM REZERVASYON WHERE BLRZKODU=:P1" (set by the load-defaults
  // message), with REZERVE_STR, SORUMLULUK_STR and TOPLAM_SURE computed.
  TDkAdQuery *Rez_Ds = nullptr;
  TDataSource *Rez_S = nullptr;
  // The stay's guest lines, with the guest's columns (MUSTERI) and the room number
  // (ODA_KAYIT) computed for each line.
  TDkAdQuery *RezMus_Ds = nullptr;
  TDataSource *RezMus_S = nullptr;
  // The folio and the owner-account query.
  TDkAdQuery *Odeme_Ds = nullptr;
  TDataSource *Odeme_S = nullptr;
  TDkAdQuery *Cari_Q = nullptr;
  // The invoices and the invoice-account query.
  TDkAdQuery *RzFatura_Ds = nullptr;
  TDataSource *RzFatura_S = nullptr;
  TDkAdQuery *RZFaturaCari_Q = nullptr;
  // The room: "SELECT * FROM ODA_KAYIT WHERE ODABLKODU=:P1".
  TDkAdQuery *Oda_Ds = nullptr;
  // The rows of the stay print, of the collective invoice and the per-rate VAT totals.
  TDkMemoryData *RxYazdir = nullptr;
  TDkMemoryData *RxFatura = nullptr;
  TDkMemoryData *RxKDV = nullptr;
  TDataSource *RxKDV_S = nullptr;
  TDkMemoryData *RxFaturaOzel = nullptr;

  TActionList *ActionList1 = nullptr;
  TAction *KisiBul = nullptr;       // "Kişi Bul (F5)"
  TAction *YeniKartAc = nullptr;    // "Yeni Kart Aç (F6)"
  TAction *KisiKartiAc = nullptr;   // "Kişi Kartını Aç (F7)"
  TAction *OdaVer = nullptr;        // "Oda Ver (F8)"
  TAction *BlokeEt = nullptr;       // "Bloke Et (F9)"
  TAction *KisiSil = nullptr;       // "Kişi Sil (F10)"
  TAction *RezAyirCikis = nullptr;  // "Rez. Ayır Çıkış Yap"
  TAction *KonaklamaYazdir = nullptr; // "Konaklama K." (F4)
  TAction *OdemeSil = nullptr;      // deletes the current folio movement (Alt+3)
  TAction *Kisayollar = nullptr;    // "Kısayollar" (F12)
  TAction *Kapat = nullptr;         // "Kapat" (Esc)
  // Record actions of the stay (Page Up and Page Down step through the stays).
  TAction *DsPrior = nullptr, *DsNext = nullptr, *DsInsert = nullptr, *DsDelete = nullptr, *DsPost = nullptr,
          *DsCancel = nullptr, *DsRefresh = nullptr;

  TPanel *PanelButon = nullptr;
  TButton *btnKonaklamaYazdir = nullptr, *btnFaturaYazdir = nullptr, *btnKisayollar = nullptr, *btnKapat = nullptr;
  TButton *btnOdemeYazdir = nullptr; // "Ödeme Bil. Yazdır", the folio
  // The identity-notification buttons, hidden unless the workstation uses them.
  TButton *ToolButAKBSGiris = nullptr; // "AKBS Giriş İşlemi"
  TButton *ToolButAKBSCikis = nullptr; // "AKBS Çıkış İşlemi"
  TPanel *PanelNav = nullptr;
  // Steps through the stays of REZERVASYON by BLRZKODU.
  TDkDBNavigator *DBNavigator1 = nullptr;
  TPageControl *PageControl1 = nullptr;
  TTabSheet *TabKayit = nullptr;      // "Kayıt"
  TTabSheet *TabOdeme = nullptr;      // "Ödeme Bilgileri"
  TTabSheet *TabFatura = nullptr;     // "Fatura Basımı"
  TTabSheet *TabProgramci = nullptr;  // "Programci", always hidden
  TTabSheet *TabProgramci2 = nullptr; // "Programci2", always hidden

  // "Kayıt": the stay's header.
  TGroupBox *GroupTarih = nullptr;
  TDBDateEdit *DBDateGELIS_TARIHI = nullptr;
  TDkDBTimeEdit *DBTimeGELIS_SAAT = nullptr;
  TDBDateEdit *DBDateGIDIS_TARIHI = nullptr;
  TDkDBTimeEdit *DBTimeGIDIS_SAAT = nullptr;
  TDBText *DBTextTOPLAM_SURE = nullptr;
  TDkDBComboBox *DBComboREZERVE = nullptr; // "Giriş Yaptı" 0, "Çıkış Yaptı" 1, "Rezerve" 2, "İptal" 3
  TGroupBox *GroupRez = nullptr;
  TDkDBComboBox *DBComboODATIPI = nullptr; // items and values: the ODA_TIP names
  TDkDBComboBox *DBComboACENTAKODU = nullptr; // the short names of the active agencies
  TDBEdit *DBEditREZERVASYONYAPTIRAN = nullptr;
  TDBEdit *DBEditREZERVASYONTEL = nullptr;
  TDBCheckBox *DBCheckUCRET_TUR = nullptr; // "Rezervasyon ücretini kişi başına hesapla"
  TLabel *LabelGUNLUKUCRET = nullptr;
  TDBCalcEdit *DBCalcGUNLUKUCRET = nullptr;
  TLabel *LabelUCRET = nullptr;
  TDBCalcEdit *DBCalcUCRET = nullptr;
  TGroupBox *GroupSorumlu = nullptr;
  TDBEdit *DBEditMALISORUMLU = nullptr;
  // The responsible account: chosen through the account search, or removed.
  TButton *btnMaliSorumluBul = nullptr, *btnMaliSorumluSil = nullptr;
  void MaliSorumluBul();
  void MaliSorumluSil();
  TDkDBComboBox *DBComboSORUMLULUK = nullptr;
  TDBEdit *DBEditNOT1 = nullptr, *DBEditNOT2 = nullptr;
  // Each edit's button picks one of the special codes used for stays.
  TDkDBBtnEdit *DBEditOZELKOD1 = nullptr, *DBEditOZELKOD2 = nullptr, *DBEditOZELKOD3 = nullptr;
  // The guests of the stay and their commands.
  TGroupBox *GroupMisafir = nullptr;
  TDKRXDBGrid *GridMisafir = nullptr;
  TButton *btnKisiBul = nullptr, *btnYeniKartAc = nullptr, *btnKisiKartiAc = nullptr, *btnOdaVer = nullptr,
          *btnBlokeEt = nullptr, *btnKisiSil = nullptr, *btnRezAyirCikis = nullptr;

  // "Ödeme Bilgileri": the folio and the balance of the owner's account.
  TDKRXDBGrid *GridOdeme = nullptr;
  TPanel *PanelBakiye = nullptr;
  // Debit, credit, the balance (their absolute difference) and its side.
  TCalcEdit *RxCalcBRC = nullptr, *RxCalcALC = nullptr, *RxCalcBKY = nullptr;
  TLabel *LabelBakiyeDurum = nullptr;
  // The folio's buttons: the ten quick entries (nine charges and "Ödeme"), the payment card
  // for a new movement or the current one, and the delete.
  TPanel *PanelFolio = nullptr;
  TButton *btnOdaUcreti = nullptr, *btnEkYatak = nullptr, *btnLokanta = nullptr, *btnBar = nullptr,
          *btnTelefon = nullptr, *btnBufe = nullptr, *btnCamasir = nullptr, *btnYemek = nullptr,
          *btnIcecek = nullptr, *btnOdeme = nullptr;
  TButton *btnYeniHareket = nullptr, *btnDuzenle = nullptr, *btnSil = nullptr;
  // The quick panel ("Hızlı Ödeme"), shown as a dialog over the card.
  TPanel *PanelHizliOdeme = nullptr;
  TLabel *LabelHarcama = nullptr;
  TCalcEdit *CalcHarcama = nullptr, *CalcOdeme = nullptr; // "Harcama Tutarı", "Ödeme Tutarı"
  TCheckBox *CheckPesin = nullptr;                        // "Peşin Ödeme"
  TDkDBComboBox *DBComboODEME_TURU = nullptr;             // "Ödeme İşlem Türü": 1, 2, 7, 8
  TDBEdit *DBEditHizliACIKLAMA1 = nullptr;
  TGroupBox *GroupHizliBanka = nullptr, *GroupHizliPos = nullptr, *GroupHizliKKarti = nullptr;
  TDBEdit *DBEditHizliBANKA_ADI = nullptr;
  TButton *btnHizliBanka = nullptr;
  TDkDBComboBox *DBComboHizliPOS_DETAY = nullptr, *DBComboHizliKKARTI_DETAY = nullptr;
  TButton *btnOde = nullptr;        // "Tamam"
  TButton *DkWinButton16 = nullptr; // "Vazgeç"

  // Entering "Ödeme Bilgileri": the owner's account made when missing, the folio and the
  // balance; refused while the stay is being edited or has no room owner.
  void OdemeSayfasinaGir();
  // A folio entry for the button Sender: a quick entry for the ten quick buttons (ATutar the
  // room charge proposed for "Oda Ücreti"), the payment card for the others.
  void HareketAc(TButton *Sender, double ATutar);
  // "Tamam" of the quick panel: the charge and its payment, saved together or not at all.
  void btnOdeClick();
  // "Vazgeç" of the quick panel: the entry dropped, the panel closed.
  void DkWinButton16Click();
  // "Sil": the current folio movement with its side rows.
  void OdemeSilExecute();
  // The rooms of the stay ("101,102 Nolu Oda").
  QString OdaNolariMetni();

  // The guest choice of the registration-card print (the main form shows it).
  TPanel *PanelYazdir = nullptr;
  TDataSource *RxYazdir_S = nullptr;
  TDKRXDBGrid *GridYazdir = nullptr;
  TCheckBox *CheckTumunuIsaretle = nullptr; // "Tümünü İşaretle / Kaldır"
  TCheckBox *CheckSurekliTumu = nullptr;    // "Sürekli Olarak Tümünü Yazdır"
  TButton *btnYazdirTamam = nullptr, *btnYazdirVazgec = nullptr;

  // "Fatura Basımı": the invoices, the VAT rate and the per-rate totals.
  TDKRXDBGrid *GridFatura = nullptr;
  TPanel *PanelFatura = nullptr;
  TDBEdit *DBEditKDV_ORAN = nullptr;
  TDKRXDBGrid *GridKDV = nullptr;

  // Opens the stay with that key; a key that matches no stay (0, negative, unknown)
  // starts a new one. FilterListe and ListeDataSet are accepted and not used.
  void RezAc(double BlKodu, const QString &FilterListe = QString(), TDataSet *ListeDataSet = nullptr);
  // The load for the current stay: its folio, guest lines and invoices.
  void RezYukle();
  // The card's title and caption for the stay shown (a stored stay by its guest and rooms).
  void BaslikYaz();
  // Puts guest BlKod into the stay: its own line when it has one, else a new one; BlOda
  // is a room for the line when none is pending (-1: none). A guest staying elsewhere in
  // the hotel under the same identity number is asked about first.
  void MusteriAktar(double BlKod, double BlOda);
  // The in-house check's statement: the stays checked in since :TARIH one of whose guests
  // has the identity number :TCKIMLIK, with their rooms (ODALAR). Its columns are written
  // with the table and procedure names (REZERVASYON, ODALIST, MISAFIRLIST) and mapped to
  // the query's aliases R, O and M, which the query's alias list then records.
  static void KonaklayanSorgusu(TDkAdQuery *AQuery);
  // Whether the stay is being edited or inserted.
  bool RezDuzenleniyor() const;
  // The guest grid's double click and Space on the column of AAlan: the room owner or
  // the block flag toggles; on other columns the guest's card opens.
  void MisafirGridIslem(const QString &AAlan);
  // Toggles the room owner of the current guest line; the other guests lose the mark.
  void OdaSahibiDegistir();
  // Toggles the block flag of the current guest line.
  void BlokeDegistir();
  // The balance display of the owner's account (no account: it stays as it is).
  void Cari_QAfterScroll(TDataSet *DataSet);

  void KisiBulExecute();
  void YeniKartAcExecute();
  void KisiKartiAcExecute();
  void BlokeEtExecute();
  void KisiSilExecute();

  // Room and bed for the current guest line through the bed picker.
  void OdaVerExecute();
  // The total room charge (and, with the night price from the room card, the night price).
  void OdaUcretHesapla();
  // A room given to a guest line of the stay (the rack, the chart, "Oda Ver"): the room as
  // the stay's when it has none, the room's price as the night price to start from (when it
  // is typed, not taken from the room card), then the charge, which also fills the room
  // type.
  void OdaFiyatiAl(qint64 AOda);
  // The room of each guest line in the lines' order, the line being written with what it
  // holds now (0: no room).
  QList<qint64> SatirOdalari();
  // The room type the stay asks for of the bed picker: empty when its type only names the
  // types of the rooms it already has.
  QString IstenenOdaTipi();
  // The date edits changed: the dates, the length and the charge follow.
  void TarihDegisti();
  // Split check-out of the current guest into a stay of his own.
  void RezAyirCikisExecute();
  // The state list: "Çıkış Yaptı" fills the departure with now; the notification buttons
  // follow the chosen entry.
  void DurumSecildi(int AIndex);
  // DURUM of every guest line of the stay := its REZERVE: the statement added to AKomutlar,
  // which the save runs in its transaction.
  void MisafirDurumGuncelle(TStrings &AKomutlar);
  // The notification buttons for the current stay.
  void AKBSButtonAyarla();
  void AKBSGirisExecute();
  void AKBSCikisExecute();
  // The print rows of the stay.
  void SetRxYazdir();
  // Opens the owner-account query of the stay and refreshes the balance.
  void CariAc();
  void Rez_DsBeforeDelete(TDataSet *DataSet);

  // Called once the checks of a save have passed and the stay's rooms are locked, before
  // the rows are written; lets a test hold a save between its check and its commit.
  std::function<void()> KayitKontrolSonrasi;

  // Rules of Rez_Ds.
  void Rez_DsBeforeInsert(TDataSet *DataSet);
  void Rez_DsAfterInsert(TDataSet *DataSet);
  void Rez_DsBeforeEdit(TDataSet *DataSet);
  void Rez_DsAfterEdit(TDataSet *DataSet);
  void Rez_DsBeforePost(TDataSet *DataSet);
  void Rez_DsAfterPost(TDataSet *DataSet);
  void Rez_DsBeforeCancel(TDataSet *DataSet);
  void Rez_DsAfterCancel(TDataSet *DataSet);
  void Rez_DsAfterDelete(TDataSet *DataSet);
  void Rez_DsAfterScroll(TDataSet *DataSet);
  void Rez_DsCalcFields(TDataSet *DataSet);
  // Rules of RezMus_Ds.
  void RezMus_DsBeforeInsert(TDataSet *DataSet);
  void RezMus_DsAfterInsert(TDataSet *DataSet);
  void RezMus_DsBeforeEdit(TDataSet *DataSet);
  void RezMus_DsBeforePost(TDataSet *DataSet);
  void RezMus_DsBeforeDelete(TDataSet *DataSet);
  void RezMus_DsAfterPostDelete(TDataSet *DataSet);
  void RezMus_DsCalcFields(TDataSet *DataSet);

  void FormCreate(TObject *Sender);
  void FormShow(TObject *Sender);
  void FormCloseQuery(TObject *Sender, bool &CanClose);
  void FormClose(TObject *Sender, TCloseAction &Action);

private:
  void Olustur();
  void VeriKumeleri();
  void KayitSayfasi();
  void OdemeSayfasi();
  void FaturaSayfasi();
  void YazdirPaneli();
  void VarsayilanlariYukle();
  void OdaTipiDoldur();
  void YeniRez();
  void MisafirSatiriYaz(double BlKod, double BlOda, bool IlkMisafir);
  bool OdaSahibininOdaBul(double &BlOda, int &YatakTip);
  // The stay's key (0 when it has none).
  qint64 RezKodu() const;
  bool MisafirDuzenleniyor() const;
  // The guest's and the room's columns for the computed fields, read once per load.
  const QVector<QVariant> &MusteriBilgisi(qint64 AKod);
  QString OdaNo(qint64 AKod);
  void Bilgi(const QString &AMesaj, QWidget *AKontrol);
  // The save rules that need the stay's rooms locked; the lock goes with any refusal.
  // AYataklar: the room and bed of every guest line that has a room.
  void KayitKurallari(const QString &AOdaListesi, const QList<QPair<qint64, int>> &AYataklar, bool AOdaSahibiVar);
  // After a save: the room-charge and the invoice offers, the folio's invoice link.
  void KayitSonrasi();
  void AKBSIslem(bool AGiris);
  // The number of guest lines (the current one kept).
  int MisafirSayisi();
  // The stay's room is its first line's, and a stay that asks for no other room type takes
  // the types of its rooms (AOdalar: the lines' rooms); gives the room cards it read.
  QHash<qint64, TOdaKarti> OdaBilgileriniYaz(const QList<qint64> &AOdalar);
  // The night price typed: above 0 recomputes, else the total becomes 0.
  void GunlukUcretDegisti();
  void AcentaDoldur();
  // The agency list opened empty: the message saying why.
  void AcentaListesiBos();
  void OzelKodSec(TDkDBBtnEdit *AEdit, const QString &AKolon);
  // The notification buttons for a state (the chosen entry of the state list).
  void AKBSDurumaGore(int ARezerve);
  void FolioButonlari();
  void MaliSorumluButonlari(int ATop);
  void HizliPanel();
  // The bank groups of the quick panel for the kind ATur (-1: the movement's).
  void HizliGruplar(int ATur = -1);
  void HizliBankaSec();
  // The quick entry's payment, on the account by the stay's responsibility.
  void OdemeYaz(int ATur, qint64 ARez, const QString &AAciklama, const QVariantList &ABanka);
  qint64 SorumluCari(const QString &AOzelKodu);
  // The room owner guest of the stay (0: none) after the checks of the folio.
  qint64 FolioSahibi(QWidget *AKontrol);
  void Odeme_DsBeforePost(TDataSet *DataSet);
  void Odeme_DsAfterPost(TDataSet *DataSet);
  // After a folio save: the stay's own pending changes are committed too, unless the stay is
  // being edited or another form has work pending on the hotel connection's transaction.
  void FolioSonrasiKonaklamaKaydet();
  bool BaskaFormunIsiVar() const;
  void Odeme_DsBeforeDelete(TDataSet *DataSet);
  bool FHizliIslem = false;  // a quick entry saves: the folio commits once, at its end
  bool FHizliTamam = false;  // the quick entry completed
  bool FTarihKurali = false;
  // The guest line moved to a new stay by the split check-out, until that stay is saved.
  qint64 FAyrilanSatir = 0;
  // The invoice the last save linked the folio to (0: none).
  qint64 FBagliFatura = 0;
  bool FKayitSonrasi = false;
  QHash<qint64, QVector<QVariant>> FMusteriler;
  QHash<qint64, QString> FOdalar;
  TRezKartiErisim *FErisim = nullptr;

public:
  // Arrival and departure as they were when the stay went into edit.
  double FOldGelisTarihi = 0;
  double FOldGidisTarihi = 0;
  bool TopluFatura = false;
  // The room charge the last save offered to post (the quick entry of "Oda Ücreti" takes it).
  double FOnerilenOdaUcreti = 0;
  int Kontrol = 0;

  // --- The invoices of the stay (K_RezKFatura.cpp) ---
  TJvFormStorage *FormStorage1 = nullptr; // the remembered defaults of a new invoice row
  TDkDBNavigator *DBNavigatorFatura = nullptr;
  TButton *btnFaturaBilgi = nullptr; // opens "Fatura Bilgileri"
  TLabel *LabelKonaklamaNotu = nullptr;
  // "Fatura Bilgileri": the fields of the current invoice row.
  TPanel *PanelFaturaBilgi = nullptr;
  TDBEdit *DBEditFATURANO = nullptr, *DBEditFATURA_KALEMI = nullptr, *DBEditMIKTAR = nullptr, *DBEditFIYAT = nullptr,
          *DBEditFaturaKDV = nullptr, *DBEditADI = nullptr, *DBEditSOYADI = nullptr, *DBEditTICARIUNVAN = nullptr,
          *DBEditVERGIDAIRE = nullptr, *DBEditVERGINO = nullptr, *DBEditN_TCKIMLIKNO = nullptr, *DBEditADRES = nullptr,
          *DBEditARATOPLAM = nullptr, *DBEditKDV_TUTARI = nullptr, *DBEditKV_TUTARI = nullptr,
          *DBEditTOPLAMTUTAR = nullptr;
  TDkDBComboBox *DBComboKDVDAHIL = nullptr; // "KDV Dahil" / "KDV Hariç"
  TDBCheckBox *DBCheckEFATURA = nullptr;    // "e-Fatura" / "e-Arşiv"
  TLabel *LabelKV_TUTARI = nullptr, *LabelTOPLAMTUTAR = nullptr;
  TButton *btnFaturaTamam = nullptr;

  // The page's checks on entering it; false when it refused.
  bool FaturaSayfasinaGir();
  // Kaydet: the current row's remembered fields into FormStorage1 (saved); otherwise the
  // stored values into the current row.
  void FaturaVarsayilanlari(bool Kaydet);
  // The amounts of the current row while it is edited or inserted.
  void FaturaTutarHesapla();
  // The accommodation-tax line of the invoice panel and the grid's column.
  void FaturaPaneliDuzenle();
  // Lays out and shows "Fatura Bilgileri".
  void FaturaPaneliGoster();
  // A new invoice row with its panel (the invoice offer after a check-out).
  void YeniFaturaAc();
  // A new invoice row the clerk asked for (the navigator, the offer, the buyer's button):
  // its buyer is asked from the guest list.
  void YeniFaturaSatiri();
  // False when the current invoice row was sent and may not (or shall not) be changed.
  bool GonderilmisFaturaKontrol();
  // The invoice row may be changed: the right to change invoices, and the guard on a sent one
  // (each says why not).
  bool FaturaDegistirilebilir();
  // The stay text of the invoice reports.
  QString GetFaturaDetay();
  // The e-document check box: shown for kinds 1 and 2 while e-invoice is in use, enabled
  // until the row was sent, captioned by the kind.
  void EFaturaKontrolleriAyarla();
  // After a save: the offer to send the saved row as e-invoice or e-archive invoice.
  void EBelgeGonderimSor();
  // The missing data of an invoice row (the system message window by default).
  std::function<void(const QString &)> EksikBilgiGoster;
  // The hidden e-document list of a send takes its messages here when set.
  std::function<void(bool, const QString &)> EBelgeGonderimMesaji;

  // "e-Fatura Detaylar": the e-document options of the current row.
  TButton *btnEFaturaDetay = nullptr; // "?"
  TPanel *PanelEFaturaDetay = nullptr;
  TDkDBComboBox *DBComboSENARYO = nullptr, *DBComboGONDTIPI = nullptr, *DBComboPOSTA_KUTUSU = nullptr,
                *DBComboHESAP = nullptr, *DBComboTIPI = nullptr;
  TButton *btnPostaKutusuDoldur = nullptr, *btnEFaturaDetayTamam = nullptr;
  // The buyer pickers: the guest list as a dialog, "Cari Bul" and the trade name's button.
  TPanel *PanelMisafirSec = nullptr;
  TDKRXDBGrid *GridMisafirSec = nullptr;
  TButton *btnMisafirSecTamam = nullptr, *btnCariBul = nullptr, *btnTicariUnvan = nullptr;
  void EFaturaDetayGoster();
  // The mailbox aliases of VERGINO (the taxpayer query, else EFATURA_FIRMA); the first reads "Varsayılan".
  void PostaKutulariDoldur();
  void FaturaMisafirSec();
  // What the guest card adds to the buyer of the current row: its address when the account
  // has none; for a foreign private guest without a T.C. or tax number the buyer number of
  // foreign private buyers, 11111111111.
  void FaturaMisafirBilgileri(qint64 AMusteri);
  void DkWinButton17Click(); // "Cari Bul"
  // The e-document data of the buyer's account into the current row.
  void CariEBelgeBilgileri(TDataSet *ACari);

  // The special codes of the row, "Fatura carisine ait vergi numarasını aktar" and the PDF
  // of a sent e-document ("e-Fatura PDF Görüntüle", in its panel).
  TDkDBBtnEdit *DBEditFtOZEL_KOD1 = nullptr, *DBEditFtOZEL_KOD2 = nullptr;
  TButton *btnVergiNoAktar = nullptr;
  TPanel *PanelEFaturaPdf = nullptr;
  TButton *btnEFaturaPdf = nullptr;
  void FaturaVergiNoAktar();
  void EFaturaPdfGoruntule();
  // The collective print: "Toplu Fatura Yazdır", the select-all button ("X" / "--") and
  // the merge mark of the current row (FATURABIRLESTIR, kept by its copy in RxFatura).
  TButton *btnTopluFaturaYazdir = nullptr;
  TButton *btnBirlestirTumu = nullptr;
  void FaturaBirlestirIsaretle(bool Zorla);
  void FaturaBirlestirTumu();
  bool FaturaBirlestirildi(qint64 AKod) const;
  void TopluFaturaHazirla();
  // An amount in words, in the settings' currency (AYAR.PARAORAN, PARASIMGE, PARAKUCUKSIMGE).
  static QString ToplamYaziIle(double ATutar);

signals:
  // A stay was saved or deleted (committed).
  void Kaydedildi();

private:
  void FaturaSayfasiEk();
  void FaturaSayfasiBagla();
  void FaturaOlaylari();
  void RzFatura_DsBeforeInsert(TDataSet *DataSet);
  void RzFatura_DsAfterInsert(TDataSet *DataSet);
  void RzFatura_DsBeforeEdit(TDataSet *DataSet);
  void RzFatura_DsBeforePost(TDataSet *DataSet);
  void RzFatura_DsAfterPost(TDataSet *DataSet);
  void RzFatura_DsBeforeDelete(TDataSet *DataSet);
  void RzFatura_DsAfterDelete(TDataSet *DataSet);
  // The e-document rules of a save: kind, check, state, template codes and mailbox.
  void EFaturaKaydiHazirla(TDataSet *DataSet);
  bool FFaturaHesapta = false;
  bool FAliciSorulacak = false;
  // The row being saved takes the next number of the counter "FT" in its commit.
  bool FFaturaNumarasiAlinacak = false;
};

extern TK_RezKF *K_RezKF;

// The stay payment card of the accounts, which the accounting library registers: opened on
// the stay ARez; AHareket above 0 shows that movement, AYeni starts a new one.
extern std::function<void(qint64 ARez, qint64 AHareket, bool AYeni)> OdemeKartiAcici;
// The bank of a folio movement (registered by the accounting library): the POS plan table
// for kind 8, the bank-account search for 2 and 5; the bank's lists into the two combos.
extern std::function<bool(TDataSet *AHareket, TDkDBComboBox *APos, TDkDBComboBox *AKart)> HareketBankaSecici;
// The caption of the folio button that opened the last quick entry.
extern QString HizliHareketAdi;
