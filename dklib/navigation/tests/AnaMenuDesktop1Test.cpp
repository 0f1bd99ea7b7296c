// The first-generation desktop menu: free placement, caption sizing, the file, and running a
// tools-menu entry at once and any other command after the event.
#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/general/FileSearchU.h"
#include "dklib/navigation/K_DkAnaMenuDeskGenel2U.h"
#include "platform/rtl/CodePage.h"
#include "dklib/navigation/DKAnaMenuDesktop.h"
#include "dklib/navigation/DkAraclar.h"
#include "dklib/navigation/K_DkAnaMenuDeskGenelU.h"
#include "dklib/navigation/K_PKFKisayolCubuguDesktopU.h"
#include "dklib/controls/DkFormHeaderU.h"
#include "platform/vcl/Application.h"
#include "dklib/navigation/DkProjeKisayolFormU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"

#include "platform/db/MemData.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "testing/EventLoop.h"
#include "testing/Keys.h"
#include "testing/ModalWindow.h"
#include "testing/Screenshot.h"
#include "testing/TestHome.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Plays a whole drag at one point: enter, move, then drop. As in a real drag, nothing is dropped
// when the move was refused. It takes ownership of AData and keeps it alive until the last event,
// since the events only point to it.
bool IlkSurukleBirak(QWidget *AWidget, QMimeData *AData, const QPoint &APoint) {
  std::unique_ptr<QMimeData> Data(AData);
  QDragEnterEvent Enter(APoint, Qt::MoveAction, Data.get(), Qt::LeftButton, {});
  QApplication::sendEvent(AWidget, &Enter);
  QDragMoveEvent Move(APoint, Qt::MoveAction, Data.get(), Qt::LeftButton, {});
  QApplication::sendEvent(AWidget, &Move);
  if (!Move.isAccepted())
    return false;
  QDropEvent Drop(QPointF(APoint), Qt::MoveAction, Data.get(), Qt::LeftButton, {});
  QApplication::sendEvent(AWidget, &Drop);
  return Drop.isAccepted();
}

// A desktop on a plain form with a main menu of five commands: short, long, hidden, a tool, and
// one long word. No file is set here; a test calls SetDk_FileName with Dosya when it is ready.
class IlkMasaustu : public testing::Test {
protected:
  void SetUp() override {
    Genel = std::make_unique<TDkGenelCmp>();
    // Answers the messages in place of a user: yes/no questions get Cevap, others OK. A test
    // changes Cevap to choose the answer.
    Genel->OnMessageHook = [this](bool &AAccept, DkGenel::TMesajHookType AType, const QString &, int &AResult) {
      AAccept = true;
      AResult = AType == DkGenel::mhtMesajYesNo ? Cevap : IDOK;
    };
    Form = std::make_unique<TForm>();
    Form->resize(600, 400);
    Menu = new TMainMenu(Form.get());
    // The optional third argument lets a caller pass an item of another type, as for the tool;
    // without it a plain menu item is made. The name matters because M and the desktop's file find
    // commands by it.
    auto Ekle = [this](const char *AName, const char *ACaption, TMenuItem *AItem = nullptr) {
      TMenuItem *I = AItem ? AItem : new TMenuItem(Form.get());
      I->SetName(QString::fromLatin1(AName));
      I->SetCaption(QString::fromUtf8(ACaption));
      I->OnClick = [this, I](TObject *S) {
        Calisan << I->Name();
        Gonderen = S;
      };
      Menu->Items()->Add(I);
      return I;
    };
    Ekle("Kisa1", "Kasa");
    Ekle("Uzun1", "Oda Durum Raporu Günlük Liste");
    Ekle("Gizli1", "Gizli")->SetVisible(false);
    Ekle("Arac1", "Hesap", new TAraclarMenuItem(Form.get()));
    Ekle("Tek1", "Konaklamavergisiraporlari");
    // No component owner is given because the unique_ptr owns the desktop, although the form is
    // its parent widget.
    D = std::make_unique<TDKAnaMenuDesktop>(nullptr);
    D->setParent(Form.get());
    D->setGeometry(0, 0, 600, 400);
    D->SetDkGenel(Genel.get());
    D->Dk_MainMenu = Menu;
    Form->show();
    Dosya = Testing::Home() + QStringLiteral("MainMenuDesktop.Ini");
  }
  void TearDown() override {
    // The desktop must go before the form: as its parent widget the form would otherwise delete
    // it, and the unique_ptr would then delete it again.
    D.reset();
    Form.reset();
    Genel.reset();
    Testing::Settle();
  }
  TMenuItem *M(const char *AName) { return dynamic_cast<TMenuItem *>(Form->FindComponent(QString::fromLatin1(AName))); }
  std::unique_ptr<TDkGenelCmp> Genel;
  std::unique_ptr<TForm> Form;
  std::unique_ptr<TDKAnaMenuDesktop> D;
  TMainMenu *Menu = nullptr;
  QString Dosya;
  QStringList Calisan;
  TObject *Gonderen = nullptr;
  int Cevap = IDYES;
};

