// The special-code picker: the distinct values of a column offered in the main form's
// panel, the chosen one written into the query's column or into the control.
#include "misafira/shell/GenelU.h"
#include "misafira/shell/tests/ShellTestDb.h"

#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "misafira/shell/AnaFormU.h"
#include "platform/db/Fields.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "testing/EventLoop.h"
#include "testing/ModalWindow.h"
#include "testing/Screenshot.h"

#include <memory>

namespace {

class GenelOzelKod : public ShellTest::TVeriModuluTesti {
protected:
  void SetUp() override {
    TVeriModuluTesti::SetUp();
    DM->Ana_DB->Open();
    AnaF = new TAnaF(nullptr);
    Form = std::make_unique<TForm>(nullptr);
    for (const auto &[Kod, Ozel] : {std::pair{1, "VIP"}, std::pair{2, "Grup"}, std::pair{3, "VIP"},
                                    std::pair{4, "Acente"}, std::pair{5, ""}})
      Calistir(QStringLiteral("INSERT INTO MUSTERI (BLKODU, ADI, OZEL_KOD1) VALUES (:K, 'A', :O)"),
               {Kod, *Ozel ? QVariant(QString::fromUtf8(Ozel)) : QVariant()});
    Calistir(QStringLiteral("INSERT INTO MUSTERI (BLKODU, ADI, OZEL_KOD1) VALUES (6, 'B', 'Kurumsal')"));
  }
  void TearDown() override {
    Form.reset();
    delete AnaF;
    AnaF = nullptr;
    TVeriModuluTesti::TearDown();
  }

  // Opens the picker and, in its window, notes the list and chooses ASecim (-1: none)
  // with AButon.
  void Sec(TDataSet *AQuery, TControl *AKontrol, const QString &AEkSart, int ASecim, const char *AButon) {
    Liste.clear();
    Baslik.clear();
    Coklu = false;
    Testing::TModalDriver Surucu([&](QWidget *W) {
      auto *L = W->findChild<TListBox *>(QStringLiteral("ListOZELKOD"));
      auto *B = W->findChild<TButton *>(QString::fromLatin1(AButon));
      if (!L || !B)
        return false;
      Testing::Settle();
      Liste = L->Items().ToStringList();
      Coklu = L->selectionMode() == QAbstractItemView::MultiSelection ||
              L->selectionMode() == QAbstractItemView::ExtendedSelection;
      if (auto *H = W->findChild<QWidget *>(QStringLiteral("DKFormHeader1")))
        Baslik = H->property("Title").toString();
      L->SetItemIndex(ASecim);
      Resim = Testing::SaveScreenshot(W->grab(), QStringLiteral("GenelOzelKodPanel.png"));
      B->Click();
      return true;
    });
    Genel::OzelKodSec(Form.get(), AQuery, QStringLiteral("MUSTERI"), AKontrol, QStringLiteral("OZEL_KOD1"), AEkSart);
    EXPECT_TRUE(Surucu.Acted);
  }

  std::unique_ptr<TForm> Form;
  QStringList Liste;
  QString Baslik, Resim;
  bool Coklu = false;
};

} // namespace

TEST_F(GenelOzelKod, TheChosenValueGoesIntoTheQuerysColumn) {
  TDkAdQuery Kart;
  Kart.SetConnection(DM->Ana_DB);
  Kart.SQL()->SetText(QStringLiteral("SELECT * FROM MUSTERI WHERE BLKODU=6"));
  Kart.Open();
  Sec(&Kart, nullptr, QString(), 2, "BtnOZELKODTAMAM");
  // Each value once, sorted, no empty ones.
  EXPECT_EQ(Liste, QStringList({"Acente", "Grup", "Kurumsal", "VIP"}));
  EXPECT_FALSE(Coklu);
  EXPECT_FALSE(Resim.isEmpty());
  EXPECT_EQ(Kart.State(), dsEdit);
  EXPECT_EQ(Kart.FieldByName(QStringLiteral("OZEL_KOD1"))->AsString(), QStringLiteral("Kurumsal"));
  Kart.Cancel();

  // Cancel, or OK without a choice, leaves the record as it is.
  for (const auto &[Secim, Buton] : {std::pair{1, "BtnOZELKODIPTAL"}, std::pair{-1, "BtnOZELKODTAMAM"}}) {
    SCOPED_TRACE(Buton);
    Sec(&Kart, nullptr, QString(), Secim, Buton);
    EXPECT_EQ(Kart.State(), dsBrowse);
    EXPECT_EQ(Kart.FieldByName(QStringLiteral("OZEL_KOD1"))->AsString(), QStringLiteral("Kurumsal"));
  }
}

TEST_F(GenelOzelKod, WithoutAQueryTheControlTakesTheValueAndTheConditionNarrowsTheList) {
  TEdit Edit;
  TComboBox Combo;
  Sec(nullptr, &Edit, QStringLiteral("AND BLKODU<5"), 0, "BtnOZELKODTAMAM");
  EXPECT_EQ(Liste, QStringList({"Acente", "Grup", "VIP"}));
  EXPECT_TRUE(Coklu);
  EXPECT_EQ(Edit.Text(), QStringLiteral("Acente"));
  Combo.SetStyle(csDropDown);
  Sec(nullptr, &Combo, QString(), 3, "BtnOZELKODTAMAM");
  EXPECT_EQ(Combo.Text(), QStringLiteral("VIP"));
}
