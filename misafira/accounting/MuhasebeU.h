#pragma once
// The accounting side in the hotel program: the program calls MuhasebeKaydet once, before
// the data module and the main form are made, so that the data module's posting routines
// reach their rules and the main form's accounting menu items carry out their commands.
namespace Muhasebe {

void MuhasebeKaydet();

} // namespace Muhasebe
