// The rack's quick charge: a charge of the popup's stay and its payment at once, on the data
// module's movement dataset, without opening the stay card.
#include "misafira/frontoffice/K_RezervasyonU.h"

#include "misafira/frontoffice/K_RezKU.h"
#include "misafira/frontoffice/KartKontrolleriU.h"
#include "misafira/shell/D_GenelU.h"
#include "misafira/shell/GenelU.h"
#include "misafira/shell/MuhasebeKodlariU.h"

#include "dklib/controls/DkDBEditU.h"
#include "dklib/controls/DkPopupU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "platform/db/DataSource.h"
#include "platform/db/Fields.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"

using namespace KartKontrolleri;

namespace {

// The order is part of the contract: btnOdeClick saves the values in this order and puts them back
// by index, 0 for BANKA_ADI, 1 for POS_DETAY and 3 to 5 for the last three. KKARTI_DETAY at index
// 2 is cleared but not carried to the payment. A name inserted in the middle would shift those
// indexes.
const char *const HzlBankaAlanlari[] = {"BANKA_ADI", "POS_DETAY", "KKARTI_DETAY", "BLBNHSKODU", "BLBNKODU",
                                        "PROVIZYON_TUTARI"};

TField *HzlAlan(const char *AAd) { return D_Genel->CariHrEnt_Ds->FieldByName(QString::fromLatin1(AAd)); }

// 2 is Dekont and 8 is Pos in the value list of ComboISTURU; cash (1) and Evrak (7) need no bank.
bool HzlBankaTuru(int ATur) { return ATur == 2 || ATur == 8; }

} // namespace

