#pragma once
// TAnaF: the main form of the hotel program, the MDI parent of every module form. It
// makes and wires the program's shared components when it is created, runs the sign-in
// and the first checks once its window is up (5141), the system step after a sign-in
// (5142 with wParam 2), closes the program, and keeps the dated error list Error.Ini.
#include "dklib/navigation/IlkKullanimdaU.h"
#include "platform/ui/Forms.h"

#include <QList>
#include <QPointer>
#include <QThread>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class Exception;
class EssExceptionClass;
class TAction;
class TActionList;
class TBalloonHint;
class TCalcEdit;
class TComponent;
class TDBNavigator;
class TDkAnalyzerClient2;
class TDkAnalyzerServer2;
class TDkCalc;
class TDkChromeTabs;
class TDkDBComboBox;
class TDkDBNavigator;
class TDataSet;
class TDkEFatura_Otel;
struct TDkOtherInformations;
class TDkFFormExtPopup;
class TDkFrameImage;
class TDkHaber;
class TDkKPassword;
class TDkAraclar;
class TDkNot;
class TDkNotify;
class TDkPopup;
class TDkProjeGenelForm;
class TDkProjeKisayolForm;
class TDkRapor;
class TDkRxDBGridPopup;
class TDkStorage;
class TDKAbout;
class TDKFBUtil;
class TDKFormHeader;
class TDKIBYedek;
class TDkZenvaraGenelCmp;
class TFileSearch;
class THeaderControl;
class THeaderSection;
class TImage;
class TImageList;
class TIntegrator;
class TJvMultiStringHolder;
class TK_FiltreFormF;
class TLabel;
class TListBox;
class TMainMenu;
class TMemo;
class TMenuItem;
class TPanel;
class TPopupMenu;
class TRxTrayIcon;
class TTimer;
class TDateEdit;
class TButton;
struct TKPasswordData;
struct TMessage;

// Another instance of the program already runs for this user and display.
extern bool IkinciKopya;
// Start-up not finished: cleared at the end of the start-up step.
extern bool ProgramYukleniyor;
// The restore switch of the command line "-g" (set at most once per run).
extern bool GeriYuklemeIstegi;
// The program-wide delete confirmation.
extern bool SilmeOnayi;
// The two online-channel actions keep apart through this flag.
extern bool gOnlineIslemMesgul;
// The report-settings file remembered by the report hooks.
extern QString SonRaporAyarDosyasi;

// The program's shared components, made by the main form.
extern TK_FiltreFormF *gDkFiltreForm;
extern TDkProjeGenelForm *gDkProjeGenel;
extern TDkProjeKisayolForm *DkPKF;
extern TDkHaber *gDkHaber;
extern TIntegrator *Integrator;
extern TDkEFatura_Otel *EFaturaOtel;
// The integrator kind of the e-document settings and their automatic taxpayer query.
extern int EntegratorTipi;
extern bool OtoGibMukellefSorgu;

// Commands of menu items whose forms live in a library above the shell (the shell builds
// the items, the library knows the forms): the library registers, by the item's component
// name, what a click on it does; this happens before the main form is made (the program
// does it first thing, tests before they make the main form). CreateMenu gives every
// registered item its command; an item nobody registered keeps no click handler, so the
// rights pass hides it. Registering a name again replaces its command.
using TMenuKomutu = std::function<void(TObject *Sender)>;
void MenuKomutuKaydet(const QString &AItemName, TMenuKomutu AKomut);
// Runs the command registered under AName (a menu item's or another one the main form asks
// for by name, such as "RezervasyonKontrolYenile"); nothing when none is registered.
void KayitliKomutuCalistir(const QString &AName, TObject *Sender = nullptr);
// The reminders' tick counters of TimerGENEL (-1 at program start; they survive log-offs).
extern int CekHatirlatSayac;
extern int RezCikisHatirlatSayac;
extern int RezGirisHatirlatSayac;
// A command is registered under AName.
bool KomutKayitli(const QString &AName);

// Modes of the forms that two menu items share, set by the main form before it opens them:
// the cheque report in operations mode (else list mode); the bank movement report's mode
// text ("" the movement report, "LIKIT_AKISI" the liquidity flow); the cash card's
// switches (bank-cash transfer, the second transfer switch, card mode).
extern bool CekSenetIslemModu;
extern QString BankaHrkRaporModu;
extern bool KasaBankaTransferi;
extern bool KasaTransferi2;
extern bool KasaKartModu;