// Follows three icons from being added, through accepted and refused drops, to the file and back
// into a new desktop.
TEST_F(IlkMasaustu, IconsLandWhereDroppedAndCaptionsWrapTaller) {
  D->SetDk_FileName(Dosya);
  D->AddShortCut(M("Kisa1"), 33, 47);
  D->AddShortCut(M("Uzun1"), 200, 47);
  D->AddShortCut(M("Tek1"), 400, 47);
  D->AddShortCut(M("Gizli1"), 10, 10);
  ASSERT_EQ(D->ItemCount(), 3) << "a hidden command gets no icon";
  auto *Kisa = D->Item(0);
  auto *Uzun = D->Item(1);
  auto *Tek = D->Item(2);
  EXPECT_EQ(Kisa->pos(), QPoint(33, 47)) << "no grid";
  EXPECT_EQ(Uzun->width(), 75);
  EXPECT_GT(Uzun->height(), Kisa->height()) << "a long caption wraps taller";
  EXPECT_GT(Tek->width(), 75) << "a single word wider than the icon widens it";

  // Dropped exactly; overlapping or outside refused.
  EXPECT_TRUE(IlkSurukleBirak(D.get(), D->IconVerisi(Kisa, QPoint(5, 5)), QPoint(105, 255)));
  // The data was taken with the grab point (5, 5) inside the icon, so a drop at (105, 255) puts
  // its corner at (100, 250).
  EXPECT_EQ(Kisa->pos(), QPoint(100, 250));
  // The corner would be at (200, 50), on top of the long icon at (200, 47).
  EXPECT_FALSE(IlkSurukleBirak(D.get(), D->IconVerisi(Kisa, QPoint(5, 5)), QPoint(205, 55)));
  // The corner would be at x 590, so the icon would stick out past the desktop's width of 600.
  EXPECT_FALSE(IlkSurukleBirak(D.get(), D->IconVerisi(Kisa, QPoint(5, 5)), QPoint(595, 300)));
  // Dropping straight on another icon is refused as well; here the event goes to that icon and not
  // to the desktop.
  EXPECT_FALSE(IlkSurukleBirak(Uzun, D->IconVerisi(Kisa, QPoint(5, 5)), QPoint(10, 10)));
  EXPECT_EQ(Kisa->pos(), QPoint(100, 250));

  // The file: a section naming a hidden command adds nothing and the next save drops it.
  D.reset();
  // The section is appended once the first desktop is gone, so no later save from it can remove
  // the section before the new desktop reads it.
  QFile F(Dosya);
  ASSERT_TRUE(F.open(QIODevice::Append));
  F.write("[Gizli1]\nLEFT=300\nTOP=300\n");
  F.close();
  D = std::make_unique<TDKAnaMenuDesktop>(nullptr);
  D->setParent(Form.get());
  D->setGeometry(0, 0, 600, 400);
  D->SetDkGenel(Genel.get());
  D->Dk_MainMenu = Menu;
  // Setting the file name loads the icons at once. The menu has to be in place by then, because
  // each section is matched to a command by its name.
  D->SetDk_FileName(Dosya);
  ASSERT_EQ(D->ItemCount(), 3);
  EXPECT_EQ(D->FindItem(QStringLiteral("Kisa1"))->pos(), QPoint(100, 250));
  D->SaveToFile();
  QFile G(Dosya);
  ASSERT_TRUE(G.open(QIODevice::ReadOnly));
  EXPECT_FALSE(G.readAll().contains("Gizli1"));
}

