/*
 * Keeps one shared list of script classes: registration appends to it, and lookups by name or by
 * name hash scan it from the front, so the earliest match wins.
 */
#include "dklib/script/engine/ScriptClassList.h"

#include "platform/rtl/CodePage.h"

namespace Script {

int DkNameHash(const QString &AName) {
  const QByteArray Bytes = StringToCp1254(AName);
  quint32 H = 0;
  for (char C : Bytes) {
    quint8 B = static_cast<quint8>(C);
    // Only ASCII letters are folded; other code page bytes enter the hash unchanged.
    if (B >= 'a' && B <= 'z')
      B = static_cast<quint8>(B - 'a' + 'A');
    // Rotates left by 7 bits, then adds, modulo 2^32: "ab" gives 65, then 65 * 128 + 66 = 8386.
    H = ((H << 7) | (H >> 25)) + B;
  }
  return static_cast<int>(H);
}

void TDkClass::SetClassItem(TScriptClassRef AClass) {
  FClass = std::move(AClass);
  FHash = FClass ? DkNameHash(FClass->Name) : 0;
}

// Appending to a deque leaves its elements in place, so pointers from the finders survive later
// registrations.
std::deque<TDkClass> &gScriptClassList() {
  static std::deque<TDkClass> List;
  return List;
}

TScriptClassRef RegisterScriptClass(TScriptClassDef ADef, bool AGlobalClass) {
  auto Ref = std::make_shared<const TScriptClassDef>(std::move(ADef));
  TDkClass C(Ref);
  C.GlobalClass = AGlobalClass;
  gScriptClassList().push_back(std::move(C));
  return Ref;
}

const TDkClass *FindClassByHash(int AHash) {
  for (const TDkClass &C : gScriptClassList())
    if (C.Hash() == AHash)
      return &C;
  return nullptr;
}

const TDkClass *FindClassByName(const QString &AName) {
  for (const TDkClass &C : gScriptClassList())
    if (C.ClassItem() && C.ClassItem()->Name.compare(AName, Qt::CaseInsensitive) == 0)
      return &C;
  return nullptr;
}

} // namespace Script
