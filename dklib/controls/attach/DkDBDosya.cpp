/*
 * Keeps files and pictures as database rows and reads, counts and deletes them by owner key, over
 * a private connection and transaction that must be pointed at a database before the other calls.
 * Two long-lived queries share one statement: the record query serves adding and picture reading,
 * the filter query serves lookups, so moving one leaves the other's rows alone. Lookups by a row's
 * own number go through short-lived queries instead. Compression, key generation and SQL execution
 * are delegated to the general component, which each operation fetches through Genel().
 */
#include "dklib/controls/attach/DkDBDosya.h"

#include "dklib/controls/attach/DkDBDosyaKayitU.h"
#include "dklib/controls/attach/DkImageCrop.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "platform/db/ADConnection.h"
#include "platform/db/Fields.h"
#include "platform/db/IBDatabase.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/vcl/Application.h"

#include <memory>

TDkDBResDosya *gDkDBResDosya = nullptr;

const QString TDkDBResDosya::KayitSQL = QStringLiteral("SELECT * FROM DOSYA WHERE  BAGKODU=:P1");

namespace {

// A target of neither type, or a null one, fails both casts and is left as it is.
void ClearPicture(TComponent *AImage) {
  if (auto *Image = dynamic_cast<TImage *>(AImage))
    Image->SetPicture(QPixmap());
  else if (auto *Graphic = dynamic_cast<IDkGraphicTarget *>(AImage))
    Graphic->AssignGraphic(QImage());
}

// The result is null when FILEDATA is not a blob field; the field belongs to the dataset and reads
// whatever row that stands on.
TBlobField *FileData(TDataSet *ADataSet) {
  return dynamic_cast<TBlobField *>(ADataSet->FieldByName(QStringLiteral("FILEDATA")));
}

} // namespace

TDkDBResDosya::TDkDBResDosya(TComponent *AOwner)
    : TComponent(AOwner), FAdConnection(std::make_unique<TDkAdConnection>()),
      FTransaction(std::make_unique<TADTransaction>()) {
  FAdConnection->LoginPrompt = false;
  FAdConnection->SetTransaction(FTransaction.get());
  FKayitQuery = std::make_unique<TDkAdQuery>();
  FKayitQuery->SetName(QStringLiteral("KayitQuery"));
  FKayitQuery->SetConnection(FAdConnection.get());
  FKayitQuery->SetTransaction(FTransaction.get());
  FKayitQuery->SQL()->SetText(KayitSQL);
  // The hook captures this store, so the query must not outlive it; the destructor releases the
  // query first.
  FKayitQuery->BeforePost = [this](TDataSet *D) { BeforePostKayit(D); };
  // The filter query stays with the application object when the store goes.
  FFiltreQuery = new TDkAdQuery(Application);
  FFiltreQuery->SetConnection(FAdConnection.get());
  FFiltreQuery->SetTransaction(FTransaction.get());
  FFiltreQuery->SQL()->SetText(KayitSQL);
}

// Order matters here: the queries let go of the connection before it closes, and the connection
// drops its pointer to the transaction before the transaction is destroyed.
TDkDBResDosya::~TDkDBResDosya() {
  FKayitQuery.reset();
  if (FFiltreQuery) {
    // Kept by the application object, but it must not reach the connection that goes now.
    FFiltreQuery->Close();
    FFiltreQuery->SetConnection(nullptr);
    FFiltreQuery->SetTransaction(nullptr);
    if (!Application)
      delete FFiltreQuery;
  }
  // An exception leaving a destructor would end the program, so a failed close is swallowed and
  // the remaining release steps still run.
  try {
    FAdConnection->Close();
  } catch (const std::exception &) {
  }
  FAdConnection->SetTransaction(nullptr);
  FTransaction.reset();
  FAdConnection.reset();
}

// The component set on this store wins over the program-wide one. With neither present it throws,
// so callers can use the result without a null test.
TDkGenelCmp *TDkDBResDosya::Genel() const {
  TDkGenelCmp *G = FDkGenel;
  if (!G)
    G = gDkGenelCmp;
  if (!G)
    throw Exception(QStringLiteral("TDkDBResDosya: no general component"));
  return G;
}

