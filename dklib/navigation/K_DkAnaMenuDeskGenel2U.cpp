/*
 * Gives a desktop of shortcut icons its menus and panels: adding commands and folders, opening a
 * folder, naming it, and setting icon size, font size and colour. The constructor builds the
 * controls once; the folder and settings panels are shown through the shared DkPopup1, while the
 * add window gets its own form at first use. Pnt, the screen point of the last desktop menu, and
 * PopupItem, the icon being worked on, carry state between the steps, so PopupMenu1Popup and
 * PopupMenuItemPopup must run before the click handlers that read them. Lists of commands hold
 * component names in Qt::UserRole, which are looked up again when a command is used.
 */
#include "dklib/navigation/K_DkAnaMenuDeskGenel2U.h"

#include "dklib/controls/DkPopupU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/navigation/DKAnaMenuDesktop2.h"

#include "platform/db/MemData.h"
#include "platform/rtl/Classes.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/vcl/Timer.h"

#include <QGuiApplication>
#include <QColorDialog>
#include <QDrag>
#include <QSlider>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainterPath>
#include <QPolygon>
#include <QRegion>
#include <QScreen>

namespace DkAnaMenuDeskGenel2U {

// Entries appear in the order of the calls, since each one is added at the end. A caption of "-"
// makes a separator line.
TMenuItem *Oge(TComponent *AOwner, TMenuItem *AParent, const char *AName, const char *ACaption) {
  auto *M = new TMenuItem(AOwner);
  M->SetName(QString::fromLatin1(AName));
  M->SetCaption(QString::fromUtf8(ACaption));
  AParent->Add(M);
  return M;
}

// The comparison form of a search text: upper-cased, blanks removed.
QString KarsilastirmaMetni(const QString &AText) {
  // Typed text and stored captions both pass through here, so case and blanks do not affect the
  // match: "ab c" becomes "ABC" and is found in "ABC-(D)".
  QString S = TDkGenelCmp::DkUpperCase(AText);
  S.remove(QLatin1Char(' '));
  return S;
}

// Enter in a box acts as the given button.
class TEnterFiltre : public QObject {
public:
  // The parent owns the filter, so the filters made with new below need no delete and live as long
  // as the form.
  TEnterFiltre(QObject *AParent, std::function<void()> AProc) : QObject(AParent), FProc(std::move(AProc)) {}
  bool eventFilter(QObject *, QEvent *AEvent) override {
    if (AEvent->type() == QEvent::KeyPress) {
      const int K = static_cast<QKeyEvent *>(AEvent)->key();
      if (K == Qt::Key_Return || K == Qt::Key_Enter) {
        FProc();
        // Returning true consumes the key, so the box itself does not react to Enter as well.
        return true;
      }
    }
    return false;
  }

private:
  std::function<void()> FProc;
};

// A key of a box acts as the given routine.
class TTusFiltre : public QObject {
public:
  TTusFiltre(QObject *AParent, int AKey, std::function<void()> AProc)
      : QObject(AParent), FKey(AKey), FProc(std::move(AProc)) {}
  // Other keys return false and so reach the next filter. The folder list depends on this, because
  // it carries both this filter and the Enter filter.
  bool eventFilter(QObject *, QEvent *AEvent) override {
    if (AEvent->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(AEvent)->key() == FKey) {
      FProc();
      return true;
    }
    return false;
  }

private:
  int FKey;
  std::function<void()> FProc;
};

// A drag from the folder contents: the entry's member name travels to the desktop.
class TKlasorSurukle : public QObject {
public:
  TKlasorSurukle(QListWidget *AList) : QObject(AList), FList(AList) {}
  bool eventFilter(QObject *, QEvent *AEvent) override {
    if (AEvent->type() == QEvent::MouseButtonPress) {
      auto *E = static_cast<QMouseEvent *>(AEvent);
      // The point (-1, -1) means that no drag is armed. A press with another button sets it too,
      // so only the left button can start a drag.
      FBasla = E->button() == Qt::LeftButton ? E->position().toPoint() : QPoint(-1, -1);
    } else if (AEvent->type() == QEvent::MouseMove && FBasla != QPoint(-1, -1)) {
      auto *E = static_cast<QMouseEvent *>(AEvent);
      // The press was passed on to the list, which has made the pressed entry current by now. The
      // drag needs more than 2 pixels of travel: from (10, 10), a move to (11, 11) counts 2 and
      // does nothing, while (12, 11) counts 3 and starts it.
      if ((E->position().toPoint() - FBasla).manhattanLength() > 2 && FList->currentItem()) {
        // Disarmed before exec, which runs its own event loop, so later moves cannot start a
        // second drag from the same press.
        FBasla = QPoint(-1, -1);
        auto *D = new QMimeData;
        D->setData(QString::fromLatin1(TDKAnaMenuDesktop2::KlasorMime),
                   FList->currentItem()->data(Qt::UserRole).toString().toUtf8());
        auto *Drag = new QDrag(FList);
        // The drag object takes ownership of the mime data, and Qt deletes the drag object itself
        // once it has finished.
        Drag->setMimeData(D);
        Drag->setPixmap(FList->currentItem()->icon().pixmap(32, 32));
        Drag->exec(Qt::MoveAction);
        return true;
      }
    }
    return false;
  }

private:
  QListWidget *FList;
  QPoint FBasla{-1, -1};
};

} // namespace DkAnaMenuDeskGenel2U

