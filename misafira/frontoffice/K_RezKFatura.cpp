// The stay card's invoices (page "Fatura Basımı", table RZFATURA): entering the page, the
// rights and the defaults of a new row, the amounts, the invoice panel "Fatura Bilgileri",
// the save rules (buyer, default account, number from the counter "FT", remembered
// defaults, the e-document kind and check), commit and per-rate totals after a save, the
// offer to send the saved row, the guard on rows already sent and the stay text of the
// invoice reports.
#include "misafira/frontoffice/K_RezKU.h"

#include "dklib/controls/DkDBEditU.h"
#include "dklib/controls/DkDBNavigatorU.h"
#include "dklib/controls/filter/DkFiltreEditU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "dklib/core/data/DkTranslateSQL.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/general/DkMessagesU.h"
#include "dklib/edoc/efatura/DkEFatura_OtelU.h"
#include "dklib/navigation/DkProjeGenelFormU.h"
#include "dklib/navigation/K_PGFMesajU.h"
#include "misafira/frontoffice/A_CariAraU.h"
#include "misafira/frontoffice/F_EFaturaU.h"
#include "dklib/edoc/common/DkEStateCustomerQueryOtelU.h"
#include "dklib/edoc/common/DkEGenelU.h"
#include "misafira/frontoffice/KartKontrolleriU.h"
#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/D_GenelU.h"
#include "misafira/shell/GenelU.h"
#include "platform/db/DataSource.h"
#include "platform/db/Fields.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/JvFormStorage.h"
#include "platform/ui/StdCtrls.h"
#include "platform/win/Shell.h"

#include <QApplication>
#include <QFileInfo>

#include <cmath>
#include <memory>
#include <utility>

using namespace KartKontrolleri;
using namespace K_RezKYardim;

namespace K_RezKFaturaU {

// The message calls take the kind as a 16-bit value; GenelMesajTipi is read again at each call, so
// a later change of it counts.
std::uint16_t FtTip() { return static_cast<std::uint16_t>(GenelMesajTipi); }

// The first value of a statement on the card's connection, its values bound in order
// (:P1, :P2 …); an empty variant when it gives no row.
QVariant FtOku(const QString &ASql, const QVariantList &ADegerler = {}) {
  // The query lives only for the call and reads in Ana_TR. The result is copied out before the
  // query goes, so a caller holds no open cursor.
  TDkAdQuery Q(nullptr);
  Q.SetConnection(D_Genel->Ana_DB);
  Q.SetTransaction(D_Genel->Ana_TR);
  Q.SQL()->SetText(ASql);
  // Values are numbered from 1: ADegerler[0] goes to :P1, ADegerler[1] to :P2. The statement has
  // to use just these names, in this order.
  for (int I = 0; I < ADegerler.size(); ++I)
    Q.ParamByName(QStringLiteral("P%1").arg(I + 1))->SetValue(Variant(ADegerler[I]));
  Q.Open();
  // A null first column counts like a missing row. Callers convert the empty variant directly, so
  // a setting that is absent reads as 0 or as an empty text, which means "off" to them.
  if (Q.IsEmpty() || Q.Fields()[0]->IsNull())
    return QVariant();
  return Q.Fields()[0]->AsVariant();
}

// A number typed into a field; 0 when it is none.
double FtSayi(TField *AField) {
  // A null pointer is accepted, so a field the table lacks can be passed in and counts as 0.
  if (!AField || AField->IsNull())
    return 0;
  bool Tamam = false;
  const double D = AField->AsString().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&Tamam);
  return Tamam && std::isfinite(D) ? D : AField->AsFloat();
}

// The amount fields of the invoice rows or of their per-rate totals in the program's
// amount formats (the values stay as they are: the net amount and the VAT unrounded).
void FtTutarBicimi(TDataSet *ADataSet) {
  // Only fields the dataset really has are collected, so the same handler serves RzFatura_Ds and
  // RxKDV, whose columns differ. It is hung on AfterOpen so that the formats are set again each
  // time the rows are opened.
  QList<TField *> Tutarlar;
  for (const char *A : {"FIYAT", "ARATOPLAM", "KDV_TUTARI", "KV_TUTARI", "TOPLAMTUTAR"})
    if (TField *F = ADataSet->FindField(QString::fromLatin1(A)))
      Tutarlar << F;
  TDkGenelCmp::FieldHassAyarla(Tutarlar, TutarFormati, TutarEditFormati);
}

// The remembered fields of a new invoice row with their first values.
struct TFtVarsayilan {
  // The field name in RZFATURA, used at the same time as the key in FormStorage1; a change of it
  // loses the value remembered so far.
  const char *Alan;
  // UTF-8 text, as one default has Turkish letters; it has to be decoded with fromUtf8, while the
  // field names are read as Latin-1.
  const char *Ilk;
};
// One table drives both directions: FaturaSayfasiEk seeds the storage from it, and
// FaturaVarsayilanlari reads and writes the same fields. A further remembered field needs only a
// line here. The stored KDV_ORAN serves for the first calculation of a new row, after which
// RzFatura_DsAfterInsert puts the configured rate over it.
constexpr TFtVarsayilan FtVarsayilanlar[] = {
    {"KDVDAHIL", "1"}, {"FATURA_KALEMI", "Konaklama Ücreti"}, {"KDV_ORAN", "18"}};

} // namespace K_RezKFaturaU

using namespace K_RezKFaturaU;

// ---------------------------------------------------------------------------------------
// The page's controls

