/*
 * Produces a hotel's monthly report of arrivals and overnight stays as a spreadsheet. Three memory
 * tables, for the facility, the other countries and the countries' cells, are loaded from XML
 * files when the form is built and saved when it closes, while Hesapla queries the month's guests
 * by nationality. Each exported control carries its target cell as a "row|column" property.
 * ExcelAc ties this together: it copies the template workbook, reads its sheets into cell maps,
 * lets OnYuzDoldur and ArkaYuzDoldur write over them, replaces the sheets in the copy and opens
 * it.
 */
#include "misafira/frontoffice/F_GirisGecelemeU.h"

#include "misafira/frontoffice/KartKontrolleriU.h"
#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/D_GenelU.h"
#include "misafira/shell/GenelU.h"

#include "dklib/controls/DkDBEditU.h"
#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/general/DkMessagesU.h"
#include "dklib/dkrapor/DkExcelU.h"
#include "dklib/navigation/DkProjeKisayolFormU.h"
#include "platform/db/DataSource.h"
#include "platform/db/Fields.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/JvAppIniStorage.h"
#include "platform/ui/JvFormStorage.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"
#include "platform/win/Shell.h"

#include <QFile>
#include <QFileDialog>
#include <QIntValidator>
#include <QMap>
#include <QStandardPaths>

#include <zip.h>

TF_GirisGecelemeF *F_GirisGecelemeF = nullptr;

namespace {

using namespace KartKontrolleri;

// Index 0 is January. ComboAY has no blank item here, so the month is its index + 1.
const char *const GgAylar[12] = {"Ocak",   "Şubat",   "Mart",  "Nisan", "Mayıs",  "Haziran",
                                 "Temmuz", "Ağustos", "Eylül", "Ekim",  "Kasım", "Aralık"};

// The facility's text fields with their captions.
struct TGgAlan {
  const char *Alan, *Baslik;
  int Boyut;
};
// The order is the order on the screen, with the eleventh entry, KAPINO, starting the right-hand
// column. Alan names the field of MTesis and also ends the control's name, as in DBEditKOY, by
// which the cell table further down finds the control. A renamed field therefore needs its row
// there changed too.
const TGgAlan GgMetinAlanlari[] = {
    {"ISLETMEBELGENUMARASI", "Tesisin Turizm İşletme Belge Numarası", 100},
    {"TESISADI", "Tesis Adı", 100},
    {"IL", "İl", 100},
    {"ILCE", "İlçe", 100},
    {"BELDE", "Belde", 100},
    {"KOY", "Köy", 100},
    {"MEVKI", "Mevki", 100},
    {"MAHALLE", "Mahalle", 100},
    {"CADDE", "Cadde", 100},
    {"SOKAK", "Sokak", 100},
    {"KAPINO", "Kapı No", 100},
    {"POSTAKODU", "Posta Kodu", 100},
    {"TUR", "Türü", 100},
    {"SINIF", "Sınıfı", 100},
    {"EMAIL", "E-Mail", 100},
    {"TELALANKODU", "Telefon Alan Kodu", 10},
    {"TELEFON", "Telefon", 100},
    {"FAKSALANKODU", "Faks Alan Kodu", 10},
    {"FAKS", "Faks", 100},
};

void GgTabloAlanlari(TDkMemoryData *T, std::initializer_list<std::tuple<QString, TFieldType, int>> AAlanlar) {
  auto &D = T->FieldDefs();
  for (const auto &[Ad, Tur, Boyut] : AAlanlar)
    D.Add(Ad, Tur, Boyut);
}

void GgAlanlariYarat(TDkMemoryData *T) {
  // Turns the definitions into field objects ahead of opening, so that handlers can be attached
  // while the table is still closed. It belongs after the last definition is added. release()
  // gives up the smart pointer because the field goes over to the table.
  auto &D = T->FieldDefs();
  for (int I = 0; I < D.Count(); ++I)
    D.Items(I).CreateFieldObject().release()->SetDataSet(T);
}

TDKRXDBGrid *GgGrid(TComponent *AOwner, QWidget *AParent, const char *AName, TDataSource *ASource, int AAlign) {
  auto *G = new TDKRXDBGrid(AOwner);
  G->SetName(QString::fromLatin1(AName));
  G->SetParent(AParent);
  G->SetAlign(static_cast<TAlign>(AAlign));
  G->SetDataSource(ASource);
  return G;
}

} // namespace

TF_GirisGecelemeF::TF_GirisGecelemeF(TComponent *AOwner) : TDkFormBaseF(AOwner) {
  SetName(QStringLiteral("F_GirisGecelemeF"));
  SetCaption(QStringLiteral("Giriş Ve Geceleme Raporu"));
  SetClientWidth(900);
  SetClientHeight(600);
  Olustur();
  SetMessageHandler(WM_DEFAULTAYARYUKLE, [this](TMessage &) { VarsayilanAyarYukle(); });
  OnShow = [this](TObject *) { Hesapla(); };
  // The tables are saved while they still exist; caFree then has the form destroyed after closing.
  OnClose = [this](TObject *, TCloseAction &Action) {
    TablolariKaydet();
    Action = caFree;
  };
}

TF_GirisGecelemeF::~TF_GirisGecelemeF() {
  // Destroying another instance must not clear a global that points to this form's successor.
  if (F_GirisGecelemeF == this)
    F_GirisGecelemeF = nullptr;
}

QString TF_GirisGecelemeF::DosyaAdi(const char *ATablo) const {
  // The parts are joined with no separator, so DataDizini has to end in one. The table's name
  // completes the file name, as in Ini/F_GirisGecelemeFMTesis.XML, and loading and saving must
  // pass the same name.
  const QString Dizin = gDkZenvaraGenel ? gDkZenvaraGenel->DataDizini() : QString();
  return Dizin + QStringLiteral("Ini/F_GirisGecelemeF") + QString::fromLatin1(ATablo) + QStringLiteral(".XML");
}

