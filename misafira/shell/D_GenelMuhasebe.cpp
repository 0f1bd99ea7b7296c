// The data module's accounting routines: the texts and rules of the posting datasets, the
// key reader and the one commit of an action, and the routines that hand the side rows,
// the cheque postings and the guest account to the accounting library's rules.
#include "misafira/shell/D_GenelU.h"

#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "misafira/shell/GenelU.h"
#include "misafira/shell/MuhasebeKodlariU.h"
#include "platform/db/Fields.h"
#include "platform/db/Params.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"

using namespace DkGenel;

bool gEntegrasyonCalisiyor = false;
double gEntegrasyonTarihi = 0;

namespace {

// The function-local static is built on first use, so rules can be registered even from another
// unit's start-up code. It returns the pointer itself by reference, which lets
// MuhasebeKurallariKaydet replace it.
std::shared_ptr<TMuhasebeKurallari> &Kurallar() {
  static std::shared_ptr<TMuhasebeKurallari> K;
  return K;
}

// The way to the rules for the routines that delegate to them. Until rules are registered it
// throws instead of dereferencing a null pointer, so a BeforePost that needs them stops the save.
TMuhasebeKurallari &KayitliKurallar() {
  if (!Kurallar())
    throw Exception(QStringLiteral("Muhasebe kuralları yüklenmemiş."));
  return *Kurallar();
}

// The callers use the result without a null check, so AName must be a field of the dataset. Names
// are read as Latin-1.
TField *HrAlan(TDataSet *ADataSet, const char *AName) { return ADataSet->FieldByName(QString::fromLatin1(AName)); }

bool HrBos(TDataSet *ADataSet, const char *AName) { return HrAlan(ADataSet, AName)->IsNull(); }

} // namespace

// A later call replaces the earlier rules, and a null pointer makes KayitliKurallar throw again.
// Do not call it from inside a rule: the reference KayitliKurallar hands out does not keep the old
// object alive.
void MuhasebeKurallariKaydet(std::shared_ptr<TMuhasebeKurallari> AKurallar) { Kurallar() = std::move(AKurallar); }

