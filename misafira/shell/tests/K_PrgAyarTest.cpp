// The program settings form on a real hotel database: its pages and layout, the bound
// controls with their value lists, the dependent enabling, the backup values of ayar.ini,
// the mandatory-field list, the counter page, the company logo in the file database and
// the close rules, also through the modal open-form routine.
#include "misafira/shell/tests/AyarFormuTesti.h"

#include "dklib/controls/DkDBEditU.h"
#include "dklib/controls/DkDBNavigatorU.h"
#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/controls/attach/DkDbImage.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "dklib/core/general/DkStorageU.h"
#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/GenelU.h"
#include "misafira/shell/K_PrgAyarU.h"
#include "platform/db/DataSource.h"
#include "platform/rtl/IniFiles.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"
#include "testing/EventLoop.h"
#include "testing/ModalWindow.h"
#include "testing/SqlLogClock.h"
#include "testing/Screenshot.h"
#include "testing/TestHome.h"

#include <QApplication>
#include <QFileDialog>
#include <QImage>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTest>

#include <functional>

using namespace ShellTest;

namespace {

using Testing::TModalDriver;
using Testing::WaitFor;

// A click where a check box takes it (its indicator).
void ClickIndicator(QWidget *W) { QTest::mouseClick(W, Qt::LeftButton, {}, QPoint(8, W->height() / 2)); }

// A widget's name for the messages of a failed check.
QString Ad(const QWidget *W) {
  // Qt leaves objectName empty unless somebody sets it, so an unnamed label is told by its text
  // and any other unnamed widget by its class name.
  const QString N = W->objectName();
  if (!N.isEmpty())
    return N;
  if (auto *L = qobject_cast<const QLabel *>(W))
    return QStringLiteral("label '%1'").arg(L->text());
  return QString::fromLatin1(W->metaObject()->className());
}

// Fixture of the settings form tests. SetUp prepares the parameters of a second database for
// files, Ac brings up the form, and the tests then work through three shared objects: the data
// module DM, the global K_PrgAyarF that holds the open form, and the recorded Mesajlar and Sorular
// with Cevap as the answer to questions. ZorunluDurumlari, IniDegeri and DosyaOku look at the
// results in the memory table, the ini file and the file database.
class PrgAyar : public TAyarFormuTesti {
protected:
  void SetUp() override {
    TAyarFormuTesti::SetUp();
    AnaFormOlustur();
    DosyaYol = Testing::FileDatabase();
    // Nothing is opened here, only the parameters are added. The logo tests call
    // DM->Dosya_DB->Open themselves before they show the form.
    DM->Dosya_DB->Params()->Add(QStringLiteral("Database=") + DosyaYol);
    DM->Dosya_DB->Params()->Add(QStringLiteral("User_Name=") + Testing::CUser);
    DM->Dosya_DB->Params()->Add(QStringLiteral("Password=") + Testing::CPassword);
    DM->Dosya_DB->Params()->Add(QStringLiteral("CharacterSet=UTF8"));
    // GenelMesajTipi is a global that outlives a test, so its value is kept here for TearDown to
    // put back.
    EskiMesajTipi = GenelMesajTipi;
  }

  void TearDown() override {
    // One test points this global at an object on its own stack. It is cleared first, so nothing
    // run by the settling or the delete below can reach an object that no longer exists.
    gRezKarti = nullptr;
    GenelMesajTipi = EskiMesajTipi;
    // What the forms left queued runs before each of them goes.
    Testing::Settle();
    // A form that was closed has already set this global to null, and deleting null does nothing,
    // so the same line serves tests that closed the form and tests that left it open.
    delete K_PrgAyarF;
    Testing::Settle();
    TAyarFormuTesti::TearDown();
  }

  // The form as the program shows it: created, shown and active.
  TK_PrgAyarF *Ac() {
    // A test that opened the database itself keeps the state it prepared, for instance a row
    // already being edited when the form appears.
    if (!DM->Ana_DB->Connected())
      AyarAc();
    TK_PrgAyarF *F = AyarFormuAc();
    Testing::Settle();
    return F;
  }

  // The mandatory-field list as the catalogue would give it: column, caption, state.
  struct TZorunluSatir {
    // Column name as it goes into AYAR.MISAFIR_ZORUNLUALAN. It is read as Latin-1, so it has to
    // stay plain ASCII.
    const char *Alan;
    // Shown to the user and read as UTF-8, so Turkish letters are possible here.
    const char *Aciklama;
    // 1 for a mandatory column, 0 for an optional one.
    int Durum;
  };
  // Replaces the rows of the memory table, so tests call it after Ac, when the form has loaded its
  // own list. AYAR is not touched: until btnKaydetClick runs, the stored list and the rows shown
  // can differ.
  void ZorunluListe(std::initializer_list<TZorunluSatir> ASatirlar) {
    TDkMemoryData *M = DM->MZorunluAlan;
    // Keeps the bound grid from following each appended row. The matching EnableControls at the
    // end must be reached, or the grid would stay frozen.
    M->DisableControls();
    M->EmptyDataSet();
    for (const TZorunluSatir &S : ASatirlar) {
      M->Append();
      M->FieldByName(QStringLiteral("FIELD_ADI"))->SetAsString(QString::fromLatin1(S.Alan));
      M->FieldByName(QStringLiteral("FIELD_ACIKLAMA"))->SetAsString(QString::fromUtf8(S.Aciklama));
      M->FieldByName(QStringLiteral("FIELD_TIPI"))->SetAsString(QStringLiteral("Metin"));
      M->FieldByName(QStringLiteral("ZORUNLU_DRM"))->SetAsInteger(S.Durum);
      M->Post();
    }
    // The first row becomes the current one. The toggle tests count on this, since the state
    // button acts on the current row.
    M->First();
    M->EnableControls();
  }
  // ZORUNLU_DRM of every row, in order.
  QList<int> ZorunluDurumlari() {
    QList<int> L;
    TDkMemoryData *M = DM->MZorunluAlan;
    // Reads the rows by index instead of stepping with First and Next, which would move the
    // current row that the toggle tests depend on.
    for (int I = 0; I < M->RecordCount(); ++I)
      M->ReadRow(I, [&] { L << M->FieldByName(QStringLiteral("ZORUNLU_DRM"))->AsInteger(); });
    return L;
  }

  // A value of the test's ayar.ini file as it is written.
  QString IniDegeri(const char *AKey) {
    // A new reader is made on each call, so the value comes from the file on disk and not from
    // what the program holds in memory. A missing key gives "<yok>", which keeps it apart from a
    // key stored with an empty value.
    TMemIniFile Ini(Testing::Home() + QStringLiteral("ayar.ini"));
    return Ini.ReadString(TDkStorage::SectionName(), QString::fromLatin1(AKey), QStringLiteral("<yok>"));
  }

  // What is committed in the file database.
  Variant DosyaOku(const QString &ASql) {
    // This is a connection of its own, so it does not see what DM->Dosya_DB has written but not
    // committed.
    auto C = Testing::OpenConnection(DosyaYol);
    return C->ExecSQLScalar(ASql, {});
  }

  // Controls that stand over one another or out of their box or page, on every page and
  // group of the form (an edit inside the gap of its check box's caption is meant to).
  QStringList YerlesimHatalari(TK_PrgAyarF *F) {
    // Collects a text for each fault instead of stopping at the first, so one failed run names
    // them together. An empty list means the layout is in order.
    QStringList Hatalar;
    // The three pairs that may overlap, check box first and its edit second. A new edit placed in
    // a caption's gap has to be added here.
    const QList<QPair<QWidget *, QWidget *>> Bosluklar = {{F->DBCheckBoxCEK_HATIRLAT, F->DBEditCEK_HATIRLATSURE},
                                                          {F->DBCheckBoxREZHATIRLAT, F->DBEditREZHATIRLATDK},
                                                          {F->DBCheckBoxREZGRSHATIRLAT, F->DBEditREZGRSHATIRLATDK}};
    // Compares both ways round, because the order in which the two controls come up below follows
    // the order of the box's children.
    auto Izinli = [&](QWidget *A, QWidget *B) {
      for (const auto &P : Bosluklar)
        if ((P.first == A && P.second == B) || (P.first == B && P.second == A))
          return true;
      return false;
    };
    QList<QWidget *> Kutular;
    for (QWidget *W : F->findChildren<QWidget *>())
      if (dynamic_cast<TTabSheet *>(ControlOf(W)) || dynamic_cast<TGroupBox *>(ControlOf(W)))
        Kutular << W;
    // Takes the direct children of each page or group box only, since geometry() is relative to
    // the parent and can be compared only between siblings. A group box inside a page is checked
    // as a child of the page and then gets its own turn as a box.
    for (QWidget *Kutu : Kutular) {
      QList<QWidget *> Cocuklar;
      // isHidden is used and not isVisible: a control on a page that is not in front is invisible
      // without being hidden itself. Qt also counts a control that was never shown as hidden, so
      // the caller has to bring up each page once before this check, as the tree test does.
      for (QObject *O : Kutu->children())
        if (auto *W = qobject_cast<QWidget *>(O); W && ControlOf(W) && !W->isHidden())
          Cocuklar << W;
      for (int I = 0; I < Cocuklar.size(); ++I) {
        QWidget *A = Cocuklar[I];
        // Both rectangles are in the box's coordinates. In a box 100 pixels wide, a control at x
        // 90 with width 20 ends at 109 and is reported as leaving it.
        if (!Kutu->rect().contains(A->geometry()))
          Hatalar << QStringLiteral("%1 leaves %2").arg(Ad(A), Ad(Kutu));
        // Starting at I + 1 reports a pair once and never compares a control with itself. Controls
        // that only touch do not intersect: one at x 0 with width 10 and its neighbour at x 10 are
        // fine.
        for (int J = I + 1; J < Cocuklar.size(); ++J)
          if (A->geometry().intersects(Cocuklar[J]->geometry()) && !Izinli(A, Cocuklar[J]))
            Hatalar << QStringLiteral("%1 overlaps %2").arg(Ad(A), Ad(Cocuklar[J]));
      }
    }
    return Hatalar;
  }