// The order matters. Tables and data sources come first because the controls bind to them, the
// saved files are loaded once the pages that the field handlers touch exist, and KonumlariHazirla
// comes last because it looks the finished controls up by name.
void TF_GirisGecelemeF::Olustur() {
  ActionList1 = new TActionList(this);
  ActionList1->SetName(QStringLiteral("ActionList1"));
  Kapat = Aksiyon(ActionList1, "Kapat", QStringLiteral("Kapat"), QStringLiteral("Esc"), [this] { Close(); });
  Kisayollar = Aksiyon(ActionList1, "Kisayollar", QStringLiteral("Kısayollar"), QStringLiteral("F12"), [this] {
    if (DkPKF)
      DkPKF->ExecuteKisayolFom(ActionList1);
  });
  AcA = Aksiyon(ActionList1, "AcA", QStringLiteral("Aç"), QString(), [this] { ExcelAc(); });
  AcA->SetHint(QStringLiteral("Tesis Giris ve Geceleme Raporunu Aç"));
  DKFormHeader1 = Baslik(this, QStringLiteral("Giriş Ve Geceleme Raporu"));
  ToolBar1 = new TToolBar(this);
  ToolBar1->SetName(QStringLiteral("ToolBar1"));
  ToolBar1->SetParent(DKFormHeader1);
  ToolBar1->SetAlign(alRight);
  ToolBar1->SetWidth(250);
  ToolBar1->SetShowCaptions(true);
  ToolBar1->SetButtonWidth(80);
  // The button's name is built from the action's, and ExcelAc later finds its own button as
  // ToolButtonAcA to pass it to its messages.
  for (TAction *A : {AcA, Kisayollar, Kapat}) {
    auto *B = new TToolButton(this);
    B->SetName(QStringLiteral("ToolButton") + A->Name());
    B->SetParent(ToolBar1);
    B->SetCaption(A->Caption());
    B->setToolTip(A->Hint().isEmpty() ? A->Caption() : A->Hint());
    B->OnClick = [A](TObject *) { A->Execute(); };
  }

  // The month and the spreadsheet kind.
  TPanel *Ust = Panel(this, this, "PanelUST", alTop, 40);
  auto Secim = [this, Ust](const char *AName, const QString &ACap, int ALeft, int AWidth) {
    Etiket(this, Ust, ACap, ALeft, 10, 30);
    auto *C = new TComboBox(this);
    C->SetName(QString::fromLatin1(AName));
    C->SetParent(Ust);
    C->SetStyle(csDropDownList);
    C->SetBounds(ALeft + 34, 10, AWidth, 22);
    return C;
  };
  ComboYIL = Secim("ComboYIL", QStringLiteral("Yıl"), 8, 80);
  ComboAY = Secim("ComboAY", QStringLiteral("Ay"), 140, 110);
  ComboTURU = Secim("ComboTURU", QStringLiteral("Türü"), 300, 150);
  // The index is the year less 2011, the same offset that picks the current year below, so the two
  // must change together.
  for (int Y = 2011; Y <= 2099; ++Y)
    ComboYIL->Items().Add(QString::number(Y));
  for (const char *A : GgAylar)
    ComboAY->Items().Add(QString::fromUtf8(A));
  ComboTURU->Items().Add(QStringLiteral("Microsoft Excel"));
  ComboTURU->Items().Add(QStringLiteral("OpenOffice Calc"));
  const QDate Bugun = QDate::currentDate();
  ComboYIL->SetItemIndex(Bugun.year() - 2011);
  ComboAY->SetItemIndex(Bugun.month() - 1);
  ComboTURU->SetItemIndex(0);
  // Attached after the starting month is set, as Hesapla works on Konaklama_Q, which is created
  // further down.
  ComboYIL->OnChange = [this](TObject *) { Hesapla(); };
  ComboAY->OnChange = [this](TObject *) { Hesapla(); };

  // The tables.
  MTesis = new TDkMemoryData(this);
  MTesis->SetName(QStringLiteral("MTesis"));
  for (const TGgAlan &A : GgMetinAlanlari)
    GgTabloAlanlari(MTesis, {{QString::fromLatin1(A.Alan), ftString, A.Boyut}});
  GgTabloAlanlari(MTesis, {{QStringLiteral("ODASAYISI"), ftInteger, 0},
                           {QStringLiteral("YATAKSAYISI"), ftInteger, 0},
                           {QStringLiteral("SBASTARIHI"), ftDate, 0},
                           {QStringLiteral("SBITTARIHI"), ftDate, 0},
                           {QStringLiteral("DEVAMLIACIK"), ftBoolean, 0},
                           {QStringLiteral("SEZONLUKACIK"), ftBoolean, 0},
                           {QStringLiteral("GECELEMEYAPANEVET"), ftBoolean, 0},
                           {QStringLiteral("GECELEMEYAPANHAYIR"), ftBoolean, 0}});
  for (int N = 1; N <= 12; ++N)
    GgTabloAlanlari(MTesis, {{QStringLiteral("TKA%1").arg(N), ftString, 1}});
  GgAlanlariYarat(MTesis);
  MTesis->AfterInsert = [this](TDataSet *D) { YeniTesis(D); };
  // The two pairs exclude each other; ticking A clears the season dates.
  auto Karsit = [this](const char *AAlan, const char *AKarsit, std::function<void(bool)> ASonra) {
    // Setting the partner fires the partner's own handler, which finds the two values already
    // different and stops, so the pair does not call itself without end. With B on, ticking A sets
    // B to false; B's handler then sees A on and leaves it.
    MTesis->FieldByName(QString::fromLatin1(AAlan))->OnChange = [this, AKarsit, ASonra](TField *F) {
      TField *K = MTesis->FindField(QString::fromLatin1(AKarsit));
      const bool Deger = F->AsBoolean();
      if (K && K->AsBoolean() == Deger)
        K->SetAsBoolean(!Deger);
      if (ASonra)
        ASonra(Deger);
    };
  };
  Karsit("DEVAMLIACIK", "SEZONLUKACIK", [this](bool ADevamli) {
    if (ADevamli) {
      MTesis->FieldByName(QStringLiteral("SBASTARIHI"))->Clear();
      MTesis->FieldByName(QStringLiteral("SBITTARIHI"))->Clear();
    }
  });
  Karsit("SEZONLUKACIK", "DEVAMLIACIK", nullptr);
  // The page follows both boxes, because ticking "Hayır" changes GECELEMEYAPANEVET through the
  // pair and so gets here as well. TabKONAKLAMA is made further down, so this field may not change
  // before that.
  Karsit("GECELEMEYAPANEVET", "GECELEMEYAPANHAYIR", [this](bool AEvet) { TabKONAKLAMA->SetTabVisible(AEvet); });
  Karsit("GECELEMEYAPANHAYIR", "GECELEMEYAPANEVET", nullptr);
  DSTesis = new TDataSource(this);
  DSTesis->SetName(QStringLiteral("DSTesis"));
  DSTesis->SetDataSet(MTesis);

  MKonaklama = new TDkMemoryData(this);
  MKonaklama->SetName(QStringLiteral("MKonaklama"));
  GgTabloAlanlari(MKonaklama, {{QStringLiteral("ULKE"), ftString, 100},
                               {QStringLiteral("GIRISSAYISI"), ftInteger, 0},
                               {QStringLiteral("GECELEMESAYISI"), ftInteger, 0},
                               {QStringLiteral("SATIR"), ftInteger, 0},
                               {QStringLiteral("SUTUN"), ftInteger, 0}});
  GgAlanlariYarat(MKonaklama);
  // At most ten rows; a new one goes under the others in column 9 from row 33.
  MKonaklama->BeforeInsert = [this](TDataSet *D) {
    // Rows read from the file pass unchecked. Abort cancels the insert by a silent exception, so
    // the message above it is the only one the user sees.
    if (!FYukleniyor && D->RecordCount() >= 10) {
      if (gDkZenvaraGenel)
        gDkZenvaraGenel->MesajBilgi(QStringLiteral("Maksimum 10 kayıt girebilirsiniz."),
                                    static_cast<std::uint16_t>(GenelMesajTipi), GridDIGER);
      Abort();
    }
  };
  MKonaklama->AfterInsert = [this](TDataSet *D) {
    // A loaded row keeps its saved cell. With two rows entered, the next one gets row 35. Both
    // numbers are ordinary fields shown in the grid, so the user may choose another cell, and
    // ArkaYuzDoldur writes the country there.
    if (FYukleniyor)
      return;
    D->FieldByName(QStringLiteral("SUTUN"))->SetAsInteger(9);
    D->FieldByName(QStringLiteral("SATIR"))->SetAsInteger(33 + D->RecordCount());
  };
  DSKonaklama = new TDataSource(this);
  DSKonaklama->SetName(QStringLiteral("DSKonaklama"));
  DSKonaklama->SetDataSet(MKonaklama);

  // KOD is the nationality code that joins a row here to a row of the statistics. SATIR and SUTUN
  // give the cell of the country's name on the back page, from which the places of its two figures
  // are worked out.
  MKonum = new TDkMemoryData(this);
  MKonum->SetName(QStringLiteral("MKonum"));
  GgTabloAlanlari(MKonum, {{QStringLiteral("KOD"), ftString, 10},
                           {QStringLiteral("TANIM"), ftString, 100},
                           {QStringLiteral("SATIR"), ftInteger, 0},
                           {QStringLiteral("SUTUN"), ftInteger, 0}});
  GgAlanlariYarat(MKonum);
  DSKonum = new TDataSource(this);
  DSKonum->SetName(QStringLiteral("DSKonum"));
  DSKonum->SetDataSet(MKonum);

  // Created without SQL; Hesapla gives it the text and the dates of the chosen month.
  Konaklama_Q = KartSorgusu(this, "Konaklama_Q", QString());
  DSKonaklamaQ = new TDataSource(this);
  DSKonaklamaQ->SetName(QStringLiteral("DSKonaklamaQ"));
  DSKonaklamaQ->SetDataSet(Konaklama_Q);

  // The pages.
  PageControl1 = new TPageControl(this);
  PageControl1->SetName(QStringLiteral("PageControl1"));
  PageControl1->SetParent(this);
  PageControl1->SetAlign(alClient);
  auto Sayfa = [this](const char *AName, const QString &ACap) {
    auto *T = new TTabSheet(this);
    T->SetName(QString::fromLatin1(AName));
    T->SetCaption(ACap);
    T->SetPageControl(PageControl1);
    return T;
  };
  TabGENEL = Sayfa("TabGENEL", QStringLiteral("Genel Bilgileri"));
  TabKONAKLAMA = Sayfa("TabKONAKLAMA", QStringLiteral("Konaklama Bilgileri"));
  TabKONUM = Sayfa("TabKONUM", QStringLiteral("Ülke Konumları"));

  // "Genel Bilgileri": the facility record with its navigator.
  auto *NavTesis = new TDBNavigator(this);
  NavTesis->SetName(QStringLiteral("DBNavigatorTESIS"));
  NavTesis->SetParent(TabGENEL);
  NavTesis->SetAlign(alTop);
  NavTesis->SetHeight(26);
  NavTesis->SetDataSource(DSTesis);
  int Y = 34, Sol = 8, EtiketGenisligi = 236;
  int Sira = 0;
  for (const TGgAlan &A : GgMetinAlanlari) {
    if (Sira == 10) {
      Y = 34;
      Sol = 470;
      EtiketGenisligi = 130;
    }
    Etiket(this, TabGENEL, QString::fromUtf8(A.Baslik), Sol, Y, EtiketGenisligi);
    const QString Alan = QString::fromLatin1(A.Alan);
    if (Alan == QLatin1String("IL") || Alan == QLatin1String("ILCE")) {
      // The province and district lists; the field keeps the text.
      TDkDBComboBox *C = DBComboBox(this, TabGENEL, qPrintable(QStringLiteral("DBCombo") + Alan), DSTesis, A.Alan, {}, {},
                                    Sol + EtiketGenisligi + 4, Y, 190);
      // An editable list, so a name missing from it can be typed. It has a line edit inside, which
      // KonumlariHazirla has to treat apart.
      C->SetStyle(csDropDown);
      C->SetEnableValues(false);
      (Alan == QLatin1String("IL") ? DBComboIL : DBComboILCE) = C;
      // The provinces with their plates, before the record shows.
      if (Alan == QLatin1String("IL"))
        Genel::IlListesiDoldur(&C->Items(), &C->Values());
    } else {
      DBEdit(this, TabGENEL, qPrintable(QStringLiteral("DBEdit") + Alan), DSTesis, A.Alan, Sol + EtiketGenisligi + 4, Y,
             190);
    }
    Y += 26;
    ++Sira;
  }
  Etiket(this, TabGENEL, QStringLiteral("Oda Sayısı"), 470, Y, 130);
  DBEdit(this, TabGENEL, "DBEditODASAYISI", DSTesis, "ODASAYISI", 604, Y, 80);
  Y += 26;
  Etiket(this, TabGENEL, QStringLiteral("Yatak Sayısı"), 470, Y, 130);
  DBEdit(this, TabGENEL, "DBEditYATAKSAYISI", DSTesis, "YATAKSAYISI", 604, Y, 80);
  // The right-hand column is the longer one, with nine text fields and two numbers, so the lower
  // part starts at 34 + 26 * 11 + 12 = 332.
  Y = 34 + 26 * 11 + 12;
  auto Kutu = [this](QWidget *AParent, const char *AName, const char *AAlan, const QString &ACap, int ALeft, int ATop) {
    auto *C = new TDBCheckBox(this);
    C->SetName(QString::fromLatin1(AName));
    C->SetParent(AParent);
    C->SetCaption(ACap);
    C->SetBounds(ALeft, ATop, 200, 20);
    C->SetDataSource(DSTesis);
    C->SetDataField(QString::fromLatin1(AAlan));
    // A tick takes effect at once (the pairs exclude each other, "Evet" shows its page).
    QObject::connect(C, &QCheckBox::clicked, this, [this, AAlan](bool AChecked) {
      // clicked comes only from the user, so a value that the record puts into the box does not
      // come back here. Outside insert and edit the record is not open for writing, so the tick is
      // not passed on.
      if (MTesis->State() == dsInsert || MTesis->State() == dsEdit)
        MTesis->FieldByName(QString::fromLatin1(AAlan))->SetAsBoolean(AChecked);
    });
    return C;
  };
  Kutu(TabGENEL, "CheckDEVAMLIACIK", "DEVAMLIACIK", QStringLiteral("A) Devamlı açık (12 ay)"), 8, Y);
  auto *Sezon = Kutu(TabGENEL, "CheckSEZONLUKACIK", "SEZONLUKACIK", QStringLiteral("B) Sezonluk açık"), 8, Y + 24);
  auto Tarih = [this](const char *AName, const char *AAlan, const QString &ACap, int ATop) {
    Etiket(this, TabGENEL, ACap, 240, ATop, 160);
    auto *D = new TDBDateEdit(this);
    D->SetName(QString::fromLatin1(AName));
    D->SetParent(TabGENEL);
    D->SetBounds(404, ATop, 120, 22);
    D->SetDataSource(DSTesis);
    D->SetDataField(QString::fromLatin1(AAlan));
    return D;
  };
  auto *Bas = Tarih("DateSBASTARIHI", "SBASTARIHI", QStringLiteral("Sezonluk başlama tarihi"), Y);
  auto *Bit = Tarih("DateSBITTARIHI", "SBITTARIHI", QStringLiteral("Sezonluk bitiş tarihi"), Y + 26);
  // The season dates are edited only while B is ticked.
  auto SezonTarihleri = [Sezon, Bas, Bit] {
    Bas->SetEnabled(Sezon->isChecked());
    Bit->SetEnabled(Sezon->isChecked());
  };
  // toggled, unlike clicked, also comes when the program changes the box, so the dates follow the
  // record and the other box of the pair. The direct call after it sets the state at the start.
  QObject::connect(Sezon, &QCheckBox::toggled, this, SezonTarihleri);
  SezonTarihleri();
  Y += 56;
  Etiket(this, TabGENEL, QStringLiteral("Tesisinizin kapalı olduğu aylar"), 8, Y, 230);
  for (int N = 1; N <= 12; ++N) {
    // The boxes stand side by side, 26 apart, from 240 for January to 526 for December.
    // GgKontrolKonumlari builds the same names, DBEditTKA1 to DBEditTKA12, to give them their
    // cells.
    TDBEdit *E = DBEdit(this, TabGENEL, qPrintable(QStringLiteral("DBEditTKA%1").arg(N)), DSTesis,
                        qPrintable(QStringLiteral("TKA%1").arg(N)), 240 + (N - 1) * 26, Y, 24);
    E->setToolTip(QString::fromUtf8(GgAylar[N - 1]));
    // K, S and T in capitals; other letters are not taken (Delete empties the field).
    E->OnKeyPress = [](TObject *, QChar &Key) {
      // k, s and t pass as capitals. A refused character becomes 0, while keys that print nothing,
      // such as Backspace, go through so that the box can still be corrected.
      const QChar U = Key.toUpper();
      if (U == QLatin1Char('K') || U == QLatin1Char('S') || U == QLatin1Char('T'))
        Key = U;
      else if (Key.isPrint())
        Key = QChar(0);
    };
  }
  Y += 30;
  Etiket(this, TabGENEL, QStringLiteral("Tesisinizde bu ay geceleme yapan müşteriniz oldu mu?"), 8, Y, 380);
  Kutu(TabGENEL, "CheckEVET", "GECELEMEYAPANEVET", QStringLiteral("Evet"), 400, Y);
  Kutu(TabGENEL, "CheckHAYIR", "GECELEMEYAPANHAYIR", QStringLiteral("Hayır"), 480, Y);

  // "Konaklama Bilgileri": the month's statistics and the other countries.
  auto *GroupDIGER = Grup(this, TabKONAKLAMA, "GroupDIGER",
                          QStringLiteral("Yukarıdaki Ülkeler Dışında Kalanları Buraya Yazınız"), 0, 0, 600, 200);
  GroupDIGER->SetAlign(alBottom);
  auto *NavDiger = new TDBNavigator(this);
  NavDiger->SetName(QStringLiteral("DBNavigatorDIGER"));
  NavDiger->SetParent(GroupDIGER);
  NavDiger->SetAlign(alTop);
  NavDiger->SetHeight(26);
  NavDiger->SetDataSource(DSKonaklama);
  GridDIGER = GgGrid(this, GroupDIGER, "GridDIGER", DSKonaklama, alClient);
  for (const auto &[A, B, W] : {std::tuple{"ULKE", "Ülke", 200}, std::tuple{"GIRISSAYISI", "Giriş Sayısı", 90},
                                std::tuple{"GECELEMESAYISI", "Geceleme Sayısı", 100}, std::tuple{"SATIR", "Satır", 60},
                                std::tuple{"SUTUN", "Sütun", 60}}) {
    TColumn *C = GridDIGER->Columns().Add();
    C->SetFieldName(QString::fromLatin1(A));
    C->Title().SetCaption(QString::fromUtf8(B));
    C->SetWidth(W);
  }
  GridKONAKLAMA = GgGrid(this, TabKONAKLAMA, "GridKONAKLAMA", DSKonaklamaQ, alClient);
  // These figures come from the query and cannot be typed over; entry is for the grid of the other
  // countries below.
  GridKONAKLAMA->SetReadOnly(true);
  for (const auto &[A, B, W] : {std::tuple{"TANIM", "Ülke", 200}, std::tuple{"GIRIS_SAYISI", "Giriş Sayısı", 90},
                                std::tuple{"GECELEME_SAYISI", "Geceleme Sayısı", 100}}) {
    TColumn *C = GridKONAKLAMA->Columns().Add();
    C->SetFieldName(QString::fromLatin1(A));
    C->Title().SetCaption(QString::fromUtf8(B));
    C->SetWidth(W);
  }

  // "Ülke Konumları".
  auto *PanelKONUM = Panel(this, TabKONUM, "PanelKONUM", alTop, 34);
  Etiket(this, PanelKONUM, QStringLiteral("Not: Konumları girilmemiş ülkeler isimlerine göre aranır."), 8, 8, 340);
  BtnKonumSifirla = Buton(this, PanelKONUM, "BtnKonumSifirla", QStringLiteral("Excel Konumlarını Sıfırla"), 360, 4,
                          180, 26);
  // KonumlariDoldur replaces the whole table, the cells typed by the user included, so the
  // question comes first and has its second button as the default.
  BtnKonumSifirla->OnClick = [this](TObject *) {
    TDkZenvaraGenelCmp *G = gDkZenvaraGenel;
    if (!G || G->MesajYESNO(QStringLiteral("Orjinal konumlar yüklenecektir.\r\n") +
                                QStringLiteral("Devam etmek istiyor musunuz?"),
                            MB_DEFBUTTON2, MB_ICONQUESTION) != mrYes)
      return;
    KonumlariDoldur();
    G->MesajBilgi(QStringLiteral("İşlem tamamlandı."), static_cast<std::uint16_t>(GenelMesajTipi), BtnKonumSifirla);
  };
  GridKONUM = GgGrid(this, TabKONUM, "GridKONUM", DSKonum, alClient);
  for (const auto &[A, B, W] : {std::tuple{"KOD", "Kod", 60}, std::tuple{"TANIM", "Ülke", 200},
                                std::tuple{"SATIR", "Satır", 60}, std::tuple{"SUTUN", "Sütun", 60}}) {
    TColumn *C = GridKONUM->Columns().Add();
    C->SetFieldName(QString::fromLatin1(A));
    C->Title().SetCaption(QString::fromUtf8(B));
    C->SetWidth(W);
  }

  // The tables open with what the workstation kept.
  FYukleniyor = true;
  // While FYukleniyor is set the insert handlers of MTesis and MKonaklama stand back; otherwise
  // loaded rows could be given the defaults of new ones. The names paired with the tables are the
  // same as in TablolariKaydet.
  for (auto [T, Ad] : {std::pair{MTesis, "MTesis"}, std::pair{MKonaklama, "MKonaklama"}, std::pair{MKonum, "MKonum"}}) {
    T->Open();
    // On a first start there is no file and the table simply opens empty.
    if (QFile::exists(DosyaAdi(Ad)))
      TDkGenelCmp::JvMemoryLoadFromFile(T, DosyaAdi(Ad), QString(), true);
    T->First();
  }
  FYukleniyor = false;
  // Without a facility record the page is shown, as "Evet" is the default of a new one; otherwise
  // the record decides.
  TabKONAKLAMA->SetTabVisible(MTesis->IsEmpty() || MTesis->FieldByName(QStringLiteral("GECELEMEYAPANEVET"))->AsBoolean());

  // The districts of the chosen province on entry into "İlçe".
  DBComboILCE->OnEnter = [this](TObject *) {
    // Filling the list may change the text shown, so it is held aside and put back if it differs.
    // The list is refilled at each entry, so a change of province needs no handler of its own.
    const QString Ilce = DBComboILCE->Text();
    Genel::IlceComboDoldur(DBComboIL, DBComboILCE);
    // The refilled list keeps the district shown.
    if (DBComboILCE->Text() != Ilce)
      DBComboILCE->SetText(Ilce);
  };
  KonumlariHazirla();
}