// The product title, the program's name, code and version text ("s5.06.09").
QString ProgramBaslik();
QString ProgramAdi();
QString ProgramKodu();
QString ProgramSurumu();

class TAnaF : public TForm {
  Q_OBJECT
public:
  explicit TAnaF(TComponent *AOwner = nullptr);
  ~TAnaF() override;
  QString ClassName() const override { return QStringLiteral("TAnaF"); }

  // --- Components of the form.
  TDkFrameImage *ImageMENU = nullptr;
  TDKFormHeader *DKFormHeader1 = nullptr;
  TMainMenu *MainMenu1 = nullptr;
  TDkChromeTabs *DkSmartTabs1 = nullptr;
  THeaderControl *HeaderControlMenu = nullptr;
  TDBNavigator *Navigator32 = nullptr;
  TDBNavigator *Navigator16 = nullptr;
  TActionList *ActionList1 = nullptr;
  TAction *PencereYoneticisi = nullptr;
  TAction *SekmeDegistir = nullptr;
  TAction *HizliArama = nullptr;
  TBalloonHint *JvBalloonHint1 = nullptr;
  TFileSearch *FileSearch1 = nullptr;
  TDkStorage *FSAyar = nullptr;
  // The error list's hidden memo, made when the first error is written to it.
  TIlkKullanimda<TMemo> MemoHATA{[this] { return HataMemosu(); }};
  TImage *ImageFIRMA_LOGO = nullptr;
  TJvMultiStringHolder *StrHolder1 = nullptr;
  // The update blocks of the two databases, read when first asked for (the administrator's
  // sign-in runs them).
  TIlkKullanimda<TJvMultiStringHolder> StrAna_FB{[this] { return GuncellemeBloklari(false); }};
  TIlkKullanimda<TJvMultiStringHolder> StrDosya_FB{[this] { return GuncellemeBloklari(true); }};
  TPanel *PanelISTRH = nullptr;
  TDateEdit *DATEISTRH = nullptr;
  TButton *BtnISLTRHDEG = nullptr;
  TPanel *PanelBAKIYE = nullptr;
  TPanel *PanelDbNav = nullptr;
  TPanel *PanelOZELKODU = nullptr;
  TDkPopup *DkPopupDBNav = nullptr;
  TDkKPassword *DkKPassword1 = nullptr;
  TDkRapor *DkRapor = nullptr;
  TDkRxDBGridPopup *DkRxDBGridPopup1 = nullptr;
  TDkNotify *DkNotify1 = nullptr;
  TDkNot *DkNot1 = nullptr;
  TDkCalc *DkCalc1 = nullptr;
  TDkFFormExtPopup *DkExtPopup1 = nullptr;
  TDKAbout *DKAbout1 = nullptr;
  TDKIBYedek *DKIBYedek1 = nullptr;
  TDKFBUtil *DKFBUtil1 = nullptr;
  TRxTrayIcon *RxTrayIcon1 = nullptr;
  // The tools menu (four fixed items; the user items start their program file).
  TDkAraclar *DkAraclar1 = nullptr;
  void DkAraclar1TnmClick(TObject *Sender);
  void AraclarMenusunuDuzenle1Click(TObject *Sender);
  TPopupMenu *PopupTray = nullptr;
  TMenuItem *ProgramiAc1 = nullptr;
  TMenuItem *ProgramGizle1 = nullptr;
  TMenuItem *ProgramiKapat1 = nullptr;
  TTimer *TimerGENEL = nullptr;
  TTimer *TimerOnlineOtelRzv_KontrolEt = nullptr;
  TTimer *TimerOtelPrg_Musaitlik = nullptr;
  TTimer *TimerGizle = nullptr;
  TImageList *ImageList16 = nullptr;
  TImageList *ImageList32 = nullptr;

  // The special-code panel's list (Genel::OzelKodSec) and its OK and cancel buttons,
  // built by OzelKodPaneliniOlustur.
  TListBox *ListOZELKOD = nullptr;
  TButton *BtnOZELKODTAMAM = nullptr;
  TButton *BtnOZELKODIPTAL = nullptr;

