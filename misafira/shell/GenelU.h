#pragma once
// Unit Genel: the routines every form of the hotel program shares.
//  - open-form routines: FormAc, FormAcModal, FormHazirla (GenelFormAc.cpp);
//  - document numbers and the logs: SayiDoldur, EvrakNoOlustur, SayacNoAl, SilmeLoguYaz,
//    EFaturaLogYaz, OnlineRezLogYaz (GenelSayacLog.cpp);
//  - the province and district table (GenelIlIlce.cpp), the start with the desktop session
//    (GenelBaslangic.cpp) and the queue of SQL checks TSqlKontrolExecute (GenelSqlKontrol.cpp);
//  - the duplicate-record finder MukerrerKayitKontrol (GenelMukerrer.cpp), the taxpayer
//    check EFaturaMukellefKontrol (GenelEFatura.cpp), the special-code picker OzelKodSec
//    (GenelOzelKod.cpp) and the small routines of GenelAraclar.cpp;
//  - the identity notifications queued for Tanitor in OTEL_AKBS: AKBSAktar, the status
//    texts, the running-program test and the start of Tanitor (GenelAKBS.cpp).
#include "dklib/controls/DkGenelFormGoster.h"
#include "platform/db/FieldTypes.h"
#include "platform/rtl/Classes.h"
#include "platform/ui/Graphics.h"
#include "platform/vcl/Component.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

class QFont;
class TADConnection;
class TColumn;
class TMenuItem;
class TComboBox;
class TControl;
class TDataSet;
class TDataSetModel;
class TDBGrid;
class TDkFiltreMultiEdit;
class TDkMemoryData;
class TDkSpeedButton;
class TForm;
class TImageList;

// The key chosen in a modal search dialog (0: none); the caller reads it and sets it
// back to 0.
extern long double SecilenBlKodu;
// The key of the record a list asks a card to open (0: none); the card reads it and sets it
// back to 0.
extern long double AcilacakKayitKodu;
// The taken guest's or current account's name (ADI, a blank, SOYADI) and the account's
// trade name UNVANI, beside SecilenBlKodu.
extern QString SecilenAdSoyad;
extern QString SecilenUnvan;
// Set by the stay card while it waits for the guest card (opened modally) to create the
// guest of its current guest line; the room key and bed number that line is to get (0:
// none). The guest card reads them; the stay card clears them.
extern bool MisafirKartiRezden;
extern qint64 SecilenOdaKodu;
extern int SecilenYatakNo;
// Requests other front-office windows hand to the stay card (0: nothing asked); set just
// before the card is opened, cleared by the card.
//  - AcilacakRezKodu -2: start a new stay when the card loads its defaults.
//  - CizelgeRezIstegi: arrival, departure, room and bed of a new stay in one bed (the
//    reservation chart); used when all four are above 0.
extern long double AcilacakRezKodu;
struct TCizelgeRezIstegi {
  double GelisTarihi = 0;
  double GidisTarihi = 0;
  double OdaKodu = 0;
  int YatakNo = 0;
};
extern TCizelgeRezIstegi CizelgeRezIstegi;
// The workstation's message kind (1 message box, 2 balloon on the control), from
// ayar.ini MESAJ_TIPI.
extern std::int16_t GenelMesajTipi;

// The group forms: the kind of the groups they show ("CARI" current accounts, "KASAHR"
// cash movements), the parent group of the sub-group form, a group name waiting to be
// inserted when a group form opens (the forms clear it when they close), and whether group
// rows were saved since the group form last told the open forms to reload their lists.
extern QString GrupEntegrasyon;
extern QString SeciliGrupAdi;
extern QString BekleyenGrupAdi;
extern bool GruplarDegisti;

