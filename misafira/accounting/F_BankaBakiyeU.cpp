/*
 * Lists the open bank accounts with their debit and credit totals and derives from them the
 * balance, its side and the amount still available under the credit limit. The database sums the
 * movements per account, HesapliAlanlar works out the derived columns of each row, and
 * AltToplamHesapla applies the same formulas to the sums of the listed rows and puts them as a
 * single record into the memory table Alt_T behind the second grid. BankaLimitDurumu picks the row
 * colours of both grids. From the current row the user can go on to the bank card, a new bank
 * movement or one of two reports; the latter two wait until the target form has loaded before
 * handing over their data.
 */
#include "misafira/accounting/F_BankaBakiyeU.h"

#include "misafira/accounting/BankaHesabiSecU.h"
#include "misafira/accounting/F_BankaHrkRaporuU.h"
#include "misafira/accounting/K_BankaHrkU.h"
#include "misafira/accounting/K_BankaU.h"
#include "misafira/accounting/KayitKartiU.h"
#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/D_GenelU.h"
#include "misafira/shell/GenelU.h"

#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/controls/filter/DkFiltreComboBoxU.h"
#include "dklib/controls/filter/DkFiltreDateEditU.h"
#include "dklib/controls/filter/DkFiltreEditU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/general/DkMessagesU.h"
#include "platform/db/DataSource.h"
#include "platform/db/Fields.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"
#include "platform/vcl/Messages.h"

#include <QApplication>
#include <QPointer>

#include <cmath>

TF_BankaBakiyeF *F_BankaBakiyeF = nullptr;

namespace {

// The alias H in the count table and key is the one TabanSatirlari gives BANKA_HESAP, so filters
// written for H.* columns fit both statements. AyarTablosu is the bare table name without an
// alias.
TListeAyari BankaBakiyeAyari() {
  TListeAyari A;
  A.FormAdi = QStringLiteral("F_BankaBakiyeF");
  A.Baslik = QStringLiteral("Banka Bakiyeler Listesi");
  A.AyarTablosu = QStringLiteral("BANKA_HESAP");
  A.SayimTablosu = QStringLiteral("BANKA_HESAP H");
  A.SayimAnahtari = QStringLiteral("H.BLKODU");
  A.AltToplam = true;
  return A;
}

// Turns the two totals into the text of the BTR columns. It uses gDkZenvaraGenel directly, so that
// object has to exist before rows are calculated or totals are formed.
QString BankaBakiyeTarafi(double ABorc, double AAlacak) {
  return gDkZenvaraGenel->BorcAlacakHesapla(ABorc, AAlacak, TutarHassasiyeti, QStringLiteral("Borç"),
                                            QStringLiteral("Alacak"), QStringLiteral("Sıfır"));
}

// Money left, exactly used, limit exceeded (rounded to the amount precision).
int BankaLimitDurumu(double ABorc, double AAlacak, double ALimit) {
  // Rounding comes before the comparison because sums of doubles seldom hit zero exactly: 0.1 +
  // 0.2 - 0.3 leaves about 0.00000000000000006, which would count as money left and not as exactly
  // used.
  const double Kalan = TDkGenelCmp::SayiYuvarla(ALimit + ABorc - AAlacak, TutarHassasiyeti);
  // The result is used as an index into the three-colour tables of both grids, so it has to stay
  // within 0 to 2. Limit 1000, debit 200 and credit 1200 leave 0 and give 1; a credit of 1300
  // gives 2.
  return Kalan > 0 ? 0 : (Kalan == 0 ? 1 : 2);
}

} // namespace

