#pragma once
// TDkSmartTabs: a self-drawn tab bar of the open forms (IDkFormTabBar): slanted, overlapping
// tabs with gradients, pinned tabs at the left (narrow, image only, caption prefixed with
// PinnedStr), close crosses, an optional add button, a scrolling mode when the tabs no
// longer fit, a right-click list of all tabs, a hint with the full tab name and dragging to
// reorder. A tab keeps its form (not owned); a hook owned by the form keeps the tab in step
// (title, activation; the tab goes when the form is freed). A click on a tab brings its
// form to the front; the cross and a middle click ask the form to close (WM_CLOSE).
//
// TSmartTabsGeometry is the bar's layout and hit testing as plain arithmetic on its fields
// (widths, pinned block, scrolling viewport, tab outlines, close crosses, add button).
#include "dklib/core/general/DkGenelU.h"

#include "platform/ui/Controls.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/ImgList.h"

#include <QImage>
#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>

class TDkPopup;
class TEdit;
class TF_SmartTabsF;
class TForm;
class TMainMenu;
class TMenuItem;
class QPainter;
class TPopupMenu;
struct TWMKey;

// The fixed widths of the bar's tabs (overlap included).
constexpr int SmartTabMinWidth = 100, SmartTabMaxWidth = 150, SmartTabPinnedWidth = 49;

struct TSmartTabsGeometry {
  // Settings and the bar's state.
  int TabAreaWidth = 150; // the bar's width less the search box
  int Height = 28;        // the control's height
  int ClientHeight = 28;
  int TabOffset = 0;
  int TabOffsetTop = 2;
  int TabOverLap = 20;
  bool ShowButton = false;
  bool ShowClose = true;
  bool AutoHideClose = false;
  int MinCloseWidth = 100;
  int Count = 0;
  int PinnedCount = 0; // pinned tabs in the list (they lead it)
  int ActiveTab = 0;
  int ClsBtnX = 0;

  // Results of the layout.
  int PinnedTabs = 0;
  int TabWidth = 0;
  int BmPWidth = 0;
  int BmTwidth = 0;
  bool ScrollMode = false;
  int ScrollOff = 0;
  QPoint ScrollView;
  int ScrollTabs = 0;
  int ScrollMax = 0;
  QRect BmTabs;
  int TabsHeight() const { return ClientHeight - TabOffsetTop - 1; }
  int PT() const { return PinnedTabs * (SmartTabPinnedWidth - TabOverLap); }
  int Step() const { return TabWidth - TabOverLap; }

  // The layout: tab width, pinned block, scrolling mode and viewport.
  void CalcLayout();
  // Left edge and width of a tab in the normal mode (the pinned block in both modes).
  int TabLeft(int AIndex) const;
  int TabWidthOf(int AIndex) const { return AIndex < PinnedTabs ? SmartTabPinnedWidth : TabWidth; }
  // The ten-point outline of a tab at x with width w, top t, bottom row b.
  static QPolygon TabPolygon(int X, int W, int T, int B);
  // A tab's outline in the normal mode; in the scrolling mode an unpinned tab's in scroll
  // coordinates (bottom row: the control's height - 1).
  QPolygon NormalPolygon(int AIndex) const;
  QPolygon ScrollPolygon(int K) const;
  int ScrollX(int K) const { return K < 1 ? 0 : K * Step(); }
  // Even-odd rule.
  static bool PointInPolygon(const QPoint &P, const QPolygon &APoly);
  // The tab under a point (-1 none): where two tabs overlap the left one, unless the right
  // one is the active tab.
  int GetTabAtXY(int X, int Y) const;
  // The tab whose close cross is under the point (-1 none).
  int GetCloseTabAtXY(int X, int Y) const;
  // The close cross's rectangle of a tab whose right end is ARight.
  QRect CloseRect(int ARight) const;
  bool CloseCrossShown(int AIndex) const;
  bool InAddButton(int X, int Y) const;
  // Scroll areas (scrolling mode): 1 left, 2 right, 0 none.
  int ScrollArea(int X, int Y) const;
  // One scroll step of 25 pixels, kept within 0 .. ScrollMax.
  void ScrollStep(bool ALeft);
  void ScrollTabIntoView(int AIndex);
  void ClampScroll();
};

using TOnTabCloseEvent = std::function<void(TObject *Sender, int Index, bool &Close)>;
enum TabState { stNormal, stHot, stSelected };
// Called after each tab is drawn: the bar's picture, the tab's rectangle, caption, state and index.
using TOnCustomDrawEvent =
    std::function<void(TObject *Sender, QPainter &ACanvas, const QRect &ARect, const QString &AText, TabState AState, int AIndex)>;
