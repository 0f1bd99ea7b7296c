#include "misafira/shell/K_PrgAyarU.h"

#include "dklib/controls/DkDBEditU.h"
#include "dklib/controls/DkDBNavigatorU.h"
#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/controls/attach/DkDbImage.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/general/DkStorageU.h"
#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/D_GenelU.h"
#include "misafira/shell/GenelU.h"
#include "platform/db/DataSource.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"

#include <QFileDialog>
#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionButton>

TK_PrgAyarF *K_PrgAyarF = nullptr;

namespace {

// The node texts of the pages in their order; the node's index is the page's.
const char *const CSayfalar[] = {"Firma Bilgileri", "Cari - Misafir Ayarları", "Oda Özellikleri", "Rezervasyon",
                                 "Yedekleme",       "Parasal Ayarlar",         "Zorunlu Alan",    "Sayaç Tanımaları",
                                 "Online Rez. Ayarları"};

const QString CTrue = QStringLiteral("True");
const QString CFalse = QStringLiteral("False");

// The logo's row in table DOSYA of the file database.
const QString CLogoBagKodu = QStringLiteral("FIRMALOGO");

TDataSource *AyarKaynagi() { return D_Genel ? D_Genel->Ayar_S : nullptr; }
TDataSet *AyarDs() { return D_Genel ? D_Genel->Ayar_Ds : nullptr; }
TDkMemoryData *ZorunluAlan() { return D_Genel ? D_Genel->MZorunluAlan : nullptr; }
TDkStorage *YerelAyar() { return AnaF ? AnaF->FSAyar : nullptr; }

bool Duzenleniyor(const TDataSet *ADataSet) {
  return ADataSet && (ADataSet->State() == dsEdit || ADataSet->State() == dsInsert);
}

QString Cevir(const QString &AText) {
  return gDkZenvaraGenel ? gDkZenvaraGenel->_(AText) : TDkGenelCmp::LangStrDecode(AText);
}

void Bilgi(const QString &AMesaj, QWidget *AControl) {
  if (gDkZenvaraGenel)
    gDkZenvaraGenel->MesajBilgi(Cevir(AMesaj), static_cast<std::uint16_t>(GenelMesajTipi), AControl);
}

// The state of AYAR as the form's actions follow it.
class TAyarDurumLink : public TDataLink {
public:
  std::function<void()> OnChange;

protected:
  void ActiveChanged() override { Changed(); }
  void EditingChanged() override { Changed(); }
  void DataSetChanged() override { Changed(); }

private:
  void Changed() {
    if (OnChange)
      OnChange();
  }
};

// Places an edit over the run of blanks in a check box's caption ("Vadesi Gelen Çekleri
// [  15  ] dk da bir hatırlat"); the check box is sized to its caption.
void BosluktaYerlestir(TDBCheckBox *ACheck, TEdit *AEdit) {
  const QString Metin = ACheck->text();
  const qsizetype Bas = Metin.indexOf(QStringLiteral("  "));
  if (Bas < 0)
    return;
  qsizetype Son = Bas;
  while (Son < Metin.size() && Metin[Son] == QLatin1Char(' '))
    ++Son;
  QStyleOptionButton Opt;
  Opt.initFrom(ACheck);
  Opt.text = Metin;
  const QRect Icerik = ACheck->style()->subElementRect(QStyle::SE_CheckBoxContents, &Opt, ACheck);
  const QFontMetrics FM(ACheck->font());
  ACheck->SetBounds(ACheck->Left(), ACheck->Top(), Icerik.left() + FM.horizontalAdvance(Metin) + 8, ACheck->Height());
  const int X = ACheck->Left() + Icerik.left() + FM.horizontalAdvance(Metin.left(Bas));
  const int W = FM.horizontalAdvance(Metin.mid(Bas, Son - Bas));
  const int H = 20;
  AEdit->SetBounds(X + 3, ACheck->Top() + (ACheck->Height() - H) / 2, W - 6, H);
  AEdit->raise();
}

} // namespace

TK_PrgAyarF::TK_PrgAyarF(TComponent *AOwner) : TForm(AOwner) {
  SetName(QStringLiteral("K_PrgAyarF"));
  SetCaption(QStringLiteral("Genel Ayarlar"));
  SetPosition(poScreenCenter);
  QFont F(QStringLiteral("Tahoma"));
  F.setPixelSize(11);
  setFont(F);
  SetClientWidth(880);
  SetClientHeight(560);

  DkFormHeader1 = new TDKFormHeader(this);
  DkFormHeader1->SetName(QStringLiteral("DkFormHeader1"));
  DkFormHeader1->SetParent(this);
  DkFormHeader1->SetAlign(alTop);
  DkFormHeader1->SetHeight(31);
  DkFormHeader1->SetTitle(QStringLiteral("Genel Ayarlar"));

  // 1. The actions.
  ActionList1 = new TActionList(this);
  ActionList1->SetName(QStringLiteral("ActionList1"));
  auto NewAction = [this](const char *AName, const QString &ACaption, std::function<void()> AExecute) {
    auto *A = new TAction(this);
    A->SetName(QString::fromLatin1(AName));
    A->SetCaption(ACaption);
    A->SetActionList(ActionList1);
    A->OnExecute = [AExecute](TObject *) { AExecute(); };
    return A;
  };
  DataSetPost1 = NewAction("DataSetPost1", QStringLiteral("Kaydet"), [] {
    if (TDataSet *D = AyarDs(); Duzenleniyor(D))
      D->Post();
  });
  DataSetCancel1 = NewAction("DataSetCancel1", QStringLiteral("Vazgeç"), [] {
    if (TDataSet *D = AyarDs(); Duzenleniyor(D))
      D->Cancel();
  });
  Kapat = NewAction("Kapat", QStringLiteral("Kapat"), [this] { Close(); });
  Kapat->SetShortCut(TextToShortCut(QStringLiteral("Esc")));

  // 2. The bottom bar.
  PanelAlt = new TPanel(this);
  PanelAlt->SetName(QStringLiteral("PanelAlt"));
  PanelAlt->SetParent(this);
  PanelAlt->SetAlign(alBottom);
  PanelAlt->SetHeight(42);
  PanelAlt->SetBevelOuter(bvNone);
  PanelAlt->SetCaption(QString());
  // The buttons stand at the right end of the bar.
  auto *PanelButonlar = new TPanel(this);
  PanelButonlar->SetName(QStringLiteral("PanelButonlar"));
  PanelButonlar->SetParent(PanelAlt);
  PanelButonlar->SetAlign(alRight);
  PanelButonlar->SetWidth(316);
  PanelButonlar->SetBevelOuter(bvNone);
  PanelButonlar->SetCaption(QString());
  btnAyarKaydet = NewButton(PanelButonlar, "btnAyarKaydet", QString(), 4, 8, 96);
  btnAyarKaydet->SetAction(DataSetPost1);
  btnAyarVazgec = NewButton(PanelButonlar, "btnAyarVazgec", QString(), 108, 8, 96);
  btnAyarVazgec->SetAction(DataSetCancel1);
  btnKapat = NewButton(PanelButonlar, "btnKapat", QString(), 212, 8, 96);
  btnKapat->SetAction(Kapat);

  // 3. The tree of the pages and the notebook.
  TreeView1 = new TTreeView(this);
  TreeView1->SetName(QStringLiteral("TreeView1"));
  TreeView1->SetParent(this);
  TreeView1->SetAlign(alLeft);
  TreeView1->SetWidth(200);
  TreeView1->setHeaderHidden(true);
  TreeView1->setRootIsDecorated(false);
  for (const char *Sayfa : CSayfalar)
    TreeView1->Items()->Add(nullptr, QString::fromUtf8(Sayfa));
  TreeView1->OnChange = [this](TObject *Sender, TTreeNode *Node) { TreeView1Change(Sender, Node); };

  PageControl1 = new TPageControl(this);
  PageControl1->SetName(QStringLiteral("PageControl1"));
  PageControl1->SetParent(this);
  PageControl1->SetAlign(alClient);
  SayfalariOlustur();
  TDkGenelCmp::PageControlHideAllTabs(PageControl1, Sayfalar[spFirma]);
  // A page brought forward otherwise (a failed check focusing its edit) selects its node.
  PageControl1->OnChange = [this](TObject *) { SayfaGoster(AktifSayfa()); };

  // 4. The post and cancel actions follow AYAR.
  auto *Link = new TAyarDurumLink;
  Link->OnChange = [this] { AyarDurumDegisti(); };
  FAyarLink.reset(Link);
  FAyarLink->SetDataSource(AyarKaynagi());
  AyarDurumDegisti();

  // The components built above finish their set-up as loaded ones do.
  BeginLoading();
  EndLoading();

  OnCreate = [this](TObject *Sender) { FormCreate(Sender); };
  OnCloseQuery = [this](TObject *Sender, bool &CanClose) { FormCloseQuery(Sender, CanClose); };
  OnClose = [this](TObject *Sender, TCloseAction &Action) { FormClose(Sender, Action); };
}

