#pragma once

// How many allocations the program has made so far: the program this is linked into counts
// every operator new, so a test or benchmark can see what one call allocates.
long AllocationCount();