using namespace DkAnaMenuDeskGenel2U;
using DKAnaMenuDesktop2U::IsaretKaldir;

// The form has no owner, so its creator has to free it. FDesktop is a plain pointer that the
// handlers use without a test, so the desktop must not be null and must outlive the form's use.
TK_DkAnaMenuDeskGenel2F::TK_DkAnaMenuDeskGenel2F(TDKAnaMenuDesktop2 *ADesktop) : TForm(nullptr), FDesktop(ADesktop) {
  SetName(QStringLiteral("K_DkAnaMenuDeskGenel2F"));

  // 1. The desktop's popup menu and every icon's popup menu.
  PopupMenu1 = new TPopupMenu(this);
  PopupMenu1->SetName(QStringLiteral("PopupMenu1"));
  YeniKisayolEkle1 = Oge(this, PopupMenu1->Items(), "YeniKisayolEkle1", "Yeni Kısayol Ekle");
  Oge(this, PopupMenu1->Items(), "N2", "-");
  Y1 = Oge(this, PopupMenu1->Items(), "Y1", "Yeni Grup Ekle");
  Oge(this, PopupMenu1->Items(), "N4", "-");
  N5 = Oge(this, PopupMenu1->Items(), "N5", "Ayarlar");
  YeniKisayolEkle1->OnClick = [this](TObject *) { YeniKisayolEkle1Click(); };
  Y1->OnClick = [this](TObject *) { Y1Click(); };
  N5->OnClick = [this](TObject *) { N5Click(); };
  PopupMenuItem = new TPopupMenu(this);
  PopupMenuItem->SetName(QStringLiteral("PopupMenuItem"));
  A1 = Oge(this, PopupMenuItem->Items(), "A1", "Aç");
  Oge(this, PopupMenuItem->Items(), "N3", "-");
  S1 = Oge(this, PopupMenuItem->Items(), "S1", "Kaldır");
  // This separator is kept in a member because PopupMenuItemPopup hides it together with
  // "Özellikler" for icons that are not folders.
  N1 = Oge(this, PopupMenuItem->Items(), "N1", "-");
  KlasorSecenekler = Oge(this, PopupMenuItem->Items(), "KlasorSecenekler", "Özellikler");
  A1->OnClick = [this](TObject *) {
    // The command runs through the menu item's own handler with the item as sender, just as if it
    // had been chosen in the main menu.
    if (PopupItem && PopupItem->MenuItem() && PopupItem->MenuItem()->OnClick)
      PopupItem->MenuItem()->OnClick(PopupItem->MenuItem());
  };
  S1->OnClick = [this](TObject *) { FDesktop->DeleteShortCut(PopupItem, true); };
  KlasorSecenekler->OnClick = [this](TObject *) { KlasorSeceneklerClick(); };

  // 2. The "Yeni Kısayol" window's body.
  PanelMENU = new TPanel(this);
  PanelMENU->SetName(QStringLiteral("PanelMENU"));
  PanelMENU->SetCaption(QString());
  PanelMENU->SetBevelOuter(bvNone);
  PanelMENU->SetBounds(0, 0, 330, 273);
  auto *Panel2 = new TPanel(this);
  Panel2->SetName(QStringLiteral("Panel2"));
  Panel2->SetParent(PanelMENU);
  Panel2->SetAlign(alTop);
  Panel2->SetHeight(28);
  Panel2->SetCaption(QString());
  EditLOCATE = new TEdit(this);
  EditLOCATE->SetName(QStringLiteral("EditLOCATE"));
  EditLOCATE->SetParent(Panel2);
  EditLOCATE->SetAlign(alClient);
  EditLOCATE->SetTextHint(QStringLiteral("Arama"));
  auto *GridPanel1 = new TPanel(this);
  GridPanel1->SetName(QStringLiteral("GridPanel1"));
  GridPanel1->SetParent(PanelMENU);
  GridPanel1->SetAlign(alBottom);
  GridPanel1->SetHeight(41);
  GridPanel1->SetCaption(QString());
  sBitBtn1 = new TButton(this);
  sBitBtn1->SetName(QStringLiteral("sBitBtn1"));
  sBitBtn1->SetParent(GridPanel1);
  sBitBtn1->SetAlign(alLeft);
  sBitBtn1->SetWidth(165);
  sBitBtn1->SetCaption(QStringLiteral("Ekle"));
  sBitBtn1->OnClick = [this](TObject *) { sBitBtn1Click(); };
  sBitBtn2 = new TButton(this);
  sBitBtn2->SetName(QStringLiteral("sBitBtn2"));
  sBitBtn2->SetParent(GridPanel1);
  sBitBtn2->SetAlign(alClient);
  sBitBtn2->SetCaption(QStringLiteral("Kapat"));
  sBitBtn2->OnClick = [this](TObject *) {
    if (FormMenuEkleme)
      FormMenuEkleme->Close();
  };
  JvImageListBox1 = new TListBox(this);
  JvImageListBox1->SetName(QStringLiteral("JvImageListBox1"));
  JvImageListBox1->SetParent(PanelMENU);
  JvImageListBox1->SetAlign(alClient);
  JvImageListBox1->setIconSize(QSize(32, 32));
  JvImageListBox1->OnDblClick = [this](TObject *) { sBitBtn1Click(); };
  EditLOCATE->installEventFilter(new TEnterFiltre(this, [this] { sBitBtn1Click(); }));
  JvImageListBox1->installEventFilter(new TEnterFiltre(this, [this] { sBitBtn1Click(); }));

  MainMenuT = new TADMemTable(this);
  MainMenuT->SetName(QStringLiteral("MainMenuT"));
  MainMenuT->FieldDefs().Add(QStringLiteral("MenuName"), ftWideString, 60);
  MainMenuT->FieldDefs().Add(QStringLiteral("MenuCaption"), ftWideString, 60);
  MainMenuT->FieldDefs().Add(QStringLiteral("MenuCaption_UP"), ftWideString, 60);
  MainMenuT->FieldDefs().Add(QStringLiteral("IMAGEINDEX"), ftInteger);
  // The filter reads EdiTextUP whenever a record is tested, so the text can change without setting
  // the handler again. An empty text is contained in every caption and accepts all rows.
  MainMenuT->OnFilterRecord = [this](TDataSet *D, bool &Accept) {
    Accept = D->FieldByName(QStringLiteral("MenuCaption_UP"))->AsString().contains(EdiTextUP);
  };
  Timer1 = new TTimer(this);
  Timer1->SetName(QStringLiteral("Timer1"));
  Timer1->SetInterval(200);
  Timer1->SetEnabled(false);
  Timer1->SetOnTimer([this](TObject *) { Timer1Timer(); });
  EditLOCATE->OnChange = [this](TObject *) {
    EdiTextUP = KarsilastirmaMetni(EditLOCATE->Text());
    // A running timer is not restarted, so typing cannot postpone the refresh. Keys at 0, 80 and
    // 160 ms lead to one refresh at about 200 ms, which uses the text of all three.
    if (!Timer1->Enabled())
      Timer1->SetEnabled(true);
  };

  // 3. The folder contents and the folder properties.
  DkPopup1 = new TDkPopup(this);
  DkPopup1->SetName(QStringLiteral("DkPopup1"));
  DkPopup1->OnPopupCreate = [this](TObject *Sender) { DkPopup1PopupCreate(Sender); };
  PanelFolder = new TPanel(this);
  PanelFolder->SetName(QStringLiteral("PanelFolder"));
  PanelFolder->SetCaption(QString());
  PanelFolder->SetBounds(0, 0, 320, 250);
  PanelFolder->setStyleSheet(QStringLiteral("background-color: #B4CEEB;"));
  LabelKlasorBos = new TLabel(this);
  LabelKlasorBos->SetName(QStringLiteral("LabelKlasorBos"));
  LabelKlasorBos->SetParent(PanelFolder);
  LabelKlasorBos->SetAlign(alClient);
  LabelKlasorBos->SetCaption(QStringLiteral("Klasör Boş"));
  LabelKlasorBos->setAlignment(Qt::AlignCenter);
  LabelKlasorBos->SetVisible(false);
  EasyListview1 = new TListBox(this);
  EasyListview1->SetName(QStringLiteral("EasyListview1"));
  EasyListview1->SetParent(PanelFolder);
  EasyListview1->SetAlign(alClient);
  EasyListview1->setViewMode(QListView::IconMode);
  EasyListview1->setIconSize(QSize(32, 32));
  EasyListview1->setGridSize(QSize(96, 72));
  EasyListview1->setWordWrap(true);
  EasyListview1->OnDblClick = [this](TObject *) { EasyListviewCalistir(); };
  EasyListview1->installEventFilter(new TEnterFiltre(this, [this] { EasyListviewCalistir(); }));
  // Mouse events of a list view arrive at its viewport and key events at the list itself, which is
  // why the drag filter sits here and the key filters sit on the list.
  EasyListview1->viewport()->installEventFilter(new TKlasorSurukle(EasyListview1));
  PopupMenuFolderItem = new TPopupMenu(this);
  PopupMenuFolderItem->SetName(QStringLiteral("PopupMenuFolderItem"));
  S2 = Oge(this, PopupMenuFolderItem->Items(), "S2", "Kaldır");
  S2->OnClick = [this](TObject *) { S2Click(); };
  EasyListview1->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(EasyListview1, &QWidget::customContextMenuRequested, this, [this](const QPoint &P) {
    // The signal of a scrolling view gives the point in viewport coordinates, so the viewport has
    // to do the mapping to the screen.
    const QPoint G = EasyListview1->viewport()->mapToGlobal(P);
    PopupMenuFolderItem->Popup(G.x(), G.y());
  });
  EasyListview1->installEventFilter(new TTusFiltre(this, Qt::Key_Delete, [this] { S2Click(); }));

  PanelFolderSettings = new TPanel(this);
  PanelFolderSettings->SetName(QStringLiteral("PanelFolderSettings"));
  PanelFolderSettings->SetCaption(QString());
  PanelFolderSettings->SetBounds(0, 0, 345, 401);
  auto *sLabel1 = new TLabel(this);
  sLabel1->SetName(QStringLiteral("sLabel1"));
  sLabel1->SetParent(PanelFolderSettings);
  sLabel1->SetBounds(10, 8, 200, 18);
  sLabel1->SetCaption(QStringLiteral("Klasör Adı"));
  EditKlasorAdi = new TEdit(this);
  EditKlasorAdi->SetName(QStringLiteral("EditKlasorAdi"));
  EditKlasorAdi->SetParent(PanelFolderSettings);
  EditKlasorAdi->SetBounds(10, 28, 325, 26);
  EditKlasorAdi->installEventFilter(new TEnterFiltre(this, [this] { sBitBtn3Click(); }));
  auto *sLabel2 = new TLabel(this);
  sLabel2->SetName(QStringLiteral("sLabel2"));
  sLabel2->SetParent(PanelFolderSettings);
  sLabel2->SetBounds(10, 62, 200, 18);
  sLabel2->SetCaption(QStringLiteral("Klasör Simgesi"));
  ListViewFolderIconList = new TListBox(this);
  ListViewFolderIconList->SetName(QStringLiteral("ListViewFolderIconList"));
  ListViewFolderIconList->SetParent(PanelFolderSettings);
  ListViewFolderIconList->SetBounds(10, 82, 325, 250);
  ListViewFolderIconList->setViewMode(QListView::IconMode);
  ListViewFolderIconList->setIconSize(QSize(32, 32));
  ListViewFolderIconList->OnDblClick = [this](TObject *) { sBitBtn3Click(); };
  sSpeedButton1 = new TButton(this);
  sSpeedButton1->SetName(QStringLiteral("sSpeedButton1"));
  sSpeedButton1->SetParent(PanelFolderSettings);
  sSpeedButton1->SetBounds(235, 345, 100, 40);
  sSpeedButton1->SetCaption(QStringLiteral("Tamam"));
  sSpeedButton1->OnClick = [this](TObject *) { sBitBtn3Click(); };
  // 4. The size and colour settings.
  PanelSimgeSize = new TPanel(this);
  PanelSimgeSize->SetName(QStringLiteral("PanelSimgeSize"));
  PanelSimgeSize->SetCaption(QString());
  PanelSimgeSize->SetBounds(0, 0, 314, 161);
  // Builds one titled slider and returns it. The group box is the slider's parent and therefore
  // frees it.
  auto Grup = [this](const char *AName, const char *ACaption, int ATop, int AMin, int AMax) {
    auto *B = new TGroupBox(this);
    B->SetName(QString::fromLatin1(AName));
    B->SetParent(PanelSimgeSize);
    B->SetBounds(8, ATop, 298, 50);
    B->SetCaption(QString::fromUtf8(ACaption));
    auto *T = new QSlider(Qt::Horizontal, B);
    // The range must be set before the connect. A new slider stands at 0, so a range of 70 to 140
    // moves it to 70 and emits valueChanged; a connected handler would then read the second slider
    // before it exists and save the settings.
    T->setRange(AMin, AMax);
    T->setGeometry(10, 20, 278, 24);
    QObject::connect(T, &QSlider::valueChanged, this, [this] { TrackBarItemSizeUserChange(); });
    return T;
  };
  TrackBarItemSize = Grup("sGroupBox1", "Simge Boyutu", 4, 70, 140);
  TrackBarItemSize->setObjectName(QStringLiteral("TrackBarItemSize"));
  TrackBarFontSize = Grup("sGroupBox2", "Yazı Boyutu", 58, 8, 40);
  TrackBarFontSize->setObjectName(QStringLiteral("TrackBarFontSize"));
  ColorSelectFontColor = new TButton(this);
  ColorSelectFontColor->SetName(QStringLiteral("ColorSelectFontColor"));
  ColorSelectFontColor->SetParent(PanelSimgeSize);
  ColorSelectFontColor->SetBounds(8, 116, 298, 36);
  ColorSelectFontColor->SetCaption(QStringLiteral("Yazı Rengi"));
  ColorSelectFontColor->OnClick = [this](TObject *) {
    // The colour choice keeps the popup open.
    DkPopup1->NotClosePopup = true;
    // RenkSec, when set, replaces the standard colour dialog and gets the same parent and starting
    // colour.
    const QColor C = RenkSec ? RenkSec(PanelSimgeSize, FDesktop->FontColor)
                             : QColorDialog::getColor(FDesktop->FontColor, PanelSimgeSize);
    DkPopup1->NotClosePopup = false;
    // A cancelled dialog returns an invalid colour, which leaves the current one in place. A valid
    // one is stored first, because the routine called next repaints the icons and saves.
    if (C.isValid()) {
      FDesktop->FontColor = C;
      TrackBarItemSizeUserChange();
    }
  };
  BeginLoading();
  EndLoading();
}

