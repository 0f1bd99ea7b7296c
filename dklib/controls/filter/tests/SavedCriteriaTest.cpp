// Saved filter criteria: saving a form's filter values under a name typed by the user,
// loading them back (today's date standing for "11.11.1111"), the menu that lists the
// form's criteria, the default criterion applied at opening, deleting, and the texts the
// menu hands to the main form.
#include "dklib/controls/DkFFormExtPopupU.h"
#include "dklib/controls/filter/DkFiltreCalcEditU.h"
#include "dklib/controls/filter/DkFiltreCheckBoxU.h"
#include "dklib/controls/filter/DkFiltreComboBoxU.h"
#include "dklib/controls/filter/DkFiltreDateEditU.h"
#include "dklib/controls/filter/DkFiltreEditU.h"
#include "dklib/controls/filter/DkFiltreLangComboU.h"
#include "dklib/controls/filter/DkFiltreLangEditU.h"
#include "dklib/controls/filter/DkFiltreRadioGroupU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/IniFiles.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "platform/vcl/Application.h"
#include "testing/EventLoop.h"
#include "testing/Screenshot.h"

#include <QApplication>
#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace DkFiltre;
using namespace DkGenel;

namespace {

// Saves the values of a form's filter controls to an ini file and loads them into another form,
// with the test answering the boxes that open on the way. The form has controls of several kinds,
// and their names are the keys in a section called after the form class, its prefix and the
// criterion. The fixture joins Genel, which saves and loads, to Popup, which supplies the user's
// file and the menu. AnswerInput and ChooseDefault have to be called before the step that opens
// their box, because they only queue the answer.
class TF_CariF : public TForm {
  Q_OBJECT
  Q_PROPERTY(bool NesneOzellestirmeYuklendi MEMBER Yuklendi)
  Q_PROPERTY(QString FormPrefix MEMBER Prefix)
public:
  TF_CariF() {
    SetName(QStringLiteral("F_CariF"));
    Adi = new TDkFiltreEdit(this);
    Adi->SetName(QStringLiteral("EditADI"));
    Adi->SetF_Customized(true);
    Grup = new TDkFiltreComboBox(this);
    Grup->SetName(QStringLiteral("ComboGRUP"));
    Grup->Items().Assign(QStringList({"Hepsi", "A", "B"}));
    // With its fixed list this combo is saved as an index, so "B" gives 2. ComboIL has neither
    // items nor this style and is saved as its text.
    Grup->SetStyle(csDropDownList);
    Il = new TDkFiltreComboBox(this);
    Il->SetName(QStringLiteral("ComboIL"));
    Kod = new TDkFiltreLangCombo(this);
    Kod->SetName(QStringLiteral("LangKOD"));
    Kod->Items().Assign(QStringList({"Hepsi", "Bir", "İki"}));
    Kod->SetF_ItemIndex(1);
    Durum = new TDkFiltreRadioGroup(this);
    Durum->SetName(QStringLiteral("RadioDURUM"));
    Durum->SetItemsList({"Hepsi", "Açık", "Kapalı"});
    Durum->SetF_DefaultIndex(0);
    Aktif = new TDkFiltreCheckBox(this);
    Aktif->SetName(QStringLiteral("CheckAKTIF"));
    Tutar = new TDkFiltreCalcEdit(this);
    Tutar->SetName(QStringLiteral("CalcTUTAR"));
    // Left at 0 in the saved form, to show what happens to a control that gets no key.
    Bos = new TDkFiltreCalcEdit(this);
    Bos->SetName(QStringLiteral("CalcBOS"));
    Tarih = new TDkFiltreDateEdit(this);
    Tarih->SetName(QStringLiteral("DateKAYIT"));
    Eski = new TDkFiltreDateEdit(this);
    Eski->SetName(QStringLiteral("DateESKI"));
    Secim = new TDkFiltreLangEdit(this, false);
    Secim->SetName(QStringLiteral("LangSECIM"));
    Secim->DK_Items().Assign(QStringList({"Ali", "O'Neil", "Veli"}));
    // Matches DK_Items by position, so "O'Neil" has the value "O'N". The quote inside it is there
    // for the save and load checks.
    Secim->DK_Values().Assign(QStringList({"A", "O'N", "V"}));
    auto *Actions = new TActionList(this);
    auto *Reset = new TAction(this);
    Reset->SetName(QStringLiteral("TemizleA"));
    Reset->SetActionList(Actions);
    // Loading a criterion executes this action, although nothing here hands it over: it is found
    // in the form itself. The reset clears a control that has no saved key, which would otherwise
    // keep its old value.
    Reset->OnExecute = [this](TObject *) {
      ++Resets;
      TDkGenelCmp::FFormTemizle(this, QString());
    };
  }
  // Nothing in this class writes it. Loading a criterion sets it through the property
  // NesneOzellestirmeYuklendi.
  bool Yuklendi = false;
  // Read through the property FormPrefix and put between class name and bar: "2" gives sections
  // such as "TF_CariF2|Bir".
  QString Prefix;
  int Resets = 0;
  TDkFiltreEdit *Adi;
  TDkFiltreComboBox *Grup, *Il;
  TDkFiltreLangCombo *Kod;
  TDkFiltreRadioGroup *Durum;
  TDkFiltreCheckBox *Aktif;
  TDkFiltreCalcEdit *Tutar, *Bos;
  TDkFiltreDateEdit *Tarih, *Eski;
  TDkFiltreLangEdit *Secim;
};

// Types AName into the input box that the next modal step shows (empty: cancels it).
void AnswerInput(const QString &AName, bool AOk) {
  // A zero timer fires once an event loop runs, here the one of the modal box, so the answer must
  // be queued before the call that blocks. The values are captured by copy because this function
  // has returned by then.
  QTimer::singleShot(0, [AName, AOk] {
    QWidget *W = nullptr;
    // The timer can fire before the box is on the screen, so wait for it. The child named "Edit"
    // tells the input box from another modal window.
    Testing::WaitFor([&] {
      W = QApplication::activeModalWidget();
      return W && W->isVisible() && W->findChild<TEdit *>(QStringLiteral("Edit"));
    });
    if (!W)
      return;
    // The text is entered for Cancel as well, so a cancelled save has a name that it must ignore.
    W->findChild<TEdit *>(QStringLiteral("Edit"))->SetText(AName);
    W->findChild<TButton *>(AOk ? QStringLiteral("OKButton") : QStringLiteral("CancelButton"))->click();
  });
}

// Chooses line AIndex in the default chooser that the next modal step shows (its lines
// into AOffered, when given).
void ChooseDefault(int AIndex, QStringList *AOffered) {
  // AOffered is captured as a pointer, so the caller's list has to live until the modal step is
  // over.
  QTimer::singleShot(0, [AIndex, AOffered] {
    QWidget *W = nullptr;
    Testing::WaitFor([&] {
      W = QApplication::activeModalWidget();
      return W && W->isVisible() && W->objectName() == QStringLiteral("DkVarsayilanKriterF");
    });
    if (!W)
      return;
    auto *List = W->findChild<TListBox *>(QStringLiteral("ListBox1"));
    // The lines are read before the button is clicked, while the box is still open. A null
    // AOffered ends the loop at once.
    for (int I = 0; AOffered && I < List->count(); ++I)
      *AOffered << List->item(I)->text();
    Testing::SaveScreenshot(W->grab(), QStringLiteral("DefaultCriterion.png"));
    List->SetItemIndex(AIndex);
    W->findChild<TButton *>(QStringLiteral("BtnTamam"))->click();
  });
}

class SavedCriteria : public ::testing::Test {
protected:
  void SetUp() override {
    Genel.LoginUserName = QStringLiteral("ayse");
    // Popup gets the address of the user name, so a later change of the name also changes the file
    // that KriterDosyasi returns.
    Popup.SetComponent(&Genel, &Genel.LoginUserName);
    // Collects the message texts in order and answers yes/no questions with Answer. For other
    // kinds AResult stays as it came.
    Genel.OnMessageHook = [this](bool &AAccept, TMesajHookType AType, const QString &AText, int &AResult) {
      AAccept = true;
      Messages << AText;
      if (AType == mhtMesajYesNo)
        AResult = Answer;
    };
  }
  // Saves a new criterion through the input box.
  void SaveNew(TF_CariF &AForm, const QString &AName) {
    AnswerInput(AName, true);
    // The empty last argument means a new criterion, whose name is asked for. A section name there
    // saves over that section instead.
    Genel.FFormPopupKriteriKaydet(&AForm, Popup.KriterDosyasi(), QString());
  }
  QStringList Sections() {
    // The ini object holds the file as it was when the object was made, so each call makes a new
    // one to see the latest save.
    TMemIniFile Ini(Popup.KriterDosyasi());
    TStringList L;
    Ini.ReadSections(&L);
    return L.ToStringList();
  }
  TDkGenelCmp Genel;
  TDkFFormExtPopup Popup;
  QStringList Messages;
  // The Windows dialog results: 6 is Yes, 7 is No.
  int Answer = 6;
};

} // namespace

