/*
 * Runs the entry card of one CEK_SENET record and its history rows in CEK_SENET_DT. EvrakAc loads
 * a record and Yenile then reads its history and passes the kind through TurDegisti and
 * DurumDegisti to ObjAyarla, so that lists and visible groups follow the data. A save goes through
 * BeforePost, which compares the old state with the new one and then has EntegrasyonAyarla make
 * the postings. Undoing the last move and deleting the document share SonHareketiGeriAl. Two flags
 * steer this: gEntegrasyonCalisiyor marks a save with postings, and CekSenetten marks an undo,
 * which skips most state rules and the postings.
 */
#include "misafira/accounting/K_CekSenetU.h"

#include "dklib/controls/DkDBEditU.h"
#include "dklib/controls/DkDBNavigatorU.h"
#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/general/DkMessagesU.h"
#include "dklib/navigation/DkProjeKisayolFormU.h"
#include "misafira/accounting/K_CariU.h"
#include "misafira/accounting/KayitKartiU.h"
#include "misafira/frontoffice/A_CariAraU.h"
#include "misafira/frontoffice/KartKontrolleriU.h"
#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/D_GenelU.h"
#include "misafira/shell/GenelU.h"
#include "misafira/shell/K_MesajU.h"
#include "misafira/shell/MuhasebeKodlariU.h"
#include "platform/db/DataSource.h"
#include "platform/db/Fields.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"

#include <QLineEdit>

#include <cmath>

using namespace KartKontrolleri;

TK_CekSenetF *K_CekSenetF = nullptr;

namespace {

TDkZenvaraGenelCmp *CsG() { return gDkZenvaraGenel; }
std::uint16_t CsTip() { return static_cast<std::uint16_t>(GenelMesajTipi); }
TField *CsAlan(TDataSet *D, const char *AAd) { return D->FieldByName(QString::fromLatin1(AAd)); }
bool CsIcinde(int AValue, std::initializer_list<int> AList) {
  for (int V : AList)
    if (V == AValue)
      return true;
  return false;
}
bool CsDuzenlemede(TDataSet *D) { return D->State() == dsEdit || D->State() == dsInsert; }
QString CsEksik(const QString &AAlan) { return CsG()->_(QStringLiteral("Eksik/Geçersiz bilgi girişi : ")) + AAlan; }
// The key after the two letters of a link ("CH123", "KH45"); 0 when there is none.
qint64 CsBagKodu(const QString &ABag) {
  // The two letters are cut off and the rest must be a whole number: "CH123" gives 123, while
  // "CH", an empty link or "CH12a" fails to convert and gives 0. Callers treat 0 as "no linked
  // posting" and leave the other tables alone.
  bool Tamam = false;
  const qint64 K = ABag.mid(2).trimmed().toLongLong(&Tamam);
  return Tamam ? K : 0;
}

} // namespace

// Olustur must run before the rest, because the access object takes over the CSDt_Ds it creates
// and the message handlers use the FKart it builds. The record is not opened here but when
// WM_DEFAULTAYARYUKLE arrives.
TK_CekSenetF::TK_CekSenetF(TComponent *AOwner) : TDkFormBaseF(AOwner) {
  SetName(QStringLiteral("K_CekSenetF"));
  SetCaption(QStringLiteral("Çek / Senet Girişi"));
  QFont F(QStringLiteral("Tahoma"));
  F.setPixelSize(11);
  setFont(F);
  SetClientWidth(700);
  SetClientHeight(560);
  Olustur();
  BeginLoading();
  EndLoading();
  // The card owns this object and lends it out through the global gCekSenetKarti, so the
  // destructor has to take the pointer back before the object dies.
  FErisim = std::make_unique<TCekSenetKartiErisim>();
  FErisim->CSDt_Ds = CSDt_Ds;
  gCekSenetKarti = FErisim.get();
  // The key of the record to open comes in through the global gKartBlKodu. It is copied and
  // cleared at once, so that a later opening does not pick up an old key. A key of 0 or less opens
  // the query with that key and then starts a new document.
  SetMessageHandler(WM_DEFAULTAYARYUKLE, [this](TMessage &) {
    const qint64 Kod = gKartBlKodu;
    gKartBlKodu = 0;
    EvrakAc(Kod);
    if (Kod <= 0 && D_Genel && D_Genel->Ana_DB->Connected())
      CekSenet_Ds->Insert();
  });
  // A request to show another record is dropped while this card is being edited, so typed data is
  // not replaced. The key is cleared even then.
  SetMessageHandler(WM_DATASETLOCATE, [this](TMessage &) {
    const qint64 Kod = gKartBlKodu;
    gKartBlKodu = 0;
    if (Kod > 0 && !FKart->Duzenleniyor())
      EvrakAc(Kod);
  });
  OnShow = [this](TObject *) {
    TDkGenelCmp::SetFocus(DBEditTARIHI);
  };
  OnCloseQuery = [this](TObject *, bool &CanClose) { CanClose = FKart->KapanabilirMi(); };
  // gEntegrasyonCalisiyor is shared beyond this form. If it stayed set after closing, BeforePost
  // of the next card would refuse to save.
  OnClose = [this](TObject *, TCloseAction &Action) {
    gEntegrasyonCalisiyor = false;
    KartKapandi(this, K_CekSenetF, Action);
  };
}

TK_CekSenetF::~TK_CekSenetF() {
  // Both pointers are cleared only when they still point to this instance, so a newer card that
  // has already registered itself keeps its entry.
  if (gCekSenetKarti == FErisim.get())
    gCekSenetKarti = nullptr;
  if (K_CekSenetF == this)
    K_CekSenetF = nullptr;
}