// The panel's current width and height take part in the placing, so a panel must have its final
// size before it is shown.
void TK_DkAnaMenuDeskGenel2F::PanelGoster(TPanel *APanel, const QPoint &APoint) {
  DkPopup1->ShowPopup(APanel, DkPopup1->PositionTasmaAyarla(APoint, QSize(APanel->Width(), APanel->Height())));
}

void TK_DkAnaMenuDeskGenel2F::DkPopup1PopupCreate(TObject *Sender) {
  auto *W = dynamic_cast<TPopupForm *>(Sender);
  TControl *C = DkPopup1->PopupControl();
  if (!W || !C)
    return;
  // The window's client area is the panel's size.
  const double Kose = C == PanelSimgeSize ? 10 : 20;
  // Kose is the corner's diameter and is halved for the radius: the size settings get 5 pixel
  // corners and the other panels 10.
  QPainterPath Yol;
  Yol.addRoundedRect(QRectF(0, 0, C->Width(), C->Height()), Kose / 2, Kose / 2);
  W->setMask(QRegion(Yol.toFillPolygon().toPolygon()));
  QPalette Pal = W->palette();
  Pal.setColor(QPalette::Window, Qt::white);
  W->setPalette(Pal);
  // An opacity of 230 out of 255 is about 0.9, so the desktop shows through slightly.
  W->setWindowOpacity(230.0 / 255.0);
}