void TK_RezervasyonF::HizliPaneli() {
  // The inner joins give no row when the stay has no room holder. CARI is joined LEFT, so a holder
  // without an account still gives a row, with BLKODU null; HizliHarcama takes that null as the
  // sign to create the account.
  Cari_Q = KartSorgusu(this, "Cari_Q",
                       QStringLiteral("SELECT R.BLRZKODU, R.BLMALISORUMLU, R.SORUMLULUK, C.BLKODU, M.ADI, M.SOYADI, "
                                      "M.TICARI_UNVAN, RM.BLMUSTERIKODU FROM REZERVASYON R "
                                      "JOIN REZERVASYON_MUSTERI RM ON RM.ODASAHIBI = 1 AND R.BLRZKODU = RM.BLREZERVASYONKODU "
                                      "JOIN MUSTERI M ON RM.BLMUSTERIKODU = M.BLKODU "
                                      "LEFT JOIN CARI C ON M.BLKODU = C.BLMUSKODU WHERE R.BLRZKODU = :BLRZKODU"));
  TDataSource *S = D_Genel ? D_Genel->CariHrEnt_S : nullptr;
  PanelODEME = Panel(this, this, "PanelODEME", alNone, 250);
  PanelODEME->SetWidth(470);
  PanelODEME->Hide();
  TPanel *P = PanelODEME;
  auto Tutar = [this, P](const char *AName, int AY) {
    auto *E = new TCalcEdit(this);
    E->SetName(QString::fromLatin1(AName));
    E->SetParent(P);
    E->SetBounds(130, AY, 140, 22);
    E->SetDecimalPlaces(TutarHassasiyeti);
    E->SetZeroEmpty(false);
    return E;
  };
  Etiket(this, P, QStringLiteral("Harcama Tutarı"), 10, 12, 110);
  CalcHARCAMA = Tutar("CalcHARCAMA", 10);
  CheckPESIN = new TCheckBox(this);
  CheckPESIN->SetName(QStringLiteral("CheckPESIN"));
  CheckPESIN->SetParent(P);
  CheckPESIN->SetCaption(QStringLiteral("Peşin Ödeme"));
  CheckPESIN->SetBounds(290, 12, 140, 20);
  // 2. Paid at once: the payment follows the charge and its kind may be chosen.
  auto Pesin = [this] {
    // Every change of the charge overwrites the payment, so a part payment is typed after the
    // charge: charge 150 gives payment 150, which can then be lowered to 100. Unticked, the
    // payment is 0 and btnOdeClick writes no payment row.
    const bool Acik = CheckPESIN->Checked();
    CalcODEME->SetEnabled(Acik);
    ComboISTURU->SetEnabled(Acik);
    CalcODEME->SetValue(Acik ? CalcHARCAMA->Value() : 0);
  };
  CheckPESIN->OnClick = [Pesin](TObject *) { Pesin(); };
  CalcHARCAMA->OnChange = [Pesin](TObject *) { Pesin(); };
  Etiket(this, P, QStringLiteral("Ödeme Tutarı"), 10, 40, 110);
  CalcODEME = Tutar("CalcODEME", 38);
  Etiket(this, P, QStringLiteral("Ödeme İşlem Türü"), 10, 68, 110);
  // Captions and values run in parallel, and the value is what ISLEM_TURU holds: the fourth entry,
  // Pos, stores 8, not its position.
  ComboISTURU = DBComboBox(this, P, "ComboISTURU", S, "ISLEM_TURU",
                           {QStringLiteral("Nakit"), QStringLiteral("Dekont"), QStringLiteral("Evrak"), QStringLiteral("Pos")},
                           {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("7"), QStringLiteral("8")}, 130, 66, 140);
  ComboISTURU->OnChange = [this](TObject *) {
    if (ComboISTURU->ItemIndex() >= 0)
      HizliTurKurali(ComboISTURU->Values().Strings(ComboISTURU->ItemIndex()).toInt());
  };
  Etiket(this, P, QStringLiteral("Özel Kodu"), 290, 40, 60);
  const QStringList Kodlar{QStringLiteral("Oda Ücreti"), QStringLiteral("Lokanta"), QStringLiteral("Bar"),
                           QStringLiteral("Telefon"),    QStringLiteral("Büfe"),    QStringLiteral("Yemek"),
                           QStringLiteral("İçecek"),     QStringLiteral("Çamaşır")};
  RxDBComboBox1 = DBComboBox(this, P, "RxDBComboBox1", S, "OZEL_KODU", Kodlar, Kodlar, 290, 66, 160);
  Etiket(this, P, QStringLiteral("Açıklama"), 10, 96, 110);
  DBEdit1 = DBEdit(this, P, "DBEdit1", S, "ACIKLAMA1", 130, 94, 320);
  GroupBANKA = Grup(this, P, "GroupBANKA", QStringLiteral("Banka Seçimi"), 10, 124, 450, 80);
  GroupBANKA->Hide();
  DBEditBANKA = DBEdit(this, GroupBANKA, "DBEditBANKA", S, "BANKA_ADI", 10, 20, 170);
  DBEditBANKA->SetReadOnly(true);
  btnBanka = Buton(this, GroupBANKA, "btnBanka", QStringLiteral("..."), 182, 20, 26, 22);
  btnBanka->OnClick = [this](TObject *) { HizliBankaSec(); };
  // Sits inside GroupBANKA, so hiding the bank group hides the POS plan with it.
  GroupPOS = Grup(this, GroupBANKA, "GroupPOS", QStringLiteral("Pos Tanımı"), 216, 10, 226, 46);
  DBComboSLT = DBComboBox(this, GroupPOS, "DBComboSLT", S, "POS_DETAY", {}, {}, 8, 16, 210);
  DBComboSLT->SetEnableValues(false);
  btnOde = Buton(this, P, "btnOde", QStringLiteral("Tamam"), 270, 214, 90, 28);
  btnOde->OnClick = [this](TObject *) { btnOdeClick(); };
  btnVazgec = Buton(this, P, "btnVazgec", QStringLiteral("Vazgeç"), 366, 214, 90, 28);
  // Only ends the window. The row appended for it is cancelled by HizliHarcama once
  // PanelFormGoster returns.
  btnVazgec->OnClick = [this](TObject *) {
    if (TForm *F = GetParentForm(PanelODEME))
      F->SetModalResult(mrCancel);
  };
  // Enter in the description, the bank and the POS list moves on.
  for (QWidget *W : std::initializer_list<QWidget *>{DBEdit1, DBEditBANKA})
    if (auto *E = dynamic_cast<TEdit *>(W))
      E->OnKeyPress = [E](TObject *, QChar &Key) {
        if (Key == QLatin1Char('\r'))
          if (TForm *F = GetParentForm(E))
            TDkGenelCmp::TabMesaj(F, Key);
      };
}