void TK_RezKF::FaturaSayfasiEk() {
  // Builds the page's controls and in-memory tables once. The handlers capture "this" and read the
  // member pointers when they run, so a button may be named in a handler before it is created.
  // Calls that touch the controls directly have to stay at the end.
  RxKDV->AfterOpen = FtTutarBicimi;
  FormStorage1 = new TJvFormStorage(this);
  FormStorage1->SetName(QStringLiteral("FormStorage1"));
  FormStorage1->SetOptions(0);
  FormStorage1->SetAppStoragePath(QStringLiteral("K_RezKF\\"));
  // Only empty entries are seeded, so a value the clerk used earlier is kept. An entry stored as
  // an empty text therefore gets its first value back here.
  for (const TFtVarsayilan &V : FtVarsayilanlar)
    if (FormStorage1->StoredValue(QString::fromLatin1(V.Alan)).isEmpty())
      FormStorage1->SetStoredValue(QString::fromLatin1(V.Alan), QString::fromUtf8(V.Ilk));
  if (G())
    G()->CreateJvStorage(this, FormStorage1);

  DBNavigatorFatura = new TDkDBNavigator(this);
  DBNavigatorFatura->SetName(QStringLiteral("DBNavigatorFatura"));
  DBNavigatorFatura->SetParent(PanelFatura);
  DBNavigatorFatura->SetVisibleButtons(NavBtn(nbPrior) | NavBtn(nbNext) | NavBtn(nbInsert) | NavBtn(nbDelete) |
                                       NavBtn(nbEdit) | NavBtn(nbPost) | NavBtn(nbCancel));
  DBNavigatorFatura->SetDataSource(RzFatura_S);
  DBNavigatorFatura->SetDk_Table(QStringLiteral("RZFATURA"));
  DBNavigatorFatura->SetDk_BlKodu(QStringLiteral("BLKODU"));
  DBNavigatorFatura->SetAlign(alNone);
  // The navigator's new row is the clerk's request for one.
  DBNavigatorFatura->BeforeAction = [this](TObject *, TNavigateBtn AButton) { FAliciSorulacak = AButton == nbInsert; };
  // BeforeAction sets the wish for a buyer and RzFatura_DsAfterInsert uses it up. Clearing it
  // again after the click keeps a wish that was not used up from opening the guest list on a later
  // row that was started by typing.
  DBNavigatorFatura->OnClick = [this](TObject *, TNavigateBtn) { FAliciSorulacak = false; };
  DBNavigatorFatura->SetBounds(580, 6, 240, 26);
  btnFaturaBilgi = Buton(this, PanelFatura, "btnFaturaBilgi", QStringLiteral("Fatura Bilgileri"), 580, 38, 130);
  btnFaturaBilgi->OnClick = [this](TObject *) { FaturaPaneliGoster(); };
  LabelKonaklamaNotu = Etiket(this, PanelFatura, QString(), 8, 96);
  LabelKonaklamaNotu->SetVisible(false);
  // On the merge column a double click toggles the mark; elsewhere it opens the panel.
  GridFatura->OnDblClick = [this](TObject *) {
    // SelectedField may give no field; the double click then opens the panel like one on an
    // ordinary column.
    TField *F = GridFatura->SelectedField();
    if (F && F->FieldName() == QLatin1String("FATURABIRLESTIR"))
      FaturaBirlestirIsaretle(false);
    else
      FaturaPaneliGoster();
  };

  // "Fatura Bilgileri".
  PanelFaturaBilgi = new TPanel(this);
  PanelFaturaBilgi->SetName(QStringLiteral("PanelFaturaBilgi"));
  PanelFaturaBilgi->SetParent(TabFatura);
  PanelFaturaBilgi->SetVisible(false);
  PanelFaturaBilgi->SetBounds(0, 0, 640, 420);
  // D is the line pitch and Y the current line, which the helper lambdas capture by reference.
  // Satir leaves Y alone, so the caller steps it; Secim and OzelKod step it themselves. Mixing the
  // two up would lay controls over each other.
  const int D = 26;
  int Y = 10;
  auto Satir = [&](const QString &ABaslik, const char *AName, const char *AField, int ALeft, int AWidth) {
    // The edit stands 104 to the right of its label. For the left column that is 8 + 104 = 112,
    // for the right one 330 + 104 = 434; the controls placed without Satir use these numbers
    // directly to stay in line.
    Etiket(this, PanelFaturaBilgi, ABaslik, ALeft, Y, 100);
    return DBEdit(this, PanelFaturaBilgi, AName, RzFatura_S, AField, ALeft + 104, Y, AWidth);
  };
  DBEditFATURANO = Satir(QStringLiteral("Fatura No"), "DBEditFATURANO", "FATURANO", 8, 180);
  Y += D;
  DBEditFATURA_KALEMI = Satir(QStringLiteral("Fatura Kalemi"), "DBEditFATURA_KALEMI", "FATURA_KALEMI", 8, 200);
  Y += D;
  DBEditMIKTAR = Satir(QStringLiteral("Miktar"), "DBEditMIKTAR", "MIKTAR", 8, 80);
  Y += D;
  DBEditFIYAT = Satir(QStringLiteral("Fiyat"), "DBEditFIYAT", "FIYAT", 8, 120);
  Y += D;
  Etiket(this, PanelFaturaBilgi, QStringLiteral("KDV"), 8, Y, 100);
  DBComboKDVDAHIL = DBComboBox(this, PanelFaturaBilgi, "DBComboKDVDAHIL", RzFatura_S, "KDVDAHIL",
                               {QStringLiteral("KDV Dahil"), QStringLiteral("KDV Hariç")},
                               {QStringLiteral("1"), QStringLiteral("0")}, 112, Y, 120);
  Y += D;
  DBEditFaturaKDV = Satir(QStringLiteral("KDV Oranı"), "DBEditFaturaKDV", "KDV_ORAN", 8, 80);
  Y += D;
  DBEditARATOPLAM = Satir(QStringLiteral("Ara Toplam"), "DBEditARATOPLAM", "ARATOPLAM", 8, 120);
  Y += D;
  DBEditKDV_TUTARI = Satir(QStringLiteral("KDV Tutarı"), "DBEditKDV_TUTARI", "KDV_TUTARI", 8, 120);
  Y += D;
  // This line keeps its label in a member, like the total below it, because FaturaPaneliDuzenle
  // hides it and moves the total up when the accommodation tax is off.
  LabelKV_TUTARI = Etiket(this, PanelFaturaBilgi, QStringLiteral("Konaklama Vergisi"), 8, Y, 100);
  DBEditKV_TUTARI = DBEdit(this, PanelFaturaBilgi, "DBEditKV_TUTARI", RzFatura_S, "KV_TUTARI", 112, Y, 120);
  Y += D;
  LabelTOPLAMTUTAR = Etiket(this, PanelFaturaBilgi, QStringLiteral("Toplam"), 8, Y, 100);
  DBEditTOPLAMTUTAR = DBEdit(this, PanelFaturaBilgi, "DBEditTOPLAMTUTAR", RzFatura_S, "TOPLAMTUTAR", 112, Y, 120);
  // These four are results of FaturaTutarHesapla. A typed value would be overwritten at the next
  // change of quantity, price or rate, and would not agree with them until then.
  for (TDBEdit *E : {DBEditARATOPLAM, DBEditKDV_TUTARI, DBEditKV_TUTARI, DBEditTOPLAMTUTAR})
    E->SetReadOnly(true);
  // The second column starts again at the top.
  Y = 10;
  DBEditADI = Satir(QStringLiteral("Adı"), "DBEditADI", "ADI", 330, 180);
  Y += D;
  DBEditSOYADI = Satir(QStringLiteral("Soyadı"), "DBEditSOYADI", "SOYADI", 330, 180);
  Y += D;
  DBEditTICARIUNVAN = Satir(QStringLiteral("Ticari Ünvan"), "DBEditTICARIUNVAN", "TICARIUNVAN", 330, 180);
  Y += D;
  DBEditVERGIDAIRE = Satir(QStringLiteral("Vergi Dairesi"), "DBEditVERGIDAIRE", "VERGIDAIRE", 330, 180);
  Y += D;
  DBEditVERGINO = Satir(QStringLiteral("Vergi No"), "DBEditVERGINO", "VERGINO", 330, 180);
  Y += D;
  DBEditN_TCKIMLIKNO = Satir(QStringLiteral("T.C. Kimlik No"), "DBEditN_TCKIMLIKNO", "N_TCKIMLIKNO", 330, 180);
  Y += D;
  DBEditADRES = Satir(QStringLiteral("Adres"), "DBEditADRES", "ADRES", 330, 180);
  Y += D;
  DBCheckEFATURA = DBCheckBox(this, PanelFaturaBilgi, "DBCheckEFATURA", RzFatura_S, "EFATURA_KULLAN",
                              QStringLiteral("e-Fatura"), 434, Y, 120);
  btnFaturaTamam = Buton(this, PanelFaturaBilgi, "btnFaturaTamam", QStringLiteral("Tamam"), 530, 380, 94);
  // The modal result is what FaturaPaneliGoster waits for: mrOk is its sign to post the row.
  btnFaturaTamam->SetModalResult(mrOk);
  btnEFaturaDetay = Buton(this, PanelFaturaBilgi, "btnEFaturaDetay", QStringLiteral("?"), 560, Y, 26);
  btnEFaturaDetay->OnClick = [this](TObject *) { EFaturaDetayGoster(); };
  // The "?" button is shown only while the box is checked, so each click has to set the controls
  // again.
  DBCheckEFATURA->OnClick = [this](TObject *) { EFaturaKontrolleriAyarla(); };
  btnCariBul = Buton(this, PanelFaturaBilgi, "btnCariBul", QStringLiteral("Cari Bul"), 434, Y + 30, 94);
  btnCariBul->OnClick = [this](TObject *) { DkWinButton17Click(); };
  btnTicariUnvan = Buton(this, PanelFaturaBilgi, "btnTicariUnvan", QStringLiteral("..."), 614, DBEditTICARIUNVAN->Top(), 24);
  // On an empty table a new row is started, and its AfterInsert asks for the buyer itself; calling
  // FaturaMisafirSec as well would show the guest list twice.
  btnTicariUnvan->OnClick = [this](TObject *) {
    if (RzFatura_Ds->IsEmpty())
      YeniFaturaSatiri();
    else
      FaturaMisafirSec();
  };

  // "e-Fatura Detaylar".
  PanelEFaturaDetay = new TPanel(this);
  PanelEFaturaDetay->SetName(QStringLiteral("PanelEFaturaDetay"));
  PanelEFaturaDetay->SetParent(TabFatura);
  PanelEFaturaDetay->SetVisible(false);
  PanelEFaturaDetay->SetBounds(0, 0, 400, 210);
  Y = 10;
  auto Secim = [&](const QString &ABaslik, const char *AName, const char *AField, const QStringList &AItems,
                   const QStringList &AValues) {
    // Lays one labelled choice and moves Y on by D + 4 = 30. AItems and AValues are parallel: the
    // n-th text stands for the n-th stored value.
    Etiket(this, PanelEFaturaDetay, ABaslik, 8, Y, 110);
    TDkDBComboBox *C = DBComboBox(this, PanelEFaturaDetay, AName, RzFatura_S, AField, AItems, AValues, 122, Y, 200);
    Y += D + 4;
    return C;
  };
  DBComboSENARYO = Secim(QStringLiteral("Senaryo"), "DBComboSENARYO", "EFATURA_SENARYO",
                         {QStringLiteral("Temel Fatura"), QStringLiteral("Ticari Fatura")}, {QStringLiteral("1"), QStringLiteral("2")});
  DBComboGONDTIPI = Secim(QStringLiteral("Gönderim Tipi"), "DBComboGONDTIPI", "EFATURA_GONDTIPI",
                          {QStringLiteral("Kağıt"), QStringLiteral("Elektronik")}, {QStringLiteral("1"), QStringLiteral("2")});
  // The lists of the next three choices start empty. PostaKutulariDoldur fills the mailboxes on
  // request, EFaturaDetayGoster the account and the type each time the panel opens.
  DBComboPOSTA_KUTUSU = Secim(QStringLiteral("Posta Kutusu"), "DBComboPOSTA_KUTUSU", "EFATURA_POSTA_KUTUSU", {}, {});
  // Secim has already moved Y to the next line, so the button steps back by the same D + 4: the
  // mailbox stands at 70, Y is then 100, and 100 - 30 puts the button at 70 again.
  btnPostaKutusuDoldur = Buton(this, PanelEFaturaDetay, "btnPostaKutusuDoldur", QStringLiteral("..."), 326, Y - D - 4, 26);
  btnPostaKutusuDoldur->OnClick = [this](TObject *) { PostaKutulariDoldur(); };
  DBComboHESAP = Secim(QStringLiteral("Hesap"), "DBComboHESAP", "EFATURA_HESAP", {}, {});
  DBComboTIPI = Secim(QStringLiteral("Fatura Tipi"), "DBComboTIPI", "EFATURA_TIPI", {}, {});
  btnEFaturaDetayTamam = Buton(this, PanelEFaturaDetay, "btnEFaturaDetayTamam", QStringLiteral("Tamam"), 296, 172, 94);
  btnEFaturaDetayTamam->SetModalResult(mrOk);

  // The guest list of the buyer choice.
  PanelMisafirSec = new TPanel(this);
  PanelMisafirSec->SetName(QStringLiteral("PanelMisafirSec"));
  PanelMisafirSec->SetParent(TabFatura);
  PanelMisafirSec->SetVisible(false);
  PanelMisafirSec->SetBounds(0, 0, 420, 260);
  // The guest lines as the stay's guest grid names them.
  GridMisafirSec = Izgara(this, PanelMisafirSec, "GridMisafirSec", RezMus_S,
                          {{"HITAP", "Hitap", 70}, {"ADI_SOYADI", "Adı Soyadı", 180}, {"ODANO_STR", "Oda No", 70},
                           {"YATAKTIP", "Yatak No", 60}});
  GridMisafirSec->SetBounds(8, 8, 404, 206);
  // A double click goes through the button, so it ends the panel with the same mrOk that
  // FaturaMisafirSec tests.
  GridMisafirSec->OnDblClick = [this](TObject *) { btnMisafirSecTamam->Click(); };
  btnMisafirSecTamam = Buton(this, PanelMisafirSec, "btnMisafirSecTamam", QStringLiteral("Tamam"), 318, 224, 94);
  btnMisafirSecTamam->SetModalResult(mrOk);

  // The special codes of the row, the buyer's tax number to the tax unit.
  Y = 296;
  // Lays a special-code edit with its own pick button and moves Y to the next line. The code
  // chosen is written through OzelKodSec for the column that was given here.
  auto OzelKod = [&](const QString &ABaslik, const char *AName, const char *AField) {
    Etiket(this, PanelFaturaBilgi, ABaslik, 8, Y, 100);
    auto *E = new TDkDBBtnEdit(this);
    E->SetName(QString::fromLatin1(AName));
    E->SetParent(PanelFaturaBilgi);
    E->SetBounds(112, Y, 180, 22);
    E->SetDataSource(RzFatura_S);
    E->SetDataField(QString::fromLatin1(AField));
    // The handler runs long after this method has returned, so it holds the column name as its own
    // copy.
    const QString Kolon = QString::fromLatin1(AField);
    E->OnBtnClick = [this, E, Kolon](TObject *) {
      Genel::OzelKodSec(this, RzFatura_Ds, QStringLiteral("RZFATURA"), E, Kolon, QString());
    };
    E->DkWinButton()->SetCaption(QStringLiteral("…"));
    Y += D;
    return E;
  };
  DBEditFtOZEL_KOD1 = OzelKod(QStringLiteral("Özel Kod 1"), "DBEditFtOZEL_KOD1", "OZEL_KOD1");
  DBEditFtOZEL_KOD2 = OzelKod(QStringLiteral("Özel Kod 2"), "DBEditFtOZEL_KOD2", "OZEL_KOD2");
  btnVergiNoAktar = Buton(this, PanelFaturaBilgi, "btnVergiNoAktar",
                          QStringLiteral("Fatura carisine ait vergi numarasını aktar"), 330, 296, 300);
  btnVergiNoAktar->OnClick = [this](TObject *) { FaturaVergiNoAktar(); };

  // The PDF of a sent e-document; the collective print's select-all button.
  PanelEFaturaPdf = new TPanel(this);
  PanelEFaturaPdf->SetName(QStringLiteral("PanelEFaturaPdf"));
  PanelEFaturaPdf->SetParent(PanelFatura);
  PanelEFaturaPdf->SetCaption(QString());
  PanelEFaturaPdf->SetBevelOuter(bvNone);
  PanelEFaturaPdf->SetBounds(580, 68, 176, 28);
  btnEFaturaPdf = Buton(this, PanelEFaturaPdf, "btnEFaturaPdf", QStringLiteral("e-Fatura PDF Görüntüle"), 0, 1, 170);
  btnEFaturaPdf->OnClick = [this](TObject *) { EFaturaPdfGoruntule(); };
  btnBirlestirTumu = Buton(this, PanelFatura, "btnBirlestirTumu", QStringLiteral("X"), 716, 38, 40);
  btnBirlestirTumu->OnClick = [this](TObject *) { FaturaBirlestirTumu(); };

  // RxFatura: the marked rows with every invoice column but six, and the collective totals.
  if (RzFatura_Ds->Fields().Count() > 0) {
    // These columns are missing from the marked copies, so asking RxFatura for one of them by name
    // cannot work. If RzFatura_Ds has no fields yet, RxFatura is not created here, and the marking
    // methods leave at their Active test.
    static const QStringList Disinda{QStringLiteral("KV_TUTARI"),       QStringLiteral("EFATURA_GIB_DURUM"),
                                     QStringLiteral("BLCRKODU"),        QStringLiteral("FATURA_KESILDI"),
                                     QStringLiteral("FATURA_NO_OTEL"),  QStringLiteral("EFATURA_HBIRIMI_VERGINO")};
    RxFatura->Close();
    RxFatura->FieldDefs().Clear();
    // Only stored columns are taken over. Calculated ones are left out by the fkData test, which
    // is why the total in words and KDVDAHIL_C are added by hand below; TopluFaturaHazirla fills
    // them.
    for (TField *A : RzFatura_Ds->Fields())
      if (A->FieldKind == fkData && !Disinda.contains(A->FieldName()))
        RxFatura->FieldDefs().Add(A->FieldName(), A->DataType(), A->Size);
    RxFatura->FieldDefs().Add(QStringLiteral("TOPLAMTUTAR_YAZIILE"), ftString, 250);
    RxFatura->FieldDefs().Add(QStringLiteral("KDVDAHIL_C"), ftBoolean, 0);
    // Each marked row carries the totals of all marked rows, so that a report can print them from
    // whichever row it stands on.
    for (const char *A : {"BFATURATOPLAMI", "BFATURAARATOPLAM", "BFATURAKDV"})
      RxFatura->FieldDefs().Add(QString::fromLatin1(A), ftFloat, 0);
    // TopluFaturaHazirla cuts the room list to these 50 characters; the two numbers have to change
    // together.
    RxFatura->FieldDefs().Add(QStringLiteral("BFATURAODANO"), ftString, 50);
    RxFatura->CreateDataSet();
  }
  RxFaturaOzel->Close();
  RxFaturaOzel->FieldDefs().Clear();
  // The columns are texts although they show numbers: each holds a whole list, one rate per line,
  // cut to these 100 characters by TopluFaturaHazirla.
  for (const char *A : {"KDVORANI", "KDVMATRAHI", "HESAPLANANKDV"})
    RxFaturaOzel->FieldDefs().Add(QString::fromLatin1(A), ftString, 100);
  RxFaturaOzel->CreateDataSet();

  // Last, as both calls set the visibility and place of controls created above.
  FaturaPaneliDuzenle();
  EFaturaKontrolleriAyarla();
}

