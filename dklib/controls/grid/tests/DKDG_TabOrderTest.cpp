// The tab-order dialog: the fields it offers, moving them across and within the order,
// the buttons' states with the custom order on and off, OK writing the order file that
// the grid reads back, Cancel and Esc leaving it, and a read-only grid refusing.
#include "dklib/controls/grid/DKDG_TabOrderU.h"
#include "dklib/controls/grid/tests/GridDialogTestUtil.h"

#include "platform/rtl/CodePage.h"

#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

using namespace GridDialogTest;

namespace {

class TabOrderDialog : public testing::Test {
protected:
  void SetUp() override {
    Genel.LoginUserName = QStringLiteral("AHMET");
    Form = std::make_unique<TGuestF>(nullptr);
    Form->Grid->SetDk_CustomTabOrder(true);
    Form->Grid->SetDkGenel1(&Genel);
    Form->Show();
    ASSERT_TRUE(Testing::WaitFor([&] { return Form->isVisible(); }));
    OrderFile = Form->Grid->GetTabOrderFileName();
  }
  TDkGenelCmp Genel;
  std::unique_ptr<TGuestF> Form;
  QString OrderFile;
};

TEST_F(TabOrderDialog, OrderedFieldsAreSavedAndReadBack) {
  Form->Grid->Columns().Items(2)->SetVisible(false); // SEHIR is not offered
  QStringList Offered, States;
  TModalSteps Steps{On<TDKDG_TabOrderF>([&](TDKDG_TabOrderF *F) {
    Offered = ListItems(F->LstGecerli);
    // Off at first: the group and its buttons are disabled.
    States << QString::number(F->GroupBox1->isEnabled()) + QString::number(F->BtnHepsiniEkle->isEnabled());
    Click(F->ChkOzellestir);
    States << QString::number(F->GroupBox1->isEnabled()) + QString::number(F->BtnHepsiniEkle->isEnabled()) +
                  QString::number(F->BtnEkle->isEnabled());
    // TUTAR and ADI, selected together, go across in list order.
    F->LstGecerli->SetSelected(2, true);
    F->LstGecerli->SetSelected(1, true);
    Click(F->BtnEkle);
    States << ListItems(F->LstSirali).join(QLatin1Char(',')) + QLatin1Char('|') + ListItems(F->LstGecerli).join(QLatin1Char(',')) +
                  QLatin1Char('|') + QString::number(F->LstGecerli->ItemIndex());
    // TUTAR, the last one, one place up.
    F->LstSirali->clearSelection();
    F->LstSirali->SetItemIndex(1);
    F->LstSirali->SetSelected(1, true);
    States << QString::number(F->BtnYukari->isEnabled()) + QString::number(F->BtnAsagi->isEnabled());
    Click(F->BtnYukari);
    States << ListItems(F->LstSirali).join(QLatin1Char(','));
    Testing::SaveScreenshot(F->grab(), QStringLiteral("TabOrderDialog.png"));
    Click(F->BtnTamam);
  })};
  Form->Grid->ExecuteTabOrderDialog();
  EXPECT_TRUE(Steps.Done());
  EXPECT_EQ(Offered, (QStringList{QStringLiteral("BLKODU"), QStringLiteral("ADI"), QStringLiteral("TUTAR"),
                                  QStringLiteral("TARIH")}));
  EXPECT_EQ(States, (QStringList{QStringLiteral("00"), QStringLiteral("110"),
                                 QStringLiteral("ADI,TUTAR|BLKODU,TARIH|1"), QStringLiteral("10"),
                                 QStringLiteral("TUTAR,ADI")}));
  EXPECT_EQ(ReadFileBytes(OrderFile), QByteArray("\xEF\xBB\xBF" "1\r\nTUTAR\r\nADI\r\n"));
  EXPECT_TRUE(Form->Grid->GetIsCustomTabOrder());
  EXPECT_EQ(Form->Grid->TabOrderList().ToStringList(), (QStringList{QStringLiteral("TUTAR"), QStringLiteral("ADI")}));

  // Shown again: the order comes back, its fields are not offered twice; switching the
  // custom order off keeps the fields but writes "0".
  QStringList Again;
  TModalSteps Steps2{On<TDKDG_TabOrderF>([&](TDKDG_TabOrderF *F) {
    Again << ListItems(F->LstSirali).join(QLatin1Char(',')) << ListItems(F->LstGecerli).join(QLatin1Char(','))
          << QString::number(F->ChkOzellestir->Checked());
    Click(F->ChkOzellestir);
    Again << QString::number(F->LstSirali->isEnabled()) + QString::number(F->LstSirali->count());
    Click(F->BtnTamam);
  })};
  Form->Grid->ExecuteTabOrderDialog();
  EXPECT_EQ(Again, (QStringList{QStringLiteral("TUTAR,ADI"), QStringLiteral("BLKODU,TARIH"), QStringLiteral("1"),
                                QStringLiteral("02")}));
  EXPECT_EQ(ReadFileBytes(OrderFile), QByteArray("\xEF\xBB\xBF" "0\r\nTUTAR\r\nADI\r\n"));
  EXPECT_FALSE(Form->Grid->GetIsCustomTabOrder());
}

TEST_F(TabOrderDialog, AllAcrossAndBackAndTheSelectionAfterAMove) {
  QStringList Seen;
  TModalSteps Steps{On<TDKDG_TabOrderF>([&](TDKDG_TabOrderF *F) {
    Click(F->ChkOzellestir);
    Click(F->BtnHepsiniEkle);
    Seen << ListItems(F->LstSirali).join(QLatin1Char(',')) + QLatin1Char('|') +
                QString::number(F->BtnEkle->isEnabled()) + QString::number(F->BtnHepsiniEkle->isEnabled());
    // The last ordered field back: the selection stays on the (new) last item.
    F->LstSirali->clearSelection();
    F->LstSirali->SetSelected(4, true);
    Click(F->BtnCikar);
    Seen << ListItems(F->LstGecerli).join(QLatin1Char(',')) + QLatin1Char('|') +
                QString::number(F->LstSirali->ItemIndex()) + QString::number(F->BtnAsagi->isEnabled());
    Click(F->BtnHepsiniCikar);
    Seen << ListItems(F->LstGecerli).join(QLatin1Char(',')) + QLatin1Char('|') + QString::number(F->LstSirali->count());
    // Esc closes without a change.
    QTest::keyClick(F, Qt::Key_Escape);
  })};
  Form->Grid->ExecuteTabOrderDialog();
  EXPECT_TRUE(Steps.Done());
  EXPECT_EQ(Seen, (QStringList{QStringLiteral("BLKODU,ADI,SEHIR,TUTAR,TARIH|00"), QStringLiteral("TARIH|30"),
                               QStringLiteral("TARIH,BLKODU,ADI,SEHIR,TUTAR|0")}));
  EXPECT_FALSE(QFileInfo::exists(OrderFile));
}

TEST_F(TabOrderDialog, ReadOnlyGridRefuses) {
  Form->Grid->SetReadOnly(true);
  bool Opened = false;
  TModalSteps Steps{On<TDKDG_TabOrderF>([&](TDKDG_TabOrderF *F) {
    Opened = true;
    F->SetModalResult(mrCancel);
  })};
  Form->Grid->ExecuteTabOrderDialog();
  Testing::Settle();
  EXPECT_FALSE(Opened);
}

} // namespace
