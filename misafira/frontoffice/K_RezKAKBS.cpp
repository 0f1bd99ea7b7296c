// The stay card: the identity-notification buttons ("AKBS Giriş İşlemi", "AKBS Çıkış
// İşlemi") that queue the stay's guests for Tanitor, the rows of the registration-card print
// and the guest choice before it, the balance of the room owner's account, and the small
// commands (agency list, special codes).
#include "misafira/frontoffice/K_RezKU.h"

#include "dklib/controls/DkDBEditU.h"
#include "dklib/controls/DkDBNavigatorU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/general/DkMessagesU.h"
#include "dklib/core/general/DkStorageU.h"
#include "misafira/frontoffice/KartKontrolleriU.h"
#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/D_GenelU.h"
#include "misafira/shell/GenelU.h"
#include "platform/db/DataSource.h"
#include "platform/db/Fields.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"

#include <QSignalBlocker>

using namespace K_RezKYardim;
using namespace KartKontrolleri;

namespace {

// The workstation uses identity notifications (ayar.ini, AKBS_KULLAN).
bool AKBSKullan() {
  // Without the main form or its settings store the notifications count as switched off.
  if (!AnaF || !AnaF->FSAyar)
    return false;
  // A missing or unreadable setting gives false through the default, so the buttons have to be
  // enabled explicitly on a workstation.
  return StrToBoolDef(AnaF->FSAyar->GetStoredValue(QStringLiteral("AKBS_KULLAN")).toString(), false);
}

} // namespace

// ---------------------------------------------------------------------------------------
// Identity notifications

void TK_RezKF::AKBSButtonAyarla() {
  // While a new stay is being entered the dataset may still count as empty although it has a
  // current record, so the insert state is let through.
  if (!Rez_Ds->Active() || (Rez_Ds->IsEmpty() && Rez_Ds->State() != dsInsert))
    return;
  TField *Rezerve = Alan(Rez_Ds, QStringLiteral("REZERVE"));
  // A null state is passed as -1, which matches neither button, so both are hidden.
  AKBSDurumaGore(Rezerve->IsNull() ? -1 : Rezerve->AsInteger());
}

void TK_RezKF::AKBSDurumaGore(int ARezerve) {
  // Without notifications the buttons stay as they are (hidden).
  if (!AKBSKullan())
    return;
  // At most one button shows: state 0 brings up the entry button, 1 the exit button, and any other
  // value hides both. AKBSIslem tests the same values again before it queues anything.
  ToolButAKBSGiris->SetVisible(ARezerve == 0);
  ToolButAKBSCikis->SetVisible(ARezerve == 1);
}

void TK_RezKF::AKBSGirisExecute() { AKBSIslem(true); }

void TK_RezKF::AKBSCikisExecute() { AKBSIslem(false); }