TF_BankaBakiyeF::TF_BankaBakiyeF(TComponent *AOwner) : TListeFormu(AOwner, BankaBakiyeAyari()) {
  // "Yetkili": the account's recorder, changer and change time (the bank has columns of the
  // same names).
  ComboKAYD->SetF_FieldName(QStringLiteral("H.KAYDEDEN"));
  ComboDEGS->SetF_FieldName(QStringLiteral("H.DEGISTIREN"));
  DateDEGS1->SetF_FieldName(QStringLiteral("H.DEGISTIRME_TARIHI"));
  DateDEGS2->SetF_FieldName(QStringLiteral("H.DEGISTIRME_TARIHI"));
  TabBANKA = FiltreSayfasi("TabBANKA", QStringLiteral("Banka"));
  QWidget *P = TabBANKA;
  // The column names passed in start with B. for the bank or H. for the account, the aliases set
  // in TabanSatirlari; renaming one there breaks the filters here.
  auto Kutu = [this, P](const char *AName, const char *AField, DkFiltre::TFilterType AType, int ALeft, int ATop,
                        int AWidth) {
    auto *E = new TDkFiltreEdit(this);
    E->SetName(QString::fromLatin1(AName));
    E->SetParent(P);
    E->SetBounds(ALeft, ATop, AWidth, 22);
    E->SetF_FieldName(QString::fromLatin1(AField));
    E->SetF_FilterType(AType);
    return E;
  };
  int Y = 8;
  Etiket(P, QStringLiteral("Bilg.Kodu"), 8, Y, 80);
  // This range is on the key of the bank, not of the account: 5 to 5 asks for the open accounts of
  // bank 5.
  EditBLKODU1 = Kutu("EditBLKODU1", "B.BLKODU", DkFiltre::ftBuyukEsit, 96, Y, 96);
  EditBLKODU1->SetF_FieldType(DkEdit::ftInteger);
  Etiket(P, QStringLiteral("ile"), 196, Y, 16);
  EditBLKODU2 = Kutu("EditBLKODU2", "B.BLKODU", DkFiltre::ftKucukEsit, 214, Y, 92);
  EditBLKODU2->SetF_FieldType(DkEdit::ftInteger);
  Y += 26;
  Etiket(P, QStringLiteral("Banka Adı"), 8, Y, 80);
  EditBANKA_ADI = Kutu("EditBANKA_ADI", "B.BANKA_ADI", DkFiltre::ftLike2, 96, Y, 210);
  Y += 26;
  Etiket(P, QStringLiteral("Şubesi"), 8, Y, 80);
  EditSUBESI = Kutu("EditSUBESI", "B.SUBESI", DkFiltre::ftLike1, 96, Y, 210);
  Y += 26;
  Etiket(P, QStringLiteral("Hesap No"), 8, Y, 80);
  EditHESAP_NO = Kutu("EditHESAP_NO", "H.HESAP_NO", DkFiltre::ftLike1, 96, Y, 210);
  Y += 26;
  // "Vade Tarihi" is shown only: every movement counts, whatever its maturity.
  Etiket(P, QStringLiteral("Vade Tarihi"), 8, Y, 80);
  DateVADE = new TDateEdit(this);
  DateVADE->SetName(QStringLiteral("DateVADE"));
  DateVADE->SetParent(P);
  DateVADE->SetBounds(96, Y, 110, 22);
  Y += 26;
  Etiket(P, QStringLiteral("Hesap Tipi"), 8, Y, 80);
  ComboVADELI = new TDkFiltreComboBox(this);
  ComboVADELI->SetName(QStringLiteral("ComboVADELI"));
  ComboVADELI->SetParent(P);
  ComboVADELI->SetBounds(96, Y, 210, 22);
  ComboVADELI->SetStyle(csDropDownList);
  ComboVADELI->SetF_FieldName(QStringLiteral("H.VADELI"));
  // The entries of Values are complete SQL conditions and not values to compare with the field.
  // They match Items by position, and "Tümü" carries no condition.
  ComboVADELI->SetF_SQLCode(true);
  ComboVADELI->Items().Assign(QStringList{QStringLiteral("Tümü"), QStringLiteral("Vadesiz"), QStringLiteral("Vadeli")});
  ComboVADELI->Values().Assign(QStringList{QString(), QStringLiteral("H.VADELI='0'"), QStringLiteral("H.VADELI='1'")});
  // The list starts with "Vadesiz" and not with "Tümü"; TemizleEk sets the same index, so the two
  // have to be changed together.
  ComboVADELI->SetItemIndex(1);
  Y += 32;
  BtnHesapla = new TButton(this);
  BtnHesapla->SetName(QStringLiteral("BtnHesapla"));
  BtnHesapla->SetParent(P);
  BtnHesapla->SetCaption(QStringLiteral("Hesapla"));
  BtnHesapla->SetBounds(96, Y, 100, 25);
  // Only sums the rows already listed, as Ctrl+F2 does; it does not run the filter again.
  BtnHesapla->OnClick = [this](TObject *) { AltToplamHesapla(); };
  EditBANKA_ADI->OnButtonClick = [this](TObject *) { BankabulExecute(); };

  // The list's own actions; "Bn.Hr.Gr", "Hrk.Rap" and "Likit Akisi" stand on the tool bar
  // after "Kartını Aç".
  auto Aksiyon = [this](const char *AName, const QString &ACaption, const QString &AKey, std::function<void()> AExec) {
    auto *A = new TAction(this);
    A->SetName(QString::fromLatin1(AName));
    A->SetCaption(ACaption);
    A->SetHint(ACaption);
    // An empty key means that the action gets no shortcut.
    if (!AKey.isEmpty())
      A->SetShortCut(TextToShortCut(AKey));
    A->SetActionList(ActionList1);
    // AExec is captured by value because the parameter is gone once Aksiyon returns, while the
    // action can be executed much later.
    A->OnExecute = [AExec](TObject *) { AExec(); };
    return A;
  };
  BnHareketGirisi = Aksiyon("BnHareketGirisi", QStringLiteral("Bn.Hr.Gr"), QString(), [this] { BnHareketGirisiExecute(); });
  HareketRaporu = Aksiyon("HareketRaporu", QStringLiteral("Hrk.Rap"), QString(), [this] { RaporAc(false); });
  BankaLikitAkisi = Aksiyon("BankaLikitAkisi", QStringLiteral("Likit Akisi"), QString(), [this] { RaporAc(true); });
  Bankabul = Aksiyon("Bankabul", QStringLiteral("Banka Bul"), QStringLiteral("F5"), [this] { BankabulExecute(); });
  AltToplam = Aksiyon("AltToplam", QStringLiteral("Alt Toplam Hesapla"), QStringLiteral("Ctrl+F2"),
                      [this] { AltToplamHesapla(); });
  // The index starts at 1, so the button at position 0 keeps its place and the three new ones take
  // 1, 2 and 3 in the order of the list below.
  int Sira = 1;
  for (auto [Ad, A] : {std::pair{"ToolButtonBnHareketGirisi", BnHareketGirisi}, std::pair{"ToolButtonHareketRaporu", HareketRaporu},
                       std::pair{"ToolButtonLikitAkisi", BankaLikitAkisi}}) {
    auto *B = new TToolButton(this);
    B->SetName(QString::fromLatin1(Ad));
    B->SetParent(ToolBar1);
    B->SetCaption(A->Caption());
    B->setToolTip(A->Caption());
    // A is a structured binding, which C++17 does not let a lambda capture by its plain name,
    // hence the copy Eylem. The click goes through the action, so button and action share one
    // handler.
    B->OnClick = [Eylem = A](TObject *) { Eylem->Execute(); };
    B->SetIndex(Sira++);
  }

  Kolon(DKRXDBGrid1, "BANKA_ADI", QStringLiteral("Banka Adı"), 110);
  Kolon(DKRXDBGrid1, "SUBESI", QStringLiteral("Şubesi"), 90);
  Kolon(DKRXDBGrid1, "TANIMI", QStringLiteral("Hesap Tanımı"), 110);
  Kolon(DKRXDBGrid1, "KREDI_LIMITI", QStringLiteral("Kredi Limiti"), 90);
  Kolon(DKRXDBGrid1, "TOPLAMBORC", QStringLiteral("Toplam Borç"), 90);
  Kolon(DKRXDBGrid1, "TOPLAMALACAK", QStringLiteral("Toplam Alacak"), 90);
  Kolon(DKRXDBGrid1, "BAKIYE", QStringLiteral("Bakiye"), 90);
  Kolon(DKRXDBGrid1, "BTR", QStringLiteral("Bakiye Türü"), 60);
  Kolon(DKRXDBGrid1, "HESAP_NO", QStringLiteral("Hesap No"), 90);
  Kolon(DKRXDBGrid1, "KULLANILABILIRLIMIT", QStringLiteral("Kull.bilir Bakiye"), 100);
  Kolon(DKRXDBGrid1, "YETKILISI", QStringLiteral("Yetkilisi"), 90);
  Kolon(DKRXDBGrid1, "TELEFON_1", QStringLiteral("Telefon 1"), 90);
  Kolon(DKRXDBGrid1, "BLKODU", QStringLiteral("Bilg.Kodu"), 60);
  Kolon(DKRXDBGrid1, "SUBE_KODU", QStringLiteral("Sube Kodu"), 70);
  // RGB #F2F5B4 money left, #FFF3CE exactly used, #AEFFD7 limit exceeded (TColor is BGR).
  DKRXDBGrid1->OnGetCellParams = [](TObject *, TField *Field, TFont &, TColor &Background, bool Highlight) {
    // A highlighted cell keeps its selection colour, and without a field and its dataset there is
    // no record to judge.
    if (Highlight || !Field || !Field->DataSet())
      return;
    TDataSet *D = Field->DataSet();
    static const unsigned Renkler[] = {0x00B4F5F2, 0x00CEF3FF, 0x00D7FFAE};
    // The state depends on the record and not on Field, so the cells of a row get the same colour.
    Background = static_cast<TColor>(Renkler[BankaLimitDurumu(D->FieldByName(QStringLiteral("TOPLAMBORC"))->AsFloat(),
                                                              D->FieldByName(QStringLiteral("TOPLAMALACAK"))->AsFloat(),
                                                              D->FieldByName(QStringLiteral("KREDI_LIMITI"))->AsFloat())]);
  };

  // The memory table behind the second grid. Its fields are defined before it is opened, and it
  // has to exist before FiltreOncesi, AltToplamHesapla or TutarAlanlari is called, since they use
  // it without a check.
  Alt_T = new TDkMemoryData(this);
  Alt_T->SetName(QStringLiteral("Alt_T"));
  for (const char *A : {"TOPLAMBORC", "TOPLAMALACAK", "TOPLAMLIMIT", "KULLANILABILIRBAKIYE", "BAKIYE"})
    Alt_T->FieldDefs().Add(QString::fromLatin1(A), ftFloat, 0);
  Alt_T->FieldDefs().Add(QStringLiteral("BTR"), ftString, 30);
  Alt_T->Open();
  Alt_S = new TDataSource(this);
  Alt_S->SetName(QStringLiteral("Alt_S"));
  Alt_S->SetDataSet(Alt_T);
  Kolon(DKRXDBGrid2, "TOPLAMBORC", QStringLiteral("Toplam Borç"), 110);
  Kolon(DKRXDBGrid2, "TOPLAMALACAK", QStringLiteral("Toplam Alacak"), 110);
  Kolon(DKRXDBGrid2, "TOPLAMLIMIT", QStringLiteral("Kredi Limiti"), 110);
  Kolon(DKRXDBGrid2, "KULLANILABILIRBAKIYE", QStringLiteral("Kul.bilir Bakiye"), 110);
  Kolon(DKRXDBGrid2, "BAKIYE", QStringLiteral("Bakiye"), 110);
  Kolon(DKRXDBGrid2, "BTR", QStringLiteral("Bakiye Türü"), 70);
  DKRXDBGrid2->SetDataSource(Alt_S);
  // #DADEFE money left, #FFF3CE exactly used, #CEFFE8 exceeded.
  DKRXDBGrid2->OnGetCellParams = [](TObject *, TField *Field, TFont &, TColor &Background, bool Highlight) {
    if (Highlight || !Field || !Field->DataSet())
      return;
    TDataSet *D = Field->DataSet();
    static const unsigned Renkler[] = {0x00FEDEDA, 0x00CEF3FF, 0x00E8FFCE};
    // Judges the listed accounts taken together: one that is 100 over its limit and one with 300
    // left make 200 left, so the total can have the first colour above an account that has the
    // third.
    Background = static_cast<TColor>(Renkler[BankaLimitDurumu(D->FieldByName(QStringLiteral("TOPLAMBORC"))->AsFloat(),
                                                              D->FieldByName(QStringLiteral("TOPLAMALACAK"))->AsFloat(),
                                                              D->FieldByName(QStringLiteral("TOPLAMLIMIT"))->AsFloat())]);
  };
}

