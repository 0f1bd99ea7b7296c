/*
 * Books a transfer between two accounts as two or three BANKAHR rows that are saved or rolled back
 * together. BankaSec fills the text and the keys of one side, TransferiUygula checks the inputs,
 * appends the rows to BankaHr_Ds and commits them, and Temizle empties the inputs after a success.
 * The keys, not the texts in the edits, decide which accounts are booked, so both must be set and
 * cleared together. The WM_DEFAULTAYARYUKLE message runs Sifirla, which brings the opening
 * defaults.
 */
#include "misafira/accounting/K_BankaTransferU.h"

#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/general/DkMessagesU.h"
#include "misafira/accounting/BankaHesabiSecU.h"
#include "misafira/frontoffice/KartKontrolleriU.h"
#include "misafira/shell/D_GenelU.h"
#include "misafira/shell/GenelU.h"
#include "platform/db/Fields.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/NewControl.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"

#include <cmath>

using namespace KartKontrolleri;

TK_BankaTransferF *K_BankaTransferF = nullptr;

namespace {

TDkZenvaraGenelCmp *BtDk() { return gDkZenvaraGenel; }
std::uint16_t BtTipi() { return static_cast<std::uint16_t>(GenelMesajTipi); }
TField *BtAlan(TDataSet *D, const char *AAd) { return D->FieldByName(QString::fromLatin1(AAd)); }

} // namespace

TK_BankaTransferF::TK_BankaTransferF(TComponent *AOwner) : TDkFormBaseF(AOwner) {
  SetName(QStringLiteral("K_BankaTransferF"));
  SetCaption(QStringLiteral("Banka Transferi"));
  QFont F(QStringLiteral("Tahoma"));
  F.setPixelSize(11);
  setFont(F);
  SetClientWidth(470);
  SetClientHeight(330);
  // Must come before the handlers below can run: Sifirla and FormShow use the edits created here
  // without testing them for null.
  Olustur();
  BeginLoading();
  EndLoading();
  SetMessageHandler(WM_DEFAULTAYARYUKLE, [this](TMessage &) { Sifirla(); });
  OnShow = [this](TObject *Sender) { FormShow(Sender); };
  OnClose = [this](TObject *Sender, TCloseAction &Action) { FormClose(Sender, Action); };
}

TK_BankaTransferF::~TK_BankaTransferF() {
  // Another form may have been registered in the meantime, so only the registered one clears the
  // global.
  if (K_BankaTransferF == this)
    K_BankaTransferF = nullptr;
}