using TOnGetImageIndexEvent = std::function<void(TObject *Sender, int Tab, int &Index)>;

class TDkSmartTabs : public QWidget, public TControl, public IDkFormTabBar {
  Q_OBJECT
  VCL_CONTROL_PROPERTIES
public:
  explicit TDkSmartTabs(TComponent *AOwner = nullptr);
  ~TDkSmartTabs() override;
  QString ClassName() const override { return QStringLiteral("TDkSmartTabs"); }

  // --- Tab list.
  void AddForm(TForm *AForm);
  void AddFormTab(TForm *AForm) override { AddForm(AForm); }
  int AddTab(const QString &ATab) { return AddObject(ATab, nullptr); }
  int AddObject(const QString &ATab, TObject *AObject);
  void InsertTab(int AIndex, const QString &ATab) { InsertObj(AIndex, ATab, nullptr); }
  void InsertObj(int AIndex, const QString &ATab, TObject *AObject);
  void DeleteTab(int AIndex);
  bool DeleteTab(TObject *AObject);
  int FindTabIndex(TObject *AObject) const;
  bool ReplaceTitle(const QString &ATitle, TObject *AObject);
  bool ActiveTabObj(TObject *AObject);
  QString GetTabName(int AIndex) const;
  void SetTabName(int AIndex, const QString &AName);
  bool TabPinned(int AIndex) const;
  void PinTab(int AIndex);
  void UnPinTab(int AIndex);
  int GetTabAtXY(int X, int Y);
  static int MaxWidth() { return SmartTabMaxWidth; }
  int Count() const { return static_cast<int>(FTabs.size()); }
  QStringList Tabs() const;
  TObject *TabObject(int AIndex) const;
  int ActiveTab() const { return FG.ActiveTab; }
  void SetActiveTab(int Value);
  void ActivateTabForm();
  void CloseTabForm(int Index, bool &Close);

