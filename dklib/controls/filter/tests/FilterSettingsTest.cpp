// Per-form filter settings: the customised operators and separators kept per form class,
// the custom filter boxes made from a real list query and kept in FilterCustField.ini, the
// custom criterion combo, and the whole load at opening / save at closing.
#include "dklib/controls/DkDBEditU.h"
#include "dklib/controls/filter/DkFiltreCalcEditU.h"
#include "dklib/controls/filter/DkFiltreDateEditU.h"
#include "dklib/controls/filter/DkFiltreEditU.h"
#include "dklib/controls/filter/DkFiltreTimeEditU.h"
#include "dklib/controls/filter/FR_FiltreSiralamaU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "platform/db/Fields.h"
#include "platform/rtl/IniFiles.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "testing/DkTestConnection.h"
#include "testing/HotelDatabase.h"
#include "testing/Screenshot.h"

#include <QFile>

#include <gtest/gtest.h>

#include <memory>

using namespace DkFiltre;

namespace {

// The settings files use the class name TF_CariF as their section, not the component name F_CariF
// set in the constructor. The property exposes the member Yuklendi by name, which is how the
// services can read it without knowing this class.
class TF_CariF : public TForm {
  Q_OBJECT
  Q_PROPERTY(bool NesneOzellestirmeYuklendi MEMBER Yuklendi)
public:
  // EditADI and DateKAYIT are marked as customised and EditSOYADI is not, so the tests can tell
  // which settings depend on that mark. The sort frame and the scroll box are not passed to the
  // loading call, so it has to find them through the form.
  TF_CariF() {
    SetName(QStringLiteral("F_CariF"));
    resize(420, 520);
    Adi = new TDkFiltreEdit(this);
    Adi->SetName(QStringLiteral("EditADI"));
    Adi->SetParent(this);
    Adi->SetF_FieldName(QStringLiteral("ADI"));
    Adi->SetF_Customized(true);
    Soyadi = new TDkFiltreEdit(this);
    Soyadi->SetName(QStringLiteral("EditSOYADI"));
    Soyadi->SetParent(this);
    Soyadi->SetF_FieldName(QStringLiteral("SOYADI"));
    Tarih = new TDkFiltreDateEdit(this);
    Tarih->SetName(QStringLiteral("DateKAYIT"));
    Tarih->SetParent(this);
    Tarih->SetF_Customized(true);
    Frame = new TFR_FiltreSiralama(this);
    Frame->SetName(QStringLiteral("FR_FilterSort1"));
    Frame->SetParent(this);
    Frame->SetBounds(0, 40, 242, 162);
    Scroll = new TScrollBox(this);
    Scroll->SetName(QStringLiteral("SCRL_OZEL"));
    Scroll->SetParent(this);
    // The width of 300 is the base of the sizes checked later, such as 300 - 40 for a text edit.
    Scroll->SetBounds(0, 210, 300, 300);
  }
  // While this is true the form counts as holding a saved criterion, and saving the customisation
  // writes nothing.
  bool Yuklendi = false;
  TDkFiltreEdit *Adi, *Soyadi;
  TDkFiltreDateEdit *Tarih;
  TFR_FiltreSiralama *Frame;
  TScrollBox *Scroll;
};

class FilterSettings : public ::testing::Test {
protected:
  void SetUp() override {
    Con = Testing::OpenConnection(Testing::HotelDatabase());
    // The table has one column for each field kind the boxes test uses. It stays empty, because
    // the opened query is needed for its fields and not for rows.
    Con->ExecSQL(QStringLiteral("CREATE TABLE T_OZEL (BLKODU BIGINT, ADI VARCHAR(20), SIRA SMALLINT, ADET INTEGER, "
                                "ORAN DOUBLE PRECISION, TARIH DATE, SAAT TIME, ZAMAN TIMESTAMP, TUTAR NUMERIC(15,2))"));
    Query.SetConnection(Con.get());
    Query.SetTransaction(Con->Transaction());
    Query.SQL()->SetText(QStringLiteral("SELECT * FROM T_OZEL WHERE BLKODU > 0"));
    Query.Open();
    // The text boxes made later are expected to take over this collation.
    Genel.DBCollate = QStringLiteral("PXW_TURK");
  }
  QString File(const char *AName) { return Genel.IniDizini() + QLatin1String(AName); }
  std::unique_ptr<TDkAdConnection> Con;
  TDkAdQuery Query;
  TDkGenelCmp Genel;
};

} // namespace

