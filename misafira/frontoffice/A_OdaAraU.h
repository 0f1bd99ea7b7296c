#pragma once
// TA_OdaAraF: the room finder ("Otel Raporu"). Between an arrival and a departure moment it
// shows which rooms and beds are free, occupied or reserved (rooms with their ten beds), a
// summary of the hotel, the guests of the range and a calendar graphic, and acts on a room
// from there: its room card, dirty or clean, faulty or in service, the stay that holds a bed
// or a new stay in a free bed. All room and guest data come from a room status engine the
// finder owns, loaded in the bed-column mode of a time window.
//
// Opened through Genel::FormAc (one instance in A_OdaAraF, freed on close). The legend
// colours and the three option boxes are kept in the per-user form settings.
#include "dklib/controls/DkFormBaseU.h"
#include "platform/ui/Graphics.h"

#include <QString>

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
class TDkPopup;
class TDkTimeEdit;
class TEdit;
class TField;
class TJvFormStorage;
class TLabel;
class TListView;
class TMenuItem;
class TOdaAraGrafik;
class TOdalarDurum;
class TPageControl;
class TPanel;
class TPopupMenu;
class TRenkSekli;
class TTabSheet;
class TTreeView;
struct TOdalar;

namespace OdaAra {
// A colour of the finder's colour table (0xRRGGBB) as a colour value (0x00BBGGRR).
constexpr TColor RgbRenk(std::uint32_t ARgb) {
  return ((ARgb & 0xFF) << 16) | (ARgb & 0xFF00) | ((ARgb >> 16) & 0xFF);
}
// The summary's counts of the rooms table.
struct TOzet {
  int Oda = 0, BlokeliOda = 0, DoluOda = 0, BosOda = 0, Yatak = 0;
  int TekDolu = 0, CiftDolu = 0, TekBos = 0, CiftBos = 0, TekRezerve = 0, CiftRezerve = 0;
};
} // namespace OdaAra

class TA_OdaAraF : public TDkFormBaseF {
  Q_OBJECT
public:
  explicit TA_OdaAraF(TComponent *AOwner = nullptr);
  ~TA_OdaAraF() override;
  QString ClassName() const override { return QStringLiteral("TA_OdaAraF"); }

  // The range: arrival and departure dates and times of day.
  double FGelisTarihi = 0, FGelisSaat = 0, FGidisTarihi = 0, FGidisSaat = 0;
  // The last press on the rooms grid was the right button alone.
  bool MouseRightDurumu = false;
  TOdalarDurum *FOdaDurum = nullptr;
  OdaAra::TOzet Ozet;

  TDKFormHeader *DkFormHeader1 = nullptr;
  TDkMemoryData *RxMemData = nullptr; // the rooms with their ten beds
  TDkMemoryData *Ozet_T = nullptr;    // SN, ACIKLAMA, MIKTAR
  TDataSource *DataSource1 = nullptr, *DataSourceMisafir = nullptr;
  TJvFormStorage *FormStorage1 = nullptr;
  TActionList *ActionList1 = nullptr;
  TAction *Odalar = nullptr;     // Ctrl+1
  TAction *Misafirler = nullptr; // Ctrl+2
  TAction *GrafikA = nullptr;    // Ctrl+3
  TAction *Filtrele = nullptr;   // F2
  TAction *Kisayollar = nullptr; // the shortcut editor
  TAction *Kapat = nullptr;      // Esc

  // The range and the tool row.
  TDateEdit *sDateEdit1 = nullptr; // "Giriş Zamanı"
  TDkTimeEdit *dp1 = nullptr;
  TDateEdit *sDateEdit2 = nullptr; // "Çıkış Zamanı"
  TDkTimeEdit *dp2 = nullptr;
  TButton *btnYenile = nullptr;      // "Yenile", with the menu of the three views
  TPopupMenu *PopupYenile = nullptr;
  TButton *btnDurum = nullptr;       // "<room> - Durumu", with the room commands
  TPopupMenu *PopupDurum = nullptr;
  TMenuItem *MenuOdaKarti = nullptr, *MenuKirli = nullptr, *MenuTemiz = nullptr, *MenuArizali = nullptr,
            *MenuFaal = nullptr;
  TEdit *EditOdaNo = nullptr;        // "Nolu Odaya Git"
  TButton *btnYazdir = nullptr, *btnOzetYazdir = nullptr; // hidden: the main form's report menu
  TButton *btnKapat = nullptr;

