// The filter panel collected into the list query (run on Firebird), one group at a time,
// in the form's order with frames in place; the panel's reset; the audit rights of a list
// form; and the sample values.
#include "dklib/controls/filter/DkFiltreCalcEditU.h"
#include "dklib/controls/filter/DkFiltreCheckBoxU.h"
#include "dklib/controls/filter/DkFiltreComboBoxU.h"
#include "dklib/controls/filter/DkFiltreCustomU.h"
#include "dklib/controls/filter/DkFiltreDateEditU.h"
#include "dklib/controls/filter/DkFiltreEditU.h"
#include "dklib/controls/filter/DkFiltreLangComboU.h"
#include "dklib/controls/filter/DkFiltreLangEditU.h"
#include "dklib/controls/filter/DkFiltreMultiEditU.h"
#include "dklib/controls/filter/DkFiltreRadioGroupU.h"
#include "dklib/controls/filter/DkFiltreTimeEditU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "platform/db/Fields.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "testing/DkTestConnection.h"
#include "testing/HotelDatabase.h"

#include <gtest/gtest.h>

#include <memory>

using namespace DkFiltre;

namespace {

// A list form's filter panel: text edits of the main group (one inside a frame), a
// control of group X, a value combo, a check box, a number edit and the non-visual filter.
class TCariFiltreF : public TForm {
public:
  // The order of creation matters here. The collecting test expects its lines in this order:
  // EditADI, the edit inside the frame, the combo, the check box, then the non-visual filter.
  // Moving a block changes the expected text.
  TCariFiltreF() {
    SetName(QStringLiteral("F_CariF"));
    Adi = new TDkFiltreEdit(this);
    Adi->SetName(QStringLiteral("EditADI"));
    Adi->SetParent(this);
    Adi->SetF_FieldName(QStringLiteral("ADI"));
    Adi->SetF_FilterType(ftLike1);
    Adi->SetF_UpperType(sutYok);
    Frame = new TPanel(this);
    Frame->SetName(QStringLiteral("FrameCari"));
    Frame->SetParent(this);
    // The frame owns this edit, so it is not among the form's own components. Collecting and
    // resetting still reach it through the frame, while the sample-value routine leaves it alone.
    Soyadi = new TDkFiltreEdit(Frame);
    Soyadi->SetName(QStringLiteral("EditSOYADI"));
    Soyadi->SetParent(Frame);
    Soyadi->SetF_FieldName(QStringLiteral("SOYADI"));
    Soyadi->SetF_UpperType(sutYok);
    GrupX = new TDkFiltreEdit(this);
    GrupX->SetName(QStringLiteral("EditGRUBU"));
    GrupX->SetParent(this);
    GrupX->SetF_FieldName(QStringLiteral("GRUBU"));
    // A collection for the blank group leaves this edit out, and one for group X takes no other
    // control of the form.
    GrupX->SetF_FiltreGrubu(QStringLiteral("X"));
    GrupX->SetF_UpperType(sutYok);
    Kod = new TDkFiltreLangCombo(this);
    Kod->SetName(QStringLiteral("ComboKOD"));
    Kod->SetParent(this);
    Kod->SetF_FieldName(QStringLiteral("BLKODU"));
    Kod->Items().Assign(QStringList({"Hepsi", "Birinci ve ikinci"}));
    // Values run parallel to the items. The blank value of the first item gives no condition, and
    // "1,2" of the second becomes BLKODU IN(1,2).
    Kod->Values().Assign(QStringList({"", "1,2"}));
    Kod->SetF_ItemIndex(0);
    Aktif = new TDkFiltreCheckBox(this);
    Aktif->SetName(QStringLiteral("CheckAKTIF"));
    Aktif->SetParent(this);
    Aktif->SetF_CheckedSQL(QStringLiteral("BLKODU > 0"));
    // The default state is what a reset puts back. It does not stand in for the checked state,
    // which the tests set themselves.
    Aktif->SetF_DefaultState(true);
    Tutar = new TDkFiltreCalcEdit(this);
    Tutar->SetName(QStringLiteral("CalcKOD"));
    Tutar->SetParent(this);
    Tutar->SetF_FieldName(QStringLiteral("BLKODU"));
    // The value is an inclusive upper limit. While it is 0 the control adds no line, which is why
    // the first collection shows nothing for it.
    Tutar->SetF_FilterType(dftKucukEsit);
    Custom = new TDkFiltreCustom(this);
    Custom->SetName(QStringLiteral("DkFiltreCustom1"));
    // The event is asked for whichever group is collected. For group X it leaves AResult
    // untouched, so no line is added.
    Custom->FilterEvent = [](const QString &AGroup, QString &AResult) {
      if (AGroup.isEmpty())
        AResult = QStringLiteral(" AND BLKODU < 100");
    };
  }
  TDkFiltreEdit *Adi, *Soyadi, *GrupX;
  TPanel *Frame;
  TDkFiltreLangCombo *Kod;
  TDkFiltreCheckBox *Aktif;
  TDkFiltreCalcEdit *Tutar;
  TDkFiltreCustom *Custom;
};

class FilterCollect : public ::testing::Test {
protected:
  // The rows are chosen so that the criteria drop different ones: surname 'x' drops row 3, group
  // 'A' drops row 2, and the name prefixes ab and cd drop row 4. The doubled quote stores the name
  // O'Brien.
  void SetUp() override {
    Con = Testing::OpenConnection(Testing::HotelDatabase());
    for (const char *Sql : {"INSERT INTO CARI (BLKODU, ADI, SOYADI, GRUBU) VALUES (1, 'abla', 'x', 'A')",
                            "INSERT INTO CARI (BLKODU, ADI, SOYADI, GRUBU) VALUES (2, 'cdef', 'x', 'B')",
                            "INSERT INTO CARI (BLKODU, ADI, SOYADI, GRUBU) VALUES (3, 'cd', 'y', 'A')",
                            "INSERT INTO CARI (BLKODU, ADI, SOYADI, GRUBU) VALUES (4, 'O''Brien', 'x', 'A')"})
      Con->ExecSQL(QString::fromUtf8(Sql));
  }
  // The base statement with the form's fragments, opened; the keys of its rows.
  QList<int> Run(TDkAdQuery &AQuery, TComponent *AForm, const QString &AGroup) {
    // The same query object serves several runs, so it is closed and its text cleared before a new
    // statement is built.
    AQuery.Close();
    AQuery.SetConnection(Con.get());
    AQuery.SetTransaction(Con->Transaction());
    AQuery.SQL()->Clear();
    AQuery.SQL()->Add(QStringLiteral("SELECT * FROM CARI"));
    // The fragments begin with AND, so the base statement needs a WHERE condition for them to
    // follow. This one is true for the four rows.
    AQuery.SQL()->Add(QStringLiteral("WHERE BLKODU > 0"));
    // Given a query, the routine appends the fragments to its SQL and returns a blank string. The
    // call therefore has to stand between the WHERE line and the ORDER BY line.
    EXPECT_EQ(TDkGenelCmp::FFormSQLKodAktar(&AQuery, AForm, AGroup), QString());
    AQuery.SQL()->Add(QStringLiteral("ORDER BY BLKODU"));
    AQuery.Open();
    QList<int> Keys;
    for (AQuery.First(); !AQuery.Eof(); AQuery.Next())
      Keys << AQuery.FieldByName(QStringLiteral("BLKODU"))->AsInteger();
    return Keys;
  }
  std::unique_ptr<TDkAdConnection> Con;
};

} // namespace