  // The balance panel (TD_Genel::CariBakiyeGoster, RezBakiyeGoster): debit, credit, the
  // absolute balance, its side ("Borç", "Alacak", "Sıfır") and "Tamam", built by
  // BakiyePaneliniOlustur.
  TCalcEdit *CalcBRC = nullptr;
  TCalcEdit *CalcALC = nullptr;
  TCalcEdit *CalcBKY = nullptr;
  TLabel *LabelBTR = nullptr;
  TButton *DkWinButton2 = nullptr;
  // Hidden: the current-account movement kinds with their values (1 "Nakit" ... 8 "Pos").
  TDkDBComboBox *ComboISTURU = nullptr;
  // Hidden: the cheque and note states with their values (11 "Portföy" ... 44 "İade Alındı").
  TDkDBComboBox *ComboCSEVRDRM = nullptr;
  // "Tamam" of the balance panel: closes the window that carries it.
  void DkWinButton2Click(TObject *Sender);

  // The record-information panel's rows (captions and data-aware texts).
  TPanel *PanelBLKODU = nullptr, *PanelKAYDEDEN = nullptr, *PanelKAYITTRH = nullptr,
         *PanelDEGISTIREN = nullptr, *PanelDEGTRH = nullptr;

  // --- Menu items (component names as the rights and the shortcut files know them).
  TMenuItem *YRezervasyon1 = nullptr;
  TMenuItem *YMisafir1 = nullptr;
  TMenuItem *YMisafirKayit1 = nullptr; // registered command: the guest card
  TMenuItem *YRezervasyonAlt1 = nullptr;
  TMenuItem *YRezervasyonKayit1 = nullptr; // registered command: a new stay on the stay card
  TMenuItem *YRezervasyonKontrolRaporu1 = nullptr;
  TMenuItem *YOdaYonetimi1 = nullptr;
  TMenuItem *YOdaKayit1 = nullptr;        // registered command: the room card
  TMenuItem *YOdaTipTanimlari1 = nullptr; // registered command: the room type card
  TMenuItem *YBanka1 = nullptr;
  TMenuItem *YPosHesapTablosu1 = nullptr;
  TMenuItem *YSMS1 = nullptr;
  TMenuItem *YYetkili1 = nullptr;
  TMenuItem *YOturumuKapat1 = nullptr;
  TMenuItem *SistemLoglar1 = nullptr;
  TMenuItem *YGenelAyarlar1 = nullptr;
  TMenuItem *YKullaniciyaOzelTanimlar1 = nullptr;
  TMenuItem *YOzelAyarlar1 = nullptr;
  TMenuItem *YKlasikMenuyeGec = nullptr;
  TMenuItem *YKisayolCubugu1 = nullptr;
  // The shortcut settings and the menu search.
  TMenuItem *YKisayollar1 = nullptr;
  TMenuItem *YGenelMenuArama1 = nullptr;
  TMenuItem *YVeritabaniIslemleri1 = nullptr;
  TMenuItem *YYedekleme1 = nullptr;
  TMenuItem *YGeriYukleme1 = nullptr;
  TMenuItem *YNotlar1 = nullptr;
  TMenuItem *YYeniNotEkle1 = nullptr;
  TMenuItem *YNotlariGoster1 = nullptr;
  TMenuItem *YNotlariGizle1 = nullptr;
  TMenuItem *YNotlariListele1 = nullptr;
  TMenuItem *YPencere1 = nullptr;
  TMenuItem *YYardimMenu1 = nullptr;
  TMenuItem *YHaberler1 = nullptr;
  TMenuItem *YGizle = nullptr;
  TMenuItem *YKapat1 = nullptr;

  // --- Fields used by several parts of the program.
  std::unique_ptr<EssExceptionClass> Dkexcexption;
  TDkAnalyzerClient2 *DkAnalyzerClient = nullptr;
  TDkAnalyzerServer2 *DkAnalyzerServer = nullptr;
  double CheckLastGIBApi = 0;
  double FOtoSure = 0;
  double FOtoZaman = 0;
  // The clock of the online timers (a date and time; empty: the system's now), and the time
  // of day it gives.
  std::function<double()> OnlineSaat;
  double OnlineSaati() const;

  // --- Start-up, the system step and the close.
  void FormCreate(TObject *Sender);
  void FormActivate(TObject *Sender);
  void FormClose(TObject *Sender, TCloseAction &Action);
  void FormCloseQuery(TObject *Sender, bool &CanClose);
  void FormDestroy(TObject *Sender);
  void WmProgramYukle(TMessage &Message);
  void WmOzelIslemler(TMessage &Message);
  void YGSistemi();
  void AppEvents1Exception(TObject *Sender, const Exception &E);
  // Colours a form header from ayar.ini (the main form's own header as fallback);
  // anything but a TDKFormHeader is ignored.
  void AssignFormHeader(TObject *Sender);
  void SetDkGenel();
  void IlkKezCalistirmaDilBul();
  // Closes every open MDI child (the argument does not change what it does).
  void ChildFormClose(TObject *KisayolForm);

