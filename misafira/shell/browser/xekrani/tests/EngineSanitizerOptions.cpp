// The browser engine (a library built without the sanitizer) frees some of its own objects
// with a sized delete of another size than they were made with; the address sanitizer's
// check of that would end every browser test inside the engine. The program's own code is
// still checked for every other fault. The options given in ASAN_OPTIONS come on top.
extern "C" const char *__asan_default_options() { return "new_delete_type_mismatch=0"; }