// Both sliders are loaded silently, because their shared handler copies both values back to the
// desktop and saves. With the desktop at 100 and 12 and the sliders still at 70 and 8, a signal
// from the first setValue would overwrite the font size 12 with 8 before the second setValue reads
// it.
void TK_DkAnaMenuDeskGenel2F::N5Click() {
  TrackBarItemSize->blockSignals(true);
  TrackBarFontSize->blockSignals(true);
  TrackBarItemSize->setValue(FDesktop->FItem_Height);
  TrackBarFontSize->setValue(FDesktop->FontSize);
  TrackBarItemSize->blockSignals(false);
  TrackBarFontSize->blockSignals(false);
  PanelGoster(PanelSimgeSize, Pnt);
}

void TK_DkAnaMenuDeskGenel2F::TrackBarItemSizeUserChange() {
  // Every change resizes the icons and is written at once.
  FDesktop->FItem_Width = FDesktop->FItem_Height = TrackBarItemSize->value();
  FDesktop->FontSize = TrackBarFontSize->value();
  // The new sizes must be in the desktop's fields before this call. Width and height come from the
  // same slider, so icons stay square.
  FDesktop->RefreshSize();
  FDesktop->update();
  for (int I = 0; I < FDesktop->ItemCount(); ++I)
    FDesktop->Item(I)->update();
  FDesktop->SaveSetting();
}

