// The filter controls as the user and the form see them: typing into an integer edit, the
// copy into a synchronised edit, references that are cleared when their control goes, the
// multi-choice edit's rules and reset, the search edit's drop-down and wrappers, the
// translator's branches, and the open-form routine's rules on a shown list form.
#include "dklib/controls/DkFormBaseU.h"
#include "dklib/controls/DkGenelFormGoster.h"
#include "dklib/controls/filter/DkFiltreCalcEditU.h"
#include "dklib/controls/filter/DkFiltreDateEditU.h"
#include "dklib/controls/filter/DkFiltreEditU.h"
#include "dklib/controls/filter/DkFiltreLangEditU.h"
#include "dklib/controls/filter/DkFiltreMultiEditU.h"
#include "dklib/controls/filter/DkFiltreRadioGroupU.h"
#include "dklib/controls/filter/DkFiltreTimeEditU.h"
#include "dklib/core/general/FileSearchU.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/TypInfo.h"
#include "testing/EventLoop.h"
#include "testing/Screenshot.h"
#include "testing/TestHome.h"

#include <QCoreApplication>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using namespace DkFiltre;

namespace {

// Handling one event may post another, so a single pass could stop too early. The fixed number of
// passes keeps the wait finite.
void Pump() {
  for (int I = 0; I < 5; ++I)
    QCoreApplication::processEvents();
}

} // namespace

TEST(FiltreEdit, AnIntegerEditTakesOnlyDigits) {
  std::unique_ptr<TForm> Form(CreateForm<TForm>(nullptr));
  auto *E = new TDkFiltreEdit(Form.get());
  E->SetParent(Form.get());
  E->SetF_FieldType(DkEdit::ftInteger);
  auto *S = new TDkFiltreEdit(Form.get());
  S->SetParent(Form.get());
  S->SetTop(30);
  // The link is set before typing, so the second edit receives the changes as they happen.
  E->SetSyncEdit(S);
  Form->Show();
  E->SetFocus();
  // Letters, the blank and the comma are all dropped, so the seven typed characters leave 123.
  QTest::keyClicks(E, QStringLiteral("1a2,3 x"));
  EXPECT_EQ(E->Text(), QStringLiteral("123"));
  // Backspace also arrives as a key press, so the digit rule has to let it through or the user
  // could not correct a number.
  QTest::keyClick(E, Qt::Key_Backspace);
  EXPECT_EQ(E->Text(), QStringLiteral("12"));
  EXPECT_EQ(S->Text(), QStringLiteral("12")) << "every change reaches the synchronised edit";
  // A text edit takes everything.
  S->SetFocus();
  // The edit already holds the copied "12", and the typed characters follow it.
  QTest::keyClicks(S, QStringLiteral("a,b"));
  EXPECT_EQ(S->Text(), QStringLiteral("12a,b"));
  EXPECT_EQ(E->ButtonWidth(), 0);
  TDkFiltreBtnEdit B;
  // The variant with a button reserves room for it, while the plain edit above reports 0.
  EXPECT_GT(B.ButtonWidth(), 0);
}

