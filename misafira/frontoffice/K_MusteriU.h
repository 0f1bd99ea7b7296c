#pragma once
// TK_MusteriF: the guest card (header "Misafir Kayıt"), the one form that inserts, edits and
// deletes the hotel's guests (table MUSTERI) and holds the table's save and delete rules.
// It shows one guest at a time in Musteri_Ds on two pages: "Hızlı Misafir Kaydı" with what
// the authorities' notifications need, and "Detaylı Misafir Kaydı" with every column but
// the passport, the carried keys and the audit columns.
//
// The card is an ordinary window: the open-form routines show it as a child of the main
// form (Genel::FormAc) or modally (Genel::FormAcModal). The load-defaults message (5120)
// loads the special-code captions and the nationality list and shows an empty card; the
// caller then opens a guest with MisafirKartAc. "Bul" picks a guest in the guest search
// dialog. A save is one unit of work, committed after the post; the rules that refuse an
// operation show their message and abort it.
//
// Opened by the stay card for a new guest (MisafirKartiRezden set), the card skips its
// automatic sizing and, after saving, writes the guest into the stay card's current guest
// line, which the stay card shows it through MisafirKartiRezSatirlari.
//
// K_MusteriF holds the open card (nullptr once it is closed).
#include "dklib/controls/DkFormBaseU.h"

#include <QString>

#include <array>
#include <functional>

class TAction;
class TActionList;
class TButton;
class TDataSet;
class TDataSource;
class TDBCheckBox;
class TDBDateEdit;
class TDBEdit;
class TDBText;
class TDKFormHeader;
class TDkAdQuery;
class TDKKimlik;
class TDkDBBtnEdit;
class TDkDBComboBox;
class TDkDBNavigator;
class TGroupBox;
class TLabel;
class TPageControl;
class TPanel;
class TTabSheet;

// The guest lines of the stay the stay card shows (REZERVASYON_MUSTERI rows of its current
// stay) and that stay's key; Satirlar nullptr when there is no stay card.
struct TMisafirRezSatirlari {
  TDataSet *Satirlar = nullptr;
  qint64 BlRzKodu = 0;
};
// Set by the stay card while it exists; unset (or giving no lines) nothing is handed over.
extern std::function<TMisafirRezSatirlari()> MisafirKartiRezSatirlari;

class TK_MusteriF : public TDkFormBaseKytF {
  Q_OBJECT
public:
  static constexpr int OzelKodSayisi = 3;

  explicit TK_MusteriF(TComponent *AOwner = nullptr);
  ~TK_MusteriF() override;
  QString ClassName() const override { return QStringLiteral("TK_MusteriF"); }

  // Opens the guest with that key (0 or a key of no guest: an empty card, ready for a new
  // one) and takes the header's title as the window caption.
  void MisafirKartAc(long double BlKodu);
  // "Kimlik Tarama": the scanner program of the workstation's KIMLIKYOL reads a document
  // and its fields are copied into the guest by their kind.
  void KimlikTaramaExecute();
  TDKKimlik *DKKimlik1 = nullptr;

  // Writes the saved guest into the stay's guest lines: a first line of the stay makes him
  // its room owner, a line of the stay that already has another guest gives him a new
  // line, otherwise his own line (or the current one) gets him; the room and bed waiting
  // in SecilenOdaKodu and SecilenYatakNo go with him. The line is posted.
  static void RezMisafirSatiriYaz(TDataSet *Satirlar, qint64 BlRzKodu, qint64 Misafir, const QString &Adi,
                                  const QString &Soyadi);

  TDKFormHeader *DkFormHeader1 = nullptr;
  TDBText *DBTextBLKODU = nullptr;      // the key in the header
  TDBText *DBTextADSOYAD_STR = nullptr; // the name, large, beside it
  // The guest: "SELECT * FROM MUSTERI WHERE BLKODU=:P1", cached updates on Ana_DB, with the
  // calculated ADSOYAD_STR and UYRUK_STR.
  TDkAdQuery *Musteri_Ds = nullptr;
  TDataSource *Musteri_S = nullptr;
  // The nationalities and countries: "SELECT * FROM OTEL_GENEL".
  TDkAdQuery *Uyrugu_Q = nullptr;

