#pragma once
// What the general component needs of the administrator settings store: the store's
// file and the registration of a setting bound to a program variable. The store itself
// (TDkAdminUser) belongs to the sign-in library.
#include "platform/vcl/Component.h"

#include <QString>

namespace DkAdminUser {
// Value type of a variable bound to an administrator setting.
enum TDkAdminUserVarType { auVtBoolean, auVtInteger, auVtString, auVtFloat };
} // namespace DkAdminUser

class TDkAdminUserItem;

class TDkAdminUserBase : public TComponent {
public:
  explicit TDkAdminUserBase(TComponent *AOwner = nullptr) : TComponent(AOwner) {}
  ~TDkAdminUserBase() override = default;

  // Points the store at a file; a name other than the current one loads the store.
  virtual void SetFileName(const QString &Value) = 0;
  virtual QString FileName() const = 0;

  // Registers the setting AName described by AAciklama, bound to the variable at AVar
  // (bool* for auVtBoolean, int* for auVtInteger, QString* for auVtString, double* for
  // auVtFloat); AIniSave: the value is kept in the store's file. Returns nullptr when a
  // setting of that name exists; otherwise loads the stored value into the variable and
  // returns the new item (owned by the store).
  virtual TDkAdminUserItem *Add(const QString &AName, const QString &AAciklama, void *AVar,
                                DkAdminUser::TDkAdminUserVarType AVarType, bool AIniSave) = 0;
};
