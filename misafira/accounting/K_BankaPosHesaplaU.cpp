/*
 * Works out what a card payment costs under each bank's POS plans and lets the user choose a plan.
 * DurumAyarla is the entry: it sets the kind of calculation, has BankaAktar load the plans into
 * the memory table Hesap_T and has Hesapla fill in the amounts. A change of the amount, the POS
 * name or the bank text runs Hesapla again, which also applies the filter in SatirGecer. Sec ends
 * the window with mrOk and leaves the chosen plan as the current row of Hesap_T. The visibility of
 * BtnIptal doubles as the sign that DurumAyarla has run.
 */
#include "misafira/accounting/K_BankaPosHesaplaU.h"

#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/general/DkMessagesU.h"
#include "misafira/frontoffice/KartKontrolleriU.h"
#include "misafira/shell/D_GenelU.h"
#include "misafira/shell/GenelU.h"
#include "platform/db/DataSource.h"
#include "platform/db/Fields.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/NewControl.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"

#include <memory>

using namespace K_BankaPosHesaplaU;
using namespace DkGenel;

TK_BankaPosHesaplaF *K_BankaPosHesaplaF = nullptr;

namespace {

TField *PosAlan(TDataSet *ADataSet, const char *AName) { return ADataSet->FieldByName(QString::fromLatin1(AName)); }

// The plans of the POS-enabled accounts that are not closed, one line each.
const QString CPlanSorgusu =
    QStringLiteral("SELECT B.BLKODU,B.BANKA_ADI,H.TANIMI,H.HESAP_TURU,H.BLKODU,P.TANIMI,P.VADEORANI,P.VADE_GUNU,"
                   "P.TAKSIT_SAYISI,H.BLBNKODU FROM BANKA_ADI B\r\n"
                   "JOIN BANKA_HESAP H ON (H.BLBNKODU=B.BLKODU AND H.POS_KULLAN=1)\r\n"
                   "JOIN BANKA_POS_DETAY P ON (P.BLBNKODU=B.BLKODU AND P.BLBNHSKODU=H.BLKODU)\r\n"
                   "WHERE H.POS_KULLAN=1 AND KAPANIS_TARIHI IS NULL");

} // namespace

TK_BankaPosHesaplaF::TK_BankaPosHesaplaF(TComponent *AOwner) : TDkFormBaseKytF(AOwner) {
  SetName(QStringLiteral("K_BankaPosHesaplaF"));
  SetCaption(QStringLiteral("Pos Hesap Tablosu"));
  SetBorderStyle(bsSizeable);
  SetPosition(poScreenCenter);
  SetClientWidth(900);
  SetClientHeight(420);
  Olustur();
  BeginLoading();
  EndLoading();
  // Opened from the menu: the calculator.
  SetMessageHandler(WM_DEFAULTAYARYUKLE, [this](TMessage &) { DurumAyarla(htPosMenu, 0); });
  OnClose = [](TObject *, TCloseAction &) { KartKontrolleri::AnaFormBalonunuKapat(); };
}

TK_BankaPosHesaplaF::~TK_BankaPosHesaplaF() {
  // Only the pointer to this very window is cleared; another instance keeps its own.
  if (K_BankaPosHesaplaF == this)
    K_BankaPosHesaplaF = nullptr;
}

