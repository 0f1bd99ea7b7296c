#pragma once
// Plain object lists: TList holds object references it does not own; TComponentList is
// the list of components scripts walk through the reflection helper.
#include "platform/rtl/TObject.h"

#include <QList>

class TList : public TObject {
public:
  QString ClassName() const override { return QStringLiteral("TList"); }
  int Add(TObject *AItem) {
    FItems.append(AItem);
    return static_cast<int>(FItems.size()) - 1;
  }
  int Count() const { return static_cast<int>(FItems.size()); }
  // nil when the index is out of range.
  TObject *Items(int AIndex) const { return AIndex >= 0 && AIndex < FItems.size() ? FItems.at(AIndex) : nullptr; }
  void SetItems(int AIndex, TObject *AItem) {
    if (AIndex >= 0 && AIndex < FItems.size())
      FItems[AIndex] = AItem;
  }
  int Remove(TObject *AItem) {
    const int I = static_cast<int>(FItems.indexOf(AItem));
    if (I >= 0)
      FItems.removeAt(I);
    return I;
  }
  void Clear() { FItems.clear(); }

private:
  QList<TObject *> FItems;
};

class TComponentList : public TList {
public:
  QString ClassName() const override { return QStringLiteral("TComponentList"); }
};
