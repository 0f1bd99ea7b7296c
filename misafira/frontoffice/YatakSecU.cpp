/*
 * Builds the bed picker form in code and runs it: a room list with ten bed columns, an options
 * page, a colour legend and an occupancy chart over one date and time range. Edits of the range
 * pass through TarihDegisti, which stores them and has ListeyiYenileExecute load the rooms from
 * FOdaDurum into RxMemoryData1; grid and chart show the result. Moving to another row runs
 * SatirDegisti, which gathers the clean flag and stay keys that YatakKontrol and SecimiKaydet
 * judge a bed by. The choice lives in the global YatakSecimNo and in SecilenBlKodu, which the
 * caller reads after the form closes. The memory table has to exist before the engine, the grid
 * and the storage list are set up, and FYukleniyor and FTarihOlayiKapali keep events quiet while
 * code fills the controls.
 */
#include "misafira/frontoffice/YatakSecU.h"

#include "dklib/controls/DkEditU.h"
#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "dklib/core/general/DkGenelU.h"
#include "misafira/frontoffice/K_RezervasyonU.h"
#include "misafira/frontoffice/KartKontrolleriU.h"
#include "misafira/frontoffice/OdaDurumClassU.h"
#include "misafira/shell/D_GenelU.h"
#include "misafira/shell/GenelU.h"
#include "platform/db/DataSource.h"
#include "platform/db/Fields.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/JvFormStorage.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"
#include "platform/vcl/Application.h"

#include <QApplication>
#include <QColorDialog>
#include <QKeyEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>

using namespace KartKontrolleri;
using namespace OdaDurumClass;

// Points at the picker in use; the destructor clears it only when it still points at the form
// being destroyed, so a newer form is left alone.
TYatakSecF *YatakSecF = nullptr;
// Written by HucreTiklandi and reset to 0 by FormShow, by each completed reload and by a refused
// cell, so a bed from an old list cannot be carried over.
int YatakSecimNo = 0;

namespace {

// May be null, so each user tests it first: Cevir falls back to the plain text, TarihDegisti skips
// its message and SecimiKaydet does nothing.
TDkZenvaraGenelCmp *G() { return gDkZenvaraGenel; }

QString Cevir(const QString &AText) { return G() ? G()->_(AText) : AText; }

// Has to stay above the messages that append it: constants of one source file are initialised in
// the order they are defined. YatakKontrol hands the joined text to Cevir, so a translation is
// looked up for the whole message, not for its two halves.
const QString CLutfen = QStringLiteral("Lütfen tanımlı ve boş olan başka bir yatak seçin!");
const QString CMesajDolu =
    QStringLiteral("Seçtiğiniz yatak girdiğiniz tarih aralığında dolu görünüyor !\r\n") + CLutfen;
const QString CMesajYok = QStringLiteral("Seçtiğiniz yatak tanımlı değil !\r\n") + CLutfen;
const QString CMesajRezerve =
    QStringLiteral("Seçtiğiniz yatak girdiğiniz tarih aralığında zaten rezerve edilmiş !\r\n") + CLutfen;
// Stands without CLutfen, because the obstacle here is the block on the room and not the state of
// one bed.
const QString CMesajBloke =
    QStringLiteral("Bloke edilmiş odayı ve yatakları aynı tarih aralığında ancak ilgili \r\n"
                   "rezervasyon kaydı için tahsis edebilirsiniz !");

// The caption with no bed chosen; HucreTiklandi replaces it with the room and bed, and a refusal
// or a reload puts it back.
const QString CKaydet = QStringLiteral("Seçileni Kaydet");
// The day header of the chart.
constexpr int CTakvimYuksekligi = 35;

// A time edit's time of day; false while its text is not a whole, valid time.
bool SaatOku(const TDkTimeEdit *AEdit, double &ASaat) {
  // A space means that some positions are still unfilled, so a half-typed time is turned away here
  // without a conversion. ASaat is left as it was on each path that returns false.
  if (AEdit->Text().contains(QLatin1Char(' ')) || AEdit->IsEmpty())
    return false;
  try {
    // The conversion reports an impossible time by throwing; catching it here turns that into a
    // plain false, so typing in the edit does not raise an error.
    ASaat = AEdit->Time();
  } catch (const EConvertError &) {
    return false;
  }
  return true;
}

} // namespace

TYatakSecF::TYatakSecF(TComponent *AOwner) : TDkFormBaseF(AOwner) {
  // The form settings are kept under this name, so renaming the form would lose the users' stored
  // colours and check boxes.
  SetName(QStringLiteral("YatakSecF"));
  SetCaption(QStringLiteral("Yatak Seç"));
  SetPosition(poScreenCenter);
  QFont F(QStringLiteral("Tahoma"));
  F.setPixelSize(11);
  setFont(F);
  SetClientWidth(1180);
  SetClientHeight(640);
  // Comes before the loading calls, because those finish the components that exist by then, and
  // before the events, whose handlers use the controls without testing them.
  Olustur();
  // The components built above finish their set-up as loaded ones do.
  BeginLoading();
  EndLoading();
  // The mouse wheel anywhere on the form scrolls the chart.
  qApp->installEventFilter(this);
  OnCreate = [this](TObject *Sender) { FormCreate(Sender); };
  OnShow = [this](TObject *Sender) { FormShow(Sender); };
  OnClose = [this](TObject *Sender, TCloseAction &Action) { FormClose(Sender, Action); };
}

TYatakSecF::~TYatakSecF() {
  // Goes first, so that no application event reaches a form that is being taken apart.
  qApp->removeEventFilter(this);
  // The engine was created without an owner, so the form has to delete it. It goes before
  // RxMemoryData1, which the form owns and which is destroyed later, in the base class, so the
  // engine does not outlive the table it was given.
  delete FOdaDurum;
  FOdaDurum = nullptr;
  if (YatakSecF == this)
    YatakSecF = nullptr;
}

