#pragma once
// The main of a widget benchmark: the registered benchmarks run under an offscreen application, as the widget
// tests do, with message boxes answered by the test seam. The application is gone when it returns; what the
// benchmarks kept for a summary stays.

#include "ui/MessageBox.h"

#include <QApplication>

#include <benchmark/benchmark.h>

// False when the arguments were not understood.
inline bool runOffscreenBenchmarks(int& argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Windows"));
    wh::MessageBox::setTestMode(true);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return false;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return true;
}