TEST_F(FilterCollect, FragmentsOfTheGroupInTheFormsOrderRunOnFirebird) {
  TCariFiltreF Form;
  // The text is split at the comma and the blanks around the words are dropped, so this gives two
  // prefix tests joined by OR.
  Form.Adi->SetText(QStringLiteral(" ab, cd "));
  Form.Soyadi->SetText(QStringLiteral("x"));
  Form.GrupX->SetText(QStringLiteral("A"));
  Form.Kod->SetItemIndex(1);
  Form.Aktif->SetChecked(true);

  // Without a dataset: one line per fragment, the frame's control at the frame's place.
  const QString Lines = TDkGenelCmp::FFormSQLKodAktar(nullptr, &Form, QString());
  // Without a dataset the fragments come back as text, with a CRLF after each line. The LIKE
  // patterns still carry "#004 #004" after the percent sign here, while the text placed in the
  // Firebird query has none.
  EXPECT_EQ(Lines, QStringLiteral(" AND (ADI LIKE 'ab%#004 #004' OR ADI LIKE 'cd%#004 #004')\r\n"
                                  " AND SOYADI='x'\r\n"
                                  " AND BLKODU IN(1,2)\r\n"
                                  " AND BLKODU > 0\r\n"
                                  " AND BLKODU < 100\r\n"));
  TDkAdQuery Q;
  // The prefixes leave rows 1, 2 and 3, and the surname then drops row 3. The remaining conditions
  // hold for both rows that are left.
  EXPECT_EQ(Run(Q, &Form, QString()), QList<int>({1, 2}));
  // Two base lines, five fragments and the ORDER BY line make 8, so the first fragment stands at
  // index 2.
  EXPECT_EQ(Q.SQL()->Count(), 8);
  // The query ran the Firebird form of the fragment.
  EXPECT_EQ(Q.SQL()->Get(2), QStringLiteral(" AND (ADI LIKE 'ab%' OR ADI LIKE 'cd%')"));

  // Group X: only its control (the non-visual filter is asked too and stays silent).
  EXPECT_EQ(TDkGenelCmp::FFormSQLKodAktar(nullptr, &Form, QStringLiteral("X")), QStringLiteral(" AND GRUBU='A'\r\n"));
  // The texts of the main group are still set but play no part. GRUBU='A' alone gives rows 1, 3
  // and 4.
  EXPECT_EQ(Run(Q, &Form, QStringLiteral("X")), QList<int>({1, 3, 4}));

  // A typed quote stays inside its literal; a number edit limits the keys.
  Form.Adi->SetText(QStringLiteral("O'B"));
  // A blank text and the combo's blank value take their conditions out again, which leaves the
  // name and the number to decide.
  Form.Soyadi->SetText(QString());
  Form.Kod->SetItemIndex(0);
  Form.Tutar->SetValue(4);
  // Row 4 has the key 4, equal to the limit, so it is found because the comparison is "less than
  // or equal". An unescaped quote would have broken the statement.
  EXPECT_EQ(Run(Q, &Form, QString()), QList<int>({4}));

  // A dataset of another kind takes nothing.
  TDkMemoryData Other;
  EXPECT_EQ(TDkGenelCmp::FFormSQLKodAktar(&Other, &Form, QString()), QString());
  EXPECT_EQ(TDkGenelCmp::CompFiltreKodu(&Other, QString()), QString());
  EXPECT_EQ(TDkGenelCmp::CompFiltreKodu(nullptr, QString()), QString());
}