// Creates the data side first, then the actions, panels and pages that refer to it. The storage
// list comes last and names its controls by text, so a control renamed elsewhere has to be renamed
// there too.
void TYatakSecF::Olustur() {
  // The rooms with their ten beds, as the engine writes bed columns.
  RxMemoryData1 = new TDkMemoryData(this);
  RxMemoryData1->SetName(QStringLiteral("RxMemoryData1"));
  auto &D = RxMemoryData1->FieldDefs();
  // The room key is kept as a float and turned back into an integer by SatirOdasi; ODANOSTR is the
  // text the user sees, sorts by and searches.
  D.Add(QStringLiteral("ODANO"), ftFloat);
  D.Add(QStringLiteral("ODANOSTR"), ftString, 10);
  // Gives Y1 to Y10. The grid columns and the query in ListeyiYenileExecute count to the same ten,
  // so the three loops have to change together.
  for (int N = 1; N <= 10; ++N)
    D.Add(QStringLiteral("Y%1").arg(N), ftString, 15);
  D.Add(QStringLiteral("Blokeli"), ftBoolean);
  D.Add(QStringLiteral("OdaBlokeAktif"), ftSmallint);
  D.Add(QStringLiteral("ODATIPI"), ftString, 50);
  for (int I = 0; I < D.Count(); ++I)
    D.Items(I).CreateFieldObject().release()->SetDataSet(RxMemoryData1);
  // Kept for the list's layout; nothing computes it.
  auto *Durum = new TStringField(ftString, nullptr);
  Durum->SetFieldName(QStringLiteral("DURUM"));
  Durum->FieldKind = fkCalculated;
  Durum->Size = 20;
  Durum->SetDataSet(RxMemoryData1);
  // Without the guard the engine's filling would rebuild the guest tree for each row it passes;
  // ListeyiYenileExecute calls SatirDegisti once after the filling instead.
  RxMemoryData1->AfterScroll = [this](TDataSet *) {
    if (!FYukleniyor)
      SatirDegisti();
  };
  DataSource1 = new TDataSource(this);
  DataSource1->SetName(QStringLiteral("DataSource1"));
  DataSource1->SetDataSet(RxMemoryData1);

  // Writes its rooms into RxMemoryData1, and also keeps them as TOdalar objects, which SatirOdasi
  // finds again by the row's key.
  FOdaDurum = new TOdalarDurum();
  FOdaDurum->SetMemoryDataTable(RxMemoryData1);

  FormStorage1 = new TJvFormStorage(this);
  FormStorage1->SetName(QStringLiteral("FormStorage1"));

  ActionList1 = new TActionList(this);
  ActionList1->SetName(QStringLiteral("ActionList1"));
  ListeyiYenile = Aksiyon(ActionList1, "ListeyiYenile", QStringLiteral("Listeyi Yenile"), QStringLiteral("F2"),
                          [this] { ListeyiYenileExecute(); });
  VazgecAct = Aksiyon(ActionList1, "VazgecAct", QStringLiteral("Vazgeç"), QStringLiteral("Esc"), [this] { VazgecSor(); });

  DkFormHeader1 = Baslik(this, QStringLiteral("Oda ve Yatak Durumu"));
  TarihPaneli();

  // The buttons along the bottom.
  TPanel *Alt = Panel(this, this, "PanelButonlar", alBottom, 42);
  btnYenile = Buton(this, Alt, "btnYenile", QString(), 8, 8, 130, 28);
  // The linked action supplies caption and click, which is why the button is made with an empty
  // text; button and F2 run the same reload.
  btnYenile->SetAction(ListeyiYenile);
  TPanel *Sag = Panel(this, Alt, "PanelKaydet", alRight, 42);
  Sag->SetWidth(372);
  btnSecimikaydet = Buton(this, Sag, "btnSecimikaydet", CKaydet, 8, 8, 220, 28);
  // Stays disabled until HucreTiklandi accepts a cell in a bed column.
  btnSecimikaydet->SetEnabled(false);
  btnSecimikaydet->OnClick = [this](TObject *) { SecimiKaydet(); };
  btnKapat = Buton(this, Sag, "btnKapat", QStringLiteral("Vazgeç"), 236, 8, 128, 28);
  // Closes without a question, unlike Esc, which goes through VazgecSor. A modal form ends by its
  // result; Close is for one shown without waiting.
  btnKapat->OnClick = [this](TObject *) {
    if (isModal())
      SetModalResult(mrCancel);
    else
      Close();
  };

  // Options and colours on the left, the rooms and the chart beside them.
  TPanel *Sol = Panel(this, this, "PanelSol", alLeft, 100);
  Sol->SetWidth(262);
  PageControl1 = new TPageControl(this);
  PageControl1->SetName(QStringLiteral("PageControl1"));
  PageControl1->SetParent(Sol);
  PageControl1->SetAlign(alClient);
  TabSecenekler = new TTabSheet(this);
  TabSecenekler->SetName(QStringLiteral("TabSecenekler"));
  TabSecenekler->SetCaption(QStringLiteral("Seçenekler"));
  TabSecenekler->SetPageControl(PageControl1);
  TabRenkler = new TTabSheet(this);
  TabRenkler->SetName(QStringLiteral("TabRenkler"));
  TabRenkler->SetCaption(QStringLiteral("Renkler "));
  TabRenkler->SetPageControl(PageControl1);

  PageControl2 = new TPageControl(this);
  PageControl2->SetName(QStringLiteral("PageControl2"));
  PageControl2->SetParent(this);
  PageControl2->SetAlign(alClient);
  TabOdalar = new TTabSheet(this);
  TabOdalar->SetName(QStringLiteral("TabOdalar"));
  TabOdalar->SetCaption(QStringLiteral("Odalar ve Yataklar"));
  TabOdalar->SetPageControl(PageControl2);
  TabCizelge = new TTabSheet(this);
  TabCizelge->SetName(QStringLiteral("TabCizelge"));
  TabCizelge->SetCaption(QStringLiteral("Çizelge"));
  TabCizelge->SetPageControl(PageControl2);
  // The chart is drawn when its page comes into sight, so range edits made on the room page cost
  // no drawing.
  PageControl2->OnChange = [this](TObject *) {
    if (PageControl2->ActivePage() == TabCizelge)
      CizelgeCiz();
  };

  // The page builders put their controls on the tab sheets created above, and OdaSayfasi also
  // needs DataSource1.
  SecenekSayfasi();
  RenkSayfasi();
  OdaSayfasi();
  CizelgeSayfasi();

  // The colours of the bed legend and of a blocked room, the chart's colours and the
  // three check boxes; the clean, dirty and faulty room colours are not kept.
  for (const char *Ad : {"tekdoluzeminrenk", "tekdoluyazirenk", "ciftdoluzeminrenk", "ciftdoluyazirenk",
                         "cift1doluzemin", "cift1doluyazi", "tekboszeminrenk", "tekbosyazirenk", "ciftboszeminrenk",
                         "ciftbosyazirenk", "rezervezeminrenk", "rezerveyazirenk", "yatakyokrenk", "blokezeminrenk",
                         "blokeyazirenk", "CizelgeDolu", "CizelgeBos", "CizelgeYatakYok"})
    FormStorage1->StoredProps().Add(QString::fromLatin1(Ad) + QStringLiteral(".BrushColor"));
  for (const char *Ad : {"cbKirliGizle", "cbArizaliGizle", "cbYataklariGizle"})
    FormStorage1->StoredProps().Add(QString::fromLatin1(Ad) + QStringLiteral(".Checked"));
}