// Builds the whole card in code. The order matters where one part uses another: the datasets come
// before the controls bound to them, and TKayitKarti comes last because it takes the dataset and
// the navigator.
void TK_CekSenetF::Olustur() {
  // 1. The document and its history.
  CekSenet_Ds = KartSorgusu(this, "CekSenet_Ds", QStringLiteral("SELECT * FROM CEK_SENET WHERE BLKODU=:PARAM1"));
  CekSenet_S = new TDataSource(this);
  CekSenet_S->SetName(QStringLiteral("CekSenet_S"));
  CekSenet_S->SetDataSet(CekSenet_Ds);
  CSDt_Ds = KartSorgusu(this, "CSDt_Ds",
                        QStringLiteral("SELECT * FROM CEK_SENET_DT WHERE BLCSKODU=:PARAM1 ORDER BY BLKODU"));
  CSDt_S = new TDataSource(this);
  CSDt_S->SetName(QStringLiteral("CSDt_S"));
  CSDt_S->SetDataSet(CSDt_Ds);
  // History rows come only from the posting rules during a save.
  CSDt_Ds->BeforeInsert = [](TDataSet *) {
    // The flag is set in BeforePost of the document just before EntegrasyonAyarla runs, so an
    // insert started from the grid or from other code ends in a silent Abort.
    if (!gEntegrasyonCalisiyor)
      Abort();
  };
  // Fills only what the posting rules left empty. The link BLCSKODU is copied from the open
  // document, which is why the document's BeforePost must have given it a BLKODU before the
  // postings start.
  CSDt_Ds->BeforePost = [this](TDataSet *D) {
    if (CsAlan(D, "BLKODU")->IsNull())
      CsAlan(D, "BLKODU")->SetAsLargeInt(D_Genel->IslemKodu(QStringLiteral("CEK_SENET_DT_GEN")));
    if (CsAlan(D, "BLCSKODU")->IsNull())
      CsAlan(D, "BLCSKODU")->SetAsLargeInt(CsAlan(CekSenet_Ds, "BLKODU")->AsLargeInt());
    if (CsAlan(D, "TARIHI")->IsNull())
      CsAlan(D, "TARIHI")->SetAsDateTime(CsG()->ServerDate);
  };
  CSDt_Ds->AfterPost = [](TDataSet *D) { D_Genel->MuhasebeKaydet(D); };
  CSDt_Ds->AfterDelete = [](TDataSet *D) { D_Genel->MuhasebeKaydet(D); };
  CSDt_Ds->AfterCancel = [](TDataSet *D) { CsG()->TrsRollbackA({D}); };

  // 2. The actions.
  ActionKS = new TActionList(this);
  ActionKS->SetName(QStringLiteral("ActionKS"));
  CariyiAc = Aksiyon(ActionKS, "CariyiAc", QStringLiteral("Cariyi Aç"), QStringLiteral("F9"), [this] { CariyiAcExecute(); });
  CariyiAc->SetHint(QStringLiteral("Cari kartını aç"));
  Kisayollar = Aksiyon(ActionKS, "Kisayollar", QStringLiteral("Kısayollar"), QStringLiteral("F12"), [this] {
    if (DkPKF)
      DkPKF->ExecuteKisayolFom(ActionKS);
  });
  Kapat = Aksiyon(ActionKS, "Kapat", QStringLiteral("Kapat"), QStringLiteral("Esc"), [this] { Close(); });
  // CekSenetDtSil removes the newest history row whatever row is selected in the grid, unlike the
  // two actions below, which work on the current row.
  SonIslemiSil = Aksiyon(ActionKS, "SonIslemiSil", QStringLiteral("Son yapılan işlemi sil"), QStringLiteral("Shift+F3"),
                         [this] { CekSenetDtSil(); });
  AciklamaGir = Aksiyon(ActionKS, "AciklamaGir", QStringLiteral("Aktif satıra açıklama gir"), QString(),
                        [this] { AciklamaGirExecute(); });
  TarihDegistir = Aksiyon(ActionKS, "TarihDegistir", QStringLiteral("Aktif satırın işlem tarihini değiştir"), QString(),
                          [this] { TarihDegistirExecute(); });
  std::tie(DsPrior, DsNext, DsInsert, DsDelete, DsPost, DsCancel, DsRefresh) =
      KayitAksiyonlari(ActionKS, DBNavigator1, false, QStringLiteral("PgUp"), QStringLiteral("PgDown"));

  // 3. Header, tool buttons, navigator.
  DkFormHeader1 = Baslik(this, QStringLiteral("Çek / Senet Girişi"));
  auto *PanelUst = Panel(this, this, "PanelUst", alTop, 34);
  btnCariyiAc = Buton(this, PanelUst, "btnCariyiAc", QString(), 8, 4, 100);
  btnCariyiAc->SetAction(CariyiAc);
  btnKisayollar = Buton(this, PanelUst, "btnKisayollar", QString(), 114, 4, 100);
  btnKisayollar->SetAction(Kisayollar);
  btnKapat = Buton(this, PanelUst, "btnKapat", QString(), 592, 4, 100);
  btnKapat->SetAction(Kapat);
  auto *PanelNav = Panel(this, this, "PanelNav", alBottom, 32);
  DBNavigator1 = Gezgin(this, PanelNav, CekSenet_S, QStringLiteral("CEK_SENET"), QStringLiteral("BLKODU"),
                        NavBtn(nbPrior) | NavBtn(nbNext) | NavBtn(nbInsert) | NavBtn(nbDelete) | NavBtn(nbPost) |
                            NavBtn(nbCancel) | NavBtn(nbRefresh));
  DBNavigator1->SetDk_PriorControl(DsPrior);
  DBNavigator1->SetDk_NextControl(DsNext);

  // 4. The pages.
  PageControl1 = new TPageControl(this);
  PageControl1->SetName(QStringLiteral("PageControl1"));
  PageControl1->SetParent(this);
  PageControl1->SetAlign(alClient);
  TabEvrak = new TTabSheet(this);
  TabEvrak->SetName(QStringLiteral("TabEvrak"));
  TabEvrak->SetCaption(QStringLiteral("Evrak Bilgileri"));
  TabEvrak->SetPageControl(PageControl1);
  TabEk = new TTabSheet(this);
  TabEk->SetName(QStringLiteral("TabEk"));
  TabEk->SetCaption(QStringLiteral("Ek Bilgiler"));
  TabEk->SetPageControl(PageControl1);
  PageControl1->SetActivePage(TabEvrak);

  // From here on S, P and Y are shared by all the control calls. L1 and E1 are the label and edit
  // positions of the left column, L2 and E2 those of the right one. The "Y += D" in the first call
  // of a row moves down 26 pixels, from 8 to 34 to 60, so reordering those calls shifts everything
  // below them.
  TDataSource *S = CekSenet_S;
  QWidget *P = TabEvrak;
  const int L1 = 8, E1 = 110, L2 = 350, E2 = 460, D = 26;
  int Y = 8;
  Etiket(this, P, QStringLiteral("Bilg.Kodu"), L1, Y, 100);
  DBEditBLKODU = DBEdit(this, P, "DBEditBLKODU", S, "BLKODU", E1, Y, 100);
  DBEditBLKODU->SetReadOnly(true);
  Etiket(this, P, QStringLiteral("Evrak Türü"), L2, Y, 100);
  // The captions and the codes are parallel lists: the entry at one index of Turler belongs to the
  // code at the same index of TurKodlari. OnChange and TurDegisti translate between them through
  // Values.
  QStringList Turler, TurKodlari;
  for (const auto &K : MuhasebeKodlari::EvrakTurleri()) {
    Turler << K.second;
    TurKodlari << QString::number(K.first);
  }
  DBComboEVRAK_TURU = DBComboBox(this, P, "DBComboEVRAK_TURU", S, "EVRAK_TURU", Turler, TurKodlari, E2, Y, 220);
  // FAyarlaniyor is set while TurDegisti moves the combos itself, so that this handler does not
  // run back into it. The kind can change only on a new document, since the states and postings of
  // a saved one depend on it.
  DBComboEVRAK_TURU->OnChange = [this](TObject *) {
    if (FAyarlaniyor || DBComboEVRAK_TURU->ItemIndex() < 0 || CekSenet_Ds->State() != dsInsert)
      return;
    const int Tur = DBComboEVRAK_TURU->Values().Strings(DBComboEVRAK_TURU->ItemIndex()).toInt();
    CsAlan(CekSenet_Ds, "EVRAK_TURU")->SetAsInteger(Tur);
    TurDegisti(Tur);
  };
  Etiket(this, P, QStringLiteral("Kayıt Tarihi"), L1, Y += D, 100);
  DBEditTARIHI = DBEdit(this, P, "DBEditTARIHI", S, "TARIHI", E1, Y, 100);
  Etiket(this, P, QStringLiteral("Evrak Durumu"), L2, Y, 100);
  DBComboEVRAK_DURUMU = DBComboBox(this, P, "DBComboEVRAK_DURUMU", S, "EVRAK_DURUMU", {}, {}, E2, Y, 220);
  // Unlike the kind, the state may change in an edit too. The choice is written to the field at
  // once, because DurumDegisti reads the field and not the combo. Whether the move is allowed is
  // decided later, in BeforePost.
  DBComboEVRAK_DURUMU->OnChange = [this](TObject *) {
    if (FAyarlaniyor || DBComboEVRAK_DURUMU->ItemIndex() < 0 || !CsDuzenlemede(CekSenet_Ds))
      return;
    CsAlan(CekSenet_Ds, "EVRAK_DURUMU")
        ->SetAsInteger(DBComboEVRAK_DURUMU->Values().Strings(DBComboEVRAK_DURUMU->ItemIndex()).toInt());
    DurumDegisti();
  };
  Etiket(this, P, QStringLiteral("Vade Tarihi"), L1, Y += D, 100);
  DBEditVADESI = DBEdit(this, P, "DBEditVADESI", S, "VADESI", E1, Y, 100);
  Etiket(this, P, QStringLiteral("Evrak No"), L2, Y, 100);
  DBEditEVRAK_NO = DBEdit(this, P, "DBEditEVRAK_NO", S, "EVRAK_NO", E2, Y, 220);
  Etiket(this, P, QStringLiteral("Vade Günü"), L1, Y += D, 100);
  LabelVADE_GUNU1 = Etiket(this, P, QString(), E1, Y, 60);
  Etiket(this, P, QStringLiteral("Kalan Vade"), 180, Y, 70);
  LabelVADE_GUNU2 = Etiket(this, P, QString(), 254, Y, 60);
  Etiket(this, P, QStringLiteral("Ait Olduğu Banka"), L2, Y, 100);
  DBEditEVRAK_BANKA = DBEdit(this, P, "DBEditEVRAK_BANKA", S, "EVRAK_BANKA", E2, Y, 220);
  LabelKESIDE_YERI = Etiket(this, P, QStringLiteral("Keşide Yeri"), L1, Y += D, 100);
  DBEditKESIDE_YERI = DBEdit(this, P, "DBEditKESIDE_YERI", S, "KESIDE_YERI", E1, Y, 220);
  Etiket(this, P, QStringLiteral("Banka Şubesi"), L2, Y, 100);
  DBEditBANKA_SUBESI = DBEdit(this, P, "DBEditBANKA_SUBESI", S, "BANKA_SUBESI", E2, Y, 220);
  Etiket(this, P, QStringLiteral("Çek Tutarı"), L1, Y += D, 100);
  DBEditTUTARI = DBEdit(this, P, "DBEditTUTARI", S, "TUTARI", E1, Y, 140);
  // The currency symbol of the settings record beside the amount.
  LabelPARASIMGE = Etiket(this, P,
                          D_Genel && D_Genel->Ayar_Ds && D_Genel->Ayar_Ds->Active()
                              ? D_Genel->Ayar_Ds->FieldByName(QStringLiteral("PARASIMGE"))->AsString()
                              : QString(),
                          E1 + 144, Y, 40);
  Etiket(this, P, QStringLiteral("Banka Hesap No"), L2, Y, 100);
  DBEditBANKA_HESAPNO = DBEdit(this, P, "DBEditBANKA_HESAPNO", S, "BANKA_HESAPNO", E2, Y, 220);
  Etiket(this, P, QStringLiteral("Özel Kodu"), L1, Y += D, 100);
  DBEditOZEL_KODU = DBEdit(this, P, "DBEditOZEL_KODU", S, "OZEL_KODU", E1, Y, 192);
  // The values already used in the column.
  btnOzelKodu = Buton(this, P, "btnOzelKodu", QStringLiteral("..."), E1 + 194, Y, 26, 22);
  btnOzelKodu->OnClick = [this](TObject *) {
    Genel::OzelKodSec(this, CekSenet_Ds, QStringLiteral("CEK_SENET"), DBEditOZEL_KODU, QStringLiteral("OZEL_KODU"), QString());
  };
  Etiket(this, P, QStringLiteral("Ödendiği Tarih"), L2, Y, 100);
  DBEditODEME_TARIHI = DBEdit(this, P, "DBEditODEME_TARIHI", S, "ODEME_TARIHI", E2, Y, 120);
  DBCheckBox(this, P, "DBCheckPROTESTO_OLDU", S, "PROTESTO_OLDU", QStringLiteral("Protesto Oldu"), L1, Y += D, 200);
  GroupBanka = Grup(this, P, "GroupBanka", QStringLiteral("Banka Seçimi"), L1, Y += D, 672, 50);
  Etiket(this, GroupBanka, QStringLiteral("Banka Adı"), 10, 18, 90);
  DBComboBANKA_ADI = DBComboBox(this, GroupBanka, "DBComboBANKA_ADI", S, "BANKA_ADI", {}, {}, 102, 18, 320);
  DBComboBANKA_ADI->SetEnableValues(false);
  // The list is read again on each entry into the combo, so banks added meanwhile appear. The
  // empty first item lets the user clear the choice.
  DBComboBANKA_ADI->OnEnter = [this](TObject *) {
    QStringList L{QString()};
    TDkAdQuery Q(nullptr);
    Q.SetConnection(D_Genel->Ana_DB);
    Q.SetTransaction(D_Genel->Ana_TR);
    Q.SQL()->SetText(QStringLiteral("SELECT BANKA_ADI ||' '|| BANKA_SUBEKODU FROM BANKA_ADI ORDER BY BANKA_ADI"));
    Q.Open();
    for (; !Q.Eof(); Q.Next())
      L << Q.Fields()[0]->AsString();
    DBComboBANKA_ADI->Items().Assign(L);
  };
  GroupIslem = Grup(this, P, "GroupIslem", QStringLiteral("Çek İşlemleri"), L1, Y += 54, 672, 150);
  DBGridDT = new TDKRXDBGrid(this);
  DBGridDT->SetName(QStringLiteral("DBGridDT"));
  DBGridDT->SetParent(GroupIslem);
  DBGridDT->SetBounds(6, 16, 560, 128);
  DBGridDT->SetReadOnly(true);
  // Editing is taken out of the options and whole-row selection added. The row stays selectable
  // because the description and date actions take the current row of CSDt_Ds as their target.
  DBGridDT->SetOptions((DBGridDT->Options() & ~dgEditing) | dgRowSelect);
  const struct {
    const char *Alan, *Baslik;
    int Genislik;
  } Kolonlar[] = {{"TARIHI", "İşlem Tarihi", 70},     {"ISLEM_TIPI", "İşlem Tipi", 120}, {"ISLEM_KODU", "Cari Kodu", 70},
                  {"TICARI_UNVANI", "Ticari Ünvani", 110}, {"EVRAK_NO", "Evrak No", 70},  {"ACIKLAMA", "Açıklama", 100},
                  {"BAG_NO", "Bağ.No", 60}};
  for (const auto &K : Kolonlar) {
    TColumn *C = DBGridDT->Columns().Add();
    C->SetFieldName(QString::fromLatin1(K.Alan));
    C->Title().SetCaption(QString::fromUtf8(K.Baslik));
    C->SetWidth(K.Genislik);
  }
  DBGridDT->SetDataSource(CSDt_S);
  btnSonIslemiSil = Buton(this, GroupIslem, "btnSonIslemiSil", QStringLiteral("Sil"), 572, 16, 94);
  btnSonIslemiSil->SetAction(SonIslemiSil);
  btnSonIslemiSil->SetCaption(QStringLiteral("Son İşlemi Sil"));
  btnAciklamaGir = Buton(this, GroupIslem, "btnAciklamaGir", QStringLiteral("Açıklama"), 572, 48, 94);
  btnAciklamaGir->SetAction(AciklamaGir);
  btnAciklamaGir->SetCaption(QStringLiteral("Açıklama Gir"));
  btnTarihDegistir = Buton(this, GroupIslem, "btnTarihDegistir", QStringLiteral("Tarih"), 572, 80, 94);
  btnTarihDegistir->SetAction(TarihDegistir);
  btnTarihDegistir->SetCaption(QStringLiteral("Tarih Değiştir"));

  // "Ek Bilgiler": guarantor, principal debtor, endorsements, notes.
  P = TabEk;
  GroupKefil = Grup(this, P, "GroupKefil", QStringLiteral("Kefil Bilgileri"), L1, 8, 330, 186);
  Y = 18;
  for (auto [Ad, Alan, Baslik] : {std::tuple{"DBEditKEFIL_ADI", "KEFIL_ADI", "Adı"},
                                   std::tuple{"DBEditKEFIL_SOYADI", "KEFIL_SOYADI", "Soyadı"},
                                   std::tuple{"DBEditKEFIL_VERGI_DR", "KEFIL_VERGI_DR", "Vergi Dairesi"},
                                   std::tuple{"DBEditKEFIL_VERGI_NO", "KEFIL_VERGI_NO", "Vergi No"},
                                   std::tuple{"DBEditKEFIL_TELEFON", "KEFIL_TELEFON", "Telefon"},
                                   std::tuple{"DBEditKEFIL_ADRESI", "KEFIL_ADRESI", "Adresi"}}) {
    Etiket(this, GroupKefil, QString::fromUtf8(Baslik), 8, Y, 90);
    DBEdit(this, GroupKefil, Ad, S, Alan, 100, Y, 220);
    Y += D;
  }
  GroupODKS = Grup(this, P, "GroupODKS", QStringLiteral("Asıl Borçlu"), 346, 8, 330, 186);
  Y = 18;
  Etiket(this, GroupODKS, QStringLiteral("Cari Kodu"), 8, Y, 90);
  // The code is read-only here and is filled by the picker below, together with the debtor's name,
  // phone and address. Those other fields remain open for typing.
  DBEdit(this, GroupODKS, "DBEditODKS_CARIKODU", S, "ODKS_CARIKODU", 100, Y, 190)->SetReadOnly(true);
  btnODKS = Buton(this, GroupODKS, "btnODKS", QStringLiteral("..."), 294, Y, 26, 22);
  btnODKS->OnClick = [this](TObject *) {
    // The picker answers through the global SecilenBlKodu. It is cleared before the dialog, so
    // that leaving without a choice reads as 0, and again after it, so that the next caller does
    // not find this choice.
    SecilenBlKodu = 0;
    Genel::FormAcModal(A_CariAraF, true);
    const qint64 Kod = static_cast<qint64>(SecilenBlKodu);
    SecilenBlKodu = 0;
    if (Kod <= 0)
      return;
    TDkAdQuery Q(nullptr);
    Q.SetConnection(D_Genel->Ana_DB);
    Q.SetTransaction(D_Genel->Ana_TR);
    Q.SQL()->SetText(QStringLiteral("SELECT * FROM CARI WHERE BLKODU=:K"));
    Q.ParamByName(QStringLiteral("K"))->SetAsLargeInt(Kod);
    Q.Open();
    if (Q.IsEmpty())
      return;
    // The account is copied into the document, so the document must be in edit state first. Edit
    // goes through BeforeEdit, whose state rules can refuse it before any field is touched.
    if (!CsDuzenlemede(CekSenet_Ds))
      CekSenet_Ds->Edit();
    // The texts are copies, not a link: later changes in the CARI record do not reach this
    // document. Each one is cut to the size of its target field, because the columns of the two
    // tables need not be equally long.
    for (auto [Hedef, Kaynak] : {std::pair{"ODKS_CARIKODU", "CARIKODU"}, std::pair{"ODKS_ADI", "ADI"},
                                 std::pair{"ODKS_SOYADI", "SOYADI"}, std::pair{"ODKS_UNVANI", "UNVANI"},
                                 std::pair{"ODKS_TEL", "TEL1"}})
      CsAlan(CekSenet_Ds, Hedef)->SetAsString(CsAlan(&Q, Kaynak)->AsString().left(CsAlan(CekSenet_Ds, Hedef)->Size));
    // Street, district and city go into one field in that order, joined by blanks. The cut to the
    // field size comes last, so an overlong address loses its end, the city first.
    QStringList Adres;
    for (const char *A : {"ADRES", "ILCE", "IL"})
      Adres << CsAlan(&Q, A)->AsString().trimmed();
    CsAlan(CekSenet_Ds, "ODKS_ADRESI")
        ->SetAsString(Adres.join(QLatin1Char(' ')).trimmed().left(CsAlan(CekSenet_Ds, "ODKS_ADRESI")->Size));
  };
  Y += D;
  for (auto [Ad, Alan, Baslik] : {std::tuple{"DBEditODKS_ADI", "ODKS_ADI", "Adı"},
                                   std::tuple{"DBEditODKS_SOYADI", "ODKS_SOYADI", "Soyadı"},
                                   std::tuple{"DBEditODKS_UNVANI", "ODKS_UNVANI", "Ünvanı"},
                                   std::tuple{"DBEditODKS_TEL", "ODKS_TEL", "Telefon"},
                                   std::tuple{"DBEditODKS_ADRESI", "ODKS_ADRESI", "Adresi"}}) {
    Etiket(this, GroupODKS, QString::fromUtf8(Baslik), 8, Y, 90);
    DBEdit(this, GroupODKS, Ad, S, Alan, 100, Y, 220);
    Y += D;
  }
  GroupCiro = Grup(this, P, "GroupCiro", QStringLiteral("Ciro Bilgileri"), L1, 200, 668, 76);
  Etiket(this, GroupCiro, QStringLiteral("Ciro-1"), 8, 18, 90);
  DBEdit(this, GroupCiro, "DBEditCIRO1", S, "CIRO1", 100, 18, 540);
  Etiket(this, GroupCiro, QStringLiteral("Ciro-2"), 8, 44, 90);
  DBEdit(this, GroupCiro, "DBEditCIRO2", S, "CIRO2", 100, 44, 540);
  auto *GroupNot = Grup(this, P, "GroupNot", QStringLiteral("Notlar"), L1, 282, 668, 76);
  DBEdit(this, GroupNot, "DBEditNOT1", S, "NOT1", 10, 18, 640);
  DBEdit(this, GroupNot, "DBEditNOT2", S, "NOT2", 10, 44, 640);

  // 5. The frame with the card's rules.
  TKayitKarti::TKurallar K;
  // A new document starts as kind 1. The field is set before TurDegisti because ObjAyarla reads
  // the kind from the record, and TurDegisti then sets the state to 11. The focus moves only if
  // the edit is already visible, since the first insert can come before the form is shown.
  K.AfterInsert = [this](TDataSet *D) {
    CsAlan(D, "EVRAK_TURU")->SetAsInteger(1);
    CsAlan(D, "PROTESTO_OLDU")->SetAsString(QStringLiteral("0"));
    TurDegisti(1);
    if (DBEditVADESI->isVisible())
      DBEditVADESI->setFocus();
  };
  K.BeforeEdit = [this](TDataSet *D) { BeforeEdit(D); };
  K.BeforePost = [this](TDataSet *D) { BeforePost(D); };
  K.Silinebilir = [this](TDataSet *D) { Silinebilir(D); };
  K.Siliniyor = [this](TDataSet *D) { Siliniyor(D); };
  K.Yenile = [this](TDataSet *) { Yenile(); };
  // TKayitKarti takes over the rules in K and calls them around insert, edit, post and delete. The
  // rule set must therefore be complete before it is moved in here.
  FKart = std::make_unique<TKayitKarti>(this, CekSenet_Ds, DBNavigator1, QStringLiteral("CEKSENET"),
                                        QStringLiteral("TARIHI"), std::move(K));
  EnterIleIlerle(this);
  // The apostrophe is never typed into the card's edits.
  TKeyPressEvent Ileri = OnKeyPress;
  // The handler that was set before is kept in Ileri and called for all other keys, so this filter
  // must be installed after EnterIleIlerle. A swallowed apostrophe is turned into a null character
  // and is not passed on.
  OnKeyPress = [this, Ileri](TObject *ASender, QChar &Key) {
    if (Key == QLatin1Char('\'') && qobject_cast<QLineEdit *>(focusWidget())) {
      Key = QChar(0);
      return;
    }
    if (Ileri)
      Ileri(ASender, Key);
  };
}