TK_PrgAyarF::~TK_PrgAyarF() {
  FAyarLink.reset();
  if (K_PrgAyarF == this)
    K_PrgAyarF = nullptr;
}

// ---------------------------------------------------------------------------------------
// Building the pages

TLabel *TK_PrgAyarF::NewLabel(QWidget *AParent, const QString &ACaption, int ALeft, int ATop, int AWidth) {
  auto *Lbl = new TLabel(this);
  Lbl->SetParent(AParent);
  Lbl->SetCaption(ACaption);
  if (AWidth > 0) {
    Lbl->SetAutoSize(false);
    Lbl->SetBounds(ALeft, ATop, AWidth, 22);
    Lbl->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  } else {
    Lbl->SetLeft(ALeft);
    Lbl->SetTop(ATop + 4);
  }
  return Lbl;
}

void TK_PrgAyarF::EnterIleIlerle(TEdit *AEdit) {
  AEdit->OnKeyPress = [this](TObject *, QChar &Key) {
    if (Key == QLatin1Char('\r'))
      TDkGenelCmp::TabMesaj(this, Key);
  };
}

TDBEdit *TK_PrgAyarF::NewDBEdit(QWidget *AParent, const char *AName, TDataSource *ASource, const char *AField,
                                const QString &ACaption, int ALeft, int ATop, int AEditWidth, int ALabelWidth) {
  if (!ACaption.isEmpty())
    NewLabel(AParent, ACaption, ALeft, ATop, ALabelWidth);
  auto *E = new TDBEdit(this);
  E->SetName(QString::fromLatin1(AName));
  E->SetParent(AParent);
  E->SetBounds(ALeft + (ACaption.isEmpty() ? 0 : ALabelWidth), ATop, AEditWidth, 22);
  E->SetDataSource(ASource);
  E->SetDataField(QString::fromLatin1(AField));
  EnterIleIlerle(E);
  return E;
}

TDBCheckBox *TK_PrgAyarF::NewDBCheckBox(QWidget *AParent, const char *AName, TDataSource *ASource, const char *AField,
                                        const QString &ACaption, int ALeft, int ATop, int AWidth) {
  auto *C = new TDBCheckBox(this);
  C->SetName(QString::fromLatin1(AName));
  C->SetParent(AParent);
  C->setText(ACaption);
  C->SetBounds(ALeft, ATop, AWidth, 22);
  C->SetValueChecked(QStringLiteral("1"));
  C->SetValueUnchecked(QStringLiteral("0"));
  C->SetDataSource(ASource);
  C->SetDataField(QString::fromLatin1(AField));
  return C;
}

TDkDBComboBox *TK_PrgAyarF::NewDBComboBox(QWidget *AParent, const char *AName, TDataSource *ASource, const char *AField,
                                          const QStringList &AItems, const QStringList &AValues, int ALeft, int ATop,
                                          int AWidth) {
  auto *C = new TDkDBComboBox(this);
  C->SetName(QString::fromLatin1(AName));
  C->SetParent(AParent);
  C->SetBounds(ALeft, ATop, AWidth, 22);
  C->Items().Assign(AItems);
  C->Values().Assign(AValues);
  C->SetEnableValues(true);
  C->SetDataSource(ASource);
  C->SetDataField(QString::fromLatin1(AField));
  return C;
}

TButton *TK_PrgAyarF::NewButton(QWidget *AParent, const char *AName, const QString &ACaption, int ALeft, int ATop,
                                int AWidth) {
  auto *B = new TButton(this);
  B->SetName(QString::fromLatin1(AName));
  B->SetParent(AParent);
  B->SetCaption(ACaption);
  B->SetBounds(ALeft, ATop, AWidth, 26);
  return B;
}

TGroupBox *TK_PrgAyarF::NewGroup(QWidget *AParent, const char *AName, const QString &ACaption, int ALeft, int ATop,
                                 int AWidth, int AHeight) {
  auto *G = new TGroupBox(this);
  G->SetName(QString::fromLatin1(AName));
  G->SetParent(AParent);
  G->SetCaption(ACaption);
  G->SetBounds(ALeft, ATop, AWidth, AHeight);
  return G;
}

void TK_PrgAyarF::SayfalariOlustur() {
  static const char *const SayfaAdlari[] = {"TabFirma",     "TabCariMisafir", "TabOdaOzellikleri", "TabRezervasyon",
                                            "TabYedekleme", "TabParasal",     "TabZorunluAlan",    "TabSayac",
                                            "TabOnlineRez"};
  for (int I = 0; I < SayfaSayisi; ++I) {
    auto *S = new TTabSheet(this);
    S->SetName(QString::fromLatin1(SayfaAdlari[I]));
    // The counter page is captioned as it is spelled; its node keeps its own text.
    S->SetCaption(I == spSayac ? QStringLiteral("Sayaç Tanımları") : QString::fromUtf8(CSayfalar[I]));
    S->SetPageControl(PageControl1);
    Sayfalar[size_t(I)] = S;
  }
  FirmaSayfasi(Sayfalar[spFirma]);
  CariMisafirSayfasi(Sayfalar[spCariMisafir]);
  OdaOzellikleriSayfasi(Sayfalar[spOdaOzellikleri]);
  RezervasyonSayfasi(Sayfalar[spRezervasyon]);
  YedeklemeSayfasi(Sayfalar[spYedekleme]);
  ParasalSayfa(Sayfalar[spParasal]);
  ZorunluAlanSayfasi(Sayfalar[spZorunluAlan]);
  SayacSayfasi(Sayfalar[spSayac]);
  OnlineRezSayfasi(Sayfalar[spOnlineRez]);
}