void TDkDBResDosya::Open(TDkAdConnection *SourceDB, TDkGenelCmp *ADkGenel, const QString &DatabaseName,
                         bool Connected) {
  FDkGenel = ADkGenel;
  Genel()->ConnectDatabase(SourceDB, FAdConnection.get(), DatabaseName, Connected);
}

void TDkDBResDosya::ReOpen() {
  FAdConnection->Close();
  FAdConnection->Open();
}

void TDkDBResDosya::Close() { FAdConnection->Close(); }

// A BLKODU that is already filled is kept, so posting an edited row does not renumber it. Both
// generator name and transaction are needed for the first branch: a name with a null transaction
// still takes its number from DOSYA_GEN.
void TDkDBResDosya::BeforePostKayit(TDataSet *ADataSet) {
  TField *Kod = ADataSet->FieldByName(QStringLiteral("BLKODU"));
  if (!Kod->IsNull())
    return;
  if (!FPhysGenName.isEmpty() && FIBNewKoduTr)
    Genel()->NewKoduFieldIB(FIBNewKoduTr, Kod, FPhysGenName);
  else
    Genel()->NewKoduField(FAdConnection.get(), Kod, QStringLiteral("DOSYA_GEN"));
}

void TDkDBResDosya::DosyaEkle(const QString &FileName, const QString &BagKodu, int MaxFileSize,
                              const QString &PhysGenName, TIBTransaction *IBNewKoduTr) {
  // 1. What the before-post rule uses.
  FPhysGenName = PhysGenName;
  // The raw pointer stays here after the call returns and is used by later posts through the
  // record query, so the transaction must live until another DosyaEkle replaces it.
  FIBNewKoduTr = IBNewKoduTr;
  TDkGenelCmp *G = Genel();
  // 2. The crop offer.
  QString Stored = FileName;
  // Stored starts as FileName, so the original file is added when cropping is off or the dialog
  // leaves Stored unchanged.
  if (DoCropImage) {
    TDkImageCrop Crop;
    Crop.SetDkGenel(G);
    Crop.Execute(FileName, Stored);
  }
  // 3. Open and empty.
  if (!FKayitQuery->Active())
    G->DataSetAcInt(FKayitQuery.get(), {QStringLiteral("NULLVALUE")});
  // 4. The file.
  G->GDBAddEditFile(Stored, BagKodu, FileData(FKayitQuery.get()), true, MaxFileSize, true, QString(),
                    ImageMaxWidth, true);
  // 5.
  G->TrsCommit(FAdConnection.get());
}

void TDkDBResDosya::DosyaSil(const QString &BagKodu) {
  // Detail rows go first because their delete finds them through the DOSYA rows of this key; once
  // those were gone the subquery would match nothing and the details would stay behind.
  DosyaDetaySil(BagKodu, 0);
  Genel()->SQLCalistir1(FAdConnection.get(), QStringLiteral("DELETE FROM DOSYA WHERE BAGKODU=") + QuotedStr(BagKodu),
                        0);
}

// A positive ABlKodu decides alone and the key is ignored: ("CARI15", 42) deletes where
// BLMASKODU=42, while ("CARI15", 0) deletes the details of every file under CARI15.
void TDkDBResDosya::DosyaDetaySil(const QString &ABagKodu, qint64 ABlKodu) {
  const QString Sql =
      ABlKodu > 0 ? QStringLiteral("DELETE FROM DOSYA_DETAY WHERE BLMASKODU=%1").arg(ABlKodu)
                  : QStringLiteral("DELETE FROM DOSYA_DETAY WHERE BLMASKODU IN (SELECT BLKODU FROM DOSYA WHERE "
                                   "BAGKODU=%1)")
                        .arg(QuotedStr(ABagKodu));
  Genel()->SQLCalistir1(FAdConnection.get(), Sql, 0);
}

void TDkDBResDosya::DosyaDetayEkle(TStrings *ASQL) {
  if (ASQL)
    Genel()->SQLCalistir1(FAdConnection.get(), ASQL->Text(), 0, false, true);
}

// The caller owns the query and must drop it before the store goes, since it points at the store's
// connection and transaction.
std::unique_ptr<TDkAdQuery> TDkDBResDosya::OpenOnKey(const QString &ASql, qint64 AKey) {
  auto Q = std::make_unique<TDkAdQuery>();
  Q->SetConnection(FAdConnection.get());
  Q->SetTransaction(FTransaction.get());
  Q->SQL()->SetText(ASql);
  Genel()->DataSetAcInt(Q.get(), {AKey});
  return Q;
}

