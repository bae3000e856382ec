// From a keystroke in the L*a*b* fields to the live list of closest references updated, through
// the window's own code: the conversion, every reference's difference, the partial ranking and
// the list model, with the answer coming back from the list's thread. The window runs on the
// offscreen platform against generated scales of 30,000 and a million references, read once
// before the timing; the keystrokes alternate between deleting and typing the last digit of b*.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <sys/resource.h>

#include "Unit1.h"
#include "closest_list.h"
#include "scale_generator.h"

namespace {

// Processor time of the whole process so far, every thread's, in ms.
double ProcessorMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Waits for the list's answer to what `action` changed.
template <typename Action>
void UntilTheListIsShown(ClosestList& list, Action&& action)
{
    QEventLoop loop;
    const QMetaObject::Connection shown = QObject::connect(&list, &ClosestList::Shown, &loop, &QEventLoop::quit);
    action();
    loop.exec();
    QObject::disconnect(shown);
}

void KeystrokeToListUpdated(benchmark::State& state)
{
    const QTemporaryDir folder;
    QDir::setCurrent(folder.path());
    QDir().mkdir(QStringLiteral("Data"));
    std::ofstream("Data/scale_bench.txt", std::ios::binary) << GenerateScale(int(state.range(0)));

    TForm1 form(folder.filePath(QStringLiteral("settings.ini")));
    UntilTheListIsShown(*form.FClosestList, [&] {
        form.CBScale->setEditText(QStringLiteral("scale_bench.txt"));
        form.CBScaleChange(form.CBScale);
    });
    form.Edit_b1->setFocus();
    form.Edit_b1->end(false);
    bool typeDigit = false;
    const double processorBefore = ProcessorMs();
    for (auto _ : state) {
        UntilTheListIsShown(*form.FClosestList, [&] {
            if (typeDigit)
                QTest::keyClick(form.Edit_b1, Qt::Key_1);
            else
                QTest::keyClick(form.Edit_b1, Qt::Key_Backspace);
        });
        typeDigit = !typeDigit;
    }
    // By the clock the figure follows the load of a shared machine; the processor time of all
    // threads per keystroke does not.
    state.counters["processor_ms"] =
        benchmark::Counter((ProcessorMs() - processorBefore) / double(state.iterations()));
    if (form.FClosestList->Model().rowCount() == 0)
        state.SkipWithError("the list stayed empty");
}

BENCHMARK(KeystrokeToListUpdated)->Arg(30'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
