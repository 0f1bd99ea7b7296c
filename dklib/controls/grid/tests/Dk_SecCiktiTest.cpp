// The list report dialog: the fields on offer, their widths from the grid's columns, moving
// fields across and back, the message without a chosen field, the preview (modal, the
// dataset's controls off meanwhile) and the report's lines.
#include "dklib/controls/grid/Dk_SecCiktiU.h"
#include "dklib/controls/grid/DkGridReportIntf.h"
#include "dklib/controls/grid/tests/GridDialogTestUtil.h"

#include "platform/ui/BalloonHint.h"

#include <QPrintPreviewDialog>
#include <QTest>

#include <gtest/gtest.h>

using namespace GridDialogTest;

namespace {

class SecCikti : public testing::Test {
protected:
  void SetUp() override {
    Genel.BalloonHint = &Balloon;
    Form = std::make_unique<TGuestF>(nullptr);
    Form->Grid->SetDkGenel1(&Genel);
    Form->Show();
    ASSERT_TRUE(Testing::WaitFor([&] { return Form->isVisible(); }));
  }
  TBalloonHint Balloon;
  TDkGenelCmp Genel;
  std::unique_ptr<TGuestF> Form;
};

TEST_F(SecCikti, ChoosingFieldsAndThePreview) {
  Form->Grid->Columns().Items(1)->SetWidth(120);
  Form->Grid->Columns().Delete(4); // TARIH has no column: it keeps its own width
  const int TarihWidth = Form->Table->FieldByName(QStringLiteral("TARIH"))->DisplayWidth();
  Form->Table->Next();
  QStringList Seen;
  bool PreviewShown = false, ControlsOff = false;
  QString Message;
  TModalSteps Steps{On<TDk_SecCiktiF>([&](TDk_SecCiktiF *F) {
                      Seen << ListItems(F->SrcList).join(QLatin1Char(','));
                      Seen << QString::number(F->ExcludeBtn->isEnabled()) + QString::number(F->ExAllBtn->isEnabled());
                      // Nothing chosen yet: the message.
                      Click(F->BtnOnIzleme);
                      Message = Balloon.Description();
                      // Şehir, Adı and Kodu in that order, then Adı back.
                      F->SrcList->SetSelected(2, true);
                      Click(F->IncludeBtn);
                      Seen << QString::number(F->SrcList->ItemIndex());
                      F->SrcList->clearSelection();
                      F->SrcList->SetSelected(0, true);
                      Click(F->IncludeBtn);
                      F->SrcList->clearSelection();
                      F->SrcList->SetSelected(0, true);
                      Click(F->IncludeBtn);
                      Seen << ListItems(F->DstList).join(QLatin1Char(',')) + QLatin1Char('|') +
                                  ListItems(F->SrcList).join(QLatin1Char(','));
                      F->DstList->SetSelected(1, true);
                      Click(F->ExcludeBtn);
                      Seen << ListItems(F->DstList).join(QLatin1Char(',')) + QLatin1Char('|') +
                                  ListItems(F->SrcList).join(QLatin1Char(','));
                      Testing::SaveScreenshot(F->grab(), QStringLiteral("SecCiktiForm.png"));
                      Click(F->BtnOnIzleme);
                    }),
                    On<QPrintPreviewDialog>([&](QPrintPreviewDialog *P) {
                      PreviewShown = true;
                      ControlsOff = Form->Table->ControlsDisabled();
                      P->reject();
                    }),
                    On<TDk_SecCiktiF>([&](TDk_SecCiktiF *F) { QTest::keyClick(F, Qt::Key_Escape); })};
  Form->Grid->SeciliCikti();
  EXPECT_TRUE(Steps.Done());
  // The fields by their columns' captions (TARIH, without a column, by its own label).
  EXPECT_EQ(Seen, (QStringList{QStringLiteral("Adı,Kodu,Şehir,TARIH,Tutar"), QStringLiteral("00"), QStringLiteral("2"),
                               QStringLiteral("Şehir,Adı,Kodu|TARIH,Tutar"), QStringLiteral("Şehir,Kodu|Adı,TARIH,Tutar")}));
  EXPECT_EQ(Message, QStringLiteral("Seçili çıktı için en az 1 alan seçilmelidir"));
  EXPECT_TRUE(PreviewShown);
  EXPECT_TRUE(ControlsOff);
  EXPECT_FALSE(Form->Table->ControlsDisabled());
  // The widths in characters come from the columns in the grid's font.
  const int Avg = QFontMetrics(Form->Grid->font()).averageCharWidth();
  EXPECT_EQ(Form->Table->FieldByName(QStringLiteral("ADI"))->DisplayWidth(), (120 + Avg / 2 - 3) / Avg);
  EXPECT_EQ(Form->Table->FieldByName(QStringLiteral("TARIH"))->DisplayWidth(), TarihWidth);
}

// The fields are offered by the captions the grid shows them under (a field without a
// column by its display label, two fields of one caption told apart by their names); the
// report gets the fields behind the captions chosen.
TEST_F(SecCikti, TheFieldsAreOfferedByTheGridsCaptions) {
  Form->Grid->Columns().Items(4)->Title().SetCaption(QStringLiteral("Şehir"));
  Form->Grid->Columns().Delete(0); // BLKODU has no column: its display label
  Form->Table->FieldByName(QStringLiteral("BLKODU"))->SetDisplayLabel(QStringLiteral("Bilg.Kodu"));
  QStringList Offered, Reported;
  GridReportFactory().ListReport = [&](TDataSet *, const QStringList &AFields) { Reported = AFields; };
  TModalSteps Steps{On<TDk_SecCiktiF>([&](TDk_SecCiktiF *F) {
    Offered = ListItems(F->SrcList);
    for (int I = 0; I < F->SrcList->count(); ++I)
      F->SrcList->SetSelected(I, F->SrcList->item(I)->text() != QStringLiteral("Adı"));
    Click(F->IncludeBtn);
    Click(F->BtnOnIzleme);
    QTest::keyClick(F, Qt::Key_Escape);
  })};
  Form->Grid->SeciliCikti();
  GridReportFactory().ListReport = nullptr;
  EXPECT_TRUE(Steps.Done());
  EXPECT_EQ(Offered.size(), 5);
  for (const char *C : {"Adı", "Bilg.Kodu", "Tutar", "Şehir (SEHIR)", "Şehir (TARIH)"})
    EXPECT_TRUE(Offered.contains(QString::fromUtf8(C))) << C << " in " << Offered.join(',').toStdString();
  Reported.sort();
  EXPECT_EQ(Reported, (QStringList{"BLKODU", "SEHIR", "TARIH", "TUTAR"}));
}

TEST(SecCiktiReport, LinesOfTheListReport) {
  TGuestF Form(nullptr);
  TADMemTable *T = Form.Table;
  T->FieldByName(QStringLiteral("ADI"))->SetDisplayWidth(8);
  T->FieldByName(QStringLiteral("TUTAR"))->SetDisplayWidth(6);
  T->FieldByName(QStringLiteral("ADI"))->SetDisplayLabel(QStringLiteral("Adı"));
  T->SetRecNo(3);
  const QStringList L = Dk_SecCikti::ListReportLines(T, {QStringLiteral("ADI"), QStringLiteral("TUTAR"), QStringLiteral("YOK")});
  ASSERT_EQ(L.size(), 8);
  EXPECT_EQ(L[0], QStringLiteral("Liste"));
  EXPECT_EQ(L[1], QStringLiteral("Adı      TUTAR"));
  // Texts cut to their width, numbers at the right.
  EXPECT_EQ(L[2], QStringLiteral("Ali Veli     10"));
  EXPECT_EQ(L[3], QStringLiteral("Ayşe Kay     20"));
  // The dataset stays where it was.
  EXPECT_EQ(T->RecNo(), 3);
}

} // namespace