  // The user picks the logo tab.
  void LogoSekmesi(TK_PrgAyarF *F) {
    // Index 3 is the fourth tab, "Firma Logo". The tab bar gets a real click, so the page changes
    // along the same path as for a user.
    QTabBar *Sekmeler = F->PageControlFirma->tabBar();
    QTest::mouseClick(Sekmeler, Qt::LeftButton, {}, Sekmeler->tabRect(3).center());
    Testing::Settle();
    // A fatal check inside a helper leaves only the helper, and the calling test runs on after the
    // failure.
    ASSERT_EQ(F->PageControlFirma->ActivePage(), F->TabFirmaLogo);
  }

  // Path of the file database, shared by DM's connection and the separate one of DosyaOku.
  QString DosyaYol;
  // SetUp overwrites this. The initial 2 is what TearDown would put back if SetUp were broken off
  // by an exception before it got there.
  std::int16_t EskiMesajTipi = 2;
};

// ---------------------------------------------------------------------------------------
// Pages and layout

TEST_F(PrgAyar, TheTreePicksThePagesAndEveryPageIsLaidOutCleanly) {
  FirmaBilgileriniDoldur();
  TK_PrgAyarF *F = Ac();
  EXPECT_EQ(F->Caption(), QStringLiteral("Genel Ayarlar"));
  // Shown on the first page and tab with the short name focused.
  EXPECT_EQ(F->AktifSayfa(), int(TK_PrgAyarF::spFirma));
  EXPECT_EQ(F->PageControlFirma->ActivePage(), F->TabFirmaBilgileri);
  EXPECT_EQ(QApplication::focusWidget(), F->DBEdit1);

  // The order is part of the check: the position of a node is also the index of its page in
  // F->Sayfalar and the value of the sp constants, so a page added or moved in the form must be
  // moved here too.
  const char *const Dugumler[] = {"Firma Bilgileri", "Cari - Misafir Ayarları", "Oda Özellikleri", "Rezervasyon",
                                  "Yedekleme",       "Parasal Ayarlar",         "Zorunlu Alan",    "Sayaç Tanımaları",
                                  "Online Rez. Ayarları"};
  ASSERT_EQ(F->TreeView1->Items()->Count(), 9);
  for (int I = 0; I < 9; ++I) {
    SCOPED_TRACE(Dugumler[I]);
    TTreeNode *N = F->TreeView1->Items()->Item(I);
    EXPECT_EQ(N->Text(), QString::fromUtf8(Dugumler[I]));
    // Selecting the node is the only action of each round. The page, its visibility, the header
    // title and the buttons must all follow from it.
    F->TreeView1->SetSelected(N);
    Testing::Settle();
    EXPECT_EQ(F->PageControl1->ActivePage(), F->Sayfalar[size_t(I)]);
    EXPECT_TRUE(F->Sayfalar[size_t(I)]->isVisible());
    EXPECT_EQ(F->DkFormHeader1->Title(), QString::fromUtf8(Dugumler[I]));
    // "Kaydet" and "Vazgeç" of the settings row are not offered beside the list's own save.
    EXPECT_EQ(F->btnAyarKaydet->isVisible(), I != TK_PrgAyarF::spZorunluAlan);
    EXPECT_EQ(F->btnAyarVazgec->isVisible(), I != TK_PrgAyarF::spZorunluAlan);
    EXPECT_TRUE(F->btnKapat->isVisible());
    if (I == TK_PrgAyarF::spFirma) {
      // Parts of the screenshot file names, in the order of the four tabs of the company page.
      const char *Sekmeler[] = {"firma_bilgileri", "firma_iletisim", "e_devlet", "firma_logo"};
      for (int T = 0; T < 4; ++T) {
        F->PageControlFirma->SetActivePageIndex(T);
        Testing::Settle();
        EXPECT_FALSE(
            Testing::SaveScreenshot(F->grab(), QStringLiteral("K_PrgAyarF_0_%1.png").arg(Sekmeler[T])).isEmpty());
      }
      // Leaves the company page on its first tab again. By the end of the loop each page and tab
      // has been shown once, which the layout check at the end of the test needs.
      F->PageControlFirma->SetActivePageIndex(0);
    } else {
      EXPECT_FALSE(Testing::SaveScreenshot(F->grab(), QStringLiteral("K_PrgAyarF_%1.png").arg(I)).isEmpty());
    }
  }
  // The counter page itself is captioned as it is spelled.
  EXPECT_EQ(F->Sayfalar[TK_PrgAyarF::spSayac]->Caption().remove(QLatin1Char('&')), QStringLiteral("Sayaç Tanımları"));
  // The notebook shows no tabs of its own; the company page has its four.
  for (int I = 0; I < 9; ++I)
    EXPECT_FALSE(F->Sayfalar[size_t(I)]->TabVisible()) << I;
  // An '&' in a caption marks the shortcut letter and is not part of the text, so it is removed
  // before the comparison.
  QStringList Sekmeler;
  for (int I = 0; I < F->PageControlFirma->PageCount(); ++I)
    Sekmeler << F->PageControlFirma->Pages(I)->Caption().remove(QLatin1Char('&'));
  EXPECT_EQ(Sekmeler, (QStringList{QStringLiteral("Firma Bilgileri"), QStringLiteral("Firma İletişim"),
                                   QStringLiteral("E-Devlet"), QStringLiteral("Firma Logo")}));

  // Nothing stands over anything else or runs out of its box.
  EXPECT_EQ(YerlesimHatalari(F), QStringList());
}

// The minutes edit lies on top of its check box, in a run of blanks inside the caption. Where that
// run falls depends on font and style, so the test measures the caption instead of using fixed
// pixels: the words before the gap must end left of the edit and the words after it must start
// right of it.
TEST_F(PrgAyar, TheReminderMinutesEditsSitInTheGapOfTheirCaptions) {
  FirmaBilgileriniDoldur();
  TK_PrgAyarF *F = Ac();
  const QList<QPair<TDBCheckBox *, TDBEdit *>> Satirlar = {{F->DBCheckBoxCEK_HATIRLAT, F->DBEditCEK_HATIRLATSURE},
                                                           {F->DBCheckBoxREZHATIRLAT, F->DBEditREZHATIRLATDK},
                                                           {F->DBCheckBoxREZGRSHATIRLAT, F->DBEditREZGRSHATIRLATDK}};
  EXPECT_EQ(F->DBCheckBoxCEK_HATIRLAT->text(),
            QStringLiteral("Vadesi Gelen Çekleri                dk da bir hatırlat"));
  for (const auto &[Kutu, Edit] : Satirlar) {
    SCOPED_TRACE(Kutu->objectName().toStdString());
    // Where the caption's words end and start again around the gap.
    const QString Metin = Kutu->text();
    // The first double blank is where the gap starts and "dk" is where the words go on. In "Vadesi
    // Gelen Çekleri ... dk da bir hatırlat" the gap starts at index 20. Both searches take the
    // first match, so the words before the gap must contain neither a double blank nor "dk".
    const qsizetype Bas = Metin.indexOf(QStringLiteral("  "));
    const qsizetype Son = Metin.indexOf(QStringLiteral("dk"));
    QStyleOptionButton Opt;
    Opt.initFrom(Kutu);
    Opt.text = Metin;
    // The style tells where the caption begins to the right of the indicator, counted from the
    // check box's own left edge. Adding Kutu->x() turns this into the parent's coordinates, in
    // which Edit->x() is given too.
    const int Sol = Kutu->x() + Kutu->style()->subElementRect(QStyle::SE_CheckBoxContents, &Opt, Kutu).left();
    const QFontMetrics FM(Kutu->font());
    const int OnceBiter = Sol + FM.horizontalAdvance(Metin.left(Bas));
    const int SonraBaslar = Sol + FM.horizontalAdvance(Metin.left(Son));
    // The comparisons below make sense only if both controls have the same parent, because their
    // positions are relative to it.
    EXPECT_EQ(Edit->parentWidget(), Kutu->parentWidget());
    EXPECT_GT(Edit->x(), OnceBiter);
    EXPECT_LT(Edit->geometry().right(), SonraBaslar);
    // A lower limit, so an edit squeezed into the gap still has room to show its minutes.
    EXPECT_GE(Edit->width(), 30);
    EXPECT_TRUE(Kutu->geometry().contains(Edit->geometry()));
    // The caption is not cut off.
    EXPECT_GE(Kutu->width(), Sol - Kutu->x() + FM.horizontalAdvance(Metin));
  }
  // The edit has to be on the page in front before it can be clicked and take the focus.
  F->SayfaGoster(TK_PrgAyarF::spCariMisafir);
  Testing::Settle();
  const QImage Resim = F->DBCheckBoxCEK_HATIRLAT->parentWidget()->grab().toImage();
  EXPECT_FALSE(Testing::SaveScreenshot(QPixmap::fromImage(Resim), QStringLiteral("K_PrgAyarF_cek.png")).isEmpty());
  // A click in the edit edits the minutes and leaves the switch alone.
  EXPECT_EQ(F->DBEditCEK_HATIRLATSURE->Text(), QStringLiteral("15"));
  QTest::mouseClick(F->DBEditCEK_HATIRLATSURE, Qt::LeftButton);
  EXPECT_TRUE(F->DBEditCEK_HATIRLATSURE->hasFocus());
  EXPECT_TRUE(F->DBCheckBoxCEK_HATIRLAT->Checked());
}

// ---------------------------------------------------------------------------------------
// The bound controls

TEST_F(PrgAyar, TheControlsShowAndWriteTheirColumns) {
  // The text continues a list of assignments, hence the comma at its start. The values are picked
  // so that the number stored and the text shown differ where a list stands between them.
  FirmaBilgileriniDoldur(QStringLiteral(
      ", MERSIS_NO='0123456789012345', WEB='www.deniz.com.tr', EMAIL='info@deniz.com.tr', BANKA='Ziraat TR01', "
      "ADR_KOY='Gümüşlük', ADR_DIGER='Liman karşısı', OZELLIK20='Jakuzi', GELISSAATI='14:00', CIKISSAATI='11:30', "
      "RZFATURAKDVORAN=10, REZ_DURUMU=2, PARA_HAS=3, PARAORAN=2, REZHATIRLATDK=45, KONAKLAMA_VERGI_ORANI=2"));
  TK_PrgAyarF *F = Ac();
  // What each control must show for the row above. PARA_HAS=3 shows "3 Basamak" and PARAORAN=2
  // shows "1/100", the second item. DBEditOZELLIK counts from 0, so element 19 belongs to
  // OZELLIK20.
  const struct {
    QWidget *Control;
    const char *Metin;
  } Gosterilen[] = {
      {F->DBEdit1, "Deniz Otel"},
      {F->DBEditMERSIS_NO, "0123456789012345"},
      {F->DBEditWEB, "www.deniz.com.tr"},
      {F->DBEditEMAIL, "info@deniz.com.tr"},
      {F->DBEditBANKA, "Ziraat TR01"},
      {F->DBEditADR_KOY, "Gümüşlük"},
      {F->DBEditADR_DIGER, "Liman karşısı"},
      {F->DBEditADR_ILI, "MUĞLA"},
      {F->DBEditADR_ILCESI, "BODRUM"},
      {F->DBEditOZELLIK[0], "Müzik Seti"},
      {F->DBEditOZELLIK[19], "Jakuzi"},
      {F->DBTimeEditGELISSAATI, "14:00"},
      {F->DBTimeEditCIKISSAATI, "11:30"},
      {F->DBEditRZFATURAKDVORAN, "10"},
      {F->DBEditREZHATIRLATDK, "45"},
      {F->DBEditPARABIRIMI, "Türk Lirası"},
      {F->DBComboBoxPARA_HAS, "3 Basamak"},
      {F->DBComboBoxPARAORAN, "1/100"},
  };
  for (const auto &G : Gosterilen) {
    SCOPED_TRACE(G.Control->objectName().toStdString());
    // A control that is neither a line edit nor a combo box keeps this text and fails the
    // comparison, instead of passing unnoticed.
    QString Metin = QStringLiteral("<no text>");
    if (auto *E = qobject_cast<QLineEdit *>(G.Control))
      Metin = E->text();
    else if (auto *C = qobject_cast<QComboBox *>(G.Control))
      Metin = C->currentText();
    EXPECT_EQ(Metin, QString::fromUtf8(G.Metin));
  }
  // The radio group's index equals the number stored, so REZ_DURUMU=2 selects the third button.
  EXPECT_EQ(F->DBRadioGroupREZ_DURUMU->ItemIndex(), 2);
  EXPECT_EQ(F->DBRadioGroupREZ_DURUMU->Buttons(2)->text(), QStringLiteral("Rezerve"));

  // The value lists: every item chosen stores the value behind it.
  const struct {
    TDkDBComboBox *Combo;
    const char *Alan;
    QStringList Ogeler;
    QList<int> Degerler;
  } Listeler[] = {
      {F->DBComboBoxPARA_HAS,
       "PARA_HAS",
       {"Yok", "1 Basamak", "2 Basamak", "3 Basamak", "4 Basamak", "5 Basamak"},
       {0, 1, 2, 3, 4, 5}},
      {F->DBComboBoxPARAORAN, "PARAORAN", {"1/10", "1/100", "1/1000", "1/10000"}, {1, 2, 3, 4}},
  };
  // The combo boxes can take the focus and the keys only while their page is in front.
  F->SayfaGoster(TK_PrgAyarF::spParasal);
  Testing::Settle();
  for (const auto &L : Listeler) {
    SCOPED_TRACE(L.Alan);
    ASSERT_EQ(L.Combo->Items().Count(), L.Ogeler.size());
    L.Combo->setFocus();
    for (int I = 0; I < L.Ogeler.size(); ++I) {
      EXPECT_EQ(L.Combo->Items()[I], L.Ogeler[I]);
      // Home goes to the first item whatever the stored value selected before, and each Down then
      // moves one item on. With PARA_HAS stored as 3 the steps are 0, 1, 2, 3, 4 and 5.
      QTest::keyClick(L.Combo, I == 0 ? Qt::Key_Home : Qt::Key_Down);
      EXPECT_EQ(L.Combo->currentText(), L.Ogeler[I]);
      EXPECT_EQ(Alan(L.Alan)->AsInteger(), L.Degerler[I]);
    }
  }
  // Drops the values tried out above, so the post further down writes just the reservation state
  // and the check box.
  DM->Ayar_Ds->Cancel();
  const char *Durumlar[] = {"Giriş Yaptı", "Çıkış Yaptı", "Rezerve", "İptal"};
  F->SayfaGoster(TK_PrgAyarF::spRezervasyon);
  Testing::Settle();
  for (int I = 0; I < 4; ++I)
    EXPECT_EQ(F->DBRadioGroupREZ_DURUMU->Buttons(I)->text(), QString::fromUtf8(Durumlar[I]));
  // Button 3 is "İptal". The point near the corner hits the round mark, where a radio button takes
  // its click.
  QTest::mouseClick(F->DBRadioGroupREZ_DURUMU->Buttons(3), Qt::LeftButton, {}, QPoint(6, 6));
  EXPECT_EQ(DM->Ayar_Ds->State(), dsEdit);
  // Check boxes store 1 and 0.
  ClickIndicator(F->DBCheckBoxFATURAKONTROL);
  F->DBEditRZFATURAKDVORAN->setFocus();
  DM->Ayar_Ds->Post();
  EXPECT_EQ(Ayar("REZ_DURUMU").toInt(), 3);
  EXPECT_EQ(Ayar("FATURAKONTROL").toInt(), 1);

  // The edits take no more than their columns; the other address no more than 120.
  EXPECT_EQ(F->DBEdit1->MaxLength(), 50);
  EXPECT_EQ(F->DBEditADR_DIGER->MaxLength(), 120);
  EXPECT_EQ(F->DBEditPOSTA_KODU->MaxLength(), 10);
  EXPECT_EQ(F->DirYEDEKDIZIN->MaxLength(), 255);
}

// The token is shown masked and the SQL log, which is on, does not hold it either.
TEST_F(PrgAyar, TheOnlineChannelPageWritesItsColumnsWithTheTokenMasked) {
  // Each column starts with another value than the one entered later: the three switches are 0, so
  // one click makes them 1, and the numbers 5, 10 and 0 become 15, 30 and 4. The checks at the end
  // would therefore fail if a control wrote nothing.
  FirmaBilgileriniDoldur(QStringLiteral(", OTELONLINE_TOKENID=NULL, REZERVASYON_KONTROL=0, REZERVASYON_KONTROL_SURESI=5, "
                                        "MUSAITLIK_KONTROL=0, MUSAITLIK_KONTROL_SURESI=10, MUSAITLIK_ADET_KONTROL=0, "
                                        "MUSAITLIK_ADET_KONTROL_ADETI=0"));
  {
    // This file with ALLSQL=1 switches the SQL log on. The inner block ends the life of the QFile,
    // which flushes and closes it before the form runs its first statement.
    QFile Anahtar(Testing::Home() + QStringLiteral("sqldebug.txt"));
    ASSERT_TRUE(Anahtar.open(QIODevice::WriteOnly));
    Anahtar.write("ALLSQL=1\r\n");
  }
  Testing::TSqlLogTestClock Saat;
  Saat.Pass();
  TK_PrgAyarF *F = Ac();
  F->TreeView1->SetSelected(F->TreeView1->Items()->Item(TK_PrgAyarF::spOnlineRez));
  Testing::Settle();
  ASSERT_EQ(F->PageControl1->ActivePage(), F->Sayfalar[TK_PrgAyarF::spOnlineRez]);
  EXPECT_EQ(F->DkFormHeader1->Title(), QStringLiteral("Online Rez. Ayarları"));
  EXPECT_EQ(F->DBEditOTELONLINE_TOKENID->echoMode(), QLineEdit::Password);
  EXPECT_EQ(F->DBEditOTELONLINE_TOKENID->MaxLength(), 100);
  // Typed from the token on, Enter moving from edit to edit.
  F->DBEditOTELONLINE_TOKENID->setFocus();
  // The column was set to NULL, so the typed text is the whole token.
  QTest::keyClicks(F->DBEditOTELONLINE_TOKENID, QStringLiteral("a1b2-c3d4"));
  ClickIndicator(F->DBCheckBoxREZERVASYON_KONTROL);
  const struct {
    TDBEdit *Edit;
    const char *Metin;
  } Yazilan[] = {{F->DBEditREZERVASYON_KONTROL_SURESI, "15"},
                 {F->DBEditMUSAITLIK_KONTROL_SURESI, "30"},
                 {F->DBEditMUSAITLIK_ADET_KONTROL_ADETI, "4"}};
  for (const auto &Y : Yazilan) {
    Y.Edit->setFocus();
    // The stored number is selected so that typing replaces it. Otherwise "15" would be added to
    // the "5" already there.
    Y.Edit->selectAll();
    QTest::keyClicks(Y.Edit, QString::fromLatin1(Y.Metin));
  }
  ClickIndicator(F->DBCheckBoxMUSAITLIK_KONTROL);
  ClickIndicator(F->DBCheckBoxMUSAITLIK_ADET_KONTROL);
  EXPECT_FALSE(Testing::SaveScreenshot(F->grab(), QStringLiteral("K_PrgAyarF_online.png")).isEmpty());
  F->btnAyarKaydet->click();
  EXPECT_EQ(DM->Ayar_Ds->State(), dsBrowse);
  EXPECT_EQ(Ayar("OTELONLINE_TOKENID").toString(), QStringLiteral("a1b2-c3d4"));
  QFile Log(Testing::Home() + QStringLiteral("sqlquery.txt"));
  // Without a log file the search for the token would prove nothing, so the test ends here if it
  // cannot be opened.
  ASSERT_TRUE(Log.open(QIODevice::ReadOnly)) << "the SQL log wrote nothing";
  EXPECT_FALSE(Log.readAll().contains("a1b2-c3d4"));
  EXPECT_EQ(Ayar("REZERVASYON_KONTROL").toInt(), 1);
  EXPECT_EQ(Ayar("REZERVASYON_KONTROL_SURESI").toInt(), 15);
  EXPECT_EQ(Ayar("MUSAITLIK_KONTROL").toInt(), 1);
  EXPECT_EQ(Ayar("MUSAITLIK_KONTROL_SURESI").toInt(), 30);
  EXPECT_EQ(Ayar("MUSAITLIK_ADET_KONTROL").toInt(), 1);
  EXPECT_EQ(Ayar("MUSAITLIK_ADET_KONTROL_ADETI").toInt(), 4);
}

// Two rules of the entry fields: moving on with Enter leaves the row in browse state, while typing
// into a caption edit puts it into edit state.
TEST_F(PrgAyar, EnterMovesOnAndTypingACaptionStartsTheEdit) {
  FirmaBilgileriniDoldur();
  TK_PrgAyarF *F = Ac();
  ASSERT_EQ(QApplication::focusWidget(), F->DBEdit1);
  QTest::keyClick(F->DBEdit1, Qt::Key_Return);
  // The focus may move only after queued events have run, so the test waits for it instead of
  // checking at once.
  EXPECT_TRUE(WaitFor([F] { return QApplication::focusWidget() == F->DBEdit2; }));
  EXPECT_EQ(DM->Ayar_Ds->State(), dsBrowse);

  F->SayfaGoster(TK_PrgAyarF::spCariMisafir);
  Testing::Settle();
  EXPECT_EQ(F->Edit2->Text(), QStringLiteral("Özel Kod 2"));
  F->Edit2->setFocus();
  F->Edit2->selectAll();
  // Edit2 holds a caption that is saved to ayar.ini under OZEL_KOD_2. Typing in it still puts the
  // AYAR row into edit, because that state is what enables btnAyarKaydet, and saving the row
  // writes the ini value along with it.
  QTest::keyClicks(F->Edit2, QStringLiteral("Segment"));
  EXPECT_EQ(DM->Ayar_Ds->State(), dsEdit);
  F->btnAyarKaydet->click();
  EXPECT_EQ(DM->Ayar_Ds->State(), dsBrowse);
  EXPECT_EQ(IniDegeri("OZEL_KOD_2"), QStringLiteral("Segment"));
}

// ---------------------------------------------------------------------------------------
// Dependent enabling

TEST_F(PrgAyar, UncheckingEInvoiceSwitchesEArchiveOffAndDisablesIt) {
  FirmaBilgileriniDoldur();
  // Written by SQL before Ac, so the form opens with both switches on and the single click below
  // has something to switch off.
  Calistir(QStringLiteral("UPDATE AYAR SET EFATURA_KULLAN=1, EARSIV_KULLAN=1 WHERE BLKODU=1"));
  TK_PrgAyarF *F = Ac();
  F->PageControlFirma->SetActivePage(F->TabEDevlet);
  Testing::Settle();
  EXPECT_TRUE(F->DBCheckBoxEARSIV_KULLAN->isEnabled());
  EXPECT_TRUE(F->DBCheckBoxEARSIV_KULLAN->Checked());

  ClickIndicator(F->DBCheckBoxEFATURA_KULLAN);
  EXPECT_EQ(DM->Ayar_Ds->State(), dsEdit);
  // The value must be cleared in the row and not just on the screen, since the save writes the
  // field. With both columns at 1, one click on e-invoice has to leave 0 and 0.
  EXPECT_EQ(Alan("EARSIV_KULLAN")->AsInteger(), 0);
  EXPECT_FALSE(F->DBCheckBoxEARSIV_KULLAN->Checked());
  EXPECT_FALSE(F->DBCheckBoxEARSIV_KULLAN->isEnabled());
  // Saved: neither is used any more.
  F->btnAyarKaydet->click();
  EXPECT_EQ(Ayar("EFATURA_KULLAN").toInt(), 0);
  EXPECT_EQ(Ayar("EARSIV_KULLAN").toInt(), 0);

  // Checking e-invoice again offers e-archive, which stays off.
  ClickIndicator(F->DBCheckBoxEFATURA_KULLAN);
  EXPECT_TRUE(F->DBCheckBoxEARSIV_KULLAN->isEnabled());
  EXPECT_FALSE(F->DBCheckBoxEARSIV_KULLAN->Checked());
  // Given up, the row shows what is stored.
  F->btnAyarVazgec->click();
  // The stored row has had both columns at 0 since the save above, so cancelling returns to
  // e-invoice off and e-archive disabled, not to the state the test began with.
  EXPECT_FALSE(F->DBCheckBoxEFATURA_KULLAN->Checked());
  EXPECT_FALSE(F->DBCheckBoxEARSIV_KULLAN->isEnabled());
}

// Runs through both directions: with the tax off, the click enables the rate and the inclusion box
// and saves 1; with the tax on, it disables them and saves 0.
TEST_F(PrgAyar, TheAccommodationTaxRateAndInclusionAreEnabledOnlyWhileTheTaxIsUsed) {
  for (const int Kullan : {0, 1}) {
    SCOPED_TRACE(Kullan);
    FirmaBilgileriniDoldur();
    Calistir(QStringLiteral("UPDATE AYAR SET KONAKLAMA_VERGISI_KULLAN=%1, KONAKLAMA_VERGI_ORANI=2").arg(Kullan));
    // In the second round the dataset is still open from the first and holds the old row, so it
    // has to read again what the SQL has just changed.
    if (DM->Ayar_Ds->Active())
      DM->Ayar_Ds->Refresh();
    TK_PrgAyarF *F = Ac();
    F->SayfaGoster(TK_PrgAyarF::spRezervasyon);
    Testing::Settle();
    EXPECT_EQ(F->DBEditKONAKLAMA_VERGI_ORANI->isEnabled(), Kullan == 1);
    EXPECT_EQ(F->DBCheckBoxKONAKLAMA_UCRET_DAHIL->isEnabled(), Kullan == 1);
    ClickIndicator(F->DBCheckBoxKONAKLAMA_VERGISI_KULLAN);
    EXPECT_EQ(F->DBEditKONAKLAMA_VERGI_ORANI->isEnabled(), Kullan == 0);
    EXPECT_EQ(F->DBCheckBoxKONAKLAMA_UCRET_DAHIL->isEnabled(), Kullan == 0);
    F->btnAyarKaydet->click();
    EXPECT_EQ(Ayar("KONAKLAMA_VERGISI_KULLAN").toInt(), 1 - Kullan);
    // The next round needs a form that opens on the changed row, so this one is removed first.
    delete F;
  }
}

// The two buttons follow the state of the dataset: the first typed letter starts the edit and
// enables them, and cancelling returns to browse state and disables them.
TEST_F(PrgAyar, ThePostAndCancelButtonsAreEnabledOnlyWhileTheSettingsAreEdited) {
  FirmaBilgileriniDoldur();
  TK_PrgAyarF *F = Ac();
  EXPECT_FALSE(F->btnAyarKaydet->isEnabled());
  EXPECT_FALSE(F->btnAyarVazgec->isEnabled());
  QTest::keyClicks(F->DBEdit1, QStringLiteral(" Butik"));
  EXPECT_TRUE(F->btnAyarKaydet->isEnabled());
  EXPECT_TRUE(F->btnAyarVazgec->isEnabled());
  F->btnAyarVazgec->click();
  EXPECT_FALSE(F->btnAyarKaydet->isEnabled());
  EXPECT_EQ(F->DBEdit1->Text(), QStringLiteral("Deniz Otel"));
}

// ---------------------------------------------------------------------------------------
// Backups

TEST_F(PrgAyar, TheBackupPageReadsAyarIniAndTakesStoredOrDefaultValues) {
  // The three raw ini strings, then what the page must show for them. Each value falls back on its
  // own: "False" with "7" gives automatic backup off as stored, but period 0.
  const struct {
    const char *OtoYedek, *YedekTuru, *Dizin;
    // Expected state of the check box and also whether the period group is enabled.
    bool Isaretli;
    // Expected index in the period group, 0 being daily.
    int Indeks;
  } Durumlar[] = {
      {"False", "2", "/yedek/otel", false, 2},
      {"True", "1", "/yedek", true, 1},
      {"bozuk", "x", "", true, 0},    // unreadable: on, daily
      {"False", "7", "/y", false, 0}, // no such period: daily
  };
  AyarAc();
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(std::string(D.OtoYedek) + " " + D.YedekTuru);
    // The values have to be stored before Ac, because the page reads them when the form is opened.
    AnaF->FSAyar->SetStoredValue(QStringLiteral("OTOYEDEK"), QString::fromLatin1(D.OtoYedek));
    AnaF->FSAyar->SetStoredValue(QStringLiteral("YEDEKTURU"), QString::fromLatin1(D.YedekTuru));
    AnaF->FSAyar->SetStoredValue(QStringLiteral("YEDEKDIZIN"), QString::fromLatin1(D.Dizin));
    TK_PrgAyarF *F = Ac();
    EXPECT_EQ(F->CheckOTOYEDEK->Checked(), D.Isaretli);
    EXPECT_EQ(F->RadioYEDEKTURU->ItemIndex(), D.Indeks);
    EXPECT_EQ(F->RadioYEDEKTURU->isEnabled(), D.Isaretli);
    EXPECT_EQ(F->DirYEDEKDIZIN->Text(), QString::fromLatin1(D.Dizin));
    // Filling the controls changes them too, but must not count as an edit by the user, so save
    // and cancel stay disabled.
    EXPECT_FALSE(F->btnYedekKaydet->isEnabled());
    EXPECT_FALSE(F->btnYedekVazgec->isEnabled());
    delete F;
  }
}