// Does nothing without a database connection. A key that matches no record leaves an open but
// empty dataset, and Yenile then closes the history and empties the day labels.
void TK_CekSenetF::EvrakAc(qint64 ABlKodu) {
  if (!D_Genel || !D_Genel->Ana_DB->Connected())
    return;
  CsG()->DataSetAcInt(CekSenet_Ds, {QVariant(static_cast<qlonglong>(ABlKodu))});
  // The amount in the program's amount format.
  TDkGenelCmp::FieldHassAyarla({CsAlan(CekSenet_Ds, "TUTARI")}, TutarFormati, TutarEditFormati);
  Yenile();
}

// Gives the state as stored before the current edit: if 12 is saved and the user picks 13, this
// returns 12 while the field reads 13. A new document, or one without an old value, gives 0, which
// matches none of the move rules in BeforePost.
int TK_CekSenetF::EskiDurum() const {
  TField *F = CsAlan(CekSenet_Ds, "EVRAK_DURUMU");
  if (CekSenet_Ds->State() == dsInsert || VarIsClear(F->OldValue()))
    return 0;
  return VarToStr(F->OldValue()).toInt();
}

// Brings history, combos, groups and day labels in line with the record.
void TK_CekSenetF::Yenile() {
  if (!CekSenet_Ds->Active())
    return;
  // 1. The history of the document, the combos by state.
  const qint64 Kod = CsAlan(CekSenet_Ds, "BLKODU")->AsLargeInt();
  // A new document has no key until BeforePost assigns one, so its history is closed rather than
  // left showing the rows of the previous document.
  if (Kod > 0)
    CsG()->DataSetAcInt(CSDt_Ds, {QVariant(static_cast<qlonglong>(Kod))});
  else
    CSDt_Ds->Close();
  // The two combos are enabled in turn: the kind only while inserting, the state only afterwards.
  // A new document thus always enters through the first state of its kind.
  const bool Ekleme = CekSenet_Ds->State() == dsInsert;
  DBComboEVRAK_TURU->SetEnabled(Ekleme);
  DBComboEVRAK_DURUMU->SetEnabled(!Ekleme);
  TurDegisti(CsAlan(CekSenet_Ds, "EVRAK_TURU")->AsInteger());
  HesapliAlanlar();
  // BeforePost leaves the flag set after successful postings, because the save is still under way.
  // It is released here once the record is back in browse state, which opens the way for the next
  // save.
  if (CekSenet_Ds->State() == dsBrowse)
    gEntegrasyonCalisiyor = false;
}