// Serves both directions. The checks run from the cheapest condition to the question, each leaving
// with its own message or silently, so AKBSAktar is reached only with a saved stay in the right
// state, with a guest, a room and the user's consent.
void TK_RezKF::AKBSIslem(bool AGiris) {
  TDkZenvaraGenelCmp *Dk = G();
  if (!Dk)
    return;
  QWidget *Buton = AGiris ? ToolButAKBSGiris : ToolButAKBSCikis;
  const QString Islem = AGiris ? QStringLiteral("Giriş") : QStringLiteral("Çıkış");
  // 1. The stay saved.
  if (RezDuzenleniyor()) {
    Bilgi(QStringLiteral("AKBS %1 İşlemini gerçekleştirebilmek için kayıt işlemini tamamlamanız gerekmektedir!")
              .arg(Islem),
          DBNavigator1);
    return;
  }
  if (!Rez_Ds->Active() || Rez_Ds->IsEmpty())
    return;
  // 2. In the state the notification is for.
  if (Alan(Rez_Ds, QStringLiteral("REZERVE"))->AsInteger() != (AGiris ? 0 : 1)) {
    Bilgi(QStringLiteral("AKBS %1 işlemi yapılabilmesi için rezervasyonun \"%2\" olması gerekir.")
              .arg(Islem, AGiris ? QStringLiteral("Giriş Yaptı") : QStringLiteral("Çıkış Yaptı")),
          Buton);
    return;
  }
  // 3.-4. A guest and a room.
  if (Alan(Rez_Ds, QStringLiteral("MUSTERIKODU"))->AsLargeInt() < 1) {
    Bilgi(QStringLiteral("AKBS %1 işlemi yapılabilmesi için Müşteri seçmeniz gerekmektedir.").arg(Islem), Buton);
    return;
  }
  if (Alan(Rez_Ds, QStringLiteral("ODAKODU"))->AsLargeInt() < 1) {
    Bilgi(AGiris ? QStringLiteral("AKBS Giriş işlemi yapılabilmesi için oda vermeniz gerekmektedir.")
                 : QStringLiteral("AKBS Çıkış işlemi yapılabilmesi için oda olması gerekmektedir."),
          Buton);
    return;
  }
  // 5. Asked.
  if (Dk->MesajYESNO(Cevir(QStringLiteral("AKBS %1 Bildirimi Yapılsınmı.").arg(Islem)), MB_DEFBUTTON2,
                     MB_ICONQUESTION) != mrYes)
    return;
  // 6. The guests queued for Tanitor (it tells of what it refuses itself).
  try {
    // The closing message appears only on a true result. A false one stays silent here because the
    // refusal has already been reported.
    if (Genel::AKBSAktar(AGiris, RezKodu()))
      Bilgi(QStringLiteral("İşlem tamamlandı."), Buton);
  } catch (const EAbort &) {
    // EAbort is the silent exception of this kind of library. Its handler stands before the
    // general one and passes it on, otherwise a deliberate stop would be reported as an error.
    throw;
  } catch (const std::exception &) {
    Bilgi(QStringLiteral("İşlem esnasında hata ile karşılaşıldı."), Buton);
  }
}

// ---------------------------------------------------------------------------------------
// The registration-card print

void TK_RezKF::SetRxYazdir() {
  // 1. Only a stay with guests.
  if (!RezMus_Ds->Active() || RezMus_Ds->IsEmpty())
    return;
  // 2. One row a guest line, with the guest's, the stay's and the program's values.
  Genel::MemoryDataSifirla({RxYazdir});
  // These fields bear the same name in the guest rows and in the print rows. Pairs whose names
  // differ are copied one by one further down, so a field may join this list only if both datasets
  // have it.
  static const char *const Ayni[] = {
      "ADI",        "SOYADI",     "HUVIYETNO",     "CINSIYET",     "TEL1",           "TEL2",
      "CEPTEL1",    "CEPTEL2",    "EVTEL",         "FAX",          "PLAKA",          "MESLEGI",
      "EMAIL",      "UYRUGU",     "TCKIMLIKNO",    "BABA_ADI",     "ANNE_ADI",       "DOGUMYERI",
      "DOGUMTARIHI", "MEDENIHAL", "DINI",          "IL",           "ILCE",           "MAHKOY",
      "CILTNO",     "AILESIRANO", "SIRANO",        "VERGIDAIRESI", "VERGINO",        "OZELKODU1",
      "OZELKODU2",  "OZELKODU3",  "TICARI_UNVANI", "ACIKLAMA1",    "ACIKLAMA2",      "PAS_TURU",
      "PAS_NO",     "PAS_DUZENLEMETARIHI",         "PAS_VERENMAKAM", "PAS_GECERTAR", "PAS_ACIKLAMA"};
  // Decides whether the new rows start ticked. The check box is created in YazdirPaneli, which
  // therefore has to run before this method.
  const bool Tumu = CheckSurekliTumu->Checked();
  TField *ParaBirimi = AyarAlani("PARABIRIMI");
  // Without a currency setting the print rows get an empty text.
  const QString Para = ParaBirimi ? ParaBirimi->AsString() : QString();
  // Nulls are carried over as nulls through Clear, so an unknown date or number stays empty on the
  // card instead of passing through a variant conversion.
  auto Kopya = [](TField *AKaynak, TField *AHedef) {
    if (AKaynak->IsNull())
      AHedef->Clear();
    else
      AHedef->SetAsVariant(AKaynak->AsVariant());
  };
  // Guest values come from the row being read, while values from Rez_Ds are those of the one
  // current stay. A stay with three guests gives three print rows with the same arrival, departure
  // and fee.
  for (int I = 0; I < RezMus_Ds->RecordCount(); ++I)
    RezMus_Ds->ReadRow(I, [&] {
      RxYazdir->Append();
      auto Y = [this](const char *AName) { return RxYazdir->FieldByName(QString::fromLatin1(AName)); };
      Y("Yazdir")->SetAsBoolean(Tumu);
      for (const char *A : Ayni)
        Kopya(Alan(RezMus_Ds, QString::fromLatin1(A)), Y(A));
      Kopya(Alan(RezMus_Ds, QStringLiteral("HUVIYET_TURU")), Y("HUVIYETTURU"));
      Kopya(Alan(RezMus_Ds, QStringLiteral("ODANO_STR")), Y("ODA_NO"));
      Kopya(Alan(Rez_Ds, QStringLiteral("ACENTAKODU")), Y("ACENTA"));
      Kopya(Alan(Rez_Ds, QStringLiteral("GELIS_TARIHI")), Y("GIRISTARIHI"));
      Kopya(Alan(Rez_Ds, QStringLiteral("GELIS_SAAT")), Y("GIRISSAAT"));
      Kopya(Alan(Rez_Ds, QStringLiteral("GIDIS_TARIHI")), Y("CIKISTARIHI"));
      Kopya(Alan(Rez_Ds, QStringLiteral("GIDIS_SAAT")), Y("CIKISSAAT"));
      Kopya(Alan(Rez_Ds, QStringLiteral("UCRET")), Y("UCRET"));
      Kopya(Alan(Rez_Ds, QStringLiteral("GUNLUKUCRET")), Y("GUNLUK_UCRET"));
      Kopya(Alan(Rez_Ds, QStringLiteral("NOT1")), Y("NOT1"));
      Kopya(Alan(Rez_Ds, QStringLiteral("NOT2")), Y("NOT2"));
      Y("PARABIRIM")->SetAsString(Para);
      Kopya(Alan(RezMus_Ds, QStringLiteral("YATAKTIP")), Y("YATAKNO"));
      RxYazdir->Post();
    });
  // Appending leaves the cursor on the last row, so it is moved back for the grid and the print.
  RxYazdir->First();
}