TEST_F(FilterCollect, TheResetSkipsDisabledControlsAndKeepsTheGrid) {
  TCariFiltreF Form;
  auto *Radio = new TDkFiltreRadioGroup(&Form);
  Radio->SetParent(&Form);
  Radio->SetItemsList({"Hepsi", "Açık", "Kapalı"});
  Radio->SetF_DefaultIndex(2);
  // The controls are first moved away from the state a reset should give, so that an untouched
  // control shows up in the checks below.
  Radio->SetItemIndex(0);
  auto *Date = new TDkFiltreDateEdit(&Form);
  Date->SetParent(&Form);
  Date->SetDate(EncodeDate(2024, 3, 1));
  auto *Time = new TDkFiltreTimeEdit(&Form);
  Time->SetParent(&Form);
  Time->SetTime(EncodeTime(8, 5, 0, 0));
  auto *Combo = new TDkFiltreComboBox(&Form);
  Combo->SetParent(&Form);
  Combo->Items().Assign(QStringList({"Hepsi", "A", "B"}));
  Combo->SetStyle(csDropDownList);
  Combo->SetItemIndex(2);
  auto *Lang = new TDkFiltreLangEdit(&Form, false);
  Lang->SetParent(&Form);
  Lang->DK_Items().Assign(QStringList({"A", "B", "C"}));
  Lang->DK_Values().Assign(QStringList({"A", "B", "C"}));
  // String values are written in quotes, both for the default and for the checked list. The reset
  // has to replace A and B by C.
  Lang->SetDK_FilterDefaultVal(QStringLiteral("'C'"));
  Lang->DK_SetCheckedValue(QStringLiteral("'A','B'"));
  Form.Adi->SetText(QStringLiteral("ab"));
  Form.Soyadi->SetText(QStringLiteral("x"));
  Form.Soyadi->SetEnabled(false);
  Form.GrupX->SetText(QStringLiteral("A"));
  Form.Kod->SetItemIndex(1);
  // The current index is already 1, so this check proves that the reset does not fall back to the
  // first item when F_ItemIndex says otherwise.
  Form.Kod->SetF_ItemIndex(1);
  Form.Aktif->SetChecked(false);
  Form.Tutar->SetValue(7);

  // A blank group has a wider meaning here than in collecting: there it picks the main group
  // alone, here it also clears controls of named groups such as GrupX.
  TDkGenelCmp::FFormTemizle(&Form, QString());
  EXPECT_EQ(Form.Adi->Text(), QString());
  EXPECT_EQ(Form.Soyadi->Text(), QStringLiteral("x")); // disabled
  EXPECT_EQ(Form.GrupX->Text(), QString());            // the blank group resets every group
  EXPECT_EQ(Form.Kod->ItemIndex(), 1);                 // its F_ItemIndex
  EXPECT_TRUE(Form.Aktif->Checked());                  // its default state
  EXPECT_EQ(Form.Tutar->Value(), 0);
  EXPECT_EQ(Radio->ItemIndex(), 2);
  // A date of 0 stands for no date.
  EXPECT_EQ(Date->Date(), 0);
  EXPECT_TRUE(Time->IsEmpty());
  // A list-style combo goes back to its first item, here "Hepsi".
  EXPECT_EQ(Combo->ItemIndex(), 0);
  EXPECT_EQ(Lang->DK_GetCheckedValue(), QStringLiteral("'C'"));
  Form.Adi->SetText(QStringLiteral("ab"));
  Form.GrupX->SetText(QStringLiteral("A"));
  TDkGenelCmp::FFormTemizle(&Form, QStringLiteral("X"));
  EXPECT_EQ(Form.GrupX->Text(), QString());
  EXPECT_EQ(Form.Adi->Text(), QStringLiteral("ab")); // not of group X
  // A drop-down combo gets one blank; a radio group may be reset to none.
  Combo->SetStyle(csDropDown);
  Combo->SetText(QStringLiteral("abc"));
  Radio->SetF_DefaultIndex(-1);
  TDkGenelCmp::FFormTemizle(&Form, QString());
  // The text is one blank and not an empty string, so code comparing it with an empty string must
  // trim it first.
  EXPECT_EQ(Combo->Text(), QStringLiteral(" "));
  EXPECT_EQ(Radio->ItemIndex(), -1);
}

