#include "misafira/frontoffice/K_RezervasyonU.h"

#include "misafira/frontoffice/F_RezCakismaListesiU.h"

#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/controls/DkPopupU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/navigation/DkProjeKisayolFormU.h"
#include "misafira/frontoffice/K_OdaU.h"
#include "misafira/frontoffice/K_RezKU.h"
#include "misafira/frontoffice/KartKontrolleriU.h"
#include "misafira/frontoffice/YatakSecU.h"
#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/D_GenelU.h"
#include "misafira/shell/GenelU.h"
#include "platform/db/ADConnection.h"
#include "platform/db/DataSource.h"
#include "platform/db/Fields.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/BalloonHint.h"
#include "platform/ui/CellTextPainter.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EasyListview.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/JvFormStorage.h"
#include "platform/ui/StdCtrls.h"
#include "platform/vcl/Application.h"

#include <QColorDialog>
#include <QCursor>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QTextLayout>
#include <QVarLengthArray>
#include <QtMath>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cstring>
#include <optional>
#include <cmath>
#include <bit>
#include <set>

using namespace KartKontrolleri;
using namespace OdaDurumClass;

TK_RezervasyonF *K_RezervasyonF = nullptr;

namespace {

TDkZenvaraGenelCmp *G() { return gDkZenvaraGenel; }

QString Cevir(const QString &AText) { return G() ? G()->_(AText) : AText; }

// The legend's default colours ($BBGGRR).
constexpr TColor CDoluTemiz = 0xFCE5B3, CBosTemiz = 0xA7D6A5, CDoluKirli = 0xB3EFFF, CBosKirli = 0xC3F4F0,
                 CBugunCikacak = 0xB18FF4, CArizali = 0xB7AC97;
constexpr int CGradyanAdimi = 50;
constexpr int CSatirAraligi = 13;
// The band under a tile where the view writes the room number.
constexpr int CBaslikYuksekligi = 16;

// The tiles: the rack draws each room's tile, the caption band under it shows the room
// number; group headers are left to the view's own delegate.
class TKutuCizici : public QStyledItemDelegate {
public:
  TKutuCizici(TK_RezervasyonF *AForm, QObject *AParent) : QStyledItemDelegate(AParent), FForm(AForm) {}

  void paint(QPainter *APainter, const QStyleOptionViewItem &AOption, const QModelIndex &AIndex) const override {
    if (AIndex.data(TEasyListview::IsGroupRole).toBool()) {
      QStyledItemDelegate::paint(APainter, AOption, AIndex);
      return;
    }
    auto *Oda = reinterpret_cast<POdalar>(AIndex.data(TEasyListview::ItemDataRole).value<quintptr>());
    if (!Oda)
      return;
    const QRect Hucre = AOption.rect.adjusted(1, 1, -1, -1);
    const QRect Kutu(Hucre.left(), Hucre.top(), Hucre.width(), std::max(1, Hucre.height() - CBaslikYuksekligi));
    const bool Secili = AOption.state & QStyle::State_Selected;
    FForm->KutuCiz(APainter, Kutu, Oda, Secili);
    // The caption: the room number under the tile.
    const QRect Baslik(Hucre.left(), Kutu.bottom() + 1, Hucre.width(), CBaslikYuksekligi);
    if (Secili)
      APainter->fillRect(Baslik, AOption.palette.highlight());
    BaslikYaz(APainter, Baslik, AOption.font,
              Secili ? AOption.palette.highlightedText().color() : AOption.palette.text().color(),
              AIndex.data(Qt::DisplayRole).toString());
  }

private:
  // Writes the room number centred in its band in the view's type made bold, as drawText
  // writes it (a number holding a line break on its lines), each number laid out once.
  void BaslikYaz(QPainter *APainter, const QRect &ABant, const QFont &AFont, const QColor &AKalem,
                 const QString &AText) const {
    if (AText.isEmpty())
      return;
    if (!(AFont == FYazi)) {
      FYazi = AFont;
      FKalinYazi = AFont;
      FKalinYazi.setBold(true);
    }
    const QFont OncekiYazi = APainter->font();
    const QPen OncekiKalem = APainter->pen();
    APainter->setFont(FKalinYazi);
    APainter->setPen(AKalem);
    FBasliklar.Draw(*APainter, ABant, Qt::AlignCenter, AText, false);
    APainter->setFont(OncekiYazi);
    APainter->setPen(OncekiKalem);
  }

  mutable TCellTextPainter FBasliklar;
  // The view's type, and the same made bold (the captions' type).
  mutable QFont FYazi, FKalinYazi;
  TK_RezervasyonF *FForm;
};

QString YatakSayisiMetni(std::int16_t AYatak) { return QString::number(AYatak); }

QString DurumMetni(std::int32_t ADurum) {
  switch (ADurum) {
  case 0:
    return QStringLiteral("Giriş Yaptı");
  case 1:
    return QStringLiteral("Çıkış Yaptı");
  case 2:
    return QStringLiteral("Rezerve Edildi");
  case 3:
    return QStringLiteral("İptal");
  default:
    return QString();
  }
}

QString EvetHayir(bool A) { return A ? QStringLiteral("Evet") : QStringLiteral("Hayır"); }

} // namespace

// ---------------------------------------------------------------------------------------
// Legend shapes and trackers

TRenkSekli::TRenkSekli(TComponent *AOwner) : QWidget(nullptr), TControl(AOwner, this) {
  resize(30, 16);
  setCursor(Qt::PointingHandCursor);
}

void TRenkSekli::SetBrushColor(TColor AValue) {
  FRenk = AValue;
  update();
}

TRenkSekli *TRenkSekli::Yap(TComponent *AOwner, QWidget *AParent, const char *AName, TColor ARenk, int ALeft,
                             int ATop, int AWidth, const std::function<void(TRenkSekli *)> &ATikla) {
  auto *S = new TRenkSekli(AOwner);
  S->SetName(QString::fromLatin1(AName));
  S->SetParent(AParent);
  S->SetBounds(ALeft, ATop, AWidth, 16);
  S->SetBrushColor(ARenk);
  S->OnClick = [S, ATikla](TObject *) { ATikla(S); };
  return S;
}

bool TRenkSekli::RenkSec(QWidget *AOwner, QColorDialog *&ADialog) {
  if (!ADialog) {
    ADialog = new QColorDialog(AOwner);
    ADialog->setObjectName(QStringLiteral("ColorDialog1"));
    ADialog->setOption(QColorDialog::DontUseNativeDialog);
  }
  ADialog->setCurrentColor(ColorToQColor(BrushColor()));
  if (ADialog->exec() != QDialog::Accepted)
    return false;
  SetBrushColor(QColorToColor(ADialog->selectedColor()));
  return true;
}