// The tens digit of a state code is its kind, so integer division sorts the states: 31 / 10 gives
// 3 and belongs to kind 3, while 27 belongs to kind 2. With a kind of 0 the list stays empty.
void TK_CekSenetF::TurDegisti(int ATur) {
  // 2. The states of the kind; a new document starts in its first.
  FAyarlaniyor = true;
  QStringList Adlar, Kodlar;
  for (const auto &K : MuhasebeKodlari::EvrakDurumlari())
    if (ATur > 0 && K.first / 10 == ATur) {
      Adlar << K.second;
      Kodlar << QString::number(K.first);
    }
  DBComboEVRAK_DURUMU->Items().Assign(Adlar);
  DBComboEVRAK_DURUMU->Values().Assign(Kodlar);
  // Only a new document gets its state set here, for kind 4 the value 4 * 10 + 1 = 41. In browse
  // or edit state the stored value must survive, because Yenile and the undo also call this
  // method.
  if (CekSenet_Ds->State() == dsInsert && ATur > 0)
    CsAlan(CekSenet_Ds, "EVRAK_DURUMU")->SetAsInteger(ATur * 10 + 1);
  // A state that is not in the list of this kind gives -1, which leaves the combo without a
  // selection and does not alter the field.
  const int Yer = Kodlar.indexOf(CsAlan(CekSenet_Ds, "EVRAK_DURUMU")->AsString());
  DBComboEVRAK_DURUMU->SetItemIndex(Yer);
  const int TurYeri = DBComboEVRAK_TURU->Values().IndexOf(QString::number(ATur));
  DBComboEVRAK_TURU->SetItemIndex(TurYeri);
  // The guard is lifted before DurumDegisti, so a later choice by the user reaches the OnChange
  // handlers again.
  FAyarlaniyor = false;
  DurumDegisti();
}