// Each value is checked twice: first as raw text in the ini file, then in a second form that loads
// the section. A change of the stored format would show in the first part even if saving and
// loading still agreed.
TEST_F(SavedCriteria, ValuesAreSavedByKindAndComeBack) {
  TF_CariF Form;
  Form.Adi->SetText(QStringLiteral("O'Brien"));
  Form.Adi->SetF_FilterType(ftLike2);
  Form.Grup->SetItemIndex(2);
  Form.Il->SetText(QStringLiteral("İzmir"));
  Form.Kod->SetItemIndex(2);
  Form.Durum->SetItemIndex(1);
  Form.Aktif->SetState(cbGrayed);
  Form.Tutar->SetValue(12.5);
  Form.Tarih->SetDate(EncodeDate(1111, 11, 11));
  Form.Eski->SetDate(EncodeDate(2024, 3, 1));
  // The checked values go in as a quoted list, with the quote inside O'N doubled.
  Form.Secim->DK_SetCheckedValue(QStringLiteral("'O''N','V'"));
  ASSERT_EQ(Form.Tarih->Text(), QStringLiteral("11.11.1111"));
  SaveNew(Form, QStringLiteral("Açık"));

  EXPECT_EQ(Popup.KriterDosyasi(), Genel.IniDizini() + QStringLiteral("FFormKriter_ayse.ini"));
  ASSERT_EQ(Sections(), QStringList({"TF_CariF|Açık"}));
  TMemIniFile Ini(Popup.KriterDosyasi());
  const QString S = QStringLiteral("TF_CariF|Açık");
  auto Value = [&](const char *AKey) { return Ini.ReadString(S, QLatin1String(AKey), QStringLiteral("<none>")); };
  EXPECT_EQ(Value("EditADI"), QStringLiteral("O'Brien"));
  EXPECT_EQ(Value("ComboGRUP"), QStringLiteral("2"));
  EXPECT_EQ(Value("ComboIL"), QStringLiteral("İzmir"));
  EXPECT_EQ(Value("LangKOD"), QStringLiteral("2"));
  EXPECT_EQ(Value("RadioDURUM"), QStringLiteral("1"));
  EXPECT_EQ(Value("CheckAKTIF"), QStringLiteral("2"));
  EXPECT_EQ(Value("CalcTUTAR"), QStringLiteral("12.5"));
  EXPECT_EQ(Value("CalcBOS"), QStringLiteral("<none>")); // 0 is not saved
  // The date 11.11.1111 is stored as a word, not as a day, and is turned into the current date
  // when the criterion is loaded.
  EXPECT_EQ(Value("DateKAYIT"), QStringLiteral("Date"));
  EXPECT_EQ(Value("DateESKI").toDouble(), double(EncodeDate(2024, 3, 1)));
  // Every quote is dropped, the one inside the value too: 'O''N','V' becomes ON,V.
  EXPECT_EQ(Value("LangSECIM"), QStringLiteral("ON,V"));
  // The customisation beside it, in the file of suffix "2".
  TMemIniFile Cust(Genel.IniDizini() + QStringLiteral("FilterCustCriter2.ini"));
  EXPECT_EQ(Cust.ReadInteger(QStringLiteral("TF_CariF"), QStringLiteral("EditADI"), -1), int(ftLike2));

  TF_CariF Other;
  // Both controls start with values that the load must remove: the 3 has no saved key and can only
  // go through the reset, and 'A' has to give way to the saved list.
  Other.Bos->SetValue(3);
  Other.Secim->DK_SetCheckedValue(QStringLiteral("'A'"));
  Genel.FFormPopupKriteriYukle(&Other, Popup.KriterDosyasi(), S);
  EXPECT_EQ(Other.Resets, 1);
  EXPECT_EQ(Other.Adi->Text(), QStringLiteral("O'Brien"));
  EXPECT_EQ(Other.Adi->F_FilterType(), ftLike2);
  EXPECT_EQ(Other.Grup->ItemIndex(), 2);
  EXPECT_EQ(Other.Il->Text(), QStringLiteral("İzmir"));
  EXPECT_EQ(Other.Kod->ItemIndex(), 2);
  EXPECT_EQ(Other.Durum->ItemIndex(), 1);
  EXPECT_EQ(Other.Aktif->State(), cbGrayed);
  EXPECT_EQ(Other.Tutar->Value(), 12.5);
  EXPECT_EQ(Other.Bos->Value(), 0); // as the form's reset left it
  EXPECT_EQ(Other.Tarih->Date(), double(Date()));
  EXPECT_EQ(Other.Eski->Date(), double(EncodeDate(2024, 3, 1)));
  EXPECT_EQ(Other.Secim->DK_GetCheckedValue(), QStringLiteral("'V'")); // the quote-stripped value matches no more
  EXPECT_TRUE(Other.Yuklendi);
  // The form's normal customisation is not overwritten when it closes.
  Other.Adi->SetF_FilterType(ftEsitDegil);
  // The filter type was changed just before, so there is something to save. The load has set
  // Yuklendi, and the file must not come into being.
  Genel.FFormAyarKaydet(&Other, QString());
  EXPECT_FALSE(QFile::exists(Genel.IniDizini() + QStringLiteral("FilterCustCriter.ini")));
}

