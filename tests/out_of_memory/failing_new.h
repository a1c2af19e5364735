// The test program's own operator new, which can make any one allocation of the program fail.
#pragma once

// The allocation after the next nPass ones throws std::bad_alloc, once.
void FailAllocationAfter(long long nPass);
void StopFailingAllocations();
// Whether the armed failure came.
bool AnAllocationFailed();