void TK_BankaPosHesaplaF::Olustur() {
  // 1. The lines.
  Hesap_T = new TDkMemoryData(this);
  Hesap_T->SetName(QStringLiteral("Hesap_T"));
  // BankaAktar fills the fields up to TAKSIT_SAYISI from the database; the last three are computed
  // by Hesapla. The 100 characters of BANKA_ADI are also the length at which BankaAktar cuts its
  // text.
  const struct {
    const char *Ad;
    TFieldType Tur;
    int Boy;
  } Alanlar[] = {{"BLKODU", ftLargeint, 0},        {"BLBNKODU", ftLargeint, 0},     {"BLBNHSKODU", ftLargeint, 0},
                 {"BANKA_ADI", ftString, 100},     {"POS_TANIMI", ftString, 15},    {"PROVIZYON_ORANI", ftFloat, 0},
                 {"VADE_GUNU", ftInteger, 0},      {"TAKSIT_SAYISI", ftInteger, 0}, {"ISLEM_TUTARI", ftFloat, 0},
                 {"PROVIZYON_TUTARI", ftFloat, 0}, {"KALAN_TUTAR", ftFloat, 0}};
  for (const auto &A : Alanlar)
    Hesap_T->FieldDefs().Add(QString::fromLatin1(A.Ad), A.Tur, A.Boy);
  // The filter reads the POS list and the bank box, which are created further down, so SatirGecer
  // copes with either of them still being null.
  Hesap_T->OnFilterRecord = [this](TDataSet *D, bool &Accept) { Accept = SatirGecer(D); };
  Hesap_T->SetFiltered(true);
  Hesap_S = new TDataSource(this);
  Hesap_S->SetName(QStringLiteral("Hesap_S"));
  Hesap_S->SetDataSet(Hesap_T);

  // 2. The title, which the opening routine makes the window's caption; the amount, the
  // POS choice and the bank filter; Enter moves on.
  KartKontrolleri::Baslik(this, QStringLiteral("Pos Hesap Tablosu"));
  PanelUst = NewControl<TPanel>(this, this, "PanelUst", 0, 0, 900, 44);
  PanelUst->SetAlign(alTop);
  PanelUst->SetBevelOuter(bvNone);
  LabelISLEMTUTARI = NewControl<TLabel>(this, PanelUst, "LabelISLEMTUTARI", 10, 13, 80, 16);
  LabelISLEMTUTARI->SetCaption(QStringLiteral("İşlem Tutarı"));
  EditISLEMTUTARI = NewControl<TCalcEdit>(this, PanelUst, "EditISLEMTUTARI", 92, 9, 150, 24);
  EditISLEMTUTARI->SetDisplayFormat(TutarFormati);
  EditISLEMTUTARI->SetDecimalPlaces(TutarHassasiyeti);
  // Every input leads to the same full calculation, so there is no separate step that only
  // filters.
  EditISLEMTUTARI->OnChange = [this](TObject *) { Hesapla(); };
  LabelPOSTANIMI = NewControl<TLabel>(this, PanelUst, "LabelPOSTANIMI", 258, 13, 70, 16);
  LabelPOSTANIMI->SetCaption(QStringLiteral("Pos Tanımı"));
  ComboPOSTANIMI = NewControl<TComboBox>(this, PanelUst, "ComboPOSTANIMI", 330, 9, 150, 24);
  ComboPOSTANIMI->SetStyle(csDropDownList);
  ComboPOSTANIMI->OnChange = [this](TObject *) { Hesapla(); };
  LabelBANKAADI = NewControl<TLabel>(this, PanelUst, "LabelBANKAADI", 496, 13, 70, 16);
  LabelBANKAADI->SetCaption(QStringLiteral("Banka Adı"));
  EditBANKAADI = NewControl<TEdit>(this, PanelUst, "EditBANKAADI", 568, 9, 200, 24);
  EditBANKAADI->OnChange = [this](TObject *) { Hesapla(); };
  SetKeyPreview(true);
  OnKeyDown = [this](TObject *, WORD &Key, TShiftState) {
    TControl *C = ActiveControl();
    // The form sees the key before the focused control does, so Enter is taken only in the three
    // input boxes; in the grid it must reach the grid's own handler, which chooses the row. Key is
    // set to 0 so that the box does not handle it again.
    if (Key == VK_RETURN && C && (C == EditISLEMTUTARI || C == ComboPOSTANIMI || C == EditBANKAADI)) {
      Key = 0;
      SelectNext(C, true, true);
    }
  };

  // 3. The buttons.
  PanelAlt = NewControl<TPanel>(this, this, "PanelAlt", 0, 376, 900, 44);
  PanelAlt->SetAlign(alBottom);
  PanelAlt->SetBevelOuter(bvNone);
  BtnTamam = NewControl<TButton>(this, PanelAlt, "BtnTamam", 576, 8, 100, 28);
  BtnTamam->SetCaption(QStringLiteral("Tamam"));
  BtnTamam->OnClick = [this](TObject *) { Sec(true); };
  BtnIptal = NewControl<TButton>(this, PanelAlt, "BtnIptal", 682, 8, 100, 28);
  BtnIptal->SetCaption(QStringLiteral("İptal"));
  BtnIptal->SetModalResult(mrCancel);
  // Hidden until DurumAyarla shows it; Sec relies on this, so showing it earlier would let a
  // double click choose too soon.
  BtnIptal->SetVisible(false);
  BtnKapat = NewControl<TButton>(this, PanelAlt, "BtnKapat", 788, 8, 100, 28);
  BtnKapat->SetCaption(QStringLiteral("Kapat"));
  BtnKapat->SetCancel(true);
  BtnKapat->OnClick = [this](TObject *) { Close(); };

  // 4. The read-only grid; a title click sorts by its column.
  DKRXDBGrid1 = NewControl<TDKRXDBGrid>(this, this, "DKRXDBGrid1", 0, 44, 900, 332);
  DKRXDBGrid1->SetAlign(alClient);
  DKRXDBGrid1->SetOptions(dgTitles | dgIndicator | dgColumnResize | dgColLines | dgRowLines | dgRowSelect |
                          dgAlwaysShowSelection);
  DKRXDBGrid1->SetReadOnly(true);
  DKRXDBGrid1->SetTitleButtons(true);
  DKRXDBGrid1->SetDataSource(Hesap_S);
  // The order matters: DurumAyarla reaches the columns by position, 2 for the rate, 3 for the
  // days, 6 and 7 for the two results. A column inserted before them shifts those numbers.
  const struct {
    const char *Alan, *Baslik;
    int Genislik;
  } Sutunlar[] = {{"BANKA_ADI", "Banka Adı", 250},       {"POS_TANIMI", "Pos Tanımı", 90},
                  {"PROVIZYON_ORANI", "Prvz.Oranı", 70}, {"VADE_GUNU", "Vade Günü", 70},
                  {"TAKSIT_SAYISI", "Taksit Sayısı", 80}, {"ISLEM_TUTARI", "İşlem Tutarı", 95},
                  {"PROVIZYON_TUTARI", "Provizyon", 90}, {"KALAN_TUTAR", "Kalan Tutar", 95}};
  for (const auto &S : Sutunlar) {
    TColumn *C = DKRXDBGrid1->Columns().Add();
    C->SetFieldName(QString::fromLatin1(S.Alan));
    C->Title().SetCaption(QString::fromUtf8(S.Baslik));
    C->SetWidth(S.Genislik);
  }
  DKRXDBGrid1->OnTitleClick = [this](TColumn *Column) {
    if (Column)
      Hesap_T->SetIndexFieldNames(Column->FieldName());
  };
  // (opened once the grid has its own columns)
  Hesap_T->Open();
  // The fields are looked up by name, which is why this follows the opening of the table.
  for (const char *A : {"ISLEM_TUTARI", "PROVIZYON_TUTARI", "KALAN_TUTAR"}) {
    PosAlan(Hesap_T, A)->DisplayFormat = TutarFormati;
    PosAlan(Hesap_T, A)->EditFormat = TutarEditFormati;
  }
  DKRXDBGrid1->OnDblClick = [this](TObject *) { Sec(false); };
  DKRXDBGrid1->OnKeyDown = [this](TObject *, WORD &Key, TShiftState) {
    if (Key == VK_RETURN) {
      Key = 0;
      Sec(false);
    }
  };
}