// Has to run before the posting datasets are used, since their keys, default values and commits
// all come from the handlers set here. KasaHrE_Ds gets handlers only; its SQL text is not set
// here.
void TD_Genel::MuhasebeKurallariniKur() {
  // 1. The texts of the posting datasets (each is reopened on its parameter).
  CariHrEnt_Ds->SQL()->SetText(QStringLiteral("SELECT * FROM CARIHR WHERE BLKODU=:PARAM1"));
  BankaHr_Ds->SQL()->SetText(QStringLiteral("SELECT * FROM BANKAHR WHERE BLKODU=:PARAM1 ORDER BY BLKODU"));
  CekSenEnt_Ds->SQL()->SetText(QStringLiteral("SELECT * FROM CEK_SENET WHERE BLKODU=:PARAM1"));
  // PARAM1 is the cheque's key here, not the line's own, so one open brings all lines of a
  // document, in the order of their keys.
  CSDtEnt_Ds->SQL()->SetText(QStringLiteral("SELECT * FROM CEK_SENET_DT WHERE BLCSKODU=:PARAM1 ORDER BY BLKODU"));

  // 2. Their rules.
  const auto Kaydet = [this](TDataSet *D) { MuhasebeKaydet(D); };
  // Kaydet and GeriAl are copied into the handlers and outlive this method. They capture only the
  // module pointer; a local captured by reference would dangle.
  const auto GeriAl = [this](TDataSet *D) { Genel()->TrsRollbackA({D}); };
  CariHrEnt_Ds->AfterInsert = [this](TDataSet *D) { CariHrEnt_DsAfterInsert(D); };
  CariHrEnt_Ds->AfterEdit = [this](TDataSet *D) { CariHrEnt_DsAfterEdit(D); };
  CariHrEnt_Ds->BeforePost = [this](TDataSet *D) { CariHrEnt_DsBeforePost(D); };
  CariHrEnt_Ds->BeforeDelete = [this](TDataSet *D) { CariHrEnt_DsBeforeDelete(D); };
  CariHrEnt_Ds->AfterPost = Kaydet;
  CariHrEnt_Ds->AfterDelete = Kaydet;
  CariHrEnt_Ds->AfterCancel = GeriAl;
  // Code may open this dataset with a statement of its own. Closing it puts the keyed statement
  // back, so that the next open on PARAM1 finds its parameter.
  CariHrEnt_Ds->AfterClose = [this](TDataSet *) {
    const QString Metin = QStringLiteral("SELECT * FROM CARIHR WHERE BLKODU=:PARAM1");
    // Trimmed because the text of a string list can end in a line break, which would make equal
    // statements look different.
    if (CariHrEnt_Ds->SQL()->Text().trimmed() != Metin)
      CariHrEnt_Ds->SQL()->SetText(Metin);
  };
  KasaHrE_Ds->AfterInsert = [this](TDataSet *D) { KasaHrE_DsAfterInsert(D); };
  KasaHrE_Ds->AfterEdit = [this](TDataSet *D) { Muhasebe_DsAfterEdit(D); };
  KasaHrE_Ds->BeforePost = [this](TDataSet *D) { KasaHrE_DsBeforePost(D); };
  KasaHrE_Ds->AfterPost = Kaydet;
  KasaHrE_Ds->AfterDelete = Kaydet;
  KasaHrE_Ds->AfterCancel = GeriAl;
  BankaHr_Ds->AfterInsert = [this](TDataSet *D) { BankaHr_DsAfterInsert(D); };
  BankaHr_Ds->AfterEdit = [this](TDataSet *D) { Muhasebe_DsAfterEdit(D); };
  BankaHr_Ds->BeforePost = [this](TDataSet *D) { BankaHr_DsBeforePost(D); };
  BankaHr_Ds->AfterPost = Kaydet;
  BankaHr_Ds->AfterDelete = Kaydet;
  BankaHr_Ds->AfterCancel = GeriAl;
  CekSenEnt_Ds->AfterInsert = [this](TDataSet *D) { CekSenEnt_DsAfterInsert(D); };
  CekSenEnt_Ds->BeforePost = [this](TDataSet *D) { CekSenEnt_DsBeforePost(D); };
  CekSenEnt_Ds->AfterPost = Kaydet;
  CekSenEnt_Ds->AfterDelete = Kaydet;
  CekSenEnt_Ds->AfterCancel = GeriAl;
  CSDtEnt_Ds->BeforePost = [this](TDataSet *D) { CSDtEnt_DsBeforePost(D); };
  CSDtEnt_Ds->AfterPost = Kaydet;
  CSDtEnt_Ds->AfterDelete = Kaydet;
  CSDtEnt_Ds->AfterCancel = GeriAl;
}

// Draws the next key of a generator: one standing at 41 gives 42, the next call 43. Firebird does
// not take generator steps back on a rollback, so a failed save leaves a gap in the keys.
qint64 TD_Genel::IslemKodu(const QString &AGenerator) {
  // MS SQL Server's sequence procedure commits; there the general component's reader is used.
  if (Genel()->DatabaseType == dbtSQLServer)
    return Genel()->NewKodu(Ana_DB, AGenerator, 1);
  // One statement a generator, kept prepared; its one value comes back as its output
  // parameter (no dataset is opened for it). The generator is read through SP_GEN_ID, as
  // the translation makes of every GEN_ID call, from the procedure itself (the translated
  // GEN_ID read RDB$DATABASE around the procedure's row as well).
  TDkAdQuery *Q =
      KuralSorgusu(QStringLiteral("SELECT GEN_VALUE AS KOD FROM SP_GEN_ID('%1', 1)").arg(AGenerator));
  // The query is reused, so the value of the previous run is cleared first. Otherwise a run that
  // returned nothing would hand out the old key a second time.
  if (TParam *P = Q->FindParam(QStringLiteral("KOD")))
    P->Clear();
  Q->ExecSQL();
  // Looked up again instead of reusing the pointer above, as that search may have found no
  // parameter before the first run.
  TParam *Kod = Q->FindParam(QStringLiteral("KOD"));
  // A missing value must not pass as key 0, so it ends in an exception and the record is not
  // saved.
  if (!Kod || Kod->IsNull())
    throw Exception(QStringLiteral("%1 sayacından yeni numara alınamadı.").arg(AGenerator));
  return Kod->AsLargeInt();
}