// Has to run before SetRxYazdir, which reads a check box created here. The grid, the tick handlers
// and the print all share the rows of RxYazdir.
void TK_RezKF::YazdirPaneli() {
  // Shown by the main form's print hook in a window of its own; kept on a hidden page.
  PanelYazdir = new TPanel(this);
  PanelYazdir->SetName(QStringLiteral("PanelYazdir"));
  PanelYazdir->SetParent(TabProgramci2);
  PanelYazdir->SetBounds(0, 0, 520, 320);
  PanelYazdir->SetCaption(QString());
  RxYazdir_S = new TDataSource(this);
  RxYazdir_S->SetName(QStringLiteral("RxYazdir_S"));
  RxYazdir_S->SetDataSet(RxYazdir);
  GridYazdir = new TDKRXDBGrid(this);
  GridYazdir->SetName(QStringLiteral("GridYazdir"));
  GridYazdir->SetParent(PanelYazdir);
  // The grid cannot be typed into. Ticks change through the double click and the check box below,
  // which edit the dataset directly.
  GridYazdir->SetReadOnly(true);
  GridYazdir->SetBounds(8, 8, 504, 240);
  // The widths add up to 60 + 140 + 140 + 80 = 420, which leaves room in the 504 wide grid for its
  // borders and a scroll bar.
  for (const auto &[Alani, Baslik, Genislik] :
       {std::tuple{"Yazdir", "Yazdır", 60}, {"ADI", "Adı", 140}, {"SOYADI", "Soyadı", 140}, {"ODA_NO", "Oda No", 80}}) {
    TColumn *C = GridYazdir->Columns().Add();
    C->SetFieldName(QString::fromLatin1(Alani));
    C->Title().SetCaption(QString::fromUtf8(Baslik));
    C->SetWidth(Genislik);
  }
  GridYazdir->SetDataSource(RxYazdir_S);
  // A double click on the print column chooses or drops that guest.
  GridYazdir->OnDblClick = [this](TObject *) {
    TField *F = GridYazdir->SelectedField();
    // Double clicks on the other columns do nothing, and the test for rows comes before Edit so
    // that an empty dataset is not put into edit mode.
    if (!F || F->FieldName() != QLatin1String("Yazdir") || !RxYazdir->Active() || RxYazdir->IsEmpty())
      return;
    RxYazdir->Edit();
    TField *Y = RxYazdir->FieldByName(QStringLiteral("Yazdir"));
    Y->SetAsBoolean(!Y->AsBoolean());
    RxYazdir->Post();
  };
  CheckTumunuIsaretle = new TCheckBox(this);
  CheckTumunuIsaretle->SetName(QStringLiteral("CheckTumunuIsaretle"));
  CheckTumunuIsaretle->SetParent(PanelYazdir);
  CheckTumunuIsaretle->SetCaption(QStringLiteral("Tümünü İşaretle / Kaldır"));
  CheckTumunuIsaretle->SetBounds(8, 256, 200, 20);
  // Writes the box's state into every row, overriding ticks set one by one, and then returns to
  // the first row.
  CheckTumunuIsaretle->OnClick = [this](TObject *) {
    if (!RxYazdir->Active())
      return;
    const bool Secili = CheckTumunuIsaretle->Checked();
    for (RxYazdir->First(); !RxYazdir->Eof(); RxYazdir->Next()) {
      RxYazdir->Edit();
      RxYazdir->FieldByName(QStringLiteral("Yazdir"))->SetAsBoolean(Secili);
      RxYazdir->Post();
    }
    RxYazdir->First();
  };
  // Has no click handler: it does not touch the rows on display and takes effect when SetRxYazdir
  // next fills them.
  CheckSurekliTumu = new TCheckBox(this);
  CheckSurekliTumu->SetName(QStringLiteral("CheckSurekliTumu"));
  CheckSurekliTumu->SetParent(PanelYazdir);
  CheckSurekliTumu->SetCaption(QStringLiteral("Sürekli Olarak Tümünü Yazdır"));
  CheckSurekliTumu->SetBounds(8, 282, 220, 20);
  btnYazdirTamam = Buton(this, PanelYazdir, "btnYazdirTamam", QStringLiteral("Tamam"), 316, 266, 94);
  // The answer is given in two ways: the modal result closes the window, and YazdirOnay keeps the
  // choice for code that looks at it afterwards. The cancel button does the same with the opposite
  // value.
  btnYazdirTamam->SetModalResult(mrOk);
  btnYazdirTamam->OnClick = [](TObject *) { YazdirOnay = true; };
  btnYazdirVazgec = Buton(this, PanelYazdir, "btnYazdirVazgec", QStringLiteral("Vazgeç"), 418, 266, 94);
  btnYazdirVazgec->SetModalResult(mrCancel);
  btnYazdirVazgec->OnClick = [](TObject *) { YazdirOnay = false; };
}