  // --- Settings.
  QString PinnedStr() const { return FPinnedStr; }
  void SetPinnedStr(const QString &A) { FPinnedStr = A; update(); }
  bool ShowButton() const { return FG.ShowButton; }
  void SetShowButton(bool A) { FG.ShowButton = A; update(); }
  bool ShowClose() const { return FG.ShowClose; }
  void SetShowClose(bool A) { FG.ShowClose = A; update(); }
  bool AutoHideClose() const { return FG.AutoHideClose; }
  void SetAutoHideClose(bool A) { FG.AutoHideClose = A; update(); }
  int MinCloseWidth() const { return FG.MinCloseWidth; }
  void SetMinCloseWidth(int A) { FG.MinCloseWidth = A; update(); }
  bool ShowImages() const { return FShowImages; }
  void SetShowImages(bool A) { FShowImages = A; update(); }
  bool AutoHideImages() const { return FImageHide; }
  void SetAutoHideImages(bool A) { FImageHide = A; update(); }
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool A) { FTransparent = A; update(); }
  bool SeeThruTabs() const { return FSeeThruTabs; }
  void SetSeeThruTabs(bool A) { FSeeThruTabs = A; update(); }
  // A one-pixel outline round the captions.
  bool Outline() const { return FOutline; }
  void SetOutline(bool A) { FOutline = A; update(); }
  bool AllowTabDrag() const { return FCanDrag; }
  void SetAllowTabDrag(bool A) { FCanDrag = A; }
  // Captions drawn in the layout of the first generation's GDI+ text (to the client height - 5,
  // never outlined) instead of the plain text road.
  bool GdiPlusText() const { return FGdiPTExt; }
  void SetGdiPlusText(bool A) { FGdiPTExt = A; update(); }
  // Colours by state (outlines, tab fills, captions, caption outlines), the close cross and
  // the opacity (0..255) of the tab fills by state.
  TColor ColorBackground() const { return FColorBackground; }
  void SetColorBackground(TColor A) { FColorBackground = A; update(); }
  TColor ColorBrdActive() const { return FColorBrd[stSelected]; }
  void SetColorBrdActive(TColor A) { SetStateColour(FColorBrd, stSelected, A); }
  TColor ColorBrdHot() const { return FColorBrd[stHot]; }
  void SetColorBrdHot(TColor A) { SetStateColour(FColorBrd, stHot, A); }
  TColor ColorBrdInActive() const { return FColorBrd[stNormal]; }
  void SetColorBrdInActive(TColor A) { SetStateColour(FColorBrd, stNormal, A); }
  TColor ColorTabActive() const { return FColorTab[stSelected]; }
  void SetColorTabActive(TColor A) { SetStateColour(FColorTab, stSelected, A); }
  TColor ColorTabHot() const { return FColorTab[stHot]; }
  void SetColorTabHot(TColor A) { SetStateColour(FColorTab, stHot, A); }
  TColor ColorTabInActive() const { return FColorTab[stNormal]; }
  void SetColorTabInActive(TColor A) { SetStateColour(FColorTab, stNormal, A); }
  TColor ColorTxtActive() const { return FColorTxt[stSelected]; }
  void SetColorTxtActive(TColor A) { SetStateColour(FColorTxt, stSelected, A); }
  TColor ColorTxtHot() const { return FColorTxt[stHot]; }
  void SetColorTxtHot(TColor A) { SetStateColour(FColorTxt, stHot, A); }
  TColor ColorTxtInActive() const { return FColorTxt[stNormal]; }
  void SetColorTxtInActive(TColor A) { SetStateColour(FColorTxt, stNormal, A); }
  TColor ColorOutActive() const { return FColorOut[stSelected]; }
  void SetColorOutActive(TColor A) { SetStateColour(FColorOut, stSelected, A); }
  TColor ColorOutHot() const { return FColorOut[stHot]; }
  void SetColorOutHot(TColor A) { SetStateColour(FColorOut, stHot, A); }
  TColor ColorOutInActive() const { return FColorOut[stNormal]; }
  void SetColorOutInActive(TColor A) { SetStateColour(FColorOut, stNormal, A); }
  TColor CloseBtnColor() const { return FCloseBtnColor; }
  void SetCloseBtnColor(TColor A) { FCloseBtnColor = A; update(); }
  int LevelTabActive() const { return FLevel[stSelected]; }
  void SetLevelTabActive(int A) { SetLevel(stSelected, A); }
  int LevelTabHot() const { return FLevel[stHot]; }
  void SetLevelTabHot(int A) { SetLevel(stHot, A); }
  int LevelTabInActive() const { return FLevel[stNormal]; }
  void SetLevelTabInActive(int A) { SetLevel(stNormal, A); }
  TImageList *Images() const { return FImages; }
  void SetImages(TImageList *A) { FImages = A; update(); }

  TNotifyEvent OnAddClick;
  TOnTabCloseEvent OnCloseTab;
  TOnGetImageIndexEvent OnGetImageIndex;
  TNotifyEvent OnTabChange;
  TNotifyEvent OnClick;
  TOnCustomDrawEvent OnCustomDraw;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;

  // --- The menu search box at the right end (shown while Dk_AramaVisible and a menu is set):
  // 80 pixels idle, widening to 240 when entered; it lists the menu commands whose caption
  // holds the typed text or whose abbreviation (macro, else the initials) equals it.
  TEdit *Dk_AramaBtnEdit() const { return FAramaBtnEdit; }
  TMainMenu *Dk_MainMenu() const { return FMainMenu; }
  void SetDk_MainMenu(TMainMenu *AValue);
  bool Dk_AramaVisible() const { return FAramaVisible; }
  void SetDk_AramaVisible(bool AValue);
  void UpdateSearchVisibility();
  void SetSearchPlaceholder();
  // Loads "MainMenu_Macro.ini" of the core component's shortcut folder when it exists.
  void RefreshData();
  // True: start searching (widen); false: hide the results, go idle, focus back to the form.
  void AramaDurumAyarla(bool AEnable);
  // True: idle; false: searching.
  bool AramaDurum = true;
  QString ItemAbbreviation(TMenuItem *Item) const;
  TF_SmartTabsF *ResultForm() const { return FResultForm; }
  bool ResultsVisible() const;
  void HideResults();
  const QStringList &MacroList() const { return MainMenu_MacroList; }

  // The layout of the last paint or list change.
  const TSmartTabsGeometry &Geometry() const { return FG; }
  // Runs the layout on the current size and list.
  void CalcLayout();
  // Paints the bar as it shows (used by paintEvent; a test reads the picture).
  QImage PaintTabs();
  // Hover state as the painting uses it.
  int HotIdx() const { return FHotIdx; }
  bool HotClose() const { return FHotClose; }
  int TabX() const { return FTabX; }
  bool Dragging() const { return FDragging; }

  // The hint: shows the full tab name after the pointer rested on a tab for 450 ms.
  // Now is the clock (milliseconds), replaceable for tests; HintTimerTick runs every 20 ms.
  std::function<qint64()> Now;
  void HintTimerTick();
  QString HintText() const { return FHintShown; }