// Keeps one query for each exact SQL text. Q refers to the slot in the map, which is null for a
// new text, so the assignment below also stores the query. The data module owns it: callers must
// not free it, and two uses of the same text share one object. Changing values belong in
// parameters, since each new text adds a query that stays.
TDkAdQuery *TD_Genel::KuralSorgusu(const QString &ASql) {
  TDkAdQuery *&Q = FKuralSorgulari[ASql];
  if (!Q) {
    Q = new TDkAdQuery(this);
    Q->SetConnection(Ana_DB);
    Q->SetTransaction(Ana_TR);
    Q->SQL()->SetText(ASql);
  }
  return Q;
}

// Runs after each post and delete of the datasets wired above. The last two arguments turn false
// while MuhasebeIslemiVar reports an open action, so a side row posted within one is treated
// differently from a save on its own.
void TD_Genel::MuhasebeKaydet(TDataSet *DataSet) {
  Genel()->TrsCommitA(Ana_DB, {DataSet}, {}, !MuhasebeIslemiVar(), !MuhasebeIslemiVar());
}

// The names line up by position with CariAlanlari: TARIHI with KAYIT_TARIHI, BLCHKODU with BLKODU,
// GDTUT with BORC, GLTUT with ALACAK. Change the order or length of both lists together.
const QStringList &TD_Genel::KasaAlanlari() {
  static const QStringList L{QStringLiteral("TARIHI"),  QStringLiteral("BLCHKODU"), QStringLiteral("BLCRKODU"),
                             QStringLiteral("ACIKLAMA"), QStringLiteral("GDTUT"),    QStringLiteral("GLTUT"),
                             QStringLiteral("EVRAK_NO"), QStringLiteral("ENTEGRASYON")};
  return L;
}

const QStringList &TD_Genel::CariAlanlari() {
  static const QStringList L{QStringLiteral("KAYIT_TARIHI"), QStringLiteral("BLKODU"), QStringLiteral("BLCRKODU"),
                             QStringLiteral("ACIKLAMA1"),    QStringLiteral("BORC"),   QStringLiteral("ALACAK"),
                             QStringLiteral("EVRAK_NO"),     QStringLiteral("ENTEGRASYON")};
  return L;
}

// Looks for another movement with the same document number. The row's own key is excluded, so
// saving an unchanged record does not report itself. The column is upper-cased by the database and
// the value by FUPEng, so both must fold letters alike for a match.
void TD_Genel::CariHrEvrakNoKontrol(TDataSet *DataSet, QWidget *AKontrol) {
  TDkAdQuery Q(nullptr);
  Q.SetConnection(Ana_DB);
  Q.SetTransaction(Ana_TR);
  Q.SQL()->SetText(QStringLiteral("SELECT FIRST 1 BLKODU FROM CARIHR WHERE BLKODU<>:K AND UPPER(EVRAK_NO)=:E"));
  Q.ParamByName(QStringLiteral("K"))->SetAsLargeInt(DataSet->FieldByName(QStringLiteral("BLKODU"))->AsLargeInt());
  const QString No = DataSet->FieldByName(QStringLiteral("EVRAK_NO"))->AsString();
  Q.ParamByName(QStringLiteral("E"))->SetAsString(TDkGenelCmp::FUPEng(No));
  Q.Open();
  Genel()->MesajBilgiExit(!Q.IsEmpty(),
                          QLatin1Char('"') + No + QLatin1Char('"') +
                              Genel()->_(QStringLiteral(" Evrak No Daha önce Başka Bir Harekete Tanımlanmış !")),
                          static_cast<std::uint16_t>(GenelMesajTipi), AKontrol);
}