void TK_RezKF::FaturaSayfasiBagla() {
  // The user's change of page (from code there is none); a handler already there runs first.
  auto Onceki = PageControl1->OnChange;
  // The former handler is captured by value and called first, so handlers form a chain. Binding a
  // second time would chain this one to itself and enter the page twice per change, so one call
  // per form is the rule.
  PageControl1->OnChange = [this, Onceki](TObject *Sender) {
    if (Onceki)
      Onceki(Sender);
    if (PageControl1->ActivePage() == TabFatura)
      FaturaSayfasinaGir();
  };
}

void TK_RezKF::FaturaOlaylari() {
  // Ties the row rules to the dataset. The refusals sit in the Before handlers, where Abort still
  // stops the action; stamps, commits and totals sit in the After handlers. Field handlers are
  // attached to field objects, so the fields have to exist when this runs; one that is not found
  // is passed over.
  RzFatura_Ds->BeforeInsert = [this](TDataSet *D) { RzFatura_DsBeforeInsert(D); };
  RzFatura_Ds->AfterInsert = [this](TDataSet *D) { RzFatura_DsAfterInsert(D); };
  RzFatura_Ds->BeforeEdit = [this](TDataSet *D) { RzFatura_DsBeforeEdit(D); };
  RzFatura_Ds->AfterEdit = [](TDataSet *D) {
    Alan(D, QStringLiteral("DEGISTIREN"))->SetAsString(G()->LoginUserName);
    // The whole part of a date-time is the day: 45000.75 is stored as 45000, without the time.
    Alan(D, QStringLiteral("DEGISTIRME_TARIHI"))->SetAsDateTime(std::floor(SunucuZamani()));
  };
  RzFatura_Ds->BeforePost = [this](TDataSet *D) { RzFatura_DsBeforePost(D); };
  RzFatura_Ds->AfterPost = [this](TDataSet *D) { RzFatura_DsAfterPost(D); };
  RzFatura_Ds->BeforeDelete = [this](TDataSet *D) { RzFatura_DsBeforeDelete(D); };
  RzFatura_Ds->AfterDelete = [this](TDataSet *D) { RzFatura_DsAfterDelete(D); };
  RzFatura_Ds->AfterCancel = [](TDataSet *D) { G()->TrsRollbackA({D}); };
  // The amounts in the program's formats, whoever opens the rows.
  RzFatura_Ds->AfterOpen = FtTutarBicimi;
  RzFatura_Ds->AfterScroll = [this](TDataSet *D) {
    // RZFaturaCari_Q follows the current row, because the e-document check reads the buyer's
    // account from it. With no row the key 0 is bound, so the last buyer's account does not
    // linger. Changing BLCRKODU within a row is no scroll; CariEBelgeBilgileri opens the query
    // itself for that case.
    if (!RZFaturaCari_Q)
      return;
    RZFaturaCari_Q->Close();
    RZFaturaCari_Q->SQL()->SetText(QStringLiteral("SELECT * FROM CARI WHERE BLKODU=:P1"));
    RZFaturaCari_Q->ParamByName(QStringLiteral("P1"))
        ->SetAsLargeInt(D->Active() && !D->IsEmpty() ? Alan(D, QStringLiteral("BLCRKODU"))->AsLargeInt() : 0);
    RZFaturaCari_Q->Open();
    EFaturaKontrolleriAyarla();
  };
  for (const char *A : {"EFATURA_TURU", "EFATURA_SENARYO"})
    if (TField *F = RzFatura_Ds->FindField(QString::fromLatin1(A)))
      F->OnChange = [this](TField *) { EFaturaKontrolleriAyarla(); };
  // The merge mark (the row's copy in RxFatura), the VAT choice and the total in words.
  RzFatura_Ds->OnCalcFields = [this](TDataSet *D) {
    // The mark is not stored in the invoice; it is worked out from RxFatura each time. Whoever
    // changes RxFatura has to redraw the grid, as the marking methods do with Invalidate.
    if (TField *B = D->FindField(QStringLiteral("FATURABIRLESTIR")))
      B->SetAsString(FaturaBirlestirildi(Alan(D, QStringLiteral("BLKODU"))->AsLargeInt()) ? QStringLiteral("X")
                                                                                         : QString());
    if (TField *K = D->FindField(QStringLiteral("KDVDAHIL_C")))
      K->SetAsBoolean(Alan(D, QStringLiteral("KDVDAHIL"))->AsInteger() == 1);
    if (TField *Y = D->FindField(QStringLiteral("TOPLAMTUTAR_YAZIILE")))
      Y->SetAsString(ToplamYaziIle(Alan(D, QStringLiteral("TOPLAMTUTAR"))->AsFloat()));
  };
  // A new first name of the buyer: the room and bed of the current guest line.
  if (TField *Ad = RzFatura_Ds->FindField(QStringLiteral("ADI")))
    Ad->OnChange = [this](TField *) {
      // Written only while the row is being edited. For room 101 and bed A the text is "[101_A]".
      // The brackets matter: TopluFaturaHazirla joins the texts of several rows without a
      // separator.
      if (Duzenlemede(RzFatura_Ds) && RezMus_Ds->Active() && !RezMus_Ds->IsEmpty())
        Alan(RzFatura_Ds, QStringLiteral("ODANO"))
            ->SetAsString(QStringLiteral("[") + Alan(RezMus_Ds, QStringLiteral("ODANO_STR"))->AsString() +
                          QStringLiteral("_") + Alan(RezMus_Ds, QStringLiteral("YATAKTIP"))->AsString() +
                          QStringLiteral("]"));
    };
  // The amounts follow the quantity, the price, the rate and the VAT-inclusion choice.
  for (const char *A : {"MIKTAR", "FIYAT", "KDV_ORAN", "KDVDAHIL"})
    if (TField *F = RzFatura_Ds->FindField(QString::fromLatin1(A)))
      F->OnChange = [this](TField *) { FaturaTutarHesapla(); };
}

// ---------------------------------------------------------------------------------------
// Entering the page

bool TK_RezKF::FaturaSayfasinaGir() {
  // Returns true when the page may be used. The steps go from refusals without effect to the one
  // that writes: the owner's account is only created once guests are there and the stay has no
  // pending change.
  if (!G() || !D_Genel)
    return false;
  // 1. A stay with guests and no pending change.
  if (!RezMus_Ds->Active() || RezMus_Ds->IsEmpty()) {
    Bilgi(QStringLiteral("Lütfen Oda Sahibini Giriniz!"), GridFatura);
    return false;
  }
  if (RezDuzenleniyor()) {
    Bilgi(QStringLiteral("Lütfen Kayıt İşlemini Tamamlayınız!"), GridFatura);
    return false;
  }
  // 2. The accommodation-tax note.
  const bool Vergi = D_Genel->KonaklamaVergisiKullan();
  // The rate is shown as it is configured; without the setting the note has just the percent sign.
  TField *Oran = AyarAlani("KONAKLAMA_VERGI_ORANI");
  LabelKonaklamaNotu->SetCaption(Cevir(QStringLiteral("Not: \"Konaklama Vergi Tutarı\" genel toplama eklenecektir."
                                                      "(Konaklama Vergi Oranı : ")) +
                                 QStringLiteral("%") + (Oran ? Oran->AsString() : QString()) + QStringLiteral(")"));
  LabelKonaklamaNotu->SetVisible(Vergi);
  FaturaPaneliDuzenle();
  // 3. The room owner's current account exists.
  qint64 Sahip = 0;
  TDataSet *M = RezMus_Ds;
  // Stops at the first guest line marked as room owner that has a customer key. An owner line with
  // key 0 does not end the search, so a later marked line can still supply one.
  for (int I = 0; I < M->RecordCount() && Sahip <= 0; ++I)
    M->ReadRow(I, [&] {
      if (Alan(M, QStringLiteral("ODASAHIBI"))->AsInteger() == 1)
        Sahip = Alan(M, QStringLiteral("BLMUSTERIKODU"))->AsLargeInt();
    });
  // Without an owner no account is made, and the page is entered all the same; the buyer is then
  // settled at the save.
  if (Sahip > 0)
    D_Genel->CariKartiOlustur(Sahip);
  return true;
}

void TK_RezKF::FaturaPaneliDuzenle() {
  // The connection is tested before the setting is asked, so while the page is built without a
  // database the tax simply counts as off.
  const bool Vergi = D_Genel && D_Genel->Ana_DB->Connected() && D_Genel->KonaklamaVergisiKullan();
  LabelKV_TUTARI->SetVisible(Vergi);
  DBEditKV_TUTARI->SetVisible(Vergi);
  // The place is worked out from the tax edit, which never moves, so repeated calls do not shift
  // the total further. With the tax the total stands at 218 + 26 = 244, without it at 218, in the
  // gap the hidden line leaves.
  const int Y = Vergi ? DBEditKV_TUTARI->Top() + 26 : DBEditKV_TUTARI->Top();
  LabelTOPLAMTUTAR->SetTop(Y);
  DBEditTOPLAMTUTAR->SetTop(Y);
  // The grid's column likewise, unless the user has hidden it.
  if (G())
    G()->GriddeAlanSakla(GridFatura, QStringLiteral("KV_TUTARI"), Vergi);
}

void TK_RezKF::FaturaPaneliGoster() {
  // The tax line and the e-document controls are set before the panel shows, as the row or the
  // settings may have changed since. The Post after "Tamam" runs the whole save: rules, number,
  // commit, per-rate totals and the offer to send.
  FaturaPaneliDuzenle();
  EFaturaKontrolleriAyarla();
  // "Tamam" saves a row in edit (its rules may refuse); otherwise it stays in edit.
  if (G()->PanelFormGoster(PanelFaturaBilgi, Cevir(QStringLiteral("Fatura Bilgileri")), false, true, false) == mrOk &&
      Duzenlemede(RzFatura_Ds))
    RzFatura_Ds->Post();
}

void TK_RezKF::YeniFaturaAc() {
  if (!RzFatura_Ds->Active())
    return;
  YeniFaturaSatiri();
  // The panel follows only if the row is still in insert; choosing the buyer from the guest list
  // leaves that state as it is.
  if (RzFatura_Ds->State() == dsInsert)
    FaturaPaneliGoster();
}

