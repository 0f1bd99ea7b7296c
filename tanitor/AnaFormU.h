#pragma once
// TAnaF: Tanitor's single window. It signs in on the road of the command line, asks the
// user to confirm the legal notice, checks the settings of the notification channel,
// starts the queue worker, and carries the transfer list, the browser of the police road
// and the logs on its pages.
#include "dklib/core/general/DkMessagesU.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/Forms.h"

#include <QHash>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class QWidget;
class TADConnection;
class TAktarimYolu;
class TAction;
class TActionList;
class TBalloonHint;
class TButton;
class TDBMemo;
class TDataSet;
class TDataSource;
class TDateEdit;
class TDkChromium2;
class TDkFiltreLangCombo;
class TDkNotify2024;
class TDkKPassword;
class TDkMemoryData;
class TDKAbout;
class TDKFormHeader;
class TDKRXDBGrid;
class TEdit;
class TFileSearch;
class TGroupBox;
class THeaderControl;
class THeaderSection;
class TMenuItem;
class TPopupMenu;
class TImage;
class TJvFormStorage;
class TLabel;
class TMemo;
class TPageControl;
class TPanel;
class TRadioGroup;
class TSplitter;
class TStatusBar;
class TStringList;
class TTabSheet;
class TTimer;
class TToolBar;
class TToolButton;
class TZenvaraSirketGenel;
class ISrvShsYtkTml;
class TsSkinManagerDK;
struct TKPasswordData;
struct TMessage;

// Messages the main form posts to itself (and the library's WM_PROGRAMYUKLE, the start-up
// work after a login).
constexpr unsigned WM_GIRISBASLAT = 5121;      // start the login
constexpr unsigned WM_GELISTIRICIAC = 33025;   // open the developer tools (x high word, y low word)
constexpr unsigned WM_GELISTIRICIKAPAT = 33026; // close them

// The commands of the browser's context menu.
constexpr int CMD_GELISTIRICI_AC = 26501;
constexpr int CMD_GELISTIRICI_KAPAT = 26502;

// True until the first activation of the main form has started the login.
extern bool gIlkAktivasyon;
// The banner is not shown by itself: from creation until the start-up work has run, and
// after the user closed it.
extern bool gUyariGizli;
// A purge of the queue's old rows is due.
extern bool gEskiKayitSil;

namespace Tanitor {
// The legal notice: its lines joined by CR LF; the banner shows the first ten.
QString UyariMetni();
QString AfisMetni();
// The police web application's site root and the gendarmerie service's address, from
// [Adres] POLIS and JANDARMA of Settings/Ini/Tanitor.ini (the build's defaults without).
QString PolisAdresi();
QString JandarmaAdresi();
// A vehicle plate split into province code, letters and digits (PlakaAyir); false, with
// nothing set, when it is no Turkish plate.
bool PlakaAyir(const QString &APlaka, QString &AIl, QString &AHarf, QString &ARakam);
// Whether AUrl is a page of the police site: the site root is an https address, and AUrl
// is an https address of the root's host and port.
bool PolisSitesi(const QString &AUrl);
// Why the police site root cannot be used (none set, not https); empty when it can.
QString PolisAdresiHatasi();
// Why the police road does not send yet: the site root's fault, else the sign-in awaited.
QString PolisGirisiBekleniyor();
// A result text as OTEL_AKBS.ISLEM_MESAJ can hold it: a character the column's code page
// (WIN1254) lacks becomes "?" (one for each character, also one outside the basic
// plane), and the text is cut to the column's 500 characters.
QString SonucMetniSigdir(const QString &AMetin);
} // namespace Tanitor

class TAnaF : public TForm {
  Q_OBJECT
public:
  explicit TAnaF(TComponent *AOwner = nullptr);
  ~TAnaF() override;
  QString ClassName() const override { return QStringLiteral("TAnaF"); }

  // --- Form state.
  // The close query's answer: false until the browser reports it has none left.
  bool FCanClose = false;
  // The close sequence has started.
  bool FClosing = false;
  // The police web application has shown its home page in this run.
  bool KBSisLogin = false;

