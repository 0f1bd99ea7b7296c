// The restore form: the list of the backup sets, its reset, the manual page and the
// restores, on the Firebird test server and on the embedded engine.
#include "dklib/controls/dbadmin/DKIBGeriYukleFormU.h"
#include "dklib/controls/dbadmin/tests/DbAdminFormTestUtil.h"
#include "dklib/core/dbadmin/DKIBYedekU.h"
#include "dklib/core/general/DkGenelU.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QProgressBar>
#include <QTabBar>
#include <gtest/gtest.h>

#include <cerrno>

using namespace DbAdminTest;

namespace {

class DKIBGeriYukleFormTest : public TYedekFormTesti {
protected:
  void SetUp() override {
    TYedekFormTesti::SetUp();
    if (IsSkipped())
      return;
    // Two sets; the folder of the second one is deleted.
    ASSERT_TRUE(Yedek.ManuelYedekle(EncodeDateTime(2027, 1, 4, 9, 5, 0, 0)));
    ASSERT_TRUE(Yedek.ManuelYedekle(EncodeDateTime(2027, 1, 4, 10, 5, 0, 0)));
    ASSERT_TRUE(QDir(Target + QStringLiteral("/20270104_1005")).removeRecursively());
    SetA = Target + QStringLiteral("/20270104_0905");
    InfoA = SetA + QStringLiteral("/BACKUP_20270104_0905.IBD");
  }

  static void ClickTab(TPageControl *APages, int AIndex) {
    auto *Bar = APages->findChild<QTabBar *>();
    ASSERT_NE(Bar, nullptr);
    QTest::mouseClick(Bar, Qt::LeftButton, {}, Bar->tabRect(AIndex).center());
  }

  static void TypeInto(TEdit *AEdit, const QString &AText) {
    QApplication::setActiveWindow(AEdit->window());
    AEdit->setFocus();
    ASSERT_TRUE(Testing::WaitFor([&] { return AEdit->hasFocus(); }));
    AEdit->selectAll();
    QTest::keyClick(AEdit, Qt::Key_Delete);
    QTest::keyClicks(AEdit, AText);
    QTest::keyClick(AEdit, Qt::Key_Tab); // leaving the field
    ASSERT_TRUE(Testing::WaitFor([&] { return !AEdit->hasFocus(); }));
  }

