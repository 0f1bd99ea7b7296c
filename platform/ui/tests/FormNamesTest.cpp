// Several forms of one class under one owner: the designed name of each form after the
// first becomes "<Name>_1", "<Name>_2" ..., so every one is made and found by its name.
#include "UiTestUtil.h"

#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

namespace {

class TCariKartF : public TForm {
public:
  QString ClassName() const override { return QStringLiteral("TCariKartF"); }
  explicit TCariKartF(TComponent *AOwner) : TForm(AOwner) {
    SetName(QStringLiteral("CariKartF"));
    auto *E = new TEdit(this);
    E->SetName(QStringLiteral("EditAdi"));
  }
};

} // namespace

TEST(FormNames, FormsOfOneClassUnderOneOwnerGetTheFirstFreeNumberedName) {
  TComponent Owner;
  TCariKartF *A = CreateForm<TCariKartF>(&Owner);
  TCariKartF *B = CreateForm<TCariKartF>(&Owner);
  TCariKartF *C = CreateForm<TCariKartF>(&Owner);
  EXPECT_EQ(A->Name(), QStringLiteral("CariKartF"));
  EXPECT_EQ(B->Name(), QStringLiteral("CariKartF_1"));
  EXPECT_EQ(C->Name(), QStringLiteral("CariKartF_2"));
  EXPECT_EQ(B->objectName(), QStringLiteral("CariKartF_1"));
  EXPECT_EQ(Owner.FindComponent(QStringLiteral("cariKARTf_1")), B);
  // The controls of each form keep their own names.
  EXPECT_NE(B->FindComponent(QStringLiteral("EditAdi")), nullptr);

  // A freed form's name is free again; numbers already taken are skipped.
  delete B;
  TCariKartF *D = CreateForm<TCariKartF>(&Owner);
  EXPECT_EQ(D->Name(), QStringLiteral("CariKartF_1"));
  TCariKartF *E = CreateForm<TCariKartF>(&Owner);
  EXPECT_EQ(E->Name(), QStringLiteral("CariKartF_3"));

  // Under another owner, or without one, the designed name stands.
  TComponent Other;
  EXPECT_EQ(CreateForm<TCariKartF>(&Other)->Name(), QStringLiteral("CariKartF"));
  std::unique_ptr<TCariKartF> Free(CreateForm<TCariKartF>(nullptr));
  EXPECT_EQ(Free->Name(), QStringLiteral("CariKartF"));
}

TEST(FormNames, ANameTakenByAnotherKindOfComponentIsAvoidedToo) {
  TComponent Owner;
  auto *Clash = new TComponent(&Owner);
  Clash->SetName(QStringLiteral("CariKartF"));
  TCariKartF *F = CreateForm<TCariKartF>(&Owner);
  EXPECT_EQ(F->Name(), QStringLiteral("CariKartF_1"));
  EXPECT_EQ(Clash->Name(), QStringLiteral("CariKartF"));
}

TEST(FormNames, RenamingAFormOnceItIsCreatedStillRefusesATakenName) {
  TComponent Owner;
  TCariKartF *A = CreateForm<TCariKartF>(&Owner);
  TCariKartF *B = CreateForm<TCariKartF>(&Owner);
  EXPECT_THROW(B->SetName(QStringLiteral("CariKartF")), EComponentError);
  EXPECT_EQ(B->Name(), QStringLiteral("CariKartF_1"));
  B->SetName(QStringLiteral("CariKartIkinci"));
  EXPECT_EQ(B->Name(), QStringLiteral("CariKartIkinci"));
  EXPECT_EQ(A->Name(), QStringLiteral("CariKartF"));
}