namespace {

// The front page's controls with their default cells (row, column; 0: none), whether the
// cell is kept per user and whether the control's pop-up menu sets it. The months' fields
// TKA1 to TKA12 follow in row 38, columns 24 to 35.
struct TGgOnYuzKonum {
  const char *Kontrol;
  int Satir, Sutun;
  bool Saklanir, Menulu;
};
// Kontrol must match a name given in Olustur; one that is not found is passed over without a
// message. A date's cell is the first of three, so DateSBASTARIHI takes columns 15, 16 and 17 of
// row 36. ComboTURU has no default cell and is exported only if it is given one. A control with a
// menu that is not kept, such as DBComboIL, is back at its default when the form is opened again.
const TGgOnYuzKonum GgOnYuzKonumlari[] = {
    {"DBEditISLETMEBELGENUMARASI", 14, 18, true, false},
    {"DBEditTESISADI", 16, 7, true, true},
    {"DBComboIL", 17, 7, false, true},
    {"DBComboILCE", 18, 7, false, true},
    {"DBEditBELDE", 19, 7, true, true},
    {"DBEditKOY", 20, 7, true, true},
    {"DBEditMEVKI", 21, 7, true, true},
    {"DBEditMAHALLE", 22, 7, true, true},
    {"DBEditCADDE", 23, 7, true, true},
    {"DBEditSOKAK", 24, 7, true, true},
    {"DBEditKAPINO", 16, 25, true, true},
    {"DBEditPOSTAKODU", 17, 25, true, true},
    {"DBEditTUR", 18, 25, true, true},
    {"DBEditSINIF", 19, 25, true, true},
    {"DBEditODASAYISI", 20, 25, true, true},
    {"DBEditYATAKSAYISI", 21, 25, true, true},
    {"DBEditEMAIL", 22, 22, true, true},
    {"DBEditTELALANKODU", 23, 23, true, true},
    {"DBEditTELEFON", 23, 26, true, true},
    {"DBEditFAKSALANKODU", 24, 23, true, true},
    {"DBEditFAKS", 24, 26, true, true},
    {"CheckDEVAMLIACIK", 34, 12, true, false},
    {"CheckSEZONLUKACIK", 35, 12, true, false},
    {"DateSBASTARIHI", 36, 15, true, true},
    {"DateSBITTARIHI", 37, 15, true, true},
    {"CheckEVET", 42, 7, false, true},
    {"CheckHAYIR", 42, 15, false, true},
    {"ComboYIL", 12, 24, true, true},
    {"ComboAY", 12, 33, true, true},
    {"ComboTURU", 0, 0, true, true},
};

struct TGgKontrolKonumu {
  // The same row with a QString for the name, since the names of the month boxes are put together
  // at run time and have no constant to point to.
  QString Kontrol;
  int Satir, Sutun;
  bool Saklanir, Menulu;
};

QList<TGgKontrolKonumu> GgKontrolKonumlari() {
  QList<TGgKontrolKonumu> L;
  for (const TGgOnYuzKonum &K : GgOnYuzKonumlari)
    L << TGgKontrolKonumu{QString::fromLatin1(K.Kontrol), K.Satir, K.Sutun, K.Saklanir, K.Menulu};
  for (int N = 1; N <= 12; ++N)
    L << TGgKontrolKonumu{QStringLiteral("DBEditTKA%1").arg(N), 38, 23 + N, true, true};
  return L;
}

// A dynamic Qt property holds the cell, so controls of different classes can have one without a
// member for it.
const char *const GgKonumOzelligi = "ExcelKonumu";

// "row|column" with both at least 1.
bool GgKonumCoz(const QString &AKonum, int &ASatir, int &ASutun) {
  // "16|7" gives 16 and 7. An empty text splits into one part and "0|0" fails the lower bound, so
  // both mean no cell. The out values may already be written when it returns false, so a caller
  // must not use them then.
  const QStringList P = AKonum.split(QLatin1Char('|'));
  if (P.size() != 2)
    return false;
  bool A = false, B = false;
  ASatir = P[0].trimmed().toInt(&A);
  ASutun = P[1].trimmed().toInt(&B);
  return A && B && ASatir >= 1 && ASutun >= 1;
}

} // namespace