// The global pointer is cleared only if it still refers to this form, so destroying one instance
// cannot hide another.
TF_BankaBakiyeF::~TF_BankaBakiyeF() {
  if (F_BankaBakiyeF == this)
    F_BankaBakiyeF = nullptr;
}

// Each account gives at most one row, as the subquery is grouped by account before it is joined.
// The LEFT JOIN keeps accounts without movements, whose totals are then NULL, while accounts with
// a closing date are left out. H.* brings a BLKODU of its own, so the account's key is also
// selected as BLKODUH; elsewhere BLKODU is read as the key of the bank.
QStringList TF_BankaBakiyeF::TabanSatirlari() const {
  // The totals of every movement of each account, whatever its date, in one grouped pass.
  return {QStringLiteral("SELECT B.SUBE_KODU, B.BLKODU AS BLKODU, B.BANKA_ADI, B.SUBESI, H.*, H.BLKODU AS BLKODUH, "
                         "B.YETKILISI, B.TELEFON_1, T.TOPLAMBORC, T.TOPLAMALACAK FROM BANKA_HESAP H"),
          QStringLiteral("JOIN BANKA_ADI B ON B.BLKODU=H.BLBNKODU"),
          QStringLiteral("LEFT JOIN (SELECT BLHSKODU, SUM(COALESCE(TUTAR_BORC,0)) AS TOPLAMBORC, "
                         "SUM(COALESCE(TUTAR_ALACAK,0)) AS TOPLAMALACAK FROM BANKAHR GROUP BY BLHSKODU) T "
                         "ON T.BLHSKODU=H.BLKODU"),
          QStringLiteral("WHERE H.KAPANIS_TARIHI IS NULL")};
}