void TK_PrgAyarF::FirmaSayfasi(TTabSheet *APage) {
  TDataSource *S = AyarKaynagi();
  PageControlFirma = new TPageControl(this);
  PageControlFirma->SetName(QStringLiteral("PageControlFirma"));
  PageControlFirma->SetParent(APage);
  PageControlFirma->SetAlign(alClient);
  auto NewTab = [this](const char *AName, const QString &ACaption) {
    auto *T = new TTabSheet(this);
    T->SetName(QString::fromLatin1(AName));
    T->SetCaption(ACaption);
    T->SetPageControl(PageControlFirma);
    return T;
  };
  TabFirmaBilgileri = NewTab("TabFirmaBilgileri", QStringLiteral("Firma Bilgileri"));
  TabFirmaIletisim = NewTab("TabFirmaIletisim", QStringLiteral("Firma İletişim"));
  TabEDevlet = NewTab("TabEDevlet", QStringLiteral("E-Devlet"));
  TabFirmaLogo = NewTab("TabFirmaLogo", QStringLiteral("Firma Logo"));

  // 1. The company.
  const int X = 12, D = 28;
  int Y = 24;
  TGroupBox *G = NewGroup(TabFirmaBilgileri, "GroupFirmaBilgileri", QStringLiteral("Firma Bilgileri"), 8, 8, 620, 290);
  DBEdit1 = NewDBEdit(G, "DBEdit1", S, "KISAADI", QStringLiteral("Kısa Adı"), X, Y, 320);
  DBEdit2 = NewDBEdit(G, "DBEdit2", S, "TICARIUNVANI", QStringLiteral("Ticari Ünvanı"), X, Y += D, 480);
  DBEdit3 = NewDBEdit(G, "DBEdit3", S, "YETKILISI", QStringLiteral("Yetkilisi"), X, Y += D, 320);
  DBEdit4 = NewDBEdit(G, "DBEdit4", S, "VERGIDAIRESI", QStringLiteral("Vergi Dairesi"), X, Y += D, 220);
  DBEdit5 = NewDBEdit(G, "DBEdit5", S, "VERGINO", QStringLiteral("Vergi No"), X, Y += D, 160);
  DBEdit6 = NewDBEdit(G, "DBEdit6", S, "SICILNO", QStringLiteral("Sicil No"), X, Y += D, 160);
  DBEditMERSIS_NO = NewDBEdit(G, "DBEditMERSIS_NO", S, "MERSIS_NO", QStringLiteral("Mersis No"), X, Y += D, 160);
  DBEdit7 = NewDBEdit(G, "DBEdit7", S, "ODASAYISI", QStringLiteral("Oda Sayısı"), X, Y += D, 80);
  DBEdit8 = NewDBEdit(G, "DBEdit8", S, "TESISKODU", QStringLiteral("Tesis Kodu"), X, Y += D, 160);

  // 2. Address and contact.
  Y = 24;
  G = NewGroup(TabFirmaIletisim, "GroupFirmaIletisim", QStringLiteral("Firma İletişim"), 8, 8, 620, 330);
  NewLabel(G, QStringLiteral("Adres"), X, Y, 110);
  DBMemo1 = new TDBMemo(this);
  DBMemo1->SetName(QStringLiteral("DBMemo1"));
  DBMemo1->SetParent(G);
  DBMemo1->SetBounds(X + 110, Y, 480, 58);
  DBMemo1->SetDataSource(S);
  DBMemo1->SetDataField(QStringLiteral("ADRES"));
  Y += 66;
  DBEdit9 = NewDBEdit(G, "DBEdit9", S, "ILCESI", QStringLiteral("İlçesi"), X, Y, 200);
  DBEdit10 = NewDBEdit(G, "DBEdit10", S, "ILI", QStringLiteral("İli"), X, Y += D, 200);
  DBEditULKESI = NewDBEdit(G, "DBEditULKESI", S, "ULKESI", QStringLiteral("Ülkesi"), X, Y += D, 200);
  DBEdit12 = NewDBEdit(G, "DBEdit12", S, "TELEFON", QStringLiteral("Telefon"), X, Y += D, 160);
  DBEdit11 = NewDBEdit(G, "DBEdit11", S, "FAX", QStringLiteral("Fax"), X, Y += D, 160);
  DBEditWEB = NewDBEdit(G, "DBEditWEB", S, "WEB", QStringLiteral("Web"), X, Y += D, 320);
  DBEditEMAIL = NewDBEdit(G, "DBEditEMAIL", S, "EMAIL", QStringLiteral("E-Mail"), X, Y += D, 320);
  DBEditBANKA = NewDBEdit(G, "DBEditBANKA", S, "BANKA", QStringLiteral("Banka"), X, Y += D, 480);

  // 3. The address of the e-documents in two columns, the other address below them.
  GroupEAdres = NewGroup(TabEDevlet, "GroupEAdres", QStringLiteral("E-Adres"), 8, 8, 620, 240);
  const int L = 90, X2 = 318;
  Y = 24;
  DBEditADR_CADDE = NewDBEdit(GroupEAdres, "DBEditADR_CADDE", S, "ADR_CADDE", QStringLiteral("Cadde"), X, Y, 190, L);
  DBEditADR_KAPI_NO =
      NewDBEdit(GroupEAdres, "DBEditADR_KAPI_NO", S, "ADR_KAPI_NO", QStringLiteral("İç Kapı No"), X2, Y, 190, L);
  DBEditADR_MAHALLE =
      NewDBEdit(GroupEAdres, "DBEditADR_MAHALLE", S, "ADR_MAHALLE", QStringLiteral("Mahalle"), X, Y += D, 190, L);
  DBEditADR_ILCESI = NewDBEdit(GroupEAdres, "DBEditADR_ILCESI", S, "ILCESI", QStringLiteral("İlçesi"), X2, Y, 190, L);
  DBEditADR_KOY = NewDBEdit(GroupEAdres, "DBEditADR_KOY", S, "ADR_KOY", QStringLiteral("Köy"), X, Y += D, 190, L);
  DBEditADR_ILI = NewDBEdit(GroupEAdres, "DBEditADR_ILI", S, "ILI", QStringLiteral("İli"), X2, Y, 190, L);
  DBEditADR_BINA_ADI =
      NewDBEdit(GroupEAdres, "DBEditADR_BINA_ADI", S, "ADR_BINA_ADI", QStringLiteral("Bina Adı"), X, Y += D, 190, L);
  DBEditPOSTA_KODU =
      NewDBEdit(GroupEAdres, "DBEditPOSTA_KODU", S, "POSTA_KODU", QStringLiteral("Posta Kodu"), X2, Y, 100, L);
  DBEditADR_BLOK_ADI =
      NewDBEdit(GroupEAdres, "DBEditADR_BLOK_ADI", S, "ADR_BLOK_ADI", QStringLiteral("Blok Adı"), X, Y += D, 190, L);
  DBEditADR_BINA_NO =
      NewDBEdit(GroupEAdres, "DBEditADR_BINA_NO", S, "ADR_BINA_NO", QStringLiteral("Dış Kapı No"), X, Y += D, 100, L);
  DBEditADR_DIGER =
      NewDBEdit(GroupEAdres, "DBEditADR_DIGER", S, "ADR_DIGER", QStringLiteral("Diğer"), X, Y += D + 8, 496, L);
  DBCheckBoxEFATURA_KULLAN = NewDBCheckBox(TabEDevlet, "DBCheckBoxEFATURA_KULLAN", S, "EFATURA_KULLAN",
                                           QStringLiteral("e-Fatura Sistemi Kullan"), 16, 258, 300);
  DBCheckBoxEARSIV_KULLAN = NewDBCheckBox(TabEDevlet, "DBCheckBoxEARSIV_KULLAN", S, "EARSIV_KULLAN",
                                          QStringLiteral("e-Arşiv Sistemi Kullan"), 16, 284, 300);
  DBCheckBoxEFATURA_KULLAN->OnClick = [this](TObject *) { EFaturaDegisti(); };

  // 4. The logo: the file database's DOSYA row "FIRMALOGO", zipped, shown enlarged on a click.
  DkDbImageLOGO = new TDkDbImage(this);
  DkDbImageLOGO->SetName(QStringLiteral("DkDbImageLOGO"));
  DkDbImageLOGO->SetParent(TabFirmaLogo);
  DkDbImageLOGO->SetBounds(8, 8, 260, 320);
  if (D_Genel)
    DkDbImageLOGO->SetDk_Image_Database(D_Genel->Dosya_DB);
  DkDbImageLOGO->Dk_Image_Table = QStringLiteral("DOSYA");
  DkDbImageLOGO->Dk_Image_DataField = QStringLiteral("FILEDATA");
  DkDbImageLOGO->Dk_MatchFieald = QStringLiteral("BAGKODU");
  DkDbImageLOGO->Dk_Match_Kind = DkDbImage::StString;
  DkDbImageLOGO->Dk_Image_PKName = QStringLiteral("BLKODU");
  DkDbImageLOGO->Dk_Image_GenName = QStringLiteral("DOSYA_GEN");
  DkDbImageLOGO->Dk_LigthBox = true;
  // The filter "All (*.jpg;*.jpeg;*.bmp;*.png;*.gif;*.ico;)" in the dialog's own form.
  DkDbImageLOGO->Dk_OpenPictureDialog()->setNameFilter(QStringLiteral("All (*.jpg *.jpeg *.bmp *.png *.gif *.ico)"));
  DkDbImageLOGO->OnDk_GetMatchValue = [](TObject *, QString &AValue) { AValue = CLogoBagKodu; };
  DkDbImageLOGO->OnDk_BeforePost = [](TDataSet *ADataSet) {
    ADataSet->FieldByName(QStringLiteral("BAGKODU"))->SetAsString(CLogoBagKodu);
  };
  DkDbImageLOGO->OnAction = [this](DkDbImage::TDkImageAction) { LogoKontrol(); };
  DkDbImageLOGO->Menu()->BtnWebCam->OnClick = [this](TObject *) {
    LogoKontrol();
    DkDbImageLOGO->WebCam();
  };
  // The picture is read when its tab is chosen.
  PageControlFirma->OnChange = [this](TObject *) {
    if (PageControlFirma->ActivePage() == TabFirmaLogo && D_Genel && D_Genel->Dosya_DB->Connected())
      DkDbImageLOGO->Execute();
  };
}