TEST(FiltreEdit, ReferencesAreClearedWhenTheirControlGoes) {
  TDkFiltreEdit E;
  auto Sync = std::make_unique<TDkFiltreEdit>();
  E.SetSyncEdit(Sync.get());
  // The target is destroyed while the edit still refers to it. The edit must notice this, or the
  // next change of text would write into freed memory.
  Sync.reset();
  EXPECT_EQ(E.SyncEdit(), nullptr);
  E.SetText(QStringLiteral("x")); // nothing to copy into

  TDkFiltreDateEdit D;
  auto T = std::make_unique<TDkFiltreTimeEdit>();
  // Setting the link on one side sets it on the other as well, so a form needs to name just one of
  // the two.
  D.SetF_DkFltTimeEdit(T.get());
  EXPECT_EQ(T->F_DkFltDateEdit(), &D) << "the link goes both ways";
  EXPECT_EQ(T->GetFilterCode(QStringLiteral("F")), QString()) << "a linked time edit leaves the time to the date";
  T.reset();
  EXPECT_EQ(D.F_DkFltTimeEdit(), nullptr);
  D.SetF_FieldName(QStringLiteral("F"));
  D.SetDate(EncodeDate(2024, 1, 5));
  // With its time edit gone the date works alone again. The field is cast to a date so that a time
  // part does not spoil the comparison, and the day is written without a leading zero and with an
  // English month.
  EXPECT_EQ(D.GetFilterCode(), QStringLiteral(" AND CAST(CAST(F AS DATE) AS TIMESTAMP)='5.Jan.2024'"));
  // An empty linked time edit: the date alone.
  TDkFiltreTimeEdit Empty;
  // Here the link is made from the time edit's side and again appears on both.
  Empty.SetF_DkFltDateEdit(&D);
  EXPECT_EQ(D.F_DkFltTimeEdit(), &Empty);
  EXPECT_EQ(D.GetFilterCode(), QStringLiteral(" AND CAST(CAST(F AS DATE) AS TIMESTAMP)='5.Jan.2024'"));
  // Linked by property, as a form resource does.
  TDkFiltreTimeEdit ByName;
  // The property takes a plain QObject pointer, so the setter has to recognise the time edit
  // behind it and run the same linking as the direct call.
  SetPropValue(&D, QStringLiteral("F_DkFltTimeEdit"), QVariant::fromValue<QObject *>(&ByName));
  EXPECT_EQ(ByName.F_DkFltDateEdit(), &D);
  // A date edit has one partner at a time. Without this release the old time edit would still
  // believe itself linked and would go on giving no condition of its own.
  EXPECT_EQ(Empty.F_DkFltDateEdit(), nullptr) << "the old time edit is let go";
}

TEST(FiltreLangEdit, AndWithInIsRefused) {
  // IN is the starting operator, so the refusal below needs no further setup.
  TDkFiltreLangEdit E(nullptr, false);
  try {
    E.SetDK_SQLCompare(lngEdCmpAND);
    FAIL() << "no error";
  } catch (const Exception &Ex) {
    EXPECT_EQ(Ex.Message, QStringLiteral("AND operatörü IN ile birlikte kullanılamaz!"));
  }
  // The value is checked before it is stored, so a refused setting leaves the previous one in
  // force.
  EXPECT_EQ(E.DK_SQLCompare(), lngEdCmpOR);
  // By property (as a form resource sets it) the same.
  EXPECT_ANY_THROW(SetPropValue(&E, QStringLiteral("DK_SQLCompare"), int(lngEdCmpAND)));
  EXPECT_EQ(E.DK_SQLCompare(), lngEdCmpOR);
  // The operator has to be changed first, because AND is accepted once the operator is no longer
  // IN.
  E.SetDK_SQLOperator(soprLIKE);
  E.SetDK_SQLCompare(lngEdCmpAND);
  EXPECT_EQ(E.DK_SQLCompare(), lngEdCmpAND);
}

TEST(FiltreLangEdit, ContainsAndEqualConditions) {
  TDkFiltreLangEdit E(nullptr, false);
  E.SetDK_FieldName(QStringLiteral("IL"));
  E.DK_Items().Assign(QStringList{QStringLiteral("Ankara"), QStringLiteral("Muğla"), QStringLiteral("Kara'su")});
  // The values run parallel to the items. The last one contains a quote, to show how it is treated
  // with each operator.
  E.DK_Values().Assign(QStringList{QStringLiteral("ANK"), QStringLiteral("MUG"), QStringLiteral("K'S")});
  // The check list is built from the items and values here, so this comes before any value is
  // checked.
  E.AssignItems();
  // The list is read as SQL literals: 'K''S' names the value K'S. The edit's text then shows the
  // captions, not the values.
  E.DK_SetCheckedValue(QStringLiteral("'ANK','K''S'"));
  EXPECT_EQ(E.Text(), QStringLiteral("Ankara,Kara'su"));
  EXPECT_EQ(E.GetFilterCode(), QStringLiteral(" AND IL IN('ANK','K''S') "));
  E.SetDK_SQLOperator(soprLIKE);
  // The quotes of the values are dropped for the contains test.
  EXPECT_EQ(E.GetFilterCode(), QStringLiteral(" AND (IL LIKE '%ANK%' OR IL LIKE '%KS%')"));
  E.SetDK_SQLOperator(soprEqual);
  // The compare setting decides how the single tests are joined, so the OR of the contains test
  // becomes AND here.
  E.SetDK_SQLCompare(lngEdCmpAND);
  EXPECT_EQ(E.GetFilterCode(), QStringLiteral(" AND (IL='ANK' AND IL='KS')"));
  // The argument replaces DK_FieldName for this one call, which lets a caller add a table alias.
  EXPECT_EQ(E.GetFilterCode(QStringLiteral("T.IL")), QStringLiteral(" AND (T.IL='ANK' AND T.IL='KS')"));
  // The edit belongs to no group, so asking for group X gives nothing. The blank first argument
  // means that the edit's own field name is used.
  EXPECT_EQ(E.GetFilterCode(QString(), QStringLiteral("X")), QString());
}

