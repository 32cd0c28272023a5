// The worker suite's main: an event loop for the main thread (the reply
// routing, the status poll and the workers' events run on it), no widgets;
// every write runs on a failure path, as in the other test programs.
#include "tests/support/write_path_check.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    support::EventCountingApplication<QCoreApplication> app(argc, argv);
    support::CheckWritesOnTheWritePath();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
