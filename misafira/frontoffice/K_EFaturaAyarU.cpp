/*
 * Edits the e-invoice settings row of EFATURA_AYAR and, on a tab of its own, the list of
 * registered taxpayers in EFATURA_FIRMA. Olustur builds the datasets and tabs, FormShow then opens
 * the data, and this order matters because the open and scroll handlers write into the controls.
 * Most settings are bound to the row through Ayar_S. The two passwords take a separate path:
 * Ayar_DsAfterOpen fills plain boxes, Ayar_DsBeforePost collects the changed ones in FSifreler,
 * and Ayar_DsAfterPost writes them together with the row. The template files are loaded or removed
 * directly by their buttons, and closing passes a changed integrator on to the main form.
 */
#include "misafira/frontoffice/K_EFaturaAyarU.h"

#include "dklib/controls/DkDBEditU.h"
#include "dklib/controls/DkDBNavigatorU.h"
#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/general/DkMessagesU.h"
#include "dklib/edoc/efatura/DkEFatura_OtelU.h"
#include "misafira/frontoffice/KartKontrolleriU.h"
#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/D_GenelU.h"
#include "misafira/shell/GenelU.h"
#include "platform/db/DataSource.h"
#include "platform/db/Fields.h"
#include "platform/db/Params.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/vcl/Timer.h"

#include <QDateTime>
#include <QFileDialog>

#include <memory>

using namespace KartKontrolleri;

TK_EFaturaAyarF *K_EFaturaAyarF = nullptr;

namespace {

TDkZenvaraGenelCmp *EFAyarG() { return gDkZenvaraGenel; }

std::uint16_t EFAyarMesajTipi() { return static_cast<std::uint16_t>(GenelMesajTipi); }

// A LIKE pattern that finds AText as it stands: "!" escapes the wildcards and itself.
QString EFAyarIceren(const QString &AText) {
  // "!" has to be doubled first; done last, it would double the escapes just added for the
  // wildcards. Example: a!b% becomes a!!b% and then a!!b!%, and the result is %a!!b!%%. The
  // queries that use it must say ESCAPE '!'.
  QString T = AText;
  T.replace(QLatin1Char('!'), QStringLiteral("!!"))
      .replace(QLatin1Char('%'), QStringLiteral("!%"))
      .replace(QLatin1Char('_'), QStringLiteral("!_"));
  return QLatin1Char('%') + T + QLatin1Char('%');
}

} // namespace

TK_EFaturaAyarF::TK_EFaturaAyarF(TComponent *AOwner) : TDkFormBaseKytF(AOwner) {
  SetName(QStringLiteral("K_EFaturaAyarF"));
  SetCaption(QStringLiteral("e-Fatura Ayarları"));
  QFont F(QStringLiteral("Tahoma"));
  F.setPixelSize(11);
  setFont(F);
  SetClientWidth(640);
  SetClientHeight(520);
  Olustur();
  BeginLoading();
  EndLoading();
  // Nothing is read from the database for the settings row until the form is shown, since FormShow
  // is where Ayar_Ds is opened.
  OnShow = [this](TObject *) { FormShow(); };
  OnClose = [this](TObject *, TCloseAction &Action) { FormClose(Action); };
}

TK_EFaturaAyarF::~TK_EFaturaAyarF() {
  // Cleared only while it points to this instance, so destroying an older card does not drop a
  // newer one.
  if (K_EFaturaAyarF == this)
    K_EFaturaAyarF = nullptr;
}

