#pragma once
// TYatakSecF: the bed picker ("Yatak Seç", header "Oda ve Yatak Durumu"). It lists every room
// with its ten bed columns over a date and time range, each cell coloured by the state of
// that bed in the range, and lets the user choose a room and a bed for one guest. Beds that
// are taken, reserved or not defined are refused, and so is a room blocked for another stay.
// A second page draws the occupancy chart of the range. The rooms come from a room status
// engine of its own, loaded in the bed-column mode.
//
// Use: create it hidden (Genel::FormAcModal(YatakSecF, false)), set the range, the stay
// (FRezerveID), optionally the room type and the room to go to, the guest label, clear
// YatakSecimNo and SecilenBlKodu, ShowModal. OK: SecilenBlKodu holds the room key and
// YatakSecimNo the bed; the range fields hold the range as last edited. The picker frees
// itself once control is back in the event loop: the caller reads the results right after
// ShowModal and then sets YatakSecF to nullptr (the destructor also clears it).
//
// The legend colours of the beds and of a blocked room, the chart colours and the three
// check boxes are kept in the per-user form settings under the form's name.
#include "dklib/controls/DkFormBaseU.h"
#include "platform/ui/Graphics.h"

#include <QString>
#include <QStringList>

#include <cstdint>

class QColorDialog;
class TAction;
class TActionList;
class TButton;
class TCheckBox;
class TDataSource;
class TDateEdit;
class TDKFormHeader;
class TDKRXDBGrid;
class TDkMemoryData;
class TDkTimeEdit;
class TEdit;
class TField;
class TImage;
class TJvFormStorage;
class TLabel;
class TOdalarDurum;
class TPageControl;
class TPanel;
class TRenkSekli;
class TScrollBox;
class TTabSheet;
class TTreeView;
struct TOdalar;

class TYatakSecF : public TDkFormBaseF {
  Q_OBJECT
public:
  explicit TYatakSecF(TComponent *AOwner = nullptr);
  ~TYatakSecF() override;
  QString ClassName() const override { return QStringLiteral("TYatakSecF"); }

  // The range (dates and times of day), written by the caller and back by the picker.
  double FGelisTarihi = 0, FGelisSaat = 0, FGidisTarihi = 0, FGidisSaat = 0;
  // The stay the bed is chosen for: its own guest lines may share a double bed and may use
  // a room blocked for it.
  qint64 FRezerveID = 0;
  // Room type filter (empty: all types); the room number to go to at show (empty: none).
  QString FOdaTipi, SeciliOdaNo;
  // The range dates as handed in, for the reset button.
  double FCurrGelis = 0, FCurrGidis = 0;
  // The current row's room is clean (false when its room is not among the loaded ones).
  bool FOdaTemiz = true;
  // The stay keys (decimal text) of the guest lines of the current row's room in the range.
  QStringList FBLRezervasyonKoduList;
  TOdalarDurum *FOdaDurum = nullptr;

  TDKFormHeader *DkFormHeader1 = nullptr;
  TDkMemoryData *RxMemoryData1 = nullptr;
  TDataSource *DataSource1 = nullptr;
  TJvFormStorage *FormStorage1 = nullptr;
  TActionList *ActionList1 = nullptr;
  TAction *ListeyiYenile = nullptr; // F2
  TAction *VazgecAct = nullptr;     // Esc: asks, then cancels

  // The range.
  TDateEdit *sDateEdit1 = nullptr; // "Geliş Tarihi"
  TDkTimeEdit *dp1 = nullptr;      // "Geliş Saati"
  TDateEdit *sDateEdit2 = nullptr; // "Gidiş Tarihi"
  TDkTimeEdit *dp2 = nullptr;      // "Gidiş Saati"
  TButton *SpeedButton1 = nullptr; // back to the dates handed in
  TLabel *Label4 = nullptr;        // the duration

  // Pages "Seçenekler" and "Renkler ".
  TPageControl *PageControl1 = nullptr;
  TTabSheet *TabSecenekler = nullptr, *TabRenkler = nullptr;
  TEdit *Edit1 = nullptr; // go to a room
  TLabel *sLabelFX2 = nullptr; // the guest
  TCheckBox *cbKirliGizle = nullptr;     // "Kirli Odaları Gösterme"
  TCheckBox *cbArizaliGizle = nullptr;   // "Arızalı Odaları Gösterme"
  TCheckBox *cbYataklariGizle = nullptr; // "Kullanılmayan Yatakları Gösterme"