void TK_RezKF::YeniFaturaSatiri() {
  // A row the clerk asks for asks for its buyer; one started by typing into an empty page
  // does not (the guest list would take the keys typed).
  FAliciSorulacak = true;
  // The destructor clears the wish however Append ends. A refusal in BeforeInsert leaves by
  // exception, and a plain assignment after the call would then be skipped.
  struct TBitir {
    bool &Bayrak;
    ~TBitir() { Bayrak = false; }
  } Bitir{FAliciSorulacak};
  RzFatura_Ds->Append();
}

// ---------------------------------------------------------------------------------------
// Defaults and amounts

void TK_RezKF::FaturaVarsayilanlari(bool Kaydet) {
  // Works in both directions: with Kaydet the row's values go to the storage, without it the
  // stored values go to the row. A field the table lacks is skipped in both.
  for (const TFtVarsayilan &V : FtVarsayilanlar) {
    const QString Ad = QString::fromLatin1(V.Alan);
    TField *F = RzFatura_Ds->FindField(Ad);
    if (!F)
      continue;
    // An emptied field is stored as empty. Reading back skips empty entries, so the value already
    // in the new row stays.
    if (Kaydet)
      FormStorage1->SetStoredValue(Ad, F->AsString());
    else if (!FormStorage1->StoredValue(Ad).isEmpty())
      F->SetAsString(FormStorage1->StoredValue(Ad));
  }
  if (Kaydet && FormStorage1->AppStorage())
    FormStorage1->SaveFormPlacement();
}

void TK_RezKF::FaturaTutarHesapla() {
  // Field changes call this, and it changes fields itself; the flag keeps one calculation from
  // starting inside another. Outside insert or edit nothing may be written, so it leaves there
  // too.
  if (FFaturaHesapta || !Duzenlemede(RzFatura_Ds))
    return;
  FFaturaHesapta = true;
  try {
    TDataSet *F = RzFatura_Ds;
    // The three factors go through FtSayi, so a value typed with a decimal comma is understood.
    const double Miktar = FtSayi(Alan(F, QStringLiteral("MIKTAR")));
    const double Oran = FtSayi(Alan(F, QStringLiteral("KDV_ORAN")));
    const double Fiyat = FtSayi(Alan(F, QStringLiteral("FIYAT")));
    const bool Vergi = D_Genel->KonaklamaVergisiKullan();
    TField *VergiAlani = AyarAlani("KONAKLAMA_VERGI_ORANI");
    const double VergiOrani = VergiAlani ? VergiAlani->AsFloat() : 0;
    const bool Dahil = Alan(F, QStringLiteral("KDVDAHIL"))->AsInteger() == 1;
    // 1.-2. The net amount.
    double AraToplam = Fiyat * Miktar;
    // Prices with VAT are divided back to the net. At 10 % VAT and 2 % tax, a price of 112 holding
    // both gives 112 / 1.12 = 100, then VAT 10, tax 2, total 112. If the price holds VAT only, 110
    // / 1.10 = 100 and the tax comes on top: again 112. Without VAT included, 100 is the net
    // already.
    if (Dahil)
      AraToplam = Vergi && AyarInt("KONAKLAMA_UCRET_DAHIL") == 1 ? AraToplam / ((Oran + VergiOrani) / 100 + 1)
                                                                   : AraToplam / (Oran / 100 + 1);
    // 3.-4. VAT, accommodation tax and the total; nothing is written from a value that
    // is not a number.
    const double Kdv = AraToplam * Oran / 100;
    // The tax is rounded by itself, net and VAT are not; the total is rounded once, over the sum.
    // 100 with 18 % included gives 84.7457… net and 15.2542… VAT, which add up to the typed 100
    // again.
    const double KvTutari = Vergi ? double(TDkGenelCmp::SayiYuvarla(AraToplam * VergiOrani / 100, TutarHassasiyeti)) : 0;
    const double Toplam = double(TDkGenelCmp::SayiYuvarla(KvTutari + Kdv + AraToplam, TutarHassasiyeti));
    // A rate of -100 with VAT included divides by zero; the four fields then keep what they had.
    // KvTutari needs no test of its own, as it is part of Toplam.
    if (std::isfinite(AraToplam) && std::isfinite(Kdv) && std::isfinite(Toplam)) {
      Alan(F, QStringLiteral("ARATOPLAM"))->SetAsFloat(AraToplam);
      Alan(F, QStringLiteral("KDV_TUTARI"))->SetAsFloat(Kdv);
      if (Vergi)
        if (TField *Kv = F->FindField(QStringLiteral("KV_TUTARI")))
          Kv->SetAsFloat(KvTutari);
      Alan(F, QStringLiteral("TOPLAMTUTAR"))->SetAsFloat(Toplam);
    }
  } catch (const std::exception &) {
    // The fields keep their last values.
  }
  // Reached after a caught error too, as the handler above does not rethrow. If the flag stayed
  // set, no later change would be calculated.
  FFaturaHesapta = false;
}

// ---------------------------------------------------------------------------------------
// Rules of RzFatura_Ds

void TK_RezKF::RzFatura_DsBeforeInsert(TDataSet *) {
  // Abort ends the insert silently, before a row exists. The wish for a buyer is dropped with it,
  // or the next row would inherit it.
  if (!G() || !G()->DataSetYetkiKontrol(DkGenel::dytEkle, QStringLiteral("RZFATURAEKLE"), DBNavigatorFatura)) {
    FAliciSorulacak = false;
    Abort();
  }
  // The stay is put into edit together with its invoice, here as before an edit and a delete, and
  // only once the action has been allowed.
  Rez_Ds->Edit();
}

void TK_RezKF::RzFatura_DsAfterInsert(TDataSet *DataSet) {
  // 1. The row's first values.
  const double Simdi = SunucuZamani();
  Alan(DataSet, QStringLiteral("BLRZKODU"))->SetAsLargeInt(RezKodu());
  Alan(DataSet, QStringLiteral("FATURATARIHI"))->SetAsDateTime(std::floor(Simdi));
  Alan(DataSet, QStringLiteral("VADESI"))->SetAsDateTime(std::floor(Simdi));
  Alan(DataSet, QStringLiteral("FATURASAATI"))->SetAsDateTime(Simdi - std::floor(Simdi));
  Alan(DataSet, QStringLiteral("MIKTAR"))->SetAsInteger(1);
  // First values only: the remembered choice and rate overwrite these two below, and the
  // configured rate then replaces the remembered one. They remain when nothing is stored.
  Alan(DataSet, QStringLiteral("KDVDAHIL"))->SetAsInteger(1);
  Alan(DataSet, QStringLiteral("KDV_ORAN"))->SetAsFloat(18);
  Alan(DataSet, QStringLiteral("KAYDEDEN"))->SetAsString(G()->LoginUserName);
  Alan(DataSet, QStringLiteral("FATURA_KESILDI"))->SetAsInteger(0);
  Alan(DataSet, QStringLiteral("FIYAT"))->SetAsFloat(Alan(Rez_Ds, QStringLiteral("UCRET"))->AsFloat());
  // 2. The remembered defaults, then the amounts.
  FaturaVarsayilanlari(false);
  // Run after all factors are set, so that the amounts fit the row even where a default brought no
  // change.
  FaturaTutarHesapla();
  // 3. The configured rate (the amounts follow).
  Alan(DataSet, QStringLiteral("KDV_ORAN"))->SetAsFloat(AyarAlani("RZFATURAKDVORAN") ? AyarAlani("RZFATURAKDVORAN")->AsFloat() : 18);
  // Any value but 0 in this setting fixes the rate, and both rate edits are locked. They are set
  // on a new row only and stay so until the next one.
  const bool OranSerbest = AyarInt("RZFATURAKDVSABIT") == 0;
  DBEditKDV_ORAN->SetEnabled(OranSerbest);
  DBEditFaturaKDV->SetEnabled(OranSerbest);
  // 4. The room and bed of the current guest line.
  if (PageControl1->ActivePage() == TabFatura && RezMus_Ds->Active() && !RezMus_Ds->IsEmpty())
    Alan(DataSet, QStringLiteral("ODANO"))
        ->SetAsString(QStringLiteral("[") + Alan(RezMus_Ds, QStringLiteral("ODANO_STR"))->AsString() +
                      QStringLiteral("_") + Alan(RezMus_Ds, QStringLiteral("YATAKTIP"))->AsString() +
                      QStringLiteral("]"));
  // 5. The key.
  TField *Key = Alan(DataSet, QStringLiteral("BLKODU"));
  // A key that is already there is kept. It has to exist before the save: the number check
  // compares other rows with it, and the number is later written by it.
  if (Key->IsNull())
    G()->NewKoduField(D_Genel->Ana_DB, Key, QStringLiteral("RZFATURA_GEN"));
  // The buyer from the guest list, for a row the clerk asked for. A row started by a key
  // typed into one of the panel's edits takes that key and those after it: the edit's
  // default is typed over.
  if (Kontrol && std::exchange(FAliciSorulacak, false)) {
    // Kontrol is 0 while the account search adds its own row; the buyer comes from the search
    // then, and the guest list must not open over it. The exchange clears the wish as it reads it,
    // so it serves one row.
    FaturaMisafirSec();
  } else if (auto *E = dynamic_cast<TDBEdit *>(QApplication::focusWidget()); E && E->DataSource() == RzFatura_S) {
    E->selectAll();
  }
}

bool TK_RezKF::FaturaDegistirilebilir() {
  // The right is tested first, so a clerk without it is not asked about a sent invoice. Marking a
  // row for the collective print uses the same test without starting an edit.
  return G() && G()->DataSetYetkiKontrol(DkGenel::dytDuzenle, QStringLiteral("RZFATURADUZENLE"), DBNavigatorFatura) &&
         GonderilmisFaturaKontrol();
}

void TK_RezKF::RzFatura_DsBeforeEdit(TDataSet *) {
  if (!FaturaDegistirilebilir())
    Abort();
  Rez_Ds->Edit();
}

void TK_RezKF::RzFatura_DsBeforeDelete(TDataSet *) {
  // The order is right, sent row, confirmation: the clerk is asked to confirm only what may be
  // deleted. MB_DEFBUTTON2 puts the focus on the second button, so a quick Enter does not confirm.
  if (!G() || !G()->DataSetYetkiKontrol(DkGenel::dytSil, QStringLiteral("RZFATURASILME"), DBNavigatorFatura))
    Abort();
  if (!GonderilmisFaturaKontrol())
    Abort();
  if (G()->MesajGosterONAY(DkGenel::mtKayitSil, MB_DEFBUTTON2) != mrYes)
    Abort();
  Rez_Ds->Edit();
}

