#pragma once
// Data-aware controls: the record navigator bar and the data-aware label.
//
// TDBNavigator is a bar of ten buttons (first, prior, next, last, insert, delete, edit,
// post, cancel, refresh; indexes 0..9) over a data source. The buttons follow the dataset's
// state (moving is possible only away from the ends, post and cancel only while editing,
// nothing on a closed dataset) and act on the dataset when clicked. Its buttons are the
// navigator's first ten components, in button order. The images come from an image list,
// button i showing image FirstImageIndex + i.
#include "platform/db/DataSource.h"
#include "platform/ui/Controls.h"
#include "platform/ui/NavigatorHints.h"

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QStringList>
#include <QToolButton>

#include <array>
#include <functional>
#include <memory>

class TImageList;
class TDBNavigator;

enum TNavigateBtn { nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbPost, nbCancel, nbRefresh };
constexpr int NavButtonCount = 10;
// A set of TNavigateBtn: bit (1 << button).
using TNavButtonSet = unsigned;
constexpr TNavButtonSet NavBtn(TNavigateBtn B) { return 1u << B; }
constexpr TNavButtonSet nbAllButtons = (1u << NavButtonCount) - 1;

using TNavClickEvent = std::function<void(TObject *Sender, TNavigateBtn Button)>;

// One button of the navigator. A click runs OnClick when it is assigned (a descendant may
// take a button over), else the navigator's own action for the button.
class TNavButton : public QToolButton, public TControl {
  Q_OBJECT
  VCL_CONTROL_PROPERTIES
  Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
public:
  TNavButton(TDBNavigator *ANavigator, TNavigateBtn AIndex);
  QString ClassName() const override { return QStringLiteral("TNavButton"); }
  TNavigateBtn Index() const { return FIndex; }
  TDBNavigator *Navigator() const { return FNavigator; }
  QString Caption() const { return FCaption; }
  void SetCaption(const QString &AValue);
  // Clicks the button as the user would (nothing while it is disabled).
  void Click();
  TNotifyEvent OnClick;

private:
  friend class TDBNavigator;
  void UpdateShown();
  TDBNavigator *FNavigator;
  TNavigateBtn FIndex;
  QString FCaption;
};

class TDBNavigator : public QFrame, public TControl, public INavigatorHints, public INavigatorCaptions {
  Q_OBJECT
  VCL_CONTROL_PROPERTIES
  Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
  Q_PROPERTY(bool ShowCaptions READ ShowCaptions WRITE SetShowCaptions)
  Q_PROPERTY(bool ConfirmDelete READ ConfirmDelete WRITE SetConfirmDelete)
  Q_PROPERTY(int FirstImageIndex READ FirstImageIndex WRITE SetFirstImageIndex)
  Q_PROPERTY(QStringList Hints READ Hints WRITE SetHints)
public:
  explicit TDBNavigator(TComponent *AOwner = nullptr);
  ~TDBNavigator() override;
  QString ClassName() const override { return QStringLiteral("TDBNavigator"); }

  TDataSource *DataSource() const;
  void SetDataSource(TDataSource *AValue);

  TNavButton *Buttons(int AIndex) const;
  TNavButtonSet VisibleButtons() const { return FVisibleButtons; }
  void SetVisibleButtons(TNavButtonSet AValue);

  // The navigator's own caption (shown nowhere on the bar; kept for the shared navigators).
  QString Caption() const { return FCaption; }
  void SetCaption(const QString &AValue) { FCaption = AValue; }
  // Buttons show their captions beside the images.
  bool ShowCaptions() const { return FShowCaptions; }
  void SetShowCaptions(bool AValue);
  QString ButtonCaption(int AIndex) const;
  void SetButtonCaption(int AIndex, const QString &ACaption) override;

  // The images of the buttons; button i shows image FirstImageIndex + i (without a list,
  // or with an index out of its range, the style's own arrow).
  TImageList *Images() const { return FImages; }
  void SetImages(TImageList *AValue);
  int FirstImageIndex() const { return FFirstImageIndex; }
  void SetFirstImageIndex(int AValue);

  // One hint per button, in button order; missing ones keep the default hint.
  QStringList Hints() const;
  void SetHints(const QStringList &AValue);
  QString ButtonHint(int AIndex) const override;
  void SetButtonHint(int AIndex, const QString &AHint) override;

  // Delete asks first ("Kayıt silinsin mi?"); on by default.
  bool ConfirmDelete() const { return FConfirmDelete; }
  void SetConfirmDelete(bool AValue) { FConfirmDelete = AValue; }

  // Runs a button's action on the dataset (BeforeAction first, OnClick after).
  void BtnClick(TNavigateBtn AIndex);
  // Enables the buttons by the dataset's state (a descendant may keep some enabled).
  virtual void UpdateButtons();
  // Shares the bar's width among the visible buttons (done on every resize; a hidden bar
  // gets its resize only when shown, so a caller that measures the buttons first calls it).
  // A descendant with buttons of its own lays them out here.
  virtual void ArrangeButtons();

  TNavClickEvent BeforeAction;
  TNavClickEvent OnClick;

protected:
  void Resize() override;
  void showEvent(QShowEvent *AEvent) override;

private:
  class TNavDataLink;
  void UpdateImages();
  std::unique_ptr<TNavDataLink> FDataLink;
  std::array<TNavButton *, NavButtonCount> FButtons{};
  TNavButtonSet FVisibleButtons = nbAllButtons;
  QString FCaption;
  bool FShowCaptions = false;
  bool FConfirmDelete = true;
  TComponentRef<TImageList> FImages{this, [this] { UpdateImages(); }};
  int FFirstImageIndex = 0;
};

// A label that shows one field of the data source's current record. Without an open
// dataset it shows its Caption, which closing the dataset clears.
class TDBText : public QLabel, public TControl {
  Q_OBJECT
  VCL_CONTROL_PROPERTIES
  Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
  Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
public:
  explicit TDBText(TComponent *AOwner = nullptr);
  ~TDBText() override;
  QString ClassName() const override { return QStringLiteral("TDBText"); }
  TDataSource *DataSource() const;
  void SetDataSource(TDataSource *AValue);
  QString DataField() const;
  void SetDataField(const QString &AValue);
  TField *Field() const;
  // The text shown.
  QString Caption() const { return text(); }
  void SetCaption(const QString &AValue) { setText(AValue); }

private:
  void DataChange();
  std::unique_ptr<TFieldDataLink> FDataLink;
  bool FWasActive = false;
};