// Finds the account a movement is booked to from the holder's account, the stay's responsibility
// fields and the special code. It reads the current row of Cari_Q, so HizliHarcama must have
// opened the query and it must stay open until both rows are filled; closed or empty gives 0.
std::int64_t TK_RezervasyonF::SorumluCari(const QString &AOzelKodu) const {
  if (!Cari_Q->Active() || Cari_Q->IsEmpty())
    return 0;
  return MuhasebeKodlari::SorumluCari(Cari_Q->FieldByName(QStringLiteral("BLKODU"))->AsLargeInt(),
                                      Cari_Q->FieldByName(QStringLiteral("BLMALISORUMLU"))->AsLargeInt(),
                                      Cari_Q->FieldByName(QStringLiteral("SORUMLULUK"))->AsInteger(), AOzelKodu);
}

void TK_RezervasyonF::HizliTurKurali(int ATur) {
  // 3. A new kind clears the bank fields; Dekont and Pos need a bank, Pos its plan.
  TDkAdQuery *D = D_Genel->CariHrEnt_Ds;
  // Fields can only be changed while the row is being inserted or edited, so the clearing is
  // skipped otherwise; the groups below are switched in either case.
  if (D->Active() && (D->State() == dsInsert || D->State() == dsEdit))
    for (const char *A : HzlBankaAlanlari)
      HzlAlan(A)->Clear();
  // Kind 2 shows the bank alone, 8 the bank and the POS plan, 1 and 7 neither.
  GroupBANKA->SetVisible(HzlBankaTuru(ATur));
  GroupPOS->SetVisible(ATur == 8);
}

// Needs a selector to be set and the entry's row to be open for changes; otherwise the button does
// nothing.
void TK_RezervasyonF::HizliBankaSec() {
  TDkAdQuery *D = D_Genel->CariHrEnt_Ds;
  if (!HareketBankaSecici || !D->Active() || (D->State() != dsInsert && D->State() != dsEdit))
    return;
  // The POS plan works on the payment amount.
  HzlAlan("ALACAK")->SetAsFloat(CalcODEME->Value());
  // After a successful choice for Pos, the first plan in the list becomes the default, but a plan
  // already in POS_DETAY is kept.
  if (HareketBankaSecici(D, DBComboSLT, nullptr) && HzlAlan("ISLEM_TURU")->AsInteger() == 8 &&
      DBComboSLT->Items().Count() > 0 && HzlAlan("POS_DETAY")->AsString().isEmpty())
    HzlAlan("POS_DETAY")->SetAsString(DBComboSLT->Items().Strings(0));
}