// The stored values differ from the defaults in period and folder, so a cancel that fell back to
// the defaults instead of reading ayar.ini again would be noticed.
TEST_F(PrgAyar, UncheckingAutomaticBackupDisablesThePeriodAndCancellingRestoresTheStoredValues) {
  AnaF->FSAyar->SetStoredValue(QStringLiteral("OTOYEDEK"), QStringLiteral("True"));
  AnaF->FSAyar->SetStoredValue(QStringLiteral("YEDEKTURU"), QStringLiteral("1"));
  AnaF->FSAyar->SetStoredValue(QStringLiteral("YEDEKDIZIN"), QStringLiteral("/yedek/otel"));
  FirmaBilgileriniDoldur();
  TK_PrgAyarF *F = Ac();
  F->SayfaGoster(TK_PrgAyarF::spYedekleme);
  Testing::Settle();
  ClickIndicator(F->CheckOTOYEDEK);
  EXPECT_FALSE(F->CheckOTOYEDEK->Checked());
  EXPECT_FALSE(F->RadioYEDEKTURU->isEnabled());
  EXPECT_TRUE(F->btnYedekKaydet->isEnabled());
  EXPECT_TRUE(F->btnYedekVazgec->isEnabled());
  EXPECT_FALSE(Testing::SaveScreenshot(F->grab(), QStringLiteral("K_PrgAyarF_yedek_kapali.png")).isEmpty());
  // This folder is never saved. Cancelling has to replace it with the stored "/yedek/otel".
  F->DirYEDEKDIZIN->SetText(QStringLiteral("/baska"));

  F->btnYedekVazgec->click();
  EXPECT_TRUE(F->CheckOTOYEDEK->Checked());
  EXPECT_TRUE(F->RadioYEDEKTURU->isEnabled());
  EXPECT_EQ(F->RadioYEDEKTURU->ItemIndex(), 1);
  EXPECT_EQ(F->DirYEDEKDIZIN->Text(), QStringLiteral("/yedek/otel"));
  EXPECT_FALSE(F->btnYedekKaydet->isEnabled());
  EXPECT_FALSE(F->btnYedekVazgec->isEnabled());

  // Each control alone offers the buttons again.
  QTest::mouseClick(F->RadioYEDEKTURU->Buttons(2), Qt::LeftButton, {}, QPoint(6, 6));
  EXPECT_TRUE(F->btnYedekKaydet->isEnabled());
  // Cancelling disables the buttons again, so the next check shows the effect of the folder edit
  // alone.
  F->btnYedekVazgec->click();
  QTest::keyClicks(F->DirYEDEKDIZIN, QStringLiteral("/2"));
  EXPECT_TRUE(F->btnYedekVazgec->isEnabled());
  F->btnYedekVazgec->click();
  EXPECT_EQ(F->DirYEDEKDIZIN->Text(), QStringLiteral("/yedek/otel"));
}

