// The daemon harness of the daemon tests, built into this test program too,
// so the client is tested against the real daemon started the same way.
#include "daemon/DaemonHarness.cpp"
