// The program's message dialog: message mode, question mode with its answer length, the
// answers of the buttons and of Esc, and the way back to message mode.
#include "misafira/shell/K_MesajU.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "testing/EventLoop.h"
#include "testing/ModalWindow.h"
#include "testing/Screenshot.h"

#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Shows the dialog modally; AAct acts on it once it is up. Its result.
int Goster(TK_MesajF *F, const std::function<void()> &AAct) {
  Testing::TModalDriver Surucu([&](QWidget *W) {
    if (W != F || !F->isVisible())
      return false;
    AAct();
    return true;
  });
  return F->ShowModal();
}

TEST(K_MesajF, AQuestionTakesItsLengthOfAnswerAndEscSaysNoThenMessageModeComesBack) {
  std::unique_ptr<TK_MesajF> F(new TK_MesajF(nullptr));
  F->MesajAyarla(QStringLiteral("Açıklama Girişi"), QString(), QStringLiteral("Açıklamayı giriniz"), 0, 100,
                 QStringLiteral("Tamam"), QStringLiteral("İptal"));
  EXPECT_TRUE(F->PanelSoru->isVisibleTo(F.get()));
  EXPECT_FALSE(F->PanelTamam->isVisibleTo(F.get()));
  EXPECT_EQ(F->BtnEvet->Caption(), QStringLiteral("Tamam"));
  EXPECT_EQ(F->BtnHayir->Caption(), QStringLiteral("İptal"));
  const QString Uzun(120, QLatin1Char('a'));
  EXPECT_EQ(Goster(F.get(),
                   [&] {
                     QTest::keyClicks(F->Memo1, Uzun);
                     QTest::keyClick(F->Memo1, Qt::Key_Return); // Enter does nothing
                     QTest::keyClick(F->Memo1, Qt::Key_Escape);
                   }),
            mrNo);
  EXPECT_EQ(F->Memo1->toPlainText(), QString(100, QLatin1Char('a')));
  // Closed, it is back in message mode and shows "Tamam" again.
  EXPECT_FALSE(F->SoruModu());
  EXPECT_FALSE(F->PanelSoru->isVisibleTo(F.get()));
  EXPECT_EQ(F->AktifButons, 0);
  // "Evet" answers 6 and keeps the answer.
  F->MesajAyarla(QStringLiteral("Soru"), QStringLiteral("hazır"), QStringLiteral("Devam?"), 1, 0, QString(), QString());
  EXPECT_TRUE(F->Memo1->ReadOnly());
  EXPECT_EQ(F->BtnEvet->Caption(), QStringLiteral("Evet"));
  EXPECT_EQ(Goster(F.get(), [&] { QTest::mouseClick(F->BtnEvet, Qt::LeftButton); }), mrYes);
  EXPECT_EQ(F->Memo1->toPlainText(), QStringLiteral("hazır"));
  // The next message is in message mode; Esc closes it and empties the memo.
  F->MesajAyarla(QStringLiteral("Yedek alındı."));
  EXPECT_FALSE(F->SoruModu());
  EXPECT_TRUE(F->PanelTamam->isVisibleTo(F.get()));
  EXPECT_FALSE(F->PanelSoru->isVisibleTo(F.get()));
  EXPECT_TRUE(F->Memo1->ReadOnly());
  EXPECT_EQ(F->Caption(), QStringLiteral("Sistem Mesajlari"));
  EXPECT_EQ(F->Memo1->toPlainText(), QStringLiteral("Yedek alındı."));
  EXPECT_FALSE(Testing::SaveScreenshot(F->grab(), QStringLiteral("K_Mesaj.png")).isEmpty());
  Goster(F.get(), [&] { QTest::keyClick(F->Memo1, Qt::Key_Escape); });
  EXPECT_TRUE(F->Memo1->toPlainText().isEmpty());
}

} // namespace