// Starts without stored backup values, changes the three settings and reads them back from the
// file on disk.
TEST_F(PrgAyar, SavingTheBackupSettingsWritesAyarIni) {
  FirmaBilgileriniDoldur();
  TK_PrgAyarF *F = Ac();
  F->SayfaGoster(TK_PrgAyarF::spYedekleme);
  Testing::Settle();
  // The defaults of a workstation without ayar.ini.
  EXPECT_TRUE(F->CheckOTOYEDEK->Checked());
  EXPECT_EQ(F->RadioYEDEKTURU->ItemIndex(), 0);
  EXPECT_FALSE(F->DirYEDEKDIZIN->Text().isEmpty());
  // The default folder is not fixed in the test, so the one shown is compared with the one FSAyar
  // gives.
  EXPECT_EQ(F->DirYEDEKDIZIN->Text(), AnaF->FSAyar->GetStoredValue(QStringLiteral("YEDEKDIZIN")).toString());

  // The period is chosen while automatic backup is still on. Once the check box is cleared the
  // group is disabled and would not take the click.
  QTest::mouseClick(F->RadioYEDEKTURU->Buttons(2), Qt::LeftButton, {}, QPoint(6, 6));
  F->DirYEDEKDIZIN->SetText(QStringLiteral("/srv/yedek"));
  ClickIndicator(F->CheckOTOYEDEK);
  F->btnYedekKaydet->click();
  // Written as words and digits in the same spelling the page reads: "False" for off and "2" for
  // the third period.
  EXPECT_EQ(IniDegeri("OTOYEDEK"), QStringLiteral("False"));
  EXPECT_EQ(IniDegeri("YEDEKDIZIN"), QStringLiteral("/srv/yedek"));
  EXPECT_EQ(IniDegeri("YEDEKTURU"), QStringLiteral("2"));
  EXPECT_FALSE(F->btnYedekKaydet->isEnabled());
  EXPECT_FALSE(F->btnYedekVazgec->isEnabled());
  // The settings row was not touched.
  EXPECT_EQ(DM->Ayar_Ds->State(), dsBrowse);
}