// The two dates and two times are separate edits that share one change handler; TarihDegisti reads
// all four again whichever of them changed.
void TYatakSecF::TarihPaneli() {
  TPanel *P = Panel(this, this, "PanelTarih", alTop, 40);
  Etiket(this, P, QStringLiteral("Geliş Tarihi"), 8, 9, 68);
  sDateEdit1 = new TDateEdit(this);
  sDateEdit1->SetName(QStringLiteral("sDateEdit1"));
  sDateEdit1->SetParent(P);
  sDateEdit1->SetBounds(78, 9, 110, 22);
  Etiket(this, P, QStringLiteral("Geliş Saati"), 200, 9, 62);
  dp1 = new TDkTimeEdit(this);
  dp1->SetName(QStringLiteral("dp1"));
  dp1->SetParent(P);
  dp1->SetBounds(264, 9, 52, 22);
  Etiket(this, P, QStringLiteral("Gidiş Tarihi"), 332, 9, 66);
  sDateEdit2 = new TDateEdit(this);
  sDateEdit2->SetName(QStringLiteral("sDateEdit2"));
  sDateEdit2->SetParent(P);
  sDateEdit2->SetBounds(400, 9, 110, 22);
  Etiket(this, P, QStringLiteral("Gidiş Saati"), 522, 9, 62);
  dp2 = new TDkTimeEdit(this);
  dp2->SetName(QStringLiteral("dp2"));
  dp2->SetParent(P);
  dp2->SetBounds(586, 9, 52, 22);
  SpeedButton1 = Buton(this, P, "SpeedButton1", QStringLiteral("Sıfırla"), 648, 8, 64, 24);
  SpeedButton1->SetHint(QStringLiteral("Gönderilen tarihlere dön"));
  SpeedButton1->SetShowHint(true);
  SpeedButton1->OnClick = [this](TObject *) { TarihleriSifirla(); };
  Etiket(this, P, QStringLiteral("Süre"), 728, 9, 30);
  Label4 = Etiket(this, P, QString(), 760, 9, 400);
  Label4->SetName(QStringLiteral("Label4"));
  QFont F = Label4->font();
  F.setBold(true);
  Label4->setFont(F);
  for (TEdit *E : std::initializer_list<TEdit *>{sDateEdit1, dp1, sDateEdit2, dp2})
    E->OnChange = [this](TObject *) {
      // FormShow raises this flag while it fills the four edits; otherwise the first value set
      // would trigger a reload with the other three still old.
      if (!FTarihOlayiKapali)
        TarihDegisti();
    };
}

void TYatakSecF::SecenekSayfasi() {
  Etiket(this, TabSecenekler, QStringLiteral("[ Oda Noya Git ]"), 10, 10, 200);
  Edit1 = new TEdit(this);
  Edit1->SetName(QStringLiteral("Edit1"));
  Edit1->SetParent(TabSecenekler);
  Edit1->SetBounds(10, 34, 120, 22);
  // Lets eventFilter see the key releases of this edit, by which the list follows the room number
  // as it is typed.
  Edit1->installEventFilter(this);
  sLabelFX2 = Etiket(this, TabSecenekler, QStringLiteral("... Misafir İçin"), 10, 68, 236);
  sLabelFX2->SetName(QStringLiteral("sLabelFX2"));
  QFont F = sLabelFX2->font();
  F.setBold(true);
  sLabelFX2->setFont(F);
  // Each row carries the address of the member that receives its check box, so a new box needs a
  // row here, a member and, to be remembered, an entry in the storage list of Olustur.
  const struct {
    const char *Ad;
    QString Metin;
    TCheckBox **Kutu;
  } Kutular[] = {{"cbKirliGizle", QStringLiteral("Kirli Odaları Gösterme"), &cbKirliGizle},
                 {"cbArizaliGizle", QStringLiteral("Arızalı Odaları Gösterme"), &cbArizaliGizle},
                 {"cbYataklariGizle", QStringLiteral("Kullanılmayan Yatakları Gösterme"), &cbYataklariGizle}};
  int Ust = 104;
  for (const auto &K : Kutular) {
    auto *C = new TCheckBox(this);
    C->SetName(QString::fromLatin1(K.Ad));
    C->SetParent(TabSecenekler);
    C->SetCaption(K.Metin);
    C->SetBounds(10, Ust, 236, 22);
    // The stored state comes back before the picker shows: only then does a click reload.
    C->OnClick = [this](TObject *) {
      // FGosterildi is set in FormShow once the range is in place, so a click event raised before
      // that does not load a list for an empty range.
      if (FGosterildi)
        ListeyiYenileExecute();
    };
    *K.Kutu = C;
    // Boxes are 26 pixels apart: the three stand at 104, 130 and 156.
    Ust += 26;
  }
}

// Makes one colour box of the legend or the chart with its click tied to SekilTiklandi; the box
// itself holds the colour, and the painting code reads it from there.
TRenkSekli *TYatakSecF::Sekil(QWidget *AParent, const char *AName, TColor ARenk, int ALeft, int ATop) {
  return TRenkSekli::Yap(this, AParent, AName, ARenk, ALeft, ATop, 30, [this](TRenkSekli *S) { SekilTiklandi(S); });
}