  // --- Sign-in.
  // The login dialog's OK: connects both databases, checks the user, updates the schema
  // for the administrator, opens the settings and counters and insists on complete
  // company data. A refusal is a silent abort after its message (the dialog stays open).
  void DkKPassword1Ok(TKPasswordData &KPasswordData);
  void DkKPassword1AfterExecute(TObject *Sender, int AResult);
  // The user section of the status bar.
  THeaderSection *BtnKullanici() const;
  // The signed-in user's rights into the general component: none for the administrator
  // (every right counts), else PERSONEL_YETKI.YETKILER of his staff key.
  void YetkiListesiYukle();
  // The document counters "CR" and "FT" when SAYAC_TANIM has none of that module.
  void SayaclariOlustur();
  void DkKPassword1Cancel(TObject *Sender);
  // Arms or disarms one online timer: on only for the administrator, with the channel
  // set up in the database and its check switched on in AYAR.
  enum TSureAyarTipi { satOnlineRzv, satMusaitlik };
  void OtomatikSureAyarla(TSureAyarTipi ATip);
  // Program server: the staff check of a client's login (BLPERKODU "0" when refused),
  // the link notices of a client workstation (ayar.ini SMESAJ) and the text messages.
  void DkKPassword1ClientUserControlEvent(const QString &UserName, const QString &UserPass, QString &BLPERKODU,
                                          QString &YETKILER);
  void DkKPassword1ClientState(int State);
  void DkKPassword1TCPMessage(const QString &FMessage);

  // --- Menus and rights.
  void MenuDurumAyarla();
  void MenuYetkiAyarla();
  // The rights check of the open-form routine (record cards guarded by their menu item).
  bool FormYetkiKontrol(const QString &AFormClassName, int FormDurumKodu);
  bool MenuYetkiKontrol(TMenuItem *MenuItem, const QString &Text);
  void YKisayolCubugu1Click(TObject *Sender);
  void YRezervasyonKontrolRaporu1Click(TObject *Sender);
  void YOzelAyarlar1Click(TObject *Sender);
  void YGenelAyarlar1Click(TObject *Sender);
  void YKlasikMenuyeGecClick(TObject *Sender);
  // Broadcasts an event to the open forms: "GRUPLARIYENILE" (exactly so) posts 5124 (reload
  // the group lists) with no arguments to every open MDI child; any other text does nothing.
  void SendEventMessage(const QString &MessageStr);

  // --- Backup, maintenance and log-off.
  // The taxpayer-list thread of the e-document road (it holds its own connection).
  QPointer<QThread> JvThreadGIB;
  // While that thread runs: its message, then a silent abort of the caller.
  void GIBThreadStateControl();
  // A text the previous generation of the program kept enciphered, deciphered with the
  // cipher key of the installation settings ("" on any error or without a key).
  QString GetDecodedString(const QString &Str);
  void YedekKontrol();
  void YYedekleme1Click(TObject *Sender);
  void YGeriYukleme1Click(TObject *Sender);
  void DKFBUtil1ODSServer(TObject *Sender);
  void DKFBUtil1ODSClient(TObject *Sender);
  void YOturumuKapat1Click(TObject *Sender);
  void HeaderControlMenuSectionClick(TObject *Sender);
  // "Kapat": the report preview in front, else the main form.
  void YKapat1Click(TObject *Sender);
  void PencereYoneticisiExecute(TObject *Sender);

  // --- Menu commands of the main form (AnaFormKomutlar.cpp).
  TMenuItem *YCari1 = nullptr;
  TMenuItem *YCariIslemleri1 = nullptr;
  TMenuItem *YKasa1 = nullptr;
  TMenuItem *YEFatura = nullptr;
  // AYAR.EFATURA_KULLAN = 1 and AYAR.EARSIV_KULLAN = 1 (false without the settings record).
  bool EFaturaKullan();
  bool EArsivKullan();
  // The menu item of a component name (nullptr when there is none).
  TMenuItem *MenuItem(const QString &AName) const;