void TK_RezKF::RzFatura_DsBeforePost(TDataSet *DataSet) {
  // Blanks count as empty. "Ali" without a surname and without a trade name is refused, while a
  // trade name alone is enough.
  auto Bos = [DataSet](const char *A) { return Alan(DataSet, QString::fromLatin1(A))->AsString().trimmed().isEmpty(); };
  // 1. A buyer: a trade name, or a first name with a surname.
  if ((Bos("ADI") || Bos("SOYADI")) && Bos("TICARIUNVAN")) {
    G()->MesajBilgi(Cevir(QStringLiteral("Cari kart belirleyiniz.")), FtTip(), DBEditTICARIUNVAN);
    Abort();
  }
  // 2. The current guest's account as the default account.
  TField *Cari = Alan(DataSet, QStringLiteral("BLCRKODU"));
  if (Cari->IsNull()) {
    // With no guest line the search runs with customer 0. When no account is found the empty
    // variant converts to 0, so the field gets 0 and is no longer null.
    const qint64 Musteri =
        RezMus_Ds->Active() && !RezMus_Ds->IsEmpty() ? Alan(RezMus_Ds, QStringLiteral("BLMUSTERIKODU"))->AsLargeInt() : 0;
    Cari->SetAsLargeInt(
        FtOku(QStringLiteral("SELECT BLKODU FROM CARI WHERE BLMUSKODU=:P1"), {QVariant(Musteri)}).toLongLong());
  }
  // A typed number that another invoice has is refused (a number is unique among the
  // invoices that have one).
  const QString Numara = Alan(DataSet, QStringLiteral("FATURANO"))->AsString().trimmed();
  // The row's own key is left out, so saving an invoice again does not clash with itself, and
  // blanks around a number make no difference. It is an early answer for the clerk; the binding
  // check comes with the commit in RzFatura_DsAfterPost.
  if (!Numara.isEmpty() &&
      FtOku(QStringLiteral("SELECT COUNT(*) FROM RZFATURA WHERE TRIM(FATURANO)=:P1 AND BLKODU<>:P2"),
            {Numara, Alan(DataSet, QStringLiteral("BLKODU"))->AsLargeInt()})
              .toInt() > 0) {
    G()->MesajBilgi(Cevir(QStringLiteral("Bu fatura numarası başka bir faturada kullanılmıştır; lütfen başka bir "
                                         "numara giriniz.")) +
                        QStringLiteral(" (") + Numara + QStringLiteral(")"),
                    FtTip(), DBEditFATURANO);
    // Abort stops the post, and the row stays in edit with what was typed.
    Abort();
  }
  // 3. The number of a new row from the counter "FT": taken when the row is committed, in
  // its transaction (RzFatura_DsAfterPost), so that a save that is refused, cancelled or
  // lost before its commit uses up no number. A row is new also while its insert is still
  // pending (a save whose commit failed).
  const bool Yeni = DataSet->State() == dsInsert || DataSet->UpdateStatus() == usInserted;
  // Only noted here, no counter is touched. The conditions stand in this order so that the
  // settings query runs just for a new row without a number. Each save sets the note anew, so one
  // left by an earlier attempt cannot act on another row.
  FFaturaNumarasiAlinacak =
      Yeni && Bos("FATURANO") &&
      FtOku(QStringLiteral("SELECT OTOVER FROM SAYAC_TANIM WHERE MODUL=:P1"), {QStringLiteral("FT")}).toInt() == 1;
  // 4. The defaults of a new row are remembered.
  if (Yeni)
    FaturaVarsayilanlari(true);
  // 5. The e-document: kind, check, state, template codes and mailbox.
  if (AnaF && AnaF->EFaturaKullan() && Alan(DataSet, QStringLiteral("EFATURA_KULLAN"))->AsInteger() == 1 &&
      DBCheckEFATURA->isVisibleTo(PanelFaturaBilgi))
    EFaturaKaydiHazirla(DataSet);
}

void TK_RezKF::EFaturaKaydiHazirla(TDataSet *DataSet) {
  // The tax number identifies the buyer; the identity number takes its place only when the tax
  // number is empty.
  QString No = Alan(DataSet, QStringLiteral("VERGINO"))->AsString().trimmed();
  if (No.isEmpty())
    No = Alan(DataSet, QStringLiteral("N_TCKIMLIKNO"))->AsString().trimmed();
  // The kind is decided again at every such save: 1 (e-Fatura) if the check finds the buyer,
  // otherwise 2 (e-Arşiv). It is written before ExportXML, which is given this row, and replaces
  // the kind taken over from the account.
  const int Tur = Genel::EFaturaMukellefKontrol(false, No, true, false) ? 1 : 2;
  Alan(DataSet, QStringLiteral("EFATURA_TURU"))->SetAsInteger(Tur);
  if (EFaturaOtel) {
    // Run in its check mode; what counts is ErrorList afterwards. One entry is enough to refuse
    // the save, and all of them are shown together so the clerk can complete them in one go.
    EFaturaOtel->ExportXML(D_Genel->Ayar_Ds, DataSet, RZFaturaCari_Q, efxmlCheck);
    TStringList *Hatalar = EFaturaOtel->ErrorList();
    if (Hatalar && Hatalar->Count() > 0) {
      const QString Metin = Cevir(QStringLiteral("Aşağıda listelenen bilgiler eksiktir. Lütfen Kontrol Ediniz.")) +
                            QStringLiteral("\r\n\r\n") + Hatalar->Text();
      // Three ways to show the list, the first available one wins: the callback if it is set, the
      // message form, or a plain message.
      if (EksikBilgiGoster)
        EksikBilgiGoster(Metin);
      else if (gDkProjeGenel && gDkProjeGenel->K_MesajF) {
        gDkProjeGenel->K_MesajF->MesajAyarla(Metin);
        gDkProjeGenel->K_MesajF->ShowModal();
      } else
        G()->MesajBilgi(Metin, FtTip(), nullptr);
      Abort();
    }
  }
  // Only a row without a state starts at 1. A row that has one keeps it, so editing a sent invoice
  // does not make it look unsent.
  if (Alan(DataSet, QStringLiteral("EFATURA_DURUM"))->IsNull())
    Alan(DataSet, QStringLiteral("EFATURA_DURUM"))->SetAsInteger(1);
  // Which setting is read depends on the kind, but the result goes to the same invoice field: for
  // kind 2, EARSIV_SABLONKODU of the settings lands in the row's EFATURA_SABLONKODU. The column
  // name put into the statement is one of these two literals.
  const QString Sablon = Tur == 1 ? QStringLiteral("EFATURA_SABLONKODU") : QStringLiteral("EARSIV_SABLONKODU");
  if (TField *F = DataSet->FindField(QStringLiteral("EFATURA_SABLONKODU")))
    F->SetAsString(FtOku(QStringLiteral("SELECT %1 FROM EFATURA_AYAR").arg(Sablon)).toString());
  if (TField *F = DataSet->FindField(QStringLiteral("EFATURA_MAPCODE")))
    F->SetAsString(FtOku(QStringLiteral("SELECT EFATURA_MAPCODE FROM EFATURA_AYAR")).toString());
  const QString Kutu = FtOku(QStringLiteral("SELECT EFATURA_POSTA_KUTUSU FROM CARI WHERE ADI=:P1 AND SOYADI=:P2"),
                             {Alan(DataSet, QStringLiteral("ADI"))->AsString().trimmed(),
                              Alan(DataSet, QStringLiteral("SOYADI"))->AsString().trimmed()})
                           .toString();
  // An account without a mailbox does not clear the row's own, so one chosen in the details panel
  // is kept.
  if (!Kutu.trimmed().isEmpty())
    Alan(DataSet, QStringLiteral("EFATURA_POSTA_KUTUSU"))->SetAsString(Kutu);
}

void TK_RezKF::RzFatura_DsAfterPost(TDataSet *DataSet) {
  // The post has only reached the dataset; the database transaction is finished here. The path is
  // counter number, uniqueness check, commit, then totals and the offer to send. The row is
  // committed before the offer, because the sending form reads it by its key.
  const QString Kullanilmis = Cevir(QStringLiteral("Bu fatura numarası başka bir faturada kullanılmıştır; lütfen "
                                                   "başka bir numara giriniz."));
  // The counter "FT" raised and its number written in the row's own transaction: both are
  // committed with the row, or rolled back with it (the number then stays for the next).
  const bool Numara = std::exchange(FFaturaNumarasiAlinacak, false);
  QString No;
  // Statements that TrsCommitA runs in the transaction of the row. It stays empty unless the
  // counter has given a number.
  TStringList Betik;
  if (Numara) {
    try {
      // The transaction is started before the counter is raised, so that the raise can still be
      // taken back together with the row.
      G()->TrsStart(D_Genel->Ana_DB);
      Genel::SayacNoAl(QStringLiteral("FT"), No, false);
    } catch (const Exception &E) {
      // Rolling back returns the counter's number, and Edit gives the row back to the clerk. An
      // error in this clean-up is swallowed, so that the message about the first one is still
      // shown.
      try {
        G()->TrsRollBack(D_Genel->Ana_DB);
        DataSet->Edit();
      } catch (const std::exception &) {
      }
      G()->MesajBilgi(E.Message, FtTip(), DBEditFATURANO);
      Abort();
    }
    // "0" means the counter gave no number, and the row is saved without one. Otherwise the number
    // is written by key; as it stands inside a quoted literal, it goes through SQLLiteralText
    // first.
    if (No != QLatin1String("0"))
      Betik.Add(QStringLiteral("UPDATE RZFATURA SET FATURANO='%1' WHERE BLKODU=%2")
                    .arg(SQLLiteralText(No))
                    .arg(Alan(DataSet, QStringLiteral("BLKODU"))->AsLargeInt()));
  }
  // Remembered for the messages below: a clash of a counter number has to be solved at the
  // counter, one of a typed number in the invoice.
  const bool Numarali = Betik.Count() > 0;
  // While the number's unique index does not stand (a database that once held a number
  // twice), another invoice with the number is refused inside this transaction, under
  // the hold of the invoice numbers: two desks cannot both pass it.
  const QString Kendi = Numarali ? No : Alan(DataSet, QStringLiteral("FATURANO"))->AsString().trimmed();
  if (const QString Denetim =
          DkEGenelU::FaturaNoTekilDenetimi(Kendi, Alan(DataSet, QStringLiteral("BLKODU"))->AsLargeInt());
      !Denetim.isEmpty()) {
    try {
      // The check is a statement that raises an error when the number is taken. It runs in the
      // transaction that is committed below, so nothing can come between check and commit.
      G()->TrsStart(D_Genel->Ana_DB);
      D_Genel->Ana_DB->ExecSQL(Denetim);
    } catch (const std::exception &E) {
      const QString Mesaj = ExceptionMessage(E);
      try {
        G()->TrsRollBack(D_Genel->Ana_DB);
        DataSet->Edit();
      } catch (const std::exception &) {
      }
      // Told apart by the name in the error text: without FATURANO_TEKRARLI it is some other
      // failure, and its own message is shown. Otherwise the clerk is sent to the counter for a
      // counter number, or asked for another one for a typed number.
      G()->MesajBilgi(!Mesaj.contains(QLatin1String("FATURANO_TEKRARLI"), Qt::CaseInsensitive) ? Mesaj
                      : Numarali ? Cevir(QStringLiteral("Fatura numarası sayacının verdiği numara başka bir faturada "
                                                        "kullanılmıştır; lütfen fatura numarası sayacını kontrol ediniz.")) +
                                       QStringLiteral(" (") + No + QStringLiteral(")")
                                 : Kullanilmis + QStringLiteral(" (") + Kendi + QStringLiteral(")"),
                      FtTip(), DBEditFATURANO);
      Abort();
    }
  }
  // After a failed commit the insert is still pending and FATURANO still empty, as only the script
  // writes a counter number. RzFatura_DsBeforePost sees such a row as new, so the next attempt
  // draws a number again.
  try {
    G()->TrsCommitA(D_Genel->Ana_DB, {DataSet}, {&Betik});
  } catch (const std::exception &E) {
    // Rolled back, the counter's raise with it.
    if (ExceptionMessage(E).contains(QLatin1String("UNQ_RZFATURA_FATURANO"), Qt::CaseInsensitive))
      throw Exception(Numarali
                          ? Cevir(QStringLiteral("Fatura numarası sayacının verdiği numara başka bir faturada "
                                                 "kullanılmıştır; lütfen fatura numarası sayacını kontrol ediniz.")) +
                                QStringLiteral(" (") + No + QStringLiteral(")")
                          : Kullanilmis);
    // Other errors go on unchanged to whoever started the post.
    throw;
  }
  // The row shows the number it was given.
  if (Numarali)
    DataSet->Refresh();
  // The recalculation can move the cursor, so the row number is kept and set again. The range is
  // tested, as the number may no longer exist.
  const int Satir = DataSet->RecNo();
  D_Genel->FarklıKdvHesapla();
  if (Satir > 0 && Satir <= DataSet->RecordCount())
    DataSet->SetRecNo(Satir);
  // Last: it may close and open the rows again, and it works on the row the cursor stands on.
  EBelgeGonderimSor();
}

