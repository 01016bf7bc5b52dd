// A shared object in EXT_DLL without the entry "InitSS_Object": skipped by InitSys.
extern "C" __attribute__((visibility("default"))) int SomethingElse() { return 1; }
