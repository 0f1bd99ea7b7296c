/*
 * Shows the main menu as two linked pages below a customizable button bar. Choosing a group on the
 * left page finds the top-level menu with the same caption and rebuilds the right page from it.
 * The button bar is filled separately, when the form receives WM_DEFAULTAYARYUKLE, and then takes
 * its saved layout or a default one. A lock item in the popup menu decides whether the bar may be
 * rearranged, and its state is kept in the same storage as the layout.
 */
#include "dklib/navigation/K_PKFKisayolCubuguU.h"

#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/controls/DkSplitterU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/general/DkMessagesU.h"
#include "dklib/navigation/DKAnaMenu2007.h"
#include "dklib/navigation/DkProjeKisayolFormU.h"
#include "dklib/navigation/DkSpeedBar.h"
#include "dklib/navigation/K_PKFGenelU.h"

#include "platform/db/Fields.h"
#include "platform/db/MemData.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/JvAppIniStorage.h"
#include "platform/ui/JvFormStorage.h"
#include "platform/ui/Menus.h"
#include "platform/vcl/Screen.h"

namespace {
// Drops every "&", so "&Dosya" becomes "Dosya". Captions are compared and shown in this form,
// since the accelerator mark may be present on one side only.
QString KcIsaretsiz(const QString &A) {
  QString R = A;
  R.remove(QLatin1Char('&'));
  return R;
}
} // namespace