void TK_BankaTransferF::Olustur() {
  BankaHr_Ds = KartSorgusu(this, "BankaHr_Ds",
                           QStringLiteral("SELECT * FROM BANKAHR WHERE BLKODU=:PARAM1 ORDER BY BLKODU"));

  ActionKS = new TActionList(this);
  ActionKS->SetName(QStringLiteral("ActionKS"));
  TransferiUygulaA = Aksiyon(ActionKS, "TransferiUygula", QStringLiteral("Transferi Uygula"), QString(),
                             [this] { TransferiUygula(); });
  KaynakSec = Aksiyon(ActionKS, "KaynakSec", QStringLiteral("Kaynak Banka"), QStringLiteral("F5"), [this] { BankaSec(true); });
  HedefSec = Aksiyon(ActionKS, "HedefSec", QStringLiteral("Hedef Banka"), QStringLiteral("F6"), [this] { BankaSec(false); });
  Kapat = Aksiyon(ActionKS, "Kapat", QStringLiteral("Kapat"), QStringLiteral("Esc"), [this] { Close(); });

  DkFormHeader1 = Baslik(this, QStringLiteral("Banka Transferi"));
  auto *P = Panel(this, this, "PanelTransfer", alClient, 0);
  const int L = 10, E = 120, D = 30;
  int Y = 10;
  // Writes the label, returns the row's top and moves Y on by 30. The eight rows thus start at 10,
  // 40, 70 and so on up to 220, and Y ends at 250, which puts the buttons at 254.
  const auto Satir = [&](const QString &AEtiket) {
    Etiket(this, P, AEtiket, L, Y, 108);
    const int Ust = Y;
    Y += D;
    return Ust;
  };
  int U = Satir(QStringLiteral("İşlem Tarihi"));
  EditTARIHI = NewControl<TDateEdit>(this, P, "EditTARIHI", E, U, 120, 22);
  U = Satir(QStringLiteral("İşlem Türü"));
  ComboISLEM_TURU = NewControl<TComboBox>(this, P, "ComboISLEM_TURU", E, U, 120, 22);
  ComboISLEM_TURU->SetStyle(csDropDownList);
  // The order of the items counts: TransferiUygula turns index 0 into kind 4 and index 1 into kind
  // 2.
  ComboISLEM_TURU->Items().Assign(QStringList{QStringLiteral("Dekont"), QStringLiteral("Nakit")});
  // Typing is switched off because a typed text would no longer match the keys that BankaSec
  // stores beside it.
  const auto Secici = [&](const char *AAd, int AUst, std::function<void()> ASec) {
    auto *Ed = NewControl<TsComboEdit>(this, P, AAd, E, AUst, 330, 22);
    Ed->SetDirectInput(false);
    Ed->OnButtonClick = [ASec = std::move(ASec)](TObject *) { ASec(); };
    return Ed;
  };
  U = Satir(QStringLiteral("Kaynak Banka"));
  EditKaynakBanka = Secici("EditKaynakBanka", U, [this] { BankaSec(true); });
  U = Satir(QStringLiteral("Hedef Banka"));
  EditHedefBanka = Secici("EditHedefBanka", U, [this] { BankaSec(false); });
  U = Satir(QStringLiteral("Kaynak Tutar"));
  EditTUTAR = NewControl<TCalcEdit>(this, P, "EditTUTAR", E, U, 150, 22);
  U = Satir(QStringLiteral("İşlem Ücreti"));
  EditUCRET = NewControl<TCalcEdit>(this, P, "EditUCRET", E, U, 150, 22);
  U = Satir(QStringLiteral("Özel Kodu"));
  EditOZEL_KODU = Secici("EditOZEL_KODU", U, [this] {
    Genel::OzelKodSec(this, nullptr, QStringLiteral("BANKAHR"), EditOZEL_KODU, QStringLiteral("OZEL_KODU"), QString());
  });
  // The special code is plain text without a key behind it, so here typing is allowed again.
  EditOZEL_KODU->SetDirectInput(true);
  EditOZEL_KODU->SetMaxLength(20);
  U = Satir(QStringLiteral("Açıklama"));
  EditACIKLAMA = NewControl<TEdit>(this, P, "EditACIKLAMA", E, U, 330, 22);
  EditACIKLAMA->SetMaxLength(100);
  btnUygula = Buton(this, P, "btnUygula", QString(), E, Y + 4, 140, 28);
  // The button was made without a caption; it takes caption and click from the action.
  btnUygula->SetAction(TransferiUygulaA);
  btnKapat = Buton(this, P, "btnKapat", QString(), 350, Y + 4, 100, 28);
  btnKapat->SetAction(Kapat);
  EnterIleIlerle(this);
}

void TK_BankaTransferF::Sifirla() {
  EditOZEL_KODU->SetText(QStringLiteral("Banka Transferi"));
  EditACIKLAMA->SetText(QString());
  // Temizle also blanks the date and the kind, so the defaults for these two must be set after it.
  Temizle();
  // ServerDate can carry a time of day; the floor keeps the day alone, for example 45000.75
  // becomes 45000.
  EditTARIHI->SetDate(std::floor(BtDk()->ServerDate));
  ComboISLEM_TURU->SetItemIndex(0);
}

