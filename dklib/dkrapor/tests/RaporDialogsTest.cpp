// The designer's report dialogs, worked through their own controls.
#include "dklib/dkrapor/FaturaAyarU.h"
#include "dklib/dkrapor/K_EtiketU.h"
#include "dklib/dkrapor/MailSorU.h"
#include "dklib/dkrapor/ParametreEditorU.h"
#include "dklib/dkrapor/PrintOptU.h"
#include "dklib/dkrapor/files/DkrpModelU.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"
#include "testing/EventLoop.h"
#include "testing/ModalWindow.h"
#include "testing/QtPrinters.h"
#include "testing/Screenshot.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {
// Types a value into a number edit as the user does: once the edit has the focus (its
// dialog active; a loaded machine shows it later), select all, type.
void TypeNumber(TCalcEdit *AEdit, const QString &AText) {
  // The number edit may be built around an inner line edit. In that case the inner one takes the
  // focus and the keys; otherwise the control itself does.
  QLineEdit *E = AEdit->findChild<QLineEdit *>();
  QWidget *Target = E ? static_cast<QWidget *>(E) : AEdit;
  // A widget can hold the focus only in the active window, so the window is activated first.
  Target->activateWindow();
  Target->setFocus();
  EXPECT_TRUE(Testing::WaitFor([Target] { return Target->hasFocus(); }, 10000))
      << "the edit never got the focus";
  // Selecting everything makes the typed text replace the old value: typing 40 over 35 gives 40,
  // not 3540.
  QTest::keyClick(Target, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(Target, AText);
}
// Finds a dialog's button by its object name, and gives null when the form has no such button.
TButton *ButtonOf(QWidget *AForm, const char *AName) {
  return AForm->findChild<TButton *>(QString::fromLatin1(AName));
}
} // namespace

TEST(FaturaAyar, ATextPageCountsOneMovementALine) {
  // Form owns the report and is declared before the dialog, so the dialog is destroyed first and
  // never outlives the report it works on.
  TComponent Form;
  auto *Z = new TZReport(&Form);
  Z->SetPageHeight(66);
  Z->Margins()->SetTop(1);
  Z->Margins()->SetBottom(1);
  Z->SetHint(QStringLiteral("HAREKETBASLANGIC=16\r\nHAREKETALANIYUKSEKLIK=35\r\nHAREKETSAYISI=35"));
  const char *Types[] = {"zbtColumnHeader", "zbtDetail", "zbtPageFooter"};
  QList<TZRBand *> Bands;
  for (const char *T : Types) {
    auto *B = new TZRBand(Z);
    // Drops the three letters "zbt": the band of type "zbtDetail" is named "Detail".
    B->SetName(QString::fromLatin1(T).mid(3));
    B->SetBandType(QString::fromLatin1(T));
    Bands.append(B);
  }
  TFaturaAyarF F(Z);
  EXPECT_EQ(F.Caption(), QStringLiteral("Fatura - Fiş Ayarları"));
  bool CountHidden = false;
  // Must be set up before ShowModal, which blocks until the dialog closes; the lambda runs while
  // the dialog is open.
  Testing::WhenModal<TFaturaAyarF>([&](TFaturaAyarF *D) {
    CountHidden = !D->EdtHareketSayisi->isVisible();
    Testing::SaveScreenshot(D->grab(), QStringLiteral("fatura_ayar.png"));
    // Only the area's height is typed. The count is hidden on this kind of page and follows it, so
    // both values end as 40 in FSonuc.
    TypeNumber(D->EdtHareketAlani, QStringLiteral("40"));
    QTest::mouseClick(ButtonOf(D, "BtnTamam"), Qt::LeftButton);
  });
  EXPECT_EQ(F.ShowModal(), mrOk);
  EXPECT_TRUE(CountHidden);
  EXPECT_EQ(F.FSonuc, QStringLiteral("HAREKETBASLANGIC=16\r\nHAREKETALANIYUKSEKLIK=40\r\nHAREKETSAYISI=40"));
  // The start line less the top margin: 16 - 1 = 15.
  EXPECT_EQ(Bands[0]->Height(), 15);
  EXPECT_EQ(Bands[1]->Height(), 40);
  // The footer takes the rest of the page: 66 lines less 15, 40 and the two margins leaves 9.
  EXPECT_EQ(Bands[2]->Height(), 66 - 15 - 40 - 1 - 1);
  EXPECT_EQ(Z->PageHeight(), 66);
}