void TK_PrgAyarF::CariMisafirSayfasi(TTabSheet *APage) {
  TDataSource *S = AyarKaynagi();
  TGroupBox *G = NewGroup(APage, "GroupCari", QStringLiteral("Cari Ayarları"), 8, 8, 620, 58);
  DBCheckBoxCEK_HATIRLAT =
      NewDBCheckBox(G, "DBCheckBoxCEK_HATIRLAT", S, "CEK_HATIRLAT",
                    QStringLiteral("Vadesi Gelen Çekleri                dk da bir hatırlat"), 12, 24, 360);
  DBEditCEK_HATIRLATSURE = NewDBEdit(G, "DBEditCEK_HATIRLATSURE", S, "CEK_HATIRLATSURE", QString(), 0, 24, 40);
  DBEditCEK_HATIRLATSURE->setAlignment(Qt::AlignRight);
  BosluktaYerlestir(DBCheckBoxCEK_HATIRLAT, DBEditCEK_HATIRLATSURE);

  G = NewGroup(APage, "GroupOzelKod", QStringLiteral("Misafir Özel Kod Başlıkları"), 8, 76, 620, 116);
  TEdit **const Edits[] = {&Edit1, &Edit2, &Edit3};
  for (int I = 0; I < 3; ++I) {
    NewLabel(G, QStringLiteral("Özel Kodu %1 Başlığı").arg(I + 1), 12, 24 + I * 28, 130);
    auto *E = new TEdit(this);
    E->SetName(QStringLiteral("Edit%1").arg(I + 1));
    E->SetParent(G);
    E->SetBounds(142, 24 + I * 28, 260, 22);
    // Typing a caption is a change of the settings.
    connect(E, &QLineEdit::textEdited, this, [] {
      if (TDataSet *D = AyarDs(); D && D->Active() && !Duzenleniyor(D))
        D->Edit();
    });
    EnterIleIlerle(E);
    *Edits[I] = E;
  }
}

void TK_PrgAyarF::OdaOzellikleriSayfasi(TTabSheet *APage) {
  TDataSource *S = AyarKaynagi();
  TGroupBox *G = NewGroup(APage, "GroupOdaOzellikleri", QStringLiteral("Oda Özellikleri"), 8, 8, 620, 312);
  for (int I = 0; I < 20; ++I) {
    const QByteArray Ad = QStringLiteral("DBEditOZELLIK%1").arg(I + 1).toLatin1();
    const QByteArray Alan = QStringLiteral("OZELLIK%1").arg(I + 1).toLatin1();
    DBEditOZELLIK[size_t(I)] =
        NewDBEdit(G, Ad.constData(), S, Alan.constData(), QStringLiteral("%1.Özellik").arg(I + 1), I < 10 ? 12 : 318,
                  24 + (I % 10) * 28, 210, 76);
  }
}