TK_DkAnaMenuDeskGenel2F::~TK_DkAnaMenuDeskGenel2F() = default;

// Without a DkGenel the text is returned untranslated.
QString TK_DkAnaMenuDeskGenel2F::Tr(const QString &AText) const {
  return FDesktop->DkGenel() ? FDesktop->DkGenel()->_(AText) : AText;
}

// The point is kept in screen coordinates, because PanelGoster needs those; the routines that add
// icons convert it to the desktop's own.
void TK_DkAnaMenuDeskGenel2F::PopupMenu1Popup(const QPoint &AScreen) { Pnt = AScreen; }

// A null icon is allowed: it clears PopupItem and hides the folder entries, and the handlers that
// read PopupItem directly test it first.
void TK_DkAnaMenuDeskGenel2F::PopupMenuItemPopup(TDKAnaMenuDesktopItem *AItem) {
  PopupItem = AItem;
  if (AItem)
    AItem->setFocus(Qt::PopupFocusReason);
  const bool Klasor = AItem && AItem->ItemType() == itFolder;
  N1->SetVisible(Klasor);
  KlasorSecenekler->SetVisible(Klasor);
}

void TK_DkAnaMenuDeskGenel2F::YeniKisayolEkle1Click() {
  // 1. An empty search and an empty table, filter text " 1=1" and filtering off.
  EditLOCATE->blockSignals(true);
  EditLOCATE->SetText(QString());
  EditLOCATE->blockSignals(false);
  // Cleared by hand because the edit's signals were blocked: the silent clear neither updates this
  // text nor starts the search timer.
  EdiTextUP.clear();
  if (!MainMenuT->Active())
    MainMenuT->CreateDataSet();
  MainMenuT->EmptyDataSet();
  MainMenuT->SetFiltered(false);
  MainMenuT->Filter = QStringLiteral(" 1=1");
  MainMenuT->DisableControls();
  // 2. Every reachable command with a click handler not yet on the desktop or in a folder.
  TMainMenu *Menu = FDesktop->Dk_MainMenu();
  // Walks the menu depth first. ATop is null only on the first level, where each item becomes its
  // own heading; below that the heading is passed down unchanged. A command Note under File > New
  // is therefore listed as "Note - (File)".
  std::function<void(TMenuItem *, TMenuItem *)> Gez = [&](TMenuItem *AParent, TMenuItem *ATop) {
    for (int I = 0; I < AParent->Count(); ++I) {
      TMenuItem *M = AParent->Items(I);
      TMenuItem *Top = ATop ? ATop : M;
      // An item counts as visible only if all its parents are visible too, since a hidden submenu
      // puts its commands out of reach.
      bool Gorunur = M->Visible();
      for (TMenuItem *P = M->Parent(); Gorunur && P; P = P->Parent())
        Gorunur = P->Visible();
      if (Gorunur && M->OnClick && !M->IsLine() && !FDesktop->FindItem(M->Name()) &&
          FDesktop->FFolderItemList->IndexOfName(M->Name()) < 0) {
        // Both captions are filled in by a single arg call, so a "%2" inside the first caption is
        // not taken for a placeholder.
        const QString Caption =
            IsaretKaldir(QStringLiteral("%1 - (%2)").arg(M->Caption(), Top->Caption()));
        MainMenuT->Append();
        MainMenuT->FieldByName(QStringLiteral("MenuName"))->SetAsString(M->Name());
        MainMenuT->FieldByName(QStringLiteral("MenuCaption"))->SetAsString(Caption);
        MainMenuT->FieldByName(QStringLiteral("MenuCaption_UP"))->SetAsString(KarsilastirmaMetni(Caption));
        MainMenuT->FieldByName(QStringLiteral("IMAGEINDEX"))->SetAsInteger(M->ImageIndex());
        MainMenuT->Post();
      }
      // The descent is unconditional, because an item without a handler of its own, such as a
      // submenu heading, can still hold commands that qualify.
      Gez(M, Top);
    }
  };
  if (Menu)
    Gez(Menu->Items(), nullptr);
  // 3. Sorted by caption, case-blind.
  MainMenuT->SetIndexFieldNames(QStringLiteral("MenuCaption:N"));
  MainMenuT->First();
  MainMenuT->EnableControls();
  ListeDoldur();
  // 4. The window, made once, always at the middle of the screen.
  if (!FormMenuEkleme) {
    // The window is made once and reused, and PanelMENU moves into it for good. Later calls only
    // refill the list, place the window and show it.
    FormMenuEkleme = new TForm(this);
    FormMenuEkleme->SetName(QStringLiteral("FormMenuEkleme"));
    FormMenuEkleme->SetFormStyle(fsStayOnTop);
    FormMenuEkleme->SetCaption(Tr(QStringLiteral("Yeni Kısayol")));
    PanelMENU->SetParent(FormMenuEkleme);
    PanelMENU->SetAlign(alClient);
  }
  const QRect S = QGuiApplication::primaryScreen()->geometry();
  // On a 1920 by 1080 screen the top left corner lands at 785, 340.
  FormMenuEkleme->SetBounds(qRound(S.width() / 2.0) - 175, qRound(S.height() / 2.0) - 200, 400, 350);
  FormMenuEkleme->Show();
}

