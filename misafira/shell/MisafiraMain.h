#pragma once
// The main block of the hotel program: the application, the splash, the data module and
// the main form, then the message loop. Returns the program's exit code.
int MisafiraMain(int argc, char **argv);
