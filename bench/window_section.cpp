// The window side by side with the codec: one 64 MiB file packed and
// unpacked through a real TMForm (offscreen, the file given as a drop, the
// button clicked), against Encode and Decode alone on the same data.
#include "bench_context.h"

#include "FixedListFrontEnd.h"
#include "LZSSDLL.h"
#include "PackingJobs.h"
#include "Unit1.h"
#include "Unit2.h"
#include "filedrag.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

namespace fs = std::filesystem;

namespace {

constexpr size_t kFileSize = size_t(64) << 20;

extern "C" void NoProgress(void) {}

// The section's own application object, made offscreen and ended with the
// section, before the program's static objects go.
std::unique_ptr<QApplication> OffscreenApplication()
{
    static int argc = 1;
    static char name[] = "tessel-bench";
    static char *argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QApplication>(argc, argv);
}

void EngineBatch(bool encode, const fs::path &input)
{
    // The jobs' window operations with no window behind them: what the
    // packing engine costs on its own.
    FixedListFrontEnd window({input.string()});
    if (encode)
        RunEncodeBatch(window, CodecEntries, SystemFileAccess());
    else
        RunDecodeBatch(window, CodecEntries, SystemFileAccess());
}

// Counts the main window's repaints during a batch: those of any of its
// widgets, and those of the window itself, which only a redraw of the whole
// window brings.
struct PaintCounter : QObject {
    explicit PaintCounter(QWidget *window) : window(window) { qApp->installEventFilter(this); }
    ~PaintCounter() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (event->type() == QEvent::Paint && widget && widget->window() == window) {
            paints++;
            whole += widget == window;
        }
        return false;
    }
    QWidget *window;
    int paints = 0;
    int whole = 0;
};

struct BatchPaints {
    int paints = 0;
    int whole = 0;
};

// What one redraw of the whole window costs, in seconds.
double WholeRedrawSeconds(QWidget *window, int repeats)
{
    constexpr int kRedraws = 50;
    return BestSeconds(repeats, [window] {
               for (int i = 0; i < kRedraws; i++)
                   window->repaint();
           }) /
           kRedraws;
}

bool StartUp(TMForm &form)
{
    form.show();
    form.activateWindow();
    QElapsedTimer waited;
    waited.start();
    while (form.windowTitle().isEmpty() && waited.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    return !form.windowTitle().isEmpty();
}

bool WriteAll(const fs::path &path, const std::vector<uint8_t> &bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

std::vector<uint8_t> ReadAll(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

double ClickBatch(TMForm &form, QPushButton *button, const fs::path &input, BatchPaints *paints)
{
    PaintCounter counter(&form);
    QElapsedTimer timer;
    timer.start();
    form.FileDrag->DropPaths({input.string()});
    button->click();
    const double seconds = timer.nsecsElapsed() / 1e9;
    *paints = {counter.paints, counter.whole};
    return seconds;
}

void PrintRow(const char *step, double codec, double engine, double window, const BatchPaints &paints)
{
    std::printf("  %-7s codec %7.3f s  engine %7.3f s  window %7.3f s  window/codec %.3f (bound 1.100)"
                "  window/engine %.3f  %d widget paints, %d of the whole window\n",
                step, codec, engine, window, window / codec, window / engine, paints.paints, paints.whole);
}

}  // namespace

void RunWindowSection(const BenchContext &context)
{
    std::printf("window: one %zu MiB file through TMForm (offscreen) against the codec alone\n",
                kFileSize >> 20);
    const std::unique_ptr<QApplication> application = OffscreenApplication();
    std::string folder_template = (fs::temp_directory_path() / "tessel-bench-window-XXXXXX").string();
    if (!mkdtemp(folder_template.data())) {
        std::printf("  cannot make a temporary folder\n");
        return;
    }
    const fs::path folder = folder_template;
    const fs::path input = folder / "window-bench.txt";
    const fs::path packed = folder / "window-bench.LZS";
    const std::vector<uint8_t> data = LargeSample(context, kFileSize);

    {
        TMForm form;
        TLForm log;
        if (!WriteAll(input, data) || !StartUp(form)) {
            std::printf("  skipped: %s\n", form.windowTitle().isEmpty() ? "LZSS.DLL did not load" : "cannot write");
            fs::remove_all(folder);
            return;
        }
        const TCodecEntries &codec = CodecEntries;
        const int repeats = std::max(1, context.repeats);

        std::vector<uint8_t> encoded(size_t(codec.GetMaxEncoded(int32_t(data.size()))) + 1);
        uint32_t encoded_size = 0;
        codec.RegisterProgressEvent(NoProgress);
        const double codec_encode = BestSeconds(repeats, [&] {
            encoded_size = 0;
            codec.Encode(encoded.data(), &encoded_size, data.data(), uint32_t(data.size()));
        });
        std::vector<uint8_t> decoded(size_t(codec.GetMaxDecoded(encoded.data())) + 1);
        const double codec_decode = BestSeconds(repeats, [&] {
            uint32_t decoded_size = 0;
            codec.Decode(decoded.data(), &decoded_size, encoded.data(), encoded_size);
        });
        // The engine alone and the window take turns, so that both meet the
        // file system in the same state: each decode follows its own encode.
        double engine_encode = 1e30;
        double engine_decode = 1e30;
        double window_encode = 1e30;
        double window_decode = 1e30;
        BatchPaints encode_paints;
        BatchPaints decode_paints;
        for (int i = 0; i < repeats; i++) {
            codec.RegisterProgressEvent(NoProgress);
            engine_encode = std::min(engine_encode, BestSeconds(1, [&] { EngineBatch(true, input); }));
            engine_decode = std::min(engine_decode, BestSeconds(1, [&] { EngineBatch(false, packed); }));
            codec.RegisterProgressEvent(ProgressCallback);
            window_encode = std::min(window_encode, ClickBatch(form, form.BtnDoEncode, input, &encode_paints));
            window_decode = std::min(window_decode, ClickBatch(form, form.BtnDoDecode, packed, &decode_paints));
        }

        PrintRow("encode", codec_encode, engine_encode, window_encode, encode_paints);
        PrintRow("decode", codec_decode, engine_decode, window_decode, decode_paints);
        // During a batch both windows are drawn whole again every tenth of
        // a second; this is what that costs of the encode's time.
        const double main_redraw = WholeRedrawSeconds(&form, repeats);
        log.show();
        QElapsedTimer shown;
        shown.start();
        while (shown.elapsed() < 200)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        const double log_redraw = WholeRedrawSeconds(&log, repeats);
        log.hide();
        std::printf("  whole redraw: main window %.3f ms, log window %.3f ms; %d in the encode, %.2f%% of its time"
                    " (%.2f%% with the log window shown)\n",
                    main_redraw * 1e3, log_redraw * 1e3, encode_paints.whole,
                    100 * encode_paints.whole * main_redraw / window_encode,
                    100 * encode_paints.whole * (main_redraw + log_redraw) / window_encode);
        std::fflush(stdout);
        if (ReadAll(input) != data)
            std::printf("  ERROR: the unpacked file differs from the input\n");
    }
    fs::remove_all(folder);
}