QString TF_GirisGecelemeF::ExcelKonumu(const QObject *AKontrol) {
  // No control, or a control never given a cell, gives an empty text, which GgKonumCoz turns down.
  return AKontrol ? AKontrol->property(GgKonumOzelligi).toString() : QString();
}

void TF_GirisGecelemeF::SetExcelKonumu(QObject *AKontrol, const QString &AKonum) {
  if (AKontrol)
    AKontrol->setProperty(GgKonumOzelligi, AKonum);
}

void TF_GirisGecelemeF::KonumlariHazirla() {
  // 1. The pop-up menu of the controls whose cell the user may set.
  PopupKONUM = new TPopupMenu(this);
  PopupKONUM->SetName(QStringLiteral("PopupKONUM"));
  auto Oge = [this](const char *AName, const QString &ACaption, void (TF_GirisGecelemeF::*AIslem)(QWidget *)) {
    auto *I = new TMenuItem(this);
    I->SetName(QString::fromLatin1(AName));
    I->SetCaption(ACaption);
    // AIslem is a member function that gets the control on which the menu was opened. If that is
    // not a widget the cast gives null, and ExcelKonumunuAyarla then returns at once.
    I->OnClick = [this, AIslem](TObject *) {
      (this->*AIslem)(dynamic_cast<QWidget *>(PopupKONUM->PopupComponent()));
    };
    PopupKONUM->Items()->Add(I);
    return I;
  };
  ExcelKonumunuAyarla1 =
      Oge("ExcelKonumunuAyarla1", QStringLiteral("Excel Konumunu Ayarla"), &TF_GirisGecelemeF::ExcelKonumunuAyarla);
  OnSayfaExcelKonumlariniSifirla1 = Oge("OnSayfaExcelKonumlariniSifirla1",
                                        QStringLiteral("Ön Sayfa Excel Konumlarını Sıfırla"),
                                        &TF_GirisGecelemeF::OnSayfaKonumlariniSifirla);
  // 2. The default cells.
  for (const TGgKontrolKonumu &K : GgKontrolKonumlari()) {
    // This runs before FormStorage1 brings back the user's cells, so a kept cell replaces the
    // default set here.
    TComponent *C = FindComponent(K.Kontrol);
    if (!C)
      continue;
    if (K.Satir > 0 && K.Sutun > 0)
      SetExcelKonumu(C->QtObject(), QStringLiteral("%1|%2").arg(K.Satir).arg(K.Sutun));
    if (auto *T = dynamic_cast<TControl *>(C); T && K.Menulu) {
      T->SetPopupMenu(PopupKONUM);
      // An editable list's edit leaves its pop-up to the list.
      if (auto *L = dynamic_cast<QComboBox *>(C); L && L->lineEdit())
        L->lineEdit()->setContextMenuPolicy(Qt::NoContextMenu);
    }
  }
  // 3. The panel "Excel Konumu".
  PanelEXCELKONUMU = Panel(this, this, "PanelEXCELKONUMU", alNone, 0);
  PanelEXCELKONUMU->SetBounds(0, 0, 220, 104);
  PanelEXCELKONUMU->setVisible(false);
  auto Sayi = [this](const char *AName, const QString &ACap, int ATop) {
    Etiket(this, PanelEXCELKONUMU, ACap, 12, ATop, 60);
    auto *E = new TEdit(this);
    E->SetName(QString::fromLatin1(AName));
    E->SetParent(PanelEXCELKONUMU);
    E->SetBounds(76, ATop, 80, 22);
    // 1048576 is the number of rows in an xlsx sheet. Zero is allowed as well, and it takes a
    // control out of the export, since GgKonumCoz refuses "0|0".
    E->setValidator(new QIntValidator(0, 1048576, E));
    return E;
  };
  EditSATIR = Sayi("EditSATIR", QStringLiteral("Satır"), 10);
  EditSUTUN = Sayi("EditSUTUN", QStringLiteral("Sütun"), 38);
  BtnKonumTamam = Buton(this, PanelEXCELKONUMU, "BtnKonumTamam", QStringLiteral("Tamam"), 76, 68, 80, 26);
  BtnKonumTamam->SetDefault(true);
  // The form that holds the panel while it is shown ends with mrOk, the result for which
  // ExcelKonumunuAyarla stores the cell.
  BtnKonumTamam->OnClick = [this](TObject *) {
    if (TForm *F = GetParentForm(PanelEXCELKONUMU))
      F->SetModalResult(mrOk);
  };
  // 4. The user's kept cells: read when the form shows, written when it closes.
  FormStorage1 = new TJvFormStorage(this);
  FormStorage1->SetName(QStringLiteral("FormStorage1"));
  FormStorage1->SetOptions(0);
  FormStorage1->SetAppStoragePath(QStringLiteral("F_GirisGecelemeF\\"));
  FormStorage1->OnRestorePlacement = [this](TObject *) {
    for (const TGgKontrolKonumu &K : GgKontrolKonumlari()) {
      // A stored text is taken only if it is a valid cell; an empty one or "0|0" leaves the
      // default in place.
      const QString V = FormStorage1->StoredValue(K.Kontrol);
      int R = 0, C = 0;
      if (K.Saklanir && GgKonumCoz(V, R, C))
        if (TComponent *Kontrol = FindComponent(K.Kontrol))
          SetExcelKonumu(Kontrol->QtObject(), V);
    }
  };
  FormStorage1->OnBeforeSavePlacement = [this](TObject *) {
    // The cell is stored as it stands on the control, changed or not, under the control's name,
    // which is also the key for reading it back.
    for (const TGgKontrolKonumu &K : GgKontrolKonumlari())
      if (TComponent *Kontrol = FindComponent(K.Kontrol); Kontrol && K.Saklanir)
        FormStorage1->SetStoredValue(K.Kontrol, ExcelKonumu(Kontrol->QtObject()));
  };
}