TK_PKFKisayolCubuguF::TK_PKFKisayolCubuguF(TComponent *AOwner) : TForm(AOwner) {
  SetName(QStringLiteral("K_PKFKisayolCubuguF"));
  SetCaption(QStringLiteral("Kısayol Çubuğu"));
  SetClientWidth(612);
  SetClientHeight(480);
  setMinimumSize(100, 97);
  SetBorderStyle(bsNone);
  {
    QPalette Pal = palette();
    Pal.setColor(QPalette::Window, Qt::white);
    setPalette(Pal);
  }
  if (TForm *M = ApplicationMainForm())
    DkPKF1 = dynamic_cast<TDkProjeKisayolForm *>(M->FindComponent(QStringLiteral("DkPKF")));

  DKFormHeader1 = new TDKFormHeader(this);
  DKFormHeader1->SetName(QStringLiteral("DKFormHeader1"));
  DKFormHeader1->SetParent(this);
  DKFormHeader1->SetAlign(alTop);
  DKFormHeader1->SetTitle(QStringLiteral("Kısayol Çubuğu"));
  DKFormHeader1->SetImageIndex(112);
  DKFormHeader1->SetVisible(false);

  FormStorage1 = new TJvFormStorage(this);
  FormStorage1->SetName(QStringLiteral("FormStorage1"));
  // The entry names the component and its property as text, so it has to follow the name given to
  // Kilitle1 below.
  FormStorage1->StoredProps().Add(QStringLiteral("Kilitle1.Checked"));

  PopupMenu1 = new TPopupMenu(this);
  PopupMenu1->SetName(QStringLiteral("PopupMenu1"));
  // Items are appended in the order of the calls, which is therefore the order in the popup menu.
  // Captions are read as UTF-8 because they hold Turkish letters.
  auto Ogesi = [this](const char *AName, const char *ACaption) {
    auto *M = new TMenuItem(this);
    M->SetName(QString::fromLatin1(AName));
    M->SetCaption(QString::fromUtf8(ACaption));
    PopupMenu1->Items()->Add(M);
    return M;
  };
  Duzenle1 = Ogesi("Duzenle1", "Düzenle");
  N1 = Ogesi("N1", "-");
  Kilitle1 = Ogesi("Kilitle1", "Kilitle");
  Kilitle1->QtAction()->setCheckable(true);
  Duzenle1->OnClick = [this](TObject *) { Duzenle(); };
  Kilitle1->OnClick = [this](TObject *) {
    // The state is turned first because KilitUygula reads it back from the item.
    Kilitle1->SetChecked(!Kilitle1->Checked());
    KilitUygula();
  };

  SpeedBar1 = new TDkSpeedBar(this);
  SpeedBar1->SetName(QStringLiteral("SpeedBar1"));
  SpeedBar1->SetParent(this);
  SpeedBar1->SetAlign(alTop);
  SpeedBar1->setFixedHeight(63);
  SpeedBar1->SetColor(QColor(0xFB, 0xFB, 0xFB)); // 16514043
  SpeedBar1->SetHint(QStringLiteral("Buton yerleşimini düzenlemek için çift tıklayınız\r\n"
                                    "veya mouse un sağ tuşu ile tıklayınız."));
  SpeedBar1->setToolTip(SpeedBar1->Hint());
  SpeedBar1->SetPopupMenu(PopupMenu1);
  SpeedBar1->SetStorage(FormStorage1);
  SpeedBar1->OnDblClick = [this](TObject *) { Duzenle(); };
  SpeedBar1->OnCustomize = [this](TObject *) {
    // A changed layout is kept at once (a failure is ignored).
    try {
      SpeedBar1->SaveLayout();
      if (FormStorage1->AppStorage())
        FormStorage1->AppStorage()->Flush();
    } catch (...) {
    }
  };

  DKAnaMenu20072 = new TDKAnaMenu2007(this);
  DKAnaMenu20072->SetName(QStringLiteral("DKAnaMenu20072"));
  DKAnaMenu20072->SetParent(this);
  DKAnaMenu20072->SetAlign(alLeft);
  DKAnaMenu20072->resize(175, DKAnaMenu20072->height());
  DKAnaMenu20072->MenuLeft = 0;
  DKAnaMenu20072->RaporLeft = 300;
  Splitter1 = new TDkSplitter(this);
  Splitter1->SetName(QStringLiteral("Splitter1"));
  Splitter1->SetParent(this);
  Splitter1->SetAlign(alLeft);
  DKAnaMenu20071 = new TDKAnaMenu2007(this);
  DKAnaMenu20071->SetName(QStringLiteral("DKAnaMenu20071"));
  DKAnaMenu20071->SetParent(this);
  DKAnaMenu20071->SetAlign(alClient);
  DKAnaMenu20071->MenuLeft = 10;
  DKAnaMenu20071->RaporLeft = 400;
  for (TDKAnaMenu2007 *P : {DKAnaMenu20072, DKAnaMenu20071}) {
    P->LabelTop = 10;
    P->RaporTag = 65;
    P->SetSelectedColor(QColor(Qt::blue));
  }
  DKAnaMenu20072->OnSelectItem = [this](TDKAnaMenu2007Item *I) {
    TMainMenu *M = DkPKF1 ? DkPKF1->MainMenu() : nullptr;
    // The first top-level menu with an equal caption wins, so two groups with the same caption
    // would both open the first one. Without a menu the loop does not run.
    for (int K = 0; M && K < M->Items()->Count(); ++K)
      if (KcIsaretsiz(M->Items()->Items(K)->Caption()) == KcIsaretsiz(I->Caption)) {
        GrupSecildi(M->Items()->Items(K));
        return;
      }
  };

  OnCreate = [this](TObject *) { FormCreate(); };
  OnClose = [this](TObject *, TCloseAction &Action) {
    Action = caFree;
    if (DkPKF1 && DkPKF1->K_KisayolCubuguF == this)
      DkPKF1->K_KisayolCubuguF = nullptr;
  };
  BeginLoading();
  EndLoading();
}

TK_PKFKisayolCubuguF::~TK_PKFKisayolCubuguF() {
  // The form may be destroyed without OnClose having run, so the service's pointer is cleared here
  // too, unless it already refers to another bar.
  if (DkPKF1 && DkPKF1->K_KisayolCubuguF == this)
    DkPKF1->K_KisayolCubuguF = nullptr;
}

void TK_PKFKisayolCubuguF::FormCreate() {
  TDkGenelCmp *G = DkPKF1 ? DkPKF1->DkGenel() : nullptr;
  // 1. Size, the bar's background, the placement storage, the lock, the groups.
  if (G)
    G->FormBoyutlandir(this, G->FormGosterimTipi, true);
  TDkGenelCmp::PanelBackground({SpeedBar1});
  // A storage that is already attached is kept. KilitUygula follows this step so that a lock state
  // coming from the storage also reaches the bar.
  if (G && !FormStorage1->AppStorage())
    G->CreateJvStorage(this, FormStorage1);
  KilitUygula();
  AnaTreeViewOlustur(false);
}