TEST_F(FilterSettings, CustomisedOperatorsAndSeparatorsComeBack) {
  {
    TF_CariF Form;
    Form.Adi->SetF_FilterType(ftLike2);
    Form.Adi->SetF_Ayirac(QLatin1Char(';'));
    Form.Soyadi->SetF_FilterType(ftLike2); // not customised: only its separator is kept
    Form.Soyadi->SetF_Ayirac(QLatin1Char('/'));
    Form.Tarih->SetF_FilterType(dftKucuk);
    // The saving happens in this call and not when the form is destroyed. The block ends the
    // form's life before the file is read, so the checks see what was really written.
    Genel.FFormOzellestirmeKaydet(&Form, QString());
  }
  TMemIniFile Ini(File("FilterCustCriter.ini"));
  // The operator is stored as the number of its enum value: 8 for ftLike2, and 1 for dftKucuk
  // below. Reordering either enum would change the meaning of files already written.
  EXPECT_EQ(Ini.ReadString(QStringLiteral("TF_CariF"), QStringLiteral("EditADI"), QString()), QStringLiteral("8"));
  EXPECT_FALSE(Ini.ValueExists(QStringLiteral("TF_CariF"), QStringLiteral("EditSOYADI")));
  EXPECT_EQ(Ini.ReadString(QStringLiteral("TF_CariF"), QStringLiteral("DateKAYIT"), QString()), QStringLiteral("1"));
  // Separators go to a second section with the suffix "_Ayirac", as character codes: 59 for the
  // semicolon and 47 for the slash. They are saved for controls that are not customised as well.
  EXPECT_EQ(Ini.ReadInteger(QStringLiteral("TF_CariF_Ayirac"), QStringLiteral("EditADI"), 0), int(';'));
  EXPECT_EQ(Ini.ReadInteger(QStringLiteral("TF_CariF_Ayirac"), QStringLiteral("EditSOYADI"), 0), int('/'));

  // A case puts one operator straight into the file and loads it. Without the right
  // Yetki_SQLLikeYY the two "contains" operators are lowered to ftLike1 and ftNotLike1. The null
  // and empty tests are ignored, so the edit keeps ftEsit.
  struct TCase {
    const char *Name;
    bool LikeYY;
    TFilterType Stored, Expected;
  } Cases[] = {
      {"contains kept", true, ftLike2, ftLike2},
      {"contains without the right", false, ftLike2, ftLike1},
      {"does not contain without the right", false, ftNotLike2, ftNotLike1},
      {"a null test is not restored", true, ftIsNull, ftEsit},
      {"empty is not restored", true, ftEmpty, ftEsit},
  };
  for (const TCase &C : Cases) {
    SCOPED_TRACE(C.Name);
    // Opening the existing file keeps its other keys, so the date operator and the separators from
    // the first save can still be checked. The change reaches the disk with UpdateFile, which must
    // come before the load.
    TMemIniFile W(File("FilterCustCriter.ini"));
    W.WriteInteger(QStringLiteral("TF_CariF"), QStringLiteral("EditADI"), C.Stored);
    W.UpdateFile();
    Genel.Yetki_SQLLikeYY = C.LikeYY;
    // A new form starts from the defaults, so an operator left by the previous case cannot pass
    // for a restored one.
    TF_CariF Form;
    Genel.FFormOzellestirmeYukle(&Form, QString());
    EXPECT_EQ(Form.Adi->F_FilterType(), C.Expected);
    EXPECT_EQ(Form.Adi->F_Ayirac(), QLatin1Char(';'));
    // The file holds 47, the slash, for this edit, but loading skips a control that is not
    // customised and the default comma stays.
    EXPECT_EQ(Form.Soyadi->F_Ayirac(), QLatin1Char(',')); // not customised
    EXPECT_EQ(Form.Tarih->F_FilterType(), dftKucuk);
  }
  Genel.Yetki_SQLLikeYY = true;

  // A form holding a loaded saved criterion leaves the file alone.
  QFile Before(File("FilterCustCriter.ini"));
  ASSERT_TRUE(Before.open(QIODevice::ReadOnly));
  const QByteArray Kept = Before.readAll();
  Before.close();
  TF_CariF Loaded;
  Loaded.Yuklendi = true;
  // This operator differs from the stored one, so a save that ignored the flag would change the
  // file's bytes.
  Loaded.Adi->SetF_FilterType(ftEsitDegil);
  Genel.FFormOzellestirmeKaydet(&Loaded, QString());
  QFile After(File("FilterCustCriter.ini"));
  ASSERT_TRUE(After.open(QIODevice::ReadOnly));
  EXPECT_EQ(After.readAll(), Kept);
  // Another suffix is another file.
  Genel.FFormOzellestirmeKaydet(&Loaded, QStringLiteral("P"));
  // The flag is still set on this form, so the save is refused for the other suffix too and no new
  // file appears.
  EXPECT_FALSE(QFile::exists(File("FilterCustCriterP.ini")));
}

