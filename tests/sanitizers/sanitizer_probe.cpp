// A program with one planted fault per run, for the sanitizer build's own
// check: the settings scripts/asan.sh gives the tests (the suppressions
// included) must still report each of them.
//
//   sanitizer_probe heap-overflow | leak-in-slot | signed-overflow
#include <QCoreApplication>
#include <QTimer>
#include <climits>
#include <cstdio>
#include <cstring>

namespace {
volatile int g_past = 4;
volatile int g_big = INT_MAX;
char* volatile g_lost = nullptr;
} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sanitizer_probe heap-overflow|leak-in-slot|signed-overflow\n");
        return 2;
    }
    if (std::strcmp(argv[1], "heap-overflow") == 0) {
        int* values = new int[4];
        values[g_past] = 1;
        delete[] values;
    } else if (std::strcmp(argv[1], "leak-in-slot") == 0) {
        // Lost in code the event loop runs, as a slot's would be.
        QCoreApplication app(argc, argv);
        QTimer::singleShot(0, &app, [] {
            g_lost = new char[100];
            g_lost = nullptr;
            QCoreApplication::quit();
        });
        return app.exec();
    } else if (std::strcmp(argv[1], "signed-overflow") == 0) {
        int sum = g_big;
        sum += g_past;
        std::printf("%d\n", sum);
    } else {
        std::fprintf(stderr, "sanitizer_probe: unknown fault %s\n", argv[1]);
        return 2;
    }
    return 0;
}
