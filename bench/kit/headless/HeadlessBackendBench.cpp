// Presenting one 256 x 240 frame through the headless backend (walking the
// stage and copying the bitmap's pixels into the frame record), beside a
// memcpy of the same 245,760 bytes.

#include "bench/kit/MemcpyBaseline.h"
#include "kit/Application.h"
#include "kit/Bitmap.h"
#include "kit/headless/HeadlessBackend.h"

#include <benchmark/benchmark.h>

namespace {

void BM_HeadlessPresent256x240(benchmark::State& state) {
    kit::headless::HeadlessBackend backend;
    kit::Application app;
    kit::WindowAttributes attributes;
    attributes.width = 768;
    attributes.height = 720;
    kit::Stage& stage = app.createWindow(attributes).stage();
    auto root = stage.addChild(std::make_shared<kit::MovieClip>());
    auto data = std::make_shared<kit::BitmapData>(256, 240, false);
    auto bitmap = root->addChild(std::make_shared<kit::Bitmap>(data));
    bitmap->setWidth(768);
    bitmap->setHeight(720);
    backend.setFrameHistory(1);
    backend.present(stage);
    bench::againstMemcpy(state, 256 * 240 * 4, [&] {
        backend.present(stage);
        benchmark::DoNotOptimize(backend.lastFrame().layers.data());
    });
}
BENCHMARK(BM_HeadlessPresent256x240);

} // namespace