void TK_DkAnaMenuDeskGenel2F::ListeDoldur() {
  JvImageListBox1->clear();
  TImageList *L = FDesktop->Dk_ImageList();
  QList<QPair<QString, int>> Satirlar;
  for (MainMenuT->First(); !MainMenuT->Eof(); MainMenuT->Next()) {
    auto *I = new QListWidgetItem(MainMenuT->FieldByName(QStringLiteral("MenuCaption"))->AsString());
    const int Resim = MainMenuT->FieldByName(QStringLiteral("IMAGEINDEX"))->AsInteger();
    // An index outside the image list, such as -1, leaves the row without an icon.
    if (L && Resim >= 0 && Resim < L->Count())
      I->setIcon(L->GetIcon(Resim));
    // The name travels with the row, so finding the command does not depend on the row's position,
    // which the sort below can change.
    I->setData(Qt::UserRole, MainMenuT->FieldByName(QStringLiteral("MenuName"))->AsString());
    JvImageListBox1->addItem(I);
  }
  JvImageListBox1->sortItems();
  // With the first row selected, Enter in the search box adds the best placed match at once.
  if (JvImageListBox1->count() > 0)
    JvImageListBox1->setCurrentRow(0);
}

void TK_DkAnaMenuDeskGenel2F::Timer1Timer() {
  // Stopping the timer makes it fire once per burst of typing; the next change of the text starts
  // it again.
  Timer1->SetEnabled(false);
  // The filter goes off and on again so that the rows are tested against the new EdiTextUP. With a
  // blank text it stays off and the full list returns.
  MainMenuT->SetFiltered(false);
  MainMenuT->Filter = QStringLiteral(" 1=1");
  if (!EdiTextUP.trimmed().isEmpty())
    MainMenuT->SetFiltered(true);
  ListeDoldur();
}

