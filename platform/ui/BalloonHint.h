#pragma once
// The balloon hint: a frameless tip window with a title, an icon and a text, shown beside
// a control and hidden again after HideAfter milliseconds (or when the user clicks it).
#include "platform/ui/Controls.h"

#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>

enum TBalloonIcon { biNone, biInfo, biWarning, biError, biQuestion };

class TBalloonHint : public QObject, public TComponent {
  Q_OBJECT
  Q_PROPERTY(QString Title READ Title WRITE SetTitle)
  Q_PROPERTY(QString Description READ Description WRITE SetDescription)
  Q_PROPERTY(int HideAfter READ HideAfter WRITE SetHideAfter)
public:
  explicit TBalloonHint(TComponent *AOwner = nullptr);
  ~TBalloonHint() override;
  QString ClassName() const override { return QStringLiteral("TBalloonHint"); }

  QString Title() const { return FTitle; }
  void SetTitle(const QString &AValue) { FTitle = AValue; }
  QString Description() const { return FDescription; }
  void SetDescription(const QString &AValue) { FDescription = AValue; }
  // Milliseconds the balloon stays; 0 or less: until hidden.
  int HideAfter() const { return FHideAfter; }
  void SetHideAfter(int AValue) { FHideAfter = AValue; }
  TBalloonIcon Icon() const { return FIcon; }
  void SetIcon(TBalloonIcon AValue) { FIcon = AValue; }

  // Shows Title and Description under the control (returns at once).
  void ShowHint(QWidget *AControl);
  void ShowHint(const QPoint &AScreenPoint);
  // Sets the texts, icon and time, then shows the balloon on the control.
  void ActivateHint(QWidget *AControl, const QString &ATitle, const QString &AText,
                    TBalloonIcon AIcon = biInfo, int AVisibleTime = 5000);
  void HideHint();
  bool ShowingHint() const;
  // The balloon window (nullptr before the first showing).
  QWidget *Window() const { return FWindow.get(); }
  QWidget *Control() const { return FControl.data(); }

private:
  void Build();
  QString FTitle, FDescription;
  int FHideAfter = -1;
  TBalloonIcon FIcon = biNone;
  std::unique_ptr<QWidget> FWindow;
  QLabel *FIconLabel = nullptr;
  QLabel *FTitleLabel = nullptr;
  QLabel *FTextLabel = nullptr;
  QTimer FTimer;
  QPointer<QWidget> FControl;
};
