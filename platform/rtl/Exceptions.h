#pragma once
// The Delphi exception family. Exception carries a Unicode message; EAbort is the
// silent exception that the application object swallows. Every exception keeps the call
// stack it was made on (its return addresses; StackTrace.h reads their locations), since
// a C++ exception that reaches a handler no longer has the stack that raised it.
#include <QByteArray>
#include <QString>
#include <exception>
#include <vector>

class Exception : public std::exception {
public:
  explicit Exception(const QString &AMessage = QString());
  ~Exception() override = default;

  QString Message;
  // Delphi class name of the exception ("Exception", "EAbort", ...).
  virtual QString ClassName() const { return QStringLiteral("Exception"); }
  const char *what() const noexcept override;

  // The return addresses of the stack the exception was made on, innermost first (the
  // frames of the exception classes' constructors included).
  const std::vector<void *> &StackAddresses() const { return FStackAddresses; }
  // Forgets the stack: for an exception made in a handler to carry the message of one
  // that had none, whose own stack would only show the handler.
  void ClearStack() { FStackAddresses.clear(); }

private:
  mutable QByteArray FWhat;
  std::vector<void *> FStackAddresses;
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

// What a text could not be read as. The run-time's conversions raise their errors through
// ConvertError alone, so that each is told in the program's language in the same words
// ("'abc' geçerli bir tam sayı değil"), whichever conversion failed.
enum class TConvertKind { Integer, Float, Boolean, Date, Time, DateTime, Guid, Hex, Colour };
QString ConvertErrorText(TConvertKind AKind, const QString &AText);
[[noreturn]] void ConvertError(TConvertKind AKind, const QString &AText);
// Whether a message ends in such a conversion error's words (a field's error about a typed
// value does too): its text quotes what was typed or read, which says nothing of the program.
bool IsConvertErrorText(const QString &AMessage);

// Raises the silent exception.
[[noreturn]] void Abort();

// The message of any caught exception (std::exception's what() when not ours).
QString ExceptionMessage(const std::exception &E);
