#pragma once
// A movement the clerk may not change, as he meets it on a card: a key typed into the
// description and the navigator's delete each bring one message (the integration message
// on a row a posting rule wrote, else the message of the missing right), no question comes,
// and the card stays in browse. The caller collects the messages and questions the program
// shows (the front-office card fixture's Mesajlar and Sorular).
#include "platform/db/DataSet.h"
#include "platform/ui/DBCtrls.h"
#include "testing/EventLoop.h"

#include <QStringList>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace MuhasebeTest {

inline const QString CEntegrasyonMesaji =
    QStringLiteral("Entegrasyon Hareketlerinde Düzenleme ve Silme işlemi Yapamazsınız !!..\r\n"
                   "Herhangi bir işlem için Entegrasyon bağlantısını açarak yapınız");

inline void HareketReddiniSina(QWidget *AAciklama, TDataSet *ADs, QWidget *ANavigator, bool AEntegre,
                               QStringList &AMesajlar, QStringList &ASorular) {
  auto Beklenen = [AEntegre](const QString &AMesaj, const char *AYetki) {
    if (AEntegre)
      EXPECT_EQ(AMesaj, CEntegrasyonMesaji);
    else
      EXPECT_TRUE(AMesaj.contains(QString::fromUtf8(AYetki))) << AMesaj.toStdString();
  };
  // A key typed into the description, its window active first.
  AMesajlar.clear();
  QWidget *W = AAciklama->window();
  if (!W->isActiveWindow()) {
    W->activateWindow();
    EXPECT_TRUE(Testing::WaitFor([W] { return W->isActiveWindow(); }));
  }
  AAciklama->setFocus();
  EXPECT_TRUE(Testing::WaitFor([AAciklama] { return AAciklama->hasFocus(); }));
  QTest::keyClick(AAciklama, Qt::Key_X);
  Testing::Settle();
  EXPECT_EQ(ADs->State(), dsBrowse);
  ASSERT_EQ(AMesajlar.size(), 1) << AMesajlar.join('|').toStdString();
  Beklenen(AMesajlar[0], "Kayıt düzenlemek için yetkiniz yok.");
  // The navigator's delete.
  AMesajlar.clear();
  ASorular.clear();
  TNavButton *Sil = nullptr;
  for (auto *B : ANavigator->findChildren<TNavButton *>())
    if (B->Index() == nbDelete)
      Sil = B;
  ASSERT_NE(Sil, nullptr);
  QTest::mouseClick(Sil, Qt::LeftButton);
  Testing::Settle();
  ASSERT_EQ(AMesajlar.size(), 1) << AMesajlar.join('|').toStdString();
  Beklenen(AMesajlar[0], "Kayıt silmek için yetkiniz yok.");
  EXPECT_TRUE(ASorular.isEmpty());
}

} // namespace MuhasebeTest
