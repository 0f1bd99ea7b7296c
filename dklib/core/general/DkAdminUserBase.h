#pragma once
// What the general component needs of the administrator settings store: the store's
// file and the registration of a setting bound to a program variable. The store itself
// (TDkAdminUser) belongs to the sign-in library.
#include "platform/vcl/Component.h"

#include <QString>

namespace DkAdminUser {
// Value type of a variable bound to an administrator setting (the list shows "String",
// "Boolean", "Integer", "Int64", "Extended" for 0 to 4).
enum TauVarType { auVtString, auVtBoolean, auVtInteger, auVtInt64, auVtExtended };
using TDkAdminUserVarType = TauVarType;
} // namespace DkAdminUser

class TDkStoreCollectionItem;

class TDkAdminUserBase : public TComponent {
public:
  explicit TDkAdminUserBase(TComponent *AOwner = nullptr) : TComponent(AOwner) {}
  ~TDkAdminUserBase() override = default;

  // Points the store at a file; a name other than the current one loads the store.
  virtual void SetFileName(const QString &Value) = 0;
  virtual QString FileName() const = 0;

  // Registers the setting AName described by AAciklama, bound to the variable at AVar
  // (QString* for auVtString, bool* for auVtBoolean, qint32* for auVtInteger, qint64* for
  // auVtInt64, double* for auVtExtended); AIniSave: the value is kept in the store's file.
  // Returns nullptr when a setting of that name exists (letter case ignored); otherwise
  // loads the stored value into the variable and returns the new item (owned by the store).
  virtual TDkStoreCollectionItem *Add(const QString &AName, const QString &AAciklama, bool AIniSave,
                                      DkAdminUser::TauVarType AVarType, void *AVar) = 0;
};