void TK_CekSenetF::DurumDegisti() { ObjAyarla(); }

// Works from the fields of the record, so callers must write kind and state before calling it. An
// empty record, with kind 0, leaves the layout as it was.
void TK_CekSenetF::ObjAyarla() {
  if (!CekSenet_Ds->Active())
    return;
  const int Tur = CsAlan(CekSenet_Ds, "EVRAK_TURU")->AsInteger();
  const int Durum = CsAlan(CekSenet_Ds, "EVRAK_DURUMU")->AsInteger();
  if (Tur <= 0)
    return;
  // Kind 3 shows the bank group in every state, the others only in the listed ones. For example,
  // state 11 hides it and 12 shows it. BeforePost tests this visibility when it asks for the bank
  // name, so a change to the list also changes what a save demands.
  GroupBanka->SetVisible(Tur == 3 || CsIcinde(Durum, {12, 16, 17, 22, 27, 42}));
  const bool Musteri = Tur == 1 || Tur == 2;
  GroupKefil->SetVisible(Musteri);
  GroupODKS->SetVisible(Musteri);
  GroupCiro->SetVisible(Musteri);
  LabelKESIDE_YERI->SetCaption(Tur == 1 || Tur == 3 ? QStringLiteral("Keşide Yeri") : QStringLiteral("Mahkeme Yeri"));
}

void TK_CekSenetF::HesapliAlanlar() {
  // Days from registration to due, and the days left for an open document.
  TField *Vade = CsAlan(CekSenet_Ds, "VADESI");
  if (Vade->IsNull() || CekSenet_Ds->IsEmpty()) {
    LabelVADE_GUNU1->SetCaption(QString());
    LabelVADE_GUNU2->SetCaption(QString());
    return;
  }
  const double V = std::floor(Vade->AsDateTime());
  LabelVADE_GUNU1->SetCaption(QString::number(static_cast<qint64>(V - std::floor(CsAlan(CekSenet_Ds, "TARIHI")->AsDateTime()))));
  const int Durum = CsAlan(CekSenet_Ds, "EVRAK_DURUMU")->AsInteger();
  const qint64 Kalan = CsIcinde(Durum, {11, 12, 16, 21, 22, 31, 41})
                           ? static_cast<qint64>(V - std::floor(CsG()->ServerDate))
                           : 0;
  LabelVADE_GUNU2->SetCaption(QString::number(Kalan));
}

