#pragma once
// TK_RezervasyonF: the room rack (header "Rezervasyon Kontrol"), the front desk's picture of
// the hotel. Every room is a coloured tile with the names of its guests (page "Grafik") or a
// row of the list (page "Liste"); both come from one load of the room status engine the rack
// owns. From the rack the desk opens a room's stay in the stay card, starts a new stay in an
// empty room, marks a room clean or dirty, opens the room card and moves a stay's guests to
// other rooms and beds through the bed picker.
//
// Tiles are drawn by the rack: the colour pair of the room's state as a vertical gradient
// (clean or dirty, occupied or empty; leaving today over those; faulty over everything) and
// one line "<bed> <name>" per guest line. Whether a room is left today is read from the
// database at every paint, with one query for all tiles of that paint.
//
// The legend colours and the tile sizes are kept in the per-user form settings under the
// form's name. K_RezervasyonF holds the open rack (nullptr once it is closed).
#include "dklib/controls/DkFormBaseU.h"
#include "misafira/frontoffice/OdaDurumClassU.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphics.h"

#include <QCache>
#include <QDate>
#include <QFont>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPair>
#include <QPixmap>
#include <QPointer>
#include <QSlider>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

class QColorDialog;
class QFont;
class QFontMetrics;
class QPainter;
class QRect;
class TAction;
class TActionList;
class TButton;
class TDataSource;
class TDKFormHeader;
class TDKRXDBGrid;
class TDkAdQuery;
class TDkMemoryData;
class TDkPopup;
class TEasyListview;
class TJvFormStorage;
class TLabel;
class TPageControl;
class TPanel;
class TRadioGroup;
class TTabSheet;
class TTreeNode;
class TTreeView;
class TCalcEdit;
class TCheckBox;
class TDBEdit;
class TDkDBComboBox;
class TGroupBox;

// A legend shape: a small box filled with its brush colour ($BBGGRR, stored as BrushColor)
// that the user clicks to choose another colour.
class TRenkSekli : public QWidget, public TControl {
  Q_OBJECT
  VCL_CONTROL_PROPERTIES
  Q_PROPERTY(int BrushColor READ BrushColorInt WRITE SetBrushColorInt)
public:
  explicit TRenkSekli(TComponent *AOwner = nullptr);
  QString ClassName() const override { return QStringLiteral("TRenkSekli"); }
  TColor BrushColor() const { return FRenk; }
  void SetBrushColor(TColor AValue);
  int BrushColorInt() const { return static_cast<int>(FRenk); }
  void SetBrushColorInt(int AValue) { SetBrushColor(static_cast<TColor>(AValue)); }
  TNotifyEvent OnClick;

  // A shape of AWidth x 16 pixels on AParent whose click runs ATikla with the shape.
  static TRenkSekli *Yap(TComponent *AOwner, QWidget *AParent, const char *AName, TColor ARenk, int ALeft,
                         int ATop, int AWidth, const std::function<void(TRenkSekli *)> &ATikla);
  // Lets the user choose the shape's colour in the colour dialog ADialog (made under AOwner on
  // first use); true when a colour was chosen and set.
  bool RenkSec(QWidget *AOwner, QColorDialog *&ADialog);

protected:
  void paintEvent(QPaintEvent *AEvent) override;
  void mouseReleaseEvent(QMouseEvent *AEvent) override;

private:
  TColor FRenk = 0xFFFFFF;
};

// A tile size tracker: a horizontal slider whose value is stored as Position.
class TBoyutIzleyici : public QSlider, public TControl {
  Q_OBJECT
  VCL_CONTROL_PROPERTIES
  Q_PROPERTY(int Position READ value WRITE setValue)
public:
  explicit TBoyutIzleyici(TComponent *AOwner = nullptr);
  QString ClassName() const override { return QStringLiteral("TBoyutIzleyici"); }
  TNotifyEvent OnChangedValue;
};

class TK_RezervasyonF : public TDkFormBaseF {
  Q_OBJECT
public:
  // The listing modes of "Oda Durumu", in the order of its items.
  enum TOdaDurumSecimi { odBosOdalar, odDoluOdalar, odRezerveOdalar, odHepsi };
  // The room commands.
  enum TOdaKomutu { okOdaKartiAc, okKirli, okTemiz, okAktar };

