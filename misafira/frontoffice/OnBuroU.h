#pragma once
// The front office in the hotel program: the program calls OnBuroKaydet once, before the
// main form is made, so that the main form's front-office menu items carry out their
// commands (the shell knows the items, the front office the cards they open).
namespace OnBuro {

void OnBuroKaydet();

} // namespace OnBuro
