#pragma once

#include <sys/types.h>

// Whether any process but this one holds the character device rdev open, as the process
// table's open descriptors show (what fuser looks at). Processes whose descriptors cannot be
// read are passed over.
bool IsDeviceOpenElsewhere(dev_t rdev);
