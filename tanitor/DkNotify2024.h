#pragma once
// TDkNotify2024: Tanitor's pop-up notices (TNotify2024Form), wider and flatter than the
// hotel program's TDkNotify, with their own sound and a small gap between stacked notices.
#include "dklib/dkmailer/DkNotify.h"

class TDkNotify2024 : public QObject, public TComponent {
  Q_OBJECT
public:
  explicit TDkNotify2024(TComponent *AOwner = nullptr);
  ~TDkNotify2024() override;
  QString ClassName() const override { return QStringLiteral("TDkNotify2024"); }

  TOnNotifyEvent OnNotify;
  TDkNotifyEvent OnDkNotifyClick;
  int NotifyWidth = 410;
  int NotifyHeight = 120;
  TColor StartColor = 15921131;
  TColor EndColor = 12093776;
  int MaxNotify = -1;
  bool SoundActive = true;
  QString NotifySoundFile;
  int NotifyCount() const { return FNotifyCount; }

  void Notify(const QString &Title, const QString &Mesaj, const QString &ID, int Delay, TColor AStartColor,
              TColor AEndColor, bool ShowPopup, const QString &SoundRES);

private:
  int FNotifyCount = 0;
};