  // --- Components.
  TDKFormHeader *DKFormHeader1 = nullptr;
  TToolBar *ToolBar1 = nullptr;
  THeaderControl *HeaderControlMenu = nullptr;
  TStatusBar *StatusBar1 = nullptr;
  TPageControl *PageControl = nullptr;
  TTabSheet *TabSheetAktarimlar = nullptr;
  TTabSheet *TabSheetAktarimLoglari = nullptr;
  TTabSheet *TabSheetLog = nullptr;
  TTabSheet *TabSheetProgramci = nullptr;
  TTabSheet *TabSheetProgramci2 = nullptr;
  // "Aktarımlar": the transfer list over the browser, the developer-tools pane on the right.
  TGroupBox *GroupBoxAktarim = nullptr;
  TDKRXDBGrid *DKRXDBGrid1 = nullptr;
  TDkMemoryData *Musteri_M = nullptr;
  TDataSource *Musteri_S = nullptr;
  TPanel *PanelTarayici = nullptr;
  TDkChromium2 *DkChromium1 = nullptr;
  TButton *BtnYenile = nullptr;
  TSplitter *Splitter1 = nullptr;
  TPanel *DevTools = nullptr;
  TButton *BtnSeciliKaydiSil = nullptr;
  TLabel *LabelToplamKayit = nullptr;
  // Beside the count: why the listed rows wait (settings missing, the worker paused, the
  // road not ready), empty while they go.
  TLabel *LabelBeklemeNedeni = nullptr;
  // "Aktarım Logları": the filter bar, the log grid with its menu, the selected row's
  // message and the legend of the row colours.
  TPanel *PanelLogFiltre = nullptr;
  TDateEdit *DateEditGirisTarihi = nullptr;
  TDateEdit *DateEditCikisTarihi = nullptr;
  TEdit *EditOdaNo = nullptr;
  TEdit *EditAdi = nullptr;
  TEdit *EditSoyadi = nullptr;
  TDkFiltreLangCombo *ComboTur = nullptr;
  TDKRXDBGrid *DKRXDBGrid2 = nullptr;
  TDkMemoryData *LogSrc_M = nullptr;
  TDataSource *LogSrc_S = nullptr;
  TPopupMenu *PopupMenuLog = nullptr;
  TMenuItem *T1 = nullptr; // "Aktarım Listesine Taşı"
  TMenuItem *N1 = nullptr; // "İşlem Sonucu"
  TMenuItem *G1 = nullptr; // "Giriş Başarılı", tag 1
  TMenuItem *N2 = nullptr; // "Çıkış Başarılı", tag 2
  TMenuItem *N3 = nullptr; // "Çıkış İşlemi Yapılamadı", tag 3
  TMenuItem *G2 = nullptr; // "Giriş İşlemi Yapılamadı", tag 4
  TGroupBox *GroupBoxAciklama = nullptr;
  TDBMemo *MemoAciklama = nullptr;
  TPanel *ShapeTamamlanan = nullptr;
  TPanel *ShapeHatali = nullptr;
  TPanel *ShapeSilinen = nullptr;
  // "Log": the diagnostic log.
  TMemo *MemoLog = nullptr;
  // The legal notice, shown as a dialog.
  TPanel *PanelUyari = nullptr;
  TLabel *LabelUyari = nullptr;
  TImage *ImageUyari1 = nullptr;
  TImage *ImageUyari2 = nullptr;
  TButton *BtnOnayla = nullptr;
  TButton *BtnVazgec = nullptr;
  // The settings, shown as a dialog.
  TPanel *PanelLogin = nullptr;
  TLabel *LabelKullaniciAdi = nullptr;
  TLabel *LabelKullaniciSifresi = nullptr;
  TLabel *LabelKullaniciTCNo = nullptr;
  TEdit *EditKullaniciAdi = nullptr;
  TEdit *EditKullaniciSifresi = nullptr;
  TEdit *EditKullaniciTCNo = nullptr;
  TRadioGroup *RadioGrup_BildirimTuru = nullptr;
  TButton *BtnTamam = nullptr;
  TButton *BtnTema = nullptr;
  // The banner over the lower left corner.
  TPanel *sPanel5 = nullptr;
  TLabel *LabelAfis = nullptr;
  TImage *ImageAfisUyari = nullptr;
  TImage *Image1 = nullptr;

