#pragma once
// TDkJvTabMenu: a bar of tabs of the open forms that have a header "DKFormHeader1"
// (IDkFormTabBar: the open-form routine hands it every form it shows). It knows a form by
// its component name: FFormlar holds the names in step with the tabs, and a tab's form is
// the main form's MDI child of that name. A click on a tab brings its form to the front
// (restored when minimised), the close button of the selected tab asks the form to close
// (WM_CLOSE; the tab goes when the form is freed), activating a form selects its tab.
//
// Only an active menu adds tabs and reacts; switching Active either way drops all tabs. The
// bar shows while it is active and holds at least MinVisibleTab tabs. Tab captions are the
// header titles cut to CaptionMaxSize characters ("..." included); tab images are the
// header's ImageIndex in Images, which takes a copy of ImagesSource when Active changes.
//
// DataSourceAl: the data source of a data-aware control's field link (nullptr without).
#include "dklib/core/general/DkGenelU.h"

#include "platform/ui/Controls.h"
#include "platform/ui/ImgList.h"

#include <QStringList>
#include <QTabBar>

#include <functional>

class TDataSource;
class TForm;

// The data source of a data-aware control's field data link; nullptr when the control has
// no data link or its link no data source.
TDataSource *DataSourceAl(TComponent *AControl);

using TJvTabBarItemEvent = std::function<void(TObject *Sender, int Item)>;
using TJvTabBarClosingEvent = std::function<void(TObject *Sender, int Item, bool &AllowClose)>;

class TDkJvTabMenu : public QTabBar, public TControl, public IDkFormTabBar {
  Q_OBJECT
  VCL_CONTROL_PROPERTIES
public:
  explicit TDkJvTabMenu(TComponent *AOwner = nullptr);
  ~TDkJvTabMenu() override;
  QString ClassName() const override { return QStringLiteral("TDkJvTabMenu"); }

  // While active: a hook for the form, which adds its tab when it has a header.
  void MenuOlustur(TForm *Form);
  void AddFormTab(TForm *AForm) override { MenuOlustur(AForm); }

  bool Active() const { return FActive; }
  void SetActive(bool Value);
  int MinVisibleTab() const { return FMinVisibleTab; }
  void SetMinVisibleTab(int Value);
  int CaptionMaxSize() const { return FCaptionMaxSize; }
  void SetCaptionMaxSize(int Value) { FCaptionMaxSize = Value; }
  TImageList *ImagesSource() const { return FImagesSource; }
  void SetImagesSource(TImageList *Value) { FImagesSource = Value; }
  TImageList *Images() const { return FImages; }
  void SetImages(TImageList *Value);

  // The names of the forms that have tabs, in tab order.
  const QStringList &Formlar() const { return FFormlar; }
  // The first MDI child of the main form with exactly this component name.
  static TForm *FindMDIForm(const QString &Name);

  // A tab's caption for a title (cut to CaptionMaxSize with "...").
  QString KisaBaslik(const QString &ATitle) const;
  // The image index of a tab (-1: none).
  int TabImageIndex(int AIndex) const { return FImageIndexes.value(AIndex, -1); }
  void SetTabImageIndex(int AIndex, int AImageIndex);

  // The bar's events: a tab became the selected one; a tab's close button was clicked
  // (AllowClose False keeps the tab). The handlers in place when the menu was made run
  // beside the menu's own (selected: after; closing: before).
  TJvTabBarItemEvent OnTabSelected;
  TJvTabBarClosingEvent OnTabClosing;

  // The hooks' steps (see the unit's TFormEventControl).
  int AddTab(const QString &ACaption, const QString &AFormName);
  void RemoveFormTab(const QString &Name);
  void SelectTab(int AIndex);
  void UpdateVisibility();

private:
  void TabMenuSelected(TObject *Sender, int Item);
  void TabMenuClosing(TObject *Sender, int Item, bool &AllowClose);
  void DeleteAllTabs();
  void ShowCloseButtons();

  QStringList FFormlar;
  QList<int> FImageIndexes;
  bool FActive = false;
  int FMinVisibleTab = 2;
  TJvTabBarItemEvent FOnTabSelectedAs;
  TJvTabBarClosingEvent FDkJVTabMenuTabClosing;
  TComponentRef<TImageList> FImagesSource{this};
  TComponentRef<TImageList> FImages{this};
  bool FYeniTabEkleniyor = false;
  int FCaptionMaxSize = 30;
};
