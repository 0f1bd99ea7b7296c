#pragma once
// The open-form routine's form classes: FormClassOf<T>() describes a form type for
// TDkGenelCmp::FormGoster and FindFormClass.
#include "dklib/core/general/DkGenelU.h"
#include "platform/ui/Forms.h"

#include <functional>
#include <typeinfo>

template <class T> TFormClass FormClassOf(const QString &AClassName = QString()) {
  TFormClass C;
  C.ClassName = AClassName.isEmpty() ? QString::fromLatin1(T::staticMetaObject.className()) : AClassName;
  C.Create = [](TComponent *AOwner) -> TForm * { return CreateForm<T>(AOwner); };
  C.IsInstance = [](const TForm *AForm) { return dynamic_cast<const T *>(AForm) != nullptr; };
  C.IsExactly = [](const TForm *AForm) { return AForm && typeid(*AForm) == typeid(T); };
  return C;
}

// The run-time layout step of the open-form routine: when set, FormGoster hands it every
// form it has just made, right after WM_DEFAULTAYARYUKLE (the layout designer of the form
// services sets it while a designer object exists).
using TFormYerlesimHook = std::function<void(TForm *AForm)>;
TFormYerlesimHook &FormYerlesimHook();