  TActionList *ActionList1 = nullptr;
  TAction *actDurdur = nullptr;
  TAction *actAyarlar = nullptr;
  TAction *actGizle = nullptr;
  TAction *actHakkinda = nullptr;
  TAction *actKapat = nullptr;
  TAction *actListele = nullptr;

  TTimer *TimerMusteriAktar = nullptr;
  TTimer *TimerUyariIcon = nullptr;
  TTimer *TimerUyariKontrol = nullptr;

  // The pop-up notices (410 × 120, colours 15921131 and 2695300, sound on, no menu).
  TDkNotify2024 *DkNotify1 = nullptr;
  TBalloonHint *JvBalloonHint1 = nullptr;
  TFileSearch *FileSearch1 = nullptr;
  TJvFormStorage *JvFormStorage1 = nullptr;
  TDkKPassword *DkKPasswordAKBS = nullptr;
  TDKAbout *DKAbout1 = nullptr;
  TsSkinManagerDK *sSkinManager1 = nullptr;
  // The company login of the company road: made and owned by the form on that road
  // ("DkZSG"), unless one is given before the form is created (not owned then).
  TZenvaraSirketGenel *DkZSG = nullptr;
  void SetDkZSG(TZenvaraSirketGenel *AValue);
  // The company road's first login after the start (the automatic and command-line
  // sign-in); false once it ran.
  bool IlkSirketGirisi = true;

  // The police road's console lists (freed when the program closes): the NAME=VALUE lines
  // of the last "dklog_" report, and its page objects, one "id=text" a line.
  std::unique_ptr<TStringList> ConsoleMsg;
  std::unique_ptr<TStringList> ConsoleObj;

  // --- Handlers and routines.
  void FormCreate(TObject *Sender);
  void FormActivate(TObject *Sender);
  void FormCloseQuery(TObject *Sender, bool &CanClose);
  // The settings are complete (a negative channel becomes 0 first).
  bool AyarlarTamam();
  // The police road (channel 0) is chosen.
  bool PolisYolu() const;
  // Applies the labels and the page layout of the chosen channel.
  void BildirimTuruUygula();
  void RadioGrup_BildirimTuruClick(TObject *Sender);
  // The settings dialog "Giriş Bilgileri".
  void AyarlariGoster();
  // Writes the settings to the form's settings file.
  void AyarlariKaydet();

  // The hotel road's login handler: an EAbort keeps the dialog open.
  void DkKPasswordAKBSOk(TKPasswordData &KPasswordData);
  void DkKPasswordAKBSCancel(TObject *Sender);
  // The staff key of a program-server client's user ("0" when none).
  QString KullaniciKontrol(const QString &UserName, const QString &UserPass);
  // The company road's connection steps after a company login; false when they stopped.
  bool DBBaglantiIslemleri();
  // "Şirket :" after the company road's connection.
  void SirketBasligiYaz();
  void HeaderControlMenuSectionClick(THeaderSection *Section);
  THeaderSection *BtnSirket() const;
  THeaderSection *BtnKullanici() const;

  // --- The queue worker.
  // The current row (AktifKayitAl): the only fields the roads read. CINSIYET carries 1 for
  // men and 2 for women on both roads; JAN_ULKE_ID is ULKE_ID as a number (0 when none).
  qint64 BLKODU = 0;
  QString TC_NO, BELGE_NO, ADI, SOYADI, BABA_ADI, ANNE_ADI;
  TDateTime DOGUM_TARIHI = 0;
  QString DOGUM_YERI, ULKE_KODU, PLAKA, ODA_NO;
  int ISLEM_TURU = 0;
  QString ULKE_ID;
  int CINSIYET = 0;
  TDateTime GIRIS_TARIHI = 0, CIKIS_TARIHI = 0;
  int MEDENI_HALI = 0;
  int JAN_ULKE_ID = 0;