  // Legend: background and text of each kind of cell.
  TRenkSekli *tekdoluzeminrenk = nullptr, *tekdoluyazirenk = nullptr;
  TRenkSekli *ciftdoluzeminrenk = nullptr, *ciftdoluyazirenk = nullptr;
  TRenkSekli *cift1doluzemin = nullptr, *cift1doluyazi = nullptr;
  TRenkSekli *tekboszeminrenk = nullptr, *tekbosyazirenk = nullptr;
  TRenkSekli *ciftboszeminrenk = nullptr, *ciftbosyazirenk = nullptr;
  TRenkSekli *rezervezeminrenk = nullptr, *rezerveyazirenk = nullptr;
  TRenkSekli *yatakyokrenk = nullptr;
  TRenkSekli *blokezeminrenk = nullptr, *blokeyazirenk = nullptr;
  TRenkSekli *TemizZemin = nullptr, *TemizYazi = nullptr;
  TRenkSekli *KirliZemin = nullptr, *KirliYazi = nullptr;
  TRenkSekli *ArizaliZemin = nullptr, *ArizaliYazi = nullptr;

  // Pages "Odalar ve Yataklar" and "Çizelge".
  TPageControl *PageControl2 = nullptr;
  TTabSheet *TabOdalar = nullptr, *TabCizelge = nullptr;
  TDKRXDBGrid *DKRXDBGrid1 = nullptr;
  TPanel *PanelAgac = nullptr; // the room's tree, shown while it has nodes
  TLabel *sLabelFX1 = nullptr;
  TTreeView *JvTreeView1 = nullptr;
  TScrollBox *JvScrollBox1 = nullptr;
  TImage *ImageTakvim = nullptr, *ImageOdalar2 = nullptr, *ImageYatak2 = nullptr;
  TRenkSekli *CizelgeDolu = nullptr, *CizelgeBos = nullptr, *CizelgeYatakYok = nullptr;
  TButton *btnCizelgeYenile = nullptr;

  TButton *btnSecimikaydet = nullptr; // "Seçileni Kaydet"
  TButton *btnKapat = nullptr;        // "Vazgeç"
  TButton *btnYenile = nullptr;       // "Listeyi Yenile"

  // The range was edited (also run once at show).
  void TarihDegisti();
  // Reloads the list: the bed columns in sight, the engine's rooms of the range.
  void ListeyiYenileExecute();
  // The current row's room: clean flag, stay keys, tree.
  void SatirDegisti();
  // The refusal message for the trimmed text of a cell ("" when the bed may be taken).
  QString YatakKontrol(const QString &AHucre) const;
  // A click on the cell of column AKolon (0 the room number, n bed n) of the current row.
  void HucreTiklandi(int AKolon);
  // "Seçileni Kaydet".
  void SecimiKaydet();
  // Esc: asks, then closes with Cancel.
  void VazgecSor();
  // Draws the occupancy chart of the range.
  void CizelgeCiz();
  // The first row whose room number begins with the text (case-sensitive).
  void OdayaGit(const QString &AOdaNo);
  // Puts the range dates handed in back into the date edits.
  void TarihleriSifirla();
  // A wheel step on the form: +120 or +240 two lines up, -120 or -240 two lines down.
  void CizelgeTekerlek(int ADelta);

  void FormCreate(TObject *Sender);
  void FormShow(TObject *Sender);
  void FormClose(TObject *Sender, TCloseAction &Action);

protected:
  bool eventFilter(QObject *AObject, QEvent *AEvent) override;

private:
  void Olustur();
  void TarihPaneli();
  void SecenekSayfasi();
  void RenkSayfasi();
  void OdaSayfasi();
  void CizelgeSayfasi();
  TRenkSekli *Sekil(QWidget *AParent, const char *AName, TColor ARenk, int ALeft, int ATop);
  void SekilTiklandi(TRenkSekli *ASekil);
  void HucreRengi(TField *Field, TFont &AFont, TColor &Background, bool Highlight);
  TOdalar *SatirOdasi() const;
  QString SeciliHucre() const;
  bool RezervasyonListede() const;
  void CizelgeKaydir();

  QColorDialog *ColorDialog1 = nullptr;
  // The range edits' change events wait while the form puts values into them.
  bool FTarihOlayiKapali = false;
  // The check boxes reload only once the picker shows (their stored state comes before).
  bool FGosterildi = false;
  // The current row is not followed while the engine fills the list.
  bool FYukleniyor = false;
  // The last wheel event seen (the application hands it on through the parents).
  quint64 FSonTekerlek = 0;
};

extern TYatakSecF *YatakSecF;
// The bed chosen in the bed picker (0: none).
extern int YatakSecimNo;
