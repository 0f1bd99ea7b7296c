// Macros: the macro of a caption, the table loaded from the main menu and the two files,
// and the definition form as the user edits it.
#include "dklib/core/general/DkGenelU.h"
#include "dklib/navigation/DkProjeKisayolFormU.h"
#include "dklib/navigation/DkSmartTabsU.h"
#include "dklib/navigation/K_PKFGenelU.h"
#include "dklib/navigation/K_PKFMakroTanimU.h"

#include "platform/db/MemData.h"
#include "platform/rtl/Classes.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "testing/EventLoop.h"
#include "testing/Keys.h"
#include "testing/ModalWindow.h"

#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

using Testing::WaitFor;

QByteArray DosyaBaytlari(const QString &AName) {
  QFile F(AName);
  return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

TEST(MakroAdi, IsTheFirstLetterOfEveryWordUpperCased) {
  const struct {
    const char *Caption, *Makro;
  } Cases[] = {{"Gelir/Gider Listesi", "GGL"},
               {"Oda Durum Raporu (Günlük)", "ODRG"},
               {"  Kasa   Hareket  Girişi ", "KHG"},
               {"işlem-listesi", "İL"},
               {"ödeme (ıslak imza)", "ÖIİ"},
               {"", ""}};
  for (const auto &C : Cases)
    EXPECT_EQ(TK_PKFMakroTanimF::MakroAdiOlustur(QString::fromUtf8(C.Caption)), QString::fromUtf8(C.Makro))
        << C.Caption;
}

// The main form: its menu and the shortcut service it owns.
class TAnaMenuF : public TForm {
public:
  explicit TAnaMenuF(TComponent *AOwner, TDkGenelCmp *AGenel) : TForm(AOwner) {
    SetName(QStringLiteral("AnaF"));
    MainMenu1 = new TMainMenu(this);
    MainMenu1->SetName(QStringLiteral("MainMenu1"));
    TMenuItem *Muh = Add(MainMenu1->Items(), "Muhasebe1", "&Muhasebe", "", false);
    Add(Muh, "GelirGider1", "Gelir/Gider Listesi", "Gelir gider listesi");
    Add(Muh, "OdaDurum1", "Oda Durum Raporu (Günlük)", "Oda Durumu");
    Add(Muh, "Kasa1", "&Kasa", "");
    Add(MainMenu1->Items(), "Pencere1", "Pencere", "");
    Add(MainMenu1->Items(), "Araclar1", "Araçlar", "Araçlar");
    DkPKF = new TDkProjeKisayolForm(this);
    DkPKF->SetName(QStringLiteral("DkPKF"));
    DkPKF->SetComponent(AGenel, nullptr, 0, 2, MainMenu1, nullptr);
  }
  TMenuItem *Add(TMenuItem *AParent, const char *AName, const char *ACaption, const char *AHint, bool AClick = true) {
    auto *I = new TMenuItem(this);
    I->SetName(QString::fromLatin1(AName));
    I->SetCaption(QString::fromUtf8(ACaption));
    I->SetHint(QString::fromUtf8(AHint));
    if (AClick)
      I->OnClick = [](TObject *) {};
    AParent->Add(I);
    return I;
  }
  TMainMenu *MainMenu1 = nullptr;
  TDkProjeKisayolForm *DkPKF = nullptr;
};

class Makrolar : public testing::Test {
protected:
  void SetUp() override {
    Genel = std::make_unique<TDkGenelCmp>();
    Ana.reset(CreateForm<TAnaMenuF>(nullptr, Genel.get()));
    Dir = Genel->KisayolDizini();
  }
  void TearDown() override {
    Ana.reset();
    Genel.reset();
    Testing::Settle();
  }
  // NAME -> MAKRO_ADI|SPDBTN_CAPTION of every row, in table order.
  QStringList Rows() {
    TADMemTable *T = Ana->DkPKF->K_PKFGenelF->Makro_T;
    QStringList L;
    for (T->First(); !T->Eof(); T->Next())
      L << T->FieldByName(QStringLiteral("NAME"))->AsString() + QLatin1Char('=') +
               T->FieldByName(QStringLiteral("MAKRO_ADI"))->AsString() + QLatin1Char('|') +
               T->FieldByName(QStringLiteral("SPDBTN_CAPTION"))->AsString();
    T->First();
    return L;
  }
  std::unique_ptr<TDkGenelCmp> Genel;
  std::unique_ptr<TAnaMenuF> Ana;
  QString Dir;
};

TEST_F(Makrolar, LoadTakesTheMenuCommandsWithTheirInitialsAndHints) {
  Ana->DkPKF->MakroYukle();
  // Sorted by caption; the window list never; a hint cut to ten characters.
  EXPECT_EQ(Rows(), (QStringList{QStringLiteral("Araclar1=A|Araçlar"), QStringLiteral("GelirGider1=GGL|Gelir gide"),
                                 QStringLiteral("Kasa1=K|"), QStringLiteral("OdaDurum1=ODRG|Oda Durumu")}));

  // With both files: the tools menu is left out, a stored empty macro becomes the
  // initials again, a stored button caption is taken, an empty one is the hint.
  TStringList M;
  M.Add(QStringLiteral("GelirGider1=GG"));
  M.Add(QStringLiteral("OdaDurum1="));
  M.Add(QStringLiteral("Araclar1=ARC"));
  M.SaveToFile(Dir + QStringLiteral("MainMenu_Macro.ini"), TEncoding::UTF8);
  TStringList B;
  B.Add(QStringLiteral("Kasa1=Kasa Ş"));
  B.SaveToFile(Dir + QStringLiteral("MainMenu_SpdBtnCaption.ini"));
  Ana->DkPKF->MakroYukle();
  EXPECT_EQ(Rows(), (QStringList{QStringLiteral("GelirGider1=GG|Gelir gide"), QStringLiteral("Kasa1=K|Kasa Ş"),
                                 QStringLiteral("OdaDurum1=ODRG|Oda Durumu")}));
}

// Types into a cell of the current row of the definition grid as the user does (the cell
// clicked, F2 opens it) and ends the edit with Enter.
void HucreyeYaz(TDBGrid *AGrid, int AColumn, const QString &AText, bool AClear = false) {
  // The cell clicked, as the user picks it, then F2.
  Testing::Settle();
  const QModelIndex I = AGrid->model()->index(AGrid->DataSet()->RecNo() - 1, AColumn);
  QTest::mouseClick(AGrid->viewport(), Qt::LeftButton, {}, AGrid->visualRect(I).center());
  Testing::Settle();
  QTest::keyClick(AGrid, Qt::Key_F2);
  QLineEdit *E = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    for (QLineEdit *L : AGrid->findChildren<QLineEdit *>())
      if (L->isVisible())
        E = L;
    return E != nullptr;
  }));
  if (AClear) {
    E->selectAll();
    QTest::keyClick(E, Qt::Key_Delete);
  }
  Testing::TypeText(E, AText);
  // Enter commits on the next turn of the loop.
  QTest::keyClick(E, Qt::Key_Return);
  Testing::Settle();
}