void TRenkSekli::paintEvent(QPaintEvent *) {
  QPainter P(this);
  P.fillRect(rect(), ColorToQColor(FRenk));
  P.setPen(Qt::black);
  P.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TRenkSekli::mouseReleaseEvent(QMouseEvent *AEvent) {
  if (AEvent->button() == Qt::LeftButton && rect().contains(AEvent->position().toPoint()) && OnClick)
    OnClick(this);
}

TBoyutIzleyici::TBoyutIzleyici(TComponent *AOwner) : QSlider(Qt::Horizontal, nullptr), TControl(AOwner, this) {
  setRange(80, 300);
  setValue(140);
  resize(150, 22);
  connect(this, &QSlider::valueChanged, this, [this](int) {
    if (OnChangedValue)
      OnChangedValue(this);
  });
}

// ---------------------------------------------------------------------------------------
// The form

TK_RezervasyonF::TK_RezervasyonF(TComponent *AOwner) : TDkFormBaseF(AOwner) {
  SetName(QStringLiteral("K_RezervasyonF"));
  SetCaption(QStringLiteral("Rezervasyon Kontrol"));
  QFont F(QStringLiteral("Tahoma"));
  F.setPixelSize(11);
  setFont(F);
  SetClientWidth(1000);
  SetClientHeight(640);
  Olustur();
  // The components built above finish their set-up as loaded ones do.
  BeginLoading();
  EndLoading();
  OnCreate = [this](TObject *Sender) { FormCreate(Sender); };
  OnShow = [this](TObject *Sender) { FormShow(Sender); };
  OnClose = [this](TObject *Sender, TCloseAction &Action) { FormClose(Sender, Action); };
}

TK_RezervasyonF::~TK_RezervasyonF() {
  if (DkPopup1 && DkPopup1->PopupShowing())
    DkPopup1->ClosePopup();
  if (rzGrafikEasyListView)
    rzGrafikEasyListView->viewport()->removeEventFilter(this);
  delete FOdaDurum;
  FOdaDurum = nullptr;
  if (K_RezervasyonF == this)
    K_RezervasyonF = nullptr;
}

void TK_RezervasyonF::Olustur() {
  RezerveListeMemoryData = new TDkMemoryData(this);
  RezerveListeMemoryData->SetName(QStringLiteral("RezerveListeMemoryData"));
  auto &D = RezerveListeMemoryData->FieldDefs();
  D.Add(QStringLiteral("KAT"), ftInteger);
  D.Add(QStringLiteral("ODANO"), ftLargeint);
  D.Add(QStringLiteral("ODANOSTR"), ftString, 30);
  D.Add(QStringLiteral("ODA_TIP"), ftString, 50);
  D.Add(QStringLiteral("YATAKNO"), ftString, 50);
  D.Add(QStringLiteral("TDURUM_STR"), ftString, 20);
  D.Add(QStringLiteral("ARIZALI"), ftString, 20);
  D.Add(QStringLiteral("TELEFON"), ftString, 20);
  D.Add(QStringLiteral("BLRZKODU"), ftLargeint);
  D.Add(QStringLiteral("GELTARIH"), ftString, 20);
  D.Add(QStringLiteral("GELSAAT"), ftString, 20);
  D.Add(QStringLiteral("GIDTARIH"), ftString, 20);
  D.Add(QStringLiteral("GIDSAAT"), ftString, 20);
  D.Add(QStringLiteral("MISAFIR"), ftString, 80);
  D.Add(QStringLiteral("KALAN"), ftInteger);
  D.Add(QStringLiteral("Blokeli"), ftBoolean);
  RezerveListeMemoryData->CreateDataSet();
  RezerveListeMemoryData->FieldByName(QStringLiteral("ODANO"))->SetDisplayLabel(QStringLiteral("ODA NO"));
  RezerveListeMemoryData->FieldByName(QStringLiteral("YATAKNO"))->SetDisplayLabel(QStringLiteral("YATAK"));
  RezerveListeMemoryData->FieldByName(QStringLiteral("TDURUM_STR"))->SetDisplayLabel(QStringLiteral("TEMİZLİK"));
  if (auto *B = dynamic_cast<TBooleanField *>(RezerveListeMemoryData->FieldByName(QStringLiteral("Blokeli"))))
    B->DisplayValues = QStringLiteral("Blokeli;-");
  RezerveListeDataSource = new TDataSource(this);
  RezerveListeDataSource->SetName(QStringLiteral("RezerveListeDataSource"));
  RezerveListeDataSource->SetDataSet(RezerveListeMemoryData);

  FQBugunCikacak = new TDkAdQuery(this);
  FQBugunCikacak->SetName(QStringLiteral("FQBugunCikacak"));
  if (D_Genel) {
    FQBugunCikacak->SetConnection(D_Genel->Ana_DB);
    FQBugunCikacak->SetTransaction(D_Genel->Ana_TR);
  }
  // Every guest line in a room whose stay departs on the given day, with that stay's dates;
  // the tiles keep the lines of their room's guests whose dates meet the stay's. The stays
  // are read first and their lines through the lines' index of the stay ("+ 0" keeps the
  // engine from walking every guest line and looking its stay up: a line without its stay
  // departs on no day).
  FQBugunCikacak->SQL()->SetText(QStringLiteral(
      "SELECT RM.BLODAKODU, RM.BLMUSTERIKODU, R.GELIS_TARIHI, R.GIDIS_TARIHI FROM REZERVASYON R "
      "JOIN REZERVASYON_MUSTERI RM ON RM.BLREZERVASYONKODU = R.BLRZKODU + 0 WHERE R.GIDIS_TARIHI = :BUGUN "
      "ORDER BY R.BLRZKODU, RM.BLKODU"));

  FormStorage1 = new TJvFormStorage(this);
  FormStorage1->SetName(QStringLiteral("FormStorage1"));

  ActionList1 = new TActionList(this);
  ActionList1->SetName(QStringLiteral("ActionList1"));
  Filtrele = Aksiyon(ActionList1, "Filtrele", QStringLiteral("Filtrele"), QStringLiteral("F2"),
                     [this] { FiltreleExecute(this); });
  Temizle = Aksiyon(ActionList1, "Temizle", QStringLiteral("Temizle"), QStringLiteral("F3"), [this] { TemizleExecute(); });
  // The main form's report menu under "Yazdır", on the rack's slot.
  Yazdir = Aksiyon(ActionList1, "Yazdir", QStringLiteral("Yazdır"), QStringLiteral("F4"), [this] {
    if (AnaF)
      AnaF->RaporMenusuAc(dynamic_cast<TControl *>(FindComponent(QStringLiteral("ToolYazdir"))),
                          QStringLiteral("ToolButtonYazdir"));
  });
  OdaTemizAct = Aksiyon(ActionList1, "OdaTemizAct", QStringLiteral("Oda Temiz"), QStringLiteral("F5"),
                        [this] { OdaKomutu(okTemiz); });
  OdaKirliAct = Aksiyon(ActionList1, "OdaKirliAct", QStringLiteral("Oda Kirli"), QStringLiteral("F6"),
                        [this] { OdaKomutu(okKirli); });
  OdayiAc = Aksiyon(ActionList1, "OdayiAc", QStringLiteral("Odayı Aç"), QStringLiteral("F8"),
                    [this] { OdaKomutu(okOdaKartiAc); });
  OdayiAc->SetHint(QStringLiteral("Oda Kartini Ac"));
  RezAcAct = Aksiyon(ActionList1, "RezAcAct", QStringLiteral("Rez.Aç"), QString(), [this] { RezAcExecute(); });
  // The rack's shortcuts in the shortcut service's editor.
  Kisayollar = Aksiyon(ActionList1, "Kisayollar", QStringLiteral("Kısayollar"), QString(), [this] {
    if (DkPKF)
      DkPKF->ExecuteKisayolFom(ActionList1);
  });
  Kapat = Aksiyon(ActionList1, "Kapat", QStringLiteral("Kapat"), QStringLiteral("Esc"), [this] { Close(); });

  DkFormHeader1 = Baslik(this, QStringLiteral("Rezervasyon Kontrol"));
  UstPanel();

  PageControl1 = new TPageControl(this);
  PageControl1->SetName(QStringLiteral("PageControl1"));
  PageControl1->SetParent(this);
  PageControl1->SetAlign(alClient);
  auto Sayfa = [this](const char *AName, const QString &ACaption) {
    auto *S = new TTabSheet(this);
    S->SetName(QString::fromLatin1(AName));
    S->SetCaption(ACaption);
    S->SetPageControl(PageControl1);
    return S;
  };
  TabGrafik = Sayfa("TabGrafik", QStringLiteral("Grafik"));
  TabListe = Sayfa("TabListe", QStringLiteral("Liste"));
  TabPrg = Sayfa("TabPrg", QStringLiteral("Prg"));
  GrafikSayfasi();
  ListeSayfasi();
  OdaPopupPaneli();
  HizliPaneli();

  // The colours of every legend shape but the free-bed pair, and both tile sizes.
  for (const char *Ad :
       {"ShapeDTemizOda", "ShapeDTemizOdaB", "ShapeBTemizOda", "ShapeBTemizOdaB", "ShapeDKirlioda",
        "ShapeDKirliodaB", "ShapeBKirliOda", "ShapeBKirliOdaB", "ShapeBugunCikacak", "ShapeBugunCikacakB",
        "ShapeArizaliOda", "ShapeArizaliOdaB", "ShapeYAZI", "cift1doluzemin", "cift1doluyazi", "tekdoluzeminrenk",
        "tekdoluyazirenk", "ciftdoluzeminrenk", "ciftdoluyazirenk", "rezervezeminrenk", "rezerveyazirenk",
        "blokezeminrenk", "blokeyazirenk"})
    FormStorage1->StoredProps().Add(QString::fromLatin1(Ad) + QStringLiteral(".BrushColor"));
  FormStorage1->StoredProps().Add(QStringLiteral("JvTracker1.Position"));
  FormStorage1->StoredProps().Add(QStringLiteral("JvTracker2.Position"));
}

void TK_RezervasyonF::UstPanel() {
  PanelUst = Panel(this, this, "PanelUst", alTop, 100);
  const struct {
    const char *Ad;
    TAction *Aksiyon;
  } Butonlar[] = {{"ToolFiltrele", Filtrele},     {"ToolTemizle", Temizle},     {"ToolYazdir", Yazdir},
                  {"ToolOdaTemiz", OdaTemizAct},  {"ToolOdaKirli", OdaKirliAct}, {"ToolOdayiAc", OdayiAc},
                  {"ToolRezAc", RezAcAct},        {"ToolKisayollar", Kisayollar}, {"ToolKapat", Kapat}};
  int Sol = 6;
  for (const auto &B : Butonlar) {
    TButton *Btn = Buton(this, PanelUst, B.Ad, QString(), Sol, 4, 80);
    Btn->SetAction(B.Aksiyon);
    Sol += 84;
  }
  RadioODA_DURUM = new TRadioGroup(this);
  RadioODA_DURUM->SetName(QStringLiteral("RadioODA_DURUM"));
  RadioODA_DURUM->SetParent(PanelUst);
  RadioODA_DURUM->SetCaption(QStringLiteral("Oda Durumu"));
  RadioODA_DURUM->SetItemsList({QStringLiteral("Boş Odalar"), QStringLiteral("Dolu Odalar"),
                                QStringLiteral("Rezerve Odalar"), QStringLiteral("Hepsi")});
  RadioODA_DURUM->SetColumns(4);
  RadioODA_DURUM->SetItemIndex(odDoluOdalar);
  RadioODA_DURUM->SetBounds(6, 34, 470, 62);
  RadioODA_DURUM->OnClick = [this](TObject *) { FiltreleExecute(this); };

  Etiket(this, PanelUst, QStringLiteral("Genişlik"), 490, 60, 60);
  JvTracker1 = new TBoyutIzleyici(this);
  JvTracker1->SetName(QStringLiteral("JvTracker1"));
  JvTracker1->SetParent(PanelUst);
  JvTracker1->SetBounds(550, 58, 150, 22);
  Etiket(this, PanelUst, QStringLiteral("Yükseklik"), 714, 60, 60);
  JvTracker2 = new TBoyutIzleyici(this);
  JvTracker2->SetName(QStringLiteral("JvTracker2"));
  JvTracker2->SetParent(PanelUst);
  JvTracker2->SetBounds(774, 58, 150, 22);
  JvTracker1->OnChangedValue = [this](TObject *) { KutuBoyutlari(); };
  JvTracker2->OnChangedValue = [this](TObject *) { KutuBoyutlari(); };
}

TRenkSekli *TK_RezervasyonF::Sekil(QWidget *AParent, const char *AName, TColor ARenk, int ALeft, int ATop) {
  return TRenkSekli::Yap(this, AParent, AName, ARenk, ALeft, ATop, 24, [this](TRenkSekli *S) { SekilTiklandi(S); });
}

void TK_RezervasyonF::GrafikSayfasi() {
  TPanel *Lejant = Panel(this, TabGrafik, "PanelRenkler", alBottom, 58);
  const struct {
    const char *Ad, *AdB;
    QString Metin;
    TColor Renk;
    TRenkSekli **Sekil1, **Sekil2;
  } Ciftler[] = {
      {"ShapeDTemizOda", "ShapeDTemizOdaB", QStringLiteral("Dolu Temiz Oda"), CDoluTemiz, &ShapeDTemizOda,
       &ShapeDTemizOdaB},
      {"ShapeBTemizOda", "ShapeBTemizOdaB", QStringLiteral("Boş Temiz Oda"), CBosTemiz, &ShapeBTemizOda,
       &ShapeBTemizOdaB},
      {"ShapeDKirlioda", "ShapeDKirliodaB", QStringLiteral("Dolu Kirli Oda"), CDoluKirli, &ShapeDKirlioda,
       &ShapeDKirliodaB},
      {"ShapeBKirliOda", "ShapeBKirliOdaB", QStringLiteral("Boş Kirli Oda"), CBosKirli, &ShapeBKirliOda,
       &ShapeBKirliOdaB},
      {"ShapeBugunCikacak", "ShapeBugunCikacakB", QStringLiteral("Bugün Çıkacak"), CBugunCikacak,
       &ShapeBugunCikacak, &ShapeBugunCikacakB},
      {"ShapeArizaliOda", "ShapeArizaliOdaB", QStringLiteral("Arızalı Oda"), CArizali, &ShapeArizaliOda,
       &ShapeArizaliOdaB},
  };
  int Sol = 8;
  for (const auto &C : Ciftler) {
    *C.Sekil1 = Sekil(Lejant, C.Ad, C.Renk, Sol, 6);
    *C.Sekil2 = Sekil(Lejant, C.AdB, C.Renk, Sol + 26, 6);
    Etiket(this, Lejant, C.Metin, Sol + 54, 6, 96);
    Sol += 154;
  }
  ShapeYAZI = Sekil(Lejant, "ShapeYAZI", clBlack, 8, 32);
  Etiket(this, Lejant, QStringLiteral("Yazı"), 36, 32, 60);
  btnVarsayilanRenkler =
      Buton(this, Lejant, "btnVarsayilanRenkler", QStringLiteral("Varsayılan Renkler"), 162, 28, 140, 24);
  btnVarsayilanRenkler->SetHint(QStringLiteral("Varsayılan Renkleri Yükle"));
  btnVarsayilanRenkler->SetShowHint(true);
  btnVarsayilanRenkler->OnClick = [this](TObject *) { VarsayilanRenkler(); };

  rzGrafikEasyListView = new TEasyListview(this);
  rzGrafikEasyListView->SetName(QStringLiteral("rzGrafikEasyListView"));
  rzGrafikEasyListView->SetParent(TabGrafik);
  rzGrafikEasyListView->SetAlign(alClient);
  rzGrafikEasyListView->setItemDelegate(new TKutuCizici(this, rzGrafikEasyListView));
  rzGrafikEasyListView->viewport()->installEventFilter(this);
  connect(rzGrafikEasyListView, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &AIndex) {
    if (rzGrafikEasyListView->ItemOf(AIndex) >= 0)
      RezAcExecute();
  });
  connect(rzGrafikEasyListView->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex &ACurrent, const QModelIndex &) {
            const int I = rzGrafikEasyListView->ItemOf(ACurrent);
            FCurrOda = I < 0 ? nullptr : static_cast<POdalar>(rzGrafikEasyListView->Items()->Data(I));
          });
  // A reload replaces the rooms: the focused tile goes with them.
  connect(rzGrafikEasyListView->model(), &QAbstractItemModel::modelReset, this, [this] { FCurrOda = nullptr; });
}

