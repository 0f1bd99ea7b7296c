#pragma once
// The bulk mail component in the hotel program: the report preview's server-mode mailing
// (DkRaporMailHooks().ServerSend) sends the report's PDF through TDkMailer in address mode,
// as Execute(nil, nil, "", 0, True).
namespace TopluMailKaydetU {

// Once, at the program's start.
void Kaydet();

} // namespace TopluMailKaydetU
