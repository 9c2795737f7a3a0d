#pragma once

namespace vantry::test {

// Holds every test of the program to leaving the process as it found it, so
// the tests pass whole and in any order as they pass one to a process: at
// each test's end the pools' work has ended, and the environment, the system
// root and the working folder are as they were at its start. A test that
// leaves one changed fails, and the process is put back.
void keepEachTestAlone();

}  // namespace vantry::test