void TK_RezervasyonF::HizliHarcama(std::int64_t AKod) {
  TDkZenvaraGenelCmp *G = gDkZenvaraGenel;
  if (!G || !D_Genel)
    return;
  // 1.1 - 1.2
  if (!G->DataSetYetkiKontrol(DkGenel::dytEkle, QStringLiteral("MUSHREKLE"), BtnHarcamaEkle))
    return;
  if (AKod <= 0) {
    G->MesajBilgi(QStringLiteral("Seçtiğiniz Odaya ait yatak bulunamadı"), static_cast<std::uint16_t>(GenelMesajTipi),
                  BtnHarcamaEkle);
    return;
  }
  // 1.3 The holder's account, made first when he has none.
  auto CariAc = [this, AKod] {
    // Closed first so that the new parameter takes effect on opening. The second call, after the
    // account is created, is what brings its key into BLKODU; without it SorumluCari would still
    // read null.
    Cari_Q->Close();
    Cari_Q->ParamByName(QStringLiteral("BLRZKODU"))->SetAsLargeInt(AKod);
    Cari_Q->Open();
  };
  CariAc();
  if (!Cari_Q->IsEmpty() && Cari_Q->FieldByName(QStringLiteral("BLKODU"))->IsNull()) {
    D_Genel->CariKartiOlustur(Cari_Q->FieldByName(QStringLiteral("BLMUSTERIKODU"))->AsLargeInt());
    CariAc();
  }
  // 1.4 - 1.5 The stay's movements and a new one.
  TDkAdQuery *D = D_Genel->CariHrEnt_Ds;
  D->Close();
  D->SQL()->SetText(QStringLiteral("SELECT * FROM CARIHR WHERE BLRZNO = :BLRZNO ORDER BY KAYIT_TARIHI, BLKODU"));
  D->ParamByName(QStringLiteral("BLRZNO"))->SetAsLargeInt(AKod);
  D->Open();
  // Puts the dataset into insert state, which the bank choice, the kind rule and btnOdeClick all
  // check before they touch the row.
  D->Append();
  HzlAlan("BLRZNO")->SetAsLargeInt(AKod);
  HzlAlan("ISLEM_TURU")->SetAsInteger(1);
  HzlAlan("OZEL_KODU")->Clear();
  CalcHARCAMA->SetValue(0);
  // The enabled states and the payment are also set by hand, so the starting state does not depend
  // on the setter firing OnClick.
  CheckPESIN->SetChecked(true);
  CalcODEME->SetEnabled(true);
  ComboISTURU->SetEnabled(true);
  CalcODEME->SetValue(0);
  // The kind was set on the field, not picked in the combo, so the rule is called here to hide
  // groups left visible by an earlier entry.
  HizliTurKurali(1);
  // 1.6
  DkPopup1->ClosePopup();
  // Reset before each showing; only a committed entry sets it, and the clean-up after the window
  // relies on it.
  FHizliTamam = false;
  G->PanelFormGoster(PanelODEME, QStringLiteral("Hızlı Ödeme"), true, true, false);
  // 7. Closed without a completed entry: the new movement goes, nothing is written.
  if (!FHizliTamam && D->Active() && (D->State() == dsInsert || D->State() == dsEdit))
    D->Cancel();
  D->Close();
}

