#pragma once
// TSpinEdit: a whole-number edit with up and down arrows between MinValue and MaxValue.
// OnChange fires whenever the value changes, from typing, the arrows or code (as Delphi's
// spin edit fires it on every change of its text).
#include "platform/ui/Controls.h"

#include <QSpinBox>

class TSpinEdit : public QSpinBox, public TControl {
  Q_OBJECT
  VCL_CONTROL_PROPERTIES
  Q_PROPERTY(int MinValue READ MinValue WRITE SetMinValue)
  Q_PROPERTY(int MaxValue READ MaxValue WRITE SetMaxValue)
  Q_PROPERTY(int Value READ Value WRITE SetValue)
  Q_PROPERTY(int Increment READ Increment WRITE SetIncrement)
public:
  explicit TSpinEdit(TComponent *AOwner = nullptr);
  QString ClassName() const override { return QStringLiteral("TSpinEdit"); }
  int MinValue() const { return minimum(); }
  void SetMinValue(int AValue) { setMinimum(AValue); }
  int MaxValue() const { return maximum(); }
  void SetMaxValue(int AValue) { setMaximum(AValue); }
  // Values outside MinValue..MaxValue are taken as the nearest bound.
  int Value() const { return value(); }
  void SetValue(int AValue) { setValue(AValue); }
  int Increment() const { return singleStep(); }
  void SetIncrement(int AValue) { setSingleStep(AValue); }

  TNotifyEvent OnChange;
};