// Prepares the window for one kind of calculation and a starting amount. The kind is stored before
// anything is computed, since Hesapla chooses its formula by it.
void TK_BankaPosHesaplaF::DurumAyarla(THesapTipi AHesapTipi, double Value) {
  FHesapTipi = AHesapTipi;
  BankaAktar();
  // The grid of the maturity difference.
  const bool Vade = AHesapTipi == htVadeFarki;
  // Position 2 is PROVIZYON_ORANI. The fields stay the same for every kind; only captions and
  // visibility change.
  TColumn *Oran = DKRXDBGrid1->Columns().Items(2);
  Oran->Title().SetCaption(Vade ? QStringLiteral("Satış Vade Oranı") : QStringLiteral("Prvz.Oranı"));
  if (Vade)
    Oran->SetWidth(100);
  DKRXDBGrid1->Columns().Items(3)->SetVisible(!Vade);
  DKRXDBGrid1->Columns().Items(6)->Title().SetCaption(Vade ? QStringLiteral("Vade Farkı") : QStringLiteral("Provizyon"));
  DKRXDBGrid1->Columns().Items(7)->Title().SetCaption(Vade ? QStringLiteral("Toplam Tutar")
                                                           : QStringLiteral("Kalan Tutar"));
  // A payment's amount is fixed; the calculator's is typed.
  EditISLEMTUTARI->SetEnabled(AHesapTipi != htPos);
  EditISLEMTUTARI->SetValue(Value);
  // Called directly so that the freshly loaded rows get their amounts even if setting the value
  // changed nothing, for example 0 over 0.
  Hesapla();
  BtnIptal->SetVisible(true);
}