void TK_RezervasyonF::ListeSayfasi() {
  TPanel *Lejant = Panel(this, TabListe, "PanelListeRenkler", alBottom, 58);
  Etiket(this, Lejant, QStringLiteral("Zemin Rengi"), 8, 6, 70);
  Etiket(this, Lejant, QStringLiteral("Yazı Rengi"), 8, 32, 70);
  const struct {
    const char *Zemin, *Yazi;
    QString Metin;
    TColor Renk;
    TRenkSekli **Sekil1, **Sekil2;
  } Ciftler[] = {
      {"cift1doluzemin", "cift1doluyazi", QStringLiteral("Çift Kişilik 1 Dolu Yatak"), 0x631EE9, &cift1doluzemin,
       &cift1doluyazi},
      {"tekdoluzeminrenk", "tekdoluyazirenk", QStringLiteral("Tek Kişilik Dolu Yatak"), 0x2828C6,
       &tekdoluzeminrenk, &tekdoluyazirenk},
      {"ciftdoluzeminrenk", "ciftdoluyazirenk", QStringLiteral("Çift Kişilik Dolu Yatak"), 0x5714AD,
       &ciftdoluzeminrenk, &ciftdoluyazirenk},
      {"rezervezeminrenk", "rezerveyazirenk", QStringLiteral("Rezerveli"), 0x007CF5, &rezervezeminrenk,
       &rezerveyazirenk},
      {"boszeminrenk", "Bosyazirenk", QStringLiteral("Boş Yatak"), 0x6AB966, &boszeminrenk, &Bosyazirenk},
  };
  int Sol = 84;
  for (const auto &C : Ciftler) {
    *C.Sekil1 = Sekil(Lejant, C.Zemin, C.Renk, Sol, 6);
    *C.Sekil2 = Sekil(Lejant, C.Yazi, clWhite, Sol, 32);
    Etiket(this, Lejant, C.Metin, Sol + 28, 18, 140);
    Sol += 176;
  }
  // Kept with the others; no row is painted with it.
  blokezeminrenk = Sekil(Lejant, "blokezeminrenk", 0x9A1B6A, 0, 0);
  blokeyazirenk = Sekil(Lejant, "blokeyazirenk", clWhite, 0, 0);
  blokezeminrenk->SetVisible(false);
  blokeyazirenk->SetVisible(false);

  DKRXDBGrid2 = new TDKRXDBGrid(this);
  DKRXDBGrid2->SetName(QStringLiteral("DKRXDBGrid2"));
  DKRXDBGrid2->SetParent(TabListe);
  DKRXDBGrid2->SetAlign(alClient);
  DKRXDBGrid2->SetOptions((DKRXDBGrid2->Options() & ~dgEditing) | dgAlwaysShowSelection);
  DKRXDBGrid2->SetReadOnly(true);
  DKRXDBGrid2->SetDataSource(RezerveListeDataSource);
  const struct {
    const char *Alan;
    QString Baslik;
    int Genislik;
  } Kolonlar[] = {{"KAT", QStringLiteral("Kat"), 40},
                  {"ODANOSTR", QStringLiteral("Oda ve Yatak"), 90},
                  {"YATAKNO", QStringLiteral("Durum"), 110},
                  {"MISAFIR", QStringLiteral("Misafir"), 200},
                  {"GELTARIH", QStringLiteral("Geliş Tarihi"), 80},
                  {"GELSAAT", QStringLiteral("Geliş Saati"), 70},
                  {"GIDTARIH", QStringLiteral("Çıkış Tarihi"), 80},
                  {"GIDSAAT", QStringLiteral("Çıkış Saati"), 70},
                  {"TDURUM_STR", QStringLiteral("Temizlik"), 64},
                  {"ARIZALI", QStringLiteral("Arızalı"), 64},
                  {"TELEFON", QStringLiteral("Telefon"), 80},
                  {"Blokeli", QStringLiteral("Blokeli"), 60}};
  // The grid's own columns in place of those that follow the fields.
  DKRXDBGrid2->Columns().Clear();
  for (const auto &K : Kolonlar) {
    TColumn *C = DKRXDBGrid2->Columns().Add();
    C->SetFieldName(QString::fromLatin1(K.Alan));
    C->Title().SetCaption(K.Baslik);
    C->SetWidth(K.Genislik);
    // The grid's background.
    C->SetColor(0xDFFFFF);
  }
  DKRXDBGrid2->Columns().ColumnByFieldName(QStringLiteral("Blokeli"))->SetVisible(false);
  DKRXDBGrid2->OnGetCellParams = [this](TObject *, TField *Field, TFont &AFont, TColor &Background,
                                        bool Highlight) { ListeHucresi(Field, AFont, Background, Highlight); };
  DKRXDBGrid2->OnDblClick = [this](TObject *) { RezAcExecute(); };
}

void TK_RezervasyonF::OdaPopupPaneli() {
  DkPopup1 = new TDkPopup(this);
  DkPopup1->SetName(QStringLiteral("DkPopup1"));

  sPanelRezervasyonBilgileri = Panel(this, TabPrg, "sPanelRezervasyonBilgileri", alNone, 330);
  sPanelRezervasyonBilgileri->SetBounds(0, 0, 484, 330);
  sPanelRezervasyonBilgileri->SetBevelOuter(bvRaised);
  TPanel *Ust = Panel(this, sPanelRezervasyonBilgileri, "PanelPopupBaslik", alTop, 50);
  TLabel *Baslik = Etiket(this, Ust, QStringLiteral("Rezervasyon Bilgileri"), 8, 4, 300);
  QFont F = Baslik->font();
  F.setBold(true);
  Baslik->setFont(F);
  Etiket(this, Ust, QStringLiteral("Oda Numarası : "), 8, 26, 90);
  LabelOdaNo = Etiket(this, Ust, QString(), 100, 26, 80);
  LabelOdaNo->SetName(QStringLiteral("LabelOdaNo"));
  LabelOdaNo->setFont(F);
  slabelOdaDurumu = Etiket(this, Ust, QString(), 190, 26, 280);
  slabelOdaDurumu->SetName(QStringLiteral("slabelOdaDurumu"));

  PanelPopupButon = Panel(this, sPanelRezervasyonBilgileri, "PanelPopupButon", alBottom, 40);
  const struct {
    const char *Ad;
    QString Metin, Ipucu;
    TButton **Buton;
  } Butonlar[] = {
      {"BtnRezKaydiniAc", QStringLiteral("Rez. Kaydını Aç"), QStringLiteral("Seçili kişinin rezervasyon kartını aç"),
       &BtnRezKaydiniAc},
      {"BtnHarcamaEkle", QStringLiteral("Harcama\nEkle"), QStringLiteral("Seçili kişiye harcama ekle"),
       &BtnHarcamaEkle},
      {"BtnOdaKartiniAc", QStringLiteral("Oda Kartını Aç"), QStringLiteral("Seçili odanın kartını aç"),
       &BtnOdaKartiniAc},
      {"BtnOdaTemiz", QStringLiteral("Oda Temiz"), QStringLiteral("Seçilen odayı \"Temiz\" durumuna getir"),
       &BtnOdaTemiz},
      {"BtnOdaKirli", QStringLiteral("Oda Kirli"), QStringLiteral("Seçilen odayı \"Kirli\" durumuna getir"),
       &BtnOdaKirli},
      {"BtnOdayiAktar", QStringLiteral("Odayı Aktar"), QStringLiteral("Seçilen odayı başka odaya aktar"),
       &BtnOdayiAktar},
  };
  // Six buttons of 80 pixels: a smaller type keeps the longest captions whole.
  QFont Kucuk = font();
  Kucuk.setPixelSize(10);
  int Sol = 0;
  for (const auto &B : Butonlar) {
    *B.Buton = Buton(this, PanelPopupButon, B.Ad, B.Metin, Sol, 2, 80, 36);
    (*B.Buton)->setFont(Kucuk);
    (*B.Buton)->SetHint(B.Ipucu);
    (*B.Buton)->SetShowHint(true);
    Sol += 80;
  }
  BtnRezKaydiniAc->OnClick = [this](TObject *) {
    TTreeNode *N = TreeViewRezBilgileri->Selected();
    const std::int64_t Kod = DugumRezKodu(N);
    if (!N || Kod == 0)
      return;
    DkPopup1->ClosePopup();
    Genel::FormAc(K_RezKF);
    KartiIzle();
    if (K_RezKF)
      K_RezKF->RezAc(double(Kod));
  };
  // The quick charge of the selected node's stay (0 without one).
  BtnHarcamaEkle->OnClick = [this](TObject *) { HizliHarcama(DugumRezKodu(TreeViewRezBilgileri->Selected())); };
  BtnOdaKartiniAc->OnClick = [this](TObject *) { OdaKomutu(okOdaKartiAc); };
  BtnOdaTemiz->OnClick = [this](TObject *) { OdaKomutu(okTemiz); };
  BtnOdaKirli->OnClick = [this](TObject *) { OdaKomutu(okKirli); };
  BtnOdayiAktar->OnClick = [this](TObject *) { OdaKomutu(okAktar); };

  PanelYeniRezervasyon = Panel(this, sPanelRezervasyonBilgileri, "PanelYeniRezervasyon", alClient, 100);
  btnYeniRezervasyon = Buton(this, PanelYeniRezervasyon, "btnYeniRezervasyon",
                             QStringLiteral("Oda Boş ! Yeni Rezervasyon Kaydı Oluşturun"), 62, 80, 360, 60);
  btnYeniRezervasyon->SetHint(QStringLiteral("Yeni rezervasyon kaydı için tıklayın"));
  btnYeniRezervasyon->SetShowHint(true);
  btnYeniRezervasyon->OnClick = [this](TObject *) { YeniRezervasyon(); };

  PanelRezBilgileri = Panel(this, sPanelRezervasyonBilgileri, "PanelRezBilgileri", alClient, 100);
  TreeViewRezBilgileri = new TTreeView(this);
  TreeViewRezBilgileri->SetName(QStringLiteral("TreeViewRezBilgileri"));
  TreeViewRezBilgileri->SetParent(PanelRezBilgileri);
  TreeViewRezBilgileri->SetAlign(alClient);
}