TEST_F(Makrolar, TheDefinitionFormUpperCasesTypedMacrosAndWritesBothFiles) {
  Ana->DkPKF->MakroYukle();
  // A smart tab bar as the tab control: its search takes the saved macros.
  TDkSmartTabs Bar;
  Ana->DkPKF->DkGenel()->TabMenu = &Bar;
  Testing::WhenModal<TK_PKFMakroTanimF>([&](TK_PKFMakroTanimF *F) {
    TDataSet *T = F->DKRXDBGrid1->DataSet();
    ASSERT_NE(T, nullptr);
    // The macro of "Kasa" typed anew in lower case; the button caption of "Oda Durum" emptied.
    ASSERT_TRUE(T->Locate(QStringLiteral("NAME"), QStringLiteral("OdaDurum1")));
    HucreyeYaz(F->DKRXDBGrid1, 2, QString(), true);
    ASSERT_TRUE(T->Locate(QStringLiteral("NAME"), QStringLiteral("Kasa1")));
    HucreyeYaz(F->DKRXDBGrid1, 1, QStringLiteral("gg"), true);
    QTest::keyClick(F->DKRXDBGrid1, Qt::Key_Escape);
    if (F->isVisible())
      QTest::keyClick(F->DKRXDBGrid1, Qt::Key_Escape);
  });
  Ana->DkPKF->ExecuteMakroTanimForm();
  const QByteArray Makro = DosyaBaytlari(Dir + QStringLiteral("MainMenu_Macro.ini"));
  const QByteArray Buton = DosyaBaytlari(Dir + QStringLiteral("MainMenu_SpdBtnCaption.ini"));
  EXPECT_EQ(QString::fromUtf8(Makro).toStdString(), QString::fromUtf8(QByteArray("\xEF\xBB\xBF" "Araclar1=A\r\nGelirGider1=GGL\r\nKasa1=GG\r\nOdaDurum1=ODRG\r\n")).toStdString());
  EXPECT_EQ(Buton, QByteArray("\xEF\xBB\xBF" "Araclar1=Ara\xC3\xA7lar\r\nGelirGider1=Gelir gide\r\n"));
  EXPECT_TRUE(Bar.MacroList().contains(QStringLiteral("Kasa1=GG")));
  Ana->DkPKF->DkGenel()->TabMenu = nullptr;
  // Loaded again, the emptied button caption is the hint again.
  Ana->DkPKF->MakroYukle();
  EXPECT_TRUE(Rows().contains(QStringLiteral("OdaDurum1=ODRG|Oda Durumu")));
  EXPECT_TRUE(Rows().contains(QStringLiteral("Kasa1=GG|")));
}

TEST_F(Makrolar, TheDefinitionFormSearchesEveryFieldOfTheRows) {
  Ana->DkPKF->MakroYukle();
  QStringList Odr, Liste, Hepsi;
  Testing::WhenModal<TK_PKFMakroTanimF>([&](TK_PKFMakroTanimF *F) {
    TDataSet *T = F->DKRXDBGrid1->DataSet();
    auto Adlar = [T] {
      QStringList L;
      for (T->First(); !T->Eof(); T->Next())
        L << T->FieldByName(QStringLiteral("NAME"))->AsString();
      return L;
    };
    // The macro ODRG holds "odr"; the caption "Gelir/Gider Listesi" holds "liste".
    F->EditArama->selectAll();
    Testing::TypeText(F->EditArama, QStringLiteral("odr"));
    Odr = Adlar();
    F->EditArama->selectAll();
    Testing::TypeText(F->EditArama, QStringLiteral("liste"));
    Liste = Adlar();
    F->EditArama->SetText(QStringLiteral("  "));
    Hepsi = Adlar();
    F->Close();
  });
  Ana->DkPKF->ExecuteMakroTanimForm();
  EXPECT_EQ(Odr, QStringList{QStringLiteral("OdaDurum1")});
  EXPECT_EQ(Liste, QStringList{QStringLiteral("GelirGider1")});
  EXPECT_EQ(Hepsi.size(), 4);
}

} // namespace
