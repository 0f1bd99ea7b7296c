// The project-form service's message forms as the callers use them: a question answered in
// the memo and with the buttons, the read-only message after it, and the tabular message.
#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/navigation/DkProjeGenelFormU.h"
#include "dklib/navigation/K_PGFMesajLVU.h"
#include "dklib/navigation/K_PGFMesajU.h"

#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "testing/EventLoop.h"
#include "testing/Keys.h"
#include "testing/ModalWindow.h"
#include "testing/Screenshot.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class MesajForms : public testing::Test {
protected:
  void SetUp() override { Service.SetComponent(&Genel, nullptr, 3, 4, nullptr); }
  TDkGenelCmp Genel;
  TDkProjeGenelForm Service;
};

// Each message form is made at its first use (a start that shows none makes none), is the
// same form at every later use and goes with the service.
TEST(MesajFormService, EachFormIsMadeAtItsFirstUseOnceAndGoesWithTheService) {
  auto Sayi = [](const char *AClass) {
    int N = 0;
    for (QWidget *W : QApplication::topLevelWidgets())
      N += W->inherits(AClass) ? 1 : 0;
    return N;
  };
  QPointer<QWidget> Mesaj, Liste;
  {
    TDkProjeGenelForm Service;
    EXPECT_EQ(Sayi("TK_PGFMesajF"), 0);
    EXPECT_EQ(Sayi("TK_PGFMesajLVF"), 0);
    Mesaj = Service.K_MesajF;
    ASSERT_TRUE(Mesaj);
    EXPECT_EQ(Service.K_MesajF->DkPGF1, &Service);
    EXPECT_EQ(static_cast<TK_PGFMesajF *>(Service.K_MesajF), Mesaj.data());
    EXPECT_EQ(Sayi("TK_PGFMesajF"), 1);
    EXPECT_EQ(Sayi("TK_PGFMesajLVF"), 0) << "the tabular form waits for its own first use";
    Liste = Service.K_MesajLVF;
    ASSERT_TRUE(Liste);
    EXPECT_EQ(Service.K_MesajLVF->DkPGF1, &Service);
  }
  EXPECT_FALSE(Mesaj);
  EXPECT_FALSE(Liste);
}

TEST_F(MesajForms, AQuestionIsAnsweredInTheMemoAndTheNextMessageShowsOnlyTamam) {
  TK_PGFMesajF *F = Service.K_MesajF;
  ASSERT_NE(F, nullptr);
  EXPECT_EQ(F->DkPGF1, &Service);

  // A memo of 200 characters at most: typing 210 keeps 200; Evet answers 6.
  F->MesajAyarla(QStringLiteral("Fatura Kontrolü"), QString(), QStringLiteral("Kaydedilsin mi?"), 0, 200, QString(),
                 QString(), true, true);
  QString Typed;
  bool ReadOnly = true, Question = false, Tamam = true, CloseBox = false;
  Testing::WhenModal<TK_PGFMesajF>([&](TK_PGFMesajF *M) {
    ReadOnly = M->Memo1->ReadOnly();
    Question = M->PanelMESAJ->isVisible();
    Tamam = M->PanelTAMAM->isVisible();
    CloseBox = (M->BorderIcons() & biSystemMenu) != 0;
    Testing::TypeText(M->Memo1, QString(210, QLatin1Char('a')));
    Typed = M->Memo1->Text();
    QTest::mouseClick(M->BtnEVET, Qt::LeftButton);
  });
  EXPECT_EQ(F->ShowModal(), mrYes);
  EXPECT_FALSE(ReadOnly);
  EXPECT_TRUE(Question);
  EXPECT_FALSE(Tamam);
  EXPECT_TRUE(CloseBox);
  EXPECT_EQ(Typed.size(), 200);
  EXPECT_EQ(F->DKFormHeader1->Title(), QStringLiteral("Fatura Kontrolü"));

  // "Evet" disabled and no room in the memo: read-only, no close box, Esc answers 7; the
  // captions given replace "Evet" and "Hayır".
  F->MesajAyarla(QStringLiteral("Soru"), QStringLiteral("Eksik bilgiler"), QString(), 2, 0, QStringLiteral("Devam"),
                 QStringLiteral("Vazgeç"), false, true);
  QString EvetCap, HayirCap;
  Testing::WhenModal<TK_PGFMesajF>([&](TK_PGFMesajF *M) {
    ReadOnly = M->Memo1->ReadOnly();
    CloseBox = (M->BorderIcons() & biSystemMenu) != 0;
    EvetCap = M->BtnEVET->Caption();
    HayirCap = M->BtnHAYIR->Caption();
    Testing::TypeText(M->Memo1, QStringLiteral("x"));
    Typed = M->Memo1->Text();
    QTest::keyClick(M->BtnHAYIR, Qt::Key_Escape);
  });
  EXPECT_EQ(F->ShowModal(), mrNo);
  EXPECT_TRUE(ReadOnly);
  EXPECT_FALSE(CloseBox);
  EXPECT_EQ(Typed, QStringLiteral("Eksik bilgiler"));
  EXPECT_EQ(EvetCap, QStringLiteral("Devam"));
  EXPECT_EQ(HayirCap, QStringLiteral("Vazgeç"));

  // A read-only message after the question: only "Tamam", with the close box; Enter
  // closes and clears the memo.
  F->MesajAyarla(QStringLiteral("Yazdırma durumu: 3 belge bekliyor"));
  QString Shown;
  Testing::WhenModal<TK_PGFMesajF>([&](TK_PGFMesajF *M) {
    Question = M->PanelMESAJ->isVisible();
    Tamam = M->PanelTAMAM->isVisible();
    CloseBox = (M->BorderIcons() & biSystemMenu) != 0;
    ReadOnly = M->Memo1->ReadOnly();
    Shown = M->Memo1->Text();
    EXPECT_FALSE(Testing::SaveScreenshot(M->grab(), QStringLiteral("system_message.png")).isEmpty());
    QTest::keyClick(M->Memo1, Qt::Key_Return);
  });
  F->ShowModal();
  EXPECT_FALSE(Question);
  EXPECT_TRUE(Tamam);
  EXPECT_TRUE(CloseBox);
  EXPECT_TRUE(ReadOnly);
  EXPECT_EQ(Shown, QStringLiteral("Yazdırma durumu: 3 belge bekliyor"));
  EXPECT_EQ(F->DKFormHeader1->Title(), QStringLiteral("Sistem Mesajları"));
  EXPECT_TRUE(F->Memo1->Text().isEmpty());
}

