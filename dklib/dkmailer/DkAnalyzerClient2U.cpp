#include "dklib/dkmailer/DkAnalyzerClient2U.h"

#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "dklib/core/general/DkGenelU.h"

#include "platform/db/Fields.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variants.h"

using namespace DkGenel;

namespace {

// Log kinds of the table.
constexpr qint64 CDistinct = 1;
constexpr qint64 CCounter = 2;

const QString CTablo = QStringLiteral("CUSTOMER_LOG");

// The statement's parameters by name, all texts.
void Params(TDkAdQuery *Q, const QString &AName, const QString &AValue, const QString &APrgKodu,
            const QString &AUserName) {
  Q->ParamByName(QStringLiteral("PROPERTY_NAME"))->SetAsString(AName);
  Q->ParamByName(QStringLiteral("PROPERTY_VALUE"))->SetAsString(AValue);
  Q->ParamByName(QStringLiteral("PRGKODU"))->SetAsString(APrgKodu);
  Q->ParamByName(QStringLiteral("USERNAME"))->SetAsString(AUserName);
}

const QString CSameRow = QStringLiteral("PROPERTY_NAME = :PROPERTY_NAME AND PROPERTY_VALUE = :PROPERTY_VALUE AND "
                                        "PRGKODU = :PRGKODU AND USERNAME = :USERNAME");

} // namespace

TDkAnalyzerClient2::TDkAnalyzerClient2(TComponent *AOwner)
    : QObject(nullptr), TComponent(AOwner), EklenmisliserList(std::make_unique<TStringList>()) {
  FCustomerLogM = std::make_unique<TDkMemoryData>();
  FCustomerLogM->FieldDefs().Add(QStringLiteral("PROPERTY_NAME"), ftWideString, 100);
  FCustomerLogM->FieldDefs().Add(QStringLiteral("PROPERTY_VALUE"), ftWideString, 200);
  FCustomerLogM->FieldDefs().Add(QStringLiteral("LOG_TYPE"), ftLargeint);
  FCustomerLogM->FieldDefs().Add(QStringLiteral("UNIQUE_CNT"), ftLargeint);
  FCustomerLogM->CreateDataSet();
}

TDkAnalyzerClient2::~TDkAnalyzerClient2() { Destroying(); }

void TDkAnalyzerClient2::ConnectionGone() { FCustomerLogQ.reset(); }

void TDkAnalyzerClient2::SetComponent(const QString &APrgKodu, TDkGenelCmp *DkGenelCmp, TADConnection *AConnection) {
  FPrgKodu = APrgKodu;
  FDkGenelCmp = DkGenelCmp;
  FConnection = AConnection;
}

int TDkAnalyzerClient2::CollectedCount() const { return FCustomerLogM->RecordCount(); }

void TDkAnalyzerClient2::CreateTable(TDkGenelCmp *ADkGenel, TADConnection *AConnection) {
  if (!ADkGenel || !AConnection || !AConnection->Connected())
    return;
  // The user's own tables (and views) only.
  const QString Ara = ADkGenel->DatabaseType == dbtSQLServer
                          ? QStringLiteral("SELECT COUNT(*) FROM INFORMATION_SCHEMA.TABLES WHERE TABLE_NAME = 'CUSTOMER_LOG'")
                          : QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
                                           "AND RDB$RELATION_NAME = 'CUSTOMER_LOG'");
  if (ADkGenel->SQLCalistir1(AConnection, Ara, 0, true).toInt() > 0)
    return;
  const QString Olustur = ADkGenel->UpdateSQLReplaceStr(QStringLiteral(
      "CREATE TABLE CUSTOMER_LOG (BLKODU BIGINT NOT NULL PRIMARY KEY, LOG_TYPE SMALLINT, "
      "PROPERTY_NAME VARCHAR(100) COLLATE PXW_TURK_CI_AI, PROPERTY_VALUE VARCHAR(200) COLLATE PXW_TURK_CI_AI, "
      "PRGKODU VARCHAR(20) COLLATE PXW_TURK_CI_AI, USERNAME VARCHAR(20) COLLATE PXW_TURK_CI_AI, "
      "KAYIT_TARIHI TIMESTAMP, UNIQUE_CNT BIGINT)"));
  ADkGenel->SQLCalistir1(AConnection, Olustur, 0, true, true);
  ADkGenel->GeneratorSetValue(AConnection, QStringLiteral("ANALYZER_UPDATE_GEN"), QStringLiteral("1"));
}

