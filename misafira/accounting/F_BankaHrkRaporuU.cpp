/*
 * Builds the filter pages, list query and totals of the bank movement list. The constructor
 * creates filter controls that carry a field name or a ready SQL condition on the aliases HR, H, B
 * and C, which TabanSatirlari defines in its joins. The list itself lives in Arama_Q;
 * AltToplamHesapla derives a second query from the same text and stores its one result row in
 * AltTop_T, which FiltreOncesi empties again. The mode read at construction changes only the
 * header and the values TemizleEk sets. Globals link the form to others: SecilenBlKodu brings back
 * a chosen current account, gKartBlKodu and gKartBlKodu2 take the current row to the movement
 * card.
 */
#include "misafira/accounting/F_BankaHrkRaporuU.h"

#include "misafira/accounting/BankaHesabiSecU.h"
#include "misafira/accounting/K_BankaHrkU.h"
#include "misafira/accounting/KayitKartiU.h"
#include "misafira/frontoffice/A_CariAraU.h"
#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/D_GenelU.h"
#include "misafira/shell/GenelU.h"
#include "misafira/shell/MuhasebeKodlariU.h"

#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/controls/filter/DkFiltreCalcEditU.h"
#include "dklib/controls/filter/DkFiltreComboBoxU.h"
#include "dklib/controls/filter/DkFiltreDateEditU.h"
#include "dklib/controls/filter/DkFiltreEditU.h"
#include "dklib/controls/filter/DkFiltreRadioGroupU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "dklib/core/general/DkGenelU.h"
#include "platform/db/DataSource.h"
#include "platform/db/Fields.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

#include <cmath>

TF_BankaHrkRaporuF *F_BankaHrkRaporuF = nullptr;

namespace {

TListeAyari BankaHrkRaporuAyari() {
  TListeAyari A;
  A.FormAdi = QStringLiteral("F_BankaHrkRaporuF");
  A.Baslik = QStringLiteral("Banka Hareket Raporu");
  A.SorguAdi = QStringLiteral("BankaHr_Q");
  A.KaynakAdi = QStringLiteral("BankaHr_S");
  A.AyarTablosu = QStringLiteral("BANKAHR");
  // The table is given with its alias because the key on the next line is qualified with HR; the
  // two strings must change together.
  A.SayimTablosu = QStringLiteral("BANKAHR HR");
  A.SayimAnahtari = QStringLiteral("HR.BLKODU");
  A.AltToplam = true;
  A.BaslikSiralar = true;
  return A;
}

const QString BhrBulunamadi = QStringLiteral("Listelenmiş kayıt bulunamdı.");

// Debit against credit at the amount precision: -1 less debit, 0 equal, 1 more debit.
int BhrKarsilastir(double ABorc, double AAlacak) {
  // Both amounts are rounded before they are compared, so a difference below the precision counts
  // as equal. With two decimals, 100.004 and 100.001 both become 100.00 and the result is 0.
  const double B = TDkGenelCmp::SayiYuvarla(ABorc, TutarHassasiyeti),
               A = TDkGenelCmp::SayiYuvarla(AAlacak, TutarHassasiyeti);
  return B < A ? -1 : (B > A ? 1 : 0);
}

} // namespace