void TK_DkAnaMenuDeskGenel2F::sBitBtn1Click() {
  QListWidgetItem *I = JvImageListBox1->currentItem();
  TMainMenu *Menu = FDesktop->Dk_MainMenu();
  if (!I || !Menu || !Menu->Owner())
    return;
  // The command is looked up by name at the moment of the click. If the menu's owner no longer has
  // such an item, nothing is added.
  auto *M = dynamic_cast<TMenuItem *>(Menu->Owner()->FindComponent(I->data(Qt::UserRole).toString()));
  if (M) {
    // The icon is placed where the desktop's menu was opened, not where the mouse is now. Several
    // commands added from one opening therefore pass the same point.
    const QPoint P = FDesktop->mapFromGlobal(Pnt);
    FDesktop->AddShortCut(M, P.x(), P.y(), itMenuItem);
  }
}

void TK_DkAnaMenuDeskGenel2F::Y1Click() {
  const QPoint P = FDesktop->mapFromGlobal(Pnt);
  TDKAnaMenuDesktopItem *K = FDesktop->KlasorOlustur(QString(), Tr(QStringLiteral("Yeni Grup")), P.x(), P.y(), 53);
  // Set by hand, since the icon's popup menu was not used here; the properties panel and its
  // "Tamam" button both work on PopupItem.
  PopupItem = K;
  K->setFocus(Qt::OtherFocusReason);
  KlasorSeceneklerClick();
}

void TK_DkAnaMenuDeskGenel2F::KlasorSeceneklerClick() {
  TDKAnaMenuDesktopItem *K = PopupItem;
  if (!K || K->ItemType() != itFolder)
    return;
  EditKlasorAdi->SetText(K->Caption);
  ListViewFolderIconList->clear();
  TImageList *L = FDesktop->FolderImages();
  for (int I = 0; L && I < L->Count(); ++I) {
    auto *W = new QListWidgetItem(L->GetIcon(I), QString());
    ListViewFolderIconList->addItem(W);
  }
  // A folder without a chosen icon has index -1, which leaves no row current, and sBitBtn3Click
  // turns that back into -1.
  ListViewFolderIconList->setCurrentRow(K->FolderIconIndex);
  // All panels share one popup, so the one that is open must close before this panel is shown.
  DkPopup1->ClosePopup();
  PanelGoster(PanelFolderSettings, K->mapToGlobal(QPoint(0, K->height() + 2)));
}