// Decides by the stored state whether an edit may start. Documents of a customer kind pass in 11,
// 12, 14 and 17 and in the matching 20s, the others only in 31 and 41, so a document in 13 is
// refused. The undo sets CekSenetten to get past this, because it must also reopen documents in
// the closed states.
void TK_CekSenetF::BeforeEdit(TDataSet *D) {
  if (CekSenetten)
    return;
  const int Tur = CsAlan(D, "EVRAK_TURU")->AsInteger(), Durum = CsAlan(D, "EVRAK_DURUMU")->AsInteger();
  if (MuhasebeKodlari::MusteriEvragiMi(Tur))
    CsG()->MesajBilgiExit(!CsIcinde(Durum, {11, 12, 14, 17, 21, 22, 24, 27}),
                          CsG()->_(QStringLiteral("\"Portföy\" durumunda olmayan evrakta düzenleme yapılamaz.")), CsTip(),
                          DBNavigator1);
  else
    CsG()->MesajBilgiExit(!CsIcinde(Durum, {31, 41}),
                          CsG()->_(QStringLiteral("\"Ödenmedi\" durumunda olmayan evrakta düzenleme yapılamaz.")),
                          CsTip(), DBNavigator1);
}

// Checks the move and the data, assigns key and number, and makes the postings last, so that a
// refused save has not posted anything. The first argument of each MesajBilgiExit call is the
// condition that refuses the save.
void TK_CekSenetF::BeforePost(TDataSet *D) {
  TDkZenvaraGenelCmp *G = CsG();
  const int Eski = EskiDurum(), Yeni = CsAlan(D, "EVRAK_DURUMU")->AsInteger();
  // 1. The moves out of the bank.
  if (!CekSenetten) {
    // The rule looks at the old state, and 12 and 22 are not among the allowed targets. An edit
    // that leaves such a document in its state is therefore refused as well. The undo skips this
    // block because it may return to states that a normal move cannot reach.
    if (Eski == 12 || Eski == 22)
      G->MesajBilgiExit(!CsIcinde(Yeni, {11, 13, 17, 21, 23, 27}),
                        G->_(QStringLiteral("Bankada olan evrak üzerinde yalnızca Tahsil veya Portföy işlemi yapılabilir.")),
                        CsTip(), DBNavigator1);
    if (Eski == 17 || Eski == 27)
      G->MesajBilgiExit(!CsIcinde(Yeni, {11, 21}),
                        G->_(QStringLiteral("Banka tahsilinde olan evrak üzerinde yalnızca Portföy işlemi yapılabilir.")),
                        CsTip(), DBNavigator1);
  }
  // 2. Missing data.
  auto Tarihsiz = [](TField *F) { return F->IsNull() || F->AsDateTime() <= 0; };
  G->MesajBilgiExit(Tarihsiz(CsAlan(D, "VADESI")), CsEksik(QStringLiteral("Vade Tarihi")), CsTip(), DBEditVADESI);
  G->MesajBilgiExit(Tarihsiz(CsAlan(D, "TARIHI")), CsEksik(QStringLiteral("Kayıt Tarihi")), CsTip(), DBEditTARIHI);
  // Zero and negative amounts are refused like an empty one.
  G->MesajBilgiExit(!(CsAlan(D, "TUTARI")->AsFloat() > 0), CsEksik(QStringLiteral("Tutarı")), CsTip(), DBEditTUTARI);
  G->MesajBilgiExit(GroupBanka->isVisibleTo(this) && CsAlan(D, "BANKA_ADI")->AsString().trimmed().isEmpty(),
                    CsEksik(QStringLiteral("Banka Adı")), CsTip(), DBComboBANKA_ADI);
  // 3. An endorsed document only back to the portfolio.
  if ((Eski == 14 || Eski == 24) && !CsIcinde(Yeni, {11, 21})) {
    DBComboEVRAK_DURUMU->setFocus();
    G->MesajBilgiExit(true, G->_(QStringLiteral("Ciro edilen evrak sadece portföy durumuna alınabilir.")), CsTip(),
                      DBComboEVRAK_DURUMU);
  }
  // 4. One save with postings at a time.
  G->MesajBilgiExit(gEntegrasyonCalisiyor,
                    G->_(QStringLiteral("Şu an entegrasyon işlemi yapılıyor.")) + QStringLiteral("\r\n") +
                        G->_(QStringLiteral("Diğer işlem bittikten sonra yeniden deneyiniz.")),
                    CsTip(), DBNavigator1);
  // 5.-6. Key and number.
  TField *Kod = CsAlan(D, "BLKODU");
  // The key has to exist before the next steps: the automatic document number is built from it,
  // and the history rows written by the postings store it as their link.
  if (Kod->IsNull())
    Kod->SetAsLargeInt(D_Genel->IslemKodu(QStringLiteral("CEK_SENET_GEN")));
  // Only a new document without a number receives one. A number typed by the user is kept.
  if (D->State() == dsInsert && CsAlan(D, "EVRAK_NO")->AsString().trimmed().isEmpty())
    CsAlan(D, "EVRAK_NO")->SetAsString(MuhasebeKodlari::CekSenetEvrakNo(Kod->AsLargeInt()));
  // 7. The postings, on the save's transaction; the flag is cleared whatever their outcome.
  if (CekSenetten)
    return;
  // From here until Yenile or an error clears the flag, the history accepts new rows and other
  // saves with postings are refused.
  gEntegrasyonCalisiyor = true;
  // Without history rows this is the registration, which is posted on the document's own date.
  // Each later move is posted on the current server day without its time.
  const bool Kayit = !CSDt_Ds->Active() || CSDt_Ds->IsEmpty();
  gEntegrasyonTarihi = Kayit ? CsAlan(D, "TARIHI")->AsDateTime() : std::floor(G->ServerDate);
  bool Sonuc = false;
  try {
    // The posting rules get both datasets, the document with its new state and the history that
    // receives the row. A false result ends in Abort below, so the document is not saved without
    // its postings. An exception also clears the flag before it travels on.
    Sonuc = D_Genel->EntegrasyonAyarla(D, CSDt_Ds);
  } catch (...) {
    gEntegrasyonCalisiyor = false;
    throw;
  }
  if (!Sonuc) {
    gEntegrasyonCalisiyor = false;
    Abort();
  }
}

// One history row may remain, as it belongs to the registration and Siliniyor removes it with the
// document. With two or more rows the user has to undo the later moves first, one at a time. A
// record that is being inserted or edited cannot be deleted.
void TK_CekSenetF::Silinebilir(TDataSet *D) {
  if (CsDuzenlemede(D))
    Abort();
  const int Sayi = CSDt_Ds->Active() ? CSDt_Ds->RecordCount() : 0;
  CsG()->MesajBilgiExit(Sayi > 1, CsG()->_(QStringLiteral("Öncelikle işlem hareketlerini silmelisiniz.")), CsTip(),
                        DBNavigator1);
}

void TK_CekSenetF::Siliniyor(TDataSet *D) {
  // The registration's posting and row go with the document, in its delete's transaction.
  TD_Genel::TMuhasebeIslemi Islem(*D_Genel);
  const bool Onay = gOnaySor;
  gOnaySor = false;
  // False means that only the posting and the row are removed. The state and the paid mark need no
  // restoring, because the document itself is about to go.
  SonHareketiGeriAl(false);
  gOnaySor = Onay;
  auto Tutar = [](double V) { return TutarFormati.isEmpty() ? QString::number(V, 'f', 2) : FormatFloat(TutarFormati, V); };
  // The kinds are read by position, kind 1 at index 0, so EvrakTurleri must stay in the order of
  // its codes.
  const QString Tur = MuhasebeKodlari::EvrakTurleri().value(CsAlan(D, "EVRAK_TURU")->AsInteger() - 1).second;
  // The log text is put together from the fields of D, so it has to be written while the record is
  // still there.
  Genel::SilmeLoguYaz(D, QStringLiteral("CEK_SENET"), QStringLiteral("CEK_SENET"), CsAlan(D, "EVRAK_NO")->AsString(),
                      CsAlan(D, "BANKA_ADI")->AsString() + QLatin1Char(' ') + CsAlan(D, "BANKA_SUBESI")->AsString() +
                          QStringLiteral(" Hesap No : ") + CsAlan(D, "BANKA_HESAPNO")->AsString() +
                          QStringLiteral("Evrak Türü : ") + Tur + QStringLiteral(" Evrak Durumu : ") +
                          MuhasebeKodlari::EvrakDurumuAdi(CsAlan(D, "EVRAK_DURUMU")->Value()) +
                          QStringLiteral(" Cek Tutarı : ") + Tutar(CsAlan(D, "TUTARI")->AsFloat()));
}

