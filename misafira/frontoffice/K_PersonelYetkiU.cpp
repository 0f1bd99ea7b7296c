/*
 * Builds a check-box tree of rights from a fixed table and moves its state to and from one text
 * column of the chosen person's PERSONEL_YETKI row. The constructor sets up datasets, actions and
 * controls, then the tree, then the list of people, because loading a person ticks nodes that must
 * already exist. Ticks from a click, a paste or a bulk command pass through the tree's change
 * handler, which spreads them and shows the save buttons. The counter FYukleme keeps those buttons
 * hidden while code loads data, and their visibility doubles as the mark of unsaved changes that
 * closing asks about.
 */
#include "misafira/frontoffice/K_PersonelYetkiU.h"

#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "misafira/frontoffice/A_PersonelAramaU.h"
#include "misafira/frontoffice/K_PersonelU.h"
#include "misafira/frontoffice/KartKontrolleriU.h"
#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/D_GenelU.h"
#include "misafira/shell/GenelU.h"
#include "platform/db/Fields.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

#include <QComboBox>
#include <QRegularExpression>
#include <QTreeWidgetItem>

using namespace KartKontrolleri;

// The destructor resets this to null, but only when it still points to the form being destroyed.
TK_PersonelYetkiF *K_PersonelYetkiF = nullptr;