TEST(FiltreLangEdit, ALongListOfAllItemsBecomesANullTest) {
  TDkFiltreLangEdit E(nullptr, false);
  E.SetDK_FieldName(QStringLiteral("ADI"));
  // With this set, an edit with nothing checked filters by its whole list instead of giving no
  // condition.
  E.SetDK_FilterAllItems(true);
  E.SetDK_SQLOperator(soprLIKE);
  QStringList Items, Values;
  for (int I = 0; I < 200; ++I) {
    Items << QStringLiteral("Ad %1").arg(I);
    Values << QStringLiteral("ad%1").arg(I);
  }
  // The value at the same index goes with it, so ad1 is missing from the conditions below.
  Items[1] = QStringLiteral(" "); // an item without caption is not wanted
  E.DK_Items().Assign(Items.mid(0, 3));
  E.DK_Values().Assign(Values.mid(0, 3));
  EXPECT_EQ(E.GetFilterCode(), QStringLiteral(" AND (ADI LIKE '%ad0%' OR ADI LIKE '%ad2%')"));
  // 200 contains tests are longer than 3500 characters.
  E.DK_Items().Assign(Items);
  E.DK_Values().Assign(Values);
  // One test such as ADI LIKE '%ad10%' takes 17 characters and the joining OR 4 more. For the 199
  // usable items this comes to about 4270, over the limit. The short form is wider than the list,
  // because it lets through any name that is not null.
  EXPECT_EQ(E.GetFilterCode(), QStringLiteral(" AND ADI IS NOT NULL "));
}