  TActionList *ActionList1 = nullptr;
  TAction *Bul = nullptr;          // "Bul" (F5), hint "Müşteri Bul"
  TAction *Kapat = nullptr;        // "Kapat" (Esc)
  TAction *KimlikTarama = nullptr; // "Kimlik Tarama"
  // Record actions (their shortcuts come from the workstation's record shortcuts).
  TAction *DsPrior = nullptr, *DsNext = nullptr, *DsInsert = nullptr, *DsDelete = nullptr, *DsPost = nullptr,
          *DsCancel = nullptr, *DsRefresh = nullptr;

  TPanel *PanelButon = nullptr;
  TButton *btnBul = nullptr, *btnKapat = nullptr;
  TPanel *PanelNav = nullptr;
  // Steps through the guests of MUSTERI by BLKODU.
  TDkDBNavigator *DBNavigator1 = nullptr;
  TPageControl *PageControl1 = nullptr;
  TTabSheet *TabHizli = nullptr; // "Hızlı Misafir Kaydı"
  TTabSheet *TabDetay = nullptr; // "Detaylı Misafir Kaydı"

  // --- The quick page.
  TDBEdit *HHITAP = nullptr, *HADI = nullptr, *HSOYADI = nullptr, *HADRES = nullptr, *HMESLEGI = nullptr;
  TDkDBComboBox *HCINSIYET = nullptr;
  TDkDBComboBox *HUYRUGU = nullptr; // KOD of OTEL_GENEL
  TDBText *HUYRUK_STR = nullptr;     // the nationality's name
  TDkDBComboBox *HHUVIYETTURU = nullptr;
  TDBEdit *HSERINO = nullptr, *HN_TCKIMLIKNO = nullptr, *HN_BABAADI = nullptr, *HN_ANAADI = nullptr,
          *HN_DOGUMYERI = nullptr;
  TDBDateEdit *HN_DOGTAR = nullptr;
  TDkDBComboBox *HN_MEDENIHAL = nullptr, *HN_IL = nullptr, *HN_ILCE = nullptr;
  TDBEdit *HN_MAHKOY = nullptr, *HN_CILT = nullptr, *HN_AILESIRA = nullptr, *HN_SIRANO = nullptr,
          *HPLAKA = nullptr;
  TDBCheckBox *HPASIF = nullptr;
  TButton *btnKimlikTarama1 = nullptr;
  // Shown only for a passport.
  TGroupBox *GroupPasaport = nullptr;
  TDBEdit *PAS_TURU = nullptr, *PAS_NO = nullptr, *PAS_VERENMAKAM = nullptr, *PAS_ACIKLAMA = nullptr;
  TDBDateEdit *PAS_DUZENTAR = nullptr, *PAS_GECERTAR = nullptr;
  TLabel *LabelNot1 = nullptr, *LabelNot2 = nullptr;