  // Whether OTEL_AKBS holds rows of 90 days or more.
  virtual bool EskiKayitVarmi();
  // One transfer tick: reload, road, failure notice, with the timer off meanwhile.
  void TimerMusteriAktarTimer(TObject *Sender);
  // Reloads the pending rows into Musteri_M (validating each check-in row).
  void AktarimListesiYukle();
  // Hands the first pending row that this copy could claim to the chosen road.
  void AktarimYap();
  // Copies the list's current row into the current-row fields.
  void AktifKayitAl();
  // Records the result of the current row (in the list and in OTEL_AKBS). A result of
  // the row this copy holds claimed that cannot be written is kept and written at the
  // next ticks; the row is not sent again meanwhile.
  void IslemSonucYaz(const QString &Mesaj, int Kod);
  // The results kept because their writing failed, not yet in OTEL_AKBS.
  int BekleyenSonucSayisi() const { return int(FBekleyenSonuclar.size()); }
  // The failure notice after a tick.
  void HataBildir();
  // The roads of the two channels (owned; nullptr: the channel sends nothing).
  void SetAktarimYolu(bool APolis, std::unique_ptr<TAktarimYolu> AYol);
  TAktarimYolu *AktarimYolu(bool APolis) const;
  // The key of the row this copy holds claimed while its road works on it (0: none).
  qint64 TalepEdilenKayit() const { return FTalepKodu; }
  // "Durdur" / "Başlat".
  void actDurdurExecute(TObject *Sender);
  // "Seçili Kaydı Sil": the selected row recorded as removed by the user.
  void BtnSeciliKaydiSilClick(TObject *Sender);
  // A double click on a message of the list shows it whole.
  void DKRXDBGrid1DblClick(TObject *Sender);
  // The check of a check-in row's country before it enters the list.
  void Musteri_MBeforePost(TDataSet *DataSet);
  // What the check finds for a check-in row of result ASonuc and country code AKod whose
  // message and country id are AMesaj and AUlkeId: the changed ones are set.
  struct TUlkeBulgusu {
    bool MesajDegisti = false, UlkeDegisti = false;
    QString Mesaj, UlkeId;
  };
  TUlkeBulgusu UlkeDenetle(int ASonuc, const QString &AKod, const QString &AMesaj, const QString &AUlkeId) const;
  // The country tables: the police codes in the order of their ids, and the gendarmerie
  // lines "code=MEMBER=id" (the first with an empty code).
  std::unique_ptr<TStringList> PolisUlkeleri;
  std::unique_ptr<TStringList> JandarmaUlkeleri;
  // The same tables by code, made once with the lists: the police list's position by the
  // code in capitals, the gendarmerie id by the exact code (its first line).
  QHash<QString, int> FPolisSirasi;
  QHash<QString, QString> FJandarmaKimligi;