  explicit TK_RezervasyonF(TComponent *AOwner = nullptr);
  ~TK_RezervasyonF() override;
  QString ClassName() const override { return QStringLiteral("TK_RezervasyonF"); }

  TDKFormHeader *DkFormHeader1 = nullptr;
  TOdalarDurum *FOdaDurum = nullptr;
  // The room of the focused tile (the room commands of the tile page act on it).
  POdalar FCurrOda = nullptr;
  // The last press on the tile view was the right button alone.
  bool MouseRightDurumu = false;

  TDkMemoryData *RezerveListeMemoryData = nullptr;
  TDataSource *RezerveListeDataSource = nullptr;
  TJvFormStorage *FormStorage1 = nullptr;

  TActionList *ActionList1 = nullptr;
  TAction *Filtrele = nullptr;     // F2
  TAction *Temizle = nullptr;      // F3
  TAction *Yazdir = nullptr;       // F4
  TAction *OdaTemizAct = nullptr;  // F5
  TAction *OdaKirliAct = nullptr;  // F6
  TAction *OdayiAc = nullptr;      // F8
  TAction *RezAcAct = nullptr;
  TAction *Kisayollar = nullptr;
  TAction *Kapat = nullptr;        // Esc

  TPanel *PanelUst = nullptr;
  TRadioGroup *RadioODA_DURUM = nullptr;
  TBoyutIzleyici *JvTracker1 = nullptr; // "Genişlik"
  TBoyutIzleyici *JvTracker2 = nullptr; // "Yükseklik"
  TPageControl *PageControl1 = nullptr;
  TTabSheet *TabGrafik = nullptr; // "Grafik"
  TTabSheet *TabListe = nullptr;  // "Liste"
  TTabSheet *TabPrg = nullptr;    // hidden: carries the room popup

  TEasyListview *rzGrafikEasyListView = nullptr;
  TDKRXDBGrid *DKRXDBGrid2 = nullptr;

  // Tile legend: the first and the second colour of each pair, and the text colour.
  TRenkSekli *ShapeDTemizOda = nullptr, *ShapeDTemizOdaB = nullptr;
  TRenkSekli *ShapeBTemizOda = nullptr, *ShapeBTemizOdaB = nullptr;
  TRenkSekli *ShapeDKirlioda = nullptr, *ShapeDKirliodaB = nullptr;
  TRenkSekli *ShapeBKirliOda = nullptr, *ShapeBKirliOdaB = nullptr;
  TRenkSekli *ShapeBugunCikacak = nullptr, *ShapeBugunCikacakB = nullptr;
  TRenkSekli *ShapeArizaliOda = nullptr, *ShapeArizaliOdaB = nullptr;
  TRenkSekli *ShapeYAZI = nullptr;
  TButton *btnVarsayilanRenkler = nullptr;

  // List legend: background and text of each kind of row.
  TRenkSekli *cift1doluzemin = nullptr, *cift1doluyazi = nullptr;
  TRenkSekli *tekdoluzeminrenk = nullptr, *tekdoluyazirenk = nullptr;
  TRenkSekli *ciftdoluzeminrenk = nullptr, *ciftdoluyazirenk = nullptr;
  TRenkSekli *rezervezeminrenk = nullptr, *rezerveyazirenk = nullptr;
  TRenkSekli *boszeminrenk = nullptr, *Bosyazirenk = nullptr;
  TRenkSekli *blokezeminrenk = nullptr, *blokeyazirenk = nullptr;

  // Room popup.
  TDkPopup *DkPopup1 = nullptr;
  TPanel *sPanelRezervasyonBilgileri = nullptr;
  TLabel *LabelOdaNo = nullptr;
  TLabel *slabelOdaDurumu = nullptr;
  TPanel *PanelRezBilgileri = nullptr;
  TTreeView *TreeViewRezBilgileri = nullptr;
  TPanel *PanelYeniRezervasyon = nullptr;
  TButton *btnYeniRezervasyon = nullptr;
  TPanel *PanelPopupButon = nullptr;
  TButton *BtnRezKaydiniAc = nullptr, *BtnHarcamaEkle = nullptr, *BtnOdaKartiniAc = nullptr,
          *BtnOdaTemiz = nullptr, *BtnOdaKirli = nullptr, *BtnOdayiAktar = nullptr;