namespace {

TDkZenvaraGenelCmp *G() { return gDkZenvaraGenel; }

// Separates the entries of both YETKILER and AJANDAYETKI. Stored agenda lists are split on exactly
// this text, so a different value here would read an existing list as one long name.
const QString CSatirSonu = QStringLiteral("\r\n");

// One entry of the right catalogue: its key, its parent's key, the main-form item whose
// caption it shows (none: the fixed caption) and the fixed caption. Kayit: the node's
// first three children are its record rights <Kayit>EKLE, <Kayit>DUZENLE, <Kayit>SILME.
struct TYetkiTanimi {
  // This text is what gets stored in YETKILER. A renamed key no longer matches the rows already
  // saved, and the old name drops out of a row at its next save, since saving writes catalogue
  // keys only.
  const char *Anahtar;
  // Empty for the root. Any other value must name a row that stands earlier in the table, or a
  // node without its parent is left out of the tree.
  const char *Ust;
  // An empty string, not a null pointer, stands for no menu item, because Baslik reads its first
  // character without a null test.
  const char *Menu;
  const char *Baslik;
  // Rows written with four values get null here and therefore no record rights. The prefix is
  // given separately because it is not the row's own key: MUSTERIGORME carries MUSTERI, which
  // yields MUSTERIEKLE, MUSTERIDUZENLE and MUSTERISILME.
  const char *Kayit = nullptr;
};

// The catalogue in tree order (a parent before its children).
const TYetkiTanimi CKatalog[] = {
    {"MISAFIRA", "", "", "Misafira Kullanma Yetkisi"},
    {"GENEL_YETKILER", "MISAFIRA", "", "Genel Yetkiler"},
    {"MISAFIRA_ADMIN", "GENEL_YETKILER", "", "Yetkili Düzeyi"},
    {"HTML", "GENEL_YETKILER", "", "Rapor HTML ye Aktarım"},
    {"EXCEL", "GENEL_YETKILER", "", "Rapor Excel e Aktarım"},
    {"LOGGORME", "GENEL_YETKILER", "YSilinenKayitLoglari1", "Silinen Kayıt Logları"},
    {"LOGSILME", "LOGGORME", "", "Kayıt Silme"},
    {"SMS", "GENEL_YETKILER", "", "SMS İşlemleri"},
    {"SMSTEK", "SMS", "", "Tek SMS Gönderebilsin"},
    {"SMSTOPLU", "SMS", "", "Toplu SMS Gönderebilsin"},
    {"REZERVASYON", "MISAFIRA", "YRezervasyon1", "Rezervasyon"},
    {"REZGORME", "REZERVASYON", "YRezervasyonKayit1", "Yeni Rezervasyon Kaydı", "REZ"},
    {"RZFATURAGORME", "REZGORME", "YRezervasyonKayit1", "Yeni Rezervasyon Kaydı", "RZFATURA"},
    {"REZLISTESI", "REZGORME", "YRezervasyonListesi1", "Rezervasyon Listesi"},
    {"MALIGUNLUK", "REZGORME", "YMaliGunlukMusteriListesi1", "Mali Günlük Müşteri Listesi"},
    {"XML", "REZGORME", "YOtelde1", "Otelde Kalanlar ve XML Raporu"},
    {"MUSHREKLE", "REZGORME", "", "Odeme Hareketi Ekleme"},
    {"MUSHRDUZENLE", "REZGORME", "", "Odeme Hareketi Düzenleme"},
    {"MUSHRSILME", "REZGORME", "", "Odeme Hareketi Silme"},
    {"MUSTERIGORME", "REZERVASYON", "YMisafirKayit1", "Misafir Kayıt", "MUSTERI"},
    {"MISAFIRLISTE", "MUSTERIGORME", "YMisafirListesi1", "Misafir Listesi"},
    {"RKONTROLGORME", "REZERVASYON", "YRezervasyonKontrolRaporu1", "Rezervasyon Kontrol"},
    {"RKONTROLTARIH", "REZERVASYON", "", "Rezervasyon Kontrol Tarihi Değiştirme"},
    {"MUSTAHSILMUSTERIMENU", "MISAFIRA", "YCari1", "Cari"},
    {"CARIGORME", "MUSTAHSILMUSTERIMENU", "YCariKayit1", "Cari Kayıt", "CARI"},
    {"CARIRESIMGORME", "CARIGORME", "", "Resim Görme"},
    {"CARIRESIMEKLE", "CARIGORME", "", "Resim Ekleme"},
    {"CARIRESIMSILME", "CARIGORME", "", "Resim Silme"},
    {"CARIARAMA", "MUSTAHSILMUSTERIMENU", "YCariListe1", "Cari Listesi"},
    {"CARIHRGORME", "MUSTAHSILMUSTERIMENU", "YCariHareketGirisi1", "Cari Hareket Girişi", "CARIHR"},
    {"CARIHRARAMA", "MUSTAHSILMUSTERIMENU", "YCariHareketListesi1", "Cari Hareket Listesi"},
    {"HRISLEMARAMA", "MUSTAHSILMUSTERIMENU", "YHareketIslemRaporu1", "Cari İşlem Raporu"},
    {"CARIBAKIYE", "MUSTAHSILMUSTERIMENU", "YCariBakiyeListesi1", "Cari Bakiye Listesi"},
    {"CEKSENETMENU", "MUSTAHSILMUSTERIMENU", "YCekSenet1", "Çek / Senet"},
    {"CEKSENETGORME", "CEKSENETMENU", "YCekSenetGirisi1", "Çek / Senet Girişi", "CEKSENET"},
    {"CEKSENETARAMA", "CEKSENETMENU", "YCekSenetListesi1", "Çek / Senet Listesi"},
    {"CEKSENETISLEM", "CEKSENETMENU", "YCekSenetIslemleri1", "Çek / Senet İşlemleri"},
    {"CARIGRUPGORME", "MUSTAHSILMUSTERIMENU", "YCariGrupKayit1", "Cari Grup Kayıt", "CARIGRUP"},
    {"ALTGRUPEKLE", "CARIGRUPGORME", "", "Alt Grup Kayıt Ekleme"},
    {"ALTGRUPDUZENLE", "CARIGRUPGORME", "", "Alt Grup Kayıt Düzenleme"},
    {"ALTGRUPSILME", "CARIGRUPGORME", "", "Alt Grup Kayıt Silme"},
    {"EFATURAMENU", "MISAFIRA", "YEFatura", "e-Fatura"},
    {"EFATURAGONDERIMI", "EFATURAMENU", "YEFaturaGonderimi1", "e-Fatura Gönderimi"},
    {"EFATURADURUMSORGULA", "EFATURAMENU", "YEFaturaDurumSorgula1", "e-Fatura Durum Sorgula"},
    {"GONDERILMISEFATURALAR", "EFATURAMENU", "YGonderilmisEFaturalar1", "Gönderilmiş e-Faturalar"},
    {"EFATURAPORTAL", "EFATURAMENU", "YEFaturaPortal1", "e-Fatura Portal"},
    {"EFATURAAYAR", "EFATURAMENU", "YEFaturaAyarlari1", "e-Fatura Ayarları"},
    {"EFATURAGIBISLEM", "EFATURAMENU", "", "GIB' e Gönderilmiş Faturalarda İşlem Yapabilsin"},
    {"KASAMENU", "MISAFIRA", "", "Kasa"},
    {"KASAHRGORME", "KASAMENU", "YKasaHareketGirisi1", "Kasa Hareket Girişi", "KASAHR"},
    {"KASAHRARAMA", "KASAMENU", "YKasaHareketRaporu1", "Kasa Hareket Raporu"},
    {"BANKAMENU", "MISAFIRA", "", "Banka"},
    {"BANKAGORME", "BANKAMENU", "", "Banka Tanımla", "BANKA"},
    {"BANKAHAREKETGORME", "BANKAMENU", "", "Banka Hareket", "BANKAHAREKET"},
    {"BANKATRANSFER", "BANKAMENU", "", "Banka Transferi"},
    {"BANKAKASATRANSFER", "BANKAMENU", "", "Banka Kasa Transferi"},
    {"POSHESAPLAMA", "BANKAMENU", "", "Pos Hesaplama Tablosu"},
    {"BANKAHAREKETRAPORU", "BANKAMENU", "", "Banka Hareket Raporu"},
    {"BANKALIKITTABLOSU", "BANKAMENU", "", "Banka Likit Akışı"},
    {"BANKABAKIYELERRAPORU", "BANKAMENU", "", "Banka Bakiyeler Raporu"},
    {"POSVEPROVIZYONRAPORU", "BANKAMENU", "", "Pos ve Provizyon Raporu"},
    {"ODAYONETIMIMENU", "MISAFIRA", "", "Oda Yönetimi"},
    {"ODAGORME", "ODAYONETIMIMENU", "YOdaKayit1", "Oda Kayıt", "ODA"},
    {"ODATIPGORME", "ODAYONETIMIMENU", "YOdaTipTanimlari1", "Oda Tip Tanımları", "ODATIP"},
    {"ACENTAGORME", "ODAYONETIMIMENU", "YAcentaKayit1", "Turizm Şirketi Kayıt", "ACENTA"},
    {"KAYIPMENU", "ODAYONETIMIMENU", "YKayipEsya2", "Kayıp Eşya"},
    {"KAYIPGORME", "KAYIPMENU", "YKayipEsyaKayit1", "Kayıp Eşya", "KAYIP"},
    {"KAYIPLISTE", "KAYIPMENU", "YKayipEsyaRaporu1", "Kayıp Eşya Raporu"},
    {"SIKAYETMENU", "ODAYONETIMIMENU", "YSikayetveAriza1", "Şikayet ve Arıza"},
    {"SIKAYETGORME", "SIKAYETMENU", "YSikayetveArizaKayit1", "Şikayet ve Arıza Kaydı", "SIKAYET"},
    {"SIKAYETLISTESI", "SIKAYETMENU", "YSikayetListesi1", "Şikayet Listesi"},
};

// The caption of a main-form item without its "&", or the fixed caption.
QString Baslik(const TYetkiTanimi &T) {
  // The fixed caption is taken first and stays when there is no main form, when the named
  // component is not found or when it is not a TMenuItem, since the cast then gives null.
  QString B = QString::fromUtf8(T.Baslik);
  if (*T.Menu && AnaF)
    if (auto *Item = dynamic_cast<TMenuItem *>(AnaF->TComponent::FindComponent(QString::fromLatin1(T.Menu))))
      B = Item->Caption().remove(QLatin1Char('&'));
  // This row names the same menu item as REZGORME, its parent, so both would show the same
  // caption. The suffix tells the two nodes apart.
  if (qstrcmp(T.Anahtar, "RZFATURAGORME") == 0)
    B += QStringLiteral(" (Fatura Basımı)");
  return B;
}

QString AdSoyad(TDataSet *D) {
  return D->FieldByName(QStringLiteral("ADI"))->AsString() + QLatin1Char(' ') +
         D->FieldByName(QStringLiteral("SOYADI"))->AsString();
}

// The signed-in user's own staff row: its user name as the sign-in matched it (the
// column's collation ignores letter case).
bool KendisiMi(const QString &AUserName) {
  // Both names are trimmed and put through the same FUPEng call, so the comparison stays
  // symmetrical. Without G() the answer is false and LoginUserName is not touched.
  return G() && TDkGenelCmp::FUPEng(AUserName.trimmed()) == TDkGenelCmp::FUPEng(G()->LoginUserName.trimmed());
}

} // namespace