void TF_GirisGecelemeF::KonumMesaji(const QString &AMesaj, QWidget *AKontrol) {
  if (gDkZenvaraGenel)
    gDkZenvaraGenel->MesajBilgi(AMesaj, static_cast<std::uint16_t>(GenelMesajTipi), AKontrol);
}

void TF_GirisGecelemeF::ExcelKonumunuAyarla(QWidget *AKontrol) {
  TDkZenvaraGenelCmp *G = gDkZenvaraGenel;
  if (!G || !AKontrol)
    return;
  int R = 0, C = 0;
  // A control with no cell starts the panel at 0 and 0. The reset is needed because a failed
  // reading may leave one of the numbers filled in.
  if (!GgKonumCoz(ExcelKonumu(AKontrol), R, C))
    R = C = 0;
  EditSATIR->SetText(QString::number(R));
  EditSUTUN->SetText(QString::number(C));
  // Only "Tamam" changes the cell, and the next export uses it. An emptied box is read as 0.
  if (G->PanelFormGoster(PanelEXCELKONUMU, QStringLiteral("Excel Konumu"), true, true, false) == mrOk)
    SetExcelKonumu(AKontrol, QStringLiteral("%1|%2").arg(EditSATIR->Text().toInt()).arg(EditSUTUN->Text().toInt()));
}

