// Drawing a chart's worth of boxes and labels on a screen image.
#include "charts/DrawingRoutines.h"
#include "platform/draw/PainterDC.h"

#include <benchmark/benchmark.h>

namespace {

void BM_DrawBox10000(benchmark::State& state)
{
    // One image serves the whole run, so later boxes paint over earlier ones and the cost of
    // creating the image stays out of the loop.
    platform::ImageDC dc({1024, 768});
    const int styles[] = {0, -1, 104, 1003, 1};
    for (auto _ : state)
        for (int i = 0; i < 10000; ++i) {
            // The largest corner is (959 + 40, 699 + 30) = (999, 729), so every box lies wholly
            // within the 1024 by 768 image.
            const int x = (i * 37) % 960, y = (i * 53) % 700;
            DrawBox(x, y, x + 40, y + 30, i % 8, 0x80FF80, 0x808080, styles[i % 5], 4, &dc);
        }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_DrawBox10000)->Unit(benchmark::kMillisecond);

void BM_TextOut2_2000(benchmark::State& state)
{
    platform::ImageDC dc({1024, 768});
    for (auto _ : state)
        for (int i = 0; i < 2000; ++i) {
            const QString text = QString::asprintf("Customer Name: %d.%03d", i, i % 7);
            // The choices cycle by 3, 2, 4 and 5, so their mix repeats every 60 labels.
            TextOut2(text, 200 + (i * 13) % 700, (i * 29) % 740, i % 3 ? 14 : 0, 0, i % 2 ? 0x010101 : 0xFFFFFF,
                     i % 4 ? "Arial" : "Courier New", i % 5 ? 14 : 10016, &dc);
        }
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_TextOut2_2000)->Unit(benchmark::kMillisecond);

} // namespace