TEST(FaturaAyar, ABandPageTakesMillimetresAndTheDefaults) {
  TComponent Form;
  auto *Q = new TQuickRep(&Form);
  Q->Page()->SetLength(148);
  Q->Page()->SetTopMargin(5);
  auto *Header = new TQRBand(Q);
  Header->SetName(QStringLiteral("PageHeaderBand1"));
  Header->SetBandType(QStringLiteral("rbPageHeader"));
  auto *Detail = new TQRBand(Q);
  Detail->SetName(QStringLiteral("DetailBand1"));
  Detail->SetBandType(QStringLiteral("rbDetail"));
  TFaturaAyarF F(Q);
  // This report has no hint, so start, area and count show the defaults 50, 150 and 20, while the
  // paper height is read from the page's length, 148.
  EXPECT_DOUBLE_EQ(F.EdtHareketBaslangic->Value(), 50);
  EXPECT_DOUBLE_EQ(F.EdtHareketAlani->Value(), 150);
  EXPECT_DOUBLE_EQ(F.EdtHareketSayisi->Value(), 20);
  EXPECT_DOUBLE_EQ(F.EdtKagitYukseklik->Value(), 148);
  Testing::WhenModal<TFaturaAyarF>([&](TFaturaAyarF *D) {
    TypeNumber(D->EdtHareketSayisi, QStringLiteral("12"));
    TypeNumber(D->EdtKagitYukseklik, QStringLiteral("210"));
    QTest::mouseClick(ButtonOf(D, "BtnTamam"), Qt::LeftButton);
  });
  ASSERT_EQ(F.ShowModal(), mrOk);
  // The two measures in millimetres are written with four decimals, the count as a plain whole
  // number. The first two were not touched, so the defaults are saved too.
  EXPECT_EQ(F.FSonuc, QStringLiteral("HAREKETBASLANGIC=50.0000\r\nHAREKETALANIYUKSEKLIK=150.0000\r\nHAREKETSAYISI=12"));
  EXPECT_DOUBLE_EQ(Q->Page()->Length(), 210);
  // The header fills the space between the top margin and the start of the movements: 50 - 5 = 45.
  EXPECT_DOUBLE_EQ(Header->Size()->Height(), 45);
  EXPECT_DOUBLE_EQ(Detail->Size()->Height(), 150);
}

TEST(KEtiket, TheLabelSheetIsWrittenBackWithADetailBand) {
  TComponent Form;
  auto *Q = new TQuickRep(&Form);
  Q->Page()->SetColumns(2);
  int Redrawn = 0;
  TK_EtiketF F(Q);
  F.OnRedraw = [&] { ++Redrawn; };
  EXPECT_DOUBLE_EQ(F.EdtSutun->Value(), 2);
  Testing::WhenModal<TK_EtiketF>([&](TK_EtiketF *D) {
    TypeNumber(D->EdtSutun, QStringLiteral("3"));
    // The decimal separator typed here is a comma, and the value has to reach the page as 2.5.
    TypeNumber(D->EdtAralik, QStringLiteral("2,5"));
    TypeNumber(D->EdtEtiketYukseklik, QStringLiteral("30"));
    QTest::mouseClick(ButtonOf(D, "BtnTamam"), Qt::LeftButton);
  });
  ASSERT_EQ(F.ShowModal(), mrOk);
  EXPECT_EQ(Q->Page()->Columns(), 3);
  EXPECT_NEAR(Q->Page()->ColumnSpace(), 2.5, 1e-9);
  // The report began without bands, so a detail band found here was made by the dialog, with the
  // label's height of 30.
  TQRBand *D = Q->BandOf(QStringLiteral("rbDetail"));
  ASSERT_NE(D, nullptr);
  EXPECT_DOUBLE_EQ(D->Size()->Height(), 30);
  EXPECT_TRUE(Q->Bands()->HasDetail());
  // One confirmation asks for exactly one redraw, though several page values changed.
  EXPECT_EQ(Redrawn, 1);
}

