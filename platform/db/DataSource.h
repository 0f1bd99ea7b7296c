#pragma once
// The link between a dataset and the controls that show it: TDataSource passes the
// dataset's events to its data links (grids, edits, navigators); TFieldDataLink
// binds one control to one field. While the dataset's controls are disabled
// (DisableControls) no event reaches the links; EnableControls sends one change.
#include "platform/db/DataSet.h"

#include <functional>
#include <vector>

class TDataLink;

class TDataSource : public TComponent {
public:
  explicit TDataSource(TComponent *AOwner = nullptr) : TComponent(AOwner) {}
  ~TDataSource() override;
  QString ClassName() const override { return QStringLiteral("TDataSource"); }
  TDataSet *DataSet() const { return FDataSet; }
  void SetDataSet(TDataSet *ADataSet);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool AValue);
  bool AutoEdit = true;
  TDataSetState State() const { return FDataSet && FEnabled ? FDataSet->State() : dsInactive; }
  // Puts the dataset into edit state when AutoEdit allows it.
  void Edit();
  bool IsLinkedTo(const TDataSet *ADataSet) const { return FDataSet == ADataSet; }

  std::function<void(TObject *Sender, TField *Field)> OnDataChange;
  std::function<void(TObject *Sender)> OnStateChange;
  std::function<void(TObject *Sender)> OnUpdateData;

  // Engine use.
  void DataEvent(TDataEvent AEvent, TField *AField, int AInfo);
  void AddDataLink(TDataLink *ALink);
  void RemoveDataLink(TDataLink *ALink);
  void DataSetDestroyed();
  const std::vector<TDataLink *> &DataLinks() const { return FDataLinks; }

private:
  TDataSet *FDataSet = nullptr;
  bool FEnabled = true;
  TDataSetState FLastState = dsInactive;
  std::vector<TDataLink *> FDataLinks;
  friend class TDataSet;
};

// One client of a data source. Descendants override the notifications they need.
class TDataLink {
public:
  TDataLink() = default;
  TDataLink(const TDataLink &) = delete;
  TDataLink &operator=(const TDataLink &) = delete;
  virtual ~TDataLink();

  TDataSource *DataSource() const { return FDataSource; }
  void SetDataSource(TDataSource *ASource);
  TDataSet *DataSet() const { return FDataSource ? FDataSource->DataSet() : nullptr; }
  bool Active() const { return FActive; }
  bool Editing() const { return FEditing; }
  bool ReadOnly = false;
  // Puts the dataset into edit state (through the data source's AutoEdit); true when editing.
  bool Edit();
  void UpdateRecord();

  // Engine use.
  void DataEvent(TDataEvent AEvent, TField *AField, int AInfo);
  void UpdateState();

protected:
  virtual void ActiveChanged() {}
  virtual void CheckBrowseMode() {}
  virtual void DataSetChanged() { RecordChanged(nullptr); }
  virtual void DataSetScrolled(int ADistance) { DataSetChanged(); }
  virtual void EditingChanged() {}
  virtual void FocusControl(TField *AField) {}
  virtual void LayoutChanged() { DataSetChanged(); }
  virtual void RecordChanged(TField *AField) {}
  virtual void UpdateData() {}

private:
  TDataSource *FDataSource = nullptr;
  bool FActive = false;
  bool FEditing = false;
  bool FUpdating = false;
  friend class TDataSource;
};

// Binds one control to one field of the data source's dataset.
class TFieldDataLink : public TDataLink {
public:
  QString FieldName() const { return FFieldName; }
  void SetFieldName(const QString &AValue);
  TField *Field() const { return FField; }
  bool Modified() const { return FModified; }
  void Modify() { FModified = true; }
  void Reset();                      // shows the field's value again (drops the control's edit)
  bool CanModify() const;

  std::function<void(TObject *Sender)> OnDataChange;
  std::function<void(TObject *Sender)> OnEditingChange;
  std::function<void(TObject *Sender)> OnUpdateData;
  std::function<void(TObject *Sender)> OnActiveChange;
  TObject *Control = nullptr;        // the Sender passed to the handlers

protected:
  void ActiveChanged() override;
  void EditingChanged() override;
  void LayoutChanged() override;
  void RecordChanged(TField *AField) override;
  void UpdateData() override;
  void FocusControl(TField *AField) override {}

private:
  void UpdateField();
  QString FFieldName;
  TField *FField = nullptr;
  bool FModified = false;
};
