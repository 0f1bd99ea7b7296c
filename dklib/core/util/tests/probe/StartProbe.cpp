// A program that links the core library and names nothing of it: it only builds its
// application object, so that a test can see what the library does at every program's
// start.
#include <QCoreApplication>

int main(int argc, char *argv[]) {
  QCoreApplication App(argc, argv);
  return 0;
}