TEST_F(FilterSettings, CustomFilterBoxesByFieldKind) {
  TF_CariF Form;
  Form.Show();
  QChar Typed;
  auto Key = [&Typed](TObject *, QChar &K) { Typed = K; };
  // A control name is a prefix plus the field name with its dot turned into an underscore:
  // T_OZEL.SIRA gives DkFiltre_T_OZEL_SIRA. Range kinds add _1 and _2 for the lower and upper row
  // and need the height 63 instead of 45. The currency field gets a box with no control inside.
  struct TCase {
    const char *Field;
    TFieldType Type;
    int Height;
    QStringList Names; // the box's controls; the first has tag 1112
  } Cases[] = {
      {"T_OZEL.ADI", ftString, 45, {"DkFiltre_T_OZEL_ADI"}},
      {"T_OZEL.SIRA", ftSmallint, 45, {"DkFiltre_T_OZEL_SIRA"}},
      {"T_OZEL.ORAN", ftFloat, 63, {"DkFiltreCalc_T_OZEL_ORAN_1", "DkFiltreCalc_T_OZEL_ORAN_2"}},
      {"T_OZEL.TARIH", ftDate, 63, {"DkFiltreD_T_OZEL_TARIH_1", "DkFiltreD_T_OZEL_TARIH_2"}},
      {"T_OZEL.SAAT", ftTime, 63, {"DkFiltreT_T_OZEL_SAAT_1", "DkFiltreT_T_OZEL_SAAT_2"}},
      {"T_OZEL.ZAMAN",
       ftTimeStamp,
       63,
       {"DkFiltreD_T_OZEL_ZAMAN_1", "DkFiltreT_T_OZEL_ZAMAN_1", "DkFiltreD_T_OZEL_ZAMAN_2", "DkFiltreT_T_OZEL_ZAMAN_2"}},
      {"T_OZEL.TUTAR", ftCurrency, 45, {}},
  };
  // The date edits take their field type from this setting when they are created, so it has to be
  // set before the loop.
  Genel.DBDateType = DkGenel::dtDateOrTime;
  for (const TCase &C : Cases) {
    SCOPED_TRACE(C.Field);
    // The count before the call is also the index of the next component. The box is created before
    // its controls, so it is found at that index.
    const int Boxes = Form.ComponentCount();
    Genel.FFormOzelFiltreCreate(QStringLiteral("Başlık ") + QLatin1String(C.Field), QLatin1String(C.Field), C.Type,
                                Form.Scroll, Key, QStringLiteral("G1"));
    auto *Box = dynamic_cast<TGroupBox *>(Form.Components(Boxes));
    ASSERT_NE(Box, nullptr);
    // The tag 1111 marks a custom box and 1112 its first control. The check after the clean-up
    // uses 1111 to see that no box is left.
    EXPECT_EQ(Box->Tag(), 1111);
    EXPECT_EQ(Box->Height(), C.Height);
    EXPECT_EQ(Box->Align(), alTop);
    EXPECT_EQ(Box->Caption(), QStringLiteral("Başlık ") + QLatin1String(C.Field));
    EXPECT_TRUE(Box->Font().bold());
    EXPECT_EQ(Form.ComponentCount(), Boxes + 1 + C.Names.size());
    for (int I = 0; I < C.Names.size(); ++I) {
      TComponent *Ctl = Form.FindComponent(C.Names[I]);
      ASSERT_NE(Ctl, nullptr) << C.Names[I].toStdString();
      EXPECT_EQ(Ctl->Tag(), I == 0 ? 1112 : 0) << C.Names[I].toStdString();
      EXPECT_EQ(dynamic_cast<TControl *>(Ctl)->Parent(), Box);
      EXPECT_TRUE(TDkGenelCmp::DkFiltreCompCustomized(Ctl));
    }
    // The same field again makes nothing.
    if (!C.Names.isEmpty()) {
      // Even with another caption and group the field counts as present, so a user cannot add it
      // twice.
      Genel.FFormOzelFiltreCreate(QStringLiteral("x"), QLatin1String(C.Field), C.Type, Form.Scroll, Key, QString());
      EXPECT_EQ(Form.ComponentCount(), Boxes + 1 + C.Names.size());
    }
  }
  auto *Text = dynamic_cast<TDkFiltreEdit *>(Form.FindComponent(QStringLiteral("DkFiltre_T_OZEL_ADI")));
  EXPECT_EQ(Text->F_FieldName(), QStringLiteral("T_OZEL.ADI"));
  EXPECT_EQ(Text->F_Collate(), QStringLiteral("PXW_TURK"));
  EXPECT_EQ(Text->F_FiltreGrubu(), QStringLiteral("G1"));
  EXPECT_EQ(Text->F_FieldType(), DkEdit::FtString);
  EXPECT_EQ(Text->Width(), 300 - 40);
  auto *Small = dynamic_cast<TDkFiltreEdit *>(Form.FindComponent(QStringLiteral("DkFiltre_T_OZEL_SIRA")));
  // A smallint field becomes an integer edit.
  EXPECT_EQ(Small->F_FieldType(), DkEdit::ftInteger);
  auto *From = dynamic_cast<TDkFiltreCalcEdit *>(Form.FindComponent(QStringLiteral("DkFiltreCalc_T_OZEL_ORAN_1")));
  auto *To = dynamic_cast<TDkFiltreCalcEdit *>(Form.FindComponent(QStringLiteral("DkFiltreCalc_T_OZEL_ORAN_2")));
  // The two number edits form an inclusive range, the first with "greater or equal" and the second
  // with "less or equal".
  EXPECT_EQ(From->F_FilterType(), dftBuyukEsit);
  EXPECT_EQ(To->F_FilterType(), dftKucukEsit);
  EXPECT_EQ(From->DecimalPlaces(), 2);
  EXPECT_EQ(To->Top(), 38);
  auto *D1 = dynamic_cast<TDkFiltreDateEdit *>(Form.FindComponent(QStringLiteral("DkFiltreD_T_OZEL_ZAMAN_1")));
  auto *T1 = dynamic_cast<TDkFiltreTimeEdit *>(Form.FindComponent(QStringLiteral("DkFiltreT_T_OZEL_ZAMAN_1")));
  // For a timestamp the date and time edits of one row are linked in both directions, so the pair
  // can act as one criterion.
  EXPECT_EQ(D1->F_DkFltTimeEdit(), T1);
  EXPECT_EQ(T1->F_DkFltDateEdit(), D1);
  EXPECT_EQ(D1->F_FieldType(), DkGenel::dtDateOrTime);
  // Date and time share one row: the date is 210 wide and the time starts at 225.
  EXPECT_EQ(D1->Width(), 300 - 90);
  EXPECT_EQ(T1->Left(), 300 - 75);
  EXPECT_TRUE(T1->IsEmpty());
  // The key handler of the form is every box control's.
  QChar K(QLatin1Char('a'));
  // The handler is called directly, without a real key press, to show that the one given at
  // creation was attached to the box's controls.
  ASSERT_TRUE(bool(T1->OnKeyPress));
  T1->OnKeyPress(T1, K);
  EXPECT_EQ(Typed, QLatin1Char('a'));
  Testing::SaveScreenshot(Form.grab(), QStringLiteral("CustomFilterBoxes.png"));

  TDkGenelCmp::FFormFiltreFree(&Form);
  EXPECT_EQ(Form.FindComponent(QStringLiteral("DkFiltre_T_OZEL_ADI")), nullptr);
  // The box of the currency field has no named control to look for, so the form's whole component
  // list is searched for the tag.
  for (int I = 0; I < Form.ComponentCount(); ++I)
    EXPECT_NE(Form.Components(I)->Tag(), 1111);
}