void TYatakSecF::RenkSayfasi() {
  Etiket(this, TabRenkler, QStringLiteral("Zemin Rengi"), 150, 4, 50)->setWordWrap(true);
  Etiket(this, TabRenkler, QStringLiteral("Yazı Rengi"), 202, 4, 50)->setWordWrap(true);
  // One row per kind of cell: object names, caption, default colours and the members to fill. The
  // names matter beyond this table, since Olustur builds the stored property names from them, for
  // instance tekdoluzeminrenk.BrushColor.
  const struct {
    const char *Zemin, *Yazi;
    QString Metin;
    TColor Renk, YaziRengi;
    TRenkSekli **Sekil1, **Sekil2;
  } Satirlar[] = {
      {"tekdoluzeminrenk", "tekdoluyazirenk", QStringLiteral("Tek Kişilik Dolu Yatak"), 0x2828C6, clWhite,
       &tekdoluzeminrenk, &tekdoluyazirenk},
      {"ciftdoluzeminrenk", "ciftdoluyazirenk", QStringLiteral("Çift Kişilik Dolu Yatak"), 0x5714AD, clWhite,
       &ciftdoluzeminrenk, &ciftdoluyazirenk},
      {"cift1doluzemin", "cift1doluyazi", QStringLiteral("Çift Kişilik 1 Dolu Yatak"), 0x631EE9, clWhite,
       &cift1doluzemin, &cift1doluyazi},
      {"tekboszeminrenk", "tekbosyazirenk", QStringLiteral("Tek Kişilik Boş Yatak"), 0x47A043, clWhite,
       &tekboszeminrenk, &tekbosyazirenk},
      {"ciftboszeminrenk", "ciftbosyazirenk", QStringLiteral("Çift Kişilik Boş Yatak"), 0x4AC38B, clWhite,
       &ciftboszeminrenk, &ciftbosyazirenk},
      {"rezervezeminrenk", "rezerveyazirenk", QStringLiteral("Rezerveli"), 0x007CF5, clWhite, &rezervezeminrenk,
       &rezerveyazirenk},
      {"yatakyokrenk", nullptr, QStringLiteral("Yatak Yok"), 0x9E9E9E, clWhite, &yatakyokrenk, nullptr},
      {"blokezeminrenk", "blokeyazirenk", QStringLiteral("Blokeli"), 0x9A1B6A, clWhite, &blokezeminrenk,
       &blokeyazirenk},
      {"TemizZemin", "TemizYazi", QStringLiteral("Temiz"), 0xFFC440, clBlack, &TemizZemin, &TemizYazi},
      {"KirliZemin", "KirliYazi", QStringLiteral("Kirli"), 0x39DCCD, clBlack, &KirliZemin, &KirliYazi},
      {"ArizaliZemin", "ArizaliYazi", QStringLiteral("Arızalı"), 0x7A6E54, clWhite, &ArizaliZemin, &ArizaliYazi},
  };
  int Ust = 38;
  for (const auto &S : Satirlar) {
    Etiket(this, TabRenkler, S.Metin, 8, Ust - 3, 140);
    *S.Sekil1 = Sekil(TabRenkler, S.Zemin, S.Renk, 160, Ust);
    // Only the undefined bed has no text colour box; HucreRengi paints its text white, so the null
    // is not read there.
    if (S.Sekil2)
      *S.Sekil2 = Sekil(TabRenkler, S.Yazi, S.YaziRengi, 210, Ust);
    // Eleven rows from 38 in steps of 26 put the last one at 38 + 10 * 26 = 298.
    Ust += 26;
  }
}

void TYatakSecF::OdaSayfasi() {
  // The room's guests beside the list.
  PanelAgac = Panel(this, TabOdalar, "PanelAgac", alRight, 100);
  PanelAgac->SetWidth(290);
  sLabelFX1 = new TLabel(this);
  sLabelFX1->SetName(QStringLiteral("sLabelFX1"));
  sLabelFX1->SetParent(PanelAgac);
  sLabelFX1->SetAlign(alTop);
  sLabelFX1->SetAutoSize(false);
  sLabelFX1->SetHeight(22);
  sLabelFX1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  QFont F = sLabelFX1->font();
  F.setBold(true);
  sLabelFX1->setFont(F);
  JvTreeView1 = new TTreeView(this);
  JvTreeView1->SetName(QStringLiteral("JvTreeView1"));
  JvTreeView1->SetParent(PanelAgac);
  JvTreeView1->SetAlign(alClient);
  // Hidden until SatirDegisti finds nodes for the current room.
  PanelAgac->SetVisible(false);

  DKRXDBGrid1 = new TDKRXDBGrid(this);
  DKRXDBGrid1->SetName(QStringLiteral("DKRXDBGrid1"));
  DKRXDBGrid1->SetParent(TabOdalar);
  DKRXDBGrid1->SetAlign(alClient);
  // Cells are chosen here, not edited, and the selection stays visible when the focus moves to
  // another control, such as the room number edit.
  DKRXDBGrid1->SetOptions((DKRXDBGrid1->Options() & ~dgEditing) | dgAlwaysShowSelection);
  DKRXDBGrid1->SetReadOnly(true);
  DKRXDBGrid1->SetDataSource(DataSource1);
  // The room number is column 0 and bed n is column n.
  DKRXDBGrid1->Columns().Clear();
  TColumn *C = DKRXDBGrid1->Columns().Add();
  C->SetFieldName(QStringLiteral("ODANOSTR"));
  C->Title().SetCaption(QStringLiteral("Oda No"));
  C->SetWidth(50);
  // A smaller type keeps the bed texts whole in their narrow columns.
  TFont Kucuk;
  Kucuk.Name = QStringLiteral("Tahoma");
  Kucuk.Size = 7;
  for (int N = 1; N <= 10; ++N) {
    C = DKRXDBGrid1->Columns().Add();
    C->SetFieldName(QStringLiteral("Y%1").arg(N));
    C->Title().SetCaption(QStringLiteral("%1.Yatak").arg(N));
    C->SetWidth(55);
    C->SetFont(Kucuk);
  }
  DKRXDBGrid1->OnGetCellParams = [this](TObject *, TField *Field, TFont &AFont, TColor &Background,
                                        bool Highlight) { HucreRengi(Field, AFont, Background, Highlight); };
  // Needed besides the selection signal below: a click on the cell that is already current changes
  // no selection, yet has to choose it again, for instance after a reload has cleared the choice.
  connect(DKRXDBGrid1, &QAbstractItemView::clicked, this, [this](const QModelIndex &AIndex) {
    if (AIndex.isValid())
      HucreTiklandi(AIndex.column());
  });
  // The choice follows the selected cell also when the keys move it, so that the button
  // always names the cell that is saved.
  connect(DKRXDBGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex &ACurrent, const QModelIndex &) {
            if (!FYukleniyor && ACurrent.isValid())
              HucreTiklandi(ACurrent.column());
          });
  DKRXDBGrid1->OnKeyDown = [this](TObject *, WORD &Key, TShiftState) {
    if (Key != VK_RETURN)
      return;
    // Marks Enter as handled, so that the grid does not act on it as well.
    Key = 0;
    // Sets YatakSecimNo from the current cell before saving, so that Enter works even when the
    // choice was cleared by a reload.
    HucreTiklandi(DKRXDBGrid1->SelectedIndex());
    SecimiKaydet();
  };
  // The click that begins a double click has already gone through HucreTiklandi; SecimiKaydet
  // checks the cell again and tells the user why it is refused.
  DKRXDBGrid1->OnDblClick = [this](TObject *) { SecimiKaydet(); };
}

