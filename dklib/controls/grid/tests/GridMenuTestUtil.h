#pragma once
// The grid menu on the guests' form: the popup component that makes the program-wide
// settings form, the form with its grid, and the messages of the general component (a
// question is answered Yes).
#include "dklib/controls/grid/DkRxDBGridPopupU.h"
#include "dklib/controls/grid/K_DkRxDBGridGenelU.h"
#include "dklib/controls/grid/tests/GridDialogTestUtil.h"
#include "dklib/core/general/DkGenelU.h"
#include "platform/ui/Menus.h"

#include <gtest/gtest.h>

#include <memory>

namespace GridDialogTest {

class GridMenuTest : public testing::Test {
protected:
  void SetUp() override {
    Genel.LoginUserName = QStringLiteral("AHMET");
    Genel.OnMessageHook = [this](bool &AAccept, DkGenel::TMesajHookType AKind, const QString &AText, int &AResult) {
      AAccept = true;
      Messages << AText;
      if (AKind == DkGenel::mhtMesajYesNo || AKind == DkGenel::mhtMesajOnay)
        AResult = mrYes;
    };
    Popup = std::make_unique<TDkRxDBGridPopup>();
    Popup->SetComponent(&Genel);
    Settings = DkRxDBGridGenelF();
    ASSERT_NE(Settings, nullptr);
    Form = std::make_unique<TGuestF>(nullptr);
    Form->Grid->SetDkGenel1(&Genel);
    Form->Show();
    Grid = Form->Grid;
  }
  void TearDown() override {
    Form.reset();
    Popup.reset();
  }
  // Opens the menu for the grid as a right click does.
  void OpenMenu(TDKRXDBGrid *AGrid) {
    Settings->PopupGrid->SetPopupComponent(AGrid);
    Settings->RefreshMenu();
  }

  TDkGenelCmp Genel;
  std::unique_ptr<TDkRxDBGridPopup> Popup;
  TK_DkRxDBGridGenelF *Settings = nullptr;
  std::unique_ptr<TGuestF> Form;
  TDKRXDBGrid *Grid = nullptr;
  QStringList Messages;
};

} // namespace GridDialogTest