// Expects the caller to have opened the transaction. With ADurumuGeriAl it also adjusts the paid
// mark, and for that the caller must already have put the restored state into EVRAK_DURUMU.
void TK_CekSenetF::SonHareketiGeriAl(bool ADurumuGeriAl) {
  // 3.-4. The last row's posting and the row, on the open transaction.
  if (!CSDt_Ds->Active() || CSDt_Ds->IsEmpty())
    return;
  CSDt_Ds->Last();
  const qint64 Satir = CsAlan(CSDt_Ds, "BLKODU")->AsLargeInt();
  const QString Bag = CsAlan(CSDt_Ds, "BAG_NO")->AsString().trimmed();
  // The first two letters of the link choose the table: "KH45" deletes row 45 of KASAHR, "CH123"
  // row 123 of CARIHR. A row without a usable link has only its own history record removed.
  if (const qint64 K = CsBagKodu(Bag); K > 0) {
    if (Bag.startsWith(QStringLiteral("KH")))
      D_Genel->Ana_DB->ExecSQL(QStringLiteral("DELETE FROM KASAHR WHERE BLKODU=?"), {K});
    else if (Bag.startsWith(QStringLiteral("CH")))
      D_Genel->Ana_DB->ExecSQL(QStringLiteral("DELETE FROM CARIHR WHERE BLKODU=?"), {K});
  }
  D_Genel->Ana_DB->ExecSQL(QStringLiteral("DELETE FROM CEK_SENET_DT WHERE BLKODU=?"), {Satir});
  // The row was deleted by direct SQL, which the open dataset does not notice. It is read again so
  // that the IsEmpty test and the Last call below see the remaining rows.
  CSDt_Ds->Close();
  CSDt_Ds->Open();
  if (!ADurumuGeriAl)
    return;
  // 5. The paid mark of the account's movement the now-last row links.
  const int Tur = CsAlan(CekSenet_Ds, "EVRAK_TURU")->AsInteger();
  if (!MuhasebeKodlari::MusteriEvragiMi(Tur) || CSDt_Ds->IsEmpty())
    return;
  CSDt_Ds->Last();
  if (!CsAlan(CSDt_Ds, "BAG_NO")->AsString().trimmed().startsWith(QStringLiteral("CH")))
    return;
  // This is the state after the undo. Taking back an endorsement from 14 to 11 gives the mark "0",
  // and going back to 12 gives "1". A state in none of the lists, such as 17, leaves the mark as
  // it is.
  const int Durum = CsAlan(CekSenet_Ds, "EVRAK_DURUMU")->AsInteger();
  QString Isaret;
  if (CsIcinde(Durum, {11, 21}))
    Isaret = QStringLiteral("0");
  else if (CsIcinde(Durum, {12, 16, 22, 13, 23, 15, 25}))
    Isaret = QStringLiteral("1");
  else if (CsIcinde(Durum, {14, 24}))
    Isaret = QStringLiteral("2");
  if (!Isaret.isEmpty())
    D_Genel->MusteriEvrakCHDurumDegistir(Isaret, CSDt_Ds);
}

// Takes back the newest move. The first row is excluded because it is the registration, which goes
// only when the document is deleted.
void TK_CekSenetF::CekSenetDtSil() {
  TDkZenvaraGenelCmp *G = CsG();
  // 1. A move besides the registration, and the user's Yes.
  if (!CSDt_Ds->Active() || CSDt_Ds->IsEmpty()) {
    G->MesajBilgi(G->_(QStringLiteral("Hiç işlem yapilmamış.")), CsTip(), btnSonIslemiSil);
    return;
  }
  if (CSDt_Ds->RecordCount() <= 1) {
    G->MesajBilgi(G->_(QStringLiteral("İlk hareket çek kaydı ile silinebilir.")), CsTip(), DBNavigator1);
    return;
  }
  if (!FKart->KayitHazir())
    return;
  if (G->MesajYESNO(G->_(QStringLiteral("Dikkat : Son yapılan işlemi silmek istediğinizden emin misiniz?")), 256, 32) !=
      mrYes)
    return;
  // 2.-6. One transaction: the state restored, the posting and the row removed, the mark,
  //       the document saved; a refusal anywhere leaves all of it as it was.
  CSDt_Ds->Last();
  // State and bank are read from the last row before anything changes, because SonHareketiGeriAl
  // deletes that row. CS_DURUMU holds the state to which the document returns.
  const int Onceki = CsAlan(CSDt_Ds, "CS_DURUMU")->AsInteger();
  const QString Banka = CsAlan(CSDt_Ds, "BANKA_ADI")->AsString();
  // Must be set before Edit and stay set until after Post: BeforeEdit would refuse closed states,
  // and BeforePost would post the return as a new move and add a history row for it.
  CekSenetten = true;
  try {
    CekSenet_Ds->Edit();
    CsAlan(CekSenet_Ds, "EVRAK_DURUMU")->SetAsInteger(Onceki);
    // For kind 3 the bank name is not taken from the history row, so the document keeps its own.
    if (CsAlan(CekSenet_Ds, "EVRAK_TURU")->AsInteger() != 3)
      CsAlan(CekSenet_Ds, "BANKA_ADI")->SetAsString(Banka);
    // The dataset is in edit state here, so this refreshes the state list and the groups without
    // resetting the state just written.
    TurDegisti(CsAlan(CekSenet_Ds, "EVRAK_TURU")->AsInteger());
    {
      TD_Genel::TMuhasebeIslemi Islem(*D_Genel);
      SonHareketiGeriAl(true);
    }
    CekSenet_Ds->Post();
  } catch (...) {
    CekSenetten = false;
    // The database is rolled back first, then the edit is cancelled, and Yenile rereads the
    // history, so the screen shows the stored data again. The exception is passed on so that the
    // caller still learns of the refusal.
    G->TrsRollBack(D_Genel->Ana_DB);
    if (CsDuzenlemede(CekSenet_Ds))
      CekSenet_Ds->Cancel();
    Yenile();
    throw;
  }
  CekSenetten = false;
}

