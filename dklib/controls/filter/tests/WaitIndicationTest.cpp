// The wait indication of the filter action: one wait panel on the busy form however often
// it starts, the shared wait form in its place when there is one, the actions disabled
// meanwhile (hidden ones left alone), the silent abort ending the wait, and the wait form's
// gauge.
#include "dklib/controls/filter/K_FiltreFormU.h"
#include "dklib/core/general/DkGenelU.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "testing/EventLoop.h"
#include "testing/PaintCounter.h"
#include "testing/Screenshot.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>

#include <gtest/gtest.h>

#include <memory>

namespace {

class WaitIndication : public ::testing::Test {
protected:
  void SetUp() override {
    Form = std::make_unique<TForm>();
    Form->SetName(QStringLiteral("F_CariF"));
    Form->resize(640, 420);
    Actions = new TActionList(Form.get());
    Visible = new TAction(Form.get());
    Visible->SetActionList(Actions);
    Hidden = new TAction(Form.get());
    Hidden->SetActionList(Actions);
    Hidden->SetVisible(false);
    HiddenOff = new TAction(Form.get());
    HiddenOff->SetActionList(Actions);
    HiddenOff->SetVisible(false);
    HiddenOff->SetEnabled(false);
    Form->Show();
  }
  int PanelCount() const {
    int N = 0;
    for (int I = 0; I < Form->ComponentCount(); ++I)
      N += Form->Components(I)->Name() == QStringLiteral("PanelFILTRE");
    return N;
  }
  std::unique_ptr<TForm> Form;
  TActionList *Actions;
  TAction *Visible, *Hidden, *HiddenOff;
  TDkGenelCmp Genel;
};

} // namespace

TEST_F(WaitIndication, WithoutAWaitFormOnePanelCoversTheForm) {
  Genel.FFormFiltreBasla(Form.get(), Actions, QString());
  Genel.FFormFiltreBasla(Form.get(), Actions, QStringLiteral("Cariler okunuyor"));
  ASSERT_EQ(PanelCount(), 1);
  auto *Panel = dynamic_cast<TPanelFiltreA *>(Form->FindComponent(QStringLiteral("PanelFILTRE")));
  ASSERT_NE(Panel, nullptr);
  EXPECT_EQ(Panel->Parent(), Form.get());
  EXPECT_EQ(Panel->BoundsRect(), QRect((640 - 300) / 2, (420 - 74) / 2, 300, 74));
  EXPECT_TRUE(Panel->Visible());
  // The first call's message; the label is the form's and fills the panel.
  ASSERT_NE(Panel->Label1(), nullptr);
  EXPECT_EQ(Panel->Label1()->Caption(), QStringLiteral("Lütfen Bekleyiniz..."));
  EXPECT_EQ(Panel->Label1()->Owner(), Form.get());
  EXPECT_EQ(Panel->Label1()->Font().pointSize(), 14);
  EXPECT_FALSE(Form->isEnabled());
  EXPECT_FALSE(Visible->Enabled());
  EXPECT_TRUE(Hidden->Enabled());
  Testing::SaveScreenshot(Form->grab(), QStringLiteral("WaitPanel.png"));

  const int Before = Form->ComponentCount();
  Genel.FFormFiltreBitir(Form.get(), Actions);
  EXPECT_EQ(PanelCount(), 0);
  // The panel went with its label.
  EXPECT_EQ(Form->ComponentCount(), Before - 2);
  EXPECT_TRUE(Form->isEnabled());
  EXPECT_TRUE(Visible->Enabled());
  EXPECT_TRUE(Hidden->Enabled());
  EXPECT_FALSE(HiddenOff->Enabled());
}

TEST_F(WaitIndication, TheSharedWaitFormTakesThePanelsPlace) {
  auto Wait = std::make_unique<TK_FiltreFormF>();
  Genel.K_FiltreForm = Wait.get();
  Genel.FFormFiltreBasla(Form.get(), Actions, QStringLiteral("Rapor hazırlanıyor"));
  EXPECT_EQ(PanelCount(), 0);
  EXPECT_TRUE(Wait->isVisible());
  EXPECT_EQ(Wait->RxLabel1()->Caption(), QStringLiteral("Rapor hazırlanıyor"));
  EXPECT_EQ(Wait->ClientWidth(), 296);
  EXPECT_EQ(Wait->ClientHeight(), 178);
  EXPECT_TRUE(Wait->JvGIFAnimator1()->Animate());
  EXPECT_FALSE(Wait->sGauge1()->isVisible());
  EXPECT_FALSE(Form->isEnabled());
  EXPECT_FALSE(Visible->Enabled());
  // A second start while it shows only changes the message.
  Genel.FFormFiltreBasla(Form.get(), Actions, QStringLiteral("Neredeyse bitti"));
  EXPECT_EQ(Wait->RxLabel1()->Caption(), QStringLiteral("Neredeyse bitti"));

  Wait->GaugeVisibility(true, -5, QStringLiteral("Aktarılıyor"));
  EXPECT_TRUE(Wait->sGauge1()->isVisible());
  EXPECT_FALSE(Wait->JvGIFAnimator1()->Animate());
  EXPECT_FALSE(Wait->JvGIFAnimator1()->isVisible());
  EXPECT_EQ(Wait->sGauge1()->maximum(), 0);
  EXPECT_EQ(Wait->sGauge1()->y(), Wait->JvGIFAnimator1()->Top());
  Wait->GaugeVisibility(true, 40, QStringLiteral("Aktarılıyor"));
  EXPECT_EQ(Wait->sGauge1()->maximum(), 40);
  EXPECT_EQ(Wait->sGauge1()->value(), 0);
  Testing::SaveScreenshot(Wait->grab(), QStringLiteral("WaitForm.png"));
  Wait->GaugeVisibility(false, 0, QString());
  EXPECT_FALSE(Wait->sGauge1()->isVisible());
  EXPECT_TRUE(Wait->JvGIFAnimator1()->Animate());

  Genel.FFormFiltreBitir(Form.get(), Actions);
  EXPECT_FALSE(Wait->isVisible());
  EXPECT_TRUE(Form->isEnabled());
  EXPECT_TRUE(Visible->Enabled());
  Genel.K_FiltreForm = nullptr;
}