void TK_RezKF::RzFatura_DsAfterDelete(TDataSet *DataSet) {
  // The delete is committed first, so the totals below are worked out without the row.
  G()->TrsCommitA(D_Genel->Ana_DB, {DataSet}, {});
  const int Satir = DataSet->RecNo();
  D_Genel->FarklıKdvHesapla();
  if (Satir > 0 && Satir <= DataSet->RecordCount())
    DataSet->SetRecNo(Satir);
  // A mark is a copy of its row, and the copy of the deleted invoice would still be printed. All
  // marks are dropped, and the caption goes back to "X" so that the next click marks again.
  Genel::MemoryDataSifirla({RxFatura});
  btnBirlestirTumu->SetCaption(QStringLiteral("X"));
}

void TK_RezKF::EFaturaKontrolleriAyarla() {
  // The dataset's handlers can call this before the controls have been created.
  if (!DBCheckEFATURA)
    return;
  TDataSet *F = RzFatura_Ds;
  const bool Satir = F->Active() && !F->IsEmpty();
  const int Tur = Satir ? Alan(F, QStringLiteral("EFATURA_TURU"))->AsInteger() : 0;
  // Shown only for kinds 1 and 2. Without a row the kind is 0, which hides the box.
  DBCheckEFATURA->SetVisible(AnaF && AnaF->EFaturaKullan() && (Tur == 1 || Tur == 2));
  // From state 2 on the choice is locked. EFaturaDetayGoster takes this enabled state over for its
  // own fields, so the details of a sent row can be seen but not changed.
  DBCheckEFATURA->SetEnabled(!Satir || Alan(F, QStringLiteral("EFATURA_DURUM"))->AsInteger() < 2);
  DBCheckEFATURA->SetCaption(Tur == 1 ? QStringLiteral("e-Fatura") : QStringLiteral("e-Arşiv"));
  // isHidden tells whether the box itself was hidden. Its visibility on screen would not do, as
  // the panel around it is closed most of the time. The box has to be set before this line reads
  // it.
  if (btnEFaturaDetay)
    btnEFaturaDetay->SetVisible(!DBCheckEFATURA->isHidden() && DBCheckEFATURA->Checked());
  if (PanelEFaturaPdf)
    PanelEFaturaPdf->SetVisible(AnaF && AnaF->EFaturaKullan());
}

// ---------------------------------------------------------------------------------------
// Sending and the guard on sent rows

void TK_RezKF::EBelgeGonderimSor() {
  // Asks only for a row that is meant as an e-document and is not yet at state 2. A refusal at any
  // step leaves the saved row as it is, to be sent later.
  TDataSet *F = RzFatura_Ds;
  if (!AnaF || !AnaF->EFaturaKullan() || F->IsEmpty() || Alan(F, QStringLiteral("EFATURA_KULLAN"))->AsInteger() != 1 ||
      Alan(F, QStringLiteral("EFATURA_DURUM"))->AsInteger() == 2)
    return;
  const int Tur = Alan(F, QStringLiteral("EFATURA_TURU"))->AsInteger();
  // Each kind has its own switch in EFATURA_AYAR. The column name in the statement is one of these
  // two literals, not a value from the row.
  const QString Ayar = Tur == 1 ? QStringLiteral("OTMGONDER_EFATURA") : QStringLiteral("OTMGONDER_EARSIV");
  if (FtOku(QStringLiteral("SELECT %1 FROM EFATURA_AYAR").arg(Ayar)).toInt() != 1)
    return;
  QString Metin;
  Genel::EBelgeTuruMetni(Tur, Metin);
  if (G()->MesajYESNO(Metin + QStringLiteral(" ") + Cevir(QStringLiteral("gönderimi yapılsın mı?")), MB_DEFBUTTON1,
                      MB_ICONQUESTION) != mrYes)
    return;
  // A private hidden list sends the row, synchronously. It lists the saved row by its key:
  // a number may be empty, or (in an older database) another invoice's too.
  const qint64 Kayit = Alan(F, QStringLiteral("BLKODU"))->AsLargeInt();
  TF_EFaturaF *Liste = nullptr;
  Genel::FormAc(Liste, false, true, 1);
  if (!Liste)
    return;
  // The list is owned here, so it is also freed if the sending fails with an exception.
  std::unique_ptr<TF_EFaturaF> Sahip(Liste);
  if (EBelgeGonderimMesaji)
    Liste->OperationMessage = EBelgeGonderimMesaji;
  // The order matters: the key limits the list, the filter loads it, everything listed is selected
  // and then sent. If the key were set after the filter, "select all" could take in other
  // invoices.
  Liste->KayitKodu = Kayit;
  Liste->FiltreleExecute();
  Liste->TumunuSec->Execute();
  Liste->SecilenleriGonderExecute();
  Sahip.reset();
  // The row shows its new state.
  const qint64 Kod = Alan(F, QStringLiteral("BLKODU"))->AsLargeInt();
  // Opening again loses the place, so the key is read before the close and the row is found by it
  // afterwards.
  F->Close();
  F->Open();
  F->Locate(QStringLiteral("BLKODU"), QVariant(Kod));
}

bool TK_RezKF::GonderilmisFaturaKontrol() {
  // True means go on. Without e-documents, without a row, or below the sent state nothing is
  // asked. Editing, deleting and marking for print all pass here, so each can bring up the
  // question.
  TDataSet *F = RzFatura_Ds;
  if (!AnaF || !AnaF->EFaturaKullan() || !F->Active() || F->IsEmpty() ||
      Alan(F, QStringLiteral("EFATURA_KULLAN"))->AsInteger() != 1 ||
      Alan(F, QStringLiteral("EFATURA_DURUM"))->AsInteger() != 2)
    return true;
  // With the right the clerk is warned and decides, the second button being the default. Without
  // it there is only the refusal below.
  if (G()->YetkiKontrol(QStringLiteral("EFATURAGIBISLEM"), true))
    return G()->MesajYESNO(Cevir(QStringLiteral("Dikkat : Bu fatura; e-Fatura sistemine gönderilmiş.")) +
                               QStringLiteral("\r\n") +
                               Cevir(QStringLiteral("Fatura üzerinde yapacağınız işlemler resmiyet kazanmayacaktır.")) +
                               QStringLiteral("\r\n") + Cevir(QStringLiteral("Devam etmek istiyor musunuz?")),
                           MB_DEFBUTTON2, MB_ICONQUESTION) == mrYes;
  G()->MesajBilgi(Cevir(QStringLiteral("GIB'e gönderilmiş faturalar üzerinde düzenleme yapılamaz!..")), FtTip(),
                  GridFatura);
  return false;
}

// ---------------------------------------------------------------------------------------
// The stay text of the invoice reports

QString TK_RezKF::GetFaturaDetay() {
  QString Sonuc;
  TDataSet *M = RezMus_Ds;
  if (!M->Active())
    return Sonuc;
  // A value of the guest line goes before the same field of the stay; the result is null when
  // neither has it, and the text then leaves that part empty.
  auto Deger = [this, M](const char *A) -> TField * {
    TField *F = M->FindField(QString::fromLatin1(A));
    return F ? F : Rez_Ds->FindField(QString::fromLatin1(A));
  };
  // Walks the guest dataset itself, so the cursor stands at the end of the guest lines afterwards.
  for (M->First(); !M->Eof(); M->Next()) {
    TField *Gelis = Deger("GELIS_TARIHI"), *Gidis = Deger("GIDIS_TARIHI");
    TField *GelisSaat = Deger("GELIS_SAAT"), *GidisSaat = Deger("GIDIS_SAAT");
    // Nights are counted between days, not hours: 45000.9 to 45002.4 is 2 nights, though only 1.5
    // days have passed. A missing date gives 0.
    const qint64 Gece = Gelis && Gidis ? qint64(std::floor(Gidis->AsDateTime()) - std::floor(Gelis->AsDateTime())) : 0;
    Sonuc += Alan(M, QStringLiteral("ADI"))->AsString() + QStringLiteral(" ") + Alan(M, QStringLiteral("SOYADI"))->AsString() +
             QStringLiteral(" ") + Alan(M, QStringLiteral("ODANO_STR"))->AsString() + QStringLiteral(" Nolu Odada ") +
             (Gelis ? DateToStr(Gelis->AsDateTime()) : QString()) + QStringLiteral(" ") +
             (GelisSaat ? TimeToStr(GelisSaat->AsDateTime()) : QString()) + QStringLiteral("-") +
             (Gidis ? DateToStr(Gidis->AsDateTime()) : QString()) + QStringLiteral(" ") +
             (GidisSaat ? TimeToStr(GidisSaat->AsDateTime()) : QString()) + QStringLiteral(" ") +
             QStringLiteral(" Tarihleri Arasında ") + QString::number(Gece) + QStringLiteral(" Gece , ");
  }
  if (!Sonuc.isEmpty()) {
    // Each guest's part ends with a comma and a blank; the last pair is cut off before the closing
    // word. With no guests the text stays empty, without that word.
    Sonuc.chop(2);
    Sonuc += QStringLiteral(" Kalmıştır.");
  }
  return Sonuc;
}

// ---------------------------------------------------------------------------------------
// e-Fatura Detaylar, the buyer pickers and the account's e-document data

void TK_RezKF::EFaturaDetayGoster() {
  TDataSet *F = RzFatura_Ds;
  const int Tur = F->Active() && !F->IsEmpty() ? Alan(F, QStringLiteral("EFATURA_TURU"))->AsInteger() : 0;
  // A row whose e-document box is locked opens with these fields locked too. Scenario and mailbox
  // belong to kind 1, the delivery type to kind 2.
  const bool Acik = DBCheckEFATURA->isEnabled();
  DBComboSENARYO->SetEnabled(Acik && Tur == 1);
  DBComboGONDTIPI->SetEnabled(Acik && Tur == 2);
  DBComboPOSTA_KUTUSU->SetEnabled(Acik && Tur == 1);
  btnPostaKutusuDoldur->SetEnabled(Acik && Tur == 1);
  // The lists are built anew at every opening, or the entries would pile up. Text and value are
  // added in pairs, as they are matched by position.
  DBComboHESAP->Items().Clear();
  DBComboHESAP->Values().Clear();
  DBComboHESAP->Items().Add(QStringLiteral("KPB"));
  DBComboHESAP->Values().Add(QStringLiteral("1"));
  DBComboTIPI->Items().Clear();
  DBComboTIPI->Values().Clear();
  if (DBComboTIPI->isEnabled()) {
    DBComboTIPI->Items().Add(QStringLiteral("Normal Fatura"));
    DBComboTIPI->Values().Add(QStringLiteral("SATIS"));
  }
  G()->PanelFormGoster(PanelEFaturaDetay, Cevir(QStringLiteral("e-Fatura Detaylar")), false, true, false);
}

