#pragma once
// TDkCalc: opens the desk calculator (TDkCalcMainF, DkCalcMainU.h), one at a time. With
// NewWindow (the default) the calculator is a window of its own that frees itself when it
// closes; otherwise it is shown modally and freed. CalcCaption is shown in its caption
// label; with ClipBoardCopy every operator key copies the value to the clipboard; with
// CloseDialog closing asks first. DkGenel, when set, translates the calculator.
#include "platform/vcl/Component.h"

#include <QObject>
#include <QPointer>

class TDkGenelCmp;
class TDkCalcMainF;

class TDkCalc : public QObject, public TComponent {
  Q_OBJECT
  Q_PROPERTY(QString CalcCaption READ CalcCaption WRITE SetCalcCaption)
  Q_PROPERTY(bool ClipBoardCopy READ ClipBoardCopy WRITE SetClipBoardCopy)
  Q_PROPERTY(bool NewWindow READ NewWindow WRITE SetNewWindow)
  Q_PROPERTY(bool CloseDialog READ CloseDialog WRITE SetCloseDialog)
public:
  explicit TDkCalc(TComponent *AOwner = nullptr);
  ~TDkCalc() override;
  QString ClassName() const override { return QStringLiteral("TDkCalc"); }

  QString CalcCaption() const { return FCalcCaption; }
  void SetCalcCaption(const QString &AValue) { FCalcCaption = AValue; }
  bool ClipBoardCopy() const { return FClipBoardCopy; }
  void SetClipBoardCopy(bool AValue) { FClipBoardCopy = AValue; }
  bool NewWindow() const { return FNewWindow; }
  void SetNewWindow(bool AValue) { FNewWindow = AValue; }
  bool CloseDialog() const { return FCloseDialog; }
  void SetCloseDialog(bool AValue) { FCloseDialog = AValue; }
  TDkGenelCmp *DkGenel() const { return FDkGenel; }
  void SetDkGenel(TDkGenelCmp *AValue);

  // Opens the calculator; with one open already, NewWindow brings it up again.
  void Execute();
  bool Executing() const { return FExecuting; }
  // The open calculator (nullptr when none).
  TDkCalcMainF *Form() const { return FForm.data(); }

private:
  friend class TDkCalcMainF;
  QString FCalcCaption = QStringLiteral("Hesap Makinesi");
  bool FClipBoardCopy = true;
  bool FNewWindow = true;
  bool FCloseDialog = false;
  TComponentRef<TDkGenelCmp> FDkGenel{this};
  bool FExecuting = false;
  QPointer<TDkCalcMainF> FForm;
};
