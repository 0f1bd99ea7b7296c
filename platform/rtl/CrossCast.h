#pragma once
// A dynamic_cast for the casts the program makes all the time between the parts of one
// object: from a control's Qt widget to its control or component part and back. The
// run-time's dynamic_cast walks the class tree on every call; the distance between two
// parts of an object is the same for every object of its class, so it is worked out once
// per class (and thread) and after that only added.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

template <class To, class From> To *CrossCast(From *AObject) {
  static_assert(std::is_polymorphic_v<From>, "the object's class has virtual functions");
  if (!AObject)
    return nullptr;
  using TByte = std::conditional_t<std::is_const_v<From>, const char, char>;
  using TVoid = std::conditional_t<std::is_const_v<From>, const void, void>;
  // The class of the whole object and where this part of it lies: a class that has the
  // part twice (as two distinct bases) has a distance for each.
  const std::type_info *Type = &typeid(*AObject);
  const std::ptrdiff_t Part =
      reinterpret_cast<TByte *>(AObject) - static_cast<TByte *>(dynamic_cast<TVoid *>(AObject));
  struct TEntry {
    const std::type_info *Type = nullptr;
    std::ptrdiff_t Part = 0;
    std::ptrdiff_t Offset = 0;
    bool Found = false;
  };
  constexpr std::size_t Slots = 256;
  thread_local TEntry Cache[Slots];
  TEntry &E = Cache[((reinterpret_cast<std::uintptr_t>(Type) >> 4) ^ static_cast<std::uintptr_t>(Part)) % Slots];
  if (E.Type != Type || E.Part != Part) {
    To *R = dynamic_cast<To *>(AObject);
    E.Type = Type;
    E.Part = Part;
    E.Found = R != nullptr;
    E.Offset = R ? reinterpret_cast<TByte *>(R) - reinterpret_cast<TByte *>(AObject) : 0;
    return R;
  }
  if (!E.Found)
    return nullptr;
  return reinterpret_cast<To *>(reinterpret_cast<TByte *>(AObject) + E.Offset);
}