TEST_F(SavedCriteria, NamingAndOverwriting) {
  TF_CariF Form;
  // Cancelled: nothing; a blank name: refused.
  AnswerInput(QStringLiteral("x"), false);
  // The cancel is silent: after this try and the next one there is just one message, the one for
  // the blank name.
  Genel.FFormPopupKriteriKaydet(&Form, Popup.KriterDosyasi(), QString());
  AnswerInput(QStringLiteral("   "), true);
  Genel.FFormPopupKriteriKaydet(&Form, Popup.KriterDosyasi(), QString());
  EXPECT_EQ(Messages, QStringList({"Geçersiz kayıt adı."}));
  EXPECT_TRUE(Sections().isEmpty());
  // A form prefix is part of the section.
  Form.Prefix = QStringLiteral("2");
  Form.Adi->SetText(QStringLiteral("a"));
  SaveNew(Form, QStringLiteral("Bir"));
  EXPECT_EQ(Sections(), QStringList({"TF_CariF2|Bir"}));
  // Saving over it asks first; No keeps the old values.
  Form.Adi->SetText(QStringLiteral("b"));
  Answer = 7;
  // Given an existing section, the save asks only the yes/no question. No input box opens, so no
  // AnswerInput is queued.
  Genel.FFormPopupKriteriKaydet(&Form, Popup.KriterDosyasi(), QStringLiteral("TF_CariF2|Bir"));
  TMemIniFile Ini(Popup.KriterDosyasi());
  EXPECT_EQ(Ini.ReadString(QStringLiteral("TF_CariF2|Bir"), QStringLiteral("EditADI"), QString()), QStringLiteral("a"));
  EXPECT_EQ(Messages.last(), QStringLiteral("Seçilen kayıt değiştirilsin mi?"));
  Answer = 6;
  // A default criterion stays the default when it is saved again.
  Ini.WriteInteger(QStringLiteral("TF_CariF2|Bir"), QStringLiteral("DefaultChecked"), 1);
  // Ini was read after the refused save, so writing it back changes nothing but the added
  // DefaultChecked.
  Ini.UpdateFile();
  Genel.FFormPopupKriteriKaydet(&Form, Popup.KriterDosyasi(), QStringLiteral("TF_CariF2|Bir"));
  // Ini still holds the old "a" in memory. Only a new object shows what the save wrote.
  TMemIniFile After(Popup.KriterDosyasi());
  EXPECT_EQ(After.ReadString(QStringLiteral("TF_CariF2|Bir"), QStringLiteral("EditADI"), QString()), QStringLiteral("b"));
  // The save replaces the values of the section, but the mark of the default has to survive it.
  EXPECT_EQ(After.ReadInteger(QStringLiteral("TF_CariF2|Bir"), QStringLiteral("DefaultChecked"), 0), 1);
}

