#pragma once

// Linking CountingAllocator.cpp into a program replaces its global operator
// new with one that counts every heap allocation.
long allocationCount();
