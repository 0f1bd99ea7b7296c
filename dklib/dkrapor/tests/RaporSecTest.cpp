// The report chooser as the user works it: rows, the edit panel, saving the slot file.
#include "dklib/dkrapor/DkRaporPrintersU.h"
#include "dklib/dkrapor/DkRaporU.h"
#include "dklib/dkrapor/RaporSecU.h"
#include "dklib/dkrapor/files/DkRaporSlotU.h"
#include "platform/rtl/CodePage.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "testing/ModalWindow.h"
#include "testing/QtPrinters.h"
#include "testing/Screenshot.h"
#include "testing/TestHome.h"

#include <QFile>
#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Runs the report chooser through TDkRapor::Ayarla, which blocks while the chooser is open, so
// every test first registers the user's actions with WhenModal and checks results after the call
// returns. Panels and message boxes opened from the chooser are handled by nested drivers, each
// created just before the click that opens its window. The slot file is the main evidence: the
// tests write it, let the chooser load and save it, and compare its bytes. The printer list and
// the report hooks are shared by the whole program, so tests that change them put them back.
void WriteSlotText(const QString &AFileName, const QString &AText) {
  QFile F(AFileName);
  ASSERT_TRUE(F.open(QIODevice::WriteOnly));
  F.write(StringToCp1254(AText));
}

// A file that can't be opened gives an empty array, so a slot that was never saved fails the
// comparison instead of stopping the test.
QByteArray SlotBytes(const QString &AFileName) {
  QFile F(AFileName);
  return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

// Clicks the middle of a row, in viewport coordinates. The row must exist, since the item is used
// without a check.
void ClickRow(TRaporSecF *F, int ARow) {
  QTreeWidget *L = F->ListView1;
  QTest::mouseClick(L->viewport(), Qt::LeftButton, {}, L->visualItemRect(L->topLevelItem(ARow)).center());
}

// Replaces the program's printer list with two known names for as long as the object lives. The
// destructor restores it even when an ASSERT leaves the test early.
struct TPrinters {
  TPrinters() { SetDkRaporPrinters({QStringLiteral("HP LaserJet"), QStringLiteral("Zebra")}, 0); }
  ~TPrinters() { ResetDkRaporPrinters(); }
};

} // namespace