  QString SetA, InfoA;
};

TEST_P(DKIBGeriYukleFormTest, ListResetAndManualRestore) {
  auto Live = Engine.Open(Source + QStringLiteral("/DOSYA.FDB"));
  Engine.Exec(Db, QStringLiteral("DELETE FROM T"));
  struct TLine {
    QString Text;
    bool FormEnabled, Kapat, Shown;
  };
  QList<TLine> Lines;
  TDKIBGeriYukleF *Form = nullptr;
  Yedek.OnDurum = [&](const QString &S) {
    if (Form)
      Lines << TLine{S, Form->isEnabled(), Form->BtnKapat->isEnabled(), Form->LblDurum->Caption() == S};
  };
  int RowsAfterList = -1, RowsAfterManual = -1;

  const bool Driven = Drive<TDKIBGeriYukleF>([&] { Yedek.GeriYukle({Live.get()}); }, [&](TDKIBGeriYukleF *F) {
    Form = F;
    EXPECT_EQ(F->Caption(), QStringLiteral("Misafira Otel"));
    EXPECT_EQ(F->TabOtomatik->Caption(), QStringLiteral("Otomatik Geri Yükleme"));
    EXPECT_EQ(F->TabManuel->Caption(), QStringLiteral("Manuel Geri Yükleme"));
    EXPECT_EQ(F->BtnSifirla->Caption(), QStringLiteral("Tüm Yedekleme Bilgilerini Sıfırla"));
    EXPECT_EQ(F->BtnGeriYukle->Caption(), QStringLiteral("Geri Yükle"));
    QStringList Headers;
    for (int I = 0; I < F->ListView1->columnCount(); ++I)
      Headers << F->ListView1->headerItem()->text(I);
    EXPECT_EQ(Headers, (QStringList{QStringLiteral("Yedekleme Tipi"), QStringLiteral("Yedekleme Tarihi"),
                                    QStringLiteral("Yedekleme Saati"), QStringLiteral("Kaynak Dizin"),
                                    QStringLiteral("Hedef Dizin")}));
    // Only the set whose folder is there.
    ASSERT_EQ(F->ListView1->topLevelItemCount(), 1);
    QStringList Row;
    for (int I = 0; I < 5; ++I)
      Row << F->ListView1->topLevelItem(0)->text(I);
    EXPECT_EQ(Row, (QStringList{QStringLiteral("Manuel Yedekleme"), QStringLiteral("04.01.2027"),
                                QStringLiteral("09:05:00"), Source, SetA}));
    Shot(F, QStringLiteral("DKIBGeriYukleF_liste.png"));

    // No set chosen: the databases are closed, the message says so.
    QList<TBox> Boxes;
    auto A1 = AnswerBoxes(Boxes, {QStringLiteral("OK")});
    Click(F->BtnGeriYukle);
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_EQ(Boxes[0].Text, QStringLiteral("Geri yükleme için yedeklemelerden birini seçmelisiniz..."));
    EXPECT_FALSE(Live->Connected());

    // The chosen set comes back.
    QTreeWidgetItem *Item = F->ListView1->topLevelItem(0);
    QTest::mouseClick(F->ListView1->viewport(), Qt::LeftButton, {}, F->ListView1->visualItemRect(Item).center());
    EXPECT_EQ(F->ListView1->SeciliSatir(), 0);
    Click(F->BtnGeriYukle);
    EXPECT_EQ(F->LblDurum->Caption(), QStringLiteral("Geri yükleme işlemi tamamlandı..."));
    EXPECT_TRUE(F->isEnabled());
    EXPECT_TRUE(F->BtnKapat->isEnabled());
    EXPECT_FALSE(F->Animate1->isVisible());
    Shot(F, QStringLiteral("DKIBGeriYukleF_ilerleme.png"));
    RowsAfterList = Engine.Rows(Db);
    Engine.Exec(Db, QStringLiteral("DELETE FROM T"));
    Click(F->BtnGeri);
    EXPECT_TRUE(F->PageControl1->isVisible());

    // The reset asks with No as the default: Enter keeps the list.
    Boxes.clear();
    auto A2 = AnswerBoxes(Boxes, {QString()});
    Click(F->BtnSifirla);
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_EQ(Boxes[0].Text, QStringLiteral("Tüm yedekleme bilgilerini silmek istediğinizden emin misiniz?"));
    EXPECT_EQ(F->ListView1->topLevelItemCount(), 1);
    EXPECT_EQ(Names(Info), (QStringList{QStringLiteral("BACKUP_20270104_0905.IBD"),
                                        QStringLiteral("BACKUP_20270104_1005.IBD")}));
    // Yes empties the list and the info folder; the set keeps its own info file.
    Boxes.clear();
    auto A3 = AnswerBoxes(Boxes, {QStringLiteral("Yes")});
    Click(F->BtnSifirla);
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_EQ(F->ListView1->topLevelItemCount(), 0);
    EXPECT_TRUE(Names(Info).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(InfoA));
    Boxes.clear();
    auto A4 = AnswerBoxes(Boxes, {QStringLiteral("OK")});
    Click(F->BtnGeriYukle);
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_EQ(Boxes[0].Text, QStringLiteral("Geri yüklenecek yedekleme bulunamadı..."));

    // The manual page: the file dialog of the info files starts in the target folder.
    ClickTab(F->PageControl1, 1);
    EXPECT_EQ(F->PageControl1->ActivePage(), F->TabManuel);
    QString Filter, Folder;
    TWhenModal<QFileDialog> Dialog([&](QFileDialog *D) {
      Filter = D->nameFilters().join(QLatin1Char(';'));
      Folder = D->directory().absolutePath();
      D->selectFile(InfoA);
      // selectFile leaves the name field alone once that field has the focus (the window
      // may be active by now), and accept reads the field.
      if (auto *Edit = D->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
        Edit->setText(InfoA);
      QMetaObject::invokeMethod(D, "accept", Qt::DirectConnection);
    });
    Click(F->BtnDosyaSec);
    EXPECT_TRUE(Dialog.Done());
    EXPECT_EQ(Filter, QStringLiteral("InterBase Bilgi Dosyaları (*.IBD)"));
    EXPECT_EQ(Folder, QDir(Target).absolutePath());
    EXPECT_EQ(F->EdtBilgiDosyasi->Text(), InfoA);
    EXPECT_EQ(F->LblTip->Caption(), QStringLiteral("Manuel Yedekleme"));
    EXPECT_EQ(F->LblTarih->Caption(), QStringLiteral("04.01.2027"));
    EXPECT_EQ(F->LblSaat->Caption(), QStringLiteral("09:05:00"));
    EXPECT_EQ(F->LblKaynakDizin->Caption(), Source);
    EXPECT_EQ(F->LblHedefDizin->Caption(), SetA);
    // A missing file empties the labels when the field is left; restoring it is refused.
    TypeInto(F->EdtBilgiDosyasi, Testing::Home() + QStringLiteral("yok.IBD"));
    EXPECT_TRUE(F->LblTip->Caption().isEmpty());
    EXPECT_TRUE(F->LblKaynakDizin->Caption().isEmpty());
    Boxes.clear();
    auto A5 = AnswerBoxes(Boxes, {QStringLiteral("OK")});
    Click(F->BtnGeriYukle);
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_EQ(Boxes[0].Text, QStringLiteral("Geri yükleme için hedef bilgi dosyası bulunamadı..."));
    EXPECT_TRUE(F->PageControl1->isVisible());
    // The set's own info file restores it.
    TypeInto(F->EdtBilgiDosyasi, InfoA);
    EXPECT_EQ(F->LblKaynakDizin->Caption(), Source);
    Shot(F, QStringLiteral("DKIBGeriYukleF_manuel.png"));
    Lines.clear();
    Click(F->BtnGeriYukle);
    EXPECT_EQ(F->LblDurum->Caption(), QStringLiteral("Geri yükleme işlemi tamamlandı..."));
    RowsAfterManual = Engine.Rows(Db);
    Click(F->BtnKapat);
  });
  ASSERT_TRUE(Driven);
  EXPECT_EQ(RowsAfterList, 3);
  EXPECT_EQ(RowsAfterManual, 3);
  EXPECT_EQ(Engine.Rows(Source + QStringLiteral("/DOSYA.FDB")), 2);
  ASSERT_FALSE(Lines.isEmpty());
  bool Closing = false;
  for (const TLine &L : Lines) {
    EXPECT_FALSE(L.FormEnabled) << L.Text.toStdString();
    EXPECT_FALSE(L.Kapat) << L.Text.toStdString();
    EXPECT_TRUE(L.Shown) << L.Text.toStdString();
    Closing = Closing || L.Text == QStringLiteral("Yedek dosyası kapatılıyor...");
  }
  EXPECT_TRUE(Closing);
}

TEST_P(DKIBGeriYukleFormTest, AFailedRestoreShowsTheWarningBox) {
  // An info file of the set whose source folder is not there.
  TStringList L;
  L.LoadFromFile(InfoA);
  L.SetStrings(3, Testing::Home() + QStringLiteral("yok/klasor"));
  const QString Bad = SetA + QStringLiteral("/BACKUP_hatali.IBD");
  L.SaveToFile(Bad);
  QList<TBox> Boxes;
  bool EnabledAfter = false;
  const bool Driven = Drive<TDKIBGeriYukleF>([&] { Yedek.GeriYukle({}); }, [&](TDKIBGeriYukleF *F) {
    ClickTab(F->PageControl1, 1);
    TypeInto(F->EdtBilgiDosyasi, Bad);
    auto A6 = AnswerBoxes(Boxes, {QStringLiteral("OK")}, [&](int) { Shot(QApplication::activeModalWidget(), QStringLiteral("DKIBGeriYukleF_dikkat.png")); });
    Click(F->BtnGeriYukle);
    EnabledAfter = F->isEnabled() && F->BtnKapat->isEnabled() && F->BtnGeri->isEnabled();
    Key(F, Qt::Key_Escape);
  });
  ASSERT_TRUE(Driven);
  ASSERT_EQ(Boxes.size(), 1);
  EXPECT_EQ(Boxes[0].Caption, QStringLiteral("Dikkat"));
  EXPECT_TRUE(Boxes[0].Text.startsWith(QStringLiteral("Geri yüklemede bir sorun ile karşılaşıldı...\n")))
      << Boxes[0].Text.toStdString();
  EXPECT_GT(Boxes[0].Text.length(), QStringLiteral("Geri yüklemede bir sorun ile karşılaşıldı...\n").length());
  EXPECT_TRUE(EnabledAfter);
  EXPECT_EQ(Engine.Rows(Db), 3);
}

// The set chosen on the list, its second copy cannot take its database's place (the
// system refuses the rename): the warning box names the failure and each database, both
// of which are as they were.
TEST_P(DKIBGeriYukleFormTest, ACopyThatCannotTakeItsPlaceLeavesBothDatabasesAndTheBoxNamesThem) {
  Engine.Exec(Db, QStringLiteral("DELETE FROM T"));
  int Cagri = 0;
  Yedek.YerineKoy = [&](const QString &AFrom, const QString &ATo) {
    return ++Cagri == 4 ? EIO : TDKIBYedek::SistemdeYerineKoy(AFrom, ATo);
  };
  QList<TBox> Boxes;
  const bool Driven = Drive<TDKIBGeriYukleF>([&] { Yedek.GeriYukle({}); }, [&](TDKIBGeriYukleF *F) {
    QTreeWidgetItem *Item = F->ListView1->topLevelItem(0);
    QTest::mouseClick(F->ListView1->viewport(), Qt::LeftButton, {}, F->ListView1->visualItemRect(Item).center());
    auto A = AnswerBoxes(Boxes, {QStringLiteral("OK")},
                         [&](int) { Shot(QApplication::activeModalWidget(), QStringLiteral("DKIBGeriYukleF_yarim.png")); });
    Click(F->BtnGeriYukle);
    Key(F, Qt::Key_Escape);
  });
  ASSERT_TRUE(Driven);
  ASSERT_EQ(Boxes.size(), 1);
  const QString &T = Boxes[0].Text;
  EXPECT_TRUE(T.startsWith(QStringLiteral("Geri yüklemede bir sorun ile karşılaşıldı...\n"))) << T.toStdString();
  EXPECT_TRUE(T.contains(QStringLiteral("Geri yüklenen veritabanı yerine konamadı: ") + Db)) << T.toStdString();
  for (const QString &F : {Source + QStringLiteral("/DOSYA.FDB"), Db})
    EXPECT_TRUE(T.contains(F + QStringLiteral(": geri yüklemeden önceki hâliyle yerinde."))) << T.toStdString();
  EXPECT_EQ(Engine.Rows(Db), 0);
  EXPECT_EQ(Engine.Rows(Source + QStringLiteral("/DOSYA.FDB")), 2);
}

INSTANTIATE_TEST_SUITE_P(Motorlar, DKIBGeriYukleFormTest, testing::Values(ekSunucu, ekGomulu), EngineName);

} // namespace