TEST_F(WaitIndication, UnderTheWaitFormTheBusyFormKeepsItsPictureAndPaintsOnceAtTheEnd) {
  auto Wait = std::make_unique<TK_FiltreFormF>();
  Genel.K_FiltreForm = Wait.get();
  // A window of its own is disabled as it stands (greyed), its paints go on.
  Genel.FFormFiltreBasla(Form.get(), Actions, QString());
  EXPECT_TRUE(Form->updatesEnabled());
  Genel.FFormFiltreBitir(Form.get(), Actions);
  // A list form inside the main window.
  QMdiArea Ana;
  Ana.resize(900, 600);
  QMdiSubWindow *Alt = Ana.addSubWindow(Form.get());
  Alt->resize(660, 460);
  Alt->show();
  Ana.show();
  auto *Satir = new TLabel(Form.get());
  Satir->SetParent(Form.get());
  Satir->SetCaption(QStringLiteral("Eski satır"));
  Satir->setVisible(true);
  Testing::TPaintCounter Boya(Satir);
  ASSERT_TRUE(Testing::WaitFor([&] { return Boya.Count > 0; }));

  // Neither greyed when the form is disabled nor painted when its rows change meanwhile.
  Boya.Count = 0;
  Genel.FFormFiltreBasla(Form.get(), Actions, QString());
  Satir->SetCaption(QStringLiteral("Yeni satır"));
  Genel.FFormFiltreBasla(Form.get(), Actions, QStringLiteral("Neredeyse bitti"));
  EXPECT_EQ(Boya.Count, 0);
  EXPECT_FALSE(Form->isEnabled());
  EXPECT_TRUE(Wait->isVisible());
  Genel.FFormFiltreBitir(Form.get(), Actions);
  EXPECT_TRUE(Form->isEnabled());
  EXPECT_TRUE(Form->updatesEnabled());
  EXPECT_GE(Boya.Count, 1); // the new rows, painted by the end's pending messages
  Testing::SaveScreenshot(Form->grab(), QStringLiteral("WaitFormEnd.png"));

  // The silent abort thaws the form as the end does.
  Genel.FFormFiltreBasla(Form.get(), Actions, QString());
  EXPECT_FALSE(Form->updatesEnabled());
  EXPECT_THROW(Genel.DkAbort(Form.get(), Actions, nullptr), EAbort);
  EXPECT_TRUE(Form->updatesEnabled());
  EXPECT_TRUE(Form->isEnabled());

  // A form its owner had frozen stays frozen after the wait.
  Form->setUpdatesEnabled(false);
  Genel.FFormFiltreBasla(Form.get(), Actions, QString());
  Genel.FFormFiltreBitir(Form.get(), Actions);
  EXPECT_FALSE(Form->updatesEnabled());
  Form->setUpdatesEnabled(true);
  Genel.K_FiltreForm = nullptr;
  Form->setParent(nullptr); // the fixture frees it
}

TEST_F(WaitIndication, AbsentFormAndActionsAreNoFailure) {
  Genel.FFormFiltreBasla(nullptr, nullptr, QString());
  Genel.FFormFiltreBitir(nullptr, nullptr);
  Genel.FFormFiltreBasla(Form.get(), nullptr, QString());
  EXPECT_EQ(PanelCount(), 1);
  Genel.FFormFiltreBitir(Form.get(), nullptr);
  EXPECT_EQ(PanelCount(), 0);
}

TEST_F(WaitIndication, TheSilentAbortEndsTheWait) {
  Genel.FFormFiltreBasla(Form.get(), Actions, QString());
  ASSERT_EQ(PanelCount(), 1);
  EXPECT_THROW(Genel.DkAbort(Form.get(), Actions, nullptr), EAbort);
  EXPECT_EQ(PanelCount(), 0);
  EXPECT_TRUE(Form->isEnabled());
  EXPECT_TRUE(Visible->Enabled());
}
