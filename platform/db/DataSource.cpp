/*
 * Relays a dataset's events to the registered data links and keeps their active and editing flags
 * in step with it. An event enters at TDataSource::DataEvent, which turns state changes into
 * UpdateState calls and hands other events to TDataLink::DataEvent, where a switch picks the
 * virtual handler. Source and link point at each other, so SetDataSource and both destructors undo
 * the registration on the other side. TFieldDataLink adds a field pointer cached by name and a
 * modified flag that decides whether the control is asked to write.
 */
#include "platform/db/DataSource.h"

#include <algorithm>

// TDataSource ------------------------------------------------------------------------

TDataSource::~TDataSource() {
  // The links can outlive the source, so their back pointer is cleared to keep ~TDataLink from
  // calling a destroyed object. The flags are set directly, which means no handler runs.
  for (TDataLink *L : std::vector<TDataLink *>(FDataLinks))
    L->FDataSource = nullptr, L->FActive = false, L->FEditing = false;
  FDataLinks.clear();
  if (FDataSet)
    FDataSet->RemoveDataSource(this);
}

void TDataSource::SetDataSet(TDataSet *ADataSet) {
  if (ADataSet == FDataSet)
    return;
  if (FDataSet)
    FDataSet->RemoveDataSource(this);
  FDataSet = ADataSet;
  if (FDataSet)
    FDataSet->AddDataSource(this);
  DataEvent(deUpdateState, nullptr, 0);
  if (State() != dsInactive)
    DataEvent(deDataSetChange, nullptr, 0);
}

void TDataSource::SetEnabled(bool AValue) {
  if (AValue == FEnabled)
    return;
  FEnabled = AValue;
  // The links are called directly because DataEvent drops events while FEnabled is false, and they
  // must still learn that they went inactive.
  for (TDataLink *L : std::vector<TDataLink *>(FDataLinks))
    L->UpdateState();
}

void TDataSource::Edit() {
  if (AutoEdit && FDataSet && FDataSet->State() == dsBrowse)
    FDataSet->Edit();
}

void TDataSource::DataSetDestroyed() {
  for (TDataLink *L : std::vector<TDataLink *>(FDataLinks))
    L->UpdateState();
}

void TDataSource::AddDataLink(TDataLink *ALink) {
  FDataLinks.push_back(ALink);
  // A new link has missed the earlier events, so it is brought up to date at once.
  ALink->UpdateState();
}

void TDataSource::RemoveDataLink(TDataLink *ALink) {
  FDataLinks.erase(std::remove(FDataLinks.begin(), FDataLinks.end(), ALink), FDataLinks.end());
}

void TDataSource::DataEvent(TDataEvent AEvent, TField *AField, int AInfo) {
  if (!FEnabled)
    return;
  if (AEvent == deUpdateState) {
    // A repeated deUpdateState with an unchanged state calls nobody.
    if (State() != FLastState) {
      FLastState = State();
      for (TDataLink *L : std::vector<TDataLink *>(FDataLinks))
        L->UpdateState();
      if (OnStateChange)
        OnStateChange(this);
    }
    return;
  }
  // The loop walks a copy, since a handler that adds or removes a link would invalidate iterators
  // into FDataLinks.
  for (TDataLink *L : std::vector<TDataLink *>(FDataLinks))
    L->DataEvent(AEvent, AField, AInfo);
  if (AEvent == deUpdateRecord && OnUpdateData)
    OnUpdateData(this);
  if ((AEvent == deFieldChange || AEvent == deRecordChange || AEvent == deDataSetChange ||
       AEvent == deDataSetScroll || AEvent == deLayoutChange) &&
      OnDataChange)
    OnDataChange(this, AEvent == deFieldChange ? AField : nullptr);
}

// TDataLink --------------------------------------------------------------------------

TDataLink::~TDataLink() {
  if (FDataSource)
    FDataSource->RemoveDataLink(this);
}