  // --- The police road (the web application driven in DkChromium1).
  // The main frame's address after the last completed load, and its HTML source with the
  // address, the HTTP status and the number of the start of the load it is the source of.
  QString WURL;
  QString MyPageSource;
  QString MyPageSourceAdresi;
  int MyPageSourceDurumu = 0;
  int MyPageSourceBaslangici = 0;
  // A load has completed since the last load start.
  bool WebBrowserLoadEnd = false;
  // The last read-back value (the text of a "dk=" dialog after its prefix, trimmed).
  QString WebConsoleMessage;
  // Page helpers: JavaScript in the main frame; a helper that fails shows its message and
  // abandons the running operation (EAbort).
  void JSCalistir(const QString &Code);
  void JSDegerAta(const QString &Id, const QString &Value);
  void JSFormGonder(const QString &Id);
  void JSTikla(const QString &Id);
  void JSYonlendir();
  void JSSonucGonder();
  // Reads the value of a script expression back: true for "1" or "true" (any case).
  bool JSDegerOku(const QString &Expression);
  void SayfaAc(const QString &Url);
  // Loads the police site root followed by AYol; a site root that is no https address is
  // not loaded (a diagnostic line and the status bar say so): false then.
  bool PolisSayfasiAc(const QString &AYol = QString());
  // Waits for the next completed or failed load (at most PolisSayfaZamanAsimi); a paused
  // worker abandons the running operation.
  void SayfaYuklenmesiniBekle();
  // The sign-in form of the web application filled with the settings.
  void PolisGirisDoldur();
  // Sends the current row on the police road.
  void PolisAktar();
  // Completed loads of the main frame in this run, and the load whose source MyPageSource
  // holds (0: none); the loads of the main frame started in this run.
  int YuklemeSayaci = 0;
  int MyPageSourceYukleme = 0;
  int YuklemeBaslangici = 0;
  // How long a read-back waits for its answer, and a submission for the application's
  // answer dialog, in milliseconds.
  int PolisOkumaZamanAsimi = 10000;
  int PolisSonucZamanAsimi = 15000;
  // How long a page load is waited for, and the search's result in the page's source, in
  // milliseconds.
  int PolisSayfaZamanAsimi = 30000;
  int PolisAramaZamanAsimi = 11000;
  // The clock of the road's waits, in milliseconds (empty: the system's steady clock); the
  // tests set one they can advance, so that a wait that runs out passes at once.
  std::function<qint64()> PolisSaati;
  qint64 PolisSimdi() const;
  // An identity number as the add-guest page's grid shows it (">12******901<").
  static QString MaskeliNumara(const QString &ANumara);
  // The browser's reports, handled on the form's own turn: a completed load of the main
  // frame, a console line, the text of a page dialog, the source of load AYukleme.
  void PolisSayfaYuklendi(const QString &AUrl, int AHttpStatusCode);
  void PolisKonsolMesaji(const QString &AMesaj);
  void PolisDiyalogMetni(const QString &AMetin);
  void PolisSayfaKaynagi(int AYukleme, const QString &AKaynak);

  // --- The gendarmerie road (the web service ISrvShsYtkTml).
  // A new service proxy for the service's address, the previous one released.
  void JandarmaServisOlustur();
  // Sends the current row on the gendarmerie road.
  void JandarmaAktar();
  std::shared_ptr<ISrvShsYtkTml> FJandarmaWebService;
  // How long one call of the service may take, in milliseconds.
  int JandarmaZamanAsimi = 60000;

  // --- The logs.
  // Lists the transfer log by the filter bar.
  void LogListele();
  // "İşlem Sonucu" opens: only the two items of the selected row's kind stay visible.
  void IslemSonucuMenusuHazirla();
  // An item of "İşlem Sonucu": the selected row gets the result AKod and its fixed text.
  void IslemSonucuDuzelt(int AKod);
  // "Aktarım Listesine Taşı": a failed or removed row goes back into the queue.
  void AktarimListesineTasi();
  // A diagnostic line on the page "Log" (only while it is shown); AYer is the fixed
  // number of the calling step.
  void LogYaz(int AYer, const QString &AMetin);

  // The banner.
  void AfisGoster(bool AGoster);
  void Image1Click(TObject *Sender);
  void PageControlChange(TObject *Sender);

  // The developer tools of the browser.
  bool GelistiriciAcik() const;
  void GelistiriciAc(int AX, int AY);
  void GelistiriciKapat();

