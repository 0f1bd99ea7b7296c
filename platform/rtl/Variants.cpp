/*
 * Builds and tells apart the two empty kinds of QVariant.
 */
#include "platform/rtl/Variants.h"

Variant Null() { return QVariant::fromValue(nullptr); }
Variant Unassigned() { return QVariant(); }

bool VarIsNull(const Variant &V) {
  // An invalid QVariant also answers isNull(), so isValid() comes first.
  return V.isValid() && (V.typeId() == QMetaType::Nullptr || V.isNull());
}
bool VarIsEmpty(const Variant &V) { return !V.isValid(); }
bool VarIsClear(const Variant &V) { return !V.isValid() || VarIsNull(V); }
QString VarToStr(const Variant &V) { return VarIsClear(V) ? QString() : V.toString(); }