// ---------------------------------------------------------------------------------------
// Mandatory guest fields

TEST_F(PrgAyar, TheMandatoryFieldListIsToggledByRowAndSavedWithItsButton) {
  FirmaBilgileriniDoldur();
  TK_PrgAyarF *F = Ac();
  F->SayfaGoster(TK_PrgAyarF::spZorunluAlan);
  // One mandatory row and two optional ones, with the first current.
  ZorunluListe({{"ADRES", "Adresi", 1}, {"TEL1", "Telefon No 1", 0}, {"TEL2", "Telefon No 2", 0}});
  Testing::Settle();
  // Putting new rows into the list is not an edit by the user, so there is nothing to save yet.
  EXPECT_FALSE(F->btnKaydet->isEnabled());
  ASSERT_EQ(F->DBGridZorunluAlan->Columns().Count(), 2);
  EXPECT_EQ(F->DBGridZorunluAlan->Columns()[0]->Title().Caption(), QStringLiteral("Açıklama"));
  EXPECT_EQ(F->DBGridZorunluAlan->Columns()[1]->Title().Caption(), QStringLiteral("Zorunlu"));
  // The second column shows a text field that goes with ZORUNLU_DRM, not the number itself.
  EXPECT_EQ(F->DBGridZorunluAlan->Columns()[1]->FieldName(), QStringLiteral("ZORUNLU_DRM_STR"));

  // "Durumu Değiştir" and a double click toggle the current row.
  F->btnDurumDegistir->click();
  // ADRES is the current row after ZorunluListe, so its 1 turns into 0.
  EXPECT_EQ(ZorunluDurumlari(), (QList<int>{0, 0, 0}));
  EXPECT_TRUE(F->btnKaydet->isEnabled());
  // Makes TEL1 current, while the double click goes to TEL2 in row 2. The click has to move the
  // current row before the toggle, so the result is 0, 0, 1 and not 0, 1, 0.
  DM->MZorunluAlan->Next();
  const QRect Hucre = F->DBGridZorunluAlan->visualRect(F->DBGridZorunluAlan->Model()->index(2, 0));
  QTest::mouseDClick(F->DBGridZorunluAlan->viewport(), Qt::LeftButton, {}, Hucre.center());
  EXPECT_EQ(ZorunluDurumlari(), (QList<int>{0, 0, 1}));

  // Mandatory rows are drawn light green, the others white; the selection keeps the
  // highlight.
  TDataSetModel *Model = F->DBGridZorunluAlan->Model();
  EXPECT_EQ(Model->Cell(0, 0).Background, clWhite);
  EXPECT_EQ(Model->Cell(2, 0).Background, static_cast<TColor>(0x00C0DCC0));
  EXPECT_EQ(Model->Cell(2, 1).Background, static_cast<TColor>(0x00C0DCC0));
  // The third argument asks for the cell as selected. The selection colour must win over the green
  // of a mandatory row.
  EXPECT_EQ(Model->Cell(2, 0, true).Background, clHighlight);
  EXPECT_EQ(Model->Cell(1, 0).Text, QStringLiteral("Telefon No 1"));
  EXPECT_FALSE(Testing::SaveScreenshot(F->grab(), QStringLiteral("K_PrgAyarF_zorunlu.png")).isEmpty());

  Mesajlar.clear();
  F->btnKaydet->click();
  // The stored list has a comma at both ends and between names. A column can so be found as a
  // whole with ",TEL2,", and an empty list is a single comma.
  EXPECT_EQ(Ayar("MISAFIR_ZORUNLUALAN").toString(), QStringLiteral(",TEL2,"));
  // Number of mandatory columns in the list just saved.
  EXPECT_EQ(DM->EklenenAlanToplam, 1);
  EXPECT_FALSE(F->btnKaydet->isEnabled());
  EXPECT_EQ(Mesajlar, QStringList{QStringLiteral("Zorunlu alanlar kayıt edildi.")});
  // One of three rows is mandatory, so the button offers to select the rest.
  EXPECT_EQ(F->btnHepsiniSec->Caption(), QStringLiteral("Hepsini Seç"));
}

