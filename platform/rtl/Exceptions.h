#pragma once
// The Delphi exception family. Exception carries a Unicode message; EAbort is the
// silent exception that the application object swallows.
#include <QByteArray>
#include <QString>
#include <exception>

class Exception : public std::exception {
public:
  explicit Exception(const QString &AMessage = QString());
  ~Exception() override = default;

  QString Message;
  // Delphi class name of the exception ("Exception", "EAbort", ...).
  virtual QString ClassName() const { return QStringLiteral("Exception"); }
  const char *what() const noexcept override;

private:
  mutable QByteArray FWhat;
};

#define RTL_DECLARE_EXCEPTION(Name, Base)                                                          \
  class Name : public Base {                                                                       \
  public:                                                                                          \
    using Base::Base;                                                                              \
    QString ClassName() const override { return QStringLiteral(#Name); }                          \
  };

RTL_DECLARE_EXCEPTION(EAbort, Exception)
RTL_DECLARE_EXCEPTION(EConvertError, Exception)
RTL_DECLARE_EXCEPTION(EDatabaseError, Exception)
RTL_DECLARE_EXCEPTION(EInvalidOperation, Exception)
RTL_DECLARE_EXCEPTION(EListError, Exception)
RTL_DECLARE_EXCEPTION(EInOutError, Exception)
RTL_DECLARE_EXCEPTION(EFOpenError, EInOutError)
RTL_DECLARE_EXCEPTION(EFCreateError, EInOutError)
RTL_DECLARE_EXCEPTION(EZeroDivide, Exception)

// Raises the silent exception.
[[noreturn]] void Abort();

// The message of any caught exception (std::exception's what() when not ours).
QString ExceptionMessage(const std::exception &E);