// ---------------------------------------------------------------------------------------
// Life cycle

void TK_RezervasyonF::FormCreate(TObject *) {
  // 1. Only the pages "Grafik" and "Liste" are the user's.
  TabPrg->SetTabVisible(false);
  PageControl1->SetActivePage(TabGrafik);
  // 2. The engine fills the list and the tiles.
  FOdaDurum = new TOdalarDurum();
  FOdaDurum->SetMemoryDataTable(RezerveListeMemoryData);
  FOdaDurum->SetEasyListView(rzGrafikEasyListView);
  MouseRightDurumu = false;
  KutuBoyutlari();
  if (G())
    G()->FormBoyutlandirA(this);
}

void TK_RezervasyonF::FormShow(TObject *) {
  // The stored colours and sizes are back by now (the open-form routine restored them).
  KutuBoyutlari();
  FiltreleExecute(this);
}

void TK_RezervasyonF::FormClose(TObject *, TCloseAction &Action) {
  if (DkPopup1->PopupShowing())
    DkPopup1->ClosePopup();
  RezerveListeMemoryData->Close();
  KartKapandi(this, K_RezervasyonF, Action);
}

// ---------------------------------------------------------------------------------------
// Reload and the tiles

void TK_RezervasyonF::FiltreleExecute(TObject *) {
  // 1. The tiles in front.
  PageControl1->SetActivePage(TabGrafik);
  // 2. The engine reloads the tiles and the list in the mode of "Oda Durumu".
  TListelemeTuru Tur = lstNormal;
  switch (RadioODA_DURUM->ItemIndex()) {
  case odBosOdalar:
    Tur = lstBosOdalar;
    break;
  case odDoluOdalar:
    Tur = lstDoluOdalar;
    break;
  case odRezerveOdalar:
    Tur = lstRezerveliOdalar;
    break;
  default:
    Tur = lstNormal;
    break;
  }
  FCurrOda = nullptr;
  FCikislarGecerli = false;
  FKutuResimleri.clear();
  FOdaDurum->GrafikEasy(Tur, QString(), QString(), QString(), QString(), -1, -1);
}

void TK_RezervasyonF::TemizleExecute() {
  RadioODA_DURUM->SetItemIndex(odHepsi);
  FiltreleExecute(this);
}

void TK_RezervasyonF::KutuBoyutlari() {
  // The view lays its tiles out again at the new size and repaints them once that is done (a
  // paint asked for here as well would come first and make two).
  rzGrafikEasyListView->SetCellSize(QSize(JvTracker1->value(), JvTracker2->value()));
  // Only while the tiles are on the screen: a size changed behind the list page is painted
  // when the tiles come back, perhaps long after, with the departures read again.
  FBoyutBoyamasi = rzGrafikEasyListView->viewport()->isVisible();
  FKutuCizildi = false;
}

bool TK_RezervasyonF::eventFilter(QObject *AObject, QEvent *AEvent) {
  if (rzGrafikEasyListView && AObject == rzGrafikEasyListView->viewport()) {
    switch (AEvent->type()) {
    case QEvent::Paint:
      // Every paint reads the departures of the day afresh (once, for all its tiles), but for
      // the paints a change of the tile size causes, up to the first that draws tiles: while
      // the user drags a size, the tiles keep the departures the paint before read, and the
      // next other paint reads them again.
      if (FBoyutBoyamasi && FKutuCizildi)
        FBoyutBoyamasi = false;
      if (!FBoyutBoyamasi)
        FCikislarGecerli = false;
      FKutuCizildi = false;
      break;
    case QEvent::Hide:
      // Out of sight: the next paint, whenever it comes, reads the departures again.
      FBoyutBoyamasi = false;
      break;
    case QEvent::MouseButtonPress: {
      auto *M = static_cast<QMouseEvent *>(AEvent);
      MouseRightDurumu = M->button() == Qt::RightButton && M->buttons() == Qt::RightButton &&
                         M->modifiers() == Qt::NoModifier;
      break;
    }
    case QEvent::MouseButtonRelease: {
      auto *M = static_cast<QMouseEvent *>(AEvent);
      if (M->button() == Qt::RightButton && MouseRightDurumu) {
        MouseRightDurumu = false;
        const QModelIndex I = rzGrafikEasyListView->indexAt(M->position().toPoint());
        const int Oge = rzGrafikEasyListView->ItemOf(I);
        if (Oge >= 0) {
          rzGrafikEasyListView->setCurrentIndex(I);
          OdaPopupGoster(static_cast<POdalar>(rzGrafikEasyListView->Items()->Data(Oge)));
          return true;
        }
      }
      break;
    }
    default:
      break;
    }
  }
  return TDkFormBaseF::eventFilter(AObject, AEvent);
}

QFont TK_RezervasyonF::KutuYaziTipi() {
  QFont F(QStringLiteral("Tahoma"));
  F.setPointSize(8);
  return F;
}

TK_RezervasyonF::TKutuRenkleri TK_RezervasyonF::KutuRenkleri(POdalar AOda) {
  TKutuRenkleri R;
  R.Yazi = ShapeYAZI->BrushColor();
  // 1. Clean or dirty, occupied or empty.
  const bool Dolu = AOda->OdadaKalanSayisi != 0;
  TRenkSekli *Ust = AOda->Temiz ? (Dolu ? ShapeDTemizOda : ShapeBTemizOda) : (Dolu ? ShapeDKirlioda : ShapeBKirliOda);
  TRenkSekli *Alt =
      AOda->Temiz ? (Dolu ? ShapeDTemizOdaB : ShapeBTemizOdaB) : (Dolu ? ShapeDKirliodaB : ShapeBKirliOdaB);
  // 2. Leaving today over that; 3. a fault over everything.
  if (AOda->Arizali) {
    Ust = ShapeArizaliOda;
    Alt = ShapeArizaliOdaB;
  } else if (BugunCikacakMi(AOda)) {
    Ust = ShapeBugunCikacak;
    Alt = ShapeBugunCikacakB;
  }
  R.Ust = Ust->BrushColor();
  R.Alt = Alt->BrushColor();
  return R;
}

void TK_RezervasyonF::CikisSatirlariniOku() {
  FCikislar.clear();
  FCikislarGecerli = true;
  if (!D_Genel || !D_Genel->Ana_DB->Connected())
    return;
  double Bugun = G() ? static_cast<double>(G()->ServerDate) : 0;
  if (Bugun <= 0)
    Bugun = Now();
  ++FBugunSorguSayisi;
  FQBugunCikacak->Close();
  FQBugunCikacak->ParamByName(QStringLiteral("BUGUN"))->SetAsDate(DateOf(Bugun));
  FQBugunCikacak->Open();
  TField *Oda = FQBugunCikacak->FieldByName(QStringLiteral("BLODAKODU"));
  TField *Musteri = FQBugunCikacak->FieldByName(QStringLiteral("BLMUSTERIKODU"));
  TField *Gelis = FQBugunCikacak->FieldByName(QStringLiteral("GELIS_TARIHI"));
  TField *Gidis = FQBugunCikacak->FieldByName(QStringLiteral("GIDIS_TARIHI"));
  for (; !FQBugunCikacak->Eof(); FQBugunCikacak->Next()) {
    TCikisSatiri S;
    S.Musteri = Musteri->AsLargeInt();
    if (!Gelis->IsNull())
      S.Gelis = DateTimeToQDate(Gelis->AsDateTime());
    if (!Gidis->IsNull())
      S.Gidis = DateTimeToQDate(Gidis->AsDateTime());
    FCikislar[Oda->AsLargeInt()].push_back(S);
  }
  FQBugunCikacak->Close();
}

bool TK_RezervasyonF::BugunCikacakMi(POdalar AOda) {
  // 1. The room's guests, and the dates of the last of their lines.
  std::set<std::int64_t> Musteriler;
  QDate A, B;
  for (const TMusteri &M : AOda->Musteri)
    if (M.BLMusteriKodu > 0) {
      Musteriler.insert(M.BLMusteriKodu);
      A = M.GelisGunu;
      B = M.GidisGunu;
    }
  if (Musteriler.empty())
    return false;
  // 2. The lines of those guests in the room whose stay departs today and meets those
  // dates (dates only, both ends included).
  if (!FCikislarGecerli)
    CikisSatirlariniOku();
  const auto It = FCikislar.constFind(AOda->BLKODU);
  if (It == FCikislar.cend())
    return false;
  for (const TCikisSatiri &S : *It) {
    if (!Musteriler.count(S.Musteri))
      continue;
    const QDate &Gl = S.Gelis, &Gd = S.Gidis;
    if (!A.isValid() || !B.isValid() || !Gl.isValid() || !Gd.isValid())
      continue;
    const bool Kesisir =
        (A >= Gl && A <= Gd) || (B >= Gl && B <= Gd) || (A >= Gl && B <= Gd) || (A <= Gl && B >= Gd);
    // 3. The query kept only stays departing today.
    if (Kesisir)
      return true;
  }
  return false;
}

QString TK_RezervasyonF::SatirKisalt(const QString &AText, const QFontMetrics &AMetrics, int AWidth) {
  if (AMetrics.horizontalAdvance(AText) <= AWidth)
    return AText;
  // The longest start of the text that fits with "..." after it. Qt's elision (its ellipsis is
  // one character, narrower than the three dots) gives the length to start from; a step or
  // two from there finds the cut.
  const QString Uc = QStringLiteral("...");
  const auto Sigar = [&](qsizetype N) { return AMetrics.horizontalAdvance(AText.left(N) + Uc) <= AWidth; };
  QString E = AMetrics.elidedText(AText, Qt::ElideRight, AWidth);
  if (E.endsWith(QChar(0x2026)))
    E.chop(1);
  else if (E.endsWith(Uc))
    E.chop(3);
  qsizetype N = AText.startsWith(E) ? E.size() : AText.size();
  if (Sigar(N)) {
    while (N < AText.size() && Sigar(N + 1))
      ++N;
  } else {
    while (N > 0 && !Sigar(N))
      --N;
  }
  return AText.left(N) + Uc;
}

QStringList TK_RezervasyonF::KutuSatirlari(POdalar AOda) {
  QStringList Satirlar;
  for (const TMusteri &M : AOda->Musteri)
    if (!M.MusteriAdSoyad.isEmpty())
      Satirlar << YatakSayisiMetni(M.YatakNo) + QLatin1Char(' ') + M.MusteriAdSoyad;
  return Satirlar;
}