// ---------------------------------------------------------------------------------------
// The balance of the room owner's account

void TK_RezKF::CariAc() {
  if (!D_Genel || !D_Genel->Ana_DB->Connected())
    return;
  // The display belongs to the stay shown: a stay without an owner's account shows none
  // (not the balance of the stay shown before it).
  for (TCalcEdit *E : {RxCalcBRC, RxCalcALC, RxCalcBKY})
    E->SetValue(0);
  LabelBakiyeDurum->SetCaption(QString());
  // Closed before the key test, so a new stay without a number leaves no rows of the previous stay
  // behind for Cari_QAfterScroll.
  Cari_Q->Close();
  const qint64 Kod = RezKodu();
  if (Kod <= 0)
    return;
  // The inner joins give a row only when the stay has a guest marked ODASAHIBI=1 who has a CARI
  // account. If not, the result is empty and the zeros set above remain. C.BLKODU is listed before
  // M.* on purpose of lookup: MUSTERI has a BLKODU too, and the balance needs the account's. The
  // key is a 64-bit integer, so joining it as text needs no quoting.
  Cari_Q->SQL()->SetText(QStringLiteral("SELECT R.BLRZKODU,R.BLMALISORUMLU,R.SORUMLULUK,C.BLKODU, M.*, C.* "
                                        "FROM REZERVASYON R"
                                        " INNER JOIN REZERVASYON_MUSTERI RM ON RM.ODASAHIBI=1 AND "
                                        "R.BLRZKODU=RM.BLREZERVASYONKODU"
                                        " INNER JOIN MUSTERI M ON RM.BLMUSTERIKODU=M.BLKODU"
                                        " INNER JOIN CARI C ON M.BLKODU=C.BLMUSKODU"
                                        " WHERE R.BLRZKODU=") +
                         QString::number(Kod));
  Cari_Q->Open();
  // Called directly, so the balance is filled as soon as the query is open.
  Cari_QAfterScroll(Cari_Q);
}