TEST(RaporSec, TheUserEditsTheRowsOfASlot) {
  TPrinters Printers;
  const QString Home = Testing::Home();
  const QString Slot = Home + QStringLiteral("Ini/RezF_Yazdir.ini");
  const QString Prn = Home + QStringLiteral("Etiket.prn");
  WriteSlotText(Prn, QStringLiteral("^XA[ADI]^XZ"));
  WriteSlotText(Home + QStringLiteral("Fis.dkrp"), QStringLiteral("TPF0"));
  // Opening a file for writing doesn't create its folder, so Ini must exist before the slot is
  // written.
  QDir().mkpath(Home + QStringLiteral("Ini"));
  // Each report line is a path, a bar and a title, and "[def]" marks the default. With the top
  // row, which isn't in these lines, that makes three rows: Etiket is row 2, hence DefaultRow() is
  // 2. The unkeyed PRINTER and COPY lines belong to the top row.
  WriteSlotText(Slot, QStringLiteral("%1|Rezervasyon Fişi\r\n[def]%2|Etiket\r\n[*]PRINTER=Zebra\r\n[*]COPY=2\r\n")
                          .arg(Home + QStringLiteral("Fis.dkrp"), Prn));
  TDkRapor R;
  int Rows = -1;
  bool TopRefused = false, Etiket = false, NotEtiket = true;
  QStringList Copies;
  QString Missing;
  bool PanelStayed = false;
  Testing::WhenModal<TRaporSecF>([&](TRaporSecF *F) {
    Rows = F->ListView1->topLevelItemCount();
    EXPECT_EQ(F->ListView1->topLevelItem(0)->text(2), QStringLiteral("Zebra"));
    EXPECT_EQ(F->DefaultRow(), 2);
    Testing::SaveScreenshot(F->grab(), QStringLiteral("rapor_sec.png"));
    // "Sil" on the top row does nothing.
    ClickRow(F, 0);
    QTest::mouseClick(F->BtnSil, Qt::LeftButton);
    TopRefused = F->ListView1->topLevelItemCount() == 3;

    // "Düzenle" of the label template: the label panel shows; the copies list.
    ClickRow(F, 2);
    // The driver gets the open modal window. Returning false says it isn't the wanted one, which
    // is needed here because the chooser itself is modal too.
    Testing::TModalDriver Panel([&](QWidget *W) {
      if (W->objectName() != QStringLiteral("PanelF"))
        return false;
      Etiket = F->PnlEtiket->isVisibleTo(F->PnlEdit);
      for (int I = 0; I < F->CmbKopya->count(); ++I)
        Copies.append(F->CmbKopya->itemText(I));
      QTest::mouseClick(F->BtnEditKapat, Qt::LeftButton);
      return true;
    });
    QTest::mouseClick(F->BtnDuzenle, Qt::LeftButton);

    // "Ekle" with a file that does not exist: the message, and the panel stays open.
    Testing::TModalDriver Add([&](QWidget *W) {
      if (W->objectName() != QStringLiteral("PanelF"))
        return false;
      NotEtiket = F->PnlEtiket->isVisibleTo(F->PnlEdit);
      QTest::keyClicks(F->EdtAciklama, QStringLiteral("Kayip"));
      QTest::keyClicks(F->EdtDosya, Home + QStringLiteral("yok.dkrp"));
      // The message box opens on top of the edit panel, so this driver passes over the panel and
      // acts on the box: it collects the text of its labels and closes it with Return.
      Testing::TModalDriver Box([&](QWidget *B) {
        if (B->objectName() == QStringLiteral("PanelF"))
          return false;
        for (QLabel *L : B->findChildren<QLabel *>())
          Missing += L->text();
        QTest::keyClick(B, Qt::Key_Return);
        return true;
      });
      QTest::mouseClick(F->BtnEditTamam, Qt::LeftButton);
      // Read after the message is gone: the refused file must leave the panel open, so that the
      // user can correct the path.
      PanelStayed = F->EditForm() && F->EditForm()->isVisible();
      // Now an existing file, printer "Zebra", copies 3.
      F->EdtDosya->clear();
      QTest::keyClicks(F->EdtDosya, Home + QStringLiteral("Fis.dkrp"));
      // Index 2 is "Zebra", the second of the two printers, because the list has one entry ahead
      // of them.
      F->CmbYazici->setCurrentIndex(2);
      // Index 0 is "Varsayılan" and the numbers 1 to 50 follow, 51 entries in all, so the index
      // equals the number of copies: 3 here.
      F->CmbKopya->setCurrentIndex(3);
      QTest::mouseClick(F->BtnEditTamam, Qt::LeftButton);
      return true;
    });
    QTest::mouseClick(F->BtnEkle, Qt::LeftButton);
    EXPECT_EQ(F->ListView1->topLevelItemCount(), 4);
    // "Varsayılan Yap" on the top row, then save.
    ClickRow(F, 0);
    // Making the top row the default takes the mark off Etiket, so the saved file has no "[def]"
    // line any more.
    QTest::mouseClick(F->BtnVarsayilan, Qt::LeftButton);
    QTest::mouseClick(F->BtnKaydet, Qt::LeftButton);
  });
  R.Ayarla(Slot, Home + QStringLiteral("DefDesign/Rez.dkrp"), true);
  EXPECT_EQ(Rows, 3);
  EXPECT_TRUE(TopRefused);
  EXPECT_TRUE(Etiket);
  EXPECT_FALSE(NotEtiket);
  ASSERT_EQ(Copies.size(), 51);
  EXPECT_EQ(Copies.first(), QStringLiteral("Varsayılan"));
  EXPECT_EQ(Copies.last(), QStringLiteral("50"));
  EXPECT_EQ(Missing, QStringLiteral("Rapor dosyası bulunamadı"));
  EXPECT_TRUE(PanelStayed);
  const QString Fis = Home + QStringLiteral("Fis.dkrp");
  // Fis.dkrp stands in two rows, the old one and "Kayip", whose title survived the refused
  // attempt. Printer and copies of a report row are saved under a key made from its path, here
  // Zebra and 3, while the top row keeps the unkeyed Zebra and 2.
  const QString Expected = QStringLiteral("%1|Rezervasyon Fişi\r\n%2|Etiket\r\n%1|Kayip\r\n[*]PRINTER=Zebra\r\n"
                                          "[*]COPY=2\r\n[*]PRINTER_%3=Zebra\r\n[*]COPY_%3=3\r\n")
                               .arg(Fis, Prn, DkRaporKey(Fis));
  EXPECT_EQ(SlotBytes(Slot), StringToCp1254(Expected));
}

TEST(RaporSec, OnlyTheTopRowWritesTheTwoUnkeyedLines) {
  const QString Slot = Testing::Home() + QStringLiteral("Yeni/Slot.ini");
  TDkRapor R;
  // The second pass opens the file saved by the first, so the box starts unchecked both times: the
  // first pass leaves it alone and the second clicks it.
  for (bool Flag : {false, true}) {
    Testing::WhenModal<TRaporSecF>([&](TRaporSecF *F) {
      EXPECT_EQ(F->ListView1->topLevelItemCount(), 1);
      if (F->ChkGoster->isChecked() != Flag)
        QTest::mouseClick(F->ChkGoster, Qt::LeftButton, {}, QPoint(5, F->ChkGoster->height() / 2));
      QTest::mouseClick(F->BtnKaydet, Qt::LeftButton);
    });
    R.Ayarla(Slot, QStringLiteral("DefDesign/Rez.dkrp"));
    // The top row has no report line of its own. With nothing chosen its two settings are still
    // written, with empty values, and the flag's line comes before them only when the box is
    // checked.
    EXPECT_EQ(SlotBytes(Slot), QByteArray(Flag ? "[*]RAPORSECENEKLERINIGOSTER\r\n[*]PRINTER=\r\n[*]COPY=\r\n"
                                               : "[*]PRINTER=\r\n[*]COPY=\r\n"));
  }
}