protected:
  // The search box's events, its timer, the result form and the parent form's key hooks.
  void Loaded() override;
  bool eventFilter(QObject *AObject, QEvent *AEvent) override;
  void paintEvent(QPaintEvent *AEvent) override;
  void resizeEvent(QResizeEvent *AEvent) override;
  void mousePressEvent(QMouseEvent *AEvent) override;
  void mouseMoveEvent(QMouseEvent *AEvent) override;
  void mouseReleaseEvent(QMouseEvent *AEvent) override;
  void wheelEvent(QWheelEvent *AEvent) override;
  void enterEvent(QEnterEvent *AEvent) override;
  void leaveEvent(QEvent *AEvent) override;

private:
  struct TTab {
    QString Caption;
    TObject *Object = nullptr;
  };
  void SelectTab(int AIndex);
  void SetStateColour(std::array<TColor, 3> &AColours, TabState AState, TColor AValue) {
    AColours[AState] = AValue;
    update();
  }
  void SetLevel(TabState AState, int AValue) {
    FLevel[AState] = qBound(0, AValue, 255);
    update();
  }
  // One scroll step of the timer or the press; a dragged tab moves onto the tab at the
  // viewport's edge.
  void ScrollStepDrag();
  void FireTabChange();
  void ShowTabsPopup(const QPoint &AGlobal);
  void PopupItemClick(int ATag);
  void DrawTab(QPainter &P, int AIndex, int X, int W, TabState AState, bool AWithClose, const QImage &ABack,
               bool AClearLeft, bool AClearRight, int AHeight, bool ASolid = false);
  void DrawArrow(QPainter &P, int K, int M, bool ARight, bool AHighlighted);
  void DrawAddButton(QPainter &P);
  int ImageIndexOf(int AIndex, bool APinned) const;
  void PlaceSearchBox();
  void SearchChange();
  void SearchMenuItems(TMenuItem *AParent, const QString &K);
  void AddResultItem(TMenuItem *Item, bool First);
  void ShowResults();
  void SearchBarTimer();
  void SearchKeyPress(QChar &Key);
  void ParentFormShortCut(TWMKey &Msg, bool &Handled);
  void ParentFormKeyDown(WORD &Key, TShiftState Shift);

  TEdit *FAramaBtnEdit = nullptr;
  TComponentRef<TMainMenu> FMainMenu{this};
  bool FAramaVisible = true;
  QTimer *FTimerAramaBar = nullptr;
  TDkPopup *DkPopupArama = nullptr;
  TF_SmartTabsF *FResultForm = nullptr;
  QStringList MainMenu_MacroList;
  bool FOldKeyPreview = false;
  bool FOldKeyDownSet = false;
  TEventHook<void(TWMKey &, bool &)> FFormOldShortCut;
  TEventHook<void(TObject *, WORD &, TShiftState)> FFormOldOnKeyDown;

  QList<TTab> FTabs;
  TSmartTabsGeometry FG;
  QString FPinnedStr = QStringLiteral("!");
  bool FOutline = false, FShowImages = false, FImageHide = false, FTransparent = true, FSeeThruTabs = false, FCanDrag = true;
  TColor FColorBackground = 0xFFFFFF;
  // By TabState: normal, hot, selected.
  std::array<TColor, 3> FColorBrd{7895160, 38144, 0x000000};
  std::array<TColor, 3> FColorTab{0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
  std::array<TColor, 3> FColorTxt{4802889, 2823424, 0x000000};
  std::array<TColor, 3> FColorOut{8421504, 8421504, 8421504};
  std::array<int, 3> FLevel{224, 192, 255};
  TColor FCloseBtnColor = 6974058;
  bool FGdiPTExt = false;
  TComponentRef<TImageList> FImages{this};
  bool InCreate = true;
  // Mouse.
  int FHotIdx = -1, FTabX = -1, FTabClose = -1, PopUpTab = -1;
  bool FHotClose = false, FCloseDown = false, FHotButton = false, FButtonDown = false;
  bool FDragging = false;
  QPoint FDragPoint{-1, -1};
  int FDragOff = 0, FDragX = -1, FDragTab = -1;
  Qt::MouseButton FPressButton = Qt::NoButton;
  bool ScrollLeft = false;
  QTimer *ScrollTimer = nullptr;
  TPopupMenu *FDefPopup = nullptr;
  // Hint.
  QTimer *FHintTimer = nullptr;
  QPoint FCursor{-1, -1}, OldPoint{-1, -1};
  int OldHintIndex = -1, ShowHintIndex = -1, LastHintIndex = -1;
  qint64 OldHintTime = 0;
  QString FHintShown;
};