// Both icons are started by a double click, and the handler's record shows when it ran and who
// called it.
TEST_F(IlkMasaustu, AToolRunsAtOnceOtherCommandsAfterTheEvent) {
  D->SetDk_FileName(Dosya);
  D->AddShortCut(M("Arac1"), 20, 20);
  D->AddShortCut(M("Kisa1"), 200, 20);
  QTest::mouseDClick(D->Item(0), Qt::LeftButton);
  EXPECT_EQ(Calisan, QStringList{QStringLiteral("Arac1")}) << "at once";
  EXPECT_EQ(Gonderen, M("Arac1"));
  // Cleared so that the next check can tell that the second double click has run nothing yet.
  Calisan.clear();
  QTest::mouseDClick(D->Item(1), Qt::LeftButton);
  EXPECT_TRUE(Calisan.isEmpty()) << "not during the double click";
  ASSERT_TRUE(Testing::WaitFor([&] { return !Calisan.isEmpty(); }));
  EXPECT_EQ(Calisan, QStringList{QStringLiteral("Kisa1")});
  EXPECT_EQ(Gonderen, Genel.get()) << "the core component calls it";

  // Delete asks every time; No keeps the icon.
  Cevap = IDNO;
  // The icon gets the focus before the Delete key. The first press is answered with No and the
  // second with Yes, so the count goes from 2 to 1 only at the second.
  D->Item(1)->setFocus();
  QTest::keyClick(D->Item(1), Qt::Key_Delete);
  EXPECT_EQ(D->ItemCount(), 2);
  Cevap = IDYES;
  QTest::keyClick(D->Item(1), Qt::Key_Delete);
  EXPECT_EQ(D->ItemCount(), 1);
}

// A right click at a point of the widget; the open popup menu's visible captions.
QStringList IlkSagTikla(QWidget *AWidget, const QPoint &APoint, QMenu *&AMenu) {
  QContextMenuEvent E(QContextMenuEvent::Mouse, APoint, AWidget->mapToGlobal(APoint));
  QApplication::sendEvent(AWidget, &E);
  // If no menu opens within the wait, AMenu stays null and the list is empty, so callers check the
  // pointer before using it.
  AMenu = nullptr;
  Testing::WaitFor([&] { return (AMenu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) != nullptr; });
  QStringList L;
  if (AMenu)
    for (QAction *A : AMenu->actions())
      if (A->isVisible())
        L << A->text();
  return L;
}

void IlkMenuTikla(QMenu *AMenu, const QString &ACaption) {
  for (QAction *A : AMenu->actions())
    if (A->text() == ACaption) {
      // Clicks the middle of the entry as a user would, so the menu closes and triggers the action
      // by itself.
      QTest::mouseClick(AMenu, Qt::LeftButton, {}, AMenu->actionGeometry(A).center());
      return;
    }
  ADD_FAILURE() << "no item " << ACaption.toStdString();
}

// The captions the grid shows.
QStringList IlkIzgara(TDBGrid *AGrid) {
  QStringList L;
  // Reads the first column from the model, not from the screen, so rows scrolled out of view count
  // while rows removed by the filter don't.
  for (int R = 0; R < AGrid->model()->rowCount(); ++R)
    L << AGrid->model()->index(R, 0).data().toString();
  return L;
}

// Adds the cases that decide what the new-shortcut grid offers: a command under a hidden menu, an
// entry without handler, and a valid command with an ampersand. One icon is already on the
// desktop.
class IlkYeniKisayol : public IlkMasaustu {
protected:
  void SetUp() override {
    IlkMasaustu::SetUp();
    auto *Ust = new TMenuItem(Form.get());
    Ust->SetName(QStringLiteral("GizliUst1"));
    Ust->SetCaption(QStringLiteral("Gizli Menü"));
    Ust->SetVisible(false);
    Menu->Items()->Add(Ust);
    auto *Alt = new TMenuItem(Form.get());
    Alt->SetName(QStringLiteral("AltKomut1"));
    Alt->SetCaption(QStringLiteral("Alt Komut"));
    // The empty handler makes this a real command, so its hidden parent is the one reason left for
    // not offering it.
    Alt->OnClick = [](TObject *) {};
    Ust->Add(Alt);
    auto *Bos = new TMenuItem(Form.get());
    Bos->SetName(QStringLiteral("Bos1"));
    Bos->SetCaption(QStringLiteral("Boş"));
    Menu->Items()->Add(Bos);
    auto *Rapor = new TMenuItem(Form.get());
    Rapor->SetName(QStringLiteral("Rapor1"));
    Rapor->SetCaption(QStringLiteral("&Rapor Al"));
    Rapor->OnClick = [](TObject *) {};
    Menu->Items()->Add(Rapor);
    D->SetDk_FileName(Dosya);
    D->AddShortCut(M("Kisa1"), 20, 20);
    // Borrowed from the desktop, which owns the menu, the grid and the search field used below;
    // valid only while D exists.
    G = D->K_DkAnaMenuDeskGenelF;
    Form->activateWindow();
  }
  TK_DkAnaMenuDeskGenelF *G = nullptr;
};

