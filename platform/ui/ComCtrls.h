#pragma once
// Page controls with tab sheets, and the status bar with panels.
#include "platform/ui/Controls.h"

#include <QLabel>
#include <QList>
#include <QStatusBar>
#include <QTabWidget>

class TPageControl;

using TTabChangingEvent = std::function<void(TObject *Sender, bool &AllowChange)>;

class TTabSheet : public QWidget, public TControl {
  Q_OBJECT
  VCL_CONTROL_PROPERTIES
  Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
  Q_PROPERTY(bool TabVisible READ TabVisible WRITE SetTabVisible)
  Q_PROPERTY(int PageIndex READ PageIndex WRITE SetPageIndex)
  Q_PROPERTY(int ImageIndex READ ImageIndex WRITE SetImageIndex)
public:
  explicit TTabSheet(TComponent *AOwner = nullptr);
  ~TTabSheet() override;
  QString ClassName() const override { return QStringLiteral("TTabSheet"); }
  // Setting the page control adds the sheet as its last page.
  TPageControl *PageControl() const { return FPageControl; }
  void SetPageControl(TPageControl *APageControl);
  QString Caption() const { return FCaption; }
  void SetCaption(const QString &AValue);
  bool TabVisible() const { return FTabVisible; }
  void SetTabVisible(bool AValue);
  // Position among the page control's pages (hidden tabs included).
  int PageIndex() const;
  void SetPageIndex(int AValue);
  // Position among the visible tabs (-1 when its tab is hidden).
  int TabIndex() const;
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int AValue) { FImageIndex = AValue; }
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;

private:
  friend class TPageControl;
  TPageControl *FPageControl = nullptr;
  QString FCaption;
  bool FTabVisible = true;
  int FImageIndex = -1;
};

class TPageControl : public QTabWidget, public TControl {
  Q_OBJECT
  VCL_CONTROL_PROPERTIES
  Q_PROPERTY(int ActivePageIndex READ ActivePageIndex WRITE SetActivePageIndex)
public:
  explicit TPageControl(TComponent *AOwner = nullptr);
  ~TPageControl() override;
  QString ClassName() const override { return QStringLiteral("TPageControl"); }
  int PageCount() const { return static_cast<int>(FPages.size()); }
  TTabSheet *Pages(int AIndex) const { return FPages.value(AIndex); }
  TTabSheet *ActivePage() const;
  // From code: no OnChanging/OnChange (as Delphi); a sheet of another control is ignored.
  void SetActivePage(TTabSheet *APage);
  int ActivePageIndex() const;
  void SetActivePageIndex(int AValue);
  // The next (or previous) page with a visible tab after ACurrent.
  TTabSheet *FindNextPage(TTabSheet *ACurrent, bool AGoForward, bool ACheckTabVisible) const;
  // Moves to the next visible page as the user would (OnChanging, then OnChange).
  void SelectNextPage(bool AGoForward);

  // The user picks another tab: OnChanging may refuse, OnChange follows the change.
  TTabChangingEvent OnChanging;
  TNotifyEvent OnChange;

protected:
  bool eventFilter(QObject *AObject, QEvent *AEvent) override;

private:
  friend class TTabSheet;
  void InsertPage(TTabSheet *APage);
  void RemovePage(TTabSheet *APage);
  void UpdateTab(TTabSheet *APage);
  bool UserChange(int AIndex);
  QList<TTabSheet *> FPages;
  bool FSettingPage = false;
  QPointer<QWidget> FLastPage;
};

enum TStatusPanelStyle { psText, psOwnerDraw };

class TStatusBar;

// One panel of a status bar (shown as a label in the bar).
class TStatusPanel {
public:
  QString Text() const;
  void SetText(const QString &AValue);
  int Width() const;
  void SetWidth(int AValue);
  void SetAlignment(Qt::Alignment AValue);
  int Index() const { return FIndex; }
  QLabel *Label() const { return FLabel; }

private:
  friend class TStatusBar;
  QLabel *FLabel = nullptr;
  int FIndex = 0;
};

class TStatusBar : public QStatusBar, public TControl {
  Q_OBJECT
  VCL_CONTROL_PROPERTIES
  Q_PROPERTY(QString SimpleText READ SimpleText WRITE SetSimpleText)
  Q_PROPERTY(bool SimplePanel READ SimplePanel WRITE SetSimplePanel)
public:
  // Aligned to the bottom, as Delphi's.
  explicit TStatusBar(TComponent *AOwner = nullptr);
  ~TStatusBar() override;
  QString ClassName() const override { return QStringLiteral("TStatusBar"); }
  int PanelCount() const { return static_cast<int>(FPanels.size()); }
  TStatusPanel *Panels(int AIndex) const;
  TStatusPanel *AddPanel(const QString &AText = QString(), int AWidth = 50);
  void ClearPanels();
  // The text shown across the whole bar while SimplePanel is on.
  QString SimpleText() const { return FSimpleText; }
  void SetSimpleText(const QString &AValue);
  bool SimplePanel() const { return FSimplePanel; }
  void SetSimplePanel(bool AValue);

private:
  void UpdateShown();
  QList<TStatusPanel *> FPanels;
  QString FSimpleText;
  bool FSimplePanel = false;
};