void TK_EFaturaAyarF::Olustur() {
  // 1. The settings row and the registered users.
  Ayar_Ds = KartSorgusu(this, "Ayar_Ds", QStringLiteral("SELECT * FROM EFATURA_AYAR"));
  // The open and scroll handlers write to the password boxes, the template boxes and the
  // integrator controls. Ayar_Ds must therefore stay closed until the page methods further down
  // have created them.
  Ayar_Ds->AfterOpen = [this](TDataSet *D) { Ayar_DsAfterOpen(D); };
  Ayar_Ds->AfterScroll = [this](TDataSet *) { SablonDurumu(); };
  // The settings table holds a single row, so its key is the constant 1 and no generator is
  // involved.
  Ayar_Ds->AfterInsert = [](TDataSet *D) { D->FieldByName(QStringLiteral("BLKODU"))->SetAsInteger(1); };
  Ayar_Ds->BeforePost = [this](TDataSet *D) { Ayar_DsBeforePost(D); };
  Ayar_Ds->AfterPost = [this](TDataSet *D) { Ayar_DsAfterPost(D); };
  Ayar_S = new TDataSource(this);
  Ayar_S->SetName(QStringLiteral("Ayar_S"));
  Ayar_S->SetDataSet(Ayar_Ds);

  Mukellef_Q = KartSorgusu(this, "Mukellef_Q", QStringLiteral("SELECT * FROM EFATURA_FIRMA"));
  // A new taxpayer gets its key from EFATURA_FIRMA_GEN just before the post; a row that has a key
  // keeps it.
  Mukellef_Q->BeforePost = [](TDataSet *D) {
    TField *Kod = D->FieldByName(QStringLiteral("BLKODU"));
    if (Kod->IsNull())
      EFAyarG()->NewKoduField(D_Genel->Ana_DB, Kod, QStringLiteral("EFATURA_FIRMA_GEN"));
  };
  // Each post and each delete is committed on its own, so the taxpayer list does not wait for
  // "Tamam" and is not undone by "Kapat".
  Mukellef_Q->AfterPost = [](TDataSet *D) { EFAyarG()->TrsCommitA(D_Genel->Ana_DB, {D}, {}); };
  Mukellef_Q->AfterDelete = [](TDataSet *D) { EFAyarG()->TrsCommitA(D_Genel->Ana_DB, {D}, {}); };
  Mukellef_Q->AfterCancel = [](TDataSet *D) { EFAyarG()->TrsRollbackA({D}); };
  // The second button is preselected, and any answer but Yes raises Abort, which cancels the
  // delete before the row is touched.
  Mukellef_Q->BeforeDelete = [](TDataSet *) {
    if (EFAyarG()->MesajGosterONAY(DkGenel::mtKayitSil, MB_DEFBUTTON2) != mrYes)
      Abort();
  };
  Mukellef_S = new TDataSource(this);
  Mukellef_S->SetName(QStringLiteral("Mukellef_S"));
  Mukellef_S->SetDataSet(Mukellef_Q);

  // 2. The actions and the bottom buttons.
  ActionList1 = new TActionList(this);
  ActionList1->SetName(QStringLiteral("ActionList1"));
  Tamam = Aksiyon(ActionList1, "Tamam", QStringLiteral("Tamam"), QStringLiteral("F2"), [this] { TamamExecute(); });
  Kapat = Aksiyon(ActionList1, "Kapat", QStringLiteral("Kapat"), QStringLiteral("Esc"), [this] { KapatExecute(); });

  DkFormHeader1 = Baslik(this, QStringLiteral("e-Fatura Ayarları"));
  PanelButon = Panel(this, this, "PanelButon", alBottom, 40);
  btnTamam = Buton(this, PanelButon, "btnTamam", QString(), 420, 7, 100);
  btnTamam->SetAction(Tamam);
  btnKapat = Buton(this, PanelButon, "btnKapat", QString(), 528, 7, 100);
  btnKapat->SetAction(Kapat);

  // 3. The tabs.
  PageControl1 = new TPageControl(this);
  PageControl1->SetName(QStringLiteral("PageControl1"));
  PageControl1->SetParent(this);
  PageControl1->SetAlign(alClient);
  // Creates a tab and appends it to PageControl1, so the order of the four calls below is the
  // order of the tabs.
  auto Sayfa = [this](const char *AName, const QString &ACaption) {
    auto *T = new TTabSheet(this);
    T->SetName(QString::fromLatin1(AName));
    T->SetCaption(ACaption);
    T->SetPageControl(PageControl1);
    return T;
  };
  TabGenel = Sayfa("TabGenel", QStringLiteral("Genel"));
  TabVarsayilan = Sayfa("TabVarsayilan", QStringLiteral("Varsayılan"));
  TabKullanici = Sayfa("TabKullanici", QStringLiteral("Kullanıcı Bilgileri"));
  TabMukellef = Sayfa("TabMukellef", QStringLiteral("Mükellef Listesi"));
  // The pages have to be filled before the end of this method: the visibility of eSistemButton is
  // set there, and MukellefSayfasi is what creates that button.
  GenelSayfasi();
  VarsayilanSayfasi();
  KullaniciSayfasi();
  MukellefSayfasi();

  OpenDialog1 = new QFileDialog(this);
  OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
  OpenDialog1->setOption(QFileDialog::DontUseNativeDialog);
  OpenDialog1->setFileMode(QFileDialog::ExistingFile);

  // 4. The first tab; the list tab only without the online taxpayer query; "e-Sistem" for
  //    an authorised user.
  PageControl1->SetActivePage(TabGenel);
  // Hiding the tab has a second effect: FormShow tests its visibility and skips loading the
  // taxpayer list when it is not offered.
  TabMukellef->SetTabVisible(!Genel::EDevletSorguAktif());
  eSistemButton->SetVisible(EFAyarG() && EFAyarG()->Yetkili);
}