  // --- The program-wide e-document component (AnaFormEFatura.cpp).
  // EFATURA_AYAR.ENTEGRATOR into EntegratorTipi and AUTO_GIB_MUKELLEF_SORGULAMA = 1 into
  // OtoGibMukellefSorgu.
  void SetEntegratorType();
  // With e-invoice use on and an integrator set: EfaturaOtel made anew (core component,
  // hotel connection, request information, usage statistics, amount precision, the
  // integrator's user) and Integrator filled from the settings.
  void EFCompAyarla();
  void GetDkOtherInformations(TDkOtherInformations &Info) const;
  // The amount precision into EFaturaOtel, when it exists.
  void EFHassaiyetAyarla();
  // The registered-user list thread (AnaFormGIB.cpp). Starts JvThreadGIB when it is idle
  // (and, with AAktifFormKontrolu, only while no other form is active); the marker file
  // gibforceupdate.txt forces the refresh. True when it was started.
  bool JvThreadGIB_Execute(bool AAktifFormKontrolu, bool AForceUpdate);
  // The clock of the list thread ("now"; tests set it).
  std::function<double()> GIBSaat;
  // The cheque report may open in the mode (true: operations): it is not open, or open in
  // that mode; otherwise the open mode's item is named at the tab strip and false returned.
  bool FKCekSenetRaporu(bool AIslemModu);
  void YCekSenetListesi1Click(TObject *Sender);
  void YCekSenetIslemleri1Click(TObject *Sender);
  // The bank movement report in its two modes: open in the other one, it is closed first.
  void YBankaHareketRaporu1Click(TObject *Sender);
  void YBankaLikitAkisi1Click(TObject *Sender);
  void YBankaBakiyelerListesi1Click(TObject *Sender);
  void YKasaHareketGirisi1Click(TObject *Sender);
  void YBankaKasaTransferi1Click(TObject *Sender);
  void YCariGrupKayit1Click(TObject *Sender);
  void YKasaGrupKayit1Click(TObject *Sender);
  // The SMS program "Sirvani" of the program folder with "TEKSMS", "KONTOR", "RAPOR", "AYAR".
  void YTekSMSGonder1Click(TObject *Sender);
  void YKontrolBilgisiAl1Click(TObject *Sender);
  void YTopluSMSIletimRaporuAl1Click(TObject *Sender);
  void YSMSKullaniciHesabi1Click(TObject *Sender);
  // The guest import; refused while the guest card is open.
  void YExeldenAktar1Click(TObject *Sender);
  void YHakkinda1Click(TObject *Sender);
  // The filter-extension menu's explanation and query texts in the system message form.
  void DkExtPopup1BilgiItemOnClick(TObject *Sender, const QString &BilgiMesaj);
  void DkExtPopup1GetSQLItemOnClick(TObject *Sender, const QString &SQLStr);
  void YProgramsurumunukontrolet1Click(TObject *Sender);
  // ayar.ini PERF_KAYIT_SAYISI.
  bool PerfKayitSayisi();
  // The server date without its time.
  double SunucuTarihi();
  // Sets the backup component before a backup or a restore.
  void YedekAyarla();
  // The server of Ana_DB as the server services name it ("host" or "host/port"); empty
  // for the embedded engine.
  QString VeritabaniSunucusu() const;

  // --- Usage statistics (AnaFormAnaliz.cpp).
  // The uploader, once per run with a connected database; active on the server-mode
  // workstation only.
  void AnalyzerServerOlustur();
  // The collector takes the user and the uploader's switches, and records the distinct
  // values when it collects them.
  void AnalyzerClientAyarla();
  // The uploader's data event: the versions queued for the next upload.
  void AnalyzerSendData(TObject *Sender);
  // The uploader's settings event: the custom settings download.
  void OnGetServerSettings(TObject *Sender);
  // After the e-document settings changed: the table and the distinct values again.
  void SetAnalyzer();
  // The integrator in use, the word size and the identity-notification switch.
  void AnalyzerTekilDegerler();

  // --- Timers (their work belongs to the reminder and online-channel handlers).
  void TimerGENELTimer(TObject *Sender);
  void TimerOnlineOtelRzv_KontrolEtTimer(TObject *Sender);
  void TimerOtelPrg_MusaitlikTimer(TObject *Sender);
  // A notice's click: due cheques and notes, departures and arrivals open their lists.
  void DkNotify1DkNotifyClick(TObject *Sender, const QString &ClickID);