// The button's caption tells what the next click does, and only a list in which each row is
// mandatory is cleared. The expected sequence from a full list is therefore clear, fill, clear,
// with a save after each click.
TEST_F(PrgAyar, TheToggleAllButtonClearsAFullListAndFillsAnyOther) {
  FirmaBilgileriniDoldur();
  TK_PrgAyarF *F = Ac();
  F->SayfaGoster(TK_PrgAyarF::spZorunluAlan);
  ZorunluListe({{"ADRES", "Adresi", 1}, {"TEL1", "Telefon No 1", 1}, {"TEL2", "Telefon No 2", 1}});
  // The save button is disabled after ZorunluListe, and click() does nothing on a disabled button,
  // so the handler is called directly. It stores the new rows and sets the caption from them.
  F->btnKaydetClick(nullptr);
  EXPECT_EQ(F->btnHepsiniSec->Caption(), QStringLiteral("Hepsini Kaldır"));

  // Expected after each click: the rows, the stored text, the count and the caption for the
  // following click.
  const struct {
    QList<int> Durumlar;
    const char *Metin;
    int Toplam;
    const char *Baslik;
  } Adimlar[] = {
      {{0, 0, 0}, ",", 0, "Hepsini Seç"},
      {{1, 1, 1}, ",ADRES,TEL1,TEL2,", 3, "Hepsini Kaldır"},
      {{0, 0, 0}, ",", 0, "Hepsini Seç"},
  };
  for (const auto &A : Adimlar) {
    SCOPED_TRACE(A.Metin);
    Mesajlar.clear();
    F->btnHepsiniSec->click();
    EXPECT_EQ(ZorunluDurumlari(), A.Durumlar);
    EXPECT_EQ(Ayar("MISAFIR_ZORUNLUALAN").toString(), QString::fromLatin1(A.Metin));
    EXPECT_EQ(DM->EklenenAlanToplam, A.Toplam);
    EXPECT_EQ(F->btnHepsiniSec->Caption(), QString::fromUtf8(A.Baslik));
    EXPECT_EQ(Mesajlar, QStringList{QStringLiteral("Zorunlu alanlar kayıt edildi.")});
  }

  // A list that is only partly mandatory is filled.
  ZorunluListe({{"ADRES", "Adresi", 0}, {"TEL1", "Telefon No 1", 1}, {"TEL2", "Telefon No 2", 0}});
  // Stores one mandatory row out of three, which brings back the caption for selecting.
  F->btnKaydetClick(nullptr);
  EXPECT_EQ(F->btnHepsiniSec->Caption(), QStringLiteral("Hepsini Seç"));
  F->btnHepsiniSec->click();
  EXPECT_EQ(ZorunluDurumlari(), (QList<int>{1, 1, 1}));
  EXPECT_EQ(Ayar("MISAFIR_ZORUNLUALAN").toString(), QStringLiteral(",ADRES,TEL1,TEL2,"));
}

// The rows are changed one after the other, and here the last one refuses its post. What is stored
// in AYAR and counted must stay as it was, and the user must not be told that the list was saved.
TEST_F(PrgAyar, AToggleAllThatFailsPartWaySavesNothing) {
  FirmaBilgileriniDoldur(QStringLiteral(", MISAFIR_ZORUNLUALAN=',TEL1,'"));
  TK_PrgAyarF *F = Ac();
  ZorunluListe({{"ADRES", "Adresi", 0}, {"TEL1", "Telefon No 1", 1}, {"TEL2", "Telefon No 2", 0}});
  // Sets the starting point to ",TEL1," with a count of 1, against which the failed attempt is
  // compared.
  F->btnKaydetClick(nullptr);
  Mesajlar.clear();
  TDkMemoryData *M = DM->MZorunluAlan;
  // Kept so that it can be put back right after the failure, before anything else posts to the
  // table.
  const auto EskiBeforePost = M->BeforePost;
  M->BeforePost = [](TDataSet *D) {
    // TEL2 is the last row, so ADRES has already been changed when the exception comes.
    if (D->FieldByName(QStringLiteral("FIELD_ADI"))->AsString() == QLatin1String("TEL2"))
      throw EDatabaseError(QStringLiteral("TEL2 değiştirilemez"));
  };
  // Calling the handler directly lets the exception reach this check. Through click() it would
  // have to pass through Qt's signal delivery first.
  EXPECT_THROW(F->btnHepsiniSecClick(nullptr), EDatabaseError);
  M->BeforePost = EskiBeforePost;
  EXPECT_EQ(Ayar("MISAFIR_ZORUNLUALAN").toString(), QStringLiteral(",TEL1,"));
  EXPECT_EQ(DM->EklenenAlanToplam, 1);
  EXPECT_TRUE(Mesajlar.isEmpty());
  // The rows changed so far wait for a save of their own.
  EXPECT_TRUE(F->btnKaydet->isEnabled());
  EXPECT_EQ(F->btnHepsiniSec->Caption(), QStringLiteral("Hepsini Seç"));
  // The exception must not skip the enabling of the controls, or the grid would no longer follow
  // its data.
  EXPECT_FALSE(M->ControlsDisabled());
}

// Yes here means giving up the changes, not saving them: after No the form stays with the edit
// kept, after Yes it goes and AYAR still holds the old list.
TEST_F(PrgAyar, ClosingWithUnsavedMandatoryFieldsAsksAndYesGivesThemUp) {
  FirmaBilgileriniDoldur(QStringLiteral(", MISAFIR_ZORUNLUALAN=',TEL1,'"));
  TK_PrgAyarF *F = Ac();
  F->SayfaGoster(TK_PrgAyarF::spZorunluAlan);
  ZorunluListe({{"ADRES", "Adresi", 0}, {"TEL1", "Telefon No 1", 1}});
  F->btnKaydetClick(nullptr);
  // ADRES goes from 0 to 1 in the memory table only, while the stored list remains ",TEL1,".
  F->btnDurumDegistir->click();
  ASSERT_TRUE(F->btnKaydet->isEnabled());

  Cevap = mrNo;
  F->btnKapat->click();
  Testing::Settle();
  EXPECT_EQ(Sorular, QStringList{QStringLiteral("Zorunlu alanlarda düzenleme yapılmış iptal edilecek!")});
  EXPECT_EQ(K_PrgAyarF, F);
  EXPECT_TRUE(F->isVisible());
  EXPECT_TRUE(F->btnKaydet->isEnabled());

  Cevap = mrYes;
  // Questions are collected across closes, so the first one is removed before the next is counted.
  Sorular.clear();
  F->btnKapat->click();
  Testing::Settle();
  EXPECT_EQ(Sorular.size(), 1);
  EXPECT_EQ(K_PrgAyarF, nullptr);
  EXPECT_EQ(Ayar("MISAFIR_ZORUNLUALAN").toString(), QStringLiteral(",TEL1,"));
}

// Esc closes the settings form as "Kapat" does, from whichever control has the focus: at
// once without changes; with a change typed, after the question about the card's changes
// (answered No here: the change is dropped).
TEST_F(PrgAyar, EscClosesTheFormAsKapatDoes) {
  FirmaBilgileriniDoldur();
  TK_PrgAyarF *F = Ac();
  QTest::mouseClick(F->DBEdit1, Qt::LeftButton);
  ASSERT_TRUE(F->DBEdit1->hasFocus());
  // The key is sent to the edit that has the focus, not to the form, so it has to get from the
  // control to the form's closing.
  QTest::keyClick(F->DBEdit1, Qt::Key_Escape);
  Testing::Settle();
  EXPECT_EQ(K_PrgAyarF, nullptr);
  EXPECT_TRUE(Sorular.isEmpty());

  F = Ac();
  QTest::mouseClick(F->DBEdit1, Qt::LeftButton);
  // The click may have put the cursor in the middle of the text. End makes sure that the typing
  // adds to the name.
  QTest::keyClick(F->DBEdit1, Qt::Key_End);
  QTest::keyClicks(F->DBEdit1, QStringLiteral(" Butik"));
  ASSERT_EQ(DM->Ayar_Ds->State(), dsEdit);
  Cevap = mrNo;
  QTest::keyClick(F->DBEdit1, Qt::Key_Escape);
  Testing::Settle();
  EXPECT_EQ(Sorular, QStringList{QStringLiteral("Kart üzerindeki değişiklikleri kaydetmek ister misiniz?")});
  EXPECT_EQ(K_PrgAyarF, nullptr);
  // No dropped the change, so the name in the table is the one from before the typing.
  EXPECT_EQ(Oku(QStringLiteral("SELECT KISAADI FROM AYAR")).toString(), QStringLiteral("Deniz Otel"));
}