void TK_EFaturaAyarF::GenelSayfasi() {
  TTabSheet *P = TabGenel;
  Etiket(this, P, QStringLiteral("ÖTV Vergi Kodu"), 8, 10, 144);
  // The two lists pair up by position: the text at an index is shown, the value at the same index
  // is stored. "ÖTV 3A Liste", the fifth entry, is stored as 0075. An entry added to one list
  // needs its partner at the same place in the other.
  DBComboVERGIKODU_OTV = DBComboBox(
      this, P, "DBComboVERGIKODU_OTV", Ayar_S, "VERGIKODU_OTV",
      {QString(), QStringLiteral("Petrol ve Doğalgaz Ürünlerine İlişkin Özel Tüketim Vergisi (ÖTV 1.Liste)"),
       QStringLiteral("Kolalı Gazoz , Alkollü İçecekler ve Tütün Mamüllerine İlişkin Özel Tüketim Vergisi (ÖTV "
                      "3.Liste)"),
       QStringLiteral("Dayanıklı Tüketim ve Diğer Mallara İlişkin Özel Tüketim Vergisi (ÖTV 4.Liste)"),
       QStringLiteral("Alkollü İçeceklere İlişkin Özel Tüketim Vergisi (ÖTV 3A Liste)"),
       QStringLiteral("Tütün Mamüllerine İlişkin Özel Tüketim Vergisi (ÖTV 3B Liste)"),
       QStringLiteral("Kolalı Gazozlara İlişkin Özel Tüketim Vergisi (ÖTV 3C Liste)"),
       QStringLiteral("Motorlu Taşıt Araçlarına İlişkin Özel Tüketim Vergisi (Tescile Tabi Olanlar)")},
      {QString(), QStringLiteral("0071"), QStringLiteral("0073"), QStringLiteral("0074"), QStringLiteral("0075"),
       QStringLiteral("0076"), QStringLiteral("0077"), QStringLiteral("9077")},
      152, 8, 468);
  Etiket(this, P, QStringLiteral("e-Fatura Şablon Kodu"), 8, 38, 144);
  DBEditEFATURA_SABLONKODU = DBEdit(this, P, "DBEditEFATURA_SABLONKODU", Ayar_S, "EFATURA_SABLONKODU", 152, 36, 150);
  Etiket(this, P, QStringLiteral("e-Fatura Map Code"), 320, 38, 120);
  DBEditEFATURA_MAPCODE = DBEdit(this, P, "DBEditEFATURA_MAPCODE", Ayar_S, "EFATURA_MAPCODE", 444, 36, 176);
  Etiket(this, P, QStringLiteral("e-Arşiv Şablon Kodu"), 8, 66, 144);
  DBEditEARSIV_SABLONKODU = DBEdit(this, P, "DBEditEARSIV_SABLONKODU", Ayar_S, "EARSIV_SABLONKODU", 152, 64, 150);
  // Builds a read-only status box with its "..." button. The button comes back through the
  // reference AButon, and the click handler copies AEArsiv because it runs long after this call
  // has returned. The box shows only "Var" or "Yok", written by SablonDurumu.
  auto Sablon = [this, P](const char *AName, const char *AButton, const QString &ACaption, int ATop, bool AEArsiv,
                          TButton *&AButon) {
    Etiket(this, P, ACaption, 8, ATop + 2, 144);
    auto *E = new TEdit(this);
    E->SetName(QString::fromLatin1(AName));
    E->SetParent(P);
    E->SetBounds(152, ATop, 126, 22);
    E->SetReadOnly(true);
    AButon = Buton(this, P, AButton, QStringLiteral("..."), 280, ATop, 22, 22);
    AButon->OnClick = [this, AEArsiv](TObject *) { SablonButonu(AEArsiv); };
    return E;
  };
  ComboEditSablonDosyasi = Sablon("ComboEditSablonDosyasi", "btnSablonDosyasi", QStringLiteral("e-Fatura Şablon Dosyası"),
                                  92, false, btnSablonDosyasi);
  ComboEditSablonDosyasiEArsiv = Sablon("ComboEditSablonDosyasiEArsiv", "btnSablonDosyasiEArsiv",
                                        QStringLiteral("e-Arşiv Şablon Dosyası"), 120, true, btnSablonDosyasiEArsiv);
  int Y = 152;
  // Places one bound check box and moves Y, captured by reference, down by 22. Twelve calls take Y
  // from 152 to 416, so the group after them starts at 420. A box added or removed here moves that
  // group by itself.
  auto Kutu = [this, P, &Y](const char *AName, const char *AField, const QString &ACaption) {
    TDBCheckBox *C = DBCheckBox(this, P, AName, Ayar_S, AField, ACaption, 8, Y, 600);
    Y += 22;
    return C;
  };
  DBCheckEKLE_SAHISFRM_UNVAN = Kutu("DBCheckEKLE_SAHISFRM_UNVAN", "EKLE_SAHISFRM_UNVAN",
                                    QStringLiteral("Şahıs Firmalarında Adı Soyadı Alanına Ticari Unvanı Aktar"));
  DBCheckEKLE_ACIK_ADRES =
      Kutu("DBCheckEKLE_ACIK_ADRES", "EKLE_ACIK_ADRES", QStringLiteral("Alıcı Firma Adresine Cari Açık Adresi Aktar"));
  DBCheckFATURA_NO_GUNCELLE = Kutu("DBCheckFATURA_NO_GUNCELLE", "FATURA_NO_GUNCELLE",
                                   QStringLiteral("e-Fatura Gönderiminden Sonra Fatura Numarasını Güncelle"));
  DBCheckOTMGONDER_EFATURA = Kutu("DBCheckOTMGONDER_EFATURA", "OTMGONDER_EFATURA",
                                  QStringLiteral("e-Fatura Kayıt Esnasında Otomatik Gönder (Onaya Bağlı)"));
  DBCheckOTMGONDER_EARSIV = Kutu("DBCheckOTMGONDER_EARSIV", "OTMGONDER_EARSIV",
                                 QStringLiteral("e-Arşiv Kayıt Esnasında Otomatik Gönder (Onaya Bağlı)"));
  DBCheckCARIKYT_VERGINOKNT =
      Kutu("DBCheckCARIKYT_VERGINOKNT", "CARIKYT_VERGINOKNT",
           QStringLiteral("Cari Kayıt Esnasında Vergi Numarası Girilmeden İşleme Devam Etme"));
  DBCheckCARIKYT_MAILKNT = Kutu("DBCheckCARIKYT_MAILKNT", "CARIKYT_MAILKNT",
                                QStringLiteral("Cari Kayıt Esnasında Mail Adresi Girilmeden İşleme Devam Etme"));
  DBCheckEKLE_CARI_BAKIYE = Kutu("DBCheckEKLE_CARI_BAKIYE", "EKLE_CARI_BAKIYE", QStringLiteral("Cari Bakiyesini Ekle"));
  DBCheckVADE_EKLE = Kutu("DBCheckVADE_EKLE", "VADE_EKLE", QStringLiteral("Fatura Vade Ekle"));
  DBCheckEKLE_ACIKLAMA_2 = Kutu("DBCheckEKLE_ACIKLAMA_2", "EKLE_ACIKLAMA_2",
                                QStringLiteral("Fatura da bulunan not bilgisini, e-Faturaya not olarak ekle"));
  DBCheckOPS_YAZI_ILE =
      Kutu("DBCheckOPS_YAZI_ILE", "OPS_YAZI_ILE", QStringLiteral("Yazı ile Fatura Genel Toplam Tutarını Ekle"));
  DBCheckKONAKLAMA_VERGISI_EKLE = Kutu("DBCheckKONAKLAMA_VERGISI_EKLE", "KONAKLAMA_VERGISI_EKLE",
                                       QStringLiteral("Konaklama Vergisini e-Faturaya Ekle"));
  TGroupBox *Diger = Grup(this, P, "GroupDiger", QStringLiteral("Diğer Seçenekler"), 8, Y + 4, 612, 44);
  DBCheckAUTO_GIB_MUKELLEF_SORGULAMA =
      DBCheckBox(this, Diger, "DBCheckAUTO_GIB_MUKELLEF_SORGULAMA", Ayar_S, "AUTO_GIB_MUKELLEF_SORGULAMA",
                 QStringLiteral("Fatura ve Cari seçiminde mükellef kontrolü yap"), 10, 18, 590);
}

