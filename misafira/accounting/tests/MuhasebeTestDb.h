#pragma once
// The data module with the accounting rules registered on a fresh copy of the hotel
// database: movements are saved and deleted through its posting datasets as the cards do,
// and what was committed is read back on connections of their own.
#include "misafira/accounting/MuhasebeKurallariU.h"
#include "misafira/shell/tests/ShellTestDb.h"

#include "dklib/core/data/DkAdQueryU.h"
#include "platform/db/Fields.h"

#include <functional>

namespace MuhasebeTest {

class TMuhasebeTesti : public ShellTest::TVeriModuluTesti {
protected:
  void SetUp() override {
    Kurallar = std::make_shared<TMuhasebeKurallariA>();
    MuhasebeKurallariKaydet(Kurallar);
    TVeriModuluTesti::SetUp();
    DM->Ana_DB->Open();
  }
  void TearDown() override {
    TVeriModuluTesti::TearDown();
    MuhasebeKurallariKaydet(nullptr);
    Kurallar.reset();
  }

  // A movement of the module: a new one (AKod 0) or the one with that key, changed by
  // ADegistir and saved; its key.
  qint64 HareketKaydet(qint64 AKod, const std::function<void(TDataSet *)> &ADegistir) {
    TDkAdQuery *Q = DM->CariHrEnt_Ds;
    Q->Close();
    Q->ParamByName(QStringLiteral("PARAM1"))->SetAsLargeInt(AKod > 0 ? AKod : -2);
    Q->Open();
    if (AKod > 0)
      Q->Edit();
    else
      Q->Append();
    ADegistir(Q);
    Q->Post();
    return Q->FieldByName(QStringLiteral("BLKODU"))->AsLargeInt();
  }
  void HareketSil(qint64 AKod) {
    TDkAdQuery *Q = DM->CariHrEnt_Ds;
    Q->Close();
    Q->ParamByName(QStringLiteral("PARAM1"))->SetAsLargeInt(AKod);
    Q->Open();
    Q->Delete();
  }
  static void Yaz(TDataSet *D, const char *AField, const QVariant &AValue) {
    D->FieldByName(QString::fromLatin1(AField))->SetValue(AValue);
  }
  int Say(const QString &ASql) { return Oku(ASql).toInt(); }

  std::shared_ptr<TMuhasebeKurallariA> Kurallar;
};

} // namespace MuhasebeTest