// Opening the form checks the stored list against the catalogue and saves the result, but only if
// the row as stored can be saved. ZorunluListe is not used here, so the rows are the ones the form
// loads itself.
TEST_F(PrgAyar, ShowingTheFormSavesTheStoredListOnlyWhenTheStoredRowCanBeSaved) {
  // TEL2 stands before ADRES and YOK is no column. In the first case this becomes ",ADRES,TEL2,":
  // sorted as in the catalogue, YOK dropped, two columns counted.
  const QString Kayitli = QStringLiteral(",TEL2,YOK,ADRES,");
  const struct {
    const char *Durum;
    const char *Ek;    // a change of the company row
    bool Duzenleniyor; // the row is being edited when the form opens
    const char *Metin; // the stored list afterwards
    int Toplam;        // EklenenAlanToplam afterwards
    TDataSetState Hal; // AYAR's state afterwards
    QStringList Mesaj; // what was shown
  } Durumlar[] = {
      {"complete row: the list is written again in catalogue order, unknown columns dropped",
       nullptr,
       false,
       ",ADRES,TEL2,",
       2,
       dsBrowse,
       {}},
      {"company data missing: not saved, nothing shown", "KISAADI=NULL", false, ",TEL2,YOK,ADRES,", 0, dsBrowse, {}},
      {"row being edited: the edit is not posted", nullptr, true, ",TEL2,YOK,ADRES,", 0, dsEdit, {}},
      {"save refused by a rule: shown, the row back as stored",
       "EFATURA_KULLAN=1, VERGINO=NULL",
       false,
       ",TEL2,YOK,ADRES,",
       0,
       dsBrowse,
       {QStringLiteral("Eksik/Geçersiz bilgi girişi : Vergi No")}},
  };
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Durum);
    FirmaBilgileriniDoldur(QStringLiteral(", MISAFIR_ZORUNLUALAN='%1'").arg(Kayitli));
    if (D.Ek)
      Calistir(QStringLiteral("UPDATE AYAR SET %1 WHERE BLKODU=1").arg(QString::fromLatin1(D.Ek)));
    AyarAc();
    // The dataset may still hold the row of the round before, so it reads the changes made by SQL.
    DM->Ayar_Ds->Refresh();
    // Reset in each round, so a 0 afterwards shows that no list was saved in this one.
    DM->EklenenAlanToplam = 0;
    if (D.Duzenleniyor)
      DM->Ayar_Ds->Edit();
    Mesajlar.clear();
    TK_PrgAyarF *F = Ac();
    EXPECT_EQ(Ayar("MISAFIR_ZORUNLUALAN").toString(), QString::fromLatin1(D.Metin));
    EXPECT_EQ(DM->EklenenAlanToplam, D.Toplam);
    EXPECT_EQ(DM->Ayar_Ds->State(), D.Hal);
    EXPECT_EQ(Mesajlar, D.Mesaj);
    // The list shows the stored choice either way.
    EXPECT_EQ(ZorunluDurumlari().count(1), 2);
    EXPECT_FALSE(F->btnKaydet->isEnabled());
    EXPECT_EQ(F->btnHepsiniSec->Caption(), QStringLiteral("Hepsini Seç"));
    // An open edit would bring up the question about saving when the form closes, so it is dropped
    // first.
    if (D.Duzenleniyor)
      DM->Ayar_Ds->Cancel();
    F->Close();
    Testing::Settle();
    EXPECT_EQ(K_PrgAyarF, nullptr);
    // Does nothing after a normal close. If the form stayed open against expectation, it is
    // removed so that the next case starts with a new one.
    delete K_PrgAyarF;
  }
}

// ---------------------------------------------------------------------------------------
// Closing

TEST_F(PrgAyar, ClosingWhileTheSettingsAreEditedSavesDropsOrStaysAsAnswered) {
  // The answer, whether the form goes, and the short name stored afterwards. Cancel keeps the form
  // and the edit, so nothing is written.
  const struct {
    int Cevap;
    bool Kapandi;
    const char *Kayitli;
  } Durumlar[] = {
      {mrYes, true, "Deniz Butik"},
      {mrNo, true, "Deniz Otel"},
      {mrCancel, false, "Deniz Otel"},
  };
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Cevap);
    // Puts "Deniz Otel" back, since the round answered with Yes has stored "Deniz Butik".
    FirmaBilgileriniDoldur();
    if (DM->Ayar_Ds->Active())
      DM->Ayar_Ds->Refresh();
    TK_PrgAyarF *F = Ac();
    DM->Ayar_Ds->Edit();
    Alan("KISAADI")->SetAsString(QStringLiteral("Deniz Butik"));
    Cevap = D.Cevap;
    Sorular.clear();
    F->Close();
    Testing::Settle();
    EXPECT_EQ(Sorular.size(), 1);
    EXPECT_EQ(K_PrgAyarF == nullptr, D.Kapandi);
    EXPECT_EQ(Ayar("KISAADI").toString(), QString::fromUtf8(D.Kayitli));
    if (!D.Kapandi) {
      // The typed change must still be there after Cancel, so the user can go on editing. The test
      // then drops it and removes the form itself.
      EXPECT_EQ(DM->Ayar_Ds->State(), dsEdit);
      DM->Ayar_Ds->Cancel();
      delete F;
    }
  }
}

// Closing the settings reaches an open stay card through gRezKarti and sets its VAT rate edit:
// disabled with a fixed rate, enabled without one.
TEST_F(PrgAyar, ClosingSetsTheStayCardsVatRateEditByTheFixedRateSwitch) {
  TEdit KdvOran;
  TRezKartiErisim Kart;
  Kart.KdvOranEdit = &KdvOran;
  for (const int Sabit : {1, 0}) {
    SCOPED_TRACE(Sabit);
    FirmaBilgileriniDoldur(QStringLiteral(", RZFATURAKDVSABIT=%1").arg(Sabit));
    if (DM->Ayar_Ds->Active())
      DM->Ayar_Ds->Refresh();
    TK_PrgAyarF *F = Ac();
    // Starts the edit in the opposite of the expected state, so the check passes only if closing
    // really changed it. With Sabit 1 it is enabled before and has to be disabled afterwards.
    KdvOran.setEnabled(Sabit == 1);
    gRezKarti = &Kart;
    F->Close();
    Testing::Settle();
    gRezKarti = nullptr;
    EXPECT_EQ(K_PrgAyarF, nullptr);
    EXPECT_EQ(KdvOran.isEnabled(), Sabit == 0);
  }
}

// Without a settings row the program must not be usable, so the form may go only after a row was
// saved. The test closes it twice: without saving, which keeps it open on an empty table, and with
// saving, which ends the modal call.
TEST_F(PrgAyar, AFirstStartOpensOnANewRowAndTheFormStaysUntilTheRowIsSaved) {
  Calistir(QStringLiteral("DELETE FROM AYAR"));
  AyarAc();
  // The program opens the form modally; the driver plays the user.
  int Adim = 0;
  // Becomes null by itself when the form is destroyed, which is checked after the modal call.
  QPointer<TK_PrgAyarF> Form;
  // Notes what was seen while the form was modal. The values are compared after the call has
  // returned.
  QStringList Gorulen;
  // The driver calls this with the modal windows that come up. False asks to be called again, true
  // ends its work, and Adim remembers the step between the calls.
  TModalDriver Surucu([&](QWidget *W) {
    auto *F = dynamic_cast<TK_PrgAyarF *>(W);
    if (!F)
      return false;
    Form = F;
    switch (Adim) {
    case 0:
      // 1. A new row with the defaults of a settings row.
      Gorulen << QStringLiteral("state %1").arg(DM->Ayar_Ds->State());
      Gorulen << F->DBEditCEK_HATIRLATSURE->Text();
      // Element 10 belongs to OZELLIK11, one of the columns that a new row gets a default text
      // for.
      Gorulen << F->DBEditOZELLIK[10]->Text();
      // 2. Closed without saving: the row is dropped and the form stays.
      Cevap = mrNo;
      F->btnKapat->click();
      ++Adim;
      return false;
    case 1:
      // The message about unsaved settings comes after the close was refused. Until it is there
      // the step is not yet due.
      if (Mesajlar.isEmpty())
        return false;
      Gorulen << QStringLiteral("visible %1").arg(F->isVisible());
      // The dropped new row leaves the table empty, which is why the next lines append another
      // one.
      Gorulen << QStringLiteral("empty %1").arg(DM->Ayar_Ds->IsEmpty());
      // 3. The data entered and saved on closing: the form goes.
      DM->Ayar_Ds->Append();
      Alan("KISAADI")->SetAsString(QStringLiteral("Deniz Otel"));
      Alan("TICARIUNVANI")->SetAsString(QStringLiteral("Deniz Turizm A.Ş."));
      Alan("YETKILISI")->SetAsString(QStringLiteral("Ayşe Yılmaz"));
      Alan("ADRES")->SetAsString(QStringLiteral("Sahil Yolu 5"));
      Alan("ULKESI")->SetAsString(QStringLiteral("TÜRKİYE"));
      Alan("ILI")->SetAsString(QStringLiteral("MUĞLA"));
      Alan("ILCESI")->SetAsString(QStringLiteral("BODRUM"));
      Alan("TELEFON")->SetAsString(QStringLiteral("02523164000"));
      Cevap = mrYes;
      F->btnKapat->click();
      ++Adim;
      return true;
    }
    return false;
  });
  // Returns only when the form has closed, so both steps above run inside this call.
  Genel::FormAcModal(K_PrgAyarF, true);
  EXPECT_FALSE(Surucu.TimedOut);
  // Both steps were carried out. A form that had closed after the first one would leave 1 here.
  EXPECT_EQ(Adim, 2);
  EXPECT_EQ(Gorulen, (QStringList{QStringLiteral("state %1").arg(dsInsert), QStringLiteral("15"),
                                  QStringLiteral("Minibar"), QStringLiteral("visible 1"), QStringLiteral("empty 1")}));
  EXPECT_EQ(Mesajlar,
            QStringList{QStringLiteral("Program Ayarlarını kaydetmeden programı kullanmaya devam edemezsiniz.")});
  EXPECT_EQ(K_PrgAyarF, nullptr);
  EXPECT_TRUE(Form.isNull());
  const QVariantMap R = Satir(QStringLiteral("SELECT * FROM AYAR"));
  // The test never sets BLKODU, so the program has given the first settings row its number 1.
  EXPECT_EQ(R[QStringLiteral("BLKODU")].toInt(), 1);
  EXPECT_EQ(R[QStringLiteral("KISAADI")].toString(), QStringLiteral("Deniz Otel"));
  // The default reminder minutes were stored although only the company data was entered.
  EXPECT_EQ(R[QStringLiteral("CEK_HATIRLATSURE")].toInt(), 15);
}

// ---------------------------------------------------------------------------------------
// Counters