TEST(FiltreLangEdit, ClearingPutsTheDefaultBack) {
  TDkFiltreLangEdit E(nullptr, false);
  E.DK_Items().Assign(QStringList{QStringLiteral("Bir"), QStringLiteral("İki"), QStringLiteral("Üç")});
  E.DK_Values().Assign(QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
  E.SetDK_FieldType(DkEdit::ftInteger);
  E.AssignItems();
  E.DK_SetCheckedValue(QStringLiteral("1,3"));
  // Without a default value, clearing leaves nothing checked.
  E.DK_CheckClearSelection();
  EXPECT_EQ(E.DK_GetCheckedValue(), QString());
  // From now on clearing means going back to this value, so the checked 1 and 3 are replaced by 2
  // and the text follows.
  E.SetDK_FilterDefaultVal(QStringLiteral("2"));
  E.DK_SetCheckedValue(QStringLiteral("1,3"));
  E.DK_CheckClearSelection();
  EXPECT_EQ(E.DK_GetCheckedValue(), QStringLiteral("2"));
  EXPECT_EQ(E.Text(), QStringLiteral("İki"));
}

TEST(FiltreMultiEdit, SearchesTheCheckedFields) {
  TDkFiltreMultiEdit E;
  E.DK_FieldsText().Assign(QStringList{QStringLiteral("Adı"), QStringLiteral("Soyadı"), QStringLiteral("Not")});
  E.DK_FieldsName().Assign(QStringList{QStringLiteral("ADI"), QStringLiteral("SOYADI"), QStringLiteral("NOTLAR")});
  // An entry with the field name before the equals sign gives that field its own SQL instead of a
  // plain test. The %v marks the place where the word conditions are inserted.
  E.DK_SQLCode().Add(
      QStringLiteral("NOTLAR= and exists(select 1 from notlar n where n.blkodu=c.blkodu%v)"));
  // The comma separates two words, and the blanks around them are dropped.
  E.SetText(QStringLiteral(" ali, veli "));
  EXPECT_EQ(E.GetFilterCode(), QString()) << "no field checked";
  E.DK_SetCheckedValue(QStringLiteral("ADI,NOTLAR"));
  EXPECT_EQ(E.DK_GetCheckedValue(), QStringLiteral("ADI,NOTLAR"));
  // In this style a record passes when one word is found in one checked field. The field's own SQL
  // is put in upper case and loses its leading "and", since it is joined by OR, while the searched
  // words keep their case.
  EXPECT_EQ(E.GetFilterCode(),
            QStringLiteral(" AND ((ADI LIKE '%ali%' OR ADI LIKE '%veli%')"
                           " OR EXISTS(SELECT 1 FROM NOTLAR N WHERE N.BLKODU=C.BLKODU AND (NOTLAR LIKE '%ali%' OR "
                           "NOTLAR LIKE '%veli%')))"));
  // Every word in one of the fields.
  E.SetDK_FilterStyle(fstEngine);
  EXPECT_EQ(E.GetFilterCode(),
            QStringLiteral(" AND (ADI LIKE '%ali%' OR EXISTS(SELECT 1 FROM NOTLAR N WHERE N.BLKODU=C.BLKODU AND "
                           "NOTLAR LIKE '%ali%'))"
                           " AND (ADI LIKE '%veli%' OR EXISTS(SELECT 1 FROM NOTLAR N WHERE N.BLKODU=C.BLKODU AND "
                           "NOTLAR LIKE '%veli%'))"));
  // The structured form gives the same condition as a value marked dfcoSQLCode. It is a pointer
  // that has to be tested before use, and its text starts without the leading AND.
  auto C = E.GetFilterCodeEx(QString(), QString());
  ASSERT_TRUE(C);
  EXPECT_EQ(C->CompOperator, dfcoSQLCode);
  EXPECT_TRUE(C->Values.value(0).startsWith(QStringLiteral(" (ADI LIKE")));
  // New captions keep the checked fields.
  E.DK_FieldsText().Assign(QStringList{QStringLiteral("Name"), QStringLiteral("Surname"), QStringLiteral("Note")});
  EXPECT_EQ(E.CheckList()->Items().Get(0), QStringLiteral("Name"));
  EXPECT_EQ(E.DK_GetCheckedValue(), QStringLiteral("ADI,NOTLAR"));
  EXPECT_EQ(GetPropValue(&E, QStringLiteral("DK_CheckedValueP")).toString(), QStringLiteral("ADI,NOTLAR"));
}

TEST(FiltreMultiEdit, TheButtonDropsTheFieldsDown) {
  std::unique_ptr<TForm> Form(CreateForm<TForm>(nullptr));
  Form->SetBounds(100, 100, 400, 300);
  auto *E = new TDkFiltreMultiEdit(Form.get());
  E->SetParent(Form.get());
  // The edit is kept narrow so that the long caption can make the list wider than the edit.
  E->SetBounds(20, 20, 120, 22);
  E->DK_FieldsText().Assign(QStringList{QStringLiteral("Adı"), QStringLiteral("Çok uzun bir alan başlığı burada")});
  E->DK_FieldsName().Assign(QStringList{QStringLiteral("ADI"), QStringLiteral("UZUN")});
  Form->Show();
  Pump();
  QTest::mouseClick(E->Button(), Qt::LeftButton);
  // The list may become visible only after some events have run, so the test waits for it instead
  // of checking at once.
  ASSERT_TRUE(Testing::WaitFor([&] { return E->PopupForm()->isVisible(); }));
  const QFontMetrics FM(E->CheckList()->font());
  const QRect R = E->PopupForm()->frameGeometry();
  // The list opens 2 pixels to the left of the edit and overlaps its lower edge by 2.
  EXPECT_EQ(R.topLeft(), E->mapToGlobal(QPoint(-2, E->height() - 2)));
  // The width is that of the longest caption plus 30, but never less than the edit's own 120.
  EXPECT_EQ(R.width(), std::max(FM.horizontalAdvance(QStringLiteral("Çok uzun bir alan başlığı burada")) + 30, 120));
  // Two fields give two text lines, plus 10 pixels for the border.
  EXPECT_EQ(R.height(), 2 * FM.height() + 10);
  Testing::SaveScreenshot(E->PopupForm()->grab(), QStringLiteral("FiltreMultiEditFields.png"));
  // Changing the fields closes it.
  E->DK_FieldsName().Add(QStringLiteral("X"));
  EXPECT_FALSE(E->PopupForm()->isVisible());
}

TEST(FiltreTranslation, RadioGroupsAndChoiceListsAreTranslatedAndPutBack) {
  const QString Lng = Testing::Home() + QStringLiteral("english.lng");
  // In the dictionary a line pairs the original text with its translation. It is written as UTF-8
  // because the keys contain Turkish letters that must match the captions exactly.
  WriteTextFile(Lng, QStringLiteral("Dil\r\nHepsi=All\r\nAçık=Open\r\nKapalı=Closed\r\nAdı=Name\r\nİl=City\r\n"),
                TEncoding::UTF8);
  std::unique_ptr<TForm> Form(CreateForm<TForm>(nullptr));
  auto *Filter = new TDkFiltreRadioGroup(Form.get());
  Filter->SetName(QStringLiteral("RadioDURUM"));
  Filter->SetItemsList({QStringLiteral("Hepsi"), QStringLiteral("Açık"), QStringLiteral("Kapalı")});
  // These fragments contain the word "Açık", which is also a key of the dictionary. They show that
  // translation must not touch SQL, or the filter would name a column that does not exist.
  Filter->F_SQLValues().Assign(QStringList{QString(), QStringLiteral("Açık=1"), QStringLiteral("Açık=0")});
  // A choice other than the first is made, so that a loss of the index while the items are
  // replaced would be noticed.
  Filter->SetItemIndex(1);
  auto *Plain = new TRadioGroup(Form.get());
  Plain->SetName(QStringLiteral("RadioPLAIN"));
  Plain->SetItemsList({QStringLiteral("Açık"), QStringLiteral("Kapalı")});
  auto *Lang = new TDkFiltreLangEdit(Form.get(), false);
  Lang->SetName(QStringLiteral("LangIL"));
  Lang->DK_Items().Assign(QStringList{QStringLiteral("Açık"), QStringLiteral("Kapalı")});
  Lang->DK_Values().Assign(QStringList{QStringLiteral("1"), QStringLiteral("0")});
  auto *Multi = new TDkFiltreMultiEdit(Form.get());
  Multi->SetName(QStringLiteral("MultiARA"));
  Multi->DK_FieldsText().Assign(QStringList{QStringLiteral("Adı"), QStringLiteral("İl")});
  Multi->DK_FieldsName().Assign(QStringList{QStringLiteral("ADI"), QStringLiteral("IL")});
  // The second field is checked, so a check list rebuilt without its state would fail below.
  Multi->DK_SetCheckedValue(QStringLiteral("IL"));

  TFileSearch T;
  T.SetFilename(Lng);
  // The file name has to be set before this call, which reads the dictionary and applies it to the
  // form's controls.
  T.DilDosyasiYukle(Form.get(), true);
  EXPECT_EQ(Filter->ItemsList(), (QStringList{QStringLiteral("All"), QStringLiteral("Open"), QStringLiteral("Closed")}));
  // The items and the visible buttons are separate things, so the buttons have to be brought up to
  // date after the items change.
  EXPECT_EQ(Filter->Buttons(1)->text(), QStringLiteral("Open")) << "the buttons show the new items";
  EXPECT_EQ(Filter->ItemIndex(), 1);
  EXPECT_EQ(Filter->F_SQLValues().Get(1), QStringLiteral("Açık=1")) << "the SQL stays";
  EXPECT_EQ(Plain->Buttons(0)->text(), QStringLiteral("Open"));
  EXPECT_EQ(Lang->DK_Items().ToStringList(), (QStringList{QStringLiteral("Open"), QStringLiteral("Closed")}));
  EXPECT_EQ(Multi->CheckList()->Items().ToStringList(), (QStringList{QStringLiteral("Name"), QStringLiteral("City")}));
  // The answer is the field name and not the translated caption, so a saved criterion works in any
  // language.
  EXPECT_EQ(Multi->DK_GetCheckedValue(), QStringLiteral("IL"));

  // Going back to the original texts replaces the items a second time, and the chosen index and
  // the checked field have to survive this as well.
  T.ReLoadOrginal(Form.get());
  EXPECT_EQ(Filter->Buttons(0)->text(), QStringLiteral("Hepsi"));
  EXPECT_EQ(Filter->Buttons(2)->text(), QStringLiteral("Kapalı"));
  EXPECT_EQ(Filter->ItemIndex(), 1);
  EXPECT_EQ(Plain->Buttons(1)->text(), QStringLiteral("Kapalı"));
  EXPECT_EQ(Lang->DK_Items().Get(0), QStringLiteral("Açık"));
  EXPECT_EQ(Multi->CheckList()->Items().Get(0), QStringLiteral("Adı"));
  EXPECT_EQ(Multi->DK_GetCheckedValue(), QStringLiteral("IL"));
}

namespace {

// A list form with a filter panel.
class TFiltreListeF : public TDkFormBaseF {
public:
  // The filter controls keep their own database defaults here. The test below can then tell what
  // the open-form routine has set.
  explicit TFiltreListeF(TComponent *AOwner) : TDkFormBaseF(AOwner) {
    SetName(QStringLiteral("F_FiltreListeF"));
    resize(460, 260);
    // The helper gives a control its name, parent and place in one step. The radio group is set up
    // by hand because it needs another column and height.
    auto Place = [this](TControl *C, const char *AName, int ATop, int AWidth = 180) {
      C->SetName(QString::fromLatin1(AName));
      C->SetParent(this);
      C->SetBounds(10, ATop, AWidth, 22);
    };
    Adi = new TDkFiltreEdit(this);
    Place(Adi, "EditADI", 10);
    Adi->SetText(QStringLiteral("Ay"));
    Btn = new TDkFiltreBtnEdit(this);
    Place(Btn, "EditKOD", 40);
    Tarih = new TDkFiltreDateEdit(this);
    Place(Tarih, "DateTARIH", 70, 120);
    Tarih->SetDate(EncodeDate(2024, 3, 1));
    Saat = new TDkFiltreTimeEdit(this);
    Place(Saat, "TimeSAAT", 70, 60);
    // The helper puts controls at the left edge, so the time edit is moved to stand beside the
    // date on the same row.
    Saat->SetLeft(140);
    Tutar = new TDkFiltreCalcEdit(this);
    Place(Tutar, "CalcTUTAR", 100);
    Durum = new TDkFiltreRadioGroup(this);
    Durum->SetName(QStringLiteral("RadioDURUM"));
    Durum->SetParent(this);
    Durum->SetBounds(220, 10, 220, 110);
    Durum->SetCaption(QStringLiteral("Durum"));
    Durum->SetItemsList({QStringLiteral("Hepsi"), QStringLiteral("Açık"), QStringLiteral("Kapalı")});
    Durum->SetItemIndex(0);
    // It is switched off on purpose, so that the open-form routine has something to change and the
    // test can see it.
    Durum->SetParentBackground(false);
  }
  // The name differs from the C++ class name and matches the one the form class is registered with
  // in the test.
  QString ClassName() const override { return QStringLiteral("TF_FiltreListeF"); }
  TDkFiltreEdit *Adi;
  TDkFiltreBtnEdit *Btn;
  TDkFiltreDateEdit *Tarih;
  TDkFiltreTimeEdit *Saat;
  TDkFiltreCalcEdit *Tutar;
  TDkFiltreRadioGroup *Durum;
};

} // namespace

TEST(FiltreFormGoster, AShownFormGivesItsFilterControlsTheDialect) {
  std::unique_ptr<TForm> Main(CreateForm<TForm>(nullptr));
  Main->resize(700, 420);
  Main->SetFormStyle(fsMDIForm);
  // The main form is registered and shown before the list form is opened, as in a running program.
  Application->SetMainForm(Main.get());
  Main->Show();
  {
    // The inner block ends the component's life before the main form is taken down.
    TDkGenelCmp Genel;
    Genel.DatabaseType = DkGenel::dbtSQLServer;
    Genel.DBDateType = DkGenel::dtDateOrTime;
    Genel.DBCollate = QStringLiteral("Turkish_CI_AS");
    static const TFormClass Class = FormClassOf<TFiltreListeF>(QStringLiteral("TF_FiltreListeF"));
    // The routine stores the created form in this variable, so it starts as null and is filled by
    // the call.
    TForm *Form = nullptr;
    Genel.FormGoster(Class, Form, true);
    auto *F = dynamic_cast<TFiltreListeF *>(Form);
    ASSERT_TRUE(F);
    // Work that is posted while the form is being shown gets done before the properties are read.
    Pump();
    EXPECT_EQ(F->Adi->DatabaseType(), DkGenel::dbtSQLServer);
    EXPECT_EQ(F->Btn->DatabaseType(), DkGenel::dbtSQLServer);
    EXPECT_EQ(F->Adi->F_Collate(), QStringLiteral("Turkish_CI_AS"));
    EXPECT_EQ(F->Tarih->DatabaseType(), DkGenel::dbtSQLServer);
    // The date edit takes over the component's date type, whereas the time edit below stays with
    // dtTimeStamp.
    EXPECT_EQ(F->Tarih->F_FieldType(), DkGenel::dtDateOrTime);
    EXPECT_EQ(F->Saat->DatabaseType(), DkGenel::dbtSQLServer);
    EXPECT_EQ(F->Saat->F_FieldType(), DkGenel::dtTimeStamp) << "the time edit keeps its field type";
    EXPECT_TRUE(F->Durum->ParentBackground());
    EXPECT_TRUE(F->Tutar->DecimalPlacesAlwaysShown());
    // The fragments follow: the date of a date-only field, in the MS SQL Server form.
    F->Tarih->SetF_FieldName(QStringLiteral("TARIH"));
    // For SQL Server the field is compared directly, without the two casts that the date edit
    // writes in the earlier test.
    EXPECT_EQ(F->Tarih->GetFilterCode(), QStringLiteral(" AND TARIH='1.Mar.2024'"));
    const QString Shot = Testing::SaveScreenshot(F->grab(), QStringLiteral("FiltreListeF.png"));
    EXPECT_FALSE(QImage(Shot).isNull());
    // The list form is deleted while the component and the main form still exist.
    delete Form;
  }
  // The application's reference is cleared before the form is destroyed, so it cannot point to a
  // dead main form in later tests.
  Application->SetMainForm(nullptr);
  Main.reset();
  Pump();
}

TEST(FiltreProperties, TheFormServicesFindThePropertiesByName) {
  // The filter services read and write these by name (customisation, reset, saved criteria).
  TDkFiltreEdit Edit;
  TDkFiltreDateEdit Date;
  TDkFiltreTimeEdit Time;
  TDkFiltreCalcEdit Calc;
  TDkFiltreLangEdit Lang(nullptr, false);
  TDkFiltreMultiEdit Multi;
  TDkFiltreRadioGroup Radio;
  // The names are plain strings to the services, so the compiler cannot notice a renamed property.
  // This table makes such a change fail in a test.
  const struct {
    QObject *Control;
    QStringList Names;
  } Cases[] = {
      {&Edit, {"F_FieldName", "F_FiltreGrubu", "F_Customized", "F_FilterType", "F_Ayirac", "F_Collate", "F_SQLCode"}},
      {&Date, {"F_FieldName", "F_FiltreGrubu", "F_Customized", "F_FilterType", "F_DkFltTimeEdit", "F_DkRaporText"}},
      {&Time, {"F_FieldName", "F_FiltreGrubu", "F_Customized", "F_FilterType", "F_DkFltDateEdit", "F_FieldType"}},
      {&Calc, {"F_FieldName", "F_FiltreGrubu", "F_Customized", "F_FilterType"}},
      {&Lang, {"DK_FieldName", "DK_FilterGroup", "DK_FilterDefaultVal", "DK_Items", "DK_Values"}},
      {&Multi, {"DK_FilterGroup", "DK_FieldsText", "DK_FieldsName", "DK_CheckedValueP"}},
      {&Radio, {"F_FiltreGrubu", "F_DefaultIndex", "F_SQLValues", "ItemIndex", "Items"}},
  };
  for (const auto &C : Cases)
    for (const QString &N : C.Names)
      EXPECT_TRUE(IsPublishedProp(C.Control, N)) << N.toStdString();
  // Writing by name and reading through the accessor proves that both use the same stored value.
  // The enum travels as an integer, as it does from a settings file.
  SetPropValue(&Edit, QStringLiteral("F_FiltreGrubu"), QStringLiteral("X"));
  SetPropValue(&Edit, QStringLiteral("F_FilterType"), int(ftLike2));
  EXPECT_EQ(Edit.F_FiltreGrubu(), QStringLiteral("X"));
  EXPECT_EQ(Edit.F_FilterType(), ftLike2);
  // The separator is published as a character, and a comma is its default.
  EXPECT_EQ(GetPropValue(&Edit, QStringLiteral("F_Ayirac")).value<QChar>(), QLatin1Char(','));
}