  // Reloads the rack in the mode of "Oda Durumu" (shows the page "Grafik").
  void FiltreleExecute(TObject *Sender = nullptr);
  void TemizleExecute();
  // Opens the stay of the focused tile or of the list's row (see the page in front).
  void RezAcExecute();
  // The room popup for a room (nothing for nullptr).
  void OdaPopupGoster(POdalar AOda);
  void OdaKomutu(TOdaKomutu AKomut);
  // Sets the cleaning state (0 clean, 1 dirty) of a room after the user agreed; reloads.
  void TemizlikDurumuDegistir(POdalar AOda, int ADurum);
  void OdaKartiAc(POdalar AOda);
  // Moves the guests of a stay in the room, one by one, to the beds the user picks; the
  // rack reloads once all of them are moved.
  void OdaAktar(POdalar AOda, std::int64_t ARezKodu);
  void YeniRezervasyon();
  // The legend's defaults, after the user agreed.
  void VarsayilanRenkler();
  void VarsayilanRenkleriUygula();

  // The colours of a tile: the pair of the room's state and the text colour.
  struct TKutuRenkleri {
    TColor Ust = 0, Alt = 0, Yazi = 0;
  };
  TKutuRenkleri KutuRenkleri(POdalar AOda);
  // The room has a guest line whose stay (or an overlapping one of its guests in the room)
  // departs on the server's date. The database is read once per paint of the tiles.
  bool BugunCikacakMi(POdalar AOda);
  // Draws a tile into ARect.
  void KutuCiz(QPainter *APainter, const QRect &ARect, POdalar AOda, bool ASecili);
  // A guest line's text cut with "..." to fit AWidth pixels.
  static QString SatirKisalt(const QString &AText, const QFontMetrics &AMetrics, int AWidth);
  // The lines a tile shows: one per named guest, its bed and its name ("1 Ali Kaya").
  static QStringList KutuSatirlari(POdalar AOda);
  // The font of the tile lines (Tahoma 8 points).
  static QFont KutuYaziTipi();
  // Queries of the leaving-today test since the rack opened.
  int BugunCikacakSorguSayisi() const { return FBugunSorguSayisi; }

  // The stay keys of the popup tree's nodes.
  static std::int64_t DugumRezKodu(const TTreeNode *ANode);

  // Quick charge (K_RezervasyonHizli.cpp): a charge of the stay and its payment at once,
  // written on the data module's movement dataset CariHrEnt_Ds in one transaction.
  TDkAdQuery *Cari_Q = nullptr; // the stay's room holder, his account and the responsibility
  TPanel *PanelODEME = nullptr;  // "Hızlı Ödeme"
  TCalcEdit *CalcHARCAMA = nullptr, *CalcODEME = nullptr;
  TCheckBox *CheckPESIN = nullptr;
  TDkDBComboBox *ComboISTURU = nullptr, *RxDBComboBox1 = nullptr, *DBComboSLT = nullptr;
  TDBEdit *DBEdit1 = nullptr, *DBEditBANKA = nullptr;
  TGroupBox *GroupBANKA = nullptr, *GroupPOS = nullptr;
  TButton *btnBanka = nullptr, *btnOde = nullptr, *btnVazgec = nullptr;
  // Starts a quick charge for the stay AKod (the room of the popup in the descriptions).
  void HizliHarcama(std::int64_t AKod);
  // "Tamam" of the panel.
  void btnOdeClick();
  // The account of a movement of kind AOzelKodu by the stay's responsibility.
  std::int64_t SorumluCari(const QString &AOzelKodu) const;

  void FormCreate(TObject *Sender);
  void FormShow(TObject *Sender);
  void FormClose(TObject *Sender, TCloseAction &Action);

protected:
  bool eventFilter(QObject *AObject, QEvent *AEvent) override;

private:
  void Olustur();
  void UstPanel();
  void GrafikSayfasi();
  void ListeSayfasi();
  void OdaPopupPaneli();
  void HizliPaneli();
  void HizliTurKurali(int ATur);
  void HizliBankaSec();
  bool FHizliTamam = false;
  TRenkSekli *Sekil(QWidget *AParent, const char *AName, TColor ARenk, int ALeft, int ATop);
  void SekilTiklandi(TRenkSekli *ASekil);
  void RenkleriYenile();
  void KutuBoyutlari();
  void MisafirDugumuEkle(const TMusteri &AMusteri, POdalar AOda);
  void ListeHucresi(TField *Field, TFont &AFont, TColor &Background, bool Highlight);
  POdalar KomutOdasi() const;
  void CikisSatirlariniOku();
  // One guest line of the transfer query to its chosen bed; false when the user stopped.
  bool MisafirAktar(TDkAdQuery *AQ);
  // An update of the transfer in the hotel connection's transaction (the caller commits).
  void AktarimYaz(const QString &ASql, const QList<QPair<QString, qint64>> &AParams);
  // Rolls back the hotel connection's transaction, quietly.
  void GeriAl();
  // Draws a tile's guest lines over its gradient.
  void KutuResmiCiz(QPainter *APainter, const QRect &ARect, const TKutuRenkleri &ARenkler,
                    const QStringList &ASatirlar, QImage *AResim = nullptr);
  // The tiles' type and its metrics, made once.
  const QFont FYaziTipi = KutuYaziTipi();
  const QFontMetrics FYaziOlcusu{FYaziTipi};

