// The per-user placement storage of forms: a form shown with a placement storage gets its
// file under FormSetting and finds its stored properties and placement again at the next
// opening; a form with its own INI storage is left to it; the installer's language reaches
// a form storage as a stored value.
#include "dklib/controls/DkGenelFormGoster.h"
#include "dklib/core/general/DkGenelU.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/JvAppIniStorage.h"
#include "platform/ui/JvFormStorage.h"
#include "platform/ui/StdCtrls.h"

#include <QFile>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A search dialog that keeps two of its choices.
class TK_CariAramaF : public TForm {
  Q_OBJECT
public:
  // The form name set here and the class name play different parts: the first test finds the
  // settings in TK_CariAramaF.ini, named after the class, under the section K_CariAramaF, named
  // after the form.
  explicit TK_CariAramaF(TComponent *AOwner) : TForm(AOwner) {
    SetName(QStringLiteral("K_CariAramaF"));
    CheckOTO = new TCheckBox(this);
    CheckOTO->SetName(QStringLiteral("CheckOTO"));
    CheckOTO->SetParent(this);
    Radio = new TRadioGroup(this);
    Radio->SetName(QStringLiteral("RadioAramaKriteri"));
    Radio->SetParent(this);
    Radio->SetItemsList({"Adı", "Kodu", "Telefonu"});
    Radio->SetItemIndex(0);
    Storage = new TJvFormStorage(this);
    Storage->SetName(QStringLiteral("FormStorage1"));
    // Each entry is a component name, a dot and a property, so it has to match the SetName calls
    // above. The same text serves as the key in the INI file.
    Storage->StoredProps().Add(QStringLiteral("CheckOTO.Checked"));
    Storage->StoredProps().Add(QStringLiteral("RadioAramaKriteri.ItemIndex"));
    resize(300, 200);
  }
  TCheckBox *CheckOTO;
  TRadioGroup *Radio;
  TJvFormStorage *Storage;
};

// A form that brings its own INI storage.
class TK_KendiF : public TK_CariAramaF {
  Q_OBJECT
public:
  // The base constructor has already made Storage, so it can be given Own here, before FormGoster
  // gets to see the form. The second SetName replaces the base's form name.
  explicit TK_KendiF(TComponent *AOwner) : TK_CariAramaF(AOwner) {
    SetName(QStringLiteral("K_KendiF"));
    Own = new TJvAppIniFileStorage(this);
    Storage->SetAppStorage(Own);
  }
  TJvAppIniFileStorage *Own;
};

} // namespace

// Opens the same class three times: once to change and save, once to read back as the same user,
// and once as another user whose file holds nothing yet.
TEST(FormStorage, StoredPropertiesReturnAtTheNextOpening) {
  TDkGenelCmp Genel;
  Genel.LoginUserName = QStringLiteral("ayse");
  const TFormClass Class = FormClassOf<TK_CariAramaF>();
  TForm *Form = nullptr;
  Genel.FormGoster(Class, Form, false, true);
  auto *First = dynamic_cast<TK_CariAramaF *>(Form);
  ASSERT_NE(First, nullptr);
  // The class makes no INI storage itself, so a component of this name on the form can only have
  // been added while FormGoster opened it.
  auto *Ini = dynamic_cast<TJvAppIniFileStorage *>(First->FindComponent(QStringLiteral("JvAppIniFileStorage1")));
  ASSERT_NE(Ini, nullptr);
  EXPECT_EQ(First->Storage->AppStorage(), Ini);
  const QString Path = Genel.FormAyarDizini() + QStringLiteral("TK_CariAramaF.ini");
  EXPECT_EQ(Ini->FileName(), Path);
  EXPECT_EQ(First->Storage->AppStoragePath(), QStringLiteral("K_CariAramaF\\"));
  EXPECT_TRUE(Path.contains(QStringLiteral("/ayse/FormSetting/")) || Path.contains(QStringLiteral("FormSetting/")));
  EXPECT_FALSE(First->CheckOTO->Checked());
  First->CheckOTO->SetChecked(true);
  First->Radio->SetItemIndex(2);
  // The size differs from the 300 by 200 of the constructor, so 333 by 222 at the second opening
  // can only come from the file.
  First->SetBounds(40, 50, 333, 222);
  First->Close();
  delete First;
  ASSERT_TRUE(QFile::exists(Path));
  // Reads the file from disk separately from the form's storage, which shows that a Boolean
  // property is kept as the text "true".
  TMemIniFile Stored(Path);
  EXPECT_EQ(Stored.ReadString(QStringLiteral("K_CariAramaF"), QStringLiteral("CheckOTO.Checked"), QString()),
            QStringLiteral("true"));

  // Form still points at the deleted first form, so it is cleared before it is passed in again.
  Form = nullptr;
  Genel.FormGoster(Class, Form, false, true);
  auto *Second = dynamic_cast<TK_CariAramaF *>(Form);
  ASSERT_NE(Second, nullptr);
  EXPECT_TRUE(Second->CheckOTO->Checked());
  EXPECT_EQ(Second->Radio->ItemIndex(), 2);
  EXPECT_EQ(Second->Width(), 333);
  EXPECT_EQ(Second->Height(), 222);
  // Another user has a file of his own.
  Genel.LoginUserName = QStringLiteral("mehmet");
  // The second form is still open and is held by Second. Clearing Form makes the next call open a
  // new form, and both are deleted at the end.
  Form = nullptr;
  Genel.FormGoster(Class, Form, false, true);
  EXPECT_FALSE(dynamic_cast<TK_CariAramaF *>(Form)->CheckOTO->Checked());
  delete Form;
  delete Second;
}