TK_PersonelYetkiF::TK_PersonelYetkiF(TComponent *AOwner) : TDkFormBaseF(AOwner) {
  SetName(QStringLiteral("K_PersonelYetkiF"));
  SetCaption(AnaF ? AnaF->Caption() : QStringLiteral("Personel Yetkileri"));
  SetPosition(poScreenCenter);
  SetClientWidth(520);
  SetClientHeight(600);

  Personel_Q = new TDkAdQuery(this);
  Personel_Q->SetName(QStringLiteral("Personel_Q"));
  if (D_Genel)
    Personel_Q->SetConnection(D_Genel->Ana_DB);
  // The parameter P1 is the staff key. DataSetAcInt opens the query again with another key
  // whenever a different person is loaded, so this dataset holds the rights of one person at a
  // time.
  PersonelYetki_Ds =
      KartSorgusu(this, "PersonelYetki_Ds", QStringLiteral("SELECT * FROM PERSONEL_YETKI WHERE BLPERSONELKODU=:P1"));
  PersonelYetki_Ds->BeforePost = [](TDataSet *D) {
    // A new row gets its key just before it is posted, drawn under the name PERSONEL_YETKI_GEN. A
    // row that is being edited already has a BLKODU and keeps it.
    TField *Key = D->FieldByName(QStringLiteral("BLKODU"));
    if (Key->IsNull())
      G()->NewKoduField(D_Genel->Ana_DB, Key, QStringLiteral("PERSONEL_YETKI_GEN"));
  };
  // Runs after each successful Post of this dataset, so KaydetExecute and BaskasindanKopyala need
  // no commit step of their own.
  PersonelYetki_Ds->AfterPost = [](TDataSet *D) { G()->TrsCommitA(D_Genel->Ana_DB, {D}, {}); };

  // The actions.
  ActionList1 = new TActionList(this);
  ActionList1->SetName(QStringLiteral("ActionList1"));
  Bul = Aksiyon(ActionList1, "Bul", QStringLiteral("Bul"), QStringLiteral("F5"), [this] { BulExecute(); });
  Kaydet = Aksiyon(ActionList1, "Kaydet", QStringLiteral("Yetkileri Kaydet"), QStringLiteral("Alt+F2"),
                   [this] { KaydetExecute(); });
  Iptal = Aksiyon(ActionList1, "Iptal", QStringLiteral("İptal Et"), QStringLiteral("F3"), [this] { IptalExecute(); });
  // The copy is plain text in YetkiCopy and does not depend on the selected person, so it survives
  // a change in ComboPersonel. That is how rights travel from one person to another.
  Kopyala = Aksiyon(ActionList1, "Kopyala", QStringLiteral("Bu Yetkileri Kopyala"), QStringLiteral("Ctrl+C"),
                    [this] { YetkiCopy = IsaretleriTopla(); });
  // Pasting replaces the marks instead of adding to them: keys absent from the copy are unmarked.
  // Passing true makes it count as a user's change, so the save buttons appear as soon as a mark
  // differs. The empty test matters for Ctrl+V, as an empty list would clear the whole tree.
  Yapistir = Aksiyon(ActionList1, "Yapistir", QStringLiteral("Yapıştır"), QStringLiteral("Ctrl+V"), [this] {
    if (!YetkiCopy.isEmpty())
      ListeyiAgacaKoy(YetkiCopy, true);
  });
  HizliYetki = Aksiyon(ActionList1, "HizliYetki", QStringLiteral("Hızlı Yetkilendirme (F7)"), QStringLiteral("F7"),
                       [this] {
                         if (G())
                           G()->PanelFormGoster(PanelHizli, QStringLiteral("Hızlı Yetkilendirme"), true, true, false);
                       });
  Kapat = Aksiyon(ActionList1, "Kapat", QStringLiteral("Kapat"), QStringLiteral("Esc"), [this] { Close(); });

  // The staff member and the banner.
  PanelUst = Panel(this, this, "PanelUst", alTop, 64);
  Etiket(this, PanelUst, QStringLiteral("Personel"), 8, 8, 60);
  ComboPersonel = new QComboBox(PanelUst);
  ComboPersonel->setObjectName(QStringLiteral("ComboPersonel"));
  ComboPersonel->setGeometry(72, 8, 330, 22);
  // Filling the list and the first selection also raise this signal. The counter keeps those from
  // loading a person, and the constructor then loads the first one itself, once.
  connect(ComboPersonel, &QComboBox::currentIndexChanged, this, [this] {
    if (FYukleme == 0)
      PersonelYukle();
  });
  btnBul = Buton(this, PanelUst, "btnBul", QString(), 408, 6, 100);
  btnBul->SetAction(Bul);
  LabelBaslik = new TLabel(this);
  LabelBaslik->SetName(QStringLiteral("LabelBaslik"));
  LabelBaslik->SetParent(PanelUst);
  LabelBaslik->SetBounds(8, 38, 500, 18);
  QFont F = LabelBaslik->font();
  F.setBold(true);
  LabelBaslik->setFont(F);

  PanelAlt = Panel(this, this, "PanelAlt", alBottom, 40);
  btnKaydet = Buton(this, PanelAlt, "btnKaydet", QString(), 8, 7, 120);
  btnKaydet->SetAction(Kaydet);
  btnIptal = Buton(this, PanelAlt, "btnIptal", QString(), 132, 7, 90);
  btnIptal->SetAction(Iptal);
  btnHizli = Buton(this, PanelAlt, "btnHizli", QString(), 226, 7, 180);
  btnHizli->SetAction(HizliYetki);
  btnKapat = Buton(this, PanelAlt, "btnKapat", QString(), 412, 7, 100);
  btnKapat->SetAction(Kapat);

  TreeYetki = new TTreeView(this);
  TreeYetki->SetName(QStringLiteral("TreeYetki"));
  TreeYetki->SetParent(this);
  TreeYetki->SetAlign(alClient);
  TreeYetki->setHeaderHidden(true);
  // Isaretle changes other items, which raises this signal again, so the spread runs recursively.
  // Ticking REZEKLE marks REZGORME, which marks REZERVASYON, which marks MISAFIRA. Marking does
  // not go downwards, so siblings and children keep their state.
  connect(TreeYetki, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *AItem) {
    // Marking marks the ancestors, unmarking unmarks what is below.
    TTreeNode *N = TreeYetki->NodeOf(AItem);
    if (!N)
      return;
    const bool Isaret = AItem->checkState(0) == Qt::Checked;
    if (Isaret && N->Parent())
      Isaretle(N->Parent(), true);
    if (!Isaret)
      for (int I = 0; I < N->Count(); ++I)
        Isaretle(N->Item(I), false);
    // Only the buttons depend on the counter. The spreading above also runs while a person is
    // being loaded, and ListeyiAgacaKoy relies on that.
    if (FYukleme == 0)
      DegisiklikGoster(true);
  });

  // The tree's pop-up menu.
  PopupTree = new TPopupMenu(this);
  PopupTree->SetName(QStringLiteral("PopupTree"));
  // Wraps a function without arguments as a menu click. The inner lambda captures AClick by value
  // because the parameter is gone once this helper returns, long before the click.
  auto Oge = [this](const char *AName, const QString &ACaption, std::function<void()> AClick) {
    auto *I = new TMenuItem(this);
    I->SetName(QString::fromLatin1(AName));
    I->SetCaption(ACaption);
    I->OnClick = [AClick](TObject *) { AClick(); };
    PopupTree->Items()->Add(I);
    return I;
  };
  // Marks the direct children of the selected node. The node itself and its ancestors follow
  // through the change handler, so they need no call here.
  BuModuleTamYetkiVer = Oge("BuModuleTamYetkiVer", QStringLiteral("Bu Module Tam Yetki Ver"), [this] {
    if (TTreeNode *N = TreeYetki->Selected())
      for (int I = 0; I < N->Count(); ++I)
        Isaretle(N->Item(I), true);
  });
  BuYetkileriKopyala = Oge("BuYetkileriKopyala", QStringLiteral("Bu Yetkileri Kopyala"), [this] { Kopyala->Execute(); });
  Yapistir1 = Oge("Yapistir1", QStringLiteral("Yapistir"), [this] { Yapistir->Execute(); });
  TumYetkileriVer = Oge("TumYetkileriVer", QStringLiteral("Tum Yetkileri Ver"), [this] { TopluIsaretle({}, true); });
  TumYetkileriKaldir =
      Oge("TumYetkileriKaldir", QStringLiteral("Tum Yetkileri Kaldir"), [this] { TopluIsaretle({}, false); });
  AgaciGenislet = Oge("AgaciGenislet", QStringLiteral("Agaci Genislet"), [this] {
    TreeYetki->setVisible(false);
    TreeYetki->FullExpand();
    TreeYetki->setVisible(true);
  });
  AgaciDaralt = Oge("AgaciDaralt", QStringLiteral("Agaci Daralt"), [this] { TreeYetki->FullCollapse(); });
  TreeYetki->SetPopupMenu(PopupTree);
  // The states are worked out at each opening because both the selection and YetkiCopy change
  // between openings. With no node selected, N is null and the module command is disabled.
  PopupTree->OnPopup = [this](TObject *) {
    TTreeNode *N = TreeYetki->Selected();
    BuModuleTamYetkiVer->SetEnabled(N && N->HasChildren());
    Yapistir1->SetEnabled(!YetkiCopy.isEmpty());
  };

  // The quick panel (shown in its own window).
  PanelHizli = Panel(this, this, "PanelHizli", alNone, 0);
  PanelHizli->SetBounds(0, 0, 330, 330);
  // Hidden inside the form until the HizliYetki action passes it to PanelFormGoster.
  PanelHizli->setVisible(false);
  int Y = 8;
  // Stacks the buttons by advancing Y by 28 after each one: the first stands at 8, the second at
  // 36 and the eleventh at 8 + 10 * 28 = 288, within the panel's height of 330. A further button
  // would need a taller panel. Capturing Y by reference is possible because the helper is called
  // only inside the constructor.
  auto Hizli = [&](const char *AName, const QString &ACaption, std::function<void()> AClick) {
    TButton *B = Buton(this, PanelHizli, AName, ACaption, 8, Y, 314);
    B->OnClick = [AClick](TObject *) { AClick(); };
    Y += 28;
    return B;
  };
  btnTumVer = Hizli("btnTumVer", QStringLiteral("Tüm Yetkileri Ver"), [this] { TopluIsaretle({}, true); });
  btnTumKaldir = Hizli("btnTumKaldir", QStringLiteral("Tüm Yetkileri Kaldır"), [this] { TopluIsaretle({}, false); });
  // The text SIL is looked for anywhere in a key, so this reaches REZSILME as well as LOGSILME.
  // Marking them also marks their ancestors, which means that viewing rights such as REZGORME come
  // along.
  btnSilmeVer = Hizli("btnSilmeVer", QStringLiteral("Tüm Silme Yetkilerini Ver"),
                      [this] { TopluIsaretle(QStringLiteral("SIL"), true); });
  btnSilmeKaldir = Hizli("btnSilmeKaldir", QStringLiteral("Tüm Silme Yetkilerini Kaldır"),
                         [this] { TopluIsaretle(QStringLiteral("SIL"), false); });
  btnEklemeVer = Hizli("btnEklemeVer", QStringLiteral("Tüm Ekleme Yetkilerini Ver"),
                       [this] { TopluIsaretle(QStringLiteral("EKLE"), true); });
  btnEklemeKaldir = Hizli("btnEklemeKaldir", QStringLiteral("Tüm Ekleme Yetkilerini Kaldır"),
                          [this] { TopluIsaretle(QStringLiteral("EKLE"), false); });
  btnDuzenlemeVer = Hizli("btnDuzenlemeVer", QStringLiteral("Tüm Düzenleme Yetkilerini Ver"),
                          [this] { TopluIsaretle(QStringLiteral("DUZENLE"), true); });
  btnDuzenlemeKaldir = Hizli("btnDuzenlemeKaldir", QStringLiteral("Tüm Düzenleme Yetkilerini Kaldır"),
                             [this] { TopluIsaretle(QStringLiteral("DUZENLE"), false); });
  btnGormeVer = Hizli("btnGormeVer", QStringLiteral("Tüm Görme Yetkilerini Ver"),
                      [this] { TopluIsaretle(QStringLiteral("GORME"), true); });
  // Keys with GORME often have children, and unmarking spreads down. Dropping REZGORME therefore
  // also drops REZEKLE, REZLISTESI and the rest below it, although their keys do not contain
  // GORME.
  btnGormeKaldir = Hizli("btnGormeKaldir", QStringLiteral("Tüm Görme Yetkilerini Kaldır"),
                         [this] { TopluIsaretle(QStringLiteral("GORME"), false); });
  btnBaskasindanKopyala =
      Hizli("btnBaskasindanKopyala", QStringLiteral("Bu Personelin Yetki Ayarlarını  Başka Bir Personelden Kopyala"),
            [this] { BaskasindanKopyala(); });

  OnShow = [this](TObject *Sender) { FormShow(Sender); };
  OnCloseQuery = [this](TObject *Sender, bool &CanClose) { FormCloseQuery(Sender, CanClose); };
  BeginLoading();
  EndLoading();

  // 1. The catalogue.
  KatalogOlustur();
  // 2. Everyone but the signed-in user: nobody edits his own rights.
  ++FYukleme;
  // The counter is already raised here, because the first item added to an empty combo box becomes
  // current and would otherwise load a person in the middle of this loop.
  if (D_Genel && D_Genel->Ana_DB->Connected()) {
    Personel_Q->SQL()->SetText(QStringLiteral("SELECT * FROM PERSONEL"));
    Personel_Q->Open();
    for (Personel_Q->First(); !Personel_Q->Eof(); Personel_Q->Next()) {
      // The signed-in user's row is skipped, so it cannot be reached through the combo box.
      // BulExecute makes the same check for a person chosen in the search dialog.
      if (KendisiMi(Personel_Q->FieldByName(QStringLiteral("USERNAME"))->AsString()))
        continue;
      const QString Sicil = Personel_Q->FieldByName(QStringLiteral("SICIL_NO"))->AsString();
      // The item's data is the staff key that SeciliPersonel returns, and every load and save
      // starts from it. The visible text serves display only.
      ComboPersonel->addItem(AdSoyad(Personel_Q) + QLatin1Char('(') +
                                 (Sicil.isEmpty() ? QStringLiteral("SİCİL NO YOK") : Sicil) + QLatin1Char(')'),
                             Personel_Q->FieldByName(QStringLiteral("BLPERKODU"))->AsLargeInt());
    }
  }
  --FYukleme;
  YetkiCopy.clear();
  // 3. The first staff member, or nobody to edit.
  FBos = ComboPersonel->count() == 0;
  if (!FBos) {
    // Index 0 may already be current from filling the list, in which case no signal would come.
    // The signal is silenced and PersonelYukle called directly, so the load happens once in either
    // case.
    ++FYukleme;
    ComboPersonel->setCurrentIndex(0);
    --FYukleme;
    PersonelYukle();
  }
  // The form opens without unsaved changes, whatever the steps above did to the tree.
  DegisiklikGoster(false);
}

