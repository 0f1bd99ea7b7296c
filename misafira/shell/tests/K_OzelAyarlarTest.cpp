// The workstation settings form over the main form's ayar.ini store: loading and saving
// the controls, the colour buttons and the close without saving, the defaults button,
// the sample message, the identity scanner options, starting Tanitor through the shell,
// and the registration of the program for the start of the desktop session.
#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/GenelU.h"
#include "misafira/shell/K_OzelAyarlarU.h"

#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/general/DkStorageU.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/IniFiles.h"
#include "platform/ui/BalloonHint.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"
#include "platform/vcl/Application.h"
#include "platform/win/Registry.h"
#include "platform/win/Shell.h"
#include "testing/EventLoop.h"
#include "testing/ModalWindow.h"
#include "testing/Screenshot.h"
#include "testing/TestHome.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

using Testing::TModalDriver;
using Testing::WaitFor;

// A click where a check box or a radio button takes it (its indicator).
void ClickIndicator(QWidget *W) { QTest::mouseClick(W, Qt::LeftButton, {}, QPoint(8, W->height() / 2)); }

// The Exec line of a desktop entry back into its words, as the desktop reads it: first the
// escapes of a value, then the quoting of the arguments, then the doubled percent signs.
// A line the desktop entry rules do not allow (a reserved character outside quotes, an
// unescaped one inside them, a lone percent sign) gives {"<invalid>"}.
QStringList ExecWords(const QString &AExec) {
  QString V;
  for (qsizetype I = 0; I < AExec.size(); ++I) {
    if (AExec[I] == QLatin1Char('\\') && I + 1 < AExec.size()) {
      const QChar N = AExec[++I];
      V += N == QLatin1Char('s') ? QChar(' ')
           : N == QLatin1Char('n') ? QChar('\n')
           : N == QLatin1Char('t') ? QChar('\t')
           : N == QLatin1Char('r') ? QChar('\r')
                                   : N;
    } else
      V += AExec[I];
  }
  const QStringList Invalid{QStringLiteral("<invalid>")};
  const QString Reserved = QStringLiteral("\t\n\"'\\><~|&;$*?#()`");
  const QString EscapedInQuotes = QStringLiteral("\"`$\\");
  QStringList Words;
  QString W;
  bool InWord = false, Quoted = false;
  for (qsizetype I = 0; I < V.size(); ++I) {
    const QChar C = V[I];
    if (Quoted) {
      if (C == QLatin1Char('\\')) {
        if (I + 1 >= V.size() || !EscapedInQuotes.contains(V[I + 1]))
          return Invalid;
        W += V[++I];
      } else if (C == QLatin1Char('"'))
        Quoted = false;
      else if (EscapedInQuotes.contains(C))
        return Invalid;
      else
        W += C;
    } else if (C != QLatin1Char('"') && Reserved.contains(C)) {
      return Invalid;
    } else if (C == QLatin1Char(' ')) {
      if (InWord)
        Words << W;
      W.clear();
      InWord = false;
    } else if (C == QLatin1Char('"')) {
      Quoted = InWord = true;
    } else {
      W += C;
      InWord = true;
    }
  }
  if (Quoted)
    return Invalid;
  if (InWord)
    Words << W;
  for (QString &X : Words) {
    QString Plain;
    for (qsizetype I = 0; I < X.size(); ++I) {
      if (X[I] == QLatin1Char('%') && (I + 1 >= X.size() || X[++I] != QLatin1Char('%')))
        return Invalid;
      Plain += X[I];
    }
    X = Plain;
  }
  return Words;
}

// The value of a key of a desktop entry's group ("" when missing).
QString DesktopValue(const QString &AFile, const QString &AKey) {
  QFile F(AFile);
  if (!F.open(QIODevice::ReadOnly))
    return QString();
  for (const QByteArray &Line : F.readAll().split('\n'))
    if (Line.startsWith(AKey.toUtf8() + '='))
      return QString::fromUtf8(Line.mid(AKey.toUtf8().size() + 1));
  return QString();
}

QString RegistryValue(const QString &AKey, const QString &AName) {
  TRegistry R;
  R.RootKey = HKEY_LOCAL_MACHINE;
  if (!R.OpenKeyReadOnly(AKey))
    return QStringLiteral("<no key>");
  return R.ValueExists(AName) ? R.ReadString(AName) : QStringLiteral("<no value>");
}

