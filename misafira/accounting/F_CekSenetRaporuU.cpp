/*
 * Shows cheques and promissory notes with their two accounts, days to maturity and totals per
 * currency, in a list mode or an operations mode fixed at creation. A filter run first stores the
 * selected keys in FSecili, then SabitSartlar writes them into the SQL as parameters and
 * ParametreAta binds them. AltToplamAl reuses the list's SQL for the totals, so both must keep the
 * same line layout and aliases. In operations mode the selected documents move to a new state in
 * one transaction. Dialogs and cards exchange account and document keys through globals such as
 * SecilenBlKodu and gKartBlKodu.
 */
#include "misafira/accounting/F_CekSenetRaporuU.h"

#include "misafira/accounting/K_CariU.h"
#include "misafira/accounting/K_CekSenetU.h"
#include "misafira/frontoffice/A_CariAraU.h"
#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/D_GenelU.h"
#include "misafira/shell/GenelU.h"
#include "misafira/shell/MuhasebeKodlariU.h"

#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/controls/filter/DkFiltreCalcEditU.h"
#include "dklib/controls/filter/DkFiltreCheckBoxU.h"
#include "dklib/controls/filter/DkFiltreComboBoxU.h"
#include "dklib/controls/filter/DkFiltreDateEditU.h"
#include "dklib/controls/filter/DkFiltreEditU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "dklib/core/general/DkGenelU.h"
#include "platform/db/DataSource.h"
#include "platform/db/Fields.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variants.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"

#include <QItemSelectionModel>

#include <cmath>
#include <memory>

TF_CekSenetRaporuF *F_CekSenetRaporuF = nullptr;

namespace {

TListeAyari CekSenetRaporuAyari() {
  TListeAyari A;
  A.FormAdi = QStringLiteral("F_CekSenetRaporuF");
  A.Baslik = QStringLiteral("Çek / Senet Listesi");
  A.SorguAdi = QStringLiteral("CekSen_Q");
  A.KaynakAdi = QStringLiteral("CekSen_S");
  A.AksiyonListesiAdi = QStringLiteral("ActionKS");
  A.AyarTablosu = QStringLiteral("CEK_SENET");
  // The alias C has to match the one in TabanSatirlari, because the filter boxes name their fields
  // with it.
  A.SayimTablosu = QStringLiteral("CEK_SENET C");
  A.SayimAnahtari = QStringLiteral("C.BLKODU");
  A.AltToplam = true;
  A.AltGridAdi = QStringLiteral("DKRXDBGridALT");
  A.CariAc = true;
  A.CariAcBaslik = QStringLiteral("Cariyi Ac");
  A.Kisayollar = false;
  A.BaslikSiralar = true;
  return A;
}

// The open states: counted in "Kalan Vade" and by the due filter.
bool CsrAcik(int ADurum) {
  for (int D : {11, 12, 16, 21, 22, 31, 41})
    if (D == ADurum)
      return true;
  return false;
}
TField *CsrAlan(TDataSet *D, const char *A) { return D->FieldByName(QString::fromLatin1(A)); }
// Returns an empty string when there is no data module, no connection or no AYAR row, so
// EvrakTopla can still write its row.
QString CsrParaSimgesi() {
  if (!D_Genel || !D_Genel->Ana_DB->Connected())
    return QString();
  TDkAdQuery Q(nullptr);
  Q.SetConnection(D_Genel->Ana_DB);
  Q.SetTransaction(D_Genel->Ana_TR);
  Q.SQL()->SetText(QStringLiteral("SELECT FIRST 1 PARASIMGE FROM AYAR"));
  Q.Open();
  return Q.IsEmpty() ? QString() : Q.Fields()[0]->AsString();
}

} // namespace

