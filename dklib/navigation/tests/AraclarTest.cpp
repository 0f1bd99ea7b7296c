// The tools menu: its record files, the menu it builds and the editor as the user works it.
#include "dklib/core/general/DkGenelU.h"
#include "dklib/navigation/DkAraclar.h"
#include "dklib/navigation/K_DkAracEkleU.h"
#include "dklib/navigation/K_DkAracMenuU.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"
#include "testing/EventLoop.h"
#include "testing/ModalWindow.h"
#include "testing/Screenshot.h"
#include "testing/TestHome.h"

#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A file that cannot be opened gives an empty array, just as an existing file of no bytes does, so
// a size of 0 does not tell the two apart.
QByteArray AracBaytlar(const QString &AName) {
  QFile F(AName);
  return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

// WriteOnly truncates, so a second call replaces the earlier content, and the QFile destructor
// closes the file before the caller loads it. A failed ASSERT_TRUE leaves just this helper; the
// calling test runs on.
void AracYaz(const QString &AName, const QByteArray &ABytes) {
  QFile F(AName);
  ASSERT_TRUE(F.open(QIODevice::WriteOnly));
  F.write(ABytes);
}

// KayitYaz turns an item into one fixed-size record: each text is a length byte followed by one
// byte per character, at a fixed offset whatever the length of the text before it. KayitOku takes
// the same bytes back.
TEST(AraclarKayit, FieldsSitAtTheirOffsetsAndLongTextsAreCut) {
  TAraclarItem A;
  // 120 characters against the 100 that the record keeps: the length byte becomes 100, and reading
  // back gives the first 100.
  A.Caption = QString(120, QChar(u'ş'));
  A.Hint = QStringLiteral("Hesap");
  A.ImageIndex = -2;
  A.ShortCut = QStringLiteral("Ctrl+F12");
  A.FileName = QStringLiteral("/opt/araç/hesap");
  const QByteArray R = TDkAraclar::KayitYaz(A);
  // An ASSERT, because the indexing below would run past the end of a shorter record. The path
  // starts at 229, which leaves 151 bytes: its length and up to 150 characters.
  ASSERT_EQ(R.size(), 380);
  EXPECT_EQ(quint8(R[0]), 100);
  EXPECT_EQ(quint8(R[1]), 0xFE); // ş in Windows-1254
  EXPECT_EQ(R.mid(101, 6), QByteArray("\x05Hesap"));
  // -2 as a 32-bit two's complement number, lowest byte first.
  EXPECT_EQ(R.mid(204, 4), QByteArray("\xFE\xFF\xFF\xFF", 4));
  // The literal is split because C is a hex digit: written together, \x08C would be read as a
  // single escape.
  EXPECT_EQ(R.mid(208, 9), QByteArray("\x08" "Ctrl+F12"));
  EXPECT_EQ(quint8(R[229]), 15);
  // Byte 229 is the length, so character n of the path is at 229 + n. "/opt/" takes 5 characters
  // and "araç" 4 more, which puts ç at 9.
  EXPECT_EQ(quint8(R[229 + 9]), 0xE7); // ç

  const TAraclarItem B = TDkAraclar::KayitOku(R);
  EXPECT_EQ(B.Caption, QString(100, QChar(u'ş')));
  EXPECT_EQ(B.Hint, A.Hint);
  EXPECT_EQ(B.ImageIndex, -2);
  EXPECT_EQ(B.ShortCut, A.ShortCut);
  EXPECT_EQ(B.FileName, A.FileName);
}

class Araclar : public testing::Test {
protected:
  void SetUp() override {
    Genel = std::make_unique<TDkGenelCmp>();
    // The hook keeps the text and answers at once: Cevap for a yes/no question, IDOK for the rest.
    // Cevap is read at the moment of the call, so a test can change the next answer while a window
    // is open.
    Genel->OnMessageHook = [this](bool &AAccept, DkGenel::TMesajHookType AType, const QString &AText, int &AResult) {
      Mesajlar << AText;
      AAccept = true;
      AResult = AType == DkGenel::mhtMesajYesNo ? Cevap : IDOK;
    };
    // Owner owns the menu, the image list and the TDkAraclar, so the raw pointers below must not
    // be deleted by a test.
    Owner = std::make_unique<TComponent>();
    Menu = new TMenuItem(Owner.get());
    Resimler = new TImageList(Owner.get());
    A = new TDkAraclar(Owner.get());
    A->DkGenel = Genel.get();
    A->SbtFileName = Testing::Home() + QStringLiteral("AraclarSabit.Ini");
    A->TnmFileName = Testing::Home() + QStringLiteral("AraclarTanim.Ini");
    for (const char *C : {"Şablon", "Saat", "Hesap Makinesi"}) {
      TAraclarItem &S = A->Sabitler.Add();
      S.Caption = QString::fromUtf8(C);
      S.ImageIndex = 142;
    }
    A->Sabitler.GetItem(0).ShortCut = QStringLiteral("Ctrl+F10");
    // The cast result is used without a test, so whoever fires this event must pass a
    // TAraclarMenuItem as the sender.
    A->OnTnmClick = [this](TObject *S) { Tiklanan << dynamic_cast<TAraclarMenuItem *>(S)->ItemNo; };
    A->SetMenuItem(Menu);
  }
  void TearDown() override {
    // Owner goes first: the TDkAraclar it frees still holds a plain pointer to Genel.
    Owner.reset();
    Genel.reset();
    Testing::Settle();
  }
  // Separators become "-" and other items give their component name, which carries the index, so
  // one comparison checks kind, order and numbering.
  QStringList MenuAdlari() const {
    QStringList L;
    for (int I = 0; I < Menu->Count(); ++I)
      L << (Menu->Items(I)->IsLine() ? QStringLiteral("-") : Menu->Items(I)->Name());
    return L;
  }
  std::unique_ptr<TDkGenelCmp> Genel;
  std::unique_ptr<TComponent> Owner;
  TMenuItem *Menu = nullptr;
  TImageList *Resimler = nullptr;
  TDkAraclar *A = nullptr;
  QStringList Mesajlar;
  QList<int> Tiklanan;
  int Cevap = IDYES;
};

TEST_F(Araclar, FilesGiveTheFixedItemsPathAndShortCutAndTheUserItemsWhole) {
  // Four records for three fixed items: the fourth is ignored; captions stay the host's.
  QByteArray Sbt;
  // The records follow each other with no header, and the position alone ties a record to its
  // item: record 1 brings Ctrl+2 to the second fixed item.
  for (int I = 0; I < 4; ++I) {
    TAraclarItem K;
    K.Caption = QStringLiteral("Başka %1").arg(I);
    K.FileName = QStringLiteral("/yol/%1").arg(I);
    K.ShortCut = QStringLiteral("Ctrl+%1").arg(I + 1);
    Sbt += TDkAraclar::KayitYaz(K);
  }
  AracYaz(A->SbtFileName, Sbt);
  TAraclarItem U;
  U.Caption = QStringLiteral("Not Defteri");
  U.FileName = QStringLiteral("/yok/not");
  U.ShortCut = QStringLiteral("Ctrl+F9");
  AracYaz(A->TnmFileName, TDkAraclar::KayitYaz(U));

  A->AraclarYukle();
  EXPECT_EQ(MenuAdlari(), (QStringList{QStringLiteral("AraclarSabit0"), QStringLiteral("AraclarSabit1"),
                                       QStringLiteral("AraclarSabit2"), QStringLiteral("-"),
                                       QStringLiteral("AraclarTanim0")}));
  EXPECT_EQ(A->Sabitler.GetItem(2).Caption, QStringLiteral("Hesap Makinesi"));
  EXPECT_EQ(A->Sabitler.GetItem(2).FileName, QStringLiteral("/yol/2"));
  EXPECT_EQ(Menu->Items(1)->ShortCut(), TextToShortCut(QStringLiteral("Ctrl+2")));
  auto *T = dynamic_cast<TAraclarMenuItem *>(Menu->Items(4));
  ASSERT_NE(T, nullptr);
  EXPECT_EQ(T->Caption(), QStringLiteral("Not Defteri"));
  EXPECT_EQ(T->ItemNo, 0);
  EXPECT_EQ(T->Tag(), -1);
  EXPECT_EQ(T->ImageIndex(), -1); // no image list: no icon
  // The handler is called with T itself as the sender, since it takes ItemNo from there; ItemNo is
  // the index in Tanimlar, not the place in the menu, which is 4.
  T->OnClick(T);
  EXPECT_EQ(Tiklanan, QList<int>{0});

  // An unreadable file (a cut record) is deleted and the host's values hold.
  A->Sabitler.GetItem(0).FileName = QStringLiteral("/ev/sablon");
  // Neither 100 nor 381 is a multiple of the 380-byte record. The path was changed in memory just
  // before, so finding it again shows that the failed load left the items alone.
  AracYaz(A->SbtFileName, QByteArray(100, 'x'));
  AracYaz(A->TnmFileName, QByteArray(381, 'x'));
  A->AraclarYukle();
  EXPECT_FALSE(QFile::exists(A->SbtFileName));
  EXPECT_FALSE(QFile::exists(A->TnmFileName));
  EXPECT_EQ(A->Sabitler.GetItem(0).FileName, QStringLiteral("/ev/sablon"));
  EXPECT_EQ(A->Tanimlar.Count(), 1); // what was in memory stays
}

TEST_F(Araclar, RebuildReplacesItsItemsAndTakesBackTheIconsItAdded) {
  A->SetImageList(Resimler);
  // Three images of the test's own take indexes 0 to 2, so the icon added for the user item must
  // land at 3.
  for (int I = 0; I < 3; ++I)
    Resimler->Add(QPixmap(16, 16));
  const QString Program = Testing::Home() + QStringLiteral("arac.sh");
  AracYaz(Program, "#!/bin/sh\n");
  TAraclarItem &U = A->Tanimlar.Add();
  U.Caption = QStringLiteral("Araç");
  U.FileName = Program;
  A->AraclarYukle();
  ASSERT_EQ(Resimler->Count(), 4);
  EXPECT_EQ(Menu->Items(4)->ImageIndex(), 3);
  EXPECT_EQ(A->Tanimlar.GetItem(0).ImageIndex, 3);
  // The count stays at 4 because the icon from the previous build is taken out before a new one
  // goes in. The menu has 5 entries: three fixed, the separator, one user item.
  A->AraclarYukle();
  EXPECT_EQ(Resimler->Count(), 4) << "every rebuild would add one more icon";
  EXPECT_EQ(Menu->Count(), 5);

  // Deleting the only user item drops the separator at the next rebuild.
  A->Tanimlar.Delete(0);
  A->AraclarYukle();
  EXPECT_EQ(MenuAdlari(), (QStringList{QStringLiteral("AraclarSabit0"), QStringLiteral("AraclarSabit1"),
                                       QStringLiteral("AraclarSabit2")}));
  EXPECT_EQ(Resimler->Count(), 3);
}

TEST_F(Araclar, EditorAddsEditsAndRemovesAsTheUserDoes) {
  A->AraclarYukle();
  const QString Program = Testing::Home() + QStringLiteral("hesap");
  bool Ekran = false;
  // MenuDuzenle returns when its window has closed, so what the user does is registered beforehand
  // and runs while it is open. The add and edit dialogs inside follow the same order: callback
  // first, then the click that opens them.
  Testing::WhenModal<TK_DkAracMenuF>([&](TK_DkAracMenuF *F) {
    EXPECT_EQ(F->ListBox1->Items().Count(), 3);
    // Kaldır without a selection, then "Ekle" with an empty name: nothing is added.
    Testing::WhenModal<TK_DkAracEkleF>([&](TK_DkAracEkleF *E) {
      QTest::mouseClick(E->BtnTamam, Qt::LeftButton);
      EXPECT_TRUE(E->isVisible());
      QTest::mouseClick(E->BtnIptal, Qt::LeftButton);
    });
    QTest::mouseClick(F->BtnEkle, Qt::LeftButton);
    EXPECT_EQ(A->Tanimlar.Count(), 0);
    EXPECT_TRUE(Mesajlar.contains(QStringLiteral("Program adını girmelisiniz."))) << Mesajlar.join('|').toStdString();

    // "Ekle" with a file chosen by the path's button: its name becomes the program name.
    Testing::WhenModal<TK_DkAracEkleF>([&](TK_DkAracEkleF *E) {
      // Replaces the file choice with a fixed answer, so the path's button opens no dialog of its
      // own.
      E->DosyaSec = [&](QWidget *) { return Program; };
      QTest::mouseClick(E->EditYol->Button(), Qt::LeftButton);
      EXPECT_EQ(E->EditAdi->Text(), QStringLiteral("hesap"));
      E->ComboKisayol->SetItemIndex(E->ComboKisayol->Items().IndexOf(QStringLiteral("Ctrl+F9")));
      Ekran = !Testing::SaveScreenshot(E->grab(), QStringLiteral("tools_add.png")).isEmpty();
      QTest::mouseClick(E->BtnTamam, Qt::LeftButton);
    });
    QTest::mouseClick(F->BtnEkle, Qt::LeftButton);
    ASSERT_EQ(A->Tanimlar.Count(), 1);
    EXPECT_EQ(A->Tanimlar.GetItem(0).FileName, Program);
    EXPECT_EQ(A->Tanimlar.GetItem(0).ShortCut, QStringLiteral("Ctrl+F9"));
    // User items follow the three fixed ones in the list, so row 3 is Tanimlar item 0.
    ASSERT_EQ(F->ListBox1->Items().Count(), 4);
    EXPECT_EQ(F->ListBox1->Items()[3], QStringLiteral("hesap"));

    // "Kaldır" only on a user item; "Hayır" keeps it, "Evet" removes it.
    F->ListBox1->setCurrentRow(1);
    QTest::mouseClick(F->ListBox1->viewport(), Qt::LeftButton, {},
                      F->ListBox1->visualItemRect(F->ListBox1->item(1)).center());
    EXPECT_FALSE(F->BtnKaldir->isEnabled());
    QTest::mouseClick(F->ListBox1->viewport(), Qt::LeftButton, {},
                      F->ListBox1->visualItemRect(F->ListBox1->item(3)).center());
    EXPECT_TRUE(F->BtnKaldir->isEnabled());
    Testing::SaveScreenshot(F->grab(), QStringLiteral("tools_editor.png"));
    // The refused removal leaves the row selected, so the second click on the same button asks
    // about the same item.
    Cevap = IDNO;
    QTest::mouseClick(F->BtnKaldir, Qt::LeftButton);
    EXPECT_TRUE(Mesajlar.contains(QStringLiteral("hesap menüsünü silmek istiyor musunuz?")));
    EXPECT_EQ(A->Tanimlar.Count(), 1);
    Cevap = IDYES;
    QTest::mouseClick(F->BtnKaldir, Qt::LeftButton);
    EXPECT_EQ(A->Tanimlar.Count(), 0);
    EXPECT_EQ(F->ListBox1->Items().Count(), 3);

    // Edit a fixed item: its name cannot change, its shortcut can.
    Testing::WhenModal<TK_DkAracEkleF>([&](TK_DkAracEkleF *E) {
      EXPECT_EQ(E->EditAdi->Text(), QStringLiteral("Şablon"));
      EXPECT_TRUE(E->EditAdi->ReadOnly());
      EXPECT_EQ(E->ComboKisayol->Text(), QStringLiteral("Ctrl+F10"));
      E->ComboKisayol->SetItemIndex(E->ComboKisayol->Items().IndexOf(QStringLiteral("Ctrl+F11")));
      QTest::mouseClick(E->BtnTamam, Qt::LeftButton);
    });
    QTest::mouseClick(F->ListBox1->viewport(), Qt::LeftButton, {},
                      F->ListBox1->visualItemRect(F->ListBox1->item(0)).center());
    QTest::mouseClick(F->BtnDuzenle, Qt::LeftButton);
    // Escape closes the editor; that lets MenuDuzenle return and the checks after it run.
    QTest::keyClick(F, Qt::Key_Escape);
  });
  A->MenuDuzenle();
  EXPECT_TRUE(Ekran);
  // Closing wrote both files and rebuilt the menu.
  EXPECT_EQ(AracBaytlar(A->SbtFileName).size(), 3 * 380);
  EXPECT_EQ(AracBaytlar(A->TnmFileName).size(), 0);
  // Item 0 had Ctrl+F10 from SetUp. With no user item left there is no separator either, hence 3
  // entries.
  EXPECT_EQ(Menu->Items(0)->ShortCut(), TextToShortCut(QStringLiteral("Ctrl+F11")));
  EXPECT_EQ(Menu->Count(), 3);
}

} // namespace