TEST_F(IlkYeniKisayol, TheModalGridOffersTheCommandsLeftAndEkleAddsOneWhereTheMenuOpened) {
  QMenu *Menu1 = nullptr;
  EXPECT_EQ(IlkSagTikla(D.get(), QPoint(300, 200), Menu1), QStringList{QStringLiteral("Yeni Kısayol Ekle")})
      << "\"Kısayolu Sil\" stays hidden";
  ASSERT_NE(Menu1, nullptr);
  EXPECT_FALSE(G->KisayoluSil1->Enabled()) << "no icon has the focus";
  QStringList Ilk, Aranan;
  QString Baslik;
  bool Acildi = false;
  // Registered before the menu entry is clicked, because the click opens a modal form and the code
  // after it must not be relied on to drive that form.
  Testing::WhenModal<TForm>([&](TForm *F) {
    Acildi = true;
    Baslik = F->findChild<QWidget *>(QStringLiteral("DKFormHeader1")) ? QStringLiteral("başlıklı") : QString();
    Ilk = IlkIzgara(G->DKRXDBGrid1);
    Testing::SaveScreenshot(F->grab(), QStringLiteral("desktop1_new_shortcut.png"));
    // Blanks count: "rapor al" finds only "Rapor Al".
    G->EditLOCATE->setFocus();
    // "rapor" alone is also in the captions of Uzun1 and Tek1; the blank and "al" narrow the list
    // to one row.
    Testing::TypeText(G->EditLOCATE, QStringLiteral("rapor al"));
    // The filter may come later than the typing, so both its state and the row count are awaited
    // before the list is read.
    Testing::WaitFor([&] { return G->MainMenuT->Filtered() && IlkIzgara(G->DKRXDBGrid1).size() == 1; });
    Aranan = IlkIzgara(G->DKRXDBGrid1);
    QTest::keyClick(G->EditLOCATE, Qt::Key_Tab);
    EXPECT_TRUE(G->DKRXDBGrid1->hasFocus()) << "Tab goes on to the grid";
    // Return in the grid takes the current row, the only one left by the filter, and closes the
    // form.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  });
  IlkMenuTikla(Menu1, QStringLiteral("Yeni Kısayol Ekle"));
  // Both conditions are needed: without Acildi the wait could succeed before the form had opened
  // at all.
  ASSERT_TRUE(Testing::WaitFor([&] { return Acildi && !QApplication::activeModalWidget(); }));
  EXPECT_EQ(Baslik, QStringLiteral("başlıklı"));
  // The rows are in caption order, not menu order: "Hesap" comes first although it was added to
  // the menu after "Oda Durum Raporu Günlük Liste".
  EXPECT_EQ(Ilk, (QStringList{QStringLiteral("Hesap"), QStringLiteral("Konaklamavergisiraporlari"),
                              QStringLiteral("Oda Durum Raporu Günlük Liste"), QStringLiteral("Rapor Al")}))
      << "not the one on the desktop, the hidden one, the one under a hidden menu nor the one without handler";
  EXPECT_EQ(Aranan, QStringList{QStringLiteral("Rapor Al")});
  ASSERT_EQ(D->ItemCount(), 2);
  EXPECT_EQ(D->Item(1)->MenuItem(), M("Rapor1"));
  EXPECT_EQ(D->Item(1)->pos(), QPoint(300, 200)) << "where the menu was opened";
  EXPECT_EQ(D->Item(1)->Caption, QStringLiteral("Rapor Al"));

  // Opened again: the new icon's command is no longer offered; a double click on a row adds it.
  QMenu *Menu2 = nullptr;
  // Gives the focus to an icon before the second right click, so that the delete entry's enabled
  // state can be compared with the first time.
  Form->activateWindow();
  D->Item(0)->setFocus();
  ASSERT_TRUE(Testing::WaitFor([&] { return D->Item(0)->hasFocus(); }));
  IlkSagTikla(D->Item(0), QPoint(5, 5), Menu2);
  ASSERT_NE(Menu2, nullptr);
  EXPECT_TRUE(G->KisayoluSil1->Enabled()) << "an icon has the focus";
  EXPECT_FALSE(G->KisayoluSil1->Visible());
  QStringList Ikinci;
  Testing::WhenModal<TForm>([&](TForm *) {
    Ikinci = IlkIzgara(G->DKRXDBGrid1);
    // Row 0 is "Hesap" in caption order, so the command added below is Arac1.
    const QModelIndex I = G->DKRXDBGrid1->model()->index(0, 0);
    QTest::mouseClick(G->DKRXDBGrid1->viewport(), Qt::LeftButton, {}, G->DKRXDBGrid1->visualRect(I).center());
    QTest::mouseDClick(G->DKRXDBGrid1->viewport(), Qt::LeftButton, {}, G->DKRXDBGrid1->visualRect(I).center());
  });
  IlkMenuTikla(Menu2, QStringLiteral("Yeni Kısayol Ekle"));
  ASSERT_TRUE(Testing::WaitFor([&] { return !Ikinci.isEmpty() && !QApplication::activeModalWidget(); }));
  EXPECT_FALSE(Ikinci.contains(QStringLiteral("Rapor Al")));
  ASSERT_EQ(D->ItemCount(), 3);
  EXPECT_EQ(D->Item(2)->MenuItem(), M("Arac1"));
}

// Leaves the form once with the İptal button and once with Esc. The second round also shows that
// the form can be opened again after being cancelled.
TEST_F(IlkYeniKisayol, IptalAndEscAddNothingAndAnEmptySearchShowsEverything) {
  for (const bool Esc : {false, true}) {
    SCOPED_TRACE(Esc ? "Esc" : "İptal");
    QMenu *Menu1 = nullptr;
    IlkSagTikla(D.get(), QPoint(300, 200), Menu1);
    ASSERT_NE(Menu1, nullptr);
    // -1 means the callback has not run yet; the wait after the click relies on Sonra becoming 0
    // or more.
    int Satir = -1, Sonra = -1;
    Testing::WhenModal<TForm>([&](TForm *F) {
      G->EditLOCATE->setFocus();
      Testing::TypeText(G->EditLOCATE, QStringLiteral("hes"));
      Testing::WaitFor([&] { return IlkIzgara(G->DKRXDBGrid1).size() == 1; });
      Satir = IlkIzgara(G->DKRXDBGrid1).size();
      // Blanks only: filtering off again, every command shows.
      G->EditLOCATE->selectAll();
      // The blanks replace the selected text, so the search field is not empty but holds nothing
      // to search for.
      Testing::TypeText(G->EditLOCATE, QStringLiteral("  "));
      Testing::WaitFor([&] { return !G->MainMenuT->Filtered(); });
      Sonra = IlkIzgara(G->DKRXDBGrid1).size();
      if (Esc)
        QTest::keyClick(G->EditLOCATE, Qt::Key_Escape);
      else
        QTest::mouseClick(G->sBitBtn2, Qt::LeftButton);
      (void)F;
    });
    IlkMenuTikla(Menu1, QStringLiteral("Yeni Kısayol Ekle"));
    ASSERT_TRUE(Testing::WaitFor([&] { return Sonra >= 0 && !QApplication::activeModalWidget(); }));
    EXPECT_EQ(Satir, 1);
    // Four is the full offer: "Hesap", "Konaklamavergisiraporlari", "Oda Durum Raporu Günlük
    // Liste" and "Rapor Al".
    EXPECT_EQ(Sonra, 4);
    EXPECT_EQ(D->ItemCount(), 1);
    EXPECT_EQ(G->PanelMENU->parentWidget(), nullptr) << "the panel is back on the companion form";
  }
}

// Four icons stand in a two by two square, so each arrow has one clear target: 0 and 1 in the
// upper row, 2 and 3 in the lower.
TEST_F(IlkMasaustu, ArrowsTypeToFindAndTheBackground) {
  D->SetDk_FileName(Dosya);
  std::int64_t Zaman = 5000;
  // The desktop takes the time from this variable, so the pauses between letters are exactly those
  // added below.
  D->Saat = [&] { return Zaman; };
  D->AddShortCut(M("Kisa1"), 20, 20);
  D->AddShortCut(M("Tek1"), 300, 20);
  D->AddShortCut(M("Uzun1"), 20, 200);
  D->AddShortCut(M("Arac1"), 300, 200);
  Form->activateWindow();
  D->Item(0)->setFocus();
  ASSERT_TRUE(Testing::WaitFor([&] { return D->Item(0)->hasFocus(); }));
  QTest::keyClick(D->Item(0), Qt::Key_Right);
  EXPECT_TRUE(D->Item(1)->hasFocus());
  QTest::keyClick(D->Item(1), Qt::Key_Down);
  EXPECT_TRUE(D->Item(3)->hasFocus()) << "the nearest icon below";
  QTest::keyClick(D->Item(3), Qt::Key_Left);
  EXPECT_TRUE(D->Item(2)->hasFocus());
  EXPECT_EQ(D->SelectedItem(), D->Item(2));
  // Type-to-find: "h" then, after a pause, "ka".
  QTest::keyClick(D->Item(2), Qt::Key_H);
  EXPECT_EQ(D->SelectedItem(), D->Item(3));
  // A pause of exactly 1000 already starts a new search. Were the "h" kept, "hko" would match
  // nothing and the selection would stay on "Hesap".
  Zaman += 1000;
  QTest::keyClick(D->SelectedItem(), Qt::Key_K);
  // 100 later still belongs to the same search, so the filter becomes "KO". "Kasa" no longer fits
  // and "Konaklamavergisiraporlari" does.
  Zaman += 100;
  QTest::keyClick(D->SelectedItem(), Qt::Key_O);
  EXPECT_EQ(D->SelectedItem(), D->Item(1)) << "\"KO\" is in \"Konaklama...\"";

  // Background: a picture twice as wide as the desktop's proportions lies between black bands.
  QImage Resim(1200, 400, QImage::Format_RGB32);
  Resim.fill(QColor(0x20, 0x60, 0xA0));
  D->ScaleMode = smProportinal;
  D->SetDk_MenuImage(Resim);
  const QImage G = D->grab().toImage();
  // Worked out: 1200 x 400 fitted into 600 x 400 is halved to 600 x 200, centred from y 100 to
  // 300. Rows 5 and 395 are in the bands and row 150 is in the picture. The points avoid the
  // icons' corners.
  EXPECT_EQ(G.pixelColor(300, 5), QColor(Qt::black));
  EXPECT_EQ(G.pixelColor(300, 395), QColor(Qt::black));
  EXPECT_EQ(G.pixelColor(300, 150), QColor(0x20, 0x60, 0xA0));
  EXPECT_EQ(G.pixelColor(450, 150), QColor(0x20, 0x60, 0xA0));
  EXPECT_FALSE(Testing::SaveScreenshot(D->grab(), QStringLiteral("desktop1_icons.png")).isEmpty());
}

TEST_F(IlkMasaustu, SettingTheCoreComponentTranslatesBothCompanionForms) {
  const QString Lng = Testing::Home() + QStringLiteral("english.lng");
  // After the first line each line pairs a Turkish caption with its translation; the caption
  // itself is the key. The first three pairs are checked on one companion form and the last two on
  // the other.
  WriteTextFile(Lng,
                QStringLiteral("Dil\r\nYeni Kısayol Ekle=Add Shortcut\r\nİptal=Cancel\r\nAra=Find\r\n"
                               "Yeni Grup Ekle=Add Group\r\nKlasör Boş=Empty Folder\r\n"),
                TEncoding::UTF8);
  TFileSearch T;
  T.SetFilename(Lng);
  Genel->FileSearch = &T;
  // The desktop already has this component from SetUp. Setting it again must still translate the
  // captions, since the language file was attached only now.
  D->SetDkGenel(Genel.get());
  TK_DkAnaMenuDeskGenelF *G = D->K_DkAnaMenuDeskGenelF;
  EXPECT_EQ(G->YeniKisayolEkle1->Caption(), QStringLiteral("Add Shortcut"));
  EXPECT_EQ(G->sBitBtn2->Caption(), QStringLiteral("Cancel"));
  EXPECT_EQ(G->Label1->Caption(), QStringLiteral("Find"));
  TDKAnaMenuDesktop2 D2(nullptr);
  D2.SetDkGenel(Genel.get());
  EXPECT_EQ(D2.K_DkAnaMenuDeskGenel2F->Y1->Caption(), QStringLiteral("Add Group"));
  EXPECT_EQ(D2.K_DkAnaMenuDeskGenel2F->LabelKlasorBos->Caption(), QStringLiteral("Empty Folder"));
  // Detaches the local desktop from the core component before it goes out of scope.
  D2.SetDkGenel(nullptr);
  // T lives on the stack and ends with this test, while the core component lives until TearDown,
  // so the pointer must not stay behind.
  Genel->FileSearch = nullptr;
}

// Opens and closes the host form twice with the same file: the first round adds an icon and the
// second must find it again.
TEST(IlkMasaustuFormu, TheHostBindsTheDesktopToTheMainMenuAndItsFile) {
  TDkGenelCmp Genel;
  TForm Ana;
  Ana.SetFormStyle(fsMDIForm);
  Ana.resize(800, 600);
  auto *Menu = new TMainMenu(&Ana);
  auto *Kasa = new TMenuItem(&Ana);
  Kasa->SetName(QStringLiteral("Kasa1"));
  Kasa->SetCaption(QStringLiteral("&Kasa"));
  Kasa->OnClick = [](TObject *) {};
  Menu->Items()->Add(Kasa);
  auto *DkPKF = new TDkProjeKisayolForm(&Ana);
  DkPKF->SetName(QStringLiteral("DkPKF"));
  DkPKF->SetComponent(&Genel, nullptr, 0, 2, Menu, nullptr);
  // Set before the host form is created, so the application already knows its main form while the
  // host looks for its surroundings.
  Application->SetMainForm(&Ana);
  Ana.show();
  QImage Resim(100, 100, QImage::Format_RGB32);
  Resim.fill(Qt::darkGreen);
  const QString Dosya = Genel.IniDizini() + QStringLiteral("MainMenuDesktop_T.Ini");
  // Removes what an earlier run may have left, so the first round really starts without icons.
  QFile::remove(Dosya);
  for (int Tur = 0; Tur < 2; ++Tur) {
    SCOPED_TRACE(Tur);
    // The form deletes itself on closing; the QPointer then becomes null, which is what the wait
    // after Close looks for.
    QPointer<TK_PKFKisayolCubuguDesktopF> F = CreateForm<TK_PKFKisayolCubuguDesktopF>(&Ana);
    DkPKF->K_KisayolCubuguDeskF = F;
    EXPECT_EQ(F->DkPKF1, DkPKF);
    EXPECT_FALSE(F->DKFormHeader1->Visible());
    F->Show();
    // The suffix "_T" goes into the file name, giving "MainMenuDesktop_T.Ini", the path checked
    // below.
    F->SetComponent(nullptr, Resim, Menu, QStringLiteral("_T"), false);
    TDKAnaMenuDesktop *D = F->DKAnaMenuDesktop1;
    EXPECT_EQ(D->Dk_FileName(), Dosya);
    EXPECT_EQ(D->ScaleMode, smProportinal);
    EXPECT_EQ(D->DkGenel(), &Genel);
    if (Tur == 0) {
      EXPECT_EQ(D->ItemCount(), 0);
      // Nothing is saved explicitly here; closing the host has to write the icon for the second
      // round to pass.
      D->AddShortCut(Kasa, 40, 30);
    } else {
      // Read back from the file written when the host closed; the first icon has the focus.
      ASSERT_EQ(D->ItemCount(), 1);
      EXPECT_EQ(D->Item(0)->pos(), QPoint(40, 30));
      EXPECT_EQ(D->Item(0)->Caption, QStringLiteral("Kasa"));
      EXPECT_TRUE(Testing::WaitFor([&] { return D->Item(0)->hasFocus(); }));
    }
    F->Close();
    ASSERT_TRUE(Testing::WaitFor([&] { return F.isNull(); })) << "caFree";
    // Closing must also clear the pointer set at the start of the round, otherwise the service
    // would keep the address of a deleted form.
    EXPECT_EQ(DkPKF->K_KisayolCubuguDeskF, nullptr);
    EXPECT_TRUE(QFile::exists(Dosya));
  }
  // The main form is a local variable, so the application must let go of it before it is
  // destroyed.
  Application->SetMainForm(nullptr);
}

} // namespace