  QColorDialog *ColorDialog1 = nullptr;
  // The pictures of the tiles drawn last (see KutuCiz).
  QCache<QString, QImage> FKutuResimleri;
  // The tile size of those pictures, the size of the pictures (see ResimOdasi) and the
  // pictures of the last size waiting for reuse.
  QSize FKutuResimBoyutu, FKutuResimOdasi;
  std::vector<std::unique_ptr<QImage>> FResimHavuzu;
  // A tile's picture size: the tile size rounded up to 32 pixels (at a pixel ratio of 1).
  static QSize ResimOdasi(const QSize &ABoyut, qreal AOran);
  // The gradients of the tiles of the last size and pixel ratio, by their colours: a few
  // pairs of colours serve every tile, and a tile's picture starts as a copy of its gradient.
  struct TGradyan {
    QImage Resim;
    QList<QRgb> Satirlar; // the colour of each row of the picture
  };
  QHash<quint64, TGradyan> FGradyanlar;
  QSize FGradyanBoyutu;
  qreal FGradyanOrani = 0;
  const TGradyan &Gradyan(const TKutuRenkleri &ARenkler, const QSize &ABoyut, qreal AOran);
  // The glyphs of the guest lines cut to their width (by width and text), laid out once: a
  // change of the tiles' height cuts and shapes no line again.
  struct TSatirGlifleri {
    QList<QGlyphRun> Glifler;
    qreal Ascent = 0; // of the line above its base line
    // The pixels the line's glyphs touch, from the start of its base line (null: none); Tam
    // when they are known to the pixel (else the box is wider than any tile).
    QRect Pikseller;
    bool Tam = false;
    // The line's box drawn over one colour, by that colour and the pen's (see SatirBlogu).
    QHash<quint64, QImage> Bloklar;
  };
  QHash<QString, TSatirGlifleri> FGlifler;
  int FGlifDpi = -1;
  TSatirGlifleri &SatirGlifleri(const QString &AText, const QFontMetrics &AMetrics, int AWidth, const QFont &AFont,
                                QPaintDevice *ADevice);
  static const QImage &SatirBlogu(TSatirGlifleri &ASatir, QRgb AZemin, const QColor &AYazi);
  TDkAdQuery *FQBugunCikacak = nullptr;
  // The departures of the server's date, read for the current paint: room = its lines.
  struct TCikisSatiri {
    std::int64_t Musteri = 0;
    QDate Gelis, Gidis;
  };
  QHash<std::int64_t, std::vector<TCikisSatiri>> FCikislar;
  bool FCikislarGecerli = false;
  // The tile size has changed and no paint has drawn tiles at the new size yet; a tile was
  // drawn since the last paint began (see eventFilter).
  bool FBoyutBoyamasi = false, FKutuCizildi = false;
  // The stay card opened from the rack, whose closing reloads it.
  QPointer<QObject> FIzlenenKart;
  void KartiIzle();
  int FBugunSorguSayisi = 0;
  // The popup tree's stay keys, and the last root added while it is rebuilt.
  std::deque<std::int64_t> FDugumKodlari;
  TTreeNode *FSonKok = nullptr;
  QString FSonKokOdaNo;
  std::int64_t FSonKokRezKodu = 0;
  bool FKokVar = false;
  // The room number and key the popup was opened for.
  QString FPopupOdaNo;
  std::int64_t FPopupOdaKodu = 0;
};

extern TK_RezervasyonF *K_RezervasyonF;
