#pragma once
// The two form bases under the program's forms: TDkFormBaseF for list, search, report
// and dialog forms, TDkFormBaseKytF for record cards. Both carry a state code
// (FormDurumKodu) by which the open-form routine tells several open instances of one
// form class apart and hands a form its mode, and a prefix text; descendants hear of
// changes through DurumKoduChange and PrefixChange.
#include "platform/ui/Forms.h"

class TDkGenelCmp;

class TDkFormBaseF : public TForm {
  Q_OBJECT
  Q_PROPERTY(QString FormPrefix READ FormPrefix WRITE SetFormPrefix)
  Q_PROPERTY(int FormDurumKodu READ FormDurumKoduInt WRITE SetFormDurumKoduInt)
  Q_PROPERTY(bool NesneOzellestirmeYuklendi READ NesneOzellestirmeYuklendi WRITE SetNesneOzellestirmeYuklendi)

public:
  explicit TDkFormBaseF(TComponent *AOwner = nullptr);
  QString ClassName() const override { return QStringLiteral("TDkFormBaseF"); }

  QString FormPrefix() const { return FFormPrefix; }
  void SetFormPrefix(const QString &AValue);
  qint16 FormDurumKodu() const { return FFormDurumKodu; }
  // Only a different value is stored; then DurumKoduChange runs.
  void SetFormDurumKodu(qint16 AValue);
  bool NesneOzellestirmeYuklendi() const { return FNesneOzellestirmeYuklendi; }
  void SetNesneOzellestirmeYuklendi(bool AValue) { FNesneOzellestirmeYuklendi = AValue; }

  // The form's sort combo: "ComboSIRA1" inside "FR_FilterSort1" when the form has that
  // panel, else the form's own "ComboSIRA1"; nullptr when there is none.
  TComponent *GetComboSIRA() const;

  // The general component the form works with (nullptr: none set).
  void SetDkGenelB(TDkGenelCmp *AValue) { DkGenelB = AValue; }

protected:
  virtual void DurumKoduChange() {}
  virtual void PrefixChange() {}
  void DoCreate() override;
  void DoShow() override;

  TDkGenelCmp *DkGenelB = nullptr;
  bool DkFormLoaded = false;

private:
  int FormDurumKoduInt() const { return FFormDurumKodu; }
  void SetFormDurumKoduInt(int AValue) { SetFormDurumKodu(static_cast<qint16>(AValue)); }

  QString FFormPrefix;
  qint16 FFormDurumKodu = 0;
  bool FNesneOzellestirmeYuklendi = false;
};

class TDkFormBaseKytF : public TForm {
  Q_OBJECT
  Q_PROPERTY(QString FromPrefix READ FromPrefix WRITE SetFromPrefix)
  Q_PROPERTY(int FormDurumKodu READ FormDurumKoduInt WRITE SetFormDurumKoduInt)

public:
  explicit TDkFormBaseKytF(TComponent *AOwner = nullptr);
  QString ClassName() const override { return QStringLiteral("TDkFormBaseKytF"); }

  QString FromPrefix() const { return FFromPrefix; }
  void SetFromPrefix(const QString &AValue);
  qint16 FormDurumKodu() const { return FFormDurumKodu; }
  // The value is stored and DurumKoduChange runs every time.
  void SetFormDurumKodu(qint16 AValue);

  void SetDkGenelB(TDkGenelCmp *AValue) { DkGenelB = AValue; }

  // Where a card opened as an MDI child in its designed place goes: centred in the main
  // form's client area below its visible top-aligned controls (halved towards zero).
  static QPoint CenteredInMainClient(int AMainClientWidth, int AMainClientHeight, int ATopControlsHeight,
                                     int AFormWidth, int AFormHeight);

protected:
  virtual void DurumKoduChange() {}
  virtual void PrefixChange() {}
  void DoCreate() override;
  void DoShow() override;

  TDkGenelCmp *DkGenelB = nullptr;
  bool DkFormLoaded = false;

private:
  int FormDurumKoduInt() const { return FFormDurumKodu; }
  void SetFormDurumKoduInt(int AValue) { SetFormDurumKodu(static_cast<qint16>(AValue)); }

  QString FFromPrefix;
  qint16 FFormDurumKodu = 0;
};