void TK_DkAnaMenuDeskGenel2F::sBitBtn3Click() {
  TDKAnaMenuDesktopItem *K = PopupItem;
  if (!K)
    return;
  // A blank name is ignored and the folder keeps its old one.
  if (!EditKlasorAdi->Text().trimmed().isEmpty())
    K->Caption = EditKlasorAdi->Text();
  // A row can be current without being selected, so both are tested. Otherwise -1 is stored,
  // meaning no chosen icon.
  K->FolderIconIndex = ListViewFolderIconList->currentItem() && ListViewFolderIconList->currentItem()->isSelected()
                           ? ListViewFolderIconList->currentRow()
                           : -1;
  K->update();
  K->setFocus(Qt::OtherFocusReason);
  DkPopup1->ClosePopup();
}

void TK_DkAnaMenuDeskGenel2F::FolderOnClick() {
  // 1. The folder is the focused icon.
  TDKAnaMenuDesktopItem *K = FDesktop->SelectedItem();
  // The name of the folder's menu item identifies the folder, so an icon without one cannot be
  // opened.
  if (!K || !K->MenuItem())
    return;
  FKlasor = K;
  // 2. One entry per member that exists on the main form, visible and enabled.
  EasyListview1->clear();
  TComponent *Sahip = FDesktop->KomutSahibiAl();
  TImageList *L = FDesktop->Dk_ImageList();
  for (int I = 0; I < FDesktop->FFolderItemList->Count(); ++I) {
    // FFolderItemList holds pairs of command name and folder name for all folders together; this
    // keeps only the pairs of the opened folder.
    if (FDesktop->FFolderItemList->ValueFromIndex(I) != K->MenuItem()->Name())
      continue;
    const QString Ad = FDesktop->FFolderItemList->Names(I);
    auto *M = Sahip ? dynamic_cast<TMenuItem *>(Sahip->FindComponent(Ad)) : nullptr;
    // Skipped commands keep their pair in the list, so they appear again once they are visible and
    // enabled.
    if (!M || !M->Visible() || !M->Enabled())
      continue;
    auto *W = new QListWidgetItem(M->Caption());
    if (L && M->ImageIndex() >= 0 && M->ImageIndex() < L->Count())
      W->setIcon(L->GetIcon(M->ImageIndex()));
    W->setData(Qt::UserRole, Ad);
    EasyListview1->addItem(W);
  }
  if (EasyListview1->count() > 0)
    EasyListview1->setCurrentRow(0);
  // 3. "Klasör Boş" for a folder with nothing to show.
  LabelKlasorBos->SetVisible(EasyListview1->count() == 0);
  // The label and the list both fill the panel, so exactly one of them may be visible.
  EasyListview1->SetVisible(EasyListview1->count() > 0);
  PanelGoster(PanelFolder, K->mapToGlobal(QPoint(0, K->height() + 2)));
}

void TK_DkAnaMenuDeskGenel2F::EasyListviewCalistir() {
  QListWidgetItem *W = EasyListview1->currentItem();
  TComponent *Sahip = FDesktop->KomutSahibiAl();
  if (!W || !Sahip)
    return;
  auto *M = dynamic_cast<TMenuItem *>(Sahip->FindComponent(W->data(Qt::UserRole).toString()));
  // The handler is called directly, and nothing here closes the popup.
  if (M && M->OnClick)
    M->OnClick(M);
}

void TK_DkAnaMenuDeskGenel2F::S2Click() {
  QListWidgetItem *W = EasyListview1->currentItem();
  TDkGenelCmp *G = FDesktop->DkGenel();
  // Delete also works from the keyboard, where an entry may be current but not selected; such an
  // entry is left alone.
  if (!W || !W->isSelected() || !G)
    return;
  // The question keeps the popup open; No ends silently.
  DkPopup1->NotClosePopup = true;
  const int Cevap = G->MesajYESNO(Tr(QStringLiteral("Kısayol silinsin mi?")), MB_DEFBUTTON1, MB_ICONQUESTION);
  DkPopup1->NotClosePopup = false;
  if (Cevap != IDYES)
    return;
  // The name is copied before the next line deletes the entry that holds it.
  const QString Ad = W->data(Qt::UserRole).toString();
  // takeItem hands ownership of the entry to the caller, so it has to be deleted here.
  delete EasyListview1->takeItem(EasyListview1->row(W));
  // Removing the pair takes the command out of the folder, and YeniKisayolEkle1Click can offer it
  // again.
  const int Satir = FDesktop->FFolderItemList->IndexOfName(Ad);
  if (Satir >= 0)
    FDesktop->FFolderItemList->Delete(Satir);
}
