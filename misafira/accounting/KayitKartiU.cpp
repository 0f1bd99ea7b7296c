/*
 * Turns the dataset events of one query into the life cycle its record card follows. The
 * constructor calls Bagla, which installs handlers that run fixed steps (rights, audit columns,
 * commit, rollback, delete question) with the card's optional hooks between them. Hak and the
 * delete question refuse by an Abort in a before-event, so the dataset stops before the record
 * changes. Commit and rollback join Ayrintilar to the main query at the moment of the event, so
 * details may be added to the list after construction.
 */
#include "misafira/accounting/KayitKartiU.h"

#include "dklib/controls/DkDBNavigatorU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/general/DkMessagesU.h"
#include "misafira/frontoffice/KartKontrolleriU.h"
#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/D_GenelU.h"
#include "misafira/shell/GenelU.h"
#include "platform/db/Fields.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Dialogs.h"

bool gOnaySor = true;
qint64 gKartBlKodu = 0;
qint64 gKartBlKodu2 = 0;

namespace {

TDkZenvaraGenelCmp *G() { return gDkZenvaraGenel; }

} // namespace

TKayitKarti::TKayitKarti(TForm *AForm, TDkAdQuery *AQuery, TDkDBNavigator *ANavigator, const QString &AModul,
                         const QString &AKayitTarihi, TKurallar AKurallar)
    : FForm(AForm), FQuery(AQuery), FNavigator(ANavigator), FModul(AModul), FKayitTarihi(AKayitTarihi),
      FKurallar(std::move(AKurallar)) {
  Bagla();
}

// The right's name is the module word plus the suffix: "CARI" with "EKLE" asks for "CARIEKLE".
// Abort is silent, so the dataset operation ends without an error message of its own.
void TKayitKarti::Hak(int ADurum, const char *AEk) const {
  if (G() && !G()->DataSetYetkiKontrol(static_cast<DkGenel::TDsYetkiKontrol>(ADurum),
                                       FModul + QString::fromLatin1(AEk), FNavigator))
    Abort();
}

void TKayitKarti::Bagla() {
  TDkAdQuery *Q = FQuery;
  // An unset hook is skipped, since calling an empty std::function would throw. The handlers hold
  // this lambda by copy because they run long after Bagla has returned. Most of them also hold
  // this, so the frame must live as long as its query can raise events.
  auto Calistir = [](const TAdim &A, TDataSet *D) {
    if (A)
      A(D);
  };
  // 1. Insert: the right, then the audit columns and the card's defaults.
  Q->BeforeInsert = [this, Calistir](TDataSet *D) {
    Hak(DkGenel::dytEkle, "EKLE");
    Calistir(FKurallar.BeforeInsert, D);
  };
  Q->AfterInsert = [this, Calistir](TDataSet *D) {
    // FindField lets a table without these columns pass. They are filled before the hook, so a
    // card's defaults can still overwrite them.
    if (G()) {
      if (TField *F = D->FindField(QStringLiteral("KAYDEDEN")))
        F->SetAsString(G()->LoginUserName);
      if (!FKayitTarihi.isEmpty())
        if (TField *F = D->FindField(FKayitTarihi))
          F->SetAsDateTime(G()->ServerDate);
    }
    Calistir(FKurallar.AfterInsert, D);
  };
  // 2. Edit: a posting rule's row refused first, then the right and the card's refusals,
  // then who changed it and when.
  Q->BeforeEdit = [this, Calistir](TDataSet *D) {
    Calistir(FKurallar.Entegrasyon, D);
    Hak(DkGenel::dytDuzenle, "DUZENLE");
    Calistir(FKurallar.BeforeEdit, D);
  };
  Q->AfterEdit = [](TDataSet *D) {
    if (!G())
      return;
    if (TField *F = D->FindField(QStringLiteral("DEGISTIREN")))
      F->SetAsString(G()->LoginUserName);
    if (TField *F = D->FindField(QStringLiteral("DEGISTIRME_TARIHI")))
      F->SetAsDateTime(G()->ServerDate);
  };
  // 3. Post: the card's checks; then the commit (a failed one leaves the input in edit).
  Q->BeforePost = [this, Calistir](TDataSet *D) { Calistir(FKurallar.BeforePost, D); };
  Q->AfterPost = [this, Calistir](TDataSet *D) {
    // Yenile waits for the commit, so a commit that throws leaves the dependent controls
    // unrefreshed.
    G()->TrsCommitA(D_Genel->Ana_DB, QList<TDataSet *>{D} + Ayrintilar, {});
    Calistir(FKurallar.Yenile, D);
  };
  Q->AfterCancel = [this, Calistir](TDataSet *D) {
    G()->TrsRollbackA(QList<TDataSet *>{D} + Ayrintilar);
    Calistir(FKurallar.Yenile, D);
  };
  // 4. Delete: a posting rule's row (where the card refuses it before the right), the right,
  // the card's refusals, the question, the card's clean-up and log.
  Q->BeforeDelete = [this, Calistir](TDataSet *D) {
    if (FKurallar.EntegrasyonSilmede)
      Calistir(FKurallar.Entegrasyon, D);
    Hak(DkGenel::dytSil, "SILME");
    Calistir(FKurallar.Silinebilir, D);
    // With gOnaySor false the test stops at once and no dialog appears. Any answer but Yes aborts
    // before Siliniyor, so nothing is cleaned up for a record that stays.
    if (gOnaySor && G()->MesajGosterONAY(DkGenel::mtKayitSil, MB_DEFBUTTON2) != mrYes)
      Abort();
    Calistir(FKurallar.Siliniyor, D);
  };
  Q->AfterDelete = [this, Calistir](TDataSet *D) {
    G()->TrsCommitA(D_Genel->Ana_DB, QList<TDataSet *>{D} + Ayrintilar, {});
    Calistir(FKurallar.Yenile, D);
  };
  Q->AfterScroll = [this, Calistir](TDataSet *D) { Calistir(FKurallar.Yenile, D); };
  // 5. Previous and next step through the table by key.
  FNavigator->SetDk_DsPriorNext(true);
}

bool TKayitKarti::Duzenleniyor() const {
  return FQuery->State() == dsEdit || FQuery->State() == dsInsert;
}

bool TKayitKarti::KayitHazir() const {
  if (!G())
    return false;
  if (!FQuery->Active() || FQuery->IsEmpty()) {
    // A first record being typed may still count as an empty table. It falls through to the next
    // check, which asks for the record to be completed.
    if (!Duzenleniyor()) {
      G()->MesajBilgi(G()->_(QStringLiteral("Öncelikle kayıt girişi yapınız.")),
                      static_cast<std::uint16_t>(GenelMesajTipi), FNavigator);
      return false;
    }
  }
  if (Duzenleniyor()) {
    G()->MesajBilgi(G()->_(QStringLiteral("Öncelikle kaydı tamamlayınız.")),
                    static_cast<std::uint16_t>(GenelMesajTipi), FNavigator);
    return false;
  }
  return true;
}

bool TKayitKarti::KapanabilirMi() const {
  try {
    // An EAbort raised during the close question means that the card stays open; other exceptions
    // go on to the caller.
    if (G() && !G()->FormClose_DsKontrol(FQuery))
      return false;
  } catch (const EAbort &) {
    return false;
  }
  return !Duzenleniyor();
}

void TKayitKarti::Kapandi(TCloseAction &Action) {
  Action = caFree;
  KartKontrolleri::AnaFormBalonunuKapat();
}