// Removes the old totals before a new filter runs, so that they cannot stand under a list they
// were not formed from.
void TF_BankaBakiyeF::FiltreOncesi() { Alt_T->EmptyDataSet(); }

void TF_BankaBakiyeF::AltToplamHesapla() {
  // Emptied before the checks: an inactive or empty list ends with no total at all, and a repeated
  // call does not add a second record.
  Alt_T->EmptyDataSet();
  if (!Arama_Q->Active() || Arama_Q->IsEmpty())
    return;
  // The sums of exactly the listed accounts' rows.
  const QList<double> T = ListeToplamlari({Arama_Q->FieldByName(QStringLiteral("TOPLAMBORC")),
                                           Arama_Q->FieldByName(QStringLiteral("TOPLAMALACAK")),
                                           Arama_Q->FieldByName(QStringLiteral("KREDI_LIMITI"))});
  // The sums come back in the order of the fields passed in above; the two orders have to be kept
  // alike.
  const double Borc = T[0], Alacak = T[1], Limit = T[2];
  Alt_T->Append();
  Alt_T->FieldByName(QStringLiteral("TOPLAMBORC"))->SetAsFloat(Borc);
  Alt_T->FieldByName(QStringLiteral("TOPLAMALACAK"))->SetAsFloat(Alacak);
  Alt_T->FieldByName(QStringLiteral("TOPLAMLIMIT"))->SetAsFloat(Limit);
  Alt_T->FieldByName(QStringLiteral("KULLANILABILIRBAKIYE"))
      ->SetAsFloat(TDkGenelCmp::SayiYuvarla(Limit + Borc - Alacak, TutarHassasiyeti));
  // Formed from the summed debit and credit, not by adding up the BAKIYE column, which holds
  // absolute values. A debit balance of 300 and a credit balance of 300 give 0 here, where adding
  // the column would give 600.
  Alt_T->FieldByName(QStringLiteral("BAKIYE"))->SetAsFloat(TDkGenelCmp::SayiYuvarla(std::fabs(Borc - Alacak), TutarHassasiyeti));
  Alt_T->FieldByName(QStringLiteral("BTR"))->SetAsString(BankaBakiyeTarafi(Borc, Alacak));
  Alt_T->Post();
}