// Lays out the chart as three pictures in one scroll box: beds, room column and day header. They
// start at one pixel and get their real sizes in CizelgeCiz.
void TYatakSecF::CizelgeSayfasi() {
  TPanel *Lejant = Panel(this, TabCizelge, "PanelCizelgeRenkler", alTop, 34);
  CizelgeDolu = Sekil(Lejant, "CizelgeDolu", 0x2828C6, 8, 9);
  Etiket(this, Lejant, QStringLiteral("Dolu / Rezerveli"), 42, 6, 100);
  CizelgeBos = Sekil(Lejant, "CizelgeBos", clWhite, 150, 9);
  Etiket(this, Lejant, QStringLiteral("Boş"), 184, 6, 40);
  CizelgeYatakYok = Sekil(Lejant, "CizelgeYatakYok", 0x57E1D4, 232, 9);
  Etiket(this, Lejant, QStringLiteral("Yatak Yok"), 266, 6, 70);
  btnCizelgeYenile = Buton(this, Lejant, "btnCizelgeYenile", QStringLiteral("Çizelgeyi Yenile"), 350, 4, 130, 26);
  btnCizelgeYenile->OnClick = [this](TObject *) { CizelgeCiz(); };

  JvScrollBox1 = new TScrollBox(this);
  JvScrollBox1->SetName(QStringLiteral("JvScrollBox1"));
  JvScrollBox1->SetParent(TabCizelge);
  JvScrollBox1->SetAlign(alClient);
  JvScrollBox1->setBackgroundRole(QPalette::Base);
  const auto Resim = [this](const char *AName, int ALeft, int ATop) {
    auto *I = new TImage(this);
    I->SetName(QString::fromLatin1(AName));
    I->SetParent(JvScrollBox1);
    I->SetBounds(ALeft, ATop, 1, 1);
    return I;
  };
  // The beds begin one day width from the left and 35 pixels down, which leaves the strip at the
  // left for the rooms and the one at the top for the days.
  ImageYatak2 = Resim("ImageYatak2", TOdalarDurum::GunGenisligi, CTakvimYuksekligi);
  ImageOdalar2 = Resim("ImageOdalar2", 0, CTakvimYuksekligi);
  ImageTakvim = Resim("ImageTakvim", TOdalarDurum::GunGenisligi, 0);
  ImageTakvim->SetHeight(CTakvimYuksekligi);
  // The room column stays at the left of what is in sight, the day header at its top.
  connect(JvScrollBox1->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int) { CizelgeKaydir(); });
  connect(JvScrollBox1->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int) { CizelgeKaydir(); });
}

// ---------------------------------------------------------------------------------------
// Life cycle

void TYatakSecF::FormCreate(TObject *) {
  // The state before a row is read: a clean room without guest lines, which neither refuses a bed
  // nor asks a question. SatirDegisti replaces both values.
  FOdaTemiz = true;
  FBLRezervasyonKoduList.clear();
  PageControl1->SetActivePage(TabSecenekler);
  PageControl2->SetActivePage(TabOdalar);
}

// Fills the edits with the events off, remembers the dates for the reset button and then makes a
// single TarihDegisti call, so the list loads once and not once per edit.
void TYatakSecF::FormShow(TObject *) {
  // 1. The range as handed in, without the change events; then one range change.
  FTarihOlayiKapali = true;
  try {
    sDateEdit1->SetDate(FGelisTarihi);
    dp1->SetTime(TimeOf(FGelisSaat));
    sDateEdit2->SetDate(FGidisTarihi);
    dp2->SetTime(TimeOf(FGidisSaat));
  } catch (...) {
    // The flag has to fall on the error path too, or later edits of the range would go unnoticed.
    FTarihOlayiKapali = false;
    throw;
  }
  FTarihOlayiKapali = false;
  // Taken before TarihDegisti runs, because that overwrites FGelisTarihi and FGidisTarihi with
  // each valid edit and the handed-in dates would be gone.
  FCurrGelis = FGelisTarihi;
  FCurrGidis = FGidisTarihi;
  // From here on the check boxes reload the list.
  FGosterildi = true;
  YatakSecimNo = 0;
  TarihDegisti();
  // 2. The room asked for.
  Edit1->SetText(SeciliOdaNo);
  // The table is open only if TarihDegisti got as far as loading it; a range it does not accept
  // leaves nothing to search.
  if (RxMemoryData1->Active())
    OdayaGit(SeciliOdaNo);
  // 3.
  SetActiveControl(Edit1);
  if (RxMemoryData1->Active())
    RxMemoryData1->SetIndexFieldNames(QStringLiteral("ODANOSTR"));
}

void TYatakSecF::FormClose(TObject *, TCloseAction &Action) {
  // The chosen room does not depend on the table any more: SecimiKaydet copied its key to
  // SecilenBlKodu before closing.
  RxMemoryData1->Close();
  // Freed once the event in hand is done: the caller reads the results before that and
  // clears YatakSecF; the destructor clears it as well.
  Action = caFree;
  AnaFormBalonunuKapat();
}

bool TYatakSecF::eventFilter(QObject *AObject, QEvent *AEvent) {
  // Works on the release of the key, when the edit's text already holds the new character. The
  // event is not swallowed, so the edit goes on as usual.
  if (AObject == Edit1 && AEvent->type() == QEvent::KeyRelease) {
    OdayaGit(Edit1->Text());
  } else if (AEvent->type() == QEvent::Wheel && isVisible()) {
    // The application sees a wheel event once for every widget it travels up through.
    auto *W = qobject_cast<QWidget *>(AObject);
    auto *E = static_cast<QWheelEvent *>(AEvent);
    // The filter sits on the whole application, so wheel events of other windows are sorted out by
    // their window. The time stamp lets one turn count once although it arrives for several nested
    // widgets.
    if (W && W->window() == this && E->timestamp() != FSonTekerlek) {
      FSonTekerlek = E->timestamp();
      CizelgeTekerlek(E->angleDelta().y());
      // Inside the chart the two line steps are the scroll (not the box's own besides).
      if (JvScrollBox1->isAncestorOf(W))
        return true;
    }
  }
  return TDkFormBaseF::eventFilter(AObject, AEvent);
}

// ---------------------------------------------------------------------------------------
// Range and list

