#include <gtest/gtest.h>
#include "ports/uBlockSocket.h"
TEST(BlockSocket, Builds) { TTCPBlockSocket S; EXPECT_TRUE(S.CreateSocket()); }