TF_CekSenetRaporuF::TF_CekSenetRaporuF(TComponent *AOwner)
    : TListeFormu(AOwner, CekSenetRaporuAyari()), FIslemModu(CekSenetIslemModu) {
  // The time part is cut off so that day differences do not depend on the hour. The value is taken
  // once, when the form is created, and is 0 without gDkZenvaraGenel.
  FBugun = gDkZenvaraGenel ? std::floor(gDkZenvaraGenel->ServerDate) : 0;
  TabEVRAK = FiltreSayfasi("TabEVRAK", QStringLiteral("Evrak"));
  TabARALIK = FiltreSayfasi("TabARALIK", QStringLiteral("Aralıklar"));
  TabOZEL = FiltreSayfasi("TabOZEL", QStringLiteral("Özel"));
  TabISLEM = FiltreSayfasi("TabISLEM", QStringLiteral("İşlemler"));
  constexpr int EtX = 8, KuX = 104, Sat = 26;
  // Builds one text filter box. The field name and filter type set here are all that ties the box
  // to the query, so the name must carry an alias that TabanSatirlari defines.
  auto Kutu = [this](QWidget *AParent, const char *AName, const char *AField, DkFiltre::TFilterType AType, int ALeft,
                     int ATop, int AWidth) {
    auto *E = new TDkFiltreEdit(this);
    E->SetName(QString::fromLatin1(AName));
    E->SetParent(AParent);
    E->SetBounds(ALeft, ATop, AWidth, 22);
    E->SetF_FieldName(QString::fromLatin1(AField));
    E->SetF_FilterType(AType);
    return E;
  };
  QWidget *P = TabEVRAK;
  // Y is the top of the current row. On this page each label call moves it down by Sat before
  // drawing, so the box created next shares the label's row: 8, 34, 60 and so on.
  int Y = 8;
  Etiket(P, QStringLiteral("Evrak Türü"), EtX, Y, 90);
  ComboEVRTR = new TComboBox(this);
  ComboEVRTR->SetName(QStringLiteral("ComboEVRTR"));
  ComboEVRTR->SetParent(P);
  ComboEVRTR->SetBounds(KuX, Y, 200, 22);
  ComboEVRTR->SetStyle(csDropDownList);
  ComboEVRTR->Items().Assign(QStringList{QStringLiteral(" "), QStringLiteral("Müşteri"), QStringLiteral("Müşteri Çeki"),
                                         QStringLiteral("Müşteri Senedi"), QStringLiteral("Kendi"),
                                         QStringLiteral("Kendi Çekim"), QStringLiteral("Kendi Senedim")});
  // The kind box is a plain combo without a filter field. Its condition comes from SabitSartlar,
  // and its change handler rebuilds the states offered in ComboEVRDRM.
  ComboEVRTR->OnChange = [this](TObject *) { ComboEVRTRChange(); };
  Etiket(P, QStringLiteral("Evrak Durumu"), EtX, Y += Sat, 90);
  ComboEVRDRM = new TDkFiltreComboBox(this);
  ComboEVRDRM->SetName(QStringLiteral("ComboEVRDRM"));
  ComboEVRDRM->SetParent(P);
  ComboEVRDRM->SetBounds(KuX, Y, 200, 22);
  ComboEVRDRM->SetStyle(csDropDownList);
  ComboEVRDRM->SetF_FieldName(QStringLiteral("C.EVRAK_DURUMU"));
  // The values that ComboEVRTRChange assigns to this box are whole SQL conditions, not single
  // codes, because one entry may stand for several states.
  ComboEVRDRM->SetF_SQLCode(true);
  const struct {
    TDkFiltreEdit **Kutu;
    const char *Ad, *Alan, *Baslik;
  } Metinler[] = {{&EditEVRAK_NO, "EditEVRAK_NO", "C.EVRAK_NO", "Evrak No"},
                  {&EditKESIDE_YERI, "EditKESIDE_YERI", "C.KESIDE_YERI", "Keşide Yeri"},
                  {&EditEVRAK_BANKA, "EditEVRAK_BANKA", "C.EVRAK_BANKA", "Evrak Bankası"},
                  {&EditBANKA_SUBESI, "EditBANKA_SUBESI", "C.BANKA_SUBESI", "Banka Şubesi"},
                  {&EditBANKA_HESAPNO, "EditBANKA_HESAPNO", "C.BANKA_HESAPNO", "Banka Hes.No"}};
  // The captions hold Turkish letters and are read as UTF-8, while the component and field names
  // are plain ASCII and go through fromLatin1.
  for (const auto &M : Metinler) {
    Etiket(P, QString::fromUtf8(M.Baslik), EtX, Y += Sat, 90);
    *M.Kutu = Kutu(P, M.Ad, M.Alan, DkFiltre::ftLike1, KuX, Y, 200);
  }
  // The accounts: the search dialog writes the chosen account's code.
  auto CariKutusu = [&](TDkFiltreEdit *&AKutu, const char *AName, const char *AField, const QString &ACaption) {
    Etiket(P, ACaption, EtX, Y += Sat, 90);
    AKutu = Kutu(P, AName, AField, DkFiltre::ftEsit, KuX, Y, 200);
    // The click handler outlives the constructor, so it captures this pointer by value. AKutu is a
    // reference parameter and would no longer exist when the button is pressed.
    TDkFiltreEdit *E = AKutu;
    E->OnButtonClick = [E](TObject *) {
      // The dialog reports its choice through the global. Clearing it first makes a value of 0
      // mean that nothing was chosen, and clearing it afterwards keeps the key from reaching the
      // next reader. Without a choice the box keeps its text.
      SecilenBlKodu = 0;
      Genel::FormAcModal(A_CariAraF, true);
      const qint64 Kod = static_cast<qint64>(SecilenBlKodu);
      SecilenBlKodu = 0;
      if (Kod <= 0)
        return;
      TDkAdQuery Q(nullptr);
      Q.SetConnection(D_Genel->Ana_DB);
      Q.SetTransaction(D_Genel->Ana_TR);
      Q.SQL()->SetText(QStringLiteral("SELECT CARIKODU FROM CARI WHERE BLKODU=:K"));
      Q.ParamByName(QStringLiteral("K"))->SetAsLargeInt(Kod);
      Q.Open();
      if (!Q.IsEmpty())
        E->SetText(Q.Fields()[0]->AsString());
    };
  };
  CariKutusu(EditGLCR, "EditGLCR", "CR.GCARIKODU", QStringLiteral("Gelen Cari"));
  CariKutusu(EditGDCR, "EditGDCR", "CR.CCARIKODU", QStringLiteral("Giden Cari"));
  Etiket(P, QStringLiteral("Takas Banka"), EtX, Y += Sat, 90);
  EditBANKA = Kutu(P, "EditBANKA", "C.BANKA_ADI", DkFiltre::ftLike2, KuX, Y, 200);
  CheckPROTESTO = new TDkFiltreCheckBox(this);
  CheckPROTESTO->SetName(QStringLiteral("CheckPROTESTO"));
  CheckPROTESTO->SetParent(P);
  CheckPROTESTO->SetCaption(QStringLiteral("Protesto Oldu"));
  CheckPROTESTO->SetBounds(EtX, Y += Sat, 200, 22);
  // The condition uses the full table name although the query calls the table C. It works only
  // because SorguyuDuzenle rewrites the prefix before the query runs.
  CheckPROTESTO->SetF_CheckedSQL(QStringLiteral("CEK_SENET.PROTESTO_OLDU='1'"));
  DkFiltreCheckVADE = new TDkFiltreCheckBox(this);
  DkFiltreCheckVADE->SetName(QStringLiteral("DkFiltreCheckVADE"));
  DkFiltreCheckVADE->SetParent(P);
  DkFiltreCheckVADE->SetCaption(QStringLiteral("Vadesi gelen Çek / Senet"));
  DkFiltreCheckVADE->SetBounds(EtX, Y += Sat, 250, 22);
  // The due moment is the server's, bound.
  DkFiltreCheckVADE->SetF_CheckedSQL(QStringLiteral("C.EVRAK_DURUMU IN (11,12,16,21,22,31,41) AND C.VADESI<=:VADE_ANI"));

  // "Aralıklar".
  P = TabARALIK;
  Y = 8;
  // Makes a pair of date boxes on one row, both on the same field but with different filter types.
  // Unlike the first page, the row position advances after drawing, so the three calls use rows 8,
  // 34 and 60 and leave Y at 86 for the amount.
  auto Tarihler = [&](TDkFiltreDateEdit *&A1, TDkFiltreDateEdit *&A2, const char *N1, const char *N2,
                      const char *AField, const QString &ACaption) {
    Etiket(P, ACaption, EtX, Y, 90);
    // Each tuple carries the address of the member pointer, so the loop can store the new box in
    // the right member.
    for (auto [Hedef, Ad, Tip, X] : {std::tuple{&A1, N1, DkFiltre::dftBuyukEsit, KuX},
                                     std::tuple{&A2, N2, DkFiltre::dftKucukEsit, KuX + 104}}) {
      auto *D = new TDkFiltreDateEdit(this);
      D->SetName(QString::fromLatin1(Ad));
      D->SetParent(P);
      D->SetBounds(X, Y, 100, 22);
      D->SetF_FieldName(QString::fromLatin1(AField));
      D->SetF_FilterType(Tip);
      *Hedef = D;
    }
    Y += Sat;
  };
  Tarihler(DateVADE1, DateVADE2, "DateVADE1", "DateVADE2", "C.VADESI", QStringLiteral("Vade Tarihi"));
  Tarihler(DateTARIH1, DateTARIH2, "DateTARIH1", "DateTARIH2", "C.TARIHI", QStringLiteral("İşlem Tarihi"));
  Tarihler(DateODEME1, DateODEME2, "DateODEME1", "DateODEME2", "C.ODEME_TARIHI", QStringLiteral("Ödendiği Tarih"));
  Etiket(P, QStringLiteral("İşlem Tutarı"), EtX, Y, 90);
  for (auto [Hedef, Ad, Tip, X] : {std::tuple{&CalcTUTAR1, "CalcTUTAR1", DkFiltre::dftBuyukEsit, KuX},
                                   std::tuple{&CalcTUTAR2, "CalcTUTAR2", DkFiltre::dftKucukEsit, KuX + 104}}) {
    auto *C = new TDkFiltreCalcEdit(this);
    C->SetName(QString::fromLatin1(Ad));
    C->SetParent(P);
    C->SetBounds(X, Y, 100, 22);
    C->SetF_FieldName(QStringLiteral("C.TUTARI"));
    C->SetF_FilterType(Tip);
    *Hedef = C;
  }
  Etiket(P, QStringLiteral("Özel Kodu"), EtX, Y += Sat, 90);
  EditOZEL_KODU = Kutu(P, "EditOZEL_KODU", "C.OZEL_KODU", DkFiltre::ftLike1, KuX, Y, 200);
  Etiket(P, QStringLiteral("Bilg.Kodu"), EtX, Y += Sat, 90);
  EditBLKODU1 = Kutu(P, "EditBLKODU1", "C.BLKODU", DkFiltre::ftBuyukEsit, KuX, Y, 98);
  // Both key boxes are typed as integers because C.BLKODU is a numeric key, bound elsewhere as a
  // 64-bit integer.
  EditBLKODU1->SetF_FieldType(DkEdit::ftInteger);
  EditBLKODU2 = Kutu(P, "EditBLKODU2", "C.BLKODU", DkFiltre::ftKucukEsit, KuX + 104, Y, 98);
  EditBLKODU2->SetF_FieldType(DkEdit::ftInteger);

  // "Özel": boxes of the user's own criteria in SCRL_OZEL, added and removed by the two
  // buttons under it.
  auto *OzelAlt = new TPanel(this);
  OzelAlt->SetName(QStringLiteral("PanelOZEL"));
  OzelAlt->SetParent(TabOZEL);
  OzelAlt->SetCaption(QString());
  OzelAlt->SetBevelOuter(bvNone);
  OzelAlt->SetHeight(34);
  // The button panel takes the bottom edge and the scroll box, aligned to the client area, fills
  // what remains.
  OzelAlt->SetAlign(alBottom);
  SCRL_OZEL = new TScrollBox(this);
  SCRL_OZEL->SetName(QStringLiteral("SCRL_OZEL"));
  SCRL_OZEL->SetParent(TabOZEL);
  SCRL_OZEL->SetAlign(alClient);
  BtnOzelEkle = new TButton(this);
  BtnOzelEkle->SetName(QStringLiteral("BtnOzelEkle"));
  BtnOzelEkle->SetParent(OzelAlt);
  BtnOzelEkle->SetBounds(8, 5, 90, 24);
  BtnOzelEkle->SetCaption(QStringLiteral("Ekle"));
  BtnOzelEkle->SetHint(QStringLiteral("Yeni filtrele kriteri ekle"));
  BtnOzelEkle->SetShowHint(true);
  // The query is passed along with the scroll box, while the delete handler needs only the box
  // that holds the criteria.
  BtnOzelEkle->OnClick = [this](TObject *) {
    Genel::FiltreOzelKriterEkle(Arama_Q, SCRL_OZEL, nullptr, {}, {}, {}, {});
  };
  BtnOzelSil = new TButton(this);
  BtnOzelSil->SetName(QStringLiteral("BtnOzelSil"));
  BtnOzelSil->SetParent(OzelAlt);
  BtnOzelSil->SetBounds(104, 5, 90, 24);
  BtnOzelSil->SetCaption(QStringLiteral("Sil"));
  BtnOzelSil->SetHint(QStringLiteral("Filtre kriteri sil"));
  BtnOzelSil->SetShowHint(true);
  BtnOzelSil->OnClick = [this](TObject *) { Genel::FiltreOzelKriterSil(SCRL_OZEL); };

  // "İşlemler".
  P = TabISLEM;
  RadioEVRAK = new TRadioGroup(this);
  RadioEVRAK->SetName(QStringLiteral("RadioEVRAK"));
  RadioEVRAK->SetParent(P);
  RadioEVRAK->SetCaption(QStringLiteral("Evrak Türü"));
  RadioEVRAK->Items().Assign(QStringList{QStringLiteral("Müşteri Çeki"), QStringLiteral("Müşteri Senedi"),
                                         QStringLiteral("Kendi Çekim"), QStringLiteral("Kendi Senedim")});
  RadioEVRAK->SetBounds(EtX, 8, 300, 110);
  // The index is set before the handler is attached, so this first choice cannot start a filter
  // run while the form is still being built.
  RadioEVRAK->SetItemIndex(0);
  RadioEVRAK->OnClick = [this](TObject *) { RadioEVRAKClick(); };
  auto *GroupISLEM = new TGroupBox(this);
  GroupISLEM->SetName(QStringLiteral("GroupISLEM"));
  GroupISLEM->SetParent(P);
  GroupISLEM->SetCaption(QStringLiteral("Uygulanacak İşlem"));
  GroupISLEM->SetBounds(EtX, 124, 300, 150);
  Etiket(GroupISLEM, QStringLiteral("Yeni Durumu"), 8, 20, 80);
  // The box stays empty until IslemSecimleri fills it. Until then YeniDurum returns 0 and the
  // apply button does nothing beyond its checks.
  ComboYDRM = new TComboBox(this);
  ComboYDRM->SetName(QStringLiteral("ComboYDRM"));
  ComboYDRM->SetParent(GroupISLEM);
  ComboYDRM->SetBounds(96, 20, 190, 22);
  ComboYDRM->SetStyle(csDropDownList);
  ComboYDRM->OnChange = [this](TObject *) { ComboYDRMChange(); };
  LabelYBADI = new TLabel(this);
  LabelYBADI->SetParent(GroupISLEM);
  LabelYBADI->SetCaption(QStringLiteral("Banka Adı"));
  LabelYBADI->SetBounds(8, 49, 80, 16);
  EditYBADI = new TComboBox(this);
  EditYBADI->SetName(QStringLiteral("EditYBADI"));
  EditYBADI->SetParent(GroupISLEM);
  EditYBADI->SetBounds(96, 46, 190, 22);
  // The bank names are read again on each entry, so names added meanwhile appear. The box also
  // accepts free text, which is saved before the items are replaced and put back afterwards.
  EditYBADI->OnEnter = [this](TObject *) {
    const QString Metin = EditYBADI->Text();
    TDkAdQuery Q(nullptr);
    Q.SetConnection(D_Genel->Ana_DB);
    Q.SetTransaction(D_Genel->Ana_TR);
    Q.SQL()->SetText(QStringLiteral("SELECT BANKA_ADI FROM BANKA_ADI ORDER BY BANKA_ADI"));
    Q.Open();
    QStringList L;
    for (; !Q.Eof(); Q.Next())
      L << Q.Fields()[0]->AsString();
    EditYBADI->Items().Assign(L);
    EditYBADI->SetText(Metin);
  };
  Etiket(GroupISLEM, QStringLiteral("Birden fazla seçim yapmak için Ctrl + Mouse' un sol tuşunu kullanınız."), 8, 76,
         280);
  DkWinButton1 = new TButton(this);
  DkWinButton1->SetName(QStringLiteral("DkWinButton1"));
  DkWinButton1->SetParent(GroupISLEM);
  DkWinButton1->SetCaption(QStringLiteral("İşlemi Uygula"));
  DkWinButton1->SetBounds(150, 110, 136, 28);
  DkWinButton1->OnClick = [this](TObject *) { DkWinButton1Click(); };

  // The selection's summary with the operation date.
  GroupSECILEN = new TGroupBox(this);
  GroupSECILEN->SetName(QStringLiteral("GroupSECILEN"));
  GroupSECILEN->SetParent(PanelFILTRELE);
  GroupSECILEN->SetAlign(alBottom);
  GroupSECILEN->SetHeight(100);
  GroupSECILEN->SetCaption(QStringLiteral("Seçilen Evraklara Ait Bilgiler"));
  Etiket(GroupSECILEN, QStringLiteral("İşlem Tarihi"), 8, 18, 80);
  DateBUGUN = new TDateEdit(this);
  DateBUGUN->SetName(QStringLiteral("DateBUGUN"));
  DateBUGUN->SetParent(GroupSECILEN);
  DateBUGUN->SetBounds(96, 18, 120, 22);
  // The operation date starts as the server's day. EvrakTopla counts the days to maturity from
  // this box, not from FBugun, and DkWinButton1Click uses it as the posting date.
  DateBUGUN->SetDate(FBugun);
  Evrak_T = new TDkMemoryData(this);
  Evrak_T->SetName(QStringLiteral("Evrak_T"));
  // This in-memory table holds at most one row, which EvrakTopla rewrites. TOPLAM and TOPLAM_VL
  // keep the raw sums, while the grid shows the formatted TOPLAM_STR and the average in VALOR_TOP.
  Evrak_T->FieldDefs().Add(QStringLiteral("HESAP"), ftString, 4);
  Evrak_T->FieldDefs().Add(QStringLiteral("ADEDI"), ftInteger, 0);
  for (const char *A : {"TOPLAM", "TOPLAM_VL", "VALOR", "VALOR_TOP"})
    Evrak_T->FieldDefs().Add(QString::fromLatin1(A), ftFloat, 0);
  Evrak_T->FieldDefs().Add(QStringLiteral("TOPLAM_STR"), ftString, 30);
  Evrak_T->Open();
  // The part after the semicolon formats negative averages, which arise when the selected
  // documents are on the whole past due.
  CsrAlan(Evrak_T, "VALOR_TOP")->DisplayFormat = QStringLiteral(",0.00;-,0.00");
  Evrak_S = new TDataSource(this);
  Evrak_S->SetDataSet(Evrak_T);
  DKRXDBGridEVRAK = new TDKRXDBGrid(this);
  DKRXDBGridEVRAK->SetName(QStringLiteral("DKRXDBGridEVRAK"));
  DKRXDBGridEVRAK->SetParent(GroupSECILEN);
  DKRXDBGridEVRAK->SetBounds(6, 44, 316, 50);
  DKRXDBGridEVRAK->SetReadOnly(true);
  Kolon(DKRXDBGridEVRAK, "HESAP", QStringLiteral("Hesap"), 40);
  Kolon(DKRXDBGridEVRAK, "ADEDI", QStringLiteral("Evrak Adedi"), 70);
  Kolon(DKRXDBGridEVRAK, "TOPLAM_STR", QStringLiteral("Evrak Toplamı"), 100);
  Kolon(DKRXDBGridEVRAK, "VALOR_TOP", QStringLiteral("Ortalama Valor"), 90);
  DKRXDBGridEVRAK->SetDataSource(Evrak_S);

  DkWinButtonSEC = new TButton(this);
  DkWinButtonSEC->SetName(QStringLiteral("DkWinButtonSEC"));
  // The panel is looked up by name among the form's components, so it must already exist under
  // this name when the constructor body runs.
  DkWinButtonSEC->SetParent(dynamic_cast<QWidget *>(FindComponent(QStringLiteral("PanelBUTON"))));
  DkWinButtonSEC->SetCaption(QStringLiteral("Çoklu Seçim Yap"));
  DkWinButtonSEC->SetBounds(4, 5, 130, 24);
  DkWinButtonSEC->OnClick = [this](TObject *) {
    // The caption names what the next click will do, so it changes together with the option.
    // FiltreOncesi resets both in the same way.
    const bool Acik = !DKRXDBGrid1->MultiSelect();
    DKRXDBGrid1->SetOptions(Acik ? DKRXDBGrid1->Options() | dgMultiSelect : DKRXDBGrid1->Options() & ~dgMultiSelect);
    DkWinButtonSEC->SetCaption(Acik ? QStringLiteral("Çoklu Seçimi Kaldır") : QStringLiteral("Çoklu Seçim Yap"));
  };

  // The list's columns and the totals.
  const struct {
    const char *Alan, *Baslik;
    int Genislik;
  } Kolonlar[] = {{"TARIHI", "Kayıt Tarihi", 70},         {"EVRAK_TURU_C", "Evrak Türü", 90},
                  {"EVRAK_DURUMU_C", "Evrak Durumu", 90},   {"VADESI", "Vadesi", 70},
                  {"VADE_GUNU1", "Vade Günü", 55},          {"VADE_GUNU2", "Kalan Vade", 55},
                  {"EVRAK_NO", "Evrak No", 80},             {"TUTARI", "Tutarı", 80},
                  {"GCARIKODU", "Gl.Cari Kodu", 70},        {"GTICARI_UNVANI", "Gl.Ticari Unvanı", 110},
                  {"GADI_SOYADI", "Gl.Adı Soyadı", 100},    {"CCARIKODU", "Gd.Cari Kodu", 70},
                  {"CTICARI_UNVANI", "Gd.Ticari Ünvanı", 110}, {"CADI_SOYADI", "Gd.Adı Soyadı", 100},
                  {"ODEME_TARIHI", "Ödendiği Tarih", 70},   {"EVRAK_BANKA", "Evrak Bankası", 90},
                  {"BANKA_SUBESI", "Banka Şubesi", 80},     {"BANKA_HESAPNO", "Banka Hes.No", 80},
                  {"KESIDE_YERI", "Keşide Yeri", 80},       {"BANKA_ADI", "Takas Banka", 90},
                  {"OZEL_KODU", "Özel Kodu", 70},           {"BLKODU", "Bilg.Kodu", 60},
                  {"EVRAK_TURU", "Evrak Türü", 40},         {"EVRAK_DURUMU", "Evrak Durumu", 40},
                  {"KAYDEDEN", "Kaydeden", 70},             {"DEGISTIREN", "Değiştiren", 70},
                  {"DEGISTIRME_TARIHI", "Değiştirme Tarihi", 80}};
  // The columns ending in _C and the two VADE_GUNU columns do not come from the database.
  // HesapliAlanlariEkle creates these fields and HesapliAlanlar fills them, so the names must
  // agree in all three places.
  for (const auto &K : Kolonlar)
    Kolon(DKRXDBGrid1, K.Alan, QString::fromUtf8(K.Baslik), K.Genislik);
  AltTop_T = new TDkMemoryData(this);
  AltTop_T->SetName(QStringLiteral("AltTop_T"));
  AltTop_T->FieldDefs().Add(QStringLiteral("HESAP"), ftString, 4);
  for (const char *A : {"BORC", "ALACAK", "BAKIYE"})
    AltTop_T->FieldDefs().Add(QString::fromLatin1(A), ftFloat, 0);
  // Six characters are just enough for "Alacak", the longest of the three words AltToplamAl passes
  // for this column.
  AltTop_T->FieldDefs().Add(QStringLiteral("BTR"), ftString, 6);
  AltTop_T->Open();
  AltTop_S = new TDataSource(this);
  AltTop_S->SetDataSet(AltTop_T);
  Kolon(DKRXDBGrid2, "HESAP", QStringLiteral("Hesap"), 50);
  Kolon(DKRXDBGrid2, "BORC", QStringLiteral("Toplam Borç"), 110);
  Kolon(DKRXDBGrid2, "ALACAK", QStringLiteral("Toplam Alacak"), 110);
  Kolon(DKRXDBGrid2, "BAKIYE", QStringLiteral("Toplam Bakiye"), 110);
  Kolon(DKRXDBGrid2, "BTR", QStringLiteral("B/A/S"), 50);
  DKRXDBGrid2->SetDataSource(AltTop_S);
  // The selection's summary follows the selected rows.
  if (QItemSelectionModel *M = DKRXDBGrid1->selectionModel())
    connect(M, &QItemSelectionModel::selectionChanged, this, [this] { EvrakTopla(); });

  // 1. The mode.
  TabISLEM->SetTabVisible(FIslemModu);
  // The summary and the operations page belong to operations mode. The button that switches
  // multiple selection is needed only in list mode, as operations mode keeps it on.
  GroupSECILEN->SetVisible(FIslemModu);
  DkWinButtonSEC->SetVisible(!FIslemModu);
  if (FIslemModu) {
    ComboEVRTR->SetEnabled(false);
    ComboEVRDRM->SetEnabled(false);
    // Multiple selection must be on here, because SeciliKodlar and EvrakTopla treat a grid without
    // it as having no selection. The two kind and state boxes are locked above so that only the
    // operations page changes them.
    DKRXDBGrid1->SetOptions(DKRXDBGrid1->Options() | dgMultiSelect | dgRowSelect);
    if (AnaF)
      if (TMenuItem *I = AnaF->MenuItem(QStringLiteral("YCekSenetIslemleri1")))
        DKFormHeader1->SetTitle(I->Caption());
  }
  // The handler is called directly so that the state list has its blank entry from the start.
  ComboEVRTR->SetItemIndex(0);
  ComboEVRTRChange();
}