void TK_PrgAyarF::RezervasyonSayfasi(TTabSheet *APage) {
  TDataSource *S = AyarKaynagi();
  // 1. Defaults of a new stay.
  TGroupBox *G = NewGroup(APage, "GroupRezVarsayilan", QStringLiteral("Varsayılan Değerler"), 8, 8, 300, 134);
  auto NewTime = [&](const char *AName, const char *AField, const QString &ACaption, int ATop) {
    NewLabel(G, ACaption, 12, ATop, 110);
    auto *E = new TDkDBTimeEdit(this);
    E->SetName(QString::fromLatin1(AName));
    E->SetParent(G);
    E->SetTimeFormat(DkEdit::DtfSSDD);
    E->SetBounds(122, ATop, 60, 22);
    E->SetDataSource(S);
    E->SetDataField(QString::fromLatin1(AField));
    EnterIleIlerle(E);
    return E;
  };
  DBTimeEditGELISSAATI = NewTime("DBTimeEditGELISSAATI", "GELISSAATI", QStringLiteral("Giriş Saati"), 24);
  DBTimeEditCIKISSAATI = NewTime("DBTimeEditCIKISSAATI", "CIKISSAATI", QStringLiteral("Çıkış Saati"), 52);
  DBEditRZFATURAKDVORAN =
      NewDBEdit(G, "DBEditRZFATURAKDVORAN", S, "RZFATURAKDVORAN", QStringLiteral("Kdv Oran %"), 12, 80, 60);
  DBCheckBoxRZFATURAKDVSABIT = NewDBCheckBox(G, "DBCheckBoxRZFATURAKDVSABIT", S, "RZFATURAKDVSABIT",
                                             QStringLiteral("Kdv Oranı Değiştirilemesin"), 12, 106, 270);

  DBRadioGroupREZ_DURUMU = new TDBRadioGroup(this);
  DBRadioGroupREZ_DURUMU->SetName(QStringLiteral("DBRadioGroupREZ_DURUMU"));
  DBRadioGroupREZ_DURUMU->SetParent(APage);
  DBRadioGroupREZ_DURUMU->SetCaption(QStringLiteral("Varsayılan Rezervasyon Durumu"));
  DBRadioGroupREZ_DURUMU->SetItemsList({QStringLiteral("Giriş Yaptı"), QStringLiteral("Çıkış Yaptı"),
                                        QStringLiteral("Rezerve"), QStringLiteral("İptal")});
  DBRadioGroupREZ_DURUMU->SetValuesList(
      {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
  DBRadioGroupREZ_DURUMU->SetBounds(316, 8, 312, 134);
  DBRadioGroupREZ_DURUMU->SetDataSource(S);
  DBRadioGroupREZ_DURUMU->SetDataField(QStringLiteral("REZ_DURUMU"));

  // 2. The reminders, their minutes inside their captions.
  G = NewGroup(APage, "GroupRezHatirlat", QStringLiteral("Hatırlatmalar"), 8, 150, 620, 78);
  DBCheckBoxREZHATIRLAT =
      NewDBCheckBox(G, "DBCheckBoxREZHATIRLAT", S, "REZHATIRLAT",
                    QStringLiteral("Çıkışı Gelen Rezervasyonları                dk da bir hatırlat"), 12, 22);
  DBEditREZHATIRLATDK = NewDBEdit(G, "DBEditREZHATIRLATDK", S, "REZHATIRLATDK", QString(), 0, 22, 40);
  DBCheckBoxREZGRSHATIRLAT =
      NewDBCheckBox(G, "DBCheckBoxREZGRSHATIRLAT", S, "REZGRSHATIRLAT",
                    QStringLiteral("Girişi Gelen Rezervasyonları                dk da bir hatırlat"), 12, 48);
  DBEditREZGRSHATIRLATDK = NewDBEdit(G, "DBEditREZGRSHATIRLATDK", S, "REZGRSHATIRLATDK", QString(), 0, 48, 40);
  for (TDBEdit *E : {DBEditREZHATIRLATDK, DBEditREZGRSHATIRLATDK})
    E->setAlignment(Qt::AlignRight);
  BosluktaYerlestir(DBCheckBoxREZHATIRLAT, DBEditREZHATIRLATDK);
  BosluktaYerlestir(DBCheckBoxREZGRSHATIRLAT, DBEditREZGRSHATIRLATDK);

  // 3. The checks of the reservation work.
  G = NewGroup(APage, "GroupRezKontrol", QStringLiteral("Rezervasyon İşlemleri"), 8, 236, 620, 136);
  DBCheckBoxREZUCHESAPLA =
      NewDBCheckBox(G, "DBCheckBoxREZUCHESAPLA", S, "REZUCHESAPLA",
                    QStringLiteral("Rezervasyon İşlemlerinde Oda Fiyatlarını Kullan"), 12, 20, 590);
  DBCheckBoxUCRETKONTROL = NewDBCheckBox(G, "DBCheckBoxUCRETKONTROL", S, "UCRETKONTROL",
                                         QStringLiteral("Rezervasyon İşlemlerinde Ücret Kontrolü Yapma"), 12, 42, 590);
  DBCheckBoxBAKIYEKONTROL =
      NewDBCheckBox(G, "DBCheckBoxBAKIYEKONTROL", S, "BAKIYEKONTROL",
                    QStringLiteral("Rezervasyon Çıkış İşlemlerinde Bakiye Kontrolü Yapma"), 12, 64, 590);
  DBCheckBoxUCRET_TURU = NewDBCheckBox(G, "DBCheckBoxUCRET_TURU", S, "UCRET_TURU",
                                       QStringLiteral("Rezervasyon Ücretini Kişi Başına Hesapla"), 12, 86, 590);
  DBCheckBoxFATURAKONTROL =
      NewDBCheckBox(G, "DBCheckBoxFATURAKONTROL", S, "FATURAKONTROL",
                    QStringLiteral("Rezervasyon Çıkış İşlemlerinde Fatura Kontrolü Yap"), 12, 108, 590);

  // 4. The accommodation tax.
  G = NewGroup(APage, "GroupKonaklamaVergisi", QStringLiteral("Konaklama Vergisi"), 8, 380, 620, 78);
  DBCheckBoxKONAKLAMA_VERGISI_KULLAN =
      NewDBCheckBox(G, "DBCheckBoxKONAKLAMA_VERGISI_KULLAN", S, "KONAKLAMA_VERGISI_KULLAN",
                    QStringLiteral("Konaklama Vergi Sistemini Kullan"), 12, 20, 300);
  DBCheckBoxKONAKLAMA_VERGISI_KULLAN->OnClick = [this](TObject *) { KonaklamaVergisiAyarla(); };
  DBEditKONAKLAMA_VERGI_ORANI = NewDBEdit(G, "DBEditKONAKLAMA_VERGI_ORANI", S, "KONAKLAMA_VERGI_ORANI",
                                          QStringLiteral("Konaklama Vergi Oranı %"), 12, 46, 60, 150);
  DBCheckBoxKONAKLAMA_UCRET_DAHIL =
      NewDBCheckBox(G, "DBCheckBoxKONAKLAMA_UCRET_DAHIL", S, "KONAKLAMA_UCRET_DAHIL",
                    QStringLiteral("Konaklama vergisini oda ücretine dahil et"), 260, 46, 340);
}

void TK_PrgAyarF::YedeklemeSayfasi(TTabSheet *APage) {
  TGroupBox *G = NewGroup(APage, "GroupYedekleme", QStringLiteral("Yedekleme Ayarları"), 8, 8, 620, 200);
  CheckOTOYEDEK = new TCheckBox(this);
  CheckOTOYEDEK->SetName(QStringLiteral("CheckOTOYEDEK"));
  CheckOTOYEDEK->SetParent(G);
  CheckOTOYEDEK->SetCaption(QStringLiteral("Otomatik Yedekle"));
  CheckOTOYEDEK->SetBounds(12, 22, 300, 22);
  CheckOTOYEDEK->OnClick = [this](TObject *) { YedekDegisti(); };

  RadioYEDEKTURU = new TRadioGroup(this);
  RadioYEDEKTURU->SetName(QStringLiteral("RadioYEDEKTURU"));
  RadioYEDEKTURU->SetParent(G);
  RadioYEDEKTURU->SetCaption(QStringLiteral("Yedekleme Sıklığı"));
  RadioYEDEKTURU->SetItemsList(
      {QStringLiteral("Günlük Yedekle"), QStringLiteral("Haftalık Yedekle"), QStringLiteral("Aylık Yedekle")});
  RadioYEDEKTURU->SetBounds(12, 50, 260, 96);
  RadioYEDEKTURU->OnClick = [this](TObject *) { YedekDegisti(); };

  NewLabel(G, QStringLiteral("Yedekleme Dizini"), 12, 160, 110);
  DirYEDEKDIZIN = new TsComboEdit(this);
  DirYEDEKDIZIN->SetName(QStringLiteral("DirYEDEKDIZIN"));
  DirYEDEKDIZIN->SetParent(G);
  DirYEDEKDIZIN->SetBounds(122, 160, 484, 22);
  DirYEDEKDIZIN->SetMaxLength(255);
  DirYEDEKDIZIN->OnButtonClick = [this](TObject *) {
    const QString D = ExistingFolder(this, QString(), DirYEDEKDIZIN->Text());
    if (!D.isEmpty())
      DirYEDEKDIZIN->SetText(D);
  };
  DirYEDEKDIZIN->OnChange = [this](TObject *) { YedekDegisti(); };

  btnYedekKaydet = NewButton(APage, "btnYedekKaydet", QStringLiteral("Yedekleme Ayarlanı Kaydet"), 8, 216, 200);
  btnYedekKaydet->OnClick = [this](TObject *Sender) { btnYedekKaydetClick(Sender); };
  btnYedekVazgec = NewButton(APage, "btnYedekVazgec", QStringLiteral("Değişiklikleri İptal Et"), 216, 216, 180);
  btnYedekVazgec->OnClick = [this](TObject *Sender) { btnYedekVazgecClick(Sender); };
  btnYedekKaydet->SetEnabled(false);
  btnYedekVazgec->SetEnabled(false);
}

void TK_PrgAyarF::ParasalSayfa(TTabSheet *APage) {
  TDataSource *S = AyarKaynagi();
  TGroupBox *G = NewGroup(APage, "GroupParasal", QStringLiteral("Parasal Ayarlar"), 8, 8, 620, 198);
  const int L = 200, D = 28;
  int Y = 24;
  DBEditPARABIRIMI = NewDBEdit(G, "DBEditPARABIRIMI", S, "PARABIRIMI", QStringLiteral("Para Birimi"), 12, Y, 200, L);
  DBEditPARASIMGE =
      NewDBEdit(G, "DBEditPARASIMGE", S, "PARASIMGE", QStringLiteral("Para Birimi Simgesi"), 12, Y += D, 60, L);
  DBEditPARAKUCUKBIRIM = NewDBEdit(G, "DBEditPARAKUCUKBIRIM", S, "PARAKUCUKBIRIM", QStringLiteral("Küçük Para Birimi"),
                                   12, Y += D, 200, L);
  DBEditPARAKUCUKSIMGE = NewDBEdit(G, "DBEditPARAKUCUKSIMGE", S, "PARAKUCUKSIMGE",
                                   QStringLiteral("Küçük Para Birimi Simgesi"), 12, Y += D, 60, L);
  NewLabel(G, QStringLiteral("Oran"), 12, Y += D, L);
  DBComboBoxPARAORAN = NewDBComboBox(
      G, "DBComboBoxPARAORAN", S, "PARAORAN",
      {QStringLiteral("1/10"), QStringLiteral("1/100"), QStringLiteral("1/1000"), QStringLiteral("1/10000")},
      {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}, 12 + L, Y, 120);
  NewLabel(G, QStringLiteral("Virgülden Sonraki Basamak Sayısı"), 12, Y += D, L);
  QStringList Basamaklar{QStringLiteral("Yok")}, Degerler{QStringLiteral("0")};
  for (int I = 1; I <= 5; ++I) {
    Basamaklar << QStringLiteral("%1 Basamak").arg(I);
    Degerler << QString::number(I);
  }
  DBComboBoxPARA_HAS = NewDBComboBox(G, "DBComboBoxPARA_HAS", S, "PARA_HAS", Basamaklar, Degerler, 12 + L, Y, 120);
}

void TK_PrgAyarF::OnlineRezSayfasi(TTabSheet *APage) {
  // The columns of the online reservation channel in AYAR; saving re-arms the main form's
  // online timers.
  TDataSource *S = AyarKaynagi();
  TGroupBox *G = NewGroup(APage, "GroupOnlineRez", QStringLiteral("Online Rez. Ayarları"), 8, 8, 620, 226);
  const int L = 220, D = 28;
  int Y = 24;
  DBEditOTELONLINE_TOKENID = NewDBEdit(G, "DBEditOTELONLINE_TOKENID", S, "OTELONLINE_TOKENID",
                                       QStringLiteral("Online Otel Token ID"), 12, Y, 360, L);
  // The token is the hotel's key to the service: it is not shown.
  DBEditOTELONLINE_TOKENID->setEchoMode(QLineEdit::Password);
  DBCheckBoxREZERVASYON_KONTROL = NewDBCheckBox(G, "DBCheckBoxREZERVASYON_KONTROL", S, "REZERVASYON_KONTROL",
                                                QStringLiteral("Online Rezervasyonları Kontrol Et"), 12, Y += D, 360);
  DBEditREZERVASYON_KONTROL_SURESI =
      NewDBEdit(G, "DBEditREZERVASYON_KONTROL_SURESI", S, "REZERVASYON_KONTROL_SURESI",
                QStringLiteral("Kontrol Süresi (dakika)"), 12, Y += D, 60, L);
  DBCheckBoxMUSAITLIK_KONTROL = NewDBCheckBox(G, "DBCheckBoxMUSAITLIK_KONTROL", S, "MUSAITLIK_KONTROL",
                                              QStringLiteral("Müsaitlik Bilgilerini Gönder"), 12, Y += D, 360);
  DBEditMUSAITLIK_KONTROL_SURESI = NewDBEdit(G, "DBEditMUSAITLIK_KONTROL_SURESI", S, "MUSAITLIK_KONTROL_SURESI",
                                             QStringLiteral("Gönderim Süresi (saniye)"), 12, Y += D, 60, L);
  DBCheckBoxMUSAITLIK_ADET_KONTROL =
      NewDBCheckBox(G, "DBCheckBoxMUSAITLIK_ADET_KONTROL", S, "MUSAITLIK_ADET_KONTROL",
                    QStringLiteral("Oda sayısı eşiğin altındaki oda tiplerini müsait gösterme"), 12, Y += D, 420);
  DBEditMUSAITLIK_ADET_KONTROL_ADETI = NewDBEdit(G, "DBEditMUSAITLIK_ADET_KONTROL_ADETI", S,
                                                 "MUSAITLIK_ADET_KONTROL_ADETI", QStringLiteral("Eşik Oda Sayısı"), 12,
                                                 Y += D, 60, L);
}

void TK_PrgAyarF::ZorunluAlanSayfasi(TTabSheet *APage) {
  DBGridZorunluAlan = new TDKRXDBGrid(this);
  DBGridZorunluAlan->SetName(QStringLiteral("DBGridZorunluAlan"));
  DBGridZorunluAlan->SetParent(APage);
  DBGridZorunluAlan->SetBounds(8, 8, 450, 450);
  DBGridZorunluAlan->SetOptions((DBGridZorunluAlan->Options() & ~dgEditing) | dgRowSelect | dgAlwaysShowSelection);
  DBGridZorunluAlan->SetReadOnly(true);
  DBGridZorunluAlan->SetDataSource(D_Genel ? D_Genel->MZorunluAlan_S : nullptr);
  TColumn *C = DBGridZorunluAlan->Columns().Add();
  C->SetFieldName(QStringLiteral("FIELD_ACIKLAMA"));
  C->Title().SetCaption(QStringLiteral("Açıklama"));
  C->SetWidth(300);
  C = DBGridZorunluAlan->Columns().Add();
  C->SetFieldName(QStringLiteral("ZORUNLU_DRM_STR"));
  C->Title().SetCaption(QStringLiteral("Zorunlu"));
  C->SetWidth(110);
  // Mandatory rows on light green, the others on white; the selected row keeps the
  // highlight colours.
  DBGridZorunluAlan->OnGetCellParams = [](TObject *, TField *, TFont &, TColor &Background, bool Highlight) {
    if (Highlight)
      return;
    TDkMemoryData *M = ZorunluAlan();
    const bool Zorunlu = M && M->Active() && M->FieldByName(QStringLiteral("ZORUNLU_DRM"))->AsInteger() == 1;
    Background = Zorunlu ? static_cast<TColor>(0x00C0DCC0) : clWhite;
  };
  DBGridZorunluAlan->OnDblClick = [this](TObject *Sender) { btnDurumDegistirClick(Sender); };

  btnKaydet = NewButton(APage, "btnKaydet", QStringLiteral("Kaydet"), 470, 8, 150);
  btnKaydet->SetEnabled(false);
  btnKaydet->OnClick = [this](TObject *Sender) { btnKaydetClick(Sender); };
  btnDurumDegistir = NewButton(APage, "btnDurumDegistir", QStringLiteral("Durumu Değiştir"), 470, 40, 150);
  btnDurumDegistir->OnClick = [this](TObject *Sender) { btnDurumDegistirClick(Sender); };
  btnHepsiniSec = NewButton(APage, "btnHepsiniSec", QStringLiteral("Hepsini Seç"), 470, 72, 150);
  btnHepsiniSec->OnClick = [this](TObject *Sender) { btnHepsiniSecClick(Sender); };
}

void TK_PrgAyarF::SayacSayfasi(TTabSheet *APage) {
  TDataSource *S = D_Genel ? D_Genel->SayacTanim_S : nullptr;
  DBGridSayac = new TDKRXDBGrid(this);
  DBGridSayac->SetName(QStringLiteral("DBGridSayac"));
  DBGridSayac->SetParent(APage);
  DBGridSayac->SetBounds(8, 8, 620, 200);
  DBGridSayac->SetOptions((DBGridSayac->Options() & ~dgEditing) | dgRowSelect | dgAlwaysShowSelection);
  DBGridSayac->SetReadOnly(true);
  DBGridSayac->SetDataSource(S);
  const struct {
    const char *Alan;
    const char *Baslik;
    int Genislik;
  } Kolonlar[] = {{"MODUL_STR", "Modül", 120},       {"BASEK", "Ön Ek", 80},
                  {"SONEK", "Son Ek", 80},           {"BSMKSAYI", "Basamak Sayısı", 100},
                  {"OTONO", "Basıma Hazır No", 110}, {"OTOVER", "Otomatik Ver", 100}};
  for (const auto &K : Kolonlar) {
    TColumn *C = DBGridSayac->Columns().Add();
    C->SetFieldName(QString::fromLatin1(K.Alan));
    C->Title().SetCaption(QString::fromUtf8(K.Baslik));
    C->SetWidth(K.Genislik);
  }
  DBNavigatorSayac = new TDkDBNavigator(this);
  DBNavigatorSayac->SetName(QStringLiteral("DBNavigatorSayac"));
  DBNavigatorSayac->SetParent(APage);
  DBNavigatorSayac->SetBounds(8, 214, 620, 28);
  DBNavigatorSayac->SetDataSource(S);

  TGroupBox *G = NewGroup(APage, "GroupSayac", QStringLiteral("Sayaç Bilgileri"), 8, 250, 620, 116);
  const int L = 110, X2 = 318;
  NewLabel(G, QStringLiteral("Modül"), 12, 24, L);
  DBComboBoxMODUL =
      NewDBComboBox(G, "DBComboBoxMODUL", S, "MODUL", {QStringLiteral("Cari Kodu"), QStringLiteral("Fatura No")},
                    {QStringLiteral("CR"), QStringLiteral("FT")}, 12 + L, 24, 160);
  NewLabel(G, QStringLiteral("Basamak Sayısı"), X2, 24, L);
  QStringList Basamaklar, Degerler;
  for (int I = 3; I <= 10; ++I) {
    Basamaklar << QStringLiteral("%1 Basamaga tamamla").arg(I);
    Degerler << QString::number(I);
  }
  DBComboBoxBSMKSAYI = NewDBComboBox(G, "DBComboBoxBSMKSAYI", S, "BSMKSAYI", Basamaklar, Degerler, X2 + L, 24, 160);
  DBEditBASEK = NewDBEdit(G, "DBEditBASEK", S, "BASEK", QStringLiteral("Ön Ek"), 12, 52, 100, L);
  DBEditOTONO = NewDBEdit(G, "DBEditOTONO", S, "OTONO", QStringLiteral("Basıma Hazır No"), X2, 52, 120, L);
  DBEditSONEK = NewDBEdit(G, "DBEditSONEK", S, "SONEK", QStringLiteral("Son Ek"), 12, 80, 100, L);
  DBCheckBoxOTOVER = NewDBCheckBox(G, "DBCheckBoxOTOVER", S, "OTOVER", QStringLiteral("Otomatik Ver"), X2, 80, 200);
}

// ---------------------------------------------------------------------------------------
// Pages, enabling and the special-code captions

void TK_PrgAyarF::SayfaGoster(int ASayfa) {
  if (ASayfa < 0 || ASayfa >= SayfaSayisi || FSayfaDegisiyor)
    return;
  TTreeNode *Node = TreeView1->Items()->Item(ASayfa);
  if (TreeView1->Selected() != Node)
    TreeView1->SetSelected(Node);
  else
    TreeView1Change(TreeView1, Node);
}

int TK_PrgAyarF::AktifSayfa() const { return PageControl1->ActivePageIndex(); }

void TK_PrgAyarF::TreeView1Change(TObject *, TTreeNode *Node) {
  if (!Node)
    return;
  const int Sayfa = Node->Index();
  FSayfaDegisiyor = true;
  if (Sayfa >= 0 && Sayfa < SayfaSayisi && PageControl1->ActivePage() != Sayfalar[size_t(Sayfa)])
    PageControl1->SetActivePage(Sayfalar[size_t(Sayfa)]);
  FSayfaDegisiyor = false;
  DkFormHeader1->SetTitle(Node->Text());
  // The mandatory-field page saves with its own button.
  btnAyarKaydet->SetVisible(Sayfa != spZorunluAlan);
  btnAyarVazgec->SetVisible(Sayfa != spZorunluAlan);
}

void TK_PrgAyarF::AyarDurumDegisti() {
  const bool Duzenle = Duzenleniyor(AyarDs());
  DataSetPost1->SetEnabled(Duzenle);
  DataSetCancel1->SetEnabled(Duzenle);
}

void TK_PrgAyarF::EFaturaDegisti() {
  const bool EFatura = DBCheckBoxEFATURA_KULLAN->Checked();
  // e-Archive without e-invoice is switched off with it.
  if (TDataSet *D = AyarDs(); !EFatura && Duzenleniyor(D))
    if (TField *F = D->FindField(QStringLiteral("EARSIV_KULLAN")); F && F->AsInteger() != 0)
      F->SetAsInteger(0);
  DBCheckBoxEARSIV_KULLAN->SetEnabled(EFatura);
}

void TK_PrgAyarF::KonaklamaVergisiAyarla() {
  const bool Kullan = DBCheckBoxKONAKLAMA_VERGISI_KULLAN->Checked();
  DBEditKONAKLAMA_VERGI_ORANI->SetEnabled(Kullan);
  DBCheckBoxKONAKLAMA_UCRET_DAHIL->SetEnabled(Kullan);
}

void TK_PrgAyarF::OzelAlanReset() {
  TDkStorage *S = YerelAyar();
  if (!S)
    return;
  TEdit *const Edits[] = {Edit1, Edit2, Edit3};
  for (int I = 0; I < 3; ++I)
    Edits[I]->SetText(S->GetStoredValue(QStringLiteral("OZEL_KOD_%1").arg(I + 1)).toString());
}

// ---------------------------------------------------------------------------------------
// Backups

void TK_PrgAyarF::YedekAyarlariYukle(bool AYalnizDolu) {
  if (TDkStorage *S = YerelAyar()) {
    auto Deger = [S](const char *AKey) { return S->GetStoredValue(QString::fromLatin1(AKey)).toString(); };
    FYedekYukleniyor = true;
    const QString Oto = Deger("OTOYEDEK"), Tur = Deger("YEDEKTURU"), Dizin = Deger("YEDEKDIZIN");
    if (!AYalnizDolu || !Oto.isEmpty())
      CheckOTOYEDEK->SetChecked(StrToBoolDef(Oto.trimmed(), true));
    if (!AYalnizDolu || !Tur.isEmpty()) {
      // A period that is no choice is read as the first.
      const int I = StrToIntDef(Tur.trimmed(), 0);
      RadioYEDEKTURU->SetItemIndex(I >= 0 && I < RadioYEDEKTURU->Items().Count() ? I : 0);
    }
    if (!AYalnizDolu || !Dizin.isEmpty())
      DirYEDEKDIZIN->SetText(Dizin);
    FYedekYukleniyor = false;
  }
  RadioYEDEKTURU->SetEnabled(CheckOTOYEDEK->Checked());
  btnYedekKaydet->SetEnabled(false);
  btnYedekVazgec->SetEnabled(false);
}

void TK_PrgAyarF::YedekDegisti() {
  RadioYEDEKTURU->SetEnabled(CheckOTOYEDEK->Checked());
  if (FYedekYukleniyor)
    return;
  btnYedekKaydet->SetEnabled(true);
  btnYedekVazgec->SetEnabled(true);
}

void TK_PrgAyarF::btnYedekKaydetClick(TObject *) {
  if (TDkStorage *S = YerelAyar()) {
    S->SetStoredValue(QStringLiteral("OTOYEDEK"), CheckOTOYEDEK->Checked() ? CTrue : CFalse);
    S->SetStoredValue(QStringLiteral("YEDEKDIZIN"), DirYEDEKDIZIN->Text());
    S->SetStoredValue(QStringLiteral("YEDEKTURU"), IntToStr(RadioYEDEKTURU->ItemIndex()));
    S->SaveValues();
  }
  btnYedekKaydet->SetEnabled(false);
  btnYedekVazgec->SetEnabled(false);
}

void TK_PrgAyarF::btnYedekVazgecClick(TObject *) { YedekAyarlariYukle(true); }

// ---------------------------------------------------------------------------------------
// Mandatory guest fields

void TK_PrgAyarF::ZorunluAlanlariKaydet() {
  if (D_Genel)
    D_Genel->ZorunluAlanKaydet();
}

void TK_PrgAyarF::HepsiniSecBasligi() {
  TDkMemoryData *M = ZorunluAlan();
  const bool Hepsi = M && M->Active() && D_Genel && M->RecordCount() == D_Genel->EklenenAlanToplam;
  btnHepsiniSec->SetCaption(Hepsi ? QStringLiteral("Hepsini Kaldır") : QStringLiteral("Hepsini Seç"));
}

void TK_PrgAyarF::btnKaydetClick(TObject *) {
  ZorunluAlanlariKaydet();
  HepsiniSecBasligi();
  Bilgi(QStringLiteral("Zorunlu alanlar kayıt edildi."), btnKaydet);
}

void TK_PrgAyarF::btnDurumDegistirClick(TObject *) {
  TDkMemoryData *M = ZorunluAlan();
  if (!M || !M->Active() || M->IsEmpty())
    return;
  TField *F = M->FieldByName(QStringLiteral("ZORUNLU_DRM"));
  M->Edit();
  F->SetAsInteger(F->AsInteger() == 1 ? 0 : 1);
  M->Post();
  btnKaydet->SetEnabled(true);
}

void TK_PrgAyarF::btnHepsiniSecClick(TObject *) {
  TDkMemoryData *M = ZorunluAlan();
  if (!M || !M->Active() || !D_Genel)
    return;
  // Every field was mandatory at the last save: none is now; otherwise all are. A row
  // that cannot be changed stops the change before anything is saved.
  const int Deger = M->RecordCount() == D_Genel->EklenenAlanToplam ? 0 : 1;
  M->DisableControls();
  try {
    M->First();
    while (!M->Eof()) {
      M->Edit();
      M->FieldByName(QStringLiteral("ZORUNLU_DRM"))->SetAsInteger(Deger);
      M->Post();
      M->Next();
    }
    M->First();
  } catch (...) {
    if (Duzenleniyor(M))
      M->Cancel();
    M->EnableControls();
    btnKaydet->SetEnabled(true);
    throw;
  }
  M->EnableControls();
  ZorunluAlanlariKaydet();
  HepsiniSecBasligi();
  Bilgi(QStringLiteral("Zorunlu alanlar kayıt edildi."), btnHepsiniSec);
}

// ---------------------------------------------------------------------------------------
// The logo

void TK_PrgAyarF::LogoKontrol() {
  TDkZenvaraGenelCmp *G = gDkZenvaraGenel;
  TDataSet *D = AyarDs();
  if (!G || !D)
    return;
  const auto Tip = static_cast<std::uint16_t>(GenelMesajTipi);
  G->MesajBilgiExit(Duzenleniyor(D), G->_(QStringLiteral("Öncelikle kaydı tamamlayınız.")), Tip, DkDbImageLOGO);
  G->MesajBilgiExit(!D->Active() || D->IsEmpty(), G->_(QStringLiteral("Öncelikle kayıt eklemelisiniz.")), Tip,
                    DkDbImageLOGO);
}

// ---------------------------------------------------------------------------------------
// Life cycle

void TK_PrgAyarF::FormCreate(TObject *) {
  K_PrgAyarF = this;
  OzelAlanReset();
  if (D_Genel) {
    if (D_Genel->Ana_DB->Connected()) {
      D_Genel->SayacTanim_Ds->Close();
      D_Genel->SayacTanim_Ds->SQL()->SetText(QStringLiteral("SELECT * FROM SAYAC_TANIM"));
      D_Genel->SayacTanim_Ds->Open();
    }
    D_Genel->MZorunluAlan->SetFiltered(false);
  }
  if (gDkZenvaraGenel)
    DkDbImageLOGO->SetComponent(gDkZenvaraGenel);
  if (AnaF)
    AnaF->AssignFormHeader(DkFormHeader1);
}

void TK_PrgAyarF::DoShow() {
  TDataSet *Ayar = AyarDs();
  // 1. The shortcuts of the record actions.
  if (gDkZenvaraGenel)
    gDkZenvaraGenel->KisayolAktarNavigator(ActionList1);
  // 2. The first page and tab, the short name focused.
  SayfaGoster(spFirma);
  PageControlFirma->SetActivePage(TabFirmaBilgileri);
  SetActiveControl(DBEdit1);
  // 3. The backup values of the workstation.
  YedekAyarlariYukle(false);
  // 4. The mandatory fields, saved again. Only a stored row that is not being edited and
  // whose company data are complete is saved: the save posts the row, so it would post an
  // edit in progress or a new row, and fail on what the user is about to fill in.
  if (D_Genel) {
    D_Genel->ZorunluAlanAyarla();
    QString Eksik;
    if (Ayar && Ayar->Active() && !Ayar->IsEmpty() && Ayar->State() == dsBrowse) {
      D_Genel->AyarDsEksikBilgiStr(Eksik);
      // A failed save leaves no edit behind (it was not the user's): the row goes back to
      // what is stored. A refused save has shown its message; any other error is passed on.
      if (Eksik.isEmpty()) {
        try {
          ZorunluAlanlariKaydet();
        } catch (const EAbort &) {
          if (Duzenleniyor(Ayar))
            Ayar->Cancel();
        } catch (...) {
          if (Duzenleniyor(Ayar))
            Ayar->Cancel();
          throw;
        }
      }
    }
  }
  btnKaydet->SetEnabled(false);
  HepsiniSecBasligi();
  // 5. The counter page shows the current counter row (its module and digit count).
  static_cast<TDkDBComboBox *>(DBComboBoxMODUL)->RefreshData();
  DBComboBoxBSMKSAYI->RefreshData();
  // 6. A new settings row when there is none.
  if (Ayar && Ayar->Active() && Ayar->IsEmpty())
    Ayar->Append();
  // 7. The captions, and the controls that depend on the switches.
  OzelAlanReset();
  KonaklamaVergisiAyarla();
  DBCheckBoxEARSIV_KULLAN->SetEnabled(DBCheckBoxEFATURA_KULLAN->Checked());
  BosluktaYerlestir(DBCheckBoxCEK_HATIRLAT, DBEditCEK_HATIRLATSURE);
  BosluktaYerlestir(DBCheckBoxREZHATIRLAT, DBEditREZHATIRLATDK);
  BosluktaYerlestir(DBCheckBoxREZGRSHATIRLAT, DBEditREZGRSHATIRLATDK);
  AyarDurumDegisti();
  TForm::DoShow();
}

void TK_PrgAyarF::FormCloseQuery(TObject *, bool &CanClose) {
  TDkZenvaraGenelCmp *G = gDkZenvaraGenel;
  TDataSet *Ayar = AyarDs();
  // 1. A pending edit of the settings: saved, dropped or the form stays, as answered.
  try {
    if (G && Ayar)
      G->FormClose_DsKontrol(Ayar);
  } catch (const EAbort &) {
    CanClose = false;
    return;
  }
  // 2. The program cannot go on without a settings row.
  if (Ayar && Ayar->Active() && Ayar->IsEmpty()) {
    Bilgi(QStringLiteral("Program Ayarlarını kaydetmeden programı kullanmaya devam edemezsiniz."), btnKapat);
    CanClose = false;
    return;
  }
  // 3. Unsaved changes of the mandatory fields are given up only when the user agrees;
  // the list then shows what is stored again.
  if (btnKaydet->isEnabled()) {
    if (!G ||
        G->MesajYESNO(G->_(QStringLiteral("Zorunlu alanlarda düzenleme yapılmış iptal edilecek!")), 256, 32) != mrYes) {
      CanClose = false;
      return;
    }
    if (D_Genel)
      D_Genel->ZorunluAlanAyarla();
    btnKaydet->SetEnabled(false);
  }
}

void TK_PrgAyarF::FormClose(TObject *, TCloseAction &Action) {
  // 4. The stay card's VAT rate follows the fixed-rate switch; the menus follow the settings.
  if (TDataSet *Ayar = AyarDs(); gRezKarti && gRezKarti->KdvOranEdit && Ayar && Ayar->Active())
    gRezKarti->KdvOranEdit->setEnabled(Ayar->FieldByName(QStringLiteral("RZFATURAKDVSABIT"))->AsInteger() != 1);
  if (AnaF)
    AnaF->MenuDurumAyarla();
  Action = caFree;
  if (K_PrgAyarF == this)
    K_PrgAyarF = nullptr;
}