TEST_F(PrgAyar, TheCounterPageShowsTheCurrentCounterWithItsModuleAndDigits) {
  // The two counters differ in module, digits, prefix, number and switch, so a control still
  // showing the other row would be noticed.
  Calistir(QStringLiteral("INSERT INTO SAYAC_TANIM (BLKODU, MODUL, BASEK, SONEK, BSMKSAYI, OTONO, OTOVER) "
                          "VALUES (1, 'CR', 'C', '', 6, 17, 1)"));
  Calistir(QStringLiteral("INSERT INTO SAYAC_TANIM (BLKODU, MODUL, BASEK, SONEK, BSMKSAYI, OTONO, OTOVER) "
                          "VALUES (2, 'FT', 'DNZ', '/26', 9, 1204, 0)"));
  FirmaBilgileriniDoldur();
  TK_PrgAyarF *F = Ac();
  F->SayfaGoster(TK_PrgAyarF::spSayac);
  Testing::Settle();
  ASSERT_TRUE(DM->SayacTanim_Ds->Active());
  EXPECT_EQ(DM->SayacTanim_Ds->RecordCount(), 2);
  // The cast gives access to Values, the stored codes behind the texts of the list.
  auto *Modul = static_cast<TDkDBComboBox *>(F->DBComboBoxMODUL);
  EXPECT_EQ((QStringList{Modul->Items()[0], Modul->Items()[1]}),
            (QStringList{QStringLiteral("Cari Kodu"), QStringLiteral("Fatura No")}));
  // Items and Values belong together by index: the row stores 'CR' and the user sees "Cari Kodu".
  EXPECT_EQ((QStringList{Modul->Values()[0], Modul->Values()[1]}),
            (QStringList{QStringLiteral("CR"), QStringLiteral("FT")}));
  // Eight items for 3 to 10 digits, so the item's index is the digit count minus 3: 6 digits are
  // item 3.
  ASSERT_EQ(F->DBComboBoxBSMKSAYI->Items().Count(), 8);
  EXPECT_EQ(F->DBComboBoxBSMKSAYI->Items()[0], QStringLiteral("3 Basamaga tamamla"));
  EXPECT_EQ(F->DBComboBoxBSMKSAYI->Items()[7], QStringLiteral("10 Basamaga tamamla"));

  const struct {
    const char *Modul, *Basamak, *Basek, *OtoNo;
    bool OtoVer;
  } Satirlar[] = {{"Cari Kodu", "6 Basamaga tamamla", "C", "17", true},
                  {"Fatura No", "9 Basamaga tamamla", "DNZ", "1204", false}};
  for (int I = 0; I < 2; ++I) {
    const auto &S = Satirlar[I];
    SCOPED_TRACE(S.Modul);
    // The grid names the module; showing the row changes nothing of it.
    EXPECT_EQ(F->DBGridSayac->Model()->Cell(I, 0).Text, QString::fromUtf8(S.Modul));
    // Setting the combo boxes to the current row must not be taken for a choice by the user, which
    // would put the row into edit.
    EXPECT_EQ(DM->SayacTanim_Ds->State(), dsBrowse);
    EXPECT_EQ(Modul->currentText(), QString::fromUtf8(S.Modul));
    EXPECT_EQ(F->DBComboBoxBSMKSAYI->currentText(), QString::fromUtf8(S.Basamak));
    EXPECT_EQ(F->DBEditBASEK->Text(), QString::fromUtf8(S.Basek));
    EXPECT_EQ(F->DBEditOTONO->Text(), QString::fromUtf8(S.OtoNo));
    EXPECT_EQ(F->DBCheckBoxOTOVER->Checked(), S.OtoVer);
    // Moves to the second counter after the first round. After the last round there is no further
    // row to go to, and the lines below return to the first counter.
    F->DBNavigatorSayac->BtnClick(nbNext);
  }
  EXPECT_FALSE(Testing::SaveScreenshot(F->grab(), QStringLiteral("K_PrgAyarF_sayac.png")).isEmpty());

  // Choosing a digit count writes the number behind it into the current counter.
  F->DBNavigatorSayac->BtnClick(nbFirst);
  F->DBComboBoxBSMKSAYI->setFocus();
  // One step down from the stored 6 digits gives 7, in the list as well as in the field.
  QTest::keyClick(F->DBComboBoxBSMKSAYI, Qt::Key_Down);
  EXPECT_EQ(DM->SayacTanim_Ds->State(), dsEdit);
  EXPECT_EQ(F->DBComboBoxBSMKSAYI->currentText(), QStringLiteral("7 Basamaga tamamla"));
  EXPECT_EQ(DM->SayacTanim_Ds->FieldByName(QStringLiteral("BSMKSAYI"))->AsInteger(), 7);
  DM->SayacTanim_Ds->Cancel();
  EXPECT_EQ(F->DBComboBoxBSMKSAYI->currentText(), QStringLiteral("6 Basamaga tamamla"));
}

// ---------------------------------------------------------------------------------------
// The company logo

TEST_F(PrgAyar, TheLogoNeedsASavedSettingsRow) {
  // The logo may be changed only when a settings row exists and is not being edited. Each refused
  // action shows a message and must open no file dialog and write no row.
  FirmaBilgileriniDoldur();
  DM->Dosya_DB->Open();
  TK_PrgAyarF *F = Ac();
  LogoSekmesi(F);
  // While the row is edited nothing is asked of the file system.
  DM->Ayar_Ds->Edit();
  bool DialogAcildi = false;
  // Rejects a file dialog if one appears after all, so the test would fail on the flag instead of
  // waiting for a user.
  TModalDriver Surucu([&](QWidget *W) {
    if (auto *D = qobject_cast<QFileDialog *>(W)) {
      DialogAcildi = true;
      D->reject();
      return true;
    }
    return false;
  });
  F->DkDbImageLOGO->Menu()->BtnEkle->click();
  F->DkDbImageLOGO->Menu()->BtnKaldir->click();
  F->DkDbImageLOGO->Menu()->BtnWebCam->click();
  // One message for each of the three buttons.
  EXPECT_EQ(Mesajlar, QStringList(3, QStringLiteral("Öncelikle kaydı tamamlayınız.")));
  // Without a row.
  DM->Ayar_Ds->Cancel();
  Calistir(QStringLiteral("DELETE FROM AYAR"));
  DM->Ayar_Ds->Refresh();
  ASSERT_TRUE(DM->Ayar_Ds->IsEmpty());
  Mesajlar.clear();
  F->DkDbImageLOGO->Menu()->BtnEkle->click();
  // A click on the picture itself is refused like the add button, which makes two messages.
  QTest::mouseClick(F->DkDbImageLOGO, Qt::LeftButton);
  EXPECT_EQ(Mesajlar, QStringList(2, QStringLiteral("Öncelikle kayıt eklemelisiniz.")));
  // Lets a dialog that was only queued come up before the flag is checked.
  Testing::Settle();
  EXPECT_FALSE(DialogAcildi);
  EXPECT_EQ(DosyaOku(QStringLiteral("SELECT COUNT(*) FROM DOSYA")).toInt(), 0);
}

TEST_F(PrgAyar, TheLogoIsStoredAsTheFileDatabasesFirmaLogoRow) {
  FirmaBilgileriniDoldur();
  DM->Dosya_DB->Open();
  QImage Resim(40, 20, QImage::Format_RGB32);
  Resim.fill(QColor(200, 30, 30));
  const QString Dosya = Testing::Home() + QStringLiteral("logo.png");
  ASSERT_TRUE(Resim.save(Dosya, "PNG"));
  TK_PrgAyarF *F = Ac();
  LogoSekmesi(F);
  // The file database has no logo row yet, so picking the tab loads nothing.
  EXPECT_FALSE(F->DkDbImageLOGO->PictureShown());
  QString Filtre;
  // Plays the user in the file dialog: notes its filter, enters the path and accepts.
  TModalDriver Surucu([&](QWidget *W) {
    auto *D = qobject_cast<QFileDialog *>(W);
    if (!D)
      return false;
    Filtre = D->nameFilters().join(QLatin1Char('|'));
    D->selectFile(Dosya);
    // fileNameEdit is the name line of Qt's own dialog. The full path is written there too, so
    // accepting does not depend on the file being selected in the list.
    if (auto *Edit = D->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
      Edit->setText(Dosya);
    // accept is a protected slot of QFileDialog, so it is called by name.
    QMetaObject::invokeMethod(D, "accept");
    // The work is done only when the dialog has really closed. If it is still open, the driver
    // comes back and tries again.
    return !D->isVisible();
  });
  F->DkDbImageLOGO->Menu()->BtnEkle->click();
  EXPECT_FALSE(Surucu.TimedOut);
  EXPECT_EQ(Filtre, QStringLiteral("All (*.jpg *.jpeg *.bmp *.png *.gif *.ico)"));
  EXPECT_TRUE(Mesajlar.isEmpty());
  EXPECT_TRUE(F->DkDbImageLOGO->PictureShown());
  // Read over a separate connection, so the row has been committed.
  EXPECT_EQ(DosyaOku(QStringLiteral("SELECT COUNT(*) FROM DOSYA WHERE BAGKODU='FIRMALOGO'")).toInt(), 1);
  // GEN_ID with a step of 0 reads the generator without advancing it. Equal values show that the
  // row's key was taken from DOSYA_GEN.
  EXPECT_EQ(DosyaOku(QStringLiteral("SELECT BLKODU FROM DOSYA WHERE BAGKODU='FIRMALOGO'")).toLongLong(),
            DosyaOku(QStringLiteral("SELECT GEN_ID(DOSYA_GEN, 0) FROM RDB$DATABASE")).toLongLong());
  EXPECT_FALSE(Testing::SaveScreenshot(F->grab(), QStringLiteral("K_PrgAyarF_logo.png")).isEmpty());

  // Shown again when the form is opened anew.
  delete F;
  F = Ac();
  // The picture is loaded when the logo tab is picked, not when the form opens.
  EXPECT_FALSE(F->DkDbImageLOGO->PictureShown());
  LogoSekmesi(F);
  EXPECT_TRUE(F->DkDbImageLOGO->PictureShown());
}

} // namespace