void TDkAnalyzerClient2::CreateAndOpenTable() {
  CreateTable(FDkGenelCmp, FConnection);
  if (!FDkGenelCmp || !FConnection || !FConnection->Connected())
    return;
  FCustomerLogQ.reset(FDkGenelCmp->QueryCreate(FConnection, QString(), false, FDkGenelCmp));
  FCustomerLogQ->SetCachedUpdates(true);
  FCustomerLogQ->UpdateOptions.UpdateTableName = CTablo;
  FCustomerLogQ->UpdateOptions.KeyFields = QStringLiteral("BLKODU");
  FCustomerLogQ->SQL()->SetText(QStringLiteral("SELECT * FROM CUSTOMER_LOG WHERE 1 = 2"));
  FCustomerLogQ->Open();
}

void TDkAnalyzerClient2::AddLogCounter(const QString &APropertyName, qint64 APropertyValue) {
  if (!FCounter)
    return;
  TDkMemoryData *M = FCustomerLogM.get();
  TField *Name = M->FieldByName(QStringLiteral("PROPERTY_NAME"));
  TField *Value = M->FieldByName(QStringLiteral("PROPERTY_VALUE"));
  TField *Type = M->FieldByName(QStringLiteral("LOG_TYPE"));
  bool Found = false;
  for (M->First(); !M->Eof(); M->Next())
    if (Type->AsLargeInt() == CCounter && Name->AsString() == APropertyName) {
      Found = true;
      break;
    }
  if (Found)
    M->Edit();
  else
    M->Append();
  bool Ok = false;
  const qint64 Previous = Value->AsString().toLongLong(&Ok);
  Type->SetAsLargeInt(CCounter);
  Name->SetAsString(APropertyName);
  Value->SetAsString(QString::number((Ok ? Previous : 0) + APropertyValue));
  M->Post();
  Posted();
}

void TDkAnalyzerClient2::AddLogUnique(DkAnalyzerGenelU::TUniqueType AUniqueType, const QString &APropertyValue) {
  if (!FUnique)
    return;
  AddLogUniqueB(DkAnalyzerGenelU::UniqueTypeName(AUniqueType), APropertyValue, 0);
}

void TDkAnalyzerClient2::AddLogUniqueB(const QString &AUniqueType, const QString &APropertyValue, qint64 AUNIQUE_CNT) {
  if (!FUnique)
    return;
  TDkMemoryData *M = FCustomerLogM.get();
  TField *Name = M->FieldByName(QStringLiteral("PROPERTY_NAME"));
  TField *Value = M->FieldByName(QStringLiteral("PROPERTY_VALUE"));
  TField *Type = M->FieldByName(QStringLiteral("LOG_TYPE"));
  TField *Count = M->FieldByName(QStringLiteral("UNIQUE_CNT"));
  bool Found = false;
  for (M->First(); !M->Eof(); M->Next())
    if (Type->AsLargeInt() == CDistinct && Name->AsString() == AUniqueType && Value->AsString() == APropertyValue) {
      Found = true;
      break;
    }
  if (!Found) {
    M->Append();
    Type->SetAsLargeInt(CDistinct);
    Name->SetAsString(AUniqueType);
    Value->SetAsString(APropertyValue);
    Count->SetAsLargeInt(AUNIQUE_CNT);
  } else if (AUNIQUE_CNT > 0) {
    M->Edit();
    Count->SetAsLargeInt(Count->AsLargeInt() + AUNIQUE_CNT);
  }
  if (M->State() != dsBrowse)
    M->Post();
  Posted();
}

void TDkAnalyzerClient2::Posted() {
  if (CollectedCount() > 20)
    ExportToTable();
}

