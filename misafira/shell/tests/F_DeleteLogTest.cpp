// The deleted-record log opened from the menu as the user does: the user box by the right
// to search every user, the kinds of deleted records, deleting the listed rows.
#include "misafira/shell/tests/YoneticiAraclariFixture.h"

#include "dklib/controls/filter/DkFiltreComboBoxU.h"
#include "dklib/controls/filter/DkFiltreRadioGroupU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "misafira/shell/F_DeleteLogU.h"
#include "platform/db/Fields.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "testing/Screenshot.h"

#include <QTest>

namespace {

class TDeleteLogTesti : public ShellTest::TYoneticiAraciTesti {
protected:
  void SetUp() override {
    TYoneticiAraciTesti::SetUp();
    // Four deletions: two by AHMET on KASA1 (a reservation and a cash movement), one by
    // SYSDBA on KASA2, one by MEHMET on KASA1.
    Log(1, "AHMET", "KASA1", "REZERVASYON", "Rez 100");
    Log(2, "AHMET", "KASA1", "KASAHR", "Kasa 7");
    Log(3, "SYSDBA", "KASA2", "CARI", "Cari 5");
    Log(4, "MEHMET", "KASA1", "CARIHR", "Hareket 9");
  }
  void TearDown() override {
    delete F_DeleteLogF;
    TYoneticiAraciTesti::TearDown();
  }
  void Log(int AKod, const char *AUser, const char *AMakina, const char *AIslem, const char *AAciklama) {
    Calistir(QStringLiteral("INSERT INTO DELETE_LOG (BLKODU, USERNAME, ADI, SOYADI, MAKINA_ADI, TARIHI, SAATI, "
                            "KODU, TABLO, ACIKLAMA, ISLEM) VALUES (?, ?, 'Ad', 'Soyad', ?, '2026-03-14', "
                            "'10:00:00', ?, 'T', ?, ?)"),
             {AKod, QString::fromLatin1(AUser), QString::fromLatin1(AMakina), QString::number(AKod * 10),
              QString::fromLatin1(AAciklama), QString::fromLatin1(AIslem)});
  }
  // The log stands under "Yetkili", which MISAFIRA_ADMIN opens: the staff members below hold
  // it beside LOGGORME, so that they reach the item at all.
  TF_DeleteLogF *Ac() {
    TMenuItem *M = AnaF->MenuItem(QStringLiteral("YSilinenKayitLoglari1"));
    EXPECT_TRUE(M && M->Visible() && AnaF->YYetkili1->Visible());
    if (!M)
      return nullptr;
    M->Click();
    Testing::Settle();
    return F_DeleteLogF;
  }
  void Filtrele(TF_DeleteLogF *F) {
    QTest::mouseClick(F->btnFiltrele, Qt::LeftButton);
    Testing::Settle();
  }
  // The listed keys in the list's order.
  static QList<int> Kodlar(TF_DeleteLogF *F) {
    QList<int> L;
    F->DeleteLog_Q->First();
    while (!F->DeleteLog_Q->Eof()) {
      L << F->DeleteLog_Q->FieldByName(QStringLiteral("BLKODU"))->AsInteger();
      F->DeleteLog_Q->Next();
    }
    std::sort(L.begin(), L.end());
    return L;
  }
  static void Sec(TComboBox *C, const QString &AText) {
    C->setFocus();
    const int I = C->Items().IndexOf(AText);
    ASSERT_GE(I, 0) << AText.toStdString();
    C->SetItemIndex(I);
  }
  int Kalan() { return Oku(QStringLiteral("SELECT COUNT(*) FROM DELETE_LOG")).toInt(); }
};

// A staff member without DELETELOG_ARAMATUMU: the user box is fixed on his own name, he
// lists only his rows, and "Temizle" puts his name back. With the right he may choose.
TEST_F(TDeleteLogTesti, AStaffMemberWithoutTheSearchRightSeesOnlyHisOwnDeletions) {
  Personel(7, QStringLiteral("AHMET"), QStringLiteral("a1"), {QStringLiteral("MISAFIRA_ADMIN"), QStringLiteral("LOGGORME")});
  ASSERT_TRUE(GirisYap(QStringLiteral("AHMET"), QStringLiteral("a1")));
  TF_DeleteLogF *F = Ac();
  ASSERT_NE(F, nullptr);
  EXPECT_FALSE(F->ComboUSERNAME->Enabled());
  EXPECT_EQ(F->ComboUSERNAME->Text(), QStringLiteral("AHMET"));
  EXPECT_EQ(F->ComboUSERNAME->Items().Strings(1), QStringLiteral("SYSDBA"));
  Filtrele(F);
  EXPECT_EQ(Kodlar(F), (QList<int>{1, 2}));
  Sec(F->ComboMAKINA_ADI, QStringLiteral("KASA2"));
  QTest::mouseClick(F->btnTemizle, Qt::LeftButton);
  EXPECT_EQ(F->ComboUSERNAME->Text(), QStringLiteral("AHMET"));
  EXPECT_EQ(F->ComboMAKINA_ADI->Text(), QString());
  // The machine box offers each machine once.
  EXPECT_EQ(F->ComboMAKINA_ADI->Items().Count(), 3);
  // F2 filters, Esc closes the list.
  F->DBGrid1->setFocus();
  QTest::keyClick(F->DBGrid1, Qt::Key_F2);
  Testing::Settle();
  EXPECT_EQ(Kodlar(F), (QList<int>{1, 2}));
  QTest::keyClick(F->DBGrid1, Qt::Key_Escape);
  Testing::Settle();
  EXPECT_EQ(F_DeleteLogF, nullptr);
}

TEST_F(TDeleteLogTesti, TheSearchRightLetsAStaffMemberListEveryUser) {
  Personel(7, QStringLiteral("AHMET"), QStringLiteral("a1"),
           {QStringLiteral("MISAFIRA_ADMIN"), QStringLiteral("LOGGORME"), QStringLiteral("DELETELOG_ARAMATUMU")});
  ASSERT_TRUE(GirisYap(QStringLiteral("AHMET"), QStringLiteral("a1")));
  TF_DeleteLogF *F = Ac();
  ASSERT_NE(F, nullptr);
  EXPECT_TRUE(F->ComboUSERNAME->Enabled());
  Sec(F->ComboUSERNAME, QString());
  Filtrele(F);
  EXPECT_EQ(Kodlar(F), (QList<int>{1, 2, 3, 4}));
}

// The kind texts; a kind without a text is listed only under "Hepsi".
TEST_F(TDeleteLogTesti, KindsShowTheirTextsAndAnUnknownKindOnlyUnderHepsi) {
  ASSERT_TRUE(GirisYap());
  TF_DeleteLogF *F = Ac();
  ASSERT_NE(F, nullptr);
  EXPECT_TRUE(F->ComboUSERNAME->Enabled());
  EXPECT_EQ(F->ComboUSERNAME->Text(), QString());
  EXPECT_EQ(F->RadioISLEM->ItemIndex(), 5);
  Filtrele(F);
  ASSERT_EQ(Kodlar(F), (QList<int>{1, 2, 3, 4}));
  QMap<int, QString> Metin;
  for (F->DeleteLog_Q->First(); !F->DeleteLog_Q->Eof(); F->DeleteLog_Q->Next())
    Metin[F->DeleteLog_Q->FieldByName(QStringLiteral("BLKODU"))->AsInteger()] =
        F->DeleteLog_Q->FieldByName(QStringLiteral("ISLEM_STR"))->AsString();
  EXPECT_EQ(Metin[1], QStringLiteral("Rezervasyon"));
  EXPECT_EQ(Metin[2], QString());
  EXPECT_EQ(Metin[3], QStringLiteral("Cari"));
  EXPECT_EQ(Metin[4], QStringLiteral("Cari Hareket"));
  F->DeleteLog_Q->First();
  EXPECT_EQ(F->DeleteLog_Q->FieldByName(QStringLiteral("ADI_SOYADI_STR"))->AsString(), QStringLiteral("Ad Soyad"));

  const struct {
    int Secim;
    QList<int> Beklenen;
  } Durumlar[] = {{0, {3}}, {1, {4}}, {2, {}}, {3, {}}, {4, {1}}, {5, {1, 2, 3, 4}}};
  for (const auto &D : Durumlar) {
    F->RadioISLEM->SetItemIndex(D.Secim);
    Filtrele(F);
    EXPECT_EQ(Kodlar(F), D.Beklenen) << "choice " << D.Secim;
  }
  F->RadioISLEM->SetItemIndex(5);
  Filtrele(F);
  F->resize(1000, 560);
  EXPECT_FALSE(Testing::SaveScreenshot(F->grab(), QStringLiteral("SilinenKayitLoglari.png")).isEmpty());
}

// Without LOGSILME nothing happens and nothing is asked.
TEST_F(TDeleteLogTesti, DeletingWithoutTheRightDoesNothing) {
  Personel(7, QStringLiteral("AHMET"), QStringLiteral("a1"), {QStringLiteral("MISAFIRA_ADMIN"), QStringLiteral("LOGGORME")});
  ASSERT_TRUE(GirisYap(QStringLiteral("AHMET"), QStringLiteral("a1")));
  TF_DeleteLogF *F = Ac();
  ASSERT_NE(F, nullptr);
  Filtrele(F);
  QTest::mouseClick(F->btnLoglariSil, Qt::LeftButton);
  Testing::Settle();
  EXPECT_TRUE(Sorular.isEmpty());
  EXPECT_TRUE(Mesajlar.isEmpty());
  EXPECT_EQ(Kalan(), 4);
}

// With it, after filtering one machine: the question (No leaves everything), then Yes
// removes exactly that machine's rows.
TEST_F(TDeleteLogTesti, DeletingRemovesExactlyTheListedRows) {
  Personel(7, QStringLiteral("AHMET"), QStringLiteral("a1"),
           {QStringLiteral("MISAFIRA_ADMIN"), QStringLiteral("LOGGORME"), QStringLiteral("LOGSILME"), QStringLiteral("DELETELOG_ARAMATUMU")});
  ASSERT_TRUE(GirisYap(QStringLiteral("AHMET"), QStringLiteral("a1")));
  TF_DeleteLogF *F = Ac();
  ASSERT_NE(F, nullptr);
  Sec(F->ComboUSERNAME, QString());
  Sec(F->ComboMAKINA_ADI, QStringLiteral("KASA1"));
  // Enter in a filter control filters.
  QTest::keyClick(F->ComboMAKINA_ADI, Qt::Key_Return);
  Testing::Settle();
  ASSERT_EQ(Kodlar(F), (QList<int>{1, 2, 4}));

  Cevap = 7;
  QTest::mouseClick(F->btnLoglariSil, Qt::LeftButton);
  Testing::Settle();
  ASSERT_EQ(Sorular, QStringList{QStringLiteral("Listelenen loglar silinecektir\r\nDevam etmek istiyor musunuz?")});
  EXPECT_EQ(Kalan(), 4);

  Cevap = 6;
  QTest::mouseClick(F->btnLoglariSil, Qt::LeftButton);
  Testing::Settle();
  EXPECT_EQ(Son(), QStringLiteral("İşlem Tamamlandı"));
  EXPECT_EQ(Kalan(), 1);
  EXPECT_EQ(Oku(QStringLiteral("SELECT MAKINA_ADI FROM DELETE_LOG")).toString(), QStringLiteral("KASA2"));
  EXPECT_TRUE(F->DeleteLog_Q->IsEmpty());
}

} // namespace