// The global is cleared only when it still points at this form, so closing one instance does not
// drop the pointer to another.
TF_CekSenetRaporuF::~TF_CekSenetRaporuF() {
  if (F_CekSenetRaporuF == this)
    F_CekSenetRaporuF = nullptr;
}

// The order of the lines matters: AltToplamAl cuts off the first line and puts its own SELECT
// there, keeping the join and the conditions. The left join keeps documents for which the
// procedure returns no accounts. WHERE 1=1 lets each added condition begin with AND.
QStringList TF_CekSenetRaporuF::TabanSatirlari() const {
  return {QStringLiteral("SELECT * FROM CEK_SENET C"),
          QStringLiteral("LEFT JOIN CSCARIBUL(C.BLKODU, C.EVRAK_TURU, C.BLCRKODU, C.CIROBLCRKODU, C.EVRAK_DURUMU) CR "
                         "ON CR.BLKODU=C.BLKODU"),
          QStringLiteral("WHERE 1=1")};
}

// Adds the conditions that no filter box supplies. With two selected rows the first one reads "
// AND C.BLKODU IN(:SECILI0,:SECILI1)", and ParametreAta binds these names from the same FSecili,
// which must not change in between.
QStringList TF_CekSenetRaporuF::SabitSartlar() const {
  QStringList L;
  // The selected rows, as bound keys.
  if (!FSecili.isEmpty()) {
    QStringList P;
    for (int I = 0; I < FSecili.size(); ++I)
      P << QStringLiteral(":SECILI%1").arg(I);
    L << QStringLiteral(" AND C.BLKODU IN(") + P.join(QLatin1Char(',')) + QLatin1Char(')');
  }
  static const char *Turler[] = {nullptr,
                                 " AND (C.EVRAK_TURU=1 OR C.EVRAK_TURU=2)",
                                 " AND C.EVRAK_TURU=1",
                                 " AND C.EVRAK_TURU=2",
                                 " AND (C.EVRAK_TURU=3 OR C.EVRAK_TURU=4)",
                                 " AND C.EVRAK_TURU=3",
                                 " AND C.EVRAK_TURU=4"};
  // The index follows the item order of ComboEVRTR: entry 2, "Müşteri Çeki", gives C.EVRAK_TURU=1.
  // Entry 0 and an empty choice (-1) add no condition, and the null at index 0 is never read.
  const int T = ComboEVRTR->ItemIndex();
  if (T > 0 && T < 7)
    L << QString::fromLatin1(Turler[T]);
  return L;
}