TEST_F(MesajForms, TheTabularMessageNumbersItsRowsUnderTheGivenColumns) {
  TK_PGFMesajLVF *F = Service.K_MesajLVF;
  ASSERT_NE(F, nullptr);
  F->MesajAyarla(QStringLiteral("Oda|Misafir"), QStringLiteral("101|Ali Kaya~102|Ayşe Demir"), QStringLiteral("  "),
                 QStringLiteral("   "), QStringLiteral("|"), QStringLiteral("~"));
  EXPECT_EQ(F->DKFormHeader1->Title(), QStringLiteral("Sistem Mesajları"));
  EXPECT_FALSE(F->PanelMSG->Visible());
  TListView *L = F->JvListView1;
  ASSERT_EQ(L->ColumnCount(), 3);
  EXPECT_EQ(L->ColumnCaption(0), QStringLiteral("#"));
  EXPECT_EQ(L->ColumnCaption(1), QStringLiteral("Oda"));
  EXPECT_EQ(L->ColumnCaption(2), QStringLiteral("Misafir"));
  ASSERT_EQ(L->ItemCount(), 2);
  EXPECT_EQ(L->ItemCaption(0), QStringLiteral("1"));
  EXPECT_EQ(L->SubItems(0), (QStringList{QStringLiteral("101"), QStringLiteral("Ali Kaya")}));
  EXPECT_EQ(L->ItemCaption(1), QStringLiteral("2"));
  EXPECT_EQ(L->SubItems(1), (QStringList{QStringLiteral("102"), QStringLiteral("Ayşe Demir")}));

  // A second message replaces the first; its note shows under the list; Esc closes.
  F->MesajAyarla(QStringLiteral("Hata"), QStringLiteral("Bağlantı yok"), QStringLiteral("Aktarım"),
                 QStringLiteral("Tekrar deneyiniz."), QStringLiteral("|"), QStringLiteral("~"));
  EXPECT_EQ(F->DKFormHeader1->Title(), QStringLiteral("Aktarım"));
  EXPECT_EQ(L->ColumnCount(), 2);
  EXPECT_EQ(L->ItemCount(), 1);
  bool Note = false;
  Testing::WhenModal<TK_PGFMesajLVF>([&](TK_PGFMesajLVF *M) {
    Note = M->PanelMSG->isVisible() && M->LabelMSG->Caption() == QStringLiteral("Tekrar deneyiniz.");
    QTest::keyClick(M->JvListView1, Qt::Key_Escape);
  });
  F->ShowModal();
  EXPECT_TRUE(Note);
}

} // namespace