void TK_EFaturaAyarF::VarsayilanSayfasi() {
  TTabSheet *P = TabVarsayilan;
  Etiket(this, P, QStringLiteral("Senaryo"), 8, 10, 100);
  // Shown texts and stored values pair up by position here as well: "Ticari Fatura" is stored as
  // 2.
  DBComboCARI_SENARYO = DBComboBox(this, P, "DBComboCARI_SENARYO", Ayar_S, "CARI_SENARYO",
                                   {QStringLiteral("Temel Fatura"), QStringLiteral("Ticari Fatura")},
                                   {QStringLiteral("1"), QStringLiteral("2")}, 110, 8, 180);
  Etiket(this, P, QStringLiteral("Gönderim Tipi"), 8, 38, 100);
  DBComboCARI_GOND_TIPI = DBComboBox(this, P, "DBComboCARI_GOND_TIPI", Ayar_S, "CARI_GOND_TIPI",
                                     {QStringLiteral("Kağıt"), QStringLiteral("Elektronik")},
                                     {QStringLiteral("1"), QStringLiteral("2")}, 110, 36, 180);
  Etiket(this, P, QStringLiteral("Hesap"), 8, 66, 100);
  DBComboCARI_HESAP = DBComboBox(this, P, "DBComboCARI_HESAP", Ayar_S, "CARI_HESAP", {QStringLiteral("KPB")},
                                 {QStringLiteral("1")}, 110, 64, 180);
}

