// The bridge's own small helpers over the office's interfaces, shared by its text and
// spreadsheet units (private to platform/office: it includes the SDK's generated headers).
#pragma once

#include "platform/office/OfficeU.h"

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/uno/Exception.hpp>

#include <QString>

#include <initializer_list>

namespace Office {

inline rtl::OUString OfficeOu(const QString &S) {
  return rtl::OUString(reinterpret_cast<const sal_Unicode *>(S.utf16()), S.size());
}
inline QString OfficeQs(const rtl::OUString &S) {
  return QString(reinterpret_cast<const QChar *>(S.getStr()), S.getLength());
}

// The message of a UNO exception (the office's own text).
inline QString OfficeExceptionText(const com::sun::star::uno::Exception &E) {
  const QString M = OfficeQs(E.Message);
  return M.isEmpty() ? QStringLiteral("Office error") : M;
}

// Runs an interface call, turning the office's exceptions into EOfficeError.
template <typename F> auto OfficeCall(F &&AFunc) -> decltype(AFunc()) {
  try {
    return AFunc();
  } catch (const com::sun::star::uno::Exception &E) {
    throw EOfficeError(OfficeExceptionText(E));
  }
}

inline com::sun::star::beans::PropertyValue OfficeProp(const char *AName, const com::sun::star::uno::Any &AValue) {
  com::sun::star::beans::PropertyValue P;
  P.Name = rtl::OUString::createFromAscii(AName);
  P.Value = AValue;
  return P;
}

inline com::sun::star::uno::Sequence<com::sun::star::beans::PropertyValue>
OfficeProps(std::initializer_list<com::sun::star::beans::PropertyValue> AList) {
  com::sun::star::uno::Sequence<com::sun::star::beans::PropertyValue> S(sal_Int32(AList.size()));
  sal_Int32 I = 0;
  for (const com::sun::star::beans::PropertyValue &P : AList)
    S.getArray()[I++] = P;
  return S;
}

// The file URL of a local path, and the desktop of a connection (OfficeU.cpp).
QString OfficeFileUrl(const QString &APath);
com::sun::star::uno::Reference<com::sun::star::frame::XDesktop2> OfficeDesktopOf(const TOfficeConnectionRef &AConnection);

// Loads a document (a file URL or "private:factory/...") in a new frame of the connection's
// desktop; the component, which may not be of the kind the caller wants (the caller checks
// and disposes it then). The office's errors become EOfficeError.
com::sun::star::uno::Reference<com::sun::star::lang::XComponent>
OfficeLoadComponent(const TOfficeConnectionRef &AConnection, const QString &AUrl, bool AHidden);

} // namespace Office