  // --- The grid menus of the main form. PopupGrid is the context menu of the grids of the
  // forms FormHazirla prepares that borrow it (GridMenuleriniBagla); PopupGrid2 the shorter
  // menu of the guest search's and the cheque report's list grid. Every other grid keeps the
  // library's grid menu. Each command acts on the grid that opened the menu.
  TPopupMenu *PopupGrid = nullptr, *PopupGrid2 = nullptr;
  TMenuItem *abloYerleiminiKaydet2 = nullptr, *KaytlTabloYerleiminiYkle2 = nullptr,
            *OrjinalTabloYerleiminiYkle1 = nullptr, *ExceleAktar1 = nullptr, *HTMLyeAktar1 = nullptr,
            *XMLDosyasnaAktar1 = nullptr, *zelletir2 = nullptr, *amEkram1 = nullptr, *AlanAktar1 = nullptr;
  TMenuItem *MenuItem1 = nullptr, *MenuItem2 = nullptr, *TumunuSec1 = nullptr;
  void PopupGridPopup(TObject *Sender);
  void abloYerleiminiKaydet2Click(TObject *Sender);
  void KaytlTabloYerleiminiYkle2Click(TObject *Sender);
  void OrjinalTabloYerleiminiYkle1Click(TObject *Sender);
  void ExceleAktar1Click(TObject *Sender);
  void HTMLyeAktar1Click(TObject *Sender);
  void XMLDosyasnaAktar1Click(TObject *Sender);
  void zelletir2Click(TObject *Sender);
  void amEkram1Click(TObject *Sender);
  void AlanAktar1Click(TObject *Sender);
  void PopupGrid2Popup(TObject *Sender);
  void MenuItem1Click(TObject *Sender);
  void MenuItem2Click(TObject *Sender);
  void TumunuSec1Click(TObject *Sender);
  // Gives the grids of AForm the main form's grid menu when its class is one that borrows it.
  void GridMenuleriniBagla(TForm *AForm);

  // --- Record pop-up: the current record's key, creator and changer above a navigator.
  void DBNavigatorUserButtonOnClick(TObject *Sender);
  // The navigator whose record the panel shows.
  QPointer<TDkDBNavigator> DbNavNavigator;

  // --- Hiding to the tray, the tray's password prompt and the password change.
  TMenuItem *YPersonel1 = nullptr;
  TMenuItem *YPersonelKayit1 = nullptr;              // registered command: the staff card
  TMenuItem *YPersonelListesi1 = nullptr;            // registered command: the staff list
  TMenuItem *YPersonelYetkileri1 = nullptr;          // registered command: the rights editor
  TMenuItem *YPersonelDepartmanTanimlari1 = nullptr; // registered command: the departments
  TMenuItem *YSifreDegistirme1 = nullptr;
  // "Gizle" (also the tray's "Programı Gizle" and TimerGizle): closes the module forms and
  // hides the program to the tray, when the main form is the active window and no report
  // preview is in front.
  void YGizleClick(TObject *Sender);
  void TimerGizleTimer(TObject *Sender);
  // "Programı Göster" and a double click on the icon: the hidden program comes back after
  // the password prompt. "Programı Kapat": the hidden program closes after it.
  void ProgramiAc1Click(TObject *Sender);
  void RxTrayIcon1DblClick(TObject *Sender);
  void ProgramiKapat1Click(TObject *Sender);
  // The password prompt of the tray: true once the signed-in user's password was typed;
  // false on cancel, and at once while a prompt is already open.
  bool TepsiSifreKontrol();
  // "Şifre Değiştirme": after a change the user signs in again.
  void YSifreDegistirme1Click(TObject *Sender);
  // After a sign-in of the administrator with the installation's default password: says
  // so and offers the password change (its cancel keeps the sign-in).
  void VarsayilanSifreUyarisi();

  // The program's notes folder and the notes component are used (not a second instance).
  bool NotlarKullanilir() const { return !IkinciKopya; }

  // The top panel of the tab strip, with the menu search button at its right.
  TPanel *PanelTab = nullptr;
  TPanel *PanelGenelMenuArama = nullptr;
  TButton *BtnGenelMenuArama = nullptr;

  // The report engine's data sets by name (DkRapor->OnGetDataSet): the sources the
  // libraries registered (RaporVeriKaydiU.h).
  void DkRaporGetDataSet(TObject *Sender, const QString &DataStr, TDataSet *&Gdataset);
  // The due reminder's click for cheques and notes: the report in list mode on the due
  // documents (the command the accounting side registers as "CekSenetVadeHatirlatmasi").
  void CekSenetHatirlatmaAc();