void TF_GirisGecelemeF::OnSayfaKonumlariniSifirla(QWidget *AKontrol) {
  TDkZenvaraGenelCmp *G = gDkZenvaraGenel;
  if (!G)
    return;
  // After a reset the store is gone, so a second one in the same form only asks for the form to be
  // reopened.
  TJvAppIniFileStorage *S = FormStorage1->AppStorage();
  if (!S) {
    KonumMesaji(QStringLiteral("Ayarların geçerli olabilimesi için formu kapatıp tekrar açınız."), AKontrol);
    return;
  }
  if (G->MesajYESNO(QStringLiteral("Konumları Sıfırlanacak.\r\n") + G->_(QStringLiteral("Devam etmek istiyor musunuz?")),
                    MB_DEFBUTTON2, MB_ICONQUESTION) != mrYes)
    return;
  // The store goes, so that nothing is saved at close, and so does its file.
  const QString Dosya = S->FileName();
  // The file's name is read before the store is deleted, and FormStorage1 lets go of the store
  // first so that it is not left with a dangling pointer. The controls keep their present cells
  // until the form is opened again, as the message tells the user.
  FormStorage1->SetActive(false);
  FormStorage1->SetAppStorage(nullptr);
  delete S;
  // A file that does not exist counts as removed.
  if (!QFile::exists(Dosya) || QFile::remove(Dosya))
    KonumMesaji(QStringLiteral("İşlem tamamlandı.\r\nAyarların geçerli olabilimesi için formu kapatıp tekrar açınız."),
                AKontrol);
  else
    KonumMesaji(QStringLiteral("Programda bir hatayla karşılaşıldı!.."), AKontrol);
}

void TF_GirisGecelemeF::YeniTesis(TDataSet *D) {
  if (FYukleniyor)
    return;
  // A new facility: open all year with guests; its rooms and the beds of the first four places.
  D->FieldByName(QStringLiteral("GECELEMEYAPANEVET"))->SetAsBoolean(true);
  // The handlers of a pair write the partner only when the two are equal, so both halves are set
  // here and neither depends on that.
  D->FieldByName(QStringLiteral("GECELEMEYAPANHAYIR"))->SetAsBoolean(false);
  D->FieldByName(QStringLiteral("DEVAMLIACIK"))->SetAsBoolean(true);
  D->FieldByName(QStringLiteral("SEZONLUKACIK"))->SetAsBoolean(false);
  // Without a connection the record still starts, with the two counts left for the user to type.
  if (!D_Genel || !D_Genel->Ana_DB->Connected())
    return;
  TDkAdQuery Q(nullptr);
  Q.SetConnection(D_Genel->Ana_DB);
  Q.SetTransaction(D_Genel->Ana_DB->Transaction());
  QStringList Yataklar;
  // Each place adds the number in YTIP and the one in YCESIT: "1" with 0 gives 1 and "1" with 1
  // gives 2, so a double bed counts as two. TRIM and NULLIF turn a blank text into NULL ahead of
  // the CAST, which would fail on it, and COALESCE makes that 0.
  for (int N = 1; N <= 4; ++N)
    Yataklar << QStringLiteral("COALESCE(CAST(NULLIF(TRIM(YTIP%1), '') AS INTEGER), 0) + COALESCE(YCESIT%1, 0)").arg(N);
  Q.SQL()->SetText(QStringLiteral("SELECT COUNT(*) AS ODA, COALESCE(SUM(%1), 0) AS YATAK FROM ODA_KAYIT")
                       .arg(Yataklar.join(QStringLiteral(" + "))));
  Q.Open();
  D->FieldByName(QStringLiteral("ODASAYISI"))->SetAsInteger(Q.FieldByName(QStringLiteral("ODA"))->AsInteger());
  D->FieldByName(QStringLiteral("YATAKSAYISI"))->SetAsInteger(Q.FieldByName(QStringLiteral("YATAK"))->AsInteger());
}

void TF_GirisGecelemeF::VarsayilanAyarYukle() {
  // Only an empty table is filled, so the cells the user has entered for the countries survive.
  if (MKonum->IsEmpty())
    KonumlariDoldur();
}

void TF_GirisGecelemeF::KonumlariDoldur() {
  // Checked before the table is emptied, so a missing connection leaves the present rows alone.
  if (!D_Genel || !D_Genel->Ana_DB->Connected())
    return;
  MKonum->DisableControls();
  MKonum->Close();
  MKonum->Open();
  TDkAdQuery Q(nullptr);
  Q.SetConnection(D_Genel->Ana_DB);
  Q.SetTransaction(D_Genel->Ana_DB->Transaction());
  Q.SQL()->SetText(QStringLiteral("SELECT KOD, TANIM FROM OTEL_GENEL WHERE TIP = 'UYRUK' ORDER BY TANIM"));
  Q.Open();
  for (; !Q.Eof(); Q.Next()) {
    // SATIR and SUTUN stay empty, so until the user types a cell the country is looked up by its
    // name on the back page.
    MKonum->Append();
    MKonum->FieldByName(QStringLiteral("KOD"))->SetAsString(Q.FieldByName(QStringLiteral("KOD"))->AsString());
    MKonum->FieldByName(QStringLiteral("TANIM"))->SetAsString(Q.FieldByName(QStringLiteral("TANIM"))->AsString());
    MKonum->Post();
  }
  MKonum->First();
  MKonum->EnableControls();
}

void TF_GirisGecelemeF::Hesapla() {
  // An index below 0 means that nothing is chosen. Leaving here, before the query is closed, keeps
  // the earlier figures in the grid.
  if (!D_Genel || !D_Genel->Ana_DB->Connected() || ComboYIL->ItemIndex() < 0 || ComboAY->ItemIndex() < 0)
    return;
  const QDate F(ComboYIL->Text().toInt(), ComboAY->ItemIndex() + 1, 1);
  const QDate L(F.year(), F.month(), F.daysInMonth());
  // A stay counts when it is not a same-day stay and it touches the month (the four
  // conditions together, in parentheses); a cancelled stay (REZERVE 3) never took place and
  // is left out, as in every other view of the stays; the checked-in, checked-out and
  // reserved ones count; a stay without a departure does not.
  Konaklama_Q->Close();
  // Nights run from the later of the arrival and the month's first day to the earlier of the
  // departure and the next month's first day. For March, a stay from 30 March to 2 April counts 30
  // March to 1 April, 2 nights; one from 27 February to 3 March counts 1 to 3 March, also 2. The
  // casts give the parameters a type inside MAXVALUE and MINVALUE. GIRIS_SAYISI counts guest rows,
  // so two guests of one stay make 2. Guests whose nationality is not in OTEL_GENEL share one row
  // without a code.
  Konaklama_Q->SQL()->SetText(QStringLiteral(
      "SELECT G.KOD, G.TANIM, COUNT(*) AS GIRIS_SAYISI, "
      "CAST(SUM(DATEDIFF(DAY FROM MAXVALUE(R.GELIS_TARIHI, CAST(:F AS DATE)) TO "
      "MINVALUE(R.GIDIS_TARIHI, CAST(:L1 AS DATE)))) AS BIGINT) AS GECELEME_SAYISI "
      "FROM REZERVASYON_MUSTERI RM JOIN MUSTERI M ON M.BLKODU = RM.BLMUSTERIKODU "
      "JOIN REZERVASYON R ON R.BLRZKODU = RM.BLREZERVASYONKODU "
      "LEFT JOIN OTEL_GENEL G ON G.KOD = M.UYRUGU AND G.TIP = 'UYRUK' "
      "WHERE RM.BLKODU > 0 AND R.REZERVE <> 3 AND R.GELIS_TARIHI <> R.GIDIS_TARIHI AND ("
      "(:F >= R.GELIS_TARIHI AND :F <= R.GIDIS_TARIHI) OR (:L >= R.GELIS_TARIHI AND :L <= R.GIDIS_TARIHI) OR "
      "(:F >= R.GELIS_TARIHI AND :L <= R.GIDIS_TARIHI) OR (:F <= R.GELIS_TARIHI AND :L >= R.GIDIS_TARIHI)) "
      "GROUP BY G.KOD, G.TANIM ORDER BY G.TANIM"));
  Konaklama_Q->ParamByName(QStringLiteral("F"))->SetAsDate(QDateToDateTime(F));
  Konaklama_Q->ParamByName(QStringLiteral("L"))->SetAsDate(QDateToDateTime(L));
  // The night of the last day ends on the next day, so the upper end lies one day past L; with L
  // itself that night would be lost.
  Konaklama_Q->ParamByName(QStringLiteral("L1"))->SetAsDate(QDateToDateTime(L.addDays(1)));
  Konaklama_Q->Open();
}