void TK_RezKF::Cari_QAfterScroll(TDataSet *) {
  // Without the owner's account the display stays as it is.
  if (!D_Genel || !Cari_Q->Active() || Cari_Q->IsEmpty())
    return;
  // Both keys are handed to RezBakiyeGoster as doubles, which hold whole numbers exactly up to
  // 2^53.
  const double Rez = Cari_Q->FieldByName(QStringLiteral("BLRZKODU"))->AsFloat();
  const double Cari = Cari_Q->FieldByName(QStringLiteral("BLKODU"))->AsFloat();
  if (Cari <= 0)
    return;
  D_Genel->RezBakiyeGoster(D_Genel->Ana_TR, Rez, Cari, RxCalcBRC, RxCalcALC, RxCalcBKY, LabelBakiyeDurum, false);
}

// ---------------------------------------------------------------------------------------
// Small commands

void TK_RezKF::AcentaDoldur() {
  if (!G() || !D_Genel || !D_Genel->Ana_DB->Connected())
    return;
  {
    // Filling the list moves the box's text (the first agency comes up); the stay's agency
    // is no choice of the user's and stays in the field, shown again below.
    const QSignalBlocker Sessiz(DBComboACENTAKODU);
    // Lists active agencies only. AcentaListesiBos names the others when this leaves the box
    // empty.
    G()->StringsVeriAktar(D_Genel->Ana_DB,
                          QStringLiteral("SELECT KISA_ADI FROM ACENTA WHERE ACENTAAKTIF = 1 ORDER BY KISA_ADI"),
                          {&DBComboACENTAKODU->Items()}, false);
  }
  DBComboACENTAKODU->RefreshData();
}

void TK_RezKF::AcentaListesiBos() {
  // Speaks up only when the list is really empty, so it makes sense only after AcentaDoldur has
  // run.
  if (!G() || !D_Genel || !D_Genel->Ana_DB->Connected() || DBComboACENTAKODU->Items().Count() > 0)
    return;
  // Nothing to choose from: the clerk is told why, the agencies kept out of the list named.
  QStringList Pasifler;
  TDkAdQuery Q(nullptr);
  Q.SetConnection(D_Genel->Ana_DB);
  Q.SetTransaction(D_Genel->Ana_TR);
  // COALESCE turns a null flag into 0, so agencies that never had it set are named too. Together
  // with the filter = 1 in AcentaDoldur this covers each agency exactly once.
  Q.SQL()->SetText(QStringLiteral("SELECT KISA_ADI FROM ACENTA WHERE COALESCE(ACENTAAKTIF, 0) <> 1 ORDER BY KISA_ADI"));
  Q.Open();
  // Agencies with a blank name are passed over. If none but those exist, the message is the same
  // as for no agency at all.
  for (; !Q.Eof(); Q.Next())
    if (!Q.Fields()[0]->AsString().trimmed().isEmpty())
      Pasifler << Q.Fields()[0]->AsString().trimmed();
  Q.Close();
  Bilgi(Pasifler.isEmpty()
            ? QStringLiteral("Kayıtlı turizm şirketi bulunmamaktadır.")
            : QStringLiteral("Listelenecek aktif turizm şirketi bulunmamaktadır. \"Şirket Aktif\" seçeneği işaretli "
                             "olmayan şirketler listelenmez: ") +
                  Pasifler.join(QStringLiteral(", ")),
        DBComboACENTAKODU);
}

void TK_RezKF::OzelKodSec(TDkDBBtnEdit *AEdit, const QString &AKolon) {
  Genel::OzelKodSec(this, Rez_Ds, QStringLiteral("REZERVASYON"), AEdit, AKolon, QString());
}