TEST_F(FilterSettings, OpeningAndClosingKeepTheSortChoiceAndTheCustomFields) {
  {
    TF_CariF Form;
    // The first load fills the sort combos from the query's fields. It has to come before a field
    // is chosen, because FieldList is empty until then.
    Genel.FFormAyarYukle(&Form, {"T_OZEL"}, {"G1"}, &Query, {}, QString());
    TDkLangComboBox *C1 = Form.Frame->ComboSIRA(0);
    // An index above 0 rules out both a missing field (-1) and the first entry, which stands for
    // no sorting.
    ASSERT_GT(C1->FieldList().IndexOf(QStringLiteral("T_OZEL.ADET")), 0);
    EXPECT_EQ(C1->ItemIndex(), 0); // nothing stored yet
    C1->SetItemIndex(C1->FieldList().IndexOf(QStringLiteral("T_OZEL.ADET")));
    Form.Frame->CheckTERS(0)->SetChecked(true);
    const int Item = C1->FieldList().IndexOf(QStringLiteral("T_OZEL.ADI"));
    Genel.FFormOzelFiltreCreate(C1->Items().Get(Item), QStringLiteral("T_OZEL.ADI"), ftString, Form.Scroll, {},
                                QStringLiteral("G1"));
    Form.Adi->SetF_FilterType(ftBuyuk);
    // One call stores the sort choice, the operators and the custom fields, and then removes the
    // boxes. Code that still needs a box must use it before this point.
    Genel.FFormAyarKaydet(&Form, QString());
    // The boxes are gone with the closing.
    EXPECT_EQ(Form.FindComponent(QStringLiteral("DkFiltre_T_OZEL_ADI")), nullptr);
  }
  TMemIniFile Fields(File("FilterCustField.ini"));
  // The value keeps the dotted field name, because the underscores in the control name do not tell
  // where the dot was.
  EXPECT_EQ(Fields.ReadString(QStringLiteral("TF_CariF"), QStringLiteral("DkFiltre_T_OZEL_ADI"), QString()),
            QStringLiteral("T_OZEL.ADI"));
  // A stored field the query no longer offers is skipped.
  Fields.WriteString(QStringLiteral("TF_CariF"), QStringLiteral("DkFiltre_T_OZEL_YOK"), QStringLiteral("T_OZEL.YOK"));
  // The extra entry must be on disk before the second form loads, since that load reads the file
  // anew.
  Fields.UpdateFile();

  TF_CariF Again;
  Genel.FFormAyarYukle(&Again, {"T_OZEL"}, {"G1"}, &Query, {}, QString());
  // The choice comes back by field name, and so does the reverse flag of the same row.
  EXPECT_EQ(Again.Frame->ComboSIRA(0)->GetValue(), QStringLiteral("T_OZEL.ADET"));
  EXPECT_TRUE(Again.Frame->CheckTERS(0)->Checked());
  EXPECT_EQ(Again.Adi->F_FilterType(), ftBuyuk);
  auto *Box = dynamic_cast<TDkFiltreEdit *>(Again.FindComponent(QStringLiteral("DkFiltre_T_OZEL_ADI")));
  ASSERT_NE(Box, nullptr);
  // The stored entry holds just the field. The group comes from the lists given to the load, where
  // G1 stands beside T_OZEL.
  EXPECT_EQ(Box->F_FiltreGrubu(), QStringLiteral("G1"));
  EXPECT_EQ(dynamic_cast<TGroupBox *>(Box->Parent())->Caption(),
            Again.Frame->ComboSIRA(0)->Items().Get(Again.Frame->ComboSIRA(0)->FieldList().IndexOf("T_OZEL.ADI")));
  EXPECT_EQ(Again.FindComponent(QStringLiteral("DkFiltre_T_OZEL_YOK")), nullptr);
}

