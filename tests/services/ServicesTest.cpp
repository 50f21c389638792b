#include "services/Services.h"

#include <gtest/gtest.h>

// A service asked for before the start-up published it stops the program with its name, in
// the builds the tests use too (they define NDEBUG).
TEST(ServicesDeathTest, AServiceUsedBeforeItWasPublishedStopsTheProgramNamingIt) {
    EXPECT_DEATH(settings(), "settings\\(\\) was used before the start-up published it");
    EXPECT_DEATH(backgroundWork(), "backgroundWork\\(\\) was used before");
}