// No component named JvAppIniFileStorage1 may appear and AppStorage must still be Own, so
// FormGoster neither adds a storage nor replaces the one already set.
TEST(FormStorage, AFormWithItsOwnIniStorageIsLeftToIt) {
  TDkGenelCmp Genel;
  TForm *Form = nullptr;
  Genel.FormGoster(FormClassOf<TK_KendiF>(), Form, false, true);
  auto *F = dynamic_cast<TK_KendiF *>(Form);
  ASSERT_NE(F, nullptr);
  EXPECT_EQ(F->FindComponent(QStringLiteral("JvAppIniFileStorage1")), nullptr);
  EXPECT_EQ(F->Storage->AppStorage(), F->Own);
  delete F;
}

TEST(FormStorage, TheInstallersLanguageBecomesAStoredValue) {
  TDkGenelCmp Genel;
  const QString Lang = ProgramFolder() + QStringLiteral("SelectedLang.Ini");
  {
    // The inner block closes the file, so its text is on disk and the handle is released before
    // IlkCalistirmaDilAyarla reads and removes it.
    QFile F(Lang);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write("[Lang]\r\nLANGUAGEFILE=English.lng\r\n");
  }
  // Declared before its two storages, so these are destroyed first and never outlive the form that
  // owns them.
  TForm Form;
  Form.SetName(QStringLiteral("MainF"));
  TJvFormStorage Storage(&Form);
  TJvAppIniFileStorage Ini(&Form);
  Ini.SetFileName(Genel.FormAyarDizini() + QStringLiteral("MainF.ini"));
  Storage.SetAppStorage(&Ini);
  // Takes LANGUAGEFILE from the installer's file into the stored value DilDosyasi. The installer's
  // file is gone afterwards, so its choice is taken over only once.
  Genel.IlkCalistirmaDilAyarla(&Storage, QStringLiteral("DilDosyasi"));
  EXPECT_EQ(Storage.StoredValue(QStringLiteral("DilDosyasi")), QStringLiteral("English.lng"));
  EXPECT_FALSE(QFile::exists(Lang));
  // The form was neither shown nor closed, so the value must have been written to disk by the call
  // itself. Stored values lie under MainF\Values, apart from the properties directly under the
  // form's name.
  TMemIniFile Saved(Ini.FileName());
  EXPECT_EQ(Saved.ReadString(QStringLiteral("MainF\\Values"), QStringLiteral("DilDosyasi"), QString()),
            QStringLiteral("English.lng"));
  // Read back by a new storage on the same file.
  TForm Again;
  Again.SetName(QStringLiteral("MainF"));
  TJvFormStorage Storage2(&Again);
  TJvAppIniFileStorage Ini2(&Again);
  Ini2.SetFileName(Ini.FileName());
  Storage2.SetAppStorage(&Ini2);
  // This form is never shown, so the restore is called by hand. The form has to be named MainF as
  // well, or the storage would look under another section.
  Storage2.RestoreFormPlacement();
  EXPECT_EQ(Storage2.StoredValue(QStringLiteral("DilDosyasi")), QStringLiteral("English.lng"));
}

#include "FormStorageTest.moc"
