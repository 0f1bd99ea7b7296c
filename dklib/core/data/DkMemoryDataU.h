#pragma once
// TDkMemoryData: the in-memory table that forms place for local lists; the platform's
// memory table as it is.
#include "platform/db/MemData.h"

class TDkMemoryData : public TADMemTable {
public:
  explicit TDkMemoryData(TComponent *AOwner = nullptr) : TADMemTable(AOwner) {}
  QString ClassName() const override { return QStringLiteral("TDkMemoryData"); }
};