// Binds the values for the list and, through AltToplamAl, for the totals query. FindParam is used
// because a parameter is present only if its condition is in the text: VADE_ANI, for instance,
// appears only with the due filter.
void TF_CekSenetRaporuF::ParametreAta(TDkAdQuery *AQuery) {
  for (int I = 0; I < FSecili.size(); ++I)
    if (TParam *P = AQuery->FindParam(QStringLiteral("SECILI%1").arg(I)))
      P->SetAsLargeInt(FSecili.at(I));
  if (TParam *P = AQuery->FindParam(QStringLiteral("VADE_ANI")))
    P->SetAsDateTime(gDkZenvaraGenel ? gDkZenvaraGenel->ServerDate : Now());
}

void TF_CekSenetRaporuF::FiltreOncesi() {
  // 2.-3. The selected rows stay the list's bound; list mode's multiple selection ends.
  FSecili = SeciliKodlar();
  // The keys have to be read before the option is cleared, since SeciliKodlar returns an empty
  // list when multiple selection is off. With nothing selected FSecili becomes empty and the
  // earlier bound is dropped.
  if (!FIslemModu && DKRXDBGrid1->MultiSelect()) {
    DKRXDBGrid1->SetOptions(DKRXDBGrid1->Options() & ~dgMultiSelect);
    DkWinButtonSEC->SetCaption(QStringLiteral("Çoklu Seçim Yap"));
  }
}