  // "Kapat": saves the settings and ends the own process at once.
  void actKapatExecute(TObject *Sender);

protected:
  void resizeEvent(QResizeEvent *AEvent) override;

private:
  // Runs AIs on the form's next turn of the event loop while the form is still whole (the
  // browser reports while it goes, too). A step a page helper abandoned ends there; another
  // error goes to the diagnostic log.
  static void SonrakiTurda(const QPointer<QObject> &AForm, std::function<void(TAnaF *)> AIs);
  void CreateComponents();
  void CreateActions();
  void CreatePages();
  void CreateLogSayfalari();
  void CreateUyariPaneli();
  void CreateLoginPaneli();
  void CreateAfis();
  void TarayiciHazirla();
  void WmGirisBaslat(TMessage &Message);
  void WmAktarimBaslat(TMessage &Message);
  void WmGelistiriciAc(TMessage &Message);
  void WmGelistiriciKapat(TMessage &Message);
  // The login of the road (true when it was done).
  bool GirisYap(bool AIsLogout);
  // The transfer group above the browser, or filling the page.
  void AktarimGrubuYerlestir(bool AUstte);
  void DurumYaz(const QString &AText);
  void SifreyiOku();
  // The program's loop ends (the end of the session, Ctrl+C): the settings are written as
  // "Kapat" writes them, once they were read.
  void DonguBitti();
  bool FOlusturuldu = false;
  bool FAyarlarOkundu = false;
  // Where the browser's context menu was opened (in the view's coordinates).
  QPoint FMenuNoktasi;
  bool FCommitIptalEdildi = false;
  std::unique_ptr<TAktarimYolu> FPolisYolu;
  std::unique_ptr<TAktarimYolu> FJandarmaYolu;
  // The worker's own state.
  void CreateAktarimListesi();
  void UlkeListeleriniHazirla();
  // Claims the row for this copy: taken, held by another copy, or no longer pending.
  enum class TTalep { Alindi, Tutuluyor, Bitmis };
  TTalep KayitTalepEt(qint64 AKod);
  // Gives a claim that got no result back (the row stays pending).
  void TalebiBirak();
  // The timer on again, unless a tick is running (it switches the timer on itself).
  void ZamanlayiciAc();
  // Why the listed rows wait, shown under the list while it holds rows.
  void BeklemeNedeniYaz(const QString &AMetin);
  // The reason line to the list's right edge, the bar as high as its lines.
  void BeklemeNedeniYerlestir();
  // The connection of the claims: Zenvara_DB's database and user, a short lock wait.
  TADConnection *FTalepDB = nullptr;
  qint64 FTalepKodu = 0;
  bool FTikSuruyor = false;
  // A result the service or the application gave whose writing failed: kept until it is
  // written (the row is not sent again meanwhile).
  struct TBekleyenSonuc {
    qint64 BlKodu = 0;
    int Kod = 0;
    QString Mesaj;
    QDateTime Zaman;
  };
  QList<TBekleyenSonuc> FBekleyenSonuclar;
  bool SonucBekliyor(qint64 AKod) const;
  // Writes the kept results (each in a claim of its row) and shows them in the list.
  void BekleyenSonuclariYaz();
  void BekleyenSonuclariGoster();
  // Writes a result in the claim's transaction and commits it (raises on failure, the
  // claim rolled back).
  void TalepliSonucuYaz(qint64 AKod, int ASonuc, const QString &AMesaj, const QDateTime &AZaman);
  // Rows whose submission this copy made in this run without getting its answer, with
  // the kind submitted (1 check-in, 2 check-out): a later search or refusal that shows
  // the submission went through records it as done.
  QHash<qint64, int> FCevapsizGonderimler;
  bool FDogrulamaKapali = false;
  // --- The police road's own state.
  // Its handlers on the inner browser component (before the control is loaded).
  void PolisTarayiciHazirla();
  // Processes messages until AKosul holds (true) or AMs milliseconds passed (false); a
  // paused worker or the close abandons the running operation.
  bool PolisBekle(const std::function<bool()> &AKosul, int AMs);
  // The value of a script expression, read back through a numbered "dk=" dialog.
  QString JSDegerIste(const QString &AIfade);
  // Clicks the confirmation box's default button after the blind wait and waits for the
  // answer dialog of this row's submission (1 check-in, 2 check-out).
  void PolisOnayla(int AIslem);
  // Loads of the main frame that failed (no page came) in this run.
  int FYuklemeHatalari = 0;
  // The completed loads whose source has not come yet: the number of their start, their
  // HTTP status and address.
  struct TYukleme {
    int Baslangic = 0;
    int Durum = 0;
    QString Adres;
  };
  QHash<int, TYukleme> FYuklemeler;
  // The number of the last read-back asked, and the answer that came for it.
  int FOkumaNo = 0;
  int FCevapNo = 0;
  QString FOkumaCevabi;
  // The submission waiting for its answer dialog: its kind (0: none) and row, whether the
  // answer came and why recording it failed.
  int FBeklenenIslem = 0;
  qint64 FBeklenenKayit = 0;
  bool FSonucGeldi = false;
  QString FSonucHatasi;
};

extern TAnaF *AnaF;