TEST_F(FilterCollect, CustomisedFlagAndSampleValues) {
  TCariFiltreF Form;
  // The flag is looked up on any component. A control without the property and a null pointer both
  // answer false instead of failing.
  EXPECT_FALSE(TDkGenelCmp::DkFiltreCompCustomized(Form.Adi));
  Form.Adi->SetF_Customized(true);
  EXPECT_TRUE(TDkGenelCmp::DkFiltreCompCustomized(Form.Adi));
  EXPECT_FALSE(TDkGenelCmp::DkFiltreCompCustomized(Form.Aktif)); // has no such property
  EXPECT_FALSE(TDkGenelCmp::DkFiltreCompCustomized(nullptr));

  auto *Date = new TDkFiltreDateEdit(&Form);
  auto *Lang = new TDkFiltreLangEdit(&Form, false);
  Lang->DK_Items().Assign(QStringList({"A", "B", "C"}));
  Lang->DK_Values().Assign(QStringList({"1", "2", "3"}));
  Lang->SetDK_FieldType(DkEdit::ftInteger);
  // The routine walks the form's own components and gives each kind of control its own sort of
  // value. The two controls created just above are included because the form owns them.
  TDkGenelCmp::FFormRasgeleVeriDoldur(&Form);
  EXPECT_EQ(Form.Adi->Text(), QStringLiteral("123"));
  EXPECT_EQ(Form.Soyadi->Text(), QString()); // inside the frame: not the form's own
  EXPECT_TRUE(Form.Aktif->Checked()); // toggled
  // The number is random, so its range from 1 to 99 is tested and not one value.
  EXPECT_GE(Form.Tutar->Value(), 1);
  EXPECT_LE(Form.Tutar->Value(), 99);
  // The time of day is cut off, so the date must fall on one of the 100 days before today, with
  // today itself excluded.
  const double Today = double(int(::Date()));
  EXPECT_GE(Date->Date(), Today - 100);
  EXPECT_LT(Date->Date(), Today);
  // Two of the three values are checked. The integer field type makes the list come without
  // quotes, unlike the 'A','B' form of string values.
  EXPECT_EQ(Lang->DK_GetCheckedValue(), QStringLiteral("1,2"));
}