// Both the list and the totals go through this step. Once the FROM clause gives the table an
// alias, a condition with the full table name would no longer resolve.
void TF_CekSenetRaporuF::SorguyuDuzenle(TDkAdQuery *AQuery) {
  // "CEK_SENET." becomes "C.", "CSCARIBUL." "CR." (the routine adds the dots).
  TDkGenelCmp::AliasReplace(AQuery, {QStringLiteral("CEK_SENET"), QStringLiteral("CSCARIBUL")},
                            {QStringLiteral("C"), QStringLiteral("CR")});
}

// Adds the calculated fields to Arama_Q by hand, owned by the form. They must exist before
// HesapliAlanlar runs, because it looks them up with FieldByName.
void TF_CekSenetRaporuF::HesapliAlanlariEkle() {
  auto Metin = [this](const char *AName, int ASize) {
    auto *F = new TStringField(ftString, this);
    F->SetFieldName(QString::fromLatin1(AName));
    F->Size = ASize;
    F->FieldKind = fkCalculated;
    F->SetDataSet(Arama_Q);
  };
  Metin("EVRAK_TURU_C", 25);
  Metin("EVRAK_DURUMU_C", 25);
  // Five characters hold both "Evet" and "Hayır".
  Metin("PROTESTO_OLDU_C", 5);
  for (const char *A : {"VADE_GUNU1", "VADE_GUNU2"}) {
    auto *F = new TIntegerField(this);
    F->SetFieldName(QString::fromLatin1(A));
    F->FieldKind = fkCalculated;
    F->SetDataSet(Arama_Q);
  }
}

// Fills the calculated fields of one record from its stored ones. Codes that are missing from the
// MuhasebeKodlari lists leave the name empty instead of failing.
void TF_CekSenetRaporuF::HesapliAlanlar(TDataSet *D) {
  const int Tur = CsrAlan(D, "EVRAK_TURU")->AsInteger(), Durum = CsrAlan(D, "EVRAK_DURUMU")->AsInteger();
  QString TurAdi;
  for (const auto &K : MuhasebeKodlari::EvrakTurleri())
    if (K.first == Tur)
      TurAdi = K.second;
  CsrAlan(D, "EVRAK_TURU_C")->SetAsString(TurAdi);
  // Only the states of the list have a text (16 none).
  QString DurumAdi;
  for (const auto &K : MuhasebeKodlari::EvrakDurumlari())
    if (K.first == Durum)
      DurumAdi = K.second;
  CsrAlan(D, "EVRAK_DURUMU_C")->SetAsString(DurumAdi);
  CsrAlan(D, "PROTESTO_OLDU_C")
      ->SetAsString(CsrAlan(D, "PROTESTO_OLDU")->AsString() == QStringLiteral("1") ? QStringLiteral("Evet")
                                                                                 : QStringLiteral("Hayır"));
  TField *Vade = CsrAlan(D, "VADESI");
  // Without a due date there is no number of days. Both fields are cleared rather than set to 0,
  // which would read as due today.
  if (Vade->IsNull()) {
    CsrAlan(D, "VADE_GUNU1")->Clear();
    CsrAlan(D, "VADE_GUNU2")->Clear();
    return;
  }
  const double V = Vade->AsDateTime();
  // Days from registration to maturity. The difference is rounded to a whole day because the
  // stored values may carry a time: 9.6 becomes 10 and 9.4 becomes 9.
  CsrAlan(D, "VADE_GUNU1")->SetAsInteger(static_cast<int>(std::lround(V - CsrAlan(D, "TARIHI")->AsDateTime())));
  // Days left from FBugun, negative once the date has passed: a document due three days earlier
  // shows -3. A state outside the open ones gives 0, so 0 does not by itself mean due today.
  CsrAlan(D, "VADE_GUNU2")->SetAsInteger(CsrAcik(Durum) ? static_cast<int>(std::lround(V - FBugun)) : 0);
}