void TK_EFaturaAyarF::KullaniciSayfasi() {
  TTabSheet *P = TabKullanici;
  DBRadioGroupEntegrator = new TDBRadioGroup(this);
  DBRadioGroupEntegrator->SetName(QStringLiteral("DBRadioGroupEntegrator"));
  DBRadioGroupEntegrator->SetParent(P);
  DBRadioGroupEntegrator->SetCaption(QStringLiteral("Entegratör"));
  DBRadioGroupEntegrator->SetItemsList(
      {QStringLiteral("Digital Planet"), QStringLiteral("EDM Bilişim"), QStringLiteral("İzibiz")});
  // These values are the integrator numbers used by EntegratorDuzeni and compared with
  // EntegratorTipi in FormClose, so changing their order or meaning affects both.
  DBRadioGroupEntegrator->SetValuesList({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
  DBRadioGroupEntegrator->SetBounds(8, 8, 200, 100);
  DBRadioGroupEntegrator->SetDataSource(Ayar_S);
  DBRadioGroupEntegrator->SetDataField(QStringLiteral("ENTEGRATOR"));
  // A click on an integrator rearranges the page at once, before anything is saved.
  DBRadioGroupEntegrator->OnClick = [this](TObject *) { EntegratorDuzeni(); };

  LabelFirmaKodu = Etiket(this, P, QStringLiteral("Firma Kodu"), 224, 16, 90);
  DBEditFIRMA_KODU = DBEdit(this, P, "DBEditFIRMA_KODU", Ayar_S, "FIRMA_KODU", 320, 14, 180);
  LabelSablonAdi = Etiket(this, P, QStringLiteral("Şablon Adı"), 224, 44, 90);
  DBComboEFATURA_XSLT_NAME =
      DBComboBox(this, P, "DBComboEFATURA_XSLT_NAME", Ayar_S, "EFATURA_XSLT_NAME",
                 {QStringLiteral("DEFAULT"), QStringLiteral("CUSTOMER_DEFAULT")},
                 {QStringLiteral("DEFAULT"), QStringLiteral("CUSTOMER_DEFAULT")}, 320, 42, 180);

  // Plain edits, not data-bound ones: typing here changes no field and does not put Ayar_Ds into
  // edit state. The save handlers read these boxes themselves.
  auto Sifre = [this](QWidget *AParent, const char *AName, int ATop) {
    auto *E = new TEdit(this);
    E->SetName(QString::fromLatin1(AName));
    E->SetParent(AParent);
    E->SetBounds(110, ATop, 180, 22);
    E->SetPasswordChar(QLatin1Char('*'));
    return E;
  };
  GroupPortal = Grup(this, P, "GroupPortal", QStringLiteral("Portal"), 8, 120, 300, 84);
  Etiket(this, GroupPortal, QStringLiteral("Kullanıcı Adı"), 10, 24, 96);
  DBEditPORTAL_USER = DBEdit(this, GroupPortal, "DBEditPORTAL_USER", Ayar_S, "PORTAL_USER", 110, 22, 180);
  Etiket(this, GroupPortal, QStringLiteral("Password"), 10, 52, 96);
  EditPortalPwd = Sifre(GroupPortal, "EditPortalPwd", 50);
  GroupWebServis = Grup(this, P, "GroupWebServis", QStringLiteral("WEB Servisi"), 316, 120, 300, 84);
  Etiket(this, GroupWebServis, QStringLiteral("Kullanıcı Adı"), 10, 24, 96);
  DBEditWS_USER = DBEdit(this, GroupWebServis, "DBEditWS_USER", Ayar_S, "WS_USER", 110, 22, 180);
  Etiket(this, GroupWebServis, QStringLiteral("Password"), 10, 52, 96);
  EditWsPwd = Sifre(GroupWebServis, "EditWsPwd", 50);
  DkSpeedButton21 = Buton(this, P, "DkSpeedButton21", QStringLiteral("Bağlantı Testi Yap"), 466, 212, 150);
  DkSpeedButton21->OnClick = [this](TObject *) { BaglantiTesti(); };
}

void TK_EFaturaAyarF::MukellefSayfasi() {
  TTabSheet *P = TabMukellef;
  auto *Ust = Panel(this, P, "PanelMukArama", alTop, 36);
  Etiket(this, Ust, QStringLiteral("Arama"), 8, 8, 50);
  EditMukArama = new TEdit(this);
  EditMukArama->SetName(QStringLiteral("EditMukArama"));
  EditMukArama->SetParent(Ust);
  EditMukArama->SetBounds(60, 7, 300, 22);
  TimerMukArama = new TTimer(this);
  // The timer is a one-shot delay for the search. It starts disabled and switches itself off
  // before loading, so one pause in typing causes one query.
  TimerMukArama->SetEnabled(false);
  TimerMukArama->SetInterval(300);
  TimerMukArama->SetOnTimer([this](TObject *) {
    TimerMukArama->SetEnabled(false);
    MukellefListesiYukle();
  });
  // Switching the timer off and on restarts its 300 ms. Keystrokes at 0, 100 and 200 ms lead to a
  // single search at about 500 ms instead of three.
  EditMukArama->OnChange = [this](TObject *) {
    TimerMukArama->SetEnabled(false);
    TimerMukArama->SetEnabled(true);
  };
  eSistemButton = Buton(this, Ust, "eSistemButton", QStringLiteral("e-Sistem"), 520, 5, 96);
  PopupESistem = new TPopupMenu(this);
  PopupESistem->SetName(QStringLiteral("PopupESistem"));
  // Adds a menu entry whose click calls the given member function on this form. The pointer is
  // captured by value, since the entry outlives this call.
  auto Komut = [this](const char *AName, const QString &ACaption, void (TK_EFaturaAyarF::*AClick)()) {
    auto *M = new TMenuItem(this);
    M->SetName(QString::fromLatin1(AName));
    M->SetCaption(ACaption);
    M->OnClick = [this, AClick](TObject *) { (this->*AClick)(); };
    PopupESistem->Items()->Add(M);
    return M;
  };
  eFaturaMkellefListesiniGncelle1 =
      Komut("eFaturaMkellefListesiniGncelle1", QStringLiteral("e-Fatura Mükellef Listesini Güncelle"),
            &TK_EFaturaAyarF::eFaturaMkellefListesiniGncelle1Click);
  eFaturaMkellefListesiniTemizleveGncelle1 =
      Komut("eFaturaMkellefListesiniTemizleveGncelle1",
            QStringLiteral("e-Fatura Mükellef Listesini Temizle ve Güncelle"),
            &TK_EFaturaAyarF::eFaturaMkellefListesiniTemizleveGncelle1Click);
  eSistemButton->OnClick = [this](TObject *) {
    // The point below the button's lower left corner is converted to screen coordinates, which is
    // what Popup is given, so the menu drops down from the button.
    const QPoint A = eSistemButton->mapToGlobal(QPoint(0, eSistemButton->height()));
    PopupESistem->Popup(A.x(), A.y());
  };
  auto *Alt = Panel(this, P, "PanelMukNav", alBottom, 30);
  // The navigator offers insert, delete, post and cancel only; reloading is left to the search
  // box.
  DBNavigatorMukellef = Gezgin(this, Alt, Mukellef_S, QStringLiteral("EFATURA_FIRMA"), QStringLiteral("BLKODU"),
                               NavBtn(nbInsert) | NavBtn(nbDelete) | NavBtn(nbPost) | NavBtn(nbCancel));
  DBGridMukellef = new TDKRXDBGrid(this);
  DBGridMukellef->SetName(QStringLiteral("DBGridMukellef"));
  DBGridMukellef->SetParent(P);
  DBGridMukellef->SetAlign(alClient);
  DBGridMukellef->SetDataSource(Mukellef_S);
  DBGridMukellef->SetPopupMenu(nullptr);
  const struct {
    const char *Alan, *Baslik;
    int Genislik;
  } Kolonlar[] = {{"VERGI_NO", "Vergi No", 100}, {"TICARI_UNVANI", "Ticari Ünvanı", 300},
                  {"POSTA_KUTUSU", "Posta Kutusu", 180}};
  for (const auto &K : Kolonlar) {
    TColumn *C = DBGridMukellef->Columns().Add();
    C->SetFieldName(QString::fromLatin1(K.Alan));
    C->Title().SetCaption(QString::fromUtf8(K.Baslik));
    C->SetWidth(K.Genislik);
  }
}

// ---------------------------------------------------------------------------------------
// Opening and closing

void TK_EFaturaAyarF::FormShow() {
  // Opening fires Ayar_DsAfterOpen, which fills the password boxes and arranges the integrator and
  // template controls before the focus is set.
  Ayar_Ds->Open();
  if (DBComboVERGIKODU_OTV->isVisible())
    DBComboVERGIKODU_OTV->setFocus();
  // The registered users only where their tab is offered: the list can hold every
  // registered user of the country.
  if (TabMukellef->TabVisible())
    MukellefListesiYukle();
}

void TK_EFaturaAyarF::Ayar_DsAfterOpen(TDataSet *DataSet) {
  // The stored texts, masked; what the boxes showed when the row was opened.
  FOldPortalPwd = DataSet->FieldByName(QStringLiteral("PORTAL_PWD"))->AsString();
  // The boxes get the text exactly as the column holds it, and the same text is kept as the old
  // value. Only a difference between the two counts as a new password, so an untouched box does
  // not send the stored text through ENDECRYPT again.
  FOldWsPwd = DataSet->FieldByName(QStringLiteral("WS_PWD"))->AsString();
  EditPortalPwd->SetText(FOldPortalPwd);
  EditWsPwd->SetText(FOldWsPwd);
  EntegratorDuzeni();
  SablonDurumu();
}

void TK_EFaturaAyarF::FormClose(TCloseAction &Action) {
  // The program-wide component follows a changed integrator; changed users alone keep it.
  if (Ayar_Ds->Active() && AnaF) {
    // By now "Tamam" has posted or "Kapat" has cancelled, so the field holds the stored number. If
    // it is 3 while EntegratorTipi is still 1, the three calls below run; if the numbers agree,
    // nothing is rebuilt.
    const int Kind = Ayar_Ds->FieldByName(QStringLiteral("ENTEGRATOR"))->AsInteger();
    if (Kind != EntegratorTipi) {
      AnaF->SetEntegratorType();
      AnaF->EFCompAyarla();
      AnaF->SetAnalyzer();
    }
  }
  KartKapandi(this, K_EFaturaAyarF, Action);
}

void TK_EFaturaAyarF::TamamExecute() {
  // The password boxes do not put the row into edit state, so a change made only there would leave
  // nothing to post. Forcing the edit lets the post and its two handlers run. If DsPost throws,
  // Close is not reached and the card stays open.
  if (Ayar_Ds->State() == dsBrowse)
    Ayar_Ds->Edit();
  EFAyarG()->DsPost(Ayar_Ds);
  Close();
}

void TK_EFaturaAyarF::KapatExecute() {
  // The pending edit is dropped before closing, so FormClose compares the stored integrator and
  // not an unsaved choice.
  EFAyarG()->DsCancel(Ayar_Ds);
  Close();
}

// ---------------------------------------------------------------------------------------
// Saving

void TK_EFaturaAyarF::Ayar_DsBeforePost(TDataSet *DataSet) {
  TDkZenvaraGenelCmp *G = EFAyarG();
  // 1. At most 25 characters each.
  G->MesajBilgiExit(EditPortalPwd->Text().size() > CSifreUzunlugu,
                    QStringLiteral("Portal kullanıcı şifresi en fazla 25 karakter olabilir."), EFAyarMesajTipi(),
                    EditPortalPwd);
  G->MesajBilgiExit(EditWsPwd->Text().size() > CSifreUzunlugu,
                    QStringLiteral("Web servisi şifresi en fazla 25 karakter olabilir."), EFAyarMesajTipi(), EditWsPwd);
  // 2. A changed box (and both on a new row) is written with the save.
  FSifreler.clear();
  // The state has to be read before the post, because afterwards the row is no longer in dsInsert.
  // On a new row both passwords are listed even if the boxes were not touched.
  const bool Yeni = DataSet->State() == dsInsert;
  if (Yeni || EditPortalPwd->Text() != FOldPortalPwd)
    FSifreler << qMakePair(QStringLiteral("PORTAL_PWD"), EditPortalPwd->Text());
  if (Yeni || EditWsPwd->Text() != FOldWsPwd)
    FSifreler << qMakePair(QStringLiteral("WS_PWD"), EditWsPwd->Text());
}

void TK_EFaturaAyarF::Ayar_DsAfterPost(TDataSet *DataSet) {
  // 3. One unit of work: the row, then the passwords as bound parameters (the plain text
  //    never becomes part of a statement, so no log can hold it).
  TDkZenvaraGenelCmp *G = EFAyarG();
  TADConnection *C = D_Genel->Ana_DB;
  FSifreKomutlari.clear();
  // The row goes first: the statements below are UPDATEs, and for a new settings row they would
  // find nothing to change if it were not there yet. The TrsCommit after the loop completes the
  // work.
  G->TrsCommitA(C, {DataSet}, {}, true, false);
  try {
    for (const auto &[Kolon, Sifre] : std::as_const(FSifreler)) {
      TDkAdQuery Q;
      Q.SetConnection(C);
      // The query joins the connection's current transaction, so a rollback takes the password
      // writes back too.
      Q.SetTransaction(C->Transaction());
      // QString::arg replaces both places of %1. For PORTAL_PWD the statement reads UPDATE
      // EFATURA_AYAR SET PORTAL_PWD = ENDECRYPT(:PORTAL_PWD, 8), so column and parameter share one
      // name, and ParamByName(Kolon) finds it. There is no WHERE because the table has one row at
      // most.
      Q.SQL()->SetText(QStringLiteral("UPDATE EFATURA_AYAR SET %1 = ENDECRYPT(:%1, 8)").arg(Kolon));
      Q.ParamByName(Kolon)->SetAsString(Sifre);
      Q.ExecSQL();
      // Only the statement with its parameter name is recorded; the value bound to it is not part
      // of this text.
      FSifreKomutlari << Q.SQL()->Text().trimmed();
    }
    FSifreler.clear();
    G->TrsCommit(C);
  } catch (const std::exception &E) {
    // The message is copied before the rollback, and an error raised by the rollback itself is
    // swallowed, so the user sees the cause of the failed save and not a later consequence.
    const QString Mesaj = ExceptionMessage(E);
    try {
      G->TrsRollBack(C);
    } catch (const std::exception &) {
    }
    // The row returns to edit state so that the user can correct the input and save again. The
    // exception thrown next keeps TamamExecute from closing the card.
    if (DataSet->State() == dsBrowse)
      DataSet->Edit();
    throw Exception(Mesaj);
  }
}

// ---------------------------------------------------------------------------------------
// Integrator, templates and the connection test

void TK_EFaturaAyarF::EntegratorDuzeni() {
  // 1. The portal group's caption; no template name.
  GroupPortal->SetCaption(QStringLiteral("Portal"));
  LabelSablonAdi->SetVisible(false);
  DBComboEFATURA_XSLT_NAME->SetVisible(false);
  // 2. The chosen kind (1 when none).
  bool Sayi = false;
  // A value that is not a number, such as that of a row without an integrator, falls back to 1.
  // The page then looks as it does for the first integrator, but nothing is written to the field.
  int Kind = DBRadioGroupEntegrator->Value().toInt(&Sayi);
  if (!Sayi)
    Kind = 1;
  // 3. and 4. The company code for Digital Planet only; the template name for İzibiz.
  if (Kind == 1 || Kind == 2 || Kind == 3) {
    LabelFirmaKodu->SetVisible(Kind == 1);
    DBEditFIRMA_KODU->SetVisible(Kind == 1);
  }
  if (Kind == 3) {
    LabelSablonAdi->SetVisible(true);
    DBComboEFATURA_XSLT_NAME->SetVisible(true);
  }
}

void TK_EFaturaAyarF::SablonDurumu() {
  // "Yok" when no row holds the template (the table has one row at most).
  for (auto [Edit, Kolon] : {std::pair{ComboEditSablonDosyasi, "EFATURA_SABLON"},
                             std::pair{ComboEditSablonDosyasiEArsiv, "EFATURA_SABLON_EARSIV"}}) {
    // Asks the database, not Ayar_Ds, so the box tells what is stored and not what is pending. If
    // the query raises an Exception, the count stays 0 and the box reads "Yok".
    int Var = 0;
    try {
      Var = D_Genel->Ana_DB
                ->ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM EFATURA_AYAR WHERE %1 IS NOT NULL")
                                    .arg(QString::fromLatin1(Kolon)))
                .toInt();
    } catch (const Exception &) {
    }
    Edit->SetText(Var > 0 ? QStringLiteral("Var") : QStringLiteral("Yok"));
  }
}

void TK_EFaturaAyarF::SablonButonu(bool AEArsiv) {
  TDkZenvaraGenelCmp *G = EFAyarG();
  TEdit *Edit = AEArsiv ? ComboEditSablonDosyasiEArsiv : ComboEditSablonDosyasi;
  const QString Kolon = AEArsiv ? QStringLiteral("EFATURA_SABLON_EARSIV") : QStringLiteral("EFATURA_SABLON");
  // A guard whose destructor refreshes both boxes on every way out: success, an early return or an
  // exception. New exits therefore need no refresh of their own.
  struct TSonra {
    TK_EFaturaAyarF *F;
    ~TSonra() { F->SablonDurumu(); }
  } Sonra{this};
  // The text written by SablonDurumu decides what the button does: "Yok" loads a file, anything
  // else removes the stored template. Changing these words there means changing them here.
  if (Edit->Text() == QLatin1String("Yok")) {
    // 2. A file's bytes, compressed, through the normal save.
    if (ExecFileDialog(*OpenDialog1) != QDialog::Accepted || OpenDialog1->selectedFiles().isEmpty())
      return;
    auto *Alan = dynamic_cast<TBlobField *>(Ayar_Ds->FieldByName(Kolon));
    if (!Alan)
      return;
    G->GDBAddEditFile(OpenDialog1->selectedFiles().first(), QString(), Alan, Ayar_Ds->IsEmpty(), 0, true, QString(), 0,
                      false);
  } else {
    // 3. Removed on Yes.
    if (G->MesajYESNO(QStringLiteral("Şablon silinecek.\r\nDevam etmek istiyor musunuz?"), MB_DEFBUTTON2,
                      MB_ICONQUESTION) != mrYes)
      return;
    TADConnection *C = D_Genel->Ana_DB;
    // The removal is a transaction of its own, independent of "Tamam" and "Kapat". A failure is
    // rolled back and thrown on unchanged.
    G->TrsStart(C);
    try {
      C->ExecSQL(QStringLiteral("UPDATE EFATURA_AYAR SET %1 = NULL").arg(Kolon));
      G->TrsCommit(C);
    } catch (...) {
      G->TrsRollBack(C);
      throw;
    }
    // The row read again (the boxes keep what they hold), so that a later save does not
    // write the template back.
    if (Ayar_Ds->State() == dsBrowse) {
      // Reopening fires Ayar_DsAfterOpen, which overwrites both boxes and both old values, so all
      // four are saved here and put back afterwards. Example: with old text A and typed text B,
      // the reopen would set both to A and the typed password would be lost; restored, B still
      // differs from A and is written by the next save.
      const QString Portal = EditPortalPwd->Text(), Ws = EditWsPwd->Text();
      const QString EskiPortal = FOldPortalPwd, EskiWs = FOldWsPwd;
      Ayar_Ds->Close();
      Ayar_Ds->Open();
      FOldPortalPwd = EskiPortal;
      FOldWsPwd = EskiWs;
      EditPortalPwd->SetText(Portal);
      EditWsPwd->SetText(Ws);
    }
  }
  G->MesajBilgi(QStringLiteral("İşlem tamamlandı."), EFAyarMesajTipi(), Edit);
}

void TK_EFaturaAyarF::BaglantiTesti() {
  TDkZenvaraGenelCmp *G = EFAyarG();
  // 1. A pending edit is saved first.
  if (Ayar_Ds->State() == dsEdit || Ayar_Ds->State() == dsInsert)
    G->DsPost(Ayar_Ds);
  // 2. A component of its own with the saved settings.
  TDkOtherInformations Info;
  if (AnaF)
    AnaF->GetDkOtherInformations(Info);
  // A local object, gone when the method returns, so the test leaves the program-wide e-invoice
  // component with the settings it has.
  TDkEFatura_Otel EF(nullptr);
  EF.SetComponent(G, D_Genel->Ana_DB, Info);
  EF.LoadUserInfo();
  // 3. The client's own error when the login fails.
  if (EF.Integrator && EF.Integrator->Connect(true))
    G->MesajBilgi(QStringLiteral("Entegratör bağlantısı başarılı."), EFAyarMesajTipi(), DkSpeedButton21);
}

// ---------------------------------------------------------------------------------------
// The registered users

void TK_EFaturaAyarF::MukellefListesiYukle() {
  // 2. A pending edit of the list first.
  if (Mukellef_Q->State() == dsEdit || Mukellef_Q->State() == dsInsert)
    Mukellef_Q->Post();
  // 3. Every row, or the rows containing the text; the text is a parameter.
  const QString Ara = EditMukArama->Text().trimmed();
  // The statement is rebuilt from the start on a closed query, so the condition of an earlier
  // search cannot remain. Blank or space-only text leaves out the WHERE and loads all rows.
  Mukellef_Q->Close();
  Mukellef_Q->SQL()->Clear();
  Mukellef_Q->SQL()->Add(QStringLiteral("SELECT * FROM EFATURA_FIRMA"));
  if (!Ara.isEmpty()) {
    Mukellef_Q->SQL()->Add(QStringLiteral("WHERE VERGI_NO LIKE :ARA ESCAPE '!' OR TICARI_UNVANI LIKE :ARA ESCAPE '!' "
                                          "OR POSTA_KUTUSU LIKE :ARA ESCAPE '!'"));
    // :ARA occurs three times in the statement and is set once by name. The pattern is wrapped in
    // % signs, so the text may stand anywhere in the tax number, the title or the mailbox.
    Mukellef_Q->ParamByName(QStringLiteral("ARA"))->SetAsString(EFAyarIceren(Ara));
  }
  // 4. Reopened.
  Mukellef_Q->Open();
}

void TK_EFaturaAyarF::eFaturaMkellefListesiniGncelle1Click() {
  TDkZenvaraGenelCmp *G = EFAyarG();
  // 1. Not while the list thread runs.
  AnaF->GIBThreadStateControl();
  // 2. Due again from yesterday on; 3. the thread without waiting for its 15 minutes.
  TADConnection *C = D_Genel->Ana_DB;
  G->TrsStart(C);
  try {
    // The date is set to yesterday at 00:00 and passed as a bound value. It is committed before
    // the thread is started, so the thread can find it in the database.
    C->ExecSQL(QStringLiteral("UPDATE EFATURA_AYAR SET GUNCELLEME_TARIHI = ?"),
               {QDateTime(QDate::currentDate().addDays(-1), QTime(0, 0))});
    G->TrsCommit(C);
  } catch (...) {
    G->TrsRollBack(C);
    throw;
  }
  // Has to be reset before the thread is started, because it is what would otherwise hold the run
  // back.
  AnaF->CheckLastGIBApi = 0;
  AnaF->JvThreadGIB_Execute(false, false);
  // 4.
  G->MesajBilgi(QStringLiteral("İşlem tamamlandı.\r\nGüncelleme işlemine başlandı."), EFAyarMesajTipi(),
                eSistemButton);
}

void TK_EFaturaAyarF::eFaturaMkellefListesiniTemizleveGncelle1Click() {
  TDkZenvaraGenelCmp *G = EFAyarG();
  // 1. The warning; 2. not while the list thread runs.
  G->MesajBilgi(QStringLiteral("Veritabanının kararlı çalışması için bu işlemi gereksiz durumlarda kullanmayınız."),
                EFAyarMesajTipi(), eSistemButton);
  AnaF->GIBThreadStateControl();
  // 3. The list emptied and filled anew.
  G->FFormFiltreBasla(this, ActionList1, QString());
  try {
    TADConnection *C = D_Genel->Ana_DB;
    G->TrsStart(C);
    try {
      // Emptying the list and clearing the date share one transaction, so a failure cannot leave
      // an empty list that still counts as updated. Unlike the plain update, the date becomes NULL
      // here instead of yesterday.
      C->ExecSQL(QStringLiteral("DELETE FROM EFATURA_FIRMA"));
      C->ExecSQL(QStringLiteral("UPDATE EFATURA_AYAR SET GUNCELLEME_TARIHI = NULL"));
      G->TrsCommit(C);
    } catch (...) {
      G->TrsRollBack(C);
      throw;
    }
    // Reached only after the commit: if the delete fails, the counter keeps its value and the
    // thread is not started.
    G->GeneratorSetValue(C, QStringLiteral("EFATURA_FIRMA_SURUM_GEN"), QStringLiteral("1"));
    AnaF->CheckLastGIBApi = 0;
    AnaF->JvThreadGIB_Execute(false, false);
  } catch (...) {
    G->FFormFiltreBitir(this, ActionList1);
    throw;
  }
  G->FFormFiltreBitir(this, ActionList1);
  // 4.
  G->MesajBilgi(QStringLiteral("Güncelleme işlemine başlandı."), EFAyarMesajTipi(), eSistemButton);
}