TK_PersonelYetkiF::~TK_PersonelYetkiF() {
  if (K_PersonelYetkiF == this)
    K_PersonelYetkiF = nullptr;
  // The tree's nodes go after this form's members: their changes reach no handler of ours.
  QObject::disconnect(TreeYetki, nullptr, this, nullptr);
}

// Creates the nodes in table order and records each one in FDugumler, the list that the other
// methods walk. The counter stays raised because setting flags and check states raises the tree's
// change signal.
void TK_PersonelYetkiF::KatalogOlustur() {
  ++FYukleme;
  TTreeNodes *Nodes = TreeYetki->Items();
  Nodes->BeginUpdate();
  auto Ekle = [&](const QString &AAnahtar, const QString &AUst, const QString &ABaslik) {
    // Parents are looked up among the nodes created so far, which is why a parent's row has to
    // come before its children.
    TTreeNode *Ust = AUst.isEmpty() ? nullptr : Dugum(AUst);
    // A node goes in only below an existing parent.
    if (!AUst.isEmpty() && !Ust)
      return;
    TTreeNode *N = Nodes->AddChild(Ust, ABaslik);
    // The user may tick the node but not edit its caption in place.
    N->QtItem()->setFlags((N->QtItem()->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
    // An item shows its check box only once a check state has been set, so the unchecked state is
    // written explicitly.
    N->QtItem()->setCheckState(0, Qt::Unchecked);
    // Appending in creation order keeps a parent ahead of its descendants here, an order that
    // ListeyiAgacaKoy depends on.
    FDugumler.append({AAnahtar, N});
  };
  for (const TYetkiTanimi &T : CKatalog) {
    const QString A = QString::fromLatin1(T.Anahtar);
    Ekle(A, QString::fromLatin1(T.Ust), Baslik(T));
    // The three record rights are added right after their row and before later rows with the same
    // parent, so they come first among its children. For REZGORME the prefix REZ gives REZEKLE,
    // REZDUZENLE and REZSILME.
    if (T.Kayit) {
      const QString K = QString::fromLatin1(T.Kayit);
      Ekle(K + QStringLiteral("EKLE"), A, QStringLiteral("Kayıt Ekleme"));
      Ekle(K + QStringLiteral("DUZENLE"), A, QStringLiteral("Kayıt Düzenleme"));
      Ekle(K + QStringLiteral("SILME"), A, QStringLiteral("Kayıt Silme"));
    }
  }
  Nodes->EndUpdate();
  TreeYetki->FullExpand();
  if (Nodes->GetFirstNode())
    TreeYetki->SetSelected(Nodes->GetFirstNode());
  --FYukleme;
}

QStringList TK_PersonelYetkiF::Anahtarlar() const {
  QStringList L;
  for (const TDugum &D : FDugumler)
    L << D.Anahtar;
  return L;
}

TTreeNode *TK_PersonelYetkiF::Dugum(const QString &AKey) const {
  // A linear search by exact, case-sensitive key.
  for (const TDugum &D : FDugumler)
    if (D.Anahtar == AKey)
      return D.Node;
  return nullptr;
}

bool TK_PersonelYetkiF::Isaretli(const QString &AKey) const {
  TTreeNode *N = Dugum(AKey);
  // A key that is not in the catalogue counts as unmarked.
  return N && N->QtItem()->checkState(0) == Qt::Checked;
}

// Produces the one text form used for both saving and copying. With only MISAFIRA and REZERVASYON
// marked the result is "MISAFIRA\r\nREZERVASYON\r\n", and with nothing marked it is empty.
// ListeyiAgacaKoy reads the same form back.
QString TK_PersonelYetkiF::IsaretleriTopla() const {
  QString S;
  for (const TDugum &D : FDugumler)
    if (D.Node->QtItem()->checkState(0) == Qt::Checked)
      S += D.Anahtar + CSatirSonu;
  return S;
}

void TK_PersonelYetkiF::Isaretle(TTreeNode *ANode, bool AIsaretle) {
  const Qt::CheckState S = AIsaretle ? Qt::Checked : Qt::Unchecked;
  // Setting only a differing state is what ends the recursion through the change handler: the way
  // up stops at the first ancestor already marked, the way down at children already unmarked.
  if (ANode->QtItem()->checkState(0) != S)
    ANode->QtItem()->setCheckState(0, S); // the tree's change handler spreads it
}

// Makes the tree match a key list. Whole keys are compared, and listed keys without a node are
// ignored. If the list holds only REZEKLE, then MISAFIRA, REZERVASYON and REZGORME are first
// unmarked in turn, and REZEKLE then marks all three again through the handler. Setting children
// before parents would lose such marks. AKullanici tells whether the changes may show the save
// buttons.
void TK_PersonelYetkiF::ListeyiAgacaKoy(const QString &AListe, bool AKullanici) {
  // Each node in tree order, so that a listed key marks its ancestors after they were set.
  const QStringList Liste = AListe.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")), Qt::SkipEmptyParts);
  if (!AKullanici)
    ++FYukleme;
  for (const TDugum &D : std::as_const(FDugumler))
    Isaretle(D.Node, Liste.contains(D.Anahtar));
  if (!AKullanici)
    --FYukleme;
}

// The change handler spreads each step, so nodes whose keys do not match can change too: ancestors
// when marking, descendants when unmarking.
void TK_PersonelYetkiF::TopluIsaretle(const QString &AParca, bool AIsaretle) {
  for (const TDugum &D : std::as_const(FDugumler))
    if (AParca.isEmpty() || D.Anahtar.contains(AParca))
      Isaretle(D.Node, AIsaretle);
}

// This visibility is also the form's record of unsaved changes, which FormCloseQuery reads.
// Actions and buttons are switched together so that both agree.
void TK_PersonelYetkiF::DegisiklikGoster(bool AGoster) {
  Kaydet->SetVisible(AGoster);
  Iptal->SetVisible(AGoster);
  btnKaydet->setVisible(AGoster);
  btnIptal->setVisible(AGoster);
}

qlonglong TK_PersonelYetkiF::SeciliPersonel() const {
  // Returns 0 when nothing is selected, and the callers treat any key below 1 as nobody.
  return ComboPersonel->currentIndex() < 0 ? 0 : ComboPersonel->currentData().toLongLong();
}

void TK_PersonelYetkiF::PersonelYukle() {
  const qlonglong Kod = SeciliPersonel();
  ++FYukleme;
  // Locate is tried only with a valid key and an open query. It also moves Personel_Q to the
  // person's row, which YetkiBasligi needs in order to build the banner.
  const bool Bulundu = Kod > 0 && Personel_Q->Active() &&
                       Personel_Q->Locate(QStringLiteral("BLPERKODU"), QVariant(Kod), {});
  if (Bulundu) {
    LabelBaslik->SetCaption(TK_PersonelF::YetkiBasligi(Personel_Q));
    G()->DataSetAcInt(PersonelYetki_Ds, {QVariant(Kod)});
    PersonelYetki_Ds->First();
    // A person without a rights row gets the empty list, which clears the marks left by the person
    // shown before.
    ListeyiAgacaKoy(PersonelYetki_Ds->IsEmpty()
                        ? QString()
                        : PersonelYetki_Ds->FieldByName(QStringLiteral("YETKILER"))->AsString(),
                    false);
    const QString Ajanda =
        PersonelYetki_Ds->IsEmpty() ? QString() : PersonelYetki_Ds->FieldByName(QStringLiteral("AJANDAYETKI"))->AsString();
    // The agenda names have no control on this form. They are kept so that KaydetExecute can write
    // them back next to the rights.
    AjandaListesi = Ajanda.split(CSatirSonu, Qt::SkipEmptyParts);
  } else {
    LabelBaslik->SetCaption(QString());
    // With no matching person, the banner, marks and agenda names are all cleared, so nothing of
    // the previous person stays on screen or gets saved.
    ListeyiAgacaKoy(QString(), false);
    AjandaListesi.clear();
  }
  --FYukleme;
}

void TK_PersonelYetkiF::FormShow(TObject *) {
  // 3. Nobody to give rights to: the editor says so and closes.
  if (FBos) {
    G()->MesajBilgi(G()->_(QStringLiteral("Yetkilendirme yapılacak personel kaydı bulunamadı.")),
                    static_cast<std::uint16_t>(GenelMesajTipi), ComboPersonel);
    // A modal form is ended through its modal result, any other through Close.
    if (isModal())
      SetModalResult(mrCancel);
    else
      Close();
  }
}

void TK_PersonelYetkiF::BulExecute() {
  if (SecilenBlKodu < 1)
    Genel::FormAcModal(A_PersonelAramaF, true);
  const qlonglong Kod = static_cast<qlonglong>(SecilenBlKodu);
  // The shared key is used up at once, so the next "Bul" opens the search dialog instead of
  // returning to the same person.
  SecilenBlKodu = 0;
  if (Kod <= 0)
    return;
  // The user name is read from the database because the signed-in user is missing from the combo
  // box, and the search could otherwise not explain why that person cannot be chosen.
  const QString Kullanici = VarToStr(D_Genel->Ana_DB->ExecSQLScalar(
      QStringLiteral("SELECT USERNAME FROM PERSONEL WHERE BLPERKODU = ?"), {Kod}));
  if (KendisiMi(Kullanici)) {
    G()->MesajBilgi(G()->_(QStringLiteral("Personel Kendini Yetkilendiremez !")),
                    static_cast<std::uint16_t>(GenelMesajTipi), ComboPersonel);
    return;
  }
  const int Sira = ComboPersonel->findData(Kod);
  // A person absent from the list gives -1 and changes nothing. The person already shown is not
  // loaded again, so marks not yet saved stay.
  if (Sira >= 0 && Sira != ComboPersonel->currentIndex())
    ComboPersonel->setCurrentIndex(Sira); // loads it
}

void TK_PersonelYetkiF::KaydetExecute() {
  const qlonglong Kod = SeciliPersonel();
  if (Kod <= 0)
    return;
  TDkAdQuery *D = PersonelYetki_Ds;
  if (!D->Active())
    G()->DataSetAcInt(D, {QVariant(Kod)});
  // The person's first row is edited if there is one, otherwise a row is appended. The Post below
  // runs the dataset's handlers, which supply a missing BLKODU before and commit after.
  if (D->IsEmpty()) {
    D->Append();
  } else {
    D->First();
    D->Edit();
  }
  D->FieldByName(QStringLiteral("BLPERSONELKODU"))->SetAsLargeInt(Kod);
  D->FieldByName(QStringLiteral("YETKILER"))->SetAsString(IsaretleriTopla());
  D->FieldByName(QStringLiteral("AJANDAYETKI"))->SetAsString(AjandaListesi.join(CSatirSonu));
  D->Post();
  // Reached only when Post succeeded. An exception leaves the buttons visible, so the changes
  // still count as unsaved.
  DegisiklikGoster(false);
  // The word that the rights stand (a failed save stopped above with its own message).
  G()->MesajBilgi(G()->_(QStringLiteral("Yetkiler kaydedildi.")), static_cast<std::uint16_t>(GenelMesajTipi), btnKaydet);
}

void TK_PersonelYetkiF::IptalExecute() {
  DegisiklikGoster(false);
  if (PersonelYetki_Ds->State() == dsEdit || PersonelYetki_Ds->State() == dsInsert)
    PersonelYetki_Ds->Cancel();
  if (PersonelYetki_Ds->Active())
    G()->DataSetYenile(PersonelYetki_Ds);
}

void TK_PersonelYetkiF::BaskasindanKopyala() {
  const qlonglong Kendi = SeciliPersonel();
  // Cleared before the dialog so that a key left by an earlier search cannot pass for a choice
  // when the dialog is closed without one.
  SecilenBlKodu = 0;
  Genel::FormAcModal(A_PersonelAramaF, true);
  const qlonglong Kaynak = static_cast<qlonglong>(SecilenBlKodu);
  SecilenBlKodu = 0;
  if (Kaynak <= 0 || Kendi <= 0)
    return;
  if (Kaynak == Kendi) {
    G()->MesajBilgi(G()->_(QStringLiteral("Personelin kendi yetkileri kopyalanamaz. Başka bir personel seçiniz.")),
                    static_cast<std::uint16_t>(GenelMesajTipi), ComboPersonel);
    return;
  }
  // The source is read with a separate scalar query, which leaves PersonelYetki_Ds free for the
  // receiving person. The order by BLKODU makes the pick definite if several rows exist.
  const QString Yetkiler = VarToStr(D_Genel->Ana_DB->ExecSQLScalar(
      QStringLiteral("SELECT FIRST 1 YETKILER FROM PERSONEL_YETKI WHERE BLPERSONELKODU = ? ORDER BY BLKODU"),
      {Kaynak}));
  TDkAdQuery *D = PersonelYetki_Ds;
  G()->DataSetAcInt(D, {QVariant(Kendi)});
  if (D->IsEmpty()) {
    D->Append();
    // Only a new row needs its owner set. AJANDAYETKI is not written here, so the copy covers the
    // rights alone.
    D->FieldByName(QStringLiteral("BLPERSONELKODU"))->SetAsLargeInt(Kendi);
  } else {
    D->Edit();
  }
  D->FieldByName(QStringLiteral("YETKILER"))->SetAsString(Yetkiler);
  D->Post();
}

void TK_PersonelYetkiF::FormCloseQuery(TObject *, bool &CanClose) {
  // Both flags are read because a widget reports itself invisible whenever its window is hidden,
  // while the action keeps its own value. The question is skipped only if both say that nothing is
  // unsaved.
  if (!btnKaydet->isVisible() && !Kaydet->Visible())
    return;
  // Yes saves and lets the form close, No closes without saving, and any other answer keeps the
  // form open.
  switch (G()->MesajGosterONAY(DkGenel::mtFormClose, MB_DEFBUTTON1)) {
  case mrYes:
    KaydetExecute();
    break;
  case mrNo:
    break;
  default:
    CanClose = false;
  }
}
