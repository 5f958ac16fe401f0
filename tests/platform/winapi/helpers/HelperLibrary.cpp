// A small library that the library tests load and call into by name.
extern "C" __attribute__((visibility("default"))) int zw_helper_add(int a, int b) { return a + b; }