void TK_RezervasyonF::KutuCiz(QPainter *APainter, const QRect &ARect, POdalar AOda, bool ASecili) {
  FKutuCizildi = true;
  const TKutuRenkleri R = KutuRenkleri(AOda);
  const QStringList Satirlar = KutuSatirlari(AOda);
  // Tiles that look alike are drawn once and kept as pictures (the colours, the size and the
  // lines make the picture), from their second paint on.
  const qreal Oran = APainter->device() ? APainter->device()->devicePixelRatioF() : 1.0;
  // The key: the colours, the size and the pixel ratio as 16-bit characters, then the lines.
  QString Anahtar;
  Anahtar.reserve(16 + 32 * Satirlar.size());
  const auto Ekle = [&Anahtar](quint64 AValue, int AChars) {
    for (int I = 0; I < AChars; ++I, AValue >>= 16)
      Anahtar.append(QChar(char16_t(AValue & 0xFFFF)));
  };
  Ekle(quint32(R.Ust), 2);
  Ekle(quint32(R.Alt), 2);
  Ekle(quint32(R.Yazi), 2);
  Ekle(quint32(ARect.width()), 2);
  Ekle(quint32(ARect.height()), 2);
  Ekle(std::bit_cast<quint64>(double(Oran)), 4);
  for (const QString &S : Satirlar)
    Anahtar.append(S).append(QLatin1Char('\n'));
  // Pictures of another size serve no tile any more. They go at once; while the pictures'
  // room (the tile size rounded up to 32 pixels) stays, they wait for reuse, so that the
  // pictures of the new size take their memory rather than fresh pages.
  const QSize Oda = ResimOdasi(ARect.size(), Oran);
  if (ARect.size() != FKutuResimBoyutu) {
    if (Oda != FKutuResimOdasi) {
      FResimHavuzu.clear();
      FKutuResimleri.clear();
      FKutuResimOdasi = Oda;
    } else {
      for (const QString &K : FKutuResimleri.keys())
        if (QImage *P = FKutuResimleri.take(K); P && !P->isNull())
          FResimHavuzu.emplace_back(P);
        else
          delete P;
    }
    FKutuResimBoyutu = ARect.size();
  }
  // The cache holds twice the tiles the view shows at this size (a picture a tile), so that a
  // paint of every tile in sight draws none afresh; the least used go first.
  if (rzGrafikEasyListView && !ARect.isEmpty()) {
    const QSize Alan = rzGrafikEasyListView->viewport()->size();
    const qsizetype Gorunen =
        qsizetype(Alan.width() / ARect.width() + 2) * qsizetype(Alan.height() / ARect.height() + 2);
    if (FKutuResimleri.maxCost() < 2 * Gorunen)
      FKutuResimleri.setMaxCost(2 * Gorunen);
  }
  // A picture's tile is its top left part.
  const QRect Parca(QPoint(0, 0), ARect.size() * Oran);
  const QImage *Kayitli = FKutuResimleri.object(Anahtar);
  if (Kayitli && !Kayitli->isNull())
    APainter->drawImage(ARect, *Kayitli, Parca);
  else if (!Kayitli) {
    // Seen the first time (as every tile after a change of the tile size, while the user
    // drags the size): drawn in place and only noted; its picture is made when it is drawn
    // again.
    APainter->save();
    APainter->drawImage(ARect.topLeft(), Gradyan(R, ARect.size(), Oran).Resim);
    KutuResmiCiz(APainter, ARect, R, Satirlar);
    APainter->restore();
    FKutuResimleri.insert(Anahtar, new QImage);
  } else {
    QImage *Resim = nullptr;
    if (!FResimHavuzu.empty()) {
      Resim = FResimHavuzu.back().release();
      FResimHavuzu.pop_back();
    } else {
      Resim = new QImage(Oda * Oran, QImage::Format_RGB32);
      Resim->setDevicePixelRatio(Oran);
    }
    // At the resolution of the device the tile goes to, as the lines drawn in place.
    if (QPaintDevice *Cihaz = APainter->device()) {
      Resim->setDotsPerMeterX(qRound(Cihaz->logicalDpiX() / 0.0254));
      Resim->setDotsPerMeterY(qRound(Cihaz->logicalDpiY() / 0.0254));
    }
    // The gradient of its colours, copied row by row, then the lines.
    const QImage &Zemin = Gradyan(R, ARect.size(), Oran).Resim;
    for (int Y = 0; Y < Zemin.height(); ++Y)
      std::memcpy(Resim->scanLine(Y), Zemin.constScanLine(Y), size_t(Zemin.width()) * 4);
    KutuResmiCiz(nullptr, QRect(QPoint(0, 0), ARect.size()), R, Satirlar, Resim);
    APainter->drawImage(ARect, *Resim, Parca);
    FKutuResimleri.insert(Anahtar, Resim);
  }
  if (ASecili) {
    APainter->save();
    APainter->setPen(QPen(QColor(0, 0, 128), 2));
    APainter->drawRect(ARect.adjusted(1, 1, -1, -1));
    APainter->restore();
  }
}

void TK_RezervasyonF::KutuResmiCiz(QPainter *APainter, const QRect &ARect, const TKutuRenkleri &ARenkler,
                                   const QStringList &ASatirlar, QImage *AResim) {
  // The guest lines "<bed> <name>", cut to the tile, clipped to the tile less 2 pixels.
  // Without a painter they go straight into the picture AResim, and a painter is opened on it
  // for the first line that must be drawn.
  std::optional<QPainter> Ressam;
  const QFont &F = FYaziTipi;
  const QFontMetrics &FM = FYaziOlcusu;
  const QColor Yazi = ColorToQColor(ARenkler.Yazi);
  const auto Boya = [&]() -> QPainter * {
    if (!APainter) {
      APainter = &Ressam.emplace(AResim);
      APainter->setFont(F);
      APainter->setPen(Yazi);
    }
    return APainter;
  };
  if (APainter) {
    APainter->setFont(F);
    APainter->setPen(Yazi);
  }
  const QRect Kirpma = ARect.adjusted(2, 2, -2, -2);
  // The clip costs the painter a table of the whole device's lines: it is set only when a
  // line touches a pixel outside it. Where the painter moves the lines by whole pixels only,
  // a line touches the pixels it touched when it was laid out; otherwise it is always set.
  const qreal Oran = AResim ? AResim->devicePixelRatio() : 1.0;
  const QTransform D = APainter ? APainter->deviceTransform() : QTransform::fromScale(Oran, Oran);
  const bool TamPiksel = D.type() <= QTransform::TxTranslate && D.dx() == std::floor(D.dx()) &&
                         D.dy() == std::floor(D.dy());
  // A line over rows of one colour is the same picture in every tile of that colour, whatever
  // the tile's height: it is drawn once over that colour and copied (see SatirBlogu), where
  // the device takes the copy as it takes the glyphs (plain drawing of 32-bit pixels, a pixel
  // a device pixel, an opaque pen). The rows under it are the tile's gradient's.
  QPaintDevice *Cihaz = APainter ? APainter->device() : AResim;
  bool Kopya = TamPiksel && Cihaz && Cihaz->devicePixelRatioF() == 1.0 && Cihaz->depth() == 32 &&
               (!APainter || (APainter->compositionMode() == QPainter::CompositionMode_SourceOver &&
                              APainter->opacity() == 1.0)) &&
               Yazi.alpha() == 255;
  if (Kopya && Cihaz->devType() == QInternal::Image) {
    const QImage::Format B = static_cast<QImage *>(Cihaz)->format();
    Kopya = B == QImage::Format_RGB32 || B == QImage::Format_ARGB32_Premultiplied;
  }
  const QList<QRgb> *Zemin = Kopya ? &Gradyan(ARenkler, ARect.size(), 1.0).Satirlar : nullptr;
  // The boxes of the lines drawn so far: a line over another's pixels is drawn over them.
  QVarLengthArray<QRect, 8> Onceki;
  bool Kirpildi = false;
  int K = 0;
  for (const QString &S : ASatirlar) {
    const QPoint Baslangic(ARect.left() + 2, ARect.top() + 2 + CSatirAraligi * K++ + FM.ascent());
    TSatirGlifleri &G = SatirGlifleri(S, FM, ARect.width() - 4, F, Cihaz);
    if (TamPiksel && G.Pikseller.isNull())
      continue;
    const QRect Kutu = G.Pikseller.translated(Baslangic);
    const QRect Gorunen = Kutu & Kirpma;
    if (TamPiksel && Gorunen.isEmpty())
      continue;
    bool Kopyalanir = Zemin && G.Tam && std::none_of(Onceki.cbegin(), Onceki.cend(), [&](const QRect &O) {
      return O.intersects(Kutu);
    });
    const int Y0 = Gorunen.top() - ARect.top(), Y1 = Gorunen.bottom() - ARect.top();
    for (int Y = Y0 + 1; Kopyalanir && Y <= Y1; ++Y)
      Kopyalanir = Zemin->at(Y) == Zemin->at(Y0);
    if (Kopyalanir) {
      const QImage &B = SatirBlogu(G, Zemin->at(Y0), Yazi);
      const QRect Kaynak = Gorunen.translated(-Kutu.topLeft());
      if (APainter)
        APainter->drawImage(Gorunen.topLeft(), B, Kaynak);
      else
        // The picture's own pixels: the rows of the box, as drawing it would put them.
        for (int Y = 0; Y < Gorunen.height(); ++Y)
          std::memcpy(AResim->scanLine(Gorunen.top() + Y) + size_t(Gorunen.left()) * 4,
                      B.constScanLine(Kaynak.top() + Y) + size_t(Kaynak.left()) * 4, size_t(Gorunen.width()) * 4);
    } else {
      QPainter *P = Boya();
      if (!Kirpildi && (!TamPiksel || !Kirpma.contains(Kutu))) {
        P->setClipRect(Kirpma, Qt::IntersectClip);
        Kirpildi = true;
      }
      for (const QGlyphRun &R : G.Glifler)
        P->drawGlyphRun(QPointF(Baslangic.x(), Baslangic.y() - G.Ascent), R);
    }
    Onceki.append(Kutu);
  }
}

const QImage &TK_RezervasyonF::SatirBlogu(TSatirGlifleri &ASatir, QRgb AZemin, const QColor &AYazi) {
  const quint64 Anahtar = quint64(AZemin) << 32 | AYazi.rgba();
  auto It = ASatir.Bloklar.find(Anahtar);
  if (It != ASatir.Bloklar.end())
    return *It;
  // The line's box over its colour, the line drawn as in a tile (its base line moved by whole
  // pixels).
  QImage B(ASatir.Pikseller.size(), QImage::Format_RGB32);
  B.fill(AZemin);
  {
    QPainter P(&B);
    P.setPen(AYazi);
    for (const QGlyphRun &R : ASatir.Glifler)
      P.drawGlyphRun(QPointF(-ASatir.Pikseller.left(), -ASatir.Pikseller.top() - ASatir.Ascent), R);
  }
  return *ASatir.Bloklar.insert(Anahtar, B);
}

