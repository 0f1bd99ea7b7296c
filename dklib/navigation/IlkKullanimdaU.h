#pragma once
// TIlkKullanimda: an object its owner makes when it is first used, not when the owner is
// made (the service forms nobody needs before the sign-in). The member reads as the
// object's pointer (->, a conversion to the pointer, a test for nullptr), so its users
// write what they wrote for the plain pointer; the owner gives the routine that makes it
// and frees what was made (Yapilan).
#include <functional>
#include <utility>

template <class T> class TIlkKullanimda {
public:
  explicit TIlkKullanimda(std::function<T *()> AYapici) : FYapici(std::move(AYapici)) {}
  TIlkKullanimda(const TIlkKullanimda &) = delete;
  TIlkKullanimda &operator=(const TIlkKullanimda &) = delete;

  // The object, made at the first call.
  T *Get() {
    if (!FNesne)
      FNesne = FYapici();
    return FNesne;
  }
  operator T *() { return Get(); }
  T *operator->() { return Get(); }
  // What was made so far (nullptr before the first use), for the owner to free.
  T *Yapilan() const { return FNesne; }

private:
  std::function<T *()> FYapici;
  T *FNesne = nullptr;
};