void TDkAnalyzerClient2::ExportToTable() {
  if (!FDkGenelCmp || !FConnection || !FConnection->Connected() || !FCustomerLogQ)
    return;
  TDkGenelCmp *G = FDkGenelCmp;
  TADConnection *C = FConnection;
  if (!FCustomerLogQ->Active())
    FCustomerLogQ->Open();
  std::unique_ptr<TDkAdQuery> Say(G->QueryCreate(C, QString(), false, G));
  Say->SQL()->SetText(QStringLiteral("SELECT COUNT(*) FROM CUSTOMER_LOG WHERE ") + CSameRow);
  std::unique_ptr<TDkAdQuery> Ekle(G->QueryCreate(C, QString(), false, G));
  Ekle->SQL()->SetText(QStringLiteral("UPDATE CUSTOMER_LOG SET UNIQUE_CNT = COALESCE(UNIQUE_CNT, 0) + :EKLENEN WHERE ") +
                       CSameRow);

  TDkMemoryData *M = FCustomerLogM.get();
  TField *Name = M->FieldByName(QStringLiteral("PROPERTY_NAME"));
  TField *Value = M->FieldByName(QStringLiteral("PROPERTY_VALUE"));
  TField *Type = M->FieldByName(QStringLiteral("LOG_TYPE"));
  TField *Count = M->FieldByName(QStringLiteral("UNIQUE_CNT"));
  for (M->First(); !M->Eof(); M->Next()) {
    const QString N = Name->AsString();
    const QString V = Value->AsString();
    const qint64 Cnt = Count->IsNull() ? 0 : Count->AsLargeInt();
    // 1. A distinct value is written once per program code and user.
    bool New = true;
    if (Type->AsLargeInt() == CDistinct) {
      // Remembered per program code and user: another user's value is a row of its own.
      const QString Pair = (N + QLatin1Char('=') + V + QLatin1Char('\n') + FPrgKodu + QLatin1Char('\n') + FUserName)
                               .toUpper();
      New = EklenmisliserList->IndexOf(Pair) < 0;
      if (New) {
        Say->Close();
        Params(Say.get(), N, V, FPrgKodu, FUserName);
        Say->Open();
        New = Say->Fields()[0]->AsLargeInt() == 0;
        Say->Close();
      }
      EklenmisliserList->Add(Pair);
    }
    // 2. A count is added to the rows there are.
    if (Cnt > 0) {
      Params(Ekle.get(), N, V, FPrgKodu, FUserName);
      Ekle->ParamByName(QStringLiteral("EKLENEN"))->SetAsLargeInt(Cnt);
      Ekle->ExecSQL();
    }
    // 3. A new row (always for a counter).
    if (New) {
      TDkAdQuery *Q = FCustomerLogQ.get();
      const qint64 Kod = G->NewKodu(C, QStringLiteral("CUSTOMER_LOG_GEN"), 1);
      Q->Append();
      Q->FieldByName(QStringLiteral("BLKODU"))->SetAsLargeInt(Kod);
      Q->FieldByName(QStringLiteral("PRGKODU"))->SetAsString(FPrgKodu);
      Q->FieldByName(QStringLiteral("KAYIT_TARIHI"))->SetAsDateTime(G->ServerDate);
      Q->FieldByName(QStringLiteral("LOG_TYPE"))->SetAsInteger(static_cast<int>(Type->AsLargeInt()));
      Q->FieldByName(QStringLiteral("PROPERTY_NAME"))->SetAsString(N);
      Q->FieldByName(QStringLiteral("PROPERTY_VALUE"))->SetAsString(V);
      if (Count->IsNull())
        Q->FieldByName(QStringLiteral("UNIQUE_CNT"))->Clear();
      else
        Q->FieldByName(QStringLiteral("UNIQUE_CNT"))->SetAsLargeInt(Cnt);
      Q->FieldByName(QStringLiteral("USERNAME"))->SetAsString(FUserName);
      Q->Post();
    }
  }
  G->TrsCommitA(C, {FCustomerLogQ.get()}, {}, false);
  M->EmptyDataSet();
}