QSize TK_RezervasyonF::ResimOdasi(const QSize &ABoyut, qreal AOran) {
  // On a screen of another pixel ratio every picture has the tile's own size.
  if (AOran != 1.0)
    return ABoyut;
  const auto Yukari = [](int A) { return (std::max(1, A) + 31) / 32 * 32; };
  return QSize(Yukari(ABoyut.width()), Yukari(ABoyut.height()));
}

const TK_RezervasyonF::TGradyan &TK_RezervasyonF::Gradyan(const TKutuRenkleri &ARenkler, const QSize &ABoyut,
                                                         qreal AOran) {
  // Only the last size is kept.
  if (ABoyut != FGradyanBoyutu || AOran != FGradyanOrani) {
    FGradyanlar.clear();
    FGradyanBoyutu = ABoyut;
    FGradyanOrani = AOran;
  }
  const quint64 Anahtar = quint64(quint32(ARenkler.Ust)) << 32 | quint32(ARenkler.Alt);
  auto It = FGradyanlar.find(Anahtar);
  if (It != FGradyanlar.end())
    return *It;
  // 50 bands from the top colour to the bottom colour; beside the picture the colour of each
  // of its rows.
  TGradyan G;
  G.Resim = QImage(ABoyut * AOran, QImage::Format_RGB32);
  G.Resim.setDevicePixelRatio(AOran);
  G.Satirlar.fill(0, G.Resim.height());
  {
    QPainter P(&G.Resim);
    const QRect R(QPoint(0, 0), ABoyut);
    const QColor Ust = ColorToQColor(ARenkler.Ust), Alt = ColorToQColor(ARenkler.Alt);
    for (int I = 0; I < CGradyanAdimi; ++I) {
      const int Y1 = R.top() + R.height() * I / CGradyanAdimi;
      const int Y2 = R.top() + R.height() * (I + 1) / CGradyanAdimi;
      if (Y2 <= Y1)
        continue;
      const double T = CGradyanAdimi > 1 ? double(I) / (CGradyanAdimi - 1) : 0;
      const QColor C(Ust.red() + int((Alt.red() - Ust.red()) * T), Ust.green() + int((Alt.green() - Ust.green()) * T),
                     Ust.blue() + int((Alt.blue() - Ust.blue()) * T));
      P.fillRect(QRect(R.left(), Y1, R.width(), Y2 - Y1), C);
      for (int Y = qFloor(Y1 * AOran); Y < std::min(qCeil(Y2 * AOran), int(G.Satirlar.size())); ++Y)
        G.Satirlar[Y] = C.rgb();
    }
  }
  return *FGradyanlar.insert(Anahtar, G);
}

TK_RezervasyonF::TSatirGlifleri &TK_RezervasyonF::SatirGlifleri(const QString &AText,
                                                                     const QFontMetrics &AMetrics, int AWidth,
                                                                     const QFont &AFont, QPaintDevice *ADevice) {
  // The glyphs depend on the device's resolution too; bounded, since the names of many
  // reloads and widths would otherwise pile up.
  const int Dpi = ADevice ? ADevice->logicalDpiY() : 0;
  if (Dpi != FGlifDpi || FGlifler.size() > 50000) {
    FGlifler.clear();
    FGlifDpi = Dpi;
  }
  QString Anahtar;
  Anahtar.reserve(2 + AText.size());
  Anahtar.append(QChar(char16_t(quint32(AWidth) & 0xFFFF)))
      .append(QChar(char16_t(quint32(AWidth) >> 16)))
      .append(AText);
  auto It = FGlifler.find(Anahtar);
  if (It != FGlifler.end())
    return *It;
  // The cut line laid out as QPainter::drawText lays out a line: one line of the whole text.
  QTextLayout L(SatirKisalt(AText, AMetrics, AWidth), AFont, ADevice);
  L.beginLayout();
  QTextLine Satir = L.createLine();
  L.endLayout();
  TSatirGlifleri G;
  G.Ascent = Satir.isValid() ? Satir.ascent() : 0;
  G.Glifler = L.glyphRuns();
  // The pixels the line touches: drawn once, unclipped, with its base line on a whole pixel
  // as in a tile, into a picture with room round it for any part of a glyph that stands out.
  const int Pay = 2 * AMetrics.height();
  QImage Olcu(AWidth + 2 * Pay, 3 * Pay, QImage::Format_ARGB32_Premultiplied);
  Olcu.fill(Qt::transparent);
  {
    QPainter P(&Olcu);
    P.setPen(Qt::black);
    for (const QGlyphRun &R : G.Glifler)
      P.drawGlyphRun(QPointF(Pay, Pay - G.Ascent), R);
  }
  const int W = Olcu.width(), H = Olcu.height();
  int X1 = W, Y1 = H, X2 = -1, Y2 = -1;
  for (int Y = 0; Y < H; ++Y) {
    const auto *Satir = reinterpret_cast<const QRgb *>(Olcu.constScanLine(Y));
    int X = 0;
    while (X < W && !qAlpha(Satir[X]))
      ++X;
    if (X == W)
      continue;
    int Son = W - 1;
    while (!qAlpha(Satir[Son]))
      --Son;
    X1 = std::min(X1, X);
    X2 = std::max(X2, Son);
    Y1 = std::min(Y1, Y);
    Y2 = Y;
  }
  // A line that reaches an edge of that picture may touch pixels beyond it: its box is made
  // wider than any tile, so that it is always clipped.
  G.Tam = false;
  if (X2 < 0)
    G.Pikseller = QRect();
  else if (X1 == 0 || Y1 == 0 || X2 == W - 1 || Y2 == H - 1)
    G.Pikseller = QRect(-1000000, -1000000, 2000000, 2000000);
  else {
    G.Pikseller = QRect(QPoint(X1 - Pay, Y1 - Pay), QPoint(X2 - Pay, Y2 - Pay));
    G.Tam = true;
  }
  return *FGlifler.insert(Anahtar, G);
}

// ---------------------------------------------------------------------------------------
// Colours

void TK_RezervasyonF::SekilTiklandi(TRenkSekli *ASekil) {
  if (ASekil->RenkSec(this, ColorDialog1))
    RenkleriYenile();
}

void TK_RezervasyonF::RenkleriYenile() {
  rzGrafikEasyListView->viewport()->update();
  DKRXDBGrid2->viewport()->update();
}

void TK_RezervasyonF::VarsayilanRenkler() {
  if (!G())
    return;
  const int Cevap = Application->MessageBox(Cevir(QStringLiteral("Varsayılan Renkler Yüklensin mi?")),
                                            Cevir(QStringLiteral("Varsayılan Renkleri Yükle")),
                                            MB_YESNO | MB_ICONQUESTION);
  if (Cevap == IDNO)
    return;
  VarsayilanRenkleriUygula();
}

void TK_RezervasyonF::VarsayilanRenkleriUygula() {
  ShapeYAZI->SetBrushColor(clBlack);
  const std::pair<TRenkSekli *, TColor> Ciftler[] = {
      {ShapeDTemizOda, CDoluTemiz}, {ShapeDTemizOdaB, CDoluTemiz},       {ShapeBTemizOda, CBosTemiz},
      {ShapeBTemizOdaB, CBosTemiz}, {ShapeDKirlioda, CDoluKirli},        {ShapeDKirliodaB, CDoluKirli},
      {ShapeBKirliOda, CBosKirli},  {ShapeBKirliOdaB, CBosKirli},        {ShapeBugunCikacak, CBugunCikacak},
      {ShapeBugunCikacakB, CBugunCikacak}, {ShapeArizaliOda, CArizali}, {ShapeArizaliOdaB, CArizali}};
  for (const auto &[S, Renk] : Ciftler)
    S->SetBrushColor(Renk);
  rzGrafikEasyListView->viewport()->update();
}

void TK_RezervasyonF::ListeHucresi(TField *, TFont &AFont, TColor &Background, bool Highlight) {
  if (Highlight || !RezerveListeMemoryData->Active())
    return;
  const QString Durum = RezerveListeMemoryData->FieldByName(QStringLiteral("YATAKNO"))->AsString().trimmed();
  TRenkSekli *Zemin = nullptr, *Yazi = nullptr;
  if (Durum == QStringLiteral("1 Dolu Çift")) {
    Zemin = cift1doluzemin;
    Yazi = cift1doluyazi;
  } else if (Durum == QStringLiteral("Dolu Tek")) {
    Zemin = tekdoluzeminrenk;
    Yazi = tekdoluyazirenk;
  } else if (Durum == QStringLiteral("Dolu Çift")) {
    Zemin = ciftdoluzeminrenk;
    Yazi = ciftdoluyazirenk;
  } else if (Durum == QStringLiteral("Rezerve Çift") || Durum == QStringLiteral("Rezerve Tek")) {
    Zemin = rezervezeminrenk;
    Yazi = rezerveyazirenk;
  } else if (Durum == QStringLiteral("» Boş «")) {
    Zemin = boszeminrenk;
    Yazi = Bosyazirenk;
  }
  if (!Zemin)
    return;
  Background = Zemin->BrushColor();
  AFont.Color = Yazi->BrushColor();
}

// ---------------------------------------------------------------------------------------
// Stays

void TK_RezervasyonF::RezAcExecute() {
  if (PageControl1->ActivePage() == TabListe) {
    // The row's stay; a room without one opens the card on a new stay.
    std::int64_t Kod = 0;
    if (RezerveListeMemoryData->Active() && !RezerveListeMemoryData->IsEmpty())
      Kod = RezerveListeMemoryData->FieldByName(QStringLiteral("BLRZKODU"))->AsLargeInt();
    Genel::FormAc(K_RezKF);
    KartiIzle();
    if (K_RezKF)
      K_RezKF->RezAc(double(Kod));
    return;
  }
  const int Oge = rzGrafikEasyListView->FocusedItem();
  if (Oge < 0)
    return;
  auto *Oda = static_cast<POdalar>(rzGrafikEasyListView->Items()->Data(Oge));
  // The lines of one stay open it; none, or lines of two stays, show the room popup.
  int Degisim = 0;
  std::int64_t Onceki = 0;
  for (const TMusteri &M : Oda->Musteri) {
    if (M.BLREZERVASYONKODU != Onceki) {
      ++Degisim;
      Onceki = M.BLREZERVASYONKODU;
    }
    if (Degisim > 1)
      break;
  }
  if (Degisim == 1) {
    Genel::FormAc(K_RezKF);
    KartiIzle();
    if (K_RezKF)
      K_RezKF->RezAc(double(Onceki));
  } else {
    OdaPopupGoster(Oda);
  }
}

std::int64_t TK_RezervasyonF::DugumRezKodu(const TTreeNode *ANode) {
  if (!ANode || !ANode->Data())
    return 0;
  return *static_cast<const std::int64_t *>(ANode->Data());
}