void TYatakSecF::TarihDegisti() {
  // An empty or half-typed range is left alone: the fields, the duration and the list keep the
  // last complete values until all four edits can be read.
  if (sDateEdit1->Date() <= 0 || sDateEdit2->Date() <= 0)
    return;
  // Read into locals first, so that a bad departure time does not leave the fields with a new
  // arrival and an old departure.
  double GelisSaat = 0, GidisSaat = 0;
  if (!SaatOku(dp1, GelisSaat) || !SaatOku(dp2, GidisSaat))
    return;
  // 1.
  FGelisTarihi = DateOf(sDateEdit1->Date());
  FGelisSaat = GelisSaat;
  FGidisTarihi = DateOf(sDateEdit2->Date());
  FGidisSaat = GidisSaat;
  // 2.
  if (FGelisTarihi > FGidisTarihi && G())
    G()->MesajBilgi(Cevir(QStringLiteral("Geliş tarihi gidiş tarihinden sonra olamaz!")),
                    static_cast<std::uint16_t>(GenelMesajTipi), sDateEdit2);
  // 3. The duration.
  double Kucuk = 0, Buyuk = 0;
  // Joins dates and times into two moments, from which the duration text is made.
  TD_Genel::SetTarihveSaattenTarihliSaat(FGelisTarihi, FGelisSaat, FGidisTarihi, FGidisSaat, Kucuk, Buyuk);
  QString Sure;
  Genel::SureMetni(MinutesBetween(Kucuk, Buyuk), Sure);
  Label4->SetCaption(Sure);
  // 4. A valid range reloads.
  if (FGidisTarihi >= FGelisTarihi) {
    // Runs only for an ordered range; equal dates pass, so a stay within one day can be listed.
    // The chart is redrawn only while its page is in sight, as opening the page draws it anyway.
    ListeyiYenileExecute();
    if (PageControl2->ActivePage() == TabCizelge)
      CizelgeCiz();
  }
}

// Decides which bed columns to show, has the engine refill the rows for the current range and
// filters, then drops the old choice. F2, the check boxes and TarihDegisti all come through here.
void TYatakSecF::ListeyiYenileExecute() {
  if (!D_Genel)
    return;
  // 1. A bed number no room defines has its column only while unused beds are shown.
  TDkAdQuery *Q = D_Genel->Genel_Q2;
  // This query belongs to the shared data module, so it is closed before its text changes and
  // again once the counts are read.
  Q->Close();
  QStringList Sayimlar;
  // arg replaces both markers, so N = 3 gives COUNT(YTIP3) Y3. COUNT skips nulls, so a bed type
  // that is null in each room counts 0.
  for (int N = 1; N <= 10; ++N)
    Sayimlar << QStringLiteral("COUNT(YTIP%1) Y%1").arg(N);
  Q->SQL()->SetText(QStringLiteral("SELECT ") + Sayimlar.join(QStringLiteral(", ")) +
                    QStringLiteral(" FROM ODA_KAYIT"));
  Q->Open();
  for (int N = 1; N <= 10; ++N) {
    const bool Kullanilan = Q->FieldByName(QStringLiteral("Y%1").arg(N))->AsInteger() > 0;
    // With the box ticked a column whose count is 0 disappears; with it clear all ten show. Hiding
    // keeps the column's index, so bed numbers stay right.
    DKRXDBGrid1->Columns().Items(N)->SetVisible(Kullanilan || !cbYataklariGizle->Checked());
  }
  Q->Close();
  // 2. The rooms of the range; ticked boxes leave dirty or faulty rooms out.
  FOdaDurum->SetGelisTarihi(FGelisTarihi);
  FOdaDurum->SetGelisSaat(FGelisSaat);
  FOdaDurum->SetGidisTarihi(FGidisTarihi);
  FOdaDurum->SetGidisSaat(FGidisSaat);
  FOdaDurum->SetOdaTipi(FOdaTipi);
  // Keeps AfterScroll and the selection signal from acting on half-loaded rows; the catch lowers
  // it again, or the form would stop following the current row.
  FYukleniyor = true;
  try {
    FOdaDurum->GetOdaDurumBilgi(false, cbKirliGizle->Checked(), cbArizaliGizle->Checked(), lstTarihAraligiYatay);
    // 3.
    if (RxMemoryData1->Active())
      RxMemoryData1->SetIndexFieldNames(QStringLiteral("ODANOSTR"));
  } catch (...) {
    FYukleniyor = false;
    throw;
  }
  FYukleniyor = false;
  // The rows are new: the choice starts again on the first row's room.
  YatakSecimNo = 0;
  btnSecimikaydet->SetCaption(CKaydet);
  btnSecimikaydet->SetEnabled(false);
  // Called by hand because the scroll events of the filling were ignored; it brings flag, keys and
  // tree in line with the row that is now current.
  SatirDegisti();
}

// Finds the engine's room object for the current row, null when there is no row. Callers test for
// null and use the pointer at once without keeping it.
TOdalar *TYatakSecF::SatirOdasi() const {
  if (!RxMemoryData1->Active() || RxMemoryData1->IsEmpty())
    return nullptr;
  // Rounds instead of cutting off, since the key passes through a float: 1204.9999999 becomes
  // 1205, where a plain cast would give 1204.
  return FOdaDurum->GetOdaBilgi(
      static_cast<std::int64_t>(std::llround(RxMemoryData1->FieldByName(QStringLiteral("ODANO"))->AsFloat())));
}

void TYatakSecF::SatirDegisti() {
  TOdalar *Oda = SatirOdasi();
  // Without a room the flag is false, so an unknown room counts as not clean and SecimiKaydet
  // would ask before taking it.
  FOdaTemiz = Oda ? Oda->Temiz : false;
  // Cleared even when no room is found, so the last room's stays do not decide about this one.
  FBLRezervasyonKoduList.clear();
  if (Oda)
    for (const TMusteri &M : Oda->Musteri)
      FBLRezervasyonKoduList << QString::number(M.BLREZERVASYONKODU);
  FOdaDurum->ShowTreeViewItem(JvTreeView1, Oda);
  JvTreeView1->FullExpand();
  // Depends on the tree just filled, so it has to follow ShowTreeViewItem.
  PanelAgac->SetVisible(JvTreeView1->Items()->Count() > 0);
  const QString OdaNo = RxMemoryData1->Active() && !RxMemoryData1->IsEmpty()
                            ? RxMemoryData1->FieldByName(QStringLiteral("ODANOSTR"))->AsString()
                            : QString();
  sLabelFX1->SetCaption(OdaNo + QStringLiteral(" Nolu Oda Bilgileri "));
}