TEST_F(SavedCriteria, TheMenuListsTheFormsCriteriaAndSetsTheDefault) {
  TF_CariF Form;
  // The menu finds the form through the component it pops up on, so a button owned by the form is
  // enough.
  auto *Button = new TButton(&Form);
  Form.Show();
  Form.Adi->SetText(QStringLiteral("ilk"));
  SaveNew(Form, QStringLiteral("Birinci"));
  Form.Adi->SetText(QStringLiteral("ikinci"));
  SaveNew(Form, QStringLiteral("İkinci"));
  // Another form's criterion is not listed.
  TMemIniFile Ini(Popup.KriterDosyasi());
  // Written straight into the file, as no such form exists here. It is the third section in the
  // counts below.
  Ini.WriteString(QStringLiteral("TF_StokF|Stok"), QStringLiteral("EditADI"), QStringLiteral("s"));
  Ini.UpdateFile();

  Popup.PopupMenu()->SetPopupComponent(Button);
  // The handler is called directly, so no menu opens on the screen. It brings the submenus up to
  // date with the file, and is therefore called again after a change before they are read.
  Popup.PopupMenu()->OnPopup(Popup.PopupMenu());
  // Gives the captions of the visible items from AFirst on, with "*" after a checked one. Criteria
  // start at index 3 in the save submenu, and at 0 in the load and delete submenus.
  auto Visible = [](TMenuItem *AItem, int AFirst) {
    QStringList L;
    for (int I = AFirst; I < AItem->Count(); ++I)
      if (AItem->Items(I)->Visible())
        L << AItem->Items(I)->Caption() + (AItem->Items(I)->Checked() ? QStringLiteral("*") : QString());
    return L;
  };
  EXPECT_EQ(Popup.FKriterKaydet->Caption(), QStringLiteral("Filtreleme Kriterlerini Kaydet"));
  EXPECT_EQ(Popup.FSQLGoster->Caption(), QStringLiteral("Filtre Formunda Kullanılan SQL ler"));
  EXPECT_EQ(Visible(Popup.FKriterKaydet, 3), QStringList({"Birinci", "İkinci"}));
  EXPECT_EQ(Visible(Popup.FKriteriYukle, 0), QStringList({"Birinci", "İkinci"}));
  // The caption shows only the criterion's name; the hint carries the full section name.
  EXPECT_EQ(Popup.FKriteriSil->Items(1)->Hint(), QStringLiteral("TF_CariF|İkinci"));
  EXPECT_TRUE(Popup.FKriteriYukle->Enabled());

  // "Varsayılan Ayarla": the second becomes the default.
  QStringList Offered;
  // Queued before the click below, which does not return until the chooser is closed.
  ChooseDefault(2, &Offered);
  Popup.FVarsayilanAyarla->Click();
  EXPECT_EQ(Offered, QStringList({"Yok", "Birinci", "İkinci"}));
  Popup.PopupMenu()->OnPopup(Popup.PopupMenu());
  EXPECT_EQ(Visible(Popup.FKriterKaydet, 3), QStringList({"Birinci", "İkinci*"}));
  // Opening the form applies it.
  TF_CariF Opened;
  // The default is found by the form's class, so it reaches a new instance that had no part in
  // saving it.
  Popup.SetDefaultFormValue(&Opened);
  EXPECT_EQ(Opened.Adi->Text(), QStringLiteral("ikinci"));

  // "Yok": every criterion 0, the next opening loads none.
  ChooseDefault(0, nullptr);
  Popup.FVarsayilanAyarla->Click();
  TMemIniFile Defaults(Popup.KriterDosyasi());
  // Read as text with an empty default, so that a written 0 differs from a missing key.
  EXPECT_EQ(Defaults.ReadString(QStringLiteral("TF_CariF|Birinci"), QStringLiteral("DefaultChecked"), QString()),
            QStringLiteral("0"));
  EXPECT_EQ(Defaults.ReadString(QStringLiteral("TF_CariF|İkinci"), QStringLiteral("DefaultChecked"), QString()),
            QStringLiteral("0"));
  TF_CariF None;
  Popup.SetDefaultFormValue(&None);
  EXPECT_EQ(None.Adi->Text(), QString());
  // Without a default nothing is loaded, so the form is not even reset.
  EXPECT_EQ(None.Resets, 0);

  // A load item loads its criterion; a delete item deletes it (unless the answer is No).
  Popup.PopupMenu()->OnPopup(Popup.PopupMenu());
  // Item 0 is "Birinci". Form last held "ikinci", so the text "ilk" can only come from the load.
  Popup.FKriteriYukle->Items(0)->Click();
  EXPECT_EQ(Form.Adi->Text(), QStringLiteral("ilk"));
  Answer = 7;
  Popup.FKriteriSil->Items(0)->Click();
  // After No all three are still there: Birinci, İkinci and the one of TF_StokF.
  EXPECT_EQ(Sections().size(), 3);
  Answer = 6;
  Popup.FKriteriSil->Items(0)->Click();
  EXPECT_EQ(Sections(), QStringList({"TF_CariF|İkinci", "TF_StokF|Stok"}));
  Popup.PopupMenu()->OnPopup(Popup.PopupMenu());
  EXPECT_EQ(Visible(Popup.FKriteriSil, 0), QStringList({"İkinci"}));
  // A user without criteria: nothing to load or delete; the file follows the sign-in.
  Genel.LoginUserName = QStringLiteral("mehmet");
  // The new user's file has no criteria. The items listed for the previous user must disappear and
  // the two submenus be disabled.
  Popup.PopupMenu()->OnPopup(Popup.PopupMenu());
  EXPECT_FALSE(Popup.FKriteriYukle->Enabled());
  EXPECT_FALSE(Popup.FKriteriSil->Enabled());
  EXPECT_TRUE(Visible(Popup.FKriterKaydet, 3).isEmpty());
}

