#pragma once
// The summary footer of a data grid: a strip under the grid's rows with one box per
// numeric column, aligned under its column, holding the column's sum, average, count,
// maximum or minimum over all rows of the grid's dataset.
//
// TDkSummaryFooter (height 25, colour 0x00E6E6E6) lives in the band the grid keeps free
// under its cells. It hooks the dataset's AfterOpen, AfterPost, AfterDelete, AfterClose and
// AfterRefresh (kept handlers run first, all given back when unhooked) and recalculates
// after each; the grid asks it again when the record count changed. One pass over the
// records (controls disabled, scroll events detached, the record put back even when the
// scan fails) fills every box's sum, count, maximum and minimum; empty values count 0 in
// the sum, count in the count and are skipped for the maximum and the minimum.
//
// TDkFooterCalcEdit: one box. Its button shows the calculation's glyph from the grid settings
// form's 16-pixel images and pops the form's calculation list up (K_DkRxDBGridGenelU.h). Its calculation is kept per user, form, grid and field in
// <Ini folder>Grid_SummaryFooter/<FormClass>_<GridName>_<FieldName>.ini (key "MathType",
// section with the empty name, 0-5), written when the box is freed with a calculation that
// differs from its default; a design item of the grid's Dk_SummaryFooterMT with a
// calculation other than mtnone wins over the stored choice.
#include "dklib/controls/grid/DKRXDBGridU.h"

#include <QFrame>
#include <QLineEdit>

#include <memory>
#include <vector>

class QToolButton;
class TMemIniFile;

class TDkFooterCalcEdit : public QLineEdit, public TControl {
  Q_OBJECT
  VCL_CONTROL_PROPERTIES
public:
  TDkFooterCalcEdit(TComponent *AOwner, TDKRXDBGrid *AGrid);
  ~TDkFooterCalcEdit() override;
  QString ClassName() const override { return QStringLiteral("TDkFooterCalcEdit"); }

  DKRXDBGrid::TMathType MathType() const { return FMathType; }
  void SetMathType(DKRXDBGrid::TMathType AValue);
  DKRXDBGrid::TMathType DefaultMathType() const { return FDefault; }
  TField *Field() const { return FField; }
  void SetField(TField *AValue);
  double Value() const { return FValue; }
  // Stores the value and shows it in the field's display format.
  void SetValue(double AValue);
  // The box's button (hidden when the footer does not let the user choose).
  QToolButton *Button() const { return FButton; }
  // The settings file (empty until the field was set with a general component).
  QString SettingsFile() const;

  // Runs the calculation choice (the grid settings form's list); the grid sets it.
  TNotifyEvent OnButtonClick;

protected:
  void resizeEvent(QResizeEvent *AEvent) override;

private:
  friend class TDkSummaryFooter;
  void Reset();
  void UpdateGlyph();
  void Accumulate(TField *AField);
  void ShowResult();
  void DataChange();
  TDKRXDBGrid *FGrid;
  DKRXDBGrid::TMathType FMathType = DKRXDBGrid::mtnone;
  DKRXDBGrid::TMathType FDefault = DKRXDBGrid::mtnone;
  bool FMinSeen = false, FMaxSeen = false;
  std::unique_ptr<TMemIniFile> FIni;
  QString FDisplayFormat;
  std::unique_ptr<TFieldDataLink> FLink;
  long double FSum = 0, FCount = 0, FMax = 0, FMin = 0;
  double FValue = 0;
  QToolButton *FButton;
  TComponentRef<TField> FField{this};
};

class TDkSummaryFooter : public QFrame, public TControl {
  Q_OBJECT
  VCL_CONTROL_PROPERTIES
public:
  explicit TDkSummaryFooter(TDKRXDBGrid *AGrid);
  ~TDkSummaryFooter() override;
  QString ClassName() const override { return QStringLiteral("TDkSummaryFooter"); }

  TDKRXDBGrid *Grid() const { return FGrid; }
  TDataSet *DataSet() const { return FDataSet; }
  // Installs the hooks on the grid's dataset (removing earlier ones first).
  void HookDataSet();
  void UnhookDataSet();
  // Frees every box and forgets the last record count.
  void CloseDataSet();
  // Places the boxes under their columns, making the missing ones.
  void SetPositionRefresh();
  // Calculates (see the unit's notes).
  void Calc();

  int BoxCount() const { return int(FBoxes.size()); }
  TDkFooterCalcEdit *Box(int AIndex) const { return FBoxes.at(size_t(AIndex)); }
  bool Computed() const { return FComputed; }
  bool ControlsWereDisabled() const { return FControlsDisabled; }
  int LastRecordCount() const { return FLastRecordCount; }

private:
  TDkFooterCalcEdit *BoxOfField(TField *AField) const;
  void FreeBoxes();
  TDKRXDBGrid *FGrid;
  TComponentRef<TDataSet> FDataSet{this};
  bool FComputed = false;
  bool FControlsDisabled = false;
  int FLastRecordCount = 0;
  TDataSetNotifyEvent FAfterOpen, FAfterPost, FAfterDelete, FAfterClose, FAfterRefresh;
  std::vector<TDkFooterCalcEdit *> FBoxes;
};