// Loads the plans afresh on each call, so a second DurumAyarla does not double the lines. The
// amount columns are left for Hesapla.
void TK_BankaPosHesaplaF::BankaAktar() {
  // 1. The POS list with its blank first item, the table emptied.
  ComboPOSTANIMI->Items().Clear();
  Hesap_T->DisableControls();
  // The destructor turns the grid's updates on again on every way out, including the early return
  // below and an exception from the query.
  struct TAc {
    TDataSet *D;
    ~TAc() { D->EnableControls(); }
  } Ac{Hesap_T};
  Hesap_T->EmptyDataSet();
  // Without a connection the table and the list simply stay empty.
  if (!D_Genel || !D_Genel->Ana_DB->Connected())
    return;
  // 2. One line per plan; each plan name once in the list.
  std::unique_ptr<TDkAdQuery> Q(new TDkAdQuery(nullptr));
  Q->SetConnection(D_Genel->Ana_DB);
  Q->SetTransaction(D_Genel->Ana_TR);
  Q->SQL()->SetText(CPlanSorgusu);
  Q->Open();
  QStringList Adlar;
  // The columns are read by position because the query returns BLKODU and TANIMI twice. F[0] is
  // the bank and F[4] the account, F[2] is the account's name and F[5] the plan's.
  TFields &F = Q->Fields();
  for (; !Q->Eof(); Q->Next()) {
    Hesap_T->Append();
    PosAlan(Hesap_T, "BLKODU")->SetAsLargeInt(F[0]->AsLargeInt());
    // Bank name, account name and account type are joined into one text, so the bank filter finds
    // words from all three.
    PosAlan(Hesap_T, "BANKA_ADI")
        ->SetAsString((F[1]->AsString() + QStringLiteral(" - ") + F[2]->AsString() + QStringLiteral(" - ") +
                       F[3]->AsString())
                          .left(100));
    PosAlan(Hesap_T, "BLBNHSKODU")->SetAsLargeInt(F[4]->AsLargeInt());
    PosAlan(Hesap_T, "POS_TANIMI")->SetAsString(F[5]->AsString());
    PosAlan(Hesap_T, "PROVIZYON_ORANI")->SetAsFloat(F[6]->AsFloat());
    PosAlan(Hesap_T, "VADE_GUNU")->SetAsInteger(F[7]->AsInteger());
    PosAlan(Hesap_T, "TAKSIT_SAYISI")->SetAsInteger(F[8]->AsInteger());
    PosAlan(Hesap_T, "BLBNKODU")->SetAsLargeInt(F[9]->AsLargeInt());
    Hesap_T->Post();
    // Several accounts can have plans of the same name; the list offers it once, and choosing it
    // shows the lines of all those accounts.
    if (!Adlar.contains(F[5]->AsString()))
      Adlar << F[5]->AsString();
  }
  Adlar.sort();
  // Added after sorting so that the blank entry is certain to be at index 0, which SatirGecer
  // takes as "no POS filter".
  Adlar.prepend(QString());
  ComboPOSTANIMI->Items().Assign(Adlar);
  ComboPOSTANIMI->SetItemIndex(0);
  Hesap_T->First();
}

bool TK_BankaPosHesaplaF::SatirGecer(TDataSet *ADataSet) const {
  // The chosen POS name; a bank name containing the filter text. Bank names are stored in
  // ASCII capitals, so both sides are folded alike ("garanti" finds "GARANTI").
  const QString Pos = ComboPOSTANIMI ? ComboPOSTANIMI->Text() : QString();
  // Index 0 is the blank entry and -1 means no selection; both let every plan pass.
  if (ComboPOSTANIMI && ComboPOSTANIMI->ItemIndex() > 0 && PosAlan(ADataSet, "POS_TANIMI")->AsString() != Pos)
    return false;
  // Spaces around the text are dropped, so a box holding only blanks does not filter.
  const QString Banka = EditBANKAADI ? Trim(EditBANKAADI->Text()) : QString();
  return Banka.isEmpty() ||
         TDkGenelCmp::FUPEng(PosAlan(ADataSet, "BANKA_ADI")->AsString()).contains(TDkGenelCmp::FUPEng(Banka));
}

