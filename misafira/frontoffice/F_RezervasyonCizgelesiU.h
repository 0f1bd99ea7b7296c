#pragma once
// TF_RezervasyonCizgelesiF: the reservation chart ("Rezervasyon Çizelgesi"). The beds of the
// rooms are rows and the guests' stays bars across day columns, on the time chart
// TGanttPanel. A double click on a bar opens its stay, one on an empty place of a row starts
// a new stay there; a right press on a bar shows its information with the room commands.
// The colour buttons, the state shapes and "Özel Çizelge Rengi Kullan" are kept in the
// user's form settings. The chart loads when the form is shown and again after every save
// of a stay on a card opened from it.
#include "dklib/controls/DkFormBaseU.h"
#include "platform/ui/Graphics.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <array>
#include <cstdint>

class QColorDialog;
class TAction;
class TActionList;
class TBoyutIzleyici;
class TButton;
class TCheckBox;
class TComboBox;
class TDateEdit;
class TDKFormHeader;
class TDkAdQuery;
class TDkFiltreComboBox;
class TDkFiltreEdit;
class TDkFiltreLangEdit;
class TDkPopup;
class TGanttPanel;
class TGanttProgress;
class TJvFormStorage;
class TLabel;
class TListView;
class TPageControl;
class TPanel;
class TRenkSekli;
class TScrollBox;
class TTabSheet;

namespace RezCizelge {
// The colours of a scheme ($BBGGRR): header, row labels, background (from, to), lines, text.
struct TRenkSemasi {
  const char *Ad;
  TColor UstFrom, UstTo, SolFrom, SolTo, ArkaFrom, ArkaTo, Cizgi, Yazi;
};
extern const TRenkSemasi RenkSemalari[6];
} // namespace RezCizelge

class TF_RezervasyonCizgelesiF : public TDkFormBaseF {
  Q_OBJECT
public:
  explicit TF_RezervasyonCizgelesiF(TComponent *AOwner = nullptr);
  ~TF_RezervasyonCizgelesiF() override;
  QString ClassName() const override { return QStringLiteral("TF_RezervasyonCizgelesiF"); }

  TGanttPanel *AGAntt = nullptr;
  // Stay and room of the last right-pressed bar.
  std::int64_t FRezBLKodu = 0, FOdaBLKodu = 0;
  bool GlbShift = false;

  TDKFormHeader *DkFormHeader1 = nullptr;
  TJvFormStorage *FormStorage1 = nullptr;
  TDkAdQuery *Oda_Q = nullptr, *Rez_Q = nullptr;
  TActionList *ActionList1 = nullptr;
  TAction *Filtrele = nullptr, *Temizle = nullptr, *Kapat = nullptr, *TamEkran = nullptr, *Yardim = nullptr;

  TPageControl *PageControlSol = nullptr;
  TTabSheet *TabFiltre = nullptr, *TabSecenek1 = nullptr, *TabSecenek2 = nullptr;
  TDkFiltreLangEdit *EditDurumu = nullptr;
  TDateEdit *DateBaslangic = nullptr, *DateBitis = nullptr;
  TComboBox *ComboAy = nullptr;
  TDkFiltreComboBox *ComboOdaTipi = nullptr;
  TDkFiltreEdit *EditKat = nullptr;
  TButton *btnFiltrele = nullptr, *btnTemizle = nullptr, *btnKapat = nullptr, *btnTamEkran = nullptr,
          *btnYardim = nullptr;

  TComboBox *ComboRenkSemasi = nullptr; // "Renk Sçnk."
  TRenkSekli *RenkCizgi = nullptr, *RenkYazi = nullptr, *RenkOdalarBas = nullptr, *RenkOdalarBit = nullptr,
             *RenkArkaBas = nullptr, *RenkArkaBit = nullptr, *RenkGunlerBas = nullptr, *RenkGunlerBit = nullptr;
  TBoyutIzleyici *TrackOdaGenislik = nullptr, *TrackCizelgeGenislik = nullptr, *TrackCizelgeYukseklik = nullptr;
  TCheckBox *cbAdiSoyadi = nullptr, *cbOdaNumarasi = nullptr, *cbHitap = nullptr, *cbOzelRenk = nullptr;
  TRenkSekli *ShapeRezerve1 = nullptr, *ShapeRezerve2 = nullptr, *ShapeCheckIn1 = nullptr, *ShapeCheckIn2 = nullptr,
             *ShapeCheckOut1 = nullptr, *ShapeCheckOut2 = nullptr;

  TPageControl *PageControlSag = nullptr;
  TTabSheet *TabCizelge = nullptr, *TabBilgi = nullptr;
  TPanel *PanelCizelge = nullptr, *PanelUst = nullptr, *PanelSol = nullptr;
  TScrollBox *ScrollBox1 = nullptr;

  // The bar's information popup.
  TDkPopup *DkPopup1 = nullptr;
  TPanel *PanelBilgi = nullptr;
  TLabel *LabelBaslik = nullptr, *LabelOdaNo = nullptr, *LabelOdaDurum = nullptr;
  TListView *ListBilgi = nullptr;
  TButton *BtnOdaKirli = nullptr, *BtnOdaTemiz = nullptr, *BtnArizali = nullptr, *BtnFaal = nullptr,
          *BtnOdaKarti = nullptr, *BtnRezKaydi = nullptr;

  // Loads the chart (Filtrele, Enter, a state colour change).
  void FiltreleExecute();
  void TemizleExecute();
  void TamEkranExecute();
  void YardimExecute();
  // The range of month AAy (1..12) of the server date's year.
  void AySecildi(int AAy);
  // Applies the display settings to the chart and repaints it.
  void AyarlariUygula();
  void RenkSemasiUygula(int AIndex);
  // The ODA_KAYIT update of the popup's room (one statement, committed at once).
  void OdaGuncelle(const QString &AAlan, int ADeger);

  void FormCreate(TObject *Sender);
  void FormShow(TObject *Sender);
  void FormClose(TObject *Sender, TCloseAction &Action);

protected:
  bool eventFilter(QObject *AObject, QEvent *AEvent) override;

private:
  void Olustur();
  void FiltreSayfasi();
  void Secenek1Sayfasi();
  void Secenek2Sayfasi();
  void PopupPaneli();
  void CubugaCiftTik(TGanttProgress *ABar);
  void BosYereCiftTik();
  void CubukSagTik(TGanttProgress *ABar);
  void KaydirmaIzle();
  // The bars in sight of the scroll box, with a screen's margin around.
  void GorunenCubuklar();
  // What each bar of the last load is given when the chart makes its widget: the room's clean
  // state (DURUMU) and the values of its data lines, in their order.
  struct TCubukVerisi {
    int TDurum = 0;
    std::array<QString, 9> Degerler;
  };
  QList<TCubukVerisi> FCubukVerileri;
  void CubukYapildi(TGanttProgress *ABar, qsizetype ANo);
  // The stay card opened from the chart: its saves reload the chart.
  void KartiIzle();
  QPointer<QObject> FIzlenenKart;

  QColorDialog *ColorDialog1 = nullptr;
  bool FYukleniyor = false;
};

extern TF_RezervasyonCizgelesiF *F_RezervasyonCizgelesiF;