void TD_Genel::BankaHrEkle(bool Sil, TDataSet *DS) { KayitliKurallar().BankaHrEkle(*this, Sil, DS); }

void TD_Genel::KasaHareketEkle(TDataSet *DS, qint64 BlChKodu, const QStringList &AKasaAlanlari,
                               const QStringList &ACariAlanlari) {
  KayitliKurallar().KasaHareketEkle(*this, DS, BlChKodu, AKasaAlanlari, ACariAlanlari);
}

// The result matters: CekSenEnt_DsBeforePost turns false into an exception, which keeps the cheque
// from being saved.
bool TD_Genel::EntegrasyonAyarla(TDataSet *Ds, TDataSet *DtDs) {
  return KayitliKurallar().EntegrasyonAyarla(*this, Ds, DtDs);
}

void TD_Genel::CariKartiOlustur(qint64 BlMuskodu) { KayitliKurallar().CariKartiOlustur(*this, BlMuskodu); }

void TD_Genel::CariHrEnt_DsAfterInsert(TDataSet *DataSet) {
  TDkZenvaraGenelCmp *G = Genel();
  HrAlan(DataSet, "KAYIT_TARIHI")->SetAsDateTime(Date());
  HrAlan(DataSet, "KAYIT_SAATI")->SetAsDateTime(G->ServerDate);
  HrAlan(DataSet, "VADE_TARIHI")->SetAsDateTime(Date());
  HrAlan(DataSet, "KAYDEDEN")->SetAsString(G->LoginUserName);
  HrAlan(DataSet, "ISLEM_TURU")->SetAsInteger(1);
}

void TD_Genel::CariHrEnt_DsAfterEdit(TDataSet *DataSet) { Muhasebe_DsAfterEdit(DataSet); }

void TD_Genel::CariHrEnt_DsBeforePost(TDataSet *DataSet) { KayitliKurallar().CariHrEnt_DsBeforePost(*this, DataSet); }

void TD_Genel::CariHrEnt_DsBeforeDelete(TDataSet *DataSet) {
  KayitliKurallar().CariHrEnt_DsBeforeDelete(*this, DataSet);
}

// Sets only starting values. The key is left to BeforePost, so an entry that is cancelled uses up
// no number.
void TD_Genel::KasaHrE_DsAfterInsert(TDataSet *DataSet) {
  TDkZenvaraGenelCmp *G = Genel();
  HrAlan(DataSet, "KAYDEDEN")->SetAsString(G->LoginUserName);
  HrAlan(DataSet, "TARIHI")->SetAsDateTime(G->ServerDate);
  HrAlan(DataSet, "SAATI")->SetAsDateTime(G->ServerDate);
}

void TD_Genel::KasaHrE_DsBeforePost(TDataSet *DataSet) {
  TField *Kod = HrAlan(DataSet, "BLKODU");
  // Only a missing key is drawn; an edited row keeps its own.
  if (Kod->IsNull())
    Kod->SetAsLargeInt(IslemKodu(QStringLiteral("KASAHR_GEN")));
  // A row linked to an account movement is marked with CARIHR as its source, unless a source is
  // already entered.
  if (Trim(HrAlan(DataSet, "ENTEGRASYON")->AsString()).isEmpty() && !HrBos(DataSet, "BLCHKODU"))
    HrAlan(DataSet, "ENTEGRASYON")->SetAsString(QStringLiteral("CARIHR"));
  // The number is built from the key, so the key step must come first. Only an insert is numbered:
  // a number blanked during an edit stays blank.
  if (DataSet->State() == dsInsert && Trim(HrAlan(DataSet, "EVRAK_NO")->AsString()).isEmpty())
    HrAlan(DataSet, "EVRAK_NO")->SetAsString(MuhasebeKodlari::KasaHrEvrakNo(Kod->AsLargeInt()));
}