void TDataLink::SetDataSource(TDataSource *ASource) {
  if (ASource == FDataSource)
    return;
  if (FDataSource)
    FDataSource->RemoveDataLink(this);
  FDataSource = ASource;
  // AddDataLink refreshes the link itself; without a source that must happen here.
  if (FDataSource)
    FDataSource->AddDataLink(this);
  else
    UpdateState();
}

void TDataLink::UpdateState() {
  bool NewActive = FDataSource && FDataSource->Enabled() && FDataSource->DataSet() &&
                   FDataSource->DataSet()->Active();
  if (NewActive != FActive) {
    FActive = NewActive;
    ActiveChanged();
  }
  // Settled after FActive, because editing needs an active link, and an active link has a source
  // to ask.
  bool NewEditing = FActive && (FDataSource->State() == dsEdit || FDataSource->State() == dsInsert) && !ReadOnly;
  if (NewEditing != FEditing) {
    FEditing = NewEditing;
    EditingChanged();
  }
}

bool TDataLink::Edit() {
  if (!ReadOnly && FDataSource)
    FDataSource->Edit();
  // UpdateState sets this flag, so it can be true with AutoEdit off if the dataset was already
  // being edited.
  return FEditing;
}

void TDataLink::UpdateRecord() {
  // A deUpdateRecord raised while this link is writing is ignored. The flag is also cleared on an
  // exception, or the link would never write again.
  if (FUpdating)
    return;
  FUpdating = true;
  try {
    UpdateData();
  } catch (...) {
    FUpdating = false;
    throw;
  }
  FUpdating = false;
}

void TDataLink::DataEvent(TDataEvent AEvent, TField *AField, int AInfo) {
  switch (AEvent) {
  case deFieldChange:
  case deRecordChange:
    RecordChanged(AField);
    break;
  case deDataSetChange:
    DataSetChanged();
    break;
  case deDataSetScroll:
    DataSetScrolled(AInfo);
    break;
  case deLayoutChange:
  case deFieldListChange:
    LayoutChanged();
    break;
  case deUpdateRecord:
    UpdateRecord();
    break;
  case deCheckBrowseMode:
    CheckBrowseMode();
    break;
  case deFocusControl:
    FocusControl(AField);
    break;
  default:
    break;
  }
}

// TFieldDataLink ------------------------------------------------------------------------

void TFieldDataLink::SetFieldName(const QString &AValue) {
  if (FFieldName == AValue)
    return;
  FFieldName = AValue;
  UpdateField();
}

void TFieldDataLink::UpdateField() {
  TField *Old = FField;
  FField = nullptr;
  if (Active() && !FFieldName.isEmpty())
    FField = DataSet()->FindField(FFieldName);
  FModified = false;
  // Whether the control may edit depends on the field too: a control bound while its
  // dataset is already being edited learns only now that it may take typing.
  if (FField != Old)
    EditingChanged();
  if (OnDataChange)
    OnDataChange(Control);
}

void TFieldDataLink::Reset() {
  FModified = false;
  if (OnDataChange)
    OnDataChange(Control);
}

bool TFieldDataLink::CanModify() const {
  return !ReadOnly && FField && !FField->ReadOnly && DataSet() && DataSet()->CanModify();
}

void TFieldDataLink::ActiveChanged() {
  UpdateField();
  if (OnActiveChange)
    OnActiveChange(Control);
}

void TFieldDataLink::EditingChanged() {
  if (OnEditingChange)
    OnEditingChange(Control);
}

void TFieldDataLink::LayoutChanged() { UpdateField(); }

void TFieldDataLink::RecordChanged(TField *AField) {
  // A null field stands for the whole record, so a link bound to any field reacts.
  if (AField == nullptr || AField == FField) {
    FModified = false;
    if (OnDataChange)
      OnDataChange(Control);
  }
}

void TFieldDataLink::UpdateData() {
  if (FModified) {
    if (FField && OnUpdateData)
      OnUpdateData(Control);
    FModified = false;
  }
}