// Applies the filter again and recalculates the rows that pass. Rows filtered out keep their old
// amounts, which does no harm because a change of either filter box comes back here.
void TK_BankaPosHesaplaF::Hesapla() {
  // The input boxes can report a change while the form is still being built, before the table is
  // open.
  if (!Hesap_T || !Hesap_T->Active() || !EditISLEMTUTARI)
    return;
  // 1. The filters again, the current row kept.
  const qint64 Hesap = Hesap_T->IsEmpty() ? 0 : PosAlan(Hesap_T, "BLBNHSKODU")->AsLargeInt();
  const QString Plan = Hesap_T->IsEmpty() ? QString() : PosAlan(Hesap_T, "POS_TANIMI")->AsString();
  Hesap_T->DisableControls();
  struct TAc {
    TDataSet *D;
    ~TAc() { D->EnableControls(); }
  } Ac{Hesap_T};
  // Switching the filter off and on makes the table test each row again; the inputs it depends on
  // lie outside the table, which cannot notice their change.
  Hesap_T->SetFiltered(false);
  Hesap_T->SetFiltered(true);
  // 2. Every row that passes.
  const double Tutar = EditISLEMTUTARI->Value();
  const auto Yuvarla = [](double AValue) {
    return double(TDkGenelCmp::SayiYuvarla(AValue, TutarHassasiyeti, sydOtomatik));
  };
  for (Hesap_T->First(); !Hesap_T->Eof(); Hesap_T->Next()) {
    const double Oran = PosAlan(Hesap_T, "PROVIZYON_ORANI")->AsFloat();
    double Provizyon = 0, Kalan = 0;
    if (FHesapTipi == htVadeFarki) {
      // The total that leaves the amount after the bank's share (nothing for 100 percent).
      if (Oran < 100) {
        // The bank takes its share from the total, so the amount is divided and not simply raised
        // by the rate. For 100 at 20 percent the total is 100 / 0.8 = 125 and the difference 25,
        // which is 20 percent of 125.
        Kalan = Yuvarla(Tutar / ((100 - Oran) / 100));
        Provizyon = Yuvarla(Kalan - Tutar);
      }
    } else {
      // For 200 at 2.5 percent the share is 5 and 195 remains. Only the share is rounded; the rest
      // comes from subtraction, so the two always add up to the amount.
      Provizyon = Yuvarla(Tutar / 100 * Oran);
      Kalan = Tutar - Provizyon;
    }
    Hesap_T->Edit();
    PosAlan(Hesap_T, "ISLEM_TUTARI")->SetAsFloat(Tutar);
    PosAlan(Hesap_T, "PROVIZYON_TUTARI")->SetAsFloat(Provizyon);
    PosAlan(Hesap_T, "KALAN_TUTAR")->SetAsFloat(Kalan);
    Hesap_T->Post();
  }
  // If the remembered row no longer passes the filter, or there was none, the first visible row
  // becomes current.
  if (!Hesap_T->Locate(QStringLiteral("BLBNHSKODU;POS_TANIMI"), QVariant(QVariantList{Hesap, Plan})))
    Hesap_T->First();
}

// Common end of the button, the double click and Enter; AButon is true only for the button, which
// skips the first check.
void TK_BankaPosHesaplaF::Sec(bool AButon) {
  // A double click or Enter chooses only once the caller has set the table up.
  if (!AButon && !BtnIptal->Visible())
    return;
  // For a maturity difference the current row must carry an amount above zero. A rate of 100
  // percent or more leaves 0 there, so such a plan cannot be chosen, and the window stays open.
  if (FHesapTipi == htVadeFarki && (Hesap_T->IsEmpty() || PosAlan(Hesap_T, "PROVIZYON_TUTARI")->AsFloat() <= 0))
    return;
  SetModalResult(mrOk);
}