void TF_BankaBakiyeF::TemizleEk() {
  // Goes back to "Vadesiz", the state the constructor sets, and not to an unfiltered list.
  ComboVADELI->SetItemIndex(1);
  // Rounding down drops the time of day: 45000.75 becomes 45000. Without gDkZenvaraGenel the date
  // is set to 0.
  DateVADE->SetDate(gDkZenvaraGenel ? std::floor(double(gDkZenvaraGenel->ServerDate)) : 0);
}

// Adds the three columns that the SELECT does not return. Their names have to match those
// HesapliAlanlar writes to and the grid columns show.
void TF_BankaBakiyeF::HesapliAlanlariEkle() {
  for (const char *A : {"BAKIYE", "KULLANILABILIRLIMIT"}) {
    auto *F = new TFloatField(this);
    F->SetFieldName(QString::fromLatin1(A));
    F->FieldKind = fkCalculated;
    F->SetDataSet(Arama_Q);
  }
  auto *F = new TStringField(ftString, this);
  F->SetFieldName(QStringLiteral("BTR"));
  F->Size = 30;
  F->FieldKind = fkCalculated;
  F->SetDataSet(Arama_Q);
}

// BAKIYE has no sign, since BTR names the side, but the available amount keeps its own. Debit 500,
// credit 800 and limit 1000 give a balance of 300 and 700 available; with a limit of 200 the
// latter would be -100.
void TF_BankaBakiyeF::HesapliAlanlar(TDataSet *D) {
  const double Borc = D->FieldByName(QStringLiteral("TOPLAMBORC"))->AsFloat(),
               Alacak = D->FieldByName(QStringLiteral("TOPLAMALACAK"))->AsFloat(),
               Limit = D->FieldByName(QStringLiteral("KREDI_LIMITI"))->AsFloat();
  D->FieldByName(QStringLiteral("BAKIYE"))->SetAsFloat(TDkGenelCmp::SayiYuvarla(std::fabs(Borc - Alacak), TutarHassasiyeti));
  D->FieldByName(QStringLiteral("BTR"))->SetAsString(BankaBakiyeTarafi(Borc, Alacak));
  D->FieldByName(QStringLiteral("KULLANILABILIRLIMIT"))
      ->SetAsFloat(TDkGenelCmp::SayiYuvarla(Limit + Borc - Alacak, TutarHassasiyeti));
}

