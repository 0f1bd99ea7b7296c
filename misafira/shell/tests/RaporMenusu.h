#pragma once
// The report menu that the print buttons drop (the main form's PopupOzelRapor), chosen in
// as the user does once it is up: the item of that caption made the current one, Enter.
#include "misafira/shell/AnaFormU.h"
#include "platform/ui/Menus.h"
#include "testing/EventLoop.h"

#include <QAction>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace ShellTest {

inline void RaporMenusundenSec(const QString &AMadde) {
  QMenu *M = AnaF->PopupOzelRapor->QtMenu();
  ASSERT_TRUE(Testing::WaitFor([M] { return M->isVisible(); }));
  QAction *Bulunan = nullptr;
  for (QAction *A : M->actions())
    if (A->text().remove(QLatin1Char('&')) == AMadde)
      Bulunan = A;
  ASSERT_NE(Bulunan, nullptr) << AMadde.toStdString();
  M->setActiveAction(Bulunan);
  QTest::keyClick(M, Qt::Key_Return);
}

} // namespace ShellTest
