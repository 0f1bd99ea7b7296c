#pragma once
// The waits of the SMS sender program that TDkGenelCmp::OtomatikSMSGonder starts
// (DkGenelMailSMS.cpp).

namespace DkGenelSMS {

// The program is waited for Ilk milliseconds, then in rounds of Tur milliseconds; after
// more than 20 rounds it is ended. The program's values are two seconds and half a second;
// a test of a program that hangs shortens them.
struct TProgramBeklemesi {
  int Ilk = 2000;
  int Tur = 500;
};
extern TProgramBeklemesi ProgramBeklemesi;

} // namespace DkGenelSMS