void TK_RezervasyonF::OdaPopupGoster(POdalar AOda) {
  if (!AOda)
    return;
  // 1. The panels hidden; of the buttons only the room's own.
  PanelYeniRezervasyon->SetVisible(false);
  PanelRezBilgileri->SetVisible(false);
  const QList<TControl *> Butonlar{BtnRezKaydiniAc, BtnHarcamaEkle, BtnOdaKartiniAc,
                                   BtnOdaTemiz,     BtnOdaKirli,    BtnOdayiAktar};
  Genel::ButonlariDuzenle(Butonlar, {false, false, true, true, true, false}, true, true);
  // 2. The room.
  LabelOdaNo->SetCaption(AOda->OdaNo);
  slabelOdaDurumu->SetCaption((AOda->Temiz ? QStringLiteral("Oda Temiz") : QStringLiteral("Oda Kirli")) +
                              QStringLiteral(" - ") +
                              (AOda->Arizali ? QStringLiteral("Arıza Var") : QStringLiteral("Arıza Yok")));
  FPopupOdaNo = AOda->OdaNo;
  FPopupOdaKodu = AOda->BLKODU;
  sPanelRezervasyonBilgileri->SetHint(AOda->OdaNo);
  sPanelRezervasyonBilgileri->SetTag(static_cast<int>(AOda->BLKODU));
  // 3. The tree: room holders first, then the others.
  TTreeNodes *Nodes = TreeViewRezBilgileri->Items();
  Nodes->BeginUpdate();
  Nodes->Clear();
  FDugumKodlari.clear();
  FSonKok = nullptr;
  FSonKokOdaNo.clear();
  FSonKokRezKodu = 0;
  FKokVar = false;
  for (const TMusteri &M : AOda->Musteri)
    if (M.OdaSahibi == 1)
      MisafirDugumuEkle(M, AOda);
  for (const TMusteri &M : AOda->Musteri)
    if (M.OdaSahibi == 0)
      MisafirDugumuEkle(M, AOda);
  Nodes->EndUpdate();
  TreeViewRezBilgileri->FullExpand();
  // 4. Guests: the tree and every button; an empty room: the new-stay button.
  if (Nodes->Count() > 0 || AOda->OdadaKalanSayisi != 0) {
    PanelYeniRezervasyon->SetVisible(false);
    PanelRezBilgileri->SetVisible(true);
    Genel::ButonlariDuzenle(Butonlar, {true, true, true, true, true, true}, true, true);
  } else {
    PanelYeniRezervasyon->SetVisible(true);
    PanelRezBilgileri->SetVisible(false);
  }
  // 5. At the mouse, kept on the screen.
  const QPoint Yer = DkPopup1->PositionTasmaAyarla(QCursor::pos(), sPanelRezervasyonBilgileri->size());
  DkPopup1->ShowPopup(sPanelRezervasyonBilgileri, Yer);
}

void TK_RezervasyonF::MisafirDugumuEkle(const TMusteri &AMusteri, POdalar AOda) {
  // 1. Lines without a bed or a name are left out.
  const QString Yatak = YatakSayisiMetni(AMusteri.YatakNo);
  if (Yatak.isEmpty() || Yatak == QStringLiteral("0") || AMusteri.MusteriAdSoyad.isEmpty())
    return;
  TTreeNodes *Nodes = TreeViewRezBilgileri->Items();
  TTreeNode *Dugum = nullptr;
  if (AMusteri.OdaSahibi != 1 && FKokVar && FSonKokOdaNo == AOda->OdaNo &&
      AMusteri.BLREZERVASYONKODU == FSonKokRezKodu) {
    // 2. A guest of the stay of the root before: under that root, without a key.
    Dugum = Nodes->AddChild(FSonKok, QStringLiteral("Yatak-") + Yatak + QStringLiteral(" - ") +
                                         AMusteri.MusteriAdSoyad);
  } else {
    // 3. A root of its own with the stay's key and agency.
    Dugum = Nodes->Add(nullptr, QStringLiteral("Yatak - ") + Yatak + QStringLiteral(" - ") + AMusteri.MusteriAdSoyad);
    FDugumKodlari.push_back(AMusteri.BLREZERVASYONKODU);
    Dugum->SetData(&FDugumKodlari.back());
    FSonKok = Dugum;
    FSonKokOdaNo = AOda->OdaNo;
    FSonKokRezKodu = AMusteri.BLREZERVASYONKODU;
    FKokVar = true;
    QString Acenta;
    if (D_Genel && D_Genel->Ana_DB->Connected()) {
      TDkAdQuery Q;
      Q.SetConnection(D_Genel->Ana_DB);
      Q.SetTransaction(D_Genel->Ana_TR);
      Q.SQL()->SetText(QStringLiteral("SELECT ACENTAKODU FROM REZERVASYON WHERE BLRZKODU = :K"));
      Q.ParamByName(QStringLiteral("K"))->SetAsLargeInt(AMusteri.BLREZERVASYONKODU);
      Q.Open();
      if (!Q.Eof())
        Acenta = Q.FieldByName(QStringLiteral("ACENTAKODU"))->AsString();
      Q.Close();
    }
    Nodes->AddChild(Dugum, QStringLiteral("Turizm Şir.   :   ") + Acenta);
  }
  // 4. The line's details.
  const QString Kod = QString::number(AMusteri.BLREZERVASYONKODU);
  Nodes->AddChild(Dugum, QStringLiteral("Durumu        :   ") + DurumMetni(AMusteri.Durum));
  Nodes->AddChild(Dugum, QStringLiteral("Geliş Tarihi   :   ") + AMusteri.GelisTarihi + QStringLiteral(" - ") +
                             AMusteri.GelisSaati);
  Nodes->AddChild(Dugum, QStringLiteral("Gidiş Tarihi   :   ") + AMusteri.GidisTarihi + QStringLiteral(" - ") +
                             AMusteri.GidisSaati);
  Nodes->AddChild(Dugum, QStringLiteral("Oda Sahibi    :   ") + EvetHayir(AMusteri.OdaSahibi == 1));
  Nodes->AddChild(Dugum, QStringLiteral("Bloke             :   ") + EvetHayir(AMusteri.Bloke == 1));
  Nodes->AddChild(Dugum, QStringLiteral("BLKodu          :   ") + Kod);
}

void TK_RezervasyonF::YeniRezervasyon() {
  const std::int64_t Oda = FPopupOdaKodu;
  DkPopup1->ClosePopup();
  AcilacakRezKodu = -2;
  Genel::FormAc(K_RezKF);
  KartiIzle();
  if (!K_RezKF || !K_RezKF->RezMus_Ds || !K_RezKF->RezMus_Ds->Active())
    return;
  TDataSet *Ds = K_RezKF->RezMus_Ds;
  if (Ds->State() == dsBrowse) {
    if (Ds->IsEmpty())
      Ds->Append();
    else
      Ds->Edit();
  }
  SecilenOdaKodu = Oda;
  Ds->FieldByName(QStringLiteral("BLODAKODU"))->SetAsLargeInt(Oda);
  Ds->FieldByName(QStringLiteral("BLOKE"))->SetAsInteger(Genel::OdaBlokeAktifMi(QString::number(Oda)));
  Ds->FieldByName(QStringLiteral("YATAKTIP"))->SetAsInteger(1);
  // This system starts the stay with the room's type and night price and its charge, as a
  // room given through "Oda Ver" does.
  K_RezKF->OdaFiyatiAl(Oda);
}

void TK_RezervasyonF::KartiIzle() {
  // This system reloads the rack when a stay card opened from it closes, so that what was
  // saved there shows at once.
  if (!K_RezKF || FIzlenenKart == K_RezKF)
    return;
  FIzlenenKart = K_RezKF;
  connect(
      K_RezKF, &QObject::destroyed, this,
      [this] {
        if (D_Genel && D_Genel->Ana_DB->Connected())
          FiltreleExecute(this);
      },
      Qt::QueuedConnection);
}

// ---------------------------------------------------------------------------------------
// Room commands

POdalar TK_RezervasyonF::KomutOdasi() const {
  if (PageControl1->ActivePage() == TabListe) {
    if (!RezerveListeMemoryData->Active() || RezerveListeMemoryData->IsEmpty())
      return nullptr;
    return FOdaDurum->GetOdaBilgi(
        static_cast<std::int64_t>(RezerveListeMemoryData->FieldByName(QStringLiteral("ODANO"))->AsLargeInt()));
  }
  return FCurrOda;
}

void TK_RezervasyonF::OdaKomutu(TOdaKomutu AKomut) {
  // 1. The room, and for a transfer the stay of the selected node.
  POdalar Oda = KomutOdasi();
  std::int64_t RezKodu = 0;
  if (AKomut == okAktar && PageControl1->ActivePage() != TabListe) {
    TTreeNode *N = TreeViewRezBilgileri->Selected();
    if (!N)
      return;
    RezKodu = DugumRezKodu(N);
  }
  // 2. The popup closes.
  if (DkPopup1->PopupShowing())
    DkPopup1->ClosePopup();
  // 3. A room is needed.
  if (!Oda) {
    Application->MessageBox(Cevir(QStringLiteral("Önce Geçerli Bir Oda Seçin.")),
                            Cevir(QStringLiteral("Oda Seçilmemiş")), MB_OK | MB_ICONWARNING);
    return;
  }
  switch (AKomut) {
  case okTemiz:
    TemizlikDurumuDegistir(Oda, 0);
    break;
  case okKirli:
    TemizlikDurumuDegistir(Oda, 1);
    break;
  case okOdaKartiAc:
    OdaKartiAc(Oda);
    break;
  case okAktar:
    OdaAktar(Oda, RezKodu);
    break;
  }
}

void TK_RezervasyonF::TemizlikDurumuDegistir(POdalar AOda, int ADurum) {
  const QString Soru = AOda->OdaNo + (ADurum == 0
                                          ? QStringLiteral(" Nolu Odanın Temizlik Durumu » Temiz « Olarak Değiştirilsin mi?")
                                          : QStringLiteral(" Nolu Odanın Temizlik Durumu » Kirli « Olarak Değiştirilsin mi?"));
  if (Application->MessageBox(Cevir(Soru), Cevir(QStringLiteral("Odayı İşaretle")), MB_YESNO | MB_ICONQUESTION) ==
      IDNO)
    return;
  if (!D_Genel || !G())
    return;
  const std::int64_t Kod = AOda->BLKODU;
  auto *Q = new TDkAdQuery(this);
  try {
    Q->SetConnection(D_Genel->Ana_DB);
    Q->SetTransaction(D_Genel->Ana_TR);
    Q->SQL()->SetText(QStringLiteral("UPDATE ODA_KAYIT SET TDURUM = :TDURUM WHERE ODABLKODU = :ODABLKODU"));
    Q->ParamByName(QStringLiteral("TDURUM"))->SetAsInteger(ADurum);
    Q->ParamByName(QStringLiteral("ODABLKODU"))->SetAsLargeInt(Kod);
    Q->ExecSQL();
    G()->TrsCommitA(D_Genel->Ana_DB, {}, {});
  } catch (...) {
    // Nothing changes: the update goes back and its error reaches the user.
    if (D_Genel->Ana_TR->Active())
      D_Genel->Ana_TR->Rollback();
    delete Q;
    throw;
  }
  delete Q;
  FiltreleExecute(this);
}