namespace Genel {

// ---------------------------------------------------------------------------------------
// Open-form routines.

// Opens (or shows again) a form of FClass as an MDI child of the main form through the
// general component's FormGoster, with the main form's rights check, header colours, tab
// bar and filter-extension popup; then prepares it (FormHazirla).
void FormAc(const TFormClass &FClass, TForm *&Form, bool Showing = true, bool MultiCreate = false,
            std::int16_t MultiCreateDurumKodu = -1, bool SinirsizMultiForm = false);
// Opens a form for modal use: created (or found) and prepared but not shown. With Modal
// false the caller shows it, reads what it needs, clears the variable and frees the form
// (0 is returned); with Modal true it is shown modally, freed, the variable cleared and
// the modal result returned.
int FormAcModal(const TFormClass &FClass, TForm *&Form, bool Modal, bool MultiCreate = false,
                std::int16_t MultiCreateDurumKodu = -1, bool SinirsizMultiForm = false);
// The same for a form variable of the form's own class.
template <class T>
void FormAc(T *&Form, bool Showing = true, bool MultiCreate = false, std::int16_t MultiCreateDurumKodu = -1,
            bool SinirsizMultiForm = false) {
  TForm *F = Form;
  FormAc(FormClassOf<T>(), F, Showing, MultiCreate, MultiCreateDurumKodu, SinirsizMultiForm);
  Form = static_cast<T *>(F);
}
template <class T>
int FormAcModal(T *&Form, bool Modal, bool MultiCreate = false, std::int16_t MultiCreateDurumKodu = -1,
                bool SinirsizMultiForm = false) {
  TForm *F = Form;
  const int R = FormAcModal(FormClassOf<T>(), F, Modal, MultiCreate, MultiCreateDurumKodu, SinirsizMultiForm);
  Form = static_cast<T *>(F);
  return R;
}
// Prepares a newly shown form: header colours and caption, the record navigators' user
// buttons and the main navigator, the tool bar.
void FormHazirla(TForm *Form);

// The database folder "Database_FB/" under the program folder (made when missing).
QString VeritabaniDizini();

// ---------------------------------------------------------------------------------------
// Small routines.

// For the i-th control (from 0): Left := i * 80 when SolaDiz; then Visible := flag i when
// Gorunurluk, else Enabled := flag i. A control without a flag is left as it is.
void ButonlariDuzenle(const QList<TControl *> &Butonlar, const QList<bool> &Durumlar, bool Gorunurluk,
                      bool SolaDiz);

// The twelve month names ("Ocak" .. "Aralık") and the seven day names from Monday
// ("Pazartesi" .. "Pazar").
extern const QStringList AyAdlari;
extern const QStringList GunAdlari;

// The text of a document kind: 1 "e-Fatura", 2 "e-Arşiv"; any other kind leaves Metin as
// it is.
void EBelgeTuruMetni(int Tur, QString &Metin);
// Minutes as weeks, days, hours and minutes ("1 Hafta 2 Gün 3 Saat 4 Dakika"), the parts
// of 0 left out; 0 minutes (or fewer) give "".
void SureMetni(qint64 Dakika, QString &Metin);
// BLOKEAKTIF of the room whose ODABLKODU is OdaKodu; 0 when there is no such room or the
// column is empty. Runs on the data module's Genel_Q; errors pass to the caller.
int OdaBlokeAktifMi(const QString &OdaKodu);
// The N-th part (from 1) of the text split at "=", trimmed; "" when there is none.
void EsittirParcasi(const QString &Metin, int N, QString &Parca);
// True when the alias is the default e-invoice mailbox alias (letter case ignored).
bool VarsayilanPostaKutusuMu(const QString &Etiket);
// The default e-invoice mailbox alias of the revenue administration (a setting of the
// build, MISAFIRA_DEFAULT_MAILBOX_ALIAS).
QString VarsayilanPostaKutusu();
// The country list (code, a blank, the name): the main form's "Ulkeler", else the
// built-in one. UlkeAdiBul gives the name of the first line whose code equals the trimmed
// code, UlkeKoduBul the code of the first line whose name equals the trimmed name; the
// out text stays as it is when none matches.
void UlkeAdiBul(const QString &Kod, QString &Ad);
void UlkeKoduBul(const QString &Ad, QString &Kod);
// Folders, made when missing: "Settings/Ini/" beside the program file, and the user's
// temporary folder + "EFatura_PDF/".
void AyarIniDizini(QString &Dizin);
void EFaturaPDFDizini(QString &Dizin);
// The width (text width of "A".."Z" and "a".."z" divided by 52) and the height of the
// average character of the font.
void OrtalamaKarakterBoyu(const QFont &Font, QSize &Boyut);
// Asks for a text in a small dialog centred on the screen ("Tamam", "Vazgeç"); true and
// the edit's text (at most 255 characters) on OK, Deger unchanged otherwise.
bool MetinSor(const QString &Baslik, const QString &Soru, QString &Deger);
// Only for the administrator: each combo's list becomes " ", the database administrator
// ("sa" on MS SQL Server, "SYSDBA" on Firebird) and every USERNAME of PERSONEL.
void KullaniciFiltreDoldur(const QList<TComboBox *> &Combolar);
// The button takes the image list; when every row of the grid is selected the selection
// is cleared and the button shows SecimYokResmi, else every row is selected and it shows
// SecimVarResmi.
void GridTumunuSec(TDkSpeedButton *Buton, TDBGrid *Grid, TImageList *Resimler, int SecimYokResmi,
                   int SecimVarResmi);
// Copies rows of Query into Hedef (opened when closed, emptied when Bosalt), every field
// with a namesake in Hedef as text. TumKayitlar: every row from the first, each posted;
// otherwise one row for the current record, left unposted.
void MemoryDataVeriAktar(TDataSet *Query, TDkMemoryData *Hedef, bool Bosalt, bool TumKayitlar);
// Closes, reopens and empties each memory dataset.
void MemoryDataSifirla(const QList<TDkMemoryData *> &Tablolar);
// Mode 0 keeps the edit's checked values under Anahtar in the main form's local settings
// (and saves them); mode 1 checks the values kept there again.
void FiltreDegeriSakla(TDkFiltreMultiEdit *Edit, int Mod, const QString &Anahtar);

// The item list and the value list of a list-like control, wherever the control keeps
// them: a combo's Items, a filter combo's or data-aware combo's Values, a language combo's
// FieldList, a multi-choice edit's DK_Items and DK_Values, or the published lists
// "ComboItems" and "ComboValues" of a web filter edit.
struct TFiltreListeleri {
  TStrings *Items = nullptr;
  TStrings *Values = nullptr;
  QObject *Nesne = nullptr; // the control whose published lists are written
  QString ItemsAdi, ValuesAdi;
  bool Bulundu() const { return Items || !ItemsAdi.isEmpty(); }
  void Ekle(const QString &Item, const QString &Value);
};
// The item list of a combo box (nullptr for other controls).
TStrings *ListeOzelligi(TComponent *Combo);
// The name of a control's published value list: "Values", else "FieldList"; "" for none.
QString DegerListesiAdi(TComponent *Combo);
TFiltreListeleri FiltreListeleriniBul(TComponent *Kontrol);
// Empties both lists; with BosEkle one empty entry in each.
void FiltreListeleriniTemizle(TFiltreListeleri &Listeler, bool BosEkle);
// When Doldur and the combo's lists are found: emptied (one empty entry first when
// IlkBos), then "Tümü" (""), "Hayır" ("0", with HayirEkle or without the e-archive
// entry), "e-Fatura" ("1") and, with EArsivEkle, "e-Arşiv" ("2").
void EBelgeFiltreDoldur(bool Doldur, bool EArsivEkle, TComponent *Combo, bool HayirEkle, bool IlkBos);

// One field of a memory dataset built at run time and the grid column that shows it.
struct TDataSetField {
  TFieldType AFieldClass = ftUnknown;
  QString FieldName;
  int Size = 0;
  // The column template (nullptr: the field has no column); kept by Sablon.
  TColumn *Colums = nullptr;
  int Tag = 0;
  std::unique_ptr<TDataSetModel> Sablon;
  TDataSetField();
  TDataSetField(TDataSetField &&) noexcept;
  TDataSetField &operator=(TDataSetField &&) noexcept;
  ~TDataSetField();
};
using TCreateDataSetField = std::vector<TDataSetField>;
// Adds an entry (Tag 0) with a column template: the caption as title, the field name,
// colour, width (64 for 0), alignments and visibility (hidden when the caption is empty
// after trimming); Sayi grows by one. Returns the new entry.
TDataSetField &DinamikAlanEkle(TCreateDataSetField &Alanlar, int &Sayi, TFieldType AlanSinifi,
                               const QString &AlanAdi, int Boyut, const QString &Baslik, int Genislik,
                               TColor Renk, TAlignment BaslikHizasi, TAlignment Hizasi, bool Gorunur);
// In one column update of the grid: with Temizle the grid's columns and the dataset's
// fields go (the dataset closed); then one field per entry on the closed dataset and one
// grid column per entry with a template.
void DinamikAlanlariOlustur(TDkMemoryData *Tablo, TDBGrid *Grid, const TCreateDataSetField &Alanlar,
                            bool Temizle);

// ---------------------------------------------------------------------------------------
// Duplicate records, taxpayers and special codes.

// The new record of DataSet (a card in insert state) against the stored rows of Tablo
// (key column KodAlani above 0, not Kod): a stored row is a duplicate when every AND
// column matches, or any OR column that has a value does, compared upper-case with the
// Turkish letters as their plain capitals. One duplicate is asked about, several are
// listed ("Mükerrer Kayıtlar"); true when the user does not want to go on (the save stops).
// Basliklar name the AND, OR and list-only columns in that order. Database errors pass
// to the caller.
bool MukerrerKayitKontrol(TDataSet *DataSet, const QString &Tablo, const QString &KodAlani, double Kod,
                          const QStringList &VeAlanlari, const QStringList &VeyaAlanlari,
                          const QStringList &ListeAlanlari, const QStringList &Basliklar);
// The detail text of one duplicate: the key line, then one line per column with its
// caption and the row's value.
QString MukerrerKayitBilgisi(TDataSet *Kayit, const QString &KodAlani, const QStringList &Alanlar,
                             const QStringList &Basliklar);

// False when the marker file "NotEStateCustomerQuery.txt" is in the program folder: the
// online taxpayer query is not used then.
bool EDevletSorguAktif();
// Whether VergiNo belongs to a registered e-invoice user (EArsiv: asked for an e-archive
// invoice). YedekKontrol: when the online query fails, the current accounts with that tax
// number decide; Bildir: a registered number is announced by a notice of the main form.
bool EFaturaMukellefKontrol(bool EArsiv, const QString &VergiNo, bool YedekKontrol, bool Bildir);

// Lets the user pick one of the values column Alan of Tablo holds (EkSart: a further
// condition, " AND ..."; all three are program texts) in the main form's special-code
// panel; the chosen value goes into the column of Query (put in edit state) or, without a
// query, into the text of Kontrol.
void OzelKodSec(TForm *Owner, TDataSet *Query, const QString &Tablo, TControl *Kontrol, const QString &Alan,
                const QString &EkSart);

// ---------------------------------------------------------------------------------------
// Identity notifications. Misafira only queues them: one row per guest in OTEL_AKBS, which
// the tray program Tanitor reads, delivers and marks with its result (ISLEM_SONUC).

// Queues the stay's guests for the check-in (Giris, ISLEM_TURU 1) or check-out notification
// (ISLEM_TURU 2). Guests with missing data (or values longer than the queue's columns) stop
// it with a message before anything is queued; a guest already queued for check-in is listed
// and skipped; a check-out is queued every time. Offers to start Tanitor when it is not
// running. True only when rows were written and committed. Shows its own messages; an error
// while the rows are written is rolled back and shown (false); errors of the queries before
// pass to the caller.
bool AKBSAktar(bool Giris, qint64 BlRzKodu);
// The status text of a result code ISLEM_SONUC (0 to 5); any other code leaves Metin as
// it is.
void AKBSIslemSonucMetni(int Kod, QString &Metin);
// True when a running process of this user has an executable of this file name (letter
// case ignored); a trailing ".exe" of the name is not part of the program's name here.
// False for an empty name or when the process list cannot be read.
bool ProgramCalisiyorMu(const QString &DosyaAdi);
// The file of Tanitor in the program folder (found ignoring letter case); the path it would
// have when there is none.
QString TanitorDosyasi();
// Starts Tanitor with "-misafira -" and the program's version text, without waiting for
// it. True when it started; false when the file is missing, is no program, or cannot be
// started.
bool TanitorCalistir();

// ---------------------------------------------------------------------------------------
// Document numbers and logs.

// The value's shortest decimal text, padded on the left with "0" to Width characters
// when Width is above 0; a longer text is never cut.
void SayiDoldur(int Width, long double Value, QString &Text);
// The number of SayiMetni (0 when it is none) padded to Basamak digits, with SabitMetin
// before it when Taraf is "SOL" (any case), else after it.
void EvrakNoOlustur(const QString &SabitMetin, const QString &SayiMetni, int Basamak, const QString &Taraf,
                    QString &Sonuc);
// The next number of the module's counter (SAYAC_TANIM): the prefix BASEK, the number
// OTONO padded with "0" to BSMKSAYI digits, the suffix SONEK; the counter is raised by
// one in the same statement, so that no two workstations take the same number. "0" for
// a module without a counter. Runs on the data module's Ana_DB. With AKaydet the raise
// is committed at once; without it, it stays in the connection's open transaction, to be
// committed with the record that takes the number (or rolled back with it, which leaves
// the number for the next record). A counter that another workstation's open transaction
// holds is waited for at most SayacBeklemeSuresi seconds; then the Turkish message is
// raised (an Exception).
void SayacNoAl(const QString &Modul, QString &Sonuc, bool AKaydet = true);
// The same on another connection (a connection of a background thread).
void SayacNoAl(TADConnection *Connection, const QString &Modul, QString &Sonuc, bool AKaydet = true);
// Seconds a counter held by another workstation is waited for (5).
extern int SayacBeklemeSuresi;
// The message of a counter that stayed held.
QString SayacMesgulMesaji();
// One DELETE_LOG row for the record DataSet deletes, in DataSet's transaction, with the
// signed-in user, the computer name (at most 15 characters) and the server's date and
// time; committed by the rules of the data module's DelLog_Ds. Errors pass to the caller.
void SilmeLoguYaz(TDataSet *DataSet, const QString &Tablo, const QString &Islem, const QString &Kodu,
                  const QString &Aciklama);
// One EFATURA_LOG row (MODUL 4, the first 100 characters of Mesaj), committed; errors
// pass to the caller. Safe from a background thread: the callers take turns, and off the
// user-interface thread it writes through a connection (made from gDkThreadDBParams and
// gDkThreadStrParams) and a statement builder of its own.
void EFaturaLogYaz(const QString &Mesaj, int LogTipi);
// One line at the top of the online channel's log "OnlineOtelRezervasyon/Log.txt" in the
// program folder ("Bilgi" for kind 0, "Hata" for kind 1); the 500th line moves the whole
// log into "Arsiv/<yyyymmddhhnn>.txt" (a name already taken gets "_2", "_3", ...) and
// leaves Log.txt empty. Files are written whole; file errors pass to the caller.
void OnlineRezLogYaz(int Tur, const QString &SinifAdi, const QString &MetodAdi, const QString &Metin);
// Several lines at once, in their order, as that many single lines would be written; the
// file is read and written once (and once per archive).
struct TOnlineRezLogSatiri {
  int Tur;
  QString SinifAdi, MetodAdi, Metin;
};
void OnlineRezLogYaz(const QList<TOnlineRezLogSatiri> &Satirlar);

// ---------------------------------------------------------------------------------------
// Provinces and districts, start with the session.

// "<plate>,<PROVINCE>=<number>-<DISTRICT>", one line per district (939 lines), built by
// IlIlceTablosuYukle.
extern TStringList *IlIlceListesi;
// Builds IlIlceListesi (once; a second call rebuilds it).
void IlIlceTablosuYukle();
// One entry per province in table order: its name into Iller, its plate into Plakalar.
void IlListesiDoldur(TStrings *Iller, TStrings *Plakalar);
// The districts of the plate (none for an empty plate): names and numbers.
void IlceListesiDoldur(TStrings *Ilceler, TStrings *Numaralar, const QString &Plaka);
// Refills the district combo from the province chosen in the province combo (each
// combo's value list is its published list "Values", else "FieldList").
void IlceComboDoldur(TComponent *IlCombo, TComponent *IlceCombo);
// Registers a program to start with the session: the value Ad = Deger under the Run key
// (RunOnce with Bir_Kez) of the registry, and an autostart entry of the desktop.
void WindowsBaslangicKaydet(const QString &Ad, const QString &Deger, bool Bir_Kez);

// The filter panel's customisation (GenelFiltre.cpp). FiltreOzellestir opens the filter
// customisation form for a user-added filter control (nothing for any other control);
// FiltreOzelKriterEkle offers the fields of the list's query for a new custom filter box
// of the scroll box, FiltreOzelKriterSil the boxes there to remove one.
void FiltreOzellestir(TComponent *Control);
void FiltreOzelKriterEkle(TDataSet *Ds, class TScrollBox *ScrBox, class TDkLangComboBox *ComboSira,
                          TKeyPressEvent KeyPress, const QStringList &TableDizi, const QStringList &FiltreGrupDizi,
                          const QStringList &Haric);
void FiltreOzelKriterSil(class TScrollBox *ScrBox);

// The group form TK_GenelGrupF on the groups of the kind Entegrasyon ("CARI", "KASAHR"); a
// given menu item titles it.
void GenelGrupAc(const QString &Entegrasyon, TMenuItem *MenuItem = nullptr);
// The code-change form for the kind KodTipi ("CARI") and the present code Kod, shown modally
// and freed; its modal result (mrOk once the code was changed).
int KodDegistirFormuAc(const QString &KodTipi, const QString &Kod, int ImageIndex = -1, qint64 BlKod = -1);
// Opens the sub-group form on the sub-groups of group GrupAdi of that kind.
void GenelAltGrupAc(const QString &Entegrasyon, const QString &GrupAdi, TMenuItem *MenuItem = nullptr);

} // namespace Genel