void TYatakSecF::OdayaGit(const QString &AOdaNo) {
  if (!RxMemoryData1->Active())
    return;
  // Holds the grid still during the search; both the normal and the error path enable it again,
  // since an unpaired call would leave it frozen.
  RxMemoryData1->DisableControls();
  try {
    // A partial key lets the list follow the typing: "12" can already stop at "120", and a further
    // digit narrows it.
    RxMemoryData1->Locate(QStringLiteral("ODANOSTR"), AOdaNo, loPartialKey);
  } catch (...) {
    RxMemoryData1->EnableControls();
    throw;
  }
  RxMemoryData1->EnableControls();
}

// Only the dates go back, the times keep their last edit. The change events stay on, so
// TarihDegisti stores the restored dates and reloads.
void TYatakSecF::TarihleriSifirla() {
  sDateEdit1->SetDate(FCurrGelis);
  sDateEdit2->SetDate(FCurrGidis);
}

// ---------------------------------------------------------------------------------------
// Choosing

bool TYatakSecF::RezervasyonListede() const {
  // Both sides are decimal text of the whole key, so 12 does not match 120.
  return FBLRezervasyonKoduList.contains(QString::number(FRezerveID));
}

// Tests run from weakest to strongest and a later one overwrites the message: a blocked room is
// reported before a reserved bed, that before an undefined one, and that before a taken one. An
// empty result means the bed may be taken.
QString TYatakSecF::YatakKontrol(const QString &AHucre) const {
  const QString T = AHucre.trimmed();
  // True when the stay being placed already has a guest line in this room. "1 Dolu Çift" is then
  // allowed and otherwise refused; "Dolu Çift" is refused either way, and "Boş Tek" matches none
  // of the tests.
  const bool Kendisi = RezervasyonListede();
  QString Mesaj;
  // 1./2. Taken; a double bed with one guest of this very stay may be shared.
  if (!T.contains(QStringLiteral("1 Dolu")) && T.contains(QStringLiteral("Dolu")))
    Mesaj = CMesajDolu;
  else if (T.contains(QStringLiteral("1 Dolu")) && !Kendisi)
    Mesaj = CMesajDolu;
  // 3. Not defined; 4. reserved.
  if (T.contains(QStringLiteral("Yok")))
    Mesaj = CMesajYok;
  if (T.contains(QStringLiteral("Rezerve")))
    Mesaj = CMesajRezerve;
  // 5. A room blocked for another stay.
  const bool Blokeli = RxMemoryData1->Active() && !RxMemoryData1->IsEmpty() &&
                       RxMemoryData1->FieldByName(QStringLiteral("Blokeli"))->AsBoolean();
  // The block belongs to the stays listed for the room, so it refuses only when there are such
  // stays and FRezerveID is not among them.
  if (!FBLRezervasyonKoduList.isEmpty() && Blokeli && !Kendisi)
    Mesaj = CMesajBloke;
  return Mesaj.isEmpty() ? Mesaj : Cevir(Mesaj);
}

QString TYatakSecF::SeciliHucre() const {
  if (!RxMemoryData1->Active() || RxMemoryData1->IsEmpty())
    return QString();
  // Reads the cell the selection is on, not the last accepted one, so SecimiKaydet judges what the
  // user sees marked.
  TField *F = DKRXDBGrid1->SelectedField();
  return F ? F->AsString().trimmed() : QString();
}

// Turns a cell into the current choice or clears the choice. It shows no message, because it also
// runs on each move with the keys; the reason for a refusal appears when SecimiKaydet is called.
void TYatakSecF::HucreTiklandi(int AKolon) {
  if (!RxMemoryData1->Active() || RxMemoryData1->IsEmpty() || AKolon < 0 ||
      AKolon >= DKRXDBGrid1->Columns().Count())
    return;
  TField *F = DKRXDBGrid1->Columns().Items(AKolon)->Field();
  const QString Mesaj = YatakKontrol(F ? F->AsString().trimmed() : QString());
  if (!Mesaj.isEmpty()) {
    YatakSecimNo = 0;
    btnSecimikaydet->SetCaption(CKaydet);
    btnSecimikaydet->SetEnabled(false);
    return;
  }
  // In room 204, column 3 stores 3 and gives "[ 204 : Y-3 ] Kaydet". Column 0 is the room number:
  // it passes the check but stores 0, so the button stays disabled.
  YatakSecimNo = AKolon;
  btnSecimikaydet->SetCaption(QStringLiteral("[ ") + RxMemoryData1->FieldByName(QStringLiteral("ODANOSTR"))->AsString() +
                              QStringLiteral(" : Y-") + QString::number(AKolon) + QStringLiteral(" ] Kaydet"));
  btnSecimikaydet->SetEnabled(AKolon > 0);
}

void TYatakSecF::SecimiKaydet() {
  if (!G())
    return;
  // Checked again because Enter and a double click arrive here without regard to whether the
  // button is enabled.
  const QString Mesaj = YatakKontrol(SeciliHucre());
  if (!Mesaj.isEmpty()) {
    G()->MesajBilgi(Mesaj, static_cast<std::uint16_t>(GenelMesajTipi), DKRXDBGrid1);
    return;
  }
  // An uncleaned room is a matter for the user, not a refusal. The second button is the default,
  // so a hasty Enter does not accept the room.
  if (!FOdaTemiz &&
      G()->MesajYESNO(Cevir(QStringLiteral("Bu rezervasyon için vermiş olduğunuz oda kirli olarak görünüyor. Devam "
                                           "etmek istiyor musunuz?")),
                      MB_DEFBUTTON2, MB_ICONQUESTION) == IDNO)
    return;
  // Stops a save from the room number column or with no choice made; the form then stays open.
  if (YatakSecimNo == 0 || !RxMemoryData1->Active() || RxMemoryData1->IsEmpty())
    return;
  // Has to be read before the form closes, because FormClose closes the table.
  SecilenBlKodu = RxMemoryData1->FieldByName(QStringLiteral("ODANO"))->AsFloat();
  if (isModal())
    SetModalResult(mrOk);
  else
    Close();
}