TEST_F(SavedCriteria, InformationAndQueryTexts) {
  TF_CariF Form;
  // Owned by the form and named, which is how the menu's SQL text comes to include it under
  // "CariQ".
  auto *Q = new TDkAdQuery(&Form);
  Q->SetName(QStringLiteral("CariQ"));
  Q->SQL()->SetText(QStringLiteral("SELECT * FROM CARI"));
  auto *Button = new TButton(&Form);
  Popup.PopupMenu()->SetPopupComponent(Button);
  Popup.PopupMenu()->OnPopup(Popup.PopupMenu());
  QString Info, Sql;
  // The menu passes its texts to these two callbacks, so they are set before the items are
  // clicked.
  Popup.BilgiItemOnClick = [&Info](TObject *, const QString &AText) { Info = AText; };
  Popup.GetSQLItemOnClick = [&Sql](TObject *, const QString &AText) { Sql = AText; };
  Popup.FPopupBilgi->Click();
  Popup.FSQLGoster->Click();
  EXPECT_EQ(Info, QStringLiteral("Filtreleme formlarında sürekli kullandığınız filtreleme kriterlerini, bu bölüm "
                                 "sayesinde kaydedebilir, daha sonra tekrar çağırabilirsiniz.\r\nNot : Tarih "
                                 "filtrelemelerinde günün tarihini atmak için, tarih nesnelerine; \"11.11.1111\" "
                                 "şeklinde giriş yapmalısınız."));
  // The query was never opened, hence "Active : 0"; its text is listed without a connection. The
  // line ends after the statement are part of the expected text.
  EXPECT_EQ(Sql, QStringLiteral("CariQ: - Active : 0\r\nSELECT * FROM CARI\r\n\r\n\r\n"));
}

#include "SavedCriteriaTest.moc"