// Opens the card of the bank the account belongs to, not of the account. Nothing happens when the
// row has no bank key.
void TF_BankaBakiyeF::KartiniAcExecute() {
  const qint64 Banka = Arama_Q->FieldByName(QStringLiteral("BLKODU"))->AsLargeInt();
  if (Banka <= 0)
    return;
  // The key reaches the card through this global, so it is set before FormAc. It goes back to -1
  // right afterwards, which means that the card has to read it while FormAc runs and that a later
  // opening does not find this bank in it.
  gKartBlKodu = Banka;
  Genel::FormAc(K_BankaF);
  gKartBlKodu = -1;
}

// Query fields are looked up with FindField and skipped when absent, because Arama_Q may not have
// them at the time of the call. Those of Alt_T are fixed in the constructor and are taken without
// a test.
QList<TField *> TF_BankaBakiyeF::TutarAlanlari() const {
  QList<TField *> L;
  for (const char *A : {"KREDI_LIMITI", "TOPLAMBORC", "TOPLAMALACAK", "BAKIYE", "KULLANILABILIRLIMIT"})
    if (TField *F = Arama_Q->FindField(QString::fromLatin1(A)))
      L << F;
  for (const char *A : {"TOPLAMBORC", "TOPLAMALACAK", "TOPLAMLIMIT", "KULLANILABILIRBAKIYE", "BAKIYE"})
    L << Alt_T->FieldByName(QString::fromLatin1(A));
  return L;
}

QWidget *TF_BankaBakiyeF::IlkKontrol() const { return EditBLKODU1; }

