/*
 * Creates an engine and one object, expecting a valid reference.
 */
#include <gtest/gtest.h>
#include "engine/core/engine.h"
TEST(Smoke, Builds) { eng::Engine e; auto o = e.NewObject("a"); EXPECT_TRUE(o); }