void TK_RezervasyonF::btnOdeClick() {
  TDkZenvaraGenelCmp *G = gDkZenvaraGenel;
  TDkAdQuery *D = D_Genel->CariHrEnt_Ds;
  if (!D->Active() || (D->State() != dsInsert && D->State() != dsEdit))
    return;
  TForm *Pencere = GetParentForm(PanelODEME);
  const double Harcama = CalcHARCAMA->Value(), Odeme = CalcODEME->Value();
  // 5.1 No charge: nothing is written.
  if (!(Harcama > 0)) {
    // Zero and negative charges end here even if a payment was typed. The row is already
    // cancelled, so the clean-up in HizliHarcama finds nothing left to cancel.
    D->Cancel();
    if (Pencere)
      Pencere->SetModalResult(mrCancel);
    return;
  }
  // 5.2 A bank kind without a bank: the entry stays open as it is.
  const int Tur = HzlAlan("ISLEM_TURU")->AsInteger();
  // A name of blanks counts as missing. The row stays in insert state, so a bank can be chosen and
  // the button pressed again.
  if (HzlBankaTuru(Tur) && HzlAlan("BANKA_ADI")->AsString().trimmed().isEmpty()) {
    G->MesajBilgi(QStringLiteral("Lütfen Banka Seçiniz!"), static_cast<std::uint16_t>(GenelMesajTipi), DBEditBANKA);
    return;
  }
  // 5.3 What the payment takes from the entry.
  const qint64 Rez = HzlAlan("BLRZNO")->AsLargeInt();
  const QString OzelKodu = HzlAlan("OZEL_KODU")->AsString();
  // Copied now because the charge is written into this same row, which clears the bank fields, and
  // the payment's Append then moves to an empty one. Nulls are kept as invalid variants.
  QVariantList Banka;
  for (const char *A : HzlBankaAlanlari)
    Banka << (HzlAlan(A)->IsNull() ? QVariant() : QVariant(HzlAlan(A)->AsVariant()));
  // Used only where a description was left blank: hint 204 and code Bar give "204 Nolu Oda Bar".
  const QString Aciklama = QStringLiteral("%1 Nolu Oda %2").arg(sPanelRezervasyonBilgileri->Hint(), RxDBComboBox1->Text());
  // Both keys before the transaction: taking a key may end it.
  const qint64 HarcamaKodu = D_Genel->IslemKodu(QStringLiteral("CARIHR_GEN"));
  // No key is taken when there is no payment; the 0 is then never written.
  const qint64 OdemeKodu = Odeme > 0 ? D_Genel->IslemKodu(QStringLiteral("CARIHR_GEN")) : 0;
  // 5.4 - 5.5 The charge and its payment: one transaction, both or neither.
  {
    TD_Genel::TMuhasebeIslemi Islem(*D_Genel);
    try {
      HzlAlan("BLKODU")->SetAsLargeInt(HarcamaKodu);
      // The charge is always booked as kind 7; the kind chosen in the popup lives on in Tur for
      // the payment. Charge 150 with 100 paid by Pos gives one row with BORC 150, ALACAK 0, kind 7
      // and another with ALACAK 100, kind 8.
      HzlAlan("ISLEM_TURU")->SetAsInteger(7);
      HzlAlan("BORC")->SetAsFloat(Harcama);
      // Also removes the payment amount that HizliBankaSec may have put into this row for the POS
      // plan.
      HzlAlan("ALACAK")->SetAsFloat(0);
      HzlAlan("BLCRKODU")->SetAsLargeInt(SorumluCari(OzelKodu));
      // The bank details belong to the payment, not to the charge.
      for (const char *A : HzlBankaAlanlari)
        HzlAlan(A)->Clear();
      if (HzlAlan("ACIKLAMA1")->AsString().trimmed().isEmpty())
        HzlAlan("ACIKLAMA1")->SetAsString(Aciklama);
      if (HzlAlan("ACIKLAMA2")->AsString().trimmed().isEmpty())
        HzlAlan("ACIKLAMA2")->SetAsString(Aciklama);
      // Read after the fallback and before the payment's Append, since HzlAlan then points at the
      // new row. The payment carries this text in both descriptions.
      const QString Aciklama1 = HzlAlan("ACIKLAMA1")->AsString();
      D->Post();
      if (Odeme > 0) {
        D->Append();
        HzlAlan("BLKODU")->SetAsLargeInt(OdemeKodu);
        HzlAlan("BLRZNO")->SetAsLargeInt(Rez);
        HzlAlan("ALACAK")->SetAsFloat(Odeme);
        HzlAlan("ISLEM_TURU")->SetAsInteger(Tur);
        HzlAlan("OZEL_KODU")->SetAsString(OzelKodu);
        HzlAlan("BLCRKODU")->SetAsLargeInt(SorumluCari(OzelKodu));
        if (HzlBankaTuru(Tur)) {
          // Indexes into HzlBankaAlanlari: the bank name, its two keys and the PROVIZYON_TUTARI
          // amount. The POS plan, index 1, follows only for kind 8.
          for (int I : {0, 3, 4, 5})
            HzlAlan(HzlBankaAlanlari[I])->SetValue(Banka.value(I));
          if (Tur == 8)
            HzlAlan("POS_DETAY")->SetValue(Banka.value(1));
        }
        HzlAlan("ACIKLAMA1")->SetAsString(Aciklama1);
        HzlAlan("ACIKLAMA2")->SetAsString(Aciklama1);
        D->Post();
      }
      G->TrsCommitA(D_Genel->Ana_DB, {D}, {});
    } catch (...) {
      // Nothing of the entry stays.
      try {
        // A failure of the rollback itself is swallowed so that the rethrow below still reports
        // the original error.
        G->TrsRollBack(D_Genel->Ana_DB);
      } catch (...) {
      }
      // Cancel drops only a row still being edited; CancelUpdates then discards posted rows still
      // pending in the dataset. A charge posted before the payment failed needs the second step.
      if (D->State() != dsBrowse)
        D->Cancel();
      D->CancelUpdates();
      throw;
    }
  }
  // 5.6
  Cari_Q->Close();
  // The stay's parameter is still set, so this rereads the same holder.
  Cari_Q->Open();
  // Set only after the commit, so an exception leaves it false.
  FHizliTamam = true;
  if (Pencere)
    Pencere->SetModalResult(mrOk);
}
