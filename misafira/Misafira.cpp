// Misafira: the hotel program.
#include "misafira/shell/MisafiraMain.h"

int main(int argc, char **argv) { return MisafiraMain(argc, argv); }