TEST_F(FilterSettings, TheCustomCriterionCombo) {
  TForm Form;
  Form.SetName(QStringLiteral("F_StokF"));
  auto *Combo = new TDkLangComboBox(&Form);
  // The combo is not passed to the load or the save, so its place on the form and its name are
  // what lead to it.
  Combo->SetName(QStringLiteral("ComboOZEL"));
  TDkLangComboBox Sort;
  // The sort combo has to be filled first, because the criterion combo copies its entries.
  Genel.FFormSiralamaComboAktar(&Query, {&Sort});
  QObject *ChangedBy = nullptr;
  Combo->OnChange = [&ChangedBy](TObject *Sender) { ChangedBy = dynamic_cast<QObject *>(Sender); };
  Genel.FFormOzelKriterYukle(&Form, &Sort, {}, &Query, {}, {});
  // The sort combo's fields without "Yok", nothing chosen yet.
  EXPECT_EQ(Combo->Items().Count(), Sort.Items().Count() - 1);
  EXPECT_EQ(Combo->FieldList().Get(0), Sort.FieldList().Get(1));
  EXPECT_EQ(Combo->ItemIndex(), -1);
  // The change event fires even when nothing was stored, and its sender is the form and not the
  // combo.
  EXPECT_EQ(ChangedBy, &Form);
  Combo->SetItemIndex(Combo->FieldList().IndexOf(QStringLiteral("T_OZEL.ORAN")));
  Genel.FFormOzelKriterKaydet(&Form);
  TMemIniFile Ini(File("FilterCustCriter.ini"));
  // The form is a plain TForm, so the section is "TForm" although its name is F_StokF. The field
  // name is stored instead of an index, so a changed field order does not alter the choice.
  EXPECT_EQ(Ini.ReadString(QStringLiteral("TForm"), QStringLiteral("Value"), QString()), QStringLiteral("T_OZEL.ORAN"));
  // The choice is cleared so that the next check can succeed only through the stored value.
  Combo->SetItemIndex(-1);
  Genel.FFormOzelKriterYukle(&Form, &Sort, {}, &Query, {}, {});
  EXPECT_EQ(Combo->GetValue(), QStringLiteral("T_OZEL.ORAN"));
}

#include "FilterSettingsTest.moc"