  // --- The detailed page.
  TDBEdit *DHITAP = nullptr, *DADI = nullptr, *DSOYADI = nullptr, *DADRES = nullptr, *DISADRES = nullptr,
          *DMESLEGI = nullptr, *DTICARI_UNVAN = nullptr;
  TDkDBComboBox *DCINSIYET = nullptr, *DUYRUGU = nullptr, *DHUVIYETTURU = nullptr;
  TDBEdit *DHUVIYETNO = nullptr, *DSERINO = nullptr, *DN_TCKIMLIKNO = nullptr, *DN_BABAADI = nullptr,
          *DN_ANAADI = nullptr, *DN_DOGUMYERI = nullptr;
  TDBDateEdit *DN_DOGTAR = nullptr;
  TDkDBComboBox *DN_MEDENIHAL = nullptr, *DN_DINI = nullptr, *DN_IL = nullptr, *DN_ILCE = nullptr,
                *DN_VERNEDEN = nullptr;
  TDBEdit *DN_MAHKOY = nullptr, *DN_CILT = nullptr, *DN_AILESIRA = nullptr, *DN_SIRANO = nullptr,
          *DN_VERYER = nullptr;
  TDBDateEdit *DN_VERTAR = nullptr;
  TDBEdit *DTEL1 = nullptr, *DTEL2 = nullptr, *DCEPTEL1 = nullptr, *DCEPTEL2 = nullptr, *DEVTEL = nullptr,
          *DFAX = nullptr, *DEMAIL = nullptr, *DPLAKA = nullptr, *DVERGI_DR = nullptr, *DVERGI_NO = nullptr,
          *DACIKLAMA1 = nullptr, *DACIKLAMA2 = nullptr;
  // Special codes 1-3 at index 0-2: the label (Ctrl + click renames it) and the edit whose
  // button picks a stored value.
  std::array<TLabel *, OzelKodSayisi> LabelOzelKod{};
  std::array<TDkDBBtnEdit *, OzelKodSayisi> DOZEL_KOD{};
  TDBCheckBox *DKARALISTE = nullptr; // "Kara Listeye Al"
  TPanel *PanelKaraListe = nullptr;  // the reason, while the guest is on the black list
  TDBEdit *DKARALISTEACIKLAMA = nullptr;
  TDBCheckBox *DPASIF = nullptr;
  TButton *btnKimlikTarama2 = nullptr;

  // Whether the identity number changed since it was last asked about.
  bool TCNoKontrol = false;

  // Refills the nationality choices from OTEL_GENEL.
  void UyrukListesiDoldur();
  // The special-code captions from the workstation settings, and back into them (saved).
  void OzelKodBasliklariYukle();
  void OzelKodBasliklariKaydet();
  // Ctrl + left click on a special-code label: asks for its new caption.
  void OzelKodBaslikDegistir(int AIndex);
  void BulExecute();
  // The passport group follows the quick page's document kind; the reason panel the
  // black-list mark.
  void PasaportDurumu();
  void KaraListeDurumu();
  // The quick page's identity number is left: another guest's number is asked about once;
  // false (the focus kept) when the user does not want to go on.
  bool TCNoCikis();

  // Rules of Musteri_Ds.
  void Musteri_DsBeforeInsert(TDataSet *DataSet);
  void Musteri_DsAfterInsert(TDataSet *DataSet);
  void Musteri_DsBeforeEdit(TDataSet *DataSet);
  void Musteri_DsAfterEdit(TDataSet *DataSet);
  void Musteri_DsBeforePost(TDataSet *DataSet);
  void Musteri_DsAfterPost(TDataSet *DataSet);
  void Musteri_DsAfterCancel(TDataSet *DataSet);
  void Musteri_DsBeforeDelete(TDataSet *DataSet);
  void Musteri_DsAfterDelete(TDataSet *DataSet);
  void Musteri_DsAfterScroll(TDataSet *DataSet);
  void Musteri_DsCalcFields(TDataSet *DataSet);

  void FormCreate(TObject *Sender);
  void FormShow(TObject *Sender);
  void FormCloseQuery(TObject *Sender, bool &CanClose);
  void FormClose(TObject *Sender, TCloseAction &Action);

private:
  void Olustur();
  void AlanlariOlustur();
  void HizliSayfa(QWidget *AParent);
  void DetaySayfa(QWidget *AParent);
  void IlIlceHazirla(TDkDBComboBox *AIl, TDkDBComboBox *AIlce);
  bool Duzenleniyor() const;
  // The card's key (0 for a new guest).
  qint64 Kod() const;
  // The mandatory fields the guest lacks, by their captions.
  QStringList EksikZorunluAlanlar();
};

extern TK_MusteriF *K_MusteriF;