TEST(RaporSec, NewProposesAFileBesideTheDefault) {
  TDkRapor R;
  QStringList Designed;
  // The hook records the path instead of opening a designer. It holds a reference to the local
  // list, so the hooks are reset before the test ends.
  DkRaporHooks().Design = [&](TDkRapor *, const QString &F) { Designed.append(F); };
  QString Proposed;
  bool Disabled = false;
  Testing::WhenModal<TRaporSecF>([&](TRaporSecF *F) {
    // The chooser is passed over, and the first other modal window is taken as the question for
    // the name. Its proposal is read, then accepted unchanged with Return.
    Testing::TModalDriver Ask([&](QWidget *W) {
      if (W == F)
        return false;
      if (auto *E = W->findChild<TEdit *>(QStringLiteral("Edit")))
        Proposed = E->Text();
      QTest::keyClick(W, Qt::Key_Return);
      return true;
    });
    QTest::mouseClick(F->BtnYeni, Qt::LeftButton, {}, QPoint(10, F->BtnYeni->height() / 2));
    QTest::keyClick(F, Qt::Key_Escape);
  });
  R.Ayarla(Testing::Home() + QStringLiteral("s.ini"), QStringLiteral("/opt/otel/DefDesign/Rez.dkrp"));
  EXPECT_EQ(Proposed, QStringLiteral("Yeni"));
  // The new path keeps the default report's folder and extension and puts the accepted name with
  // "~1~" in place of "Rez".
  EXPECT_EQ(Designed, QStringList{QStringLiteral("/opt/otel/DefDesign/Yeni~1~.dkrp")});
  // Without the right to design, "Yeni" and "Tasarla" are off.
  Testing::WhenModal<TRaporSecF>([&](TRaporSecF *F) {
    Disabled = !F->BtnYeni->isEnabled() && !F->BtnTasarla->isEnabled() && !F->BtnVeritabani->isVisible();
    QTest::keyClick(F, Qt::Key_Escape);
  });
  // The third argument is the right to design. The earlier call left it out and could still create
  // a report, so it is granted by default.
  R.Ayarla(Testing::Home() + QStringLiteral("s.ini"), QStringLiteral("x.dkrp"), false);
  EXPECT_TRUE(Disabled);
  DkRaporHooks() = TDkRaporHooks();
}

TEST(RaporSec, ADoubleClickEditsTheRowAndTheTopRowKeepsItsPath) {
  const QString Home = Testing::Home();
  const QString Slot = Home + QStringLiteral("s.ini");
  WriteSlotText(Slot, QStringLiteral("R/a.dkrp|Fatura\r\n"));
  TDkRapor R;
  QStringList Titles;
  QList<bool> PathEditable;
  QStringList Designed;
  DkRaporHooks().Design = [&](TDkRapor *, const QString &F) { Designed.append(F); };
  Testing::WhenModal<TRaporSecF>([&](TRaporSecF *F) {
    // Row 1 comes from the slot file and row 0 is the top row, so the path edit is expected
    // enabled first and disabled second.
    for (int Row : {1, 0}) {
      // Declared inside the loop, so each double click has a driver of its own that hasn't yet
      // handled a panel.
      Testing::TModalDriver Panel([&](QWidget *W) {
        if (W->objectName() != QStringLiteral("PanelF"))
          return false;
        Titles.append(W->windowTitle());
        PathEditable.append(F->EdtDosya->isEnabled());
        QTest::mouseClick(F->BtnEditKapat, Qt::LeftButton);
        return true;
      });
      QTreeWidget *L = F->ListView1;
      const QPoint At = L->visualItemRect(L->topLevelItem(Row)).center();
      QTest::mouseClick(L->viewport(), Qt::LeftButton, {}, At);
      QTest::mouseDClick(L->viewport(), Qt::LeftButton, {}, At);
    }
    // "Tasarla" designs the selected row's report.
    ClickRow(F, 1);
    // The path goes to the hook as it stands in the slot file, "R/a.dkrp", without being made
    // absolute.
    QTest::mouseClick(F->BtnTasarla, Qt::LeftButton);
    QTest::keyClick(F, Qt::Key_Escape);
  });
  R.Ayarla(Slot, QStringLiteral("D.dkrp"));
  EXPECT_EQ(Titles, (QStringList{QStringLiteral("Rapor Düzenle"), QStringLiteral("Rapor Düzenle")}));
  EXPECT_EQ(PathEditable, (QList<bool>{true, false}));
  EXPECT_EQ(Designed, QStringList{QStringLiteral("R/a.dkrp")});
  // Closed with Escape: the slot file is as it was.
  EXPECT_EQ(SlotBytes(Slot), QByteArray("R/a.dkrp|Fatura\r\n"));
  DkRaporHooks() = TDkRaporHooks();
}