void TK_RezKF::PostaKutulariDoldur() {
  // The lists are filled from the online query when it is switched on, otherwise from the local
  // table EFATURA_FIRMA. Both are emptied first, so a buyer without mailboxes does not keep those
  // of the last one.
  const QString No = Alan(RzFatura_Ds, QStringLiteral("VERGINO"))->AsString().trimmed();
  TStrings &Items = DBComboPOSTA_KUTUSU->Items();
  TStringList &Values = DBComboPOSTA_KUTUSU->Values();
  Items.Clear();
  Values.Clear();
  if (Genel::EDevletSorguAktif()) {
    TStringList Bulunan;
    // Without a configured integrator a default-constructed one is passed.
    DkEStateCustomerQueryOtelU::QueryCustomerToStrings(G(), DkEStateCustomerQueryOtelU::cdkEFatura, No, true, false,
                                                       nullptr, &Bulunan, Integrator ? *Integrator : TIntegrator());
    Items.Assign(&Bulunan);
    Values.Assign(&Bulunan);
  } else {
    TDkAdQuery Q(nullptr);
    Q.SetConnection(D_Genel->Ana_DB);
    Q.SetTransaction(D_Genel->Ana_TR);
    // The column is read twice, once for the text shown and once for the value stored.
    Q.SQL()->SetText(QStringLiteral("SELECT POSTA_KUTUSU,POSTA_KUTUSU FROM EFATURA_FIRMA WHERE VERGI_NO=:P1"));
    Q.ParamByName(QStringLiteral("P1"))->SetValue(Variant(QVariant(No)));
    Q.Open();
    for (; !Q.Eof(); Q.Next()) {
      Items.Add(Q.Fields()[0]->AsString());
      Values.Add(Q.Fields()[1]->AsString());
    }
  }
  // Only the text of the first entry is replaced; its value stays the real mailbox. Choosing
  // "Varsayılan" therefore stores that address, not the word.
  if (Items.Count() > 0)
    Items.SetStrings(0, Cevir(QStringLiteral("Varsayılan")));
}

void TK_RezKF::CariEBelgeBilgileri(TDataSet *ACari) {
  // The row has to be in insert or edit, and the buyer's tax and identity numbers have to be in it
  // already, as the lookup below reads them from there. Both callers copy them first.
  TDataSet *F = RzFatura_Ds;
  // An account that has no choice yet holds 0, which the row's fields do not use; it becomes 1,
  // the first choice.
  auto Bir = [](int A) { return A == 0 ? 1 : A; };
  // The same name means two things: in the account EFATURA_KULLAN holds the kind, in the invoice
  // it is a yes/no mark. An account with 2 gives the row kind 2 and mark 1; one with 0 gives 0 and
  // 0, and the lookup below decides.
  const int Tur = Alan(ACari, QStringLiteral("EFATURA_KULLAN"))->AsInteger();
  Alan(F, QStringLiteral("EFATURA_TURU"))->SetAsInteger(Tur);
  Alan(F, QStringLiteral("EFATURA_KULLAN"))->SetAsInteger(Tur == 1 || Tur == 2 ? 1 : 0);
  for (const char *A : {"EFATURA_SENARYO", "EFATURA_GONDTIPI", "EFATURA_HESAP"})
    Alan(F, QString::fromLatin1(A))->SetAsInteger(Bir(Alan(ACari, QString::fromLatin1(A))->AsInteger()));
  Alan(F, QStringLiteral("EFATURA_POSTA_KUTUSU"))
      ->SetAsString(Alan(ACari, QStringLiteral("EFATURA_POSTA_KUTUSU"))->AsString());
  if (Alan(F, QStringLiteral("EFATURA_TIPI"))->AsString().trimmed().isEmpty())
    Alan(F, QStringLiteral("EFATURA_TIPI"))->SetAsString(QStringLiteral("SATIS"));
  // The buyer has changed without a scroll, so the account query is opened here for the new one.
  // The e-document check at the save would otherwise read the former buyer's account.
  RZFaturaCari_Q->Close();
  RZFaturaCari_Q->SQL()->SetText(QStringLiteral("SELECT * FROM CARI WHERE BLKODU=:P1"));
  RZFaturaCari_Q->ParamByName(QStringLiteral("P1"))->SetAsLargeInt(Alan(ACari, QStringLiteral("BLKODU"))->AsLargeInt());
  RZFaturaCari_Q->Open();
  // The account says nothing of its kind, so the number is looked up: found gives kind 1, not
  // found kind 2. The mark is set either way.
  if (Alan(F, QStringLiteral("EFATURA_KULLAN"))->AsInteger() == 0) {
    QString No = Alan(F, QStringLiteral("VERGINO"))->AsString().trimmed();
    if (No.isEmpty())
      No = Alan(F, QStringLiteral("N_TCKIMLIKNO"))->AsString().trimmed();
    Alan(F, QStringLiteral("EFATURA_TURU"))->SetAsInteger(Genel::EFaturaMukellefKontrol(false, No, true, true) ? 1 : 2);
    Alan(F, QStringLiteral("EFATURA_KULLAN"))->SetAsInteger(1);
  }
  EFaturaKontrolleriAyarla();
}

namespace {
// The account ASql finds with AKod; nullptr when none.
std::unique_ptr<TDkAdQuery> CariOku(const QString &AKosul, qint64 AKod) {
  // The caller owns the query and gets it open in each case; a missing account shows as IsEmpty().
  // AKosul becomes part of the statement text and must be a column name written in the code, while
  // the key is bound as a value.
  auto Q = std::make_unique<TDkAdQuery>(nullptr);
  Q->SetConnection(D_Genel->Ana_DB);
  Q->SetTransaction(D_Genel->Ana_TR);
  Q->SQL()->SetText(QStringLiteral("SELECT * FROM CARI WHERE %1=:P1").arg(AKosul));
  Q->ParamByName(QStringLiteral("P1"))->SetValue(Variant(QVariant(AKod)));
  Q->Open();
  return Q;
}
} // namespace

void TK_RezKF::FaturaMisafirSec() {
  // The grid shows RezMus_S, so the guest chosen is simply the current guest line after the panel
  // closes. When the clerk cancels, the row stays without a buyer, and the save refuses it until
  // one is given.
  if (G()->PanelFormGoster(PanelMisafirSec, Cevir(QStringLiteral("Misafir Seç")), false, true, false) != mrOk ||
      RezMus_Ds->IsEmpty())
    return;
  TDataSet *F = RzFatura_Ds;
  // A new row stays in insert. For a saved one this starts an edit, so the rights and the sent-row
  // guard are applied before a field is changed.
  F->Edit();
  Alan(F, QStringLiteral("ADI"))->SetAsString(Alan(RezMus_Ds, QStringLiteral("ADI"))->AsString());
  Alan(F, QStringLiteral("SOYADI"))->SetAsString(Alan(RezMus_Ds, QStringLiteral("SOYADI"))->AsString());
  // A guest without an account gives only the name; the tax fields and the address of the row are
  // then left as they were.
  auto C = CariOku(QStringLiteral("BLMUSKODU"), Alan(RezMus_Ds, QStringLiteral("BLMUSTERIKODU"))->AsLargeInt());
  if (!C->IsEmpty()) {
    Alan(F, QStringLiteral("BLCRKODU"))->SetAsLargeInt(Alan(C.get(), QStringLiteral("BLKODU"))->AsLargeInt());
    Alan(F, QStringLiteral("N_TCKIMLIKNO"))->SetAsString(Alan(C.get(), QStringLiteral("N_TCNO"))->AsString());
    Alan(F, QStringLiteral("VERGIDAIRE"))->SetAsString(Alan(C.get(), QStringLiteral("VERGI_DR"))->AsString());
    Alan(F, QStringLiteral("VERGINO"))->SetAsString(Alan(C.get(), QStringLiteral("VERGI_NO"))->AsString());
    Alan(F, QStringLiteral("TICARIUNVAN"))->SetAsString(Alan(C.get(), QStringLiteral("UNVANI"))->AsString());
    Alan(F, QStringLiteral("ADRES"))->SetAsString(Alan(C.get(), QStringLiteral("ADRES"))->AsString());
    // After the numbers have been copied, as CariEBelgeBilgileri looks the buyer up by them.
    if (AnaF && AnaF->EFaturaKullan())
      CariEBelgeBilgileri(C.get());
  }
  // Last, because it fills only what the account has left empty.
  FaturaMisafirBilgileri(Alan(RezMus_Ds, QStringLiteral("BLMUSTERIKODU"))->AsLargeInt());
}

void TK_RezKF::FaturaMisafirBilgileri(qint64 AMusteri) {
  // Without a customer key there is no guest card to read, and the fields may be written only in
  // insert or edit.
  if (AMusteri <= 0 || !Duzenlemede(RzFatura_Ds))
    return;
  TDkAdQuery Q(nullptr);
  Q.SetConnection(D_Genel->Ana_DB);
  Q.SetTransaction(D_Genel->Ana_TR);
  Q.SQL()->SetText(QStringLiteral("SELECT ADRES, UYRUGU FROM MUSTERI WHERE BLKODU=:P1"));
  Q.ParamByName(QStringLiteral("P1"))->SetAsLargeInt(AMusteri);
  Q.Open();
  if (Q.IsEmpty())
    return;
  TDataSet *F = RzFatura_Ds;
  // The address the guest card holds, when the account has none.
  const QString Adres = Q.Fields()[0]->AsString().trimmed();
  if (Alan(F, QStringLiteral("ADRES"))->AsString().trimmed().isEmpty() && !Adres.isEmpty())
    Alan(F, QStringLiteral("ADRES"))->SetAsString(Adres);
  // A foreign private buyer without a Turkish identity or tax number is invoiced under the
  // number the revenue administration gives foreign private buyers; it is proposed, and
  // the clerk may type another.
  const QString Uyruk = Q.Fields()[1]->AsString().trimmed();
  const auto Bos = [F](const char *AAlan) { return Alan(F, QString::fromLatin1(AAlan))->AsString().trimmed().isEmpty(); };
  // An empty nationality is not taken as foreign. With UYRUGU "DE" and the three fields empty the
  // number is proposed; a trade name or either number in the row prevents it.
  if (!Uyruk.isEmpty() && Uyruk != QLatin1String("TC") && Bos("N_TCKIMLIKNO") && Bos("VERGINO") && Bos("TICARIUNVAN"))
    Alan(F, QStringLiteral("N_TCKIMLIKNO"))->SetAsString(QStringLiteral("11111111111"));
}

void TK_RezKF::DkWinButton17Click() {
  // While Kontrol is 0, an Append below does not open the guest list, as the buyer comes from the
  // account search. It has to be 1 again on both ways out, or new rows would no longer ask for
  // their buyer.
  Kontrol = 0;
  std::unique_ptr<TA_CariAraF> Ara;
  try {
    Ara = std::make_unique<TA_CariAraF>(nullptr);
    Ara->ShowModal();
    // The search form hands its choice back through SecilenBlKodu; 0 or less means that no account
    // was taken, and the row is left alone.
    const qint64 Kod = static_cast<qint64>(SecilenBlKodu);
    if (Kod > 0) {
      TDataSet *F = RzFatura_Ds;
      // An empty table gets a new row; otherwise the buyer of the current invoice is replaced,
      // under the rules of an edit.
      if (F->IsEmpty())
        F->Append();
      else
        F->Edit();
      auto C = CariOku(QStringLiteral("BLKODU"), Kod);
      Alan(F, QStringLiteral("BLCRKODU"))->SetAsLargeInt(Kod);
      // Target first, source second: several fields have other names in the account than in the
      // invoice.
      auto Kopya = [&](const char *AHedef, const char *AKaynak) {
        Alan(F, QString::fromLatin1(AHedef))->SetAsString(Alan(C.get(), QString::fromLatin1(AKaynak))->AsString());
      };
      Kopya("ADI", "ADI");
      Kopya("SOYADI", "SOYADI");
      Kopya("TICARIUNVAN", "UNVANI");
      Kopya("N_TCKIMLIKNO", "N_TCNO");
      Kopya("VERGIDAIRE", "VERGI_DR");
      Kopya("VERGINO", "VERGI_NO");
      // Street on the first line, district and province on the second. This differs from
      // FaturaMisafirSec, which takes the ADRES field alone.
      Alan(F, QStringLiteral("ADRES"))
          ->SetAsString(Alan(C.get(), QStringLiteral("ADRES"))->AsString() + QStringLiteral("\r\n") +
                        Alan(C.get(), QStringLiteral("ILCE"))->AsString() + QLatin1Char(' ') +
                        Alan(C.get(), QStringLiteral("IL"))->AsString());
      if (AnaF && AnaF->EFaturaKullan() && !C->IsEmpty())
        CariEBelgeBilgileri(C.get());
    }
  } catch (...) {
    Kontrol = 1;
    throw;
  }
  Kontrol = 1;
}

