#pragma once
// The data module on a fresh copy of the hotel database, with a general component of its
// own: the information messages and the questions it would show are collected (questions
// are answered with Cevap), and what was committed is read on connections of their own.
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/general/DkGenelU.h"
#include "misafira/shell/D_GenelU.h"
#include "misafira/shell/tests/MesajKaydi.h"
#include "platform/db/ADQuery.h"
#include "testing/DkTestConnection.h"
#include "testing/HotelDatabase.h"

#include <QStringList>
#include <QVariantMap>

#include <gtest/gtest.h>

namespace ShellTest {

class TVeriModuluTesti : public testing::Test, protected TMesajKaydi {
protected:
  void SetUp() override {
    G = new TDkZenvaraGenelCmp(nullptr);
    gDkZenvaraGenel = G;
    G->LoginUserName = QStringLiteral("RESEPSIYON");
    G->ServerDate = EncodeDate(2026, 3, 14) + EncodeTime(9, 26, 53, 0);
    Kaydet(G);
    Yol = Testing::HotelDatabase();
    DM = new TD_Genel(nullptr);
    D_Genel = DM;
    DM->Ana_DB->Params()->Add(QStringLiteral("Database=") + Yol);
    DM->Ana_DB->Params()->Add(QStringLiteral("User_Name=") + Testing::CUser);
    DM->Ana_DB->Params()->Add(QStringLiteral("Password=") + Testing::CPassword);
    DM->Ana_DB->Params()->Add(QStringLiteral("CharacterSet=UTF8"));
  }

  void TearDown() override {
    delete DM;
    D_Genel = nullptr;
    gDkZenvaraGenel = nullptr;
    delete G;
  }

  // A statement on a connection of its own, committed.
  void Calistir(const QString &ASql, const QVariantList &AParams = {}) {
    auto C = Testing::OpenConnection(Yol);
    C->ExecSQL(ASql, AParams);
    C->Commit();
  }
  // The first value of a query on a connection of its own: what is committed.
  Variant Oku(const QString &ASql, const QVariantList &AParams = {}) {
    auto C = Testing::OpenConnection(Yol);
    return C->ExecSQLScalar(ASql, AParams);
  }
  // The first row of a query on a connection of its own, column by column.
  QVariantMap Satir(const QString &ASql) {
    auto C = Testing::OpenConnection(Yol);
    TADQuery Q;
    Q.SetConnection(C.get());
    Q.SQL()->SetText(ASql);
    Q.Open();
    QVariantMap M;
    if (!Q.IsEmpty())
      for (TField *F : Q.Fields())
        M[F->FieldName()] = F->Value();
    return M;
  }
  // The settings row as committed, one column.
  Variant Ayar(const char *AColumn) {
    return Oku(QStringLiteral("SELECT %1 FROM AYAR WHERE BLKODU=1").arg(QString::fromLatin1(AColumn)));
  }

  TDkZenvaraGenelCmp *G = nullptr;
  TD_Genel *DM = nullptr;
  QString Yol;
};

} // namespace ShellTest