void TK_PKFKisayolCubuguF::SetComponent(TImageList *AImageList) {
  SpeedBar1->SetImages(AImageList);
  TDkGenelCmp *G = DkPKF1 ? DkPKF1->DkGenel() : nullptr;
  DKAnaMenu20072->DkGenel = DKAnaMenu20071->DkGenel = G;
  SpeedBar1->ImageListChange();
}

void TK_PKFKisayolCubuguF::AnaTreeViewOlustur(bool ASelectAgain) {
  // The caption is copied before the page is rebuilt, so the choice can be found again by text and
  // does not depend on the old item. An empty text means there is nothing to choose again.
  const QString Son = ASelectAgain && DKAnaMenu20072->LastItem ? DKAnaMenu20072->LastItem->Caption : QString();
  DKAnaMenu20072->MenuOlustur(DkPKF1 ? DkPKF1->MainMenu() : nullptr, nullptr, DKAnaMenu20071);
  if (Son.isEmpty())
    return;
  for (TDKAnaMenu2007Item *I : DKAnaMenu20072->SiraliListe())
    if (I->Caption == Son) {
      I->SetFocus();
      if (TMenuItem *M = I->MenuItem())
        GrupSecildi(M);
    }
}

void TK_PKFKisayolCubuguF::GrupYenile() {
  if (TDKAnaMenu2007Item *I = DKAnaMenu20072->LastItem)
    if (TMenuItem *M = I->MenuItem())
      GrupSecildi(M);
}

void TK_PKFKisayolCubuguF::GrupSecildi(TMenuItem *AGrup) {
  // The second argument decides what a page shows: null, as in AnaTreeViewOlustur, gives the
  // groups, and a menu item gives the commands of that group. Each page receives the other one as
  // its partner.
  DKAnaMenu20071->MenuOlustur(DkPKF1 ? DkPKF1->MainMenu() : nullptr, AGrup, DKAnaMenu20072);
}

void TK_PKFKisayolCubuguF::KilitUygula() {
  // Everything is derived from the check mark, so this has to run after each change of it. Locked
  // means the normal cursor, no dragging and a disabled "Düzenle" item.
  const bool Kilitli = Kilitle1->Checked();
  SpeedBar1->SetCursor(Kilitli ? crDefault : crDrag);
  SpeedBar1->AllowDrag = !Kilitli;
  Duzenle1->SetEnabled(!Kilitli);
}

void TK_PKFKisayolCubuguF::Duzenle() {
  // The lock is tested again here because a double click on the bar arrives without passing
  // through the disabled menu item.
  if (!Kilitle1->Checked())
    SpeedBar1->Customize2();
}

void TK_PKFKisayolCubuguF::WndProc(TMessage &Message) {
  if (Message.Msg == WM_DEFAULTAYARYUKLE) {
    // The message is answered completely here and is not passed on to the base class. Without a
    // menu the bar stays as it is.
    SpeedBarAktar(DkPKF1 ? DkPKF1->MainMenu() : nullptr);
    return;
  }
  TForm::WndProc(Message);
}