void TF_GirisGecelemeF::TablolariKaydet() {
  for (auto [T, Ad] : {std::pair{MTesis, "MTesis"}, std::pair{MKonaklama, "MKonaklama"}, std::pair{MKonum, "MKonum"}}) {
    if (!T->Active())
      continue;
    // A row still being typed is not in the table until it is posted, and would be missing from
    // the file.
    if (T->State() == dsInsert || T->State() == dsEdit)
      T->Post();
    TDkGenelCmp::JvMemorySaveToFile(T, DosyaAdi(Ad), true);
  }
}

// ---------------------------------------------------------------------------------------
// The workbook

namespace {

// CellKey takes the column first; this turns the arguments round so that callers write the row,
// then the column. GgSayfaXml takes the key apart again and relies on the row being in the upper
// 32 bits.
quint64 GgHucre(int ARow, int ACol) { return TDkExcel::CellKey(ACol, ARow); }

// Escapes <, >, & and the double quote, so that a name containing one does not break the sheet's
// XML.
QString GgXml(const QString &AText) { return AText.toHtmlEscaped(); }

// The sheet's XML from its cells: numbers as numbers, every other text inline.
QByteArray GgSayfaXml(const TF_GirisGecelemeF::THucreler &AHucreler) {
  // Nested maps sort the cells by row and then by column, the order a sheet's XML needs, whatever
  // order AHucreler gives them in.
  QMap<int, QMap<int, QString>> Satirlar;
  for (auto I = AHucreler.cbegin(); I != AHucreler.cend(); ++I)
    Satirlar[int(I.key() >> 32)][int(I.key() & 0xFFFFFFFFu)] = I.value();
  auto Sutun = [](int N) {
    QString S;
    // Column letters count in 26s without a zero, which is why each step uses N - 1. 26 gives Z;
    // 28 gives B, then (28 - 1) / 26 = 1 puts A in front, so AB.
    for (; N > 0; N = (N - 1) / 26)
      S.prepend(QChar(u'A' + (N - 1) % 26));
    return S;
  };
  // The sheet is written from its cells alone, so whatever text of the template is to remain has
  // to be in AHucreler.
  QString X = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                             "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>");
  for (auto R = Satirlar.cbegin(); R != Satirlar.cend(); ++R) {
    X += QStringLiteral("<row r=\"%1\">").arg(R.key());
    for (auto C = R.value().cbegin(); C != R.value().cend(); ++C) {
      const QString Ref = Sutun(C.key()) + QString::number(R.key());
      bool Sayi = false;
      // Only whole numbers pass: 12 becomes a number, as does a single 0, while 12.5 is written as
      // text.
      C.value().toLongLong(&Sayi);
      // Zero-padded day and month stay texts ("05").
      if (Sayi && !(C.value().size() > 1 && C.value().startsWith(QLatin1Char('0'))))
        X += QStringLiteral("<c r=\"%1\"><v>%2</v></c>").arg(Ref, C.value());
      else
        X += QStringLiteral("<c r=\"%1\" t=\"inlineStr\"><is><t xml:space=\"preserve\">%2</t></is></c>")
                 .arg(Ref, GgXml(C.value()));
    }
    X += QStringLiteral("</row>");
  }
  X += QStringLiteral("</sheetData></worksheet>");
  return X.toUtf8();
}

// Replaces the archive's members by the given contents, whole or not at all.
bool GgZipYaz(const QString &ADosya, const QList<QPair<QString, QByteArray>> &AIcerik) {
  int Hata = 0;
  zip_t *Z = zip_open(QFile::encodeName(ADosya).constData(), 0, &Hata);
  if (!Z)
    return false;
  QList<QByteArray> Isimler;
  for (const auto &[Ad, Veri] : AIcerik) {
    // The source points at the bytes of AIcerik without copying them, and they are read only in
    // zip_close. The loop therefore takes references, since a copy made for one turn would be gone
    // by then.
    zip_source_t *S = zip_source_buffer(Z, Veri.constData(), zip_uint64_t(Veri.size()), 0);
    Isimler << Ad.toUtf8();
    // ZIP_FL_OVERWRITE replaces the member of the same name. Once added, the source belongs to the
    // archive; after a failed add it is still ours to free.
    if (!S || zip_file_add(Z, Isimler.last().constData(), S, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
      if (S)
        zip_source_free(S);
      // Drops the pages added so far and leaves the file as it was.
      zip_discard(Z);
      return false;
    }
  }
  // The file is written only in this call, so a failure here means that none of the pages was
  // saved.
  return zip_close(Z) == 0;
}

} // namespace

void TF_GirisGecelemeF::OnYuzDoldur(THucreler &H) {
  // Every control with a cell, in the form's component order, that shows a value: a ticked
  // box "X", a date as day, month and year in three cells, an edit or a list its text.
  for (int I = 0; I < ComponentCount(); ++I) {
    TComponent *K = Components(I);
    int R = 0, C = 0;
    // Components without a cell, such as the menu or the edits of the cell panel, drop out here.
    if (!GgKonumCoz(ExcelKonumu(K->QtObject()), R, C))
      continue;
    // A date box is a line edit too, so it must be tested before QLineEdit or it would go out as
    // one text. 5 June at "36|15" writes 05, 06 and the year into columns 15, 16 and 17. A blank
    // date leaves the template's cells as they are.
    if (auto *D = dynamic_cast<TDateEdit *>(K)) {
      if (D->IsBlank() || D->Date() <= 0)
        continue;
      const QDate G = DateTimeToQDate(D->Date());
      H[GgHucre(R, C)] = G.toString(QStringLiteral("dd"));
      H[GgHucre(R, C + 1)] = G.toString(QStringLiteral("MM"));
      H[GgHucre(R, C + 2)] = QString::number(G.year());
    } else if (auto *B = dynamic_cast<QAbstractButton *>(K)) {
      // An unticked box writes nothing, so what the template has in that cell stays.
      if (B->isChecked())
        H[GgHucre(R, C)] = QStringLiteral("X");
    } else if (auto *E = dynamic_cast<QLineEdit *>(K)) {
      if (!E->text().isEmpty())
        H[GgHucre(R, C)] = E->text();
    } else if (auto *L = dynamic_cast<QComboBox *>(K)) {
      if (!L->currentText().isEmpty())
        H[GgHucre(R, C)] = L->currentText();
    }
  }
}