// The special code and the description are left as they are, so they carry over to the next
// transfer; Sifirla resets these two itself.
void TK_BankaTransferF::Temizle() {
  EditTARIHI->SetText(QString());
  ComboISLEM_TURU->SetItemIndex(-1);
  EditKaynakBanka->SetText(QString());
  EditHedefBanka->SetText(QString());
  // Every key goes: a next transfer must not reach the old target with an empty text.
  BlBank1Kodu = BlBank2Kodu = KaynakHesap = HedefHesap = 0;
  EditTUTAR->SetValue(0);
  EditUCRET->SetValue(0);
}

// A search that ends without an account (key 0 or less) leaves the earlier choice of that side as
// it was. Otherwise text, account key and bank key change in one go.
void TK_BankaTransferF::BankaSec(bool AKaynak) {
  const BankaHesabiSec::THesap H = BankaHesabiSec::Sec();
  if (H.Hesap <= 0)
    return;
  (AKaynak ? EditKaynakBanka : EditHedefBanka)->SetText(H.Metin);
  (AKaynak ? KaynakHesap : HedefHesap) = H.Hesap;
  (AKaynak ? BlBank1Kodu : BlBank2Kodu) = H.Banka;
}

bool TK_BankaTransferF::TransferiUygula() {
  TDkZenvaraGenelCmp *G = BtDk();
  // 1. The checks.
  const double Tutar = EditTUTAR->Value(), Ucret = EditUCRET->Value();
  // A blank date becomes 0, which the first check below refuses.
  const TDateTime Tarih = EditTARIHI->IsBlank() ? 0 : EditTARIHI->Date();
  // The first condition that holds is the one reported, so the order matters: with no bank chosen
  // both keys are 0 and equal, yet the user is asked for the source bank first. The fee is not in
  // the table, as a transfer without one is valid.
  const struct {
    bool Sart;
    const char *Mesaj;
    QWidget *Kontrol;
  } Kontroller[] = {
      {!(Tarih > 0), "Lütfen İşlem Tarihini giriniz.", EditTARIHI},
      {ComboISLEM_TURU->ItemIndex() < 0, "Lütfen işlem türünü belirtiniz.", ComboISLEM_TURU},
      {KaynakHesap <= 0, "Kaynak Bankayı belirleyiniz.", EditKaynakBanka},
      {HedefHesap <= 0, "Hedef Bankayı belirleyiniz.", EditHedefBanka},
      {KaynakHesap == HedefHesap, "Kaynak ve Hedef Bankalar aynı olamaz.", EditKaynakBanka},
      {!(Tutar > 0), "Kaynak Tutar belirleyiniz.", EditTUTAR},
  };
  for (const auto &K : Kontroller)
    if (K.Sart) {
      G->MesajBilgi(G->_(QString::fromUtf8(K.Mesaj)), BtTipi(), K.Kontrol);
      return false;
    }
  // 2.-4. The source row, the fee row and the target row, saved together.
  const int Tur = ComboISLEM_TURU->ItemIndex() == 0 ? 4 : 2;
  const QString Aciklama = EditACIKLAMA->Text().trimmed();
  const QString OzelKodu = EditOZEL_KODU->Text().left(20);
  // Taken once, so that all rows of the transfer carry the same time.
  const TDateTime Saat = Time();
  qint64 Transfer = 0;
  // Appends one movement. The first call finds Transfer at 0 and stores its own key there: with
  // keys 501, 502 and 503 all three rows get BLTRSKODU 501. The source row must therefore be the
  // first one written.
  const auto Ekle = [&](qint64 ABanka, qint64 AHesap, double ABorc, double AAlacak, const QString &AAciklama) {
    const qint64 Kod = D_Genel->IslemKodu(QStringLiteral("BANKAHR_GEN"));
    if (Transfer == 0)
      Transfer = Kod;
    BankaHr_Ds->Append();
    BtAlan(BankaHr_Ds, "BLKODU")->SetAsLargeInt(Kod);
    BtAlan(BankaHr_Ds, "BLBNKODU")->SetAsLargeInt(ABanka);
    BtAlan(BankaHr_Ds, "BLHSKODU")->SetAsLargeInt(AHesap);
    BtAlan(BankaHr_Ds, "OZEL_KODU")->SetAsString(OzelKodu);
    BtAlan(BankaHr_Ds, "TARIHI")->SetAsDateTime(Tarih);
    BtAlan(BankaHr_Ds, "VADESI")->SetAsDateTime(Tarih);
    BtAlan(BankaHr_Ds, "ISLEM_TURU")->SetAsInteger(Tur);
    // The edit limits a typed description to 100 characters, but the generated one, a prefix plus
    // the bank's text, can be longer and is cut here.
    BtAlan(BankaHr_Ds, "ACIKLAMA")->SetAsString(AAciklama.left(100));
    BtAlan(BankaHr_Ds, "TUTAR_BORC")->SetAsFloat(ABorc);
    BtAlan(BankaHr_Ds, "TUTAR_ALACAK")->SetAsFloat(AAlacak);
    BtAlan(BankaHr_Ds, "PROVIZYON_TUTARI")->SetAsFloat(0);
    BtAlan(BankaHr_Ds, "SAATI")->SetAsDateTime(Saat);
    BtAlan(BankaHr_Ds, "KARTTIPI")->SetAsInteger(3);
    BtAlan(BankaHr_Ds, "BLTRSKODU")->SetAsLargeInt(Transfer);
    BtAlan(BankaHr_Ds, "KAYDEDEN")->SetAsString(G->LoginUserName);
    BankaHr_Ds->Post();
  };
  // A typed description goes to every row; without one each side names the other bank, and the fee
  // row shares the source's text.
  const QString KaynakAciklama =
      Aciklama.isEmpty() ? QStringLiteral("Hedef Banka : ") + EditHedefBanka->Text() : Aciklama;
  try {
    // The key -2 is meant to match no row: the query is opened just to append to it.
    G->DataSetAcInt(BankaHr_Ds, {QVariant(-2)});
    Ekle(BlBank1Kodu, KaynakHesap, 0, Tutar, KaynakAciklama);
    // The fee is charged on top: an amount of 1000 with a fee of 15 credits the source with 1000
    // and 15, while the target is debited with 1000.
    if (Ucret > 0)
      Ekle(BlBank1Kodu, KaynakHesap, 0, Ucret, KaynakAciklama);
    Ekle(BlBank2Kodu, HedefHesap, Tutar, 0,
         Aciklama.isEmpty() ? QStringLiteral("Kaynak Banka : ") + EditKaynakBanka->Text() : Aciklama);
    G->TrsCommitA(D_Genel->Ana_DB, {BankaHr_Ds}, {});
  } catch (...) {
    // Nothing of the transfer stays: the rows were written in one transaction.
    G->TrsRollbackA({BankaHr_Ds});
    BankaHr_Ds->Close();
    // The error goes on to the caller, and since Temizle has not run, the inputs are still there
    // for another try.
    throw;
  }
  // 5. Done; the next transfer begins anew.
  BankaHr_Ds->Close();
  G->MesajBilgi(G->_(QStringLiteral("Transfer İşlemi tamamlandı.")), 1);
  Temizle();
  return true;
}

void TK_BankaTransferF::FormShow(TObject *) {
  // The amount format is read at each show, so the edits follow the settings in force at that
  // moment.
  EditTUTAR->SetDisplayFormat(TutarFormati);
  EditTUTAR->SetDecimalPlaces(TutarHassasiyeti);
  EditUCRET->SetDisplayFormat(TutarFormati);
  EditUCRET->SetDecimalPlaces(TutarHassasiyeti);
  SetActiveControl(EditTARIHI);
}

void TK_BankaTransferF::FormClose(TObject *, TCloseAction &Action) {
  KartKapandi(this, K_BankaTransferF, Action);
}