void MakeExecutable(const QString &APath, const QByteArray &AScript) {
  QFile F(APath);
  ASSERT_TRUE(F.open(QIODevice::WriteOnly));
  F.write(AScript);
  F.close();
  F.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

const QString CRunKey = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Run");

class OzelAyarlarTest : public ::testing::Test {
protected:
  void SetUp() override {
    FOldConfig = qgetenv("XDG_CONFIG_HOME");
    FHadConfig = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", (Testing::Home() + QStringLiteral("config")).toUtf8());
    SetRegistryFileName(Testing::Home() + QStringLiteral("Registry.ini"));
    G = new TDkZenvaraGenelCmp(nullptr);
    gDkZenvaraGenel = G;
    AnaF = new TAnaF(nullptr);
    AnaF->JvBalloonHint1 = new TBalloonHint(AnaF);
    G->BalloonHint = AnaF->JvBalloonHint1;
    AyarIni = Testing::Home() + QStringLiteral("Settings/Ini/ayar.ini");
    GenelMesajTipi = 1;
  }

  void TearDown() override {
    delete F;
    SetShellLauncher({});
    delete AnaF;
    AnaF = nullptr;
    gDkZenvaraGenel = nullptr;
    delete G;
    SetRegistryFileName(QString());
    if (FHadConfig)
      qputenv("XDG_CONFIG_HOME", FOldConfig);
    else
      qunsetenv("XDG_CONFIG_HOME");
    GenelMesajTipi = 1;
  }

  // Every information message is recorded instead of being shown.
  void RecordMessages() {
    G->OnMessageHook = [this](bool &AAccept, DkGenel::TMesajHookType, const QString &AText, int &) {
      Messages << AText;
      AAccept = true;
    };
  }

  void WriteAyar(const std::map<QString, QString> &AValues) {
    QDir().mkpath(QFileInfo(AyarIni).absolutePath());
    QString Text = QStringLiteral("[DkStored]\n");
    for (const auto &[K, V] : AValues)
      Text += K + QLatin1Char('=') + V + QLatin1Char('\n');
    WriteTextFile(AyarIni, Text, TEncoding::UTF8NoBOM, false);
  }

  QString FileValue(const QString &AKey) {
    TMemIniFile Ini(AyarIni, TEncoding::UTF8);
    return Ini.ReadString(QStringLiteral("DkStored"), AKey, QStringLiteral("<missing>"));
  }

  QString Stored(const QString &AKey) { return AnaF->FSAyar->GetStoredValue(AKey).toString(); }

  // The main form points its store at the workstation's file; the form is shown.
  void Open() {
    AnaF->FSAyar->SetFileName(AyarIni);
    F = CreateForm<TK_OzelAyarlarF>(nullptr);
    K_OzelAyarlarF = F;
    F->Show();
    Testing::Settle();
  }

  TDkZenvaraGenelCmp *G = nullptr;
  TK_OzelAyarlarF *F = nullptr;
  QString AyarIni;
  QStringList Messages;

private:
  QByteArray FOldConfig;
  bool FHadConfig = false;
};

// ---------------------------------------------------------------------------------------
// Loading and saving

TEST_F(OzelAyarlarTest, FreshWorkstationHasEveryDefaultAndTheFirstSaveWritesTheFile) {
  Open();
  EXPECT_FALSE(QFileInfo::exists(AyarIni));
  const std::map<QString, QString> Defaults = {
      {"OTOYEDEK", "True"},
      {"YEDEKTURU", "0"},
      {"PROGDIL", "0"},
      {"DBCHARSET", ""},
      {"DBCOLLATE", ""},
      {"MESAJ_TIPI", "2"},
      {"FORMHEADER_FONTCOLOR", "$0037405D"},
      {"FORMHEADER_STARTCOLOR", "$00D7D9E8"},
      {"FORMHEADER_ENDCOLOR", "$003E456C"},
      {"BASLANGIC", "0"},
      {"DIL", "turkish"},
      {"SERVER", "True"},
      {"NAVIGATOR_GIZLE", "False"},
      {"FORMHEADER_GIZLE", "False"},
      {"YARDIM_UYARI", "False"},
      {"KIMLIKKULLAN", "0"},
      {"KIMLIKYOL", ""},
      {"XMLYOL", ""},
      {"REZ_KAT", "True"},
      {"OZEL_KOD_1", "Özel Kod 1"},
      {"OZEL_KOD_2", "Özel Kod 2"},
      {"OZEL_KOD_3", "Özel Kod 3"},
      {"MisafirOZELKOD1", "Özel Kod 1"},
      {"MisafirOZELKOD2", "Özel Kod 2"},
      {"MisafirOZELKOD3", "Özel Kod 3"},
      {"AKBS_KULLAN", "False"},
      {"MENU_TIPI", "1"},
      {"MDI_TURU", "0"},
      {"PERF_KAYIT_SAYISI", "False"},
      {"USTMENU", "False"},
      {"CARI_GENEL_ARAMA", ""},
      {"MISAFIR_GENEL_ARAMA", ""},
      {"REZERVASYON_GENEL_ARAMA", ""},
  };
  for (const auto &[K, V] : Defaults)
    EXPECT_EQ(Stored(K), V) << K.toStdString();

  // What the form shows of them.
  EXPECT_EQ(F->PageControl1->ActivePage(), F->TabGenel);
  EXPECT_EQ(F->DkFormHeader1->Title(), QStringLiteral("Özel Tanımlar"));
  EXPECT_EQ(F->DkFormHeader1->StartColor(), ColorToQColor(0x00D7D9E8));
  EXPECT_TRUE(F->RadioMesajTipi->Buttons(1)->isChecked());
  EXPECT_EQ(F->RadioBaslangic->ItemIndex(), 0);
  EXPECT_TRUE(F->CheckREZ_KAT->Checked());
  for (TCheckBox *C : {F->CheckFORMHEADER_GIZLE, F->CheckNAVIGATOR_GIZLE, F->CheckPERF_KAYIT_SAYISI,
                       F->CheckUSTMENU, F->CheckKIMLIKKULLAN, F->CheckAKBS_KULLAN})
    EXPECT_FALSE(C->Checked()) << C->Name().toStdString();
  EXPECT_FALSE(F->DirKIMLIKYOL->isEnabled());

  QTest::mouseClick(F->BtnKaydet, Qt::LeftButton);
  ASSERT_TRUE(QFileInfo::exists(AyarIni));
  EXPECT_FALSE(F->isVisible());
  EXPECT_EQ(K_OzelAyarlarF, nullptr);
  for (const auto &[K, V] : Defaults)
    EXPECT_EQ(FileValue(K), V) << K.toStdString();
}

// Every control shows its key and saving unchanged controls writes the same values back.
TEST_F(OzelAyarlarTest, ControlsShowTheStoredValuesAndWriteThemBack) {
  const std::map<QString, QString> Values = {
      {"MESAJ_TIPI", "1"},         {"BASLANGIC", "2"},          {"FORMHEADER_GIZLE", "True"},
      {"NAVIGATOR_GIZLE", "True"}, {"PERF_KAYIT_SAYISI", "True"}, {"REZ_KAT", "False"},
      {"USTMENU", "True"},         {"AKBS_KULLAN", "True"},     {"KIMLIKKULLAN", "1"},
      {"KIMLIKYOL", "/opt/kimlik"}, {"XMLYOL", "/srv/xml rapor"}};
  WriteAyar(Values);
  Open();
  EXPECT_TRUE(F->RadioMesajTipi->Buttons(0)->isChecked());
  EXPECT_TRUE(F->RadioBaslangic->Buttons(2)->isChecked());
  for (TCheckBox *C : {F->CheckFORMHEADER_GIZLE, F->CheckNAVIGATOR_GIZLE, F->CheckPERF_KAYIT_SAYISI,
                       F->CheckUSTMENU, F->CheckKIMLIKKULLAN, F->CheckAKBS_KULLAN})
    EXPECT_TRUE(C->Checked()) << C->Name().toStdString();
  EXPECT_FALSE(F->CheckREZ_KAT->Checked());
  EXPECT_TRUE(F->DirKIMLIKYOL->isEnabled());
  EXPECT_EQ(F->DirKIMLIKYOL->Text(), QStringLiteral("/opt/kimlik"));
  EXPECT_EQ(F->DirXMLYOL->Text(), QStringLiteral("/srv/xml rapor"));

  QTest::mouseClick(F->BtnKaydet, Qt::LeftButton);
  for (const auto &[K, V] : Values)
    EXPECT_EQ(FileValue(K), V) << K.toStdString();
  EXPECT_EQ(GenelMesajTipi, 1);
}

// Values no choice stands for select the default choice, so that a save writes a kind the
// message routines know.
TEST_F(OzelAyarlarTest, UnknownChoicesLoadAsTheDefaultChoice) {
  WriteAyar({{"MESAJ_TIPI", "7"}, {"BASLANGIC", "x"}});
  Open();
  EXPECT_EQ(F->RadioMesajTipi->ItemIndex(), 1);
  EXPECT_EQ(F->RadioBaslangic->ItemIndex(), 0);
  QTest::mouseClick(F->BtnKaydet, Qt::LeftButton);
  EXPECT_EQ(FileValue("MESAJ_TIPI"), QStringLiteral("2"));
  EXPECT_EQ(FileValue("BASLANGIC"), QStringLiteral("0"));
}

// Opened modally as the main menu does: "Sistem Mesajı" chosen and saved.
TEST_F(OzelAyarlarTest, ChoosingSystemMessageAndSavingWritesOneAndSetsTheMessageKind) {
  WriteAyar({{"MESAJ_TIPI", "2"}});
  GenelMesajTipi = 2;
  AnaF->FSAyar->SetFileName(AyarIni);
  F = CreateForm<TK_OzelAyarlarF>(nullptr);
  K_OzelAyarlarF = F;
  bool SeenOzel = false;
  TModalDriver Answer([&](QWidget *W) {
    if (W != F)
      return false;
    SeenOzel = F->RadioMesajTipi->Buttons(1)->isChecked();
    ClickIndicator(F->RadioMesajTipi->Buttons(0));
    QTest::mouseClick(F->BtnKaydet, Qt::LeftButton);
    return true;
  });
  EXPECT_EQ(F->ShowModal(), mrOk);
  EXPECT_TRUE(Answer.Acted);
  EXPECT_TRUE(SeenOzel);
  EXPECT_EQ(FileValue("MESAJ_TIPI"), QStringLiteral("1"));
  EXPECT_EQ(Stored("MESAJ_TIPI"), QStringLiteral("1"));
  EXPECT_EQ(GenelMesajTipi, 1);
  EXPECT_EQ(K_OzelAyarlarF, nullptr);
}

TEST_F(OzelAyarlarTest, UncheckingIdentityScanningDisablesTheFolderAndKeepsItsText) {
  WriteAyar({{"KIMLIKKULLAN", "1"}, {"KIMLIKYOL", "/opt/kimlik tarama"}});
  Open();
  ASSERT_TRUE(F->DirKIMLIKYOL->isEnabled());
  ClickIndicator(F->CheckKIMLIKKULLAN);
  EXPECT_FALSE(F->CheckKIMLIKKULLAN->Checked());
  EXPECT_FALSE(F->DirKIMLIKYOL->isEnabled());
  QTest::mouseClick(F->BtnKaydet, Qt::LeftButton);
  EXPECT_EQ(FileValue("KIMLIKKULLAN"), QStringLiteral("0"));
  EXPECT_EQ(FileValue("KIMLIKYOL"), QStringLiteral("/opt/kimlik tarama"));
}

// Checking it again enables the edit; any text but "1" leaves it unchecked.
TEST_F(OzelAyarlarTest, IdentityScanningIsOnOnlyForOne) {
  WriteAyar({{"KIMLIKKULLAN", "True"}});
  Open();
  EXPECT_FALSE(F->CheckKIMLIKKULLAN->Checked());
  EXPECT_FALSE(F->DirKIMLIKYOL->isEnabled());
  ClickIndicator(F->CheckKIMLIKKULLAN);
  EXPECT_TRUE(F->DirKIMLIKYOL->isEnabled());
  QTest::keyClicks(F->DirKIMLIKYOL, QStringLiteral("/opt/yeni"));
  QTest::mouseClick(F->BtnKaydet, Qt::LeftButton);
  EXPECT_EQ(FileValue("KIMLIKKULLAN"), QStringLiteral("1"));
  EXPECT_EQ(FileValue("KIMLIKYOL"), QStringLiteral("/opt/yeni"));
}

// ---------------------------------------------------------------------------------------
// Colours, defaults and the close without saving

// Picks AColour in the colour dialog; APreset receives what the dialog showed first.
std::function<bool(QWidget *)> PickColour(QColor &APreset, const QColor &AColour) {
  return [&APreset, AColour](QWidget *W) {
    auto *D = qobject_cast<QColorDialog *>(W);
    if (!D || !D->isVisible())
      return false;
    APreset = D->currentColor();
    D->setCurrentColor(AColour);
    D->accept();
    return true;
  };
}

TEST_F(OzelAyarlarTest, ColourIsStoredUnsavedAndCloseWithoutSavingRestoresItFromTheFile) {
  WriteAyar({{"FORMHEADER_STARTCOLOR", "255"}, {"MESAJ_TIPI", "2"}});
  Open();
  EXPECT_EQ(F->DkFormHeader1->StartColor(), QColor(255, 0, 0));
  QColor Preset;
  {
    TModalDriver Answer(PickColour(Preset, QColor(0, 128, 0)));
    QTest::mouseClick(F->BtnBaslangicRengi, Qt::LeftButton);
    EXPECT_TRUE(Answer.Acted);
  }
  EXPECT_EQ(Preset, QColor(255, 0, 0));
  EXPECT_EQ(Stored("FORMHEADER_STARTCOLOR"), QString::number(0x008000));
  EXPECT_EQ(F->DkFormHeader1->StartColor(), QColor(0, 128, 0));
  EXPECT_EQ(FileValue("FORMHEADER_STARTCOLOR"), QStringLiteral("255"));

  // A changed control is dropped too.
  ClickIndicator(F->RadioMesajTipi->Buttons(0));
  QTest::mouseClick(F->BtnKapat, Qt::LeftButton);
  EXPECT_FALSE(F->isVisible());
  EXPECT_EQ(Stored("FORMHEADER_STARTCOLOR"), QStringLiteral("255"));
  EXPECT_EQ(Stored("MESAJ_TIPI"), QStringLiteral("2"));
  EXPECT_EQ(F->DkFormHeader1->StartColor(), QColor(255, 0, 0));
  EXPECT_EQ(FileValue("FORMHEADER_STARTCOLOR"), QStringLiteral("255"));
}

// Without a file the close without saving still drops the change: the value goes back to
// what the store held when the form opened (and no file is written).
TEST_F(OzelAyarlarTest, CloseWithoutSavingOnAFreshWorkstationDropsTheColour) {
  Open();
  QColor Preset;
  {
    TModalDriver Answer(PickColour(Preset, QColor(10, 20, 30)));
    QTest::mouseClick(F->BtnFontRengi, Qt::LeftButton);
    EXPECT_TRUE(Answer.Acted);
  }
  EXPECT_EQ(Preset, ColorToQColor(0x0037405D));
  EXPECT_EQ(F->DkFormHeader1->TitleFontColor(), QColor(10, 20, 30));
  QTest::mouseClick(F->BtnKapat, Qt::LeftButton);
  EXPECT_EQ(Stored("FORMHEADER_FONTCOLOR"), QStringLiteral("$0037405D"));
  EXPECT_EQ(F->DkFormHeader1->TitleFontColor(), ColorToQColor(0x0037405D));
  EXPECT_FALSE(QFileInfo::exists(AyarIni));
}

// A stored text that is no number presets the dialog with the main form header's colour;
// a cancelled dialog changes nothing.
TEST_F(OzelAyarlarTest, ColourDialogFallsBackToTheMainHeaderAndCancelKeepsTheValue) {
  WriteAyar({{"FORMHEADER_ENDCOLOR", "mavi"}});
  AnaF->DKFormHeader1->SetEndColor(QColor(1, 2, 3));
  Open();
  QColor Preset;
  TModalDriver Answer([&](QWidget *W) {
    auto *D = qobject_cast<QColorDialog *>(W);
    if (!D || !D->isVisible())
      return false;
    Preset = D->currentColor();
    D->reject();
    return true;
  });
  QTest::mouseClick(F->BtnBitisRengi, Qt::LeftButton);
  EXPECT_TRUE(Answer.Acted);
  EXPECT_EQ(Preset, QColor(1, 2, 3));
  EXPECT_EQ(Stored("FORMHEADER_ENDCOLOR"), QStringLiteral("mavi"));
}

TEST_F(OzelAyarlarTest, DefaultsButtonFillsTheStoreUnsavedAndRepaintsTheMainHeader) {
  const std::map<QString, QString> Changed = {
      {"MESAJ_TIPI", "1"},           {"FORMHEADER_FONTCOLOR", "1"}, {"FORMHEADER_STARTCOLOR", "2"},
      {"FORMHEADER_ENDCOLOR", "3"},  {"BASLANGIC", "1"},            {"DIL", "english"},
      {"KIMLIKKULLAN", "1"},         {"KIMLIKYOL", "/opt/k"},       {"PERF_KAYIT_SAYISI", "True"},
      {"FORMHEADER_GIZLE", "True"},  {"NAVIGATOR_GIZLE", "True"},   {"REZ_KAT", "False"},
      {"USTMENU", "True"},           {"XMLYOL", "/srv/xml"},        {"AKBS_KULLAN", "True"}};
  WriteAyar(Changed);
  Open();
  QTest::mouseClick(F->BtnVarsayilan, Qt::LeftButton);
  const std::map<QString, QString> Defaults = {
      {"MESAJ_TIPI", "2"},          {"FORMHEADER_FONTCOLOR", "3620957"}, {"FORMHEADER_STARTCOLOR", "14146024"},
      {"FORMHEADER_ENDCOLOR", "4081004"}, {"BASLANGIC", "0"},          {"DIL", "turkish"},
      {"KIMLIKYOL", ""},            {"KIMLIKKULLAN", "0"},               {"PERF_KAYIT_SAYISI", "False"},
      {"FORMHEADER_GIZLE", "False"}, {"NAVIGATOR_GIZLE", "False"},       {"REZ_KAT", "True"},
      {"USTMENU", "False"},
      // Not among the defaults.
      {"XMLYOL", "/srv/xml"},       {"AKBS_KULLAN", "True"}};
  for (const auto &[K, V] : Defaults)
    EXPECT_EQ(Stored(K), V) << K.toStdString();
  for (const auto &[K, V] : Changed)
    EXPECT_EQ(FileValue(K), V) << K.toStdString();
  EXPECT_EQ(AnaF->DKFormHeader1->StartColor(), ColorToQColor(14146024));
  EXPECT_EQ(AnaF->DKFormHeader1->EndColor(), ColorToQColor(4081004));
  EXPECT_EQ(AnaF->DKFormHeader1->TitleFontColor(), ColorToQColor(3620957));
  EXPECT_EQ(F->DkFormHeader1->StartColor(), ColorToQColor(14146024));
  // The controls reloaded.
  EXPECT_EQ(F->RadioMesajTipi->ItemIndex(), 1);
  EXPECT_EQ(F->RadioBaslangic->ItemIndex(), 0);
  EXPECT_TRUE(F->CheckREZ_KAT->Checked());
  EXPECT_FALSE(F->CheckUSTMENU->Checked());
  EXPECT_FALSE(F->CheckKIMLIKKULLAN->Checked());
  EXPECT_FALSE(F->DirKIMLIKYOL->isEnabled());

  // Closing without saving puts the file's values back, the main header's colours too.
  QTest::mouseClick(F->BtnKapat, Qt::LeftButton);
  for (const auto &[K, V] : Changed)
    EXPECT_EQ(Stored(K), V) << K.toStdString();
  EXPECT_EQ(AnaF->DKFormHeader1->StartColor(), ColorToQColor(2));
}

// ---------------------------------------------------------------------------------------
// Messages

TEST_F(OzelAyarlarTest, SampleMessageIsABalloonForOwnMessagesAndClosingTheFormHidesIt) {
  Open();
  ASSERT_EQ(F->RadioMesajTipi->ItemIndex(), 1);
  QTest::mouseClick(F->BtnOrnekMesaj, Qt::LeftButton);
  TBalloonHint *B = AnaF->JvBalloonHint1;
  ASSERT_TRUE(WaitFor([B] { return B->ShowingHint(); }));
  EXPECT_EQ(B->Control(), F->BtnOrnekMesaj);
  EXPECT_EQ(B->Description(),
            QStringLiteral("Mesaj tipi özel mesaj seçildiğinde\nprogramın akışını durdurmadan mesajı gösterir."));
  ASSERT_NE(B->Window(), nullptr);
  Testing::SaveScreenshot(B->Window()->grab(), QStringLiteral("OzelAyarlar_Balon.png"));
  QTest::mouseClick(F->BtnKapat, Qt::LeftButton);
  EXPECT_FALSE(B->ShowingHint());
}

TEST_F(OzelAyarlarTest, SampleMessageIsABoxForSystemMessages) {
  Open();
  ClickIndicator(F->RadioMesajTipi->Buttons(0));
  QString Text;
  TModalDriver Answer([&](QWidget *W) {
    auto *Box = dynamic_cast<TForm *>(W);
    if (!Box || Box == F || !Box->isVisible())
      return false;
    if (auto *L = dynamic_cast<TLabel *>(Box->FindComponent(QStringLiteral("Message"))))
      Text = L->Caption();
    Box->SetModalResult(mrOk);
    return true;
  });
  QTest::mouseClick(F->BtnOrnekMesaj, Qt::LeftButton);
  EXPECT_TRUE(Answer.Acted);
  EXPECT_EQ(Text, QStringLiteral("Mesaj tipi sistem mesajı seçildiğinde\nprogramın akışını durdurur ve mesaji gösterir."));
  EXPECT_FALSE(AnaF->JvBalloonHint1->ShowingHint());
}

// ---------------------------------------------------------------------------------------
// Files started through the shell

TEST_F(OzelAyarlarTest, TanitorMissingShowsTheMessageAndStartsNothing) {
  RecordMessages();
  QList<TShellStart> Starts;
  SetShellLauncher([&Starts](const TShellStart &S) {
    Starts << S;
    return 0;
  });
  Open();
  F->PageControl1->SetActivePage(F->TabTanitor);
  QTest::mouseClick(F->BtnAKBSCalistir, Qt::LeftButton);
  EXPECT_EQ(Messages, QStringList{QStringLiteral("Tanitor Programı Bulunamadı.")});
  EXPECT_TRUE(Starts.isEmpty());

  // A file of that name that is no program is not opened as a document either.
  QFile Plain(Testing::Home() + QStringLiteral("Tanitor"));
  ASSERT_TRUE(Plain.open(QIODevice::WriteOnly));
  Plain.close();
  Messages.clear();
  QTest::mouseClick(F->BtnAKBSCalistir, Qt::LeftButton);
  EXPECT_EQ(Messages, QStringList{QStringLiteral("Tanitor Programı Çalıştırılamadı.")});
  EXPECT_TRUE(Starts.isEmpty());
}

TEST_F(OzelAyarlarTest, TanitorStartsWithTheProgramsVersion) {
  RecordMessages();
  const QString Args = Testing::Home() + QStringLiteral("tanitor-args.txt");
  MakeExecutable(Testing::Home() + QStringLiteral("Tanitor"),
                 "#!/bin/sh\n"
                 "d=$(dirname \"$0\")\n"
                 "printf '%s\\n' \"$@\" > \"$d/tanitor-args.tmp\" && mv \"$d/tanitor-args.tmp\" \"$d/tanitor-args.txt\"\n");
  Open();
  F->PageControl1->SetActivePage(F->TabTanitor);
  QTest::mouseClick(F->BtnAKBSCalistir, Qt::LeftButton);
  ASSERT_TRUE(WaitFor([&Args] { return QFileInfo::exists(Args); }, 10000));
  QFile A(Args);
  ASSERT_TRUE(A.open(QIODevice::ReadOnly));
  EXPECT_EQ(A.readAll(), QByteArray("-misafira\n-s5.06.09\n"));
  EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(OzelAyarlarTest, IdentityScannerHelpOpensItsTextFile) {
  RecordMessages();
  QList<TShellStart> Starts;
  SetShellLauncher([&Starts](const TShellStart &S) {
    Starts << S;
    return 0;
  });
  Open();
  QTest::mouseClick(F->BtnKimlikYardim, Qt::LeftButton);
  EXPECT_TRUE(Starts.isEmpty());
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_TRUE(Messages[0].startsWith(QStringLiteral("Kimlik tarama bilgi dosyası bulunamadı.")));

  const QString Txt = Testing::Home() + QStringLiteral("kimliktarama.txt");
  WriteTextFile(Txt, QStringLiteral("Kurulum"), TEncoding::UTF8NoBOM, false);
  QTest::mouseClick(F->BtnKimlikYardim, Qt::LeftButton);
  ASSERT_EQ(Starts.size(), 1);
  EXPECT_TRUE(Starts[0].Program.isEmpty());
  EXPECT_EQ(Starts[0].Document, QUrl::fromLocalFile(Txt));
  EXPECT_EQ(Starts[0].Verb, QStringLiteral("open"));
  EXPECT_EQ(Messages.size(), 1);
}

// ---------------------------------------------------------------------------------------
// The start with the desktop session

TEST_F(OzelAyarlarTest, StartButtonRegistersTheProgramAndSaysSo) {
  RecordMessages();
  Open();
  QTest::mouseClick(F->BtnWindowsBaslangic, Qt::LeftButton);
  EXPECT_EQ(Messages, QStringList{QStringLiteral("Program Windows Başlangıcına eklendi !")});
  const QString Exe = Application->ExeName();
  EXPECT_EQ(RegistryValue(CRunKey, QStringLiteral("Dolmatek Misafira")), Exe);
  EXPECT_EQ(RegistryValue(CRunKey + QStringLiteral("Once"), QStringLiteral("Dolmatek Misafira")),
            QStringLiteral("<no key>"));
  const QString Entry = Testing::Home() + QStringLiteral("config/autostart/Dolmatek-Misafira.desktop");
  ASSERT_TRUE(QFileInfo::exists(Entry));
  EXPECT_EQ(ExecWords(DesktopValue(Entry, QStringLiteral("Exec"))), QStringList{Exe});
  EXPECT_EQ(DesktopValue(Entry, QStringLiteral("Type")), QStringLiteral("Application"));
  EXPECT_EQ(DesktopValue(Entry, QStringLiteral("Name")), QStringLiteral("Dolmatek Misafira"));
  // Written whole: nothing else was left in the folder.
  EXPECT_EQ(QDir(QFileInfo(Entry).absolutePath()).entryList(QDir::Files),
            QStringList{QStringLiteral("Dolmatek-Misafira.desktop")});
}

// A program path with the characters the desktop's command line gives a meaning to reads
// back as the same path; the single start runs the program once and removes its entry.
TEST_F(OzelAyarlarTest, AutostartEntriesQuoteThePathAndTheSingleStartRemovesItself) {
  const QString Dir = Testing::Home() + QStringLiteral("Otel $HOME \"q\" 'a' 100% \\b `x`");
  ASSERT_TRUE(QDir().mkpath(Dir));
  const QString Program = Dir + QStringLiteral("/Misafira");
  MakeExecutable(Program, "#!/bin/sh\n"
                          "printf '%s\\n' \"$#\" > \"$(dirname \"$0\")/ran.txt\"\n");
  const QString Autostart = Testing::Home() + QStringLiteral("config/autostart/");

  Genel::WindowsBaslangicKaydet(QStringLiteral("Dolmatek Misafira"), Program, false);
  Genel::WindowsBaslangicKaydet(QStringLiteral("Dolmatek Misafira"), Program, true);
  EXPECT_EQ(RegistryValue(CRunKey, QStringLiteral("Dolmatek Misafira")), Program);
  EXPECT_EQ(RegistryValue(CRunKey + QStringLiteral("Once"), QStringLiteral("Dolmatek Misafira")), Program);
  const QString Every = Autostart + QStringLiteral("Dolmatek-Misafira.desktop");
  const QString Once = Autostart + QStringLiteral("Dolmatek-Misafira-once.desktop");
  EXPECT_EQ(ExecWords(DesktopValue(Every, QStringLiteral("Exec"))), QStringList{Program});

  // The session runs the single start's command line.
  const QStringList Words = ExecWords(DesktopValue(Once, QStringLiteral("Exec")));
  ASSERT_GE(Words.size(), 2);
  QProcess P;
  P.start(Words[0], Words.mid(1));
  ASSERT_TRUE(P.waitForFinished(10000));
  EXPECT_EQ(P.exitCode(), 0);
  QFile Ran(Dir + QStringLiteral("/ran.txt"));
  ASSERT_TRUE(Ran.open(QIODevice::ReadOnly));
  EXPECT_EQ(Ran.readAll(), QByteArray("0\n"));
  EXPECT_FALSE(QFileInfo::exists(Once));
  EXPECT_TRUE(QFileInfo::exists(Every));
}

// A value name that would lead out of the autostart folder stays a file name inside it.
TEST_F(OzelAyarlarTest, AutostartEntryNameStaysInTheFolder) {
  Genel::WindowsBaslangicKaydet(QStringLiteral("../../Kötü/ad"), QStringLiteral("/usr/bin/true"), false);
  const QStringList Files = QDir(Testing::Home() + QStringLiteral("config/autostart")).entryList(QDir::Files);
  EXPECT_EQ(Files, QStringList{QStringLiteral("K-t--ad.desktop")});
  EXPECT_EQ(RegistryValue(CRunKey, QStringLiteral("../../Kötü/ad")), QStringLiteral("/usr/bin/true"));
}

// ---------------------------------------------------------------------------------------
// Both pages as the user sees them.

TEST_F(OzelAyarlarTest, Screenshots) {
  WriteAyar({{"KIMLIKKULLAN", "1"}, {"KIMLIKYOL", "/opt/kimlik"}, {"XMLYOL", "/srv/xml"}});
  Open();
  const QString PathGenel = Testing::SaveScreenshot(F->grab(), QStringLiteral("OzelAyarlar_Genel.png"));
  F->PageControl1->SetActivePage(F->TabTanitor);
  Testing::Settle();
  const QString PathTanitor = Testing::SaveScreenshot(F->grab(), QStringLiteral("OzelAyarlar_Tanitor.png"));
  EXPECT_FALSE(PathGenel.isEmpty());
  EXPECT_FALSE(PathTanitor.isEmpty());
}

} // namespace