void TD_Genel::BankaHr_DsAfterInsert(TDataSet *DataSet) {
  TDkZenvaraGenelCmp *G = Genel();
  HrAlan(DataSet, "KAYDEDEN")->SetAsString(G->LoginUserName);
  HrAlan(DataSet, "TARIHI")->SetAsDateTime(G->ServerDate);
  HrAlan(DataSet, "SAATI")->SetAsDateTime(G->ServerDate);
}

// Fills only the key; unlike a cash row, a bank row gets no document number here.
void TD_Genel::BankaHr_DsBeforePost(TDataSet *DataSet) {
  TField *Kod = HrAlan(DataSet, "BLKODU");
  if (Kod->IsNull())
    Kod->SetAsLargeInt(IslemKodu(QStringLiteral("BANKAHR_GEN")));
}

void TD_Genel::CekSenEnt_DsAfterInsert(TDataSet *DataSet) {
  TDkZenvaraGenelCmp *G = Genel();
  HrAlan(DataSet, "KAYDEDEN")->SetAsString(G->LoginUserName);
  HrAlan(DataSet, "TARIHI")->SetAsDateTime(G->ServerDate);
  HrAlan(DataSet, "PROTESTO_OLDU")->SetAsString(QStringLiteral("0"));
}

void TD_Genel::CekSenEnt_DsBeforePost(TDataSet *DataSet) {
  // 1. The key and, on insert, the document number.
  TField *Kod = HrAlan(DataSet, "BLKODU");
  if (Kod->IsNull())
    Kod->SetAsLargeInt(IslemKodu(QStringLiteral("CEK_SENET_GEN")));
  if (DataSet->State() == dsInsert && Trim(HrAlan(DataSet, "EVRAK_NO")->AsString()).isEmpty())
    HrAlan(DataSet, "EVRAK_NO")->SetAsString(MuhasebeKodlari::CekSenetEvrakNo(Kod->AsLargeInt()));
  // 2. The postings, written with the document and committed by its save.
  TMuhasebeIslemi Islem(*this);
  // The rules may post side rows, whose AfterPost calls MuhasebeKaydet, so Islem must live across
  // this call. It is gone once this handler returns, before the cheque's own AfterPost runs. The
  // exception leaves the cheque unsaved.
  if (!EntegrasyonAyarla(DataSet, CSDtEnt_Ds))
    throw Exception(QStringLiteral("Entegrasyon tamamlanamadi."));
}

void TD_Genel::CSDtEnt_DsBeforePost(TDataSet *DataSet) {
  TField *Kod = HrAlan(DataSet, "BLKODU");
  if (Kod->IsNull())
    Kod->SetAsLargeInt(IslemKodu(QStringLiteral("CEK_SENET_DT_GEN")));
  // A line without a document takes the key of the open cheque. The cheque draws that key in its
  // own BeforePost, so it must have been through it before its lines are posted.
  if (HrBos(DataSet, "BLCSKODU") && CekSenEnt_Ds->Active())
    HrAlan(DataSet, "BLCSKODU")->SetAsLargeInt(HrAlan(CekSenEnt_Ds, "BLKODU")->AsLargeInt());
}

// Shared by the account, cash and bank movements. It stamps the row when editing starts, not when
// it is saved, so DEGISTIRME_TARIHI holds the start of the edit.
void TD_Genel::Muhasebe_DsAfterEdit(TDataSet *DataSet) {
  TDkZenvaraGenelCmp *G = Genel();
  HrAlan(DataSet, "DEGISTIREN")->SetAsString(G->LoginUserName);
  HrAlan(DataSet, "DEGISTIRME_TARIHI")->SetAsDateTime(G->ServerDate);
}