void TDkDBResDosya::DosyaDetayList(qint64 ABlKodu, TStrings *AList) {
  const auto Q = OpenOnKey(QStringLiteral("SELECT DETAY_KODU FROM DOSYA_DETAY WHERE BLMASKODU=:P1 ORDER BY BLKODU"),
                           ABlKodu);
  for (Q->First(); !Q->Eof(); Q->Next())
    AList->Add(Q->Fields()[0]->AsString());
}

// Works on the dataset's current row, so the caller positions it first.
void TDkDBResDosya::LoadOrClear(TDataSet *ADataSet, bool ALoad, TComponent *AImage) {
  if (ALoad)
    Genel()->GDBFileLoad(ADataSet->FieldByName(QStringLiteral("DOSYAADI"))->AsString(), AImage, FileData(ADataSet),
                         false, false, QString());
  else
    ClearPicture(AImage);
}

// Leaves the record query open on this key. The result reports the row count test, not whether the
// picture could be loaded.
bool TDkDBResDosya::ResimOku(const QString &BagKodu, TComponent *Image) {
  Genel()->DataSetAcInt(FKayitQuery.get(), {BagKodu});
  const bool One = FKayitQuery->RecordCount() == 1;
  LoadOrClear(FKayitQuery.get(), One, Image);
  return One;
}

bool TDkDBResDosya::ResimOku2(qint64 BlKodu, TComponent *Image) {
  const auto Q = OpenOnKey(QStringLiteral("SELECT * FROM DOSYA WHERE BLKODU=:P1"), BlKodu);
  const bool Found = !Q->IsEmpty();
  LoadOrClear(Q.get(), Found, Image);
  return Found;
}

// Case counts: a file "a.JPG" is not found by ".jpg". Adi is fetched once and follows the cursor,
// and returning at the match keeps the row that was loaded current.
bool TDkDBResDosya::ResimOku3(const QString &BagKodu, TComponent *Image, const QStringList &Extensions) {
  Genel()->DataSetAcInt(FKayitQuery.get(), {BagKodu});
  TField *Adi = FKayitQuery->FieldByName(QStringLiteral("DOSYAADI"));
  for (FKayitQuery->First(); !FKayitQuery->Eof(); FKayitQuery->Next())
    if (Extensions.contains(ExtractFileExt(Adi->AsString()), Qt::CaseSensitive)) {
      LoadOrClear(FKayitQuery.get(), true, Image);
      return true;
    }
  ClearPicture(Image);
  return false;
}

// The emptiness test runs only after a successful opening; the query stays on the rows found, for
// callers that read them through FiltreQuery().
bool TDkDBResDosya::FiltreKonumlan(const QString &BagKodu) {
  return Genel()->DataSetAcInt(FFiltreQuery, {BagKodu}) && !FFiltreQuery->IsEmpty();
}

int TDkDBResDosya::GetRecordCount(const QString &BagKodu) {
  return Genel()
      ->SQLCalistir1(FAdConnection.get(), QStringLiteral("SELECT COUNT(*) FROM DOSYA WHERE BAGKODU=") + QuotedStr(BagKodu),
                     0, true)
      .toInt();
}

void TDkDBResDosya::ExecuteKayitForm(const QString &KayitCaption, const QString &MasterTip, qint64 MasterKod,
                                     bool YEkleme, bool YDuzenleme, bool YSilme, TImageList *ImageList,
                                     int KapatIconIndex, bool WEBdeGrns, TNotifyEvent ARunShowEvent,
                                     const QString &AVaryantKodu) {
  Q_UNUSED(ImageList);
  Q_UNUSED(KapatIconIndex);
  // The form is created with the application as owner but destroyed here when the modal loop ends,
  // so results must be left in the store, not in the form.
  std::unique_ptr<TDkDBDosyaKayitF> Form(CreateForm<TDkDBDosyaKayitF>(Application));
  Form->Setup(this, KayitCaption, MasterTip, MasterKod, YEkleme, YDuzenleme, YSilme, WEBdeGrns,
              std::move(ARunShowEvent), AVaryantKodu);
  Form->ShowModal();
}