void TF_GirisGecelemeF::ArkaYuzDoldur(const THucreler &ASablon, THucreler &H) {
  // The statistics in name order, and the countries that have a position.
  struct TSatir {
    QString Kod, Tanim;
    qint64 Giris, Geceleme;
  };
  // Copied out of the query because step 1 goes through the rows again for each name on the page.
  QList<TSatir> Satirlar;
  if (Konaklama_Q->Active())
    for (Konaklama_Q->First(); !Konaklama_Q->Eof(); Konaklama_Q->Next())
      Satirlar << TSatir{Konaklama_Q->FieldByName(QStringLiteral("KOD"))->AsString(),
                         Konaklama_Q->FieldByName(QStringLiteral("TANIM"))->AsString(),
                         Konaklama_Q->FieldByName(QStringLiteral("GIRIS_SAYISI"))->AsLargeInt(),
                         Konaklama_Q->FieldByName(QStringLiteral("GECELEME_SAYISI"))->AsLargeInt()};
  QHash<QString, QPair<int, int>> Konumlar;
  for (MKonum->First(); !MKonum->Eof(); MKonum->Next()) {
    const int R = MKonum->FieldByName(QStringLiteral("SATIR"))->AsInteger();
    const int C = MKonum->FieldByName(QStringLiteral("SUTUN"))->AsInteger();
    // A country without a full position does not get into this map, and that is what leaves it to
    // the search by name.
    if (R >= 1 && C > 0)
      Konumlar.insert(MKonum->FieldByName(QStringLiteral("KOD"))->AsString(), {R, C});
  }
  // 1. Names on the page: the first country whose name begins with the cell's text.
  for (int R = 1; R <= 43; ++R)
    for (int C = 1; C <= 11; ++C) {
      // The names are read from the template and not from H, so figures already written cannot be
      // taken for names.
      const QString Metin = ASablon.value(GgHucre(R, C));
      if (Metin.trimmed().isEmpty())
        continue;
      // The cell may hold just the beginning of a longer name: "İRAN" finds "İRAN İSLAM
      // CUMHURİYETİ". Upper and lower case must agree. The first match in name order ends the
      // search, even when that country has a position and is left to step 2.
      for (const TSatir &S : Satirlar)
        if (S.Tanim.startsWith(Metin)) {
          if (!Konumlar.contains(S.Kod)) {
            // A name in column 1 gets its arrivals in column 2 and its nights in column 3.
            H[GgHucre(R, C + 1)] = QString::number(S.Giris);
            H[GgHucre(R, C + 2)] = QString::number(S.Geceleme);
          }
          break;
        }
    }
  // 2. The countries with a position.
  for (const TSatir &S : Satirlar) {
    auto K = Konumlar.constFind(S.Kod);
    // The row of guests without a listed nationality has an empty code and goes to no cell.
    if (S.Kod.isEmpty() || K == Konumlar.constEnd())
      continue;
    // The position is that of the name, so the figures go one and two columns to its right: row
    // 33, column 9 fills columns 10 and 11.
    H[GgHucre(K->first, K->second + 1)] = QString::number(S.Giris);
    H[GgHucre(K->first, K->second + 2)] = QString::number(S.Geceleme);
  }
  // 3. The other countries.
  for (MKonaklama->First(); !MKonaklama->Eof(); MKonaklama->Next()) {
    const int R = MKonaklama->FieldByName(QStringLiteral("SATIR"))->AsInteger();
    const int C = MKonaklama->FieldByName(QStringLiteral("SUTUN"))->AsInteger();
    if (R < 1 || C < 1)
      continue;
    // Unlike the two steps before, this one writes the name as well. Coming after them, it wins if
    // a row here points at a cell they have filled.
    H[GgHucre(R, C)] = MKonaklama->FieldByName(QStringLiteral("ULKE"))->AsString();
    H[GgHucre(R, C + 1)] = MKonaklama->FieldByName(QStringLiteral("GIRISSAYISI"))->AsString();
    H[GgHucre(R, C + 2)] = MKonaklama->FieldByName(QStringLiteral("GECELEMESAYISI"))->AsString();
  }
  // 4. The heading of row 3.
  H[GgHucre(3, 1)] = QStringLiteral("YIL : ") + ComboYIL->Text();
  // The heading is set after the countries, so a country placed on one of these cells cannot
  // replace it.
  H[GgHucre(3, 3)] = ComboAY->Text();
  if (MTesis->Active() && !MTesis->IsEmpty()) {
    H[GgHucre(3, 7)] = MTesis->FieldByName(QStringLiteral("ISLETMEBELGENUMARASI"))->AsString();
    H[GgHucre(3, 10)] = MTesis->FieldByName(QStringLiteral("TESISADI"))->AsString();
  }
}

void TF_GirisGecelemeF::ExcelAc() {
  TDkZenvaraGenelCmp *G = gDkZenvaraGenel;
  if (!G)
    return;
  // Values still being edited are posted first, because the heading and the test for "Hayır" read
  // the record's fields and not the controls.
  if (MTesis->State() == dsInsert || MTesis->State() == dsEdit)
    MTesis->Post();
  QWidget *AcButonu = dynamic_cast<QWidget *>(FindComponent(QStringLiteral("ToolButtonAcA")));
  const auto Bilgi = [G, AcButonu](const QString &AMesaj) {
    G->MesajBilgi(AMesaj, static_cast<std::uint16_t>(GenelMesajTipi), AcButonu);
  };
  // 1. The program of "Türü": LibreOffice Calc, or the desktop's default for a workbook.
  const bool Calc = ComboTURU->ItemIndex() == 1;
  // An empty result means that the program was not found; that is reported further down, once the
  // copy is made.
  const QString Program = QStandardPaths::findExecutable(Calc ? QStringLiteral("libreoffice") : QStringLiteral("xdg-open"));
  // 2. The template, or a file the user chooses.
  QString Sablon = G->DefDizaynDizini() + QStringLiteral("TesisGirisGeceleme.xlsx");
  if (!QFile::exists(Sablon)) {
    if (G->MesajYESNO(QStringLiteral("Excel dökümanı bulunamadı. Excel dökümanını elle seçmek ister misiniz?"),
                      MB_DEFBUTTON2, MB_ICONQUESTION) != mrYes)
      return;
    // An empty name, as after a cancelled choice, is reported below in the same way as a file that
    // cannot be copied.
    Sablon = OpenFileName(this, QString(), G->DefDizaynDizini(), QStringLiteral("Excel (*.xlsx)"));
  }
  // 3. A fresh copy in the user's temporary folder.
  const QString Kopya = G->TempDizini() + QStringLiteral("TesisGirisGeceleme.xlsx");
  // QFile::copy does not overwrite, so the copy of the last run has to go first. If it cannot be
  // removed, the copying fails and the user is told.
  QFile::remove(Kopya);
  if (Sablon.isEmpty() || !QFile::copy(Sablon, Kopya)) {
    Bilgi(QStringLiteral("Excel dosyası kullanımda yada bulunamadı."));
    return;
  }
  // The copy takes over the template's permissions, so a read-only template would give a copy that
  // is closed to writing.
  QFile::setPermissions(Kopya, QFile::permissions(Kopya) | QFileDevice::WriteOwner);
  // 4.
  if (Program.isEmpty()) {
    Bilgi(QStringLiteral("Sistemde Microsoft Excel paketi yüklü değil."));
    return;
  }
  // No return may be added between here and FFormFiltreBitir at the end, or the wait indication
  // would stay up.
  G->FFormFiltreBasla(this, ActionList1, QString());
  // 5. The two pages; an error while filling is reported once and the export goes on.
  QList<QPair<QString, QByteArray>> Sayfalar;
  try {
    TDkExcel Okuyucu;
    Okuyucu.FDosyaAdi = Kopya;
    Okuyucu.SetActive(true);
    // The first activation serves to get the sheet names. Each wanted sheet is then chosen by
    // FSayfaNo, which counts from 1, and read by activating again.
    const QStringList Adlar = Okuyucu.SheetNames();
    for (int I = 0; I < Adlar.size(); ++I) {
      const bool Arka = Adlar[I] == QStringLiteral("ARKA YÜZ");
      if (!Arka && Adlar[I] != QStringLiteral("ÖNYÜZ"))
        continue;
      // With "Hayır" ticked the month had no overnight guests, so the back page stays as the
      // template has it.
      if (Arka && MTesis->Active() && !MTesis->IsEmpty() &&
          MTesis->FieldByName(QStringLiteral("GECELEMEYAPANHAYIR"))->AsBoolean())
        continue;
      Okuyucu.FSayfaNo = I + 1;
      Okuyucu.SetActive(true);
      THucreler Sablonu;
      for (int R = 1; R <= Okuyucu.UsedRows(); ++R)
        for (int C = 1; C <= Okuyucu.UsedColumns(); ++C) {
          const QString V = Okuyucu.GetStrValue(C, R);
          if (!V.isEmpty())
            Sablonu.insert(GgHucre(R, C), V);
        }
      // Starts as a copy of the template's cells because GgSayfaXml replaces the whole sheet, and
      // a heading not carried over would be missing. Sablonu stays unchanged beside it for the
      // search by name.
      THucreler Hucreler = Sablonu;
      if (Arka)
        ArkaYuzDoldur(Sablonu, Hucreler);
      else
        OnYuzDoldur(Hucreler);
      // Our template keeps its sheets in order as sheet1.xml, sheet2.xml, ...
      Sayfalar << qMakePair(QStringLiteral("xl/worksheets/sheet%1.xml").arg(I + 1), GgSayfaXml(Hucreler));
    }
    Okuyucu.SetActive(false);
  } catch (const std::exception &) {
    // Pages finished before the error are still in Sayfalar and are saved below.
    Bilgi(QStringLiteral("Programda bir hatayla karşılaşıldı!.."));
  }
  // 6. Saved whole, then opened.
  if (!Sayfalar.isEmpty() && !GgZipYaz(Kopya, Sayfalar))
    Bilgi(QStringLiteral("Programda bir hatayla karşılaşıldı!.."));
  // ShellQuote keeps a path with blanks in it together as one argument.
  if (Calc)
    ShellExecuteEx(Program, QStringLiteral("--calc ") + ShellQuote(Kopya), 1, QStringLiteral("open"));
  else
    ShellExecuteEx(Program, ShellQuote(Kopya), 1, QStringLiteral("open"));
  G->FFormFiltreBitir(this, ActionList1);
}
