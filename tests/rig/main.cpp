/*
 * Runs all tests inside a sandbox entered before the first one.
 */
#include "tests/rig/sandbox.h"

#include <gmock/gmock.h>

int main(int argc, char** argv)
{
    testing::InitGoogleMock(&argc, argv);
    rig::EnterSandbox();
    const int status = RUN_ALL_TESTS();
    rig::LeaveSandbox();
    return status;
}