TEST_F(FilterCollect, AuditRights) {
  TForm Form;
  auto *Pages = new TPageControl(&Form);
  Pages->SetParent(&Form);
  auto *Audit = new TTabSheet(&Form);
  Audit->SetPageControl(Pages);
  auto *ShowDeleted = new TCheckBox(&Form);
  ShowDeleted->SetName(QStringLiteral("CheckSHOWDELETE"));
  ShowDeleted->SetParent(Audit);
  auto *Frame = new TPanel(&Form);
  Frame->SetParent(Audit);
  // The button lies one level deeper, in a panel on the tab, so the check shows that nested
  // controls are reached too.
  auto *Btn = new TButton(Frame);
  Btn->SetName(QStringLiteral("DkBtnYET2"));
  Btn->SetParent(Frame);
  TDKRXDBGrid Grid;
  // One ordinary column comes first, followed by the four audit columns that the rights decide on.
  for (const char *F : {"ADI", "KAYDEDEN", "KAYIT_TARIHI", "DEGISTIREN", "DEGISTIRME_TARIHI"})
    Grid.Columns().Add()->SetFieldName(QLatin1String(F));
  TDkGenelCmp Genel;
  // Both rights off (as before sign-in): the tab and the columns go, the buttons too.
  Genel.FFormYetkiliDuzenle(Audit, &Grid);
  EXPECT_FALSE(Audit->TabVisible());
  EXPECT_FALSE(ShowDeleted->Visible());
  EXPECT_FALSE(Btn->Visible());
  ASSERT_EQ(Grid.Columns().Count(), 5);
  EXPECT_TRUE(Grid.Columns().Items(0)->Visible());
  for (int I = 1; I < 5; ++I)
    EXPECT_FALSE(Grid.Columns().Items(I)->Visible());
  Genel.Yetki_VT_Islem = true;
  Genel.Yetki_KaydDegs = true;
  // The same call also undoes the hiding, so it can be run again after sign-in when the rights
  // become known.
  Genel.FFormYetkiliDuzenle(Audit, &Grid);
  EXPECT_TRUE(Audit->TabVisible());
  EXPECT_TRUE(ShowDeleted->Visible());
  EXPECT_TRUE(Btn->Visible());
  // Removing instead of hiding.
  Genel.Yetki_KaydDegs = false;
  // This variant deletes the columns, so granting the right later cannot bring them back into this
  // grid. It accepts a null tab, and Yetki_KaydDegs off is enough although Yetki_VT_Islem is still
  // on.
  Genel.FFormYetkiliDuzenleA(nullptr, &Grid);
  ASSERT_EQ(Grid.Columns().Count(), 1);
  EXPECT_EQ(Grid.Columns().Items(0)->FieldName(), QStringLiteral("ADI"));
}