  // Left: room information, summary, legend, options.
  TPageControl *PageControlSol = nullptr;
  TTabSheet *TabOdaBilgisi = nullptr, *TabOzet = nullptr, *TabSecenekler = nullptr, *TabSecenekler2 = nullptr;
  TLabel *LabelOdaBilgi = nullptr;
  TTreeView *JvTreeView1 = nullptr;
  TListView *ListOzet = nullptr;
  TCheckBox *cbKirliGizle = nullptr;     // "Kirli Odaları Gösterme"
  TCheckBox *cbArizaliGizle = nullptr;   // "Arızalı Odaları Gösterme"
  TCheckBox *cbYataklariGizle = nullptr; // "Kullanılmayan Yatakları Gösterme"
  TRenkSekli *tekdoluzeminrenk = nullptr, *tekdoluyazirenk = nullptr;
  TRenkSekli *tekboszeminrenk = nullptr, *tekbosyazirenk = nullptr;
  TRenkSekli *ciftdoluzeminrenk = nullptr, *ciftdoluyazirenk = nullptr;
  TRenkSekli *ciftboszeminrenk = nullptr, *ciftbosyazirenk = nullptr;
  TRenkSekli *cift1doluzemin = nullptr, *cift1doluyazi = nullptr;
  TRenkSekli *rezervezeminrenk = nullptr, *rezerveyazirenk = nullptr;
  TRenkSekli *blokezeminrenk = nullptr, *blokeyazirenk = nullptr;
  TRenkSekli *yatakyokrenk = nullptr;
  TRenkSekli *ArizaliZemin = nullptr, *ArizaliYazi = nullptr;
  TRenkSekli *KirliZemin = nullptr, *KirliYazi = nullptr;
  TRenkSekli *TemizZemin = nullptr, *TemizYazi = nullptr;
  TRenkSekli *GrafikBos = nullptr, *GrafikDolu = nullptr, *GrafikYatakYok = nullptr;

  // Right: the three views on pages without tabs.
  TPageControl *PageControlSag = nullptr;
  TTabSheet *TabOdalar = nullptr, *TabMisafirler = nullptr, *TabGrafik = nullptr;
  TDKRXDBGrid *DKRXDBGrid1 = nullptr; // rooms
  TDKRXDBGrid *DKRXDBGrid2 = nullptr; // guests
  TLabel *LabelKisiSayisi = nullptr, *LabelGunToplami = nullptr;
  TOdaAraGrafik *Grafik = nullptr;

  // The room information popup.
  TDkPopup *DkPopup1 = nullptr;
  TPanel *PanelOdaPopup = nullptr, *PanelPopupBilgi = nullptr, *PanelPopupYeni = nullptr;
  TLabel *LabelPopupOda = nullptr, *LabelPopupDurum = nullptr;
  TTreeView *TreeViewRez = nullptr;
  TButton *BtnRezKaydiniAc = nullptr, *BtnOdaKartiniAc = nullptr, *BtnOdaTemiz = nullptr, *BtnOdaKirli = nullptr,
          *BtnArizali = nullptr, *BtnFaal = nullptr, *BtnYeniRezervasyon = nullptr;

  // The rooms of the range (stops with a message on a wrong range).
  void OdalariListele();
  void OtelOzetiHazirla();
  void MisafirleriListele();
  void GrafikGoster();
  // Reloads the view in front.
  void FiltreleExecute();
  // The room commands: 0 room card, 1 dirty, 2 clean, 3 faulty, 4 in service. ASor asks
  // first (the "Durum" menu; the popup's buttons do not).
  void OdaIslemi(int ATur, bool ASor, const QString &ACaption = QString());
  // A double click (ASag false) or a right press on the current cell of the rooms grid.
  void HucreSecildi(bool ASag);
  void YatakSecildi(bool ASag);
  void OdaBilgiPenceresi();
  void YeniRezervasyon();
  // The first row whose room number begins with the text (case-sensitive).
  void OdayaGit(const QString &AOdaNo);
  void SatirDegisti();

  void FormCreate(TObject *Sender);
  void FormShow(TObject *Sender);
  void FormClose(TObject *Sender, TCloseAction &Action);

protected:
  bool eventFilter(QObject *AObject, QEvent *AEvent) override;

private:
  void Olustur();
  void AraclarPaneli();
  void SolSayfalar();
  void OdaSayfasi();
  void MisafirSayfasi();
  void PopupPaneli();
  void HucreRengi(TField *Field, TFont &AFont, TColor &Background, bool Highlight);
  void MisafirHucreRengi(TField *Field, TFont &AFont, TColor &Background, bool Highlight);
  void SekilTiklandi(TRenkSekli *ASekil);
  bool MisafirlerOnde() const;
  TOdalar *SatirOdasi() const;
  bool AraligiOku();
  void DurumBasligi();

  QColorDialog *ColorDialog1 = nullptr;
  bool FYukleniyor = false;
  // The room of the popup and the bed chosen.
  std::int64_t FPopupOdaKodu = 0;
  QString FPopupOdaNo;
  int FSecilenYatak = 1;
};

extern TA_OdaAraF *A_OdaAraF;