void TF_BankaBakiyeF::AyarlarYuklendi() { FormLoaded = true; }

// Copies the picked account into three text filters and does not run the list. A cancelled choice
// returns no account key and leaves the boxes as they were; a key range entered in "Bilg.Kodu"
// stays in force.
void TF_BankaBakiyeF::BankabulExecute() {
  const BankaHesabiSec::THesap H = BankaHesabiSec::Sec();
  if (H.Hesap <= 0)
    return;
  EditBANKA_ADI->SetText(H.BankaAdi);
  EditSUBESI->SetText(H.Subesi);
  EditHESAP_NO->SetText(H.HesapNo);
}

void TF_BankaBakiyeF::BnHareketGirisiExecute() {
  // ListeBos comes first so that the field is not read from an empty list.
  if (ListeBos() || Arama_Q->FieldByName(QStringLiteral("BLKODU"))->AsLargeInt() <= 0)
    return;
  // The movement form is given the key of the account, BLKODUH, although the check above looks at
  // that of the bank.
  const qint64 Hesap = Arama_Q->FieldByName(QStringLiteral("BLKODUH"))->AsLargeInt();
  Genel::FormAc(K_BankaHrkF);
  // Events are processed until the form reports that it has loaded. The pointer is tested on each
  // pass and once more afterwards, because the form may not have opened or may go away while
  // events run.
  while (K_BankaHrkF && !K_BankaHrkF->FormLoaded)
    QApplication::processEvents();
  if (K_BankaHrkF)
    PostMessage(K_BankaHrkF->Handle(), WM_YENIKAYIT, static_cast<WPARAM>(Hesap));
}

// Opens the liquidity report or the movement report for the current row. The checks go from the
// right to the listed row, so a user without the right gets that message even when the list is
// empty.
void TF_BankaBakiyeF::RaporAc(bool ALikit) {
  TDkZenvaraGenelCmp *G = gDkZenvaraGenel;
  // Returns without a message, since messages themselves are shown through G.
  if (!G || !AnaF)
    return;
  // 1. The right of the report.
  if (!G->YetkiKontrol(ALikit ? QStringLiteral("BANKALIKITTABLOSU") : QStringLiteral("BANKAHAREKETRAPORU"), true)) {
    G->MesajBilgi(G->_(QStringLiteral("Bu işlem için yetkiniz yok.")), static_cast<std::uint16_t>(GenelMesajTipi),
                  DKFormHeader1->Widget());
    return;
  }
  // 2. A listed account.
  if (!Arama_Q->Active() || Arama_Q->IsEmpty() || Arama_Q->FieldByName(QStringLiteral("BLKODU"))->AsLargeInt() <= 0) {
    G->MesajBilgi(G->_(ALikit ? QStringLiteral("Listelenmiş kayıt bulunamdı.")
                              : QStringLiteral("Listelenmiş kayıt bulunamadı.")),
                  static_cast<std::uint16_t>(GenelMesajTipi), DKRXDBGrid1);
    return;
  }
  // The texts are copied before the report opens, because the events processed while waiting could
  // change the current row of the list.
  const QString Adi = Arama_Q->FieldByName(QStringLiteral("BANKA_ADI"))->AsString(),
                Subesi = Arama_Q->FieldByName(QStringLiteral("SUBESI"))->AsString(),
                HesapNo = Arama_Q->FieldByName(QStringLiteral("HESAP_NO"))->AsString();
  // 3. The report through the main form's handler, its bank filters filled; not run.
  if (ALikit)
    AnaF->YBankaLikitAkisi1Click(this);
  else
    AnaF->YBankaHareketRaporu1Click(this);
  // The filters can be filled only after the report form has loaded; the pointer is tested again
  // afterwards for the same reason as in BnHareketGirisiExecute.
  while (F_BankaHrkRaporuF && !F_BankaHrkRaporuF->FormLoaded)
    QApplication::processEvents();
  if (F_BankaHrkRaporuF)
    F_BankaHrkRaporuF->BankaBilgiAktar(Adi, Subesi, QString(), HesapNo);
}