// Changes the text of the current history row and of the posting linked to it. Nothing is written
// until the user has confirmed both dialogs.
void TK_CekSenetF::AciklamaGirExecute() {
  TDkZenvaraGenelCmp *G = CsG();
  if (!CSDt_Ds->Active() || CSDt_Ds->IsEmpty()) {
    G->MesajBilgi(G->_(QStringLiteral("Hareket oluşturulmamış.")), CsTip(), DBGridDT);
    return;
  }
  if (!K_MesajF)
    return;
  K_MesajF->MesajAyarla(QStringLiteral("Açıklama Girişi"), CsAlan(CSDt_Ds, "ACIKLAMA")->AsString(),
                        QStringLiteral("Hareket açıklamasını yukarıdan giriniz."), 0, 100, QStringLiteral("Tamam"),
                        QStringLiteral("İptal"));
  if (K_MesajF->ShowModal() != 6)
    return;
  const QString Metin = K_MesajF->Memo1->Text().left(100);
  if (G->MesajYESNO(G->_(QStringLiteral("Harekete bağlı modulun açıklaması değiştirilsin mi?")), 256, 32) != mrYes)
    return;
  // The row's text and its posting's, one transaction with bound values.
  const qint64 Satir = CsAlan(CSDt_Ds, "BLKODU")->AsLargeInt();
  const QString Bag = CsAlan(CSDt_Ds, "BAG_NO")->AsString().trimmed();
  // The posting gets the document number in front of the text, and the whole is cut to 100
  // characters. With a number of 8 characters and the 3 of the separator, 89 characters of the
  // text remain there, while the history row keeps up to 100.
  const QString Bagli = (CsAlan(CekSenet_Ds, "EVRAK_NO")->AsString() + QStringLiteral(" - ") + Metin).left(100);
  try {
    G->TrsStart(D_Genel->Ana_DB);
    D_Genel->Ana_DB->ExecSQL(QStringLiteral("UPDATE CEK_SENET_DT SET ACIKLAMA=? WHERE BLKODU=?"), {Metin, Satir});
    if (const qint64 K = CsBagKodu(Bag); K > 0) {
      if (Bag.startsWith(QStringLiteral("CH")))
        D_Genel->Ana_DB->ExecSQL(QStringLiteral("UPDATE CARIHR SET ACIKLAMA1=? WHERE BLKODU=?"), {Bagli, K});
      else if (Bag.startsWith(QStringLiteral("KH")))
        D_Genel->Ana_DB->ExecSQL(QStringLiteral("UPDATE KASAHR SET ACIKLAMA=? WHERE BLKODU=?"), {Bagli, K});
    }
    G->TrsCommit(D_Genel->Ana_DB);
  } catch (...) {
    G->TrsRollBack(D_Genel->Ana_DB);
    throw;
  }
  // Both updates went past the dataset as direct SQL, so the grid shows the new text only after
  // this refresh.
  CsG()->DataSetYenile(CSDt_Ds);
}

void TK_CekSenetF::TarihDegistirExecute() {
  TDkZenvaraGenelCmp *G = CsG();
  if (!CSDt_Ds->Active() || CSDt_Ds->IsEmpty()) {
    G->MesajBilgi(G->_(QStringLiteral("Hareket oluşturulmamış.")), CsTip(), DBGridDT);
    return;
  }
  // Rows are sorted by BLKODU, so the first is the registration. Its posting carries the
  // document's own TARIHI and is therefore not moved separately.
  if (CSDt_Ds->RecNo() <= 1) {
    G->MesajBilgi(G->_(QStringLiteral("İlk hareketin işlem tarihi değistirilemez.")), CsTip(), btnTarihDegistir);
    return;
  }
  if (!AnaF || !AnaF->PanelISTRH)
    return;
  // The main form's date panel as the dialog "İşlem Tarihi".
  TForm Pencere(nullptr);
  Pencere.SetCaption(QStringLiteral("İşlem Tarihi"));
  Pencere.SetClientWidth(AnaF->PanelISTRH->Width());
  Pencere.SetClientHeight(AnaF->PanelISTRH->Height());
  // The panel belongs to the main form and is only borrowed, so its parent and its click handler
  // are remembered and put back on both ways out.
  QWidget *EskiEbeveyn = AnaF->PanelISTRH->parentWidget();
  AnaF->PanelISTRH->SetParent(&Pencere);
  AnaF->PanelISTRH->SetAlign(alClient);
  AnaF->PanelISTRH->SetVisible(true);
  AnaF->DATEISTRH->SetDate(CsAlan(CSDt_Ds, "TARIHI")->AsDateTime());
  auto EskiTik = AnaF->BtnISLTRHDEG->OnClick;
  // IslemTarihiDegistir closes the dialog through this pointer. It is reset as soon as the dialog
  // ends, because Pencere lives only in this method.
  FTarihPenceresi = &Pencere;
  AnaF->BtnISLTRHDEG->OnClick = [this](TObject *) { IslemTarihiDegistir(); };
  try {
    Pencere.ShowModal();
  } catch (...) {
    FTarihPenceresi = nullptr;
    AnaF->BtnISLTRHDEG->OnClick = EskiTik;
    AnaF->PanelISTRH->SetVisible(false);
    AnaF->PanelISTRH->setParent(EskiEbeveyn);
    throw;
  }
  FTarihPenceresi = nullptr;
  AnaF->BtnISLTRHDEG->OnClick = EskiTik;
  AnaF->PanelISTRH->SetVisible(false);
  AnaF->PanelISTRH->SetAlign(alNone);
  // The panel must leave Pencere before the method returns, since a Qt parent deletes its children
  // when it is destroyed.
  AnaF->PanelISTRH->setParent(EskiEbeveyn);
}

// Runs from the button of the borrowed panel while the dialog is open. A missing date is refused
// before the transaction starts.
void TK_CekSenetF::IslemTarihiDegistir() {
  TDkZenvaraGenelCmp *G = CsG();
  const double Tarih = AnaF->DATEISTRH->Date();
  G->MesajBilgiExit(!(Tarih > 0), CsEksik(QStringLiteral("İşlem Tarihi")), CsTip(), AnaF->DATEISTRH);
  const qint64 Satir = CsAlan(CSDt_Ds, "BLKODU")->AsLargeInt();
  const QString Bag = CsAlan(CSDt_Ds, "BAG_NO")->AsString().trimmed();
  // Only the calendar day is stored, in the history row and in its posting alike.
  const QDate Gun = DateTimeToQDate(Tarih);
  try {
    G->TrsStart(D_Genel->Ana_DB);
    D_Genel->Ana_DB->ExecSQL(QStringLiteral("UPDATE CEK_SENET_DT SET TARIHI=? WHERE BLKODU=?"), {Gun, Satir});
    if (const qint64 K = CsBagKodu(Bag); K > 0) {
      if (Bag.startsWith(QStringLiteral("CH")))
        D_Genel->Ana_DB->ExecSQL(QStringLiteral("UPDATE CARIHR SET KAYIT_TARIHI=? WHERE BLKODU=?"), {Gun, K});
      else if (Bag.startsWith(QStringLiteral("KH")))
        D_Genel->Ana_DB->ExecSQL(QStringLiteral("UPDATE KASAHR SET TARIHI=? WHERE BLKODU=?"), {Gun, K});
    }
    G->TrsCommit(D_Genel->Ana_DB);
  } catch (...) {
    G->TrsRollBack(D_Genel->Ana_DB);
    throw;
  }
  // Reached only after the commit. If an update fails, the exception leaves the method earlier and
  // the dialog is not closed from here.
  if (FTarihPenceresi)
    FTarihPenceresi->SetModalResult(mrOk);
  CsG()->DataSetYenile(CSDt_Ds);
}

void TK_CekSenetF::CariyiAcExecute() {
  // A closed dataset counts like a document without an account: both give 0, and the user gets the
  // message instead of an empty account card.
  const qint64 Kod = CekSenet_Ds->Active() ? CsAlan(CekSenet_Ds, "BLCRKODU")->AsLargeInt() : 0;
  if (Kod <= 0) {
    CsG()->MesajBilgi(CsG()->_(QStringLiteral("Öncelikle cariyi belirleyiniz.")), CsTip(), btnCariyiAc);
    return;
  }
  Genel::FormAc(K_CariF);
  // The pointer is tested again because FormAc is what fills K_CariF, and the card may not have
  // been opened. Only the key is passed, without any list dataset.
  if (K_CariF)
    K_CariF->CariKartAc(nullptr, nullptr, Kod);
}