void TF_CekSenetRaporuF::AltToplamAl() {
  // 1.-3. One row per currency: customer documents on the debit side, own ones on the credit.
  AltTop_T->EmptyDataSet();
  // The list's SQL text is reused line by line so that the totals cover the same documents. Only
  // the first line, the SELECT, is exchanged, and the new one must keep CEK_SENET under the alias
  // C for the lines that follow.
  QStringList L = Arama_QSQL_Text.split(QLatin1Char('\n'));
  if (!L.isEmpty())
    L.removeFirst();
  L.prepend(QStringLiteral("SELECT (SELECT PARASIMGE FROM AYAR),C.EVRAK_TURU, SUM(C.TUTARI) FROM CEK_SENET C"));
  // The numbers are column positions: the currency symbol and the kind of document. Each currency
  // can therefore come back in several rows, which the loop below folds into one.
  L << QStringLiteral("GROUP BY 1,2");
  TDkAdQuery Q(nullptr);
  Q.SetConnection(Arama_Q->Connection());
  Q.SetTransaction(Arama_Q->Transaction());
  Q.SQL()->SetText(L.join(QLatin1Char('\n')));
  // The text is put into its final form before the parameters are bound, since the values belong
  // to the parameters of that final text.
  SorguyuDuzenle(&Q);
  ParametreAta(&Q);
  Q.Open();
  for (; !Q.Eof(); Q.Next()) {
    const double Toplam = Q.Fields()[2]->AsFloat();
    // Groups whose total is zero or negative are left out, so a currency with no other group gets
    // no row.
    if (!(Toplam > 0))
      continue;
    const QString Hesap = Q.Fields()[0]->AsString();
    // The first group of a currency creates its row with both sides at 0, and later groups edit
    // that row. Kinds 1, 2 and 3 with 300, 200 and 150 end as BORC 500, ALACAK 150 and BAKIYE 350.
    if (!AltTop_T->Locate(QStringLiteral("HESAP"), Variant(Hesap))) {
      AltTop_T->Append();
      CsrAlan(AltTop_T, "HESAP")->SetAsString(Hesap);
      CsrAlan(AltTop_T, "BORC")->SetAsFloat(0);
      CsrAlan(AltTop_T, "ALACAK")->SetAsFloat(0);
    } else {
      AltTop_T->Edit();
    }
    const int Tur = Q.Fields()[1]->AsInteger();
    // Kinds 1 and 2 count as debit, and every other code falls to the credit side.
    const char *Taraf = Tur == 1 || Tur == 2 ? "BORC" : "ALACAK";
    CsrAlan(AltTop_T, Taraf)->SetAsFloat(CsrAlan(AltTop_T, Taraf)->AsFloat() + Toplam);
    const double B = CsrAlan(AltTop_T, "BORC")->AsFloat(), A = CsrAlan(AltTop_T, "ALACAK")->AsFloat();
    // The balance is stored without a sign, so the side can be read only from BTR. Both are worked
    // out again after each group, and the last pass leaves the final values.
    CsrAlan(AltTop_T, "BAKIYE")->SetAsFloat(TDkGenelCmp::SayiYuvarla(std::fabs(B - A), TutarHassasiyeti));
    CsrAlan(AltTop_T, "BTR")->SetAsString(gDkZenvaraGenel->BorcAlacakHesapla(
        B, A, TutarHassasiyeti, QStringLiteral("Borç"), QStringLiteral("Alacak"), QStringLiteral("Sıfır")));
    AltTop_T->Post();
  }
  // The totals grid as high as its rows.
  if (gDkGenelCmp)
    gDkGenelCmp->GridParentYukseklikAyarla(DKRXDBGrid2, true, 0, 0);
  // The selection's summary is renewed with the totals, so it does not keep figures from rows that
  // were shown before.
  EvrakTopla();
}

// Collects the keys of the selected rows by moving the query through them. The result is empty
// when the query is closed or has no rows, when multiple selection is off, or when nothing is
// selected.
QList<qint64> TF_CekSenetRaporuF::SeciliKodlar() const {
  QList<qint64> L;
  if (!Arama_Q->Active() || Arama_Q->IsEmpty() || !DKRXDBGrid1->MultiSelect())
    return L;
  const std::vector<int> Satirlar = DKRXDBGrid1->SelectedRows();
  if (Satirlar.empty())
    return L;
  // The current record is remembered and the controls are detached while the loop jumps between
  // records. Otherwise the grid would follow each jump, and the user would lose the current row.
  const TBookmark Yer = Arama_Q->Bookmark();
  Arama_Q->DisableControls();
  for (int S : Satirlar) {
    // Grid rows count from 0 and record numbers from 1, so row 0 is record 1.
    Arama_Q->SetRecNo(S + 1);
    L << CsrAlan(Arama_Q, "BLKODU")->AsLargeInt();
  }
  Arama_Q->SetBookmark(Yer);
  Arama_Q->EnableControls();
  return L;
}

// Walks the selected rows in the same way as SeciliKodlar and writes a single summary row. The old
// row is removed before the checks, so an empty selection leaves the summary grid empty.
void TF_CekSenetRaporuF::EvrakTopla() {
  // The selected documents' count, total and amount-weighted days to maturity.
  Evrak_T->EmptyDataSet();
  if (!Arama_Q->Active() || Arama_Q->IsEmpty() || !DKRXDBGrid1->MultiSelect())
    return;
  const std::vector<int> Satirlar = DKRXDBGrid1->SelectedRows();
  if (Satirlar.empty())
    return;
  const double Gun = std::floor(DateBUGUN->Date());
  int Adet = 0;
  double Toplam = 0, ToplamVl = 0, Valor = 0;
  const TBookmark Yer = Arama_Q->Bookmark();
  Arama_Q->DisableControls();
  for (int S : Satirlar) {
    Arama_Q->SetRecNo(S + 1);
    const double Tutar = CsrAlan(Arama_Q, "TUTARI")->AsFloat();
    ++Adet;
    Toplam += Tutar;
    Valor = std::round(CsrAlan(Arama_Q, "VADESI")->AsDateTime() - Gun);
    // Weights the days by the amount. 100 due in 10 days and 300 due in 30 days give 1000 + 9000 =
    // 10000, and divided by the total of 400 the average is 25 days.
    ToplamVl += Tutar * Valor;
  }
  Arama_Q->SetBookmark(Yer);
  Arama_Q->EnableControls();
  Evrak_T->Append();
  CsrAlan(Evrak_T, "HESAP")->SetAsString(CsrParaSimgesi());
  CsrAlan(Evrak_T, "ADEDI")->SetAsInteger(Adet);
  CsrAlan(Evrak_T, "TOPLAM")->SetAsFloat(Toplam);
  // Without an amount format the total is written with two decimals, so 1234.5 becomes 1234.50.
  CsrAlan(Evrak_T, "TOPLAM_STR")
      ->SetAsString(TutarFormati.isEmpty() ? QString::number(Toplam, 'f', 2) : FormatFloat(TutarFormati, Toplam));
  CsrAlan(Evrak_T, "TOPLAM_VL")->SetAsFloat(ToplamVl);
  CsrAlan(Evrak_T, "VALOR")->SetAsFloat(Valor);
  // A total of 0 has no weighted average: 0.
  CsrAlan(Evrak_T, "VALOR_TOP")->SetAsFloat(Toplam != 0 ? std::round(ToplamVl / Toplam) : 0);
  Evrak_T->Post();
}