TEST(PrintOpt, TheChosenItemIsThePrintOption) {
  TPrintOptF F;
  EXPECT_EQ(F.RadioGroup1->ItemIndex(), 4);
  Testing::WhenModal<TPrintOptF>([&](TPrintOptF *D) {
    QList<QRadioButton *> Items = D->RadioGroup1->findChildren<QRadioButton *>();
    // Guards the indexing below: Items[1] and Items[2] need the group to have filled its five
    // buttons.
    ASSERT_EQ(Items.size(), 5);
    EXPECT_EQ(Items[2]->text(), QStringLiteral("Sadece İlk Sayfaya Yazma"));
    // A radio button reacts on its indicator and text only, so the click goes 5 pixels from the
    // left edge instead of the middle of a possibly wider widget.
    QTest::mouseClick(Items[1], Qt::LeftButton, {}, QPoint(5, Items[1]->height() / 2));
    QTest::mouseClick(ButtonOf(D, "BtnTamam"), Qt::LeftButton);
  });
  EXPECT_EQ(F.ShowModal(), mrOk);
  EXPECT_EQ(F.RadioGroup1->ItemIndex(), 1);
}

TEST(ParametreEditor, ChoosingClearingAndCancelling) {
  TParametreEditorF F;
  // Each entry is the parameter, a bar and its title. The first column and the result carry the
  // part before the bar, so "#TRezF.Tarih|Giriş" comes back as "#TRezF.Tarih", with its "#".
  F.ParametreList = {QStringLiteral("OTELADI|Otel Adı"), QStringLiteral("TARIH|Tarih"),
                     QStringLiteral("#TRezF.Tarih|Giriş")};
  F.FParametre = QStringLiteral("TARIH");
  QString Current;
  Testing::WhenModal<TParametreEditorF>([&](TParametreEditorF *D) {
    Current = D->Grid->currentItem()->text(0);
    QTreeWidget *G = D->Grid;
    // visualItemRect answers in viewport coordinates, so the clicks must be sent to the viewport
    // and not to the tree itself.
    const QPoint At = G->visualItemRect(G->topLevelItem(2)).center();
    QTest::mouseClick(G->viewport(), Qt::LeftButton, {}, At);
    QTest::mouseDClick(G->viewport(), Qt::LeftButton, {}, At);
  });
  F.ShowModal();
  EXPECT_EQ(Current, QStringLiteral("TARIH"));
  EXPECT_TRUE(F.FOK);
  EXPECT_EQ(F.FParametre, QStringLiteral("#TRezF.Tarih"));

  Testing::WhenModal<TParametreEditorF>(
      [&](TParametreEditorF *D) { QTest::mouseClick(ButtonOf(D, "BtnTemizle"), Qt::LeftButton); });
  F.ShowModal();
  // Clearing counts as an accepted answer: FOK is true with an empty parameter, which is how a
  // caller tells it from cancelling.
  EXPECT_TRUE(F.FOK);
  EXPECT_TRUE(F.FParametre.isEmpty());

  Testing::WhenModal<TParametreEditorF>(
      [&](TParametreEditorF *D) { QTest::mouseClick(ButtonOf(D, "BtnVazgec"), Qt::LeftButton); });
  F.ShowModal();
  // The same form object still held true from the clearing, so false here shows that each showing
  // sets FOK anew.
  EXPECT_FALSE(F.FOK);
}

TEST(MailSor, TheAddressAndTheOptionsComeBack) {
  TMailSorF F;
  Testing::WhenModal<TMailSorF>([&](TMailSorF *D) {
    QTest::keyClicks(D->Edit1, QStringLiteral("otel@example.com"));
    QTest::mouseClick(D->ChkAlternatif, Qt::LeftButton, {}, QPoint(5, D->ChkAlternatif->height() / 2));
    // Return in the address edit confirms the dialog without a click on a button.
    QTest::keyClick(D->Edit1, Qt::Key_Return);
  });
  EXPECT_EQ(F.ShowModal(), mrOk);
  EXPECT_EQ(F.Edit1->Text(), QStringLiteral("otel@example.com"));
  EXPECT_TRUE(F.ChkAlternatif->Checked());
  EXPECT_FALSE(F.ChkOutlook->Checked());
  EXPECT_EQ(F.Caption(), QStringLiteral("Mail Adresi"));
}
