#pragma once
// The bulk SMS form (dklib/dkmailer/F_TopluSMSU.h) in the hotel program: its ties to the
// program (the hotel connection, the province list, the special-code picker, the filter
// customisation, the shortcut editor, the template form), the menu command
// "SMS > Toplu SMS Gönder" (YTopluSMSGonder1) and the guest list's opening in guest mode.
class TDataSet;

namespace TopluSMSKaydetU {

// Once, before the main form is made (OnBuro::OnBuroKaydet).
void Kaydet();
// Opens the form on the guests of ADs (the guest list's listed rows) and lists them.
void MisafirlerIcinAc(TDataSet *ADs);

} // namespace TopluSMSKaydetU