// ---------------------------------------------------------------------------------------
// The buyer's tax number, the PDF of a sent e-document

void TK_RezKF::FaturaVergiNoAktar() {
  TDataSet *F = RzFatura_Ds;
  TField *Hedef = F->FindField(QStringLiteral("EFATURA_HBIRIMI_VERGINO"));
  // The target is tested as well as the row, since the table may lack the column.
  if (!F->Active() || F->IsEmpty() || !Hedef)
    return;
  // The row is left in edit; the copied number is saved with the next post.
  F->Edit();
  Hedef->SetAsString(Alan(F, QStringLiteral("VERGINO"))->AsString());
}

void TK_RezKF::EFaturaPdfGoruntule() {
  TDataSet *F = RzFatura_Ds;
  if (!F->Active())
    return;
  // 1. The rows read again: the state of a send made elsewhere counts.
  const qint64 Kod = F->IsEmpty() ? 0 : Alan(F, QStringLiteral("BLKODU"))->AsLargeInt();
  // A row in edit is not read again, as closing the dataset would lose what was typed. Otherwise
  // the key brings the cursor back to the same invoice.
  if (!Duzenlemede(F)) {
    F->Close();
    F->Open();
    if (Kod > 0)
      F->Locate(QStringLiteral("BLKODU"), QVariant(Kod));
  }
  // The GUID is the sign that the invoice has been sent, and it also names the PDF; without it
  // there is nothing to look for.
  const QString Guid = F->IsEmpty() ? QString() : Alan(F, QStringLiteral("EFATURA_GUID"))->AsString().trimmed();
  if (Guid.isEmpty()) {
    G()->MesajBilgi(Cevir(QStringLiteral("Aktif fatura e-Fatura değil yada e-Fatura gönderimi yapılmamış!")), FtTip(),
                    btnEFaturaPdf);
    return;
  }
  // 2. The file of the GUID, asked of the integrator when it is not there yet.
  QString Klasor;
  Genel::EFaturaPDFDizini(Klasor);
  // Folder and name are joined as they are, so the folder has to end with its separator.
  const QString Dosya = Klasor + Guid + QStringLiteral(".PDF");
  if (!QFileInfo::exists(Dosya)) {
    // Begin and end of the waiting state belong together. The errors of the request are swallowed
    // between them, so that the end is reached and the clerk gets the "not found" message.
    G()->FFormFiltreBasla(this, ActionList1, QString());
    bool Alindi = false;
    try {
      if (EFaturaOtel && EFaturaOtel->Integrator) {
        IDkEFATURA *E = EFaturaOtel->Integrator;
        // Connected on demand; a connection that is already active is used again.
        if (!E->GetActive())
          E->Connect(false);
        E->GetInvoicePDF(Guid, Dosya, Alan(F, QStringLiteral("EFATURA_TURU"))->AsInteger() == 2, DkEFaturaU::IyGiden);
        // Success is judged by the file, not by the call having returned. A file already there is
        // opened without asking the integrator again.
        Alindi = QFileInfo::exists(Dosya);
      }
    } catch (...) {
      Alindi = false;
    }
    G()->FFormFiltreBitir(this, ActionList1);
    if (!Alindi) {
      G()->MesajBilgi(Cevir(QStringLiteral("PDF bulunamadı.")), FtTip(), btnEFaturaPdf);
      return;
    }
  }
  // 3. Opened with its program.
  ShellExecuteEx(Dosya, QString(), 1, QStringLiteral("open"));
}

// ---------------------------------------------------------------------------------------
// The collective print

bool TK_RezKF::FaturaBirlestirildi(qint64 AKod) const {
  // Asked for each row whose calculated fields are worked out, so it only reads and stops at the
  // first match.
  if (!RxFatura || !RxFatura->Active() || RxFatura->IsEmpty())
    return false;
  bool Var = false;
  for (int I = 0; I < RxFatura->RecordCount() && !Var; ++I)
    RxFatura->ReadRow(I, [&] { Var = RxFatura->FieldByName(QStringLiteral("BLKODU"))->AsLargeInt() == AKod; });
  return Var;
}

void TK_RezKF::FaturaBirlestirIsaretle(bool Zorla) {
  TDataSet *F = RzFatura_Ds;
  // Without RxFatura there is nowhere to put a mark, so the call has no effect.
  if (!F->Active() || F->IsEmpty() || !RxFatura->Active())
    return;
  // A mark is a choice of what to print, no change of the invoice: the rights and the guard
  // on sent rows apply as to a change, and the row (with its stay) stays as it is.
  if (!Duzenlemede(F) && !FaturaDegistirilebilir())
    return;
  const qint64 Kod = Alan(F, QStringLiteral("BLKODU"))->AsLargeInt();
  const bool Isaretli = FaturaBirlestirildi(Kod);
  // Removes the copy of this invoice if there is one, and does nothing otherwise.
  auto Kaldir = [this, Kod] {
    if (RxFatura->Locate(QStringLiteral("BLKODU"), QVariant(Kod)))
      RxFatura->Delete();
  };
  // An unmarked row is marked, a marked one is unmarked. With Zorla a marked row is copied anew,
  // so that the copy holds its present values. Removing first keeps one copy per invoice; a second
  // would count its amounts twice in the collective totals.
  if (!Isaretli || Zorla) {
    Kaldir();
    RxFatura->Append();
    TDkGenelCmp::AssignDsRecord(F, RxFatura, {});
    RxFatura->Post();
  } else {
    Kaldir();
  }
  // The mark is a calculated field and the invoice has not changed, so the grid has to be told to
  // draw again.
  GridFatura->Invalidate();
}

void TK_RezKF::FaturaBirlestirTumu() {
  TDataSet *F = RzFatura_Ds;
  if (!F->Active())
    return;
  // The caption is the state: "X" means the next click marks all, "--" that it clears them.
  // RzFatura_DsAfterDelete sets it back for the same reason.
  if (btnBirlestirTumu->Caption() != QLatin1String("X")) {
    // None: the marks go; walking the rows saves a row left in edit.
    btnBirlestirTumu->SetCaption(QStringLiteral("X"));
    Genel::MemoryDataSifirla({RxFatura});
    // Display updates are held back during the walk and have to be switched on again on both ways
    // out, or the grid would stay frozen.
    F->DisableControls();
    try {
      for (F->First(); !F->Eof(); F->Next()) {
      }
    } catch (...) {
      F->EnableControls();
      throw;
    }
    F->EnableControls();
  } else {
    // All: every row marked anew.
    btnBirlestirTumu->SetCaption(QStringLiteral("--"));
    // Each row goes through the same tests as a single mark, so a sent row can bring up its
    // question. One that is refused stays unmarked, and the walk goes on.
    for (F->First(); !F->Eof(); F->Next())
      FaturaBirlestirIsaretle(true);
  }
  GridFatura->Invalidate();
}

QString TK_RezKF::ToplamYaziIle(double ATutar) {
  // Each setting may be missing; 100 small units to the main one and empty symbols are used then.
  TField *Oran = AyarAlani("PARAORAN"), *Simge = AyarAlani("PARASIMGE"), *Kurus = AyarAlani("PARAKUCUKSIMGE");
  return G()->SayiyiYaziyaCevir(ATutar, Oran ? Oran->AsInteger() : 100, Simge ? Simge->AsString() : QString(),
                                Kurus ? Kurus->AsString() : QString());
}

void TK_RezKF::TopluFaturaHazirla() {
  // Set before the test for rows, so the report is in collective mode even when nothing is marked.
  TopluFatura = true;
  if (!RxFatura->Active() || RxFatura->IsEmpty())
    return;
  // Each amount is rounded before it is added, so the total equals the sum of the rounded row
  // amounts. With two decimals, two rows of 84.7457 give 84.75 + 84.75 = 169.50, where rounding
  // only at the end would give 169.49.
  auto R = [](double AValue) { return double(TDkGenelCmp::SayiYuvarla(AValue, TutarHassasiyeti)); };
  auto Sayi = [this](const char *AAlan) { return RxFatura->FieldByName(QString::fromLatin1(AAlan))->AsFloat(); };
  // 1. The totals and the rooms of the marked rows.
  double Toplam = 0, Kdv = 0, Net = 0;
  QString Odalar;
  for (RxFatura->First(); !RxFatura->Eof(); RxFatura->Next()) {
    Toplam = R(Toplam) + R(Sayi("TOPLAMTUTAR"));
    Kdv = R(Kdv) + R(Sayi("KDV_TUTARI"));
    Net = R(Net) + R(Sayi("ARATOPLAM"));
    // No separator is needed, as each text has its own brackets: "[101_A][102_B]".
    Odalar += RxFatura->FieldByName(QStringLiteral("ODANO"))->AsString();
  }
  // 2. Each row gets them, with the total in words.
  const QString Yazi = ToplamYaziIle(Toplam);
  // A second walk is needed, since the totals are known only after the first has passed the last
  // row.
  for (RxFatura->First(); !RxFatura->Eof(); RxFatura->Next()) {
    RxFatura->Edit();
    RxFatura->FieldByName(QStringLiteral("KDVDAHIL_C"))
        ->SetAsBoolean(RxFatura->FieldByName(QStringLiteral("KDVDAHIL"))->AsInteger() == 1);
    RxFatura->FieldByName(QStringLiteral("TOPLAMTUTAR_YAZIILE"))->SetAsString(Yazi);
    RxFatura->FieldByName(QStringLiteral("BFATURATOPLAMI"))->SetAsFloat(Toplam);
    RxFatura->FieldByName(QStringLiteral("BFATURAARATOPLAM"))->SetAsFloat(Net);
    RxFatura->FieldByName(QStringLiteral("BFATURAKDV"))->SetAsFloat(Kdv);
    // Cut to the size of the field; rooms beyond 50 characters are left out of the text.
    RxFatura->FieldByName(QStringLiteral("BFATURAODANO"))->SetAsString(Odalar.left(50));
    RxFatura->Post();
  }
  // 3. One row listing the VAT rates, bases and amounts, one per line.
  QStringList Oranlar, Matrahlar, Tutarlar;
  if (RxKDV->Active())
    for (RxKDV->First(); !RxKDV->Eof(); RxKDV->Next()) {
      // The three lists grow together, so the n-th line of each belongs to the same rate. They
      // come from the per-rate totals in RxKDV, not from the marked rows.
      Oranlar << RxKDV->FieldByName(QStringLiteral("KDV_ORAN"))->AsString();
      Matrahlar << RxKDV->FieldByName(QStringLiteral("ARATOPLAM"))->AsString();
      Tutarlar << RxKDV->FieldByName(QStringLiteral("KDV_TUTARI"))->AsString();
    }
  // Emptied first, so a second print does not add a second row to the report.
  Genel::MemoryDataSifirla({RxFaturaOzel});
  RxFaturaOzel->Append();
  // With rates 10 and 20 the text is "10", a line break and "20". Each list is cut to the 100
  // characters of its field.
  RxFaturaOzel->FieldByName(QStringLiteral("KDVORANI"))->SetAsString(Oranlar.join(QStringLiteral("\r\n")).left(100));
  RxFaturaOzel->FieldByName(QStringLiteral("KDVMATRAHI"))->SetAsString(Matrahlar.join(QStringLiteral("\r\n")).left(100));
  RxFaturaOzel->FieldByName(QStringLiteral("HESAPLANANKDV"))->SetAsString(Tutarlar.join(QStringLiteral("\r\n")).left(100));
  RxFaturaOzel->Post();
}
