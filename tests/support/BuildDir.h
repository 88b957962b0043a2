#pragma once

#include <string>

// The build folder, where the program, its help books and its language packs are built: CTest
// names it in TELVIO_TEST_BIN; run by hand, the test binary sits in the build folder's tests/.
std::string TestBuildDir();