void TYatakSecF::VazgecSor() {
  // Anything but a clear yes keeps the picker open, closing the message box included.
  if (Application->MessageBox(Cevir(QStringLiteral("Oda ve yatak seçimini iptal edip bu pencereyi kapatmak istiyor "
                                                   "musunuz?")),
                              Cevir(QStringLiteral("Vazgeç")), MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  if (isModal())
    SetModalResult(mrCancel);
  else
    Close();
}

// ---------------------------------------------------------------------------------------
// Colours and the chart

void TYatakSecF::HucreRengi(TField *Field, TFont &AFont, TColor &Background, bool Highlight) {
  // A selected cell keeps the grid's own highlight colours, so the selection stays visible on a
  // coloured bed.
  if (Highlight || !Field || !RxMemoryData1->Active())
    return;
  TRenkSekli *Zemin = nullptr, *Yazi = nullptr;
  if (Field->FieldName() == QStringLiteral("ODANOSTR")) {
    // Clean or dirty, faulty over that, blocked over everything.
    TOdalar *Oda = SatirOdasi();
    if (!Oda)
      return;
    Zemin = Oda->Temiz ? TemizZemin : KirliZemin;
    Yazi = Oda->Temiz ? TemizYazi : KirliYazi;
    // The order gives the rank: each later test replaces the colours set before it, so a dirty,
    // faulty and blocked room ends up in the blocked colours.
    if (Oda->Arizali) {
      Zemin = ArizaliZemin;
      Yazi = ArizaliYazi;
    }
    if (RxMemoryData1->FieldByName(QStringLiteral("Blokeli"))->AsBoolean()) {
      Zemin = blokezeminrenk;
      Yazi = blokeyazirenk;
    }
  } else {
    // Compares whole texts, unlike YatakKontrol, which looks for parts of them. A state text new
    // to the engine needs a branch here, or its cell keeps the grid's default colours.
    const QString T = Field->AsString().trimmed();
    if (T == QStringLiteral("Dolu Tek") || T == QStringLiteral("Dolu")) {
      Zemin = tekdoluzeminrenk;
      Yazi = tekdoluyazirenk;
    } else if (T == QStringLiteral("Dolu Çift")) {
      Zemin = ciftdoluzeminrenk;
      Yazi = ciftdoluyazirenk;
    } else if (T == QStringLiteral("1 Dolu Çift")) {
      Zemin = cift1doluzemin;
      Yazi = cift1doluyazi;
    } else if (T == QStringLiteral("Boş Tek")) {
      Zemin = tekboszeminrenk;
      Yazi = tekbosyazirenk;
    } else if (T == QStringLiteral("Boş Çift")) {
      Zemin = ciftboszeminrenk;
      Yazi = ciftbosyazirenk;
    } else if (T == QStringLiteral("Rezerve Çift") || T == QStringLiteral("Rezerve Tek") ||
               T == QStringLiteral("Rezerve")) {
      Zemin = rezervezeminrenk;
      Yazi = rezerveyazirenk;
    } else if (T == QStringLiteral("Yok")) {
      Background = yatakyokrenk->BrushColor();
      AFont.Color = clWhite;
      return;
    }
  }
  // No branch matched, as for an empty cell. Past this point both pointers are set, because each
  // branch that sets one sets the other.
  if (!Zemin)
    return;
  Background = Zemin->BrushColor();
  AFont.Color = Yazi->BrushColor();
}

void TYatakSecF::SekilTiklandi(TRenkSekli *ASekil) {
  // Repaints the list, which reads the colours while painting. The chart is a finished picture, so
  // a new chart colour appears when CizelgeCiz next runs.
  if (ASekil->RenkSec(this, ColorDialog1))
    DKRXDBGrid1->viewport()->update();
}

// Hands the chart colours to the engine, lets it draw the three pictures and fits the image
// controls to them. The dates come straight from the edits.
void TYatakSecF::CizelgeCiz() {
  FOdaDurum->SetDoluCizelgeRenk(CizelgeDolu->BrushColor());
  FOdaDurum->SetBosCizelgeRenk(CizelgeBos->BrushColor());
  FOdaDurum->SetYatakYokCizelgeRenk(CizelgeYatakYok->BrushColor());
  ImageTakvim->SetHeight(CTakvimYuksekligi);
  FOdaDurum->TakvimCiz(DateOf(sDateEdit1->Date()), DateOf(sDateEdit2->Date()), ImageTakvim, ImageOdalar2,
                       ImageYatak2);
  // The pictures take their sizes; the scroll range follows them.
  for (TImage *I : {ImageTakvim, ImageOdalar2, ImageYatak2}) {
    // Sizes are in layout units, not raw pixels: a picture 800 pixels wide at a device ratio of 2
    // takes 400. An empty picture still gets a size of 1.
    const QSize S = I->Picture().deviceIndependentSize().toSize();
    I->SetWidth(std::max(1, S.width()));
    I->SetHeight(std::max(1, S.height()));
  }
  // Places the pictures at the current scroll position first, so that the range is worked out from
  // their new places and sizes.
  CizelgeKaydir();
  JvScrollBox1->UpdateScrollRange();
}

// Moves the fixed parts along with the scroll. With the bars at 200 and 50 the room column goes to
// 200, 35 and the day header to one day width, 50, so each stays at its edge while the beds pass
// beneath.
void TYatakSecF::CizelgeKaydir() {
  const int X = JvScrollBox1->horizontalScrollBar()->value();
  const int Y = JvScrollBox1->verticalScrollBar()->value();
  ImageYatak2->move(TOdalarDurum::GunGenisligi, CTakvimYuksekligi);
  ImageOdalar2->move(X, CTakvimYuksekligi);
  // Both strips overlap the beds once scrolled, so they are raised above them; the header comes
  // last and covers the room column where the two meet.
  ImageOdalar2->raise();
  ImageTakvim->move(TOdalarDurum::GunGenisligi, Y);
  ImageTakvim->raise();
}

void TYatakSecF::CizelgeTekerlek(int ADelta) {
  QScrollBar *B = JvScrollBox1->verticalScrollBar();
  QAbstractSlider::SliderAction Adim = QAbstractSlider::SliderNoAction;
  // Qt reports 120 for one notch of an ordinary wheel, positive when turned away from the user.
  // Other amounts, such as the small steps of a touchpad, match neither test and do nothing here.
  if (ADelta == 120 || ADelta == 240)
    Adim = QAbstractSlider::SliderSingleStepSub;
  else if (ADelta == -120 || ADelta == -240)
    Adim = QAbstractSlider::SliderSingleStepAdd;
  if (Adim == QAbstractSlider::SliderNoAction)
    return;
  // Sent twice on purpose: each action moves the bar by one single step, and the bar itself stops
  // at its ends.
  B->triggerAction(Adim);
  B->triggerAction(Adim);
}
