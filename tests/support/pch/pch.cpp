// Hosts a precompiled header: built with the flags of a test program, so the tests can reuse it.
int main() { return 0; }