  // --- The report hooks and the report menu of the print buttons.
  // The report menu: "Yazdır", "Ön İzleme", "Email Olarak Gönder", "PDF Olarak Kaydet"
  // (Onizleme1Click), "Aktif Raporu Tasarla" (asarla1Click), "Ayarlar" (Ayarlar1Click). A
  // drop-down tool button's slot is its tool bar owner's name, "_" and the button's name.
  TPopupMenu *PopupOzelRapor = nullptr;
  TMenuItem *Yazdir1 = nullptr, *Onizleme1 = nullptr, *EmailOlarakGonder1 = nullptr, *PDFOlarakKaydet1 = nullptr,
            *asarla1 = nullptr, *Ayarlar1 = nullptr;
  void Onizleme1Click(TObject *Sender);
  void asarla1Click(TObject *Sender);
  void Ayarlar1Click(TObject *Sender);
  // Opens the report menu under a button that is no drop-down tool button (a card's push
  // button); ASlotAdi stands for the button's name in its slot key.
  void RaporMenusuAc(TControl *AButon, const QString &ASlotAdi);
  // The print button of the lists: the slot's report printed at once (slot file without
  // the "_" between the names).
  void ToolButtonRaporClick(TObject *Sender);
  // The report engine's parameters, printer and copies (DkRapor's events).
  void DkRaporGetParam(TObject *Sender, TComponent *&Component, QString &GValue, const QString &ParamStr);
  void DkRaporGetPrinterIndex(TObject *Sender, int &PrnIndex);
  void DkRaporGetPrinterCopies(TObject *Sender, int &Copies);
  // The report preview when it is the first form of the screen's list (the one activated
  // last), else nullptr: "Kapat" closes it in place of the program, "Gizle" hides nothing.
  TForm *OndekiRaporOnizlemesi() const;

protected:
  void WndProc(TMessage &Message) override;

private:
  // The report menu and the default reports (AnaFormRapor.cpp), with the report designer's
  // field lines.
  void RaporMenusuOlustur(const QStringList &AAlanSatirlari);
  // The slot of the report menu's button: key, slot file, default report and the form the
  // button belongs to; false without a button.
  bool RaporSlotuBul(QString &AAnahtar, QString &ASlot, QString &AVarsayilan, TComponent *&AForm);
  TControl *FRaporButonu = nullptr;
  QString FRaporSlotAdi;
  void CreateComponents();
  // The holder of the update blocks of the main database or of the file database.
  TJvMultiStringHolder *GuncellemeBloklari(bool ADosya);
  TMemo *HataMemosu();
  void CreateMenu();
  void CreatePanels();
  void OzelKodPaneliniOlustur();
  void GridMenuleriniOlustur();
  void BakiyePaneliniOlustur();
  TMenuItem *AddItem(TMenuItem *AParent, const QString &AName, const QString &ACaption,
                     void (TAnaF::*AClick)(TObject *) = nullptr, int ATag = 0);
  // Gives the menu items their registered commands (MenuKomutuKaydet).
  void KayitliKomutlariUygula();
  // The items whose registered command runs behind the main form's own handler (modes, checks).
  void ModluKomutlariBagla();
  void SMSProgramiCalistir(const QString &AParametre);
  // The grid menu's exports by the keys EXCEL and HTML (at every sign-in and when the grid
  // menu is made).
  void GridYetkiAyarla();
  // The open form of a class (nullptr when none is open).
  TForm *AcikForm(const QString &AClassName) const;
  // Hides every item but "Kapat" and the menus above it (before a sign-in); the first
  // rights pass shows those again that only waited for it.
  void MenuGirisOncesi();
  QList<TMenuItem *> FGirisOncesiGizlenen;
  // The items the last rights pass hid for standing under a hidden item; the next pass shows
  // them again before it decides.
  QList<TMenuItem *> FDaldaGizlenen;
  bool FStartupLoginDone = false;
  // FormCreate ran (FormDestroy undoes it).
  bool FOlusturuldu = false;
  bool FLoginDialogOpen = false;
};

extern TAnaF *AnaF;
// The last link state of a client workstation a notice was shown for (3 connected, 8
// dropped); the login sets 3.
extern std::int16_t SonClientDurumu;