// ---------------------------------------------------------------------------------------
// The queue of SQL checks that dataset rules collect while a record changes and run in
// the record's transaction when it is saved.

struct TDataSqlKontrolExecute {
  TDataSet *DataSet = nullptr;
  QString SqlStr;
  int SIRA = 0;
};

class TSqlKontrolExecute : public TComponent {
public:
  explicit TSqlKontrolExecute(TComponent *AOwner = nullptr);
  ~TSqlKontrolExecute() override;
  QString ClassName() const override { return QStringLiteral("TSqlKontrolExecute"); }

  // Raises SIRA and appends the statement of the dataset.
  void Add(TDataSet *ADataSet, const QString &ASqlStr);
  // AIndex below 0: every entry of the dataset; otherwise the entry at AIndex when it is
  // the dataset's.
  void Delete(TDataSet *ADataSet, int AIndex);
  // Takes the dataset's entries out, sets SIRA to 0, and runs them in the order added as
  // one script in Connection's transaction (committed when Commit). A failing statement
  // raises the database error; statements that cannot run (no open connection, no general
  // component) raise too. Either way the entries are already out of the queue.
  void Execute(TADConnection *Connection, TDataSet *ADataSet, bool Commit);

  int SIRA = 0;
  const std::vector<TDataSqlKontrolExecute> &FKontrolList() const { return FList; }

private:
  std::vector<TDataSqlKontrolExecute> FList;
};

extern TSqlKontrolExecute *gSqlKontrolExecute;