void TK_RezervasyonF::OdaKartiAc(POdalar AOda) {
  SecilenBlKodu = AOda->BLKODU;
  if (SecilenBlKodu <= 0)
    return;
  const QString No = AOda->OdaNo;
  Genel::FormAc(K_OdaF);
  if (K_OdaF && K_OdaF->txtOdaNo) {
    K_OdaF->txtOdaNo->SetText(No);
    K_OdaF->HizliOdaBul();
  }
}

void TK_RezervasyonF::OdaAktar(POdalar AOda, std::int64_t ARezKodu) {
  if (!G())
    return;
  // 1. Rooms of every state must be in sight.
  if (RadioODA_DURUM->ItemIndex() != odHepsi) {
    G()->MesajBilgiExit(true,
                        Cevir(QStringLiteral("Oda aktarımı yapılabilmesi için \"Oda Durumu - Hepsi\" seçili olması "
                                             "gerekmektedir.")),
                        static_cast<std::uint16_t>(GenelMesajTipi), RadioODA_DURUM);
    return;
  }
  // 2. An empty room has nothing to move.
  if (AOda->OdadaKalanSayisi <= 0) {
    G()->MesajBilgiExit(true, Cevir(QStringLiteral("Boş odanın aktarımı yapılamaz!")),
                        static_cast<std::uint16_t>(GenelMesajTipi), rzGrafikEasyListView);
    return;
  }
  // 3. The guests of the stay in the room, and the dates of the last of their lines; none:
  // nothing to do.
  QList<std::int64_t> Musteriler;
  QDate A, B;
  for (const TMusteri &M : AOda->Musteri)
    if (M.BLMusteriKodu > 0 && M.BLREZERVASYONKODU == ARezKodu) {
      if (!Musteriler.contains(M.BLMusteriKodu))
        Musteriler << M.BLMusteriKodu;
      A = M.GelisGunu;
      B = M.GidisGunu;
    }
  if (Musteriler.isEmpty() || !D_Genel)
    return;
  // 7. Whatever happens, the picker is forgotten and the general query closed.
  TDkAdQuery *Q = D_Genel->Genel_Q;
  struct TSonunda {
    TDkAdQuery *Q;
    ~TSonunda() {
      // A picker made but never shown goes with it (a shown one has freed itself).
      delete YatakSecF;
      YatakSecF = nullptr;
      Q->Close();
    }
  } Sonunda{Q};
  // 4. Those guests' lines in the room whose stays meet the dates (both ends included).
  QStringList Yerler;
  for (int I = 0; I < Musteriler.size(); ++I)
    Yerler << QStringLiteral(":M%1").arg(I);
  Q->Close();
  Q->SQL()->SetText(
      QStringLiteral("SELECT R.*, RM.*, MS.ADI || ' ' || MS.SOYADI AS ADI_SOYADI FROM REZERVASYON R "
                     "LEFT JOIN REZERVASYON_MUSTERI RM ON RM.BLREZERVASYONKODU = R.BLRZKODU "
                     "LEFT JOIN MUSTERI MS ON MS.BLKODU = RM.BLMUSTERIKODU "
                     "WHERE RM.BLODAKODU = :ODA AND RM.BLMUSTERIKODU IN (%1) AND "
                     "((:A1 >= R.GELIS_TARIHI AND :A2 <= R.GIDIS_TARIHI) OR "
                     "(:B1 >= R.GELIS_TARIHI AND :B2 <= R.GIDIS_TARIHI) OR "
                     "(:A3 >= R.GELIS_TARIHI AND :B3 <= R.GIDIS_TARIHI) OR "
                     "(:A4 <= R.GELIS_TARIHI AND :B4 >= R.GIDIS_TARIHI)) "
                     "ORDER BY R.BLRZKODU, RM.BLKODU")
          .arg(Yerler.join(QStringLiteral(", "))));
  Q->ParamByName(QStringLiteral("ODA"))->SetAsLargeInt(AOda->BLKODU);
  for (int I = 0; I < Musteriler.size(); ++I)
    Q->ParamByName(QStringLiteral("M%1").arg(I))->SetAsLargeInt(Musteriler.at(I));
  // A line without dates meets no stay.
  const auto Tarih = [Q](const char *AAd, const QDate &ATarih) {
    if (ATarih.isValid())
      Q->ParamByName(QString::fromLatin1(AAd))->SetAsDate(QDateToDateTime(ATarih));
    else
      Q->ParamByName(QString::fromLatin1(AAd))->Clear();
  };
  for (const char *Ad : {"A1", "A2", "A3", "A4"})
    Tarih(Ad, A);
  for (const char *Ad : {"B1", "B2", "B3", "B4"})
    Tarih(Ad, B);
  Q->Open();
  if (Q->IsEmpty())
    return;
  // 5. Each guest in turn to the bed chosen for him.
  for (Q->First(); !Q->Eof(); Q->Next())
    if (!MisafirAktar(Q))
      return;
  // 6. The only reload of the transfer.
  FiltreleExecute(this);
}

bool TK_RezervasyonF::MisafirAktar(TDkAdQuery *AQ) {
  const auto Alan = [AQ](const char *AAd) { return AQ->FieldByName(QString::fromLatin1(AAd)); };
  const std::int64_t RezKodu = Alan("BLRZKODU")->AsLargeInt();
  const std::int64_t SatirKodu = Alan("BLKODU")->AsLargeInt();
  const QString AdSoyad = Alan("ADI_SOYADI")->AsString();
  // 1. The picker on the stay's dates, for this guest.
  if (!YatakSecF)
    Genel::FormAcModal(YatakSecF, false);
  if (!YatakSecF)
    return false;
  YatakSecF->FGelisTarihi = DateOf(Alan("GELIS_TARIHI")->AsDateTime());
  YatakSecF->FGelisSaat = TimeOf(Alan("GELIS_SAAT")->AsDateTime());
  YatakSecF->FGidisTarihi = DateOf(Alan("GIDIS_TARIHI")->AsDateTime());
  YatakSecF->FGidisSaat = TimeOf(Alan("GIDIS_SAAT")->AsDateTime());
  YatakSecF->FRezerveID = RezKodu;
  YatakSecF->sLabelFX2->SetCaption(QStringLiteral("Misafir : ") + AdSoyad);
  YatakSecimNo = 0;
  SecilenBlKodu = 0;
  // 2. Only a chosen bed goes on; the picker frees itself, so it is forgotten at once.
  const int Sonuc = YatakSecF->ShowModal();
  YatakSecF = nullptr;
  if (Sonuc != mrOk)
    return false;
  const std::int64_t Oda = static_cast<std::int64_t>(SecilenBlKodu);
  const int Yatak = YatakSecimNo;
  // 3. The chosen room's number.
  QString OdaNo;
  {
    TDkAdQuery N;
    N.SetConnection(D_Genel->Ana_DB);
    N.SetTransaction(D_Genel->Ana_TR);
    N.SQL()->SetText(QStringLiteral("SELECT ODANO FROM ODA_KAYIT WHERE ODABLKODU = :ODA"));
    N.ParamByName(QStringLiteral("ODA"))->SetAsLargeInt(Oda);
    N.Open();
    if (!N.Eof())
      OdaNo = N.FieldByName(QStringLiteral("ODANO"))->AsString();
    N.Close();
  }
  // 4. The user agrees to this guest's move.
  const QString Soru =
      QStringLiteral("%1 isimli müşteri \"%2\" numaralı odanın \"%3\" numaralı yatağına aktarımı yapılacaktır.")
          .arg(AdSoyad, OdaNo, QString::number(Yatak)) +
      QStringLiteral("\r\n") + QStringLiteral("Devam etmek istiyor musunuz?");
  if (G()->MesajYESNO(Soru, MB_DEFBUTTON2, MB_ICONQUESTION) == IDNO)
    return false;
  // 5. The guest line to the room and bed, then the stay to the room. This system moves a
  // guest as the stay card saves one: in one transaction that first locks the chosen room's
  // row and looks for other stays' lines in that bed over the stay's period (the overlap
  // list decides, without the lock while it waits), then writes both and commits. Another
  // workstation holding the room is told; a statement that fails is not reported (the
  // reload shows where the guests are).
  double Bas = 0, Bit = 0;
  TD_Genel::SetTarihveSaattenTarihliSaat(Alan("GELIS_TARIHI")->AsDateTime(), Alan("GELIS_SAAT")->AsDateTime(),
                                         Alan("GIDIS_TARIHI")->AsDateTime(), Alan("GIDIS_SAAT")->AsDateTime(), Bas,
                                         Bit);
  const TOdaKontrolu Kontrol =
      RezOdaKontrolu(RezKodu, Bas, Bit, {{Oda, Yatak}}, QStringLiteral("-1,%1").arg(Oda));
  if (Kontrol == TOdaKontrolu::Kilitli) {
    G()->MesajBilgi(Cevir(RezOdaKilitliMesaji()), static_cast<std::uint16_t>(GenelMesajTipi), rzGrafikEasyListView);
    return false;
  }
  if (Kontrol == TOdaKontrolu::Cakisma)
    return false;
  try {
    AktarimYaz(QStringLiteral("UPDATE REZERVASYON_MUSTERI SET BLODAKODU = :ODA, YATAKTIP = :YATAK "
                              "WHERE BLREZERVASYONKODU = :REZ AND BLKODU = :SATIR"),
               {{QStringLiteral("ODA"), Oda}, {QStringLiteral("YATAK"), Yatak}, {QStringLiteral("REZ"), RezKodu},
                {QStringLiteral("SATIR"), SatirKodu}});
    AktarimYaz(QStringLiteral("UPDATE REZERVASYON SET ODAKODU = :ODA WHERE BLRZKODU = :REZ"),
               {{QStringLiteral("ODA"), Oda}, {QStringLiteral("REZ"), RezKodu}});
    G()->TrsCommitA(D_Genel->Ana_DB, {}, {});
  } catch (const EAbort &) {
    GeriAl();
    throw;
  } catch (const std::exception &) {
    // Both go back with their transaction; the user is not told.
    GeriAl();
  }
  return true;
}

void TK_RezervasyonF::GeriAl() {
  try {
    G()->TrsRollBack(D_Genel->Ana_DB);
  } catch (const std::exception &) {
  }
}

void TK_RezervasyonF::AktarimYaz(const QString &ASql, const QList<QPair<QString, qint64>> &AParams) {
  TDkAdQuery U;
  U.SetConnection(D_Genel->Ana_DB);
  U.SetTransaction(D_Genel->Ana_TR);
  U.SQL()->SetText(ASql);
  for (const auto &[Ad, Deger] : AParams)
    U.ParamByName(Ad)->SetAsLargeInt(Deger);
  U.ExecSQL();
}