// Rebuilds the state box for the chosen kind. Adlar and Kodlar run in parallel, so each insertion
// has to be made in both at the same position, and the first entry stays blank with no condition.
void TF_CekSenetRaporuF::ComboEVRTRChange() {
  // The states of the kind's code range; a name twice gets both codes.
  static const int Aralik[][2] = {{0, 0}, {10, 29}, {10, 19}, {20, 29}, {30, 49}, {30, 39}, {40, 49}};
  const int T = std::max(0, ComboEVRTR->ItemIndex());
  QStringList Adlar{QStringLiteral(" ")}, Kodlar{QString()};
  if (T > 0)
    for (const auto &K : MuhasebeKodlari::EvrakDurumlari()) {
      if (K.first < Aralik[T][0] || K.first > Aralik[T][1])
        continue;
      // Customer cheques and notes have separate codes that can share a name. If 12 and 22 do, the
      // single entry collects "12,22" and its condition becomes C.EVRAK_DURUMU IN (12,22).
      const int Yer = Adlar.indexOf(K.second);
      if (Yer >= 0)
        Kodlar[Yer] += QLatin1Char(',') + QString::number(K.first);
      else {
        Adlar << K.second;
        Kodlar << QString::number(K.first);
      }
    }
  // The combined entry exists only for customer kinds and goes in right after the blank, moving
  // the other states down by one. IslemSecimleri relies on this shift when it picks an entry by
  // position.
  if (T >= 1 && T <= 3) {
    Adlar.insert(1, QStringLiteral("Portföy/Takas"));
    Kodlar.insert(1, T == 1 ? QStringLiteral("11,12,21,22") : T == 2 ? QStringLiteral("11,12") : QStringLiteral("21,22"));
  }
  QStringList Sartlar;
  for (const QString &K : Kodlar)
    Sartlar << (K.isEmpty() ? QString() : QStringLiteral("C.EVRAK_DURUMU IN (") + K + QLatin1Char(')'));
  ComboEVRDRM->Items().Assign(Adlar);
  ComboEVRDRM->Values().Assign(Sartlar);
  // The state falls back to blank on every rebuild, so a caller that wants another state must
  // choose it after this method.
  ComboEVRDRM->SetItemIndex(0);
}

void TF_CekSenetRaporuF::IslemSecimleri() {
  // The kind, its open state and the states it may move to; then the list.
  const int R = std::max(0, RadioEVRAK->ItemIndex());
  ComboEVRTR->SetItemIndex(R + 2);
  // This call resets the state box, so it has to come before the state is chosen further down.
  ComboEVRTRChange();
  // Only the names are used from this table. YeniDurum finds the code by position in its own
  // table, so rows and entries must stay in the same order in both.
  static const QList<QList<QPair<int, QString>>> Yeni{
      {{12, QStringLiteral("Takasta")}, {16, QStringLiteral("Banka Kredisi")}, {13, QStringLiteral("Tahsil Edildi")},
       {14, QStringLiteral("Ciro Edildi")}},
      {{22, QStringLiteral("Takasta")}, {23, QStringLiteral("Tahsil Edildi")}, {24, QStringLiteral("Ciro Edildi")}},
      {{32, QStringLiteral("Bankadan Ödendi")}, {33, QStringLiteral("Kasadan Ödendi")}},
      {{42, QStringLiteral("Bankadan Ödendi")}, {43, QStringLiteral("Kasadan Ödendi")}}};
  QStringList Adlar;
  for (const auto &K : Yeni.at(R))
    Adlar << K.second;
  ComboYDRM->Items().Assign(Adlar);
  ComboYDRM->SetItemIndex(0);
  // "Portföy" is the second item for the customer kinds (after "Portföy/Takas"), the first for own ones.
  ComboEVRDRM->SetItemIndex(R < 2 ? 2 : 1);
  // The bank name box is brought in line with the newly selected first entry: it is shown for 12,
  // 22 and 42 and hidden for 32.
  ComboYDRMChange();
}

// The choices are set before the filter runs, because the filter reads its kind and state from the
// boxes they change.
void TF_CekSenetRaporuF::RadioEVRAKClick() {
  IslemSecimleri();
  Filtrele();
}

// Translates the position in ComboYDRM into a state code. The second kind with its third entry
// gives 24. Short rows are padded with 0, and 0 also stands for no choice, which DkWinButton1Click
// treats as nothing to do.
int TF_CekSenetRaporuF::YeniDurum() const {
  static const int Kodlar[][4] = {{12, 16, 13, 14}, {22, 23, 24, 0}, {32, 33, 0, 0}, {42, 43, 0, 0}};
  const int R = std::max(0, RadioEVRAK->ItemIndex()), I = ComboYDRM->ItemIndex();
  return I >= 0 && I < 4 ? Kodlar[R][I] : 0;
}

// A bank name is asked for with 12, 16, 22 and 42. State 32 is also a payment through the bank but
// takes no name here. The visibility matters beyond the display, because DkWinButton1Click
// requires a name only while the box is shown.
void TF_CekSenetRaporuF::ComboYDRMChange() {
  const int V = YeniDurum();
  const bool Banka = V == 12 || V == 16 || V == 22 || V == 42;
  LabelYBADI->SetVisible(Banka);
  EditYBADI->SetVisible(Banka);
}