void TK_PKFKisayolCubuguF::SpeedBarAktar(TMainMenu *AMMenu) {
  if (!AMMenu)
    return;
  // The button captions of the macro table (loaded first when it is closed).
  TADMemTable *Makro = DkPKF1 && DkPKF1->K_PKFGenelF ? DkPKF1->K_PKFGenelF->Makro_T : nullptr;
  if (Makro && !Makro->Active())
    DkPKF1->MakroYukle();
  QHash<QString, QString> Basliklar;
  // Tested again after the load, since the table may still be closed. In that case the map stays
  // empty and the buttons get no caption of their own.
  if (Makro && Makro->Active()) {
    Makro->First();
    while (!Makro->Eof()) {
      // The key is the name of the menu item. When a name occurs in several rows, the last row
      // counts.
      Basliklar.insert(Makro->FieldByName(QStringLiteral("NAME"))->AsString(),
                       Makro->FieldByName(QStringLiteral("SPDBTN_CAPTION"))->AsString());
      Makro->Next();
    }
  }
  // Besides hidden items and lines, a Tag of -1 keeps an item off the bar. A name is required
  // because the button's name is made from it.
  auto Uygun = [](TMenuItem *M) { return M->Visible() && !M->IsLine() && M->Tag() != -1 && !M->Name().isEmpty(); };
  // 3. A section per visible top-level menu, a button per command below it (one level deep).
  SpeedBar1->RestoreOriginal();
  SpeedBar1->RemoveAllSections();
  TMenuItem *Kok = AMMenu->Items();
  QString WebAdi;
  for (int K = 0; K < Kok->Count(); ++K) {
    TMenuItem *U = Kok->Items(K);
    if (!U->Visible())
      continue;
    const int S = SpeedBar1->AddSection(KcIsaretsiz(U->Caption()));
    auto Buton = [&](TMenuItem *M) {
      // A failure while making one button is swallowed, so the remaining commands still get
      // theirs.
      try {
        auto *I = new TJvSpeedItem(nullptr);
        // Menu item "Yardim1" becomes button "Yardim1_SP". The default row below looks buttons up
        // by these names, so renaming a menu item takes its button out of that row.
        I->SetName(M->Name() + QStringLiteral("_SP"));
        I->Caption = KcIsaretsiz(M->Caption());
        I->BtnCaption = Basliklar.value(M->Name());
        I->ImageIndex = M->ImageIndex();
        // The handler is taken as it stands now; one given to the menu item later reaches the
        // button only when the bar is filled again.
        I->OnClick = M->OnClick;
        I->Cursor = crHandPoint;
        I->Hint = I->Caption;
        // A command "Yardım" with the shortcut F1 gets the hint "Yardım (F1)".
        if (M->ShortCut())
          I->Hint += QStringLiteral(" (") + ShortCutToText(M->ShortCut()) + QLatin1Char(')');
        SpeedBar1->AddItem(S, I);
        // The web site command is recognized by its caption, and the name of its button is
        // remembered for the default row.
        if (I->Caption == WebSitesiBasligi())
          WebAdi = I->Name();
      } catch (...) {
      }
    };
    for (int A = 0; A < U->Count(); ++A) {
      TMenuItem *M = U->Items(A);
      if (!Uygun(M))
        continue;
      if (M->Count() > 0) {
        // Only direct children without a submenu of their own become buttons; deeper commands are
        // left out. A submenu that fails Uygun is skipped together with its children.
        for (int B = 0; B < M->Count(); ++B)
          if (Uygun(M->Items(B)) && M->Items(B)->Count() == 0)
            Buton(M->Items(B));
      } else {
        Buton(M);
      }
    }
  }
  // 4. The saved layout, or the default buttons in one row (then kept).
  if (SpeedBar1->LayoutStored()) {
    SpeedBar1->RestoreLayout();
  } else {
    int Sira = 0;
    for (const QString &Ad : {QStringLiteral("Yardim1_SP"), QStringLiteral("Hakkinda1_SP"), WebAdi,
                              QStringLiteral("Kapat1_SP"), QStringLiteral("Irtibat1_SP"), QStringLiteral("KlasikMenu1_SP")})
      if (TJvSpeedItem *I = Ad.isEmpty() ? nullptr : SpeedBar1->FindItem(Ad)) {
        // Sira advances only for buttons that were found, so a missing one leaves no gap. With a
        // BtnWidth of 60 the buttons start at 4, 64 and 124.
        I->SetPosition(Sira++ * SpeedBar1->BtnWidth + 4, 4);
        I->SetVisible(true);
      }
    try {
      // Once this succeeds, the next fill finds a stored layout and takes the other branch. After
      // a failure the default row is simply built again.
      SpeedBar1->SaveLayout();
      if (FormStorage1->AppStorage())
        FormStorage1->AppStorage()->Flush();
    } catch (...) {
    }
  }
  SpeedBar1->InitSkinComponents();
}