// FMod copies BankaHrkRaporModu once, here. A later change of that global does not affect a form
// already made, so whoever opens the form must set the mode before creating it.
TF_BankaHrkRaporuF::TF_BankaHrkRaporuF(TComponent *AOwner)
    : TListeFormu(AOwner, BankaHrkRaporuAyari()), FMod(BankaHrkRaporModu) {
  TabBANKA = FiltreSayfasi("TabBANKA", QStringLiteral("Banka"));
  TabHAREKET = FiltreSayfasi("TabHAREKET", QStringLiteral("Hareket"));
  TabCARI = FiltreSayfasi("TabCARI", QStringLiteral("Cari"));
  TabARALIK = FiltreSayfasi("TabARALIK", QStringLiteral("Aralıklar"));
  TabOZEL = FiltreSayfasi("TabOZEL", QStringLiteral("Özel"));
  constexpr int EtX = 8, KuX = 96, Sat = 26;
  // P is the page under construction. The helpers below capture it by reference, so assigning
  // another page to P sends the controls that follow to that page.
  QWidget *P = TabBANKA;
  auto Kutu = [this, &P](const char *AName, const char *AField, DkFiltre::TFilterType AType, int ALeft, int ATop,
                         int AWidth, bool AButon = false) {
    // AButon decides the class that is created. The callers that cast the result to
    // TDkFiltreBtnEdit must pass true, otherwise the static_cast would be invalid.
    TDkFiltreEdit *E = AButon ? new TDkFiltreBtnEdit(this) : new TDkFiltreEdit(this);
    E->SetName(QString::fromLatin1(AName));
    E->SetParent(P);
    E->SetBounds(ALeft, ATop, AWidth, 22);
    E->SetF_FieldName(QString::fromLatin1(AField));
    E->SetF_FilterType(AType);
    return E;
  };
  // Makes two boxes on the same column, one for the lower and one for the upper bound, both
  // inclusive. The members are passed as references to pointers, so the helper fills the form's
  // fields directly.
  auto Aralik = [&](TDkFiltreEdit *&A1, TDkFiltreEdit *&A2, const char *N1, const char *N2, const char *AField,
                    const QString &ACaption, int ATop) {
    Etiket(P, ACaption, EtX, ATop, 80);
    A1 = Kutu(N1, AField, DkFiltre::ftBuyukEsit, KuX, ATop, 96);
    A1->SetF_FieldType(DkEdit::ftInteger);
    Etiket(P, QStringLiteral("ile"), 196, ATop, 16);
    A2 = Kutu(N2, AField, DkFiltre::ftKucukEsit, 214, ATop, 92);
    A2->SetF_FieldType(DkEdit::ftInteger);
  };
  // AItems and AValues are matched by index and must have the same length and order. The values
  // are complete SQL conditions, such as H.VADELI='0', not values to compare with the field;
  // F_SQLCode is set for that reason.
  auto Secim = [this, &P](const char *AName, const char *AField, int ATop, const QStringList &AItems,
                          const QStringList &AValues) {
    auto *C = new TDkFiltreComboBox(this);
    C->SetName(QString::fromLatin1(AName));
    C->SetParent(P);
    C->SetBounds(KuX, ATop, 210, 22);
    C->SetStyle(csDropDownList);
    C->SetF_FieldName(QString::fromLatin1(AField));
    C->SetF_SQLCode(true);
    C->Items().Assign(AItems);
    C->Values().Assign(AValues);
    C->SetItemIndex(0);
    return C;
  };
  // ASartlar holds one SQL condition for each caption in AItems, in the same order. AVarsayilan is
  // set both as the default and as the current choice, so the group starts on its default.
  auto Radyo = [this, &P](const char *AName, const QString &ACaption, int ATop, const QStringList &AItems,
                          const QStringList &ASartlar, int AVarsayilan, int ASutun, int AYukseklik) {
    auto *R = new TDkFiltreRadioGroup(this);
    R->SetName(QString::fromLatin1(AName));
    R->SetParent(P);
    R->SetCaption(ACaption);
    R->SetBounds(EtX, ATop, 298, AYukseklik);
    R->SetColumns(ASutun);
    R->Items().Assign(AItems);
    R->F_SQLValues().Assign(ASartlar);
    R->SetF_DefaultIndex(AVarsayilan);
    R->SetItemIndex(AVarsayilan);
    return R;
  };
  auto OzelKod = [this](TDkFiltreEdit *E, const QString &ATablo, const QString &AAlan) {
    // The handler runs long after this helper has returned, so the box, the table and the column
    // name are captured by value. References to the parameters would be dangling by the first
    // click.
    E->OnButtonClick = [this, E, ATablo, AAlan](TObject *) { Genel::OzelKodSec(this, nullptr, ATablo, E, AAlan, QString()); };
  };

  // "Banka". "Aktif" is left out: the base condition lists the open accounts only.
  int Y = 8;
  Aralik(EditBBLKODU1, EditBBLKODU2, "EditBBLKODU1", "EditBBLKODU2", "B.BLKODU", QStringLiteral("Bilg.Kodu"), Y);
  // The row advances inside the label call, so a label has to be created before its box. Here Y
  // goes from 8 to 34 and the box on the next line reads 34.
  Etiket(P, QStringLiteral("Banka Adı"), EtX, Y += Sat, 80);
  // The bank name is matched as a whole, unlike the branch and account number below, so
  // BankaBilgiAktar has to supply the full name.
  EditBANKA_ADI = static_cast<TDkFiltreBtnEdit *>(Kutu("EditBANKA_ADI", "B.BANKA_ADI", DkFiltre::ftEsit, KuX, Y, 210, true));
  EditBANKA_ADI->OnButtonClick = [this](TObject *) { BankaBulExecute(); };
  Etiket(P, QStringLiteral("Şubesi"), EtX, Y += Sat, 80);
  EditSUBESI = Kutu("EditSUBESI", "B.SUBESI", DkFiltre::ftLike1, KuX, Y, 210);
  Etiket(P, QStringLiteral("Hesap No"), EtX, Y += Sat, 80);
  EditHESAP_NO = Kutu("EditHESAP_NO", "H.HESAP_NO", DkFiltre::ftLike1, KuX, Y, 210);
  Etiket(P, QStringLiteral("Hesap Tipi"), EtX, Y += Sat, 80);
  // TemizleEk selects "Vadesiz" by index 1 for the liquidity flow; reordering these entries would
  // change what that report lists.
  ComboVADELI = Secim("ComboVADELI", "H.VADELI", Y,
                      {QStringLiteral("Tümü"), QStringLiteral("Vadesiz"), QStringLiteral("Vadeli")},
                      {QString(), QStringLiteral("H.VADELI='0'"), QStringLiteral("H.VADELI='1'")});
  BtnHesapla = new TButton(this);
  BtnHesapla->SetName(QStringLiteral("BtnHesapla"));
  BtnHesapla->SetParent(P);
  BtnHesapla->SetCaption(QStringLiteral("Hesapla"));
  BtnHesapla->SetBounds(KuX, Y += 34, 100, 25);
  BtnHesapla->OnClick = [this](TObject *) { AltToplamHesapla(); };

  // "Hareket".
  P = TabHAREKET;
  Y = 8;
  Aralik(EditHBLKODU1, EditHBLKODU2, "EditHBLKODU1", "EditHBLKODU2", "HR.BLKODU", QStringLiteral("Bilg.Kodu"), Y);
  Etiket(P, QStringLiteral("Özel Kodu"), EtX, Y += Sat, 80);
  EditOZEL_KODU = static_cast<TDkFiltreBtnEdit *>(Kutu("EditOZEL_KODU", "HR.OZEL_KODU", DkFiltre::ftLike2, KuX, Y, 210, true));
  OzelKod(EditOZEL_KODU, QStringLiteral("BANKAHR"), QStringLiteral("OZEL_KODU"));
  Etiket(P, QStringLiteral("Evrak No"), EtX, Y += Sat, 80);
  EditEVRAK_NO = Kutu("EditEVRAK_NO", "HR.EVRAK_NO", DkFiltre::ftLike1, KuX, Y, 210);
  Etiket(P, QStringLiteral("İşlem Türü"), EtX, Y += Sat, 80);
  // The captions follow their own order, not that of the codes: index 1 is code 9, index 2 is code
  // 4 and index 3 is code 8. A new kind needs an entry in both lists at the same position.
  ComboISLEM_TURU = Secim("ComboISLEM_TURU", "HR.ISLEM_TURU", Y,
                          {QStringLiteral(" "), QStringLiteral("Devir"), QStringLiteral("Dekont"), QStringLiteral("Pos")},
                          {QString(), QStringLiteral("HR.ISLEM_TURU=9"), QStringLiteral("HR.ISLEM_TURU=4"),
                           QStringLiteral("HR.ISLEM_TURU=8")});
  Etiket(P, QStringLiteral("Pos Tanımı"), EtX, Y += Sat, 80);
  EditPOS_TANIMI = Kutu("EditPOS_TANIMI", "HR.POS_TANIMI", DkFiltre::ftLike1, KuX, Y, 210);
  Etiket(P, QStringLiteral("Açıklama"), EtX, Y += Sat, 80);
  EditACIKLAMA = Kutu("EditACIKLAMA", "HR.ACIKLAMA", DkFiltre::ftLike1, KuX, Y, 210);
  // Only the right side has COALESCE, because a missing opposite amount must count as 0: credit 50
  // with a NULL debit gives 50>0 and is listed as money out. A row whose two amounts are equal
  // fits neither of the first two choices and shows only under "Hepsi". TemizleEk returns to index
  // 2.
  RadioTUTAR = Radyo("RadioTUTAR", QStringLiteral("Tutar Türü"), Y += Sat + 4,
                     {QStringLiteral("Bankadan Çıkan"), QStringLiteral("Bankaya Giren"), QStringLiteral("Hepsi")},
                     {QStringLiteral("HR.TUTAR_ALACAK>COALESCE(HR.TUTAR_BORC,0)"),
                      QStringLiteral("HR.TUTAR_BORC>COALESCE(HR.TUTAR_ALACAK,0)"), QString()},
                     2, 2, 72);
  // Unlike the group above, "Hepsi" has a condition here too: it accepts card types 0, 1 and 3, so
  // a row with another type or with NULL does not match it. CariAra relies on index 0 being
  // KARTTIPI=0.
  RadioODEME = Radyo("RadioODEME", QStringLiteral("Ödeme Grubu"), Y += 78,
                     {QStringLiteral("Cari Kartlar"), QStringLiteral("Banka"), QStringLiteral("Hepsi")},
                     {QStringLiteral("HR.KARTTIPI=0"), QStringLiteral("HR.KARTTIPI=1"),
                      QStringLiteral("HR.KARTTIPI IN (0,1,3)")},
                     2, 3, 56);

  // "Cari".
  P = TabCARI;
  Y = 8;
  Etiket(P, QStringLiteral("Bil Kodu"), EtX, Y, 80);
  EditCBLKODU1 = Kutu("EditCBLKODU1", "HR.BLCRKODU", DkFiltre::ftBuyukEsit, KuX, Y, 90);
  EditCBLKODU1->SetF_FieldType(DkEdit::ftInteger);
  Etiket(P, QStringLiteral("ile"), 190, Y, 16);
  // The upper box is narrower than those made by Aralik: it ends at 280, which leaves room for the
  // search button at 284 on the same row.
  EditCBLKODU2 = Kutu("EditCBLKODU2", "HR.BLCRKODU", DkFiltre::ftKucukEsit, 208, Y, 72);
  EditCBLKODU2->SetF_FieldType(DkEdit::ftInteger);
  BtnCariAra = new TButton(this);
  BtnCariAra->SetName(QStringLiteral("BtnCariAra"));
  BtnCariAra->SetParent(P);
  BtnCariAra->SetCaption(QStringLiteral("..."));
  BtnCariAra->SetBounds(284, Y, 22, 22);
  BtnCariAra->OnClick = [this](TObject *) { CariAra(); };
  Etiket(P, QStringLiteral("Adı"), EtX, Y += Sat, 80);
  EditADI = Kutu("EditADI", "C.ADI", DkFiltre::ftLike2, KuX, Y, 210);
  Etiket(P, QStringLiteral("Soyadı"), EtX, Y += Sat, 80);
  EditSOYADI = Kutu("EditSOYADI", "C.SOYADI", DkFiltre::ftLike2, KuX, Y, 210);
  Etiket(P, QStringLiteral("Tic. Ünvan"), EtX, Y += Sat, 80);
  EditUNVANI = Kutu("EditUNVANI", "C.UNVANI", DkFiltre::ftLike2, KuX, Y, 210);
  Etiket(P, QStringLiteral("Grubu"), EtX, Y += Sat, 80);
  ComboGRUBU = new TDkFiltreComboBox(this);
  ComboGRUBU->SetName(QStringLiteral("ComboGRUBU"));
  ComboGRUBU->SetParent(P);
  ComboGRUBU->SetBounds(KuX, Y, 210, 22);
  ComboGRUBU->SetF_FieldName(QStringLiteral("C.GRUBU"));
  ComboGRUBU->SetF_FilterType(DkFiltre::ftLike2);
  // The group names are read anew each time the box gets the focus, so groups added while the form
  // is open appear. Without a connection the handler leaves the existing items as they are.
  ComboGRUBU->OnEnter = [this](TObject *) {
    if (!D_Genel || !D_Genel->Ana_DB->Connected())
      return;
    // The text is kept and written back after the refill, so entering the box does not lose a
    // filter the user has already typed or chosen.
    const QString Secili = ComboGRUBU->Text();
    TDkAdQuery Q(nullptr);
    Q.SetConnection(D_Genel->Ana_DB);
    Q.SetTransaction(D_Genel->Ana_TR);
    Q.SQL()->SetText(QStringLiteral("SELECT GRUP_ADI FROM GENEL_GRUP WHERE ENTEGRASYON=:P1 ORDER BY GRUP_ADI"));
    Q.ParamByName(QStringLiteral("P1"))->SetAsString(QStringLiteral("CARI"));
    Q.Open();
    TDkGenelCmp::ComboVeriAktarBase(&Q, {ComboGRUBU}, true, nullptr);
    ComboGRUBU->SetText(Secili);
  };
  // Holds the addresses of the three member pointers, so the loop can set the form's own fields
  // through *Kodlar[I].
  TDkFiltreBtnEdit **Kodlar[] = {&EditOZEL_KOD1, &EditOZEL_KOD2, &EditOZEL_KOD3};
  for (int I = 0; I < 3; ++I) {
    Etiket(P, QStringLiteral("Özel Kodu %1").arg(I + 1), EtX, Y += Sat, 80);
    // The bare column name serves twice: with the prefix C. it is the filter field, and without it
    // the column handed to the code selection. For I = 0 these are C.OZEL_KOD1 and OZEL_KOD1.
    const QString Alan = QStringLiteral("OZEL_KOD%1").arg(I + 1);
    *Kodlar[I] = static_cast<TDkFiltreBtnEdit *>(Kutu(QStringLiteral("EditOZEL_KOD%1").arg(I + 1).toLatin1().constData(),
                                                      (QStringLiteral("C.") + Alan).toLatin1().constData(),
                                                      DkFiltre::ftLike2, KuX, Y, 210, true));
    OzelKod(*Kodlar[I], QStringLiteral("CARI"), Alan);
  }

  // "Aralıklar".
  P = TabARALIK;
  Y = 8;
  // Unlike the rows on the earlier pages, this helper moves Y itself after placing its boxes, so
  // callers do not add Sat. The four ranges on this page land at 8, 34, 60 and 86.
  auto Tutarlar = [&](TDkFiltreCalcEdit *&A1, TDkFiltreCalcEdit *&A2, const char *N1, const char *N2,
                      const char *AField, const QString &ACaption) {
    Etiket(P, ACaption, EtX, Y, 86);
    // Each tuple carries the address of the member to fill, the name, the comparison and the left
    // edge. With KuX = 96 the lower box covers 96 to 196 and the upper one starts at 202.
    for (auto [Hedef, Ad, Tip, X] : {std::tuple{&A1, N1, DkFiltre::dftBuyukEsit, KuX},
                                     std::tuple{&A2, N2, DkFiltre::dftKucukEsit, KuX + 106}}) {
      auto *C = new TDkFiltreCalcEdit(this);
      C->SetName(QString::fromLatin1(Ad));
      C->SetParent(P);
      C->SetBounds(X, Y, 100, 22);
      C->SetF_FieldName(QString::fromLatin1(AField));
      C->SetF_FilterType(Tip);
      *Hedef = C;
    }
    Y += Sat;
  };
  // The same layout and Y handling as Tutarlar, with date boxes.
  auto Tarihler = [&](TDkFiltreDateEdit *&A1, TDkFiltreDateEdit *&A2, const char *N1, const char *N2,
                      const char *AField, const QString &ACaption) {
    Etiket(P, ACaption, EtX, Y, 86);
    for (auto [Hedef, Ad, Tip, X] : {std::tuple{&A1, N1, DkFiltre::dftBuyukEsit, KuX},
                                     std::tuple{&A2, N2, DkFiltre::dftKucukEsit, KuX + 106}}) {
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
  Tutarlar(CalcBORC1, CalcBORC2, "CalcBORC1", "CalcBORC2", "HR.TUTAR_BORC", QStringLiteral("Borc Tutarı"));
  Tutarlar(CalcALACAK1, CalcALACAK2, "CalcALACAK1", "CalcALACAK2", "HR.TUTAR_ALACAK", QStringLiteral("Alacak Tutarı"));
  // DateVADE2, the upper bound of this pair, is the box TemizleEk sets to the current day for the
  // liquidity flow.
  Tarihler(DateVADE1, DateVADE2, "DateVADE1", "DateVADE2", "HR.VADESI", QStringLiteral("Vade Tarihi"));
  Tarihler(DateTARIH1, DateTARIH2, "DateTARIH1", "DateTARIH2", "HR.TARIHI", QStringLiteral("İşlem Tarihi"));

  // "Özel": the user's own criteria on the list query.
  auto *OzelAlt = new TPanel(this);
  OzelAlt->SetName(QStringLiteral("PanelOZEL"));
  OzelAlt->SetParent(TabOZEL);
  OzelAlt->SetCaption(QString());
  OzelAlt->SetBevelOuter(bvNone);
  OzelAlt->SetHeight(34);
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
  BtnOzelEkle->OnClick = [this](TObject *) { Genel::FiltreOzelKriterEkle(Arama_Q, SCRL_OZEL, nullptr, {}, {}, {}, {}); };
  BtnOzelSil = new TButton(this);
  BtnOzelSil->SetName(QStringLiteral("BtnOzelSil"));
  BtnOzelSil->SetParent(OzelAlt);
  BtnOzelSil->SetBounds(104, 5, 90, 24);
  BtnOzelSil->SetCaption(QStringLiteral("Sil"));
  BtnOzelSil->OnClick = [this](TObject *) { Genel::FiltreOzelKriterSil(SCRL_OZEL); };

  // The audit filters name the movement's columns (the joined tables have their own).
  ComboKAYD->SetF_FieldName(QStringLiteral("HR.KAYDEDEN"));
  ComboDEGS->SetF_FieldName(QStringLiteral("HR.DEGISTIREN"));
  DateDEGS1->SetF_FieldName(QStringLiteral("HR.DEGISTIRME_TARIHI"));
  DateDEGS2->SetF_FieldName(QStringLiteral("HR.DEGISTIRME_TARIHI"));

  // Actions: "Hareketi Aç" in place of "Kartını Aç", "Banka bul", "Alt Toplam Al".
  KartiniAc->SetCaption(QStringLiteral("Hareketi Aç"));
  KartiniAc->SetHint(QStringLiteral("Hareketi Aç"));
  // The button's caption and tooltip are set separately from the action's. If no such button is
  // found, the cast yields nullptr and only the action is renamed.
  if (auto *B = dynamic_cast<TToolButton *>(FindComponent(QStringLiteral("ToolButtonKartiniAc")))) {
    B->SetCaption(KartiniAc->Caption());
    B->setToolTip(KartiniAc->Caption());
  }
  // This check protects KartiniAcExecute, which reads the current row without testing for one.
  // Another caller of that method has to make sure the list is open and not empty.
  KartiniAc->OnExecute = [this](TObject *) {
    if (!Arama_Q->Active() || Arama_Q->IsEmpty()) {
      if (gDkZenvaraGenel)
        gDkZenvaraGenel->MesajBilgi(gDkZenvaraGenel->_(BhrBulunamadi), static_cast<std::uint16_t>(GenelMesajTipi),
                                    ToolBar1->ButtonCount() > 0 ? ToolBar1->Buttons(0) : nullptr);
      return;
    }
    KartiniAcExecute();
  };
  // Creates an action whose hint equals its caption and puts it in ActionList1, the same list
  // AltToplamHesapla passes to FFormFiltreBasla and FFormFiltreBitir. AExec is copied into the
  // handler because the parameter is gone when the action runs.
  auto Aksiyon = [this](const char *AName, const QString &ACaption, const QString &AKey, std::function<void()> AExec) {
    auto *A = new TAction(this);
    A->SetName(QString::fromLatin1(AName));
    A->SetCaption(ACaption);
    A->SetHint(ACaption);
    A->SetShortCut(TextToShortCut(AKey));
    A->SetActionList(ActionList1);
    A->OnExecute = [AExec](TObject *) { AExec(); };
    return A;
  };
  BankaBul = Aksiyon("BankaBul", QStringLiteral("Banka bul"), QStringLiteral("F5"), [this] { BankaBulExecute(); });
  AltToplam = Aksiyon("AltToplam", QStringLiteral("Alt Toplam Al"), QStringLiteral("Ctrl+F2"), [this] { AltToplamHesapla(); });

  // The list.
  const struct {
    // The headings contain Turkish letters and are therefore read with fromUtf8 below.
    // ISLEM_TURU_C is not a database column: HesapliAlanlariEkle creates it and HesapliAlanlar
    // fills it.
    const char *Alan, *Baslik;
    int Genislik;
  } Kolonlar[] = {{"BANKA_ADI", "Banka Adı", 100},       {"TANIMI", "Hesap Tanımı", 100},
                  {"TARIHI", "İşlem Tarihi", 75},        {"SAATI", "İşlem Saati", 60},
                  {"VADESI", "Vadesi", 75},              {"ISLEM_TURU_C", "İşlem Türü", 75},
                  {"POS_TANIMI", "Pos Tanımı", 80},      {"TUTAR_BORC", "Tutar Borç", 90},
                  {"TUTAR_ALACAK", "Tutar Alacak", 90},  {"SUBESI", "Şubesi", 80},
                  {"HESAP_NO", "Hesap No", 80},          {"OZEL_KODU", "Özel Kodu", 70},
                  {"EVRAK_NO", "Evrak No", 70},          {"ACIKLAMA", "Açıklama", 140},
                  {"ADI", "Adı", 80},                    {"SOYADI", "Soyadı", 80},
                  {"SUBE_KODU", "Sube Kodu", 60},        {"BLKODU", "Bilg.Kodu", 60},
                  {"KAYDEDEN", "Kaydeden", 70},          {"DEGISTIREN", "Değiştiren", 70},
                  {"DEGISTIRME_TARIHI", "Degistirme Tarihi", 80}};
  for (const auto &K : Kolonlar)
    Kolon(DKRXDBGrid1, K.Alan, QString::fromUtf8(K.Baslik), K.Genislik);
  // RGB #F2F5B4 money in, #AEFFD7 otherwise; the kind in white on its own colour (TColor is BGR).
  DKRXDBGrid1->OnGetCellParams = [](TObject *, TField *Field, TFont &Font, TColor &Background, bool Highlight) {
    // A highlighted cell keeps the colours it came with, so the selected row stays visible.
    if (Highlight || !Field || !Field->DataSet())
      return;
    TDataSet *D = Field->DataSet();
    // The bytes of the RGB value are reversed here: #F2F5B4 is written 0x00B4F5F2. This sets the
    // colour for every column of the row; only the kind column goes on to replace it.
    Background = static_cast<TColor>(D->FieldByName(QStringLiteral("TUTAR_BORC"))->AsFloat() > 0 ? 0x00B4F5F2
                                                                                                 : 0x00D7FFAE);
    if (Field->FieldName() != QStringLiteral("ISLEM_TURU_C"))
      return;
    // The colour is chosen from the stored code, not from the displayed text, so a change of
    // wording in the names does not affect it. A NULL or unlisted code keeps the row colour.
    TField *Tur = D->FieldByName(QStringLiteral("ISLEM_TURU"));
    if (Tur->IsNull())
      return;
    switch (Tur->AsInteger()) {
    case 4:
      Font.Color = clWhite;
      Background = clRed;
      break;
    case 9:
      Font.Color = clWhite;
      Background = clNavy;
      break;
    case 8:
      // This background is light, so the text is black, unlike the three dark ones.
      Font.Color = clBlack;
      Background = static_cast<TColor>(0x00C0DCC0);
      break;
    case 1:
      Font.Color = clWhite;
      Background = clPurple;
      break;
    default:
      break;
    }
  };

  // The totals.
  AltTop_T = new TDkMemoryData(this);
  AltTop_T->SetName(QStringLiteral("AltTop_T"));
  for (const char *A : {"TOPBORC", "TOPALACAK", "BAKIYE"})
    AltTop_T->FieldDefs().Add(QString::fromLatin1(A), ftFloat, 0);
  AltTop_T->FieldDefs().Add(QStringLiteral("BKYTR"), ftString, 30);
  AltTop_T->Open();
  AltTop_S = new TDataSource(this);
  AltTop_S->SetName(QStringLiteral("AltTop_S"));
  AltTop_S->SetDataSet(AltTop_T);
  Kolon(DKRXDBGrid2, "TOPBORC", QStringLiteral("Toplam Borç"), 120);
  Kolon(DKRXDBGrid2, "TOPALACAK", QStringLiteral("Toplam Alacak"), 120);
  Kolon(DKRXDBGrid2, "BAKIYE", QStringLiteral("Bakiye"), 120);
  Kolon(DKRXDBGrid2, "BKYTR", QStringLiteral("Bakiye Türü"), 80);
  DKRXDBGrid2->SetDataSource(AltTop_S);
  // #DADEFE more debit, #CEFFE8 more credit, #FFF3CE equal.
  DKRXDBGrid2->OnGetCellParams = [](TObject *, TField *Field, TFont &, TColor &Background, bool Highlight) {
    if (Highlight || !Field || !Field->DataSet())
      return;
    TDataSet *D = Field->DataSet();
    // The order follows BhrKarsilastir plus 1: index 0 more credit, 1 equal, 2 more debit. Debit
    // 150 against credit 100 compares as 1 and takes the third colour.
    static const unsigned Renkler[] = {0x00E8FFCE, 0x00CEF3FF, 0x00FEDEDA};
    Background = static_cast<TColor>(Renkler[BhrKarsilastir(D->FieldByName(QStringLiteral("TOPBORC"))->AsFloat(),
                                                            D->FieldByName(QStringLiteral("TOPALACAK"))->AsFloat()) +
                                             1]);
  };

  // The liquidity flow: the header of its menu item.
  if (LikitAkisi()) {
    // Only the caption, title and menu item differ here; the query is the same in both modes.
    // Without the main form or the menu item the header still gets its title.
    SetCaption(QStringLiteral("Banka Likit Akışı"));
    DKFormHeader1->SetTitle(QStringLiteral("Banka Likit Akışı"));
    if (AnaF)
      if (TMenuItem *I = AnaF->MenuItem(QStringLiteral("YBankaLikitAkisi1")))
        DKFormHeader1->SetMenuItem(I);
  }
}

TF_BankaHrkRaporuF::~TF_BankaHrkRaporuF() {
  // The global is cleared only if it still points to this form, so destroying one instance does
  // not drop the pointer to another.
  if (F_BankaHrkRaporuF == this)
    F_BankaHrkRaporuF = nullptr;
}

// The aliases set here are used by the filter fields, by SorguyuDuzenle and by the select in
// AltToplamHesapla, so renaming one means changing all of them. HR.*, H.* and B.* each bring a
// BLKODU; the list column and KartiniAcExecute ask for it by its bare name and mean the
// movement's, so HR.* stands first.
QStringList TF_BankaHrkRaporuF::TabanSatirlari() const {
  // Movements of open accounts only; a movement without its account row stays (its account
  // columns empty).
  return {QStringLiteral("SELECT HR.*,H.*,B.*,C.ADI,C.SOYADI FROM BANKAHR HR"),
          QStringLiteral("LEFT JOIN BANKA_HESAP H ON (H.BLKODU=HR.BLHSKODU)"),
          QStringLiteral("LEFT JOIN BANKA_ADI   B ON (B.BLKODU=H.BLBNKODU)"),
          QStringLiteral("LEFT JOIN CARI        C ON (HR.BLCRKODU=C.BLKODU)"),
          QStringLiteral("WHERE H.KAPANIS_TARIHI IS NULL")};
}

// The totals belong to the list that is about to be replaced and would not match the new rows;
// they stay empty until "Hesapla" is used again.
void TF_BankaHrkRaporuF::FiltreOncesi() { AltTop_T->EmptyDataSet(); }

// The two lists are paired by position, so a newly joined table needs its alias at the same index.
// AltToplamHesapla also calls this on its own query, which keeps the totals on the same text
// treatment as the list.
void TF_BankaHrkRaporuF::SorguyuDuzenle(TDkAdQuery *AQuery) {
  TDkGenelCmp::AliasReplace(AQuery,
                            {QStringLiteral("BANKAHR"), QStringLiteral("BANKA_HESAP"), QStringLiteral("BANKA_ADI"),
                             QStringLiteral("CARI")},
                            {QStringLiteral("HR"), QStringLiteral("H"), QStringLiteral("B"), QStringLiteral("C")});
}

void TF_BankaHrkRaporuF::TemizleEk() {
  // The liquidity flow keeps its two defaults: demand accounts, due by today.
  if (LikitAkisi()) {
    ComboVADELI->SetItemIndex(1);
    // Dates are day numbers with the time as a fraction, and floor removes the time: 45000.75
    // becomes 45000. The local clock is used only when gDkZenvaraGenel does not exist.
    DateVADE2->SetDate(gDkZenvaraGenel ? std::floor(gDkZenvaraGenel->ServerDate) : std::floor(double(Now())));
  }
  // Index 2 is "Hepsi" in both groups, and both modes get it. For RadioODEME that choice still
  // carries its condition on card types 0, 1 and 3.
  RadioTUTAR->SetItemIndex(2);
  RadioODEME->SetItemIndex(2);
}

void TF_BankaHrkRaporuF::AyarlarYuklendi() { FormLoaded = true; }

// Adds the text column for the movement kind as a calculated field, so it is never looked for in
// the query result. Its size limits the names to 30 characters.
void TF_BankaHrkRaporuF::HesapliAlanlariEkle() {
  auto *F = new TStringField(ftString, this);
  F->SetFieldName(QStringLiteral("ISLEM_TURU_C"));
  F->Size = 30;
  F->FieldKind = fkCalculated;
  F->SetDataSet(Arama_Q);
}

void TF_BankaHrkRaporuF::HesapliAlanlar(TDataSet *D) {
  // The raw Value is passed on rather than AsInteger, so the naming function can tell a NULL kind
  // from code 0.
  D->FieldByName(QStringLiteral("ISLEM_TURU_C"))
      ->SetAsString(MuhasebeKodlari::BankaHrIslemTuruAdi(D->FieldByName(QStringLiteral("ISLEM_TURU"))->Value()));
}

void TF_BankaHrkRaporuF::KartiniAcExecute() {
  // The movement on the bank movement card: its account, then the movement.
  gKartBlKodu = Arama_Q->FieldByName(QStringLiteral("BLHSKODU"))->AsLargeInt();
  // Both keys are handed over in globals, so they must be set before FormAc opens the card.
  gKartBlKodu2 = Arama_Q->FieldByName(QStringLiteral("BLKODU"))->AsLargeInt();
  Genel::FormAc(K_BankaHrkF);
}

void TF_BankaHrkRaporuF::AltToplamHesapla() {
  // Emptied before the checks, so a closed or empty list, or a query that fails later, leaves no
  // old totals on screen.
  AltTop_T->EmptyDataSet();
  if (!Arama_Q->Active() || Arama_Q->IsEmpty())
    return;
  TDkZenvaraGenelCmp *G = gDkZenvaraGenel;
  // FFormFiltreBasla needs a matching FFormFiltreBitir on every way out. That is why the query
  // runs in a try block whose handler ends the state and rethrows; an early return added in
  // between would break the pair.
  if (G)
    G->FFormFiltreBasla(this, ActionList1, QString());
  // Declared outside the try block so the sums outlive the query, which is destroyed before the
  // result row is written.
  double Borc = 0, Alacak = 0;
  try {
    // The list's own text without its sort clause, the select replaced.
    TDkAdQuery Q(nullptr);
    Q.SetConnection(Arama_Q->Connection());
    Q.SetTransaction(Arama_Q->Transaction());
    // The database adds up the amounts when the button is pressed; the grid rows are not summed.
    // SUM skips NULL by itself, but a column that is NULL in all rows would give NULL, and
    // COALESCE makes that 0. The order of the two sums matters, since they are read by position
    // below.
    Q.SQL()->SetText(TopToplamSQL(QStringLiteral("SELECT SUM(COALESCE(TUTAR_BORC,0)) AS TOPBORC, "
                                                 "SUM(COALESCE(TUTAR_ALACAK,0)) AS TOPALACAK FROM BANKAHR HR")));
    // The text must be final before the parameters are assigned, and the parameters must be set
    // before Open. The list's filter values apply here too, so the sums cover the same selection.
    SorguyuDuzenle(&Q);
    ParametreAta(&Q);
    Q.Open();
    Borc = Q.Fields()[0]->AsFloat();
    Alacak = Q.Fields()[1]->AsFloat();
  } catch (...) {
    if (G)
      G->FFormFiltreBitir(this, ActionList1);
    throw;
  }
  if (G)
    G->FFormFiltreBitir(this, ActionList1);
  AltTop_T->Append();
  AltTop_T->FieldByName(QStringLiteral("TOPBORC"))->SetAsFloat(Borc);
  AltTop_T->FieldByName(QStringLiteral("TOPALACAK"))->SetAsFloat(Alacak);
  // The balance is stored without a sign: debit 1200.50 and credit 2000 give 799.50, the same as
  // the other way round. The side is told only by BKYTR, which is computed from the unrounded sums
  // with the same precision.
  AltTop_T->FieldByName(QStringLiteral("BAKIYE"))
      ->SetAsFloat(TDkGenelCmp::SayiYuvarla(std::fabs(Borc - Alacak), TutarHassasiyeti));
  AltTop_T->FieldByName(QStringLiteral("BKYTR"))
      ->SetAsString(G ? G->BorcAlacakHesapla(Borc, Alacak, TutarHassasiyeti, QStringLiteral("Borç"),
                                             QStringLiteral("Alacak"), QStringLiteral("Sıfır"))
                      : QString());
  AltTop_T->Post();
}

// Only fills the three boxes: it neither runs the list nor clears other filters, so criteria
// already set on the other pages still apply.
void TF_BankaHrkRaporuF::BankaBilgiAktar(const QString &ABankaAdi, const QString &ASubesi, const QString &,
                                         const QString &AHesapNo) {
  EditBANKA_ADI->SetText(ABankaAdi);
  EditSUBESI->SetText(ASubesi);
  EditHESAP_NO->SetText(AHesapNo);
}

void TF_BankaHrkRaporuF::BankaBulExecute() {
  const BankaHesabiSec::THesap H = BankaHesabiSec::Sec();
  // A key of 0 or less means no account was chosen, and the filters then stay as they were. The
  // list is not run afterwards, unlike in CariAra.
  if (H.Hesap > 0)
    BankaBilgiAktar(H.BankaAdi, H.Subesi, H.Metin, H.HesapNo);
}

void TF_BankaHrkRaporuF::CariAra() {
  // The search form returns its choice in this global. It is set to 0 first so a value left from
  // an earlier search is not taken as a choice, and again after reading so the next user of the
  // global does not find this one.
  SecilenBlKodu = 0;
  Genel::FormAcModal(A_CariAraF, true);
  const qint64 Kod = static_cast<qint64>(SecilenBlKodu);
  SecilenBlKodu = 0;
  if (Kod <= 0)
    return;
  // The search limits the list to "Cari Kartlar" movements and puts the same key in both bounds,
  // which makes the range an exact match: 57 to 57 lists account 57 only. The list is run at once.
  RadioODEME->SetItemIndex(0);
  EditCBLKODU1->SetText(QString::number(Kod));
  EditCBLKODU2->SetText(QString::number(Kod));
  Filtrele();
}

QList<TField *> TF_BankaHrkRaporuF::TutarAlanlari() const {
  QList<TField *> L;
  // These two fields may be absent while the list has no fields yet, so they are looked up with
  // FindField and skipped if missing. The fields of AltTop_T exist from the constructor on and are
  // taken directly.
  for (const char *A : {"TUTAR_BORC", "TUTAR_ALACAK"})
    if (TField *F = Arama_Q->FindField(QString::fromLatin1(A)))
      L << F;
  for (const char *A : {"TOPBORC", "TOPALACAK", "BAKIYE"})
    L << AltTop_T->FieldByName(QString::fromLatin1(A));
  return L;
}

QWidget *TF_BankaHrkRaporuF::IlkKontrol() const { return EditBBLKODU1; }

void TF_BankaHrkRaporuF::Gosteriliyor() {
  // The amount ranges in the program's amount format.
  for (TDkFiltreCalcEdit *C : {CalcBORC1, CalcBORC2, CalcALACAK1, CalcALACAK2}) {
    // Set when the form is shown rather than in the constructor, so the boxes take the format and
    // precision in force at that moment.
    C->SetDisplayFormat(TutarFormati);
    C->SetDecimalPlaces(TutarHassasiyeti);
  }
}