// Checks the input, asks for confirmation or the endorsee's account, then updates every selected
// document. The keys are collected first, so the loop does not depend on the grid's position or
// selection while records change.
void TF_CekSenetRaporuF::DkWinButton1Click() {
  TDkZenvaraGenelCmp *G = gDkZenvaraGenel;
  const std::uint16_t Tip = static_cast<std::uint16_t>(GenelMesajTipi);
  // 1. The checks.
  const QList<qint64> Kodlar = SeciliKodlar();
  if (Kodlar.isEmpty()) {
    G->MesajBilgi(G->_(QStringLiteral("Bu işlemi uygulamak için en az bir kayıt seçmelisiniz.")), Tip, DKRXDBGrid1);
    return;
  }
  // The check asks whether the box is shown within this form, so a state that hides it needs no
  // bank name.
  if (EditYBADI->isVisibleTo(this) && EditYBADI->Text().trimmed().isEmpty()) {
    G->MesajBilgi(G->_(QStringLiteral("Banka adını girmelisiniz.")), Tip, EditYBADI);
    return;
  }
  if (!(DateBUGUN->Date() > 0)) {
    G->MesajBilgi(G->_(QStringLiteral("Eksik/Geçersiz bilgi girişi : ")) + QStringLiteral("İşlem Tarihi"), Tip, DateBUGUN);
    return;
  }
  // 2.-6. The new state and its question or account.
  const int V = YeniDurum();
  // Stays 0 unless the documents are endorsed (14 or 24), and the loop uses that to decide whether
  // to write CIROBLCRKODU.
  qint64 Ciro = 0;
  if (V == 12 || V == 16 || V == 22 || V == 32 || V == 42) {
    if (G->MesajYESNO(G->_(QStringLiteral("Seçilen evraklar bankaya gönderilecektir/bankadan ödenecektir.\r\n")) +
                          G->_(QStringLiteral("Devam etmek istiyor musunuz?")),
                      256, 32) != mrYes)
      return;
  } else if (V == 13 || V == 23 || V == 33 || V == 43) {
    if (G->MesajYESNO(G->_(QStringLiteral("Seçilen evraklar için tahsil/tediye yapılacaktır.\r\n")) +
                          G->_(QStringLiteral("Devam etmek istiyor musunuz?")),
                      256, 32) != mrYes)
      return;
  } else if (V == 14 || V == 24) {
    // The global is cleared before the dialog so that closing it without a choice is recognised.
    // In that case the whole operation ends before any document has been touched.
    SecilenBlKodu = 0;
    Genel::FormAcModal(A_CariAraF, true);
    Ciro = static_cast<qint64>(SecilenBlKodu);
    if (Ciro <= 0) {
      SecilenBlKodu = 0;
      G->MesajBilgi(G->_(QStringLiteral("Cirolama işlemi kullanıcı tarafından iptal edildi.")), Tip, DkWinButton1);
      return;
    }
  } else {
    return;
  }
  // 7.-8. Every document with its postings, all in one transaction.
  gEntegrasyonTarihi = std::floor(DateBUGUN->Date());
  TDkAdQuery *Ds = D_Genel->CekSenEnt_Ds;
  const bool KendiCekim = RadioEVRAK->ItemIndex() == 2;
  try {
    // The object lives only inside the try block, so it is destroyed before the rollback in the
    // handler and also before the commit after the block.
    TD_Genel::TMuhasebeIslemi Islem(*D_Genel);
    G->TrsStart(D_Genel->Ana_DB);
    for (qint64 Kod : Kodlar) {
      // The dataset is reopened for each key, so every document is read fresh from the database
      // just before it is edited.
      Ds->Close();
      Ds->ParamByName(QStringLiteral("PARAM1"))->SetAsLargeInt(Kod);
      Ds->Open();
      // A document deleted meanwhile is skipped.
      if (Ds->IsEmpty())
        continue;
      Ds->Edit();
      CsrAlan(Ds, "EVRAK_DURUMU")->SetAsInteger(V);
      if (Ciro > 0) {
        SecilenBlKodu = Ciro;
        CsrAlan(Ds, "CIROBLCRKODU")->SetAsLargeInt(Ciro);
      }
      // Own cheques keep their bank name, and state 32 occurs only for them. For the rest the text
      // is cut to the field's size, since the box accepts names of any length.
      if ((V == 12 || V == 16 || V == 22 || V == 32 || V == 42) && !KendiCekim)
        CsrAlan(Ds, "BANKA_ADI")->SetAsString(EditYBADI->Text().left(CsrAlan(Ds, "BANKA_ADI")->Size));
      Ds->Post();
    }
  } catch (const std::exception &E) {
    // An error in any document undoes the ones already posted as well, so either the whole
    // selection moves or none of it. The dataset is passed to the first rollback call before the
    // database's transaction is rolled back.
    G->TrsRollbackA({Ds});
    G->TrsRollBack(D_Genel->Ana_DB);
    Ds->Close();
    SecilenBlKodu = 0;
    // EAbort is the silent exception, so it is passed on without a message. This happens only
    // after the rollback, and the shared dataset and the global have been reset by then.
    if (dynamic_cast<const EAbort *>(&E))
      throw;
    G->MesajBilgi(G->_(QStringLiteral("Entegrasyonda hata ile karşılaşıldı.\r\n")) + ExceptionMessage(E), 1);
    Filtrele();
    return;
  }
  G->TrsCommit(D_Genel->Ana_DB);
  Ds->Close();
  // The account key is dropped once the work is done, so a later dialog or card does not pick it
  // up.
  SecilenBlKodu = 0;
  if (V == 13 || V == 23 || V == 33 || V == 43)
    G->MesajBilgi(G->_(QStringLiteral("Tahsilat/Tediye işlemleri tamamlandı.")), Tip, DkWinButton1);
  Filtrele();
}

// Operations mode returns early because its kind and state boxes are locked for the user. A blank
// kind would leave the list without the restriction its page needs, so IslemSecimleri sets them
// again.
void TF_CekSenetRaporuF::TemizleEk() {
  ComboEVRTR->SetItemIndex(0);
  // Operations mode keeps the page's kind and its open state.
  if (FIslemModu) {
    IslemSecimleri();
    return;
  }
  ComboEVRTRChange();
  RadioEVRAK->SetItemIndex(0);
}

// The box is ticked after Temizle, so the clearing cannot undo it.
void TF_CekSenetRaporuF::VadesiGelenler() {
  Temizle();
  DkFiltreCheckVADE->SetChecked(true);
}

// The first filter run of operations mode is queued and starts only when control returns to the
// event loop, after the current call has finished. If the form is destroyed before that, Qt drops
// the call.
void TF_CekSenetRaporuF::AyarlarYuklendi() {
  if (FIslemModu)
    QMetaObject::invokeMethod(this, [this] { RadioEVRAKClick(); }, Qt::QueuedConnection);
}

void TF_CekSenetRaporuF::KartiniAcExecute() {
  // The card receives its document through this global, so it must be set before the form opens.
  // Without a valid key no card is opened.
  gKartBlKodu = CsrAlan(Arama_Q, "BLKODU")->AsLargeInt();
  if (gKartBlKodu <= 0)
    return;
  Genel::FormAc(K_CekSenetF);
}

// The account form is opened first and the key handed over afterwards, because CariKartAc needs
// the form object. The check covers the case in which no form was created.
void TF_CekSenetRaporuF::CariAcExecute() {
  const qint64 Kod = CsrAlan(Arama_Q, "BLCRKODU")->AsLargeInt();
  Genel::FormAc(K_CariF);
  if (K_CariF)
    K_CariF->CariKartAc(nullptr, nullptr, Kod);
}

// Lists the amount fields of the list and of the totals. TUTARI may be missing from the query's
// fields and is then left out, while the totals table is opened in the constructor and so has its
// three fields.
QList<TField *> TF_CekSenetRaporuF::TutarAlanlari() const {
  QList<TField *> L;
  if (TField *F = Arama_Q->FindField(QStringLiteral("TUTARI")))
    L << F;
  for (const char *A : {"BORC", "ALACAK", "BAKIYE"})
    L << AltTop_T->FieldByName(QString::fromLatin1(A));
  return L;
}

// In operations mode the kind box is disabled and cannot take the focus, so no first control is
// named.
QWidget *TF_CekSenetRaporuF::IlkKontrol() const { return FIslemModu ? nullptr : ComboEVRTR; }

// Gives the two amount boxes the same display format and number of decimals that the list uses for
// its amounts.
void TF_CekSenetRaporuF::Gosteriliyor() {
  for (TDkFiltreCalcEdit *C : {CalcTUTAR1, CalcTUTAR2}) {
    C->SetDisplayFormat(TutarFormati);
    C->SetDecimalPlaces(TutarHassasiyeti);
  }
}
