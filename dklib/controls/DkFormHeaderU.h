#pragma once
// TDKFormHeader: the title band at the top of the program's forms. It shows the form's
// title in bold on a colour band; a double click runs OnDblClick (the open-form routine
// sets it to switch the form between maximised and normal).
#include "platform/ui/ExtCtrls.h"

#include <QColor>

class TDKFormHeader : public TPanel {
  Q_OBJECT
  Q_PROPERTY(QString Title READ Title WRITE SetTitle)
public:
  // Aligned to the top, 30 pixels high.
  explicit TDKFormHeader(TComponent *AOwner = nullptr);
  QString ClassName() const override { return QStringLiteral("TDKFormHeader"); }

  QString Title() const { return FTitle; }
  void SetTitle(const QString &AValue);
  QColor StartColor() const { return FStartColor; }
  void SetStartColor(const QColor &AValue);
  QColor EndColor() const { return FEndColor; }
  void SetEndColor(const QColor &AValue);

  TNotifyEvent OnDblClick;

protected:
  void paintEvent(QPaintEvent *AEvent) override;
  void mouseDoubleClickEvent(QMouseEvent *AEvent) override;

private:
  QString FTitle;
  QColor FStartColor{0x30, 0x5c, 0x8d};
  QColor FEndColor{0xf0, 0xf0, 0xf0};
};
