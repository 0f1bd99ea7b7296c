#pragma once
// The main block of the hotel program: the application, the splash, the data module and
// the main form, then the message loop. Returns the program's exit code.
int MisafiraMain(int argc, char **argv);
// The start's work beside the window thread (the font configuration, the window thread's
// heap) begins: the program calls it as early as it can, before its own static objects are
// made (MisafiraMain begins it otherwise).
void MisafiraBaslangiciHazirla();
